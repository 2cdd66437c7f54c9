// Small bar elements: the sizing grip, the separator, the small arrow button, the area
// background and the icon-and-caption button of every look, read back as pixels.
#include "ScrollTestSupport.h"

#include <PaintTestSupport.h>

#include <CExtPopupMenuWnd.h>
#include <CExtStatusControlBar.h>
#include <CExtToolControlBar.h>
#include <ExtCmdIcon.h>
#include <ExtPaintManagerOffice.h>

#include <memory>

namespace {

// Marks pixels that nobody painted. It must differ from the colours in the tint tables below, or
// an untouched pixel could pass for a painted one.
const COLORREF kBack = RGB(1, 2, 3);

// Each stripe is one light and two shadow pixels with a gap of one, and each row up shifts the
// pattern a pixel to the right, which gives the slant.
TEST(SmallParts, TheBaseSizingGripDrawsThreeStripesPerStepTowardsTheCorner)
{
    ReadyManager<CExtPaintManager> ready;
    PixelCanvas canvas(20, 20, kBack);
    ready.pm.PaintResizingGripper(canvas.dc(), RECT{0, 0, 20, 20});
    const COLORREF S = ::GetSysColor(COLOR_3DSHADOW), L = ::GetSysColor(COLOR_WINDOW);
    // The bottom-right 12 x 4 pixels: S shadow, L light, . untouched.
    const std::vector<std::string> expected = {
        "...LSS.LSS.L",     // y 16
        "..LSS.LSS.LS",     // y 17
        ".LSS.LSS.LSS",     // y 18
        "LSS.LSS.LSS.",     // y 19
    };
    const std::vector<std::string> art = canvas.Art({{'S', S}, {'L', L}, {'.', kBack}});
    // substr(8) keeps columns 8 to 19, the twelve that the expected rows describe.
    for (int y = 16; y < 20; ++y)
        EXPECT_EQ(expected[static_cast<size_t>(y - 16)], art[static_cast<size_t>(y)].substr(8)) << y;
    // Nothing above the third step.
    EXPECT_EQ(kBack, canvas.At(8, 18));
    EXPECT_EQ(kBack, canvas.At(19, 7));
    EXPECT_EQ(kBack, canvas.At(0, 0));
}

TEST(SmallParts, TheBaseSeparatorIsATwoPixelLineOnTheFaceOrOnTheBackgroundLeft)
{
    ReadyManager<CExtPaintManager> ready;
    const COLORREF face = ::GetSysColor(COLOR_3DFACE), shadow = ::GetSysColor(COLOR_3DSHADOW),
                   light = ::GetSysColor(COLOR_3DHILIGHT);
    // Run twice, because the line itself must be the same while only its surroundings depend on
    // the switch.
    for (bool bNoBackground : {false, true}) {
        PixelCanvas canvas(10, 20, kBack);
        ready.pm.PaintSeparator(canvas.dc(), RECT{0, 0, 10, 20}, true, bNoBackground);
        const COLORREF around = bNoBackground ? kBack : face;
        // The line is a sunken box (4, 0) to (6, 19). These rows are its middle; the first and
        // last rows have edge colours of their own and are checked apart.
        for (int y = 1; y < 18; ++y) {
            EXPECT_EQ(around, canvas.At(3, y)) << y;
            EXPECT_EQ(shadow, canvas.At(4, y)) << y;
            EXPECT_EQ(light, canvas.At(5, y)) << y;
            EXPECT_EQ(around, canvas.At(6, y)) << y;
        }
        EXPECT_EQ(shadow, canvas.At(4, 0));
        // The bottom edge is light across both columns, so column 4 changes from shadow to light
        // in the last row.
        EXPECT_EQ(light, canvas.At(4, 18));    // the bottom edge
        EXPECT_EQ(around, canvas.At(4, 19));   // one pixel short of the bottom
    }
}

TEST(SmallParts, APressedArrowButtonMovesItsGlyphOnePixelDownRight)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> ready;
    const COLORREF glyph = ::GetSysColor(COLOR_BTNTEXT);
    struct Case { bool bHorizontal, bToStart; };
    // All four directions, since each glyph has its own shape and its own place in the button.
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        PixelCanvas normal(16, 16, kBack), pressed(16, 16, kBack);
        ready.pm.PaintArrowButton(normal.dc(), c.bHorizontal, RECT{0, 0, 16, 16}, c.bToStart, false, false);
        ready.pm.PaintArrowButton(pressed.dc(), c.bHorizontal, RECT{0, 0, 16, 16}, c.bToStart, false, true);
        // Leaves out the two-pixel frame, so that only the glyph can supply pixels of the text
        // colour.
        const RECT inner = {2, 2, 14, 14};
        RECT a = normal.BoundsOf(glyph, inner), b = pressed.BoundsOf(glyph, inner);
        ASSERT_FALSE(::IsRectEmpty(&a));
        EXPECT_EQ(a.left + 1, b.left);
        EXPECT_EQ(a.top + 1, b.top);
        // An equal size shows that the glyph was moved as a whole, not stretched or cut by the
        // frame.
        EXPECT_EQ(a.right - a.left, b.right - b.left);
        EXPECT_EQ(a.bottom - a.top, b.bottom - b.top);
        // The frame: a light top-left edge when normal, a dark one when pressed.
        EXPECT_EQ(::GetSysColor(COLOR_3DHILIGHT), normal.At(0, 5));
        EXPECT_EQ(::GetSysColor(COLOR_3DDKSHADOW), pressed.At(0, 5));
    }
}

} // namespace

