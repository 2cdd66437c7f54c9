// The device model against the real adapter libraries and the simulated chip:
// library loading, adapter selection, routing, chip type, EEPROM traffic and the
// list read of the measurement registers.
#include <gtest/gtest.h>

#include "EngineSim.h"
#include "FpgaValues.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
class DeviceModelTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetModelForUsb(); }
    void TearDown() override
    {
        CloseModelAdapter();
        // A test may leave the COM interface selected. The adapter is closed first, while calls
        // still go to the interface the test used.
        g_TelvModell.m_nInterfaceType = TELV_INTERFACE_USB;
        g_TelvModell.FreeDeviceList();
    }
};
}

TEST_F(DeviceModelTest, LoadingNeedsBothLibrariesAndTheirFactories)
{
    struct Case { const char* usb; const char* com; unsigned long status; bool usbObject; bool comObject; };
    const Case cases[] = {
        {"quorvellib.dll", "Kelsup.dll", 0, true, true},
        {"no_such_usb_library.dll", "Kelsup.dll", 240, false, false},
        {"kernel32.dll", "Kelsup.dll", 240, false, false},                // no factory
        {"quorvellib.dll", "no_such_com_library.dll", 240, true, false},  // USB object stays
        {"quorvellib.dll", "kernel32.dll", 240, true, false},
    };
    // The cases run in one process and each load replaces the result of the one before: the second
    // case expects no USB object although the first made one. A bad USB library also leaves no COM
    // object, while a bad COM library leaves the USB object in place.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.usb) + " + " + c.com);
        EXPECT_EQ(c.status, LoadAdapterLibrariesFrom(c.usb, c.com));
        EXPECT_EQ(c.usbObject, g_TelvModell.m_pQuorvel != nullptr);
        EXPECT_EQ(c.comObject, g_TelvModell.m_pKelsup != nullptr);
    }
    // Loads the real libraries again, because the last case leaves the model without a COM object
    // and later tests share it.
    EXPECT_EQ(0u, LoadAdapterLibraries());
    EXPECT_NE(nullptr, g_TelvModell.m_hQuorvelLib);
    EXPECT_NE(nullptr, g_TelvModell.m_hKelsupLib);
}

TEST_F(DeviceModelTest, MissingAdapterObjectGives241)
{
    struct Case { int interfaceKind; bool dropUsb; bool dropCom; };
    // Kinds 2 and -1 belong to no adapter. Kind 0 is tried without its USB object and kind 1
    // without its COM object, so both ways of having nothing to route to must end in 241.
    const Case cases[] = {{2, false, false}, {-1, false, false}, {0, true, false}, {1, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.interfaceKind);
        ASSERT_EQ(0u, LoadAdapterLibraries());
        CTelvModell& m = g_TelvModell;
        // The pointers are kept aside and put back at the end of the pass; otherwise the model
        // would lose objects that still exist.
        CQUORVEL* usb = m.m_pQuorvel;
        CKelsup* com = m.m_pKelsup;
        if (c.dropUsb)
            m.m_pQuorvel = nullptr;
        if (c.dropCom)
            m.m_pKelsup = nullptr;
        m.m_nInterfaceType = c.interfaceKind;
        unsigned long v = 0x12345678;
        unsigned char b[2] = {1, 2};
        _STRUCT_FPGAVALUES rec[1];
        // Starts at 1 so that the 0 expected below shows that a refused list read sets the count
        // itself.
        int n = 1;
        EXPECT_EQ(241u, AdapterWriteRegister8(0x22, 0));
        EXPECT_EQ(241u, AdapterWriteRegister16(0x0C, 0));
        EXPECT_EQ(241u, AdapterWriteRegister32(0x10, 0));
        EXPECT_EQ(241u, AdapterReadRegister32(0x08, &v));
        EXPECT_EQ(241u, CloseAdapter());
        EXPECT_EQ(241u, CreateAdapterDeviceList());
        EXPECT_EQ(241u, WriteEeprom(0, 2, b));
        EXPECT_EQ(241u, ReadEeprom(12, 2, b));
        EXPECT_EQ(241u, ReadValueList(rec, &n));
        EXPECT_EQ(0, n);
        // The probe returns a chip type and no status, so a missing adapter looks the same as an
        // unknown chip.
        EXPECT_EQ(0, ProbeChipType());
        EXPECT_FALSE(IsAdapterOpen());
        m.m_pQuorvel = usb;
        m.m_pKelsup = com;
        m.m_nInterfaceType = TELV_INTERFACE_USB;
    }
}

