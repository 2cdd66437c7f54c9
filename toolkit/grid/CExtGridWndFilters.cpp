// CExtGridWnd: header filters. Filter cells in an outer row filter the rows by the values of
// their column, in an outer column the columns by their row's values; a filtered series is
// hidden through the provider's mapping. Every operation here is written once for both
// directions: bRows picks filter cells in an outer row (filtering rows).
#include "CExtGridWnd.h"

#include "CExtGridCell.h"
#include "ExtGridFilterCell.h"

namespace
{
CExtGridFilterCellAccess* GridFilterOf(CExtGridCell* pCell)
{
    return pCell != nullptr ? dynamic_cast<CExtGridFilterCellAccess*>(pCell) : nullptr;
}

// The class of the toolkit's header-filter cell, registered by the cells' library.
CRuntimeClass* GridFilterCellClass()
{
    static CRuntimeClass* s_pClass = CRuntimeClass::FromName("CExtGridCellHeaderFilter");
    return s_pClass;
}

// The filter cells of one outer series and how the data beside them is reached.
struct GridFilterLine
{
    CExtGridWnd& wnd;
    bool bRows;  // cells in an outer row, filtering rows
    bool bFirst; // top or left side
    LONG nOuter;

    // The series the filters run along (columns for an outer row) and those they filter.
    LONG AlongCount() const { return bRows ? wnd.ColumnCountGet() : wnd.RowCountGet(); }
    LONG FilteredCount() const { return bRows ? wnd.RowCountGet() : wnd.ColumnCountGet(); }
    LONG SideCount() const
    {
        return bRows ? (bFirst ? wnd.OuterRowCountTopGet() : wnd.OuterRowCountBottomGet())
                     : (bFirst ? wnd.OuterColumnCountLeftGet() : wnd.OuterHeaderCountGet());
    }
    CExtGridCell* HeaderCell(LONG nAlong, CRuntimeClass* pInitRTC = nullptr) const
    {
        const INT nSide = bFirst ? -1 : 1;
        return bRows ? wnd.GetCell(nAlong, nOuter, 0, nSide, pInitRTC) : wnd.GetCell(nOuter, nAlong, nSide, 0, pInitRTC);
    }
    CExtGridFilterCellAccess* Filter(LONG nAlong) const { return GridFilterOf(HeaderCell(nAlong)); }
    CExtGridCell* DataCell(LONG nAlong, LONG nFiltered) const
    {
        return bRows ? wnd.GetCell(nAlong, nFiltered) : wnd.GetCell(nFiltered, nAlong);
    }
    // The indices along the line holding a filter cell (bActiveOnly: an active one), ascending.
    void Collect(CArray<LONG, LONG>& arr, bool bActiveOnly) const
    {
        arr.RemoveAll();
        const LONG nCount = AlongCount();
        for (LONG i = 0; i < nCount; ++i)
            if (CExtGridFilterCellAccess* pFilter = Filter(i))
                if (!bActiveOnly || pFilter->IsFilterActive())
                    arr.Add(i);
    }
};

void GridFiltersApply(const GridFilterLine& line, bool bRedraw)
{
    CExtGridWnd& wnd = line.wnd;
    if (!(line.bRows ? wnd.ShowAllRows(false) : wnd.ShowAllColumns(false)))
        return;
    CArray<LONG, LONG> arrActive;
    line.Collect(arrActive, true);
    if (arrActive.GetSize() > 0)
        // From the last series back, so that hiding one leaves the indices before it alone.
        for (LONG n = line.FilteredCount() - 1; n >= 0; --n)
            for (INT_PTR k = 0; k < arrActive.GetSize(); ++k)
            {
                CExtGridCell* pData = line.DataCell(arrActive[k], n);
                CExtGridFilterCellAccess* pFilter = line.Filter(arrActive[k]);
                if (pData != nullptr && pFilter != nullptr && pFilter->IsCellFilteredOut(*pData))
                {
                    if (line.bRows)
                        wnd.HideRows(n, 1, false);
                    else
                        wnd.HideColumns(n, 1, false);
                    break;
                }
            }
    if (bRedraw && wnd.m_hWnd != nullptr)
    {
        wnd.RecalcScrollLayout();
        wnd.Invalidate();
        wnd.UpdateWindow();
    }
}

// Loads the stored state of every filter at the indices, all or none: a state that fails to
// load (cut short, a bad list) puts back what every filter held before, then the exception goes on.
void GridFiltersLoadAll(const GridFilterLine& line, const CArray<LONG, LONG>& arrIndices, CArchive& ar)
{
    CMemFile fileBefore(1024);
    {
        CArchive arBefore(&fileBefore, CArchive::store);
        for (INT_PTR i = 0; i < arrIndices.GetSize(); ++i)
            line.Filter(arrIndices[i])->FilterSerialize(arBefore);
        arBefore.Close();
    }
    try
    {
        for (INT_PTR i = 0; i < arrIndices.GetSize(); ++i)
            line.Filter(arrIndices[i])->FilterSerialize(ar);
    }
    catch (CException*)
    {
        fileBefore.SeekToBegin();
        CArchive arBefore(&fileBefore, CArchive::load);
        for (INT_PTR i = 0; i < arrIndices.GetSize(); ++i)
            line.Filter(arrIndices[i])->FilterSerialize(arBefore);
        throw;
    }
}

// Stored form: 0, the count n, the n indices, then each filter's own state.
bool GridFiltersSerialize(const GridFilterLine& line, CArchive& ar, bool bRedraw, bool bThrow)
{
    if (line.nOuter < 0 || line.nOuter >= line.SideCount())
        return false;
    CArray<LONG, LONG> arrIndices;
    line.Collect(arrIndices, false);
    bool bFailed = false;
    try
    {
        if (ar.IsStoring())
        {
            ar << (DWORD)0 << (DWORD)arrIndices.GetSize();
            for (INT_PTR i = 0; i < arrIndices.GetSize(); ++i)
                ar << arrIndices[i];
            for (INT_PTR i = 0; i < arrIndices.GetSize(); ++i)
                line.Filter(arrIndices[i])->FilterSerialize(ar);
            return true;
        }
        DWORD nVersion = 0, nCount = 0;
        ar >> nVersion;
        if (nVersion != 0)
            bFailed = true;
        else
        {
            ar >> nCount;
            bFailed = nCount != (DWORD)arrIndices.GetSize();
        }
        for (INT_PTR i = 0; !bFailed && i < arrIndices.GetSize(); ++i)
        {
            LONG nIndex = 0;
            ar >> nIndex;
            bFailed = nIndex != arrIndices[i];
        }
        if (!bFailed)
        {
            GridFiltersLoadAll(line, arrIndices, ar);
            GridFiltersApply(line, true);
            if (bRedraw && line.wnd.m_hWnd != nullptr)
            {
                line.wnd.RecalcScrollLayout();
                line.wnd.Invalidate();
            }
        }
    }
    catch (CException* e)
    {
        if (bThrow)
            throw;
        e->Delete();
        return false;
    }
    if (bFailed && bThrow)
        AfxThrowUserException();
    return !bFailed;
}

// The distinct texts of the series along a filter line at the indices given (the columns of an
// outer row): the line's filters are stored, every series they filter shown, the texts
// collected and the filters loaded back, which hides the filtered series again.
void GridCollectLineValues(const GridFilterLine& line, CExtArray<CString>& arrValues, const CArray<LONG, LONG>& arrAlong)
{
    CExtGridWnd& wnd = line.wnd;
    CMemFile file(1024);
    bool bStored = false;
    {
        CArchive ar(&file, CArchive::store, 4096);
        bStored = line.bRows ? wnd.SerializeRowFilters(ar, line.bFirst, line.nOuter, false, false)
                             : wnd.SerializeColumnFilters(ar, line.bFirst, line.nOuter, false, false);
        ar.Close();
    }
    // Only the version and a count of 0: no filter holds a state.
    bStored = bStored && file.GetLength() > 8;
    if (bStored)
        line.bRows ? wnd.ShowAllRows(false) : wnd.ShowAllColumns(false);
    const LONG nCount = line.FilteredCount();
    for (INT_PTR k = 0; k < arrAlong.GetSize(); ++k)
        for (LONG i = 0; i < nCount; ++i)
        {
            CExtGridCell* pCell = line.DataCell(arrAlong[k], i);
            if (pCell == nullptr)
                continue;
            CString strText;
            pCell->TextGet(strText);
            arrValues.InsertSortedUnique(strText);
        }
    if (bStored)
    {
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 4096);
        line.bRows ? wnd.SerializeRowFilters(ar, line.bFirst, line.nOuter, false, false)
                   : wnd.SerializeColumnFilters(ar, line.bFirst, line.nOuter, false, false);
    }
}

