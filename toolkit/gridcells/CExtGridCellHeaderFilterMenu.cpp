// CExtGridCellHeaderFilter: the filter button in place of the drop-down button and the menu it
// opens: sort commands, the clear command, a submenu of the eight text conditions as in-menu
// text fields, and a submenu holding the tickable value list. Every change of the filter made
// in the menu is reported to the grid window at once, which applies the filters again; the
// sort and clear commands run once the menu has closed.
#include "CExtGridCellHeaderFilter.h"
#include "CExtGridCellPopupChoice.h"

#include "CExtGridDataSortOrder.h"
#include "CExtGridWnd.h"
#include "ExtCmdIcon.h"
#include "ExtPaintManagerHolder.h"
#include "ExtResourceManager.h"
#include "ExtGridCellListEntry.h"
#include "ExtGridCellOffscreen.h"
#include "../richcontent/ExtRichDrawText.h"

#include <CExtPopupInplaceListBox.h>

#include <algorithm>

// Builds and runs a header's filter menu and keeps the cell's filter state in step with what the
// user types or ticks. TrackPopupListBox has FilterMenuBuild fill the menu, then publishes the
// tracking record in g_pFilterMenuTrack while the menu runs. Typed text travels from the edit
// field through FilterFieldVerify to OnTextFilterEditVerify and OnTextFilterEditResult, which
// finds the grid through that pointer. A click in the value list goes through
// OnPopupListBoxItemClick to ValueCheckSet, which must keep three things in agreement: the item
// data of the entries, m_arrTickedValues and FILTER_SHOW_ALL. Entry 0 of that list stands for all
// values, so the values themselves start at index 1.
CExtGridCellPopupTrack* CExtGridCellHeaderFilter::g_pFilterMenuTrack = nullptr;

