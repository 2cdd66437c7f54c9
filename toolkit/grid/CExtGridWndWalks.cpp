// CExtGridWnd: following a new look with the provider's icons, filling a block of cells, and the walks over the inner cells of a range set that
// the clipboard, drag and drop and the breaking of merged blocks stand on.
#include "CExtGridWnd.h"

#include "CExtGridCell.h"

#include <ExtCmdIcon.h>

// Icons keep state images generated for the look in use at the time. They are emptied before the
// base class handles the change, so that it does not meet images of the old look.
void CExtGridWnd::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    CExtGridDataProvider& provider = GetDataProvider();
    const INT nCount = provider.IconCountGet();
    for (INT i = 0; i < nCount; ++i)
        if (CExtCmdIcon* pIcon = provider.IconGetAt(i))
            pIcon->EmptyGeneratedStates();
    CExtGridBaseWnd::OnPaintManagerChanged(pChanged);
}

// Writes one cell value over a block in a single provider call. A block with no width or height is
// a success that assigns nothing, and a redraw that was asked for still takes place.
bool CExtGridWnd::SetCellRange(LONG nColNo, LONG nRowNo, const CExtGridCell* pCellValue, LONG nWidth, LONG nHeight,
                               INT nColType, INT nRowType, bool bRedraw)
{
    if (nColNo < 0 || nRowNo < 0 || nWidth < 0 || nHeight < 0)
        return false;
    bool bResult = true;
    if (nWidth > 0 && nHeight > 0)
    {
        // Provider numbering: left, right, then the data columns; rows alike.
        const LONG L = OuterColumnCountLeftGet(), R = OuterHeaderCountGet();
        const LONG T = OuterRowCountTopGet(), B = OuterRowCountBottomGet();
        const LONG nProviderCol = nColType < 0 ? nColNo : (nColType > 0 ? L + nColNo : L + R + nColNo);
        const LONG nProviderRow = nRowType < 0 ? nRowNo : (nRowType > 0 ? T + nRowNo : T + B + nRowNo);
        // A block must stay inside its own area: an outer block never spills into the next one.
        const LONGLONG nColLimit = nColType < 0 ? L : (nColType > 0 ? R : (LONGLONG)0x7FFFFFFF);
        const LONGLONG nRowLimit = nRowType < 0 ? T : (nRowType > 0 ? B : (LONGLONG)0x7FFFFFFF);
        // The sums are formed in 64 bits, so a start and a size near the largest LONG cannot wrap
        // round and slip under the limit. For data cells the limit is that of LONG, and the check
        // against the real count is left to the provider.
        if ((LONGLONG)nColNo + nWidth > nColLimit || (LONGLONG)nRowNo + nHeight > nRowLimit)
            return false;
        bResult = GetDataProvider().CellRangeAssign((ULONG)nProviderCol, (ULONG)nProviderRow, (ULONG)nWidth,
                                                    (ULONG)nHeight, pCellValue, true, nullptr, true, true);
    }
    if (bRedraw && m_hWnd != nullptr)
        Refresh();
    return bResult;
}

// ---- for_each_abstract_t

CExtGridWnd::for_each_abstract_t::for_each_abstract_t(CExtGridWnd& wnd, const GridCellRangeArray& arrRanges)
    : m_wnd(wnd), m_provider(wnd.GetDataProvider()), m_pRanges(&arrRanges)
{
    // The walk needs the ranges in provider numbering, so a copy is shifted by the reserved
    // series. The caller's array is kept by pointer for the callbacks and must outlive this
    // object.
    m_provider.OuterCellsReservedGet(&m_nReservedColumns, &m_nReservedRows);
    m_arrProviderRanges = arrRanges;
    m_arrProviderRanges.CellRangeArrayOffset(CSize((LONG)m_nReservedColumns, (LONG)m_nReservedRows));
}

CExtGridWnd::for_each_abstract_t::~for_each_abstract_t() { m_arrProviderRanges.RemoveAll(); }