// ---- the other looks ------------------------------------------------------------------------

namespace looks {

// Each value is different, so a pixel read back tells which colour of the look was used.
const COLORREF kFace = RGB(200, 10, 10), kBorder = RGB(10, 200, 10), kLine = RGB(10, 10, 200),
               kDark = RGB(90, 0, 90), kLight = RGB(0, 90, 90), kDot = RGB(120, 120, 0),
               kShadow = RGB(0, 120, 120);

template <class T>
void Tint(TintedManager<T>& pm)
{
    // Replaces colours by the id under which a look asks for them. The expected pictures then
    // don't depend on the colours set in Windows.
    pm.m_mapTint = {{1000, kFace}, {1033, kBorder}, {2002, kLine}, {3011, kDark}, {3010, kLight},
                    {3003, kDot}, {3002, kShadow}};
}

// One letter for each tint, used by Art to turn a canvas into rows of text that can be compared
// and printed.
const std::vector<std::pair<char, COLORREF>> kLegend = {
    {'.', kBack}, {'f', kFace}, {'b', kBorder}, {'l', kLine}, {'D', kDark}, {'L', kLight},
    {'o', kDot}, {'s', kShadow}};

// The column x of the canvas from top to bottom.
std::string Column(const PixelCanvas& canvas, int x)
{
    // Art yields rows, so a column is collected by taking character x of each row from the top.
    std::string s;
    for (const std::string& row : canvas.Art(kLegend))
        s += row[static_cast<size_t>(x)];
    return s;
}

} // namespace looks

TEST(SmallPartsLooks, XpBorderAreaAndSeparatorAreFlatOneColourParts)
{
    using namespace looks;
    TintedManager<CExtPaintManagerXP> pm;
    Tint(pm);
    {
        // A 6 x 5 frame with its middle left alone; the border paints no background of its own.
        PixelCanvas canvas(6, 5, kBack);
        pm.PaintContainerBorder(canvas.dc(), RECT{0, 0, 6, 5});
        const std::vector<std::string> expected = {"bbbbbb", "b....b", "b....b", "b....b", "bbbbbb"};
        EXPECT_EQ(expected, canvas.Art(kLegend));
        // The rectangle ends before column 5 and row 4, so (4, 3) is its last pixel and the frame
        // painted before must survive.
        pm.PaintAreaBackground(canvas.dc(), RECT{1, 1, 5, 4});
        EXPECT_EQ(kFace, canvas.At(1, 1));
        EXPECT_EQ(kFace, canvas.At(4, 3));
        EXPECT_EQ(kBorder, canvas.At(0, 0));
    }
    // The separator of a horizontal bar: one pixel at left + width / 2 - 1, a pixel short of
    // both ends; with no background the bar shows around it.
    for (bool bNoBackground : {false, true}) {
        // For a width of 10 the line is at 0 + 5 - 1 = 4. In a height of 8 it covers rows 1 to 6.
        PixelCanvas canvas(10, 8, kBack);
        pm.PaintSeparator(canvas.dc(), RECT{0, 0, 10, 8}, true, bNoBackground);
        const char a = bNoBackground ? '.' : 'f';
        EXPECT_EQ(std::string(1, a) + "llllll" + a, Column(canvas, 4)) << bNoBackground;
        EXPECT_EQ(std::string(8, a), Column(canvas, 3));
        EXPECT_EQ(std::string(8, a), Column(canvas, 5));
    }
    // Across a vertical bar: the row top + height / 2 - 1.
    PixelCanvas canvas(8, 10, kBack);
    // The same rule turned: 0 + 5 - 1 = 4 is the row, and columns 1 to 6 of 8 are drawn.
    pm.PaintSeparator(canvas.dc(), RECT{0, 0, 8, 10}, false, true);
    EXPECT_EQ(".llllll.", canvas.Art(kLegend)[4]);
    EXPECT_EQ("........", canvas.Art(kLegend)[3]);
}

