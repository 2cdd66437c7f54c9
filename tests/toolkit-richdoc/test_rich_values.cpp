// Colour and length values and the small value helpers of the style records.
#include "ExtRichContentLayout.h"
#include "ExtRichValues.h"
#include "ExtPaintManagerHolder.h"
#include "TestDpiEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
// A default no parse can give by accident.
const COLORREF s_clrValuesTestDefault = 0x01020304;
}

// The default has a non-zero top byte, which RGB() leaves at 0. A row that expects the default can
// therefore not be met by a parsed colour, and a row that expects a colour, black included, cannot
// be met by the default.
TEST(RichColors, ParseColorForms)
{
    struct Case { const char* strText; COLORREF clrExpected; };
    // A channel needs both of its digits: "#fff" gives 255 from "ff", then 0 for the lone "f", and
    // digits after the sixth are dropped. In rgb() 50% is 127.5 and becomes 128, but the green of
    // hsl(120,100%,25%), also 127.5, is cut to 127. The separators must be there even if a value
    // is not: "rgb(300,-5,)" reads its empty third value as 0, while "rgb(1,2)" gives the default.
    const Case cases[] = {
        // hex: two digits per channel, no short form, other characters count 0
        { "#FF8000", RGB(255, 128, 0) }, { "#ff8000", RGB(255, 128, 0) },
        { " #ff 80 00 ", RGB(255, 128, 0) }, { "#ff80", RGB(255, 128, 0) },
        { "#fff", RGB(255, 0, 0) }, { "#ghijkl", RGB(0, 0, 0) }, { "#", RGB(0, 0, 0) },
        { "#1", RGB(0, 0, 0) }, { "#123456789", RGB(0x12, 0x34, 0x56) },
        // rgb(): commas or semicolons, percentages rounded, values limited to 0..255
        { "rgb(255,0,0)", RGB(255, 0, 0) }, { "rgb(100%;50%;0)", RGB(255, 128, 0) },
        { "rgb( 10% , 1 , 2 )", RGB(26, 1, 2) }, { "rgb(300,-5,)", RGB(255, 0, 0) },
        { "rgb(1,2,3)", RGB(1, 2, 3) }, { "RGB(1,2,3)", RGB(1, 2, 3) },
        { "rgb(1,2)", s_clrValuesTestDefault }, { "rgb(1,2,3", s_clrValuesTestDefault },
        { "rgb()", s_clrValuesTestDefault }, { "rgb(1;2)xx)", s_clrValuesTestDefault },
        // hsl(): exactly two percentages
        { "hsl(0,100%,50%)", RGB(255, 0, 0) }, { "hsl(120,100%,25%)", RGB(0, 127, 0) },
        { "hsl(0,100,50%)", s_clrValuesTestDefault }, { "hsl(0%,100%,50%)", s_clrValuesTestDefault },
        { "hsl(0,100%50%)", s_clrValuesTestDefault },
        // names, any case, blanks inside ignored
        { "red", RGB(255, 0, 0) }, { "ReD", RGB(255, 0, 0) }, { "navyblue", RGB(0, 0, 128) },
        { "navy blue", RGB(0, 0, 128) }, { "navy", RGB(0, 0, 128) },
        { "lightgoldenrodyellow", RGB(250, 250, 210) }, { "rebeccapurple", s_clrValuesTestDefault },
        { "grey", RGB(128, 128, 128) }, { "darkslategrey", RGB(47, 79, 79) },
        { "yellowgreen", RGB(154, 205, 50) }, { "aliceblue", RGB(240, 248, 255) },
        // no colour
        { "transparent", s_clrValuesTestDefault }, { "inherit", s_clrValuesTestDefault },
        { "", s_clrValuesTestDefault }, { " \t\r\n", s_clrValuesTestDefault },
        { nullptr, s_clrValuesTestDefault },
    };
    // Built without text: parsing a colour needs a layout object but no document.
    CExtRichContentLayout layout(nullptr, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText != nullptr ? c.strText : "(null)");
        EXPECT_EQ(layout.ParseColor(c.strText, s_clrValuesTestDefault), c.clrExpected);
    }
}

