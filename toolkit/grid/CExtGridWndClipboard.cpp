// CExtGridWnd: the edit commands on the selected cells. Copied cells travel in the grid's own
// clipboard format (an archive: header, ranges, then each cell with its class record), with a
// tab-separated text beside it for other programs; paste takes the own format first, else text.
#include "CExtGridWnd.h"

#include "CExtGridCell.h"
#include "GridCellsSnapshot.h"

#include <ExtPaintManagerHolder.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace
{
// The grid's position key: column in the low half, row in the high half.
void ClipKeySplit(__int64 nKey, LONG& nColNo, LONG& nRowNo)
{
    // The key is made unsigned before the shift, so a set top bit is not spread over the row. Key
    // 0x0000000300000002 splits into column 2 and row 3.
    nColNo = (LONG)(DWORD)((unsigned __int64)nKey & 0xFFFFFFFF);
    nRowNo = (LONG)(DWORD)((unsigned __int64)nKey >> 32);
}

// The text of the collected cells over the box their positions span: a TAB between
// neighbouring columns, CR LF after every row; a missing cell gives nothing at its place.
CStringA ClipTextBuild(const CExtGridAccmdRange& cells)
{
    // Row stands first in the pair, so the plain pair comparison sorts the cells into reading
    // order, which the walk below relies on.
    std::vector<std::pair<std::pair<LONG, LONG>, CExtGridCell*>> sorted; // (row, column) -> cell
    POSITION pos = cells.m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        cells.m_mapCells.GetNextAssoc(pos, nKey, pCell);
        LONG nColNo = 0, nRowNo = 0;
        ClipKeySplit(nKey, nColNo, nRowNo);
        sorted.push_back({{nRowNo, nColNo}, pCell});
    }
    CStringA strText;
    if (sorted.empty())
        return strText;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Sorting by row puts the top and bottom rows at the two ends, but says nothing about the
    // outer columns, so those need a scan.
    LONG nLeft = sorted.front().first.second, nRight = nLeft;
    for (const auto& e : sorted)
    {
        nLeft = std::min(nLeft, e.first.second);
        nRight = std::max(nRight, e.first.second);
    }
    const LONG nTop = sorted.front().first.first, nBottom = sorted.back().first.first;
    size_t i = 0;
    // The counters are wider than LONG, so stepping past a last row or column of LONG_MAX cannot
    // overflow. The work grows with the area of the box, not with the number of cells. A at row 1,
    // column 2 and B at row 2, column 4 give "A", two tabs, CR LF, two tabs, "B", CR LF.
    for (LONGLONG nRow = nTop; nRow <= nBottom; ++nRow)
    {
        for (LONGLONG nCol = nLeft; nCol <= nRight; ++nCol)
        {
            // Index i moves on only at a match. Box and list run in the same order and positions
            // are unique in the map, so no cell is passed over.
            if (i < sorted.size() && sorted[i].first.first == nRow && sorted[i].first.second == nCol)
            {
                CString strCell;
                // A position stored with a null cell still widens the box and uses up its entry,
                // but adds no text.
                if (sorted[i].second != nullptr)
                    sorted[i].second->TextGet(strCell);
                strText += strCell;
                ++i;
            }
            if (nCol < nRight)
                strText += '\t';
        }
        strText += "\r\n";
    }
    return strText;
}

// A block of the text and its terminating zero (GMEM_SHARE); null when it cannot be had.
HGLOBAL ClipTextBlock(const CStringA& strText)
{
    // GetLength leaves out the terminating zero; the extra byte makes the copy below carry it
    // along.
    const SIZE_T nBytes = (SIZE_T)strText.GetLength() + 1;
    HGLOBAL hText = ::GlobalAlloc(GMEM_SHARE, nBytes);
    if (hText == nullptr)
        return nullptr;
    void* p = ::GlobalLock(hText);
    if (p == nullptr)
    {
        ::GlobalFree(hText);
        return nullptr;
    }
    memcpy(p, (LPCSTR)strText, nBytes);
    ::GlobalUnlock(hText);
    return hText;
}

