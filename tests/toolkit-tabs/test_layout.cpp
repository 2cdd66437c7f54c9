// Tab window measuring and layout on real windows: item sizes, the band, equal lengths in
// fit mode, groups, several rows, the strip buttons, bringing an item into view and the
// window's share of a frame's layout.
#include "TabTestSupport.h"

using tabtest::TabFixture;
using tabtest::Pump;

namespace {

// The base look's margins: 4 before the items, 2 after, 2 across.
const int kBefore = 4, kAfter = 2, kAcross = 2;

// The strip buttons are squares of three quarters of a small caption button plus one, never
// below 12: on the test display (small caption buttons of 15 x 15) 12 px.
const int kButtonSide = 12;

} // namespace

class TabLayout : public TabFixture
{
};

TEST_F(TabLayout, EmptyItemsMeasureTheMinimumAndTextsGrowThem)
{
    CreateTab(__ETWS_ORIENT_TOP);
    CExtTabWnd::TAB_ITEM_INFO* pEmpty = m_tab.InsertItem("");
    EXPECT_EQ(pEmpty->Measure(), CSize(24, 20));
    m_tab.SetOrientation(__ETWS_ORIENT_LEFT);
    EXPECT_EQ(pEmpty->Measure(), CSize(20, 24));
    m_tab.SetOrientation(__ETWS_ORIENT_TOP);
    // A text: icon gap 3, text, 4 more; height text + 4 (at least 20).
    CExtTabWnd::TAB_ITEM_INFO* pText = m_tab.InsertItem("Messwerte und Register");
    const CSize sizeItem = pText->Measure();
    const CSize sizeText = pText->GetLastMeasuredTextSize();
    ASSERT_GT(sizeText.cx, 40);
    EXPECT_EQ(sizeItem.cx, 3 + sizeText.cx + 4);
    EXPECT_EQ(sizeItem.cy, std::max<LONG>(20, sizeText.cy + 4));
    // A line feed makes the text measure over two lines.
    CExtTabWnd::TAB_ITEM_INFO* pTwo = m_tab.InsertItem("Messwerte\nRegister");
    pTwo->Measure();
    EXPECT_GE(pTwo->GetLastMeasuredTextSize().cy, 2 * sizeText.cy - 2);
    EXPECT_LT(pTwo->GetLastMeasuredTextSize().cx, sizeText.cx);
    // On a vertical strip the extents turn.
    m_tab.SetOrientation(__ETWS_ORIENT_RIGHT);
    const CSize sizeVert = pText->Measure();
    EXPECT_EQ(pText->GetLastMeasuredTextSize(), CSize(sizeText.cy, sizeText.cx));
    EXPECT_EQ(sizeVert.cy, 3 + sizeText.cx + 4);
}

TEST_F(TabLayout, SingleRowBandItemsAndScrollRange)
{
    CreateTab(__ETWS_ORIENT_TOP, 300, 60);
    AddItems(6);
    for (int i = 0; i < 6; ++i)
        m_tab.m_mapLength[i] = 80;
    m_tab.m_nThickness = 18;
    Layout();
    const int nButtons = 2 + 2 * (kButtonSide + 2);   // Previous and Next
    const CRect& rcBand = m_tab.GetItemsArea();
    EXPECT_EQ(rcBand, CRect(kBefore, kAcross, 300 - kAfter - nButtons, kAcross + 20));
    EXPECT_EQ(m_tab.GetNearBorderArea(), CRect(0, kAcross + 20, 300, 60));
    EXPECT_EQ(m_tab.GetItemsExtent(), 480);
    EXPECT_EQ(m_tab.GetScrollMaxPos(), 480 - rcBand.Width());
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_tab.GetItemAt(i)->GetItemRect(), CRect(80 * i, rcBand.top, 80 * i + 80, rcBand.bottom)) << i;
    EXPECT_EQ(m_tab.GetVisibleFirst(), 0);
    // The last visible item is the last whose near edge is within band length + 8: the band
    // is 264 long, item 3 starts at 240, item 4 at 320.
    EXPECT_EQ(rcBand.Width(), 264);
    EXPECT_EQ(m_tab.GetVisibleLast(), 3);
    // Scrolled to the end, the first visible item changes.
    m_tab.SetScrollPos(100000, true);
    EXPECT_EQ(m_tab.GetScrollPos(), m_tab.GetScrollMaxPos());
    EXPECT_EQ(m_tab.GetVisibleLast(), 5);
    EXPECT_EQ(m_tab.GetVisibleFirst(), m_tab.GetScrollMaxPos() / 80);
}

