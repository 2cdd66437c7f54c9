// The header control in real windows: the layout of an item's parts, its own hit test, the
// cursor and the press at dividers of fixed and hidden columns, the item button, right and
// middle presses, double clicks, hover, tips, the states items are painted in, the extended
// records of inserted and deleted items, and column drags with their drop places, cursors
// and what ends them.
#include "ListsTestSupport.h"

#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <CExtPopupMenuTipWnd.h>
#include <CExtPopupMenuWnd.h>

#include <framework/gdi.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScreenCapture.h"
#include "TestPaths.h"

using namespace liststest;

namespace {

// A host with a header of the given widths along its top.
struct HeaderFixture
{
    NoDoubleClicks noDoubleClicks;
    HostWnd host;
    CExtHeaderCtrl header;
    InputLog log;

    explicit HeaderFixture(const std::vector<int>& widths, DWORD dwStyle = HDS_BUTTONS)
    {
        EnsureApp();
        header.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ | dwStyle, CRect(10, 10, 610, 34), &host, 7);
        for (size_t i = 0; i < widths.size(); ++i) {
            const std::string text = "Spalte " + std::to_string(i);
            AddHeaderItem(header, static_cast<int>(i), text.c_str(), widths[i]);
        }
        ::UpdateWindow(host.m_hWnd);
        Pending();
    }
    POINT At(int x, int y = 12) const { return POINT{x, y}; }
};

RECT R(int l, int t, int r, int b)
{
    RECT rc = {l, t, r, b};
    return rc;
}

std::string RectText(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
           std::to_string(rc.bottom) + ")";
}

} // namespace

// Without a window the header answers -1, 0 or an empty size; with one, display positions
// and items map into each other through the order array, -1 outside it.
TEST(HeaderCtrl, AnswersWithoutAWindowAndMapsItemsAndDisplayPositions)
{
    EnsureApp();
    CExtHeaderCtrl none;
    bool bOnButton = true, bOnDivider = true;
    EXPECT_EQ(-1, none.HitTestEx(POINT{5, 5}, &bOnButton, &bOnDivider, true));
    EXPECT_FALSE(bOnButton);
    EXPECT_FALSE(bOnDivider);
    EXPECT_EQ(0, none.ItemWidthGet(0));
    EXPECT_EQ(CSize(0, 0), none.OnCalcItemSize(0));
    EXPECT_EQ(-1, none.OrderIndexFromItem(0));
    EXPECT_EQ(-1, none.ItemFromOrderIndex(0));
    EXPECT_EQ(-1, none.DropTargetFromPoint(POINT{5, 5}));

    HeaderFixture f({80, 80, 80});
    int arrOrder[3] = {2, 0, 1};
    f.header.SetOrderArray(3, arrOrder);
    struct Row { int nItem, nOrder; };
    for (const Row& r : {Row{2, 0}, Row{0, 1}, Row{1, 2}}) {
        EXPECT_EQ(r.nOrder, f.header.OrderIndexFromItem(r.nItem)) << "item " << r.nItem;
        EXPECT_EQ(r.nItem, f.header.ItemFromOrderIndex(r.nOrder)) << "position " << r.nOrder;
    }
    for (int n : {-1, 3}) {
        EXPECT_EQ(-1, f.header.OrderIndexFromItem(n)) << n;
        EXPECT_EQ(-1, f.header.ItemFromOrderIndex(n)) << n;
    }
}

// The parts of an item: button at the right edge (icon between margins of 3, centred), the
// item margins 3, 2, 3, 2, the icon after which the text starts 3 pixels on, and a sort arrow
// 15 wide at the right of the text with a gap of 3; too narrow for the arrow, no arrow and the
// full text width.
TEST(HeaderCtrl, ItemLayoutPlacesButtonIconTextAndSortArrow)
{
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    HeaderFixture f({200});
    CExtCmdIcon iconItem, iconButton;
    SolidIcon(iconItem, 16, 16, RGB(0, 128, 0));
    SolidIcon(iconButton, 12, 10, RGB(0, 0, 200));
    ASSERT_EQ(16, iconItem.GetSize().cx);
    ASSERT_EQ(10, iconButton.GetSize().cy);

    struct Case
    {
        const char* name;
        int nWidth;
        bool bIcon, bButton;
        int nSort;                 // 0 not sorted, 1 ascending, 2 descending
        RECT rcContent, rcIcon, rcText, rcArrow, rcButton, rcButtonIcon;
        bool bSorted, bAscending;
    };
    const RECT e = R(0, 0, 0, 0);
    const Case cases[] = {
        {"plain", 200, false, false, 0, R(3, 2, 197, 22), e, R(3, 2, 197, 22), e, e, e, false, false},
        {"sorted up", 200, false, false, 1, R(3, 2, 197, 22), e, R(3, 2, 179, 22), R(182, 2, 197, 22), e, e, true, true},
        {"sorted down", 200, false, false, 2, R(3, 2, 197, 22), e, R(3, 2, 179, 22), R(182, 2, 197, 22), e, e, true, false},
        {"icon", 200, true, false, 0, R(3, 2, 197, 22), R(3, 4, 19, 20), R(22, 2, 197, 22), e, e, e, false, false},
        {"button", 200, false, true, 0, R(3, 2, 179, 22), e, R(3, 2, 179, 22), e, R(182, 0, 200, 24), R(185, 7, 197, 17), false, false},
        {"all", 200, true, true, 1, R(3, 2, 179, 22), R(3, 4, 19, 20), R(22, 2, 161, 22), R(164, 2, 179, 22),
         R(182, 0, 200, 24), R(185, 7, 197, 17), true, true},
        {"arrow just fits", 40, true, false, 1, R(3, 2, 37, 22), R(3, 4, 19, 20), R(22, 2, 19, 22), R(22, 2, 37, 22), e, e, true, true},
        {"too narrow", 39, true, false, 1, R(3, 2, 36, 22), R(3, 4, 19, 20), R(22, 2, 36, 22), e, e, e, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CExtHeaderCtrl::EXTENDED_ITEM_DATA& data = f.header.ExtendedItemDataGet(0);
        data.m_iconItem = c.bIcon ? iconItem : CExtCmdIcon();
        data.m_iconButton = c.bButton ? iconButton : CExtCmdIcon();
        CExtListCtrlDataSortOrder order;
        if (c.nSort != 0)
            order.m_arrItems.emplace_back(0, c.nSort == 1);
        f.header.SortOrderSet(order);
        RECT rcContent, rcIcon, rcText, rcArrow, rcButton, rcButtonIcon;
        bool bSorted = !c.bSorted, bAscending = !c.bAscending;
        // What the call leaves must be its own answer, not what the caller had there.
        rcIcon = rcArrow = rcButton = rcButtonIcon = R(1, 1, 9, 9);
        f.header.OnCalcItemLayout(0, R(0, 0, c.nWidth, 24), &rcContent, &rcIcon, &rcText, &rcArrow, &rcButton,
                                  &rcButtonIcon, &bSorted, &bAscending);
        EXPECT_EQ(RectText(c.rcContent), RectText(rcContent));
        EXPECT_EQ(RectText(c.rcText), RectText(rcText));
        if (c.bIcon) {
            EXPECT_EQ(RectText(c.rcIcon), RectText(rcIcon));
        } else {
            EXPECT_TRUE(::IsRectEmpty(&rcIcon)) << RectText(rcIcon);
        }
        EXPECT_EQ(c.bSorted, bSorted);
        if (c.bSorted) {
            EXPECT_EQ(RectText(c.rcArrow), RectText(rcArrow));
            EXPECT_EQ(c.bAscending, bAscending);
        } else {
            EXPECT_TRUE(::IsRectEmpty(&rcArrow)) << RectText(rcArrow);
        }
        if (c.bButton) {
            EXPECT_EQ(RectText(c.rcButton), RectText(rcButton));
            EXPECT_EQ(RectText(c.rcButtonIcon), RectText(rcButtonIcon));
        } else {
            EXPECT_TRUE(::IsRectEmpty(&rcButton));
        }
    }
}

// An item's preferred size: the text as the normal font measures it with the item margins
// (3 left and right, 2 above and below), plus 3 and the icon's width for an item icon, the
// button icon's width and its margins of 3 for a button, 3 and the 15-pixel arrow for a
// sorted column; the height is the tallest of text and icons.
TEST(HeaderCtrl, PreferredItemSizeAddsButtonIconAndArrow)
{
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    HeaderFixture f({200});
    CExtCmdIcon iconItem, iconButton;
    SolidIcon(iconItem, 16, 30, RGB(0, 128, 0));
    SolidIcon(iconButton, 12, 34, RGB(0, 0, 200));
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, g_PaintManagerHolder->GetTextFont(0));
    RECT rcText = {0, 0, 0, 0};
    ::DrawTextA(hDC, "Spalte 0", -1, &rcText, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    const int cxText = rcText.right - rcText.left, cyText = rcText.bottom - rcText.top;
    ASSERT_GT(cxText, 20);
    ASSERT_LT(cyText, 30);
    struct Case { const char* name; bool bIcon, bButton, bSorted; int cxAdded, cyContent; };
    const Case cases[] = {
        {"plain", false, false, false, 0, cyText},
        {"item icon", true, false, false, 3 + 16, 30},
        {"button", false, true, false, 3 + 12 + 3, 34},
        {"sorted", false, false, true, 3 + 15, cyText},
        {"all three", true, true, true, 19 + 18 + 18, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CExtHeaderCtrl::EXTENDED_ITEM_DATA& data = f.header.ExtendedItemDataGet(0);
        data.m_iconItem = c.bIcon ? iconItem : CExtCmdIcon();
        data.m_iconButton = c.bButton ? iconButton : CExtCmdIcon();
        CExtListCtrlDataSortOrder order;
        if (c.bSorted)
            order.m_arrItems.emplace_back(0, false);
        f.header.SortOrderSet(order);
        const CSize size = f.header.OnCalcItemSize(0);
        EXPECT_EQ(cxText + 6 + c.cxAdded, size.cx);
        EXPECT_EQ(c.cyContent + 4, size.cy);
    }
    EXPECT_EQ(CSize(0, 0), f.header.OnCalcItemSize(1)) << "an item the header lacks";
}

// The header's own answer to HDM_HITTEST over items 100, 0 and 80 pixels wide: the divider
// zone is the two pixels at either edge, an open divider where the neighbour on that side has
// no width, above and below the client area the two outside answers.
TEST(HeaderCtrl, HitTestMessageFindsDividersAndOpenDividers)
{
    HeaderFixture f({100, 0, 80});
    const UINT kOn = HHT_ONHEADER, kDiv = HHT_ONHEADER | HHT_ONDIVIDER, kOpen = kDiv | HHT_ONDIVOPEN;
    struct Case { int x, y; int nItem; UINT nFlags; };
    const Case cases[] = {
        {50, 5, 0, kOn},   {0, 5, 0, kDiv},    {1, 5, 0, kDiv},    {2, 5, 0, kOn},     {97, 5, 0, kOn},
        {98, 5, 0, kOpen}, {99, 5, 0, kOpen},  {100, 5, 2, kOpen}, {101, 5, 2, kOpen}, {102, 5, 2, kOn},
        {177, 5, 2, kOn},  {178, 5, 2, kDiv},  {179, 5, 2, kDiv},  {250, 5, -1, HHT_NOWHERE},
        {50, -1, -1, HHT_ABOVE}, {50, 24, -1, HHT_BELOW},
    };
    for (const Case& c : cases) {
        HDHITTESTINFO hti = {};
        hti.pt.x = c.x;
        hti.pt.y = c.y;
        const int nItem = static_cast<int>(f.header.SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti)));
        EXPECT_EQ(c.nItem, nItem) << "at " << c.x << "," << c.y;
        EXPECT_EQ(c.nItem, hti.iItem) << "at " << c.x << "," << c.y;
        EXPECT_EQ(c.nFlags, hti.flags) << "at " << c.x << "," << c.y;
    }
}

