// The grid window's edit commands on the clipboard: what copy writes (byte for byte), what paste
// takes from the own format and from text, where it lands, the internal block, and that refused
// data and a clipboard held elsewhere leave the grid as it was.
#include "GridClipboardSupport.h"
#include "GridTestCell.h"
#include "ImportSlotPatch.h"

#include <ExtPaintManagerHolder.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

using gridclip::Cell;

namespace
{
constexpr DWORD kCopy = 1, kCut = 2, kPaste = 4, kClear = 0x200, kInternalCopy = 0x8000, kInternalPaste = 0x10000;

class ClipCmdUI : public CCmdUI
{
public:
    int nEnabled = -1;
    void Enable(BOOL bOn) override { nEnabled = bOn ? 1 : 0; }
};

bool Available(CExtGridWnd& grid, DWORD dwCode)
{
    ClipCmdUI ui;
    grid.OnEditCommand(dwCode, &ui, true);
    return ui.nEnabled == 1;
}

std::string ClipboardBytes(UINT nFormat)
{
    if (!::OpenClipboard(nullptr))
        return "<no clipboard>";
    std::string s = "<none>";
    if (HGLOBAL h = ::GetClipboardData(nFormat))
        s = gridclip::BlockBytes(h);
    ::CloseClipboard();
    return s;
}

void ClipboardPut(UINT nFormat, HGLOBAL h)
{
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::SetClipboardData(nFormat, h);
    ::CloseClipboard();
}

HGLOBAL TextBlock(const std::string& s, bool bTerminate = true)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, s.size() + (bTerminate ? 1 : 0));
    char* p = static_cast<char*>(::GlobalLock(h));
    memcpy(p, s.data(), s.size());
    if (bTerminate)
        p[s.size()] = 0;
    ::GlobalUnlock(h);
    return h;
}

std::string Le32(std::initializer_list<LONG> values)
{
    std::string s;
    for (LONG v : values)
        for (int i = 0; i < 4; ++i)
            s += (char)(((DWORD)v >> (8 * i)) & 0xFF);
    return s;
}

// One cell as the own format holds it after its position: class record (a new class the first
// time, its index afterwards, as the archive writes them) and the cell's data.
std::string CellRecords(const std::vector<Cell>& cells)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        for (const Cell& c : cells)
        {
            ar << c.nColNo << c.nRowNo;
            CExtGridCellString cell;
            cell.TextSet(c.strText);
            ar.WriteClass(RUNTIME_CLASS(CExtGridCellString));
            cell.Serialize(ar);
        }
        ar.Close();
    }
    const ULONGLONG n = file.GetLength();
    BYTE* p = file.Detach();
    std::string s(reinterpret_cast<const char*>(p), (size_t)n);
    free(p);
    return s;
}
} // namespace

// Copy of a 2 x 2 block whose bottom-right cell is missing: the text has a TAB around every
// place and CR LF after each row; the own format holds the header, bounds, range record, the
// count and the three cells (the collected map gives them in reverse walk order here).
TEST(GridWndClipboard, CopyWritesTheOwnFormatAndTheTextByteForByte)
{
    gridclip::Grid g;
    ASSERT_TRUE(g.Open(3, 3));
    g.Put(0, 0, "A");
    g.Put(1, 0, "B");
    g.Put(0, 1, "C");
    g.grid.SelectionAreaAdd(CRect(0, 0, 1, 1), true, false, false);
    ASSERT_TRUE(Available(g.grid, kCopy));
    ASSERT_TRUE(g.grid.OnEditCommand(kCopy, nullptr, true));

    EXPECT_EQ(std::string("A\tB\r\nC\t\r\n") + '\0', ClipboardBytes(CF_TEXT));
    const std::string expected = Le32({0, 0, 0, 0, 1, 0, 1}) + Le32({0, 0, 0, 1, 0, 1, 0, 1}) + Le32({3})
                                 + CellRecords({{0, 1, "C"}, {1, 0, "B"}, {0, 0, "A"}});
    const std::string block = ClipboardBytes(g.grid.GetClipboardFormat());
    ASSERT_GE(block.size(), expected.size());
    EXPECT_EQ(expected, block.substr(0, expected.size()));
    EXPECT_EQ("A B ./C . ./. . .", g.Dump()) << "copy leaves the cells";
}

