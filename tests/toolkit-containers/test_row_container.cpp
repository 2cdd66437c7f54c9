// Row containers: the inner dock bar's rows share the container's size (thickness across
// the rows, length along each row, never below a bar's minimum), bars that keep their
// length once, a hidden content hiding the container, the optimisation lock reaching
// outward, and dissolving: one bar left takes the container's place, none destroys it.
#include "containers_support.h"

namespace {

const UINT kTopRowContainer = AFX_IDW_DOCKBAR_TOP;
const UINT kLeftRowContainer = AFX_IDW_DOCKBAR_LEFT;

class RowContainer : public ContainerFixture
{
protected:
    // A row container docked at a side, holding the rows of bars given.
    CExtDynControlBar* MakeContainer(UINT nSideID, std::initializer_list<std::vector<CExtControlBar*>> rows)
    {
        CExtDynControlBar* pContainer = new CExtDynControlBar;
        if (!pContainer->CreateInFrame(&m_frame, nSideID, WS_CHILD | WS_VISIBLE | 0xF10))
            return nullptr;
        Dock(nSideID)->DockControlBar(pContainer, nullptr, false, false);
        CExtDockDynBar* pInner = pContainer->m_pWndDynDocker;
        for (const auto& row : rows) {
            bool bFirst = true;
            for (CExtControlBar* pBar : row) {
                pInner->DockControlBar(pBar, nullptr, false, false);
                pInner->SetRowBreakBefore(pBar, bFirst);
                bFirst = false;
            }
        }
        m_frame.RecalcLayout();
        return pContainer;
    }
    static CSize WindowSize(CWnd& wnd)
    {
        CRect rc;
        ::GetWindowRect(wnd.GetSafeHwnd(), &rc);
        return rc.Size();
    }
};

} // namespace

TEST_F(RowContainer, CreationMakesAnInnerDockBarOutsideTheFrameListAndOrientedByTheId)
{
    CExtDynControlBar* pH = MakeContainer(kTopRowContainer, {{&m_a, &m_b}});
    ASSERT_NE(nullptr, pH);
    ASSERT_TRUE(pH->HasInnerDockBar());
    EXPECT_EQ(pH->GetSafeHwnd(), ::GetParent(pH->m_pWndDynDocker->GetSafeHwnd()));
    EXPECT_TRUE(pH->m_pWndDynDocker->IsHorzLayout());
    EXPECT_NE(0, pH->m_pWndDynDocker->m_nDynFlags & CExtDockDynBar::kLeftFrameList);
    // The frame still finds its own top dock bar by the id the inner dock bar shares.
    EXPECT_EQ(static_cast<CControlBar*>(Dock(kTopRowContainer)), m_frame.GetControlBar(kTopRowContainer));
    for (POSITION pos = m_frame.m_listControlBars.GetHeadPosition(); pos != nullptr;)
        EXPECT_NE(static_cast<void*>(pH->m_pWndDynDocker), m_frame.m_listControlBars.GetNext(pos));
    EXPECT_EQ("[0, R[0, A, B, 0], 0]", DumpDeep(Dock(kTopRowContainer)));
    EXPECT_EQ(pH, m_a.GetRowContainer());
    EXPECT_EQ(nullptr, m_a.GetTabContainer());
    // Containers are never listed in bar menus and have no gripper.
    EXPECT_EQ(0, pH->GetBarFlags() & 0x40);
    EXPECT_FALSE(pH->IsBarWithGripper());

    CExtDynControlBar* pV = MakeContainer(kLeftRowContainer, {{&m_c}, {&m_d}});
    ASSERT_NE(nullptr, pV);
    EXPECT_FALSE(pV->m_pWndDynDocker->IsHorzLayout());
}

TEST_F(RowContainer, LengthsAreSharedOutPixelByPixelNeverBelowTheMinimum)
{
    CExtDynControlBar* pC = MakeContainer(kTopRowContainer, {{&m_a, &m_b}});
    ASSERT_NE(nullptr, pC);
    struct Case { int nWidth; int nA; int nB; };
    const Case cases[] = {{300, 150, 150}, {120, 60, 60}, {80, 50, 50}, {301, 150, 151}};
    for (const Case& c : cases) {
        m_a.m_sizeDockedH.cx = 200;
        m_b.m_sizeDockedH.cx = 200;
        pC->RepositionSingleChild(c.nWidth, 100, true);
        EXPECT_EQ(c.nA, m_a.m_sizeDockedH.cx) << c.nWidth;
        EXPECT_EQ(c.nB, m_b.m_sizeDockedH.cx) << c.nWidth;
        // Placed side by side at their sizes, the row as thick as the container.
        EXPECT_EQ(CRect(0, 0, c.nA, 100), RectIn(m_a.GetSafeHwnd(), pC->m_pWndDynDocker->GetSafeHwnd())) << c.nWidth;
        EXPECT_EQ(CRect(c.nA, 0, c.nA + c.nB, 100), RectIn(m_b.GetSafeHwnd(), pC->m_pWndDynDocker->GetSafeHwnd()))
            << c.nWidth;
    }
}

