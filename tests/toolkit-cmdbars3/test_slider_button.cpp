// The slider button: its part layout for scroll-bar and slider styles, its values, its
// measured size, and the mouse tracking loop driven by system input on a shown tool bar.
#include "cmdbars3_util.h"

#include <CExtBarSliderButton.h>
#include <ExtMouseState.h>
#include <KeyStateScope.h>
#include <TestPaths.h>
#include <ThreadMessageHook.h>

#include <atomic>
#include <mutex>
#include <sstream>

using cb3test::ShownToolBarFixture;
using scrolltest::ClientToScreenPt;
using scrolltest::DriveWhilePumping;
using scrolltest::MouseButton;
using scrolltest::MouseTo;
using scrolltest::SendKey;
using scrolltest::WaitFor;

namespace {

using P = CExtBarSliderButton;

struct LayoutCase
{
    const char* name;
    UINT nTotal, nPos, nPage;
    int nArrow, nControl;
    // Expected rectangles of parts 0..7 as {left, right}; the button is 20 high at y 0.
    int arrParts[8][2];
};

// The button rectangle is (0, 0, 100, 20).
const LayoutCase kLayoutCases[] = {
    // Scroll bar: R = 90, proportional thumb MulDiv(30, 10, 100) = 3 raised to 6.
    {"ScrollBarAtStart", 100, 0, 10, 10, 50,
     {{0, 50}, {50, 100}, {60, 90}, {0, 0}, {66, 90}, {50, 60}, {90, 100}, {60, 66}}},
    // Position 45 of 90 moves the thumb by MulDiv(24, 45, 90) = 12.
    {"ScrollBarMiddle", 100, 45, 10, 10, 50,
     {{0, 50}, {50, 100}, {60, 90}, {60, 72}, {78, 90}, {50, 60}, {90, 100}, {72, 78}}},
    {"ScrollBarAtEnd", 100, 90, 10, 10, 50,
     {{0, 50}, {50, 100}, {60, 90}, {60, 84}, {0, 0}, {50, 60}, {90, 100}, {84, 90}}},
    // The page covers the total range: R = 0, no thumb and no page areas.
    {"PageCoversRange", 10, 0, 10, 10, 50,
     {{0, 50}, {50, 100}, {60, 90}, {0, 0}, {0, 0}, {50, 60}, {90, 100}, {0, 0}}},
    // Slider style: no arrows, no page; R is the total range and the thumb 6 pixels long.
    {"SliderMiddle", 100, 50, 0, 0, 50,
     {{0, 50}, {50, 100}, {50, 100}, {50, 72}, {78, 100}, {0, 0}, {0, 0}, {72, 78}}},
    // Page size without arrows: the thumb is proportional to the whole scroll part.
    {"SliderWithPage", 100, 0, 50, 0, 50,
     {{0, 50}, {50, 100}, {50, 100}, {0, 0}, {75, 100}, {0, 0}, {0, 0}, {50, 75}}},
    // A track narrower than 6 pixels shows no thumb.
    {"NarrowTrack", 100, 10, 0, 10, 24,
     {{0, 76}, {76, 100}, {86, 90}, {0, 0}, {0, 0}, {76, 86}, {90, 100}, {0, 0}}},
};

class SliderLayout : public ::testing::TestWithParam<LayoutCase>
{
};

} // namespace

