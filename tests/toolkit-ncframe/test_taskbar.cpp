// The task bar behind a skinned frame's maximised size: the shell is asked for its state
// (a round trip to the shell's process) once, not at every WM_GETMINMAXINFO, and asked
// again once a frame hears of a change. A stand-in for the shell's task bar takes the
// frame's questions.
#include "nc_test_util.h"

#include "ImportSlotPatch.h"

#include <shellapi.h>

namespace {

// What the stand-in task bar answers, and how often it was asked.
struct StandInTaskBar
{
    UINT_PTR nState = 0;      // ABM_GETSTATE's answer
    BOOL bPosKnown = TRUE;    // whether ABM_GETTASKBARPOS succeeds
    UINT nEdge = ABE_BOTTOM;
    int nStateQueries = 0;
    int nPosQueries = 0;
};
StandInTaskBar g_taskBar;

UINT_PTR WINAPI StandInAppBarMessage(DWORD dwMessage, PAPPBARDATA pData)
{
    switch (dwMessage) {
    case ABM_GETSTATE:
        ++g_taskBar.nStateQueries;
        return g_taskBar.nState;
    case ABM_GETTASKBARPOS:
        ++g_taskBar.nPosQueries;
        if (!g_taskBar.bPosKnown)
            return FALSE;
        pData->uEdge = g_taskBar.nEdge;
        ::SetRect(&pData->rc, 0, 0, 0, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

class NcTaskBarTest : public NcFrameTest
{
protected:
    void SetUp() override
    {
        NcFrameTest::SetUp();
        g_taskBar = StandInTaskBar();
        m_pPatch = new telvtest::ImportSlotPatch("shell32.dll", "SHAppBarMessage",
                                                 reinterpret_cast<void*>(&StandInAppBarMessage));
        ASSERT_TRUE(m_pPatch->Patched());
        ASSERT_TRUE(CreateNcTestFrame(m_wnd, 100, 100, 400, 300));
        PumpPending();
        g_taskBar.nStateQueries = g_taskBar.nPosQueries = 0;
    }
    void TearDown() override
    {
        delete m_pPatch;
        m_pPatch = nullptr;
        // The stand-in's answer is not kept for the frames of later tests.
        if (m_wnd.m_hWnd != nullptr) {
            ::SendMessageA(m_wnd.m_hWnd, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
            m_wnd.DestroyWindow();
        }
        NcFrameTest::TearDown();
    }
    MINMAXINFO AskSizeLimits()
    {
        MINMAXINFO mmi;
        ::ZeroMemory(&mmi, sizeof(mmi));
        ::SendMessageA(m_wnd.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        return mmi;
    }
    // The shell's notice of a changed task bar.
    void AnnounceTaskBarChange()
    {
        ::SendMessageA(m_wnd.m_hWnd, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("TraySettings"));
    }

    telvtest::ImportSlotPatch* m_pPatch = nullptr;
    CNcTestFrame m_wnd;
};

std::string LimitText(const MINMAXINFO& mmi)
{
    char buf[96];
    wsprintfA(buf, "at (%ld,%ld) size %ldx%ld", mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x,
              mmi.ptMaxSize.y);
    return buf;
}

} // namespace

TEST_F(NcTaskBarTest, MaximisedSizeLeavesOnePixelOnTheEdgeOfAnAutoHideTaskBarOnTop)
{
    const UINT_PTR both = ABS_AUTOHIDE | ABS_ALWAYSONTOP;
    // The frame without such a task bar: maximised at the top-left corner.
    AnnounceTaskBarChange();
    const MINMAXINFO plain = AskSizeLimits();
    ASSERT_EQ(g_taskBar.nStateQueries, 1);
    EXPECT_EQ(plain.ptMaxPosition.x, 0);
    EXPECT_EQ(plain.ptMaxPosition.y, 0);
    const LONG x = plain.ptMaxPosition.x, y = plain.ptMaxPosition.y;
    const LONG w = plain.ptMaxSize.x, h = plain.ptMaxSize.y;
    struct Case
    {
        UINT_PTR nState;
        BOOL bPosKnown;
        UINT nEdge;
        MINMAXINFO expected;
    };
    auto Limits = [](LONG px, LONG py, LONG cx, LONG cy) {
        MINMAXINFO mmi;
        ::ZeroMemory(&mmi, sizeof(mmi));
        mmi.ptMaxPosition = { px, py };
        mmi.ptMaxSize = { cx, cy };
        return mmi;
    };
    const Case cases[] = {
        { both, TRUE, ABE_LEFT, Limits(x + 1, y, w - 1, h) },
        { both, TRUE, ABE_TOP, Limits(x, y + 1, w, h - 1) },
        { both, TRUE, ABE_RIGHT, Limits(x, y, w - 1, h) },
        { both, TRUE, ABE_BOTTOM, Limits(x, y, w, h - 1) },
        // Its position unknown, only auto-hide or only on top: nothing left free.
        { both, FALSE, ABE_BOTTOM, Limits(x, y, w, h) },
        { ABS_AUTOHIDE, TRUE, ABE_BOTTOM, Limits(x, y, w, h) },
        { ABS_ALWAYSONTOP, TRUE, ABE_LEFT, Limits(x, y, w, h) },
        { 0, TRUE, ABE_TOP, Limits(x, y, w, h) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.nState << " position known " << c.bPosKnown << " edge "
                                        << c.nEdge);
        g_taskBar.nState = c.nState;
        g_taskBar.bPosKnown = c.bPosKnown;
        g_taskBar.nEdge = c.nEdge;
        AnnounceTaskBarChange();
        EXPECT_EQ(LimitText(AskSizeLimits()), LimitText(c.expected));
        EXPECT_EQ(LimitText(m_wnd.GetSizeLimitCache()), LimitText(c.expected));
    }
}

TEST_F(NcTaskBarTest, ShellIsAskedOnceUntilAChangeIsHeardOf)
{
    g_taskBar.nState = ABS_AUTOHIDE | ABS_ALWAYSONTOP;
    g_taskBar.nEdge = ABE_BOTTOM;
    AnnounceTaskBarChange();
    const MINMAXINFO first = AskSizeLimits();
    // The status bar's size-grip check and every move ask again: the answer is kept.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(LimitText(AskSizeLimits()), LimitText(first));
    ::SetWindowPos(m_wnd.m_hWnd, nullptr, 120, 110, 420, 310, SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(g_taskBar.nStateQueries, 1);
    EXPECT_EQ(g_taskBar.nPosQueries, 1);

    // The task bar moves to the left edge; the shell tells every window.
    g_taskBar.nEdge = ABE_LEFT;
    AnnounceTaskBarChange();
    MINMAXINFO now = AskSizeLimits();
    EXPECT_EQ(now.ptMaxPosition.x, first.ptMaxPosition.x + 1);
    EXPECT_EQ(now.ptMaxSize.x, first.ptMaxSize.x - 1);
    EXPECT_EQ(now.ptMaxSize.y, first.ptMaxSize.y + 1);
    EXPECT_EQ(g_taskBar.nStateQueries, 2);

    // Auto-hide switched off: the work area changes, and so does the answer.
    g_taskBar.nState = ABS_ALWAYSONTOP;
    ::SendMessageA(m_wnd.m_hWnd, WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    now = AskSizeLimits();
    EXPECT_EQ(now.ptMaxPosition.x, first.ptMaxPosition.x);
    EXPECT_EQ(now.ptMaxSize.y, first.ptMaxSize.y + 1);
    EXPECT_EQ(g_taskBar.nStateQueries, 3);
    EXPECT_EQ(g_taskBar.nPosQueries, 2);

    // A display change may move the task bar too.
    g_taskBar.nState = ABS_AUTOHIDE | ABS_ALWAYSONTOP;
    g_taskBar.nEdge = ABE_TOP;
    ::SendMessageA(m_wnd.m_hWnd, WM_DISPLAYCHANGE, 24, MAKELPARAM(1280, 1024));
    now = AskSizeLimits();
    EXPECT_EQ(now.ptMaxPosition.y, first.ptMaxPosition.y + 1);
    EXPECT_EQ(g_taskBar.nStateQueries, 4);
}

TEST_F(NcTaskBarTest, FrameCreatedLaterAsksAgain)
{
    g_taskBar.nState = ABS_AUTOHIDE | ABS_ALWAYSONTOP;
    g_taskBar.nEdge = ABE_BOTTOM;
    AnnounceTaskBarChange();
    const MINMAXINFO first = AskSizeLimits();
    const int nQueries = g_taskBar.nStateQueries;
    // A change while no frame listens (here: unannounced) is seen by a frame made afterwards.
    g_taskBar.nEdge = ABE_RIGHT;
    CNcTestFrame second;
    ASSERT_TRUE(CreateNcTestFrame(second, 150, 150, 300, 200));
    PumpPending();
    EXPECT_GT(g_taskBar.nStateQueries, nQueries);
    MINMAXINFO mmi;
    ::ZeroMemory(&mmi, sizeof(mmi));
    ::SendMessageA(second.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMaxSize.x, first.ptMaxSize.x - 1);
    EXPECT_EQ(mmi.ptMaxSize.y, first.ptMaxSize.y + 1);
    // The first frame shares the new answer without asking again.
    const int nAfter = g_taskBar.nStateQueries;
    EXPECT_EQ(AskSizeLimits().ptMaxSize.x, first.ptMaxSize.x - 1);
    EXPECT_EQ(g_taskBar.nStateQueries, nAfter);
    second.DestroyWindow();
}
