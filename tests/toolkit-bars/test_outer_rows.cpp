// The outer dock bars' row layout: fitting a row into the available length (gaps first,
// then shrinking to the minimum, then wrapping), resizable bars cut at the row end, equal
// row thickness, full-row bars, the row order and moves between rows, and the deferred
// frame layout of timer 901.
#include "bars_harness.h"

#include <framework/file.h>

#include "CExtMenuControlBar.h"
#include "CExtToolControlBar.h"

namespace {

class CMinPanel : public CTestResizableBar
{
public:
    CSize CalcMinSize() const override { return CSize(50, 50); }
};

// A top outer dock bar laid out at an available length of 300.
class OuterRows : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    CTestFixedBar m_bars[5];
    CMinPanel m_panel;
    CExtDockOuterBar* m_pTop = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(640, 480));
        const char* names[] = {"A", "B", "C", "D", "E"};
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(m_frame.AddBar(m_bars[i], names[i], 0x7300 + i));
        ASSERT_TRUE(m_frame.AddBar(m_panel, "P", 0x7310));
        m_pTop = DYNAMIC_DOWNCAST(CExtDockOuterBar, m_frame.GetControlBar(AFX_IDW_DOCKBAR_TOP));
        ASSERT_NE(nullptr, m_pTop);
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
    // Docks the bars into one row, each placed at its x first, and lays the dock bar out
    // at length 300; returns the dock bar's size.
    CSize LayRow(const std::vector<CControlBar*>& bars, const std::vector<int>& xs)
    {
        for (size_t i = 0; i < bars.size(); ++i) {
            if (i == 0)
                m_pTop->DockControlBar(bars[i], nullptr, false, false);
            else
                m_pTop->DockControlBarAtEnd(bars[i], false, false);
            ::SetWindowPos(bars[i]->GetSafeHwnd(), nullptr, xs[i], 0, 10, 10, SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return Layout();
    }
    CSize Layout()
    {
        m_pTop->m_rectLayout = CRect(0, 0, 300, 200);
        m_pTop->m_bLayoutQuery = FALSE;
        const CSize size = m_pTop->CalcFixedLayout(TRUE, TRUE);
        m_pTop->m_rectLayout.SetRectEmpty();
        return size;
    }
    CRect Place(CControlBar* pBar) { return RectIn(pBar->GetSafeHwnd(), m_pTop->GetSafeHwnd()); }
};

} // namespace

TEST_F(OuterRows, RowFittingTableAtLength300)
{
    struct Bar { int cx; int cxMin; int x; };
    struct Row
    {
        const char* what;
        std::vector<Bar> bars;
        std::vector<CRect> expected;
        int cyDockBar;
    };
    const Row rows[] = {
        {"fits as it is", {{100, 40, 0}, {100, 40, 0}},
         {CRect(0, 0, 100, 24), CRect(100, 0, 200, 24)}, 24},
        {"dragged places kept where there is room", {{80, 40, 0}, {80, 40, 150}},
         {CRect(0, 0, 80, 24), CRect(150, 0, 230, 24)}, 24},
        {"a gap closes before anything shrinks", {{80, 40, 0}, {80, 40, 150}, {80, 40, 230}},
         {CRect(0, 0, 80, 24), CRect(140, 0, 220, 24), CRect(220, 0, 300, 24)}, 24},
        {"the last bars shrink first", {{120, 40, 0}, {120, 40, 0}, {120, 40, 0}, {120, 40, 0}},
         {CRect(0, 0, 120, 24), CRect(120, 0, 220, 24), CRect(220, 0, 260, 24), CRect(260, 0, 300, 24)}, 24},
        {"down to their minimum, then the next one wraps",
         {{120, 100, 0}, {120, 100, 0}, {120, 100, 0}, {120, 100, 0}},
         {CRect(0, 0, 100, 24), CRect(100, 0, 200, 24), CRect(200, 0, 300, 24), CRect(0, 24, 120, 48)}, 48},
    };
    for (const Row& r : rows) {
        std::vector<CControlBar*> bars;
        std::vector<int> xs;
        for (size_t i = 0; i < r.bars.size(); ++i) {
            m_bars[i].m_size = CSize(r.bars[i].cx, 24);
            m_bars[i].m_sizeMin = CSize(r.bars[i].cxMin, 0);
            bars.push_back(&m_bars[i]);
            xs.push_back(r.bars[i].x);
        }
        const CSize size = LayRow(bars, xs);
        for (size_t i = 0; i < bars.size(); ++i)
            EXPECT_EQ(r.expected[i], Place(bars[i])) << r.what << " bar " << i;
        EXPECT_EQ(r.cyDockBar, size.cy) << r.what;
        EXPECT_EQ(32767, size.cx) << r.what;
        // The row stays one row in the array: wrapping is only where the bars are shown.
        std::string expectedArray = "[0";
        for (size_t i = 0; i < bars.size(); ++i)
            expectedArray += std::string(", ") + static_cast<char>('A' + i);
        EXPECT_EQ(expectedArray + ", 0]", DumpBarArray(m_pTop)) << r.what;
        for (CControlBar* p : bars)
            m_pTop->RemoveControlBar(p, -1, 0, false);
        ASSERT_EQ("[0]", DumpBarArray(m_pTop));
    }
}

