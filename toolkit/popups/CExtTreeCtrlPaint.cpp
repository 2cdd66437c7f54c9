// CExtTreeCtrl: fonts, item layout, hit testing and painting.
#include "CExtTreeCtrl.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

#include <algorithm>

namespace {

// Index of a font among the eight: bit 0 bold, bit 1 italic, bit 2 underlined.
int TreePaintFontIndex(bool bBold, bool bItalic, bool bUnderline)
{
    // A bold underlined item that is not italic gives 1 + 4 = 5. BuildFonts tests the same three
    // bits when it fills m_fonts, so the two must change together.
    return (bBold ? 1 : 0) | (bItalic ? 2 : 0) | (bUnderline ? 4 : 0);
}

// COLORREF(-1) stands for "no colour set" throughout the painting code. RGB() leaves the top byte
// zero, so no colour it builds can collide with that marker.
COLORREF TreePaintPick(COLORREF clr, COLORREF clrDefault)
{
    return clr != COLORREF(-1) ? clr : clrDefault;
}

void TreePaintFill(CDC& dc, const RECT& rc, COLORREF clr)
{
    // An unset colour leaves whatever is already painted there. Items without a background of
    // their own rely on this to show the tree's background.
    if (clr == COLORREF(-1) || ::IsRectEmpty(&rc))
        return;
    // ExtTextOutA with ETO_OPAQUE and no text fills the rectangle with the background colour, so
    // no brush has to be created or deleted. The old colour goes back because the DC is shared by
    // the whole paint pass.
    const COLORREF clrOld = ::SetBkColor(dc.GetSafeHdc(), clr);
    ::ExtTextOutA(dc.GetSafeHdc(), 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(dc.GetSafeHdc(), clrOld);
}

void TreePaintDot(HDC hDC, int x, int y, COLORREF clr)
{
    ::SetPixelV(hDC, x, y, clr);
}

// A vertical or horizontal line of pixels [from, to); dotted lines set every other pixel.
void TreePaintVLine(HDC hDC, int x, int yFrom, int yTo, COLORREF clr, bool bDotted)
{
    // The dot pattern follows the absolute coordinate, not the distance from yFrom, so pieces
    // drawn separately, such as the two halves of a line within one row, continue the same rhythm.
    for (int y = yFrom; y < yTo; ++y)
        if (!bDotted || (y & 1) == 0)
            TreePaintDot(hDC, x, y, clr);
}

void TreePaintHLine(HDC hDC, int xFrom, int xTo, int y, COLORREF clr, bool bDotted)
{
    for (int x = xFrom; x < xTo; ++x)
        if (!bDotted || ((x + y) & 1) == 0)
            TreePaintDot(hDC, x, y, clr);
}

} // namespace

// ---- fonts ---------------------------------------------------------------------------

void CExtTreeCtrl::DeleteFonts()
{
    // DeleteObject leaves the CFont without a handle. The null handle of m_fonts[0] is what
    // OnQueryItemLabelWidth and OnPaintEntireTree test to decide whether the set must be built
    // again.
    for (CFont& font : m_fonts)
        if (font.GetSafeHandle() != nullptr)
            font.DeleteObject();
}

void CExtTreeCtrl::BuildFonts()
{
    // A CFont must not hold a handle when a new font is created in it, so the old set goes first.
    DeleteFonts();
    // WM_GETFONT returns null when the control uses the system font, and there may be no window
    // yet. Stock fonts stand in for both cases.
    HFONT hFont = m_hWnd != nullptr ? reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    LOGFONTA lf = {};
    ::GetObjectA(hFont, sizeof(lf), &lf);
    const LONG nWeight = lf.lfWeight;
    // Bold items must still stand out when the control's own font is bold: a weight of 400 gives
    // 700 for bold, while 700 gives 900.
    const LONG nBold = nWeight >= FW_BOLD ? FW_HEAVY : FW_BOLD;
    for (int i = 0; i < 8; ++i) {
        LOGFONTA lfThis = lf;
        // Face and height come from the control's font, but italic and underline are overwritten
        // for each index. Index 0 is therefore upright and not underlined even if the control's
        // font is either.
        lfThis.lfWeight = (i & 1) != 0 ? nBold : nWeight;
        lfThis.lfItalic = (i & 2) != 0 ? TRUE : FALSE;
        lfThis.lfUnderline = (i & 4) != 0 ? TRUE : FALSE;
        m_fonts[i].CreateFontIndirect(&lfThis);
    }
}

// Null means "keep the font already in the DC". During painting that is m_fonts[0], selected by
// OnPaintEntireTree, so plain items need no font change.
CFont* CExtTreeCtrl::OnQueryItemFont(HTREEITEM hItem)
{
    if (hItem == nullptr || hItem == TVI_ROOT)
        return nullptr;
    TREEITEMINFO_t* pInfo = TreeItemInfoFind(hItem);
    if (pInfo == nullptr)
        return nullptr;
    bool bUnderline = pInfo->Has(TREEITEMINFO_t::FlagUnderline);
    const DWORD dwStyle = GetStyle();
    // Hovering toggles the underline instead of setting it, so an item that is already underlined
    // loses its line while hot. The tree needs TVS_TRACKSELECT, and the pointer must be on the
    // label unless the whole row is selectable.
    if (hItem == m_hItemHot && (OnQueryItemEnabled(hItem) || (m_dwBehaviour & TreeHoverDisabledItems) != 0) &&
        (dwStyle & TVS_TRACKSELECT) != 0 &&
        ((m_nHotHitFlags & TVHT_ONITEMLABEL) != 0 || (dwStyle & TVS_FULLROWSELECT) != 0))
        bUnderline = !bUnderline;
    const bool bBold = pInfo->Has(TREEITEMINFO_t::FlagBold), bItalic = pInfo->Has(TREEITEMINFO_t::FlagItalic);
    if (!bBold && !bItalic && !bUnderline)
        return nullptr;
    CFont& font = m_fonts[TreePaintFontIndex(bBold, bItalic, bUnderline)];
    return font.GetSafeHandle() != nullptr ? &font : nullptr;
}

// ---- layout and hit test -------------------------------------------------------------

void CExtTreeCtrl::ClientRect(RECT& rc) const
{
    ::SetRectEmpty(&rc);
    if (m_hWnd == nullptr)
        return;
    // The client area less the bars docked inside the tree.
    RECT rcAll = {};
    ::GetClientRect(m_hWnd, &rcAll);
    // With reposQuery the bars are not moved; the call only writes the space left over into rc.
    // RepositionBars is not a const method, hence the cast.
    const_cast<CExtTreeCtrl*>(this)->RepositionBars(0, 0xFFFF, 0, reposQuery, &rc, &rcAll);
}

// The result includes the text spacing on both sides, which OnPaintTreeItemText takes off again
// before drawing. With spacings of 2 and 2 and text 50 wide it is 54, or 57 in italics. An empty
// text gives the spacing alone.
int CExtTreeCtrl::OnQueryItemLabelWidth(HTREEITEM hItem)
{
    int nWidth = m_nLabelTextLeftSpacing + m_nLabelTextRightSpacing;
    if (m_hWnd == nullptr || hItem == nullptr)
        return nWidth;
    TREEITEMINFO_t* pInfo = TreeItemInfoFind(hItem);
    const CString strText = GetItemText(hItem);
    if (strText.IsEmpty())
        return nWidth;
    const bool bBold = pInfo != nullptr && pInfo->Has(TREEITEMINFO_t::FlagBold);
    const bool bItalic = pInfo != nullptr && pInfo->Has(TREEITEMINFO_t::FlagItalic);
    // Layout and hit testing can ask for a width before the first paint, so the fonts may not
    // exist yet.
    if (m_fonts[0].GetSafeHandle() == nullptr)
        BuildFonts();
    HDC hDC = ::GetDC(m_hWnd);
    // The width is measured without the underline, which does not alter it. Hovering therefore
    // cannot shift the parts to the right of the label.
    HGDIOBJ hOld = ::SelectObject(hDC, m_fonts[TreePaintFontIndex(bBold, bItalic, false)].GetSafeHandle());
    RECT rcText = {0, 0, 0, 0};
    ExtRichDrawText(0, 0, hDC, strText, strText.GetLength(), &rcText, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    nWidth += rcText.right - rcText.left;
    // Slanted glyphs can lean past the measured advance width, so italic labels get three more
    // pixels.
    if (bItalic)
        nWidth += 3;
    return nWidth;
}

// Painting and hit testing both take their rectangles from here, so what is drawn and what reacts
// to the mouse stay in step. Callers pass null for the parts they do not need.
bool CExtTreeCtrl::TreeItemCalcLayout(HTREEITEM hItem, RECT* pRow, RECT* pIndent, RECT* pButton, RECT* pBox,
                                      RECT* pIcon, RECT* pLabel, RECT* pValue, RECT* pRight)
{
    // Clearing comes before the early returns, so after a failure the caller holds empty
    // rectangles, not uninitialised ones. A box or icon the item lacks also stays empty.
    for (RECT* p : {pRow, pIndent, pButton, pBox, pIcon, pLabel, pValue, pRight})
        if (p != nullptr)
            ::SetRectEmpty(p);
    if (m_hWnd == nullptr || hItem == nullptr || hItem == TVI_ROOT)
        return false;
    RECT rcL = {};
    if (!NativeItemRect(hItem, rcL, true))
        return false;
    TREEITEMINFO_t* pInfo = TreeItemInfoFind(hItem);
    RECT rcC;
    ClientRect(rcC);
    // The indent and button lie to the left of x0; box, icon, label and value are placed one after
    // another to its right.
    const int x0 = rcL.left;
    const int nIndent = static_cast<int>(::SendMessageA(m_hWnd, TVM_GETINDENT, 0, 0));
    if (pRow != nullptr)
        ::SetRect(pRow, rcC.left, rcL.top, rcC.right, rcL.bottom);
    // The indent and button areas are one pixel taller than the row at each end.
    // OnPaintTreeItemLines takes that pixel off again.
    if (pIndent != nullptr)
        ::SetRect(pIndent, rcC.left, rcL.top - 1, x0, rcL.bottom + 1);
    // The button fills the last indent step, the same column in which OnPaintTreeItemLines draws
    // the item's own line, so both share a centre.
    if (pButton != nullptr)
        ::SetRect(pButton, x0 - nIndent, rcL.top - 1, x0, rcL.bottom + 1);
    const bool bBox = pInfo != nullptr && pInfo->m_eBoxKind != BoxNone;
    CExtCmdIcon* pIconObj = nullptr;
    if (pInfo != nullptr) {
        // OnPaintTreeItem repeats this choice of icon and must keep the same conditions. An index
        // out of range or an empty icon reserves no space.
        const int nIcon = GetItemExpandState(hItem) != 0 ? pInfo->m_nIconIndexExpanded : pInfo->m_nIconIndex;
        if (nIcon >= 0 && nIcon < static_cast<int>(m_arrIcons.size()) && !m_arrIcons[static_cast<size_t>(nIcon)]->IsEmpty())
            pIconObj = m_arrIcons[static_cast<size_t>(nIcon)];
    }
    const int nBoxWidth = bBox ? OnQueryBoxWidth() : 0;
    // x runs along the row. With x0 = 40, box margins of 2 and 2 and a box 13 wide, the box spans
    // 42 to 55 and x becomes 57. An icon 16 wide with a left margin of 1 then spans 58 to 74, and
    // right and label margins of 3 and 2 start the label at 79.
    int x = x0;
    if (bBox) {
        if (pBox != nullptr)
            ::SetRect(pBox, x0 + m_nBoxLeftMargin, rcL.top, x0 + m_nBoxLeftMargin + nBoxWidth, rcL.bottom);
        x += m_nBoxLeftMargin + nBoxWidth + m_nBoxRightMargin;
    }
    if (pIconObj != nullptr) {
        const int cxIcon = pIconObj->GetSize().cx;
        if (pIcon != nullptr)
            ::SetRect(pIcon, x + m_nIconLeftMargin, rcL.top, x + m_nIconLeftMargin + cxIcon, rcL.bottom);
        x += m_nIconLeftMargin + cxIcon;
    }
    x += pIconObj != nullptr ? m_nIconRightMargin : (bBox ? m_nBoxRightMargin : 0);
    x += m_nLabelLeftMargin;
    RECT rcLabel = {x, rcL.top, x + OnQueryItemLabelWidth(hItem), rcL.bottom};
    if (pLabel != nullptr)
        *pLabel = rcLabel;
    // The margins around the value text count only when there is both a width and a text to show.
    const bool bValueText = pInfo != nullptr && pInfo->m_nValueWidth > 0 && !pInfo->m_strValueText.IsEmpty();
    const int nV = bValueText ? m_nValueTextLeftMargin : 0;
    const int nW = bValueText ? m_nValueTextRightMargin : 0;
    // A negative width counts as zero, which leaves the value rectangle empty and so out of reach
    // of the hit test.
    const int nValueWidth = pInfo != nullptr ? std::max(pInfo->m_nValueWidth, 0) : 0;
    RECT rcValue = {rcLabel.right + m_nValueLeftMargin + nV, rcL.top, 0, rcL.bottom + 1};
    rcValue.right = rcValue.left + nValueWidth;
    if (pValue != nullptr)
        *pValue = rcValue;
    // This takes the rest of the row after the value. If the value already ends beyond the client
    // area, std::max gives a rectangle of zero width instead of an inverted one.
    if (pRight != nullptr)
        ::SetRect(pRight, rcValue.right + nW, rcL.top, std::max(rcC.right, rcValue.right + nW), rcL.bottom + 1);
    return true;
}

// nPart follows the argument order of TreeItemCalcLayout: 0 row, 1 indent, 2 button, 3 box, 4
// icon, 5 label, 6 value, 7 the space to the right. On failure rc is left untouched.
bool CExtTreeCtrl::TreeItemGetRect(HTREEITEM hItem, RECT& rc, int nPart)
{
    RECT parts[8];
    if (!TreeItemCalcLayout(hItem, &parts[0], &parts[1], &parts[2], &parts[3], &parts[4], &parts[5], &parts[6], &parts[7]))
        return false;
    if (nPart < 0 || nPart > 7)
        return false;
    rc = parts[nPart];
    return true;
}

HTREEITEM CExtTreeCtrl::TreeItemHitTest(CPoint pt, UINT& nHitFlags)
{
    nHitFlags = TVHT_NOWHERE;
    if (m_hWnd == nullptr)
        return nullptr;
    RECT rcC;
    ClientRect(rcC);
    for (HTREEITEM h = GetFirstVisibleItem(); h != nullptr; h = GetNextVisibleItem(h)) {
        RECT rcRow, rcIndent, rcButton, rcBox, rcIcon, rcLabel, rcValue, rcRight;
        if (!TreeItemCalcLayout(h, &rcRow, &rcIndent, &rcButton, &rcBox, &rcIcon, &rcLabel, &rcValue, &rcRight))
            continue;
        // Rows are walked from top to bottom, so once one starts below the client area the later
        // ones do too.
        if (rcRow.top >= rcC.bottom)
            break;
        // The row test comes first, so the extra pixel above and below the indent, button and
        // value areas never claims a point from a neighbouring row.
        if (!::PtInRect(&rcRow, pt))
            continue;
        // The first match wins. The button has to come before the indent, because its rectangle
        // lies inside the indent area and would otherwise never be reported.
        const struct
        {
            const RECT* pRect;
            UINT nFlags;
        } parts[] = {{&rcLabel, TVHT_ONITEMLABEL}, {&rcIcon, TVHT_ONITEMICON}, {&rcBox, HitBox},
                     {&rcButton, TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT}, {&rcIndent, TVHT_ONITEMINDENT},
                     {&rcValue, HitValue}, {&rcRight, TVHT_ONITEMRIGHT}};
        for (const auto& part : parts)
            if (!::IsRectEmpty(part.pRect) && ::PtInRect(part.pRect, pt)) {
                nHitFlags = part.nFlags;
                break;
            }
        // The item is returned even when the point falls in a gap between parts, such as a margin.
        // nHitFlags then stays TVHT_NOWHERE, so callers must look at the flags as well as the
        // handle.
        return h;
    }
    return nullptr;
}

// ---- painting ------------------------------------------------------------------------

COLORREF CExtTreeCtrl::BackgroundColor() const
{
    return TreePaintPick(m_clrBackground, ::GetSysColor(COLOR_WINDOW));
}

void CExtTreeCtrl::DoPaint()
{
    PAINTSTRUCT ps = {};
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rcClient;
    ClientRect(rcClient);
    {
        // FromHandle gives a temporary wrapper that does not own hDC; EndPaint releases the
        // handle. The block ends the life of the memory DC first, while the DC it was built on is
        // still valid.
        CDC* pDC = CDC::FromHandle(hDC);
        CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDCOPT_TO_MEMORY);
        OnPaintEntireTree(dc);
    }
    ::EndPaint(m_hWnd, &ps);
}

void CExtTreeCtrl::OnPaintEntireTree(CDC& dc)
{
    RECT rcC;
    ClientRect(rcC);
    // Items may leave their own background unpainted, so the whole area is filled before any of
    // them is drawn.
    TreePaintFill(dc, rcC, BackgroundColor());
    if (m_fonts[0].GetSafeHandle() == nullptr)
        BuildFonts();
    // The matching RestoreDC puts back font, text colour and background mode in one step, so
    // m_fonts[0] does not stay selected and can be deleted later.
    const int nSaved = ::SaveDC(dc.GetSafeHdc());
    ::SelectObject(dc.GetSafeHdc(), m_fonts[0].GetSafeHandle());
    ::SetTextColor(dc.GetSafeHdc(), ::GetSysColor(COLOR_BTNTEXT));
    ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
    // Focus, caret and drop target are read once, since they are the same for all rows of the
    // pass.
    const bool bFocused = OnQueryWindowFocusedState();
    HTREEITEM hCaret = GetSelectedItem();
    HTREEITEM hDrop = GetDropHilightItem();
    for (HTREEITEM h = GetFirstVisibleItem(); h != nullptr; h = GetNextVisibleItem(h)) {
        RECT rcRow;
        if (!TreeItemCalcLayout(h, &rcRow, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr))
            continue;
        if (rcRow.top >= rcC.bottom)
            break;
        OnPaintTreeItem(h, dc, rcRow, bFocused, !OnQueryItemEnabled(h), IsItemSelected(h), h == hCaret, h == hDrop);
    }
    ::RestoreDC(dc.GetSafeHdc(), nSaved);
}

void CExtTreeCtrl::OnPaintTreeItem(HTREEITEM hItem, CDC& dc, const RECT& rcRow, bool bFocused, bool bDisabled,
                                   bool bSelected, bool bCaret, bool bDropHighlight)
{
    // RectVisible tests the clipping region, so rows outside it cost no further layout or drawing.
    if (!dc.RectVisible(&rcRow))
        return;
    RECT rcIndent, rcButton, rcBox, rcIcon, rcLabel, rcValue;
    if (!TreeItemCalcLayout(hItem, nullptr, &rcIndent, &rcButton, &rcBox, &rcIcon, &rcLabel, &rcValue, nullptr))
        return;
    TREEITEMINFO_t& info = TreeItemInfoGet(hItem);
    const DWORD dwStyle = GetStyle();
    const bool bFull = (dwStyle & TVS_FULLROWSELECT) != 0;
    // Without the focus a selection is shown only if the tree has TVS_SHOWSELALWAYS. Otherwise the
    // item takes its ordinary colours.
    const bool bShownSelected = bSelected && (bFocused || (dwStyle & TVS_SHOWSELALWAYS) != 0);
    COLORREF clrSelBackDefault = ::GetSysColor(bFocused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    // Vista's themed trees show an unfocused selection a shade darker than the button face.
    if (!bFocused && g_PaintManagerHolder.IsOsFlag2(0x10) && g_PaintManagerHolder.m_UxTheme.IsControlThemed(true))
        clrSelBackDefault = PmAdjustColorHLS(clrSelBackDefault, 0.0, -0.1, 0.0);
    const COLORREF clrSelTextDefault = ::GetSysColor(bFocused ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    COLORREF clrText = COLORREF(-1), clrBack = COLORREF(-1);
    // The order sets the priority: disabled, then shown selection, then drop target, then plain. A
    // disabled item that is selected keeps its disabled text colour on the selection background.
    if (bDisabled) {
        clrText = TreePaintPick(info.m_clrTextDisabled, ::GetSysColor(COLOR_BTNSHADOW));
        clrBack = bShownSelected ? TreePaintPick(info.m_clrBackgroundSelected, clrSelBackDefault)
                                 : TreePaintPick(info.m_clrBackgroundDisabled, BackgroundColor());
    } else if (bShownSelected) {
        clrText = TreePaintPick(info.m_clrTextSelected, clrSelTextDefault);
        clrBack = TreePaintPick(info.m_clrBackgroundSelected, clrSelBackDefault);
    } else if (bDropHighlight) {
        clrText = TreePaintPick(info.m_clrTextSelected, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
        clrBack = TreePaintPick(info.m_clrBackgroundSelected, ::GetSysColor(COLOR_HIGHLIGHT));
    } else {
        // These may be unset and are passed on as they are: an unset background is not filled, and
        // an unset text colour leaves the DC's colour from OnPaintEntireTree in force.
        clrText = info.m_clrText;
        clrBack = info.m_clrBackground;
    }
    // The hover colour replaces the text colour chosen above, drop target included, but never on a
    // shown selection, where it could be hard to read against the highlight.
    if (hItem == m_hItemHot && (!bDisabled || (m_dwBehaviour & TreeHoverDisabledItems) != 0) && !bShownSelected &&
        (dwStyle & TVS_TRACKSELECT) != 0 && ((m_nHotHitFlags & TVHT_ONITEMLABEL) != 0 || bFull))
        clrText = TreePaintPick(info.m_clrTextHover, RGB(0, 0, 255));

    const RECT& rcBackground = bFull ? rcRow : rcLabel;
    // The background has to be first, because with full row selection it covers the area of the
    // lines, button, box and icon painted after it.
    OnPaintTreeItemBackground(hItem, dc, rcBackground, clrBack);
    const bool bFullSel = bFull && bSelected;
    OnPaintTreeItemLines(hItem, dc, bFullSel ? clrText : m_clrLines, rcIndent);
    // On a selected full row the button takes the row's colours. Unset values let
    // OnPaintTreeItemButton fall back on the control's own colours.
    OnPaintTreeItemButton(hItem, dc, rcButton, bFullSel ? clrText : COLORREF(-1), bFullSel ? clrBack : COLORREF(-1),
                          bFullSel ? clrText : COLORREF(-1),
                          bFull && bShownSelected ? clrBack : COLORREF(-1));
    if (info.m_eBoxKind == BoxCheck || info.m_eBoxKind == BoxTriState)
        OnPaintTreeItemCheckBox(hItem, dc, rcBox, bDisabled);
    else if (info.m_eBoxKind == BoxRadio)
        OnPaintTreeItemRadioBox(hItem, dc, rcBox, bDisabled);
    const int nIcon = GetItemExpandState(hItem) != 0 ? info.m_nIconIndexExpanded : info.m_nIconIndex;
    if (nIcon >= 0 && nIcon < static_cast<int>(m_arrIcons.size()) && !m_arrIcons[static_cast<size_t>(nIcon)]->IsEmpty() &&
        !::IsRectEmpty(&rcIcon) && dc.RectVisible(&rcIcon))
        OnPaintTreeItemIcon(hItem, dc, *m_arrIcons[static_cast<size_t>(nIcon)], rcIcon, bDisabled);
    if (info.m_nValueWidth > 0)
        OnPaintTreeItemValue(hItem, dc, rcValue, bFull ? clrText : COLORREF(-1));
    OnPaintTreeItemText(hItem, dc, rcLabel, clrText);
    // DrawFocusRect inverts pixels through a pattern that depends on the DC's text and background
    // colours, so black on white is set for it. It comes after background and text, which would
    // otherwise paint over it.
    if (bCaret && bFocused) {
        const COLORREF clrOldText = ::SetTextColor(dc.GetSafeHdc(), RGB(0, 0, 0));
        const COLORREF clrOldBack = ::SetBkColor(dc.GetSafeHdc(), RGB(255, 255, 255));
        ::DrawFocusRect(dc.GetSafeHdc(), &rcBackground);
        ::SetTextColor(dc.GetSafeHdc(), clrOldText);
        ::SetBkColor(dc.GetSafeHdc(), clrOldBack);
    }
    // The mark goes on last so that nothing of this item covers it. Bit 0 of m_nStateFlags puts it
    // below the item instead of above.
    if (hItem == m_hItemInsertMark)
        OnPaintTreeItemInsertMark(hItem, dc, (m_nStateFlags & 1) != 0,
                                  static_cast<COLORREF>(::SendMessageA(m_hWnd, TVM_GETINSERTMARKCOLOR, 0, 0)), rcRow,
                                  rcLabel);
}

void CExtTreeCtrl::OnPaintTreeItemBackground(HTREEITEM, CDC& dc, const RECT& rc, COLORREF clr)
{
    TreePaintFill(dc, rc, clr);
}

// Works from the item's own column leftwards, one indent step per ancestor. With a step of 19 and
// rcIndent.right = 57, the item's line is at x = 47, its parent's at 28 and its grandparent's at
// 9.
void CExtTreeCtrl::OnPaintTreeItemLines(HTREEITEM hItem, CDC& dc, COLORREF clr, const RECT& rcIndent)
{
    if ((GetStyle() & TVS_HASLINES) == 0 || m_hWnd == nullptr)
        return;
    clr = TreePaintPick(clr, RGB(0, 0, 0));
    const bool bDotted = m_nLineStyle == 1;
    const int nIndent = static_cast<int>(::SendMessageA(m_hWnd, TVM_GETINDENT, 0, 0));
    if (nIndent <= 0)
        return;
    HDC hDC = dc.GetSafeHdc();
    // Takes off the pixel that TreeItemCalcLayout added at each end, so the lines cover exactly
    // the height of the row.
    const int yTop = rcIndent.top + 1, yBottom = rcIndent.bottom - 1;
    const int yMid = (yTop + yBottom) / 2;
    int xRight = rcIndent.right;
    HTREEITEM h = hItem;
    // Besides stopping at the top of the tree, the loop ends once it is more than a column past
    // the left edge, so deep items do not walk through columns out of view.
    for (bool bOwn = true; h != nullptr && xRight > rcIndent.left - nIndent; bOwn = false) {
        const int xLeft = xRight - nIndent;
        const int xMid = xLeft + nIndent / 2;
        const bool bNext = GetNextSiblingItem(h) != nullptr;
        // The item's own column gets the upper half and a branch to the right. The lower half
        // follows only if a sibling comes next, so the last child ends in a corner.
        if (bOwn) {
            TreePaintVLine(hDC, xMid, yTop, yMid, clr, bDotted);
            TreePaintHLine(hDC, xMid, xRight, yMid, clr, bDotted);
            if (bNext)
                TreePaintVLine(hDC, xMid, yMid, yBottom, clr, bDotted);
        } else if (bNext) {
            // An ancestor's line passes through this row only if that ancestor has a later sibling
            // for it to lead to.
            TreePaintVLine(hDC, xMid, yTop, yBottom, clr, bDotted);
        }
        h = GetParentItem(h);
        xRight = xLeft;
    }
}

void CExtTreeCtrl::OnPaintTreeItemButton(HTREEITEM hItem, CDC& dc, const RECT& rcButton, COLORREF clrBorder,
                                         COLORREF clrFill, COLORREF clrSign, COLORREF clrBehind)
{
    // Items without children get no button, even though the layout reserves the space for one.
    if ((GetStyle() & TVS_HASBUTTONS) == 0 || GetChildItem(hItem) == nullptr || ::IsRectEmpty(&rcButton))
        return;
    const bool bExpanded = GetItemExpandState(hItem) != 0;
    const bool bHot = hItem == m_hItemHot && (m_dwHover & TreeHoverExpandButtons) != 0 &&
                      (m_nHotHitFlags & TVHT_ONITEMBUTTON) != 0;
    const int xC = (rcButton.left + rcButton.right) / 2, yC = (rcButton.top + rcButton.bottom) / 2;
    // The box is nine pixels each way, an odd number, so the sign has a true centre: with xC = 50
    // it covers pixels 46 to 54.
    RECT rc = {xC - 4, yC - 4, xC + 5, yC + 5};
    HDC hDC = dc.GetSafeHdc();
    if (m_nButtonShape == 2) {
        // The disc wipes out the tree lines behind the bitmap and gives its translucent edges the
        // row's colour to blend with. On a filled row that is clrBehind, elsewhere the tree's
        // background.
        const COLORREF clrCircle = clrBehind != COLORREF(-1) ? clrBehind : BackgroundColor();
        HBRUSH hBrush = ::CreateSolidBrush(clrCircle);
        HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
        // The null pen keeps the disc free of an outline. The old pen and brush are selected back
        // before DeleteObject, because a brush still selected in a DC must not be deleted.
        HGDIOBJ hOldPen = ::SelectObject(hDC, ::GetStockObject(NULL_PEN));
        ::Ellipse(hDC, rc.left - 2, rc.top - 2, rc.right + 3, rc.bottom + 3);
        ::SelectObject(hDC, hOldPen);
        ::SelectObject(hDC, hOldBrush);
        ::DeleteObject(hBrush);
        CExtBitmap& bmp = bExpanded ? (bHot ? m_bmpButtonExpandedHot : m_bmpButtonExpanded)
                                    : (bHot ? m_bmpButtonCollapsedHot : m_bmpButtonCollapsed);
        if (!bmp.IsEmpty()) {
            const SIZE size = bmp.GetSize();
            bmp.AlphaBlendStretched(hDC, xC - size.cx / 2, yC - size.cy / 2, size.cx, size.cy, 0, 0, size.cx, size.cy);
        }
        return;
    }
    // The caller's colour wins, then the control's setting, then a fixed default. The fill is the
    // exception: a hot button is filled with the button face colour whatever was passed.
    const COLORREF clrB = TreePaintPick(clrBorder, TreePaintPick(m_clrButtonBorder, RGB(0, 0, 0)));
    const COLORREF clrF = bHot ? ::GetSysColor(COLOR_BTNFACE) : TreePaintPick(clrFill, TreePaintPick(m_clrButtonFill, RGB(255, 255, 255)));
    const COLORREF clrS = TreePaintPick(clrSign, TreePaintPick(m_clrLines, RGB(0, 0, 0)));
    HPEN hPen = ::CreatePen(PS_SOLID, 1, clrB);
    HBRUSH hBrush = ::CreateSolidBrush(clrF);
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    HGDIOBJ hOldBrush = ::SelectObject(hDC, hBrush);
    if (m_nButtonShape == 1)
        ::Ellipse(hDC, rc.left, rc.top, rc.right, rc.bottom);
    else
        ::Rectangle(hDC, rc.left, rc.top, rc.right, rc.bottom);
    ::SelectObject(hDC, hOldBrush);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hBrush);
    ::DeleteObject(hPen);
    // With xC = 50 the bar covers pixels 48 to 52. The upright bar below turns the minus into a
    // plus for a collapsed item.
    for (int x = rc.left + 2; x <= rc.right - 3; ++x)
        ::SetPixelV(hDC, x, yC, clrS);
    if (!bExpanded)
        for (int y = rc.top + 2; y <= rc.bottom - 3; ++y)
            ::SetPixelV(hDC, xC, y, clrS);
}

void CExtTreeCtrl::OnPaintTreeItemText(HTREEITEM hItem, CDC& dc, const RECT& rcLabel, COLORREF clr)
{
    const CString strText = GetItemText(hItem);
    if (strText.IsEmpty())
        return;
    HDC hDC = dc.GetSafeHdc();
    // An unset clrOld doubles as the sign that the colour was not changed, so the end of the
    // method knows there is nothing to restore. hOldFont does the same for the font.
    const COLORREF clrOld = clr != COLORREF(-1) ? ::SetTextColor(hDC, clr) : COLORREF(-1);
    CFont* pFont = OnQueryItemFont(hItem);
    HGDIOBJ hOldFont = pFont != nullptr ? ::SelectObject(hDC, pFont->GetSafeHandle()) : nullptr;
    RECT rc = rcLabel;
    // Removes the spacing that OnQueryItemLabelWidth included, leaving the measured text width.
    rc.left += m_nLabelTextLeftSpacing;
    rc.right -= m_nLabelTextRightSpacing;
    ExtRichDrawText(0, 0, hDC, strText, strText.GetLength(), &rc, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (hOldFont != nullptr)
        ::SelectObject(hDC, hOldFont);
    if (clrOld != COLORREF(-1))
        ::SetTextColor(hDC, clrOld);
}

void CExtTreeCtrl::OnPaintTreeItemInsertMark(HTREEITEM, CDC& dc, bool bAfter, COLORREF clr, const RECT& rcRow,
                                             const RECT& rcLabel)
{
    HDC hDC = dc.GetSafeHdc();
    // The bar is two pixels thick and stays inside the row: on its first two lines, or on its last
    // two when the mark goes after the item.
    const int y0 = bAfter ? rcRow.bottom - 2 : rcRow.top;
    const RECT rcLine = {rcLabel.left, y0, rcRow.right, y0 + 2};
    TreePaintFill(dc, rcLine, clr);
    // Each end gets three upright ticks of 8, 6 and 4 pixels, shrinking inwards, which together
    // form small arrowheads pointing along the bar.
    for (int i = 0; i < 3; ++i) {
        const RECT rcLeftTick = {rcLine.left + i, y0 - 3 + i, rcLine.left + i + 1, y0 + 2 + 3 - i};
        const RECT rcRightTick = {rcLine.right - 1 - i, y0 - 3 + i, rcLine.right - i, y0 + 2 + 3 - i};
        TreePaintFill(dc, rcLeftTick, clr);
        TreePaintFill(dc, rcRightTick, clr);
    }
    (void)hDC;
}

void CExtTreeCtrl::OnPaintTreeItemCheckBox(HTREEITEM hItem, CDC& dc, const RECT& rcBox, bool bDisabled)
{
    TREEITEMINFO_t& info = TreeItemInfoGet(hItem);
    // The clamp keeps the sum within its group of three: states 0 to 2 are normal, 6 to 8 hot and
    // 9 to 11 disabled. A box state of 1 thus becomes 1, 7 or 10. Disabled takes precedence over
    // hot.
    int nState = std::clamp(info.m_nBoxState, 0, 2);
    if (bDisabled)
        nState += 9;
    else if (hItem == m_hItemHot && (m_dwHover & TreeHoverCheckBoxes) != 0 && (m_nHotHitFlags & HitBox) != 0)
        nState += 6;
    PAINTCHECKRADIODATA data(this, nState, rcBox, "", nullptr, 1 | 8, false, false, false, false, !bDisabled, false);
    g_PaintManagerHolder->PaintCheckBox(dc, data);
}

// Uses the same state numbers as the check box, but hovering depends on TreeHoverRadioBoxes, so
// the two kinds can be made to react separately.
void CExtTreeCtrl::OnPaintTreeItemRadioBox(HTREEITEM hItem, CDC& dc, const RECT& rcBox, bool bDisabled)
{
    TREEITEMINFO_t& info = TreeItemInfoGet(hItem);
    int nState = std::clamp(info.m_nBoxState, 0, 2);
    if (bDisabled)
        nState += 9;
    else if (hItem == m_hItemHot && (m_dwHover & TreeHoverRadioBoxes) != 0 && (m_nHotHitFlags & HitBox) != 0)
        nState += 6;
    PAINTCHECKRADIODATA data(this, nState, rcBox, "", nullptr, 1 | 8, false, false, false, false, !bDisabled, false);
    g_PaintManagerHolder->PaintRadioButton(dc, data);
}

void CExtTreeCtrl::OnPaintTreeItemIcon(HTREEITEM, CDC& dc, CExtCmdIcon& icon, const RECT& rcIcon, bool bDisabled)
{
    const SIZE size = icon.GetSize();
    // The layout makes the rectangle as wide as the icon, so in practice only the vertical
    // centring moves it. An icon taller than the row sticks out evenly: 20 pixels in a row of 16
    // start 2 above it.
    const int x = rcIcon.left + ((rcIcon.right - rcIcon.left) - size.cx) / 2;
    const int y = rcIcon.top + ((rcIcon.bottom - rcIcon.top) - size.cy) / 2;
    icon.PaintAt(g_PaintManagerHolder.GetCurrentPaintManager(), dc.GetSafeHdc(), x, y, size.cx, size.cy,
                 bDisabled ? CExtCmdIcon::__PAINT_DISABLED : CExtCmdIcon::__PAINT_NORMAL);
}

void CExtTreeCtrl::OnPaintTreeItemValue(HTREEITEM hItem, CDC& dc, const RECT& rcValue, COLORREF clrText)
{
    TREEITEMINFO_t& info = TreeItemInfoGet(hItem);
    HDC hDC = dc.GetSafeHdc();
    int nKind = info.m_eValueKind;
    // An empty or reversed range counts as out of range too. The bars drawn further down rely on
    // this, as they divide by the range.
    const bool bInRange = info.m_nProgressMin < info.m_nProgressMax && info.m_nProgressPos >= info.m_nProgressMin &&
                          info.m_nProgressPos <= info.m_nProgressMax;
    // Any kind outside the run of progress kinds is painted as text. The comparison depends on
    // ValueProgressThemed and ValueProgressEndless being the first and last of that run.
    if (nKind < ValueProgressThemed || nKind > ValueProgressEndless) {
        if (GetItemText(hItem).IsEmpty() || info.m_strValueText.IsEmpty())
            return;
        const COLORREF clrOld = clrText != COLORREF(-1) ? ::SetTextColor(hDC, clrText) : COLORREF(-1);
        // The value text uses the plain font, whatever style the item's label has.
        HGDIOBJ hOldFont = ::SelectObject(hDC, m_fonts[0].GetSafeHandle());
        RECT rc = rcValue;
        ::DrawTextA(hDC, info.m_strValueText, info.m_strValueText.GetLength(), &rc,
                    DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        ::SelectObject(hDC, hOldFont);
        if (clrOld != COLORREF(-1))
            ::SetTextColor(hDC, clrOld);
        return;
    }
    if (nKind == ValueProgressThemed) {
        const int nRange = info.m_nProgressMax - info.m_nProgressMin;
        PAINTPROGRESSDATA data(info.m_nProgressPos - info.m_nProgressMin, nRange, rcValue, true, false, true, this);
        // When the paint manager does not draw the bar itself, the code goes on with the smooth
        // style.
        if (g_PaintManagerHolder->PaintProgressBar(dc, data))
            return;
        nKind = ValueProgressSmooth;
    }
    RECT rcOuter = {rcValue.left, rcValue.top + 1, rcValue.right, rcValue.bottom - 2};
    RECT rcInner = rcOuter;
    ::InflateRect(&rcInner, -2, -2);
    // Block width is three fifths of the inner height. A value area from 20 to 37 gives a frame
    // from 21 to 35, an inside of 10 and blocks of 6, one every 8 pixels. The lower limit covers
    // very flat rows.
    int b = (rcInner.bottom - rcInner.top) * 3 / 5;
    if (b < 1)
        b = 2;
    // The last block needs no gap after it, hence the + 2: an inside width of 98 gives 100 / 8 =
    // 12 blocks.
    const int n = std::max(0, static_cast<int>((rcInner.right - rcInner.left) + 2) / (b + 2));
    if (nKind == ValueProgressSegmented) {
        // Shrinks the bar to whole blocks: 12 * 8 - 2 = 94 instead of 98, with the frame moved in
        // to match.
        rcInner.right = rcInner.left + std::max(0, n * (b + 2) - 2);
        rcOuter.right = rcInner.right + 2;
    }
    TreePaintFill(dc, rcOuter, TreePaintPick(m_clrProgressBackground, ::GetSysColor(COLOR_HIGHLIGHTTEXT)));
    HPEN hPen = ::CreatePen(PS_SOLID, 1, TreePaintPick(m_clrProgressBorder, ::GetSysColor(COLOR_3DDKSHADOW)));
    HGDIOBJ hOldPen = ::SelectObject(hDC, hPen);
    // The null brush makes Rectangle draw only the border and keep the fill just painted.
    HGDIOBJ hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
    ::Rectangle(hDC, rcOuter.left, rcOuter.top, rcOuter.right, rcOuter.bottom);
    ::SelectObject(hDC, hOldBrush);
    ::SelectObject(hDC, hOldPen);
    ::DeleteObject(hPen);
    // A position outside the range leaves the empty frame visible.
    if (!bInRange)
        return;
    const COLORREF clrBar = TreePaintPick(m_clrProgressBar, ::GetSysColor(COLOR_HIGHLIGHT));
    const int nInnerWidth = rcInner.right - rcInner.left;
    const int nPart = info.m_nProgressPos - info.m_nProgressMin, nRange = info.m_nProgressMax - info.m_nProgressMin;
    if (nKind == ValueProgressSmooth) {
        // MulDiv keeps the product in 64 bits, so large ranges do not overflow, and rounds the
        // result. Half way along a width of 98 it gives 49.
        const RECT rcBar = {rcInner.left, rcInner.top, rcInner.left + ::MulDiv(nInnerWidth, nPart, nRange), rcInner.bottom};
        TreePaintFill(dc, rcBar, clrBar);
    } else if (nKind == ValueProgressSegmented) {
        const int xEnd = rcInner.left + ::MulDiv(nInnerWidth, nPart, nRange);
        // A block that starts before xEnd is drawn in full. Half way along a width of 94, xEnd is
        // 47 and the blocks at 0, 8, 16, 24, 32 and 40 appear, which is 6 of 12.
        for (int x = rcInner.left; x < xEnd; x += b + 2) {
            const RECT rcBlock = {x, rcInner.top, std::min(x + b, static_cast<int>(rcInner.right)), rcInner.bottom};
            TreePaintFill(dc, rcBlock, clrBar);
        }
    } else if (n > 0) {
        // A run of a third of the blocks, at least one, slides along the bar as the position
        // grows. With 12 blocks the run is 4: it covers blocks 0 to 3 at the minimum, 4 to 7 half
        // way and 8 to 11 at the maximum.
        const int nRun = std::max(1, n / 3);
        const int nFirst = ::MulDiv(std::max(0, n - nRun), nPart, nRange);
        for (int i = nFirst; i < nFirst + nRun && i < n; ++i) {
            const int x = rcInner.left + i * (b + 2);
            const RECT rcBlock = {x, rcInner.top, std::min(x + b, static_cast<int>(rcInner.right)), rcInner.bottom};
            TreePaintFill(dc, rcBlock, clrBar);
        }
    }
}