// The neighbours of a divider are neighbours on the screen, in display order, not by index.
// Items 0..4 are 100, 0, 80, 60 and 0 wide, shown in the order 2, 4, 1, 0, 3: item 2 at
// 0..80, the hidden items 4 and 1 at 80, item 0 at 80..180 and item 3 at 180..240.
TEST(HeaderCtrl, DividersFollowTheDisplayOrder)
{
    HeaderFixture f({100, 0, 80, 60, 0});
    int arrOrder[5] = {2, 4, 1, 0, 3};
    ASSERT_TRUE(f.header.SetOrderArray(5, arrOrder));
    ASSERT_EQ(RectText(R(80, 0, 180, 24)), RectText(ItemRect(f.header, 0)));
    ASSERT_EQ(RectText(R(180, 0, 240, 24)), RectText(ItemRect(f.header, 3)));

    // HDM_HITTEST: the open divider needs a hidden neighbour on the screen.
    const UINT kOn = HHT_ONHEADER, kDiv = HHT_ONHEADER | HHT_ONDIVIDER, kOpen = kDiv | HHT_ONDIVOPEN;
    struct HitCase { int x; int nItem; UINT nFlags; };
    const HitCase hits[] = {
        {40, 2, kOn},    {77, 2, kOn},    {78, 2, kOpen},  {79, 2, kOpen},   // items 4 and 1 follow item 2
        {80, 0, kOpen},  {81, 0, kOpen},  {82, 0, kOn},                      // item 1 comes before item 0
        {178, 0, kDiv},  {179, 0, kDiv},                                     // item 3 (60 wide) follows
        {180, 3, kDiv},  {238, 3, kDiv},  {239, 3, kDiv},                    // item 3 is last
        {245, -1, HHT_NOWHERE},
    };
    for (const HitCase& c : hits) {
        HDHITTESTINFO hti = {};
        hti.pt = POINT{c.x, 5};
        EXPECT_EQ(c.nItem, static_cast<int>(f.header.SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti))))
            << "at " << c.x;
        EXPECT_EQ(c.nFlags, hti.flags) << "at " << c.x;
    }

    // The extended hit test: a left-edge divider belongs to the item shown before, and with
    // skip-hidden the hidden items shown after a divider take it over, the last of them wins.
    struct ExCase { int x; bool bSkipHidden; int nItem; bool bOnDivider; };
    const ExCase exCases[] = {
        {40, true, 2, false},  {78, false, 2, true}, {78, true, 1, true},  {80, false, 1, true},
        {81, true, 1, true},   {179, true, 0, true}, {181, false, 0, true}, {181, true, 0, true},
        {238, true, 3, true},  {200, true, 3, false},
    };
    for (const ExCase& c : exCases) {
        bool bOnButton = true, bOnDivider = !c.bOnDivider;
        EXPECT_EQ(c.nItem, f.header.HitTestEx(POINT{c.x, 12}, &bOnButton, &bOnDivider, c.bSkipHidden))
            << "at " << c.x << (c.bSkipHidden ? " skipping hidden items" : "");
        EXPECT_EQ(c.bOnDivider, bOnDivider) << "at " << c.x;
        EXPECT_FALSE(bOnButton) << "at " << c.x;
    }

    // The same by real input: the divider after item 2 shows the open-divider cursor and a
    // drag there opens item 1.
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    ASSERT_TRUE(mouse.MoveTo(h, f.At(40)));
    ASSERT_TRUE(mouse.MoveTo(h, f.At(79)));
    EXPECT_EQ(f.header.CursorOpenDivider(), ::GetCursor());
    ASSERT_TRUE(mouse.LeftDown());
    EXPECT_EQ(1, f.header.GetPressedItem());
    EXPECT_TRUE(f.header.IsResizing());
    ASSERT_TRUE(mouse.MoveTo(h, f.At(109)));
    ASSERT_TRUE(mouse.LeftUp());
    const std::vector<int> widths = {f.header.ItemWidthGet(0), f.header.ItemWidthGet(1), f.header.ItemWidthGet(2),
                                     f.header.ItemWidthGet(3), f.header.ItemWidthGet(4)};
    EXPECT_EQ((std::vector<int>{100, 30, 80, 60, 0}), widths);
}

// Drop places in display order: four items 80 wide shown as 3, 0, 2, 1. The left half of an
// item drops before it, the right half before the item shown next, and the right half of
// item 1 (shown last) or the space right of it drops at the end (the item count, 4); outside
// the header's height there is no drop place.
TEST(HeaderCtrl, DropPlacesFollowTheDisplayOrder)
{
    HeaderFixture f({80, 80, 80, 80}, HDS_BUTTONS | HDS_DRAGDROP);
    int arrOrder[4] = {3, 0, 2, 1};
    ASSERT_TRUE(f.header.SetOrderArray(4, arrOrder));
    struct Case { int x, y; int nTarget; };
    const Case cases[] = {
        {10, 12, 3},  {60, 12, 0},  {100, 12, 0}, {140, 12, 2}, {200, 12, 1},
        {250, 12, 1}, {300, 12, 4}, {400, 12, 4}, {400, 30, -1}, {100, -3, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nTarget, f.header.DropTargetFromPoint(POINT{c.x, c.y})) << "at " << c.x << "," << c.y;
}

// A column whose minimum and maximum are equal: no resize cursor at its divider, and a press
// on either side of the divider presses that column (a click, no tracking, no width change).
// The resizable column beside it shows the resize cursor at its own divider.
TEST(HeaderCtrl, FixedColumnHasNoDividerAndIsPressedOnEitherSide)
{
    HeaderFixture f({100, 80});
    f.header.ExtendedItemDataGet(0).m_nExtentMin = 100;
    f.header.ExtendedItemDataGet(0).m_nExtentMax = 100;
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    ASSERT_NE(nullptr, f.header.CursorResize());

    ASSERT_TRUE(mouse.MoveTo(h, f.At(50)));
    ASSERT_TRUE(mouse.MoveTo(h, f.At(99)));
    // Neither the resize nor the open-divider cursor, nor the system's sizing one: the plain one.
    ASSERT_NE(nullptr, f.header.CursorNormal());
    EXPECT_EQ(f.header.CursorNormal(), ::GetCursor());
    ASSERT_TRUE(mouse.MoveTo(h, f.At(178)));
    EXPECT_EQ(f.header.CursorResize(), ::GetCursor());

    struct Case { int x; };
    for (const Case c : {Case{99}, Case{100}}) {
        f.host.heard.clear();
        ASSERT_TRUE(mouse.MoveTo(h, f.At(c.x)));
        ASSERT_TRUE(mouse.LeftDown());
        EXPECT_EQ(0, f.header.GetPressedItem()) << c.x;
        EXPECT_FALSE(f.header.IsResizing()) << c.x;
        ASSERT_TRUE(mouse.MoveTo(h, f.At(c.x + 1)));
        ASSERT_TRUE(mouse.LeftUp());
        EXPECT_EQ(100, f.header.ItemWidthGet(0));
        EXPECT_EQ(0, f.host.Count(HDN_BEGINTRACKA)) << c.x;
        ASSERT_EQ(1, f.host.Count(HDN_ITEMCLICKA)) << c.x;
        EXPECT_EQ(0, f.host.Of(HDN_ITEMCLICKA)[0].nItem) << c.x;
        EXPECT_EQ(0, f.host.Of(HDN_ITEMCLICKA)[0].nButton) << c.x;
    }
}

namespace {

// The pixels of a cursor's mask and colour bitmaps, to tell cursors apart by their images.
std::vector<BYTE> HeaderTestCursorBits(HCURSOR hCursor)
{
    std::vector<BYTE> out;
    ICONINFO ii = {};
    if (hCursor == nullptr || !::GetIconInfo(reinterpret_cast<HICON>(hCursor), &ii))
        return out;
    for (HBITMAP hBmp : {ii.hbmMask, ii.hbmColor}) {
        if (hBmp == nullptr)
            continue;
        BITMAP bm = {};
        ::GetObjectA(hBmp, sizeof(bm), &bm);
        std::vector<BYTE> bits(static_cast<size_t>(bm.bmWidthBytes) * static_cast<size_t>(bm.bmHeight));
        ::GetBitmapBits(hBmp, static_cast<LONG>(bits.size()), bits.data());
        out.insert(out.end(), bits.begin(), bits.end());
        ::DeleteObject(hBmp);
    }
    return out;
}

} // namespace

// The header's own cursors are the toolkit's cursor resources 30262 (resize), 30263 (open
// divider) and 30290 (no drop).
TEST(HeaderCtrl, CursorsAreTheToolkitsResources)
{
    HeaderFixture f({100});
    struct Case { const char* name; HCURSOR hCursor; UINT nID; };
    const Case cases[] = {
        {"resize", f.header.CursorResize(), 30262},
        {"open divider", f.header.CursorOpenDivider(), 30263},
        {"no drop", f.header.CursorNoDrop(), 30290},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(nullptr, c.hCursor);
        HCURSOR hResource = static_cast<HCURSOR>(
            ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(c.nID), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
        ASSERT_NE(nullptr, hResource) << "the program carries the toolkit's cursors";
        const std::vector<BYTE> want = HeaderTestCursorBits(hResource);
        ::DestroyCursor(hResource);
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(want, HeaderTestCursorBits(c.hCursor));
    }
    EXPECT_NE(HeaderTestCursorBits(f.header.CursorResize()), HeaderTestCursorBits(f.header.CursorOpenDivider()));

    // The no-drop cursor is the round "no" sign, black on a white border, its click point at the
    // centre: a ring about 8 to 11 pixels from the centre (16, 16), a bar along the diagonal from
    // top left to bottom right inside it, white inside the ring off the bar, and nothing in the
    // corners. Drawn over green, as a 32 x 32 picture.
    ICONINFO ii = {};
    ASSERT_TRUE(::GetIconInfo(reinterpret_cast<HICON>(f.header.CursorNoDrop()), &ii));
    EXPECT_FALSE(ii.fIcon);
    EXPECT_EQ(15u, ii.xHotspot);
    EXPECT_EQ(15u, ii.yHotspot);
    if (ii.hbmMask != nullptr)
        ::DeleteObject(ii.hbmMask);
    if (ii.hbmColor != nullptr)
        ::DeleteObject(ii.hbmColor);
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 32, 32);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOldBmp = ::SelectObject(hDC, hBmp);
    const RECT rcAll = {0, 0, 32, 32};
    HBRUSH hGreen = ::CreateSolidBrush(RGB(0, 255, 0));
    ::FillRect(hDC, &rcAll, hGreen);
    ::DeleteObject(hGreen);
    ASSERT_TRUE(::DrawIconEx(hDC, 0, 0, reinterpret_cast<HICON>(f.header.CursorNoDrop()), 32, 32, 0, nullptr, DI_NORMAL));
    std::vector<COLORREF> pxCursor;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pxCursor.push_back(::GetPixel(hDC, x, y));
    ::SelectObject(hDC, hOldBmp);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);
    telvtest::WriteBmpFile(pxCursor, 32, 32, telv_test::BuildPath("lists_cursor_no_drop.bmp"));
    const COLORREF kInk = RGB(0, 0, 0), kPaper = RGB(255, 255, 255), kClear = RGB(0, 255, 0);
    struct Dot { int x, y; COLORREF clr; const char* what; };
    const Dot dots[] = {
        {16, 6, kInk, "ring, top"}, {16, 25, kInk, "ring, bottom"}, {6, 16, kInk, "ring, left"},
        {25, 16, kInk, "ring, right"}, {16, 16, kInk, "bar, centre"}, {11, 11, kInk, "bar, upper left"},
        {20, 20, kInk, "bar, lower right"}, {20, 11, kPaper, "inside, upper right"},
        {11, 20, kPaper, "inside, lower left"}, {0, 0, kClear, "corner"}, {31, 31, kClear, "corner"},
        {31, 0, kClear, "corner"}, {0, 31, kClear, "corner"},
    };
    for (const Dot& d : dots)
        EXPECT_EQ(d.clr, pxCursor[static_cast<size_t>(d.y * 32 + d.x)]) << d.what << " " << d.x << "," << d.y;
}

