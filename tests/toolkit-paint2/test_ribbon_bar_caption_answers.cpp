// What a ribbon bar answers the looks about its frame's caption, on real frames: a frame
// skinned by the toolkit (its caption integration in effect, the ribbon skinning it, the
// caption band it covers, the system-menu area, the caption bar while the quick access
// toolbar stands above) and a plain frame (none of it); the file button's place.
#include "CExtRibbonButton.h"
#include "ExtNcFrame.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtUxTheme.h"
#include "PaintManagerScope.h"
#include "RibbonCaptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Desktop composition reported on for one test.
class AnswersCompositionScope
{
public:
    AnswersCompositionScope() : m_bOff(g_bDwmCompositionOff), m_bOn(g_bDwmCompositionOn)
    {
        g_bDwmCompositionOff = false;
        g_bDwmCompositionOn = true;
    }
    ~AnswersCompositionScope()
    {
        g_bDwmCompositionOff = m_bOff;
        g_bDwmCompositionOn = m_bOn;
    }
    AnswersCompositionScope(const AnswersCompositionScope&) = delete;
    AnswersCompositionScope& operator=(const AnswersCompositionScope&) = delete;

private:
    bool m_bOff, m_bOn;
};

} // namespace

TEST(RibbonBarCaptionAnswers, SkinnedFrameAndPlainFrame)
{
    AnswersCompositionScope composition;
    PaintManagerScope restore;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager)));
    const int cyFrame = ::GetSystemMetrics(SM_CYFRAME);
    const int cyCaption = ::GetSystemMetrics(SM_CYCAPTION);
    {
        SCOPED_TRACE("skinned frame");
        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CExtRibbonBar> pRibbon;
        ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionSkinnedFrame>(pFrame, pRibbon)));
        ASSERT_NE(nullptr, pRibbon->GetNcFrameImpl());
        ASSERT_TRUE(pRibbon->GetNcFrameImpl()->IsDwmCaptionMode());
        EXPECT_TRUE(pRibbon->PmIsFrameSkinnedByRibbon());
        EXPECT_TRUE(pRibbon->PmIsCaptionIntegrationOn());
        // The band of the composited caption: border and caption, the border handed back.
        int nExtra = -1;
        EXPECT_EQ(cyFrame + cyCaption, pRibbon->PmGetCaptionAreaOffset(nExtra));
        EXPECT_EQ(cyFrame, nExtra);
        // The system menu sits at the caption's left, inside the frame window.
        RECT rcMenu = { 0, 0, 0, 0 };
        EXPECT_TRUE(pRibbon->PmGetFrameHitTestRect(HTSYSMENU, rcMenu));
        CRect rcFrame;
        pFrame->GetWindowRect(&rcFrame);
        EXPECT_LT(rcMenu.left, rcMenu.right);
        EXPECT_GE(rcMenu.left, 0);
        EXPECT_LT(rcMenu.right, rcFrame.Width() / 2);
        EXPECT_LE(rcMenu.bottom, cyFrame + cyCaption + 4);
        // The caption bar shows while the quick access toolbar stands above the ribbon.
        pRibbon->SetQuickAccessAbove(true, false);
        EXPECT_TRUE(pRibbon->PmIsCaptionBarShown());
        pRibbon->SetQuickAccessAbove(false, false);
        EXPECT_FALSE(pRibbon->PmIsCaptionBarShown());
        // A hidden bar integrates nothing.
        pRibbon->ShowWindow(SW_HIDE);
        EXPECT_FALSE(pRibbon->PmIsCaptionIntegrationOn());
        EXPECT_EQ(0, pRibbon->PmGetCaptionAreaOffset(nExtra));
        EXPECT_EQ(0, nExtra);
        pRibbon->DestroyWindow();
        pFrame->DestroyWindow();
    }
    {
        SCOPED_TRACE("plain frame");
        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CExtRibbonBar> pRibbon;
        ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon)));
        EXPECT_FALSE(pRibbon->PmIsFrameSkinnedByRibbon());
        EXPECT_FALSE(pRibbon->PmIsCaptionIntegrationOn());
        int nExtra = -1;
        EXPECT_EQ(0, pRibbon->PmGetCaptionAreaOffset(nExtra));
        EXPECT_EQ(0, nExtra);
        RECT rcMenu = { 1, 1, 1, 1 };
        EXPECT_FALSE(pRibbon->PmGetFrameHitTestRect(HTSYSMENU, rcMenu));
        EXPECT_TRUE(pRibbon->PmIsFrameActive());
        pRibbon->SetQuickAccessAbove(true, false);
        EXPECT_FALSE(pRibbon->PmIsCaptionBarShown());
        // The file button's rectangle, none before the bar has one.
        EXPECT_EQ(0, pRibbon->PmGetFileButtonRect().right);
        ASSERT_TRUE(pRibbon->CreateFileButton());
        pRibbon->GetFileButton()->SetRect(CRect(5, 6, 50, 30));
        const RECT rcFile = pRibbon->PmGetFileButtonRect();
        EXPECT_EQ(5, rcFile.left);
        EXPECT_EQ(6, rcFile.top);
        EXPECT_EQ(50, rcFile.right);
        EXPECT_EQ(30, rcFile.bottom);
        pRibbon->DestroyWindow();
        pFrame->DestroyWindow();
    }
}

