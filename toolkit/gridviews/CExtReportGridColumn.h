// CExtReportGridColumn: a column of a report grid, the header cell of its column. So far the
// start-up registrations it takes part in, the report grid it belongs to (which the looks ask
// about its style and last column) and its name and category; the rest of the class is built
// with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellHeaderFilter.h"
#include "ExtPaintGridQuery.h"

class CExtReportGridColumn : public CExtGridCellHeaderFilter, public CExtPmReportColumnGridQuery
{
    DECLARE_SERIAL(CExtReportGridColumn)
public:
    explicit CExtReportGridColumn(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtReportGridColumn() override;

    // Copies made by the provider stay report columns of the same grid, name and category.
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void Assign(const CExtGridCell& other) override;

    // The report grid the column is registered with (null while it is in none).
    const CExtPmReportGridQuery* PmGetReportGrid() const override { return m_pReportGrid; }
    void ReportGridSet(const CExtPmReportGridQuery* pReportGrid) { m_pReportGrid = pReportGrid; }
    const CString& ColumnNameGet() const { return m_strColumnName; }
    void ColumnNameSet(const char* strName) { m_strColumnName = strName != nullptr ? strName : ""; }
    const CString& CategoryNameGet() const { return m_strCategoryName; }
    void CategoryNameSet(const char* strCategory) { m_strCategoryName = strCategory != nullptr ? strCategory : ""; }

protected:
    const CExtPmReportGridQuery* m_pReportGrid = nullptr;
    CString m_strColumnName;
    CString m_strCategoryName;
};
