// The plain-text engine with its own layout (the system switch off): pixels and results
// against DrawTextA on the same font, the ellipsis walks and the modified string, turned
// text, the disabled effect and the painters that draw through the entry.
#include "richtext_test_util.h"

#include "CExtPopupMenuWnd.h"
#include "ExtGlyphPaint.h"
#include "ExtPaintHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

struct DrawCase
{
    const char* s;
    UINT nFlags;
    RECT rc;
};

// Draws a case with DrawTextA and with the engine on two canvases.
void DrawBoth(const DrawCase& c, TextCanvas& system, TextCanvas& engine, int& nSystem,
              int& nEngine, RECT& rcSystem, RECT& rcEngine)
{
    rcSystem = c.rc;
    rcEngine = c.rc;
    nSystem = ::DrawTextA(system.hdc(), c.s, -1, &rcSystem, c.nFlags);
    nEngine = PlainTextEngine(0, engine.hdc(), c.s, -1, &rcEngine, c.nFlags);
}

// Draws a text wrapped into a rectangle of the given width at the given left edge with
// DrawTextA and with the engine, on a transparent or an opaque background: the same result
// and pixels, and measured, the same height and rectangle.
void ExpectWrappedLikeDrawTextA(const char* s, int nLeft, int nWidth, UINT nAlign, bool bOpaque,
                                int cx, int cy)
{
    TextCanvas system(cx, cy), engine(cx, cy);
    for (TextCanvas* p : { &system, &engine }) {
        ::SetBkMode(p->hdc(), bOpaque ? OPAQUE : TRANSPARENT);
        ::SetBkColor(p->hdc(), RGB(255, 255, 0));
    }
    RECT rcSystem = { nLeft, 1, nLeft + nWidth, cy }, rcEngine = rcSystem;
    const UINT nFlags = DT_WORDBREAK | nAlign;
    const int nSystem = ::DrawTextA(system.hdc(), s, -1, &rcSystem, nFlags);
    const int nEngine = PlainTextEngine(0, engine.hdc(), s, -1, &rcEngine, nFlags);
    EXPECT_EQ(nSystem, nEngine) << s << " in " << nWidth << " align " << nAlign;
    EXPECT_TRUE(engine.SameAs(system))
        << s << " in " << nWidth << " align " << nAlign << " opaque " << bOpaque << " system "
        << RectText(system.Ink()) << " engine " << RectText(engine.Ink());
    rcSystem = { nLeft, 1, nLeft + nWidth, 1 };
    rcEngine = rcSystem;
    const int nSystemCalc = ::DrawTextA(system.hdc(), s, -1, &rcSystem, nFlags | DT_CALCRECT);
    const int nEngineCalc =
        PlainTextEngine(0, engine.hdc(), s, -1, &rcEngine, nFlags | DT_CALCRECT);
    EXPECT_EQ(nSystemCalc, nEngineCalc) << s << " in " << nWidth;
    EXPECT_EQ(RectText(rcSystem), RectText(rcEngine))
        << s << " in " << nWidth << " align " << nAlign;
}

} // namespace

TEST(PlainEngine, DrawsAndMeasuresLikeDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const DrawCase cases[] = {
        { "Messwert", DT_SINGLELINE, { 4, 3, 150, 40 } },
        { "Messung &starten", DT_SINGLELINE, { 4, 3, 150, 40 } },
        { "Rechts", DT_SINGLELINE | DT_RIGHT, { 4, 3, 150, 40 } },
        { "Mitte", DT_SINGLELINE | DT_CENTER, { 4, 3, 150, 40 } },
        { "Unten", DT_SINGLELINE | DT_BOTTOM, { 4, 3, 150, 40 } },
        { "Zeile eins\nZeile zwei\n\nvierte", 0, { 4, 3, 150, 80 } },
        { "Zeile eins\nzwei", DT_CENTER, { 4, 3, 150, 80 } },
        { "Ein langer Satz mit vielen Worten", DT_WORDBREAK, { 5, 0, 90, 80 } },
        { "Tab\tStop\tEnde", DT_SINGLELINE | DT_EXPANDTABS, { 0, 0, 150, 20 } },
        { "A&&B &Cd", DT_SINGLELINE, { 0, 0, 150, 20 } },
        // every line underlines its own last prefixed character
        { "&Mess&wert\nund &Zeit\nohne", 0, { 0, 0, 150, 80 } },
        { "Zeile &eins\n  Zeile   &zwei", DT_CENTER | DT_CALCRECT, { 4, 3, 150, 3 } },
        { "Zeile eins\n\n  Zeile   zwei", DT_RIGHT | DT_CALCRECT, { 4, 3, 150, 3 } },
        { "A&B", DT_SINGLELINE | DT_NOPREFIX, { 0, 0, 150, 20 } },
        { "Abgeschnitten ist der Text", DT_SINGLELINE, { 2, 2, 60, 18 } },
        { "Breite", DT_CALCRECT | DT_SINGLELINE, { 7, 5, 7, 5 } },
        { "Zwei\nlange Zeilen", DT_CALCRECT, { 10, 10, 10, 10 } },
        { "Ein langer Satz mit vielen Worten", DT_CALCRECT | DT_WORDBREAK, { 0, 0, 85, 0 } },
    };
    for (const DrawCase& c : cases) {
        TextCanvas system(160, 84), engine(160, 84);
        int nSystem, nEngine;
        RECT rcSystem, rcEngine;
        DrawBoth(c, system, engine, nSystem, nEngine, rcSystem, rcEngine);
        EXPECT_EQ(nSystem, nEngine) << c.s;
        if ((c.nFlags & DT_CALCRECT) != 0) {
            EXPECT_TRUE(::EqualRect(&rcSystem, &rcEngine))
                << c.s << " " << RectText(rcSystem) << " " << RectText(rcEngine);
        } else {
            EXPECT_FALSE(Empty(engine.Ink())) << c.s;
        }
        EXPECT_TRUE(engine.SameAs(system)) << c.s << " system ink " << RectText(system.Ink())
                                           << " engine ink " << RectText(engine.Ink());
    }
}

