// Opening the header filter menu: the menu is asked to track at the centre of the filter button
// on the screen, keeping out of the band right of the button (less the menu's shadow), with the
// shadow kind's flags; what the cell does when tracking fails, when the cell or the grid window
// goes while the menu is open, and with the command chosen. The grid hands out a menu that
// writes down how it is asked to track and answers as each case says, so nothing tracks
// modally; every opening still runs under the input script's guard, which presses Escape when a
// real menu should show instead.
#include "CellGridHost.h"
#include "CellInputScript.h"
#include "FilterGridFill.h"
#include "FilterMenuScript.h"

#include <CExtGridCellHeaderFilter.h>
#include <CExtGridWnd.h>
#include <CExtPopupMenuWnd.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// How the menu is to answer, and what it was asked.
struct OpeningMenuScript
{
    bool bLayeredShadow = true;
    int nShadowSize = 4;
    bool bTracks = true;
    UINT nCmd = 0;
    std::function<void()> fnWhileOpen;

    int nTracks = 0;
    UINT nFlags = 0;
    POINT pt = {};
    RECT rcExclude = {};
    bool bExclude = false;
    LPVOID pNotify = nullptr;
    bool bNotifyIsObject = false;
    CExtGridCell* pTrackedWhileOpen = nullptr;
    CExtGridCellPopupTrack* pFilterTrackWhileOpen = nullptr;
    int nDeleted = 0;
};

class OpeningMenu : public CExtPopupMenuWnd
{
public:
    explicit OpeningMenu(OpeningMenuScript& script) : m_script(script) { Live().insert(this); }
    ~OpeningMenu() override
    {
        Live().erase(this);
        ++m_script.nDeleted;
    }
    // The menus not deleted yet: a menu that tracks is its opener's to keep here (a real one
    // goes with its window); one that fails is the opener's to delete.
    static std::set<OpeningMenu*>& Live()
    {
        static std::set<OpeningMenu*> s_live;
        return s_live;
    }
    bool UsesLayeredShadow() const override { return m_script.bLayeredShadow; }
    int GetShadowSize() const override { return m_script.nShadowSize; }
    bool TrackPopupMenu(UINT nTrackFlags, int x, int y, const RECT* pRectExclude, LPVOID pCookie, LPVOID,
                        UINT* pResultCmdID, bool bCookieIsObject) override
    {
        OpeningMenuScript& s = m_script;
        ++s.nTracks;
        s.nFlags = nTrackFlags;
        s.pt = POINT{x, y};
        s.bExclude = pRectExclude != nullptr;
        if (pRectExclude != nullptr)
            s.rcExclude = *pRectExclude;
        s.pNotify = pCookie;
        s.bNotifyIsObject = bCookieIsObject;
        s.pTrackedWhileOpen = CExtGridCell::g_pTrackedCell;
        s.pFilterTrackWhileOpen = CExtGridCellHeaderFilter::g_pFilterMenuTrack;
        if (s.fnWhileOpen)
            s.fnWhileOpen();
        if (pResultCmdID != nullptr)
            *pResultCmdID = s.bTracks ? s.nCmd : 0;
        return s.bTracks;
    }

private:
    OpeningMenuScript& m_script;
};

std::string OpeningRectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

// A grid that hands the filter cell the writing menu and counts the filter changes it hears of.
class OpeningGrid : public CExtGridWnd
{
public:
    OpeningMenuScript* m_pScript = nullptr;
    CObject* m_pAsker = nullptr;
    std::vector<OpeningMenu*> m_menus;
    int m_nFilterChanges = 0;
    ~OpeningGrid() override
    {
        for (OpeningMenu* p : m_menus)
            if (OpeningMenu::Live().count(p) != 0)
                delete p;
    }
    void OnFilterChanged(CExtGridCell& cell, CExtGridCellPopupTrack& track) override
    {
        ++m_nFilterChanges;
        CExtGridWnd::OnFilterChanged(cell, track);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != 0 && message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu && m_pScript != nullptr)
        {
            auto* pData = reinterpret_cast<EXT_INSTANTIATE_POPUP_MENU_DATA*>(wParam);
            if (pData->m_pCookie != nullptr && pData->m_pCookie == m_pAsker
                && pData->m_pMenuClass == RUNTIME_CLASS(CExtPopupMenuWnd))
            {
                m_menus.push_back(new OpeningMenu(*m_pScript));
                pData->m_pResult = m_menus.back();
                return 0;
            }
        }
        return CExtGridWnd::WindowProc(message, wParam, lParam);
    }
};

