// The tool bar's button collection and layout: insertion before the chevron and the
// refusals, replacing a button, a docked bar that hides what does not fit into the chevron's
// list, a floating bar's wrap width, and the chevron itself.
#include "toolbar_util.h"

#include <CExtBarMdiDocButton.h>

#include <string>

using namespace tbtest;

namespace {

class ToolBarLayout : public ToolBarFixture
{
protected:
    // A list of buttons as "1 2 | 4" (command ids in hex, '|' for a separator).
    static std::string Describe(const std::vector<CExtBarButton*>& arr)
    {
        std::string s;
        for (CExtBarButton* p : arr) {
            if (!s.empty())
                s += " ";
            if (p->IsSeparator()) {
                s += "|";
            } else {
                char buf[16];
                sprintf(buf, "%X", p->GetCmdID(false));
                s += buf;
            }
        }
        return s;
    }
    // The chevron's hidden list.
    std::string Hidden()
    {
        CExtBarContentExpandButton* pChevron = m_bar.GetContentExpandButton();
        return pChevron != nullptr ? Describe(pChevron->GetButtons()) : "(no chevron)";
    }
    // The visible buttons in bar order (the chevron is left out).
    std::string Visible()
    {
        std::vector<CExtBarButton*> arr;
        for (int i = 0; i < m_bar.GetButtonsCount(); ++i) {
            CExtBarButton* p = m_bar.GetButton(i);
            if (p != m_bar.GetContentExpandButton() && p->IsVisible())
                arr.push_back(p);
        }
        return Describe(arr);
    }
    void AddSized(UINT nID, int cx, int cy = 22)
    {
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, nID == 0 ? new CExtBarButton(&m_bar, 0, 0)
                                                          : new CSizedButton(&m_bar, nID, cx, cy),
                                             false));
    }
};

// Counts its destructions.
class CCountedButton : public CExtBarButton
{
public:
    CCountedButton(CExtToolControlBar* pBar, UINT nID, int* pnDeleted)
        : CExtBarButton(pBar, nID, 0), m_pnDeleted(pnDeleted)
    {
    }
    ~CCountedButton() override { ++*m_pnDeleted; }
    int* m_pnDeleted;
};

} // namespace

TEST_F(ToolBarLayout, InsertionStaysBeforeTheChevronAndRefusesWhatItMust)
{
    const UINT ids[] = {0x8201, 0, 0x8202};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 3));
    ASSERT_EQ(4, m_bar.GetButtonsCount());
    CExtBarContentExpandButton* pChevron = m_bar.GetContentExpandButton();
    ASSERT_NE(nullptr, pChevron);
    EXPECT_TRUE(m_bar.IsContentExpandButton(3));
    EXPECT_TRUE(m_bar.GetButton(1)->IsSeparator());

    EXPECT_TRUE(m_bar.InsertButton(-1, 0x8203, false));
    EXPECT_TRUE(m_bar.InsertButton(m_bar.GetButtonsCount(), 0x8204, false));
    ASSERT_EQ(6, m_bar.GetButtonsCount());
    EXPECT_EQ(0x8203u, m_bar.GetButtonID(3));
    EXPECT_EQ(0x8204u, m_bar.GetButtonID(4));
    EXPECT_EQ(pChevron, m_bar.GetButton(5));
    EXPECT_FALSE(m_bar.InsertButton(m_bar.GetButtonsCount() + 1, 0x8205, false));

    CExtBarButton* pOwn = m_bar.GetButton(0);
    EXPECT_FALSE(m_bar.InsertButtonObject(0, pOwn, false));   // already in the bar
    EXPECT_FALSE(m_bar.RemoveButton(5, false));               // the chevron
    EXPECT_FALSE(m_bar.RemoveButton(6, false));
    EXPECT_EQ(6, m_bar.GetButtonsCount());

    m_bar.m_nHoverIndex = 2;
    m_bar.m_nPressedIndex = 1;
    EXPECT_TRUE(m_bar.RemoveButton(0, false));
    EXPECT_EQ(-1, m_bar.GetHoverButton());
    EXPECT_EQ(-1, m_bar.GetPressedButton());
    EXPECT_EQ(-1, m_bar.GetMenuTrackingButton());
    EXPECT_EQ(0u, m_bar.GetButtonID(99));
    EXPECT_EQ(0u, m_bar.GetButtonStyle(-1));
    EXPECT_TRUE(m_bar.GetButtonRect(99).IsRectEmpty());
    EXPECT_EQ(nullptr, m_bar.GetButton(99));

    // No ids at all: an empty bar, not even a chevron.
    EXPECT_TRUE(m_bar.SetButtonsFromIds(nullptr, 0));
    EXPECT_EQ(0, m_bar.GetButtonsCount());
    EXPECT_EQ(nullptr, m_bar.GetContentExpandButton());
    EXPECT_TRUE(m_bar.SetButtonsFromIds(ids, 0));
    EXPECT_EQ(0, m_bar.GetButtonsCount());
}

