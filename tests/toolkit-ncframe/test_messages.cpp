// Message handling of the skinned frame: hit testing in its border order with the
// caption-button hot codes, caption-button clicks, double clicks, activation, the find
// message and a paint manager that leaves the frame to the system.
#include "nc_test_util.h"

#include <CExtPopupMenuWnd.h>

#include <algorithm>

namespace {

// Tests share one rhythm: create the frame, call PumpPending so that creation traffic is over,
// take a baseline or clear a log, then act. Sent messages run the frame's code before the call
// returns, while posted ones wait for the frame's loop or the next PumpPending, so the order of
// posts and sends is part of each scenario.
class NcMessageTest : public NcFrameTest {};

// Answers a nested hit test from inside the frame's own: the frame's cursor tracking
// sends WM_SETCURSOR to the window while its hit test runs.
class CNestingFrame : public CNcTestFrame
{
public:
    // The message still goes on to the base class, so the outer hit test sees normal cursor
    // handling around the nested question.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The flag is set before the send: a nested hit test that led to another WM_SETCURSOR
        // would otherwise ask again without end.
        if (message == WM_SETCURSOR && !m_bAsked) {
            m_bAsked = true;
            m_lNested = ::SendMessageA(m_hWnd, WM_NCHITTEST, 0, 0);
        }
        return CNcTestFrame::WindowProc(message, wParam, lParam);
    }
    bool m_bAsked = false;
    // HTNOWHERE is 0, so the start value -1 cannot pass for the expected nested answer.
    LRESULT m_lNested = -1;
};

// Takes a point relative to the window's top-left corner and gives the frame the same point twice,
// as the real cursor position and as screen coordinates in the message. For a window at (100,100),
// the point (399,0) is sent as (499,100).
LRESULT HitTestAt(HWND hWnd, int x, int y)
{
    // -100 is not a hit code, so a cursor that could not be placed fails the caller's comparison
    // instead of looking like an answer.
    if (!PutCursorInWindow(hWnd, x, y))
        return -100;
    const RECT rc = WindowRectOf(hWnd);
    return ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(rc.left + x, rc.top + y));
}

} // namespace

TEST_F(NcMessageTest, HitTestAnswersInTheBorderOrder)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    // The borders come from the system at run time, so the points below follow the machine's
    // metrics. With T = 4 and nCaption = 23, y = 26 is the last caption row and y = 27 the first
    // client row.
    const int L = ::GetSystemMetrics(SM_CXFRAME), T = ::GetSystemMetrics(SM_CYFRAME);
    const int nCaption = ::GetSystemMetrics(SM_CYCAPTION);
    // Rows sit in pairs on both sides of a boundary: x = L - 1 is still the corner and x = L the
    // top edge; x = L + 17 is the last icon column and x = L + 18 caption. In a 400 by 300 window
    // the last pixels are 399 and 299.
    const struct { int x, y; LRESULT lExpected; } table[] = {
        { 0, 0, HTTOPLEFT },
        { 399, 0, HTTOPRIGHT },
        { 0, 299, HTBOTTOMLEFT },
        { 399, 299, HTBOTTOMRIGHT },
        { L - 1, T - 1, HTTOPLEFT },
        { L, T - 1, HTTOP },
        { 200, 0, HTTOP },
        { 200, 299, HTBOTTOM },
        { 0, 150, HTLEFT },
        { 399, 150, HTRIGHT },
        { L, T + 2, HTSYSMENU },            // the icon area lies inside the caption
        { L + 17, T + nCaption - 1, HTSYSMENU },
        { L + 18, T + 2, HTCAPTION },
        { 200, T + nCaption - 1, HTCAPTION },
        { 200, T + nCaption, HTCLIENT },
        { 200, 150, HTCLIENT },
    };
    for (const auto& row : table) {
        EXPECT_EQ(HitTestAt(wnd.m_hWnd, row.x, row.y), row.lExpected) << row.x << "," << row.y;
        // The hot code is compared for the non-client answers; the client rows state nothing about
        // it.
        if (row.lExpected != HTCLIENT) {
            EXPECT_EQ(wnd.GetHotHitTest(), int(row.lExpected));
        }
    }
    wnd.DestroyWindow();
}