// The host runs a step on its own thread when the input script asks for it (WM_APP).
class OpeningHost : public CellGridHost
{
public:
    std::function<void()> m_fnStep;
    bool Open() { return CellGridHost::Open("GridCellFilterMenuOpeningTests"); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP && m_fnStep)
        {
            m_fnStep();
            return 0;
        }
        return CellGridHost::WindowProc(message, wParam, lParam);
    }
};

// Column 0 of 90 pixels under a header row of 22 pixels whose filter cell (captioned "Name", with
// its drop-down button) is the asker of the menu; column 0 reads "b a c a".
struct OpeningFixture : FilterGridFixtureT<OpeningHost, OpeningGrid>
{
    OpeningMenuScript script;

    bool Open()
    {
        if (!OpenAndLay())
            return false;
        pFilter->ExtentSet(90);
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        RECT rcCell = {};
        if (!grid.GetCellPartRects(0, 0, 0, -1, &rcCell) || OpeningRectText(rcCell) != "0,0,90,22")
            return false;
        grid.m_pScript = &script;
        grid.m_pAsker = pFilter;
        return true;
    }
    // The filter button on the screen, as the grid lays out the header cell.
    bool ButtonOnScreen(RECT& rc)
    {
        if (!grid.GetCellPartRects(0, 0, 0, -1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &rc)
            || ::IsRectEmpty(&rc))
            return false;
        ::MapWindowPoints(grid.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
        return true;
    }
    // Runs the step on this thread's message loop, guarded: a step still running after the
    // script's wait gets Escape until it returns.
    bool RunGuarded(const std::function<void()>& fnStep)
    {
        std::atomic<bool> bDone{false};
        host.m_fnStep = [&] {
            fnStep();
            bDone = true;
        };
        const HWND hHost = host.GetSafeHwnd();
        const bool bOk = CellInputRun(
            [&] { return ::PostMessageA(hHost, WM_APP, 0, 0) != FALSE && CellInputWaitFor([&] { return bDone.load(); }); },
            grid.GetSafeHwnd());
        host.m_fnStep = nullptr;
        return bOk;
    }
};
} // namespace

