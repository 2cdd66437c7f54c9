// Window-state and anchoring templates and the resizable dialog: anchors on WM_SIZE, the
// minimum tracking size, the size gripper, Tab traversal across embedded dialogs.
#include <gtest/gtest.h>

#include <CExtWSGripper.h>
#include <ExtResizableDialog.h>

#include <framework/app.h>

#include <vector>

#include "cmdtest_res.h"

namespace {

// Gives the child's rectangle in client coordinates of the parent, so results from before and
// after a resize can be compared. MapWindowPoints treats the RECT as two points.
RECT ChildRect(HWND hParent, HWND hChild)
{
    RECT rc;
    ::GetWindowRect(hChild, &rc);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

SIZE ClientSize(HWND h)
{
    RECT rc;
    ::GetClientRect(h, &rc);
    // The left and top of a client rectangle are 0, so right and bottom are already the size.
    return SIZE{rc.right, rc.bottom};
}

// Changes the outer size by the given amounts and keeps the top-left corner. SetWindowPos delivers
// WM_SIZE before it returns, so the anchored children are already laid out when the caller
// measures them.
void ResizeBy(HWND h, int dx, int dy)
{
    RECT rc;
    ::GetWindowRect(h, &rc);
    ::SetWindowPos(h, nullptr, 0, 0, rc.right - rc.left + dx, rc.bottom - rc.top + dy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TEST(ResizableDialog, AnchoredControlsMoveAndSizeOnWmSize)
{
    CExtResizableDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_ANCHORS, nullptr));
    HWND hDlg = dlg.GetSafeHwnd();
    ::ShowWindow(hDlg, SW_SHOWNA);
    // The first WM_SIZE (at creation) fixed the minimum tracking size.
    RECT rcWnd;
    ::GetWindowRect(hDlg, &rcWnd);
    EXPECT_EQ(0x05, dlg.GetLayoutFlags() & 0x05);
    // The expected minimum is the outer window size, not the client size, because that is what
    // WM_GETMINMAXINFO deals in.
    EXPECT_EQ(rcWnd.right - rcWnd.left, dlg.GetMinTrackSize().x);
    EXPECT_EQ(rcWnd.bottom - rcWnd.top, dlg.GetMinTrackSize().y);

    HWND hEdit = ::GetDlgItem(hDlg, IDC_EDIT_A);
    HWND hList = ::GetDlgItem(hDlg, IDC_LIST);
    HWND hButton = ::GetDlgItem(hDlg, IDC_BUTTON_OK);
    // The first pair of percentages is for the left and top edges and must be given; -1 is
    // accepted only in the second pair, as the button's anchor below shows.
    EXPECT_FALSE(dlg.AddAnchor(hEdit, -1, -1, 100, 100));
    // The desktop is no child of the dialog, so it cannot be anchored.
    EXPECT_FALSE(dlg.AddAnchor(::GetDesktopWindow(), 0, 0, 100, 0));
    // No control has this ID, and the overload that takes an ID reports that with false.
    EXPECT_FALSE(dlg.AddAnchor(UINT(4242), 0, 0, 100, 0));
    ASSERT_TRUE(dlg.AddAnchor(hEdit, 0, 0, 100, 0));          // stretches to the right
    ASSERT_TRUE(dlg.AddAnchor(UINT(IDC_LIST), 0, 0, 100, 100)); // stretches both ways
    ASSERT_TRUE(dlg.AddAnchor(hButton, 100, 100, -1, -1));     // moves with the corner
    // The three refused calls have left no entry behind.
    EXPECT_EQ(3, dlg.GetAnchorCount());
    CExtResizableDialog::RDI_t rdi;
    // The button was added with -1 for right and bottom. The stored entry holds 100 for both,
    // copied from the left and top, so the button keeps its size while it moves.
    ASSERT_TRUE(dlg.GetAnchor(hButton, rdi));
    EXPECT_EQ(100, rdi.nRightPercent);
    EXPECT_EQ(100, rdi.nBottomPercent);

    const RECT e0 = ChildRect(hDlg, hEdit), l0 = ChildRect(hDlg, hList), b0 = ChildRect(hDlg, hButton);
    const SIZE c0 = ClientSize(hDlg);
    ResizeBy(hDlg, 120, 70);
    const SIZE c1 = ClientSize(hDlg);
    const int dx = c1.cx - c0.cx, dy = c1.cy - c0.cy;
    // The frame keeps its thickness, so the client area grows by the same 120 and 70 as the
    // window. The expected rectangles below are built from these values, hence the assertion.
    ASSERT_EQ(120, dx);
    ASSERT_EQ(70, dy);
    struct Row { const char* what; HWND h; RECT expected; };
    // An edge moves by its percentage of the growth. The edit has 0, 0, 100, 0, so just its right
    // edge moves, by 120; the list also gains 70 at the bottom; the button has 100 on all sides
    // and shifts by (120, 70).
    const Row rows[] = {
        {"edit", hEdit, {e0.left, e0.top, e0.right + dx, e0.bottom}},
        {"list", hList, {l0.left, l0.top, l0.right + dx, l0.bottom + dy}},
        {"button", hButton, {b0.left + dx, b0.top + dy, b0.right + dx, b0.bottom + dy}},
    };
    for (const Row& r : rows) {
        const RECT rc = ChildRect(hDlg, r.h);
        EXPECT_EQ(r.expected.left, rc.left) << r.what;
        EXPECT_EQ(r.expected.top, rc.top) << r.what;
        EXPECT_EQ(r.expected.right, rc.right) << r.what;
        EXPECT_EQ(r.expected.bottom, rc.bottom) << r.what;
    }

    // The minimum tracking size stays the first size.
    MINMAXINFO mmi = {};
    // The structure starts zeroed, so the sizes checked next can only have been filled in by the
    // dialog. They are still those of creation although the window has grown since.
    EXPECT_EQ(0, ::SendMessageA(hDlg, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi)));
    EXPECT_EQ(rcWnd.right - rcWnd.left, mmi.ptMinTrackSize.x);
    EXPECT_EQ(rcWnd.bottom - rcWnd.top, mmi.ptMinTrackSize.y);

    // Only a vertical change: the edit keeps its place and is left out of the batch.
    const int before = dlg.GetDeferredCount();
    ResizeBy(hDlg, 0, 30);
    // With 30 more in height, the list grows and the button moves, which makes two deferred
    // windows. The edit has 0 percent at top and bottom, so its rectangle does not change.
    EXPECT_EQ(before + 2, dlg.GetDeferredCount());
    // The edit still has the 120 from the first resize.
    EXPECT_EQ(e0.right + dx, ChildRect(hDlg, hEdit).right);

    // A destroyed child is dropped at the next layout.
    ::DestroyWindow(hEdit);
    // Destroying the edit does not itself start a layout; this resize does, and the anchor count
    // falls from 3 to 2.
    ResizeBy(hDlg, 10, 0);
    EXPECT_EQ(2, dlg.GetAnchorCount());
    dlg.DestroyWindow();
}

// The gripper child: a window of the gripper class with its gripper object.
HWND FindGripper(HWND hDlg)
{
    // The gripper is looked up by its child ID. If there is none, the class name stays empty and
    // the function returns null.
    HWND h = ::GetDlgItem(hDlg, 0x7FFE);
    char cls[64] = "";
    ::GetClassNameA(h, cls, sizeof(cls));
    // The permanent lookup finds only a C++ object really attached to the window and never makes a
    // temporary wrapper, so a bare window of the right class does not pass.
    CWnd* pWnd = CWnd::FromHandlePermanent(h);
    const bool bGripper = pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtWSGripper));
    return lstrcmpA(cls, "ZidiZAZ-SizeGripper") == 0 && bGripper ? h : nullptr;
}

