// The plain engine's texts drawn and measured through the rich document passes (lines broken
// at line feeds and where DrawText wraps them, mnemonic prefixes, shortened with an ellipsis or
// not): upright, DrawTextA's pixels, results and measured rectangles on the same font, on a
// transparent and on an opaque background, and the values worked out by hand for a few of them;
// turned, the pixels, results and rectangles worked out by hand.
#include "richtext_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct PlainRoadCase
{
    const char* strText;
    UINT nFlags;
    RECT rc;
};

// Draws (or measures) the case with DrawTextA and with the engine on two canvases of the same
// background: result, measured rectangle and every pixel must agree.
void ExpectLikeDrawTextA(const PlainRoadCase& c, bool bOpaque, int cy = 90)
{
    SCOPED_TRACE(std::string(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in " + RectText(c.rc)
                 + (bOpaque ? " opaque" : " transparent"));
    TextCanvas system(220, cy), engine(220, cy);
    PrepareTextCanvas(system, bOpaque);
    PrepareTextCanvas(engine, bOpaque);
    RECT rcSystem = c.rc, rcEngine = c.rc;
    const int nSystem = ::DrawTextA(system.hdc(), c.strText, -1, &rcSystem, c.nFlags);
    const int nEngine = PlainTextEngine(0, engine.hdc(), c.strText, -1, &rcEngine, c.nFlags);
    ExpectAnsweredAsDrawTextA(system, engine, nSystem, nEngine, rcSystem, rcEngine);
    // Something shows: ink unless the text is nothing but line feeds and blanks; the blanks'
    // background on an opaque one.
    if ((c.nFlags & DT_CALCRECT) == 0) {
        const size_t nLength = std::strlen(c.strText);
        if (std::strspn(c.strText, "\r\n \t") < nLength) {
            EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, cy })));
        } else if (bOpaque && std::strspn(c.strText, "\r\n\t") < nLength) {
            EXPECT_FALSE(Empty(engine.BoundsOf(RGB(255, 255, 0), RECT{ 0, 0, 220, cy })));
        }
    }
}

} // namespace

TEST(PlainDocumentPasses, TextsDrawAndMeasureAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcLabel = { 6, 4, 160, 40 };
    const RECT rcBox = { 6, 4, 200, 86 };
    const PlainRoadCase cases[] = {
        // single lines: every alignment along and across the line
        { "Kanal 12", DT_SINGLELINE, rcLabel },
        { "Kanal 12", DT_SINGLELINE | DT_CENTER, rcLabel },
        { "Kanal 12", DT_SINGLELINE | DT_RIGHT, rcLabel },
        { "Kanal 12", DT_SINGLELINE | DT_VCENTER, rcLabel },
        { "Kanal 12", DT_SINGLELINE | DT_VCENTER | DT_CENTER, rcLabel },
        { "Kanal 12", DT_SINGLELINE | DT_VCENTER | DT_RIGHT, rcLabel },
        { "Kanal 12", DT_SINGLELINE | DT_BOTTOM, rcLabel },
        { "Kanal 12", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, rcLabel },
        { "Kanal 12", DT_SINGLELINE | DT_VCENTER | DT_NOCLIP, rcLabel },
        // blanks kept as they are, national letters, a literal ampersand
        { "  Mess   wert  ", DT_SINGLELINE | DT_CENTER, rcLabel },
        { "Gro\xDF" "e Fl\xE4" "che 5 \xB0" "C", DT_SINGLELINE | DT_VCENTER, rcLabel },
        { "A&B", DT_SINGLELINE | DT_NOPREFIX, rcLabel },
        // longer than the rectangle: clipped, or drawn past it without clipping
        { "Ein Text, der nicht in das Feld passt", DT_SINGLELINE | DT_VCENTER, { 6, 4, 90, 30 } },
        { "Ein Text, der nicht in das Feld passt", DT_SINGLELINE | DT_NOCLIP, { 6, 4, 90, 30 } },
        // a text of more than 128 bytes
        { "Messung 1 Messung 2 Messung 3 Messung 4 Messung 5 Messung 6 Messung 7 Messung 8 "
          "Messung 9 Messung 10 Messung 11 Messung 12 Messung 13 Messung 14 Messung 15",
          DT_SINGLELINE | DT_VCENTER, rcLabel },
        { "Messung 1 Messung 2 Messung 3 Messung 4 Messung 5\nMessung 6 Messung 7 Messung 8 "
          "Messung 9 Messung 10\nMessung 11 Messung 12 Messung 13 Messung 14 Messung 15", DT_NOCLIP, rcBox },
        { "Ein Text, der nicht passt", DT_SINGLELINE | DT_CENTER, { 6, 4, 90, 30 } },
        { "Ein Text, der nicht passt", DT_SINGLELINE | DT_RIGHT, { 6, 4, 91, 30 } },
        { "Ein Text\nder nicht passt", DT_CENTER | DT_NOCLIP, { 6, 4, 71, 60 } },
        { "Mess   wert  ", DT_SINGLELINE | DT_CENTER, rcLabel },
        { " Mess wert", DT_SINGLELINE | DT_RIGHT, rcLabel },
        // lines broken at line feeds, empty lines among them
        { "Zeile eins\nZeile zwei\n\nvierte", 0, rcBox },
        { "Zeile eins\nzwei", DT_CENTER, rcBox },
        { "Zeile eins\nzwei", DT_RIGHT, rcBox },
        { "\nnach einer leeren Zeile", 0, rcBox },
        { "Zeile\r\nmit CR", 0, rcBox },
        { "Ende mit Zeilenvorschub\n", 0, rcBox },
        { "Ende mit Zeilenvorschub\n", DT_CALCRECT, { 6, 4, 6, 4 } },
        { "\n", 0, rcBox },
        { "a\n\n", DT_CALCRECT, { 6, 4, 200, 4 } },
        // measured
        { "Kanal 12", DT_SINGLELINE | DT_CALCRECT, { 7, 5, 7, 5 } },
        { "Kanal 12", DT_SINGLELINE | DT_CALCRECT | DT_CENTER, { 7, 5, 150, 5 } },
        { "Zwei\nlange Zeilen", DT_CALCRECT, { 10, 10, 10, 10 } },
        { "Zwei\nlange Zeilen", DT_CALCRECT | DT_RIGHT, { 10, 10, 190, 10 } },
        // wrapped lines, tabs, prefixes, ellipsis
        { "Ein langer Satz mit vielen Worten", DT_WORDBREAK, { 5, 0, 90, 80 } },
        { "Ein langer Satz mit vielen Worten", DT_WORDBREAK | DT_CENTER, { 5, 0, 90, 80 } },
        { "Tab\tStop\tEnde", DT_SINGLELINE | DT_EXPANDTABS, rcLabel },
        { "Messung &starten", DT_SINGLELINE | DT_VCENTER, rcLabel },
        { "Messung gestartet am Montag", DT_SINGLELINE | DT_END_ELLIPSIS, { 6, 4, 96, 24 } },
    };
    for (const PlainRoadCase& c : cases)
        for (bool bOpaque : { false, true })
            ExpectLikeDrawTextA(c, bOpaque);
}

// Blanks as DrawText takes them: every blank of a row counts, at a line's start and end too
// (a centred or right-aligned line moves by all of them), and a line of nothing but blanks is
// as wide as its blanks.
TEST(PlainDocumentPasses, RowsOfBlanksDrawAndMeasureAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcLabel = { 6, 4, 160, 40 };
    const RECT rcBox = { 6, 4, 200, 86 };
    const RECT rcCorner = { 7, 5, 7, 5 };
    const PlainRoadCase cases[] = {
        { "Mess   wert", DT_SINGLELINE, rcLabel },
        { "Mess    wert", DT_SINGLELINE | DT_CENTER | DT_VCENTER, rcLabel },
        { "   Mess wert", DT_SINGLELINE | DT_CENTER, rcLabel },
        { "Mess wert   ", DT_SINGLELINE | DT_CENTER, rcLabel },
        { "Mess wert   ", DT_SINGLELINE | DT_RIGHT | DT_VCENTER, rcLabel },
        { "   Mess wert", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, rcLabel },
        { "  Mess   wert  ", DT_SINGLELINE | DT_VCENTER, rcLabel },
        { "  Mess   wert  ", DT_SINGLELINE | DT_RIGHT, rcLabel },
        { "     ", DT_SINGLELINE, rcLabel },
        { "     ", DT_SINGLELINE | DT_CENTER | DT_VCENTER, rcLabel },
        { "     ", DT_SINGLELINE | DT_RIGHT, rcLabel },
        { " ", DT_SINGLELINE | DT_CENTER, rcLabel },
        { "Zeile   \n   zwei  \n      ", DT_CENTER, rcBox },
        { "Zeile   \n   zwei  \n      ", DT_RIGHT, rcBox },
        { "  \nnach Blanks", 0, rcBox },
        { "A  B\n  \nC  ", DT_CENTER | DT_NOCLIP, rcBox },
        // longer than the rectangle with its blanks only
        { "Ein Text, der passt          ", DT_SINGLELINE | DT_RIGHT, { 6, 4, 120, 30 } },
        { "  Ein Text, der passt     ", DT_SINGLELINE | DT_CENTER | DT_NOCLIP, { 60, 4, 150, 30 } },
        // measured
        { "  Mess   wert  ", DT_SINGLELINE | DT_CALCRECT, rcCorner },
        { "  Mess   wert  ", DT_SINGLELINE | DT_CALCRECT | DT_CENTER, { 7, 5, 150, 5 } },
        { "     ", DT_SINGLELINE | DT_CALCRECT, rcCorner },
        { "Zeile   \n   zwei  \n      ", DT_CALCRECT, rcCorner },
        { "Zeile\n       ", DT_CALCRECT | DT_RIGHT, { 10, 10, 190, 10 } },
    };
    for (const PlainRoadCase& c : cases)
        for (bool bOpaque : { false, true })
            ExpectLikeDrawTextA(c, bOpaque);
}