TEST_P(SliderLayout, PartsFollowValues)
{
    const LayoutCase& c = GetParam();
    CExtBarSliderButton button(nullptr, 0x8101, 0, c.nTotal, c.nPos, c.nPage, c.nArrow, c.nArrow,
                               c.nControl, c.nControl);
    button.SetRect(CRect(0, 0, 100, 20));
    for (int nPart = 0; nPart < P::PART_COUNT; ++nPart) {
        const CRect rcExpected = c.arrParts[nPart][0] == c.arrParts[nPart][1]
            ? CRect(0, 0, 0, 0) : CRect(c.arrParts[nPart][0], 0, c.arrParts[nPart][1], 20);
        const CRect rc = button.GetPartRect(nPart);
        if (rcExpected.IsRectEmpty())
            EXPECT_TRUE(rc.IsRectEmpty()) << "part " << nPart;
        else
            EXPECT_EQ(rcExpected, rc) << "part " << nPart;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderLayout, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(SliderButton, CreatedByNameWithFiftyPixelScrollPart)
{
    CRuntimeClass* pClass = CRuntimeClass::FromName("CExtBarSliderButton");
    ASSERT_NE(nullptr, pClass);
    std::unique_ptr<CObject> pObject(pClass->CreateObject());
    auto* pButton = dynamic_cast<CExtBarSliderButton*>(pObject.get());
    ASSERT_NE(nullptr, pButton);
    EXPECT_EQ(0u, pButton->GetScrollTotalRange());
    EXPECT_EQ(0u, pButton->GetScrollPos());
    EXPECT_EQ(0u, pButton->GetScrollPageSize());
    EXPECT_EQ(0, pButton->GetScrollButtonExtentH());
    EXPECT_EQ(0, pButton->GetScrollButtonExtentV());
    EXPECT_EQ(50, pButton->GetScrollControlExtentH());
    EXPECT_EQ(50, pButton->GetScrollControlExtentV());
    EXPECT_EQ(-1, pButton->GetTrackStartPart());
    EXPECT_EQ(-1, pButton->GetPressedPart());
    EXPECT_EQ(0u, pButton->GetCmdID());
    pButton->SetRect(CRect(0, 0, 120, 22));
    EXPECT_EQ(CRect(70, 0, 120, 22), pButton->GetPartRect(P::PART_SCROLL));
}

TEST(SliderButton, SettersAnswerPreviousValueAndRangeClampsPosition)
{
    CExtBarSliderButton button(nullptr, 0x8101, 0, 100, 80, 0, 0, 0, 50, 50);
    button.SetRect(CRect(0, 0, 100, 20));
    EXPECT_EQ(100u, button.SetScrollTotalRange(40));
    EXPECT_EQ(40u, button.GetScrollPos());
    EXPECT_EQ(40u, button.SetScrollPos(10));
    EXPECT_EQ(0u, button.SetScrollPageSize(5));
    EXPECT_EQ(0, button.SetScrollButtonExtentH(8));
    EXPECT_EQ(50, button.SetScrollControlExtentH(60));
    // Every setter lays the parts out again: the scroll part is now 60 wide with 8-pixel arrows.
    EXPECT_EQ(CRect(40, 0, 100, 20), button.GetPartRect(P::PART_SCROLL));
    EXPECT_EQ(CRect(48, 0, 92, 20), button.GetPartRect(P::PART_TRACK));
    EXPECT_EQ(35u, button.GetScrollRange());
}

TEST(SliderButton, NoMenuNoCtrlNoCommand)
{
    CExtBarSliderButton button(nullptr, 0x8101, 0, 100, 0, 0, 0, 0, 50, 50);
    button.SetMenu(::CreatePopupMenu(), true, false);
    EXPECT_EQ(nullptr, button.GetMenu());
    button.SetSeparatedDropDown(true);
    button.SetAutoChangeID(true);
    EXPECT_FALSE(button.IsSeparatedDropDown());
    EXPECT_FALSE(button.IsAutoChangeID());
    EXPECT_FALSE(button.IsAbleToTrackMenu(false));
    EXPECT_FALSE(button.CanStartMenuWhenDisabled());
    EXPECT_EQ(UINT(-1), button.OnTrackPopup(CPoint(0, 0), false, false));
}

namespace {

// A slider that notes when its position changes (from the tracking loop's thread).
class CRecordingSlider : public CExtBarSliderButton
{
public:
    using CExtBarSliderButton::CExtBarSliderButton;
    UINT SetScrollPos(UINT nValue) override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_arrTicks.push_back(::GetTickCount());
        }
        m_nPos = nValue;
        return CExtBarSliderButton::SetScrollPos(nValue);
    }
    std::vector<DWORD> Ticks()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_arrTicks;
    }
    std::atomic<UINT> m_nPos{0};
    std::atomic<int> m_nPressed{-1};
    std::mutex m_mutex;
    std::vector<DWORD> m_arrTicks;
    void RedrawButton(bool bUpdateNow) override
    {
        m_nPressed = GetPressedPart();
        CExtBarSliderButton::RedrawButton(bUpdateNow);
    }
};

