// Galleries in the native look: item highlights cut from the item strip through the row table,
// captions with their check square and picture (the Office 2007 look's beside them: both follow
// one rule; the picture scaled by the screen resolution), the backgrounds of popup lists and
// of in-ribbon galleries (lighter while the popup is open), and the side buttons drawn from
// their state strips, a button without its strip as a flat push button without a glyph.
#include "GalleryTestSupport.h"
#include "ExtPaintManagerOffice.h"

#include <CExtRibbonGalleryPopupMenuWnd.h>

namespace {


class NativeGalleryTest : public ::testing::Test
{
protected:
    NativeGalleryTest() : m_nDpiX(g_PaintManagerHolder.m_nDpiX), m_nDpiY(g_PaintManagerHolder.m_nDpiY)
    {
        g_PaintManagerHolder.SetScreenDpi(96, 96);
        m_pm.m_mapTint = { { COLOR_WINDOW, kWindow } };
        // Skins of known colours: the item strip of 4 rows of 10 px, the side-button strips
        // of 4 rows at the buttons' heights, no glyphs, no paddings.
        MakeSolidStrip(m_pm.m_bmpGalleryItemStrip, 12, 10, RowColors(4));
        m_pm.m_nGalleryStripRowHeight = 10;
        m_pm.m_rcGalleryStripMargins = RECT{ 0, 0, 0, 0 };
        const int heights[3] = { 21, 19, 20 };
        for (int i = 0; i < 3; ++i) {
            MakeSolidStrip(m_pm.m_arrBmpGalleryScroll[i], 15, heights[i], RowColors(4));
            m_pm.m_arrBmpGalleryScroll[3 + i].Empty();
            m_pm.m_arrGalleryButtonPadding[i] = RECT{ 0, 0, 0, 0 };
        }
        m_gallery.m_root.m_strText = "root";
        m_bar.m_pGallery = &m_gallery;
    }
    ~NativeGalleryTest() override { g_PaintManagerHolder.SetScreenDpi(m_nDpiX, m_nDpiY); }

    int m_nDpiX, m_nDpiY;
    SpyManager<CExtPaintManagerNativeXP> m_pm;
    FakeGallery m_gallery;
    FakeGalleryScrollBar m_bar;
};

} // namespace

TEST_F(NativeGalleryTest, ItemHighlightRowComesThroughTheRowTable)
{
    // The row table is the theme's: a permutation makes every pick visible.
    const int map[4] = { 0, 2, 3, 1 };
    std::copy(map, map + 4, m_pm.m_arrGalleryStripMap);
    FakeToolBoxItem group;
    group.m_pGroup = &m_gallery.m_root;
    using Q = CExtPmToolBoxItemQuery;
    struct Case { DWORD dwState; int nPick; };   // -1: no highlight
    const Case cases[] = {
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED, -1 },
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED | Q::__PM_TBI_HOT, 1 },
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED | Q::__PM_TBI_CHECKED, 2 },
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED | Q::__PM_TBI_PRESSED, 2 },
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED | Q::__PM_TBI_CHECKED | Q::__PM_TBI_HOT, 3 },
        { Q::__PM_TBI_VISIBLE | Q::__PM_TBI_HOT | Q::__PM_TBI_CHECKED, -1 },   // disabled
    };
    const COLORREF kCanvas = RGB(1, 2, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE("state " + std::to_string(c.dwState));
        FakeToolBoxItem item;
        item.m_pGroup = &group;
        item.m_dwState = c.dwState;
        PixelCanvas canvas(30, 30, kCanvas);
        EXPECT_TRUE(m_pm.PaintGalleryItem(canvas.dc(), &m_gallery, RECT{ 0, 0, 30, 30 }, &item));
        const COLORREF clrExpected = c.nPick < 0 ? kCanvas : RowColor(map[c.nPick]);
        EXPECT_EQ(Hex(clrExpected), Hex(canvas.At(15, 15)));
    }
}

