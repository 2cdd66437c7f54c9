// The slider, colour and undo/redo buttons blend a change of their look like every other
// bar button: while a run is going, what the bar paints for the button is the blended frame,
// not the button's new look.
#include "toolbar_look_util.h"

#include <CExtBarColorButton.h>
#include <CExtBarSliderButton.h>
#include <CExtBarUndoRedoButton.h>

#include "MouseMover.h"
#include "PaintManagerScope.h"

#include <functional>
#include <string>

using namespace tbtest;

namespace {

const COLORREF kNormal = RGB(255, 255, 255);
const COLORREF kHover = RGB(0, 0, 255);

// The blending look, painting a button's face by the button's own hover state (the slider
// tells no hover in its paint record).
class CHoverBlendLook : public CButtonBlendLook
{
public:
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override
    {
        auto* pButton = dynamic_cast<CExtBarButton*>(data.m_pHelperSrc);
        FillColour(dc, data.m_rcClient, pButton != nullptr && pButton->IsHover() ? kHover : kNormal);
    }
};

class ButtonBlend : public ToolBarFixture
{
protected:
    PaintManagerScope m_lookScope;
    POINT m_ptCursor = {0, 0};

    void SetUp() override
    {
        ToolBarFixture::SetUp();
        ::GetCursorPos(&m_ptCursor);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CHoverBlendLook));
    }
    void TearDown() override
    {
        ToolBarFixture::TearDown();
        ::SetCursorPos(m_ptCursor.x, m_ptCursor.y);
    }
    COLORREF Painted(CPoint pt) { return PrintedClient(m_bar).At(pt.x, pt.y); }
    // Takes the thread's mouse moves (only those: the blend's own timer ticks stay queued,
    // the test gives the ticks itself) until the condition holds; false after 10 s.
    template <class TCondition>
    static bool TakeMovesUntil(TCondition done)
    {
        const DWORD dwStart = ::GetTickCount();
        while (!done()) {
            if (::GetTickCount() - dwStart > 10000)
                return false;
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
                ::DispatchMessageA(&msg);
            if (!done())
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_MOUSEMOVE);
        }
        return true;
    }
};

} // namespace

// The mouse enters each kind of button: the bar paints the first blend of white into blue,
// then the next ones tick by tick, and the button's own look once the run has ended.
TEST_F(ButtonBlend, EachKindOfButtonPaintsTheBlendWhileItsHoverRuns)
{
    struct Case
    {
        const char* strKind;
        std::function<CExtBarButton*(CExtToolControlBar*)> make;
    };
    const Case cases[] = {
        {"slider", [](CExtToolControlBar* pBar) -> CExtBarButton* {
             return new CExtBarSliderButton(pBar, 0x8A01, 0, 100, 50, 0, 12, 12, 120, 120);
         }},
        {"colour", [](CExtToolControlBar* pBar) -> CExtBarButton* {
             return new CExtBarColorButton(pBar, 0x8A01, 0, RGB(0, 0, 0), RGB(200, 0, 0));
         }},
        {"undo/redo", [](CExtToolControlBar* pBar) -> CExtBarButton* {
             return new CExtBarUndoRedoButton(pBar, 0x8A01, 0);
         }},
    };
    AddCommand(0x8A01, "Knopf");
    DockTop();
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    for (const Case& c : cases) {
        ASSERT_TRUE(telvtest::MoveMouse(CPoint(1270, 1010))) << c.strKind;
        m_bar.RemoveAllButtons();
        CExtBarButton* pButton = c.make(&m_bar);
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true)) << c.strKind;
        m_frame.LayoutNow();
        m_bar.UpdateWindow();
        // The face of the button: the middle of its left part (a slider's label).
        const CRect rc = m_bar.GetButtonRect(0);
        ASSERT_FALSE(rc.IsRectEmpty()) << c.strKind;
        const CPoint pt(rc.left + 6, rc.CenterPoint().y);
        ASSERT_EQ(kNormal, Painted(pt)) << c.strKind;

        // The real mouse goes onto the button; its move reaching the bar starts the hover.
        CPoint ptScreen = pt;
        m_bar.ClientToScreen(&ptScreen);
        ASSERT_TRUE(telvtest::MoveMouse(ptScreen)) << c.strKind;
        ASSERT_TRUE(TakeMovesUntil([&] { return pButton->IsHover(); })) << c.strKind;
        const UINT nTimer = m_bar.GetClientTimerId(pButton);
        ASSERT_NE(0u, nTimer) << c.strKind;
        const COLORREF steps[] = {RGB(204, 204, 255), RGB(153, 153, 255), RGB(102, 102, 255),
                                  RGB(51, 51, 255), RGB(0, 0, 255)};
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                m_bar.SendMessage(WM_TIMER, nTimer, 0);
            const COLORREF clr = Painted(pt);
            EXPECT_TRUE(NearColour(steps[i], clr)) << c.strKind << " step " << i << ": " << DescribeColour(clr);
        }
        // The run ends; the cursor still rests on the button, which paints its hover look.
        m_bar.SendMessage(WM_TIMER, nTimer, 0);
        EXPECT_EQ(0u, m_bar.GetClientTimerId(pButton)) << c.strKind;
        EXPECT_EQ(kHover, Painted(pt)) << c.strKind;
        m_bar.FinishButtonAnimations();
    }
    ::SetCursorPos(1270, 1010);
    m_bar.RemoveAllButtons();
}
