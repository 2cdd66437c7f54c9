// The end of a date-time cell's picker opened with F4 and closed with Escape, by what the
// tracked-cell pointer names then: still this cell, nothing (someone ended the tracking, the
// cell may be gone), or another cell whose popup is tracked now.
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
#include <string>
#include <vector>

namespace
{
// A date-time cell that counts how often its picker's tracking came back.
class PickerEndCell : public CExtGridCellDateTime
{
    DECLARE_DYNCREATE(PickerEndCell)
public:
    explicit PickerEndCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCellDateTime(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    static std::atomic<int> s_nTrackEnds;
    bool TrackPopupListBox(CExtGridCellPopupTrack& track) override
    {
        const bool bResult = CExtGridCellDateTime::TrackPopupListBox(track);
        ++s_nTrackEnds;
        return bResult;
    }
};
IMPLEMENT_DYNCREATE(PickerEndCell, CExtGridCellDateTime)
std::atomic<int> PickerEndCell::s_nTrackEnds{0};

// Writes down the committed edits.
class PickerEndGrid : public PickerEndGridBase
{
public:
    std::vector<std::string> m_commits;
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        m_commits.push_back(std::to_string(nColNo) + "," + std::to_string(nRowNo));
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
    }
};
} // namespace

// F4 on the date-time cell at (2, 1) opens its picker; Right moves the day (the first pick the
// grid hears, where the case changes the tracked-cell pointer); Escape closes the picker. The
// edit is committed unless the pointer was cleared; another cell's pointer stays as it is.
TEST(GridCellPickerEnd, ThePickerEndsByTheTrackedCellTable)
{
    enum Pointer
    {
        THIS_CELL,
        CLEARED,
        OTHER_CELL
    };
    struct Case
    {
        const char* szWhat;
        Pointer pointer;
        std::vector<std::string> commits;
    };
    const Case cases[] = {
        {"still this cell: committed", THIS_CELL, {"2,1"}},
        {"cleared meanwhile: nothing more", CLEARED, {}},
        {"another cell tracked now: committed, the other keeps the pointer", OTHER_CELL, {"2,1"}},
    };
    PaintManagerScope pm;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CellGridHost host;
        PickerEndGrid grid;
        ASSERT_TRUE(host.Open("GridCellPickerEndTests"));
        ASSERT_TRUE(CellGridLay(grid, host));
        auto* pCell = dynamic_cast<PickerEndCell*>(grid.GetCell(2, 1, 0, 0, RUNTIME_CLASS(PickerEndCell)));
        ASSERT_NE(nullptr, pCell);
        CExtGridCell* pOther = grid.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CExtGridCellString));
        ASSERT_NE(nullptr, pOther);
        COleDateTime dt;
        dt.SetDateTime(2024, 12, 24, 18, 30, 5);
        pCell->ValueSet(dt);
        ASSERT_TRUE(CellInputFocusCell(grid, 2, 1));
        if (c.pointer != THIS_CELL)
            grid.m_fnFirstPick = [&] { CExtGridCell::g_pTrackedCell = c.pointer == CLEARED ? nullptr : pOther; };
        ASSERT_TRUE(PickerEndF4RightEscape(grid, pCell, PickerEndCell::s_nTrackEnds));
        EXPECT_EQ(c.commits, grid.m_commits);
        EXPECT_EQ(c.pointer == OTHER_CELL ? pOther : nullptr, CExtGridCell::g_pTrackedCell);
        CExtGridCell::g_pTrackedCell = nullptr;
    }
}
