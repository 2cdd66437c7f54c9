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

#include <algorithm>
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
    // A 40 x 40 box at the corner holding one empty block cxContent wide and cyContent high;
    // the images "streifen" (10 x 10, a colour a row) and "rot" (10 x 10 red).
    bool LayOut(const std::string& strBox, int cyContent, int cxContent = 10)
    {
        const std::string strHtml = "<html><head><style>html, body, div { margin: 0; padding: 0 }</style></head><body>"
                                    "<div id=\"s\" style=\"width: 40px; height: 40px; background-color: #00ff00; "
                                    + strBox + "\"><div style=\"width: " + std::to_string(cxContent) + "px; height: " + std::to_string(cyContent)
                                    + "px\"></div></div></body></html>";
        if (!Load(strHtml.c_str()))
            return false;
        CExtBitmap* pStripes = AddFilledImage("streifen", PlacesStripe(0));
        if (pStripes == nullptr || AddFilledImage("rot", kPlacesRed) == nullptr)
            return false;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                pStripes->SetPixelColor(x, y, PlacesStripe(y), 255);
        layout.LayoutPass(pDC, &rcTarget);
        return true;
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

// Placed by keywords, the 10 x 10 red image without repeats, in the 40 x 40 box. Content of
// 10 x 100: the scrolling box's area is 40 x 100; "center center" puts the image at
// ((40 - 10) / 2, (100 - 10) / 2) = (15, 45) in it, "right bottom" at (30, 90). Content of
// 100 x 10: the area is 100 x 40, the image at (45, 15) or (90, 30). Content of 100 x 100 in a
// box of pop-over bars (which take no room from the ranges): 100 x 100, at (45, 45) or
// (90, 90). Scrolled by (sx, sy) the image shows that much further up and left in the box,
// clipped to it. A classic vertical bar takes its width, the system's, off the area's right.
// In the box that does not scroll the area is the box: (15, 15) and (30, 30).
TEST(RichScrolledBackgroundPlaces, KeywordPlacedImageStandsInTheWholeScrolledContent)
{
    struct Case
    {
        const char* strName;
        bool bCentre;
        const char* strStyle;
        int cxContent, cyContent;
        int sx, sy;
        RECT rcRed;         // in the box, empty when none of the image is in sight
        bool bClassicBar;   // the box shows a classic vertical bar at its right
    };
    const int vw = ::GetSystemMetrics(SM_CXVSCROLL);
    const char* const kPopOver = "overflow: hidden; ui-sb-type: pop-over-light";
    const Case cases[] = {
        { "centre, hidden, unscrolled: below the box", true, "overflow: hidden", 10, 100, 0, 0, { 0, 0, 0, 0 }, false },
        { "centre, hidden, 37 down", true, "overflow: hidden", 10, 100, 0, 37, { 15, 8, 25, 18 }, false },
        { "centre, hidden, 40 down", true, "overflow: hidden", 10, 100, 0, 40, { 15, 5, 25, 15 }, false },
        { "centre, visible: the box's own middle", true, "overflow: visible", 10, 100, 0, 0, { 15, 15, 25, 25 }, false },
        { "centre, wide content, 37 right", true, "overflow: hidden", 100, 10, 37, 0, { 8, 15, 18, 25 }, false },
        { "centre, wide content, unscrolled: right of the box", true, "overflow: hidden", 100, 10, 0, 0, { 0, 0, 0, 0 }, false },
        { "centre, both ways, 37 right and down", true, kPopOver, 100, 100, 37, 37, { 8, 8, 18, 18 }, false },
        { "corner, hidden, unscrolled: below the box", false, "overflow: hidden", 10, 100, 0, 0, { 0, 0, 0, 0 }, false },
        { "corner, hidden, 37 down: still below", false, "overflow: hidden", 10, 100, 0, 37, { 0, 0, 0, 0 }, false },
        { "corner, hidden, 55 down: its top half", false, "overflow: hidden", 10, 100, 0, 55, { 30, 35, 40, 40 }, false },
        { "corner, hidden, to the end", false, "overflow: hidden", 10, 100, 0, 60, { 30, 30, 40, 40 }, false },
        { "corner, visible: the box's own corner", false, "overflow: visible", 10, 100, 0, 0, { 30, 30, 40, 40 }, false },
        { "corner, wide content, to the end", false, "overflow: hidden", 100, 10, 60, 0, { 30, 30, 40, 40 }, false },
        { "corner, both ways, to both ends", false, kPopOver, 100, 100, 60, 60, { 30, 30, 40, 40 }, false },
        { "corner, both ways, only down: right of the box", false, kPopOver, 100, 100, 0, 60, { 0, 0, 0, 0 }, false },
        { "corner, automatic with a classic bar, to the end", false, "overflow: auto; ui-sbv: visible; ui-sb-type: classic",
          10, 100, 0, 60, { 30 - vw, 30, 40 - vw, 40 }, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        PlacesDoc doc;
        ASSERT_TRUE(doc.LayOut(std::string("background-image: url(rot); background-repeat: no-repeat; background-position: ")
                                   + (c.bCentre ? "center center; " : "right bottom; ") + c.strStyle,
                               c.cyContent, c.cxContent));
        CExtRichContentItem* pBox = doc.Id("s");
        ASSERT_NE(pBox, nullptr);
        const RECT rc = pBox->m_rcItem;
        ASSERT_EQ(rc.right - rc.left, 40);
        ASSERT_EQ(rc.bottom - rc.top, 40);
        ASSERT_EQ(pBox->GetVerticalScrollBarMode() == 2, c.bClassicBar);
        if (c.sx != 0 || c.sy != 0) {
            pBox->SetScrollPosition(c.sx, c.sy, nullptr);
            ASSERT_EQ(pBox->Rare().m_ptScroll.x, c.sx);
            ASSERT_EQ(pBox->Rare().m_ptScroll.y, c.sy);
        }
        doc.PaintNow();
        RECT rcWant = c.rcRed;
        ::OffsetRect(&rcWant, rc.left, rc.top);
        const int xEnd = rc.right - (c.bClassicBar ? vw : 0);
        std::string strWrong;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < xEnd; ++x) {
                const POINT pt = { x, y };
                const COLORREF clrWant = ::PtInRect(&rcWant, pt) ? kPlacesRed : kPlacesGreen;
                if (doc.surface.Pixel(x, y) != clrWant && strWrong.size() < 200)
                    strWrong += "(" + std::to_string(x - rc.left) + "," + std::to_string(y - rc.top) + ") ";
            }
        RECT rcSeen = { 1000, 1000, -1, -1 };
        for (int y = 0; y < doc.surface.m_cy; ++y)
            for (int x = 0; x < doc.surface.m_cx; ++x)
                if (doc.surface.Pixel(x, y) == kPlacesRed) {
                    rcSeen.left = std::min<LONG>(rcSeen.left, x);
                    rcSeen.top = std::min<LONG>(rcSeen.top, y);
                    rcSeen.right = std::max<LONG>(rcSeen.right, x + 1);
                    rcSeen.bottom = std::max<LONG>(rcSeen.bottom, y + 1);
                }
        EXPECT_TRUE(strWrong.empty()) << "pixels not as placed: " << strWrong << " red seen " << rcSeen.left << ","
                                      << rcSeen.top << "," << rcSeen.right << "," << rcSeen.bottom << " range "
                                      << pBox->Rare().m_sizeScrollRange.cx << "," << pBox->Rare().m_sizeScrollRange.cy;
        EXPECT_EQ(doc.surface.Count(kPlacesRed, RECT{ rc.left, rc.top, xEnd, rc.bottom }, false), 0);
    }
}
