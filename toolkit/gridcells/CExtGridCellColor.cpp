/*
 * Holds one colour as a 32-bit value and a kind that says how to read it: a colour with its alpha
 * in the top byte, the index of a system colour, or none. ColorFormat writes the colour as text
 * and ColorParse reads it, both by the current text mode, with the colour names coming from two
 * shared maps. The user can also change it in the dialog behind the button or in the colour menu,
 * and those two paths report the change to the grid. A text replaces the alpha, while a colour
 * picked in the dialog or the menu keeps the old one.
 */
#include "CExtGridCellColor.h"

#include "ExtGridCellOffscreen.h"
#include "CExtGridInplaceEdit.h"
#include "ExtColor.h"
#include "ExtGlyphPaint.h"
#include "ExtPaintManagerHolder.h"
#include "ExtGridCellListSeparator.h"
#include "ExtGridCellValueEditor.h"
#include "ExtPaintManager.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <CExtColorDlg.h>
#include <CExtControlBar.h>
#include <CExtPopupColorMenuWnd.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

IMPLEMENT_SERIAL(CExtGridCellColor, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace
{
// One row of the name table; ColorNameMaps turns it into the COLORREF order that the cell works
// with.
struct ColorName
{
    LPCSTR m_lpszName;
    DWORD m_dwRGB; // red, green, blue written as 0xRRGGBB
};

// The web colours come first: a colour in both tables is named by its web name.
const ColorName g_arrColorNames[] = {
    {"WebSnow", 0xFFFAFA}, {"WebGhostWhite", 0xF8F8FF}, {"WebWhiteSmoke", 0xF5F5F5}, {"WebGainsboro", 0xDCDCDC},
    {"WebFloralWhite", 0xFFFAF0}, {"WebOldLace", 0xFDF5E6}, {"WebLinen", 0xFAF0E6}, {"WebAntiqueWhite", 0xFAEBD7},
    {"WebPapayaWhip", 0xFFEFD5}, {"WebBlanchedAlmond", 0xFFEBCD}, {"WebBisque", 0xFFFAF0},
    {"WebPeachPuff", 0xFFDAB9}, {"WebNavajoWhite", 0xFFDEAD}, {"WebMoccasin", 0xFFE4B5}, {"WebCornsilk", 0xFFF8DC},
    {"WebIvory", 0xFFFFF0}, {"WebLemonChiffon", 0xFFFACD}, {"WebSeashell", 0xFFF5EE}, {"WebHoneydew", 0xF0FFF0},
    {"WebMintCream", 0xF5FFFA}, {"WebAzure", 0xF0FFFF}, {"WebAliceBlue", 0xF0F8FF}, {"Weblavender", 0xE6E6FA},
    {"WebLavenderBlush", 0xFFF0F5}, {"WebMistyRose", 0xFFE4E1}, {"WebWhite", 0xFFFFFF}, {"WebBlack", 0x000000},
    {"WebDarkSlateGray", 0x2F4F4F}, {"WebLightSlateGray", 0x778899}, {"WebGrey", 0xBEBEBE},
    {"WebLightGray", 0xD3D3D3}, {"WebMidnightBlue", 0x191970}, {"WebCornflowerBlue", 0x6495ED},
    {"WebDarkSlateBlue", 0x483D8B}, {"WebSlateBlue", 0x6A5ACD}, {"WebMediumSlateBlue", 0x7B68EE},
    {"WebLightSlateBlue", 0x8470FF}, {"WebNavyBlue", 0x000080}, {"WebDimGrey", 0x696969},
    {"WebSlateGrey", 0x708090}, {"WebMediumBlue", 0x0000CD}, {"WebRoyalBlue", 0x4169E1}, {"WebBlue", 0x0000FF},
    {"WebDodgerBlue", 0x1E90FF}, {"WebDeepSkyBlue", 0x00BFFF}, {"WebSkyBlue", 0x87CEEB},
    {"WebLightSkyBlue", 0x87CEFA}, {"WebSteelBlue", 0x4682B4}, {"WebLightSteelBlue", 0xB0C4DE},
    {"WebLightBlue", 0xADD8E6}, {"WebPowderBlue", 0xB0E0E6}, {"WebPaleTurquoise", 0xAFEEEE},
    {"WebDarkTurquoise", 0x00CED1}, {"WebMediumTurquoise", 0x48D1CC}, {"WebTurquoise", 0x40E0D0},
    {"WebCyan", 0x00FFFF}, {"WebLightCyan", 0xE0FFFF}, {"WebCadetBlue", 0x5F9EA0},
    {"WebMediumAquamarine", 0x66CDAA}, {"WebAquamarine", 0x7FFFD4}, {"WebDarkGreen", 0x006400},
    {"WebDarkOliveGreen", 0x556B2F}, {"WebDarkSeaGreen", 0x8FBC8F}, {"WebSeaGreen", 0x2E8B57},
    {"WebMediumSeaGreen", 0x3CB371}, {"WebLightSeaGreen", 0x20B2AA}, {"WebPaleGreen", 0x98FB98},
    {"WebSpringGreen", 0x00FF7F}, {"WebLawnGreen", 0x7CFC00}, {"WebGreen", 0x00FF00}, {"WebChartreuse", 0x7FFF00},
    {"WebMedSpringGreen", 0x00FA9A}, {"WebGreenYellow", 0xADFF2F}, {"WebLimeGreen", 0x32CD32},
    {"WebYellowGreen", 0x9ACD32}, {"WebForestGreen", 0x228B22}, {"WebOliveDrab", 0x6B8E23},
    {"WebDarkKhaki", 0xBDB76B}, {"WebPaleGoldenrod", 0xEEE8AA}, {"WebLtGoldenrodYello", 0xFAFAD2},
    {"WebLightYellow", 0xFFFFE0}, {"WebYellow", 0xFFFF00}, {"WebGold", 0xFFD700}, {"WebLightGoldenrod", 0xEEDD82},
    {"WebGoldenrod", 0xDAA520}, {"WebDarkGoldenrod", 0xB8860B}, {"WebRosyBrown", 0xBC8F8F},
    {"WebIndianRed", 0xCD5C5C}, {"WebSaddleBrown", 0x8B4513}, {"WebSienna", 0xA0522D}, {"WebPeru", 0xCD853F},
    {"WebBurlywood", 0xDEB887}, {"WebBeige", 0xF5F5DC}, {"WebWheat", 0xF5DEB3}, {"WebSandyBrown", 0xF4A460},
    {"WebTan", 0xD2B48C}, {"WebChocolate", 0xD2691E}, {"WebFirebrick", 0xB22222}, {"WebBrown", 0xA52A2A},
    {"WebDarkSalmon", 0xE9967A}, {"WebSalmon", 0xFA8072}, {"WebLightSalmon", 0xFFA07A}, {"WebOrange", 0xFFA500},
    {"WebDarkOrange", 0xFF8C00}, {"WebCoral", 0xFF7F50}, {"WebLightCoral", 0xF08080}, {"WebTomato", 0xFF6347},
    {"WebOrangeRed", 0xFF4500}, {"WebRed", 0xFF0000}, {"WebHotPink", 0xFF69B4}, {"WebDeepPink", 0xFF1493},
    {"WebPink", 0xFFC0CB}, {"WebMediumVioletRed", 0xC71585}, {"WebVioletRed", 0xD02090},
    {"WebMagenta", 0xFF00FF}, {"WebViolet", 0xEE82EE}, {"WebPlum", 0xDDA0DD}, {"WebLightPink", 0xFFB6C1},
    {"WebPaleVioletRed", 0xDB7093}, {"WebMaroon", 0xB03060}, {"WebOrchid", 0xDA70D6},
    {"WebMediumOrchid", 0xBA55D3}, {"WebDarkOrchid", 0x9932CC}, {"WebDarkViolet", 0x9400D3},
    {"WebBlueViolet", 0x8A2BE2}, {"WebPurple", 0xA020F0}, {"WebMediumPurple", 0x9370DB},
    {"WebThistle", 0xD8BFD8},
    // The palette's colours.
    {"Black", 0x000000}, {"Brown", 0xA52A00}, {"DarkOliveGreen", 0x004040}, {"DarkGreen", 0x005500},
    {"DarkTeal", 0x00005E}, {"DarkBlue", 0x00008B}, {"Indigo", 0x4B0082}, {"DarkGrey", 0x282828},
    {"DarkRed", 0x8B0000}, {"Orange", 0xFF6820}, {"DarkYellow", 0x8B8B00}, {"Green", 0x009300},
    {"Teal", 0x388E8E}, {"Blue", 0x0000FF}, {"Blue-Grey", 0x7B7BC0}, {"Grey-50", 0x666666}, {"Red", 0xFF0000},
    {"LightOrange", 0xFFAD5B}, {"Lime", 0x32CD32}, {"SeaGreen", 0x3CB371}, {"Aqua", 0x7FFFD4},
    {"LightBlue", 0x7D9EC0}, {"Violet", 0x800080}, {"Grey-40", 0x7F7F7F}, {"Pink", 0xFFC0CB}, {"Gold", 0xFFD700},
    {"Yellow", 0xFFFF00}, {"BrightGreen", 0x00FF00}, {"Turquoise", 0x40E0D0}, {"Skyblue", 0xC0FFFF},
    {"Plum", 0x480048}, {"LightGrey", 0xC0C0C0}, {"Rose", 0xFFE4E1}, {"Tan", 0xD2B48C},
    {"LightYellow", 0xFFFFE0}, {"PaleGreen ", 0x98FB98}, {"PaleTurquoise", 0xAFEEEE}, {"PaleBlue", 0x68838B},
    {"Lavender", 0xE6E6FA}, {"White", 0xFFFFFF},
};

// The two maps, filled once from the tables in order: the first name of a colour, and the
// colour of each lower-case name. They never change, so every cell reads the same ones.
struct ColorNameMaps
{
    // The keys have a zero top byte, so a colour has to be looked up without its alpha.
    std::map<DWORD, LPCSTR> m_mapNames;
    std::map<std::string, DWORD> m_mapColors;
    ColorNameMaps()
    {
        for (const ColorName& n : g_arrColorNames)
        {
            // The tables write red first; a COLORREF holds red in the low byte.
            const DWORD clr = RGB((n.m_dwRGB >> 16) & 0xFF, (n.m_dwRGB >> 8) & 0xFF, n.m_dwRGB & 0xFF);
            // emplace keeps an entry that is already there, which is what makes the table's order
            // count. 0xFFC0CB stands first as WebPink and later as Pink, so the colour is called
            // WebPink, yet both names lead to it.
            m_mapNames.emplace(clr, n.m_lpszName);
            CString strKey = n.m_lpszName;
            strKey.MakeLower();
            m_mapColors.emplace(std::string((LPCSTR)strKey), clr);
        }
    }
};

// The maps are built on the first call and live until the program ends. The names in them point to
// string literals, so a name handed out by ColorNameGet stays valid.
const ColorNameMaps& ColorMaps()
{
    static const ColorNameMaps s_maps;
    return s_maps;
}

// The colour the menu's default button reports when it stands for the random entry.
constexpr COLORREF kRandomColorMarker = COLORREF(-100);

// Axis 0 is used for widths and 1 for heights. Without a paint manager the value comes back
// unscaled.
int ColorScaled(int nValue, int nAxis)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    return pPM != nullptr ? pPM->ScaleForDpi(nValue, nAxis) : nValue;
}

// A part of the number list: its leading number, 255 above 254, its low byte.
DWORD ColorListPart(const CString& strPart)
{
    // atoi gives 0 for a part without a leading number, so such a part is not refused: "12x" reads
    // as 12 and "x" as 0.
    const int n = std::atoi(strPart);
    // "300" gives 255. A negative number passes the upper limit and is cut to its low byte, so
    // "-1" gives 255 as well.
    return (DWORD)(n > 254 ? 255 : n) & 0xFF;
}

// Rounds a fraction of 0 to 1 to the nearest step of 0 to 255: 0.5 gives 128. For 1.0 the sum is
// 255.5, which is cut to 255; the limit catches fractions above 1.
int ColorHLSPart(double lfFraction)
{
    const int n = (int)(lfFraction * 255.0 + 0.5);
    return n > 255 ? 255 : n;
}

// Takes the middle of the step: 127 gives 127.5 / 255, which is 0.5. For 255 the quotient is just
// above 1 and is brought back to 1.
double ColorHLSFraction(DWORD nPart)
{
    const double lf = ((double)nPart + 0.5) / 255.0;
    return lf > 1.0 ? 1.0 : lf;
}

// Gives for example "255; 16; 0" with ";" as the separator. ColorParse removes the blanks again
// before it splits a text.
CString ColorThreeNumbers(int a, int b, int c, const CString& strSep)
{
    CString s;
    s.Format("%d%s %d%s %d", a, (LPCSTR)strSep, b, (LPCSTR)strSep, c);
    return s;
}
} // namespace

