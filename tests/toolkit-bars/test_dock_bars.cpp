// Dock bars: the bar array after docking and removing, place holders, docking at the end of
// each side, full-row bars, and circles created on demand and optimised away.
#include "bars_harness.h"

namespace {

const UINT kTop = AFX_IDW_DOCKBAR_TOP;
const UINT kBottom = AFX_IDW_DOCKBAR_BOTTOM;
const UINT kLeft = AFX_IDW_DOCKBAR_LEFT;
const UINT kRight = AFX_IDW_DOCKBAR_RIGHT;

// A frame with four fixed bars A-D and two resizable bars P, Q, none docked yet.
class DockBars : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    CTestFixedBar m_a, m_b, m_c, m_d;
    CTestResizableBar m_p, m_q;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(640, 480));
        CExtControlBar* bars[] = {&m_a, &m_b, &m_c, &m_d, &m_p, &m_q};
        const char* names[] = {"A", "B", "C", "D", "P", "Q"};
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(m_frame.AddBar(*bars[i], names[i], 0x7200 + i));
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
    CExtDockBar* Side(UINT nID, UINT nCircle = 0) { return m_frame.ExtDockBar(nID, nCircle); }
    std::string Dump(UINT nID, UINT nCircle = 0) { return DumpBarArray(Side(nID, nCircle)); }
    // The screen rectangle at a client position of a dock bar.
    CRect ScreenRectIn(CExtDockBar* pDock, int x, int y, int cx, int cy)
    {
        CRect rc(x, y, x + cx, y + cy);
        ::MapWindowPoints(pDock->GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rc), 2);
        return rc;
    }
};

} // namespace

TEST_F(DockBars, DockingAndRemovingKeepOneNullPerRow)
{
    CExtDockBar* pTop = Side(kTop);
    ASSERT_NE(nullptr, pTop);
    EXPECT_EQ("[0]", Dump(kTop));
    pTop->DockControlBar(&m_a, nullptr, false, false);
    EXPECT_EQ("[0, A, 0]", Dump(kTop));
    EXPECT_EQ(pTop, m_a.m_pDockBar);
    EXPECT_EQ(pTop->GetSafeHwnd(), ::GetParent(m_a.GetSafeHwnd()));
    EXPECT_EQ(CBRS_ALIGN_TOP | CBRS_BORDER_ANY, m_a.m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY | CBRS_FLOATING));

    pTop->DockControlBar(&m_b, nullptr, false, false);
    EXPECT_EQ("[0, A, 0, B, 0]", Dump(kTop));
    // Docking the same bar again without a rectangle changes nothing.
    pTop->DockControlBar(&m_b, nullptr, false, false);
    EXPECT_EQ("[0, A, 0, B, 0]", Dump(kTop));

    // The only bar of a row takes the row's null with it.
    EXPECT_TRUE(pTop->RemoveControlBar(&m_a, -1, 0, true));
    EXPECT_EQ("[0, B, 0]", Dump(kTop));
    EXPECT_EQ(nullptr, m_a.m_pDockBar);
    EXPECT_FALSE(pTop->RemoveControlBar(&m_a, -1, 0, true));   // not there: nothing happens
    EXPECT_TRUE(pTop->RemoveControlBar(&m_b, -1, 0, true));
    EXPECT_EQ("[0]", Dump(kTop));
    EXPECT_TRUE(pTop->IsEmptyBarArray());

    // Moving a bar from one side to another takes it out of the first.
    m_frame.DockControlBar(&m_c, kLeft);
    m_frame.DockControlBar(&m_c, kRight);
    EXPECT_EQ("[0]", Dump(kLeft));
    EXPECT_EQ("[0, C, 0]", Dump(kRight));
}

