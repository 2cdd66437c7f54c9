// The grid window over a provider, past the event tables elsewhere: the uniform width and
// height in the resize limits and when an extent is applied, the double click on a row header's
// separator, Enter moving the focus down, and the header press and drag loops (the pressed
// record while the pointer leaves and comes back, the outside drop index, the centred image).
#include "GridHeaderTestSupport.h"
#include "GridPointerMoves.h"
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include "GridSelectionTestSupport.h"

#include <CExtGridWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A text cell that keeps the extents a test gives it.
class CGridInputSizeCell : public CGridTestExtentsCell<CGridTestTextCell>
{
    DECLARE_DYNCREATE(CGridInputSizeCell)
public:
    explicit CGridInputSizeCell(CExtGridDataProvider* pProvider = nullptr)
        : CGridTestExtentsCell<CGridTestTextCell>(pProvider, 20, 50, 300)
    {
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
};
IMPLEMENT_DYNCREATE(CGridInputSizeCell, CGridTestTextCell)

bool GridInputWndButton(DWORD dwFlags)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlags;
    return ::SendInput(1, &in, sizeof(INPUT)) == 1;
}
} // namespace

// With the uniform width (height) style the limits are 2 to 32767 whatever the size cells say,
// and an applied extent becomes the default width (height) of every column (row), leaving the
// size cells alone. Without it the size cells' limits and extents count.
TEST(GridInputWnd, UniformExtentsTable)
{
    struct Case
    {
        const char* name;
        DWORD dwUniform;
        bool bColumns;
        INT nMin, nMax;
        INT nCellAfter;    // the size cell of series 1 after 350 was applied
        INT nDefaultAfter; // the default width (height) after it
    };
    const Case cases[] = {
        {"uniform width", 0x200, true, 2, 0x7FFF, 50, 350},
        {"uniform height", 0x400, false, 2, 0x7FFF, 50, 350},
        {"columns of their own widths", 0, true, 20, 300, 300, 64},
        {"rows of their own heights", 0, false, 20, 300, 300, 20},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        CExtGridWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000 | c.dwUniform, 0, 500, 400));
        grid.DefaultColumnWidthSet(64, false);
        grid.DefaultRowHeightSet(20, false);
        ASSERT_TRUE(grid.ColumnInsert(0, 4, false));
        ASSERT_TRUE(grid.RowInsert(0, 4, false));
        grid.OuterRowCountTopSet(1, false);
        grid.OuterColumnCountLeftSet(1, false);
        std::vector<CGridInputSizeCell*> cells;
        for (LONG i = 0; i < 4; ++i)
        {
            CExtGridCell* p = c.bColumns ? grid.GetCell(i, 0, 0, -1, RUNTIME_CLASS(CGridInputSizeCell))
                                         : grid.GetCell(0, i, -1, 0, RUNTIME_CLASS(CGridInputSizeCell));
            cells.push_back(DYNAMIC_DOWNCAST(CGridInputSizeCell, p));
            ASSERT_NE(nullptr, cells.back());
        }
        grid.RecalcScrollLayout();
        INT nMin = -1, nMax = -1;
        const bool bAllowed =
            c.bColumns ? grid.ColumnExtentRangeGet(1, nMin, nMax) : grid.RowExtentRangeGet(1, nMin, nMax);
        EXPECT_TRUE(bAllowed);
        EXPECT_EQ(c.nMin, nMin);
        EXPECT_EQ(c.nMax, nMax);
        grid.ExtentApply(c.bColumns, 1, 350);
        EXPECT_EQ(c.nCellAfter, cells[1]->m_nExtent);
        EXPECT_EQ(50, cells[2]->m_nExtent);
        EXPECT_EQ(c.nDefaultAfter, c.bColumns ? grid.DefaultColumnWidthGet() : grid.DefaultRowHeightGet());
    }
}