// The three flags become bits of m_nOptions: 1 for the random entry, 2 for the custom one, 4 for
// the default one. The kind starts as a plain colour, so a new cell has a value even when clr is
// 0, which is black and not "no colour".
CExtGridCellColor::CExtGridCellColor(CExtGridDataProvider* pDataProvider, COLORREF clr, INT nSwatchWidth,
                                     INT nSwatchHeight, bool bRandomEntry, bool bCustomEntry, bool bDefaultEntry)
    : CExtGridCellEx(pDataProvider),
      m_nOptions((BYTE)((bRandomEntry ? 1 : 0) | (bCustomEntry ? 2 : 0) | (bDefaultEntry ? 4 : 0))),
      m_dwValue(clr), m_nKind(KIND_RGB), m_nSwatchWidth(nSwatchWidth), m_nSwatchHeight(nSwatchHeight)
{
    // The random and the default entry share one place in the menu: the default wins.
    if ((m_nOptions & 0x5) == 0x5)
        m_nOptions &= ~0x1;
    ModifyStyle(0x2000000, 0);
    ModifyStyleEx(0x8000, 0);
    // A swatch of exactly 20 by 13 is taken as the standard size and scaled for the screen. Any
    // other size is used as given, so a caller that passes its own size has to scale it first.
    if (m_nSwatchWidth == 20 && m_nSwatchHeight == 13)
    {
        m_nSwatchWidth = ColorScaled(20, 0);
        m_nSwatchHeight = ColorScaled(13, 1);
    }
}

