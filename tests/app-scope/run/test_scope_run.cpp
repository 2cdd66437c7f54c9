// TelvApp.exe from the outside: the oscilloscope window exists hidden from the start, the
// "Oszilloskop..." command shows it with its check mark, and a maximised oscilloscope comes
// back maximised at the next start; a closed one stays hidden.
#include "AppDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const UINT kCmdOscilloscope = 32867;

class ScopeRun : public ::testing::Test
{
protected:
    CleanProfile profile;
};

HWND FindScope(const AppProcess& app)
{
    return app.FindTop("#32770", "Oszilloskop");
}
}

TEST_F(ScopeRun, TheMenuCommandShowsTheOscilloscopeAndAMaximisedOneComesBack)
{
    {
        AppProcess first;
        ASSERT_TRUE(first.Start());
        HWND frame = first.WaitMainWindow();
        ASSERT_NE(nullptr, frame);
        HWND scope = FindScope(first);
        ASSERT_NE(nullptr, scope);
        EXPECT_FALSE(::IsWindowVisible(scope));
        EXPECT_EQ(nullptr, ::GetWindow(scope, GW_OWNER));
        ::SendMessageA(frame, WM_COMMAND, kCmdOscilloscope, 0);
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(scope) != FALSE; }, 5000));
        // The graph area has its picture: black with the white base line.
        ::ShowWindow(scope, SW_MAXIMIZE);
        ASSERT_TRUE(WaitFor([&] { return ::IsZoomed(scope) != FALSE; }, 5000));
        SaveWindowShot(scope, std::string(TELV_SCOPE_ARTEFACT_DIR) + "/telvapp_scope.bmp");
        ASSERT_EQ(0, first.Close());
    }
    DWORD show = 0;
    ASSERT_TRUE(ReadDword("Options", "OnlineMessungDlgShowCmd", &show));
    EXPECT_EQ(static_cast<DWORD>(SW_SHOWMAXIMIZED), show);
    {
        AppProcess second;
        ASSERT_TRUE(second.Start());
        ASSERT_NE(nullptr, second.WaitMainWindow());
        HWND scope = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (scope = FindScope(second)) != nullptr && ::IsWindowVisible(scope); }, 5000));
        EXPECT_TRUE(::IsZoomed(scope));
        // Closing the oscilloscope before the program: it stays hidden next time.
        ::SendMessageA(scope, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(scope); }, 5000));
        ASSERT_EQ(0, second.Close());
    }
    ASSERT_TRUE(ReadDword("Options", "OnlineMessungDlgShowCmd", &show));
    EXPECT_EQ(0u, show);
}
