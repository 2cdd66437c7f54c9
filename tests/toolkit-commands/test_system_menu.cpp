// The themed system menu of the resizable dialog: a popup menu window filled from the
// window's system menu, painted by the paint manager, driven by keys and the mouse, and
// delivering the chosen command as WM_SYSCOMMAND.
#include <gtest/gtest.h>

#include <CExtPopupMenuWnd.h>
#include <ExtPaintManagerHolder.h>
#include <ExtResizableDialog.h>

#include <framework/frame.h>

#include <algorithm>
#include <vector>

#include "PaintTestSupport.h"

#include "cmdtest_res.h"

namespace {

// A resizable dialog that records the system commands it receives instead of running them.
class SysMenuDialog : public CExtResizableDialog
{
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_sysCommands;
    int m_nLeftPresses = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_LBUTTONDOWN)
            ++m_nLeftPresses;
        if (message == WM_SYSCOMMAND) {
            m_sysCommands.emplace_back(wParam, lParam);
            return 0;
        }
        return CExtResizableDialog::WindowProc(message, wParam, lParam);
    }
};

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

CExtPopupMenuWnd* TopMenu() { return CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu(); }

// Presses and releases a key through the system input; takes input from the queue until the
// condition holds (the bound only guards against a hang).
template <class Cond>
void PressKey(WORD vk, Cond done)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
    for (int i = 0; i < 300 && !done(); ++i) {
        Pump();
        ::Sleep(10);
    }
    Pump();
}

class SystemMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.Create(IDD_SYSMENU, nullptr));
        m_hDlg = m_dlg.GetSafeHwnd();
        ::SetWindowPos(m_hDlg, nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::ShowWindow(m_hDlg, SW_SHOW);
        ::SetForegroundWindow(m_hDlg);
        ::SetFocus(::GetDlgItem(m_hDlg, IDC_EDIT_A));
        Pump();
    }
    void TearDown() override
    {
        CExtPopupMenuSite::CloseActiveMenu();
        if (::IsWindow(m_hDlg))
            m_dlg.DestroyWindow();
        Pump();
    }
    // Opens the menu as a click at the caption does; pt receives the point it opened at.
    CExtPopupMenuWnd* TrackAtCaption(POINT& pt)
    {
        RECT rcDlg;
        ::GetWindowRect(m_hDlg, &rcDlg);
        pt = {rcDlg.left + 40, rcDlg.top + 10};
        return m_dlg.TrackSystemMenu(&pt, false) ? TopMenu() : nullptr;
    }
    bool Delivered(UINT nCmd) const
    {
        for (const auto& c : m_dlg.m_sysCommands)
            if (c.first == nCmd)
                return true;
        return false;
    }

    SysMenuDialog m_dlg;
    HWND m_hDlg = nullptr;
};