// The distinct texts of one series (a column when bColumn). The values of a column are those
// of the rows, which the filter cells of the top outer row 0 filter; those of a row, the
// columns the left outer column 0 filters.
bool GridCollectValues(CExtGridWnd& wnd, CExtArray<CString>& arrValues, bool bColumn, LONG nNo)
{
    CArray<LONG, LONG> arrAlong;
    arrAlong.Add(nNo);
    GridCollectLineValues(GridFilterLine{wnd, bColumn, true, 0}, arrValues, arrAlong);
    return true;
}

// The pop-up's list refilled from every series the filter cells of the line look at.
bool GridRefreshLineValues(const GridFilterLine& line, CExtArray<CString>& arrValues)
{
    arrValues.RemoveAll();
    CArray<LONG, LONG> arrAlong;
    line.Collect(arrAlong, false);
    GridCollectLineValues(line, arrValues, arrAlong);
    return true;
}

// Empties and refills the offered values of the filter cell in a header series at nNo (every
// index when negative).
void GridFillFilterValues(CExtGridWnd& wnd, bool bRowsOfHeaderColumn, LONG nNo, bool bFirstSide, LONG nHeader)
{
    if (nNo < 0)
    {
        const LONG nCount = bRowsOfHeaderColumn ? wnd.RowCountGet() : wnd.ColumnCountGet();
        for (LONG i = 0; i < nCount; ++i)
            GridFillFilterValues(wnd, bRowsOfHeaderColumn, i, bFirstSide, nHeader);
        return;
    }
    const INT nSide = bFirstSide ? -1 : 1;
    CExtGridCell* pCell = bRowsOfHeaderColumn ? wnd.GetCell(nHeader, nNo, nSide, 0, GridFilterCellClass())
                                              : wnd.GetCell(nNo, nHeader, 0, nSide, GridFilterCellClass());
    if (CExtGridFilterCellAccess* pFilter = GridFilterOf(pCell))
    {
        CExtArray<CString>& arrValues = pFilter->FilterKnownValuesGet();
        arrValues.RemoveAll();
        // The collection loads the filters' stored states back at its end, the cell's offered
        // values among them: the texts go into the cell once that is done.
        CExtArray<CString> arrCollected(false, true);
        if (bRowsOfHeaderColumn)
            wnd.CollectRowValues(arrCollected, nNo);
        else
            wnd.CollectColumnValues(arrCollected, nNo);
        arrValues.RemoveAll();
        for (INT_PTR i = 0; i < arrCollected.GetSize(); ++i)
            arrValues.InsertSortedUnique(arrCollected[i]);
    }
}
} // namespace