TEST(PlainEngine, WordBreaksWhereDrawTextABreaks)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    // A word stays on its line only when the blank after it fits as well; the last word of
    // the text needs only its own room. Left-aligned, that blank stays on the line: opaque
    // text paints its background and the measured width counts it; centred and
    // right-aligned lines end before it. Widths on either side of where the rule decides.
    const char* arrTexts[] = { "Ein langer Satz mit vielen Worten", "Satz mit vielen",
                               "aaa bbb ccc ddd", "Wiii Wiii Wiii", "i i i i i i i i i i",
                               "Messung gestartet am Montag um zehn Uhr" };
    const int arrWidths[] = { 10, 14, 46, 48, 49, 50, 52, 53, 55, 60, 63, 83, 89, 90, 95 };
    const UINT arrAligns[] = { DT_LEFT, DT_CENTER, DT_RIGHT };
    for (const char* s : arrTexts)
        for (int nWidth : arrWidths)
            for (UINT nAlign : arrAligns)
                for (bool bOpaque : { false, true })
                    ExpectWrappedLikeDrawTextA(s, 2, nWidth, nAlign, bOpaque, 200, 180);
    // Written out for one text: 16-pixel lines, "Satz mit" needs the 52 pixels of
    // "Satz mit " to share a line.
    TextCanvas canvas(100, 100);
    ASSERT_EQ(48, canvas.TextWidth("Satz mit"));
    ASSERT_EQ(52, canvas.TextWidth("Satz mit "));
    for (const auto& c : { std::make_pair(51, 3 * 16), std::make_pair(52, 2 * 16) }) {
        RECT rc = { 0, 0, c.first, 0 };
        EXPECT_EQ(c.second, PlainTextEngine(0, canvas.hdc(), "Satz mit vielen", -1, &rc,
                                            DT_WORDBREAK | DT_CALCRECT)) << c.first;
    }
}

TEST(PlainEngine, WrapsBlankRunsNarrowRectanglesAndWideWordsAsDrawTextADoes)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    // Runs of blanks where a line is wrapped (kept on the line, dropped, or starting the
    // next line, which may then hold nothing but blanks), breaks after a hyphen inside a
    // word, rectangles narrower than a word or
    // a character, words wider than a centred or right-aligned line (odd and even widths),
    // and the rectangle written back when measuring. Pixels with a transparent and an opaque
    // background, the result, and the measured rectangle.
    const char* arrTexts[] = { "aaa     bbb ccc", "Satz   mit   vielen", "ab  cd", "Wort   ",
                               "   Wort", "a  b  c  d  e", "ab Unmoeglichlangeswort cd",
                               "Unmoeglichlangeswort", "Zeile  eins\n  Zeile   zwei",
                               "Mess&wert  und   &Zeit", "Mess-Wert-Anzeige",
                               "Soll-Wert  und -5 V" };
    const int arrWidths[] = { 1, 3, 5, 8, 10, 15, 20, 23, 29, 30, 31, 37, 41, 50, 69, 70, 141 };
    const UINT arrAligns[] = { DT_LEFT, DT_CENTER, DT_RIGHT };
    for (const char* s : arrTexts)
        for (int nWidth : arrWidths)
            for (UINT nAlign : arrAligns)
                for (bool bOpaque : { false, true })
                    ExpectWrappedLikeDrawTextA(s, 60, nWidth, nAlign, bOpaque, 240, 200);
    // Written out for one text (4-pixel blanks, 16-pixel lines): in 30 pixels, left-aligned
    // "aaa  " keeps the two blanks that fit, the third is dropped, the last two make a line
    // of their own before "bbb " and "ccc"; the widest line, "aaa  ", is 29 pixels.
    TextCanvas canvas(100, 100);
    ASSERT_EQ(29, canvas.TextWidth("aaa  "));
    RECT rc = { 0, 0, 30, 0 };
    EXPECT_EQ(4 * 16, PlainTextEngine(0, canvas.hdc(), "aaa     bbb ccc", -1, &rc,
                                      DT_WORDBREAK | DT_CALCRECT));
    EXPECT_EQ(RectText(RECT{ 0, 0, 29, 4 * 16 }), RectText(rc));
}