namespace
{
// Paint flags: the button is left out (0x40000); printing (0x1C00).
constexpr DWORD kNoFilterButton = 0x40000;
// Tested as a mask: a single one of its bits is enough to count as printing.
constexpr DWORD kPrinting = 0x1C00;

struct FilterMenuBuiltIn
{
    UINT nID;
    const char* pszText;
};
// The numbers must agree with the ID_ constants of the class, and the eight condition texts must
// follow the order of ECondition, because a condition's text is looked up as ID_CONDITION_FIRST
// plus its index.
const FilterMenuBuiltIn s_arrFilterMenuTexts[] = {
    {30600, "&Sort A to Z"},
    {30601, "S&ort Z to A"},
    {30602, "&Clear Filter From %s"},
    {30603, "Text &Filters"},
    {30604, "&Value Filters"},
    {30605, "(Show All)"},
    {30607, "%s is equal to:"},
    {30608, "%s is not equal to:"},
    {30609, "%s begins with:"},
    {30610, "%s does not begin with:"},
    {30611, "%s contains:"},
    {30612, "%s does not contain:"},
    {30613, "%s ends with:"},
    {30614, "%s does not end with:"},
    {30615, "Cell value"},
};

// The command icon of a bitmap resource: 16 x 16, magenta transparent. Empty when it is missing.
void FilterMenuIcon(CExtCmdIcon& icon, UINT nID)
{
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    HRSRC hRsrc = nullptr;
    HINSTANCE hInst = pManager != nullptr ? pManager->FindResourceHandle(RT_BITMAP, MAKEINTRESOURCE(nID), nullptr, &hRsrc)
                                          : nullptr;
    // Leaves the icon empty, which the menu builder takes as "insert the command without an icon".
    if (hInst == nullptr)
        return;
    HBITMAP hBitmap =
        (HBITMAP)::LoadImageA(hInst, MAKEINTRESOURCE(nID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (hBitmap == nullptr)
        return;
    icon.AssignFromHBITMAP(hBitmap, RGB(255, 0, 255));
    ::DeleteObject(hBitmap);
}

// The cell whose text field sent a callback, and that field's menu item.
CExtPopupMenuWnd::MENUITEMDATA* FilterFieldItem(CExtPopupMenuWnd::CInPlaceEditWnd& edit)
{
    // FromHandlePermanent creates no temporary wrapper, so the cast sees the real menu object or
    // null. A parent that is not a popup menu gives null as well.
    auto* pMenu = dynamic_cast<CExtPopupMenuWnd*>(CWnd::FromHandlePermanent(::GetParent(edit.GetSafeHwnd())));
    if (pMenu == nullptr)
        return nullptr;
    // The field's control ID doubles as the command ID of its item, so the IDs within the submenu
    // must stay distinct for this lookup to find the right condition.
    const int nPos = pMenu->ItemFindByCmdID((UINT)edit.GetDlgCtrlID());
    return nPos >= 0 ? &pMenu->ItemGetInfo(nPos) : nullptr;
}

// The cookie is the cell pointer given to ItemSetInplaceEdit. It must have been passed as a
// CExtGridCellHeaderFilter pointer, since the class has two bases and the cast back from void*
// adjusts nothing. A field whose item can't be found has its text accepted unchanged.
bool FilterFieldVerify(CExtPopupMenuWnd::CInPlaceEditWnd& edit, LPVOID pCookie, LPCTSTR strOld, LPCTSTR strNew)
{
    CExtPopupMenuWnd::MENUITEMDATA* pItem = FilterFieldItem(edit);
    return pItem == nullptr
           || static_cast<CExtGridCellHeaderFilter*>(pCookie)->OnTextFilterEditVerify(*pItem, strOld, strNew);
}

// Passes true for bIgnore, so OnTextFilterEditResult returns without storing anything. The text
// has already been taken change by change through FilterFieldVerify.
void FilterFieldResult(CExtPopupMenuWnd::CInPlaceEditWnd& edit, LPVOID pCookie, LPCTSTR strText)
{
    if (CExtPopupMenuWnd::MENUITEMDATA* pItem = FilterFieldItem(edit))
        static_cast<CExtGridCellHeaderFilter*>(pCookie)->OnTextFilterEditResult(*pItem, strText, true);
}

bool FilterFieldKey(LRESULT&, UINT message, WPARAM wParam, LPARAM lParam, CExtPopupMenuWnd::CInPlaceEditWnd& edit,
                    LPVOID pCookie)
{
    CExtPopupMenuWnd::MENUITEMDATA* pItem = FilterFieldItem(edit);
    if (pItem == nullptr)
        return false;
    // Packs the message for the cell's handler; time and cursor position are left at zero and
    // carry no information. The LRESULT argument is not written.
    MSG msg = {edit.GetSafeHwnd(), message, wParam, lParam, 0, {0, 0}};
    return static_cast<CExtGridCellHeaderFilter*>(pCookie)->OnTextFilterEditKey(*pItem, msg);
}

// The values the list offers: collected by the window from the header's series into arrTemp
// (with the collection flag set while it runs), or the known values, collected once when empty.
// Null when the collection fails.
CExtArray<CString>* FilterOfferedValues(CExtGridCellHeaderFilter& cell, CExtGridCellPopupTrack& track,
                                        CExtArray<CString>& arrTemp)
{
    const bool bFromData = (cell.m_nFilterFlags & CExtGridCellHeaderFilter::FILTER_VALUES_FROM_DATA) != 0;
    CExtArray<CString>& arrValues = bFromData ? arrTemp : cell.m_arrKnownValues;
    // Known values are reused as they are, so later changes in the grid's data don't reach the
    // list until the array is empty again.
    if (!bFromData && arrValues.GetSize() > 0)
        return &arrValues;
    CExtGridWnd* pGrid = CExtGridCell::GridWndOf(track.m_wndGrid);
    if (pGrid == nullptr)
        return nullptr;
    // The whole flag byte is saved and put back. Without that, a cell working from its known
    // values would turn into one that collects from the data each time.
    const BYTE nFlags = cell.m_nFilterFlags;
    cell.m_nFilterFlags |= CExtGridCellHeaderFilter::FILTER_VALUES_FROM_DATA;
    // Column type 0 means the header stands above its column, so the values come from that column;
    // in an outer column the header filters by its row.
    const bool bCollected = track.m_nColType == 0 ? pGrid->CollectColumnValues(arrValues, track.m_nColNo)
                                                  : pGrid->CollectRowValues(arrValues, track.m_nRowNo);
    cell.m_nFilterFlags = nFlags;
    return bCollected ? &arrValues : nullptr;
}

CString FilterListText(CExtPopupInplaceListBox& wndListBox, INT nEntry)
{
    CString strText;
    // LB_GETTEXTLEN excludes the terminating null, hence the extra character in the buffer. An
    // error result is negative and ends, like an empty entry, in an empty string.
    const int nLength = (int)wndListBox.SendMessage(LB_GETTEXTLEN, (WPARAM)nEntry);
    if (nLength > 0)
    {
        wndListBox.SendMessage(LB_GETTEXT, (WPARAM)nEntry, (LPARAM)strText.GetBuffer(nLength + 1));
        strText.ReleaseBuffer();
    }
    return strText;
}
} // namespace

// A string resource wins over the built-in table, so translated texts take effect without a change
// here. A resource that loads but is empty also falls back to the table, and an unknown number
// gives an empty string.
CString CExtGridCellHeaderFilter::FilterMenuText(UINT nID)
{
    CString strText;
    if (g_ResourceManager->LoadStringDefault(strText, nID) && !strText.IsEmpty())
        return strText;
    for (const FilterMenuBuiltIn& entry : s_arrFilterMenuTexts)
        if (entry.nID == nID)
            return CString(entry.pszText);
    return CString();
}

CString CExtGridCellHeaderFilter::FilterMenuCaptionText(UINT nID) const
{
    CString strCaption;
    TextGet(strCaption);
    if (strCaption.IsEmpty())
        strCaption = FilterMenuText(ID_EMPTY_CAPTION);
    CString strText = FilterMenuText(nID);
    // With the caption "Name", number 30611 becomes "Name contains:". A text without the
    // placeholder comes back unchanged.
    strText.Replace("%s", strCaption);
    return strText;
}

INT CExtGridCellHeaderFilter::MeasureButtonWidth(INT nButtonType, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo,
                                                 LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const
{
    // Printing takes away the width of all button types, while kNoFilterButton concerns the
    // drop-down button, type 1, alone.
    if ((dwHelperPaintFlags & kPrinting) != 0 || (nButtonType == 1 && (dwHelperPaintFlags & kNoFilterButton) != 0))
        return 0;
    const INT nWidth = CExtGridCellHeader::MeasureButtonWidth(nButtonType, wnd, dc, nVisibleColNo, nVisibleRowNo,
                                                              nColNo, nRowNo, nColType, nRowType, dwAreaFlags,
                                                              dwHelperPaintFlags);
    // The 6 extra pixels are added only to a width above zero: 17 becomes 23, but a button the
    // base class leaves out stays at 0 and reserves no space.
    return nButtonType == 1 && nWidth > 0 ? nWidth + 6 : nWidth;
}

void CExtGridCellHeaderFilter::CalcLayout(DWORD dwStyle, DWORD dwStyleEx, PART_RECTS& parts, const PART_SIZES& sizes,
                                          CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                          LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                          DWORD dwHelperPaintFlags) const
{
    CExtGridCellHeader::CalcLayout(dwStyle, dwStyleEx, parts, sizes, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo,
                                   nRowNo, nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
    // Only the right edge moves, so the button gets 3 pixels narrower and its left edge stays
    // where the base layout put it.
    if ((dwHelperPaintFlags & kNoFilterButton) == 0 && !::IsRectEmpty(&parts.m_rcDropDown))
        parts.m_rcDropDown.right -= 3;
}

void CExtGridCellHeaderFilter::PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered,
                                           bool bFocused, bool bEnabled, CExtGridBaseWnd& wnd, CDC& dc,
                                           LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                           INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                           const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                           DWORD dwHelperPaintFlags) const
{
    if (!dc.RectVisible(&rcButton))
        return;
    // Button types other than the drop-down keep their kind and hover state and share just the
    // inset below.
    INT nKind = nButtonType;
    if (nButtonType == 1)
    {
        if ((dwHelperPaintFlags & kNoFilterButton) != 0)
            return;
        nKind = IsFilterActive() ? 4 : 5;
        // An enabled filter button looks the same with and without the mouse over it; the hover
        // state is passed on only while it is pressed or disabled.
        if (bEnabled && !bPressed)
            bHovered = false;
    }
    // A button at (0, 0, 16, 16) is painted at (0, 2, 15, 15). The inset affects painting only,
    // not the rectangle computed by CalcLayout.
    const RECT rcInset = {rcButton.left, rcButton.top + 2, rcButton.right - 1, rcButton.bottom - 1};
    CExtGridCellHeader::PaintButton(rcInset, nKind, bPressed, bHovered, bFocused, bEnabled, wnd, dc, nVisibleColNo,
                                    nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                    rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
}

INT CExtGridCellHeaderFilter::MeasureCellExtent(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                                bool bHorizontal) const
{
    const INT nExtent = CExtGridCellHeader::MeasureCellExtent(pWnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                              nColType, nRowType, bHorizontal);
    // The width grows by the same 6 pixels that MeasureButtonWidth adds for the filter button.
    // Heights, and calls without a window, keep the base result.
    return bHorizontal && pWnd != nullptr ? nExtent + 6 : nExtent;
}

// Returns false when the menu is disabled or can't be built. Once the menu has been shown, the
// result comes from OnPopupListBoxClosed, except where the grid window or the tracked cell has
// gone in the meantime.
bool CExtGridCellHeaderFilter::TrackPopupListBox(CExtGridCellPopupTrack& track)
{
    if (!IsFilterMenuEnabled())
        return false;
    CExtGridBaseWnd& wnd = track.m_wndGrid;
    const HWND hWndGrid = wnd.GetSafeHwnd();
    if (hWndGrid == nullptr)
        return false;
    CExtPopupMenuWnd* pMenu = FindCmdTargetUpChain(hWndGrid, RUNTIME_CLASS(CExtPopupMenuWnd), this);
    if (pMenu == nullptr)
        return false;
    // Until tracking succeeds the menu belongs to this method, so a half-built or empty one is
    // deleted here. It is empty when the flags and grid styles allow none of its sections.
    if (!pMenu->CreatePopupMenu(hWndGrid) || !FilterMenuBuild(*pMenu, track) || pMenu->ItemGetCount() == 0)
    {
        delete pMenu;
        return false;
    }
    // The text field callbacks receive just the cell and the menu item, so this pointer is their
    // way to the grid. It refers to the caller's record and has to be cleared before this method
    // returns.
    g_pFilterMenuTrack = &track;
    g_pTrackedCell = this;
    // The filter button where the cell is painted; the menu opens at its centre and keeps out
    // of the band to the button's right.
    RECT rcButton = track.m_rcCell;
    {
        CClientDC dc(&wnd);
        PART_RECTS parts = {};
        // Zero paint flags ask for the normal screen layout, in which the filter button is not
        // suppressed.
        PartsCompute(parts, track.m_rcCell, wnd, dc, track.m_nVisibleColNo, track.m_nVisibleRowNo, track.m_nColNo,
                     track.m_nRowNo, track.m_nColType, track.m_nRowType,
                     AreaFlagsFromCellTypes(track.m_nColType, track.m_nRowType), 0);
        // Without a visible button the menu is placed by the whole cell rectangle instead.
        if (!::IsRectEmpty(&parts.m_rcDropDown))
            rcButton = parts.m_rcDropDown;
    }
    ::MapWindowPoints(hWndGrid, nullptr, reinterpret_cast<POINT*>(&rcButton), 2);
    // The band is the button's rectangle moved right by its width less the shadow. A button from
    // 100 to 116 with a shadow of 4 gives a band from 112 to 128.
    RECT rcExclude = rcButton;
    ::OffsetRect(&rcExclude, (rcButton.right - rcButton.left) - pMenu->GetShadowSize(), 0);
    const UINT nFlags = pMenu->UsesLayeredShadow() ? 0x284u : 0x1284u;
    // Stays 0 when the menu closes without a command, and then neither the sort nor the clear
    // branch below runs.
    UINT nCmd = 0;
    const bool bTracked = pMenu->TrackPopupMenu(nFlags, (rcButton.left + rcButton.right) / 2,
                                                (rcButton.top + rcButton.bottom) / 2, &rcExclude, this, nullptr,
                                                &nCmd, true);
    // The pointer is cleared only if it still refers to this record, so a menu opened in the
    // meantime keeps its own.
    if (g_pFilterMenuTrack == &track)
        g_pFilterMenuTrack = nullptr;
    if (!bTracked)
    {
        // A menu that could not track is still the opener's.
        delete pMenu;
        if (g_pTrackedCell == this)
            g_pTrackedCell = nullptr;
        return !::IsWindow(hWndGrid);
    }
    // Messages are handled while the menu is open, so the grid may have been destroyed by now. The
    // handle was saved beforehand to allow this test without touching the window object, and
    // nothing of the grid may be used after it fails.
    if (!::IsWindow(hWndGrid))
        return true;
    wnd.InvalidateRect(&track.m_rcCell, TRUE);
    // A null g_pTrackedCell means the tracking was ended while the menu was open, and the chosen
    // command is then dropped. If another cell is being tracked, its pointer is left alone.
    if (g_pTrackedCell == this)
        g_pTrackedCell = nullptr;
    else if (g_pTrackedCell == nullptr)
        return true;
    CExtGridWnd* pGrid = GridWndOf(wnd);
    if (pGrid != nullptr && (nCmd == ID_SORT_ASCENDING || nCmd == ID_SORT_DESCENDING))
    {
        // A header in an outer column sorts the columns by its row.
        const bool bColumns = track.m_nColType != 0;
        const LONG nIndex = bColumns ? track.m_nRowNo : track.m_nColNo;
        const bool bAscending = nCmd == ID_SORT_ASCENDING;
        // Columns and rows each have their own style bit for sorting by several keys: 0x400000
        // when columns are sorted, 0x200000 when rows are.
        const bool bMulti = (pGrid->GetGridStyle() & (bColumns ? 0x400000 : 0x200000)) != 0;
        // The grid gets the first chance to sort. Only when it returns false is a one-key order
        // built and applied here.
        if (!pGrid->OnHeaderSortRequest(nIndex, bColumns, bAscending, bMulti))
        {
            CExtGridDataSortOrder order;
            order.Add(nIndex, bAscending);
            pGrid->SortBy(bColumns, order, bMulti, false, true);
        }
    }
    else if (pGrid != nullptr && nCmd == ID_CLEAR_FILTER)
    {
        // The filter must be reset before the report, because the grid applies the filters again
        // from the cell's current state.
        FilterReset();
        pGrid->OnFilterChanged(*this, track);
    }
    return OnPopupListBoxClosed(track);
}

// Entries are appended in the order of the code, each group depending on its flag. Any failed
// insertion returns false with the menu partly filled, and the caller then deletes it.
bool CExtGridCellHeaderFilter::FilterMenuBuild(CExtPopupMenuWnd& menu, CExtGridCellPopupTrack& track)
{
    if (!IsFilterMenuEnabled())
        return false;
    const HWND hWndGrid = track.m_wndGrid.GetSafeHwnd();
    CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid);
    const BYTE nFlags = m_nFilterFlags;
    // The kind is 1 for the sort command that matches the current order and 0 otherwise. Position
    // -1 appends the entry.
    auto command = [&](UINT nID, CString strText, int nKind) {
        CExtCmdIcon icon;
        FilterMenuIcon(icon, nID);
        return menu.ItemInsertSpecial(nID, -1, strText, "", icon.IsEmpty() ? nullptr : &icon, nKind, hWndGrid);
    };
    // The sort commands, when the grid sorts by headers on this header's side.
    const DWORD dwSideBit = track.m_nColType == 0 ? 0x1000000 : (track.m_nColType < 0 ? 0x2000000 : 0x4000000);
    // The side bit follows the column type: 0x1000000 for 0, 0x2000000 for negative and 0x4000000
    // for positive types. Bit 0x1 of the cell's extended style suppresses the sort commands for
    // this header alone.
    if ((nFlags & FILTER_SORT_COMMANDS) != 0 && (GetStyleEx() & 0x1) == 0 && pGrid != nullptr
        && (pGrid->GetGridStyle() & dwSideBit) != 0)
    {
        // Two bits hold the state: 0x100000 marks the ascending command, both together (0x300000)
        // the descending one. Other values mark neither.
        const DWORD dwSort = GetStyle() & 0x300000;
        if (!command(ID_SORT_ASCENDING, FilterMenuText(ID_SORT_ASCENDING), dwSort == 0x100000 ? 1 : 0)
            || !command(ID_SORT_DESCENDING, FilterMenuText(ID_SORT_DESCENDING), dwSort == 0x300000 ? 1 : 0)
            || !menu.ItemInsertSpecial(0, -1, nullptr, nullptr))
            return false;
    }
    // The clear command depends on the kinds of filter allowed, not on whether one is active at
    // the moment.
    if ((nFlags & (FILTER_TEXT | FILTER_VALUES)) != 0 && !command(ID_CLEAR_FILTER, FilterMenuCaptionText(ID_CLEAR_FILTER), 0))
        return false;
    if ((nFlags & FILTER_TEXT) != 0)
    {
        if (!menu.ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, FilterMenuText(ID_TEXT_FILTERS)))
            return false;
        // The submenu was appended just above, so it is the last item.
        CExtPopupMenuWnd* pSub = menu.ItemGetPopup(menu.ItemGetCount() - 1);
        if (pSub == nullptr)
            return false;
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        // A negative width means the default of 100, while zero is kept. The result is scaled for
        // the display when a paint manager exists.
        const int nWidth = m_nTextFieldWidth < 0 ? 100 : m_nTextFieldWidth;
        const int nScaled = pPM != nullptr ? pPM->ScaleForDpi(nWidth, 0) : nWidth;
        for (int i = 0; i < CONDITION_COUNT; ++i)
        {
            const UINT nID = ID_CONDITION_FIRST + (UINT)i;
            // The field gets the address of the condition string and this cell as its cookie, so
            // the cell must outlive the open menu. The ID encodes the condition: index 4,
            // CONTAINS, becomes 30611, and OnTextFilterEditResult turns it back into the index.
            if (!pSub->ItemInsertSpecial(nID, -1, FilterMenuCaptionText(nID), "", nullptr, 0, hWndGrid)
                || !pSub->ItemSetInplaceEdit(pSub->ItemGetCount() - 1, &m_arrConditions[i], nScaled,
                                             &FilterFieldVerify, &FilterFieldResult, &FilterFieldKey, this))
                return false;
        }
    }
    if ((nFlags & FILTER_VALUES) != 0)
    {
        CExtPopupListBoxMenuWnd* pList = GridCellPopupListCreate(*this, track);
        if (pList == nullptr)
            return false;
        // A successful insertion hands the list popup over to the menu. Only after a failed one
        // does it still have to be deleted here.
        if (!menu.ItemInsertPopup(pList, -1, FilterMenuText(ID_VALUE_FILTERS)))
        {
            delete pList;
            return false;
        }
    }
    return true;
}

CSize CExtGridCellHeaderFilter::OnPopupListBoxQueryMinSize(CExtGridCellPopupTrack& track,
                                                           CExtPopupListBoxMenuWnd* pPopup)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
    {
        const CSize size = pGrid->OnGridCellPopupListBoxQueryMinSize(*this, track, pPopup);
        // A negative width or height from the grid means it has no size of its own to offer.
        if (size.cx >= 0 && size.cy >= 0)
            return size;
    }
    // The limits tied to the cell's width are dropped, so that a narrow or wide header does not
    // change the default width of 150.
    track.m_nFlags &= (BYTE) ~(CExtGridCellPopupTrack::WIDTH_AT_LEAST_CELL | CExtGridCellPopupTrack::WIDTH_AT_MOST_CELL);
    return CSize(150, 100);
}

bool CExtGridCellHeaderFilter::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                         CExtGridCellPopupTrack& track)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
        if (pGrid->OnGridCellPopupListBoxInitContent(*this, wndListBox, track))
            return true;
    // This entry must stay at index 0, which the click, tick and text code takes for granted. The
    // list box therefore must not sort its entries.
    wndListBox.SendMessage(LB_ADDSTRING, 0, (LPARAM)(LPCSTR)FilterMenuText(ID_SHOW_ALL));
    wndListBox.SendMessage(LB_SETITEMDATA, 0, 1);
    CExtArray<CString> arrTemp(false, true);
    // The result may point at arrTemp, so it is usable only within this method.
    CExtArray<CString>* pValues = FilterOfferedValues(*this, track, arrTemp);
    if (pValues == nullptr)
        return false;
    const bool bShowAll = (m_nFilterFlags & FILTER_SHOW_ALL) != 0;
    // The ticked values are refilled from those now offered, so that unticking one leaves the
    // others: with A, B and C offered, unticking B leaves A and C. The offered values must be in
    // sorted order, because m_arrTickedValues is searched with FindSorted.
    if (bShowAll)
    {
        m_arrTickedValues.RemoveAll();
        m_arrTickedValues.Append(*pValues);
    }
    for (INT_PTR i = 0; i < pValues->GetSize(); ++i)
    {
        const CString& strValue = pValues->GetData()[i];
        const LRESULT nEntry = wndListBox.SendMessage(LB_ADDSTRING, 0, (LPARAM)(LPCSTR)strValue);
        // The item data is the tick, 1 or 0. Entries the list box could not add return a negative
        // index and are skipped.
        if (nEntry >= 0)
            wndListBox.SendMessage(LB_SETITEMDATA, (WPARAM)nEntry,
                                   bShowAll || m_arrTickedValues.FindSorted(strValue) >= 0 ? 1 : 0);
    }
    CString strCaption;
    TextGet(strCaption);
    // LB_SELECTSTRING matches by prefix, so this selects the first entry that begins with the
    // header's caption. Without a match the selection stays as it is.
    wndListBox.SendMessage(LB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)strCaption);
    // Replaces the provisional tick set above: with three values offered and three ticked, the
    // first entry is ticked; with two ticked it is clear.
    wndListBox.SendMessage(LB_SETITEMDATA, 0, pValues->GetSize() == m_arrTickedValues.GetSize() ? 1 : 0);
    return true;
}

