// Cells dropped on a grid with OLE, through the window's drop-target calls with data objects
// holding the own format's drag form: what a drag over proposes, where a drop stores the cells,
// and moves inside one grid (the source emptied once, put back when storing fails).
#include "GridDragByMouse.h"

#include <PaintManagerScope.h>

#include <framework/ole.h>

#include <gtest/gtest.h>

using gridclip::Cell;

namespace
{
constexpr DWORD kDropCells = 0x2;

// A data object offering one block under the grid's own format.
struct DragData
{
    COleDataSource source;
    COleDataObject object;
    DragData(UINT nFormat, HGLOBAL hBlock)
    {
        source.CacheGlobalData((CLIPFORMAT)nFormat, hBlock);
        object.Attach(source.GetInterface(), TRUE);
    }
};

// P Q / R (missing) dragged from (5, 7)-(6, 8) of another grid, the drag started on Q.
HGLOBAL ForeignDrag(DWORD dwSecond = 0)
{
    return gridclip::OwnFormatBlock(true, dwSecond, {6, 7}, {5, 7, 6, 8}, {{5, 7, 6, 8}},
                                    {{5, 7, "P"}, {6, 7, "Q"}, {5, 8, "R"}});
}
} // namespace

// What a drag over proposes: a copy with Ctrl, else a move, over an inner cell with good data;
// nothing without the drop bit, over a header, or with a second header value other than 0 (and
// then no drop position, so no outline).
TEST(GridWndDropCells, DragOverTable)
{
    ASSERT_TRUE(AfxOleInit());
    struct Case
    {
        const char* strWhat;
        bool bDropBit;
        bool bHeader;
        DWORD dwSecond;
        DWORD dwKeys;
        DROPEFFECT effect;
    };
    const Case cases[] = {
        {"inner cell", true, false, 0, 0, DROPEFFECT_MOVE},
        {"inner cell with Ctrl", true, false, 0, MK_CONTROL, DROPEFFECT_COPY},
        {"without the drop bit", false, false, 0, 0, DROPEFFECT_NONE},
        {"over a header", true, true, 0, 0, DROPEFFECT_NONE},
        {"second value 1", true, false, 1, 0, DROPEFFECT_NONE},
    };
    for (const Case& c : cases)
    {
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(4, 4));
        g.grid.OuterRowHeightSet(true, 0, 22);
        g.grid.OuterRowCountTopSet(1, false);
        g.grid.RecalcScrollLayout();
        for (LONG nCol = 0; nCol < 4; ++nCol)
            g.grid.GetCell(nCol, 0, 0, -1, RUNTIME_CLASS(CExtGridCellString))->TextSet("H");
        g.grid.ModifyGridStyleDnD(c.bDropBit ? kDropCells : 0, 0, false);
        DragData data(g.grid.GetClipboardFormat(), ForeignDrag(c.dwSecond));
        POINT pt = g.CellCenter(1, 1);
        if (c.bHeader)
        {
            RECT rcCell = {}, rcWhole = {};
            ASSERT_TRUE(g.grid.GetCellRects(1, 0, 0, -1, rcCell, rcWhole)) << c.strWhat;
            pt = POINT{(rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2};
        }
        EXPECT_EQ(c.effect, g.grid.OnDragEnter(&g.grid, &data.object, c.dwKeys, pt)) << c.strWhat;
        EXPECT_EQ(c.effect, g.grid.OnDragOver(&g.grid, &data.object, c.dwKeys, pt)) << c.strWhat;
        const bool bOutline = c.effect != DROPEFFECT_NONE;
        EXPECT_EQ(bOutline ? 1 : -1, g.grid.m_nDropColNo) << c.strWhat;
        EXPECT_EQ(bOutline ? 1 : -1, g.grid.m_nDropRowNo) << c.strWhat;
        EXPECT_EQ(bOutline ? 1 : 0, (int)g.grid.m_arrDropRanges.GetSize()) << c.strWhat;
        EXPECT_EQ(bOutline, g.grid.OnDrop(&g.grid, &data.object, DROPEFFECT_MOVE, pt)) << c.strWhat;
        EXPECT_EQ(bOutline ? ". . . ./P Q . ./R . . ./. . . ." : ". . . ./. . . ./. . . ./. . . .", g.Dump())
            << c.strWhat;
    }
}

