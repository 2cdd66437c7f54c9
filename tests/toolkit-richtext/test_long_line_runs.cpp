// A line of far more runs than one text call takes (150 words and blanks): the painting puts
// it out in several calls, and the glyphs at every seam land where a single call puts them.
// Oracles: DrawTextA of the same plain text on the same font; for HTML, one TextOutA of the
// whole line at the rectangle's corner (the runs of one element measured with the same font
// add up to the same advances).
#include "richtext_test_util.h"
#include "ExtRichDrawText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 75 words of one to three letters, each different from its neighbours, with a blank after
// each but the last: 149 runs.
std::string LongLineWords()
{
    std::string s;
    for (int i = 0; i < 75; ++i) {
        if (i > 0)
            s += ' ';
        s += static_cast<char>('a' + i % 26);
        if (i % 3 != 0)
            s += static_cast<char>('A' + (i * 7) % 26);
        if (i % 5 == 4)
            s += static_cast<char>('0' + i % 10);
    }
    return s;
}

int LongLineDifferences(PixelCanvas& a, PixelCanvas& b, std::string& strFirst)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.At(x, y) != b.At(x, y) && n++ == 0)
                strFirst = std::to_string(x) + "," + std::to_string(y);
    return n;
}

int LongLineInk(PixelCanvas& a)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.At(x, y) != RGB(255, 255, 255) ? 1 : 0;
    return n;
}

} // namespace

TEST(RichLongLineRuns, PlainLineOfManyRunsAsDrawTextDrawsIt)
{
    RichTextGlobalsScope globals;
    g_bRichTextUseSystemDrawText = false;
    const std::string strText = LongLineWords();
    struct Case
    {
        const char* strName;
        UINT nFlags;
        bool bOpaque;
    };
    const Case cases[] = {
        { "single line", DT_SINGLELINE, false },
        { "single line, opaque", DT_SINGLELINE, true },
        { "single line, centred", DT_SINGLELINE | DT_CENTER, false },
        { "single line, right, opaque", DT_SINGLELINE | DT_RIGHT, true },
        { "one line without the single-line flag", 0, true },
    };
    const int cx = 1500, cy = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextCanvas system(cx, cy), engine(cx, cy);
        for (TextCanvas* p : { &system, &engine })
            if (c.bOpaque) {
                ::SetBkMode(p->hdc(), OPAQUE);
                ::SetBkColor(p->hdc(), RGB(255, 255, 0));
            }
        ASSERT_LT(system.TextWidth(strText.c_str()), cx - 20);
        RECT rcSystem = { 7, 5, cx - 3, cy - 2 }, rcEngine = rcSystem;
        const int nSystem = ::DrawTextA(system.hdc(), strText.c_str(), -1, &rcSystem, c.nFlags);
        const int nEngine = PlainTextEngine(0, engine.hdc(), strText.c_str(), -1, &rcEngine, c.nFlags);
        EXPECT_EQ(nEngine, nSystem);
        ASSERT_GT(LongLineInk(system), 200);
        std::string strFirst;
        EXPECT_EQ(LongLineDifferences(engine, system, strFirst), 0) << "first at " << strFirst;
    }
}

TEST(RichLongLineRuns, HtmlLineOfManyRunsAsOneTextOut)
{
    const std::string strWords = LongLineWords();
    struct Case
    {
        const char* strName;
        const char* strStyle;
        COLORREF clrText;
        COLORREF clrBack;   // -1: none
    };
    const Case cases[] = {
        { "black", "", RGB(0, 0, 0), COLORREF(-1) },
        { "red on cyan", "color: #ff0000; background-color: #00ffff;", RGB(255, 0, 0), RGB(0, 255, 255) },
    };
    const int cx = 1500, cy = 40;
    const RECT rcCaller = { 9, 6, cx - 5, cy - 3 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        const std::string strHtml = std::string("<html><body style=\"margin: 0; padding: 0\"><p style=\"margin: 0; "
                                                "padding: 0; white-space: nowrap; ")
                                    + c.strStyle + "\">" + strWords + "</p></body></html>";
        TextCanvas drawn(cx, cy), expected(cx, cy);
        RECT rc = rcCaller;
        HtmlDrawText(0, drawn.hdc(), strHtml.c_str(), -1, &rc, 0);
        // The drawing's top element is as wide as its content: the paragraph's background
        // spans the line's width and height.
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(expected.hdc(), &tm);
        if (c.clrBack != COLORREF(-1)) {
            const RECT rcBack = { rcCaller.left, rcCaller.top, rcCaller.left + expected.TextWidth(strWords.c_str()),
                                  rcCaller.top + tm.tmHeight };
            ::SetBkColor(expected.hdc(), c.clrBack);
            ::ExtTextOutA(expected.hdc(), 0, 0, ETO_OPAQUE, &rcBack, nullptr, 0, nullptr);
        }
        ::SetTextColor(expected.hdc(), c.clrText);
        ::TextOutA(expected.hdc(), rcCaller.left, rcCaller.top, strWords.c_str(), static_cast<int>(strWords.size()));
        ASSERT_GT(LongLineInk(expected), 200);
        std::string strFirst;
        EXPECT_EQ(LongLineDifferences(drawn, expected, strFirst), 0) << "first at " << strFirst;
    }
}