// The grid may handle the click itself. Otherwise the selected entry's tick is toggled and the
// change reported. The result is true on all paths, even when nothing is selected.
bool CExtGridCellHeaderFilter::OnPopupListBoxItemClick(CExtPopupInplaceListBox& wndListBox,
                                                       CExtGridCellPopupTrack& track)
{
    CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid);
    if (pGrid != nullptr && pGrid->OnGridCellPopupListBoxItemClick(*this, wndListBox, track))
        return true;
    const int nCount = (int)wndListBox.SendMessage(LB_GETCOUNT);
    const int nSel = (int)wndListBox.SendMessage(LB_GETCURSEL);
    if (nCount <= 0 || nSel < 0 || nSel >= nCount)
        return true;
    ValueCheckSet(nSel, !ValueCheckGet(nSel, wndListBox, track), wndListBox, track);
    wndListBox.InvalidateRect(nullptr, TRUE);
    // Paints the new tick at once, before the grid starts to apply the filters again.
    wndListBox.UpdateWindow();
    if (pGrid != nullptr)
        pGrid->OnFilterChanged(*this, track);
    return true;
}

bool CExtGridCellHeaderFilter::ValueCheckGet(INT nEntry, CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack&)
{
    // The index must be valid: for a bad one LB_GETITEMDATA returns LB_ERR, which is not zero and
    // would read as ticked.
    return wndListBox.SendMessage(LB_GETITEMDATA, (WPARAM)nEntry) != 0;
}

