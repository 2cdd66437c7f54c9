/*
 * Compares, recognises and converts the values of rich-content styles: ordering functions for
 * numbers, rectangles, texts and quote lists, keyword tests, and parsers that turn value text into
 * colours and pixel lengths. Both parsers work in stages: ParseColor normalises its text and tries
 * one notation after another, while ParseLength finds a unit, reads the number before it and hands
 * that to the matching LengthFrom converter. Text that fits no colour notation, and lengths that
 * may not be negative, fall back to the caller's default. The converters saturate instead of
 * overflowing when they go from double to int. Apart from a colour table built on first use, the
 * functions keep no state, though results also depend on the screen resolution in
 * g_PaintManagerHolder and on the system colours.
 */
#include "ExtRichValues.h"

#include "ExtRichContentLayout.h"
#include "ExtColor.h"
#include "ExtPaintManagerHolder.h"

#include <cmath>
#include <climits>
#include <cstring>
#include <map>
#include <mbstring.h>
#include <string>

// ---------------------------------------------------------------------------------------
// Value helpers
// ---------------------------------------------------------------------------------------

RECT& OverlaySetSides(RECT& rcTarget, const RECT& rcSource)
{
    // A side holding __EXT_RICH_UNSET_OFFSET means "not given", so the target keeps its own value
    // there. Any other number, zero included, overwrites it.
    if (rcSource.left != __EXT_RICH_UNSET_OFFSET)
        rcTarget.left = rcSource.left;
    if (rcSource.top != __EXT_RICH_UNSET_OFFSET)
        rcTarget.top = rcSource.top;
    if (rcSource.right != __EXT_RICH_UNSET_OFFSET)
        rcTarget.right = rcSource.right;
    if (rcSource.bottom != __EXT_RICH_UNSET_OFFSET)
        rcTarget.bottom = rcSource.bottom;
    return rcTarget;
}

// Returns exactly -1, 0 or 1. Comparing instead of subtracting keeps the sign right for operands
// far apart, where n1 - n2 would overflow.
int CompareInts(int n1, int n2)
{
    return n1 < n2 ? -1 : n1 > n2 ? 1 : 0;
}

int ComparePoints(int nFirst1, int nSecond1, int nFirst2, int nSecond2)
{
    const int n = CompareInts(nFirst1, nFirst2);
    return n != 0 ? n : CompareInts(nSecond1, nSecond2);
}

// The sides are weighed in the order left, right, top, bottom, and the first difference decides.
// Anything sorted with this function depends on that order.
int CompareRects(const RECT& rc1, const RECT& rc2)
{
    int n = CompareInts(rc1.left, rc2.left);
    if (n == 0)
        n = CompareInts(rc1.right, rc2.right);
    if (n == 0)
        n = CompareInts(rc1.top, rc2.top);
    if (n == 0)
        n = CompareInts(rc1.bottom, rc2.bottom);
    return n;
}

