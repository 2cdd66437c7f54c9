// Painting a laid-out document on 32-bit DIB sections: borders, backgrounds and their images,
// the order of positioned and delayed elements, letter spacing. Positions come from the
// layout (an input here); what is checked are the pixels painting puts there.
#include "richdoc_layout_util.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "ExtBitmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kGreen = RGB(0, 128, 0);

// The document laid out in the surface and painted, as a drawing call does it.
struct PaintDoc : RichLayoutDoc
{
    explicit PaintDoc(int cx = 320, int cy = 200) : RichLayoutDoc(0, cx, cy) {}
    // Images named before the document is painted are added after it is parsed (parsing
    // empties the layout's own objects).
    bool Paint(const char* strHtml)
    {
        if (!Load(strHtml))
            return false;
        for (const PendingImage& i : m_arrImages)
            AddImageNow(i);
        layout.LayoutPass(pDC, &rcTarget);
        const POINT ptNone = { 0, 0 };
        layout.Paint(pDC, &rcTarget, &ptNone);
        return true;
    }
    // An image in the layout's own objects: cx × cy of one colour, its left column another.
    void AddImage(const char* strName, int cx, int cy, COLORREF clr, COLORREF clrLeftColumn)
    {
        m_arrImages.push_back(PendingImage{ strName, cx, cy, clr, clrLeftColumn });
    }
    struct PendingImage { const char* strName; int cx, cy; COLORREF clr, clrLeftColumn; };
    void AddImageNow(const PendingImage& i)
    {
        CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage(i.strName);
        ASSERT_TRUE(pImage->GetBitmap()->CreateFilled(i.clr, CSize(i.cx, i.cy)));
        for (int y = 0; y < i.cy; ++y)
            pImage->GetBitmap()->SetPixelColor(0, y, i.clrLeftColumn, 255);
        ASSERT_TRUE(layout.GetDocObjects()->AddObject(pImage, true));
    }
    std::vector<PendingImage> m_arrImages;
    RECT Rect(const char* strId) const
    {
        const CExtRichContentItem* p = Id(strId);
        return p != nullptr ? p->m_rcItem : RECT{ 0, 0, 0, 0 };
    }
    COLORREF Pixel(int x, int y) const { return surface.Pixel(x, y); }
};

const char* const kNoMargins = "<style>html, body, div, p, hr { margin: 0; padding: 0 }</style>";

std::string Doc(const std::string& strBody)
{
    return std::string("<html><head>") + kNoMargins + "</head><body>" + strBody + "</body></html>";
}

} // namespace

