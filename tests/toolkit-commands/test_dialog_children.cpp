// The resizable dialog with its children: mnemonic keys of themed buttons, command-UI
// updates and key offers of child control bars, and controls focused inside a scroll
// container scrolled into view.
#include <gtest/gtest.h>

#include <CExtButton.h>
#include <CExtControlBar.h>
#include <CExtScrollContainerWnd.h>
#include <ExtResizableDialog.h>

#include <vector>

#include "cmdtest_res.h"

namespace {

// A resizable dialog that records the button clicks it is told about.
class ClickDialog : public CExtResizableDialog
{
public:
    std::vector<UINT> m_clicks;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
            m_clicks.push_back(LOWORD(wParam));
        return CExtResizableDialog::WindowProc(message, wParam, lParam);
    }
};

MSG KeyMsg(HWND h, UINT message, WPARAM vk)
{
    MSG msg = {};
    msg.hwnd = h;
    msg.message = message;
    msg.wParam = vk;
    msg.lParam = message == WM_KEYUP ? static_cast<LPARAM>(0xC0000001) : 1;
    return msg;
}

TEST(DialogChildren, MnemonicKeysFocusAndClickThemedButtons)
{
    ClickDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_MNEMONIC, nullptr));
    HWND hDlg = dlg.GetSafeHwnd();
    CExtButton save, load;
    ASSERT_TRUE(save.SubclassDlgItem(IDC_BUTTON_SAVE, &dlg));
    ASSERT_TRUE(load.SubclassDlgItem(IDC_BUTTON_LOAD, &dlg));
    EXPECT_EQ(0x03, save.GetMnemonicFlags() & 0x07);
    ::ShowWindow(hDlg, SW_SHOW);
    HWND hEdit = ::GetDlgItem(hDlg, IDC_EDIT_A);
    HWND hPlain = ::GetDlgItem(hDlg, IDC_BUTTON_PLAIN);

    // consumed: 1 taken by the mnemonic handling; -1 left to the dialog's own handling.
    struct Row { const char* what; HWND focus; WPARAM key; int consumed; HWND focusAfter; std::vector<UINT> clicks; };
    const Row rows[] = {
        // From a plain button (no character wanted): S focuses Save, its release clicks it.
        {"S down", hPlain, 'S', 1, save.GetSafeHwnd(), {}},
        {"S up", save.GetSafeHwnd(), 'S', 1, save.GetSafeHwnd(), {IDC_BUTTON_SAVE}},
        {"L down", save.GetSafeHwnd(), 'L', 1, load.GetSafeHwnd(), {}},
        // A key no button answers to is left alone.
        {"Q down", hPlain, 'Q', -1, hPlain, {}},
        // An edit wants characters: without Alt the key is typing.
        {"S in the edit", hEdit, 'S', -1, hEdit, {}},
    };
    for (const Row& r : rows) {
        dlg.m_clicks.clear();
        ::SetFocus(r.focus);
        const bool bUp = std::string(r.what).find(" up") != std::string::npos;
        MSG msg = KeyMsg(r.focus, bUp ? WM_KEYUP : WM_KEYDOWN, r.key);
        const BOOL bTaken = dlg.PreTranslateMessage(&msg);
        if (r.consumed > 0) {
            EXPECT_TRUE(bTaken) << r.what;
        }
        EXPECT_EQ(r.focusAfter, ::GetFocus()) << r.what;
        EXPECT_EQ(r.clicks, dlg.m_clicks) << r.what;
    }
    // A disabled or hidden button does not answer to its mnemonic.
    ::EnableWindow(save.GetSafeHwnd(), FALSE);
    ::SetFocus(hPlain);
    MSG msg = KeyMsg(hPlain, WM_KEYDOWN, 'S');
    dlg.PreTranslateMessage(&msg);
    EXPECT_EQ(hPlain, ::GetFocus());
    EXPECT_TRUE(dlg.m_clicks.empty());
    dlg.DestroyWindow();
}

// A control bar that counts its command-UI updates and takes one key.
class CountingBar : public CExtControlBar
{
public:
    int m_nUpdates = 0;
    bool m_bLastDisable = false;
    UINT m_nKeyTaken = 0;
    int m_nOffers = 0;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override
    {
        (void)pTarget;
        ++m_nUpdates;
        m_bLastDisable = bDisableIfNoHandler != FALSE;
        // A second update while one runs is blocked.
        EXPECT_TRUE(UpdateCmdUINow(false));
    }
    BOOL PreTranslateMessage(MSG* pMsg) override
    {
        ++m_nOffers;
        return pMsg->message == WM_KEYDOWN && pMsg->wParam == m_nKeyTaken;
    }
};

