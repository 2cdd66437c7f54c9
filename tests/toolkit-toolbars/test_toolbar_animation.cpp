// Tool-bar buttons blend their hover and press changes on the bar's own timers: the bar is
// the animation site of its buttons, a look decides per button whether and how fast a change
// blends, and the blended frames are what the bar paints until the run ends.
#include "toolbar_look_util.h"

#include "ExtAnimation.h"
#include "PaintManagerScope.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace tbtest;

namespace {

const COLORREF kNormal = RGB(255, 255, 255);
const COLORREF kHover = RGB(0, 0, 255);
const COLORREF kPressed = RGB(255, 0, 0);

// The blending look, painting a button as one colour per state.
class CFadingLook : public CButtonBlendLook
{
public:
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override
    {
        FillColour(dc, data.m_rcClient,
                   data.IsPushed() ? kPressed : data.IsHover() ? kHover : kNormal);
    }
};

// A button of a fixed size that notes the kind of every run it starts.
class CRecordingButton : public CSizedButton
{
public:
    CRecordingButton(CExtToolControlBar* pBar, UINT nCmdID)
        : CSizedButton(pBar, nCmdID, 30)
    {
    }
    std::vector<int> m_arrKinds;
    bool StartAnimation(CDC& dc, const RECT& rc, bool bStart, int nKind) override
    {
        const bool bStarted = CSizedButton::StartAnimation(dc, rc, bStart, nKind);
        if (bStarted && bStart)
            m_arrKinds.push_back(nKind);
        return bStarted;
    }
};

class ToolBarAnimation : public ToolBarFixture
{
protected:
    PaintManagerScope m_lookScope;
    CFadingLook* m_pLook = nullptr;
    POINT m_ptCursor = {0, 0};
    std::vector<CRecordingButton*> m_arrButtons;

    void SetUp() override
    {
        ToolBarFixture::SetUp();
        ::GetCursorPos(&m_ptCursor);
        m_pLook = new CFadingLook;
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(m_pLook));
    }
    void TearDown() override
    {
        ToolBarFixture::TearDown();
        ::SetCursorPos(m_ptCursor.x, m_ptCursor.y);
    }
    // Three buttons of 30 x 22, made for the bar, on the bar docked at the top of the frame
    // on screen.
    void ShowThreeButtons()
    {
        for (UINT nID : {0x8601u, 0x8602u, 0x8603u}) {
            AddCommand(nID, "Knopf");
            m_arrButtons.push_back(new CRecordingButton(&m_bar, nID));
            ASSERT_TRUE(m_bar.InsertButtonObject(-1, m_arrButtons.back(), false));
        }
        ShowDockedTop();
        m_bar.UpdateWindow();
    }
    // The real cursor far from the frame, or over a button: the bar reads the hover from the
    // cursor itself.
    void CursorAway() { ::SetCursorPos(1270, 1010); }
    void CursorOver(int nIndex)
    {
        CPoint pt = Center(nIndex);
        m_bar.ClientToScreen(&pt);
        ::SetCursorPos(pt.x, pt.y);
    }
    void Tick() { m_bar.SendMessage(WM_TIMER, 8700, 0); }
    // The bar's client area as its painting leaves it, at a point.
    COLORREF Painted(CPoint pt) { return PrintedClient(m_bar).At(pt.x, pt.y); }
    // The middle of a captured look of a button (the look before the change or after it).
    static COLORREF Captured(CExtBarButton* pButton, bool bAfter)
    {
        CExtBitmap& bmp = pButton->GetStateFrame(bAfter);
        if (bmp.IsEmpty())
            return COLORREF(-1);
        const SIZE size = bmp.GetSize();
        return bmp.GetPixelColor(size.cx / 2, size.cy / 2) & 0xFFFFFF;
    }
};

} // namespace

