/*
 * Keeps the cell's value as one tick per item, stored in the item's parameter, and turns it into
 * text and back. TextGet builds the text from the ticks each time and TextSet replaces the ticks
 * by the items a text names, so no separate text has to be kept in step. While the list is open a
 * click changes the ticks at once, and the handlers for its end just report the change. Hooks are
 * asked first in those handlers, and one that takes the event leaves the rest of the handler
 * undone.
 */
#include "CExtGridCellCheckListComboBox.h"

#include "CExtGridWnd.h"
#include "ExtGridCellListSeparator.h"
#include "ExtGridCellValueEditor.h"
#include "ExtStartup.h"
#include "../popups/CExtPopupInplaceListBox.h"

#include <algorithm>

IMPLEMENT_SERIAL(CExtGridCellCheckListComboBox, CExtGridCellComboBox, VERSIONABLE_SCHEMA | 1)

CExtGridCellCheckListComboBox::CExtGridCellCheckListComboBox(CExtGridDataProvider* pDataProvider)
    : CExtGridCellComboBox(pDataProvider)
{
}

CExtGridCellCheckListComboBox::~CExtGridCellCheckListComboBox() = default;

CExtGridCell* CExtGridCellCheckListComboBox::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellCheckListComboBox::ListSeparatorGet(CString& strSeparator) const
{
    GridCellListSeparatorGet(strSeparator);
}

// Walks the items in order and joins the ticked ones. With ";" as the separator and Red and Blue
// ticked out of Red, Green, Blue, the result is "Red; Blue". The blank added after the separator
// does no harm on the way back, as TextSet trims its pieces.
void CExtGridCellCheckListComboBox::TextGet(CString& strText) const
{
    strText.Empty();
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return;
    CString strSep;
    ListSeparatorGet(strSep);
    bool bFirst = true;
    for (INT i = 0; i < ItemCountGet(); ++i)
    {
        if (ItemParamGet(i) < 1)
            continue;
        if (!bFirst)
            strText += strSep + " ";
        strText += ItemTextGet(i);
        bFirst = false;
    }
}

// The base choice comes first, so a refused index leaves the ticks as they were. A negative index
// that the base accepts ends with no item ticked.
bool CExtGridCellCheckListComboBox::CurSelChoose(INT nIndex)
{
    if (!CExtGridCellComboBox::CurSelChoose(nIndex))
        return false;
    ItemParamSetAll(0);
    if (nIndex >= 0)
        ItemParamSet(nIndex, 1);
    return true;
}

// A null text counts as an empty one. For "a; b" with ";" the loop finds the separator at 1, ticks
// "a", goes on from 2, finds no further separator and ticks the rest, "b".
void CExtGridCellCheckListComboBox::TextSet(LPCSTR lpszText, bool)
{
    ItemParamSetAll(0);
    CString strSep;
    ListSeparatorGet(strSep);
    const CString strText = lpszText != nullptr ? lpszText : "";
    // A piece that names no item is dropped silently, so the rest of the text still takes effect.
    auto tick = [&](CString strPiece) {
        strPiece.Trim(" ");
        const INT nFound = FindItemByText(strPiece, -1, false);
        if (nFound >= 0)
            ItemParamSet(nFound, 1);
    };
    int nStart = 0;
    for (;;)
    {
        // With an empty separator the whole text is one piece. Searching for it would give matches
        // of no length, nStart would stand still and the loop would not end.
        const int nAt = strSep.IsEmpty() ? -1 : strText.Find(strSep, nStart);
        if (nAt < 0)
        {
            tick(strText.Mid(nStart));
            break;
        }
        tick(strText.Mid(nStart, nAt - nStart));
        nStart = nAt + strSep.GetLength();
    }
}

// Goes past the combo cell straight to the grid cell's painting. IconSizeGet skips the same level,
// so the size and the picture belong to the same icon; change them together.
void CExtGridCellCheckListComboBox::PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridBaseWnd& wnd,
                                              CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                              LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                              const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                              DWORD dwHelperPaintFlags) const
{
    CExtGridCell::PaintIcon(pIcon, rcIcon, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                            rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags, dwHelperPaintFlags);
}

CSize CExtGridCellCheckListComboBox::IconSizeGet() const { return CExtGridCell::IconSizeGet(); }

bool CExtGridCellCheckListComboBox::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                              CExtGridCellPopupTrack& track)
{
    if (CExtGridCellValueHooks::PopupHooked(CExtGridCellValueHooks::PopupEvent::InitContent, *this, wndListBox, track))
        return true;
    PopupListEntriesAdd(wndListBox);
    return true;
}