TEST_F(ToolBarLayout, SetButtonCommandDisposesOfTheReplacedButton)
{
    int nDeleted = 0;
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, new CCountedButton(&m_bar, 0x8210, &nDeleted), false));
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    m_bar.m_nHoverIndex = 0;
    EXPECT_TRUE(m_bar.SetButtonCommand(0, 0x8211));
    EXPECT_EQ(1, nDeleted);
    EXPECT_EQ(0x8211u, m_bar.GetButtonID(0));
    EXPECT_EQ(&m_bar, m_bar.GetButton(0)->GetBar());
    EXPECT_EQ(-1, m_bar.GetHoverButton());
    EXPECT_EQ(2, m_bar.GetButtonsCount());
    // The chevron's place and places without a button are refused.
    EXPECT_FALSE(m_bar.SetButtonCommand(1, 0x8212));
    EXPECT_FALSE(m_bar.SetButtonCommand(5, 0x8212));
    EXPECT_TRUE(m_bar.IsContentExpandButton(1));
}

TEST_F(ToolBarLayout, DockedBarTooNarrowHidesIntoTheChevronInBarOrder)
{
    // 40 | 60 sep 20 60 10, room for 76 pixels beside the 11-pixel chevron.
    AddSized(0x8221, 40);
    AddSized(0x8222, 60);
    AddSized(0, 6);
    AddSized(0x8223, 20);
    AddSized(0x8224, 60);
    AddSized(0x8225, 10);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    DockTop();
    SetClientWidth(76 + 11);
    EXPECT_EQ("8221 | 8223 8225", Visible());
    EXPECT_EQ("8222 | 8224", Hidden());
    const CRect rcChevron = m_bar.GetContentExpandButton()->GetRect();
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.right, rcChevron.right);
    EXPECT_EQ(11, rcChevron.Width());
    EXPECT_EQ(rcClient.Height(), rcChevron.Height());
    // The visible buttons follow each other without gaps.
    EXPECT_EQ(40, m_bar.GetButtonRect(2).left);
    EXPECT_EQ(46, m_bar.GetButtonRect(3).left);
    EXPECT_EQ(66, m_bar.GetButtonRect(5).left);

    // Wide enough again: nothing hidden.
    SetClientWidth(300);
    EXPECT_EQ("8221 8222 | 8223 8224 8225", Visible());
    EXPECT_EQ("", Hidden());
}

TEST_F(ToolBarLayout, OverflowDropsTrailingSeparatorsAndRunsStayInOrder)
{
    // 40 sep 60 60: only the first button fits, the separator behind it goes too.
    AddSized(0x8231, 40);
    AddSized(0, 6);
    AddSized(0x8232, 60);
    AddSized(0x8233, 60);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    DockTop();
    SetClientWidth(50 + 11);
    EXPECT_EQ("8231", Visible());
    EXPECT_EQ("8232 8233", Hidden());
}

TEST_F(ToolBarLayout, DockedButtonsAreCentredAcrossTheBar)
{
    AddSized(0x8241, 30, 30);
    AddSized(0x8242, 30, 16);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    DockTop();
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    EXPECT_EQ((rcClient.Height() - 30) / 2, m_bar.GetButtonRect(0).top);
    EXPECT_EQ((rcClient.Height() - 16) / 2, m_bar.GetButtonRect(1).top);
}

