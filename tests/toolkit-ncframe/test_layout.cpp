// Caption layout of the base look on real windows: button sizes from the system metrics,
// their order, right-to-left mirroring, maximised and menu-less windows, the hit-rectangle
// cache, button states and the tip texts read from the system menu.
#include "nc_test_util.h"

#include <CExtPopupMenuTipWnd.h>

namespace {

// Real frame windows are created and pumped, then their caption geometry, button states and tips
// are compared with expected values. The fixture adds only a suite name to NcFrameTest, whose
// SetUp installs the paint manager kept in m_pPM. Tests read results from two sides: through the
// window, which keeps the calculated layout and the hit cache, or straight from m_pPM, which takes
// the window as an argument. Where a test reads the whole caption layout it first calls
// RecalcNcFrameLayout.
class NcLayoutTest : public NcFrameTest {};

} // namespace

// A button that the styles leave out gives up its slot instead of leaving a gap. Without a
// maximize box, minimize moves from 364 to 381, and the text grows with it, from 364 - 4 = 360 to
// 381 - 4 = 377. With close alone the text ends at 398 only if the button limited it; the expected
// 412 is the caption's end, 416 - 4.
TEST_F(NcLayoutTest, ClassicButtonsFollowSystemMetricsInOrderCloseMaximizeMinimizeHelp)
{
    ASSERT_FALSE(g_PaintManagerHolder.m_UxTheme.IsNonClientThemed(true))
        << "the classic layout needs an unthemed non-client area";
    // Wine's default metrics: frame 4, caption 19, caption buttons 18 x 18.
    if (::GetSystemMetrics(SM_CXFRAME) != 4 || ::GetSystemMetrics(SM_CYFRAME) != 4
        || ::GetSystemMetrics(SM_CYCAPTION) != 19 || ::GetSystemMetrics(SM_CXSIZE) != 18
        || ::GetSystemMetrics(SM_CYSIZE) != 18)
        GTEST_SKIP() << "other system metrics";
    // A window 420 wide: the caption inside the 4-pixel frame ends at 416; buttons of 15 x 15
    // from the right, each 2 pixels left of and 1 below its slot (close 398..413, the next
    // 17 further left); the text from 4 right of the 16-pixel icon to 4 left of the last
    // button (or of the caption's end).
    struct Row
    {
        const char* strName;
        DWORD dwStyle, dwExStyle;
        const char *strClose, *strMax, *strMin, *strHelp, *strText;
    };
    // With help added to all the boxes, the fourth button lies three steps of 17 left of close,
    // 398 - 51 = 347, and the text ends at 343. A button that is not shown is expected as the
    // all-zero rectangle, not as an empty one at its old place.
    const Row rows[] = {
        { "overlapped", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, "(398,5,413,20)", "(381,5,396,20)",
          "(364,5,379,20)", "(0,0,0,0)", "(24,4,360,23)" },
        { "no maximize box", (WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX) | WS_VISIBLE, 0,
          "(398,5,413,20)", "(0,0,0,0)", "(381,5,396,20)", "(0,0,0,0)", "(24,4,377,23)" },
        { "no boxes", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, 0,
          "(398,5,413,20)", "(0,0,0,0)", "(0,0,0,0)", "(0,0,0,0)", "(24,4,412,23)" },
        { "context help", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE,
          WS_EX_CONTEXTHELP, "(398,5,413,20)", "(0,0,0,0)", "(0,0,0,0)", "(381,5,396,20)",
          "(24,4,377,23)" },
        { "help and boxes", WS_OVERLAPPEDWINDOW | WS_VISIBLE, WS_EX_CONTEXTHELP, "(398,5,413,20)",
          "(381,5,396,20)", "(364,5,379,20)", "(347,5,362,20)", "(24,4,343,23)" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        // The styles are fixed at creation here, so every row gets a window of its own, which is
        // destroyed before the next row starts.
        CNcTestFrame wnd;
        ASSERT_TRUE(CreateNcTestFrame(wnd, 120, 110, 420, 260, row.dwStyle, row.dwExStyle));
        PumpPending();
        // The layout is calculated on request before it is read, so the expected rectangles do not
        // depend on whether a pumped message already did it.
        wnd.RecalcNcFrameLayout();
        RECT rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose;
        wnd.GetCaptionLayout(rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose);
        EXPECT_EQ(row.strClose, RectText(rcClose));
        EXPECT_EQ(row.strMax, RectText(rcMax));
        EXPECT_EQ(row.strMin, RectText(rcMin));
        EXPECT_EQ(row.strHelp, RectText(rcHelp));
        EXPECT_EQ(row.strText, RectText(rcText));
        wnd.DestroyWindow();
    }
}

// The close button starts one slot left of the inner edge, 400 - 4 - 18 = 378, and is 15 wide, so
// it ends at 393. Maximize and minimize follow at 361 and 344, and the text stops at 344 - 4 =
// 340. The 16-pixel icon fills 4..20, which puts the start of the text at 24.
TEST_F(NcLayoutTest, LiteralLayoutOfAnOverlappedWindowUnderTheTestDisplay)
{
    // Wine's default metrics: frame 4, caption 19, caption buttons 18 x 18.
    if (::GetSystemMetrics(SM_CXFRAME) != 4 || ::GetSystemMetrics(SM_CYCAPTION) != 19
        || ::GetSystemMetrics(SM_CXSIZE) != 18 || ::GetSystemMetrics(SM_CYSIZE) != 18)
        GTEST_SKIP() << "other system metrics";
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    wnd.RecalcNcFrameLayout();
    RECT rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose;
    wnd.GetCaptionLayout(rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose);
    // The rows hold pointers to the rectangles above, which GetCaptionLayout has already filled.
    const struct { const RECT* pRect; const char* strExpected; } table[] = {
        { &rcIcon, "(4,5,20,21)" },   { &rcText, "(24,4,340,23)" },
        { &rcHelp, "(0,0,0,0)" },     { &rcMin, "(344,5,359,20)" },
        { &rcMax, "(361,5,376,20)" }, { &rcClose, "(378,5,393,20)" },
    };
    for (const auto& row : table)
        EXPECT_EQ(RectText(*row.pRect), row.strExpected);
    RECT rcClient;
    ::GetClientRect(wnd.m_hWnd, &rcClient);
    // A client rectangle starts at (0,0), so its right and bottom are the client size: 400 - 4 - 4
    // = 392 across and 300 - 4 - 19 - 4 = 273 down.
    EXPECT_EQ(RectText(rcClient), "(0,0,392,273)");
    wnd.DestroyWindow();
}

// Two windows of the same size differ only in WS_EX_LAYOUTRTL, so the left-to-right layout serves
// as the reference and no system metric has to be assumed.
TEST_F(NcLayoutTest, RightToLeftLayoutMirrorsEveryRectangle)
{
    CNcTestFrame ltr, rtl;
    ASSERT_TRUE(CreateNcTestFrame(ltr, 100, 100, 400, 300));
    ASSERT_TRUE(CreateNcTestFrame(rtl, 100, 100, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  WS_EX_LAYOUTRTL));
    PumpPending();
    ltr.RecalcNcFrameLayout();
    rtl.RecalcNcFrameLayout();
    RECT a[6], b[6];
    // The arguments fix the indexes used below: 0 icon, 1 text, 2 help, 3 minimize, 4 maximize, 5
    // close.
    ltr.GetCaptionLayout(a[0], a[1], a[2], a[3], a[4], a[5]);
    rtl.GetCaptionLayout(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // A missing button, such as help here, has no position to mirror. The formula would turn
        // (0,0,0,0) into (399,0,399,0), so only emptiness is compared.
        if (::IsRectEmpty(&a[i])) {
            EXPECT_TRUE(::IsRectEmpty(&b[i]));
            continue;
        }
        // x' = width - x - 1 for both edges.
        const RECT rcMirrored = { 400 - a[i].right - 1, a[i].top, 400 - a[i].left - 1, a[i].bottom };
        // Mirroring swaps the roles of the edges: the new left comes from the old right. A close
        // button at 378..393 becomes 400 - 393 - 1 = 6 to 400 - 378 - 1 = 21.
        EXPECT_EQ(RectText(b[i]), RectText(rcMirrored));
    }
    // The close button lies at the left edge.
    EXPECT_LT(b[5].left, 10);
    // The order is reversed too. With the same example numbers, maximize at 361..376 becomes
    // 23..38 and so starts to the right of the close button's end at 21.
    EXPECT_LT(b[5].right, b[4].left);
    ltr.DestroyWindow();
    rtl.DestroyWindow();
}

// The style lacks WS_SYSMENU. That removes the buttons and the icon's hit area together, and the
// close command must also count as disabled, so that state and geometry agree.
TEST_F(NcLayoutTest, WindowWithoutSystemMenuHasNoButtonsAndNoIconArea)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300,
                                  WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE));
    PumpPending();
    wnd.RecalcNcFrameLayout();
    RECT rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose;
    wnd.GetCaptionLayout(rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose);
    for (const RECT* p : { &rcHelp, &rcMin, &rcMax, &rcClose })
        EXPECT_TRUE(::IsRectEmpty(p)) << RectText(*p);
    RECT rcSysMenu;
    wnd.GetNcHitTestRect(&rcSysMenu, HTSYSMENU, false, true, true);
    EXPECT_TRUE(::IsRectEmpty(&rcSysMenu));
    EXPECT_FALSE(wnd.IsCaptionCommandEnabled(SC_CLOSE));
    EXPECT_EQ(wnd.GetCaptionButtonState(SC_CLOSE), 0);
    // Without a system menu the tip falls back to the default text.
    EXPECT_STREQ(wnd.GetCaptionButtonTip(SC_CLOSE), "Close");
    wnd.DestroyWindow();
}

