// The animation site and its clients: timer sharing by step time, the release of a timer
// when its last client stops (also when a theme changed the step time meanwhile), blending,
// the repaint cap per tick, theme changes and the window hook.
#include "ExtAnimation.h"
#include "ExtPaintManager.h"
#include "PaintTestSupport.h"
#include "PumpUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A client that, like the controls, answers its own animation parameters.
class TestClient : public CExtAnimationClient
{
public:
    // The base constructor already enters the client in the site's list, so tests never insert it
    // themselves. The defaults are five steps of 40 ms.
    explicit TestClient(CExtAnimationSite* pSite, int nSteps = 5, int nTime = 40)
        : CExtAnimationClient(pSite), m_params(nSteps, nTime)
    {
    }
    // Hands out the member itself, whatever the event kind, so a test can change m_params between
    // runs to act like a theme that asks for another step time.
    CExtAnimationParameters* QueryAnimationParameters(int) override { return &m_params; }
    void InvalidateAnimationRect() override
    {
        // Counts first and then lets the base do its work, so the count shows how often a client
        // was asked to repaint.
        ++m_nInvalidates;
        CExtAnimationClient::InvalidateAnimationRect();
    }
    CExtAnimationParameters m_params;
    int m_nInvalidates = 0;
};

LRESULT CALLBACK PlainWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

