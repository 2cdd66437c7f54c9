// The popups the colour cell and the lat/long cell open from their drop-down button, on a real
// grid window under Xvfb: the colour menu driven by real clicks and keys, the world map (run
// through the cell's own operation, replaced here) opened by a real F4. Input comes from a
// worker thread, so that it reaches the popup's modal loop on this thread.
#include "CellInputScript.h"

#include <CExtGridCellColor.h>
#include <CExtGridCellLL.h>
#include <CExtGridWnd.h>
#include <CExtPopupColorMenuWnd.h>
#include <CExtPopupMenuWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>
#include <string>
#include <vector>

namespace
{
class Popups82Host : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellPopupTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        if (!CreateEx(0, strClass, "Popups82Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 480, 320, nullptr,
                      nullptr))
            return false;
        ::SetForegroundWindow(m_hWnd);
        ::SetActiveWindow(m_hWnd);
        return true;
    }
    ~Popups82Host() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// A grid that writes down the cells the user changed and the edits committed, as column,row.
class Popups82Grid : public CExtGridWnd
{
public:
    std::vector<std::string> m_changedByUser;
    std::vector<std::string> m_commits;
    void OnCellChangedByUser(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        m_changedByUser.push_back(std::to_string(nColNo) + "," + std::to_string(nRowNo));
        CExtGridWnd::OnCellChangedByUser(cell, nColNo, nRowNo, nColType, nRowType);
    }
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        m_commits.push_back(std::to_string(nColNo) + "," + std::to_string(nRowNo));
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
    }
    // Run when the grid reads a WM_APP + 82 posted to it.
    std::function<void()> m_fnPosted;
    static const UINT kPostedMessage = WM_APP + 82;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kPostedMessage && m_fnPosted)
        {
            m_fnPosted();
            return 0;
        }
        return CExtGridWnd::WindowProc(message, wParam, lParam);
    }
};

// A grid of 3 columns and 4 rows of 120 x 22 pixels, focused.
struct Popups82Fixture
{
    PaintManagerScope pm;
    Popups82Host host;
    Popups82Grid grid;
    bool Open()
    {
        if (!host.Open() || !grid.Create(&host, CRect(0, 0, 420, 200), 9, 0, WS_CHILD | WS_VISIBLE))
            return false;
        grid.DefaultColumnWidthSet(120, false);
        grid.DefaultRowHeightSet(22, false);
        grid.GetDataProvider().ColumnInsert(0, 3);
        grid.GetDataProvider().RowInsert(0, 4);
        grid.ColumnCountSet(3, false);
        grid.RowCountSet(4, false);
        grid.UpdateWindow();
        grid.SetFocus();
        return CellInputPump([&] { return ::GetFocus() == grid.GetSafeHwnd(); });
    }
    void Focus(LONG nColNo, LONG nRowNo) { grid.FocusSet(POINT{nColNo, nRowNo}, true, true, true, true); }
    // The cell's drop-down button's centre on the screen.
    bool DropDownPoint(LONG nColNo, LONG nRowNo, POINT& pt)
    {
        RECT rc = {};
        if (!grid.GetCellPartRects(nColNo, nRowNo, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   &rc)
            || ::IsRectEmpty(&rc))
            return false;
        pt = POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        grid.ClientToScreen(&pt);
        return true;
    }
};

// ---- the colour menu ------------------------------------------------------------------------

// The colour dialog the menu's custom entry opens, replaced: the colour it started from and
// its answer (none: cancelled).
std::vector<COLORREF> g_popups82DialogStarts;
COLORREF g_clrPopups82DialogAnswer = COLORREF(-1);

class Popups82ColorCell : public CExtGridCellColor
{
    DECLARE_DYNCREATE(Popups82ColorCell)
public:
    explicit Popups82ColorCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCellColor(pDataProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool OnColorDialogRun(CWnd*, COLORREF clrInit, COLORREF& clrChosen) override
    {
        g_popups82DialogStarts.push_back(clrInit);
        if (g_clrPopups82DialogAnswer == COLORREF(-1))
            return false;
        clrChosen = g_clrPopups82DialogAnswer;
        return true;
    }
};
IMPLEMENT_DYNCREATE(Popups82ColorCell, CExtGridCellColor)

// The open colour menu, done opening and on the screen; null while there is none.
CExtPopupColorMenuWnd* Popups82ColorMenuShown()
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    auto* pMenu = dynamic_cast<CExtPopupColorMenuWnd*>(site.GetTopMenu());
    if (pMenu == nullptr || !pMenu->IsAnimationFinished() || site.GetAnimatingMenu() != nullptr
        || !::IsWindowVisible(pMenu->GetSafeHwnd()))
        return nullptr;
    return pMenu;
}