TEST(PlainEngine, OpaqueBackgroundAndTheOffscreenCopyKeepWhatIsAround)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    // A plain target takes the thread's kept surface; one in the advanced graphics mode gets
    // a memory DC of its own.
    for (bool bAdvanced : { false, true }) {
        TextCanvas system(120, 30), engine(120, 30);
        for (TextCanvas* p : { &system, &engine }) {
            p->Fill(RGB(0, 128, 0));
            ::SetBkMode(p->hdc(), OPAQUE);
            ::SetBkColor(p->hdc(), RGB(255, 255, 0));
            ::SetTextColor(p->hdc(), RGB(0, 0, 255));
            if (bAdvanced)
                ::SetGraphicsMode(p->hdc(), GM_ADVANCED);
        }
        RECT rc = { 10, 5, 100, 25 };
        ::DrawTextA(system.hdc(), "Hintergrund", -1, &rc, DT_SINGLELINE);
        rc = { 10, 5, 100, 25 };
        PlainTextEngine(0, engine.hdc(), "Hintergrund", -1, &rc, DT_SINGLELINE);
        EXPECT_TRUE(engine.SameAs(system)) << bAdvanced;
        EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 120, 30 }))) << bAdvanced;
        EXPECT_EQ(RGB(0, 128, 0), engine.At(5, 5)) << bAdvanced;
        EXPECT_EQ(RGB(0, 128, 0), engine.At(110, 20)) << bAdvanced;
    }
}

TEST(PlainEngine, TheThreadsSurfaceIsGivenBackAfterALargeTextAndKeptForSmallOnes)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    // A text over 3000 x 600 pixels: drawn, and the 7 MB surface it needed is not kept.
    TextCanvas large(3000, 600);
    RECT rc = { 0, 0, 3000, 600 };
    PlainTextEngine(0, large.hdc(), "Gro\xDF" "e Fl\xE4" "che", -1, &rc, DT_SINGLELINE);
    EXPECT_FALSE(Empty(large.Ink()));
    SIZE size = RichTextOffscreenSurfaceSize();
    EXPECT_EQ(0, size.cx);
    EXPECT_EQ(0, size.cy);
    // A label of 100 x 20 gets a surface of its size, which a smaller one then reuses.
    TextCanvas small(120, 30);
    rc = { 10, 5, 110, 25 };
    PlainTextEngine(0, small.hdc(), "Beschriftung", -1, &rc, DT_SINGLELINE);
    EXPECT_FALSE(Empty(small.Ink()));
    size = RichTextOffscreenSurfaceSize();
    EXPECT_EQ(100, size.cx);
    EXPECT_EQ(20, size.cy);
    rc = { 0, 0, 50, 10 };
    PlainTextEngine(0, small.hdc(), "Wert", -1, &rc, DT_SINGLELINE);
    size = RichTextOffscreenSurfaceSize();
    EXPECT_EQ(100, size.cx);
    EXPECT_EQ(20, size.cy);
}

TEST(PlainEngine, ResultAndRectangleRules)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas canvas(200, 100);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(canvas.hdc(), &tm);
    const int h = tm.tmHeight;
    // DT_VCENTER: the distance from the rectangle's top to the text's bottom.
    RECT rc = { 0, 10, 200, 10 + 3 * h };
    EXPECT_EQ(h + (3 * h - h) / 2, PlainTextEngine(0, canvas.hdc(), "Mitte", -1, &rc,
                                                   DT_SINGLELINE | DT_VCENTER));
    // DT_CALCRECT with DT_CENTER: the left edge stays; with the content flag the laid-out
    // rectangle comes back unchanged.
    const int w = canvas.TextWidth("Mitte");
    rc = { 20, 0, 200, 50 };
    EXPECT_EQ(h, PlainTextEngine(0, canvas.hdc(), "Mitte", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_CENTER));
    EXPECT_EQ(RectText(RECT{ 20, 0, 20 + w, h }), RectText(rc));
    rc = { 20, 0, 200, 50 };
    PlainTextEngine(0, canvas.hdc(), "Mitte", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_CENTER,
                    RDT_CALC_CONTENT_RECT);
    EXPECT_EQ(RectText(RECT{ 20 + (180 - w) / 2, 0, 20 + (180 - w) / 2 + w, h }), RectText(rc));
    // A null rectangle draws into the clip box and writes nothing back.
    EXPECT_EQ(h, PlainTextEngine(0, canvas.hdc(), "Ohne", -1, nullptr, DT_SINGLELINE));
    EXPECT_FALSE(Empty(canvas.Ink()));
    // Text taller than the rectangle stays at the top under DT_VCENTER.
    TextCanvas small(100, 40);
    rc = { 0, 10, 100, 14 };
    PlainTextEngine(0, small.hdc(), "Hoch", -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    EXPECT_GE(small.Ink().top, 10);
}

// ---- ellipsis -------------------------------------------------------------------------------

namespace {

// The text DrawTextA and the engine write back under DT_MODIFYSTRING, and the ink each draws.
struct EllipsisResult
{
    std::string strSystem, strEngine;
    RECT inkSystem, inkEngine;
};

EllipsisResult DrawEllipsis(const char* s, UINT nFlags, const RECT& rc)
{
    EllipsisResult r;
    TextCanvas system(200, 60), engine(200, 60);
    char bufSystem[128] = {}, bufEngine[128] = {};
    std::strcpy(bufSystem, s);
    std::strcpy(bufEngine, s);
    RECT rcSystem = rc, rcEngine = rc;
    ::DrawTextA(system.hdc(), bufSystem, -1, &rcSystem, nFlags | DT_MODIFYSTRING);
    PlainTextEngine(0, engine.hdc(), bufEngine, -1, &rcEngine, nFlags | DT_MODIFYSTRING);
    r.strSystem = bufSystem;
    r.strEngine = bufEngine;
    r.inkSystem = system.Ink();
    r.inkEngine = engine.Ink();
    return r;
}

} // namespace