// The clipboard's text: Unicode (converted to the thread's code page) when the system is
// NT 4.0 or later and offers it, else ANSI. Never read past the block's size.
bool ClipTextRead(HWND hWnd, CStringA& strText)
{
    UINT nFormat = 0;
    // The format is chosen before the clipboard is opened. If the data goes away in between,
    // GetClipboardData returns null and the result is false.
    if (g_PaintManagerHolder.IsOsFlag2(0x02) && ::IsClipboardFormatAvailable(CF_UNICODETEXT))
        nFormat = CF_UNICODETEXT;
    else if (::IsClipboardFormatAvailable(CF_TEXT))
        nFormat = CF_TEXT;
    else
        return false;
    if (!::OpenClipboard(hWnd))
        return false;
    bool bRead = false;
    HGLOBAL hData = ::GetClipboardData(nFormat);
    const void* p = hData != nullptr ? ::GlobalLock(hData) : nullptr;
    if (p != nullptr)
    {
        const SIZE_T nBytes = ::GlobalSize(hData);
        if (nFormat == CF_UNICODETEXT)
        {
            const wchar_t* pw = static_cast<const wchar_t*>(p);
            // The block may lack a terminating zero, so the search stops at its size in whole
            // characters; an odd last byte is ignored.
            const size_t nChars = wcsnlen(pw, nBytes / sizeof(wchar_t));
            strText.Empty();
            if (nChars > 0 && nChars <= (size_t)INT_MAX)
            {
                // The first call only measures. As the length is passed explicitly, no terminating
                // zero is counted or written, and the string is later built from exactly nNeeded
                // bytes.
                const int nNeeded = ::WideCharToMultiByte(CP_THREAD_ACP, 0, pw, (int)nChars, nullptr, 0, nullptr,
                                                          nullptr);
                if (nNeeded > 0)
                {
                    std::vector<char> buf((size_t)nNeeded);
                    ::WideCharToMultiByte(CP_THREAD_ACP, 0, pw, (int)nChars, buf.data(), nNeeded, nullptr, nullptr);
                    strText = CStringA(buf.data(), nNeeded);
                }
            }
            // Empty text counts as read, so the caller goes on with an empty string.
            bRead = true;
        }
        else
        {
            const char* pa = static_cast<const char*>(p);
            const size_t nChars = strnlen(pa, nBytes);
            if (nChars <= (size_t)INT_MAX)
            {
                strText = CStringA(pa, (int)nChars);
                bRead = true;
            }
        }
        ::GlobalUnlock(hData);
    }
    ::CloseClipboard();
    return bRead;
}

// A target position in the grid, or false when position plus offset lies outside it.
bool ClipTargetOf(LONG nColNo, LONG nRowNo, SIZE szOffset, LONG nColumns, LONG nRows, LONG& nTargetCol,
                  LONG& nTargetRow)
{
    // The sum is made in 64 bits because a position plus a large offset could overflow a LONG.
    // Column 5 with offset -6 gives -1 and is refused.
    const LONGLONG c = (LONGLONG)nColNo + szOffset.cx, r = (LONGLONG)nRowNo + szOffset.cy;
    if (c < 0 || r < 0 || c >= nColumns || r >= nRows)
        return false;
    nTargetCol = (LONG)c;
    nTargetRow = (LONG)r;
    return true;
}
} // namespace

// The format is registered at first use and then kept. A result of 0 means there is no name or
// registration failed; it is not remembered, so the next call tries again.
UINT CExtGridWnd::GetClipboardFormat()
{
    if (m_nClipboardFormat != 0)
        return m_nClipboardFormat;
    LPCSTR pszName = GetClipboardFormatName();
    if (pszName == nullptr || *pszName == '\0')
        return 0;
    m_nClipboardFormat = ::RegisterClipboardFormatA(pszName);
    return m_nClipboardFormat;
}

// A single selected area of more than one cell anchors the paste at its stored corner. With no
// area, several areas, or an area of one cell, the focus cell is the anchor. The pasting methods
// compare this point with the focus to decide whether the focus moves too.
POINT CExtGridWnd::ClipPasteAnchorGet() const
{
    if (SelectionAreaCountGet() == 1)
    {
        RECT rcStored = {}, rcNormal = {};
        SelectionAreaGet(rcStored, false, 0);
        SelectionAreaGet(rcNormal, true, 0);
        if (rcNormal.right > rcNormal.left || rcNormal.bottom > rcNormal.top)
            return POINT{rcStored.left, rcStored.top};
    }
    return FocusGet();
}