class SliderTracking : public ShownToolBarFixture
{
protected:
    CRecordingSlider* m_pSlider = nullptr;
    void SetUp() override
    {
        ShownToolBarFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddCommand(0x8101, "Zoom");
        // A scroll bar of 100 with 12-pixel arrows and a 120-pixel scroll part, no page.
        m_pSlider = new CRecordingSlider(&m_bar, 0x8101, 0, 100, 50, 0, 12, 12, 120, 120);
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, m_pSlider, true));
        Relayout();
        ASSERT_FALSE(m_pSlider->GetPartRect(P::PART_LINE_FORWARD).IsRectEmpty());
        Activate();
    }
    POINT ScreenPoint(int nPart)
    {
        const CPoint pt = m_pSlider->GetPartRect(nPart).CenterPoint();
        return ClientToScreenPt(m_bar.GetSafeHwnd(), pt.x, pt.y);
    }
};

} // namespace

TEST_F(SliderTracking, HeldArrowStepsOnTimerPausesOutsideAndStopsOnRelease)
{
    const POINT ptArrow = ScreenPoint(P::PART_LINE_FORWARD);
    const POINT ptOutside = ClientToScreenPt(m_bar.GetSafeHwnd(), m_pSlider->GetRect().left - 40, 2);
    UINT nAtLeave = 0, nAfterPause = 0;
    std::vector<DWORD> arrFirstRun;
    // The ticks of the loop's stepping timer it has taken.
    std::atomic<int> nTicks{0};
    int nTicksAtPress = 0, nTicksFirstRun = 0;
    telvtest::MessageLookWatch ticks([&](const MSG& msg, bool bRemoved) {
        if (bRemoved && msg.message == WM_TIMER && msg.hwnd == m_bar.GetSafeHwnd() && msg.wParam == P::kTimerStep)
            ++nTicks;
    });
    const bool bOk = DriveWhilePumping(
        [&] {
            // From aside: a cursor resting on the arrow already would be a still cursor.
            MouseTo(ptOutside);
            MouseTo(ptArrow);
            // The bar hovers the button: the window is on the screen and takes the mouse.
            WaitFor([&] { return m_pSlider->IsHover(); });
            nTicksAtPress = nTicks;
            MouseButton(false);
            WaitFor([&] { return m_pSlider->m_nPos >= 55; });
            arrFirstRun = m_pSlider->Ticks();
            nTicksFirstRun = nTicks - nTicksAtPress;
            MouseTo(ptOutside);
            WaitFor([&] { return m_pSlider->m_nPressed == -1; });
            nAtLeave = m_pSlider->m_nPos;
            // Six ticks of the stepping timer taken by the loop with the cursor outside the
            // arrow.
            const int nTicksAtLeave = nTicks;
            WaitFor([&] { return nTicks >= nTicksAtLeave + 6; });
            nAfterPause = m_pSlider->m_nPos;
            MouseTo(ptArrow);
            WaitFor([&] { return m_pSlider->m_nPos >= nAfterPause + 2; });
            MouseButton(true);
        },
        [&] { return m_pSlider->GetTrackStartPart() == -1 && !ExtIsMouseButtonHeld(VK_LBUTTON); });
    EXPECT_TRUE(bOk) << "pos " << m_pSlider->m_nPos << " pressed " << m_pSlider->m_nPressed << " start "
                     << m_pSlider->GetTrackStartPart() << " leave " << nAtLeave << " pause " << nAfterPause
                     << " steps " << arrFirstRun.size();
    EXPECT_GE(arrFirstRun.size(), 5u);
    // Stepping follows the stepping timer, not the other messages the loop sees: with the
    // cursor resting on the arrow, one step for the press and one for each tick at most.
    EXPECT_LE(arrFirstRun.size(), static_cast<size_t>(nTicksFirstRun) + 1);
    EXPECT_GE(nTicksFirstRun, 4);
    EXPECT_EQ(nAtLeave, nAfterPause);
    EXPECT_GT(m_pSlider->GetScrollPos(), nAfterPause);
    // After the release the position stays and nothing is pressed any more.
    // The loop has ended (see the wait above) and its stepping timer is gone.
    const UINT nFinal = m_pSlider->GetScrollPos();
    EXPECT_FALSE(::KillTimer(m_bar.GetSafeHwnd(), P::kTimerStep)) << "the stepping timer still runs";
    tbtest::Pump();
    EXPECT_EQ(nFinal, m_pSlider->GetScrollPos());
    EXPECT_EQ(-1, m_pSlider->GetPressedPart());
}

