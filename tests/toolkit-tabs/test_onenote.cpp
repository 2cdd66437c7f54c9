// One-note tab strips: the seven-colour cycle, item colours in their states, the measure of
// end and middle items, the subclassed control's style, and the folder-tab look (pixels of
// the outline, the gradient and the page band in the selected item's colour).
#include "TabTestSupport.h"

#include <CExtTabOneNoteWnd.h>
#include <ExtPaintManager.h>

namespace {

using tabtest::Pump;

// Each channel of the colour lies between those of the two shades.
bool Between(COLORREF clr, COLORREF a, COLORREF b)
{
    auto in = [](int v, int x, int y) { return v >= std::min(x, y) && v <= std::max(x, y); };
    return in(GetRValue(clr), GetRValue(a), GetRValue(b)) && in(GetGValue(clr), GetGValue(a), GetGValue(b))
        && in(GetBValue(clr), GetBValue(a), GetBValue(b));
}

// Records the size each item had before the one-note measure changed it.
class CRecordingOneNote : public CExtTabOneNoteWnd
{
public:
    std::map<int, CSize> m_mapBefore;
    void OnItemMeasured(TAB_ITEM_INFO* pItem, CDC* pDC, CSize& size) override
    {
        m_mapBefore[FindItemIndex(pItem)] = size;
        CExtTabOneNoteWnd::OnItemMeasured(pItem, pDC, size);
    }
};

// A look with one-note colours of its own, each state told apart, that keeps the windows it
// was asked for.
class COwnOneNoteLook : public CExtPaintManager
{
    DECLARE_DYNCREATE(COwnOneNoteLook)
public:
    std::vector<CObject*> m_sources;
    void GetOneNoteTabColors(bool bSelected, bool bHover, bool bEnabled, COLORREF& clrOuter, COLORREF& clrInner,
                             COLORREF& clrLight, COLORREF& clrDark, COLORREF& clrText, CObject* pHelperSrc,
                             LPARAM lParam) override
    {
        (void)lParam;
        m_sources.push_back(pHelperSrc);
        clrOuter = bSelected ? RGB(200, 0, 0) : RGB(0, 150, 0);
        clrInner = RGB(0, 0, 200);
        clrLight = bHover ? RGB(3, 3, 3) : RGB(1, 1, 1);
        clrDark = bHover ? RGB(4, 4, 4) : RGB(2, 2, 2);
        clrText = bEnabled ? RGB(90, 90, 90) : RGB(160, 160, 160);
    }
};
IMPLEMENT_DYNCREATE(COwnOneNoteLook, CExtPaintManager)

class OneNoteTest : public ::testing::Test
{
protected:
    tabtest::BaseLookScope m_look;
    tabtest::HostWnd m_host;
    CRecordingOneNote m_tab;

