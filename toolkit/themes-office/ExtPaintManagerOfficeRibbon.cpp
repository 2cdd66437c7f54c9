// The Office looks' ribbon metrics: the margins around ribbon bar buttons (the first
// release keeps its own spacing of groups, tool groups and the buttons in them; the Office
// 2010 family keeps the base spacing but leaves no room below a top-level group), the
// family's group caption height and button measure, and its yes/no answers of the ribbon.
#include "ExtPaintManagerOffice.h"
#include "ExtOfficeRibbonObjects.h"

#include <ExtPaintManagerHolder.h>
#include <ExtPaintRibbonBarQuery.h>
#include <ExtPaintShared.h>
#include <ExtCmdIcon.h>
#include <ExtPaintRibbonButton.h>
#include <ExtPaintRibbonSettings.h>

#include <algorithm>

namespace {

bool IsSeparator(const CObject* pButton)
{
    const CExtPmBarButtonQuery* pQuery = office_ribbon::ButtonQueryOf(pButton);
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
    CObject* pParent = office_ribbon::ParentButtonOf(pButton);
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
        && office_ribbon::ParentButtonOf(pButton) == nullptr)
        rcSpacing.bottom = 0;
}

// Three lines of the first text font over 40 pixels and 8 more, or 48 pixels above 120
// DPI. For a button on a ribbon page that shows its groups below the quick access bar, a
// page that is not flat loses the groups' caption line (the family's pages are flat).
int CExtPaintManagerOffice2010_Impl::GetRibbonGroupCaptionHeight(CObject* pHelperSrc,
                                                                 LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetRibbonGroupCaptionHeight(pHelperSrc, lParam);
    const int nText = MeasureFontHeight(m_arrTextFonts[0], 17);
    int nHeight = g_PaintManagerHolder.m_nDpiY > 120 ? 3 * nText + ScaleForDpi(48, 1)
                                                     : 3 * nText + ScaleForDpi(40, 1) + 8;
    const auto* pButton = dynamic_cast<const CExtPmBarButtonQuery*>(pHelperSrc);
    const auto* pPage = pButton != nullptr
        ? dynamic_cast<const CExtPmRibbonPageQuery*>(pButton->PmGetBar()) : nullptr;
    if (pPage != nullptr && (pPage->PmGetRibbonPageState() & 0x03) == 0x01
        && !IsRibbonPageFlat(pHelperSrc, lParam))
        nHeight -= GetRibbonTextLineHeight(nullptr, lParam);
    return nHeight;
}

bool CExtPaintManagerOffice2007_Impl::IsRibbonPageFlat(CObject* pHelperSrc, LPARAM lParam)
{
    (void)pHelperSrc;
    (void)lParam;
    return !IsHighContrastMode();
}

bool CExtPaintManagerOffice2007_R1::IsRibbonPageFlat(CObject* pHelperSrc, LPARAM lParam)
{
    (void)pHelperSrc;
    (void)lParam;
    return false;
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

namespace {

// The text of a small or medium button on one line: line breaks and tabs become spaces,
// no two spaces in a row, none at either end.
CString OneLineText(CString sText)
{
    sText.Replace("\r\n", " ");
    sText.Replace("\n", " ");
    sText.Replace("\t", " ");
    while (sText.Find("  ") >= 0)
        sText.Replace("  ", " ");
    sText.Trim();
    return sText;
}

// The extent of a text in a font on the device context (one line unless bMultiLine).
SIZE TextExtent(CDC& dc, HFONT hFont, const CString& sText, bool bMultiLine)
{
    SIZE size = { 0, 0 };
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || sText.IsEmpty())
        return size;
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    RECT rc = { 0, 0, 0, 0 };
    ::DrawTextA(hDC, sText, sText.GetLength(), &rc,
                DT_CALCRECT | (bMultiLine ? 0u : UINT(DT_SINGLELINE)));
    ::SelectObject(hDC, hOld);
    size.cx = rc.right - rc.left;
    size.cy = rc.bottom - rc.top;
    return size;
}

// The cell height of the font selected into the device context; 17 when it cannot be read.
int CurrentFontHeight(CDC& dc)
{
    TEXTMETRICA tm = {};
    if (dc.GetSafeHdc() == nullptr || !::GetTextMetricsA(dc.GetSafeHdc(), &tm))
        return 17;
    return tm.tmHeight;
}

} // namespace