// What is available: the copy commands need a selection, the pastes a focus and something to
// paste; the internal paste its own block only.
TEST(GridWndClipboard, AvailabilityTable)
{
    gridclip::Grid g;
    ASSERT_TRUE(g.Open(3, 3));
    g.Put(0, 0, "A");
    ClipboardPut(CF_TEXT, TextBlock("x"));
    g.grid.SelectionClear(false, false);
    g.grid.FocusUnset(false);
    struct Case
    {
        DWORD dwCode;
        bool bBefore, bAfter; // empty selection and no focus; one cell focused and selected
    };
    const Case cases[] = {
        {kCopy, false, true},  {kCut, false, true},           {kClear, false, true},
        {kInternalCopy, false, true}, {kPaste, false, true}, {kInternalPaste, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.bBefore, Available(g.grid, c.dwCode)) << "code " << c.dwCode << " without selection";
    EXPECT_FALSE(g.grid.OnEditCommand(kCopy, nullptr, true)) << "an unavailable command does nothing";
    g.grid.FocusSet(POINT{0, 0}, false, false, true, false);
    g.grid.SelectionAreaAdd(CRect(0, 0, 0, 0), true, false, false);
    for (const Case& c : cases)
        EXPECT_EQ(c.bAfter, Available(g.grid, c.dwCode)) << "code " << c.dwCode << " with the focus";
    ASSERT_TRUE(g.grid.OnEditCommand(kInternalCopy, nullptr, true));
    EXPECT_TRUE(Available(g.grid, kInternalPaste));
}

// Text paste at (0, 0) of an empty 3 x 3 grid: string cells for the tokens, the extra tokens of a
// line dropped, CR dropped and blanks trimmed; exactly the pasted cells are selected. A text
// that ends with a line break leaves the row below alone.
TEST(GridWndClipboard, TextPasteTable)
{
    struct Case
    {
        const char* strWhat;
        const char* strText;
        const char* strDump;
        const char* strSelected;
    };
    const Case cases[] = {
        {"two lines", "x\ty\r\nz", "x y ./z . ./. . .", "(0,0)(1,0)(0,1)"},
        {"more tokens than columns", "a\tb\tc\td\te", "a b c/. . ./. . .", "(0,0)(1,0)(2,0)"},
        {"blanks and empty tokens", " p \t\tq\r\n", "p _ q/. . ./. . .", "(0,0)(1,0)(2,0)"},
        {"more lines than rows", "1\n2\n3\n4\n5", "1 . ./2 . ./3 . .", "(0,0)(0,1)(0,2)"},
    };
    for (const Case& c : cases)
    {
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(3, 3));
        g.grid.FocusSet(POINT{0, 0}, false, false, true, false);
        ClipboardPut(CF_TEXT, TextBlock(c.strText));
        ASSERT_TRUE(Available(g.grid, kPaste)) << c.strWhat;
        EXPECT_TRUE(g.grid.OnEditCommand(kPaste, nullptr, true)) << c.strWhat;
        EXPECT_EQ(c.strDump, g.Dump()) << c.strWhat;
        EXPECT_EQ(c.strSelected, g.Selected()) << c.strWhat;
        CExtGridCell* p = g.grid.GetCell(0, 0);
        ASSERT_NE(nullptr, p) << c.strWhat;
        EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CExtGridCellString))) << c.strWhat;
    }
}

// An ANSI text block is read no further than its size: a block shrunk to "a\tb" kept the bytes
// that followed it, and they never become cells. (Whether those bytes still follow the block the
// clipboard hands back is the system's affair: this guards the bound, it cannot force a fault.)
TEST(GridWndClipboard, TextPasteReadsNoFurtherThanTheBlock)
{
    gridclip::Grid g;
    ASSERT_TRUE(g.Open(4, 2));
    g.grid.FocusSet(POINT{0, 0}, false, false, true, false);
    const BYTE nFlagsBefore = g_PaintManagerHolder.m_nOsFlags2;
    g_PaintManagerHolder.m_nOsFlags2 &= ~0x02; // ANSI text only
    HGLOBAL h = TextBlock("a\tb\tZZZ\tYYY", false);
    h = ::GlobalReAlloc(h, 3, GMEM_MOVEABLE);
    ASSERT_NE(nullptr, h);
    ASSERT_EQ(3u, ::GlobalSize(h));
    ClipboardPut(CF_TEXT, h);
    const bool bPasted = g.grid.OnEditCommand(kPaste, nullptr, true);
    g_PaintManagerHolder.m_nOsFlags2 = nFlagsBefore;
    EXPECT_TRUE(bPasted);
    const std::string strDump = g.Dump();
    EXPECT_EQ("a", strDump.substr(0, 1));
    EXPECT_EQ(". ./. . . .", strDump.substr(strDump.size() - 11)) << strDump;
}

