// Where a box's background goes, on 32-bit DIB sections: the colour stays inside the cell
// padding (moved out again by the background extent, in by the margins), and shown classic
// scroll bars take their room from the background's area, so an image placed at the right
// or bottom edge lands beside the bar, not under it.
#include "richdoc_layout_util.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "ExtBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const COLORREF kInsetBlue = RGB(0, 0, 255);
const COLORREF kInsetRed = RGB(255, 0, 0);

struct InsetDoc : RichLayoutDoc
{
    InsetDoc() : RichLayoutDoc(0, 240, 160) {}
    bool Paint(const std::string& strBody, bool bImage)
    {
        const std::string strHtml = "<html><head><style>html, body, div, table { margin: 0; padding: 0 }</style>"
                                    "</head><body>"
                                    + strBody + "</body></html>";
        if (!Load(strHtml.c_str()))
            return false;
        if (bImage) {
            CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage("ecke");
            if (!pImage->GetBitmap()->CreateFilled(kInsetRed, CSize(10, 10))) {
                delete pImage;
                return false;
            }
            if (!layout.GetDocObjects()->AddObject(pImage, true))
                return false;
        }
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

std::string InsetRectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

} // namespace

TEST(RichPaintInsets, BackgroundColourStaysInsideTheCellPadding)
{
    // nInset: how far the colour stays from the table's rectangle on every side.
    struct Case
    {
        const char* strName;
        const char* strAttributes;
        const char* strStyle;
        int nInset;
    };
    const Case cases[] = {
        { "no cell padding", "cellpadding=\"0\"", "", 0 },
        { "cell padding 5", "cellpadding=\"5\"", "", 5 },
        { "cell padding 5, extended by 2", "cellpadding=\"5\"", "; ui-background-extend: 2px", 3 },
        { "cell padding 5, margins 4", "cellpadding=\"5\"", "; margin: 4px", 9 },
        { "cell padding 3, margins 4, extended by 2", "cellpadding=\"3\"", "; margin: 4px; ui-background-extend: 2px", 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        InsetDoc doc;
        ASSERT_TRUE(doc.Paint(std::string("<table id=\"t\" cellspacing=\"0\" ") + c.strAttributes
                                  + " style=\"width: 80px; height: 50px; background-color: #0000ff" + c.strStyle
                                  + "\"><tr><td></td></tr></table>",
                              false));
        const CExtRichContentItem* pTable = doc.Id("t");
        ASSERT_NE(pTable, nullptr);
        RECT rcBlue = pTable->m_rcItem;
        ASSERT_GT(rcBlue.right - rcBlue.left, 2 * c.nInset);
        ASSERT_GT(rcBlue.bottom - rcBlue.top, 2 * c.nInset);
        ::InflateRect(&rcBlue, -c.nInset, -c.nInset);
        EXPECT_EQ(InsetRectText(doc.BoundsOf(kInsetBlue)), InsetRectText(rcBlue));
        EXPECT_EQ(doc.surface.Count(kInsetBlue, doc.rcTarget, true),
                  (rcBlue.right - rcBlue.left) * (rcBlue.bottom - rcBlue.top));
    }
}

TEST(RichPaintInsets, ShownScrollBarsNarrowTheBackgroundArea)
{
    const int vw = ::GetSystemMetrics(SM_CXVSCROLL), hh = ::GetSystemMetrics(SM_CYHSCROLL);
    ASSERT_GT(vw, 0);
    ASSERT_GT(hh, 0);
    // A red 10 x 10 image at the right bottom corner of the background's area: moved left by
    // the vertical bar's width and up by the horizontal bar's height when those are shown.
    struct Case
    {
        const char* strName;
        const char* strBars;
        int dxRight;
        int dyBottom;
    };
    const Case cases[] = {
        { "no bar", "", 0, 0 },
        { "vertical bar", "; ui-sbv: visible", vw, 0 },
        { "horizontal bar", "; ui-sbh: visible", 0, hh },
        { "both bars", "; ui-sbv: visible; ui-sbh: visible", vw, hh },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        InsetDoc doc;
        ASSERT_TRUE(doc.Paint(std::string("<div id=\"b\" style=\"width: 120px; height: 80px; background-image: url(ecke); "
                                          "background-repeat: no-repeat; background-position: right bottom")
                                  + c.strBars + "\"></div>",
                              true));
        const CExtRichContentItem* pBox = doc.Id("b");
        ASSERT_NE(pBox, nullptr);
        const RECT R = pBox->m_rcItem;
        const RECT rcRed = { R.right - c.dxRight - 10, R.bottom - c.dyBottom - 10, R.right - c.dxRight,
                             R.bottom - c.dyBottom };
        EXPECT_EQ(InsetRectText(doc.BoundsOf(kInsetRed)), InsetRectText(rcRed)) << "box " << InsetRectText(R);
        EXPECT_EQ(doc.surface.Count(kInsetRed, doc.rcTarget, true), 100);
    }
}