CExtGridCellColor::~CExtGridCellColor() = default;

CExtGridCell* CExtGridCellColor::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

INT CExtGridCellColor::TextModeGet() const { return m_nTextMode; }

// The mode is not checked. For 0 or a number outside 1 to 8 the cell shows an empty text and
// accepts none. The colour itself does not change with the mode, just its text.
INT CExtGridCellColor::TextModeSet(INT nMode)
{
    const INT nOld = m_nTextMode;
    m_nTextMode = nMode;
    return nOld;
}

// The kind is what marks the cell as having no colour. The value is set to 0 too, so that two
// cells without a colour do not differ in CompareEx by what they held before.
void CExtGridCellColor::ColorReset()
{
    m_nKind = KIND_NONE;
    m_dwValue = 0;
    ModifyStyleEx(0, 0x80);
}

bool CExtGridCellColor::IsSysColor() const { return m_nKind == KIND_SYSTEM; }

// The meaning depends on the kind: for a system colour this is its index, not a colour.
// ColorValueGet gives the colour to show.
DWORD CExtGridCellColor::ColorValueGetRaw() const { return m_dwValue; }

// A system colour is looked up at each call, so the cell follows a change of the system's colours.
// Without a colour the result is 0, the same as black, so callers that must tell the two apart
// have to ask IsEmpty. A plain colour comes with its alpha, which painting and the dialogs mask
// out.
COLORREF CExtGridCellColor::ColorValueGet() const
{
    if (m_nKind == KIND_SYSTEM)
        return ::GetSysColor((int)m_dwValue);
    return m_nKind == KIND_NONE ? 0 : m_dwValue;
}

// The match is exact over all 32 bits, so a colour with a nonzero alpha has no name unless the
// caller masks the alpha out. Null means that there is no name.
LPCSTR CExtGridCellColor::ColorNameGet(DWORD dwColor) const
{
    const auto it = ColorMaps().m_mapNames.find(dwColor);
    return it != ColorMaps().m_mapNames.end() ? it->second : nullptr;
}

