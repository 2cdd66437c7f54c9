// The themed spin button: its non-client room next to an edit buddy, the halves it presses
// and lights under the system's mouse input, and its background by the buddy's state.
#include <gtest/gtest.h>

#include <CExtSpinWnd.h>

#include "ControlsTestSupport.h"
#include "ranges_res.h"

using namespace ctltest;

namespace {

// Checks two themed spin buttons of one test dialog: one paired with an edit and one standing
// alone. The mouse tests move the real pointer over the lone one and call SyncInput before they
// read its state flags, capture or picture. The buddy tests compare window and client rectangles,
// or change the edit's state and read the background the spin paints. Pointer and mouse button
// belong to the whole system, so the fixture parks the pointer before and after each test.
class SpinTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(IDD_RANGES));
        ASSERT_TRUE(spin.SubclassDlgItem(IDC_RG_SPIN, &dlg));
        ASSERT_TRUE(lone.SubclassDlgItem(IDC_RG_LONE, &dlg));
        Pump(dlg.m_hDlg);
        MouseTo(Elsewhere());
        SyncInput(dlg.m_hDlg);
    }
    void TearDown() override
    {
        // Releases the button in case a failed ASSERT ended a test while it was still held.
        MouseButton(true);
        MouseTo(Elsewhere());
        SyncInput(dlg.m_hDlg);
        dlg.DestroyWindow();
        Pump(nullptr);
    }
    static POINT ScreenPoint(HWND hWnd, int x, int y)
    {
        POINT pt = {x, y};
        ::ClientToScreen(hWnd, &pt);
        return pt;
    }
    // A client rectangle starts at (0, 0), so its right and bottom are the size. Where WindowSize
    // gives more, the difference is non-client room.
    static SIZE ClientSize(HWND hWnd)
    {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        return SIZE{rc.right, rc.bottom};
    }
    static SIZE WindowSize(HWND hWnd)
    {
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }
    HWND Edit() const { return ::GetDlgItem(dlg.m_hDlg, IDC_RG_EDIT); }

    // The first member is constructed first and destroyed last, so the manager scope outlasts the
    // dialog and both spins.
    PaintManagerScope pm{new CExtPaintManager};
    TestDialog dlg;
    CExtSpinWnd spin;
    CExtSpinWnd lone;
};