TEST(ResizableDialog, GripperSitsBottomRightOnlyWithASizingFrame)
{
    CExtResizableDialog sizable;
    ASSERT_TRUE(sizable.Create(IDD_ANCHORS, nullptr));
    HWND hDlg = sizable.GetSafeHwnd();
    HWND hGrip = FindGripper(hDlg);
    ASSERT_NE(nullptr, hGrip);
    EXPECT_EQ(hGrip, sizable.GetGripperHwnd());
    EXPECT_TRUE(::GetWindowLongA(hGrip, GWL_STYLE) & WS_VISIBLE);
    // GW_CHILD gives the child at the top of the Z order.
    EXPECT_EQ(hGrip, ::GetWindow(hDlg, GW_CHILD));   // on top of the siblings
    // The size comes from the current paint manager, so the test holds for other looks too.
    const SIZE sz = ExtWndState::GripperSize(g_PaintManagerHolder.GetCurrentPaintManager());
    // The first pass checks the place after creation, the second the place after the dialog has
    // grown by 40 x 25.
    for (int pass = 0; pass < 2; ++pass) {
        const SIZE c = ClientSize(hDlg);
        const RECT rc = ChildRect(hDlg, hGrip);
        EXPECT_EQ(c.cx - sz.cx, rc.left) << pass;
        EXPECT_EQ(c.cy - sz.cy, rc.top) << pass;
        EXPECT_EQ(c.cx, rc.right) << pass;
        EXPECT_EQ(c.cy, rc.bottom) << pass;
        ResizeBy(hDlg, 40, 25);
    }
    // Hiding keeps the window: hGrip is still valid and only loses WS_VISIBLE, and bit 0x08 of the
    // flags is cleared with it.
    sizable.ShowSizeGripper(false);
    EXPECT_FALSE(::GetWindowLongA(hGrip, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(0, sizable.GetWsFlags() & 0x08);
    sizable.DestroyWindow();

    CExtResizableDialog fixed;
    ASSERT_TRUE(fixed.Create(IDD_OUTER, nullptr));
    HWND hFixedGrip = FindGripper(fixed.GetSafeHwnd());
    // The gripper child is created for this dialog as well and merely stays hidden, so code that
    // looks for one must test its visibility and not just the handle.
    ASSERT_NE(nullptr, hFixedGrip);
    EXPECT_FALSE(::GetWindowLongA(hFixedGrip, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(0, fixed.GetWsFlags() & 0x08);
    fixed.DestroyWindow();
}

class TabTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each dialog is the parent of the next, so they must be created from the outside in. The
        // resulting Tab order is A and D in the outer dialog, B1 and C1 in the inner one, B2 and
        // C2 in the nested one.
        ASSERT_TRUE(m_outer.Create(IDD_OUTER, nullptr));
        ASSERT_TRUE(m_inner.Create(IDD_INNER, &m_outer));
        ASSERT_TRUE(m_nested.Create(IDD_INNER, &m_inner));
        ::SetWindowPos(m_inner.GetSafeHwnd(), nullptr, 10, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::SetWindowPos(m_nested.GetSafeHwnd(), nullptr, 0, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ::ShowWindow(m_outer.GetSafeHwnd(), SW_SHOW);
        ::SetForegroundWindow(m_outer.GetSafeHwnd());
        m_a = ::GetDlgItem(m_outer.GetSafeHwnd(), IDC_EDIT_A);
        m_d = ::GetDlgItem(m_outer.GetSafeHwnd(), IDC_EDIT_D);
        m_b1 = ::GetDlgItem(m_inner.GetSafeHwnd(), IDC_EDIT_B);
        m_c1 = ::GetDlgItem(m_inner.GetSafeHwnd(), IDC_EDIT_C);
        m_b2 = ::GetDlgItem(m_nested.GetSafeHwnd(), IDC_EDIT_B);
        m_c2 = ::GetDlgItem(m_nested.GetSafeHwnd(), IDC_EDIT_C);
    }
    // Destroying the outer window takes the windows embedded in it along.
    void TearDown() override { m_outer.DestroyWindow(); }

    // Sends what a Tab key press makes through the pre-translation of the focused window.
    BOOL PressTab(UINT message = WM_KEYDOWN)
    {
        MSG msg = {};
        // The message is addressed to the focused control, as a real key press would be, so the
        // focus has to be set before the call.
        msg.hwnd = ::GetFocus();
        msg.message = message;
        msg.wParam = VK_TAB;
        // The low word is the repeat count 1 and 0x0F is the scan code of Tab. The top two bits
        // mark a release: the key was down before and is now going up.
        msg.lParam = message == WM_KEYDOWN ? 0x000F0001 : static_cast<LPARAM>(0xC00F0001);
        // The walk goes from the focused control up through its parents to the outer dialog. The
        // message is never dispatched, so any change of focus comes from the pre-translation
        // alone.
        return CWnd::WalkPreTranslateTree(m_outer.GetSafeHwnd(), &msg);
    }
    // Writes the key state table of this thread, which GetKeyState reads; the high bit means the
    // key is down. The state lasts until it is written again, so a test that sets it must also
    // clear it.
    void SetShift(bool down)
    {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = down ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }

    CExtResizableDialog m_outer, m_inner, m_nested;
    HWND m_a = nullptr, m_d = nullptr, m_b1 = nullptr, m_c1 = nullptr, m_b2 = nullptr, m_c2 = nullptr;
};

TEST_F(TabTest, WalksIntoNestedEmbeddedDialogsAndWrapsAtTheRoot)
{
    ::SetFocus(m_a);
    ASSERT_EQ(m_a, ::GetFocus());
    // Starting from A, six presses visit the five other edits and come back to A.
    const HWND forward[] = {m_d, m_b1, m_c1, m_b2, m_c2, m_a};
    const char* names[] = {"D", "B1", "C1", "B2", "C2", "A"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(PressTab()) << names[i];
        EXPECT_EQ(forward[i], ::GetFocus()) << names[i];
    }
    // The text of the new focus is selected.
    ::SetWindowTextA(m_d, "Wert");
    ::SetFocus(m_a);
    PressTab();
    // The start values are ones the message cannot leave behind if it works, so an unanswered
    // EM_GETSEL fails the checks. "Wert" has four characters, hence the selection from 0 to 4.
    DWORD selStart = 1, selEnd = 0;
    ::SendMessageA(m_d, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(0u, selStart);
    EXPECT_EQ(4u, selEnd);
}

TEST_F(TabTest, ShiftTabWalksBackwards)
{
    ::SetFocus(m_a);
    ASSERT_EQ(m_a, ::GetFocus());
    // Shift is set after the assertion, whose early return would otherwise leave the key down for
    // later tests.
    SetShift(true);
    // Going back from the first edit wraps to the last one, in the innermost dialog.
    const HWND backward[] = {m_c2, m_b2, m_c1, m_b1, m_d, m_a};
    const char* names[] = {"C2", "B2", "C1", "B1", "D", "A"};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_TRUE(PressTab()) << names[i];
        EXPECT_EQ(backward[i], ::GetFocus()) << names[i];
    }
    SetShift(false);
}

TEST_F(TabTest, OtherTabMessagesAreSwallowedAndDisabledControlsSkipped)
{
    ::SetFocus(m_a);
    // The release is consumed as well but must not move the focus a second time.
    EXPECT_TRUE(PressTab(WM_KEYUP));
    EXPECT_EQ(m_a, ::GetFocus());
    ::EnableWindow(m_d, FALSE);
    ::ShowWindow(m_nested.GetSafeHwnd(), SW_HIDE);
    // D is disabled, and B2 and C2 are hidden with their dialog, so the walk from A is B1, C1 and
    // back to A.
    const HWND forward[] = {m_b1, m_c1, m_a};
    for (HWND expected : forward) {
        PressTab();
        EXPECT_EQ(expected, ::GetFocus());
    }
    // Embedded dialogs ignore OK and Cancel.
    m_inner.OnCancel();
    // Closing an embedded dialog on Enter or Esc would leave a hole in the outer one, so the inner
    // window must still exist and be visible.
    m_inner.OnOK();
    EXPECT_TRUE(::IsWindow(m_inner.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(m_inner.GetSafeHwnd()));
    EXPECT_STREQ("Dialog", m_inner.GetKindName());
}

TEST(ResizableDialog, SearchClimbsOutOfEmbeddedDialogs)
{
    CExtResizableDialog outer, inner;
    ASSERT_TRUE(outer.Create(IDD_OUTER, nullptr));
    ASSERT_TRUE(inner.Create(IDD_INNER, &outer));
    ::ShowWindow(outer.GetSafeHwnd(), SW_SHOWNA);
    HWND root = outer.GetSafeHwnd();
    HWND a = ::GetDlgItem(root, IDC_EDIT_A);
    HWND c = ::GetDlgItem(inner.GetSafeHwnd(), IDC_EDIT_C);
    // The search begins in the dialog start, after or before current. Without a current control it
    // gives the first or last stop: A forwards, C in the embedded dialog backwards. From C
    // forwards it leaves the inner dialog and wraps to A. A current window outside the root gives
    // null.
    struct Row { HWND start; HWND current; bool back; HWND expected; };
    const Row rows[] = {
        {root, nullptr, false, a},
        {root, nullptr, true, c},
        {inner.GetSafeHwnd(), c, false, a},
        {root, ::GetDesktopWindow(), false, nullptr},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.expected, CExtResizableDialog::stat_FindTabStop(root, r.start, r.current, r.back));
    outer.DestroyWindow();
}

TEST(ResizableDialog, PlacementIsSavedWhenTheWindowIsDestroyed)
{
    // An application object is needed for the profile functions and is made only if none exists.
    // Being static, it is created once and stays in place when the test is repeated.
    static CWinApp* s_app = AfxGetApp() != nullptr ? nullptr : new CWinApp("ResizableTest");
    (void)s_app;
    // From here on the profile strings go to the registry under this key, which the test deletes
    // at its end.
    AfxGetApp()->SetRegistryKey("ZZCmdTestResizable");
    CExtResizableDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_ANCHORS, nullptr));
    ::SetWindowPos(dlg.GetSafeHwnd(), nullptr, 50, 60, 400, 300, SWP_NOZORDER | SWP_NOACTIVATE);
    // Without the third argument the stored placement is not applied, so the window keeps the
    // place just given to it; the writing happens when it is destroyed.
    dlg.EnableStateSaveRestore("Dialoge", "Anker");
    dlg.DestroyWindow();
    // The text begins with the edges, not the size: 50 + 400 = 450 and 60 + 300 = 360.
    EXPECT_STREQ("50,60,450,360,1,0", AfxGetApp()->GetProfileString("Dialoge", "Anker", nullptr));

    CExtResizableDialog again;
    ASSERT_TRUE(again.Create(IDD_ANCHORS, nullptr));
    // With true the stored placement is applied within this call, as the rectangle read next
    // shows. The window stays hidden.
    again.EnableStateSaveRestore("Dialoge", "Anker", true);
    RECT rc;
    ::GetWindowRect(again.GetSafeHwnd(), &rc);
    EXPECT_EQ(50, rc.left);
    EXPECT_EQ(360, rc.bottom);
    EXPECT_FALSE(::IsWindowVisible(again.GetSafeHwnd()));
    // After this the new 300 x 200 placement is not written, and the stored text is still that of
    // the first dialog.
    again.DisableStateSaveRestore();
    ::SetWindowPos(again.GetSafeHwnd(), nullptr, 0, 0, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    again.DestroyWindow();
    EXPECT_STREQ("50,60,450,360,1,0", AfxGetApp()->GetProfileString("Dialoge", "Anker", nullptr));
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\ZZCmdTestResizable");
}

} // namespace

namespace {

// A resizable dialog with its own background colour.
class ColouredDialog : public CExtResizableDialog
{
public:
    // Only sets the member; the caller has to repaint to see the colour.
    void SetBackground(COLORREF clr) { m_clrBackground = clr; }
};

TEST(ResizableDialog, OwnBackgroundColourIsPaintedAndDialogBrushFollowsTheTheme)
{
    ColouredDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_OUTER, nullptr));
    HWND hDlg = dlg.GetSafeHwnd();
    dlg.SetBackground(RGB(10, 200, 30));
    ::SetWindowPos(hDlg, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::RedrawWindow(hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // A point of the client area away from the controls.
    RECT rcClient;
    ::GetClientRect(hDlg, &rcClient);
    HDC hDC = ::GetDC(hDlg);
    // The pixel is read from the screen, which is why the dialog was made topmost and redrawn
    // synchronously first.
    EXPECT_EQ(RGB(10, 200, 30), ::GetPixel(hDC, rcClient.right - 30, 5));
    ::ReleaseDC(hDlg, hDC);

    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    ASSERT_NE(nullptr, pPM);
    // The brush answered here is the same handle that GetDialogBrush hands out, so a caller must
    // not delete it.
    HBRUSH hBrush = reinterpret_cast<HBRUSH>(::SendMessageA(hDlg, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(hDlg)));
    LOGBRUSH lb = {};
    ASSERT_NE(0, ::GetObjectA(hBrush, sizeof(lb), &lb));
    // The brush has the theme's colour although the dialog has a background of its own; that
    // colour is used only when the dialog paints itself.
    EXPECT_EQ(pPM->LookupColor(1000), lb.lbColor);
    // The same brush while the colour stays.
    EXPECT_EQ(hBrush, ExtWndState::GetDialogBrush(pPM));
    dlg.DestroyWindow();
}

TEST(ResizableDialog, AltSpaceKeyUpIsSwallowedInAPopup)
{
    CExtResizableDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_OUTER, nullptr));
    ::ShowWindow(dlg.GetSafeHwnd(), SW_SHOWNA);
    // In lParam, 0x39 is the scan code of the space bar and bit 29 says that Alt is held. The
    // release also has bits 30 and 31 set.
    struct Row { UINT message; DWORD lParam; BOOL consumed; };
    const Row rows[] = {
        {WM_SYSKEYUP, 0xE0390001, TRUE},     // Alt+Space released
        {WM_SYSKEYDOWN, 0x20390001, TRUE},   // Alt+Space pressed: the popup keeps it
    };
    for (const Row& r : rows) {
        MSG msg = {};
        msg.hwnd = dlg.GetSafeHwnd();
        msg.message = r.message;
        msg.wParam = VK_SPACE;
        msg.lParam = static_cast<LPARAM>(r.lParam);
        EXPECT_EQ(r.consumed, dlg.PreTranslateMessage(&msg)) << std::hex << r.lParam;
    }
    dlg.DestroyWindow();
}

} // namespace

namespace {

TEST(ResizableDialog, FocusMemoryRestoresTheLastChildAndPausesDuringSizeLoops)
{
    CExtResizableDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_OUTER, nullptr));
    HWND hDlg = dlg.GetSafeHwnd();
    ::ShowWindow(hDlg, SW_SHOW);
    HWND d = ::GetDlgItem(hDlg, IDC_EDIT_D);
    // An unowned popup of the same thread: SetFocus can move the focus there, and it then lies
    // outside the dialog.
    HWND other = ::CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE, 400, 400, 50, 20, nullptr,
                                   nullptr, nullptr, nullptr);
    // A call hook sees messages sent to any window of the thread, including those for the popup
    // below, which the dialog's own window procedure would never get.
    EXPECT_TRUE(CExtHookSpy::IsSpyRegistered(&dlg, CExtHookSpy::HookSpyCallWndProc));

    ::SetFocus(d);
    ASSERT_EQ(d, ::GetFocus());
    ::SetFocus(other);                 // D loses the focus and is remembered
    EXPECT_EQ(d, dlg.GetRememberedFocus());
    ::SetFocus(hDlg);                  // the dialog gives it back
    EXPECT_EQ(d, ::GetFocus());
    // Giving the focus back also clears the memory, so it works once for each loss.
    EXPECT_EQ(nullptr, dlg.GetRememberedFocus());

    // While any window of the thread is in a size or move loop nothing is remembered.
    ::SendMessageA(other, WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_EQ(1, dlg.GetNavigationFlags() & 0x01);
    ::SetFocus(other);
    // D has lost the focus again, but bit 0x01 was set by the size loop of the other window, so
    // nothing was stored.
    EXPECT_EQ(nullptr, dlg.GetRememberedFocus());
    ::SendMessageA(other, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(0, dlg.GetNavigationFlags() & 0x01);
    ::SetFocus(d);
    ::SetFocus(other);
    EXPECT_EQ(d, dlg.GetRememberedFocus());

    ::DestroyWindow(other);
    dlg.DestroyWindow();
    // The registration is held by the address of the dialog object, so it must be gone before that
    // object is.
    EXPECT_FALSE(CExtHookSpy::IsSpyRegistered(&dlg));
}

} // namespace

