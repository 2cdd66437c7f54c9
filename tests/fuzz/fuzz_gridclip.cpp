// Hostile-input runs of what a grid takes from other programs: its own clipboard format in the
// clipboard form (pasted from the window's internal block) and in the drag form (dropped through
// the drop-target calls), text pasted from the clipboard, and the stored state of the header
// filters of an outer row.
//
// Seeds: blocks our own copy and drag writers write from a grid with several cell classes, a
// 2 x 2 and a 2 x 1 merge and several selected ranges, and texts in the form our copy writes;
// each text input is pasted as ANSI text and as Unicode text. A refused input must leave the
// grid as it was; what an accepted one pasted, copied, settles within a few rounds of paste and
// copy over the filled grid, and on an empty grid a block the grid copied, pasted at the same
// place and copied again gives the very same bytes (the rounds run on a grid without a window,
// checked against the window's grid from time to time). A filter state our writer stored is
// loaded into a grid with filter cells at the same places: refused, no filter and no row
// changes; loaded, the rows shown are exactly those no active filter rejects and the state
// stores again to bytes that load and store the same.
#include <gtest/gtest.h>

#include <CExtGridCellCheckBox.h>
#include <CExtGridCellHeaderFilter.h>
#include <CExtGridCellNumber.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>
#include <ExtPaintManagerHolder.h>

#include <framework/app.h>
#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>
#include <framework/ole.h>

#include "FuzzEngine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace telv_fuzz;

namespace
{
constexpr LONG kColumns = 7, kRows = 6;

class FuzzClipGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::ClipCellsRead;
    using CExtGridWnd::ClipHeaderRead;
    using CExtGridWnd::GetCellRects;
    using CExtGridWnd::m_hGlobalInternal;

    // Removes every cell and merge; no selection, the focus on (1, 1).
    void Clear()
    {
        for (LONG r = 0; r < kRows; ++r)
            for (LONG c = 0; c < kColumns; ++c)
                SetCellJoin(1, 1, c, r, 0, 0, false);
        SetCellRange(0, 0, nullptr, kColumns, kRows, 0, 0, false);
        SelectionClear(false, false);
        FocusSet(POINT{1, 1}, false, false, false, false);
        DragDropStateReset();
        m_dwDragState = 0;
    }
    // Removes every cell and merge, then fills the grid the seeds come from.
    void Fill()
    {
        Clear();
        for (LONG r = 0; r < 4; ++r)
            for (LONG c = 0; c < 4; ++c)
            {
                CRuntimeClass* pClass = (c == 1) ? RUNTIME_CLASS(CExtGridCellNumber)
                                        : (c == 3) ? RUNTIME_CLASS(CExtGridCellCheckBox)
                                                   : RUNTIME_CLASS(CExtGridCellString);
                CExtGridCell* pCell = GetCell(c, r, 0, 0, pClass);
                if (pCell != nullptr && (r + c) % 3 != 2)
                    pCell->TextSet(c == 1 ? std::to_string(r * 7 + 1).c_str() : c == 3 ? "1" : "Zelle");
            }
        SetCellJoin(2, 2, 0, 0, 0, 0, false);
        SetCellJoin(2, 1, 2, 2, 0, 0, false);
        SelectionClear(false, false);
        FocusSet(POINT{1, 1}, false, false, false, false);
        DragDropStateReset();
        m_dwDragState = 0;
    }
    // Fill, and the dump of the filled grid: the same every time, so taken on the first fill
    // only. (A grid that kept anything of an earlier input through Fill would show it in the
    // comparisons with this first dump.)
    const std::string& FillAndDump()
    {
        Fill();
        if (m_strFilled.empty())
            m_strFilled = Dump();
        return m_strFilled;
    }
    std::string m_strFilled;
    // Every cell: class, text and span; then the selection and the focus.
    std::string Dump()
    {
        std::string s;
        for (LONG r = 0; r < kRows; ++r)
            for (LONG c = 0; c < kColumns; ++c)
            {
                CExtGridCell* p = GetCell(c, r);
                if (p == nullptr)
                {
                    s += ".|";
                    continue;
                }
                CString str;
                p->TextGet(str);
                SIZE sz = {1, 1};
                CellJoinSpanGet(sz, c, r);
                s += std::string(p->GetRuntimeClass()->m_lpszClassName) + ":" + (LPCSTR)str + ":"
                     + std::to_string(sz.cx) + "x" + std::to_string(sz.cy) + "|";
            }
        s += " sel";
        for (LONG r = 0; r < kRows; ++r)
            for (LONG c = 0; c < kColumns; ++c)
                if (IsCellSelected(c, r))
                    s += " " + std::to_string(c) + "," + std::to_string(r);
        const POINT pt = FocusGet();
        return s + " focus " + std::to_string(pt.x) + "," + std::to_string(pt.y);
    }
};