// Tabs as DrawText takes them: expanded to stops eight average character widths apart from the
// line's start, or as many as DT_TABSTOP's second byte says (whose bits then are no flags),
// the room up to a stop left as it was on an opaque background too; unexpanded, a glyph.
TEST(PlainDocumentPasses, TabsDrawAndMeasureAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcLabel = { 6, 4, 160, 40 };
    const RECT rcBox = { 6, 4, 200, 86 };
    const UINT nTabs = DT_EXPANDTABS;
    const PlainRoadCase cases[] = {
        { "A\tB", DT_SINGLELINE | nTabs, rcLabel },
        { "Kanal\t12\tmV", DT_SINGLELINE | DT_VCENTER | nTabs, rcLabel },
        { "Messwert lang\tB", DT_SINGLELINE | nTabs, rcLabel },
        { "\tB", DT_SINGLELINE | DT_RIGHT | nTabs, rcLabel },
        { "A\t", DT_SINGLELINE | DT_CENTER | nTabs, rcLabel },
        { "A\t\tB", DT_SINGLELINE | DT_CENTER | DT_BOTTOM | nTabs, rcLabel },
        { "  A  \t  B  ", DT_SINGLELINE | DT_CENTER | nTabs, rcLabel },
        { "A\tB\nCC\t\tD\n\tE", DT_CENTER | nTabs, rcBox },
        { "Zeile\teins\nzwei\t", DT_RIGHT | nTabs, rcBox },
        { "Lang\tlang\tlang\tlang", DT_SINGLELINE | nTabs, { 6, 4, 120, 30 } },
        // centred or right-aligned past the rectangle: moved before its start
        { "Lang\tlang\tlang\tlang", DT_SINGLELINE | DT_CENTER | nTabs, { 6, 4, 120, 30 } },
        { "Lang\tlang\tlang", DT_SINGLELINE | DT_RIGHT | nTabs | DT_TABSTOP | (6 << 8), { 60, 4, 120, 30 } },
        { "Lang\tlang\tlang\tlang", DT_SINGLELINE | DT_CENTER | DT_NOCLIP | nTabs, { 60, 4, 150, 30 } },
        // the tab length in the second byte: 0 (eight), 1, 2, 4 (DT_CALCRECT's bit), 12
        { "A\tB", DT_SINGLELINE | nTabs | DT_TABSTOP | (0 << 8), rcLabel },
        { "A\tB\tC", DT_SINGLELINE | nTabs | DT_TABSTOP | (1 << 8), rcLabel },
        { "Messwert\tB", DT_SINGLELINE | DT_CENTER | nTabs | DT_TABSTOP | (2 << 8), rcLabel },
        { "A\tB\nCC\tD", DT_RIGHT | nTabs | DT_TABSTOP | (4 << 8), rcBox },
        { "A\tB", DT_SINGLELINE | DT_VCENTER | nTabs | DT_TABSTOP | (12 << 8), rcLabel },
        // not expanded: the tab's glyph
        { "A\tB", DT_SINGLELINE, rcLabel },
        { "A\tB\nC\t", DT_CENTER, rcBox },
        { "A\tB", DT_SINGLELINE | DT_TABSTOP | (4 << 8), rcLabel },
        // a prefix, and wrapped lines, with the tab length
        { "Ka&nal\tB", DT_SINGLELINE | nTabs | DT_TABSTOP | (2 << 8), rcLabel },
        { "Ein\tlanger Satz mit Worten", DT_WORDBREAK | nTabs | DT_TABSTOP | (3 << 8), { 5, 0, 90, 80 } },
        // measured
        { "A\tB", DT_SINGLELINE | DT_CALCRECT | nTabs, { 7, 5, 7, 5 } },
        { "A\t", DT_SINGLELINE | DT_CALCRECT | nTabs, { 7, 5, 7, 5 } },
        { "A\tB\nCC\t\tD", DT_CALCRECT | DT_CENTER | nTabs, { 7, 5, 150, 5 } },
        { "A\tB", DT_SINGLELINE | DT_CALCRECT, { 7, 5, 7, 5 } },
        // nothing but tabs
        { "\t\t", DT_SINGLELINE | DT_CENTER | nTabs, rcLabel },
        { "\t", DT_SINGLELINE | DT_CALCRECT | nTabs, { 7, 5, 7, 5 } },
        { "\t\n\t\t", DT_CALCRECT | nTabs, { 7, 5, 7, 5 } },
    };
    for (const PlainRoadCase& c : cases)
        for (bool bOpaque : { false, true })
            ExpectLikeDrawTextA(c, bOpaque);
}

// Tab stops worked out by hand: "Kanal" at the line's start, the word after the tab at the
// first stop past it, the stops n average character widths apart (eight without DT_TABSTOP or
// with a length of 0); drawn, against the two words put out at those places, and measured.
TEST(PlainDocumentPasses, TabStopsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas probe(220, 90);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(probe.hdc(), &tm);
    const int nAve = tm.tmAveCharWidth;
    const int h = tm.tmHeight;
    const int wKanal = probe.TextWidth("Kanal");
    const int wX = probe.TextWidth("X");
    ASSERT_GT(nAve, 2);
    ASSERT_GT(wKanal, nAve);
    struct Case
    {
        UINT nFlags;
        int nChars;     // the stops' distance in average character widths
    };
    const Case cases[] = {
        { 0, 8 },
        { DT_TABSTOP | (0 << 8), 8 },
        { DT_TABSTOP | (1 << 8), 1 },
        { DT_TABSTOP | (3 << 8), 3 },
        { DT_TABSTOP | (4 << 8), 4 },
        { DT_TABSTOP | (12 << 8), 12 },
    };
    const RECT R = { 6, 4, 200, 40 };
    for (const Case& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(RichFlagsText(c.nFlags) + (bOpaque ? " opaque" : " transparent"));
            const int nStop = c.nChars * nAve;
            const int x = (wKanal / nStop + 1) * nStop;
            TextCanvas engine(220, 90), reference(220, 90);
            for (TextCanvas* p : { &engine, &reference }) {
                p->Fill(RGB(0, 128, 0));
                ::SetBkMode(p->hdc(), bOpaque ? OPAQUE : TRANSPARENT);
                ::SetBkColor(p->hdc(), RGB(255, 255, 0));
                ::SetTextColor(p->hdc(), RGB(0, 0, 255));
            }
            RECT rc = R;
            EXPECT_EQ(h, PlainTextEngine(0, engine.hdc(), "Kanal\tX", -1, &rc,
                                         DT_SINGLELINE | DT_EXPANDTABS | c.nFlags));
            EXPECT_EQ(RectText(R), RectText(rc));
            ::ExtTextOutA(reference.hdc(), R.left, R.top, 0, nullptr, "Kanal", 5, nullptr);
            ::ExtTextOutA(reference.hdc(), R.left + x, R.top, 0, nullptr, "X", 1, nullptr);
            EXPECT_TRUE(engine.SameAs(reference));
            EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 90 })));
        }
    // Measured (eight characters): a tab reaches to its stop, at a line's end too.
    struct Measured
    {
        const char* strText;
        int nWidth;
    };
    const int nStop = 8 * nAve;
    const Measured measured[] = {
        { "Kanal\tX", (wKanal / nStop + 1) * nStop + wX },
        { "Kanal\t", (wKanal / nStop + 1) * nStop },
        { "\t\tX", 2 * nStop + wX },
    };
    for (const Measured& m : measured) {
        SCOPED_TRACE(m.strText);
        RECT rc = { 7, 5, 7, 5 };
        EXPECT_EQ(h, PlainTextEngine(0, probe.hdc(), m.strText, -1, &rc,
                                     DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT));
        EXPECT_EQ(RectText(RECT{ 7, 5, 7 + m.nWidth, 5 + h }), RectText(rc));
    }
}

// Wrapped texts as DrawText wraps them: a line holds what fits up to the last place it may break
// (before a word after a blank, after a hyphen that ends a word); blanks before that place stay on
// a left-aligned line, centred and right-aligned the last of them is dropped; a word wider than the
// line runs to the next blank, which is dropped; the blanks that are not dropped start the next
// line. Each text in widths on either
// side of where its lines break, every alignment, drawn on both backgrounds and measured. The
// rectangles hold all the lines: the system stops drawing below the rectangle's bottom and
// answers the height of the lines it drew, where the engine answers the height of all.
TEST(PlainDocumentPasses, WrappedTextsDrawAndMeasureAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const char* arrTexts[] = {
        "Messung gestartet am Montag um zehn Uhr",
        // line feeds among wrapped lines, an empty line
        "Zeile eins ist lang\nzwei\n\nvierte Zeile auch",
        // a wrapped line that ends with its blank dropped, right before a line feed
        "Ende mit Blank \nund danach",
        "Wort  \n  \nWort",
        "Blank am Ende \n",
        // words wider than the line, hyphens
        "Unmoeglichlangeswort und kurz",
        "Soll-Wert-Anzeige mit Grenz-Werten und -5 V",
        // rows of blanks at the wraps, at the start and the end
        "aaa     bbb ccc   ddd  ",
        "  Blanks am Anfang und   mitten",
    };
    const int arrWidths[] = { 6, 25, 33, 41, 57, 70, 95, 131 };
    const UINT arrAligns[] = { DT_LEFT, DT_CENTER, DT_RIGHT };
    for (const char* s : arrTexts)
        for (int nWidth : arrWidths)
            for (UINT nAlign : arrAligns) {
                const UINT nFlags = DT_WORDBREAK | nAlign;
                for (bool bOpaque : { false, true })
                    ExpectLikeDrawTextA(PlainRoadCase{ s, nFlags, { 6, 4, 6 + nWidth, 216 } }, bOpaque, 220);
                ExpectLikeDrawTextA(PlainRoadCase{ s, nFlags | DT_CALCRECT, { 6, 4, 6 + nWidth, 4 } }, false, 220);
            }
    // Vertical flags, which a wrapped text of several lines does not take, no clipping past a
    // rectangle lower than the lines, and a single line.
    const PlainRoadCase cases[] = {
        { "Messung gestartet am Montag", DT_WORDBREAK | DT_VCENTER, { 6, 4, 70, 88 } },
        { "Messung gestartet am Montag", DT_WORDBREAK | DT_BOTTOM | DT_CENTER, { 6, 4, 70, 88 } },
        { "Messung gestartet am Montag", DT_WORDBREAK | DT_NOCLIP, { 6, 4, 70, 20 } },
        { "Messung gestartet am Montag", DT_WORDBREAK | DT_SINGLELINE, { 6, 4, 70, 30 } },
    };
    for (const PlainRoadCase& c : cases)
        for (bool bOpaque : { false, true })
            ExpectLikeDrawTextA(c, bOpaque);
}