bool CExtGridWnd::for_each_abstract_t::Walk(DWORD dwParam)
{
    return m_provider.ForEach(m_arrProviderRanges, this, dwParam, &m_nVisitIndex, &m_nColNo, &m_nRowNo);
}

// Translates the provider's position back to grid numbering before calling OnGridCell. With two
// reserved columns, provider column 5 arrives as 3. The ranges passed on are the caller's own, so
// position and ranges use the same numbering.
bool CExtGridWnd::for_each_abstract_t::OnForEachCell(DWORD dwParam, CExtGridCell* pCell, ULONG nVisitIndex,
                                                     ULONG nColNo, ULONG nRowNo, const GridCellRangeArray&)
{
    return OnGridCell(dwParam, pCell, nVisitIndex, (LONG)(nColNo - m_nReservedColumns),
                      (LONG)(nRowNo - m_nReservedRows), *m_pRanges);
}

bool CExtGridWnd::for_each_abstract_t::OnGridCell(DWORD, CExtGridCell*, ULONG, LONG, LONG,
                                                  const GridCellRangeArray&)
{
    // By default a visit does nothing and lets the walk go on; derived walks override this.
    return true;
}

// ---- for_each_accmd_range_t

CExtGridWnd::for_each_accmd_range_t::for_each_accmd_range_t(CExtGridWnd& wnd, const GridCellRangeArray& arrRanges,
                                                            UINT nCode, DWORD dwOptions)
    : for_each_abstract_t(wnd, arrRanges), m_nCode(nCode), m_dwOptions(dwOptions)
{
}

// The collection frees the clones it made on its own allocator (and only those: the provider's
// cells stay with the provider), whatever option bit 2 says.
CExtGridWnd::for_each_accmd_range_t::~for_each_accmd_range_t() { DetachData(false); }

// Option bit 1 collects the visited cells, bit 2 makes the collection clone them, and bit 8 leaves
// out the range command. The bits combine, so a walk can collect, run the command, or do both.
bool CExtGridWnd::for_each_accmd_range_t::OnGridCell(DWORD, CExtGridCell* pCell, ULONG, LONG nColNo, LONG nRowNo,
                                                     const GridCellRangeArray& arrRanges)
{
    try
    {
        if ((m_dwOptions & 1) != 0)
        {
            const bool bClone = (m_dwOptions & 2) != 0;
            // Clones need an allocator to live on, so the visit fails before a cell is collected.
            if (bClone && GetCellAllocator() == nullptr)
                return false;
            if (!m_cells.CellCollect(nColNo, nRowNo, pCell, bClone))
                return false;
        }
        if ((m_dwOptions & 8) != 0)
            return true;
        return pCell->OnRangeCommand(m_nCode, m_wnd, nColNo, nRowNo, (LPARAM)m_pArchive, (LPARAM)&arrRanges);
    }
    catch (CException* e)
    {
        e->Delete();
        // After an exception the half-written archive is abandoned together with its memory file,
        // so a later DetachData(true) returns null and no partial data.
        DetachData(false);
        return false;
    }
}

// Ends the own archive in one of two ways. With bDetach the archive is closed, which writes out
// its buffer, and the memory handle passes to the caller, who must free it. Without it the archive
// is aborted and the memory goes with the file. Calling it with nothing open returns null.
HGLOBAL CExtGridWnd::for_each_accmd_range_t::DetachData(bool bDetach)
{
    HGLOBAL hResult = nullptr;
    if (m_pOwnArchive != nullptr)
    {
        try
        {
            if (bDetach)
                m_pOwnArchive->Close();
            else
                m_pOwnArchive->Abort();
        }
        catch (CException* e)
        {
            e->Delete();
            bDetach = false; // what was written cannot be trusted
        }
        // Detaching has to follow Close, or the bytes still in the archive's buffer would be
        // missing from the handle.
        if (bDetach && m_pFile != nullptr)
            hResult = m_pFile->Detach();
        // m_pArchive may point to an archive that belongs to someone else; it is cleared only when
        // it is the one deleted here.
        if (m_pArchive == m_pOwnArchive)
            m_pArchive = nullptr;
        delete m_pOwnArchive;
        m_pOwnArchive = nullptr;
    }
    delete m_pFile;
    m_pFile = nullptr;
    return hResult;
}

