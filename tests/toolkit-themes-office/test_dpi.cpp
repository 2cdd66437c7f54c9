// What the Office looks scale with the screen resolution, checked at the resolution the
// program runs at: ctest runs these cases (with the real-frame sweep of every look) once at
// 96 DPI and again at 120 and 144 DPI. Caption heights and caption buttons scale, the
// Office 2007 frame borders keep their pixels, the Office 2010 borders are the scaled
// frame-border sizes, and caption glyphs are drawn at their natural size at 96 DPI and
// stretched over the scaled glyph cell above it.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "OfficeRealFrameTest.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The expected metrics at one resolution, written out.
struct DpiRow
{
    int nDpi;
    int nCaption;                 // 26 scaled
    int cxClose, cyButton;        // 50 and 23 scaled (2h - 2 and h - 3 with h = 26)
    int cxButton;                 // 24 scaled (h - 2)
    int nBorder2010, nBorderWin10;   // 8 and 6 scaled
    int cxCell, cyCell;           // the 17 x 16 glyph cell of the second-release schemes
};

const DpiRow g_arrDpiRows[] = {
    { 96, 26, 50, 23, 24, 8, 6, 17, 16 },
    { 120, 33, 63, 29, 30, 10, 8, 21, 20 },
    { 144, 39, 75, 35, 36, 12, 9, 26, 24 },
};

const DpiRow* RowOfProcessDpi()
{
    for (const DpiRow& r : g_arrDpiRows)
        if (r.nDpi == TestDpiEnvironment::RequestedX()
            && TestDpiEnvironment::RequestedX() == TestDpiEnvironment::RequestedY())
            return &r;
    return nullptr;
}

class OfficeDpiTest : public OfficeRealFrameTest
{
protected:
    ScreenDepthScope m_depth{ 32 };
};

} // namespace

// Each look on a real frame with minimise and maximise boxes and on a dialog with only a
// system menu: caption height, border rectangles, caption-button sizes.
TEST_F(OfficeDpiTest, CaptionBordersAndButtonsFollowTheResolution)
{
    const DpiRow* pRow = RowOfProcessDpi();
    ASSERT_NE(pRow, nullptr) << "no written-out metrics for this resolution";
    const DpiRow& r = *pRow;
    SCOPED_TRACE(r.nDpi);
    struct Look
    {
        const char* strClass;
        RECT rcBorders;
    };
    const Look looks[] = {
        { "CExtPaintManagerOffice2007_R1", { 3, 4, 3, 2 } },
        { "CExtPaintManagerOffice2007_R2_LunaBlue", { 3, 4, 3, 2 } },
        { "CExtPaintManagerOffice2007_Black", { 3, 4, 3, 2 } },
        { "CExtPaintManagerOffice2010_R1", { r.nBorder2010, 4, r.nBorder2010, r.nBorder2010 } },
        { "CExtPaintManagerWindows10", { r.nBorderWin10, 4, r.nBorderWin10, r.nBorderWin10 } },
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.strClass);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(
            CRuntimeClass::FromName(look.strClass)));
        auto* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(
            g_PaintManagerHolder.GetCurrentPaintManager());
        ASSERT_NE(pPM, nullptr);
        EXPECT_EQ(r.nCaption, pPM->NcFrame_GetCaptionHeight(true, nullptr));
        EXPECT_EQ(r.nCaption, pPM->NcFrame_GetCaptionHeight(false, nullptr));

        CNcTestFrame frame;
        ASSERT_TRUE(CreateNcTestFrame(frame, 40, 40, 420, 200));
        PumpPending();
        RECT rcB, rcC;
        pPM->NcFrame_GetBorderRects(rcB, rcC, &frame);
        RECT rcExpected = look.rcBorders;
        EXPECT_EQ(RectText(rcExpected), RectText(rcB));
        rcExpected.top += r.nCaption;
        EXPECT_EQ(RectText(rcExpected), RectText(rcC));
        // The client area is what the borders leave.
        RECT rcClient;
        ::GetClientRect(frame.m_hWnd, &rcClient);
        EXPECT_EQ(200 - rcExpected.top - rcExpected.bottom, rcClient.bottom);
        EXPECT_EQ(420 - rcExpected.left - rcExpected.right, rcClient.right);

        RECT rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose;
        pPM->SkinFrameLayout(nullptr, rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose, &frame,
                             nullptr);
        EXPECT_EQ(r.cxClose, rcClose.right - rcClose.left);
        EXPECT_EQ(r.cyButton, rcClose.bottom - rcClose.top);
        EXPECT_EQ(r.cxButton, rcMax.right - rcMax.left);
        EXPECT_EQ(r.cyButton, rcMax.bottom - rcMax.top);
        EXPECT_EQ(r.cxButton, rcMin.right - rcMin.left);
        EXPECT_EQ(rcClose.left, rcMax.right);
        frame.DestroyWindow();

        CNcTestFrame dialog;
        ASSERT_TRUE(CreateNcTestFrame(dialog, 40, 40, 360, 200,
                                      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0,
                                      "Dialog"));
        PumpPending();
        pPM->SkinFrameLayout(nullptr, rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose, &dialog,
                             nullptr);
        EXPECT_EQ(r.cxClose, rcClose.right - rcClose.left);
        EXPECT_TRUE(::IsRectEmpty(&rcMax));
        dialog.DestroyWindow();
        PumpPending();
    }
}