TEST(PlainDocumentPasses, ResultsAndRectanglesWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas canvas(220, 90);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(canvas.hdc(), &tm);
    const int h = tm.tmHeight;
    const int w = canvas.TextWidth("Kanal 12");
    const int w2 = canvas.TextWidth("lange Zeilen");
    ASSERT_GT(h, 8);
    ASSERT_GT(w, 20);
    // H = 36: the rectangle's height; the text's height h and width w on the canvas's font.
    struct Case
    {
        const char* strName;
        const char* strText;
        UINT nFlags;
        RECT rc;
        int nResult;
        RECT rcAfter;       // the rectangle written back (unchanged without DT_CALCRECT)
    };
    const Case cases[] = {
        { "top", "Kanal 12", DT_SINGLELINE, { 6, 4, 160, 40 }, h, { 6, 4, 160, 40 } },
        { "centred across: from the top to the text's bottom", "Kanal 12", DT_SINGLELINE | DT_VCENTER,
          { 6, 4, 160, 40 }, (36 - h) / 2 + h, { 6, 4, 160, 40 } },
        { "bottom", "Kanal 12", DT_SINGLELINE | DT_BOTTOM, { 6, 4, 160, 40 }, 36, { 6, 4, 160, 40 } },
        { "three lines, one empty", "a\n\nb", 0, { 6, 4, 160, 80 }, 3 * h, { 6, 4, 160, 80 } },
        { "measured at the corner", "Kanal 12", DT_SINGLELINE | DT_CALCRECT, { 7, 5, 7, 5 }, h,
          { 7, 5, 7 + w, 5 + h } },
        { "measured centred along: the left edge stays", "Kanal 12", DT_SINGLELINE | DT_CALCRECT | DT_CENTER,
          { 7, 5, 150, 5 }, h, { 7, 5, 7 + w, 5 + h } },
        { "taller than the rectangle under vertical centring: stays at the top", "Hoch",
          DT_SINGLELINE | DT_VCENTER, { 6, 4, 100, 10 }, h, { 6, 4, 100, 10 } },
        { "measured under vertical centring: laid out at the top", "Kanal 12",
          DT_SINGLELINE | DT_CALCRECT | DT_VCENTER, { 7, 5, 150, 41 }, h, { 7, 5, 7 + w, 5 + h } },
        { "two lines measured: the wider line's width", "Zwei\nlange Zeilen", DT_CALCRECT, { 10, 10, 10, 10 },
          2 * h, { 10, 10, 10 + w2, 10 + 2 * h } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RECT rc = c.rc;
        EXPECT_EQ(c.nResult, PlainTextEngine(0, canvas.hdc(), c.strText, -1, &rc, c.nFlags));
        EXPECT_EQ(RectText(c.rcAfter), RectText(rc));
    }
    // Where the ink lies: a single line of "Kanal 12" (upper-case K, so the ink starts within
    // two pixels of the text's left edge) at each alignment along the line.
    struct Place
    {
        UINT nFlags;
        int nLeft;      // where the text's box starts
    };
    const RECT rcLine = { 6, 4, 160, 40 };
    const Place places[] = {
        { DT_SINGLELINE, 6 },
        { DT_SINGLELINE | DT_CENTER, 6 + (154 - w) / 2 },
        { DT_SINGLELINE | DT_RIGHT, 160 - w },
    };
    for (const Place& p : places) {
        SCOPED_TRACE(RichFlagsText(p.nFlags));
        TextCanvas one(220, 90);
        RECT rc = rcLine;
        PlainTextEngine(0, one.hdc(), "Kanal 12", -1, &rc, p.nFlags | DT_VCENTER);
        const RECT ink = one.Ink();
        ASSERT_FALSE(Empty(ink));
        EXPECT_GE(ink.left, p.nLeft);
        EXPECT_LE(ink.left, p.nLeft + 2);
        EXPECT_LE(ink.right, p.nLeft + w);
        // centred across: the text's box from 4 + (36 - h) / 2
        EXPECT_GE(ink.top, 4 + (36 - h) / 2);
        EXPECT_LE(ink.bottom, 4 + (36 - h) / 2 + h);
    }
}

namespace {

// A turned plain text worked out by hand: the lines run along the rectangle from the reading
// start (its bottom at 90 degrees, as the text reads upwards; its right at 180; its top at 270),
// one font height apart across it, each line aligned along by the flags; a single line is
// aligned across as well; expanded tabs reach to stops eight average character widths apart
// from the line's start. Each line, each piece between tabs, is drawn by itself with the
// canvas's font turned.
struct TurnedCase
{
    int nAngle;
    const char* strText;
    UINT nFlags;
    RECT rc;
};

struct TurnedExpectation
{
    std::vector<std::string> arrPieces;    // the lines, cut at their tabs
    std::vector<RECT> arrPlaces;    // each piece's box on the canvas
    int nResult;
    RECT rcCalc;                    // the measured rectangle
};

TurnedExpectation WorkOutTurned(TextCanvas& canvas, const TurnedCase& c, bool bAligned,
                                bool bFitHeight = false)
{
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(canvas.hdc(), &tm);
    const int h = tm.tmHeight;
    const bool bSide = c.nAngle == 90 || c.nAngle == 270;
    const int nAlong = bSide ? c.rc.bottom - c.rc.top : c.rc.right - c.rc.left;
    const int nAcross = bSide ? c.rc.right - c.rc.left : c.rc.bottom - c.rc.top;
    TurnedExpectation e;
    std::string strAll = c.strText;
    std::vector<std::string> arrLines;
    for (size_t nStart = 0;;) {
        const size_t nEnd = strAll.find('\n', nStart);
        arrLines.push_back(strAll.substr(nStart, nEnd == std::string::npos ? std::string::npos : nEnd - nStart));
        if (nEnd == std::string::npos)
            break;
        nStart = nEnd + 1;
    }
    const int nLines = static_cast<int>(arrLines.size());
    // Expanded tabs: stops eight average character widths apart from the line's start.
    const int nStop = 8 * tm.tmAveCharWidth;
    // A single line, or all lines fitted to the rectangle's height, aligned across.
    const bool bAcross = (c.nFlags & DT_SINGLELINE) != 0 || bFitHeight;
    int dy = 0;
    if (bAligned && bAcross) {
        if ((c.nFlags & DT_VCENTER) != 0)
            dy = std::max(0, (nAcross - nLines * h) / 2);
        else if ((c.nFlags & DT_BOTTOM) != 0)
            dy = std::max(0, nAcross - nLines * h);
    }
    RECT rcUnion = {};
    for (int i = 0; i < nLines; ++i) {
        std::vector<std::string> arrLinePieces;
        std::vector<int> arrAt;
        int w = 0;
        const std::string& strLine = arrLines[static_cast<size_t>(i)];
        for (size_t nStart = 0;;) {
            const size_t nTab = (c.nFlags & DT_EXPANDTABS) != 0 ? strLine.find('\t', nStart) : std::string::npos;
            arrLinePieces.push_back(strLine.substr(nStart, nTab == std::string::npos ? std::string::npos : nTab - nStart));
            arrAt.push_back(w);
            w += canvas.TextWidth(arrLinePieces.back().c_str());
            if (nTab == std::string::npos)
                break;
            w = (w / nStop + 1) * nStop;
            nStart = nTab + 1;
        }
        const int x = (c.nFlags & DT_CENTER) != 0 ? (nAlong - w) / 2 : (c.nFlags & DT_RIGHT) != 0 ? nAlong - w : 0;
        const RECT rc = TurnedPlace(c.nAngle, c.rc, x, i * h + dy, w, h);
        for (size_t k = 0; k < arrLinePieces.size(); ++k) {
            e.arrPieces.push_back(arrLinePieces[k]);
            e.arrPlaces.push_back(TurnedPlace(c.nAngle, c.rc, x + arrAt[k], i * h + dy,
                                              canvas.TextWidth(arrLinePieces[k].c_str()), h));
        }
        UniteLineBox(rcUnion, rc, i == 0, w == 0, bSide);
    }
    e.nResult = (c.nFlags & (DT_VCENTER | DT_BOTTOM)) != 0 ? rcUnion.bottom - c.rc.top
                                                           : rcUnion.bottom - rcUnion.top;
    e.rcCalc = rcUnion;
    if (bAcross && (c.nFlags & (DT_VCENTER | DT_BOTTOM)) != 0)
        e.rcCalc.top = c.rc.top;
    if ((c.nFlags & (DT_CENTER | DT_RIGHT)) != 0)
        ::OffsetRect(&e.rcCalc, c.rc.left - e.rcCalc.left, 0);
    return e;
}

// The hand-worked lines drawn with the canvas's font turned by the angle, counter-clockwise,
// clipped as the engine clips.
void DrawTurnedReference(TextCanvas& canvas, const TurnedCase& c, const TurnedExpectation& e)
{
    DrawTurnedTexts(canvas, c.nAngle, c.nFlags, c.rc, e.arrPieces, e.arrPlaces);
}

} // namespace

// Turned texts through the drawing entry, with plain flags and with DT_MODIFYSTRING (which
// nothing here shortens; the text is then split into single characters for the rebuilding walk):
// both give the hand-worked pixels, results and measured rectangles, and the caller's text stays.
TEST(PlainDocumentPasses, TurnedTextsDrawAndMeasureAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcUp = { 10, 6, 70, 137 };       // along 131 at 90 and 270: odd room centres down
    const RECT rcUp2 = { 11, 6, 71, 136 };
    const RECT rcFlat = { 6, 10, 201, 70 };     // along 195 at 180
    const TurnedCase cases[] = {
        { 90, "Kanal 12", DT_SINGLELINE, rcUp },
        { 90, "Kanal 12", DT_SINGLELINE | DT_CENTER, rcUp },
        { 90, "Kanal 12", DT_SINGLELINE | DT_CENTER, rcUp2 },
        { 90, "Kanal 12", DT_SINGLELINE | DT_RIGHT, rcUp },
        { 90, "Kanal 12", DT_SINGLELINE | DT_VCENTER, rcUp },
        { 90, "Kanal 12", DT_SINGLELINE | DT_VCENTER | DT_CENTER, rcUp2 },
        { 90, "Kanal 12", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, rcUp },
        { 90, "Zeile eins\nzwei", 0, rcUp },
        { 90, "Zeile eins\nzwei", DT_CENTER, rcUp },
        { 90, "Zeile eins\n\nvierte", DT_RIGHT, rcUp2 },
        { 90, "Gro\xDF" "e Fl\xE4" "che 5 \xB0" "C", DT_SINGLELINE | DT_NOCLIP, { 10, 6, 40, 60 } },
        // narrower than a line across: stays at the reading top (the left at 90)
        { 90, "Kanal 12", DT_SINGLELINE | DT_VCENTER, { 10, 6, 18, 137 } },
        { 90, "Kanal 12", DT_SINGLELINE | DT_CALCRECT, rcUp },
        { 90, "Kanal 12", DT_SINGLELINE | DT_CALCRECT | DT_CENTER | DT_VCENTER, rcUp },
        { 90, "Zeile eins\nzwei", DT_CALCRECT | DT_RIGHT, rcUp2 },
        { 180, "Kanal 12", DT_SINGLELINE, rcFlat },
        { 180, "Kanal 12", DT_SINGLELINE | DT_CENTER, rcFlat },
        { 180, "Kanal 12", DT_SINGLELINE | DT_RIGHT | DT_VCENTER, rcFlat },
        { 180, "Kanal 12", DT_SINGLELINE | DT_BOTTOM, rcFlat },
        { 180, "Zeile eins\nzwei", DT_CENTER, rcFlat },
        { 180, "Zeile eins\nzwei", DT_RIGHT, rcFlat },
        { 180, "Zeile eins\n\nvierte", DT_CENTER, rcFlat },
        { 180, "Kanal 12", DT_SINGLELINE | DT_BOTTOM, { 6, 10, 201, 16 } },
        { 180, "Kanal 12", DT_SINGLELINE | DT_CALCRECT | DT_RIGHT, rcFlat },
        { 180, "Zeile eins\nzwei", DT_CALCRECT, rcFlat },
        { 270, "Kanal 12", DT_SINGLELINE, rcUp },
        { 270, "Kanal 12", DT_SINGLELINE | DT_CENTER, rcUp },
        { 270, "Kanal 12", DT_SINGLELINE | DT_CENTER, rcUp2 },
        { 270, "Kanal 12", DT_SINGLELINE | DT_RIGHT | DT_VCENTER, rcUp },
        { 270, "Kanal 12", DT_SINGLELINE | DT_BOTTOM, rcUp2 },
        { 270, "Zeile eins\nzwei", 0, rcUp },
        { 270, "Zeile eins\nzwei", DT_CENTER, rcUp2 },
        { 270, "Zeile eins\nzwei", DT_RIGHT, rcUp },
        { 270, "Gro\xDF" "e Fl\xE4" "che 5 \xB0" "C", DT_SINGLELINE | DT_NOCLIP | DT_RIGHT, { 40, 70, 80, 140 } },
        { 270, "Kanal 12", DT_SINGLELINE | DT_VCENTER, { 60, 6, 66, 137 } },
        { 270, "Kanal 12", DT_SINGLELINE | DT_CALCRECT | DT_CENTER, rcUp },
        { 270, "Zeile eins\n\nvierte", DT_CALCRECT, rcUp },
        // rows of blanks, at a line's ends and on a line of their own
        { 90, "  Kanal   12 ", DT_SINGLELINE | DT_CENTER | DT_VCENTER, rcUp },
        { 180, "Zeile   \n     \n   vier", DT_RIGHT, rcFlat },
        { 270, "Kanal   12   ", DT_SINGLELINE | DT_CENTER, rcUp2 },
        { 270, "  Zeile\n  \nzwei  ", DT_CALCRECT | DT_RIGHT, rcUp },
        // expanded tabs
        { 90, "A\tB\tC", DT_SINGLELINE | DT_EXPANDTABS | DT_VCENTER, rcUp },
        { 180, "A\tB\nKanal\t\tC", DT_CENTER | DT_EXPANDTABS, rcFlat },
        { 270, "\tKanal\n12\t", DT_RIGHT | DT_EXPANDTABS, rcUp },
        { 270, "A\tB\nKanal\t", DT_CALCRECT | DT_EXPANDTABS, rcUp },
    };
    for (const TurnedCase& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::to_string(c.nAngle) + " " + c.strText + " flags " + RichFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 150), passes(220, 150), modified(220, 150);
            for (TextCanvas* p : { &reference, &passes, &modified })
                PrepareTextCanvas(*p, bOpaque);
            const bool bCalc = (c.nFlags & DT_CALCRECT) != 0;
            const TurnedExpectation e = WorkOutTurned(reference, c, !bCalc);
            if (!bCalc)
                DrawTurnedReference(reference, c, e);
            RECT rcPasses = c.rc, rcModified = c.rc;
            const int nPasses = RichDrawText(3, c.nAngle, passes.hdc(), c.strText, -1, &rcPasses, c.nFlags);
            std::string strModified = c.strText;
            strModified.resize(strModified.size() + 8, '\0');
            const int nModified = RichDrawText(3, c.nAngle, modified.hdc(), &strModified[0],
                                               static_cast<int>(std::strlen(c.strText)), &rcModified,
                                               c.nFlags | DT_MODIFYSTRING);
            EXPECT_EQ(e.nResult, nPasses);
            EXPECT_EQ(e.nResult, nModified);
            EXPECT_EQ(RectText(bCalc ? e.rcCalc : c.rc), RectText(rcPasses));
            EXPECT_EQ(RectText(bCalc ? e.rcCalc : c.rc), RectText(rcModified));
            EXPECT_EQ(std::string(c.strText), std::string(strModified.c_str()));
            EXPECT_TRUE(passes.SameAs(reference));
            EXPECT_TRUE(modified.SameAs(reference));
            if (!bCalc) {
                EXPECT_FALSE(Empty(passes.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 150 })));
            }
        }
}


