// MDI tab strips over a real MDI frame: the items follow the children (created, activated,
// hidden, destroyed), a click on a tab activates its child, the last child closed hides the
// strip and asks the frame for a layout at idle time, a child whose system menu greys Close
// disables the Close button and loses its item close button, and Close sends SC_CLOSE to
// the active child.
#include "TabTestSupport.h"

#include <CExtTabMdiOneNoteWnd.h>
#include <CExtTabMdiWnd.h>
#include <CExtControlBar.h>
#include <CExtPopupMenuWnd.h>
#include <ExtCmdManager.h>

#include <framework/frame.h>
#include "MdiTestWindows.h"

#include <cstdlib>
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

// A frame that records the menus offered to it and fills them when told to.
class CMenuMdiFrame : public CMdiTestFrame
{
public:
    struct Event {
        WORD nKind;
        CWnd* pSource;
        CPoint ptScreen;
        UINT nMsg;
        bool bPost;
    };
    std::vector<Event> m_events;
    bool m_bFill = false;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtControlBar::g_nMsgConstructPopupMenu && wParam != 0) {
            auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(wParam);
            const bool bPost = (pData->m_nFlags & 0x01) != 0;
            m_events.push_back({pData->m_nKind, pData->m_pSource, pData->m_ptScreen, pData->m_nMsg, bPost});
            if (m_bFill && !bPost) {
                if (CExtCmdItem* pCmd = g_CmdManager->NewCommand("MdiStripMenus", 0x7777))
                    pCmd->m_sMenuText = "Fenster schlie\xDF" "en";
                pData->m_pPopup->ItemInsert(0x7777, -1, "Fenster schlie\xDF" "en");
                return 1;
            }
            return 0;
        }
        return CMdiTestFrame::WindowProc(nMsg, wParam, lParam);
    }
};

// A look whose MDI client border is a magenta line just inside the painted ring, and which
// keeps what it was asked to paint.
class CMdiBorderLook : public CExtPaintManager
{
    DECLARE_DYNCREATE(CMdiBorderLook)
public:
    struct Call {
        CRect rcPaint, rcClient, rcInner;
        CObject* pSrc;
    };
    std::vector<Call> m_calls;
    void PaintMdiClientBorder(CDC& dc, const RECT& rcPaint, const RECT& rcClient, const RECT& rcInner,
                              LPARAM lExtra, CObject* pHelperSrc, LPARAM lParam) override
    {
        (void)lExtra;
        (void)lParam;
        m_calls.push_back({rcPaint, rcClient, rcInner, pHelperSrc});
        CRect rc = rcPaint;
        rc.DeflateRect(1, 1);
        dc.FillSolidRect(&rc, RGB(255, 0, 255));
    }
};
IMPLEMENT_DYNCREATE(CMdiBorderLook, CExtPaintManager)

template <class TTabs, class TFrame = CMdiTestFrame>
class MdiTabsFixture : public ::testing::Test
{
protected:
    tabtest::BaseLookScope m_look;
    TFrame m_frame;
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
using MdiMenuTabs = MdiTabsFixture<CExtTabMdiWnd, CMenuMdiFrame>;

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

// What a thread timer saw of the open popup menu before it closed it: the menu's own loop
// keeps serving the timer while the menu is tracked modally.
struct MenuSeen
{
    std::vector<UINT> arrCmds;
    CRect rcMenu;
    bool bSeen = false;
    int nTicks = 0;
    static MenuSeen* s_pThis;
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR nId, DWORD)
    {
        CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
        CExtPopupMenuWnd* pMenu = site.IsEmpty() ? nullptr : site.GetTopMenu();
        if (s_pThis == nullptr || s_pThis->bSeen)
            return;
        if (pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr || !::IsWindowVisible(pMenu->GetSafeHwnd())) {
            // A menu that never shows must not keep the test in its loop.
            if (++s_pThis->nTicks > 250)
                CExtPopupMenuSite::CloseActiveMenu();
            return;
        }
        s_pThis->bSeen = true;
        for (int i = 0; i < pMenu->ItemGetCount(); ++i)
            s_pThis->arrCmds.push_back(pMenu->ItemGetCmdID(i));
        ::GetWindowRect(pMenu->GetSafeHwnd(), &s_pThis->rcMenu);
        ::KillTimer(nullptr, nId);
        CExtPopupMenuSite::CloseActiveMenu();
    }
};
MenuSeen* MenuSeen::s_pThis = nullptr;