TEST(SmallPartsLooks, Office2003SeparatorsOfToolbarsAreShortenedAndThoseOfStatusBarsAreNot)
{
    using namespace looks;
    TintedManager<CExtPaintManagerOffice2003> pm;
    Tint(pm);
    // Neither bar gets a window; they only serve as the source object by which the look tells the
    // kinds of bar apart.
    CExtToolControlBar toolBar;
    CExtStatusControlBar statusBar;
    struct Case
    {
        CObject* pSource;
        bool bHorizontalBar;
        // Columns 4 and 5 from top to bottom (horizontal bar), or rows 4 and 5 from left to
        // right (vertical bar), of a 10 x 20 (20 x 10) separator.
        const char* strFirst;
        const char* strSecond;
    };
    // Over 20 pixels the toolbar line covers 2 to 16, or 3 to 15 when turned, and the status bar
    // line covers 0 to 18. The dark line ends in one light pixel, the closing edge of the sunken
    // box.
    const Case cases[] = {
        {&toolBar, true, "ffDDDDDDDDDDDDDDLfff", "ffLLLLLLLLLLLLLLLfff"},
        {&statusBar, true, "DDDDDDDDDDDDDDDDDDLf", "LLLLLLLLLLLLLLLLLLLf"},
        {&toolBar, false, "fffDDDDDDDDDDDDLffff", "fffLLLLLLLLLLLLLffff"},
        // Any other source: the XP line.
        {nullptr, true, "fllllllllllllllllllf", "ffffffffffffffffffff"},
    };
    for (const Case& c : cases) {
        const int cx = c.bHorizontalBar ? 10 : 20, cy = c.bHorizontalBar ? 20 : 10;
        PixelCanvas canvas(cx, cy, kBack);
        pm.PaintSeparator(canvas.dc(), RECT{0, 0, cx, cy}, c.bHorizontalBar, false, c.pSource);
        const std::vector<std::string> art = canvas.Art(kLegend);
        // Names the case in a failure message; the case without a source has no class to ask.
        const char* strSource = c.pSource != nullptr ? c.pSource->GetRuntimeClass()->m_lpszClassName : "none";
        // The line of a horizontal bar runs down the canvas and is read by columns, that of a
        // vertical bar runs across and is read by rows.
        if (c.bHorizontalBar) {
            EXPECT_EQ(c.strFirst, Column(canvas, 4)) << strSource;
            EXPECT_EQ(c.strSecond, Column(canvas, 5)) << strSource;
            // The neighbouring column must be plain face colour, so the line is no wider than two
            // pixels.
            EXPECT_EQ(std::string(20, 'f'), Column(canvas, 3));
        } else {
            EXPECT_EQ(c.strFirst, art[4]);
            EXPECT_EQ(c.strSecond, art[5]);
            EXPECT_EQ(std::string(20, 'f'), art[3]);
        }
    }
}

TEST(SmallPartsLooks, Office2003SizingGripIsSixDotsWithTheirShadowsInTheCorner)
{
    using namespace looks;
    TintedManager<CExtPaintManagerOffice2003> pm;
    Tint(pm);
    PixelCanvas canvas(20, 20, kBack);
    pm.PaintResizingGripper(canvas.dc(), RECT{0, 0, 20, 20});
    // One dot above two above three, 4 pixels apart. A dot is 2 x 2, and its shadow is the same
    // square moved by (1, 1), of which three pixels stay visible beside and below the dot.
    const std::vector<std::string> expected = {
        "............",    // y 8
        ".........oo.",
        ".........oos",
        "..........ss",
        "............",
        ".....oo..oo.",
        ".....oos.oos",
        "......ss..ss",
        "............",
        ".oo..oo..oo.",
        ".oos.oos.oos",
        "..ss..ss..ss",    // y 19
    };
    const std::vector<std::string> art = canvas.Art(kLegend);
    for (int y = 8; y < 20; ++y)
        EXPECT_EQ(expected[static_cast<size_t>(y - 8)], art[static_cast<size_t>(y)].substr(8)) << y;
    // The grip must not grow with the rectangle: the upper 8 rows stay as they were.
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(std::string(20, '.'), art[static_cast<size_t>(y)]) << y;
    EXPECT_EQ(std::string(8, '.'), art[19].substr(0, 8));
}

TEST(SmallPartsLooks, StudioToolbarSeparatorIsOneSolidLineElseTheOffice2003One)
{
    using namespace looks;
    TintedManager<CExtPaintManagerStudio2005> pm;
    Tint(pm);
    CExtToolControlBar toolBar;
    CExtStatusControlBar statusBar;
    {
        PixelCanvas canvas(10, 20, kBack);
        pm.PaintSeparator(canvas.dc(), RECT{0, 0, 10, 20}, true, false, &toolBar);
        // The line is at 10 / 2 = 5, one column further right than the XP line, and runs the full
        // height of 20.
        EXPECT_EQ(std::string(20, 'l'), Column(canvas, 5));
        EXPECT_EQ(std::string(20, 'f'), Column(canvas, 4));
        EXPECT_EQ(std::string(20, 'f'), Column(canvas, 6));
    }
    {
        PixelCanvas canvas(20, 10, kBack);
        pm.PaintSeparator(canvas.dc(), RECT{0, 0, 20, 10}, false, true, &toolBar);
        // Turned across a vertical bar, the line is in row 5 and stops two pixels before the right
        // end: 18 of 20.
        EXPECT_EQ("llllllllllllllllll..", canvas.Art(kLegend)[5]);
        EXPECT_EQ(std::string(20, '.'), canvas.Art(kLegend)[4]);
    }
    {
        // A status bar is no toolbar: the Office 2003 separator.
        PixelCanvas canvas(10, 20, kBack);
        // The status bar gets the dark line in column 4, where the toolbar line above left plain
        // face colour.
        pm.PaintSeparator(canvas.dc(), RECT{0, 0, 10, 20}, true, false, &statusBar);
        EXPECT_EQ("DDDDDDDDDDDDDDDDDDLf", Column(canvas, 4));
    }
}

