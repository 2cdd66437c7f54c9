// TelvApp.exe from the outside: the configuration window that the frame builds at start-up.
// Its sensor question comes once the simulated chip is recognised; closing the program while
// the question is open ends the question first and shuts down as usual; the window's place
// and visibility come back at the next start.
#include "AppDriver.h"

#include <gtest/gtest.h>

#include <string>

// Every test starts from an empty profile, which is removed again at the end.
class ConfigAtStartUp : public ::testing::Test
{
protected:
    CleanProfile profile;
};

TEST_F(ConfigAtStartUp, ClosingWhileTheSensorQuestionIsOpenEndsTheQuestionAndShutsDownCleanly)
{
    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    HWND question = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (question = app.SensorQuestion()) != nullptr; }, 90000));

    // A session end that another program cancels: the program agrees and goes on asking.
    DWORD_PTR agreed = 0;
    ASSERT_NE(0, ::SendMessageTimeoutA(frame, WM_QUERYENDSESSION, 0, 0, SMTO_BLOCK, 20000, &agreed));
    EXPECT_NE(0u, agreed);
    ASSERT_NE(0, ::SendMessageTimeoutA(frame, WM_ENDSESSION, FALSE, 0, SMTO_BLOCK, 20000, nullptr));
    EXPECT_TRUE(::IsWindowVisible(question));

    // Closed from outside (the task bar) while the question is still open: the question ends
    // unanswered, then the program shuts down as usual and writes its settings.
    ASSERT_EQ(0, app.Close());
    EXPECT_EQ(25, CountValues("Options"));
    DWORD v = 1;
    EXPECT_TRUE(ReadDword("Options", "SensorReadAuto", &v));
    EXPECT_EQ(0u, v);
    std::string placement;
    EXPECT_TRUE(ReadString("Dialogs", "ConfigDlg_v2.1.1.6", &placement));
}

TEST_F(ConfigAtStartUp, TheConfigurationComesBackWhereItWasAtTheNextStart)
{
    const UINT kCmdConfiguration = 32865;   // "Konfiguration..." (Ctrl+E)
    RECT placed{};
    {
        AppProcess first;
        ASSERT_TRUE(first.Start());
        HWND firstFrame = first.WaitMainWindow();
        ASSERT_NE(nullptr, firstFrame);
        // Built hidden right after the frame has shown itself.
        HWND config = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (config = first.FindTop("#32770", "Konfiguration")) != nullptr; }, 60000));
        EXPECT_FALSE(::IsWindowVisible(config));
        // First shown, it stands at its template place counted from the frame's client area,
        // wherever the frame stands (hidden, it stands there counted from the screen's corner).
        ::SetWindowPos(firstFrame, nullptr, 120, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        RECT hidden{}, shown{};
        ::GetWindowRect(config, &hidden);
        POINT client{0, 0};
        ::ClientToScreen(firstFrame, &client);
        ::SendMessageA(firstFrame, WM_COMMAND, kCmdConfiguration, 0);
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(config) != 0; }, 20000));
        ::GetWindowRect(config, &shown);
        EXPECT_EQ(hidden.left + client.x, shown.left);
        EXPECT_EQ(hidden.top + client.y, shown.top);
        ::SetWindowPos(config, nullptr, 37, 53, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(WaitFor([&] {
            ::GetWindowRect(config, &placed);
            return placed.left == 37 && placed.top == 53;
        }, 10000));
        ASSERT_TRUE(first.AnswerSensorQuestion(IDNO));
        ASSERT_EQ(0, first.Close());
    }
    DWORD show = 0;
    ASSERT_TRUE(ReadDword("Options", "ConfigDlgShowCmd", &show));
    EXPECT_EQ(static_cast<DWORD>(SW_SHOWNORMAL), show);

    // It is shown with the frame, so the question of the recognised chip comes over it.
    AppProcess app;
    ASSERT_TRUE(app.Start());
    HWND frame = app.WaitMainWindow();
    ASSERT_NE(nullptr, frame);
    HWND config = app.FindTop("#32770", "Konfiguration");
    ASSERT_NE(nullptr, config);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(config) != 0; }, 20000));
    RECT rc{};
    ::GetWindowRect(config, &rc);
    EXPECT_EQ(placed.left, rc.left);
    EXPECT_EQ(placed.top, rc.top);
    EXPECT_EQ(placed.right - placed.left, rc.right - rc.left);
    EXPECT_EQ(placed.bottom - placed.top, rc.bottom - rc.top);
    HWND question = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (question = app.SensorQuestion()) != nullptr; }, 90000));
    EXPECT_EQ(config, ::GetWindow(question, GW_OWNER));
    EXPECT_TRUE(::IsWindowEnabled(frame));
    // The frame closed by its caption button while the question stands open over the
    // configuration: the question ends unanswered and the program ends as usual.
    ::PostMessageA(frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    DWORD code = 1;
    ASSERT_TRUE(app.WaitExit(30000, &code));
    EXPECT_EQ(0u, code);
    ASSERT_TRUE(ReadDword("Options", "ConfigDlgShowCmd", &show));
    EXPECT_EQ(static_cast<DWORD>(SW_SHOWNORMAL), show);
}
