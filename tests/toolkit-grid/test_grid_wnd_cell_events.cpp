// The grid window's own reactions to clicks with real input: a double click on a header
// separator fits the column before it, a click or double click starts editing as style word 1
// says, and with GGSX_FILL_WIDTH the last column has no right edge in the header row.
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// A header text cell that keeps the width of its column.
class CGridEventsHeaderCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CGridEventsHeaderCell)
public:
    explicit CGridEventsHeaderCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    void Assign(const CExtGridCell& other) override
    {
        CGridTestTextCell::Assign(other);
        if (const auto* p = DYNAMIC_DOWNCAST(CGridEventsHeaderCell, const_cast<CExtGridCell*>(&other)))
            m_nExtent = p->m_nExtent;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool ExtentAccess(INT* pValue, bool bGet, INT nType) override
    {
        INT nLimit = nType < 0 ? 0 : 32767;
        INT& n = nType == 0 ? m_nExtent : nLimit;
        if (bGet)
            *pValue = n;
        else if (nType == 0)
            n = *pValue;
        return true;
    }
    INT m_nExtent = 150;
};
IMPLEMENT_DYNCREATE(CGridEventsHeaderCell, CGridTestTextCell)

// Counts the left presses the window has handled and keeps what the window answered to each
// double click.
class GridEventsWnd : public CExtGridWnd
{
public:
    int m_nPresses = 0;
    std::vector<bool> m_doubleClickAnswers;
    bool OnMouseClickEvent(UINT nButton, INT nEvent, UINT nKeyFlags, POINT pt) override
    {
        const bool bResult = CExtGridWnd::OnMouseClickEvent(nButton, nEvent, nKeyFlags, pt);
        if (nButton == 1 && nEvent == 2)
            m_doubleClickAnswers.push_back(bResult);
        return bResult;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const LRESULT lResult = CExtGridWnd::WindowProc(message, wParam, lParam);
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
            ++m_nPresses;
        return lResult;
    }
};

// Modifiers down, the button events, modifiers up, in one go through the input queue.
bool CellEventsSend(const std::vector<WORD>& modifiers, const std::vector<DWORD>& buttons)
{
    std::vector<INPUT> in;
    auto key = [&](WORD vk, DWORD dwFlags) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.dwFlags = dwFlags;
        in.push_back(i);
    };
    for (WORD vk : modifiers)
        key(vk, 0);
    for (DWORD dwFlags : buttons)
    {
        INPUT i = {};
        i.type = INPUT_MOUSE;
        i.mi.dwFlags = dwFlags;
        in.push_back(i);
    }
    for (WORD vk : modifiers)
        key(vk, KEYEVENTF_KEYUP);
    return ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) == in.size();
}