TEST_F(DeviceModelTest, SelectAdapterByDescription)
{
    // A type 8 record is an adapter by itself; a type 6 adapter is two records in a row, channel A
    // then channel B of the same maker. The second record has the byte 0xA0 where the others have
    // a space and must still be recognised. That escape ends at the dash: a digit or a letter from
    // A to F right after it would be read as part of it.
    LoadSimScenario(
        "device type=8 serial=V2R desc=\"RUDIX - USB to SPI (Ver.2)\"\n"
        "device type=8 serial=V2Z desc=\"ZELK\xA0- USB to SPI (Ver.2)\"\n"
        "device type=8 serial=DUL desc=\"ZELK - Dulmec\"\n"
        "device type=8 serial=DUR desc=\"RUDIX - Dulmec\"\n"
        "device type=8 serial=UNK desc=\"RUDIX - USB to SPI A\"\n"
        "device type=6 serial=SPA desc=\"RUDIX - USB to SPI A\"\n"
        "device type=6 serial=SPB desc=\"RUDIX - USB to SPI B\"\n"
        "device type=6 serial=KAA desc=\"ZELK - Kavrion A\"\n"
        "device type=6 serial=KAB desc=\"ZELK - Kavrion B\"\n"
        "device type=6 serial=MXA desc=\"RUDIX - Kavrion A\"\n"
        "device type=6 serial=MXB desc=\"ZELK - Kavrion B\"\n"
        "device type=6 serial=ZSA desc=\"ZELK - USB to SPI A\"\n"
        "device type=6 serial=ZSB desc=\"ZELK - USB to SPI B\"\n"
        "device type=8 serial=V2R desc=\"RUDIX - USB to SPI (Ver.2)\"\n"
        "device type=6 serial=LST desc=\"RUDIX - Kavrion A\"\n");
    ASSERT_EQ(0u, CreateAdapterDeviceList());
    ASSERT_EQ(15u, g_TelvModell.m_DevList.dwNumDevs);

    struct Case { unsigned short index; int selected; int kind; };
    // Each row is the index to select, the expected result and the kind left in the model. Indexes
    // 0 to 14 are in the list, 15 is the first one past its end. Index 5 pairs with 6 and gives
    // kind 1, index 7 pairs with 8 and gives kind 2.
    const Case cases[] = {
        {0, 1, 4}, {1, 1, 4}, {2, 1, 3}, {3, 1, 3},
        {4, 0, -1},           // single-channel record with a dual-channel name
        {5, 1, 1}, {6, 0, -1},  // channel B alone is not an adapter
        {7, 1, 2}, {9, 0, -1},  // mixed makers do not pair
        {11, 1, 1},
        {13, 0, 4},           // same serial as entry 0: the library finds entry 0
        {14, 0, -1},          // channel A as the last entry
        {15, 0, -1}, {500, 0, -1},
    };
    for (const Case& c : cases)
    {
        // Preset to a value no adapter has, so -1 afterwards means the call left the kind alone.
        // Index 13 returns 0 but still changes the kind to 4, so the kind is set from the
        // description before the serial number is looked up.
        g_TelvModell.m_nAdapterKind = -1;
        EXPECT_EQ(c.selected, SelectAdapter(c.index)) << "index " << c.index;
        EXPECT_EQ(c.kind, g_TelvModell.m_nAdapterKind) << "index " << c.index;
    }
}

