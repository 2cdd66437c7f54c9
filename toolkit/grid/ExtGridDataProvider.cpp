/*
 * Gives a data provider its fallback behaviour: no mapping, no join manager, no series swap, and
 * join notices that do nothing. The few methods with real work are built on the virtual calls a
 * concrete provider supplies. ForEach drives a range walker and fetches cells through CellGet,
 * DataStringCopy takes its memory from DataMemoryAlloc, and CellRangeClear is a special form of
 * CellRangeAssign.
 */
#include "ExtGridDataProvider.h"

#include "CExtGridCell.h"

#include <cstring>

// ---------------------------------------------------------------------------------------------
// CExtMDP_MappingAPI: by default a provider keeps no mapping.

bool CExtMDP_MappingAPI::ColumnMappingIsEnabled() const { return false; }
bool CExtMDP_MappingAPI::RowMappingIsEnabled() const { return false; }
bool CExtMDP_MappingAPI::ColumnMappingEnable(bool) { return false; }
bool CExtMDP_MappingAPI::RowMappingEnable(bool) { return false; }
LONG CExtMDP_MappingAPI::ColumnMapToData(ULONG) const { return 0; }
LONG CExtMDP_MappingAPI::RowMapToData(ULONG) const { return 0; }
LONG CExtMDP_MappingAPI::ColumnMapFromData(ULONG) const { return 0; }
LONG CExtMDP_MappingAPI::RowMapFromData(ULONG) const { return 0; }
bool CExtMDP_MappingAPI::ColumnHide(ULONG, ULONG) { return false; }
bool CExtMDP_MappingAPI::RowHide(ULONG, ULONG) { return false; }

// ---------------------------------------------------------------------------------------------
// CExtGridDataProvider

IMPLEMENT_DYNAMIC(CExtGridDataProvider, CObject)

CExtGridDataProvider::CExtGridDataProvider() : m_dwDataProviderFlags(0) {}

CExtGridDataProvider::~CExtGridDataProvider() = default;

void CExtGridDataProvider::Serialize(CArchive&) {}

CExtGridCell* CExtGridDataProvider::CellGetSeriesMapped(ULONG nColNo, ULONG nRowNo, bool)
{
    // With no mapping both numbers already are data numbers, so the flag is ignored; a missing
    // cell may be made from its column's default.
    return CellGet(nColNo, nRowNo, nullptr, true, true);
}

bool CExtGridDataProvider::FirstRecordInView(bool bHorizontal)
{
    return FirstRecordInViewQuery(bHorizontal);
}

bool CExtGridDataProvider::LastRecordInView(bool bHorizontal)
{
    return LastRecordInViewQuery(bHorizontal);
}

bool CExtGridDataProvider::SeriesSwap(ULONG, ULONG, ULONG&, IDataProviderEvents*, bool)
{
    return false;
}

bool CExtGridDataProvider::ForEach(const GridCellRangeArray& arrRanges, IDataProviderForEachCallBack* pCallBack,
                                   DWORD dwParam, ULONG* pnVisitIndex, ULONG* pnColNo, ULONG* pnRowNo,
                                   CRuntimeClass* pInitRTC, bool bFromDefault, bool bColumnDefault)
{
    // The outputs are reset before the callback is checked, so even a refused call leaves 0, -1
    // and -1 in them.
    if (pnVisitIndex != nullptr)
        *pnVisitIndex = 0;
    if (pnColNo != nullptr)
        *pnColNo = (ULONG)-1;
    if (pnRowNo != nullptr)
        *pnRowNo = (ULONG)-1;
    if (pCallBack == nullptr)
        return false;
    ULONG nVisit = 0;
    // The visit index counts positions, not cells: it advances in the loop header, so a skipped
    // position uses up a number. If the first position has no cell and the second has one, the
    // first callback gets index 1.
    for (GridCellRangeWalker walk(arrRanges); !walk.IsEnd(); walk.Step(), ++nVisit)
    {
        const ULONG nColNo = (ULONG)walk.ColumnGet(), nRowNo = (ULONG)walk.RowGet();
        CExtGridCell* pCell = CellGet(nColNo, nRowNo, pInitRTC, bFromDefault, bColumnDefault);
        if (pCell == nullptr)
            continue;
        // Written before the callback runs, so when the callback stops the walk the outputs name
        // the cell it stopped at.
        if (pnVisitIndex != nullptr)
            *pnVisitIndex = nVisit;
        if (pnColNo != nullptr)
            *pnColNo = nColNo;
        if (pnRowNo != nullptr)
            *pnRowNo = nRowNo;
        if (!pCallBack->OnForEachCell(dwParam, pCell, nVisit, nColNo, nRowNo, arrRanges))
            return false;
    }
    // Also reached when the set is empty or none of its positions had a cell.
    return true;
}

CExtGridJoinManager* CExtGridDataProvider::JoinManagerGet() { return nullptr; }
void CExtGridDataProvider::OnJoinAdded(ULONG, ULONG, ULONG, ULONG) {}
void CExtGridDataProvider::OnJoinRemoved(ULONG, ULONG, ULONG, ULONG) {}
void CExtGridDataProvider::OnJoinMoved(ULONG, ULONG, ULONG, ULONG, ULONG, ULONG) {}
void CExtGridDataProvider::OnJoinResized(ULONG, ULONG, ULONG, ULONG, ULONG, ULONG) {}

LPSTR CExtGridDataProvider::DataStringCopy(LPCSTR lpszText)
{
    if (lpszText == nullptr)
        return nullptr;
    const size_t nLength = std::strlen(lpszText);
    // One byte more than the length, so that the copy below takes the terminating zero along.
    LPSTR pCopy = (LPSTR)DataMemoryAlloc((INT_PTR)nLength + 1);
    if (pCopy != nullptr)
        std::memcpy(pCopy, lpszText, nLength + 1);
    return pCopy;
}

bool CExtGridDataProvider::CellRangeClear(ULONG nColNo, ULONG nRowNo, ULONG nColCount, ULONG nRowCount,
                                          ULONG* pnUpdatedCount)
{
    // The null cell value is what asks for clearing; defaults are switched off because no cell is
    // to be made.
    return CellRangeAssign(nColNo, nRowNo, nColCount, nRowCount, nullptr, true, nullptr, false, true, pnUpdatedCount);
}
