// CExtGridCell: keys on the focused cell, the cell's tips, and the creation and messages of its
// in-place editor. Each hook asks the grid window's counterpart first when the cell's window is
// a grid window with a data provider.
#include "CExtGridCell.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridInplaceEdit.h"
#include "CExtGridWnd.h"

#include <CExtPopupMenuTipWnd.h>
#include <ExtPopupShadow.h>

#include <algorithm>
#include <cstring>

// The edit whose Alt+keypad entry is in progress (the basic controls keep it).
extern HWND g_hWndAltKeypadEntry;

namespace
{
// Besides letters and digits these characters may start in-place editing by typing.
const char g_szCellKeysEditStarters[] = "~`!@#$%^&*()_-+={}[]:;\"'|\\<,>.?/ ";

// The high bit of GetKeyState means the key is down; the low bit is the toggle state and must not
// count. The state is the one that goes with the message last taken from the queue, so it matches
// the key event being handled even if the user has since let go.
bool CellKeysIsDown(int nVirtKey) { return (::GetKeyState(nVirtKey) & 0x8000) != 0; }
} // namespace

// A pointer dynamic_cast gives null for another kind of window instead of throwing, so callers
// must test the result before using a grid hook.
CExtGridWnd* CExtGridCell::GridWndOf(CExtGridBaseWnd& wnd) { return dynamic_cast<CExtGridWnd*>(&wnd); }

bool CExtGridCell::GridCellRectsGet(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                    RECT& rcCell, RECT& rcCellExtra)
{
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        return pGrid->GetCellRects(nColNo, nRowNo, nColType, nRowType, rcCell, rcCellExtra);
    // The two calls take their rectangles in opposite order: GetCellRects wants the cell first,
    // CellRectGet the extra rectangle first. Both are RECT references, so the compiler would not
    // notice a swap.
    return wnd.CellRectGet(nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell);
}

// Negative and positive types name the two opposite outer sides, and zero means the data area. A
// corner cell collects the bits of both directions: nColType -1 with nRowType 1 gives 0x104 |
// 0x102 = 0x106. When both are zero no bit is set and the result is 0x200.
DWORD CExtGridCell::AreaFlagsFromCellTypes(INT nColType, INT nRowType)
{
    DWORD dwFlags = 0;
    if (nColType < 0)
        dwFlags |= 0x104;
    else if (nColType > 0)
        dwFlags |= 0x108;
    if (nRowType < 0)
        dwFlags |= 0x101;
    else if (nRowType > 0)
        dwFlags |= 0x102;
    return dwFlags != 0 ? dwFlags : 0x200;
}

namespace
{
// Opens the drop-down list of the cell at the grid's focus, as the keys do.
void CellKeysOpenFocusedList(CExtGridCell& cell, CExtGridBaseWnd& wnd)
{
    // A negative coordinate means there is no focused cell. This and a failed rectangle query end
    // quietly, and the callers still report the key as handled.
    const POINT ptFocus = wnd.FocusGet();
    if (ptFocus.x < 0 || ptFocus.y < 0)
        return;
    RECT rcCell = {}, rcCellExtra = {};
    if (!CExtGridCell::GridCellRectsGet(wnd, ptFocus.x, ptFocus.y, 0, 0, rcCell, rcCellExtra))
        return;
    // The focus position fills both coordinate pairs, and the extra rectangle goes before the
    // cell's, unlike in the GridCellRectsGet call above.
    CExtGridCellPopupTrack track(cell, wnd, 1, rcCellExtra, rcCell, ptFocus.x, ptFocus.y, ptFocus.x, ptFocus.y, 0, 0,
                                 0x50200160);
    cell.TrackPopupListBox(track);
}
} // namespace

