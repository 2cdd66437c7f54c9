// The menu bar's ring of menus and the frame's system menu: right and left at the edge of an
// open menu walk from button to button and through the frame's system menu; Alt+Space and
// clicks on the frame's system-menu icon and caption open the system menu as a toolkit popup.
#include "menubar_util.h"

#include <CExtPopupMenuWnd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using mbtest::MenuBarFixture;

const int kSystemMenu = -2;   // in the step tables: the frame's system menu is open

// Records the messages the frame receives that the system menu sends it.
class PrepareSystemMenuRecorder
{
public:
    explicit PrepareSystemMenuRecorder(HWND hFrame)
    {
        s_hFrame = hFrame;
        s_arrWindows.clear();
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, Proc, nullptr, ::GetCurrentThreadId());
    }
    ~PrepareSystemMenuRecorder()
    {
        if (m_hHook != nullptr)
            ::UnhookWindowsHookEx(m_hHook);
        s_hFrame = nullptr;
    }
    // The window objects (lParam) of the preparation messages, in order.
    static std::vector<LPARAM> s_arrWindows;

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && p->hwnd == s_hFrame && p->message == CExtMenuControlBar::g_nMsgPrepareSystemMenu
            && p->message != 0 && p->wParam != 0)
            s_arrWindows.push_back(p->lParam);
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static HWND s_hFrame;
    HHOOK m_hHook = nullptr;
};
std::vector<LPARAM> PrepareSystemMenuRecorder::s_arrWindows;
HWND PrepareSystemMenuRecorder::s_hFrame = nullptr;

class MenuRingFixture : public MenuBarFixture
{
protected:
    // What is open now: a button's index, kSystemMenu, or -1 for nothing.
    int OpenNow()
    {
        if (!IsPopupMenuActive())
            return -1;
        if (m_bar.IsSystemMenuTracked())
            return kSystemMenu;
        return OpenMenuButton();
    }
    // What the open menu posts to the frame when the user presses right or left at its edge.
    void Neighbour(bool bNext)
    {
        m_frame.SendMessage(bNext ? CExtPopupMenuWnd::g_nMsgPopupNext : CExtPopupMenuWnd::g_nMsgPopupPrev, 0, 0);
        tbtest::Pump();
    }
    // The commands of the open top-level popup's items (0 for a separator).
    std::vector<UINT> OpenItems()
    {
        std::vector<UINT> ids;
        CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        if (pTop == nullptr)
            return ids;
        for (int i = 0; i < pTop->ItemGetCount(); ++i)
            ids.push_back(pTop->ItemGetInfo(i).m_nCmdID);
        return ids;
    }
    // The commands of the frame's own system menu, as the system keeps it.
    std::vector<UINT> SystemMenuItems()
    {
        std::vector<UINT> ids;
        HMENU hSys = ::GetSystemMenu(m_frame.GetSafeHwnd(), FALSE);
        for (int i = 0; hSys != nullptr && i < ::GetMenuItemCount(hSys); ++i)
            ids.push_back(::GetMenuItemID(hSys, i));
        return ids;
    }
};

TEST_F(MenuRingFixture, RightAndLeftAtTheEdgeOfAMenuWalkTheButtonsAndTheFrameSystemMenu)
{
    m_bar.SetButtonStyle(4, m_bar.GetButtonStyle(4) | TBBS_DISABLED);   // "E&xtras"
    PrepareSystemMenuRecorder recorder(m_frame.GetSafeHwnd());
    AltDown();
    Key(WM_SYSKEYDOWN, 'D', true);
    ASSERT_EQ(0, OpenNow());
    // Buttons 0 1 [separator] 3 [disabled 4] 5, then the frame's system menu, then round.
    const struct { bool bNext; int nExpected; } steps[] = {
        {true, 1}, {true, 3}, {true, 5}, {true, kSystemMenu}, {true, 0},
        {false, kSystemMenu}, {false, 5}, {false, 3}, {false, 1}, {false, 0},
    };
    int nStep = 0;
    for (const auto& step : steps) {
        Neighbour(step.bNext);
        EXPECT_EQ(step.nExpected, OpenNow()) << "step " << nStep << (step.bNext ? " next" : " previous");
        ++nStep;
    }
    // The system menu came twice, each time prepared through the frame for the frame.
    ASSERT_EQ(2u, PrepareSystemMenuRecorder::s_arrWindows.size());
    for (LPARAM l : PrepareSystemMenuRecorder::s_arrWindows)
        EXPECT_EQ(static_cast<CWnd*>(&m_frame), reinterpret_cast<CWnd*>(l));
}

