// Tool bars laid out in several rows: a docked bar that lays out in rows (as in customize
// mode, or a menu bar) wraps its buttons into rows (columns when docked at a side) and keeps
// them all visible, with the chevron at the far end; and the row bands of a floating bar,
// which a look paints behind each row and behind the controls standing on it.
#include "toolbar_util.h"

#include <CExtMiniDockFrameWnd.h>

#include <set>
#include <string>

using namespace tbtest;

namespace {

// A tool bar that lays out in rows while docked and switched so, as a bar in customize
// mode does.
class CRowsToolBar : public CExtToolControlBar
{
public:
    bool m_bRows = false;
    bool IsMultiRowLayout() const override
    {
        return m_bRows && m_pDockSite != nullptr && !IsFloating();
    }
};

// The rows are measured in the classic look.
class ToolBarMultiRow : public ToolBarFixtureOf<CRowsToolBar>
{
protected:
    CRuntimeClass* m_pOldTheme = nullptr;

    void SetUp() override
    {
        m_pOldTheme = g_PaintManagerHolder->GetRuntimeClass();
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager)));
        ToolBarFixtureOf<CRowsToolBar>::SetUp();
    }
    void TearDown() override
    {
        ToolBarFixtureOf<CRowsToolBar>::TearDown();
        g_PaintManagerHolder.InstallPaintManagerClass(m_pOldTheme);
    }
    void AddSized(UINT nID, int cx, int cy = 22)
    {
        ASSERT_TRUE(m_bar.InsertButtonObject(-1, nID == 0 ? new CExtBarButton(&m_bar, 0, 0)
                                                          : new CSizedButton(&m_bar, nID, cx, cy),
                                             false));
    }
    void LayOutInRows() { m_bar.m_bRows = true; }
    void Dock(UINT nDockBar)
    {
        m_frame.DockControlBar(&m_bar, nDockBar);
        m_frame.LayoutNow();
    }
    // The wrap flags of the buttons before the chevron, as "0010".
    std::string Wraps()
    {
        const int nType = m_bar.GetLayoutType();
        std::string s;
        for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
            if (!m_bar.IsContentExpandButton(i))
                s += m_bar.GetButton(i)->IsWrap(nType) ? "1" : "0";
        return s;
    }
    CRect Client()
    {
        CRect rc;
        m_bar.GetClientRect(&rc);
        return rc;
    }
};

TEST_F(ToolBarMultiRow, RowsStackDownwardsAndTheChevronStaysAtTheRightEdge)
{
    for (UINT id = 0x8311; id <= 0x8316; ++id)
        AddSized(id, 40);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    Dock(AFX_IDW_DOCKBAR_TOP);
    LayOutInRows();
    // 100 pixels hold two 40-pixel buttons a row.
    EXPECT_EQ(3, m_bar.WrapHorizontal(100, 32767));
    EXPECT_EQ("010100", Wraps());
    m_bar.DoRecalcLayout();

    // The classic look moves the rows one pixel down; rows are 22 high with a gap of 6.
    struct Expect { int nIndex; CRect rc; };
    const Expect expected[] = {
        {0, CRect(0, 1, 40, 23)},   {1, CRect(40, 1, 80, 23)},
        {2, CRect(0, 29, 40, 51)},  {3, CRect(40, 29, 80, 51)},
        {4, CRect(0, 57, 40, 79)},  {5, CRect(40, 57, 80, 79)},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(e.rc, m_bar.GetButtonRect(e.nIndex)) << e.nIndex;
        EXPECT_TRUE(m_bar.GetButton(e.nIndex)->IsVisible()) << e.nIndex;
    }
    // Nothing goes into the chevron's list; it stands over the whole height at the right.
    CExtBarContentExpandButton* pChevron = m_bar.GetContentExpandButton();
    EXPECT_TRUE(pChevron->IsVisible());
    EXPECT_TRUE(pChevron->GetButtons().empty());
    const CRect rcClient = Client();
    EXPECT_EQ(CRect(rcClient.right - 11, 0, rcClient.right, rcClient.bottom), pChevron->GetRect());
}

