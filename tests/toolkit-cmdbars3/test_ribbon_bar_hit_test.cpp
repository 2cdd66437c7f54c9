// While a tool bar holds the mouse, a point counts as over the bar only when the window under
// it is the bar, with one exception: a ribbon bar put straight into its frame (no dock bar)
// that draws into the frame's caption has buttons over the frame's non-client area, so there
// the frame (its parent) counts as the bar. The hit test, a press beside the buttons and the
// hover pass that lets the mouse go all follow that rule.
#include "toolbar_util.h"
#include "ribbon_caption_util.h"

#include <memory>
#include <string>
#include <vector>

using namespace tbtest;

namespace {

// A bar that records the messages of a press while asked to.
template <class TBase>
class CRecordingBar : public CRecordingWnd<TBase>
{
protected:
    bool IsRecorded(UINT nMessage) const override
    {
        return nMessage == WM_LBUTTONDOWN || nMessage == WM_CANCELMODE || nMessage == WM_CAPTURECHANGED;
    }
};

using CRecordingRibbon = CRecordingBar<CCaptionRibbon>;
using CRecordingToolBar = CRecordingBar<CExtToolControlBar>;

enum class BarKind { RibbonActive, RibbonInactive, RibbonInDockBar, Plain };
enum class Where { Bar, FrameCaption, FrameClientWindow };

struct Case {
    const char* strName;
    BarKind eBar;
    Where eWhere;
    bool bCountsAsBar;   // the point counts as over the bar while the bar holds the mouse
};

const Case kCasesRibbonBarHitTest[] = {
    {"caption ribbon, over its own window", BarKind::RibbonActive, Where::Bar, true},
    {"caption ribbon, over the frame's caption", BarKind::RibbonActive, Where::FrameCaption, true},
    {"caption ribbon, over the frame's client window", BarKind::RibbonActive, Where::FrameClientWindow, false},
    {"ribbon without caption part, over the frame's caption", BarKind::RibbonInactive, Where::FrameCaption, false},
    {"caption ribbon held by a dock bar, over the frame's caption", BarKind::RibbonInDockBar, Where::FrameCaption, false},
    {"tool bar, over the frame's caption", BarKind::Plain, Where::FrameCaption, false},
    {"tool bar, over its own window", BarKind::Plain, Where::Bar, true},
};

// A screen point far from the frame (the frame lies at the screen's top left).
const POINT kCursorAway = {1270, 1010};

const std::vector<UINT> kPressTakenByTheBar = {WM_LBUTTONDOWN};
const std::vector<UINT> kPressCancels = {WM_LBUTTONDOWN, WM_CANCELMODE, WM_CAPTURECHANGED};

std::string NamesRibbonBarHitTest(const std::vector<UINT>& arr)
{
    std::string s;
    for (UINT n : arr) {
        switch (n) {
        case WM_LBUTTONDOWN: s += "WM_LBUTTONDOWN "; break;
        case WM_CANCELMODE: s += "WM_CANCELMODE "; break;
        case WM_CAPTURECHANGED: s += "WM_CAPTURECHANGED "; break;
        default: s += std::to_string(n) + " "; break;
        }
    }
    return s;
}

class RibbonBarHitTest : public ::testing::Test
{
protected:
    CCommandFrame m_frame;
    ToolBarStateScope m_scope;
    CString m_sProfile;

    void SetUp() override
    {
        // One frame on screen for all cases: the window under a point is what is decided.
        ASSERT_TRUE(m_frame.CreateFrame(640, 300, true, true));
        m_sProfile.Format("RibbonHitTest%p", static_cast<void*>(this));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(m_sProfile, m_frame.GetSafeHwnd()));
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        g_CmdManager->DeleteProfile(m_sProfile, true);
    }
    // The screen point of a case.
    CPoint ScreenPoint(Where eWhere, CExtToolControlBar& bar)
    {
        CRect rc;
        switch (eWhere) {
        case Where::Bar:
            bar.GetWindowRect(&rc);
            return CPoint(rc.right - 20, rc.CenterPoint().y);
        case Where::FrameCaption: {
            m_frame.GetWindowRect(&rc);
            CPoint ptClient(0, 0);
            m_frame.ClientToScreen(&ptClient);
            return CPoint(rc.left + 200, (rc.top + ptClient.y) / 2);
        }
        case Where::FrameClientWindow:
            m_frame.m_wndClient.GetWindowRect(&rc);
            return rc.CenterPoint();
        }
        return CPoint(0, 0);
    }
};

} // namespace