struct FuzzClipHost
{
    CWnd host;
    FuzzClipGrid grid;
    FuzzClipHost()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("FuzzGridClip");
        AfxOleInit();
        LPCTSTR strClass = AfxRegisterWndClass(0);
        host.CreateEx(0, strClass, "FuzzGridClip", WS_POPUP, 0, 0, 500, 400, nullptr, nullptr);
        grid.Create(&host, CRect(0, 0, 480, 380), 7, 0, WS_CHILD | WS_VISIBLE);
        grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_MULTI_AREA, 0, false);
        grid.ColumnInsert(0, kColumns, false);
        grid.RowInsert(0, kRows, false);
        grid.ModifyGridStyleDnD(CExtGridWnd::GGSD_DROP_CELLS, 0, false);
    }
    // Where drops go: the middle of cell (2, 3) as the grid lays it out at the time of the drop
    // (a point worked out once, when the window was made, hits another place, or an edge, once
    // anything has changed the extents or the scrolling since).
    POINT DropPoint()
    {
        RECT rcCell = {}, rcWhole = {};
        grid.GetCellRects(2, 3, 0, 0, rcCell, rcWhole);
        return POINT{(rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2};
    }
};

FuzzClipHost& Host()
{
    static FuzzClipHost* s_pHost = new FuzzClipHost;
    return *s_pHost;
}

HGLOBAL BlockOf(const Bytes& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.empty() ? 1 : bytes.size());
    if (h != nullptr && !bytes.empty())
    {
        memcpy(::GlobalLock(h), bytes.data(), bytes.size());
        ::GlobalUnlock(h);
    }
    return h;
}

// The bytes of a block our copy (or, bDragForm, our drag) wrote, up to the end of its cells;
// nothing when the block does not read back.
Bytes WrittenBytes(FuzzClipGrid& grid, HGLOBAL h, bool bDragForm = false)
{
    if (h == nullptr)
        return Bytes();
    const SIZE_T nSize = ::GlobalSize(h);
    ULONGLONG nLeft = 0;
    {
        CSharedFile file;
        file.SetHandle(h, FALSE);
        try
        {
            CArchive ar(&file, CArchive::load);
            CRect rcBounds;
            POINT ptStart = {};
            GridCellRangeArray arrRanges;
            grid.ClipHeaderRead(ar, bDragForm, rcBounds, ptStart, arrRanges);
            const GridCellRangeArray arrNone;
            CExtGridWnd::for_each_accmd_range_t cells(grid, arrNone, 0x10000, 7);
            grid.ClipCellsRead(ar, cells, arrRanges);
            nLeft = ar.GetBytesLeft();
            ar.Abort();
        }
        catch (CException* e)
        {
            e->Delete();
            nLeft = nSize;
        }
        file.Detach();
    }
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(h));
    Bytes bytes(p, p + (nSize - (SIZE_T)nLeft));
    ::GlobalUnlock(h);
    return bytes;
}

// The internal copy of the grid's selection. false when there is nothing to copy (no selection);
// otherwise the block as the copy left it: what it wrote, and after that whatever the block's
// memory held beyond (the copy grows its block in steps).
bool CopySelectionRaw(FuzzClipGrid& grid, Bytes& raw)
{
    raw.clear();
    if (!grid.OnEditCommand(0x8000, nullptr, false))
        return false;
    HGLOBAL h = grid.m_hGlobalInternal;
    if (h == nullptr)
        return true;
    const SIZE_T nSize = ::GlobalSize(h);
    const BYTE* p = static_cast<const BYTE*>(::GlobalLock(h));
    if (p != nullptr)
        raw.assign(p, p + nSize);
    ::GlobalUnlock(h);
    return true;
}

// The internal copy of the grid's selection, up to the end of its cells.
Bytes CopySelection(FuzzClipGrid& grid)
{
    if (!grid.OnEditCommand(0x8000, nullptr, false))
        return Bytes();
    return WrittenBytes(grid, grid.m_hGlobalInternal);
}

