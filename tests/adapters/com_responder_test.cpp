// telvsim-com.exe, the stand-alone simulated COM adapter, answering the COM
// adapter library on the other end of the pty pair (default scenario).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Kelsup.h"

TEST(StandaloneComResponder, AnswersTheLibraryAndStopsOnItsEvent)
{
    const char* a = std::getenv("TELV_TEST_COM_ADAPTER");
    const char* b = std::getenv("TELV_TEST_COM_CHIP");
    ASSERT_TRUE(a && b) << "run through ctest";
    CKelsup* kel = Create_CKelsup_Instance();
    ASSERT_EQ(0u, kel->OpenDevice(static_cast<unsigned char>(std::atoi(a)), CSerial::EBaud9600));
    // The responder starts alongside this program: give it up to 20 s to answer.
    unsigned long id = 0, st = 1;
    for (int i = 0; i < 200 && st != 0; ++i) {
        st = kel->ReadRegister32(0x08, &id, 255);
        if (st != 0) Sleep(100);
    }
    ASSERT_EQ(0u, st) << "no answer from telvsim-com";
    EXPECT_EQ(9u, (id >> 20) & 0xF) << "default scenario: a Telvan chip";
    ASSERT_EQ(0u, kel->WriteRegister32(0x0C, 0x0BADF00D, 255));
    unsigned long v = 0;
    ASSERT_EQ(0u, kel->ReadRegister32(0x0C, &v, 255));
    EXPECT_EQ(0x0BADF00Du, v);
    unsigned long regs[2];
    unsigned char list[] = {0x00, 0x00};
    ASSERT_EQ(0u, kel->ReadListRegister(list, 2, regs, 255));
    EXPECT_GT(static_cast<long>(regs[1]) >> 2, static_cast<long>(regs[0]) >> 2) << "the generator runs";
    kel->Destroy_CKelsup_Instance();

    const std::string name = std::string("telvsim-com-stop-COM") + b;
    HANDLE stop = OpenEventA(EVENT_MODIFY_STATE, FALSE, name.c_str());
    ASSERT_NE(nullptr, stop) << name;
    SetEvent(stop);
    CloseHandle(stop);
}