TEST_F(RibbonBarHitTest, WhileTheBarHoldsTheMouseOnlyTheCaptionRibbonsFrameCountsAsTheBar)
{
    CRect rcFrame;
    m_frame.GetWindowRect(&rcFrame);
    CPoint ptClientOrigin(0, 0);
    m_frame.ClientToScreen(&ptClientOrigin);
    ASSERT_GE(ptClientOrigin.y - rcFrame.top, 8) << "the frame needs a caption";

    for (const Case& c : kCasesRibbonBarHitTest) {
        SCOPED_TRACE(c.strName);
        // The cursor stays off the frame while the bar comes up: a bar shown under it hovers
        // the button there, and the hover pass below would then end that hover (which lets the
        // mouse go wherever the point is) instead of deciding by the point.
        ASSERT_TRUE(::SetCursorPos(kCursorAway.x, kCursorAway.y));
        std::unique_ptr<CExtToolControlBar> pBar;
        std::vector<UINT>* pMessages = nullptr;
        bool* pbRecord = nullptr;
        if (c.eBar == BarKind::Plain) {
            auto p = std::make_unique<CRecordingToolBar>();
            pMessages = &p->m_arrMessages;
            pbRecord = &p->m_bRecord;
            pBar = std::move(p);
        } else {
            auto p = std::make_unique<CRecordingRibbon>();
            p->m_bActive = c.eBar != BarKind::RibbonInactive;
            pMessages = &p->m_arrMessages;
            pbRecord = &p->m_bRecord;
            pBar = std::move(p);
        }
        // A bar put into the frame by hand, laid out at the top of its client area.
        ASSERT_TRUE(pBar->Create("Band", &m_frame, 0xE800, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_TRUE(pBar->InsertButtonObject(-1, new CSizedButton(pBar.get(), 0x8721, 30), false));
        ASSERT_TRUE(pBar->InsertButtonObject(-1, new CSizedButton(pBar.get(), 0x8722, 30), false));
        m_frame.RecalcLayout();
        Pump();
        ASSERT_EQ(nullptr, pBar->m_pDockBar);
        ASSERT_EQ(-1, pBar->GetHoverButton()) << "no button is hovered before the hover pass";
        // The ribbon held by a dock bar stays where it is; only the dock bar is named.
        if (c.eBar == BarKind::RibbonInDockBar)
            pBar->m_pDockBar = m_frame.DockBar(AFX_IDW_DOCKBAR_TOP);

        const CPoint ptScreen = ScreenPoint(c.eWhere, *pBar);
        const HWND hExpectedUnder = c.eWhere == Where::Bar ? pBar->GetSafeHwnd()
            : c.eWhere == Where::FrameCaption             ? m_frame.GetSafeHwnd()
                                                          : m_frame.m_wndClient.GetSafeHwnd();
        ASSERT_EQ(hExpectedUnder, ::WindowFromPoint(ptScreen));
        CPoint pt = ptScreen;
        pBar->ScreenToClient(&pt);

        // The hit test: the first button made to lie under the point.
        pBar->GetButton(0)->SetRect(CRect(pt.x - 5, pt.y - 5, pt.x + 25, pt.y + 5));
        pBar->GetButton(1)->SetRect(CRect(pt.x + 40, pt.y - 5, pt.x + 70, pt.y + 5));
        EXPECT_EQ(0, pBar->HitTestButton(pt.x, pt.y)) << "without the mouse held";
        pBar->SetCapture();
        EXPECT_EQ(c.bCountsAsBar ? 0 : -1, pBar->HitTestButton(pt.x, pt.y));

        // A press beside the buttons: the bar takes it (it may start a bar drag) or it ends
        // what the bar was doing.
        pBar->GetButton(0)->SetRect(CRect(pt.x + 80, pt.y - 5, pt.x + 110, pt.y + 5));
        ASSERT_EQ(-1, pBar->HitTestButton(pt.x, pt.y));
        *pbRecord = true;
        pBar->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        *pbRecord = false;
        EXPECT_EQ(NamesRibbonBarHitTest(c.bCountsAsBar ? kPressTakenByTheBar : kPressCancels), NamesRibbonBarHitTest(*pMessages));
        EXPECT_EQ(c.bCountsAsBar ? pBar->GetSafeHwnd() : nullptr, ::GetCapture());

        // A hover pass with the cursor at the point (the pass takes the cursor for a point
        // above or left of the bar) keeps the mouse only where the point counts as the bar.
        ASSERT_TRUE(::SetCursorPos(ptScreen.x, ptScreen.y));
        pBar->SetCapture();
        pBar->UpdateHover(-1, -1, false);
        EXPECT_EQ(c.bCountsAsBar ? pBar->GetSafeHwnd() : nullptr, ::GetCapture());

        if (::GetCapture() == pBar->GetSafeHwnd())
            ::ReleaseCapture();
        pBar->m_pDockBar = nullptr;
        pBar->DestroyWindow();
        m_frame.RecalcLayout();
    }
}
