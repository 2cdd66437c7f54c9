// A tool-bar button that the user drags with the real mouse in customize mode (the source of
// the drag, its drop target and the site's selected button) gets another command while the
// drag runs: the bar gives its place a new button and deletes the old one. The drag goes on -
// the mouse moves over the bar, the drag loop asks the bar there, the release drops - and
// nothing touches the deleted button. The buttons live in the checking allocator's pages, so
// a use of the deleted one faults at once.
#include "cmdbars3_util.h"
#include "customize_drag_util.h"

#include <PageHeap.h>

#include <CExtCustomizeCmdTreeNode.h>

#include <framework/ole.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>

namespace {

using cb3drag::CDragSite;
using cb3drag::CNotingBar;

// Where the mouse goes once the command changed, and what the bar shows after the drop. The
// button that took the old one's place has no customize node and takes no drop: nothing
// lands there, and the dragged command, whose button is gone, is not on the bar any more.
// Next to the third button it lands after it.
struct FreedButtonCase
{
    const char* strName;
    int nEndIndex;            // the drop goes onto this button's right part
    const char* strLayout;
};
const FreedButtonCase kFreedButtonCases[] = {
    {"OntoTheButtonThatTookItsPlace", 1, "1 4 3"},
    {"OntoTheThirdButton", 2, "1 4 3 2"},
};

// Runs a call on the window thread when a message posted to a window of it is taken from the
// queue, wherever the thread takes it (the platform's drag loop takes messages its own way).
class CFreedButtonCall
{
public:
    CFreedButtonCall()
    {
        s_pCall = this;
        m_hHook = ::SetWindowsHookExA(WH_GETMESSAGE, Hook, nullptr, ::GetCurrentThreadId());
    }
    ~CFreedButtonCall()
    {
        ::UnhookWindowsHookEx(m_hHook);
        s_pCall = nullptr;
    }
    // From another thread: posts the request to the window and waits until the call ran.
    bool RunOn(HWND hWnd, std::function<void()> fn)
    {
        m_fn = std::move(fn);
        m_bDone = false;
        if (!::PostMessageA(hWnd, Message(), 0, 0))
            return false;
        return scrolltest::WaitFor([&] { return m_bDone.load(); });
    }

private:
    static UINT Message()
    {
        static const UINT nMsg = ::RegisterWindowMessageA("TelvTest-FreedButton-Call");
        return nMsg;
    }
    static LRESULT CALLBACK Hook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        MSG* p = reinterpret_cast<MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && p != nullptr && p->message == Message() && s_pCall != nullptr) {
            p->message = WM_NULL;
            if (s_pCall->m_fn)
                s_pCall->m_fn();
            s_pCall->m_bDone = true;
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static CFreedButtonCall* s_pCall;
    HHOOK m_hHook = nullptr;
    std::function<void()> m_fn;
    std::atomic<bool> m_bDone{false};
};
CFreedButtonCall* CFreedButtonCall::s_pCall = nullptr;

class ReplacedDragSource : public cb3test::ShownToolBarFixtureOf<tbtest::CCommandFrame, CNotingBar>,
                           public ::testing::WithParamInterface<FreedButtonCase>
{
protected:
    CDragSite m_site;
    std::optional<pageheap::PageHeapScope> m_checked;

    void SetUp() override
    {
        ShownToolBarFixtureOf::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(AfxOleInit());
        // The buttons and their nodes come from the checked pages.
        m_checked.emplace();
        SetThreeButtons(0x8104);
        if (HasFatalFailure())
            return;
        m_bar.m_nCustomizeFlags |= 0x02;
        // Commands are dragged on an enabled site; enabling registers the frame's bars.
        ASSERT_TRUE(m_site.EnableCustomization(&m_frame, cb3test::kSiteOptions));
        ASSERT_TRUE(m_site.IsBarRegistered(&m_bar));
        Relayout();
        Activate();
        ASSERT_GE(::GetKeyState(VK_LBUTTON), 0);
        m_site.SetCustomizeMode(true);
    }
    void TearDown() override
    {
        m_site.SetCustomizeMode(false);
        m_site.UnregisterWindow(m_frame.GetSafeHwnd());
        ShownToolBarFixtureOf::TearDown();
        m_checked.reset();
    }
};

} // namespace