// The border areas must be empty although the calls pass true for both resizing flags: being
// maximised outweighs what the caller asks for.
TEST_F(NcLayoutTest, MaximisedWindowHasNoBorderAreasAndAFullWidthCaption)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    ::ShowWindow(wnd.m_hWnd, SW_MAXIMIZE);
    PumpPending();
    ASSERT_TRUE(::IsZoomed(wnd.m_hWnd));
    const RECT rcWnd = WindowRectOf(wnd.m_hWnd);
    // The width is taken from the real window after maximising, because it depends on the display
    // the test runs on.
    const int cx = rcWnd.right - rcWnd.left;
    for (UINT nHT : { HTLEFT, HTRIGHT, HTTOP, HTBOTTOM, HTTOPLEFT, HTTOPRIGHT, HTBOTTOMLEFT,
                      HTBOTTOMRIGHT }) {
        RECT rc;
        m_pPM->NcFrame_CalcButtonRect(rc, nHT, false, true, true, nullptr, &wnd, nullptr);
        EXPECT_TRUE(::IsRectEmpty(&rc)) << nHT << " " << RectText(rc);
    }
    RECT rcCaption;
    m_pPM->NcFrame_CalcButtonRect(rcCaption, HTCAPTION, false, true, true, nullptr, &wnd,
                              nullptr);
    // With no borders left, the caption starts at (0,0) instead of inside the frame and spans the
    // whole window.
    EXPECT_EQ(RectText(rcCaption),
              RectText(RECT{ 0, 0, cx, ::GetSystemMetrics(SM_CYCAPTION) }));
    wnd.DestroyWindow();
}