TEST_F(ToolBarMultiRow, ColumnsOfABarAtTheLeftGrowFromRightToLeft)
{
    for (UINT id = 0x8321; id <= 0x8325; ++id)
        AddSized(id, 23, 22);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    Dock(AFX_IDW_DOCKBAR_LEFT);
    LayOutInRows();
    ASSERT_EQ(1, m_bar.GetLayoutType());
    // The chevron takes 11 pixels of the height: 55 leave room for two buttons a column.
    EXPECT_EQ(3, m_bar.WrapVertical(55));
    EXPECT_EQ("01010", Wraps());
    m_bar.DoRecalcLayout();

    // The classic look moves the columns one pixel left: the first column's right edge is
    // one pixel inside the client's right edge; columns are 23 wide with a gap of 6.
    const int r = Client().right - 1;
    struct Expect { int nIndex; CRect rc; };
    const Expect expected[] = {
        {0, CRect(r - 23, 0, r, 22)},       {1, CRect(r - 23, 22, r, 44)},
        {2, CRect(r - 52, 0, r - 29, 22)},  {3, CRect(r - 52, 22, r - 29, 44)},
        {4, CRect(r - 81, 0, r - 58, 22)},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(e.rc, m_bar.GetButtonRect(e.nIndex)) << e.nIndex;
        EXPECT_TRUE(m_bar.GetButton(e.nIndex)->IsVisible()) << e.nIndex;
    }
    // The chevron lies across the bottom, back in place after the one-pixel move.
    const CRect rcClient = Client();
    EXPECT_EQ(CRect(0, rcClient.bottom - 11, rcClient.right, rcClient.bottom),
              m_bar.GetContentExpandButton()->GetRect());
}

TEST_F(ToolBarMultiRow, TooNarrowAFrameWrapsTheBarInsteadOfHidingButtons)
{
    // Eight 110-pixel buttons do not fit into the 640-pixel frame in one row; five do.
    for (UINT id = 0x8331; id <= 0x8338; ++id)
        AddSized(id, 110);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    Dock(AFX_IDW_DOCKBAR_TOP);
    const CSize sizeOneRow = m_bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_FALSE(m_bar.IsBarWrapped());
    EXPECT_FALSE(m_bar.GetContentExpandButton()->GetButtons().empty());

    LayOutInRows();
    const CSize sizeRows = m_bar.CalcFixedLayout(FALSE, TRUE);
    EXPECT_TRUE(m_bar.IsBarWrapped());
    // Five buttons a row: the second row starts with the sixth button.
    EXPECT_EQ("00001000", Wraps());
    // One more row of 22 pixels and the gap of 6.
    EXPECT_EQ(sizeOneRow.cy + 28, sizeRows.cy);
    EXPECT_LT(sizeRows.cx, 640);

    m_frame.LayoutNow();
    m_bar.DoRecalcLayout();
    EXPECT_TRUE(m_bar.GetContentExpandButton()->GetButtons().empty());
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(m_bar.GetButton(i)->IsVisible()) << i;
    EXPECT_EQ(m_bar.GetButtonRect(0).top + 28, m_bar.GetButtonRect(5).top);
    EXPECT_EQ(m_bar.GetButtonRect(0).left, m_bar.GetButtonRect(5).left);
    // Back to one row.
    m_bar.m_bRows = false;
    EXPECT_EQ(sizeOneRow, m_bar.CalcFixedLayout(FALSE, TRUE));
    EXPECT_FALSE(m_bar.IsBarWrapped());
}

