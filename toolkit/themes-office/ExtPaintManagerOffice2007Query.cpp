// The Office 2007 implementation's answers about controls: how their state changes are
// animated.
#include "ExtPaintManagerOffice.h"

#include <ExtPaintManagerHolder.h>

namespace {

// The test is made on the manager installed globally, not on the object whose method runs.
// IsKindOf accepts derived classes too, so a theme built on one of these four follows the same
// rule. With no manager installed the answer is false and the fade stays on.
bool IsRibbonAnimationOff()
{
    // The later editions draw grouped and ribbon-bar buttons without a fade.
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr)
        return false;
    return pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue))
        || pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Silver))
        || pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Obsidian))
        || pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2010_Impl));
}

} // namespace

// The tests run in order and the first match decides, so moving one changes the result for classes
// that fit several. The returned pointers refer to shared static objects, which the caller must
// not delete.
CExtAnimationParameters* CExtPaintManagerOffice2007_Impl::GetAnimationParameters(
    int nKind, CObject* pObject, CExtAnimationClient* pClient, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetAnimationParameters(nKind, pObject, pClient, lParam);
    CExtAnimationParameters* pNone = &CExtAnimationParameters::g_NoAnimation;
    // A null object is turned away here, before the class name tests. In high contrast it has
    // already been handed to the base class as it came.
    if (!g_PaintManagerHolder.IsWin2000OrLater() || pObject == nullptr)
        return pNone;
    if (IsObjectOfClassName(pObject, "CExtButton") || IsObjectOfClassName(pObject, "CExtScrollBar"))
        return &CExtAnimationParameters::g_Steps7x40;
    if (IsObjectOfClassName(pObject, "CExtDatePickerWnd")
        || IsObjectOfClassName(pObject, "CExtDurationWnd")
        || IsObjectOfClassName(pObject, "CExtSpinWnd"))
        return &CExtAnimationParameters::g_Steps6x40;
    if (IsObjectOfClassName(pObject, "CExtRibbonGalleryWnd"))
        return &CExtAnimationParameters::g_Steps5x40;

    // The cast goes sideways from CObject to the query interface. An object must both implement
    // that interface and be a CExtBarButton to get any further.
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pObject);
    if (pButton == nullptr || !IsObjectOfClassName(pObject, "CExtBarButton"))
        return pNone;
    CObject* pParent = pButton->PmGetParentButton();
    CWnd* pBar = pButton->PmGetBar();
    // Under the later editions this stops nested buttons whatever bar they are on, and whatever
    // nKind is.
    if ((pParent != nullptr || IsObjectOfClassName(pBar, "CExtRibbonBar"))
        && IsRibbonAnimationOff())
        return pNone;
    if (!IsObjectOfClassName(pBar, "CExtRibbonPage"))
        return pNone;
    // Kinds 0 and 1 get no fade on a dialog launcher. Other kinds go on to the tests below.
    if (IsObjectOfClassName(pObject, "CExtRibbonButtonDialogLauncher") && (nKind == 0 || nKind == 1))
        return pNone;
    // A group with no parent button is animated for each nKind, 0 included, while a nested one is
    // not animated at all.
    if (IsObjectOfClassName(pObject, "CExtRibbonButtonGroup"))
        return pParent != nullptr ? pNone : &CExtAnimationParameters::g_Steps5x40;
    if (IsObjectOfClassName(pObject, "CExtRibbonButtonTabPage"))
        return nKind != 0 ? &CExtAnimationParameters::g_Steps7x40 : pNone;
    // For kind 0 the three class tests decide. Any other kind reaching this line is animated
    // whatever the class, so an ordinary page button gets no fade for 0 and g_Steps5x40 for 2.
    if (IsObjectOfClassName(pParent, "CExtRibbonButtonToolGroup")
        || IsObjectOfClassName(pObject, "CExtRibbonButtonFile")
        || IsObjectOfClassName(pObject, "CExtRibbonButtonQuickAccessContentExpand") || nKind != 0)
        return &CExtAnimationParameters::g_Steps5x40;
    return pNone;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetIconTintColor()
{
    // All bits are set, a value RGB() cannot produce, so it cannot be mistaken for a real colour.
    return COLORREF(-1);
}

int CExtPaintManagerOffice2007_Impl::GetDropDownButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::GetDropDownButtonWidth(pHelperSrc, lParam);
    // A null source, a source that is not a bar button and a hidden button all skip the fixed
    // widths and end at m_nComboDropCellWidth.
    const CExtPmBarButtonQuery* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc);
    if (pButton != nullptr && pButton->PmIsVisible()) {
        if (IsObjectOfClassName(pHelperSrc, "CExtBarTextFieldButton"))
            return 14;
        if (IsObjectOfClassName(pButton->PmGetParentButton(), "CExtRibbonButtonToolGroup"))
            return ScaleForDpi(10, 0);
        return ScaleForDpi(13, 0);
    }
    return ScaleForDpi(m_nComboDropCellWidth, 0);
}

