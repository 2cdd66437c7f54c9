// The background image of a box that scrolls its content (overflow hidden or automatic) lies
// over all of that content, the box grown by its scroll range, and moves up with the offset:
// an image stretched without repeats is stretched over the whole content, and one placed by
// keywords stands where the keywords put it in the whole content. A box that does not scroll
// (overflow visible) keeps its own rectangle for the area. Pixels of a 32-bit DIB; images,
// sizes and offsets are the test's own, the expected places worked out from them below.
#include "richdoc_layout_util.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "ExtBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const COLORREF kPlacesGreen = RGB(0, 255, 0);
const COLORREF kPlacesRed = RGB(255, 0, 0);

// The colour of row k of the striped image: ten rows, each its own colour.
COLORREF PlacesStripe(int k)
{
    return RGB(0, 20 + 20 * k, 255 - 20 * k);
}

struct PlacesDoc : RichLayoutDoc
{
    PlacesDoc() : RichLayoutDoc(0, 200, 120) {}
    // A 40 x 40 box at the corner holding one empty block 10 px wide and cyContent high; the
    // images "streifen" (10 x 10, a colour a row) and "rot" (10 x 10 red).
    bool LayOut(const std::string& strBox, int cyContent)
    {
        const std::string strHtml = "<html><head><style>html, body, div { margin: 0; padding: 0 }</style></head><body>"
                                    "<div id=\"s\" style=\"width: 40px; height: 40px; background-color: #00ff00; "
                                    + strBox + "\"><div style=\"width: 10px; height: " + std::to_string(cyContent)
                                    + "px\"></div></div></body></html>";
        if (!Load(strHtml.c_str()))
            return false;
        CExtRichDocObjectImage* pStripes = new CExtRichDocObjectImage("streifen");
        if (!pStripes->GetBitmap()->CreateFilled(PlacesStripe(0), CSize(10, 10))) {
            delete pStripes;
            return false;
        }
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                pStripes->GetBitmap()->SetPixelColor(x, y, PlacesStripe(y), 255);
        if (!layout.GetDocObjects()->AddObject(pStripes, true))
            return false;
        CExtRichDocObjectImage* pRed = new CExtRichDocObjectImage("rot");
        if (!pRed->GetBitmap()->CreateFilled(kPlacesRed, CSize(10, 10))) {
            delete pRed;
            return false;
        }
        if (!layout.GetDocObjects()->AddObject(pRed, true))
            return false;
        layout.LayoutPass(pDC, &rcTarget);
        return true;
    }
    void PaintNow()
    {
        const POINT ptNone = { 0, 0 };
        layout.Paint(pDC, &rcTarget, &ptNone);
    }
};

} // namespace

