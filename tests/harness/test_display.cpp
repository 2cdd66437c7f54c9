// The display every GUI test program runs on: top-level windows come and go without Wine
// waiting for a window manager (there is none on the test display), so a test program's time
// does not grow with the windows it closes.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

const char kClassName[] = "TelvHarnessTopLevel";

LRESULT CALLBACK TopLevelProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(hwnd, msg, wp, lp);
}

void PumpPending()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class TestDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TopLevelProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = kClassName;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        ASSERT_NE(0, RegisterClassA(&wc));
    }
    void TearDown() override
    {
        UnregisterClassA(kClassName, GetModuleHandleA(nullptr));
    }
};

std::string ReadUserString(const char* key, const char* name)
{
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return "<no key>";
    char buf[64] = {};
    DWORD type = 0, size = sizeof(buf) - 1;
    LONG rc = RegQueryValueExA(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(h);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return "<no value>";
    return buf;
}

}  // namespace

TEST_F(TestDisplay, PrefixLeavesTopLevelWindowsUnmanaged)
{
    EXPECT_EQ("N", ReadUserString("Software\\Wine\\X11 Driver", "Managed"));
}

HWND OpenTopLevel(int i)
{
    HWND hwnd = CreateWindowExA(0, kClassName, "Fenster", WS_OVERLAPPEDWINDOW,
                                40 + 10 * i, 40 + 10 * i, 300, 200, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
    if (hwnd) {
        ShowWindow(hwnd, SW_SHOWNORMAL);
        UpdateWindow(hwnd);
        PumpPending();
    }
    return hwnd;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    return double(to.QuadPart - from.QuadPart) / double(freq.QuadPart);
}

// A managed window makes Wine wait 2 s at each close when no window manager answers. Each
// close here must take far less than that wait; the loop's total is printed (well under 2 s
// on a quiet machine; an emulated, busy one takes longer without any close waiting).
TEST_F(TestDisplay, TwentyTopLevelWindowsCloseWithoutWaiting)
{
    HWND hwndFirst = OpenTopLevel(0);   // the display's first window pays the set-up once
    ASSERT_NE(nullptr, hwndFirst);
    DestroyWindow(hwndFirst);
    PumpPending();

    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    double slowestClose = 0;
    for (int i = 0; i < 20; ++i) {
        HWND hwnd = OpenTopLevel(i);
        ASSERT_NE(nullptr, hwnd);
        EXPECT_TRUE(IsWindowVisible(hwnd));
        LARGE_INTEGER closing, closed;
        QueryPerformanceCounter(&closing);
        EXPECT_TRUE(DestroyWindow(hwnd));
        PumpPending();
        QueryPerformanceCounter(&closed);
        EXPECT_FALSE(IsWindow(hwnd));
        slowestClose = std::max(slowestClose, Seconds(closing, closed));
    }
    QueryPerformanceCounter(&end);
    const double total = Seconds(start, end);
    printf("20 top-level windows opened and closed in %.2f s, the slowest close %.3f s\n",
           total, slowestClose);
    EXPECT_LT(slowestClose, 1.0);
    EXPECT_LT(total, 10.0);
}

// Hiding is the other moment Wine would wait for a window manager.
TEST_F(TestDisplay, HidingATopLevelWindowDoesNotWait)
{
    HWND hwnd = OpenTopLevel(0);
    ASSERT_NE(nullptr, hwnd);
    double slowestHide = 0;
    for (int i = 0; i < 20; ++i) {
        LARGE_INTEGER hiding, hidden;
        QueryPerformanceCounter(&hiding);
        ShowWindow(hwnd, SW_HIDE);
        PumpPending();
        QueryPerformanceCounter(&hidden);
        EXPECT_FALSE(IsWindowVisible(hwnd));
        slowestHide = std::max(slowestHide, Seconds(hiding, hidden));
        ShowWindow(hwnd, SW_SHOWNORMAL);
        PumpPending();
        EXPECT_TRUE(IsWindowVisible(hwnd));
    }
    DestroyWindow(hwnd);
    EXPECT_LT(slowestHide, 1.0);
}
