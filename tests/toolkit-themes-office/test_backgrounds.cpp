// Workspace backgrounds and separator lines of the Office 2010 family.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "HolderOsScope.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"
#include "CExtStatusControlBar.h"
#include "CExtToolControlBar.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A plain child-less window whose client area the theme paints.
class ViewWindow
{
public:
    ViewWindow(int cx, int cy)
    {
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "Ansicht", WS_POPUP, 0, 0, cx, cy, nullptr,
                       nullptr);
    }
    ~ViewWindow() { m_wnd.DestroyWindow(); }
    CWnd m_wnd;
};

} // namespace

TEST(OfficeBackgrounds, ViewBackgroundOfOfficeWhiteIsTheSolidColour)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    ViewWindow view(120, 80);
    ASSERT_NE(view.m_wnd.m_hWnd, nullptr);
    PixelCanvas canvas(120, 80, RGB(0, 0, 0));
    EXPECT_TRUE(white.PaintClientBackground(canvas.dc(), &view.m_wnd));
    EXPECT_EQ(RGB(220, 226, 232), canvas.At(60, 40));
    EXPECT_EQ(RGB(220, 226, 232), canvas.At(0, 0));
    EXPECT_EQ(RGB(220, 226, 232), canvas.At(119, 79));

    // High contrast: the classic face colour.
    ContrastManager<CExtPaintManagerOffice2010_R1> contrast(true);
    canvas.Fill(RGB(0, 0, 0));
    EXPECT_TRUE(contrast.PaintClientBackground(canvas.dc(), &view.m_wnd));
    EXPECT_EQ(contrast.LookupColor(COLOR_3DFACE), canvas.At(60, 40));
}

TEST(OfficeBackgrounds, ViewBackgroundOfOfficeBlueStretchesTheSkin)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R2_Blue> blue;
    ASSERT_FALSE(blue.m_bmpClientBackground.IsEmpty());
    ViewWindow view(178, 128);   // half the skin in each direction
    PixelCanvas canvas(178, 128, RGB(0, 0, 0));
    EXPECT_TRUE(blue.PaintClientBackground(canvas.dc(), &view.m_wnd));
    // The skin's vertical gradient runs from its light top to its darker bottom.
    const COLORREF clrTop = canvas.At(89, 2), clrBottom = canvas.At(89, 125);
    EXPECT_GT(GetRValue(clrTop) + GetGValue(clrTop), GetRValue(clrBottom) + GetGValue(clrBottom));
    const COLORREF clrSkin = blue.m_bmpClientBackground.GetPixelColor(178, 250) & 0xFFFFFF;
    EXPECT_LE(std::abs(int(GetBValue(clrSkin)) - int(GetBValue(clrBottom))), 4);
    EXPECT_NE(RGB(0, 0, 0), canvas.At(0, 0));
}

TEST(OfficeBackgrounds, SeparatorLineGradientAndEdges)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    PixelCanvas canvas(40, 12, RGB(0, 0, 0));
    white.PaintSeparatorLine(canvas.dc(), RECT{ 0, 0, 40, 12 }, false);
    const COLORREF clrLine = white.LookupColor(3027);
    EXPECT_EQ(RGB(162, 166, 171), clrLine);
    EXPECT_EQ(clrLine, canvas.At(20, 0));
    EXPECT_EQ(clrLine, canvas.At(20, 11));
    const COLORREF clrUpper = canvas.At(20, 1), clrLower = canvas.At(20, 10);
    EXPECT_GE(GetRValue(clrUpper), GetRValue(clrLower));
    EXPECT_LE(std::abs(int(GetRValue(clrUpper)) - 240), 4);
    EXPECT_LE(std::abs(int(GetRValue(clrLower)) - 215), 4);
}

TEST(OfficeBackgrounds, ToolbarSeparatorIsATwoPixelLineShortenedAtItsEnds)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    CExtToolControlBar bar;
    PixelCanvas canvas(8, 20, RGB(0, 0, 0));
    white.PaintSeparator(canvas.dc(), RECT{ 0, 0, 8, 20 }, true, false, &bar);
    const COLORREF clrFace = white.LookupColor(1000), clrDark = white.LookupColor(3011),
                   clrLight = white.LookupColor(3010);
    ASSERT_NE(clrDark, clrLight);
    EXPECT_EQ(clrFace, canvas.At(1, 10));
    EXPECT_EQ(clrFace, canvas.At(3, 0)) << "one pixel shorter at the top";
    EXPECT_EQ(clrDark, canvas.At(3, 1));
    EXPECT_EQ(clrDark, canvas.At(3, 10));
    EXPECT_EQ(clrLight, canvas.At(4, 10));
    EXPECT_EQ(clrLight, canvas.At(3, 18));
    EXPECT_EQ(clrFace, canvas.At(3, 19));

}

