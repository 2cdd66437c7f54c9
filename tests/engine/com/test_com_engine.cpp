// The engine over the COM adapter: Kelsup on one end of a pty pair, the
// simulated adapter with its chip served in this process on the other end.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "EngineApp.h"
#include "../EngineTestUtil.h"
#include "TelvDocEngine.h"
#include "TelvModell.h"
#include "telvsim/ComResponder.h"
#include "telvsim/Scenario.h"

namespace
{
// A missing variable or a text that is no number gives 0, which SetUp refuses as a port.
unsigned char PortFromEnv(const char* name)
{
    const char* v = std::getenv(name);
    return static_cast<unsigned char>(v ? std::atoi(v) : 0);
}

// Handles the thread's messages between checks, so work that reports back by message can finish
// while the test waits. The condition is checked before the time, and the unsigned difference
// stays right when the tick count wraps.
bool WaitFor(const std::function<bool()>& done, DWORD failsafeMs = 60000)
{
    const DWORD start = ::GetTickCount();
    for (;;)
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        if (done())
            return true;
        if (::GetTickCount() - start > failsafeMs)
            return false;
        ::Sleep(1);
    }
}

class ComEngineTest : public ::testing::Test
{
protected:
    // The lock lives from constructor to destructor and so outlasts TearDown, where the serving
    // thread that uses it is stopped.
    ComEngineTest() { ::InitializeCriticalSection(&m_cs); }
    ~ComEngineTest() override { ::DeleteCriticalSection(&m_cs); }

    void SetUp() override
    {
        adapterPort = PortFromEnv("TELV_TEST_COM_ADAPTER");
        chipPort = PortFromEnv("TELV_TEST_COM_CHIP");
        ASSERT_NE(0, adapterPort) << "run through ctest: the pty pair fixture provides the ports";
        ASSERT_NE(0, chipPort);
        ASSERT_EQ(0u, LoadAdapterLibraries());
        g_TelvModell.m_nInterfaceType = TELV_INTERFACE_COM;
        g_TelvModell.m_bySpiHwa = 255;
        g_TelvModell.m_byComPort = adapterPort;
    }

    void TearDown() override
    {
        // The adapter is closed while the chip is still being served; the serving thread is
        // stopped last. This also runs after a failed SetUp, when there may be no thread at all.
        if (IsAdapterOpen())
            CloseAdapter();
        g_TelvModell.FreeDeviceList();
        StopChip();
    }

    void StartChip(const char* scenario)
    {
        telvsim::Scenario sc;
        std::string err;
        ASSERT_TRUE(telvsim::ParseScenario(scenario, &sc, &err)) << err;
        // The responder has to exist before the thread starts, because Serve hands it on at once.
        m_responder.reset(new telvsim::ComResponder(sc));
        m_stop = 0;
        m_ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_thread = ::CreateThread(nullptr, 0, &ComEngineTest::Serve, this, 0, nullptr);
        ASSERT_NE(nullptr, m_thread);
        ::SetThreadPriority(m_thread, THREAD_PRIORITY_HIGHEST);
        // Waiting on the thread too makes a responder that ends early fail the test at once
        // instead of after 10 s: the wait then returns WAIT_OBJECT_0 + 1.
        HANDLE waits[] = {m_ready, m_thread};
        ASSERT_EQ(WAIT_OBJECT_0, ::WaitForMultipleObjects(2, waits, FALSE, 10000)) << "responder port did not open";
    }

    void StopChip()
    {
        if (!m_thread)
            return;
        // The thread is asked to stop and then waited for without limit, so the handles and the
        // responder are not released under it. Clearing m_thread makes a second call do nothing.
        m_stop = 1;
        ::WaitForSingleObject(m_thread, INFINITE);
        ::CloseHandle(m_thread);
        ::CloseHandle(m_ready);
        m_thread = nullptr;
    }

    // Selection and open as the device dialog does it for the COM interface.
    void OpenComAdapter()
    {
        ASSERT_EQ(0u, CreateAdapterDeviceList());
        ASSERT_EQ(1, SelectAdapter(0));
        ASSERT_EQ(0u, g_TelvModell.m_pKelsup->OpenDevice(g_TelvModell.m_byComPort, CSerial::EBaud9600));
        ASSERT_TRUE(IsAdapterOpen());
    }