namespace {

// The mouse and key messages the UI thread takes from its queue, with the slider's position
// at that moment, for the report of a failed wait.
class InputLog
{
public:
    explicit InputLog(CRecordingSlider* pSlider)
        : m_pSlider(pSlider)
    {
        s_pLog = this;
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, &InputLog::Hook, nullptr, ::GetCurrentThreadId());
    }
    ~InputLog()
    {
        if (m_hHook != nullptr)
            ::UnhookWindowsHookEx(m_hHook);
        s_pLog = nullptr;
    }
    std::string Text()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string s;
        for (const std::string& e : m_arrEntries)
            s += e + "; ";
        return s;
    }

private:
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_pLog != nullptr)
            s_pLog->Note(*reinterpret_cast<const MSG*>(lParam));
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    void Note(const MSG& msg)
    {
        const char* strName = nullptr;
        switch (msg.message) {
        case WM_MOUSEMOVE: strName = "move"; break;
        case WM_LBUTTONDOWN: strName = "down"; break;
        case WM_LBUTTONUP: strName = "up"; break;
        case WM_KEYDOWN: strName = "key"; break;
        default: return;
        }
        POINT pt = {static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
        if (msg.message != WM_KEYDOWN)
            ::ClientToScreen(msg.hwnd, &pt);
        std::ostringstream os;
        os << strName << " " << msg.hwnd << " (" << pt.x << "," << pt.y << ") msgpt (" << msg.pt.x << ","
           << msg.pt.y << ") t" << msg.time << " pos " << m_pSlider->m_nPos;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_arrEntries.push_back(os.str());
    }
    static InputLog* s_pLog;
    CRecordingSlider* m_pSlider;
    HHOOK m_hHook = nullptr;
    std::mutex m_mutex;
    std::vector<std::string> m_arrEntries;
};

InputLog* InputLog::s_pLog = nullptr;

} // namespace

TEST_F(SliderTracking, EscapeEndsThumbDragKeepingPosition)
{
    InputLog log(m_pSlider);
    const POINT ptThumb = ScreenPoint(P::PART_THUMB);
    const POINT ptAside = ClientToScreenPt(m_bar.GetSafeHwnd(), m_pSlider->GetRect().left - 40, 2);
    const CRect rcTrack = m_pSlider->GetPartRect(P::PART_TRACK);
    const POINT ptFar = ClientToScreenPt(m_bar.GetSafeHwnd(), rcTrack.right + 200, rcTrack.CenterPoint().y);
    const DWORD dwUiThread = ::GetCurrentThreadId();
    const HWND hWndBar = m_bar.GetSafeHwnd();
    const HWND hWndFrame = m_frame.GetSafeHwnd();
    auto uiThreadInfo = [&] {
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        ::GetGUIThreadInfo(dwUiThread, &info);
        return info;
    };
    // The bar's window as the UI thread's capture, read from the driver thread.
    auto barHasCapture = [&] { return uiThreadInfo().hwndCapture == hWndBar; };
    // What a failed wait leaves behind: the slider, the capture, the activation, the cursor.
    auto state = [&] {
        const GUITHREADINFO info = uiThreadInfo();
        POINT ptCursor = {};
        ::GetCursorPos(&ptCursor);
        std::ostringstream os;
        os << "pos " << m_pSlider->m_nPos << " pressed " << m_pSlider->m_nPressed << " start "
           << m_pSlider->GetTrackStartPart() << " hover " << m_pSlider->IsHover() << "; bar " << hWndBar
           << " frame " << hWndFrame << " capture " << info.hwndCapture << " active " << info.hwndActive
           << " focus " << info.hwndFocus << " foreground " << ::GetForegroundWindow() << " under cursor "
           << ::WindowFromPoint(ptCursor) << "; cursor (" << ptCursor.x << "," << ptCursor.y << ") thumb ("
           << ptThumb.x << "," << ptThumb.y << ") far (" << ptFar.x << "," << ptFar.y << ")";
        return os.str();
    };
    std::string sFailedStep, sState;
    auto step = [&](const char* strStep, const std::function<bool()>& done) {
        if (!sFailedStep.empty())
            return false;
        if (WaitFor(done))
            return true;
        sFailedStep = strStep;
        sState = state() + "; taken: " + log.Text();
        return false;
    };
    UINT nDuringDrag = 0;
    const bool bOk = DriveWhilePumping(
        [&] {
            // A cursor that already rests on the thumb (left there by an earlier test) is a
            // still cursor to the bar, which then shows no hover: it comes from aside.
            MouseTo(ptAside);
            MouseTo(ptThumb);
            if (step("hover on the thumb", [&] { return m_pSlider->IsHover(); })) {
                MouseButton(false);
                // The thumb shows pressed before the loop takes the capture; a move sent in
                // between would go to the window under the cursor, not to the bar.
                if (step("thumb pressed with the bar's capture",
                         [&] { return m_pSlider->m_nPressed == P::PART_THUMB && barHasCapture(); })) {
                    // Dragging far beyond the track end clamps to the range.
                    MouseTo(ptFar);
                    if (step("dragged to the end", [&] { return m_pSlider->m_nPos == 100; })) {
                        nDuringDrag = m_pSlider->m_nPos;
                        SendKey(VK_ESCAPE, false);
                        SendKey(VK_ESCAPE, true);
                        step("Esc ends the drag", [&] { return m_pSlider->GetTrackStartPart() == -1; });
                    }
                }
            }
            MouseTo(ptThumb);
            MouseButton(true);
        },
        [&] { return m_pSlider->GetTrackStartPart() == -1 && !ExtIsMouseButtonHeld(VK_LBUTTON); });
    ASSERT_TRUE(sFailedStep.empty()) << "waiting for: " << sFailedStep << "; " << sState;
    EXPECT_TRUE(bOk) << state();
    EXPECT_EQ(100u, nDuringDrag);
    EXPECT_EQ(100u, m_pSlider->GetScrollPos());
    EXPECT_EQ(-1, m_pSlider->GetPressedPart());
}