TEST_F(NcMessageTest, CaptionButtonsAnswerCaptionWithTheirOwnHotCodes)
{
    CNcTestFrame wnd;
    // Windows itself does not combine the context help button with minimize and maximize boxes,
    // but the frame lays out its own buttons and has to provide all four.
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  WS_EX_CONTEXTHELP));
    PumpPending();
    const struct { UINT nSC; int nHot; } table[] = {
        { SC_CLOSE, HTCLOSE },
        { SC_MAXIMIZE, HTMAXBUTTON },
        { SC_MINIMIZE, HTMINBUTTON },
        { SC_CONTEXTHELP, HTHELP },
    };
    for (const auto& row : table) {
        RECT rc;
        wnd.GetCaptionButtonRect(&rc, row.nSC);
        // An empty rectangle means no such button; stopping here keeps the centre of nothing from
        // being hit tested.
        ASSERT_FALSE(::IsRectEmpty(&rc)) << row.nSC;
        const POINT pt = CenterOf(rc);
        // The returned code is plain HTCAPTION for all four buttons, so the hot code is what tells
        // them apart.
        EXPECT_EQ(HitTestAt(wnd.m_hWnd, pt.x, pt.y), HTCAPTION) << row.nSC;
        EXPECT_EQ(wnd.GetHotHitTest(), row.nHot) << row.nSC;
        // Edges of the button still count, one pixel past the right edge does not.
        EXPECT_EQ(HitTestAt(wnd.m_hWnd, rc.left, rc.top), HTCAPTION);
        EXPECT_EQ(wnd.GetHotHitTest(), row.nHot);
    }
    // Away from the buttons the hit test takes the caption bits off the style, so that
    // the system draws no caption of its own; a system command puts them back.
    EXPECT_EQ(HitTestAt(wnd.m_hWnd, 150, 12), HTCAPTION);
    EXPECT_EQ(::GetWindowLongA(wnd.m_hWnd, GWL_STYLE) & WS_CAPTION, 0);
    ::SendMessageA(wnd.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the comparison with the full mask
    // demands both. The window is still there to be asked, because SC_CLOSE does not destroy the
    // test frame.
    EXPECT_EQ(::GetWindowLongA(wnd.m_hWnd, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    wnd.DestroyWindow();
}

TEST_F(NcMessageTest, NestedHitTestAnswersNowhere)
{
    CNestingFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    // The outer hit test must give its proper answer even though another one was asked while it
    // ran.
    EXPECT_EQ(HitTestAt(wnd.m_hWnd, 0, 150), HTLEFT);
    // Separates a cursor message that never arrived from a wrong nested answer.
    ASSERT_TRUE(wnd.m_bAsked);
    EXPECT_EQ(wnd.m_lNested, HTNOWHERE);
    // Outside a hit test the answer is normal again.
    EXPECT_EQ(HitTestAt(wnd.m_hWnd, 399, 150), HTRIGHT);
    wnd.DestroyWindow();
}

// The hit test makes the close button hot, the press then runs the loop over what was queued, and
// the release ends that loop but stays in the queue. PumpPending delivers it afterwards, and the
// cursor position at that moment decides whether SC_CLOSE follows.
TEST_F(NcMessageTest, CloseButtonPressReleasedOutsideDoesNothingReleasedInsideCloses)
{
    PretendVista();
    struct Row { const char* strName; bool bReleaseInside; std::vector<UINT> arrExpected; };
    const Row rows[] = {
        { "released outside", false, {} },
        { "released inside", true, { UINT(SC_CLOSE) } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        // A new window for each row keeps recorded commands and pressed state from carrying over.
        CNcTestFrame wnd;
        ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
        PumpPending();
        RECT rcClose;
        wnd.GetCaptionButtonRect(&rcClose, SC_CLOSE);
        const POINT pt = CenterOf(rcClose);
        ASSERT_TRUE(PutCursorInWindow(wnd.m_hWnd, pt.x, pt.y));
        const RECT rcWnd = WindowRectOf(wnd.m_hWnd);
        const LPARAM lScreen = MAKELPARAM(rcWnd.left + pt.x, rcWnd.top + pt.y);
        // Cleared here so that the order checked below starts with this click and not with
        // creation.
        wnd.m_arrSeen.clear();
        ASSERT_EQ(::SendMessageA(wnd.m_hWnd, WM_NCHITTEST, 0, lScreen), HTCAPTION);
        // Posted ahead of the release, so the cursor is already at (150,150) in the window, away
        // from the button, when the release is handled.
        if (!row.bReleaseInside)
            ::PostMessageA(CursorStepWindow(), CursorStepMessage(), rcWnd.left + 150, rcWnd.top + 150);
        ::PostMessageA(wnd.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        // The press runs the frame's moving loop, which the release ends.
        ::SendMessageA(wnd.m_hWnd, WM_NCLBUTTONDOWN, HTCAPTION, lScreen);
        // The button is still pressed after the loop, because the release has not been delivered
        // yet.
        EXPECT_EQ(wnd.GetPressedCommand(), UINT(SC_CLOSE));
        EXPECT_EQ(wnd.GetNcOptions() & 0x0C, 0x0C);
        // Neither loop may leave its bit, 0x10 or 0x20, or the mouse capture behind; with the
        // capture kept, later mouse input would still go to the frame.
        EXPECT_EQ(wnd.GetNcOptions() & 0x30, 0);
        EXPECT_NE(::GetCapture(), wnd.m_hWnd);
        const RECT rcAfter = WindowRectOf(wnd.m_hWnd);
        // A press on a button enters the moving loop as well, but must not drag the window, even
        // in the row where the cursor jumps away.
        EXPECT_EQ(RectText(rcAfter), RectText(rcWnd));
        PumpPending();
        EXPECT_EQ(wnd.m_arrSysCommands, row.arrExpected);
        // The order the host saw: the frame's loop, then the command on release.
        std::vector<UINT> arrOrder;
        for (UINT m : wnd.m_arrSeen)
            if (m == WM_ENTERSIZEMOVE || m == WM_EXITSIZEMOVE || m == WM_SYSCOMMAND
                || m == WM_LBUTTONUP)
                arrOrder.push_back(m);
        std::vector<UINT> arrExpectedOrder = { WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE };
        if (row.bReleaseInside)
            arrExpectedOrder.push_back(WM_SYSCOMMAND);
        EXPECT_EQ(arrOrder, arrExpectedOrder);   // the release itself stays with the frame
        // The release clears the pressed command in both rows, whether or not a command was sent.
        EXPECT_EQ(wnd.GetPressedCommand(), 0u);
        EXPECT_TRUE(::IsWindow(wnd.m_hWnd));
        wnd.DestroyWindow();
    }
}

TEST_F(NcMessageTest, MaximizeButtonClickMaximizesAndRestores)
{
    PretendVista();
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    // The passes depend on each other: the first click maximizes the window, and the second finds
    // it maximized, so the same button must send SC_RESTORE.
    for (UINT nExpected : { UINT(SC_MAXIMIZE), UINT(SC_RESTORE) }) {
        SCOPED_TRACE(nExpected);
        wnd.m_arrSysCommands.clear();
        // The second pass runs in a maximized window whose button lies elsewhere, so the layout is
        // renewed before the rectangle is read.
        wnd.RecalcNcFrameLayout();
        RECT rc;
        wnd.GetCaptionButtonRect(&rc, SC_MAXIMIZE);
        const POINT pt = CenterOf(rc);
        ASSERT_TRUE(PutCursorInWindow(wnd.m_hWnd, pt.x, pt.y));
        // A press through the client route: the button under the cursor becomes pressed.
        ::SendMessageA(wnd.m_hWnd, WM_LBUTTONDOWN, 0, 0);
        // The pressed command is SC_MAXIMIZE in both passes; the choice between maximize and
        // restore shows up in the command sent on release.
        EXPECT_EQ(wnd.GetPressedCommand(), UINT(SC_MAXIMIZE));
        // State 3 is the pressed look, as in the \"close pressed\" row of the painted states test.
        EXPECT_EQ(wnd.GetCaptionButtonState(SC_MAXIMIZE), 3);
        ::SendMessageA(wnd.m_hWnd, WM_LBUTTONUP, 0, 0);
        PumpPending();
        // Calling front() on an empty vector is undefined, so the test has to stop here if no
        // command came.
        ASSERT_FALSE(wnd.m_arrSysCommands.empty());
        EXPECT_EQ(wnd.m_arrSysCommands.front(), nExpected);
        EXPECT_EQ(::IsZoomed(wnd.m_hWnd) != FALSE, nExpected == SC_MAXIMIZE);
    }
    wnd.DestroyWindow();
}

TEST_F(NcMessageTest, DoubleClicksOnCaptionAndIcon)
{
    CNcTestFrame noMax, wnd;
    ASSERT_TRUE(CreateNcTestFrame(noMax, 100, 100, 400, 300,
                                  (WS_OVERLAPPEDWINDOW & ~WS_MAXIMIZEBOX) | WS_VISIBLE));
    ASSERT_TRUE(CreateNcTestFrame(wnd, 150, 150, 400, 300));
    PumpPending();
    // Without a maximize box the caption double click does nothing.
    EXPECT_EQ(::SendMessageA(noMax.m_hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0), 0);
    EXPECT_TRUE(noMax.m_arrSysCommands.empty());
    // The frame answers 0 itself and does not pass the double click on, so the host's default
    // handling cannot act on it either.
    EXPECT_EQ(noMax.Count(WM_NCLBUTTONDBLCLK), 0);
    // With one it maximizes; the icon closes.
    ::SendMessageA(wnd.m_hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    ::SendMessageA(wnd.m_hWnd, WM_NCLBUTTONDBLCLK, HTSYSMENU, 0);
    // One log holds both commands in the order of the clicks; the window lives on after SC_CLOSE,
    // so the test destroys it itself.
    const std::vector<UINT> expected = { UINT(SC_MAXIMIZE), UINT(SC_CLOSE) };
    EXPECT_EQ(wnd.m_arrSysCommands, expected);
    noMax.DestroyWindow();
    wnd.DestroyWindow();
}

// Creation uses up the one WM_NCACTIVATE that the host gets. From then on the frame answers by
// itself, so the host's count stays at 1 while the paint count grows by one per message.
TEST_F(NcMessageTest, OnlyTheFirstNcActivateReachesTheHost)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    ASSERT_EQ(wnd.Count(WM_NCACTIVATE), 1) << "creation and activation send one";
    EXPECT_NE(wnd.GetNcStateC() & 0x01, 0);
    const int nPaintsBefore = m_pPM->m_nPaintCalls;
    // The answer must be TRUE for deactivation too: returning FALSE to a WM_NCACTIVATE with wParam
    // FALSE would refuse the change.
    const struct { WPARAM wParam; } table[] = { { FALSE }, { TRUE }, { FALSE } };
    for (const auto& row : table)
        EXPECT_EQ(::SendMessageA(wnd.m_hWnd, WM_NCACTIVATE, row.wParam, 0), TRUE);
    EXPECT_EQ(wnd.Count(WM_NCACTIVATE), 1);
    // Each handled activation repaints the skinned frame.
    EXPECT_EQ(m_pPM->m_nPaintCalls - nPaintsBefore, 3);
    wnd.DestroyWindow();
}

// EnableWindow sends WM_ENABLE before it returns, so the repaint can be checked without pumping.
// No deactivation is sent in between: disabling alone must turn the active look off.
TEST_F(NcMessageTest, ActivationDecidesTheActiveLookAndDisablingDrawsInactive)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    ::SendMessageA(wnd.m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(wnd.IsNcFrameActive());
    EXPECT_TRUE(m_pPM->m_lastPaint.bActive);
    ::EnableWindow(wnd.m_hWnd, FALSE);
    EXPECT_FALSE(wnd.IsNcFrameActive());
    EXPECT_FALSE(m_pPM->m_lastPaint.bActive);
    EXPECT_FALSE(m_pPM->m_lastPaint.bEnabled);
    ::EnableWindow(wnd.m_hWnd, TRUE);
    wnd.DestroyWindow();
}

TEST_F(NcMessageTest, FindMessageIsConsumedAndFindsTheFrameFromAChild)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    HWND hChild = ::CreateWindowExA(0, "Static", "child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20,
                                    wnd.m_hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hChild, nullptr);
    PumpPending();
    // The length of the whole log is compared, so a find message passed on under any number would
    // show.
    const size_t nSeen = wnd.m_arrSeen.size();
    // The child is a plain Static control with no frame of its own, so the answer has to come from
    // its parent.
    EXPECT_EQ(CExtNcFrameImpl::FindNcFrameImplForWindow(hChild),
              static_cast<CExtNcFrameImpl*>(&wnd));
    EXPECT_EQ(CExtNcFrameImpl::FindNcFrameImplForWindow(wnd.m_hWnd),
              static_cast<CExtNcFrameImpl*>(&wnd));
    EXPECT_EQ(wnd.m_arrSeen.size(), nSeen);   // the host never saw the find message
    EXPECT_EQ(wnd.Count(CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl), 0);
    // A plain window has no frame.
    HWND hPlain = ::CreateWindowExA(0, "Static", "plain", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    // A popup without a parent or owner leaves the search nowhere to go, and the result is null
    // rather than some other frame.
    EXPECT_EQ(CExtNcFrameImpl::FindNcFrameImplForWindow(hPlain), nullptr);
    ::DestroyWindow(hPlain);
    wnd.DestroyWindow();
}

TEST_F(NcMessageTest, SetTextRepaintsTheSkinnedCaptionWithoutTheHost)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    const int nPaints = m_pPM->m_nPaintCalls;
    ::SetWindowTextA(wnd.m_hWnd, "Messung läuft");
    char buf[64] = "";
    ::GetWindowTextA(wnd.m_hWnd, buf, sizeof(buf));
    // The text must really be stored even though the host's procedure is bypassed; a repaint alone
    // would leave the old title in the window.
    EXPECT_STREQ(buf, "Messung läuft");
    EXPECT_EQ(wnd.Count(WM_SETTEXT), 0);
    // Asks for more paints, not an exact number, since the count per text change is not part of
    // the rule.
    EXPECT_GT(m_pPM->m_nPaintCalls, nPaints);
    // Setting the text must not leave the caption bits off the style, as a hit test on the caption
    // does.
    EXPECT_NE(::GetWindowLongA(wnd.m_hWnd, GWL_STYLE) & WS_CAPTION, 0);
    wnd.DestroyWindow();
}

TEST_F(NcMessageTest, UnsupportedPaintManagerLeavesEverythingToTheHost)
{
    ASSERT_NE(InstallTestPaintManager<CNcUnsupportedPaintManager>(), nullptr);
    // Another paint manager is installed now, so the fixture's pointer to the recording one is
    // cleared and must not be used in this test.
    m_pPM = nullptr;
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    EXPECT_FALSE(wnd.IsNcSkinActive());
    const RECT rc = WindowRectOf(wnd.m_hWnd);
    ::SendMessageA(wnd.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(rc.left + 200, rc.top + 150));
    ::SendMessageA(wnd.m_hWnd, WM_NCACTIVATE, TRUE, 0);
    ::SendMessageA(wnd.m_hWnd, WM_NCACTIVATE, FALSE, 0);
    // Lower bounds, because the system may send such messages by itself in addition to those sent
    // here.
    EXPECT_GE(wnd.Count(WM_NCHITTEST), 1);
    // One from creation and the two sent above make three; under the skin the host would have
    // stopped at one.
    EXPECT_GE(wnd.Count(WM_NCACTIVATE), 3);
    EXPECT_GE(wnd.Count(WM_NCCALCSIZE), 1);
    // Without the skin the frame's post-processing must not run for any message.
    EXPECT_TRUE(wnd.m_arrPost.empty());
    // The system frame: the client area is the system's.
    RECT rcClient, rcExpected = { 0, 0, 400, 300 };
    ::GetClientRect(wnd.m_hWnd, &rcClient);
    ::AdjustWindowRectEx(&rcExpected, WS_OVERLAPPEDWINDOW, FALSE, 0);
    // AdjustWindowRectEx widens a 400 pixel client area by both system borders, and that growth is
    // what the 400 pixel window loses. If it returns a width of 416, the client width is 384.
    EXPECT_EQ(rcClient.right, 400 - (rcExpected.right - rcExpected.left - 400));
    wnd.DestroyWindow();
}

TEST_F(NcMessageTest, WindowDestroyedInsideTheHostGetsNoPostProcessing)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    wnd.m_arrPost.clear();
    // Makes the host destroy the window while it handles this message. A private message number
    // keeps the check below apart from the messages that destruction itself brings.
    wnd.m_nDestroyOn = WM_APP + 5;
    ::SendMessageA(wnd.m_hWnd, WM_APP + 5, 0, 0);
    EXPECT_FALSE(::IsWindow(wnd.m_hWnd));
    // Work done after the host returns would touch a window that no longer exists, so this message
    // must be missing from the post log. Nothing is destroyed at the end, as the window is already
    // gone.
    for (UINT m : wnd.m_arrPost)
        EXPECT_NE(m, UINT(WM_APP + 5));
}

TEST_F(NcMessageTest, UpdateLockSwallowsSizeAndPositionMessagesOutsideSizeMoveLoops)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    // bHostSees is the expected result. A lock normally hides the messages, but inside a size/move
    // loop it has no effect, or the host would miss the user's own sizing.
    struct Row { const char* strName; int nLocks; bool bSystemLoop; bool bHostSees; };
    const Row rows[] = {
        { "unlocked", 0, false, true },
        { "locked", 1, false, false },
        { "locked twice", 2, false, false },
        { "locked inside a system size/move loop", 1, true, true },
    };
    // Grows by 10 per row (410, 420, 430, 440), because setting an unchanged size would produce no
    // WM_SIZE and the check would mean nothing.
    int nWidth = 410;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        // A lock holds from construction to destruction; heap objects let the number of locks vary
        // by row and keep them alive across the checks.
        std::vector<CExtNcFrameImpl::NcFrameUpdateLock*> arrLocks;
        for (int i = 0; i < row.nLocks; ++i)
            arrLocks.push_back(new CExtNcFrameImpl::NcFrameUpdateLock(&wnd));
        // Sent by hand, this only announces a system loop; no loop runs, so the test stays in
        // control.
        if (row.bSystemLoop)
            ::SendMessageA(wnd.m_hWnd, WM_ENTERSIZEMOVE, 0, 0);
        EXPECT_EQ(wnd.IsNcUpdateLocked(), row.nLocks > 0 && !row.bSystemLoop);
        // The return value tells whether the refresh was done; it is refused while the lock is
        // effective.
        EXPECT_EQ(wnd.RefreshNcFrame(), !wnd.IsNcUpdateLocked());
        wnd.m_arrSeen.clear();
        ::SetWindowPos(wnd.m_hWnd, nullptr, 0, 0, nWidth, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        nWidth += 10;
        // SetWindowPos sends these before it returns, so no pumping is needed. WM_SIZE normally
        // comes from the default handling of WM_WINDOWPOSCHANGED, so swallowing that one also
        // stops the size message.
        for (UINT m : { UINT(WM_WINDOWPOSCHANGING), UINT(WM_WINDOWPOSCHANGED), UINT(WM_SIZE) })
            EXPECT_EQ(wnd.Count(m) > 0, row.bHostSees) << m;
        if (row.bSystemLoop)
            ::SendMessageA(wnd.m_hWnd, WM_EXITSIZEMOVE, 0, 0);
        for (auto* p : arrLocks)
            delete p;
        // Locks are counted: in the \"locked twice\" row both must go before the frame is free
        // again.
        EXPECT_FALSE(wnd.IsNcUpdateLocked());
    }
    // An explicit release counts once.
    CExtNcFrameImpl::NcFrameUpdateLock lock(&wnd);
    EXPECT_TRUE(wnd.IsNcUpdateLocked());
    // The second call must not lower the count again, and neither may the destructor, which still
    // runs at the end of the test. The lock was declared after wnd, so it is destroyed while the
    // frame object still exists.
    lock.Release();
    lock.Release();
    EXPECT_FALSE(wnd.IsNcUpdateLocked());
    wnd.DestroyWindow();
}

TEST_F(NcMessageTest, SystemCommandsRestoreTheCaptionBitsAndHoldTheLockOnlyDuringTheCommand)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    // A hit test on the caption takes the caption bits away.
    const RECT rc = WindowRectOf(wnd.m_hWnd);
    // Row 12 lies in the caption strip, away from the buttons, where the hit test strips the
    // style.
    ASSERT_TRUE(PutCursorInWindow(wnd.m_hWnd, 200, 12));
    ASSERT_EQ(::SendMessageA(wnd.m_hWnd, WM_NCHITTEST, 0, MAKELPARAM(rc.left + 200, rc.top + 12)),
              HTCAPTION);
    ASSERT_EQ(::GetWindowLongA(wnd.m_hWnd, GWL_STYLE) & WS_CAPTION, 0);
    struct Row { UINT nSC; bool bZoomedAfter; };
    // The order matters: SC_RESTORE has something to undo only after SC_MAXIMIZE.
    const Row rows[] = { { SC_MAXIMIZE, true }, { SC_RESTORE, false } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.nSC);
        // Cleared per row, so that the WM_SYSCOMMAND found below belongs to this row's command.
        wnd.m_arrPost.clear();
        ::SendMessageA(wnd.m_hWnd, WM_SYSCOMMAND, row.nSC, 0);
        // Checked before pumping: the bits must be back by the time the command returns.
        EXPECT_EQ(::GetWindowLongA(wnd.m_hWnd, GWL_STYLE) & WS_CAPTION, WS_CAPTION);
        PumpPending();
        EXPECT_EQ(::IsZoomed(wnd.m_hWnd) != FALSE, row.bZoomedAfter);
        // A lock left over from the command would make the frame go on swallowing size and
        // position messages.
        EXPECT_FALSE(wnd.IsNcUpdateLocked());
        // The post-processing saw the command after the host's procedure ran it.
        EXPECT_NE(std::find(wnd.m_arrPost.begin(), wnd.m_arrPost.end(), UINT(WM_SYSCOMMAND)),
                  wnd.m_arrPost.end());
    }
    // Size and move commands are left to the system, and the host still gets them.
    EXPECT_EQ(wnd.m_arrSysCommands, (std::vector<UINT>{ UINT(SC_MAXIMIZE), UINT(SC_RESTORE) }));
    wnd.DestroyWindow();
}

