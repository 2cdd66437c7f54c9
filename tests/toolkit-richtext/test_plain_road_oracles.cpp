// Plain texts whose lines DrawTextA cannot stand for, worked out by hand: turned texts with
// mnemonic prefixes, the prefix drawn alone or hidden; prefixes DrawTextA reads otherwise (a
// lone "&" at the end, a prefix behind a tab); themed texts measured by the font or by the
// theme, drawn through the theme (or plainly when turned) and disabled texts drawn twice;
// tabs in wrapped texts; wrapped texts at every quarter turn. The lines, their pieces between
// tabs, their places and the underline are worked out here from the rules DrawText follows, and
// drawn with the test's own GDI calls (a turned font, DrawStateA, DrawTextW for the theme).
#include "richtext_test_util.h"

#include "ExtPaintManagerHolder.h"
#include "ExtUxTheme.h"
#include "FakeVisualStyles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// How the expected pixels are drawn.
struct HandStyle
{
    enum Kind { Plain, Theme, ThemeEx, Disabled } nKind = Plain;
    COLORREF clrTheme = RGB(0, 0, 0);       // ThemeEx: the text colour
    int nGlow = 0;                          // ThemeEx: a glow that fills the text's box less this much at top and bottom
    const DRAWSTATETEXTDATA* pDisabled = nullptr;
};

void HandFill(HDC hDC, const RECT& rc, COLORREF clr)
{
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

// The laid-out pieces drawn as the style draws them. Upright themed pieces: DrawTextW on one
// line at the piece's box, not clipped by the plain theme call, clipped to the box by the
// extended one (which draws into a copy of the box). Upright disabled pieces: DrawStateA in the
// highlight colour at its offset, then in the shadow colour at its own. Turned pieces are drawn
// with the canvas's font turned, disabled ones twice at the offsets. The underline goes under
// each drawing in its colour (in the DC's colour under a themed one). Clipped as the engine
// clips.
void HandDraw(TextCanvas& canvas, const HandLayout& e, int nAngle, UINT nFlags, const RECT& R, const HandStyle& style)
{
    DrawClippedAsTheEngine(canvas, nFlags, R, [&](HDC hDC, POINT o) {
        const COLORREF clrText = ::GetTextColor(hDC);
        TurnedFontScope font(canvas, hDC, nAngle);
        const bool bGlyphs = (nFlags & DT_PREFIXONLY) == 0;
        // The passes: offset and colour.
        std::vector<std::pair<POINT, COLORREF>> arrPasses;
        if (style.nKind == HandStyle::Disabled) {
            const DRAWSTATETEXTDATA& d = *style.pDisabled;
            arrPasses.push_back({ d.m_ptHighlightOffset,
                                  d.m_clrHighlight != COLORREF(-1) ? d.m_clrHighlight : ::GetSysColor(COLOR_BTNHIGHLIGHT) });
            arrPasses.push_back({ d.m_ptShadowOffset,
                                  d.m_clrShadow != COLORREF(-1) ? d.m_clrShadow : ::GetSysColor(COLOR_BTNSHADOW) });
        } else {
            arrPasses.push_back({ POINT{ 0, 0 }, clrText });
        }
        const bool bThemed = nAngle == 0 && bGlyphs && (style.nKind == HandStyle::Theme || style.nKind == HandStyle::ThemeEx);
        for (size_t i = 0; i < e.arrTexts.size(); ++i) {
            RECT rc = e.arrPlaces[i];
            ::OffsetRect(&rc, -o.x, -o.y);
            RECT rcUnderline = e.arrUnderlines[i];
            if (!Empty(rcUnderline))
                ::OffsetRect(&rcUnderline, -o.x, -o.y);
            const std::string& s = e.arrTexts[i];
            if (s.empty())
                continue;
            if (bThemed) {
                const std::wstring w = WideText(s);
                const int nSaved = ::SaveDC(hDC);
                if (style.nKind == HandStyle::ThemeEx) {
                    ::IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
                    if (style.nGlow > 0) {
                        RECT rcGlow = rc;
                        ::InflateRect(&rcGlow, 0, -style.nGlow);
                        HandFill(hDC, rcGlow, RGB(200, 0, 100));
                    }
                    ::SetTextColor(hDC, style.clrTheme);
                }
                ::SelectObject(hDC, canvas.font());
                RECT rcText = rc;
                ::DrawTextW(hDC, w.c_str(), static_cast<int>(w.size()), &rcText,
                            DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP);
                ::RestoreDC(hDC, nSaved);
                if (!Empty(rcUnderline))
                    HandFill(hDC, rcUnderline, clrText);
                continue;
            }
            for (const auto& pass : arrPasses) {
                ::SetTextColor(hDC, pass.second);
                if (bGlyphs && nAngle == 0 && style.nKind == HandStyle::Disabled) {
                    ::DrawStateA(hDC, style.pDisabled->m_hbrFore, style.pDisabled->m_pfnDrawStateProc,
                                 reinterpret_cast<LPARAM>(s.c_str()), static_cast<WPARAM>(s.size()),
                                 rc.left + pass.first.x, rc.top + pass.first.y, rc.right - rc.left, rc.bottom - rc.top,
                                 DST_TEXT | style.pDisabled->m_nDrawStateFlags);
                } else if (bGlyphs) {
                    const POINT pt = TurnedOrigin(nAngle, rc);
                    ::ExtTextOutA(hDC, pt.x + pass.first.x, pt.y + pass.first.y, 0, nullptr, s.c_str(),
                                  static_cast<int>(s.size()), nullptr);
                }
                if (!Empty(rcUnderline)) {
                    RECT rcPass = rcUnderline;
                    ::OffsetRect(&rcPass, pass.first.x, pass.first.y);
                    HandFill(hDC, rcPass, pass.second);
                }
            }
            ::SetTextColor(hDC, clrText);
        }
    });
}

// A case worked out whole: the lines, their layout and the expected pixels on the reference
// canvas. An empty rectangle has 32767 pixels along and across the lines from its corner.
HandLayout HandWorkOut(TextCanvas& reference, int nAngle, const std::string& strText, UINT nFlags, const RECT& rc,
                       const HandStyle& style, int nCharWidth = 0)
{
    RECT R = rc;
    if (R.right <= R.left)
        R.right = R.left + 32767;
    if (R.bottom <= R.top)
        R.bottom = R.top + 32767;
    const bool bSide = nAngle == 90 || nAngle == 270;
    const int nAlong = bSide ? R.bottom - R.top : R.right - R.left;
    const std::vector<HandLine> arrLines =
        HandLines(reference.hdc(), strText, nFlags, nAlong, HandMeasure{ reference.hdc(), nCharWidth });
    const HandLayout e = HandLayOut(reference.hdc(), arrLines, nAngle, nFlags, R);
    if ((nFlags & DT_CALCRECT) == 0)
        HandDraw(reference, e, nAngle, nFlags, R, style);
    return e;
}

} // namespace