// Headings with check squares follow one rule in the native and the Office 2007 looks: the
// square at the left (past the 2 px that narrow captions lose) as wide as the item is high, at
// least 16 px, painted by the tool box with the open state of the style's choice; the picture
// 3 px into the rest, centred in the rest less 1 px at top and bottom.
TEST_F(NativeGalleryTest, HeadingGetsCheckSquareAndPictureInsideTheRest)
{
    using Q = CExtPmToolBoxItemQuery;
    using S = CExtPmToolBoxQuery;
    SpyManager<CExtPaintManagerOffice2007_R2_LunaBlue> office;
    struct Look { const char* strName; CExtPaintManager* pPm; };
    const Look looks[] = { { "native XP", &m_pm }, { "Office 2007", &office } };
    struct Case { DWORD dwStyle; DWORD dwState; int nHeight; bool bSquare; int nCheck; int nSquareLeft; int nSquareWidth; };
    const Case cases[] = {
        { 0, Q::__PM_TBI_EXPANDED, 24, false, 0, 0, 0 },
        { S::__PM_TBS_CHECK_SQUARES, Q::__PM_TBI_EXPANDED, 24, true, 1, 0, 24 },
        { S::__PM_TBS_CHECK_SQUARES, 0, 24, true, 0, 0, 24 },
        { S::__PM_TBS_CHECK_SQUARES | S::__PM_TBS_CHECK_BY_EXPANDED, Q::__PM_TBI_EXPANDED, 24, true, 0, 0, 24 },
        { S::__PM_TBS_CHECK_SQUARES | S::__PM_TBS_CHECK_BY_EXPANDED, Q::__PM_TBI_EXPANDED_ALT, 24, true, 1, 0, 24 },
        { S::__PM_TBS_CHECK_SQUARES | 0x1000, 0, 24, true, 0, 2, 24 },
        { S::__PM_TBS_CHECK_SQUARES | 0x4000, 0, 24, true, 0, 2, 24 },
        // A heading lower than 17 px keeps a square of 16.
        { S::__PM_TBS_CHECK_SQUARES, 0, 14, true, 0, 0, 16 },
        { S::__PM_TBS_CHECK_SQUARES | 0x4000, Q::__PM_TBI_EXPANDED, 14, true, 1, 2, 16 },
    };
    const COLORREF kIcon = RGB(10, 200, 90);
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateFilled(kIcon, SIZE{ 16, 16 }, 255);
    const int kTop = 4;   // room above and below the item for a picture higher than its rest
    for (const Look& look : looks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(look.strName) + " style " + std::to_string(c.dwStyle) + " state "
                         + std::to_string(c.dwState) + " height " + std::to_string(c.nHeight));
            m_gallery.m_dwStyle = c.dwStyle;
            m_gallery.m_squares.clear();
            FakeToolBoxItem heading;
            heading.m_pGroup = &m_gallery.m_root;
            heading.m_dwState = Q::__PM_TBI_VISIBLE | Q::__PM_TBI_ENABLED | c.dwState;
            heading.m_pIcon = &icon;
            PixelCanvas canvas(160, 32, RGB(1, 2, 3));
            const RECT rcItem = { 0, kTop, 160, kTop + c.nHeight };
            EXPECT_TRUE(look.pPm->PaintGalleryItem(canvas.dc(), &m_gallery, rcItem, &heading));
            int nRestLeft = c.nSquareLeft;
            if (c.bSquare) {
                ASSERT_EQ(1u, m_gallery.m_squares.size());
                EXPECT_EQ(RectText(RECT{ c.nSquareLeft, kTop, c.nSquareLeft + c.nSquareWidth, kTop + c.nHeight }),
                          RectText(m_gallery.m_squares[0].rcSquare));
                EXPECT_EQ(c.nCheck, m_gallery.m_squares[0].nCheck);
                nRestLeft += c.nSquareWidth;
            } else {
                EXPECT_TRUE(m_gallery.m_squares.empty());
            }
            const int x = nRestLeft + 3, y = kTop + 1 + (c.nHeight - 2 - 16) / 2;
            EXPECT_EQ(Hex(kIcon), Hex(canvas.At(x, y)));
            EXPECT_EQ(Hex(kIcon), Hex(canvas.At(x + 15, y + 15)));
            EXPECT_NE(Hex(kIcon), Hex(canvas.At(x - 1, y)));
            EXPECT_NE(Hex(kIcon), Hex(canvas.At(x, y - 1)));
        }
    }
}