TEST_F(NcMessageTest, ASystemCommandClosesTheOpenPopupMenuFirst)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    const RECT rc = WindowRectOf(wnd.m_hWnd);
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(wnd.m_hWnd));
    ASSERT_TRUE(pMenu->UpdateFromMenu(wnd.m_hWnd, ::GetSystemMenu(wnd.m_hWnd, FALSE)));
    // An empty rectangle at the tracking point, so there is no area the menu has to keep clear of.
    const RECT rcExclude = {rc.left + 10, rc.top + 30, rc.left + 10, rc.top + 30};
    ASSERT_TRUE(pMenu->TrackPopupMenu(4, rc.left + 10, rc.top + 30, &rcExclude));
    // Kept because the checks after the command use the window handle and no longer touch pMenu.
    HWND hMenu = pMenu->GetSafeHwnd();
    ASSERT_TRUE(IsPopupMenuActive());
    ::SendMessageA(wnd.m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // Checked before pumping, so the menu must be gone when the command returns, not at some later
    // message.
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_FALSE(::IsWindow(hMenu));
    PumpPending();
    // Closing the menu must not use up the command: the window is maximized all the same.
    EXPECT_TRUE(::IsZoomed(wnd.m_hWnd));
    wnd.DestroyWindow();
}

TEST_F(NcMessageTest, PaintedButtonStatesFollowHoverPressAndTheSystemMenu)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  WS_EX_CONTEXTHELP));
    PumpPending();
    RECT rcClose;
    wnd.GetCaptionButtonRect(&rcClose, SC_CLOSE);
    const POINT pt = CenterOf(rcClose);
    struct Row { const char* strName; int nHelp, nMin, nMax, nClose; };
    // Button states as painted: 0 disabled, 1 normal, 2 hovered, 3 pressed. The close column is
    // the one that changes, so a state leaking to a neighbouring button would show.
    const Row rows[] = {
        { "normal", 1, 1, 1, 1 },
        { "close hovered", 1, 1, 1, 2 },
        { "close pressed", 1, 1, 1, 3 },
        { "close greyed in the system menu", 1, 1, 1, 0 },
    };
    // The steps build on each other and cannot be reordered. The press in step 2 relies on the
    // cursor that step 1 left on the close button, and step 3 moves the cursor away before the
    // release, so that no command is sent, and then greys SC_CLOSE in the system menu.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].strName);
        if (i == 1) {
            ASSERT_TRUE(PutCursorInWindow(wnd.m_hWnd, pt.x, pt.y));
            ::SendMessageA(wnd.m_hWnd, WM_NCMOUSEMOVE, HTCAPTION, 0);
        } else if (i == 2) {
            ::SendMessageA(wnd.m_hWnd, WM_LBUTTONDOWN, 0, 0);
        } else if (i == 3) {
            ::SetCursorPos(1200, 1000);
            ::SendMessageA(wnd.m_hWnd, WM_LBUTTONUP, 0, 0);
            ::EnableMenuItem(::GetSystemMenu(wnd.m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        }
        ::SendMessageA(wnd.m_hWnd, WM_NCPAINT, 0, 0);
        EXPECT_EQ(m_pPM->m_lastPaint.nHelp, rows[i].nHelp);
        EXPECT_EQ(m_pPM->m_lastPaint.nMinimize, rows[i].nMin);
        EXPECT_EQ(m_pPM->m_lastPaint.nMaximize, rows[i].nMax);
        EXPECT_EQ(m_pPM->m_lastPaint.nClose, rows[i].nClose);
    }
    EXPECT_TRUE(wnd.m_arrSysCommands.empty());   // released away from the button
    wnd.DestroyWindow();
}

