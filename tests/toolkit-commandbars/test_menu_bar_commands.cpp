// The menus of the menu bar take their items' states from the frame's handlers and deliver a
// chosen item to them: the bar is the menus' command receiver and has no handlers of its own.
#include "menubar_util.h"

#include <MouseMover.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The frame's commands: one whose update handler enables it (and which has a handler), one
// whose update handler disables it although it has a handler, one enabled and checked, one
// with a handler and no update handler, and one nobody handles.
constexpr UINT kMenuCmdEnabled = 0x7101;
constexpr UINT kMenuCmdDisabled = 0x7102;
constexpr UINT kMenuCmdChecked = 0x7103;
constexpr UINT kMenuCmdHandlerOnly = 0x7104;
constexpr UINT kMenuCmdNobody = 0x7105;

class CHandlerFrame : public CDockTestFrame
{
public:
    std::vector<UINT> m_arrHandled;   // commands whose handlers ran, in order
    int m_nRanUnderOpenMenu = 0;      // handlers that ran while a menu was still open

protected:
    void OnUpdateEnabled(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }
    void OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
    void OnUpdateChecked(CCmdUI* pCmdUI)
    {
        pCmdUI->Enable(TRUE);
        pCmdUI->SetCheck(1);
    }
    void Ran(UINT nID)
    {
        m_arrHandled.push_back(nID);
        if (IsPopupMenuActive())
            ++m_nRanUnderOpenMenu;
    }
    void OnEnabled() { Ran(kMenuCmdEnabled); }
    void OnDisabled() { Ran(kMenuCmdDisabled); }
    void OnChecked() { Ran(kMenuCmdChecked); }
    void OnHandlerOnly() { Ran(kMenuCmdHandlerOnly); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHandlerFrame, CDockTestFrame)
    ON_UPDATE_COMMAND_UI(kMenuCmdEnabled, &CHandlerFrame::OnUpdateEnabled)
    ON_UPDATE_COMMAND_UI(kMenuCmdDisabled, &CHandlerFrame::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(kMenuCmdChecked, &CHandlerFrame::OnUpdateChecked)
    ON_COMMAND(kMenuCmdEnabled, &CHandlerFrame::OnEnabled)
    ON_COMMAND(kMenuCmdDisabled, &CHandlerFrame::OnDisabled)
    ON_COMMAND(kMenuCmdChecked, &CHandlerFrame::OnChecked)
    ON_COMMAND(kMenuCmdHandlerOnly, &CHandlerFrame::OnHandlerOnly)
END_MESSAGE_MAP()

// A real click (press and release) at a screen point.
void MenuBarCommandsClick(POINT pt)
{
    ASSERT_TRUE(telvtest::MoveMouse(pt));
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
}

class MenuBarCommands : public mbtest::MenuBarFixtureOf<CHandlerFrame>
{
protected:
    int m_nSavedAnimation = CExtPopupMenuWnd::g_nMenuAnimationKind;

    // "&Datei" with the frame's commands.
    HMENU CreateTestMenu() override
    {
        HMENU hMenu = ::CreateMenu();
        HMENU hFile = ::CreatePopupMenu();
        ::AppendMenuA(hFile, MF_STRING, kMenuCmdEnabled, "&Neu");
        ::AppendMenuA(hFile, MF_STRING, kMenuCmdDisabled, "&Speichern");
        ::AppendMenuA(hFile, MF_STRING, kMenuCmdChecked, "&Automatisch");
        ::AppendMenuA(hFile, MF_SEPARATOR, 0, nullptr);
        ::AppendMenuA(hFile, MF_STRING, kMenuCmdHandlerOnly, "&Beenden");
        ::AppendMenuA(hFile, MF_STRING, kMenuCmdNobody, "&Niemand");
        ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hFile), "&Datei");
        return hMenu;
    }
    // Basic commands: the menu never hides one as rarely used after another was chosen.
    void OnMenuImported() override
    {
        for (UINT nID = kMenuCmdEnabled; nID <= kMenuCmdNobody; ++nID) {
            CExtCmdItem* pItem = g_CmdManager->FindCommand(m_sProfile, nID);
            ASSERT_NE(nullptr, pItem);
            pItem->StateSetBasic(true);
        }
    }
    void SetUp() override
    {
        CExtPopupMenuWnd::g_nMenuAnimationKind = 0;
        MenuBarFixtureOf::SetUp();
    }
    void TearDown() override
    {
        MenuBarFixtureOf::TearDown();
        CExtPopupMenuWnd::g_nMenuAnimationKind = m_nSavedAnimation;
    }
    // The open menu once it is on the screen, or null.
    static CExtPopupMenuWnd* ShownMenu()
    {
        CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        if (pTop == nullptr || pTop->GetSafeHwnd() == nullptr || !pTop->IsWindowVisible()
            || !pTop->IsAnimationFinished())
            return nullptr;
        return pTop;
    }
    // Opens "Datei" with a click on its button.
    CExtPopupMenuWnd* OpenFileMenu()
    {
        CPoint pt = m_bar.GetButtonRect(0).CenterPoint();
        m_bar.ClientToScreen(&pt);
        MenuBarCommandsClick(pt);
        if (!tbtest::PumpUntil([] { return ShownMenu() != nullptr; }, 8000))
            return nullptr;
        return ShownMenu();
    }
    static int ItemIndex(CExtPopupMenuWnd* pMenu, UINT nID)
    {
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
            if (pMenu->ItemGetCmdID(i) == nID)
                return i;
        return -1;
    }
};

} // namespace

