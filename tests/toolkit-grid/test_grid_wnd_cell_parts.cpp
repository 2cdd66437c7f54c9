// The rectangles of a cell's parts as the grid window reports them, and what the cells ask the
// grid while they paint: the order of the questions and what the grid's answers change on the
// screen.
#include "GridTestWindows.h"

#include <CExtGridCell.h>
#include <CExtGridWnd.h>
#include <EditingScript.h>
#include <PaintManagerScope.h>
#include <PaintTestSupport.h>
#include <RectText.h>
#include <ScreenCapture.h>
#include <TestPaths.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <string>
#include <vector>

// A cell whose parts have the sizes the test gives it; it writes down where its layout started
// and with which sizes. As the header cell of a column or row it gives the extent and the extra
// space before and after the content.
class CGridPartsTestCell : public CExtGridCell
{
    DECLARE_DYNCREATE(CGridPartsTestCell)
public:
    explicit CGridPartsTestCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    void TextGet(CString& strText) const override { strText = m_strText; }
    void TextSet(LPCSTR lpszText = nullptr, bool = false) override
    {
        m_strText = lpszText != nullptr ? lpszText : "";
        ModifyStyleEx(0, 0x80);
    }
    CSize IconSizeGet() const override { return m_szIcon; }
    COLORREF TextColorGet(INT nIndex) const override { return nIndex == 0 ? m_clrOwnText : COLORREF(-1); }
    CSize MeasureCheckBox(bool, bool, bool, CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD,
                          DWORD) const override
    {
        return (GetStyle() & 0x30000) != 0 ? m_szCheck : CSize(0, 0);
    }
    INT MeasureButtonWidth(INT nButtonType, CExtGridBaseWnd&, CDC&, LONG, LONG, LONG, LONG, INT, INT, DWORD,
                           DWORD) const override
    {
        return nButtonType >= 0 && nButtonType <= 2 ? m_arrButtonWidth[nButtonType] : 0;
    }
    void CalcLayout(DWORD dwStyle, DWORD dwStyleEx, PART_RECTS& parts, const PART_SIZES& sizes, CExtGridBaseWnd& wnd,
                    CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                    INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override
    {
        m_layouts.push_back(Layout{parts.m_rcContent, sizes, dwAreaFlags});
        CExtGridCell::CalcLayout(dwStyle, dwStyleEx, parts, sizes, wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo,
                                 nRowNo, nColType, nRowType, dwAreaFlags, dwHelperPaintFlags);
    }
    bool ExtentAccess(INT* pValue, bool bGet, INT nType) override
    {
        if (nType != 0 || m_nExtent < 0)
            return false;
        if (bGet)
            *pValue = m_nExtent;
        else
            m_nExtent = *pValue;
        return true;
    }
    bool ExtraSpaceAccess(INT* pValue, bool bGet, bool bAfter) override
    {
        if (m_nExtent < 0)
            return false;
        if (bGet)
            *pValue = bAfter ? m_nAfter : m_nBefore;
        return bGet;
    }

    struct Layout
    {
        RECT rcStart;
        PART_SIZES sizes;
        DWORD dwAreaFlags;
    };
    CString m_strText;
    COLORREF m_clrOwnText = COLORREF(-1);
    CSize m_szIcon = CSize(0, 0), m_szCheck = CSize(0, 0);
    INT m_arrButtonWidth[3] = {0, 0, 0}; // ellipsis, drop-down, spin
    INT m_nExtent = -1, m_nBefore = 0, m_nAfter = 0;
    mutable std::vector<Layout> m_layouts;
};
IMPLEMENT_DYNCREATE(CGridPartsTestCell, CExtGridCell)

namespace
{
// A grid that writes down the questions its cells ask and answers them as the test sets.
class GridHookWnd : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
    std::vector<std::string> m_log;
    bool m_bPaintsBackground = false, m_bPaintsCell = false, m_bDrawsText = false;
    COLORREF m_clrBack = COLORREF(-1), m_clrText = COLORREF(-1);
    HFONT m_hFont = nullptr;
    DWORD m_dwTextPaintFlags = 0;
    bool m_bTextDCNone = false;
    static constexpr COLORREF s_clrOwnBackground = RGB(10, 200, 30);