// The grid and the cell's position come from the track record.
void CExtGridCellCheckListComboBox::ChangeReport(CExtGridCellPopupTrack& track)
{
    CExtGridCellValueHooks::ChangedByUser(*this, track.m_wndGrid, track.m_nColNo, track.m_nRowNo, track.m_nColType,
                                          track.m_nRowType);
}

bool CExtGridCellCheckListComboBox::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox,
                                                           CExtGridCellPopupTrack& track)
{
    if (CExtGridCellValueHooks::PopupHooked(CExtGridCellValueHooks::PopupEvent::SelEndOK, *this, wndListBox, track))
        return true;
    // The clicks have already changed the ticks, so the chosen mark is removed and no single entry
    // is left recorded as the choice.
    ChangeReport(track);
    track.m_nFlags &= (BYTE)~CExtGridCellPopupTrack::CHOSEN;
    return false;
}

bool CExtGridCellCheckListComboBox::OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox,
                                                               CExtGridCellPopupTrack& track)
{
    if (CExtGridCellValueHooks::PopupHooked(CExtGridCellValueHooks::PopupEvent::SelEndCancel, *this, wndListBox, track))
        return true;
    // Cancelling undoes nothing: ticks flipped by earlier clicks stay, so the change is reported
    // here just as it is for OK.
    ChangeReport(track);
    track.m_nFlags &= (BYTE)~CExtGridCellPopupTrack::CHOSEN;
    return false;
}

bool CExtGridCellCheckListComboBox::OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox,
                                                        CExtGridCellPopupTrack& track)
{
    if (CExtGridCellValueHooks::PopupHooked(CExtGridCellValueHooks::PopupEvent::Close, *this, wndListBox, track))
        return true;
    ChangeReport(track);
    return true;
}

bool CExtGridCellCheckListComboBox::OnPopupListBoxItemClick(CExtPopupInplaceListBox& wndListBox,
                                                            CExtGridCellPopupTrack& track)
{
    if (CExtGridCellValueHooks::PopupHooked(CExtGridCellValueHooks::PopupEvent::ItemClick, *this, wndListBox, track))
        return true;
    const int nCount = (int)wndListBox.SendMessage(LB_GETCOUNT);
    // With nothing selected the message gives LB_ERR, which is -1, and the click is taken as
    // handled without a change. The list index serves directly as the item index, so the entries
    // must stand in item order.
    const int nSel = (int)wndListBox.SendMessage(LB_GETCURSEL);
    if (nCount <= 0 || nSel < 0 || nSel >= nCount)
        return true;
    // Values above 1 count as ticked too: 3 becomes 0, while 0 or a negative value becomes 1.
    ItemParamSet(nSel, ItemParamGet(nSel) <= 0 ? 1 : 0);
    wndListBox.Invalidate(TRUE);
    if (track.m_wndGrid.GetSafeHwnd() != nullptr)
    {
        // The cell's text is built from the ticks, so it is redrawn at once, while the list is
        // still open.
        track.m_wndGrid.InvalidateRect(&track.m_rcCell, TRUE);
        track.m_wndGrid.UpdateWindow();
    }
    return true;
}

bool CExtGridCellCheckListComboBox::OnPopupListBoxItemDraw(CExtPopupInplaceListBox& wndListBox,
                                                           CExtGridCellPopupTrack& track, LPDRAWITEMSTRUCT pDIS)
{
    return PopupEntryDraw(wndListBox, track, pDIS, true);
}

bool CExtGridCellCheckListComboBox::OnPopupListBoxItemMeasure(CExtPopupInplaceListBox& wndListBox,
                                                              CExtGridCellPopupTrack& track,
                                                              LPMEASUREITEMSTRUCT pMIS)
{
    if (CExtGridCellValueHooks::PopupMeasureHooked(*this, wndListBox, track, pMIS))
        return true;
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0 || pMIS == nullptr)
        return false;
    // An item number of (UINT)-1 turns into -1 here and is caught by the range check, which leaves
    // the measures as they came.
    const int nItem = (int)pMIS->itemID;
    if (nItem < 0 || nItem >= (int)wndListBox.SendMessage(LB_GETCOUNT))
        return true;
    PopupEntryMeasure(wndListBox, track, pMIS);
    const CSize szGlyph = MeasureCheckGlyph(nullptr, &track.m_wndGrid);
    // Room for the check glyph is added to the entry's own size: an entry of 60 by 14 with a glyph
    // of 13 by 13 becomes 77 by 14. The entry must be measured first, since the glyph's width is
    // added to that result.
    pMIS->itemWidth += (UINT)(szGlyph.cx + 4);
    pMIS->itemHeight = std::max(pMIS->itemHeight, (UINT)szGlyph.cy);
    return true;
}