// Availability is worked out first and then serves two uses: with pCmdUI it only sets the enabled
// state and the result is true, without it the command runs. Codes 1 and 2 copy and cut to the
// clipboard, 4 pastes from it, 0x200 clears without making data, 0x8000 copies into
// m_hGlobalInternal and 0x10000 pastes from there.
bool CExtGridWnd::OnEditCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bRedraw)
{
    bool bAvailable = false;
    switch (dwCommand)
    {
    case 1:
    case 2:
    case 0x200:
    case 0x8000:
        // Copy and cut also need a registered format to publish under; 0x200 and 0x8000 leave the
        // clipboard alone and need just a selection.
        bAvailable = !IsSelectionEmpty() && ((dwCommand != 1 && dwCommand != 2) || GetClipboardFormat() != 0);
        break;
    case 4:
    case 0x10000:
    {
        const POINT ptFocus = FocusGet(), ptAnchor = ClipPasteAnchorGet();
        // A negative focus or anchor names no cell to paste at, so the command stays unavailable.
        if (ColumnCountGet() < 0 || RowCountGet() < 0 || ptFocus.x < 0 || ptFocus.y < 0 || ptAnchor.x < 0
            || ptAnchor.y < 0)
            break;
        if (dwCommand == 0x10000)
        {
            bAvailable = m_hGlobalInternal != nullptr;
            break;
        }
        const UINT nFormat = GetClipboardFormat();
        if (nFormat != 0 && ::IsClipboardFormatAvailable(nFormat))
            bAvailable = true;
        else
            bAvailable = (g_PaintManagerHolder.IsOsFlag2(0x02) && ::IsClipboardFormatAvailable(CF_UNICODETEXT))
                         || ::IsClipboardFormatAvailable(CF_TEXT);
        break;
    }
    default:
        return CExtGridBaseWnd::OnEditCommand(dwCommand, pCmdUI, bRedraw);
    }
    if (pCmdUI != nullptr)
    {
        pCmdUI->Enable(bAvailable ? TRUE : FALSE);
        return true;
    }
    if (!bAvailable)
        return false;
    switch (dwCommand)
    {
    case 4:
    {
        const UINT nFormat = GetClipboardFormat();
        // The own format decides the route: once it is offered, a block that fails to load makes
        // the command fail and text is not tried instead.
        if (nFormat == 0 || !::IsClipboardFormatAvailable(nFormat))
            return ClipPasteText(bRedraw);
        if (!::OpenClipboard(m_hWnd))
            return false;
        HGLOBAL hData = ::GetClipboardData(nFormat);
        // The handle belongs to the clipboard and is usable only until CloseClipboard, so the
        // whole paste runs while the clipboard is open.
        const bool bResult = hData != nullptr && ClipPasteBlock(4, hData, bRedraw);
        ::CloseClipboard();
        return bResult;
    }
    case 0x10000:
        // The internal block outlives the paste, because ClipBlockReader detaches it without
        // freeing it, so it can be pasted repeatedly.
        return ClipPasteBlock(0x10000, m_hGlobalInternal, bRedraw);
    default:
        return ClipCopy(dwCommand, bRedraw);
    }
}

