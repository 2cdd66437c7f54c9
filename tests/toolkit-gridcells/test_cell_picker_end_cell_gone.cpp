// A date-time cell's picker (opened with F4, closed with Escape) whose cell leaves its place in
// the grid while the picker is open and another cell's popup is tracked: the picker's end does
// not touch the cell it was opened for - no edit is reported and the cell's closing step does
// not run - and the cell that is at that place then keeps its value. The cell leaves by being
// replaced with a new cell of its class, by its row's removal (the row below moves up), by a
// row inserted above it (it lives on one row lower) and by the grid shrinking below its row.
#include "CellGridHost.h"
#include "GridCellsTestSupport.h"
#include "PickerEndScript.h"

#include <CExtGridCellDateTime.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <vector>

namespace
{
// A date-time cell that writes down the cells whose closing step ran and which cells live, by
// serial numbers: a new cell may live at the address of one destroyed before (the cells' pool
// hands the block out again).
class PickerGoneCell : public CExtGridCellDateTime
{
    DECLARE_DYNCREATE(PickerGoneCell)
public:
    explicit PickerGoneCell(CExtGridDataProvider* pProvider = nullptr)
        : CExtGridCellDateTime(pProvider), m_nSerial(++s_nLastSerial)
    {
        s_live.insert(m_nSerial);
    }
    ~PickerGoneCell() override { s_live.erase(m_nSerial); }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    const int m_nSerial;
    static int s_nLastSerial;
    static std::set<int> s_live;
    static std::vector<int> s_closed;
    static std::atomic<int> s_nTrackEnds;
    bool OnPopupListBoxClosed(CExtGridCellPopupTrack& track) override
    {
        s_closed.push_back(m_nSerial);
        return CExtGridCellDateTime::OnPopupListBoxClosed(track);
    }
    bool TrackPopupListBox(CExtGridCellPopupTrack& track) override
    {
        const bool bResult = CExtGridCellDateTime::TrackPopupListBox(track);
        ++s_nTrackEnds; // a static: the cell itself may be gone by now
        return bResult;
    }
};
IMPLEMENT_DYNCREATE(PickerGoneCell, CExtGridCellDateTime)
int PickerGoneCell::s_nLastSerial = 0;
std::set<int> PickerGoneCell::s_live;
std::vector<int> PickerGoneCell::s_closed;
std::atomic<int> PickerGoneCell::s_nTrackEnds{0};

// Writes down the committed edits (place and cell).
class PickerGoneGrid : public PickerEndGridBase
{
public:
    struct Commit
    {
        std::string strPlace;
        const CExtGridCell* pCell;
    };
    std::vector<Commit> m_commits;
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        m_commits.push_back({std::to_string(nColNo) + "," + std::to_string(nRowNo), pCell});
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
    }
};

COleDateTime PickerGoneDate(int nDay)
{
    COleDateTime dt;
    dt.SetDateTime(2024, 12, nDay, 18, 30, 5);
    return dt;
}

std::string PickerGoneText(CExtGridCell* pCell)
{
    if (pCell == nullptr)
        return "(none)";
    CString s;
    pCell->TextGet(s);
    return std::string((LPCSTR)s);
}
} // namespace

