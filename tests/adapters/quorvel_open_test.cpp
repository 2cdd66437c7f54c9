// USB adapter: device list, search, open with its driver call order and
// set-up stream, the synchronisation, close, texts and version.
#include "quorvel_helpers.h"

#include <functional>

namespace {

// Drives the adapter from device list through search, open and synchronisation to close, and
// judges it by returned status, object state and the exact driver calls logged. A scenario text
// defines the simulated devices and their faults before the adapter object is created; the list
// built from it then feeds search and open. The fixture clears the log once the list is built, so
// call comparisons start at FT_Open. Tests that run several scenarios in a loop must destroy the
// object and null the pointer before the next round. The closing tests cover error texts, the
// version export and copied objects without the fixture.
const char* kTwoDevices =
    "device type=6 serial=FT7A desc=\"RUDIX - USB to SPI A\"\n"
    "device type=6 serial=FT7B desc=\"RUDIX - USB to SPI B\" chip=none\n"
    "device type=5 serial=R232 desc=\"FT232R USB UART\"\n";

// These 16 calls are common to the device types that can be opened. The set-up write and the final
// FT_Purge(3) are missing because the length of that write depends on the type. Positions count: a
// fault in the second FT_SetBitMode stops the open after 9 calls, the ninth entry here.
const std::vector<std::string> kOpenCalls = {
    "FT_Open(0)", "FT_ResetDevice()", "FT_Purge(3)", "FT_SetLatencyTimer(1)", "FT_SetTimeouts(500,500)",
    "FT_SetUSBParameters(65536,65536)", "FT_SetFlowControl(256,0,0)", "FT_SetBitMode(255,0)",
    "FT_SetBitMode(255,2)",
    // synchronisation: loop-back on, bad command AB, its answer, loop-back off
    "FT_Write(1)", "FT_GetQueueStatus()", "FT_Write(1)", "FT_GetQueueStatus()", "FT_Read(2)", "FT_Write(1)",
    "FT_GetQueueStatus()",
};

class UsbOpenTest : public UsbAdapterTest {};

TEST_F(UsbOpenTest, DeviceListCarriesTheDriverRecords)
{
    SetUpWith(kTwoDevices, false);
    ASSERT_EQ(3u, list.dwNumDevs);
    ASSERT_NE(nullptr, list.pDevInfo);
    EXPECT_STREQ("FT7A", list.pDevInfo[0].SerialNumber);
    EXPECT_STREQ("RUDIX - USB to SPI B", list.pDevInfo[1].Description);
    EXPECT_EQ(5u, list.pDevInfo[2].Type);
    EXPECT_EQ(nullptr, list.pDevInfo[0].ftHandle);

    // TearDown frees this list a second time, so the free has to leave a zero count and a null
    // pointer behind.
    dev->DeleteFTDIDevicesList(&list);
    EXPECT_EQ(0u, list.dwNumDevs);
    EXPECT_EQ(nullptr, list.pDevInfo);
}

TEST_F(UsbOpenTest, DeviceListFailuresAndEmptySet)
{
    // The count depends on where the failure happens. If FT_CreateDeviceInfoList fails, no count
    // is known and 0 is stored; if FT_GetDeviceInfoList fails, the count of 1 already obtained
    // stays although there are no records. Code that loops over dwNumDevs must therefore look at
    // the status or the pointer first.
    struct Case {
        const char* scenario;
        unsigned long status;
        DWORD count;
    } cases[] = {
        {"", 0, 0},
        {"device type=8 serial=A desc=x\nfail FT_CreateDeviceInfoList status=4\n", 4, 0},
        {"device type=8 serial=A desc=x\nfail FT_GetDeviceInfoList status=19\n", 19, 1},
        // a count no memory can hold: the records cannot be allocated
        {"device type=8 serial=A desc=x\nreport_count 0x7FFFFFFF\n", 192, 0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        LoadScenario(c.scenario);
        CQUORVEL* q = CQUORVEL_CreateInstance();
        // The list starts with the count 99 and an invalid pointer, so a field that the call
        // forgets to set shows up in the checks below.
        _QUORVEL_DEVLIST l = {99, reinterpret_cast<FT_DEVICE_LIST_INFO_NODE*>(1)};
        EXPECT_EQ(c.status, q->CreateFTDIDeviceList(&l));
        EXPECT_EQ(nullptr, l.pDevInfo);
        EXPECT_EQ(c.count, l.dwNumDevs);
        q->DestroyInstance();
    }
}

TEST_F(UsbOpenTest, SearchFindsFirstMatchingSerialAndRefusesTypesWithoutMpsse)
{
    SetUpWith("device type=5 serial=DUP desc=x\n"
              "device type=8 serial=DUP desc=y\n"
              "device type=4 serial=C2232 desc=z\n"
              "device type=7 serial=Q4232 desc=w\n",
              false);
    // Results of 0 and above are list indexes, -1 means no match and -2 a match on a type without
    // MPSSE. DUP gives -2 although entry 1 has the same serial and a usable type: the first match
    // ends the search. Q423 gives -1 because a prefix of Q4232 is not a match.
    struct Case {
        const char* serial;
        int index;
    } cases[] = {{"DUP", -2}, {"C2232", 2}, {"Q4232", 3}, {"Q423", -1}, {"", -1}, {"NONE", -1}};
    for (const Case& c : cases) {
        char s[32];
        lstrcpynA(s, c.serial, sizeof s);
        EXPECT_EQ(c.index, dev->SearchFTDIDevice(s, &list)) << c.serial;
    }
    _QUORVEL_DEVLIST empty = {0, nullptr};
    char s[] = "DUP";
    EXPECT_EQ(-1, dev->SearchFTDIDevice(s, &empty));
}

TEST_F(UsbOpenTest, OpenCallOrderAndSetUpStreamByDeviceType)
{
    // Type 4 gets 9 set-up bytes, the others 12, because 8A 97 8D is sent to the later types
    // alone. The remaining bytes come from the arguments: the divisor 0x0105 goes out low byte
    // first as 05 01, the low pins 0x08 become 0x0E with 0x06 added, and the high pins 0x00 become
    // 0x08.
    struct Case {
        unsigned type;
        Bytes setup;
    } cases[] = {
        {4, {0x86, 0x05, 0x01, 0x80, 0x0E, 0xFB, 0x82, 0x08, 0xFF}},
        {6, {0x8A, 0x97, 0x8D, 0x86, 0x05, 0x01, 0x80, 0x0E, 0xFB, 0x82, 0x08, 0xFF}},
        {7, {0x8A, 0x97, 0x8D, 0x86, 0x05, 0x01, 0x80, 0x0E, 0xFB, 0x82, 0x08, 0xFF}},
        {8, {0x8A, 0x97, 0x8D, 0x86, 0x05, 0x01, 0x80, 0x0E, 0xFB, 0x82, 0x08, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string sc = "device type=" + std::to_string(c.type) + " serial=S1 desc=d\n";
        SetUpWith(sc.c_str(), false);
        char serial[] = "S1";
        ASSERT_EQ(0u, dev->OpenBySN(serial, &list, 0x0105, 0x08));
        EXPECT_TRUE(dev->IsDeviceOpen());
        std::vector<std::string> calls = kOpenCalls;
        calls.push_back("FT_Write(" + std::to_string(c.setup.size()) + ")");
        calls.push_back("FT_Purge(3)");
        EXPECT_EQ(calls, CallLog());
        // Three one-byte writes belong to the synchronisation: loop-back on, the bad command and
        // loop-back off. The set-up stream is the fourth, which is why fault scenarios that should
        // spare the open begin at write 5.
        ASSERT_EQ(4u, TelvSim_WriteCount());
        EXPECT_EQ(Bytes{0x84}, WriteAt(0));
        EXPECT_EQ(Bytes{0xAB}, WriteAt(1));
        EXPECT_EQ(Bytes{0x85}, WriteAt(2));
        EXPECT_EQ(Hex(c.setup), Hex(WriteAt(3)));
        TearDown();
        // Without this the fixture's own TearDown would destroy the last round's object a second
        // time.
        dev = nullptr;
    }
}

TEST_F(UsbOpenTest, LowPinsAndHighPinsShapeTheSetUpStream)
{
    SetUpWith("device type=8 serial=S1 desc=d\n", false);
    // The value has to survive until the open, where it forms the high-port byte: 0x21 | 0x08 =
    // 0x29. The low pins come from the open's last argument instead: 0x40 | 0x06 = 0x46.
    dev->SetOutputPins(0x21);  // no device yet: stored, the write goes to a null handle
    EXPECT_EQ(0x21, dev->GetOutputPins());
    TelvSim_ClearLog();
    char serial[] = "S1";
    ASSERT_EQ(0u, dev->OpenBySN(serial, &list, 0xFFFF, 0x40));
    EXPECT_EQ(Hex(Bytes{0x8A, 0x97, 0x8D, 0x86, 0xFF, 0xFF, 0x80, 0x46, 0xFB, 0x82, 0x29, 0xFF}), Hex(LastWrite()));
}

// Separates refusals made by the adapter itself from driver errors: the empty log proves that they
// are decided from the list and the open state alone.
TEST_F(UsbOpenTest, OpenRefusals)
{
    SetUpWith(kTwoDevices, false);
    char unknown[] = "NOPE", noMpsse[] = "R232", a[] = "FT7A", b[] = "FT7B";
    EXPECT_EQ(194u, dev->OpenBySN(unknown, &list, 5, 8));
    EXPECT_EQ(196u, dev->OpenBySN(noMpsse, &list, 5, 8));
    EXPECT_TRUE(CallLog().empty()) << "nothing may reach the driver";
    ASSERT_EQ(0u, dev->OpenBySN(a, &list, 5, 8));
    TelvSim_ClearLog();
    // FT7B is a valid entry that could be opened by itself, so 193 can come only from the device
    // already held.
    EXPECT_EQ(193u, dev->OpenBySN(b, &list, 5, 8));
    EXPECT_EQ(194u, dev->OpenBySN(unknown, &list, 5, 8)) << "the search decides before the open state";
    EXPECT_TRUE(CallLog().empty());
}

TEST_F(UsbOpenTest, DriverOpenFailureGives195AndLeavesNoDevice)
{
    SetUpWith("device type=8 serial=S1 desc=d\nfail FT_Open status=3\n", false);
    char serial[] = "S1";
    EXPECT_EQ(195u, dev->OpenBySN(serial, &list, 5, 8));
    EXPECT_FALSE(dev->IsDeviceOpen());
    // CloseDevice answers 195 when nothing is open, so this second check confirms that the failed
    // FT_Open left no handle behind.
    EXPECT_EQ(195u, dev->CloseDevice());
}

TEST_F(UsbOpenTest, FailingSetUpStepStopsAndPassesTheDriverStatus)
{
    struct Case {
        const char* fault;
        // Counts into kOpenCalls followed by the set-up write (17) and the last purge (18). Where
        // a function occurs more than once, call= picks the occurrence: FT_Purge is call 3 the
        // first time and call 18 the second. A new step in the open shifts the numbers after it.
        size_t callsMade;  // calls up to and including the failing one
    } cases[] = {
        {"fail FT_ResetDevice status=4", 2},
        {"fail FT_Purge status=4 call=1", 3},
        {"fail FT_SetLatencyTimer status=4", 4},
        {"fail FT_SetTimeouts status=4", 5},
        {"fail FT_SetUSBParameters status=4", 6},
        {"fail FT_SetFlowControl status=4", 7},
        {"fail FT_SetBitMode status=4 call=1", 8},
        {"fail FT_SetBitMode status=4 call=2", 9},
        {"fail FT_Write status=4 call=1", 10},
        {"fail FT_GetQueueStatus status=4 call=1", 11},
        {"fail FT_Write status=4 call=2", 12},
        {"fail FT_GetQueueStatus status=4 call=2", 13},
        {"fail FT_Read status=4 call=1", 14},
        {"fail FT_Write status=4 call=3", 15},
        {"fail FT_GetQueueStatus status=4 call=3", 16},
        {"fail FT_Write status=4 call=4", 17},
        {"fail FT_Purge status=4 call=2", 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        const std::string sc = std::string("device type=8 serial=S1 desc=d\n") + c.fault + "\n";
        SetUpWith(sc.c_str(), false);
        char serial[] = "S1";
        EXPECT_EQ(4u, dev->OpenBySN(serial, &list, 5, 8));
        EXPECT_EQ(c.callsMade, CallLog().size());
        EXPECT_TRUE(dev->IsDeviceOpen()) << "a failed set-up leaves the device open";
        TelvSim_ClearLog();
        // After a failed set-up the caller still has to close. The close sequence is the same
        // whichever step failed: bit mode reset, device reset, then the handle.
        EXPECT_EQ(0u, dev->CloseDevice());
        EXPECT_EQ((std::vector<std::string>{"FT_SetBitMode(255,0)", "FT_ResetDevice()", "FT_Close()"}), CallLog());
        TearDown();
        dev = nullptr;
    }
}

TEST_F(UsbOpenTest, SynchronisationWithoutTheEnginesAnswerFails)
{
    // silent: no answer at all; garbled: bytes without the pair FA AB;
    // stale: bytes waiting already after loop-back on.
    for (const char* sync : {"silent", "garbled", "stale"}) {
        SCOPED_TRACE(sync);
        const std::string sc = std::string("device type=8 serial=S1 desc=d sync=") + sync + "\n";
        SetUpWith(sc.c_str(), false);
        char serial[] = "S1";
        EXPECT_EQ(197u, dev->OpenBySN(serial, &list, 5, 8));
        // For type 8 the set-up stream is 12 bytes long, so FT_Write(12) identifies it among the
        // one-byte synchronisation writes.
        for (const std::string& call : CallLog()) EXPECT_NE("FT_Write(12)", call) << "no set-up after a failed sync";
        TearDown();
        dev = nullptr;
    }
}

TEST_F(UsbOpenTest, FullTwoChipSessionEndsClosed)
{
    SetUpWith(kTwoDevices, true);
    EXPECT_EQ(0u, dev->CloseDevice());
    EXPECT_FALSE(dev->IsDeviceOpen());
    EXPECT_EQ(195u, dev->CloseDevice());
    EXPECT_EQ(0x08, dev->m_ucLowOutput) << "pin bytes survive the close";
    // The same object opens again, and a destroyed object closes its device.
    char a[] = "FT7A";
    ASSERT_EQ(0u, dev->OpenBySN(a, &list, 5, 8));
    TelvSim_ClearLog();
    // The list is freed through the object, so this has to come before DestroyInstance. Nulling
    // the pointer afterwards keeps TearDown from using the destroyed object.
    dev->DeleteFTDIDevicesList(&list);
    dev->DestroyInstance();
    dev = nullptr;
    const std::vector<std::string> log = CallLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ("FT_Close()", log.back());
}

TEST(UsbTexts, ErrorDescriptions)
{
    CQUORVEL* q = CQUORVEL_CreateInstance();
    // Codes 192 to 197 are the adapter's own and have fixed texts. Other non-zero codes are
    // printed in hex with at least two digits: 3 becomes 0x03, 225 becomes 0xE1 and 0x1234 keeps
    // its four.
    struct Case {
        unsigned long code;
        const char* text;
    } cases[] = {
        {0, "No error\r\n"},
        {192, "Error while creating device List.\r\n"},
        {193, "Device already open.\r\n"},
        {194, "No device with the specified device name found.\r\n"},
        {195, "No device open.\r\n"},
        {196, "Device Mode MPSSE not supportet\r\n"},
        {197, "Device-Mode MPSSE cannot be activated\r\n"},
        {3, "Internal driver Error 0x03.\r\n"},
        {225, "Internal driver Error 0xE1.\r\n"},
        {0x1234, "Internal driver Error 0x1234.\r\n"},
    };
    for (const Case& c : cases) {
        char buf[128];
        memset(buf, '?', sizeof buf);
        q->GetErrorDescription(c.code, buf, sizeof buf);
        EXPECT_STREQ(c.text, buf) << c.code;
        // exactly fitting, one byte short, and no buffer at all
        const unsigned long len = static_cast<unsigned long>(strlen(c.text));
        memset(buf, '?', sizeof buf);
        q->GetErrorDescription(c.code, buf, len + 1);
        EXPECT_STREQ(c.text, buf);
        memset(buf, '?', sizeof buf);
        // The size counts the terminator, so len is one byte short. The result is then an empty
        // string, not a truncated text.
        q->GetErrorDescription(c.code, buf, len);
        EXPECT_EQ('\0', buf[0]);
        memset(buf, '?', sizeof buf);
        q->GetErrorDescription(c.code, buf, 0);
        EXPECT_EQ('?', buf[0]) << "size 0 writes nothing";
    }
    q->DestroyInstance();
}

TEST(UsbLibrary, LoadsByNameWithFactoryAndVersion)
{
    HMODULE m = LoadLibraryA("quorvellib.dll");
    ASSERT_NE(nullptr, m);
    typedef CQUORVEL* (*Factory)();
    typedef HRESULT(WINAPI * GetVersion)(DLLVERSIONINFO*);
    // GetProcAddress returns a generic function pointer; the step through void* allows the cast to
    // the real signature. Both typedefs have to match the exports, since nothing checks them at
    // run time.
    Factory create = reinterpret_cast<Factory>(reinterpret_cast<void*>(GetProcAddress(m, "CQUORVEL_CreateInstance")));
    GetVersion version = reinterpret_cast<GetVersion>(reinterpret_cast<void*>(GetProcAddress(m, "CQUORVEL_DllGetVersion")));
    ASSERT_NE(nullptr, create);
    ASSERT_NE(nullptr, version);
    CQUORVEL* q = create();
    ASSERT_NE(nullptr, q);
    EXPECT_FALSE(q->IsDeviceOpen());
    EXPECT_EQ(0x08, q->m_ucLowOutput);
    EXPECT_EQ(0x00, q->GetOutputPins());
    q->DestroyInstance();

    DLLVERSIONINFO v;
    memset(&v, 0, sizeof v);
    v.cbSize = sizeof v;
    ASSERT_EQ(S_OK, version(&v));
    EXPECT_EQ(1u, v.dwMajorVersion);
    EXPECT_EQ(2u, v.dwMinorVersion);
    EXPECT_EQ(5u, v.dwBuildNumber);
    EXPECT_EQ(1u, v.dwPlatformID);
    // DLLVERSIONINFO has five DWORDs, 20 bytes in all, so 24 is a size the export must refuse.
    v.cbSize = 24;
    EXPECT_EQ(E_INVALIDARG, version(&v));
    // the import library binds the same export
    DLLVERSIONINFO linked;
    memset(&linked, 0, sizeof linked);
    linked.cbSize = sizeof linked;
    ASSERT_EQ(S_OK, CQUORVEL_DllGetVersion(&linked));
    EXPECT_EQ(5u, linked.dwBuildNumber);
    FreeLibrary(m);
}

TEST(UsbLibrary, CopiesNeverShareTheDevice)
{
    LoadScenario("device type=8 serial=S1 desc=d\n");
    CQUORVEL* q = CQUORVEL_CreateInstance();
    _QUORVEL_DEVLIST l = {0, nullptr};
    ASSERT_EQ(0u, q->CreateFTDIDeviceList(&l));
    char serial[] = "S1";
    ASSERT_EQ(0u, q->OpenBySN(serial, &l, 5, 0x08));
    q->SetOutputPins(0x30);
    {
        // A copy takes the pin bytes but not the handle. If it took the handle too, its destructor
        // at the end of this block would close the device under the original.
        CQUORVEL copy(*q);
        EXPECT_FALSE(copy.IsDeviceOpen());
        EXPECT_EQ(0x30, copy.GetOutputPins());
        CQUORVEL assigned;
        assigned = *q;
        EXPECT_FALSE(assigned.IsDeviceOpen());
        EXPECT_EQ(0x30, assigned.GetOutputPins());
    }
    EXPECT_TRUE(q->IsDeviceOpen()) << "destroying the copies leaves the original open";
    EXPECT_EQ(0u, q->CloseDevice());
    q->DeleteFTDIDevicesList(&l);
    q->DestroyInstance();
}

}  // namespace
