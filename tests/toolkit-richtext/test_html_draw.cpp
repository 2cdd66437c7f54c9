// The HTML drawing path: HTML texts drawn and measured through the entry points, aligned in
// the caller's rectangle at every angle, and the off-screen copy that stays within the DC's
// clip box.
#include "richtext_test_util.h"
#include "ExtRichContentLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char* const kBoldWord = "<html><b>Fett</b> normal</html>";

// A canvas with the same face in bold selected.
class BoldCanvas : public TextCanvas
{
public:
    BoldCanvas(int cx, int cy) : TextCanvas(cx, cy)
    {
        LOGFONTA lf = {};
        ::GetObjectA(font(), sizeof(lf), &lf);
        lf.lfWeight = FW_BOLD;
        m_hBold = ::CreateFontIndirectA(&lf);
        m_hOld = ::SelectObject(hdc(), m_hBold);
    }
    ~BoldCanvas()
    {
        ::SelectObject(hdc(), m_hOld);
        ::DeleteObject(m_hBold);
    }

private:
    HFONT m_hBold;
    HGDIOBJ m_hOld;
};

int Html(HDC hDC, const char* s, RECT* pRect, UINT nFlags, UINT nRichFlags = 0, int nAngle = 0)
{
    return HtmlDrawText(nAngle, hDC, s, -1, pRect, nFlags, nRichFlags, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
}

bool SameRect(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

std::string Str(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

// Pixels of two canvases of one size: the number that differ.
int Differences(const PixelCanvas& a, const PixelCanvas& b)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.At(x, y) != b.At(x, y) ? 1 : 0;
    return n;
}

} // namespace

TEST(HtmlDraw, TagsAreNotDrawnAndBoldIsBold)
{
  // As a label draws it, and as a single line.
  for (UINT nFlags : { UINT(DT_LEFT | DT_TOP), UINT(DT_SINGLELINE | DT_NOPREFIX) }) {
    SCOPED_TRACE(nFlags);
    // "Fett" in bold, then " normal": the first columns are the system's bold "Fett", the
    // rest is the system's "normal" in the regular font, a blank further on; no tag text.
    TextCanvas html(240, 40);
    RECT rc = { 0, 0, 240, 40 };
    EXPECT_GT(RichDrawTextAuto(html.hdc(), kBoldWord, -1, &rc, nFlags, 0, nullptr, nullptr, 0, 0, 0,
                               nullptr, nullptr),
              0);
    BoldCanvas bold(240, 40);
    SIZE sizeBold = {};
    ::GetTextExtentPoint32A(bold.hdc(), "Fett", 4, &sizeBold);
    // The face has a bold of its own: the bold word is wider than the regular one.
    ASSERT_GT(sizeBold.cx, html.TextWidth("Fett"));
    ::TextOutA(bold.hdc(), 0, 0, "Fett", 4);
    int nBoldDifferences = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < sizeBold.cx; ++x)
            nBoldDifferences += html.At(x, y) != bold.At(x, y) ? 1 : 0;
    EXPECT_EQ(nBoldDifferences, 0);
    const RECT rcRest = html.BoundsNot(RGB(255, 255, 255), RECT{ sizeBold.cx, 0, 240, 40 });
    ASSERT_FALSE(Empty(rcRest));
    TextCanvas normal(240, 40);
    const int nBlank = normal.TextWidth(" ");
    const int nNormal = normal.TextWidth("normal");
    ::TextOutA(normal.hdc(), 0, 0, "normal", 6);
    const RECT rcNormalInk = normal.Ink();
    // Where "normal" starts: its ink's offset moved to the ink of the HTML text.
    const int x0 = rcRest.left - rcNormalInk.left;
    EXPECT_GE(x0, sizeBold.cx + nBlank - 2);
    EXPECT_LE(x0, sizeBold.cx + nBlank + 2);
    int nRestDifferences = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < nNormal && x0 + x < 240; ++x)
            nRestDifferences += html.At(x0 + x, y) != normal.At(x, y) ? 1 : 0;
    EXPECT_EQ(nRestDifferences, 0);
    EXPECT_LE(html.Ink().right, x0 + nNormal + 1);
  }
    // A plain text is still drawn as the system draws it.
    TextCanvas plain(240, 40), system(240, 40);
    RECT rcPlain = { 0, 0, 240, 40 }, rcSystem = rcPlain;
    RichDrawTextAuto(plain.hdc(), "<b>Fett</b>", -1, &rcPlain, DT_LEFT | DT_TOP, 0, nullptr, nullptr, 0, 0, 0,
                     nullptr, nullptr);
    ::DrawTextA(system.hdc(), "<b>Fett</b>", -1, &rcSystem, DT_LEFT | DT_TOP);
    EXPECT_EQ(Differences(plain, system), 0);
}