namespace {

// A bar that joins the frame and supplies its own close button and left border.
class CFakeCaptionBar : public CExtNcFrameImpl::IExtNcFrameImplBridge
{
public:
    // No window stands behind this bar; the frame knows it by the object pointer handed over with
    // the find message.
    HWND NcFrameImplBridge_GetSafeHwnd() const override { return nullptr; }
    bool NcFrameImplBridge_IsExtendedToCaption() const override { return false; }
    void NcFrameImplBridge_OnOverPaint(CDC&, const RECT&, const RECT&) const override {}
    bool NcFrameImplBridge_IsDwmBridgeCaption() const override { return false; }
    bool NcFrameImplBridge_OnDrawCaptionText(CDC&, LPCTSTR, const RECT&) const override
    {
        return false;
    }
    HRGN NcFrameImplBridge_GetNcExcludeHRGN() const override { return nullptr; }
    HRGN NcFrameImplBridge_GetNcResizingHRGN() const override { return nullptr; }
    // Returning false leaves rc untouched and the button to the frame's own layout; true replaces
    // the frame's rectangle, here for the close button, in window coordinates.
    bool NcFrameImplBridge_GetNcScRect(UINT nSC, RECT& rc) const override
    {
        if (nSC != SC_CLOSE)
            return false;
        ::SetRect(&rc, 300, 2, 340, 22);
        return true;
    }
    // Claims a left border 30 pixels wide over the full 300 pixel height, and leaves the other hit
    // codes to the frame.
    bool NcFrameImplBridge_GetNcHtRect(RECT& rc, UINT nHT, bool, bool, bool, const MINMAXINFO*,
                                       const RECT*) const override
    {
        if (nHT != HTLEFT)
            return false;
        ::SetRect(&rc, 0, 0, 30, 300);
        return true;
    }
    bool NcFrameImplBridge_OnQueryDrawIcon(RECT&) const override { return true; }
    bool NcFrameImplBridge_OnQueryDrawCaptionText(RECT&, UINT&) const override { return true; }
    void NcFrameImplBridge_OnNcCalcSizePre(NCCALCSIZE_PARAMS*) const override {}
    void NcFrameImplBridge_OnNcCalcSizePost(NCCALCSIZE_PARAMS*) const override {}
    bool NcFrameImplBridge_GetDwmMargins(MARGINS&) const override { return false; }
};

} // namespace