TEST(PlainEngineEllipsis, WalksGiveTheTextsAndWidthsOfDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const DrawCase cases[] = {
        { "Messung gestartet am Montag", DT_SINGLELINE | DT_END_ELLIPSIS, { 0, 0, 90, 20 } },
        { "Messung gestartet am Montag", DT_SINGLELINE | DT_END_ELLIPSIS, { 0, 0, 61, 20 } },
        { "Kurz", DT_SINGLELINE | DT_END_ELLIPSIS, { 0, 0, 90, 20 } },
        { "Messung gestartet am Montag", DT_SINGLELINE | DT_WORD_ELLIPSIS, { 0, 0, 90, 20 } },
        { "C:\\Programme\\Telv\\Daten\\messung.telv", DT_SINGLELINE | DT_PATH_ELLIPSIS, { 0, 0, 150, 20 } },
        { "C:\\Programme\\Telv\\Daten\\messung.telv", DT_SINGLELINE | DT_PATH_ELLIPSIS, { 0, 0, 110, 20 } },
    };
    for (const DrawCase& c : cases) {
        const EllipsisResult r = DrawEllipsis(c.s, c.nFlags, c.rc);
        EXPECT_EQ(r.strSystem, r.strEngine) << c.s << " in " << c.rc.right;
        EXPECT_EQ(r.inkSystem.right - r.inkSystem.left, r.inkEngine.right - r.inkEngine.left)
            << c.s << " in " << c.rc.right;
    }
    // Word breaks with the end ellipsis: a word too long for a line that is not the last
    // stays whole in the text (the rectangle clips it), with the blank after it, so the
    // text breaks into as many lines as DrawTextA draws.
    const struct
    {
        DrawCase c;
        const char* strExpected;
        int nLines;
    } wrapped[] = {
        { { "Unmoeglichlangeswort und mehr", DT_WORDBREAK | DT_END_ELLIPSIS, { 0, 0, 60, 60 } },
          "Unmoeglichlangeswort und mehr", 2 },
        { { "Unmoeglichlangeswort und mehr", DT_WORDBREAK | DT_END_ELLIPSIS, { 0, 0, 60, 16 } },
          "Unmoeglichlangeswort und mehr", 2 },
        { { "Ein Unmoeglichlangeswort steht in einem langen Satz", DT_WORDBREAK | DT_END_ELLIPSIS,
            { 0, 0, 60, 110 } },
          "Ein Unmoeglichlangeswort steht in einem langen Satz", 6 },
        { { "Das Unmoeglichlangeswort und noch ein Unmoeglichlangeswort am Ende",
            DT_WORDBREAK | DT_END_ELLIPSIS, { 0, 0, 70, 110 } },
          "Das Unmoeglichlangeswort und noch ein Unmoeglichlangeswort am Ende", 6 },
        { { "Erste Zeile\nUnmoeglichlangeswort und mehr", DT_WORDBREAK | DT_END_ELLIPSIS,
            { 0, 0, 60, 110 } },
          "Erste Zeile\nUnmoeglichlangeswort und mehr", 4 },
    };
    for (const auto& w : wrapped) {
        TextCanvas system(200, 110), engine(200, 110);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(engine.hdc(), &tm);
        char bufSystem[128] = {}, bufEngine[128] = {};
        std::strcpy(bufSystem, w.c.s);
        std::strcpy(bufEngine, w.c.s);
        RECT rcSystem = w.c.rc, rcEngine = w.c.rc;
        const int nSystem = ::DrawTextA(system.hdc(), bufSystem, -1, &rcSystem,
                                        w.c.nFlags | DT_MODIFYSTRING);
        const int nEngine = PlainTextEngine(0, engine.hdc(), bufEngine, -1, &rcEngine,
                                            w.c.nFlags | DT_MODIFYSTRING);
        EXPECT_STREQ(w.strExpected, bufSystem) << w.c.s;
        EXPECT_STREQ(w.strExpected, bufEngine) << w.c.s;
        EXPECT_EQ(w.nLines * tm.tmHeight, nSystem) << w.c.s;
        EXPECT_EQ(w.nLines * tm.tmHeight, nEngine) << w.c.s;
        EXPECT_TRUE(engine.SameAs(system)) << w.c.s;
    }
}

