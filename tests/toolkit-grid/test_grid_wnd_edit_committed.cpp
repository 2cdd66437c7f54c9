// What the grid does once a cell took a value: the value-applied hooks of the six kinds of
// in-place editor report a committed value as an edit committed, and a committed edit puts the
// rows in the provider's order again and fits rows and columns, for a header cell and in a grid
// without a window too.
#include "GridHeaderTestSupport.h"
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridCell.h>
#include <CExtGridDataSortOrder.h>
#include <CExtGridWnd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records each applied hook (kind, place, commit) and each committed edit, and counts the cells
// measured by fits of rows and of columns.
class AppliedGrid : public CExtGridWnd
{
public:
    std::vector<std::string> m_log;
    bool m_bSwallow = false; // the applied hooks do not hand on to the defaults
    int m_nRowCellsMeasured = 0, m_nColumnCellsMeasured = 0;

    void Note(const char* pszKind, CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
              const std::string& strValue, bool bCommit)
    {
        m_log.push_back(std::string(pszKind) + (pCell != nullptr ? "" : "(no cell)") + " " + std::to_string(nColNo)
                        + "," + std::to_string(nRowNo) + "," + std::to_string(nColType) + ","
                        + std::to_string(nRowType) + " " + strValue + (bCommit ? " commit" : " keep"));
    }
    void OnInplaceTextApplied(CExtGridCell* pCell, HWND hWnd, LONG c, LONG r, INT ct, INT rt, LPCSTR psz,
                              bool bCommit) override
    {
        Note("text", pCell, c, r, ct, rt, psz != nullptr ? psz : "<null>", bCommit);
        if (!m_bSwallow)
            CExtGridWnd::OnInplaceTextApplied(pCell, hWnd, c, r, ct, rt, psz, bCommit);
    }
    void OnInplaceDateTimeApplied(CExtGridCell* pCell, HWND hWnd, LONG c, LONG r, INT ct, INT rt,
                                  const COleDateTime& dt, bool bCommit) override
    {
        Note("date", pCell, c, r, ct, rt, std::to_string(dt.GetYear()), bCommit);
        if (!m_bSwallow)
            CExtGridWnd::OnInplaceDateTimeApplied(pCell, hWnd, c, r, ct, rt, dt, bCommit);
    }
    void OnInplaceDurationApplied(CExtGridCell* pCell, HWND hWnd, LONG c, LONG r, INT ct, INT rt, double lfDays,
                                  bool bCommit) override
    {
        Note("duration", pCell, c, r, ct, rt, std::to_string((int)(lfDays * 24.0)), bCommit);
        if (!m_bSwallow)
            CExtGridWnd::OnInplaceDurationApplied(pCell, hWnd, c, r, ct, rt, lfDays, bCommit);
    }
    void OnInplaceHotKeyApplied(CExtGridCell* pCell, HWND hWnd, LONG c, LONG r, INT ct, INT rt, DWORD dw,
                                bool bCommit) override
    {
        Note("hotkey", pCell, c, r, ct, rt, std::to_string(dw), bCommit);
        if (!m_bSwallow)
            CExtGridWnd::OnInplaceHotKeyApplied(pCell, hWnd, c, r, ct, rt, dw, bCommit);
    }
    void OnInplaceIntegerApplied(CExtGridCell* pCell, HWND hWnd, LONG c, LONG r, INT ct, INT rt, INT n,
                                 bool bCommit) override
    {
        Note("integer", pCell, c, r, ct, rt, std::to_string(n), bCommit);
        if (!m_bSwallow)
            CExtGridWnd::OnInplaceIntegerApplied(pCell, hWnd, c, r, ct, rt, n, bCommit);
    }
    void OnInplaceIPAddressApplied(CExtGridCell* pCell, HWND hWnd, LONG c, LONG r, INT ct, INT rt, DWORD dw,
                                   bool bCommit) override
    {
        Note("address", pCell, c, r, ct, rt, std::to_string(dw), bCommit);
        if (!m_bSwallow)
            CExtGridWnd::OnInplaceIPAddressApplied(pCell, hWnd, c, r, ct, rt, dw, bCommit);
    }
    void OnCellEditCommitted(CExtGridCell* pCell, LONG c, LONG r, INT ct, INT rt, HWND hWndSource) override
    {
        m_log.push_back("committed " + std::to_string(c) + "," + std::to_string(r) + "," + std::to_string(ct) + ","
                        + std::to_string(rt) + (hWndSource == (HWND)0x1234 ? " from the editor" : " from elsewhere"));
        CExtGridWnd::OnCellEditCommitted(pCell, c, r, ct, rt, hWndSource);
    }
    void OnRowCellMeasured(INT&, CExtGridCell*, LONG, LONG, INT, INT) override { ++m_nRowCellsMeasured; }
    void OnColumnCellMeasured(INT&, CExtGridCell*, LONG, LONG, INT, INT) override { ++m_nColumnCellsMeasured; }

