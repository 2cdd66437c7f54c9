// The Office looks' margins around ribbon bar buttons: the first release keeps its own
// spacing of groups, tool groups and the buttons in them; the Office 2010 family keeps
// the base spacing but leaves no room below a top-level group.
#include "ExtPaintManagerOffice.h"

#include <ExtPaintManagerHolder.h>
#include <ExtPaintShared.h>

namespace {

const CExtPmBarButtonQuery* QueryOf(const CObject* pButton)
{
    return dynamic_cast<const CExtPmBarButtonQuery*>(pButton);
}

CObject* ParentOf(const CObject* pButton)
{
    const CExtPmBarButtonQuery* pQuery = QueryOf(pButton);
    return pQuery != nullptr ? pQuery->PmGetParentButton() : nullptr;
}

bool IsSeparator(const CObject* pButton)
{
    const CExtPmBarButtonQuery* pQuery = QueryOf(pButton);
    return pQuery != nullptr && pQuery->PmIsSeparator();
}

bool IsGroup(const CObject* pButton)
{
    return ExtIsKindOfClassName(pButton, "CExtRibbonButtonGroup");
}

bool IsToolGroup(const CObject* pButton)
{
    return ExtIsKindOfClassName(pButton, "CExtRibbonButtonToolGroup");
}

bool IsPlainRibbonButton(const CObject* pButton)
{
    return ExtIsKindOfClassName(pButton, "CExtRibbonButton")
        || ExtIsKindOfClassName(pButton, "CExtBarColorButton");
}

} // namespace

// A separator keeps 1 pixel on every side; a top-level group 4 pixels at its sides and 2
// above and below; a tool group inside a group 1 at its sides and below; a button 3 at
// its sides unless it stands in a tool group.
void CExtPaintManagerOffice2007_R1::GetRibbonButtonOuterMargins(RECT& rcSpacing, CObject* pButton,
                                                           LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2007_Impl::GetRibbonButtonOuterMargins(rcSpacing, pButton, lParam);
        return;
    }
    rcSpacing = { 0, 0, 0, 0 };
    CObject* pParent = ParentOf(pButton);
    if (IsSeparator(pButton)) {
        rcSpacing = { 1, 1, 1, 1 };
    } else if (IsGroup(pButton)) {
        if (pParent == nullptr)
            rcSpacing = { 4, 2, 4, 2 };
        else if (IsToolGroup(pButton))
            rcSpacing = { 1, 0, 1, 1 };
    } else if (IsPlainRibbonButton(pButton)) {
        if (!IsToolGroup(pParent))
            rcSpacing = { 3, 0, 3, 0 };
    }
}

// As the base look, but a top-level group sits on the page's bottom edge.
void CExtPaintManagerOffice2010_Impl::GetRibbonButtonOuterMargins(RECT& rcSpacing, CObject* pButton,
                                                             LPARAM lParam)
{
    CExtPaintManagerOffice2007_Impl::GetRibbonButtonOuterMargins(rcSpacing, pButton, lParam);
    if (!IsHighContrastMode() && IsGroup(pButton) && !IsSeparator(pButton)
        && ParentOf(pButton) == nullptr)
        rcSpacing.bottom = 0;
}

// Three lines of the first text font over 40 pixels and 8 more, or 48 pixels above 120
// DPI. The family's ribbon pages are never flat outside high contrast, so no caption line
// is taken off for a page that hides its captions.
int CExtPaintManagerOffice2010_Impl::GetRibbonGroupCaptionHeight(CObject* pHelperSrc,
                                                                 LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetRibbonGroupCaptionHeight(pHelperSrc, lParam);
    const int nText = MeasureFontHeight(m_arrTextFonts[0], 17);
    if (g_PaintManagerHolder.m_nDpiY > 120)
        return 3 * nText + ScaleForDpi(48, 1);
    return 3 * nText + ScaleForDpi(40, 1) + 8;
}

// The ribbon option stays off in the skinned looks; high contrast shows the classic
// ribbon, which has it on.
bool CExtPaintManagerOffice2007_R1::IsRibbonOptionOn()
{
    return IsHighContrastMode();
}

bool CExtPaintManagerOffice2010_Impl::IsRibbonOptionOn()
{
    return IsHighContrastMode();
}

// The flat ribbon of the family: a filled tab strip, separated tool groups and a separator
// after the quick access bar.
bool CExtPaintManagerOffice2010_Impl::IsRibbonTabStripFilled()
{
    return true;
}

bool CExtPaintManagerOffice2010_Impl::IsRibbonToolGroupGapSeparated()
{
    return true;
}

bool CExtPaintManagerOffice2010_Impl::IsRibbonQuickAccessSeparated()
{
    return true;
}

void CExtPaintManagerOffice2010_Impl::MeasureRibbonButton(SIZE& size, CDC& dc, int nLevel,
                                                          CObject* pButton, LPARAM lParam)
{
    CExtPaintManagerOffice2007_Impl::MeasureRibbonButton(size, dc, nLevel, pButton, lParam);
}
