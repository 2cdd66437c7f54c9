// The panel bar: its size from the hosted window and the margins, the window kept at the
// inner top-left corner and never resized, no chevron.
#include "toolbar_util.h"

#include <CExtPanelControlBar.h>

using namespace tbtest;

namespace {

class PanelBar : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    CExtPanelControlBar m_bar;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(640, 300));
        ASSERT_TRUE(m_frame.AddBar(m_bar, "Dialogleiste", 0x7400,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
};

} // namespace

TEST_F(PanelBar, WithoutChildItIsJustTheMargins)
{
    EXPECT_EQ(CSize(0, 0), m_bar.GetChildSize());
    EXPECT_EQ(CSize(10, 10), m_bar.CalcPanelSize());
    EXPECT_EQ(CSize(10, 10), m_bar.CalcPanelSizeByMode(0));
    EXPECT_TRUE(m_bar.IsPanelBar());
    EXPECT_FALSE(m_bar.IsContentDragAllowed());
    EXPECT_FALSE(m_bar.IsMultiRowLayout());
    EXPECT_EQ(-1, m_bar.OnHelpHitTestPoint(3, 3));
    EXPECT_EQ(nullptr, m_bar.CreateContentExpandButton());
    const UINT ids[] = {0x8401};
    EXPECT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
    EXPECT_EQ(nullptr, m_bar.GetContentExpandButton());
}

TEST_F(PanelBar, ChildStaysAtTheInnerCornerWithItsOwnSize)
{
    CWnd child;
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "Inhalt", WS_CHILD | WS_VISIBLE,
                             CRect(20, 30, 20 + 120, 30 + 40), &m_bar, 1));
    EXPECT_EQ(CSize(130, 50), m_bar.CalcPanelSize());
    m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
    m_frame.LayoutNow();
    CRect rcChild = RectIn(child.GetSafeHwnd(), m_bar.GetSafeHwnd());
    EXPECT_EQ(CRect(5, 5, 125, 45), rcChild);
    // Docked: the panel plus the 2-pixel frame and the gripper's width.
    const CSize size = m_bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_EQ(50 + 2, size.cy);
    EXPECT_GE(size.cx, 130 + 2);
    // Resizing the bar moves nothing and never resizes the child.
    CRect rcBar;
    m_bar.GetWindowRect(&rcBar);
    m_bar.SetWindowPos(nullptr, 0, 0, rcBar.Width() + 80, rcBar.Height() + 30,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CRect(5, 5, 125, 45), RectIn(child.GetSafeHwnd(), m_bar.GetSafeHwnd()));
    // A child moved away goes back to the corner with the next size change.
    child.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_bar.SetWindowPos(nullptr, 0, 0, rcBar.Width() + 60, rcBar.Height() + 20,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CRect(5, 5, 125, 45), RectIn(child.GetSafeHwnd(), m_bar.GetSafeHwnd()));
    child.DestroyWindow();
}

TEST_F(PanelBar, FloatingAddsNoFrame)
{
    CWnd child;
    ASSERT_TRUE(child.Create(AfxRegisterWndClass(0), "Inhalt", WS_CHILD | WS_VISIBLE,
                             CRect(0, 0, 100, 20), &m_bar, 1));
    m_bar.FloatBar(300, 300, CBRS_ALIGN_TOP);
    ASSERT_TRUE(m_bar.IsFloating());
    EXPECT_EQ(CSize(110, 30), m_bar.CalcLayout(LM_HORZ, -1));
    child.DestroyWindow();
}