TEST_F(NcLayoutTest, ResizabilityOfBorderAreasFollowsFlagsAndSizeLimits)
{
    CNcTestFrame fixed, sizable;
    ASSERT_TRUE(CreateNcTestFrame(fixed, 100, 100, 400, 300,
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE));
    ASSERT_TRUE(CreateNcTestFrame(sizable, 100, 100, 400, 300));
    PumpPending();
    RECT rc;
    // Without a thick frame the flags stay as given.
    m_pPM->NcFrame_CalcButtonRect(rc, HTLEFT, false, false, false, nullptr, &fixed, nullptr);
    EXPECT_TRUE(::IsRectEmpty(&rc));
    // The same window and the same area as in the call before; only the two resizing flags differ,
    // which shows that they alone decide for a window without a thick frame.
    m_pPM->NcFrame_CalcButtonRect(rc, HTLEFT, false, true, true, nullptr, &fixed, nullptr);
    EXPECT_FALSE(::IsRectEmpty(&rc));
    // With a thick frame the size limits decide: min = max across leaves no side areas
    // across, while up-down stays resizable.
    MINMAXINFO mmi;
    ::ZeroMemory(&mmi, sizeof(mmi));
    // Equal limits of 400 leave no room to resize across, while 100 to 900 leaves room up and
    // down. The calls below pass false for both flags, so the top and bottom strips can only come
    // from these limits.
    mmi.ptMinTrackSize = { 400, 100 };
    mmi.ptMaxTrackSize = { 400, 900 };
    const int L = ::GetSystemMetrics(SM_CXFRAME), T = ::GetSystemMetrics(SM_CYFRAME);
    const struct { UINT nHT; const char* strExpected; } table[] = {
        { HTLEFT, "(0,0,0,0)" },
        { HTRIGHT, "(0,0,0,0)" },
        { HTTOPLEFT, "(0,0,0,0)" },
        { HTBOTTOMRIGHT, "(0,0,0,0)" },
        { HTTOP, nullptr },
        { HTBOTTOM, nullptr },
    };
    for (const auto& row : table) {
        m_pPM->NcFrame_CalcButtonRect(rc, row.nHT, false, false, false, nullptr, &sizable, &mmi);
        // The two rows without a text depend on the frame metric, so their rectangles are checked
        // after the loop instead.
        if (row.strExpected != nullptr) {
            EXPECT_EQ(RectText(rc), row.strExpected) << row.nHT;
        }
    }
    // Top and bottom strips span the full width when not resizable across.
    m_pPM->NcFrame_CalcButtonRect(rc, HTTOP, false, false, false, nullptr, &sizable, &mmi);
    // There are no corner areas to leave room for, so the strip starts at 0 and ends at 400. With
    // a frame of 4 it is (0,0,400,4), and the bottom one is (0,296,400,300).
    EXPECT_EQ(RectText(rc), RectText(RECT{ 0, 0, 400, T }));
    m_pPM->NcFrame_CalcButtonRect(rc, HTBOTTOM, false, false, false, nullptr, &sizable, &mmi);
    EXPECT_EQ(RectText(rc), RectText(RECT{ 0, 300 - T, 400, 300 }));
    // Freely resizable: the corners are the border squares.
    m_pPM->NcFrame_CalcButtonRect(rc, HTBOTTOMRIGHT, false, true, true, nullptr, &sizable,
                              nullptr);
    EXPECT_EQ(RectText(rc), RectText(RECT{ 400 - L, 300 - T, 400, 300 }));
    fixed.DestroyWindow();
    sizable.DestroyWindow();
}