// The named colours: the 147 extended colour keywords of CSS 3 (the SVG names, "gray" and
// "grey" both) with the standard's values, and "navyblue" as "navy"; 148 names in all.
TEST(RichColors, EveryNamedColourOfTheTable)
{
    struct Case { const char* strName; COLORREF clr; };
    const Case cases[] = {
        { "aliceblue", RGB(240, 248, 255) }, { "antiquewhite", RGB(250, 235, 215) },
        { "aqua", RGB(0, 255, 255) }, { "aquamarine", RGB(127, 255, 212) },
        { "azure", RGB(240, 255, 255) }, { "beige", RGB(245, 245, 220) },
        { "bisque", RGB(255, 228, 196) }, { "black", RGB(0, 0, 0) },
        { "blanchedalmond", RGB(255, 235, 205) }, { "blue", RGB(0, 0, 255) },
        { "blueviolet", RGB(138, 43, 226) }, { "brown", RGB(165, 42, 42) },
        { "burlywood", RGB(222, 184, 135) }, { "cadetblue", RGB(95, 158, 160) },
        { "chartreuse", RGB(127, 255, 0) }, { "chocolate", RGB(210, 105, 30) },
        { "coral", RGB(255, 127, 80) }, { "cornflowerblue", RGB(100, 149, 237) },
        { "cornsilk", RGB(255, 248, 220) }, { "crimson", RGB(220, 20, 60) },
        { "cyan", RGB(0, 255, 255) }, { "darkblue", RGB(0, 0, 139) },
        { "darkcyan", RGB(0, 139, 139) }, { "darkgoldenrod", RGB(184, 134, 11) },
        { "darkgray", RGB(169, 169, 169) }, { "darkgreen", RGB(0, 100, 0) },
        { "darkgrey", RGB(169, 169, 169) }, { "darkkhaki", RGB(189, 183, 107) },
        { "darkmagenta", RGB(139, 0, 139) }, { "darkolivegreen", RGB(85, 107, 47) },
        { "darkorange", RGB(255, 140, 0) }, { "darkorchid", RGB(153, 50, 204) },
        { "darkred", RGB(139, 0, 0) }, { "darksalmon", RGB(233, 150, 122) },
        { "darkseagreen", RGB(143, 188, 143) }, { "darkslateblue", RGB(72, 61, 139) },
        { "darkslategray", RGB(47, 79, 79) }, { "darkslategrey", RGB(47, 79, 79) },
        { "darkturquoise", RGB(0, 206, 209) }, { "darkviolet", RGB(148, 0, 211) },
        { "deeppink", RGB(255, 20, 147) }, { "deepskyblue", RGB(0, 191, 255) },
        { "dimgray", RGB(105, 105, 105) }, { "dimgrey", RGB(105, 105, 105) },
        { "dodgerblue", RGB(30, 144, 255) }, { "firebrick", RGB(178, 34, 34) },
        { "floralwhite", RGB(255, 250, 240) }, { "forestgreen", RGB(34, 139, 34) },
        { "fuchsia", RGB(255, 0, 255) }, { "gainsboro", RGB(220, 220, 220) },
        { "ghostwhite", RGB(248, 248, 255) }, { "gold", RGB(255, 215, 0) },
        { "goldenrod", RGB(218, 165, 32) }, { "gray", RGB(128, 128, 128) },
        { "grey", RGB(128, 128, 128) }, { "green", RGB(0, 128, 0) },
        { "greenyellow", RGB(173, 255, 47) }, { "honeydew", RGB(240, 255, 240) },
        { "hotpink", RGB(255, 105, 180) }, { "indianred", RGB(205, 92, 92) },
        { "indigo", RGB(75, 0, 130) }, { "ivory", RGB(255, 255, 240) },
        { "khaki", RGB(240, 230, 140) }, { "lavender", RGB(230, 230, 250) },
        { "lavenderblush", RGB(255, 240, 245) }, { "lawngreen", RGB(124, 252, 0) },
        { "lemonchiffon", RGB(255, 250, 205) }, { "lightblue", RGB(173, 216, 230) },
        { "lightcoral", RGB(240, 128, 128) }, { "lightcyan", RGB(224, 255, 255) },
        { "lightgoldenrodyellow", RGB(250, 250, 210) }, { "lightgray", RGB(211, 211, 211) },
        { "lightgreen", RGB(144, 238, 144) }, { "lightgrey", RGB(211, 211, 211) },
        { "lightpink", RGB(255, 182, 193) }, { "lightsalmon", RGB(255, 160, 122) },
        { "lightseagreen", RGB(32, 178, 170) }, { "lightskyblue", RGB(135, 206, 250) },
        { "lightslategray", RGB(119, 136, 153) }, { "lightslategrey", RGB(119, 136, 153) },
        { "lightsteelblue", RGB(176, 196, 222) }, { "lightyellow", RGB(255, 255, 224) },
        { "lime", RGB(0, 255, 0) }, { "limegreen", RGB(50, 205, 50) },
        { "linen", RGB(250, 240, 230) }, { "magenta", RGB(255, 0, 255) },
        { "maroon", RGB(128, 0, 0) }, { "mediumaquamarine", RGB(102, 205, 170) },
        { "mediumblue", RGB(0, 0, 205) }, { "mediumorchid", RGB(186, 85, 211) },
        { "mediumpurple", RGB(147, 112, 219) }, { "mediumseagreen", RGB(60, 179, 113) },
        { "mediumslateblue", RGB(123, 104, 238) }, { "mediumspringgreen", RGB(0, 250, 154) },
        { "mediumturquoise", RGB(72, 209, 204) }, { "mediumvioletred", RGB(199, 21, 133) },
        { "midnightblue", RGB(25, 25, 112) }, { "mintcream", RGB(245, 255, 250) },
        { "mistyrose", RGB(255, 228, 225) }, { "moccasin", RGB(255, 228, 181) },
        { "navajowhite", RGB(255, 222, 173) }, { "navy", RGB(0, 0, 128) },
        { "oldlace", RGB(253, 245, 230) }, { "olive", RGB(128, 128, 0) },
        { "olivedrab", RGB(107, 142, 35) }, { "orange", RGB(255, 165, 0) },
        { "orangered", RGB(255, 69, 0) }, { "orchid", RGB(218, 112, 214) },
        { "palegoldenrod", RGB(238, 232, 170) }, { "palegreen", RGB(152, 251, 152) },
        { "paleturquoise", RGB(175, 238, 238) }, { "palevioletred", RGB(219, 112, 147) },
        { "papayawhip", RGB(255, 239, 213) }, { "peachpuff", RGB(255, 218, 185) },
        { "peru", RGB(205, 133, 63) }, { "pink", RGB(255, 192, 203) },
        { "plum", RGB(221, 160, 221) }, { "powderblue", RGB(176, 224, 230) },
        { "purple", RGB(128, 0, 128) }, { "red", RGB(255, 0, 0) },
        { "rosybrown", RGB(188, 143, 143) }, { "royalblue", RGB(65, 105, 225) },
        { "saddlebrown", RGB(139, 69, 19) }, { "salmon", RGB(250, 128, 114) },
        { "sandybrown", RGB(244, 164, 96) }, { "seagreen", RGB(46, 139, 87) },
        { "seashell", RGB(255, 245, 238) }, { "sienna", RGB(160, 82, 45) },
        { "silver", RGB(192, 192, 192) }, { "skyblue", RGB(135, 206, 235) },
        { "slateblue", RGB(106, 90, 205) }, { "slategray", RGB(112, 128, 144) },
        { "slategrey", RGB(112, 128, 144) }, { "snow", RGB(255, 250, 250) },
        { "springgreen", RGB(0, 255, 127) }, { "steelblue", RGB(70, 130, 180) },
        { "tan", RGB(210, 180, 140) }, { "teal", RGB(0, 128, 128) },
        { "thistle", RGB(216, 191, 216) }, { "tomato", RGB(255, 99, 71) },
        { "turquoise", RGB(64, 224, 208) }, { "violet", RGB(238, 130, 238) },
        { "wheat", RGB(245, 222, 179) }, { "white", RGB(255, 255, 255) },
        { "whitesmoke", RGB(245, 245, 245) }, { "yellow", RGB(255, 255, 0) },
        { "yellowgreen", RGB(154, 205, 50) }, { "navyblue", RGB(0, 0, 128) },
    };
    // Together with the duplicate check in the loop this proves 148 different names, so a row lost
    // or pasted twice while editing is noticed.
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), 148u);
    std::set<std::string> names;
    CExtRichContentLayout layout(nullptr, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        // insert() reports false for a name already in the set. Names are compared, not colours,
        // because several names share a value, such as aqua and cyan or gray and grey.
        EXPECT_TRUE(names.insert(c.strName).second);
        // An unknown name would come back as the default, which equals none of the listed colours.
        EXPECT_EQ(layout.ParseColor(c.strName, s_clrValuesTestDefault), c.clr);
    }
}