// A resize with the mouse under the uniform width: column 2's header edge dragged from x 151 to
// x 181 makes every column 80 wide; dragged far to the left it stops at 2.
TEST(GridInputWnd, AUniformWidthResizeTable)
{
    struct Case
    {
        const char* name;
        LONG xTo;
        INT nWidth;
    };
    const Case cases[] = {
        {"wider", 181, 80},
        {"to the minimum", 60, 2},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        CExtGridWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000 | 0x200 | 0x40000, 0, 500, 400));
        grid.DefaultColumnWidthSet(50, false);
        grid.DefaultRowHeightSet(20, false);
        ASSERT_TRUE(grid.ColumnInsert(0, 6, false));
        ASSERT_TRUE(grid.RowInsert(0, 4, false));
        grid.OuterRowCountTopSet(1, false);
        grid.OuterRowHeightSet(true, 0, 20);
        grid.RecalcScrollLayout();
        ASSERT_TRUE(gridtest::Activate(host));
        POINT pt = {151, 10};
        grid.ClientToScreen(&pt);
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        ASSERT_TRUE(GridInputWndButton(MOUSEEVENTF_LEFTDOWN));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nMouseState == 8; }));
        POINT ptTo = {c.xTo, 10};
        grid.ClientToScreen(&ptTo);
        ASSERT_TRUE(telvtest::MoveMouse(ptTo));
        ASSERT_TRUE(GridInputWndButton(MOUSEEVENTF_LEFTUP));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nMouseState == 0; }));
        EXPECT_EQ(c.nWidth, grid.DefaultColumnWidthGet());
        INT nBefore = 0, nAfter = 0;
        for (LONG nCol : {0, 2, 5})
            EXPECT_EQ(c.nWidth, grid.ColumnExtentGet(nCol, nBefore, nAfter)) << "column " << nCol;
    }
}

namespace
{
// Counts the left presses the window has handled and keeps what it answered to double clicks.
class GridInputFitWnd : public CExtGridWnd
{
public:
    int m_nPresses = 0;
    std::vector<bool> m_doubleClickAnswers;
    bool OnMouseClickEvent(UINT nButton, INT nEvent, UINT nKeyFlags, POINT pt) override
    {
        const bool bResult = CExtGridWnd::OnMouseClickEvent(nButton, nEvent, nKeyFlags, pt);
        if (nButton == 1 && nEvent == 2)
            m_doubleClickAnswers.push_back(bResult);
        return bResult;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CExtGridWnd::WindowProc(message, wParam, lParam);
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
            ++m_nPresses;
        return lResult;
    }
};
} // namespace

