// MDI tab strips over a real MDI frame: the items follow the children (created, activated,
// hidden, destroyed), a click on a tab activates its child, the last child closed hides the
// strip and asks the frame for a layout at idle time, a child whose system menu greys Close
// disables the Close button and loses its item close button, and Close sends SC_CLOSE to
// the active child.
#include "TabTestSupport.h"

#include <CExtTabMdiOneNoteWnd.h>
#include <CExtTabMdiWnd.h>

#include <framework/frame.h>
#include "MdiTestWindows.h"

#include <memory>
#include <string>

namespace {

using tabtest::Pump;

bool PumpUntil(const std::function<bool()>& done, DWORD dwMaxMs = 5000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - dwStart > dwMaxMs)
            return false;
        Pump();
        if (!done())
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

template <class TTabs>
class MdiTabsFixture : public ::testing::Test
{
protected:
    tabtest::BaseLookScope m_look;
    CMdiTestFrame m_frame;
    TTabs m_tabs;
    CMdiTestChild m_children[3];

    void SetUp() override
    {
        btntest::EnsureApp();
        ASSERT_TRUE(m_frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                                   CRect(40, 40, 640, 440)));
        ASSERT_NE(nullptr, m_frame.m_hWndMDIClient);
        ASSERT_TRUE(m_tabs.Create(&m_frame, CRect(0, 0, 0, 0), 0xE870,
                                  WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                                  __ETWS_ORIENT_TOP | __ETWS_SHOW_BTN_CLOSE | __ETWS_ENABLED_BTN_CLOSE));
        m_tabs.ModifyTabWndStyleEx(0, __ETWS_EX_CLOSE_ON_TABS);
        m_frame.RecalcLayout();
    }
    void TearDown() override
    {
        for (CMdiTestChild& c : m_children)
            if (c.GetSafeHwnd() != nullptr)
                c.MDIDestroy();
        if (m_tabs.GetSafeHwnd() != nullptr)
            m_tabs.DestroyWindow();
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        Pump();
    }
    void CreateChildren(int n)
    {
        const char* names[3] = {"Messwerte", "Register", "Protokoll"};
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(m_children[i].Create(nullptr, names[i], WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                             CRect(10 * i, 10 * i, 300 + 10 * i, 200 + 10 * i), &m_frame));
            // A new child is created hidden; shown, it becomes the active one.
            m_children[i].ShowWindow(SW_SHOW);
            m_children[i].MDIActivate();
        }
        ASSERT_TRUE(PumpUntil([&] { return m_tabs.GetItemCount() == n; }));
        m_frame.RecalcLayout();
        Pump();
    }
    HWND Active() const { return ::IsWindow(m_frame.m_hWndMDIClient) ? reinterpret_cast<HWND>(::SendMessageA(m_frame.m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0)) : nullptr; }
    int ItemOf(const CWnd& w) const { return m_tabs.FindItemByHwnd(w.GetSafeHwnd(), -1, true, true); }
    std::string TextOf(int n) const
    {
        const CString* p = m_tabs.OnQueryItemText(m_tabs.GetItemAt(n));
        return p != nullptr ? std::string(static_cast<LPCTSTR>(*p)) : "(null)";
    }
    // Makes the strip synchronise at once (as a create, destroy or activation would).
    void Sync()
    {
        ::SendMessageA(m_frame.m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
        Pump();
    }
    void Click(CPoint pt)
    {
        m_tabs.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        m_tabs.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }
};

using MdiTabs = MdiTabsFixture<CExtTabMdiWnd>;
using MdiOneNoteTabs = MdiTabsFixture<CExtTabMdiOneNoteWnd>;

TEST_F(MdiTabs, ItemsFollowTheChildrenAndAClickActivatesItsChild)
{
    EXPECT_FALSE(m_tabs.IsWindowVisible()) << "no child, no strip";
    CreateChildren(3);
    EXPECT_TRUE(m_tabs.IsWindowVisible());
    EXPECT_TRUE(m_tabs.IsMdiTabWindow());
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(ItemOf(m_children[i]), 0) << i;
    EXPECT_EQ("Messwerte", TextOf(ItemOf(m_children[0])));
    EXPECT_EQ("Protokoll", TextOf(ItemOf(m_children[2])));
    // The newest child is active and its item selected.
    EXPECT_EQ(m_children[2].GetSafeHwnd(), Active());
    EXPECT_EQ(ItemOf(m_children[2]), m_tabs.SelectionGet());
    // The strip lies above the MDI client.
    CRect rcTabs, rcClient;
    m_tabs.GetWindowRect(&rcTabs);
    ::GetWindowRect(m_frame.m_hWndMDIClient, &rcClient);
    EXPECT_LE(rcTabs.bottom, rcClient.top + 1);
    EXPECT_GT(rcTabs.Height(), 10);

    // A click on a tab activates its child.
    m_tabs.UpdateTabWnd(true);
    Click(m_tabs.GetItemClientRect(ItemOf(m_children[0])).CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return Active() == m_children[0].GetSafeHwnd(); }));
    EXPECT_EQ(ItemOf(m_children[0]), m_tabs.SelectionGet());

    // Activation through the MDI client moves the selection.
    ::SendMessageA(m_frame.m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_children[1].GetSafeHwnd()), 0);
    EXPECT_EQ(ItemOf(m_children[1]), m_tabs.SelectionGet());

    // A new title shows in the item.
    m_children[1].SetWindowText("Kennlinie");
    m_children[1].SetTitle("Kennlinie");
    EXPECT_EQ("Kennlinie", TextOf(ItemOf(m_children[1])));
}