namespace {

struct HandCase
{
    int nAngle;
    const char* strText;
    UINT nFlags;
    RECT rc;
};

// Draws (or measures) the case through the drawing entry and expects the hand-worked result,
// rectangle and pixels, and ink where something is drawn.
void HandExpectCase(const HandCase& c, bool bOpaque)
{
    SCOPED_TRACE(std::to_string(c.nAngle) + " " + c.strText + " flags " + RichFlagsText(c.nFlags) + " in "
                 + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
    TextCanvas reference(220, 150), engine(220, 150);
    PrepareTextCanvas(reference, bOpaque);
    PrepareTextCanvas(engine, bOpaque);
    const HandLayout e = HandWorkOut(reference, c.nAngle, c.strText, c.nFlags, c.rc, HandStyle());
    RECT rc = c.rc;
    const int nEngine = RichDrawText(3, c.nAngle, engine.hdc(), c.strText, -1, &rc, c.nFlags);
    EXPECT_EQ(e.nResult, nEngine);
    EXPECT_EQ(RectText((c.nFlags & DT_CALCRECT) != 0 ? e.rcCalc : c.rc), RectText(rc));
    EXPECT_TRUE(SameInk(reference, engine));
    if ((c.nFlags & DT_CALCRECT) == 0) {
        EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 150 })));
    }
}

} // namespace