TEST_F(SystemMenuTest, OpensBelowTheCaptionWithTheWindowsStates)
{
    ASSERT_TRUE(m_dlg.TrackSystemMenu(nullptr, true));
    EXPECT_TRUE(IsPopupMenuActive());
    EXPECT_EQ(0x04, m_dlg.GetWsFlags() & 0x04);
    CExtPopupMenuWnd* pMenu = TopMenu();
    ASSERT_NE(nullptr, pMenu);
    HWND hMenu = pMenu->GetSafeHwnd();
    ASSERT_TRUE(::IsWindowVisible(hMenu));
    EXPECT_EQ(m_hDlg, pMenu->GetCmdTargetWnd());
    EXPECT_EQ(68u | 0x40000000u, pMenu->GetTrackFlags());

    // Left window edge plus the sizing frame, at the top of the client area.
    RECT rcDlg, rcMenu;
    ::GetWindowRect(m_hDlg, &rcDlg);
    ::GetWindowRect(hMenu, &rcMenu);
    POINT ptClient = {0, 0};
    ::ClientToScreen(m_hDlg, &ptClient);
    EXPECT_EQ(rcDlg.left + ::GetSystemMetrics(SM_CXSIZEFRAME), rcMenu.left);
    EXPECT_EQ(ptClient.y, rcMenu.top);

    // By keyboard the first item is selected; the states follow the window.
    EXPECT_EQ(0, pMenu->GetCurrentItem());
    struct Row { UINT cmd; bool enabled; };
    const Row rows[] = {
        {SC_RESTORE, false},   // neither minimised nor maximised
        {SC_MOVE, true},
        {SC_SIZE, true},
        {SC_MINIMIZE, true},   // WS_MINIMIZEBOX
        {SC_MAXIMIZE, false},  // no WS_MAXIMIZEBOX
        {SC_CLOSE, true},
    };
    for (const Row& r : rows) {
        const int n = pMenu->ItemFindPosForCmdID(r.cmd);
        ASSERT_GE(n, 0) << std::hex << r.cmd;
        EXPECT_EQ(r.enabled, pMenu->ItemGetInfo(n).m_bEnabled) << std::hex << r.cmd;
    }
    // Texts are split at the TAB: "Close" carries its accelerator in its own column.
    const auto& close = pMenu->ItemGetInfo(pMenu->ItemFindPosForCmdID(SC_CLOSE));
    EXPECT_EQ(-1, close.m_sText.Find('\t'));
    EXPECT_FALSE(close.m_sAccelText.IsEmpty());

    // Escape closes the menu and delivers nothing; the watch timer then ends the tracking.
    PressKey(VK_ESCAPE, [] { return !IsPopupMenuActive(); });
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_FALSE(::IsWindow(hMenu));
    ::SendMessageA(m_hDlg, WM_TIMER, 301, 0);
    EXPECT_EQ(0, m_dlg.GetWsFlags() & 0x04);
    Pump();
    EXPECT_TRUE(m_dlg.m_sysCommands.empty());
}

TEST_F(SystemMenuTest, KeysChooseTheCommandDeliveredAsWmSysCommand)
{
    struct Row { const char* what; std::vector<WORD> keys; UINT expected; };
    // The mnemonic of "Minimize" as the system menu spells it.
    ASSERT_TRUE(m_dlg.TrackSystemMenu(nullptr, true));
    const UINT nMinimizeKey = TopMenu()->ItemGetInfo(TopMenu()->ItemFindPosForCmdID(SC_MINIMIZE)).m_cMnemonic;
    const UINT nMaximizeKey = TopMenu()->ItemGetInfo(TopMenu()->ItemFindPosForCmdID(SC_MAXIMIZE)).m_cMnemonic;
    // Up from the first item wraps to the last one (the system menu may end with more than
    // "Close").
    const UINT nLastCmd = TopMenu()->ItemGetInfo(TopMenu()->ItemGetCount() - 1).m_nCmdID;
    CExtPopupMenuSite::CloseActiveMenu();
    ASSERT_NE(0u, nMinimizeKey);
    ASSERT_NE(0u, nMaximizeKey);
    const Row rows[] = {
        {"down, enter", {VK_DOWN, VK_RETURN}, SC_MOVE},
        {"up wraps to the last", {VK_UP, VK_RETURN}, nLastCmd},
        {"mnemonic", {static_cast<WORD>(nMinimizeKey)}, SC_MINIMIZE},
        // A disabled item's mnemonic chooses nothing; Escape then closes.
        {"disabled mnemonic", {static_cast<WORD>(nMaximizeKey), VK_ESCAPE}, 0},
    };
    for (const Row& r : rows) {
        m_dlg.m_sysCommands.clear();
        ASSERT_TRUE(m_dlg.TrackSystemMenu(nullptr, true)) << r.what;
        for (size_t i = 0; i < r.keys.size(); ++i) {
            const bool bLast = i + 1 == r.keys.size();
            // Every key but the last moves the selection.
            const int nBefore = TopMenu() != nullptr ? TopMenu()->GetCurrentItem() : -2;
            PressKey(r.keys[i], [&] {
                return bLast ? !IsPopupMenuActive()
                             : TopMenu() == nullptr || TopMenu()->GetCurrentItem() != nBefore;
            });
            if (!bLast) {
                EXPECT_TRUE(IsPopupMenuActive()) << r.what;
            }
        }
        for (int i = 0; i < 100 && r.expected != 0 && !Delivered(r.expected); ++i) {
            Pump();
            ::Sleep(5);
        }
        EXPECT_FALSE(IsPopupMenuActive()) << r.what;
        if (r.expected == 0) {
            EXPECT_TRUE(m_dlg.m_sysCommands.empty()) << r.what;
        } else {
            ASSERT_EQ(1u, m_dlg.m_sysCommands.size()) << r.what;
            EXPECT_EQ(r.expected, m_dlg.m_sysCommands[0].first) << r.what;
            // A system command carries the cursor position.
            POINT pt;
            ::GetCursorPos(&pt);
            EXPECT_EQ(MAKELPARAM(pt.x, pt.y), m_dlg.m_sysCommands[0].second) << r.what;
        }
    }
}

