// COM adapter over a real pty-backed COM port under Wine: the library opens
// one end of a socat pty pair, the simulated adapter with its chip serves the
// other end from a thread of this test.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Kelsup.h"
#include "telvsim/ComResponder.h"
#include "telvsim/Scenario.h"

namespace {

using Frame = std::array<uint8_t, 3>;
using Frames = std::vector<Frame>;

// An unset variable and text that is not a number both give 0, which SetUp rejects as a missing
// port.
unsigned char PortFromEnv(const char* name)
{
    const char* v = std::getenv(name);
    return static_cast<unsigned char>(v ? std::atoi(v) : 0);
}

// Turns frames into text so that a failed comparison is readable: 0x23, 0x80, 0x0B becomes "[23 80
// 0B]".
std::string Show(const Frames& f)
{
    std::string s;
    char t[16];
    for (const Frame& x : f) {
        snprintf(t, sizeof t, "[%02X %02X %02X]", x[0], x[1], x[2]);
        s += t;
    }
    return s;
}

// Holds both ends of the port pair: the library object under test and a thread that serves the
// simulated adapter. From StartChip to StopChip the thread uses the responder, the stop flag, the
// ready event and the lock, so none of them may be replaced or closed in between.
class ComAdapterTest : public ::testing::Test {
protected:
    // Lives as long as the fixture, since one test may start and stop the chip several times with
    // the same lock.
    ComAdapterTest() { InitializeCriticalSection(&m_cs); }
    ~ComAdapterTest() override { DeleteCriticalSection(&m_cs); }

    void SetUp() override
    {
        adapterPort = PortFromEnv("TELV_TEST_COM_ADAPTER");
        chipPort = PortFromEnv("TELV_TEST_COM_CHIP");
        ASSERT_NE(0, adapterPort) << "run through ctest: the com pair fixture provides the ports";
        ASSERT_NE(0, chipPort);
        // The object is created but no port is opened, so tests can also check its behaviour while
        // closed.
        kel = Create_CKelsup_Instance();
        ASSERT_NE(nullptr, kel);
    }

    void TearDown() override
    {
        // Runs even when SetUp stopped at a failed assertion, hence the null check. The library
        // object goes first, while the other end is still being served.
        if (kel) kel->Destroy_CKelsup_Instance();
        StopChip();
    }

    // Starts the simulated adapter on the other end with the given scenario.
    void StartChip(const char* scenario = "com chip=telvan\n")
    {
        telvsim::Scenario sc;
        std::string err;
        // A failed assertion here leaves only StartChip, not the test that called it.
        ASSERT_TRUE(telvsim::ParseScenario(scenario, &sc, &err)) << err;
        m_responder.reset(new telvsim::ComResponder(sc));
        // An earlier StopChip leaves the flag at 1, which would tell the new thread to end, so it
        // is cleared before the thread starts.
        m_stop = 0;
        m_ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_thread = CreateThread(nullptr, 0, &ComAdapterTest::Serve, this, 0, nullptr);
        ASSERT_NE(nullptr, m_thread);
        // A higher priority helps the responder answer within the library's 100 ms read timeout on
        // a busy machine.
        SetThreadPriority(m_thread, THREAD_PRIORITY_HIGHEST);
        // Waiting for the thread as well makes an early exit visible at once: the result is then
        // index 1, not WAIT_OBJECT_0, and the test need not sit out the 10 seconds.
        HANDLE waits[] = {m_ready, m_thread};
        ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, waits, FALSE, 10000)) << "responder port did not open";
    }

    void StopChip()
    {
        // Makes a second call harmless: tests stop the chip themselves and TearDown does it again.
        if (!m_thread) return;
        m_stop = 1;
        // The thread must have ended before its handles are closed, because it still uses the
        // ready event and the responder.
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
        CloseHandle(m_ready);
        m_thread = nullptr;
    }

    void OpenAdapter() { ASSERT_EQ(0u, kel->OpenDevice(adapterPort, CSerial::EBaud9600)); }

    Frames TakeFrames()
    {
        // Copying and clearing under one lock means no frame can be logged between the two steps
        // and get lost. The result holds the frames since the last call.
        EnterCriticalSection(&m_cs);
        Frames f = m_responder->Frames();
        m_responder->ClearLog();
        LeaveCriticalSection(&m_cs);
        return f;
    }

    // Takes no lock; the tests use it after a library call has returned, when no exchange is under
    // way.
    telvsim::SimChip& Chip() { return m_responder->Chip(); }

    CKelsup* kel = nullptr;
    unsigned char adapterPort = 0, chipPort = 0;