int CExtPaintManagerOffice2007_Impl::GetSpinButtonWidth(CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::GetSpinButtonWidth(pHelperSrc, lParam);
    // Outside high contrast a spin button is as wide as a drop-down button, so a change to that
    // width moves both.
    return GetDropDownButtonWidth(pHelperSrc, lParam);
}

bool CExtPaintManagerOffice2007_Impl::IsObjectThemed(CObject* pObject)
{
    if (IsHighContrastMode())
        return true;
    return IsObjectOfClassName(pObject, "CExtToolControlBar")
        || IsObjectOfClassName(pObject, "CExtBarNcAreaButton")
        || IsObjectOfClassName(pObject, "CExtBarButton")
        || IsObjectOfClassName(pObject, "CExtMiniDockFrameWnd")
        || IsObjectOfClassName(pObject, "CExtPopupMenuWnd");
}

int CExtPaintManagerOffice2007_Impl::GetDockMarkerStyle()
{
    return IsHighContrastMode() ? 0 : 1;
}

int CExtPaintManagerOffice2007_Impl::GetDockMarkerStyleAlt()
{
    return IsHighContrastMode() ? 0 : 1;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetIconDisabledTintColor()
{
    return IsHighContrastMode() ? COLORREF(-1) : m_clrShade;
}

double CExtPaintManagerOffice2007_Impl::GetIconDisabledLightness()
{
    return IsHighContrastMode() ? 0.0 : m_lfShadeFactor;
}

int CExtPaintManagerOffice2007_Impl::GetDefaultGapV()
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::GetDefaultGapV();
    // ScaleForDpi takes 1 as its second argument for heights and 0 for widths throughout these
    // methods.
    return ScaleForDpi(8, 1);
}

int CExtPaintManagerOffice2007_Impl::GetDefaultRowHeightV()
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::GetDefaultRowHeightV();
    return ScaleForDpi(27, 1);
}

int CExtPaintManagerOffice2007_Impl::GetDefaultItemHeightV()
{
    if (IsHighContrastMode())
        return CExtPaintManagerOffice2003::GetDefaultItemHeightV();
    return ScaleForDpi(20, 1);
}

bool CExtPaintManagerOffice2007_Impl::IsThemedPartSupported(CObject* pHelperSrc, LPARAM lParam)
{
    return !IsHighContrastMode();
}

bool CExtPaintManagerOffice2007_Impl::IsTabThemed(CObject* pTabWnd, LPARAM lParam)
{
    return !IsHighContrastMode();
}

bool CExtPaintManagerOffice2007_Impl::IsRibbonTabThemed(CObject* pHelperSrc, LPARAM lParam)
{
    return !IsHighContrastMode();
}

int CExtPaintManagerOffice2007_Impl::GetRibbonTabExtraWidth(CObject* pRibbon, LPARAM lParam)
{
    return -1;
}

int CExtPaintManagerOffice2010_Impl::GetRibbonTabExtraWidth(CObject* pRibbon, LPARAM lParam)
{
    // The call names CExtPaintManager outright, so the fixed -1 of the 2007 class does not apply
    // here.
    return CExtPaintManager::GetRibbonTabExtraWidth(pRibbon, lParam);
}

void CExtPaintManagerOffice2007_R1::RecreateFonts()
{
    // The base call comes first so that the font put in slot 2 below is set after the base has
    // done its work.
    CExtPaintManagerOffice2007_Impl::RecreateFonts();
    if (IsHighContrastMode())
        return;
    LOGFONTA lf;
    // GetObjectA returns the number of bytes it stored. Anything but a full LOGFONTA leaves the
    // fonts as the base made them.
    if (m_hFontMenu == nullptr || ::GetObjectA(m_hFontMenu, sizeof(lf), &lf) != sizeof(lf))
        return;
    // A negative height asks GDI for a character height of 13 rather than a cell height, and width
    // 0 lets it choose the matching width.
    lf.lfHeight = -13;
    lf.lfWidth = 0;
    HFONT hFont = ::CreateFontIndirectA(&lf);
    if (hFont == nullptr)
        return;
    // The old font is deleted after its replacement exists, so a failed creation leaves slot 2
    // usable. The array owns the handle; m_hFontMenu was just read as a pattern and is left alone.
    if (m_arrTextFonts[2] != nullptr)
        ::DeleteObject(m_arrTextFonts[2]);
    m_arrTextFonts[2] = hFont;
}