TEST_F(SystemMenuTest, MouseHoverSelectsAndPaintsTheItemAndAClickDelivers)
{
    // The base look paints a selected item as a highlighted row.
    CRuntimeClass* pOldTheme = g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager)));
    // By mouse at the caption: nothing is selected at first.
    POINT pt;
    CExtPopupMenuWnd* pMenu = TrackAtCaption(pt);
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(4u | 0x40000000u, pMenu->GetTrackFlags());
    EXPECT_EQ(-1, pMenu->GetCurrentItem());
    HWND hMenu = pMenu->GetSafeHwnd();
    RECT rcMenu;
    ::GetWindowRect(hMenu, &rcMenu);
    EXPECT_EQ(pt.x, rcMenu.left);
    EXPECT_EQ(pt.y, rcMenu.top);

    const int nMove = pMenu->ItemFindPosForCmdID(SC_MOVE);
    const int nClose = pMenu->ItemFindPosForCmdID(SC_CLOSE);
    RECT rcMove, rcClose;
    ASSERT_TRUE(pMenu->GetItemRect(nMove, rcMove, false));
    ASSERT_TRUE(pMenu->GetItemRect(nClose, rcClose, false));
    const POINT ptClose = {(rcClose.left + rcClose.right) / 2, (rcClose.top + rcClose.bottom) / 2};
    // The rows of two items as painted now: a probe point inside each, right of the text.
    auto probe = [&](COLORREF& clrMove, COLORREF& clrClose) {
        HBITMAP hbm = RenderWindowToDibSection(hMenu, WM_PRINTCLIENT, PRF_CLIENT);
        ASSERT_NE(nullptr, hbm);
        HDC hDC = ::CreateCompatibleDC(nullptr);
        HGDIOBJ old = ::SelectObject(hDC, hbm);
        clrMove = ::GetPixel(hDC, rcMove.right - 6, (rcMove.top + rcMove.bottom) / 2);
        clrClose = ::GetPixel(hDC, rcClose.right - 6, (rcClose.top + rcClose.bottom) / 2);
        ::SelectObject(hDC, old);
        ::DeleteDC(hDC);
        ::DeleteObject(hbm);
    };
    COLORREF clrMove0 = 0, clrClose0 = 0, clrMove1 = 0, clrClose1 = 0;
    probe(clrMove0, clrClose0);
    EXPECT_EQ(clrMove0, clrClose0);   // two plain items look alike

    ::SendMessageA(hMenu, WM_MOUSEMOVE, 0, MAKELPARAM(ptClose.x, ptClose.y));
    EXPECT_EQ(nClose, pMenu->GetCurrentItem());
    EXPECT_TRUE(pMenu->ItemGetInfo(nClose).m_bSelected);

    // The hovered item is painted selected, as the paint manager paints a selected item.
    probe(clrMove1, clrClose1);
    EXPECT_EQ(clrMove0, clrMove1);
    EXPECT_NE(clrClose0, clrClose1);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    ASSERT_NE(nullptr, pPM);
    {
        const int w = rcClose.right - rcClose.left, h = rcClose.bottom - rcClose.top;
        PixelCanvas canvas(w, h);
        const RECT rc = {0, 0, w, h};
        PAINTMENUITEMDATA data(pMenu, rc, rc, 22, "x", "", nullptr, false, true, false, false, false,
                               true, false, false, false, SC_CLOSE);
        pPM->PaintMenuItem(canvas.dc(), data);
        EXPECT_EQ(canvas.At(w - 6, h / 2), clrClose1);
        EXPECT_EQ(pPM->LookupColor(COLOR_HIGHLIGHT, pMenu), clrClose1);
    }

    // Releasing the button over the item chooses it; the command is posted to the dialog.
    ::SendMessageA(hMenu, WM_LBUTTONUP, 0, MAKELPARAM(ptClose.x, ptClose.y));
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_FALSE(::IsWindow(hMenu));
    Pump();
    ASSERT_EQ(1u, m_dlg.m_sysCommands.size());
    EXPECT_EQ(WPARAM(SC_CLOSE), m_dlg.m_sysCommands[0].first);
    g_PaintManagerHolder.InstallPaintManagerClass(pOldTheme);
}

