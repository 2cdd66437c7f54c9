// The HTML drawing path where the content does not start at the caller's corner: measured
// rectangles and results, the alignment of turned content, the redraw of a text with an
// ellipsis into an empty rectangle, the bitmaps the drawing makes, and the angle switch.
#include "richtext_test_util.h"
#include "BitmapSizeRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int DrawHtmlText(HDC hDC, const char* s, RECT* pRect, UINT nFlags, UINT nRichFlags = 0, int nAngle = 0)
{
    return HtmlDrawText(nAngle, hDC, s, -1, pRect, nFlags, nRichFlags, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
}

std::string PlaceRectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

const COLORREF kPlacesRed = RGB(255, 0, 0);

} // namespace

// Content whose rectangle does not start at the caller's corner: a word centred by the top
// element's text alignment (the line moves by half the room left), and an absolutely
// positioned box of 60 × 14 at 30, 12 from the rectangle's corner. Centred or right-aligned
// measuring moves the answer to the rectangle's left edge, the content rectangle flag
// answers the content as it is, and bottom or vertical-centre alignment answers the
// distance from the rectangle's top to the content's bottom.
TEST(HtmlDrawPlaces, MeasuredRectangleOfContentAwayFromTheCorner)
{
    TextCanvas canvas(300, 200);
    const HDC hDC = canvas.hdc();
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    const int cxWord = canvas.TextWidth("Zeile");
    const RECT R = { 10, 20, 210, 120 };
    struct Content { const char* strText; RECT rc; };
    const Content contents[] = {
        { "<html style=\"text-align: center\">Zeile</html>",
          { 10 + (200 - cxWord) / 2, 20, 10 + (200 - cxWord) / 2 + cxWord, 20 + tm.tmHeight } },
        { "<div style=\"position: absolute; left: 30px; top: 12px; width: 60px; height: 14px; margin: 0; "
          "padding: 0\"></div>",
          { 40, 32, 100, 46 } },
    };
    enum Answer { kAsLaidOut, kAtTheLeftEdge };
    struct Case { const char* strName; UINT nFlags; UINT nRich; Answer answer; bool bFromTop; };
    const Case cases[] = {
        { "as laid out", DT_CALCRECT, 0, kAsLaidOut, false },
        { "centred: left edge the rectangle's", DT_CALCRECT | DT_CENTER, 0, kAtTheLeftEdge, false },
        { "right-aligned: left edge the rectangle's", DT_CALCRECT | DT_RIGHT, 0, kAtTheLeftEdge, false },
        { "content rectangle, centred", DT_CALCRECT | DT_CENTER, RDT_CALC_CONTENT_RECT, kAsLaidOut, false },
        { "content rectangle, right", DT_CALCRECT | DT_RIGHT, RDT_CALC_CONTENT_RECT, kAsLaidOut, false },
        // Without a single line the top stays where the content is.
        { "vertically centred: bottom - top", DT_CALCRECT | DT_VCENTER, 0, kAsLaidOut, true },
        { "bottom: bottom - top", DT_CALCRECT | DT_BOTTOM, 0, kAsLaidOut, true },
        { "bottom and centred", DT_CALCRECT | DT_BOTTOM | DT_CENTER, 0, kAtTheLeftEdge, true },
        { "bottom, content rectangle", DT_CALCRECT | DT_BOTTOM | DT_CENTER, RDT_CALC_CONTENT_RECT, kAsLaidOut, true },
    };
    for (const Content& content : contents) {
        SCOPED_TRACE(content.strText);
        const RECT& B = content.rc;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.strName);
            RECT rc = R;
            EXPECT_EQ(DrawHtmlText(hDC, content.strText, &rc, c.nFlags, c.nRich),
                      c.bFromTop ? B.bottom - R.top : B.bottom - B.top);
            RECT rcExpected = B;
            if (c.answer == kAtTheLeftEdge)
                ::OffsetRect(&rcExpected, R.left - B.left, 0);
            EXPECT_EQ(PlaceRectText(rc), PlaceRectText(rcExpected));
        }
        // Drawing answers the same as measuring: the height, or bottom - top.
        RECT rcDraw = R;
        EXPECT_EQ(DrawHtmlText(hDC, content.strText, &rcDraw, DT_TOP), B.bottom - B.top);
        EXPECT_EQ(DrawHtmlText(hDC, content.strText, &rcDraw, DT_BOTTOM), B.bottom - R.top);
        EXPECT_EQ(PlaceRectText(rcDraw), PlaceRectText(R));
    }
}

