#include "CExtGridCellSlider.h"

#include "CExtGridWnd.h"
#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellSlider, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

CExtGridCellSlider::CExtGridCellSlider(CExtGridDataProvider* pDataProvider) : CExtGridCellVariant(pDataProvider)
{
    AssignInt32(0);
}

CExtGridCellSlider::~CExtGridCellSlider() = default;

CExtGridCell* CExtGridCellSlider::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellSlider::Serialize(CArchive& ar)
{
    CExtGridCellVariant::Serialize(ar);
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
    m_nLineSize = 1;
    m_nPageSize = 20;
    m_nMin = 0;
    m_nMax = 100;
}

void CExtGridCellSlider::OnInplaceControlSliderChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo,
                                                       LONG nRowNo, INT nColType, INT nRowType, INT nPos, bool bApply)
{
    if (bApply)
        AssignInt32(nPos);
    if (CExtGridWnd* pGrid = GridWndOf(wnd))
        pGrid->OnGridCellInplaceControlSliderChanged(*this, hWndEditor, nColNo, nRowNo, nColType, nRowType, nPos,
                                                     bApply);
}