TEST_F(SystemMenuTest, ASecondMenuReplacesTheFirstAndCancelModeCloses)
{
    ASSERT_TRUE(m_dlg.TrackSystemMenu(nullptr, true));
    HWND hFirst = TopMenu()->GetSafeHwnd();
    ASSERT_TRUE(m_dlg.TrackSystemMenu(nullptr, false));
    EXPECT_FALSE(::IsWindow(hFirst));
    ASSERT_NE(nullptr, TopMenu());
    HWND hSecond = TopMenu()->GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(hSecond));
    // While a menu is open the watch timer keeps the tracking bit.
    ::SendMessageA(m_hDlg, WM_TIMER, 301, 0);
    EXPECT_EQ(0x04, m_dlg.GetWsFlags() & 0x04);
    ::SendMessageA(hSecond, WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_FALSE(::IsWindow(hSecond));
    // A double click on the system icon closes an open menu.
    ASSERT_TRUE(m_dlg.TrackSystemMenu(nullptr, false));
    ::SendMessageA(m_hDlg, WM_NCLBUTTONDBLCLK, HTSYSMENU, 0);
    EXPECT_FALSE(IsPopupMenuActive());
}

TEST_F(SystemMenuTest, APressOutsideTheMenuClosesItAndReachesTheWindow)
{
    ASSERT_TRUE(m_dlg.TrackSystemMenu(nullptr, false));
    HWND hMenu = TopMenu()->GetSafeHwnd();
    // The dialog's client area right of the menu gets a real left press.
    RECT rcDlg, rcMenu;
    ::GetWindowRect(m_hDlg, &rcDlg);
    ::GetWindowRect(hMenu, &rcMenu);
    // A point right of the menu over the dialog itself (not over one of its controls).
    POINT pt = {rcMenu.right + 10, rcMenu.top + 20};
    while (pt.x < rcDlg.right - 20 && ::WindowFromPoint(pt) != m_hDlg)
        pt.x += 5;
    ASSERT_LT(pt.x, rcDlg.right - 20);
    ASSERT_EQ(m_hDlg, ::WindowFromPoint(pt));
    ::SetCursorPos(pt.x, pt.y);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
    for (int i = 0; i < 300 && IsPopupMenuActive(); ++i) {
        Pump();
        ::Sleep(10);
    }
    Pump();
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_FALSE(::IsWindow(hMenu));
    EXPECT_TRUE(m_dlg.m_sysCommands.empty());
    // The press went on to the window under the cursor.
    EXPECT_EQ(1, m_dlg.m_nLeftPresses);
}

TEST_F(SystemMenuTest, AltSpaceOpensTheMenuByKeyboardAndOnlyPopupsHaveOne)
{
    MSG msg = {};
    msg.hwnd = m_hDlg;
    msg.message = WM_SYSKEYDOWN;
    msg.wParam = VK_SPACE;
    msg.lParam = 0x20390001;
    EXPECT_TRUE(m_dlg.PreTranslateMessage(&msg));
    ASSERT_TRUE(IsPopupMenuActive());
    EXPECT_EQ(0, TopMenu()->GetCurrentItem());
    CExtPopupMenuSite::CloseActiveMenu();

    // A child dialog has no themed system menu.
    CExtResizableDialog child;
    ASSERT_TRUE(child.Create(IDD_INNER, &m_dlg));
    EXPECT_FALSE(child.TrackSystemMenu(nullptr, true));
    EXPECT_FALSE(IsPopupMenuActive());
    child.DestroyWindow();
}