// Four columns 150 pixels wide (their widths in the header cells) under a top header row of 22
// pixels; three data rows of text. The grid's font is 15 pixels of Tahoma.
struct CellEventsFixture
{
    gridtest::Host host;
    GridEventsWnd grid;
    HFONT m_hFont = nullptr;
    std::vector<CExtGridCell*> headers;
    ~CellEventsFixture()
    {
        if (grid.m_hWnd != nullptr)
            grid.DestroyWindow();
        if (m_hFont != nullptr)
            ::DeleteObject(m_hFont);
    }
    bool Open(INT nColumnWidth = 150, DWORD dwScrollItemStyle = 0x0A | 0x1000)
    {
        if (!host.OpenWith(grid, 560, 200, dwScrollItemStyle, 0, 600, 300))
            return false;
        LOGFONTA lf = {};
        lf.lfHeight = -15;
        std::strcpy(lf.lfFaceName, "Tahoma");
        m_hFont = ::CreateFontIndirectA(&lf);
        grid.SendMessage(WM_SETFONT, (WPARAM)m_hFont, FALSE);
        grid.DefaultRowHeightSet(20, false);
        grid.OuterRowHeightSet(true, 0, 22);
        if (!grid.ColumnInsert(0, 4, false) || !grid.RowInsert(0, 3, false))
            return false;
        grid.OuterRowCountTopSet(1, false);
        const char* const titles[] = {"Nr", "Messwert", "Einheit", "Bemerkung"};
        for (LONG nCol = 0; nCol < 4; ++nCol)
        {
            CExtGridCell* pHeader = grid.GetCell(nCol, 0, 0, -1, RUNTIME_CLASS(CGridEventsHeaderCell));
            if (pHeader == nullptr)
                return false;
            pHeader->TextSet(titles[nCol]);
            INT nWidth = nColumnWidth;
            pHeader->ExtentAccess(&nWidth, false, 0);
            headers.push_back(pHeader);
            for (LONG nRow = 0; nRow < 3; ++nRow)
            {
                CExtGridCell* pCell = grid.GetCell(nCol, nRow, 0, 0, RUNTIME_CLASS(CGridTestTextCell));
                if (pCell == nullptr)
                    return false;
                pCell->TextSet("abc");
            }
        }
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        return gridtest::Activate(host);
    }
    RECT Cell(LONG nCol, LONG nRow, INT nRowType)
    {
        RECT rcWhole = {}, rcCell = {};
        grid.CellRectGet(nCol, nRow, 0, nRowType, rcWhole, rcCell);
        return rcCell;
    }
    INT Width(LONG nCol)
    {
        INT nBefore = 0, nAfter = 0;
        return grid.ColumnExtentGet(nCol, nBefore, nAfter);
    }
    // The text's width in the grid's font, from the system.
    LONG TextWidth(const char* szText)
    {
        HDC hDC = ::GetDC(grid.m_hWnd);
        HGDIOBJ hOld = ::SelectObject(hDC, m_hFont);
        SIZE sz = {};
        ::GetTextExtentPoint32A(hDC, szText, (int)std::strlen(szText), &sz);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(grid.m_hWnd, hDC);
        return sz.cx;
    }
    // Button events at a client point; true once the window has handled nPresses more presses.
    bool Send(POINT ptClient, const std::vector<WORD>& modifiers, const std::vector<DWORD>& buttons, int nPresses)
    {
        const int nBefore = grid.m_nPresses;
        POINT pt = ptClient;
        grid.ClientToScreen(&pt);
        return telvtest::MoveMouse(pt) && CellEventsSend(modifiers, buttons)
               && gridtest::Wait([&] { return grid.m_nPresses >= nBefore + nPresses; });
    }
    bool EditorOpen() const
    {
        return grid.m_hWndInplaceEditor != nullptr && ::IsWindow(grid.m_hWndInplaceEditor)
               && ::IsWindowVisible(grid.m_hWndInplaceEditor);
    }
};

const std::vector<DWORD> g_click = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP};
const std::vector<DWORD> g_doubleClick = {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN,
                                          MOUSEEVENTF_LEFTUP};
} // namespace