TEST(RichColors, SystemColorNamesGiveTheSystemColours)
{
    struct Case { const char* strText; int nIndex; };
    // The numbers are the system's colour indexes as GetSysColor takes them. Several names may
    // share one: ButtonFace and ThreeDFace are both 15, ButtonShadow and ThreeDShadow both 16. The
    // last row repeats WindowText in another case.
    const Case cases[] = {
        { "ActiveBorder", 10 }, { "ActiveCaption", 2 }, { "AppWorkspace", 12 },
        { "Background", 1 }, { "ButtonFace", 15 }, { "ButtonHighlight", 20 },
        { "ButtonShadow", 16 }, { "ButtonText", 18 }, { "CaptionText", 9 }, { "GrayText", 17 },
        { "Highlight", 13 }, { "HighlightText", 14 }, { "InactiveBorder", 11 },
        { "InactiveCaption", 3 }, { "InactiveCaptionText", 19 }, { "InfoBackground", 24 },
        { "InfoText", 23 }, { "Menu", 4 }, { "MenuText", 7 }, { "Scrollbar", 0 },
        { "ThreeDDarkShadow", 21 }, { "ThreeDFace", 15 }, { "ThreeDHighlight", 20 },
        { "ThreeDLightShadow", 20 }, { "ThreeDShadow", 16 }, { "Window", 5 },
        { "WindowFrame", 6 }, { "WindowText", 8 }, { "windowTEXT", 8 },
    };
    CExtRichContentLayout layout(nullptr, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        // The expected colour is read from the system at run time, so the test does not depend on
        // the user's colour scheme.
        EXPECT_EQ(layout.ParseColor(c.strText, s_clrValuesTestDefault), ::GetSysColor(c.nIndex));
    }
}

