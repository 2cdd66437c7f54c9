// TelvApp.exe from the outside, over several starts: the frame's layout is the toolkit's bar
// state of this version; a floated panel and a moved frame come back at the next start, and a
// stored layout that no longer reads gives the layout of a first start.
#include "AppDriver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The frame's layout passes up to the end of the start: one once the layout (stored or
// default) is in place, one when the frame is shown (at its stored placement).
const int kFirstStartPasses = 2;
const int kStoredLayoutPasses = 2;

// The frame's bars: menu bar, tool bar, dialog bar, both panels and the status bar.
const int kBarIds[] = {32829, 32831, 32872, 32876, 32877, 0xE801};

// The start-up trace of the program's debug log once the configuration is built (the last
// step of the start), or an empty text.
std::string StartupLog(const AppProcess& app)
{
    HWND debug = nullptr;
    if (!WaitFor([&] { return (debug = app.FindTop(nullptr, "Telv - Debugfenster")) != nullptr; }, 30000))
        return std::string();
    HWND pcLog = ::GetDlgItem(debug, 1003);
    std::string log;
    if (!pcLog ||
        !WaitFor([&] { return (log = WindowText(pcLog)).find("Konfiguration erzeugt") != std::string::npos; }, 60000))
        return std::string();
    return log;
}

// The frame's layout passes the trace names up to the step given (the last
// "Layoutdurchläufe: n" line before it), or -1 without the step.
int LayoutPassesUntil(const std::string& log, const char* step)
{
    const size_t end = log.find(step);
    if (end == std::string::npos)
        return -1;
    int passes = 0;
    const std::string kLine = "Layoutdurchl\xe4ufe: ";
    for (size_t pos = 0; (pos = log.find(kLine, pos)) != std::string::npos && pos < end; pos += kLine.size())
        passes = std::atoi(log.c_str() + pos + kLine.size());
    return passes;
}

// The bars' rectangles in the frame's client area, in the order of kBarIds (empty for a bar
// that is not in the frame).
std::vector<RECT> BarRects(HWND frame)
{
    std::vector<RECT> rects;
    for (int id : kBarIds)
    {
        RECT rc{};
        if (HWND bar = FindDescendant(frame, id))
        {
            ::GetWindowRect(bar, &rc);
            ::MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&rc), 2);
        }
        rects.push_back(rc);
    }
    return rects;
}

// The top-level window of the process that holds a bar with this id, or null.
HWND TopOfBar(const AppProcess& app, int barId, HWND* bar)
{
    for (HWND top : app.TopWindows())
        if (HWND found = FindDescendant(top, barId))
        {
            *bar = found;
            return top;
        }
    return nullptr;
}
} // namespace