// Two hidden columns between two visible ones: the divider after the visible column shows the
// open-divider cursor and a drag there opens the last hidden column.
TEST(HeaderCtrl, DividerBeforeHiddenColumnsOpensTheLastOfThem)
{
    HeaderFixture f({100, 0, 0, 80});
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    ASSERT_NE(nullptr, f.header.CursorOpenDivider());
    ASSERT_NE(f.header.CursorResize(), f.header.CursorOpenDivider());

    ASSERT_TRUE(mouse.MoveTo(h, f.At(50)));
    ASSERT_TRUE(mouse.MoveTo(h, f.At(99)));
    EXPECT_EQ(f.header.CursorOpenDivider(), ::GetCursor());
    ASSERT_TRUE(mouse.LeftDown());
    EXPECT_EQ(2, f.header.GetPressedItem());
    EXPECT_TRUE(f.header.IsResizing());
    ASSERT_TRUE(mouse.MoveTo(h, f.At(129)));
    ASSERT_TRUE(mouse.LeftUp());
    EXPECT_EQ(100, f.header.ItemWidthGet(0));
    EXPECT_EQ(0, f.header.ItemWidthGet(1));
    EXPECT_EQ(30, f.header.ItemWidthGet(2));
    EXPECT_EQ(80, f.header.ItemWidthGet(3));
    // The parent heard the tracking of item 2 begin, change and end.
    ASSERT_GE(f.host.Count(HDN_BEGINTRACKA), 1);
    EXPECT_EQ(2, f.host.Of(HDN_BEGINTRACKA).back().nItem);
    ASSERT_EQ(1, f.host.Count(HDN_ENDTRACKA));
    EXPECT_EQ(2, f.host.Of(HDN_ENDTRACKA)[0].nItem);
}

// A divider dragged beyond the column's range stops at the bound; every width the parent
// hears during the drag is the width the column has.
TEST(HeaderCtrl, DividerDragStopsAtTheBoundsAndReportsTheWidthItHas)
{
    HeaderFixture f({100, 80});
    f.header.ExtendedItemDataGet(0).m_nExtentMin = 40;
    f.header.ExtendedItemDataGet(0).m_nExtentMax = 150;
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    ASSERT_TRUE(mouse.MoveTo(h, f.At(50)));
    ASSERT_TRUE(mouse.MoveTo(h, f.At(99)));
    ASSERT_TRUE(mouse.LeftDown());
    struct Step { int x; int nWidth; };
    for (const Step s : {Step{9, 40}, Step{-40, 40}, Step{129, 130}, Step{400, 150}}) {
        f.host.heard.clear();
        ASSERT_TRUE(mouse.MoveTo(h, f.At(s.x)));
        EXPECT_EQ(s.nWidth, f.header.ItemWidthGet(0)) << s.x;
        const std::vector<Heard> changed = f.host.Of(HDN_ITEMCHANGEDA);
        ASSERT_FALSE(changed.empty()) << s.x;
        for (const Heard& c : changed)
            EXPECT_EQ(s.nWidth, c.cxy) << s.x;
    }
    ASSERT_TRUE(mouse.LeftUp());
    EXPECT_EQ(150, f.header.ItemWidthGet(0));
}