// The first half proves that calculating twice changes nothing, which matters because a layout may
// be requested at any time. The second half proves that rectangles of the old size do not survive
// a resize.
TEST_F(NcLayoutTest, LayoutIsStableAndSizeChangesClearTheHitCache)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    RECT a[6], b[6];
    wnd.RecalcNcFrameLayout();
    wnd.GetCaptionLayout(a[0], a[1], a[2], a[3], a[4], a[5]);
    wnd.RecalcNcFrameLayout();
    wnd.GetCaptionLayout(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(::EqualRect(&a[i], &b[i])) << i;
    RECT rc;
    wnd.GetNcHitTestRect(&rc, HTLEFT, false, true, true);
    wnd.GetNcHitTestRect(&rc, HTCAPTION, false, true, true);
    // Two different hit codes were asked for, so the cache holds one entry for each.
    EXPECT_EQ(wnd.GetHitCacheCount(), 2);
    ::SetWindowPos(wnd.m_hWnd, nullptr, 0, 0, 450, 320, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // SetWindowPos sends its size messages before it returns, so no pumping is needed. The count
    // is read before the next layout call, to show the effect of the resize alone.
    EXPECT_EQ(wnd.GetHitCacheCount(), 0);
    wnd.RecalcNcFrameLayout();
    wnd.GetCaptionLayout(b[0], b[1], b[2], b[3], b[4], b[5]);
    // The window grew from 400 to 450, and array a still holds the layout from before.
    EXPECT_EQ(b[5].right - a[5].right, 50);  // the close button follows the right edge
    wnd.DestroyWindow();
}

// The numbers are the states the frame hands to the painter: 0 for disabled or absent and 1 for
// normal. The hover test further down meets 2, for the button under the cursor.
TEST_F(NcLayoutTest, ButtonStatesForPainting)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300,
                                  (WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX) | WS_VISIBLE));
    PumpPending();
    // No maximize box: disabled (state 0); the others normal.
    EXPECT_FALSE(wnd.IsCaptionCommandEnabled(SC_MAXIMIZE));
    EXPECT_TRUE(wnd.IsCaptionCommandEnabled(SC_MINIMIZE));
    EXPECT_EQ(wnd.GetCaptionButtonState(SC_MAXIMIZE), 0);
    EXPECT_EQ(wnd.GetCaptionButtonState(SC_MINIMIZE), 1);
    EXPECT_EQ(wnd.GetCaptionButtonState(SC_CLOSE), 1);
    EXPECT_EQ(wnd.GetCaptionButtonState(SC_CONTEXTHELP), 0);   // no help button
    // A greyed close item in the system menu disables the close button.
    ::EnableMenuItem(::GetSystemMenu(wnd.m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    // Nothing is pumped or laid out again after the menu change, so the answer must come from the
    // menu's current state and not from a value stored earlier.
    EXPECT_FALSE(wnd.IsCaptionCommandEnabled(SC_CLOSE));
    EXPECT_EQ(wnd.GetCaptionButtonState(SC_CLOSE), 0);
    wnd.DestroyWindow();
}

TEST_F(NcLayoutTest, TipTextsComeFromTheSystemMenuWithoutAmpersandAndAccelerator)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    // GetSystemMenu with FALSE returns this window's own copy of the menu, so the changed texts
    // stay with this window.
    HMENU hMenu = ::GetSystemMenu(wnd.m_hWnd, FALSE);
    ASSERT_NE(hMenu, nullptr);
    const struct { UINT nSC; const char* strMenu; } items[] = {
        { SC_CLOSE, "&Schließen\tAlt+F4" },
        { SC_MINIMIZE, "Mi&nimieren" },
        { SC_MAXIMIZE, "Ma&ximieren" },
        { SC_RESTORE, "&Wiederherstellen" },
    };
    // The command is passed both as the item to find and as its new identifier. Otherwise the
    // changed item could no longer be looked up by its command.
    for (const auto& item : items)
        ASSERT_TRUE(::ModifyMenuA(hMenu, item.nSC, MF_BYCOMMAND | MF_STRING, item.nSC, item.strMenu));
    // The ampersand goes wherever it stands, and the text ends before the tab: "Mi&nimieren" gives
    // "Minimieren", and the close item loses "Alt+F4". The restore item was given a different text
    // above, so "Maximieren" in its row proves that the window state chooses the item.
    const struct { UINT nSC; const char* strTip; } table[] = {
        { SC_CLOSE, "Schließen" },
        { SC_MINIMIZE, "Minimieren" },
        { SC_MAXIMIZE, "Maximieren" },
        { SC_RESTORE, "Maximieren" },   // not zoomed: the maximize text
        { SC_CONTEXTHELP, "Help" },     // no menu item: the default
    };
    for (const auto& row : table)
        EXPECT_STREQ(wnd.GetCaptionButtonTip(row.nSC), row.strTip) << row.nSC;
    // The system menu has a move item, but the caption has no button for it, so there is no tip,
    // not even a default.
    EXPECT_EQ(wnd.GetCaptionButtonTip(SC_MOVE), nullptr);
    wnd.DestroyWindow();
}