POINT Popups82Centre(HWND hWnd, const RECT& rc)
{
    POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    ::ClientToScreen(hWnd, &pt);
    return pt;
}
} // namespace

// The colour cell's drop-down button (or F4) opens the colour menu with the entries of the cell's
// options; a click on a colour, the keys, the default entry (the default colour, or a random one
// when the option asks for it) and the custom entry (the colour dialog) set the value and keep
// the old alpha byte; the grid hears of it once. Escape and a cancelled dialog change nothing.
TEST(GridCellColorMenu, APickInTheMenuSetsTheColourTable)
{
    enum Open
    {
        BY_F4,
        BY_CLICK
    };
    enum Pick
    {
        CLICK_COLOR, // a click on the colour cell of the menu that holds clrPick
        KEYS,        // Right, Enter
        CLICK_DEFAULT,
        CLICK_CUSTOM,
        ESCAPE
    };
    struct Case
    {
        const char* szWhat;
        Open open;
        DWORD dwOptions;
        const char* szRandomCaption;
        DWORD dwStart; // the value before, alpha byte included
        Pick pick;
        COLORREF clrPick;
        COLORREF clrDialog; // the dialog's answer (-1: cancelled)
        bool bDefaultShown, bCustomShown;
        const char* szDefaultText; // the default entry's caption ("" : the menu's own)
        DWORD dwEnd;               // -1: a random colour
        bool bChanged;
    };
    const Case cases[] = {
        {"F4, a click on red keeps the alpha", BY_F4, 0x2, "", 0x40000000, CLICK_COLOR, RGB(255, 0, 0), 0, false, true,
         "", 0x400000FF, true},
        {"the button, a click on blue", BY_CLICK, 0x2, "", 0x00000000, CLICK_COLOR, RGB(0, 0, 255), 0, false, true, "",
         0x00FF0000, true},
        {"Right, Enter from black picks brown", BY_F4, 0x2, "", 0x00000000, KEYS, 0, 0, false, true, "", 0x00002AA5,
         true},
        {"Escape", BY_F4, 0x2, "", 0x000080FF, ESCAPE, 0, 0, false, true, "", 0x000080FF, false},
        {"the default entry", BY_F4, 0x6, "", 0x000000FF, CLICK_DEFAULT, 0, 0, true, true, "", 0x0000FF00, true},
        {"the random entry", BY_F4, 0x1, "Zufall", 0x00000000, CLICK_DEFAULT, 0, 0, true, false, "Zufall",
         DWORD(-1), true},
        {"the custom entry, dialog OK", BY_F4, 0x2, "", 0x20102030, CLICK_CUSTOM, 0, RGB(0x56, 0x34, 0x12), false,
         true, "", 0x20123456, true},
        {"the custom entry, dialog cancelled", BY_F4, 0x2, "", 0x00102030, CLICK_CUSTOM, 0, COLORREF(-1), false, true,
         "", 0x00102030, false},
        {"no entries", BY_F4, 0x0, "", 0x00000000, CLICK_COLOR, RGB(255, 255, 0), 0, false, false, "", 0x0000FFFF,
         true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        g_popups82DialogStarts.clear();
        g_clrPopups82DialogAnswer = c.clrDialog;
        Popups82Fixture f;
        ASSERT_TRUE(f.Open());
        auto* pCell = dynamic_cast<Popups82ColorCell*>(f.grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(Popups82ColorCell)));
        ASSERT_NE(nullptr, pCell);
        pCell->OptionsSet(c.dwOptions);
        pCell->m_clrDefault = RGB(0, 255, 0);
        pCell->m_strRandomCaption = c.szRandomCaption;
        pCell->ColorValueSet(c.dwStart, true);
        ASSERT_NE(0u, pCell->GetStyle() & 0x2000000);
        f.Focus(1, 2);
        f.grid.UpdateWindow();
        POINT ptButton = {};
        if (c.open == BY_CLICK)
        {
            ASSERT_TRUE(f.DropDownPoint(1, 2, ptButton));
        }
        std::atomic<bool> bDefaultShown{false}, bCustomShown{false};
        std::string strDefaultText;
        const bool bRan = CellInputRun([&] {
            const bool bOpened = c.open == BY_F4 ? CellInputSendKeys(CellInputChord(VK_F4))
                                                 : telvtest::ClickMouse(ptButton);
            CExtPopupColorMenuWnd* pMenu = nullptr;
            if (!bOpened || !CellInputWaitFor([&] { return (pMenu = Popups82ColorMenuShown()) != nullptr; }))
                return false;
            bDefaultShown = pMenu->IsDefaultButtonShown();
            bCustomShown = pMenu->IsCustomButtonShown();
            strDefaultText = (LPCSTR)pMenu->m_sBtnTextDefault;
            const HWND hMenu = pMenu->GetSafeHwnd();
            bool bInput = false;
            switch (c.pick)
            {
            case CLICK_COLOR:
            {
                const int nIndex = pMenu->FindColor(c.clrPick);
                bInput = nIndex >= 0 && telvtest::ClickMouse(Popups82Centre(hMenu, pMenu->GetCellRect(nIndex)));
                break;
            }
            case KEYS:
                bInput = CellInputSendKeys(CellInputChord(VK_RIGHT)) && CellInputSendKeys(CellInputChord(VK_RETURN));
                break;
            case CLICK_DEFAULT:
                bInput = telvtest::ClickMouse(Popups82Centre(hMenu, pMenu->GetDefaultButtonRect()));
                break;
            case CLICK_CUSTOM:
                bInput = telvtest::ClickMouse(Popups82Centre(hMenu, pMenu->GetCustomButtonRect()));
                break;
            case ESCAPE:
                bInput = CellInputSendKeys(CellInputChord(VK_ESCAPE));
                break;
            }
            return bInput && CellInputWaitFor([&] {
                       return CExtGridCell::g_pTrackedCell == nullptr
                              && CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu() == nullptr;
                   });
        }, f.grid.GetSafeHwnd());
        ASSERT_TRUE(bRan) << "waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.bDefaultShown, bDefaultShown.load());
        EXPECT_EQ(c.bCustomShown, bCustomShown.load());
        if (c.szDefaultText[0] != '\0')
        {
            EXPECT_EQ(c.szDefaultText, strDefaultText);
        }
        EXPECT_EQ(CExtGridCellColor::KIND_RGB, pCell->KindGet());
        if (c.dwEnd == DWORD(-1))
        {
            // Each channel from 32 to 243, the alpha byte as it was.
            const DWORD dw = pCell->ColorValueGetRaw();
            for (int nShift : {0, 8, 16})
            {
                EXPECT_GE((dw >> nShift) & 0xFF, 32u) << nShift;
                EXPECT_LE((dw >> nShift) & 0xFF, 243u) << nShift;
            }
            EXPECT_EQ(c.dwStart & 0xFF000000, dw & 0xFF000000);
        }
        else
            EXPECT_EQ(c.dwEnd, pCell->ColorValueGetRaw());
        EXPECT_EQ(c.pick == CLICK_CUSTOM ? std::vector<COLORREF>{c.dwStart & 0xFFFFFF} : std::vector<COLORREF>{},
                  g_popups82DialogStarts);
        EXPECT_EQ(c.bChanged ? std::vector<std::string>{"1,2"} : std::vector<std::string>{}, f.grid.m_changedByUser);
    }
}