// A divider drag that the system cancels ends at once: when the header is disabled (the
// system sends it WM_CANCELMODE) or when another window of the program takes the capture (as
// a control starting its own tracking does). The parent hears the end of tracking and then
// the change, the column keeps the width it had reached, nothing stays pressed and the
// capture is given up; a release that follows changes nothing more. No pointer or keyboard
// input does either while the button is held: the pointer's input all goes to the header, and
// another program's window brought to the front leaves the capture where it is (measured
// here: foreground changed, capture still the header's).
TEST(HeaderCtrl, CancelledDividerDragEndsTheTracking)
{
    struct Case { const char* name; bool bCaptureTaken; };
    const Case cases[] = {{"the header disabled", false}, {"capture taken", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderFixture f({100, 80});
        Mouse mouse(f.log);
        HWND h = f.header.m_hWnd;
        ASSERT_TRUE(mouse.MoveTo(h, f.At(50)));
        ASSERT_TRUE(mouse.MoveTo(h, f.At(99)));
        ASSERT_TRUE(mouse.LeftDown());
        ASSERT_TRUE(mouse.MoveTo(h, f.At(129)));
        ASSERT_TRUE(f.header.IsResizing());
        ASSERT_EQ(130, f.header.ItemWidthGet(0));
        ASSERT_EQ(h, ::GetCapture());
        f.host.heard.clear();
        if (c.bCaptureTaken)
            ::SetCapture(f.host.m_hWnd);
        else
            ::EnableWindow(h, FALSE);
        std::vector<UINT> codes;
        for (const Heard& m : f.host.heard)
            codes.push_back(m.nCode);
        EXPECT_EQ((std::vector<UINT>{HDN_ENDTRACKA, HDN_ITEMCHANGEDA}), codes);
        // Both name the item and carry an all-zero item record: no width is claimed here.
        for (const Heard& m : f.host.heard) {
            EXPECT_EQ(0, m.nItem);
            EXPECT_TRUE(m.bItemZero) << std::hex << m.nCode;
        }
        EXPECT_EQ(-1, f.header.GetPressedItem());
        EXPECT_FALSE(f.header.IsResizing());
        EXPECT_NE(h, ::GetCapture());
        ::ReleaseCapture();
        ::EnableWindow(h, TRUE);
        ASSERT_TRUE(mouse.MoveTo(h, f.At(160)));
        ASSERT_TRUE(mouse.LeftUp());
        EXPECT_EQ(130, f.header.ItemWidthGet(0));
        EXPECT_EQ(1, f.host.Count(HDN_ENDTRACKA)) << "the release ends nothing more";
    }
}

// The item button: a release over the item the button was pressed on sends only the button
// message (item, header); a release elsewhere sends nothing; a press on the body is a click.
TEST(HeaderCtrl, ItemButtonReleaseSendsOnlyTheButtonMessage)
{
    HeaderFixture f({100, 120, 80});
    CExtCmdIcon iconButton;
    SolidIcon(iconButton, 12, 10, RGB(0, 0, 200));
    f.header.ExtendedItemDataGet(1).m_iconButton = iconButton;
    ::InvalidateRect(f.header.m_hWnd, nullptr, FALSE);
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    // Item 1 spans 100..220; its button 202..220.
    struct Case { const char* name; POINT ptPress; POINT ptRelease; HWND hRelease; int nButtonMsgs; int nClicks; };
    const Case cases[] = {
        {"button, released on it", {210, 12}, {211, 12}, h, 1, 0},
        {"button, released on the item body", {210, 12}, {150, 12}, h, 1, 0},
        {"button, released on another item", {210, 12}, {50, 12}, h, 0, 0},
        {"button, released outside", {210, 12}, {150, 120}, f.host.m_hWnd, 0, 0},
        {"body", {150, 12}, {151, 12}, h, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.host.heard.clear();
        ASSERT_TRUE(mouse.MoveTo(h, c.ptPress));
        ASSERT_TRUE(mouse.LeftDown());
        ASSERT_TRUE(mouse.MoveTo(c.hRelease, c.ptRelease));
        ASSERT_TRUE(mouse.LeftUp());
        EXPECT_EQ(c.nButtonMsgs, f.host.Count(CExtHeaderCtrl::g_nMsgHeaderButtonClick));
        EXPECT_EQ(c.nClicks, f.host.Count(HDN_ITEMCLICKA));
        for (const Heard& m : f.host.Of(CExtHeaderCtrl::g_nMsgHeaderButtonClick)) {
            EXPECT_EQ(1u, m.wParam);
            EXPECT_EQ(reinterpret_cast<LPARAM>(&f.header), m.lParam);
        }
        for (const Heard& m : f.host.Of(HDN_ITEMCLICKA))
            EXPECT_EQ(1, m.nItem);
    }
}

// A press on the header while another window is in the foreground brings the header's
// top-level window to the foreground. Its host answers WM_MOUSEACTIVATE with MA_NOACTIVATE,
// so a click activates nothing by itself: a press on the host beside the header leaves the
// other window in front.
TEST(HeaderCtrl, APressBringsTheTopLevelWindowToTheForeground)
{
    HeaderFixture f({100, 120});
    f.host.lMouseActivateAnswer = MA_NOACTIVATE;
    HostWnd other(RECT{720, 60, 1000, 300});
    ASSERT_TRUE(Pump([&] { return ::GetForegroundWindow() == other.m_hWnd; }));
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    ASSERT_TRUE(mouse.MoveTo(f.host.m_hWnd, POINT{300, 200}));
    ASSERT_TRUE(mouse.LeftDown());
    ASSERT_TRUE(mouse.LeftUp());
    EXPECT_EQ(other.m_hWnd, ::GetForegroundWindow());
    ASSERT_TRUE(mouse.MoveTo(h, f.At(140)));
    ASSERT_TRUE(mouse.LeftDown());
    EXPECT_EQ(1, f.header.GetPressedItem());
    EXPECT_TRUE(Pump([&] { return ::GetForegroundWindow() == f.host.m_hWnd; }));
    ASSERT_TRUE(mouse.LeftUp());
}

// Right and middle presses on an item are clicks with button numbers 1 and 2; their releases
// are swallowed (the native header would tell of a right click on the release).
TEST(HeaderCtrl, RightAndMiddlePressesAreClicksWithTheirButtonNumbers)
{
    HeaderFixture f({100, 120});
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    // bReleaseWouldTell: the native header tells of this release; it sends nothing on a
    // middle release, so for the middle button the check below could not fail.
    struct Case { DWORD nDown, nUp; UINT nMsgDown, nMsgUp; int nButton; bool bReleaseWouldTell; };
    const Case cases[] = {
        {MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, WM_RBUTTONDOWN, WM_RBUTTONUP, 1, true},
        {MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, WM_MBUTTONDOWN, WM_MBUTTONUP, 2, false},
    };
    int x = 140;
    for (const Case& c : cases) {
        f.host.heard.clear();
        ASSERT_TRUE(mouse.MoveTo(h, f.At(x++)));
        ASSERT_TRUE(mouse.Button(c.nDown, c.nMsgDown));
        ASSERT_TRUE(mouse.Button(c.nUp, c.nMsgUp));
        ASSERT_EQ(1, f.host.Count(HDN_ITEMCLICKA)) << c.nButton;
        EXPECT_EQ(1, f.host.Of(HDN_ITEMCLICKA)[0].nItem);
        EXPECT_EQ(c.nButton, f.host.Of(HDN_ITEMCLICKA)[0].nButton);
        if (!c.bReleaseWouldTell)
            continue;
        // The release was taken (Button waits for it); the click is all the parent heard.
        std::vector<UINT> codes;
        for (const Heard& m : f.host.heard)
            codes.push_back(m.nCode);
        EXPECT_EQ((std::vector<UINT>{HDN_ITEMCLICKA}), codes) << c.nButton;
        EXPECT_EQ(0, f.host.Count(static_cast<UINT>(NM_RCLICK)));
    }
}

// Column drags of item 1 among four columns 80 wide: dropped on its own place or the next one
// nothing moves; right of the last column it goes to the end; on the left half of item 0 it
// goes first; a column flagged as not to be dragged does not start a drag; a parent that
// answers the drag's start with non-zero cancels it (it is asked
// again as the pointer moves on, and never hears of a drag's end).
TEST(HeaderCtrl, ColumnDragMovesToTheDropPlace)
{
    HeaderFixture f({80, 80, 80, 80}, HDS_BUTTONS | HDS_DRAGDROP);
    HWND h = f.header.m_hWnd;
    // bLocked: item 1 carries the flag that it may not be dragged (no drag starts at all).
    // The shown order is 0, 1, 2, 3 unless the case starts from 3, 0, 2, 1, where the press at
    // 120 takes item 0 (shown second) and item 1 is shown last.
    const std::vector<int> kIdentity = {0, 1, 2, 3}, kShuffled = {3, 0, 2, 1};
    struct Case
    {
        const char* name;
        int xDrop;
        LRESULT lAnswer;
        bool bLocked;
        std::vector<int> start, order;
        int nEndDrags;
        bool bNoDragStyle = false;   // the header without HDS_DRAGDROP: no drag at all
    };
    const Case cases[] = {
        {"header without the drag style", 400, 0, false, kIdentity, {0, 1, 2, 3}, 0, true},
        {"own place", 85, 0, false, kIdentity, {0, 1, 2, 3}, 1},
        {"next place", 165, 0, false, kIdentity, {0, 1, 2, 3}, 1},
        {"right of the last", 400, 0, false, kIdentity, {0, 2, 3, 1}, 1},
        {"first", 10, 0, false, kIdentity, {1, 0, 2, 3}, 1},
        {"cancelled", 400, 1, false, kIdentity, {0, 1, 2, 3}, 0},
        {"may not be dragged", 400, 0, true, kIdentity, {0, 1, 2, 3}, 0},
        {"shuffled, own place", 85, 0, false, kShuffled, {3, 0, 2, 1}, 1},
        {"shuffled, next place", 165, 0, false, kShuffled, {3, 0, 2, 1}, 1},
        {"shuffled, right half of the last shown", 300, 0, false, kShuffled, {3, 2, 1, 0}, 1},
        {"shuffled, right half of a middle one", 200, 0, false, kShuffled, {3, 2, 0, 1}, 1},
        {"shuffled, first", 10, 0, false, kShuffled, {0, 3, 2, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> arrStart = c.start;
        f.header.SetOrderArray(4, arrStart.data());
        f.header.ExtendedItemDataGet(1).m_nFlags = c.bLocked ? 1 : 0;
        f.host.heard.clear();
        f.host.lBeginDragAnswer = c.lAnswer;
        const LONG lStyle = ::GetWindowLongA(h, GWL_STYLE);
        ::SetWindowLongA(h, GWL_STYLE, c.bNoDragStyle ? lStyle & ~HDS_DRAGDROP : lStyle | HDS_DRAGDROP);
        const size_t nMark = f.log.Mark();
        const bool bRan = RunInputScript(
            [&](Mouse& mouse) {
                return mouse.MoveTo(h, f.At(120)) && mouse.LeftDown() && mouse.MoveTo(h, f.At(130)) &&
                       mouse.MoveTo(h, f.At(c.xDrop - 5)) && mouse.MoveTo(h, f.At(c.xDrop)) && mouse.LeftUp();
            },
            f.log);
        ::SetWindowLongA(h, GWL_STYLE, lStyle | HDS_DRAGDROP);
        ASSERT_TRUE(bRan);
        EXPECT_EQ(c.order, OrderOf(f.header));
        if (c.bLocked || c.bNoDragStyle) {
            EXPECT_EQ(0, f.host.Count(HDN_BEGINDRAG));
        } else if (c.lAnswer == 0) {
            EXPECT_EQ(1, f.host.Count(HDN_BEGINDRAG));
        } else {
            // Refused, the drag is asked for again on each move of the held button that the
            // header takes at least 3 pixels from the press: counted from what it took.
            int nFarMoves = 0;
            bool bDown = false;
            POINT ptDown = {};
            for (const liststest::SeenInput& in : f.log.Since(nMark)) {
                if (in.hWnd != h)
                    continue;
                if (in.nMsg == WM_LBUTTONDOWN) {
                    bDown = true;
                    ptDown = in.pt;
                } else if (in.nMsg == WM_LBUTTONUP) {
                    bDown = false;
                } else if (in.nMsg == WM_MOUSEMOVE && bDown &&
                           (std::abs(in.pt.x - ptDown.x) >= 3 || std::abs(in.pt.y - ptDown.y) >= 3)) {
                    ++nFarMoves;
                }
            }
            EXPECT_GE(nFarMoves, 3) << "moves to 130, the drop place and 5 before it";
            EXPECT_EQ(nFarMoves, f.host.Count(HDN_BEGINDRAG));
        }
        EXPECT_EQ(c.nEndDrags, f.host.Count(HDN_ENDDRAG));
        EXPECT_EQ(-1, f.header.GetPressedItem());
    }
}

namespace {

// A message posted to the host during a drag: the header's pressed item as the host got it
// (-2 until then); 1 means the drag loop handed it on, -1 that the loop had ended first.
struct HeaderTestPostedWatch
{
    static inline std::atomic<int> s_nPressedAtArrival{-2};
    static inline UINT s_nMsg = 0;
    static inline CExtHeaderCtrl* s_pHeader = nullptr;
    static inline WNDPROC s_procBefore = nullptr;
    static LRESULT CALLBACK Proc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == s_nMsg && s_nPressedAtArrival == -2) {
            s_nPressedAtArrival = s_pHeader->GetPressedItem();
        }
        return ::CallWindowProcA(s_procBefore, hWnd, message, wParam, lParam);
    }
};

} // namespace

// What ends the drag loop of item 1 among four columns 80 wide, pressed at 120 and dragged
// right of the last column (400): a key, the right, middle or an extra button, the wheel of a
// window other than the header, a menu command or an accelerator, and an extra button
// pressed in a non-client area. The drop place reached stays (item 1 goes last) and the end
// of the drag is heard once; the pointer then going to the first column with the left button
// still down, and its release there, change nothing more and click nothing. The wheel of the
// header itself and a control's notification (BN_CLICKED, whose code is 0 like a menu's)
// go unheeded: the drag goes on to the first place. A drag released on its own item is no
// click either.
TEST(HeaderCtrl, TheDragLoopEndsOnKeysOtherButtonsAndForeignWheels)
{
    enum End
    {
        kKey, kRight, kMiddle, kExtra, kWheelElsewhere, kWheelOnHeader, kMenu, kAccelerator, kControl,
        kNcExtra, kNone
    };
    struct Case { const char* name; End end; std::vector<int> order; };
    const Case cases[] = {
        {"a key", kKey, {0, 2, 3, 1}},
        {"the right button", kRight, {0, 2, 3, 1}},
        {"the middle button", kMiddle, {0, 2, 3, 1}},
        {"an extra button", kExtra, {0, 2, 3, 1}},
        {"the wheel of another window", kWheelElsewhere, {0, 2, 3, 1}},
        {"the wheel of the header", kWheelOnHeader, {1, 0, 2, 3}},
        {"a menu command", kMenu, {0, 2, 3, 1}},
        {"an accelerator", kAccelerator, {0, 2, 3, 1}},
        {"a button's click notification", kControl, {1, 0, 2, 3}},
        {"an extra button on a caption", kNcExtra, {0, 2, 3, 1}},
        {"released on its own item", kNone, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderFixture f({80, 80, 80, 80}, HDS_BUTTONS | HDS_DRAGDROP);
        HWND h = f.header.m_hWnd;
        InputLog& log = f.log;
        // Posted messages: what the host is sent, and the pressed item it must see on arrival.
        MSG posted = {};
        int nPressedWanted = -1;
        switch (c.end) {
        case kMenu: posted = {f.host.m_hWnd, WM_COMMAND, MAKEWPARAM(4711, 0), 0}; break;
        case kAccelerator: posted = {f.host.m_hWnd, WM_COMMAND, MAKEWPARAM(4712, 1), 0}; break;
        case kControl:
            posted = {f.host.m_hWnd, WM_COMMAND, MAKEWPARAM(7, BN_CLICKED), reinterpret_cast<LPARAM>(h)};
            nPressedWanted = 1;
            break;
        case kNcExtra:
            posted = {f.host.m_hWnd, WM_NCXBUTTONDOWN, MAKEWPARAM(HTCAPTION, XBUTTON1), MAKELPARAM(200, 70)};
            break;
        default: break;
        }
        HeaderTestPostedWatch::s_nPressedAtArrival = -2;
        HeaderTestPostedWatch::s_nMsg = posted.message;
        HeaderTestPostedWatch::s_pHeader = &f.header;
        const HWND hWatched = posted.hwnd != nullptr ? posted.hwnd : f.host.m_hWnd;
        HeaderTestPostedWatch::s_procBefore = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
            hWatched, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HeaderTestPostedWatch::Proc)));
        const bool bRan = RunInputScript(
            [&](Mouse& mouse) {
                if (!(mouse.MoveTo(h, f.At(120)) && mouse.LeftDown() && mouse.MoveTo(h, f.At(130)) &&
                      mouse.MoveTo(h, f.At(250))))
                    return false;
                if (c.end == kNone)
                    return mouse.MoveTo(h, f.At(125)) && mouse.LeftUp();
                if (!(mouse.MoveTo(h, f.At(395)) && mouse.MoveTo(h, f.At(400))))
                    return false;
                bool bEnded = false;
                switch (c.end) {
                case kKey: {
                    const size_t nMark = log.Mark();
                    INPUT in[2] = {};
                    in[0].type = in[1].type = INPUT_KEYBOARD;
                    in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
                    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
                    bEnded = ::SendInput(2, in, sizeof(INPUT)) == 2 &&
                             mouse.WaitFor([&] { return log.SeenSince(nMark, WM_KEYUP); });
                    break;
                }
                case kRight:
                    bEnded = mouse.Button(MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN) &&
                             mouse.Button(MOUSEEVENTF_RIGHTUP, WM_RBUTTONUP);
                    break;
                case kMiddle:
                    bEnded = mouse.Button(MOUSEEVENTF_MIDDLEDOWN, WM_MBUTTONDOWN) &&
                             mouse.Button(MOUSEEVENTF_MIDDLEUP, WM_MBUTTONUP);
                    break;
                case kExtra: {
                    INPUT in[2] = {};
                    in[0].type = in[1].type = INPUT_MOUSE;
                    in[0].mi.dwFlags = MOUSEEVENTF_XDOWN;
                    in[1].mi.dwFlags = MOUSEEVENTF_XUP;
                    in[0].mi.mouseData = in[1].mi.mouseData = XBUTTON1;
                    const size_t nMark = log.Mark();
                    bEnded = ::SendInput(2, in, sizeof(INPUT)) == 2 &&
                             mouse.WaitFor([&] { return log.SeenSince(nMark, WM_XBUTTONUP); });
                    break;
                }
                case kMenu: case kAccelerator: case kControl: case kNcExtra:
                    // Real input cannot make these while the header holds the capture: they
                    // come through the host's queue.
                    bEnded = ::PostMessageA(posted.hwnd, posted.message, posted.wParam, posted.lParam) != FALSE &&
                             mouse.WaitFor([&] { return HeaderTestPostedWatch::s_nPressedAtArrival != -2; });
                    break;
                case kWheelOnHeader: {
                    // The wheel goes to the window holding the capture: the header.
                    const size_t nMark = log.Mark();
                    INPUT in = {};
                    in.type = INPUT_MOUSE;
                    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
                    in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
                    bEnded = ::SendInput(1, &in, sizeof(INPUT)) == 1 &&
                             mouse.WaitFor([&] { return log.SeenSince(nMark, WM_MOUSEWHEEL, h); });
                    break;
                }
                default: {
                    // Real wheel input cannot reach another window while the header holds the
                    // capture; the wheel message of the host comes through its queue instead.
                    const size_t nMark = log.Mark();
                    bEnded = ::PostMessageA(f.host.m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)),
                                            MAKELPARAM(400, 20)) != FALSE &&
                             mouse.WaitFor([&] { return log.SeenSince(nMark, WM_MOUSEWHEEL, f.host.m_hWnd); });
                    break;
                }
                }
                return bEnded && mouse.MoveTo(h, f.At(15)) && mouse.MoveTo(h, f.At(10)) && mouse.LeftUp();
            },
            f.log);
        ::SetWindowLongPtrA(hWatched, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(HeaderTestPostedWatch::s_procBefore));
        ASSERT_TRUE(bRan);
        Pending();
        if (posted.message != 0) {
            EXPECT_EQ(nPressedWanted, HeaderTestPostedWatch::s_nPressedAtArrival.load());
        }
        EXPECT_EQ(c.order, OrderOf(f.header));
        EXPECT_EQ(1, f.host.Count(HDN_ENDDRAG));
        EXPECT_EQ(0, f.host.Count(HDN_ITEMCLICKA));
        EXPECT_EQ(-1, f.header.GetPressedItem());
    }
}

