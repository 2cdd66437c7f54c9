// The frame's icon on the composited caption of a right-to-left ribbon bar: moved by twice
// its width plus the frame window's left minus its right (instead of by the frame border),
// and drawn from a mirrored copy of its picture; left to right it keeps its picture.
#include "ExtCmdIcon.h"
#include "ExtPaintManager.h"
#include "PaintTestSupport.h"
#include "RectText.h"
#include "RibbonCaptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kRtlGlass = RGB(160, 200, 240);
const COLORREF kIconLeftHalf = RGB(220, 30, 200), kIconRightHalf = RGB(30, 140, 30);

// A ribbon whose frame icon and its place in the caption the test sets.
class CRtlIconRibbon : public CCaptionFactsRibbon
{
public:
    bool PmGetFrameIcon(CExtCmdIcon& icon, RECT& rcIcon) override
    {
        icon.AssignFromCmdIcon(m_icon);
        rcIcon = m_rcIcon;
        return !m_icon.IsEmpty();
    }
    CExtCmdIcon m_icon;
    RECT m_rcIcon = { 0, 40, 16, 56 };
};

} // namespace

TEST(RibbonFrameCaption, RightToLeftIconMirroredAndMovedByTheFrameWidth)
{
    CExtPaintManager pm;
    const int cxFrameBorder = ::GetSystemMetrics(SM_CXFRAME);
    struct Case
    {
        const char* strName;
        bool bRTL;
        int nGivenLeft;
    };
    const Case kCases[] = {
        { "left to right", false, 8 },
        { "right to left", true, 470 },
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.strName);
        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CRtlIconRibbon> pRibbon;
        ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon)));
        // An icon whose halves differ, so that a mirrored copy shows.
        CExtBitmap& bmp = pRibbon->m_icon.m_bmpNormal;
        ASSERT_TRUE(bmp.CreateFilled(kIconLeftHalf, SIZE{ 16, 16 }));
        for (int y = 0; y < 16; ++y)
            for (int x = 8; x < 16; ++x)
                bmp.SetPixelColor(x, y, kIconRightHalf, 255);
        pRibbon->m_rcIcon = RECT{ c.nGivenLeft, 40, c.nGivenLeft + 16, 56 };
        if (c.bRTL)
            pRibbon->ModifyStyleEx(0, WS_EX_LAYOUTRTL);
        CRect rcFrame;
        pFrame->GetWindowRect(&rcFrame);
        ASSERT_EQ(500, rcFrame.Width());

        PixelCanvas canvas(420, 32, kRtlGlass);
        const RECT rcCaption = { 0, 0, 400, 30 };
        pm.PaintRibbonFrameCaption(canvas.dc(), true, 0, true, &rcCaption, "Telv", pRibbon.get());

        // Right to left: 470 + 2 x 16 + (frame left - frame right) = 470 + 32 - 500 = 2;
        // left to right: 8 + the frame border - 2. Up and down: centred on the 30-pixel
        // caption, 3 lower when not maximised, less 2: 8.
        const int nLeft = c.bRTL ? 2 : 8 + cxFrameBorder - 2;
        const RECT rcAll = { 0, 0, 420, 32 };
        const RECT rcLeftHalf = canvas.BoundsOf(c.bRTL ? kIconRightHalf : kIconLeftHalf, rcAll);
        const RECT rcRightHalf = canvas.BoundsOf(c.bRTL ? kIconLeftHalf : kIconRightHalf, rcAll);
        EXPECT_EQ(RectText(CRect(nLeft, 8, nLeft + 8, 24)), RectText(rcLeftHalf));
        EXPECT_EQ(RectText(CRect(nLeft + 8, 8, nLeft + 16, 24)), RectText(rcRightHalf));
        pRibbon->DestroyWindow();
        pFrame->DestroyWindow();
    }
}
