// The date-time cell's calendar popup opened by F4 on a grid under Xvfb: it is tracked at the
// cell's right edge on the screen moved right by the popup's shadow, at the cell's bottom, and a
// popup that cannot be tracked is deleted and leaves no cell tracked.
#include "CellGridHost.h"
#include "CellInputScript.h"

#include <CExtGridCellDateTime.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceDatePicker.h>
#include <CExtPopupMenuWnd.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// What the recording calendar popup was tracked with.
struct PickerTrackSeen
{
    std::atomic<int> nTracks{0};
    std::atomic<int> nDeleted{0};
    UINT nFlags = 0;
    int x = 0, y = 0;
};
PickerTrackSeen g_pickerSeen;

// A calendar popup with a shadow of 7 pixels whose track writes down where it was asked to open
// and fails.
class RecordingPickerPopup : public CExtPopupDatePickerMenuWnd
{
public:
    ~RecordingPickerPopup() override { ++g_pickerSeen.nDeleted; }
    int GetShadowSize() const override { return 7; }
    bool TrackPopupMenu(UINT nFlags, int x, int y, const RECT*, LPVOID, LPVOID, UINT*, bool) override
    {
        g_pickerSeen.nFlags = nFlags;
        g_pickerSeen.x = x;
        g_pickerSeen.y = y;
        ++g_pickerSeen.nTracks;
        return false;
    }
};

// The grid hands out the recording popup when a calendar popup is asked for.
class PickerPlaceGrid : public CExtGridWnd
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != 0 && message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu)
        {
            auto* pData = reinterpret_cast<EXT_INSTANTIATE_POPUP_MENU_DATA*>(wParam);
            if (pData->m_pMenuClass == RUNTIME_CLASS(CExtPopupDatePickerMenuWnd))
            {
                pData->m_pResult = new RecordingPickerPopup;
                return 0;
            }
        }
        return CExtGridWnd::WindowProc(message, wParam, lParam);
    }
};
} // namespace

TEST(GridCellDateTimePicker, TrackedAtTheRightEdgePlusShadowAndDeletedWhenItFails)
{
    PaintManagerScope pm;
    CellGridHost host;
    PickerPlaceGrid grid;
    ASSERT_TRUE(host.Open("GridCellDateTimePicker") && CellGridLay(grid, host));
    auto* pCell = dynamic_cast<CExtGridCellDateTime*>(grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CExtGridCellDateTime)));
    ASSERT_NE(nullptr, pCell);
    ASSERT_TRUE(CellInputFocusCell(grid, 1, 2));
    // Columns of 90 and rows of 22 pixels without outer items: column 1, row 2 is (90,44)-(180,66).
    RECT rcCell = {};
    ASSERT_TRUE(grid.GetCellPartRects(1, 2, 0, 0, &rcCell));
    ASSERT_EQ(90, rcCell.left);
    ASSERT_EQ(44, rcCell.top);
    ASSERT_EQ(180, rcCell.right);
    ASSERT_EQ(66, rcCell.bottom);
    POINT ptRightBottom = {180, 66};
    ::ClientToScreen(grid.GetSafeHwnd(), &ptRightBottom);
    g_pickerSeen.nTracks = 0;
    g_pickerSeen.nDeleted = 0;
    const double dtBefore = pCell->ValueGet().m_dt;
    ASSERT_TRUE(CellInputRun([&] {
        return CellInputSendKeys(CellInputChord(VK_F4))
               && CellInputWaitFor([&] { return g_pickerSeen.nDeleted > 0; });
    }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    EXPECT_EQ(1, g_pickerSeen.nTracks.load());
    EXPECT_EQ(1, g_pickerSeen.nDeleted.load());
    EXPECT_EQ(0x83u, g_pickerSeen.nFlags);
    EXPECT_EQ(ptRightBottom.x + 7, g_pickerSeen.x);
    EXPECT_EQ(ptRightBottom.y, g_pickerSeen.y);
    EXPECT_EQ(nullptr, CExtGridCell::g_pTrackedCell);
    EXPECT_EQ(dtBefore, pCell->ValueGet().m_dt);
}
