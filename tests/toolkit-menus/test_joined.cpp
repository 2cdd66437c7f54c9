// A level joined with its opener (a tool-bar button, a push button): placed one pixel over
// the opener's edge on the side it opens to, one window for the level and the opener's
// rectangle cut to that shape by its region, the border open where the opener meets it,
// the layered shadow following the joined outline, and the hidden items of a level above
// its opener growing upwards.
#include "menutest_util.h"

#include <CExtPopupColorMenuWnd.h>

#include "PaintTestSupport.h"
#include "ScreenCapture.h"

#include <vector>

using namespace menutest;

namespace {

class JoinedMenu : public FrameMenuTest<ReceiverFrame>
{
protected:
    JoinedMenu() : FrameMenuTest<ReceiverFrame>(true) {}
    void SetUp() override
    {
        FrameMenuTest<ReceiverFrame>::SetUp();
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_rcWork, 0);
    }
    static RECT WindowRect(CExtPopupMenuWnd* p)
    {
        RECT rc = {0, 0, 0, 0};
        ::GetWindowRect(p->GetSafeHwnd(), &rc);
        return rc;
    }
    // The size of the three-item level when it stands alone (opened once without joining).
    SIZE PlainSize()
    {
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 3);
        const RECT rcOwner = {300, 300, 360, 320};
        EXPECT_TRUE(p->TrackPopupMenu(4, 0, 0, &rcOwner));
        const RECT rc = WindowRect(p);
        EXPECT_EQ(0, p->GetCombineSide());
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    }
    // Opens the level below the opener at (300, 100, 360, 120), joined with it, and waits
    // for its show.
    static constexpr RECT kOwnerBelow = {300, 100, 360, 120};
    static void OpenJoinedBelow(CExtPopupMenuWnd* p)
    {
        ASSERT_TRUE(p->TrackPopupMenu(0x10 | 4, 0, 0, &kOwnerBelow));
        ASSERT_EQ(1, p->GetCombineSide());
        ASSERT_TRUE(PumpUntil([&] { return p->IsAnimationFinished(); }));
    }
    ValueScope<int> m_noAnimation{CExtPopupMenuWnd::g_nMenuAnimationKind, 0};
    RECT m_rcWork = {0, 0, 0, 0};
};

std::string Text(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
        + std::to_string(rc.bottom) + ")";
}

// Where a client point of the window lies: inside its region or not (no region: inside the
// client rectangle).
bool InRegion(HWND hWnd, int x, int y)
{
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    const int nKind = ::GetWindowRgn(hWnd, hRgn);
    bool bIn = false;
    if (nKind == ERROR) {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        POINT pt = {x, y};
        bIn = ::PtInRect(&rc, pt) != FALSE;
    } else {
        bIn = ::PtInRegion(hRgn, x, y) != FALSE;
    }
    ::DeleteObject(hRgn);
    return bIn;
}

} // namespace