// Three rows 60 pixels high (their heights in the row header cells of a left header column 60
// wide) with one line of 15-pixel Tahoma text each. A double click on the separator between the
// row headers of rows 0 and 1, in the bottom zone of row 0's header or the top zone of row 1's:
// which row changed its height and what the window answered.
TEST(GridInputWnd, RowSeparatorDoubleClickTable)
{
    struct Case
    {
        const char* name;
        DWORD dwGridStyleEx;
        bool bTopZoneOfRow1;
        bool bFitted;
        bool bConsumed;
    };
    const Case cases[] = {
        {"top zone of row 1: row 0 fitted", 0x10000 | 0x400000, true, true, true},
        {"bottom zone of row 0: row 0 fitted", 0x10000 | 0x400000, false, true, true},
        {"fit bit without a measure bit: consumed, unchanged", 0x10000, true, false, true},
        {"only the data rows' fit bit: not on a header", 0x20000 | 0x400000, true, false, false},
        {"the column fit bit: not for rows", 0x4000 | 0x100000, true, false, false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        GridInputFitWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000, 0, 500, 400));
        LOGFONTA lf = {};
        lf.lfHeight = -15;
        std::strcpy(lf.lfFaceName, "Tahoma");
        HFONT hFont = ::CreateFontIndirectA(&lf);
        grid.SendMessage(WM_SETFONT, (WPARAM)hFont, FALSE);
        grid.DefaultColumnWidthSet(80, false);
        ASSERT_TRUE(grid.ColumnInsert(0, 3, false));
        ASSERT_TRUE(grid.RowInsert(0, 3, false));
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterColumnWidthSet(true, 0, 60);
        std::vector<CGridInputSizeCell*> headers;
        for (LONG nRow = 0; nRow < 3; ++nRow)
        {
            headers.push_back(
                DYNAMIC_DOWNCAST(CGridInputSizeCell, grid.GetCell(0, nRow, -1, 0, RUNTIME_CLASS(CGridInputSizeCell))));
            ASSERT_NE(nullptr, headers.back());
            headers.back()->m_nMin = 0;
            headers.back()->m_nExtent = 60;
            headers.back()->TextSet(("Zeile " + std::to_string(nRow)).c_str());
            for (LONG nCol = 0; nCol < 3; ++nCol)
                grid.GetCell(nCol, nRow, 0, 0, RUNTIME_CLASS(CGridTestTextCell))->TextSet("abc");
        }
        grid.ModifyGridStyle(0, 0x80000 | 0x800000, false);
        grid.ModifyGridStyleEx(c.dwGridStyleEx, 0, false);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        ASSERT_TRUE(gridtest::Activate(host));
        RECT rcWhole = {}, rc0 = {}, rc1 = {};
        ASSERT_TRUE(grid.CellRectGet(0, 0, -1, 0, rcWhole, rc0));
        ASSERT_TRUE(grid.CellRectGet(0, 1, -1, 0, rcWhole, rc1));
        ASSERT_EQ(60, rc0.bottom - rc0.top);
        const POINT pt = {(rc0.left + rc0.right) / 2, c.bTopZoneOfRow1 ? rc1.top + 1 : rc0.bottom - 2};
        CExtGridHitTestRecord ht(pt);
        grid.HitTest(ht);
        ASSERT_EQ(c.bTopZoneOfRow1 ? 1 : 0, ht.m_nRowNo);
        ASSERT_NE(0u, ht.m_dwAreaFlags & (c.bTopZoneOfRow1 ? 0x10u : 0x20u));
        POINT ptScreen = pt;
        grid.ClientToScreen(&ptScreen);
        ASSERT_TRUE(telvtest::MoveMouse(ptScreen));
        ASSERT_TRUE(GridInputWndButton(MOUSEEVENTF_LEFTDOWN) && GridInputWndButton(MOUSEEVENTF_LEFTUP)
                    && GridInputWndButton(MOUSEEVENTF_LEFTDOWN) && GridInputWndButton(MOUSEEVENTF_LEFTUP));
        ASSERT_TRUE(gridtest::Wait([&] { return grid.m_nPresses >= 2; }));
        ASSERT_EQ(1u, grid.m_doubleClickAnswers.size());
        EXPECT_EQ(c.bConsumed, grid.m_doubleClickAnswers[0]);
        // The text's height in the grid's font, from the system.
        HDC hDC = ::GetDC(grid.m_hWnd);
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(hDC, &tm);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(grid.m_hWnd, hDC);
        if (c.bFitted)
        {
            EXPECT_GE(headers[0]->m_nExtent, tm.tmHeight);
            EXPECT_LT(headers[0]->m_nExtent, 60);
        }
        else
            EXPECT_EQ(60, headers[0]->m_nExtent);
        EXPECT_EQ(60, headers[1]->m_nExtent);
        EXPECT_EQ(60, headers[2]->m_nExtent);
        grid.DestroyWindow();
        ::DeleteObject(hFont);
    }
}

namespace
{
// A text cell that notes the keys it is offered, with its text: "A d40" for VK_DOWN pressed.
class CGridInputKeyCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CGridInputKeyCell)
public:
    static std::vector<std::string> s_keys;
    explicit CGridInputKeyCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool OnKey(CExtGridBaseWnd& wnd, bool bKeyDownEvent, UINT nChar, UINT nRepCnt, UINT nFlags) override
    {
        s_keys.push_back(std::string(m_strText) + (bKeyDownEvent ? " d" : " u") + std::to_string(nChar));
        return CGridTestTextCell::OnKey(wnd, bKeyDownEvent, nChar, nRepCnt, nFlags);
    }
};
IMPLEMENT_DYNCREATE(CGridInputKeyCell, CGridTestTextCell)
std::vector<std::string> CGridInputKeyCell::s_keys;
} // namespace