TEST(RichLengths, AbsoluteUnitsAtTheProcessResolution)
{
    // Expected pixels per resolution: the converters measure in the holder's pixels per inch.
    int nDpiX = 0, nDpiY = 0;
    TestDpiEnvironment::Requested(nDpiX, nDpiY);
    // The rows are chosen by the requested resolution but the converters use the holder's. If the
    // two differed, the expectations below would be meaningless, so the test stops here.
    ASSERT_EQ(g_PaintManagerHolder.m_nDpiX, nDpiX);
    ASSERT_EQ(g_PaintManagerHolder.m_nDpiY, nDpiY);
    struct Case { const char* strText; bool bHorizontal; int nDpi; int nExpected; };
    // An inch is 72 points, 6 picas or 2.54 cm, and results are rounded to the nearest pixel. At
    // 96 per inch 10pt is 13.33, so 13, and 1cm is 37.8, so 38; at 120 per inch 12pt is 20 and 1cm
    // is 47.24, so 47.
    const Case cases[] = {
        { "12pt", true, 96, 16 }, { "12pt", false, 96, 16 }, { "10pt", true, 96, 13 },
        { "1pc", true, 96, 16 }, { "1in", true, 96, 96 }, { "1cm", true, 96, 38 },
        { "2.54cm", false, 96, 96 }, { "1mm", true, 96, 4 },
        { "12pt", false, 120, 20 }, { "1in", false, 120, 120 }, { "1cm", false, 120, 47 },
    };
    CExtRichContentLayout layout(nullptr, 0, 0);
    CExtRichStyleDescription parent;
    int nChecked = 0;
    for (const Case& c : cases) {
        // Each axis has its own resolution, so a row runs only if the resolution of its own axis
        // is the one it was worked out for.
        if (c.nDpi != (c.bHorizontal ? nDpiX : nDpiY))
            continue;
        SCOPED_TRACE(std::string(c.strText) + (c.bHorizontal ? " horizontal" : " vertical"));
        EXPECT_EQ(layout.ParseLength(c.strText, c.bHorizontal, parent, -1), c.nExpected);
        ++nChecked;
    }
    // Guards against passing with no row run, as would happen at a resolution missing from the
    // table. With 120 on both axes exactly the three vertical rows for 120 apply.
    EXPECT_GE(nChecked, 3);
}

TEST(RichLengths, RelativeUnitsAndRounding)
{
    struct Case { double lfValue; LONG lfHeight; bool bPercent; int nExpected; };
    // The size of lfHeight counts, not its sign: 1.5 em is 24 on -16 and on 16. A height of 0
    // gives 0, with no substitute size. A height of -1 makes the product equal the number itself,
    // which lays the rounding bare: 2.5 gives 3 and -2.5 gives -2, as floor(x + 0.5) does, so
    // negative halves do not move away from zero.
    const Case cases[] = {
        { 1.5, -16, false, 24 }, { 50, -13, true, 7 }, { -1.5, -16, false, -24 },
        { 2.5, 0, false, 0 }, { 1.5, 16, false, 24 },
        // halves go up
        { 2.5, -1, false, 3 }, { -2.5, -1, false, -2 }, { -2.6, -1, false, -3 },
        { 2.4, -1, false, 2 }, { 250, -1, true, 3 }, { -250, -1, true, -2 },
    };
    CExtRichContentLayout layout(nullptr, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lfValue) + (c.bPercent ? "%" : "em") + " on " + std::to_string(c.lfHeight));
        CExtRichStyleDescription parent;
        parent.m_font.m_lf.lfHeight = c.lfHeight;
        const int n = c.bPercent ? layout.LengthFromPercent(c.lfValue, parent)
                                 : layout.LengthFromEms(c.lfValue, parent);
        EXPECT_EQ(n, c.nExpected);
        if (!c.bPercent) {
            // Both units share the same arithmetic, so one expected value serves the two.
            EXPECT_EQ(layout.LengthFromQem(c.lfValue, parent), c.nExpected);
        }
    }
}