// Handles Alt+Up and Alt+Down on key-down, and just for cells with the 0x2000000 drop-down bit.
// Suppressed cells and those with the 0x20000000 bit, which OnInplaceControlQueryAppearance
// reports as read-only, let the key pass.
bool CExtGridCell::OnSysKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT, UINT)
{
    if (IsValueSuppressed() || (GetStyle() & 0x20000000) != 0 || !bKeyDownEvent)
        return false;
    // Alt must be the sole modifier; combinations with Ctrl or Shift go back to the caller
    // unhandled.
    if (CellKeysIsDown(VK_CONTROL) || CellKeysIsDown(VK_SHIFT) || !CellKeysIsDown(VK_MENU))
        return false;
    const bool bDropDown = (GetStyle() & 0x2000000) != 0;
    // On a drop-down cell Alt+Up is consumed although nothing is opened; on other cells it is
    // passed on.
    if (nChar == VK_UP)
        return bDropDown;
    if (nChar != VK_DOWN || !bDropDown)
        return false;
    CellKeysOpenFocusedList(*this, wnd);
    return true;
}

// Key releases can flip a check box; key presses can open the list or button with F4, or start
// editing by typing. The navigation and function keys are turned away before the typing branch,
// because that branch removes messages from the queue.
bool CExtGridCell::OnKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT, UINT)
{
    if (IsValueSuppressed() || (GetStyle() & 0x20000000) != 0)
        return false;
    CExtGridWnd* pGrid = GridWndOf(wnd);
    if (!bKeyDownEvent)
    {
        // Space flips the check on release, and Enter does so as well when the 0x80000000 style
        // bit is set. That same bit makes OnInplaceControlCreate refuse an editor.
        const bool bFlipKey = nChar == VK_SPACE || (nChar == VK_RETURN && (GetStyle() & 0x80000000) != 0);
        if (!bFlipKey || (GetStyle() & 0x30000) == 0)
            return false;
        const POINT ptFocus = wnd.FocusGet();
        RECT rcCell = {}, rcCellExtra = {};
        if (ptFocus.x < 0 || ptFocus.y < 0 || !GridCellRectsGet(wnd, ptFocus.x, ptFocus.y, 0, 0, rcCell, rcCellExtra))
            return false;
        // Bit 0x80000 holds the present check state, so the value passed is its opposite: 1 when
        // the bit is clear, 0 when it is set.
        SetCheckFromUser((GetStyle() & 0x80000) == 0 ? 1 : 0, wnd, ptFocus.x, ptFocus.y, 0, 0, rcCellExtra, rcCell);
        // The grid is told after the state has changed, so its handler sees the new check value.
        if (pGrid != nullptr)
            pGrid->OnCellEditCommitted(this, ptFocus.x, ptFocus.y, 0, 0, nullptr);
        return true;
    }
    if (nChar == VK_F4)
    {
        // F4 with a modifier is left unhandled, so that combinations such as Ctrl+F4 keep their
        // usual meaning.
        if (CellKeysIsDown(VK_CONTROL) || CellKeysIsDown(VK_SHIFT) || CellKeysIsDown(VK_MENU))
            return false;
        const DWORD dwStyle = GetStyle();
        if ((dwStyle & (0x2000000 | 0x8000000)) == 0)
            return false;
        // When a cell carries both bits, the list wins and the button is not pressed.
        if ((dwStyle & 0x2000000) != 0)
        {
            CellKeysOpenFocusedList(*this, wnd);
            return true;
        }
        // The key acts as a click on button 0. It counts as handled even when there is no focus or
        // no rectangle and nothing is clicked.
        const POINT ptFocus = wnd.FocusGet();
        RECT rcCell = {}, rcCellExtra = {};
        if (ptFocus.x >= 0 && ptFocus.y >= 0
            && GridCellRectsGet(wnd, ptFocus.x, ptFocus.y, 0, 0, rcCell, rcCellExtra))
            OnButtonClick(wnd, 0, rcCellExtra, rcCell, ptFocus.x, ptFocus.y, ptFocus.x, ptFocus.y, 0, 0);
        return true;
    }
    // The range from VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the four arrows.
    // Backspace, Tab, Enter and Escape also produce WM_CHAR messages, so they must leave before
    // the loop below can take those away.
    if (nChar == VK_BACK || nChar == VK_TAB || nChar == VK_RETURN || nChar == VK_ESCAPE
        || (nChar >= VK_PRIOR && nChar <= VK_DOWN) || nChar == VK_INSERT || nChar == VK_DELETE
        || (nChar >= VK_F1 && nChar <= VK_F12))
        return false;
    // Typing starts the in-place editor with what was typed.
    if (pGrid == nullptr || (pGrid->GetGridStyle() & 0x8000010) != 0x8000010 || (GetStyleEx() & 0x40) != 0
        || CellKeysIsDown(VK_MENU) || CellKeysIsDown(VK_CONTROL))
        return false;
    const POINT ptFocus = wnd.FocusGet();
    if (ptFocus.x < 0 || ptFocus.y < 0)
        return false;
    CString strTyped;
    MSG msg;
    // In a standard message loop TranslateMessage posts the WM_CHAR before the key-down is
    // dispatched, so the typed character is already waiting here. PM_REMOVE keeps it from being
    // delivered a second time once the editor is open. Characters that have piled up are gathered
    // into one string.
    while (::PeekMessageA(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE))
    {
        const char ch = (char)(BYTE)msg.wParam;
        // strchr also finds the terminating zero of the starter list, so without this test a zero
        // character would pass as a valid one.
        if (ch == '\0')
            continue;
        if (::IsCharAlphaNumericA(ch) || std::strchr(g_szCellKeysEditStarters, ch) != nullptr)
            strTyped += ch;
    }
    // Keys that yield no character, such as Shift or Caps Lock alone, end here.
    if (strTyped.IsEmpty())
        return false;
    // The cell is looked up at the focus position, and that cell, not necessarily this one, judges
    // the typed text.
    CExtGridCell* pFocused = pGrid->GetCell(ptFocus.x, ptFocus.y, 0, 0);
    if (pFocused == nullptr || !pFocused->IsInitialTextValid(strTyped))
        return false;
    return pGrid->EditCell(ptFocus.x, ptFocus.y, 0, 0, true, strTyped);
}