TEST_F(DeviceModelTest, ComInterfaceHasOneFixedEntryAndRoutesToKelsup)
{
    g_TelvModell.m_nInterfaceType = TELV_INTERFACE_COM;
    // The list is built with no port open: the reset left m_byComPort at 255, and selecting the
    // entry does not open it either.
    ASSERT_EQ(0u, CreateAdapterDeviceList());
    ASSERT_EQ(1u, g_TelvModell.m_DevList.dwNumDevs);
    const FT_DEVICE_LIST_INFO_NODE& rec = g_TelvModell.m_DevList.pDevInfo[0];
    EXPECT_STREQ("RUDIX - Qor A", rec.SerialNumber);
    EXPECT_STREQ("RUDIX - Qor", rec.Description);
    EXPECT_EQ(0u, rec.Type);
    EXPECT_EQ(1, SelectAdapter(0));
    EXPECT_EQ(0, SelectAdapter(1));
    EXPECT_FALSE(IsAdapterOpen());
    // With no port open Kelsup itself answers: the access reached it, not 241.
    EXPECT_EQ(226u, CloseAdapter());
    unsigned long v = 0;
    EXPECT_EQ(229u, AdapterReadRegister32(0x08, &v));
}

TEST_F(DeviceModelTest, RescanReplacesTheListAndKeepsTheSelectedSerial)
{
    LoadSimScenario("device type=8 serial=FIRST desc=\"RUDIX - USB to SPI (Ver.2)\"\n");
    ASSERT_EQ(0u, CreateAdapterDeviceList());
    // Set from the list's own record, which the next rebuild frees. The serial is still readable
    // after two rebuilds only if the model keeps a copy.
    g_TelvModell.SetSelectedSerial(g_TelvModell.m_DevList.pDevInfo[0].SerialNumber);
    // Rebuilding under the other interface kind, and back again, frees each list
    // by the kind that built it.
    g_TelvModell.m_nInterfaceType = TELV_INTERFACE_COM;
    ASSERT_EQ(0u, CreateAdapterDeviceList());
    EXPECT_EQ(TELV_INTERFACE_COM, g_TelvModell.m_nDevListKind);
    g_TelvModell.m_nInterfaceType = TELV_INTERFACE_USB;
    // Another device now comes first, so FIRST moves from index 0 to 1. An index remembered from
    // the old list would open the wrong device.
    LoadSimScenario("device type=8 serial=OTHER desc=\"RUDIX - USB to SPI (Ver.2)\"\n"
                    "device type=8 serial=FIRST desc=\"RUDIX - USB to SPI (Ver.2)\"\n");
    ASSERT_EQ(0u, CreateAdapterDeviceList());
    EXPECT_EQ(TELV_INTERFACE_USB, g_TelvModell.m_nDevListKind);
    ASSERT_EQ(2u, g_TelvModell.m_DevList.dwNumDevs);
    ASSERT_NE(nullptr, g_TelvModell.m_pszSelectedSerial);
    EXPECT_STREQ("FIRST", g_TelvModell.m_pszSelectedSerial);
    EXPECT_EQ(1, g_TelvModell.m_pQuorvel->SearchFTDIDevice(g_TelvModell.m_pszSelectedSerial, &g_TelvModell.m_DevList));
    // The copy opens the device that moved to index 1.
    ASSERT_EQ(0u, g_TelvModell.m_pQuorvel->OpenBySN(g_TelvModell.m_pszSelectedSerial, &g_TelvModell.m_DevList, 2, 8));
    EXPECT_TRUE(IsAdapterOpen());
    EXPECT_TRUE(TelvSim_GetEeprom(1, 0) >= 0);
    // A serial longer than the field is cut to 15 characters.
    g_TelvModell.SetSelectedSerial("0123456789ABCDEFGHIJ");
    EXPECT_STREQ("0123456789ABCDE", g_TelvModell.m_pszSelectedSerial);
}

