// The program's dialog base and the first focus of a run, in a process of its own (the flag
// belongs to the whole run): the first visible dialog that takes the focus erases the default
// way once more, the dialog's own erase asking for the dialog colour (WM_CTLCOLORDLG) inside
// it; no later focus, of that dialog or another, does it again. The focus comes from real
// clicks through the message loop.
#include "DocumentEx.h"

#include "MouseMover.h"
#include "PumpUntil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A dialog template in memory: a popup 120 x 60 dialog units at the given place, hidden, with
// no control that could take the focus from the dialog.
std::vector<WORD> FirstFocusTemplate(short x, short y)
{
    std::vector<WORD> t(64, 0);
    DLGTEMPLATE* dt = reinterpret_cast<DLGTEMPLATE*>(t.data());
    dt->style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    dt->cdit = 0;
    dt->cx = 120;
    dt->cy = 60;
    dt->x = x;
    dt->y = y;
    WORD* p = reinterpret_cast<WORD*>(dt + 1);
    *p++ = 0;   // no menu
    *p++ = 0;   // the dialog class
    *p++ = 0;   // no title
    *p++ = 8;   // font size, then the face
    for (const char* c = "Tahoma"; *c; ++c)
        *p++ = static_cast<WORD>(*c);
    *p++ = 0;
    return t;
}

// What a dialog went through, in order: 'F' it took the focus, 'D' an erase that asked for
// the dialog colour inside it (the default erasing), 'E' an erase that did not.
class FocusLogDialog : public CDialogEx
{
public:
    std::string log;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETFOCUS)
            log += 'F';
        if (message == WM_CTLCOLORDLG && m_bInErase)
            m_bAskedColour = true;
        if (message != WM_ERASEBKGND)
            return CDialogEx::WindowProc(message, wParam, lParam);
        m_bInErase = true;
        m_bAskedColour = false;
        const LRESULT result = CDialogEx::WindowProc(message, wParam, lParam);
        m_bInErase = false;
        log += m_bAskedColour ? 'D' : 'E';
        return result;
    }

private:
    bool m_bInErase = false;
    bool m_bAskedColour = false;
};

// Clicks the middle of the dialog's client area with the real mouse and waits until the
// dialog has taken the focus from it.
bool ClickForFocus(FocusLogDialog& dlg)
{
    RECT rc;
    ::GetClientRect(dlg.m_hWnd, &rc);
    POINT pt{rc.right / 2, rc.bottom / 2};
    ::ClientToScreen(dlg.m_hWnd, &pt);
    if (!telvtest::MoveMouse(pt))
        return false;
    const size_t before = dlg.log.size();
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
    return telvtest::PumpUntil([&] { return dlg.log.find('F', before) != std::string::npos; }, 10000);
}

// Erases the whole dialog now, as a paint of an uncovered window does.
void EraseNow(FocusLogDialog& dlg)
{
    dlg.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
}

// What the dialog went through since the given length of its log.
std::string Since(const FocusLogDialog& dlg, size_t mark)
{
    return dlg.log.substr(mark);
}
} // namespace

TEST(DialogBaseFirstFocus, OnlyTheFirstVisibleDialogTakingTheFocusErasesTheDefaultWayOnceMore)
{
    std::vector<WORD> tmplFirst = FirstFocusTemplate(20, 20), tmplSecond = FirstFocusTemplate(200, 20);
    FocusLogDialog first, second;
    ASSERT_TRUE(first.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmplFirst.data()), nullptr));
    ASSERT_TRUE(second.CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tmplSecond.data()), nullptr));

    // A hidden dialog given the focus is not the one: the run's first focus stays.
    ::SetFocus(second.m_hWnd);
    telvtest::PumpUntil([] { return false; }, 0);

    struct Step
    {
        const char* what;
        FocusLogDialog* dlg;
        bool show;    // shown without activation, then erased twice
        bool click;   // clicked, then erased twice
        const char* expected;
    };
    const Step steps[] = {
        // The first erase of every dialog is the default one (set at construction).
        {"the first dialog shown", &first, true, false, "DEE"},
        // Visible and focused for the first time in the run: one more default erase.
        {"the first dialog clicked", &first, false, true, "FDE"},
        {"the first dialog erased again", &first, false, false, "EE"},
        // The second dialog: its own first erase, and its focus no longer counts.
        {"the second dialog shown", &second, true, false, "DEE"},
        {"the second dialog clicked", &second, false, true, "FEE"},
        {"the first dialog clicked again", &first, false, true, "FEE"},
    };
    for (const Step& s : steps)
    {
        const size_t mark = s.dlg->log.size();
        if (s.show)
        {
            s.dlg->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            ASSERT_TRUE(telvtest::PumpUntil([&] { return s.dlg->log.size() > mark; }, 10000)) << s.what;
        }
        if (s.click) {
            ASSERT_TRUE(ClickForFocus(*s.dlg)) << s.what;
        }
        // The click's own activation may have erased already; only the first erase after the
        // focus counts, so every erase is logged and compared as a whole.
        telvtest::PumpUntil([] { return false; }, 0);
        EraseNow(*s.dlg);
        EraseNow(*s.dlg);
        std::string got = Since(*s.dlg, mark);
        // An erase of the activation between the focus and the two erases here is one more
        // plain erase at the end.
        const std::string& want = s.expected;
        if (got.size() > want.size() && got.compare(0, want.size(), want) == 0 &&
            got.find_first_not_of('E', want.size()) == std::string::npos)
            got.resize(want.size());
        EXPECT_EQ(want, got) << s.what;
    }

    first.DestroyWindow();
    second.DestroyWindow();
}
