// HTML drawn with a disabled-text record under a turned angle: every run goes out twice, in
// the record's highlight colour at its highlight offset, then in its shadow colour at its
// shadow offset, in place of the text colour. The oracle is the same text drawn without the
// record (black, unantialiased font): its ink moved by each offset.
#include "richtext_test_util.h"
#include "ExtRichDrawText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RichHtmlDisabled, TurnedTextGoesOutInHighlightThenShadow)
{
    const COLORREF clrHighlight = RGB(0, 255, 0), clrShadow = RGB(0, 0, 255);
    struct Case
    {
        int nAngle;
        POINT ptHighlight;
        POINT ptShadow;
    };
    const Case cases[] = {
        { 180, { 0, 0 }, { 1, 1 } }, { 270, { 0, 0 }, { 1, 1 } }, { 180, { 2, 0 }, { 0, 3 } },
        { 270, { -1, 2 }, { 3, -2 } }, { 180, { -2, -1 }, { 2, 1 } },
    };
    const char* const strText = "<html><b>Fett</b> normal</html>";
    const int cx = 160, cy = 160;
    const RECT rcCaller = { 20, 20, 140, 140 };
    for (const Case& c : cases) {
        SCOPED_TRACE("angle " + std::to_string(c.nAngle) + ", highlight " + std::to_string(c.ptHighlight.x) + ","
                     + std::to_string(c.ptHighlight.y) + ", shadow " + std::to_string(c.ptShadow.x) + ","
                     + std::to_string(c.ptShadow.y));
        TextCanvas plain(cx, cy), disabled(cx, cy);
        RECT rc = rcCaller;
        HtmlDrawText(c.nAngle, plain.hdc(), strText, -1, &rc, 0);
        rc = rcCaller;
        DRAWSTATETEXTDATA data;
        data.m_clrHighlight = clrHighlight;
        data.m_clrShadow = clrShadow;
        data.m_ptHighlightOffset = c.ptHighlight;
        data.m_ptShadowOffset = c.ptShadow;
        HtmlDrawText(c.nAngle, disabled.hdc(), strText, -1, &rc, 0, 0, nullptr, nullptr, 0, 0, 0, nullptr, &data);
        // The plain ink, black and nothing else.
        std::vector<bool> ink(static_cast<size_t>(cx * cy), false);
        int nInk = 0;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                const COLORREF clr = plain.At(x, y);
                ASSERT_TRUE(clr == RGB(0, 0, 0) || clr == RGB(255, 255, 255)) << x << "," << y;
                if (clr == RGB(0, 0, 0)) {
                    ink[static_cast<size_t>(y * cx + x)] = true;
                    ++nInk;
                }
            }
        ASSERT_GT(nInk, 20);
        auto InkAt = [&](int x, int y, const POINT& pt) {
            x -= pt.x;
            y -= pt.y;
            return x >= 0 && y >= 0 && x < cx && y < cy && ink[static_cast<size_t>(y * cx + x)];
        };
        int nWrong = 0;
        std::string strFirst;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                // Nothing lands outside the caller's rectangle.
                const POINT pt = { x, y };
                const bool bInside = ::PtInRect(&rcCaller, pt) != FALSE;
                const COLORREF clrExpected = !bInside                         ? RGB(255, 255, 255)
                                             : InkAt(x, y, c.ptShadow)      ? clrShadow
                                             : InkAt(x, y, c.ptHighlight) ? clrHighlight
                                                                          : RGB(255, 255, 255);
                if (disabled.At(x, y) != clrExpected) {
                    if (nWrong == 0)
                        strFirst = std::to_string(x) + "," + std::to_string(y);
                    ++nWrong;
                }
            }
        EXPECT_EQ(nWrong, 0) << "first at " << strFirst;
    }
}