// A drop from another grid stores the cells with the drag's start cell on the drop position,
// selects exactly them, moves the focus there and marks the grid as dropped on.
TEST(GridWndDropCells, ADropStoresSelectsAndFocuses)
{
    ASSERT_TRUE(AfxOleInit());
    gridclip::Grid g;
    ASSERT_TRUE(g.Open(4, 4));
    g.grid.ModifyGridStyleDnD(kDropCells, 0, false);
    g.Put(2, 2, "old");
    DragData data(g.grid.GetClipboardFormat(), ForeignDrag());
    const POINT pt = g.CellCenter(2, 1);
    ASSERT_EQ(DROPEFFECT_MOVE, g.grid.OnDragOver(&g.grid, &data.object, 0, pt));
    ASSERT_TRUE(g.grid.OnDrop(&g.grid, &data.object, DROPEFFECT_MOVE, pt));
    EXPECT_EQ(". . . ./. P Q ./. R old ./. . . .", g.Dump()) << "the missing cell leaves the old one";
    EXPECT_EQ("(1,1)(2,1)(1,2)(2,2)", g.Selected());
    const POINT ptFocus = g.grid.FocusGet();
    EXPECT_EQ(2, ptFocus.x);
    EXPECT_EQ(1, ptFocus.y);
    EXPECT_EQ(CExtGridWnd::GDS_DROPPED, g.grid.DragStateGet());
    EXPECT_EQ(-1, g.grid.m_nDropColNo) << "the drop side is reset";
    EXPECT_EQ(0, (int)g.grid.m_arrDropRanges.GetSize());
    EXPECT_FALSE(g.grid.OnDrop(&g.grid, &data.object, DROPEFFECT_MOVE, pt)) << "no drop without a drag over";
}

// Moves and copies inside the grid the drag started from (drag state bit 0): the same place
// changes no cell, a move empties the source once before the cells are written (also where the
// ranges overlap), a copy keeps it; each marks the source as dealt with (bit 2), and every drop,
// the one on the same place too, selects the target ranges, puts the focus on the drop position
// and marks the grid as dropped on.
TEST(GridWndDropCells, DropsInsideTheDraggingGridTable)
{
    ASSERT_TRUE(AfxOleInit());
    struct Case
    {
        const char* strWhat;
        POINT ptDrop;
        DROPEFFECT effect;
        const char* strDump;
        DWORD dwState;
        const char* strSelected;
    };
    const DWORD kEmptied = CExtGridWnd::GDS_SOURCE_EMPTIED, kDropped = CExtGridWnd::GDS_DROPPED;
    const Case cases[] = {
        {"the same place", {0, 0}, DROPEFFECT_MOVE, "A B . ./. . . .",
         kEmptied | CExtGridWnd::GDS_SAME_PLACE | kDropped, "(0,0)(1,0)"},
        {"a move one column on", {1, 0}, DROPEFFECT_MOVE, "_ A B ./. . . .", kEmptied | kDropped, "(1,0)(2,0)"},
        {"a move one row down", {0, 1}, DROPEFFECT_MOVE, "_ _ . ./A B . .", kEmptied | kDropped, "(0,1)(1,1)"},
        {"a copy one column on", {1, 0}, DROPEFFECT_COPY, "A A B ./. . . .", kEmptied | kDropped, "(1,0)(2,0)"},
    };
    for (const Case& c : cases)
    {
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(4, 2));
        g.grid.ModifyGridStyleDnD(kDropCells, 0, false);
        g.Put(0, 0, "A");
        g.Put(1, 0, "B");
        g.grid.FocusSet(POINT{3, 1}, false, false, false, false);
        g.grid.m_dwDragState = CExtGridWnd::GDS_DRAGGING;
        DragData data(g.grid.GetClipboardFormat(),
                      gridclip::OwnFormatBlock(true, 0, {0, 0}, {0, 0, 1, 0}, {{0, 0, 1, 0}},
                                               {{0, 0, "A"}, {1, 0, "B"}}));
        const POINT pt = g.CellCenter(c.ptDrop.x, c.ptDrop.y);
        const DWORD dwKeys = c.effect == DROPEFFECT_COPY ? MK_CONTROL : 0;
        ASSERT_EQ(c.effect, g.grid.OnDragOver(&g.grid, &data.object, dwKeys, pt)) << c.strWhat;
        EXPECT_TRUE(g.grid.OnDrop(&g.grid, &data.object, c.effect, pt)) << c.strWhat;
        EXPECT_EQ(c.strDump, g.Dump()) << c.strWhat;
        EXPECT_EQ(CExtGridWnd::GDS_DRAGGING | c.dwState, g.grid.DragStateGet()) << c.strWhat;
        EXPECT_EQ(c.strSelected, g.Selected()) << c.strWhat;
        const POINT ptFocus = g.grid.FocusGet();
        EXPECT_EQ(c.ptDrop.x, ptFocus.x) << c.strWhat;
        EXPECT_EQ(c.ptDrop.y, ptFocus.y) << c.strWhat;
    }
}