TEST_F(ToolBarLayout, FloatingBarTakesTheSmallestWidthWithTheSameRowCount)
{
    const UINT ids[] = {0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 6));
    m_bar.FloatBar(300, 300, CBRS_ALIGN_TOP);
    ASSERT_TRUE(m_bar.IsFloating());
    // 98 pixels inside the borders hold four 23-pixel buttons: two rows; three a row give
    // two rows too.
    m_bar.CalcDynamicLayout(100, LM_HORZ);
    const int nType = m_bar.GetLayoutType();
    ASSERT_EQ(2, nType);
    std::string sWraps;
    for (int i = 0; i < 6; ++i)
        sWraps += m_bar.GetButton(i)->IsWrap(nType) ? "1" : "0";
    EXPECT_EQ("001000", sWraps);
    // The floating bar never shows the chevron.
    m_bar.DoRecalcLayout();
    EXPECT_FALSE(m_bar.GetContentExpandButton()->IsVisible());
    EXPECT_TRUE(m_bar.GetButton(3)->IsVisible());
}

TEST_F(ToolBarLayout, ChevronMeasuresElevenAndTellsWhereTheButtonsAre)
{
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    CExtBarContentExpandButton* pChevron = m_bar.GetContentExpandButton();
    CClientDC dc(&m_bar);
    EXPECT_EQ(CSize(11, 22), pChevron->CalculateLayout(dc, CSize(23, 22), true));
    EXPECT_EQ(CSize(23, 11), pChevron->CalculateLayout(dc, CSize(23, 22), false));
    EXPECT_FALSE(pChevron->IsSeparator());
    EXPECT_EQ(UINT(-66), pChevron->GetCmdID(false));
    EXPECT_EQ(-1, pChevron->OnToolHitTest(CPoint(0, 0), nullptr));
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(0xE001, pChevron->OnToolHitTest(CPoint(0, 0), &ti));
    EXPECT_EQ(0xE001u, ti.uId);
    ASSERT_NE(nullptr, ti.lpszText);
    EXPECT_STREQ("Where are buttons?", ti.lpszText);
    ::free(ti.lpszText);
}

TEST_F(ToolBarLayout, LeadingSeparatorIsHiddenForGood)
{
    const UINT ids[] = {0, 0x8261, 0, 0, 0x8262};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 5));
    DockTop();
    EXPECT_NE(0u, m_bar.GetButtonStyle(0) & TBBS_HIDDEN);
    EXPECT_FALSE(m_bar.GetButton(0)->IsVisible());
    EXPECT_TRUE(m_bar.GetButton(2)->IsVisible());
    EXPECT_FALSE(m_bar.GetButton(3)->IsVisible());   // the second of two in a row
}

TEST_F(ToolBarLayout, DockedGripperStandsAtTheLeadingEdgeAndTheButtonsGetTheirWholeSize)
{
    // Docked in a row the gripper is a strip at the left edge; in a column it lies across
    // the top. The bar's size leaves room for every button beside (or below) it.
    AddSized(0x8271, 40, 30);
    AddSized(0, 6);
    AddSized(0x8272, 50, 30);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    struct Case {
        UINT nDockBar;
        bool bRow;
    } cases[] = {{AFX_IDW_DOCKBAR_TOP, true}, {AFX_IDW_DOCKBAR_LEFT, false}};
    for (const Case& c : cases) {
        m_frame.DockControlBar(&m_bar, c.nDockBar);
        m_frame.LayoutNow();
        CRect rcWindow, rcClient;
        m_bar.GetWindowRect(&rcWindow);
        m_bar.GetClientRect(&rcClient);
        m_bar.ClientToScreen(&rcClient);
        rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
        const CRect rcGripper = m_bar.GetGripperRect();
        ASSERT_FALSE(rcGripper.IsRectEmpty()) << c.nDockBar;
        if (c.bRow) {
            EXPECT_GT(rcGripper.Height(), rcGripper.Width());
            EXPECT_LE(rcGripper.right, rcClient.left);
            EXPECT_GE(rcClient.Height(), 30);
        } else {
            EXPECT_GT(rcGripper.Width(), rcGripper.Height());
            EXPECT_LE(rcGripper.bottom, rcClient.top);
            EXPECT_GE(rcClient.Width(), 30);
        }
        EXPECT_EQ("8271 | 8272", Visible()) << c.nDockBar;
        EXPECT_EQ("", Hidden()) << c.nDockBar;
    }
}