    void Create(DWORD dwStyle, int cx = 360, int cy = 60)
    {
        btntest::EnsureApp();
        ASSERT_TRUE(m_host.CreateTop(CRect(30, 30, 30 + cx, 30 + cy)));
        ASSERT_TRUE(m_tab.Create(&m_host, CRect(0, 0, cx, cy), 100,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, dwStyle));
    }
    void TearDown() override
    {
        if (m_tab.GetSafeHwnd() != nullptr)
            m_tab.DestroyWindow();
        if (m_host.GetSafeHwnd() != nullptr)
            m_host.DestroyWindow();
        Pump();
    }
    CExtTabOneNoteWnd::TAB_ITEM_INFO_ONENOTE* Item(int n)
    {
        return dynamic_cast<CExtTabOneNoteWnd::TAB_ITEM_INFO_ONENOTE*>(m_tab.GetItemAt(n));
    }
};

TEST_F(OneNoteTest, AutomaticColoursFollowTheSevenColourCycleAndGivenColoursAreKept)
{
    Create(__ETWS_ORIENT_TOP);
    const COLORREF expected[8][2] = {
        {0xF7E6DD, 0xE4A88A}, {0xD5F4FF, 0x69D8FF}, {0xE2F0EA, 0x97C9B7}, {0xE2E1F9, 0x9795EE},
        {0xF5E3EA, 0xDE9EB4}, {0xE8ECE0, 0xAEBA91}, {0xD9E9FC, 0x78B0F6}, {0xF7E6DD, 0xE4A88A},
    };
    for (int i = 0; i < 8; ++i)
        m_tab.InsertItem("Seite");
    for (int i = 0; i < 8; ++i) {
        ASSERT_NE(nullptr, Item(i)) << i;
        EXPECT_EQ(expected[i][0], Item(i)->m_clrBkLight) << i;
        EXPECT_EQ(expected[i][1], Item(i)->m_clrBkDark) << i;
    }
    EXPECT_EQ(8, m_tab.GetNextColorIndex());
    // Own colours: the cycle does not move; one colour missing takes the cycle's pair.
    m_tab.InsertItem("Eigen", tabtest::kNoIcon, 0, 0, 0, RGB(1, 2, 3), RGB(4, 5, 6));
    EXPECT_EQ(RGB(1, 2, 3), Item(0)->m_clrBkLight);
    EXPECT_EQ(RGB(4, 5, 6), Item(0)->m_clrBkDark);
    EXPECT_EQ(8, m_tab.GetNextColorIndex());
    m_tab.InsertItem("Halb", tabtest::kNoIcon, 0, -1, 0, RGB(1, 2, 3), COLORREF(-1));
    EXPECT_EQ(COLORREF(0xD5F4FF), Item(9)->m_clrBkLight);
    EXPECT_EQ(COLORREF(0x69D8FF), Item(9)->m_clrBkDark);
    EXPECT_EQ(9, m_tab.GetNextColorIndex());
    // A moved item keeps its colours; the cycle does not move.
    ASSERT_TRUE(m_tab.MoveItem(0, 5));
    EXPECT_EQ(RGB(1, 2, 3), Item(5)->m_clrBkLight);
    EXPECT_EQ(RGB(4, 5, 6), Item(5)->m_clrBkDark);
    EXPECT_EQ(9, m_tab.GetNextColorIndex());
}

TEST_F(OneNoteTest, ItemColoursInTheirStates)
{
    Create(__ETWS_ORIENT_TOP);
    m_tab.InsertItem("A", tabtest::kNoIcon, 0, -1, 0, RGB(10, 20, 30), RGB(40, 50, 60));
    struct Case {
        int nIndex;
        bool bHover, bEnabled;
        COLORREF clrLight, clrDark, clrText;
    };
    const COLORREF clrFace = ::GetSysColor(COLOR_3DFACE);
    const Case cases[] = {
        {0, false, true, RGB(10, 20, 30), RGB(40, 50, 60), ::GetSysColor(COLOR_BTNTEXT)},
        // Hovered and enabled: the look's hover colours, not the item's.
        {0, true, true, 0xF4E9E9, 0xD9B3B3, 0x800000},
        {0, true, false, RGB(10, 20, 30), RGB(40, 50, 60), ::GetSysColor(COLOR_GRAYTEXT)},
        // No item: the look's own colours.
        {-1, false, true, ::GetSysColor(COLOR_3DHILIGHT), clrFace, ::GetSysColor(COLOR_BTNTEXT)},
    };
    for (const Case& c : cases) {
        COLORREF clrOuter = 1, clrInner = 1, clrLight = 1, clrDark = 1, clrText = 1;
        m_tab.GetItemColors(c.nIndex, false, c.bHover, c.bEnabled, &clrOuter, &clrInner, &clrLight, &clrDark,
                            &clrText);
        EXPECT_EQ(c.clrLight, clrLight) << c.nIndex << c.bHover << c.bEnabled;
        EXPECT_EQ(c.clrDark, clrDark) << c.nIndex << c.bHover << c.bEnabled;
        if (c.nIndex >= 0 || !c.bHover) {
            EXPECT_EQ(c.clrText, clrText) << c.nIndex << c.bHover << c.bEnabled;
        }
        if (c.bHover && c.bEnabled) {
            EXPECT_EQ(COLORREF(0x800000), clrOuter);
            EXPECT_EQ(COLORREF(0x800000), clrInner);
        }
    }
    // The cycle's "no index" pair is the face colour twice.
    COLORREF clrL = 1, clrD = 1;
    CExtTabOneNoteWnd::GetCycleColors(-1, clrL, clrD);
    EXPECT_EQ(clrFace, clrL);
    EXPECT_EQ(clrFace, clrD);
    // Null pointers are skipped.
    COLORREF clrDark = 1;
    m_tab.GetItemColors(0, true, false, true, nullptr, nullptr, nullptr, &clrDark, nullptr);
    EXPECT_EQ(RGB(40, 50, 60), clrDark);
}

TEST_F(OneNoteTest, EndItemsAreSixteenPixelsLongerThanMiddleItems)
{
    for (DWORD dwOrient : {__ETWS_ORIENT_TOP, __ETWS_ORIENT_LEFT}) {
        Create(dwOrient, dwOrient == __ETWS_ORIENT_TOP ? 400 : 60, dwOrient == __ETWS_ORIENT_TOP ? 60 : 400);
        for (const char* s : {"Erste", "Mitte", "Letzte"})
            m_tab.InsertItem(s);
        m_tab.UpdateTabWnd(true);
        Pump();
        const bool bHorz = dwOrient == __ETWS_ORIENT_TOP;
        const int extra[3] = {20, 4, 20};
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(1u, m_tab.m_mapBefore.count(i));
            const CSize before = m_tab.m_mapBefore[i];
            const CSize after = m_tab.GetItemAt(i)->GetLastMeasuredItemSize();
            EXPECT_EQ((bHorz ? before.cx : before.cy) + extra[i], bHorz ? after.cx : after.cy) << i;
            EXPECT_EQ(19, bHorz ? after.cy : after.cx) << i;
        }
        // Alone, an item is an end item.
        m_tab.RemoveItems(1, 2);
        m_tab.m_mapBefore.clear();
        m_tab.UpdateTabWnd(true);
        const CSize before = m_tab.m_mapBefore[0];
        const CSize after = m_tab.GetItemAt(0)->GetLastMeasuredItemSize();
        EXPECT_EQ((bHorz ? before.cx : before.cy) + 20, bHorz ? after.cx : after.cy);
        TearDown();
        m_tab.RemoveAllItems();
        m_tab.m_mapBefore.clear();
    }
}