// Serves the four commands that start from a selection. The walk collects the cells, the archive
// turns them into one global block, and that block goes to the clipboard or to m_hGlobalInternal.
// Only then does a cut touch the grid, so a cut that cannot publish returns false with its cells
// still in place.
bool CExtGridWnd::ClipCopy(UINT nCode, bool bRedraw)
{
    // WM_CANCELMODE ends a mouse capture or tracking in progress before the cells are worked on.
    if (m_hWnd != nullptr)
        SendMessage(WM_CANCELMODE);
    if (m_hGlobalInternal != nullptr)
        ::GlobalFree(m_hGlobalInternal);
    // The old internal block goes with every command that comes through here, not just 0x8000. The
    // handle is cleared at once, so an early return below cannot leave it pointing at freed
    // memory.
    m_hGlobalInternal = nullptr;

    GridCellRangeArray arrRanges;
    SelectionRangesBuild(arrRanges);
    const bool bData = nCode != 0x200;
    // A cut publishes first: its cells are collected untouched, and only once the clipboard
    // holds them are they asked to go.
    const bool bCut = nCode == 2;
    // The flags come to 7 for a copy, 15 for a cut and 1 for a clear.
    for_each_accmd_range_t cells(*this, arrRanges, nCode, bData ? (7u | (bCut ? 8u : 0u)) : 1u);
    HGLOBAL hData = nullptr;
    if (bData)
    {
        if (!cells.BeginArchive(true, true, GMEM_MOVEABLE | GMEM_SHARE, 4096))
            return false;
        try
        {
            const CRect rcBounds = arrRanges.BoundsGet();
            CArchive& ar = *cells.m_pOwnArchive;
            // Three zero header words. ClipHeaderRead refuses a block whose third word is not
            // zero, or whose second is not zero in the drag form.
            ar << (DWORD)0 << (DWORD)0 << (DWORD)0;
            // The edges go out as left, right, top, bottom, which is not the order of a RECT;
            // ClipHeaderRead depends on this order.
            ar << (LONG)rcBounds.left << (LONG)rcBounds.right << (LONG)rcBounds.top << (LONG)rcBounds.bottom;
            arrRanges.CellRangeArraySerialize(ar);
            // The walk has to come before SerializeCells, since it gathers the cells to be
            // written. The clipboard text is built from the same collection.
            if (!cells.Walk())
                return false;
            cells.SerializeCells(ar);
        }
        catch (CException* e)
        {
            e->Delete();
            return false;
        }
        // From here this method owns the block until the clipboard or m_hGlobalInternal takes it
        // over.
        hData = cells.DetachData(true);
        if (hData == nullptr)
            return false;
    }
    else if (!cells.Walk())
        return false;

    if (nCode == 1 || nCode == 2)
    {
        // The text is ready before the clipboard is opened, which keeps other programs locked out
        // for a shorter time.
        const CStringA strText = ClipTextBuild(cells.m_cells);
        bool bPublished = false;
        if (::OpenClipboard(m_hWnd))
        {
            // EmptyClipboard must come first: it drops the old formats and makes this window the
            // owner. A successful SetClipboardData hands the block to the system; after a failure
            // it is still ours and is freed below.
            if (::EmptyClipboard() && ::SetClipboardData(GetClipboardFormat(), hData) != nullptr)
            {
                bPublished = true;
                hData = nullptr; // the clipboard's now
                // The text is an extra. If it cannot be made or placed, its block is released and
                // the copy still counts as published.
                if (HGLOBAL hText = ClipTextBlock(strText))
                    if (::SetClipboardData(CF_TEXT, hText) == nullptr)
                        ::GlobalFree(hText);
            }
            ::CloseClipboard();
        }
        if (!bPublished)
        {
            ::GlobalFree(hData);
            return false;
        }
    }
    else if (nCode == 0x8000)
        m_hGlobalInternal = hData;

    if (nCode == 2 || nCode == 0x200)
    {
        // Only a cut needs this second walk, now with no flags; for 0x200 the first walk was
        // already the one that acts on the cells.
        if (bCut)
        {
            for_each_accmd_range_t cut(*this, arrRanges, 2, 0);
            cut.Walk();
        }
        for_each_unmerge_t unmerge(*this, arrRanges);
        unmerge.Walk();
        if (bRedraw && m_hWnd != nullptr)
            Refresh();
    }
    // The collected cells are told last, when the grid is in its final state, and for a plain copy
    // too. Nothing has moved, so source and target ranges are the same and the offset is zero.
    POSITION pos = cells.m_cells.m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        cells.m_cells.m_mapCells.GetNextAssoc(pos, nKey, pCell);
        LONG nColNo = 0, nRowNo = 0;
        ClipKeySplit(nKey, nColNo, nRowNo);
        if (pCell != nullptr)
            pCell->CommandAfter(nCode, *this, nColNo, nRowNo, arrRanges, arrRanges, SIZE{0, 0});
    }
    // Emptied cells may let rows and columns that fit their content shrink.
    if (nCode == 2 || nCode == 0x200)
        AutoFitAll(nCode, true);
    return true;
}

// The product is made in 64 bits: 100000 columns by 100000 rows is 10000000000 cells, too many for
// 32 bits. Negative counts are caught before the cast would turn them into huge ones.
ULONGLONG CExtGridWnd::ClipGridCellCount() const
{
    const LONG nColumns = ColumnCountGet(), nRows = RowCountGet();
    if (nColumns <= 0 || nRows <= 0)
        return 0;
    return (ULONGLONG)nColumns * (ULONGLONG)nRows;
}

