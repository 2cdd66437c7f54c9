// Measuring items, the placement of a level inside the monitor's work area (scrolling, flipping
// above its opener, clamping, sub-menus to the left), owner drawing and the rarely used look.
#include "menutest_util.h"

#include "PaintTestSupport.h"

#include <ExtResourceManager.h>

using namespace menutest;

namespace {

class MenuLayout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateAt(80, 80, 400, 300));
        m_pProfile = new ProfileScope(m_frame.GetSafeHwnd());
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &m_rcWork, 0);
    }
    void TearDown() override
    {
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
        delete m_pProfile;
        m_frame.DestroyWindow();
        Pump();
    }
    HWND Frame() { return m_frame.GetSafeHwnd(); }
    static RECT WindowRect(CExtPopupMenuWnd* p)
    {
        RECT rc = {0, 0, 0, 0};
        ::GetWindowRect(p->GetSafeHwnd(), &rc);
        return rc;
    }
    static bool Inside(const RECT& rc, const RECT& area)
    {
        return rc.left >= area.left && rc.top >= area.top && rc.right <= area.right && rc.bottom <= area.bottom;
    }

    SoundScope m_sounds;
    ReceiverFrame m_frame;
    ProfileScope* m_pProfile = nullptr;
    RECT m_rcWork = {0, 0, 0, 0};
};

// A 24 x 24 icon in one colour.
CExtCmdIcon MakeIcon(int cx, int cy)
{
    HDC hDC = ::GetDC(nullptr);
    HBITMAP hbm = ::CreateCompatibleBitmap(hDC, cx, cy);
    ::ReleaseDC(nullptr, hDC);
    HDC hMem = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hMem, hbm);
    RECT rc = {0, 0, cx, cy};
    HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 128, 0));
    ::FillRect(hMem, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    CExtCmdIcon icon;
    icon.AssignFromHBITMAP(hbm, static_cast<COLORREF>(-1));
    ::DeleteObject(hbm);
    return icon;
}

} // namespace

TEST_F(MenuLayout, MeasuringPlainAndIconItems)
{
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 0);
    pMenu->ItemInsertSpecial(100, -1, "A", nullptr);
    const CExtCmdIcon icon = MakeIcon(24, 24);
    ASSERT_FALSE(icon.IsEmpty());
    pMenu->ItemInsertSpecial(101, -1, "Mit Bild", nullptr, &icon);
    pMenu->ItemInsert(0);
    pMenu->ItemInsertSpecial(102, -1, "B", nullptr);
    pMenu->SyncItems();
    EXPECT_EQ(22, pMenu->ItemGetInfo(0).m_nMeasuredHeight);
    EXPECT_EQ(28, pMenu->ItemGetInfo(1).m_nMeasuredHeight);
    EXPECT_EQ(30, pMenu->GetCommonIconAreaWidth());   // the icon item's area is everyone's
    EXPECT_EQ(30, pMenu->ItemGetInfo(0).m_nIconAreaWidth);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 100, 100));
    RECT rc0, rc1, rcSep;
    ASSERT_TRUE(pMenu->GetItemRect(0, rc0, true));
    ASSERT_TRUE(pMenu->GetItemRect(1, rc1, true));
    ASSERT_TRUE(pMenu->GetItemRect(2, rcSep, false));
    EXPECT_EQ(22, rc0.bottom - rc0.top);
    EXPECT_EQ(28, rc1.bottom - rc1.top);
    EXPECT_GE(rc1.top, rc0.bottom);
    EXPECT_GE(rcSep.top, rc1.bottom);
    // Short texts still give a content at least 80 wide.
    EXPECT_GE(rc0.right - rc0.left + 2, 80);
    RECT rcClient;
    ::GetClientRect(pMenu->GetSafeHwnd(), &rcClient);
    EXPECT_GE(rcClient.right, 80);
    // The hit test finds the items by their slots.
    const POINT pt = {(rc1.left + rc1.right) / 2, (rc1.top + rc1.bottom) / 2};
    EXPECT_EQ(1, pMenu->HitTestItem(pt));
}