TEST_F(OuterRows, ResizableBarIsCutAtTheRowEndButNotBelowItsMinimum)
{
    m_panel.m_sizeDockedH = CSize(200, 30);
    struct Row { int cxFixed; CRect expected; };
    const Row rows[] = {
        {120, CRect(120, 0, 300, 30)},   // cut to the row end
        {280, CRect(280, 0, 330, 30)},   // never below its minimum of 50
    };
    for (const Row& r : rows) {
        m_bars[0].m_size = CSize(r.cxFixed, 24);
        LayRow({&m_bars[0], &m_panel}, {0, 0});
        // The minimum counts the panel's non-client strips as well.
        CRect rcWnd, rcClient;
        ::GetWindowRect(m_panel.GetSafeHwnd(), &rcWnd);
        ::GetClientRect(m_panel.GetSafeHwnd(), &rcClient);
        CRect rcExpected = r.expected;
        if (rcExpected.right > 300)
            rcExpected.right += rcWnd.Width() - rcClient.Width();
        EXPECT_EQ(rcExpected, Place(&m_panel)) << r.cxFixed;
        EXPECT_EQ("[0, A, P, 0]", DumpBarArray(m_pTop));   // a resizable bar never wraps
        m_pTop->RemoveControlBar(&m_bars[0], -1, 0, false);
        m_pTop->RemoveControlBar(&m_panel, -1, 0, false);
    }
}

TEST_F(OuterRows, EqualThicknessAndFullRowBars)
{
    m_bars[0].m_size = CSize(80, 24);
    m_bars[1].m_size = CSize(80, 30);
    m_bars[0].m_bEqualThickness = m_bars[1].m_bEqualThickness = true;
    LayRow({&m_bars[0], &m_bars[1]}, {0, 0});
    EXPECT_EQ(CRect(0, 0, 80, 30), Place(&m_bars[0]));
    EXPECT_EQ(CRect(80, 0, 160, 30), Place(&m_bars[1]));
    m_pTop->RemoveControlBar(&m_bars[1], -1, 0, false);
    Layout();
    EXPECT_EQ(CRect(0, 0, 80, 24), Place(&m_bars[0]));   // alone: its own thickness

    // A full-row bar takes the whole available length, in a row of its own.
    m_bars[2].m_bFullRow = true;
    m_bars[2].m_size = CSize(50, 20);
    m_pTop->DockControlBar(&m_bars[2], nullptr, false, false);
    const CSize size = Layout();
    EXPECT_EQ("[0, A, 0, C, 0]", DumpBarArray(m_pTop));
    EXPECT_EQ(CRect(0, 24, 300, 44), Place(&m_bars[2]));
    EXPECT_EQ(44, size.cy);
}