TEST(PlainEngineEllipsis, WordAndEndEllipsisUnderWordBreaksDrawTheLinesOfDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    // Lines are broken first and then shortened: a word shortened with dots stays on its
    // own line instead of moving up beside the word before it.
    const struct { const char* s; int arrWidths[6]; } cases[] = {
        { "Ein langer Satz mit vielen Worten", { 23, 29, 32, 38, 41, 44 } },
        { "Messung gestartet am Montag um zehn Uhr", { 23, 29, 38, 41, 47, 56 } },
        { "Ein Unmoeglichlangeswort steht in einem langen Satz", { 29, 32, 41, 44, 47, 50 } },
        { "Kurz Unmoeglichlangeswort", { 29, 35, 41, 50, 59, 68 } },
    };
    for (UINT nEllipsis : { UINT(DT_WORD_ELLIPSIS), UINT(DT_END_ELLIPSIS) })
        for (const auto& c : cases)
            for (int nWidth : c.arrWidths) {
                TextCanvas system(200, 180), engine(200, 180);
                RECT rcSystem = { 0, 0, nWidth, 180 }, rcEngine = rcSystem;
                const UINT nFlags = DT_WORDBREAK | nEllipsis;
                const int nSystem = ::DrawTextA(system.hdc(), c.s, -1, &rcSystem, nFlags);
                const int nEngine = PlainTextEngine(0, engine.hdc(), c.s, -1, &rcEngine, nFlags);
                EXPECT_EQ(nSystem, nEngine) << c.s << " in " << nWidth << " flags " << nFlags;
                EXPECT_TRUE(engine.SameAs(system))
                    << c.s << " in " << nWidth << " flags " << nFlags << " system "
                    << RectText(system.Ink()) << " engine " << RectText(engine.Ink());
            }
    // The text written back has its blanks where the lines were wrapped: the long word in
    // the shortened form DrawTextA gives it on a line of its own.
    TextCanvas canvas(200, 60);
    char strWord[64] = "Unmoeglichlangeswort";
    RECT rc = { 0, 0, 60, 20 };
    ::DrawTextA(canvas.hdc(), strWord, -1, &rc, DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
    ASSERT_STREQ("Unmoeg...", strWord);
    char buf[64] = "Unmoeglichlangeswort und mehr";
    rc = { 0, 0, 60, 60 };
    PlainTextEngine(0, canvas.hdc(), buf, -1, &rc, DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_STREQ("Unmoeg... und mehr", buf);
}

TEST(PlainEngineEllipsis, EndEllipsisKeepsWhatEndsBeforeTheDotsAndDrawsIt)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas canvas(200, 40);
    const char* s = "Abcdefghij";
    // Widths of the prefixes: the rectangle ends inside "f"; "e" fits and makes room for the
    // dots, the characters before it stay while they end before the room for the dots.
    const int nDots = canvas.TextWidth("...");
    auto prefixWidth = [&](int n) { return canvas.TextWidth(std::string(s, n).c_str()); };
    const int nRight = prefixWidth(6) - 1;
    std::string strExpected;
    {
        // Expected: the last character that ends at or before nRight is dropped (the dots'
        // place); before it, characters that end at or before nRight - width("...") stay.
        int nLastFits = 0;
        for (int n = 1; n <= 10; ++n)
            if (prefixWidth(n) <= nRight)
                nLastFits = n;
        int nKeep = 0;
        for (int n = 1; n < nLastFits; ++n)
            if (prefixWidth(n) <= nRight - nDots)
                nKeep = n;
        strExpected = std::string(s, nKeep) + "...";
    }
    char buf[32] = {};
    std::strcpy(buf, s);
    RECT rc = { 0, 0, nRight, 20 };
    const int nResult = PlainTextEngine(0, canvas.hdc(), buf, -1, &rc,
                                        DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(strExpected, std::string(buf));
    EXPECT_GT(nResult, 0);
    // The ink ends where the rebuilt text ends.
    const RECT ink = canvas.Ink();
    EXPECT_LE(ink.right, canvas.TextWidth(strExpected.c_str()));
    EXPECT_GE(ink.right, canvas.TextWidth(strExpected.c_str()) - 3);
}

TEST(PlainEngineEllipsis, ModifiedStringEdgeCases)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas canvas(200, 60);
    // Narrower than the first character: nothing drawn, 0, an empty string.
    char buf[32] = "Wort";
    RECT rc = { 0, 0, 3, 20 };
    EXPECT_EQ(0, PlainTextEngine(0, canvas.hdc(), buf, -1, &rc,
                                 DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING));
    EXPECT_STREQ("", buf);
    EXPECT_TRUE(Empty(canvas.Ink()));
    // Measuring writes the shortened text but answers the unshortened rectangle.
    char buf2[40] = "Messung gestartet am Montag";
    rc = { 0, 0, 90, 20 };
    const int nHeight = PlainTextEngine(0, canvas.hdc(), buf2, -1, &rc,
                                        DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(canvas.TextWidth("Messung gestartet am Montag"), rc.right - rc.left);
    EXPECT_GT(nHeight, 0);
    EXPECT_LT(std::strlen(buf2), std::strlen("Messung gestartet am Montag"));
    EXPECT_EQ(std::string("..."), std::string(buf2).substr(std::strlen(buf2) - 3));
    // The buffer is zero-filled past the new text up to the old length.
    for (size_t i = std::strlen(buf2); i < std::strlen("Messung gestartet am Montag"); ++i)
        EXPECT_EQ(0, buf2[i]) << i;
    // A literal ampersand comes back doubled from the end walk.
    char buf3[40] = "A&&B ist lang genug";
    rc = { 0, 0, 50, 20 };
    PlainTextEngine(0, canvas.hdc(), buf3, -1, &rc, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(std::string("A&&B"), std::string(buf3).substr(0, 4));
    // Fewer than two separators: the path walk leaves the text as it is.
    char buf4[40] = "C:\\datei.telv ist lang";
    rc = { 0, 0, 40, 20 };
    PlainTextEngine(0, canvas.hdc(), buf4, -1, &rc, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_STREQ("C:\\datei.telv ist lang", buf4);
}

TEST(PlainEngineEllipsis, ModifiedStringStaysWithinTheCallersAllowance)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas canvas(200, 40);
    // "iiiiWW" in the width of "iiiiW": the last "W" ends past the edge, the first makes
    // room for the dots, so the shown text "iiii..." is one byte longer than the text.
    ASSERT_GE(canvas.TextWidth("W"), canvas.TextWidth("..."));
    const RECT rcNarrow = { 0, 0, canvas.TextWidth("iiiiW"), 20 };
    const UINT nFlags = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    TextCanvas system(200, 40);
    char bufSystem[32] = "iiiiWW";
    RECT rc = rcNarrow;
    ::DrawTextA(system.hdc(), bufSystem, -1, &rc, nFlags);
    ASSERT_STREQ("iiii...", bufSystem);
    // The caller's buffer holds "iiiiWW" and four bytes more, as DrawText asks: the
    // shortened text and its zero fit there and are written; the bytes behind the allowance
    // are never touched.
    char buf[16];
    std::memset(buf, '#', sizeof(buf));
    std::memcpy(buf, "iiiiWW", 7);
    rc = rcNarrow;
    EXPECT_GT(PlainTextEngine(0, canvas.hdc(), buf, -1, &rc, nFlags), 0);
    EXPECT_STREQ("iiii...", buf);
    for (size_t i = 6 + 4; i < sizeof(buf); ++i)
        EXPECT_EQ('#', buf[i]) << i;
    EXPECT_TRUE(canvas.SameAs(system));

    // A counted text: the new text and its zero land within the counted bytes, the rest of
    // them zero-filled, and what follows the count is left alone.
    char counted[40] = "Messung gestartet am Montag|Rest";
    const int nCount = 27;
    char bufExpected[64] = "Messung gestartet am Montag";
    TextCanvas system2(200, 40), engine2(200, 40);
    rc = { 0, 0, 90, 20 };
    ::DrawTextA(system2.hdc(), bufExpected, -1, &rc, nFlags);
    ASSERT_LT(std::strlen(bufExpected), size_t(nCount));
    rc = { 0, 0, 90, 20 };
    PlainTextEngine(0, engine2.hdc(), counted, nCount, &rc, nFlags);
    EXPECT_STREQ(bufExpected, counted);
    for (int i = static_cast<int>(std::strlen(bufExpected)); i < nCount; ++i)
        EXPECT_EQ(0, counted[i]) << i;
    EXPECT_STREQ("|Rest", counted + nCount);
    EXPECT_TRUE(engine2.SameAs(system2));

    // A counted text of 5 bytes ("iiiiW" of the buffer) has an allowance of 9: the shown
    // text is written there, nothing behind it.
    std::memset(buf, '#', sizeof(buf));
    std::memcpy(buf, "iiiiWW", 6);
    rc = { 0, 0, canvas.TextWidth("iiii"), 20 };
    PlainTextEngine(0, canvas.hdc(), buf, 5, &rc, nFlags);
    EXPECT_EQ(0, buf[std::strlen(buf)]);
    EXPECT_LE(std::strlen(buf), size_t(8));
    EXPECT_EQ(std::string("..."), std::string(buf).substr(std::strlen(buf) - 3));
    for (size_t i = 5 + 4; i < sizeof(buf); ++i)
        EXPECT_EQ('#', buf[i]) << i;
    // Through the entry with the system switch off the same rules hold.
    std::memset(buf, '#', sizeof(buf));
    std::memcpy(buf, "iiiiWW", 7);
    rc = rcNarrow;
    RichDrawTextAuto(canvas.hdc(), buf, -1, &rc, nFlags);
    EXPECT_STREQ("iiii...", buf);
    EXPECT_EQ('#', buf[10]);
}

TEST(PlainEngineEllipsis, LinesUnderEndAndWordEllipsis)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas canvas(200, 60);
    // End ellipsis: only the last line gets the dots; word ellipsis: every line.
    char buf[64] = "Erste lange Zeile\nZweite lange Zeile";
    RECT rc = { 0, 0, 60, 60 };
    PlainTextEngine(0, canvas.hdc(), buf, -1, &rc, DT_END_ELLIPSIS | DT_MODIFYSTRING);
    std::string s = buf;
    const size_t nBreak = s.find('\n');
    ASSERT_NE(std::string::npos, nBreak);
    EXPECT_EQ(std::string::npos, s.substr(0, nBreak).find("...")) << s;
    EXPECT_EQ("...", s.substr(s.size() - 3)) << s;
    char buf2[64] = "Erste lange Zeile\nZweite lange Zeile";
    rc = { 0, 0, 60, 60 };
    PlainTextEngine(0, canvas.hdc(), buf2, -1, &rc, DT_WORD_ELLIPSIS | DT_MODIFYSTRING);
    s = buf2;
    EXPECT_EQ("...", s.substr(s.find('\n') - 3, 3)) << s;
    EXPECT_EQ("...", s.substr(s.size() - 3)) << s;
}

// ---- turned, themed and disabled text -------------------------------------------------

TEST(PlainEngineTurned, QuarterTurnsSwapTheExtentsAndReadFromTheirStart)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas upright(120, 120);
    RECT rc = { 10, 10, 110, 110 };
    PlainTextEngine(0, upright.hdc(), "Wiiiiii", -1, &rc, DT_SINGLELINE);
    const RECT ink0 = upright.Ink();
    const int cx = ink0.right - ink0.left, cy = ink0.bottom - ink0.top;
    // The heavy "W" marks where reading starts: left at 0, bottom at 90 (reading upwards),
    // top at 270 (reading downwards), right at 180.
    const struct { int nAngle; bool bSwapped; int nStartSide; } cases[] = {
        { 90, true, 3 }, { 270, true, 1 }, { 180, false, 2 }, { -90, true, 1 }, { 450, true, 3 },
    };
    for (const auto& c : cases) {
        TextCanvas canvas(120, 120);
        rc = { 10, 10, 110, 110 };
        PlainTextEngine(c.nAngle, canvas.hdc(), "Wiiiiii", -1, &rc, DT_SINGLELINE);
        const RECT ink = canvas.Ink();
        const int w = ink.right - ink.left, h = ink.bottom - ink.top;
        EXPECT_NEAR(c.bSwapped ? cy : cx, w, 2) << c.nAngle;
        EXPECT_NEAR(c.bSwapped ? cx : cy, h, 2) << c.nAngle;
        // Count ink in the two halves along the line.
        int nFirst = 0, nSecond = 0;
        for (int y = ink.top; y < ink.bottom; ++y)
            for (int x = ink.left; x < ink.right; ++x) {
                if (canvas.At(x, y) == RGB(255, 255, 255))
                    continue;
                const bool bSecondHalf = c.bSwapped ? (y >= (ink.top + ink.bottom) / 2)
                                                    : (x >= (ink.left + ink.right) / 2);
                (bSecondHalf ? nSecond : nFirst)++;
            }
        // Side 1 top/left half, 2 right, 3 bottom: the heavy end is where reading starts.
        const bool bStartInSecond = c.nStartSide == 2 || c.nStartSide == 3;
        EXPECT_GT(bStartInSecond ? nSecond : nFirst, bStartInSecond ? nFirst : nSecond) << c.nAngle;
        // Measuring answers the turned extents.
        RECT rcCalc = { 0, 0, 0, 0 };
        PlainTextEngine(c.nAngle, canvas.hdc(), "Wiiiiii", -1, &rcCalc, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_EQ(c.bSwapped ? upright.TextWidth("Wiiiiii") : 0,
                  c.bSwapped ? rcCalc.bottom - rcCalc.top : 0) << c.nAngle;
    }
}

TEST(PlainEngineDisabled, TwoPassesInTheHighlightAndShadowColours)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    DRAWSTATETEXTDATA data;
    data.m_clrHighlight = RGB(255, 0, 0);
    data.m_clrShadow = RGB(0, 0, 255);
    data.m_ptHighlightOffset = { 0, 0 };
    data.m_ptShadowOffset = { 2, 2 };
    for (int nAngle : { 0, 90 }) {
        TextCanvas canvas(100, 100);
        RECT rc = { 10, 10, 90, 90 };
        PlainTextEngine(nAngle, canvas.hdc(), "Aus", -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                        0, nullptr, nullptr, 0, 0, 0, nullptr, &data);
        const RECT red = canvas.BoundsOf(RGB(255, 0, 0), RECT{ 0, 0, 100, 100 });
        const RECT blue = canvas.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 100, 100 });
        ASSERT_FALSE(Empty(red)) << nAngle;
        ASSERT_FALSE(Empty(blue)) << nAngle;
        // The shadow pass covers part of the highlight pass; its box ends 2 pixels further.
        EXPECT_EQ(red.right + 2, blue.right) << nAngle;
        EXPECT_EQ(red.bottom + 2, blue.bottom) << nAngle;
    }
}

