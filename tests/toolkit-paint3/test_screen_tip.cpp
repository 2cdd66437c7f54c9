// Screen tips: margins by content, the caption's indent of the body text, the band before
// the footer and images laid out at the scaled size but drawn at their own.
#include "Paint3Support.h"

#include <string>

namespace {

// Stands in for the tip the paint manager queries. The tests change its public fields between
// calls, so one object can be measured with and without a feature.
class FakeTip : public CObject, public CExtPmScreenTipQuery
{
public:
    // The tests put the caption in slot 0, the footer in slot 1 and the body text in slot 2. A
    // slot left empty counts as absent.
    std::string m_texts[4];
    // Bit 0x01 asks for the line band before the footer. It is set by default, so a test without
    // the band has to clear it.
    DWORD m_dwFlags = 0x01;
    CExtBitmap m_images[2];

    // The pointer refers to the string's own buffer and holds only until that text is changed or
    // the tip is destroyed. An unset text yields an empty string, not null. nIndex must be 0 to 3.
    LPCTSTR PmGetScreenTipText(int nIndex) const override { return m_texts[nIndex].c_str(); }
    DWORD PmGetScreenTipFlags() const override { return m_dwFlags; }
    // Never null: a slot without a picture returns its default-constructed bitmap.
    const CExtBitmap* PmGetScreenTipImage(int nIndex) const override { return &m_images[nIndex]; }
};

// A green that the tip is not expected to use, so a pixel still in this colour was not painted.
const COLORREF kBackScreenTip = RGB(0, 200, 0);

// Gives the bare text extent without margins, which the tests add by hand. DT_CALCRECT only
// computes the rectangle and draws nothing, so a 4 by 4 canvas is enough. The flags have to suit
// the row being checked, because they influence the height.
SIZE TextSize(CExtPaintManager& pm, bool bBold, const char* strText, UINT nFlags)
{
    PixelCanvas canvas(4, 4);
    HDC hDC = canvas.dc().GetSafeHdc();
    // Measuring with the manager's own font keeps the expected size valid on systems with other
    // fonts. The previous font goes back before the canvas gives up its DC.
    HGDIOBJ hOld = ::SelectObject(hDC, pm.GetScreenTipFont(bBold));
    RECT r = {0, 0, 0, 0};
    ::DrawTextA(hDC, strText, -1, &r, DT_CALCRECT | nFlags);
    ::SelectObject(hDC, hOld);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

} // namespace

TEST(ScreenTip, OnlyAMainTextHasNoMarginsAndIsCentred)
{
    ReadyManager<CExtPaintManager> base;
    FakeTip tip;
    tip.m_texts[2] = "Messung starten";
    RECT rcMargins;
    base.pm.GetScreenTipMargins(rcMargins, &tip);
    EXPECT_EQ(RectText(RECT{0, 0, 0, 0}), RectText(rcMargins));
    PixelCanvas measure(4, 4);
    SIZE size = {0, 0};
    base.pm.MeasureScreenTip(size, measure.dc(), &tip, nullptr, nullptr);
    const SIZE sizeText = TextSize(base.pm, false, "Messung starten", DT_LEFT);
    // The text with its text margins (13 left, 3 at the other sides), nothing around.
    EXPECT_EQ(sizeText.cx + 16, size.cx);
    EXPECT_EQ(sizeText.cy + 6, size.cy);
    // Painted into a wider tip the line stays centred: 40 pixels more move it by 20.
    PixelCanvas canvas(240, 40, kBackScreenTip);
    // Only the left 200 of the 240 columns belong to the tip here. The second paint uses the full
    // width on the same canvas.
    base.pm.PaintScreenTip(canvas.dc(), RECT{0, 0, 200, 40}, &tip, nullptr, nullptr);
    EXPECT_EQ(Sys(COLOR_INFOBK), canvas.At(100, 2)) << "the tip's background";
    // The frame is light at the top left and dark at the bottom right. The ink searches below are
    // inset by one pixel so that the frame cannot count as text.
    EXPECT_EQ(Sys(COLOR_3DFACE), canvas.At(0, 0));
    EXPECT_EQ(Sys(COLOR_3DSHADOW), canvas.At(199, 39));
    const RECT rcInk = canvas.BoundsOf(Sys(COLOR_INFOTEXT), RECT{1, 1, 199, 39});
    // A search without a hit gives a zero rectangle, and comparing positions would then say
    // nothing about the text.
    ASSERT_FALSE(IsZeroRect(rcInk));
    // Without the refill the first line's ink would remain and widen the bounds found for the
    // second.
    canvas.Fill(kBackScreenTip);
    base.pm.PaintScreenTip(canvas.dc(), RECT{0, 0, 240, 40}, &tip, nullptr, nullptr);
    const RECT rcWide = canvas.BoundsOf(Sys(COLOR_INFOTEXT), RECT{1, 1, 239, 39});
    // Half of the extra width goes to each side: (240 - 200) / 2 = 20.
    EXPECT_EQ(rcInk.left + 20, rcWide.left);
    EXPECT_EQ(rcInk.right + 20, rcWide.right);
    EXPECT_EQ(rcInk.top, rcWide.top) << "one line at the same height";
    // In a tip of its own size the line sits in its box: text margins are not applied.
    PixelCanvas own(size.cx, size.cy, kBackScreenTip);
    base.pm.PaintScreenTip(own.dc(), RECT{0, 0, size.cx, size.cy}, &tip, nullptr, nullptr);
    const RECT rcOwn = own.BoundsOf(Sys(COLOR_INFOTEXT), RECT{1, 1, size.cx - 1, size.cy - 1});
    ASSERT_FALSE(IsZeroRect(rcOwn));
    EXPECT_LT(rcOwn.left, 13) << "no indent without a caption";
}

TEST(ScreenTip, ACaptionBringsOuterMarginsAndIndentsTheText)
{
    ReadyManager<CExtPaintManager> base;
    FakeTip tip;
    tip.m_texts[0] = "Start";
    tip.m_texts[2] = "Beginnt die Messung";
    RECT rcMargins;
    base.pm.GetScreenTipMargins(rcMargins, &tip);
    EXPECT_EQ(RectText(RECT{5, 5, 5, 5}), RectText(rcMargins));
    PixelCanvas measure(4, 4);
    SIZE size = {0, 0};
    base.pm.MeasureScreenTip(size, measure.dc(), &tip, nullptr, nullptr);
    const SIZE sizeCaption = TextSize(base.pm, true, "Start", DT_SINGLELINE);
    const SIZE sizeText = TextSize(base.pm, false, "Beginnt die Messung", DT_LEFT);
    // The wider row decides. With a body 100 wide and a caption 30 wide, the rows need 116 and 36,
    // so the tip is 10 + 116 = 126 wide.
    EXPECT_EQ(5 + 5 + std::max<int>(sizeText.cx + 16, sizeCaption.cx + 6), size.cx);
    EXPECT_EQ(5 + 5 + sizeCaption.cy + 6 + sizeText.cy + 6, size.cy);
    PixelCanvas canvas(size.cx, size.cy, kBackScreenTip);
    base.pm.PaintScreenTip(canvas.dc(), RECT{0, 0, size.cx, size.cy}, &tip, nullptr, nullptr);
    // The caption at the outer margin plus 3, the text below it indented by 13.
    const int yText = 5 + sizeCaption.cy + 6;
    // The two searches split at yText, the first row below the caption's box, so ink of one row
    // cannot be taken for the other's.
    const RECT rcCaption = canvas.BoundsOf(Sys(COLOR_INFOTEXT), RECT{1, 1, size.cx - 1, yText - 1});
    const RECT rcBody = canvas.BoundsOf(Sys(COLOR_INFOTEXT), RECT{1, yText, size.cx - 1, size.cy - 1});
    ASSERT_FALSE(IsZeroRect(rcCaption));
    ASSERT_FALSE(IsZeroRect(rcBody));
    // The 2 extra pixels allow for the blank space a glyph may have before its first inked column.
    EXPECT_LE(rcCaption.left, 5 + 3 + 2);
    EXPECT_GE(rcBody.left, 5 + 13);
    EXPECT_LE(rcBody.left, 5 + 13 + 2);
}

TEST(ScreenTip, FooterBandOfElevenWithItsTwoPixelLine)
{
    ReadyManager<CExtPaintManager> base;
    FakeTip tip;
    tip.m_texts[0] = "Start";
    tip.m_texts[1] = "F1 für Hilfe";
    PixelCanvas measure(4, 4);
    SIZE sizeWith = {0, 0}, sizeWithout = {0, 0};
    base.pm.MeasureScreenTip(sizeWith, measure.dc(), &tip, nullptr, nullptr);
    // Only the flag changes between the two measurements, so the difference in height is the band
    // alone.
    tip.m_dwFlags = 0;
    base.pm.MeasureScreenTip(sizeWithout, measure.dc(), &tip, nullptr, nullptr);
    EXPECT_EQ(11, sizeWith.cy - sizeWithout.cy);
    // Shows that 11 stays 11 at this scale, which lets the plain numbers below serve as pixel
    // offsets.
    EXPECT_EQ(11, base.pm.ScaleForDpi(11, 1));
    // sizeWith was measured with the band, so the flag has to be back before painting at that
    // size.
    tip.m_dwFlags = 1;
    PixelCanvas canvas(sizeWith.cx, sizeWith.cy, kBackScreenTip);
    base.pm.PaintScreenTip(canvas.dc(), RECT{0, 0, sizeWith.cx, sizeWith.cy}, &tip, nullptr,
                           nullptr);
    const SIZE sizeCaption = TextSize(base.pm, true, "Start", DT_SINGLELINE);
    const int yBand = 5 + sizeCaption.cy + 6;
    // Integer division gives 5: five rows of background, the two line rows, then four more rows,
    // 11 in all.
    const int yLine = yBand + 11 / 2;
    EXPECT_EQ(RGB(145, 153, 164), canvas.At(sizeWith.cx / 2, yLine));
    EXPECT_EQ(RGB(224, 224, 224), canvas.At(sizeWith.cx / 2, yLine + 1));
    // The rows directly above and below are background, which proves the line is exactly two
    // pixels thick.
    EXPECT_EQ(Sys(COLOR_INFOBK), canvas.At(sizeWith.cx / 2, yLine - 1));
    EXPECT_EQ(Sys(COLOR_INFOBK), canvas.At(sizeWith.cx / 2, yLine + 2));
    // Without the flag: no line at all.
    tip.m_dwFlags = 0;
    PixelCanvas plain(sizeWithout.cx, sizeWithout.cy, kBackScreenTip);
    base.pm.PaintScreenTip(plain.dc(), RECT{0, 0, sizeWithout.cx, sizeWithout.cy}, &tip,
                           nullptr, nullptr);
    EXPECT_TRUE(IsZeroRect(plain.BoundsOf(RGB(145, 153, 164), RECT{0, 0, sizeWithout.cx, sizeWithout.cy})));
}

TEST(ScreenTip, ImagesOccupyTheirScaledSizeButAreDrawnAtTheirOwn)
{
    // Opened before the manager is built, so the manager is created with 144 DPI in force, a
    // factor of 1.5.
    DpiScope dpi(144);
    ReadyManager<CExtPaintManager> base;
    // 2 * 1.5 = 3. The sizes expected below rest on this factor, so the test stops if it does not
    // hold.
    ASSERT_EQ(3, base.pm.ScaleForDpi(2, 0));
    FakeTip tip;
    const COLORREF kImage = RGB(250, 0, 250);
    tip.m_images[0].CreateFilled(kImage, SIZE{32, 32}, 255);
    PixelCanvas measure(4, 4);
    SIZE size = {0, 0};
    base.pm.MeasureScreenTip(size, measure.dc(), &tip, nullptr, nullptr);
    // Outer margins 5 scaled (8), the image 32 scaled (48) with its margins 2 scaled (3).
    const int nOuter = base.pm.ScaleForDpi(5, 0);
    // With an outer margin of 8 this is 16 + 48 + 6 = 70 pixels in each direction.
    EXPECT_EQ(2 * nOuter + 48 + 6, size.cx);
    EXPECT_EQ(2 * nOuter + 48 + 6, size.cy);
    PixelCanvas canvas(size.cx, size.cy, kBackScreenTip);
    base.pm.PaintScreenTip(canvas.dc(), RECT{0, 0, size.cx, size.cy}, &tip, nullptr, nullptr);
    const RECT rcImage = canvas.BoundsOf(kImage, RECT{0, 0, size.cx, size.cy});
    // The image covers 11 to 43 while its slot reaches to 59, so 16 pixels stay free at the right
    // and below.
    EXPECT_EQ(RectText(RECT{nOuter + 3, nOuter + 3, nOuter + 3 + 32, nOuter + 3 + 32}),
              RectText(rcImage));
}

TEST(ScreenTip, EmptyTipMeasuresNothingAndPaintsOnlyItsBackground)
{
    ReadyManager<CExtPaintManager> base;
    FakeTip tip;
    PixelCanvas measure(4, 4);
    // Starts at 7 so that the zeros below prove the call writes the size even for an empty tip.
    SIZE size = {7, 7};
    base.pm.MeasureScreenTip(size, measure.dc(), &tip, nullptr, nullptr);
    EXPECT_EQ(0, size.cx);
    EXPECT_EQ(0, size.cy);
    PixelCanvas canvas(30, 20, kBackScreenTip);
    base.pm.PaintScreenTip(canvas.dc(), RECT{0, 0, 30, 20}, &tip, nullptr, nullptr);
    EXPECT_EQ(Sys(COLOR_INFOBK), canvas.At(15, 10));
    // A window that paints the tip's background itself gets none.
    struct OwnBackground : public CObject, public CExtPmTipWndQuery
    {
        // Style 1 is the answer that makes PaintScreenTip leave the background to the window.
        int PmGetTipStyle() const override { return 1; }
    } wnd;
    // The earlier paint left the tip's background at the probed pixel, so it must be covered
    // before the second check.
    canvas.Fill(kBackScreenTip);
    base.pm.PaintScreenTip(canvas.dc(), RECT{0, 0, 30, 20}, &tip, &wnd, nullptr);
    EXPECT_EQ(kBackScreenTip, canvas.At(15, 10));
}
