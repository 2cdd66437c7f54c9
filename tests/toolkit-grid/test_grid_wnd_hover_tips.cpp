// The grid window under a real pointer: the cells it passes get their enter, leave and
// move-within notices, and the cell under the pointer shows its tip in the shared tip window
// or, as the hover notice's answer, its own tip in the grid's own tip window.
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridWnd.h>
#include <CExtPopupMenuTipWnd.h>
#include <CExtPopupMenuWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_hoverNotices;

// A text cell that writes down its hover notices ("enter A", "leave A", "within A") and
// answers "Tipp " and its text as its tool tip.
class CGridHoverNoticeCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CGridHoverNoticeCell)
public:
    explicit CGridHoverNoticeCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    void OnHoverChanged(CExtGridBaseWnd&, const CExtGridHitTestRecord&, bool bEntering, bool bLeaving) override
    {
        CString strText;
        TextGet(strText);
        g_hoverNotices.push_back(std::string(bEntering ? "enter " : bLeaving ? "leave " : "within ")
                                 + (LPCSTR)strText);
    }
    // The cell's own tip (the base cell keeps none).
    LPCSTR TipTextGet() const override { return m_strTip.IsEmpty() ? nullptr : (LPCSTR)m_strTip; }
    void TipTextSet(LPCSTR lpszTip) override { m_strTip = lpszTip != nullptr ? lpszTip : ""; }
    CString m_strTip;
    void GetToolTipText(CExtGridBaseWnd&, const CExtGridHitTestRecord&, CString& strText) const override
    {
        TextGet(strText);
        strText = "Tipp " + strText;
    }
};
IMPLEMENT_DYNCREATE(CGridHoverNoticeCell, CGridTestTextCell)

class GridHoverTipsWnd : public CExtGridWnd
{
public:
    POINT m_ptLastMove = {-100, -100};
    void TipStylesSet(INT nShared, INT nOwn)
    {
        m_nTipStyleShared = nShared;
        m_nTipStyleOwn = nOwn;
    }
    CExtPopupMenuTipWnd& OwnTip() { return m_wndTip; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CExtGridWnd::WindowProc(message, wParam, lParam);
        if (message == WM_MOUSEMOVE)
            m_ptLastMove = POINT{(short)LOWORD(lParam), (short)HIWORD(lParam)};
        return lResult;
    }
};

// Three columns of 100 and two rows of 20 with the texts A B C / D E F in a grid of 400 x 200
// at the host's client origin: cell (c, r) spans x 100c..100c+99, y 20r..20r+19.
struct HoverTipsFixture
{
    PaintManagerScope pm;
    gridtest::Host host;
    GridHoverTipsWnd grid;
    HoverTipsFixture() { g_hoverNotices.clear(); }
    ~HoverTipsFixture()
    {
        if (::GetCapture() == grid.m_hWnd && grid.m_hWnd != nullptr)
            ::ReleaseCapture();
        if (grid.m_hWnd != nullptr)
            grid.DestroyWindow();
        CExtPopupMenuTipWnd& shared = CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
        if (shared.GetSafeHwnd() != nullptr)
            shared.Hide();
    }
    bool Open(DWORD dwStyleEx, DWORD dwStyleDnD = 0)
    {
        if (!host.OpenWith(grid, 400, 200, 0x0A))
            return false;
        grid.DefaultColumnWidthSet(100, false);
        grid.DefaultRowHeightSet(20, false);
        if (!grid.ColumnInsert(0, 3, false) || !grid.RowInsert(0, 2, false))
            return false;
        const char* const texts[] = {"A", "B", "C", "D", "E", "F"};
        for (LONG n = 0; n < 6; ++n)
        {
            CExtGridCell* pCell = grid.GetCell(n % 3, n / 3, 0, 0, RUNTIME_CLASS(CGridHoverNoticeCell));
            if (pCell == nullptr)
                return false;
            pCell->TextSet(texts[n]);
        }
        grid.ModifyScrollItemStyleEx(dwStyleEx, 0, false);
        grid.ModifyGridStyleDnD(dwStyleDnD, 0, false);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        if (!gridtest::Activate(host))
            return false;
        // The pointer starts in the grid below its cells, wherever the last test left it: the
        // grid may have come up under the pointer and a cell there heard it. First off the grid
        // (so that the next move is one), then into the empty part of the grid; once the grid has
        // handled that move, whatever the cells heard before it is forgotten.
        POINT ptAway = POINT{500, 300};
        host.ClientToScreen(&ptAway);
        if (!telvtest::MoveMouse(ptAway) || !MoveTo(POINT{350, 150}))
            return false;
        g_hoverNotices.clear();
        return true;
    }
    // A real move to the client point; true once the window has handled a move there.
    bool MoveTo(POINT pt)
    {
        POINT ptScreen = pt;
        grid.ClientToScreen(&ptScreen);
        return telvtest::MoveMouse(ptScreen) && gridtest::Wait([&] {
                   return grid.m_ptLastMove.x == pt.x && grid.m_ptLastMove.y == pt.y;
               });
    }
};

// The enter and leave notices in order (moves within a cell come with every mouse message and
// are left out).
std::string HoverNoticesJoined()
{
    std::string s;
    for (const std::string& notice : g_hoverNotices)
        if (notice.compare(0, 7, "within ") != 0)
            s += (s.empty() ? "" : ", ") + notice;
    return s;
}

bool HoverNoticeHeard(const std::string& notice)
{
    for (const std::string& n : g_hoverNotices)
        if (n == notice)
            return true;
    return false;
}
} // namespace

