// Shortened texts against DrawTextA on the same font: the end ellipsis of a wrapped text in a
// rectangle too low for all its lines, and the word ellipsis of a word too wide for its line
// followed by a blank, drawn with and without an opaque background. The pixels and the
// answer must be DrawTextA's.
#include "richtext_test_util.h"
#include "ExtRichDrawText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Counts the pixels that differ and notes where the first one in row order lies: differences at
// (3,0) and (9,2) give 2 and "3,0". strFirst is left alone when nothing differs. The loops run
// over a's size, so b must have the same.
int ShortenedDifferences(PixelCanvas& a, PixelCanvas& b, std::string& strFirst)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y) && n++ == 0)
                strFirst = std::to_string(x) + "," + std::to_string(y);
    return n;
}

struct ShortenedCase
{
    const char* strText;
    int cx, nLines10;       // the rectangle's width, its height in tenths of a line
    UINT nFlags;
    bool bOpaque;
};

// Draws the case once with DrawTextA and once with the engine, on two canvases set up alike, and
// compares the return values and the pixels. The whole canvas is compared, so ink or background
// outside the rectangle counts as well.
void ExpectShortenedLikeSystem(const ShortenedCase& c)
{
    const int cxCanvas = 240, cyCanvas = 120;
    TextCanvas system(cxCanvas, cyCanvas), engine(cxCanvas, cyCanvas);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(system.hdc(), &tm);
    // With a yellow background the area filled behind blanks and dots becomes visible; in
    // transparent mode a blank leaves no pixels to compare.
    for (TextCanvas* p : { &system, &engine })
        if (c.bOpaque) {
            ::SetBkMode(p->hdc(), OPAQUE);
            ::SetBkColor(p->hdc(), RGB(255, 255, 0));
        }
    // Multiplied before it is divided, so a part of a line survives: a font 16 high with nLines10
    // = 15 gives 24 pixels, a line and a half.
    const RECT rc = { 6, 5, 6 + c.cx, 5 + tm.tmHeight * c.nLines10 / 10 };
    // One copy for each call, so that a change made by the first doesn't reach the second.
    RECT rcSystem = rc, rcEngine = rc;
    const int nSystem = ::DrawTextA(system.hdc(), c.strText, -1, &rcSystem, c.nFlags);
    const int nEngine = PlainTextEngine(0, engine.hdc(), c.strText, -1, &rcEngine, c.nFlags);
    EXPECT_EQ(nEngine, nSystem);
    std::string strFirst;
    EXPECT_EQ(ShortenedDifferences(engine, system, strFirst), 0) << "first at " << strFirst;
}

} // namespace

TEST(RichShortenedLikeSystem, EndEllipsisInARectangleTooLowForAllLines)
{
    RichTextGlobalsScope globals;
    g_bRichTextUseSystemDrawText = false;
    const UINT f = DT_WORDBREAK | DT_END_ELLIPSIS;
    // The heights of 15, 25 and 35 tenths all end in the middle of a line, so each case has a line
    // that fits just in part. The line breaks in one text test forced lines beside wrapped ones.
    const ShortenedCase cases[] = {
        { "eins zwei drei vier fuenf sechs sieben", 60, 15, f, false },
        { "eins zwei drei vier fuenf sechs sieben", 60, 25, f, false },
        { "ab cd ef gh ij kl mn op qr st uv wx", 40, 15, f, false },
        { "ab cd ef gh ij kl mn op qr st uv wx", 40, 25, f, false },
        { "Wort Wortlaenger kurz x y z", 50, 15, f, false },
        { "a b c d e f g h i j k l m n o p", 20, 15, f, false },
        { "a b c d e f g h i j k l m n o p", 20, 35, f, false },
        { "eins\nzwei drei\nvier fuenf", 50, 15, f, false },
        { "eins zwei drei vier fuenf sechs sieben", 60, 15, f, true },
    };
    for (const ShortenedCase& c : cases) {
        SCOPED_TRACE(std::string(c.strText) + ", width " + std::to_string(c.cx) + ", lines/10 "
                     + std::to_string(c.nLines10) + (c.bOpaque ? ", opaque" : ""));
        ExpectShortenedLikeSystem(c);
    }
}

TEST(RichShortenedLikeSystem, WordEllipsisOfAnOverWideWordBeforeABlank)
{
    RichTextGlobalsScope globals;
    g_bRichTextUseSystemDrawText = false;
    // The first two cases differ in the background alone: when just the opaque one fails, the
    // filled area is wrong and not the glyphs. The others vary the number of blanks, a short word
    // in front, the width, the alignment, and wrapping against a single line.
    const ShortenedCase cases[] = {
        { "Donaudampfschiff fahrt", 50, 30, DT_WORDBREAK | DT_WORD_ELLIPSIS, true },
        { "Donaudampfschiff fahrt", 50, 30, DT_WORDBREAK | DT_WORD_ELLIPSIS, false },
        { "Donaudampfschiff  fahrt weiter", 60, 40, DT_WORDBREAK | DT_WORD_ELLIPSIS, true },
        { "ab Donaudampfschiff cd", 50, 40, DT_WORDBREAK | DT_WORD_ELLIPSIS, true },
        { "Donaudampfschiff fahrt", 50, 10, DT_SINGLELINE | DT_WORD_ELLIPSIS, true },
        { "Donaudampfschiff fahrt", 50, 10, DT_WORD_ELLIPSIS, true },
        { "Donaudampfschiff fahrt", 30, 30, DT_WORDBREAK | DT_WORD_ELLIPSIS, true },
        { "Donaudampfschiff fahrt", 90, 30, DT_WORDBREAK | DT_WORD_ELLIPSIS, true },
        { "x Donaudampfschiffe y", 45, 40, DT_WORDBREAK | DT_WORD_ELLIPSIS, true },
        { "Donaudampfschiffe   und mehr", 70, 40, DT_WORDBREAK | DT_WORD_ELLIPSIS, true },
        { "Donaudampfschiff fahrt", 50, 30, DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_CENTER, true },
        { "Donaudampfschiff fahrt", 50, 30, DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_RIGHT, true },
    };
    for (const ShortenedCase& c : cases) {
        // The flags are part of the trace because several cases share both text and width.
        SCOPED_TRACE(std::string(c.strText) + ", width " + std::to_string(c.cx) + ", flags "
                     + std::to_string(c.nFlags) + (c.bOpaque ? ", opaque" : ""));
        ExpectShortenedLikeSystem(c);
    }
}