// An empty caller rectangle is unbounded: a block of width 50% is as wide as its word. With
// an ellipsis flag the text is drawn again without it, and that drawing lays out as
// unbounded as the call without the flag, on the off-screen path too.
TEST(HtmlDrawPlaces, EllipsisIntoAnEmptyRectangleDrawsAsWithout)
{
    const char* const strText =
        "<html style=\"margin: 0; padding: 0\"><div style=\"margin: 0; padding: 0; width: 50%; "
        "background-color: #ff0000\">Wort</div></html>";
    TextCanvas probe(10, 10);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(probe.hdc(), &tm);
    const int cxWord = probe.TextWidth("Wort");
    struct Case { const char* strName; RECT rc; UINT nFlags; int cxRed; };
    const Case cases[] = {
        { "empty, end ellipsis", { 0, 0, 0, 0 }, DT_END_ELLIPSIS, cxWord },
        { "empty elsewhere, end ellipsis", { 7, 5, 7, 5 }, DT_END_ELLIPSIS, cxWord },
        { "no width, word ellipsis", { 0, 0, 0, 40 }, DT_WORD_ELLIPSIS, cxWord },
        { "no width, path ellipsis", { 3, 2, 3, 40 }, DT_PATH_ELLIPSIS, cxWord },
        { "empty, end ellipsis, no clipping", { 0, 0, 0, 0 }, DT_END_ELLIPSIS | DT_NOCLIP, cxWord },
        // A bounded width: half of it.
        { "200 wide, no height, end ellipsis", { 0, 0, 200, 0 }, DT_END_ELLIPSIS, 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextCanvas with(240, 60), without(240, 60);
        RECT rcWith = c.rc, rcWithout = c.rc;
        const int nWith = DrawHtmlText(with.hdc(), strText, &rcWith, c.nFlags);
        const int nWithout = DrawHtmlText(without.hdc(), strText, &rcWithout,
                                          c.nFlags & ~UINT(DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS));
        EXPECT_EQ(nWith, tm.tmHeight);
        EXPECT_EQ(nWithout, tm.tmHeight);
        const RECT rcRed = { c.rc.left, c.rc.top, c.rc.left + c.cxRed, c.rc.top + tm.tmHeight };
        EXPECT_EQ(PlaceRectText(with.BoundsOf(kPlacesRed, RECT{ 0, 0, 240, 60 })), PlaceRectText(rcRed));
        EXPECT_EQ(PlaceRectText(without.BoundsOf(kPlacesRed, RECT{ 0, 0, 240, 60 })), PlaceRectText(rcRed));
        int nDifferences = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 240; ++x)
                nDifferences += with.At(x, y) != without.At(x, y) ? 1 : 0;
        EXPECT_EQ(nDifferences, 0);
    }
}