// The menu's position and flags, the answer of the opening and what follows it. The grid shows
// "c" only (a contains condition) before each opening; the clear command shows every row again.
TEST(GridCellFilterMenuOpening, TrackingAndItsEndsTable)
{
    enum WhileOpen
    {
        NOTHING,
        CELL_GONE,
        GRID_GONE
    };
    struct Case
    {
        const char* szWhat;
        bool bLayered;
        int nShadow;
        bool bTracks;
        UINT nCmd;
        WhileOpen whileOpen;
        UINT nFlags;
        bool bAnswer;
        int nFilterChanges;
        int nCellRedrawn; // 1 the cell is to be redrawn, -1 nothing is, 0 not looked at (the grid redraws itself)
    };
    const Case cases[] = {
        {"layered shadow of 4, closed without a command", true, 4, true, 0, NOTHING, 0x284, true, 0, 1},
        {"no layered shadow, shadow of 6", false, 6, true, 0, NOTHING, 0x1284, true, 0, 1},
        {"no shadow at all", false, 0, true, 0, NOTHING, 0x1284, true, 0, 1},
        {"the clear command", true, 4, true, CExtGridCellHeaderFilter::ID_CLEAR_FILTER, NOTHING, 0x284, true, 1, 0},
        {"tracking fails", true, 4, false, 0, NOTHING, 0x284, false, 0, -1},
        {"the cell goes while open: the clear command is not run", true, 4, true,
         CExtGridCellHeaderFilter::ID_CLEAR_FILTER, CELL_GONE, 0x284, true, 0, 0},
        {"the grid goes while open", true, 4, true, CExtGridCellHeaderFilter::ID_CLEAR_FILTER, GRID_GONE, 0x284, true,
         0, 0},
        {"the grid goes and tracking fails", true, 4, false, 0, GRID_GONE, 0x284, true, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        OpeningFixture f;
        ASSERT_TRUE(f.Open());
        f.pFilter->m_arrConditions[CExtGridCellHeaderFilter::CONTAINS] = "c";
        f.grid.ApplyRowFilters(0, -1, true, nullptr, false);
        ASSERT_EQ("c", FilterGridColumn0(f.grid));
        RECT rcButton = {};
        ASSERT_TRUE(f.ButtonOnScreen(rcButton));
        f.script.bLayeredShadow = c.bLayered;
        f.script.nShadowSize = c.nShadow;
        f.script.bTracks = c.bTracks;
        f.script.nCmd = c.nCmd;
        bool bGoneSeen = false;
        if (c.whileOpen == CELL_GONE)
            f.script.fnWhileOpen = [&] {
                f.grid.OuterRowCountTopSet(0, false);
                // The cell's end clears the tracked-cell pointer.
                bGoneSeen = CExtGridCell::g_pTrackedCell == nullptr;
            };
        else if (c.whileOpen == GRID_GONE)
            f.script.fnWhileOpen = [&] {
                f.grid.DestroyWindow();
                bGoneSeen = !::IsWindow(f.grid.GetSafeHwnd());
            };
        const RECT rcCell = {0, 0, 90, 22}; // as the grid lays out the header cell
        bool bAnswer = !c.bAnswer;
        RECT rcUpdate = {};
        const HWND hGrid = f.grid.GetSafeHwnd();
        std::unique_ptr<CExtGridCellPopupTrack> pTrack;
        ASSERT_TRUE(f.RunGuarded([&] {
            pTrack = std::make_unique<CExtGridCellPopupTrack>(*f.pFilter, f.grid, 1, rcCell, rcCell, 0, 0, 0, 0, 0, -1);
            ::ValidateRect(hGrid, nullptr);
            bAnswer = f.pFilter->TrackPopupListBox(*pTrack);
            if (::IsWindow(hGrid))
                ::GetUpdateRect(hGrid, &rcUpdate, FALSE);
        })) << "the opening did not come back";
        EXPECT_EQ(1, f.script.nTracks);
        EXPECT_EQ(c.nFlags, f.script.nFlags);
        // At the button's centre, keeping out of the band right of it less the shadow.
        EXPECT_EQ((rcButton.left + rcButton.right) / 2, f.script.pt.x);
        EXPECT_EQ((rcButton.top + rcButton.bottom) / 2, f.script.pt.y);
        ASSERT_TRUE(f.script.bExclude);
        const LONG nShift = (rcButton.right - rcButton.left) - c.nShadow;
        EXPECT_EQ(OpeningRectText(RECT{rcButton.left + nShift, rcButton.top, rcButton.right + nShift, rcButton.bottom}),
                  OpeningRectText(f.script.rcExclude))
            << "button " << OpeningRectText(rcButton);
        // The cell is told the command, and is the tracked cell while the menu is open.
        EXPECT_EQ(static_cast<LPVOID>(f.pFilter), f.script.pNotify);
        EXPECT_TRUE(f.script.bNotifyIsObject);
        EXPECT_EQ(static_cast<CExtGridCell*>(f.pFilter), f.script.pTrackedWhileOpen);
        EXPECT_EQ(pTrack.get(), f.script.pFilterTrackWhileOpen);
        if (c.whileOpen != NOTHING)
        {
            EXPECT_TRUE(bGoneSeen);
        }
        EXPECT_EQ(c.bAnswer, bAnswer);
        // A menu that could not track is deleted by the cell, once; one that tracked is not.
        EXPECT_EQ(c.bTracks ? 0 : 1, f.script.nDeleted);
        // A grid gone after the menu was shown ends the opening at once; the cell stays the
        // tracked one until it goes itself.
        if (c.whileOpen == GRID_GONE && c.bTracks)
        {
            EXPECT_EQ(static_cast<CExtGridCell*>(f.pFilter), CExtGridCell::g_pTrackedCell);
            CExtGridCell::g_pTrackedCell = nullptr;
        }
        EXPECT_EQ(nullptr, CExtGridCell::g_pTrackedCell);
        EXPECT_EQ(nullptr, CExtGridCellHeaderFilter::g_pFilterMenuTrack);
        EXPECT_EQ(c.nFilterChanges, f.grid.m_nFilterChanges);
        if (c.whileOpen == NOTHING)
        {
            // Only the clear command shows every row again.
            EXPECT_EQ(c.nFilterChanges != 0 ? "baca" : "c", FilterGridColumn0(f.grid));
            if (c.nCellRedrawn > 0)
            {
                RECT rcBoth = {};
                ::UnionRect(&rcBoth, &rcUpdate, &rcCell);
                EXPECT_EQ(OpeningRectText(rcUpdate), OpeningRectText(rcBoth)) << "the cell is not redrawn";
            }
            else if (c.nCellRedrawn < 0)
            {
                EXPECT_TRUE(::IsRectEmpty(&rcUpdate)) << "redrawn after a failed tracking";
            }
        }
        pTrack.reset();
    }
}

// The filter button clicked with the real mouse: the grid's own popup request reaches the menu,
// which is asked to track once at the button's centre, inside the header cell on the screen.
TEST(GridCellFilterMenuOpening, TheButtonClickedOpensTheMenuAtItsCentre)
{
    OpeningFixture f;
    ASSERT_TRUE(f.Open());
    f.grid.SetFocus();
    ASSERT_TRUE(CellInputPump([&] { return ::GetFocus() == f.grid.GetSafeHwnd(); }));
    RECT rcButton = {};
    ASSERT_TRUE(f.ButtonOnScreen(rcButton));
    POINT ptButton = {};
    ASSERT_TRUE(FilterButtonPoint(f.grid, 0, 0, 0, -1, ptButton));
    ASSERT_TRUE(CellInputRun(
        [&] {
            return FilterMenuClick(ptButton) && CellInputWaitFor([&] { return f.script.nTracks > 0; })
                   && CellInputWaitFor([] { return CExtGridCell::g_pTrackedCell == nullptr; });
        },
        f.grid.GetSafeHwnd()))
        << "waits done: " << g_nCellInputWaitsDone;
    EXPECT_EQ(1, f.script.nTracks);
    EXPECT_EQ(0x284u, f.script.nFlags);
    EXPECT_EQ((rcButton.left + rcButton.right) / 2, f.script.pt.x);
    EXPECT_EQ((rcButton.top + rcButton.bottom) / 2, f.script.pt.y);
    // The header cell is the grid's first 90 x 22 pixels: the button sits in its right half.
    POINT ptGrid = {0, 0};
    ::ClientToScreen(f.grid.GetSafeHwnd(), &ptGrid);
    EXPECT_GT(f.script.pt.x, ptGrid.x + 45);
    EXPECT_LT(f.script.pt.x, ptGrid.x + 90);
    EXPECT_GE(f.script.pt.y, ptGrid.y);
    EXPECT_LT(f.script.pt.y, ptGrid.y + 22);
    EXPECT_EQ(static_cast<LPVOID>(f.pFilter), f.script.pNotify);
    EXPECT_TRUE(FilterMenuClosed());
}