// The name must already be in lower case, as the keys are; ColorParse sees to that. DWORD(-1)
// stands for an unknown name and cannot be mistaken for a colour from the table, whose top byte is
// 0.
DWORD CExtGridCellColor::ColorFromName(LPCSTR lpszName) const
{
    const auto it = ColorMaps().m_mapColors.find(lpszName != nullptr ? lpszName : "");
    return it != ColorMaps().m_mapColors.end() ? it->second : DWORD(-1);
}

// Stores the index and not the colour it stands for now. The index is not checked here.
void CExtGridCellColor::SysColorSet(INT nIndex)
{
    m_nKind = KIND_SYSTEM;
    m_dwValue = (DWORD)nIndex;
    ModifyStyleEx(0, 0x80);
}

void CExtGridCellColor::ColorValueSet(COLORREF clr, bool bSetAlpha)
{
    // Without bSetAlpha a set top bit means "no colour", as in COLORREF(-1). With it the same bit
    // is part of the alpha, so a text with an alpha of 128 or more still sets a colour.
    if ((clr & 0x80000000) != 0 && !bSetAlpha)
    {
        m_nKind = KIND_NONE;
        m_dwValue = 0;
    }
    else
    {
        // Without bSetAlpha the old top byte stays: 0x80112233 set to 0x00445566 becomes
        // 0x80445566.
        const DWORD dwAlpha = bSetAlpha ? (clr & 0xFF000000) : (m_dwValue & 0xFF000000);
        m_dwValue = (clr & 0x00FFFFFF) | dwAlpha;
        m_nKind = KIND_RGB;
    }
    ModifyStyleEx(0, 0x80);
}