TEST_F(TabLayout, BottomAndRightStripsTakeTheFarEdge)
{
    CreateTab(__ETWS_ORIENT_BOTTOM, 300, 60);
    AddItems(1);
    m_tab.m_nThickness = 18;
    Layout();
    EXPECT_EQ(m_tab.GetItemsArea().bottom, 60 - kAcross);
    EXPECT_EQ(m_tab.GetItemsArea().top, 60 - kAcross - 20);
    EXPECT_EQ(m_tab.GetNearBorderArea(), CRect(0, 0, 300, 60 - kAcross - 20));
    m_tab.SetOrientation(__ETWS_ORIENT_RIGHT, true);
    Pump();
    EXPECT_EQ(m_tab.GetItemsArea().right, 300 - kAcross);
    EXPECT_EQ(m_tab.GetNearBorderArea().right, m_tab.GetItemsArea().left);
    EXPECT_EQ(m_tab.GetItemsArea().top, kBefore);
}

TEST_F(TabLayout, FitModeGivesEveryItemOneLengthAndMarksClippedTexts)
{
    // Band of 100 pixels: 4 + 100 + 2 in a window of 106.
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_EQUAL_WIDTHS, 106, 40);
    AddItems(5);
    const int lengths[] = {60, 20, 24, 40, 30};
    for (int i = 0; i < 5; ++i)
        m_tab.m_mapLength[i] = lengths[i];
    Layout();
    EXPECT_EQ(m_tab.GetItemsArea().Width(), 100);
    EXPECT_TRUE(m_tab.AreItemsShrunk());
    EXPECT_EQ(m_tab.GetScrollMaxPos(), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_tab.GetItemAt(i)->GetItemRect().Width(), 24) << i;
        EXPECT_EQ(m_tab.GetItemAt(i)->IsTextClipped(), lengths[i] > 24) << i;
    }
    // No scroll buttons in fit mode.
    EXPECT_TRUE(m_tab.GetButtonRect(__ETWH_BUTTON_LEFTUP).IsRectEmpty());
    EXPECT_TRUE(m_tab.GetButtonRect(__ETWH_BUTTON_RIGHTDOWN).IsRectEmpty());
    // Items that fit keep their lengths unless bit 13 asks for equal lengths anyway.
    m_tab.RemoveItems(2, 3);
    Layout();
    EXPECT_EQ(m_tab.GetItemAt(0)->GetItemRect().Width(), 60);
    EXPECT_FALSE(m_tab.AreItemsShrunk());
    m_tab.ModifyTabWndStyle(0, __ETWS_FULL_WIDTH, true);
    Pump();
    EXPECT_EQ(m_tab.GetItemAt(0)->GetItemRect().Width(), 50);
    EXPECT_EQ(m_tab.GetItemAt(1)->GetItemRect().Width(), 50);
    EXPECT_TRUE(m_tab.GetItemAt(0)->IsTextClipped());
    EXPECT_FALSE(m_tab.GetItemAt(1)->IsTextClipped());
}

TEST_F(TabLayout, GroupsAreSeparatedAndShowOnlyTheActiveItemsText)
{
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_GROUPED, 600, 40);
    // Group 0: items 0-2 (item 1 active, a long text); group 1: items 3-4.
    for (int i = 0; i < 5; ++i)
        m_tab.InsertItem(i == 1 ? "WWWWWWWWWWWWWWWW" : "", tabtest::kNoIcon, (i == 0 || i == 3) ? __ETWI_GROUP_START : 0, -1, i);
    m_tab.GetItemAt(1)->ModifyStyle(0, __ETWI_IN_GROUP_ACTIVE);
    m_tab.GetItemAt(3)->ModifyStyle(0, __ETWI_IN_GROUP_ACTIVE);
    // Expanded lengths of group 0: 24, 80 (active), 30.
    m_tab.m_mapLength = {{0, 24}, {1, 80}, {2, 30}, {3, 40}, {4, 24}};
    Layout();
    const int nText = m_tab.GetItemAt(1)->GetLastMeasuredTextSize().cx;
    ASSERT_GE(nText, 50);   // so that the active item's collapsed length (80 - text) stays below 30
    // Only the active item keeps its text size.
    EXPECT_EQ(m_tab.GetItemAt(0)->GetLastMeasuredTextSize(), CSize(0, 0));
    EXPECT_EQ(m_tab.GetItemAt(2)->GetLastMeasuredTextSize(), CSize(0, 0));
    // Group 0 takes 30 x 2 + 80; group 1 (40 active, 24) takes 40 + 40 after 20 pixels.
    EXPECT_EQ(m_tab.GetItemsExtent(), 10 + (30 * 2 + 80) + 20 + (40 + 40));
    const int expectedLeft[] = {0, 30, 110, 160, 200};
    const int expectedWidth[] = {30, 80, 30, 40, 40};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_tab.GetItemAt(i)->GetItemRect().left, expectedLeft[i]) << i;
        EXPECT_EQ(m_tab.GetItemAt(i)->GetItemRect().Width(), expectedWidth[i]) << i;
    }
}

