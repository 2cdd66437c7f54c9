// What a menu level asks the paint manager to paint for its buttons: the scroll buttons only
// while there is content their way, pressed while they scroll and hot under the cursor; the
// expand button hot under the cursor; the opener part of a joined menu.
#include "menutest_util.h"

#include <CExtPopupMenuWnd.h>
#include "PaintTestSupport.h"

#include <vector>

using namespace menutest;

namespace {

class MenuPainting : public FrameMenuTest<ReceiverFrame>
{
protected:
    MenuPainting() : FrameMenuTest<ReceiverFrame>(true) {}
    void Repaint(CExtPopupMenuWnd* p)
    {
        m_look.m_pLook->Clear();
        ::RedrawWindow(p->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // Commands 100 and 102 are used, 101 never: it stays hidden until the menu expands.
    void MarkUsage()
    {
        for (UINT id : {100u, 102u})
            for (int i = 0; i < 10; ++i)
                m_pProfile->Cmd(id)->IncrementUsageCount();
    }
    // Opens the menu of 100, 101 and 102 at (150, 150) and waits for its show animation.
    CExtPopupMenuWnd* OpenWithHiddenItem()
    {
        auto* p = new CExtPopupMenuWnd;
        EXPECT_TRUE(p->CreatePopupMenu(Frame()));
        for (UINT id : {100u, 101u, 102u})
            EXPECT_TRUE(p->ItemInsert(id));
        EXPECT_TRUE(p->TrackPopupMenu(0, 150, 150));
        EXPECT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
        return p;
    }
    RecordingLookScope m_look;
    ValueScope<bool> m_hoverExpand{CExtPopupMenuWnd::g_bExpandOnHover, false};
    ValueScope<UINT> m_autoExpand{CExtPopupMenuWnd::g_nAutoExpandDelay, 600000};
};

} // namespace

TEST_F(MenuPainting, ScrollButtonsShowTheirWayAndTheirState)
{
    // The test steps the scroll timer itself.
    ValueScope<UINT> period(CExtPopupMenuWnd::g_nScrollPeriod, 600000);
    CExtPopupMenuWnd* p = MakeMenu(Frame(), 80);
    ASSERT_TRUE(p->TrackPopupMenu(0, 150, 10));
    ASSERT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
    ASSERT_TRUE(p->IsScrolling());
    const auto& scroll = m_look.m_pLook->m_scroll;
    // At the top: only the down button, neither hot nor pressed.
    Repaint(p);
    ASSERT_EQ(1u, scroll.size());
    EXPECT_FALSE(scroll[0].bTop);
    EXPECT_FALSE(scroll[0].bHover);
    EXPECT_FALSE(scroll[0].bPushed);
    // The cursor on it: hot and pressed (it scrolls).
    RECT rcDown;
    ASSERT_TRUE(p->GetScrollButtonRect(-3, rcDown));
    MoveMouseTo(ClientCenterOnScreen(p, rcDown));
    ASSERT_TRUE(PumpUntil([&] { return p->GetCurrentItem() == -3; }));
    ::SendMessageA(p->GetSafeHwnd(), WM_TIMER, CExtPopupMenuWnd::ID_TIMER_SCROLL, 0);
    ASSERT_LT(p->GetScrollPos(), 0);
    Repaint(p);
    ASSERT_EQ(2u, scroll.size());
    EXPECT_TRUE(scroll[0].bTop);
    EXPECT_FALSE(scroll[0].bHover);
    EXPECT_FALSE(scroll[0].bPushed);
    EXPECT_FALSE(scroll[1].bTop);
    EXPECT_TRUE(scroll[1].bHover);
    EXPECT_TRUE(scroll[1].bPushed);
    // At the bottom: only the up button.
    ::SetCursorPos(1200, 1000);
    p->ScrollBy(-100000);
    ASSERT_EQ(p->GetMinScrollPos(), p->GetScrollPos());
    Repaint(p);
    ASSERT_EQ(1u, scroll.size());
    EXPECT_TRUE(scroll[0].bTop);
}

TEST_F(MenuPainting, TheExpandButtonIsHotUnderTheCursor)
{
    MarkUsage();
    CExtPopupMenuWnd* p = OpenWithHiddenItem();
    ASSERT_TRUE(p->IsExpandPending());
    const auto& expand = m_look.m_pLook->m_expand;
    Repaint(p);
    ASSERT_EQ(1u, expand.size());
    EXPECT_FALSE(expand[0].bHover);
    EXPECT_FALSE(expand[0].bPushed);
    RECT rc;
    ASSERT_TRUE(p->GetExpandButtonRect(rc));
    MoveMouseTo(ClientCenterOnScreen(p, rc));
    ASSERT_TRUE(PumpUntil([&] { return p->IsExpandPending(); }));
    Repaint(p);
    ASSERT_EQ(1u, expand.size());
    EXPECT_TRUE(expand[0].bHover);
    EXPECT_TRUE(expand[0].bPushed);
    // Away from it, it is plain again.
    MoveMouseTo(POINT{1200, 1000});
    ASSERT_TRUE(WaitForInputTaken());
    Repaint(p);
    ASSERT_EQ(1u, expand.size());
    EXPECT_FALSE(expand[0].bHover);
}

// Expanding hidden items animates them in: the visible items stack from the first one's
// place, the newly shown ones at the frame's share of their height.
TEST_F(MenuPainting, HiddenItemsGrowInWhenTheLevelExpands)
{
    MarkUsage();
    for (bool bAnimate : {true, false}) {
        ValueScope<bool> animate(CExtPopupMenuWnd::g_bAnimateExpand, bAnimate);
        CExtPopupMenuWnd* p = OpenWithHiddenItem();
        ASSERT_TRUE(p->IsExpandPending());
        m_sounds.m_sounds.clear();
        p->ExpandHiddenItems();
        EXPECT_EQ(bAnimate ? -2 : -1, p->m_nAnimationKind);
        EXPECT_FALSE(p->ItemGetInfo(0).m_bNewlyShown);
        EXPECT_TRUE(p->ItemGetInfo(1).m_bNewlyShown);
        EXPECT_FALSE(p->ItemGetInfo(2).m_bNewlyShown);
        ASSERT_TRUE(PumpUntil([&] { return p->IsAnimationFinished(); }));
        EXPECT_EQ(std::vector<int>{1}, m_sounds.m_sounds);
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
    // The work list of a frame at 40 %.
    CExtPopupMenuWnd* p = OpenWithHiddenItem();
    ASSERT_TRUE(p->ExpandHiddenItems());
    RECT src[3];
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(p->GetItemRect(i, src[i], false));
    const LONG h1 = src[1].bottom - src[1].top, h2 = src[2].bottom - src[2].top;
    ASSERT_EQ(src[0].bottom, src[1].top);
    ASSERT_EQ(src[1].bottom, src[2].top);
    std::vector<CExtPopupMenuWnd::ExpandEffectRects_t> arr;
    p->CalcExpandEffectRects(40, arr);
    ASSERT_EQ(3u, arr.size());
    const RECT dst[3] = {
        src[0],
        {src[1].left, src[1].top, src[1].right, src[1].top + h1 * 2 / 5},
        {src[2].left, src[1].top + h1 * 2 / 5, src[2].right, src[1].top + h1 * 2 / 5 + h2},
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(::EqualRect(&src[i], &arr[static_cast<size_t>(i)].m_rcSrc)) << i;
        EXPECT_TRUE(::EqualRect(&dst[i], &arr[static_cast<size_t>(i)].m_rcDst)) << i;
    }
    // The last frame puts every item in its place; the first shows no newly shown item.
    p->CalcExpandEffectRects(100, arr);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(::EqualRect(&src[i], &arr[static_cast<size_t>(i)].m_rcDst)) << i;
    p->CalcExpandEffectRects(0, arr);
    EXPECT_EQ(arr[1].m_rcDst.top, arr[1].m_rcDst.bottom);
    EXPECT_EQ(src[1].top, arr[2].m_rcDst.top);
}

namespace {

const COLORREF kFace = RGB(10, 200, 10);     // 1000
const COLORREF kLight = RGB(250, 250, 10);   // 1006
const COLORREF kShadow = RGB(10, 10, 200);   // 1009
const COLORREF kDark = RGB(200, 10, 200);    // 1012

class ClassicTinted : public TintedManager<CExtPaintManager>
{
public:
    ClassicTinted() : TintedManager<CExtPaintManager>({{1000, kFace}, {1006, kLight}, {1009, kShadow}, {1012, kDark}}) {}
};

} // namespace

// The opener part of a joined menu: painted in the menu's face inside the opener's own
// border, which opens into the menu (the menu's border gives way where the opener meets it).
TEST(MenuCombinedArea, TheOpenerPartJoinsTheMenuOnEachSide)
{
    EnsureApp();
    ClassicTinted pm;
    const COLORREF white = RGB(255, 255, 255);
    struct Probe { int x, y; COLORREF value; };
    struct Case {
        int nSide; RECT rcMenu, rcOwner;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // The menu below the opener.
        {1, {0, 20, 100, 80}, {10, 0, 50, 20},
         {{30, 10, kFace},                       // inside the opener
          {10, 10, kFace}, {11, 10, kLight},     // its left edge: face, then the light ring
          {49, 10, kDark}, {48, 10, kShadow},    // its right edge
          {30, 1, kLight},                       // its top edge
          {30, 19, kFace},                       // no bottom edge towards the menu
          {30, 21, kFace},                       // the menu's top border opened under it
          {11, 21, kLight}, {48, 21, kShadow},   // the opener's sides run down into the border
          {70, 21, kLight},                      // the menu's own border beside the opener
          {60, 10, white}}},                     // nothing outside the opener
        // The menu above the opener.
        {2, {0, 0, 100, 60}, {10, 60, 50, 80},
         {{30, 70, kFace}, {30, 78, kShadow}, {30, 61, kFace}, {30, 58, kFace},
          {70, 58, kShadow}, {60, 70, white}}},
        // The menu left of the opener.
        {3, {0, 0, 60, 80}, {60, 10, 90, 40},
         {{75, 25, kFace}, {88, 25, kShadow}, {75, 11, kLight}, {61, 25, kFace}, {58, 25, kFace},
          {58, 60, kShadow}, {75, 60, white}}},
        // The menu right of the opener.
        {4, {40, 0, 100, 80}, {10, 10, 40, 40},
         {{25, 25, kFace}, {11, 25, kLight}, {25, 38, kShadow}, {39, 25, kFace}, {41, 25, kFace},
          {41, 60, kLight}, {25, 60, white}}},
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(100, 80, white);
        HBRUSH hBrush = ::CreateSolidBrush(kFace);
        ::FillRect(canvas.dc().GetSafeHdc(), &c.rcMenu, hBrush);
        ::DeleteObject(hBrush);
        pm.PaintMenuBorder(canvas.dc(), c.rcMenu);
        pm.PaintMenuCombinedArea(canvas.dc(), c.rcOwner, c.rcMenu, c.nSide);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.value, canvas.At(p.x, p.y)) << "side " << c.nSide << " at " << p.x << "," << p.y;
    }
    // No side, or an empty opener: nothing painted.
    PixelCanvas canvas(100, 80, white);
    pm.PaintMenuCombinedArea(canvas.dc(), RECT{10, 0, 50, 20}, RECT{0, 20, 100, 80}, 0);
    pm.PaintMenuCombinedArea(canvas.dc(), RECT{10, 0, 10, 20}, RECT{0, 20, 100, 80}, 1);
    EXPECT_EQ(white, canvas.At(30, 10));
    EXPECT_EQ(white, canvas.At(10, 10));
}

namespace {

const COLORREF kCaption = RGB(120, 30, 60);   // colour 16 (the caption band)

class CaptionLook : public ClassicTinted
{
public:
    CaptionLook() { m_mapTint[COLOR_3DSHADOW] = kCaption; }
};

using MenuCaption = FrameMenuTest<ReceiverFrame>;

} // namespace

// A menu caption takes a band of its measured height above the items, keeps the menu at
// least as wide as itself, and is painted there.
TEST_F(MenuCaption, TheCaptionBandSitsAboveTheItems)
{
    LookScope<CaptionLook> look;
    CExtPopupMenuWnd* p = MakeMenu(Frame(), 2);
    RECT M0;
    p->AdjustClientForBorders(M0);
    const SIZE size0 = p->CalcWindowSize();
    EXPECT_EQ(0, p->MeasureMenuCaption().cx);
    p->SetMenuCaption("Ansicht und Fenster mit einer langen Beschriftung");
    const SIZE cap = p->MeasureMenuCaption();
    ASSERT_GT(cap.cx, 20);
    ASSERT_GT(cap.cy, 8);
    RECT M;
    p->AdjustClientForBorders(M);
    EXPECT_EQ(M0.top + cap.cy, M.top);
    const SIZE size1 = p->CalcWindowSize();
    EXPECT_EQ(size0.cy + cap.cy, size1.cy);
    EXPECT_EQ(std::max(size0.cx, static_cast<LONG>(cap.cx + M.left + M.right)), size1.cx);
    EXPECT_GT(size1.cx, size0.cx);   // the long caption widens the menu

    ASSERT_TRUE(p->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
    RECT rcContent, rcItem;
    p->GetContentRect(rcContent);
    ASSERT_TRUE(p->GetItemRect(0, rcItem, false));
    EXPECT_GE(rcItem.top, rcContent.top + M.top);
    RECT rcClient;
    ::GetClientRect(p->GetSafeHwnd(), &rcClient);
    PixelCanvas canvas(rcClient.right, rcClient.bottom, RGB(255, 255, 255));
    p->PaintContent(canvas.dc(), false);
    // The band: from the border's inner edge up to the items, 2 pixels in from its sides.
    const int yBand = rcContent.top + M0.top + 3;
    EXPECT_EQ(kCaption, canvas.At(rcContent.left + M.left + 3, yBand));
    EXPECT_EQ(kCaption, canvas.At(rcContent.right - M.right - 3, yBand));
    EXPECT_NE(kCaption, canvas.At(rcContent.left + M.left + 3, rcItem.top + 2));
    // Without a caption the band goes.
    p->SetMenuCaption("");
    EXPECT_EQ(0, p->MeasureMenuCaption().cy);
}

namespace {

// A look whose menus have borders of 5, 6, 7 and 8 pixels (left, top, right, bottom).
class WideBorderLook : public ClassicTinted
{
public:
    void GetMenuBorderMetrics(RECT& rcBorders, CObject* pMenu, LPARAM lParam) override
    {
        (void)pMenu;
        (void)lParam;
        ::SetRect(&rcBorders, 5, 6, 7, 8);
    }
};

using MenuBorders = FrameMenuTest<ReceiverFrame>;

} // namespace

// The look's menu borders are where the menu puts its items and how large its window is: the
// base look's borders are 2 on every side, so borders of 5, 6, 7 and 8 move the items 3 right
// and 4 down and make the window 3 + 5 wider and 4 + 6 higher.
TEST_F(MenuBorders, TheLooksBordersPlaceTheItemsAndSizeTheWindow)
{
    SIZE size0;
    RECT rcItem0, rcContent0;
    {
        LookScope<ClassicTinted> look;
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 2);
        ASSERT_TRUE(p->TrackPopupMenu(0, 150, 150));
        ASSERT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
        size0 = p->CalcWindowSize();
        p->GetContentRect(rcContent0);
        ASSERT_TRUE(p->GetItemRect(0, rcItem0, false));
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
    LookScope<WideBorderLook> look;
    CExtPopupMenuWnd* p = MakeMenu(Frame(), 2);
    RECT M;
    p->AdjustClientForBorders(M);
    EXPECT_EQ(5, M.left);
    EXPECT_EQ(6, M.top);
    EXPECT_EQ(7, M.right);
    EXPECT_EQ(8, M.bottom);
    ASSERT_TRUE(p->TrackPopupMenu(0, 150, 150));
    ASSERT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
    const SIZE size1 = p->CalcWindowSize();
    EXPECT_EQ(size0.cx + 8, size1.cx);
    EXPECT_EQ(size0.cy + 10, size1.cy);
    RECT rcContent, rcItem;
    p->GetContentRect(rcContent);
    ASSERT_TRUE(p->GetItemRect(0, rcItem, false));
    EXPECT_EQ(rcItem0.left - rcContent0.left + 3, rcItem.left - rcContent.left);
    EXPECT_EQ(rcItem0.top - rcContent0.top + 4, rcItem.top - rcContent.top);
}
