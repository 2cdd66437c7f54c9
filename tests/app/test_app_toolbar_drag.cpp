// TelvApp.exe's tool bar and menu bar dragged with the real mouse, in the program's default
// Office 2010 look (a look with dock markers) and in the Office 2003 look (none): the tool
// bar slides along its row, floats over the view and docks back at the top by its floating
// frame's caption; the menu bar floats and docks back the same way. Each drag waits for the
// program: every move for its answer, the press for the bar's capture, the first move for the
// drag's prompt on the status bar, the release for the prompt's end. Screenshots of the frame after each step go into the build folder.
#include "AppDriver.h"
#include "MouseMover.h"
#include "TestPaths.h"

#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintManagerOffice.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const int kMenuBar = 32829, kToolBar = 32831;
// How long one move may wait for the program's answer: the program moves and repaints the
// floating frame at each step of a drag, which on a loaded machine takes seconds.
const DWORD kMoveMaxMs = 20000;

struct LookCase
{
    const char* name;   // screenshot stem
    CRuntimeClass* pClass;
    bool bMarkers;      // whether the look shows dock markers
};

const LookCase kLooks[] = {
    {"office2010", RUNTIME_CLASS(CExtPaintManagerOffice2010_R1), true},
    {"office2003", RUNTIME_CLASS(CExtPaintManagerOffice2003), false},
};

RECT WindowRect(HWND h)
{
    RECT rc{};
    ::GetWindowRect(h, &rc);
    return rc;
}

// The window that holds the mouse capture in the program's GUI thread (the thread of its
// main window), or null.
HWND CaptureOf(HWND frame)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    const DWORD dwThread = ::GetWindowThreadProcessId(frame, nullptr);
    return ::GetGUIThreadInfo(dwThread, &info) ? info.hwndCapture : nullptr;
}

void SendButton(DWORD dwFlag)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = dwFlag;
    ::SendInput(1, &in, sizeof(INPUT));
}

// The text of the frame's status bar (its first pane, which the bar answers when asked for its
// text; the window's own title stays empty).
std::string StatusText(HWND frame)
{
    char text[256] = "";
    DWORD_PTR dwResult = 0;
    if (const HWND status = FindDescendant(frame, AFX_IDW_STATUS_BAR))
        ::SendMessageTimeoutA(status, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000,
                              &dwResult);
    return text;
}

// The program's window that holds the capture, named for a failure's message.
std::string CaptureName(HWND frame, HWND bar)
{
    const HWND h = CaptureOf(frame);
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(frame, nullptr), &info);
    const std::string strFlags = info.flags != 0 ? " (thread flags " + std::to_string(info.flags) + ")" : "";
    if (h == nullptr)
        return "none" + strFlags;
    if (h == bar)
        return "the bar" + strFlags;
    char szClass[64] = "";
    ::GetClassNameA(h, szClass, sizeof(szClass));
    return std::string(szClass) + " (id " + std::to_string(::GetDlgCtrlID(h)) + ")" + strFlags;
}

// A point of the frame's client area off the bar and off its floating frame.
POINT AwayFromBar(HWND frame, HWND bar)
{
    RECT rc{};
    ::GetClientRect(frame, &rc);
    ::MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    const HWND root = ::GetAncestor(bar, GA_ROOT);
    const RECT rcBar = WindowRect(root != frame ? root : bar);
    const POINT candidates[] = {{rc.left + 30, rc.bottom - 40}, {rc.right - 30, rc.bottom - 40},
                                {rc.left + 30, (rc.top + rc.bottom) / 2}, {rc.right - 30, (rc.top + rc.bottom) / 2}};
    for (const POINT& pt : candidates)
    {
        const HWND under = ::WindowFromPoint(pt);
        if (!::PtInRect(&rcBar, pt) && under != bar && !::IsChild(bar, under))
            return pt;
    }
    return candidates[0];
}

