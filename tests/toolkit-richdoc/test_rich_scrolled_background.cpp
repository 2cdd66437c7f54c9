// A box that scrolls its content, with a background image that scrolls along (the default
// attachment): wherever the box is scrolled to, every row of it shows the image, the tiles
// moved up by the offset; a fixed background stays where it is. Pixels of a 32-bit DIB; the
// tile (10 × 10, blue with a red top row) and the offsets are the test's own.
#include "richdoc_layout_util.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "ExtBitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const COLORREF kScrolledRed = RGB(255, 0, 0);
const COLORREF kScrolledBlue = RGB(0, 0, 255);

struct ScrolledBackgroundDoc : RichLayoutDoc
{
    ScrolledBackgroundDoc() : RichLayoutDoc(0, 200, 120) {}
    bool LayOut(const std::string& strBox, int cyContent)
    {
        const std::string strHtml = "<html><head><style>html, body, div { margin: 0; padding: 0 }</style></head><body>"
                                    "<div id=\"s\" style=\"width: 40px; height: 40px; "
                                    + strBox + "\"><div style=\"width: 10px; height: " + std::to_string(cyContent)
                                    + "px\"></div></div></body></html>";
        if (!Load(strHtml.c_str()))
            return false;
        CExtBitmap* pTile = AddFilledImage("kachel", kScrolledBlue);
        if (pTile == nullptr)
            return false;
        for (int x = 0; x < 10; ++x)
            pTile->SetPixelColor(x, 0, kScrolledRed, 255);
        layout.LayoutPass(pDC, &rcTarget);
        return true;
    }
};

} // namespace

TEST(RichScrolledBackground, EveryRowOfAScrolledBoxShowsItsBackground)
{
    struct Case
    {
        const char* strName;
        const char* strBox;
        int cyContent;
        int nScroll;
        bool bFixed;
    };
    const char* const kTiles = "background-image: url(kachel); background-repeat: repeat; background-position: left top; ";
    const Case cases[] = {
        { "hidden overflow, 3 down", "overflow: hidden; background-attachment: scroll", 200, 3, false },
        { "hidden overflow, 37 down", "overflow: hidden; background-attachment: scroll", 200, 37, false },
        { "hidden overflow, to the end", "overflow: hidden; background-attachment: scroll", 200, 160, false },
        { "hidden overflow, a little", "overflow: hidden", 47, 7, false },
        { "fixed, 37 down", "overflow: hidden; background-attachment: fixed", 200, 37, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        ScrolledBackgroundDoc doc;
        ASSERT_TRUE(doc.LayOut(std::string(kTiles) + c.strBox, c.cyContent));
        CExtRichContentItem* pBox = doc.Id("s");
        ASSERT_NE(pBox, nullptr);
        const RECT rc = pBox->m_rcItem;
        ASSERT_EQ(rc.bottom - rc.top, 40);
        pBox->SetScrollPosition(0, c.nScroll, nullptr);
        ASSERT_EQ(pBox->Rare().m_ptScroll.y, c.nScroll);
        doc.PaintNow();
        // Each row of the box: red where a tile's top row lands, blue elsewhere, never bare.
        std::vector<int> arrRed, arrBare;
        for (int y = rc.top; y < rc.bottom; ++y) {
            const int nRow = y - rc.top;
            const bool bRed = c.bFixed ? nRow % 10 == 0 : (nRow + c.nScroll) % 10 == 0;
            const COLORREF clrWant = bRed ? kScrolledRed : kScrolledBlue;
            for (int x = rc.left; x < rc.right; ++x)
                if (doc.surface.Pixel(x, y) != clrWant) {
                    arrBare.push_back(nRow);
                    break;
                }
        }
        std::string strBare;
        for (int n : arrBare)
            strBare += std::to_string(n) + " ";
        EXPECT_TRUE(arrBare.empty()) << "rows not as the tiles give them: " << strBare;
        // Nothing of the image outside the box.
        int nOutside = 0;
        for (int y = 0; y < doc.surface.m_cy; ++y)
            for (int x = 0; x < doc.surface.m_cx; ++x) {
                const POINT pt = { x, y };
                const COLORREF clr = doc.surface.Pixel(x, y);
                if (!::PtInRect(&rc, pt) && (clr == kScrolledRed || clr == kScrolledBlue))
                    ++nOutside;
            }
        EXPECT_EQ(nOutside, 0);
    }
}