    std::string Log() const
    {
        std::string s;
        for (const std::string& line : m_log)
            s += (s.empty() ? "" : " | ") + line;
        return s;
    }
};

// Column 0 (top header "Kopf") holds "a b c d", column 1 "1 2 3 4"; a left outer column of
// headers; the rows sorted by column 0 ascending.
void FillSorted(AppliedGrid& grid)
{
    grid.OuterRowCountTopSet(1, false);
    grid.OuterColumnCountLeftSet(1, false);
    grid.ColumnInsert(-1, 2, false);
    grid.RowInsert(-1, 4, false);
    const char* const letters[] = {"a", "b", "c", "d"};
    for (LONG r = 0; r < 4; ++r)
    {
        grid.GetCell(0, r, 0, 0, RUNTIME_CLASS(CGridTestTextCell))->TextSet(letters[r]);
        grid.GetCell(1, r, 0, 0, RUNTIME_CLASS(CGridTestTextCell))->TextSet(std::to_string(r + 1).c_str());
        grid.GetCell(0, r, -1, 0, RUNTIME_CLASS(CGridTestTextCell))->TextSet("Zeile");
    }
    for (LONG c = 0; c < 2; ++c)
        grid.GetCell(c, 0, 0, -1, RUNTIME_CLASS(CGridTestTextCell))->TextSet("Kopf");
    grid.SortBy(false, gridtest::SortRulesOrder({{0, true}}), false, false, false);
}

std::string ColumnText(CExtGridWnd& grid, LONG c)
{
    std::string s;
    for (LONG r = 0; r < grid.RowCountGet(); ++r)
    {
        CString str;
        if (CExtGridCell* p = grid.GetCell(c, r))
            p->TextGet(str);
        s += (LPCSTR)str;
    }
    return s;
}
} // namespace

