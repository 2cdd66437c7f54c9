// CExtGridCell: the popup list of a drop-down cell. TrackPopupListBox opens a popup list box
// menu at the cell, the list's callbacks reach the cell's list hooks through the tracking record
// (each hook asks the grid window's counterpart first), and the chosen item becomes the cell's
// text. A cell destroyed while its list is open is touched no more: the callbacks and the end
// of the tracking see that the tracked-cell pointer no longer names it.
#include "CExtGridCell.h"
#include "CExtGridCellPopupChoice.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridWnd.h"

#include <CExtPopupInplaceListBox.h>

#include <algorithm>

#include <mbstring.h>

// The most recently constructed record still alive. It is set and cleared only by the record's
// constructor and destructor. When a newer record goes away the pointer becomes null and does not
// fall back to an older one.
CExtGridCellPopupTrack* CExtGridCellPopupTrack::g_pCurrent = nullptr;

CExtGridCellPopupTrack::CExtGridCellPopupTrack(CExtGridCell& cell, CExtGridBaseWnd& wndGrid, INT nKind,
                                               const RECT& rcCellExtra, const RECT& rcCell, LONG nVisibleColNo,
                                               LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                               INT nRowType, DWORD dwListBoxStyles)
    : m_cell(cell), m_wndGrid(wndGrid), m_nKind(nKind), m_rcCellExtra(rcCellExtra), m_rcCell(rcCell),
      m_nVisibleColNo(nVisibleColNo), m_nVisibleRowNo(nVisibleRowNo), m_nColNo(nColNo), m_nRowNo(nRowNo),
      m_nColType(nColType), m_nRowType(nRowType), m_dwListBoxStyles(dwListBoxStyles)
{
    g_pCurrent = this;
}

CExtGridCellPopupTrack::~CExtGridCellPopupTrack()
{
    // An older record that dies after a newer one was made must not wipe the newer one's entry, so
    // the pointer is cleared only by the record it names.
    if (g_pCurrent == this)
        g_pCurrent = nullptr;
}

