// Groove and ridge borders of an odd width: the border is exactly as wide as given, split
// into an outer half of w / 2 pixels and an inner half of the remaining w - w / 2, each half
// in one colour, one darker and one lighter than the border colour (groove: dark outside on
// the left and top, inside on the right and bottom; ridge the reverse). Pixels of a 32-bit
// DIB, read across the middle of each side, away from the mitred corners.
#include "richdoc_layout_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const COLORREF kOddInside = RGB(255, 255, 0);
const COLORREF kOddOutside = RGB(255, 255, 255);

int OddLightness(COLORREF clr)
{
    return GetRValue(clr) + GetGValue(clr) + GetBValue(clr);
}

} // namespace

TEST(RichPaintOddGrooves, HalvesOfAnOddBorderAreWidthHalfAndTheRest)
{
    struct Case
    {
        const char* strStyle;
        int nWidth;
        int nOuter;          // pixels of the outer half
        int nInner;          // pixels of the inner half
        bool bTopLeftOuterDark;
    };
    const Case cases[] = {
        { "groove", 3, 1, 2, true },
        { "groove", 5, 2, 3, true },
        { "ridge", 3, 1, 2, false },
        { "ridge", 5, 2, 3, false },
    };
    const int nGrey = OddLightness(RGB(128, 128, 128));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strStyle) + " of " + std::to_string(c.nWidth));
        RichLayoutDoc doc(0, 120, 100);
        const std::string strHtml = "<html><head><style>html, body, div { margin: 0; padding: 0 }</style></head><body>"
                                    "<div style=\"padding: 10px\"><div id=\"b\" style=\"width: 40px; height: 40px; "
                                    "background-color: #ffff00; border: "
                                    + std::to_string(c.nWidth) + "px " + c.strStyle + " #808080\"></div></div></body></html>";
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        const POINT ptNone = { 0, 0 };
        doc.layout.Paint(doc.pDC, &doc.rcTarget, &ptNone);
        const CExtRichContentItem* pBox = doc.Id("b");
        ASSERT_NE(pBox, nullptr);
        const RECT rc = pBox->m_rcItem;
        ASSERT_EQ(rc.left, 10);
        ASSERT_EQ(rc.top, 10);
        ASSERT_EQ(rc.right - rc.left, 40); // the width takes the border in
        ASSERT_EQ(rc.bottom - rc.top, 40);
        const int xMid = (rc.left + rc.right) / 2, yMid = (rc.top + rc.bottom) / 2;
        // Each side read from its outer edge inwards: step k is the k-th pixel of the border.
        struct Side
        {
            const char* strName;
            int x0, y0, dx, dy;
            bool bTopLeft;
        };
        const Side sides[] = {
            { "left", rc.left, yMid, 1, 0, true },
            { "top", xMid, rc.top, 0, 1, true },
            { "right", rc.right - 1, yMid, -1, 0, false },
            { "bottom", xMid, rc.bottom - 1, 0, -1, false },
        };
        for (const Side& s : sides) {
            SCOPED_TRACE(s.strName);
            const bool bOuterDark = c.bTopLeftOuterDark == s.bTopLeft;
            const auto at = [&](int k) { return doc.surface.Pixel(s.x0 + k * s.dx, s.y0 + k * s.dy); };
            // Before the border: the surface; past it: the box's background.
            EXPECT_EQ(at(-1), kOddOutside);
            EXPECT_EQ(at(c.nWidth), kOddInside);
            const COLORREF clrOuter = at(0), clrInner = at(c.nWidth - 1);
            EXPECT_EQ(OddLightness(clrOuter) < nGrey, bOuterDark);
            EXPECT_EQ(OddLightness(clrOuter) > nGrey, !bOuterDark);
            EXPECT_EQ(OddLightness(clrInner) < nGrey, !bOuterDark);
            EXPECT_EQ(OddLightness(clrInner) > nGrey, bOuterDark);
            for (int k = 0; k < c.nOuter; ++k)
                EXPECT_EQ(at(k), clrOuter) << "outer half, pixel " << k;
            for (int k = c.nOuter; k < c.nOuter + c.nInner; ++k)
                EXPECT_EQ(at(k), clrInner) << "inner half, pixel " << k;
            // The same along the side: every row (or column) of its middle half alike.
            for (int t = -10; t <= 10; ++t) {
                const int x = s.x0 + (s.dx == 0 ? t : 0), y = s.y0 + (s.dy == 0 ? t : 0);
                for (int k = 0; k < c.nWidth; ++k) {
                    const COLORREF clr = doc.surface.Pixel(x + k * s.dx, y + k * s.dy);
                    if (clr != (k < c.nOuter ? clrOuter : clrInner)) {
                        ADD_FAILURE() << "pixel " << k << " of the border at offset " << t;
                        break;
                    }
                }
            }
        }
    }
}