TEST(SmallPartsLooks, TheNativeGripInsideAPopupMenuIsTheBaseOne)
{
    ReadyManager<CExtPaintManagerNativeXP> native;
    ReadyManager<CExtPaintManager> base;
    CExtPopupMenuWnd menu;
    PixelCanvas a(20, 20, kBack), b(20, 20, kBack);
    // The menu is passed as the source to both looks, so the grips are compared under the same
    // conditions.
    native.pm.PaintResizingGripper(a.dc(), RECT{0, 0, 20, 20}, &menu);
    base.pm.PaintResizingGripper(b.dc(), RECT{0, 0, 20, 20}, &menu);
    EXPECT_TRUE(a.SameAs(b));
    // Two blank canvases would be equal too, so one pixel that belongs to a stripe is checked as
    // well.
    EXPECT_NE(kBack, a.At(19, 17));
}

// A sheet of the separators and grips of every look, written beside the program.
TEST(SmallPartsLooks, SheetOfTheLooks)
{
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerXP> xp;
    ReadyManager<CExtPaintManagerNativeXP> native;
    ReadyManager<CExtPaintManagerOffice2003> office2003;
    ReadyManager<CExtPaintManagerStudio2005> studio;
    ReadyManager<CExtPaintManagerOffice2007_R2_LunaBlue> office2007;
    ReadyManager<CExtPaintManagerOffice2010_R1> office2010;
    CExtPaintManager* looks[] = {&base.pm,   &xp.pm,          &native.pm,    &office2003.pm,
                                 &studio.pm, &office2007.pm, &office2010.pm};
    const int nLooks = static_cast<int>(sizeof(looks) / sizeof(looks[0]));
    CExtToolControlBar toolBar;
    CExtStatusControlBar statusBar;
    // One cell for each look, side by side in a single picture.
    const int cxCell = 64, cyCell = 40;
    PixelCanvas canvas(cxCell * nLooks, cyCell, RGB(255, 255, 255));
    for (int i = 0; i < nLooks; ++i) {
        const int x = i * cxCell;
        // Only the left 38 of 64 columns get the background. The rest stays white, so the grip can
        // be told from its surroundings later.
        looks[i]->PaintAreaBackground(canvas.dc(), RECT{x, 0, x + 38, cyCell});
        looks[i]->PaintContainerBorder(canvas.dc(), RECT{x, 0, x + cxCell, cyCell});
        // Toolbar separator, status bar separator, a toolbar separator lying across, and the grip
        // are kept apart, so the grip's rectangle receives nothing else.
        looks[i]->PaintSeparator(canvas.dc(), RECT{x + 4, 4, x + 12, 36}, true, false, &toolBar);
        looks[i]->PaintSeparator(canvas.dc(), RECT{x + 14, 4, x + 22, 36}, true, false, &statusBar);
        looks[i]->PaintSeparator(canvas.dc(), RECT{x + 24, 4, x + 60, 12}, false, false, &toolBar);
        looks[i]->PaintResizingGripper(canvas.dc(), RECT{x + 40, 18, x + 60, 36}, &statusBar);
    }
    scrolltest::Picture p;
    p.cx = canvas.Width();
    p.cy = canvas.Height();
    // Copies the pixels out of the canvas, width times height of them, because the picture saves
    // from its own buffer.
    p.pixels.assign(canvas.bits(), canvas.bits() + p.cx * p.cy);
    p.Save("toolkit_scroll_smallparts_looks.bmp");
    // Every look drew its grip into the corner of the white part of its cell.
    for (int i = 0; i < nLooks; ++i) {
        // The same rectangle that was handed to the grip. The border at the cell's edge lies
        // outside it and cannot count as drawn.
        const RECT rcGrip = {i * cxCell + 40, 18, i * cxCell + 60, 36};
        const RECT rcDrawn = canvas.BoundsNot(RGB(255, 255, 255), rcGrip);
        EXPECT_FALSE(::IsRectEmpty(&rcDrawn)) << i;
        // The grip must sit in the right part: nothing in the first 6 of its 20 columns.
        EXPECT_GE(rcDrawn.left, rcGrip.left + 6) << i;
    }
}

// ---- icon-and-caption buttons, arrow buttons as push buttons, inherited area backgrounds ----

