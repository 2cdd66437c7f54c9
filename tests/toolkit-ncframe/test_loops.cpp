// The frame's own moving and sizing loops, driven by queued cursor positions and mouse
// messages as a drag produces them.
#include "nc_test_util.h"

namespace {

class NcLoopTest : public NcFrameTest
{
protected:
    // Queues a cursor position (screen) and the mouse move that reports it.
    static void QueueMove(HWND hWnd, int x, int y)
    {
        ::PostMessageA(CursorStepWindow(), CursorStepMessage(), WPARAM(x), LPARAM(y));
        ::PostMessageA(hWnd, WM_MOUSEMOVE, MK_LBUTTON, 0);
    }
    // Presses the left button at a screen point with the given hit code; the frame runs
    // its loop over whatever was queued.
    static void Press(HWND hWnd, UINT nHitTest, POINT ptScreen)
    {
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        ::SendMessageA(hWnd, WM_NCLBUTTONDOWN, nHitTest, MAKELPARAM(ptScreen.x, ptScreen.y));
    }
    static std::vector<UINT> SizeMoveMessages(const CNcHostWnd& wnd)
    {
        std::vector<UINT> v;
        for (UINT m : wnd.m_arrSeen)
            if (m == WM_ENTERSIZEMOVE || m == WM_EXITSIZEMOVE || m == WM_MOVING || m == WM_SIZING)
                v.push_back(m);
        return v;
    }
};

} // namespace

TEST_F(NcLoopTest, CaptionDragBelowFivePixelsDoesNotMoveThenEveryPixelCounts)
{
    PretendVista();
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    const POINT ptStart = { 100 + 200, 100 + 12 };
    // Offsets in the order the mouse moves; the last column is where the window's
    // top-left corner must be after the whole drag.
    const POINT moves[] = { { 3, 2 }, { 4, 4 }, { -4, 0 }, { 10, 7 }, { 2, 1 } };
    for (const POINT& d : moves)
        QueueMove(wnd.m_hWnd, ptStart.x + d.x, ptStart.y + d.y);
    ::PostMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    wnd.m_arrSeen.clear();
    Press(wnd.m_hWnd, HTCAPTION, ptStart);
    const RECT rc = WindowRectOf(wnd.m_hWnd);
    EXPECT_EQ(RectText(rc), "(102,101,502,401)");
    // Three sub-threshold moves are ignored, the next two move the window.
    const std::vector<UINT> expected = { WM_ENTERSIZEMOVE, WM_MOVING, WM_MOVING, WM_EXITSIZEMOVE };
    EXPECT_EQ(SizeMoveMessages(wnd), expected);
    EXPECT_EQ(wnd.GetNcOptions() & 0x20, 0);
    EXPECT_NE(::GetCapture(), wnd.m_hWnd);
    wnd.DestroyWindow();
}

TEST_F(NcLoopTest, DragBelowTheThresholdAloneLeavesTheWindowWhereItWas)
{
    PretendVista();
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    const POINT ptStart = { 300, 112 };
    for (const POINT& d : { POINT{ 4, 4 }, POINT{ -4, -4 }, POINT{ 0, 4 }, POINT{ 4, -3 } })
        QueueMove(wnd.m_hWnd, ptStart.x + d.x, ptStart.y + d.y);
    ::PostMessageA(wnd.m_hWnd, WM_KEYDOWN, 'A', 0);
    Press(wnd.m_hWnd, HTCAPTION, ptStart);
    EXPECT_EQ(RectText(WindowRectOf(wnd.m_hWnd)), "(100,100,500,400)");
    EXPECT_EQ(wnd.Count(WM_MOVING), 0);
    wnd.DestroyWindow();
}