TEST_F(NativeGalleryTest, MemberPictureIsCentredAndCaptionsUseTheGalleryTextColour)
{
    const COLORREF kIcon = RGB(10, 200, 90);
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateFilled(kIcon, SIZE{ 16, 16 }, 255);
    FakeToolBoxItem group;
    group.m_pGroup = &m_gallery.m_root;
    FakeToolBoxItem member;
    member.m_pGroup = &group;
    member.m_pIcon = &icon;
    PixelCanvas canvas(40, 40, RGB(1, 2, 3));
    EXPECT_TRUE(m_pm.PaintGalleryItem(canvas.dc(), &m_gallery, RECT{ 0, 0, 40, 40 }, &member));
    EXPECT_EQ(Hex(kIcon), Hex(canvas.At(12, 12)));
    EXPECT_EQ(Hex(kIcon), Hex(canvas.At(27, 27)));
    EXPECT_NE(Hex(kIcon), Hex(canvas.At(11, 12)));
    EXPECT_NE(Hex(kIcon), Hex(canvas.At(28, 27)));

    // A member of a caption group shows its text in the gallery text colour.
    const COLORREF kText = RGB(220, 0, 40);
    m_pm.m_arrGalleryColors[CExtPaintManagerNativeXP::__GALLERY_TEXT] = kText;
    TestFont font;
    group.m_dwState |= CExtPmToolBoxItemQuery::__PM_TBI_CAPTION;
    member.m_pIcon = nullptr;
    member.m_strText = "WWWW";
    member.m_hFont = font.Get();
    PixelCanvas text(80, 24, RGB(255, 255, 255));
    EXPECT_TRUE(m_pm.PaintGalleryItem(text.dc(), &m_gallery, RECT{ 0, 0, 80, 24 }, &member));
    const RECT rcInk = text.BoundsOf(kText, RECT{ 0, 0, 80, 24 });
    EXPECT_FALSE(IsZeroRect(rcInk)) << "the caption";
    EXPECT_GE(rcInk.left, 3);
}

// The picture is scaled by the screen resolution, each axis by its own: a 16 x 16 icon is
// 16 x 16 at 96 DPI, 20 x 20 at 120 DPI (16 * 120 / 96) and 20 x 24 at 120 by 144 DPI
// (16 * 144 / 96 = 24), centred in a member item, 3 px into a heading and centred in its
// height less 1 px at top and bottom.
TEST_F(NativeGalleryTest, PictureScaledByTheResolutionPerAxis)
{
    const DWORD dwOptions = g_PaintManagerHolder.m_dwOptions;
    g_PaintManagerHolder.m_dwOptions |= 0x03;   // scaling on for both axes
    const COLORREF kIcon = RGB(10, 200, 90), kCanvas = RGB(1, 2, 3);
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateFilled(kIcon, SIZE{ 16, 16 }, 255);
    FakeToolBoxItem heading;
    heading.m_pGroup = &m_gallery.m_root;
    heading.m_dwState = CExtPmToolBoxItemQuery::__PM_TBI_VISIBLE
        | CExtPmToolBoxItemQuery::__PM_TBI_ENABLED | CExtPmToolBoxItemQuery::__PM_TBI_EXPANDED;
    heading.m_pIcon = &icon;
    FakeToolBoxItem member;
    member.m_pGroup = &heading;
    member.m_pIcon = &icon;
    m_gallery.m_dwStyle = 0;
    struct Case { int nDpiX, nDpiY; bool bHeading; RECT rcItem; RECT rcPicture; };
    const Case cases[] = {
        { 96, 96, false, { 0, 0, 40, 40 }, { 12, 12, 28, 28 } },
        { 120, 120, false, { 0, 0, 40, 40 }, { 10, 10, 30, 30 } },
        { 120, 144, false, { 0, 0, 40, 40 }, { 10, 8, 30, 32 } },
        { 96, 96, true, { 0, 0, 160, 32 }, { 3, 8, 19, 24 } },
        { 120, 120, true, { 0, 0, 160, 32 }, { 3, 6, 23, 26 } },
        { 120, 144, true, { 0, 0, 160, 32 }, { 3, 4, 23, 28 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nDpiX) + " x " + std::to_string(c.nDpiY)
                     + (c.bHeading ? " heading" : " member"));
        g_PaintManagerHolder.SetScreenDpi(c.nDpiX, c.nDpiY);
        PixelCanvas canvas(c.rcItem.right, c.rcItem.bottom, kCanvas);
        EXPECT_TRUE(m_pm.PaintGalleryItem(canvas.dc(), &m_gallery, c.rcItem,
                                          c.bHeading ? &heading : &member));
        EXPECT_EQ(RectText(c.rcPicture), RectText(canvas.BoundsOf(kIcon, c.rcItem)));
    }
    g_PaintManagerHolder.m_dwOptions = dwOptions;
}