// Character by character in the active code page: a lead byte and its trail byte compare as
// one character.
static int RichValuesCompareText(LPCSTR str1, LPCSTR str2)
{
    // _mbscmp does not accept null, so a null text is compared as an empty one and the two count
    // as equal. The result is reduced to -1, 0 or 1 so that callers can pass it on as it is.
    const int n = ::_mbscmp(reinterpret_cast<const unsigned char*>(str1 != nullptr ? str1 : ""),
                            reinterpret_cast<const unsigned char*>(str2 != nullptr ? str2 : ""));
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

// Orders by length first: a list with fewer pairs comes before a longer one whatever the texts
// are. Lists of equal length are compared pair by pair, the opening text before the closing one,
// and the first difference decides.
int CompareQuoteLists(const CList<CExtRichStyleDescription::CQuoutes, CExtRichStyleDescription::CQuoutes>& list1,
                      const CList<CExtRichStyleDescription::CQuoutes, CExtRichStyleDescription::CQuoutes>& list2)
{
    if (list1.GetCount() != list2.GetCount())
        return list1.GetCount() < list2.GetCount() ? -1 : 1;
    POSITION pos1 = list1.GetHeadPosition(), pos2 = list2.GetHeadPosition();
    while (pos1 != nullptr && pos2 != nullptr) {
        const CExtRichStyleDescription::CQuoutes& q1 = list1.GetNext(pos1);
        const CExtRichStyleDescription::CQuoutes& q2 = list2.GetNext(pos2);
        int n = RichValuesCompareText(q1.m_strOpen, q2.m_strOpen);
        if (n == 0)
            n = RichValuesCompareText(q1.m_strClose, q2.m_strClose);
        if (n != 0)
            return n;
    }
    return 0;
}

// Only zero against non-zero matters: 3 and 7 compare as equal, while 0 against 7 gives -1.
int ComparePresence(int n1, int n2)
{
    if ((n1 != 0) == (n2 != 0))
        return 0;
    return n1 != 0 ? 1 : -1;
}

// A strict order, as sorting needs: equal texts give false here and in StringGreater too.
bool StringLess(LPCSTR str1, LPCSTR str2)
{
    return RichValuesCompareText(str1, str2) < 0;
}

bool StringGreater(LPCSTR str1, LPCSTR str2)
{
    return RichValuesCompareText(str1, str2) > 0;
}

// Matches a whole text against a keyword regardless of case. strText must not be null, and
// strKeyword has to be in lower case, because the letter-by-letter path folds only strText.
bool RichIsKeyword(LPCSTR strText, LPCSTR strKeyword)
{
    bool bPlain = true;
    for (const char* p = strText; *p != '\0'; ++p) {
        // The callers here pass keywords without digits, so a text such as "12px" is turned down
        // at its first digit without any comparison.
        if (*p >= '0' && *p <= '9')
            return false;
        if (!((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
            bPlain = false;
    }
    // Texts with hyphens, blanks or bytes outside ASCII go to the system's comparison. Purely
    // alphabetic ones take the loop below, which folds A to Z by arithmetic and so does not depend
    // on the user's locale.
    if (!bPlain)
        return ::lstrcmpiA(strText, strKeyword) == 0;
    const char* p = strText;
    const char* q = strKeyword;
    for (; *p != '\0' && *q != '\0'; ++p, ++q) {
        const char ch = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
        if (ch != *q)
            return false;
    }
    // Both texts must end together, otherwise a mere prefix such as "inh" would match "inherit".
    return *p == '\0' && *q == '\0';
}

// A missing value counts as inherited: null and the empty text give true. IsSystemFontKeyword
// answers false for the same input.
bool IsInheritKeyword(LPCSTR strText)
{
    return strText == nullptr || *strText == '\0' || RichIsKeyword(strText, "inherit");
}

bool IsSystemFontKeyword(LPCSTR strText)
{
    if (strText == nullptr || *strText == '\0')
        return false;
    static const char* const s_arrRichSystemFonts[] = {
        "caption", "icon", "menu", "message-box", "small-caption", "status-bar",
    };
    for (const char* str : s_arrRichSystemFonts)
        if (::lstrcmpiA(strText, str) == 0)
            return true;
    return false;
}

int RichRoundLength(double x)
{
    if (std::isnan(x))
        return 0;
    const double c = std::ceil(x);
    const double r = (1.0 - (c - x) >= 0.5) ? c : std::floor(x);
    // The limits are tested before the cast because converting a double outside the range of int
    // is undefined behaviour. Infinities end up here as well.
    if (r >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (r <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(r);
}

// Cuts the fraction off instead of rounding, so 1.9 gives 1 and -1.9 gives -1, and keeps the
// result within __EXT_RICH_LENGTH_LIMIT on both sides of zero.
int RichBoundLength(double lfValue)
{
    if (std::isnan(lfValue))
        return 0;
    if (lfValue >= __EXT_RICH_LENGTH_LIMIT)
        return __EXT_RICH_LENGTH_LIMIT;
    if (lfValue <= -__EXT_RICH_LENGTH_LIMIT)
        return -__EXT_RICH_LENGTH_LIMIT;
    return static_cast<int>(lfValue);
}

double RichBoundFactor(double lfFactor)
{
    // NaN becomes the neutral factor 1.0, since it would pass both comparisons below unchanged.
    if (std::isnan(lfFactor))
        return 1.0;
    return lfFactor > __EXT_RICH_FACTOR_LIMIT ? __EXT_RICH_FACTOR_LIMIT
           : lfFactor < -__EXT_RICH_FACTOR_LIMIT ? -__EXT_RICH_FACTOR_LIMIT
                                                 : lfFactor;
}

// A factor of exactly 1.0 is moved to the next double above it, about 2.2e-16 more. The result
// therefore never equals 1.0, so a test against 1.0 can tell a given factor from an untouched one,
// while the effect on a length is negligible.
double RichGivenLineFactor(double lfFactor)
{
    return lfFactor == 1.0 ? std::nextafter(1.0, 2.0) : lfFactor;
}

// ---------------------------------------------------------------------------------------
// Numbers in value texts
// ---------------------------------------------------------------------------------------

// The leading floating-point number of a text (sign, digits, point, exponent), 0 when
// there is none; read the same way whatever the locale says. Always a finite number: a
// longer one than any length needs reads as 1e18 (of its sign), so no infinity or NaN
// reaches the converters ("1e999", or "0e999", which would be 0 times infinity).
static double RichValuesReadNumber(const char* p)
{
    if (p == nullptr)
        return 0.0;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    double lfValue = 0.0;
    bool bDigits = false;
    for (; *p >= '0' && *p <= '9'; ++p, bDigits = true)
        lfValue = lfValue * 10.0 + (*p - '0');
    if (*p == '.') {
        double lfScale = 0.1;
        // Each further digit weighs a tenth of the one before: ".25" adds 2 * 0.1 and then 5 *
        // 0.01. The digits here also set bDigits, so a number may start with its point.
        for (++p; *p >= '0' && *p <= '9'; ++p, bDigits = true, lfScale /= 10.0)
            lfValue += (*p - '0') * lfScale;
    }
    // A lone sign or point is not a number, and neither is a text that starts with a letter.
    if (!bDigits)
        return 0.0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool bNegExp = false;
        if (*q == '+' || *q == '-')
            bNegExp = *q++ == '-';
        // The exponent counts only if a digit follows, so the "e" of a unit is not taken for one.
        // A zero mantissa skips it, because 0 times an infinite power would be NaN.
        if (*q >= '0' && *q <= '9' && lfValue != 0.0) {
            int nExp = 0;
            for (; *q >= '0' && *q <= '9'; ++q)
                if (nExp < 1000)
                    nExp = nExp * 10 + (*q - '0');
            lfValue *= std::pow(10.0, bNegExp ? -nExp : nExp);
        }
    }
    static const double s_lfRichLargest = 1e18;
    // Written as a negated comparison so that NaN is caught along with infinity and too large
    // values; "lfValue > s_lfRichLargest" would let NaN through. NaN can arise when an endless row
    // of digits meets a large negative exponent.
    if (!(lfValue <= s_lfRichLargest))
        lfValue = s_lfRichLargest;
    return bNegative ? -lfValue : lfValue;
}

double RichReadNumber(LPCSTR strText)
{
    return RichValuesReadNumber(strText);
}

// The leading decimal integer of a text (optional sign, digits), 0 when there is none,
// limited to the range of an int.
static int RichValuesReadInt(const char* p)
{
    bool bNegative = false;
    if (*p == '+' || *p == '-')
        bNegative = *p++ == '-';
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (n < 0x7FFFFFFFLL)
            n = n * 10 + (*p - '0');
    if (n > 0x7FFFFFFFLL)
        n = 0x7FFFFFFFLL;
    return static_cast<int>(bNegative ? -n : n);
}

static int RichValuesClamp(int nLow, int nHigh, int n)
{
    return n < nLow ? nLow : n > nHigh ? nHigh : n;
}

// ---------------------------------------------------------------------------------------
// Colours
// ---------------------------------------------------------------------------------------

namespace {
// Names have to be in lower case and without blanks, because ParseColor brings its text into that
// form before the lookup. Their order is free, as they are copied into a sorted map.
struct RichNamedColor
{
    const char* strName;
    COLORREF clr;
};
// The extended colour keywords, and "navyblue" as "navy".
const RichNamedColor s_arrRichNamedColors[] = {
    { "aliceblue", RGB(240, 248, 255) },
    { "antiquewhite", RGB(250, 235, 215) },
    { "aqua", RGB(0, 255, 255) },
    { "aquamarine", RGB(127, 255, 212) },
    { "azure", RGB(240, 255, 255) },
    { "beige", RGB(245, 245, 220) },
    { "bisque", RGB(255, 228, 196) },
    { "black", RGB(0, 0, 0) },
    { "blanchedalmond", RGB(255, 235, 205) },
    { "blue", RGB(0, 0, 255) },
    { "blueviolet", RGB(138, 43, 226) },
    { "brown", RGB(165, 42, 42) },
    { "burlywood", RGB(222, 184, 135) },
    { "cadetblue", RGB(95, 158, 160) },
    { "chartreuse", RGB(127, 255, 0) },
    { "chocolate", RGB(210, 105, 30) },
    { "coral", RGB(255, 127, 80) },
    { "cornflowerblue", RGB(100, 149, 237) },
    { "cornsilk", RGB(255, 248, 220) },
    { "crimson", RGB(220, 20, 60) },
    { "cyan", RGB(0, 255, 255) },
    { "darkblue", RGB(0, 0, 139) },
    { "darkcyan", RGB(0, 139, 139) },
    { "darkgoldenrod", RGB(184, 134, 11) },
    { "darkgray", RGB(169, 169, 169) },
    { "darkgreen", RGB(0, 100, 0) },
    { "darkgrey", RGB(169, 169, 169) },
    { "darkkhaki", RGB(189, 183, 107) },
    { "darkmagenta", RGB(139, 0, 139) },
    { "darkolivegreen", RGB(85, 107, 47) },
    { "darkorange", RGB(255, 140, 0) },
    { "darkorchid", RGB(153, 50, 204) },
    { "darkred", RGB(139, 0, 0) },
    { "darksalmon", RGB(233, 150, 122) },
    { "darkseagreen", RGB(143, 188, 143) },
    { "darkslateblue", RGB(72, 61, 139) },
    { "darkslategray", RGB(47, 79, 79) },
    { "darkslategrey", RGB(47, 79, 79) },
    { "darkturquoise", RGB(0, 206, 209) },
    { "darkviolet", RGB(148, 0, 211) },
    { "deeppink", RGB(255, 20, 147) },
    { "deepskyblue", RGB(0, 191, 255) },
    { "dimgray", RGB(105, 105, 105) },
    { "dimgrey", RGB(105, 105, 105) },
    { "dodgerblue", RGB(30, 144, 255) },
    { "firebrick", RGB(178, 34, 34) },
    { "floralwhite", RGB(255, 250, 240) },
    { "forestgreen", RGB(34, 139, 34) },
    { "fuchsia", RGB(255, 0, 255) },
    { "gainsboro", RGB(220, 220, 220) },
    { "ghostwhite", RGB(248, 248, 255) },
    { "gold", RGB(255, 215, 0) },
    { "goldenrod", RGB(218, 165, 32) },
    { "gray", RGB(128, 128, 128) },
    { "grey", RGB(128, 128, 128) },
    { "green", RGB(0, 128, 0) },
    { "greenyellow", RGB(173, 255, 47) },
    { "honeydew", RGB(240, 255, 240) },
    { "hotpink", RGB(255, 105, 180) },
    { "indianred", RGB(205, 92, 92) },
    { "indigo", RGB(75, 0, 130) },
    { "ivory", RGB(255, 255, 240) },
    { "khaki", RGB(240, 230, 140) },
    { "lavender", RGB(230, 230, 250) },
    { "lavenderblush", RGB(255, 240, 245) },
    { "lawngreen", RGB(124, 252, 0) },
    { "lemonchiffon", RGB(255, 250, 205) },
    { "lightblue", RGB(173, 216, 230) },
    { "lightcoral", RGB(240, 128, 128) },
    { "lightcyan", RGB(224, 255, 255) },
    { "lightgoldenrodyellow", RGB(250, 250, 210) },
    { "lightgray", RGB(211, 211, 211) },
    { "lightgreen", RGB(144, 238, 144) },
    { "lightgrey", RGB(211, 211, 211) },
    { "lightpink", RGB(255, 182, 193) },
    { "lightsalmon", RGB(255, 160, 122) },
    { "lightseagreen", RGB(32, 178, 170) },
    { "lightskyblue", RGB(135, 206, 250) },
    { "lightslategray", RGB(119, 136, 153) },
    { "lightslategrey", RGB(119, 136, 153) },
    { "lightsteelblue", RGB(176, 196, 222) },
    { "lightyellow", RGB(255, 255, 224) },
    { "lime", RGB(0, 255, 0) },
    { "limegreen", RGB(50, 205, 50) },
    { "linen", RGB(250, 240, 230) },
    { "magenta", RGB(255, 0, 255) },
    { "maroon", RGB(128, 0, 0) },
    { "mediumaquamarine", RGB(102, 205, 170) },
    { "mediumblue", RGB(0, 0, 205) },
    { "mediumorchid", RGB(186, 85, 211) },
    { "mediumpurple", RGB(147, 112, 219) },
    { "mediumseagreen", RGB(60, 179, 113) },
    { "mediumslateblue", RGB(123, 104, 238) },
    { "mediumspringgreen", RGB(0, 250, 154) },
    { "mediumturquoise", RGB(72, 209, 204) },
    { "mediumvioletred", RGB(199, 21, 133) },
    { "midnightblue", RGB(25, 25, 112) },
    { "mintcream", RGB(245, 255, 250) },
    { "mistyrose", RGB(255, 228, 225) },
    { "moccasin", RGB(255, 228, 181) },
    { "navajowhite", RGB(255, 222, 173) },
    { "navy", RGB(0, 0, 128) },
    { "navyblue", RGB(0, 0, 128) },
    { "oldlace", RGB(253, 245, 230) },
    { "olive", RGB(128, 128, 0) },
    { "olivedrab", RGB(107, 142, 35) },
    { "orange", RGB(255, 165, 0) },
    { "orangered", RGB(255, 69, 0) },
    { "orchid", RGB(218, 112, 214) },
    { "palegoldenrod", RGB(238, 232, 170) },
    { "palegreen", RGB(152, 251, 152) },
    { "paleturquoise", RGB(175, 238, 238) },
    { "palevioletred", RGB(219, 112, 147) },
    { "papayawhip", RGB(255, 239, 213) },
    { "peachpuff", RGB(255, 218, 185) },
    { "peru", RGB(205, 133, 63) },
    { "pink", RGB(255, 192, 203) },
    { "plum", RGB(221, 160, 221) },
    { "powderblue", RGB(176, 224, 230) },
    { "purple", RGB(128, 0, 128) },
    { "red", RGB(255, 0, 0) },
    { "rosybrown", RGB(188, 143, 143) },
    { "royalblue", RGB(65, 105, 225) },
    { "saddlebrown", RGB(139, 69, 19) },
    { "salmon", RGB(250, 128, 114) },
    { "sandybrown", RGB(244, 164, 96) },
    { "seagreen", RGB(46, 139, 87) },
    { "seashell", RGB(255, 245, 238) },
    { "sienna", RGB(160, 82, 45) },
    { "silver", RGB(192, 192, 192) },
    { "skyblue", RGB(135, 206, 235) },
    { "slateblue", RGB(106, 90, 205) },
    { "slategray", RGB(112, 128, 144) },
    { "slategrey", RGB(112, 128, 144) },
    { "snow", RGB(255, 250, 250) },
    { "springgreen", RGB(0, 255, 127) },
    { "steelblue", RGB(70, 130, 180) },
    { "tan", RGB(210, 180, 140) },
    { "teal", RGB(0, 128, 128) },
    { "thistle", RGB(216, 191, 216) },
    { "tomato", RGB(255, 99, 71) },
    { "turquoise", RGB(64, 224, 208) },
    { "violet", RGB(238, 130, 238) },
    { "wheat", RGB(245, 222, 179) },
    { "white", RGB(255, 255, 255) },
    { "whitesmoke", RGB(245, 245, 245) },
    { "yellow", RGB(255, 255, 0) },
    { "yellowgreen", RGB(154, 205, 50) },
};

// Holds the index of a system colour and not its value, so each lookup asks Windows for the
// current one and follows a change of the user's colour scheme.
struct RichSystemColor
{
    const char* strName;
    int nIndex;
};
const RichSystemColor s_arrRichSystemColors[] = {
    { "activeborder", COLOR_ACTIVEBORDER }, { "activecaption", COLOR_ACTIVECAPTION },
    { "appworkspace", COLOR_APPWORKSPACE }, { "background", COLOR_BACKGROUND },
    { "buttonface", COLOR_BTNFACE }, { "buttonhighlight", COLOR_BTNHIGHLIGHT },
    { "buttonshadow", COLOR_BTNSHADOW }, { "buttontext", COLOR_BTNTEXT },
    { "captiontext", COLOR_CAPTIONTEXT }, { "graytext", COLOR_GRAYTEXT },
    { "highlight", COLOR_HIGHLIGHT }, { "highlighttext", COLOR_HIGHLIGHTTEXT },
    { "inactiveborder", COLOR_INACTIVEBORDER }, { "inactivecaption", COLOR_INACTIVECAPTION },
    { "inactivecaptiontext", COLOR_INACTIVECAPTIONTEXT }, { "infobackground", COLOR_INFOBK },
    { "infotext", COLOR_INFOTEXT }, { "menu", COLOR_MENU }, { "menutext", COLOR_MENUTEXT },
    { "scrollbar", COLOR_SCROLLBAR }, { "threeddarkshadow", COLOR_3DDKSHADOW },
    { "threedface", COLOR_3DFACE }, { "threedhighlight", COLOR_3DHIGHLIGHT },
    // The light shadow is the highlight colour here, as the engine has always drawn it.
    { "threedlightshadow", COLOR_3DHIGHLIGHT }, { "threedshadow", COLOR_3DSHADOW },
    { "window", COLOR_WINDOW }, { "windowframe", COLOR_WINDOWFRAME },
    { "windowtext", COLOR_WINDOWTEXT },
};

// The map is filled on the first call and kept until the program ends, so the returned reference
// stays valid. If a name stood twice in the table, the later entry would win.
const std::map<std::string, COLORREF>& RichNamedColorMap()
{
    static const std::map<std::string, COLORREF> s_map = [] {
        std::map<std::string, COLORREF> map;
        for (const RichNamedColor& c : s_arrRichNamedColors)
            map[c.strName] = c.clr;
        return map;
    }();
    return s_map;
}

// Expects lower case, which ParseColor provides. A character that is no hex digit counts as 0, so
// a malformed "#" colour still yields a colour.
int RichHexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    return 0;
}

bool RichIsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// One component of rgb(): empty 0; "n%" n * 255 / 100 rounded; else the integer; 0..255.
int RichRgbComponent(const std::string& str)
{
    if (str.empty())
        return 0;
    int n;
    // The percentage itself is read as an integer: "50%" gives 50 * 255 / 100 = 127.5, rounded to
    // 128, and "33.9%" counts as 33. Out-of-range values are clamped, so "300" gives 255 and "-5"
    // gives 0.
    if (str.find('%') != std::string::npos)
        n = RichRoundLength(RichValuesReadInt(str.c_str()) * 255.0 / 100.0);
    else
        n = RichValuesReadInt(str.c_str());
    return RichValuesClamp(0, 255, n);
}
} // namespace

// Blanks are dropped and letters lowered, then the notations are tried in turn: "#", rgb(), hsl(),
// named colours and system colours. clrDefault is returned for null, empty or blank text and for
// anything not recognised.
COLORREF CExtRichContentLayout::ParseColor(LPCSTR strText, COLORREF clrDefault)
{
    if (strText == nullptr || *strText == '\0')
        return clrDefault;
    // Without blanks anywhere: a name written as two words finds the one-word name.
    std::string s;
    for (const char* p = strText; *p != '\0'; ++p)
        if (!RichIsBlank(*p))
            s += *p;
    // Text made of blanks alone has to leave here, since the code below uses s[0].
    if (s.empty())
        return clrDefault;
    RichLowerBuffer(&s[0], s.size());
    const size_t n = s.size();

    if (s[0] == '#') {
        // Digits are taken in pairs and a missing pair leaves its component at 0: "#ff80" gives
        // red 255, green 128, blue 0. Digits after the sixth are ignored.
        int r = 0, g = 0, b = 0;
        if (n >= 3)
            r = RichHexDigit(s[1]) * 16 + RichHexDigit(s[2]);
        if (n >= 5)
            g = RichHexDigit(s[3]) * 16 + RichHexDigit(s[4]);
        if (n >= 7)
            b = RichHexDigit(s[5]) * 16 + RichHexDigit(s[6]);
        return RGB(r, g, b);
    }

    // Ten characters is the length of the shortest full form, "rgb(0,0,0)". The substr below
    // removes the four leading characters and the closing bracket, five in all.
    if (n >= 10 && s.compare(0, 4, "rgb(") == 0 && s[n - 1] == ')') {
        const std::string inside = s.substr(4, n - 5);
        if (inside.empty())
            return clrDefault;
        // Each separator may be a comma or, where no comma follows, a semicolon, so "1;2;3" reads
        // like "1,2,3".
        size_t nSep1 = inside.find(',');
        if (nSep1 == std::string::npos)
            nSep1 = inside.find(';');
        if (nSep1 == std::string::npos)
            return clrDefault;
        size_t nSep2 = inside.find(',', nSep1 + 1);
        if (nSep2 == std::string::npos)
            nSep2 = inside.find(';', nSep1 + 1);
        if (nSep2 == std::string::npos)
            return clrDefault;
        const int r = RichRgbComponent(inside.substr(0, nSep1));
        const int g = RichRgbComponent(inside.substr(nSep1 + 1, nSep2 - nSep1 - 1));
        const int b = RichRgbComponent(inside.substr(nSep2 + 1));
        return RGB(r, g, b);
    }

    // Twelve characters is the length of "hsl(0,0%,0%)". Exactly two percent signs are required,
    // and the checks below make sure that they belong to saturation and lightness and not to the
    // hue.
    if (n >= 12 && s.compare(0, 4, "hsl(") == 0 && s[n - 1] == ')') {
        const std::string inside = s.substr(4, n - 5);
        size_t nPercents = 0;
        for (char ch : inside)
            nPercents += ch == '%';
        if (inside.empty() || nPercents != 2)
            return clrDefault;
        const size_t nSep1 = inside.find(',');
        if (nSep1 == std::string::npos)
            return clrDefault;
        const size_t nSep2 = inside.find(',', nSep1 + 1);
        if (nSep2 == std::string::npos)
            return clrDefault;
        const std::string strHue = inside.substr(0, nSep1);
        const std::string strSat = inside.substr(nSep1 + 1, nSep2 - nSep1 - 1);
        const std::string strLight = inside.substr(nSep2 + 1);
        if (strHue.find('%') != std::string::npos)
            return clrDefault;
        // The hue is clamped and not wrapped around: 400 becomes 360. An empty hue counts as 0,
        // whereas an empty saturation or lightness rejects the whole text.
        const int nHue = strHue.empty() ? 0 : RichValuesClamp(0, 360, RichValuesReadInt(strHue.c_str()));
        if (strSat.empty() || strSat.find('%') == std::string::npos || strLight.empty()
            || strLight.find('%') == std::string::npos)
            return clrDefault;
        const int nSat = RichValuesClamp(0, 100, RichValuesReadInt(strSat.c_str()));
        const int nLight = RichValuesClamp(0, 100, RichValuesReadInt(strLight.c_str()));
        // ColorFromHLS takes lightness before saturation, the reverse of the order in the text,
        // and all three as fractions: "hsl(120,100%,50%)" passes 1/3, 0.5 and 1.0.
        return ColorFromHLS(nHue / 360.0, nLight / 100.0, nSat / 100.0);
    }

    const std::map<std::string, COLORREF>& map = RichNamedColorMap();
    const auto it = map.find(s);
    if (it != map.end())
        return it->second;
    for (const RichSystemColor& c : s_arrRichSystemColors)
        if (s == c.strName)
            return ::GetSysColor(c.nIndex);
    return clrDefault;
}

// ---------------------------------------------------------------------------------------
// Lengths
// ---------------------------------------------------------------------------------------

static int RichValuesDpi(bool bHorizontal)
{
    const int n = bHorizontal ? g_PaintManagerHolder.m_nDpiX : g_PaintManagerHolder.m_nDpiY;
    // Falls back to 96 dots per inch while the holder has no positive value, so that physical
    // units do not collapse to 0 or turn negative.
    return n > 0 ? n : 96;
}

// Drops the fraction towards zero and saturates at the int limits; NaN gives 0. Used where a
// number is taken over directly, in contrast to the rounding of converted units.
static int RichValuesTruncate(double lfValue)
{
    if (std::isnan(lfValue))
        return 0;
    if (lfValue >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (lfValue <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(lfValue);
}

// lfHeight in a LOGFONT is negative when it states the character height and positive when it
// states the cell height. Relative lengths need its size only, hence the absolute value.
static double RichValuesFontHeight(const CExtRichStyleDescription& style)
{
    return std::fabs(static_cast<double>(style.m_font.m_lf.lfHeight));
}

int CExtRichContentLayout::LengthFromNumber(double lfValue, bool bHorizontal)
{
    (void)bHorizontal;
    // A number without a unit already counts as pixels, so the resolution and the direction play
    // no part.
    return RichValuesTruncate(lfValue);
}

// Goes from points to millimetres, to inches and then to pixels: 12 points at 96 dpi are 12 *
// 0.35146 / 25.4 * 96 = 15.94, rounded to 16.
int CExtRichContentLayout::LengthFromPoints(double lfValue, bool bHorizontal)
{
    // 0.35146 mm to the point.
    return RichRoundLength(lfValue * 0.35146 / 25.4 * RichValuesDpi(bHorizontal));
}

// One centimetre at 96 dpi is 96 / 2.54 = 37.8, rounded to 38.
int CExtRichContentLayout::LengthFromCentimeters(double lfValue, bool bHorizontal)
{
    return RichRoundLength(RichValuesDpi(bHorizontal) * lfValue / 2.54);
}

// Relative to the font of styleParent: with an lfHeight of -16, 1.5 gives 24.
int CExtRichContentLayout::LengthFromEms(double lfValue, const CExtRichStyleDescription& styleParent)
{
    return RichRoundLength(RichValuesFontHeight(styleParent) * lfValue);
}

int CExtRichContentLayout::LengthFromQem(double lfValue, const CExtRichStyleDescription& styleParent)
{
    return LengthFromEms(lfValue, styleParent);
}

// The base is the font height of styleParent, not a width: 150 percent of an lfHeight of -16 is
// 24. A caller that needs another base can use the fraction ParseLength hands out.
int CExtRichContentLayout::LengthFromPercent(double lfValue, const CExtRichStyleDescription& styleParent)
{
    return RichRoundLength(RichValuesFontHeight(styleParent) * lfValue / 100.0);
}

int CExtRichContentLayout::LengthFromInches(double lfValue, bool bHorizontal)
{
    return RichRoundLength(RichValuesDpi(bHorizontal) * lfValue);
}

int CExtRichContentLayout::LengthFromMillimeters(double lfValue, bool bHorizontal)
{
    return RichRoundLength(RichValuesDpi(bHorizontal) * lfValue / 2.54 / 10.0);
}

int CExtRichContentLayout::LengthFromEx(double lfValue)
{
    return RichValuesTruncate(lfValue);
}

// A pica is twelve points, so it shares the point conversion and its rounding.
int CExtRichContentLayout::LengthFromPicas(double lfValue, bool bHorizontal)
{
    return LengthFromPoints(lfValue * 12.0, bHorizontal);
}

// Returns pixels, or nDefault for empty text, width keywords and negative results in units other
// than px. The pointers may be null. pFraction is written only for percentages, so callers must
// check *pbPercent before using it. Units are matched in lower case only: "12PT" is read as the
// plain number 12.
int CExtRichContentLayout::ParseLength(LPCSTR strText, bool bHorizontal,
                                       const CExtRichStyleDescription& styleParent,
                                       int nDefault, double* pFraction, bool* pbPercent,
                                       bool* pbPlainNumber, bool bAllowNegativePercent)
{
    // Both flags are cleared before the first return, so callers find defined values on every
    // path.
    if (pbPercent != nullptr)
        *pbPercent = false;
    if (pbPlainNumber != nullptr)
        *pbPlainNumber = false;
    if (strText == nullptr || *strText == '\0')
        return nDefault;
    // The width keywords (a long text is none of them: the system's comparison would first
    // convert all of it).
    size_t nShort = 0;
    while (nShort < 7 && strText[nShort] != '\0')
        ++nShort;
    // This test has to come before the unit search: "thin" contains "in" and would otherwise be
    // read as 0 inches. The longest keyword, "medium", has six characters.
    if (nShort <= 6
        && (RichIsKeyword(strText, "thin") || RichIsKeyword(strText, "medium") || RichIsKeyword(strText, "thick")))
        return nDefault;
    // The order is the priority, and the position is also the case number in the switch further
    // down. A new unit needs its own case, its first letter in the filter below and a larger count
    // in the loops and in arrFirst.
    static const char* const s_arrRichUnits[] = {
        "px", "pt", "cm", "em", "__qem", "%", "in", "mm", "ex", "pc",
    };
    // The first place of every unit, found in one walk over the text (searching a long text
    // once for each unit cost seconds); the first unit of the list that occurs decides.
    const char* arrFirst[10] = {};
    // The walk may stop as soon as "px" is found, because it heads the list and no other unit can
    // beat it. Otherwise the whole text is scanned, since a unit of higher priority may still
    // follow.
    for (const char* p = strText; *p != '\0' && arrFirst[0] == nullptr; ++p) {
        switch (*p) {
        case 'p': case 'c': case 'e': case '_': case '%': case 'i': case 'm':
            break;
        default:
            continue;
        }
        for (int i = 0; i < 10; ++i) {
            // A place already found is kept, so each entry marks the first occurrence of its unit.
            if (arrFirst[i] != nullptr || s_arrRichUnits[i][0] != *p)
                continue;
            const char* u = s_arrRichUnits[i];
            const char* q = p;
            while (*u != '\0' && *u == *q) {
                ++u;
                ++q;
            }
            if (*u == '\0')
                arrFirst[i] = p;
        }
    }
    const char* pUnit = nullptr;
    int nUnit = -1;
    // The loop ends at the first unit found, with nUnit as its index. If there is none, nUnit is
    // left at 9, so the code below has to test pUnit and not nUnit.
    for (int i = 0; i < 10 && pUnit == nullptr; ++i) {
        pUnit = arrFirst[i];
        nUnit = i;
    }
    int nResult;
    if (pUnit != nullptr) {
        // Only the text before the unit is read as the number; with nothing before it, the number
        // is 0.
        const double lfNumber = RichValuesReadNumber(std::string(strText, pUnit).c_str());
        switch (nUnit) {
        case 0:     // px
            // Pixels return directly, past the check for negative results at the end: "-5px" gives
            // -5, while a plain "-5" gives nDefault.
            return RichBoundLength(lfNumber);
        case 1:
            nResult = LengthFromPoints(lfNumber, bHorizontal);
            break;
        case 2:
            nResult = LengthFromCentimeters(lfNumber, bHorizontal);
            break;
        case 3:
        case 4:     // not reached: "em" is found first
            nResult = LengthFromEms(lfNumber, styleParent);
            break;
        case 5:     // %
            if (pbPercent != nullptr)
                *pbPercent = true;
            // A negative percentage that is not allowed is replaced by the default in both
            // outputs, with nDefault itself taken as a percentage for the fraction: a default of
            // 100 gives 1.0.
            if (lfNumber < 0.0 && !bAllowNegativePercent) {
                if (pFraction != nullptr)
                    *pFraction = nDefault / 100.0;
                return nDefault;
            }
            // The fraction keeps its sign, and "150%" gives 1.5. When negative percentages are
            // allowed, the sign reaches the caller through this value, because a negative nResult
            // is replaced by nDefault below.
            if (pFraction != nullptr)
                *pFraction = RichBoundFactor(lfNumber / 100.0);
            nResult = lfNumber < 0.0 ? -LengthFromPercent(-lfNumber, styleParent)
                                     : LengthFromPercent(lfNumber, styleParent);
            break;
        case 6:
            nResult = LengthFromInches(lfNumber, bHorizontal);
            break;
        case 7:
            nResult = LengthFromMillimeters(lfNumber, bHorizontal);
            break;
        case 8:
            nResult = LengthFromEx(lfNumber);
            break;
        default:
            nResult = LengthFromPicas(lfNumber, bHorizontal);
            break;
        }
    } else {
        if (pbPlainNumber != nullptr)
            *pbPlainNumber = true;
        nResult = LengthFromNumber(RichValuesReadNumber(strText), bHorizontal);
    }
    // Tested after rounding, so a tiny negative length that has become 0 is returned as 0 and not
    // as the default.
    if (nResult < 0)
        return nDefault;
    return nResult > __EXT_RICH_LENGTH_LIMIT ? __EXT_RICH_LENGTH_LIMIT : nResult;
}

// Lowers nLength bytes in place; the buffer needs no terminating zero, and a length of 0 changes
// nothing.
void RichLowerBuffer(char* p, size_t nLength)
{
    for (size_t i = 0; i < nLength; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) {
            ::CharLowerBuffA(p, static_cast<DWORD>(nLength));
            return;
        }
    for (size_t i = 0; i < nLength; ++i)
        if (p[i] >= 'A' && p[i] <= 'Z')
            p[i] = static_cast<char>(p[i] - 'A' + 'a');
}