// Whether a block copied whole (raw) is the written block `block`. The block reads to its end and
// a reader takes its bytes one after another, so a copy that starts with all of `block` reads to
// the same end: it wrote `block` and nothing else. (This spares reading every copy's cells only
// to find where they end.)
bool CopiedAs(const Bytes& raw, const Bytes& block)
{
    return !block.empty() && raw.size() >= block.size() && std::equal(block.begin(), block.end(), raw.begin());
}

// Pastes the block at ptAt of the filled (or, bEmptyGrid, the empty) grid and copies the
// selection again, whole (see CopySelectionRaw). Fault: the block does not paste.
enum class Round
{
    Copied,   // raw holds the copy
    Nothing,  // pasted, but nothing of it is selected any more (a range that starts inside a
              // merged block selects nothing)
    Refused   // the block did not paste
};
Round PasteAndCopy(FuzzClipGrid& grid, const Bytes& block, POINT ptAt, Bytes& raw, bool bEmptyGrid = false)
{
    if (bEmptyGrid)
        grid.Clear();
    else
        grid.Fill();
    grid.FocusSet(ptAt, false, false, false, false);
    if (grid.m_hGlobalInternal != nullptr)
        ::GlobalFree(grid.m_hGlobalInternal);
    grid.m_hGlobalInternal = BlockOf(block);
    if (!grid.OnEditCommand(0x10000, nullptr, false))
        return Round::Refused;
    return CopySelectionRaw(grid, raw) ? Round::Copied : Round::Nothing;
}

// After an accepted input: the pasted block copied again gives bytes that paste and copy to
// the same bytes within a few rounds over the filled grid. Rounds may still change what they
// copy there: a paste makes no block of one row or column again, and a selected range that
// starts inside a merged block selects nothing, so a merge the first copy still saw may go, and
// the range with it, once per round. On an empty grid the round trip is exact: the block the
// grid copied, pasted at the same place of the empty grid and copied, gives bytes that one
// more paste and copy there give again byte for byte.
Verdict PastedBlockSettlesAt(FuzzClipGrid& grid, const Bytes& first, POINT ptAt);

// The grid the settle rounds run on: one like the window's grid, without a window. The rounds
// paste and copy through the same code; without a window a paste and a copy send no
// WM_CANCELMODE and redraw nothing, which is most of what a round costs on the window.
FuzzClipGrid& SettleGrid()
{
    static FuzzClipGrid* s_pGrid = [] {
        FuzzClipGrid* p = new FuzzClipGrid;
        p->ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_MULTI_AREA, 0, false);
        p->ColumnInsert(0, kColumns, false);
        p->RowInsert(0, kRows, false);
        return p;
    }();
    return *s_pGrid;
}

// Every so many settle checks also run on the window's grid: the two must agree in verdict and
// bytes, or the rounds without a window would no longer show what the window's grid does.
unsigned g_nWindowCheckEvery = 32;
unsigned g_nWindowChecks = 0; // how many ran
// Blocks found to settle, by place and bytes, with what they settled to.
std::map<std::pair<std::pair<LONG, LONG>, Bytes>, Bytes> g_settled;

// The rounds below start from a freshly filled (or emptied) grid each time, so their outcome
// depends on nothing but the copied block and its place: a block already found to settle there
// (the same text pasted from another clipboard format, or another input that pastes the same
// cells) is not pasted round after round again.
Verdict PastedBlockSettles(FuzzClipGrid& grid)
{
    if (grid.IsSelectionEmpty())
        return Verdict::Loaded();
    RECT rcBounds = {};
    grid.SelectionAreaGet(rcBounds, true, -1);
    const POINT ptAt = {rcBounds.left, rcBounds.top};
    const Bytes first = CopySelection(grid);
    if (first.empty())
        return Verdict::Fault("the pasted cells do not copy");
    auto key = std::make_pair(std::make_pair(ptAt.x, ptAt.y), first);
    const auto it = g_settled.find(key);
    if (it != g_settled.end())
        return Verdict::Loaded(it->second);
    Verdict v = PastedBlockSettlesAt(SettleGrid(), first, ptAt);
    static unsigned s_nMisses = 0;
    if (s_nMisses++ % g_nWindowCheckEvery == 0)
    {
        ++g_nWindowChecks;
        const Verdict w = PastedBlockSettlesAt(grid, first, ptAt);
        if (w.outcome != v.outcome || w.saved != v.saved)
            return Verdict::Fault("the rounds without a window end otherwise than on the window: " + v.detail + " / "
                                  + w.detail);
    }
    if (v.outcome == Outcome::Loaded)
    {
        if (g_settled.size() >= 4096)
            g_settled.clear();
        g_settled.emplace(std::move(key), v.saved);
    }
    return v;
}