// A double click on the separator between the headers of columns 2 and 3, in the left edge zone
// of column 3's header or the right one of column 2's: which column changed its width and what
// the window answered. Editing by double click is off, so that only the separator can consume it.
TEST(GridWndCellEvents, SeparatorDoubleClickTable)
{
    struct Case
    {
        const char* name;
        DWORD dwGridStyleEx;
        bool bLeftZoneOfColumn3;
        bool bFitted;   // column 2 fitted to its header text
        bool bConsumed; // the double click went no further
    };
    const Case cases[] = {
        {"left zone of column 3: column 2 fitted", 0x4000 | 0x100000, true, true, true},
        {"right zone of column 2: column 2 fitted", 0x4000 | 0x100000, false, true, true},
        {"fit bit without a measure bit: consumed, unchanged", 0x4000, true, false, true},
        {"only the inner rows' fit bit: not on a header", 0x8000 | 0x100000, true, false, false},
        {"no fit bit", 0x100000, true, false, false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CellEventsFixture f;
        ASSERT_TRUE(f.Open());
        f.grid.ModifyGridStyle(0, 0x80000 | 0x800000, false);
        f.grid.ModifyGridStyleEx(c.dwGridStyleEx, 0, false);
        const RECT rc2 = f.Cell(2, 0, -1), rc3 = f.Cell(3, 0, -1);
        const POINT pt = {c.bLeftZoneOfColumn3 ? rc3.left + 1 : rc2.right - 2, (rc3.top + rc3.bottom) / 2};
        CExtGridHitTestRecord ht(pt);
        f.grid.HitTest(ht);
        ASSERT_EQ(c.bLeftZoneOfColumn3 ? 3 : 2, ht.m_nColNo);
        ASSERT_NE(0u, ht.m_dwAreaFlags & (c.bLeftZoneOfColumn3 ? 0x40u : 0x80u));
        ASSERT_TRUE(f.Send(pt, {}, g_doubleClick, 2));
        ASSERT_EQ(1u, f.grid.m_doubleClickAnswers.size());
        EXPECT_EQ(c.bConsumed, f.grid.m_doubleClickAnswers[0]);
        const INT nWidth2 = f.Width(2);
        if (c.bFitted)
        {
            EXPECT_GE(nWidth2, f.TextWidth("Einheit"));
            EXPECT_LT(nWidth2, 150);
        }
        else
            EXPECT_EQ(150, nWidth2);
        for (LONG nCol : {0, 1, 3})
            EXPECT_EQ(150, f.Width(nCol)) << "column " << nCol;
    }
}

// Clicks on the data cell (2, 1) with the focus on (0, 0): whether an editor is open after each
// step, by the editing bits of style word 1.
TEST(GridWndCellEvents, EditingByClickTable)
{
    struct Step
    {
        std::vector<WORD> modifiers;
        bool bDouble;
        bool bEditor; // open afterwards
    };
    struct Case
    {
        const char* name;
        DWORD dwEditBits; // of 0x20000 on click, 0x40000 focused only, 0x80000 on double click
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"on click, focused only: the first click focuses, the second edits", 0x20000 | 0x40000,
         {{{}, false, false}, {{}, false, true}}},
        {"on click: the first click edits", 0x20000, {{{}, false, true}}},
        {"on click with Shift: no plain press, no editor", 0x20000, {{{VK_SHIFT}, false, false}}},
        {"no editing bit: two clicks, no editor", 0, {{{}, false, false}, {{}, false, false}}},
        {"on double click: edits", 0x80000, {{{}, true, true}}},
        {"on double click with Ctrl: never edits", 0x80000, {{{VK_CONTROL}, true, false}}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CellEventsFixture f;
        ASSERT_TRUE(f.Open());
        f.grid.ModifyGridStyle(c.dwEditBits, 0xE0000 & ~c.dwEditBits, false);
        f.grid.FocusSet(POINT{0, 0}, false, false, true, true);
        const RECT rc = f.Cell(2, 1, 0);
        // A click that edits returns only when the editing is over: the clicks come from a
        // worker, which looks at the grid once each click has been taken in.
        std::vector<bool> editorOpen(c.steps.size(), false);
        std::vector<LONG> focusColumn(c.steps.size(), -1);
        telvtest::EditingScript run(f.grid.m_hWnd, [&] { return f.grid.m_hWndInplaceEditor; });
        run.Start([&] {
            for (size_t i = 0; i < c.steps.size(); ++i)
            {
                // Each step a little further right: presses at one point would count as double clicks.
                POINT pt = {rc.left + 20 + 8 * (LONG)i, (rc.top + rc.bottom) / 2};
                ::ClientToScreen(f.grid.m_hWnd, &pt);
                const Step& s = c.steps[i];
                EXPECT_TRUE(telvtest::MoveMouse(pt)) << "step " << i;
                EXPECT_TRUE(CellEventsSend(s.modifiers, s.bDouble ? g_doubleClick : g_click)) << "step " << i;
                EXPECT_TRUE(run.Sync()) << "step " << i;
                editorOpen[i] = f.EditorOpen();
                focusColumn[i] = f.grid.FocusGet().x;
            }
            if (const HWND hEditor = f.grid.m_hWndInplaceEditor)
                run.OnGui([&] { ::DestroyWindow(hEditor); });
        });
        EXPECT_TRUE(run.Finish());
        for (size_t i = 0; i < c.steps.size(); ++i)
        {
            EXPECT_EQ(c.steps[i].bEditor, editorOpen[i]) << "step " << i;
            if (!c.steps[i].bEditor)
                EXPECT_EQ(2, focusColumn[i]) << "step " << i;
        }
    }
}

// The right edge zone of the header cells in the last column and before it, with and without
// GGSX_FILL_WIDTH (which counts only without horizontal scrolling); the data cells keep their
// edges.
TEST(GridWndCellEvents, FillWidthLeavesTheLastHeaderWithoutARightEdgeTable)
{
    struct Case
    {
        const char* name;
        bool bFillWidth;
        LONG nCol;
        INT nRowType;
        bool bRightEdge;
    };
    const Case cases[] = {
        {"last header, fill width", true, 3, -1, false},
        {"last header, no fill", false, 3, -1, true},
        {"header before the last, fill width", true, 2, -1, true},
        {"last data cell, fill width", true, 3, 0, true},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CellEventsFixture f;
        // The four columns leave room on the right; no horizontal scrolling (mode 0).
        ASSERT_TRUE(f.Open(100, 0x08 | 0x1000));
        f.grid.ModifyGridStyleEx(c.bFillWidth ? CExtGridWnd::GGSX_FILL_WIDTH : 0, 0, false);
        f.grid.RecalcScrollLayout();
        const RECT rc = f.Cell(c.nCol, 0, c.nRowType);
        ASSERT_FALSE(::IsRectEmpty(&rc));
        CExtGridHitTestRecord ht(POINT{rc.right - 1, (rc.top + rc.bottom) / 2});
        f.grid.HitTest(ht);
        ASSERT_EQ(c.nCol, ht.m_nColNo) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom << " flags "
                                       << std::hex << ht.m_dwAreaFlags;
        EXPECT_EQ(c.bRightEdge, (ht.m_dwAreaFlags & 0x80) != 0);
    }
}

// A double click on the separator after column 2's header with the inner-cell measure bit:
// the widest data text of column 2 lies in row 40, far out of view. With the visible-only bit
// (18) only the rows in view are measured, so the column becomes narrower than that text.
TEST(GridWndCellEvents, TheVisibleOnlyBitFitsToTheRowsInViewTable)
{
    struct Case
    {
        const char* name;
        DWORD dwVisibleOnly;
        bool bWideEnoughForRow40;
    };
    const char* const szLong = "Eine ausgesprochen lange Bemerkung";
    const Case cases[] = {
        {"every row measured", 0, true},
        {"only the rows in view", CExtGridWnd::GGSX_FIT_COLUMN_VISIBLE_ONLY, false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CellEventsFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_TRUE(f.grid.RowInsert(3, 40, false));
        CExtGridCell* pFar = f.grid.GetCell(2, 40, 0, 0, RUNTIME_CLASS(CGridTestTextCell));
        ASSERT_NE(nullptr, pFar);
        pFar->TextSet(szLong);
        f.grid.RecalcScrollLayout();
        f.grid.UpdateWindow();
        ASSERT_LT(f.grid.CalcVisibleRange().bottom, 40);
        f.grid.ModifyGridStyle(0, 0x80000 | 0x800000, false);
        f.grid.ModifyGridStyleEx(0x4000 | 0x200000 | c.dwVisibleOnly, 0, false);
        const RECT rc2 = f.Cell(2, 0, -1);
        const POINT pt = {rc2.right - 2, (rc2.top + rc2.bottom) / 2};
        ASSERT_TRUE(f.Send(pt, {}, g_doubleClick, 2));
        ASSERT_EQ(1u, f.grid.m_doubleClickAnswers.size());
        EXPECT_TRUE(f.grid.m_doubleClickAnswers[0]);
        const INT nWidth2 = f.Width(2);
        EXPECT_NE(150, nWidth2);
        EXPECT_GE(nWidth2, f.TextWidth("abc"));
        EXPECT_EQ(c.bWideEnoughForRow40, nWidth2 >= f.TextWidth(szLong)) << "width " << nWidth2;
    }
}
