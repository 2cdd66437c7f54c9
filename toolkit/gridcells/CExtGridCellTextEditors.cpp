// The editors of the masked, locale number and locale currency cells.
#include "CExtGridCellStringMasked.h"
#include "CExtGridCellSystemNumberCurrencyBase.h"
#include "CExtGridInplaceTextEditors.h"
#include "CExtGridWnd.h"

namespace
{
// The cell whose editor this one replaces, as the grid has it (-1 when none).
void PreviousEditedCell(CExtGridBaseWnd& wnd, LONG& nPrevColNo, LONG& nPrevRowNo)
{
    nPrevColNo = nPrevRowNo = -1;
    if (const auto* pGrid = dynamic_cast<const CExtGridWnd*>(&wnd))
    {
        nPrevColNo = pGrid->InplaceEditingColumnGet();
        nPrevRowNo = pGrid->InplaceEditingRowGet();
    }
}

template <class TEditor>
void NumberFormatTo(const CExtGridCellSystemNumberCurrencyBase& cell, TEditor& edit)
{
    double dMin = 0.0, dMax = 0.0;
    cell.RangeGet(&dMin, &dMax);
    const INT nDigits = cell.MaxIntegerDigitsGet();
    edit.SetMaxWholeDigits(nDigits);
    edit.SetFractionDigits(cell.FractionDigitsGet());
    edit.AllowNegative(cell.NegativeValuesAllowGet());
    edit.SetRange(dMin, dMax);
}
} // namespace

HWND CExtGridCellStringMasked::CreateInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                                 LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                 const RECT& rcEditor)
{
    LONG nPrevColNo = -1, nPrevRowNo = -1;
    PreviousEditedCell(wnd, nPrevColNo, nPrevRowNo);
    auto* pEdit = new CExtGridInplaceEditMasked(pWndParent, wnd, *this, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                nColType, nRowType, rcCellExtra, rcCell, rcEditor, nPrevColNo,
                                                nPrevRowNo);
    pEdit->MaskFrom(*this);
    return pEdit->InplaceCreate();
}

HWND CExtGridCellSystemNumberCurrencyBase::CreateInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wnd,
                                                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                             LONG nRowNo, INT nColType, INT nRowType,
                                                             const RECT& rcCellExtra, const RECT& rcCell,
                                                             const RECT& rcEditor)
{
    LONG nPrevColNo = -1, nPrevRowNo = -1;
    PreviousEditedCell(wnd, nPrevColNo, nPrevRowNo);
    if (IsCurrency() != 0)
    {
        auto* pEdit = new CExtGridInplaceEditSystemCurrency(pWndParent, wnd, *this, nVisibleColNo, nVisibleRowNo,
                                                            nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                            rcEditor, nPrevColNo, nPrevRowNo);
        NumberFormatTo(*this, *pEdit);
        return pEdit->InplaceCreate();
    }
    auto* pEdit = new CExtGridInplaceEditSystemNumber(pWndParent, wnd, *this, nVisibleColNo, nVisibleRowNo, nColNo,
                                                      nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcEditor,
                                                      nPrevColNo, nPrevRowNo);
    NumberFormatTo(*this, *pEdit);
    return pEdit->InplaceCreate();
}