TEST_F(OuterRows, PromoteAndMoveBetweenRows)
{
    for (int i = 0; i < 3; ++i) {
        m_bars[i].m_bHasRecord = true;
        m_bars[i].m_size = CSize(100, 24);
    }
    LayRow({&m_bars[0], &m_bars[1], &m_bars[2]}, {0, 0, 0});
    // The layout gave every record a key in row order.
    EXPECT_EQ(4, m_bars[0].m_record.m_nKey);
    EXPECT_EQ(5, m_bars[1].m_record.m_nKey);
    EXPECT_EQ(6, m_bars[2].m_record.m_nKey);
    m_bars[0].m_record.m_nKey = 0;
    m_bars[1].m_record.m_nKey = 5;
    m_bars[2].m_record.m_nKey = 7;
    m_bars[2].PromoteInRowOrder();
    EXPECT_EQ(1, m_bars[2].m_record.m_nKey);
    // Keys after the promotion, in their old order: B (5 -> 6) before A (unassigned).
    EXPECT_EQ(2, m_bars[1].m_record.m_nKey);
    EXPECT_EQ(3, m_bars[0].m_record.m_nKey);

    // A second row holding D; moving C (minimum 40) into the first row is refused while
    // that row's minimum lengths leave less than 40 of the dock bar's 300.
    m_bars[3].m_size = CSize(100, 24);
    m_bars[3].m_sizeMin = CSize(40, 0);
    m_pTop->DockControlBarNextToRow(&m_bars[0], &m_bars[3], false);
    ::SetWindowPos(m_pTop->GetSafeHwnd(), nullptr, 0, 0, 300, 60, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    Layout();
    ASSERT_EQ("[0, A, B, C, 0, D, 0]", DumpBarArray(m_pTop));
    for (int i = 0; i < 3; ++i)
        m_bars[i].m_sizeMin = CSize(140, 0);
    EXPECT_FALSE(m_pTop->MoveBarToRow(&m_bars[3], {&m_bars[0], &m_bars[1]}, 0));
    EXPECT_EQ("[0, A, B, C, 0, D, 0]", DumpBarArray(m_pTop));
    // With room it goes before the bar its new span overlaps.
    for (int i = 0; i < 3; ++i)
        m_bars[i].m_sizeMin = CSize(40, 0);
    const CRect rcB = Place(&m_bars[1]);
    const CRect rcD = Place(&m_bars[3]);
    EXPECT_TRUE(m_pTop->MoveBarToRow(&m_bars[3], {&m_bars[0], &m_bars[1], &m_bars[2]}, rcB.left + 10 - rcD.left));
    EXPECT_EQ("[0, A, D, B, C, 0]", DumpBarArray(m_pTop));
}

TEST_F(OuterRows, DeferredFrameLayoutWaitsForTheGuardAndTheFrame)
{
    m_frame.m_nIdleFlags = 0;
    m_pTop->m_nOuterFlags = 0x01;   // inside its own frame layout
    EXPECT_FALSE(m_pTop->DeferredFrameLayoutStep());
    m_pTop->m_nOuterFlags = 0;
    m_frame.m_bInRecalcLayout = TRUE;   // the frame lays itself out
    EXPECT_FALSE(m_pTop->DeferredFrameLayoutStep());
    m_frame.m_bInRecalcLayout = FALSE;
    EXPECT_FALSE(m_pTop->DeferredFrameLayoutStep());   // the frame is not on screen
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);

    // The step lays the frame out: a bar docked since is placed.
    m_pTop->DockControlBar(&m_bars[0], nullptr, false, false);
    m_pTop->m_nOuterFlags = 0x02;
    ::SetTimer(m_pTop->GetSafeHwnd(), 901, 10000, nullptr);
    ::SendMessageA(m_pTop->GetSafeHwnd(), WM_TIMER, 901, 0);
    EXPECT_EQ(0, m_pTop->m_nOuterFlags);
    EXPECT_EQ(CRect(0, 0, 80, 24), Place(&m_bars[0]));
}