namespace
{
// The record of a callback while its cell is still the one being tracked.
CExtGridCellPopupTrack* CellPopupLive(LPVOID pCookie)
{
    // The cookie is read as a tracking record, so the record must outlive the popup that calls
    // back with it. Of the cell only the address is compared and its contents are not read, which
    // is why this test also works after the cell is destroyed.
    auto* pTrack = static_cast<CExtGridCellPopupTrack*>(pCookie);
    return pTrack != nullptr && CExtGridCell::g_pTrackedCell == &pTrack->m_cell ? pTrack : nullptr;
}

// Turns the list's selection code into one of the cell's operations and passes its answer back. A
// dead cell or a code not listed here answers false, as if nothing had handled the event.
bool CellPopupSelection(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, int eSAT)
{
    CExtGridCellPopupTrack* pTrack = CellPopupLive(pCookie);
    if (pTrack == nullptr)
        return false;
    switch (eSAT)
    {
    case CExtPopupInplaceListBox::__SAT_SELCHANGE:
        return pTrack->m_cell.OnPopupListBoxSelChange(wndListBox, *pTrack);
    case CExtPopupInplaceListBox::__SAT_SELENDOK:
        return pTrack->m_cell.OnPopupListBoxSelEndOK(wndListBox, *pTrack);
    case CExtPopupInplaceListBox::__SAT_SELENDCANCEL:
        return pTrack->m_cell.OnPopupListBoxSelEndCancel(wndListBox, *pTrack);
    case CExtPopupInplaceListBox::__SAT_CLOSE:
        return pTrack->m_cell.OnPopupListBoxClose(wndListBox, *pTrack);
    default:
        return false;
    }
}

bool CellPopupItemClick(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie)
{
    CExtGridCellPopupTrack* pTrack = CellPopupLive(pCookie);
    return pTrack != nullptr && pTrack->m_cell.OnPopupListBoxItemClick(wndListBox, *pTrack);
}

bool CellPopupInitContent(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie)
{
    CExtGridCellPopupTrack* pTrack = CellPopupLive(pCookie);
    return pTrack != nullptr && pTrack->m_cell.OnPopupListBoxInitContent(wndListBox, *pTrack);
}

bool CellPopupItemDraw(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, LPDRAWITEMSTRUCT pDIS)
{
    CExtGridCellPopupTrack* pTrack = CellPopupLive(pCookie);
    return pTrack != nullptr && pTrack->m_cell.OnPopupListBoxItemDraw(wndListBox, *pTrack, pDIS);
}

bool CellPopupItemMeasure(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, LPMEASUREITEMSTRUCT pMIS)
{
    CExtGridCellPopupTrack* pTrack = CellPopupLive(pCookie);
    return pTrack != nullptr && pTrack->m_cell.OnPopupListBoxItemMeasure(wndListBox, *pTrack, pMIS);
}

// The size is written into the caller's sizeOut and the result points at it, so it stays valid
// after the return. Null, for a dead cell, means that no size was given and sizeOut is untouched.
SIZE* CellPopupCalcSize(SIZE& sizeOut, CExtPopupInplaceListBox& wndListBox, LPVOID pCookie)
{
    CExtGridCellPopupTrack* pTrack = CellPopupLive(pCookie);
    if (pTrack == nullptr)
        return nullptr;
    sizeOut = pTrack->m_cell.OnPopupListBoxCalcSize(wndListBox, *pTrack);
    return &sizeOut;
}

// The work area of the monitor that holds a screen rectangle.
RECT CellPopupWorkArea(const RECT& rcScreen)
{
    // GetMonitorInfoA fails unless cbSize is filled in first. MONITOR_DEFAULTTONEAREST yields a
    // monitor even for a cell scrolled off every screen.
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (::GetMonitorInfoA(::MonitorFromRect(&rcScreen, MONITOR_DEFAULTTONEAREST), &mi))
        return mi.rcWork;
    // Without monitor data the primary monitor's work area is used. The rectangle starts zeroed,
    // so it is empty if that query fails as well.
    RECT rc = {};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

// The record keeps the cell's rectangle in the grid window's client coordinates. MapWindowPoints
// takes the RECT as two points and moves both corners to the screen. Without a window the
// rectangle comes back unmapped.
RECT CellPopupCellOnScreen(const CExtGridCellPopupTrack& track)
{
    RECT rc = track.m_rcCell;
    if (track.m_wndGrid.GetSafeHwnd() != nullptr)
        ::MapWindowPoints(track.m_wndGrid.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// The borders of the popup that hosts the list (2 on each side without one).
RECT CellPopupMargins(CExtPopupInplaceListBox& wndListBox)
{
    RECT rcMargins = {2, 2, 2, 2};
    if (CExtPopupMenuWnd* pHost = wndListBox.GetHostMenu())
        pHost->AdjustClientForBorders(rcMargins);
    return rcMargins;
}

// What a popup around the list adds to it on each axis, from the grid's look: the popup menu's
// border margins, plus the frame the popup draws outside them (its shadow; the look has no metric
// of its own for that), plus one.
SIZE CellPopupFrameOverhead(CExtGridBaseWnd& wnd, CExtPopupInplaceListBox& wndListBox)
{
    CExtPopupMenuWnd* pHost = wndListBox.GetHostMenu();
    CExtPaintManager* pPM = wnd.BridgePaintManager();
    if (pPM == nullptr)
        pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    // The 2s hold when no paint manager is found, neither the grid's own nor the current one. With
    // no host popup either, the overhead is 2 + 2 + 0 + 1 = 5 on each axis.
    RECT rcBorders = {2, 2, 2, 2};
    if (pPM != nullptr)
        pPM->GetMenuBorderMetrics(rcBorders, pHost);
    // The shadow is counted once per axis, while the borders are counted on both sides.
    const int nFrame = pHost != nullptr ? pHost->GetShadowSize() : 0;
    return SIZE{rcBorders.left + rcBorders.right + nFrame + 1, rcBorders.top + rcBorders.bottom + nFrame + 1};
}

// The font belongs to the grid window or to the system, so callers select it and put the old one
// back but must not delete it.
HFONT CellPopupGridFont(CExtGridBaseWnd& wnd)
{
    HFONT hFont = wnd.GetSafeHwnd() != nullptr ? (HFONT)wnd.SendMessage(WM_GETFONT) : nullptr;
    return hFont != nullptr ? hFont : (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
}
} // namespace

CExtPopupListBoxMenuWnd* GridCellPopupListCreate(CExtGridCell& cell, CExtGridCellPopupTrack& track)
{
    const HWND hWndGrid = track.m_wndGrid.GetSafeHwnd();
    if (hWndGrid == nullptr)
        return nullptr;
    // The menu is owned here until it is returned. Each failure below deletes it, so a caller that
    // gets null has nothing to clean up.
    CExtPopupMenuWnd* pMenu = FindCmdTargetUpChain(hWndGrid, RUNTIME_CLASS(CExtPopupListBoxMenuWnd), &cell);
    auto* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(pMenu);
    if (pPopup == nullptr)
    {
        // pMenu is either null, where delete does nothing, or a menu of another type that nobody
        // else will take over.
        delete pMenu;
        return nullptr;
    }
    pPopup->SetListBoxParams(0, track.m_dwListBoxStyles);
    if (!pPopup->CreatePopupMenu(hWndGrid))
    {
        delete pPopup;
        return nullptr;
    }
    // Each callback gets the record as its cookie, not the cell, because CellPopupLive casts the
    // cookie to a record. Passing the cell here would make that cast read the wrong object.
    pPopup->m_pCbListBoxSelection = &CellPopupSelection;
    pPopup->m_pSelectionCookie = &track;
    pPopup->m_pCbListBoxItemClick = &CellPopupItemClick;
    pPopup->m_pItemClickCookie = &track;
    pPopup->m_pCbInitListBoxContent = &CellPopupInitContent;
    pPopup->m_pInitListBoxCookie = &track;
    pPopup->m_pCbListBoxItemDraw = &CellPopupItemDraw;
    pPopup->m_pCbListBoxItemMeasure = &CellPopupItemMeasure;
    // One cookie serves both the draw and the measure callback.
    pPopup->m_pListBoxItemCookie = &track;
    pPopup->m_pCbListBoxSizeQuery = &CellPopupCalcSize;
    pPopup->m_pListBoxSizeCookie = &track;
    RECT rcMargins = {};
    pPopup->AdjustClientForBorders(rcMargins);
    const CSize sizeMin = cell.OnPopupListBoxQueryMinSize(track, pPopup);
    const LONG nCellWidth = track.m_rcCell.right - track.m_rcCell.left;
    // The minimum applies to the list inside the popup, so the borders come off the cell's width.
    // For a cell 200 wide, borders of 2 on each side and a least width of 150, it is max(150, 196)
    // = 196, and the popup with its borders spans the 200 of the cell.
    pPopup->m_sizeChildControlMin.cx = std::max(sizeMin.cx, nCellWidth - rcMargins.left - rcMargins.right);
    pPopup->m_sizeChildControlMin.cy = sizeMin.cy;
    return pPopup;
}

// Runs the drop-down list from start to end. False means that no list was shown or nothing was
// chosen. True means that the grid window is gone, or the cell died after a choice; otherwise
// OnPopupListBoxClosed decides.
bool CExtGridCell::TrackPopupListBox(CExtGridCellPopupTrack& track)
{
    if (IsValueSuppressed())
        return false;
    // The handle is copied now so that the checks after tracking can test the window without
    // touching the cell or the grid object, either of which may be destroyed while the list is
    // open.
    const HWND hWndGrid = track.m_wndGrid.GetSafeHwnd();
    CExtPopupListBoxMenuWnd* pPopup = GridCellPopupListCreate(*this, track);
    if (pPopup == nullptr)
        return false;
    const RECT rcScreen = CellPopupCellOnScreen(track);
    // This must come before TrackPopupMenu: the callbacks compare their record's cell with this
    // pointer and do nothing until it matches, so the list would get no content, sizes or choice.
    g_pTrackedCell = this;
    // The popup is placed from the centre of the cell, with the cell's screen rectangle passed
    // along. The code below reads the CHOSEN flag straight away, so it counts on the choice being
    // over when this call returns.
    const bool bStarted = pPopup->TrackPopupMenu(0x84, (rcScreen.left + rcScreen.right) / 2,
                                                 (rcScreen.top + rcScreen.bottom) / 2, &rcScreen);
    if (!bStarted)
    {
        // Only the address of this is compared, which works for a destroyed cell too. A pointer
        // that now names another cell is left alone.
        if (g_pTrackedCell == this)
            g_pTrackedCell = nullptr;
        // A list that did not start normally answers false. True is kept for the case where the
        // grid window vanished during the attempt.
        return !::IsWindow(hWndGrid);
    }
    if (!::IsWindow(hWndGrid))
        return true;
    // The value is copied before it is cleared, since the test below needs to know whether the
    // cell was still tracked when the list ended.
    CExtGridCell* pTracked = g_pTrackedCell;
    if (pTracked == this)
        g_pTrackedCell = nullptr;
    // GridCellPopupChoiceStart sets CHOSEN, so a cancelled list ends here. So does a choice that
    // the window's hook handled without setting the flag itself.
    if ((track.m_nFlags & CExtGridCellPopupTrack::CHOSEN) == 0)
        return false;
    // A cell destroyed while its list was open cleared the pointer on its way out.
    if (pTracked == nullptr)
        return true;
    return OnPopupListBoxClosed(track);
}

// Runs after a choice when the cell is still alive, and its answer becomes that of
// TrackPopupListBox.
bool CExtGridCell::OnPopupListBoxClosed(CExtGridCellPopupTrack&) { return true; }

// The padding on each side of an item's text. Measuring adds it twice per axis and drawing insets
// the text by it, so both must get the same answer for an item.
CSize CExtGridCell::OnPopupListBoxQueryItemExtraSpace(CExtGridCellPopupTrack& track, LONG nItemNo)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
    {
        const CSize size = pGrid->OnGridCellPopupListBoxQueryItemExtraSpace(*this, track, nItemNo);
        // The hook's size counts only when both parts are zero or more. One negative part, as in
        // (-1, 5), means no answer and the default is used.
        if (size.cx >= 0 && size.cy >= 0)
            return size;
    }
    return CSize(2, 1);
}

// The least size of the list. GridCellPopupListCreate takes the height as it is but may raise the
// width to fit the cell.
CSize CExtGridCell::OnPopupListBoxQueryMinSize(CExtGridCellPopupTrack& track, CExtPopupListBoxMenuWnd* pPopup)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
    {
        const CSize size = pGrid->OnGridCellPopupListBoxQueryMinSize(*this, track, pPopup);
        if (size.cx >= 0 && size.cy >= 0)
            return size;
    }
    return CSize(150, 100);
}

// The largest room the list can have on either side of the cell, never less than the cell itself.
// OnPopupListBoxCalcSize uses it as an upper limit, and there a zero from the window's hook means
// no limit on that axis.
CSize CExtGridCell::OnPopupListBoxQueryMaxSize(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
    {
        const CSize size = pGrid->OnGridCellPopupListBoxQueryMaxSize(*this, wndListBox, track);
        if (size.cx >= 0 && size.cy >= 0)
            return size;
    }
    const RECT rcCell = CellPopupCellOnScreen(track);
    const RECT rcWork = CellPopupWorkArea(rcCell);
    const SIZE sizeOver = CellPopupFrameOverhead(track.m_wndGrid, wndListBox);
    const LONG nOverX = sizeOver.cx, nOverY = sizeOver.cy;
    const LONG nCellWidth = rcCell.right - rcCell.left, nCellHeight = rcCell.bottom - rcCell.top;
    // The list may run right from the cell's left edge or left from its right edge, and the larger
    // room wins. With a work area from 0 to 1920, a cell from 1500 to 1600 and an overhead of 5,
    // that is max(415, 1595) = 1595.
    const LONG cx = std::max(rcWork.right - rcCell.left - nOverX,
                             std::max(rcCell.right - rcWork.left - nOverX, nCellWidth));
    // Vertically the list stays clear of the cell, so the room is counted below its bottom or
    // above its top. With a work area from 0 to 1040, a cell from 500 to 520 and an overhead of 5,
    // that is max(515, 495) = 515.
    const LONG cy = std::max(rcWork.bottom - rcCell.bottom - nOverY,
                             std::max(rcCell.top - rcWork.top - nOverY, nCellHeight));
    return CSize(cx, cy);
}

// Works out the list's size from the record's flags. An axis not taken from the items keeps the
// list's present size, except that an exact width is the cell's. Items are measured through the
// list's parent and the sums are then cut to the room on the monitor.
CSize CExtGridCell::OnPopupListBoxCalcSize(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
    {
        const CSize size = pGrid->OnGridCellPopupListBoxCalcSize(*this, wndListBox, track);
        if (size.cx >= 0 && size.cy >= 0)
            return size;
    }
    const BYTE nFlags = track.m_nFlags;
    // At least and at most the cell's width together can only mean exactly the cell's width, so
    // the items' widths no longer matter.
    const bool bExactWidth = (nFlags & (CExtGridCellPopupTrack::WIDTH_AT_LEAST_CELL
                                        | CExtGridCellPopupTrack::WIDTH_AT_MOST_CELL))
                             == (CExtGridCellPopupTrack::WIDTH_AT_LEAST_CELL
                                 | CExtGridCellPopupTrack::WIDTH_AT_MOST_CELL);
    const bool bWidthFromItems = (nFlags & CExtGridCellPopupTrack::WIDTH_FROM_ITEMS) != 0 && !bExactWidth;
    const bool bHeightFromItems = (nFlags & CExtGridCellPopupTrack::HEIGHT_FROM_ITEMS) != 0;
    const LONG nCellWidth = track.m_rcCell.right - track.m_rcCell.left;
    RECT rcListBox = {};
    wndListBox.GetWindowRect(&rcListBox);
    CWnd* pParent = wndListBox.GetParent();
    // With no axis to compute, or no parent to answer WM_MEASUREITEM, the items are not measured
    // at all.
    if ((!bWidthFromItems && !bHeightFromItems) || pParent == nullptr)
        return CSize(bExactWidth ? nCellWidth : rcListBox.right - rcListBox.left, rcListBox.bottom - rcListBox.top);
    // The room the monitor leaves, less the popup's frame and shadow along what is computed.
    const RECT rcWork = CellPopupWorkArea(CellPopupCellOnScreen(track));
    const RECT rcMargins = CellPopupMargins(wndListBox);
    CExtPopupMenuWnd* pHost = wndListBox.GetHostMenu();
    const int nShadow = pHost != nullptr ? pHost->GetShadowSize() : 0;
    LONG nAvailX = rcWork.right - rcWork.left, nAvailY = rcWork.bottom - rcWork.top;
    if (bWidthFromItems)
        nAvailX -= rcMargins.left + rcMargins.right + nShadow;
    if (bHeightFromItems)
        nAvailY -= rcMargins.top + rcMargins.bottom + nShadow;
    const CSize sizeMax = OnPopupListBoxQueryMaxSize(wndListBox, track);
    if (sizeMax.cx > 0)
        nAvailX = std::min(nAvailX, (LONG)sizeMax.cx);
    if (sizeMax.cy > 0)
        nAvailY = std::min(nAvailY, (LONG)sizeMax.cy);
    // When the height is not fitted to the items a scroll bar is assumed from the start. Otherwise
    // one is expected only once an item does not fit.
    bool bScrollBar = !bHeightFromItems;
    LONG nWidest = 0, nHeightSum = 0;
    const int nCount = (int)wndListBox.SendMessage(LB_GETCOUNT);
    for (int i = 0; i < nCount; ++i)
    {
        MEASUREITEMSTRUCT mis = {};
        mis.CtlType = ODT_LISTBOX;
        mis.CtlID = (UINT)wndListBox.GetDlgCtrlID();
        mis.itemID = (UINT)i;
        mis.itemData = (ULONG_PTR)wndListBox.SendMessage(LB_GETITEMDATA, (WPARAM)i);
        // A zero reply means the message was not handled, so the sizes in mis mean nothing and the
        // item is left out.
        if (pParent->SendMessage(WM_MEASUREITEM, (WPARAM)mis.CtlID, (LPARAM)&mis) == 0)
            continue;
        nWidest = std::max(nWidest, (LONG)mis.itemWidth);
        // Only whole items add to the height. With 50 available and three items of 20 the sum goes
        // 20, 40, and the third would make 60, so the height stays 40 and a scroll bar is
        // expected.
        if (nHeightSum + (LONG)mis.itemHeight <= nAvailY)
            nHeightSum += (LONG)mis.itemHeight;
        else
            bScrollBar = true;
    }
    LONG cx = rcListBox.right - rcListBox.left, cy = rcListBox.bottom - rcListBox.top;
    if (bWidthFromItems)
    {
        // The order of these steps matters, as a later limit overrides an earlier one and the
        // monitor's room has the last word. With a widest item of 120, a scroll bar of 17, at
        // least a cell width of 100 and 130 available, the width goes 120, 137, 137, 130.
        cx = std::max(nWidest, 10L);
        if (bScrollBar)
            cx += ::GetSystemMetrics(SM_CXVSCROLL);
        if ((nFlags & CExtGridCellPopupTrack::WIDTH_AT_LEAST_CELL) != 0)
            cx = std::max(cx, nCellWidth);
        if ((nFlags & CExtGridCellPopupTrack::WIDTH_AT_MOST_CELL) != 0)
            cx = std::min(cx, nCellWidth);
        if (nAvailX > 0)
            cx = std::min(cx, nAvailX);
    }
    else if (bExactWidth)
        cx = nCellWidth;
    if (bHeightFromItems)
    {
        // The floor of 10 keeps an empty list visible. The sum already fits the room, so the cut
        // below matters only when that floor is larger than the room.
        cy = std::max(nHeightSum, 10L);
        if (nAvailY > 0)
            cy = std::min(cy, nAvailY);
    }
    return CSize(cx, cy);
}

bool CExtGridCell::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track)
{
    // When the hook fills the list itself, the initial item is not recorded here; the hook has the
    // record and can do so.
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
        if (pGrid->OnGridCellPopupListBoxInitContent(*this, wndListBox, track))
            return true;
    // LB_GETCURSEL gives LB_ERR, which is -1, when nothing is selected, and that is stored as it
    // is.
    track.m_nItemInitial = (INT)wndListBox.SendMessage(LB_GETCURSEL);
    return true;
}

bool CExtGridCell::OnPopupListBoxSelChange(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
        if (pGrid->OnGridCellPopupListBoxSelChange(*this, wndListBox, track))
            return true;
    // Only the record changes while the user moves through the list; the cell's text waits for the
    // confirmed choice. The answer stays false although the index was noted.
    track.m_nItemSelChange = (INT)wndListBox.SendMessage(LB_GETCURSEL);
    return false;
}

bool CExtGridCell::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track)
{
    // With false here, choosing the text the cell already has does nothing while the style bit is
    // clear. An empty text or one that CheckTextInput rejects is not taken either, so the window
    // hears of no commit, yet CHOSEN stays set in the record.
    return GridCellPopupChoiceApply(*this, wndListBox, track, false, [&](int, const CString& strItem) {
        if (strItem.IsEmpty() || FAILED(CheckTextInput(strItem)))
            return false;
        TextSet(strItem, false);
        return true;
    });
}