// Picks each channel from its lower bound up to one below its upper bound: 32 and 244 give 32 +
// rand() % 212, so 32 to 243.
void CExtGridCellColor::RandomColorSet(INT nRedMin, INT nRedMax, INT nGreenMin, INT nGreenMax, INT nBlueMin,
                                       INT nBlueMax)
{
    const INT arrRanges[3][2] = {{nRedMin, nRedMax}, {nGreenMin, nGreenMax}, {nBlueMin, nBlueMax}};
    DWORD arrChannels[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
    {
        const INT c0 = arrRanges[i][0], c1 = arrRanges[i][1];
        // Equal bounds give that very value; the test also keeps the remainder from being taken by
        // zero.
        arrChannels[i] = (DWORD)(c0 + (c1 != c0 ? std::rand() % (c1 - c0) : 0)) & 0xFF;
    }
    ColorValueSet(RGB(arrChannels[0], arrChannels[1], arrChannels[2]), false);
}

void CExtGridCellColor::ListSeparatorGet(CString& strSeparator) const { GridCellListSeparatorGet(strSeparator); }

// Writes the colour in the form of the current mode. Mode 0 and unknown modes leave strText as it
// came, so the caller has to empty it first, as TextGet does.
void CExtGridCellColor::ColorFormat(CString& strText, COLORREF clr) const
{
    CString strSep;
    ListSeparatorGet(strSep);
    const int r = GetRValue(clr), g = GetGValue(clr), b = GetBValue(clr), a = (int)((clr >> 24) & 0xFF);
    // The four-number form is built ahead because two modes use it: 4, and 5 for a colour without
    // a name.
    const CString strFour = ColorThreeNumbers(r, g, b, strSep) + strSep + " " + CString(std::to_string(a).c_str());
    switch (m_nTextMode)
    {
    case 0:
        break;
    case 1:
        strText = ColorThreeNumbers(r, g, b, strSep);
        break;
    case 2:
    {
        // The colour is looked up with its alpha here, so one with a nonzero alpha is shown as
        // three numbers.
        LPCSTR lpszName = ColorNameGet(clr);
        strText = lpszName != nullptr ? CString(lpszName) : ColorThreeNumbers(r, g, b, strSep);
        break;
    }
    case 3:
        // Red comes first, unlike in the COLORREF: red 255, green 16, blue 0 gives "FF1000".
        strText.Format("%02X%02X%02X", r, g, b);
        break;
    case 4:
        strText = strFour;
        break;
    case 5:
    {
        // The alpha is masked out for the lookup and written after the name: opaque-byte 128 on
        // pure red gives "WebRed; 128" with ";" as the separator.
        LPCSTR lpszName = ColorNameGet(clr & 0xFFFFFF);
        if (lpszName != nullptr)
            strText.Format("%s%s %d", lpszName, (LPCSTR)strSep, a);
        else
            strText = strFour;
        break;
    }
    case 6:
        // The alpha comes last: red 255, green 16, blue 0 and alpha 128 give "FF100080". The
        // parser relies on this order.
        strText.Format("%02X%02X%02X%02X", r, g, b, a);
        break;
    case 7:
    {
        double h = 0.0, s = 0.0, l = 0.0;
        ColorToHLS(clr & 0xFFFFFF, &h, &s, &l);
        // The parts are written in the order h, s, l, each as 0 to 255. ParseNumberList must read
        // them in the same order.
        strText = ColorThreeNumbers(ColorHLSPart(h), ColorHLSPart(s), ColorHLSPart(l), strSep);
        break;
    }
    case 8:
    {
        // This mode shows the numbers of the inverted colour, and the parser inverts the numbers
        // it reads in turn.
        const COLORREF clrInv = ColorInvert(clr & 0xFFFFFF);
        strText = ColorThreeNumbers(GetRValue(clrInv), GetGValue(clrInv), GetBValue(clrInv), strSep);
        break;
    }
    default:
        break;
    }
}

// Reads three numbers, or four in modes 4 and 5, by cutting at the separator. In mode 1 "255;16;0"
// gives the parts 255, 16 and 0 and the colour 0x000010FF. clr is written just when the result is
// true, so a failed parse leaves the caller's value alone.
bool CExtGridCellColor::ParseNumberList(const CString& strText, const CString& strSep, COLORREF& clr) const
{
    if (strText.IsEmpty() || strSep.IsEmpty())
        return false;
    const bool bFour = m_nTextMode == 4 || m_nTextMode == 5;
    CString arrParts[4];
    int nFrom = 0;
    const int nCuts = bFour ? 3 : 2;
    for (int i = 0; i < nCuts; ++i)
    {
        const int nAt = strText.Find(strSep, nFrom);
        if (nAt < 0)
            return false;
        arrParts[i] = strText.Mid(nFrom, nAt - nFrom);
        // An empty part before the last one refuses the text, so "255;;0" fails. The last part is
        // not tested and counts as 0 when empty.
        if (arrParts[i].IsEmpty())
            return false;
        nFrom = nAt + strSep.GetLength();
    }
    // The last part takes all that remains, further separators included; atoi then stops at the
    // first character that is no digit, so surplus numbers are ignored.
    arrParts[nCuts] = strText.Mid(nFrom);
    const DWORD p1 = ColorListPart(arrParts[0]), p2 = ColorListPart(arrParts[1]), p3 = ColorListPart(arrParts[2]);
    // With three parts the fourth string is empty and gives 0, which those modes do not use.
    const DWORD p4 = ColorListPart(arrParts[3]);
    switch (m_nTextMode)
    {
    case 1:
    case 2:
        clr = p1 | (p2 << 8) | (p3 << 16);
        return true;
    case 4:
    case 5:
        clr = p1 | (p2 << 8) | (p3 << 16) | (p4 << 24);
        return true;
    case 7:
        // The text has the order h, s, l while ColorFromHLS takes l before s, so the third part
        // goes into the second place.
        clr = ColorFromHLS(ColorHLSFraction(p1), ColorHLSFraction(p3), ColorHLSFraction(p2)) & 0xFFFFFF;
        return true;
    case 8:
        clr = ColorInvert(p1 | (p2 << 8) | (p3 << 16)) & 0xFFFFFF;
        return true;
    default:
        return false;
    }
}

// Reads a text by the current mode, with names tried before numbers in modes 2 and 5. clr is set
// just on success. CheckTextInput and TextSet both rely on this, so a change here alters what is
// accepted and what is stored together.
bool CExtGridCellColor::ColorParse(LPCSTR lpszText, COLORREF& clr) const
{
    CString strSep;
    ListSeparatorGet(strSep);
    CString strText = lpszText != nullptr ? lpszText : "";
    // All blanks go, inner ones too, so "Web Pink" finds the name webpink and "255; 16; 0" splits
    // into clean numbers.
    strText.Remove(' ');
    switch (m_nTextMode)
    {
    case 0:
        return false;
    case 2:
    {
        CString strName = strText;
        strName.MakeLower();
        // An unknown name is no failure yet: the text goes on to the number list below.
        const DWORD dw = ColorFromName(strName);
        if (dw != DWORD(-1))
        {
            clr = dw;
            return true;
        }
        break;
    }
    case 5:
    {
        const int p = strText.Find(strSep);
        // A name without a separator after it gets an alpha of 0.
        DWORD dwAlpha = 0;
        CString strName = strText;
        if (p >= 0)
        {
            const int nAlpha = std::atoi(strText.Right(strText.GetLength() - p - 1));
            dwAlpha = (DWORD)(nAlpha > 254 ? 255 : nAlpha) & 0xFF;
            strName = strText.Left(p);
        }
        strName.MakeLower();
        const DWORD dw = ColorFromName(strName);
        if (dw != DWORD(-1))
        {
            // With ";" as the separator "WebRed;128" gives 0x800000FF. For "255;0;0;128" the name
            // would be "255", which is unknown, so the text is read as four numbers instead.
            clr = (dwAlpha << 24) | (dw & 0xFFFFFF);
            return true;
        }
        break;
    }
    case 3:
    case 6:
    {
        // Hex digits may be grouped with separators: "FF;10;00" reads like "FF1000".
        if (!strSep.IsEmpty())
            strText.Replace(strSep, "");
        char* pEnd = nullptr;
        const unsigned long n = std::strtoul(strText, &pEnd, 16);
        // A character left over after the hex digits refuses the whole text, so "FF10G0" does not
        // set a shortened colour.
        if (pEnd == nullptr || *pEnd != '\0')
            return false;
        // "FF100080" gives red 255, green 16, blue 0 and alpha 128, that is 0x800010FF. Digits are
        // counted from the right, so in mode 3 a short "FF" is blue 255.
        if (m_nTextMode == 6)
            clr = RGB((n >> 24) & 0xFF, (n >> 16) & 0xFF, (n >> 8) & 0xFF) | ((DWORD)(n & 0xFF) << 24);
        else
            clr = RGB((n >> 16) & 0xFF, (n >> 8) & 0xFF, n & 0xFF);
        return true;
    }
    default:
        break;
    }
    return ParseNumberList(strText, strSep, clr);
}

bool CExtGridCellColor::ColorDialogWithToolkitResources(CWnd* pWndParent, COLORREF clrInit, COLORREF& clrChosen)
{
    // The dialog's template and texts are the toolkit's own resources.
    CExtLocalResourceHelper resources;
    // The helper must live until the dialog has closed, so the call stays inside its scope. The
    // button and the menu's custom entry both come through here.
    return OnColorDialogRun(pWndParent, clrInit, clrChosen);
}

// Runs the dialog modally and writes clrChosen on OK alone; on false the callers leave the cell
// unchanged and report nothing.
bool CExtGridCellColor::OnColorDialogRun(CWnd* pWndParent, COLORREF clrInit, COLORREF& clrChosen)
{
    CExtColorDlg dlg(clrInit, clrInit, pWndParent);
    if (dlg.DoModal() != IDOK)
        return false;
    clrChosen = dlg.m_clrNew;
    return true;
}

// The order of the fields is the stored format: base part, value and kind, swatch size, options,
// captions, default colour, text mode. Both branches must keep to the same order and sizes.
void CExtGridCellColor::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    BYTE arrRecord[5];
    INT arrSwatch[2] = {m_nSwatchWidth, m_nSwatchHeight};
    if (ar.IsStoring())
    {
        // The value is written with its highest byte first: 0x800010FF becomes 80 00 10 FF.
        // Loading puts it together the same way.
        for (int i = 0; i < 4; ++i)
            arrRecord[i] = (BYTE)(m_dwValue >> (8 * (3 - i)));
        arrRecord[4] = m_nKind;
        ar.Write(arrRecord, 5);
        ar.Write(arrSwatch, 8);
        ar << (DWORD)(m_nOptions & 0x7) << m_strRandomCaption << m_strCustomCaption << m_strDefaultCaption
           << (DWORD)m_clrDefault << (LONG)m_nTextMode;
        return;
    }
    // CArchive::Read returns a smaller count at the end of the data and does not throw, so the
    // count has to be checked here.
    if (ar.Read(arrRecord, 5) != 5 || ar.Read(arrSwatch, 8) != 8)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    DWORD dwOptions = 0, dwDefault = 0;
    LONG nMode = 0;
    CString strRandom, strCustom, strDefault;
    // Everything is read into locals before a member is set. If the archive throws on the way,
    // this class's fields keep their old values, though the base part has already been loaded.
    ar >> dwOptions >> strRandom >> strCustom >> strDefault >> dwDefault >> nMode;
    m_dwValue = ((DWORD)arrRecord[0] << 24) | ((DWORD)arrRecord[1] << 16) | ((DWORD)arrRecord[2] << 8) | arrRecord[3];
    m_nKind = arrRecord[4];
    m_nSwatchWidth = arrSwatch[0];
    m_nSwatchHeight = arrSwatch[1];
    m_nOptions = (BYTE)(dwOptions & 0x7);
    m_strRandomCaption = strRandom;
    m_strCustomCaption = strCustom;
    m_strDefaultCaption = strDefault;
    m_clrDefault = dwDefault;
    m_nTextMode = nMode;
}

