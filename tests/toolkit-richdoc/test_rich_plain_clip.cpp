// Plain texts painted by the document passes on a DC whose clipping hides part of them: every
// pixel inside the clipping is the one the same text paints on an unclipped DC, every pixel
// outside it stays as it was. The texts' runs lie within the pass rectangle, beyond it (a text
// longer than its rectangle, drawn without clipping) or both.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The text laid out in the rectangle and painted as a drawing call does it, the pass holding
// its fonts.
void PlainClipPaint(RichDocTextSurface& surface, const char* strText, UINT nFlags, const RECT& rc)
{
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    CRichFontPassScope fonts;
    CExtRichContentLayout layout(nullptr, __EXT_RICH_TEXT_PLAIN, 0);
    layout.SetUpDrawingCall(nFlags, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
    ASSERT_TRUE(layout.ParseText(strText, __EXT_RICH_TEXT_PLAIN, nFlags, 0, true));
    ASSERT_NE(layout.GetRoot(), nullptr);
    layout.LayoutDocument(pDC, rc);
    const POINT ptNone = { 0, 0 };
    layout.GetRoot()->PaintDocument(pDC, &rc, &ptNone);
}

struct PlainClipRect
{
    int l, t, r, b;
};

} // namespace

TEST(RichPlainClip, PixelsInsideTheClippingAreThoseOfTheUnclippedText)
{
    const int cx = 240, cy = 80;
    const UINT nLine = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
    struct Case
    {
        const char* strName;
        const char* strText;
        UINT nFlags;
        RECT rcPass;
        // The clipping: the union of these rectangles (none: a clipping that hides everything).
        std::vector<PlainClipRect> arrClip;
    };
    const Case cases[] = {
        { "label, clipping wider than the DC", "Kanal 12", nLine, { 10, 20, 150, 44 }, { { -50, -50, 400, 400 } } },
        { "label, left half", "Kanal 12", nLine, { 10, 20, 150, 44 }, { { 0, 0, 40, 80 } } },
        { "label, upper half of the line", "Kanal 12", nLine, { 10, 20, 150, 44 }, { { 0, 0, 240, 32 } } },
        { "label, nothing shows", "Kanal 12", nLine, { 10, 20, 150, 44 }, {} },
        { "label, two pieces", "Kanal 12 und mehr", nLine, { 10, 20, 230, 44 },
          { { 12, 0, 30, 80 }, { 60, 28, 120, 40 } } },
        { "label, only outside the rectangle", "Kanal 12", nLine, { 10, 20, 150, 44 }, { { 0, 0, 240, 18 } } },
        { "two lines, second one only", "Zeile 1\nZeile 2", DT_NOCLIP, { 4, 4, 200, 76 }, { { 0, 30, 240, 80 } } },
        { "longer than its rectangle", "Kanal 12 und noch viel mehr Text", nLine, { 10, 20, 80, 44 },
          { { 0, 0, 240, 80 } } },
        { "longer than its rectangle, overhang hidden", "Kanal 12 und noch viel mehr Text", nLine,
          { 10, 20, 80, 44 }, { { 0, 0, 80, 80 } } },
        { "longer than its rectangle, only the overhang", "Kanal 12 und noch viel mehr Text", nLine,
          { 10, 20, 80, 44 }, { { 80, 0, 240, 80 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichDocTextSurface open(cx, cy), clipped(cx, cy);
        PlainClipPaint(open, c.strText, c.nFlags, c.rcPass);
        ASSERT_GT(open.NonWhite(), 30) << "the text shows on the unclipped DC";

        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        for (const PlainClipRect& r : c.arrClip) {
            HRGN hPiece = ::CreateRectRgn(r.l, r.t, r.r, r.b);
            ::CombineRgn(hRgn, hRgn, hPiece, RGN_OR);
            ::DeleteObject(hPiece);
        }
        const int nSaved = ::SaveDC(clipped.m_hDC);
        ::SelectClipRgn(clipped.m_hDC, hRgn);
        PlainClipPaint(clipped, c.strText, c.nFlags, c.rcPass);
        EXPECT_EQ(::GetCurrentObject(clipped.m_hDC, OBJ_FONT), clipped.m_hFont);
        ::RestoreDC(clipped.m_hDC, nSaved);

        int nWrongInside = 0, nWrongOutside = 0, nInsideInk = 0;
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                if (::PtInRegion(hRgn, x, y)) {
                    nWrongInside += clipped.Pixel(x, y) != open.Pixel(x, y) ? 1 : 0;
                    nInsideInk += open.Pixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
                } else {
                    nWrongOutside += clipped.Pixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
                }
            }
        ::DeleteObject(hRgn);
        EXPECT_EQ(nWrongInside, 0);
        EXPECT_EQ(nWrongOutside, 0);
        // Each clipping but the empty one and the one above the line shows some of the text.
        if (!c.arrClip.empty() && std::strstr(c.strName, "outside the rectangle") == nullptr) {
            EXPECT_GT(nInsideInk, 5);
        }
    }
}