// A stored layout whose bytes changed behind the program's back no longer reads.
TEST(TelvAppLayout, TheLayoutComesBackAtTheNextStartAndADamagedOneGivesTheFirstStartLayout)
{
    CleanProfile profile;
    const char* const kLayoutKey = "ZidiZAZ\\Profiles\\Telv_v2.1.1.6\\ControlBar";
    const RECT kFramePlace{40, 30, 40 + 820, 30 + 590};
    RECT floated{};
    {
        AppProcess first;
        ASSERT_TRUE(first.Start());
        HWND firstFrame = first.WaitMainWindow();
        ASSERT_NE(nullptr, firstFrame);
        ASSERT_TRUE(first.AnswerSensorQuestion(IDNO));
        HWND bar = FindDescendant(firstFrame, 32876);
        ASSERT_NE(nullptr, bar);
        // A double click on the docked bar floats it.
        ::SendMessageA(bar, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
        ASSERT_TRUE(WaitFor([&] { return ::GetAncestor(bar, GA_ROOT) != firstFrame; }, 5000));
        ::GetWindowRect(::GetAncestor(bar, GA_ROOT), &floated);
        EXPECT_TRUE(::IsWindowVisible(bar));
        ::SetWindowPos(firstFrame, nullptr, kFramePlace.left, kFramePlace.top, kFramePlace.right - kFramePlace.left,
                       kFramePlace.bottom - kFramePlace.top, SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_EQ(0, first.Close());
    }
    // Kept by the toolkit under the version key, not in a section of the program's own.
    EXPECT_TRUE(KeyExists(kLayoutKey));
    EXPECT_FALSE(KeyExists("BarState_Telv_v2.1.1.6"));

    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(app.AnswerSensorQuestion(IDNO));
    HWND bar = nullptr;
    HWND top = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (top = TopOfBar(app, 32876, &bar)) != nullptr; }, 5000));
    EXPECT_NE(frame, top);
    EXPECT_EQ(frame, ::GetWindow(top, GW_OWNER));
    EXPECT_TRUE(::IsWindowVisible(bar));
    RECT rc{};
    ::GetWindowRect(top, &rc);
    EXPECT_EQ(floated.left, rc.left);
    EXPECT_EQ(floated.top, rc.top);
    // The panel floats with its bar; the other panel stays docked in the frame.
    HWND panel = ::GetWindow(bar, GW_CHILD);
    ASSERT_NE(nullptr, panel);
    EXPECT_EQ("Messwert", WindowText(FindDescendant(panel, 1892)));
    EXPECT_NE(nullptr, FindDescendant(frame, 32877));
    ::GetWindowRect(frame, &rc);
    EXPECT_EQ(kFramePlace.left, rc.left);
    EXPECT_EQ(kFramePlace.top, rc.top);
    EXPECT_EQ(kFramePlace.right, rc.right);
    EXPECT_EQ(kFramePlace.bottom, rc.bottom);
    ASSERT_EQ(0, app.Close());

    // The first line of the stored layout changed: its integrity no longer matches.
    {
        const std::string line = std::string("Software\\Telv-Monitor\\Telv\\") + kLayoutKey + "\\block_0x00000000";
        BYTE bytes[16] = {};
        DWORD size = sizeof(bytes);
        ASSERT_EQ(ERROR_SUCCESS, ::RegGetValueA(HKEY_CURRENT_USER, line.c_str(), "data_0x00000000", RRF_RT_REG_BINARY,
                                                nullptr, bytes, &size));
        for (DWORD i = 0; i < size; ++i)
            bytes[i] ^= 0x5A;
        ASSERT_EQ(ERROR_SUCCESS, ::RegSetKeyValueA(HKEY_CURRENT_USER, line.c_str(), "data_0x00000000", REG_BINARY,
                                                   bytes, size));
    }
    AppProcess again;
    ASSERT_TRUE(again.Start());
    HWND frame3 = again.WaitMainWindow();
    ASSERT_NE(nullptr, frame3);
    ::GetWindowRect(frame3, &rc);
    EXPECT_EQ(2 * ::GetSystemMetrics(SM_CXFRAME) + 721, rc.right - rc.left);
    EXPECT_EQ(::GetSystemMetrics(SM_CYFRAME) + 480, rc.bottom - rc.top);
    EXPECT_NEAR(::GetSystemMetrics(SM_CXSCREEN) / 2, (rc.left + rc.right) / 2, 2);
    // Both panels docked at the left of the frame, below the dialog bar at the top.
    HWND dialogBar = FindDescendant(frame3, 32872);
    HWND panel1 = FindDescendant(frame3, 32876), panel2 = FindDescendant(frame3, 32877);
    ASSERT_NE(nullptr, dialogBar);
    ASSERT_NE(nullptr, panel1);
    ASSERT_NE(nullptr, panel2);
    RECT rcBar{}, rcPanel1{}, rcPanel2{};
    ::GetWindowRect(dialogBar, &rcBar);
    ::GetWindowRect(panel1, &rcPanel1);
    ::GetWindowRect(panel2, &rcPanel2);
    EXPECT_LT(rcBar.top, rcPanel1.top);
    EXPECT_LT(rcPanel1.left, rcBar.right);
    EXPECT_LT(rcPanel2.left, rcBar.right);
    EXPECT_LT((rcPanel1.left < rcPanel2.left ? rcPanel1.left : rcPanel2.left) - rc.left, 20);
    ASSERT_TRUE(again.AnswerSensorQuestion(IDNO));
    ASSERT_EQ(0, again.Close());
}