// A cell whose kind is none is empty whatever the base says, while black with a plain kind is not
// empty for that reason.
bool CExtGridCellColor::IsEmpty() const { return CExtGridCellEx::IsEmpty() || m_nKind == KIND_NONE; }

// Of this class's fields just the colour is dropped; the swatch size, the captions, the options
// and the text mode stay.
void CExtGridCellColor::Empty()
{
    ColorReset();
    CExtGridCellEx::Empty();
}

// Another colour cell is copied in full, with its look and its menu settings. From a cell of
// another class no colour is taken over, not even from its text: this one ends without a colour
// and with default settings.
void CExtGridCellColor::Assign(const CExtGridCell& other)
{
    CExtGridCellEx::Assign(other);
    if (const CExtGridCellColor* p = DYNAMIC_DOWNCAST(CExtGridCellColor, const_cast<CExtGridCell*>(&other)))
    {
        m_dwValue = p->m_dwValue;
        m_nKind = p->m_nKind;
        m_nSwatchWidth = p->m_nSwatchWidth;
        m_nSwatchHeight = p->m_nSwatchHeight;
        m_nOptions = p->m_nOptions;
        m_strRandomCaption = p->m_strRandomCaption;
        m_strCustomCaption = p->m_strCustomCaption;
        m_strDefaultCaption = p->m_strDefaultCaption;
        m_clrDefault = p->m_clrDefault;
        m_nTextMode = p->m_nTextMode;
        return;
    }
    m_dwValue = 0;
    m_nKind = KIND_NONE;
    m_nSwatchWidth = ColorScaled(20, 0);
    m_nSwatchHeight = ColorScaled(13, 1);
    // Just the custom entry is on in the menu.
    m_nOptions = 0x2;
    m_strRandomCaption = "Random Color";
    m_strCustomCaption.Empty();
    m_strDefaultCaption.Empty();
    m_clrDefault = COLORREF(-1);
    m_nTextMode = 1;
}