TEST_F(NcLayoutTest, HoveringTheCloseButtonShowsItsTipAndLeavingHidesIt)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    ::ModifyMenuA(::GetSystemMenu(wnd.m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_STRING, SC_CLOSE,
                  "&Schließen\tAlt+F4");
    RECT rcClose;
    wnd.GetCaptionButtonRect(&rcClose, SC_CLOSE);
    const POINT ptClose = CenterOf(rcClose);
    // The mouse message below carries 0 as its position, so the frame has to ask for the real
    // cursor position. The test is pointless unless the cursor really arrived.
    ASSERT_TRUE(PutCursorInWindow(wnd.m_hWnd, ptClose.x, ptClose.y));
    ::SendMessageA(wnd.m_hWnd, WM_NCMOUSEMOVE, HTCAPTION, 0);
    EXPECT_EQ(wnd.GetHoverCommand(), UINT(SC_CLOSE));
    EXPECT_TRUE(wnd.GetNcTipWnd().IsVisible());
    EXPECT_STREQ(static_cast<const char*>(wnd.GetNcTipWnd().GetText()), "Schließen");
    // The capture lets the frame notice the cursor leaving. While it is held, mouse moves arrive
    // as WM_MOUSEMOVE even over the caption, which is why the second step sends that message.
    EXPECT_EQ(::GetCapture(), wnd.m_hWnd);
    EXPECT_EQ(wnd.GetCaptionButtonState(SC_CLOSE), 2);
    // The menus' tip window, a rectangle without shadow (kind 6), under the cursor and below
    // the button.
    auto* pTip = dynamic_cast<CExtPopupMenuTipWnd*>(CWnd::FromHandlePermanent(wnd.GetNcTipWnd().GetSafeHwnd()));
    // FromHandlePermanent returns the object attached to the handle, and the cast gives null for
    // another class, so this checks the type of the tip window as well.
    ASSERT_NE(pTip, nullptr);
    EXPECT_EQ(pTip->GetTipKind(), 6);
    EXPECT_EQ(pTip->GetTipShadowSize(), 0);
    const RECT rcTip = WindowRectOf(wnd.GetNcTipWnd().GetSafeHwnd());
    const RECT rcWnd = WindowRectOf(wnd.m_hWnd);
    EXPECT_EQ(rcTip.left, rcWnd.left + ptClose.x);
    EXPECT_GT(rcTip.top, rcWnd.top + rcClose.bottom);
    // Into the caption's middle: no button, tip hidden, capture released.
    ASSERT_TRUE(PutCursorInWindow(wnd.m_hWnd, 150, 12));
    ::SendMessageA(wnd.m_hWnd, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(wnd.GetHoverCommand(), 0u);
    EXPECT_FALSE(wnd.GetNcTipWnd().IsVisible());
    EXPECT_NE(::GetCapture(), wnd.m_hWnd);
    wnd.DestroyWindow();
}

TEST_F(NcLayoutTest, CaptionHeightAndBordersOfTheBaseLook)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    const int L = ::GetSystemMetrics(SM_CXFRAME), T = ::GetSystemMetrics(SM_CYFRAME);
    const int C = ::GetSystemMetrics(SM_CYCAPTION);
    RECT rcBorders, rcWithCaption;
    m_pPM->NcFrame_GetBorderRects(rcBorders, rcWithCaption, &wnd);
    // These rectangles hold thicknesses, one for each side, not positions. With a frame of 4 and a
    // caption of 19 the borders are (4,4,4,4), and the caption is added to the top only:
    // (4,23,4,4).
    EXPECT_EQ(RectText(rcBorders), RectText(RECT{ L, T, L, T }));
    EXPECT_EQ(RectText(rcWithCaption), RectText(RECT{ L, T + C, L, T }));
    EXPECT_EQ(m_pPM->NcFrame_GetCaptionHeight(true, &wnd), C);
    // Style bit 0x80 asks for the small caption.
    ::SetWindowLongA(wnd.m_hWnd, GWL_STYLE, ::GetWindowLongA(wnd.m_hWnd, GWL_STYLE) | 0x80);
    // The caption height follows the style at the time of the call, with no new layout needed. The
    // bit is cleared again afterwards, because the maximised check at the end expects the normal
    // caption.
    EXPECT_EQ(m_pPM->NcFrame_GetCaptionHeight(true, &wnd), ::GetSystemMetrics(SM_CYSMCAPTION));
    ::SetWindowLongA(wnd.m_hWnd, GWL_STYLE, ::GetWindowLongA(wnd.m_hWnd, GWL_STYLE) & ~0x80L);
    // No window: nothing.
    CWnd none;
    // The CWnd object exists but was never attached to a window, so the functions must cope with a
    // null handle as well as with a null pointer.
    EXPECT_EQ(m_pPM->NcFrame_GetCaptionHeight(true, &none), 0);
    m_pPM->NcFrame_GetBorderRects(rcBorders, rcWithCaption, &none);
    EXPECT_TRUE(::IsRectEmpty(&rcBorders));
    EXPECT_FALSE(m_pPM->NcFrame_IsSupported(&none));
    EXPECT_EQ(m_pPM->NcFrame_GetWindowRegion(RECT{ 0, 0, 400, 300 }, &wnd), nullptr)
        << "no visual style: no region";
    // A maximised window has no borders.
    ::ShowWindow(wnd.m_hWnd, SW_MAXIMIZE);
    PumpPending();
    m_pPM->NcFrame_GetBorderRects(rcBorders, rcWithCaption, &wnd);
    EXPECT_EQ(RectText(rcBorders), "(0,0,0,0)");
    EXPECT_EQ(RectText(rcWithCaption), RectText(RECT{ 0, C, 0, 0 }));
    wnd.DestroyWindow();
}