TEST_F(TabLayout, MultiRowPlacesTheSelectedRowNearestThePage)
{
    // Rows of 100 available pixels (no buttons in multi-row without list, help or close).
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_MULTI_ROW | __ETWS_SHOW_BTN_SCROLL_HOME | __ETWS_SHOW_BTN_SCROLL_END, 100, 100);
    AddItems(5);
    for (int i = 0; i < 5; ++i)
        m_tab.m_mapLength[i] = 40;
    m_tab.m_nThickness = 20;
    m_tab.SelectionSet(0);
    Layout();
    // Rows: {0, 1}, {2, 3}, {4}; the selected row goes last (nearest the page below).
    EXPECT_TRUE(m_tab.GetItemAt(1)->IsRowEnd());
    EXPECT_TRUE(m_tab.GetItemAt(3)->IsRowEnd());
    EXPECT_FALSE(m_tab.GetItemAt(4)->IsRowEnd());
    EXPECT_EQ(m_tab.GetItemAt(2)->GetItemRect().top, kAcross);
    EXPECT_EQ(m_tab.GetItemAt(4)->GetItemRect().top, kAcross + 20);
    EXPECT_EQ(m_tab.GetItemAt(0)->GetItemRect().top, kAcross + 40);
    EXPECT_EQ(m_tab.GetItemAt(1)->GetItemRect(), CRect(40, kAcross + 40, 80, kAcross + 60));
    EXPECT_EQ(m_tab.GetItemsArea().Height(), 60);
    EXPECT_EQ(m_tab.GetVisibleFirst(), 0);
    EXPECT_EQ(m_tab.GetVisibleLast(), 4);
    // Never Home or End, nor scrolling, in several rows.
    EXPECT_TRUE(m_tab.GetButtonRect(__ETWH_BUTTON_SCROLL_HOME).IsRectEmpty());
    EXPECT_TRUE(m_tab.GetButtonRect(__ETWH_BUTTON_SCROLL_END).IsRectEmpty());
    EXPECT_EQ(m_tab.GetScrollMaxPos(), 0);
    // Bottom strips put the selected row first.
    m_tab.SetOrientation(__ETWS_ORIENT_BOTTOM, true);
    Pump();
    EXPECT_EQ(m_tab.GetItemAt(0)->GetItemRect().top, kAcross);
    EXPECT_EQ(m_tab.GetItemAt(2)->GetItemRect().top, kAcross + 20);
    EXPECT_EQ(m_tab.GetItemAt(4)->GetItemRect().top, kAcross + 40);
}