// What the page and button painting reads of the ribbon's own objects: the right edge of the
// page's last visible top-level button (children and hidden buttons do not count), and the
// rectangle of the next child of a button's parent for a middle child only.
TEST(RibbonBarCaptionAnswers, LastButtonOfThePageAndNextSibling)
{
    PaintManagerScope restore;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager)));
    std::unique_ptr<CFrameWnd> pFrame;
    std::unique_ptr<CExtRibbonBar> pRibbon;
    ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon)));
    int nRight = -1;
    EXPECT_FALSE(pRibbon->PmGetLastButtonRight(nRight));
    CExtRibbonButton* pFirst = new CExtRibbonButton();
    CExtRibbonButton* pSecond = new CExtRibbonButton();
    CExtRibbonButton* pHidden = new CExtRibbonButton();
    ASSERT_TRUE(pRibbon->InsertButtonObject(-1, pFirst, false));
    ASSERT_TRUE(pRibbon->InsertButtonObject(-1, pSecond, false));
    ASSERT_TRUE(pRibbon->InsertButtonObject(-1, pHidden, false));
    pFirst->SetRect(CRect(4, 40, 60, 120));
    pSecond->SetRect(CRect(62, 40, 150, 120));
    pHidden->SetRect(CRect(152, 40, 300, 120));
    pFirst->Show(true);
    pSecond->Show(true);
    pHidden->Show(true);
    pHidden->ModifyStyle(TBBS_HIDDEN);
    EXPECT_TRUE(pRibbon->PmGetLastButtonRight(nRight));
    EXPECT_EQ(150, nRight);

    CExtRibbonButton parent;
    CExtRibbonButton* arrChildren[3] = { new CExtRibbonButton(), new CExtRibbonButton(),
                                         new CExtRibbonButton() };
    for (int i = 0; i < 3; ++i) {
        parent.AppendChildButton(arrChildren[i]);
        arrChildren[i]->SetRect(CRect(10 + 30 * i, 5, 38 + 30 * i, 27));
    }
    RECT rcNext = { 0, 0, 0, 0 };
    EXPECT_FALSE(arrChildren[0]->PmGetNextSiblingRect(rcNext)) << "the first";
    EXPECT_TRUE(arrChildren[1]->PmGetNextSiblingRect(rcNext)) << "the middle";
    EXPECT_EQ(70, rcNext.left);
    EXPECT_EQ(98, rcNext.right);
    EXPECT_FALSE(arrChildren[2]->PmGetNextSiblingRect(rcNext)) << "the last";
    EXPECT_FALSE(parent.PmGetNextSiblingRect(rcNext)) << "no parent";
    pRibbon->DestroyWindow();
    pFrame->DestroyWindow();
}