TEST(DialogChildren, ChildBarsUpdateAfterIdleMessagesAndSeeKeysFirst)
{
    CExtResizableDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_OUTER, nullptr));
    HWND hDlg = dlg.GetSafeHwnd();
    ::ShowWindow(hDlg, SW_SHOWNA);
    CountingBar bar;
    const RECT rc = {0, 0, 100, 20};
    ASSERT_TRUE(bar.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, rc, &dlg, 0xE805));
    EXPECT_EQ(0x01, dlg.GetUpdateFlags() & 0x01);
    EXPECT_FALSE(CExtControlBar().UpdateCmdUINow(true));   // no window

    struct Row { UINT message; int updates; };
    const Row rows[] = {
        {WM_NULL, 1},        // counts for idle processing
        {WM_PAINT, 0},       // painting does not
        {WM_COMMAND, 1},
    };
    for (const Row& r : rows) {
        bar.m_nUpdates = 0;
        if (r.message == WM_PAINT) {
            ::InvalidateRect(hDlg, nullptr, FALSE);
            ::SendMessageA(hDlg, WM_PAINT, 0, 0);
        } else {
            ::SendMessageA(hDlg, r.message, 0, 0);
        }
        EXPECT_EQ(r.updates, bar.m_nUpdates) << r.message;
        if (r.updates > 0) {
            EXPECT_TRUE(bar.m_bLastDisable);
        }
    }
    EXPECT_EQ(0, dlg.GetUpdateFlags() & 0x02);

    // Keys go to the child bars first.
    bar.m_nKeyTaken = VK_F5;
    MSG msg = KeyMsg(hDlg, WM_KEYDOWN, VK_F5);
    EXPECT_TRUE(dlg.PreTranslateMessage(&msg));
    EXPECT_EQ(1, bar.m_nOffers);
    // A hidden dialog offers nothing.
    ::ShowWindow(hDlg, SW_HIDE);
    dlg.PreTranslateMessage(&msg);
    EXPECT_EQ(1, bar.m_nOffers);

    // After WM_DESTROY the dialog stops updating its bars.
    bar.DestroyWindow();
    dlg.DestroyWindow();
    EXPECT_EQ(0, dlg.GetUpdateFlags() & 0x01);
}

TEST(DialogChildren, FocusedControlInAScrollContainerIsScrolledIntoView)
{
    CExtResizableDialog outer;
    ASSERT_TRUE(outer.Create(IDD_OUTER, nullptr));
    ::ShowWindow(outer.GetSafeHwnd(), SW_SHOW);
    CExtScrollContainerWnd container;
    const RECT rc = {10, 10, 210, 110};
    ASSERT_TRUE(container.Create(&outer, rc, 77));
    EXPECT_FALSE(container.Create(&outer, rc, 78));   // has a window already
    EXPECT_NE(0, ::GetWindowLongA(container.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_CONTROLPARENT);
    // Without a child there is nothing to scroll.
    container.RecalcScrollLayout();
    EXPECT_EQ(0, container.GetTotalSize().cx);
    EXPECT_EQ(0, container.GetScrollLimit(SB_VERT));

    CExtResizableDialog tall;
    ASSERT_TRUE(tall.Create(IDD_TALL, &container));
    container.RecalcScrollLayout();
    RECT rcTall;
    ::GetWindowRect(tall.GetSafeHwnd(), &rcTall);
    EXPECT_EQ(rcTall.bottom - rcTall.top, container.GetTotalSize().cy);
    ASSERT_GT(container.GetScrollLimit(SB_VERT), 0);
    EXPECT_EQ(0, container.GetScrollPos(SB_VERT));

    // Page and line steps.
    struct StepRow { UINT code; int pos; };
    const StepRow steps[] = {{SB_PAGEDOWN, 100}, {SB_LINEDOWN, 101}, {SB_LINEUP, 100}, {SB_TOP, 0}};
    for (const StepRow& s : steps) {
        // From the container's own vertical bar, as its bar control reports scrolling.
        ::SendMessageA(container.GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(s.code, 0),
                       reinterpret_cast<LPARAM>(container.GetScrollBarCtrl(SB_VERT)->GetSafeHwnd()));
        EXPECT_EQ(s.pos, container.GetScrollPos(SB_VERT)) << s.code;
    }

    // Focusing the lower edit scrolls it (with a scroll-bar's room around it) into view;
    // focusing the upper one scrolls back.
    HWND hLower = ::GetDlgItem(tall.GetSafeHwnd(), IDC_EDIT_C);
    HWND hUpper = ::GetDlgItem(tall.GetSafeHwnd(), IDC_EDIT_B);
    RECT rcClient;
    ::GetClientRect(container.GetSafeHwnd(), &rcClient);
    struct Row { const char* what; HWND h; };
    const Row rows[] = {{"lower", hLower}, {"upper", hUpper}};
    for (const Row& r : rows) {
        ::SetFocus(r.h);
        EXPECT_EQ(r.h, ::GetFocus()) << r.what;
        RECT rcEdit;
        ::GetWindowRect(r.h, &rcEdit);
        ::MapWindowPoints(nullptr, container.GetSafeHwnd(), reinterpret_cast<POINT*>(&rcEdit), 2);
        EXPECT_GE(rcEdit.top, rcClient.top) << r.what;
        EXPECT_LE(rcEdit.bottom, rcClient.bottom) << r.what;
        // The child moved by the scroll position.
        RECT rcChild;
        ::GetWindowRect(tall.GetSafeHwnd(), &rcChild);
        ::MapWindowPoints(nullptr, container.GetSafeHwnd(), reinterpret_cast<POINT*>(&rcChild), 2);
        EXPECT_EQ(-container.GetScrollPos(SB_VERT), rcChild.top) << r.what;
    }
    EXPECT_EQ(0, container.GetScrollPos(SB_VERT));
    tall.DestroyWindow();
    container.DestroyWindow();
    outer.DestroyWindow();
}

} // namespace