HWND CreatePlainWindow()
{
    // A window class can be registered only once per process under one name, and every test
    // creates at least one window, so the flag skips later registrations.
    static bool s_bRegistered = false;
    if (!s_bRegistered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = PlainWndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TelvAnimationSiteTest";
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        ::RegisterClassA(&wc);
        s_bRegistered = true;
    }
    // A popup without WS_VISIBLE stays hidden, and with no caption or border its client area is
    // the full 200 x 100 pixels.
    return ::CreateWindowExA(0, "TelvAnimationSiteTest", "", WS_POPUP, 0, 0, 200, 100, nullptr,
                             nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

// An animation site over a real window of its own. It notes the id of every timer the site reports
// as released, in order, so tests can check when a shared timer goes.
class TestSite : public CExtAnimationSite
{
public:
    TestSite() : m_hWnd(CreatePlainWindow()) {}
    ~TestSite() override
    {
        // The clean-up has to run in this destructor: once it is left, virtual calls no longer
        // reach GetSiteWindow and OnTimerReleased of this class. The window goes last because the
        // site's timers and hook belong to it.
        RemoveClients(0, -1, false);
        AnimationSiteDone();
        ::DestroyWindow(m_hWnd);
    }
    HWND GetSiteWindow() override { return m_hWnd; }
    void OnTimerReleased(UINT nTimerId) override { m_arrReleased.push_back(nTimerId); }
    HWND m_hWnd;
    std::vector<UINT> m_arrReleased;
};

// Gives a client a captured old look (black) and new look (white) over a 10 x 10 area, the
// way a control captures before and after a change, and starts (or only prepares) its run.
void CaptureLooks(TestClient& client, bool bStart, int nKind = 0)
{
    // The two canvases differ in every channel, so any blend of the looks is a grey whose value
    // equals the opacity of the new look. The ASSERTs leave only this helper; the calling test
    // carries on after a failure.
    const RECT rc = { 0, 0, 10, 10 };
    PixelCanvas before(10, 10, RGB(0, 0, 0)), after(10, 10, RGB(255, 255, 255));
    ASSERT_TRUE(client.StartAnimation(before.dc(), rc, false, nKind));
    ASSERT_TRUE(client.StartAnimation(after.dc(), rc, bStart, nKind));
}

// Pumps the thread's messages until the condition holds or two seconds pass.
template <class TCondition>
bool PumpUntil(TCondition done)
{
    return telvtest::PumpUntil(done, 2000);
}

} // namespace

TEST(AnimationSite, ClientsOfOneStepTimeShareOneTimerUntilTheLastStops)
{
    // The site is declared before its clients so that it is destroyed after them; the other tests
    // keep the same order. Here a and b step every 40 ms and c every 80 ms, which makes two timers
    // for three clients.
    TestSite site;
    TestClient a(&site), b(&site), c(&site, 5, 80);
    CaptureLooks(a, true);
    CaptureLooks(b, true);
    CaptureLooks(c, true);
    EXPECT_EQ(site.GetClientTimerId(&a), 8700u);
    EXPECT_EQ(site.GetClientTimerId(&b), 8700u);
    EXPECT_EQ(site.GetClientTimerId(&c), 8701u);
    EXPECT_EQ(site.GetRunningTimerCount(), 2);

    site.StopClientTimer(&a);
    EXPECT_EQ(site.GetPeriodTimerId(40), 8700u) << "b still runs on it";
    EXPECT_TRUE(site.m_arrReleased.empty());
    site.StopClientTimer(&b);
    EXPECT_EQ(site.GetPeriodTimerId(40), 0u);
    EXPECT_EQ(site.m_arrReleased, std::vector<UINT>{ 8700 });
    EXPECT_EQ(a.GetAnimationStep(), 5) << "a stopped client is finished";

    // 120 ms matches no running period, so d needs a timer of its own. c still holds 8701, which
    // leaves 8700 as the lowest free id.
    TestClient d(&site, 5, 120);
    CaptureLooks(d, true);
    EXPECT_EQ(site.GetClientTimerId(&d), 8700u) << "the freed id serves the next period";
}

TEST(AnimationSite, ClientRestartedAfterThemeChangeWithOtherStepTimeStillTicks)
{
    TestSite site;
    // Hooking the window is what brings real WM_TIMER messages to the site. Without it they would
    // end in DefWindowProcA and the waits below would run out.
    ASSERT_TRUE(site.AnimationSiteInit(true));
    TestClient client(&site, 5, 40);
    CaptureLooks(client, true);
    ASSERT_EQ(site.GetClientTimerId(&client), 8700u);

    // The theme now asks for slower steps; its change stops every run.
    client.m_params.SetStepTime(60);
    // The timer was started for 40 ms, but the client already answers 60. A release that looked up
    // the period by the client's present answer would miss the entry and leave it behind.
    site.OnPaintManagerChanged(nullptr);
    EXPECT_EQ(site.GetClientTimerId(&client), 0u);
    EXPECT_EQ(site.GetRunningTimerCount(), 0) << "no entry left for the released timer";

    // Back to the first step time: the period must get a running timer again.
    client.m_params.SetStepTime(40);
    CaptureLooks(client, true);
    // A valid id alone proves little: a stale 40 ms entry would also give one, with no timer
    // behind it. That is why the next check waits for real steps.
    ASSERT_NE(site.GetClientTimerId(&client), 0u);
    EXPECT_TRUE(PumpUntil([&] { return client.GetAnimationStep() >= 2; }))
        << "the restarted client does not tick";

    // And once more with the other step time.
    client.m_params.SetStepTime(60);
    site.OnPaintManagerChanged(nullptr);
    CaptureLooks(client, true);
    EXPECT_TRUE(PumpUntil([&] { return client.GetAnimationStep() >= 2; }));
}

TEST(AnimationSite, FiveStepsBlendAtGrowingOpacityAndStopAfterTheFifthTick)
{
    TestSite site;
    TestClient client(&site, 5, 40);
    CaptureLooks(client, true);
    // The id is kept because the site answers 0 for the client once the run is over, and the last
    // check still needs it.
    const UINT nTimer = site.GetClientTimerId(&client);
    ASSERT_NE(nTimer, 0u);
    // Each step adds 255 / 5 = 51, and the first frame already shows the new look at 51 rather
    // than 0. At step 2 the opacity is 3 * 51 = 153, and the last step reaches the full 255.
    const int arrAlpha[5] = { 51, 102, 153, 204, 255 };
    for (int nStep = 0; nStep < 5; ++nStep) {
        SCOPED_TRACE(nStep);
        EXPECT_EQ(client.GetAnimationStep(), nStep);
        EXPECT_EQ(client.GetAnimationAlpha(0), arrAlpha[nStep]);
        // A red ground exposes a frame that was not painted: red would leave 255 in one channel
        // and 0 in another, while the blend has equal channels.
        PixelCanvas canvas(10, 10, RGB(255, 0, 0));
        ASSERT_TRUE(client.PaintAnimationFrame(canvas.dc()));
        // White over black at the step's opacity.
        const int v = GetRValue(canvas.At(5, 5));
        EXPECT_NEAR(v, arrAlpha[nStep], 1);
        EXPECT_EQ(GetGValue(canvas.At(5, 5)), GetRValue(canvas.At(5, 5)));
        // The tick is called directly and no messages are pumped, so the real timer cannot add
        // steps and the step number follows the loop exactly.
        EXPECT_TRUE(site.OnAnimationTimer(nTimer));
    }
    EXPECT_EQ(site.GetClientTimerId(&client), 0u);
    PixelCanvas canvas(10, 10, RGB(255, 0, 0));
    EXPECT_FALSE(client.PaintAnimationFrame(canvas.dc())) << "finished: the control paints";
    EXPECT_FALSE(site.OnAnimationTimer(nTimer)) << "a released timer is somebody else's";
}

TEST(AnimationSite, OneTickRepaintsAtMostElevenClientsAndStopsTheRest)
{
    TestSite site;
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 0; i < 15; ++i) {
        clients.push_back(std::make_unique<TestClient>(&site));
        CaptureLooks(*clients.back(), true);
    }
    // All fifteen clients use 40 ms and therefore share timer 8700. One tick repaints eleven, so
    // the first 15 - 11 = 4 in the list are stopped without a repaint.
    EXPECT_TRUE(site.OnAnimationTimer(8700));
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const bool bRepainted = i >= 4;   // the last eleven of the list
        EXPECT_EQ(clients[i]->m_nInvalidates, bRepainted ? 1 : 0);
        EXPECT_EQ(site.GetClientTimerId(clients[i].get()), bRepainted ? 8700u : 0u);
    }
}