// Turned texts with mnemonic prefixes, which DrawText cannot draw: the text without its
// prefixes drawn turned, the last marked character underlined one pixel below the font's ascent
// over its width less one; DT_PREFIXONLY draws the underline alone, DT_HIDEPREFIX the text
// alone.
TEST(PlainHandWorked, TurnedMnemonicTextsAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcUp = { 10, 6, 70, 137 };
    const RECT rcFlat = { 6, 10, 201, 70 };
    const HandCase cases[] = {
        { 90, "Messung &starten", DT_SINGLELINE, rcUp },
        { 90, "Messung &starten", DT_SINGLELINE | DT_CENTER | DT_VCENTER, rcUp },
        { 90, "&Mess&wert\nund &Zeit\nohne", DT_RIGHT, rcUp },
        { 90, "Messung &starten", DT_SINGLELINE | DT_PREFIXONLY, rcUp },
        { 90, "Messung &starten", DT_SINGLELINE | DT_CALCRECT, rcUp },
        { 180, "Messung &starten", DT_SINGLELINE | DT_BOTTOM, rcFlat },
        { 180, "&Mess&wert\nund &Zeit", DT_CENTER, rcFlat },
        { 180, "A&&B &Cd", DT_SINGLELINE | DT_PREFIXONLY | DT_RIGHT, rcFlat },
        { 270, "Messung &starten", DT_SINGLELINE | DT_RIGHT, rcUp },
        { 270, "&Mess&wert\nund &Zeit\nohne", 0, rcUp },
        { 270, "&Datei", DT_SINGLELINE | DT_VCENTER | DT_HIDEPREFIX, rcUp },
        { 270, "Ka&nal\tB", DT_SINGLELINE | DT_EXPANDTABS | DT_PREFIXONLY, rcUp },
        { 270, "&Mess&wert\nund &Zeit", DT_CALCRECT | DT_CENTER, rcUp },
    };
    for (const HandCase& c : cases)
        for (bool bOpaque : { false, true })
            HandExpectCase(c, bOpaque);
}

// Upright texts with prefixes where DrawTextA here answers otherwise: a lone "&" at the end is
// nothing (the parser drops it, DrawTextA draws it), and a prefix behind a tab underlines its
// character (DrawTextA underlines only before a line's first tab). Each case first shows that
// DrawTextA differs; the text is then drawn as worked out by hand.
TEST(PlainHandWorked, UprightMnemonicTextsWhereDrawTextADiffers)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const HandCase cases[] = {
        { 0, "Wert&", DT_SINGLELINE, { 6, 4, 160, 40 } },
        { 0, "&Kanal\t&B\nC\t&D", DT_EXPANDTABS, { 6, 4, 200, 86 } },
        { 0, "A\t&B", DT_SINGLELINE | DT_EXPANDTABS | DT_CENTER, { 6, 4, 200, 86 } },
    };
    for (const HandCase& c : cases)
        for (bool bOpaque : { false, true }) {
            HandExpectCase(c, bOpaque);
            TextCanvas reference(220, 150), system(220, 150);
            PrepareTextCanvas(reference, bOpaque);
            PrepareTextCanvas(system, bOpaque);
            HandWorkOut(reference, c.nAngle, c.strText, c.nFlags, c.rc, HandStyle());
            RECT rc = c.rc;
            ::DrawTextA(system.hdc(), c.strText, -1, &rc, c.nFlags);
            EXPECT_FALSE(system.SameAs(reference)) << c.strText;
        }
}