TEST_F(DeviceModelTest, ChipTypeFromRegister8)
{
    struct Case { unsigned long reg8; int type; };
    // Bits 20 to 23 alone decide: 9 is type 1, 6 is type 2 and other values give 0. 0xFF9FFFFF
    // shifted right by 20 is 0xFF9, whose low digit is 9, so the set bits around it do not matter.
    const Case cases[] = {
        {0x00900000, 1}, {0x00600000, 2}, {0x00A00000, 0}, {0x00000000, 0},
        {0xFF9FFFFF, 1}, {0x0F6F0000, 2}, {0x00800000, 0},
    };
    LoadSimScenario("device type=8 serial=CHIP desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n");
    OpenUsbDevice("CHIP");
    EXPECT_EQ(1, ProbeChipType()) << "the simulated Telvan identifies itself";
    for (const Case& c : cases)
    {
        // Changes the register in the running simulation, so the device stays open through the
        // cases.
        ASSERT_EQ(1, TelvSim_SetRegister(0, 0x08, c.reg8));
        EXPECT_EQ(c.type, ProbeChipType()) << std::hex << c.reg8;
    }
    CloseModelAdapter();
    EXPECT_EQ(0, ProbeChipType()) << "no open adapter";

    LoadSimScenario("device type=8 serial=CHIP desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvm\n");
    OpenUsbDevice("CHIP");
    EXPECT_EQ(2, ProbeChipType());
}

TEST_F(DeviceModelTest, CloseAdapterResetsTheAdapterKind)
{
    LoadSimScenario("device type=8 serial=K desc=\"RUDIX - Dulmec\"\n");
    // Opening by serial number also builds the device list, which SelectAdapter needs below, but
    // it does not set the adapter kind.
    OpenUsbDevice("K");
    ASSERT_EQ(1, SelectAdapter(0));
    EXPECT_EQ(TELV_ADAPTER_DULMEC, g_TelvModell.m_nAdapterKind);
    EXPECT_EQ(0u, CloseAdapter());
    EXPECT_EQ(TELV_ADAPTER_NONE, g_TelvModell.m_nAdapterKind);
    EXPECT_FALSE(IsAdapterOpen());
    EXPECT_EQ(195u, CloseAdapter()) << "closing twice is the library's 'no device open'";
}

TEST_F(DeviceModelTest, EepromWriteTraffic)
{
    LoadSimScenario("device type=8 serial=E desc=\"RUDIX - USB to SPI (Ver.2)\"\n");
    OpenUsbDevice("E");
    // Cleared after the open, because opening writes register 0x0B and those words would stand in
    // front of the expected ones.
    TelvSim_ClearLog();
    const unsigned char marker = 0x99;
    ASSERT_EQ(0u, WriteEeprom(0, 1, &marker));
    std::vector<unsigned short> expected;
    Append(expected, Write8Words(0x22, 3));
    // The word is 0x00040000 plus the address times 256 plus the byte. Register 0x22 gets 3 before
    // the first byte and 0 after the last; it is also the third byte of this 32-bit word, so each
    // byte write puts 0x04 there in between.
    Append(expected, Write32Words(0x20, 0x00040000 + 0x99));
    Append(expected, Write8Words(0x22, 0));
    EXPECT_EQ(expected, ChipWords());
    EXPECT_EQ(0x99, TelvSim_GetEeprom(0, 0));

    // Addresses count up from the start and wrap within a byte.
    TelvSim_ClearLog();
    const unsigned char two[2] = {0x12, 0x34};
    ASSERT_EQ(0u, WriteEeprom(255, 2, two));
    expected.clear();
    Append(expected, Write8Words(0x22, 3));
    Append(expected, Write32Words(0x20, 0x00040000 + 0xFF00 + 0x12));
    // Address 256 has to wrap to 0 before it is placed in the word. Without the wrap it would add
    // 0x10000 and turn 0x00040000 into 0x00050000.
    Append(expected, Write32Words(0x20, 0x00040000 + 0x0000 + 0x34));
    Append(expected, Write8Words(0x22, 0));
    EXPECT_EQ(expected, ChipWords());
    EXPECT_EQ(0x12, TelvSim_GetEeprom(0, 255));
    EXPECT_EQ(0x34, TelvSim_GetEeprom(0, 0));
}