// Sets one tick and brings the rest into line. Entry 0 switches all values together; any other
// entry changes its own value and then recomputes the state of entry 0. Reporting to the grid is
// left to the caller.
void CExtGridCellHeaderFilter::ValueCheckSet(INT nEntry, bool bTick, CExtPopupInplaceListBox& wndListBox,
                                             CExtGridCellPopupTrack& track)
{
    wndListBox.SendMessage(LB_SETITEMDATA, (WPARAM)nEntry, bTick ? 1 : 0);
    const int nCount = (int)wndListBox.SendMessage(LB_GETCOUNT);
    if (nEntry == 0)
    {
        // Starts from an empty list either way: ticking fills it again with all the values,
        // unticking leaves it empty with FILTER_SHOW_ALL cleared.
        m_arrTickedValues.RemoveAll();
        if (bTick)
        {
            CExtArray<CString> arrTemp(false, true);
            if ((m_nFilterFlags & FILTER_VALUES_FROM_DATA) != 0)
            {
                CExtArray<CString>* pValues = FilterOfferedValues(*this, track, arrTemp);
                if (pValues == nullptr)
                    return;
                m_arrTickedValues.Append(*pValues);
            }
            else
                m_arrTickedValues.Append(m_arrKnownValues);
            m_nFilterFlags |= FILTER_SHOW_ALL;
        }
        else
            m_nFilterFlags &= (BYTE)~FILTER_SHOW_ALL;
        for (int i = 1; i < nCount; ++i)
            wndListBox.SendMessage(LB_SETITEMDATA, (WPARAM)i, bTick ? 1 : 0);
        return;
    }
    // The stored filter holds texts, not list positions, so it stays meaningful when the list is
    // built anew.
    const CString strText = FilterListText(wndListBox, nEntry);
    // The insertion keeps the array sorted and free of duplicates, as FindSorted here and in
    // OnPopupListBoxInitContent needs.
    if (bTick)
        m_arrTickedValues.InsertSortedUnique(strText);
    else
    {
        const INT_PTR nAt = m_arrTickedValues.FindSorted(strText);
        if (nAt >= 0)
            m_arrTickedValues.RemoveAt(nAt);
    }
    // The loop stops at the first clear entry. With A and B ticked, ticking C as the last one sets
    // FILTER_SHOW_ALL and the first entry's tick; unticking any of them clears both.
    bool bAll = true;
    for (int i = 1; i < nCount && bAll; ++i)
        bAll = wndListBox.SendMessage(LB_GETITEMDATA, (WPARAM)i) != 0;
    if (bAll)
        m_nFilterFlags |= FILTER_SHOW_ALL;
    else
        m_nFilterFlags &= (BYTE)~FILTER_SHOW_ALL;
    wndListBox.SendMessage(LB_SETITEMDATA, 0, bAll ? 1 : 0);
}

