// The colour cell's ellipsis button under the real mouse on a grid under Xvfb: the colour dialog
// (replaced here) opens after the grid's button hook declined the click, with the toolkit's
// resources current while it runs; OK sets the colour and keeps the alpha byte, and the grid hears
// of it. And the colour menu that cannot be tracked: the cell stays as it was.
#include "CellGridHost.h"
#include "CellInputScript.h"

#include <CExtGridCellColor.h>
#include <CExtGridWnd.h>
#include <CExtPopupColorMenuWnd.h>
#include <CExtPopupMenuWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace
{
// What the replaced dialog saw: the colour it started from and the resource handle that was
// current while it ran.
struct ColorDialogSeen
{
    std::vector<COLORREF> starts;
    HINSTANCE hResources = nullptr;
    COLORREF clrAnswer = COLORREF(-1); // -1: cancelled
};
ColorDialogSeen g_colorDialog;
std::atomic<int> g_nColorDialogRuns{0};

class ColorDialogCell : public CExtGridCellColor
{
    DECLARE_DYNCREATE(ColorDialogCell)
public:
    explicit ColorDialogCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCellColor(pDataProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool OnColorDialogRun(CWnd*, COLORREF clrInit, COLORREF& clrChosen) override
    {
        g_colorDialog.starts.push_back(clrInit);
        g_colorDialog.hResources = AfxGetResourceHandle();
        ++g_nColorDialogRuns;
        if (g_colorDialog.clrAnswer == COLORREF(-1))
            return false;
        clrChosen = g_colorDialog.clrAnswer;
        return true;
    }
};
IMPLEMENT_DYNCREATE(ColorDialogCell, CExtGridCellColor)

// A colour menu whose tracking fails; it counts its tracks and its end.
class FailingColorMenu : public CExtPopupColorMenuWnd
{
public:
    static std::atomic<int> s_nTracks, s_nDeleted;
    ~FailingColorMenu() override { ++s_nDeleted; }
    bool TrackPopupMenu(UINT, int, int, const RECT*, LPVOID, LPVOID, UINT*, bool) override
    {
        ++s_nTracks;
        return false;
    }
};
std::atomic<int> FailingColorMenu::s_nTracks{0};
std::atomic<int> FailingColorMenu::s_nDeleted{0};

// A real colour menu that lets the test find it while it is open.
class WatchedColorMenu : public CExtPopupColorMenuWnd
{
public:
    static std::atomic<WatchedColorMenu*> s_pOpen;
    ~WatchedColorMenu() override
    {
        WatchedColorMenu* p = this;
        s_pOpen.compare_exchange_strong(p, nullptr);
    }
    bool TrackPopupMenu(UINT nFlags, int x, int y, const RECT* pExclude, LPVOID pCookie, LPVOID pContent,
                        UINT* pCmd, bool bCookieIsObject) override
    {
        s_pOpen = this;
        return CExtPopupColorMenuWnd::TrackPopupMenu(nFlags, x, y, pExclude, pCookie, pContent, pCmd,
                                                     bCookieIsObject);
    }
};
std::atomic<WatchedColorMenu*> WatchedColorMenu::s_pOpen{nullptr};

// The grid writes down the cells the user changed and the button clicks its hook saw; its hook
// takes them when told to; it hands out the failing colour menu when told to.
class ColorDialogGrid : public CExtGridWnd
{
public:
    std::vector<std::string> m_changedByUser;
    std::atomic<int> m_nHooked{0};
    bool m_bHookTakes = false;
    bool m_bFailingMenu = false;
    bool m_bWatchedMenu = false;
    void OnCellChangedByUser(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        m_changedByUser.push_back(std::to_string(nColNo) + "," + std::to_string(nRowNo));
        CExtGridWnd::OnCellChangedByUser(cell, nColNo, nRowNo, nColType, nRowType);
    }
    bool OnCellButtonHook(CExtGridCell& cell, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                          LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                          INT nRowType) override
    {
        ++m_nHooked;
        if (m_bHookTakes)
            return true;
        return CExtGridWnd::OnCellButtonHook(cell, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo,
                                             nColNo, nRowNo, nColType, nRowType);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu && (m_bFailingMenu || m_bWatchedMenu))
        {
            auto* pData = reinterpret_cast<EXT_INSTANTIATE_POPUP_MENU_DATA*>(wParam);
            if (pData->m_pMenuClass == RUNTIME_CLASS(CExtPopupColorMenuWnd))
            {
                if (m_bFailingMenu)
                    pData->m_pResult = new FailingColorMenu;
                else
                    pData->m_pResult = new WatchedColorMenu;
            }
            return 0;
        }
        return CExtGridWnd::WindowProc(message, wParam, lParam);
    }
};

struct ColorDialogFixture
{
    bool Open()
    {
        if (!host.Open("GridCellColorDialog") || !CellGridLay(grid, host))
            return false;
        pCell = dynamic_cast<ColorDialogCell*>(grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(ColorDialogCell)));
        if (pCell == nullptr)
            return false;
        return CellInputFocusCell(grid, 1, 2);
    }

    PaintManagerScope pm;
    CellGridHost host;
    ColorDialogGrid grid;
    ColorDialogCell* pCell = nullptr;
};
} // namespace