    unsigned char ChipEeprom(unsigned char addr)
    {
        ::EnterCriticalSection(&m_cs);
        // The serving thread was given the same lock, so the byte is read under it.
        const unsigned char v = m_responder->Chip().Eeprom(addr);
        ::LeaveCriticalSection(&m_cs);
        return v;
    }

    unsigned char adapterPort = 0, chipPort = 0;

private:
    // CreateThread takes a plain function, so the fixture comes in through the void pointer. The
    // return value of ServeComPort becomes the thread's exit code.
    static DWORD WINAPI Serve(LPVOID p)
    {
        ComEngineTest* t = static_cast<ComEngineTest*>(p);
        const std::string port = "COM" + std::to_string(t->chipPort);
        return telvsim::ServeComPort(port.c_str(), t->m_responder.get(), &t->m_stop, &t->m_cs, t->m_ready);
    }

    CRITICAL_SECTION m_cs;
    std::unique_ptr<telvsim::ComResponder> m_responder;
    volatile long m_stop = 0;
    HANDLE m_ready = nullptr;
    HANDLE m_thread = nullptr;
};
}

TEST_F(ComEngineTest, ChipTypeAndEepromThroughKelsup)
{
    StartChip("com chip=telvm\neeprom 0 0x99\n");
    OpenComAdapter();
    EXPECT_EQ(2, ProbeChipType());

    const unsigned char image[4] = {0x48, 0x10, 0x77, 0x3F};
    ASSERT_EQ(0u, WriteEeprom(TELV_EEPROM_IMAGE_ADDRESS, 4, image));
    // The bytes are looked up in the chip itself, at addresses 12 to 15, so a write and a read
    // that share a wrong address cannot hide each other.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(image[i], ChipEeprom(static_cast<unsigned char>(12 + i)));
    unsigned char back[4] = {0};
    ASSERT_EQ(0u, ReadEeprom(4, back));
    EXPECT_EQ(0, std::memcmp(image, back, 4));
    unsigned char id = 0;
    ASSERT_EQ(0u, ReadEeprom(0, 1, &id));
    EXPECT_EQ(0x99, id);

    EXPECT_EQ(0u, CloseAdapter());
    EXPECT_FALSE(IsAdapterOpen());
}

TEST_F(ComEngineTest, MeasuringTicksAppendRecordsReadThroughKelsup)
{
    // The expected values further down come from register 0x28: the upper half 0x8001 must read as
    // -1, not as -32767, and the lower half as 2.
    StartChip("com chip=telvan\nreg 0x28 0x80010002\n");
    OpenComAdapter();
    CTempFolder folder;
    theApp.BuildTables();
    theApp.m_nChipType = 1;
    theApp.m_bMeasuring = 1;
    theApp.m_Options.nMaxSampleCount = 3;     // three records per tick
    theApp.m_Options.strStreamDirectory = folder.Path().c_str();
    {
        CTelvDocEngine doc;
        doc.OpenStreamFile();
        doc.m_nMeasureTimerId = TELV_TIMER_MEASURE;
        for (int k = 1; k <= 3; ++k)
        {
            // The tick is called by hand with the id stored above, so the test sets the pace and
            // not a running timer.
            doc.OnAcquisitionTimer(TELV_TIMER_MEASURE);
            // Each pass is waited for before the next tick, so the status checked below belongs to
            // this pass.
            ASSERT_TRUE(WaitFor([&] { return doc.m_nAcquisitionPasses >= k; }));
            EXPECT_EQ(0, doc.m_dwLastAcquisitionStatus);
        }
        // Three passes of three records make 9, yet 3 are held, the same number as
        // nMaxSampleCount.
        EXPECT_EQ(3, theApp.m_StreamFile.GetHeldCount());
        _STRUCT_FPGAVALUES latest;
        theApp.GetLatestRawRecord(&latest);
        EXPECT_EQ(-1, latest.nSinCorr);
        EXPECT_EQ(2, latest.nCosCorr);
        // The thread is stopped before the document goes out of scope and before the stream file
        // is closed.
        doc.StopAcquisitionThread();
    }
    theApp.m_StreamFile.Close();
    // theApp is shared by the tests of this program, so the measuring flag and the chip type are
    // put back.
    theApp.m_bMeasuring = 0;
    theApp.m_nChipType = 0;
}