void CExtGridWnd::GetActiveRowFilters(LONG nOuterRow, bool bTop, CArray<LONG, LONG>& arrColumns)
{
    GridFilterLine{*this, true, bTop, nOuterRow}.Collect(arrColumns, true);
}

void CExtGridWnd::GetActiveColumnFilters(LONG nOuterColumn, bool bLeft, CArray<LONG, LONG>& arrRows)
{
    GridFilterLine{*this, false, bLeft, nOuterColumn}.Collect(arrRows, true);
}

void CExtGridWnd::ApplyRowFilters(LONG nOuterRow, LONG, bool bTop, void*, bool bRedraw)
{
    GridFiltersApply(GridFilterLine{*this, true, bTop, nOuterRow}, bRedraw);
}

void CExtGridWnd::ApplyColumnFilters(LONG nOuterColumn, LONG, bool bLeft, void*, bool bRedraw)
{
    GridFiltersApply(GridFilterLine{*this, false, bLeft, nOuterColumn}, bRedraw);
}

bool CExtGridWnd::SerializeRowFilters(CArchive& ar, bool bTop, LONG nOuterRow, bool bRedraw, bool bThrow)
{
    return GridFiltersSerialize(GridFilterLine{*this, true, bTop, nOuterRow}, ar, bRedraw, bThrow);
}