// ---- shortened texts: end, word and path ellipsis and the modified string -------------------

namespace {

// Draws (or measures) the case with DrawTextA and through the drawing entry, both writing the
// shortened text back: result, rectangle, every pixel and the text written agree, and nothing
// is written past the allowance.
void ExpectShortenedLikeDrawTextA(const PlainRoadCase& c, bool bOpaque)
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
    EXPECT_EQ(bufSystem.Text(), bufEngine.Text());
    EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), bufEngine.Guard());
    if ((c.nFlags & DT_MODIFYSTRING) == 0) {
        EXPECT_EQ(std::string(c.strText), bufEngine.Text());
    }
}

} // namespace

TEST(PlainDocumentPasses, ShortenedTextsDrawMeasureAndWriteBackAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const UINT E = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    const UINT W = DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING;
    const UINT P = DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING;
    const char* strLong = "Messung gestartet am Montag";
    const char* strPath = "C:\\Programme\\Telv\\Daten\\messung.telv";
    const PlainRoadCase cases[] = {
        // the end ellipsis at widths that cut inside words, at blanks and before everything
        { strLong, E, { 6, 4, 96, 24 } },
        { strLong, E, { 6, 4, 67, 24 } },
        { strLong, E, { 5, 4, 129, 24 } },
        { strLong, E, { 6, 4, 40, 24 } },
        { "Kurz", E, { 6, 4, 96, 24 } },
        { "iiiiWW", E, { 6, 4, 33, 24 } },
        // more characters than one text call takes, fitting or shortened
        { "ililililililililililililililililililililililililililililililililil", E, { 2, 4, 218, 24 } },
        { "1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1.1", E, { 2, 4, 150, 24 } },
        // aligned across the line, clipped across, not clipped
        { strLong, E | DT_VCENTER, { 6, 4, 96, 40 } },
        { strLong, E | DT_BOTTOM, { 6, 4, 96, 40 } },
        { strLong, E | DT_NOCLIP | DT_VCENTER, { 6, 4, 96, 40 } },
        // without the modified string, or measured
        { strLong, DT_SINGLELINE | DT_END_ELLIPSIS, { 6, 4, 96, 24 } },
        // centred and right-aligned: the shortened text aligned in the rectangle
        { strLong, E | DT_CENTER, { 6, 4, 96, 24 } },
        { strLong, E | DT_CENTER, { 6, 4, 97, 24 } },
        { strLong, E | DT_RIGHT | DT_VCENTER, { 6, 4, 96, 40 } },
        { "Kurz", E | DT_CENTER, { 6, 4, 96, 24 } },
        // the word ellipsis
        { strLong, W, { 6, 4, 96, 24 } },
        { strLong, W, { 6, 4, 50, 24 } },
        { "Unmoeglichlangeswort", W, { 6, 4, 66, 24 } },
        // the path ellipsis: the last part whole, dots before it
        { strPath, P, { 6, 4, 156, 24 } },
        { strPath, P, { 6, 4, 116, 24 } },
        { strPath, P, { 6, 4, 96, 24 } },
        { strPath, P | DT_VCENTER, { 6, 4, 116, 40 } },
        { strPath, P | DT_CENTER, { 6, 4, 116, 24 } },
        { strPath, P | DT_RIGHT, { 6, 4, 117, 24 } },
        { strPath, P, { 6, 4, 216, 24 } },
        // a literal ampersand, national letters
        { "A&B ist lang genug", E | DT_NOPREFIX, { 6, 4, 56, 24 } },
        { "Gro\xDF" "e Fl\xE4" "che 5 \xB0" "C", E, { 6, 4, 70, 24 } },
        // the modified string alone changes nothing
        { strLong, DT_SINGLELINE | DT_MODIFYSTRING, { 6, 4, 96, 24 } },
        { "Zeile eins\nZeile zwei", DT_MODIFYSTRING, { 6, 4, 96, 60 } },
    };
    for (const PlainRoadCase& c : cases)
        for (bool bOpaque : { false, true })
            ExpectShortenedLikeDrawTextA(c, bOpaque);
}

namespace {

// Wrapped texts shortened, against DrawTextA: result, rectangle and every pixel agree; nothing is
// written past the allowance. Under the end ellipsis DrawTextA writes back only the last line it
// drew, so the text written back must end with DrawTextA's and hold the caller's text before it;
// under the word ellipsis (DrawTextA writes back the last word it shortened) the text written
// back is checked by hand below.
void ExpectWrappedShortenedLikeDrawTextA(const PlainRoadCase& c, bool bOpaque)
{
    SCOPED_TRACE(std::string(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in " + RectText(c.rc)
                 + (bOpaque ? " opaque" : " transparent"));
    TextCanvas system(220, 150), engine(220, 150);
    PrepareTextCanvas(system, bOpaque);
    PrepareTextCanvas(engine, bOpaque);
    ModifyBuffer bufSystem(c.strText), bufEngine(c.strText);
    RECT rcSystem = c.rc, rcEngine = c.rc;
    const int nSystem = ::DrawTextA(system.hdc(), bufSystem.data(), -1, &rcSystem, c.nFlags);
    const int nEngine = RichDrawText(3, 0, engine.hdc(), bufEngine.data(), -1, &rcEngine, c.nFlags);
    ExpectAnsweredAsDrawTextA(system, engine, nSystem, nEngine, rcSystem, rcEngine);
    const std::string strSystem = bufSystem.Text(), strEngine = bufEngine.Text();
    if ((c.nFlags & DT_END_ELLIPSIS) != 0) {
        ASSERT_GE(strEngine.size(), strSystem.size()) << strEngine << " / " << strSystem;
        EXPECT_EQ(strSystem, strEngine.substr(strEngine.size() - strSystem.size()));
        // Only the last line is shortened: what comes before it is the caller's text.
        const std::string strBefore = strEngine.substr(0, strEngine.size() - strSystem.size());
        EXPECT_EQ(std::string(c.strText).substr(0, strBefore.size()), strBefore);
    }
    if ((c.nFlags & DT_MODIFYSTRING) == 0)
        EXPECT_EQ(std::string(c.strText), strEngine);
    EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), bufEngine.Guard());
}

} // namespace

// Wrapped texts shortened: the lines are broken where DrawTextA breaks them, then a word too wide
// for its line is shortened (under the end ellipsis on the last line only, under the word ellipsis
// on every line) and the shortened text is drawn on the same lines, aligned as asked.
TEST(PlainDocumentPasses, WrappedShortenedTextsDrawMeasureAndWriteBackAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const struct
    {
        const char* strText;
        int arrWidths[3];
        bool bMeasured;     // every word fits a line: DrawTextA measures the unshortened lines
    } texts[] = {
        { "Ein langer Satz mit vielen Worten", { 38, 61, 96 }, false },
        { "Messung gestartet am Montag um zehn Uhr", { 47, 61, 96 }, true },
        { "Erste Zeile\nZweite lange Zeile mit Worten", { 38, 61, 96 }, false },
        { "Kurz Unmoeglichlangeswort und mehr", { 38, 61, 96 }, false },
        { "Unmoeglichlangeswort", { 38, 61, 110 }, false },
        { "Ende  mit   Blanks    am Rand  ", { 38, 61, 96 }, true },
        { "Gro\xDF" "e Fl\xE4" "che 5 \xB0" "C gemessen", { 35, 61, 96 }, false },
    };
    for (const auto& t : texts)
        for (UINT nEllipsis : { UINT(DT_END_ELLIPSIS), UINT(DT_WORD_ELLIPSIS) })
            for (UINT nAlign : { UINT(DT_LEFT), UINT(DT_CENTER), UINT(DT_RIGHT) })
                for (int nWidth : t.arrWidths) {
                    const UINT nFlags = DT_WORDBREAK | DT_MODIFYSTRING | nEllipsis | nAlign;
                    const RECT rc = { 7, 3, 7 + nWidth, 147 };
                    for (bool bOpaque : { false, true })
                        ExpectWrappedShortenedLikeDrawTextA({ t.strText, nFlags, rc }, bOpaque);
                    if (t.bMeasured && nWidth > 50)
                        ExpectWrappedShortenedLikeDrawTextA({ t.strText, nFlags | DT_CALCRECT, rc }, false);
                }
    // Without the modified string the caller's text stays as it is.
    ExpectWrappedShortenedLikeDrawTextA({ "Kurz Unmoeglichlangeswort und mehr", DT_WORDBREAK | DT_END_ELLIPSIS | DT_CENTER,
                                          { 7, 3, 68, 147 } }, true);
}