// In an iconic window the minimize button takes over restoring. Its tip, its rectangle and the
// enabled command must change together, and the tip must change back after the restore.
TEST_F(NcLayoutTest, MinimizeTipOfAnIconicWindowIsTheRestoreText)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    HMENU hMenu = ::GetSystemMenu(wnd.m_hWnd, FALSE);
    ::ModifyMenuA(hMenu, SC_RESTORE, MF_BYCOMMAND | MF_STRING, SC_RESTORE, "&Wiederherstellen");
    ::ModifyMenuA(hMenu, SC_MINIMIZE, MF_BYCOMMAND | MF_STRING, SC_MINIMIZE, "Mi&nimieren");
    ::ShowWindow(wnd.m_hWnd, SW_MINIMIZE);
    PumpPending();
    ASSERT_TRUE(::IsIconic(wnd.m_hWnd));
    EXPECT_STREQ(wnd.GetCaptionButtonTip(SC_MINIMIZE), "Wiederherstellen");
    EXPECT_TRUE(wnd.IsCaptionCommandEnabled(SC_RESTORE));
    RECT rcRestore, rcMinimize;
    wnd.GetCaptionButtonRect(&rcRestore, SC_RESTORE);
    wnd.GetCaptionButtonRect(&rcMinimize, SC_MINIMIZE);
    // Asking for either command gives the same rectangle, so a caller need not know which one the
    // button stands for at the moment.
    EXPECT_TRUE(::EqualRect(&rcRestore, &rcMinimize));
    ::ShowWindow(wnd.m_hWnd, SW_RESTORE);
    PumpPending();
    EXPECT_STREQ(wnd.GetCaptionButtonTip(SC_MINIMIZE), "Minimieren");
    wnd.DestroyWindow();
}