// Enter pressed and released on cell A (1, 1) above cell B (1, 2), editing by Enter off: with
// GGS_ENTER_MOVES_DOWN the grid moves its focus down as for the Down arrow (which A is offered
// first), and neither A nor B sees Enter; Shift+Enter, or Enter without the style, reaches A.
TEST(GridInputWnd, EnterMovesTheFocusDownTable)
{
    struct Case
    {
        const char* name;
        DWORD dwGridStyleAdd;
        std::vector<int> modifiers;
        LONG nFocusRowAfter;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"Enter moves down", 0x10000000, {}, 2, {"A d40"}},
        {"Shift+Enter reaches the cell", 0x10000000, {VK_SHIFT}, 1, {"A d13", "A u13"}},
        {"Ctrl+Enter reaches the cell", 0x10000000, {VK_CONTROL}, 1, {"A d13", "A u13"}},
        {"without the style Enter reaches the cell", 0, {}, 1, {"A d13", "A u13"}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        CExtGridWnd grid;
        ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x0A | 0x1000, 0, 500, 400));
        grid.DefaultRowHeightSet(20, false);
        ASSERT_TRUE(grid.ColumnInsert(0, 3, false));
        ASSERT_TRUE(grid.RowInsert(0, 4, false));
        grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CGridInputKeyCell))->TextSet("A");
        grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CGridInputKeyCell))->TextSet("B");
        grid.ModifyGridStyle(c.dwGridStyleAdd, 0x100000, false);
        grid.RecalcScrollLayout();
        grid.FocusSet(POINT{1, 1}, false, false, true, false);
        CGridInputKeyCell::s_keys.clear();
        {
            gridtest::ModifierScope keys(c.modifiers);
            grid.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
            grid.SendMessage(WM_KEYUP, VK_RETURN, 1 | 0xC0000000);
        }
        EXPECT_EQ(1, grid.FocusGet().x);
        EXPECT_EQ(c.nFocusRowAfter, grid.FocusGet().y);
        EXPECT_EQ(std::vector<CRect>{CRect(1, c.nFocusRowAfter, 1, c.nFocusRowAfter)}, gridtest::SelectionAreas(grid));
        EXPECT_EQ(c.keys, CGridInputKeyCell::s_keys);
    }
}

namespace
{
// A header cell that notes, each time the pointer leaves or re-enters it during a press, where
// the grid's pressed record stands.
class CGridInputPressCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CGridInputPressCell)
public:
    struct Seen
    {
        bool bInside;
        bool bPressedEmpty;
        POINT ptPressed;
    };
    static std::mutex s_mutex;
    static std::vector<Seen> s_seen;
    static std::atomic<int> s_nStarts, s_nEnds;
    explicit CGridInputPressCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool OnOuterPressTrackStart(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& ht, INT nButton,
                                UINT nKeyFlags) override
    {
        ++s_nStarts;
        return CGridTestTextCell::OnOuterPressTrackStart(wnd, ht, nButton, nKeyFlags);
    }
    void OnOuterPressTrackStateChanged(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& ht, INT nButton,
                                       UINT nKeyFlags, bool bInside) override
    {
        const CExtGridHitTestRecord* pPressed = static_cast<CExtGridWnd&>(wnd).PressedOuterCellGet();
        {
            std::lock_guard<std::mutex> lock(s_mutex);
            s_seen.push_back({bInside, pPressed->IsEmpty(), pPressed->m_ptClient});
        }
        CGridTestTextCell::OnOuterPressTrackStateChanged(wnd, ht, nButton, nKeyFlags, bInside);
    }
    bool OnOuterPressTrackEnd(CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& ht, INT nButton, UINT nKeyFlags,
                              bool bClicked, bool bDragStarted) override
    {
        ++s_nEnds;
        return CGridTestTextCell::OnOuterPressTrackEnd(wnd, ht, nButton, nKeyFlags, bClicked, bDragStarted);
    }
    static size_t SeenCount()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_seen.size();
    }
    static void ResetRecord()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_seen.clear();
        s_nStarts = s_nEnds = 0;
    }
};
IMPLEMENT_DYNCREATE(CGridInputPressCell, CGridTestTextCell)
std::mutex CGridInputPressCell::s_mutex;
std::vector<CGridInputPressCell::Seen> CGridInputPressCell::s_seen;
std::atomic<int> CGridInputPressCell::s_nStarts{0};
std::atomic<int> CGridInputPressCell::s_nEnds{0};

