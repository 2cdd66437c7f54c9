// The shared steps of the grid window's hooks that a cell asks before it answers itself: the
// step questions and steps of spin and list cells, and the start and end of a choice made in a
// cell's drop-down list.
#pragma once

#include <framework/framework.h>

#include <functional>

class CExtGridBaseWnd;
class CExtGridCell;
class CExtPopupInplaceListBox;
class CExtPopupListBoxMenuWnd;
struct CExtGridCellPopupTrack;

// The four step hooks of the grid window.
enum class GridCellStepHook
{
    QueryIncrement,
    QueryDecrement,
    Increment,
    Decrement
};

// Asks the grid window (when it is a CExtGridWnd) its hook for the step: true when the window
// answered, with its answer in bResult.
bool GridCellStepHookAnswered(GridCellStepHook nHook, CExtGridCell& cell, CExtGridBaseWnd& wnd, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, bool& bResult);

// What a list's choice starts with.
enum class GridCellPopupChoice
{
    Hooked, // the window's hook handled the choice: the cell answers true
    None,   // no string item is chosen: the cell answers false
    Item    // nSel and strItem name the chosen item
};

// The start of a choice: the window's hook first, then the chosen index recorded in the track
// (as chosen); an item only when the list keeps strings and the index is one of its items.
GridCellPopupChoice GridCellPopupChoiceStart(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                             CExtGridCellPopupTrack& track, int& nSel, CString& strItem);
// The cell's text is the item's.
bool GridCellPopupChoiceIsCellText(const CExtGridCell& cell, const CString& strItem);
// The end of a choice the cell took: the window hears of the committed edit.
void GridCellPopupChoiceCommitted(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                  CExtGridCellPopupTrack& track);
// A confirmed choice, whole: the start above; an item equal to the cell's text is skipped when
// the cell's extended style bit 0x200000 is clear, or, with bEqualSkippedWithBit, when it is
// set; else fnTake(index, text) applies the item and answers whether the window hears of a
// committed edit. The cell's answer: true only when the window's hook handled the choice.
bool GridCellPopupChoiceApply(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                              CExtGridCellPopupTrack& track, bool bEqualSkippedWithBit,
                              const std::function<bool(int nSel, const CString& strItem)>& fnTake);

// The popup list box menu of a cell's drop-down list, created for the grid window with the cell
// as cookie: the record's list style, the list callbacks routed to the cell's list operations
// with the record as cookie, the least size from the cell (the width at least the cell's, less
// the popup's borders). Null when it cannot be made.
CExtPopupListBoxMenuWnd* GridCellPopupListCreate(CExtGridCell& cell, CExtGridCellPopupTrack& track);