TEST_F(DockBars, PlaceHoldersOnlyForFixedBarsAndNeverTwice)
{
    CExtDockBar* pTop = Side(kTop);
    pTop->DockControlBar(&m_a, nullptr, false, false);
    pTop->DockControlBar(&m_p, nullptr, false, false);
    ASSERT_EQ("[0, A, 0, P, 0]", Dump(kTop));
    const std::string idA = "#" + std::to_string(0x7200);

    // A resizable bar leaves no place even when asked to.
    EXPECT_TRUE(pTop->RemoveControlBar(&m_p, -1, 1, false));
    EXPECT_EQ("[0, A, 0]", Dump(kTop));
    // A fixed bar leaves its id.
    EXPECT_TRUE(pTop->RemoveControlBar(&m_a, -1, 1, false));
    EXPECT_EQ("[0, " + idA + ", 0]", Dump(kTop));
    EXPECT_FALSE(pTop->IsEmptyBarArray());

    // With a place holder already there, a second one goes again.
    pTop->m_arrBars.InsertAt(1, &m_a);
    pTop->m_arrBars.InsertAt(2, static_cast<void*>(nullptr));
    m_a.m_pDockBar = pTop;
    ASSERT_EQ("[0, A, 0, " + idA + ", 0]", Dump(kTop));
    EXPECT_TRUE(pTop->RemoveControlBar(&m_a, -1, 1, false));
    EXPECT_EQ("[0, " + idA + ", 0]", Dump(kTop));

    // Docking the bar anywhere in the frame removes its place holder.
    m_frame.DockControlBar(&m_a, kBottom);
    EXPECT_EQ("[0]", Dump(kTop));
    EXPECT_EQ("[0, A, 0]", Dump(kBottom));
}

TEST_F(DockBars, DockingAtTheEndOfEachSide)
{
    // Each side holds A in its one row first; X docked "at the start" joins the last row
    // at the top and left but starts a new first row at the bottom and right.
    struct Row { UINT nSide; bool bAtStart; const char* expected; };
    const Row rows[] = {
        {kTop, true, "[0, A, B, 0]"},
        {kLeft, true, "[0, A, B, 0]"},
        {kBottom, true, "[0, B, 0, A, 0]"},
        {kRight, true, "[0, B, 0, A, 0]"},
        {kBottom, false, "[0, A, B, 0]"},
    };
    for (const Row& r : rows) {
        CExtDockBar* pDock = Side(r.nSide);
        pDock->DockControlBar(&m_a, nullptr, false, false);
        pDock->DockControlBarAtEnd(&m_b, r.bAtStart, false);
        EXPECT_EQ(r.expected, Dump(r.nSide)) << r.nSide << " " << r.bAtStart;
        EXPECT_EQ(pDock, m_b.m_pDockBar);
        EXPECT_EQ(r.nSide, m_b.m_pDockContext->m_uMRUDockID);
        EXPECT_TRUE(HasVisibleStyle(m_b.GetSafeHwnd()));
        pDock->RemoveControlBar(&m_a, -1, 0, false);
        pDock->RemoveControlBar(&m_b, -1, 0, false);
        ASSERT_EQ("[0]", Dump(r.nSide));
    }
    // A bar already in the dock bar moves to a row of its own at the end.
    CExtDockBar* pTop = Side(kTop);
    pTop->DockControlBar(&m_a, nullptr, false, false);
    pTop->DockControlBarAtEnd(&m_b, false, false);
    pTop->DockControlBarAtEnd(&m_c, false, false);
    ASSERT_EQ("[0, A, B, C, 0]", Dump(kTop));
    pTop->DockControlBarAtEnd(&m_a, false, false);
    EXPECT_EQ("[0, B, C, 0, A, 0]", Dump(kTop));
}

