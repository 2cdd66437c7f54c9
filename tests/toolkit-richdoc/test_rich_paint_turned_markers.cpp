// List markers under a turned text angle, on 32-bit DIB sections: a square (5 x 5 at 96
// pixels per inch, scaled with the screen) and a 10 x 10 list-style image, inside and outside,
// at 0, 90, 180 and 270 degrees. The marker's box lies before the content box in the line's
// direction (left at 0, above at 90, right at 180, below at 270) and reaches the painted
// rectangle's edge; the marker sits at the line's start (inside, 2 pixels short of the first
// baseline) or at the outer end of that box, 10 pixels from the content (outside).
#include "richdoc_layout_util.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "ExtBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const COLORREF kMarkRed = RGB(255, 0, 0);
const COLORREF kMarkGreen = RGB(0, 255, 0);

struct MarkTurnDoc : RichLayoutDoc
{
    explicit MarkTurnDoc(int nAngle) : RichLayoutDoc(nAngle, 320, 320) {}
    bool Paint(const std::string& strHtml)
    {
        if (!Load(strHtml.c_str()))
            return false;
        CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage("punkt");
        if (!pImage->GetBitmap()->CreateFilled(kMarkGreen, CSize(10, 10))) {
            delete pImage;
            return false;
        }
        if (!layout.GetDocObjects()->AddObject(pImage, true))
            return false;
        layout.LayoutPass(pDC, &rcTarget);
        const POINT ptNone = { 0, 0 };
        layout.Paint(pDC, &rcTarget, &ptNone);
        return true;
    }
    RECT BoundsOf(COLORREF clr) const
    {
        RECT rc = { 0, 0, 0, 0 };
        for (int y = 0; y < surface.m_cy; ++y)
            for (int x = 0; x < surface.m_cx; ++x)
                if (surface.Pixel(x, y) == clr) {
                    const RECT rcPixel = { x, y, x + 1, y + 1 };
                    ::UnionRect(&rc, &rc, &rcPixel);
                }
        return rc;
    }
};

std::string MarkRectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

// The marker's rectangle of w x h for the angle: C the content box, M the marker's box, b the
// first baseline's distance from the line's start edge; inner gap 2, outer gap 10.
RECT MarkExpected(int nAngle, bool bOutside, const RECT& C, const RECT& M, int w, int h, int b)
{
    const int gi = 2, go = 10;
    switch (nAngle) {
    case 0:
        return bOutside ? RECT{ M.right - w - go, M.top + b - h - gi, M.right - go, M.top + b - gi }
                        : RECT{ C.left, C.top + b - h - gi, C.left + w, C.top + b - gi };
    case 90:
        return bOutside ? RECT{ M.right + gi - w - b, M.bottom - h - go, M.right + gi - b, M.bottom - go }
                        : RECT{ C.right + gi - b, C.top, C.right + w + gi - b, C.top + h };
    case 180:
        return bOutside ? RECT{ M.left + go, M.bottom + gi - b, M.left + w + go, M.bottom + h + gi - b }
                        : RECT{ C.right - w, C.bottom - b - gi, C.right, C.bottom + h - b - gi };
    default:
        return bOutside ? RECT{ M.left + b - w - gi, M.top + go, M.left + b - gi, M.top + h + go }
                        : RECT{ C.left + b - gi - w, C.bottom - h, C.left + b - gi, C.bottom };
    }
}

} // namespace

TEST(RichPaintTurnedMarkers, SquaresAndImagesAtEachAngle)
{
    HDC hScreen = ::GetDC(nullptr);
    const int nDpiX = ::GetDeviceCaps(hScreen, LOGPIXELSX), nDpiY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    struct Case
    {
        int nAngle;
        bool bOutside;
        bool bImage;
    };
    std::vector<Case> cases;
    for (const int nAngle : { 0, 90, 180, 270 })
        for (const bool bOutside : { false, true })
            for (const bool bImage : { false, true })
                cases.push_back(Case{ nAngle, bOutside, bImage });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bImage ? "image" : "square") + (c.bOutside ? ", outside" : ", inside") + ", angle "
                     + std::to_string(c.nAngle));
        MarkTurnDoc doc(c.nAngle);
        const std::string strHtml =
            std::string("<html><head><style>html, body, ul, li { margin: 0; padding: 0 }</style></head><body>"
                        "<ul style=\"margin: 60px; list-style-type: square; list-style-position: ")
            + (c.bOutside ? "outside" : "inside") + (c.bImage ? "; list-style-image: url(punkt)" : "")
            + "\"><li id=\"li\" style=\"color: #ff0000\"><span id=\"s\" style=\"color: #000000\">Punkt</span></li>"
              "</ul></body></html>";
        ASSERT_TRUE(doc.Paint(strHtml));
        const CExtRichContentItem* pItem = doc.Id("li");
        const CExtRichContentItem* pSpan = doc.Id("s");
        ASSERT_NE(pItem, nullptr);
        ASSERT_NE(pSpan, nullptr);
        const CExtRichContentItem* pWord = RichChildAt(pSpan, 0);
        ASSERT_NE(pWord, nullptr);
        const RECT C = pItem->m_rcItem, r = pWord->m_rcItem, T = doc.rcTarget;
        ASSERT_FALSE(::IsRectEmpty(&C));
        // The marker's box, and the first baseline from the line's start edge.
        RECT M;
        int b;
        switch (c.nAngle) {
        case 0:
            M = { T.left, C.top, C.left, C.bottom };
            b = r.top - C.top;
            break;
        case 90:
            M = { C.left, T.top, C.right, C.top };
            b = C.right - r.right;
            break;
        case 180:
            M = { C.right, C.top, T.right, C.bottom };
            b = C.bottom - r.bottom;
            break;
        default:
            M = { C.left, C.bottom, C.right, T.bottom };
            b = r.left - C.left;
            break;
        }
        ASSERT_FALSE(::IsRectEmpty(&M)) << "content " << MarkRectText(C);
        b += doc.tm.tmAscent;
        const int w = c.bImage ? 10 : ::MulDiv(5, nDpiX, 96), h = c.bImage ? 10 : ::MulDiv(5, nDpiY, 96);
        const RECT rcExpected = MarkExpected(c.nAngle, c.bOutside, C, M, w, h, b);
        const COLORREF clrMarker = c.bImage ? kMarkGreen : kMarkRed;
        EXPECT_EQ(MarkRectText(doc.BoundsOf(clrMarker)), MarkRectText(rcExpected))
            << "content " << MarkRectText(C) << ", word " << MarkRectText(r);
        EXPECT_EQ(doc.surface.Count(clrMarker, doc.rcTarget, true), w * h);
        // An image marker stands in place of the square.
        if (c.bImage) {
            EXPECT_EQ(doc.surface.Count(kMarkRed, doc.rcTarget, true), 0);
        }
    }
}
