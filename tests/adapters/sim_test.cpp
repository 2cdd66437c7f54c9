// The simulated hardware itself: scenario files, the chip's SPI protocol and
// EEPROM, the MPSSE engine, the USB device set and the COM adapter framing.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "telvsim/ComResponder.h"
#include "telvsim/Scenario.h"
#include "telvsim/SimChip.h"
#include "telvsim/SimMpsse.h"
#include "telvsim/UsbBus.h"

using namespace telvsim;

namespace {

// A refused text marks the test failed but still returns, since a function with a return value
// cannot use ASSERT. Callers therefore check the device count with ASSERT before they index into
// the result.
Scenario Parse(const std::string& text)
{
    Scenario sc;
    std::string err;
    EXPECT_TRUE(ParseScenario(text, &sc, &err)) << err;
    return sc;
}

// ---- scenario files ----

TEST(Scenario, DefaultIsOneHealthyUsbAdapterAndAComChip)
{
    const Scenario sc = Parse(DefaultScenarioText());
    ASSERT_EQ(1u, sc.devices.size());
    EXPECT_EQ(8u, sc.devices[0].type);
    EXPECT_EQ("RUDIX - USB to SPI (Ver.2)", sc.devices[0].description);
    EXPECT_EQ(ChipKind::Telvan, sc.devices[0].chip.config.kind);
    EXPECT_EQ(ChipKind::Telvan, sc.comChip.config.kind);
    EXPECT_TRUE(sc.driverFaults.empty());
    EXPECT_FALSE(sc.timing.enabled);
}

TEST(Scenario, FullFileIsRead)
{
    // Order matters here: reg, eeprom and gen lines attach to the device or com line above them.
    // The text also mixes CRLF and LF endings, blank lines, indentation and a trailing comment,
    // all of which the parser must accept.
    const Scenario sc = Parse(
        "# two channels of one adapter\r\n"
        "device type=6 serial=FT1A desc=\"ZELK - Kavrion A\" chip=telvm hwaddr=7 flags=2 id=0x04036010 loc=0x21\n"
        "reg 0x24 0x12345678\n"
        "eeprom 12 1 2 0xFF\n"
        "gen step=-2.5 amplitude=1000\n"
        "device type=6 serial=FT1B desc=\"ZELK - Kavrion B\" chip=none sync=silent\n"
        "\n"
        "   fail FT_Read status=18 call=3   # only the third read\n"
        "fail FT_Open from=2\n"
        "short_read missing=2 from=5\n"
        "com hwaddr=any chip=telvm\n"
        "reg 0x0C 7\n"
        "com_reply bad_header call=4\n"
        "timing on usb_us=250\n"
        "report_count 5\n");
    ASSERT_EQ(2u, sc.devices.size());
    const DeviceSetup& a = sc.devices[0];
    EXPECT_EQ("ZELK - Kavrion A", a.description);
    EXPECT_EQ(7, a.chip.config.hardwareAddress);
    EXPECT_EQ(2u, a.flags);
    EXPECT_EQ(0x21u, a.locId);
    // One entry, although the text holds two reg lines: the second follows the com line.
    ASSERT_EQ(1u, a.chip.fixed.size());
    EXPECT_EQ(0x12345678u, a.chip.fixed[0].second);
    // Consecutive addresses are filled from the one named: "eeprom 12 1 2 0xFF" stores 1 at 12, 2
    // at 13 and 0xFF at 14.
    ASSERT_EQ(3u, a.chip.eeprom.size());
    EXPECT_EQ(14, a.chip.eeprom[2].first);
    EXPECT_EQ(0xFF, a.chip.eeprom[2].second);
    EXPECT_DOUBLE_EQ(-2.5, a.chip.config.generator.stepDegrees);
    EXPECT_EQ(SyncBehaviour::Silent, sc.devices[1].sync);
    EXPECT_EQ(ChipKind::None, sc.devices[1].chip.config.kind);
    ASSERT_EQ(2u, sc.driverFaults.size());
    EXPECT_EQ(18u, sc.driverFaults[0].status);
    // call=3 is a window of exactly one call, while from=2 below opens at the second call and has
    // no end, so it holds 1000 but not 1.
    EXPECT_TRUE(sc.driverFaults[0].window.Contains(3));
    EXPECT_FALSE(sc.driverFaults[0].window.Contains(4));
    EXPECT_TRUE(sc.driverFaults[1].window.Contains(1000));
    EXPECT_FALSE(sc.driverFaults[1].window.Contains(1));
    EXPECT_EQ(2u, sc.shortReads[0].missing);
    EXPECT_EQ(ChipKind::TelvM, sc.comChip.config.kind);
    ASSERT_EQ(1u, sc.comChip.fixed.size()) << "reg after com goes to the COM chip";
    EXPECT_EQ(ComReply::BadHeader, sc.comFaults[0].reply);
    EXPECT_TRUE(sc.timing.enabled);
    EXPECT_EQ(250u, sc.timing.usbRoundTripUs);
    // The reported count is kept apart from the device list: two devices are configured here while
    // the count says five.
    EXPECT_TRUE(sc.overrideCount);
    EXPECT_EQ(5u, sc.reportedCount);
}

TEST(Scenario, LinesBeforeAnyDeviceApplyToTheDefaultDevice)
{
    // Bits 20 to 23 of this value are 6, so the override changes the kind read from the id
    // register.
    const Scenario sc = Parse("reg 0x08 0x00600000\n");
    ASSERT_EQ(1u, sc.devices.size());
    EXPECT_EQ("RUDIX - USB to SPI (Ver.2)", sc.devices[0].description);
    EXPECT_EQ(1u, sc.devices[0].chip.fixed.size());
}

TEST(Scenario, BadInputIsRefusedWithItsLine)
{
    struct Case {
        std::string text;
        const char* error;  // start of the message
    } cases[] = {
        {"bogus\n", "line 1: unknown keyword"},
        {"\n\ndevice type=8 serial=S\n", "line 3: device needs serial= and desc="},
        {"device type=8 serial=0123456789ABCDEF desc=x\n", "line 1: serial longer"},
        {"device type=0x100000000 serial=S desc=x\n", "line 1: type must be"},
        {"device type=-1 serial=S desc=x\n", "line 1: type must be"},
        {"device type=8 serial=S desc=\"open\n", "line 1: unterminated"},
        {"device type=8 serial=S desc=x chip=telvx\n", "line 1: chip must be"},
        {"device type=8 serial=S desc=x hwaddr=16\n", "line 1: hwaddr must be"},
        {"reg 256 1\n", "line 1: register must be"},
        {"reg 1 0x1FFFFFFFF\n", "line 1: value must be"},
        {"reg 1\n", "line 1: reg <register> <value>"},
        {"eeprom 250 1 2 3 4 5 6 7\n", "line 1: EEPROM bytes run past"},
        {"eeprom 0 300\n", "line 1: EEPROM byte must be"},
        {"gen step=nan\n", "line 1: gen"},
        {"gen step=1e9\n", "line 1: gen"},
        {"fail FT_Nothing\n", "line 1: unknown driver function"},
        {"fail FT_Read status=0\n", "line 1: fail options"},
        {"fail FT_Read call=0\n", "line 1: call must be"},
        {"short_read missing=x\n", "line 1: short_read options"},
        {"com_reply maybe\n", "line 1: com_reply must be"},
        {"timing sometimes\n", "line 1: timing on|off"},
        {"report_count\n", "line 1: report_count <number>"},
        {"report_count 1 2\n", "line 1: report_count <number>"},
        {"reg 1 2\x01\n", "line 1: control character"},
        {std::string("reg 1 2\n") + std::string(2000, 'x') + "\n", "line 2: line longer"},
        {std::string(70000, '#'), "scenario larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        Scenario sc;
        // A marker value: if a refused text reset or replaced the output, it would be gone.
        sc.timing.usbRoundTripUs = 4242;
        std::string err;
        EXPECT_FALSE(ParseScenario(c.text, &sc, &err)) << c.text.substr(0, 60);
        // Position 0 means the message has to begin with the expected text; finding it further
        // along is not enough.
        EXPECT_EQ(0u, err.find(c.error)) << "got: " << err;
        EXPECT_EQ(4242u, sc.timing.usbRoundTripUs) << "output untouched on failure";
    }
}

TEST(Scenario, FilesAreReadAndMissingFilesReported)
{
    char dir[MAX_PATH], path[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    // With 0 as its number argument this call picks a unique name and creates the empty file,
    // which the "wb" open then overwrites.
    GetTempFileNameA(dir, "tsc", 0, path);
    FILE* f = std::fopen(path, "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("device type=4 serial=C1 desc=\"RUDIX - USB to SPI A\"\n", f);
    std::fclose(f);
    Scenario sc;
    std::string err;
    ASSERT_TRUE(LoadScenarioFile(path, &sc, &err)) << err;
    ASSERT_EQ(1u, sc.devices.size());
    EXPECT_EQ(4u, sc.devices[0].type);
    DeleteFileA(path);
    // The path just deleted now serves as the missing file. The message is searched anywhere for
    // its text, so it may have other words in front.
    EXPECT_FALSE(LoadScenarioFile(path, &sc, &err));
    EXPECT_NE(std::string::npos, err.find("cannot open"));
}

TEST(Scenario, ShippedScenarioFilesParse)
{
    // The second column is the number of USB devices; com-faults.txt must give none, so an empty
    // device list is a valid result.
    struct Case {
        const char* file;
        size_t devices;
    } cases[] = {
        {"default.txt", 1}, {"adapters-all-kinds.txt", 8}, {"faults-usb.txt", 1},
        {"no-mpsse-sync.txt", 2}, {"com-faults.txt", 0}, {"benchmark.txt", 1},
    };
    for (const Case& c : cases) {
        Scenario sc;
        std::string err;
        const std::string path = telv_test::BuildPath(std::string(TELV_SCENARIO_DIR) + "/") + c.file;
        ASSERT_TRUE(LoadScenarioFile(path, &sc, &err)) << c.file << ": " << err;
        EXPECT_EQ(c.devices, sc.devices.size()) << c.file;
    }
    // The built-in default text and default.txt are separate copies. Comparing serial and
    // description catches a change made to the first device's identity in only one of them.
    Scenario def, file;
    std::string err;
    ASSERT_TRUE(ParseScenario(DefaultScenarioText(), &def, &err));
    ASSERT_TRUE(LoadScenarioFile(telv_test::BuildPath(std::string(TELV_SCENARIO_DIR) + "/default.txt"), &file, &err));
    EXPECT_EQ(def.devices[0].serial, file.devices[0].serial);
    EXPECT_EQ(def.devices[0].description, file.devices[0].description);
}

// ---- chip ----

TEST(Chip, ReadReturnsLowHalfDuringTheShiftWordAndHighHalfAfter)
{
    // With the generator off, the answers depend only on the fixed registers. A start word 0xC0rr
    // names the register, 0xE000 brings its low half, and the high half waits for whatever word
    // comes next. Two chained reads thus take five words instead of six. The last zero shows that
    // a high half is delivered once and then cleared.
    ChipConfig cfg;
    cfg.generator.enabled = false;
    SimChip chip(cfg);
    chip.SetFixed32(0x30, 0xAABBCCDD);
    chip.SetFixed32(0x34, 0x11223344);
    EXPECT_EQ(0x0000, chip.TransferWord(0xC030));
    EXPECT_EQ(0xCCDD, chip.TransferWord(0xE000));
    EXPECT_EQ(0xAABB, chip.TransferWord(0xC034)) << "the next start word carries the previous high half";
    EXPECT_EQ(0x3344, chip.TransferWord(0xE000));
    EXPECT_EQ(0x1122, chip.TransferWord(0x0000));
    EXPECT_EQ(0x0000, chip.TransferWord(0x0000));
}

TEST(Chip, WritesAreBytewiseAndTheIdIsReadOnly)
{
    SimChip chip;
    // Words come in pairs: 0x80rr picks a register and 0xA0vv stores one byte in it. 0x78 in 0x0C
    // and 0x56 in 0x0D read back as 0x5678, lowest byte at the lowest address.
    const uint16_t words[] = {0x800C, 0xA078, 0x800D, 0xA056, 0x8008, 0xA0FF, 0x800B, 0xA020};
    for (uint16_t w : words) chip.TransferWord(w);
    EXPECT_EQ(0x5678u, chip.Peek32(0x0C));
    // The top byte is masked out because it is register 0x0B, which does accept writes and now
    // holds 0x20.
    EXPECT_EQ(0x00912301u & 0x00FFFFFF, chip.Peek32(0x08) & 0x00FFFFFF) << "id bytes refuse writes";
    EXPECT_EQ(0x20u, chip.Peek32(0x08) >> 24) << "register 0x0B takes commands";
    EXPECT_EQ(9u, (chip.Peek32(0x08) >> 20) & 0xF);
    // The log keeps each word received, including the pair whose write was refused.
    EXPECT_EQ(std::vector<uint16_t>(words, words + 8), chip.Words());
}

TEST(Chip, HardwareAddressSelectsTheChip)
{
    ChipConfig cfg;
    cfg.kind = ChipKind::TelvM;
    cfg.hardwareAddress = 9;
    SimChip chip(cfg);
    // Bit 12 says that an address is present and bits 8 to 11 hold it: 0x980C addresses chip 8,
    // 0x990C chip 9. A chip that is not addressed answers all ones and must also ignore the data
    // word that follows.
    EXPECT_EQ(0xFFFF, chip.TransferWord(0x980C)) << "address 8: not us";
    chip.TransferWord(0xB8AA);
    EXPECT_EQ(0u, chip.Peek32(0x0C));
    chip.TransferWord(0x990C);
    chip.TransferWord(0xB9AA);
    EXPECT_EQ(0xAAu, chip.Peek32(0x0C));
    chip.TransferWord(0x800D);  // no address: every chip listens
    chip.TransferWord(0xA0BB);
    EXPECT_EQ(0xBBAAu, chip.Peek32(0x0C));

    // An absent chip reads as all ones, the same as one that was not addressed.
    SimChip none(ChipConfig{ChipKind::None, -1, GeneratorConfig()});
    EXPECT_EQ(0xFFFF, none.TransferWord(0xC008));
    EXPECT_EQ(0xFFFF, none.TransferWord(0xE000));
}

TEST(Chip, EepromNeedsTheAccessModeToWrite)
{
    SimChip chip;
    // Sends four register and data pairs, lowest byte first. The order matters for the EEPROM: at
    // 0x20 the data byte goes out first, then the address in 0x21, and only then the command in
    // 0x22. The inner cast keeps reg + i within eight bits, so it cannot spill into the opcode
    // bits.
    auto write32 = [&](uint8_t reg, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            chip.TransferWord(static_cast<uint16_t>(0x8000 | static_cast<uint8_t>(reg + i)));
            chip.TransferWord(static_cast<uint16_t>(0xA000 | ((v >> (8 * i)) & 0xFF)));
        }
    };
    auto write8 = [&](uint8_t reg, uint8_t v) {
        chip.TransferWord(static_cast<uint16_t>(0x8000 | reg));
        chip.TransferWord(static_cast<uint16_t>(0xA000 | v));
    };
    // The value is 0x00040542: data 0x42, address 5, write command 4.
    write32(0x20, 0x00040000 | (5 << 8) | 0x42);
    EXPECT_EQ(0xFF, chip.Eeprom(5)) << "mode not set: no write";
    // Writing 3 to register 0x22 turns the access mode on and must come before the write commands;
    // writing 0 there ends it. The same two writes at address 5 and address 255 then take effect.
    write8(0x22, 3);
    write32(0x20, 0x00040000 | (5 << 8) | 0x42);
    write32(0x20, 0x00040000 | (255 << 8) | 0x17);
    write8(0x22, 0);
    EXPECT_EQ(0x42, chip.Eeprom(5));
    EXPECT_EQ(0x17, chip.Eeprom(255));
    // Command 8 reads: the byte at address 5 arrives in register 0x20. The mode is already off at
    // this point, so reading does not depend on it.
    write32(0x20, 0x00080000 | (5 << 8));
    EXPECT_EQ(0x42u, chip.Peek32(0x20) & 0xFF);
    EXPECT_EQ(0x99, chip.Eeprom(0)) << "marker of a programmed chip";
}

TEST(Chip, GeneratorLooksLikeARotatingEncoder)
{
    SimChip chip;
    int32_t lastCount = 0;
    double sumSq = 0;
    // Each pass reads register 0x00 once and advances the generator by one sample; the Peek32
    // calls do not, or SampleCount would exceed 48. One step is 1024 * 7.5 / 360 = 21.33 counts,
    // so even the first sample lies above the starting 0.
    for (int i = 0; i < 48; ++i) {  // one full turn at 7.5 degrees per sample
        chip.TransferWord(0xC000);
        chip.TransferWord(0xE000);
        // The count sits above two low bits. Casting to signed before the shift keeps a negative
        // count negative.
        const int32_t count = static_cast<int32_t>(chip.Peek32(0x00)) >> 2;
        EXPECT_GT(count, lastCount);
        lastCount = count;
        const uint32_t adc = chip.Peek32(0x24);
        // One register packs two signed 16-bit values, the upper half in s and the lower in c. The
        // int16_t casts restore their signs before squaring; the root of the mean of s² + c² is
        // then the signal's amplitude.
        const double s = static_cast<int16_t>(adc >> 16), c = static_cast<int16_t>(adc & 0xFFFF);
        sumSq += (s * s + c * c);
    }
    EXPECT_EQ(48u, chip.SampleCount());
    EXPECT_EQ(1024, lastCount) << "1024 counts per turn";
    EXPECT_NEAR(12000.0, std::sqrt(sumSq / 48), 100.0);
    EXPECT_EQ(1024, static_cast<int32_t>(chip.Peek32(0x04)) >> 2) << "latched at the turn";
}

// ---- MPSSE engine ----

TEST(Mpsse, BadCommandsAndHighSpeedCommandsByDeviceType)
{
    // An unknown command is answered with 0xFA and the byte itself. 0x8A, 0x97 and 0x8D are known
    // to type 8 but not to type 4, while 0x86 with its two operand bytes is accepted by both. The
    // length after 0x31 is one less than the byte count, so 0x01 0x00 moves two bytes.
    struct Case {
        uint32_t type;
        SyncBehaviour sync;
        std::vector<uint8_t> in, out;
    } cases[] = {
        {8, SyncBehaviour::Answer, {0xAB}, {0xFA, 0xAB}},
        {8, SyncBehaviour::Answer, {0x8A, 0x97, 0x8D, 0x86, 0x01, 0x00}, {}},
        {4, SyncBehaviour::Answer, {0x8A, 0x97, 0x8D, 0x86, 0x01, 0x00}, {0xFA, 0x8A, 0xFA, 0x97, 0xFA, 0x8D}},
        {8, SyncBehaviour::Silent, {0xAB}, {}},
        {8, SyncBehaviour::Garbled, {0xAB}, {0xFA, 0xFE}},
        {6, SyncBehaviour::Answer, {0x84, 0x31, 0x01, 0x00, 0x12, 0x34, 0x85}, {0x12, 0x34}},  // loop-back
        {6, SyncBehaviour::Answer, {0x31, 0x01, 0x00, 0x12, 0x34}, {0xFF, 0xFF}},  // chip not selected
        {6, SyncBehaviour::Answer, {0x81, 0x83}, {0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SimChip chip;
        SimMpsse e(c.type, &chip);
        e.SetSyncBehaviour(c.sync);
        e.SetBitMode(0xFF, 2);
        e.Write(c.in.data(), c.in.size());
        // Sizing the buffer from Available means that surplus reply bytes fail the comparison as
        // well as missing ones.
        std::vector<uint8_t> out(e.Available());
        e.Read(out.data(), out.size());
        EXPECT_EQ(c.out, out) << "type " << c.type;
        EXPECT_TRUE(chip.Words().empty());
    }
}

TEST(Mpsse, CommandsSplitAcrossWritesAndChipSelectOnPin3)
{
    ChipConfig cfg;
    cfg.generator.enabled = false;
    SimChip chip(cfg);
    chip.SetFixed32(0x14, 0x0401ABCD);
    SimMpsse e(8, &chip);
    // Had these two bytes been kept, 0x80 would still be waiting for its third byte, would swallow
    // the 0x82 that starts the stream, and would shift each later command.
    const uint8_t before[] = {0x80, 0x0E};
    e.Write(before, 2);  // not in MPSSE mode yet: ignored
    e.SetBitMode(0xFF, 2);
    // Three chip-select frames read register 0x14. 0x80 sets the low pins: value 0x06 has bit 3
    // low and selects the chip, 0x0E has it high and releases it. Each frame clocks 16 bits, which
    // gives the 48 checked at the end.
    const std::vector<uint8_t> stream = {
        0x82, 0x00, 0xFF, 0x80, 0x06, 0xFB, 0x31, 0x01, 0x00, 0xC0, 0x14, 0x80, 0x0E, 0xFB,
        0x80, 0x06, 0xFB, 0x31, 0x01, 0x00, 0xE0, 0x00, 0x80, 0x0E, 0xFB,
        0x80, 0x06, 0xFB, 0x31, 0x01, 0x00, 0x00, 0x00, 0x80, 0x0E, 0xFB, 0x82, 0x08, 0xFF,
    };
    // Pieces of five bytes cut through commands: the first ends after 0x80 0x06, before the
    // direction byte, so the engine has to hold a partial command between writes. The stream is 39
    // bytes long and std::min trims the last piece to four.
    for (size_t i = 0; i < stream.size(); i += 5)
        e.Write(stream.data() + i, std::min<size_t>(5, stream.size() - i));
    std::vector<uint8_t> out(e.Available());
    e.Read(out.data(), out.size());
    // Words travel high byte first: two zeros during the start word, then the low half 0xABCD,
    // then the high half 0x0401.
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x00, 0xAB, 0xCD, 0x04, 0x01}), out);
    EXPECT_EQ((std::vector<uint16_t>{0xC014, 0xE000, 0x0000}), chip.Words());
    EXPECT_EQ(0x08, e.HighValue());
    EXPECT_EQ(0x0E, e.LowValue());
    EXPECT_EQ(48u, e.BitsClocked());
}

// ---- USB device set ----

TEST(UsbBusFaults, WindowsCountCallsPerFunction)
{
    UsbBus bus(Parse("device type=8 serial=S desc=d\nfail FT_Purge status=7 call=2\nshort_read missing=1 call=1\n"));
    uintptr_t h = 0;
    ASSERT_EQ(0u, bus.Open(0, &h));
    EXPECT_EQ(3u, bus.Open(0, &h)) << "already open";
    EXPECT_EQ(2u, bus.Open(1, &h)) << "no such device";
    // The failing call counts too, so the window of call 2 hits the second purge and the third
    // succeeds again.
    EXPECT_EQ(0u, bus.Purge(h, 3));
    EXPECT_EQ(7u, bus.Purge(h, 3));
    EXPECT_EQ(0u, bus.Purge(h, 3));
    EXPECT_EQ(1u, bus.Purge(0, 3)) << "null handle";
    ASSERT_EQ(0u, bus.SetBitMode(h, 0xFF, 2));
    // In MPSSE mode the unknown command 0xAB queues two reply bytes, 0xFA and 0xAB. A short read
    // still returns status 0; only the returned count shows that a byte is missing.
    const uint8_t ab[] = {0xAB};
    uint32_t n = 0;
    ASSERT_EQ(0u, bus.Write(h, ab, 1, &n));
    uint8_t buf[4];
    ASSERT_EQ(0u, bus.Read(h, buf, 2, &n));
    EXPECT_EQ(1u, n) << "first read short by one";
    ASSERT_EQ(0u, bus.Read(h, buf, 2, &n));
    EXPECT_EQ(1u, n) << "the withheld byte is still there";
    // Refused calls are logged as well: both failed opens and the purge with the null handle
    // appear, in call order.
    EXPECT_EQ((std::vector<std::string>{"FT_Open(0)", "FT_Open(0)", "FT_Open(1)", "FT_Purge(3)", "FT_Purge(3)",
                                        "FT_Purge(3)", "FT_Purge(3)", "FT_SetBitMode(255,2)", "FT_Write(1)",
                                        "FT_Read(2)", "FT_Read(2)"}),
              bus.CallLog());
    ASSERT_EQ(0u, bus.Close(h));
    EXPECT_EQ(1u, bus.Close(h)) << "handle gone";
}

TEST(UsbBusFaults, DeviceListRecordsAndMpsseOnlyForBridgeTypes)
{
    UsbBus bus(Parse("device type=5 serial=R1 desc=\"FT232R USB UART\"\ndevice type=7 serial=Q1 desc=quad\n"));
    uint32_t n = 0;
    ASSERT_EQ(0u, bus.CreateDeviceInfoList(&n));
    ASSERT_EQ(2u, n);
    DeviceRecord recs[2];
    ASSERT_EQ(0u, bus.GetDeviceInfoList(recs, &n));
    EXPECT_STREQ("R1", recs[0].serial);
    EXPECT_STREQ("quad", recs[1].description);
    uintptr_t h = 0;
    ASSERT_EQ(0u, bus.Open(0, &h));
    EXPECT_EQ(6u, bus.SetBitMode(h, 0xFF, 2)) << "no MPSSE on this type";
    // The records are fetched again because those in recs date from before the open.
    ASSERT_EQ(0u, bus.GetDeviceInfoList(recs, &n));
    EXPECT_EQ(1u, recs[0].flags & 1) << "opened flag";
    EXPECT_EQ(h, recs[0].handle);
}

TEST(UsbBusTiming, ClockFollowsDivisorAndRepliesStayExact)
{
    // The clock is the base divided by 2 * (1 + divisor), the divisor sent low byte first. Divisor
    // 5 gives 60 MHz / 12 = 5 MHz, or 1 MHz from the 12 MHz base; divisor 0 gives 6 MHz.
    struct Case {
        uint32_t type;
        std::vector<uint8_t> setup;
        double hz;
    } cases[] = {
        {8, {0x8A, 0x86, 0x05, 0x00}, 60.0e6 / 12},  // divide-by-5 off: 60 MHz base
        {8, {0x86, 0x05, 0x00}, 12.0e6 / 12},        // power-up: divide by 5 on
        {4, {0x86, 0x00, 0x00}, 12.0e6 / 2},         // FT2232C: 12 MHz base
    };
    for (const Case& c : cases) {
        SimChip chip;
        SimMpsse e(c.type, &chip);
        e.SetBitMode(0xFF, 2);
        e.Write(c.setup.data(), c.setup.size());
        EXPECT_DOUBLE_EQ(c.hz, e.SpiClockHz()) << c.type;
    }
    // With the timing model on, reads take their time but deliver the same bytes.
    UsbBus bus(Parse("device type=8 serial=S desc=d\nreg 0x30 0x12345678\ntiming on usb_us=200\n"));
    uintptr_t h = 0;
    ASSERT_EQ(0u, bus.Open(0, &h));
    ASSERT_EQ(0u, bus.SetBitMode(h, 0xFF, 2));
    // The three-frame read again, now of register 0x30. The read that follows has to wait for all
    // six bytes rather than return early with fewer; the elapsed time itself is not checked.
    const std::vector<uint8_t> read30 = {
        0x80, 0x06, 0xFB, 0x31, 0x01, 0x00, 0xC0, 0x30, 0x80, 0x0E, 0xFB,
        0x80, 0x06, 0xFB, 0x31, 0x01, 0x00, 0xE0, 0x00, 0x80, 0x0E, 0xFB,
        0x80, 0x06, 0xFB, 0x31, 0x01, 0x00, 0x00, 0x00, 0x80, 0x0E, 0xFB,
    };
    uint32_t n = 0;
    ASSERT_EQ(0u, bus.Write(h, read30.data(), static_cast<uint32_t>(read30.size()), &n));
    uint8_t r[6];
    ASSERT_EQ(0u, bus.Read(h, r, 6, &n));
    ASSERT_EQ(6u, n);
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x00, 0x56, 0x78, 0x12, 0x34}), std::vector<uint8_t>(r, r + 6));
}