// Each kind of editor value reaches its applied hook with the place and the value; a committed
// one, and only that, goes on as an edit committed with the editor as its source. A hook that
// does not hand on to the default commits nothing.
TEST(GridWndEditCommitted, EveryAppliedHookCommitsWhatIsCommittedTable)
{
    struct Case
    {
        const char* name;
        bool bApply, bSwallow;
        const char* szLog;
    };
    const Case cases[] = {
        {"applied and committed", true, false,
         "text 1,2,0,0 neu commit | committed 1,2,0,0 from the editor"
         " | date 1,2,0,0 2024 commit | committed 1,2,0,0 from the editor"
         " | duration 1,2,0,0 36 commit | committed 1,2,0,0 from the editor"
         " | hotkey 1,2,0,0 65601 commit | committed 1,2,0,0 from the editor"
         " | integer 1,2,0,0 17 commit | committed 1,2,0,0 from the editor"
         " | address 1,2,0,0 3232235777 commit | committed 1,2,0,0 from the editor"},
        {"applied without committing", false, false,
         "text 1,2,0,0 neu keep | date 1,2,0,0 2024 keep | duration 1,2,0,0 36 keep | hotkey 1,2,0,0 65601 keep"
         " | integer 1,2,0,0 17 keep | address 1,2,0,0 3232235777 keep"},
        {"a hook that keeps the value to itself", true, true,
         "text 1,2,0,0 neu commit | date 1,2,0,0 2024 commit | duration 1,2,0,0 36 commit"
         " | hotkey 1,2,0,0 65601 commit | integer 1,2,0,0 17 commit | address 1,2,0,0 3232235777 commit"},
    };
    gridtest::EnsureApp();
    const HWND hEditor = (HWND)0x1234; // only compared, never used as a window
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AppliedGrid grid;
        grid.ColumnInsert(-1, 3, false);
        grid.RowInsert(-1, 4, false);
        CExtGridCell* pCell = grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CGridTestTextCell));
        ASSERT_NE(nullptr, pCell);
        grid.m_bSwallow = c.bSwallow;
        // The cell's value-changed calls, as its editors make them when they end.
        pCell->OnInplaceControlTextChanged(hEditor, grid, 1, 2, 0, 0, "neu", c.bApply);
        pCell->OnInplaceControlDateTimeChanged(hEditor, grid, 1, 2, 0, 0, COleDateTime(2024, 5, 6, 7, 8, 9),
                                               c.bApply);
        pCell->OnInplaceControlDurationChanged(hEditor, grid, 1, 2, 0, 0, 1.5, c.bApply);
        pCell->OnInplaceControlHotKeyChanged(hEditor, grid, 1, 2, 0, 0, 0x10041, c.bApply);
        pCell->OnInplaceControlSliderChanged(hEditor, grid, 1, 2, 0, 0, 17, c.bApply);
        pCell->OnInplaceControlIPAddressChanged(hEditor, grid, 1, 2, 0, 0, 0xC0A80101, c.bApply);
        EXPECT_EQ(c.szLog, grid.Log());
    }
}

// Row 3's value is changed behind the order's back ("d" becomes "0"), then an edit is committed:
// of that inner cell or of a header cell, with or without a window, Enter ending it (Enter moves
// down). The rows always go back into the order. Rows are fitted when the edited column's top
// header asks for it and columns when the edited row's left header does (extended bit 24 on the
// top header of column 0 and on every left header); a header's index on its outer axis names no
// inner series and triggers nothing. The focus starts on (1, 1), on the row of "b":
// - an inner cell: Enter moves the focus one row below the edited cell, which the order put first;
// - a header cell: the focus stays on the data it was on (now row 2): a header's index on its
//   outer axis is no row of the data, so Enter does not move the focus.
TEST(GridWndEditCommitted, TheOrderAndTheFitsFollowEveryCommitTable)
{
    struct Case
    {
        const char* name;
        bool bWindow;
        LONG nColNo, nRowNo;
        INT nColType, nRowType;
        POINT ptFocus; // afterwards
        bool bRowsFitted, bColumnsFitted;
    };
    const Case cases[] = {
        {"no window, the edited inner cell", false, 0, 3, 0, 0, {0, 1}, true, true},
        {"no window, a top header cell", false, 0, 0, 0, -1, {1, 2}, true, false},
        {"no window, a left header cell", false, 0, 3, -1, 0, {1, 2}, false, true},
        {"a window, the edited inner cell", true, 0, 3, 0, 0, {0, 1}, true, true},
        {"a window, a top header cell", true, 0, 0, 0, -1, {1, 2}, true, false},
        {"a window, a left header cell", true, 0, 3, -1, 0, {1, 2}, false, true},
    };
    gridtest::EnsureApp();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        AppliedGrid grid;
        if (c.bWindow)
            ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x1000));
        else
            grid.ModifyScrollItemStyle(0x1000, 0, false);
        FillSorted(grid);
        ASSERT_EQ("abcd", ColumnText(grid, 0));
        grid.GetCell(0, 0, 0, -1)->ModifyStyleEx(0x1000000, 0);
        for (LONG r = 0; r < 4; ++r)
            grid.GetCell(0, r, -1, 0)->ModifyStyleEx(0x1000000, 0);
        grid.ModifyGridStyleEx(CExtGridWnd::GGSX_AUTO_FIT_ROWS | CExtGridWnd::GGSX_AUTO_FIT_COLUMNS, 0, false);
        grid.ModifyGridStyle(0x10000000, 0, false);
        grid.GetCell(0, 3)->TextSet("0");
        grid.FocusSet(POINT{c.nColType == 0 && c.nRowType == 0 ? 0 : 1, c.nColType == 0 && c.nRowType == 0 ? 3 : 1},
                      false, false, true, false);
        grid.InplaceEndKeySet(VK_RETURN);
        grid.m_nRowCellsMeasured = grid.m_nColumnCellsMeasured = 0;

        CExtGridCell* pEdited = grid.GetCell(c.nColNo, c.nRowNo, c.nColType, c.nRowType);
        ASSERT_NE(nullptr, pEdited);
        grid.OnCellEditCommitted(pEdited, c.nColNo, c.nRowNo, c.nColType, c.nRowType, (HWND)0x1234);

        EXPECT_EQ("0abc", ColumnText(grid, 0));
        EXPECT_EQ("4123", ColumnText(grid, 1));
        const POINT ptFocus = grid.FocusGet();
        EXPECT_EQ(c.ptFocus.x, ptFocus.x);
        EXPECT_EQ(c.ptFocus.y, ptFocus.y);
        EXPECT_EQ(c.bRowsFitted, grid.m_nRowCellsMeasured > 0);
        EXPECT_EQ(c.bColumnsFitted, grid.m_nColumnCellsMeasured > 0);
    }
}