namespace {

// What the extended theme call was asked, in order.
struct HandThemeCall
{
    std::wstring strText;
    RECT rc;
    DWORD dwFlags;
};
std::vector<HandThemeCall> g_handThemeCalls;

// DrawThemeTextEx as this test answers it: recorded, a glow filling the text's box less the
// glow's size at top and bottom, then DrawTextW in the options' colour.
HRESULT WINAPI HandRecordThemeTextEx(HTHEME, HDC hDC, int, int, LPCWSTR strText, int nCount, DWORD dwFlags,
                                     RECT* pRect, const DTTOPTS* pOptions)
{
    const size_t nLen = nCount < 0 ? std::wcslen(strText) : static_cast<size_t>(nCount);
    g_handThemeCalls.push_back(HandThemeCall{ std::wstring(strText, nLen), *pRect, dwFlags });
    if (pOptions != nullptr && (pOptions->dwFlags & DTT_GLOWSIZE) != 0) {
        RECT rcGlow = *pRect;
        ::InflateRect(&rcGlow, 0, -pOptions->iGlowSize);
        HandFill(hDC, rcGlow, RGB(200, 0, 100));
    }
    const COLORREF clrOld = ::SetTextColor(hDC, pOptions != nullptr ? pOptions->crText : RGB(0, 0, 0));
    RECT rc = *pRect;
    ::DrawTextW(hDC, strText, nCount, &rc, dwFlags);
    ::SetTextColor(hDC, clrOld);
    return S_OK;
}

// Themed and disabled texts: upright and turned, blanks kept at a line's ends, empty lines,
// prefixes, the underline alone, tabs, clipped, measured.
const HandCase kHandStyledCases[] = {
    { 0, "Gruppe", DT_SINGLELINE, { 6, 4, 160, 40 } },
    { 0, "Messwert Kanal 12", DT_SINGLELINE | DT_VCENTER, { 6, 4, 160, 40 } },
    { 0, "Messwert Kanal 12", DT_SINGLELINE | DT_CENTER | DT_BOTTOM, { 6, 4, 160, 40 } },
    { 0, "  Mess   wert  ", DT_SINGLELINE | DT_RIGHT, { 6, 4, 160, 40 } },
    { 0, "Zeile eins\n\nZeile   drei\n   ", DT_CENTER, { 6, 4, 200, 86 } },
    { 0, "Messung &starten", DT_SINGLELINE | DT_VCENTER, { 6, 4, 160, 40 } },
    { 0, "&Mess&wert\nund &Zeit", DT_RIGHT, { 6, 4, 200, 86 } },
    { 0, "Messung &starten", DT_SINGLELINE | DT_PREFIXONLY, { 6, 4, 160, 40 } },
    { 0, "Kanal\t12\tmV", DT_SINGLELINE | DT_EXPANDTABS, { 6, 4, 200, 40 } },
    { 0, "Ein Text, der nicht in das Feld passt", DT_SINGLELINE, { 6, 4, 90, 30 } },
    { 0, "Ein Text, der nicht passt", DT_SINGLELINE | DT_NOCLIP, { 6, 4, 90, 30 } },
    { 0, "Messwert Kanal 12", DT_SINGLELINE | DT_CALCRECT, { 7, 5, 7, 5 } },
    { 0, "Zwei\nlange Zeilen", DT_CALCRECT | DT_CENTER, { 7, 5, 150, 5 } },
    { 90, "Messwert Kanal", DT_SINGLELINE | DT_CENTER, { 10, 6, 70, 137 } },
    { 90, "&Zeile eins\nzwei", DT_RIGHT, { 10, 6, 70, 137 } },
    { 180, "Messwert Kanal", DT_SINGLELINE | DT_VCENTER, { 6, 10, 201, 70 } },
    { 270, "Zeile eins\nzwei &drei", 0, { 10, 6, 70, 137 } },
    { 270, "Messwert Kanal", DT_SINGLELINE | DT_CALCRECT, { 10, 6, 70, 137 } },
};

// The pieces a themed case asks the theme for: upright pieces with glyphs, at their boxes.
std::vector<std::pair<std::wstring, RECT>> HandThemedPieces(const HandCase& c, const HandLayout& e)
{
    std::vector<std::pair<std::wstring, RECT>> arr;
    if (c.nAngle != 0 || (c.nFlags & (DT_CALCRECT | DT_PREFIXONLY)) != 0)
        return arr;
    for (size_t i = 0; i < e.arrTexts.size(); ++i)
        if (!e.arrTexts[i].empty())
            arr.push_back({ WideText(e.arrTexts[i]), e.arrPlaces[i] });
    return arr;
}

// A theme call asked for a piece: the same text at the same box; a piece running past the
// rectangle (clipped) may be asked for only as far as it is seen.
void HandExpectThemeCall(const HandCase& c, const std::pair<std::wstring, RECT>& piece, const std::wstring& strText,
                         const RECT& rc, size_t i)
{
    EXPECT_EQ(piece.second.left, rc.left) << i;
    EXPECT_EQ(piece.second.top, rc.top) << i;
    EXPECT_EQ(piece.second.bottom, rc.bottom) << i;
    if (piece.second.right <= c.rc.right || (c.nFlags & DT_NOCLIP) != 0) {
        EXPECT_TRUE(strText == piece.first) << i;
        EXPECT_EQ(piece.second.right, rc.right) << i;
    } else {
        EXPECT_FALSE(strText.empty()) << i;
        EXPECT_EQ(0, piece.first.compare(0, strText.size(), strText)) << i;
        EXPECT_GE(rc.right, c.rc.right) << i;
    }
}

} // namespace