Verdict PastedBlockSettlesAt(FuzzClipGrid& grid, const Bytes& first, POINT ptAt)
{
    Bytes copied = first, raw;
    bool bSettled = false;
    for (int nRound = 0; nRound < 4 && !bSettled; ++nRound)
    {
        const Round r = PasteAndCopy(grid, copied, ptAt, raw);
        if (r == Round::Refused)
            return Verdict::Fault("what the grid copied does not paste");
        if (r == Round::Nothing)
            return Verdict::Loaded();
        bSettled = CopiedAs(raw, copied);
        if (!bSettled)
        {
            copied = WrittenBytes(grid, grid.m_hGlobalInternal);
            if (copied.empty())
                return Verdict::Fault("what the grid copied does not read back: " + grid.Dump());
        }
    }
    if (!bSettled)
        return Verdict::Fault("the pasted block copied again does not settle: " + grid.Dump());
    const Round r = PasteAndCopy(grid, first, ptAt, raw, true);
    if (r == Round::Refused)
        return Verdict::Fault("what the grid copied does not paste on an empty grid");
    if (r == Round::Nothing)
        return Verdict::Loaded(copied);
    // The block copied back as it was pasted: that is the round trip shown already (pasting
    // the same bytes at the same place of an empty grid once more is the same step again).
    if (CopiedAs(raw, first))
        return Verdict::Loaded(copied);
    const Bytes onEmpty = WrittenBytes(grid, grid.m_hGlobalInternal);
    if (onEmpty.empty())
        return Verdict::Fault("what the empty grid copied does not read back: " + grid.Dump());
    const std::string strOnEmpty = grid.Dump();
    if (PasteAndCopy(grid, onEmpty, ptAt, raw, true) != Round::Copied)
        return Verdict::Fault("what the empty grid copied does not paste");
    if (!CopiedAs(raw, onEmpty))
        return Verdict::Fault("on an empty grid the pasted block copied again gives other bytes: " + strOnEmpty
                              + " / " + grid.Dump());
    return Verdict::Loaded(copied);
}

Verdict RunClipboardForm(const Bytes& input)
{
    FuzzClipGrid& grid = Host().grid;
    const std::string strBefore = grid.FillAndDump();
    if (grid.m_hGlobalInternal != nullptr)
        ::GlobalFree(grid.m_hGlobalInternal);
    grid.m_hGlobalInternal = BlockOf(input);
    if (!grid.OnEditCommand(0x10000, nullptr, false))
        return grid.Dump() == strBefore ? Verdict::Refused() : Verdict::Fault("a refused block changed the grid");
    return PastedBlockSettles(grid);
}

Verdict RunDragForm(const Bytes& input)
{
    FuzzClipHost& host = Host();
    FuzzClipGrid& grid = host.grid;
    const std::string strBefore = grid.FillAndDump();
    const UINT nFormat = grid.GetClipboardFormat();
    const POINT ptDrop = host.DropPoint();
    bool bDropped = false;
    DROPEFFECT effect = DROPEFFECT_NONE;
    {
        COleDataSource source;
        source.CacheGlobalData((CLIPFORMAT)nFormat, BlockOf(input));
        COleDataObject object;
        object.Attach(source.GetInterface(), TRUE);
        effect = grid.OnDragOver(&grid, &object, 0, ptDrop);
        if (effect != DROPEFFECT_NONE)
            bDropped = grid.OnDrop(&grid, &object, effect, ptDrop);
        else
            grid.OnDragLeave(&grid);
    }
    if (!bDropped)
    {
        if (grid.Dump() != strBefore)
            return Verdict::Fault("a refused drop changed the grid");
        // Why, for a refused seed: the place the point hits and what the drag-over answered.
        CExtGridHitTestRecord ht(ptDrop);
        grid.HitTest(ht);
        char text[160];
        snprintf(text, sizeof text, "drop point %ld,%ld hits %ld,%ld (areas 0x%lX)%s; %s", ptDrop.x, ptDrop.y,
                 ht.m_nColNo, ht.m_nRowNo, (unsigned long)ht.m_dwAreaFlags,
                 grid.GetSafeHwnd() == nullptr ? ", the grid has no window" : "",
                 effect == DROPEFFECT_NONE ? "the drag-over answered no effect" : "the drop failed");
        return Verdict::Refused(text);
    }
    return PastedBlockSettles(grid);
}