// A frame maximised when the program ended comes back maximised, and restoring it gives the
// rectangle it had before it was maximised.
TEST(TelvAppLayout, AMaximisedFrameComesBackMaximisedAndRestoresToItsNormalRectangle)
{
    CleanProfile profile;
    const RECT kNormal{60, 50, 60 + 800, 50 + 570};
    {
        AppProcess first;
        ASSERT_TRUE(first.Start());
        HWND frame = first.WaitMainWindow();
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(first.AnswerSensorQuestion(IDNO));
        ::SetWindowPos(frame, nullptr, kNormal.left, kNormal.top, kNormal.right - kNormal.left,
                       kNormal.bottom - kNormal.top, SWP_NOZORDER | SWP_NOACTIVATE);
        // The caption's maximise button sends this command.
        ::SendMessageA(frame, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(WaitFor([&] { return ::IsZoomed(frame) != FALSE; }, 10000));
        ASSERT_EQ(0, first.Close());
    }
    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    ASSERT_TRUE(app.AnswerSensorQuestion(IDNO));
    EXPECT_TRUE(WaitFor([&] { return ::IsZoomed(frame) != FALSE; }, 10000));
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    ASSERT_TRUE(::GetWindowPlacement(frame, &wp));
    EXPECT_EQ(static_cast<UINT>(SW_SHOWMAXIMIZED), wp.showCmd);
    ::SendMessageA(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitFor([&] { return ::IsZoomed(frame) == FALSE; }, 10000));
    RECT rc{};
    ::GetWindowRect(frame, &rc);
    EXPECT_EQ(kNormal.left, rc.left);
    EXPECT_EQ(kNormal.top, rc.top);
    EXPECT_EQ(kNormal.right, rc.right);
    EXPECT_EQ(kNormal.bottom, rc.bottom);
    ASSERT_EQ(0, app.Close());
}

// The frame lays out its bars once per step of the start that changes them, not for every bar
// the stored layout docks; and what shows at the end is the layout the user left.
TEST(TelvAppLayout, TheStartLaysOutTheFrameAFewTimesAndShowsTheStoredLayout)
{
    CleanProfile profile;
    const RECT kFramePlace{30, 20, 30 + 840, 20 + 600};
    std::vector<RECT> atExit;
    {
        AppProcess first;
        ASSERT_TRUE(first.Start());
        HWND frame = first.WaitMainWindow();
        ASSERT_NE(nullptr, frame);
        const std::string log = StartupLog(first);
        ASSERT_FALSE(log.empty());
        // A first start: the first start's size and the default layout, laid out once when
        // every bar is docked, and the frame shown at its first update.
        const int passes = LayoutPassesUntil(log, "Konfiguration erzeugt");
        EXPECT_GE(passes, 1) << log;
        EXPECT_LE(passes, kFirstStartPasses) << log;
        ASSERT_TRUE(first.AnswerSensorQuestion(IDNO));
        ::SetWindowPos(frame, nullptr, kFramePlace.left, kFramePlace.top, kFramePlace.right - kFramePlace.left,
                       kFramePlace.bottom - kFramePlace.top, SWP_NOZORDER | SWP_NOACTIVATE);
        atExit = BarRects(frame);
        ASSERT_EQ(0, first.Close());
    }
    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    const std::string log = StartupLog(app);
    ASSERT_FALSE(log.empty());
    const int passes = LayoutPassesUntil(log, "Konfiguration erzeugt");
    EXPECT_GE(passes, 1) << log;
    EXPECT_LE(passes, kStoredLayoutPasses) << log;
    ASSERT_TRUE(app.AnswerSensorQuestion(IDNO));
    RECT rc{};
    ::GetWindowRect(frame, &rc);
    EXPECT_EQ(kFramePlace.left, rc.left);
    EXPECT_EQ(kFramePlace.right, rc.right);
    const std::vector<RECT> shown = BarRects(frame);
    ASSERT_EQ(atExit.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i)
    {
        EXPECT_FALSE(::IsRectEmpty(&shown[i])) << "bar " << kBarIds[i];
        EXPECT_EQ(atExit[i].left, shown[i].left) << "bar " << kBarIds[i];
        EXPECT_EQ(atExit[i].top, shown[i].top) << "bar " << kBarIds[i];
        EXPECT_EQ(atExit[i].right, shown[i].right) << "bar " << kBarIds[i];
        EXPECT_EQ(atExit[i].bottom, shown[i].bottom) << "bar " << kBarIds[i];
    }
    ASSERT_EQ(0, app.Close());
}
