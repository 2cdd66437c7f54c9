// Toolkit scroll bars over a standard control's own bars: the containers, the wrapper that
// lays them over the list box's bar band and keeps both in step, and the holder's switch.
#include "ScrollTestSupport.h"

#include <CExtNCSB.h>
#include <CExtNCSB_ScrollContainer.h>
#include <CExtScrollBar.h>
#include <ExtScrollBarPaint.h>

#include <framework/controls.h>

using namespace scrolltest;

namespace {

// Sets a bit of the holder's options for one test and puts it back.
class HolderOptionScope
{
public:
    HolderOptionScope(DWORD dwBit, bool bOn) : m_dwSaved(g_PaintManagerHolder.m_dwOptions)
    {
        if (bOn)
            g_PaintManagerHolder.m_dwOptions |= dwBit;
        else
            g_PaintManagerHolder.m_dwOptions &= ~dwBit;
    }
    ~HolderOptionScope() { g_PaintManagerHolder.m_dwOptions = m_dwSaved; }

private:
    DWORD m_dwSaved;
};

std::vector<HWND> ContainersOf(HWND hParent)
{
    std::vector<HWND> found;
    for (HWND h = ::GetWindow(hParent, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char sz[64] = {};
        ::GetClassNameA(h, sz, sizeof(sz));
        if (lstrcmpA(sz, "ZidiZAZ-NCSB_ScrollContainer") == 0)
            found.push_back(h);
    }
    return found;
}

class NcsbListTest : public ::testing::Test
{
protected:
public:
protected:
    void Open(bool bSwitchOn)
    {
        m_pScope.reset(new HolderOptionScope(0x08, bSwitchOn));
        ASSERT_TRUE(m_host.Open(300, 300));
        HWND hList = ::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                       WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
                                       20, 20, 200, 200, m_host.m_hWnd, reinterpret_cast<HMENU>(100),
                                       nullptr, nullptr);
        ASSERT_NE(nullptr, hList);
        // Filled without a repaint per item.
        ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        for (int i = 0; i < 100; ++i) {
            char sz[32];
            wsprintfA(sz, "Eintrag %d", i);
            ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sz));
        }
        ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
        ASSERT_TRUE(m_list.SubclassWindow(hList));
        ::UpdateWindow(m_host.m_hWnd);
        Pump();
    }
    void TearDown() override
    {
        if (m_list.GetSafeHwnd() != nullptr)
            m_list.DestroyWindow();
        Pump();
    }
    CExtScrollBar* VertBar()
    {
        for (HWND h : ContainersOf(m_host.m_hWnd)) {
            auto* p = dynamic_cast<CExtNCSB_ScrollContainer*>(CWnd::FromHandlePermanent(h));
            if (p != nullptr && p->GetKind() == 3)
                return p->GetScrollBar();
        }
        return nullptr;
    }

    std::unique_ptr<HolderOptionScope> m_pScope;
    PaintManagerScope m_pmScope;
    HostWnd m_host;
    CExtNCSB<CListBox> m_list;
};

