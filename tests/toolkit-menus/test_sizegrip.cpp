// The size grip of resizable menus (track flag 0x4000000, heights only with 0x8000000): the
// band at the bottom, its hit codes, and the drag that sizes the level within its minimum and
// maximum until the release or a key ends it.
#include "menutest_util.h"

#include "ScreenCapture.h"

using namespace menutest;

namespace {

const DWORD kResizable = 0x4000000;
const DWORD kVerticalOnly = 0x8000000;

// Opens menus of four items on the fixture's frame and measures them in screen pixels. The tests
// drive a drag with real mouse and key input, sent from a list of steps that runs while the menu
// is being sized.
class SizeGrip : public FrameMenuTest<ReceiverFrame>
{
protected:
    // The steps hold references to locals of the test body. If an ASSERT leaves the test early,
    // steps still waiting would run on dead variables, so they are stopped before the base class
    // takes the frame down.
    void TearDown() override
    {
        Steps::Stop();
        FrameMenuTest<ReceiverFrame>::TearDown();
    }
    CExtPopupMenuWnd* Open(DWORD dwFlags) { return OpenFourItemMenu(Frame(), dwFlags); }
    // The band comes in client coordinates and is moved to the screen as two points, since hit
    // tests and mouse moves need screen positions. Call it only for a menu opened with kResizable:
    // a menu without a band leaves the rectangle unset.
    static RECT BandOnScreen(CExtPopupMenuWnd* p)
    {
        RECT rc;
        EXPECT_TRUE(p->GetSizeGripBand(rc));
        ::MapWindowPoints(p->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    // Asks the window directly, so the mouse does not have to be at the point.
    static LRESULT HitAt(CExtPopupMenuWnd* p, int x, int y)
    {
        return ::SendMessageA(p->GetSafeHwnd(), WM_NCHITTEST, 0, MAKELPARAM(x, y));
    }
    static SIZE SizeOf(HWND h)
    {
        RECT rc;
        ::GetWindowRect(h, &rc);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }
};

} // namespace

TEST_F(SizeGrip, TheBandAtTheBottomAnswersTheSizingCodes)
{
    SiteScope scope;
    // A menu without the flag has no band. Its height is the base that the resizable menus are
    // compared with.
    CExtPopupMenuWnd* pPlain = Open(0);
    const SIZE sizePlain = SizeOf(pPlain->GetSafeHwnd());
    RECT rcNone;
    EXPECT_FALSE(pPlain->GetSizeGripBand(rcNone));
    CExtPopupMenuSite::CloseActiveMenu();
    Pump();

    struct Case { const char* what; DWORD dwFlags; LRESULT nLeftPart, nRightEnd; };
    const Case cases[] = {
        {"resizable", kResizable, HTCLIENT, HTBOTTOMRIGHT},
        {"heights only", kResizable | kVerticalOnly, HTBOTTOM, HTBOTTOM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CExtPopupMenuWnd* pMenu = Open(c.dwFlags);
        const RECT rcBand = BandOnScreen(pMenu);
        EXPECT_EQ(10, rcBand.bottom - rcBand.top);
        // The band adds its height to the menu.
        EXPECT_EQ(sizePlain.cy + 10, SizeOf(pMenu->GetSafeHwnd()).cy);
        // The middle of the 10 pixel band, so both probes are clear of its upper and lower edges.
        const int y = rcBand.top + 5;
        EXPECT_EQ(c.nLeftPart, HitAt(pMenu, rcBand.left + 3, y));
        EXPECT_EQ(c.nRightEnd, HitAt(pMenu, rcBand.right - 3, y));
        // Above the band: the items.
        EXPECT_EQ(HTCLIENT, HitAt(pMenu, rcBand.right - 3, rcBand.top - 3));
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}

TEST_F(SizeGrip, DraggingTheGripSizesTheMenuWithinItsLimitsUntilTheRelease)
{
    // dx and dy are the growth expected, not the mouse's way, which is 40 right and 30 down in
    // each case. With room for only 20 both are cut to 20; with heights only the 40 across count
    // for nothing.
    struct Case { const char* what; DWORD dwFlags; int nMaxGrowth; int dx, dy; };
    const Case cases[] = {
        {"both ways", kResizable, 1000, 40, 30},
        {"heights only", kResizable | kVerticalOnly, 1000, 0, 30},
        {"held at the maximum", kResizable, 20, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SiteScope scope;
        CExtPopupMenuWnd* pMenu = Open(c.dwFlags);
        const HWND hMenu = pMenu->GetSafeHwnd();
        const SIZE sizeStart = SizeOf(hMenu);
        // The maximum is set from the size at the start, so the room to grow does not depend on
        // fonts or item texts.
        pMenu->SetMinMaxSize(SIZE{10, 10}, SIZE{sizeStart.cx + c.nMaxGrowth, sizeStart.cy + c.nMaxGrowth});
        RECT rcItem0;
        ASSERT_TRUE(pMenu->GetItemRect(0, rcItem0, false));
        const RECT rcBand = BandOnScreen(pMenu);
        const POINT ptGrip = {rcBand.right - 3, rcBand.top + 5};
        MoveMouseTo(ptGrip);
        Pump();
        bool bResizingSeen = false;
        // Started before the button goes down, because the drag runs in a loop of its own. The
        // first step looks at the state before the mouse has moved, so the press alone must have
        // begun the sizing.
        Steps::Start({[&] { bResizingSeen = pMenu->IsResizing(); },
                      MoveToStep(POINT{ptGrip.x + 40, ptGrip.y + 30}),
                      [] { SendButton(MOUSEEVENTF_LEFTUP); }});
        SendButton(MOUSEEVENTF_LEFTDOWN);
        // The last step only sends the release. The menu may handle it later, so the end of the
        // sizing is awaited as well.
        ASSERT_TRUE(PumpUntil([&] { return Steps::Done() && !pMenu->IsResizing(); }, 5000));
        Pump();
        EXPECT_TRUE(bResizingSeen);
        const SIZE sizeEnd = SizeOf(hMenu);
        EXPECT_EQ(sizeStart.cx + c.dx, sizeEnd.cx);
        EXPECT_EQ(sizeStart.cy + c.dy, sizeEnd.cy);
        // The items take the new width; the menu stays open and gives up the capture.
        RECT rcItem0After;
        ASSERT_TRUE(pMenu->GetItemRect(0, rcItem0After, false));
        EXPECT_EQ((rcItem0.right - rcItem0.left) + c.dx, rcItem0After.right - rcItem0After.left);
        EXPECT_TRUE(::IsWindowVisible(hMenu));
        EXPECT_NE(hMenu, ::GetCapture());
        // The release ended the drag and did not choose an item.
        EXPECT_TRUE(m_frame.m_commands.empty());
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}

TEST_F(SizeGrip, AKeyEndsTheDragAndFurtherMovesChangeNothing)
{
    SiteScope scope;
    CExtPopupMenuWnd* pMenu = Open(kResizable);
    const HWND hMenu = pMenu->GetSafeHwnd();
    const SIZE sizeStart = SizeOf(hMenu);
    const RECT rcBand = BandOnScreen(pMenu);
    const POINT ptGrip = {rcBand.right - 3, rcBand.top + 5};
    MoveMouseTo(ptGrip);
    Pump();
    bool bEndedByKey = false;
    // The key's effect is read in a step of its own, after the key was sent. The second move would
    // give 60 by 50 more if the drag still ran; the size must stay at the 30 by 20 reached before
    // the key.
    Steps::Start({MoveToStep(POINT{ptGrip.x + 30, ptGrip.y + 20}),
                  [] { SendKey('A'); },
                  [&] { bEndedByKey = !pMenu->IsResizing(); },
                  MoveToStep(POINT{ptGrip.x + 60, ptGrip.y + 50}),
                  [] { SendButton(MOUSEEVENTF_LEFTUP); }});
    SendButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([] { return Steps::Done(); }, 5000));
    Pump();
    EXPECT_TRUE(bEndedByKey);
    const SIZE sizeEnd = SizeOf(hMenu);
    EXPECT_EQ(sizeStart.cx + 30, sizeEnd.cx);
    EXPECT_EQ(sizeStart.cy + 20, sizeEnd.cy);
    // The key went to the resize loop, not to the menu: it is still open.
    EXPECT_TRUE(::IsWindowVisible(hMenu));
}

TEST_F(SizeGrip, TheTearOffBarAndTheGripAreDrawnOnTheMenu)
{
    SiteScope scope;
    CExtPopupMenuWnd* pMenu = Open(kResizable | 0x40000);
    const HWND hMenu = pMenu->GetSafeHwnd();
    ::RedrawWindow(hMenu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT rcClient;
    ::GetClientRect(hMenu, &rcClient);
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hMenu, rcClient);
    ASSERT_FALSE(px.empty());
    telvtest::WriteBmpFile(px, rcClient.right, rcClient.bottom,
                           telvtest::BesideTestProgram("toolkit_menus_tearoff_grip.bmp"));
    // Pixels lie row by row from the client's top left: with a width of 100, point (3, 2) is entry
    // 203.
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * rcClient.right + x]; };
    // A pixel of each area that differs from the plain band left of the grip.
    auto differs = [&](const RECT& rc, COLORREF clrFace) {
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                if (at(x, y) != clrFace)
                    return true;
        return false;
    };
    RECT rcBand, rcBar;
    ASSERT_TRUE(pMenu->GetSizeGripBand(rcBand));
    ASSERT_TRUE(pMenu->GetTearOffBarRect(rcBar));
    // Taken from the band's left part, where no grip is drawn, so the test needs no fixed colour
    // of the look.
    const COLORREF clrFace = at(rcBand.left + 2, rcBand.top + 5);
    RECT rcGrip = rcBand;
    rcGrip.left = rcBand.right - 10;
    EXPECT_TRUE(differs(rcGrip, clrFace));
    // One differing pixel is enough: this shows that something is drawn in the bar, not what it
    // looks like.
    EXPECT_TRUE(differs(rcBar, clrFace));
}