// Themed texts, measured by the font or by the theme (every character 9 pixels wide here,
// other than the glyphs): upright, the theme draws each piece between tabs of a line in one
// call at its hand-worked box (the plain call, or the extended one in the options' colour or
// the DC's with a glow), the underline in the DC's colour under it; turned text and the
// underline alone are drawn plainly. Result and rectangle as worked out.
TEST(PlainHandWorked, ThemedTextsAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    FakeVisualStyles vs;
    vs.RecordTexts();
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    DTTOPTS options = {};
    options.dwFlags = DTT_TEXTCOLOR;
    options.crText = RGB(255, 0, 0);
    DTTOPTS glow = {};
    glow.dwFlags = DTT_GLOWSIZE;
    glow.iGlowSize = 3;
    // The plain theme call, then the extended one in the options' colour and with a glow.
    const DTTOPTS* const arrOptions[] = { nullptr, &options, &glow };
    for (int nCharWidth : { 0, 9 }) {
        vs.MeasureTexts(nCharWidth);
        for (const HandCase& c : kHandStyledCases)
            for (const DTTOPTS* pOptions : arrOptions)
                for (bool bOpaque : { false, true }) {
                    SCOPED_TRACE(std::to_string(c.nAngle) + " " + c.strText + " flags " + RichFlagsText(c.nFlags)
                                 + " in " + RectText(c.rc) + " characters " + std::to_string(nCharWidth)
                                 + (pOptions == nullptr ? " plain call" : pOptions == &options ? " coloured" : " glow")
                                 + (bOpaque ? " opaque" : " transparent"));
                    ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] =
                        pOptions == nullptr ? nullptr
                                            : reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&HandRecordThemeTextEx));
                    TextCanvas reference(220, 150), engine(220, 150);
                    PrepareTextCanvas(reference, bOpaque);
                    PrepareTextCanvas(engine, bOpaque);
                    HandStyle style;
                    style.nKind = pOptions == nullptr ? HandStyle::Theme : HandStyle::ThemeEx;
                    style.clrTheme = pOptions == &options ? RGB(255, 0, 0) : RGB(0, 0, 255);
                    style.nGlow = pOptions == &glow ? 3 : 0;
                    // Turned text is measured by its font.
                    const HandLayout e = HandWorkOut(reference, c.nAngle, c.strText, c.nFlags, c.rc, style,
                                                     c.nAngle == 0 ? nCharWidth : 0);
                    FakeVisualStyles::ClearTexts();
                    g_handThemeCalls.clear();
                    RECT rc = c.rc;
                    const int nEngine = RichDrawText(3, c.nAngle, engine.hdc(), c.strText, -1, &rc, c.nFlags, 0, nullptr,
                                                     L"BUTTON", 0, 1, 1, pOptions, nullptr);
                    EXPECT_EQ(e.nResult, nEngine);
                    EXPECT_EQ(RectText((c.nFlags & DT_CALCRECT) != 0 ? e.rcCalc : c.rc), RectText(rc));
                    EXPECT_TRUE(SameInk(reference, engine, style.clrTheme));
                    const std::vector<std::pair<std::wstring, RECT>> arrPieces = HandThemedPieces(c, e);
                    if (pOptions == nullptr) {
                        const std::vector<FakeThemeText>& arrTexts = FakeVisualStyles::Texts();
                        ASSERT_EQ(arrPieces.size(), arrTexts.size());
                        for (size_t i = 0; i < arrPieces.size(); ++i)
                            HandExpectThemeCall(c, arrPieces[i], arrTexts[i].text, arrTexts[i].rc, i);
                    } else {
                        EXPECT_TRUE(FakeVisualStyles::Texts().empty());
                        ASSERT_EQ(arrPieces.size(), g_handThemeCalls.size());
                        for (size_t i = 0; i < arrPieces.size(); ++i) {
                            HandExpectThemeCall(c, arrPieces[i], g_handThemeCalls[i].strText, g_handThemeCalls[i].rc, i);
                            EXPECT_EQ(UINT(DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP),
                                      g_handThemeCalls[i].dwFlags) << i;
                        }
                    }
                    if ((c.nFlags & DT_CALCRECT) == 0) {
                        const COLORREF clrInk = c.nAngle == 0 && (c.nFlags & DT_PREFIXONLY) == 0 ? style.clrTheme
                                                                                                   : RGB(0, 0, 255);
                        EXPECT_FALSE(Empty(engine.BoundsOf(clrInk, RECT{ 0, 0, 220, 150 })));
                    }
                }
    }
    ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] = nullptr;
    // The theme did draw an upright label: its words in one call at its place.
    vs.MeasureTexts(0);
    FakeVisualStyles::ClearTexts();
    TextCanvas canvas(220, 150);
    RECT rc = { 6, 4, 160, 40 };
    RichDrawText(3, 0, canvas.hdc(), "Messwert Kanal 12", -1, &rc, DT_SINGLELINE, 0, nullptr, L"BUTTON", 0, 1, 1);
    ASSERT_EQ(1u, FakeVisualStyles::Texts().size());
    EXPECT_TRUE(FakeVisualStyles::Texts()[0].text == L"Messwert Kanal 12");
    EXPECT_EQ(6, FakeVisualStyles::Texts()[0].rc.left);
    EXPECT_EQ(4, FakeVisualStyles::Texts()[0].rc.top);
}