// ---- tips

bool CExtGridCell::OnInitTipWnd(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                                CExtPopupMenuTipWnd& wndTip)
{
    // The string must start empty, because GetToolTipText can return without touching it.
    CString strText;
    GetToolTipText(wnd, htInfo, strText);
    if (strText.IsEmpty())
        return false;
    // Takes down a standard tooltip that may be showing, so that it does not stand beside the tip
    // window.
    CWnd::CancelToolTips();
    wndTip.SetText(strText);
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        wndTip.SetTipKind(pGrid->m_nTipStyleShared);
    return true;
}

bool CExtGridCell::OnInitToolTip(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                                 CToolTipCtrl& wndToolTip, UINT_PTR nToolNo, const RECT& rcTool)
{
    if (wndToolTip.GetSafeHwnd() == nullptr)
        return false;
    CString strText;
    GetToolTipText(wnd, htInfo, strText);
    if (strText.IsEmpty())
    {
        // Without text the old tool is removed as well; otherwise the text of the cell visited
        // before could appear over this one.
        wndToolTip.DelTool(&wnd, nToolNo);
        CWnd::CancelToolTips();
        return false;
    }
    // The control adds a tool beside one of the same id and answers with the older one: the
    // grid's tool is made anew, with this cell's text.
    wndToolTip.DelTool(&wnd, nToolNo);
    wndToolTip.AddTool(&wnd, strText, &rcTool, nToolNo);
    return true;
}