// A move inside one grid whose storing fails (the provider runs out of memory on the first or
// second cell) puts back both what the source and what the target held, and leaves the source
// to keep its cells.
TEST(GridWndDropCells, AMoveThatCannotStoreLeavesTheGridTable)
{
    ASSERT_TRUE(AfxOleInit());
    for (int nFailAt : {0, 1})
    {
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(4, 2));
        g.grid.ModifyGridStyleDnD(kDropCells, 0, false);
        g.Put(0, 0, "A");
        g.Put(1, 0, "B");
        g.Put(2, 0, "C");
        g.Put(1, 1, "D");
        const std::string strBefore = g.Dump();
        g.grid.m_dwDragState = CExtGridWnd::GDS_DRAGGING;
        DragData data(g.grid.GetClipboardFormat(),
                      gridclip::OwnFormatBlock(true, 0, {0, 0}, {0, 0, 1, 0}, {{0, 0, 1, 0}},
                                               {{0, 0, "A"}, {1, 0, "B"}}));
        const POINT pt = g.CellCenter(1, 0);
        ASSERT_EQ(DROPEFFECT_MOVE, g.grid.OnDragOver(&g.grid, &data.object, 0, pt));
        g.grid.m_nStoresBeforeFailure = nFailAt;
        EXPECT_FALSE(g.grid.OnDrop(&g.grid, &data.object, DROPEFFECT_MOVE, pt)) << "failing at store " << nFailAt;
        EXPECT_EQ(strBefore, g.Dump()) << "failing at store " << nFailAt;
        EXPECT_EQ(CExtGridWnd::GDS_DRAGGING, g.grid.DragStateGet()) << "failing at store " << nFailAt;
    }
}

