// Colour messages of the themed dialogs: which brush a control of a resizable dialog gets,
// depending on its class, on the dialog being embedded and on the theme's inherited background.
#include <gtest/gtest.h>

#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtResizableDialog.h>

#include <cstring>

#include "cmdtest_res.h"

namespace {

// Restores the theme that was current before the test.
class ThemeScope
{
public:
    // The old class is read in the initialiser list, before the body installs the new one; read
    // any later, it would be the new theme that gets "restored".
    explicit ThemeScope(CRuntimeClass* pClass)
        : m_pOld(g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass())
    {
        m_bInstalled = g_PaintManagerHolder.InstallPaintManagerClass(pClass);
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so later
    // tests do not inherit the theme.
    ~ThemeScope() { g_PaintManagerHolder.InstallPaintManagerClass(m_pOld); }
    bool Installed() const { return m_bInstalled; }

private:
    CRuntimeClass* m_pOld;
    bool m_bInstalled = false;
};

// Dialog is the theme's dialog brush and Null the stock NULL_BRUSH; Base stands for whatever else
// the handler returns.
enum class Brush { Base, Dialog, Null };

// Comparing names instead of enum values makes a failed row print readable words.
const char* BrushName(Brush b)
{
    return b == Brush::Base ? "base" : b == Brush::Dialog ? "dialog" : "null";
}

HWND MakeChild(HWND hParent, const char* szClass, DWORD dwStyle, int nID)
{
    // For a child window CreateWindowEx takes the control id in the menu parameter, hence the
    // cast.
    return ::CreateWindowExA(0, szClass, "Text", WS_CHILD | WS_VISIBLE | dwStyle, 4, 4, 60, 16,
                             hParent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(nID)),
                             ::GetModuleHandleA(nullptr), nullptr);
}

// Each row sends the colour message straight to the dialog, with a control and a DC of its own,
// and sorts the returned brush by comparing handles.
TEST(DialogColours, StaticsGetTheDialogBrushOrInAnInheritingChildTheNullBrush)
{
    struct Row {
        const char* what;
        CRuntimeClass* pTheme;
        bool bEmbedded;      // the control lies on a dialog with WS_CHILD
        UINT nMessage;
        const char* szClass; // the control's window class
        DWORD dwStyle;
        Brush expected;
        bool bTransparent;   // the DC's background mode becomes transparent
    };
    CRuntimeClass* pClassic = RUNTIME_CLASS(CExtPaintManager);
    CRuntimeClass* pOffice = RUNTIME_CLASS(CExtPaintManagerOffice2003);
    // Read-only edits and check boxes also report through WM_CTLCOLORSTATIC, so the message alone
    // does not decide: only the "Static" class gets special treatment there. The null brush needs
    // both an embedded dialog and an inheriting theme; with one of them missing, the static gets
    // the dialog brush.
    const Row rows[] = {
        {"static, popup, classic", pClassic, false, WM_CTLCOLORSTATIC, "Static", 0, Brush::Dialog, true},
        {"static, popup, inheriting", pOffice, false, WM_CTLCOLORSTATIC, "Static", 0, Brush::Dialog, true},
        {"static, child, classic", pClassic, true, WM_CTLCOLORSTATIC, "Static", 0, Brush::Dialog, true},
        {"static, child, inheriting", pOffice, true, WM_CTLCOLORSTATIC, "Static", 0, Brush::Null, true},
        {"read-only edit, child, inheriting", pOffice, true, WM_CTLCOLORSTATIC, "Edit", ES_READONLY, Brush::Base, false},
        {"read-only edit, popup, classic", pClassic, false, WM_CTLCOLORSTATIC, "Edit", ES_READONLY, Brush::Base, false},
        {"check box, child, inheriting", pOffice, true, WM_CTLCOLORSTATIC, "Button", BS_AUTOCHECKBOX, Brush::Base, false},
        {"edit colours, popup, classic", pClassic, false, WM_CTLCOLOREDIT, "Edit", 0, Brush::Base, false},
        {"message box colours, child, inheriting", pOffice, true, WM_CTLCOLORMSGBOX, "Static", 0, Brush::Dialog, false},
        {"dialog colours, child, inheriting", pOffice, true, WM_CTLCOLORDLG, "Static", 0, Brush::Dialog, false},
    };
    for (const Row& r : rows) {
        // Declared before the dialogs, the scope is destroyed after them, so the old theme returns
        // only when this row's dialog objects are gone.
        ThemeScope theme(r.pTheme);
        ASSERT_TRUE(theme.Installed()) << r.what;
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        ASSERT_NE(nullptr, pPM);
        // The rows rely on the classic look painting its own background and the Office 2003
        // look inheriting the parent's on this screen.
        ASSERT_EQ(r.pTheme == pOffice, pPM->ShouldInheritBackground()) << r.what;

        CExtResizableDialog outer;
        ASSERT_TRUE(outer.Create(IDD_OUTER, nullptr)) << r.what;
        CExtResizableDialog inner;
        HWND hHost = outer.GetSafeHwnd();
        if (r.bEmbedded) {
            ASSERT_TRUE(inner.Create(IDD_INNER, &outer)) << r.what;
            // The message must go to the dialog that directly holds the control, since the answer
            // depends on that dialog's own WS_CHILD style.
            hHost = inner.GetSafeHwnd();
        }
        HWND hCtrl = MakeChild(hHost, r.szClass, r.dwStyle, 2001);
        ASSERT_NE(nullptr, hCtrl) << r.what;

        // The DC is set to OPAQUE before the message, so a TRANSPARENT mode read afterwards can
        // only come from the handling of it.
        HDC hDC = ::CreateCompatibleDC(nullptr);
        ::SetBkMode(hDC, OPAQUE);
        const HBRUSH hBrush = reinterpret_cast<HBRUSH>(::SendMessageA(
            hHost, r.nMessage, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hCtrl)));
        const int nBkMode = ::GetBkMode(hDC);
        ::DeleteDC(hDC);

        const HBRUSH hDialogBrush = ExtWndState::GetDialogBrush(pPM);
        const HBRUSH hNullBrush = static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
        // Base is what remains after the two known handles, so a missing brush would land here
        // too. The GetObject check below catches that case, as it returns 0 for a null handle.
        const Brush got = hBrush == hNullBrush ? Brush::Null
                        : hBrush == hDialogBrush ? Brush::Dialog
                                                 : Brush::Base;
        EXPECT_STREQ(BrushName(r.expected), BrushName(got)) << r.what;
        if (r.expected == Brush::Base) {
            // The base answer is a real brush of the system's dialog handling.
            LOGBRUSH lb = {};
            EXPECT_NE(0, ::GetObjectA(hBrush, sizeof(lb), &lb)) << r.what;
        }
        if (r.expected == Brush::Dialog) {
            LOGBRUSH lb = {};
            ASSERT_NE(0, ::GetObjectA(hBrush, sizeof(lb), &lb)) << r.what;
            // Reading the colour back from the brush ties it to the current theme, beyond the
            // handle being the expected one.
            EXPECT_EQ(pPM->LookupColor(1000), lb.lbColor) << r.what;
        }
        EXPECT_EQ(r.bTransparent ? TRANSPARENT : OPAQUE, nBkMode) << r.what;

        // The inner dialog goes first, because destroying the outer window would destroy its child
        // windows with it.
        if (r.bEmbedded)
            inner.DestroyWindow();
        outer.DestroyWindow();
    }
}

} // namespace