// One text paste into the filled grid: the block on the clipboard under nFormat, read as on an
// NT system for Unicode text and as before NT for ANSI text (so each format's own reader runs).
// pDump receives the grid right after the paste.
Verdict RunTextAs(const Bytes& block, UINT nFormat, std::string* pDump)
{
    FuzzClipGrid& grid = Host().grid;
    const std::string strBefore = grid.FillAndDump();
    HGLOBAL h = BlockOf(block);
    if (!::OpenClipboard(nullptr))
        return Verdict::Fault("no clipboard");
    ::EmptyClipboard();
    ::SetClipboardData(nFormat, h);
    ::CloseClipboard();
    const BYTE nFlagsBefore = g_PaintManagerHolder.m_nOsFlags2;
    if (nFormat == CF_UNICODETEXT)
        g_PaintManagerHolder.m_nOsFlags2 |= 0x02;
    else
        g_PaintManagerHolder.m_nOsFlags2 &= ~0x02;
    const bool bPasted = grid.OnEditCommand(4, nullptr, false);
    g_PaintManagerHolder.m_nOsFlags2 = nFlagsBefore;
    const std::string strAfter = pDump != nullptr || !bPasted ? grid.Dump() : std::string();
    if (pDump != nullptr)
        *pDump = strAfter;
    if (!bPasted)
        return strAfter == strBefore ? Verdict::Refused() : Verdict::Fault("a refused text changed the grid");
    // Only string cells are made, and only inside the grid; the pasted cells are selected.
    for (LONG r = 0; r < kRows; ++r)
        for (LONG c = 0; c < kColumns; ++c)
            if (grid.IsCellSelected(c, r) && grid.GetCell(c, r) == nullptr)
                return Verdict::Fault("a selected pasted cell is missing");
    return PastedBlockSettles(grid);
}

// The input pasted as ANSI text, then its bytes as Unicode text (UTF-16 units as they come: odd
// sizes, no terminating zero, lone surrogates), then each byte as one Unicode character. An
// ASCII input pastes the same cells from either format.
Verdict RunText(const Bytes& input)
{
    std::string strAnsi, strWide;
    const Verdict ansi = RunTextAs(input, CF_TEXT, &strAnsi);
    if (ansi.outcome == Outcome::Fault)
        return ansi;
    const Verdict raw = RunTextAs(input, CF_UNICODETEXT, nullptr);
    if (raw.outcome == Outcome::Fault)
        return Verdict::Fault("as UTF-16 units: " + raw.detail);
    Bytes widened;
    bool bAscii = !input.empty();
    for (unsigned char b : input)
    {
        widened.push_back(b);
        widened.push_back(0);
        bAscii = bAscii && b < 0x80;
    }
    const Verdict wide = RunTextAs(widened, CF_UNICODETEXT, &strWide);
    if (wide.outcome == Outcome::Fault)
        return Verdict::Fault("as Unicode characters: " + wide.detail);
    if (bAscii && (wide.outcome != ansi.outcome || strWide != strAnsi))
        return Verdict::Fault("an ASCII text pastes otherwise as Unicode: " + strAnsi + " / " + strWide);
    return ansi;
}

// Our own writer's blocks: several selections of the filled grid.
std::vector<Bytes> ClipSeeds()
{
    FuzzClipGrid& grid = Host().grid;
    std::vector<Bytes> seeds;
    const std::vector<std::vector<RECT>> selections = {
        {{0, 0, 3, 3}},
        {{0, 0, 1, 1}, {3, 0, 3, 2}},
        {{2, 2, 3, 2}, {0, 3, 1, 3}, {1, 0, 1, 0}},
    };
    for (const auto& areas : selections)
    {
        grid.Fill();
        bool bFirst = true;
        for (const RECT& rc : areas)
        {
            grid.SelectionAreaAdd(rc, bFirst, false, false);
            bFirst = false;
        }
        seeds.push_back(CopySelection(grid));
    }
    return seeds;
}

Target ClipTarget()
{
    Target t;
    t.name = "gridclip";
    t.seeds = ClipSeeds();
    t.run = RunClipboardForm;
    return t;
}