// The mini-frame functions are called directly with m_pPM as their first argument, since the test
// paint manager has no override that forwards to them.
TEST_F(NcLayoutTest, MiniFrameMetricsOfTheBaseLook)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 240, 160, WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                  WS_EX_TOOLWINDOW));
    PumpPending();
    // Starting at -1 shows that the function writes all three values.
    int bx = -1, by = -1, nCaption = -1;
    EXPECT_TRUE(ExtBaseNcFrame_GetMiniFrameMetrics(*m_pPM, bx, by, nCaption, &wnd));
    EXPECT_EQ(bx, 3);
    EXPECT_EQ(by, 3);
    EXPECT_EQ(nCaption, ::GetSystemMetrics(SM_CYSMCAPTION));
    RECT rc;
    EXPECT_TRUE(ExtBaseNcFrame_GetMiniFrameCaptionRect(*m_pPM, rc, &wnd));
    // The caption lies inside the 3-pixel border on three sides, so it runs from 3 to 240 - 3 =
    // 237 and is one small caption high.
    EXPECT_EQ(RectText(rc), RectText(RECT{ 3, 3, 240 - 3, 3 + ::GetSystemMetrics(SM_CYSMCAPTION) }));
    CWnd none;
    EXPECT_FALSE(ExtBaseNcFrame_GetMiniFrameCaptionRect(*m_pPM, rc, &none));
    // Four different non-zero values make sure that the zeros come from the call and that no side
    // is left out.
    RECT rcMargins = { 1, 2, 3, 4 };
    ExtBaseNcFrame_GetMiniFrameButtonMargins(rcMargins);
    EXPECT_EQ(RectText(rcMargins), "(0,0,0,0)");
    wnd.DestroyWindow();
}
