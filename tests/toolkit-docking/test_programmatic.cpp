// Docking and floating from code: floating at a point (and moving the mini frame of a bar
// that floats alone), the top alignment of floating dynamic bars, docking at the end of a
// dock bar and circle, docking at a side in a new circle, and docking a bar beside another.
#include "docking_support.h"

#include "CExtDynControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuWnd.h"

namespace {

const UINT kTopProgrammatic = AFX_IDW_DOCKBAR_TOP;
const UINT kBottomProgrammatic = AFX_IDW_DOCKBAR_BOTTOM;
const UINT kLeftProgrammatic = AFX_IDW_DOCKBAR_LEFT;
const UINT kRightProgrammatic = AFX_IDW_DOCKBAR_RIGHT;

class Programmatic : public ThreeBarsFixture
{
protected:
    Programmatic() : ThreeBarsFixture(700, 500, 0x7500) {}
    std::string Dump(UINT nID, UINT nCircle = 0) { return DumpBarArray(m_frame.ExtDockBar(nID, nCircle)); }
};

} // namespace

TEST_F(Programmatic, FloatBarMakesAMiniFrameAndMovesItWhenAlreadyFloatingAlone)
{
    m_frame.ExtDockBar(kTopProgrammatic)->DockControlBar(&m_a, nullptr, false, false);
    m_frame.RecalcLayout();
    m_a.FloatBar(300, 200);
    EXPECT_TRUE(m_a.IsFloating());
    EXPECT_EQ(nullptr, CExtControlBar::g_pBarBeingFloated);
    EXPECT_EQ("[0]", Dump(kTopProgrammatic));   // a resizable bar leaves no place holder
    CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_a.GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    CRect rc;
    ::GetWindowRect(pMini->GetSafeHwnd(), &rc);
    EXPECT_EQ(CPoint(300, 200), rc.TopLeft());
    EXPECT_EQ(CPoint(300, 200), m_a.m_ptFloatPos);

    // Floating again only moves the same frame.
    const HWND hMini = pMini->GetSafeHwnd();
    m_a.FloatBar(350, 260);
    EXPECT_EQ(hMini, m_a.GetParentFrame()->GetSafeHwnd());
    ::GetWindowRect(hMini, &rc);
    EXPECT_EQ(CPoint(350, 260), rc.TopLeft());
    EXPECT_EQ(CPoint(350, 260), m_a.m_ptFloatPos);

    // And docking brings it back into a dock bar.
    ASSERT_TRUE(m_a.DockIntoDockBar(kBottomProgrammatic, 0));
    EXPECT_FALSE(m_a.IsFloating());
    EXPECT_EQ("[0, A, 0]", Dump(kBottomProgrammatic));
}

TEST_F(Programmatic, AMenuTearingOffAToolkitBarFloatsItTheToolkitsWay)
{
    m_frame.ExtDockBar(kTopProgrammatic)->DockControlBar(&m_a, nullptr, false, false);
    m_frame.RecalcLayout();
    ASSERT_NE(nullptr, CExtPopupMenuWnd::g_pfnFloatTornOffBar);
    CExtPopupMenuWnd::g_pfnFloatTornOffBar(&m_a, POINT{240, 180});
    EXPECT_TRUE(m_a.IsFloating());
    EXPECT_EQ("[0]", Dump(kTopProgrammatic));   // no place holder, as FloatBar leaves it
    EXPECT_EQ(CPoint(240, 180), m_a.m_ptFloatPos);
    ASSERT_NE(nullptr, DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_a.GetParentFrame()));
}

TEST_F(Programmatic, DynamicBarDockedAtTheLeftFloatsWithTopAlignment)
{
    m_a.m_dwStyle |= CBRS_SIZE_DYNAMIC;
    m_frame.ExtDockBar(kLeftProgrammatic)->DockControlBar(&m_a, nullptr, false, false);
    m_a.FloatBar(100, 100, CBRS_ALIGN_LEFT);
    ASSERT_TRUE(m_a.IsFloating());
    EXPECT_EQ(DWORD(CBRS_ALIGN_TOP), m_a.m_pDockBar->m_dwStyle & CBRS_ALIGN_ANY);
    EXPECT_EQ(DWORD(CBRS_SIZE_DYNAMIC), m_a.m_pDockBar->m_dwStyle & CBRS_SIZE_DYNAMIC);
}