TEST_F(NcLoopTest, EndingMessagesStopTheDragAtTheLastPosition)
{
    PretendVista();
    struct Row { const char* strName; UINT message; WPARAM wParam; };
    const Row rows[] = {
        { "key press", WM_KEYDOWN, VK_RETURN },
        { "right click", WM_RBUTTONDOWN, MK_RBUTTON },
        { "left button up", WM_LBUTTONUP, 0 },
        { "application deactivated", WM_ACTIVATEAPP, FALSE },
        { "cancel mode", WM_CANCELMODE, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        CNcTestFrame wnd;
        ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
        PumpPending();
        const POINT ptStart = { 300, 112 };
        QueueMove(wnd.m_hWnd, ptStart.x + 20, ptStart.y + 30);
        ::PostMessageA(wnd.m_hWnd, row.message, row.wParam, 0);
        // Moves queued after the end are not part of the drag.
        QueueMove(wnd.m_hWnd, ptStart.x + 90, ptStart.y + 90);
        Press(wnd.m_hWnd, HTCAPTION, ptStart);
        EXPECT_EQ(RectText(WindowRectOf(wnd.m_hWnd)), "(120,130,520,430)");
        // The ending message is still queued for the application.
        MSG msg;
        EXPECT_TRUE(::PeekMessageA(&msg, wnd.m_hWnd, row.message, row.message, PM_NOREMOVE));
        PumpPending();
        wnd.DestroyWindow();
    }
}

TEST_F(NcLoopTest, SizingFromTheTopLeftCornerStopsAtTheMinimumTrackSize)
{
    PretendVista();
    CNcTestFrame wnd;
    wnd.m_sizeMinTrack = { 300, 200 };
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    const POINT ptStart = { 101, 101 };
    // (dx, dy) of the cursor and the expected window rectangle after each step.
    const struct { int dx, dy; const char* strRect; } steps[] = {
        { 20, 10, "(120,110,500,400)" },
        { -30, -40, "(70,60,500,400)" },
        { 150, 50, "(200,150,500,400)" },    // width stops at 300
        { 150, 250, "(200,200,500,400)" },   // and height at 200
        { 500, 500, "(200,200,500,400)" },
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.strRect);
        wnd.m_arrSeen.clear();
        ::SetWindowPos(wnd.m_hWnd, nullptr, 100, 100, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
        QueueMove(wnd.m_hWnd, ptStart.x + s.dx, ptStart.y + s.dy);
        ::PostMessageA(wnd.m_hWnd, WM_LBUTTONUP, 0, 0);
        Press(wnd.m_hWnd, HTTOPLEFT, ptStart);
        EXPECT_EQ(RectText(WindowRectOf(wnd.m_hWnd)), s.strRect);
        EXPECT_EQ(wnd.Count(WM_SIZING), 1);
        EXPECT_EQ(wnd.GetNcOptions() & 0x10, 0);
        PumpPending();
    }
    wnd.DestroyWindow();
}

TEST_F(NcLoopTest, SizingEdgesMoveOnlyTheirSides)
{
    PretendVista();
    CNcTestFrame wnd;
    wnd.m_sizeMinTrack = { 200, 150 };
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    const struct { UINT nHT; POINT ptStart; int dx, dy; const char* strRect; } table[] = {
        { HTRIGHT, { 499, 250 }, 30, 99, "(100,100,530,400)" },
        { HTBOTTOM, { 300, 399 }, 99, -40, "(100,100,500,360)" },
        { HTLEFT, { 100, 250 }, 250, 0, "(300,100,500,400)" },
        { HTBOTTOMRIGHT, { 499, 399 }, -300, -300, "(100,100,300,250)" },
        { HTTOPRIGHT, { 499, 100 }, 10, -10, "(100,90,510,400)" },
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.strRect);
        ::SetWindowPos(wnd.m_hWnd, nullptr, 100, 100, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpPending();
        QueueMove(wnd.m_hWnd, row.ptStart.x + row.dx, row.ptStart.y + row.dy);
        ::PostMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        Press(wnd.m_hWnd, row.nHT, row.ptStart);
        EXPECT_EQ(RectText(WindowRectOf(wnd.m_hWnd)), row.strRect);
        PumpPending();
    }
    wnd.DestroyWindow();
}

TEST_F(NcLoopTest, OnWindowsSevenACaptionPressLeavesTheOwnLoopsOff)
{
    g_PaintManagerHolder.m_nOsFlags2 |= 0x80;
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    EXPECT_EQ(wnd.GetNcOptions() & 0x0C, 0);
    // A border press switches both loops on (the press itself sizes with the frame's loop).
    ::PostMessageA(wnd.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    Press(wnd.m_hWnd, HTRIGHT, { 499, 250 });
    EXPECT_EQ(wnd.GetNcOptions() & 0x0C, 0x0C);
    EXPECT_EQ(RectText(WindowRectOf(wnd.m_hWnd)), "(100,100,500,400)");
    PumpPending();
    wnd.DestroyWindow();
}
