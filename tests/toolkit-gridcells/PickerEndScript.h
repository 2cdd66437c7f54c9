// What the tests of a date-time picker's end share: a grid that writes down the committed edits
// and runs a step at the picker's first pick, the check that the picker is on the screen, and
// the input that opens the picker (F4), picks once (Right) and closes it (Escape).
#pragma once

#include "CellInputScript.h"

#include <CExtGridCell.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceDatePicker.h>
#include <CExtPopupMenuWnd.h>

#include <atomic>
#include <functional>

namespace
{
// The picker's first notification after m_bArmed (the picker is on the screen) runs
// m_fnFirstPick; m_bPickHeard tells the worker it ran.
class PickerEndGridBase : public CExtGridWnd
{
public:
    std::function<void()> m_fnFirstPick;
    std::atomic<bool> m_bArmed{false}, m_bPickHeard{false};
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

// The cell's date picker is the top popup, done opening and shown.
inline bool PickerEndShown(CExtGridCell* pCell)
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    CExtPopupMenuWnd* pTop = site.GetTopMenu();
    return CExtGridCell::g_pTrackedCell == pCell && pTop != nullptr && pTop->IsAnimationFinished()
           && site.GetAnimatingMenu() == nullptr && dynamic_cast<CExtPopupDatePickerMenuWnd*>(pTop) != nullptr
           && ::IsWindowVisible(::GetWindow(pTop->GetSafeHwnd(), GW_CHILD));
}

// F4 on the focused cell opens its picker, Right picks the next day, Escape closes the picker;
// done when nTrackEnds (counted by the cell after its tracking) is no longer 0.
inline bool PickerEndF4RightEscape(PickerEndGridBase& grid, CExtGridCell* pCell, std::atomic<int>& nTrackEnds)
{
    nTrackEnds = 0;
    return CellInputRun(
        [&] {
            if (!CellInputSendKeys(CellInputChord(VK_F4)) || !CellInputWaitFor([&] { return PickerEndShown(pCell); }))
                return false;
            grid.m_bArmed = true;
            return CellInputSendKeys(CellInputChord(VK_RIGHT))
                   && CellInputWaitFor([&] { return grid.m_bPickHeard.load(); })
                   && CellInputSendKeys(CellInputChord(VK_ESCAPE))
                   && CellInputWaitFor([&] { return nTrackEnds > 0; });
        },
        grid.GetSafeHwnd());
}
} // namespace