TEST_F(Programmatic, DockIntoDockBarPutsBarsAtTheStartOfRightAndBottomAndAtTheEndOfTopAndLeft)
{
    struct Case { UINT nID; const char* expected; };
    const Case cases[] = {
        {kTopProgrammatic, "[0, A, B, 0]"},
        {kLeftProgrammatic, "[0, A, B, 0]"},
        {kRightProgrammatic, "[0, B, 0, A, 0]"},
        {kBottomProgrammatic, "[0, B, 0, A, 0]"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_a.DockIntoDockBar(c.nID, 0));
        ASSERT_TRUE(m_b.DockIntoDockBar(c.nID, 0));
        EXPECT_EQ(c.expected, Dump(c.nID)) << c.nID;
        EXPECT_EQ(c.nID, m_b.GetDockBarCtrlId());
    }
}

TEST_F(Programmatic, DockAtSideMakesANewCircleOneWhenItHoldsBars)
{
    ASSERT_TRUE(m_a.DockAtSide(kLeftProgrammatic, false));
    EXPECT_EQ(1u, m_a.GetDockCircleNo());
    EXPECT_EQ("[0, A, 0]", Dump(kLeftProgrammatic, 1));
    // Circle 1 holds A: a new empty circle 1 is inserted for B, A moves out to circle 2.
    ASSERT_TRUE(m_b.DockAtSide(kLeftProgrammatic, false));
    EXPECT_EQ(1u, m_b.GetDockCircleNo());
    EXPECT_EQ(2u, m_a.GetDockCircleNo());
    // Innermost: a circle after all others.
    ASSERT_TRUE(m_c.DockAtSide(kTopProgrammatic, true));
    EXPECT_EQ(3u, m_c.GetDockCircleNo());
}

TEST_F(Programmatic, DockBarBesideAlongAndAcross)
{
    struct Case { bool bAlong; bool bSecond; const char* expected; };
    const Case cases[] = {
        {true, false, "[0, A, B, 0]"},    // right of A
        {true, true, "[0, B, A, 0]"},     // left of A
        {false, false, "[0, B, 0, A, 0]"},   // above A
        {false, true, "[0, A, 0, B, 0]"},    // below A
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(m_a.DockIntoDockBar(kTopProgrammatic, 0));
        m_a.m_sizeDockedH = CSize(400, 120);
        ASSERT_TRUE(m_a.DockBarBeside(&m_b, c.bAlong, c.bSecond));
        EXPECT_EQ(c.expected, Dump(kTopProgrammatic)) << c.bAlong << c.bSecond;
        if (c.bAlong) {
            // The two share the row: B the thickness of A, both lengths filling it.
            EXPECT_EQ(120, m_b.m_sizeDockedH.cy);
            CRect rcRow;
            ::GetClientRect(m_frame.GetSafeHwnd(), &rcRow);
            EXPECT_EQ(rcRow.Width(), m_a.m_sizeDockedH.cx + m_b.m_sizeDockedH.cx);
        }
        m_b.DockIntoDockBar(kBottomProgrammatic, 0);
        m_a.DockIntoDockBar(kBottomProgrammatic, 0);
    }
}

// A bar destroyed while its frame lives (a docked one, a floating one and one deleted with its
// window) leaves the frame's bar list and its dock bar: the frame still finds its other bars
// and lays itself out.
TEST_F(Programmatic, DestroyedBarsLeaveTheFrameListAndTheirDockBar)
{
    CMetricBar* pHeap = new CMetricBar;
    pHeap->m_bAutoDelete = TRUE;
    ASSERT_TRUE(m_frame.AddBar(*pHeap, "H", 0x7503));
    ASSERT_TRUE(m_a.DockIntoDockBar(kTopProgrammatic, 0));
    ASSERT_TRUE(pHeap->DockIntoDockBar(kTopProgrammatic, 0));
    m_b.FloatBar(300, 200);
    ASSERT_TRUE(m_b.IsFloating());
    m_frame.RecalcLayout();
    ASSERT_EQ("[0, A, H, 0]", Dump(kTopProgrammatic));

    pHeap->DestroyWindow();   // deletes itself
    m_a.DestroyWindow();
    m_b.DestroyWindow();
    EXPECT_EQ(nullptr, m_frame.GetControlBar(0x7500));
    EXPECT_EQ(nullptr, m_frame.GetControlBar(0x7501));
    EXPECT_EQ(nullptr, m_frame.GetControlBar(0x7503));
    EXPECT_EQ(&m_c, m_frame.GetControlBar(0x7502));
    for (POSITION pos = m_frame.m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_frame.m_listControlBars.GetNext(pos));
        EXPECT_NE(static_cast<CControlBar*>(&m_a), pBar);
        EXPECT_NE(static_cast<CControlBar*>(&m_b), pBar);
        EXPECT_TRUE(::IsWindow(pBar->GetSafeHwnd()));
    }
    EXPECT_EQ("[0]", Dump(kTopProgrammatic));
    m_frame.RecalcLayout();
    ASSERT_TRUE(m_c.DockIntoDockBar(kTopProgrammatic, 0));
    EXPECT_EQ("[0, C, 0]", Dump(kTopProgrammatic));
}