TEST_F(DockBars, FullRowBarSplitsTheRowAndEndsItsOwn)
{
    CExtDockBar* pTop = Side(kTop);
    m_a.m_size = m_b.m_size = CSize(80, 24);
    pTop->DockControlBar(&m_a, nullptr, false, false);
    pTop->DockControlBarAtEnd(&m_b, false, false);
    m_frame.LayoutNow();
    ASSERT_EQ("[0, A, B, 0]", Dump(kTop));
    ASSERT_EQ(CRect(0, 0, 80, 24), RectIn(m_a.GetSafeHwnd(), pTop->GetSafeHwnd()));
    ASSERT_EQ(CRect(80, 0, 160, 24), RectIn(m_b.GetSafeHwnd(), pTop->GetSafeHwnd()));

    // Dropped between A and B, the full-row bar gets a row of its own before them.
    m_c.m_bFullRow = true;
    pTop->DockControlBar(&m_c, ScreenRectIn(pTop, 70, 2, 40, 20), false, false);
    EXPECT_EQ("[0, C, 0, A, B, 0]", Dump(kTop));

    // A bar dropped right after the full-row bar starts a new row.
    pTop->DockControlBar(&m_d, ScreenRectIn(pTop, 120, 2, 40, 20), false, false);
    EXPECT_EQ("[0, C, 0, D, 0, A, B, 0]", Dump(kTop));

    // Docked without a place, a full-row bar is alone in a new last row.
    pTop->RemoveControlBar(&m_c, -1, 0, false);
    pTop->DockControlBar(&m_c, nullptr, false, false);
    EXPECT_EQ("[0, D, 0, A, B, 0, C, 0]", Dump(kTop));
}

TEST_F(DockBars, NextToRowMakesARowBeforeOrAfterTheReference)
{
    CExtDockBar* pLeft = Side(kLeft);
    pLeft->DockControlBar(&m_a, nullptr, false, false);
    pLeft->DockControlBarAtEnd(&m_b, false, false);
    pLeft->DockControlBar(&m_c, nullptr, false, false);
    ASSERT_EQ("[0, A, B, 0, C, 0]", Dump(kLeft));
    pLeft->DockControlBarNextToRow(&m_b, &m_d, true);
    EXPECT_EQ("[0, D, 0, A, B, 0, C, 0]", Dump(kLeft));
    pLeft->DockControlBarNextToRow(&m_a, &m_p, false);
    EXPECT_EQ("[0, D, 0, A, B, 0, P, 0, C, 0]", Dump(kLeft));
    // The reference bar itself moves into a row of its own.
    pLeft->DockControlBarNextToRow(&m_b, &m_b, true);
    EXPECT_EQ("[0, D, 0, B, 0, A, 0, P, 0, C, 0]", Dump(kLeft));
    // From another side.
    Side(kTop)->DockControlBar(&m_q, nullptr, false, false);
    pLeft->DockControlBarNextToRow(&m_c, &m_q, false);
    EXPECT_EQ("[0]", Dump(kTop));
    EXPECT_EQ("[0, D, 0, B, 0, A, 0, P, 0, C, 0, Q, 0]", Dump(kLeft));
    EXPECT_EQ(pLeft, m_q.m_pDockBar);
}