TEST(PlainEngineRightToLeft, ReadingRightToLeftDrawsTheVisualOrder)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    // Letters count as left-to-right, so words keep their order; the controls of the test
    // classification are removed before drawing.
    TextCanvas rtl(160, 30), ltr(160, 30);
    RECT rc = { 0, 0, 160, 30 };
    PlainTextEngine(0, rtl.hdc(), "abc [def]", -1, &rc, DT_SINGLELINE | DT_RTLREADING);
    rc = { 0, 0, 160, 30 };
    PlainTextEngine(0, ltr.hdc(), "abc def", -1, &rc, DT_SINGLELINE);
    EXPECT_TRUE(rtl.SameAs(ltr));
    // German letters and the degree sign stay where they are, on one line and on several;
    // the control is still taken out.
    const struct { const char* strIn; const char* strShown; UINT nFlags; } cases[] = {
        { "Gr\xF6\xDF" "e [12 \xB0" "C]", "Gr\xF6\xDF" "e 12 \xB0" "C", DT_SINGLELINE },
        { "Ma\xDF und Gewicht", "Ma\xDF und Gewicht", DT_SINGLELINE },
        { "T\xFCr\n\xC4nderung", "T\xFCr\n\xC4nderung", 0 },
    };
    for (const auto& c : cases) {
        TextCanvas shown(160, 40), expected(160, 40);
        rc = { 0, 0, 160, 40 };
        const int nShown = PlainTextEngine(0, shown.hdc(), c.strIn, -1, &rc,
                                           c.nFlags | DT_RTLREADING);
        rc = { 0, 0, 160, 40 };
        const int nExpected = ::DrawTextA(expected.hdc(), c.strShown, -1, &rc, c.nFlags);
        EXPECT_EQ(nExpected, nShown) << c.strShown;
        EXPECT_TRUE(shown.SameAs(expected)) << c.strShown << " shown " << RectText(shown.Ink())
                                            << " expected " << RectText(expected.Ink());
    }
}