namespace itb {

// Distinct values again, so that each part of a button can be traced to the colour it was painted
// with.
const COLORREF kFace = RGB(200, 200, 10), kShade = RGB(10, 10, 200), kDark = RGB(90, 0, 0),
               kHilite = RGB(0, 90, 0), kBtnText = RGB(0, 0, 90), kInfoText = RGB(90, 90, 0),
               kInfoBk = RGB(0, 90, 90), kXpHot = RGB(150, 40, 40), kXpPressed = RGB(40, 150, 40),
               kXpFrame = RGB(40, 40, 150), kForced = RGB(160, 0, 160), kRed = RGB(220, 0, 0),
               kBlue = RGB(0, 0, 220), kDockFace = RGB(120, 60, 0);

template <class T>
void Tint(TintedManager<T>& pm)
{
    pm.m_mapTint = {{COLOR_3DFACE, kFace},         {COLOR_3DSHADOW, kShade},
                    {COLOR_3DDKSHADOW, kDark},     {COLOR_3DHIGHLIGHT, kHilite},
                    {COLOR_BTNTEXT, kBtnText},     {COLOR_INFOTEXT, kInfoText},
                    {COLOR_INFOBK, kInfoBk},       {1001, kXpHot},
                    {2003, kXpPressed},            {2004, kXpFrame},
                    {1000, kDockFace}};
    // The value -1 means that no colour is forced and the look chooses the caption colour itself.
    pm.m_clrIconTextButtonText = COLORREF(-1);
}

// A 16 x 16 icon of one colour.
std::unique_ptr<CExtCmdIcon> SolidIcon(COLORREF clr)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = 16;
    // A negative height makes the first row the top one, so pixel i is at column i % 16 and row i
    // / 16.
    bi.bmiHeader.biHeight = -16;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    auto* px = static_cast<DWORD*>(pBits);
    // A 32-bit DIB pixel has red in the third byte, while COLORREF has it in the lowest, so red
    // and blue change places: RGB(220, 0, 0) is stored as 0xDC0000.
    for (int i = 0; i < 16 * 16; ++i)
        px[i] = (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
    auto pIcon = std::make_unique<CExtCmdIcon>();
    // The second argument is a colour that no icon here uses, so the whole square stays opaque.
    pIcon->AssignFromHBITMAP(hbm, RGB(255, 0, 255));
    return pIcon;
}

// A button 60 x 24 with its icon at (6, 4) - (22, 20); the hot and pressed face is the icon's
// place inflated by 2, (4, 2) - (24, 22).
PAINTICONTEXTBUTTONDATA Button(BYTE nFlags, CExtCmdIcon* pIcon1, CExtCmdIcon* pIcon2)
{
    // No caption is set here, so a button has only its face and icon until the caller adds text
    // and the caption rectangles.
    PAINTICONTEXTBUTTONDATA data;
    data.m_pIcon1 = pIcon1;
    data.m_pIcon2 = pIcon2;
    data.m_rcButton = RECT{0, 0, 60, 24};
    data.m_rcIcon = RECT{6, 4, 22, 20};
    // The bits as used below: 0x01 hot, 0x02 pressed, 0x10 info look, 0x20 text downwards, 0x40
    // first icon preferred, 0x80 info box alone.
    data.m_nFlags = nFlags;
    return data;
}

} // namespace itb

TEST(IconTextButton, TheFaceAroundTheIconFollowsTheStateInTheBaseAndXpLooks)
{
    using namespace itb;
    TintedManager<CExtPaintManager> base;
    TintedManager<CExtPaintManagerXP> xp;
    Tint(base);
    Tint(xp);
    auto pIcon = SolidIcon(kBlue);
    struct Case
    {
        CExtPaintManager* pPM;
        const char* strName;
        BYTE nFlags;
        COLORREF clrTopLeft, clrBottomRight, clrFace;
    };
    // In the base look, pressing swaps the two edge colours, so the raised face looks sunken.
    // Pressed wins over hot when both bits are set. The XP look has one frame colour and changes
    // the face only.
    const Case cases[] = {
        {&base, "base normal", 0x00, kBack, kBack, kBack},
        {&base, "base hot", 0x01, kFace, kDark, kShade},
        {&base, "base pressed", 0x02, kDark, kFace, kShade},
        {&base, "base hot and pressed", 0x03, kDark, kFace, kShade},
        {&xp, "XP normal", 0x00, kBack, kBack, kBack},
        {&xp, "XP hot", 0x01, kXpFrame, kXpFrame, kXpHot},
        {&xp, "XP pressed", 0x02, kXpFrame, kXpFrame, kXpPressed},
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(60, 24, kBack);
        PAINTICONTEXTBUTTONDATA data = Button(c.nFlags, nullptr, pIcon.get());
        c.pPM->PaintIconTextButton(canvas.dc(), data);
        // The face is (4, 2) to (24, 22) with the right and bottom edges exclusive, so (23, 21) is
        // its last pixel.
        EXPECT_EQ(c.clrTopLeft, canvas.At(4, 2)) << c.strName;
        EXPECT_EQ(c.clrTopLeft, canvas.At(4, 12)) << c.strName;
        EXPECT_EQ(c.clrBottomRight, canvas.At(23, 21)) << c.strName;
        EXPECT_EQ(c.clrBottomRight, canvas.At(14, 21)) << c.strName;
        EXPECT_EQ(c.clrFace, canvas.At(5, 3)) << c.strName;
        EXPECT_EQ(c.clrFace, canvas.At(22, 20)) << c.strName;
        // The icon stays at its place in each state; a press doesn't move it.
        EXPECT_EQ(kBlue, canvas.At(6, 4)) << c.strName;
        EXPECT_EQ(kBlue, canvas.At(21, 19)) << c.strName;
        // Columns 3 and 24 are just outside the face: the rest of the button must stay unpainted.
        EXPECT_EQ(kBack, canvas.At(3, 12)) << c.strName;
        EXPECT_EQ(kBack, canvas.At(24, 12)) << c.strName;
    }
}