// A row that overhangs shrinks from its end; then the more important bars (lower row order
// keys) take back up to their preferred length from the less important ones, never below a
// giver's minimum, and the row is packed from 0 again. Bars without keys keep the shrink.
TEST_F(OuterRows, FittingARowGivesTheImportantBarsTheirPreferredLengthBack)
{
    struct Case
    {
        const char* what;
        bool bRecords;
        int arrKey[3];
        int arrPref[3];
        int arrStart[3];
        int arrEnd[3];
    };
    const Case cases[] = {
        {"no keys: the last bar gives", false, {0, 0, 0}, {0, 0, 0}, {0, 120, 240}, {120, 240, 300}},
        {"C ranks above A: A gives", true, {3, 1, 2}, {120, 120, 120}, {0, 60, 180}, {60, 180, 300}},
        {"A gives no more than down to its minimum", true, {3, 1, 2}, {120, 120, 200}, {0, 40, 160}, {40, 160, 300}},
    };
    for (const Case& c : cases) {
        CExtDockBar::RowItems items;
        for (int i = 0; i < 3; ++i) {
            m_bars[i].m_bHasRecord = c.bRecords;
            m_bars[i].m_record = CExtBarRowOrderRecord();
            m_bars[i].m_record.m_nKey = c.arrKey[i];
            m_bars[i].m_record.m_rcPreferred = CRect(i * 120, 0, i * 120 + 120, 24);
            m_bars[i].m_record.m_nPreferredWidth = c.arrPref[i];
            CExtDockBar::OuterLayoutItemData item;
            item.m_pBar = &m_bars[i];
            item.m_bVisible = true;
            item.m_sizeDesired = CSize(120, 24);
            item.m_sizeMin = CSize(40, 24);
            item.m_rcLayout = item.m_rcPrevious = CRect(i * 120, 0, i * 120 + 120, 24);
            items.push_back(item);
        }
        bool bAllFit = true, bRowFull = false;
        ASSERT_TRUE(m_pTop->FitRowSegment(items, 0, 2, 300, true, bAllFit, &bRowFull)) << c.what;
        EXPECT_TRUE(bAllFit) << c.what;
        EXPECT_TRUE(bRowFull) << c.what;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(CRect(c.arrStart[i], 0, c.arrEnd[i], 24), items[static_cast<size_t>(i)].m_rcLayout)
                << c.what << ", bar " << i;
    }
}

namespace {

// A panel that tries the deferred layout step while its frame's bar state is saved.
class CStepDuringSavePanel : public CTestResizableBar
{
public:
    CExtDockOuterBar* m_pOuter = nullptr;
    std::vector<bool> m_results;
    void OnBarStateSerialized(bool bStoring) override
    {
        (void)bStoring;
        m_results.push_back(m_pOuter->DeferredFrameLayoutStep());
    }
};

} // namespace

// While the bar state of its frame is saved or loaded the step waits; after it, it runs.
TEST_F(OuterRows, DeferredFrameLayoutWaitsForTheBarState)
{
    CStepDuringSavePanel panel;
    ASSERT_TRUE(m_frame.AddBar(panel, "S", 0x7311));
    panel.m_pOuter = m_pTop;
    m_pTop->DockControlBar(&panel, nullptr, false, false);
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    m_frame.RecalcLayout();
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ASSERT_TRUE(CExtControlBar::SerializeBarState(ar, &m_frame));
    }
    EXPECT_EQ(std::vector<bool>{false}, panel.m_results);
    EXPECT_FALSE(CExtControlBar::IsFrameInBarStateSerialization(&m_frame));
    EXPECT_TRUE(m_pTop->DeferredFrameLayoutStep());
    panel.DestroyWindow();
}