// ---- painters that draw their texts through the entry ---------------------------------


TEST(RichTextCallers, HeaderGroupBoxAndCheckBoxTextsGoThroughTheEntry)
{
    RecordingDetectorScope scope;
    std::vector<std::string>& seen = RecordingDetectorScope::Texts();
    ReadyManager<CExtPaintManager> pm;
    TextCanvas canvas(200, 60);
    seen.clear();
    ExtPaintGroupBoxCaption(&pm.pm, canvas.dc(), "Gruppe", RGB(200, 0, 0), nullptr,
                            DT_LEFT | DT_TOP | DT_SINGLELINE, true, RECT{ 0, 0, 200, 20 }, nullptr);
    EXPECT_EQ(std::vector<std::string>{ "Gruppe" }, seen);
    EXPECT_FALSE(Empty(canvas.BoundsOf(RGB(200, 0, 0), RECT{ 0, 0, 200, 20 })));

    seen.clear();
    EXTHEADERITEMREQUEST req = {};
    req.m_pDC = &canvas.dc();
    req.m_rcItem = req.m_rcItemEntire = RECT{ 0, 20, 200, 40 };
    req.m_rcText = RECT{ 4, 20, 190, 40 };
    req.m_strText = "Spalte";
    ExtPaintHeaderItem(&pm.pm, req);
    EXPECT_EQ(std::vector<std::string>{ "Spalte" }, seen);

    seen.clear();
    PAINTCHECKRADIODATA data(nullptr, 0, RECT{ 0, 40, 200, 60 }, "Ankreuzen", nullptr, 0, false,
                             false, false, false, true, false);
    SIZE box = { 13, 13 };
    RECT rcFocus = {};
    pm.pm.PaintCheckRadioText(canvas.dc(), data, box, rcFocus);
    ASSERT_FALSE(seen.empty());
    for (const std::string& s : seen)
        EXPECT_EQ("Ankreuzen", s);
}