TEST(IconTextButton, WithThePushButtonSwitchTheFaceIsAPushButtonAndHasNoFlatFrame)
{
    using namespace itb;
    TintedManager<CExtPaintManagerXP> pm;
    Tint(pm);
    // The only difference from the flat XP face tested above. The other bits of the look are kept.
    pm.m_nBackgroundSwitches |= 0x08;
    PixelCanvas drawn(60, 24, kBack), button(60, 24, kBack);
    // Hot and without icons, so that only the face is drawn and the two canvases can be compared
    // as a whole.
    PAINTICONTEXTBUTTONDATA data = Button(0x01, nullptr, nullptr);
    pm.PaintIconTextButton(drawn.dc(), data);
    // The expected picture: a push button painted directly at the icon's place inflated by 2 on
    // each side.
    PAINTPUSHBUTTONDATA push(nullptr, RECT{4, 2, 24, 22}, "", nullptr, true, false, true, false, false, true,
                             true, false, false, false, false, 1);
    pm.PaintPushButton(button.dc(), push);
    EXPECT_TRUE(drawn.SameAs(button));
    // Guards against two blank canvases, which would also be equal.
    EXPECT_NE(kBack, drawn.At(14, 12));
    EXPECT_NE(kBack, drawn.At(4, 2));
}

TEST(IconTextButton, ThePreferredIconElseTheOneWithAnImage)
{
    using namespace itb;
    TintedManager<CExtPaintManager> pm;
    Tint(pm);
    auto pRed = SolidIcon(kRed), pBlue = SolidIcon(kBlue);
    // An icon object without an image, which has to be passed over like a null pointer.
    CExtCmdIcon empty;
    struct Case
    {
        CExtCmdIcon* pIcon1;
        CExtCmdIcon* pIcon2;
        bool bPreferFirst;
        COLORREF clrShown;
    };
    // Without the preference bit the second icon goes first, with it the first. Whichever is
    // chosen gives way to the other when it is null or empty, and if neither has an image nothing
    // is drawn.
    const Case cases[] = {
        {pRed.get(), pBlue.get(), false, kBlue},
        {pRed.get(), pBlue.get(), true, kRed},
        {pRed.get(), &empty, false, kRed},
        {pRed.get(), nullptr, false, kRed},
        {&empty, pBlue.get(), true, kBlue},
        {nullptr, pBlue.get(), true, kBlue},
        {&empty, nullptr, false, kBack},
        {nullptr, nullptr, true, kBack},
    };
    int i = 0;
    for (const Case& c : cases) {
        PixelCanvas canvas(60, 24, kBack);
        PAINTICONTEXTBUTTONDATA data = Button(c.bPreferFirst ? 0x40 : 0x00, c.pIcon1, c.pIcon2);
        pm.PaintIconTextButton(canvas.dc(), data);
        // The centre of the icon. The button is in its normal state, so no face is painted that
        // could hide a missing icon.
        EXPECT_EQ(c.clrShown, canvas.At(14, 12)) << "case " << i;
        ++i;
    }
}

TEST(IconTextButton, TheCaptionColourAndItsPlaceInsideTheBounds)
{
    using namespace itb;
    TintedManager<CExtPaintManager> base;
    TintedManager<CExtPaintManagerXP> xp;
    Tint(base);
    Tint(xp);
    struct Case
    {
        CExtPaintManager* pPM;
        const char* strName;
        BYTE nFlags;
        COLORREF clrForced, clrText;
    };
    // A forced colour wins even over the info look. Without one, the info look uses the same
    // colour in both looks, and the plain caption uses a different one in each.
    const Case cases[] = {
        {&base, "base", 0x00, COLORREF(-1), kHilite},
        {&xp, "XP", 0x00, COLORREF(-1), kBtnText},
        {&base, "base info look", 0x10, COLORREF(-1), kInfoText},
        {&xp, "XP info look", 0x10, COLORREF(-1), kInfoText},
        {&base, "forced", 0x10, kForced, kForced},
    };
    // The caption is wider than its bounds on both sides, so text that ignored the bounds would
    // show in columns 0 to 19 or from 80 on.
    const RECT rcCaption = {0, 0, 120, 24}, rcBounds = {20, 0, 80, 24};
    for (const Case& c : cases) {
        PixelCanvas canvas(120, 24, kBack);
        PAINTICONTEXTBUTTONDATA data = Button(c.nFlags, nullptr, nullptr);
        data.m_rcButton = rcCaption;
        data.m_rcCaption = rcCaption;
        data.m_rcCaptionBounds = rcBounds;
        // Long enough to overflow the 60 pixels of the bounds, so that the cut is put to the test.
        data.m_sCaption = "WWWWWWWWWWWWWWWWWWWW";
        data.m_hFont = c.pPM->m_hFontMenu;
        // Set for this case and put back afterwards, because several cases share one manager and
        // the next one expects no forced colour.
        c.pPM->m_clrIconTextButtonText = c.clrForced;
        c.pPM->PaintIconTextButton(canvas.dc(), data);
        c.pPM->m_clrIconTextButtonText = COLORREF(-1);
        // The text keeps a pixel inside the bounds at both ends and is cut with an ellipsis.
        const RECT rcInk = canvas.BoundsNot(kBack, rcCaption);
        ASSERT_FALSE(::IsRectEmpty(&rcInk)) << c.strName;
        // The bounds are 20 to 80, so one pixel inside gives 21 and 79.
        EXPECT_GE(rcInk.left, 21) << c.strName;
        EXPECT_LE(rcInk.right, 79) << c.strName;
        // Smoothing may blend many of the pixels, so it is enough that the pure colour occurs
        // somewhere.
        EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(c.clrText, rcCaption))) << c.strName;
    }
    // Read downwards, the bounds are kept at the top and the bottom.
    PixelCanvas canvas(24, 120, kBack);
    // The same bounds turned by a quarter: 20 to 80 now limits the height, and the same pixel is
    // kept free at each end.
    PAINTICONTEXTBUTTONDATA data = Button(0x20, nullptr, nullptr);
    data.m_rcButton = data.m_rcCaption = RECT{0, 0, 24, 120};
    data.m_rcCaptionBounds = RECT{0, 20, 24, 80};
    data.m_sCaption = "WWWWWWWWWWWWWWWWWWWW";
    data.m_hFont = base.m_hFontMenu;
    base.PaintIconTextButton(canvas.dc(), data);
    const RECT rcInk = canvas.BoundsNot(kBack, RECT{0, 0, 24, 120});
    ASSERT_FALSE(::IsRectEmpty(&rcInk));
    EXPECT_GE(rcInk.top, 21);
    EXPECT_LE(rcInk.bottom, 79);
    // Ink taller than wide shows that the whole line was turned, not only placed lower.
    EXPECT_GT(rcInk.bottom - rcInk.top, rcInk.right - rcInk.left) << "the text runs downwards";
}

