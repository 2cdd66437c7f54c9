// The separator after the quick access bar outside the caption (the Office 2010 family asks
// for one): beside the frame's system-menu area, from its top to 3 pixels above its bottom,
// and, while the frame is maximised, moved in by the skin's left and top frame border.
#include "RibbonCaptionSupport.h"

namespace {

const COLORREF kSepBack = RGB(1, 2, 3);
const COLORREF kSepColour = RGB(200, 40, 160);

} // namespace

TEST(Ribbon07CaptionSeparator, BesideTheSystemMenuAndInByTheBorderWhenMaximised)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2010_R1>();
    ASSERT_TRUE(pSkin->IsRibbonQuickAccessSeparated());
    pSkin->m_bmpRibbonSeparatorV.Empty();
    ASSERT_TRUE(pSkin->m_bmpRibbonSeparatorV.CreateFilled(kSepColour, SIZE{ 2, 22 }));
    pSkin->m_bmpRibbonSeparatorV.SetPremultipliedFlag(true);
    pSkin->m_bmpRibbonSeparatorH.Empty();
    ASSERT_TRUE(pSkin->m_bmpRibbonSeparatorH.CreateFilled(kSepColour, SIZE{ 22, 2 }));
    pSkin->m_bmpRibbonSeparatorH.SetPremultipliedFlag(true);
    pSkin->m_rcRibbonSeparatorVMargins = RECT{ 0, 0, 0, 0 };
    pSkin->m_rcFrameMarginsActive = RECT{ 7, 5, 7, 3 };
    const RECT rcAll = { 0, 0, 120, 60 };
    for (bool bMaximized : { false, true }) {
        SCOPED_TRACE(bMaximized ? "maximised" : "normal");
        RcBarInFrame frame(bMaximized);
        ASSERT_EQ(bMaximized, ::IsZoomed(frame.m_frame.m_hWnd) != FALSE);
        RcRibbonBar& bar = frame.m_bar;
        bar.m_bBridge = bar.m_bIntegration = true;
        bar.m_bQuickAccessAbove = true;
        bar.m_rcSystemMenu = RECT{ 4, 6, 24, 30 };
        PixelCanvas canvas(120, 60, kSepBack);
        pSkin->PaintRibbonFrameCaption(canvas.dc(), true, 0, false, nullptr, nullptr, &bar);
        const RECT rcExpected = bMaximized ? RECT{ 31, 11, 33, 32 } : RECT{ 24, 6, 26, 27 };
        EXPECT_EQ(rcExpected, canvas.BoundsOf(kSepColour, rcAll));
        // Without the quick access bar above the ribbon there is no caption bar to follow.
        bar.m_bQuickAccessAbove = false;
        canvas.Fill(kSepBack);
        pSkin->PaintRibbonFrameCaption(canvas.dc(), true, 0, false, nullptr, nullptr, &bar);
        EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kSepColour, rcAll)));
    }
}