namespace {

struct HeaderTestPopups { std::vector<HWND> windows; };

BOOL CALLBACK HeaderTestFindPopup(HWND hWnd, LPARAM lParam)
{
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (std::string(szClass) == "ZidiZAZ-ContentExpandWnd" && ::IsWindowVisible(hWnd))
        reinterpret_cast<HeaderTestPopups*>(lParam)->windows.push_back(hWnd);
    return TRUE;
}

} // namespace

// While a column is dragged, its image follows the pointer (the item as the header paints
// it, its icon included, moved by the pointer's offset) and a drop marker stands at the left
// edge of the drop place, just behind the image; both are gone after the drop.
TEST(HeaderCtrl, DraggedColumnShowsItsImageAndTheDropMarker)
{
    HeaderFixture f({80, 80, 80, 80}, HDS_BUTTONS | HDS_DRAGDROP);
    CExtCmdIcon iconItem;
    SolidIcon(iconItem, 16, 16, RGB(0, 160, 0));
    f.header.ExtendedItemDataGet(1).m_iconItem = iconItem;
    HWND h = f.header.m_hWnd;
    const DWORD dwThread = ::GetCurrentThreadId();
    RECT rcImage = {}, rcMarker = {};
    bool bImageGreen = false, bMarkerBehind = false;
    size_t nPopups = 0;
    const COLORREF kHeaderMarkerRed = RGB(255, 0, 0);
    std::vector<COLORREF> pxMarker;
    const bool bRan = RunInputScript(
        [&](Mouse& mouse) {
            if (!(mouse.MoveTo(h, f.At(120)) && mouse.LeftDown() && mouse.MoveTo(h, f.At(130)) &&
                  mouse.MoveTo(h, f.At(250))))
                return false;
            // Item 1 (80..160) moved by 130; its icon 3 pixels in, 16 wide, in the middle.
            POINT ptWant = {80 + 130, 0};
            ::ClientToScreen(h, &ptWant);
            HWND hImage = nullptr, hMarker = nullptr;
            mouse.WaitFor([&] {
                HeaderTestPopups found;
                ::EnumThreadWindows(dwThread, &HeaderTestFindPopup, reinterpret_cast<LPARAM>(&found));
                nPopups = found.windows.size();
                hImage = hMarker = nullptr;
                for (HWND hPopup : found.windows) {
                    RECT rc = {};
                    ::GetWindowRect(hPopup, &rc);
                    if (rc.right - rc.left == 80 && rc.bottom - rc.top == 24) {
                        hImage = hPopup;
                        rcImage = rc;
                    } else {
                        hMarker = hPopup;
                        rcMarker = rc;
                    }
                }
                if (hImage == nullptr || hMarker == nullptr || rcImage.left != ptWant.x)
                    return false;
                const RECT rcIcon = {11, 12, 12, 13};
                const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hImage, rcIcon);
                bImageGreen = !px.empty() && px[0] == RGB(0, 160, 0);
                if (!bImageGreen)
                    return false;
                // The marker as the screen shows it (its window is shaped to its end marks).
                pxMarker = telvtest::CaptureScreenPixels(nullptr, rcMarker);
                return std::count(pxMarker.begin(), pxMarker.end(), kHeaderMarkerRed) > 0;
            });
            bMarkerBehind = hImage != nullptr && ::GetWindow(hImage, GW_HWNDNEXT) == hMarker;
            return mouse.LeftUp();
        },
        f.log);
    ASSERT_TRUE(bRan);
    EXPECT_EQ(2u, nPopups);
    EXPECT_TRUE(bImageGreen);
    POINT ptItem = {80 + 130, 0};
    ::ClientToScreen(h, &ptItem);
    EXPECT_EQ(ptItem.x, rcImage.left);
    EXPECT_EQ(ptItem.y, rcImage.top);
    // The marker stands on the left edge of item 3 (240): a vertical line of the item's
    // height (0..24), its window 6 pixels wider on each side and 12 pixels longer at each end.
    POINT ptEdge = {240, 0};
    ::ClientToScreen(h, &ptEdge);
    EXPECT_EQ(RectText(R(ptEdge.x - 6, ptEdge.y - 12, ptEdge.x + 6, ptEdge.y + 24 + 12)), RectText(rcMarker));
    EXPECT_TRUE(bMarkerBehind);
    // Its pixels: red end marks in the top and the bottom 11 rows, shaped (the window is not
    // red all over there), and nothing of the marker between them, where the header shows.
    const int cxMarker = rcMarker.right - rcMarker.left, cyMarker = rcMarker.bottom - rcMarker.top;
    ASSERT_EQ(static_cast<size_t>(cxMarker * cyMarker), pxMarker.size());
    telvtest::WriteBmpFile(pxMarker, cxMarker, cyMarker, telvtest::BesideTestProgram("header_drop_marker.bmp"));
    int nRedTop = 0, nRedBottom = 0, nRedBetween = 0;
    for (int y = 0; y < cyMarker; ++y)
        for (int x = 0; x < cxMarker; ++x) {
            if (pxMarker[static_cast<size_t>(y * cxMarker + x)] != kHeaderMarkerRed)
                continue;
            if (y < 11)
                ++nRedTop;
            else if (y >= cyMarker - 11)
                ++nRedBottom;
            else
                ++nRedBetween;
        }
    EXPECT_GT(nRedTop, 0);
    EXPECT_LT(nRedTop, cxMarker * 11);
    EXPECT_GT(nRedBottom, 0);
    EXPECT_LT(nRedBottom, cxMarker * 11);
    EXPECT_EQ(0, nRedBetween);
    HeaderTestPopups after;
    ::EnumThreadWindows(dwThread, &HeaderTestFindPopup, reinterpret_cast<LPARAM>(&after));
    EXPECT_TRUE(after.windows.empty());
    EXPECT_EQ((std::vector<int>{0, 2, 1, 3}), OrderOf(f.header));
}