TEST_P(ReplacedDragSource, TheDeletedButtonIsForgottenAndTheDragGoesOnWithoutIt)
{
    const FreedButtonCase& c = GetParam();
    ASSERT_EQ("1 2 3", cb3test::ButtonLayout(m_bar));
    CExtBarButton* pOld = m_bar.GetButton(1);
    ASSERT_TRUE(pageheap::IsChecked(pOld));
    ASSERT_NE(nullptr, pOld->GetCmdNode(false));
    CFreedButtonCall call;
    // What the window thread saw right after the change, inside the drag.
    struct Seen
    {
        bool bChanged = false, bReleased = false, bWasDragSource = false, bWasTarget = false, bWasActive = false;
        bool bDragButtonForgotten = false, bTargetForgotten = false, bActiveForgotten = false;
    } seen;
    auto replace = [&] {
        seen.bWasDragSource = m_bar.m_pDragButton == pOld;
        seen.bWasTarget = m_bar.m_pDropTargetButton == pOld;
        seen.bWasActive = m_site.GetActiveButton() == pOld;
        seen.bChanged = m_bar.SetButtonCommand(1, 0x8104);
        seen.bReleased = pageheap::IsReleased(pOld);
        seen.bDragButtonForgotten = m_bar.m_pDragButton == nullptr;
        seen.bTargetForgotten = m_bar.m_pDropTargetButton == nullptr && m_bar.m_nDropSide == 0;
        seen.bActiveForgotten = m_site.GetActiveButton() == nullptr;
        // The bar lays its buttons out and paints them, the new one in the old one's place.
        m_bar.DoRecalcLayout();
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        m_bar.m_xLastOver = -1;
        m_bar.m_yLastOver = -1;
    };
    bool bOk = true;
    auto step = [&](bool bReached, const char* strWhat) {
        if (!bReached) {
            ADD_FAILURE() << "the gesture stopped at: " << strWhat;
            bOk = false;
        }
        return bOk;
    };
    const POINT ptPress = cb3drag::ButtonCentre(m_bar, 1);
    const POINT ptOwnRight = cb3drag::ButtonRightPart(m_bar, 1);
    const POINT ptOther = cb3drag::ButtonCentre(m_bar, 0);
    const HWND hFrame = m_frame.GetSafeHwnd();
    auto driver = [&] {
        if (!step(scrolltest::MouseTo(ptPress), "the press point"))
            return;
        scrolltest::MouseButton(false);
        if (!step(scrolltest::WaitFor([&] { return m_bar.m_pDragButton != nullptr; }), "the press"))
            return scrolltest::MouseButton(true);
        if (!step(cb3drag::MoveOnUntilTheDragStarts(m_site, ptPress), "the drag start"))
            return scrolltest::MouseButton(true);
        // The drag loop takes over once the mouse left the pressed button: over the first
        // button, then back over the pressed button's own right part, where the drag loop
        // makes it the drop target.
        if (!step(cb3drag::MoveUntilAskedAt(m_bar, ptOther), "the drag loop over the first button"))
            return scrolltest::MouseButton(true);
        if (!step(cb3drag::MoveUntilAskedAt(m_bar, ptOwnRight), "the drag loop over the button's right part"))
            return scrolltest::MouseButton(true);
        if (!step(call.RunOn(hFrame, replace), "the change of the command inside the drag"))
            return scrolltest::MouseButton(true);
        // On to the end point, asked there by the drag loop, and released.
        POINT ptEnd = cb3drag::ButtonRightPart(m_bar, c.nEndIndex);
        if (ptEnd.x == ptOwnRight.x && ptEnd.y == ptOwnRight.y)
            --ptEnd.x;
        step(cb3drag::MoveUntilAskedAt(m_bar, ptEnd), "the drag loop asking the bar at the end point");
        scrolltest::MouseButton(true);
    };
    const bool bDone = scrolltest::DriveWhilePumping(
        driver, [&] { return !m_site.m_bDragging.load() && ::GetKeyState(VK_LBUTTON) >= 0; });
    ASSERT_TRUE(bOk && bDone);
    EXPECT_EQ(1, m_site.m_nDrags.load());
    EXPECT_TRUE(seen.bWasDragSource);
    EXPECT_TRUE(seen.bWasTarget);
    EXPECT_TRUE(seen.bWasActive);
    EXPECT_TRUE(seen.bChanged);
    EXPECT_TRUE(seen.bReleased);
    EXPECT_TRUE(seen.bDragButtonForgotten);
    EXPECT_TRUE(seen.bTargetForgotten);
    EXPECT_TRUE(seen.bActiveForgotten);
    Relayout();
    EXPECT_EQ(c.strLayout, cb3test::ButtonLayout(m_bar));
    EXPECT_EQ(nullptr, m_bar.m_pDragButton);
    EXPECT_EQ(nullptr, m_bar.m_pDropTargetButton);
    EXPECT_EQ(nullptr, m_site.DraggedNodeGet());
}

INSTANTIATE_TEST_SUITE_P(Drags, ReplacedDragSource, ::testing::ValuesIn(kFreedButtonCases),
                         [](const ::testing::TestParamInfo<FreedButtonCase>& info) { return std::string(info.param.strName); });