    bool OnCellPaintBackgroundHook(const CExtGridCell& cell, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                   DWORD dwHelperPaintFlags) override
    {
        Note("background", nColNo, nRowNo, nColType, nRowType);
        if (m_bPaintsBackground)
        {
            dc.FillSolidRect(&rcCell, s_clrOwnBackground);
            return true;
        }
        return CExtGridWnd::OnCellPaintBackgroundHook(cell, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                      nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                                                      dwHelperPaintFlags);
    }
    bool OnCellPaintHook(const CExtGridCell&, CDC&, LONG, LONG, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                         const RECT&, const RECT&, const RECT&, DWORD, DWORD) override
    {
        Note("content", nColNo, nRowNo, nColType, nRowType);
        return m_bPaintsCell;
    }
    bool OnPaintCellText(INT nStage, const CExtGridCell&, const RECT&, CDC&, LONG, LONG, LONG nColNo, LONG nRowNo,
                         INT nColType, INT nRowType, const RECT&, const RECT&, const RECT&, DWORD, DWORD) override
    {
        Note(nStage == 0 ? "text before" : "text after", nColNo, nRowNo, nColType, nRowType);
        return nStage == 0 && m_bDrawsText;
    }
    HFONT OnQueryCellFont(const CExtGridCell&, LONG, LONG, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD,
                          bool& bMustDelete, DWORD) override
    {
        Note("font", nColNo, nRowNo, nColType, nRowType);
        bMustDelete = false;
        return m_hFont;
    }
    COLORREF OnQueryCellTextColor(const CExtGridCell&, CDC& dc, LONG, LONG, LONG nColNo, LONG nRowNo, INT nColType,
                                  INT nRowType, DWORD, DWORD dwHelperPaintFlags) override
    {
        Note("text colour", nColNo, nRowNo, nColType, nRowType);
        m_dwTextPaintFlags = dwHelperPaintFlags;
        m_bTextDCNone = dc.GetSafeHdc() == nullptr;
        return m_clrText;
    }
    COLORREF OnQueryCellBackColor(const CExtGridCell&, CDC&, LONG, LONG, LONG nColNo, LONG nRowNo, INT nColType,
                                  INT nRowType, DWORD, DWORD) override
    {
        Note("back colour", nColNo, nRowNo, nColType, nRowType);
        return m_clrBack;
    }
    // The questions about cell (0, 0) and the text colour's query, as they stood when the
    // editing loop looked at its first message (the grid's painting comes later).
    std::atomic<bool> m_bLoopSeen{false};
    std::string m_strLogAtLoopStart;
    DWORD m_dwTextPaintFlagsAtLoopStart = 0;
    bool m_bTextDCNoneAtLoopStart = false;
    bool InplaceFilterMessage(MSG& msg, bool& bRemove, CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo,
                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                              const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcControl) override
    {
        if (!m_bLoopSeen)
        {
            m_bLoopSeen = true;
            m_strLogAtLoopStart = LogOf(0, 0);
            m_dwTextPaintFlagsAtLoopStart = m_dwTextPaintFlags;
            m_bTextDCNoneAtLoopStart = m_bTextDCNone;
        }
        return CExtGridWnd::InplaceFilterMessage(msg, bRemove, cell, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo,
                                                 nRowNo, nColType, nRowType, rcCellExtra, rcCell, rcControl);
    }
    // The questions about one inner cell, in order.
    std::string LogOf(LONG nColNo, LONG nRowNo) const
    {
        const std::string strSuffix = " " + Place(nColNo, nRowNo, 0, 0);
        std::string s;
        for (const std::string& e : m_log)
            if (e.size() > strSuffix.size() && e.compare(e.size() - strSuffix.size(), strSuffix.size(), strSuffix) == 0)
                s += (s.empty() ? "" : "; ") + e.substr(0, e.size() - strSuffix.size());
        return s;
    }

private:
    static std::string Place(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
    {
        return std::to_string(nColNo) + "," + std::to_string(nRowNo) + "," + std::to_string(nColType) + ","
               + std::to_string(nRowType);
    }
    void Note(const char* what, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
    {
        m_log.push_back(std::string(what) + " " + Place(nColNo, nRowNo, nColType, nRowType));
    }
};

// Two inner columns and rows under one top outer row (20 high) beside one left outer column of
// 30. Column 0 is 100 wide with 3 pixels before and 5 after its content (header cell in the top
// row), row 0 is 40 high with 2 before and 4 after (header cell in the left column): inner cell
// (0, 0) spans (30, 20)-(138, 66) whole and (33, 22)-(133, 62) as the cell. The other column and
// row keep the default extents 64 and 20: cell (1, 1) is (138, 66)-(202, 86).
struct GridPartsFixture
{
    bool Open()
    {
        if (!host.OpenWith(grid, 400, 300, 0x0A))
            return false;
        grid.ColumnInsert(-1, 2, false);
        grid.RowInsert(-1, 2, false);
        grid.OuterRowCountTopSet(1, false);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterColumnWidthSet(true, 0, 30);
        auto* pColumnHeader = Cell(0, 0, 0, -1);
        auto* pRowHeader = Cell(0, 0, -1, 0);
        if (pColumnHeader == nullptr || pRowHeader == nullptr)
            return false;
        pColumnHeader->m_nExtent = 100;
        pColumnHeader->m_nBefore = 3;
        pColumnHeader->m_nAfter = 5;
        pRowHeader->m_nExtent = 40;
        pRowHeader->m_nBefore = 2;
        pRowHeader->m_nAfter = 4;
        grid.RecalcScrollLayout();
        return true;
    }
    CGridPartsTestCell* Cell(LONG nColNo, LONG nRowNo, INT nColType = 0, INT nRowType = 0)
    {
        return DYNAMIC_DOWNCAST(CGridPartsTestCell,
                                grid.GetCell(nColNo, nRowNo, nColType, nRowType, RUNTIME_CLASS(CGridPartsTestCell)));
    }
    void Paint() { grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
    std::vector<COLORREF> Pixels(const RECT& rc) const { return telvtest::CaptureScreenPixels(grid.m_hWnd, rc); }
    PaintManagerScope pm;
    gridtest::Host host;
    GridHookWnd grid;
};

const RECT kNone = {0, 0, 0, 0};
} // namespace

// Every part rectangle against the layout worked out by hand from the extents above. Inner cell
// (0, 0) with the check mark and all three buttons (ellipsis 15, drop-down 17, spin 13 wide),
// an icon of 16 x 16 and a check mark of 13 x 13: the buttons take the right edge in that order,
// the icon and check block (31 x 16) sits 2 pixels in, centred in height, the text between
// block and spin button less its margins 2 and 2, the content the same area less 2 left (there
// is an icon), 1 on the other sides. The header cell above it shows a sort arrow (14 x 14,
// centred in height at the right edge). A place without a cell reports its two rectangles only.
TEST(GridWndCellParts, PartRectanglesFollowTheExtentsAndSizes)
{
    struct Case
    {
        const char* name;
        LONG nCol, nRow;
        INT nColType, nRowType;
        bool bCell;     // a cell is made there
        DWORD dwStyle;  // added to the cell's style
        bool bParts;    // icon, check mark and buttons sized as above
        RECT rcCell, rcWhole, rcText, rcContent, rcIcon, rcCheck, rcEllipsis, rcDropDown, rcSpinUp, rcSpinDown,
            rcFocusArrow, rcSortArrow;
    };
    const Case cases[] = {
        {"inner cell with every part", 0, 0, 0, 0, true, 0x10000 | 0x8000000 | 0x2000000 | 0x400000, true,
         {33, 22, 133, 62}, {30, 20, 138, 66}, {68, 22, 86, 62}, {68, 23, 87, 61}, {35, 34, 51, 50},
         {53, 34, 66, 50}, {118, 22, 133, 62}, {101, 22, 118, 62}, {88, 22, 101, 42}, {88, 42, 101, 62}, kNone,
         kNone},
        {"inner cell of text only", 0, 0, 0, 0, true, 0, false, {33, 22, 133, 62}, {30, 20, 138, 66},
         {35, 22, 131, 62}, {34, 23, 132, 61}, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
        {"header cell with a sort arrow", 0, 0, 0, -1, true, 0x100000, false, {33, 0, 133, 20}, {30, 0, 138, 20},
         {35, 0, 117, 20}, {34, 1, 118, 19}, kNone, kNone, kNone, kNone, kNone, kNone, kNone, {119, 3, 133, 17}},
        {"a place without a cell", 1, 1, 0, 0, false, 0, false, {138, 66, 202, 86}, {138, 66, 202, 86}, kNone,
         kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridPartsFixture f;
        ASSERT_TRUE(f.Open());
        CGridPartsTestCell* pCell = nullptr;
        if (c.bCell)
        {
            pCell = f.Cell(c.nCol, c.nRow, c.nColType, c.nRowType);
            ASSERT_NE(nullptr, pCell);
            pCell->TextSet("Ab");
            pCell->ModifyStyle(c.dwStyle);
            if (c.bParts)
            {
                pCell->m_szIcon = CSize(16, 16);
                pCell->m_szCheck = CSize(13, 13);
                pCell->m_arrButtonWidth[0] = 15;
                pCell->m_arrButtonWidth[1] = 17;
                pCell->m_arrButtonWidth[2] = 13;
            }
            pCell->m_layouts.clear();
        }
        RECT out[12];
        for (RECT& rc : out)
            rc = RECT{-7, -7, 99, 99};
        ASSERT_TRUE(f.grid.GetCellPartRects(c.nCol, c.nRow, c.nColType, c.nRowType, &out[0], &out[1], &out[2],
                                            &out[3], &out[4], &out[5], &out[6], &out[7], &out[8], &out[9], &out[10],
                                            &out[11]));
        const RECT* expected[12] = {&c.rcCell,     &c.rcWhole,      &c.rcText,     &c.rcContent,
                                    &c.rcIcon,     &c.rcCheck,      &c.rcEllipsis, &c.rcDropDown,
                                    &c.rcSpinUp,   &c.rcSpinDown,   &c.rcFocusArrow, &c.rcSortArrow};
        const char* names[12] = {"cell",     "whole",     "text",       "content",   "icon",        "check",
                                 "ellipsis", "drop-down", "spin up",    "spin down", "focus arrow", "sort arrow"};
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(RectText(*expected[i]), RectText(out[i])) << names[i];
        if (pCell != nullptr)
        {
            // The layout started from the cell rectangle with the sizes the cell measured.
            ASSERT_EQ(1u, pCell->m_layouts.size());
            const CGridPartsTestCell::Layout& l = pCell->m_layouts[0];
            EXPECT_EQ(RectText(c.rcCell), RectText(l.rcStart));
            EXPECT_EQ(c.nColType == 0 && c.nRowType == 0 ? DWORD(0x200) : DWORD(0x101), l.dwAreaFlags);
            EXPECT_EQ(c.bParts ? 16 : 0, l.sizes.m_szIcon.cx);
            EXPECT_EQ(c.bParts ? 13 : 0, l.sizes.m_szCheck.cy);
            EXPECT_EQ(c.bParts ? 15 : 0, l.sizes.m_nEllipsisWidth);
            EXPECT_EQ(c.bParts ? 17 : 0, l.sizes.m_nDropDownWidth);
            EXPECT_EQ(c.bParts ? 13 : 0, l.sizes.m_nSpinWidth);
        }
    }
}

// Any output may be left out; a cell that is not shown reports false with every given output
// emptied, and so does a grid without a window.
TEST(GridWndCellParts, OutputsMayBeNullAndHiddenCellsReportNothing)
{
    GridPartsFixture f;
    ASSERT_TRUE(f.Open());
    CGridPartsTestCell* pCell = f.Cell(0, 0);
    ASSERT_NE(nullptr, pCell);
    pCell->TextSet("Ab");
    RECT rcText = {};
    EXPECT_TRUE(f.grid.GetCellPartRects(0, 0, 0, 0, nullptr, nullptr, &rcText));
    EXPECT_EQ(RectText(RECT{35, 22, 131, 62}), RectText(rcText));

    struct Case
    {
        const char* name;
        LONG nCol, nRow;
        INT nColType, nRowType;
    };
    const Case cases[] = {
        {"a column past the count", 5, 0, 0, 0},
        {"a row past the count", 0, 7, 0, 0},
        {"a right outer column the grid does not have", 0, 0, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RECT rcCell = {1, 2, 3, 4}, rcWhole = {1, 2, 3, 4}, rcSort = {1, 2, 3, 4};
        EXPECT_FALSE(f.grid.GetCellPartRects(c.nCol, c.nRow, c.nColType, c.nRowType, &rcCell, &rcWhole, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             &rcSort));
        EXPECT_TRUE(::IsRectEmpty(&rcCell) && ::IsRectEmpty(&rcWhole) && ::IsRectEmpty(&rcSort));
    }
    GridHookWnd gridNoWindow;
    RECT rcCell = {1, 2, 3, 4};
    EXPECT_FALSE(gridNoWindow.GetCellPartRects(0, 0, 0, 0, &rcCell));
    EXPECT_TRUE(::IsRectEmpty(&rcCell));
}

// The questions a painting cell asks the grid, in order, and what the grid's answers do on the
// screen. The cell (0, 0) shows "Ab" at its left edge.
TEST(GridWndCellParts, APaintingCellAsksTheGridFirst)
{
    HFONT hBig = ::CreateFontA(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(nullptr, hBig);
    struct Case
    {
        const char* name;
        void (*fnSet)(GridHookWnd&, HFONT);
        const char* strQuestions;
    };
    const Case cases[] = {
        {"the grid leaves everything to the cell", [](GridHookWnd&, HFONT) {},
         "background; back colour; content; font; text before; text colour; text after"},
        {"the grid paints the background", [](GridHookWnd& g, HFONT) { g.m_bPaintsBackground = true; },
         "background; content; font; text before; text colour; text after"},
        {"the grid paints the cell", [](GridHookWnd& g, HFONT) { g.m_bPaintsCell = true; },
         "background; back colour; content"},
        {"the grid draws the text", [](GridHookWnd& g, HFONT) { g.m_bDrawsText = true; },
         "background; back colour; content; font; text before"},
        {"the grid's background colour", [](GridHookWnd& g, HFONT) { g.m_clrBack = RGB(200, 10, 10); },
         "background; back colour; content; font; text before; text colour; text after"},
        {"the grid's text colour", [](GridHookWnd& g, HFONT) { g.m_clrText = RGB(0, 0, 255); },
         "background; back colour; content; font; text before; text colour; text after"},
        {"the grid's font", [](GridHookWnd& g, HFONT h) { g.m_hFont = h; },
         "background; back colour; content; font; text before; text colour; text after"},
    };
    // The text's ink in the cell rectangle: its pixels in the text colour of the case, or, for
    // a case with no colour of its own, every pixel unlike the cell's background at (130, 60).
    struct Ink
    {
        int nPixels = 0, nTop = INT_MAX, nBottom = -1;
        COLORREF clrBackground = 0;
        bool bTextColour = false;
    };
    const RECT rcCell = {33, 22, 133, 62};
    auto ink = [&](GridPartsFixture& f, COLORREF clrText) {
        Ink r;
        const std::vector<COLORREF> px = f.Pixels(rcCell);
        const int cx = rcCell.right - rcCell.left;
        r.clrBackground = px[(size_t)(cx * 37 + 96)];
        for (size_t i = 0; i < px.size(); ++i)
        {
            const bool bInk = clrText != COLORREF(-1) ? px[i] == clrText : px[i] != r.clrBackground;
            if (!bInk)
                continue;
            ++r.nPixels;
            const int y = (int)i / cx;
            r.nTop = std::min(r.nTop, y);
            r.nBottom = std::max(r.nBottom, y);
        }
        return r;
    };
    int nPlainInkHeight = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridPartsFixture f;
        ASSERT_TRUE(f.Open());
        CGridPartsTestCell* pCell = f.Cell(0, 0);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("Ab");
        c.fnSet(f.grid, hBig);
        f.grid.m_log.clear();
        f.Paint();
        EXPECT_EQ(c.strQuestions, f.grid.LogOf(0, 0));
        const Ink r = ink(f, f.grid.m_clrText);
        if (f.grid.m_bPaintsBackground)
            EXPECT_EQ(GridHookWnd::s_clrOwnBackground, r.clrBackground);
        else if (f.grid.m_clrBack != COLORREF(-1))
            EXPECT_EQ(f.grid.m_clrBack, r.clrBackground);
        else
            EXPECT_EQ(::GetSysColor(COLOR_WINDOW), r.clrBackground);
        if (f.grid.m_bPaintsCell || f.grid.m_bDrawsText)
        {
            EXPECT_EQ(0, r.nPixels);
            continue;
        }
        EXPECT_GT(r.nPixels, 10);
        const int nInkHeight = r.nBottom - r.nTop + 1;
        if (nPlainInkHeight == 0)
            nPlainInkHeight = nInkHeight;
        if (f.grid.m_hFont != nullptr)
        {
            EXPECT_GT(nInkHeight, nPlainInkHeight + 6) << "the grid's font of 30 pixels";
            const RECT rcShot = {0, 0, 220, 100};
            telvtest::WriteBmpFile(f.Pixels(rcShot), rcShot.right, rcShot.bottom,
                                   telv_test::BuildPath("tests/grid_wnd_cell_font_hook.bmp"));
        }
    }
    ::DeleteObject(hBig);
}

// The editor of a cell takes its look from the grid: the grid is asked for the cell's text colour
// as the editor look asks (no device context, paint flags 0x70), and read-only comes from the
// cell's style bit 29. The editor's text colour is the first one set of: the cell's own, for a
// read-only editor the grid's line colour (the button shadow), the grid's answer; with none the
// edit keeps its own. The background stays the window colour.
TEST(GridWndCellParts, TheEditorTakesItsTextColourFromTheGrid)
{
    HFONT hBig = ::CreateFontA(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(nullptr, hBig);
    const COLORREF clrGrid = RGB(200, 30, 40), clrOwn = RGB(20, 120, 20), clrNone = COLORREF(-1);
    struct Case
    {
        const char* name;
        COLORREF clrAnswer;
        DWORD dwStyle;
        COLORREF clrCellOwn;
        bool bReadOnly;
        COLORREF clrText;
    };
    const Case cases[] = {
        {"the grid's colour", clrGrid, 0, clrNone, false, clrGrid},
        {"no colour from the grid", clrNone, 0, clrNone, false, ::GetSysColor(COLOR_WINDOWTEXT)},
        {"the cell's own colour first", clrGrid, 0, clrOwn, false, clrOwn},
        {"a read-only cell", clrGrid, 0x20000000, clrNone, true, ::GetSysColor(COLOR_BTNSHADOW)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GridPartsFixture f;
        ASSERT_TRUE(f.Open());
        f.grid.SendMessage(WM_SETFONT, (WPARAM)hBig, FALSE);
        CGridPartsTestCell* pCell = f.Cell(0, 0);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("WW");
        pCell->ModifyStyle(c.dwStyle);
        pCell->m_clrOwnText = c.clrCellOwn;
        f.grid.m_clrText = c.clrAnswer;
        f.Paint();
        f.grid.m_log.clear();
        f.grid.m_bLoopSeen = false;
        std::string strLog;
        DWORD dwTextPaintFlags = 0;
        bool bTextDCNone = false, bReadOnlyEditor = false;
        RECT rcClient = {};
        std::vector<COLORREF> px;
        telvtest::EditingScript run(f.grid.m_hWnd, [&] { return f.grid.m_hWndInplaceEditor; });
        EXPECT_TRUE(run.Edit([&] { return f.grid.EditCell(0, 0, 0, 0, true, nullptr); },
                             [&](HWND hEditor) {
                                 // A message sent to the test's thread is handled as soon as
                                 // the loop peeks, before it has looked at any message: the look
                                 // is read once the loop has taken a key sent behind.
                                 if (!run.Sync() || !run.WaitFor([&] { return f.grid.m_bLoopSeen.load(); }))
                                     return;
                                 run.OnGui([&] {
                                     strLog = f.grid.m_strLogAtLoopStart;
                                     dwTextPaintFlags = f.grid.m_dwTextPaintFlagsAtLoopStart;
                                     bTextDCNone = f.grid.m_bTextDCNoneAtLoopStart;
                                     bReadOnlyEditor = (::GetWindowLongA(hEditor, GWL_STYLE) & ES_READONLY) != 0;
                                     // The text starts selected: the caret goes to its end so that
                                     // it shows in its colour.
                                     ::SendMessageA(hEditor, EM_SETSEL, 2, 2);
                                     ::UpdateWindow(hEditor);
                                     ::GetClientRect(hEditor, &rcClient);
                                     px = telvtest::CaptureScreenPixels(hEditor, rcClient);
                                     ::DestroyWindow(hEditor);
                                 });
                             }));
        // The editor takes the cell's font (the grid's here, as the cell gives none), then its
        // text colour.
        EXPECT_EQ("font; text colour", strLog);
        EXPECT_EQ(0x70u, dwTextPaintFlags);
        EXPECT_TRUE(bTextDCNone);
        EXPECT_EQ(c.bReadOnly, bReadOnlyEditor);
        ASSERT_FALSE(px.empty());
        const auto nText = std::count(px.begin(), px.end(), c.clrText);
        EXPECT_GT(nText, 150) << "the text in its colour (the caret alone is a line of about 35)";
        if (c.clrText != clrGrid)
            EXPECT_EQ(0, std::count(px.begin(), px.end(), clrGrid));
        EXPECT_EQ(::GetSysColor(COLOR_WINDOW), px.back()) << "the background";
        if (c.clrText == clrGrid)
            telvtest::WriteBmpFile(px, rcClient.right, rcClient.bottom,
                                   telv_test::BuildPath("tests/grid_wnd_editor_text_colour.bmp"));
    }
    ::DeleteObject(hBig);
}