// Tips of a hovered item: the item's tip over the extent of its content (item margins 3
// off each side), the button's tip over the button, both at the item's height, on the
// shared tip window of the pop-up menus; moving onto an item without a tip, or with tips
// not allowed, hides the tip that was showing.
TEST(HeaderCtrl, HoverShowsTheItemOrButtonTip)
{
    HeaderFixture f({100, 120, 80});
    CExtCmdIcon iconButton;
    SolidIcon(iconButton, 12, 10, RGB(0, 0, 200));
    f.header.ExtendedItemDataGet(1).m_iconButton = iconButton;
    f.header.ExtendedItemDataGet(1).m_strTipTextItem = "Messwert in Volt";
    f.header.ExtendedItemDataGet(1).m_strTipTextButton = "Spalte filtern";
    f.header.ExtendedItemDataGet(2).m_strTipTextItem = "Zeitpunkt";
    CExtPopupMenuTipWnd& tip = CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
    auto showing = [&] { return tip.GetSafeHwnd() != nullptr && ::IsWindowVisible(tip.GetSafeHwnd()); };
    auto shows = [&](const char* strText, const RECT& rcScreen) {
        return showing() && tip.GetText() == strText && ::EqualRect(&rcScreen, &tip.GetTarget());
    };
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    auto screen = [&](RECT rc) {
        ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    };
    // Item 1 spans 100..220 at height 0..24; its button 202..220, its content 103..199.
    struct Case { const char* name; int x; bool bAllowed; const char* strText; RECT rcTarget; };
    const Case cases[] = {
        {"item body", 150, true, "Messwert in Volt", {103, 0, 199, 24}},
        {"item button", 210, true, "Spalte filtern", {202, 0, 220, 24}},
        {"item 2 body", 260, true, "Zeitpunkt", {223, 0, 297, 24}},
        {"item without a tip", 40, true, nullptr, {}},
        {"tips not allowed", 260, false, nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.header.m_bToolTipsAllowed = true;
        ASSERT_TRUE(mouse.MoveTo(f.host.m_hWnd, POINT{300, 200}));
        if (c.strText == nullptr) {
            // the item tip showing first
            ASSERT_TRUE(mouse.MoveTo(h, POINT{160, 12}));
            ASSERT_TRUE(Pump([&] { return shows("Messwert in Volt", screen({103, 0, 199, 24})); }));
        }
        f.header.m_bToolTipsAllowed = c.bAllowed;
        ASSERT_TRUE(mouse.MoveTo(h, POINT{c.x, 12}));
        if (c.strText == nullptr) {
            EXPECT_TRUE(Pump([&] { return !showing(); }));
            continue;
        }
        const RECT rcWant = screen(c.rcTarget);
        EXPECT_TRUE(Pump([&] { return shows(c.strText, rcWant); }))
            << static_cast<LPCSTR>(tip.GetText()) << " at " << RectText(tip.GetTarget()) << ", wanted "
            << RectText(rcWant);
    }
    f.header.m_bToolTipsAllowed = true;
    ASSERT_TRUE(mouse.MoveTo(f.host.m_hWnd, POINT{300, 200}));
    tip.Hide();

    // Tip style 0 switches tips off: no tip window, and hovering an item with a tip shows none.
    f.header.m_nTipStyle = 0;
    EXPECT_EQ(nullptr, f.header.OnQueryTipWnd());
    ASSERT_TRUE(mouse.MoveTo(h, POINT{260, 12}));
    ASSERT_EQ(2, f.header.GetHoverItem()) << "the hover arrived";
    EXPECT_FALSE(showing());
    f.header.m_nTipStyle = 6;
    ASSERT_TRUE(mouse.MoveTo(f.host.m_hWnd, POINT{300, 200}));
}

// A new look takes over the header at once: the frame is applied again (the header hears
// WM_NCCALCSIZE) and the items are drawn by the new look without any other prompting.
TEST(HeaderCtrl, ANewLookReframesAndRepaintsTheHeader)
{
    class FlatLook : public CExtPaintManager
    {
    public:
        void PaintHeaderCtrlBackground(CDC& dc, const RECT& rc, CWnd*, LPARAM) override
        {
            dc.FillSolidRect(&rc, RGB(0, 120, 90));
        }
        void PaintHeaderCtrlItem(CDC& dc, const RECT& rcItem, const RECT&, const RECT&, const RECT&, const RECT&,
                                 const RECT&, const RECT&, bool, bool, int, int, CExtCmdIcon*, CExtCmdIcon*, bool,
                                 bool, bool, LPCTSTR, CWnd*, LPARAM) override
        {
            dc.FillSolidRect(&rcItem, RGB(0, 120, 90));
        }
    };
    class FrameCountingHeader : public CExtHeaderCtrl
    {
    public:
        int nFrameCalcs = 0;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_NCCALCSIZE && wParam != 0)
                ++nFrameCalcs;
            return CExtHeaderCtrl::WindowProc(message, wParam, lParam);
        }
    };
    EnsureApp();
    HostWnd host;
    FrameCountingHeader header;
    header.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS, CRect(10, 10, 310, 34), &host, 7);
    AddHeaderItem(header, 0, "Spalte 0", 120);
    AddHeaderItem(header, 1, "Spalte 1", 120);
    ::UpdateWindow(host.m_hWnd);
    auto pixel = [&](int x, int y) {
        const RECT rc = {x, y, x + 1, y + 1};
        return telvtest::CaptureScreenPixels(header.m_hWnd, rc).at(0);
    };
    ASSERT_NE(RGB(0, 120, 90), pixel(60, 12));
    const int nFramesBefore = header.nFrameCalcs;
    g_PaintManagerHolder.InstallPaintManager(new FlatLook);
    EXPECT_GT(header.nFrameCalcs, nFramesBefore);
    EXPECT_TRUE(Pump([&] { return pixel(60, 12) == RGB(0, 120, 90) && pixel(250, 12) == RGB(0, 120, 90); }));
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    EXPECT_TRUE(Pump([&] { return pixel(60, 12) != RGB(0, 120, 90); }));
}

// A header window given up while an item is held (on its divider, resizing) leaves the object
// with no records and no tracking: when it is destroyed, and when the object takes over another
// header window after being unhooked from the first. The other window's item 0 then has no
// tip text of the old one.
TEST(HeaderCtrl, DestroyingOrSubclassingStartsTheObjectAfresh)
{
    class RecordsHeader : public CExtHeaderCtrl
    {
    public:
        size_t Records() const { return m_arrExtData.size(); }
    };
    enum Way { kDestroyed, kSubclassedAnother };
    for (Way way : {kDestroyed, kSubclassedAnother}) {
        SCOPED_TRACE(way == kDestroyed ? "destroyed" : "another window subclassed");
        NoDoubleClicks noDoubleClicks;
        EnsureApp();
        HostWnd host;
        InputLog log;
        RecordsHeader header;
        ASSERT_TRUE(header.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS, CRect(10, 10, 610, 34), &host, 7));
        AddHeaderItem(header, 0, "Spalte 0", 100);
        AddHeaderItem(header, 1, "Spalte 1", 100);
        header.ExtendedItemDataGet(0).m_strTipTextItem = "Alt";
        header.ExtendedItemDataGet(1).m_nFlags = 1;
        ::UpdateWindow(host.m_hWnd);
        Mouse mouse(log);
        const HWND h = header.m_hWnd;
        ASSERT_TRUE(mouse.MoveTo(h, POINT{50, 12}));
        ASSERT_TRUE(mouse.MoveTo(h, POINT{99, 12}));
        ASSERT_TRUE(mouse.LeftDown());
        ASSERT_TRUE(mouse.MoveTo(h, POINT{110, 12}));
        ASSERT_TRUE(header.IsResizing());
        ASSERT_EQ(2u, header.Records());
        HWND hOther = nullptr;
        if (way == kDestroyed) {
            header.DestroyWindow();
            ASSERT_EQ(nullptr, header.m_hWnd);
        } else {
            ASSERT_EQ(h, header.UnsubclassWindow());
            EXPECT_EQ(2u, header.Records()) << "unhooking alone keeps them";
            hOther = ::CreateWindowExA(0, WC_HEADERA, "", WS_CHILD | WS_VISIBLE | HDS_HORZ, 10, 40, 600, 24,
                                       host.m_hWnd, reinterpret_cast<HMENU>(8), nullptr, nullptr);
            ASSERT_NE(nullptr, hOther);
            ASSERT_TRUE(header.SubclassWindow(hOther));
            EXPECT_EQ(0u, header.Records());
            AddHeaderItem(header, 0, "Neu 0", 80);
            AddHeaderItem(header, 1, "Neu 1", 80);
        }
        if (way == kDestroyed)
            EXPECT_EQ(0u, header.Records());
        EXPECT_EQ(-1, header.GetPressedItem());
        EXPECT_EQ(-1, header.GetHoverItem());
        EXPECT_FALSE(header.IsResizing());
        if (way == kSubclassedAnother) {
            EXPECT_EQ(CString(), header.ExtendedItemDataGet(0).m_strTipTextItem);
            EXPECT_EQ(0u, static_cast<unsigned>(header.ExtendedItemDataGet(1).m_nFlags));
        }
        ASSERT_TRUE(mouse.LeftUp());
        if (way == kSubclassedAnother) {
            header.DestroyWindow();
            ::DestroyWindow(h);
        }
    }
}