// The outside drop index the drag asks for and commits, the drops, and whether the image is
// centred under the pointer.
class GridInputDragWnd : public CExtGridWnd
{
public:
    bool m_bCentred = false;
    LONG m_nOutsideAnswer = 7;
    std::atomic<int> m_nOutsideAsks{0}, m_nDrops{0}, m_nDragsBegun{0}, m_nDragsEnded{0};
    std::atomic<LONG> m_xLastTarget{-1}, m_yLastTarget{-1};
    std::vector<LONG> m_committed;
    bool IsDragImageCentered() const override { return m_bCentred; }
    // The drag loop looks for a target at every pointer place it takes (after moving the image).
    void HitTestOuterDropTarget(const CExtGridHitTestRecord& htSource, CExtGridHitTestRecord& htTarget, INT x,
                                INT y) override
    {
        CExtGridWnd::HitTestOuterDropTarget(htSource, htTarget, x, y);
        m_yLastTarget = y;
        m_xLastTarget = x;
    }
    bool TookPoint(POINT pt) const { return m_xLastTarget == pt.x && m_yLastTarget == pt.y; }
    LONG OuterCellDragOutsideQuery(CExtGridCell*, const CExtGridHitTestRecord&, INT, UINT, POINT, LONG,
                                   bool bCommit) override
    {
        if (bCommit)
        {
            m_committed.push_back(m_nOutsideAnswer);
            return m_nOutsideAnswer;
        }
        ++m_nOutsideAsks;
        return m_nOutsideAnswer;
    }
    void OnOuterCellDropped(const CExtGridHitTestRecord& htSource, const CExtGridHitTestRecord& htTarget) override
    {
        ++m_nDrops;
        CExtGridWnd::OnOuterCellDropped(htSource, htTarget);
    }
    void OuterCellDragTrack(CExtGridCell* pCell, const CExtGridHitTestRecord& ht, INT nButton,
                            UINT nKeyFlags) override
    {
        ++m_nDragsBegun;
        CExtGridWnd::OuterCellDragTrack(pCell, ht, nButton, nKeyFlags);
        ++m_nDragsEnded;
    }
};

// Polls a condition set by the grid's thread; false after five seconds.
bool GridInputWaitFor(const std::function<bool()>& done)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done())
    {
        if (::GetTickCount() - dwStart > 5000)
            return false;
        ::Sleep(2);
    }
    return true;
}

// The mouse goes to the screen point; true once the drag loop has taken the move there.
bool GridInputMoveTaken(POINT ptScreen, const std::function<bool()>& taken)
{
    return gridtest::MoveMouseUntil(ptScreen, taken, 4, GridInputWaitFor);
}

// The steps run on a second thread while this one handles the grid's messages (the grid holds a
// header press in loops of its own). A failed script lets go of the button.
bool GridInputRun(const std::vector<std::function<bool()>>& steps, int& nStep)
{
    telvtest::mousemover::TakeInDisplayEvents();
    std::atomic<bool> bDone{false}, bResult{false};
    nStep = 0;
    std::thread worker([&] {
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
            GridInputWndButton(MOUSEEVENTF_LEFTUP);
        bResult = bOk;
        bDone = true;
    });
    const bool bPumped = telvtest::PumpUntil([&] { return bDone.load(); }, 60000);
    worker.join();
    return bPumped && bResult;
}

