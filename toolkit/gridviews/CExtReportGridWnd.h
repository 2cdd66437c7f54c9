// CExtReportGridWnd: the report grid, records shown in columns registered by name and
// category. So far its class record, its two report style words, the registration of its
// columns (each a header cell of the top header row that knows its grid) and what it tells the
// paint manager; grouping, sorting, the column chooser and the group area come with its
// subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtGridWnd.h"
#include "CExtReportGridColumn.h"
#include "ExtPaintGridQuery.h"

class CExtReportGridWnd : public CExtGridWnd, public CExtPmReportGridQuery
{
    DECLARE_DYNCREATE(CExtReportGridWnd)
public:
    CExtReportGridWnd();
    ~CExtReportGridWnd() override;

    // Report style: 0x01 preview rows, 0x02 bar look, 0x04 collapse after regrouping, 0x08
    // context menu, 0x10 its Columns submenu, 0x20 second caption font, 0x40 grouped columns
    // stay in the header, 0x80 the last active column may be hidden; 0x1000 the last column
    // draws no separator at its right edge.
    DWORD ReportStyleGet() const { return m_dwReportStyle; }
    DWORD ReportStyleModify(DWORD dwAdd, DWORD dwRemove = 0, bool bRedraw = true);
    // The second style word; its bits 0 and 1 ask the look for framed column headers.
    DWORD ReportStyleExGet() const { return m_dwReportStyleEx; }
    DWORD ReportStyleExModify(DWORD dwAdd, DWORD dwRemove = 0, bool bRedraw = true);

    // Appends a grid column whose header cell (in the top header row, made when missing) is a
    // new column of the given class (null: CExtReportGridColumn; a class not derived from it:
    // nothing) named strName in strCategory. Returns the column, null on failure.
    virtual CExtReportGridColumn* ColumnRegister(const char* strName, const char* strCategory,
                                                 bool bRedraw = false, CRuntimeClass* pColumnClass = nullptr);
    // The header cell of column nColNo, null when it is not a registered column.
    CExtReportGridColumn* ColumnGetAt(LONG nColNo) const;

    // What the paint manager asks.
    DWORD PmGetReportGridStyle() const override { return ReportStyleGet(); }
    DWORD PmGetReportHeaderFlags() const override { return ReportStyleExGet(); }
    bool PmIsLastReportColumn(const CObject* pColumn) const override;

protected:
    DWORD m_dwReportStyle = 0x1E;
    DWORD m_dwReportStyleEx = 0;
};
