/*
 * Lays out and paints a string cell as one push button. CalcLayout makes the whole content area
 * the face, stored as the ellipsis rectangle, and then divides the space on it between icon, check
 * mark and text. Paint draws from back to front using those rectangles and skips an empty face or
 * text area. PaintButton and OnQueryTextColor drop some paint flags before passing the work to the
 * string cell.
 */
#include "CExtGridCellButton.h"

#include "CExtGridBaseWnd.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellButton, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellButton::CExtGridCellButton(CExtGridDataProvider* pDataProvider) : CExtGridCellString(pDataProvider)
{
    // No in-place editor; the cell is its own ellipsis button.
    ModifyStyle(0x80000000 | 0x08000000, 0);
}

CExtGridCellButton::~CExtGridCellButton() = default;

CExtGridCell* CExtGridCellButton::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellButton::Paint(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                               LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                               const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    PART_RECTS parts;
    // A false result means there is nothing to paint, and the rectangles must not be used.
    if (!PaintPartsLaidOut(parts, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                           rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags))
        return;
    // Both low bits are required; one alone, such as 0x2, does not count as hovered.
    const bool bHovered = (dwHelperPaintFlags & 0x3) == 0x3;
    // The face under everything else.
    if (!::IsRectEmpty(&parts.m_rcEllipsis))
        PaintButton(parts.m_rcEllipsis, 0, (GetStyle() & 0x10000000) != 0, bHovered, false,
                    IsButtonEnabled(0, &wnd, nColNo, nRowNo, nColType, nRowType), wnd, dc, nVisibleColNo,
                    nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcVisibleRange,
                    dwAreaFlags, dwHelperPaintFlags);
    // Has to follow the face, whose solid fill would otherwise cover the icon and check mark.
    PaintIconAndCheck(parts, bHovered, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                      rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
    if (!IsUndefined() && !IsEmpty() && !::IsRectEmpty(&parts.m_rcText))
        PaintText(parts.m_rcText, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                  rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
}

CRect CExtGridCellButton::QueryTextMargins(CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD,
                                           DWORD) const
{
    // The CRect holds four distances, not a position: CalcLayout moves each side in by 4, so a 60
    // by 20 area leaves 52 by 12 for the text.
    return CRect(4, 4, 4, 4);
}

void CExtGridCellButton::CalcLayout(DWORD dwStyle, DWORD, PART_RECTS& parts, const PART_SIZES& sizes,
                                    CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                    LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                    DWORD dwHelperPaintFlags) const
{
    RECT rcContent = parts.m_rcContent;
    const RECT rcNone = {0, 0, 0, 0};
    // Everything is cleared before the early return below, so a cell with no room keeps no
    // rectangles from an earlier layout.
    parts.m_rcText = parts.m_rcFocusArrow = parts.m_rcIcon = parts.m_rcCheck = parts.m_rcSortArrow = rcNone;
    parts.m_rcSpinUp = parts.m_rcSpinDown = parts.m_rcDropDown = parts.m_rcEllipsis = rcNone;
    parts.m_nFocusGlyph = -1;
    // The grid lines take the last pixel column and row when the grid draws them; the face
    // leaves them free.
    const DWORD dwItemStyle = wnd.GetScrollItemStyle();
    if ((dwItemStyle & 0x08000000) != 0)
        rcContent.right -= 1;
    if ((dwItemStyle & 0x04000000) != 0)
        rcContent.bottom -= 1;
    parts.m_rcContent = rcContent;
    // Taking off the grid lines can use up a tiny cell: a width of 1 becomes 0, and no face is
    // laid out.
    if (::IsRectEmpty(&rcContent))
        return;
    // Set before the content is divided up, so the face also lies under the icon, check mark and
    // text.
    parts.m_rcEllipsis = rcContent;
    const LONG cxIcon = sizes.m_szIcon.cx, cyIcon = sizes.m_szIcon.cy;
    const LONG cxCheck = sizes.m_szCheck.cx, cyCheck = sizes.m_szCheck.cy;
    if (cxIcon > 0 || cxCheck > 0)
    {
        rcContent.left += 3;
        // The gap is 2 between icon and check mark, 3 beside a lone check mark and 0 for a lone
        // icon. A 16 wide icon with a 13 wide check mark makes a group of 16 + 13 + 2 = 31.
        const LONG nGap = cxCheck > 0 ? (cxIcon > 0 ? 2 : 3) : 0;
        RECT group;
        group.left = rcContent.left;
        group.top = rcContent.top;
        group.right = group.left + cxIcon + cxCheck + nGap;
        // In a narrow cell the group is cut off so that 2 pixels stay free at the right edge.
        if (group.right > rcContent.right - 2)
            group.right = rcContent.right - 2;
        group.bottom = group.top + (cyIcon > cyCheck ? cyIcon : cyCheck);
        const LONG cyGroup = group.bottom - group.top;
        const LONG cyContent = rcContent.bottom - rcContent.top;
        // 0x2000 puts the group at the bottom, 0x1000 at the top, and other values centre it. With
        // 20 pixels of height and a 16 high group, centring moves it down by 2.
        switch (dwStyle & 0x3000)
        {
        case 0x2000: ::OffsetRect(&group, 0, cyContent - cyGroup); break;
        case 0x1000: break;
        default: ::OffsetRect(&group, 0, (cyContent - cyGroup) / 2); break;
        }
        bool bHasText = false;
        // Uses the text buffer directly when there is one and asks TextGet only otherwise. The
        // result matters only for centring the group.
        if (LPCSTR p = TextBufferGet())
            bHasText = *p != '\0';
        else
        {
            CString s;
            TextGet(s);
            bHasText = !s.IsEmpty();
        }
        const DWORD dwHorz = dwStyle & 0x300;
        // Right alignment puts the group at the right edge and ends the text area where the group
        // begins. Centring (0x300) applies only without text; with text, the group stays at the
        // left and the text area starts after it.
        if (dwHorz == 0x200)
        {
            ::OffsetRect(&group, rcContent.right - group.right, 0);
            rcContent.right = group.left;
        }
        else if (dwHorz == 0x300 && !bHasText)
            ::OffsetRect(&group, ((rcContent.right - rcContent.left) - (group.right - group.left)) / 2, 0);
        else
            rcContent.left = group.right;
        if (cxIcon > 0)
        {
            // The icon takes the left part of the group, at most its own width; in a cut-off group
            // it may get less.
            parts.m_rcIcon = group;
            if (parts.m_rcIcon.right > group.left + cxIcon)
                parts.m_rcIcon.right = group.left + cxIcon;
        }
        if (cxCheck > 0)
        {
            // The check mark takes what remains after the icon and the 2 pixel gap. In the 31 wide
            // group the icon covers 0 to 16 and the check mark 18 to 31.
            parts.m_rcCheck = group;
            if (cxIcon > 0)
                parts.m_rcCheck.left = parts.m_rcIcon.right + 2;
        }
    }
    if (!::IsRectEmpty(&rcContent))
    {
        // The margins may exceed the space: a width of 6 less 4 on both sides gives -2.
        // IsRectEmpty counts such a rectangle as empty, so Paint draws no text.
        const CRect rcMargins = QueryTextMargins(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                 nRowType, dwAreaFlags, dwHelperPaintFlags);
        parts.m_rcText = {rcContent.left + rcMargins.left, rcContent.top + rcMargins.top,
                          rcContent.right - rcMargins.right, rcContent.bottom - rcMargins.bottom};
    }
}

void CExtGridCellButton::PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered,
                                     bool bFocused, bool bEnabled, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                     LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                     DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // Skips the fill and the base painting when the button lies wholly outside the clipping
    // region.
    if (!dc.RectVisible(&rcButton))
        return;
    dc.FillSolidRect(&rcButton, wnd.GetColor(COLOR_WINDOW));
    DWORD dwFlags = dwHelperPaintFlags & ~DWORD(0x1C00);
    // Only button type 0, the face, gets the flag that leaves out the ellipsis glyph.
    if (nButtonType == 0)
        dwFlags |= 0x10000;
    CExtGridCellString::PaintButton(rcButton, nButtonType, bPressed, bHovered, bFocused, bEnabled, wnd, dc,
                                    nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                    rcCell, rcVisibleRange, dwAreaFlags, dwFlags);
}

COLORREF CExtGridCellButton::OnQueryTextColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                              LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                              DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // Only bits 0x1C0 are removed, so the hover bits still reach the base class: 0x1C3 becomes
    // 0x3.
    return CExtGridCellString::OnQueryTextColor(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                nRowType, dwAreaFlags, dwHelperPaintFlags & ~DWORD(0x1C0));
}