namespace {

// A bar that aligns its button groups to the right end, as the menu bar does in a
// right-to-left layout.
class CRightAlignedBar : public CExtToolControlBar
{
public:
    bool m_bAligned = false;
    bool IsMdiGroupRightAligned() const override { return m_bAligned; }
};

class RightAlignedLayout : public ToolBarFixtureOf<CRightAlignedBar>
{
};

} // namespace

// Aligned to the right, the group of buttons moves by the client width less 7 and less the
// buttons' widths; not aligned, it stays where the plain layout puts it.
TEST_F(RightAlignedLayout, ButtonGroupMovesToTheRightEndOfTheBar)
{
    const int widths[] = {30, 40, 50};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, new CSizedButton(&m_bar, 0x8251 + static_cast<UINT>(i), widths[i]),
                                             false));
    DockTop();
    SetClientWidth(500);
    // No chevron: the three buttons are the whole group.
    ASSERT_EQ(nullptr, m_bar.GetContentExpandButton());
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    ASSERT_EQ(500, rcClient.Width());
    CRect plain[3];
    for (int i = 0; i < 3; ++i) {
        plain[i] = m_bar.GetButtonRect(i);
        ASSERT_TRUE(m_bar.GetButton(i)->IsVisible()) << i;
        ASSERT_EQ(widths[i], plain[i].Width()) << i;
    }
    struct Case
    {
        const char* strName;
        bool bAligned;
        int nShift;
    };
    const Case cases[] = {{"aligned", true, 500 - 7 - (30 + 40 + 50)}, {"plain again", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        m_bar.m_bAligned = c.bAligned;
        m_bar.DoRecalcLayout();
        for (int i = 0; i < 3; ++i) {
            const CRect rc = m_bar.GetButtonRect(i);
            EXPECT_EQ(plain[i].left + c.nShift, rc.left) << i;
            EXPECT_EQ(plain[i].top, rc.top) << i;
            EXPECT_EQ(widths[i], rc.Width()) << i;
        }
    }
}

namespace {

// An MDI document button of a fixed measured width.
class CSizedDocButton : public CExtBarMdiDocButton
{
public:
    CSizedDocButton(CExtToolControlBar* pBar, int cx) : CExtBarMdiDocButton(pBar, 0, 0), m_cx(cx) {}
    CSize CalculateLayout(CDC&, CSize, bool) override
    {
        m_sizeLayout = CSize(m_cx, 22);
        return m_sizeLayout;
    }
    int m_cx;
};

} // namespace

// Two groups split by an MDI document button: the first group (30 + 40) moves to the right
// end of the bar, the second (50) too, less the document button's width, or less 20 when the
// document button measures no width. The document button itself stays.
TEST_F(RightAlignedLayout, EachGroupAfterADocumentButtonMovesToTheRightEnd)
{
    struct Case
    {
        const char* strName;
        int cxDoc;
        int s;   // the width kept free for the document button
    };
    const Case cases[] = {{"document button 24 wide", 24, 24}, {"document button without width", 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        m_bar.RemoveAllButtons();
        m_bar.m_bAligned = false;
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, new CSizedButton(&m_bar, 0x8251, 30), false));
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, new CSizedButton(&m_bar, 0x8252, 40), false));
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, new CSizedDocButton(&m_bar, c.cxDoc), false));
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, new CSizedButton(&m_bar, 0x8253, 50), false));
        DockTop();
        SetClientWidth(500);
        m_bar.DoRecalcLayout();
        CRect plain[4];
        for (int i = 0; i < 4; ++i)
            plain[i] = m_bar.GetButtonRect(i);
        m_bar.m_bAligned = true;
        m_bar.DoRecalcLayout();
        const int nShift[4] = {500 - 7 - 70, 500 - 7 - 70, 0, 500 - 7 - 50 - c.s};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(plain[i].left + nShift[i], m_bar.GetButtonRect(i).left) << i;
    }
}