TEST(AnimationSite, ZeroStepsRefuseTheCaptureAndLeaveNoTimer)
{
    TestSite site;
    // Zero steps of zero length is also what the base paint manager answers, so this is how a
    // control behaves under a look that does not animate.
    TestClient client(&site, 0, 0);
    client.SetAnimationRect(RECT{ 0, 0, 10, 10 });
    EXPECT_FALSE(client.CaptureStateFrame(false, 0));
    EXPECT_FALSE(client.CaptureStateFrame(true, 0));
    EXPECT_EQ(site.GetRunningTimerCount(), 0);
    PixelCanvas canvas(10, 10);
    EXPECT_FALSE(client.PaintAnimationFrame(canvas.dc()));
}

TEST(AnimationSite, CaptureOfTheSiteWindowStartsTheRun)
{
    TestSite site;
    TestClient client(&site);
    // Here the pictures come from the site's window instead of a canvas. The rectangle gives
    // frames 25 - 5 = 20 wide and 15 - 5 = 10 high.
    client.SetAnimationRect(RECT{ 5, 5, 25, 15 });
    EXPECT_TRUE(client.CaptureStateFrame(false, 0));
    // The second capture completes the pair and starts the run; its kind 2 replaces the 0 given
    // with the first.
    EXPECT_TRUE(client.CaptureStateFrame(true, 2));
    EXPECT_EQ(client.GetAnimationEventKind(), 2);
    EXPECT_EQ(client.GetStateFrame(true).GetSize().cx, 20);
    EXPECT_EQ(client.GetStateFrame(false).GetSize().cy, 10);
    EXPECT_EQ(site.GetClientTimerId(&client), 8700u);
}

TEST(AnimationSite, SuspendedClientPaintsNoFrame)
{
    TestSite site;
    TestClient client(&site);
    CaptureLooks(client, true);
    PixelCanvas canvas(10, 10);
    // Suspensions nest: two calls need two resumes before frames are painted again.
    // ResumeAnimation returns the number still open, and a surplus call stays at 0 instead of
    // going negative.
    client.SuspendAnimation();
    client.SuspendAnimation();
    EXPECT_TRUE(client.IsAnimationSuspended());
    EXPECT_FALSE(client.PaintAnimationFrame(canvas.dc()));
    EXPECT_EQ(client.ResumeAnimation(), 1);
    EXPECT_EQ(client.ResumeAnimation(), 0);
    EXPECT_EQ(client.ResumeAnimation(), 0);
    EXPECT_TRUE(client.PaintAnimationFrame(canvas.dc()));
}

TEST(AnimationSite, ThemeChangeStopsEveryRunAndDropsThePictures)
{
    TestSite site;
    TestClient a(&site), b(&site, 5, 80);
    CaptureLooks(a, true);
    CaptureLooks(b, true);
    site.OnPaintManagerChanged(g_PaintManagerHolder.GetCurrentPaintManager());
    EXPECT_EQ(site.GetRunningTimerCount(), 0);
    EXPECT_TRUE(a.AreStateFramesEmpty());
    EXPECT_TRUE(b.AreStateFramesEmpty());
    // The clients ran at 40 and 80 ms, so there were two separate timers and each must be reported
    // once.
    EXPECT_EQ(site.m_arrReleased.size(), 2u);
}