TEST_F(RowContainer, ThicknessGoesToTheRowsInTurnAndStopsAtTheirMinimum)
{
    CExtDynControlBar* pC = MakeContainer(kTopRowContainer, {{&m_a}, {&m_b}});
    ASSERT_NE(nullptr, pC);
    m_a.m_sizeDockedH.cy = 100;
    m_b.m_sizeDockedH.cy = 100;
    pC->RepositionSingleChild(300, 150, true);
    EXPECT_EQ(75, m_a.m_sizeDockedH.cy);
    EXPECT_EQ(75, m_b.m_sizeDockedH.cy);
    EXPECT_EQ(CRect(0, 75, 300, 150), RectIn(m_b.GetSafeHwnd(), pC->m_pWndDynDocker->GetSafeHwnd()));
    // Below the rows' minimum (30 each) the rows stay at their minimum.
    pC->RepositionSingleChild(300, 40, true);
    EXPECT_EQ(30, m_a.m_sizeDockedH.cy);
    EXPECT_EQ(30, m_b.m_sizeDockedH.cy);
    // A row of hidden bars takes no part.
    m_frame.ShowControlBar(&m_b, FALSE, FALSE);
    pC->RepositionSingleChild(300, 90, true);
    EXPECT_EQ(90, m_a.m_sizeDockedH.cy);
    EXPECT_EQ(30, m_b.m_sizeDockedH.cy);
}

TEST_F(RowContainer, AFlaggedBarKeepsItsLengthOnceAndLosesTheFlag)
{
    CExtDynControlBar* pC = MakeContainer(kTopRowContainer, {{&m_a, &m_b}});
    ASSERT_NE(nullptr, pC);
    m_a.m_sizeDockedH.cx = 200;
    m_b.m_sizeDockedH.cx = 200;
    m_a.SetRowMinimized(true);
    EXPECT_TRUE(pC->IsRowMinimized());   // the container answers for its bars
    pC->RepositionSingleChild(300, 100, true);
    EXPECT_EQ(200, m_a.m_sizeDockedH.cx);
    EXPECT_EQ(100, m_b.m_sizeDockedH.cx);
    EXPECT_FALSE(m_a.IsRowMinimized());
    EXPECT_FALSE(pC->IsRowMinimized());
    // The next distribution shares with both again.
    pC->RepositionSingleChild(200, 100, true);
    EXPECT_EQ(150, m_a.m_sizeDockedH.cx);
    EXPECT_EQ(50, m_b.m_sizeDockedH.cx);

    // When every bar of the row is flagged, the flags go and all bars share.
    m_a.SetRowMinimized(true);
    m_b.SetRowMinimized(true);
    pC->RepositionSingleChild(300, 100, true);
    EXPECT_EQ(200, m_a.m_sizeDockedH.cx);
    EXPECT_EQ(100, m_b.m_sizeDockedH.cx);
}

TEST_F(RowContainer, ARowStoppedAtTheWalkLimitLeavesLaterRowsAFullShareOut)
{
    CExtDynControlBar* pC = MakeContainer(kTopRowContainer, {{&m_a, &m_b}, {&m_c, &m_d}});
    ASSERT_NE(nullptr, pC);
    // Row 1 must shrink, but its only unflagged bar is at its minimum.
    m_a.m_sizeDockedH.cx = 200;
    m_b.m_sizeDockedH.cx = 50;
    m_c.m_sizeDockedH.cx = 200;
    m_d.m_sizeDockedH.cx = 200;
    m_a.SetRowMinimized(true);
    pC->RepositionSingleChild(200, 100, true);
    EXPECT_EQ(200, m_a.m_sizeDockedH.cx);
    EXPECT_EQ(50, m_b.m_sizeDockedH.cx);
    EXPECT_FALSE(m_a.IsRowMinimized());
    // Row 2 still shares out the whole difference.
    EXPECT_EQ(100, m_c.m_sizeDockedH.cx);
    EXPECT_EQ(100, m_d.m_sizeDockedH.cx);
}