bool CExtGridCellHeaderFilter::OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox,
                                                      CExtGridCellPopupTrack& track, LPDRAWITEMSTRUCT pDIS)
{
    CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid);
    if (pGrid != nullptr && pGrid->OnGridCellPopupListBoxItemDraw(*this, wndListBox, track, pDIS))
        return true;
    // Drawn as the check-list draws its entries, without indent or icon and always in the
    // window's font.
    GridCellListEntry entry;
    bool bHandled = false;
    // When the entry can't be read for drawing, bHandled carries the answer to return.
    if (!GridCellListEntryRead(wndListBox, pDIS, entry, bHandled))
        return bHandled;
    const int nEntry = entry.nItem;
    const bool bEnabled = entry.bEnabled, bSelected = entry.bSelected;
    CExtGridBaseWnd& wnd = track.m_wndGrid;
    const COLORREF clrWindow = wnd.GetColor(COLOR_WINDOW);
    const RECT rcItem = pDIS->rcItem;
    // The last entry's background reaches down to the bottom of the list.
    RECT rcFill = rcItem;
    if (nEntry == entry.nCount - 1)
    {
        RECT rcClient;
        wndListBox.GetClientRect(&rcClient);
        if (rcClient.bottom > rcFill.bottom)
            rcFill.bottom = rcClient.bottom;
    }
    CExtGridCellOffscreen buffer(pDIS->hDC, rcFill);
    if (!buffer.IsValid())
        return true;
    HDC hdc = buffer.GetDC();
    // A change of focus alone keeps what is on screen, so the existing pixels are copied into the
    // buffer first; otherwise the background is filled afresh.
    if ((pDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0)
        GridCellFillSolid(hdc, rcFill, clrWindow);
    else
        ::BitBlt(hdc, rcFill.left, rcFill.top, rcFill.right - rcFill.left, rcFill.bottom - rcFill.top, pDIS->hDC,
                 rcFill.left, rcFill.top, SRCCOPY);
    RECT rcContent = rcItem;
    {
        CDC dc;
        // The wrapper borrows the buffer's device context. It must be detached below, before it
        // goes out of scope, because the CDC destructor deletes a context it still holds.
        dc.Attach(hdc);
        const CSize szGlyph = MeasureCheckGlyph(&dc, &wnd);
        RECT rcBox;
        rcBox.left = rcContent.left + 2;
        // Centres the box vertically: a 13-pixel glyph in a 20-pixel entry starts 3 pixels down.
        rcBox.top = rcContent.top + ((rcContent.bottom - rcContent.top) - szGlyph.cy) / 2;
        rcBox.right = rcBox.left + szGlyph.cx;
        rcBox.bottom = rcBox.top + szGlyph.cy;
        // The check-mark states: clear 0, hovered 6, disabled 9; ticked one more each.
        const bool bTicked = ValueCheckGet(nEntry, wndListBox, track);
        // The selected entry counts as hovered, so ticked it gives 7 and unticked 6. A disabled
        // ticked entry gives 10 whether selected or not.
        const INT nState = (!bEnabled ? 9 : (bSelected ? 6 : 0)) + (bTicked ? 1 : 0);
        CExtPaintManager* pPM = wnd.BridgePaintManager();
        if (pPM == nullptr)
            pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        if (pPM != nullptr)
        {
            PAINTCHECKRADIODATA data(&wnd, nState, rcContent, nullptr, nullptr, 0, false, false, bSelected, false,
                                     bEnabled, false);
            data.m_rcBox = rcBox;
            pPM->PaintCheckBoxBox(dc, data);
        }
        dc.Detach();
        // The 4 pixels are the 2 left of the box and 2 right of it. OnPopupListBoxItemMeasure adds
        // the same amount and must change with it.
        rcContent.left += szGlyph.cx + 4;
    }
    const CString strText = FilterListText(wndListBox, nEntry);
    // An entry with empty text shows just its box, with no text background or frame.
    if (strText.IsEmpty())
        return true;
    HFONT hFont = wnd.GetFont();
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hdc, hFont) : nullptr;
    COLORREF clrText, clrBack;
    // An entry's own colours, where set, apply only while it is not selected; -1 means not set. A
    // disabled selected entry gets grey text on the plain window background, not the highlight.
    if (entry.clrText != COLORREF(-1) && !bSelected)
        clrText = entry.clrText;
    else
        clrText = wnd.GetColor(!bEnabled ? COLOR_GRAYTEXT : (bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    if (entry.clrBack != COLORREF(-1) && !bSelected)
        clrBack = entry.clrBack;
    else
        clrBack = wnd.GetColor(bSelected && bEnabled ? COLOR_HIGHLIGHT : COLOR_WINDOW);
    ::SetBkMode(hdc, TRANSPARENT);
    const CSize szExtra = OnPopupListBoxQueryItemExtraSpace(track, nEntry);
    GridCellFillSolid(hdc, rcContent, clrBack);
    RECT rcText = rcContent;
    ::InflateRect(&rcText, -szExtra.cx, -szExtra.cy);
    ::SetTextColor(hdc, clrText);
    // DT_NOPREFIX shows an ampersand in a value as it is, and DT_VCENTER takes effect only
    // together with DT_SINGLELINE.
    UINT nFormat = DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER;
    if (strText.Find('\t') >= 0)
        nFormat |= DT_EXPANDTABS;
    RichDrawTextAutoSz(hdc, strText, &rcText, nFormat);
    // Every selected entry is framed, enabled or not.
    if (bSelected)
        GridCellFocusFrameDraw(hdc, rcContent);
    // The font belongs to the grid window, so the previous one is selected back before the buffer
    // is destroyed.
    if (hOldFont != nullptr)
        ::SelectObject(hdc, hOldFont);
    return true;
}

bool CExtGridCellHeaderFilter::OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox,
                                                         CExtGridCellPopupTrack& track, LPMEASUREITEMSTRUCT pMIS)
{
    CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid);
    if (pGrid != nullptr && pGrid->OnGridCellPopupListBoxItemMeasure(*this, wndListBox, track, pMIS))
        return true;
    // Without LBS_HASSTRINGS the list box holds no texts to measure.
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0)
        return false;
    if (pMIS == nullptr || (int)pMIS->itemID < 0 || (int)pMIS->itemID >= (int)wndListBox.SendMessage(LB_GETCOUNT))
        return true;
    CExtGridCell::OnPopupListBoxItemMeasure(wndListBox, track, pMIS);
    const CSize szCheck = MeasureCheckGlyph(nullptr, &wndListBox);
    // The base class has measured the text. A text of 40 by 16 with a 13-pixel glyph gives 57 by
    // 16, and a glyph taller than the text sets the height.
    pMIS->itemWidth += (UINT)(szCheck.cx + 4);
    pMIS->itemHeight = std::max(pMIS->itemHeight, (UINT)szCheck.cy);
    return true;
}