// Wrapped texts shortened where DrawTextA differs from the engine's rules, worked out by hand: the
// path ellipsis leaves a wrapped text whole (DrawTextA shortens each line); a word shortened by the
// word ellipsis before a line feed no longer overflows its line, so no empty line follows it
// (DrawTextA keeps the empty line of the unshortened word); in a rectangle narrower than every
// word the end ellipsis keeps the words of the lines before the last whole (the rectangle clips
// them) and shortens the last. The expected texts are built from DrawTextA's own shortening of
// single words; the expected pixels and results are DrawTextA drawing the expected text wrapped.
TEST(PlainDocumentPasses, WrappedShortenedTextsWorkedOutByHandWhereDrawTextADiffers)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas measure(10, 10);
    auto shortened = [&](const std::string& s, UINT nFlags, int nWidth) {
        ModifyBuffer buf(s.c_str());
        RECT rc = { 0, 0, nWidth, 40 };
        ::DrawTextA(measure.hdc(), buf.data(), -1, &rc, DT_SINGLELINE | DT_MODIFYSTRING | nFlags);
        return buf.Text();
    };
    const std::string strPath = "C:\\Programme\\Telv\\Daten\\messung.telv ist lang";
    const std::string strWord = "Unmoeglichlangeswort";
    const std::string strTwo = "Das " + strWord + "\nund noch ein " + strWord + " am Ende";
    const std::string strNarrow = "Ein langer Satz mit vielen Worten";
    // "Worten" shortened by hand as the end ellipsis shortens a line: the last character that
    // fits makes room for the dots, the ones before it stay while they end before that room.
    std::string strWortenEnd;
    {
        const int nRoom = 20 - measure.TextWidth("...");
        int nLastFits = 0;
        for (int n = 1; n <= 6; ++n)
            if (measure.TextWidth(std::string("Worten", n).c_str()) <= 20)
                nLastFits = n;
        int nKeep = 0;
        for (int n = 1; n < nLastFits; ++n)
            if (measure.TextWidth(std::string("Worten", n).c_str()) <= nRoom)
                nKeep = n;
        // The line's first character stays when it fits alone: the room kept for the dots
        // narrows down to nothing for it.
        if (nKeep == 0 && measure.TextWidth("W") <= 20)
            nKeep = 1;
        strWortenEnd = std::string("Worten", nKeep) + "...";
    }
    // The path text breaks only at its blank: the path is one word too wide for every line.
    const std::string strPathLines = "C:\\Programme\\Telv\\Daten\\messung.telv\nist lang";
    ASSERT_GT(measure.TextWidth("C:\\Programme\\Telv\\Daten\\messung.telv"), 150);
    const UINT P = DT_WORDBREAK | DT_PATH_ELLIPSIS | DT_MODIFYSTRING;
    const UINT W = DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_MODIFYSTRING;
    const UINT E = DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    const struct
    {
        std::string strText;
        UINT nFlags;
        int nWidth;
        std::string strExpected;    // the text written back
        std::string strDrawn;       // the text as drawn, on its lines; empty: drawn wrapped
    } cases[] = {
        { strPath, P, 96, strPath, strPathLines },
        { strPath, P | DT_CENTER, 61, strPath, strPathLines },
        { strPath, P | DT_RIGHT, 150, strPath, strPathLines },
        { strTwo, W, 61, "Das " + shortened(strWord, DT_WORD_ELLIPSIS, 61) + "\nund noch ein "
                             + shortened(strWord, DT_WORD_ELLIPSIS, 61) + " am Ende", "" },
        { strTwo, W | DT_CENTER, 96, "Das " + shortened(strWord, DT_WORD_ELLIPSIS, 96) + "\nund noch ein "
                                         + shortened(strWord, DT_WORD_ELLIPSIS, 96) + " am Ende", "" },
        { "Kurz Unmoeglichlangeswort und mehr", W | DT_RIGHT, 68,
          "Kurz " + shortened(strWord, DT_WORD_ELLIPSIS, 68) + " und mehr", "" },
        { "Ende  mit   Blanks", W | DT_CENTER, 45, "Ende  mit   Blanks", "" },
        { strNarrow, E, 20, "Ein langer Satz mit vielen " + strWortenEnd, "" },
        { strNarrow, E | DT_RIGHT, 20, "Ein langer Satz mit vielen " + strWortenEnd, "" },
    };
    for (const auto& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(c.strText + " flags " + RichFlagsText(c.nFlags) + " in " + std::to_string(c.nWidth)
                         + (bOpaque ? " opaque" : " transparent"));

            TextCanvas reference(220, 150), engine(220, 150);
            for (TextCanvas* p : { &reference, &engine }) {
                p->Fill(RGB(0, 128, 0));
                ::SetBkMode(p->hdc(), bOpaque ? OPAQUE : TRANSPARENT);
                ::SetBkColor(p->hdc(), RGB(255, 255, 0));
                ::SetTextColor(p->hdc(), RGB(0, 0, 255));
            }
            const RECT rcCase = { 7, 3, 7 + c.nWidth, 147 };
            const UINT nDrawFlags = c.nFlags & ~UINT(DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS | DT_END_ELLIPSIS
                                                     | DT_MODIFYSTRING);
            RECT rc = rcCase;
            const int nExpected =
                c.strDrawn.empty() ? ::DrawTextA(reference.hdc(), c.strExpected.c_str(), -1, &rc, nDrawFlags)
                                   : ::DrawTextA(reference.hdc(), c.strDrawn.c_str(), -1, &rc,
                                                 nDrawFlags & ~UINT(DT_WORDBREAK));
            ModifyBuffer buf(c.strText.c_str());
            rc = rcCase;
            EXPECT_EQ(nExpected, RichDrawText(3, 0, engine.hdc(), buf.data(), -1, &rc, c.nFlags));
            EXPECT_EQ(c.strExpected, buf.Text());
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            EXPECT_EQ(RectText(rcCase), RectText(rc));
            EXPECT_TRUE(engine.SameAs(reference));
        }
}

// Rows of blanks at the wraps of a text narrower than its words: under the end ellipsis the lines
// before the last keep their words and the caller's blanks, whatever the alignment.
TEST(PlainDocumentPasses, WrappedShortenedTextsKeepTheBlanksOfTheLinesBeforeTheLast)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const char* strText = "Ende  mit   Blanks    am Rand  ";
    for (UINT nAlign : { UINT(DT_LEFT), UINT(DT_CENTER), UINT(DT_RIGHT) })
        for (int nWidth : { 20, 38 }) {
            SCOPED_TRACE(RichFlagsText(nAlign) + " in " + std::to_string(nWidth));
            TextCanvas engine(220, 150);
            ModifyBuffer buf(strText);
            RECT rc = { 7, 3, 7 + nWidth, 147 };
            int nResult = 0;
            EXPECT_NO_THROW(nResult = RichDrawText(3, 0, engine.hdc(), buf.data(), -1, &rc,
                                                   DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING | nAlign));
            EXPECT_GT(nResult, 0);
            EXPECT_EQ("Ende  mit   Blanks    am ", buf.Text().substr(0, 25));
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            EXPECT_FALSE(Empty(engine.Ink()));
        }
}

// Turned wrapped texts shortened: the lines written out by hand (a word too wide for its line as
// DrawTextA shortens it alone in the length along), drawn turned by the hand-worked turned drawing.
TEST(PlainDocumentPasses, TurnedWrappedShortenedTextsAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas measure(10, 10);
    auto shortened = [&](const std::string& s, UINT nFlags, int nWidth) {
        ModifyBuffer buf(s.c_str());
        RECT rc = { 0, 0, nWidth, 40 };
        ::DrawTextA(measure.hdc(), buf.data(), -1, &rc, DT_SINGLELINE | DT_MODIFYSTRING | nFlags);
        return buf.Text();
    };
    const std::string strWord = "Unmoeglichlangeswort";
    const int nAlong = 61;
    const std::string strWordShort = shortened(strWord, DT_WORD_ELLIPSIS, nAlong);
    const std::string strEndShort = shortened(strWord, DT_END_ELLIPSIS, nAlong);
    // The breaks: "Kurz" and "und mehr" fit the length along, the long word does not.
    ASSERT_LE(measure.TextWidth("Kurz und"), nAlong);
    ASSERT_GT(measure.TextWidth(("Kurz und " + strWordShort).c_str()), nAlong);
    ASSERT_GT(measure.TextWidth(strWord.c_str()), nAlong);
    const struct
    {
        int nAngle;
        const char* strText;
        UINT nFlags;
        std::string strWritten;
        std::string strLines;       // the written text on its lines
    } cases[] = {
        { 90, "Kurz Unmoeglichlangeswort und mehr", DT_WORD_ELLIPSIS, "Kurz " + strWordShort + " und mehr",
          "Kurz\n" + strWordShort + "\nund mehr" },
        { 270, "Kurz Unmoeglichlangeswort und mehr", DT_WORD_ELLIPSIS | DT_CENTER, "Kurz " + strWordShort + " und mehr",
          "Kurz\n" + strWordShort + "\nund mehr" },
        { 180, "Kurz und Unmoeglichlangeswort", DT_END_ELLIPSIS, "Kurz und " + strEndShort,
          "Kurz und\n" + strEndShort },
        { 90, "Kurz und Unmoeglichlangeswort", DT_END_ELLIPSIS | DT_RIGHT, "Kurz und " + strEndShort,
          "Kurz und\n" + strEndShort },
    };
    for (const auto& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::to_string(c.nAngle) + " " + c.strText + " flags " + RichFlagsText(c.nFlags)
                         + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 150), engine(220, 150);
            for (TextCanvas* p : { &reference, &engine })
                PrepareTextCanvas(*p, bOpaque);
            const RECT rc = c.nAngle == 180 ? RECT{ 6, 10, 6 + nAlong, 100 } : RECT{ 10, 6, 120, 6 + nAlong };
            const TurnedCase drawn = { c.nAngle, c.strLines.c_str(), c.nFlags & (DT_CENTER | DT_RIGHT), rc };
            const TurnedExpectation e = WorkOutTurned(reference, drawn, true);
            DrawTurnedReference(reference, drawn, e);
            ModifyBuffer buf(c.strText);
            RECT rcEngine = rc;
            EXPECT_EQ(e.nResult, RichDrawText(3, c.nAngle, engine.hdc(), buf.data(), -1, &rcEngine,
                                              c.nFlags | DT_WORDBREAK | DT_MODIFYSTRING));
            EXPECT_EQ(c.strWritten, buf.Text());
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            EXPECT_EQ(RectText(rc), RectText(rcEngine));
            EXPECT_TRUE(engine.SameAs(reference));
            EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 150 })));
        }
}