TEST_F(DeviceModelTest, EepromReadTrafficHonoursTheAddress)
{
    LoadSimScenario("device type=8 serial=E desc=\"RUDIX - USB to SPI (Ver.2)\"\n"
                    "eeprom 0 0x99\n"
                    "eeprom 12 0x48 0x10 0x77 0x3F 0 0 0 0 0 4 0 4 0 0 0 0 0 0xA5\n");
    OpenUsbDevice("E");
    TelvSim_ClearLog();
    unsigned char b[18];
    // The fill value shows where the read stops: after two bytes, b[2] must still be 0xCC.
    std::memset(b, 0xCC, sizeof(b));
    ASSERT_EQ(0u, ReadEeprom(2, b));
    std::vector<unsigned short> expected;
    // Each byte costs one write of 0x00080000 plus the address times 256, here 12 and then 13,
    // followed by a read of the same register. Unlike writing, reading does not touch register
    // 0x22 on its own. The call without an address starts at 12.
    Append(expected, Write32Words(0x20, 0x00080000 + 0x0C00));
    Append(expected, Read32Words(0x20));
    Append(expected, Write32Words(0x20, 0x00080000 + 0x0D00));
    Append(expected, Read32Words(0x20));
    EXPECT_EQ(expected, ChipWords());
    EXPECT_EQ(0x48, b[0]);
    EXPECT_EQ(0x10, b[1]);
    EXPECT_EQ(0xCC, b[2]);

    ASSERT_EQ(0u, ReadEeprom(TELV_EEPROM_IMAGE_SIZE, b));
    const unsigned char image[18] = {0x48, 0x10, 0x77, 0x3F, 0, 0, 0, 0, 0, 4, 0, 4, 0, 0, 0, 0, 0, 0xA5};
    EXPECT_EQ(0, std::memcmp(image, b, 18));

    // The marker byte at address 0: the address argument is honoured.
    TelvSim_ClearLog();
    unsigned char id = 0;
    ASSERT_EQ(0u, ReadEeprom(0, 1, &id));
    EXPECT_EQ(0x99, id);
    expected.clear();
    Append(expected, Write32Words(0x20, 0x00080000));
    Append(expected, Read32Words(0x20));
    EXPECT_EQ(expected, ChipWords());

    // A count below 1 touches nothing.
    TelvSim_ClearLog();
    EXPECT_EQ(0u, ReadEeprom(12, 0, b));
    EXPECT_EQ(0u, ReadEeprom(12, -3, b));
    EXPECT_TRUE(ChipWords().empty());
}

TEST_F(DeviceModelTest, EepromWriteAndReadBackTheImage)
{
    LoadSimScenario("device type=8 serial=E desc=\"RUDIX - USB to SPI (Ver.2)\"\n");
    OpenUsbDevice("E");
    unsigned char image[18];
    // The values run from 0x30 to 0xA7 without a repeat, so a byte stored or read at the wrong
    // place shows in the comparison.
    for (int i = 0; i < 18; ++i)
        image[i] = static_cast<unsigned char>(0x30 + 7 * i);
    ASSERT_EQ(0u, WriteEeprom(12, 18, image));
    unsigned char back[18] = {0};
    ASSERT_EQ(0u, ReadEeprom(18, back));
    EXPECT_EQ(0, std::memcmp(image, back, 18));
}