TEST_F(MenuLayout, PlacementInsideTheWorkArea)
{
    const RECT& A = m_rcWork;
    // Opened at the bottom right corner: moved inside.
    {
        CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 5);
        ASSERT_TRUE(pMenu->TrackPopupMenu(0, A.right - 5, A.bottom - 5));
        const RECT rc = WindowRect(pMenu);
        EXPECT_TRUE(Inside(rc, A)) << RectText(rc);
        EXPECT_FALSE(pMenu->IsScrolling());
        CExtPopupMenuSite::CloseActiveMenu();
    }
    // Below an opener near the bottom: flips above it.
    {
        const RECT rcOpener = {300, A.bottom - 30, 360, A.bottom - 10};
        CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 6);
        ASSERT_TRUE(pMenu->TrackPopupMenu(4, 0, 0, &rcOpener));
        const RECT rc = WindowRect(pMenu);
        EXPECT_EQ(rcOpener.top, rc.bottom);
        EXPECT_EQ(rcOpener.left, rc.left);
        EXPECT_EQ(6u, pMenu->GetTrackFlags() & 0x0F);
        CExtPopupMenuSite::CloseActiveMenu();
    }
    // Below an opener with room: just under it.
    {
        const RECT rcOpener = {300, A.top + 40, 360, A.top + 60};
        CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 3);
        ASSERT_TRUE(pMenu->TrackPopupMenu(4, 0, 0, &rcOpener));
        const RECT rc = WindowRect(pMenu);
        EXPECT_EQ(rcOpener.bottom, rc.top);
        EXPECT_EQ(rcOpener.left, rc.left);
        CExtPopupMenuSite::CloseActiveMenu();
    }
    // Above an opener near the top: clamped to the top of the area.
    {
        const RECT rcOpener = {300, A.top + 10, 360, A.top + 30};
        CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 6);
        ASSERT_TRUE(pMenu->TrackPopupMenu(6, 0, 0, &rcOpener));
        const RECT rc = WindowRect(pMenu);
        EXPECT_EQ(A.top, rc.top);
        EXPECT_TRUE(Inside(rc, A)) << RectText(rc);
        CExtPopupMenuSite::CloseActiveMenu();
    }
    // Taller than the screen: the menu scrolls inside the area.
    {
        CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 80);
        ASSERT_TRUE(pMenu->TrackPopupMenu(0x40, 200, 200));
        const RECT rc = WindowRect(pMenu);
        EXPECT_TRUE(pMenu->IsScrolling());
        EXPECT_TRUE(Inside(rc, A)) << RectText(rc);
        EXPECT_EQ(A.bottom, rc.bottom);
        EXPECT_EQ(0, pMenu->GetScrollPos());
        // End selects the last item and scrolls it into view.
        ::SendMessageA(pMenu->GetSafeHwnd(), WM_KEYDOWN, VK_END, 0);
        EXPECT_EQ(79, pMenu->GetCurrentItem());
        EXPECT_LT(pMenu->GetScrollPos(), 0);
        RECT rcLast, rcClient;
        ASSERT_TRUE(pMenu->GetItemRect(79, rcLast, false));
        ::GetClientRect(pMenu->GetSafeHwnd(), &rcClient);
        EXPECT_LE(rcLast.bottom, rcClient.bottom);
        EXPECT_GE(pMenu->GetScrollPos(), pMenu->GetMinScrollPos());
        CExtPopupMenuSite::CloseActiveMenu();
    }
}

TEST_F(MenuLayout, ASubMenuOpensLeftWhenItDoesNotFitRight)
{
    const RECT& A = m_rcWork;
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 2);
    ASSERT_TRUE(pMenu->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Weiter"));
    for (int i = 0; i < 3; ++i)
        pMenu->ItemGetPopup(2)->ItemInsertSpecial(200 + i, -1, "Ein langer Unterpunkt", nullptr);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, A.right - 5, 200));
    const RECT rcRoot = WindowRect(pMenu);
    ASSERT_TRUE(pMenu->SelectItem(2));
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    CExtPopupMenuWnd* pChild = pMenu->ItemGetPopup(2);
    ASSERT_NE(nullptr, pChild->GetSafeHwnd());
    const RECT rcChild = WindowRect(pChild);
    EXPECT_LE(rcChild.right, rcRoot.left + 4);
    EXPECT_TRUE(Inside(rcChild, A)) << RectText(rcChild);
    RECT rcItem;
    ASSERT_TRUE(pMenu->GetItemRect(2, rcItem, false));
    POINT ptItem = {rcItem.left, rcItem.top};
    ::ClientToScreen(pMenu->GetSafeHwnd(), &ptItem);
    EXPECT_EQ(ptItem.y, rcChild.top);
}