namespace {

TEST(ResizableDialog, PrintedClientShowsTheOwnBackground)
{
    ColouredDialog dlg;
    ASSERT_TRUE(dlg.Create(IDD_OUTER, nullptr));
    HWND hDlg = dlg.GetSafeHwnd();
    dlg.SetBackground(RGB(200, 40, 120));
    struct Row { DWORD flags; int x; int y; };
    RECT rcClient;
    ::GetClientRect(hDlg, &rcClient);
    RECT rcWnd;
    ::GetWindowRect(hDlg, &rcWnd);
    POINT ptClient = {0, 0};
    ::ClientToScreen(hDlg, &ptClient);
    // The offset of the client area within the window. A print with PRF_NONCLIENT has its origin
    // at the window's corner, so the same client point lies further in by the frame and caption; a
    // client print starts at (0, 0).
    const int ox = ptClient.x - rcWnd.left, oy = ptClient.y - rcWnd.top;
    const Row rows[] = {
        {PRF_CLIENT | PRF_ERASEBKGND, rcClient.right - 30, 5},
        {PRF_CLIENT | PRF_ERASEBKGND | PRF_NONCLIENT, ox + rcClient.right - 30, oy + 5},
    };
    for (const Row& r : rows) {
        HBITMAP hbm = RenderWindowToDibSection(hDlg, WM_PRINT, r.flags);
        ASSERT_NE(nullptr, hbm);
        HDC hDC = ::CreateCompatibleDC(nullptr);
        // GetPixel needs the bitmap selected into a device context. The old one is put back before
        // the clean-up, since a bitmap still selected cannot be deleted.
        HGDIOBJ old = ::SelectObject(hDC, hbm);
        EXPECT_EQ(RGB(200, 40, 120), ::GetPixel(hDC, r.x, r.y)) << r.flags;
        ::SelectObject(hDC, old);
        ::DeleteDC(hDC);
        ::DeleteObject(hbm);
    }
    dlg.DestroyWindow();
}

} // namespace