TEST_F(TabLayout, StripButtonsAreEnabledByTheScrollPosition)
{
    CreateTab(__ETWS_ORIENT_TOP | __ETWS_SHOW_BTN_SCROLL_HOME | __ETWS_SHOW_BTN_SCROLL_END | __ETWS_SHOW_BTN_HELP
                  | __ETWS_SHOW_BTN_CLOSE | __ETWS_SHOW_BTN_TAB_LIST,
              400, 40);
    ASSERT_EQ(15, ::GetSystemMetrics(SM_CXSMSIZE));
    ASSERT_EQ(15, ::GetSystemMetrics(SM_CYSMSIZE));
    const int s = kButtonSide;
    CSize size;
    m_tab.GetButtonSize(size, nullptr, 0);
    EXPECT_EQ(size, CSize(s, s));
    EXPECT_GE(s, 12);
    AddItems(2);
    for (int i = 0; i < 2; ++i)
        m_tab.m_mapLength[i] = 50;
    Layout();
    const DWORD dwEnableBits = __ETWS_ENABLED_BTN_UP | __ETWS_ENABLED_BTN_DOWN | __ETWS_ENABLED_BTN_SCROLL_HOME
        | __ETWS_ENABLED_BTN_SCROLL_END;
    EXPECT_EQ(m_tab.GetTabWndStyle() & dwEnableBits, DWORD(0));
    // From the far end: Close, Tabs list, Help, End, Next, Previous, Home; each s + 2 apart.
    const int nFar = 400 - kAfter - 2;
    const int order[] = {__ETWH_BUTTON_CLOSE, __ETWH_BUTTON_TAB_LIST, __ETWH_BUTTON_HELP, __ETWH_BUTTON_SCROLL_END,
                         __ETWH_BUTTON_RIGHTDOWN, __ETWH_BUTTON_LEFTUP, __ETWH_BUTTON_SCROLL_HOME};
    for (int i = 0; i < 7; ++i) {
        const CRect rc = m_tab.GetButtonRect(order[i]);
        EXPECT_EQ(rc.right, nFar - i * (s + 2)) << order[i];
        EXPECT_EQ(rc.Width(), s) << order[i];
    }
    EXPECT_EQ(m_tab.GetItemsArea().right, 400 - kAfter - (2 + 7 * (s + 2)));
    // With bit 14 the scroll buttons hide while nothing scrolls.
    m_tab.ModifyTabWndStyle(0, __ETWS_AUTOHIDE_SCROLL, true);
    Pump();
    EXPECT_TRUE(m_tab.GetButtonRect(__ETWH_BUTTON_LEFTUP).IsRectEmpty());
    EXPECT_FALSE(m_tab.GetButtonRect(__ETWH_BUTTON_CLOSE).IsRectEmpty());
    // Many items scroll: in the middle every scroll button is enabled.
    AddItems(10);
    for (int i = 0; i < 12; ++i)
        m_tab.m_mapLength[i] = 50;
    Layout();
    ASSERT_GT(m_tab.GetScrollMaxPos(), 100);
    EXPECT_FALSE(m_tab.GetButtonRect(__ETWH_BUTTON_LEFTUP).IsRectEmpty());
    EXPECT_EQ(m_tab.GetTabWndStyle() & dwEnableBits, DWORD(__ETWS_ENABLED_BTN_DOWN | __ETWS_ENABLED_BTN_SCROLL_END));
    m_tab.SetScrollPos(50, true);
    Pump();
    EXPECT_EQ(m_tab.GetTabWndStyle() & dwEnableBits, dwEnableBits);
    m_tab.SetScrollPos(m_tab.GetScrollMaxPos(), true);
    Pump();
    EXPECT_EQ(m_tab.GetTabWndStyle() & dwEnableBits, DWORD(__ETWS_ENABLED_BTN_UP | __ETWS_ENABLED_BTN_SCROLL_HOME));
    // Setting fit mode resets the scroll position and removes the scroll buttons.
    m_tab.ModifyTabWndStyle(0, __ETWS_EQUAL_WIDTHS, true);
    Pump();
    EXPECT_EQ(m_tab.GetScrollPos(), 0);
    EXPECT_TRUE(m_tab.GetButtonRect(__ETWH_BUTTON_RIGHTDOWN).IsRectEmpty());
    EXPECT_TRUE(m_tab.GetButtonRect(__ETWH_BUTTON_SCROLL_HOME).IsRectEmpty());
}

TEST_F(TabLayout, EnsureItemVisibleScrollsOnlyPastSixPixels)
{
    CreateTab(__ETWS_ORIENT_TOP, 300, 40);
    AddItems(10);
    for (int i = 0; i < 10; ++i)
        m_tab.m_mapLength[i] = 50;
    Layout();
    const int nBand = m_tab.GetItemsArea().Width();
    ASSERT_GT(m_tab.GetScrollMaxPos(), 200);
    // Item k's far edge lies 50 (k + 1) - position beyond the band start.
    auto farBeyond = [&](int k) { return 50 * (k + 1) - m_tab.GetScrollPos() - nBand; };
    // Item k is the first whose far edge lies more than 10 pixels beyond the band at 0.
    const int k = (nBand + 10) / 50;
    const int nFarK = 50 * (k + 1);
    // A position that leaves its far edge 3 pixels beyond the band end: nothing moves.
    m_tab.SetScrollPos(nFarK - nBand - 3, true);
    ASSERT_EQ(farBeyond(k), 3);
    EXPECT_TRUE(m_tab.EnsureItemVisible(k, true));
    EXPECT_EQ(farBeyond(k), 3);
    // 10 beyond: scrolls until the far edge meets the band end.
    m_tab.SetScrollPos(nFarK - nBand - 10, true);
    EXPECT_TRUE(m_tab.EnsureItemVisible(k, true));
    EXPECT_EQ(farBeyond(k), 0);
    // Before the band start: 6 more pixels of the item before it show.
    m_tab.SetScrollPos(200, true);
    EXPECT_TRUE(m_tab.EnsureItemVisible(1, true));
    EXPECT_EQ(m_tab.GetScrollPos(), 50 - 6);
    // The last item: within the maximum.
    EXPECT_TRUE(m_tab.EnsureItemVisible(9, true));
    EXPECT_EQ(m_tab.GetScrollPos(), m_tab.GetScrollMaxPos());
    // An invisible item answers false and moves nothing.
    m_tab.GetItemAt(5)->VisibleSet(false);
    Layout();
    const int nPos = m_tab.GetScrollPos();
    EXPECT_FALSE(m_tab.EnsureItemVisible(5, true));
    EXPECT_EQ(m_tab.GetScrollPos(), nPos);
}

