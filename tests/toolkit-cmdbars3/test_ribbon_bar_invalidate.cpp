// A ribbon bar that draws into its frame's caption shares its top edge with the frame's
// non-client area: repainting a button there (by the bar, or by the button's animation) must
// make the frame repaint its non-client area too, and nothing else may change for other bars.
#include "toolbar_util.h"
#include "ribbon_caption_util.h"

#include <CExtRibbonButtonFile.h>

#include <memory>
#include <string>
#include <vector>

using namespace tbtest;

namespace {

// A frame that records the messages it receives while asked to, and paints no non-client area
// of its own meanwhile (so that the record holds what the bar sent and nothing it caused).
class CRecordingFrame : public CRecordingWnd<CCommandFrame>
{
protected:
    LRESULT WindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = m_bRecord && nMessage == WM_NCPAINT
            ? (m_arrMessages.push_back(nMessage), 0)
            : CRecordingWnd<CCommandFrame>::WindowProc(nMessage, wParam, lParam);
        return lResult;
    }
};

enum class BarKindRibbonBarInvalidate { RibbonActive, RibbonInactive, Plain };
enum class Way { Bar, Animation };

struct CaseRibbonBarInvalidate {
    const char* strName;
    BarKindRibbonBarInvalidate eBar;
    bool bFileButton;
    Way eWay;
    CPoint ptInParent;                // the button's top-left corner in the frame's client area
    std::vector<UINT> arrExpected;    // what the frame receives
    bool bInflated;                   // the bar's update region: the button and a pixel around
                                      // it (true), or the button's own animation rectangle
};

const std::vector<UINT> kNcPaint = {WM_NCPAINT};
const std::vector<UINT> kNothing = {};

const CaseRibbonBarInvalidate kCasesRibbonBarInvalidate[] = {
    // The bar's own invalidation.
    {"bar: top edge", BarKindRibbonBarInvalidate::RibbonActive, false, Way::Bar, {20, 0}, kNcPaint, true},
    {"bar: one pixel below the top still reaches", BarKindRibbonBarInvalidate::RibbonActive, false, Way::Bar, {20, 1}, kNcPaint, true},
    {"bar: two pixels below the top", BarKindRibbonBarInvalidate::RibbonActive, false, Way::Bar, {20, 2}, kNothing, true},
    {"bar: lower down", BarKindRibbonBarInvalidate::RibbonActive, false, Way::Bar, {20, 30}, kNothing, true},
    {"bar: file button at the left edge", BarKindRibbonBarInvalidate::RibbonActive, true, Way::Bar, {0, 30}, kNcPaint, true},
    {"bar: plain button at the left edge", BarKindRibbonBarInvalidate::RibbonActive, false, Way::Bar, {0, 30}, kNothing, true},
    {"bar: inactive ribbon, top edge", BarKindRibbonBarInvalidate::RibbonInactive, false, Way::Bar, {20, 0}, kNothing, true},
    {"bar: tool bar, top edge", BarKindRibbonBarInvalidate::Plain, false, Way::Bar, {20, 0}, kNothing, true},
    // The button's animation.
    {"animation: top edge", BarKindRibbonBarInvalidate::RibbonActive, false, Way::Animation, {20, 0}, kNcPaint, true},
    {"animation: one pixel below the top", BarKindRibbonBarInvalidate::RibbonActive, false, Way::Animation, {20, 1}, kNothing, false},
    {"animation: lower down", BarKindRibbonBarInvalidate::RibbonActive, false, Way::Animation, {20, 30}, kNothing, false},
    {"animation: file button at the top edge", BarKindRibbonBarInvalidate::RibbonActive, true, Way::Animation, {20, 0}, kNothing, false},
    {"animation: inactive ribbon, top edge", BarKindRibbonBarInvalidate::RibbonInactive, false, Way::Animation, {20, 0}, kNothing, false},
    {"animation: tool bar, top edge", BarKindRibbonBarInvalidate::Plain, false, Way::Animation, {20, 0}, kNothing, false},
};