TEST(GridCellColorDialog, TheEllipsisOpensTheDialogTable)
{
    struct Case
    {
        const char* szWhat;
        bool bHookTakes;
        COLORREF clrAnswer;
        DWORD dwEnd;
        bool bDialog, bChanged;
    };
    const DWORD dwStart = 0x40102030;
    const Case cases[] = {
        {"OK: the chosen colour, the alpha byte kept", false, RGB(0x56, 0x34, 0x12), 0x40123456, true, true},
        {"cancelled: no change", false, COLORREF(-1), dwStart, true, false},
        {"the grid's hook takes the click: no dialog", true, RGB(1, 2, 3), dwStart, false, false},
    };
    // Another module's resources are current before the click.
    const HINSTANCE hOther = ::GetModuleHandleA("user32.dll");
    ASSERT_NE(nullptr, hOther);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        g_colorDialog = ColorDialogSeen();
        g_colorDialog.clrAnswer = c.clrAnswer;
        ColorDialogFixture f;
        ASSERT_TRUE(f.Open());
        f.pCell->ModifyStyle(0x8000000, 0);
        f.pCell->ColorValueSet(dwStart, true);
        f.grid.m_bHookTakes = c.bHookTakes;
        f.grid.UpdateWindow();
        RECT rcEllipsis = {};
        ASSERT_TRUE(f.grid.GetCellPartRects(1, 2, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            &rcEllipsis));
        ASSERT_FALSE(::IsRectEmpty(&rcEllipsis));
        POINT pt = {(rcEllipsis.left + rcEllipsis.right) / 2, (rcEllipsis.top + rcEllipsis.bottom) / 2};
        f.grid.ClientToScreen(&pt);
        const HINSTANCE hBefore = AfxGetResourceHandle();
        AfxSetResourceHandle(hOther);
        ColorDialogGrid& grid = f.grid;
        const bool bRan = CellInputRun([&] {
            return telvtest::ClickMouse(pt) && CellInputWaitFor([&] { return grid.m_nHooked > 0; });
        }, grid.GetSafeHwnd());
        const HINSTANCE hAfter = AfxGetResourceHandle();
        AfxSetResourceHandle(hBefore);
        ASSERT_TRUE(bRan) << "waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(1, grid.m_nHooked.load());
        EXPECT_EQ(c.bDialog ? std::vector<COLORREF>{dwStart & 0xFFFFFF} : std::vector<COLORREF>{},
                  g_colorDialog.starts);
        if (c.bDialog)
        {
            EXPECT_EQ(AfxGetInstanceHandle(), g_colorDialog.hResources) << "the toolkit's resources while it runs";
        }
        EXPECT_EQ(hOther, hAfter) << "the resources before are current again";
        EXPECT_EQ(c.dwEnd, f.pCell->ColorValueGetRaw());
        EXPECT_EQ(c.bChanged ? std::vector<std::string>{"1,2"} : std::vector<std::string>{}, grid.m_changedByUser);
    }
}