TEST_F(RowContainer, AllInnerBarsHiddenAnswersNothingAndHidesTheContainer)
{
    CExtDynControlBar* pC = MakeContainer(kTopRowContainer, {{&m_a, &m_b}});
    ASSERT_NE(nullptr, pC);
    EXPECT_TRUE(pC->IsVisible());
    m_frame.ShowControlBar(&m_a, FALSE, FALSE);
    m_frame.ShowControlBar(&m_b, FALSE, FALSE);
    EXPECT_EQ(CSize(0, 0), pC->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK));
    m_frame.RecalcLayout();
    EXPECT_FALSE(pC->IsVisible());
    // The minimum size and the inner minimum come from the inner bars.
    EXPECT_EQ(50, pC->CalcMinWidth());
    EXPECT_EQ(30, pC->CalcMinHeight());
}

TEST_F(RowContainer, InnerMinimumSizeSumsRowsAcrossAndTheLongestRowAlong)
{
    CExtDynControlBar* pC = MakeContainer(kTopRowContainer, {{&m_a, &m_b}, {&m_c}});
    ASSERT_NE(nullptr, pC);
    // Horizontal: width = minimum thickness total (30 + 30), height = longest minimum length (50 + 50).
    EXPECT_EQ(CSize(60, 100), pC->CalcInnerMinSize());
    EXPECT_EQ(CSize(60, 100), pC->GetDefaultFloatingSize());
}

TEST_F(RowContainer, TheLastBarTakesTheContainersPlaceAndSize)
{
    CExtDynControlBar* pC = MakeContainer(kTopRowContainer, {{&m_a, &m_b}});
    ASSERT_NE(nullptr, pC);
    const HWND hContainer = pC->GetSafeHwnd();
    CRect rcContainer;
    ::GetWindowRect(hContainer, &rcContainer);
    m_b.FloatBar(400, 300);
    EXPECT_FALSE(::IsWindow(hContainer));
    EXPECT_EQ("[0, A, 0]", DumpDeep(Dock(kTopRowContainer)));
    EXPECT_EQ(Dock(kTopRowContainer)->GetSafeHwnd(), ::GetParent(m_a.GetSafeHwnd()));
    EXPECT_EQ(static_cast<CDockBar*>(Dock(kTopRowContainer)), m_a.m_pDockBar);
    EXPECT_EQ(rcContainer.Size(), m_a.m_sizeDockedH);
    EXPECT_EQ(rcContainer.Size(), m_a.m_sizeDockedV);
    EXPECT_EQ(nullptr, m_a.GetRowContainer());
    EXPECT_FALSE(m_a.IsRowMinimized());
}

TEST_F(RowContainer, TheOptimisationLockReachesOutwardAndAnEmptiedContainerGoes)
{
    CExtDynControlBar* pC = MakeContainer(kTopRowContainer, {{&m_a, &m_b}});
    ASSERT_NE(nullptr, pC);
    const HWND hContainer = pC->GetSafeHwnd();
    CExtDockDynBar* pInner = pC->m_pWndDynDocker;
    pInner->SetOptimizationLock(true);
    EXPECT_TRUE(Dock(kTopRowContainer)->IsOptimizationLocked());
    m_a.FloatBar(400, 300);
    m_b.FloatBar(450, 320);
    pInner->OnDynamicLayoutOptimize();
    EXPECT_TRUE(::IsWindow(hContainer));   // locked: the container stays
    EXPECT_EQ("[0, R[0], 0]", DumpDeep(Dock(kTopRowContainer)));
    pInner->SetOptimizationLock(false);
    EXPECT_FALSE(Dock(kTopRowContainer)->IsOptimizationLocked());
    pInner->OnDynamicLayoutOptimize();
    EXPECT_FALSE(::IsWindow(hContainer));
    EXPECT_EQ("[0]", DumpDeep(Dock(kTopRowContainer)));
    for (POSITION pos = m_frame.m_listControlBars.GetHeadPosition(); pos != nullptr;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_frame.m_listControlBars.GetNext(pos));
        EXPECT_EQ(nullptr, DYNAMIC_DOWNCAST(CExtDynControlBar, pBar));
    }
}

TEST_F(RowContainer, PermissionQueriesAreRefusedByAnyInnerBar)
{
    struct CNoCloseBar : public CMetricBar
    {
        bool CanCloseBar() const override { return false; }
        bool CanTabWith(CExtControlBar*) const override { return false; }
    };
    CNoCloseBar bar;
    ASSERT_TRUE(m_frame.AddBar(bar, "N", 0x7510));
    CExtDynControlBar* pC = MakeContainer(kTopRowContainer, {{&m_a, &bar}});
    ASSERT_NE(nullptr, pC);
    EXPECT_FALSE(pC->CanCloseBar());
    EXPECT_FALSE(pC->CanTabWith(&m_c));
    EXPECT_TRUE(pC->CanAutoHide());
    EXPECT_TRUE(pC->CanResizeRow());
    m_frame.DestroyWindow();
}