// The return value tells whether there is an answer and bResult holds it, so a caller must look at
// bResult only after true. For a grid that is not a CExtGridWnd bResult is left untouched.
bool GridCellStepHookAnswered(GridCellStepHook nHook, CExtGridCell& cell, CExtGridBaseWnd& wnd, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, bool& bResult)
{
    auto* pGrid = dynamic_cast<CExtGridWnd*>(&wnd);
    if (pGrid == nullptr)
        return false;
    switch (nHook)
    {
    case GridCellStepHook::QueryIncrement:
        return pGrid->OnGridCellQueryEnabledIncrement(cell, nColNo, nRowNo, nColType, nRowType, bResult);
    case GridCellStepHook::QueryDecrement:
        return pGrid->OnGridCellQueryEnabledDecrement(cell, nColNo, nRowNo, nColType, nRowType, bResult);
    case GridCellStepHook::Increment:
        return pGrid->OnGridCellValueIncrement(cell, nColNo, nRowNo, nColType, nRowType, bResult);
    case GridCellStepHook::Decrement:
        return pGrid->OnGridCellValueDecrement(cell, nColNo, nRowNo, nColType, nRowType, bResult);
    }
    return false;
}

GridCellPopupChoice GridCellPopupChoiceStart(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                             CExtGridCellPopupTrack& track, int& nSel, CString& strItem)
{
    auto* pGrid = dynamic_cast<CExtGridWnd*>(&track.m_wndGrid);
    if (pGrid != nullptr && pGrid->OnGridCellPopupListBoxSelEndOK(cell, wndListBox, track))
        return GridCellPopupChoice::Hooked;
    // The index and the flag are recorded before any check, so confirming with nothing selected
    // still counts as chosen, with index -1, and TrackPopupListBox goes on to
    // OnPopupListBoxClosed.
    nSel = (int)wndListBox.SendMessage(LB_GETCURSEL);
    track.m_nItemChosen = nSel;
    track.m_nFlags |= CExtGridCellPopupTrack::CHOSEN;
    const int nCount = (int)wndListBox.SendMessage(LB_GETCOUNT);
    // Without LBS_HASSTRINGS an owner-drawn list returns the item's data instead of text for
    // LB_GETTEXT, so the text must not be read then.
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0 || nSel < 0 || nSel >= nCount)
        return GridCellPopupChoice::None;
    const int nLength = (int)wndListBox.SendMessage(LB_GETTEXTLEN, (WPARAM)nSel);
    if (nLength < 0)
        return GridCellPopupChoice::None;
    // LB_GETTEXT also writes the closing null, hence the one extra character. ReleaseBuffer then
    // sets the string's length from that null.
    wndListBox.SendMessage(LB_GETTEXT, (WPARAM)nSel, (LPARAM)strItem.GetBuffer(nLength + 1));
    strItem.ReleaseBuffer();
    return GridCellPopupChoice::Item;
}