// Disabled texts: each piece drawn twice, upright with DrawStateA, turned with the font turned,
// in the highlight colour at its offset and then in the shadow colour at its own (the system's
// colours where the record names none), the underline under each in its colour; the underline
// alone without the glyphs. Result and rectangle as worked out.
TEST(PlainHandWorked, DisabledTextsAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    DRAWSTATETEXTDATA standard;
    DRAWSTATETEXTDATA coloured;
    coloured.m_clrHighlight = RGB(255, 0, 0);
    coloured.m_clrShadow = RGB(0, 0, 255);
    coloured.m_ptHighlightOffset = { 1, 0 };
    coloured.m_ptShadowOffset = { 2, 3 };
    const COLORREF clrSystemShadow = ::GetSysColor(COLOR_BTNSHADOW);
    for (const HandCase& c : kHandStyledCases)
        for (const DRAWSTATETEXTDATA* pData : { &standard, &coloured })
            for (bool bOpaque : { false, true }) {
                SCOPED_TRACE(std::to_string(c.nAngle) + " " + c.strText + " flags " + RichFlagsText(c.nFlags) + " in "
                             + RectText(c.rc) + (pData == &standard ? " standard" : " coloured")
                             + (bOpaque ? " opaque" : " transparent"));
                TextCanvas reference(220, 150), engine(220, 150);
                PrepareTextCanvas(reference, bOpaque);
                PrepareTextCanvas(engine, bOpaque);
                HandStyle style;
                style.nKind = HandStyle::Disabled;
                style.pDisabled = pData;
                const HandLayout e = HandWorkOut(reference, c.nAngle, c.strText, c.nFlags, c.rc, style);
                RECT rc = c.rc;
                const int nEngine = RichDrawText(3, c.nAngle, engine.hdc(), c.strText, -1, &rc, c.nFlags, 0, nullptr,
                                                 nullptr, 0, 0, 0, nullptr, pData);
                EXPECT_EQ(e.nResult, nEngine);
                EXPECT_EQ(RectText((c.nFlags & DT_CALCRECT) != 0 ? e.rcCalc : c.rc), RectText(rc));
                const COLORREF clrShadow = pData == &standard ? clrSystemShadow : RGB(0, 0, 255);
                EXPECT_TRUE(SameInk(reference, engine, clrShadow));
                if ((c.nFlags & DT_CALCRECT) == 0) {
                    EXPECT_FALSE(Empty(engine.BoundsOf(clrShadow, RECT{ 0, 0, 220, 150 })));
                }
            }
    // Both passes show: the highlight where the shadow does not cover it.
    TextCanvas canvas(220, 150);
    RECT rc = { 6, 4, 160, 40 };
    RichDrawText(3, 0, canvas.hdc(), "Aus", -1, &rc, DT_SINGLELINE, 0, nullptr, nullptr, 0, 0, 0, nullptr, &coloured);
    const RECT red = canvas.BoundsOf(RGB(255, 0, 0), RECT{ 0, 0, 220, 150 });
    const RECT blue = canvas.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 150 });
    ASSERT_FALSE(Empty(red));
    ASSERT_FALSE(Empty(blue));
    EXPECT_EQ(red.right + 1, blue.right);
    EXPECT_EQ(red.bottom + 3, blue.bottom);
}