// A colour menu that cannot be tracked: F4 ends at once, the menu object is gone, no cell is
// tracked, no dialog opens and the cell and the grid hear nothing.
TEST(GridCellColorDialog, AMenuThatCannotBeTrackedChangesNothing)
{
    ColorDialogFixture f;
    ASSERT_TRUE(f.Open());
    f.pCell->ColorValueSet(0x00102030, true);
    f.grid.m_bFailingMenu = true;
    g_colorDialog = ColorDialogSeen();
    FailingColorMenu::s_nTracks = 0;
    FailingColorMenu::s_nDeleted = 0;
    ColorDialogGrid& grid = f.grid;
    ASSERT_TRUE(CellInputRun([&] {
        return CellInputSendKeys(CellInputChord(VK_F4))
               && CellInputWaitFor([&] { return FailingColorMenu::s_nDeleted > 0; });
    }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    EXPECT_EQ(1, FailingColorMenu::s_nTracks.load());
    EXPECT_EQ(1, FailingColorMenu::s_nDeleted.load());
    EXPECT_EQ(nullptr, CExtGridCell::g_pTrackedCell);
    EXPECT_EQ(0x00102030u, f.pCell->ColorValueGetRaw());
    EXPECT_TRUE(grid.m_changedByUser.empty());
    EXPECT_TRUE(g_colorDialog.starts.empty());
}

// The colour menu's custom entry clicked with the real mouse: the colour dialog runs with the
// toolkit's resources current, starts from the cell's colour, and the resources before are
// current again afterwards; OK keeps the alpha byte and the grid hears of the change.
TEST(GridCellColorDialog, TheMenusCustomEntryOpensTheDialogWithToolkitResources)
{
    ColorDialogFixture f;
    ASSERT_TRUE(f.Open());
    f.pCell->OptionsSet(0x2);
    f.pCell->ColorValueSet(0x40102030, true);
    f.grid.m_bWatchedMenu = true;
    g_colorDialog = ColorDialogSeen();
    g_colorDialog.clrAnswer = RGB(0x56, 0x34, 0x12);
    g_nColorDialogRuns = 0;
    WatchedColorMenu::s_pOpen = nullptr;
    const HINSTANCE hOther = ::GetModuleHandleA("user32.dll");
    ASSERT_NE(nullptr, hOther);
    const HINSTANCE hBefore = AfxGetResourceHandle();
    AfxSetResourceHandle(hOther);
    ColorDialogGrid& grid = f.grid;
    const bool bRan = CellInputRun([&] {
        if (!CellInputSendKeys(CellInputChord(VK_F4)))
            return false;
        HWND hWndMenu = nullptr;
        RECT rcCustom = {};
        if (!CellInputWaitFor([&] {
                WatchedColorMenu* pMenu = WatchedColorMenu::s_pOpen;
                if (pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr || !::IsWindowVisible(pMenu->GetSafeHwnd()))
                    return false;
                hWndMenu = pMenu->GetSafeHwnd();
                rcCustom = pMenu->GetCustomButtonRect();
                return !::IsRectEmpty(&rcCustom);
            }))
            return false;
        POINT pt = {(rcCustom.left + rcCustom.right) / 2, (rcCustom.top + rcCustom.bottom) / 2};
        ::ClientToScreen(hWndMenu, &pt);
        return telvtest::ClickMouse(pt) && CellInputWaitFor([&] { return g_nColorDialogRuns > 0; });
    }, grid.GetSafeHwnd());
    CellInputPump([&] { return !grid.m_changedByUser.empty(); }, 5000);
    const HINSTANCE hAfter = AfxGetResourceHandle();
    AfxSetResourceHandle(hBefore);
    ASSERT_TRUE(bRan) << "waits done: " << g_nCellInputWaitsDone;
    EXPECT_EQ(std::vector<COLORREF>{0x102030}, g_colorDialog.starts);
    EXPECT_EQ(AfxGetInstanceHandle(), g_colorDialog.hResources) << "the toolkit's resources while it runs";
    EXPECT_EQ(hOther, hAfter) << "the resources before are current again";
    EXPECT_EQ(0x40123456u, f.pCell->ColorValueGetRaw());
    EXPECT_EQ(std::vector<std::string>{"1,2"}, grid.m_changedByUser);
}