TEST_F(DeviceModelTest, FailingByteWriteIsReportedAfterTheModeIsReset)
{
    const char* scenario = "device type=8 serial=E desc=\"RUDIX - USB to SPI (Ver.2)\"\n";
    LoadSimScenario(scenario);
    TelvSim_ClearLog();
    OpenUsbDevice("E");
    // The number of driver writes an open takes is measured and not assumed, so the failure below
    // still hits the right call when opening changes.
    const unsigned openWrites = DriverWriteCalls();
    CloseModelAdapter();
    // Fail the second byte write: FT_Write calls after the open are 3 (mode),
    // then one per byte, then 0 (mode).
    LoadSimScenario(std::string(scenario) + "fail FT_Write status=4 call=" + std::to_string(openWrites + 3) + "\n");
    OpenUsbDevice("E");
    TelvSim_ClearLog();
    const unsigned char bytes[3] = {1, 2, 3};
    // The driver's status 4 must come back although the mode write after the failure succeeds.
    EXPECT_EQ(4u, WriteEeprom(12, 3, bytes));
    const std::vector<unsigned short> words = ChipWords();
    std::vector<unsigned short> expected;
    // The mode is set and the first byte is sent; the second byte never reaches the chip, the
    // third is not tried, and the mode is still reset.
    Append(expected, Write8Words(0x22, 3));
    Append(expected, Write32Words(0x20, 0x00040000 + 0x0C00 + 1));
    Append(expected, Write8Words(0x22, 0));
    EXPECT_EQ(expected, words);
}