TEST(IconTextButton, TheInfoBoxAloneIsTheTipColouredBoxAroundTheCaption)
{
    using namespace itb;
    TintedManager<CExtPaintManager> pm;
    Tint(pm);
    auto pIcon = SolidIcon(kBlue);
    {
        PixelCanvas canvas(60, 24, kBack);
        // The hot bit and an icon are given on purpose: the info-box-only bit has to suppress
        // both.
        PAINTICONTEXTBUTTONDATA data = Button(0x80 | 0x10 | 0x01, nullptr, pIcon.get());
        data.m_rcCaption = RECT{30, 6, 50, 16};
        data.m_sCaption = "Tip";
        pm.PaintIconTextButton(canvas.dc(), data);
        // The box is the caption (30, 6) to (50, 16) inflated by 2, so its frame runs from (28, 4)
        // to (51, 17).
        EXPECT_EQ(kDark, canvas.At(28, 4));
        EXPECT_EQ(kDark, canvas.At(51, 17));
        EXPECT_EQ(kDark, canvas.At(28, 17));
        // The fill begins one pixel inside the frame and ends at (50, 16).
        EXPECT_EQ(kInfoBk, canvas.At(29, 5));
        EXPECT_EQ(kInfoBk, canvas.At(50, 16));
        // The box ends at (52, 18), exclusive, so these two pixels lie just outside it.
        EXPECT_EQ(kBack, canvas.At(27, 4));
        EXPECT_EQ(kBack, canvas.At(52, 18));
        // Neither the icon nor its face nor the text.
        EXPECT_EQ(kBack, canvas.At(14, 12));
        EXPECT_EQ(kBack, canvas.At(4, 2));
        EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kInfoText, RECT{0, 0, 60, 24})));
    }
    {
        // Without the info look an info-box-only button draws nothing.
        PixelCanvas canvas(60, 24, kBack);
        // As before but without 0x10: the bit for the box alone stops the other parts, and the box
        // needs the info look, so nothing is left to paint.
        PAINTICONTEXTBUTTONDATA data = Button(0x80 | 0x01, nullptr, pIcon.get());
        data.m_rcCaption = RECT{30, 6, 50, 16};
        data.m_sCaption = "Tip";
        pm.PaintIconTextButton(canvas.dc(), data);
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kBack, RECT{0, 0, 60, 24})));
    }
    {
        // An empty button draws nothing either.
        PixelCanvas canvas(60, 24, kBack);
        PAINTICONTEXTBUTTONDATA data = Button(0x01, nullptr, pIcon.get());
        // An empty button rectangle ends the painting even though the icon rectangle is still
        // valid and the hot bit is set.
        data.m_rcButton = RECT{0, 0, 0, 0};
        pm.PaintIconTextButton(canvas.dc(), data);
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kBack, RECT{0, 0, 60, 24})));
    }
}

