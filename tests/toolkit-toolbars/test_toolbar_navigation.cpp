// Keyboard navigation between the buttons of a tool bar: the arrows pick the nearest button
// wholly beyond the current one, Tab walks the bar's order, and a bar that does not allow
// navigation answers -1.
#include "toolbar_util.h"

#include <CExtBarCheckBoxButton.h>
#include <KeyStateScope.h>

namespace {

// A bar whose lane hook and veto hook a test can set.
class CNavBar : public CExtToolControlBar
{
public:
    bool IsNavigationCandidate(int nCurrent, int nCandidate) const override
    {
        (void)nCurrent;
        return std::find(m_arrLane.begin(), m_arrLane.end(), nCandidate) != m_arrLane.end();
    }
    bool OnNavigateToButton(int nIndex) override
    {
        m_arrAsked.push_back(nIndex);
        return nIndex != m_nVetoed;
    }
    std::vector<int> m_arrLane;
    std::vector<int> m_arrAsked;
    int m_nVetoed = -1;
};

// Two rows of 23 x 22 buttons, 6 pixels apart:
//   row 0 (y 0..22):  0 A (0..23)   1 B (23..46)   2 separator (46..52)   3 C (52..75)
//                     6 F hidden (76..99)
//   row 1 (y 28..50): 4 D (0..23)   5 E (30..53)   7 G (90..113)   8 H (300..323)
class ToolBarNavigation : public ::testing::Test
{
protected:
    CNavBar m_bar;
    void SetUp() override
    {
        struct Place
        {
            UINT nID;
            RECT rc;
        };
        const Place places[] = {
            {0x8401, {0, 0, 23, 22}},   {0x8402, {23, 0, 46, 22}},  {0, {46, 0, 52, 22}},
            {0x8403, {52, 0, 75, 22}},  {0x8404, {0, 28, 23, 50}},  {0x8405, {30, 28, 53, 50}},
            {0x8406, {76, 0, 99, 22}},  {0x8407, {90, 28, 113, 50}}, {0x8408, {300, 28, 323, 50}},
        };
        for (const Place& place : places) {
            auto* pButton = new CExtBarButton(&m_bar, place.nID, 0);
            ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, false));
            pButton->SetRect(place.rc);
        }
        m_bar.SetButtonStyle(6, TBBS_HIDDEN);
        m_bar.m_nNavFlags = 0x06;
    }
};

struct ArrowCase
{
    const char* name;
    UINT nKey;
    int nCurrent;
    int nExpected;
};

const ArrowCase kArrowCases[] = {
    {"RightToTheNeighbour", VK_RIGHT, 0, 1},
    // The separator between B and C is no stop.
    {"RightOverTheSeparator", VK_RIGHT, 1, 3},
    // The hidden F is no stop; G in the next row is the nearest beyond C.
    {"RightPastAHiddenButtonIntoTheNextRow", VK_RIGHT, 3, 7},
    // H lies 210 pixels beyond G: too far to be chosen.
    {"RightNothingNearEnough", VK_RIGHT, 7, -1},
    {"LeftAtTheStart", VK_LEFT, 0, -1},
    {"LeftToTheNeighbour", VK_LEFT, 3, 1},
    {"DownBelow", VK_DOWN, 0, 4},
    // From B (centre x 34) E (centre x 41) is nearer than D (centre x 11).
    {"DownToTheNearestCentre", VK_DOWN, 1, 5},
    {"UpToTheNearestCentre", VK_UP, 5, 1},
    {"UpFromTheTopRow", VK_UP, 3, -1},
    // No button highlighted yet (none, a separator, out of range): the leftmost, the top one
    // of A and D.
    {"NoCurrentGivesTheLeftmost", VK_RIGHT, -1, 0},
    {"SeparatorAsCurrentGivesTheLeftmost", VK_DOWN, 2, 0},
    {"OutOfRangeGivesTheLeftmost", VK_LEFT, 99, 0},
    {"KeysOtherThanArrowsAndTab", VK_ESCAPE, 0, -1},
};

class ToolBarArrowNavigation : public ToolBarNavigation, public ::testing::WithParamInterface<ArrowCase>
{
};

} // namespace

TEST_P(ToolBarArrowNavigation, PicksTheNearestButtonBeyond)
{
    const ArrowCase& c = GetParam();
    EXPECT_EQ(c.nExpected, m_bar.GetNextNavigableButton(c.nKey, c.nCurrent));
}

INSTANTIATE_TEST_SUITE_P(Cases, ToolBarArrowNavigation, ::testing::ValuesIn(kArrowCases),
                         [](const ::testing::TestParamInfo<ArrowCase>& info) { return std::string(info.param.name); });

