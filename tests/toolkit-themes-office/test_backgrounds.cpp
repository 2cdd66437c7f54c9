// Workspace backgrounds and separator lines of the Office 2010 family.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"
#include "CExtStatusControlBar.h"
#include "CExtToolControlBar.h"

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