// Opened by a click, every item shows what the frame's handlers say: enabled or disabled by
// an update handler, checked, enabled for a handler alone, disabled without any handler.
TEST_F(MenuBarCommands, ItemsTakeTheirStatesFromTheFramesHandlers)
{
    struct Case
    {
        UINT nID;
        bool bEnabled;
        bool bChecked;
    };
    const Case cases[] = {
        {kMenuCmdEnabled, true, false},
        {kMenuCmdDisabled, false, false},
        {kMenuCmdChecked, true, true},
        {kMenuCmdHandlerOnly, true, false},
        {kMenuCmdNobody, false, false},
    };
    CExtPopupMenuWnd* pMenu = OpenFileMenu();
    ASSERT_NE(nullptr, pMenu) << "the click did not open the menu";
    EXPECT_EQ(0, m_bar.FindButtonIndex(CExtToolControlBar::g_pTrackingMenuTBB));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        const int nIndex = ItemIndex(pMenu, c.nID);
        ASSERT_GE(nIndex, 0);
        EXPECT_EQ(c.bEnabled, pMenu->ItemIsEnabled(nIndex));
        EXPECT_EQ(c.bChecked, pMenu->ItemGetInfo(nIndex).m_bChecked);
    }
    EXPECT_TRUE(m_frame.m_arrHandled.empty()) << "a state query ran a command";
}

// An item chosen with the mouse runs the frame's handler once, after the menu has gone; a
// click on an item that is disabled by its update handler runs nothing and leaves the menu.
TEST_F(MenuBarCommands, AChosenItemReachesTheFramesHandler)
{
    struct Case
    {
        UINT nID;
        bool bRuns;
    };
    const Case cases[] = {
        {kMenuCmdHandlerOnly, true},
        {kMenuCmdChecked, true},
        {kMenuCmdDisabled, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nID);
        m_frame.m_arrHandled.clear();
        CExtPopupMenuWnd* pMenu = OpenFileMenu();
        ASSERT_NE(nullptr, pMenu) << "the click did not open the menu";
        const int nIndex = ItemIndex(pMenu, c.nID);
        ASSERT_GE(nIndex, 0);
        RECT rcItem;
        ASSERT_TRUE(pMenu->GetItemRect(nIndex, rcItem));
        POINT pt = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
        ::ClientToScreen(pMenu->GetSafeHwnd(), &pt);
        MenuBarCommandsClick(pt);
        if (c.bRuns) {
            ASSERT_TRUE(tbtest::PumpUntil([&] { return !m_frame.m_arrHandled.empty(); }, 8000))
                << "the chosen item did not reach the frame";
            tbtest::Pump();
            EXPECT_EQ(std::vector<UINT>{c.nID}, m_frame.m_arrHandled);
            EXPECT_EQ(0, m_frame.m_nRanUnderOpenMenu);
        } else {
            // Input arrives in order: once the mouse, moved on to an enabled item that was
            // not selected before, has selected it, the click before the move has been dealt
            // with.
            const int nNext = ItemIndex(pMenu, kMenuCmdHandlerOnly);
            ASSERT_GE(nNext, 0);
            ASSERT_TRUE(pMenu->GetItemRect(nNext, rcItem));
            POINT ptNext = {(rcItem.left + rcItem.right) / 2, (rcItem.top + rcItem.bottom) / 2};
            ::ClientToScreen(pMenu->GetSafeHwnd(), &ptNext);
            ASSERT_TRUE(telvtest::MoveMouse(ptNext));
            ASSERT_TRUE(tbtest::PumpUntil([&] {
                return ShownMenu() == pMenu && pMenu->GetCurIndex() == nNext;
            }, 8000)) << "the move after the click did not arrive";
            tbtest::Pump();
            EXPECT_TRUE(m_frame.m_arrHandled.empty());
            EXPECT_TRUE(IsPopupMenuActive()) << "a click on a disabled item closed the menu";
        }
        CExtToolControlBar::CancelAllTracking();
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        ASSERT_TRUE(tbtest::PumpUntil([] { return !IsPopupMenuActive(); }));
        CExtToolControlBar::g_bMenuTracking = false;
        CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
    }
}
