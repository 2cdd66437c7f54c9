// Helpers of the provider tests: an events sink that writes down what it hears, and readers of
// the integer values a provider holds.
#pragma once

#include <ExtGridDataProvider.h>

#include "GridTestCell.h"

#include <string>
#include <vector>

class CGridEventsRecorder : public CExtGridDataProvider::IDataProviderEvents
{
public:
    std::vector<std::string> log;
    void OnSortEnter(bool bColumns) override { log.push_back(std::string("enter ") + (bColumns ? "c" : "r")); }
    void OnSortLeave(bool bColumns) override { log.push_back(std::string("leave ") + (bColumns ? "c" : "r")); }
    void OnSeriesSwap(bool bColumns, ULONG a, ULONG b, ULONG n) override
    {
        log.push_back(std::string("swap ") + (bColumns ? "c " : "r ") + std::to_string(a) + " " + std::to_string(b)
                      + " #" + std::to_string(n));
    }
    void OnSeriesMove(bool bColumns, ULONG a, ULONG b) override
    {
        log.push_back(std::string("move ") + (bColumns ? "c " : "r ") + std::to_string(a) + " " + std::to_string(b));
    }
};

// The value of the test cell at a position, -1 for an empty position (nothing is created).
inline int GridValueAt(CExtGridDataProvider& provider, ULONG nColNo, ULONG nRowNo)
{
    CExtGridCell* pCell = provider.CellGet(nColNo, nRowNo, nullptr, false, true);
    CGridTestCell* p = DYNAMIC_DOWNCAST(CGridTestCell, pCell);
    return p ? p->m_nValue : -1;
}

inline std::vector<int> GridColumnValues(CExtGridDataProvider& provider, ULONG nColNo)
{
    std::vector<int> v;
    for (ULONG r = 0; r < provider.RowCountGet(); ++r)
        v.push_back(GridValueAt(provider, nColNo, r));
    return v;
}

inline std::vector<int> GridRowValues(CExtGridDataProvider& provider, ULONG nRowNo)
{
    std::vector<int> v;
    for (ULONG c = 0; c < provider.ColumnCountGet(); ++c)
        v.push_back(GridValueAt(provider, c, nRowNo));
    return v;
}

// A test cell at the position (made there when the position is empty) takes the value.
inline bool GridPut(CExtGridDataProvider& provider, ULONG nColNo, ULONG nRowNo, int nValue, LPCSTR lpszText = "")
{
    CGridTestCell* p = DYNAMIC_DOWNCAST(CGridTestCell, provider.CellGet(nColNo, nRowNo, RUNTIME_CLASS(CGridTestCell)));
    if (p == nullptr)
        return false;
    p->ValueSet(nValue, lpszText);
    return true;
}