// A real drag of a bar: press at the first point, move through the others in steps of a few
// pixels, release at the last. Every move waits until the program has answered it (see
// MoveMouseOverProcess: an unanswered move can be undone by the display's late answer). Each
// part waits for its sign: the press for the bar's capture, the first move for the drag's
// prompt on the status bar (the drag loop runs), the last move for the prompt and the capture
// still there, the release for the prompt's end. The drop may leave the cursor on a button of
// the bar, whose hover holds the mouse while the cursor rests there; the cursor then goes off
// the bar, and the bar must let the mouse go (a drag still running would keep it). A sign
// that does not come fails the drag with what was there instead; the button is let go in
// every case, and a drag that the release did not end is cancelled, so the next step starts
// from a program at rest.
::testing::AssertionResult RealDrag(DWORD pid, HWND frame, HWND bar, POINT from, const std::vector<POINT>& path)
{
    const std::string strPrompt = "Press the Ctrl key to prevent docking";
    if (!telvtest::MoveMouseOverProcess(from, pid, kMoveMaxMs))
        return ::testing::AssertionFailure() << "the cursor did not get to " << from.x << "," << from.y;
    const RECT rcRootBefore = WindowRect(::GetAncestor(bar, GA_ROOT));
    const std::string strBefore = "before the press: capture " + CaptureName(frame, bar) + ", status \"" + StatusText(frame)
        + "\", the bar's window at " + std::to_string(rcRootBefore.left) + "," + std::to_string(rcRootBefore.top);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    std::string strFailure;
    auto describe = [&] {
        const RECT rc = WindowRect(::GetAncestor(bar, GA_ROOT));
        const HWND fg = ::GetForegroundWindow();
        char szFg[64] = "";
        if (fg != nullptr)
            ::GetClassNameA(fg, szFg, sizeof(szFg));
        return " (capture " + CaptureName(frame, bar) + ", status \"" + StatusText(frame) + "\", the bar's window at "
            + std::to_string(rc.left) + "," + std::to_string(rc.top) + ", foreground " + (fg == frame ? "the frame" : szFg) + "; "
            + strBefore + ")";
    };
    if (!WaitFor([&] { return CaptureOf(frame) == bar; }, 20000))
        strFailure = "the press at " + std::to_string(from.x) + "," + std::to_string(from.y) + " was not taken by the bar" + describe();
    POINT pt = from;
    bool bStarted = false;
    for (const POINT& to : path)
    {
        const POINT ptFrom = pt;
        const int n = static_cast<int>(std::max<long>(1, std::max<long>(std::abs(to.x - ptFrom.x), std::abs(to.y - ptFrom.y)) / 8));
        for (int i = 1; i <= n && strFailure.empty(); ++i)
        {
            pt = POINT{ptFrom.x + (to.x - ptFrom.x) * i / n, ptFrom.y + (to.y - ptFrom.y) * i / n};
            const std::string strAt = " at " + std::to_string(pt.x) + "," + std::to_string(pt.y);
            if (!telvtest::MoveMouseOverProcess(pt, pid, kMoveMaxMs))
                strFailure = "a move of the drag did not get through" + strAt + describe();
            else if (!bStarted && !(bStarted = WaitFor([&] { return StatusText(frame) == strPrompt; }, 20000)))
                strFailure = "the first move did not start a drag" + strAt + describe();
        }
    }
    if (strFailure.empty() && (StatusText(frame) != strPrompt || CaptureOf(frame) != bar))
        strFailure = "the drag stopped running before the release" + describe();
    SendButton(MOUSEEVENTF_LEFTUP);
    const bool bEnded = WaitFor([&] { return StatusText(frame) != strPrompt; }, 20000);
    if (!bEnded && strFailure.empty())
        strFailure = "the drag did not end after the release" + describe();
    const POINT away = AwayFromBar(frame, bar);
    if (!telvtest::MoveMouseOverProcess(away, pid, kMoveMaxMs) && strFailure.empty())
        strFailure = "the cursor did not get off the bar after the release" + describe();
    if (!WaitFor([&] { return CaptureOf(frame) != bar; }, 20000) && strFailure.empty())
        strFailure = "the bar kept the mouse after the release, with the cursor off the bar at "
            + std::to_string(away.x) + "," + std::to_string(away.y) + describe();
    if (!bEnded || CaptureOf(frame) == bar)
    {
        ::PostMessageA(bar, WM_CANCELMODE, 0, 0);
        WaitFor([&] { return StatusText(frame) != strPrompt && CaptureOf(frame) != bar; }, 20000);
    }
    if (!strFailure.empty())
        return ::testing::AssertionFailure() << strFailure;
    return ::testing::AssertionSuccess();
}

BOOL CALLBACK CollectWindow(HWND h, LPARAM l)
{
    reinterpret_cast<std::vector<HWND>*>(l)->push_back(h);
    return TRUE;
}

// Waits until the program has taken every input and no window of it is left to paint: the
// screen then shows what the drag left behind.
bool Settled(DWORD pid, HWND frame)
{
    HANDLE hProcess = ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, pid);
    if (hProcess != nullptr)
    {
        ::WaitForInputIdle(hProcess, 10000);
        ::CloseHandle(hProcess);
    }
    return WaitFor([&] {
        std::vector<HWND> windows;
        ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&windows));
        for (HWND top : windows)
        {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(top, &owner);
            if (owner != pid || !::IsWindowVisible(top))
                continue;
            std::vector<HWND> all{top};
            ::EnumChildWindows(top, CollectWindow, reinterpret_cast<LPARAM>(&all));
            for (HWND h : all)
                if (::IsWindowVisible(h) && ::GetUpdateRect(h, nullptr, FALSE))
                    return false;
        }
        return ::IsWindow(frame) != FALSE;
    }, 10000);
}

std::string Shot(const std::string& name)
{
    return telv_test::BuildPath(std::string(TELV_APP_ARTEFACT_DIR) + "/telvapp_drag_" + name + ".bmp");
}

bool IsFloating(HWND bar, HWND frame)
{
    return ::GetAncestor(bar, GA_ROOT) != frame;
}