// The own format lands at the top-left of the only selected range of more than one cell (the
// focus stays), else at the focus, which moves to the pasted block's top-left, or its
// bottom-right with scroll-item style bit 23.
TEST(GridWndClipboard, OwnFormatPasteLandsAtTheAnchorTable)
{
    struct Case
    {
        const char* strWhat;
        RECT rcSelection; // left < 0: only the focus cell
        POINT ptFocus;
        DWORD dwStyle;
        const char* strDump;
        POINT ptFocusAfter;
    };
    const Case cases[] = {
        {"one 3 x 2 range", {1, 1, 3, 2}, {0, 3}, 0, ". . . ./. P Q ./. R . ./. . . .", {0, 3}},
        {"the focus cell", {-1, 0, 0, 0}, {2, 2}, 0, ". . . ./. . . ./. . P Q/. . R .", {2, 2}},
        {"the focus, bit 23", {-1, 0, 0, 0}, {1, 0}, 0x00800000, ". P Q ./. R . ./. . . ./. . . .", {2, 1}},
    };
    for (const Case& c : cases)
    {
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(4, 4));
        g.grid.ModifyScrollItemStyle(c.dwStyle, 0, false);
        g.grid.FocusSet(c.ptFocus, false, false, true, false);
        if (c.rcSelection.left >= 0)
            g.grid.SelectionAreaAdd(c.rcSelection, true, false, false);
        // Copied from (5, 7)-(6, 8) of some grid: P Q / R (missing).
        ClipboardPut(g.grid.GetClipboardFormat(),
                     gridclip::OwnFormatBlock(false, 0, {}, {5, 7, 6, 8}, {{5, 7, 6, 8}},
                                              {{5, 7, "P"}, {6, 7, "Q"}, {5, 8, "R"}}));
        ASSERT_TRUE(Available(g.grid, kPaste)) << c.strWhat;
        EXPECT_TRUE(g.grid.OnEditCommand(kPaste, nullptr, true)) << c.strWhat;
        EXPECT_EQ(c.strDump, g.Dump()) << c.strWhat;
        const POINT pt = g.grid.FocusGet();
        EXPECT_EQ(c.ptFocusAfter.x, pt.x) << c.strWhat;
        EXPECT_EQ(c.ptFocusAfter.y, pt.y) << c.strWhat;
    }
}

// Merged blocks travel through the internal block: a 2 x 1 block arrives unmerged, a 2 x 2 one
// merged again; the internal copy and paste never touch the clipboard.
TEST(GridWndClipboard, InternalCopyAndPasteKeepLargeMergesOnly)
{
    gridclip::Grid g;
    ASSERT_TRUE(g.Open(6, 4));
    g.Put(0, 0, "W");
    g.Put(1, 0, "w");
    g.Put(2, 0, "M");
    // The cells a block covers exist (empty), as a block made strictly needs them.
    for (POINT pt : {POINT{3, 0}, POINT{2, 1}, POINT{3, 1}})
        g.Put(pt.x, pt.y, "");
    ASSERT_TRUE(g.grid.SetCellJoin(2, 1, 0, 0));
    ASSERT_TRUE(g.grid.SetCellJoin(2, 2, 2, 0));
    ASSERT_EQ("W[2x1] w M[2x2] _ . ./. . _ _ . ./. . . . . ./. . . . . .", g.Dump());
    g.grid.SelectionAreaAdd(CRect(0, 0, 3, 1), true, false, false);
    const DWORD dwSequence = ::GetClipboardSequenceNumber();
    ASSERT_TRUE(g.grid.OnEditCommand(kInternalCopy, nullptr, true));
    ASSERT_NE(nullptr, g.grid.m_hGlobalInternal);
    g.grid.SelectionClear(false, false);
    g.grid.FocusSet(POINT{1, 2}, false, false, true, false);
    ASSERT_TRUE(g.grid.OnEditCommand(kInternalPaste, nullptr, true));
    EXPECT_EQ(dwSequence, ::GetClipboardSequenceNumber());
    const std::string strDump = g.Dump();
    EXPECT_EQ("W[2x1] w M[2x2] _ . ./. . _ _ . ./. W w M[2x2] _ ./. . . _ _ .", strDump);
}