// The family's ribbon button measure: a large button keeps the room of its icon also
// without one, the text height is that of the caller's current font, and the minimum
// sizes of small and medium buttons are not scaled.
void CExtPaintManagerOffice2010_Impl::MeasureRibbonButton(SIZE& size, CDC& dc, int nLevel,
                                                          CObject* pButton, LPARAM lParam)
{
    size.cx = size.cy = 0;
    CExtPmRibbonButtonReader* pReader = CExtPmRibbonButtonReader::Get();
    if (pButton == nullptr || pReader == nullptr || !pReader->IsButton(pButton))
        return;
    if (pReader->IsSeparator(pButton)) {
        ExtRibbonCustomSettings().GetCustomSize(size);
        return;
    }
    if (!pReader->HasCmdNode(pButton))
        return;
    const int nKind = nLevel >= 0 ? nLevel : pReader->GetLayoutKind(pButton);
    const bool bLarge = nKind == 2;
    CObject* pParent = office_ribbon::ParentButtonOf(pButton);
    const bool bInToolGroup = IsToolGroup(pParent);

    CExtCmdIcon* pIcon = pReader->GetIcon(pButton);
    const bool bHasIcon = pIcon != nullptr && !pIcon->IsEmpty();
    SIZE sizeIcon = { 0, 0 };
    GetRibbonIconSize(sizeIcon, pButton, nKind, lParam);
    if (!bLarge && !bHasIcon)
        sizeIcon = SIZE{ 0, 0 };

    SIZE sizeText = { 0, 0 };
    if (!(nKind == 0 && bHasIcon)) {
        const CString sText = bLarge ? pReader->GetText(pButton) : OneLineText(pReader->GetText(pButton));
        HFONT hFont = pReader->GetFont(pButton);
        if (hFont == nullptr)
            hFont = GetRibbonButtonTextFont(pButton, lParam);
        if (hFont == nullptr)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        sizeText = TextExtent(dc, hFont, sText, bLarge);
        if (sizeText.cx > 0)
            sizeText.cx += 4;
    }
    const bool bHasText = sizeText.cx > 0;

    const bool bDropDown = pReader->HasDropDownMenu(pButton);
    SIZE sizeDropDown = { 0, 0 };
    if (bDropDown)
        GetRibbonButtonMargins(sizeDropDown, 0, 0);
    const RECT rcMargins = ExtScaledRibbonInnerMargins(*this, pButton);
    const int nGap = GetRibbonButtonGap(pButton, nKind, lParam);
    const int nTextHeight = CurrentFontHeight(dc);

    if (bLarge) {
        size.cx = std::max<int>(ScaleForDpi(42, 0),
                                rcMargins.left + std::max<int>(sizeIcon.cx, sizeText.cx + sizeDropDown.cx)
                                    + rcMargins.right);
        const int nBelowIcon = bHasText ? std::max<int>(sizeDropDown.cy, sizeText.cy) + nGap
                                        : nTextHeight;
        size.cy = std::max<int>(ScaleForDpi(40, 1) + 2 * nTextHeight,
                                nBelowIcon + sizeIcon.cy + rcMargins.top + rcMargins.bottom);
        return;
    }
    int cx = 0;
    if (bHasText)
        cx = sizeText.cx + sizeDropDown.cx + (bHasIcon ? nGap : 0) + sizeIcon.cx + 4;
    else if (bInToolGroup)
        cx = sizeIcon.cx + 8;
    else if (bDropDown && !ExtIsKindOfClassName(pButton, "CExtRibbonButton"))
        cx = sizeIcon.cx + 7;
    else
        cx = sizeIcon.cx;
    cx += rcMargins.left + rcMargins.right;
    if (bDropDown && (bInToolGroup || !IsGroup(pButton)))
        cx += ExtRibbonCustomSettings().GetDropDownButtonWidth(this, pButton, lParam);
    const int cy = std::max<int>(sizeIcon.cy, std::max<int>(sizeDropDown.cy, sizeText.cy))
                 + rcMargins.top + rcMargins.bottom;
    const int nMin = std::max(nTextHeight + 6, 22);
    size.cx = std::max(cx, nMin);
    size.cy = std::max(cy, nMin);
}
