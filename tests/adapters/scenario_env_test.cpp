// The stand-in driver takes its scenario from TELV_SIM_SCENARIO when it first
// runs in a process. ctest runs this program once per case with the variable
// set, and TELV_TEST_EXPECT_SERIALS naming the serial numbers the list must show.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "QUORVEL.h"

TEST(ScenarioFromEnvironment, DeviceListFollowsTheNamedScenario)
{
    const char* expected = std::getenv("TELV_TEST_EXPECT_SERIALS");
    ASSERT_NE(nullptr, expected) << "run through ctest";
    CQUORVEL* q = CQUORVEL_CreateInstance();
    _QUORVEL_DEVLIST list = {0, nullptr};
    ASSERT_EQ(0u, q->CreateFTDIDeviceList(&list));
    std::string serials;
    for (DWORD i = 0; i < list.dwNumDevs; ++i) serials += std::string(i ? "," : "") + list.pDevInfo[i].SerialNumber;
    EXPECT_EQ(expected, serials);
    if (list.dwNumDevs > 0) {
        // The first device works, whatever scenario it came from.
        ASSERT_EQ(0u, q->OpenBySN(list.pDevInfo[0].SerialNumber, &list, 5, 8));
        unsigned long id = 0;
        ASSERT_EQ(0u, q->ReadRegister32(0x08, &id, 255, 0));
        const unsigned long kind = (id >> 20) & 0xF;
        EXPECT_TRUE(kind == 9 || kind == 6) << std::hex << id;
        EXPECT_EQ(0u, q->CloseDevice());
    }
    q->DeleteFTDIDevicesList(&list);
    q->DestroyInstance();
}
