// The set-up of the tests that skin real frames: the cursor out of the way, the resolution
// the program runs at (96 DPI unless ctest asks for another), and the installed theme put
// back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "ThemesOfficeTestSupport.h"
#include "nc_test_util.h"

class OfficeRealFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { ::SetCursorPos(1200, 1000); }
    void TearDown() override { PumpPending(); }
    InstalledThemeScope m_restore;
    HolderDpiScope m_dpi{ TestDpiEnvironment::RequestedX(), TestDpiEnvironment::RequestedY() };
};