namespace {


// A wrapped case drawn (or measured) through the engine against its hand-worked layout.
void HandExpectWrapped(int nAngle, const char* s, UINT nFlags, const RECT& rc, bool bOpaque, bool bThroughEngine)
{
    SCOPED_TRACE(std::to_string(nAngle) + " " + s + " flags " + RichFlagsText(nFlags) + " in " + RectText(rc)
                 + (bOpaque ? " opaque" : " transparent"));
    TextCanvas reference(220, 300), engine(220, 300);
    PrepareTextCanvas(reference, bOpaque);
    PrepareTextCanvas(engine, bOpaque);
    const HandLayout e = HandWorkOut(reference, nAngle, s, nFlags, rc, HandStyle());
    RECT rcEngine = rc;
    const int nEngine = bThroughEngine ? PlainTextEngine(nAngle, engine.hdc(), s, -1, &rcEngine, nFlags)
                                       : RichDrawText(3, nAngle, engine.hdc(), s, -1, &rcEngine, nFlags);
    EXPECT_EQ(e.nResult, nEngine);
    EXPECT_EQ(RectText((nFlags & DT_CALCRECT) != 0 ? e.rcCalc : rc), RectText(rcEngine));
    EXPECT_TRUE(SameInk(reference, engine));
}

} // namespace

// Tabs in wrapped texts: a tab reaches to its stop, eight average character widths from the
// wrapped line's start; a word and the tab after it go together, a word after a tab stays with
// it; a tab past the line's end goes to the next line, alone when it does not fit there either.
// DrawTextA here does not wrap a line before its last tab (it draws "A\tB C\tD E\tF" 25 pixels
// wide as one line 199 pixels long): it differs for many of these cases.
TEST(PlainHandWorked, TabsInWrappedTextsAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const char* arrTexts[] = { "Kanal\tMesswert lang\tEnde", "A\tB C\tD E\tF", "Messwert Kanal\tX",
                               "\tAnfang und\t\tEnde" };
    const int arrWidths[] = { 6, 25, 41, 57, 70, 95, 131 };
    const UINT arrAligns[] = { DT_LEFT, DT_CENTER, DT_RIGHT };
    int nDiffering = 0;
    for (const char* s : arrTexts)
        for (int nWidth : arrWidths)
            for (UINT nAlign : arrAligns)
                for (UINT nCalc : { 0u, UINT(DT_CALCRECT) })
                    for (bool bOpaque : { false, true }) {
                        const UINT nFlags = DT_WORDBREAK | DT_EXPANDTABS | nAlign | nCalc;
                        const RECT rc = { 6, 4, 6 + nWidth, nCalc != 0 ? 4 : 296 };
                        HandExpectWrapped(0, s, nFlags, rc, bOpaque, true);
                        TextCanvas reference(220, 300), system(220, 300);
                        PrepareTextCanvas(reference, bOpaque);
                        PrepareTextCanvas(system, bOpaque);
                        const HandLayout e = HandWorkOut(reference, 0, s, nFlags, rc, HandStyle());
                        RECT rcSystem = rc;
                        const int nSystem = ::DrawTextA(system.hdc(), s, -1, &rcSystem, nFlags);
                        if (nSystem != e.nResult || !system.SameAs(reference)
                            || RectText(rcSystem) != RectText(nCalc != 0 ? e.rcCalc : rc))
                            ++nDiffering;
                    }
    EXPECT_GT(nDiffering, 0);
    {
        TextCanvas canvas(220, 90);
        TEXTMETRICA tmCanvas = {};
        ::GetTextMetricsA(canvas.hdc(), &tmCanvas);
        const int hLine = tmCanvas.tmHeight;
        RECT rcSystem = { 6, 4, 31, 4 };
        EXPECT_EQ(hLine, ::DrawTextA(canvas.hdc(), "A\tB C\tD E\tF", -1, &rcSystem,
                                  DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT));
        RECT rc = { 6, 4, 31, 4 };
        // "A", the tab alone, "B ", "C", the tab alone, "D ", "E", the tab alone, "F".
        EXPECT_EQ(9 * hLine, PlainTextEngine(0, canvas.hdc(), "A\tB C\tD E\tF", -1, &rc,
                                          DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT));
    }
    // "Messwert Kanal\tX" in a width that holds "Messwert " but not "Messwert Kanal": the second
    // line is "Kanal", then "X" at the first stop after it, counted from that line's start.
    TextCanvas probe(220, 90);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(probe.hdc(), &tm);
    const int h = tm.tmHeight;
    const int nStop = 8 * tm.tmAveCharWidth;
    const int xX = (probe.TextWidth("Kanal") / nStop + 1) * nStop;
    const int nWidest = std::max(probe.TextWidth("Messwert "), xX + probe.TextWidth("X"));
    const int nWidth = nWidest + 1;
    ASSERT_GT(probe.TextWidth("Messwert Kanal"), nWidth);
    for (bool bOpaque : { false, true }) {
        SCOPED_TRACE(bOpaque ? "opaque" : "transparent");
        TextCanvas engine(220, 90), reference(220, 90);
        for (TextCanvas* p : { &engine, &reference })
            PrepareTextCanvas(*p, bOpaque);
        RECT rc = { 6, 4, 6 + nWidth, 80 };
        EXPECT_EQ(2 * h, PlainTextEngine(0, engine.hdc(), "Messwert Kanal\tX", -1, &rc, DT_WORDBREAK | DT_EXPANDTABS));
        ::ExtTextOutA(reference.hdc(), 6, 4, 0, nullptr, "Messwert ", 9, nullptr);
        ::ExtTextOutA(reference.hdc(), 6, 4 + h, 0, nullptr, "Kanal", 5, nullptr);
        ::ExtTextOutA(reference.hdc(), 6 + xX, 4 + h, 0, nullptr, "X", 1, nullptr);
        EXPECT_TRUE(engine.SameAs(reference));
        rc = RECT{ 6, 4, 6 + nWidth, 4 };
        EXPECT_EQ(2 * h, PlainTextEngine(0, engine.hdc(), "Messwert Kanal\tX", -1, &rc,
                                         DT_WORDBREAK | DT_EXPANDTABS | DT_CALCRECT));
        EXPECT_EQ(RectText(RECT{ 6, 4, 6 + nWidest, 4 + 2 * h }), RectText(rc));
    }
}

