// The editors of the masked, locale number and locale currency cells.
#include "CExtGridCellStringMasked.h"
#include "CExtGridCellSystemNumberCurrencyBase.h"
#include "CExtGridInplaceTextEditors.h"
#include "CExtGridWnd.h"

#include <cmath>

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

// The editor of a locale number or currency cell: once its window is made it takes the digit
// limits, the negative-values switch, in rich-edit mode the six part colours, the range and
// last the value from the cell.
template <class TEditor>
class CellNumberEditor : public TEditor
{
public:
    using TEditor::TEditor;

protected:
    bool InplaceControlCreated() override
    {
        const auto& cell = static_cast<const CExtGridCellSystemNumberCurrencyBase&>(this->m_cell);
        const double dValue = cell.DoubleGet();
        // A value with more whole digits than the cell's limit (set by code) is shown in full:
        // the edit gets room for them, so that opening and committing it keeps the value.
        INT nDigits = cell.MaxIntegerDigitsGet();
        CString strWhole;
        strWhole.Format("%.0f", std::trunc(std::fabs(dValue)));
        if (std::isfinite(dValue) && strWhole.GetLength() > nDigits)
            nDigits = strWhole.GetLength();
        this->SetMaxWholeDigits(nDigits);
        this->SetFractionDigits(cell.FractionDigitsGet());
        this->AllowNegative(cell.NegativeValuesAllowGet());
        if ((cell.GetStyleEx() & 0x800000) != 0)
        {
            this->SetWholePartColor(cell.IntegerPartColorGet());
            this->SetFractionPartColor(cell.FractionPartColorGet());
            this->SetGroupSeparatorColor(cell.GroupSeparatorColorGet());
            this->SetDecimalSeparatorColor(cell.DecimalSeparatorColorGet());
            this->SetSignColor(cell.NegativeSignColorGet());
            this->SetBracketsColor(cell.BracketsColorGet());
        }
        double dMin = 0.0, dMax = 0.0;
        cell.RangeGet(&dMin, &dMax);
        this->SetRange(dMin, dMax);
        this->SetValue(dValue);
        return true;
    }
};

// True when pEditor is a TEditor; bEdited then tells whether its text differs from the text it
// started with.
template <class TEditor>
bool EditorTextEdited(CWnd* pEditor, bool& bEdited)
{
    const auto* pTyped = dynamic_cast<const TEditor*>(pEditor);
    if (pTyped == nullptr)
        return false;
    CString strCurrent, strInitial;
    pTyped->TextsGet(strCurrent, strInitial);
    bEdited = strCurrent != strInitial;
    return true;
}

template <class TEditor>
HWND CellNumberEditorCreate(CExtGridCellSystemNumberCurrencyBase& cell, CWnd* pWndParent, CExtGridBaseWnd& wnd,
                            LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                            INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
{
    LONG nPrevColNo = -1, nPrevRowNo = -1;
    PreviousEditedCell(wnd, nPrevColNo, nPrevRowNo);
    CellNumberEditor<TEditor>* pEdit = nullptr;
    try
    {
        pEdit = new CellNumberEditor<TEditor>(pWndParent, wnd, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                              nColType, nRowType, rcCellExtra, rcCell, rcEditor, nPrevColNo,
                                              nPrevRowNo);
    }
    catch (CException* e)
    {
        e->Delete();
        return nullptr;
    }
    if ((cell.GetStyleEx() & 0x800000) != 0)
        pEdit->WindowClassSet("RICHEDIT");
    return pEdit->InplaceCreate();
}
} // namespace

HWND CExtGridCellStringMasked::CreateInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                                 LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                 const RECT& rcEditor)
{
    LONG nPrevColNo = -1, nPrevRowNo = -1;
    PreviousEditedCell(wnd, nPrevColNo, nPrevRowNo);
    CExtGridInplaceEditMasked* pEdit = nullptr;
    try
    {
        pEdit = new CExtGridInplaceEditMasked(pWndParent, wnd, *this, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                              nColType, nRowType, rcCellExtra, rcCell, rcEditor, nPrevColNo,
                                              nPrevRowNo);
        pEdit->MaskFrom(*this);
    }
    catch (CException* e)
    {
        e->Delete();
        delete pEdit;
        return nullptr;
    }
    return pEdit->InplaceCreate();
}

HWND CExtGridCellSystemNumberCurrencyBase::CreateInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wnd,
                                                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                             LONG nRowNo, INT nColType, INT nRowType,
                                                             const RECT& rcCellExtra, const RECT& rcCell,
                                                             const RECT& rcEditor)
{
    if (IsCurrency() != 0)
        return CellNumberEditorCreate<CExtGridInplaceEditSystemCurrency>(*this, pWndParent, wnd, nVisibleColNo,
                                                                         nVisibleRowNo, nColNo, nRowNo, nColType,
                                                                         nRowType, rcCellExtra, rcCell, rcEditor);
    return CellNumberEditorCreate<CExtGridInplaceEditSystemNumber>(*this, pWndParent, wnd, nVisibleColNo,
                                                                   nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                                   rcCellExtra, rcCell, rcEditor);
}

void CExtGridCellSystemNumberCurrencyBase::OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd& wnd,
                                                                       LONG nColNo, LONG nRowNo, INT nColType,
                                                                       INT nRowType, LPCSTR lpszText, bool bApply)
{
    // The editor shows the value cut to the digits the cell allows (and its text holds six
    // decimals at most), so its text is put to the cell only once it was edited: opening the
    // editor and leaving it keeps the value as it was. The grid hears of the commit all the same.
    bool bEdited = true;
    CWnd* pEditor = CWnd::FromHandlePermanent(hWndEditor);
    if (!EditorTextEdited<CExtGridInplaceEditSystemNumber>(pEditor, bEdited))
        EditorTextEdited<CExtGridInplaceEditSystemCurrency>(pEditor, bEdited);
    if (bApply && !bEdited)
    {
        if (CExtGridWnd* pGrid = GridWndOf(wnd))
            pGrid->OnGridCellInplaceControlTextChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType,
                                                       lpszText, bApply);
        return;
    }
    CExtGridCellEx::OnInplaceControlTextChanged(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, lpszText, bApply);
}