// Reads in exactly the order ClipCopy writes, with a start point after the header words in the
// drag form. It reports bad data by throwing, so the caller must catch.
void CExtGridWnd::ClipHeaderRead(CArchive& ar, bool bDragForm, CRect& rcBounds, POINT& ptStart,
                                 GridCellRangeArray& arrRanges) const
{
    DWORD nFirst = 0, nSecond = 0, nThird = 0;
    ar >> nFirst >> nSecond >> nThird;
    if ((bDragForm ? nSecond : nThird) != 0)
        AfxThrowUserException();
    ptStart = POINT{-1, -1};
    if (bDragForm)
        ar >> ptStart.x >> ptStart.y;
    LONG nLeft = 0, nRight = 0, nTop = 0, nBottom = 0;
    ar >> nLeft >> nRight >> nTop >> nBottom;
    // SetRect wants left, top, right, bottom, so the values change places here.
    rcBounds.SetRect(nLeft, nTop, nRight, nBottom);
    // Disjoint ranges of this grid are no more than its cells.
    arrRanges.CellRangeArraySerialize(ar, ClipGridCellCount());
}

namespace
{
// The cells a set of ranges can hold, counted up to a limit.
ULONGLONG ClipRangeCells(const GridCellRangeArray& arrRanges)
{
    // The ranges come from the block and may be large or overlap. Overlaps are counted twice,
    // which still gives an upper bound, and stopping at 0xFFFFFFFF keeps the sum from growing
    // without end.
    ULONGLONG nCells = 0;
    for (INT_PTR i = 0; i < arrRanges.GetSize(); ++i)
    {
        nCells += (ULONGLONG)GridCellRangeArray::RangeCellCount(GridCellRangeArray::NormalizeRangeRect(arrRanges[i]));
        if (nCells > 0xFFFFFFFFull)
            return 0xFFFFFFFFull;
    }
    return nCells;
}

// Loading the own format over a block that stays its owner's: the file never frees it.
class ClipBlockReader
{
public:
    ClipBlockReader(CExtGridWnd::for_each_accmd_range_t& cells, HGLOBAL hData) : m_cells(cells)
    {
        m_cells.m_pFile = new CSharedFile(GMEM_MOVEABLE | GMEM_SHARE, 4096);
        // FALSE forbids growing, so the file does not reallocate a block it does not own.
        m_cells.m_pFile->SetHandle(hData, FALSE);
        m_cells.m_pOwnArchive = new CArchive(m_cells.m_pFile, CArchive::load, 4096);
        m_cells.m_pArchive = m_cells.m_pOwnArchive;
    }
    // Order matters. Abort closes the archive without throwing, which is needed as this also runs
    // while an exception unwinds. The archive goes before the file it reads from, and Detach takes
    // the handle out so that deleting the file leaves the block alive.
    ~ClipBlockReader()
    {
        if (m_cells.m_pOwnArchive != nullptr)
            m_cells.m_pOwnArchive->Abort();
        delete m_cells.m_pOwnArchive;
        m_cells.m_pOwnArchive = nullptr;
        m_cells.m_pArchive = nullptr;
        if (m_cells.m_pFile != nullptr)
            m_cells.m_pFile->Detach();
        delete m_cells.m_pFile;
        m_cells.m_pFile = nullptr;
    }
    CArchive& Archive() { return *m_cells.m_pOwnArchive; }

private:
    CExtGridWnd::for_each_accmd_range_t& m_cells;
};
} // namespace

// Shifts the ranges and cuts them to the grid, both edges inclusive. With 10 columns, columns 2 to
// 5 moved by 6 become 8 to 11 and are cut to 8 to 9; moved by 8 they start at 10, past the last
// column, and are dropped.
GridCellRangeArray CExtGridWnd::ClipRangesMoved(const GridCellRangeArray& arrRanges, SIZE szOffset) const
{
    const LONG nColumns = ColumnCountGet(), nRows = RowCountGet();
    GridCellRangeArray arrMoved;
    for (INT_PTR i = 0; i < arrRanges.GetSize(); ++i)
    {
        const CRect rc = GridCellRangeArray::NormalizeRangeRect(arrRanges[i]);
        const LONGLONG l = std::max<LONGLONG>(0, (LONGLONG)rc.left + szOffset.cx);
        const LONGLONG t = std::max<LONGLONG>(0, (LONGLONG)rc.top + szOffset.cy);
        const LONGLONG r = std::min<LONGLONG>((LONGLONG)nColumns - 1, (LONGLONG)rc.right + szOffset.cx);
        const LONGLONG b = std::min<LONGLONG>((LONGLONG)nRows - 1, (LONGLONG)rc.bottom + szOffset.cy);
        if (l <= r && t <= b)
            arrMoved.Add(CRect((LONG)l, (LONG)t, (LONG)r, (LONG)b));
    }
    return arrMoved;
}