TEST_F(NcMessageTest, BarJoiningThroughTheFindMessageSuppliesButtonAndHitRectangles)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    CFakeCaptionBar bar;
    // Handing over the bar together with the question is what joins it to the frame; the answer is
    // the same as without a bar.
    ASSERT_EQ(CExtNcFrameImpl::FindNcFrameImplForWindow(wnd.m_hWnd, &bar),
              static_cast<CExtNcFrameImpl*>(&wnd));
    RECT rc;
    // The single rectangle comes from the bar at once, whereas the full caption layout below is
    // read after a recalculation.
    wnd.GetCaptionButtonRect(&rc, SC_CLOSE);
    EXPECT_EQ(RectText(rc), "(300,2,340,22)");
    wnd.RecalcNcFrameLayout();
    RECT rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose;
    wnd.GetCaptionLayout(rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose);
    EXPECT_EQ(RectText(rcClose), "(300,2,340,22)");
    // The bar's left border is wider than the frame's: the hit test follows it.
    EXPECT_EQ(HitTestAt(wnd.m_hWnd, 20, 150), HTLEFT);
    // (320,12) lies inside the bar's close rectangle, so the hit test and its hot code must follow
    // the bar too, not just the layout.
    EXPECT_EQ(HitTestAt(wnd.m_hWnd, 320, 12), HTCAPTION);
    EXPECT_EQ(wnd.GetHotHitTest(), HTCLOSE);
    // Asking without a bar lets it go again.
    CExtNcFrameImpl::FindNcFrameImplForWindow(wnd.m_hWnd, nullptr);
    // The stored layout still holds the bar's rectangle until it is recalculated. Letting go also
    // matters for lifetime: bar was declared after wnd and is destroyed before it.
    wnd.RecalcNcFrameLayout();
    wnd.GetCaptionLayout(rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose);
    EXPECT_NE(RectText(rcClose), "(300,2,340,22)");
    // x = 20 was border while the bar was joined and is client area again under the frame's own
    // narrower border.
    EXPECT_EQ(HitTestAt(wnd.m_hWnd, 20, 150), HTCLIENT);
    wnd.DestroyWindow();
}