TEST(HtmlDraw, BoldWordsOfFontsOfAnyStatedWeight)
{
    // "b" is one step bolder than its parent: a DC font that states no weight (FW_DONTCARE)
    // is of normal weight, so the word measures as the face's bold does.
    for (LONG nWeight : { LONG(FW_DONTCARE), LONG(FW_NORMAL) }) {
        SCOPED_TRACE(nWeight);
        TextCanvas canvas(200, 40);
        LOGFONTA lf = {};
        ::GetObjectA(canvas.font(), sizeof(lf), &lf);
        lf.lfWeight = nWeight;
        HFONT hFont = ::CreateFontIndirectA(&lf);
        lf.lfWeight = FW_BOLD;
        HFONT hBold = ::CreateFontIndirectA(&lf);
        HGDIOBJ hOld = ::SelectObject(canvas.hdc(), hBold);
        SIZE sizeBold = {};
        ::GetTextExtentPoint32A(canvas.hdc(), "Fett", 4, &sizeBold);
        ::SelectObject(canvas.hdc(), hFont);
        SIZE sizeRegular = {};
        ::GetTextExtentPoint32A(canvas.hdc(), "Fett", 4, &sizeRegular);
        ASSERT_NE(sizeBold.cx, sizeRegular.cx);
        RECT rc = { 0, 0, 0, 0 };
        Html(canvas.hdc(), "<html><b>Fett</b></html>", &rc, DT_CALCRECT | DT_SINGLELINE);
        EXPECT_EQ(rc.right - rc.left, sizeBold.cx);
        ::SelectObject(canvas.hdc(), hOld);
        ::DeleteObject(hFont);
        ::DeleteObject(hBold);
    }
}