// Own-format data that is refused leaves the grid as it was: a third header value other than 0,
// more cells than the ranges hold, more cells or ranges than the bytes can hold, a class that is
// no cell.
TEST(GridWndClipboard, RefusedOwnFormatLeavesTheGridTable)
{
    struct Case
    {
        const char* strWhat;
        DWORD dwThird;
        std::vector<RECT> ranges;
        LONG nCount;
        bool bForeign;
    };
    const Case cases[] = {
        {"a third header value of 1", 1, {{0, 0, 1, 0}}, -1, false},
        {"more cells than the ranges hold", 0, {{0, 0, 0, 0}}, -1, false},
        {"a cell count past the data", 0, {{0, 0, 1, 0}}, 0x10000000, false},
        {"a class that is no cell", 0, {{0, 0, 1, 0}}, -1, true},
    };
    for (const Case& c : cases)
    {
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(3, 2));
        g.Put(0, 0, "keep");
        g.grid.FocusSet(POINT{0, 0}, false, false, true, false);
        g.grid.SelectionAreaAdd(CRect(0, 0, 0, 0), true, false, false);
        g.grid.m_hGlobalInternal = gridclip::OwnFormatBlock(
            false, c.dwThird, {}, {0, 0, 1, 0}, c.ranges, {{0, 0, "x"}, {1, 0, "y"}}, c.nCount,
            c.bForeign ? RUNTIME_CLASS(CGridTestForeign) : nullptr);
        EXPECT_FALSE(g.grid.OnEditCommand(kInternalPaste, nullptr, true)) << c.strWhat;
        EXPECT_EQ("keep . ./. . .", g.Dump()) << c.strWhat;
        EXPECT_EQ("(0,0)", g.Selected()) << c.strWhat;
    }
}

// Cut publishes first: with the clipboard held by another thread it fails and the cells and
// their merge stay; once the clipboard is free it publishes both formats, then empties the
// cells and breaks the merge.
TEST(GridWndClipboard, CutPublishesBeforeItEmptiesTheCells)
{
    gridclip::Grid g;
    ASSERT_TRUE(g.Open(3, 2));
    g.Put(0, 0, "A");
    g.Put(1, 0, "B");
    ASSERT_TRUE(g.grid.SetCellJoin(2, 1, 0, 0));
    g.grid.SelectionAreaAdd(CRect(0, 0, 1, 0), true, false, false);
    const std::string strBefore = g.Dump();
    ASSERT_EQ("A[2x1] B ./. . .", strBefore);

    std::atomic<int> nStage{0};
    std::thread holder([&] {
        if (::OpenClipboard(nullptr))
        {
            nStage = 1;
            while (nStage != 2)
                ::Sleep(1);
            ::CloseClipboard();
        }
        nStage = 3;
    });
    ASSERT_TRUE(gridtest::Wait([&] { return nStage != 0; }));
    ASSERT_EQ(1, nStage.load()) << "the other thread holds the clipboard";
    EXPECT_FALSE(g.grid.OnEditCommand(kCut, nullptr, true));
    EXPECT_EQ(strBefore, g.Dump());
    nStage = 2;
    holder.join();

    ASSERT_TRUE(g.grid.OnEditCommand(kCut, nullptr, true));
    EXPECT_EQ("_ _ ./. . .", g.Dump());
    EXPECT_EQ(std::string("A\tB\r\n") + '\0', ClipboardBytes(CF_TEXT));
    EXPECT_NE("<none>", ClipboardBytes(g.grid.GetClipboardFormat()));
}

namespace
{
// Stand-ins for the clipboard calls: emptying refused, or the data of one format refused.
UINT g_nRefusedClipFormat = 0;
void* g_pfnSetClipboardData = nullptr;
BOOL WINAPI RefusingEmptyClipboard() { return FALSE; }
HANDLE WINAPI RefusingSetClipboardData(UINT nFormat, HANDLE hData)
{
    if (nFormat == g_nRefusedClipFormat)
        return nullptr;
    return reinterpret_cast<HANDLE(WINAPI*)(UINT, HANDLE)>(g_pfnSetClipboardData)(nFormat, hData);
}
} // namespace