TEST(RichPaint, BorderStylesThatAreTooThinDrawSolid)
{
    struct Case { const char* strName; const char* strBorder; int nWidth; };
    const Case cases[] = {
        { "double of 2 pixels", "border-left: 2px double #ff0000", 2 },
        { "groove of 1 pixel", "border-left: 1px groove #ff0000", 1 },
        { "ridge of 1 pixel", "border-left: 1px ridge #ff0000", 1 },
        { "solid of 3 pixels", "border-left: 3px solid #ff0000", 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        PaintDoc doc;
        ASSERT_TRUE(doc.Paint(Doc(std::string("<div id=\"b\" style=\"width: 40px; height: 20px; ") + c.strBorder
                                  + "\"></div>").c_str()));
        const RECT rc = doc.Rect("b");
        ASSERT_EQ(rc.bottom - rc.top, 20);
        // The whole strip in the side's own colour, nothing beside it.
        const RECT rcStrip = { rc.left, rc.top, rc.left + c.nWidth, rc.bottom };
        EXPECT_EQ(doc.surface.Count(kRed, rcStrip, true), c.nWidth * 20);
        EXPECT_EQ(doc.surface.Count(kRed, rcStrip, false), 0);
    }
}

TEST(RichPaint, GrooveAndRidgeHalvesAreDarkAndLight)
{
    // A 4-pixel groove on every side: left and top have the dark half outside, right and
    // bottom inside; a ridge the reverse.
    struct Case { const char* strStyle; bool bLeftOuterDark; };
    const Case cases[] = { { "groove", true }, { "ridge", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strStyle);
        PaintDoc doc;
        ASSERT_TRUE(doc.Paint(Doc(std::string("<div id=\"b\" style=\"width: 40px; height: 40px; border: 4px ")
                                  + c.strStyle + " #808080\"></div>").c_str()));
        const RECT rc = doc.Rect("b");
        const int y = rc.top + 20, x = rc.left + 20;
        const auto lightness = [](COLORREF clr) { return GetRValue(clr) + GetGValue(clr) + GetBValue(clr); };
        const int nGrey = lightness(RGB(128, 128, 128));
        const int nLeftOuter = lightness(doc.Pixel(rc.left, y)), nLeftInner = lightness(doc.Pixel(rc.left + 3, y));
        const int nRightOuter = lightness(doc.Pixel(rc.right - 1, y));
        const int nRightInner = lightness(doc.Pixel(rc.right - 4, y));
        const int nTopOuter = lightness(doc.Pixel(x, rc.top)), nBottomInner = lightness(doc.Pixel(x, rc.bottom - 4));
        EXPECT_EQ(nLeftOuter < nGrey, c.bLeftOuterDark);
        EXPECT_EQ(nLeftInner > nGrey, c.bLeftOuterDark);
        EXPECT_EQ(nTopOuter < nGrey, c.bLeftOuterDark);
        EXPECT_EQ(nRightInner < nGrey, c.bLeftOuterDark);
        EXPECT_EQ(nRightOuter > nGrey, c.bLeftOuterDark);
        EXPECT_EQ(nBottomInner < nGrey, c.bLeftOuterDark);
    }
}

TEST(RichPaint, DashesAndDotsRunFromTheBottomOfTheLeftSide)
{
    // A left side 20 pixels high: dashes of 3 × 2 = 6 pixels with gaps of 6, dots of 2 with
    // gaps of 2, both laid from the bottom upwards.
    struct Case { const char* strStyle; const char* strColumn; };
    const Case cases[] = {
        { "dashed", "..XXXXXX......XXXXXX" },
        { "dotted", "..XX..XX..XX..XX..XX" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strStyle);
        PaintDoc doc;
        ASSERT_TRUE(doc.Paint(Doc(std::string("<div id=\"b\" style=\"width: 40px; height: 20px; border-left: 2px ")
                                  + c.strStyle + " #ff0000\"></div>").c_str()));
        const RECT rc = doc.Rect("b");
        ASSERT_EQ(rc.bottom - rc.top, 20);
        for (int x = rc.left; x < rc.left + 2; ++x) {
            std::string strColumn;
            for (int y = rc.top; y < rc.bottom; ++y)
                strColumn += doc.Pixel(x, y) == kRed ? 'X' : '.';
            EXPECT_EQ(strColumn, c.strColumn) << "column " << x - rc.left;
        }
    }
}

TEST(RichPaint, MitresMeetOnlyPresentSides)
{
    // Top and right borders of 4 pixels in two colours, no left border: the top strip's
    // left end is square (its corner pixel is drawn), its right end is mitred with the right
    // side (the outer corner belongs to the top, the inner corner's pixel to the right).
    PaintDoc doc;
    ASSERT_TRUE(doc.Paint(Doc("<div id=\"b\" style=\"width: 40px; height: 40px; border-top: 4px solid #ff0000; "
                              "border-right: 4px solid #0000ff\"></div>").c_str()));
    const RECT rc = doc.Rect("b");
    EXPECT_EQ(doc.Pixel(rc.left, rc.top + 3), kRed);
    EXPECT_EQ(doc.Pixel(rc.left, rc.top), kRed);
    EXPECT_EQ(doc.Pixel(rc.right - 4, rc.top), kRed);
    EXPECT_EQ(doc.Pixel(rc.right - 1, rc.top + 3), kBlue);
    EXPECT_EQ(doc.Pixel(rc.right - 1, rc.top + 20), kBlue);
    EXPECT_EQ(doc.Pixel(rc.left + 20, rc.top + 20), kWhite);
}

TEST(RichPaint, RuleWithoutShadeIsASolidBar)
{
    PaintDoc doc;
    ASSERT_TRUE(doc.Paint(Doc("<hr id=\"h\" noshade=\"noshade\" style=\"height: 6px; width: 60px; border: 1px solid #0000ff\">")
                              .c_str()));
    const RECT rc = doc.Rect("h");
    ASSERT_FALSE(::IsRectEmpty(&rc));
    // Everything inside the borders is the bottom border's colour; with the sides not drawn
    // the border strips stay white.
    RECT rcInner = rc;
    ::InflateRect(&rcInner, -1, -1);
    const int nInner = (rcInner.right - rcInner.left) * (rcInner.bottom - rcInner.top);
    EXPECT_GT(nInner, 0);
    EXPECT_EQ(doc.surface.Count(kBlue, rcInner, true), nInner);
    EXPECT_EQ(doc.surface.Count(kBlue, rcInner, false), 0);
}

TEST(RichPaint, BackgroundColourFillsInsideTheBorders)
{
    // The fill: the rectangle inset by the borders (2), moved out by the background extent.
    struct Case { const char* strName; const char* strExtra; int nInset; };
    const Case cases[] = {
        { "inside the borders", "", 2 },
        { "extended under the borders", "ui-background-extend: 1px;", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        PaintDoc doc;
        ASSERT_TRUE(doc.Paint(Doc(std::string("<div id=\"b\" style=\"width: 30px; height: 10px; border: 2px solid #0000ff; "
                                              "background-color: #ff0000; ") + c.strExtra + "\"></div>").c_str()));
        const RECT rc = doc.Rect("b");
        ASSERT_GT(rc.right - rc.left, 4);
        ASSERT_GT(rc.bottom - rc.top, 4);
        RECT rcFill = rc;
        ::InflateRect(&rcFill, -c.nInset, -c.nInset);
        const int nFill = (rcFill.right - rcFill.left) * (rcFill.bottom - rcFill.top);
        // Borders are painted over the background.
        RECT rcInner = rc;
        ::InflateRect(&rcInner, -2, -2);
        const int nInner = (rcInner.right - rcInner.left) * (rcInner.bottom - rcInner.top);
        EXPECT_EQ(doc.surface.Count(kRed, rcInner, true), nInner);
        EXPECT_EQ(doc.surface.Count(kRed, rcFill, false), 0);
        EXPECT_EQ(doc.surface.Count(kBlue, rc, true), (rc.right - rc.left) * (rc.bottom - rc.top) - nInner);
        EXPECT_GT(nFill, 0);
    }
}

TEST(RichPaint, BackgroundImagePlacement)
{
    // A 10 × 10 image, blue with a red left column, on a box of 100 × 60 (or 40 × 20).
    struct Case {
        const char* strName;
        const char* strStyle;
        int cx, cy;
        std::vector<int> arrRedColumns;     // from the box's left, on its first row of tiles
        int nFirstRow;                      // the first row with image pixels, from the top
    };
    const Case cases[] = {
        // Percentages put the image's corner at that fraction of the area, tiles from there.
        { "50% 50%", "background-position: 50% 50%", 100, 60, { 50, 60, 70, 80, 90 }, 30 },
        // Centred with an even number of tiles: one more tile, one of them in the middle.
        { "centred, even", "background-position: center top", 40, 20, { 5, 15, 25, 35 }, 0 },
        // Odd count: the tiles start at the edge.
        { "centred, odd", "background-position: center top", 30, 20, { 0, 10, 20 }, 0 },
        { "right", "background-position: right top", 35, 20, { 5, 15, 25 }, 0 },
        { "lengths", "background-position: 0px 0px", 35, 20, { 0, 10, 20, 30 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        PaintDoc doc;
        doc.AddImage("tile", 10, 10, kBlue, kRed);
        ASSERT_TRUE(doc.Paint(Doc("<div id=\"b\" style=\"width: " + std::to_string(c.cx) + "px; height: "
                                  + std::to_string(c.cy) + "px; background-image: url(tile); background-repeat: repeat; " + c.strStyle
                                  + "\"></div>").c_str()));
        const RECT rc = doc.Rect("b");
        ASSERT_EQ(rc.right - rc.left, c.cx);
        ASSERT_EQ(rc.bottom - rc.top, c.cy);
        std::vector<int> arrRed;
        const int y = rc.top + c.nFirstRow;
        for (int x = rc.left; x < rc.right; ++x)
            if (doc.Pixel(x, y) == kRed)
                arrRed.push_back(x - rc.left);
        EXPECT_EQ(arrRed, c.arrRedColumns);
        if (c.nFirstRow > 0) {
            EXPECT_EQ(doc.Pixel(rc.left + 50, y - 1), kWhite);
            EXPECT_EQ(doc.Pixel(rc.left + 49, y), kWhite);
        }
        // Nothing outside the box.
        EXPECT_EQ(doc.surface.Count(kBlue, rc, false), 0);
        EXPECT_EQ(doc.surface.Count(kRed, rc, false), 0);
    }
}

TEST(RichPaint, NoRepeatWithoutKeywordsStretchesOverTheArea)
{
    PaintDoc doc;
    doc.AddImage("tile", 10, 10, kBlue, kBlue);
    ASSERT_TRUE(doc.Paint(Doc("<div id=\"b\" style=\"width: 50px; height: 30px; background-image: url(tile); "
                              "background-repeat: no-repeat; background-position: 20px 10px\"></div>").c_str()));
    const RECT rc = doc.Rect("b");
    EXPECT_EQ(doc.surface.Count(kBlue, rc, true), 50 * 30);
}

TEST(RichPaint, OrderOfPositionedAndDelayedElements)
{
    // Two boxes on the same pixels: the one painted last is seen.
    struct Case { const char* strName; const char* strBody; COLORREF clrSeen; };
    const Case cases[] = {
        { "absolute after the flow, although first in it",
          "<div id=\"b\" style=\"position: absolute; left: 0; top: 0; width: 30px; height: 30px; "
          "background-color: #ff0000\"></div>"
          "<div style=\"width: 50px; height: 50px; background-color: #0000ff\"></div>",
          kRed },
        { "in the flow, later sibling over the earlier",
          "<div style=\"width: 50px; height: 50px; background-color: #ff0000\"></div>"
          "<div style=\"position: relative; top: -50px; width: 50px; height: 50px; background-color: #0000ff\"></div>",
          kBlue },
        { "post-sibling after its later siblings",
          "<div style=\"ui-delayed-draw: post-sibling; width: 50px; height: 50px; background-color: #ff0000\"></div>"
          "<div style=\"position: relative; top: -50px; width: 50px; height: 50px; background-color: #0000ff\"></div>",
          kRed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        PaintDoc doc;
        ASSERT_TRUE(doc.Paint(Doc(c.strBody).c_str()));
        EXPECT_EQ(doc.Pixel(10, 10), c.clrSeen);
    }
}

TEST(RichPaint, HiddenElementsPaintNothing)
{
    PaintDoc doc;
    ASSERT_TRUE(doc.Paint(Doc("<div style=\"visibility: hidden; width: 50px; height: 50px; background-color: #ff0000\">"
                              "<div style=\"width: 20px; height: 20px; background-color: #0000ff\"></div></div>")
                              .c_str()));
    EXPECT_EQ(doc.surface.NonWhite(), 0);
}

TEST(RichPaint, LetterSpacingAdvancesByWidthAndSpacing)
{
    // Every character measures 7 pixels in this layout: with 2 pixels of spacing the glyphs
    // start 9 pixels apart; "l" is one narrow stroke.
    PaintDoc doc;
    ASSERT_TRUE(doc.Paint(Doc("<p style=\"letter-spacing: 2px; color: #000000\">lll</p>").c_str()));
    std::vector<int> arrStarts;
    bool bInside = false;
    for (int x = 0; x < 100; ++x) {
        bool bInk = false;
        for (int y = 0; y < 40; ++y)
            bInk = bInk || doc.Pixel(x, y) != kWhite;
        if (bInk && !bInside)
            arrStarts.push_back(x);
        bInside = bInk;
    }
    ASSERT_EQ(arrStarts.size(), 3u);
    EXPECT_EQ(arrStarts[1] - arrStarts[0], 9);
    EXPECT_EQ(arrStarts[2] - arrStarts[1], 9);
}

TEST(RichPaint, OverflowHiddenClipsToThePaddingBox)
{
    PaintDoc doc;
    ASSERT_TRUE(doc.Paint(Doc("<div id=\"o\" style=\"overflow: hidden; width: 30px; height: 30px; border: 2px solid #0000ff\">"
                              "<div style=\"width: 80px; height: 80px; background-color: #ff0000\"></div></div>")
                              .c_str()));
    const RECT rc = doc.Rect("o");
    RECT rcInner = rc;
    ::InflateRect(&rcInner, -2, -2);
    ASSERT_FALSE(::IsRectEmpty(&rcInner));
    EXPECT_EQ(doc.surface.Count(kRed, rcInner, true), (rcInner.right - rcInner.left) * (rcInner.bottom - rcInner.top));
    EXPECT_EQ(doc.surface.Count(kRed, rcInner, false), 0);
    EXPECT_EQ(doc.Pixel(rc.left, rc.top + 10), kBlue);
}

TEST(RichPaint, UnionOfShownChildren)
{
    PaintDoc doc;
    ASSERT_TRUE(doc.Load(Doc("<div id=\"d\"><p id=\"a\">x</p><p id=\"h\" style=\"display: none\">y</p></div>").c_str()));
    doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
    CExtRichContentItem* pDiv = doc.Id("d");
    ASSERT_NE(pDiv, nullptr);
    doc.Id("a")->m_rcItem = { 3, 4, 10, 12 };
    doc.Id("h")->m_rcItem = { 0, 0, 100, 100 };
    pDiv->UnionChildRects(true);
    const RECT rcExpected = { 3, 4, 10, 12 };
    EXPECT_TRUE(::EqualRect(&pDiv->m_rcItem, &rcExpected));
    // No child shown: the rectangle is empty at the origin.
    doc.Id("a")->GetStyle()->m_nVisibility = 1;
    pDiv->UnionChildRects(true);
    const RECT rcNone = { 0, 0, 0, 0 };
    EXPECT_TRUE(::EqualRect(&pDiv->m_rcItem, &rcNone));
}

// Words out of the DC's clip are left out, those that reach into it are painted, cut at its
// edge: a clip ending in the middle of the second line shows the upper part of its words and
// nothing of the lines below, and the DC's font and colours are as before.
TEST(RichPaint, WordsReachingIntoTheClipArePaintedCut)
{
    PaintDoc doc(200, 120);
    std::string strWords;
    for (int i = 0; i < 60; ++i)
        strWords += "WWW ";
    ASSERT_TRUE(doc.Load(Doc("<p id=p style='color: #0000ff'>" + strWords + "</p>").c_str()));
    doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
    // The second line's words, from the words' rectangles.
    const CExtRichContentItem* pPara = doc.Id("p");
    ASSERT_NE(pPara, nullptr);
    LONG nFirstTop = LONG_MAX, nSecondTop = LONG_MAX, nSecondBottom = 0;
    for (POSITION pos = pPara->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = pPara->m_listChildren.GetNext(pos);
        if (p->m_nKind == CExtRichContentItem::__RCI_TEXT)
            nFirstTop = std::min(nFirstTop, p->m_rcItem.top);
    }
    for (POSITION pos = pPara->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = pPara->m_listChildren.GetNext(pos);
        if (p->m_nKind == CExtRichContentItem::__RCI_TEXT && p->m_rcItem.top > nFirstTop
            && p->m_rcItem.top <= nSecondTop) {
            nSecondTop = p->m_rcItem.top;
            nSecondBottom = p->m_rcItem.bottom;
        }
    }
    ASSERT_LT(nSecondTop, LONG_MAX);
    ASSERT_GT(nSecondBottom - nSecondTop, 8);
    const LONG nCut = nSecondTop + (nSecondBottom - nSecondTop) / 2;
    ASSERT_LT(nSecondBottom + 10, 120) << "more lines below the second one";
    HDC hDC = doc.surface.m_hDC;
    const int nSaved = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, 0, 0, 200, nCut);
    const COLORREF clrText = ::GetTextColor(hDC);
    const POINT ptNone = { 0, 0 };
    doc.layout.Paint(doc.pDC, &doc.rcTarget, &ptNone);
    EXPECT_EQ(::GetTextColor(hDC), clrText);
    EXPECT_EQ(::GetCurrentObject(hDC, OBJ_FONT), doc.surface.m_hFont);
    ::RestoreDC(hDC, nSaved);
    auto blueIn = [&](LONG nTop, LONG nBottom) {
        int n = 0;
        for (LONG y = std::max(0L, nTop); y < std::min(120L, nBottom); ++y)
            for (int x = 0; x < 200; ++x)
            {
                const COLORREF c = doc.Pixel(x, static_cast<int>(y));
                n += GetBValue(c) > 160 && GetRValue(c) < 96 && GetGValue(c) < 96 ? 1 : 0;
            }
        return n;
    };
    EXPECT_GT(blueIn(nFirstTop, nSecondTop), 50);
    EXPECT_GT(blueIn(nSecondTop, nCut), 20);
    EXPECT_EQ(blueIn(nCut, 120), 0);
}

TEST(RichPaint, WordsOfALineLandWhereTheirOwnTextCallsPutThem)
{
    // A line of words and blanks against the same words drawn one by one with TextOutA at the
    // places written out here: in a layout that measures as the system does, each word starts
    // where the system's extent of the text before it ends; in one that measures every
    // character as 7 pixels wide, each word starts 7 pixels per character before it.
    struct Case { const char* strName; bool bFixedWidth; const char* strStyle; };
    const Case cases[] = {
        { "the system's widths", false, "" },
        { "the system's widths, underlined", false, "text-decoration: underline;" },
        { "7 pixels a character", true, "" },
    };
    const char* const arrWords[] = { "Kanal", "42", "und", "mehr" };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichDocTextSurface surface(320, 60), expected(320, 60);
        CDC* pDC = CDC::FromHandle(surface.m_hDC);
        RichFixedWidthLayout fixed(7, 0);
        CExtRichContentLayout own(nullptr, 0, 0);
        CExtRichContentLayout& layout = c.bFixedWidth ? static_cast<CExtRichContentLayout&>(fixed) : own;
        const std::string strDoc = Doc(std::string("<p id=\"p\" style=\"color: #000000; ") + c.strStyle
                                       + "\">Kanal 42 und mehr</p>");
        ASSERT_TRUE(layout.ParseHtml(strDoc.c_str(), true) || layout.GetRoot() != nullptr);
        const RECT rcTarget = { 0, 0, 320, 60 };
        layout.LayoutPass(pDC, &rcTarget);
        const CExtRichContentItem* pPara = layout.FindId("p");
        ASSERT_NE(pPara, nullptr);
        const POINT ptNone = { 0, 0 };
        layout.Paint(pDC, &rcTarget, &ptNone);
        ASSERT_GT(surface.NonWhite(), 0);

        // The words one by one, each at the place the widths before it give.
        HFONT hFont = expected.m_hFont;
        if (c.strStyle[0] != '\0') {
            LOGFONTA lf = {};
            ::GetObjectA(expected.m_hFont, sizeof(lf), &lf);
            lf.lfUnderline = TRUE;
            hFont = ::CreateFontIndirectA(&lf);
        }
        HGDIOBJ hOld = ::SelectObject(expected.m_hDC, hFont);
        ::SetBkMode(expected.m_hDC, TRANSPARENT);
        SIZE sizeBlank = {};
        ::GetTextExtentPoint32A(expected.m_hDC, " ", 1, &sizeBlank);
        int x = pPara->m_rcItem.left;
        for (const char* strWord : arrWords) {
            const int n = static_cast<int>(std::strlen(strWord));
            ::TextOutA(expected.m_hDC, x, pPara->m_rcItem.top, strWord, n);
            SIZE size = {};
            ::GetTextExtentPoint32A(expected.m_hDC, strWord, n, &size);
            x += c.bFixedWidth ? 7 * (n + 1) : size.cx + sizeBlank.cx;
            // An underline runs on under the blank after a word, as the blank is drawn too.
            if (c.strStyle[0] != '\0' && strWord != arrWords[3])
                ::TextOutA(expected.m_hDC, x - sizeBlank.cx, pPara->m_rcItem.top, " ", 1);
        }
        ::SelectObject(expected.m_hDC, hOld);
        if (hFont != expected.m_hFont)
            ::DeleteObject(hFont);
        EXPECT_TRUE(surface.SameAs(expected));
    }
}