// A sub-menu stands beside its item: its edge meets the item's inner rectangle, the look's
// menu border and the item's 1-pixel side indent in from the level's outer edge (classic
// look: 2 + 1, flat look: 1 + 1). It opens to the right, to the left when the right has no
// room, the other way round in a right-to-left layout. A left band of the level belongs to
// the item's row: a sub-menu on the left stays clear of it. Its top is the item's top, the
// border and the first item's 1-pixel gap under the level's. Screenshots of both levels
// beside the test program.
TEST_F(MenuLayout, ASubMenuStandsBesideItsItem)
{
    const RECT& A = m_rcWork;
    ::SetCursorPos(A.left + 2, A.bottom - 2);
    struct Case { const char* name; bool bRtl; int nLeftArea; int x; bool bRight; };
    const Case cases[] = {
        {"right", false, 0, 200, true},
        {"flipped to the left at the screen's right edge", false, 0, A.right - 150, false},
        {"right to left", true, 0, 600, false},
        {"right to left, flipped to the right at the screen's left edge", true, 0, A.left + 5, true},
        {"left band, right", false, 30, 200, true},
        {"left band, flipped to the left", false, 30, A.right - 150, false},
    };
    int nShot = 0;
    auto run = [&](const char* strLook, int nInset) {
        SCOPED_TRACE(strLook);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            struct LayoutScope {
                explicit LayoutScope(bool bRtl) : m_dwOld(g_ResourceManager->SetLangLayout(bRtl ? LAYOUT_RTL : 0)) {}
                ~LayoutScope() { g_ResourceManager->SetLangLayout(m_dwOld); }
                DWORD m_dwOld;
            } layout(c.bRtl);
            auto* pRoot = new CExtPopupMenuWnd;
            ASSERT_TRUE(pRoot->CreatePopupMenu(Frame()));
            ASSERT_TRUE(pRoot->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Weiter"));
            ASSERT_TRUE(pRoot->ItemInsertSpecial(101, -1, "Punkt 2", nullptr));
            for (int i = 0; i < 3; ++i)
                ASSERT_TRUE(pRoot->ItemGetPopup(0)->ItemInsertSpecial(200 + i, -1, "Ein langer Unterpunkt", nullptr));
            pRoot->SetLeftAreaWidth(c.nLeftArea);
            ASSERT_TRUE(pRoot->TrackPopupMenu(0, c.x, 200));
            ASSERT_EQ(c.bRtl, pRoot->IsRightToLeft());
            ASSERT_EQ(0, pRoot->GetShadowSize());   // the layered shadow window casts the shadow
            pRoot->SelectItem(0, true, true, false, false);
            CExtPopupMenuWnd* pChild = pRoot->ItemGetPopup(0);
            ASSERT_TRUE(PumpUntil([&] { return pChild->GetSafeHwnd() != nullptr && pChild->IsAnimationFinished(); }));
            const RECT rcRoot = WindowRect(pRoot), rcChild = WindowRect(pChild);
            EXPECT_TRUE(Inside(rcChild, A)) << RectText(rcChild);
            EXPECT_EQ(rcRoot.top + nInset, rcChild.top);
            if (c.bRight)
                EXPECT_EQ(rcRoot.right - nInset, rcChild.left) << RectText(rcRoot) << " " << RectText(rcChild);
            else
                EXPECT_EQ(rcRoot.left + nInset, rcChild.right) << RectText(rcRoot) << " " << RectText(rcChild);
            RECT rcBoth;
            ::UnionRect(&rcBoth, &rcRoot, &rcChild);
            const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rcBoth);
            const std::string strName = "toolkit_menus_submenu_beside_" + std::to_string(++nShot) + ".bmp";
            telvtest::WriteBmpFile(px, rcBoth.right - rcBoth.left, rcBoth.bottom - rcBoth.top,
                                   telvtest::BesideTestProgram(strName.c_str()));
            CExtPopupMenuSite::CloseActiveMenu();
            Pump();
        }
    };
    {
        LookScope<CExtPaintManager> look;
        run("classic", 3);
    }
    {
        LookScope<CExtPaintManagerXP> look;
        run("flat", 2);
    }
}