TEST_F(SliderTracking, MoveArrivingWhileThePaintIsLookedAtStillDrags)
{
    const CPoint ptThumb = m_pSlider->GetPartRect(P::PART_THUMB).CenterPoint();
    const CRect rcTrack = m_pSlider->GetPartRect(P::PART_TRACK);
    ASSERT_TRUE(MouseTo(ClientToScreenPt(m_bar.GetSafeHwnd(), ptThumb.x, ptThumb.y)));
    {
        // The move and the release come in while the tracking loop looks at a paint or a timer.
        telvtest::InputBehindLookedAtMessage inject(m_bar.GetSafeHwnd(), CPoint(rcTrack.right + 200, ptThumb.y),
                                                    [this] { return m_pSlider->GetTrackStartPart() == P::PART_THUMB; });
        // A real press on the thumb starts the loop on this thread; it runs until the posted
        // release.
        bool bPressTaken = false;
        telvtest::MessageLookWatch press([&](const MSG& msg, bool bRemoved) {
            if (bRemoved && msg.message == WM_LBUTTONDOWN && msg.hwnd == m_bar.GetSafeHwnd())
                bPressTaken = true;
        });
        MouseButton(false);
        ASSERT_TRUE(tbtest::PumpUntil([&] {
            return bPressTaken && inject.m_nLookedAt != 0 && m_pSlider->GetTrackStartPart() == -1;
        })) << "looked at " << inject.m_nLookedAt;
    }
    EXPECT_EQ(100u, m_pSlider->GetScrollPos());
    EXPECT_EQ(-1, m_pSlider->GetTrackStartPart());
    // The real button comes up again; the bar holds the mouse only while it hovers the
    // button under the cursor: off the bar nothing holds it.
    MouseButton(true);
    EXPECT_TRUE(tbtest::PumpUntil([] { return (::GetKeyState(VK_LBUTTON) & 0x8000) == 0; }));
    EXPECT_EQ(100u, m_pSlider->GetScrollPos());
    ASSERT_TRUE(MouseTo(POINT{1270, 1010}));
    EXPECT_TRUE(tbtest::PumpUntil([&] { return ::GetCapture() != m_bar.GetSafeHwnd(); }));
    EXPECT_EQ(100u, m_pSlider->GetScrollPos());
}

