// Hover tracking of themed edits.
#include <gtest/gtest.h>

#include <ExtEditHover.h>

#include <framework/controls.h>

#include <CExtPopupMenuWnd.h>
#include <ExtResizableDialog.h>

#include <vector>

#include "PaintTestSupport.h"
#include "cmdtest_res.h"

namespace {

class HoverEdit : public CExtEditHoverT<CEdit>
{
public:
    int m_nFramePaints = 0;
    void PaintNcFrame(CDC& dc) override
    {
        ++m_nFramePaints;
        CExtEditHoverT<CEdit>::PaintNcFrame(dc);
    }
};

class EditHoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hTop = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(20, 20, 220, 50),
                                  CWnd::FromHandle(m_hTop), 100));
        ::UpdateWindow(m_hTop);
    }
    void TearDown() override
    {
        m_edit.DestroyWindow();
        ::DestroyWindow(m_hTop);
    }
    // The mouse moves to (x, y) on the screen: the thread's current message carries that
    // position, and the edit is asked for its cursor.
    void MoveMouse(int x, int y)
    {
        ::SetCursorPos(x, y);
        ::PostMessageA(m_hTop, WM_NULL, 0, 0);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::SendMessageA(m_edit.GetSafeHwnd(), WM_SETCURSOR, reinterpret_cast<WPARAM>(m_edit.GetSafeHwnd()),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
    void Tick() { ::SendMessageA(m_edit.GetSafeHwnd(), WM_TIMER, 1, 0); }

    HWND m_hTop = nullptr;
    HoverEdit m_edit;
};

TEST_F(EditHoverTest, EnteringSetsHoverAtOnceAndLeavingStopsTheTimer)
{
    EXPECT_FALSE(m_edit.IsHovered());
    const int before = m_edit.m_nFramePaints;
    MoveMouse(150, 130);   // inside the edit (screen 120..320, 120..150)
    EXPECT_TRUE(m_edit.IsHovered());
    EXPECT_GT(m_edit.m_nFramePaints, before);   // the frame was repainted
    ::SetCursorPos(10, 10);
    Tick();
    EXPECT_FALSE(m_edit.IsHovered());
    // The timer was killed by the tick that saw the mouse outside.
    EXPECT_FALSE(::KillTimer(m_edit.GetSafeHwnd(), 1));
    // A cursor message of another kind does not start tracking.
    ::SetCursorPos(150, 130);
    ::SendMessageA(m_edit.GetSafeHwnd(), WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_FALSE(m_edit.IsHovered());
}

TEST_F(EditHoverTest, ACoveringWindowKeepsTheHoverState)
{
    HWND cover = ::CreateWindowExA(WS_EX_TOPMOST, "BUTTON", "", WS_POPUP | WS_VISIBLE, 250, 110, 100, 60,
                                   nullptr, nullptr, nullptr, nullptr);
    MoveMouse(150, 130);
    ASSERT_TRUE(m_edit.IsHovered());
    ::SetCursorPos(300, 130);   // inside the edit's rectangle, over the covering window
    Tick();
    EXPECT_TRUE(m_edit.IsHovered());
    ::SetCursorPos(150, 300);
    Tick();
    EXPECT_FALSE(m_edit.IsHovered());
    ::SetCursorPos(300, 130);
    Tick();
    EXPECT_FALSE(m_edit.IsHovered());   // stays as it was: not hovered
    ::DestroyWindow(cover);
}

// A child window that prints itself as a red square.
LRESULT CALLBACK RedChildProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PRINT || message == WM_PRINTCLIENT) {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        HBRUSH hBrush = ::CreateSolidBrush(RGB(255, 0, 0));
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, hBrush);
        ::DeleteObject(hBrush);
        return 1;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

TEST_F(EditHoverTest, PrintingCollectsTheFrameAndTheChildWindowsOnRequest)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = RedChildProc;
    wc.lpszClassName = "EditHoverRedChild";
    wc.hInstance = ::GetModuleHandleA(nullptr);
    ::RegisterClassA(&wc);
    // The edit (200 x 30) carries a child at (10, 2) of its client area.
    HWND hChild = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD | WS_VISIBLE, 10, 2, 8, 8,
                                    m_edit.GetSafeHwnd(), nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hChild);
    RECT rcWnd;
    ::GetWindowRect(m_edit.GetSafeHwnd(), &rcWnd);
    const int cx = rcWnd.right - rcWnd.left, cy = rcWnd.bottom - rcWnd.top;
    POINT ptClient = {0, 0};
    ::ClientToScreen(m_edit.GetSafeHwnd(), &ptClient);
    const int bx = ptClient.x - rcWnd.left, by = ptClient.y - rcWnd.top;

    struct Row { const char* what; DWORD flags; bool bChild; bool bFrame; };
    const Row rows[] = {
        {"client only", PRF_CLIENT, false, false},
        {"client and children", PRF_CLIENT | PRF_CHILDREN, true, false},
        {"everything", PRF_CLIENT | PRF_NONCLIENT | PRF_CHILDREN, true, true},
        {"frame without children", PRF_CLIENT | PRF_NONCLIENT, false, true},
    };
    const COLORREF kPaper = RGB(0, 0, 255);
    for (const Row& r : rows) {
        HDC hScreen = ::GetDC(nullptr);
        HDC hDC = ::CreateCompatibleDC(hScreen);
        HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, cx, cy);
        ::ReleaseDC(nullptr, hScreen);
        HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
        RECT rcAll = {0, 0, cx, cy};
        HBRUSH hPaper = ::CreateSolidBrush(kPaper);
        ::FillRect(hDC, &rcAll, hPaper);
        ::DeleteObject(hPaper);

        EXPECT_EQ(1, ::SendMessageA(m_edit.GetSafeHwnd(), WM_PRINT, reinterpret_cast<WPARAM>(hDC),
                                    static_cast<LPARAM>(r.flags))) << r.what;
        // The child's square: in window coordinates when the frame is printed too.
        const int ox = (r.flags & PRF_NONCLIENT) ? bx : 0;
        const int oy = (r.flags & PRF_NONCLIENT) ? by : 0;
        const COLORREF inChild = ::GetPixel(hDC, ox + 10 + 4, oy + 2 + 4);
        if (r.bChild) {
            EXPECT_EQ(RGB(255, 0, 0), inChild) << r.what;
        } else {
            EXPECT_NE(RGB(255, 0, 0), inChild) << r.what;
        }
        // The frame painter draws over the window's outer pixel row.
        const COLORREF corner = ::GetPixel(hDC, cx / 2, 0);
        if (r.bFrame) {
            EXPECT_NE(kPaper, corner) << r.what;
        }
        // The client area outside the child is the edit's own picture, never the paper.
        EXPECT_NE(kPaper, ::GetPixel(hDC, 60, oy + 10)) << r.what;

        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hDC);
    }
    ::DestroyWindow(hChild);
}