TEST_F(NativeGalleryTest, Backgrounds)
{
    m_pm.m_arrGalleryColors[CExtPaintManagerNativeXP::__GALLERY_FRAME] = RGB(50, 60, 70);
    m_pm.m_arrGalleryColors[CExtPaintManagerNativeXP::__GALLERY_FILL] = RGB(100, 100, 100);
    CExtRibbonGalleryPopupMenuWnd menuLike, menu;
    menuLike.SetTrackFlags(0x200000);
    struct Case { const char* strWhat; DWORD dwFlags; bool bOpen; CObject* pMenu; COLORREF clrInside; COLORREF clrLeft; };
    const Case cases[] = {
        { "list in a popup", 0, false, &menu, kWindow, kWindow },
        { "menu-like list", 0, false, &menuLike, RGB(233, 234, 238), RGB(197, 197, 197) },
        { "in ribbon", 1, false, nullptr, RGB(100, 100, 100), RGB(50, 60, 70) },
        // Half-way to white: lightness 100/255 -> 177.5/255.
        { "in ribbon, popup open", 1, true, nullptr, RGB(177, 177, 177), RGB(50, 60, 70) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        m_gallery.m_dwFlags = c.dwFlags;
        m_gallery.m_bPopupOpen = c.bOpen;
        m_gallery.m_pHostMenu = c.pMenu;
        PixelCanvas canvas(40, 20, RGB(1, 2, 3));
        EXPECT_TRUE(m_pm.PaintGalleryBackground(canvas.dc(), RECT{ 0, 0, 40, 20 }, 0, 0, 0, 0, &m_gallery));
        const COLORREF clrIn = canvas.At(20, 10);
        EXPECT_NEAR(GetRValue(c.clrInside), GetRValue(clrIn), 1) << Hex(clrIn);
        EXPECT_NEAR(GetGValue(c.clrInside), GetGValue(clrIn), 1) << Hex(clrIn);
        EXPECT_NEAR(GetBValue(c.clrInside), GetBValue(clrIn), 1) << Hex(clrIn);
        EXPECT_EQ(Hex(c.clrLeft), Hex(canvas.At(0, 10)));
    }
    EXPECT_EQ(Hex(RGB(245, 245, 245)), Hex([&] {
        m_gallery.m_dwFlags = 0;
        m_gallery.m_pHostMenu = &menuLike;
        PixelCanvas canvas(40, 20);
        m_pm.PaintGalleryBackground(canvas.dc(), RECT{ 0, 0, 40, 20 }, 0, 0, 0, 0, &m_gallery);
        return canvas.At(1, 10);
    }()));
}

TEST_F(NativeGalleryTest, SideButtonRowsComeThroughTheStateTable)
{
    const int rows[4] = { 3, 0, 1, 2 };
    std::copy(rows, rows + 4, m_pm.m_arrGalleryButtonRows);
    m_gallery.m_dwFlags = 1;
    struct Case { int nState; bool bOpen; int nButton; int nRow; };
    const Case cases[] = {
        { 0, false, 0, 3 }, { 1, false, 0, 0 }, { 2, false, 1, 1 }, { 3, false, 1, 2 },
        { 1, false, 2, 0 }, { 1, true, 2, 1 },   // the popup button counts as hot while open
        { 1, true, 1, 0 },
        { 7, false, 0, 2 },   // a state past pressed reads the pressed row, not past the table
        { -3, false, 0, 3 },  // one below disabled the disabled row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.nButton) + " state " + std::to_string(c.nState));
        m_gallery.m_bPopupOpen = c.bOpen;
        m_bar.m_arrStates[0] = m_bar.m_arrStates[1] = m_bar.m_arrStates[2] = 1;
        m_bar.m_arrStates[c.nButton] = c.nState;
        PixelCanvas canvas(15, 60);
        m_pm.PaintRibbonGalleryScrollBar(canvas.dc(), &m_bar);
        const RECT& rc = m_bar.m_arrRects[c.nButton];
        EXPECT_EQ(Hex(RowColor(c.nRow)), Hex(canvas.At(7, (rc.top + rc.bottom) / 2)));
        EXPECT_TRUE(m_pm.m_calls.empty());
    }
}

// The running top goes down by each button's height, also past a button drawn as a plain push
// button for want of its strip.
TEST_F(NativeGalleryTest, SideButtonsEndAtTheirHeights)
{
    struct Case { int nSize; int nLastBottom; int nNoStrip; int nExpected; };
    const Case cases[] = {
        { -1, 60, -1, 60 },   // 21 + 19 + 20
        { -1, 50, -1, 50 },   // the button's own bottom comes first
        { -1, 75, -1, 60 },
        { 10, 60, -1, 30 },   // the theme's own height
        { -1, 75, 0, 60 },    // the first button without its strip still takes its 21 px
        { -1, 75, 1, 60 },
        { -1, 75, 2, 60 },    // the last one too
        { -1, 50, 2, 50 },
        { 10, 75, 0, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.nSize) + " bottom " + std::to_string(c.nLastBottom)
                     + " without strip " + std::to_string(c.nNoStrip));
        const int heights[3] = { 21, 19, 20 };
        for (int i = 0; i < 3; ++i)
            MakeSolidStrip(m_pm.m_arrBmpGalleryScroll[i], 15, heights[i], RowColors(4));
        if (c.nNoStrip >= 0)
            m_pm.m_arrBmpGalleryScroll[c.nNoStrip].Empty();
        m_pm.m_nGalleryButtonSize = c.nSize;
        m_bar.m_arrRects[2].bottom = c.nLastBottom;
        m_bar.m_rcClient.bottom = c.nLastBottom;
        PixelCanvas canvas(15, 80);
        EXPECT_EQ(c.nExpected, m_pm.PaintRibbonGalleryScrollBar(canvas.dc(), &m_bar));
        EXPECT_EQ(c.nNoStrip >= 0 ? 1u : 0u, m_pm.m_calls.size());
        m_pm.m_calls.clear();
    }
}

