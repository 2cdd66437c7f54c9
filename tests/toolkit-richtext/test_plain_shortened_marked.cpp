// Shortened plain texts with mnemonic prefixes, themed or drawn disabled, and prefixes before
// a tab or a line feed, through the drawing entry: upright they give DrawTextA's pixels (the
// underline included), results, measured rectangles and written-back texts on the same font,
// transparent and opaque; where DrawTextA cannot draw them (underlines alone, hidden prefixes,
// a theme, the disabled effect), the values worked out by hand on the shortened text.
#include "richtext_test_util.h"

#include "ExtPaintManagerHolder.h"
#include "ExtUxTheme.h"
#include "FakeVisualStyles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct MarkedCase
{
    const char* strText;
    UINT nFlags;
    RECT rc;
};

// The characters a text shows, each with how it is written: "&&" for a literal ampersand
// (a lone "&" under the path ellipsis), "&" and the character for the text's last marked one
// (the one DrawText underlines; an earlier mark is not kept).
struct ShownCharacter
{
    char ch;
    std::string strWritten;
};

std::vector<ShownCharacter> ShownCharacters(const char* s, bool bLiteralDoubled, bool bMarks)
{
    std::vector<ShownCharacter> arr;
    for (const char* p = s; *p != '\0'; ++p) {
        if (*p == '&' && p[1] == '&') {
            arr.push_back(ShownCharacter{ '&', bLiteralDoubled ? "&&" : "&" });
            ++p;
        } else if (*p == '&' && p[1] != '\0') {
            for (ShownCharacter& e : arr)
                if (e.strWritten.size() == 2 && e.strWritten[0] == '&' && e.strWritten[1] != '&')
                    e.strWritten.erase(0, 1);
            arr.push_back(ShownCharacter{ p[1], (bMarks ? std::string("&") : std::string()) + p[1] });
            ++p;
        } else {
            arr.push_back(ShownCharacter{ *p, std::string(1, *p) });
        }
    }
    return arr;
}

// The shortened text as the engine writes it back, from what DrawTextA shows of the same text
// (DrawTextA here writes back the shown characters, its prefixes taken out): the characters
// kept at the start and at the end written with their prefixes, the dots between as shown.
std::string WrittenWithPrefixes(const char* strText, const std::string& strShown, bool bLiteralDoubled,
                                bool bMarks = true)
{
    if (strShown == strText)
        return strShown;    // nothing shortened, nothing written
    const std::vector<ShownCharacter> arr = ShownCharacters(strText, bLiteralDoubled, bMarks);
    size_t nHead = 0;
    while (nHead < arr.size() && nHead < strShown.size() && arr[nHead].ch == strShown[nHead])
        ++nHead;
    if (nHead == arr.size() && nHead == strShown.size())
        return strText;
    size_t nTail = 0;
    while (nTail < arr.size() - nHead && nTail < strShown.size() - nHead
           && arr[arr.size() - 1 - nTail].ch == strShown[strShown.size() - 1 - nTail])
        ++nTail;
    std::string strWritten;
    for (size_t i = 0; i < nHead; ++i)
        strWritten += arr[i].strWritten;
    strWritten += strShown.substr(nHead, strShown.size() - nHead - nTail);
    for (size_t i = arr.size() - nTail; i < arr.size(); ++i)
        strWritten += arr[i].strWritten;
    return strWritten;
}

// DrawTextA and the drawing entry, both writing back: result, rectangle and every pixel
// agree, the text written is DrawTextA's with the kept characters' prefixes, nothing is
// written past the allowance, and something shows.
void ExpectMarkedLikeDrawTextA(const MarkedCase& c, bool bOpaque)
{
    SCOPED_TRACE(std::string(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in " + RectText(c.rc)
                 + (bOpaque ? " opaque" : " transparent"));
    TextCanvas system(220, 90), engine(220, 90);
    PrepareTextCanvas(system, bOpaque);
    PrepareTextCanvas(engine, bOpaque);
    ModifyBuffer bufSystem(c.strText), bufEngine(c.strText);
    RECT rcSystem = c.rc, rcEngine = c.rc;
    const int nSystem = ::DrawTextA(system.hdc(), bufSystem.data(), -1, &rcSystem, c.nFlags);
    const int nEngine = RichDrawText(3, 0, engine.hdc(), bufEngine.data(), -1, &rcEngine, c.nFlags);
    ExpectAnsweredAsDrawTextA(system, engine, nSystem, nEngine, rcSystem, rcEngine);
    if ((c.nFlags & DT_MODIFYSTRING) != 0) {
        const std::string strShown = bufSystem.Text();
        const bool bPath = (c.nFlags & DT_PATH_ELLIPSIS) != 0
                           && (c.nFlags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) == 0;
        EXPECT_EQ(WrittenWithPrefixes(c.strText, strShown, !bPath), bufEngine.Text());
    }
    EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), bufEngine.Guard());
    if ((c.nFlags & DT_MODIFYSTRING) == 0) {
        EXPECT_EQ(std::string(c.strText), bufEngine.Text());
    }
    if ((c.nFlags & DT_CALCRECT) == 0) {
        EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 90 })));
    }
}

} // namespace