// The separators of tool bars and status bars in every direction, and where the skinned
// line gives way to the XP one; columns (or rows) 3 and 4 of a 8-wide separator, from the
// top (or the left): D the dark line, L the light one, l the XP line, f the face.
TEST(OfficeBackgrounds, SeparatorsOfToolAndStatusBarsAndTheirFallbacks)
{
    const COLORREF kFace = RGB(200, 10, 10), kDark = RGB(90, 0, 90), kLight = RGB(0, 90, 90),
                   kLine = RGB(10, 10, 200);
    TintedManager<CExtPaintManagerOffice2007_R2_LunaBlue> pm;
    pm.m_mapTint = { { 1000, kFace }, { 3011, kDark }, { 3010, kLight }, { 2002, kLine } };
    CExtToolControlBar toolBar;
    CExtStatusControlBar statusBar;
    const std::vector<std::pair<char, COLORREF>> legend = {
        { 'f', kFace }, { 'D', kDark }, { 'L', kLight }, { 'l', kLine }
    };
    struct Case
    {
        const char* strName;
        int nDepth;
        CObject* pSource;
        bool bHorizontalBar;
        const char* strFirst;
        const char* strSecond;
    };
    const Case cases[] = {
        { "tool bar", 32, &toolBar, true, "fDDDDDDDDDDDDDDDDDLf", "fLLLLLLLLLLLLLLLLLLf" },
        { "status bar", 32, &statusBar, true, "DDDDDDDDDDDDDDDDDDDL", "LLLLLLLLLLLLLLLLLLLL" },
        { "across a tool bar", 32, &toolBar, false, "ffDDDDDDDDDDDDDDDLff", "ffLLLLLLLLLLLLLLLLff" },
        { "8 bits", 8, &toolBar, true, nullptr, nullptr },
        { "no bar", 32, nullptr, true, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        ScreenDepthScope depth(c.nDepth);
        const int cx = c.bHorizontalBar ? 8 : 20, cy = c.bHorizontalBar ? 20 : 8;
        PixelCanvas canvas(cx, cy, RGB(1, 2, 3));
        pm.PaintSeparator(canvas.dc(), RECT{ 0, 0, cx, cy }, c.bHorizontalBar, false, c.pSource);
        const std::vector<std::string> art = canvas.Art(legend);
        auto line = [&](int n) {
            std::string s;
            for (int i = 0; i < 20; ++i)
                s += c.bHorizontalBar ? art[static_cast<size_t>(i)][static_cast<size_t>(n)]
                                      : art[static_cast<size_t>(n)][static_cast<size_t>(i)];
            return s;
        };
        if (c.strFirst == nullptr) {
            // The XP line: one pixel at 8 / 2 - 1, a pixel short of both ends.
            EXPECT_EQ("fllllllllllllllllllf", line(3)) << c.strName;
            EXPECT_EQ(std::string(20, 'f'), line(4)) << c.strName;
            continue;
        }
        EXPECT_EQ(c.strFirst, line(3)) << c.strName;
        EXPECT_EQ(c.strSecond, line(4)) << c.strName;
        EXPECT_EQ(std::string(20, 'f'), line(2)) << c.strName;
        EXPECT_EQ(std::string(20, 'f'), line(5)) << c.strName;
    }
}

TEST(OfficeBackgrounds, FloatingBarBordersAreThreeFramesWithRoundedCorners)
{
    ScreenDepthScope depth(32);
    PreparedTheme<CExtPaintManagerOffice2010_R1> white;
    CExtToolControlBar bar;
    const COLORREF kInside = RGB(0, 0, 255);
    PixelCanvas canvas(40, 30, kInside);
    PAINTDOCKFRAMEDATA active(&bar, RECT{ 0, 0, 40, 30 }, RECT{ 3, 3, 37, 27 }, true, true);
    white.PaintBarBorders(canvas.dc(), active);
    const COLORREF clrBorder = white.m_clrFloatingFrameBorder;
    EXPECT_EQ(RGB(83, 96, 125), clrBorder);
    EXPECT_EQ(clrBorder, canvas.At(20, 0));
    EXPECT_EQ(clrBorder, canvas.At(20, 1));
    EXPECT_EQ(white.LookupColor(2009), canvas.At(20, 2));
    EXPECT_EQ(clrBorder, canvas.At(2, 2)) << "corner of the third frame";
    EXPECT_EQ(kInside, canvas.At(20, 3)) << "the client area is left alone";

    PAINTDOCKFRAMEDATA inactive(&bar, RECT{ 0, 0, 40, 30 }, RECT{ 3, 3, 37, 27 }, false, true);
    white.PaintBarBorders(canvas.dc(), inactive);
    EXPECT_EQ(white.LookupColor(2010), canvas.At(0 + 20, 2));
}

namespace {

// The grey of a pixel that is grey, -1 for any other colour.
int GreyOf(COLORREF clr)
{
    return GetRValue(clr) == GetGValue(clr) && GetGValue(clr) == GetBValue(clr)
        ? int(GetRValue(clr)) : -1;
}

} // namespace

// R1 shows its frame behind its bars: the 455 x 8 client side of its active frame (a
// gradient from grey 242 to grey 205 under the caption) is stretched over the bar area.
// The other schemes, R1 without its frame and the high-contrast look paint as before.
TEST(OfficeBarArea, R1StretchesTheClientSideOfItsFrameOverTheBarArea)
{
    ScreenDepthScope depth(32);
    HolderOsScope newer(6, 1);
    const COLORREF kBack = RGB(0, 0, 0);
    {
        // One to one: exactly the frame's rows, and nothing outside the rectangle.
        auto r1 = Office2007Scheme(0);
        ASSERT_TRUE(r1->m_bBarAreaFromFrame);
        ASSERT_EQ(461, r1->m_bmpFrameActive.GetSize().cx);
        ASSERT_EQ(40, r1->m_bmpFrameActive.GetSize().cy);
        PixelCanvas canvas(480, 20, kBack);
        EXPECT_TRUE(r1->PaintDockAreaBackground(true, canvas.dc(), RECT{ 10, 5, 465, 13 },
                                                RECT{ 10, 5, 465, 13 }));
        for (int x : { 10, 200, 464 }) {
            EXPECT_EQ(RGB(242, 242, 242), canvas.At(x, 5)) << x;
            EXPECT_EQ(RGB(205, 205, 205), canvas.At(x, 12)) << x;
        }
        for (POINT pt : { POINT{ 9, 5 }, POINT{ 465, 5 }, POINT{ 10, 4 }, POINT{ 10, 13 } })
            EXPECT_EQ(kBack, canvas.At(pt.x, pt.y)) << pt.x << "," << pt.y;
    }
    {
        // Stretched eight times in height: every row one grey, darker downwards.
        auto r1 = Office2007Scheme(0);
        PixelCanvas canvas(100, 64, kBack);
        EXPECT_TRUE(r1->PaintDockAreaBackground(true, canvas.dc(), RECT{ 0, 0, 100, 64 },
                                                RECT{ 0, 0, 100, 64 }));
        int nPrevious = 256;
        for (int y = 0; y < 64; ++y) {
            const int nGrey = GreyOf(canvas.At(50, y));
            EXPECT_EQ(canvas.At(50, y), canvas.At(0, y)) << y;
            EXPECT_EQ(canvas.At(50, y), canvas.At(99, y)) << y;
            EXPECT_NE(-1, nGrey) << y;
            EXPECT_LE(nGrey, nPrevious) << y;
            nPrevious = nGrey;
        }
        EXPECT_GE(GreyOf(canvas.At(50, 0)), 238);
        EXPECT_LE(GreyOf(canvas.At(50, 63)), 209);
    }
}

// Where R1 takes its picture from, and who paints when it has none; the bottom row of a
// one-to-one drawing tells the sources apart: the active frame ends in grey 205, the
// inactive frame (standing in as a third frame image) in 221, the Office 2003 dock-area
// colour of R1 is 205 across, of Luna Blue RGB(191,219,255).
TEST(OfficeBarArea, SourceImageAndFallbacks)
{
    ScreenDepthScope depth(32);
    struct Case
    {
        const char* strName;
        int nScheme;
        bool bNewer, bThird, bNoActive, bHighContrast;
        COLORREF clrTop, clrBottom;
    };
    const COLORREF kHighContrast = COLORREF(-2);
    const Case cases[] = {
        { "R1, active frame", 0, true, false, false, false, RGB(242, 242, 242), RGB(205, 205, 205) },
        { "R1, third frame", 0, true, true, false, false, RGB(241, 241, 241), RGB(221, 221, 221) },
        { "R1 before Windows 2000 blends the active frame", 0, false, true, false, false,
          RGB(242, 242, 242), RGB(205, 205, 205) },
        { "R1 without frames", 0, true, false, true, false, RGB(205, 205, 205), RGB(205, 205, 205) },
        { "Luna Blue keeps the dock-area colour", 1, true, false, false, false, RGB(191, 219, 255),
          RGB(191, 219, 255) },
        { "R1 in high contrast", 0, true, false, false, true, kHighContrast, kHighContrast },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        HolderOsScope system(c.bNewer ? 6 : 4, c.bNewer ? 1 : 0);
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pm;
        if (c.bHighContrast) {
            auto contrast = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R1>>(true);
            pm = std::move(contrast);
        } else {
            pm = Office2007Scheme(c.nScheme);
        }
        if (c.bThird)
            pm->m_bmpFrameThird = pm->m_bmpFrameInactive;
        if (c.bNoActive)
            pm->m_bmpFrameActive.Empty();
        PixelCanvas canvas(480, 20, RGB(0, 0, 0));
        EXPECT_TRUE(pm->PaintDockAreaBackground(true, canvas.dc(), RECT{ 10, 5, 465, 13 },
                                                RECT{ 10, 5, 465, 13 }));
        const COLORREF clrTop = c.clrTop == kHighContrast ? pm->LookupColor(1000) : c.clrTop;
        const COLORREF clrBottom =
            c.clrBottom == kHighContrast ? pm->LookupColor(1000) : c.clrBottom;
        EXPECT_EQ(clrTop, canvas.At(200, 5));
        EXPECT_EQ(clrBottom, canvas.At(200, 12));
        EXPECT_EQ(RGB(0, 0, 0), canvas.At(200, 13));
    }
}