// Where DrawTextA differs from the engine's rules, the shortened texts are worked out by hand:
// a rectangle narrower than the first character leaves nothing (DrawTextA shows the dots); a
// single line taller than the rectangle stays at its top; measuring answers the unshortened
// text's rectangle; a path needs two separators; and a text of several lines keeps every line,
// each cut at the rectangle's end, the dots on the last line only under the end ellipsis and on
// every line under the word ellipsis (DrawTextA writes back only the last line). Single lines
// shortened by DrawTextA itself (the table above holds it to the engine) give the expected texts.
TEST(PlainDocumentPasses, ShortenedTextsWorkedOutByHandWhereDrawTextADiffers)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TextCanvas measure(10, 10);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(measure.hdc(), &tm);
    const int h = tm.tmHeight;
    // A line as DrawTextA shortens it on its own in the given width.
    auto shortened = [&](const std::string& s, UINT nFlags, int nWidth) {
        ModifyBuffer buf(s.c_str());
        RECT rc = { 0, 0, nWidth, 40 };
        ::DrawTextA(measure.hdc(), buf.data(), -1, &rc, DT_SINGLELINE | DT_MODIFYSTRING | nFlags);
        return buf.Text();
    };
    // A line cut where its characters end past the width, without dots.
    auto cut = [&](const std::string& s, int nWidth) {
        size_t n = 0;
        while (n < s.size() && measure.TextWidth(s.substr(0, n + 1).c_str()) <= nWidth)
            ++n;
        return s.substr(0, n);
    };
    const std::string strLong = "Messung gestartet am Montag";
    const std::string strPathOne = "C:\\datei.telv ist lang";
    const UINT E = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    const struct
    {
        const char* strText;
        UINT nFlags;
        RECT rc;
        std::string strExpected;    // the text written back
        UINT nDrawFlags;            // the written text drawn so by DrawTextA gives the pixels
        int nResult;
        RECT rcCalc;                // the measured rectangle (DT_CALCRECT)
    } cases[] = {
        { strLong.c_str(), E, { 6, 4, 9, 24 }, "", DT_SINGLELINE, 0, {} },
        { strLong.c_str(), E, { 6, 4, 17, 24 }, "", DT_SINGLELINE, 0, {} },
        { strLong.c_str(), E | DT_VCENTER, { 6, 4, 96, 12 }, shortened(strLong, DT_END_ELLIPSIS, 90),
          DT_SINGLELINE, h, {} },
        { strLong.c_str(), E | DT_BOTTOM | DT_RIGHT, { 6, 4, 96, 12 }, shortened(strLong, DT_END_ELLIPSIS, 90),
          DT_SINGLELINE | DT_RIGHT, h, {} },
        { strLong.c_str(), E | DT_CALCRECT, { 6, 4, 96, 24 }, shortened(strLong, DT_END_ELLIPSIS, 90), 0, h,
          { 6, 4, 6 + measure.TextWidth(strLong.c_str()), 4 + h } },
        { strLong.c_str(), E | DT_CALCRECT | DT_VCENTER | DT_CENTER, { 6, 4, 96, 40 },
          shortened(strLong, DT_END_ELLIPSIS, 90), 0, h, { 6, 4, 6 + measure.TextWidth(strLong.c_str()), 4 + h } },
        { strPathOne.c_str(), DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING, { 6, 4, 46, 24 }, strPathOne,
          DT_SINGLELINE, h, {} },
        { "Erste lange Zeile\nZweite lange Zeile", DT_END_ELLIPSIS | DT_MODIFYSTRING, { 6, 4, 66, 60 },
          cut("Erste lange Zeile", 60) + "\n" + shortened("Zweite lange Zeile", DT_END_ELLIPSIS, 60), 0, 2 * h, {} },
        { "Erste lange Zeile\nZweite lange Zeile", DT_WORD_ELLIPSIS | DT_MODIFYSTRING, { 6, 4, 66, 60 },
          shortened("Erste lange Zeile", DT_WORD_ELLIPSIS, 60) + "\n"
              + shortened("Zweite lange Zeile", DT_WORD_ELLIPSIS, 60), 0, 2 * h, {} },
        { "Kurz\nZweite lange Zeile", DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CENTER, { 6, 4, 66, 60 },
          "Kurz\n" + shortened("Zweite lange Zeile", DT_END_ELLIPSIS, 60), DT_CENTER, 2 * h, {} },
        { "Zweite lange Zeile\nKurz", DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_RIGHT, { 6, 4, 66, 60 },
          cut("Zweite lange Zeile", 60) + "\nKurz", DT_RIGHT, 2 * h, {} },
    };
    for (const auto& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::string(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in " + RectText(c.rc)
                         + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 90), engine(220, 90);
            for (TextCanvas* p : { &reference, &engine }) {
                p->Fill(RGB(0, 128, 0));
                ::SetBkMode(p->hdc(), bOpaque ? OPAQUE : TRANSPARENT);
                ::SetBkColor(p->hdc(), RGB(255, 255, 0));
                ::SetTextColor(p->hdc(), RGB(0, 0, 255));
            }
            const bool bCalc = (c.nFlags & DT_CALCRECT) != 0;
            if (!bCalc && !c.strExpected.empty()) {
                RECT rc = c.rc;
                ::DrawTextA(reference.hdc(), c.strExpected.c_str(), -1, &rc, c.nDrawFlags);
            }
            ModifyBuffer buf(c.strText);
            RECT rc = c.rc;
            EXPECT_EQ(c.nResult, RichDrawText(3, 0, engine.hdc(), buf.data(), -1, &rc, c.nFlags));
            EXPECT_EQ(c.strExpected, buf.Text());
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            EXPECT_EQ(RectText(bCalc ? c.rcCalc : c.rc), RectText(rc));
            EXPECT_TRUE(engine.SameAs(reference));
        }
}

// Turned texts shortened: the characters kept are those DrawTextA keeps of the upright text in a
// rectangle as long as the turned one along its lines; the written text drawn turned by hand
// (the turned tables above) gives the pixels and the result.
TEST(PlainDocumentPasses, TurnedShortenedTextsKeepWhatTheUprightOnesKeep)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcUp = { 10, 6, 70, 137 };
    const RECT rcUp2 = { 11, 6, 71, 136 };
    const RECT rcFlat = { 6, 10, 101, 70 };
    const char* strLong = "Messung gestartet am Montag";
    const char* strPath = "C:\\Programme\\Telv\\Daten\\messung.telv";
    const UINT E = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    const UINT W = DT_SINGLELINE | DT_WORD_ELLIPSIS | DT_MODIFYSTRING;
    const UINT P = DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_MODIFYSTRING;
    const TurnedCase cases[] = {
        { 90, strLong, E, rcUp },
        { 90, strLong, E | DT_CENTER | DT_VCENTER, rcUp2 },
        { 90, strLong, E | DT_RIGHT, rcUp },
        { 90, "Kurz", E | DT_CENTER, rcUp },
        { 90, strPath, P, rcUp },
        { 180, strLong, E, rcFlat },
        { 180, strLong, E | DT_RIGHT | DT_VCENTER, rcFlat },
        { 180, strLong, W | DT_CENTER, rcFlat },
        { 180, strPath, P | DT_CENTER, rcFlat },
        { 270, strLong, E, rcUp },
        { 270, strLong, E | DT_CENTER | DT_BOTTOM, rcUp2 },
        { 270, strLong, W, rcUp },
        { 270, strPath, P | DT_RIGHT, rcUp },
        { 270, strLong, E | DT_NOCLIP, rcUp },
    };
    for (const TurnedCase& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::to_string(c.nAngle) + " " + c.strText + " flags " + RichFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 150), engine(220, 150);
            for (TextCanvas* p : { &reference, &engine })
                PrepareTextCanvas(*p, bOpaque);
            const bool bSide = c.nAngle == 90 || c.nAngle == 270;
            const int nAlong = bSide ? c.rc.bottom - c.rc.top : c.rc.right - c.rc.left;
            ModifyBuffer bufUpright(c.strText);
            RECT rcUpright = { 0, 0, nAlong, 40 };
            ::DrawTextA(reference.hdc(), bufUpright.data(), -1, &rcUpright, c.nFlags & ~UINT(DT_VCENTER | DT_BOTTOM));
            PrepareTextCanvas(reference, bOpaque);
            const std::string strKept = bufUpright.Text();
            const TurnedCase drawn = { c.nAngle, strKept.c_str(),
                                       c.nFlags & ~UINT(DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS
                                                        | DT_MODIFYSTRING),
                                       c.rc };
            const TurnedExpectation e = WorkOutTurned(reference, drawn, true);
            DrawTurnedReference(reference, drawn, e);
            ModifyBuffer buf(c.strText);
            RECT rc = c.rc;
            EXPECT_EQ(e.nResult, RichDrawText(3, c.nAngle, engine.hdc(), buf.data(), -1, &rc, c.nFlags));
            EXPECT_EQ(strKept, buf.Text());
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            EXPECT_EQ(RectText(c.rc), RectText(rc));
            EXPECT_TRUE(engine.SameAs(reference));
            EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 150 })));
        }
}

// The external leading below every line, as DrawTextA adds it.
TEST(PlainDocumentPasses, ExternalLeadingDrawsAndMeasuresAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcLabel = { 6, 4, 160, 40 };
    const RECT rcBox = { 6, 4, 200, 86 };
    const UINT L = DT_EXTERNALLEADING;
    const PlainRoadCase cases[] = {
        { "Kanal 12", L | DT_SINGLELINE | DT_VCENTER, rcLabel },
        { "Kanal 12", L | DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, rcLabel },
        { "Zeile eins\nZeile zwei\n\nvierte", L, rcBox },
        { "Zeile eins\nzwei", L | DT_CENTER, rcBox },
        { "Zeile eins\nZeile zwei\n\nvierte", L | DT_CALCRECT, { 6, 4, 6, 4 } },
        { "Kanal 12", L | DT_SINGLELINE | DT_CALCRECT, { 6, 4, 160, 4 } },
    };
    for (const PlainRoadCase& c : cases)
        for (bool bOpaque : { false, true })
            ExpectLikeDrawTextA(c, bOpaque);
    // Worked out by hand: each line is the font's height and its external leading.
    TextCanvas canvas(220, 90);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(canvas.hdc(), &tm);
    RECT rc = { 6, 4, 6, 4 };
    EXPECT_EQ(4 * (tm.tmHeight + tm.tmExternalLeading),
              RichDrawText(3, 0, canvas.hdc(), "Zeile eins\nZeile zwei\n\nvierte", -1, &rc, L | DT_CALCRECT));
    EXPECT_EQ(4 * (tm.tmHeight + tm.tmExternalLeading), rc.bottom - rc.top);
    rc = { 6, 4, 6, 4 };
    // Turned, the lines lie side by side across the rectangle's width.
    RichDrawText(3, 90, canvas.hdc(), "A\nB\nC", -1, &rc, L | DT_CALCRECT);
    EXPECT_EQ(3 * (tm.tmHeight + tm.tmExternalLeading), rc.right - rc.left);
}

