// The modal boxes over the program's windows, which the frame ends before it closes: found
// while their loops run (message boxes, a box over a box, a modal dialog of the program),
// never a modeless dialog of the program; each ends as cancelled, the innermost first.
#include "ModalBoxes.h"

#include <framework/framework.h>
#include <framework/dialog.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// An empty dialog template in memory: popup with a caption, no controls.
struct EmptyTemplate
{
    DLGTEMPLATE dlg;
    WORD menu = 0, cls = 0;
    wchar_t title[8] = L"Box";
    explicit EmptyTemplate(DWORD style)
    {
        dlg = DLGTEMPLATE{style | WS_POPUP | WS_CAPTION, 0, 0, 10, 10, 120, 60};
    }
};

// A top-level window of the test that owns the boxes; destroyed at the end.
struct OwnerWindow
{
    HWND hwnd = ::CreateWindowExA(0, "STATIC", "Owner", WS_POPUP | WS_VISIBLE, 20, 20, 200, 100, nullptr, nullptr,
                                  nullptr, nullptr);
    ~OwnerWindow() { ::DestroyWindow(hwnd); }
};

// Runs steps from inside the modal loops that open next: a thread timer, dispatched by
// whatever loop runs, calls the first step until it answers true, then the next. A step
// that never gets there ends the active box after 250 ticks (the test then fails, never hangs).
class InsideLoop
{
public:
    explicit InsideLoop(std::vector<std::function<bool()>> steps)
    {
        Steps() = std::move(steps);
        Tries() = 0;
        m_timer = ::SetTimer(nullptr, 0, 20, &InsideLoop::Tick);
    }
    ~InsideLoop()
    {
        ::KillTimer(nullptr, m_timer);
        Steps().clear();
    }

private:
    static std::vector<std::function<bool()>>& Steps()
    {
        static std::vector<std::function<bool()>> steps;
        return steps;
    }
    static int& Tries()
    {
        static int tries = 0;
        return tries;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD)
    {
        if (Steps().empty())
            return;
        // Taken off before it runs: a step that opens a box runs on inside the box's loop,
        // where the following steps come next.
        std::function<bool()> step = Steps().front();
        Steps().erase(Steps().begin());
        if (step())
        {
            Tries() = 0;
        }
        else if (++Tries() <= 250)
        {
            Steps().insert(Steps().begin(), step);
        }
        else
        {
            Tries() = 0;
            if (HWND active = ::GetActiveWindow())
                ::EndDialog(active, IDABORT);
        }
    }
    UINT_PTR m_timer;
};

// The visible window of this thread with the caption, or null.
HWND BoxCaptioned(const char* caption)
{
    struct Ctx { const char* caption; HWND found; } ctx{caption, nullptr};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND h, LPARAM p) WINAPI -> BOOL {
            Ctx* c = reinterpret_cast<Ctx*>(p);
            char text[64] = "";
            ::GetWindowTextA(h, text, sizeof(text));
            if (!::IsWindowVisible(h) || std::string(text) != c->caption)
                return TRUE;
            c->found = h;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&ctx));
    return ctx.found;
}
} // namespace

TEST(ModalBoxes, AMessageBoxAndABoxOverItAreFoundAndEndedAsCancelledButAModelessDialogStays)
{
    OwnerWindow owner;
    ASSERT_NE(nullptr, owner.hwnd);
    // A modeless dialog of the program owned by the same window stays open throughout.
    EmptyTemplate tmpl(0);
    CDialog modeless;
    ASSERT_TRUE(modeless.CreateIndirect(&tmpl.dlg, CWnd::FromHandle(owner.hwnd)));
    modeless.ShowWindow(SW_SHOWNOACTIVATE);

    HWND outer = nullptr, inner = nullptr;
    std::vector<HWND> foundInside;
    int ended = -1, innerAnswer = 0;
    {
        InsideLoop steps({
            [&] {
                if (!(outer = BoxCaptioned("Outer")))
                    return false;
                // A second box over the first: its own loop runs the next step.
                innerAnswer = ::MessageBoxA(outer, "Inner question", "Inner", MB_YESNO);
                return true;
            },
            [&] {
                if (!(inner = BoxCaptioned("Inner")))
                    return false;
                foundInside = FindModalBoxes({owner.hwnd});
                ended = EndModalBoxes({owner.hwnd});
                return true;
            },
        });
        const int outerAnswer = ::MessageBoxA(owner.hwnd, "Outer question", "Outer", MB_YESNO);
        EXPECT_EQ(IDCANCEL, outerAnswer);
    }
    EXPECT_EQ(IDCANCEL, innerAnswer);
    ASSERT_NE(nullptr, outer);
    ASSERT_NE(nullptr, inner);
    EXPECT_EQ((std::vector<HWND>{outer, inner}), foundInside);
    EXPECT_EQ(2, ended);
    EXPECT_FALSE(::IsWindow(outer));
    EXPECT_FALSE(::IsWindow(inner));
    EXPECT_TRUE(::IsWindowVisible(modeless.m_hWnd));
    EXPECT_TRUE(::IsWindowEnabled(owner.hwnd));
    // Nothing runs over the owner any more.
    EXPECT_TRUE(FindModalBoxes({owner.hwnd}).empty());
    modeless.DestroyWindow();
}

TEST(ModalBoxes, AModalDialogOfTheProgramEndsAsCancelledAndOnlyBoxesOverTheGivenWindowsCount)
{
    OwnerWindow owner, other;
    EmptyTemplate tmpl(DS_MODALFRAME);
    CDialog dlg;
    ASSERT_TRUE(dlg.InitModalIndirect(&tmpl.dlg, CWnd::FromHandle(owner.hwnd)));
    std::vector<HWND> overOther, overOwner;
    int ended = -1;
    InsideLoop steps({[&] {
        if (!dlg.m_hWnd || !::IsWindowVisible(dlg.m_hWnd))
            return false;
        overOther = FindModalBoxes({other.hwnd});
        overOwner = FindModalBoxes({owner.hwnd});
        ended = EndModalBoxes({other.hwnd, owner.hwnd});
        return true;
    }});
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_TRUE(overOther.empty());
    ASSERT_EQ(1u, overOwner.size());
    EXPECT_EQ(1, ended);
    EXPECT_TRUE(::IsWindowEnabled(owner.hwnd));
}