// Our own drag writer's blocks: the selections of ClipSeeds, each dragged from one of its cells.
std::vector<Bytes> DragSeeds()
{
    FuzzClipGrid& grid = Host().grid;
    std::vector<Bytes> seeds;
    const std::vector<std::vector<RECT>> selections = {
        {{0, 0, 3, 3}},
        {{0, 0, 1, 1}, {3, 0, 3, 2}},
        {{2, 2, 3, 2}, {0, 3, 1, 3}, {1, 0, 1, 0}},
    };
    const POINT starts[] = {{0, 0}, {3, 1}, {1, 3}};
    for (size_t i = 0; i < selections.size(); ++i)
    {
        grid.Fill();
        bool bFirst = true;
        for (const RECT& rc : selections[i])
        {
            grid.SelectionAreaAdd(rc, bFirst, false, false);
            bFirst = false;
        }
        GridCellRangeArray arrRanges;
        grid.SelectionRangesBuild(arrRanges);
        CExtGridHitTestRecord ht;
        ht.m_nColNo = starts[i].x;
        ht.m_nRowNo = starts[i].y;
        HGLOBAL h = grid.DragBlockWrite(ht, arrRanges);
        seeds.push_back(WrittenBytes(grid, h, true));
        if (h != nullptr)
            ::GlobalFree(h);
        grid.Fill();
    }
    return seeds;
}

Target DragTarget()
{
    Target t;
    t.name = "griddrag";
    t.seeds = DragSeeds();
    t.run = RunDragForm;
    return t;
}

Target TextTarget()
{
    Target t;
    t.name = "gridtext";
    t.text = true;
    for (const char* s : {"Zelle\t8\t\t1\r\n\t15\tZelle\t\r\n", "x\ty\r\nz", " a \t\tb\n\n\tc\r\n7\t8\t9\t10\t11\t12\t13\t14"})
        t.seeds.push_back(Bytes(s, s + strlen(s) + 1));
    t.run = RunText;
    return t;
}
} // namespace

// A grid without a window: one top outer row with filter cells over columns 0, 1 and 3 (column
// 2 has a plain header), 4 columns and 8 rows of texts.
class FuzzFilterGrid
{
public:
    static constexpr LONG kFilterColumns = 4, kFilterRows = 8;
    CExtGridWnd grid;

    FuzzFilterGrid()
    {
        grid.OuterRowCountTopSet(1, false);
        grid.ColumnInsert(-1, kFilterColumns, false);
        grid.RowInsert(-1, kFilterRows, false);
    }
    static const char* Text(LONG c, LONG r)
    {
        static const char* const texts[] = {"Zelle", "abc", "", "7", "Zelle 2", "x", "abc", "y"};
        return texts[(r * 3 + c * 5) % 8];
    }
    CExtGridCellHeaderFilter* Filter(LONG c)
    {
        return DYNAMIC_DOWNCAST(CExtGridCellHeaderFilter, grid.GetCell(c, 0, 0, -1));
    }
    // Every filter reset, every row shown, the texts and the filter cells in place.
    void Fill()
    {
        grid.ShowAllRows(false);
        for (LONG c = 0; c < kFilterColumns; ++c)
        {
            CRuntimeClass* pClass = c == 2 ? RUNTIME_CLASS(CExtGridCellHeader) : RUNTIME_CLASS(CExtGridCellHeaderFilter);
            grid.GetCell(c, 0, 0, -1, pClass)->TextSet(c == 2 ? "Kopf" : "Filter");
            if (CExtGridCellHeaderFilter* pFilter = Filter(c))
            {
                pFilter->FilterReset();
                pFilter->m_nFilterFlags = 0x1F;
                pFilter->m_arrKnownValues.RemoveAll();
                pFilter->m_nTextFieldWidth = 100;
            }
            for (LONG r = 0; r < kFilterRows; ++r)
                grid.GetCell(c, r, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet(Text(c, r));
        }
    }
    Bytes Store()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            grid.SerializeRowFilters(ar, true, 0, false, false);
            ar.Close();
        }
        Bytes bytes((size_t)file.GetLength());
        file.SeekToBegin();
        if (!bytes.empty())
            file.Read(bytes.data(), (UINT)bytes.size());
        return bytes;
    }
    bool Load(const Bytes& bytes)
    {
        static BYTE s_empty[1];
        CMemFile file(bytes.empty() ? s_empty : const_cast<BYTE*>(bytes.data()), (UINT)bytes.size());
        CArchive ar(&file, CArchive::load);
        return grid.SerializeRowFilters(ar, true, 0, false, false);
    }
    // The filters' stored states, then the texts of the rows shown.
    std::string Dump()
    {
        const Bytes state = Store();
        std::string s(state.begin(), state.end());
        s += "|rows";
        for (LONG r = 0; r < grid.RowCountGet(); ++r)
            for (LONG c = 0; c < kFilterColumns; ++c)
            {
                CString str;
                if (CExtGridCell* p = grid.GetCell(c, r))
                    p->TextGet(str);
                s += std::string(c == 0 ? "|" : ",") + (LPCSTR)str;
            }
        return s;
    }
    // The rows no active filter rejects, by the texts Fill put in.
    std::string ExpectedRows()
    {
        std::string s = "|rows";
        for (LONG r = 0; r < kFilterRows; ++r)
        {
            bool bRejected = false;
            for (LONG c = 0; c < kFilterColumns; ++c)
                if (CExtGridCellHeaderFilter* pFilter = Filter(c))
                    bRejected = bRejected || pFilter->IsValueFilteredOut(Text(c, r));
            if (!bRejected)
                for (LONG c = 0; c < kFilterColumns; ++c)
                    s += std::string(c == 0 ? "|" : ",") + Text(c, r);
        }
        return s;
    }
};