// The four sides, a flip above an opener near the bottom, a level moved along its opener's
// edge by the screen edge (still touching), and a level clamped away from its opener at the
// top of the screen (no longer joined).
TEST_F(JoinedMenu, PlacedOverTheOpenersEdgeInOneShapedWindow)
{
    const SIZE sz = PlainSize();
    const int cx = sz.cx, cy = sz.cy;
    const RECT& A = m_rcWork;
    ASSERT_GT(cx, 80);
    ASSERT_LT(cy, 200);
    struct Case {
        const char* name;
        UINT nAlign;
        RECT rcOwner;
        int nSide;           // expected side (0: not joined)
        UINT nAlignAfter;    // the alignment the level ends with
        RECT rcWnd;          // expected window rectangle (screen)
        RECT rcContent;      // expected content rectangle (client)
        POINT ptInOwner;     // client points inside the shape
        POINT ptInMenu;
        POINT ptOutside;     // client point inside the window rectangle but cut away (-1: none)
    };
    const int yLow = A.bottom - 30;
    const Case cases[] = {
        {"below", 4, {300, 100, 360, 120}, 1, 4,
         {300, 100, 300 + cx, 119 + cy}, {0, 19, cx, 19 + cy},
         {30, 5}, {30, 40}, {cx - 5, 5}},
        {"flipped above", 4, {300, yLow, 360, yLow + 20}, 2, 6,
         {300, yLow + 1 - cy, 300 + cx, yLow + 20}, {0, 0, cx, cy},
         {30, cy + 10}, {30, 10}, {cx - 5, cy + 10}},
        {"right of", 1, {300, 200, 320, 300}, 4, 1,
         {300, 200, 319 + cx, 200 + std::max(100, cy)}, {19, 0, 19 + cx, cy},
         {10, 50}, {60, 10}, {-1, -1}},
        {"left of", 3, {600, 200, 620, 220}, 3, 3,
         {601 - cx, 200, 620, 200 + cy}, {0, 0, cx, cy},
         {cx + 5, 10}, {20, 10}, {-1, -1}},
        {"moved left at the right edge", 4, {A.right - 20, 100, A.right, 120}, 1, 4,
         {A.right - cx, 100, A.right, 119 + cy}, {0, 19, cx, 19 + cy},
         {cx - 10, 5}, {20, 40}, {5, 5}},
        {"clamped at the top, no longer touching", 6, {300, A.top + 10, 360, A.top + 30}, 0, 6,
         {300, A.top, 300 + cx, A.top + cy}, {0, 0, cx, cy},
         {20, 10}, {20, 40}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 3);
        ASSERT_TRUE(p->TrackPopupMenu(0x10 | c.nAlign, 0, 0, &c.rcOwner));
        ASSERT_EQ(0, p->GetShadowSize());   // the layered shadow window casts the shadow
        EXPECT_EQ(c.nSide, p->GetCombineSide());
        EXPECT_EQ(c.nAlignAfter, p->GetTrackFlags() & 0x0F);
        const RECT rcWnd = WindowRect(p);
        EXPECT_TRUE(::EqualRect(&c.rcWnd, &rcWnd)) << Text(rcWnd);
        const RECT& rcContent = p->GetContentRectRef();
        EXPECT_TRUE(::EqualRect(&c.rcContent, &rcContent)) << Text(rcContent);
        const HWND hWnd = p->GetSafeHwnd();
        EXPECT_TRUE(InRegion(hWnd, c.ptInOwner.x, c.ptInOwner.y));
        EXPECT_TRUE(InRegion(hWnd, c.ptInMenu.x, c.ptInMenu.y));
        if (c.ptOutside.x >= 0) {
            EXPECT_FALSE(InRegion(hWnd, c.ptOutside.x, c.ptOutside.y));
        }
        if (c.nSide == 0) {
            HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
            EXPECT_EQ(ERROR, ::GetWindowRgn(hWnd, hRgn));
            ::DeleteObject(hRgn);
        }
        // The items lie in the level's part: the first one starts at its content.
        RECT rcItem;
        ASSERT_TRUE(p->GetItemRect(0, rcItem, false));
        EXPECT_GE(rcItem.top, rcContent.top);
        EXPECT_GE(rcItem.left, rcContent.left);
        EXPECT_LE(rcItem.right, rcContent.right);
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}

// A joined sub-menu: right of its item the whole shape sits two pixels further left, over
// the parent level's edge; left of its item it moves right by its shadow and one pixel. The
// shape itself (content and region) stays as it is in the window.
TEST_F(JoinedMenu, AJoinedSubMenuMovesAlongItsParentsEdge)
{
    CExtPopupMenuWnd* pRoot = MakeMenu(Frame(), 1);
    ASSERT_TRUE(pRoot->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Mehr"));
    CExtPopupMenuWnd* pSub = pRoot->ItemGetPopup(1);
    ASSERT_NE(nullptr, pSub);
    for (UINT id : {200u, 201u, 202u}) {
        ASSERT_TRUE(pSub->ItemInsertSpecial(id, -1, "Unterpunkt", nullptr));
    }
    ASSERT_TRUE(pRoot->TrackPopupMenu(0, 100, 100));
    const RECT O = {400, 200, 500, 220};
    struct Case { const char* name; UINT nAlign; int nSide; };
    const Case cases[] = {{"right of its item", 1, 4}, {"left of its item", 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(pSub->TrackLevel(0x10 | c.nAlign, O.right, O.top, &O, nullptr, nullptr, false));
        ASSERT_EQ(0, pSub->GetShadowSize());
        ASSERT_EQ(c.nSide, pSub->GetCombineSide());
        const RECT w = WindowRect(pSub);
        const RECT& rcContent = pSub->GetContentRectRef();
        const int cx = rcContent.right - rcContent.left;
        EXPECT_EQ(O.top, w.top);
        if (c.nSide == 4) {
            // Unmoved the window would start at the item and the level one pixel before
            // the item's right edge.
            EXPECT_EQ(O.left - 2, w.left);
            EXPECT_EQ(O.right - 1 - O.left, rcContent.left);
            EXPECT_EQ(O.right - 1 + cx - 2, w.right);
        } else {
            // Unmoved the level would end one pixel into the item and the window at the
            // item's right edge.
            EXPECT_EQ(O.right + 1, w.right);
            EXPECT_EQ(0, rcContent.left);
            EXPECT_EQ(O.left + 1 - cx + 1, w.left);
        }
        EXPECT_TRUE(InRegion(pSub->GetSafeHwnd(), rcContent.left + 5, rcContent.top + 5));
        pSub->DestroyWindow();
        Pump();
    }
}

namespace {

const COLORREF kMenuFace = RGB(20, 180, 40);     // 2000
const COLORREF kMenuBorder = RGB(200, 20, 20);   // 2008

class JoinLook : public TintedManager<CExtPaintManagerXP>
{
public:
    JoinLook() : TintedManager<CExtPaintManagerXP>({{2000, kMenuFace}, {2008, kMenuBorder}}) {}
    COLORREF GetMenuFaceColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override
    {
        (void)pHelperSrc;
        (void)lParam;
        return kMenuFace;
    }
};

} // namespace

// The flat look joins a menu with the button that opened it when asked to decide (track
// flag 0x20); the classic look does not.
TEST_F(JoinedMenu, TheLookDecidesWhenAsked)
{
    const RECT rcOwner = {300, 100, 360, 120};
    {
        LookScope<JoinLook> look;
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 3);
        ASSERT_TRUE(p->TrackPopupMenu(0x20 | 4, 0, 0, &rcOwner));
        EXPECT_EQ(1, p->GetCombineSide());
        EXPECT_EQ(100, WindowRect(p).top);
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
    {
        LookScope<TintedManager<CExtPaintManager>> look;
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 3);
        ASSERT_TRUE(p->TrackPopupMenu(0x20 | 4, 0, 0, &rcOwner));
        EXPECT_EQ(0, p->GetCombineSide());
        EXPECT_EQ(120, WindowRect(p).top);
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}

// On the screen: the opener's part is painted by the look inside its own frame, and the
// level's border runs along its touching row except where the opener is.
TEST_F(JoinedMenu, TheBorderOpensWhereTheOpenerIs)
{
    LookScope<JoinLook> look;
    CExtPopupMenuWnd* p = MakeMenu(Frame(), 3);
    OpenJoinedBelow(p);
    if (HasFatalFailure())
        return;
    const ClientPixels shot = ShootClient(p->GetSafeHwnd(), "toolkit_menus_joined.bmp");
    ASSERT_TRUE(shot.IsComplete());
    const RECT& rcClient = shot.rc;
    auto at = [&](int x, int y) { return shot.At(x, y); };
    // Client: the opener's part (0, 0, 60, 20), the level from row 19.
    struct Probe { int x, y; COLORREF clr; const char* what; };
    const Probe probes[] = {
        {0, 10, kMenuBorder, "the opener's left edge"},
        {59, 10, kMenuBorder, "the opener's right edge"},
        {30, 0, kMenuBorder, "the opener's top edge"},
        {30, 10, kMenuFace, "inside the opener"},
        {30, 19, kMenuFace, "the gap in the level's top border"},
        {0, 19, kMenuBorder, "the left edge runs on into the level"},
        {59, 19, kMenuBorder, "the opener's right edge meets the level's top border"},
        {80, 19, kMenuBorder, "the level's top border beside the opener"},
        {rcClient.right - 1, 40, kMenuBorder, "the level's right edge"},
        {30, rcClient.bottom - 1, kMenuBorder, "the level's bottom edge"},
    };
    for (const Probe& pr : probes) {
        EXPECT_EQ(pr.clr, at(pr.x, pr.y)) << pr.what << " at " << pr.x << "," << pr.y;
    }
}

// The layered shadow window follows the joined outline: the opener's part and the level
// each cast their own shadow; the corner of the window rectangle that neither covers stays
// clear.
TEST_F(JoinedMenu, TheLayeredShadowFollowsTheJoinedOutline)
{
    LookScope<JoinLook> look;
    CExtPopupMenuWnd* p = MakeMenu(Frame(), 3);
    OpenJoinedBelow(p);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(PumpUntil([&] { return p->m_ctrlShadow.GetSafeHwnd() != nullptr; }));
    ASSERT_EQ(2u, p->m_ctrlShadow.m_arrParts.size());
    const RECT rcWnd = WindowRect(p);
    const int n = p->m_ctrlShadow.m_rcExtent.right;
    ASSERT_GT(n, 0);
    BITMAP bm = {};
    ASSERT_NE(0, ::GetObjectA(p->m_ctrlShadow.m_hbmRendered, sizeof(bm), &bm));
    const int w = bm.bmWidth, h = bm.bmHeight;
    ASSERT_EQ(rcWnd.right - rcWnd.left + n, w);
    ASSERT_EQ(rcWnd.bottom - rcWnd.top + n, h);
    const std::vector<DWORD> bits = telvtest::ReadBitmapBits32(p->m_ctrlShadow.m_hbmRendered, w, h);
    ASSERT_FALSE(bits.empty());
    auto alpha = [&](int x, int y) { return static_cast<int>(bits[static_cast<size_t>(y) * w + x] >> 24); };
    // Right of the opener's part, half-way down it: its own shadow.
    EXPECT_GT(alpha(60 + n / 2, 10), 0);
    // Above the level, right of the opener's shadow: nothing.
    EXPECT_EQ(0, alpha(w - n - 5, 5));
    EXPECT_EQ(0, alpha(60 + n + 5, 3));
    // Right of the level and under it: the level's shadow.
    EXPECT_GT(alpha(w - n / 2 - 1, h / 2), 0);
    EXPECT_GT(alpha(w / 2, h - n / 2 - 1), 0);
}

// Expanding the hidden items of a level joined above its opener: the level grows upwards
// (its bottom stays at the opener) and the items grow in from the bottom.
TEST_F(JoinedMenu, AboveItsOpenerALevelExpandsUpwards)
{
    ValueScope<bool> hoverExpand(CExtPopupMenuWnd::g_bExpandOnHover, false);
    ValueScope<UINT> autoExpand(CExtPopupMenuWnd::g_nAutoExpandDelay, 600000);
    ValueScope<bool> hide(CExtPopupMenuWnd::g_bHideRarelyUsedItems, true);
    // 100 and 102 are used, 101 never: hidden until the level expands.
    for (UINT id : {100u, 102u})
        for (int i = 0; i < 10; ++i)
            m_pProfile->Cmd(id)->IncrementUsageCount();
    const RECT rcOwner = {300, 500, 360, 520};
    auto* p = new CExtPopupMenuWnd;
    ASSERT_TRUE(p->CreatePopupMenu(Frame()));
    for (UINT id : {100u, 101u, 102u}) {
        ASSERT_TRUE(p->ItemInsert(id));
    }
    ASSERT_TRUE(p->TrackPopupMenu(0x10 | 6, 0, 0, &rcOwner));
    ASSERT_TRUE(PumpUntil([&] { return p->IsAnimationFinished(); }));
    ASSERT_TRUE(p->IsExpandPending());
    ASSERT_EQ(2, p->GetCombineSide());
    const RECT rcBefore = WindowRect(p);
    EXPECT_EQ(520, rcBefore.bottom);
    ASSERT_TRUE(p->ExpandHiddenItems());
    const RECT rcAfter = WindowRect(p);
    EXPECT_EQ(2, p->GetCombineSide());
    EXPECT_EQ(520, rcAfter.bottom);
    EXPECT_LT(rcAfter.top, rcBefore.top);
    RECT src[3];
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(p->GetItemRect(i, src[i], false));
    }
    const LONG h1 = src[1].bottom - src[1].top;
    std::vector<CExtPopupMenuWnd::ExpandEffectRects_t> arr;
    p->CalcExpandEffectRects(40, arr);
    ASSERT_EQ(3u, arr.size());
    // At 40 % the newly shown item has 2/5 of its height; the stack ends where the items end.
    const LONG nShown = h1 * 2 / 5;
    const LONG d = h1 - nShown;
    const RECT dst[3] = {
        {src[0].left, src[0].top + d, src[0].right, src[0].bottom + d},
        {src[1].left, src[1].top + d, src[1].right, src[1].top + d + nShown},
        src[2],
    };
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(::EqualRect(&dst[i], &arr[static_cast<size_t>(i)].m_rcDst)) << i << " " << Text(arr[static_cast<size_t>(i)].m_rcDst);
    }
    ASSERT_TRUE(PumpUntil([&] { return p->IsAnimationFinished(); }));
}

// The colour menu joined with its button paints the button's part of the window too (its
// own painting leaves the items' look alone): the part shows the look's face inside the
// look's frame, and the cells stay where they were.
TEST_F(JoinedMenu, TheColourMenuPaintsItsOpenersPart)
{
    LookScope<JoinLook> look;
    auto* p = new CExtPopupColorMenuWnd;
    ASSERT_TRUE(p->CreatePopupMenu(Frame()));
    OpenJoinedBelow(p);
    if (HasFatalFailure())
        return;
    const ClientPixels shot = ShootClient(p->GetSafeHwnd(), "toolkit_menus_joined_colour.bmp");
    ASSERT_TRUE(shot.IsComplete());
    auto at = [&](int x, int y) { return shot.At(x, y); };
    EXPECT_EQ(kMenuFace, at(30, 10));
    EXPECT_EQ(kMenuBorder, at(0, 10));
    EXPECT_EQ(kMenuBorder, at(30, 0));
    const RECT rcCell = p->GetCellRect(0);
    EXPECT_GE(rcCell.top, p->GetContentRectRef().top);
    EXPECT_EQ(p->GetEntryColor(0), at((rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2));
}

namespace {

// A root with one command and the popup item "&Mehr" (three commands under it), the popup
// item with the combined look as asked; the root open at (100, 100) and its sub-menu opened
// from the item.
struct JoinedSubMenu
{
    CExtPopupMenuWnd* pRoot = nullptr;
    CExtPopupMenuWnd* pSub = nullptr;
    bool Open(HWND hFrame, bool bCombinedLook, UINT nRootFlags, int nLeftArea = 0)
    {
        pRoot = MakeMenu(hFrame, 1);
        if (nLeftArea > 0)
            pRoot->SetLeftAreaWidth(nLeftArea);
        if (!pRoot->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Mehr"))
            return false;
        pSub = pRoot->ItemGetPopup(1);
        if (pSub == nullptr)
            return false;
        for (UINT id : {200u, 201u, 202u})
            pSub->ItemInsertSpecial(id, -1, "Unterpunkt", nullptr);
        pRoot->ItemGetInfo(1).m_bCombinedLook = bCombinedLook;
        if (!pRoot->TrackPopupMenu(nRootFlags, 100, 100) || !PumpUntil([&] { return pRoot->IsAnimationFinished(); }))
            return false;
        pRoot->SelectItem(1, true, true, false, false);
        return PumpUntil([&] { return pSub->GetSafeHwnd() != nullptr && pSub->IsAnimationFinished(); });
    }
    // The opening item's rectangle (inner or outer) in the sub-menu's client coordinates.
    RECT ItemInSub(bool bInner) const
    {
        RECT rc = {0, 0, 0, 0};
        pRoot->GetItemRect(1, rc, bInner);
        ::MapWindowPoints(pRoot->GetSafeHwnd(), pSub->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
};

} // namespace

// An item with the combined look opens its sub-menu with track flag 0x20; the flat look
// joins the two, and the joined part of the sub-menu shows the item: offered to the owner
// when the tree is owner drawn (the owner fills what it is given red), painted by the look
// otherwise. An item without the look opens a plain sub-menu.
TEST_F(JoinedMenu, ASubMenuJoinedWithItsItemPaintsTheItemInItsJoinedPart)
{
    LookScope<JoinLook> look;
    {
        SCOPED_TRACE("owner drawn");
        m_frame.m_bOwnerDraw = true;
        JoinedSubMenu m;
        ASSERT_TRUE(m.Open(Frame(), true, 0x800));
        EXPECT_EQ(0x20u, m.pSub->GetTrackFlags() & 0x30);
        ASSERT_EQ(4, m.pSub->GetCombineSide());
        // The sub-menu paints its opener item; its parent level opened from no item.
        EXPECT_TRUE(m.pSub->HasItemCoveringPaint());
        EXPECT_FALSE(m.pRoot->HasItemCoveringPaint());
        const ClientPixels shot = ShootClient(m.pSub->GetSafeHwnd(), "toolkit_menus_joined_item_owner.bmp");
        ASSERT_TRUE(shot.IsComplete());
        const RECT O = m.ItemInSub(false), I = m.ItemInSub(true);
        // The sub-menu joins the item's inner rectangle: the item is painted where it lies
        // in its own level.
        const RECT& rcMoved = I;
        const RECT& rcContent = m.pSub->GetContentRectRef();
        ASSERT_LT(I.left, rcContent.left);
        // The level overlaps the item's edge by a pixel, and a joined shape right of its
        // item stands two pixels further left.
        EXPECT_EQ(I.right - 1 - 2, rcContent.left);
        const COLORREF kRed = RGB(255, 0, 0);
        const int yMid = (rcMoved.top + rcMoved.bottom) / 2;
        struct Probe { int x, y; bool bRed; const char* what; };
        const Probe probes[] = {
            {rcMoved.left + 3, yMid, true, "the item's left part"},
            {(rcMoved.left + rcContent.left) / 2, yMid, true, "the item's middle"},
            {rcMoved.left + 3, rcMoved.top + 1, true, "the item's top row"},
            {rcContent.left + 2, rcContent.bottom - 2, false, "the level's own part stays clear of it"},
        };
        for (const Probe& p : probes) {
            EXPECT_EQ(p.bRed, shot.At(p.x, p.y) == kRed) << p.what << " at " << p.x << "," << p.y;
        }
        if (rcMoved.bottom < O.bottom) {
            EXPECT_NE(kRed, shot.At(rcMoved.left + 3, O.bottom - 1)) << "below the item";
        }
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        m_frame.m_bOwnerDraw = false;
    }
    {
        SCOPED_TRACE("painted by the look");
        JoinedSubMenu m;
        ASSERT_TRUE(m.Open(Frame(), true, 0));
        ASSERT_EQ(4, m.pSub->GetCombineSide());
        const ClientPixels shot = ShootClient(m.pSub->GetSafeHwnd(), "toolkit_menus_joined_item.bmp");
        ASSERT_TRUE(shot.IsComplete());
        // Inside the joined part the look's face is broken by the item's text.
        const RECT O = m.ItemInSub(false);
        const RECT& rcContent = m.pSub->GetContentRectRef();
        int nText = 0;
        for (int y = O.top + 2; y < O.bottom - 2; ++y)
            for (int x = O.left + 2; x < rcContent.left - 1; ++x)
                if (shot.At(x, y) != kMenuFace && shot.At(x, y) != kMenuBorder)
                    ++nText;
        EXPECT_GT(nText, 10);
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
    {
        // The opener's area takes in the root's left band; the item is still painted where
        // it lies, not moved a band's width to the left.
        SCOPED_TRACE("owner drawn, the root with a left band");
        m_frame.m_bOwnerDraw = true;
        JoinedSubMenu m;
        ASSERT_TRUE(m.Open(Frame(), true, 0x800, 30));
        ASSERT_EQ(4, m.pSub->GetCombineSide());
        const ClientPixels shot = ShootClient(m.pSub->GetSafeHwnd(), "toolkit_menus_joined_item_band.bmp");
        ASSERT_TRUE(shot.IsComplete());
        const RECT I = m.ItemInSub(true);
        const RECT& rcContent = m.pSub->GetContentRectRef();
        ASSERT_EQ(I.right - 1 - 2, rcContent.left);
        ASSERT_GE(I.left - 12, 0) << "the sub-menu covers the band";
        const COLORREF kRed = RGB(255, 0, 0);
        const int yMid = (I.top + I.bottom) / 2;
        struct Probe { int x; bool bRed; const char* what; };
        const Probe probes[] = {
            {I.left + 3, true, "the item's left part"},
            {rcContent.left - 4, true, "the item's right part"},
            {I.left - 10, false, "the band left of the item"},
        };
        for (const Probe& p : probes) {
            EXPECT_EQ(p.bRed, shot.At(p.x, yMid) == kRed) << p.what << " at " << p.x << "," << yMid;
        }
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        m_frame.m_bOwnerDraw = false;
    }
    {
        SCOPED_TRACE("no combined look");
        JoinedSubMenu m;
        ASSERT_TRUE(m.Open(Frame(), false, 0));
        EXPECT_EQ(0u, m.pSub->GetTrackFlags() & 0x30);
        EXPECT_EQ(0, m.pSub->GetCombineSide());
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}

namespace {

// A white window where a joined level and its painted shadow will show (screen rectangle).
HWND JoinedWhiteBackdrop(const RECT& rc)
{
    HWND hBackdrop = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP | SS_WHITERECT,
                                       rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, nullptr, nullptr,
                                       nullptr, nullptr);
    if (hBackdrop != nullptr) {
        ::ShowWindow(hBackdrop, SW_SHOWNOACTIVATE);
        ::UpdateWindow(hBackdrop);
        // The screen is read as "before": wait until it shows the backdrop white all over (a
        // closing menu or shadow of an earlier test may still lie on it for a moment on a
        // loaded machine).
        const bool bClean = PumpUntil([&] {
            for (COLORREF c : telvtest::CaptureScreenPixels(nullptr, rc)) {
                if (c != RGB(255, 255, 255)) {
                    return false;
                }
            }
            return true;
        });
        EXPECT_TRUE(bClean) << "the white backdrop is not white all over on the screen";
    }
    return hBackdrop;
}

// A painted shadow over the white backdrop: every channel darker than before, but no darker
// than the 75 % next to the window (a tint only lightens it).
bool JoinedShadowDarkened(COLORREF a, COLORREF b)
{
    return GetRValue(b) < GetRValue(a) && GetGValue(b) < GetGValue(a) && GetBValue(b) < GetBValue(a)
        && GetRValue(b) >= 255 * 75 / 100 && GetGValue(b) >= 255 * 75 / 100 && GetBValue(b) >= 255 * 75 / 100;
}

} // namespace

// Without layered windows (taken away here) the level paints its shadow itself: on a white
// backdrop, the opener's part casts one along its right edge, the level along its right
// and bottom edges, each a soft grey that starts away from the outline's outer corners; the
// level's own pixels under the opener's shadow and the corner beside the opener that the
// joined shape leaves open stay as they were. Written beside the program to look at.
TEST_F(JoinedMenu, ThePaintedShadowFollowsTheJoinedOutline)
{
    LookScope<JoinLook> look;
    const SIZE sz = PlainSize();
    ValueScope<FARPROC> noLayered(g_PaintManagerHolder.m_pfnUpdateLayeredWindow, nullptr);
    const RECT rcBackdrop = {260, 60, 300 + sz.cx + 60, 120 + sz.cy + 60};
    HWND hBackdrop = JoinedWhiteBackdrop(rcBackdrop);
    ASSERT_NE(nullptr, hBackdrop);
    const RECT rcShot = {280, 80, 300 + sz.cx + 40, 120 + sz.cy + 40};
    const std::vector<COLORREF> before = telvtest::CaptureScreenPixels(nullptr, rcShot);
    const int cxShot = rcShot.right - rcShot.left;
    ASSERT_EQ(static_cast<size_t>(cxShot * (rcShot.bottom - rcShot.top)), before.size());
    CExtPopupMenuWnd* p = MakeMenu(Frame(), 3);
    OpenJoinedBelow(p);
    if (HasFatalFailure()) {
        ::DestroyWindow(hBackdrop);
        return;
    }
    const int n = p->GetShadowSize();
    ::RedrawWindow(p->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const std::vector<COLORREF> after = telvtest::CaptureScreenPixels(nullptr, rcShot);
    telvtest::WriteBmpFile(after, cxShot, rcShot.bottom - rcShot.top,
                           telvtest::BesideTestProgram("toolkit_menus_joined_painted_shadow.bmp"));
    ::DestroyWindow(hBackdrop);
    ASSERT_GT(n, 2);
    ASSERT_EQ(before.size(), after.size());
    // Screen points: the opener (300, 100, 360, 120), the level from row 119 down to 119 + cy,
    // cx wide.
    const int cx = sz.cx, yBottom = 119 + sz.cy;
    auto idx = [&](int x, int y) { return static_cast<size_t>(y - rcShot.top) * cxShot + (x - rcShot.left); };
    auto darker = [&](int x, int y) { return JoinedShadowDarkened(before[idx(x, y)], after[idx(x, y)]); };
    struct Probe
    {
        int x, y;
        bool bDarker;        // a shadow over the white backdrop
        bool bSameAsBefore;  // the backdrop untouched
        const char* what;
    };
    const Probe probes[] = {
        {360 + n / 2, 112, true, false, "right of the opener, low on its edge"},
        {360, 101, false, true, "beside the opener's top corner (the shadow starts lower)"},
        {301, yBottom + 1, false, true, "under the level's left corner (the shadow starts further right)"},
        {360 + n + 4, 104, false, true, "beside the opener, above the level"},
        {300 + cx - 10, 104, false, true, "above the level's right end"},
        {300 + cx + n / 2, 119 + sz.cy / 2, true, false, "right of the level"},
        {300 + cx / 2, yBottom + n / 2, true, false, "below the level"},
        {300 + cx + n + 4, 119 + sz.cy / 2, false, true, "beyond the level's shadow"},
    };
    for (const Probe& pr : probes) {
        EXPECT_EQ(pr.bDarker, darker(pr.x, pr.y)) << pr.what << " at " << pr.x << "," << pr.y;
        if (pr.bSameAsBefore) {
            EXPECT_EQ(before[idx(pr.x, pr.y)], after[idx(pr.x, pr.y)]) << pr.what;
        }
    }
    // The level's own pixels under the opener's shadow are the level's, as they are a little
    // further right on the same row.
    EXPECT_EQ(after[idx(360 + n + 10, 126)], after[idx(360 + n / 2, 126)]) << "inside the level under the opener's shadow";
}

// The painted shadow of a level joined above, to the right of and to the left of its opener
// (no layered windows): on a white backdrop the combined shape casts a soft grey along its
// right and bottom edges and nowhere beyond; the opener's own pixels under the level's
// shadow stay as the opener paints them.
TEST_F(JoinedMenu, ThePaintedShadowFollowsTheJoinedOutlineOnEverySide)
{
    LookScope<JoinLook> look;
    const SIZE sz = PlainSize();
    const int cx = sz.cx, cy = sz.cy;
    ASSERT_GT(cx, 80);
    ASSERT_LT(cy, 200);
    ValueScope<FARPROC> noLayered(g_PaintManagerHolder.m_pfnUpdateLayeredWindow, nullptr);
    struct Case
    {
        const char* name;
        UINT nAlign;
        RECT rcOwner;
        int nSide;
        RECT rcLevel;   // the level's part of the shape (screen)
    };
    const Case cases[] = {
        {"above", 6, {300, 420, 360, 440}, 2, {300, 421 - cy, 300 + cx, 421}},
        {"right of", 1, {300, 200, 320, 300}, 4, {319, 200, 319 + cx, 200 + cy}},
        {"left of", 3, {600, 200, 620, 220}, 3, {601 - cx, 200, 601, 200 + cy}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RECT& O = c.rcOwner;
        const RECT& L = c.rcLevel;
        RECT rcShape;
        ::UnionRect(&rcShape, &O, &L);
        const RECT rcBackdrop = {rcShape.left - 60, rcShape.top - 60, rcShape.right + 60, rcShape.bottom + 60};
        HWND hBackdrop = JoinedWhiteBackdrop(rcBackdrop);
        ASSERT_NE(nullptr, hBackdrop);
        const RECT rcShot = {rcShape.left - 40, rcShape.top - 40, rcShape.right + 40, rcShape.bottom + 40};
        const int cxShot = rcShot.right - rcShot.left;
        const std::vector<COLORREF> before = telvtest::CaptureScreenPixels(nullptr, rcShot);
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 3);
        const bool bTracked = p->TrackPopupMenu(0x10 | c.nAlign, 0, 0, &O);
        EXPECT_TRUE(bTracked);
        EXPECT_EQ(c.nSide, p->GetCombineSide());
        if (!bTracked || c.nSide != p->GetCombineSide()
            || !PumpUntil([&] { return p->IsAnimationFinished(); })) {
            CExtPopupMenuSite::CloseActiveMenu();
            Pump();
            ::DestroyWindow(hBackdrop);
            continue;
        }
        const int n = p->GetShadowSize();
        ::RedrawWindow(p->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const std::vector<COLORREF> after = telvtest::CaptureScreenPixels(nullptr, rcShot);
        telvtest::WriteBmpFile(after, cxShot, rcShot.bottom - rcShot.top,
                               telvtest::BesideTestProgram((std::string("toolkit_menus_joined_painted_shadow_")
                                                            + (c.nSide == 2 ? "above" : c.nSide == 4 ? "right" : "left")
                                                            + ".bmp").c_str()));
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        ::DestroyWindow(hBackdrop);
        ASSERT_GT(n, 2);
        ASSERT_EQ(before.size(), after.size());
        auto idx = [&](int x, int y) { return static_cast<size_t>(y - rcShot.top) * cxShot + (x - rcShot.left); };
        auto darker = [&](int x, int y) { return JoinedShadowDarkened(before[idx(x, y)], after[idx(x, y)]); };
        struct Probe
        {
            int x, y;
            bool bDarker;
            const char* what;
        };
        const int yMid = (L.top + L.bottom) / 2;
        std::vector<Probe> probes = {
            {L.right + n / 2, yMid, true, "right of the level"},
            {L.right - 10, L.bottom + n / 2, true, "below the level's right end"},
            {L.right + n + 4, yMid, false, "beyond the level's right shadow"},
            {L.right - 10, L.bottom + n + 4, false, "beyond the level's bottom shadow"},
            {rcShape.left - 4, yMid, false, "left of the shape"},
            {rcShape.left + 10, rcShape.top - 4, false, "above the shape"},
        };
        switch (c.nSide) {
        case 2:   // the opener below the level's left end
            probes.push_back({O.left + 30, O.bottom + n / 2, true, "below the opener"});
            probes.push_back({O.right + n / 2, O.bottom - 6, true, "right of the opener, low on its edge"});
            probes.push_back({O.right + n + 4, O.bottom - 6, false, "beside the opener, beyond its shadow"});
            probes.push_back({O.left + 1, O.bottom + n + 4, false, "below the opener's shadow"});
            break;
        case 4:   // the opener left of the level, longer than it
            probes.push_back({O.left + 2 * n + 3, O.bottom + n / 2, true, "below the opener"});
            probes.push_back({O.right + n / 2, O.bottom - 10, O.bottom - 10 >= L.bottom, "right of the opener, low on its edge"});
            probes.push_back({O.left + 1, O.bottom + n / 2, false, "under the opener's left corner (the shadow starts further right)"});
            break;
        default:  // 3: the opener right of the level's top
            probes.push_back({O.right + n / 2, O.bottom - 4, true, "right of the opener, low on its edge"});
            probes.push_back({O.right + n / 2, O.top + 1, false, "beside the opener's top corner (the shadow starts lower)"});
            probes.push_back({O.right - 4, O.bottom + n + 4, false, "below the opener, beyond its shadow"});
            break;
        }
        for (const Probe& pr : probes) {
            EXPECT_EQ(pr.bDarker, darker(pr.x, pr.y)) << pr.what << " at " << pr.x << "," << pr.y;
            if (!pr.bDarker) {
                EXPECT_EQ(before[idx(pr.x, pr.y)], after[idx(pr.x, pr.y)]) << pr.what;
            }
        }
        if (c.nSide == 2) {
            // The opener's top rows under the level's bottom shadow are the opener's, as they
            // are lower down in the same column.
            EXPECT_EQ(after[idx(O.left + 30, O.bottom - 6)], after[idx(O.left + 30, O.top + n / 2)])
                << "inside the opener under the level's shadow";
        }
    }
}