TEST_F(ToolBarNavigation, EachArrowAxisNeedsItsOwnFlag)
{
    // Only left and right allowed: up and down stay on the current button.
    m_bar.m_nNavFlags = 0x02;
    EXPECT_EQ(1, m_bar.GetNextNavigableButton(VK_RIGHT, 0));
    EXPECT_EQ(0, m_bar.GetNextNavigableButton(VK_DOWN, 0));
    // Only up and down allowed.
    m_bar.m_nNavFlags = 0x04;
    EXPECT_EQ(4, m_bar.GetNextNavigableButton(VK_DOWN, 0));
    EXPECT_EQ(0, m_bar.GetNextNavigableButton(VK_RIGHT, 0));
    // A plain tool bar (only the drop-down bit, which is no navigation flag) answers -1
    // without asking the bar about any button.
    m_bar.m_arrAsked.clear();
    m_bar.m_nNavFlags = 0x01;
    for (UINT nKey : {UINT(VK_TAB), UINT(VK_LEFT), UINT(VK_UP), UINT(VK_RIGHT), UINT(VK_DOWN)})
        EXPECT_EQ(-1, m_bar.GetNextNavigableButton(nKey, 0)) << nKey;
    EXPECT_TRUE(m_bar.m_arrAsked.empty());
}

TEST_F(ToolBarNavigation, TabWalksTheBarOrderAndWraps)
{
    std::vector<int> arrIndexes;
    ASSERT_TRUE(m_bar.CollectNavigableButtons(arrIndexes));
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 5, 7, 8}), arrIndexes);
    {
        telvtest::KeyStateScope shift({VK_SHIFT, VK_LSHIFT}, false);
        EXPECT_EQ(1, m_bar.GetNextNavigableButton(VK_TAB, 0));
        EXPECT_EQ(3, m_bar.GetNextNavigableButton(VK_TAB, 1));
        EXPECT_EQ(7, m_bar.GetNextNavigableButton(VK_TAB, 5));
        EXPECT_EQ(0, m_bar.GetNextNavigableButton(VK_TAB, 8));
        EXPECT_EQ(0, m_bar.GetNextNavigableButton(VK_TAB, -1));
    }
    {
        telvtest::KeyStateScope shift({VK_SHIFT, VK_LSHIFT});
        EXPECT_EQ(8, m_bar.GetNextNavigableButton(VK_TAB, 0));
        EXPECT_EQ(1, m_bar.GetNextNavigableButton(VK_TAB, 3));
    }
}

TEST_F(ToolBarNavigation, NothingNavigableAnswersMinusOne)
{
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
        m_bar.SetButtonStyle(i, m_bar.GetButtonStyle(i) | TBBS_HIDDEN);
    std::vector<int> arrIndexes{42};
    EXPECT_FALSE(m_bar.CollectNavigableButtons(arrIndexes));
    EXPECT_TRUE(arrIndexes.empty());
    EXPECT_EQ(-1, m_bar.GetNextNavigableButton(VK_TAB, -1));
    EXPECT_EQ(-1, m_bar.GetNextNavigableButton(VK_RIGHT, -1));
}

TEST_F(ToolBarNavigation, LaneAndClassPassesComeFirstAndTheBarHasTheLastWord)
{
    // D lies nearest below A, but the bar puts only G and H in A's lane: G is taken.
    m_bar.m_arrLane = {7, 8};
    EXPECT_EQ(7, m_bar.GetNextNavigableButton(VK_DOWN, 0));
    // A check-box button in the lane loses the first pass to a button of A's own class...
    auto* pCheck = new CExtBarCheckBoxButton(&m_bar, 0x8409);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pCheck, false));
    pCheck->SetRect(CRect(23, 28, 29, 50));
    m_bar.m_arrLane = {7, 9};
    EXPECT_EQ(7, m_bar.GetNextNavigableButton(VK_DOWN, 0));
    // ...and wins the second pass when no button of A's class is in the lane.
    m_bar.m_arrLane = {9};
    EXPECT_EQ(9, m_bar.GetNextNavigableButton(VK_DOWN, 0));
    // Outside every lane the nearest button of any class counts.
    m_bar.m_arrLane.clear();
    EXPECT_EQ(4, m_bar.GetNextNavigableButton(VK_DOWN, 0));
    // The bar is asked about the button found and may refuse it.
    m_bar.m_arrAsked.clear();
    m_bar.m_nVetoed = 4;
    EXPECT_EQ(-1, m_bar.GetNextNavigableButton(VK_DOWN, 0));
    EXPECT_EQ(std::vector<int>{4}, m_bar.m_arrAsked);
}