TEST(RichTextCallers, MenuTextsCaptionsAndTextInARectangleGoThroughTheEntry)
{
    RecordingDetectorScope scope;
    std::vector<std::string>& seen = RecordingDetectorScope::Texts();
    ReadyManager<CExtPaintManager> pm;
    TextCanvas canvas(240, 100);
    // A menu item's text is measured and drawn through the entry, and so is the text of the
    // field it hosts.
    const RECT rcItem = { 0, 0, 240, 24 };
    PAINTMENUITEMDATA data(nullptr, rcItem, rcItem, 26, "Datei", "", nullptr, false, false,
                           false, false, false, true, false, false, false, 0);
    data.m_rcInPlaceWnd = RECT{ 120, 2, 230, 22 };
    data.m_strInPlaceText = "Feldtext";
    seen.clear();
    pm.pm.PaintMenuItem(canvas.dc(), data);
    EXPECT_EQ(2, std::count(seen.begin(), seen.end(), std::string("Datei")));
    EXPECT_EQ(1, std::count(seen.begin(), seen.end(), std::string("Feldtext")));

    const struct { const char* strText; std::function<void()> paint; } cases[] = {
        { "Titel", [&] { pm.pm.PaintMenuCaption(canvas.dc(), RECT{ 0, 30, 240, 50 }, "Titel"); } },
        { "Im Rechteck", [&] { pm.pm.PaintTextInRect(canvas.dc(), RECT{ 0, 60, 240, 80 }, "Im Rechteck"); } },
    };
    for (const auto& c : cases) {
        seen.clear();
        c.paint();
        EXPECT_EQ(std::vector<std::string>{ c.strText }, seen) << c.strText;
    }
    EXPECT_FALSE(Empty(canvas.Ink()));
}

TEST(RichTextCallers, TurnedTextsAndMenuItemMeasuresGoThroughTheEntry)
{
    RecordingDetectorScope scope;
    std::vector<std::string>& seen = RecordingDetectorScope::Texts();
    // The painters' turned text: reading downwards at 270 degrees, upwards at 90, taller
    // than wide either way.
    for (int nAngle : { 90, 270 }) {
        TextCanvas canvas(40, 120);
        seen.clear();
        extpaint::DrawTextAngle(canvas.hdc(), "Seite", RECT{ 5, 5, 35, 115 },
                                DT_SINGLELINE | DT_VCENTER, nAngle);
        EXPECT_EQ(std::vector<std::string>{ "Seite" }, seen) << nAngle;
        const RECT ink = canvas.Ink();
        EXPECT_GT(ink.bottom - ink.top, ink.right - ink.left) << nAngle;
    }
    // A menu item is measured by the text drawing that paints it: the text with its
    // accelerator (prefix characters taken out) on one line, the extended text below it.
    CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
    CExtPopupMenuWnd::MENUITEMDATA item;
    item.m_nCmdID = 100;
    item.m_sText = "\xD6&ffnen";
    item.m_sAccelText = "Strg+O";
    item.m_sExtendedText = "Eine Datei\nw\xE4hlen";
    seen.clear();
    pMenu->MeasureItem(item);
    EXPECT_EQ((std::vector<std::string>{ "\xD6" "ffnenStrg+O", "Eine Datei\nw\xE4hlen" }), seen);
    EXPECT_GT(item.m_nMeasuredWidth, 0);
    delete pMenu;
}