bool CExtGridWnd::SerializeColumnFilters(CArchive& ar, bool bLeft, LONG nOuterColumn, bool bRedraw, bool bThrow)
{
    return GridFiltersSerialize(GridFilterLine{*this, false, bLeft, nOuterColumn}, ar, bRedraw, bThrow);
}

bool CExtGridWnd::CollectColumnValues(CExtArray<CString>& arrValues, LONG nColNo)
{
    return GridCollectValues(*this, arrValues, true, nColNo);
}

bool CExtGridWnd::CollectRowValues(CExtArray<CString>& arrValues, LONG nRowNo)
{
    return GridCollectValues(*this, arrValues, false, nRowNo);
}

void CExtGridWnd::FillRowFilterValues(LONG nRowNo, bool bLeftHeader, LONG nHeaderColumn)
{
    GridFillFilterValues(*this, true, nRowNo, bLeftHeader, nHeaderColumn);
}

void CExtGridWnd::FillColumnFilterValues(LONG nColNo, bool bTopHeader, LONG nHeaderRow)
{
    GridFillFilterValues(*this, false, nColNo, bTopHeader, nHeaderRow);
}

bool CExtGridWnd::FindFilterSeries(bool bInRows, LONG nIndex, bool bFirstSide, LONG& nIndexOut, bool& bFirstSideOut)
{
    nIndexOut = -1;
    if ((GetScrollItemStyleEx() & GBSX_COUNTS_FROM_PROVIDER) != 0 || GetScrollMode(!bInRows) == 3)
        return false;
    auto anyActive = [](const GridFilterLine& line) {
        CArray<LONG, LONG> arrActive;
        line.Collect(arrActive, true);
        return arrActive.GetSize() > 0;
    };
    if (nIndex >= 0)
    {
        // The caller named the line: only a search reports where it found one.
        const GridFilterLine line{*this, bInRows, bFirstSide, nIndex};
        if (nIndex >= line.SideCount())
            return false;
        return anyActive(line);
    }
    for (bool bFirst : {true, false})
    {
        const LONG nSideCount = GridFilterLine{*this, bInRows, bFirst, 0}.SideCount();
        for (LONG n = 0; n < nSideCount; ++n)
        {
            const GridFilterLine line{*this, bInRows, bFirst, n};
            CArray<LONG, LONG> arrFilters;
            line.Collect(arrFilters, false);
            if (arrFilters.GetSize() == 0)
                continue;
            nIndexOut = n;
            bFirstSideOut = bFirst;
            return anyActive(line);
        }
    }
    return false;
}

bool CExtGridWnd::ClearHeaderFilters(bool bTop, bool bBottom, bool bLeft, bool bRight)
{
    bool bReset = false;
    const struct
    {
        bool bChosen, bRows, bFirst;
    } sides[] = {{bTop, true, true}, {bBottom, true, false}, {bLeft, false, true}, {bRight, false, false}};
    for (const auto& side : sides)
    {
        if (!side.bChosen)
            continue;
        const LONG nSideCount = GridFilterLine{*this, side.bRows, side.bFirst, 0}.SideCount();
        for (LONG n = 0; n < nSideCount; ++n)
        {
            const GridFilterLine line{*this, side.bRows, side.bFirst, n};
            CArray<LONG, LONG> arrActive;
            line.Collect(arrActive, true);
            for (INT_PTR i = 0; i < arrActive.GetSize(); ++i)
            {
                line.Filter(arrActive[i])->FilterReset();
                bReset = true;
            }
        }
    }
    if (!bReset)
        return false;
    ShowAllColumns(false);
    ShowAllRows(false);
    SelectionClear(false, false);
    FocusUnset(false);
    if (m_hWnd != nullptr)
    {
        RecalcScrollLayout();
        Invalidate();
        UpdateWindow();
    }
    return true;
}

