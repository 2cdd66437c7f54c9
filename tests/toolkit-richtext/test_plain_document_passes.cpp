// The plain engine's texts drawn and measured through the rich document passes (upright lines
// broken only at line feeds, no tabs, prefixes or ellipsis) and through the engine's own line
// layout (everything else): both give DrawTextA's pixels, results and measured rectangles on the
// same font, on a transparent and on an opaque background, and the values worked out by hand
// for a few of them.
#include "richtext_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string FlagsText(UINT nFlags)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "0x%X", nFlags);
    return buf;
}

struct PlainRoadCase
{
    const char* strText;
    UINT nFlags;
    RECT rc;
};

// Draws (or measures) the case with DrawTextA and with the engine on two canvases of the same
// background: result, measured rectangle and every pixel must agree.
void ExpectLikeDrawTextA(const PlainRoadCase& c, bool bOpaque)
{
    SCOPED_TRACE(std::string(c.strText) + " flags " + FlagsText(c.nFlags) + " in " + RectText(c.rc)
                 + (bOpaque ? " opaque" : " transparent"));
    TextCanvas system(220, 90), engine(220, 90);
    for (TextCanvas* p : { &system, &engine }) {
        p->Fill(RGB(0, 128, 0));
        ::SetBkMode(p->hdc(), bOpaque ? OPAQUE : TRANSPARENT);
        ::SetBkColor(p->hdc(), RGB(255, 255, 0));
        ::SetTextColor(p->hdc(), RGB(0, 0, 255));
    }
    RECT rcSystem = c.rc, rcEngine = c.rc;
    const int nSystem = ::DrawTextA(system.hdc(), c.strText, -1, &rcSystem, c.nFlags);
    const int nEngine = PlainTextEngine(0, engine.hdc(), c.strText, -1, &rcEngine, c.nFlags);
    EXPECT_EQ(nSystem, nEngine);
    EXPECT_EQ(RectText(rcSystem), RectText(rcEngine));
    EXPECT_TRUE(engine.SameAs(system));
    // Something shows unless the text is nothing but line feeds.
    if ((c.nFlags & DT_CALCRECT) == 0 && std::strspn(c.strText, "\r\n") < std::strlen(c.strText)) {
        EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 255), RECT{ 0, 0, 220, 90 })));
    }
}

} // namespace

TEST(PlainDocumentPasses, TextsDrawAndMeasureAsDrawTextAOnEitherRoad)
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
        // the engine's own line layout: wrapped lines, tabs, prefixes, ellipsis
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
        SCOPED_TRACE(FlagsText(p.nFlags));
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