TEST_F(TabLayout, CalcLayoutInRectAnswersTheItemsAreaOfThatRectangle)
{
    CreateTab(__ETWS_ORIENT_TOP, 200, 40);
    AddItems(2);
    m_tab.m_nThickness = 18;
    Layout();
    CRect rcOut;
    m_tab.CalcLayoutInRect(rcOut, CRect(0, 0, 500, 300));
    EXPECT_EQ(rcOut.left, kBefore);
    EXPECT_EQ(rcOut.top, kAcross);
    EXPECT_EQ(rcOut.Height(), 20);
    EXPECT_EQ(rcOut.right, 500 - kAfter - (2 + 2 * (kButtonSide + 2)));
    EXPECT_TRUE(m_tab.IsLayoutOutOfDate());
}

TEST_F(TabLayout, FrameLayoutCutsTheStripFromTheParentsRectangle)
{
    CreateTab(__ETWS_ORIENT_TOP, 300, 200);
    AddItems(2);
    m_tab.m_nThickness = 18;
    AFX_SIZEPARENTPARAMS layout{};
    layout.rect = CRect(0, 0, 300, 200);
    ::SendMessageA(m_tab.GetSafeHwnd(), WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    // Items area 20 high, extra space 6 of the base look.
    EXPECT_EQ(CRect(layout.rect), CRect(0, 26, 300, 200));
    EXPECT_EQ(layout.sizeTotal.cy, 26);
    // Left strips in a right-to-left parent take their band from the right edge.
    m_tab.SetOrientation(__ETWS_ORIENT_LEFT);
    ::SetWindowLongA(m_host.GetSafeHwnd(), GWL_EXSTYLE,
                     ::GetWindowLongA(m_host.GetSafeHwnd(), GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    layout = AFX_SIZEPARENTPARAMS{};
    layout.rect = CRect(0, 0, 300, 200);
    ::SendMessageA(m_tab.GetSafeHwnd(), WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(layout.rect.left, 0);
    EXPECT_EQ(layout.rect.right, 300 - (20 + 6 + 2));
    // Without parent sizing the strip takes nothing.
    m_tab.m_bReflectParentSizing = false;
    layout = AFX_SIZEPARENTPARAMS{};
    layout.rect = CRect(0, 0, 300, 200);
    ::SendMessageA(m_tab.GetSafeHwnd(), WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    EXPECT_EQ(CRect(layout.rect), CRect(0, 0, 300, 200));
}

namespace {

// A base look whose tab strips keep other margins before and across their items.
class TabMarginsManager : public CExtPaintManager
{
public:
    void GetTabItemMetrics(CObject*, int& nBefore, int& nAfter, int& nAcross) override
    {
        nBefore = 10;
        nAfter = 2;
        nAcross = 7;
    }
};

} // namespace

// The paint manager's tab margins are where a top strip puts its first item: the base look's
// margins before and across, or the 10 and 7 of a manager that answers those.
TEST_F(TabLayout, PaintManagerMarginsPlaceTheFirstItem)
{
    CreateTab(__ETWS_ORIENT_TOP, 400, 60);
    AddItems(3);
    struct Row { const char* what; CExtPaintManager* pm; int nLeft, nTop; };
    // The base look last: the test leaves it installed as it found it.
    const Row rows[] = {
        { "other margins", new TabMarginsManager, 10, 7 },
        { "base look", new CExtPaintManager, kBefore, kAcross },
    };
    for (const Row& r : rows) {
        g_PaintManagerHolder.InstallPaintManager(r.pm);
        Layout();
        const CRect rc = m_tab.GetItemClientRect(0);
        EXPECT_EQ(r.nLeft, rc.left) << r.what;
        EXPECT_EQ(r.nTop, rc.top) << r.what;
        // The next item follows without a gap.
        EXPECT_EQ(rc.right, m_tab.GetItemClientRect(1).left) << r.what;
    }
}
