// The bottom buttons of an application menu: their places in the strip below the items
// (widths answered by the receiver, 50 pixels without an answer), hit testing, the hot and
// pressed states the receiver is told while painting, and the release that closes the menu
// before the receivers hear of the button.
#include "menutest_util.h"

#include <CExtPopupMenuWnd.h>
#include <ExtPaintManager.h>

using namespace menutest;

namespace {

const DWORD kAppMenu = 0x200000 | 0x100000;   // application strip on a ribbon-style (fading) root
const DWORD kButton6 = 0x400000, kButton7 = 0x800000;

// A receiver that answers the bottom-button questions: the width of each button, whether it
// takes an invocation, and what it saw.
class AppMenuFrame : public ReceiverFrame
{
public:
    int m_nWidth6 = -1, m_nWidth7 = -1;   // -1: no answer
    bool m_bTakeInvocation = true;
    struct Painted { DWORD dwFlag; RECT rc; BYTE nFlags; };
    std::vector<Painted> m_painted;
    struct Invoked { DWORD dwFlag; bool bMenusGone; HWND hWndNotify; };
    std::vector<Invoked> m_invoked;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery) {
            auto* p = reinterpret_cast<CExtPopupMenuWnd::FileMenuButtonQueryData_t*>(wParam);
            const int w = p->m_dwButtonFlag == kButton6 ? m_nWidth6 : m_nWidth7;
            if (p->m_pDC != nullptr) {
                m_painted.push_back({p->m_dwButtonFlag, p->m_rcButton, p->m_nFlags});
                p->m_nFlags |= 0x04;
            } else if (w >= 0) {
                p->m_nWidth = w;
                p->m_nFlags |= 0x04;
            }
            return 0;
        }
        if (message == CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation) {
            auto* p = reinterpret_cast<CExtPopupMenuWnd::FileMenuButtonInvocationData_t*>(wParam);
            m_invoked.push_back({p->m_dwButtonFlag, !AnyMenuWindow(), p->m_hWndNotify});
            if (m_bTakeInvocation)
                p->m_nFlags |= 0x01;
            return 0;
        }
        return ReceiverFrame::WindowProc(message, wParam, lParam);
    }
};

// A plain window that counts the invocations that reach it as the menu's notify window.
class NotifyWnd : public CWnd
{
public:
    int m_nInvoked = 0;
    bool CreateHidden()
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Benachrichtigung", WS_POPUP, 0, 0, 10, 10, nullptr, 0) != FALSE;
    }

protected:
    void PostNcDestroy() override {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation)
            ++m_nInvoked;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class AppMenu : public FrameMenuTest<AppMenuFrame>
{
protected:
    AppMenu() : FrameMenuTest<AppMenuFrame>(true) {}
    CExtPopupMenuWnd* Open(DWORD dwButtons)
    {
        // Wide enough for both buttons side by side.
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 2);
        p->ItemInsertSpecial(102, -1, "Ein Eintrag mit einem recht langen Text, der das Menü breit macht", nullptr);
        p->ItemInsert(CExtPopupMenuWnd::ID_POPUP, -1, "&Weiter");
        p->ItemGetPopup(3)->ItemInsertSpecial(200, -1, "Tief", nullptr);
        EXPECT_TRUE(p->TrackPopupMenu(kAppMenu | dwButtons, 150, 150));
        EXPECT_TRUE(PumpUntil([&] { return p->GetSafeHwnd() != nullptr && p->IsAnimationFinished(); }));
        return p;
    }
    // The XP look, whose application strip is 29 pixels high.
    LookScope<CExtPaintManagerXP> m_look;
};

} // namespace

