// TelvApp.exe from the outside: the oscilloscope window exists hidden from the start, the
// "Oszilloskop..." command shows it with its check mark, and a maximised oscilloscope comes
// back maximised at the next start; a closed one stays hidden.
#include "AppDriver.h"
#include "TestPaths.h"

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

int GridPixels(HWND hwnd)
{
    int n = 0;
    for (DWORD p : ScreenPixels(hwnd))
        n += (p & 0xFFFFFF) == 0x969696;
    return n;
}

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
        HWND frame = first.WaitMainWindow(90000);
        ASSERT_NE(nullptr, frame);
        ASSERT_TRUE(first.AnswerSensorQuestion(IDNO));
        HWND scope = FindScope(first);
        ASSERT_NE(nullptr, scope);
        EXPECT_FALSE(::IsWindowVisible(scope));
        EXPECT_EQ(nullptr, ::GetWindow(scope, GW_OWNER));
        ::SendMessageA(frame, WM_COMMAND, kCmdOscilloscope, 0);
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(scope) != FALSE; }, 30000));
        ::ShowWindow(scope, SW_MAXIMIZE);
        ASSERT_TRUE(WaitFor([&] { return ::IsZoomed(scope) != FALSE; }, 30000));
        ASSERT_EQ(0, first.Close());
    }
    DWORD show = 0;
    ASSERT_TRUE(ReadDword("Options", "OnlineMessungDlgShowCmd", &show));
    EXPECT_EQ(static_cast<DWORD>(SW_SHOWMAXIMIZED), show);
    {
        AppProcess second;
        ASSERT_TRUE(second.Start());
        ASSERT_NE(nullptr, second.WaitMainWindow(90000));
        ASSERT_TRUE(second.AnswerSensorQuestion(IDNO));
        HWND scope = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (scope = FindScope(second)) != nullptr && ::IsWindowVisible(scope); }, 30000));
        EXPECT_TRUE(::IsZoomed(scope));
        // The graph has its picture: the grey dashes of its grid on black.
        EXPECT_TRUE(WaitFor([&] { return GridPixels(scope) > 200; }, 30000));
        SaveWindowShot(scope, telv_test::BuildPath(std::string(TELV_SCOPE_ARTEFACT_DIR) + "/telvapp_scope.bmp"));
        // Closing the oscilloscope before the program: it stays hidden next time.
        ::SendMessageA(scope, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(WaitFor([&] { return !::IsWindowVisible(scope); }, 30000));
        ASSERT_EQ(0, second.Close());
    }
    ASSERT_TRUE(ReadDword("Options", "OnlineMessungDlgShowCmd", &show));
    EXPECT_EQ(0u, show);
}