FuzzFilterGrid& FilterGrid()
{
    static FuzzFilterGrid* s_pGrid = new FuzzFilterGrid;
    return *s_pGrid;
}

Verdict RunFilterState(const Bytes& input)
{
    FuzzFilterGrid& g = FilterGrid();
    g.Fill();
    const std::string strBefore = g.Dump();
    if (!g.Load(input))
        return g.Dump() == strBefore ? Verdict::Refused() : Verdict::Fault("a refused filter state changed the grid");
    const std::string strLoaded = g.Dump();
    const std::string strRows = strLoaded.substr(strLoaded.find("|rows"));
    if (strRows != g.ExpectedRows())
        return Verdict::Fault("the rows shown are not those the filters pass: " + strRows);
    const Bytes stored = g.Store();
    g.Fill();
    if (!g.Load(stored))
        return Verdict::Fault("a stored filter state does not load");
    if (g.Dump() != strLoaded)
        return Verdict::Fault("a stored filter state loads to other filters or rows");
    return Verdict::Loaded(stored);
}

// Our writer's filter states: text conditions, ticked values, values kept in the cell. (A stored
// width is not loaded: the cell keeps its own.)
std::vector<Bytes> FilterSeeds()
{
    FuzzFilterGrid& g = FilterGrid();
    std::vector<Bytes> seeds;
    g.Fill();
    seeds.push_back(g.Store());
    g.Filter(0)->m_arrConditions[CExtGridCellHeaderFilter::CONTAINS] = "Zelle";
    g.Filter(3)->m_arrConditions[CExtGridCellHeaderFilter::NOT_EQUAL] = "7";
    seeds.push_back(g.Store());
    CExtGridCellHeaderFilter* pFilter = g.Filter(1);
    pFilter->m_nFilterFlags = CExtGridCellHeaderFilter::FILTER_VALUES | CExtGridCellHeaderFilter::FILTER_TEXT;
    for (const char* p : {"abc", "x", ""})
        pFilter->m_arrTickedValues.InsertSortedUnique(CString(p));
    for (const char* p : {"abc", "x", "y", "", "Zelle"})
        pFilter->m_arrKnownValues.InsertSortedUnique(CString(p));
    seeds.push_back(g.Store());
    return seeds;
}

Target FilterTarget()
{
    Target t;
    t.name = "gridfilter";
    t.seeds = FilterSeeds();
    t.run = RunFilterState;
    return t;
}

// The drag form of a clipboard-form block: the start cell after the three zeros.
Bytes DragFormOf(const Bytes& clip, LONG nColNo, LONG nRowNo)
{
    Bytes drag(clip.begin(), clip.begin() + std::min<size_t>(12, clip.size()));
    for (LONG v : {nColNo, nRowNo})
        for (int i = 0; i < 4; ++i)
            drag.push_back((BYTE)(((DWORD)v >> (8 * i)) & 0xFF));
    if (clip.size() > 12)
        drag.insert(drag.end(), clip.begin() + 12, clip.end());
    return drag;
}