TEST_F(MdiTabs, HiddenChildKeepsAnInvisibleItemAndTheLastChildClosedHidesTheStrip)
{
    CreateChildren(2);
    m_children[0].ShowWindow(SW_HIDE);
    Sync();
    const int nHidden = ItemOf(m_children[0]);
    ASSERT_GE(nHidden, 0);
    EXPECT_FALSE(m_tabs.GetItemAt(nHidden)->IsVisible());
    EXPECT_EQ(2, m_tabs.GetItemCount());
    m_children[0].ShowWindow(SW_SHOW);
    Sync();
    EXPECT_TRUE(m_tabs.GetItemAt(ItemOf(m_children[0]))->IsVisible());

    // Children destroyed one by one: their items go; with the last one the strip hides and
    // the frame is asked for a layout at idle time.
    m_children[1].MDIDestroy();
    ASSERT_TRUE(PumpUntil([&] { return m_tabs.GetItemCount() == 1; }));
    EXPECT_TRUE(m_tabs.IsWindowVisible());
    m_frame.m_nIdleFlags = 0;
    m_children[0].MDIDestroy();
    ASSERT_TRUE(PumpUntil([&] { return m_tabs.GetItemCount() == 0; }));
    ASSERT_TRUE(PumpUntil([&] { return !m_tabs.IsWindowVisible(); }));
    EXPECT_NE(0u, m_frame.m_nIdleFlags & CFrameWnd::idleLayout);
}

TEST_F(MdiTabs, CloseGreyedInTheSystemMenuDisablesCloseAndTheItemCloseButton)
{
    CreateChildren(2);
    // Child 1 is active; its system menu greys Close.
    ASSERT_EQ(m_children[1].GetSafeHwnd(), Active());
    HMENU hSys = ::GetSystemMenu(m_children[1].GetSafeHwnd(), FALSE);
    ASSERT_NE(nullptr, hSys);
    ::EnableMenuItem(hSys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    Sync();
    EXPECT_EQ(0u, m_tabs.GetTabWndStyle() & __ETWS_ENABLED_BTN_CLOSE);
    const int nItem = ItemOf(m_children[1]);
    EXPECT_NE(0u, m_tabs.GetItemAt(nItem)->GetStyleEx() & __ETWI_EX_NO_CLOSE_ON_TAB);
    EXPECT_EQ(nullptr, m_tabs.GetItemCloseButtonIcon(m_tabs.GetItemAt(nItem)));
    // A closable child active again: Close is enabled.
    m_children[0].MDIActivate();
    ASSERT_TRUE(PumpUntil([&] { return (m_tabs.GetTabWndStyle() & __ETWS_ENABLED_BTN_CLOSE) != 0; }));
}

TEST_F(MdiTabs, CloseButtonSendsCloseToTheActiveChild)
{
    CreateChildren(2);
    m_tabs.UpdateTabWnd(true);
    Pump();
    const CRect rcClose = m_tabs.GetButtonRect(__ETWH_BUTTON_CLOSE);
    ASSERT_FALSE(rcClose.IsRectEmpty());
    ASSERT_EQ(m_children[1].GetSafeHwnd(), Active());
    Click(rcClose.CenterPoint());
    ASSERT_TRUE(PumpUntil([&] { return m_children[1].GetSafeHwnd() == nullptr; }));
    ASSERT_FALSE(m_children[1].m_arrSysCommands.empty());
    EXPECT_EQ(UINT(SC_CLOSE), m_children[1].m_arrSysCommands.front());
    EXPECT_TRUE(m_children[0].m_arrSysCommands.empty());
    ASSERT_TRUE(PumpUntil([&] { return m_tabs.GetItemCount() == 1; }));
    EXPECT_EQ(0, ItemOf(m_children[0]));
}

TEST_F(MdiOneNoteTabs, OneNoteStripFramesTheClientInTheSelectedColour)
{
    CreateChildren(2);
    EXPECT_TRUE(m_tabs.IsOneNoteStyle());
    ::SetWindowPos(m_frame.m_hWndMDIClient, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Two pixels of margin inside the client's ring, none towards the strip.
    EXPECT_EQ(0, m_tabs.m_rcMdiClientMarginsEx.top);
    EXPECT_EQ(2, m_tabs.m_rcMdiClientMarginsEx.left);
    EXPECT_EQ(2, m_tabs.m_rcMdiClientMarginsEx.bottom);
    CRect rcWnd, rcClient;
    ::GetWindowRect(m_frame.m_hWndMDIClient, &rcWnd);
    ::GetClientRect(m_frame.m_hWndMDIClient, &rcClient);
    ::MapWindowPoints(m_frame.m_hWndMDIClient, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    EXPECT_EQ(rcWnd.top, rcClient.top);
    EXPECT_EQ(rcWnd.left + 4, rcClient.left);
    // The margin shows the selected child's dark colour on the screen.
    ::RedrawWindow(m_frame.m_hWndMDIClient, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    COLORREF clrDark = 0;
    m_tabs.GetItemColors(m_tabs.SelectionGet(), true, false, true, nullptr, nullptr, nullptr, &clrDark, nullptr);
    HDC hScreen = ::GetDC(nullptr);
    const COLORREF clr = ::GetPixel(hScreen, rcWnd.left + 3, rcWnd.top + 40);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(clrDark, clr);
}

} // namespace