TEST(RichLengths, ParseLengthUnitsFlagsAndDefaults)
{
    struct Case
    {
        const char* strText;
        bool bAllowNegative;
        int nExpected;
        bool bPercent;
        bool bPlain;
        double lfFraction;   // checked when bPercent
    };
    // Units differ in their treatment of the number. Pixels are cut, 7.9 to 7, and may be negative
    // even without bAllowNegative, while -2pt falls back to the default -7. For percentages
    // bAllowNegative changes the fraction alone: -50% returns -7 either way, but the fraction is
    // -0.5 when allowed and the default's -7/100 when not. An ex counts as one pixel here. A text
    // without a unit is plain, and one without digits reads as 0.
    const Case cases[] = {
        { "12px", false, 12, false, false, 0 }, { "-3px", false, -3, false, false, 0 },
        { " 7.9px", false, 7, false, false, 0 }, { "px", false, 0, false, false, 0 },
        { "thin", false, -7, false, false, 0 }, { "MEDIUM", false, -7, false, false, 0 },
        { "thick", false, -7, false, false, 0 }, { "", false, -7, false, false, 0 },
        { "50%", false, 8, true, false, 0.5 }, { "-50%", false, -7, true, false, -0.07 },
        { "-50%", true, -7, true, false, -0.5 },
        { "1.5em", false, 24, false, false, 0 }, { "1.5__qem", false, 24, false, false, 0 },
        { "3ex", false, 3, false, false, 0 }, { "-2pt", false, -7, false, false, 0 },
        { "42", false, 42, false, true, 0 }, { "-42", false, -7, false, true, 0 },
        { "abc", false, 0, false, true, 0 },
        // "in" found anywhere: inches of the number before it
        { "inherit", false, 0, false, false, 0 },
        // The order of the unit list decides, not the order in the text.
        { "2em3px", false, 2, false, false, 0 }, { "50%1px", false, 50, false, false, 0 },
        { "1in5%", false, 0, true, false, 0.01 }, { "10mm2pc", false, 38, false, false, 0 },
        { "3ex2pc", false, 3, false, false, 0 },
    };
    CExtRichContentLayout layout(nullptr, 0, 0);
    CExtRichStyleDescription parent;
    // Makes the parent 16 pixels high, so 50% is 8 and 1.5em is 24. In the mixed rows the number
    // at the start is read with whichever unit is looked for first: "2em3px" is 2 pixels, not 32,
    // and "1in5%" is 1% of 16, which rounds to 0.
    parent.m_font.m_lf.lfHeight = -16;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strText) + (c.bAllowNegative ? " negatives allowed" : ""));
        double lfFraction = 1.0;
        // Both flags start as the opposite of what is expected, so a call that leaves one
        // unwritten fails.
        bool bPercent = !c.bPercent, bPlain = !c.bPlain;
        EXPECT_EQ(layout.ParseLength(c.strText, true, parent, -7, &lfFraction, &bPercent, &bPlain,
                                     c.bAllowNegative),
                  c.nExpected);
        EXPECT_EQ(bPercent, c.bPercent);
        EXPECT_EQ(bPlain, c.bPlain);
        if (c.bPercent) {
            EXPECT_DOUBLE_EQ(lfFraction, c.lfFraction);
        }
    }
    // A long text: the unit at its end, the number after 100,000 blanks.
    const std::string strLong = std::string(100000, ' ') + "5px";
    // The number must be found after any amount of leading blanks, so the text may not be cut to a
    // fixed length before it is read.
    EXPECT_EQ(layout.ParseLength(strLong.c_str(), true, parent, -7), 5);
    const std::string strLongPlain = std::string(100000, ' ') + "8";
    bool bPlainLong = false;
    // The same for a text without a unit, which takes the plain path. The two null pointers skip
    // the fraction and the percent flag, to reach the plain flag behind them.
    EXPECT_EQ(layout.ParseLength(strLongPlain.c_str(), true, parent, -7, nullptr, nullptr, &bPlainLong), 8);
    EXPECT_TRUE(bPlainLong);
    // Out values may be left out.
    EXPECT_EQ(layout.ParseLength("25%", false, parent, -1), 4);
    // A null text returns the default and is not read as 0, unlike "abc" above.
    EXPECT_EQ(layout.ParseLength(nullptr, false, parent, -1), -1);
}