// An inner edit that moves rows takes the window's focus and selection along with their rows,
// also when they are on other rows than the edited one. The focus starts on (1, 1), the row of
// "b", and selects it; a second area selects the whole row of "c". The edit ends without Enter.
// - "d" becomes "0": every other row moves one down ("0abc");
// - "a" becomes "z": every other row moves one up ("bcdz").
TEST(GridWndEditCommitted, TheFocusAndTheSelectionFollowTheirRowsTable)
{
    struct Case
    {
        const char* name;
        bool bWindow;
        LONG nRowNo;
        const char* szNew;
        const char* szOrder;
        POINT ptFocus;
        const char* szSelected; // the selected cells, row by row
    };
    const Case cases[] = {
        {"no window, rows move down", false, 3, "0", "0abc", {1, 2}, "1,2 0,3 1,3"},
        {"a window, rows move down", true, 3, "0", "0abc", {1, 2}, "1,2 0,3 1,3"},
        {"no window, rows move up", false, 0, "z", "bcdz", {1, 0}, "1,0 0,1 1,1"},
        {"a window, rows move up", true, 0, "z", "bcdz", {1, 0}, "1,0 0,1 1,1"},
    };
    gridtest::EnsureApp();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridtest::Host host;
        AppliedGrid grid;
        if (c.bWindow)
            ASSERT_TRUE(host.OpenWith(grid, 400, 300, 0x1000));
        else
            grid.ModifyScrollItemStyle(0x1000, 0, false);
        grid.ModifyScrollItemStyle(CExtGridBaseWnd::GBS_SELECTION_MULTI_AREA, 0, false);
        FillSorted(grid);
        ASSERT_EQ("abcd", ColumnText(grid, 0));
        grid.FocusSet(POINT{1, 1}, false, false, true, false);
        ASSERT_TRUE(grid.SelectionAreaAdd(RECT{0, 2, 1, 2}, false, false, false));
        grid.InplaceEndKeySet(0);

        CExtGridCell* pEdited = grid.GetCell(0, c.nRowNo);
        ASSERT_NE(nullptr, pEdited);
        pEdited->TextSet(c.szNew);
        grid.OnCellEditCommitted(pEdited, 0, c.nRowNo, 0, 0, nullptr);

        EXPECT_EQ(c.szOrder, ColumnText(grid, 0));
        const POINT ptFocus = grid.FocusGet();
        EXPECT_EQ(c.ptFocus.x, ptFocus.x);
        EXPECT_EQ(c.ptFocus.y, ptFocus.y);
        std::string strSelected;
        for (LONG r = 0; r < grid.RowCountGet(); ++r)
            for (LONG col = 0; col < grid.ColumnCountGet(); ++col)
                if (grid.IsCellSelected(col, r))
                    strSelected += (strSelected.empty() ? "" : " ") + std::to_string(col) + "," + std::to_string(r);
        EXPECT_EQ(c.szSelected, strSelected);
    }
}