bool CExtGridCell::OnShowTipWnd(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo)
{
    // This tip uses the cell's own TipTextGet and does not go through GetToolTipText, so the
    // grid's tooltip hook is not asked.
    const LPCSTR lpszTip = TipTextGet();
    if (lpszTip == nullptr || *lpszTip == '\0' || wnd.GetSafeHwnd() == nullptr)
        return false;
    // A copy is mapped, since the hit-test record is const and must keep its client coordinates.
    // Both corners go through one call, with null as the target standing for the screen.
    RECT rcScreen = htInfo.m_rcCell;
    ::MapWindowPoints(wnd.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
    CExtPopupMenuTipWnd& wndTip = wnd.OwnTipWndGet();
    wndTip.SetText(lpszTip);
    wnd.TipWndShow(wndTip, rcScreen);
    return true;
}

// ---- the content-expand window

bool CExtGridCell::OnInitExpandWnd(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                                   CExtContentExpandWnd& wndContentExpand, INT nExtraWidth)
{
    // The window is opened only for content that is cut off. Suppressed, undefined and empty cells
    // are turned away before any measuring.
    const HWND hWndGrid = wnd.GetSafeHwnd();
    if (hWndGrid == nullptr || IsValueSuppressed() || IsUndefined() || IsEmpty())
        return false;
    // The stored handle can outlive its window, so IsWindow is asked too; a stale handle does not
    // block the expand window.
    if (wnd.m_hWndInplaceEditor != nullptr && ::IsWindow(wnd.m_hWndInplaceEditor))
        return false;
    if ((htInfo.m_dwAreaFlags & 0x20000) == 0 || ::IsRectEmpty(&htInfo.m_rcCell))
        return false;
    // This expand window draws no shadow of its own: the extra width goes into its rectangle
    // and the content painting puts the shadow there.
    const RECT& rcCell = htInfo.m_rcCell;
    const INT nColType = htInfo.GetOuterColumnSide(), nRowType = htInfo.GetOuterRowSide();
    HDC hDC = ::GetDC(hWndGrid);
    if (hDC == nullptr)
        return false;
    CDC dc;
    dc.Attach(hDC);
    // The whole cell's size decides whether the content fits. The text alone is measured only when
    // it does not, as that size shapes the window.
    const CSize sizeCell = MeasureSizeAt(&wnd, dc, htInfo.m_nVisibleColNo, htInfo.m_nVisibleRowNo, htInfo.m_nColNo,
                                         htInfo.m_nRowNo, nColType, nRowType);
    CSize sizeText(0, 0);
    const bool bFits = sizeCell.cx <= rcCell.right - rcCell.left && sizeCell.cy <= rcCell.bottom - rcCell.top;
    if (!bFits)
        sizeText = MeasureTextSize(wnd, dc, htInfo.m_nVisibleColNo, htInfo.m_nVisibleRowNo, htInfo.m_nColNo,
                                   htInfo.m_nRowNo, nColType, nRowType, htInfo.m_rcWhole, rcCell, rcCell,
                                   htInfo.m_dwAreaFlags);
    // The handle came from GetDC, so it has to be given back with ReleaseDC. Detaching first keeps
    // the CDC destructor from deleting it. The fit result is acted on after the release, so both
    // outcomes free the DC.
    dc.Detach();
    ::ReleaseDC(hWndGrid, hDC);
    if (bFits)
        return false;
    const UINT nFlags = QueryDrawTextFlags(htInfo.m_nVisibleColNo, htInfo.m_nVisibleRowNo, htInfo.m_nColNo,
                                           htInfo.m_nRowNo, nColType, nRowType, htInfo.m_dwAreaFlags, 0);
    RECT rc = {rcCell.left, rcCell.top, rcCell.left + sizeText.cx, rcCell.top + sizeText.cy};
    // The rectangle starts at the cell's top left corner and is moved to match the text's
    // alignment. With a cell 100 wide and text 160 wide, right alignment moves it by -60, so the
    // right edges meet, and centring by -30. Left alignment has no flag bit and needs no move.
    if ((nFlags & DT_RIGHT) != 0)
        ::OffsetRect(&rc, (rcCell.right - rcCell.left) - sizeText.cx, 0);
    else if ((nFlags & DT_CENTER) != 0)
        ::OffsetRect(&rc, ((rcCell.right - rcCell.left) - sizeText.cx) / 2, 0);
    if ((nFlags & DT_BOTTOM) != 0)
        ::OffsetRect(&rc, 0, (rcCell.bottom - rcCell.top) - sizeText.cy);
    else if ((nFlags & DT_VCENTER) != 0)
        ::OffsetRect(&rc, 0, ((rcCell.bottom - rcCell.top) - sizeText.cy) / 2);
    // A cell may be partly scrolled out of the client area, so the text is compared with the
    // visible part. The cell can fail the first test and pass this one when the text itself is in
    // full view, and then no window is needed.
    RECT rcClient = {}, rcVisible = {};
    ::GetClientRect(hWndGrid, &rcClient);
    ::IntersectRect(&rcVisible, &rcCell, &rcClient);
    if (rc.left >= rcVisible.left && rc.top >= rcVisible.top && rc.right <= rcVisible.right
        && rc.bottom <= rcVisible.bottom)
        return false;
    ::InflateRect(&rc, 2, 2);
    // The shadow's room goes to the right and bottom only, so the text does not shift. The two
    // pixels just added on each side are the margin that OnPaintExpandedContent takes off again;
    // the two amounts must stay equal.
    rc.right += nExtraWidth;
    rc.bottom += nExtraWidth;
    ::MapWindowPoints(hWndGrid, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    MONITORINFO mi = {};
    // GetMonitorInfo fails unless cbSize is filled in, and the rectangle would then stay
    // unclamped.
    mi.cbSize = sizeof(mi);
    if (::GetMonitorInfoA(::MonitorFromRect(&rc, MONITOR_DEFAULTTONEAREST), &mi))
    {
        const RECT& rcWork = mi.rcWork;
        // The right edge is corrected before the left, so a window too wide for the screen shows
        // its beginning. In a work area from 0 to 1000, a rectangle from 900 to 1100 moves to 800
        // to 1000, while one from 0 to 1200 goes to -200 and is then brought back to 0. Bottom and
        // top follow the same order.
        if (rc.right > rcWork.right)
            ::OffsetRect(&rc, rcWork.right - rc.right, 0);
        if (rc.left < rcWork.left)
            ::OffsetRect(&rc, rcWork.left - rc.left, 0);
        if (rc.bottom > rcWork.bottom)
            ::OffsetRect(&rc, 0, rcWork.bottom - rc.bottom);
        if (rc.top < rcWork.top)
            ::OffsetRect(&rc, 0, rcWork.top - rc.top);
    }
    ::MapWindowPoints(nullptr, hWndGrid, reinterpret_cast<POINT*>(&rc), 2);
    // The rectangle is in the grid's client coordinates again at this point; screen coordinates
    // served only for the monitor check.
    return wndContentExpand.Activate(rc, &wnd, 0x3EFE85F);
}

bool CExtGridCell::OnPaintExpandedContent(CDC& dc, CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                                          CExtContentExpandWnd&, INT nShadowSize)
{
    const INT nColType = htInfo.GetOuterColumnSide(), nRowType = htInfo.GetOuterRowSide();
    COLORREF clrBack = OnQueryBackColor(wnd, dc, htInfo.m_nVisibleColNo, htInfo.m_nVisibleRowNo, htInfo.m_nColNo,
                                        htInfo.m_nRowNo, nColType, nRowType, htInfo.m_dwAreaFlags, 0x80000);
    // COLORREF(-1) stands for no colour of the cell's own, and the tooltip background is used in
    // its place.
    if (clrBack == COLORREF(-1))
        clrBack = wnd.GetColor(COLOR_INFOBK);
    const COLORREF clrFrame = wnd.GetColor(COLOR_3DDKSHADOW);
    const RECT rc = htInfo.m_rcCell;
    // Saving the DC lets the final RestoreDC undo the font and background mode set below, so the
    // caller gets it back as it was.
    const int nSaved = dc.SaveDC();
    // The shadow comes first, so the fill and frame cover whatever part of it falls under the
    // body.
    if (nShadowSize > 0)
    {
        CExtWndShadow shadow;
        const RECT rcNone = {0, 0, 0, 0};
        shadow.Paint(nullptr, dc, rc, rcNone, rcNone, nShadowSize, 75, 100, false, false);
    }
    dc.FillSolidRect(&rc, clrBack);
    dc.Draw3dRect(&rc, clrFrame, clrFrame);
    // If the window has no font set, the one already in the DC stays in use.
    if (HFONT hFont = wnd.GetFont())
        ::SelectObject(dc.GetSafeHdc(), hFont);
    dc.SetBkMode(TRANSPARENT);
    RECT rcText = rc;
    ::InflateRect(&rcText, -2, -2);
    // The paint flag 0x80000 is the one given to the background query above, so colour and text
    // are asked for in the same paint state.
    PaintText(rcText, wnd, dc, htInfo.m_nVisibleColNo, htInfo.m_nVisibleRowNo, htInfo.m_nColNo, htInfo.m_nRowNo,
              nColType, nRowType, rc, rc, rc, htInfo.m_dwAreaFlags, 0x80000);
    dc.RestoreDC(nSaved);
    return true;
}

// ---- the in-place editor

void CExtGridCell::OnInplaceControlAdjustRect(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                              INT nRowType, RECT& rcEditor)
{
    // The cells skipped here for suppression or the 0x80000000 bit are those for which
    // OnInplaceControlCreate makes no editor. Otherwise the grid alone may change the rectangle;
    // without one it stays as passed.
    if (IsValueSuppressed() || (GetStyle() & 0x80000000) != 0)
        return;
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlAdjustRect(*this, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                  nColType, nRowType, rcEditor);
}

HWND CExtGridCell::CreateInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                     LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                     const RECT& rcCell, const RECT& rcEditor)
{
    // The editor open when this one starts (it is replacing it) decides where the caret goes.
    const CExtGridWnd* pGrid = GridWndOf(wnd);
    // A column and row of -1 tell the editor that no other one was open. The new object goes
    // straight to CreateFor, and this method keeps no pointer to it.
    auto* pEdit = new CExtGridInplaceEdit(pWndParent != nullptr ? pWndParent : &wnd, wnd, *this, nVisibleColNo,
                                          nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                          rcEditor, pGrid != nullptr ? pGrid->InplaceEditingColumnGet() : -1,
                                          pGrid != nullptr ? pGrid->InplaceEditingRowGet() : -1);
    return CExtGridInplaceEdit::CreateFor(pEdit);
}

HWND CExtGridCell::OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                          LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                          const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    if (IsValueSuppressed() || (GetStyle() & 0x80000000) != 0)
        return nullptr;
    CWnd* pParent = pWndParent != nullptr ? pWndParent : &wnd;
    // A window made by the grid is returned as it is, without the text-based sizing below.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        if (HWND hWnd = pGrid->OnGridCellInplaceControlCreate(*this, pParent, nVisibleColNo, nVisibleRowNo, nColNo,
                                                               nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                               rcEditor))
            return hWnd;
    RECT rc = rcEditor;
    // Growing is limited to editors placed directly in the grid window, where the rectangle can be
    // compared with the grid's own client rectangle.
    if (pParent == &wnd && wnd.GetSafeHwnd() != nullptr && IsInplaceEditAutoSize())
    {
        CString strText;
        TextGetForEdit(strText);
        // The trailing spaces leave some room for typing. They go into the measured copy, not into
        // the cell.
        strText += "      ";
        const bool bMultiLine = (GetStyleEx() & (0x10 | 0x400000)) != 0;
        HDC hDC = ::GetDC(wnd.GetSafeHwnd());
        bool bMustDelete = false;
        HFONT hFont = QueryFont(wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                AreaFlagsFromCellTypes(nColType, nRowType), bMustDelete);
        // The fallback is the window's own font, which must not be deleted here, so the flag is
        // reset along with it.
        if (hFont == nullptr)
        {
            hFont = (HFONT)wnd.SendMessage(WM_GETFONT);
            bMustDelete = false;
        }
        HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
        // DT_CALCRECT measures without drawing, and DT_NOPREFIX counts an ampersand as an ordinary
        // character, not as an underline mark.
        RECT rcText = {0, 0, 0, 0};
        ::DrawTextA(hDC, strText, strText.GetLength(), &rcText,
                    DT_CALCRECT | DT_NOPREFIX | (bMultiLine ? 0 : DT_SINGLELINE));
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a DC.
        if (hOld != nullptr)
            ::SelectObject(hDC, hOld);
        if (bMustDelete && hFont != nullptr)
            ::DeleteObject(hFont);
        ::ReleaseDC(wnd.GetSafeHwnd(), hDC);
        RECT rcData = {};
        wnd.QueryClientRect(rcData);
        const LONG nTextWidth = rcText.right - rcText.left, nTextHeight = rcText.bottom - rcText.top;
        // The editor widens up to the data area's edge and does not shrink. With left 50, right
        // 120, text 200 wide and the area ending at 220, min(250, 220) gives 220. Were the area to
        // end at 100, the outer max would keep 120.
        if (rc.right - rc.left < nTextWidth)
            rc.right = std::max(rc.right, std::min(rc.left + nTextWidth, rcData.right));
        // Height follows the same rule, for multi-line cells alone, with four pixels added to the
        // text's height.
        if (bMultiLine && rc.bottom - rc.top < nTextHeight + 4)
            rc.bottom = std::max(rc.bottom, std::min(rc.top + nTextHeight + 4, rcData.bottom));
    }
    return CreateInplaceEdit(pParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                             rcCellExtra, rcCell, rc);
}