// A menu class of the program, supplied by the dialog that asks for a menu.
class ProgramMenu : public CExtPopupMenuWnd
{
public:
    static int s_nLive;
    ProgramMenu() { ++s_nLive; }
    ~ProgramMenu() override { --s_nLive; }
};
int ProgramMenu::s_nLive = 0;

class SupplyingDialog : public SysMenuDialog
{
public:
    int m_nAsked = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu && wParam != 0) {
            ++m_nAsked;
            auto* pData = reinterpret_cast<EXT_INSTANTIATE_POPUP_MENU_DATA*>(wParam);
            EXPECT_EQ(RUNTIME_CLASS(CExtPopupMenuWnd), pData->m_pMenuClass);
            pData->m_pResult = new ProgramMenu;
            return 0;
        }
        return SysMenuDialog::WindowProc(message, wParam, lParam);
    }
};

TEST(SystemMenuObject, TheWindowMaySupplyTheMenuObject)
{
    SupplyingDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_SYSMENU, nullptr));
    ::ShowWindow(dlg.GetSafeHwnd(), SW_SHOW);
    ASSERT_TRUE(dlg.TrackSystemMenu(nullptr, false));
    EXPECT_EQ(1, dlg.m_nAsked);
    EXPECT_EQ(1, ProgramMenu::s_nLive);
    CExtPopupMenuWnd* pTop = TopMenu();
    ASSERT_NE(nullptr, pTop);
    EXPECT_NE(nullptr, dynamic_cast<ProgramMenu*>(pTop));
    // Closing the menu deletes the supplied object.
    CExtPopupMenuSite::CloseActiveMenu();
    EXPECT_EQ(0, ProgramMenu::s_nLive);
    dlg.DestroyWindow();

    // Without a supplier a plain menu object is made; a class that is no menu gets nothing.
    CExtResizableDialog plain;
    ASSERT_TRUE(plain.Create(IDD_SYSMENU, nullptr));
    CExtPopupMenuWnd* pMade = FindCmdTargetUpChain(plain.GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd));
    ASSERT_NE(nullptr, pMade);
    EXPECT_EQ(RUNTIME_CLASS(CExtPopupMenuWnd), pMade->GetRuntimeClass());
    delete pMade;
    EXPECT_EQ(nullptr, FindCmdTargetUpChain(plain.GetSafeHwnd(), RUNTIME_CLASS(CWnd)));
    plain.DestroyWindow();
}

TEST(SystemMenuObject, CloseOfAnMdiChildShowsCtrlF4)
{
    CMDIFrameWnd* pFrame = new CMDIFrameWnd;
    ASSERT_TRUE(pFrame->LoadFrame(IDR_TESTMENU));
    CMDIChildWnd* pChild = new CMDIChildWnd;
    ASSERT_TRUE(pChild->Create(nullptr, "Kind", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                               CFrameWnd::rectDefault, pFrame));
    HWND hDlgLike = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_SYSMENU | WS_CAPTION, 0, 0,
                                      100, 100, nullptr, nullptr, nullptr, nullptr);
    struct Row { const char* what; HWND h; bool ctrlF4; };
    const Row rows[] = {{"MDI child", pChild->GetSafeHwnd(), true}, {"popup", hDlgLike, false}};
    for (const Row& r : rows) {
        CExtPopupMenuWnd* pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(pMenu->CreatePopupMenu(r.h)) << r.what;
        ASSERT_TRUE(pMenu->UpdateFromMenu(r.h, ::GetSystemMenu(r.h, FALSE))) << r.what;
        ASSERT_TRUE(pMenu->TrackPopupMenu(4, 10, 10)) << r.what;
        const int n = pMenu->ItemFindPosForCmdID(SC_CLOSE);
        ASSERT_GE(n, 0) << r.what;
        EXPECT_EQ(r.ctrlF4, pMenu->ItemGetInfo(n).m_sAccelText == "Ctrl+F4") << r.what;
        CExtPopupMenuSite::CloseActiveMenu();
    }
    ::DestroyWindow(hDlgLike);
    pFrame->DestroyWindow();
}