// Lines fitted to the rectangle's height (RDT_FIT_HEIGHT): aligned across as a single line is,
// all of them together; worked out by hand (lines one font height apart, moved across by the
// alignment, never before the rectangle's top), upright and turned.
TEST(PlainDocumentPasses, LinesFittedToTheHeightAlignAcrossAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcBox = { 6, 4, 200, 86 };
    const RECT rcUp = { 10, 6, 70, 137 };
    const RECT rcFlat = { 6, 10, 201, 70 };
    const char* strTwo = "Zeile eins\nZeile zwei";
    const char* strFive = "Eins\nZwei\nDrei\nVier\nF\xFC" "nf";
    const TurnedCase cases[] = {
        { 0, strTwo, DT_VCENTER, rcBox },
        { 0, strTwo, DT_VCENTER | DT_CENTER, rcBox },
        { 0, strTwo, DT_BOTTOM | DT_RIGHT, rcBox },
        { 0, strTwo, 0, rcBox },
        { 0, "Kanal 12", DT_VCENTER, rcBox },
        { 0, strFive, DT_VCENTER, { 6, 4, 200, 40 } },
        { 0, strFive, DT_BOTTOM, { 6, 4, 200, 40 } },
        { 0, strTwo, DT_VCENTER | DT_CALCRECT, rcBox },
        { 0, strTwo, DT_BOTTOM | DT_CALCRECT | DT_CENTER, rcBox },
        { 90, strTwo, DT_VCENTER, rcUp },
        { 90, strTwo, DT_BOTTOM | DT_CENTER, rcUp },
        { 180, strTwo, DT_VCENTER | DT_RIGHT, rcFlat },
        { 270, strTwo, DT_BOTTOM, rcUp },
        { 270, strTwo, DT_VCENTER | DT_CALCRECT, rcUp },
    };
    for (const TurnedCase& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::to_string(c.nAngle) + " " + c.strText + " flags " + RichFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 150), engine(220, 150);
            for (TextCanvas* p : { &reference, &engine })
                PrepareTextCanvas(*p, bOpaque);
            const bool bCalc = (c.nFlags & DT_CALCRECT) != 0;
            TEXTMETRICA tm = {};
            ::GetTextMetricsA(reference.hdc(), &tm);
            TurnedExpectation e;
            if (c.nAngle != 0) {
                e = WorkOutTurned(reference, c, !bCalc, true);
                if (!bCalc)
                    DrawTurnedReference(reference, c, e);
            } else {
                // Upright: DrawTextA draws the lines from the top moved by the alignment.
                const int nLines = 1 + static_cast<int>(std::count(c.strText, c.strText + std::strlen(c.strText), '\n'));
                const int nContent = nLines * tm.tmHeight;
                const int nRoom = c.rc.bottom - c.rc.top;
                int dy = 0;
                if (!bCalc && (c.nFlags & DT_VCENTER) != 0)
                    dy = std::max(0, (nRoom - nContent) / 2);
                else if (!bCalc && (c.nFlags & DT_BOTTOM) != 0)
                    dy = std::max(0, nRoom - nContent);
                RECT rcMeasured = { c.rc.left, c.rc.top, c.rc.left, c.rc.top };
                ::DrawTextA(reference.hdc(), c.strText, -1, &rcMeasured, DT_CALCRECT);
                e.rcCalc = rcMeasured;
                e.nResult = (c.nFlags & (DT_VCENTER | DT_BOTTOM)) != 0 ? dy + nContent : nContent;
                if (!bCalc) {
                    RECT rcDrawn = { c.rc.left, c.rc.top + dy, c.rc.right, c.rc.bottom };
                    // Clipped to the rectangle as the engine's copy of it is.
                    const int nSaved = ::SaveDC(reference.hdc());
                    ::IntersectClipRect(reference.hdc(), c.rc.left, c.rc.top, c.rc.right, c.rc.bottom);
                    ::DrawTextA(reference.hdc(), c.strText, -1, &rcDrawn,
                                (c.nFlags & (DT_CENTER | DT_RIGHT)) | DT_NOCLIP);
                    ::RestoreDC(reference.hdc(), nSaved);
                }
            }
            RECT rc = c.rc;
            EXPECT_EQ(e.nResult, RichDrawText(3, c.nAngle, engine.hdc(), c.strText, -1, &rc, c.nFlags, RDT_FIT_HEIGHT));
            EXPECT_EQ(RectText(bCalc ? e.rcCalc : c.rc), RectText(rc));
            EXPECT_TRUE(engine.SameAs(reference));
            if (!bCalc) {
                EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 150 })));
            }
        }
}

// Mnemonic prefixes as DrawText takes them: "&" marks the next character, which is drawn
// with the line and underlined a pixel below the ascent, one pixel shorter than the character;
// only the last marked character of each line is underlined; "&&" is a literal ampersand;
// DT_NOPREFIX takes "&" literally.
TEST(PlainDocumentPasses, MnemonicPrefixesDrawAndMeasureAsDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcLabel = { 6, 4, 160, 40 };
    const RECT rcBox = { 6, 4, 200, 86 };
    const RECT rcCorner = { 7, 5, 7, 5 };
    const PlainRoadCase cases[] = {
        { "Messung &starten", DT_SINGLELINE, rcLabel },
        { "Messung &starten", DT_SINGLELINE | DT_VCENTER, rcLabel },
        { "Messung &starten", DT_SINGLELINE | DT_CENTER | DT_VCENTER, rcLabel },
        { "Messung &starten", DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, rcLabel },
        { "&Datei", DT_SINGLELINE, rcLabel },
        { "Ende&x", DT_SINGLELINE | DT_CENTER, rcLabel },
        { "&Wert", DT_SINGLELINE | DT_RIGHT, rcLabel },
        { "&i", DT_SINGLELINE, rcLabel },
        // several prefixes on a line: the last one is underlined
        { "&Mess&wert", DT_SINGLELINE, rcLabel },
        { "A&&B &Cd", DT_SINGLELINE, rcLabel },
        { "&&Kanal&&", DT_SINGLELINE | DT_CENTER, rcLabel },
        { "Zahl &&&1", DT_SINGLELINE, rcLabel },
        { "&Mess&wert\nund &Zeit\nohne", 0, rcBox },
        { "&Mess&wert\nund &Zeit\nohne", DT_CENTER, rcBox },
        { "Zeile &eins\n  Zeile   &zwei  ", DT_RIGHT, rcBox },
        { "&Erste\n\n&dritte", 0, rcBox },
        // a prefix before a blank
        { "Mess& wert", DT_SINGLELINE, rcLabel },
        // with tabs
        { "Ka&nal\tB", DT_SINGLELINE | DT_EXPANDTABS, rcLabel },
        { "&Kanal\tB", DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (2 << 8), rcLabel },
        // national letters marked
        { "&\xC4nderung &\xFC" "ber", DT_SINGLELINE | DT_VCENTER, rcLabel },
        // clipped, and drawn past the rectangle
        { "Ein &langer Text, der nicht passt", DT_SINGLELINE, { 6, 4, 90, 30 } },
        { "Ein langer Text, der nicht &passt", DT_SINGLELINE | DT_NOCLIP, { 6, 4, 90, 30 } },
        // no prefixes
        { "Messung &starten", DT_SINGLELINE | DT_NOPREFIX, rcLabel },
        // measured
        { "Messung &starten", DT_SINGLELINE | DT_CALCRECT, rcCorner },
        { "&&Kanal&&", DT_SINGLELINE | DT_CALCRECT | DT_CENTER, { 7, 5, 150, 5 } },
        { "&Mess&wert\nund &Zeit\nohne", DT_CALCRECT, rcCorner },
        { "Zeile &eins\n  Zeile   &zwei  ", DT_CALCRECT | DT_RIGHT, { 10, 10, 190, 10 } },
        { "Messung &starten", DT_SINGLELINE | DT_CALCRECT | DT_PREFIXONLY, rcCorner },
        { "Messung &starten", DT_SINGLELINE | DT_CALCRECT | DT_HIDEPREFIX, rcCorner },
    };
    for (const PlainRoadCase& c : cases)
        for (bool bOpaque : { false, true })
            ExpectLikeDrawTextA(c, bOpaque);
}

namespace {

// The text as DrawText shows it: "&&" an ampersand, "&" before a character only that character.
std::string WithoutMnemonicPrefixes(const char* s)
{
    std::string str;
    for (const char* p = s; *p != '\0'; ++p) {
        if (*p == '&' && p[1] != '\0')
            ++p;
        str += *p;
    }
    return str;
}

} // namespace

// DT_HIDEPREFIX draws the text without its prefixes and without underlines; DT_PREFIXONLY draws
// the underlines alone, no glyphs and no background (the system's DrawText here ignores both
// flags: the expectation is built from its pixels of the text with and without prefixes).
TEST(PlainDocumentPasses, HiddenPrefixesAndUnderlinesAloneAsWorkedOut)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcLabel = { 6, 4, 160, 40 };
    const RECT rcBox = { 6, 4, 200, 86 };
    const PlainRoadCase cases[] = {
        { "Messung &starten", DT_SINGLELINE | DT_VCENTER, rcLabel },
        { "Messung &starten", DT_SINGLELINE | DT_CENTER, rcLabel },
        { "&Mess&wert\nund &Zeit\nohne", DT_RIGHT, rcBox },
        { "&Datei", DT_SINGLELINE | DT_BOTTOM, rcLabel },
        { "A&&B &Cd", DT_SINGLELINE, rcLabel },
        { "&Ein langer Text, der nicht passt", DT_SINGLELINE, { 6, 4, 90, 30 } },
    };
    for (const PlainRoadCase& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::string(c.strText) + " flags " + RichFlagsText(c.nFlags) + " in " + RectText(c.rc)
                         + (bOpaque ? " opaque" : " transparent"));
            const std::string strPlain = WithoutMnemonicPrefixes(c.strText);
            TextCanvas marked(220, 90), plain(220, 90), hidden(220, 90), alone(220, 90), expectedAlone(220, 90);
            for (TextCanvas* p : { &marked, &plain, &hidden, &alone, &expectedAlone })
                PrepareTextCanvas(*p, bOpaque);
            RECT rc = c.rc;
            ::DrawTextA(marked.hdc(), c.strText, -1, &rc, c.nFlags);
            rc = c.rc;
            const int nPlain = ::DrawTextA(plain.hdc(), strPlain.c_str(), -1, &rc, c.nFlags | DT_NOPREFIX);
            // The underlines: where the marked text's pixels differ from the plain text's.
            int nUnderlinePixels = 0;
            for (int y = 0; y < 90; ++y)
                for (int x = 0; x < 220; ++x)
                    if (marked.At(x, y) != plain.At(x, y)) {
                        ::SetPixel(expectedAlone.hdc(), x, y, RGB(0, 0, 255));
                        ++nUnderlinePixels;
                    }
            ASSERT_GT(nUnderlinePixels, 2);
            RECT rcHidden = c.rc, rcAlone = c.rc;
            EXPECT_EQ(nPlain, PlainTextEngine(0, hidden.hdc(), c.strText, -1, &rcHidden, c.nFlags | DT_HIDEPREFIX));
            EXPECT_EQ(nPlain, PlainTextEngine(0, alone.hdc(), c.strText, -1, &rcAlone, c.nFlags | DT_PREFIXONLY));
            EXPECT_EQ(RectText(c.rc), RectText(rcHidden));
            EXPECT_EQ(RectText(c.rc), RectText(rcAlone));
            EXPECT_TRUE(hidden.SameAs(plain));
            EXPECT_TRUE(alone.SameAs(expectedAlone));
        }
}