TEST_F(OneNoteTest, SubclassedControlTakesTheOneNoteStyle)
{
    btntest::EnsureApp();
    ASSERT_TRUE(m_host.CreateTop(CRect(30, 30, 330, 90)));
    ASSERT_TRUE(CExtTabWnd::RegisterTabWndClass());
    HWND hWnd = ::CreateWindowExA(0, "ZidiZAZ-TabWindow", "", WS_CHILD | WS_VISIBLE | __ETWS_ORIENT_BOTTOM, 0, 0,
                                  300, 60, m_host.GetSafeHwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hWnd);
    ASSERT_TRUE(m_tab.SubclassWindow(hWnd));
    EXPECT_EQ(0x405340u, m_tab.GetTabWndStyle());
    EXPECT_TRUE(m_tab.IsOneNoteStyle());
    EXPECT_TRUE(m_tab.IsHoverRepaintNeeded());
}

TEST_F(OneNoteTest, FolderTabsPaintOutlineGradientAndThePageInTheSelectedColour)
{
    Create(__ETWS_ORIENT_TOP, 400, 60);
    m_tab.InsertItem("Messwerte");
    m_tab.InsertItem("Register");
    m_tab.InsertItem("EEPROM");
    m_tab.SelectionSet(1);
    m_tab.UpdateTabWnd(true);
    Pump();
    btntest::Picture pic(m_tab.GetSafeHwnd());
    tabtest::SavePicture(pic, "toolkit_tabs_onenote_top.bmp");
    const CRect rc0 = m_tab.GetItemClientRect(0);
    const CRect rc2 = m_tab.GetItemClientRect(2);
    const CRect rcPage = m_tab.GetNearBorderArea();
    ASSERT_FALSE(rcPage.IsRectEmpty());
    // The page band below the strip has the selected item's dark colour (cycle index 1).
    EXPECT_EQ(COLORREF(0x69D8FF), pic.At(rcPage.CenterPoint().x, rcPage.bottom - 1));
    // The line between strip and page is the shadow colour where no item stands.
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), pic.At(rcPage.right - 2, rcPage.top - 1));
    // The top outline of an item is the outline colour, the fill runs from the light shade at
    // the top to the dark shade next to the page.
    const int x0 = rc0.left + 2;
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), pic.At(rc0.left + 8, rc0.top));
    const COLORREF clrTop = pic.At(x0, rc0.top + 6);
    const COLORREF clrBottom = pic.At(x0, rc0.bottom - 1);
    EXPECT_TRUE(Between(clrTop, 0xF7E6DD, 0xE4A88A)) << std::hex << clrTop;
    EXPECT_TRUE(Between(clrBottom, 0xF7E6DD, 0xE4A88A)) << std::hex << clrBottom;
    EXPECT_GT(GetRValue(clrTop), GetRValue(clrBottom) + 20);
    // The last item carries its slant inside its own length: near its start at the top
    // lies the strip's background, at its far end its own fill.
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), pic.At(rc2.left + 4, rc2.top + 3));
    const COLORREF clrLast = pic.At(rc2.right - 2, rc2.top + 4);
    EXPECT_TRUE(Between(clrLast, 0xE2F0EA, 0x97C9B7)) << std::hex << clrLast;
}

