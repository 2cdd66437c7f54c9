// The quick access toolbar below the ribbon, as a real ribbon bar in a frame lays it out: a
// band as high as the look says at the bottom of the bar's client area, and the quick access
// buttons lined up in it, each centred up and down. The classic looks (row layout 0) start at
// the left edge; the native look (-1) keeps the row 2 pixels off both ends and starts from
// the left; a look answering 1 keeps it 2 pixels off both ends and places the buttons from
// the right edge leftward, their order unchanged. Buttons of the right-hand collection and
// hidden quick access buttons take no place in the row; the toolbar above the ribbon has no
// band. The quick access expand button ends the row at the size the look gives it (13 x 22).
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "PaintManagerScope.h"
#include "QuickAccessTestButtons.h"
#include "RectText.h"
#include "RibbonCaptionTestSupport.h"

#include <memory>

namespace {

// A classic look that answers a row layout of its own.
class CRowLayoutLook : public CExtPaintManager
{
public:
    explicit CRowLayoutLook(int nLayout) : m_nLayout(nLayout) {}
    int GetRibbonPageMetric(CObject*, LPARAM) override { return m_nLayout; }
    int m_nLayout;
};

} // namespace

TEST(RibbonQuickAccessRow, BandAndButtonPlacesByTheLooksRowLayout)
{
    ASSERT_EQ(96, g_PaintManagerHolder.m_nDpiY) << "the band is 24 pixels high at 96 DPI";
    PaintManagerScope restore;
    enum class Look { Classic, Office2003, Native, FromTheRight, OtherAnswer };
    struct Case
    {
        const char* strName;
        Look eLook;
        bool bAbove;
        bool bFromRight;
        int nInset;    // pixels kept off each end of the row
    };
    const Case kCases[] = {
        { "classic", Look::Classic, false, false, 0 },
        { "Office 2003", Look::Office2003, false, false, 0 },
        { "native: 2 pixels off each end", Look::Native, false, false, 2 },
        { "a look answering 1: from the right", Look::FromTheRight, false, true, 2 },
        { "a look answering 5: from the left, 2 pixels in", Look::OtherAnswer, false, false, 2 },
        { "quick access above the ribbon: no band", Look::Classic, true, false, 0 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.strName);
        CExtPaintManager* pPM = nullptr;
        switch (c.eLook) {
        case Look::Classic: pPM = new CExtPaintManager; break;
        case Look::Office2003: pPM = new CExtPaintManagerOffice2003; break;
        case Look::Native: pPM = new CExtPaintManagerNativeXP; break;
        case Look::FromTheRight: pPM = new CRowLayoutLook(1); break;
        case Look::OtherAnswer: pPM = new CRowLayoutLook(5); break;
        }
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pPM));

        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CExtRibbonBar> pRibbon;
        ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon)));
        pRibbon->SetQuickAccessAbove(c.bAbove, false);
        EXPECT_EQ(c.bAbove ? 0 : 24, pRibbon->GetQuickAccessBandHeight());

        // The ribbon's command tree: a quick access collection and a right-hand one; in the
        // bar's order: A, a right-hand button, a hidden one, B, the expand button.
        CQuickAccessTestButtons buttons;
        ASSERT_TRUE(buttons.Insert(pRibbon.get(), true));
        CFixedSizeRibbonButton* pA = buttons.m_pA;
        CFixedSizeRibbonButton* pRight = buttons.m_pRight;
        CFixedSizeRibbonButton* pB = buttons.m_pB;
        CExtRibbonButtonQuickAccessContentExpand* pExpand = buttons.m_pExpand;
        const CRect rcUntouched = CQuickAccessTestButtons::Untouched();
        EXPECT_TRUE(pRibbon->IsQuickAccessButton(pA));
        EXPECT_TRUE(pRibbon->IsQuickAccessButton(pExpand));
        EXPECT_FALSE(pRibbon->IsQuickAccessButton(pRight));

        CClientDC dc(pRibbon.get());
        pRibbon->LayoutQuickAccessBelow(dc);

        CRect rcClient;
        pRibbon->GetClientRect(&rcClient);
        if (c.bAbove) {
            EXPECT_TRUE(pRibbon->CalcQuickAccessBandRect().IsRectEmpty());
            EXPECT_EQ(rcUntouched, pA->GetRect());
            EXPECT_EQ(rcUntouched, pB->GetRect());
        } else {
            const CRect rcBand(rcClient.left, rcClient.bottom - 24, rcClient.right, rcClient.bottom);
            EXPECT_EQ(RectText(rcBand), RectText(pRibbon->CalcQuickAccessBandRect()));
            // Widths 20, 30 and 13 one after the other, each centred in the 24-pixel band.
            const int nRowLeft = rcClient.left + c.nInset, nRowRight = rcClient.right - c.nInset;
            const int x = c.bFromRight ? nRowRight - (20 + 30 + 13) : nRowLeft;
            EXPECT_EQ(RectText(CRect(x, rcBand.top + 3, x + 20, rcBand.top + 21)), RectText(pA->GetRect()));
            EXPECT_EQ(RectText(CRect(x + 20, rcBand.top + 1, x + 50, rcBand.top + 23)),
                      RectText(pB->GetRect()));
            EXPECT_EQ(RectText(CRect(x + 50, rcBand.top + 1, x + 63, rcBand.top + 23)),
                      RectText(pExpand->GetRect()));
        }
        pRibbon->RemoveAllButtons();
        pRibbon->DestroyWindow();
        pFrame->DestroyWindow();
    }
}