// The base look fills the header's background, where no item is, with its colour 1000: a look
// that answers a colour of its own for that index shows it right of the last item.
TEST(HeaderCtrl, BaseLookFillsTheBackgroundWithItsColour1000)
{
    class Colour1000Look : public CExtPaintManager
    {
    public:
        COLORREF LookupColor(int nColorIndex, CObject* pHelperSrc, LPARAM lParam) override
        {
            return nColorIndex == 1000 ? RGB(170, 20, 150) : CExtPaintManager::LookupColor(nColorIndex, pHelperSrc, lParam);
        }
    };
    g_PaintManagerHolder.InstallPaintManager(new Colour1000Look);
    HeaderFixture f({100, 100});
    ::RedrawWindow(f.header.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT rcClient;
    f.header.GetClientRect(&rcClient);
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(f.header.m_hWnd, rcClient);
    const int cx = rcClient.right;
    ASSERT_EQ(static_cast<size_t>(cx * rcClient.bottom), px.size());
    telvtest::WriteBmpFile(px, cx, rcClient.bottom, telv_test::BuildPath("lists_header_background.bmp"));
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y * cx + x)]; };
    for (const POINT& pt : {POINT{201, 0}, POINT{300, 12}, POINT{cx - 1, rcClient.bottom - 1}, POINT{450, 5}})
        EXPECT_EQ(RGB(170, 20, 150), at(pt.x, pt.y)) << pt.x << "," << pt.y;
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
}

// What the header looks like with sorted columns, an icon and an item button (a screenshot in
// the build folder). The classic look's sort arrow is a 10 x 10 triangle in the middle of the
// 15-pixel arrow place at the right of the text (2..22 high in a header 24 high): its point
// is a pair of pixels in the middle, its base 8 pixels wide, the point on top for ascending
// and at the bottom for descending. An item too narrow for the arrow shows none.
TEST(HeaderCtrl, PaintsSortArrowIconAndButton)
{
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
    // Items 0 (0..160, icon), 1 (160..320, button), 2 (320..440), 3 (440..460, no text).
    HeaderFixture f({160, 160, 120, 20});
    CExtCmdIcon iconItem, iconButton;
    SolidIcon(iconItem, 16, 16, RGB(0, 160, 0));
    SolidIcon(iconButton, 12, 10, RGB(0, 0, 220));
    f.header.ExtendedItemDataGet(0).m_iconItem = iconItem;
    f.header.ExtendedItemDataGet(1).m_iconButton = iconButton;
    HDITEMA hdi = {};
    hdi.mask = HDI_TEXT;
    hdi.pszText = const_cast<char*>("");
    f.header.SetItem(3, &hdi);
    CExtListCtrlDataSortOrder order;
    order.m_arrItems.emplace_back(0, true);
    order.m_arrItems.emplace_back(2, false);
    order.m_arrItems.emplace_back(3, true);
    f.header.SortOrderSet(order);
    // The pointer away from the header: no item is drawn hot.
    Mouse mouse(f.log);
    ASSERT_TRUE(mouse.MoveTo(f.host.m_hWnd, POINT{300, 200}));
    ::RedrawWindow(f.header.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    RECT rcClient;
    f.header.GetClientRect(&rcClient);
    ASSERT_EQ(24, rcClient.bottom);
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(f.header.m_hWnd, rcClient);
    const int cx = rcClient.right;
    ASSERT_EQ(static_cast<size_t>(cx * rcClient.bottom), px.size());
    telvtest::WriteBmpFile(px, cx, rcClient.bottom, telv_test::BuildPath("lists_header.bmp"));
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y * cx + x)]; };
    // The item icon's green and the button icon's blue show where the layout put them.
    EXPECT_EQ(RGB(0, 160, 0), at(3 + 8, 12));
    EXPECT_EQ(RGB(0, 0, 220), at(160 + 160 - 3 - 6, 12));

    // The arrow's glyph starts 2 pixels into the arrow place (15 - 10 = 5, halved) and 5
    // rows down: the place of an item at l..r is r - 18 .. r - 3, the glyph r - 16 .. r - 7,
    // rows 7..16; its point and its base lie in rows 8 and 15.
    struct ArrowCase { const char* name; int nRight; bool bAscending; };
    const ArrowCase arrows[] = {{"item 0, ascending", 160, true}, {"item 2, descending", 440, false}};
    for (const ArrowCase& c : arrows) {
        SCOPED_TRACE(c.name);
        const int x0 = c.nRight - 16;
        const COLORREF clrBack = at(c.nRight - 18, 4);   // inside the arrow place, beside the glyph
        // The rows of the arrow place that hold ink, and the ink's extent in each.
        int yFirst = -1, yLast = -1;
        std::vector<std::pair<int, int>> extent(24, {-1, -1});
        for (int y = 2; y < 22; ++y)
            for (int x = c.nRight - 18; x < c.nRight - 3; ++x) {
                if (at(x, y) == clrBack)
                    continue;
                if (yFirst < 0)
                    yFirst = y;
                yLast = y;
                if (extent[static_cast<size_t>(y)].first < 0)
                    extent[static_cast<size_t>(y)].first = x;
                extent[static_cast<size_t>(y)].second = x;
            }
        EXPECT_EQ(8, yFirst);
        EXPECT_EQ(15, yLast);
        const int yPoint = c.bAscending ? 8 : 15, yBase = c.bAscending ? 15 : 8;
        EXPECT_EQ(std::make_pair(x0 + 4, x0 + 5), extent[static_cast<size_t>(yPoint)]) << "the point";
        EXPECT_EQ(std::make_pair(x0 + 1, x0 + 8), extent[static_cast<size_t>(yBase)]) << "the base";
    }

    // Item 3 (440..460) is sorted but has room for no arrow: its content (443..457, rows
    // 2..22) is the plain background throughout.
    int nInk = 0;
    for (int y = 2; y < 22; ++y)
        for (int x = 443; x < 457; ++x)
            nInk += at(x, y) != at(443, 2) ? 1 : 0;
    EXPECT_EQ(0, nInk);
    EXPECT_NE(at(443, 2), at(440, 12)) << "the narrow item's frame is drawn (it was painted at all)";
}

// The extended records stay with their items when items come and go: an item inserted in the
// middle gets a default record at its index and the others move up, one inserted beyond the
// end is appended, a deleted item takes its record along, and a failed deletion changes
// nothing. Each insertion and deletion ends a press or a divider drag in progress (the
// divider drag heard ending), so the release that follows clicks nothing.
TEST(HeaderCtrl, ExtendedRecordsFollowInsertedAndDeletedItems)
{
    HeaderFixture f({80, 80, 80});
    for (int i = 0; i < 3; ++i) {
        f.header.ExtendedItemDataGet(i).m_nExtentMin = 10 + i;
        f.header.ExtendedItemDataGet(i).m_strTipTextItem = ("Tipp " + std::to_string(i)).c_str();
    }
    auto minima = [&] {
        std::vector<int> out;
        for (int i = 0; i < f.header.GetItemCount(); ++i)
            out.push_back(f.header.ExtendedItemDataGet(i).m_nExtentMin);
        return out;
    };
    auto tips = [&] {
        std::string out;
        for (int i = 0; i < f.header.GetItemCount(); ++i)
            out += std::string(static_cast<LPCSTR>(f.header.ExtendedItemDataGet(i).m_strTipTextItem)) + "|";
        return out;
    };
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    // xPress: 40 presses the body of the first item shown, 79 its right divider.
    struct Step { const char* name; bool bInsert; int nAt; int xPress; std::vector<int> minima; const char* tips; };
    const Step steps[] = {
        {"insert at 1", true, 1, 40, {10, 0, 11, 12}, "Tipp 0||Tipp 1|Tipp 2|"},
        {"insert beyond the end", true, 99, 79, {10, 0, 11, 12, 0}, "Tipp 0||Tipp 1|Tipp 2||"},
        {"delete 2", false, 2, 40, {10, 0, 12, 0}, "Tipp 0||Tipp 2||"},
        {"delete 0", false, 0, 79, {0, 12, 0}, "|Tipp 2||"},
        {"delete 7, which is no item", false, 7, 40, {0, 12, 0}, "|Tipp 2||"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(mouse.MoveTo(h, f.At(s.xPress - 10)));
        ASSERT_TRUE(mouse.MoveTo(h, f.At(s.xPress)));
        ASSERT_TRUE(mouse.LeftDown());
        ASSERT_EQ(0, f.header.GetPressedItem());
        ASSERT_EQ(s.xPress == 79, f.header.IsResizing());
        ASSERT_EQ(h, ::GetCapture());
        f.host.heard.clear();
        if (s.bInsert)
            AddHeaderItem(f.header, s.nAt, "Neu", 80);
        else
            f.header.DeleteItem(s.nAt);
        EXPECT_EQ(-1, f.header.GetPressedItem());
        EXPECT_NE(h, ::GetCapture());
        EXPECT_EQ(s.xPress == 79 ? 1 : 0, f.host.Count(HDN_ENDTRACKA));
        EXPECT_EQ(s.minima, minima());
        EXPECT_EQ(s.tips, tips());
        ASSERT_TRUE(mouse.LeftUp());
        EXPECT_EQ(0, f.host.Count(HDN_ITEMCLICKA));
    }
}

namespace {

// A look that records the state flags each item is painted with, and whether the header was
// painting the image of a dragged column at the time.
struct HeaderTestPaint { int nItem; bool bHot, bPressed, bButton, bDraggedImage; };

class HeaderTestRecordingLook : public CExtPaintManager
{
public:
    static inline std::vector<HeaderTestPaint> s_painted;
    static inline bool s_bInDraggedImage = false;
    static inline std::atomic<int> s_nDraggedPaints{0};
    static inline std::atomic<int> s_nDraggedPaintsFlagged{0};   // with any of the three flags on

    void PaintHeaderCtrlItem(CDC& dc, const RECT& rcItem, const RECT& rcContent, const RECT& rcIcon,
                             const RECT& rcText, const RECT& rcSortArrow, const RECT& rcButton,
                             const RECT& rcButtonIcon, bool bSorted, bool bAscending, int nItem, int nCount,
                             CExtCmdIcon* pIconItem, CExtCmdIcon* pIconButton, bool bHot, bool bPressed,
                             bool bButtonHotOrPressed, LPCTSTR strText, CWnd* pHeader, LPARAM lParam) override
    {
        s_painted.push_back({nItem, bHot, bPressed, bButtonHotOrPressed, s_bInDraggedImage});
        if (s_bInDraggedImage) {
            ++s_nDraggedPaints;
            if (bHot || bPressed || bButtonHotOrPressed)
                ++s_nDraggedPaintsFlagged;
        }
        CExtPaintManager::PaintHeaderCtrlItem(dc, rcItem, rcContent, rcIcon, rcText, rcSortArrow, rcButton,
                                              rcButtonIcon, bSorted, bAscending, nItem, nCount, pIconItem,
                                              pIconButton, bHot, bPressed, bButtonHotOrPressed, strText, pHeader,
                                              lParam);
    }
};

class HeaderTestDragImageHeader : public CExtHeaderCtrl
{
public:
    bool OnPaintDraggedItem(CDC& dc, const RECT& rcItem) override
    {
        HeaderTestRecordingLook::s_bInDraggedImage = true;
        const bool b = CExtHeaderCtrl::OnPaintDraggedItem(dc, rcItem);
        HeaderTestRecordingLook::s_bInDraggedImage = false;
        return b;
    }
};

} // namespace

// The state flags the look gets for each item, items 100, 120 (with a button at 202..220) and
// 80 wide: hot for the hovered item, hot and pressed for the pressed one, the button flag
// when that happens on the button, nothing while a divider is dragged, nothing for the items
// away from the pointer, and nothing for the image of a dragged column.
TEST(HeaderCtrl, ItemsArePaintedWithTheirHotPressedAndButtonStates)
{
    g_PaintManagerHolder.InstallPaintManager(new HeaderTestRecordingLook);
    {
        NoDoubleClicks noDoubleClicks;
        HostWnd host;
        HeaderTestDragImageHeader header;
        InputLog log;
        header.Create(WS_CHILD | WS_VISIBLE | HDS_HORZ | HDS_BUTTONS | HDS_DRAGDROP, CRect(10, 10, 610, 34), &host, 7);
        for (int i = 0; i < 3; ++i)
            AddHeaderItem(header, i, ("Spalte " + std::to_string(i)).c_str(), i == 1 ? 120 : (i == 0 ? 100 : 80));
        CExtCmdIcon iconButton;
        SolidIcon(iconButton, 12, 10, RGB(0, 0, 200));
        header.ExtendedItemDataGet(1).m_iconButton = iconButton;
        ::UpdateWindow(host.m_hWnd);
        Mouse mouse(log);
        HWND h = header.m_hWnd;
        // The flags of each item as a repaint draws them: "" none, else h(ot), p(ressed), b(utton).
        auto painted = [&] {
            HeaderTestRecordingLook::s_painted.clear();
            ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            std::vector<std::string> out(3);
            for (const HeaderTestPaint& p : HeaderTestRecordingLook::s_painted)
                if (p.nItem >= 0 && p.nItem < 3 && !p.bDraggedImage)
                    out[static_cast<size_t>(p.nItem)] =
                        std::string(p.bHot ? "h" : "") + (p.bPressed ? "p" : "") + (p.bButton ? "b" : "");
            return out;
        };
        struct Case { const char* name; int x; bool bPress; std::vector<std::string> flags; };
        const Case cases[] = {
            {"hovering item 1", 150, false, {"", "h", ""}},
            {"hovering item 1's button", 210, false, {"", "hb", ""}},
            {"pressing item 1", 150, true, {"", "hp", ""}},
            {"pressing item 1's button", 210, true, {"", "hpb", ""}},
            {"hovering item 2", 260, false, {"", "", "h"}},
            {"dragging the divider of item 0", 99, true, {"", "", ""}},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(mouse.MoveTo(host.m_hWnd, POINT{300, 200}));
            ASSERT_TRUE(mouse.MoveTo(h, POINT{c.x - 4, 12}));
            ASSERT_TRUE(mouse.MoveTo(h, POINT{c.x, 12}));
            if (c.bPress)
                ASSERT_TRUE(mouse.LeftDown());
            EXPECT_EQ(c.flags, painted());
            if (c.bPress)
                ASSERT_TRUE(mouse.LeftUp());
        }
        ASSERT_TRUE(mouse.MoveTo(host.m_hWnd, POINT{300, 200}));
        EXPECT_EQ((std::vector<std::string>{"", "", ""}), painted()) << "the pointer away";

        // A column dragged: its image is painted with all three flags off.
        HeaderTestRecordingLook::s_nDraggedPaints = 0;
        HeaderTestRecordingLook::s_nDraggedPaintsFlagged = 0;
        const bool bRan = RunInputScript(
            [&](Mouse& m) {
                return m.MoveTo(h, POINT{150, 12}) && m.LeftDown() && m.MoveTo(h, POINT{160, 12}) &&
                       m.MoveTo(h, POINT{250, 12}) &&
                       m.WaitFor([] { return HeaderTestRecordingLook::s_nDraggedPaints > 0; }) && m.LeftUp();
            },
            log);
        ASSERT_TRUE(bRan);
        EXPECT_GT(HeaderTestRecordingLook::s_nDraggedPaints.load(), 0);
        EXPECT_EQ(0, HeaderTestRecordingLook::s_nDraggedPaintsFlagged.load());
    }
    g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager);
}