bool CExtGridCell::OnInplaceControlWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam,
                                              HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                              INT nRowType, const RECT&, const RECT&, const RECT&)
{
    // The grid's answer is final. Without a grid window the message is declined and lResult is
    // left untouched.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        return pGrid->OnGridCellInplaceControlWindowProc(*this, lResult, message, wParam, lParam, hWndEditor,
                                                         nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                         nRowType);
    return false;
}

bool CExtGridCell::OnInplaceControlIdle(HWND, CExtGridBaseWnd&, LONG) { return false; }

bool CExtGridCell::DeleteKeyAllowed() const { return true; }

bool CExtGridCell::OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                                       LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                       LONG nRowNo, INT nColType, INT nRowType, const RECT&,
                                                       const RECT&, const RECT&)
{
    if (pMsg == nullptr)
        return false;
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        if (pGrid->OnGridCellInplaceControlPreTranslateMessage(*this, pMsg, hWndEditor, nVisibleColNo, nVisibleRowNo,
                                                               nColNo, nRowNo, nColType, nRowType))
            return true;
    // Alt pressed and released on its own comes as the system key messages, after another
    // key as the plain ones: both kinds are swallowed.
    const UINT m = pMsg->message;
    // The edit with an Alt+keypad entry in progress is exempt: it needs the release of Alt to
    // finish the character, so swallowing that message would lose the entry.
    return (m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP) && pMsg->wParam == VK_MENU
           && pMsg->hwnd != g_hWndAltKeypadEntry;
}

void CExtGridCell::OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                   INT nColType, INT nRowType, bool& bReadOnly, bool& bSecond,
                                                   COLORREF& clrBack, COLORREF& clrText)
{
    // With a grid window the decision is wholly the grid's, and the cell's read-only bit is not
    // applied here.
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
    {
        pGrid->OnGridCellInplaceControlQueryAppearance(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType,
                                                       bReadOnly, bSecond, clrBack, clrText);
        return;
    }
    // The other three outputs are left alone on this path, so the caller must give them their
    // defaults beforehand.
    bReadOnly = (GetStyle() & 0x20000000) != 0;
}
