// A selection area whose first cell lies inside a merged block: copying it must copy the block
// and the rest of the area (it used to copy nothing of that area, since only a block's main cell
// was taken as the start of a range).
#include "GridClipboardSupport.h"

#include <gtest/gtest.h>

namespace
{
constexpr DWORD kCsCopy = 1, kCsInternalCopy = 0x8000, kCsInternalPaste = 0x10000;

std::string CsClipboardText()
{
    if (!::OpenClipboard(nullptr))
        return "<no clipboard>";
    std::string s = "<none>";
    if (HGLOBAL h = ::GetClipboardData(CF_TEXT))
        s = gridclip::BlockBytes(h);
    ::CloseClipboard();
    return s;
}

// A 2 x 2 block "M" at the top left, "T" and "C" right of it, the rest empty.
void CsFillBlockGrid(gridclip::Grid& g)
{
    g.Put(0, 0, "M");
    for (POINT pt : {POINT{1, 0}, POINT{0, 1}, POINT{1, 1}})
        g.Put(pt.x, pt.y, "");
    g.Put(2, 0, "T");
    g.Put(2, 1, "C");
    ASSERT_TRUE(g.grid.SetCellJoin(2, 2, 0, 0));
    ASSERT_EQ("M[2x2] _ T . . ./_ _ C . . ./. . . . . ./. . . . . .", g.Dump());
}
} // namespace

// Areas starting on each covered cell of the block, as the selection can hold them after a
// keyboard or mouse selection that began inside the block: the internal block carries the
// block's bounding table, which lands merged again at the paste place.
TEST(GridWndCopyCoveredStart, ARangeStartingInsideABlockIsCopiedWithTheBlockTable)
{
    const struct
    {
        CRect rcArea;
        const char* pszWhat;
    } cases[] = {
        {CRect(1, 1, 2, 1), "from the block's bottom right to the column beside it"},
        {CRect(1, 0, 2, 1), "from the block's top right"},
        {CRect(0, 1, 2, 1), "from the block's bottom left"},
    };
    for (const auto& c : cases)
    {
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(6, 4));
        CsFillBlockGrid(g);
        g.grid.SelectionAreaAdd(c.rcArea, true, false, false);
        ASSERT_TRUE(g.grid.OnEditCommand(kCsInternalCopy, nullptr, true)) << c.pszWhat;
        ASSERT_NE(nullptr, g.grid.m_hGlobalInternal) << c.pszWhat;
        g.grid.SelectionClear(false, false);
        g.grid.FocusSet(POINT{3, 2}, false, false, true, false);
        ASSERT_TRUE(g.grid.OnEditCommand(kCsInternalPaste, nullptr, true)) << c.pszWhat;
        EXPECT_EQ("M[2x2] _ T . . ./_ _ C . . ./. . . M[2x2] _ T/. . . _ _ C", g.Dump()) << c.pszWhat;
    }
}

// The text form of the same copy holds the block's text once, at its main cell's place.
TEST(GridWndCopyCoveredStart, TheTextOfSuchARangeHoldsTheBlockAndTheRest)
{
    gridclip::Grid g;
    ASSERT_TRUE(g.Open(6, 4));
    CsFillBlockGrid(g);
    g.grid.SelectionAreaAdd(CRect(1, 1, 2, 1), true, false, false);
    ASSERT_TRUE(g.grid.OnEditCommand(kCsCopy, nullptr, true));
    EXPECT_EQ(std::string("M\t\tT\r\n\t\tC\r\n") + '\0', CsClipboardText());
}