private:
    // CreateThread needs a plain function, so the fixture arrives through the parameter. The
    // result of ServeComPort becomes the thread's exit code.
    static DWORD WINAPI Serve(LPVOID p)
    {
        ComAdapterTest* t = static_cast<ComAdapterTest*>(p);
        const std::string port = "COM" + std::to_string(t->chipPort);
        return telvsim::ServeComPort(port.c_str(), t->m_responder.get(), &t->m_stop, &t->m_cs, t->m_ready);
    }

    CRITICAL_SECTION m_cs;
    std::unique_ptr<telvsim::ComResponder> m_responder;
    // Set by StopChip and handed by address to the serving loop, which runs in the other thread.
    volatile long m_stop = 0;
    HANDLE m_ready = nullptr;
    HANDLE m_thread = nullptr;
};

// One row of the frame table: the call to make and the exact frames it must put on the wire.
struct FrameCase {
    const char* name;
    std::function<unsigned long(CKelsup*)> op;
    Frames frames;
};

TEST_F(ComAdapterTest, EveryOperationSendsItsFrames)
{
    StartChip();
    OpenAdapter();
    // Static, so that the lambdas below can use it without a capture.
    static unsigned char list[] = {0x00, 0x30};
    // Each frame is 0x23 followed by the two bytes of an SPI word. Channel 255 adds nothing to the
    // first of them, while channel 2 turns 0x80 into 0x92. Wider writes go out as single bytes,
    // lowest first, at rising addresses: 0xBEEF at 0xFF puts 0xEF there and 0xBE at 0x00, because
    // the address wraps at 8 bits. A 32-bit read takes three frames, one to start it and one for
    // each half.
    const FrameCase cases[] = {
        {"WriteRegister8", [](CKelsup* k) { return k->WriteRegister8(0x0B, 0x20, 255); },
         {{0x23, 0x80, 0x0B}, {0x23, 0xA0, 0x20}}},
        {"WriteRegister16 channel 2, wrapping", [](CKelsup* k) { return k->WriteRegister16(0xFF, 0xBEEF, 2); },
         {{0x23, 0x92, 0xFF}, {0x23, 0xB2, 0xEF}, {0x23, 0x92, 0x00}, {0x23, 0xB2, 0xBE}}},
        {"WriteRegister32 channel 0x15", [](CKelsup* k) { return k->WriteRegister32(0x0C, 0x11223344, 0x15); },
         {{0x23, 0x95, 0x0C}, {0x23, 0xB5, 0x44}, {0x23, 0x95, 0x0D}, {0x23, 0xB5, 0x33},
          {0x23, 0x95, 0x0E}, {0x23, 0xB5, 0x22}, {0x23, 0x95, 0x0F}, {0x23, 0xB5, 0x11}}},
        {"ReadRegister32", [](CKelsup* k) { unsigned long v; return k->ReadRegister32(0x08, &v, 255); },
         {{0x23, 0xC0, 0x08}, {0x23, 0xE0, 0x00}, {0x23, 0x00, 0x00}}},
        {"ReadRegister32 channel 2", [](CKelsup* k) { unsigned long v; return k->ReadRegister32(0x08, &v, 2); },
         {{0x23, 0xD2, 0x08}, {0x23, 0xF2, 0x00}, {0x23, 0x12, 0x00}}},
        {"ReadBurst", [](CKelsup* k) { unsigned long v[2]; return k->ReadBurst(0x24, v, 2, 255); },
         {{0x23, 0xC0, 0x24}, {0x23, 0xE0, 0x00}, {0x23, 0x00, 0x00},
          {0x23, 0xC0, 0x24}, {0x23, 0xE0, 0x00}, {0x23, 0x00, 0x00}}},
        {"ReadListRegister", [](CKelsup* k) { unsigned long v[2]; return k->ReadListRegister(list, 2, v, 255); },
         {{0x23, 0xC0, 0x00}, {0x23, 0xE0, 0x00}, {0x23, 0x00, 0x00},
          {0x23, 0xC0, 0x30}, {0x23, 0xE0, 0x00}, {0x23, 0x00, 0x00}}},
        {"SPI_Zugriff sends the low byte first", [](CKelsup* k) { unsigned short r; return k->SPI_Zugriff(0x00E3, &r); },
         {{0x23, 0xE3, 0x00}}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Discards what came before, so the comparison sees only this operation's frames.
        TakeFrames();
        ASSERT_EQ(0u, c.op(kel));
        EXPECT_EQ(Show(c.frames), Show(TakeFrames()));
    }
}

TEST_F(ComAdapterTest, RepliesDecodeAgainstTheChip)
{
    // With hardware address 3 the chip answers on channel 3 and on 255, but not on 4.
    StartChip("com chip=telvm hwaddr=3\n");
    OpenAdapter();
    unsigned long v = 0;
    ASSERT_EQ(0u, kel->WriteRegister32(0x0C, 0xA1B2C3D4, 3));
    ASSERT_EQ(0u, kel->ReadRegister32(0x0C, &v, 3));
    EXPECT_EQ(0xA1B2C3D4u, v);
    // The pieces fill the register from the bottom: 0x34 at 0x10, 0x12 at 0x11, then 0x56 at 0x12.
    // The top byte was not written and reads 0, which gives 0x00561234.
    ASSERT_EQ(0u, kel->WriteRegister16(0x10, 0x1234, 255));
    ASSERT_EQ(0u, kel->WriteRegister8(0x12, 0x56, 255));
    ASSERT_EQ(0u, kel->ReadRegister32(0x10, &v, 255));
    EXPECT_EQ(0x00561234u, v);

    ASSERT_EQ(0u, kel->ReadRegister32(0x08, &v, 3));
    EXPECT_EQ(6u, (v >> 20) & 0xF) << "TelvM id";
    EXPECT_EQ(Chip().ChipId(), v);
    ASSERT_EQ(0u, kel->ReadRegister32(0x08, &v, 4));
    EXPECT_EQ(0xFFFFFFFFu, v) << "another hardware address: nobody drives the data line";

    // raw words: reply = first byte returned in bits 7-0
    unsigned short r = 0;
    // The low byte is sent first, so 0x08C0 goes out as C0 08: the read command, then the
    // register.
    ASSERT_EQ(0u, kel->SPI_Zugriff(0x08C0, &r));  // start reading register 8
    ASSERT_EQ(0u, kel->SPI_Zugriff(0x00E0, &r));  // bits 15-0 come back
    const unsigned long id = Chip().ChipId();
    // The chip sends bits 15-8 first and they land in the low byte of the reply, so the halves
    // look swapped: an id ending in 0x1234 would give 0x3412.
    EXPECT_EQ(((id & 0xFF) << 8) | ((id >> 8) & 0xFF), r);

    // bursts and lists
    unsigned char regs[] = {0x14, 0x18, 0x30};
    unsigned long out[3] = {0, 0, 0};
    ASSERT_EQ(0u, kel->ReadListRegister(regs, 3, out, 255));
    // Compared with the chip's own registers, so a mix-up in the order of the list would show.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Chip().Peek32(regs[i]), out[i]) << i;
    unsigned long burst[2] = {0, 0};
    ASSERT_EQ(0u, kel->ReadBurst(0x0C, burst, 2, 255));
    // A burst reads the same register again and does not step to the next, so both entries hold
    // the value written to 0x0C above.
    EXPECT_EQ(0xA1B2C3D4u, burst[0]);
    EXPECT_EQ(0xA1B2C3D4u, burst[1]);
}

TEST_F(ComAdapterTest, EepromBytesSurvive)
{
    StartChip();
    OpenAdapter();
    const unsigned char data[] = {0x99, 0x01, 0xFE};
    ASSERT_EQ(0u, kel->WriteRegister8(0x22, 3, 255));
    // One word carries the write command, the address in bits 15-8 and the data in bits 7-0. The
    // first pass sends 0x00040000 + 0x1400 + 0x99 = 0x00041499.
    for (unsigned i = 0; i < sizeof data; ++i)
        ASSERT_EQ(0u, kel->WriteRegister32(0x20, 0x00040000u + ((20 + i) << 8) + data[i], 255));
    ASSERT_EQ(0u, kel->WriteRegister8(0x22, 0, 255));
    for (unsigned i = 0; i < sizeof data; ++i) {
        unsigned long v = 0;
        // The read command uses the same address field, 0x00081400 for byte 20, and the data comes
        // back in bits 7-0 of the same register.
        ASSERT_EQ(0u, kel->WriteRegister32(0x20, 0x00080000u + ((20 + i) << 8), 255));
        ASSERT_EQ(0u, kel->ReadRegister32(0x20, &v, 255));
        EXPECT_EQ(data[i], v & 0xFF);
        // Looking into the chip's memory proves that the byte was stored there and not just echoed
        // by the register.
        EXPECT_EQ(data[i], Chip().Eeprom(static_cast<uint8_t>(20 + i)));
    }
}

TEST_F(ComAdapterTest, PortSettingsAfterOpen)
{
    StartChip();
    OpenAdapter();
    EXPECT_TRUE(kel->IsDeviceOpen());
    const CSerial& s = kel->m_Serial;
    ASSERT_NE(nullptr, s.m_hPort);
    DCB dcb;
    ZeroMemory(&dcb, sizeof dcb);
    // GetCommState expects the structure size to be filled in beforehand.
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(GetCommState(s.m_hPort, &dcb));
    EXPECT_EQ(9600u, dcb.BaudRate);
    EXPECT_EQ(8, dcb.ByteSize);
    EXPECT_EQ(NOPARITY, dcb.Parity);
    EXPECT_EQ(ONESTOPBIT, dcb.StopBits);
    EXPECT_TRUE(dcb.fBinary);
    EXPECT_FALSE(dcb.fParity);
    EXPECT_FALSE(dcb.fOutxCtsFlow);
    EXPECT_FALSE(dcb.fOutxDsrFlow);
    EXPECT_FALSE(dcb.fOutX);
    EXPECT_FALSE(dcb.fInX);
    EXPECT_EQ(0x11, dcb.XonChar);
    EXPECT_EQ(0x13, dcb.XoffChar);
    // (A pty has no modem lines, so Wine cannot report the DTR/RTS control back.)
    COMMTIMEOUTS to;
    ASSERT_TRUE(GetCommTimeouts(s.m_hPort, &to));
    // With interval and multiplier at 0, a read ends after 100 ms at the latest, however many
    // bytes were asked for.
    EXPECT_EQ(0u, to.ReadIntervalTimeout);
    EXPECT_EQ(0u, to.ReadTotalTimeoutMultiplier);
    EXPECT_EQ(100u, to.ReadTotalTimeoutConstant);
    // Both write values at 0 mean that writes have no timeout.
    EXPECT_EQ(0u, to.WriteTotalTimeoutMultiplier);
    EXPECT_EQ(0u, to.WriteTotalTimeoutConstant);
    // what the port object recorded
    EXPECT_EQ(9600u, s.m_dwBaudRate);
    EXPECT_EQ(8, s.m_byDataBits);
    // Zero is NOPARITY here and ONESTOPBIT in the next check, matching the DCB above.
    EXPECT_EQ(0u, s.m_dwParity);
    EXPECT_EQ(0u, s.m_dwStopBits);
    EXPECT_EQ(0u, s.m_dwHandshake);
    EXPECT_EQ(100u, s.m_dwReadTimeout);
    EXPECT_EQ(256u, s.m_dwRxBufferSize);
    EXPECT_EQ(256u, s.m_dwWriteRingCapacity);
    EXPECT_NE(0u, s.m_dwTxQueueSize);
    EXPECT_EQ(static_cast<DWORD>(adapterPort), s.m_dwPort);
    EXPECT_FALSE(s.m_bBuffered);
    EXPECT_EQ(nullptr, s.m_hEventThread) << "no event thread in unbuffered mode";
}

TEST_F(ComAdapterTest, CloseRestoresThePortState)
{
    // Give the port distinctive settings first.
    const std::string path = "\\\\.\\COM" + std::to_string(adapterPort);
    // COM ports are opened without sharing, so this handle has to be closed again before the
    // library can open the port.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h);
    DCB dcb;
    ZeroMemory(&dcb, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(GetCommState(h, &dcb));
    // (A pty keeps 8 data bits without parity whatever is asked, so baud
    // rate, stop bits and the flow-control characters carry the test.)
    dcb.BaudRate = 19200;
    dcb.StopBits = TWOSTOPBITS;
    dcb.XonChar = 0x21;
    dcb.XoffChar = 0x22;
    ASSERT_TRUE(SetCommState(h, &dcb));
    CloseHandle(h);

    StartChip();
    OpenAdapter();
    // OpenDevice must read the old settings before it applies its own, otherwise 9600 would be
    // saved here.
    EXPECT_EQ(19200u, kel->m_Serial.m_dcbSaved.BaudRate) << "the settings before the open are kept";
    DCB during;
    ZeroMemory(&during, sizeof during);
    during.DCBlength = sizeof during;
    ASSERT_TRUE(GetCommState(kel->m_Serial.m_hPort, &during));
    EXPECT_EQ(9600u, during.BaudRate);
    EXPECT_EQ(ONESTOPBIT, during.StopBits);
    // Closing must write the saved settings back while the port is still open, then clear the
    // handle and the port number.
    ASSERT_EQ(0u, kel->CloseDevice());
    EXPECT_FALSE(kel->IsDeviceOpen());
    EXPECT_EQ(nullptr, kel->m_Serial.m_hPort);
    EXPECT_EQ(0u, kel->m_Serial.m_dwPort);

    // An exclusive open succeeds only when the library's handle is really gone.
    h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << "the library let go of the port";
    ZeroMemory(&dcb, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    ASSERT_TRUE(GetCommState(h, &dcb));
    EXPECT_EQ(19200u, dcb.BaudRate);
    EXPECT_EQ(TWOSTOPBITS, dcb.StopBits);
    EXPECT_EQ(0x21, dcb.XonChar);
    EXPECT_EQ(0x22, dcb.XoffChar);
    // back to the line settings the other tests expect
    dcb.BaudRate = 9600;
    dcb.StopBits = ONESTOPBIT;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    SetCommState(h, &dcb);
    CloseHandle(h);
}

TEST_F(ComAdapterTest, OpenAndCloseErrors)
{
    // Closing reports 226 when nothing is open; every failed open below reports 225, whatever the
    // cause.
    EXPECT_EQ(226u, kel->CloseDevice()) << "nothing open";
    EXPECT_EQ(225u, kel->OpenDevice(199, CSerial::EBaud9600)) << "no such port";
    EXPECT_FALSE(kel->IsDeviceOpen());
    // No chip is started in this test: opening sets up the port only and needs no answer from the
    // other end.
    OpenAdapter();
    // The refused second open leaves the first one intact, as the successful CloseDevice further
    // down shows.
    EXPECT_EQ(225u, kel->OpenDevice(adapterPort, CSerial::EBaud9600)) << "already open";
    CKelsup* other = Create_CKelsup_Instance();
    EXPECT_EQ(225u, other->OpenDevice(0, CSerial::EBaud9600)) << "COM0 does not exist";
    EXPECT_FALSE(other->IsDeviceOpen());
    other->Destroy_CKelsup_Instance();
    EXPECT_EQ(0u, kel->CloseDevice());
    EXPECT_EQ(226u, kel->CloseDevice());
    // Returns 1 even though the port has just been closed, so it does not tell whether a device is
    // open.
    EXPECT_EQ(1, kel->IsDeviceConnected());
}

TEST_F(ComAdapterTest, ClosedPortFailsWith229)
{
    // A recognisable pattern, so that a cleared output differs from an untouched one.
    unsigned long v = 0x5A5A5A5A;
    unsigned short r = 0x5A5A;
    unsigned char regs[] = {0x00};
    EXPECT_EQ(229u, kel->WriteRegister8(0, 0, 255));
    EXPECT_EQ(229u, kel->WriteRegister16(0, 0, 255));
    EXPECT_EQ(229u, kel->WriteRegister32(0, 0, 255));
    // Reads fail with the write error as well, because their first step is to send a frame.
    EXPECT_EQ(229u, kel->ReadRegister32(0, &v, 255));
    EXPECT_EQ(0u, v) << "out is cleared before the first frame";
    EXPECT_EQ(229u, kel->ReadBurst(0, &v, 1, 255));
    EXPECT_EQ(229u, kel->ReadListRegister(regs, 1, &v, 255));
    EXPECT_EQ(229u, kel->SPI_Zugriff(0x1234, &r));
    EXPECT_EQ(0, r);
}

TEST_F(ComAdapterTest, EmptyBurstsAndListsFailWith228WithoutTouchingThePort)
{
    StartChip();
    OpenAdapter();
    unsigned long v[1] = {0x5A5A5A5A};
    unsigned char regs[] = {0x00};
    EXPECT_EQ(228u, kel->ReadBurst(0, v, 0, 255));
    // As a signed 32-bit number 0x80000000 is negative, so it is refused just like a count of 0.
    EXPECT_EQ(228u, kel->ReadBurst(0, v, 0x80000000u, 255)) << "count taken as signed";
    EXPECT_EQ(228u, kel->ReadListRegister(regs, 0, v, 255));
    // Unlike ReadRegister32 on a closed port, a refused count leaves the caller's buffer alone.
    EXPECT_EQ(0x5A5A5A5Au, v[0]);
    EXPECT_TRUE(TakeFrames().empty());
}

TEST_F(ComAdapterTest, BadAnswersFailWith228AndStopTheOperation)
{
    struct Case {
        const char* reply;
    } cases[] = {{"bad_header"}, {"short"}, {"none"}, {"late"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        // The fault hits the second frame, so the first succeeds and the write ends there, after 2
        // of the 8 frames a 32-bit write needs.
        const std::string sc = std::string("com chip=telvan\ncom_reply ") + c.reply + " call=2\n";
        StartChip(sc.c_str());
        OpenAdapter();
        EXPECT_EQ(228u, kel->WriteRegister32(0x0C, 0x11223344, 255));
        EXPECT_EQ(2u, TakeFrames().size()) << "no frame after the failed one";
        kel->CloseDevice();
        // StartChip replaces the responder, so the old thread has to be gone before the next case.
        StopChip();
    }
    // A read whose closing word is answered badly keeps bits 15-0 it already has. An answer
    // that comes too late is not taken for the next frame's: the next read is whole and right.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("read, ") + c.reply);
        // The third frame of a read brings bits 31-16. With only that one spoiled, 0xBABE has
        // already arrived and the upper half stays 0.
        const std::string sc = std::string("com chip=telvan\nreg 0x0C 0xCAFEBABE\ncom_reply ") + c.reply + " call=3\n";
        StartChip(sc.c_str());
        OpenAdapter();
        unsigned long v = 0x5A5A5A5A;
        EXPECT_EQ(228u, kel->ReadRegister32(0x0C, &v, 255));
        EXPECT_EQ(0x0000BABEu, v) << "the half already read stays";
        unsigned long again = 0;
        // Frame 4 starts this read. A late answer to frame 3 must be discarded by then, or each
        // reply would be taken for the one after it.
        EXPECT_EQ(0u, kel->ReadRegister32(0x0C, &again, 255)) << "the next exchange starts clean";
        EXPECT_EQ(0xCAFEBABEu, again);
        kel->CloseDevice();
        StopChip();
    }
}

// Work of one reading thread. It only counts wrong results; the test checks the count after the
// thread has ended, so the field needs no lock.
struct ComReader {
    CKelsup* kel;
    unsigned char reg;
    unsigned long expected;
    int wrong = 0;
    static DWORD WINAPI Run(LPVOID p)
    {
        ComReader* r = static_cast<ComReader*>(p);
        for (int i = 0; i < 15; ++i) {
            unsigned long v = 0;
            // A failed call and a wrong value count alike. The two threads expect different
            // patterns, so halves taken from each other's replies would show.
            if (r->kel->ReadRegister32(r->reg, &v, 255) != 0 || v != r->expected) ++r->wrong;
        }
        return 0;
    }
};

TEST_F(ComAdapterTest, RegisterOperationsFromTwoThreadsStayWhole)
{
    StartChip("com chip=telvan\nreg 0x40 0x11111111\nreg 0x44 0x22222222\n");
    OpenAdapter();
    ComReader a{kel, 0x40, 0x11111111};
    ComReader b{kel, 0x44, 0x22222222};
    HANDLE t[2] = {CreateThread(nullptr, 0, &ComReader::Run, &a, 0, nullptr),
                   CreateThread(nullptr, 0, &ComReader::Run, &b, 0, nullptr)};
    ASSERT_NE(nullptr, t[0]);
    ASSERT_NE(nullptr, t[1]);
    // Both threads must be finished before their counters are read, and before a and b go out of
    // scope.
    WaitForMultipleObjects(2, t, TRUE, INFINITE);
    CloseHandle(t[0]);
    CloseHandle(t[1]);
    EXPECT_EQ(0, a.wrong);
    EXPECT_EQ(0, b.wrong);
    const Frames f = TakeFrames();
    // 2 threads with 15 reads of 3 frames each make 90.
    ASSERT_EQ(90u, f.size());
    // Goes through the log one read at a time. If the threads could interleave, a second 0xC0
    // would turn up where 0xE0 or 0x00 belongs.
    for (size_t i = 0; i < f.size(); i += 3) {
        EXPECT_EQ(0xC0, f[i][1]) << "each read's three frames stay together";
        EXPECT_EQ(0xE0, f[i + 1][1]);
        EXPECT_EQ(0x00, f[i + 2][1]);
    }
}

TEST_F(ComAdapterTest, DestroyingTheObjectReleasesThePort)
{
    StartChip();
    OpenAdapter();
    // Destroyed without CloseDevice on purpose: the port can be opened again below only if
    // destruction closed it.
    kel->Destroy_CKelsup_Instance();
    // Assigned back to the fixture's pointer, so TearDown destroys the new object and not the old
    // one a second time.
    kel = Create_CKelsup_Instance();
    OpenAdapter();
    unsigned long v = 0;
    EXPECT_EQ(0u, kel->ReadRegister32(0x08, &v, 255));
    EXPECT_EQ(9u, (v >> 20) & 0xF);
}

// Uses no fixture, since nothing here opens a port.
TEST(ComAdapterLibrary, TextsVersionAndLoadByName)
{
    HMODULE m = LoadLibraryA("Kelsup.dll");
    ASSERT_NE(nullptr, m);
    typedef CKelsup* (*Factory)();
    typedef HRESULT(WINAPI * GetVersion)(DLLVERSIONINFO*);
    // The factory is looked up by its plain name, so the export must stay undecorated.
    Factory create = reinterpret_cast<Factory>(reinterpret_cast<void*>(GetProcAddress(m, "Create_CKelsup_Instance")));
    GetVersion version = reinterpret_cast<GetVersion>(reinterpret_cast<void*>(GetProcAddress(m, "DllGetVersion")));
    ASSERT_NE(nullptr, create);
    ASSERT_NE(nullptr, version);
    DLLVERSIONINFO v;
    ZeroMemory(&v, sizeof v);
    // The caller states the structure size, and DllGetVersion checks it before filling in
    // anything.
    v.cbSize = sizeof v;
    ASSERT_EQ(S_OK, version(&v));
    EXPECT_EQ(1u, v.dwMajorVersion);
    EXPECT_EQ(1u, v.dwMinorVersion);
    EXPECT_EQ(0u, v.dwBuildNumber);
    EXPECT_EQ(1u, v.dwPlatformID);
    // DLLVERSIONINFO has five 4-byte fields, 20 bytes in all, so 24 must be refused.
    v.cbSize = 24;
    EXPECT_EQ(E_INVALIDARG, version(&v));
    DLLVERSIONINFO linked;
    ZeroMemory(&linked, sizeof linked);
    linked.cbSize = sizeof linked;
    ASSERT_EQ(S_OK, DllGetVersion(&linked)) << "the import library binds the same export";
    EXPECT_EQ(1u, linked.dwMinorVersion);

    CKelsup* k = create();
    ASSERT_NE(nullptr, k);
    struct Case {
        unsigned long code;
        const char* text;  // null: buffer left as it was
    } cases[] = {
        {0, "No error\r\n"},
        {225, "No device with the specified device name found.\r\n"},
        {226, "No device open.\r\n"},
        {227, "Invalid Parameter.\r\n"},
        {228, "Error while reading data.\r\n"},
        {229, "Error while writing data.\r\n"},
        {3, nullptr},
        {192, nullptr},
    };
    for (const Case& c : cases) {
        char buf[96];
        // The fill shows whether the call wrote anything; the terminator in the last byte keeps
        // the string comparison inside the buffer.
        memset(buf, '?', sizeof buf);
        buf[sizeof buf - 1] = '\0';
        k->GetErrorDescription(c.code, buf, sizeof buf);
        if (c.text) EXPECT_STREQ(c.text, buf) << c.code;
        else EXPECT_EQ('?', buf[0]) << c.code;
        // Codes without a text leave the buffer alone at full size, so the size checks below do
        // not apply to them.
        if (!c.text) continue;
        // The length without the terminator is one byte too small: "No error" with its line end
        // has 10 characters and needs 11 bytes. The text is then left out entirely, not cut.
        const unsigned long len = static_cast<unsigned long>(strlen(c.text));
        memset(buf, '?', sizeof buf);
        k->GetErrorDescription(c.code, buf, len);
        EXPECT_EQ('\0', buf[0]) << "too small: empty text";
        memset(buf, '?', sizeof buf);
        k->GetErrorDescription(c.code, buf, 0);
        EXPECT_EQ('?', buf[0]) << "size 0 writes nothing";
    }
    // The object goes before the module is released, because its code lives in that module.
    k->Destroy_CKelsup_Instance();
    FreeLibrary(m);
}

}  // namespace
