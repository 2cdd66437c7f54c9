// A numbered "outside" list marker whose box is narrower than the marker's text: the text box
// grows to the left to the marker's measured width, so the number still ends 5 pixels left of
// the content box, right-aligned and reaching past the box's left edge, as the system draws
// that text there. The box narrows when the painted rectangle starts close to the content box
// (a repaint of a strip): its left edge is the painted rectangle's, and once the 5-pixel gap
// leaves nothing the box would be empty or inside out. Pixels of a 32-bit DIB; the reference
// is the system's own DrawTextA of "1. " at the worked-out place.
#include "richdoc_layout_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const COLORREF kMarkerRed = RGB(255, 0, 0);
const COLORREF kMarkerWhite = RGB(255, 255, 255);

} // namespace

TEST(RichPaintMarkerWidth, NarrowMarkerBoxWidensToTheMarkerText)
{
    struct Case
    {
        const char* strName;
        int xPaintFrom;     // left edge of the rectangle painted
    };
    // The content box starts at 40: the text box runs from the painted rectangle's left edge
    // to 35; the marker text "1.  " is 4 × 7 = 28 pixels as the test's layout measures it.
    const Case cases[] = {
        { "box of 35, wider than the marker", 0 },
        { "box of 15, narrower than the marker", 20 },
        { "box of 1", 34 },
        { "box empty", 35 },
        { "box inside out: the painted strip starts in the gap", 37 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc(0, 200, 60);
        const std::string strHtml = "<html><head><style>html, body, ul, li { margin: 0; padding: 0 }</style></head><body>"
                                    "<ul style=\"margin: 0 0 0 40px; list-style-type: decimal; list-style-position: outside\">"
                                    "<li id=\"li\" style=\"color: #ff0000\"><span style=\"color: #000000\">Punkt</span></li>"
                                    "</ul></body></html>";
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        CExtRichContentItem* pItem = doc.Id("li");
        ASSERT_NE(pItem, nullptr);
        const RECT C = pItem->m_rcItem;
        ASSERT_EQ(C.left, 40);
        ASSERT_EQ(C.top, 0);
        ASSERT_GT(C.bottom, C.top);
        ASSERT_EQ(pItem->Rare().m_nMarkerWidth, 28);
        const RECT rcPaint = { c.xPaintFrom, 0, doc.surface.m_cx, doc.surface.m_cy };
        const POINT ptNone = { 0, 0 };
        doc.layout.Paint(doc.pDC, &rcPaint, &ptNone);
        // The reference: "1. " in red, right-aligned to 5 pixels left of the content box, at
        // its top, on one line.
        RichDocTextSurface expected(doc.surface.m_cx, doc.surface.m_cy);
        ::SetTextColor(expected.m_hDC, kMarkerRed);
        ::SetBkMode(expected.m_hDC, TRANSPARENT);
        RECT rcText = { 0, C.top, C.left - 5, C.bottom };
        ::DrawTextA(expected.m_hDC, "1. ", 3, &rcText, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | DT_RIGHT);
        // Left of the content box the painted pixels are the reference's, ink and all.
        const RECT rcLeft = { 0, 0, C.left, doc.surface.m_cy };
        int nInk = 0, nDifferences = 0;
        for (int y = rcLeft.top; y < rcLeft.bottom; ++y)
            for (int x = rcLeft.left; x < rcLeft.right; ++x) {
                nInk += expected.Pixel(x, y) != kMarkerWhite ? 1 : 0;
                nDifferences += doc.surface.Pixel(x, y) != expected.Pixel(x, y) ? 1 : 0;
            }
        ASSERT_GT(nInk, 0);
        EXPECT_EQ(nDifferences, 0);
        // No red anywhere else.
        EXPECT_EQ(doc.surface.Count(kMarkerRed, rcLeft, false), 0);
        // The marker reaches left of the painted rectangle where the box was narrower.
        int xInk = doc.surface.m_cx;
        for (int y = 0; y < doc.surface.m_cy; ++y)
            for (int x = 0; x < C.left; ++x)
                if (doc.surface.Pixel(x, y) == kMarkerRed)
                    xInk = std::min(xInk, x);
        if (c.xPaintFrom >= 20)
            EXPECT_LT(xInk, c.xPaintFrom);
    }
}
