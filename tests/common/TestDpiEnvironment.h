// The screen resolution a test program runs at. The holder measures the screen once per
// process, so programs whose cases depend on it are started again by ctest with
// TELV_TEST_DPI ("120", "144" or "120x96", horizontal by vertical); the resolution is
// given to the holder before the first test, before any paint manager exists.
#pragma once

#include "ExtPaintManagerHolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

class TestDpiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        int x = 0, y = 0;
        if (Requested(x, y))
            g_PaintManagerHolder.SetScreenDpi(x, y);
    }
    // The resolution asked for by TELV_TEST_DPI; false (and 96 by 96) without one.
    static bool Requested(int& nDpiX, int& nDpiY)
    {
        nDpiX = nDpiY = 96;
        const char* str = std::getenv("TELV_TEST_DPI");
        if (str == nullptr || *str == '\0')
            return false;
        int x = 0, y = 0;
        const int n = std::sscanf(str, "%dx%d", &x, &y);
        if (n < 1 || x <= 0)
            return false;
        nDpiX = x;
        nDpiY = n == 2 && y > 0 ? y : x;
        return true;
    }
    static int RequestedX()
    {
        int x, y;
        Requested(x, y);
        return x;
    }
    static int RequestedY()
    {
        int x, y;
        Requested(x, y);
        return y;
    }
};

inline const ::testing::Environment* const g_pTestDpiEnvironment =
    ::testing::AddGlobalTestEnvironment(new TestDpiEnvironment);