// ---- COM adapter framing ----

TEST(ComFraming, FramesRepliesAndFaults)
{
    // The fault windows count frames, not Receive calls. The first two chunks below hold frames 1
    // to 3, so the faults fall on the three frames of the last chunk.
    ComResponder r(Parse("com chip=telvan\nreg 0x0C 0xCAFEBABE\ncom_reply short call=4\ncom_reply none call=5\n"
                         "com_reply bad_header call=6\n"));
    std::vector<uint8_t> out;
    // The two bytes before the first '#' are dropped and counted. The second frame breaks off
    // after 0xE0 and is completed by the first byte of the next chunk, so the responder has to
    // remember a partial frame.
    const uint8_t junk_then_frames[] = {0x00, 0x55, '#', 0xC0, 0x0C, '#', 0xE0};
    r.Receive(junk_then_frames, sizeof junk_then_frames, &out);
    const uint8_t rest[] = {0x00, '#', 0x00, 0x00};
    r.Receive(rest, sizeof rest, &out);
    EXPECT_EQ((std::vector<uint8_t>{'#', 0x00, 0x00, '#', 0xBA, 0xBE, '#', 0xCA, 0xFE}), out);
    EXPECT_EQ(2u, r.DiscardedBytes());
    out.clear();
    const uint8_t three[] = {'#', 0x80, 0x01, '#', 0xA0, 0x02, '#', 0x80, 0x03};
    r.Receive(three, sizeof three, &out);
    // Frame 4 gives '#' 0x00 and lacks its last byte, frame 5 gives nothing, and frame 6 starts
    // with '$' instead of '#'.
    EXPECT_EQ((std::vector<uint8_t>{'#', 0x00, '$', 0x00, 0x00}), out) << "short, none, bad header";
    ASSERT_EQ(6u, r.Frames().size());
    EXPECT_EQ((std::array<uint8_t, 3>{'#', 0xA0, 0x02}), r.Frames()[4]);
    // Frame 4 selected register 0x01 and frame 5 wrote 2 to it. Reply faults change only what is
    // sent back, not what the chip does.
    EXPECT_EQ(2u, r.Chip().RegisterByte(0x01)) << "the chip saw the unanswered frame";
}

}  // namespace