// A right click on a tab activates its child and offers the frame a menu of kind 7 with the
// strip as source; a menu the frame fills is tracked at the point, an empty one is not.
TEST_F(MdiMenuTabs, ContextMenuActivatesTheTabsChildAndTracksTheMenuTheFrameFills)
{
    struct ProfileScope
    {
        ~ProfileScope() { g_CmdManager->DeleteProfile("MdiStripMenus", true); }
    } profile;
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow("MdiStripMenus", m_frame.GetSafeHwnd()));
    struct MenuScope
    {
        ~MenuScope() { CExtPopupMenuSite::CloseActiveMenu(); }
    } menuScope;
    CreateChildren(3);
    m_tabs.UpdateTabWnd(true);
    Pump();
    ASSERT_EQ(m_children[2].GetSafeHwnd(), Active());
    auto screenCenter = [&](int nItem) {
        CPoint pt = m_tabs.GetItemClientRect(nItem).CenterPoint();
        m_tabs.ClientToScreen(&pt);
        return pt;
    };
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;

    // The frame adds nothing: the child is active, no menu shows.
    const CPoint pt0 = screenCenter(ItemOf(m_children[0]));
    m_tabs.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_tabs.GetSafeHwnd()), MAKELPARAM(pt0.x, pt0.y));
    ASSERT_TRUE(PumpUntil([&] { return Active() == m_children[0].GetSafeHwnd(); }));
    EXPECT_EQ(ItemOf(m_children[0]), m_tabs.SelectionGet());
    ASSERT_EQ(1u, m_frame.m_events.size());
    EXPECT_EQ(7, m_frame.m_events[0].nKind);
    EXPECT_EQ(static_cast<CWnd*>(&m_tabs), m_frame.m_events[0].pSource);
    EXPECT_EQ(pt0, m_frame.m_events[0].ptScreen);
    EXPECT_EQ(UINT(WM_CONTEXTMENU), m_frame.m_events[0].nMsg);
    EXPECT_FALSE(m_frame.m_events[0].bPost);
    EXPECT_TRUE(site.IsEmpty());

    // The frame fills it: tracked (modally) with the frame's item; a thread timer reads the
    // open menu and closes it.
    m_frame.m_bFill = true;
    m_frame.m_events.clear();
    const CPoint pt1 = screenCenter(ItemOf(m_children[1]));
    MenuSeen seen;
    MenuSeen::s_pThis = &seen;
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 20, &MenuSeen::OnTimer);
    ASSERT_NE(0u, nTimer);
    m_tabs.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_tabs.GetSafeHwnd()), MAKELPARAM(pt1.x, pt1.y));
    ::KillTimer(nullptr, nTimer);
    MenuSeen::s_pThis = nullptr;
    ASSERT_TRUE(seen.bSeen);
    EXPECT_EQ(std::vector<UINT>{0x7777u}, seen.arrCmds);
    // The menu opens at the point.
    EXPECT_LE(std::abs(seen.rcMenu.left - pt1.x), 4) << seen.rcMenu.left << " " << pt1.x;
    EXPECT_LE(std::abs(seen.rcMenu.top - pt1.y), 4) << seen.rcMenu.top << " " << pt1.y;
    EXPECT_TRUE(site.IsEmpty());
    ASSERT_TRUE(PumpUntil([&] { return Active() == m_children[1].GetSafeHwnd(); }));
    ASSERT_EQ(1u, m_frame.m_events.size());
    EXPECT_EQ(7, m_frame.m_events[0].nKind);

    // Away from the items: the selection stays, the frame is still asked.
    m_frame.m_bFill = false;
    m_frame.m_events.clear();
    CRect rcStrip;
    m_tabs.GetWindowRect(&rcStrip);
    const CPoint ptEmpty(rcStrip.right - 3, rcStrip.CenterPoint().y);
    CPoint ptEmptyClient = ptEmpty;
    m_tabs.ScreenToClient(&ptEmptyClient);
    ASSERT_LT(m_tabs.HitTest(ptEmptyClient), 0);
    m_tabs.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_tabs.GetSafeHwnd()),
                       MAKELPARAM(ptEmpty.x, ptEmpty.y));
    Pump();
    EXPECT_EQ(ItemOf(m_children[1]), m_tabs.SelectionGet());
    EXPECT_EQ(m_children[1].GetSafeHwnd(), Active());
    EXPECT_EQ(1u, m_frame.m_events.size());
}

TEST_F(MdiTabs, TheLookPaintsTheClientBorderBesideTheStrip)
{
    auto* pLook = new CMdiBorderLook;
    g_PaintManagerHolder.InstallPaintManager(pLook);
    CreateChildren(2);
    ASSERT_TRUE(m_tabs.IsWindowVisible());
    pLook->m_calls.clear();
    ::RedrawWindow(m_frame.m_hWndMDIClient, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    Pump();
    ASSERT_FALSE(pLook->m_calls.empty());
    const CMdiBorderLook::Call& call = pLook->m_calls.back();
    CRect rcWnd;
    ::GetWindowRect(m_frame.m_hWndMDIClient, &rcWnd);
    // Window coordinates of the client: a 2-pixel ring except towards the strip above.
    EXPECT_EQ(CRect(0, 0, rcWnd.Width(), rcWnd.Height()), call.rcPaint);
    EXPECT_EQ(CRect(2, 0, rcWnd.Width() - 2, rcWnd.Height() - 2), call.rcClient);
    EXPECT_EQ(call.rcPaint, call.rcInner) << "the plain strip keeps no extra margins";
    EXPECT_EQ(static_cast<CObject*>(&m_tabs), call.pSrc);
    // The look's border shows on the screen inside the strip's frame line.
    HDC hScreen = ::GetDC(nullptr);
    const COLORREF clrLeft = ::GetPixel(hScreen, rcWnd.left + 1, rcWnd.top + 40);
    const COLORREF clrBottom = ::GetPixel(hScreen, rcWnd.left + 40, rcWnd.bottom - 2);
    const COLORREF clrEdge = ::GetPixel(hScreen, rcWnd.left, rcWnd.top + 40);
    ::ReleaseDC(nullptr, hScreen);
    EXPECT_EQ(RGB(255, 0, 255), clrLeft);
    EXPECT_EQ(RGB(255, 0, 255), clrBottom);
    EXPECT_EQ(::GetSysColor(COLOR_3DSHADOW), clrEdge);
}

} // namespace
