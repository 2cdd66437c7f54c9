// Sorting by clicks on the column headers with real input: a click on the header of the only
// sorted column reverses it, and Shift+click adds the column to the order when the grid allows
// sorting by several columns (otherwise it replaces the order like a plain click).
#include "GridHeaderTestSupport.h"
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridDataSortOrder.h>
#include <CExtGridWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{
class GridClickSortWnd : public CExtGridWnd
{
public:
    std::atomic<int> m_nSorts{0};
    bool SortBy(bool bSortColumns, const CExtGridDataSortOrder& order, bool bUpdateExisting, bool bInvertIntersection,
                bool bRedraw) override
    {
        const bool bResult = CExtGridWnd::SortBy(bSortColumns, order, bUpdateExisting, bInvertIntersection, bRedraw);
        ++m_nSorts;
        return bResult;
    }
};

// Three columns under one top header row: column 0 holds names, column 1 two groups "a" and
// "b", column 2 the first row numbers (to show the rows moved together).
struct ClickSortFixture
{
    gridtest::Host host;
    GridClickSortWnd grid;
    bool Open(DWORD dwGridStyleAdd)
    {
        if (!host.OpenWith(grid, 300, 160, 0x0A | 0x1000, 0, 400, 260))
            return false;
        grid.DefaultRowHeightSet(20, false);
        grid.DefaultColumnWidthSet(80, false);
        grid.OuterRowHeightSet(true, 0, 22);
        if (!grid.ColumnInsert(0, 3, false) || !grid.RowInsert(0, 4, false))
            return false;
        grid.OuterRowCountTopSet(1, false);
        const char* const names[] = {"Delta", "Alpha", "Charlie", "Bravo"};
        const char* const groups[] = {"b", "a", "a", "b"};
        for (LONG nCol = 0; nCol < 3; ++nCol)
        {
            CExtGridCell* pHeader = grid.GetCell(nCol, 0, 0, -1, RUNTIME_CLASS(CGridTestTextCell));
            if (pHeader == nullptr)
                return false;
            pHeader->TextSet(("H" + std::to_string(nCol)).c_str());
            for (LONG nRow = 0; nRow < 4; ++nRow)
            {
                CExtGridCell* pCell = grid.GetCell(nCol, nRow, 0, 0, RUNTIME_CLASS(CGridTestTextCell));
                if (pCell == nullptr)
                    return false;
                pCell->TextSet(nCol == 0 ? names[nRow] : nCol == 1 ? groups[nRow] : std::to_string(nRow).c_str());
            }
        }
        grid.ModifyGridStyle(dwGridStyleAdd, 0, false);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        return gridtest::Activate(host);
    }
    std::vector<std::string> Column(LONG nCol)
    {
        std::vector<std::string> texts;
        for (LONG nRow = 0; nRow < grid.RowCountGet(); ++nRow)
        {
            CString str;
            if (CExtGridCell* pCell = grid.GetCell(nCol, nRow, 0, 0))
                pCell->TextGet(str);
            texts.push_back(std::string(str));
        }
        return texts;
    }
    // The order the grid keeps, as "column+" / "column-" rules.
    std::string Order()
    {
        CExtGridDataSortOrder order;
        if (!grid.GetSortOrder(false, order))
            return "<none>";
        std::string s;
        for (INT_PTR i = 0; i < order.GetCount(); ++i)
            s += (s.empty() ? "" : " ") + std::to_string(order.GetAt(i).m_nRowColNo)
                 + (order.GetAt(i).m_bAscending ? "+" : "-");
        return s;
    }
    // The sort marks (style bits 0x300000) of the three headers, as hex digits of bits 20-21.
    std::string Marks()
    {
        std::string s;
        for (LONG nCol = 0; nCol < 3; ++nCol)
        {
            CExtGridCell* pHeader = grid.GetCell(nCol, 0, 0, -1);
            s += pHeader == nullptr ? '?' : (char)('0' + ((pHeader->GetStyle() >> 20) & 3));
        }
        return s;
    }
};

struct Click
{
    LONG nCol;
    bool bShift;
};