// The comparison is exact and case-sensitive, so "Red" and "red" count as different and the choice
// is applied.
bool GridCellPopupChoiceIsCellText(const CExtGridCell& cell, const CString& strItem)
{
    CString strNow;
    cell.TextGet(strNow);
    return _mbscmp((const unsigned char*)(LPCSTR)strItem, (const unsigned char*)(LPCSTR)strNow) == 0;
}

bool GridCellPopupChoiceApply(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                              CExtGridCellPopupTrack& track, bool bEqualSkippedWithBit,
                              const std::function<bool(int nSel, const CString& strItem)>& fnTake)
{
    int nSel = -1;
    CString strItem;
    const GridCellPopupChoice nChoice = GridCellPopupChoiceStart(cell, wndListBox, track, nSel, strItem);
    if (nChoice != GridCellPopupChoice::Item)
        return nChoice == GridCellPopupChoice::Hooked;
    // With bEqualSkippedWithBit false and the bit set, true == false fails, so the cell's text is
    // not even read and fnTake runs for an equal item too. With the bit clear the texts are
    // compared and an equal one stops here.
    if (((cell.GetStyleEx() & 0x200000) != 0) == bEqualSkippedWithBit && GridCellPopupChoiceIsCellText(cell, strItem))
        return false;
    // The notice follows the change, so the window finds the new value in the cell. The answer is
    // false whether or not the item was taken.
    if (fnTake(nSel, strItem))
        GridCellPopupChoiceCommitted(cell, wndListBox, track);
    return false;
}