bool CExtGridWnd::for_each_accmd_range_t::BeginArchive(bool bStoring, bool bMakeCurrent, UINT nAllocFlags,
                                                       UINT nGrowBytes)
{
    // One own archive at a time: a second would overwrite the pointers to the first and its file.
    if (m_pOwnArchive != nullptr)
        return false;
    try
    {
        m_pFile = new CSharedFile(nAllocFlags, nGrowBytes);
        m_pOwnArchive = new CArchive(m_pFile, bStoring ? CArchive::store : CArchive::load, 4096);
    }
    catch (CException* e)
    {
        e->Delete();
        delete m_pOwnArchive;
        m_pOwnArchive = nullptr;
        delete m_pFile;
        m_pFile = nullptr;
        return false;
    }
    if (bMakeCurrent)
        m_pArchive = m_pOwnArchive;
    return true;
}

// Turns what was just written into input. The direction of a CArchive is fixed when it is built,
// so the storing one is closed and deleted and a loading one is set on the same memory file.
bool CExtGridWnd::for_each_accmd_range_t::ReopenForLoading(bool bMakeCurrent)
{
    if (m_pOwnArchive == nullptr || m_pFile == nullptr || !m_pOwnArchive->IsStoring())
        return false;
    try
    {
        m_pOwnArchive->Close();
        if (m_pArchive == m_pOwnArchive)
            m_pArchive = nullptr;
        delete m_pOwnArchive;
        m_pOwnArchive = nullptr;
        // Writing left the file position at the end, where loading would find no data.
        m_pFile->SeekToBegin();
        m_pOwnArchive = new CArchive(m_pFile, CArchive::load, 4096);
    }
    catch (CException* e)
    {
        e->Delete();
        // Depending on the step that threw, the archive may be gone already; DetachData copes with
        // that and still deletes the file.
        DetachData(false);
        return false;
    }
    if (bMakeCurrent)
        m_pArchive = m_pOwnArchive;
    return true;
}

IMalloc* CExtGridWnd::for_each_accmd_range_t::GetCellAllocator() { return m_cells.AllocatorGet(true); }

// ---- for_each_unmerge_t

bool CExtGridWnd::for_each_unmerge_t::OnGridCell(DWORD, CExtGridCell*, ULONG, LONG nColNo, LONG nRowNo,
                                                 const GridCellRangeArray&)
{
    SIZE szSpan = {1, 1};
    m_wnd.CellJoinSpanGet(szSpan, nColNo, nRowNo);
    if (szSpan.cx == 1 && szSpan.cy == 1)
        return true;
    // Option bit 1 turns the walk into a question: the first merged cell sets bit 2 as the answer,
    // and nothing is changed.
    if ((m_dwOptions & 1) != 0)
    {
        m_dwOptions |= 2;
        return false;
    }
    // A covered cell keeps its offsets back to the block's main cell.
    const LONG nMainCol = szSpan.cx < 1 ? nColNo + szSpan.cx : nColNo;
    const LONG nMainRow = szSpan.cy < 1 ? nRowNo + szSpan.cy : nRowNo;
    // Any cell of a block leads here to its main cell: cell (5, 3) with span (-2, 0) gives (3, 3).
    // Validation is off, since going back to 1 x 1 covers no new cells. The whole block is broken
    // up, including cells outside the visited ranges.
    m_wnd.SetCellJoin(1, 1, nMainCol, nMainRow, 0, 0, false);
    return true;
}
