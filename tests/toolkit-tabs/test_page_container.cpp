// The tab page container: pages and their ids, the strip (id 256) and its band, selection
// showing one page, removal, the keyboard (Ctrl+Page keys, Ctrl+Tab, Alt with an access
// character once per press), disabled pages, the strip's visibility and WM_CLOSE, and the
// strip's context menu (none while customizing).
#include "TabTestSupport.h"

#include <CExtControlBar.h>
#include <CExtTabPageContainerWnd.h>

#include <memory>

using tabtest::Pump;

namespace {

// Restores the keyboard state the thread had.
class KeyboardStateScope
{
public:
    KeyboardStateScope() { ::GetKeyboardState(m_state); }
    ~KeyboardStateScope() { ::SetKeyboardState(m_state); }
    void Set(std::initializer_list<int> keysDown)
    {
        BYTE state[256] = {};
        for (int k : keysDown)
            state[k] = 0x80;
        ::SetKeyboardState(state);
    }

private:
    BYTE m_state[256] = {};
};

} // namespace

class TabPageContainer : public ::testing::Test
{
protected:
    tabtest::BaseLookScope m_look;
    tabtest::HostWnd m_host;
    CExtTabPageContainerWnd m_container;
    std::vector<std::unique_ptr<CWnd>> m_pages;

    void SetUp() override
    {
        btntest::EnsureApp();
        ASSERT_TRUE(m_host.CreateTop(CRect(30, 30, 430, 330)));
        ASSERT_TRUE(m_container.Create(&m_host, CRect(0, 0, 400, 300), 1000));
    }
    void TearDown() override
    {
        if (m_container.GetSafeHwnd() != nullptr)
            m_container.DestroyWindow();
        for (auto& p : m_pages)
            if (p->GetSafeHwnd() != nullptr)
                p->DestroyWindow();
        if (m_host.GetSafeHwnd() != nullptr)
            m_host.DestroyWindow();
        Pump();
    }
    // Pages are plain child windows of the host until inserted.
    HWND MakePage()
    {
        auto p = std::make_unique<CWnd>();
        EXPECT_TRUE(p->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_host, 0));
        const HWND h = p->GetSafeHwnd();
        m_pages.push_back(std::move(p));
        return h;
    }
    void AddPages(int n, const char* const* texts = nullptr)
    {
        for (int i = 0; i < n; ++i) {
            CString s;
            s.Format("Seite %d", i);
            ASSERT_TRUE(m_container.PageInsert(MakePage(), nullptr, texts != nullptr ? texts[i] : (LPCTSTR)s));
        }
    }
    std::vector<int> Ids()
    {
        std::vector<int> v;
        for (int i = 0; i < m_container.PageGetCount(); ++i)
            v.push_back(::GetDlgCtrlID(m_container.PageHwndGet(i)));
        return v;
    }
    std::vector<bool> Shown()
    {
        std::vector<bool> v;
        for (int i = 0; i < m_container.PageGetCount(); ++i)
            v.push_back(::IsWindowVisible(m_container.PageHwndGet(i)) != FALSE);
        return v;
    }
};