TEST_F(SliderTracking, PressWithoutRangeOnlyRedraws)
{
    m_pSlider->SetScrollPageSize(200);   // the page covers the range: R = 0
    ASSERT_EQ(0u, m_pSlider->GetScrollRange());
    ASSERT_TRUE(m_pSlider->GetPartRect(P::PART_THUMB).IsRectEmpty());
    const CPoint pt = m_pSlider->GetPartRect(P::PART_LINE_FORWARD).CenterPoint();
    m_pSlider->OnClick(pt, true);
    EXPECT_EQ(-1, m_pSlider->GetTrackStartPart());
    EXPECT_EQ(-1, m_pSlider->GetPressedPart());
    EXPECT_EQ(50u, m_pSlider->GetScrollPos());
}

TEST_F(SliderTracking, MeasuresLabelPlusScrollPart)
{
    CClientDC dc(&m_bar);
    // Text and no icon: text width + 6 + scroll part + 6 wide, text height + 6 high.
    CExtBarSliderButton* pText = m_pSlider;
    const CSize size = pText->CalculateLayout(dc, CSize(23, 22), true);
    HFONT hFont = m_bar.GetBarFont(false, true, pText);
    if (hFont == nullptr)
        hFont = g_PaintManagerHolder->GetTextFont(0);
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
    SIZE sizeText = {};
    ::GetTextExtentPoint32A(dc.GetSafeHdc(), "Zoom", 4, &sizeText);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    EXPECT_EQ(sizeText.cx + 6 + 120 + 6, size.cx);
    EXPECT_EQ(sizeText.cy + 6, size.cy);
    // Without text and icon: the scroll part wide, the default button height - 7 + 4 high.
    AddCommand(0x8102, "");
    CExtBarSliderButton bare(&m_bar, 0x8102, 0, 10, 0, 0, 0, 0, 50, 50);
    EXPECT_EQ(CSize(50, 22 - 7 + 4), bare.CalculateLayout(dc, CSize(23, 22), true));
    // Without command item and node the default size is kept.
    CExtBarSliderButton unknown(&m_bar, 0x8FFF, 0, 10, 0, 0, 0, 0, 50, 50);
    EXPECT_EQ(CSize(23, 22), unknown.CalculateLayout(dc, CSize(23, 22), true));
}

TEST_F(SliderTracking, LooksLikeScrollBarAndSlider)
{
    // A second button in slider style: no arrows, no page, a thumb on a groove.
    AddCommand(0x8102, "Pegel");
    auto* pSlider = new CExtBarSliderButton(&m_bar, 0x8102, 0, 10, 5, 0, 0, 0, 80, 80);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pSlider, true));
    Relayout();
    m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
    int cx = 0, cy = 0;
    const std::vector<COLORREF> px = tbtest::ScreenPixels(m_bar.GetSafeHwnd(), cx, cy);
    tbtest::SaveBmp(px, cx, cy, telv_test::BuildPath("bin/toolkit_cmdbars3_sliders.bmp"));
    ASSERT_EQ(static_cast<size_t>(cx * cy), px.size());
    auto at = [&](CPoint pt) { return px[static_cast<size_t>(pt.y * cx + pt.x)]; };
    // The scroll-bar style: the arrow glyph differs from the track beside it.
    const CRect rcForward = m_pSlider->GetPartRect(P::PART_LINE_FORWARD);
    const CRect rcTrack = m_pSlider->GetPartRect(P::PART_PAGE_FORWARD);
    ASSERT_FALSE(rcTrack.IsRectEmpty());
    EXPECT_NE(at(rcForward.CenterPoint()), at(CPoint(rcTrack.right - 2, rcTrack.CenterPoint().y)));
    // The slider style: the groove line differs from the face above it, and the thumb
    // covers the groove at its place.
    const CRect rcGrooveTrack = pSlider->GetPartRect(P::PART_TRACK);
    const CRect rcThumb = pSlider->GetPartRect(P::PART_THUMB);
    ASSERT_FALSE(rcThumb.IsRectEmpty());
    EXPECT_EQ(6, rcThumb.Width());
    const int yGroove = rcGrooveTrack.top + rcGrooveTrack.Height() / 2 - 1;
    const int xGroove = rcGrooveTrack.left + 3;
    EXPECT_NE(at(CPoint(xGroove, yGroove)), at(CPoint(xGroove, rcGrooveTrack.top + 2)));
    EXPECT_NE(at(CPoint(xGroove, yGroove)), at(CPoint(rcThumb.CenterPoint().x, yGroove)));
}