// Floats a bar by its left end over the middle of the frame and docks it back onto the
// frame's top by its floating frame's caption; the frame after each step is kept as a
// screenshot.
void FloatAndDockBack(DWORD pid, HWND frame, HWND bar, const std::string& stem)
{
    const RECT rcBar = WindowRect(bar);
    RECT rcClient{};
    ::GetClientRect(frame, &rcClient);
    ::MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    const POINT grip{rcBar.left + 3, (rcBar.top + rcBar.bottom) / 2};
    const POINT open{(rcClient.left + rcClient.right) / 2, (rcClient.top + rcClient.bottom) / 2};
    ASSERT_TRUE(RealDrag(pid, frame, bar, grip, {{grip.x + 10, grip.y + 40}, open})) << stem;
    ASSERT_TRUE(WaitFor([&] { return IsFloating(bar, frame) && ::IsWindowVisible(::GetAncestor(bar, GA_ROOT)); }, 20000))
        << stem << ": the bar did not float";
    EXPECT_TRUE(Settled(pid, frame));
    const HWND mini = ::GetAncestor(bar, GA_ROOT);
    const RECT rcMini = WindowRect(mini);
    EXPECT_TRUE(rcMini.left <= open.x && open.x < rcMini.right && rcMini.top <= open.y && open.y < rcMini.bottom)
        << stem << ": the floating frame is not under the cursor";
    EXPECT_TRUE(SaveWindowShot(frame, Shot(stem + "_floating")));

    // Back by the caption (its left part, clear of the close button) onto the frame's top.
    RECT rcMiniClient{};
    ::GetClientRect(mini, &rcMiniClient);
    ::MapWindowPoints(mini, nullptr, reinterpret_cast<POINT*>(&rcMiniClient), 2);
    const POINT caption{rcMini.left + 12, (rcMini.top + rcMiniClient.top) / 2};
    ASSERT_GT(rcMiniClient.top - rcMini.top, 6) << stem << ": the floating frame has no caption band";
    const POINT top{rcClient.left + 240, rcClient.top + 6};
    ASSERT_TRUE(RealDrag(pid, frame, bar, caption, {{caption.x, caption.y - 20}, top})) << stem;
    ASSERT_TRUE(WaitFor([&] { return !IsFloating(bar, frame) && ::IsWindowVisible(bar); }, 20000))
        << stem << ": the bar did not dock back";
    EXPECT_TRUE(Settled(pid, frame));
    const RECT rcDocked = WindowRect(bar);
    EXPECT_LT(rcDocked.top, (rcClient.top + rcClient.bottom) / 2) << stem << ": docked back at the top";
    EXPECT_TRUE(SaveWindowShot(frame, Shot(stem + "_docked")));
}

class TelvAppToolBarDrag : public ::testing::TestWithParam<LookCase>
{
};

} // namespace

TEST_P(TelvAppToolBarDrag, ToolBarAndMenuBarSlideFloatAndDockBack)
{
    const LookCase& look = GetParam();
    CleanProfile profile;
    CExtPaintManager* pLook = static_cast<CExtPaintManager*>(look.pClass->CreateObject());
    ASSERT_NE(nullptr, pLook);
    ASSERT_EQ(look.bMarkers, pLook->GetDockMarkerStyle() > 0);
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    ASSERT_TRUE(g_PaintManagerHolder.SaveState("Telv-Monitor", "Telv", "Telv_v2.1.1.6"));

    AppProcess app;
    ASSERT_TRUE(app.Start());
    const HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(app.AnswerSensorQuestion(IDNO));
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(frame) != 0; }, 10000));
    ASSERT_TRUE(ToFront(frame));
    const HWND tool = FindDescendant(frame, kToolBar), menu = FindDescendant(frame, kMenuBar);
    ASSERT_NE(nullptr, tool);
    ASSERT_NE(nullptr, menu);
    ASSERT_FALSE(IsFloating(tool, frame));
    const std::string stem = look.name;
    const DWORD pid = app.Pid();
    EXPECT_TRUE(Settled(pid, frame));
    EXPECT_TRUE(SaveWindowShot(frame, Shot(stem + "_start")));

    // 1. The tool bar slides 90 px along its row.
    const RECT rcTool = WindowRect(tool);
    const POINT grip{rcTool.left + 3, (rcTool.top + rcTool.bottom) / 2};
    ASSERT_TRUE(RealDrag(pid, frame, tool, grip, {{grip.x + 45, grip.y}, {grip.x + 90, grip.y + 1}})) << stem;
    EXPECT_TRUE(Settled(pid, frame));
    const RECT rcSlid = WindowRect(tool);
    EXPECT_EQ(rcTool.left + 90, rcSlid.left) << stem;
    EXPECT_EQ(rcTool.top, rcSlid.top) << stem << ": the tool bar left its row";
    EXPECT_FALSE(IsFloating(tool, frame));
    EXPECT_TRUE(SaveWindowShot(frame, Shot(stem + "_slid")));

    // 2. The tool bar floats and docks back; 3. the menu bar too.
    FloatAndDockBack(app.Pid(), frame, tool, stem + "_toolbar");
    if (HasFatalFailure())
        return;
    FloatAndDockBack(app.Pid(), frame, menu, stem + "_menubar");
}

INSTANTIATE_TEST_SUITE_P(Looks, TelvAppToolBarDrag, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });
