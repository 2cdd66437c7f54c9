/*
 * Keeps the report grid's two style words and its columns. ColumnRegister appends a grid column
 * and marks its header cell with this grid; ColumnGetAt accepts only cells with that mark, and
 * PmIsLastReportColumn builds on ColumnGetAt.
 */
#include "CExtReportGridWnd.h"

IMPLEMENT_DYNCREATE(CExtReportGridWnd, CExtGridWnd)

CExtReportGridWnd::CExtReportGridWnd() = default;

CExtReportGridWnd::~CExtReportGridWnd() = default;

DWORD CExtReportGridWnd::ReportStyleModify(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const DWORD dwOld = m_dwReportStyle;
    // Removal comes first, so a bit in both arguments ends up set: from 0x1E, adding 0x01 and
    // removing 0x03 gives 0x1D.
    m_dwReportStyle = (dwOld & ~dwRemove) | dwAdd;
    if (bRedraw && GetSafeHwnd() != nullptr)
        Invalidate();
    return dwOld;
}

DWORD CExtReportGridWnd::ReportStyleExModify(DWORD dwAdd, DWORD dwRemove, bool bRedraw)
{
    const DWORD dwOld = m_dwReportStyleEx;
    m_dwReportStyleEx = (dwOld & ~dwRemove) | dwAdd;
    if (bRedraw && GetSafeHwnd() != nullptr)
        Invalidate();
    return dwOld;
}

CExtReportGridColumn* CExtReportGridWnd::ColumnRegister(const char* strName, const char* strCategory, bool bRedraw,
                                                        CRuntimeClass* pColumnClass)
{
    if (pColumnClass == nullptr)
        pColumnClass = RUNTIME_CLASS(CExtReportGridColumn);
    // Tested before the grid is touched, so a wrong class adds no column.
    if (!pColumnClass->IsDerivedFrom(RUNTIME_CLASS(CExtReportGridColumn)))
        return nullptr;
    const LONG nColNo = ColumnCountGet();
    if (!ColumnInsert(nColNo, 1, false))
        return nullptr;
    if (OuterRowCountTopGet() < 1)
        OuterRowCountTopSet(1, false);
    auto* pColumn = dynamic_cast<CExtReportGridColumn*>(GetCell(nColNo, 0, 0, -1, pColumnClass));
    if (pColumn == nullptr) {
        // Takes the appended column back, since it has no header cell to represent it.
        ColumnRemove(nColNo, 1, false);
        return nullptr;
    }
    pColumn->ReportGridSet(this);
    pColumn->ColumnNameSet(strName);
    pColumn->CategoryNameSet(strCategory);
    if (bRedraw && GetSafeHwnd() != nullptr)
        Invalidate();
    return pColumn;
}

CExtReportGridColumn* CExtReportGridWnd::ColumnGetAt(LONG nColNo) const
{
    if (nColNo < 0 || nColNo >= ColumnCountGet() || OuterRowCountTopGet() < 1)
        return nullptr;
    auto* pColumn = dynamic_cast<CExtReportGridColumn*>(
        const_cast<CExtReportGridWnd*>(this)->GetCell(nColNo, 0, 0, -1));
    return pColumn != nullptr && pColumn->PmGetReportGrid() == this ? pColumn : nullptr;
}

bool CExtReportGridWnd::PmIsLastReportColumn(const CObject* pColumn) const
{
    const LONG nCount = ColumnCountGet();
    // Null is ruled out first: ColumnGetAt also returns null for an unregistered last column, and
    // the two would compare equal.
    return pColumn != nullptr && nCount > 0 && ColumnGetAt(nCount - 1) == pColumn;
}