// Docking next to a docked bar wraps the two into a row container in the target's place: the
// bar goes to the given side of the target and takes the given share of its extent. The
// fourth argument changes nothing.
TEST_F(Programmatic, DockNextToBarBuildsARowContainerInTheTargetsPlace)
{
    // B's share and A's rest of A's place; the container's frame then takes 4 px of the
    // extent, 2 from each.
    struct Case { UINT nSide; int nPercent; bool bFlag; const char* inner; int nB; int nA; };
    const Case cases[] = {
        {kRightProgrammatic, 30, false, "[0, A, B, 0]", 60 - 2, 140 - 2},    // 30 % of A's 200 px width
        {kLeftProgrammatic, 50, true, "[0, B, A, 0]", 100 - 2, 100 - 2},
        {kTopProgrammatic, 25, false, "[0, B, A, 0]", 125 - 2, 375 - 2},     // 25 % of A's 500 px height
        {kBottomProgrammatic, 25, true, "[0, A, B, 0]", 125 - 2, 375 - 2},
    };
    SetClientSize(m_frame, 700, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.nSide << ", " << c.nPercent << " %, flag " << c.bFlag);
        ASSERT_TRUE(m_a.DockIntoDockBar(kLeftProgrammatic, 0));
        m_b.FloatBar(400, 300);
        m_a.m_sizeDockedV = CSize(200, 300);
        m_frame.RecalcLayout();
        const CRect rcA = RectIn(m_a.GetSafeHwnd(), m_frame.ExtDockBar(kLeftProgrammatic)->GetSafeHwnd());
        ASSERT_EQ(CSize(200, 500), rcA.Size());   // alone at the left: the whole height
        ASSERT_TRUE(m_b.DockNextToBar(c.nPercent, &m_a, c.nSide, c.bFlag));
        CExtDynControlBar* pRow = DYNAMIC_DOWNCAST(CExtDynControlBar, m_a.GetRowContainer());
        ASSERT_NE(nullptr, pRow);
        EXPECT_EQ(pRow, m_b.GetRowContainer());
        // The container took A's place; A and B live in its inner dock bar.
        EXPECT_EQ("[0, , 0]", Dump(kLeftProgrammatic));
        EXPECT_EQ(c.inner, DumpBarArray(pRow->m_pWndDynDocker));
        EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_b.GetParentFrame()));
        EXPECT_EQ(&m_frame, m_b.GetParentFrame());
        EXPECT_EQ(0u, m_b.m_dwStyle & CBRS_FLOATING);
        const bool bAcross = c.nSide == kLeftProgrammatic || c.nSide == kRightProgrammatic;
        const CRect rcB = RectIn(m_b.GetSafeHwnd(), pRow->m_pWndDynDocker->GetSafeHwnd());
        const CRect rcA2 = RectIn(m_a.GetSafeHwnd(), pRow->m_pWndDynDocker->GetSafeHwnd());
        EXPECT_EQ(c.nB, bAcross ? rcB.Width() : rcB.Height());
        EXPECT_EQ(c.nA, bAcross ? rcA2.Width() : rcA2.Height());
        // The other extent is the whole of the container's.
        EXPECT_EQ(bAcross ? rcA2.Height() : rcA2.Width(), bAcross ? rcB.Height() : rcB.Width());
        // Back apart for the next case: B floats, the container gives A its place back.
        m_b.FloatBar(400, 300);
        m_frame.RecalcLayout();
        EXPECT_EQ("[0, A, 0]", Dump(kLeftProgrammatic));
    }
}