TEST_F(MenuLayout, OwnerDrawnItemsAndTheRarelyUsedBits)
{
    // Used: 100, 102, 104; never: 101, 103.
    for (UINT id : {100u, 102u, 104u})
        for (int i = 0; i < 10; ++i)
            m_pProfile->Cmd(id)->IncrementUsageCount();
    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(Frame()));
    // 104 | 101 | sep | 103 | 102
    for (UINT id : {104u, 101u, 0u, 103u, 102u})
        ASSERT_TRUE(pMenu->ItemInsert(id));
    m_frame.m_bOwnerDraw = true;
    // Shown expanded (0x100) with owner drawing (0x800), no command UI (0x400).
    ASSERT_TRUE(pMenu->TrackPopupMenu(0x100 | 0x800 | 0x400, 150, 150));
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_drawn.empty(); }));
    m_frame.m_drawn.clear();
    PixelCanvas canvas(400, 400);
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc().GetSafeHdc()), PRF_CLIENT);
    // Every item (not the separator) was offered once, in order, with its flags: bit 0 owner
    // draw, bit 2 rarely used, bit 3 the previous is, bit 4 the next is. The separator between
    // two rarely used items counts as rarely used.
    const std::vector<std::pair<UINT, BYTE>> expected = {
        {104, 0x01 | 0x10}, {101, 0x01 | 0x04 | 0x10}, {103, 0x01 | 0x04 | 0x08}, {102, 0x01 | 0x08}};
    EXPECT_EQ(expected, m_frame.m_drawn);
    // What the owner painted is what shows.
    RECT rcItem;
    ASSERT_TRUE(pMenu->GetItemRect(0, rcItem, true));
    EXPECT_EQ(RGB(255, 0, 0), canvas.At((rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2));

    // Without the owner-draw flag the receiver is not asked.
    CExtPopupMenuSite::CloseActiveMenu();
    m_frame.m_drawn.clear();
    CExtPopupMenuWnd* pPlain = MakeMenu(Frame(), 2);
    ASSERT_TRUE(pPlain->TrackPopupMenu(0, 150, 150));
    ::SendMessageA(pPlain->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc().GetSafeHdc()), PRF_CLIENT);
    EXPECT_TRUE(m_frame.m_drawn.empty());
}

// Row cells are offered to the owner as the items of a column are: with owner drawing on the
// tree (0x800) each cell once, in order, popup cells with their popup bit; without it, or
// while the menus are customized (0x4000), the owner is not asked.
TEST_F(MenuLayout, OwnerDrawnRowCellsAndCustomizeMode)
{
    m_frame.m_bOwnerDraw = true;
    struct Row { const char* name; DWORD dwFlags; std::vector<std::pair<UINT, BYTE>> expected; };
    const Row rows[] = {
        {"owner drawn", 0x800, {{100, 0x01}, {CExtPopupMenuWnd::ID_POPUP, 0x03}, {101, 0x01}}},
        {"plain", 0, {}},
        {"customized", 0x800 | 0x4000, {}},
    };
    PixelCanvas canvas(400, 400);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 1);
        ASSERT_TRUE(pMenu->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Mehr"));
        pMenu->ItemGetPopup(1)->ItemInsertSpecial(200, -1, "Tief", nullptr);
        pMenu->ItemInsertSpecial(101, -1, "Punkt 2", nullptr);
        ASSERT_TRUE(pMenu->TrackPopupMenu(0x10000 | 0x400 | r.dwFlags, 150, 150));
        m_frame.m_drawn.clear();
        ::SendMessageA(pMenu->GetSafeHwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc().GetSafeHdc()),
                       PRF_CLIENT);
        EXPECT_EQ(r.expected, m_frame.m_drawn);
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}