TEST_F(NativeGalleryTest, ButtonWithoutItsStripIsAFlatPushButtonWithoutGlyph)
{
    m_pm.m_arrBmpGalleryScroll[1].Empty();
    m_bar.m_arrStates[1] = 2;
    PixelCanvas canvas(15, 60, RGB(1, 2, 3));
    m_pm.PaintRibbonGalleryScrollBar(canvas.dc(), &m_bar);
    ASSERT_EQ(1u, m_pm.m_calls.size());
    const PushButtonCall& call = m_pm.m_calls[0];
    EXPECT_EQ(RectText(m_bar.m_arrRects[1]), RectText(call.rc));
    EXPECT_EQ("", call.strText);
    EXPECT_TRUE(call.bFlat);
    EXPECT_TRUE(call.bHover);
    EXPECT_TRUE(call.bEnabled);
    // The others still from their strips (normal row 1).
    EXPECT_EQ(Hex(RowColor(1)), Hex(canvas.At(7, 10)));
    EXPECT_EQ(Hex(RowColor(1)), Hex(canvas.At(7, 50)));
}

TEST_F(NativeGalleryTest, HighContrastGetsTheBaseLook)
{
    SpyManager<CExtPaintManagerNativeXP> pm(true);
    FakeToolBoxItem group;
    group.m_pGroup = &m_gallery.m_root;
    PixelCanvas canvas(15, 60);
    EXPECT_FALSE(pm.PaintGalleryItem(canvas.dc(), &m_gallery, RECT{ 0, 0, 15, 20 }, &group));
    pm.PaintRibbonGalleryScrollBar(canvas.dc(), &m_bar);
    ASSERT_EQ(3u, pm.m_calls.size());
    EXPECT_EQ("t", pm.m_calls[0].strText);
    EXPECT_EQ("7", pm.m_calls[2].strText);
}
