// The end of a date-time cell's picker opened with F4 and closed with Escape, by what the
// tracked-cell pointer names then: still this cell, nothing (someone ended the tracking, the
// cell may be gone), or another cell whose popup is tracked now.
#include "CellInputScript.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellDateTime.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceDatePicker.h>
#include <CExtPopupMenuWnd.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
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

// Writes down the committed edits; the picker's first notification after m_bArmed (the picker
// is on the screen) runs m_fnFirstPick.
class PickerEndGrid : public CExtGridWnd
{
public:
    std::vector<std::string> m_commits;
    std::function<void()> m_fnFirstPick;
    std::atomic<bool> m_bArmed{false}, m_bPickHeard{false};
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        m_commits.push_back(std::to_string(nColNo) + "," + std::to_string(nRowNo));
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
    }
    bool OnDateTimeCellPopupSelect(LPVOID pNotification, CExtGridCellPopupTrack& track) override
    {
        if (m_bArmed && !m_bPickHeard)
        {
            if (m_fnFirstPick)
                m_fnFirstPick();
            m_bPickHeard = true;
        }
        return CExtGridWnd::OnDateTimeCellPopupSelect(pNotification, track);
    }
};

class PickerEndHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellPickerEndTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        if (!CreateEx(0, strClass, "PickerEndHost", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 480, 320, nullptr,
                      nullptr))
            return false;
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        return true;
    }
    ~PickerEndHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

bool PickerShown(CExtGridCell* pCell)
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    CExtPopupMenuWnd* pTop = site.GetTopMenu();
    return CExtGridCell::g_pTrackedCell == pCell && pTop != nullptr && pTop->IsAnimationFinished()
           && site.GetAnimatingMenu() == nullptr && dynamic_cast<CExtPopupDatePickerMenuWnd*>(pTop) != nullptr
           && ::IsWindowVisible(::GetWindow(pTop->GetSafeHwnd(), GW_CHILD));
}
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
        PickerEndHost host;
        PickerEndGrid grid;
        ASSERT_TRUE(host.Open());
        ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 400, 200), 9, 0, WS_CHILD | WS_VISIBLE));
        grid.DefaultColumnWidthSet(90, false);
        grid.DefaultRowHeightSet(22, false);
        grid.GetDataProvider().ColumnInsert(0, 4);
        grid.GetDataProvider().RowInsert(0, 6);
        grid.ColumnCountSet(4, false);
        grid.RowCountSet(6, false);
        auto* pCell = dynamic_cast<PickerEndCell*>(grid.GetCell(2, 1, 0, 0, RUNTIME_CLASS(PickerEndCell)));
        ASSERT_NE(nullptr, pCell);
        CExtGridCell* pOther = grid.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CExtGridCellString));
        ASSERT_NE(nullptr, pOther);
        COleDateTime dt;
        dt.SetDateTime(2024, 12, 24, 18, 30, 5);
        pCell->ValueSet(dt);
        grid.FocusSet(POINT{2, 1}, true, true, true, true);
        grid.UpdateWindow();
        grid.SetFocus();
        ASSERT_TRUE(CellInputPump([&] { return ::GetFocus() == grid.GetSafeHwnd(); }));
        if (c.pointer != THIS_CELL)
            grid.m_fnFirstPick = [&] { CExtGridCell::g_pTrackedCell = c.pointer == CLEARED ? nullptr : pOther; };
        PickerEndCell::s_nTrackEnds = 0;
        ASSERT_TRUE(CellInputRun(
            [&] {
                if (!CellInputSendKeys(CellInputChord(VK_F4)) || !CellInputWaitFor([&] { return PickerShown(pCell); }))
                    return false;
                grid.m_bArmed = true;
                return CellInputSendKeys(CellInputChord(VK_RIGHT))
                       && CellInputWaitFor([&] { return grid.m_bPickHeard.load(); })
                       && CellInputSendKeys(CellInputChord(VK_ESCAPE))
                       && CellInputWaitFor([] { return PickerEndCell::s_nTrackEnds > 0; });
            },
            grid.GetSafeHwnd()));
        EXPECT_EQ(c.commits, grid.m_commits);
        EXPECT_EQ(c.pointer == OTHER_CELL ? pOther : nullptr, CExtGridCell::g_pTrackedCell);
        CExtGridCell::g_pTrackedCell = nullptr;
    }
}