// A real drag through the message loop: a press on the selected cells of a grid that lets its
// cells be dragged, moved onto another grid and released there, moves the cells: the target
// stores them with the pressed cell under the pointer and selects them, and the source, told
// by OLE that the cells moved, empties its cells once the drag is over and hears once that its
// drag ended, not cancelled.
TEST(GridWndDropCells, ARealDragMovesCellsToAnotherGrid)
{
    gridtest::EnsureApp();
    ASSERT_TRUE(AfxOleInit());
    PaintManagerScope pm;
    gridtest::Host host;
    ASSERT_TRUE(host.Open(560, 240));
    gridclip::Wnd source, target;
    ASSERT_TRUE(source.Create(&host, CRect(0, 0, 250, 200), 7, CExtGridBaseWnd::GBS_SELECTION_CELLS,
                              WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(target.Create(&host, CRect(300, 0, 550, 200), 8, 0, WS_CHILD | WS_VISIBLE));
    for (gridclip::Wnd* p : {&source, &target})
    {
        ASSERT_TRUE(p->ColumnInsert(0, 3, false) && p->RowInsert(0, 3, false));
    }
    source.ModifyGridStyleDnD(CExtGridWnd::GGSD_DRAG_CELLS, 0, false);
    target.ModifyGridStyleDnD(kDropCells, 0, false);
    ASSERT_TRUE(target.m_objDropTarget.IsRegistered());
    source.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet("A");
    source.GetCell(1, 0, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet("B");
    source.SelectionAreaAdd(CRect(0, 0, 1, 0), true, false, false);
    source.UpdateWindow();
    target.UpdateWindow();
    ASSERT_TRUE(gridtest::Activate(host));

    const gridclip::MouseDrag drag = gridclip::DragCellByMouse(source, 1, 0, target, 2, 1);
    ASSERT_TRUE(drag.bScript) << "step " << drag.nSteps;
    ASSERT_TRUE(drag.bDone);
    auto dump = [](gridclip::Wnd& wnd) {
        std::string s;
        for (LONG r = 0; r < 3; ++r)
            for (LONG c = 0; c < 3; ++c)
            {
                CExtGridCell* p = wnd.GetCell(c, r);
                CString str;
                if (p != nullptr)
                    p->TextGet(str);
                s += p == nullptr ? std::string(".") : str.IsEmpty() ? std::string("_") : std::string((LPCSTR)str);
                s += c < 2 ? " " : (r < 2 ? "/" : "");
            }
        return s;
    };
    EXPECT_EQ(". . ./. A B/. . .", dump(target));
    EXPECT_EQ("_ _ ./. . ./. . .", dump(source));
    EXPECT_TRUE(target.IsCellSelected(1, 1) && target.IsCellSelected(2, 1) && !target.IsCellSelected(0, 0));
    EXPECT_EQ(0u, source.m_objDropSource.m_nFlags & CExtGridOleDropSource::GODS_CANCELLED);
    EXPECT_EQ(std::vector<bool>{false}, source.m_dragsFinished) << "one end of the drag, not cancelled";
    EXPECT_TRUE(target.m_dragsFinished.empty());
}

// A real drag of a grid's cells ended with Escape: nothing moves, the drop source marks the drag
// cancelled and the grid hears once that its drag ended cancelled.
TEST(GridWndDropCells, ARealDragEndedByEscapeIsCancelled)
{
    gridtest::EnsureApp();
    ASSERT_TRUE(AfxOleInit());
    PaintManagerScope pm;
    gridtest::Host host;
    ASSERT_TRUE(host.Open(320, 240));
    gridclip::Wnd source;
    ASSERT_TRUE(source.Create(&host, CRect(0, 0, 250, 200), 7, CExtGridBaseWnd::GBS_SELECTION_CELLS,
                              WS_CHILD | WS_VISIBLE));
    ASSERT_TRUE(source.ColumnInsert(0, 3, false) && source.RowInsert(0, 3, false));
    source.ModifyGridStyleDnD(CExtGridWnd::GGSD_DRAG_CELLS, 0, false);
    source.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet("A");
    source.GetCell(1, 0, 0, 0, RUNTIME_CLASS(CExtGridCellString))->TextSet("B");
    source.SelectionAreaAdd(CRect(0, 0, 1, 0), true, false, false);
    source.UpdateWindow();
    ASSERT_TRUE(gridtest::Activate(host));

    const POINT ptPress = gridclip::ScreenCellCenter(source, 1, 0);
    const POINT ptAway = gridclip::ScreenCellCenter(source, 2, 2);
    telvtest::mousemover::TakeInDisplayEvents();
    ASSERT_TRUE(telvtest::MoveMouse(ptPress));
    auto key = [](WORD vk, bool bUp) {
        INPUT in = {};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
        return ::SendInput(1, &in, sizeof(INPUT)) == 1;
    };
    std::atomic<int> nStep{0};
    std::atomic<bool> bScript{false};
    std::thread worker([&] {
        const std::function<bool()> steps[] = {
            [&] { return gridclip::SendMouseButton(MOUSEEVENTF_LEFTDOWN); },
            [&] { return gridclip::WaitWithoutMessages([] { return ::GetAsyncKeyState(VK_LBUTTON) < 0; }); },
            [&] { return telvtest::MoveMouse(POINT{ptPress.x + 6, ptPress.y + 2}); },
            [&] {
                return gridclip::WaitWithoutMessages(
                    [&] { return (source.DragStateGet() & CExtGridWnd::GDS_DRAGGING) != 0; });
            },
            // Out of the pressed cell, where OLE's drag loop begins and asks for feedback.
            [&] { return telvtest::MoveMouse(ptAway); },
            [&] { return gridclip::WaitWithoutMessages([&] { return source.m_nFeedbacks > 0; }); },
            [&] { return key(VK_ESCAPE, false) && key(VK_ESCAPE, true); },
            [&] { return gridclip::WaitWithoutMessages([&] { return source.DragStateGet() == 0; }); },
            [&] { return gridclip::SendMouseButton(MOUSEEVENTF_LEFTUP); },
        };
        bool bOk = true;
        for (const auto& step : steps)
        {
            if (!step())
            {
                bOk = false;
                break;
            }
            ++nStep;
        }
        if (!bOk)
        {
            key(VK_ESCAPE, false) && key(VK_ESCAPE, true);
            gridclip::SendMouseButton(MOUSEEVENTF_LEFTUP);
        }
        bScript = bOk;
    });
    const bool bDone = gridtest::Wait([&] { return nStep >= 9 && !source.m_dragsFinished.empty(); });
    worker.join();
    gridtest::Wait([] { return ::GetKeyState(VK_LBUTTON) >= 0; });
    ASSERT_TRUE(bScript.load()) << "step " << nStep;
    ASSERT_TRUE(bDone);
    EXPECT_EQ(std::vector<bool>{true}, source.m_dragsFinished);
    EXPECT_EQ(CExtGridOleDropSource::GODS_CANCELLED,
              source.m_objDropSource.m_nFlags & CExtGridOleDropSource::GODS_CANCELLED);
    CString strA, strB;
    source.GetCell(0, 0)->TextGet(strA);
    source.GetCell(1, 0)->TextGet(strB);
    EXPECT_STREQ("A", (LPCSTR)strA);
    EXPECT_STREQ("B", (LPCSTR)strB);
}