// One click on the header of the column: the pointer goes to a point inside the header that
// alternates from click to click (so that two clicks on one header never make a double click),
// then Shift (when asked), press and release, and Shift's release go in one batch. The grid
// holds the press in a loop of its own, so the input comes from a second thread while this one
// handles the messages; the click is done when the grid sorted once more.
bool ClickHeader(ClickSortFixture& f, const Click& click, int nIndex)
{
    const RECT rc = gridtest::TopHeaderRect(f.grid, click.nCol);
    if (::IsRectEmpty(&rc))
        return false;
    const POINT pt = {(rc.left + rc.right) / 2 + (nIndex % 2 == 0 ? -15 : 15), (rc.top + rc.bottom) / 2};
    const int nSortsBefore = f.grid.m_nSorts;
    telvtest::mousemover::TakeInDisplayEvents();
    std::atomic<bool> bDone{false}, bSent{false};
    std::thread worker([&] {
        if (telvtest::MoveMouse(gridtest::ToScreen(f.grid, pt)))
        {
            std::vector<INPUT> in;
            if (click.bShift)
                gridtest::KeyInput(in, VK_SHIFT, false);
            INPUT m[2] = {};
            m[0].type = m[1].type = INPUT_MOUSE;
            m[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            m[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            in.push_back(m[0]);
            in.push_back(m[1]);
            if (click.bShift)
                gridtest::KeyInput(in, VK_SHIFT, true);
            bSent = ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) == in.size();
        }
        bDone = true;
    });
    const bool bPumped = telvtest::PumpUntil([&] { return bDone.load(); }, 20000);
    worker.join();
    return bPumped && bSent
           && telvtest::PumpUntil([&] { return f.grid.m_nSorts > nSortsBefore && ::GetCapture() == nullptr; }, 10000);
}
} // namespace

// Clicks on the headers one after the other; the order, the headers' sort marks and the rows
// afterwards. Rows: (Delta, b, 0), (Alpha, a, 1), (Charlie, a, 2), (Bravo, b, 3).
TEST(GridWndHeaderClickSort, ClicksSortReverseAndMergeTable)
{
    constexpr DWORD kSortByTop = 0x800000, kMulti = 0x200000;
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        std::vector<Click> clicks;
        const char* strOrder;
        const char* strMarks; // per header: 0 none, 1 ascending, 3 descending
        std::vector<std::string> names, rows;
    };
    const Case cases[] = {
        {"one click sorts ascending", kSortByTop, {{0, false}}, "0+", "100",
         {"Alpha", "Bravo", "Charlie", "Delta"}, {"1", "3", "2", "0"}},
        {"the second click on the only sorted column reverses it", kSortByTop, {{0, false}, {0, false}}, "0-", "300",
         {"Delta", "Charlie", "Bravo", "Alpha"}, {"0", "2", "3", "1"}},
        {"the third click turns it back", kSortByTop, {{0, false}, {0, false}, {0, false}}, "0+", "100",
         {"Alpha", "Bravo", "Charlie", "Delta"}, {"1", "3", "2", "0"}},
        {"a click on another column replaces the order", kSortByTop, {{1, false}, {0, false}}, "0+", "100",
         {"Alpha", "Bravo", "Charlie", "Delta"}, {"1", "3", "2", "0"}},
        {"Shift+click with several columns allowed merges", kSortByTop | kMulti, {{1, false}, {0, true}}, "1+ 0+",
         "110", {"Alpha", "Charlie", "Bravo", "Delta"}, {"1", "2", "3", "0"}},
        {"Shift+click on a merged column reverses only its rule", kSortByTop | kMulti,
         {{1, false}, {0, true}, {0, true}}, "1+ 0-", "310", {"Charlie", "Alpha", "Delta", "Bravo"},
         {"2", "1", "0", "3"}},
        {"Shift+click without several columns replaces", kSortByTop, {{1, false}, {0, true}}, "0+", "100",
         {"Alpha", "Bravo", "Charlie", "Delta"}, {"1", "3", "2", "0"}},
        {"a plain click with several columns allowed replaces", kSortByTop | kMulti, {{1, false}, {0, false}}, "0+",
         "100", {"Alpha", "Bravo", "Charlie", "Delta"}, {"1", "3", "2", "0"}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClickSortFixture f;
        ASSERT_TRUE(f.Open(c.dwStyle));
        for (size_t i = 0; i < c.clicks.size(); ++i)
            ASSERT_TRUE(ClickHeader(f, c.clicks[i], (int)i)) << "click " << i;
        EXPECT_EQ(c.strOrder, f.Order());
        EXPECT_EQ(c.strMarks, f.Marks());
        EXPECT_EQ(c.names, f.Column(0));
        EXPECT_EQ(c.rows, f.Column(2));
        EXPECT_EQ((std::vector<std::string>{"H0", "H1", "H2"}), gridtest::TopHeaderTexts(f.grid));
    }
}
