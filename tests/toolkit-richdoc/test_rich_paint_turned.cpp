// Images painted under a turned text angle, on 32-bit DIB sections: an img element and an
// untiled background image, each a 10 x 10 picture with one red edge on blue, drawn into a
// 40 x 40 box at 0, 90, 180 and 270 degrees. A turned picture is the original turned
// clockwise (its top-left pixel goes to the top-right corner at 90 degrees); the nine-part
// slice turns with it and the two one-way tiling methods trade places at 90 and 270, so the
// red edge keeps its own thickness and its own tiling wherever it lands.
#include "richdoc_layout_util.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "ExtBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const COLORREF kTurnRed = RGB(255, 0, 0);
const COLORREF kTurnBlue = RGB(0, 0, 255);
const COLORREF kTurnWhite = RGB(255, 255, 255);

// Which edge of the 10 x 10 picture is red: its top row or its three left columns.
enum TurnEdge { kTurnTopRow, kTurnLeftColumn, kTurnLeftThree };

struct TurnDoc : RichLayoutDoc
{
    explicit TurnDoc(int nAngle) : RichLayoutDoc(nAngle, 200, 200) {}
    bool Paint(const std::string& strHtml, TurnEdge nEdge)
    {
        if (!Load(strHtml.c_str()))
            return false;
        CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage("kante");
        if (!pImage->GetBitmap()->CreateFilled(kTurnBlue, CSize(10, 10))) {
            delete pImage;
            return false;
        }
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                const bool bRed = nEdge == kTurnTopRow ? y == 0 : nEdge == kTurnLeftColumn ? x == 0 : x < 3;
                if (bRed)
                    pImage->GetBitmap()->SetPixelColor(x, y, kTurnRed, 255);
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
        bool bAny = false;
        for (int y = 0; y < surface.m_cy; ++y)
            for (int x = 0; x < surface.m_cx; ++x)
                if (surface.Pixel(x, y) == clr) {
                    if (!bAny)
                        rc = { x, y, x + 1, y + 1 };
                    rc.left = std::min<LONG>(rc.left, x);
                    rc.top = std::min<LONG>(rc.top, y);
                    rc.right = std::max<LONG>(rc.right, x + 1);
                    rc.bottom = std::max<LONG>(rc.bottom, y + 1);
                    bAny = true;
                }
        return rc;
    }
};

std::string TurnRectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

std::string TurnHtml(bool bBackground, const std::string& strMethod, const std::string& strSlice)
{
    std::string strStyle = "width: 40px; height: 40px";
    std::string strHtml;
    if (bBackground) {
        strStyle += "; background-image: url(kante); background-repeat: no-repeat";
        if (!strMethod.empty())
            strStyle += "; ui-background-draw-method: " + strMethod;
        if (!strSlice.empty())
            strStyle += "; ui-background-slice: " + strSlice;
        strHtml = "<div id=\"b\" style=\"" + strStyle + "\"></div>";
    } else {
        if (!strMethod.empty())
            strStyle += "; ui-draw-method: " + strMethod;
        if (!strSlice.empty())
            strStyle += "; ui-slice: " + strSlice;
        strHtml = "<p><img id=\"b\" src=\"kante\" style=\"" + strStyle + "\"></p>";
    }
    return "<html><head><style>html, body, div, p { margin: 0; padding: 0 }</style></head><body>" + strHtml
           + "</body></html>";
}

} // namespace

TEST(RichPaintTurned, ImagesTurnWithTheirSliceAndTilingMethod)
{
    // rcRed relative to the 40 x 40 box; nRed the red pixels. Stretching 10 to 40 makes a
    // one-pixel edge four pixels thick; a sliced edge of 3 keeps its 3; one-way tiling
    // repeats a one-pixel edge every 10 pixels across the tiling direction.
    struct Case
    {
        const char* strName;
        const char* strMethod;
        const char* strSlice;
        TurnEdge nEdge;
        int nAngle;
        RECT rcRed;
        int nRed;
    };
    const Case cases[] = {
        { "stretched, top row", "", "", kTurnTopRow, 0, { 0, 0, 40, 4 }, 160 },
        { "stretched, top row", "", "", kTurnTopRow, 90, { 36, 0, 40, 40 }, 160 },
        { "stretched, top row", "", "", kTurnTopRow, 180, { 0, 36, 40, 40 }, 160 },
        { "stretched, top row", "", "", kTurnTopRow, 270, { 0, 0, 4, 40 }, 160 },
        { "left slice of 3", "stretch", "0 0 0 3px", kTurnLeftThree, 0, { 0, 0, 3, 40 }, 120 },
        { "left slice of 3", "stretch", "0 0 0 3px", kTurnLeftThree, 90, { 0, 0, 40, 3 }, 120 },
        { "left slice of 3", "stretch", "0 0 0 3px", kTurnLeftThree, 180, { 37, 0, 40, 40 }, 120 },
        { "left slice of 3", "stretch", "0 0 0 3px", kTurnLeftThree, 270, { 0, 37, 40, 40 }, 120 },
        { "tiled across, left column", "tile-horizontally", "", kTurnLeftColumn, 0, { 0, 0, 31, 40 }, 160 },
        { "tiled across, left column", "tile-horizontally", "", kTurnLeftColumn, 90, { 0, 0, 40, 31 }, 160 },
        { "tiled across, left column", "tile-horizontally", "", kTurnLeftColumn, 180, { 9, 0, 40, 40 }, 160 },
        { "tiled across, left column", "tile-horizontally", "", kTurnLeftColumn, 270, { 0, 9, 40, 40 }, 160 },
        { "tiled down, top row", "tile-vertically", "", kTurnTopRow, 0, { 0, 0, 40, 31 }, 160 },
        { "tiled down, top row", "tile-vertically", "", kTurnTopRow, 90, { 9, 0, 40, 40 }, 160 },
        { "tiled down, top row", "tile-vertically", "", kTurnTopRow, 180, { 0, 9, 40, 40 }, 160 },
        { "tiled down, top row", "tile-vertically", "", kTurnTopRow, 270, { 0, 0, 31, 40 }, 160 },
    };
    for (const bool bBackground : { false, true }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(bBackground ? "background, " : "img, ") + c.strName + ", angle "
                         + std::to_string(c.nAngle));
            TurnDoc doc(c.nAngle);
            ASSERT_TRUE(doc.Paint(TurnHtml(bBackground, c.strMethod, c.strSlice), c.nEdge));
            const CExtRichContentItem* pBox = doc.Id("b");
            ASSERT_NE(pBox, nullptr);
            const RECT rcBox = pBox->m_rcItem;
            ASSERT_EQ(rcBox.right - rcBox.left, 40) << TurnRectText(rcBox);
            ASSERT_EQ(rcBox.bottom - rcBox.top, 40) << TurnRectText(rcBox);
            RECT rcRed = c.rcRed;
            ::OffsetRect(&rcRed, rcBox.left, rcBox.top);
            EXPECT_EQ(TurnRectText(doc.BoundsOf(kTurnRed)), TurnRectText(rcRed));
            EXPECT_EQ(doc.surface.Count(kTurnRed, doc.rcTarget, true), c.nRed);
            // The rest of the box is the picture's blue; nothing outside it is painted.
            EXPECT_EQ(doc.surface.Count(kTurnBlue, rcBox, true), 40 * 40 - c.nRed);
            EXPECT_EQ(doc.surface.Count(kTurnWhite, rcBox, true), 0);
            EXPECT_EQ(doc.surface.NonWhite(), 40 * 40);
        }
    }
}
