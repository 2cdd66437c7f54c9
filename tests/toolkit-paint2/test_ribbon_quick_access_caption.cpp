// The quick access toolbar above the ribbon, in the frame's caption: a real ribbon bar lines
// its quick access buttons up in the caption band it covers (30 pixels here) once its file
// button has its place, asking the look for the left edge, the top offset, each button's
// rectangle and the space after the last button. The bar's caption test (it holds its
// frame's frame-integration object and draws into the caption) is the flag of the offset and
// the trailing space. Below the ribbon, or outside the caption, the toolbar has no rectangle
// in the caption; a look that gives no left edge (a negative one) keeps it to itself.
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "PaintManagerScope.h"
#include "QuickAccessTestButtons.h"
#include "RectText.h"
#include "RibbonCaptionTestSupport.h"

#include <algorithm>
#include <memory>

namespace {

// A look with answers of its own: left edge 40 (or as the test says), 3 pixels down for the
// caption test (else 5), 7 pixels after the last button for the caption test (else 11), each
// button 2 pixels lower.
class CCaptionRowLook : public CExtPaintManager
{
public:
    explicit CCaptionRowLook(int nLeft) : m_nLeft(nLeft) {}
    int GetRibbonTabExtraWidth(CObject*, LPARAM) override { return m_nLeft; }
    int GetRibbonTabState(bool bFlag, LPARAM, LPARAM) override { return bFlag ? 3 : 5; }
    int GetRibbonContextTabHeight(LPARAM lFlag, LPARAM, LPARAM) override
    {
        return lFlag != 0 ? 7 : 11;
    }
    void AdjustRibbonQuickAccessButtonRect(CObject*, RECT& rc, LPARAM) override
    {
        ::OffsetRect(&rc, 0, 2);
    }
    int m_nLeft;
};

} // namespace

TEST(RibbonQuickAccessCaption, ButtonsLinedUpInTheCaptionBandByTheLook)
{
    PaintManagerScope restore;
    struct Case
    {
        const char* strName;
        int nOwnLeft;       // > 0 or -1: CCaptionRowLook with that left edge; 0 the classic look
        bool bSkinnedFrame; // the bar holds the frame-integration object
        bool bCaption;      // the bar draws into its frame's caption
        bool bAbove;        // the toolbar stands above the ribbon
        // Expected: left edge, the three buttons' tops (20 x 18, 30 x 22, 13 x 22), the
        // toolbar's right edge; left -1: no row in the caption.
        int nLeft, nTopA, nTopB, nTopExpand, nRight;
    };
    // The band is 30 high: a button h high stands at offset + (30 - offset - h) / 2.
    const Case kCases[] = {
        { "classic, skinned frame: 24 in, 1 down", 0, true, true, true, 24, 6, 4, 4, 87 },
        { "classic, plain frame: 20 in, not down", 0, false, true, true, 20, 6, 4, 4, 83 },
        { "own look, skinned frame", 40, true, true, true, 40, 3 + 4 + 2, 3 + 2 + 2, 7, 110 },
        { "own look, plain frame: the caption test fails", 40, false, true, true, 40,
          5 + 3 + 2, 5 + 1 + 2, 8, 114 },
        { "a look giving no left edge", -1, true, true, true, -1, 0, 0, 0, 0 },
        { "below the ribbon", 0, true, true, false, -1, 0, 0, 0, 0 },
        { "outside the caption", 0, true, false, true, -1, 0, 0, 0, 0 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.strName);
        CExtPaintManager* pPM = c.nOwnLeft != 0 ? new CCaptionRowLook(c.nOwnLeft)
                                                : new CExtPaintManager;
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pPM));
        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CCaptionFactsRibbon> pRibbon;
        if (c.bSkinnedFrame)
            ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionSkinnedFrame>(pFrame, pRibbon)));
        else
            ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon)));
        ASSERT_EQ(c.bSkinnedFrame, pRibbon->GetNcFrameImpl() != nullptr);
        pRibbon->m_bCaptionMode = c.bCaption;
        pRibbon->SetQuickAccessAbove(c.bAbove, false);
        ASSERT_TRUE(pRibbon->CreateFileButton());

        CQuickAccessTestButtons buttons;
        ASSERT_TRUE(buttons.Insert(pRibbon.get(), false));
        CFixedSizeRibbonButton* pA = buttons.m_pA;
        CFixedSizeRibbonButton* pHidden = buttons.m_pHidden;
        CFixedSizeRibbonButton* pB = buttons.m_pB;
        CExtRibbonButtonQuickAccessContentExpand* pExpand = buttons.m_pExpand;
        const CRect rcUntouched = CQuickAccessTestButtons::Untouched();

        CClientDC dc(pRibbon.get());
        EXPECT_EQ(c.bCaption, pRibbon->LayoutCaptionQuickAccess(dc)) << "the file button's place";
        const RECT rcToolbar = pRibbon->PmGetQuickAccessRect();
        if (c.nLeft < 0) {
            EXPECT_TRUE(::IsRectEmpty(&rcToolbar));
            EXPECT_EQ(rcUntouched, pA->GetRect());
            EXPECT_EQ(rcUntouched, pExpand->GetRect());
        } else {
            const int x = c.nLeft;
            EXPECT_EQ(RectText(CRect(x, c.nTopA, x + 20, c.nTopA + 18)), RectText(pA->GetRect()));
            EXPECT_EQ(RectText(CRect(x + 20, c.nTopB, x + 50, c.nTopB + 22)), RectText(pB->GetRect()));
            EXPECT_EQ(RectText(CRect(x + 50, c.nTopExpand, x + 63, c.nTopExpand + 22)),
                      RectText(pExpand->GetRect()));
            EXPECT_EQ(rcUntouched, pHidden->GetRect()) << "a hidden button takes no place";
            const int nTop = std::min(c.nTopA, std::min(c.nTopB, c.nTopExpand));
            const int nBottom = std::max(c.nTopA + 18, std::max(c.nTopB + 22, c.nTopExpand + 22));
            EXPECT_EQ(RectText(CRect(x, nTop, c.nRight, nBottom)), RectText(rcToolbar));
        }
        // A layout outside the caption forgets the toolbar's place there.
        pRibbon->m_bCaptionMode = false;
        pRibbon->DoRecalcLayout();
        const RECT rcAfter = pRibbon->PmGetQuickAccessRect();
        EXPECT_TRUE(::IsRectEmpty(&rcAfter));
        pRibbon->RemoveAllButtons();
        pRibbon->DestroyWindow();
        pFrame->DestroyWindow();
    }
}
