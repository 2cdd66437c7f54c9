/*
 * Copies report grid columns: Assign adds the grid pointer, name and category to what the header
 * filter cell copies.
 */
#include "CExtReportGridColumn.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtReportGridColumn, CExtGridCellHeaderFilter, VERSIONABLE_SCHEMA | 1)

CExtReportGridColumn::CExtReportGridColumn(CExtGridDataProvider* pDataProvider)
    : CExtGridCellHeaderFilter(pDataProvider)
{
}

CExtReportGridColumn::~CExtReportGridColumn() = default;

CExtGridCell* CExtReportGridColumn::Clone(IMalloc* pMalloc) const
{
    return CloneCellT(*this, pMalloc);
}

void CExtReportGridColumn::Assign(const CExtGridCell& other)
{
    CExtGridCellHeaderFilter::Assign(other);
    // A source of another cell type supplies only the base part; this column then keeps its own
    // grid, name and category.
    if (const auto* pOther = dynamic_cast<const CExtReportGridColumn*>(&other)) {
        m_pReportGrid = pOther->m_pReportGrid;
        m_strColumnName = pOther->m_strColumnName;
        m_strCategoryName = pOther->m_strCategoryName;
    }
}