TEST_F(OuterRows, SlidingPastTheNeighbourInAFullRowSwapsThem)
{
    for (int i = 0; i < 3; ++i) {
        m_bars[i].m_bHasRecord = true;
        m_bars[i].m_size = CSize(100, 24);
    }
    LayRow({&m_bars[0], &m_bars[1], &m_bars[2]}, {0, 0, 0});
    // Start from records that know the places of a real layout.
    for (int i = 0; i < 3; ++i)
        m_bars[i].m_record = CExtBarRowOrderRecord();
    Layout();
    ASSERT_EQ(CRect(100, 0, 200, 24), Place(&m_bars[1]));

    bool bRowFull = false;
    m_pTop->m_rectLayout = CRect(0, 0, 300, 200);
    m_pTop->SlideBarInRow(&m_bars[0], 110, &bRowFull);
    m_pTop->m_rectLayout.SetRectEmpty();
    EXPECT_TRUE(bRowFull);
    EXPECT_EQ("[0, B, A, C, 0]", DumpBarArray(m_pTop));
    EXPECT_EQ(1, m_bars[0].m_record.m_nKey);
    EXPECT_EQ(CRect(0, 0, 100, 24), Place(&m_bars[1]));
    EXPECT_EQ(CRect(100, 0, 200, 24), Place(&m_bars[0]));
    EXPECT_EQ(CRect(200, 0, 300, 24), Place(&m_bars[2]));

    // A small slide that does not reach the neighbour keeps the order.
    m_pTop->m_rectLayout = CRect(0, 0, 300, 200);
    m_pTop->SlideBarInRow(&m_bars[2], -20, &bRowFull);
    m_pTop->m_rectLayout.SetRectEmpty();
    EXPECT_EQ("[0, B, A, C, 0]", DumpBarArray(m_pTop));
}

namespace {

// A resizable bar that hands out a row order record of its own.
class COuterRowsRecordBar : public CExtControlBar
{
public:
    CExtBarRowOrderRecord m_record;
    CExtBarRowOrderRecord* GetRowOrderRecord() override { return &m_record; }
};

} // namespace

// A reset row order record of a tool bar (and of the menu bar, which inherits it, and of any
// bar that hands one out) has no key, no preferred place, no lengths and flag bit 0 set,
// whatever it held; a bar without a record has nothing to reset.
TEST_F(OuterRows, AResetRecordHasNoKeyNoPlaceAndFlagOne)
{
    CExtControlBar plainBar;
    plainBar.ResetRowOrderRecord();
    EXPECT_EQ(nullptr, plainBar.GetRowOrderRecord());
    CExtToolControlBar toolBar;
    CExtMenuControlBar menuBar;
    COuterRowsRecordBar recordBar;
    ASSERT_TRUE(m_frame.AddBar(toolBar, "T", 0x7320, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
    struct Case
    {
        const char* what;
        CExtControlBar* pBar;
    };
    const Case cases[] = {{"tool bar", &toolBar}, {"menu bar", &menuBar}, {"a bar with a record of its own", &recordBar}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (DWORD dwFlags : {0x0u, 0x1u, 0x6u}) {
            CExtBarRowOrderRecord* pRecord = c.pBar->GetRowOrderRecord();
            ASSERT_NE(nullptr, pRecord);
            pRecord->m_nKey = 3;
            pRecord->m_rcPreferred = CRect(10, 0, 90, 24);
            pRecord->m_nPreferredWidth = 80;
            pRecord->m_nPreferredHeight = 24;
            pRecord->m_dwFlags = dwFlags;
            c.pBar->ResetRowOrderRecord();
            EXPECT_EQ(0, pRecord->m_nKey) << dwFlags;
            EXPECT_TRUE(pRecord->m_rcPreferred.IsRectNull()) << dwFlags;
            EXPECT_EQ(0, pRecord->m_nPreferredWidth) << dwFlags;
            EXPECT_EQ(0, pRecord->m_nPreferredHeight) << dwFlags;
            EXPECT_EQ(0x1u, pRecord->m_dwFlags) << dwFlags;
        }
    }
    toolBar.DestroyWindow();
}