// Shortened texts with prefixes: the dots after the last kept character, the underline under
// the last marked character that is kept (none when it was cut away), a literal ampersand
// kept as one, the text written back with its prefixes.
TEST(PlainShortenedMarked, PrefixedShortenedTextsDrawMeasureAndWriteBackAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const UINT E = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    const UINT W = DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING;
    const UINT P = DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING;
    // A tab caption's flags.
    const UINT T = DT_SINGLELINE | DT_END_ELLIPSIS | DT_VCENTER;
    const char* strMarked = "Messung &gestartet am Montag";
    const MarkedCase cases[] = {
        // the marked character kept, cut at the dots, or cut away
        { strMarked, E, { 6, 4, 96, 24 } },
        { strMarked, E, { 6, 4, 130, 24 } },
        { strMarked, E, { 6, 4, 60, 24 } },
        { strMarked, E, { 6, 4, 74, 24 } },
        { "&Datei speichern unter", E, { 6, 4, 70, 24 } },
        { "Messung gestartet am &Montag", E, { 6, 4, 96, 24 } },
        { "Kurz &Wert", E, { 6, 4, 160, 24 } },
        // several prefixes, literal ampersands before and after the cut
        { "&Mess&wert und Zeit", E, { 6, 4, 70, 24 } },
        { "A&&B ist lang genug", E, { 6, 4, 56, 24 } },
        { "A&&B &ist lang genug", E, { 6, 4, 66, 24 } },
        { "Wert && Zeit && Datum", E, { 6, 4, 80, 24 } },
        { "Zahl &&&1 und mehr", E, { 6, 4, 70, 24 } },
        // aligned along and across the line, not clipped
        { strMarked, E | DT_CENTER, { 6, 4, 96, 24 } },
        { strMarked, E | DT_RIGHT | DT_VCENTER, { 6, 4, 97, 40 } },
        { strMarked, E | DT_BOTTOM, { 6, 4, 96, 40 } },
        { strMarked, E | DT_NOCLIP | DT_VCENTER, { 6, 4, 96, 40 } },
        // the word ellipsis
        { strMarked, W, { 6, 4, 96, 24 } },
        { "&Unmoeglichlangeswort", W, { 6, 4, 66, 24 } },
        // the path ellipsis, a prefix in the kept last part and before it
        { "C:\\Programme\\Telv\\&Daten\\messung.telv", P, { 6, 4, 116, 24 } },
        { "C:\\Programme\\Telv\\Daten\\&messung.telv", P, { 6, 4, 116, 24 } },
        // national letters marked
        { "&\xC4nderung der Gr\xF6\xDF" "e", E, { 6, 4, 70, 24 } },
        // without the modified string; a tab's caption
        { strMarked, DT_SINGLELINE | DT_END_ELLIPSIS, { 6, 4, 96, 24 } },
        { "&Einstellungen der Messung", T, { 6, 4, 90, 30 } },
        { "&Kanal 1", T, { 6, 4, 90, 30 } },
    };
    for (const MarkedCase& c : cases)
        for (bool bOpaque : { false, true })
            ExpectMarkedLikeDrawTextA(c, bOpaque);
}

namespace {

const UINT kMarkedEllipsisFlags = DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS;

// The text DrawTextA shows of a shortened text (its prefixes taken out).
std::string ShownByDrawTextA(const MarkedCase& c)
{
    TextCanvas scratch(220, 90);
    ModifyBuffer buf(c.strText);
    RECT rc = c.rc;
    ::DrawTextA(scratch.hdc(), buf.data(), -1, &rc,
                (c.nFlags & ~UINT(DT_PREFIXONLY | DT_HIDEPREFIX | DT_CALCRECT)) | DT_MODIFYSTRING);
    return buf.Text();
}

} // namespace