namespace {

// Key messages that the keyboard hook hands to a resizable dialog.
TEST(ResizableDialogKeys, TheKeyboardHookPassesOnlyItsKeysOfAVisiblePopupDialog)
{
    // The three dialogs serve all rows: a visible popup, a child embedded in it and a popup that
    // stays hidden. State left by one row would reach the next.
    CExtResizableDialog popup;
    ASSERT_TRUE(popup.Create(IDD_OUTER, nullptr));
    ::ShowWindow(popup.GetSafeHwnd(), SW_SHOWNA);
    CExtResizableDialog child;
    ASSERT_TRUE(child.Create(IDD_INNER, &popup));
    CExtResizableDialog hidden;
    ASSERT_TRUE(hidden.Create(IDD_OUTER, nullptr));
    ::ShowWindow(hidden.GetSafeHwnd(), SW_HIDE);
    HWND hEdit = ::GetDlgItem(popup.GetSafeHwnd(), IDC_EDIT_A);
    ASSERT_NE(nullptr, hEdit);

    enum Who { Popup, Child, Hidden };
    struct Row {
        const char* what;
        Who who;
        UINT message;
        WPARAM key;
        bool bAlt;        // Alt held in the thread's keyboard state
        bool bSizeLoop;   // a size or move loop is running
        bool bPassed;     // the dialog's PreTranslateMessage took it
    };
    // Arrow keys and Escape pass without Alt, Home and the keypad digits only with it, and a
    // letter is refused even then. The mouse row carries VK_DOWN as its key to show that the
    // message is tested as well.
    const Row rows[] = {
        {"arrow key", Popup, WM_KEYDOWN, VK_DOWN, false, false, true},
        {"escape released", Popup, WM_KEYUP, VK_ESCAPE, false, false, true},
        {"Home without Alt", Popup, WM_KEYDOWN, VK_HOME, false, false, false},
        {"Home with Alt", Popup, WM_SYSKEYDOWN, VK_HOME, true, false, true},
        {"keypad digit with Alt", Popup, WM_SYSKEYDOWN, VK_NUMPAD4, true, false, true},
        {"F5", Popup, WM_KEYDOWN, VK_F5, false, false, false},
        {"letter with Alt", Popup, WM_SYSKEYDOWN, 'Q', true, false, false},
        {"arrow key in a size loop", Popup, WM_KEYDOWN, VK_DOWN, false, true, false},
        {"not a key message", Popup, WM_MOUSEMOVE, VK_DOWN, false, false, false},
        {"arrow key, child dialog", Child, WM_KEYDOWN, VK_DOWN, false, false, false},
        {"arrow key, hidden dialog", Hidden, WM_KEYDOWN, VK_DOWN, false, false, false},
    };
    // SetKeyboardState changes the state of the whole thread, so the original is saved here and
    // put back after the last row.
    BYTE keys[256];
    ::GetKeyboardState(keys);
    for (const Row& r : rows) {
        CExtResizableDialog& dlg = r.who == Popup ? popup : r.who == Child ? child : hidden;
        BYTE state[256];
        std::memcpy(state, keys, sizeof(state));
        // The high bit, 0x80, marks a key as held. Shift and Control are cleared so that keys
        // really pressed during the run cannot change a result.
        state[VK_MENU] = r.bAlt ? 0x80 : 0;
        state[VK_SHIFT] = 0;
        state[VK_CONTROL] = 0;
        ::SetKeyboardState(state);
        if (r.bSizeLoop)
            ::SendMessageA(dlg.GetSafeHwnd(), WM_ENTERSIZEMOVE, 0, 0);
        MSG msg = {};
        // For the popup the key is aimed at an edit inside the dialog, as it would be with the
        // focus there; the other dialogs receive it themselves.
        msg.hwnd = r.who == Popup ? hEdit : dlg.GetSafeHwnd();
        msg.message = r.message;
        msg.wParam = r.key;
        // Bit 29 (0x20000000) is the context code that Windows sets while Alt is down; the low 1
        // is the repeat count.
        msg.lParam = r.bAlt ? 0x20000001 : 0x00000001;
        EXPECT_EQ(r.bPassed, dlg.OnSpyKey(&msg)) << r.what;
        if (r.bSizeLoop) {
            ::SendMessageA(dlg.GetSafeHwnd(), WM_EXITSIZEMOVE, 0, 0);
            // The loop's bit must be clear again, since the same dialog is used by the rows that
            // follow.
            EXPECT_EQ(0, dlg.GetNavigationFlags() & 0x01) << r.what;
        }
    }
    ::SetKeyboardState(keys);
    // The child is destroyed before the popup that is its parent.
    hidden.DestroyWindow();
    child.DestroyWindow();
    popup.DestroyWindow();
}

} // namespace