void CExtGridWnd::ClipCellsRead(CArchive& ar, for_each_accmd_range_t& cells,
                                const GridCellRangeArray& arrRanges) const
{
    // Every cell was copied from one of the ranges: more cells than they hold, or than this
    // grid holds, is no copy. The count is refused before a cell is made.
    const ULONGLONG nMax = std::min(ClipRangeCells(arrRanges), ClipGridCellCount());
    // The limit belongs to the caller's object, so it is put back whether loading succeeds or
    // throws. Ranges of 12 cells in a grid of 100 allow 12.
    const ULONGLONG nLimitBefore = cells.m_cells.m_nLoadCountMax;
    cells.m_cells.m_nLoadCountMax = nMax;
    try
    {
        cells.SerializeCells(ar);
    }
    catch (...)
    {
        cells.m_cells.m_nLoadCountMax = nLimitBefore;
        throw;
    }
    cells.m_cells.m_nLoadCountMax = nLimitBefore;
    // The loaded total is checked again, and the cells are dropped before throwing so that none
    // can be stored afterwards.
    if ((ULONGLONG)cells.m_cells.CellCountGet() > nMax)
    {
        cells.m_cells.Empty();
        AfxThrowArchiveException(CArchiveException::badIndex);
    }
}

// Places the loaded cells at their offset positions, then makes joined blocks again. It writes
// straight into the grid and lets exceptions out; ClipPasteBlock holds the snapshot that undoes a
// partial store.
void CExtGridWnd::ClipCellsStore(for_each_accmd_range_t& cells, UINT nCode, const GridCellRangeArray& arrSource,
                                 const GridCellRangeArray& arrTarget, SIZE szOffset)
{
    const LONG nColumns = ColumnCountGet(), nRows = RowCountGet();
    // Joins wait until the loop is over. The map gives its cells in no useful order, so a block
    // joined early would be broken again by the next cell landing inside it.
    std::map<std::pair<LONG, LONG>, CSize> mapSpans; // (column, row) of a block to make again
    POSITION pos = cells.m_cells.m_mapCells.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 nKey = 0;
        CExtGridCell* pCell = nullptr;
        cells.m_cells.m_mapCells.GetNextAssoc(pos, nKey, pCell);
        LONG nColNo = 0, nRowNo = 0, nCol = 0, nRow = 0;
        ClipKeySplit(nKey, nColNo, nRowNo);
        // Cells that would land outside the grid are left out, and the rest are still pasted.
        if (pCell == nullptr || !ClipTargetOf(nColNo, nRowNo, szOffset, nColumns, nRows, nCol, nRow))
            continue;
        SIZE szThere = {1, 1};
        CellJoinSpanGet(szThere, nCol, nRow);
        // A span of (1, 1) is a cell outside any block. A target at column 5, row 7 with span (-1,
        // -2) is covered by the main cell at column 4, row 5, and the join is undone there.
        if (szThere.cx != 1 || szThere.cy != 1)
        {
            // The block the target lies in is broken at its main cell (a covered cell keeps
            // the offsets back to it).
            const LONG nMainCol = nCol + (szThere.cx < 1 ? szThere.cx : 0);
            const LONG nMainRow = nRow + (szThere.cy < 1 ? szThere.cy : 0);
            SetCellJoin(1, 1, nMainCol, nMainRow, 0, 0, false, false, false);
        }
        // The cell's own span is noted and reset first, so that it enters the grid as a single
        // cell.
        const CSize szRead = pCell->JoinGet();
        pCell->JoinSet(CSize(1, 1));
        // A cell the grid refuses gets neither a join nor a CommandAfter call, and the loop goes
        // on.
        if (!SetCellRange(nCol, nRow, pCell, 1, 1, 0, 0, false))
            continue;
        // A block the read cell headed is made again where that cell now lies.
        if (szRead.cx >= 2 && szRead.cy >= 2)
            mapSpans[std::pair<LONG, LONG>(nCol, nRow)] = szRead;
        // The call goes to whatever cell the grid now holds at the target, not to the one that was
        // read.
        if (CExtGridCell* pStored = GetCell(nCol, nRow))
            pStored->CommandAfter(nCode, *this, nCol, nRow, arrSource, arrTarget, szOffset);
    }
    for (const auto& e : mapSpans)
        SetCellJoin(e.second.cx, e.second.cy, e.first.first, e.first.second, 0, 0, true, true, true);
}