TEST(HtmlDraw, MeasuringAndResults)
{
    TextCanvas canvas(300, 200);
    const HDC hDC = canvas.hdc();
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    const char* const strText = "<html>Zeile</html>";
    // The content as laid out in a rectangle at (10, 20).
    RECT rcContent = { 10, 20, 210, 120 };
    const int nHeight = Html(hDC, strText, &rcContent, DT_CALCRECT, RDT_CALC_CONTENT_RECT);
    EXPECT_EQ(nHeight, tm.tmHeight);
    EXPECT_EQ(rcContent.top, 20);
    EXPECT_EQ(rcContent.left, 10);
    EXPECT_EQ(rcContent.bottom - rcContent.top, nHeight);

    struct Case { const char* strName; RECT rc; UINT nFlags; UINT nRich; int nResult; RECT rcExpected; };
    const Case cases[] = {
        { "centred: left edge kept", { 10, 20, 210, 120 }, DT_CALCRECT | DT_CENTER, 0, nHeight, rcContent },
        { "content rectangle", { 10, 20, 210, 120 }, DT_CALCRECT | DT_CENTER, RDT_CALC_CONTENT_RECT, nHeight,
          rcContent },
        { "single line centred: top is the rectangle's", { 10, 5, 210, 120 },
          DT_CALCRECT | DT_SINGLELINE | DT_VCENTER, 0, nHeight,
          { 10, 5, rcContent.right, 5 + nHeight } },
        { "bottom alignment answers content bottom - top", { 10, 5, 210, 120 }, DT_CALCRECT | DT_BOTTOM, 0,
          nHeight, { 10, 5, rcContent.right, 5 + nHeight } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RECT rc = c.rc;
        EXPECT_EQ(Html(hDC, strText, &rc, c.nFlags, c.nRich), c.nResult);
        if (c.nFlags & (DT_BOTTOM | DT_VCENTER)) {
            // The rectangle is where the layout put the content: at the rectangle's top.
            RECT rcExpected = c.rcExpected;
            EXPECT_EQ(Str(rc), Str(rcExpected));
        } else {
            RECT rcExpected = c.rcExpected;
            ::OffsetRect(&rcExpected, c.rc.left - rcContent.left, c.rc.top - rcContent.top);
            EXPECT_EQ(Str(rc), Str(rcExpected));
        }
    }
    // Measuring draws nothing.
    EXPECT_TRUE(Empty(canvas.Ink()));
    // "<html" alone is a document without items: the rectangle collapses at its corner.
    RECT rcNothing = { 30, 40, 130, 140 };
    EXPECT_EQ(Html(hDC, "<html", &rcNothing, DT_CALCRECT), 0);
    EXPECT_EQ(Str(rcNothing), "30,40,30,40");
    // Bad arguments: nothing, the rectangle untouched.
    RECT rcKept = { 1, 2, 3, 4 };
    EXPECT_EQ(Html(nullptr, strText, &rcKept, DT_CALCRECT), 0);
    EXPECT_EQ(Html(hDC, "", &rcKept, DT_CALCRECT), 0);
    EXPECT_EQ(Html(hDC, nullptr, &rcKept, DT_CALCRECT), 0);
    EXPECT_EQ(Str(rcKept), "1,2,3,4");
}

TEST(HtmlDraw, EllipsisDrawsTheWholeText)
{
    const char* const strText = "<html>Ein langer Satz, der nicht passt</html>";
    TextCanvas with(80, 30), without(80, 30);
    RECT rcWith = { 0, 0, 80, 30 }, rcWithout = rcWith;
    const int nWith = Html(with.hdc(), strText, &rcWith, DT_SINGLELINE | DT_END_ELLIPSIS);
    const int nWithout = Html(without.hdc(), strText, &rcWithout, DT_SINGLELINE);
    EXPECT_EQ(nWith, nWithout);
    EXPECT_GT(nWith, 0);
    EXPECT_EQ(Differences(with, without), 0);
    EXPECT_FALSE(Empty(with.Ink()));
}

// DT_TABSTOP makes the flags' second byte a tab length: a length of 4 (0x0400, DT_CALCRECT's
// bit) or 1 (DT_NOCLIP's) must neither measure instead of drawing nor leave the clip. An HTML
// text's tab is blanks of the document's own, so any length draws as no length does.
TEST(HtmlDraw, ATabLengthInTheFlagsIsNoFlag)
{
    const char* const strText = "<html>Kanal\t12 <b>mV</b> und noch mehr Text als Platz ist</html>";
    for (UINT nLength : { 4u, 1u, 0u, 12u }) {
        SCOPED_TRACE(nLength);
        TextCanvas with(90, 30), without(90, 30);
        with.Fill(RGB(255, 255, 255));
        without.Fill(RGB(255, 255, 255));
        RECT rcWith = { 5, 4, 60, 26 }, rcWithout = rcWith;
        const int nWith = Html(with.hdc(), strText, &rcWith, DT_SINGLELINE | DT_TABSTOP | (nLength << 8));
        const int nWithout = Html(without.hdc(), strText, &rcWithout, DT_SINGLELINE);
        EXPECT_EQ(nWith, nWithout);
        EXPECT_GT(nWith, 0);
        EXPECT_EQ(Str(rcWith), "5,4,60,26");     // drawn, not measured
        EXPECT_FALSE(Empty(with.Ink()));
        EXPECT_EQ(Differences(with, without), 0);
        // Nothing beyond the rectangle.
        const RECT rcInk = with.Ink();
        EXPECT_GE(rcInk.left, 5);
        EXPECT_LE(rcInk.right, 60);
    }
}

TEST(HtmlDraw, VerticalCentringOfASingleLine)
{
    TextCanvas probe(10, 10);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(probe.hdc(), &tm);
    // Drawn in a 100-pixel-high rectangle, a line of tmHeight moves down by half the rest;
    // a block taller than the rectangle stays where it was laid out.
    struct Case { const char* strName; const char* strText; int cy; bool bMoves; };
    const Case cases[] = {
        { "one line", "<html>Mitte</html>", 100, true },
        { "taller than the rectangle", "<html>Mitte<br>a<br>b<br>c<br>d<br>e<br>f<br>g</html>", 60, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextCanvas top(120, 160), centred(120, 160);
        RECT rcTop = { 0, 0, 120, c.cy }, rcCentred = rcTop;
        Html(top.hdc(), c.strText, &rcTop, DT_SINGLELINE);
        Html(centred.hdc(), c.strText, &rcCentred, DT_SINGLELINE | DT_VCENTER);
        const RECT inkTop = top.Ink(), inkCentred = centred.Ink();
        ASSERT_FALSE(Empty(inkTop));
        const int nShift = inkCentred.top - inkTop.top;
        EXPECT_EQ(nShift, c.bMoves ? (c.cy - tm.tmHeight) / 2 : 0);
        EXPECT_EQ(inkCentred.left, inkTop.left);
    }
}

TEST(HtmlDraw, LineBreaksAreAsWideAsALineIsHigh)
{
    TextCanvas canvas(300, 200);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(canvas.hdc(), &tm);
    // The breaks among the html element's children; one inside a paragraph is not among them.
    CExtRichContentLayout layout(nullptr, 1, 0);
    layout.ParseText("<html>i<br>i<br><p>j<br>j</p></html>", 1, 0, 0, true);
    ASSERT_NE(layout.GetRoot(), nullptr);
    const CRect R(10, 20, 210, 220);
    HtmlPrepareLineBreaks(layout, canvas.dc(), R, 0, 0);
    CExtRichContentItem* pHtml = layout.GetRoot()->m_listChildren.GetHead();
    ASSERT_EQ(pHtml->m_strText, "html");
    std::vector<CExtRichContentItem*> arrBreaks;
    CExtRichContentItem* pInner = nullptr;
    for (POSITION pos = pHtml->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = pHtml->m_listChildren.GetNext(pos);
        if (p->m_strText == "br")
            arrBreaks.push_back(p);
        if (p->m_strText == "p")
            for (POSITION q = p->m_listChildren.GetHeadPosition(); q != nullptr;) {
                CExtRichContentItem* c = p->m_listChildren.GetNext(q);
                if (c->m_strText == "br")
                    pInner = c;
            }
    }
    ASSERT_EQ(arrBreaks.size(), 2u);
    for (CExtRichContentItem* pBreak : arrBreaks) {
        EXPECT_EQ(pBreak->m_strText, "br");
        EXPECT_EQ(pBreak->m_sizeMin.cx, tm.tmHeight);
        EXPECT_EQ(pBreak->m_sizeMin.cy, 0);
    }
    ASSERT_NE(pInner, nullptr);
    EXPECT_EQ(pInner->m_sizeMin.cx, -1);
    // Any first element is the top element; as a single line it is given the rectangle's
    // height until the document's styles are worked out again.
    CExtRichContentLayout para(nullptr, 1, 0);
    para.ParseText("<p>i<br>i</p>", 1, DT_SINGLELINE, 0, true);
    ASSERT_NE(para.GetRoot(), nullptr);
    HtmlPrepareLineBreaks(para, canvas.dc(), R, DT_SINGLELINE, 0);
    CExtRichContentItem* pPara = para.GetRoot()->m_listChildren.GetHead();
    ASSERT_EQ(pPara->m_strText, "p");
    EXPECT_EQ(pPara->GetOwnRule()->m_sizeExplicit.cy, 200);
    int nBreaks = 0;
    for (POSITION pos = pPara->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = pPara->m_listChildren.GetNext(pos);
        if (p->m_strText == "br") {
            ++nBreaks;
            EXPECT_EQ(p->m_sizeMin.cx, tm.tmHeight);
        }
    }
    EXPECT_EQ(nBreaks, 1);
    para.GetRoot()->ResetComputedState(true, true, true);
    EXPECT_EQ(pPara->GetOwnRule()->m_sizeExplicit.cy, -1);
}

TEST(HtmlDraw, SingleLineKeepsTheContentsHeight)
{
    TextCanvas canvas(300, 200);
    const HDC hDC = canvas.hdc();
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    // Measured as a single line, in an empty rectangle (widened to 32767 pixels) or a tall
    // one, and centred: the content keeps its own height, the rectangle's height does not
    // stay with the document.
    struct Case { const char* strName; RECT rc; UINT nFlags; UINT nRich; };
    const Case cases[] = {
        { "empty rectangle", { 10, 20, 10, 20 }, DT_CALCRECT | DT_SINGLELINE, 0 },
        { "tall rectangle", { 10, 20, 210, 220 }, DT_CALCRECT | DT_SINGLELINE, 0 },
        { "fit to the height", { 10, 20, 210, 220 }, DT_CALCRECT, RDT_FIT_HEIGHT },
        { "centred: content bottom - top", { 10, 20, 210, 220 }, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RECT rcCase = c.rc;
        EXPECT_EQ(Html(hDC, "<html>i<br>i</html>", &rcCase, c.nFlags, c.nRich), 2 * tm.tmHeight);
        EXPECT_EQ(rcCase.bottom - rcCase.top, 2 * tm.tmHeight);
    }
    // Drawn centred in a 100-pixel-high rectangle, the two lines move down by half the rest.
    TextCanvas top(120, 100), centred(120, 100);
    RECT rcTop = { 0, 0, 120, 100 }, rcCentred = rcTop;
    Html(top.hdc(), "<html>X<br>X</html>", &rcTop, DT_SINGLELINE);
    Html(centred.hdc(), "<html>X<br>X</html>", &rcCentred, DT_SINGLELINE | DT_VCENTER);
    ASSERT_FALSE(Empty(top.Ink()));
    EXPECT_EQ(centred.Ink().top - top.Ink().top, (100 - 2 * tm.tmHeight) / 2);
}

TEST(HtmlDraw, AnEmptyRectangleMeasuresTheNaturalWidthWhereverItLies)
{
    TextCanvas canvas(300, 200);
    const HDC hDC = canvas.hdc();
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    SIZE sizeWord = {};
    ::GetTextExtentPoint32A(hDC, "Wort", 4, &sizeWord);
    // An empty rectangle is widened: a block of width 50% there is half of nothing bounded, so
    // it is as wide as its word, and so is the measured rectangle, from the rectangle's corner,
    // one line high. The same at the origin, left of it and right of x 32767.
    const char* const strText = "<html><div style='width:50%'>Wort</div></html>";
    struct Case { const char* strName; RECT rc; };
    const Case cases[] = {
        { "at the origin", { 0, 0, 0, 0 } },
        { "left of the origin", { -100, 10, -100, 10 } },
        { "far left", { -40000, 10, -40000, 10 } },
        { "right of x 32767", { 33000, 5, 33000, 5 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RECT rc = c.rc;
        EXPECT_EQ(Html(hDC, strText, &rc, DT_CALCRECT), tm.tmHeight);
        const RECT rcExpected = { c.rc.left, c.rc.top, c.rc.left + sizeWord.cx, c.rc.top + tm.tmHeight };
        EXPECT_EQ(Str(rc), Str(rcExpected));
    }
}

TEST(HtmlDraw, AnglesFollowTheAlignmentTable)
{
    // A short text in a 200 × 200 rectangle: where its ink lies for each angle and flag.
    // Upright, the content starts at the top-left; at 90 degrees at the right edge, reading
    // from the top; at 180 at the bottom-right; at 270 at the bottom-left.
    const char* const strText = "<html>Wort</html>";
    struct Case { int nAngle; UINT nFlags; bool bLeft, bRight, bTop, bBottom; };
    const Case cases[] = {
        { 0, 0, true, false, true, false },
        { 90, 0, false, true, true, false },
        { 180, 0, false, true, false, true },
        { 270, 0, true, false, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAngle);
        TextCanvas canvas(200, 200);
        RECT rc = { 0, 0, 200, 200 };
        EXPECT_GT(Html(canvas.hdc(), strText, &rc, c.nFlags, 0, c.nAngle), 0);
        const RECT ink = canvas.Ink();
        ASSERT_FALSE(Empty(ink));
        EXPECT_EQ(ink.left < 20, c.bLeft) << Str(ink);
        EXPECT_EQ(ink.right > 180, c.bRight) << Str(ink);
        EXPECT_EQ(ink.top < 20, c.bTop) << Str(ink);
        EXPECT_EQ(ink.bottom > 180, c.bBottom) << Str(ink);
    }
}

TEST(HtmlDraw, OffscreenCopyStaysWithinTheClipBox)
{
    // The DC shows only 40 × 30 pixels of a rectangle widened to 32767 (an empty one) or of a
    // huge one: the drawing still works, and the kept off-screen surface never grows beyond
    // the clip box.
    struct Case { const char* strName; RECT rc; };
    const Case cases[] = {
        { "empty rectangle", { 0, 0, 0, 0 } },
        { "30000 pixels", { 0, 0, 30000, 30000 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        TextCanvas canvas(100, 100);
        HRGN hClip = ::CreateRectRgn(0, 0, 40, 30);
        ::SelectClipRgn(canvas.hdc(), hClip);
        ::DeleteObject(hClip);
        const SIZE sizeBefore = RichTextOffscreenSurfaceSize();
        RECT rc = c.rc;
        EXPECT_GT(Html(canvas.hdc(), "<html><div style=\"background-color: #ff0000\">Rot</div></html>", &rc, 0), 0);
        const SIZE sizeAfter = RichTextOffscreenSurfaceSize();
        EXPECT_LE(sizeAfter.cx, std::max<LONG>(sizeBefore.cx, 40));
        EXPECT_LE(sizeAfter.cy, std::max<LONG>(sizeBefore.cy, 30));
        ::SelectClipRgn(canvas.hdc(), nullptr);
        const RECT red = canvas.BoundsOf(RGB(255, 0, 0), RECT{ 0, 0, 100, 100 });
        ASSERT_FALSE(Empty(red));
        EXPECT_EQ(red.left, 0);
        EXPECT_EQ(red.top, 0);
        EXPECT_LE(red.right, 40);
        EXPECT_LE(red.bottom, 30);
    }
}