BOOL CALLBACK GridInputFindPopup(HWND hWnd, LPARAM lParam)
{
    char szClass[64] = {};
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (std::string(szClass) != "ZidiZAZ-ContentExpandWnd" || !::IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// Five columns 70 wide under one top header row of 22 pixels, header texts "H0".."H4"; four
// data rows.
struct GridInputHeaderFixture
{
    gridtest::Host host;
    GridInputDragWnd grid;
    bool Open(DWORD dwGridStyleEx, DWORD dwGridStyle = 0)
    {
        CGridInputPressCell::ResetRecord();
        if (!host.OpenWith(grid, 420, 200, 0x0A | 0x1000, 0, 500, 300))
            return false;
        grid.DefaultRowHeightSet(20, false);
        grid.DefaultColumnWidthSet(70, false);
        grid.OuterRowHeightSet(true, 0, 22);
        if (!grid.ColumnInsert(0, 5, false) || !grid.RowInsert(0, 4, false))
            return false;
        grid.OuterRowCountTopSet(1, false);
        for (LONG nCol = 0; nCol < 5; ++nCol)
        {
            CExtGridCell* pHeader = grid.GetCell(nCol, 0, 0, -1, RUNTIME_CLASS(CGridInputPressCell));
            if (pHeader == nullptr)
                return false;
            pHeader->TextSet(("H" + std::to_string(nCol)).c_str());
        }
        grid.ModifyGridStyle(dwGridStyle, 0, false);
        grid.ModifyGridStyleEx(dwGridStyleEx, 0, false);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        return gridtest::Activate(host);
    }
    RECT Header(LONG nCol) { return gridtest::TopHeaderRect(grid, nCol); }
    POINT Screen(POINT pt) { return gridtest::ToScreen(grid, pt); }
    std::vector<std::string> HeaderTexts() { return gridtest::TopHeaderTexts(grid); }
};
} // namespace

// A press on the header of column 1 that leaves the cell downwards and comes back at another
// point before the release: the pressed record follows the pointer (empty outside, the new point
// inside) unless the pressed look of column headers is fixed; the fixed look of row headers does
// not hold a column header.
TEST(GridInputWnd, ThePressedHeaderFollowsThePointerTable)
{
    struct Case
    {
        const char* name;
        DWORD dwGridStyleEx;
        bool bFixed;
    };
    const Case cases[] = {
        {"following the pointer", 0, false},
        {"the fixed column header look", 0x10, true},
        {"the fixed row header look only", 0x20, false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputHeaderFixture f;
        // Sorting by the top headers: a press on one is tracked until its release.
        ASSERT_TRUE(f.Open(c.dwGridStyleEx, 0x800000));
        const RECT rc = f.Header(1);
        ASSERT_FALSE(::IsRectEmpty(&rc));
        const POINT ptPress = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        const POINT ptOut = {ptPress.x, rc.bottom + 30};
        const POINT ptBack = {ptPress.x + 10, ptPress.y + 2};
        int nStep = 0;
        ASSERT_TRUE(GridInputRun(
            {
                [&] { return telvtest::MoveMouse(f.Screen(ptPress)) && GridInputWndButton(MOUSEEVENTF_LEFTDOWN); },
                [&] { return GridInputWaitFor([] { return CGridInputPressCell::s_nStarts > 0; }); },
                [&] { return telvtest::MoveMouse(f.Screen(ptOut)); },
                [&] { return GridInputWaitFor([] { return CGridInputPressCell::SeenCount() == 1; }); },
                [&] { return telvtest::MoveMouse(f.Screen(ptBack)); },
                [&] { return GridInputWaitFor([] { return CGridInputPressCell::SeenCount() == 2; }); },
                [&] { return GridInputWndButton(MOUSEEVENTF_LEFTUP); },
                [&] { return GridInputWaitFor([] { return CGridInputPressCell::s_nEnds > 0; }); },
            },
            nStep))
            << "step " << nStep;
        std::lock_guard<std::mutex> lock(CGridInputPressCell::s_mutex);
        ASSERT_EQ(2u, CGridInputPressCell::s_seen.size());
        const auto& out = CGridInputPressCell::s_seen[0];
        const auto& back = CGridInputPressCell::s_seen[1];
        EXPECT_FALSE(out.bInside);
        EXPECT_TRUE(back.bInside);
        EXPECT_EQ(!c.bFixed, out.bPressedEmpty);
        EXPECT_FALSE(back.bPressedEmpty);
        if (c.bFixed)
        {
            EXPECT_EQ(ptPress.x, out.ptPressed.x);
            EXPECT_EQ(ptPress.y, out.ptPressed.y);
        }
        const POINT ptExpected = c.bFixed ? ptPress : ptBack;
        EXPECT_EQ(ptExpected.x, back.ptPressed.x);
        EXPECT_EQ(ptExpected.y, back.ptPressed.y);
        EXPECT_TRUE(f.grid.PressedOuterCellGet()->IsEmpty());
    }
}

// The header of column 2 dragged below the header row, where the window answers the outside
// index 7: released there, or ended by a key there, the index is committed once; brought back to
// the later half of the next header it is a move and nothing is committed.
TEST(GridInputWnd, TheOutsideDropIndexIsCommittedTable)
{
    enum End
    {
        RELEASED_OUTSIDE,
        KEY_OUTSIDE,
        BACK_ON_A_HEADER
    };
    struct Case
    {
        const char* name;
        End end;
        std::vector<LONG> committed;
        int nDrops;
        std::vector<std::string> headers;
    };
    const std::vector<std::string> unchanged = {"H0", "H1", "H2", "H3", "H4"};
    const Case cases[] = {
        {"released outside", RELEASED_OUTSIDE, {7}, 0, unchanged},
        {"a key outside", KEY_OUTSIDE, {7}, 0, unchanged},
        {"back on the later half of the next header", BACK_ON_A_HEADER, {}, 1, {"H0", "H1", "H3", "H2", "H4"}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputHeaderFixture f;
        ASSERT_TRUE(f.Open(0x40));
        const RECT rcSource = f.Header(2), rcNext = f.Header(3);
        const POINT ptPress = {(rcSource.left + rcSource.right) / 2, (rcSource.top + rcSource.bottom) / 2};
        const POINT ptStart = {ptPress.x + 6, ptPress.y};
        const POINT ptOutside = {ptPress.x + 10, rcSource.bottom + 50};
        const POINT ptBack = {rcNext.right - (rcNext.right - rcNext.left) / 4, ptPress.y};
        std::vector<std::function<bool()>> steps = {
            [&] { return telvtest::MoveMouse(f.Screen(ptPress)) && GridInputWndButton(MOUSEEVENTF_LEFTDOWN); },
            [&] { return GridInputWaitFor([] { return CGridInputPressCell::s_nStarts > 0; }); },
            [&] { return telvtest::MoveMouse(f.Screen(ptStart)); },
            [&] { return GridInputWaitFor([&] { return f.grid.m_nDragsBegun > 0; }); },
            [&] {
                return GridInputMoveTaken(f.Screen(ptOutside),
                                          [&] { return f.grid.m_nOutsideAsks > 0 && f.grid.TookPoint(ptOutside); });
            },
        };
        if (c.end == KEY_OUTSIDE)
        {
            steps.push_back([&] { return gridtest::Tap(VK_ESCAPE); });
            steps.push_back([&] { return GridInputWaitFor([&] { return f.grid.m_nDragsEnded > 0; }); });
            steps.push_back([&] { return GridInputWndButton(MOUSEEVENTF_LEFTUP); });
        }
        else
        {
            if (c.end == BACK_ON_A_HEADER)
            {
                steps.push_back(
                    [&] { return GridInputMoveTaken(f.Screen(ptBack), [&] { return f.grid.TookPoint(ptBack); }); });
            }
            steps.push_back([&] { return GridInputWndButton(MOUSEEVENTF_LEFTUP); });
            steps.push_back([&] { return GridInputWaitFor([&] { return f.grid.m_nDragsEnded > 0; }); });
        }
        int nStep = 0;
        ASSERT_TRUE(GridInputRun(steps, nStep)) << "step " << nStep;
        EXPECT_EQ(c.committed, f.grid.m_committed);
        EXPECT_EQ(c.nDrops, f.grid.m_nDrops.load());
        EXPECT_EQ(c.headers, f.HeaderTexts());
        EXPECT_EQ(nullptr, ::GetCapture());
    }
}

// The drag image after the pointer moved from the middle of column 2's header (70 wide) by
// (6, 30): centred, its left edge lies half the header's width left of the pointer and its
// bottom 4 pixels below it; otherwise it is the header cell moved by the pointer's way.
TEST(GridInputWnd, TheCentredDragImageTable)
{
    struct Case
    {
        const char* name;
        bool bCentred;
    };
    const Case cases[] = {
        {"centred under the pointer", true},
        {"moved with the pointer", false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridInputHeaderFixture f;
        ASSERT_TRUE(f.Open(0x40));
        f.grid.m_bCentred = c.bCentred;
        const RECT rcSource = f.Header(2);
        const LONG nWidth = rcSource.right - rcSource.left, nHeight = rcSource.bottom - rcSource.top;
        ASSERT_EQ(70, nWidth);
        const POINT ptPress = {(rcSource.left + rcSource.right) / 2, (rcSource.top + rcSource.bottom) / 2};
        const POINT ptStart = {ptPress.x + 6, ptPress.y};
        const POINT ptTo = {ptPress.x + 6, ptPress.y + 30};
        RECT rcExpected = rcSource;
        if (c.bCentred)
            rcExpected = RECT{ptTo.x - nWidth / 2, ptTo.y + 4 - nHeight, ptTo.x - nWidth / 2 + nWidth, ptTo.y + 4};
        else
            ::OffsetRect(&rcExpected, ptTo.x - ptPress.x, ptTo.y - ptPress.y);
        const POINT ptTopLeft = f.Screen(POINT{rcExpected.left, rcExpected.top});
        ::OffsetRect(&rcExpected, ptTopLeft.x - rcExpected.left, ptTopLeft.y - rcExpected.top);
        const DWORD dwThread = ::GetCurrentThreadId();
        RECT rcImage = {};
        int nStep = 0;
        ASSERT_TRUE(GridInputRun(
            {
                [&] { return telvtest::MoveMouse(f.Screen(ptPress)) && GridInputWndButton(MOUSEEVENTF_LEFTDOWN); },
                [&] { return GridInputWaitFor([] { return CGridInputPressCell::s_nStarts > 0; }); },
                [&] { return telvtest::MoveMouse(f.Screen(ptStart)); },
                [&] { return GridInputWaitFor([&] { return f.grid.m_nDragsBegun > 0; }); },
                [&] { return GridInputMoveTaken(f.Screen(ptTo), [&] { return f.grid.TookPoint(ptTo); }); },
                // The loop has moved the image before it looked for a target there.
                [&] {
                    HWND hImage = nullptr;
                    ::EnumThreadWindows(dwThread, GridInputFindPopup, (LPARAM)&hImage);
                    return hImage != nullptr && ::GetWindowRect(hImage, &rcImage);
                },
                [&] { return GridInputWndButton(MOUSEEVENTF_LEFTUP); },
                [&] { return GridInputWaitFor([&] { return f.grid.m_nDragsEnded > 0; }); },
            },
            nStep))
            << "step " << nStep;
        EXPECT_EQ(rcExpected.left, rcImage.left);
        EXPECT_EQ(rcExpected.top, rcImage.top);
        EXPECT_EQ(rcExpected.right, rcImage.right);
        EXPECT_EQ(rcExpected.bottom, rcImage.bottom);
    }
}