TEST(RichValueHelpers, OverlayAndCompare)
{
    // Marks a side as not set. Such sides keep the target's value and the others take the
    // source's: left 1 and right 3 stay, top becomes 5 and bottom 7.
    const int U = __EXT_RICH_UNSET_OFFSET;
    RECT rcTarget = { 1, 2, 3, 4 };
    const RECT rcSource = { U, 5, U, 7 };
    const RECT rcResult = OverlaySetSides(rcTarget, rcSource);
    EXPECT_EQ(rcResult.left, 1);
    EXPECT_EQ(rcResult.top, 5);
    EXPECT_EQ(rcResult.right, 3);
    EXPECT_EQ(rcResult.bottom, 7);

    struct RectCase { RECT a, b; int nExpected; };
    // The order of comparison is left, then right, with top and bottom after them. In the first
    // row right (1 against 2) decides although top (9 against 0) says the opposite; in the fourth
    // left (-1 against 0) decides against the other three sides. Code that sorts or looks up by
    // this order depends on it staying fixed.
    const RectCase rects[] = {
        { { 0, 9, 1, 0 }, { 0, 0, 2, 0 }, -1 },     // right before top
        { { 0, 0, 2, 0 }, { 0, 9, 1, 0 }, 1 },
        { { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, 0 },
        { { -1, 5, 5, 5 }, { 0, 0, 0, 0 }, -1 },
        { { 0, 0, 0, 1 }, { 0, 0, 0, 0 }, 1 },
    };
    for (const RectCase& c : rects)
        EXPECT_EQ(CompareRects(c.a, c.b), c.nExpected);

    struct IntCase { int a1, a2, b1, b2, nPoints, nPresence, nInts; };
    // One row feeds three comparisons. Points compare the first value and use the second to break
    // a tie. Presence asks only whether a value is non-zero, so 1 and 2 are equal to it. The last
    // row separates it from the plain comparison: -1 is present and ranks above 0, but as a number
    // it is smaller.
    const IntCase ints[] = {
        { 1, 9, 2, 0, -1, 0, -1 }, { 2, 0, 2, 1, -1, 0, 0 }, { 3, 3, 3, 3, 0, 0, 0 },
        { 0, 0, 5, 0, -1, -1, -1 }, { 5, 0, 0, 0, 1, 1, 1 }, { -1, 0, 0, 0, -1, 1, -1 },
    };
    for (const IntCase& c : ints) {
        EXPECT_EQ(ComparePoints(c.a1, c.a2, c.b1, c.b2), c.nPoints);
        EXPECT_EQ(ComparePresence(c.a1, c.b1), c.nPresence);
        EXPECT_EQ(CompareInts(c.a1, c.b1), c.nInts);
    }
    EXPECT_TRUE(StringLess("abc", "abd"));
    EXPECT_FALSE(StringLess("abd", "abc"));
    EXPECT_TRUE(StringGreater("b", "a"));
    // The comparison is strict: equal strings are not greater, as an ordering predicate requires.
    EXPECT_FALSE(StringGreater("a", "a"));
}

TEST(RichValueHelpers, QuoteListsAndKeywords)
{
    typedef CList<CExtRichStyleDescription::CQuoutes, CExtRichStyleDescription::CQuoutes> QuoteList;
    // Appends at the tail, so the pairs keep the order in which they are written, and list
    // comparison depends on that order.
    auto make = [](QuoteList& list, std::initializer_list<std::pair<const char*, const char*>> pairs) {
        for (const auto& p : pairs) {
            CExtRichStyleDescription::CQuoutes q;
            q.m_strOpen = p.first;
            q.m_strClose = p.second;
            list.AddTail(q);
        }
    };
    const CExtRichStyleDescription::CQuoutes empty;
    EXPECT_TRUE(empty.m_strOpen.IsEmpty());
    EXPECT_TRUE(empty.m_strClose.IsEmpty());
    QuoteList one, two, twoOther, twoSame;
    make(one, { { "<", ">" } });
    make(two, { { "<", ">" }, { "'", "'" } });
    make(twoOther, { { "<", ">" }, { "'", "\"" } });
    make(twoSame, { { "<", ">" }, { "'", "'" } });
    // The first pair is the same in both lists, so the extra pair decides and the shorter list
    // comes first. Each unequal pair of lists is compared both ways round to show that the sign
    // flips.
    EXPECT_EQ(CompareQuoteLists(one, two), -1);
    EXPECT_EQ(CompareQuoteLists(two, one), 1);
    EXPECT_EQ(CompareQuoteLists(two, twoSame), 0);
    EXPECT_EQ(CompareQuoteLists(two, twoOther), 1);      // "'" after "\""
    EXPECT_EQ(CompareQuoteLists(twoOther, two), -1);

    struct Case { const char* strText; bool bInherit; bool bSystemFont; };
    // Null and empty text count as "inherit", but not as a system font. Both tests ignore case and
    // want the whole word: "inherits" and "status" match nothing.
    const Case cases[] = {
        { nullptr, true, false }, { "", true, false }, { "inherit", true, false },
        { "INHERIT", true, false }, { "inherits", false, false }, { "caption", false, true },
        { "Icon", false, true }, { "menu", false, true }, { "message-box", false, true },
        { "small-caption", false, true }, { "STATUS-BAR", false, true }, { "status", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText != nullptr ? c.strText : "(null)");
        EXPECT_EQ(IsInheritKeyword(c.strText), c.bInherit);
        EXPECT_EQ(IsSystemFontKeyword(c.strText), c.bSystemFont);
    }
}

// Hostile numbers: every length stays within a million pixels either way and every
// percentage factor within 100 (10000%), finite whatever the text; the expected values are
// those bounds, or the arithmetic of the units on a 16-pixel parent.
TEST(RichHostileValues, ParseLengthBoundsLengthsAndFactors)
{
    // 400 nines exceed the range of a double, about 1.8e308, so this number overflows by its
    // digits alone, without an exponent.
    const std::string strDigits(400, '9');
    struct Case
    {
        std::string strText;
        bool bAllowNegative;
        int nExpected;
        bool bPercent;
        double lfFraction;   // checked when bPercent
    };
    // The length and the fraction are bounded separately. 10000% sits on the factor bound of 100
    // and gives 16 * 100 = 1600. The far larger percentage has the same fraction but returns
    // 1000000, so its length comes from the number before the factor is limited. The rules for
    // negatives hold here too: -1e30px is limited to -1000000, while -1e30pt returns the default.
    // Texts that spell "nan" or "inf" read as 0.
    const Case cases[] = {
        { "99999999999999999999%", false, 1000000, true, 100.0 },
        { "99999999999999999999%", true, 1000000, true, 100.0 },
        // a negative percentage where none is allowed: the default, its fraction the default's
        { "-99999999999999999999%", false, -7, true, -0.07 },
        { "-99999999999999999999%", true, -7, true, -100.0 },
        { "1e999%", false, 1000000, true, 100.0 },
        { strDigits + "%", false, 1000000, true, 100.0 },
        // no infinity times zero: zero
        { "0e999%", false, 0, true, 0.0 },
        { "0e999em", false, 0, false, 0 },
        { "nan%", false, 0, true, 0.0 },
        { "-nan%", true, 0, true, 0.0 },
        { "1e30px", false, 1000000, false, 0 },
        { "-1e30px", false, -1000000, false, 0 },
        { strDigits + "px", false, 1000000, false, 0 },
        { "-" + strDigits + "px", false, -1000000, false, 0 },
        { "1e999em", false, 1000000, false, 0 },
        { "1e30in", false, 1000000, false, 0 },
        { "1e30pt", false, 1000000, false, 0 },
        { "-1e30pt", false, -7, false, 0 },
        { "1e30", false, 1000000, false, 0 },
        { "infpx", false, 0, false, 0 },
        // the bounds themselves and normal values as they were
        { "1000000px", false, 1000000, false, 0 }, { "1000001px", false, 1000000, false, 0 },
        { "10000%", false, 1600, true, 100.0 }, { "150%", false, 24, true, 1.5 },
        { "-999999px", false, -999999, false, 0 },
    };
    CExtRichContentLayout layout(nullptr, 0, 0);
    CExtRichStyleDescription parent;
    parent.m_font.m_lf.lfHeight = -16;
    for (const Case& c : cases) {
        // Shortened because some texts are 400 characters long and would swamp a failure message.
        SCOPED_TRACE(c.strText.substr(0, 40) + (c.bAllowNegative ? " negatives allowed" : ""));
        double lfFraction = 1.0;
        // Starts as the opposite of the expected value, so the call has to write it.
        bool bPercent = !c.bPercent;
        EXPECT_EQ(layout.ParseLength(c.strText.c_str(), false, parent, -7, &lfFraction, &bPercent, nullptr,
                                     c.bAllowNegative),
                  c.nExpected);
        EXPECT_EQ(bPercent, c.bPercent);
        if (c.bPercent) {
            EXPECT_DOUBLE_EQ(lfFraction, c.lfFraction);
        }
    }
}

// The same values declared in a document: the computed font height, line height and its
// factor, margin, indent and offset under a parent of 12 pixels stay within the bounds.
TEST(RichHostileValues, ComputedStyleStaysWithinBounds)
{
    struct Case
    {
        const char* strStyle;     // on the element; its parent has font-size 12px
        const char* strTag;       // the element's tag and attributes
        LONG nHeight;             // lfHeight
        double lfLineFactor;
        int nLineHeight;          // -1 none
        LONG nMarginLeft;
        LONG nIndent;
    };
    // Percentages are bounded as factors, 12 * 100 = 1200, but em sizes only as lengths, hence
    // 1000000. Font heights are negative, the Windows form for character height. A percentage line
    // height sets the factor alone and a pixel value the height alone; a plain number sets both:
    // "line-height: 2" gives the factor 2.0 and 2 * 12 = 24. The huge plain number ends with the
    // factor 100 and the height 1000000, not 1200, so there too the height is worked out from the
    // unlimited number.
    const Case cases[] = {
        { "font-size: 99999999999999999999%", "p", -1200, 1.0, -1, 0, 0 },
        { "font-size: 1e999%", "p", -1200, 1.0, -1, 0, 0 },
        { "font-size: 0e999%", "p", 0, 1.0, -1, 0, 0 },
        { "font-size: 1e30px", "p", -1000000, 1.0, -1, 0, 0 },
        { "font-size: 99999999999999999999em", "p", -1000000, 1.0, -1, 0, 0 },
        { "line-height: 99999999999999999999%", "p", -12, 100.0, -1, 0, 0 },
        { "line-height: 0e999%", "p", -12, 0.0, -1, 0, 0 },
        { "line-height: 99999999999", "p", -12, 100.0, 1000000, 0, 0 },
        { "line-height: 1e30px", "p", -12, 1.0, 1000000, 0, 0 },
        { "margin: 1e30px; text-indent: 99999999999999999999%", "p", -12, 1.0, -1, 1000000, 1000000 },
        // presentation sizes: a step far beyond +7 and an absolute size far beyond 7
        { "", "font size=\"+2147483647\"", -1200, 1.0, -1, 0, 0 },
        { "", "font size=\"2147483647\"", -1000000, 1.0, -1, 0, 0 },
        // normal values as before
        { "font-size: 150%; line-height: 150%", "p", -18, 1.5, -1, 0, 0 },
        { "line-height: 2; margin: 3px", "p", -12, 2.0, 24, 3, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strTag) + " " + c.strStyle);
        // strTag can carry attributes, so the closing tag is cut at the first blank: font
        // size="..." closes as font. Without a blank find() returns npos and substr() keeps the
        // whole tag.
        const std::string strHtml = std::string("<html><body><div style=\"font-size: 12px\"><") + c.strTag
                                    + " id=\"x\" style=\"" + c.strStyle + "\">t</"
                                    + std::string(c.strTag).substr(0, std::string(c.strTag).find(' '))
                                    + "></div></body></html>";
        CExtRichContentLayout doc(strHtml.c_str(), __EXT_RICH_TEXT_HTML, 0);
        // Must come before GetStyle() is read, as the expected values are the computed ones, with
        // the parent's 12 pixels taken into account.
        doc.ComputeStyles(nullptr, true, true);
        CExtRichContentItem* p = doc.FindId("x");
        // Stops before the style is dereferenced if the element was not found.
        ASSERT_NE(p, nullptr);
        const CExtRichStyleDescription& s = *p->GetStyle();
        EXPECT_EQ(s.m_font.m_lf.lfHeight, c.nHeight);
        EXPECT_DOUBLE_EQ(s.m_font.m_dLineHeightFactor, c.lfLineFactor);
        EXPECT_EQ(s.m_font.m_nLineHeight, c.nLineHeight);
        EXPECT_EQ(s.m_rcMargin.left, c.nMarginLeft);
        EXPECT_EQ(s.m_nTextIndent, c.nIndent);
    }
    // Factors on factors: each level is bounded again, never beyond the largest length.
    CExtRichContentLayout doc("<html><body><div style=\"font-size: 12px\"><div style=\"font-size: 9e9%\">"
                              "<div style=\"font-size: 9e9%\"><span id=\"x\" style=\"font-size: 9e9%\">t</span>"
                              "</div></div></div></body></html>",
                              __EXT_RICH_TEXT_HTML, 0);
    doc.ComputeStyles(nullptr, true, true);
    ASSERT_NE(doc.FindId("x"), nullptr);
    // Each 9e9% counts as a factor of 100. From 12 pixels the levels give 1200, then 120000, and
    // then 12000000, which is limited to 1000000. Bounding the factor alone would not be enough
    // for nested elements.
    EXPECT_EQ(doc.FindId("x")->GetStyle()->m_font.m_lf.lfHeight, -1000000);
}