TEST(AnimationSite, ClientListBookkeeping)
{
    // Both sites come before the clients because b moves to the second one and must not outlive
    // it.
    TestSite site, other;
    TestClient a(&site), b(&site), c(&site);
    TestClient stray(nullptr);
    EXPECT_EQ(site.GetClientCount(), 3);
    EXPECT_EQ(site.GetClientCount(true, false), 0);
    EXPECT_FALSE(site.StopClientAnimation(&stray, false));
    EXPECT_FALSE(site.InsertClientAt(0, &a)) << "already present";
    // The list holds three clients, so position 5 lies beyond its end and the insertion is
    // refused. Index 3 below is just past the last client and gives null.
    EXPECT_FALSE(site.InsertClientAt(5, &stray));
    EXPECT_EQ(site.GetClientAt(3), nullptr);

    CaptureLooks(b, true);
    b.SetAnimationSite(&site);
    EXPECT_EQ(site.GetClientTimerId(&b), 8700u) << "the same site changes nothing";
    // Moving a running client ends its run on the old site and takes it out of that list before it
    // appears in the new one.
    b.SetAnimationSite(&other);
    EXPECT_EQ(site.GetClientTimerId(&b), 0u);
    EXPECT_EQ(site.FindClient(&b), -1);
    EXPECT_EQ(other.FindClient(&b), 0);

    // An end of -1 means up to the last client. Only a and c are left, as b has moved away.
    EXPECT_EQ(site.RemoveClients(0, -1, false), 2);
    EXPECT_EQ(site.GetClientCount(), 0);
    EXPECT_EQ(site.RemoveClients(0, 1, false), 0);
    a.SetAnimationSite(nullptr);
    c.SetAnimationSite(nullptr);
    b.SetAnimationSite(nullptr);
}

TEST(AnimationSite, HookedWindowRoutesTimersAndDetachesWhenDestroyed)
{
    TestSite site;
    ASSERT_TRUE(site.AnimationSiteInit(true));
    TestClient client(&site);
    CaptureLooks(client, true);
    // A timer the site does not own goes on to the window.
    EXPECT_EQ(::SendMessageA(site.m_hWnd, WM_TIMER, 1234, 0), 0);
    // Both messages are sent, not posted, so they reach the window procedure at once and no queued
    // timer message slips in between. The step counts are therefore exact.
    EXPECT_EQ(client.GetAnimationStep(), 0);
    ::SendMessageA(site.m_hWnd, WM_TIMER, 8700, 0);
    EXPECT_EQ(client.GetAnimationStep(), 1);
    // The run ends while the window still exists, since its timer belongs to that window.
    site.RemoveClients(0, -1, false);
    ::DestroyWindow(site.m_hWnd);
    // The site needs a live window again, both for the check below and because its destructor
    // destroys whatever m_hWnd holds.
    site.m_hWnd = CreatePlainWindow();
    EXPECT_FALSE(site.AnimationSiteInit(false)) << "not hooked without the hook flag";
}

TEST(AnimationSingleton, IsItsOwnClient)
{
    class Singleton : public CExtAnimationSingleton
    {
    public:
        // The base is built before m_hWnd has a value, so the window exists only after the object
        // has entered itself as its own client.
        Singleton() : CExtAnimationSingleton(true, 0, 5, 40), m_hWnd(CreatePlainWindow()) {}
        ~Singleton() override
        {
            RemoveClients(0, -1, false);
            ::DestroyWindow(m_hWnd);
        }
        HWND GetSiteWindow() override { return m_hWnd; }
        HWND m_hWnd;
    } single;
    EXPECT_EQ(single.GetClientCount(), 1);
    // The object is site and client at once, and the two base parts can lie at different
    // addresses. The casts pick the part that each getter returns.
    EXPECT_EQ(single.GetClientAt(0), static_cast<CExtAnimationClient*>(&single));
    EXPECT_EQ(single.GetAnimationSite(), static_cast<CExtAnimationSite*>(&single));
    EXPECT_EQ(single.GetOwnStepCount(), 5);
    EXPECT_EQ(single.GetOwnStepTime(), 40);
}

TEST(AnimationParameters, ClassicLooksDoNotAnimateNativeButtonsMayFade)
{
    CExtPaintManager base;
    // The base manager answers with a parameter object of zero steps, not with null, so callers
    // get the refusal to animate from the step count.
    CExtAnimationParameters* pParams = base.GetAnimationParameters(0);
    ASSERT_NE(pParams, nullptr);
    EXPECT_EQ(pParams->GetStepCount(), 0);
    EXPECT_EQ(pParams->GetStepTime(), 0);
    EXPECT_EQ(CExtAnimationParameters::g_Steps5x40.GetStepCount(), 5);
    EXPECT_EQ(CExtAnimationParameters::g_Steps5x40.GetStepTime(), 40);
    EXPECT_EQ(CExtAnimationParameters::g_Steps4x80.GetStepTime(), 80);
}