// The buttons run at the bar they were made for; entering a button blends its plain look
// into its hover look in five 40 ms steps on the bar's first animation timer. Each tick
// paints the next blend; the fifth ends the run and recomputes the hover at the cursor,
// which has left the bar meanwhile unseen: the hover goes and blends out in turn.
TEST_F(ToolBarAnimation, EnteringAButtonBlendsItsHoverLookInStepByStep)
{
    ShowThreeButtons();
    CursorOver(1);
    ASSERT_EQ(3, m_bar.GetClientCount());
    for (CRecordingButton* p : m_arrButtons)
        EXPECT_EQ(static_cast<CExtAnimationSite*>(&m_bar), p->GetAnimationSite());
    CRecordingButton* pButton = m_arrButtons[1];
    const CPoint ptMiddle = Center(1);
    EXPECT_EQ(kNormal, Painted(ptMiddle));

    Send(WM_MOUSEMOVE, ptMiddle);
    ASSERT_TRUE(pButton->IsHover());
    EXPECT_EQ(std::vector<int>{__EAPT_BY_HOVERED_STATE_TURNED_ON}, pButton->m_arrKinds);
    EXPECT_EQ(8700u, m_bar.GetClientTimerId(pButton));
    EXPECT_EQ(kNormal, Captured(pButton, false));
    EXPECT_EQ(kHover, Captured(pButton, true));
    EXPECT_EQ(0, m_pLook->m_nAskedOtherwise);

    // Step by step: the red and green share of white fades, blue stays; the last step is
    // the hover look itself, and after the fifth tick the button paints its own look.
    struct Step { int nTick; COLORREF clr; int nStep; UINT nTimer; };
    const Step steps[] = {
        {0, RGB(204, 204, 255), 0, 8700},
        {1, RGB(153, 153, 255), 1, 8700},
        {2, RGB(102, 102, 255), 2, 8700},
        {3, RGB(51, 51, 255), 3, 8700},
        {4, RGB(0, 0, 255), 4, 8700},
    };
    for (const Step& s : steps) {
        if (s.nTick > 0)
            Tick();
        EXPECT_EQ(s.nStep, pButton->GetAnimationStep()) << s.nTick;
        EXPECT_EQ(s.nTimer, m_bar.GetClientTimerId(pButton)) << s.nTick;
        const COLORREF clr = Painted(ptMiddle);
        EXPECT_TRUE(NearColour(s.clr, clr)) << "tick " << s.nTick << ": " << DescribeColour(clr);
    }
    // The other buttons are not touched by the run.
    EXPECT_EQ(kNormal, Painted(Center(0)));
    EXPECT_EQ(kNormal, Painted(Center(2)));

    CursorAway();
    Tick();
    // The run's end recomputed the hover at the cursor, away from the bar: the hover went,
    // and that change blends in its turn.
    EXPECT_FALSE(pButton->IsHover());
    EXPECT_EQ(-1, m_bar.GetHoverButton());
    EXPECT_EQ((std::vector<int>{__EAPT_BY_HOVERED_STATE_TURNED_ON, __EAPT_BY_HOVERED_STATE_TURNED_OFF}),
              pButton->m_arrKinds);
    EXPECT_EQ(kHover, Captured(pButton, false));
    EXPECT_EQ(kNormal, Captured(pButton, true));
    for (int i = 0; i < 5; ++i)
        Tick();
    EXPECT_EQ(0u, m_bar.GetClientTimerId(pButton));
    EXPECT_EQ(0, m_bar.GetRunningTimerCount());
    EXPECT_FALSE(::KillTimer(m_bar.GetSafeHwnd(), 8700));
    EXPECT_EQ(kNormal, Painted(ptMiddle));
}