// The DC shows only 40 × 30 pixels of a rectangle widened to 32767 (an empty one) or of a
// 30000-pixel one: every bitmap made on the way, the kept surface's or a memory DC's of its
// own (a target in the advanced graphics mode gets one), covers at most what the DC shows;
// a DC that shows nothing gets no bitmap at all, and the call still answers the height.
TEST(HtmlDrawPlaces, BitmapsOfTheOffscreenCopyStayWithinTheClipBox)
{
    const char* const strText = "<html><div style=\"background-color: #ff0000\">Rot</div></html>";
    TextCanvas probe(10, 10);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(probe.hdc(), &tm);
    struct Case { const char* strName; RECT rc; bool bAdvanced; RECT rcClip; };
    const Case cases[] = {
        { "empty rectangle", { 0, 0, 0, 0 }, false, { 0, 0, 40, 30 } },
        { "30000 pixels", { 0, 0, 30000, 30000 }, false, { 0, 0, 40, 30 } },
        { "empty rectangle, own memory DC", { 0, 0, 0, 0 }, true, { 0, 0, 40, 30 } },
        { "30000 pixels, own memory DC", { 0, 0, 30000, 30000 }, true, { 0, 0, 40, 30 } },
        { "empty rectangle, nothing shown", { 0, 0, 0, 0 }, false, { 0, 0, 0, 0 } },
        { "30000 pixels, nothing shown, own memory DC", { 0, 0, 30000, 30000 }, true, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextCanvas canvas(100, 100);
        if (c.bAdvanced) {
            ASSERT_NE(::SetGraphicsMode(canvas.hdc(), GM_ADVANCED), 0);
        }
        HRGN hClip = ::CreateRectRgnIndirect(&c.rcClip);
        ::SelectClipRgn(canvas.hdc(), hClip);
        ::DeleteObject(hClip);
        RECT rc = c.rc;
        {
            BitmapSizeRecorder recorder;
            ASSERT_TRUE(recorder.Recording());
            EXPECT_EQ(DrawHtmlText(canvas.hdc(), strText, &rc, 0), tm.tmHeight);
            EXPECT_LE(BitmapSizeRecorder::s_cxMax, c.rcClip.right - c.rcClip.left)
                << BitmapSizeRecorder::s_nMade << " made";
            EXPECT_LE(BitmapSizeRecorder::s_cyMax, c.rcClip.bottom - c.rcClip.top)
                << BitmapSizeRecorder::s_nMade << " made";
        }
        EXPECT_EQ(PlaceRectText(rc), PlaceRectText(c.rc));
        ::SelectClipRgn(canvas.hdc(), nullptr);
        const RECT red = canvas.BoundsOf(kPlacesRed, RECT{ 0, 0, 100, 100 });
        if (::IsRectEmpty(&c.rcClip)) {
            EXPECT_TRUE(Empty(canvas.Ink()));
        } else {
            // The block is as wide as its word.
            EXPECT_EQ(PlaceRectText(red), PlaceRectText(RECT{ 0, 0, std::min(40, probe.TextWidth("Rot")),
                                                              std::min<LONG>(30, tm.tmHeight) }));
        }
    }
}

// Without a rectangle the drawing goes into the DC's clip box, from its corner, and writes
// no rectangle anywhere.
TEST(HtmlDrawPlaces, NoRectangleDrawsIntoTheClipBox)
{
    TextCanvas canvas(200, 100);
    HRGN hClip = ::CreateRectRgn(30, 20, 150, 70);
    ::SelectClipRgn(canvas.hdc(), hClip);
    ::DeleteObject(hClip);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(canvas.hdc(), &tm);
    EXPECT_EQ(HtmlDrawText(0, canvas.hdc(), "<html><div style=\"background-color: #ff0000; margin: 0\">Rot</div></html>",
                           -1, nullptr, 0, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr),
              tm.tmHeight);
    ::SelectClipRgn(canvas.hdc(), nullptr);
    // The block is as wide as its word.
    EXPECT_EQ(PlaceRectText(canvas.BoundsOf(kPlacesRed, RECT{ 0, 0, 200, 100 })),
              PlaceRectText(RECT{ 30, 20, 30 + canvas.TextWidth("Rot"), 20 + tm.tmHeight }));
}

// The angle goes through the replaceable normaliser: one that turns every angle to 180
// makes an upright call draw as a call at 180 does.
namespace {
int TurnEverythingTo180(int)
{
    return 180;
}
} // namespace

TEST(HtmlDrawPlaces, TheAngleGoesThroughTheReplaceableNormaliser)
{
    const char* const strText = "<html>Wort</html>";
    TextCanvas upright(200, 100), turned(200, 100), normalised(200, 100);
    RECT rc = { 0, 0, 200, 100 };
    DrawHtmlText(upright.hdc(), strText, &rc, 0, 0, 0);
    DrawHtmlText(turned.hdc(), strText, &rc, 0, 0, 180);
    {
        RichTextGlobalsScope globals;
        g_pfnNormalizeTextAngle = &TurnEverythingTo180;
        DrawHtmlText(normalised.hdc(), strText, &rc, 0, 0, 0);
    }
    ASSERT_FALSE(Empty(turned.Ink()));
    EXPECT_NE(PlaceRectText(upright.Ink()), PlaceRectText(turned.Ink()));
    int nDifferences = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            nDifferences += turned.At(x, y) != normalised.At(x, y) ? 1 : 0;
    EXPECT_EQ(nDifferences, 0);
}

// Where the content lands for each angle and alignment: the content is laid out at the
// corner where its text starts, and the flags move it within the rectangle. Each rule below
// names the content's place on one axis; "keep" is where the layout put it. Vertical
// alignment (along the lines' height) applies only to a single line. The rectangle leaves an
// odd number of pixels around the content on both axes, so centring from the left or top and
// centring from the right or bottom land one pixel apart. Content larger than the rectangle
// is never moved back before where it was laid out.
namespace {
enum Place { kKeep, kLeft, kRight, kTop, kBottom, kMidFromLeft, kMidFromRight, kMidFromTop, kMidFromBottom };

int PlaceOf(Place p, const RECT& R, int w, int h, int nKept)
{
    const int W = R.right - R.left, H = R.bottom - R.top;
    switch (p) {
    case kLeft: return R.left;
    case kRight: return R.right - w;
    case kTop: return R.top;
    case kBottom: return R.bottom - h;
    case kMidFromLeft: return R.left + (W - w) / 2;
    case kMidFromRight: return R.right - w - (W - w) / 2;
    case kMidFromTop: return R.top + (H - h) / 2;
    case kMidFromBottom: return R.bottom - h - (H - h) / 2;
    default: return nKept;
    }
}
} // namespace

TEST(HtmlDrawPlaces, TurnedContentFollowsTheAlignmentTable)
{
    const char* const strText = "<html>Wort</html>";
    struct Case { int nAngle; UINT nFlags; Place x, y; bool bSmall; };
    const Case cases[] = {
        // Upright: the lines run to the right.
        { 0, DT_CENTER, kMidFromLeft, kTop, false },
        { 0, DT_RIGHT, kRight, kTop, false },
        { 0, DT_SINGLELINE | DT_VCENTER, kLeft, kMidFromTop, false },
        { 0, DT_SINGLELINE | DT_BOTTOM, kLeft, kBottom, false },
        { 0, DT_VCENTER, kLeft, kTop, false },
        // 90: the lines run up, the text starts at the top right.
        { 90, 0, kRight, kTop, false },
        { 90, DT_CENTER, kRight, kMidFromTop, false },
        { 90, DT_RIGHT, kRight, kBottom, false },
        { 90, DT_SINGLELINE | DT_VCENTER, kMidFromRight, kTop, false },
        { 90, DT_SINGLELINE | DT_BOTTOM, kLeft, kTop, false },
        { 90, DT_VCENTER, kRight, kTop, false },
        { 90, DT_BOTTOM, kRight, kTop, false },
        { 90, DT_SINGLELINE | DT_VCENTER | DT_CENTER, kMidFromRight, kMidFromTop, false },
        { 90, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, kLeft, kBottom, false },
        // 180: upside down, the text starts at the bottom right.
        { 180, 0, kRight, kBottom, false },
        { 180, DT_CENTER, kMidFromRight, kBottom, false },
        { 180, DT_RIGHT, kLeft, kBottom, false },
        { 180, DT_SINGLELINE | DT_VCENTER, kRight, kMidFromBottom, false },
        { 180, DT_SINGLELINE | DT_BOTTOM, kRight, kTop, false },
        { 180, DT_VCENTER, kRight, kBottom, false },
        { 180, DT_BOTTOM, kRight, kBottom, false },
        { 180, DT_SINGLELINE | DT_VCENTER | DT_CENTER, kMidFromRight, kMidFromBottom, false },
        { 180, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, kLeft, kTop, false },
        // 270: the lines run down, the text starts at the bottom left.
        { 270, 0, kLeft, kBottom, false },
        { 270, DT_CENTER, kLeft, kMidFromBottom, false },
        { 270, DT_RIGHT, kLeft, kTop, false },
        { 270, DT_SINGLELINE | DT_VCENTER, kMidFromLeft, kBottom, false },
        { 270, DT_SINGLELINE | DT_BOTTOM, kRight, kBottom, false },
        { 270, DT_VCENTER, kLeft, kBottom, false },
        { 270, DT_BOTTOM, kLeft, kBottom, false },
        { 270, DT_SINGLELINE | DT_VCENTER | DT_CENTER, kMidFromLeft, kMidFromBottom, false },
        { 270, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, kRight, kTop, false },
        // Content longer than the rectangle along its lines stays where it was laid out.
        { 0, DT_CENTER, kKeep, kKeep, true },
        { 0, DT_RIGHT, kKeep, kKeep, true },
        { 90, DT_CENTER, kKeep, kKeep, true },
        { 90, DT_RIGHT, kKeep, kKeep, true },
        { 180, DT_CENTER, kKeep, kKeep, true },
        { 180, DT_RIGHT, kKeep, kKeep, true },
        { 270, DT_CENTER, kKeep, kKeep, true },
        { 270, DT_RIGHT, kKeep, kKeep, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nAngle) + " degrees, flags " + std::to_string(c.nFlags)
                     + (c.bSmall ? ", small" : ""));
        const bool bSide = c.nAngle == 90 || c.nAngle == 270;
        // The content's size, from a measuring call in a large rectangle.
        TextCanvas probe(10, 10);
        RECT rcSize = { 0, 0, 300, 300 };
        DrawHtmlText(probe.hdc(), strText, &rcSize, DT_CALCRECT | DT_SINGLELINE, RDT_CALC_CONTENT_RECT, c.nAngle);
        const int w = rcSize.right - rcSize.left, h = rcSize.bottom - rcSize.top;
        ASSERT_GT(w, 0);
        ASSERT_GT(h, 0);
        // Odd room on both axes; too little along the lines for the small case.
        const int nLength = bSide ? h : w, nThick = bSide ? w : h;
        const int nAlong = c.bSmall ? nLength - 9 : nLength + 41, nAcross = nThick + 37;
        const RECT R = { 20, 30, 20 + (bSide ? nAcross : nAlong), 30 + (bSide ? nAlong : nAcross) };
        // Where the layout puts it: at the corner where the text starts.
        RECT C = R;
        DrawHtmlText(probe.hdc(), strText, &C, DT_CALCRECT | (c.nFlags & DT_SINGLELINE), RDT_CALC_CONTENT_RECT,
                     c.nAngle);
        ASSERT_EQ(C.right - C.left, w);
        ASSERT_EQ(C.bottom - C.top, h);
        const bool bRightStart = c.nAngle == 90 || c.nAngle == 180;
        const bool bBottomStart = c.nAngle == 180 || c.nAngle == 270;
        ASSERT_EQ(bRightStart ? C.right : C.left, bRightStart ? R.right : R.left) << PlaceRectText(C);
        ASSERT_EQ(bBottomStart ? C.bottom : C.top, bBottomStart ? R.bottom : R.top) << PlaceRectText(C);
        // Drawn without alignment (the content where it was laid out) and with the flags; not
        // clipped to the rectangle, as turned glyphs reach a pixel beyond their box.
        TextCanvas kept(R.right + 20, R.bottom + 20), aligned(R.right + 20, R.bottom + 20);
        RECT rcKept = R, rcAligned = R;
        DrawHtmlText(kept.hdc(), strText, &rcKept, DT_NOCLIP | (c.nFlags & DT_SINGLELINE), 0, c.nAngle);
        DrawHtmlText(aligned.hdc(), strText, &rcAligned, DT_NOCLIP | c.nFlags, 0, c.nAngle);
        const RECT inkKept = kept.Ink(), inkAligned = aligned.Ink();
        ASSERT_FALSE(Empty(inkKept));
        const int dx = PlaceOf(c.x, R, w, h, C.left) - C.left;
        const int dy = PlaceOf(c.y, R, w, h, C.top) - C.top;
        RECT inkExpected = inkKept;
        ::OffsetRect(&inkExpected, dx, dy);
        EXPECT_EQ(PlaceRectText(inkAligned), PlaceRectText(inkExpected)) << "moved by " << dx << "," << dy;
    }
}