// The row layout: cells side by side from the left margin, each row as high as its tallest
// cell with the cells centred in it, a separator as a row of its own, a wrap mark ending a
// row; the content is the widest row and the rows' heights.
TEST_F(MenuLayout, RowLayoutPutsCellsInRows)
{
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 0);
    for (const char* s : {"Eins", "Zwei"})
        pMenu->ItemInsertSpecial(100, -1, s, nullptr);
    pMenu->ItemInsert(0);
    for (const char* s : {"Drei", "Vier"})
        pMenu->ItemInsertSpecial(101, -1, s, nullptr);
    pMenu->SetTrackFlags(0x10000);
    pMenu->SyncItems();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(pMenu->ItemGetInfo(i).m_bRowCell) << i;
    // Cell sizes of our own, kept by the next pass (the cells are measured already).
    const int widths[5] = {40, 50, 0, 30, 60}, heights[5] = {20, 24, 6, 20, 20};
    for (int i = 0; i < 5; ++i) {
        pMenu->ItemGetInfo(i).m_nMeasuredWidth = widths[i];
        pMenu->ItemGetInfo(i).m_nMeasuredHeight = heights[i];
    }
    pMenu->ItemGetInfo(3).m_bRowWrap = true;
    ASSERT_TRUE(pMenu->TrackPopupMenu(0x10000, 100, 100));
    EXPECT_EQ(40, pMenu->ItemGetInfo(0).m_nMeasuredWidth);
    RECT M;
    pMenu->AdjustClientForBorders(M);
    // Rows: [Eins Zwei] 24 high, the separator 6 + 6 + 3, [Drei], [Vier].
    EXPECT_EQ(24 + 15 + 20 + 20 + 3, pMenu->m_nContentHeight);
    EXPECT_EQ(M.left + (42 + 52) + M.right + 3, pMenu->m_nContentWidth);
    const RECT& C = pMenu->GetContentRectRef();
    const int x0 = C.left + M.left + 2, y0 = C.top + M.top + 2;
    const RECT expected[5] = {
        {x0, y0 + 2, x0 + 40, y0 + 22},
        {x0 + 42, y0, x0 + 92, y0 + 24},
        {x0, y0 + 25, C.left + (C.right - C.left) - (M.left + 2), y0 + 25 + 9},
        {x0, y0 + 39, x0 + 30, y0 + 59},
        {x0, y0 + 59, x0 + 60, y0 + 79},
    };
    for (int i = 0; i < 5; ++i) {
        RECT rcInner, rcOuter;
        ASSERT_TRUE(pMenu->GetItemRect(i, rcInner, true)) << i;
        ASSERT_TRUE(pMenu->GetItemRect(i, rcOuter, false)) << i;
        EXPECT_TRUE(::EqualRect(&expected[i], &rcInner)) << i << " " << RectText(rcInner);
        EXPECT_TRUE(::EqualRect(&rcInner, &rcOuter)) << i;
    }
    EXPECT_EQ(1, pMenu->HitTestItem(POINT{x0 + 60, y0 + 12}));
    EXPECT_EQ(4, pMenu->HitTestItem(POINT{x0 + 50, y0 + 70}));
    // Cells paint as flat buttons without trouble (a picture for the eye).
    ::RedrawWindow(pMenu->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// Automatic wrapping breaks the cells into rows of a quarter of their total width (at least
// 150 pixels); without it, or for cells that are narrow altogether, no cell wraps.
TEST_F(MenuLayout, RowWrappingByAQuarterOfTheTotalWidth)
{
    auto wraps = [](CExtPopupMenuWnd* p) {
        std::vector<int> v;
        for (int i = 0; i < p->ItemGetCount(); ++i)
            if (p->ItemGetInfo(i).m_bRowWrap)
                v.push_back(i);
        return v;
    };
    CExtPopupMenuWnd* pMenu = MakeMenu(Frame(), 20);
    pMenu->SetTrackFlags(0x10000);
    pMenu->SyncItems();
    for (int i = 0; i < 20; ++i)
        pMenu->ItemGetInfo(i).m_nMeasuredWidth = 30;
    // (30 + 6) x 20 = 720: rows of 180, five cells each.
    EXPECT_EQ(3, pMenu->WrapRows(true));
    EXPECT_EQ((std::vector<int>{4, 9, 14}), wraps(pMenu));
    // Without automatic wrapping the marks of the range go.
    EXPECT_EQ(0, pMenu->WrapRows(false, 5, 12));
    EXPECT_EQ((std::vector<int>{4, 14}), wraps(pMenu));
    EXPECT_EQ(0, pMenu->WrapRows(false));
    EXPECT_TRUE(wraps(pMenu).empty());
    // Wider cells: (94 + 6) x 20 = 2000, rows of 500 (five cells).
    for (int i = 0; i < 20; ++i)
        pMenu->ItemGetInfo(i).m_nMeasuredWidth = 94;
    EXPECT_EQ(3, pMenu->WrapRows(true));
    EXPECT_EQ((std::vector<int>{4, 9, 14}), wraps(pMenu));
    // Four cells: (30 + 6) x 4 = 144, too narrow to wrap; an empty range does nothing.
    for (int i = 0; i < 20; ++i)
        pMenu->ItemGetInfo(i).m_nMeasuredWidth = 30;
    EXPECT_EQ(0, pMenu->WrapRows(true, 0, 3));
    EXPECT_EQ((std::vector<int>{4, 9, 14}), wraps(pMenu));
    EXPECT_EQ(0, pMenu->WrapRows(true, 7, 7));
    EXPECT_EQ((std::vector<int>{4, 9, 14}), wraps(pMenu));
    // Six cells of 30 in a range: 216 total, the limit is 150: the fifth cell of the range
    // ends the first row again.
    pMenu->ItemGetInfo(12).m_bRowWrap = true;
    EXPECT_EQ(1, pMenu->WrapRows(true, 10, 15));
    EXPECT_EQ((std::vector<int>{4, 9, 14}), wraps(pMenu));
    delete pMenu;
}