// The maximise glyph of Luna Blue (a 17 x 16 cell) painted alone, without the frame, into
// the maximise button the layout gives at this resolution: at 96 DPI its opaque pixels lie
// where they lie in the cell, centred in the button; above 96 DPI the cell is stretched to
// the scaled cell, so the glyph grows by the same factor.
TEST_F(OfficeDpiTest, CaptionGlyphsKeepTheirSizeAt96DpiAndStretchAbove)
{
    const DpiRow* pRow = RowOfProcessDpi();
    ASSERT_NE(pRow, nullptr) << "no written-out metrics for this resolution";
    const DpiRow& r = *pRow;
    auto pm = Office2007Scheme(1);
    ASSERT_EQ(17, pm->m_nGlyphCellWidth);
    ASSERT_EQ(16, pm->m_nGlyphCellHeight);
    // The opaque part of the normal row of the strip.
    RECT rcGlyph = { 17, 16, -1, -1 };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 17; ++x) {
            RGBQUAD q = {};
            ASSERT_TRUE(pm->m_bmpGlyphMaximize.GetPixel(x, y, &q));
            if (q.rgbReserved == 0)
                continue;
            rcGlyph.left = std::min<LONG>(rcGlyph.left, x);
            rcGlyph.top = std::min<LONG>(rcGlyph.top, y);
            rcGlyph.right = std::max<LONG>(rcGlyph.right, x + 1);
            rcGlyph.bottom = std::max<LONG>(rcGlyph.bottom, y + 1);
        }
    ASSERT_LT(rcGlyph.left, rcGlyph.right);
    pm->m_bmpFrameActive.Empty();
    pm->m_bmpFrameInactive.Empty();

    const COLORREF kBack = RGB(0, 255, 0);
    PixelCanvas canvas(200, 60, kBack);
    const RECT rcNone = { 0, 0, 0, 0 };
    const RECT rcMax = { 100, 4, 100 + r.cxButton, 4 + r.cyButton };
    pm->SkinFramePaint(canvas.dc(), nullptr, "", 0, RECT{ 0, 0, 200, 60 }, rcNone, rcNone,
                       rcNone, rcNone, rcMax, rcNone, true, false, 1, 1, 1, 1, nullptr);
    const RECT rcDrawn = canvas.BoundsNot(kBack, RECT{ 0, 0, 200, 60 });
    ASSERT_FALSE(::IsRectEmpty(&rcDrawn));
    // The cell's place: centred in the button.
    const int x0 = rcMax.left + (r.cxButton - r.cxCell) / 2;
    const int y0 = rcMax.top + (r.cyButton - r.cyCell) / 2;
    // Where the glyph's edges land in the (scaled) cell; a stretched edge may fall a pixel
    // either way.
    const int nSlack = r.nDpi == 96 ? 0 : 1;
    const RECT rcExpected = { x0 + rcGlyph.left * r.cxCell / 17, y0 + rcGlyph.top * r.cyCell / 16,
                              x0 + (rcGlyph.right * r.cxCell + 16) / 17,
                              y0 + (rcGlyph.bottom * r.cyCell + 15) / 16 };
    EXPECT_NEAR(rcExpected.left, rcDrawn.left, nSlack) << RectText(rcDrawn);
    EXPECT_NEAR(rcExpected.top, rcDrawn.top, nSlack) << RectText(rcDrawn);
    EXPECT_NEAR(rcExpected.right, rcDrawn.right, nSlack) << RectText(rcDrawn);
    EXPECT_NEAR(rcExpected.bottom, rcDrawn.bottom, nSlack) << RectText(rcDrawn);
}
