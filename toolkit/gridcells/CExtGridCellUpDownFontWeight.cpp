/*
 * Keeps a font weight from 1 to 900 in the number cell's value. The three ways to change it are
 * each bounded here: spin steps by the two enabled queries, typed text by the input check, and the
 * list by its fixed weights. Filling the list attaches the plain number to each line, and the
 * choice handler reads that number back and stores it as text through the ordinary text setter.
 */
#include "CExtGridCellUpDownFontWeight.h"
#include "CExtGridCellPopupChoice.h"

#include "CExtGridWnd.h"
#include "../popups/CExtPopupInplaceListBox.h"
#include "ExtStartup.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellUpDownFontWeight, CExtGridCellUpDown, VERSIONABLE_SCHEMA | 1)

namespace
{
LONG FontWeightValueOf(const CExtGridCellVariant& cell)
{
    // Reads the first four bytes of the value union as they are, without looking at the type, so
    // the cell has to hold a 32-bit integer such as the 400 set by the constructor.
    LONG n = 0;
    std::memcpy(&n, &cell.bVal, 4);
    return n;
}
} // namespace

CExtGridCellUpDownFontWeight::CExtGridCellUpDownFontWeight(CExtGridDataProvider* pDataProvider)
    : CExtGridCellUpDown(pDataProvider)
{
    // A drop-down button.
    ModifyStyle(0x2000000, 0);
    AssignInt32(400);
}

CExtGridCellUpDownFontWeight::~CExtGridCellUpDownFontWeight() = default;

CExtGridCell* CExtGridCellUpDownFontWeight::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

bool CExtGridCellUpDownFontWeight::OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                           INT nColType, INT nRowType)
{
    bool bResult = false;
    // A handler reached through the hook has the first say; if it answers, the limit of 900 is not
    // applied.
    if (GridCellStepHookAnswered(GridCellStepHook::QueryIncrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    if (FontWeightValueOf(*this) >= 900)
        return false;
    return CExtGridCellUpDown::OnQueryEnabledIncrement(wnd, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellUpDownFontWeight::OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                                           INT nColType, INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::QueryDecrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    // The lowest weight is 1, not 100: steps and typing may reach values that the list does not
    // offer.
    if (FontWeightValueOf(*this) <= 1)
        return false;
    return CExtGridCellUpDown::OnQueryEnabledDecrement(wnd, nColNo, nRowNo, nColType, nRowType);
}

HRESULT CExtGridCellUpDownFontWeight::CheckTextInput(LPCSTR lpszText) const
{
    // The base check comes first, so text that is no number is refused before atoi sees it.
    const HRESULT hr = CExtGridCellUpDown::CheckTextInput(lpszText);
    if (FAILED(hr))
        return hr;
    // One unsigned comparison tests both ends: 900 gives 899 and passes, 901 gives 900 and fails,
    // and 0 wraps to 4294967295 and fails.
    if ((unsigned)(atoi(lpszText) - 1) > 899u)
        return E_INVALIDARG;
    return hr;
}

void CExtGridCellUpDownFontWeight::ListValuesGet(std::vector<CString>& arrTexts, std::vector<INT>& arrValues) const
{
    static const char* const kTexts[] = {"100 - Thin",   "200 - Ultra Light", "300 - Light",
                                         "400 - Normal", "500 - Medium",      "600 - Semi Bold",
                                         "700 - Bold",   "800 - Ultra Bold",  "900 - Heavy"};
    arrTexts.clear();
    arrValues.clear();
    for (int i = 0; i < 9; ++i)
    {
        arrTexts.push_back(kTexts[i]);
        arrValues.push_back(100 * (i + 1));
    }
}

bool CExtGridCellUpDownFontWeight::OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox,
                                                             CExtGridCellPopupTrack& track)
{
    if (CExtGridWnd* pGrid = GridWndOf(track.m_wndGrid))
        if (pGrid->OnGridCellPopupListBoxInitContent(*this, wndListBox, track))
            return true;
    std::vector<CString> arrTexts;
    std::vector<INT> arrValues;
    ListValuesGet(arrTexts, arrValues);
    const LONG nCurrent = FontWeightValueOf(*this);
    // ListValuesGet is virtual, so an override may return lists of different lengths; the loop
    // stops at the shorter one.
    for (size_t i = 0; i < arrTexts.size() && i < arrValues.size(); ++i)
    {
        const int nIndex = (int)wndListBox.SendMessage(LB_ADDSTRING, 0, (LPARAM)(LPCSTR)arrTexts[i]);
        // A negative index is the list box's error answer; that line is left out and the rest
        // still go in.
        if (nIndex < 0)
            continue;
        wndListBox.SendMessage(LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)arrValues[i]);
        if (arrValues[i] == nCurrent)
            wndListBox.SendMessage(LB_SETCURSEL, (WPARAM)nIndex, 0);
    }
    // With a weight that is not listed, such as 450, nothing was selected and this is LB_ERR (-1).
    track.m_nItemInitial = (INT)wndListBox.SendMessage(LB_GETCURSEL);
    return true;
}

bool CExtGridCellUpDownFontWeight::OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox,
                                                          CExtGridCellPopupTrack& track)
{
    return GridCellPopupChoiceApply(*this, wndListBox, track, false, [&](int nSel, const CString&) {
        // The number comes from the item data because the line's text, "700 - Bold", would not
        // convert to a number. Passing false to TextSet keeps the cell's numeric type.
        CString strValue;
        strValue.Format("%d", (int)wndListBox.SendMessage(LB_GETITEMDATA, (WPARAM)nSel, 0));
        TextSet(strValue, false);
        return true;
    });
}