TEST_F(OneNoteTest, BottomAndLeftStripsPutThePageOnTheirSide)
{
    struct Case {
        DWORD dwOrient;
        int cx, cy;
        const char* strFile;
    };
    const Case cases[] = {
        {__ETWS_ORIENT_BOTTOM, 400, 60, "toolkit_tabs_onenote_bottom.bmp"},
        {__ETWS_ORIENT_LEFT, 70, 300, "toolkit_tabs_onenote_left.bmp"},
    };
    for (const Case& c : cases) {
        Create(c.dwOrient, c.cx, c.cy);
        m_tab.InsertItem("Messwerte");
        m_tab.InsertItem("Register");
        m_tab.SelectionSet(0);
        m_tab.UpdateTabWnd(true);
        Pump();
        btntest::Picture pic(m_tab.GetSafeHwnd());
        tabtest::SavePicture(pic, c.strFile);
        const CRect rcPage = m_tab.GetNearBorderArea();
        const CRect rcItems = m_tab.GetItemsArea();
        ASSERT_FALSE(rcPage.IsRectEmpty()) << c.strFile;
        if (c.dwOrient == __ETWS_ORIENT_BOTTOM)
            EXPECT_LT(rcPage.bottom, rcItems.top + 2) << c.strFile;
        else
            EXPECT_GT(rcPage.left, rcItems.right - 2) << c.strFile;
        // The cycle runs on per window: this round's first item has the pair after the last
        // round's items.
        const COLORREF clrDark = c.dwOrient == __ETWS_ORIENT_BOTTOM ? 0xE4A88A : 0x97C9B7;
        EXPECT_EQ(clrDark, pic.At(rcPage.CenterPoint().x, rcPage.CenterPoint().y)) << c.strFile;
        // The selected item is filled, its centre within the gradient of its two shades.
        const COLORREF clr = pic.At(m_tab.GetItemClientRect(0).CenterPoint().x,
                                    m_tab.GetItemClientRect(0).CenterPoint().y);
        EXPECT_NE(::GetSysColor(COLOR_3DFACE), clr) << c.strFile;
        TearDown();
        m_tab.RemoveAllItems();
    }
}

TEST_F(OneNoteTest, TheLookSuppliesTheOutlineAndTextColoursAndTheHoverShades)
{
    auto* pLook = new COwnOneNoteLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    Create(__ETWS_ORIENT_TOP, 400, 60);
    m_tab.InsertItem("Messwerte", tabtest::kNoIcon, 0, -1, 0, RGB(10, 20, 30), RGB(40, 50, 60));
    m_tab.InsertItem("Register", tabtest::kNoIcon, 0, -1, 0, RGB(70, 80, 90), RGB(100, 110, 120));
    struct Case {
        bool bSelected, bHover, bEnabled;
        COLORREF clrOuter, clrLight, clrDark, clrText;
    };
    // Item 0's own shades unless hovered and enabled; outlines and text always the look's.
    const Case cases[] = {
        {false, false, true, RGB(0, 150, 0), RGB(10, 20, 30), RGB(40, 50, 60), RGB(90, 90, 90)},
        {true, false, true, RGB(200, 0, 0), RGB(10, 20, 30), RGB(40, 50, 60), RGB(90, 90, 90)},
        {false, true, true, RGB(0, 150, 0), RGB(3, 3, 3), RGB(4, 4, 4), RGB(90, 90, 90)},
        {true, true, false, RGB(200, 0, 0), RGB(10, 20, 30), RGB(40, 50, 60), RGB(160, 160, 160)},
    };
    for (const Case& c : cases) {
        COLORREF clrOuter = 1, clrInner = 1, clrLight = 1, clrDark = 1, clrText = 1;
        pLook->m_sources.clear();
        m_tab.GetItemColors(0, c.bSelected, c.bHover, c.bEnabled, &clrOuter, &clrInner, &clrLight, &clrDark,
                            &clrText);
        const std::string strCase = std::to_string(c.bSelected) + std::to_string(c.bHover) + std::to_string(c.bEnabled);
        EXPECT_EQ(c.clrOuter, clrOuter) << strCase;
        EXPECT_EQ(RGB(0, 0, 200), clrInner) << strCase;
        EXPECT_EQ(c.clrLight, clrLight) << strCase;
        EXPECT_EQ(c.clrDark, clrDark) << strCase;
        EXPECT_EQ(c.clrText, clrText) << strCase;
        ASSERT_EQ(1u, pLook->m_sources.size()) << strCase;
        EXPECT_EQ(static_cast<CObject*>(&m_tab), pLook->m_sources[0]) << strCase;
    }
    // On the screen: the unselected item's top outline and the selected item's top outline
    // in the look's colours.
    m_tab.SelectionSet(1);
    m_tab.UpdateTabWnd(true);
    Pump();
    btntest::Picture pic(m_tab.GetSafeHwnd());
    tabtest::SavePicture(pic, "toolkit_tabs_onenote_own_look.bmp");
    const CRect rc0 = m_tab.GetItemClientRect(0);
    const CRect rc1 = m_tab.GetItemClientRect(1);
    EXPECT_EQ(RGB(0, 150, 0), pic.At(rc0.left + 8, rc0.top));
    EXPECT_EQ(RGB(200, 0, 0), pic.At(rc1.CenterPoint().x, rc1.top));
}

} // namespace