// The drag writer's seeds are the copy writer's blocks of the same selections with the drag's
// start cell after the three zeros: both writers agree on the ranges and the cells.
TEST(FuzzGridClip, DragSeedsAreTheCopyBlocksWithTheStartCell)
{
    const std::vector<Bytes> clip = ClipSeeds(), drag = DragSeeds();
    ASSERT_EQ(3u, clip.size());
    ASSERT_EQ(3u, drag.size());
    const POINT starts[] = {{0, 0}, {3, 1}, {1, 3}};
    for (size_t i = 0; i < clip.size(); ++i)
    {
        ASSERT_GT(clip[i].size(), 40u);
        EXPECT_EQ(DragFormOf(clip[i], starts[i].x, starts[i].y), drag[i]) << "selection " << i;
    }
}

// The seeds are what our writers wrote: each pastes (drops) and copies back to itself.
TEST(FuzzGridClip, SeedsPasteAndCopyBack)
{
    const Target t = ClipTarget();
    ASSERT_EQ(3u, t.seeds.size());
    for (const Bytes& seed : t.seeds)
    {
        ASSERT_GT(seed.size(), 40u);
        const Verdict v = CheckOne(t, seed);
        EXPECT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    }
    const Target d = DragTarget();
    for (const Bytes& seed : d.seeds)
    {
        const Verdict v = CheckOne(d, seed);
        EXPECT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    }
}

// The settle rounds run on a grid without a window; on the window's grid they end the same way,
// with the same bytes: the seeds and mutated inputs of the clipboard, drag and text forms, each
// pasted block checked on both grids (the check itself faults when they differ).
TEST(FuzzGridClip, TheRoundsWithoutAWindowEndAsOnTheWindow)
{
    const unsigned nEveryBefore = g_nWindowCheckEvery;
    g_nWindowCheckEvery = 1;
    const struct
    {
        Target target;
        int nMutated;
    } cases[] = {{ClipTarget(), 60}, {DragTarget(), 60}, {TextTarget(), 20}};
    for (const auto& c : cases)
    {
        g_settled.clear();
        const unsigned nChecksBefore = g_nWindowChecks;
        std::vector<Bytes> inputs = c.target.seeds;
        for (int i = 0; i < c.nMutated; ++i)
            inputs.push_back(MakeInput(c.target, 5, 2 * i + 1));
        size_t nLoaded = 0;
        for (size_t i = 0; i < inputs.size(); ++i)
        {
            const Verdict v = CheckOne(c.target, inputs[i]);
            EXPECT_NE(Outcome::Fault, v.outcome) << c.target.name << " input " << i << ": " << v.detail;
            nLoaded += v.outcome == Outcome::Loaded ? 1 : 0;
        }
        // Every seed pastes, and so do some of the mutated blocks: the check ran for each.
        EXPECT_GT(nLoaded, c.target.seeds.size()) << c.target.name;
        EXPECT_GE(g_nWindowChecks - nChecksBefore, c.target.seeds.size()) << c.target.name;
    }
    g_settled.clear();
    g_nWindowCheckEvery = nEveryBefore;
}

// The filter seeds load, hide the rows their filters reject and store to their own bytes.
TEST(FuzzGridClip, FilterSeedsLoadAndStoreBack)
{
    const Target t = FilterTarget();
    ASSERT_EQ(3u, t.seeds.size());
    for (const Bytes& seed : t.seeds)
    {
        const Verdict v = CheckOne(t, seed);
        EXPECT_EQ(Outcome::Loaded, v.outcome) << v.detail;
        EXPECT_EQ(seed, v.saved);
    }
    // Rows 0-7 of column 0 read "Zelle", "7", "abc", "abc", "Zelle 2", "y", "", "x"; column 3
    // reads "y", "", "x", "Zelle", "7", "abc", "abc", "Zelle 2": "contains Zelle" on column 0
    // leaves rows 0 and 4, "not 7" on column 3 takes row 4: row 0 is left.
    FuzzFilterGrid& g = FilterGrid();
    g.Fill();
    ASSERT_TRUE(g.Load(t.seeds[1]));
    ASSERT_EQ(1, g.grid.RowCountGet());
    CString str;
    g.grid.GetCell(3, 0)->TextGet(str);
    EXPECT_STREQ("y", (LPCSTR)str);
}

TEST(FuzzGridClip, MutatedFilterStates)
{
    RunFromEnvironment(FilterTarget(), 500);
}

TEST(FuzzGridClip, MutatedClipboardBlocks)
{
    RunFromEnvironment(ClipTarget(), 500);
}

TEST(FuzzGridClip, MutatedDragBlocks)
{
    RunFromEnvironment(DragTarget(), 500);
}

TEST(FuzzGridClip, MutatedTexts)
{
    RunFromEnvironment(TextTarget(), 200);
}