// Wrapped texts at every quarter turn, with blanks at the wraps, line feeds and empty lines,
// wide words, hyphens, rows of blanks and tabs, also in an empty rectangle (no bound along the
// lines): the hand-worked lines (for a text without tabs first checked against DrawTextA, which
// wraps the upright text in a rectangle as long as the turned one along its lines, the same)
// laid out, drawn and measured at the angle.
TEST(PlainHandWorked, WrappedTextsAtEveryTurnAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const char* arrTexts[] = { "Messung gestartet am Montag", "Zeile eins ist lang\nzwei\n\nvierte",
                               "Ende mit Blank \nund danach", "Unmoeglichlangeswort und kurz",
                               "Soll-Wert-Anzeige mit -5 V", "aaa     bbb ccc   ddd  ",
                               "Kanal\tMesswert lang\tEnde", "Messwert Kanal\tX", "Wert eins\nzwei\n\nvier",
                               "Kanal eins \nzwei" };
    for (const char* s : arrTexts)
        for (int nAlong : { 0, 25, 70 })
            for (UINT nAlign : { UINT(DT_LEFT), UINT(DT_CENTER), UINT(DT_RIGHT) }) {
                const UINT nFlags = DT_WORDBREAK | DT_EXPANDTABS | nAlign;
                if (std::strchr(s, '\t') == nullptr) {
                    SCOPED_TRACE(std::string(s) + " along " + std::to_string(nAlong) + " flags " + RichFlagsText(nFlags));
                    TextCanvas system(220, 300), upright(220, 300);
                    PrepareTextCanvas(system, false);
                    PrepareTextCanvas(upright, false);
                    const int nWidth = nAlong > 0 ? nAlong : 32767;
                    const std::string strLines = HandLinesText(
                        HandLines(system.hdc(), s, nFlags, nWidth, HandMeasure{ system.hdc(), 0 }));
                    RECT rcSystem = { 6, 4, 6 + nWidth, 296 }, rcUpright = rcSystem;
                    ::DrawTextA(system.hdc(), s, -1, &rcSystem, nFlags);
                    ::DrawTextA(upright.hdc(), strLines.c_str(), -1, &rcUpright, nAlign);
                    ASSERT_TRUE(upright.SameAs(system)) << strLines;
                }
                for (int nAngle : { 0, 90, 180, 270 })
                    for (UINT nCalc : { 0u, UINT(DT_CALCRECT) })
                        for (bool bOpaque : { false, true }) {
                            if (nCalc != 0 && bOpaque)
                                continue;       // measuring paints nothing
                            const RECT rc = nAngle == 0 || nAngle == 180 ? RECT{ 6, 4, 6 + nAlong, 146 }
                                                                         : RECT{ 6, 4, 216, 4 + nAlong };
                            HandExpectWrapped(nAngle, s, nFlags | nCalc, rc, bOpaque, false);
                        }
            }
}