TEST_F(TabPageContainer, PagesGetIdsAndTheSelectedOneTheRestOfTheClientArea)
{
    CExtTabWnd* pStrip = m_container.GetSafeTabWindow();
    ASSERT_NE(pStrip, nullptr);
    EXPECT_EQ(pStrip->GetDlgCtrlID(), 256);
    EXPECT_EQ(m_container.GetTabOrientation(), 1);
    // An empty strip is hidden.
    EXPECT_FALSE(pStrip->IsWindowVisible());
    // The first page is selected and shown even without bSelect.
    const HWND h0 = MakePage();
    ASSERT_TRUE(m_container.PageInsert(h0, nullptr, "Messwerte", -1, false));
    EXPECT_EQ(::GetParent(h0), m_container.GetSafeHwnd());
    EXPECT_EQ(m_container.PageSelectionGet(), 0);
    EXPECT_TRUE(::IsWindowVisible(h0));
    EXPECT_TRUE(pStrip->IsWindowVisible());
    // More pages: hidden unless selected; a position beyond the count appends.
    ASSERT_TRUE(m_container.PageInsert(MakePage(), nullptr, "Register", 99, false));
    ASSERT_TRUE(m_container.PageInsert(MakePage(), nullptr, "EEPROM", 1, false));
    EXPECT_EQ(m_container.PageGetCount(), 3);
    EXPECT_EQ(Ids(), (std::vector<int>{257, 258, 259}));
    EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false}));
    // The strip takes its band at the bottom; the selected page the rest.
    CRect rcStrip, rcPage;
    pStrip->GetWindowRect(&rcStrip);
    m_container.ScreenToClient(&rcStrip);
    ::GetWindowRect(h0, &rcPage);
    m_container.ScreenToClient(&rcPage);
    EXPECT_EQ(rcStrip.bottom, 300);
    EXPECT_GT(rcStrip.Height(), 20);
    EXPECT_EQ(rcPage, CRect(0, 0, 400, rcStrip.top));
    // Selecting shows one page; every page keeps the same rectangle.
    EXPECT_EQ(m_container.PageSelectionSet(2), 0);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    for (int i = 0; i < 3; ++i) {
        CRect rc;
        ::GetWindowRect(m_container.PageHwndGet(i), &rc);
        m_container.ScreenToClient(&rc);
        EXPECT_EQ(rc, rcPage) << i;
    }
    // Selecting the selected page leaves it visible.
    m_container.PageSelectionSet(2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    // Refusals.
    EXPECT_FALSE(m_container.PageInsert(static_cast<HWND>(nullptr)));
    EXPECT_FALSE(m_container.PageInsert(reinterpret_cast<HWND>(0x1234)));
    EXPECT_EQ(m_container.PageHwndGet(3), nullptr);
}