TEST_F(MenuRingFixture, WithoutTheFrameSystemMenuOptionTheRingGoesFromLastToFirstButton)
{
    m_bar.SetOptionFlags(BYTE(m_bar.GetOptionFlags() & ~0x80));
    AltDown();
    Key(WM_SYSKEYDOWN, 'D', true);
    ASSERT_EQ(0, OpenNow());
    const struct { bool bNext; int nExpected; } steps[] = {
        {false, 5}, {true, 0}, {true, 1},
    };
    for (const auto& step : steps) {
        Neighbour(step.bNext);
        EXPECT_EQ(step.nExpected, OpenNow()) << (step.bNext ? "next" : "previous");
    }
    EXPECT_FALSE(m_bar.TrackFrameSystemMenu(nullptr, true));
}

TEST_F(MenuRingFixture, AltSpaceOpensTheFrameSystemMenuWithItsItemsAndTheFirstSelected)
{
    PrepareSystemMenuRecorder recorder(m_frame.GetSafeHwnd());
    AltDown();
    EXPECT_EQ(0, Key(WM_SYSKEYDOWN, VK_SPACE, true));
    ASSERT_EQ(kSystemMenu, OpenNow());
    EXPECT_FALSE(m_bar.IsKeyboardMode());
    // The popup holds the system menu's items (restore, move, size, minimise, maximise,
    // close with the separator), in its order.
    const std::vector<UINT> expected = SystemMenuItems();
    EXPECT_NE(expected.end(), std::find(expected.begin(), expected.end(), static_cast<UINT>(SC_CLOSE)));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(expected, OpenItems());
    CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
    ASSERT_NE(nullptr, pTop);
    EXPECT_EQ(0, pTop->GetCurIndex());
    // Its commands go to the frame.
    for (int i = 0; i < pTop->ItemGetCount(); ++i) {
        if (pTop->ItemGetInfo(i).m_nCmdID != 0) {
            EXPECT_EQ(m_frame.GetSafeHwnd(), pTop->ItemGetInfo(i).m_hWndCmdReceiver) << i;
        }
    }
    EXPECT_EQ(1u, PrepareSystemMenuRecorder::s_arrWindows.size());
}

TEST_F(MenuRingFixture, ClicksOnTheFramesIconAndCaptionOpenTheSystemMenu)
{
    HWND hFrame = m_frame.GetSafeHwnd();
    RECT rc;
    ::GetWindowRect(hFrame, &rc);
    const LPARAM at = MAKELPARAM(rc.left + 100, rc.top + 8);
    // Message, hit code, whether the bar takes it, what is open after it.
    const struct { UINT nMsg; UINT nHit; bool bTaken; int nOpen; } cases[] = {
        {WM_NCLBUTTONDOWN, HTSYSMENU, true, -1},   // the press on the icon only
        {WM_NCLBUTTONUP, HTSYSMENU, true, kSystemMenu},
        {WM_NCRBUTTONDOWN, HTCAPTION, true, kSystemMenu},
        {WM_NCRBUTTONUP, HTCAPTION, true, kSystemMenu},
        {WM_NCLBUTTONUP, HTCAPTION, false, -1},    // a caption click is the frame's own
    };
    int i = 0;
    for (const auto& c : cases) {
        CExtToolControlBar::CancelAllTracking();
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        tbtest::Pump();
        ASSERT_EQ(-1, OpenNow()) << i;
        // As the frame's hook hands the message to the bar (the frame's default handling of a
        // press on the icon would run the system's own menu loop).
        LRESULT lResult = -1;
        WPARAM wParam = c.nHit;
        LPARAM lParam = at;
        const bool bTaken = m_bar.DispatchHookedMessage(lResult, hFrame, c.nMsg, wParam, lParam);
        if (bTaken) {
            EXPECT_EQ(0, lResult) << i;
        }
        tbtest::Pump();
        EXPECT_EQ(c.bTaken, bTaken) << i;
        EXPECT_EQ(c.nOpen, OpenNow()) << i;
        ++i;
    }
}

} // namespace