// A column dragged below the header is over no drop place: the no-drop cursor shows and a
// release there moves nothing (the drag still ends, heard once).
TEST(HeaderCtrl, DragOverNoDropPlaceShowsTheNoDropCursor)
{
    HeaderFixture f({80, 80, 80, 80}, HDS_BUTTONS | HDS_DRAGDROP);
    HWND h = f.header.m_hWnd;
    const HCURSOR hNoDrop = f.header.CursorNoDrop();
    ASSERT_NE(nullptr, hNoDrop);
    // The cursor the foreground thread (this one, in the drag loop) shows.
    auto shown = [] {
        CURSORINFO ci = {};
        ci.cbSize = sizeof(ci);
        return ::GetCursorInfo(&ci) ? ci.hCursor : nullptr;
    };
    bool bNoDropShown = false, bNoDropBefore = true;
    const bool bRan = RunInputScript(
        [&](Mouse& mouse) {
            if (!(mouse.MoveTo(h, f.At(120)) && mouse.LeftDown() && mouse.MoveTo(h, f.At(130)) &&
                  mouse.MoveTo(h, f.At(250))))
                return false;
            bNoDropBefore = shown() == hNoDrop;
            if (!mouse.MoveTo(h, POINT{250, 60}))
                return false;
            bNoDropShown = mouse.WaitFor([&] { return shown() == hNoDrop; });
            return mouse.LeftUp();
        },
        f.log);
    ASSERT_TRUE(bRan);
    EXPECT_FALSE(bNoDropBefore) << "over a drop place the drag cursor shows";
    EXPECT_TRUE(bNoDropShown);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), OrderOf(f.header));
    EXPECT_EQ(1, f.host.Count(HDN_ENDDRAG));
}

// The pointer coming onto a divider (hovering, no button down) tells the parent that tracking
// may begin, for the item the divider belongs to; moving within the same divider or over an
// item body tells nothing.
TEST(HeaderCtrl, HoverOntoADividerSendsBeginTrack)
{
    HeaderFixture f({100, 80});
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    ASSERT_TRUE(mouse.MoveTo(h, f.At(40)));
    struct Step { int x; int nBeginTracks; int nItem; };
    const Step steps[] = {{50, 0, -1}, {98, 1, 0}, {99, 0, -1}, {101, 0, -1}, {150, 0, -1}, {178, 1, 1}, {101, 1, 0}};
    for (const Step& s : steps) {
        f.host.heard.clear();
        ASSERT_TRUE(mouse.MoveTo(h, f.At(s.x)));
        ASSERT_EQ(s.nBeginTracks, f.host.Count(HDN_BEGINTRACKA)) << "at " << s.x;
        if (s.nBeginTracks > 0) {
            EXPECT_EQ(s.nItem, f.host.Of(HDN_BEGINTRACKA)[0].nItem) << "at " << s.x;
        }
    }
    ASSERT_TRUE(mouse.MoveTo(f.host.m_hWnd, POINT{300, 200}));
}

// A header whose window is not in the active window's chain shows the plain cursor even on a
// divider and keeps no hover item; once its window is active the divider shows the resize
// cursor again.
TEST(HeaderCtrl, HeaderOutsideTheActiveWindowShowsThePlainCursor)
{
    HeaderFixture f({100, 80});
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    ASSERT_NE(f.header.CursorNormal(), f.header.CursorResize());
    struct Case { const char* name; bool bActive; HCURSOR hCursor; int nHover; };
    HostWnd other(RECT{720, 60, 1000, 300});
    const Case cases[] = {
        {"another window active", false, f.header.CursorNormal(), -1},
        {"its own window active", true, f.header.CursorResize(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND hActivate = c.bActive ? f.host.m_hWnd : other.m_hWnd;
        ::SetForegroundWindow(hActivate);
        ::SetActiveWindow(hActivate);
        ASSERT_TRUE(Pump([&] { return ::GetActiveWindow() == hActivate; }));
        ASSERT_TRUE(mouse.MoveTo(h, f.At(50)));
        ASSERT_TRUE(mouse.MoveTo(h, f.At(99)));
        EXPECT_EQ(c.hCursor, ::GetCursor());
        EXPECT_EQ(c.nHover, f.header.GetHoverItem());
        ASSERT_TRUE(mouse.MoveTo(f.host.m_hWnd, POINT{300, 200}));
    }
}

// A double click: on an item body it adds nothing to the click of its first press; on a
// divider it sends the double-click notification for the divider's item.
TEST(HeaderCtrl, DoubleClickActsOnlyOnADivider)
{
    HeaderFixture f({100, 80});
    const UINT nTimeBefore = ::GetDoubleClickTime();
    ::SetDoubleClickTime(5000);
    ::SystemParametersInfoA(SPI_SETDOUBLECLKWIDTH, 4, nullptr, 0);
    ::SystemParametersInfoA(SPI_SETDOUBLECLKHEIGHT, 4, nullptr, 0);
    Mouse mouse(f.log);
    HWND h = f.header.m_hWnd;
    struct Case { const char* name; int x; int nClicks, nDoubleClicks; };
    const Case cases[] = {{"item body", 50, 1, 0}, {"divider of item 0", 99, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.host.heard.clear();
        const bool bDone = mouse.MoveTo(h, f.At(c.x - 2)) && mouse.MoveTo(h, f.At(c.x)) && mouse.LeftDown() &&
                           mouse.LeftUp() && mouse.Button(MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDBLCLK) && mouse.LeftUp();
        ASSERT_TRUE(bDone);
        EXPECT_EQ(c.nClicks, f.host.Count(HDN_ITEMCLICKA));
        EXPECT_EQ(c.nDoubleClicks, f.host.Count(HDN_ITEMDBLCLICKA));
        for (const Heard& m : f.host.Of(HDN_ITEMDBLCLICKA))
            EXPECT_EQ(0, m.nItem);
        // The next case's first press must not make a double click with this one.
        ASSERT_TRUE(mouse.MoveTo(f.host.m_hWnd, POINT{300, 200}) && mouse.LeftDown() && mouse.LeftUp());
    }
    ::SetDoubleClickTime(nTimeBefore);
}