// Orders by the raw number first, so the alpha weighs most, then blue, green and red: pure blue,
// 0xFF0000, comes after pure red, 0x0000FF. The kind comes second and keeps the system colour 5
// apart from the plain colour 5. Equal cells, and cells of another class, are left to the base.
int CExtGridCellColor::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const CExtGridCellColor* p = DYNAMIC_DOWNCAST(CExtGridCellColor, const_cast<CExtGridCell*>(&other)))
    {
        if (m_dwValue != p->m_dwValue)
            return m_dwValue < p->m_dwValue ? -1 : 1;
        if (m_nKind != p->m_nKind)
            return m_nKind < p->m_nKind ? -1 : 1;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellColor::TextGet(CString& strText) const
{
    strText.Empty();
    if (!CExtGridCellValueHooks::ShowsNoValue(*this))
        ColorFormat(strText, ColorValueGet());
}

void CExtGridCellColor::TextSet(LPCSTR lpszText, bool)
{
    COLORREF clr = 0;
    // A text that cannot be read changes nothing. The alpha is always taken from the parsed
    // colour, so a text in a mode without alpha sets it to 0.
    if (ColorParse(lpszText, clr))
        ColorValueSet(clr, true);
}

// The VARIANT must be initialised before the call, since it is cleared first and what it holds is
// freed. A system colour goes out as its present colour, and a cell without a colour gives 0.
void CExtGridCellColor::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ::VariantClear(pVariant);
    pVariant->vt = VT_UINT;
    pVariant->uintVal = ColorValueGet();
}

// The swatch takes the place of the icon, so its size is reported as the icon's.
CSize CExtGridCellColor::IconSizeGet() const { return CSize(m_nSwatchWidth, m_nSwatchHeight); }

// The icon passed in is ignored; the rectangle is filled with the colour and framed in black.
void CExtGridCellColor::PaintIcon(const CExtCmdIcon*, const RECT& rcIcon, CExtGridBaseWnd& wnd, CDC& dc, LONG, LONG,
                                  LONG, LONG, INT, INT, const RECT&, const RECT&, const RECT&, DWORD, DWORD) const
{
    if (::IsRectEmpty(&rcIcon))
        return;
    // FillSolidRect changes the background colour of the device context, so the old one is kept
    // here and put back at the end.
    const COLORREF clrOldBk = dc.GetBkColor();
    const bool bNoValue = CExtGridCellValueHooks::ShowsNoValue(*this);
    dc.FillSolidRect(&rcIcon, bNoValue ? wnd.GetColor(15) : (ColorValueGet() & 0xFFFFFF));
    if (bNoValue)
    {
        // The look's stock glyph for "no colour" (the button glyph of code -6), in black.
        CExtPaintManager* pPM = wnd.BridgePaintManager();
        // The window's own paint manager goes before the global one. If there is neither, the
        // glyph is left out and the frame is still drawn.
        if (pPM == nullptr)
            pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        const COLORREF arrColors[2] = {0, 0};
        if (pPM != nullptr)
            pPM->PaintGlyph(dc, rcIcon, ExtGlyphTableEntry(9), arrColors);
    }
    // A stock brush belongs to the system and is not deleted here.
    HBRUSH hFrame = (HBRUSH)::GetStockObject(BLACK_BRUSH);
    ::FrameRect(dc.GetSafeHdc(), &rcIcon, hFrame);
    dc.SetBkColor(clrOldBk);
}

CRect CExtGridCellColor::QueryContentMargins(CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD,
                                             DWORD) const
{
    // The left margin is 3 beside a swatch and 1 when the swatch has no width.
    return CRect(m_nSwatchWidth > 0 ? 3 : 1, 1, 1, 1);
}

HRESULT CExtGridCellColor::CheckTextInput(LPCSTR lpszText) const
{
    COLORREF clr = 0;
    // Uses the same parser as TextSet, so what is accepted here is what TextSet can apply in the
    // same mode.
    return ColorParse(lpszText, clr) ? S_OK : E_FAIL;
}