// Stretched over the area: the ten rows of the image share its height. A box of 40 with
// content of 200 scrolls by up to 160, its area is 40 + 160 = 200 high, 20 rows an image row;
// scrolled by s, the box's row y shows image row (y + s) / 20. A box that does not scroll
// stretches the image over its own 40 rows, 4 rows an image row.
TEST(RichScrolledBackgroundPlaces, StretchedImageCoversTheWholeScrolledContent)
{
    struct Case
    {
        const char* strName;
        const char* strOverflow;
        int nScroll;
        int nRowsPerStripe;
        int cxChecked; // columns checked from the left (a classic bar may take the right)
    };
    const Case cases[] = {
        { "hidden, unscrolled", "overflow: hidden", 0, 20, 40 },
        { "hidden, 37 down", "overflow: hidden", 37, 20, 40 },
        { "hidden, to the end", "overflow: hidden", 160, 20, 40 },
        { "automatic, 37 down", "overflow: auto", 37, 20, 10 },
        { "visible: the box's own area", "overflow: visible", 0, 4, 40 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        PlacesDoc doc;
        ASSERT_TRUE(doc.LayOut(std::string("background-image: url(streifen); background-repeat: no-repeat; ") + c.strOverflow,
                               200));
        CExtRichContentItem* pBox = doc.Id("s");
        ASSERT_NE(pBox, nullptr);
        const RECT rc = pBox->m_rcItem;
        ASSERT_EQ(rc.left, 0);
        ASSERT_EQ(rc.top, 0);
        ASSERT_EQ(rc.right, 40);
        ASSERT_EQ(rc.bottom, 40);
        if (c.nScroll != 0) {
            pBox->SetScrollPosition(0, c.nScroll, nullptr);
            ASSERT_EQ(pBox->Rare().m_ptScroll.y, c.nScroll);
        }
        doc.PaintNow();
        std::string strWrong;
        for (int y = 0; y < 40; ++y) {
            const COLORREF clrWant = PlacesStripe((y + c.nScroll) / c.nRowsPerStripe);
            for (int x = 0; x < c.cxChecked; ++x)
                if (doc.surface.Pixel(x, y) != clrWant) {
                    strWrong += std::to_string(y) + " ";
                    break;
                }
        }
        EXPECT_TRUE(strWrong.empty()) << "rows not showing their image row: " << strWrong;
        // Nothing of the image below the box, where the area of a scrolling box reaches on.
        int nBelow = 0;
        for (int y = 40; y < doc.surface.m_cy; ++y)
            for (int x = 0; x < doc.surface.m_cx; ++x)
                for (int k = 0; k < 10; ++k)
                    nBelow += doc.surface.Pixel(x, y) == PlacesStripe(k) ? 1 : 0;
        EXPECT_EQ(nBelow, 0);
    }
}

// Placed by keywords, the 10 x 10 red image without repeats. Content of 100 in the 40 box:
// the scrolling box's area is 40 x 100. "center center" puts the image at ((40 - 10) / 2,
// (100 - 10) / 2) = (15, 45) in the content, "right bottom" at (30, 90); scrolled by s it
// shows s higher in the box, clipped to the box. In the box that does not scroll the area is
// the box: (15, 15) and (30, 30).
TEST(RichScrolledBackgroundPlaces, KeywordPlacedImageStandsInTheWholeScrolledContent)
{
    struct Case
    {
        const char* strName;
        const char* strStyle;
        int nScroll;
        RECT rcRed; // in the box, empty when none of the image is in sight
    };
    const char* const kCentre = "background-position: center center; ";
    const char* const kCorner = "background-position: right bottom; ";
    const Case cases[] = {
        { "centre, hidden, unscrolled: below the box", "overflow: hidden", 0, { 0, 0, 0, 0 } },
        { "centre, hidden, 37 down", "overflow: hidden", 37, { 15, 8, 25, 18 } },
        { "centre, hidden, 40 down", "overflow: hidden", 40, { 15, 5, 25, 15 } },
        { "centre, visible: the box's own middle", "overflow: visible", 0, { 15, 15, 25, 25 } },
        { "corner, hidden, unscrolled: below the box", "overflow: hidden", 0, { 0, 0, 0, 0 } },
        { "corner, hidden, 37 down: still below", "overflow: hidden", 37, { 0, 0, 0, 0 } },
        { "corner, hidden, 55 down: its top half", "overflow: hidden", 55, { 30, 35, 40, 40 } },
        { "corner, hidden, to the end", "overflow: hidden", 60, { 30, 30, 40, 40 } },
        { "corner, visible: the box's own corner", "overflow: visible", 0, { 30, 30, 40, 40 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        const bool bCentre = std::string(c.strName).compare(0, 6, "centre") == 0;
        PlacesDoc doc;
        ASSERT_TRUE(doc.LayOut(std::string("background-image: url(rot); background-repeat: no-repeat; ")
                                   + (bCentre ? kCentre : kCorner) + c.strStyle,
                               100));
        CExtRichContentItem* pBox = doc.Id("s");
        ASSERT_NE(pBox, nullptr);
        const RECT rc = pBox->m_rcItem;
        ASSERT_EQ(rc.right - rc.left, 40);
        ASSERT_EQ(rc.bottom - rc.top, 40);
        if (c.nScroll != 0) {
            pBox->SetScrollPosition(0, c.nScroll, nullptr);
            ASSERT_EQ(pBox->Rare().m_ptScroll.y, c.nScroll);
        }
        doc.PaintNow();
        RECT rcWant = c.rcRed;
        ::OffsetRect(&rcWant, rc.left, rc.top);
        std::string strWrong;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x) {
                const POINT pt = { x, y };
                const COLORREF clrWant = ::PtInRect(&rcWant, pt) ? kPlacesRed : kPlacesGreen;
                if (doc.surface.Pixel(x, y) != clrWant && strWrong.size() < 200)
                    strWrong += "(" + std::to_string(x - rc.left) + "," + std::to_string(y - rc.top) + ") ";
            }
        EXPECT_TRUE(strWrong.empty()) << "pixels not as placed: " << strWrong;
        EXPECT_EQ(doc.surface.Count(kPlacesRed, rc, false), 0);
    }
}