TEST_F(ToolBarMultiRow, TooShortAFrameWrapsABarAtTheSideIntoColumns)
{
    for (UINT id = 0x8391; id <= 0x83A0; ++id)
        AddSized(id, 23, 22);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    Dock(AFX_IDW_DOCKBAR_LEFT);
    // A frame whose client area is 300 pixels high.
    CRect rcFrame, rcFrameClient;
    m_frame.GetWindowRect(&rcFrame);
    m_frame.GetClientRect(&rcFrameClient);
    m_frame.SetWindowPos(nullptr, 0, 0, rcFrame.Width(),
                         rcFrame.Height() - rcFrameClient.Height() + 300,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_frame.LayoutNow();
    const CSize sizeOneColumn = m_bar.CalcFixedLayout(FALSE, FALSE);
    EXPECT_FALSE(m_bar.IsBarWrapped());

    LayOutInRows();
    const CSize sizeColumns = m_bar.CalcFixedLayout(FALSE, FALSE);
    EXPECT_TRUE(m_bar.IsBarWrapped());
    // Columns of 300 - 22 pixels less the chevron's 11 hold twelve 22-pixel buttons.
    EXPECT_EQ("0000000000010000", Wraps());
    // One more column of 23 and the gap of 6.
    EXPECT_EQ(sizeOneColumn.cx + 29, sizeColumns.cx);

    m_frame.LayoutNow();
    m_bar.DoRecalcLayout();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(m_bar.GetButton(i)->IsVisible()) << i;
    // The second column stands left of the first.
    EXPECT_EQ(m_bar.GetButtonRect(0).left - 6, m_bar.GetButtonRect(12).right);
    EXPECT_EQ(m_bar.GetButtonRect(0).top, m_bar.GetButtonRect(12).top);
}

TEST_F(ToolBarMultiRow, WrappingSeparatorBecomesTheGapBetweenRowsAndStopsBeforeTheChevron)
{
    AddSized(0x8341, 40);
    AddSized(0, 6);
    AddSized(0x8342, 40);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    Dock(AFX_IDW_DOCKBAR_TOP);
    LayOutInRows();
    // A frame too narrow for the three buttons and the chevron in one row: the separator
    // ends the first row.
    CRect rcFrame, rcFrameClient;
    m_frame.GetWindowRect(&rcFrame);
    m_frame.GetClientRect(&rcFrameClient);
    m_frame.SetWindowPos(nullptr, 0, 0, rcFrame.Width() - rcFrameClient.Width() + 100,
                         rcFrame.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    m_frame.LayoutNow();
    ASSERT_EQ("010", Wraps());
    ASSERT_TRUE(m_bar.IsBarWrapped());
    const CRect rcFirst = m_bar.GetButtonRect(0);
    ASSERT_EQ(rcFirst.top + 28, m_bar.GetButtonRect(2).top);
    m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    int cx = 0, cy = 0;
    const std::vector<COLORREF> px = ScreenPixels(m_bar.GetSafeHwnd(), cx, cy);
    ASSERT_FALSE(px.empty());
    SaveBmp(px, cx, cy, "toolkit_toolbar_multirow_gap.bmp");
    ASSERT_GE(cy, rcFirst.bottom + 6);
    // The separator is the 6-pixel gap under the first row with a line across it, from 2
    // pixels in at the left to 3 + 2 pixels before the chevron (not on to the bar's end).
    const int xChevron = m_bar.GetContentExpandButton()->GetRect().left;
    auto At = [&](int x, int y) { return px[static_cast<size_t>(y * cx + x)]; };
    const COLORREF clrBack = At(0, rcFirst.bottom);
    auto Column = [&](int x) {
        std::set<COLORREF> s;
        for (int y = rcFirst.bottom; y < rcFirst.bottom + 6; ++y)
            s.insert(At(x, y));
        return s;
    };
    EXPECT_EQ(std::set<COLORREF>{clrBack}, Column(1)) << "left of the line";
    EXPECT_GE(Column(20).size(), 2u) << "the line";
    EXPECT_GE(Column(xChevron - 8).size(), 2u) << "the line near its end";
    for (int x = xChevron - 5; x < xChevron; ++x)
        EXPECT_EQ(std::set<COLORREF>{clrBack}, Column(x)) << "next to the chevron, x " << x;
}

TEST_F(ToolBarMultiRow, InvalidatingAButtonCoversItsCustomizeMarks)
{
    AddSized(0x83B1, 40);
    AddSized(0x83B2, 40);
    AddSized(0x83B3, 40);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    Dock(AFX_IDW_DOCKBAR_TOP);
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    m_frame.LayoutNow();
    m_bar.UpdateWindow();
    auto Invalidated = [&](int nIndex) {
        m_bar.ValidateRect(nullptr);
        m_bar.InvalidateButton(nIndex);
        CRect rc;
        m_bar.GetUpdateRect(&rc, FALSE);
        return rc;
    };
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    auto Expect = [&](int nIndex, int d) {
        CRect rc = m_bar.GetButtonRect(nIndex);
        rc.InflateRect(d, d);
        rc.IntersectRect(rc, rcClient);
        return rc;
    };
    // A plain button: one pixel around it.
    EXPECT_EQ(Expect(1, 1), Invalidated(1));
    // The drop target and the dragged button: the classic look's 6-pixel mark, and a pixel
    // more, around them.
    m_bar.m_pDropTargetButton = m_bar.GetButton(1);
    m_bar.m_nDropSide = -1;
    EXPECT_EQ(Expect(1, 8), Invalidated(1));
    EXPECT_EQ(Expect(2, 1), Invalidated(2));
    m_bar.m_pDropTargetButton = nullptr;
    m_bar.m_nDropSide = 0;
    m_bar.m_pDragButton = m_bar.GetButton(2);
    EXPECT_EQ(Expect(2, 8), Invalidated(2));
    m_bar.m_pDragButton = nullptr;
    m_bar.ValidateRect(nullptr);
}

// A look that paints tool-bar rows as bands and remembers each band it paints.
class CBandPaintManager : public CExtPaintManager
{
public:
    struct Band { int nRow; CRect rc; };
    std::vector<Band>* m_pBands = nullptr;
    bool IsToolBarRowBandPainting(CObject*) override { return true; }
    void PaintToolBarRowBand(CDC& dc, CObject*, int nRow, const RECT& rcBand) override
    {
        if (m_pBands != nullptr)
            m_pBands->push_back({nRow, CRect(rcBand)});
        ::FillRect(dc.GetSafeHdc(), &rcBand, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
};

class ToolBarRowBands : public ToolBarMultiRow
{
protected:
    std::vector<CBandPaintManager::Band> m_bands;
    std::vector<CRect> m_painted;   // bands the looks painted behind a control

    void InstallBandLook()
    {
        CBandPaintManager* pPm = new CBandPaintManager;
        pPm->m_pBands = &m_bands;
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pPm));
    }
    // Two rows of two buttons on a floating bar.
    void FloatInTwoRows()
    {
        for (UINT id = 0x8351; id <= 0x8354; ++id)
            AddSized(id, 40);
        ASSERT_TRUE(m_bar.EnsureContentExpandButton());
        m_bar.FloatBar(200, 200, CBRS_ALIGN_TOP);
        ASSERT_TRUE(m_bar.IsFloating());
        ASSERT_EQ(2, m_bar.WrapHorizontal(80));
        m_bar.DoRecalcLayout();
    }
};

TEST_F(ToolBarRowBands, FloatingBarHasOneBandPerRowOnePixelApart)
{
    FloatInTwoRows();
    InstallBandLook();
    // Installing a look repaints every bar (the bar follows theme changes): only what
    // collecting the bands does counts below.
    m_bands.clear();
    // A floating bar's buttons stand 2 pixels in and 1 down; the second row 22 + 6 lower.
    ASSERT_EQ(CRect(2, 1, 42, 23), m_bar.GetButtonRect(0));
    ASSERT_EQ(CRect(2, 29, 42, 51), m_bar.GetButtonRect(2));
    const CRect rcClient = Client();
    CExtToolControlBar::LAYOUTCACHE cache;
    ASSERT_TRUE(m_bar.RowBands(&cache, nullptr));
    ASSERT_EQ(2u, cache.m_arrBands.size());
    EXPECT_EQ(CRect(0, 0, rcClient.right, 23), CRect(cache.m_arrBands[0]));
    EXPECT_EQ(CRect(0, 24, rcClient.right, 51), CRect(cache.m_arrBands[1]));
    ASSERT_EQ(2u, cache.m_arrRows.size());
    EXPECT_EQ(1, cache.m_arrRows[0]);   // the button that ends the first row
    EXPECT_EQ(5, cache.m_arrRows[1]);   // the button count, chevron included
    EXPECT_TRUE(m_bands.empty()) << "collecting paints nothing";

    // Painting the bar paints the same bands.
    ::ShowWindow(m_bar.GetParentFrame()->GetSafeHwnd(), SW_SHOWNA);
    m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ASSERT_EQ(2u, m_bands.size());
    EXPECT_EQ(1, m_bands[0].nRow);
    EXPECT_EQ(CRect(0, 0, rcClient.right, 23), m_bands[0].rc);
    EXPECT_EQ(5, m_bands[1].nRow);
    EXPECT_EQ(CRect(0, 24, rcClient.right, 51), m_bands[1].rc);
}

TEST_F(ToolBarRowBands, ALookWithoutBandsCollectsNothing)
{
    FloatInTwoRows();
    CExtToolControlBar::LAYOUTCACHE cache;
    EXPECT_FALSE(m_bar.RowBands(&cache, nullptr));
    EXPECT_TRUE(cache.m_arrBands.empty());
}

TEST_F(ToolBarRowBands, BarDockedAtTheLeftIsOneBand)
{
    for (UINT id = 0x8361; id <= 0x8364; ++id)
        AddSized(id, 23);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    Dock(AFX_IDW_DOCKBAR_LEFT);
    LayOutInRows();
    m_bar.WrapVertical(55);
    m_bar.DoRecalcLayout();
    InstallBandLook();
    CExtToolControlBar::LAYOUTCACHE cache;
    ASSERT_TRUE(m_bar.RowBands(&cache, nullptr));
    ASSERT_EQ(1u, cache.m_arrBands.size());
    EXPECT_EQ(5, cache.m_arrRows[0]);
}

TEST_F(ToolBarRowBands, ControlOnAFloatingBarFindsTheBandsBehindIt)
{
    FloatInTwoRows();
    InstallBandLook();
    // A control of the second row, as a combo box on the bar would be.
    const CRect rcCtrl(52, 30, 92, 50);
    CWnd ctrl;
    ASSERT_TRUE(ctrl.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, rcCtrl, &m_bar, 0x8399));

    CExtToolControlBar::LAYOUTCACHE cache;
    ASSERT_TRUE(CExtToolControlBar::CalcLayoutRows(cache, ctrl.GetSafeHwnd()));
    EXPECT_EQ(&m_bar, cache.m_pBar);
    EXPECT_EQ(m_bar.GetParentFrame(), static_cast<CFrameWnd*>(cache.m_pMiniFrame));
    EXPECT_EQ(ctrl.GetSafeHwnd(), cache.m_hWnd);
    ASSERT_EQ(2u, cache.m_arrBands.size());
    const int r = Client().right;
    CExtToolControlBar::LayoutCacheToClient(cache);
    EXPECT_EQ(CRect(-52, -30, r - 52, 23 - 30), CRect(cache.m_arrBands[0]));
    EXPECT_EQ(CRect(-52, 24 - 30, r - 52, 51 - 30), CRect(cache.m_arrBands[1]));

    // The look's query answers the same bands; in window coordinates too.
    std::vector<RECT> arrBands;
    ASSERT_TRUE(m_bar.PmCalcChildRowBands(ctrl.GetSafeHwnd(), false, arrBands));
    ASSERT_EQ(2u, arrBands.size());
    EXPECT_EQ(CRect(-52, 24 - 30, r - 52, 51 - 30), CRect(arrBands[1]));

    // The bar itself, a window that is not on a bar, and nothing at all find no rows.
    EXPECT_FALSE(CExtToolControlBar::CalcLayoutRows(cache, m_bar.GetSafeHwnd()));
    EXPECT_FALSE(CExtToolControlBar::CalcLayoutRows(cache, m_frame.GetSafeHwnd()));
    EXPECT_FALSE(CExtToolControlBar::CalcLayoutRows(cache, nullptr));
    EXPECT_TRUE(cache.m_arrBands.empty());
    EXPECT_EQ(nullptr, cache.m_pBar);
    ctrl.DestroyWindow();
}

TEST_F(ToolBarRowBands, ControlOnADockedBarFindsNoRows)
{
    AddSized(0x8371, 40);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    Dock(AFX_IDW_DOCKBAR_TOP);
    InstallBandLook();
    CWnd ctrl;
    ASSERT_TRUE(ctrl.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(2, 2, 30, 20), &m_bar, 0x8398));
    CExtToolControlBar::LAYOUTCACHE cache;
    EXPECT_FALSE(CExtToolControlBar::CalcLayoutRows(cache, ctrl.GetSafeHwnd()));
    std::vector<RECT> arrBands;
    EXPECT_FALSE(m_bar.PmCalcChildRowBands(ctrl.GetSafeHwnd(), true, arrBands));
    ctrl.DestroyWindow();
}