// Button type 0 opens the colour dialog; other types go to the base. A hook is asked before the
// focus moves, so one that takes the click finds the selection untouched.
void CExtGridCellColor::OnButtonClick(CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra,
                                      const RECT& rcCell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                      LONG nRowNo, INT nColType, INT nRowType)
{
    if (nButtonType != 0)
    {
        CExtGridCellEx::OnButtonClick(wnd, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo,
                                      nRowNo, nColType, nRowType);
        return;
    }
    if (CExtGridCellValueHooks::ButtonHooked(*this, wnd, nButtonType, rcCellExtra, rcCell, nVisibleColNo,
                                             nVisibleRowNo, nColNo, nRowNo, nColType, nRowType))
        return;
    CellClickFocusAndSelect(wnd, nColNo, nRowNo, nColType, nRowType);
    COLORREF clrChosen = 0;
    if (!ColorDialogWithToolkitResources(&wnd, ColorValueGet() & 0xFFFFFF, clrChosen))
        return;
    // The alpha is masked out for the dialog and not set from its result, so the cell keeps the
    // one it had.
    ColorValueSet(clrChosen, false);
    CExtGridCellValueHooks::ChangedByUser(*this, wnd, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellColor::OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                                            LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                            LONG nRowNo, INT nColType, INT nRowType,
                                                            const RECT& rcCellExtra, const RECT& rcCell,
                                                            const RECT& rcEditor)
{
    return CExtGridCellValueHooks::F4ThenBase<CExtGridCellEx>(*this, true, pMsg, hWndEditor, wnd, nVisibleColNo, nVisibleRowNo,
                                                             nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell,
                                                             rcEditor);
}

// Kind 1 opens the colour menu, other kinds go to the base. The result is true without a report
// whenever the menu cannot be shown or ends without a new colour. A new colour repaints the cell,
// is reported and ends in OnPopupListBoxClosed.
bool CExtGridCellColor::TrackPopupListBox(CExtGridCellPopupTrack& track)
{
    if (track.m_nKind != 1)
        return CExtGridCellEx::TrackPopupListBox(track);
    CExtGridBaseWnd& wnd = track.m_wndGrid;
    // The handle is copied now so that, once the menu has closed, the window can be tested without
    // touching an object that may be gone.
    const HWND hWndGrid = wnd.GetSafeHwnd();
    if (hWndGrid == nullptr)
        return true;
    CellClickFocusAndSelect(wnd, track.m_nColNo, track.m_nRowNo, track.m_nColType, track.m_nRowType);
    ::InvalidateRect(hWndGrid, &track.m_rcCell, TRUE);
    ::UpdateWindow(hWndGrid);
    CExtPopupMenuWnd* pMenu = FindCmdTargetUpChain(hWndGrid, RUNTIME_CLASS(CExtPopupColorMenuWnd), this);
    auto* pPopup = dynamic_cast<CExtPopupColorMenuWnd*>(pMenu);
    if (pPopup == nullptr)
    {
        // The menu found is of another type, or there is none; deleting a null pointer does
        // nothing.
        delete pMenu;
        return true;
    }
    if (!pPopup->CreatePopupMenu(hWndGrid))
    {
        // Until tracking has started the menu belongs to this method, so each failure before that
        // deletes it. After a successful start the pointer is neither used nor deleted here.
        delete pPopup;
        return true;
    }
    // The random and the default entry share the menu's default button; the random one is
    // applied last, so it wins when both are on.
    pPopup->ShowDefaultButton(false);
    if ((m_nOptions & 0x4) != 0)
    {
        pPopup->ShowDefaultButton(true);
        pPopup->m_clrDefault = m_clrDefault;
        if (!m_strDefaultCaption.IsEmpty())
            pPopup->m_sBtnTextDefault = m_strDefaultCaption;
    }
    if ((m_nOptions & 0x1) != 0)
    {
        pPopup->ShowDefaultButton(true);
        // The marker has a nonzero top byte, so it cannot equal a plain colour, and the result can
        // be told from a real pick.
        pPopup->m_clrDefault = kRandomColorMarker;
        if (!m_strRandomCaption.IsEmpty())
            pPopup->m_sBtnTextDefault = m_strRandomCaption;
    }
    // The custom entry shows exactly when the option asks for it (the menu shows it unless told
    // otherwise).
    pPopup->ShowCustomButton((m_nOptions & 0x2) != 0);
    if ((m_nOptions & 0x2) != 0 && !m_strCustomCaption.IsEmpty())
        pPopup->m_sBtnTextCustom = m_strCustomCaption;
    pPopup->m_clrInitial = ColorValueGet() & 0xFFFFFF;
    // COLORREF(-1) stands for "nothing picked". The menu writes into this local through the
    // pointer set below, so it has to stay in scope until tracking is over.
    COLORREF clrResult = COLORREF(-1);
    UINT nCmd = 0;
    pPopup->m_pClrResult = &clrResult;
    // The two corners of the cell are turned from the grid's client coordinates into screen
    // coordinates, in which the menu is placed.
    RECT rcScreen = track.m_rcCell;
    ::MapWindowPoints(hWndGrid, nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
    const int x = rcScreen.right + pPopup->GetShadowSize(), y = rcScreen.bottom;
    const RECT rcExclude = {x, y, x, y};
    // Set before the menu opens, so that the cell's destruction can be noticed afterwards.
    g_pTrackedCell = this;
    const bool bTracked = pPopup->TrackPopupMenu(0x83, x, y, &rcExclude, this, nullptr, &nCmd, true);
    if (!bTracked)
    {
        if (g_pTrackedCell == this)
            g_pTrackedCell = nullptr;
        delete pPopup;
        return true;
    }
    // The grid can be destroyed while the menu is open. This test comes before wnd or track is
    // used again.
    if (!::IsWindow(hWndGrid))
        return true;
    // A cell destroyed while the menu was open cleared the pointer on its way out.
    if (g_pTrackedCell == nullptr)
        return true;
    // Cleared just if it still names this cell, so a mark set for another cell meanwhile is left
    // alone.
    if (g_pTrackedCell == this)
        g_pTrackedCell = nullptr;
    if (nCmd == CExtPopupColorMenuWnd::RESULT_DEFAULT)
    {
        // Both entries come back with the same command, and the marker tells which one the button
        // stood for. A default colour of COLORREF(-1) leaves the cell without a colour.
        if (clrResult == kRandomColorMarker)
            RandomColorSet(32, 244, 32, 244, 32, 244);
        else
            ColorValueSet(m_clrDefault, false);
    }
    else if (nCmd == CExtPopupColorMenuWnd::RESULT_CUSTOM)
    {
        COLORREF clrChosen = 0;
        // Cancelling the dialog leaves the colour as it is, with no report.
        if (!ColorDialogWithToolkitResources(&wnd, ColorValueGet() & 0xFFFFFF, clrChosen))
            return true;
        ColorValueSet(clrChosen, false);
    }
    else if (nCmd == 0 && clrResult == COLORREF(-1))
        return true; // closed without a pick
    else if (clrResult == kRandomColorMarker)
        RandomColorSet(32, 244, 32, 244, 32, 244);
    else
        ColorValueSet(clrResult, false);
    ::InvalidateRect(hWndGrid, &track.m_rcCell, TRUE);
    // Reached just when a colour has been set, and after the setting, so a listener that reads the
    // cell finds the new one.
    CExtGridCellValueHooks::ChangedByUser(*this, wnd, track.m_nColNo, track.m_nRowNo, track.m_nColType,
                                          track.m_nRowType);
    return OnPopupListBoxClosed(track);
}