TEST_F(EditHoverTest, EnabledStateFollowsTheWindow)
{
    EXPECT_TRUE(m_edit.OnQueryWindowEnabledState());
    m_edit.EnableWindow(FALSE);
    EXPECT_FALSE(m_edit.OnQueryWindowEnabledState());
    EXPECT_FALSE(ExtIsWindowEffectivelyEnabled(nullptr));
}

// The frame an edit paints at a 60 x 24 rectangle, as pixels of a memory bitmap.
std::vector<COLORREF> FramePixels(HoverEdit& edit)
{
    const int w = 60, h = 24;
    PixelCanvas canvas(w, h);
    edit.PaintControlFrameAt(RECT{0, 0, w, h}, canvas.dc().GetSafeHdc());
    std::vector<COLORREF> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(canvas.At(x, y));
    return px;
}

TEST(EditFrameFocus, AnOpenPopupMenuTakesTheFocusLookFromTheEdit)
{
    CRuntimeClass* pOldTheme = g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager)));
    CExtResizableDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SYSMENU, nullptr));
    ::SetWindowPos(dlg.GetSafeHwnd(), HWND_TOPMOST, 50, 50, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(dlg.GetSafeHwnd());
    HoverEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(10, 60, 110, 84), &dlg, 150));

    ::SetFocus(dlg.GetSafeHwnd());
    ASSERT_NE(edit.GetSafeHwnd(), ::GetFocus());
    const std::vector<COLORREF> unfocused = FramePixels(edit);
    ::SetFocus(edit.GetSafeHwnd());
    ASSERT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    const std::vector<COLORREF> focused = FramePixels(edit);
    ASSERT_NE(unfocused, focused);   // the base look shows the focus

    // The themed system menu opens while the edit keeps the keyboard focus.
    ASSERT_TRUE(dlg.TrackSystemMenu(nullptr, true));
    ASSERT_TRUE(IsPopupMenuActive());
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus());
    EXPECT_EQ(unfocused, FramePixels(edit));
    CExtPopupMenuSite::CloseActiveMenu();
    ASSERT_FALSE(IsPopupMenuActive());
    EXPECT_EQ(focused, FramePixels(edit));

    edit.DestroyWindow();
    dlg.DestroyWindow();
    g_PaintManagerHolder.InstallPaintManagerClass(pOldTheme);
}

} // namespace
