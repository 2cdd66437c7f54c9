// Painting a laid-out document on 32-bit DIB sections, the less common paths: the order of
// positioned and delayed elements, list markers, images, inset, outset, double and broken
// borders on every side, background images placed along the vertical, and the bitmaps made
// for large painted areas. Positions come from the layout (an input here); what is checked
// are the pixels painting puts there.
#include "richdoc_layout_util.h"
#include "BitmapSizeRecorder.h"

#include "CExtRichDocObjectContainer.h"
#include "CExtRichDocObjectImage.h"
#include "ExtBitmap.h"
#include "ExtPaintManagerHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const COLORREF kMoreWhite = RGB(255, 255, 255);
const COLORREF kMoreRed = RGB(255, 0, 0);
const COLORREF kMoreBlue = RGB(0, 0, 255);
const COLORREF kMoreGreen = RGB(0, 255, 0);

// A document laid out and painted on the surface; images named before it is loaded are
// added after parsing (parsing empties the layout's own objects). An image is cx × cy of one
// colour with its top row in another.
struct MorePaintDoc : RichLayoutDoc
{
    explicit MorePaintDoc(int cx = 320, int cy = 200) : RichLayoutDoc(0, cx, cy) {}
    struct Pending { std::string strName; int cx, cy; COLORREF clr, clrTopRow; };
    void AddImage(const char* strName, int cx, int cy, COLORREF clr, COLORREF clrTopRow)
    {
        m_arrImages.push_back(Pending{ strName, cx, cy, clr, clrTopRow });
    }
    bool LayOut(const std::string& strHtml)
    {
        if (!Load(strHtml.c_str()))
            return false;
        for (const Pending& i : m_arrImages) {
            CExtRichDocObjectImage* pImage = new CExtRichDocObjectImage(i.strName.c_str());
            if (!pImage->GetBitmap()->CreateFilled(i.clr, CSize(i.cx, i.cy))) {
                delete pImage;
                return false;
            }
            for (int x = 0; x < i.cx; ++x)
                pImage->GetBitmap()->SetPixelColor(x, 0, i.clrTopRow, 255);
            if (!layout.GetDocObjects()->AddObject(pImage, true))
                return false;
        }
        layout.LayoutPass(pDC, &rcTarget);
        return true;
    }
    bool Paint(const std::string& strHtml)
    {
        if (!LayOut(strHtml))
            return false;
        PaintNow();
        return true;
    }
    RECT Rect(const char* strId) const
    {
        const CExtRichContentItem* p = Id(strId);
        return p != nullptr ? p->m_rcItem : RECT{ 0, 0, 0, 0 };
    }
    COLORREF Pixel(int x, int y) const { return surface.Pixel(x, y); }
    // Bounding box of the pixels of one colour (empty when none).
    RECT BoundsOf(COLORREF clr) const
    {
        RECT rc = { 0, 0, 0, 0 };
        bool bAny = false;
        for (int y = 0; y < surface.m_cy; ++y)
            for (int x = 0; x < surface.m_cx; ++x)
                if (Pixel(x, y) == clr) {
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
    std::vector<Pending> m_arrImages;
};

std::string MoreDoc(const std::string& strBody)
{
    return "<html><head><style>html, body, div, p, ul, li, hr { margin: 0; padding: 0 }</style></head><body>" + strBody
           + "</body></html>";
}

std::string MoreRectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

int Lightness(COLORREF c)
{
    return GetRValue(c) + GetGValue(c) + GetBValue(c);
}

bool Near(COLORREF a, COLORREF b, int nTolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance
           && std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// Opaque blue once blended with a constant alpha of 128 over white: the white keeps
// (255 - 128) / 255 of itself.
const COLORREF kBlueHalfOverWhite = RGB(127, 127, 255);

} // namespace

// An absolutely positioned element is painted from the layout's list of positioned items
// only, never where it stands among its parent's children: with the list emptied after the
// layout it is not painted at all, while the flow is. A translucent one is blended once.
TEST(RichPaintOrder, PositionedElementsArePaintedOnceFromTheirList)
{
    const std::string strAbsolute = "<div id=\"a\" style=\"position: absolute; left: 100px; top: 0; width: 30px; height: 30px; "
                                    "background-color: #ff0000\"></div>"
                                    "<div id=\"f\" style=\"width: 50px; height: 50px; background-color: #0000ff\"></div>";
    {
        MorePaintDoc doc;
        ASSERT_TRUE(doc.LayOut(MoreDoc(strAbsolute)));
        CExtRichContentItem* pAbsolute = doc.Id("a");
        ASSERT_NE(pAbsolute, nullptr);
        ASSERT_NE(doc.layout.m_listPaintPositioned.Find(pAbsolute), nullptr);
        doc.layout.m_listPaintPositioned.RemoveAll();
        doc.PaintNow();
        EXPECT_EQ(doc.surface.Count(kMoreRed, doc.rcTarget, true), 0);
        EXPECT_EQ(doc.Pixel(10, 10), kMoreBlue);
    }
    {
        // Painted as usual.
        MorePaintDoc doc;
        ASSERT_TRUE(doc.Paint(MoreDoc(strAbsolute)));
        EXPECT_EQ(doc.Pixel(110, 10), kMoreRed);
        EXPECT_EQ(doc.Pixel(10, 10), kMoreBlue);
    }
    {
        // A half-transparent blue image over white, stretched over the box: once blended.
        MorePaintDoc doc;
        doc.AddImage("blau", 10, 10, kMoreBlue, kMoreBlue);
        ASSERT_TRUE(doc.Paint(MoreDoc("<div style=\"position: absolute; left: 0; top: 0; width: 30px; height: 30px; "
                                      "background-image: url(blau); background-repeat: no-repeat; "
                                      "ui-background-transparency: 128\"></div>")));
        EXPECT_TRUE(Near(doc.Pixel(15, 15), kBlueHalfOverWhite, 2))
            << MoreRectText(RECT{ GetRValue(doc.Pixel(15, 15)), GetGValue(doc.Pixel(15, 15)), GetBValue(doc.Pixel(15, 15)), 0 });
    }
}

// Three boxes on the same pixels: an absolute red one (0, 0, 30, 30) first in the body, a
// blue one of 50 × 50 in the flow, and a green one of 40 × 50 after it, moved up over it.
// Where the blue box is painted among them follows its delayed drawing: in order (under the
// green one), before the positioned items, after them, or after its siblings; "inherit"
// takes the body's (in order).
TEST(RichPaintOrder, DelayedDrawingAroundThePositionedItems)
{
    struct Case { const char* strName; const char* strDelay; COLORREF clrA, clrB, clrC; };
    // Probed at (10, 10) inside all three, (35, 35) inside blue and green, (45, 45) inside
    // blue only.
    const Case cases[] = {
        { "in order", "0", kMoreRed, kMoreGreen, kMoreBlue },
        { "before the positioned items", "pre-fixed-absolute", kMoreRed, kMoreBlue, kMoreBlue },
        { "after the positioned items", "post-fixed-absolute", kMoreBlue, kMoreBlue, kMoreBlue },
        { "after its siblings", "post-sibling", kMoreRed, kMoreBlue, kMoreBlue },
        { "inherited from the body", "inherit", kMoreRed, kMoreGreen, kMoreBlue },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        MorePaintDoc doc;
        ASSERT_TRUE(doc.Paint(MoreDoc(
            std::string("<div style=\"position: absolute; left: 0; top: 0; width: 30px; height: 30px; background-color: #ff0000\"></div>"
                        "<div style=\"width: 50px; height: 50px; background-color: #0000ff; ui-delayed-draw: ")
            + c.strDelay
            + "\"></div><div style=\"position: relative; top: -50px; width: 40px; height: 50px; "
              "background-color: #00ff00\"></div>")));
        EXPECT_EQ(doc.Pixel(10, 10), c.clrA);
        EXPECT_EQ(doc.Pixel(35, 35), c.clrB);
        EXPECT_EQ(doc.Pixel(45, 45), c.clrC);
        // The delayed lists are empty again.
        EXPECT_TRUE(doc.layout.m_listPaintWork.IsEmpty());
        EXPECT_TRUE(doc.layout.m_listPaintWork2.IsEmpty());
    }
}

// Images over areas far larger than the target (30000 pixels), painted on 100 × 100: no
// bitmap made on the way is larger than the target, and what shows at (50, 5) is the image.
TEST(RichPaintImages, LargeImageAreasOnASmallTargetMakeNoLargerBitmap)
{
    struct Case { const char* strName; const char* strBody; COLORREF clrAt50; bool bRightToLeft; };
    const Case cases[] = {
        { "background stretched over the box",
          "<div style=\"width: 30000px; height: 30000px; background-image: url(blau); background-repeat: no-repeat\"></div>",
          kMoreBlue, false },
        { "background stretched, half transparent",
          "<div style=\"width: 30000px; height: 30000px; background-image: url(blau); background-repeat: no-repeat; "
          "ui-background-transparency: 128\"></div>",
          kBlueHalfOverWhite, false },
        { "background placed at the far corner",
          "<div style=\"width: 30000px; height: 30000px; background-image: url(blau); background-repeat: no-repeat; "
          "background-position: right bottom\"></div>",
          kMoreWhite, false },
        { "background tiled along a long row",
          "<div style=\"width: 30000px; height: 60px; background-image: url(blau); background-repeat: repeat-x; "
          "background-position: left top\"></div>",
          kMoreBlue, false },
        { "image stretched over its box",
          "<p><img src=\"blau\" style=\"width: 30000px; height: 30000px\"></p>", kMoreBlue, false },
        { "image stretched, half transparent",
          "<p><img src=\"blau\" style=\"width: 30000px; height: 30000px; ui-transparency: 128\"></p>",
          kBlueHalfOverWhite, false },
        // A right-to-left target is blended by the toolkit itself, not by the system.
        { "background stretched, right-to-left target",
          "<div style=\"width: 30000px; height: 30000px; background-image: url(blau); background-repeat: no-repeat\"></div>",
          kMoreBlue, true },
        { "image stretched, half transparent, right-to-left target",
          "<p><img src=\"blau\" style=\"width: 30000px; height: 30000px; ui-transparency: 128\"></p>",
          kBlueHalfOverWhite, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        MorePaintDoc doc(100, 100);
        doc.AddImage("blau", 10, 10, kMoreBlue, kMoreBlue);
        ASSERT_TRUE(doc.LayOut(MoreDoc(c.strBody)));
        if (c.bRightToLeft) {
            ASSERT_NE(::SetLayout(doc.surface.m_hDC, LAYOUT_RTL), GDI_ERROR);
        }
        {
            BitmapSizeRecorder recorder;
            ASSERT_TRUE(recorder.Recording());
            doc.PaintNow();
            EXPECT_LE(BitmapSizeRecorder::s_cxMax, 100) << BitmapSizeRecorder::s_nMade << " made";
            EXPECT_LE(BitmapSizeRecorder::s_cyMax, 100) << BitmapSizeRecorder::s_nMade << " made";
        }
        ::SetLayout(doc.surface.m_hDC, 0);
        EXPECT_TRUE(Near(doc.Pixel(50, 5), c.clrAt50, 2));
    }
}

namespace {
// Counts the system blends the toolkit asks for while it lives, each handed on.
struct MoreBlendCounter
{
    MoreBlendCounter() : m_pfnSaved(g_PaintManagerHolder.m_pfnAlphaBlend)
    {
        s_pfnReal = reinterpret_cast<PFN_EXT_ALPHA_BLEND>(m_pfnSaved);
        s_nCalls = 0;
        g_PaintManagerHolder.m_pfnAlphaBlend = reinterpret_cast<FARPROC>(&Count);
    }
    ~MoreBlendCounter() { g_PaintManagerHolder.m_pfnAlphaBlend = m_pfnSaved; }
    static BOOL WINAPI Count(HDC hDst, int xd, int yd, int wd, int hd, HDC hSrc, int xs, int ys, int ws, int hs,
                             BLENDFUNCTION blend)
    {
        ++s_nCalls;
        return s_pfnReal(hDst, xd, yd, wd, hd, hSrc, xs, ys, ws, hs, blend);
    }
    static inline PFN_EXT_ALPHA_BLEND s_pfnReal = nullptr;
    static inline int s_nCalls = 0;
    FARPROC m_pfnSaved;
};
} // namespace

// A tiled box of 3000 × 3000 pixels (90,000 tiles of 10 × 10) painted on 100 × 100: only the
// tiles that reach into the target are drawn, where the tiling puts them.
TEST(RichPaintImages, TilesOfALargeBoxAreDrawnWhereTheyShow)
{
    struct Case { const char* strName; const char* strPosition; int nFirstRed; };
    const Case cases[] = {
        { "from the corner", "left top", 0 },
        // 300 tiles across, an even count: one more, the first starting half a tile out.
        { "centred", "center center", 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        MorePaintDoc doc(100, 100);
        doc.AddImage("kachel", 10, 10, kMoreBlue, kMoreRed);
        ASSERT_TRUE(doc.LayOut(MoreDoc(std::string("<div style=\"width: 3000px; height: 3000px; background-image: url(kachel); "
                                                   "background-repeat: repeat; background-position: ")
                                       + c.strPosition + "\"></div>")));
        ASSERT_NE(g_PaintManagerHolder.m_pfnAlphaBlend, nullptr);
        {
            MoreBlendCounter counter;
            doc.PaintNow();
            EXPECT_GT(MoreBlendCounter::s_nCalls, 0);
            EXPECT_LE(MoreBlendCounter::s_nCalls, 11 * 11);
        }
        std::vector<int> arrRows, arrExpected;
        for (int y = 0; y < 100; ++y)
            if (doc.Pixel(50, y) == kMoreRed)
                arrRows.push_back(y);
        for (int y = c.nFirstRed; y < 100; y += 10)
            arrExpected.push_back(y);
        EXPECT_EQ(arrRows, arrExpected);
        EXPECT_EQ(doc.surface.Count(kMoreWhite, doc.rcTarget, true), 0);
    }
}

// An img element's image in its content box of 30 × 20, by draw method and transparency.
TEST(RichPaintImages, ImageElementsByDrawMethod)
{
    struct Case { const char* strName; const char* strStyle; RECT rcBlue; int nBlue; COLORREF clrMiddle; };
    // rcBlue relative to the content box's corner.
    const Case cases[] = {
        { "stretched by default", "", { 0, 0, 30, 20 }, 600, kMoreBlue },
        { "stretch", "ui-draw-method: stretch", { 0, 0, 30, 20 }, 600, kMoreBlue },
        { "centred, unscaled", "ui-draw-method: center", { 10, 5, 20, 15 }, 100, kMoreBlue },
        { "hollow: nothing", "ui-draw-method: hollow", { 0, 0, 0, 0 }, 0, kMoreWhite },
        { "half transparent", "ui-transparency: 128", { 0, 0, 0, 0 }, 0, kBlueHalfOverWhite },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        MorePaintDoc doc;
        doc.AddImage("blau", 10, 10, kMoreBlue, kMoreBlue);
        ASSERT_TRUE(doc.Paint(MoreDoc(std::string("<p><img id=\"i\" src=\"blau\" style=\"width: 30px; height: 20px; ")
                                      + c.strStyle + "\"></p>")));
        const RECT rc = doc.Rect("i");
        ASSERT_EQ(rc.right - rc.left, 30);
        ASSERT_EQ(rc.bottom - rc.top, 20);
        RECT rcBlue = c.rcBlue;
        if (!::IsRectEmpty(&rcBlue))
            ::OffsetRect(&rcBlue, rc.left, rc.top);
        EXPECT_EQ(MoreRectText(doc.BoundsOf(kMoreBlue)), MoreRectText(rcBlue));
        EXPECT_EQ(doc.surface.Count(kMoreBlue, doc.rcTarget, true), c.nBlue);
        EXPECT_TRUE(Near(doc.Pixel(rc.left + 15, rc.top + 10), c.clrMiddle, 2));
        if (c.clrMiddle == kMoreWhite) {
            EXPECT_EQ(doc.surface.NonWhite(), 0);
        }
    }
}

// The list marker of an item whose content box starts 60 pixels in, in red (the item's
// colour; its text is black). Shapes stand with their bottom 2 pixels above the first line's
// baseline (the font's ascent below the item's top): outside, ending 10 pixels left of the
// content box; inside, at its left edge. Circles are rings and discs filled, within 8 × 8;
// squares are 5 × 5 (at 96 pixels per inch, scaled with the screen). Numbers are the item's
// number, a dot and a blank, as the system draws that text in the marker's box.
TEST(RichPaintMarkers, MarkersOfEachType)
{
    struct Case { const char* strType; bool bOutside; };
    const Case cases[] = {
        { "disc", true }, { "disc", false }, { "circle", true }, { "circle", false },
        { "square", true }, { "square", false }, { "decimal", true }, { "decimal", false },
    };
    HDC hScreen = ::GetDC(nullptr);
    const int nDpiX = ::GetDeviceCaps(hScreen, LOGPIXELSX), nDpiY = ::GetDeviceCaps(hScreen, LOGPIXELSY);
    ::ReleaseDC(nullptr, hScreen);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strType) + (c.bOutside ? ", outside" : ", inside"));
        MorePaintDoc doc;
        ASSERT_TRUE(doc.Paint(MoreDoc(std::string("<ul style=\"margin: 0 0 0 60px; list-style-type: ") + c.strType
                                      + "; list-style-position: " + (c.bOutside ? "outside" : "inside")
                                      + "\"><li id=\"li\" style=\"color: #ff0000\"><span style=\"color: #000000\">"
                                        "Punkt</span></li></ul>")));
        const RECT C = doc.Rect("li");
        ASSERT_EQ(C.left, 60);
        ASSERT_EQ(C.top, 0);
        ASSERT_GT(C.bottom, C.top);
        const int b = doc.tm.tmAscent;
        // The marker: the pixels of the item's colour; the text's are black.
        const RECT M = doc.BoundsOf(kMoreRed);
        ASSERT_FALSE(::IsRectEmpty(&M)) << "no marker";
        const std::string strType = c.strType;
        if (strType != "decimal") {
            const int n = strType == "square" ? 5 : 8;
            const int w = ::MulDiv(n, nDpiX, 96), h = ::MulDiv(n, nDpiY, 96);
            const int x = c.bOutside ? C.left - 10 - w : C.left;
            const RECT rcBox = { x, C.top + b - 2 - h, x + w, C.top + b - 2 };
            const POINT ptMiddle = { (rcBox.left + rcBox.right) / 2, (rcBox.top + rcBox.bottom) / 2 };
            if (strType == "square") {
                EXPECT_EQ(MoreRectText(M), MoreRectText(rcBox));
                EXPECT_EQ(doc.surface.Count(kMoreRed, M, true), w * h);
            } else {
                // Within the box and round: its corners stay white.
                RECT rcUnion;
                ::UnionRect(&rcUnion, &M, &rcBox);
                EXPECT_EQ(MoreRectText(rcUnion), MoreRectText(rcBox)) << MoreRectText(M);
                EXPECT_GE(M.right - M.left, w - 2);
                EXPECT_GE(M.bottom - M.top, h - 2);
                EXPECT_EQ(doc.Pixel(rcBox.left, rcBox.top), kMoreWhite);
                EXPECT_EQ(doc.Pixel(rcBox.right - 1, rcBox.bottom - 1), kMoreWhite);
                EXPECT_EQ(doc.Pixel(ptMiddle.x, ptMiddle.y), strType == "disc" ? kMoreRed : kMoreWhite);
            }
        } else {
            // "1. " as the system draws it in red: right-aligned 5 pixels left of the content
            // box outside, from the content box's corner inside; single line, at the top.
            RichDocTextSurface expected(doc.surface.m_cx, doc.surface.m_cy);
            ::SetTextColor(expected.m_hDC, RGB(255, 0, 0));
            ::SetBkMode(expected.m_hDC, TRANSPARENT);
            RECT rcText = c.bOutside ? RECT{ 0, C.top, C.left - 5, C.bottom } : C;
            ::DrawTextA(expected.m_hDC, "1. ", 3, &rcText,
                        DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP | (c.bOutside ? DT_RIGHT : DT_LEFT));
            RECT rcInk = { 0, 0, 0, 0 };
            bool bAny = false;
            for (int y = 0; y < expected.m_cy; ++y)
                for (int x = 0; x < expected.m_cx; ++x)
                    if (expected.Pixel(x, y) != kMoreWhite) {
                        if (!bAny)
                            rcInk = { x, y, x + 1, y + 1 };
                        rcInk.left = std::min<LONG>(rcInk.left, x);
                        rcInk.top = std::min<LONG>(rcInk.top, y);
                        rcInk.right = std::max<LONG>(rcInk.right, x + 1);
                        rcInk.bottom = std::max<LONG>(rcInk.bottom, y + 1);
                        bAny = true;
                    }
            ASSERT_TRUE(bAny);
            int nDifferences = 0;
            for (int y = rcInk.top; y < rcInk.bottom; ++y)
                for (int x = rcInk.left; x < rcInk.right; ++x)
                    nDifferences += doc.Pixel(x, y) != expected.Pixel(x, y) ? 1 : 0;
            EXPECT_EQ(nDifferences, 0) << "ink " << MoreRectText(rcInk) << ", red " << MoreRectText(M);
            EXPECT_EQ(doc.surface.Count(kMoreRed, doc.rcTarget, true),
                      expected.Count(kMoreRed, expected.m_cx > 0 ? RECT{ 0, 0, expected.m_cx, expected.m_cy } : rcInk, true));
        }
    }
}

// Inset and outset borders: dark and light halves of the box's frame; double borders of 3
// pixels and more: outer and inner thirds with the background between.
TEST(RichPaintBorders, InsetOutsetAndDoubleBorders)
{
    const COLORREF kBase = RGB(64, 128, 192);
    struct Case { const char* strName; const char* strBorder; bool bTopLeftDark; };
    const Case cases[] = {
        { "inset", "4px inset #4080c0", true },
        { "outset", "4px outset #4080c0", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        MorePaintDoc doc;
        ASSERT_TRUE(doc.Paint(MoreDoc(std::string("<div id=\"b\" style=\"width: 20px; height: 20px; border: ") + c.strBorder
                                      + "\"></div>")));
        const RECT rc = doc.Rect("b");
        // The box is 20 × 20 with its borders.
        ASSERT_EQ(rc.right - rc.left, 20);
        ASSERT_EQ(rc.bottom - rc.top, 20);
        const COLORREF clrLeft = doc.Pixel(rc.left + 1, rc.top + 10), clrTop = doc.Pixel(rc.left + 10, rc.top + 1);
        const COLORREF clrRight = doc.Pixel(rc.right - 2, rc.top + 10), clrBottom = doc.Pixel(rc.left + 10, rc.bottom - 2);
        EXPECT_EQ(clrLeft, clrTop);
        EXPECT_EQ(clrRight, clrBottom);
        const COLORREF clrDark = c.bTopLeftDark ? clrLeft : clrRight, clrLight = c.bTopLeftDark ? clrRight : clrLeft;
        EXPECT_LT(Lightness(clrDark), Lightness(kBase));
        EXPECT_GT(Lightness(clrLight), Lightness(kBase));
        // The whole strip is one colour: the inner edge too.
        EXPECT_EQ(doc.Pixel(rc.left + 3, rc.top + 10), clrLeft);
        EXPECT_EQ(doc.Pixel(rc.right - 4, rc.top + 10), clrRight);
        EXPECT_EQ(doc.Pixel(rc.left + 4, rc.top + 10), kMoreWhite);
        EXPECT_EQ(doc.Pixel(rc.right - 5, rc.top + 10), kMoreWhite);
    }
    // Double: across the left strip from the outer edge, at mid-height.
    struct Double { int nWidth; const char* strAcross; };
    const Double doubles[] = {
        { 3, "101" },
        { 6, "110011" },
        { 7, "1100011" },
    };
    for (const Double& d : doubles) {
        SCOPED_TRACE(d.nWidth);
        MorePaintDoc doc;
        ASSERT_TRUE(doc.Paint(MoreDoc("<div id=\"b\" style=\"width: 20px; height: 20px; border: " + std::to_string(d.nWidth)
                                      + "px double #ff0000\"></div>")));
        const RECT rc = doc.Rect("b");
        std::string strAcross;
        for (int i = 0; i < d.nWidth; ++i)
            strAcross += doc.Pixel(rc.left + i, (rc.top + rc.bottom) / 2) == kMoreRed ? '1' : '0';
        EXPECT_EQ(strAcross, d.strAcross);
    }
}

// Dotted and dashed borders of 2 pixels on a 20-pixel side, each side alone: segments as
// long as the width (dotted) or three times it (dashed), with gaps as long, laid clockwise:
// the top from its left end, the right from its top, the bottom from its right end, the left
// from its bottom; the last segment is cut at the far end.
TEST(RichPaintBorders, BrokenBordersRunClockwiseOnEverySide)
{
    struct Case { const char* strSide; const char* strStyle; const char* strAlong; };
    const Case cases[] = {
        { "top", "dashed", "11111100000011111100" },
        { "right", "dashed", "11111100000011111100" },
        { "bottom", "dashed", "11111100000011111100" },
        { "left", "dashed", "11111100000011111100" },
        { "top", "dotted", "11001100110011001100" },
        { "right", "dotted", "11001100110011001100" },
        { "bottom", "dotted", "11001100110011001100" },
        { "left", "dotted", "11001100110011001100" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strSide) + " " + c.strStyle);
        MorePaintDoc doc;
        ASSERT_TRUE(doc.Paint(MoreDoc(std::string("<div id=\"b\" style=\"width: 20px; height: 20px; border-") + c.strSide + ": 2px "
                                      + c.strStyle + " #ff0000\"></div>")));
        const RECT rc = doc.Rect("b");
        const std::string strSide = c.strSide;
        std::string strAlong, strInner;
        for (int i = 0; i < 20; ++i) {
            POINT pt, ptInner;
            if (strSide == "top") {
                pt = { rc.left + i, rc.top };
                ptInner = { pt.x, pt.y + 1 };
            } else if (strSide == "right") {
                pt = { rc.right - 1, rc.top + i };
                ptInner = { pt.x - 1, pt.y };
            } else if (strSide == "bottom") {
                pt = { rc.right - 1 - i, rc.bottom - 1 };
                ptInner = { pt.x, pt.y - 1 };
            } else {
                pt = { rc.left, rc.bottom - 1 - i };
                ptInner = { pt.x + 1, pt.y };
            }
            strAlong += doc.Pixel(pt.x, pt.y) == kMoreRed ? '1' : '0';
            strInner += doc.Pixel(ptInner.x, ptInner.y) == kMoreRed ? '1' : '0';
        }
        EXPECT_EQ(strAlong, c.strAlong) << MoreRectText(rc);
        // The segments are as thick as the strip.
        EXPECT_EQ(strInner, c.strAlong);
        EXPECT_EQ(doc.surface.Count(kMoreRed, rc, false), 0);
    }
}

// A 10 × 10 background image, blue with a red top row, placed and tiled along the vertical:
// the rows where a tile starts and the columns it covers.
TEST(RichPaintBackgrounds, VerticalPlacesAndTiles)
{
    struct Case {
        const char* strName;
        int cx, cy;
        const char* strStyle;
        int nColumn;                    // probed for the red rows, from the box's left
        std::vector<int> arrRedRows;    // from the box's top
        int nLeft, nRight;              // columns with image pixels on the first red row
    };
    const Case cases[] = {
        // Centred, even count: one more tile, one of them in the middle; across, the
        // image's place only.
        { "repeat-y centred, even", 40, 40, "background-repeat: repeat-y; background-position: center center", 20,
          { 5, 15, 25, 35 }, 15, 25 },
        { "repeat-y centred, odd", 40, 30, "background-repeat: repeat-y; background-position: center center", 20,
          { 0, 10, 20 }, 15, 25 },
        // Bottom: the tiles end at the bottom edge.
        { "repeat-y at the bottom", 40, 35, "background-repeat: repeat-y; background-position: left bottom", 5,
          { 5, 15, 25 }, 0, 10 },
        { "repeat from the top", 40, 35, "background-repeat: repeat; background-position: left top", 5,
          { 0, 10, 20, 30 }, 0, 40 },
        // No repeat, placed by keywords: once, at its place.
        { "no-repeat right bottom", 40, 30, "background-repeat: no-repeat; background-position: right bottom", 35,
          { 20 }, 30, 40 },
        { "no-repeat centred", 40, 30, "background-repeat: no-repeat; background-position: center center", 20,
          { 10 }, 15, 25 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        MorePaintDoc doc;
        doc.AddImage("kachel", 10, 10, kMoreBlue, kMoreRed);
        ASSERT_TRUE(doc.Paint(MoreDoc("<div id=\"b\" style=\"width: " + std::to_string(c.cx) + "px; height: "
                                      + std::to_string(c.cy) + "px; background-image: url(kachel); " + c.strStyle
                                      + "\"></div>")));
        const RECT rc = doc.Rect("b");
        ASSERT_EQ(rc.right - rc.left, c.cx);
        ASSERT_EQ(rc.bottom - rc.top, c.cy);
        std::vector<int> arrRows;
        for (int y = rc.top; y < rc.bottom; ++y)
            if (doc.Pixel(rc.left + c.nColumn, y) == kMoreRed)
                arrRows.push_back(y - rc.top);
        EXPECT_EQ(arrRows, c.arrRedRows);
        ASSERT_FALSE(c.arrRedRows.empty());
        const int y = rc.top + c.arrRedRows[0];
        std::string strRow, strExpected;
        for (int x = 0; x < c.cx; ++x) {
            strRow += doc.Pixel(rc.left + x, y) == kMoreWhite ? '0' : '1';
            strExpected += x >= c.nLeft && x < c.nRight ? '1' : '0';
        }
        EXPECT_EQ(strRow, strExpected);
        EXPECT_EQ(doc.surface.Count(kMoreBlue, rc, false), 0);
        EXPECT_EQ(doc.surface.Count(kMoreRed, rc, false), 0);
    }
}

// A 40 × 40 box that hides its overflow, scrolled down by 3 pixels, with the tile of red
// top rows repeated from its corner: a background that scrolls moves up with the content
// (its area reaching over all of the content, so the box's last rows are covered too), a
// fixed one stays where it is and covers the box.
TEST(RichPaintBackgrounds, FixedBackgroundStaysWhileTheContentScrolls)
{
    struct Case { const char* strAttachment; std::vector<int> arrRedRows; int nBareRows; };
    const Case cases[] = {
        { "scroll", { 7, 17, 27, 37 }, 0 },
        { "fixed", { 0, 10, 20, 30 }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strAttachment);
        MorePaintDoc doc;
        doc.AddImage("kachel", 10, 10, kMoreBlue, kMoreRed);
        ASSERT_TRUE(doc.LayOut(MoreDoc(std::string("<div id=\"s\" style=\"width: 40px; height: 40px; overflow: hidden; "
                                                   "background-image: url(kachel); background-repeat: repeat; "
                                                   "background-position: left top; background-attachment: ")
                                       + c.strAttachment + "\"><div style=\"height: 200px\"></div></div>")));
        CExtRichContentItem* pBox = doc.Id("s");
        ASSERT_NE(pBox, nullptr);
        const RECT rc = pBox->m_rcItem;
        ASSERT_EQ(rc.bottom - rc.top, 40);
        pBox->SetScrollPosition(0, 3, nullptr);
        ASSERT_EQ(pBox->Rare().m_ptScroll.y, 3);
        doc.PaintNow();
        std::vector<int> arrRows;
        for (int y = rc.top; y < rc.bottom; ++y)
            if (doc.Pixel(rc.left + 5, y) == kMoreRed)
                arrRows.push_back(y - rc.top);
        EXPECT_EQ(arrRows, c.arrRedRows);
        // Nothing outside the box; inside, all but the rows the area moved away from.
        EXPECT_EQ(doc.surface.Count(kMoreBlue, rc, false), 0);
        EXPECT_EQ(doc.surface.Count(kMoreRed, rc, false), 0);
        EXPECT_EQ(doc.surface.Count(kMoreWhite, rc, true), 40 * c.nBareRows);
    }
}

// A 10 × 10 blue image drawn once over a 40 × 30 box (no repeat, no position keywords) by
// its draw method: stretched over the whole area by default, unscaled in its middle when
// centred, not at all when hollow.
TEST(RichPaintBackgrounds, DrawMethodsOfAnUntiledBackground)
{
    struct Case { const char* strName; const char* strStyle; RECT rcBlue; };
    const Case cases[] = {
        { "default: stretched", "", { 0, 0, 40, 30 } },
        { "stretch", "ui-background-draw-method: stretch", { 0, 0, 40, 30 } },
        { "center", "ui-background-draw-method: center", { 15, 10, 25, 20 } },
        { "hollow", "ui-background-draw-method: hollow", { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        MorePaintDoc doc;
        doc.AddImage("blau", 10, 10, kMoreBlue, kMoreBlue);
        ASSERT_TRUE(doc.Paint(MoreDoc(std::string("<div id=\"b\" style=\"width: 40px; height: 30px; background-image: url(blau); "
                                                  "background-repeat: no-repeat; ")
                                      + c.strStyle + "\"></div>")));
        const RECT rc = doc.Rect("b");
        ASSERT_EQ(rc.right - rc.left, 40);
        RECT rcBlue = c.rcBlue;
        if (!::IsRectEmpty(&rcBlue))
            ::OffsetRect(&rcBlue, rc.left, rc.top);
        EXPECT_EQ(MoreRectText(doc.BoundsOf(kMoreBlue)), MoreRectText(rcBlue));
        EXPECT_EQ(doc.surface.Count(kMoreBlue, doc.rcTarget, true),
                  (rcBlue.right - rcBlue.left) * (rcBlue.bottom - rcBlue.top));
    }
}

// A rule without shade is a bar of its bottom border's colour, whatever the other sides'
// colours; an outline is never painted.
TEST(RichPaintBorders, RuleColourAndOutlines)
{
    {
        MorePaintDoc doc;
        ASSERT_TRUE(doc.Paint(MoreDoc("<hr id=\"h\" noshade=\"noshade\" style=\"height: 6px; width: 60px; border: 1px solid #0000ff; "
                                      "border-bottom-color: #ff0000\">")));
        const RECT rc = doc.Rect("h");
        RECT rcInner = rc;
        ::InflateRect(&rcInner, -1, -1);
        ASSERT_FALSE(::IsRectEmpty(&rcInner));
        EXPECT_EQ(doc.surface.Count(kMoreRed, rcInner, true), (rcInner.right - rcInner.left) * (rcInner.bottom - rcInner.top));
        EXPECT_EQ(doc.surface.Count(kMoreBlue, doc.rcTarget, true), 0);
    }
    {
        MorePaintDoc doc;
        ASSERT_TRUE(doc.Paint(MoreDoc("<div id=\"o\" style=\"margin: 10px; width: 30px; height: 30px; background-color: #0000ff; "
                                      "outline: 3px solid #ff0000\"></div>")));
        EXPECT_GT(doc.surface.Count(kMoreBlue, doc.rcTarget, true), 0);
        EXPECT_EQ(doc.surface.Count(kMoreRed, doc.rcTarget, true), 0);
    }
}

// Docked children of a 60 × 60 box: a red one docked at the top, 20 pixels high, whose
// background reaches 20 pixels further down, and a blue one docked after it. Where they
// overlap (at 30, 30) the one painted later is seen: the "pre" docks go before the others,
// fill children after the edge ones.
TEST(RichPaintOrder, DockedChildren)
{
    const char* const strRed = "display: ui-dock; ui-dock: top; height: 20px; background-color: #ff0000; "
                               "ui-background-extend: 0 0 20px 0";
    struct Case { const char* strName; const char* strBlue; COLORREF clrSeen; };
    const Case cases[] = {
        { "fill after the edge", "display: ui-dock; ui-dock: fill; background-color: #0000ff", kMoreBlue },
        { "pre-fill before the edge", "display: ui-dock; ui-dock: pre-fill; background-color: #0000ff", kMoreRed },
        { "top after top, in order", "display: ui-dock; ui-dock: top; height: 20px; background-color: #0000ff", kMoreBlue },
        { "pre-top before top", "display: ui-dock; ui-dock: pre-top; height: 20px; background-color: #0000ff", kMoreRed },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        MorePaintDoc doc;
        ASSERT_TRUE(doc.Paint(MoreDoc(std::string("<div style=\"width: 60px; height: 60px\"><div id=\"r\" style=\"") + strRed
                                      + "\"></div><div id=\"b\" style=\"" + c.strBlue + "\"></div></div>")));
        const RECT rcRed = doc.Rect("r"), rcBlue = doc.Rect("b");
        ASSERT_EQ(MoreRectText(rcRed), "0,0,60,20");
        ASSERT_EQ(rcBlue.top, 20);
        ASSERT_GE(rcBlue.bottom, 40);
        EXPECT_EQ(doc.Pixel(30, 10), kMoreRed);
        EXPECT_EQ(doc.Pixel(30, 30), c.clrSeen);
    }
}

// An HTML text is parsed up to its length or to a zero byte in it, whichever comes first.
TEST(RichPaintHtmlText, EndsAtAZeroByte)
{
    const char strText[] = "<html><b>Wort</b>\0<b>Mehr</b></html>";
    RichDocTextSurface cut(200, 40), alone(200, 40);
    RECT rcCut = { 0, 0, 200, 40 }, rcAlone = rcCut;
    EXPECT_GT(HtmlDrawText(0, cut.m_hDC, strText, static_cast<int>(sizeof(strText) - 1), &rcCut, 0, 0, nullptr, nullptr, 0,
                           0, 0, nullptr, nullptr),
              0);
    EXPECT_GT(HtmlDrawText(0, alone.m_hDC, "<html><b>Wort</b>", -1, &rcAlone, 0, 0, nullptr, nullptr, 0, 0, 0, nullptr,
                           nullptr),
              0);
    EXPECT_GT(cut.NonWhite(), 0);
    EXPECT_TRUE(cut.SameAs(alone));
}