// The Office 2003 look (and the native XP look under visual styles), with row bands on, paint the bands of a floating bar
// behind a control on it, in the control's coordinates, with their tool-bar child painter;
// behind a control on a docked bar they paint the bar's background as before.
template <class TLook>
class CBandLookOf : public TLook
{
public:
    std::vector<CRect>* m_pPainted = nullptr;
    bool IsToolBarRowBandPainting(CObject*) override { return true; }
    bool ShouldInheritBackground(CObject*, LPARAM) override { return true; }
    void PaintToolbarChildBackground(CDC& dc, CObject*, CObject*, const RECT& rc) override
    {
        if (m_pPainted != nullptr)
            m_pPainted->push_back(CRect(rc));
        HBRUSH hBrush = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
    }
};

TEST_F(ToolBarRowBands, LooksPaintTheRowBandsBehindAControlOnAFloatingBar)
{
    FloatInTwoRows();
    const int r = Client().right;
    // A control with a 1-pixel border in the second row: its client area starts one pixel
    // further in than its window.
    CWnd ctrl;
    ASSERT_TRUE(ctrl.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                              CRect(52, 30, 92, 50), &m_bar, 0x8397));
    // (The native XP look does the same while the visual styles are on.)
    struct Case {
        const char* strLook;
        std::function<CExtPaintManager*(std::vector<CRect>*)> make;
    };
    const Case cases[] = {
        {"office2003", [](std::vector<CRect>* p) {
             auto* pm = new CBandLookOf<CExtPaintManagerOffice2003>;
             pm->m_pPainted = p;
             return static_cast<CExtPaintManager*>(pm);
         }},
    };
    std::vector<CRect>& painted = m_painted;
    for (const Case& c : cases) {
        painted.clear();
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(c.make(&painted))) << c.strLook;
        CClientDC dcScreen(&ctrl);
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(&dcScreen, 40, 20);
        CBitmap* pOld = dc.SelectObject(&bmp);
        EXPECT_TRUE(g_PaintManagerHolder->PaintDockBarBackground(true, dc, &ctrl)) << c.strLook;
        // Client coordinates of the control: its client area is at (53, 31) of the bar.
        const std::vector<CRect> expectClient = {CRect(-53, -31, r - 53, 23 - 31),
                                                 CRect(-53, 24 - 31, r - 53, 51 - 31)};
        EXPECT_EQ(expectClient, painted) << c.strLook;
        EXPECT_EQ(RGB(255, 0, 255), dc.GetPixel(5, 5)) << c.strLook;
        painted.clear();
        EXPECT_TRUE(g_PaintManagerHolder->PaintDockBarBackground(false, dc, &ctrl)) << c.strLook;
        const std::vector<CRect> expectWindow = {CRect(-52, -30, r - 52, 23 - 30),
                                                 CRect(-52, 24 - 30, r - 52, 51 - 30)};
        EXPECT_EQ(expectWindow, painted) << c.strLook;
        dc.SelectObject(pOld);
    }
    ctrl.DestroyWindow();
}

TEST_F(ToolBarRowBands, BehindAControlOnADockedBarTheLookPaintsNoBands)
{
    AddSized(0x8381, 40);
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    Dock(AFX_IDW_DOCKBAR_TOP);
    CWnd ctrl;
    ASSERT_TRUE(ctrl.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(2, 2, 30, 20), &m_bar, 0x8396));
    std::vector<CRect>& painted = m_painted;
    auto* pm = new CBandLookOf<CExtPaintManagerOffice2003>;
    pm->m_pPainted = &painted;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pm));
    CClientDC dcScreen(&ctrl);
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dcScreen, 28, 18);
    CBitmap* pOld = dc.SelectObject(&bmp);
    // The docked bar's gradient is painted instead.
    EXPECT_TRUE(g_PaintManagerHolder->PaintDockBarBackground(true, dc, &ctrl));
    EXPECT_TRUE(painted.empty());
    EXPECT_NE(RGB(255, 0, 255), dc.GetPixel(5, 5));
    dc.SelectObject(pOld);
    ctrl.DestroyWindow();
}

} // namespace