TEST_F(SpinTest, NonClientRoomOnlyNextToAnEditBuddy)
{
    EXPECT_FALSE(lone.HasEditBuddy());
    const SIZE loneClient = ClientSize(lone.GetSafeHwnd()), loneWnd = WindowSize(lone.GetSafeHwnd());
    EXPECT_EQ(loneWnd.cx, loneClient.cx);
    EXPECT_EQ(loneWnd.cy, loneClient.cy);

    // The auto-buddy edit sits left of the right-aligned spin: no room on the left, 3 on
    // the other sides, where the edit's frame runs round both.
    ASSERT_TRUE(spin.HasEditBuddy());
    // GetWindowRect answers in screen coordinates and GetClientRect in client ones. The client
    // rectangle is mapped to the screen as two points before the edges are subtracted.
    RECT rcWnd, rcClient;
    ::GetWindowRect(spin.GetSafeHwnd(), &rcWnd);
    ::GetClientRect(spin.GetSafeHwnd(), &rcClient);
    ::MapWindowPoints(spin.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    EXPECT_EQ(0, rcClient.left - rcWnd.left);
    EXPECT_EQ(3, rcClient.top - rcWnd.top);
    EXPECT_EQ(3, rcWnd.right - rcClient.right);
    EXPECT_EQ(3, rcWnd.bottom - rcClient.bottom);
}

TEST_F(SpinTest, HalvesSplitAcrossTheOrientation)
{
    RECT rcFirst, rcSecond;
    const RECT rc = {0, 0, 20, 31};
    // The height of 31 is odd: the first half ends at 31 / 2 = 15 and the second starts there,
    // with neither gap nor overlap.
    lone.CalcButtonRects(rcFirst, rcSecond, &rc);
    EXPECT_EQ(15, rcFirst.bottom);
    EXPECT_EQ(15, rcSecond.top);
    EXPECT_EQ(20, rcSecond.right);
    // With the horizontal style the width is split instead, at 20 / 2 = 10, and the first half
    // keeps the full height of 31.
    lone.ModifyStyle(0, UDS_HORZ);
    lone.CalcButtonRects(rcFirst, rcSecond, &rc);
    EXPECT_EQ(10, rcFirst.right);
    EXPECT_EQ(10, rcSecond.left);
    EXPECT_EQ(31, rcFirst.bottom);
}

TEST_F(SpinTest, PressingOneHalfPressesOnlyThatHalfAndReleaseOutsideClearsIt)
{
    HWND h = lone.GetSafeHwnd();
    const SIZE size = ClientSize(h);
    // A quarter and three quarters of the height lie well inside the halves: a height of 40 would
    // give y = 10 and y = 30, with the split at 20.
    const struct { int y; BYTE nPressed; BYTE nOther; } cases[] = {
        {size.cy / 4, CExtSpinWnd::SPIN_PRESSED_FIRST, CExtSpinWnd::SPIN_PRESSED_SECOND},
        {size.cy * 3 / 4, CExtSpinWnd::SPIN_PRESSED_SECOND, CExtSpinWnd::SPIN_PRESSED_FIRST},
    };
    for (const auto& c : cases) {
        MouseTo(ScreenPoint(h, size.cx / 2, c.y));
        MouseButton(false);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
        EXPECT_TRUE(lone.GetStateFlags() & c.nPressed) << c.y;
        EXPECT_FALSE(lone.GetStateFlags() & c.nOther) << c.y;
        // While pressed, the spin holds the mouse capture, so it also receives a release that
        // happens outside its window.
        EXPECT_EQ(h, ::GetCapture());
        // The pressed half looks different from the idle picture of the other spin state.
        const Picture pressed = Picture::Of(h);
        MouseTo(Elsewhere());
        MouseButton(true);
        // This further move comes after the release, so the flags read next are those that remain
        // once the pointer moves with no button held.
        MouseTo(POINT{Elsewhere().x + 5, Elsewhere().y});
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
        EXPECT_EQ(0, lone.GetStateFlags() & 0x1E) << c.y;
        EXPECT_NE(h, ::GetCapture());
        EXPECT_NE(pressed, Picture::Of(h));
    }
}

TEST_F(SpinTest, HoverLightsTheHalfUnderTheMouseAndDeactivationClearsIt)
{
    HWND h = lone.GetSafeHwnd();
    const SIZE size = ClientSize(h);
    MouseTo(ScreenPoint(h, size.cx / 2, size.cy / 4));
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    // The mask 0x1E keeps bits 1 to 4. Comparing for equality, not just testing the flag, also
    // shows that no other of these bits is set.
    EXPECT_EQ(CExtSpinWnd::SPIN_HOT_FIRST, lone.GetStateFlags() & 0x1E);
    MouseTo(ScreenPoint(h, size.cx / 2, size.cy * 3 / 4));
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(CExtSpinWnd::SPIN_HOT_SECOND, lone.GetStateFlags() & 0x1E);
    // The message an application gets when it loses activation, sent directly. The pointer still
    // rests on the second half, so it is the message that clears the highlight and not a mouse
    // move.
    lone.SendMessage(WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_EQ(0, lone.GetStateFlags() & 0x1F);
}

TEST_F(SpinTest, BackgroundFollowsTheBuddysState)
{
    // The classic halves leave the background visible nowhere; the background is read in
    // the strip the halves' frames leave at the split where they do not meet.
    HWND hEdit = Edit();
    const COLORREF window = ::GetSysColor(COLOR_WINDOW), face = ::GetSysColor(COLOR_3DFACE);
    // With equal colours the rows below could not be told apart.
    ASSERT_NE(window, face);
    // Each row sets both properties anew. The last one takes read-only back, so its face colour
    // comes from the disabling alone.
    struct Case { bool bReadOnly, bEnabled; COLORREF clr; } cases[] = {
        {false, true, window}, {true, true, face}, {false, false, face}};
    for (const Case& c : cases) {
        ::SendMessageA(hEdit, EM_SETREADONLY, c.bReadOnly, 0);
        ::EnableWindow(hEdit, c.bEnabled);
        CDC dc;
        // The CDC only borrows this handle: it is detached at the end of the pass and then deleted
        // by hand, so it is not deleted twice.
        dc.Attach(::CreateCompatibleDC(nullptr));
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 8;
        bmi.bmiHeader.biHeight = -8;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HBITMAP hBmp = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hBmp);
        const RECT rc = {0, 0, 8, 8};
        // Called directly, so no halves are painted over the background and the middle pixel shows
        // it plainly.
        spin.PaintBackground(dc, rc);
        EXPECT_EQ(c.clr, ::GetPixel(dc.GetSafeHdc(), 4, 4)) << c.bReadOnly << c.bEnabled;
        ::SelectObject(dc.GetSafeHdc(), hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(dc.Detach());
    }
}

TEST_F(SpinTest, PrintedPictureShowsBothArrowsOnTheFace)
{
    const Picture p = Picture::Of(lone.GetSafeHwnd());
    p.Save(ProgramFolder() + "spin_lone.bmp");
    const SIZE size = ClientSize(lone.GetSafeHwnd());
    // The picture must be as wide as the client area, because the rectangles below use client
    // coordinates.
    ASSERT_EQ(size.cx, p.Width());
    // Every pixel is painted (none keeps the canvas colour), and each half holds dark arrow
    // pixels.
    EXPECT_EQ(0, p.Count(RGB(1, 2, 3), RECT{0, 0, size.cx, size.cy}));
    const COLORREF arrow = ::GetSysColor(COLOR_BTNTEXT);
    // Each rectangle stays 2 pixels off the border and 1 off the split, to look inside the half
    // and not at its frame. At a height of 30 they run from 2 to 14 and from 16 to 28.
    EXPECT_GT(p.Count(arrow, RECT{2, 2, size.cx - 2, size.cy / 2 - 1}), 0);
    EXPECT_GT(p.Count(arrow, RECT{2, size.cy / 2 + 1, size.cx - 2, size.cy - 2}), 0);
}

} // namespace