// After a pick the cell's swatch on the screen shows the picked colour.
TEST(GridCellColorMenu, TheSwatchShowsThePick)
{
    Popups82Fixture f;
    ASSERT_TRUE(f.Open());
    auto* pCell = dynamic_cast<Popups82ColorCell*>(f.grid.GetCell(0, 1, 0, 0, RUNTIME_CLASS(Popups82ColorCell)));
    ASSERT_NE(nullptr, pCell);
    pCell->ColorValueSet(RGB(255, 255, 255), false);
    f.Focus(0, 1);
    f.grid.UpdateWindow();
    ASSERT_TRUE(CellInputRun([&] {
        CExtPopupColorMenuWnd* pMenu = nullptr;
        if (!CellInputSendKeys(CellInputChord(VK_F4))
            || !CellInputWaitFor([&] { return (pMenu = Popups82ColorMenuShown()) != nullptr; }))
            return false;
        const int nIndex = pMenu->FindColor(RGB(0, 0, 255));
        return nIndex >= 0 && telvtest::ClickMouse(Popups82Centre(pMenu->GetSafeHwnd(), pMenu->GetCellRect(nIndex)))
               && CellInputWaitFor([&] { return CExtGridCell::g_pTrackedCell == nullptr; });
    }, f.grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    RECT rcIcon = {};
    ASSERT_TRUE(f.grid.GetCellPartRects(0, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, &rcIcon));
    ASSERT_FALSE(::IsRectEmpty(&rcIcon));
    f.grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    // The swatch's inside (its one-pixel frame is black) in the grid's window.
    CClientDC dc(&f.grid);
    const POINT ptMid = {(rcIcon.left + rcIcon.right) / 2, (rcIcon.top + rcIcon.bottom) / 2};
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(ptMid));
    EXPECT_EQ(RGB(0, 0, 255), dc.GetPixel(rcIcon.left + 1, rcIcon.top + 1));
    EXPECT_EQ(RGB(0, 0, 0), dc.GetPixel(rcIcon.left, ptMid.y));
}

// A colour cell destroyed while its menu is open: the pick made afterwards reaches no cell, the
// tracking ends as handled and the tracked-cell pointer is clear.
TEST(GridCellColorMenu, ACellDestroyedWhileItsMenuIsOpenIsNotTouched)
{
    Popups82Fixture f;
    ASSERT_TRUE(f.Open());
    alignas(CExtGridCellColor) static BYTE s_buffer[sizeof(CExtGridCellColor)];
    auto* pCell = ::new (s_buffer) CExtGridCellColor();
    pCell->ColorValueSet(RGB(255, 255, 255), false);
    std::atomic<bool> bDestroyed{false}, bTracked{false};
    f.grid.m_fnPosted = [&] {
        pCell->~CExtGridCellColor();
        std::memset(s_buffer, 0, sizeof(s_buffer));
        bDestroyed = true;
    };
    RECT rcWhole = {}, rcCell = {};
    ASSERT_TRUE(f.grid.CellRectGet(0, 0, 0, 0, rcWhole, rcCell));
    const HWND hWndGrid = f.grid.GetSafeHwnd();
    bool bResult = false;
    telvtest::mousemover::TakeInDisplayEvents();
    std::thread worker([&] {
        CExtPopupColorMenuWnd* pMenu = nullptr;
        if (CellInputWaitFor([&] { return (pMenu = Popups82ColorMenuShown()) != nullptr; }))
        {
            const int nIndex = pMenu->FindColor(RGB(0, 0, 255));
            const POINT pt = Popups82Centre(pMenu->GetSafeHwnd(), pMenu->GetCellRect(nIndex));
            if (::PostMessageA(hWndGrid, Popups82Grid::kPostedMessage, 0, 0)
                && CellInputWaitFor([&] { return bDestroyed.load(); }))
                telvtest::ClickMouse(pt);
        }
        // A menu left open otherwise is closed, so that the tracking ends and the test fails.
        for (int i = 0; !bTracked && i < 40; ++i)
            if (!CellInputWaitFor([&] { return bTracked.load(); }, 250))
                CellInputSendKeys(CellInputChord(VK_ESCAPE));
    });
    {
        CExtGridCellPopupTrack track(*pCell, f.grid, 1, rcWhole, rcCell, 0, 0, 0, 0, 0, 0);
        bResult = pCell->TrackPopupListBox(track);
        bTracked = true;
    }
    worker.join();
    EXPECT_TRUE(bDestroyed.load());
    EXPECT_TRUE(bResult);
    EXPECT_EQ(nullptr, CExtGridCell::g_pTrackedCell);
    EXPECT_EQ(sizeof(s_buffer), (size_t)std::count(s_buffer, s_buffer + sizeof(s_buffer), 0));
    EXPECT_TRUE(f.grid.m_changedByUser.empty());
}

// ---- the lat/long cell's map --------------------------------------------------------------

namespace
{
// What the replaced map saw and did: the option bytes and the position it was given; then it
// moves to the case's position (when it has one), and the cell's position and the grid's commits
// are read while it is still open.
struct Popups82MapRun
{
    bool bShow = true;
    bool bMove = true;
    double lfLongitude = 0.0, lfLatitude = 0.0; // where the map moves to
    int nRuns = 0;
    BYTE nOptions1 = 0, nOptions2 = 0;
    double lfGivenLongitude = 0.0, lfGivenLatitude = 0.0;
    double lfCellLongitudeOpen = 0.0, lfCellLatitudeOpen = 0.0;
    size_t nCommitsOpen = 0;
    Popups82Grid* pGrid = nullptr;
};
Popups82MapRun g_popups82Map;

class Popups82LLCell : public CExtGridCellLL
{
    DECLARE_DYNCREATE(Popups82LLCell)
public:
    explicit Popups82LLCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCellLL(pDataProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool OnPopupMapRun(CExtGridBaseWnd&, CExtGridCellLLMapProperties& map, const RECT&) override
    {
        Popups82MapRun& r = g_popups82Map;
        ++r.nRuns;
        r.nOptions1 = map.m_nOptions1;
        r.nOptions2 = map.m_nOptions2;
        r.lfGivenLongitude = map.LongitudeGet();
        r.lfGivenLatitude = map.LatitudeGet();
        if (!r.bShow)
            return false;
        if (r.bMove)
        {
            // The map's own setters, as a pick on it makes them.
            map.SetLongitude(r.lfLongitude, true);
            map.SetLatitude(r.lfLatitude, true);
        }
        r.lfCellLongitudeOpen = LongitudeGet();
        r.lfCellLatitudeOpen = LatitudeGet();
        r.nCommitsOpen = r.pGrid != nullptr ? r.pGrid->m_commits.size() : 0;
        return true;
    }
};
IMPLEMENT_DYNCREATE(Popups82LLCell, CExtGridCellLL)
} // namespace

// F4 on a lat/long cell opens the map over a copy of the cell's position, with the option bits of
// the coordinate the cell does not show cleared; each move of the map sets the cell at once and
// the grid hears of each while the map is open, and once more when it has closed. A map that
// cannot be shown changes nothing and tells the grid nothing.
TEST(GridCellLLMap, TheMapSetsTheCellWhileOpenTable)
{
    struct Case
    {
        const char* szWhat;
        INT nMode;
        bool bShow, bMove;
        BYTE nOptions1, nOptions2; // as the map got them
        double lfLongitude, lfLatitude;
        size_t nCommitsOpen, nCommitsAfter;
    };
    // 2 deg 20 min E, 48 deg 51 min N in seconds of arc.
    const double lfLon = 2 * 3600 + 20 * 60, lfLat = 48 * 3600 + 51 * 60;
    // The start: 13 deg 24 min E, 52 deg 31 min N.
    const double lfLon0 = 13 * 3600 + 24 * 60, lfLat0 = 52 * 3600 + 31 * 60;
    const Case cases[] = {
        {"both coordinates", 0, true, true, 0xFF, 0xFF, lfLon, lfLat, 2, 3},
        {"latitude first", 1, true, true, 0xFF, 0xFF, lfLon, lfLat, 2, 3},
        {"longitude only", 2, true, true, 0xBF, 0xFD, lfLon, lfLat, 2, 3},
        {"latitude only", 3, true, true, 0x3F, 0xE4, lfLon, lfLat, 2, 3},
        {"closed without a move", 0, true, false, 0xFF, 0xFF, lfLon0, lfLat0, 0, 1},
        {"no map shown", 0, false, false, 0xFF, 0xFF, lfLon0, lfLat0, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        Popups82Fixture f;
        ASSERT_TRUE(f.Open());
        auto* pCell = dynamic_cast<Popups82LLCell*>(f.grid.GetCell(2, 1, 0, 0, RUNTIME_CLASS(Popups82LLCell)));
        ASSERT_NE(nullptr, pCell);
        pCell->SetMode(c.nMode);
        // Every option bit set, so the bits the mode clears show.
        pCell->m_nOptions1 = 0xFF;
        pCell->m_nOptions2 = 0xFF;
        pCell->SetLongitude(lfLon0, false);
        pCell->SetLatitude(lfLat0, false);
        g_popups82Map = Popups82MapRun();
        g_popups82Map.bShow = c.bShow;
        g_popups82Map.bMove = c.bMove;
        g_popups82Map.lfLongitude = lfLon;
        g_popups82Map.lfLatitude = lfLat;
        g_popups82Map.pGrid = &f.grid;
        f.Focus(2, 1);
        ASSERT_TRUE(CellInputRun([&] {
            return CellInputSendKeys(CellInputChord(VK_F4)) && CellInputWaitFor([&] {
                       return g_popups82Map.nRuns == 1 && CExtGridCell::g_pTrackedCell == nullptr;
                   });
        }, f.grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
        const Popups82MapRun& r = g_popups82Map;
        EXPECT_EQ(c.nOptions1, r.nOptions1);
        EXPECT_EQ(c.nOptions2, r.nOptions2);
        EXPECT_EQ(lfLon0, r.lfGivenLongitude);
        EXPECT_EQ(lfLat0, r.lfGivenLatitude);
        if (c.bShow)
        {
            EXPECT_EQ(c.lfLongitude, r.lfCellLongitudeOpen);
            EXPECT_EQ(c.lfLatitude, r.lfCellLatitudeOpen);
            EXPECT_EQ(c.nCommitsOpen, r.nCommitsOpen);
        }
        EXPECT_EQ(c.lfLongitude, pCell->LongitudeGet());
        EXPECT_EQ(c.lfLatitude, pCell->LatitudeGet());
        EXPECT_EQ(std::vector<std::string>(c.nCommitsAfter, "2,1"), f.grid.m_commits);
    }
}

// A change of a position that is not the open map's (another properties object) leaves the cell
// alone, even while the cell's map is open.
TEST(GridCellLLMap, OnlyTheOpenMapMovesTheCell)
{
    CExtGridCellLL cell;
    cell.SetLongitude(3600.0, false);
    CExtGridCellLLMapProperties other;
    cell.OnValueChanged(3600.0, 7200.0, 0.0, 0.0, &other);
    EXPECT_EQ(3600.0, cell.LongitudeGet());
    CExtGridCellLLMapProperties stray;
    stray.SetLongitude(7200.0, false);
    stray.m_pTarget = &cell;
    stray.SetLongitude(10800.0, true);
    EXPECT_EQ(3600.0, cell.LongitudeGet());
}

// F4 in the lat/long cell's editor opens the map through the drop-down button, unless the cell is
// read-only or has no drop-down button; other keys and the key's release go on to the editor.
TEST(GridCellLLMap, F4InTheEditorOpensTheMapTable)
{
    struct Case
    {
        const char* szWhat;
        UINT nMessage;
        WPARAM nKey;
        DWORD dwStyleAdd, dwStyleRemove;
        bool bHandled;
    };
    const Case cases[] = {
        {"F4", WM_KEYDOWN, VK_F4, 0, 0, true},
        {"F4 released", WM_KEYUP, VK_F4, 0, 0, false},
        {"F3", WM_KEYDOWN, VK_F3, 0, 0, false},
        {"read-only", WM_KEYDOWN, VK_F4, 0x20000000, 0, false},
        {"no drop-down button", WM_KEYDOWN, VK_F4, 0, 0x2000000, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        Popups82Fixture f;
        ASSERT_TRUE(f.Open());
        auto* pCell = dynamic_cast<Popups82LLCell*>(f.grid.GetCell(2, 1, 0, 0, RUNTIME_CLASS(Popups82LLCell)));
        ASSERT_NE(nullptr, pCell);
        pCell->ModifyStyle(c.dwStyleAdd, c.dwStyleRemove);
        g_popups82Map = Popups82MapRun();
        g_popups82Map.bMove = false;
        g_popups82Map.pGrid = &f.grid;
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(2, 1, 0, 0, rcWhole, rcCell));
        MSG msg = {};
        msg.hwnd = f.grid.GetSafeHwnd();
        msg.message = c.nMessage;
        msg.wParam = c.nKey;
        EXPECT_EQ(c.bHandled, pCell->OnInplaceControlPreTranslateMessage(&msg, nullptr, f.grid, 2, 1, 2, 1, 0, 0,
                                                                          rcWhole, rcCell, rcCell));
        EXPECT_EQ(c.bHandled ? 1 : 0, g_popups82Map.nRuns);
        EXPECT_EQ(nullptr, CExtGridCell::g_pTrackedCell);
    }
}