TEST_F(TabPageContainer, RemovingPagesRenumbersAndSelectsTheOneBefore)
{
    AddPages(5);
    const HWND h4 = m_container.PageHwndGet(4);
    m_container.PageSelectionSet(3);
    // A negative index removes nothing.
    EXPECT_EQ(m_container.PageRemove(-1, 2), 0);
    EXPECT_EQ(m_container.PageRemove(5, 1), 0);
    EXPECT_EQ(m_container.PageGetCount(), 5);
    EXPECT_EQ(m_container.PageRemove(2, 2), 2);
    EXPECT_EQ(m_container.PageGetCount(), 3);
    EXPECT_EQ(Ids(), (std::vector<int>{257, 258, 259}));
    EXPECT_EQ(m_container.PageHwndGet(2), h4);
    EXPECT_EQ(m_container.PageSelectionGet(), 1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    // Page 0 removed and destroyed: the new page 0 is selected.
    const HWND h0 = m_container.PageHwndGet(0);
    EXPECT_EQ(m_container.PageRemove(0, 1, true), 1);
    EXPECT_FALSE(::IsWindow(h0));
    EXPECT_EQ(m_container.PageSelectionGet(), 0);
    EXPECT_EQ(Ids(), (std::vector<int>{257, 258}));
    // Removing the rest hides the strip.
    EXPECT_EQ(m_container.PageRemove(0, 10), 2);
    Pump();
    EXPECT_FALSE(m_container.GetSafeTabWindow()->IsWindowVisible());
}

TEST_F(TabPageContainer, CtrlKeysSwitchPagesWhileTheFocusIsInside)
{
    KeyboardStateScope keys;
    AddPages(4);
    ::EnableWindow(m_container.PageHwndGet(2), FALSE);
    ::SetFocus(m_container.PageHwndGet(0));
    ASSERT_EQ(::GetFocus(), m_container.PageHwndGet(0));
    auto press = [&](UINT nKey) {
        MSG msg{};
        msg.hwnd = ::GetFocus();
        msg.message = WM_KEYDOWN;
        msg.wParam = nKey;
        return m_container.PreTranslateMessage(&msg) != FALSE;
    };
    keys.Set({VK_CONTROL});
    EXPECT_TRUE(press(VK_NEXT));
    EXPECT_EQ(m_container.PageSelectionGet(), 1);
    // The disabled page 2 is skipped.
    EXPECT_TRUE(press(VK_NEXT));
    EXPECT_EQ(m_container.PageSelectionGet(), 3);
    // Wraps from the last page to the first.
    EXPECT_TRUE(press(VK_NEXT));
    EXPECT_EQ(m_container.PageSelectionGet(), 0);
    EXPECT_TRUE(press(VK_PRIOR));
    EXPECT_EQ(m_container.PageSelectionGet(), 3);
    // Ctrl+Tab is off by default: not consumed.
    EXPECT_FALSE(press(VK_TAB));
    m_container.m_nContainerFlags |= 0x04;
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(m_container.PageSelectionGet(), 0);
    keys.Set({VK_CONTROL, VK_SHIFT});
    EXPECT_TRUE(press(VK_TAB));
    EXPECT_EQ(m_container.PageSelectionGet(), 3);
    // With the focus outside the container the key is consumed without effect.
    keys.Set({VK_CONTROL});
    ::SetFocus(m_host.GetSafeHwnd());
    EXPECT_TRUE(press(VK_NEXT));
    EXPECT_EQ(m_container.PageSelectionGet(), 3);
    // Page keys with Shift are not page keys.
    keys.Set({VK_CONTROL, VK_SHIFT});
    EXPECT_FALSE(press(VK_NEXT));
    // A disabled page cannot be selected by a click either.
    CExtTabWnd* pStrip = m_container.GetSafeTabWindow();
    EXPECT_FALSE(pStrip->GetItemAt(2)->IsEnabled());
    const CPoint pt = pStrip->GetItemClientRect(2).CenterPoint();
    ::SendMessageA(pStrip->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, tabtest::Pt(pt.x, pt.y));
    ::SendMessageA(pStrip->GetSafeHwnd(), WM_LBUTTONUP, 0, tabtest::Pt(pt.x, pt.y));
    EXPECT_EQ(m_container.PageSelectionGet(), 3);
}

TEST_F(TabPageContainer, AltWithAnAccessCharacterActsOncePerPress)
{
    KeyboardStateScope keys;
    const char* texts[] = {"&Messwerte", "&Register", "&Modell", "EEPROM"};
    AddPages(4, texts);
    ::SetFocus(m_container.PageHwndGet(0));
    auto key = [&](bool bDown, UINT nKey) {
        MSG msg{};
        msg.hwnd = ::GetFocus();
        msg.message = bDown ? WM_KEYDOWN : WM_KEYUP;
        msg.wParam = nKey;
        return m_container.OnSpyKey(&msg);
    };
    keys.Set({VK_MENU});
    // Alt+M: the press moves to the next "M" page, its release is swallowed and moves nothing.
    EXPECT_TRUE(key(true, 'M'));
    EXPECT_EQ(m_container.PageSelectionGet(), 2);
    EXPECT_TRUE(key(false, 'M'));
    EXPECT_EQ(m_container.PageSelectionGet(), 2);
    // The next press wraps to page 0.
    EXPECT_TRUE(key(true, 'M'));
    EXPECT_TRUE(key(false, 'M'));
    EXPECT_EQ(m_container.PageSelectionGet(), 0);
    EXPECT_TRUE(key(true, 'R'));
    EXPECT_EQ(m_container.PageSelectionGet(), 1);
    // A character no page has passes on, down and up; the R release still belongs to its
    // press, and a second release of R is no longer swallowed.
    EXPECT_FALSE(key(true, 'X'));
    EXPECT_FALSE(key(false, 'X'));
    EXPECT_TRUE(key(false, 'R'));
    EXPECT_FALSE(key(false, 'R'));
    // Without Alt nothing is translated.
    keys.Set({});
    EXPECT_FALSE(key(true, 'M'));
    EXPECT_EQ(m_container.PageSelectionGet(), 1);
    // The hook only acts while the focus is inside the container.
    keys.Set({VK_MENU});
    ::SetFocus(m_host.GetSafeHwnd());
    EXPECT_FALSE(key(true, 'M'));
    EXPECT_EQ(m_container.PageSelectionGet(), 1);
}

TEST_F(TabPageContainer, DragReorderRenumbersThePages)
{
    AddPages(3);
    const HWND h0 = m_container.PageHwndGet(0);
    CExtTabWnd* pStrip = m_container.GetSafeTabWindow();
    EXPECT_TRUE(pStrip->MoveItem(0, 2, true));
    EXPECT_EQ(m_container.PageHwndGet(2), h0);
    EXPECT_EQ(::GetDlgCtrlID(h0), 259);
    EXPECT_EQ(Ids(), (std::vector<int>{257, 258, 259}));
}

TEST_F(TabPageContainer, CloseLeavesAChildContainerAliveAndPrintPaintsChildren)
{
    AddPages(2);
    ::SendMessageA(m_container.GetSafeHwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(m_container.GetSafeHwnd()));
    EXPECT_EQ(::SendMessageA(m_container.GetSafeHwnd(), WM_ERASEBKGND, 0, 0), 0);
    // The picture through WM_PRINTCLIENT holds the container's background and the strip.
    btntest::Picture pic(m_container.GetSafeHwnd());
    EXPECT_GT(pic.Count(pic.At(5, 5)), 0);
    // WM_SETFONT stores the font; WM_GETFONT answers it.
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    ::SendMessageA(m_container.GetSafeHwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(hFont), 0);
    EXPECT_EQ(reinterpret_cast<HFONT>(::SendMessageA(m_container.GetSafeHwnd(), WM_GETFONT, 0, 0)), hFont);
    EXPECT_EQ(m_container.GetWindowFontOrDefault(), hFont);
}

TEST_F(TabPageContainer, RealAltPressThroughTheKeyboardHookMovesOnce)
{
    const char* texts[] = {"&Messwerte", "&Register", "&Modell"};
    std::vector<std::unique_ptr<tabtest::HostWnd>> pages;
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<tabtest::HostWnd>();
        ASSERT_TRUE(p->CreateChild(&m_host, CRect(0, 0, 10, 10), 0));
        p->m_recorded = {WM_SYSKEYUP, WM_KEYUP};
        ASSERT_TRUE(m_container.PageInsert(p->GetSafeHwnd(), nullptr, texts[i]));
        pages.push_back(std::move(p));
    }
    ::SetForegroundWindow(m_host.GetSafeHwnd());
    ::SetFocus(pages[0]->GetSafeHwnd());
    ASSERT_EQ(::GetFocus(), pages[0]->GetSafeHwnd());
    INPUT in[4] = {};
    for (INPUT& i : in)
        i.type = INPUT_KEYBOARD;
    in[0].ki.wVk = VK_MENU;
    in[1].ki.wVk = 'M';
    in[2].ki.wVk = 'M';
    in[2].ki.dwFlags = KEYEVENTF_KEYUP;
    in[3].ki.wVk = VK_MENU;
    in[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(::SendInput(4, in, sizeof(INPUT)), 4u);
    // Takes the input until the Alt release has reached a page (the bound guards a hang).
    auto altReleased = [&]() {
        for (auto& p : pages)
            for (const btntest::Message& m : p->m_log)
                if (m.wParam == VK_MENU)
                    return true;
        return false;
    };
    for (int i = 0; i < 300 && !altReleased(); ++i) {
        Pump();
        if (!altReleased())
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    Pump();
    ASSERT_TRUE(altReleased());
    // One press, one move: from "Messwerte" to "Modell", not on to "Messwerte" again.
    EXPECT_EQ(m_container.PageSelectionGet(), 2);
    // The M release was swallowed with its press: no page saw it.
    for (auto& p : pages)
        for (const btntest::Message& m : p->m_log)
            EXPECT_NE(m.wParam, WPARAM('M'));
    m_container.PageRemove(0, 3);
    for (auto& p : pages)
        p->DestroyWindow();
}

// A window of the container's class made elsewhere and subclassed gets its strip (id 256)
// only once the message the subclassing posts is taken; pages then go in as usual.
TEST_F(TabPageContainer, ASubclassedWindowOfTheClassGetsItsStripFromThePostedMessage)
{
    const HWND h = ::CreateWindowExA(0, "ZidiZAZ-TabPageContainer", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150,
                                     m_host.GetSafeHwnd(), reinterpret_cast<HMENU>(1001), AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(nullptr, h);
    CExtTabPageContainerWnd sub;
    ASSERT_TRUE(sub.SubclassWindow(h));
    EXPECT_EQ(nullptr, ::GetDlgItem(h, 256));
    MSG msg;
    ASSERT_TRUE(::PeekMessageA(&msg, h, 0x04C8, 0x04C8, PM_NOREMOVE));
    Pump();
    const HWND hStrip = ::GetDlgItem(h, 256);
    ASSERT_NE(nullptr, hStrip);
    EXPECT_EQ(sub.GetSafeTabWindow()->GetSafeHwnd(), hStrip);
    EXPECT_TRUE(sub.PageInsert(MakePage(), nullptr, "Seite"));
    EXPECT_EQ(1, sub.PageGetCount());
    sub.DestroyWindow();
}

namespace {

// A container that counts the menu construction notices its strip sends it (and handles
// none of them, so no menu is tracked).
class CMenuNoticeContainer : public CExtTabPageContainerWnd
{
public:
    int m_nMenuNotices = 0;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtControlBar::g_nMsgConstructPopupMenu) {
            ++m_nMenuNotices;
            return 0;
        }
        return CExtTabPageContainerWnd::WindowProc(nMsg, wParam, lParam);
    }
};

} // namespace

// A context menu on the strip first selects the tab under the point and offers the menu to
// be built; while the host window is customized neither happens.
TEST(TabPageContainerMenu, TheStripsContextMenuSelectsTheTabUnderThePointExceptWhileCustomizing)
{
    for (const bool bCustomizing : {false, true}) {
        tabtest::BaseLookScope look;
        tabtest::HostWnd host;
        ASSERT_TRUE(host.CreateTop(CRect(30, 30, 430, 330)));
        CMenuNoticeContainer container;
        ASSERT_TRUE(container.Create(&host, CRect(0, 0, 400, 300), 1000));
        std::vector<std::unique_ptr<CWnd>> pages;
        for (const char* text : {"Messwerte", "Register"}) {
            auto p = std::make_unique<CWnd>();
            ASSERT_TRUE(p->CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &host, 0));
            ASSERT_TRUE(container.PageInsert(p->GetSafeHwnd(), nullptr, text));
            pages.push_back(std::move(p));
        }
        ASSERT_EQ(0, container.PageSelectionGet());
        CExtTabWnd* pStrip = container.GetSafeTabWindow();
        ASSERT_NE(nullptr, pStrip);
        Pump();
        // A point of the second tab, found by the strip's own hit test of its client area.
        CRect rcStrip;
        ::GetClientRect(pStrip->GetSafeHwnd(), &rcStrip);
        CPoint ptTab(-1, -1);
        for (int y = rcStrip.top; y < rcStrip.bottom && ptTab.x < 0; y += 2)
            for (int x = rcStrip.left; x < rcStrip.right && ptTab.x < 0; x += 2)
                if (pStrip->HitTest(CPoint(x, y)) == 1)
                    ptTab = CPoint(x, y);
        ASSERT_GE(ptTab.x, 0);
        ::ClientToScreen(pStrip->GetSafeHwnd(), &ptTab);
        CExtCustomizeSite site;
        if (bCustomizing) {
            ASSERT_TRUE(site.EnableCustomization(&host, 0x2F));
            site.SetCustomizeMode(true);
        }
        EXPECT_EQ(0, ::SendMessageA(pStrip->GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pStrip->GetSafeHwnd()),
                                    MAKELPARAM(ptTab.x, ptTab.y)));
        EXPECT_EQ(bCustomizing ? 0 : 1, container.m_nMenuNotices) << bCustomizing;
        EXPECT_EQ(bCustomizing ? 0 : 1, container.PageSelectionGet()) << bCustomizing;
        if (bCustomizing) {
            site.SetCustomizeMode(false);
            site.UnregisterWindow(host.GetSafeHwnd());
        }
        container.DestroyWindow();
        host.DestroyWindow();
        Pump();
    }
}
