// One entry of a cell's popup list as the owner-drawn list hands it over for drawing: its index,
// its state and its own colours.
#pragma once

#include <framework/framework.h>

#include "../popups/CExtPopupInplaceListBox.h"

struct GridCellListEntry
{
    int nItem = -1;
    int nCount = 0; // entries in the list
    bool bEnabled = false;
    bool bSelected = false;
    COLORREF clrText = COLORREF(-1); // the entry's own text colour (-1: none)
    COLORREF clrBack = COLORREF(-1); // the entry's own background colour (-1: none)
    RECT rcItem = {0, 0, 0, 0};
};

// Reads the entry a draw request of a list of strings names. False when there is nothing to
// draw: bHandled then says whether the request counts as done (an entry beyond the list) or is
// left to the list (no list of strings, no request).
inline bool GridCellListEntryRead(CExtPopupInplaceListBox& wndListBox, const DRAWITEMSTRUCT* pDIS,
                                  GridCellListEntry& entry, bool& bHandled)
{
    bHandled = false;
    if ((wndListBox.GetStyle() & LBS_HASSTRINGS) == 0 || pDIS == nullptr)
        return false;
    entry.nCount = (int)wndListBox.SendMessage(LB_GETCOUNT);
    entry.nItem = (int)pDIS->itemID;
    if (entry.nItem < 0 || entry.nItem >= entry.nCount)
    {
        bHandled = true;
        return false;
    }
    entry.bEnabled = wndListBox.IsItemEnabled(entry.nItem);
    entry.bSelected = (pDIS->itemState & ODS_SELECTED) != 0;
    entry.clrText = wndListBox.GetItemTextColor(entry.nItem);
    entry.clrBack = wndListBox.GetItemBkColor(entry.nItem);
    entry.rcItem = pDIS->rcItem;
    return true;
}