TEST_F(AppMenu, ButtonsSitAtTheRightEndOfTheStripWithTheAnsweredOrDefaultWidth)
{
    struct Row { DWORD dwButtons; int nWidth6, nWidth7; RECT rc7, rc6; };
    // Offsets from the content rectangle's right and bottom edges (left, top, right, bottom):
    // the strip ends 7 pixels before the right edge and spans the 29-pixel bottom border less
    // 3 pixels at either side; -7 takes the right end, -6 the room 5 pixels left of it.
    const Row rows[] = {
        {kButton6 | kButton7, 70, -1, {-7 - 50, -26, -7, -3}, {-7 - 50 - 5 - 70, -26, -7 - 50 - 5, -3}},
        {kButton6 | kButton7, 40, 90, {-7 - 90, -26, -7, -3}, {-7 - 90 - 5 - 40, -26, -7 - 90 - 5, -3}},
        {kButton6, 60, -1, {0, 0, 0, 0}, {-7 - 60, -26, -7, -3}},
        {kButton7, -1, -1, {-7 - 50, -26, -7, -3}, {0, 0, 0, 0}},
        {0, 60, 60, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        m_frame.m_nWidth6 = r.nWidth6;
        m_frame.m_nWidth7 = r.nWidth7;
        CExtPopupMenuWnd* p = Open(r.dwButtons);
        ASSERT_NE(nullptr, p->GetSafeHwnd());
        const RECT C = p->GetContentRectRef();
        for (int nCode : {-7, -6}) {
            const RECT& e = nCode == -7 ? r.rc7 : r.rc6;
            RECT rc;
            const bool bOn = p->GetItemRect(nCode, rc, true);
            const bool bExpected = !::IsRectEmpty(&e);
            EXPECT_EQ(bExpected, bOn) << "buttons " << std::hex << r.dwButtons << std::dec << " area " << nCode;
            if (!bExpected || !bOn)
                continue;
            EXPECT_EQ(C.right + e.left, rc.left) << nCode;
            EXPECT_EQ(C.bottom + e.top, rc.top) << nCode;
            EXPECT_EQ(C.right + e.right, rc.right) << nCode;
            EXPECT_EQ(C.bottom + e.bottom, rc.bottom) << nCode;
            POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
            EXPECT_EQ(nCode, p->HitTestItem(pt)) << nCode;
            // The gap beside the button is no button.
            pt.x = rc.left - 2;
            EXPECT_NE(nCode, p->HitTestItem(pt));
        }
        CExtPopupMenuSite::CloseActiveMenu();
        PumpUntil([] { return !AnyMenuWindow(); });
    }
}

TEST_F(AppMenu, OnlyTheRootHasButtonsAndItsSubMenuIsStillOfTheApplicationMenu)
{
    CExtPopupMenuWnd* p = Open(kButton6 | kButton7);
    ASSERT_TRUE(p->IsAppMenuStyle());
    p->SelectItem(3, true, true, false, false);
    CExtPopupMenuWnd* pChild = p->ItemGetPopup(3);
    ASSERT_TRUE(PumpUntil([&] { return pChild->GetSafeHwnd() != nullptr && pChild->IsAnimationFinished(); }));
    EXPECT_TRUE(pChild->IsAppMenuStyle());
    EXPECT_EQ(0u, pChild->GetTrackFlags() & 0x200000);
    RECT rc;
    EXPECT_FALSE(pChild->GetItemRect(-6, rc, true));
    EXPECT_FALSE(pChild->GetItemRect(-7, rc, true));
    // A plain menu is none.
    CExtPopupMenuWnd plain;
    plain.CreatePopupMenu(Frame());
    EXPECT_FALSE(plain.IsAppMenuStyle());
}

TEST_F(AppMenu, HoverAndPressAreToldToThePainterAndTheReleaseClosesTheMenuBeforeTheReceiverHears)
{
    m_frame.m_nWidth6 = 60;
    m_frame.m_nWidth7 = 60;
    CExtPopupMenuWnd* p = Open(kButton6 | kButton7);
    HWND hMenu = p->GetSafeHwnd();
    RECT rc7;
    ASSERT_TRUE(p->GetItemRect(-7, rc7, true));
    // Painted while nothing is hot: both buttons, -7 first, no state bits.
    m_frame.m_painted.clear();
    ::RedrawWindow(hMenu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(2u, m_frame.m_painted.size());
    EXPECT_EQ(kButton7, m_frame.m_painted[0].dwFlag);
    EXPECT_EQ(kButton6, m_frame.m_painted[1].dwFlag);
    EXPECT_EQ(0, m_frame.m_painted[0].nFlags);
    EXPECT_TRUE(::EqualRect(&rc7, &m_frame.m_painted[0].rc));
    // The mouse over -7 makes it the current item: hot.
    MoveMouseTo(ClientCenterOnScreen(p, rc7));
    ASSERT_TRUE(PumpUntil([&] { return p->GetCurrentItem() == -7; }));
    m_frame.m_painted.clear();
    ::RedrawWindow(hMenu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ASSERT_EQ(2u, m_frame.m_painted.size());
    EXPECT_EQ(0x01, m_frame.m_painted[0].nFlags);
    EXPECT_EQ(0, m_frame.m_painted[1].nFlags);
    // Pressed: hot and down.
    SendButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(PumpUntil([&] {
        m_frame.m_painted.clear();
        ::RedrawWindow(hMenu, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return !m_frame.m_painted.empty() && m_frame.m_painted[0].nFlags == 0x03;
    }));
    // Released: the menu is gone before the receiver hears of the button; no command.
    m_sounds.m_sounds.clear();
    SendButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_invoked.empty(); }));
    ASSERT_EQ(1u, m_frame.m_invoked.size());
    EXPECT_EQ(kButton7, m_frame.m_invoked[0].dwFlag);
    EXPECT_TRUE(m_frame.m_invoked[0].bMenusGone);
    EXPECT_FALSE(::IsWindow(hMenu));
    EXPECT_TRUE(CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty());
    EXPECT_TRUE(m_frame.m_commands.empty());
    EXPECT_EQ((std::vector<int>{3}), m_sounds.m_sounds) << "the command sound once";
}

TEST_F(AppMenu, TheNotifyWindowHearsOfAButtonOnlyWhenTheReceiverLeftIt)
{
    NotifyWnd notify;
    ASSERT_TRUE(notify.CreateHidden());
    for (bool bTake : {true, false}) {
        m_frame.m_bTakeInvocation = bTake;
        m_frame.m_invoked.clear();
        notify.m_nInvoked = 0;
        m_frame.m_nWidth6 = 60;
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 2);
        p->m_hWndNotify = notify.GetSafeHwnd();
        ASSERT_TRUE(p->TrackPopupMenu(kAppMenu | kButton6, 150, 150));
        ASSERT_TRUE(PumpUntil([&] { return p->IsAnimationFinished(); }));
        RECT rc6;
        ASSERT_TRUE(p->GetItemRect(-6, rc6, true));
        MoveMouseTo(ClientCenterOnScreen(p, rc6));
        ASSERT_TRUE(PumpUntil([&] { return p->GetCurrentItem() == -6; }));
        ClickLeft();
        ASSERT_TRUE(PumpUntil([&] { return !m_frame.m_invoked.empty(); }));
        EXPECT_EQ(kButton6, m_frame.m_invoked[0].dwFlag);
        EXPECT_EQ(notify.GetSafeHwnd(), m_frame.m_invoked[0].hWndNotify);
        Pump();
        EXPECT_EQ(bTake ? 0 : 1, notify.m_nInvoked) << "receiver took it: " << bTake;
        // -6 closes the way the menu fades; the tree is over either way.
        EXPECT_TRUE(PumpUntil([] { return !AnyMenuWindow(); }));
        ::SetCursorPos(1200, 1000);
        Pump();
    }
    notify.DestroyWindow();
}