// Closes both kinds of paste: selection first, then focus if asked for, then repainting and
// fitting. An empty target, as when no text found a place, leaves the focus alone.
void CExtGridWnd::ClipSelectPasted(UINT nCode, const GridCellRangeArray& arrTarget, bool bMoveFocus, bool bRedraw)
{
    SelectionAreasAssign(arrTarget, false);
    if (bMoveFocus && arrTarget.GetSize() > 0)
    {
        // The pasted block's top-left corner, or its bottom-right one with scroll-item bit 23.
        const CRect rcTarget = arrTarget.BoundsGet();
        POINT ptFocus = (GetScrollItemStyle() & 0x00800000) != 0 ? POINT{rcTarget.right, rcTarget.bottom}
                                                                  : POINT{rcTarget.left, rcTarget.top};
        const LONG nColumns = ColumnCountGet(), nRows = RowCountGet();
        // The upper bound is applied first and zero last, so a grid without columns gives 0 and
        // not -1. With 10 columns, 12 becomes 9.
        ptFocus.x = std::max<LONG>(0, std::min<LONG>(ptFocus.x, nColumns - 1));
        ptFocus.y = std::max<LONG>(0, std::min<LONG>(ptFocus.y, nRows - 1));
        FocusSet(ptFocus, true, true, false, false);
    }
    if (bRedraw && m_hWnd != nullptr)
        Refresh();
    AutoFitAll(nCode, bRedraw);
}

// Works in three stages: load the whole block into memory, take the snapshot, store. Until the
// first two have succeeded no cell of the grid is changed. The block stays with its owner in all
// cases.
bool CExtGridWnd::ClipPasteBlock(UINT nCode, HGLOBAL hData, bool bRedraw)
{
    if (hData == nullptr)
        return false;
    if (m_hWnd != nullptr)
        SendMessage(WM_CANCELMODE);
    const POINT ptFocus = FocusGet(), ptAnchor = ClipPasteAnchorGet();
    // No ranges are given because the cells come from the archive and not from a walk over the
    // grid.
    const GridCellRangeArray arrNone;
    for_each_accmd_range_t cells(*this, arrNone, nCode, 7);
    GridCellRangeArray arrRead;
    CRect rcBounds;
    try
    {
        // The reader lives only inside this try block, so it lets go of the handle before the grid
        // is changed, and also when reading throws.
        ClipBlockReader reader(cells, hData);
        POINT ptStart = {};
        ClipHeaderRead(reader.Archive(), false, rcBounds, ptStart, arrRead);
        ClipCellsRead(reader.Archive(), cells, arrRead);
    }
    catch (CException* e)
    {
        e->Delete();
        return false;
    }
    // The copied box's top-left corner is to land on the anchor. A box starting at column 3, row 2
    // pasted at column 1, row 6 gives the offset (-2, 4). The edges come from the block and can be
    // any LONG, so the difference is made in 64 bits and checked before it is narrowed.
    const LONGLONG nOffsetCol = (LONGLONG)ptAnchor.x - rcBounds.left, nOffsetRow = (LONGLONG)ptAnchor.y - rcBounds.top;
    if (nOffsetCol < LONG_MIN || nOffsetCol > LONG_MAX || nOffsetRow < LONG_MIN || nOffsetRow > LONG_MAX)
        return false;
    const SIZE szOffset = {(LONG)nOffsetCol, (LONG)nOffsetRow};
    const GridCellRangeArray arrTarget = ClipRangesMoved(arrRead, szOffset);
    // What the paste writes is kept until every cell is stored: a store that fails puts it back.
    CExtGridCellsSnapshot snapshot(*this, CExtGridCellsSnapshot::StoreArea(*this, cells.m_cells, arrTarget, szOffset));
    // Without a snapshot a failed store could not be undone, so nothing is written.
    if (!snapshot.IsTaken())
        return false;
    try
    {
        ClipCellsStore(cells, nCode, arrRead, arrTarget, szOffset);
    }
    catch (CException* e)
    {
        e->Delete();
        try
        {
            snapshot.Restore();
        }
        catch (CException* e2)
        {
            e2->Delete();
        }
        // The store may have changed some cells before it failed, so the window is drawn again.
        if (bRedraw && m_hWnd != nullptr)
            Invalidate();
        return false;
    }
    // The focus follows the paste only if it was the anchor; otherwise it stays where it was.
    ClipSelectPasted(nCode, arrTarget, ptAnchor.x == ptFocus.x && ptAnchor.y == ptFocus.y, bRedraw);
    return true;
}