// Wrapped turned texts worked out by hand. The table writes each text's lines out as a
// left-aligned line keeps them, '|' where a line was wrapped, '\n' at a line feed; the length
// along the lines is the widest of them and two pixels, which the test first checks is less
// than a wrapped line and the next word need together. Centred and right-aligned, a wrapped line
// drops its last blank. The lines are then drawn and measured as a text broken at line feeds;
// with plain flags and with DT_MODIFYSTRING (which nothing here shortens) the wrapped text gives
// the same pixels, results and rectangles, and the caller's text stays.
TEST(PlainDocumentPasses, TurnedWrappedTextsDrawAndMeasureAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    struct Case
    {
        int nAngle;
        const char* strText;
        UINT nFlags;
        const char* strLines;
    };
    const Case cases[] = {
        { 90, "Kanal 12 Messwert", 0, "Kanal 12 |Messwert" },
        { 90, "Kanal 12 Messwert", DT_CENTER, "Kanal 12 |Messwert" },
        { 90, "Kanal 12 Messwert", DT_RIGHT, "Kanal 12 |Messwert" },
        { 180, "Messung gestartet am Montag", 0, "Messung |gestartet |am Montag" },
        { 180, "Messung gestartet am Montag", DT_CENTER, "Messung |gestartet |am Montag" },
        { 270, "Zeile eins\nzwei drei vier", 0, "Zeile |eins\nzwei |drei vier" },
        { 270, "Zeile eins\nzwei drei vier", DT_RIGHT, "Zeile |eins\nzwei |drei vier" },
        { 270, "Ein Wort  zwei", 0, "Ein |Wort  |zwei" },
        { 90, "Messung gestartet am Montag", DT_CALCRECT, "Messung |gestartet |am Montag" },
        { 270, "Zeile eins\nzwei drei vier", DT_CALCRECT | DT_CENTER, "Zeile |eins\nzwei |drei vier" },
    };
    for (const Case& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::to_string(c.nAngle) + " " + c.strText + " flags " + RichFlagsText(c.nFlags)
                         + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 150), passes(220, 150), modified(220, 150);
            for (TextCanvas* p : { &reference, &passes, &modified })
                PrepareTextCanvas(*p, bOpaque);
            // The lines and the length along them.
            std::vector<std::string> arrLines;
            std::vector<bool> arrWrapped;     // the line ends where the text was wrapped
            std::string strLine;
            for (const char* p = c.strLines;; ++p) {
                if (*p == '|' || *p == '\n' || *p == '\0') {
                    arrLines.push_back(strLine);
                    arrWrapped.push_back(*p == '|');
                    strLine.clear();
                    if (*p == '\0')
                        break;
                    continue;
                }
                strLine += *p;
            }
            int nAlong = 0;
            for (const std::string& s : arrLines)
                nAlong = std::max(nAlong, reference.TextWidth(s.c_str()) + 2);
            for (size_t i = 0; i + 1 < arrLines.size(); ++i)
                if (arrWrapped[i]) {
                    const std::string& strNext = arrLines[i + 1];
                    const std::string strWith = arrLines[i] + strNext.substr(0, strNext.find(' '));
                    ASSERT_GT(reference.TextWidth(strWith.c_str()), nAlong) << strWith;
                }
            std::string strBroken;
            for (size_t i = 0; i < arrLines.size(); ++i) {
                std::string s = arrLines[i];
                if (arrWrapped[i] && (c.nFlags & (DT_CENTER | DT_RIGHT)) != 0 && !s.empty() && s.back() == ' ')
                    s.pop_back();
                strBroken += s;
                if (i + 1 < arrLines.size())
                    strBroken += '\n';
            }
            const RECT rc = c.nAngle == 180 ? RECT{ 6, 10, 6 + nAlong, 100 } : RECT{ 10, 6, 120, 6 + nAlong };
            const TurnedCase broken = { c.nAngle, strBroken.c_str(), c.nFlags, rc };
            const bool bCalc = (c.nFlags & DT_CALCRECT) != 0;
            const TurnedExpectation e = WorkOutTurned(reference, broken, !bCalc);
            if (!bCalc)
                DrawTurnedReference(reference, broken, e);
            const UINT nFlags = c.nFlags | DT_WORDBREAK;
            RECT rcPasses = rc, rcModified = rc;
            const int nPasses = RichDrawText(3, c.nAngle, passes.hdc(), c.strText, -1, &rcPasses, nFlags);
            std::string strModified = c.strText;
            strModified.resize(strModified.size() + 8, '\0');
            const int nModified = RichDrawText(3, c.nAngle, modified.hdc(), &strModified[0],
                                               static_cast<int>(std::strlen(c.strText)), &rcModified,
                                               nFlags | DT_MODIFYSTRING);
            EXPECT_EQ(e.nResult, nPasses);
            EXPECT_EQ(e.nResult, nModified);
            EXPECT_EQ(RectText(bCalc ? e.rcCalc : rc), RectText(rcPasses));
            EXPECT_EQ(RectText(bCalc ? e.rcCalc : rc), RectText(rcModified));
            EXPECT_EQ(std::string(c.strText), std::string(strModified.c_str()));
            EXPECT_TRUE(passes.SameAs(reference));
            EXPECT_TRUE(modified.SameAs(reference));
            if (!bCalc) {
                EXPECT_FALSE(Empty(passes.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 150 })));
            }
        }
}

// Turned shortened texts with a prefix (a side tab's caption): the text kept is what DrawTextA
// keeps upright in a rectangle of the same length along, written back with its prefix when the
// marked character is kept; drawn as worked out by hand, turned, the marked character underlined
// one pixel below the font's ascent over its width less one.
TEST(PlainDocumentPasses, TurnedPrefixedShortenedTextsAsWorkedOutByHand)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const RECT rcUp = { 10, 6, 70, 107 };
    const RECT rcFlat = { 6, 10, 101, 70 };
    const UINT E = DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING;
    const TurnedCase cases[] = {
        { 90, "&Einstellungen der Messung", E | DT_VCENTER, rcUp },
        { 90, "Messung &gestartet am Montag", E | DT_CENTER, rcUp },
        { 90, "Messung gestartet am &Montag", E, rcUp },
        { 180, "Mes&sung gestartet am Montag", E | DT_RIGHT | DT_VCENTER, rcFlat },
        { 270, "&Einstellungen der Messung", E | DT_VCENTER, rcUp },
        { 270, "Messung &gestartet am Montag", E | DT_BOTTOM, rcUp },
        { 270, "&Kurz", E | DT_CENTER | DT_VCENTER, rcUp },
    };
    for (const TurnedCase& c : cases)
        for (bool bOpaque : { false, true }) {
            SCOPED_TRACE(std::to_string(c.nAngle) + " " + c.strText + " flags " + RichFlagsText(c.nFlags) + " in "
                         + RectText(c.rc) + (bOpaque ? " opaque" : " transparent"));
            TextCanvas reference(220, 150), engine(220, 150);
            for (TextCanvas* p : { &reference, &engine })
                PrepareTextCanvas(*p, bOpaque);
            const bool bSide = c.nAngle == 90 || c.nAngle == 270;
            const int nAlong = bSide ? c.rc.bottom - c.rc.top : c.rc.right - c.rc.left;
            const int nAcross = bSide ? c.rc.right - c.rc.left : c.rc.bottom - c.rc.top;
            // The marked character's place among the shown ones.
            const std::string strText = c.strText;
            const size_t nMarked = strText.find('&');
            ASSERT_NE(std::string::npos, nMarked);
            std::string strPlain = strText;
            strPlain.erase(nMarked, 1);
            ModifyBuffer bufUpright(strPlain.c_str());
            RECT rcUpright = { 0, 0, nAlong, 40 };
            ::DrawTextA(reference.hdc(), bufUpright.data(), -1, &rcUpright,
                        (c.nFlags & ~UINT(DT_VCENTER | DT_BOTTOM)) | DT_NOPREFIX);
            PrepareTextCanvas(reference, bOpaque);
            const std::string strShown = bufUpright.Text();
            const bool bShortened = strShown != strPlain;
            const std::string strKept = bShortened ? strShown.substr(0, strShown.size() - 3) : strShown;
            if (bShortened) {
                ASSERT_EQ("...", strShown.substr(strShown.size() - 3));
            }
            const bool bMarkKept = nMarked < strKept.size();
            std::string strWritten = strShown;
            if (bMarkKept)
                strWritten.insert(nMarked, 1, '&');
            const TurnedCase drawn = { c.nAngle, strShown.c_str(),
                                       (c.nFlags & ~UINT(DT_END_ELLIPSIS | DT_MODIFYSTRING)) | DT_NOPREFIX, c.rc };
            const TurnedExpectation e = WorkOutTurned(reference, drawn, true);
            DrawTurnedReference(reference, drawn, e);
            if (bMarkKept) {
                TEXTMETRICA tm = {};
                ::GetTextMetricsA(reference.hdc(), &tm);
                const int w = reference.TextWidth(strShown.c_str());
                const int x = (c.nFlags & DT_CENTER) != 0 ? (nAlong - w) / 2 : (c.nFlags & DT_RIGHT) != 0 ? nAlong - w : 0;
                const int y = (c.nFlags & DT_VCENTER) != 0   ? std::max(0, (nAcross - static_cast<int>(tm.tmHeight)) / 2)
                              : (c.nFlags & DT_BOTTOM) != 0 ? std::max(0, nAcross - static_cast<int>(tm.tmHeight))
                                                            : 0;
                const int nOffset = reference.TextWidth(strShown.substr(0, nMarked).c_str());
                const int cw = reference.TextWidth(strShown.substr(nMarked, 1).c_str());
                const RECT rcLine = TurnedPlace(c.nAngle, c.rc, x + nOffset, y + tm.tmAscent + 1, cw - 1, 1);
                HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 0, 255));
                ::FillRect(reference.hdc(), &rcLine, hBrush);
                ::DeleteObject(hBrush);
            }
            ModifyBuffer buf(c.strText);
            RECT rc = c.rc;
            EXPECT_EQ(e.nResult, RichDrawText(3, c.nAngle, engine.hdc(), buf.data(), -1, &rc, c.nFlags));
            EXPECT_EQ(bShortened ? strWritten : strText, buf.Text());
            EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            EXPECT_EQ(RectText(c.rc), RectText(rc));
            EXPECT_TRUE(SameInk(reference, engine));
        }
}

// A wrapped text rebuilt for a shortening flag gives every byte of the caller's text back,
// the bytes 1 and 2 among them (the rebuilt text marks its wraps in-band): nothing here is
// shortened, so the text written back is the caller's text, byte for byte, wrapped or not,
// and nothing is written past the allowance.
TEST(PlainDocumentPasses, WrappedShortenedTextsGiveEveryByteOfTheCallersTextBack)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    const char* texts[] = {
        "Wert\x01W eins\x02H zwei",
        "\x01" "E \x01\x01 ab\x02",
        "Kanal 12 \x01H Messwert",
    };
    const UINT flagSets[] = {
        DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING,
        DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_MODIFYSTRING,
        DT_WORDBREAK | DT_END_ELLIPSIS | DT_MODIFYSTRING | DT_CENTER,
    };
    // Wide enough for every word, once for all of them on one line and once wrapping them.
    const RECT rects[] = { { 4, 4, 216, 200 }, { 4, 4, 84, 200 } };
    for (const char* s : texts)
        for (UINT nFlags : flagSets)
            for (const RECT& rc : rects) {
                SCOPED_TRACE(RichFlagsText(nFlags) + " in " + RectText(rc));
                TextCanvas canvas(220, 204);
                canvas.Fill(RGB(0, 128, 0));
                ::SetBkMode(canvas.hdc(), TRANSPARENT);
                ::SetTextColor(canvas.hdc(), RGB(0, 0, 255));
                ModifyBuffer buf(s);
                RECT r = rc;
                EXPECT_GT(RichDrawText(3, 0, canvas.hdc(), buf.data(), -1, &r, nFlags), 0);
                EXPECT_EQ(std::string(s), buf.Text());
                EXPECT_EQ(std::string(ModifyBuffer::kGuard, '#'), buf.Guard());
            }
}