TEST(SmallParts, WithThePushButtonSwitchAnArrowButtonIsAPushButtonWithItsGlyphInPlace)
{
    BuiltGlyphTableScope glyphs;
    using namespace itb;
    TintedManager<CExtPaintManager> pm;
    Tint(pm);
    pm.m_nBackgroundSwitches |= 0x02;
    // One canvas for the arrow button with the switch, one for the bare push button and one for
    // the arrow button without the switch.
    PixelCanvas drawn(16, 16, kBack), button(16, 16, kBack), plain(16, 16, kBack);
    // Painted pressed, the state in which the classic arrow button moves its glyph.
    pm.PaintArrowButton(drawn.dc(), false, RECT{0, 0, 16, 16}, true, false, true);
    PAINTPUSHBUTTONDATA push(nullptr, RECT{0, 0, 16, 16}, "", nullptr, false, false, false, true, false, true,
                             true, false, false, false, false, 1);
    pm.PaintPushButton(button.dc(), push);
    // The face and frame are the push button's; the glyph is not moved by the press.
    EXPECT_EQ(button.At(0, 0), drawn.At(0, 0));
    // Only single pixels are compared, because the arrow button has a glyph that the bare push
    // button lacks.
    EXPECT_EQ(button.At(15, 15), drawn.At(15, 15));
    EXPECT_EQ(button.At(1, 8), drawn.At(1, 8));
    // The complement is an int, so it is cast back to the byte's width; 0xFD clears this one bit
    // and keeps the others.
    pm.m_nBackgroundSwitches &= static_cast<BYTE>(~0x02);
    // Not pressed and without the switch: the reference for where a glyph rests.
    pm.PaintArrowButton(plain.dc(), false, RECT{0, 0, 16, 16}, true, false, false);
    const RECT inner = {2, 2, 14, 14};
    // Equal bounds mean no shift. With the classic press the glyph would be one pixel further
    // right and down.
    EXPECT_TRUE(drawn.BoundsOf(kBtnText, inner) == plain.BoundsOf(kBtnText, inner));
}

TEST(SmallParts, WithTheInheritSwitchAnAreaOfAWindowGetsTheDockBarBackground)
{
    using namespace itb;
    TintedManager<CExtPaintManager> base;
    TintedManager<CExtPaintManagerXP> xp;
    Tint(base);
    Tint(xp);
    CWnd wnd;
    // A popup without a frame, so the client area is the whole 30 x 20 and matches the canvas. The
    // window is not shown; it is only the source.
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "Leiste", WS_POPUP, 0, 0, 30, 20, nullptr, nullptr));
    for (CExtPaintManager* pPM : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&xp)}) {
        pPM->m_nBackgroundSwitches |= 0x04;
        PixelCanvas canvas(30, 20, kBack);
        // Only (10, 5) to (20, 15) is asked for, yet the corners below must be painted too.
        pPM->PaintAreaBackground(canvas.dc(), RECT{10, 5, 20, 15}, &wnd);
        // The window's whole client area, in the dock-bar colour.
        EXPECT_EQ(kDockFace, canvas.At(0, 0));
        EXPECT_EQ(kDockFace, canvas.At(29, 19));
        // Without a window source the area alone in the look's own colour.
        PixelCanvas plain(30, 20, kBack);
        // The switch is still on, so this shows that it has no effect without a window to inherit
        // from.
        pPM->PaintAreaBackground(plain.dc(), RECT{10, 5, 20, 15});
        EXPECT_EQ(kBack, plain.At(0, 0));
        // The base look paints its area in the shadow colour. In the XP look the area and the dock
        // bar share one colour id, so only the untouched corner tells the two ways apart.
        EXPECT_EQ(pPM == &base ? kShade : kDockFace, plain.At(10, 5));
        // Leaves the manager without the inherit switch again; the other bits stay as they were.
        pPM->m_nBackgroundSwitches &= static_cast<BYTE>(~0x04);
    }
    wnd.DestroyWindow();
}

TEST(SmallParts, TheLooksSetTheirSwitchesForArrowButtonsAreasAndIconTextButtons)
{
    // These are the looks without a tint table, because the switches are read and nothing is
    // painted.
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerXP> xp;
    ReadyManager<CExtPaintManagerNativeXP> native;
    ReadyManager<CExtPaintManagerOffice2003> office2003;
    ReadyManager<CExtPaintManagerStudio2005> studio;
    ReadyManager<CExtPaintManagerOffice2007_R1> office2007R1;
    ReadyManager<CExtPaintManagerOffice2007_R2_Silver> office2007R2;
    struct Case
    {
        CExtPaintManager* pPM;
        BYTE nSwitches;
    };
    // Arrow buttons as push buttons 0x02, inherited area backgrounds 0x04, icon-and-caption
    // buttons as push buttons 0x08.
    const Case cases[] = {{&base.pm, 0x00},         {&xp.pm, 0x00},           {&native.pm, 0x0E},
                          {&office2003.pm, 0x0A},   {&studio.pm, 0x0A},       {&office2007R1.pm, 0x0A},
                          {&office2007R2.pm, 0x0E}};
    // The mask leaves out the remaining bits of the byte, which may differ between looks without
    // failing this check.
    for (const Case& c : cases)
        EXPECT_EQ(c.nSwitches, c.pPM->m_nBackgroundSwitches & 0x0E) << c.pPM->GetRuntimeClass()->m_lpszClassName;
    // The classic looks leave the caption colour to the look.
    EXPECT_EQ(COLORREF(-1), base.pm.m_clrIconTextButtonText);
    EXPECT_EQ(COLORREF(-1), xp.pm.m_clrIconTextButtonText);
}