namespace {

// The frame's dock bars in z-order from the top, as "id/circle".
std::string DockBarZOrder(CFrameWnd* pFrame)
{
    std::string s;
    for (HWND h = ::GetWindow(pFrame->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CExtDockBar* pDock = DYNAMIC_DOWNCAST(CExtDockBar, CWnd::FromHandlePermanent(h));
        if (pDock == nullptr)
            continue;
        if (!s.empty())
            s += " ";
        s += std::to_string(::GetDlgCtrlID(h)) + "/" + std::to_string(pDock->GetCircleNo());
    }
    return s;
}

} // namespace

TEST_F(DockBars, CirclesAreCreatedOnDemandInZOrderAndOptimisedAway)
{
    EXPECT_EQ("59419/0 59422/0 59420/0 59421/0", DockBarZOrder(&m_frame));
    EXPECT_EQ(nullptr, Side(kLeft, 1));
    // Asking for circle 2 creates circles 1 and 2, each right inside the previous one.
    CExtDockBar* pLeft2 = CExtDockBar::FindCircleDockBar(&m_frame, 2, kLeft, true);
    ASSERT_NE(nullptr, pLeft2);
    EXPECT_EQ(2u, pLeft2->GetCircleNo());
    EXPECT_EQ("59419/0 59422/0 59420/0 59421/0 59419/1 59422/1 59420/1 59421/1 "
              "59419/2 59422/2 59420/2 59421/2",
              DockBarZOrder(&m_frame));
    CExtDockBar* pLeft0 = Side(kLeft);
    CExtDockBar* pLeft1 = Side(kLeft, 1);
    EXPECT_EQ(pLeft1, pLeft0->GetInnerDockBar());
    EXPECT_EQ(pLeft0, pLeft1->GetOuterDockBar());
    EXPECT_EQ(pLeft2, pLeft1->GetInnerDockBar());
    EXPECT_EQ(pLeft2, pLeft0->GetCircleDockBar(2));
    EXPECT_EQ(pLeft0, pLeft2->GetCircleDockBar(0));
    EXPECT_EQ(1u, pLeft0->GetInnerCircleNo());
    EXPECT_EQ(Side(kRight, 2), pLeft2->GetSiblingDockBar(kRight, false));
    EXPECT_EQ(CBRS_ALIGN_LEFT, pLeft2->m_dwStyle & CBRS_ALIGN_ANY);

    // Bars in circle 1 and 2; emptying circle 2 removes it.
    pLeft1->DockControlBar(&m_a, nullptr, false, false);
    pLeft2->DockControlBar(&m_b, nullptr, false, false);
    m_frame.LayoutNow();
    // Circle 1 lies outside circle 2: A left of B.
    EXPECT_LT(RectIn(m_a.GetSafeHwnd(), m_frame.GetSafeHwnd()).right,
              RectIn(m_b.GetSafeHwnd(), m_frame.GetSafeHwnd()).left + 1);
    pLeft2->RemoveControlBar(&m_b, -1, 0, false);
    CExtDockBar::OptimizeCircles(&m_frame);
    EXPECT_EQ(nullptr, Side(kLeft, 2));
    EXPECT_EQ(pLeft1, Side(kLeft, 1));
    EXPECT_EQ("59419/0 59422/0 59420/0 59421/0 59419/1 59422/1 59420/1 59421/1", DockBarZOrder(&m_frame));

    // With three circles again, emptying circle 1 removes it and circle 2 becomes 1.
    pLeft2 = CExtDockBar::FindCircleDockBar(&m_frame, 2, kLeft, true);
    pLeft2->DockControlBar(&m_b, nullptr, false, false);
    pLeft1->RemoveControlBar(&m_a, -1, 0, false);
    pLeft1->OptimizeFrameCircles();
    EXPECT_EQ(pLeft2, Side(kLeft, 1));
    EXPECT_EQ(1u, pLeft2->GetCircleNo());
    EXPECT_EQ(pLeft2, pLeft0->GetInnerDockBar());
    EXPECT_EQ(nullptr, Side(kLeft, 2));
    EXPECT_EQ("[0, B, 0]", Dump(kLeft, 1));

    // Inserting a circle before circle 1 shifts it inward.
    CExtDockBar::InsertCircle(&m_frame, 1);
    EXPECT_EQ(2u, pLeft2->GetCircleNo());
    EXPECT_EQ("[0]", Dump(kLeft, 1));
    EXPECT_EQ("59419/0 59422/0 59420/0 59421/0 59419/1 59422/1 59420/1 59421/1 "
              "59419/2 59422/2 59420/2 59421/2",
              DockBarZOrder(&m_frame));
}

TEST_F(DockBars, DestroyingADockBarHandsItsBarsToTheFrame)
{
    CExtDockBar* pLeft1 = CExtDockBar::FindCircleDockBar(&m_frame, 1, kLeft, true);
    ASSERT_NE(nullptr, pLeft1);
    pLeft1->DockControlBar(&m_a, nullptr, false, false);
    ASSERT_EQ(pLeft1->GetSafeHwnd(), ::GetParent(m_a.GetSafeHwnd()));
    pLeft1->RemoveFromCircleChain();
    EXPECT_TRUE(::IsWindow(m_a.GetSafeHwnd()));
    EXPECT_EQ(m_frame.GetSafeHwnd(), ::GetParent(m_a.GetSafeHwnd()));
    EXPECT_EQ(nullptr, m_a.m_pDockBar);
    EXPECT_EQ(nullptr, Side(kLeft)->GetInnerDockBar());
    EXPECT_EQ(0, m_a.m_nTrackFlags & 0x20);
}