// False tells FilterFieldKey, and through it the edit field, that the message was not handled;
// derived cells can override this.
bool CExtGridCellHeaderFilter::OnTextFilterEditKey(CExtPopupMenuWnd::MENUITEMDATA&, const MSG&) { return false; }

// Null texts compare as empty, and an unchanged text is not passed on, which spares the grid a
// needless new filter run. Returning true accepts whatever was typed.
bool CExtGridCellHeaderFilter::OnTextFilterEditVerify(CExtPopupMenuWnd::MENUITEMDATA& item, LPCTSTR strOld,
                                                      LPCTSTR strNew)
{
    if (CString(strOld != nullptr ? strOld : "") != CString(strNew != nullptr ? strNew : ""))
        OnTextFilterEditResult(item, strNew, false);
    return true;
}

void CExtGridCellHeaderFilter::OnTextFilterEditResult(CExtPopupMenuWnd::MENUITEMDATA& item, LPCTSTR strText,
                                                      bool bIgnore)
{
    // Command IDs outside 30607 to 30614 are refused, which keeps the index below within the eight
    // conditions.
    if (bIgnore || item.m_nCmdID < ID_CONDITION_FIRST || item.m_nCmdID >= ID_CONDITION_FIRST + CONDITION_COUNT)
        return;
    m_arrConditions[item.m_nCmdID - ID_CONDITION_FIRST] = strText != nullptr ? strText : "";
    // Without an open filter menu the condition is still stored, but no grid is told of it.
    CExtGridCellPopupTrack* pTrack = g_pFilterMenuTrack;
    if (pTrack != nullptr)
        if (CExtGridWnd* pGrid = GridWndOf(pTrack->m_wndGrid))
            pGrid->OnFilterChanged(*this, *pTrack);
}