TEST(SystemMenuPlacement, DefaultPointAndTrackFlags)
{
    struct FlagRow { bool keyboard; bool rtl; UINT flags; };
    const FlagRow flagRows[] = {
        {true, false, 68u | 0x40000000u},
        {true, true, 67u | 0x40000000u},
        {false, false, 4u | 0x40000000u},
        {false, true, 3u | 0x40000000u},
    };
    for (const FlagRow& r : flagRows)
        EXPECT_EQ(r.flags, ExtWndState::SystemMenuTrackFlags(r.keyboard, r.rtl)) << r.keyboard << r.rtl;

    // Left edge plus the frame; right edge minus it under right-to-left layout; no frame when
    // maximised.
    struct Row { DWORD exStyle; int show; bool frame; };
    const Row rows[] = {
        {0, SW_SHOWNORMAL, true},
        {0, SW_SHOWMAXIMIZED, false},
        {WS_EX_LAYOUTRTL, SW_SHOWNORMAL, true},
        {WS_EX_LAYOUTRTL, SW_SHOWMAXIMIZED, false},
    };
    for (const Row& r : rows) {
        HWND h = ::CreateWindowExA(r.exStyle, "STATIC", "", WS_OVERLAPPEDWINDOW, 50, 60, 300, 200,
                                   nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, h);
        ::ShowWindow(h, r.show);
        RECT rc;
        ::GetWindowRect(h, &rc);
        RECT rcClient;
        ::GetClientRect(h, &rcClient);
        ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
        const POINT pt = ExtWndState::DefaultSystemMenuPoint(h);
        const int nFrame = r.frame ? ::GetSystemMetrics(SM_CXSIZEFRAME) : 0;
        const bool bRtl = r.exStyle != 0;
        EXPECT_EQ(bRtl ? rc.right - nFrame : rc.left + nFrame, pt.x) << r.exStyle << " " << r.show;
        EXPECT_EQ(std::min(rcClient.top, rcClient.bottom), pt.y) << r.exStyle << " " << r.show;
        ::DestroyWindow(h);
    }
}

} // namespace

TEST_F(SystemMenuTest, FlatLookPaintsTheHoveredItemInItsHighlightColour)
{
    CRuntimeClass* pOldTheme = g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManagerXP)));
    POINT pt;
    CExtPopupMenuWnd* pMenu = TrackAtCaption(pt);
    ASSERT_NE(nullptr, pMenu);
    HWND hMenu = pMenu->GetSafeHwnd();
    const int nClose = pMenu->ItemFindPosForCmdID(SC_CLOSE);
    RECT rcClose;
    ASSERT_TRUE(pMenu->GetItemRect(nClose, rcClose, false));
    const POINT ptClose = {(rcClose.left + rcClose.right) / 2, (rcClose.top + rcClose.bottom) / 2};
    ::SendMessageA(hMenu, WM_MOUSEMOVE, 0, MAKELPARAM(ptClose.x, ptClose.y));
    ASSERT_EQ(nClose, pMenu->GetCurrentItem());
    HBITMAP hbm = RenderWindowToDibSection(hMenu, WM_PRINTCLIENT, PRF_CLIENT);
    ASSERT_NE(nullptr, hbm);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(hDC, hbm);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    const COLORREF hot = pPM->LookupColor(1001), text = pPM->LookupColor(1019);
    const COLORREF probe = ::GetPixel(hDC, rcClose.right - 6, (rcClose.top + rcClose.bottom) / 2);
    int nText = 0;
    for (int y = rcClose.top; y < rcClose.bottom; ++y)
        for (int x = rcClose.left; x < rcClose.right; ++x)
            if (::GetPixel(hDC, x, y) == text)
                ++nText;
    ::SelectObject(hDC, old);
    ::DeleteDC(hDC);
    ::DeleteObject(hbm);
    EXPECT_EQ(hot, probe);
    EXPECT_GT(nText, 10);
    ::SendMessageA(hMenu, WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    g_PaintManagerHolder.InstallPaintManagerClass(pOldTheme);
}