// Where DrawTextA cannot show it: the underline alone of a shortened text (only the pixels
// where DrawTextA's marked shortened text differs from its unmarked one), hidden prefixes (the
// shortened text without prefixes, written back without its marks), measuring (the unshortened
// text's rectangle and result, the shortened text written), and a literal ampersand under the
// path ellipsis, written as a single "&" that the drawing then reads as a prefix.
TEST(PlainShortenedMarked, PrefixedShortenedTextsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const UINT E = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    const UINT W = DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING;
    const UINT P = DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING;
    const char* strMarked = "Messung &gestartet am Montag";
    const MarkedCase cases[] = {
        { strMarked, E | DT_PREFIXONLY, { 6, 4, 96, 24 } },
        { strMarked, E | DT_PREFIXONLY | DT_CENTER | DT_VCENTER, { 6, 4, 97, 40 } },
        { "&Mess&wert und Zeit", W | DT_PREFIXONLY, { 6, 4, 70, 24 } },
        { "C:\\Programme\\Telv\\Daten\\&messung.telv", P | DT_PREFIXONLY, { 6, 4, 116, 24 } },
        { strMarked, E | DT_HIDEPREFIX, { 6, 4, 96, 24 } },
        { "A&&B &ist lang genug", E | DT_HIDEPREFIX | DT_RIGHT, { 6, 4, 66, 24 } },
        { strMarked, E | DT_CALCRECT, { 6, 4, 96, 24 } },
        { "A&&B &ist lang genug", E | DT_CALCRECT | DT_VCENTER, { 6, 4, 66, 40 } },
        { "C:\\A&&B\\Telv\\Daten\\messung.telv", P, { 6, 4, 150, 24 } },
    };
    for (const MarkedCase& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::string(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            const std::string strShown = ShownByDrawTextA(c);
            ASSERT_NE(std::string(c.strText), strShown) << "the case is not shortened";
            const bool bPath = (c.nFlags & DT_PATH_ELLIPSIS) != 0;
            const bool bHidden = (c.nFlags & DT_HIDEPREFIX) != 0;
            const std::string strWritten = WrittenWithPrefixes(c.strText, strShown, !bPath, !bHidden);
            // What the shortened text shows, drawn by DrawTextA without shortening.
            const UINT nDrawFlags = c.nFlags & ~(kMarkedEllipsisFlags | UINT(DT_MODIFYSTRING | DT_PREFIXONLY
                                                                         | DT_HIDEPREFIX | DT_CALCRECT));
            TextCanvas engine(220, 90), expected(220, 90), marked(220, 90), plain(220, 90);
            for (TextCanvas* p : { &engine, &expected, &marked, &plain })
                PrepareTextCanvas(*p, bOpaque);
            RECT rc = c.rc;
            const int nPlain = ::DrawTextA(plain.hdc(), strShown.c_str(), -1, &rc, nDrawFlags | DT_NOPREFIX);
            rc = c.rc;
            const int nMarked = ::DrawTextA(marked.hdc(), strWritten.c_str(), -1, &rc, nDrawFlags);
            int nExpected = nPlain;
            RECT rcExpected = c.rc;
            if ((c.nFlags & DT_PREFIXONLY) != 0) {
                // The underline: on each row where the marked text's pixels differ from the
                // plain text's, from the first such pixel to the last (a descender the line
                // crosses is ink in both).
                int nUnderline = 0;
                for (int y = 0; y < 90; ++y) {
                    int nFirst = -1, nLast = -1;
                    for (int x = 0; x < 220; ++x)
                        if (marked.At(x, y) != plain.At(x, y)) {
                            nFirst = nFirst < 0 ? x : nFirst;
                            nLast = x;
                        }
                    for (int x = nFirst; nFirst >= 0 && x <= nLast; ++x, ++nUnderline)
                        ::SetPixel(expected.hdc(), x, y, RGB(0, 0, 255));
                }
                ASSERT_GT(nUnderline, 2);
            } else if (bHidden) {
                rc = c.rc;
                ::DrawTextA(expected.hdc(), strShown.c_str(), -1, &rc, nDrawFlags | DT_NOPREFIX);
            } else if ((c.nFlags & DT_CALCRECT) != 0) {
                // Measured as the unshortened text, where it is laid out (a measured line is
                // not moved across; DrawTextA here moves it): nothing drawn, the result counted
                // from the rectangle's top.
                nExpected = ::DrawTextA(expected.hdc(), c.strText, -1, &rcExpected,
                                        (nDrawFlags & ~UINT(DT_NOCLIP | DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
            } else {
                nExpected = nMarked;
                rc = c.rc;
                ::DrawTextA(expected.hdc(), strWritten.c_str(), -1, &rc, nDrawFlags);
            }
            ModifyBuffer buf(c.strText);
            RECT rcEngine = c.rc;
            const int nEngine = RichDrawText(3, 0, engine.hdc(), buf.data(), -1, &rcEngine, c.nFlags);
            EXPECT_EQ(nExpected, nEngine);
            EXPECT_EQ(RectText(rcExpected), RectText(rcEngine));
            EXPECT_TRUE(SameInk(expected, engine));
            EXPECT_EQ(strWritten, buf.Text());
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
        }
}

namespace {

// A themed shortened case: the theme measures every character 9 pixels wide, so the text kept
// is worked out from the Part's rule by hand: when the text is wider than the rectangle, the
// characters that end at or before its end less the dots' 27 pixels, then "...".
struct ThemedShortCase
{
    const char* strText;
    UINT nFlags;
    RECT rc;
    const char* strWritten;    // written back (prefixes kept)
    const wchar_t* strDrawn;   // asked of the theme (prefixes taken out)
    int nTop;                  // the line's top
    int nUnderlinedFrom;       // the marked character's place in the drawn text, or -1
};

} // namespace

// Themed shortened texts: measured as the theme measures and draws, character by character,
// the dots too; the shortened text drawn in one theme call at the line's place, its kept marked
// character underlined in the text colour below the font's ascent; the text written back.
TEST(PlainShortenedMarked, ThemedShortenedTextsAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    FakeVisualStyles vs;
    vs.RecordTexts();
    vs.MeasureTexts(9);
    CExtUxTheme& ux = g_PaintManagerHolder.m_UxTheme;
    ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeTextEx] = nullptr;
    const UINT E = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    const ThemedShortCase cases[] = {
        // 90 pixels: 10 characters fit, 7 before the dots
        { "Messung gestartet", E, { 6, 4, 96, 24 }, "Messung...", L"Messung...", 4, -1 },
        // 100 pixels: 8 before the dots, the blank among them
        { "Messung gestartet", E, { 6, 4, 106, 24 }, "Messung ...", L"Messung ...", 4, -1 },
        // 60 pixels: 3
        { "Messung gestartet", E | DT_VCENTER, { 6, 4, 66, 40 }, "Mes...", L"Mes...", -2, -1 },
        // fits: 17 characters in 153 pixels, nothing changes
        { "Messung gestartet", E, { 6, 4, 159, 24 }, "Messung gestartet", L"Messung gestartet", 4, -1 },
        // marked characters kept or cut away; a literal ampersand
        { "Mes&sung gestartet", E, { 6, 4, 96, 24 }, "Mes&sung...", L"Messung...", 4, 3 },
        { "Messung &gestartet", E, { 6, 4, 96, 24 }, "Messung...", L"Messung...", 4, -1 },
        { "A&&B ist lang", E, { 6, 4, 96, 24 }, "A&&B ist...", L"A&B ist...", 4, -1 },
    };
    for (const ThemedShortCase& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::string(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas engine(220, 90), expected(220, 90);
            PrepareTextCanvas(engine, bOpaque);
            PrepareTextCanvas(expected, bOpaque);
            TEXTMETRICA tm = {};
            ::GetTextMetricsA(expected.hdc(), &tm);
            const int nTop = c.nTop >= 0 ? c.nTop : c.rc.top + (c.rc.bottom - c.rc.top - tm.tmHeight) / 2;
            ModifyBuffer buf(c.strText);
            RECT rcEngine = c.rc;
            FakeVisualStyles::ClearTexts();
            const int nEngine = RichDrawText(3, 0, engine.hdc(), buf.data(), -1, &rcEngine, c.nFlags, 0, nullptr,
                                             L"BUTTON", 0, 1, 1);
            EXPECT_EQ((c.nFlags & DT_VCENTER) != 0 ? nTop + tm.tmHeight - c.rc.top : tm.tmHeight, nEngine);
            EXPECT_EQ(std::string(c.strWritten), buf.Text());
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            ASSERT_EQ(1u, FakeVisualStyles::Texts().size());
            const FakeThemeText& t = FakeVisualStyles::Texts()[0];
            EXPECT_TRUE(t.text == c.strDrawn);
            EXPECT_EQ(c.rc.left, t.rc.left);
            EXPECT_EQ(nTop, t.rc.top);
            // The expected pixels: the theme asked by the test for the same text at the same
            // place, and the underline under the marked character.
            FakeVisualStyles::ClearTexts();
            RECT rcTheme = { c.rc.left, nTop, c.rc.left + 9 * static_cast<int>(std::wcslen(c.strDrawn)),
                             nTop + tm.tmHeight };
            ux.OpenThemeData(nullptr, L"BUTTON");
            ux.DrawThemeText(expected.hdc(), 1, 1, c.strDrawn, -1,
                             DT_SINGLELINE | DT_NOPREFIX | DT_LEFT | DT_TOP | DT_NOCLIP, 0, &rcTheme);
            ux.CloseThemeData();
            if (c.nUnderlinedFrom >= 0) {
                // Measured as the theme measures: 9 pixels a character, one less underlined.
                RECT rcLine = { c.rc.left + 9 * c.nUnderlinedFrom, nTop + tm.tmAscent + 1,
                                c.rc.left + 9 * c.nUnderlinedFrom + 8, nTop + tm.tmAscent + 2 };
                HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 0, 255));
                ::FillRect(expected.hdc(), &rcLine, hBrush);
                ::DeleteObject(hBrush);
            }
            EXPECT_TRUE(SameInk(expected, engine));
        }
}

// Disabled shortened texts: shortened as DrawTextA shortens them on the same font (the effect
// does not change the measure), the shortened text then drawn twice as the record asks, in the
// highlight colour at its offset and in the shadow colour at its own, by the system's DrawState
// at the line's place; the text written back.
TEST(PlainShortenedMarked, DisabledShortenedTextsAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    DRAWSTATETEXTDATA coloured;
    coloured.m_clrHighlight = RGB(255, 0, 0);
    coloured.m_clrShadow = RGB(0, 0, 255);
    coloured.m_ptHighlightOffset = { 1, 0 };
    coloured.m_ptShadowOffset = { 2, 3 };
    DRAWSTATETEXTDATA standard;
    const UINT E = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    const UINT W = DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING;
    const UINT P = DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING;
    const MarkedCase cases[] = {
        { "Messung gestartet am Montag", E, { 6, 4, 96, 24 } },
        { "Messung gestartet am Montag", E | DT_VCENTER, { 6, 4, 96, 40 } },
        { "Messung gestartet am Montag", E | DT_RIGHT | DT_BOTTOM, { 6, 4, 97, 40 } },
        { "Messung gestartet am Montag", W, { 6, 4, 50, 24 } },
        { "C:\\Programme\\Telv\\Daten\\messung.telv", P, { 6, 4, 116, 24 } },
        { "Messung gestartet", E, { 6, 4, 200, 24 } },
    };
    for (const DRAWSTATETEXTDATA* pRecord : { &coloured, &standard })
        for (const MarkedCase& c : cases)
            for (bool bOpaque : { false, true }) {
                SCOPED_TRACE(std::string(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in "
                             + RectText(c.rc) + (bOpaque ? " opaque" : " transparent")
                             + (pRecord == &coloured ? " coloured" : " standard"));
                const std::string strShown = ShownByDrawTextA(c);
                TextCanvas engine(220, 90), expected(220, 90);
                PrepareTextCanvas(engine, bOpaque);
                PrepareTextCanvas(expected, bOpaque);
                TEXTMETRICA tm = {};
                ::GetTextMetricsA(expected.hdc(), &tm);
                SIZE size = {};
                ::GetTextExtentPoint32A(expected.hdc(), strShown.c_str(), static_cast<int>(strShown.size()), &size);
                const int cxR = c.rc.right - c.rc.left, cyR = c.rc.bottom - c.rc.top;
                const int x = (c.nFlags & DT_RIGHT) != 0 ? c.rc.right - size.cx : c.rc.left;
                const int y = (c.nFlags & DT_VCENTER) != 0   ? c.rc.top + (cyR - tm.tmHeight) / 2
                              : (c.nFlags & DT_BOTTOM) != 0 ? c.rc.bottom - tm.tmHeight
                                                            : c.rc.top;
                ASSERT_LE(size.cx, cxR);
                const POINT arrOffsets[2] = { pRecord->m_ptHighlightOffset, pRecord->m_ptShadowOffset };
                const COLORREF arrColours[2] = {
                    pRecord->m_clrHighlight != COLORREF(-1) ? pRecord->m_clrHighlight : ::GetSysColor(COLOR_BTNHIGHLIGHT),
                    pRecord->m_clrShadow != COLORREF(-1) ? pRecord->m_clrShadow : ::GetSysColor(COLOR_BTNSHADOW)
                };
                // Drawn within the rectangle, as the caller asked.
                ::IntersectClipRect(expected.hdc(), c.rc.left, c.rc.top, c.rc.right, c.rc.bottom);
                for (int n = 0; n < 2; ++n) {
                    ::SetTextColor(expected.hdc(), arrColours[n]);
                    ::DrawStateA(expected.hdc(), nullptr, nullptr, reinterpret_cast<LPARAM>(strShown.c_str()),
                                 static_cast<WPARAM>(strShown.size()), x + arrOffsets[n].x, y + arrOffsets[n].y,
                                 size.cx, tm.tmHeight, DST_TEXT);
                }
                ::SetTextColor(expected.hdc(), RGB(0, 0, 255));
                ModifyBuffer buf(c.strText);
                RECT rcEngine = c.rc;
                const int nEngine = RichDrawText(3, 0, engine.hdc(), buf.data(), -1, &rcEngine, c.nFlags, 0,
                                                 nullptr, nullptr, 0, 0, 0, nullptr, pRecord);
                EXPECT_EQ((c.nFlags & (DT_VCENTER | DT_BOTTOM)) != 0 ? y + tm.tmHeight - c.rc.top : tm.tmHeight,
                          nEngine);
                EXPECT_EQ(RectText(c.rc), RectText(rcEngine));
                EXPECT_EQ(strShown, buf.Text());
                EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
                EXPECT_TRUE(SameInk(expected, engine, arrColours[1]));
                EXPECT_FALSE(Empty(engine.BoundsOf(arrColours[1], RECT{ 0, 0, 220, 90 })));
            }
}

// A prefix before a tab or a line feed: as DrawTextA draws and measures it.
TEST(PlainShortenedMarked, PrefixesBeforeControlCharactersDrawAndMeasureAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcLabel = { 6, 4, 160, 40 };
    const RECT rcBox = { 6, 4, 200, 86 };
    const MarkedCase cases[] = {
        { "Wert&\nzwei", 0, rcBox },
        { "Wert&\nzwei", DT_CENTER, rcBox },
        { "Wert&\nzwei", DT_RIGHT, rcBox },
        { "Wert&\r\nzwei", 0, rcBox },
        { "&\nzwei", 0, rcBox },
        { "Wert&\n", 0, rcBox },
        { "&Mess&\nwert", 0, rcBox },
        { "Wert&\nzwei &drei", 0, rcBox },
        { "Wert&\tB", DT_SINGLELINE | DT_EXPANDTABS, rcLabel },
        { "Wert&\tB", DT_SINGLELINE | DT_EXPANDTABS | DT_CENTER, rcLabel },
        { "&\tB", DT_SINGLELINE | DT_EXPANDTABS | DT_VCENTER, rcLabel },
        { "Wert&\tB\nzwei&\tC", DT_EXPANDTABS, rcBox },
        // drawn as characters: marked like any other
        { "Wert&\tB", DT_SINGLELINE, rcLabel },
        { "Wert&\tB", 0, rcBox },
        { "Wert&\nB", DT_SINGLELINE, rcLabel },
        { "Wert&\nB", DT_SINGLELINE | DT_EXPANDTABS | DT_CENTER, rcLabel },
        { "A&&\nB", 0, rcBox },
        { "A&&\tB", DT_SINGLELINE | DT_EXPANDTABS, rcLabel },
        { "Wert&\nzwei", DT_CALCRECT, { 7, 5, 7, 5 } },
        { "Wert&\tB", DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT, { 7, 5, 7, 5 } },
    };
    for (const MarkedCase& c : cases)
        for (bool bOpaque : { false, true })
            ExpectMarkedLikeDrawTextA(c, bOpaque);
}