TEST_F(NcsbListTest, AContainerWithAToolkitBarLiesExactlyOverTheSystemBar)
{
    Open(true);
    const std::vector<HWND> containers = ContainersOf(m_host.m_hWnd);
    ASSERT_EQ(3u, containers.size());
    CExtScrollBar* pBar = VertBar();
    ASSERT_NE(nullptr, pBar);
    EXPECT_EQ(0x7FFE, ::GetDlgCtrlID(pBar->m_hWnd));
    EXPECT_NE(0, pBar->m_nOptionsD & CExtScrollBar::SBD_SERVES_CONTROL);
    HWND hContainer = ::GetParent(pBar->m_hWnd);
    EXPECT_TRUE(::IsWindowVisible(hContainer));
    // The band right of the client area, inside the frame, as high as the client area.
    RECT rcClient;
    ::GetClientRect(m_list.m_hWnd, &rcClient);
    ::MapWindowPoints(m_list.m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    RECT rcWnd, rcContainer;
    ::GetWindowRect(m_list.m_hWnd, &rcWnd);
    ::GetWindowRect(hContainer, &rcContainer);
    const int cx = ::GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(rcClient.right, rcContainer.left);
    EXPECT_EQ(rcClient.right + cx, rcContainer.right);
    EXPECT_EQ(rcClient.top, rcContainer.top);
    EXPECT_EQ(rcClient.bottom, rcContainer.bottom);
    EXPECT_EQ(rcWnd.right - 2, rcContainer.right);    // inside the client edge
    // The toolkit bar fills its container and the other two stay hidden.
    RECT rcBar;
    ::GetWindowRect(pBar->m_hWnd, &rcBar);
    EXPECT_TRUE(::EqualRect(&rcBar, &rcContainer));
    int nVisible = 0;
    for (HWND h : containers)
        nVisible += ::IsWindowVisible(h) ? 1 : 0;
    EXPECT_EQ(1, nVisible);
    // It shows the list's state.
    SCROLLINFO si = {sizeof(si), SIF_ALL};
    ::GetScrollInfo(pBar->m_hWnd, SB_CTL, &si);
    SCROLLINFO siList = {sizeof(siList), SIF_ALL};
    ::GetScrollInfo(m_list.m_hWnd, SB_VERT, &siList);
    EXPECT_EQ(siList.nMax, si.nMax);
    EXPECT_EQ(siList.nPage, si.nPage);
    EXPECT_EQ(0, si.nPos);
}

TEST_F(NcsbListTest, KeyboardScrollingMovesTheToolkitBarAndTheBarScrollsTheList)
{
    Open(true);
    CExtScrollBar* pBar = VertBar();
    ASSERT_NE(nullptr, pBar);
    ::SetFocus(m_list.m_hWnd);
    // The list's own keyboard: four pages down.
    for (int i = 0; i < 4; ++i) {
        SendKey(VK_NEXT, false);
        SendKey(VK_NEXT, true);
    }
    ASSERT_TRUE(PumpUntil([&] { return m_list.SendMessage(LB_GETCURSEL) >= 30; }));
    Pump();
    const int nTop = static_cast<int>(m_list.SendMessage(LB_GETTOPINDEX));
    ASSERT_GT(nTop, 0);
    Pump();
    EXPECT_EQ(nTop, ::GetScrollPos(pBar->m_hWnd, SB_CTL));

    // Dragging the toolkit thumb back to the top scrolls the list.
    PAINTSCROLLBARDATA data(pBar, false, -1, 0);
    const RECT rcThumb = data.m_rcThumb;
    const POINT ptPress = ClientToScreenPt(pBar->m_hWnd, 8, (rcThumb.top + rcThumb.bottom) / 2);
    const POINT ptTop = ClientToScreenPt(pBar->m_hWnd, 8, -200);
    CExtNCSB<CListBox>* pList = &m_list;
    bool bListAtTopWhileHeld = false;
    const bool bOk = DriveWhilePumping(
        [&] {
            MouseTo(ptPress);
            // The bar hovers: the window is on the screen and takes the mouse.
            WaitFor([&] { return (pBar->GetState() & CExtScrollBar::SBS_HOVER) != 0; });
            MouseButton(false);
            WaitFor([&] { return (pBar->GetState() & CExtScrollBar::SBS_TRACKING) != 0; });
            // The thumb follows the cursor and the list scrolls with it while the button is
            // held (asking the list from this thread also keeps sending to the tracking one).
            MouseTo(ptTop);
            WaitFor([&] { return pBar->GetPosEx(true) == 0; });
            bListAtTopWhileHeld = WaitFor([&] { return pList->SendMessage(LB_GETTOPINDEX) == 0; });
            MouseButton(true);
        },
        [&] { return (pBar->GetState() & CExtScrollBar::SBS_TRACKING) == 0; });
    ASSERT_TRUE(bOk);
    EXPECT_TRUE(bListAtTopWhileHeld);
    EXPECT_EQ(0, m_list.SendMessage(LB_GETTOPINDEX));
    EXPECT_EQ(0, ::GetScrollPos(m_list.m_hWnd, SB_VERT));
    EXPECT_EQ(0, ::GetScrollPos(pBar->m_hWnd, SB_CTL));
}

TEST_F(NcsbListTest, WithTheHoldersSwitchOffNoContainerExists)
{
    Open(false);
    EXPECT_TRUE(ContainersOf(m_host.m_hWnd).empty());
    SendKey(VK_END, false);
    Pump();
    EXPECT_TRUE(ContainersOf(m_host.m_hWnd).empty());
    SendKey(VK_END, true);
}

TEST_F(NcsbListTest, DestroyingTheListRemovesItsContainers)
{
    Open(true);
    ASSERT_EQ(3u, ContainersOf(m_host.m_hWnd).size());
    m_list.DestroyWindow();
    Pump();
    EXPECT_TRUE(ContainersOf(m_host.m_hWnd).empty());
}

TEST(NcsbContainer, ABarContainerPassesScrollingOnToItsTargetAndFailsWithoutOne)
{
    PaintManagerScope pmScope;
    HostWnd host;
    ASSERT_TRUE(host.Open(300, 300));
    HostWnd target;     // records what reaches it
    ASSERT_TRUE(target.CreateEx(0, AfxRegisterWndClass(0), "Ziel", WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 100),
                                &host, 5));
    auto* pContainer = new CExtNCSB_ScrollContainer(target.m_hWnd, 3);
    ASSERT_TRUE(pContainer->Create(&host));
    HWND hContainer = pContainer->m_hWnd;
    EXPECT_EQ(0x7FFE, ::GetDlgCtrlID(hContainer));
    ASSERT_NE(nullptr, pContainer->GetScrollBar());
    // A target of no standard class: line and page notifications while tracking stay on.
    EXPECT_EQ(0, pContainer->GetScrollBar()->m_nOptionsD & CExtScrollBar::SBD_SERVES_CONTROL);
    ::SendMessageA(hContainer, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 42),
                   reinterpret_cast<LPARAM>(pContainer->GetScrollBar()->m_hWnd));
    const std::vector<ScrollNote> notes = target.Notes();
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ(UINT(SB_THUMBTRACK), notes[0].nCode);
    EXPECT_EQ(42, notes[0].nPos);
    EXPECT_EQ(nullptr, notes[0].hWndBar);
    ::DestroyWindow(hContainer);    // deletes the container and its bar

    // A target that is gone: no container.
    HWND hGone = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, host.m_hWnd, nullptr, nullptr, nullptr);
    ::DestroyWindow(hGone);
    CExtNCSB_ScrollContainer gone(hGone, 2);
    EXPECT_FALSE(gone.Create(&host));
    EXPECT_EQ(nullptr, gone.GetSafeHwnd());
}