// A clipboard step that fails: copy and cut report false and a cut leaves its cells and merge
// when the clipboard cannot be emptied or refuses the own format; the clipboard is closed again
// either way (and keeps what it had when it could not be emptied). When only the text is
// refused, the own format is published alone and the command goes through.
TEST(GridWndClipboard, AFailingClipboardStepTable)
{
    enum Step { kEmpty, kOwnFormat, kText };
    struct Case
    {
        const char* name;
        Step step;
        DWORD dwCode;
        bool bResult;
        const char* szAfter;       // the grid
        std::string strTextAfter;  // CF_TEXT on the clipboard afterwards
        bool bOwnFormat;           // the own format on the clipboard afterwards
    };
    const std::string strOld = std::string("vorher") + '\0';
    const Case cases[] = {
        {"copy, emptying refused", kEmpty, kCopy, false, "A[2x1] B ./. . .", strOld, false},
        {"cut, emptying refused", kEmpty, kCut, false, "A[2x1] B ./. . .", strOld, false},
        {"copy, the own format refused", kOwnFormat, kCopy, false, "A[2x1] B ./. . .", "<none>", false},
        {"cut, the own format refused", kOwnFormat, kCut, false, "A[2x1] B ./. . .", "<none>", false},
        {"copy, the text refused", kText, kCopy, true, "A[2x1] B ./. . .", "<none>", true},
        {"cut, the text refused", kText, kCut, true, "_ _ ./. . .", "<none>", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(3, 2));
        g.Put(0, 0, "A");
        g.Put(1, 0, "B");
        ASSERT_TRUE(g.grid.SetCellJoin(2, 1, 0, 0));
        g.grid.SelectionAreaAdd(CRect(0, 0, 1, 0), true, false, false);
        ClipboardPut(CF_TEXT, TextBlock("vorher"));
        const UINT nOwn = g.grid.GetClipboardFormat();
        ASSERT_NE(0u, nOwn);
        bool bResult = false;
        {
            std::unique_ptr<telvtest::ImportSlotPatch> emptying;
            if (c.step == kEmpty)
            {
                emptying = std::make_unique<telvtest::ImportSlotPatch>(
                    "user32.dll", "EmptyClipboard", reinterpret_cast<void*>(&RefusingEmptyClipboard));
                ASSERT_TRUE(emptying->Patched());
            }
            telvtest::ImportSlotPatch setting("user32.dll", "SetClipboardData",
                                              reinterpret_cast<void*>(&RefusingSetClipboardData));
            ASSERT_TRUE(setting.Patched());
            g_pfnSetClipboardData = setting.Old();
            g_nRefusedClipFormat = c.step == kOwnFormat ? nOwn : c.step == kText ? CF_TEXT : 0;
            bResult = g.grid.OnEditCommand(c.dwCode, nullptr, true);
        }
        EXPECT_EQ(c.bResult, bResult);
        EXPECT_EQ(c.szAfter, g.Dump());
        ASSERT_TRUE(::OpenClipboard(nullptr)) << "the grid closed the clipboard";
        ::CloseClipboard();
        EXPECT_EQ(c.strTextAfter, ClipboardBytes(CF_TEXT));
        EXPECT_EQ(c.bOwnFormat, ClipboardBytes(nOwn) != "<none>");
    }
}

// Rows and columns that fit their content are fitted again after the commands that change
// cells (cut, clear and both pastes), with the command's code; copies change nothing and fit
// nothing.
TEST(GridWndClipboard, ChangingCommandsFitAgainTable)
{
    struct Case
    {
        const char* name;
        DWORD dwCode;
        std::vector<UINT> fits;
    };
    const Case cases[] = {
        {"copy", kCopy, {}},
        {"internal copy", kInternalCopy, {}},
        {"cut", kCut, {kCut}},
        {"clear", kClear, {kClear}},
        {"paste of the own format", kPaste, {kPaste}},
        {"internal paste", kInternalPaste, {kInternalPaste}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(4, 4));
        g.Put(0, 0, "A");
        g.Put(1, 0, "B");
        g.grid.SelectionAreaAdd(CRect(0, 0, 1, 0), true, false, false);
        if (c.dwCode == kPaste || c.dwCode == kInternalPaste)
        {
            ASSERT_TRUE(g.grid.OnEditCommand(c.dwCode == kPaste ? kCopy : kInternalCopy, nullptr, true));
            g.grid.SelectionClear(false, false);
            g.grid.FocusSet(POINT{1, 2}, false, false, true, false);
        }
        g.grid.m_autoFits.clear();
        ASSERT_TRUE(g.grid.OnEditCommand(c.dwCode, nullptr, true));
        EXPECT_EQ(c.fits, g.grid.m_autoFits);
    }
}

// A pasted text is fitted like the own format.
TEST(GridWndClipboard, TextPasteFitsAgain)
{
    gridclip::Grid g;
    ASSERT_TRUE(g.Open(4, 4));
    ClipboardPut(CF_TEXT, TextBlock("x\ty"));
    g.grid.FocusSet(POINT{0, 0}, false, false, true, false);
    ASSERT_TRUE(g.grid.OnEditCommand(kPaste, nullptr, true));
    EXPECT_EQ(std::vector<UINT>{kPaste}, g.grid.m_autoFits);
}