// The window is told the position kept in the record, not one looked up afresh. A grid that is not
// a CExtGridWnd gets no notice.
void GridCellPopupChoiceCommitted(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                  CExtGridCellPopupTrack& track)
{
    if (auto* pGrid = dynamic_cast<CExtGridWnd*>(&track.m_wndGrid))
        pGrid->OnCellEditCommitted(&cell, track.m_nColNo, track.m_nRowNo, track.m_nColType, track.m_nRowType,
                                   wndListBox.GetSafeHwnd());
}

// Nothing is written to the record on a cancel, so CHOSEN stays clear and the tracking answers
// false unless the hook itself changes the flags.
bool CExtGridCell::OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track)
{
    CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid);
    return pGrid != nullptr && pGrid->OnGridCellPopupListBoxSelEndCancel(*this, wndListBox, track);
}

bool CExtGridCell::OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track)
{
    CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid);
    return pGrid != nullptr && pGrid->OnGridCellPopupListBoxClose(*this, wndListBox, track);
}

bool CExtGridCell::OnPopupListBoxItemClick(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track)
{
    CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid);
    return pGrid != nullptr && pGrid->OnGridCellPopupListBoxItemClick(*this, wndListBox, track);
}

// Paints one item unless the window's hook does. False, for a list without strings or a null
// structure, leaves the item unpainted.
bool CExtGridCell::OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                          LPDRAWITEMSTRUCT pDIS)
{
    CExtGridBaseWnd& wnd = track.m_wndGrid;
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        if (pGrid->OnGridCellPopupListBoxItemDraw(*this, wndListBox, track, pDIS))
            return true;
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0 || pDIS == nullptr)
        return false;
    const int nItem = (int)pDIS->itemID;
    const int nCount = (int)wndListBox.SendMessage(LB_GETCOUNT);
    // Windows sends item -1 when it wants the focus shown in an empty list. There is nothing to
    // paint, but the request counts as handled.
    if (nItem < 0 || nItem >= nCount)
        return true;
    RECT rcItem = pDIS->rcItem;
    RECT rcFill = rcItem;
    // The last item also paints the empty strip under it. If it ends at 60 in a list 75 high, the
    // filled area reaches 75 while the item's own rectangle still ends at 60.
    if (nItem == nCount - 1)
    {
        RECT rcClient = {};
        wndListBox.GetClientRect(&rcClient);
        rcFill.bottom = std::max(rcFill.bottom, rcClient.bottom);
    }
    const bool bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    const bool bEnabled = wndListBox.IsItemEnabled(nItem);
    // Off-screen over the painted area, then one copy.
    const HDC hDC = pDIS->hDC;
    const int cx = rcFill.right - rcFill.left, cy = rcFill.bottom - rcFill.top;
    if (cx <= 0 || cy <= 0)
        return true;
    HDC hMem = ::CreateCompatibleDC(hDC);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hDC, cx, cy);
    // The old bitmap is kept because hBmp cannot be deleted while it is selected. The shifted
    // origin set next lets the code below draw in the list's own coordinates into a bitmap that
    // covers only the painted area.
    HGDIOBJ hOldBmp = ::SelectObject(hMem, hBmp);
    ::SetViewportOrgEx(hMem, -rcFill.left, -rcFill.top, nullptr);
    if ((pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
    {
        HBRUSH hWindow = ::CreateSolidBrush(wnd.GetColor(COLOR_WINDOW));
        ::FillRect(hMem, &rcFill, hWindow);
        ::DeleteObject(hWindow);
        const COLORREF clrItemBack = wndListBox.GetItemBkColor(nItem);
        // An item's own background shows only while it is not selected; -1 stands for no colour of
        // its own. A selected but disabled item keeps the window colour instead of the highlight.
        const COLORREF clrBack = (clrItemBack != COLORREF(-1) && !bSelected)
                                     ? clrItemBack
                                     : wnd.GetColor((bSelected && bEnabled) ? COLOR_HIGHLIGHT : COLOR_WINDOW);
        HBRUSH hBack = ::CreateSolidBrush(clrBack);
        ::FillRect(hMem, &rcItem, hBack);
        ::DeleteObject(hBack);
    }
    const int nLength = (int)wndListBox.SendMessage(LB_GETTEXTLEN, (WPARAM)nItem);
    CString strText;
    if (nLength > 0)
    {
        wndListBox.SendMessage(LB_GETTEXT, (WPARAM)nItem, (LPARAM)strText.GetBuffer(nLength + 1));
        strText.ReleaseBuffer();
    }
    if (!strText.IsEmpty())
    {
        HGDIOBJ hOldFont = ::SelectObject(hMem, CellPopupGridFont(wnd));
        const COLORREF clrItemText = wndListBox.GetItemTextColor(nItem);
        COLORREF clrText;
        // The item's own text colour comes first and holds even for a disabled item, as long as it
        // is not selected. After that disabled goes before selected, so a selected disabled item
        // is grey.
        if (!bSelected && clrItemText != COLORREF(-1))
            clrText = clrItemText;
        else if (!bEnabled)
            clrText = wnd.GetColor(COLOR_GRAYTEXT);
        else
            clrText = wnd.GetColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
        ::SetTextColor(hMem, clrText);
        ::SetBkMode(hMem, TRANSPARENT);
        const CSize sizeExtra = OnPopupListBoxQueryItemExtraSpace(track, nItem);
        RECT rcText = rcItem;
        ::InflateRect(&rcText, -sizeExtra.cx, -sizeExtra.cy);
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter. The
        // prefix and tab flags match those used for measuring; if they differed, the text would
        // not fit its measured width.
        UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
        if (strText.Find('\t') >= 0)
            nFormat |= DT_EXPANDTABS;
        ::DrawTextA(hMem, strText, strText.GetLength(), &rcText, nFormat);
        ::SelectObject(hMem, hOldFont);
    }
    // The focus frame follows the selection, not the focus state. DrawFocusRect combines its
    // pattern with the pixels below by XOR, so it must come after the background and text.
    if (bSelected)
    {
        ::SetTextColor(hMem, RGB(255, 255, 255));
        ::SetBkColor(hMem, RGB(0, 0, 0));
        ::DrawFocusRect(hMem, &rcItem);
    }
    ::SetViewportOrgEx(hMem, 0, 0, nullptr);
    ::BitBlt(hDC, rcFill.left, rcFill.top, cx, cy, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOldBmp);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    return true;
}

// Gives an item the size of its text in the grid's font plus the padding on both sides.
// OnPopupListBoxItemDraw uses the same font and padding, so a change in one needs the same change
// in the other.
bool CExtGridCell::OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track,
                                             LPMEASUREITEMSTRUCT pMIS)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
        if (pGrid->OnGridCellPopupListBoxItemMeasure(*this, wndListBox, track, pMIS))
            return true;
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0 || pMIS == nullptr)
        return false;
    // These sizes remain for an index out of range and for an item with empty text, so such an
    // item still has a height and can be picked.
    pMIS->itemWidth = pMIS->itemHeight = 12;
    const int nItem = (int)pMIS->itemID;
    const int nCount = (int)wndListBox.SendMessage(LB_GETCOUNT);
    if (nItem < 0 || nItem >= nCount)
        return true;
    const int nLength = (int)wndListBox.SendMessage(LB_GETTEXTLEN, (WPARAM)nItem);
    if (nLength <= 0)
        return true;
    CString strText;
    wndListBox.SendMessage(LB_GETTEXT, (WPARAM)nItem, (LPARAM)strText.GetBuffer(nLength + 1));
    strText.ReleaseBuffer();
    HDC hDC = ::GetDC(wndListBox.GetSafeHwnd());
    HGDIOBJ hOld = ::SelectObject(hDC, CellPopupGridFont(track.m_wndGrid));
    RECT rc = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing and only sets rc to the text's extent.
    UINT nFormat = DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT;
    if (strText.Find('\t') >= 0)
        nFormat |= DT_EXPANDTABS;
    ::DrawTextA(hDC, strText, strText.GetLength(), &rc, nFormat);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(wndListBox.GetSafeHwnd(), hDC);
    const CSize sizeExtra = OnPopupListBoxQueryItemExtraSpace(track, nItem);
    // With the default padding of 2 and 1, a text of 40 by 13 gives an item of 44 by 15.
    pMIS->itemWidth = (UINT)(rc.right - rc.left + 2 * sizeExtra.cx);
    pMIS->itemHeight = (UINT)(rc.bottom - rc.top + 2 * sizeExtra.cy);
    return true;
}