// Scans the text once and writes straight into the grid, without a snapshot. A tab moves one
// column on, a line feed goes back to the anchor's column one row down, and carriage returns are
// dropped. "A", tab, "B", CR LF, "C" pasted at column 2, row 5 puts A at (2, 5), B at (3, 5) and C
// at (2, 6).
bool CExtGridWnd::ClipPasteText(bool bRedraw)
{
    CStringA strText;
    if (!ClipTextRead(m_hWnd, strText))
        return false;
    const POINT ptFocus = FocusGet(), ptAnchor = ClipPasteAnchorGet();
    const LONG nColumns = ColumnCountGet(), nRows = RowCountGet();
    // FromName gives null when no such class is registered; then only positions that already have
    // a cell take text.
    CRuntimeClass* pStringClass = CRuntimeClass::FromName("CExtGridCellString");
    GridCellRangeArray arrPasted;
    std::vector<POINT> vecPasted;
    LONG nCol = ptAnchor.x, nRow = ptAnchor.y;
    const int nLength = strText.GetLength();
    int nStart = 0;
    // Equality is allowed so that an empty last token still counts: "A" and a tab also empties the
    // next cell, and empty text empties the anchor cell.
    while (nStart <= nLength && nRow < nRows)
    {
        // Text that ends with a line break has no further token: the row below stays as it is.
        if (nStart == nLength && nStart > 0 && strText[nStart - 1] == '\n')
            break;
        int nEnd = nStart;
        while (nEnd < nLength && strText[nEnd] != '\t' && strText[nEnd] != '\n')
            ++nEnd;
        CStringA strToken;
        for (int i = nStart; i < nEnd; ++i)
            if (strText[i] != '\r')
                strToken += strText[i];
        strToken.Trim(" \r\n\t");
        // Tokens past the last column are skipped, but the scan goes on, because the next line
        // starts at the anchor's column again.
        if (nCol < nColumns)
        {
            CExtGridCell* pCell = GetCell(nCol, nRow);
            if (pCell == nullptr && pStringClass != nullptr)
                pCell = GetCell(nCol, nRow, 0, 0, pStringClass, true, true);
            if (pCell != nullptr)
            {
                // The cell is emptied first, so an empty token clears it and nothing of its old
                // content remains.
                pCell->Empty();
                pCell->TextPaste(strToken);
                arrPasted.AddPoint(nCol, nRow);
                vecPasted.push_back(POINT{nCol, nRow});
            }
        }
        if (nEnd >= nLength)
            break;
        if (strText[nEnd] == '\t')
            ++nCol;
        else
        {
            nCol = ptAnchor.x;
            ++nRow;
        }
        nStart = nEnd + 1;
    }
    GridCellRangeArray arrSelection;
    SelectionRangesBuild(arrSelection);
    // The calls wait until all tokens are placed, and the cells are looked up afresh, as an
    // earlier call may have changed the grid. The selection passed as source is still the one from
    // before the paste; it is replaced just after.
    for (const POINT& pt : vecPasted)
        if (CExtGridCell* pCell = GetCell(pt.x, pt.y))
            pCell->CommandAfter(4, *this, pt.x, pt.y, arrSelection, arrPasted, SIZE{0, 0});
    ClipSelectPasted(4, arrPasted, ptAnchor.x == ptFocus.x && ptAnchor.y == ptFocus.y, bRedraw);
    return true;
}