void CExtGridWnd::RowFilterCellsPrepare(LONG nRowNo, bool bLeftSide, LONG nOuterColumn)
{
    FillRowFilterValues(nRowNo, bLeftSide, nOuterColumn);
}

void CExtGridWnd::ColumnFilterCellsPrepare(LONG nColNo, bool bTopSide, LONG nOuterRow)
{
    FillColumnFilterValues(nColNo, bTopSide, nOuterRow);
}

bool CExtGridWnd::RefreshRowFilters(CExtArray<CString>& arrValues, LONG nOuterRow, bool bTop)
{
    return RowFilterValuesRefresh(arrValues, *this, nOuterRow, bTop);
}

bool CExtGridWnd::RefreshColumnFilters(CExtArray<CString>& arrValues, LONG nOuterColumn, bool bLeft)
{
    return ColumnFilterValuesRefresh(arrValues, *this, nOuterColumn, bLeft);
}

bool CExtGridWnd::RowFilterValuesRefresh(CExtArray<CString>& arrValues, CExtGridWnd& wnd, LONG nOuterRow, bool bTop)
{
    return GridRefreshLineValues(GridFilterLine{wnd, true, bTop, nOuterRow}, arrValues);
}

bool CExtGridWnd::ColumnFilterValuesRefresh(CExtArray<CString>& arrValues, CExtGridWnd& wnd, LONG nOuterColumn,
                                            bool bLeft)
{
    return GridRefreshLineValues(GridFilterLine{wnd, false, bLeft, nOuterColumn}, arrValues);
}

void CExtGridWnd::OnHeaderFilterChanged(FilterPopup_t& popup, const FilterChange_t& change)
{
    const bool bRefresh = (popup.m_dwFlags & 1) != 0 && popup.m_pValues != nullptr;
    if (bRefresh)
        popup.m_dwFlags &= ~DWORD(2);
    if (change.m_bInOuterColumn)
    {
        if (bRefresh)
            RefreshColumnFilters(*popup.m_pValues, change.m_nOuterNo, change.m_bFirstSide);
        ApplyColumnFilters(change.m_nOuterNo, change.m_nInnerNo, change.m_bFirstSide, &popup, true);
    }
    else
    {
        if (bRefresh)
            RefreshRowFilters(*popup.m_pValues, change.m_nOuterNo, change.m_bFirstSide);
        ApplyRowFilters(change.m_nOuterNo, change.m_nInnerNo, change.m_bFirstSide, &popup, true);
    }
    if (m_hWnd != nullptr)
    {
        InvalidateRect(&change.m_rcRepaint, TRUE);
        UpdateWindow();
    }
}

void CExtGridWnd::OnFilterChanged(CExtGridCell&, CExtGridCellPopupTrack& track)
{
    // A header in an outer row filters the rows; one in an outer column, the columns.
    if (track.m_nColType == 0 && track.m_nRowType != 0)
        ApplyRowFilters(track.m_nRowNo, track.m_nColNo, track.m_nRowType < 0, nullptr, true);
    else if (track.m_nRowType == 0 && track.m_nColType != 0)
        ApplyColumnFilters(track.m_nColNo, track.m_nRowNo, track.m_nColType < 0, nullptr, true);
    if (m_hWnd != nullptr)
    {
        InvalidateRect(&track.m_rcCell, TRUE);
        UpdateWindow();
    }
}

bool CExtGridWnd::OnHeaderSortRequest(LONG, bool, bool, bool) { return false; }