// Keyword tests answer as the system's case-blind comparison does (the oracle), also for the
// texts they answer without it.
TEST(RichValueHelpers, KeywordsAsTheSystemComparesThem)
{
    const char* const arrKeywords[] = { "thin", "medium", "thick", "inherit", "solid", "outset" };
    // Near misses for the keywords: one letter short or long, a digit inside, blanks or a tab at
    // either end, another case. The texts with a hyphen, a control character or a byte above 0x7F
    // are there because the system compares by the rules of the locale and not byte by byte, so a
    // shortcut that looks at bytes could answer differently.
    const char* const arrTexts[] = {
        "thin", "THIN", "Thin", "thi", "thinn", "thin ", " thin", "th1n", "1thin", "medium", "MEDIUM",
        "mediu", "thick", "inherit", "INHERIT", "inherits", "Solid", "so-lid", "so lid", "outset",
        "Outset", "", "-", "2px", "50%", "\xc4thin", "th\x01in", "t\x7fhin", "thin\t",
    };
    for (const char* strKeyword : arrKeywords)
        for (const char* strText : arrTexts) {
            // The brackets make leading and trailing blanks visible in a failure message.
            SCOPED_TRACE(std::string("[") + strText + "] " + strKeyword);
            // The expected answer is asked of the system for each pair and not listed, since it
            // can depend on the locale. Only equality is compared; the order that lstrcmpiA also
            // reports is not used.
            EXPECT_EQ(RichIsKeyword(strText, strKeyword), ::lstrcmpiA(strText, strKeyword) == 0);
        }
}
