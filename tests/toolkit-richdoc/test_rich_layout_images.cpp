// Images in a prepared document: an "img" element measures as its bitmap with its own box
// (a set size in its place), an inside list marker made of an image is as wide as the image
// and the marker gap, and an image on a line stands on the line's baseline. The bitmaps are
// made here, of sizes written out; every character measures 7 pixels.
#include "richdoc_layout_util.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "ExtBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads the document and gives its layout a cx × cy image of that name (parsing empties the
// layout's own objects, so the image comes after it).
bool ImagesLoad(RichLayoutDoc& doc, const std::string& strHtml, const char* strImage, int cx, int cy)
{
    if (!doc.Load(strHtml.c_str()))
        return false;
    CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage(strImage);
    if (!pImage->GetBitmap()->CreateFilled(RGB(0, 0, 255), CSize(cx, cy))) {
        delete pImage;
        return false;
    }
    return doc.layout.GetDocObjects()->AddObject(pImage, true);
}

int ImagesScreenDpi()
{
    HDC hDC = ::GetDC(nullptr);
    const int nDpi = ::GetDeviceCaps(hDC, LOGPIXELSX);
    ::ReleaseDC(nullptr, hDC);
    return nDpi;
}

} // namespace

TEST(RichLayoutImages, ImagesMeasureAsTheirBitmaps)
{
    // A bitmap of 30 x 20.
    struct Case { const char* strName; const char* strImg; LONG cx, cy, cxMin, nAscent; };
    const Case cases[] = {
        { "the bitmap", "<img id=i src=pic>", 30, 20, 30, 20 },
        { "the bitmap and its box", "<img id=i src=pic style='padding:2px;border:1px solid;margin:3px'>",
          30 + 12, 20 + 12, 30, 20 },
        { "a set width: that width, also as its minimum", "<img id=i src=pic style='width:40px'>", 40, 20, 40, 20 },
        { "a set width and its box", "<img id=i src=pic style='width:40px;padding:0 2px'>", 44, 20, 40, 20 },
        { "a set height: that height, also as its ascent", "<img id=i src=pic style='height:9px'>", 30, 9, 30, 9 },
        { "no such image: no size", "<img id=i src=nothing>", 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(ImagesLoad(doc, std::string("<p style='margin:0'>") + c.strImg + "</p>", "pic", 30, 20));
        doc.PrepareAndMeasure();
        const CExtRichContentItem* p = doc.Id("i");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_sizeMeasured.cx, c.cx);
        EXPECT_EQ(p->m_sizeMeasured.cy, c.cy);
        EXPECT_EQ(p->m_sizeMinContent.cx, c.cxMin);
        EXPECT_EQ(p->m_nAscent, c.nAscent);
    }
}

TEST(RichLayoutImages, InsideImageMarkerIsTheImageAndTheGap)
{
    const int nDpi = ImagesScreenDpi();
    const int nGap = ::MulDiv(10, nDpi, 96);
    struct Case { const char* strName; const char* strImage; int nWidth; };
    const Case cases[] = {
        { "an image the layout has: its width and the gap", "dot", 12 + nGap },
        // without it the list style type gives the marker: a disc
        { "an image the layout does not have: the disc", "nothing", ::MulDiv(8, nDpi, 96) + nGap },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        const std::string strHtml = std::string("<ul style='list-style-position:inside;list-style-image:url(") + c.strImage
                                    + ")'><li id=l style='margin:0'>a</ul>";
        ASSERT_TRUE(ImagesLoad(doc, strHtml, "dot", 12, 7));
        doc.PrepareAndMeasure();
        CExtRichContentItem* pItem = doc.Id("l");
        ASSERT_EQ(RichDocDumpItem(pItem), "li[, a]");
        CExtRichContentItem* pMarker = pItem->m_listChildren.GetHead();
        const CExtRichStyleDescription* pStyle = pMarker->GetStyle();
        EXPECT_EQ(pStyle->m_sizeExplicit.cx, c.nWidth);
        EXPECT_EQ(pStyle->m_nMarkerMinWidth, c.nWidth);
        EXPECT_EQ(pStyle->m_sizeExplicit.cy, 1);
        EXPECT_EQ(pMarker->m_sizeMeasured.cx, c.nWidth);
        EXPECT_EQ(pMarker->m_sizeMeasured.cy, 1);
    }
}

TEST(RichLayoutImages, ImagesStandOnTheBaseline)
{
    RichLayoutDoc probe;
    const LONG a = probe.tm.tmAscent;
    ASSERT_LT(a, 40);
    // An image 40 high is its own ascent: the word beside it moves down to its baseline, and
    // the line is as high as the image.
    RichLayoutDoc doc;
    ASSERT_TRUE(ImagesLoad(doc, "<div id=d>ab<img id=i src=pic>cd</div>", "pic", 10, 40));
    doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
    const CExtRichContentItem* pDiv = doc.Id("d");
    ASSERT_EQ(RichDocDumpItem(pDiv), "div[ab, img, cd]");
    const RECT& rcAb = RichChildAt(pDiv, 0)->m_rcItem;
    const RECT& rcImg = doc.Id("i")->m_rcItem;
    const RECT& rcCd = RichChildAt(pDiv, 2)->m_rcItem;
    EXPECT_EQ(rcImg.left, 14);
    EXPECT_EQ(rcImg.top, 0);
    EXPECT_EQ(rcImg.bottom, 40);
    EXPECT_EQ(rcAb.top, 40 - a);
    EXPECT_EQ(rcCd.left, 24);
    EXPECT_EQ(rcCd.top, 40 - a);
}

TEST(RichLayoutImages, ImagesAlignedOnTheirLine)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, a = probe.tm.tmAscent;
    ASSERT_LT(H, 40);
    // "ab", an image of 10 x 40, "cd": on the baseline the words stand 40 - a down (the image
    // is its own ascent) and the line is 40 high. T is the words' height H.
    struct Case { const char* strAlign; LONG yWords; };
    const Case cases[] = {
        // nothing aligns images but middle, top and text-top
        { "baseline", 40 - a },
        { "bottom", 40 - a },
        // half = (40 - H) / 2: the image down by half, everything up by half
        { "middle", 40 - a - (40 - H) / 2 },
        // above = 40 - H: the image down by that, everything up by it
        { "text-top", 40 - a - (40 - H) },
        // needed = 2 * ((0 - H) / 2) + H, not above the line height: the image moves by 40 - 40
        { "top", 40 - a },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strAlign);
        RichLayoutDoc doc;
        const std::string strHtml = std::string("<div id=d>ab<img id=i src=pic style='vertical-align:") + c.strAlign
                                    + "'>cd</div>";
        ASSERT_TRUE(ImagesLoad(doc, strHtml, "pic", 10, 40));
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        const CExtRichContentItem* pDiv = doc.Id("d");
        ASSERT_EQ(RichDocDumpItem(pDiv), "div[ab, img, cd]");
        const RECT& rcImg = doc.Id("i")->m_rcItem;
        EXPECT_EQ(rcImg.left, 14);
        EXPECT_EQ(rcImg.top, 0);
        EXPECT_EQ(rcImg.bottom, 40);
        EXPECT_EQ(RichChildAt(pDiv, 0)->m_rcItem.top, c.yWords);
        EXPECT_EQ(RichChildAt(pDiv, 2)->m_rcItem.top, c.yWords);
        EXPECT_EQ(RichChildAt(pDiv, 2)->m_rcItem.left, 24);
    }
}