// The picker's cell is at (2, 1), another cell at (0, 0) and a text cell "below" at (2, 2).
// While the picker is open (its first pick, the Right key), the tracked-cell pointer is handed
// to the cell at (0, 0) and the grid changes; Escape then ends the picker.
TEST(GridCellPickerEnd, TheCellLeftItsPlaceWhileThePickerWasOpenTable)
{
    enum Change
    {
        NOTHING,
        REPLACED,
        ROW_REMOVED,
        ROW_INSERTED_ABOVE,
        GRID_SHRUNK
    };
    struct Case
    {
        const char* szWhat;
        Change change;
        bool bPickerCellLives;  // the picker's cell is still in the grid afterwards
        const char* szAtPlace;  // the text of the cell at (2, 1) afterwards; null: the new cell's date
        bool bTouched;          // the end reports the edit and runs the closing step
    };
    const Case cases[] = {
        {"the cell stays: its end touches it", NOTHING, true, nullptr, true},
        {"replaced by a new cell of its class", REPLACED, false, nullptr, false},
        {"its row removed: the row below moves up", ROW_REMOVED, false, "below", false},
        {"a row inserted above: the cell lives one row lower", ROW_INSERTED_ABOVE, true, "(none)", false},
        {"the grid shrunk to one row (its provider keeps the cell)", GRID_SHRUNK, true, "(none)", false},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CellGridHost host;
        PickerGoneGrid grid;
        ASSERT_TRUE(host.Open("GridCellPickerGoneTests"));
        ASSERT_TRUE(CellGridLay(grid, host));
        auto* pCell = dynamic_cast<PickerGoneCell*>(grid.GetCell(2, 1, 0, 0, RUNTIME_CLASS(PickerGoneCell)));
        ASSERT_NE(nullptr, pCell);
        const int nPickerSerial = pCell->m_nSerial;
        CExtGridCell* pOther = grid.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CExtGridCellString));
        ASSERT_NE(nullptr, pOther);
        CExtGridCell* pBelow = grid.GetCell(2, 2, 0, 0, RUNTIME_CLASS(CExtGridCellString));
        ASSERT_NE(nullptr, pBelow);
        pBelow->TextSet("below");
        pCell->ValueSet(PickerGoneDate(24));
        ASSERT_TRUE(CellInputFocusCell(grid, 2, 1));

        PickerGoneCell* pNew = nullptr;
        std::string strNewBefore;
        grid.m_fnFirstPick = [&] {
            CExtGridCell::g_pTrackedCell = pOther;
            switch (c.change)
            {
            case NOTHING:
                break;
            case REPLACED:
                grid.RowRemove(1, 1, false);
                grid.RowInsert(1, 1, false);
                pNew = dynamic_cast<PickerGoneCell*>(grid.GetCell(2, 1, 0, 0, RUNTIME_CLASS(PickerGoneCell)));
                if (pNew != nullptr)
                {
                    pNew->ValueSet(PickerGoneDate(3));
                    strNewBefore = PickerGoneText(pNew);
                }
                break;
            case ROW_REMOVED:
                grid.RowRemove(1, 1, false);
                break;
            case ROW_INSERTED_ABOVE:
                grid.RowInsert(0, 1, false);
                break;
            case GRID_SHRUNK:
                grid.RowCountSet(1, false);
                break;
            }
        };
        PickerGoneCell::s_closed.clear();
        ASSERT_TRUE(PickerEndF4RightEscape(grid, pCell, PickerGoneCell::s_nTrackEnds));

        EXPECT_EQ(c.bPickerCellLives, PickerGoneCell::s_live.count(nPickerSerial) != 0);
        // The pointer stays with the cell that took it.
        EXPECT_EQ(pOther, CExtGridCell::g_pTrackedCell);
        CExtGridCell* pAtPlace = grid.GetCell(2, 1);
        if (c.change == REPLACED)
        {
            ASSERT_NE(nullptr, pNew);
            EXPECT_EQ(pNew, pAtPlace);
            EXPECT_EQ(strNewBefore, PickerGoneText(pAtPlace)) << "the new cell keeps its value";
            EXPECT_EQ(PickerGoneDate(3), pNew->ValueGet());
        }
        else if (c.szAtPlace != nullptr)
        {
            EXPECT_EQ(c.szAtPlace, PickerGoneText(pAtPlace));
        }
        if (c.change == ROW_INSERTED_ABOVE)
        {
            EXPECT_EQ(pCell, grid.GetCell(2, 2)) << "the picker's cell one row lower";
        }
        if (c.bTouched)
        {
            ASSERT_EQ(1u, grid.m_commits.size());
            EXPECT_EQ("2,1", grid.m_commits[0].strPlace);
            EXPECT_EQ(pCell, grid.m_commits[0].pCell);
            EXPECT_EQ(std::vector<int>{nPickerSerial}, PickerGoneCell::s_closed);
        }
        else
        {
            EXPECT_TRUE(grid.m_commits.empty()) << "an edit was reported at " << grid.m_commits[0].strPlace;
            EXPECT_EQ(std::vector<int>{}, PickerGoneCell::s_closed) << "closing steps ran (serials)";
        }
        CExtGridCell::g_pTrackedCell = nullptr;
    }
}