TEST(NcsbContainer, AHostContainerAdoptsItsTargetAndPassesTheDisabledStateOn)
{
    PaintManagerScope pmScope;
    HostWnd host;
    ASSERT_TRUE(host.Open(300, 300));
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 20, 120, 40, host.m_hWnd,
                                   reinterpret_cast<HMENU>(77), nullptr, nullptr);
    auto* pHost = new CExtNCSB_ScrollContainer(hEdit, 0);
    ASSERT_TRUE(pHost->Create(&host));
    HWND hHost = pHost->m_hWnd;
    EXPECT_EQ(hHost, ::GetParent(hEdit));
    EXPECT_EQ(77, ::GetDlgCtrlID(hHost));
    RECT rc;
    ::GetWindowRect(hHost, &rc);
    host.ScreenToClient(&rc);
    EXPECT_EQ(CRect(10, 20, 130, 60), CRect(rc));
    RECT rcEdit;
    ::GetWindowRect(hEdit, &rcEdit);
    ::ScreenToClient(hHost, reinterpret_cast<POINT*>(&rcEdit));
    EXPECT_EQ(0, rcEdit.left);
    EXPECT_EQ(0, rcEdit.top);
    ::EnableWindow(hHost, FALSE);
    EXPECT_FALSE(::IsWindowEnabled(hEdit));
    ::EnableWindow(hHost, TRUE);
    EXPECT_TRUE(::IsWindowEnabled(hEdit));
    ::DestroyWindow(hHost);
}

} // namespace