// Hover highlighting of inner cells (extended style bit 0): the pointer goes onto A, within A,
// onto B and out of the grid; each cell hears of it in that order.
TEST(GridWndHoverTips, TheCellsHearThePointerEnterMoveWithinAndLeave)
{
    HoverTipsFixture f;
    ASSERT_TRUE(f.Open(0x1));
    struct Step
    {
        POINT pt;
        const char* szNotices;
        const char* szWithin; // a move-within notice this move must bring (or null)
    };
    const Step steps[] = {
        {{30, 10}, "enter A", nullptr},
        {{60, 12}, "enter A", "within A"},
        {{150, 10}, "enter A, leave A, enter B", nullptr},
        {{150, 30}, "enter A, leave A, enter B, leave B, enter E", nullptr},
    };
    for (const Step& step : steps)
    {
        ASSERT_TRUE(f.MoveTo(step.pt)) << step.szNotices;
        EXPECT_TRUE(gridtest::Wait([&] { return HoverNoticesJoined() == step.szNotices; }))
            << "after the move to " << step.pt.x << "," << step.pt.y << ": " << HoverNoticesJoined();
        if (step.szWithin != nullptr)
            EXPECT_TRUE(gridtest::Wait([&] { return HoverNoticeHeard(step.szWithin); })) << step.szWithin;
    }
    // Out of the grid (the grid holds the capture while it highlights a cell).
    POINT ptOut = {450, 100};
    f.host.ClientToScreen(&ptOut);
    ASSERT_TRUE(telvtest::MoveMouse(ptOut));
    EXPECT_TRUE(gridtest::Wait([&] {
        return HoverNoticesJoined() == "enter A, leave A, enter B, leave B, enter E, leave E";
    })) << HoverNoticesJoined();
}

// With the immediate tip of inner cells (extended style bit 24) and a shared tip style the cell's
// tool tip shows in the shared tip window; moving on to the next cell shows that cell's tip.
TEST(GridWndHoverTips, TheSharedTipShowsTheToolTipOfTheCellUnderThePointer)
{
    HoverTipsFixture f;
    ASSERT_TRUE(f.Open(0x1000000));
    CExtPopupMenuTipWnd& shared = CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
    const struct
    {
        POINT pt;
        const char* szTip;
    } cases[] = {{{150, 10}, "Tipp B"}, {{250, 30}, "Tipp F"}};
    for (const auto& c : cases)
    {
        ASSERT_TRUE(f.MoveTo(c.pt)) << c.szTip;
        // The tip window is made for the grid (owned by its top-level window) with the cell's text; showing it after its own
        // delay is the tip window's business.
        EXPECT_TRUE(gridtest::Wait([&] {
            return shared.GetSafeHwnd() != nullptr && shared.GetText() == c.szTip
                   && ::GetWindow(shared.GetSafeHwnd(), GW_OWNER) == f.host.m_hWnd;
        })) << c.szTip << ": the tip says \"" << (LPCSTR)shared.GetText() << "\"";
    }
}

// The hover notice of inner cells (style word 3 bit 3) answers with the cell's own tip, shown in
// the grid's own tip window while that window has a style.
TEST(GridWndHoverTips, TheHoverNoticeShowsTheCellsOwnTip)
{
    HoverTipsFixture f;
    // Bit 16 asks for tips over left headers: hover tips are handled, inner cells tip nothing.
    ASSERT_TRUE(f.Open(0x10000, 0x8));
    f.grid.TipStylesSet(0, 6);
    CExtGridCell* pCell = f.grid.GetCell(1, 1);
    ASSERT_NE(pCell, nullptr);
    pCell->TipTextSet("Eigener Tipp");
    ASSERT_TRUE(f.MoveTo(POINT{150, 30}));
    CExtPopupMenuTipWnd& own = f.grid.OwnTip();
    EXPECT_TRUE(gridtest::Wait([&] {
        return own.GetSafeHwnd() != nullptr && own.GetText() == "Eigener Tipp"
               && ::GetWindow(own.GetSafeHwnd(), GW_OWNER) == f.host.m_hWnd;
    })) << "the own tip says \"" << (LPCSTR)own.GetText() << "\"";
}

// The shared tip comes up by itself after its delay while the pointer rests on the cell, below
// the cell under the pointer.
TEST(GridWndHoverTips, TheSharedTipComesUpBelowTheCellUnderThePointer)
{
    HoverTipsFixture f;
    ASSERT_TRUE(f.Open(0x1000000));
    CExtPopupMenuTipWnd& shared = CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
    ASSERT_TRUE(f.MoveTo(POINT{150, 10}));
    ASSERT_TRUE(gridtest::Wait([&] { return shared.GetSafeHwnd() != nullptr && shared.GetText() == "Tipp B"; }));
    EXPECT_TRUE(gridtest::Wait([&] { return ::IsWindowVisible(shared.GetSafeHwnd()) != FALSE; }))
        << "the shared tip stayed hidden";
    // The cell under the pointer is the one of the first row (20 pixels high) whose tip is B.
    POINT ptCellBottom = POINT{150, 20};
    f.grid.ClientToScreen(&ptCellBottom);
    RECT rcTip = {};
    ASSERT_TRUE(::GetWindowRect(shared.GetSafeHwnd(), &rcTip));
    EXPECT_GE(rcTip.top, ptCellBottom.y);
    EXPECT_LT(rcTip.left, rcTip.right);
}
