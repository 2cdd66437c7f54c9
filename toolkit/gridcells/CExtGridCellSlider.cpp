/*
 * Holds a position with its trackbar settings and passes both to an in-place slider. When the
 * editor is created it gets the range, the step sizes and a start position read from the value.
 * While the slider moves, its changes come back through OnInplaceControlSliderChanged, which
 * stores an applied position and tells the grid.
 */
#include "CExtGridCellSlider.h"

#include "CExtGridInplaceEditors.h"
#include "CExtGridWnd.h"
#include "ExtGridCellValueEditor.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellSlider, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

CExtGridCellSlider::CExtGridCellSlider(CExtGridDataProvider* pDataProvider) : CExtGridCellVariant(pDataProvider)
{
    // A new cell holds the number 0, so the editor's start position can be read without a
    // conversion.
    AssignInt32(0);
}

CExtGridCellSlider::~CExtGridCellSlider() = default;

CExtGridCell* CExtGridCellSlider::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellSlider::Serialize(CArchive& ar)
{
    CExtGridCellVariant::Serialize(ar);
    // Both branches name the four fields in the same order; a field added to one has to be added
    // to the other at the same place.
    if (ar.IsStoring())
        ar << m_nLineSize << m_nPageSize << m_nMin << m_nMax;
    else
        ar >> m_nLineSize >> m_nPageSize >> m_nMin >> m_nMax;
}

void CExtGridCellSlider::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellVariant::Assign(other);
    if (const auto* p = dynamic_cast<const CExtGridCellSlider*>(&other))
    {
        m_nLineSize = p->m_nLineSize;
        m_nPageSize = p->m_nPageSize;
        m_nMin = p->m_nMin;
        m_nMax = p->m_nMax;
        return;
    }
    // A source that is no slider has no trackbar settings, so the initial values from the class
    // declaration return. The two sets of numbers have to be kept in step.
    m_nLineSize = 1;
    m_nPageSize = 20;
    m_nMin = 0;
    m_nMax = 100;
}

void CExtGridCellSlider::OnInplaceControlSliderChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                       LONG nRowNo, INT nColType, INT nRowType, INT nPos, bool bApply)
{
    // The value is stored before the grid is told, so a handler reading the cell finds the new
    // position. Without bApply the grid gets the position while the cell keeps its value.
    if (bApply)
        AssignInt32(nPos);
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlSliderChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType, nPos,
                                                     bApply);
}

namespace
{
// The position the editor starts at: the value as a 32-bit number, 0 for an undefined or empty
// cell or a value that is no number.
LONG SliderEditorStartGet(const CExtGridCellSlider& cell)
{
    if (cell.IsUndefined() || cell.IsEmpty())
        return 0;
    const VARIANT* pValue = cell.ValuePtr();
    if (pValue->vt == VT_I4)
        return pValue->lVal;
    // The conversion writes into a separate variant and leaves the cell's own value alone. The
    // text "42" starts the slider at 42; a text that is no number leaves nPos at 0.
    VARIANT var;
    ::VariantInit(&var);
    LONG nPos = 0;
    if (SUCCEEDED(::VariantChangeType(&var, const_cast<VARIANT*>(pValue), 0, VT_I4)))
        nPos = var.lVal;
    ::VariantClear(&var);
    return nPos;
}
} // namespace

HWND CExtGridCellSlider::OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                                LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                const RECT& rcEditor)
{
    // The setup lambda captures this call's variables by reference, so it must not be kept beyond
    // the call.
    return CExtGridCellValueHooks::EditorCreate<CExtGridInplaceSlider>(
        *this, 0xA0000000,
        [&](CExtGridInplaceSlider& editor) {
            editor.m_nStartPos = (int)SliderEditorStartGet(*this);
            editor.m_nRangeMin = (int)m_nMin;
            editor.m_nRangeMax = (int)m_nMax;
            editor.m_nLineSize = (int)m_nLineSize;
            editor.m_nPageSize = (int)m_nPageSize;
        },
        [](CExtGridInplaceSlider&) {}, pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
        nRowType, rcCellExtra, rcCell, rcEditor);
}
