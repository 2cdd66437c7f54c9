// The quick access band below the ribbon on a real ribbon bar in a frame: the frame gives the
// bar as much more height as the band is high (24 pixels at 96 DPI); the bar paints the band
// after its background and before the quick access buttons standing in it, the native look
// in its band colour, the classic looks leaving the bar's background there.
#include "CExtRibbonButton.h"
#include "CExtRibbonNode.h"
#include "CExtRibbonNodeQuickAccessButtonsCollection.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "PaintManagerScope.h"
#include "PaintTestSupport.h"
#include "RectText.h"
#include "RibbonCaptionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const COLORREF kBandCanvas = RGB(1, 2, 3);
const COLORREF kBandButton = RGB(230, 20, 120);
const COLORREF kNativeBand = RGB(40, 170, 160);

// A quick access button 20 x 18 that paints itself in one colour.
class CBandQuickButton : public CExtRibbonButton
{
public:
    CBandQuickButton(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode* pNode)
    {
        m_pBar = pBar;
        SetCustomizedCmdNode(pNode);
        // A command of its own: a button without one counts as a separator.
        SetCmdID(40001);
        ModifyStyle(0, TBBS_SEPARATOR);
    }
    CSize RibbonCalcSize(CDC&, int) override { return CSize(20, 18); }
    CSize CalculateLayout(CDC&, CSize, bool) override { return CSize(20, 18); }
    void Paint(CDC& dc, bool, bool, bool) override
    {
        const CRect rc = GetRect();
        HBRUSH hBrush = ::CreateSolidBrush(kBandButton);
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
    }
};

int BarHeight(CWnd* pBar)
{
    CRect rc;
    pBar->GetWindowRect(&rc);
    return rc.Height();
}

} // namespace

TEST(RibbonQuickAccessBand, BarReservesTheBandAndPaintsItUnderItsButtons)
{
    ASSERT_EQ(96, g_PaintManagerHolder.m_nDpiY) << "the band is 24 pixels high at 96 DPI";
    PaintManagerScope restore;
    struct Case
    {
        const char* strName;
        bool bNative;
        int nInset;   // the row's distance from each end
    };
    const Case kCases[] = {
        { "classic: the bar's background in the band", false, 0 },
        { "native: the band in its own colour", true, 2 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.strName);
        CExtPaintManager* pPM = nullptr;
        if (c.bNative) {
            auto* pNative = new CExtPaintManagerNativeXP;
            pNative->m_clrRibbonBand = kNativeBand;
            pPM = pNative;
        } else {
            pPM = new CExtPaintManager;
        }
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pPM));

        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CExtRibbonBar> pRibbon;
        ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon)));
        CExtRibbonNodeQuickAccessButtonsCollection quickNodes;
        auto* pNode = new CExtRibbonNode;
        quickNodes.InsertNode(nullptr, pNode);
        auto* pButton = new CBandQuickButton(pRibbon.get(), pNode);
        pButton->SetBar(pRibbon.get());
        ASSERT_TRUE(pRibbon->InsertButtonObject(-1, pButton, false));

        // The toolbar above the ribbon: no band; below it: the bar 24 pixels higher.
        pRibbon->SetQuickAccessAbove(true, false);
        pFrame->RecalcLayout();
        PumpRibbonCaptionMessages();
        const int cyAbove = BarHeight(pRibbon.get());
        pRibbon->SetQuickAccessAbove(false, false);
        pFrame->RecalcLayout();
        PumpRibbonCaptionMessages();
        EXPECT_EQ(cyAbove + 24, BarHeight(pRibbon.get()));
        // The bar lays its buttons out again in its new size.
        pRibbon->DoRecalcLayout();

        CRect rcClient;
        pRibbon->GetClientRect(&rcClient);
        ASSERT_GT(rcClient.Height(), 24);
        const CRect rcBand(rcClient.left, rcClient.bottom - 24, rcClient.right, rcClient.bottom);
        // The button stands in the band at the row's start, centred up and down.
        const int x = rcClient.left + c.nInset;
        EXPECT_EQ(RectText(CRect(x, rcBand.top + 3, x + 20, rcBand.top + 21)),
                  RectText(pButton->GetRect()));

        PixelCanvas canvas(rcClient.Width(), rcClient.Height(), kBandCanvas);
        pRibbon->DoPaint(&canvas.dc());
        // The bar's background as its painter gives it, to compare the classic band with.
        PixelCanvas background(rcClient.Width(), rcClient.Height(), kBandCanvas);
        g_PaintManagerHolder->PaintControlBarClientArea(background.dc(), rcClient, pRibbon.get(), 0);

        EXPECT_EQ(kBandButton, canvas.At(x + 10, rcBand.top + 12)) << "the button over the band";
        const int xFree = rcClient.right - 10;
        const COLORREF clrBandWant = c.bNative ? kNativeBand : background.At(xFree, rcBand.top + 12);
        EXPECT_EQ(clrBandWant, canvas.At(xFree, rcBand.top)) << "the band's top row";
        EXPECT_EQ(clrBandWant, canvas.At(xFree, rcBand.top + 12));
        EXPECT_EQ(clrBandWant, canvas.At(xFree, rcBand.bottom - 1));
        EXPECT_EQ(clrBandWant, canvas.At(x + 10, rcBand.top + 1)) << "above the button";
        EXPECT_NE(kNativeBand, canvas.At(xFree, rcBand.top - 1)) << "nothing of it above the band";
        EXPECT_NE(kBandCanvas, canvas.At(xFree, rcBand.top - 1)) << "the bar painted above";

        pRibbon->RemoveAllButtons();
        pRibbon->DestroyWindow();
        pFrame->DestroyWindow();
    }
}