std::string NamesRibbonBarInvalidate(const std::vector<UINT>& arr)
{
    std::string s;
    for (UINT n : arr)
        s += (n == WM_NCPAINT ? std::string("WM_NCPAINT") : std::to_string(n)) + " ";
    return s;
}

} // namespace

TEST(RibbonBarInvalidate, CaptionEdgeRepaintsTheFrameNonClientArea)
{
    ToolBarStateScope scope;
    for (const CaseRibbonBarInvalidate& c : kCasesRibbonBarInvalidate) {
        SCOPED_TRACE(c.strName);
        CRecordingFrame frame;
        ASSERT_TRUE(frame.CreateFrame(640, 300, false, true));
        CString sProfile;
        sProfile.Format("RibbonInvalidate%p", static_cast<void*>(&frame));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(sProfile, frame.GetSafeHwnd()));
        std::unique_ptr<CExtToolControlBar> pBar;
        if (c.eBar == BarKindRibbonBarInvalidate::Plain) {
            pBar = std::make_unique<CExtToolControlBar>();
        } else {
            auto pRibbon = std::make_unique<CCaptionRibbon>();
            pRibbon->m_bActive = c.eBar == BarKindRibbonBarInvalidate::RibbonActive;
            pBar = std::move(pRibbon);
        }
        // A bar put into the frame by hand: no dock bar, no dock context.
        ASSERT_TRUE(pBar->Create("Band", &frame, 0xE800, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_EQ(nullptr, pBar->m_pDockContext);
        ASSERT_EQ(nullptr, pBar->m_pDockBar);
        CExtBarButton* pButton = nullptr;
        if (c.bFileButton)
            pButton = new CExtRibbonButtonFile;
        else
            pButton = new CSizedButton(pBar.get(), 0x8711, 30);
        ASSERT_TRUE(pBar->InsertButtonObject(-1, pButton, false));
        ASSERT_TRUE(pBar->InsertButtonObject(-1, new CSizedButton(pBar.get(), 0x8712, 30), false));
        pBar->MoveWindow(0, 0, 400, 80);
        Pump();
        // The button placed at the asked spot of the frame's client area.
        CPoint ptOrigin(0, 0);
        ::MapWindowPoints(pBar->GetSafeHwnd(), frame.GetSafeHwnd(), &ptOrigin, 1);
        const CPoint ptButton(c.ptInParent.x - ptOrigin.x, c.ptInParent.y - ptOrigin.y);
        const CRect rcButton(ptButton, CSize(30, 22));
        pButton->SetRect(rcButton);
        const CRect rcAnimation(rcButton.left + 3, rcButton.top + 2, rcButton.left + 13, rcButton.top + 12);
        pButton->SetAnimationRect(rcAnimation);
        // A button made without its bar animates at the bar's site once it paints there.
        if (pButton->GetAnimationSite() == nullptr)
            pButton->SetAnimationSite(pBar.get());

        pBar->ValidateRect(nullptr);
        frame.m_arrMessages.clear();
        frame.m_bRecord = true;
        if (c.eWay == Way::Bar)
            pBar->InvalidateButton(0);
        else
            pButton->InvalidateAnimationRect();
        frame.m_bRecord = false;
        EXPECT_EQ(NamesRibbonBarInvalidate(c.arrExpected), NamesRibbonBarInvalidate(frame.m_arrMessages));

        CRect rcClient, rcExpected, rcUpdate;
        pBar->GetClientRect(&rcClient);
        rcExpected = c.bInflated ? CRect(rcButton.left - 1, rcButton.top - 1, rcButton.right + 1,
                                         rcButton.bottom + 1)
                                 : rcAnimation;
        rcExpected.IntersectRect(rcExpected, rcClient);
        pBar->GetUpdateRect(&rcUpdate, FALSE);
        EXPECT_EQ(rcExpected, rcUpdate);
        pBar->ValidateRect(nullptr);

        pBar->DestroyWindow();
        frame.DestroyWindow();
        g_CmdManager->DeleteProfile(sProfile, true);
    }
}