// Pressing goes on from the look the hover was heading for (no fresh capture), releasing
// blends back; the release ends every run, clears the hover and recomputes it at the cursor,
// which still rests on the button: the runs of a click, in order.
TEST_F(ToolBarAnimation, PressAndReleaseBlendInTheirOwnKinds)
{
    ShowThreeButtons();
    CRecordingButton* pButton = m_arrButtons[0];
    CursorOver(0);
    Send(WM_MOUSEMOVE, Center(0));
    ASSERT_TRUE(pButton->IsHover());

    Send(WM_LBUTTONDOWN, Center(0), MK_LBUTTON);
    EXPECT_EQ((std::vector<int>{__EAPT_BY_HOVERED_STATE_TURNED_ON, __EAPT_BY_PRESSED_STATE_TURNED_ON}),
              pButton->m_arrKinds);
    EXPECT_EQ(kHover, Captured(pButton, false));
    EXPECT_EQ(kPressed, Captured(pButton, true));
    EXPECT_EQ(8700u, m_bar.GetClientTimerId(pButton));
    Tick();
    const COLORREF clrHalf = Painted(Center(0));
    EXPECT_TRUE(NearColour(RGB(102, 0, 153), clrHalf)) << DescribeColour(clrHalf);

    Send(WM_LBUTTONUP, Center(0));
    EXPECT_EQ(std::vector<UINT>{0x8601u}, m_frame.m_arrCommands);
    EXPECT_EQ((std::vector<int>{__EAPT_BY_HOVERED_STATE_TURNED_ON, __EAPT_BY_PRESSED_STATE_TURNED_ON,
                                __EAPT_BY_PRESSED_STATE_TURNED_OFF, __EAPT_BY_HOVERED_STATE_TURNED_OFF,
                                __EAPT_BY_HOVERED_STATE_TURNED_ON}),
              pButton->m_arrKinds);
    EXPECT_TRUE(pButton->IsHover());
    EXPECT_EQ(0u, pButton->GetStyle() & TBBS_PRESSED);
    // Only the last run (hover back on) is under way.
    EXPECT_EQ(8700u, m_bar.GetClientTimerId(pButton));
    EXPECT_EQ(1, m_bar.GetRunningTimerCount());
}

// A command delivered by one button ends the runs of all buttons of the bar: each shows the
// look its run was heading for.
TEST_F(ToolBarAnimation, DeliveringACommandEndsEveryRun)
{
    ShowThreeButtons();
    CursorOver(2);
    Send(WM_MOUSEMOVE, Center(2));
    ASSERT_EQ(8700u, m_bar.GetClientTimerId(m_arrButtons[2]));
    m_arrButtons[0]->OnDeliverCmd();
    EXPECT_EQ(std::vector<UINT>{0x8601u}, m_frame.m_arrCommands);
    EXPECT_EQ(0u, m_bar.GetClientTimerId(m_arrButtons[2]));
    EXPECT_EQ(kHover, Painted(Center(2)));
}

// The classic look animates no tool-bar button: nothing is captured and no timer runs.
TEST_F(ToolBarAnimation, ALookWithoutStepsBlendsNothing)
{
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager)));
    ShowThreeButtons();
    CursorOver(1);
    Send(WM_MOUSEMOVE, Center(1));
    Send(WM_LBUTTONDOWN, Center(1), MK_LBUTTON);
    ASSERT_TRUE(m_arrButtons[1]->IsHover());
    EXPECT_TRUE(m_arrButtons[1]->m_arrKinds.empty());
    EXPECT_TRUE(m_arrButtons[1]->AreStateFramesEmpty());
    EXPECT_EQ(0, m_bar.GetRunningTimerCount());
    Send(WM_LBUTTONUP, Center(1));
}

// A button made without a bar has no site until its bar paints it; from then on it runs at
// that bar. A removed button leaves the bar's parts.
TEST_F(ToolBarAnimation, AButtonMadeWithoutABarRunsAtTheBarThatPaintsIt)
{
    ShowThreeButtons();
    CRecordingButton* pLoose = new CRecordingButton(nullptr, 0x8604);
    EXPECT_EQ(nullptr, pLoose->GetAnimationSite());
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pLoose, true));
    EXPECT_EQ(3, m_bar.GetClientCount());
    m_frame.LayoutNow();
    ASSERT_TRUE(pLoose->IsVisible());
    m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(static_cast<CExtAnimationSite*>(&m_bar), pLoose->GetAnimationSite());
    EXPECT_EQ(4, m_bar.GetClientCount());
    CursorOver(3);
    Send(WM_MOUSEMOVE, Center(3));
    EXPECT_EQ(std::vector<int>{__EAPT_BY_HOVERED_STATE_TURNED_ON}, pLoose->m_arrKinds);
    EXPECT_EQ(8700u, m_bar.GetClientTimerId(pLoose));

    ASSERT_TRUE(m_bar.RemoveButton(3));
    EXPECT_EQ(3, m_bar.GetClientCount());
    EXPECT_EQ(0, m_bar.GetRunningTimerCount());
}
