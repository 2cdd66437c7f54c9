// Hover tracking of themed edits.
#include <gtest/gtest.h>

#include <ExtEditHover.h>

#include <framework/controls.h>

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

TEST_F(EditHoverTest, EnabledStateFollowsTheWindow)
{
    EXPECT_TRUE(m_edit.OnQueryWindowEnabledState());
    m_edit.EnableWindow(FALSE);
    EXPECT_FALSE(m_edit.OnQueryWindowEnabledState());
    EXPECT_FALSE(ExtIsWindowEffectivelyEnabled(nullptr));
}

} // namespace
