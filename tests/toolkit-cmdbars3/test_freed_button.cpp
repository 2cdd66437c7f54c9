// A tool-bar button that is the source of a customize drag (and its drop target, and the
// site's selected button) gets another command: the bar gives its place a new button and
// deletes the old one. The drag goes on - the mouse moves over the bar, the drag reaches the
// bar and drops - and nothing touches the deleted button. The buttons live in the checking
// allocator's pages, so a use of the deleted one faults at once.
#include "cmdbars3_util.h"

#include <PageHeap.h>

#include <CExtCustomizeCmdTreeNode.h>

#include <framework/controls.h>

#include <optional>

using cb3test::CRecordingSite;
using cb3test::ShownToolBarFixture;

namespace {

// Where the drag is when the command changes, and where the mouse goes then.
struct Case
{
    const char* strName;
    int nMoveTo;              // -1: the mouse stays where the drag was
    bool bDropped;            // the node lands next to the button under the mouse
    const char* strLayout;
};
const Case kCases[] = {
    {"DroppedWhereItWas", -1, false, "1 4 3"},
    {"MovedToTheThirdButton", 2, true, "1 4 3 2"},
};

class ReplacedDragSource : public ShownToolBarFixture, public ::testing::WithParamInterface<Case>
{
protected:
    CRecordingSite m_site;
    std::optional<pageheap::PageHeapScope> m_checked;

    void SetUp() override
    {
        ShownToolBarFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The buttons and their nodes come from the checked pages.
        m_checked.emplace();
        SetThreeButtons(0x8104);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(m_bar.SetCustomizeSite(&m_site));
        Relayout();
        ASSERT_TRUE(cb3test::BindButtonsToTheirNodes(m_bar, m_site));
        m_site.SetCustomizeMode(true);
    }
    void TearDown() override
    {
        m_site.SetCustomizeMode(false);
        ShownToolBarFixture::TearDown();
        m_checked.reset();
    }
    CPoint ScreenAt(int nIndex, bool bRightHalf)
    {
        const CRect rc = m_bar.GetButtonRect(nIndex);
        CPoint pt(bRightHalf ? rc.right - 2 : rc.left + 1, rc.CenterPoint().y);
        m_bar.ClientToScreen(&pt);
        return pt;
    }
};

} // namespace

TEST_P(ReplacedDragSource, TheDeletedButtonIsForgottenAndTheDragGoesOnWithoutIt)
{
    const Case& c = GetParam();
    {
        ASSERT_EQ("1 2 3", cb3test::ButtonLayout(m_bar));
        CExtBarButton* pOld = m_bar.GetButton(1);
        ASSERT_TRUE(pageheap::IsChecked(pOld));
        CExtCustomizeCmdTreeNode* pNode = pOld->GetCmdNode(false);
        ASSERT_NE(nullptr, pNode);
        // The button is the drag source, selected, and the drag is over its own right half.
        pOld->SetCustomizeActiveButton();
        m_bar.m_pDragButton = pOld;
        ASSERT_EQ(2, m_bar.OnCustomizeTargetOver(pNode, ScreenAt(1, true), 0));
        ASSERT_EQ(pOld, m_bar.m_pDropTargetButton);
        ASSERT_EQ(pOld, m_site.GetActiveButton());

        ASSERT_TRUE(m_bar.SetButtonCommand(1, 0x8104));
        ASSERT_TRUE(pageheap::IsReleased(pOld));
        EXPECT_EQ(nullptr, m_bar.m_pDragButton);
        EXPECT_EQ(nullptr, m_bar.m_pDropTargetButton);
        EXPECT_EQ(0, m_bar.m_nDropSide);
        EXPECT_EQ(nullptr, m_site.GetActiveButton());
        Relayout();

        // The mouse moves over the bar; the bar repaints its buttons meanwhile.
        const CPoint ptTo = ScreenAt(c.nMoveTo >= 0 ? c.nMoveTo : 1, true);
        ASSERT_TRUE(scrolltest::MouseTo(ptTo));
        ASSERT_TRUE(tbtest::PumpUntil([&] {
            CPoint pt;
            return ::GetCursorPos(&pt) && pt == ptTo;
        }));
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        tbtest::Pump();
        // The drag loop: where the drag moved to the bar is asked again, then the release
        // drops there and the source hears how it ended.
        int nEffect = 2;
        if (c.nMoveTo >= 0)
            nEffect = m_bar.OnCustomizeTargetOver(pNode, ptTo, 0);
        EXPECT_EQ(c.bDropped, m_bar.OnCustomizeTargetDrop(pNode, ptTo, nEffect));
        m_bar.OnCustomizeSourceDragComplete(nEffect, false, nullptr);
        Relayout();
        EXPECT_EQ(c.strLayout, cb3test::ButtonLayout(m_bar));
    }
}

INSTANTIATE_TEST_SUITE_P(Drags, ReplacedDragSource, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.strName); });