TEST_F(DeviceModelTest, FailedEepromReadKeepsTheBytesReadSoFar)
{
    const std::string device = "device type=8 serial=E desc=\"RUDIX - USB to SPI (Ver.2)\"\n"
                               "eeprom 12 0x11 0x22 0x33 0x44\n";
    LoadSimScenario(device);
    TelvSim_ClearLog();
    OpenUsbDevice("E");
    const unsigned openReads = DriverCalls("FT_Read");
    unsigned char one = 0;
    TelvSim_ClearLog();
    ASSERT_EQ(0u, ReadEeprom(1, &one));
    // With 5 reads for the open and 2 for each byte, for example, the failing call would be 5 + 3
    // * 2 = 11, the last read of the third byte. Both counts are measured in a first run without a
    // failure.
    const unsigned readsPerByte = DriverCalls("FT_Read");
    ASSERT_GE(readsPerByte, 1u);
    CloseModelAdapter();
    // The last driver read of the third byte fails.
    LoadSimScenario(device + "fail FT_Read status=4 call=" + std::to_string(openReads + 3 * readsPerByte) + "\n");
    OpenUsbDevice("E");
    unsigned char b[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(4u, ReadEeprom(4, b));
    EXPECT_EQ(0x11, b[0]);
    EXPECT_EQ(0x22, b[1]);
    // The third byte failed, so its place keeps the fill value instead of a half-read one; the
    // fourth was not reached.
    EXPECT_EQ(0xEE, b[2]);
    EXPECT_EQ(0xEE, b[3]);
}

TEST_F(DeviceModelTest, ValueListReadsAndUnpacksEachRecord)
{
    LoadSimScenario("device type=8 serial=V desc=\"RUDIX - USB to SPI (Ver.2)\"\n"
                    "reg 0x00 0xFFFFFFFC\nreg 0x04 0x00000007\nreg 0x14 0x04000123\nreg 0x18 0x1FFF0001\n"
                    "reg 0x24 0xFFFF0002\nreg 0x28 0x80010002\nreg 0x30 0x8000FFFF\n");
    OpenUsbDevice("V");
    // The same values as in the scenario, in the order UnpackFpgaValues takes them: registers
    // 0x00, 0x04, 0x14, 0x18, 0x24, 0x28 and 0x30.
    const unsigned long regs[7] = {0xFFFFFFFC, 0x00000007, 0x04000123, 0x1FFF0001, 0xFFFF0002, 0x80010002, 0x8000FFFF};
    _STRUCT_FPGAVALUES expectedRec;
    // Both sides start from zeroed memory, because memcmp also compares bytes that belong to no
    // field.
    std::memset(&expectedRec, 0, sizeof(expectedRec));
    UnpackFpgaValues(regs, &expectedRec);

    _STRUCT_FPGAVALUES recs[10];
    std::memset(recs, 0, sizeof(recs));
    int n = 10;
    TelvSim_ClearLog();
    ASSERT_EQ(0u, ReadValueList(recs, &n));
    EXPECT_EQ(10, n);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(0, std::memcmp(&expectedRec, &recs[i], sizeof(expectedRec))) << i;
    // Each record is one list read: every register is started once per record.
    int starts[256] = {0};
    // A word that starts a read has 110 as its top three bits and the register in its low byte:
    // 0xC014 counts for register 0x14. The 0xE000 word that follows has 111 and is left out.
    for (unsigned short w : ChipWords())
        if ((w & 0xE000) == 0xC000)
            ++starts[w & 0xFF];
    for (unsigned char r : g_ValueRegisterList)
        EXPECT_EQ(10, starts[r]) << std::hex << int(r);

    // A count of 0 is refused with 241, the status a missing adapter object also gives, even
    // though the device is open here.
    n = 0;
    EXPECT_EQ(241u, ReadValueList(recs, &n));
    EXPECT_EQ(0, n);
}

TEST_F(DeviceModelTest, ValueListStopsAtTheFirstFailedRead)
{
    const char* scenario = "device type=8 serial=V desc=\"RUDIX - USB to SPI (Ver.2)\"\n";
    LoadSimScenario(scenario);
    TelvSim_ClearLog();
    OpenUsbDevice("V");
    const unsigned openWrites = DriverWriteCalls();
    _STRUCT_FPGAVALUES recs[5];
    // Find how many FT_Write calls one record costs.
    int n = 1;
    TelvSim_ClearLog();
    ASSERT_EQ(0u, ReadValueList(recs, &n));
    // With 4 writes for the open and 3 for a record, for example, failing would begin at 4 + 2 * 3
    // + 1 = 11, the first write of the third record.
    const unsigned perRecord = DriverWriteCalls();
    ASSERT_GE(perRecord, 1u);
    CloseModelAdapter();
    LoadSimScenario(std::string(scenario) + "fail FT_Write status=4 from=" +
                    std::to_string(openWrites + 2 * perRecord + 1) + "\n");
    OpenUsbDevice("V");
    n = 5;
    EXPECT_EQ(4u, ReadValueList(recs, &n));
    // The count comes back as the number of complete records before the failure, not the 5 asked
    // for.
    EXPECT_EQ(2, n);
}

TEST(ComPortScan, EntriesAreConsistent)
{
    // The caller's memory may hold anything (the dialog bar's list once came uninitialised):
    // every field of every record must be written.
    static _STRUCT_COMPORT_ENTRY entries[TELV_COMPORT_ENTRIES];
    std::memset(entries, 0xA5, sizeof(entries));
    const int any = EnumerateComPorts(entries);
    int exists = 0;
    for (int i = 0; i < TELV_COMPORT_ENTRIES; ++i)
    {
        EXPECT_TRUE(entries[i].bExists == 0 || entries[i].bExists == 1) << i;
        EXPECT_TRUE(entries[i].bBusy == 0 || entries[i].bBusy == 1) << i;
        // For a port that does not exist, only the two flags are checked; its number and name are
        // not looked at.
        if (!entries[i].bExists)
        {
            EXPECT_EQ(0, entries[i].bBusy);
            continue;
        }
        ++exists;
        // The place in the table fixes the port: entry 0 is COM1, entry 11 is COM12.
        EXPECT_EQ(i + 1, entries[i].nPort);
        EXPECT_EQ("COM" + std::to_string(i + 1), std::string(entries[i].szName));
    }
    EXPECT_EQ(exists > 0 ? 1 : 0, any);
    EXPECT_EQ(0, EnumerateComPorts(nullptr));
}

namespace
{
// The COM ports the system answers for when each name "COM1" to "COM255" is asked for on
// its own: the numbers, ascending.
std::vector<int> PortsAskedOneByOne()
{
    std::vector<int> ports;
    for (int n = 1; n <= 255; ++n)
    {
        char target[1024];
        // A result other than 0 means the name is defined; the target text itself is not used.
        if (::QueryDosDeviceA(("COM" + std::to_string(n)).c_str(), target, sizeof(target)))
            ports.push_back(n);
    }
    return ports;
}

// Scans once and returns the port numbers in table order, checking the flags on the way. The
// checks are EXPECT ones because GoogleTest's fatal assertions can stand only in functions that
// return void.
std::vector<int> ScannedPorts()
{
    static _STRUCT_COMPORT_ENTRY entries[TELV_COMPORT_ENTRIES];
    std::memset(entries, 0, sizeof(entries));
    const int any = EnumerateComPorts(entries);
    std::vector<int> ports;
    for (int i = 0; i < TELV_COMPORT_ENTRIES; ++i)
        if (entries[i].bExists)
        {
            ports.push_back(entries[i].nPort);
            // the devices this test defines open (the null device)
            if (i + 1 == 12 || i + 1 == 201 || i + 1 == 255)
                EXPECT_EQ(0, entries[i].bBusy) << entries[i].szName;
        }
    EXPECT_EQ(ports.empty() ? 0 : 1, any);
    return ports;
}

// A DOS device this test defines, taken out again when it goes.
class DefinedDevice
{
public:
    explicit DefinedDevice(const char* name) : m_name(name)
    {
        // Defining can fail, so the result is kept: Remove acts only on a definition this object
        // made.
        m_ok = ::DefineDosDeviceA(DDD_RAW_TARGET_PATH, name, "\\Device\\Null") != FALSE;
    }
    // A copy would take the same definition out a second time. The array of devices in the test
    // below still compiles because C++17 builds each element in place.
    DefinedDevice(const DefinedDevice&) = delete;
    DefinedDevice& operator=(const DefinedDevice&) = delete;
    ~DefinedDevice() { Remove(); }
    void Remove()
    {
        // The exact match limits the removal to a definition with this very target, so another one
        // under the same name stays.
        if (m_ok)
            ::DefineDosDeviceA(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE, m_name.c_str(),
                               "\\Device\\Null");
        // Makes the destructor do nothing after an early Remove.
        m_ok = false;
    }
    bool m_ok = false;

private:
    std::string m_name;
};

std::vector<int> With(std::vector<int> ports, std::initializer_list<int> more)
{
    ports.insert(ports.end(), more);
    // Both port lists are ascending, so the added numbers have to be sorted in before a
    // comparison.
    std::sort(ports.begin(), ports.end());
    return ports;
}
} // namespace

// The scan lists the ports the system has, as asking for every name does, and follows ports
// that come and go between two scans. Names that only look like a port are not ports.
TEST(ComPortScan, ListsThePortsOfTheSystemAsTheyComeAndGo)
{
    // The machine may have ports of its own, so what is expected later is always this list plus
    // the defined names.
    const std::vector<int> before = PortsAskedOneByOne();
    ASSERT_EQ(before, ScannedPorts());
    // A port that already exists under one of these numbers would hide whether the scan noticed
    // the new definition, and it need not open like the null device.
    for (int n : {12, 201, 255})
        ASSERT_TRUE(std::find(before.begin(), before.end(), n) == before.end()) << "COM" << n << " is already there";

    // One name is in lower case on purpose: device names ignore case, so the scan has to report it
    // as port 12.
    DefinedDevice com201("COM201"), com12("com12"), com255("COM255");
    // Not ports: a leading zero, beyond 255, none at all, another name.
    DefinedDevice notPorts[] = {DefinedDevice("COM012"), DefinedDevice("COM256"), DefinedDevice("COM0"),
                                DefinedDevice("COMX3"), DefinedDevice("XCOM3")};
    ASSERT_TRUE(com201.m_ok && com12.m_ok && com255.m_ok);
    const std::vector<int> added = With(before, {12, 201, 255});
    // Checks the system's own answer first, so a failure in the next line points to the scan and
    // not to the definitions.
    ASSERT_EQ(added, PortsAskedOneByOne()) << "the system answers for what was defined";
    EXPECT_EQ(added, ScannedPorts());

    // One port goes while the other two stay, which shows that a scan drops just the missing one
    // and keeps nothing from the scan before.
    com201.Remove();
    EXPECT_EQ(With(before, {12, 255}), ScannedPorts());
    com12.Remove();
    com255.Remove();
    EXPECT_EQ(before, ScannedPorts());
}
