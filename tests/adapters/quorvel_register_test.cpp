// USB adapter: the MPSSE stream of every register operation, the replies
// decoded against the simulated chip, and the status of each failure.
#include "quorvel_helpers.h"

#include <functional>

namespace {

// Checks the register operations on three levels: the exact bytes sent, the values decoded from
// the simulated chip's replies, and the status and output buffers after a failure. An operation
// builds one command stream, sends it in a single write and fetches the replies in a single read,
// two bytes for a clocked word. The chip answers a word with the result of the one before it, so
// reads end with an extra word that collects the last half. Stream tests compose the expected
// bytes with Expect, failure tests prefill outputs with a marker value, and the last test runs two
// threads on one object.
const char* kOneDevice = "device type=8 serial=S1 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n";

// The fixture opens with low pins 0x08 and leaves the high pins at 0x00, the same values Expect
// starts with. A test that changes the pins can't use a default Expect afterwards.
class UsbRegisterTest : public UsbAdapterTest {
protected:
    void SetUp() override { SetUpWith(kOneDevice, true); }
};

// Turns a channel into the address bits of a word's first byte. 255 means unaddressed and gives
// 0x00; other values set bit 4 and keep the low four bits, so 2 gives 0x12 and 0x15 gives 0x15.
// Channel 0 gives 0x10 and is thus not the same as 255.
unsigned char Ch(unsigned char channel) { return channel == 255 ? 0x00 : static_cast<unsigned char>(0x10 | (channel & 0x0F)); }

// Spelled out byte by byte, without Expect, so that an error in that helper can't hide one in the
// adapter. The length is 3 + 11 + 11 + 3 = 28 bytes, and the two words bring 4 reply bytes.
TEST_F(UsbRegisterTest, WriteRegister8LiteralStream)
{
    ASSERT_EQ(0u, dev->WriteRegister8(0x0B, 0x20, 255));
    const Bytes expected = {
        0x82, 0x00, 0xFF,                                                        // high port
        0x80, 0x06, 0xFB, 0x31, 0x01, 0x00, 0x80, 0x0B, 0x80, 0x0E, 0xFB,        // select 0x0B
        0x80, 0x06, 0xFB, 0x31, 0x01, 0x00, 0xA0, 0x20, 0x80, 0x0E, 0xFB,        // data 0x20
        0x82, 0x08, 0xFF,                                                        // high port idle
    };
    EXPECT_EQ(Hex(expected), Hex(LastWrite()));
    EXPECT_EQ((std::vector<std::string>{"FT_Write(28)", "FT_Read(4)"}), CallLog());
    // the first byte of each word carries the channel: 2 -> 0x92/0xB2, 0x15 -> 0x95/0xB5
    ASSERT_EQ(0u, dev->WriteRegister8(0x0B, 0x20, 2));
    // Offset 9 is the first word's first byte, after 3 high-port bytes, 3 select bytes and 3 clock
    // bytes. The second word lies 11 bytes further on, at 20.
    EXPECT_EQ(0x92, LastWrite()[9]);
    EXPECT_EQ(0xB2, LastWrite()[20]);
    ASSERT_EQ(0u, dev->WriteRegister8(0x0B, 0x20, 0x15));
    EXPECT_EQ(0x95, LastWrite()[9]);
    EXPECT_EQ(0xB5, LastWrite()[20]);
}

// One operation with its expected stream. op receives the raw channel, expect the address bits
// already made by Ch, so the expectations don't depend on the adapter's own encoding.
struct StreamCase {
    const char* name;
    std::function<unsigned long(CQUORVEL*, unsigned char)> op;
    std::function<void(Expect&, unsigned char)> expect;
    unsigned replyBytes;
};

std::vector<StreamCase> StreamCases()
{
    // Static because the lambdas run after this function has returned; they can use it without
    // capturing it.
    static unsigned char list3[] = {0x00, 0x24, 0x30};
    std::vector<StreamCase> v;
    v.push_back({"WriteRegister8", [](CQUORVEL* d, unsigned char ch) { return d->WriteRegister8(0x0C, 0x5A, ch); },
                 [](Expect& e, unsigned char c) { e.HighPort().Word(0x80 | c, 0x0C).Word(0xA0 | c, 0x5A).HighIdle(); }, 4});
    // The low byte goes to the given register and the high byte to the next one. The register
    // number is 8 bits wide, so after 0xFF the byte 0xBE goes to register 0x00.
    v.push_back({"WriteRegister16 wraps", [](CQUORVEL* d, unsigned char ch) { return d->WriteRegister16(0xFF, 0xBEEF, ch); },
                 [](Expect& e, unsigned char c) {
                     e.HighPort().Word(0x80 | c, 0xFF).Word(0xA0 | c, 0xEF).Word(0x80 | c, 0x00).Word(0xA0 | c, 0xBE).HighIdle();
                 }, 8});
    // Low byte first again: 0x44 goes to 0x0C and 0x11 to 0x0F. Four select and data pairs make 8
    // words and 16 reply bytes.
    v.push_back({"WriteRegister32", [](CQUORVEL* d, unsigned char ch) { return d->WriteRegister32(0x0C, 0x11223344, ch); },
                 [](Expect& e, unsigned char c) {
                     e.HighPort();
                     const unsigned char bytes[] = {0x44, 0x33, 0x22, 0x11};
                     for (int i = 0; i < 4; ++i) e.Word(0x80 | c, static_cast<unsigned char>(0x0C + i)).Word(0xA0 | c, bytes[i]);
                     e.HighIdle();
                 }, 16});
    // Waiting is done by repeating the 3-byte deselect command. A single read waits twice, before
    // each of the two halves, so its stream is 39 + 6 * wait bytes long. 72 is the largest wait
    // accepted unchanged.
    for (unsigned wait : {0u, 3u, 72u}) {
        v.push_back({"ReadRegister32", [wait](CQUORVEL* d, unsigned char ch) {
                         unsigned long x;
                         return d->ReadRegister32(0x08, &x, ch, static_cast<unsigned char>(wait));
                     },
                     [wait](Expect& e, unsigned char c) {
                         e.HighPort().Word(0xC0 | c, 0x08).Idle(wait).Word(0xE0 | c, 0).Idle(wait).Word(c, 0).HighIdle();
                     }, 6});
    }
    // A sample takes two words, and the select word of the next sample brings in the upper half of
    // the previous one. Three samples therefore need 2 * 3 + 1 = 7 words, or 14 bytes. Unlike the
    // single read, a burst waits once per sample, after the select word.
    v.push_back({"ReadBurst", [](CQUORVEL* d, unsigned char ch) {
                     unsigned long x[3];
                     return d->ReadBurst(0x24, x, 3, ch, 2);
                 },
                 [](Expect& e, unsigned char c) {
                     e.HighPort();
                     for (int i = 0; i < 3; ++i) e.Word(0xC0 | c, 0x24).Idle(2).Word(0xE0 | c, 0);
                     e.Word(c, 0).HighIdle();
                 }, 14});
    // A count of zero is not an error: the closing word still goes out, its 2 reply bytes are
    // read, and the null buffer is not touched.
    v.push_back({"ReadBurst count 0", [](CQUORVEL* d, unsigned char ch) { return d->ReadBurst(0x24, nullptr, 0, ch, 2); },
                 [](Expect& e, unsigned char c) { e.HighPort().Word(c, 0).HighIdle(); }, 2});
    v.push_back({"ReadListRegister", [](CQUORVEL* d, unsigned char ch) {
                     unsigned long x[3];
                     return d->ReadListRegister(list3, x, 3, ch, 1);
                 },
                 [](Expect& e, unsigned char c) {
                     e.HighPort();
                     for (unsigned char r : list3) e.Word(0xC0 | c, r).Idle(1).Word(0xE0 | c, 0);
                     e.Word(c, 0).HighIdle();
                 }, 14});
    // The high-port command is repeated at the start of each pass, while the closing word and the
    // idle command come once at the end. Two passes over three registers make 2 * 3 * 2 + 1 = 13
    // words, or 26 reply bytes.
    v.push_back({"ReadListBurst", [](CQUORVEL* d, unsigned char ch) {
                     unsigned long x[6];
                     return d->ReadListBurst(list3, x, 3, 2, ch, 0);
                 },
                 [](Expect& e, unsigned char c) {
                     for (int pass = 0; pass < 2; ++pass) {
                         e.HighPort();
                         for (unsigned char r : list3) e.Word(0xC0 | c, r).Word(0xE0 | c, 0);
                     }
                     e.Word(c, 0).HighIdle();
                 }, 26});
    // The caller supplies the whole 16-bit word, address bits included, so there is no channel to
    // apply. The upper byte is clocked out first: 0xC108 becomes C1 08.
    v.push_back({"SPIAccess", [](CQUORVEL* d, unsigned char) {
                     unsigned short r;
                     return d->SPIAccess(0xC108, &r);
                 },
                 [](Expect& e, unsigned char) { e.HighPort().Word(0xC1, 0x08).HighIdle(); }, 2});
    return v;
}

TEST_F(UsbRegisterTest, EveryOperationSendsItsStreamInOneWriteAndOneRead)
{
    for (const StreamCase& c : StreamCases()) {
        for (unsigned char channel : {static_cast<unsigned char>(255), static_cast<unsigned char>(2),
                                      static_cast<unsigned char>(0x15)}) {
            SCOPED_TRACE(std::string(c.name) + " channel " + std::to_string(channel));
            // The log must be emptied for each combination, since the comparison below expects
            // exactly one write and one read.
            TelvSim_ClearLog();
            ASSERT_EQ(0u, c.op(dev, channel));
            Expect e;
            c.expect(e, Ch(channel));
            EXPECT_EQ(Hex(e.b), Hex(LastWrite()));
            EXPECT_EQ((std::vector<std::string>{"FT_Write(" + std::to_string(e.b.size()) + ")",
                                                "FT_Read(" + std::to_string(c.replyBytes) + ")"}),
                      CallLog());
        }
    }
}

TEST_F(UsbRegisterTest, StreamSizesFollowTheWaitCount)
{
    unsigned long x = 0;
    ASSERT_EQ(0u, dev->ReadRegister32(0x08, &x, 255, 200));
    const Bytes capped = LastWrite();
    // 39 + 6 * 72 = 471; a wait of 200 taken as it stands would give 1239.
    EXPECT_EQ(471u, capped.size());
    ASSERT_EQ(0u, dev->ReadRegister32(0x08, &x, 255, 72));
    EXPECT_EQ(capped, LastWrite()) << "wait is limited to 72 for single reads";
    unsigned long v[2];
    ASSERT_EQ(0u, dev->ReadBurst(0x00, v, 2, 255, 100));
    // A sample costs 22 bytes for its two words plus 3 per wait. The fixed 17 are the high-port
    // command, the closing word and the idle command: 3 + 11 + 3.
    EXPECT_EQ(2u * (3 * 100 + 22) + 17, LastWrite().size()) << "bursts take the wait unlimited";
    unsigned char regs[] = {0x00, 0x04};
    ASSERT_EQ(0u, dev->ReadListBurst(regs, v, 2, 1, 255, 4));
    // The high-port command is counted per pass here, which leaves 14 fixed bytes. For one pass
    // over two registers with wait 4 that makes 2 * 34 + 3 + 14 = 85.
    EXPECT_EQ(1u * (2 * (3 * 4 + 22) + 3) + 14, LastWrite().size());
}

TEST_F(UsbRegisterTest, HighPinsFrameEveryTransaction)
{
    // With a device open the pins change at once, not at the next transaction. Bit 3 is added
    // while idle, so 0x21 is sent as 0x29; a transaction starts by sending the plain 0x21 and ends
    // with 0x29 again.
    dev->SetOutputPins(0x21);
    EXPECT_EQ(Hex(Bytes{0x82, 0x29, 0xFF}), Hex(LastWrite()));
    ASSERT_EQ(0u, dev->WriteRegister8(1, 2, 255));
    const Bytes s = LastWrite();
    ASSERT_EQ(28u, s.size());
    EXPECT_EQ(Hex(Bytes{0x82, 0x21, 0xFF}), Hex(Bytes(s.begin(), s.begin() + 3)));
    EXPECT_EQ(Hex(Bytes{0x82, 0x29, 0xFF}), Hex(Bytes(s.end() - 3, s.end())));
}

// ---- reply decoding against the chip ----

TEST_F(UsbRegisterTest, ValuesWrittenAreReadBack)
{
    unsigned long v = 0;
    ASSERT_EQ(0u, dev->WriteRegister32(0x0C, 0xA1B2C3D4, 255));
    ASSERT_EQ(0u, dev->ReadRegister32(0x0C, &v, 255, 0));
    EXPECT_EQ(0xA1B2C3D4u, v);
    // The 16-bit write fills 0x10 and 0x11, the 8-bit write 0x12. Register 0x13 is not written and
    // still reads as zero, hence 0x00561234.
    ASSERT_EQ(0u, dev->WriteRegister16(0x10, 0x1234, 255));
    ASSERT_EQ(0u, dev->WriteRegister8(0x12, 0x56, 255));
    ASSERT_EQ(0u, dev->ReadRegister32(0x10, &v, 255, 3));
    EXPECT_EQ(0x00561234u, v);
    unsigned long peek = 0;
    // Peeking bypasses the adapter, so a write error and a read error that cancel each other out
    // would be noticed.
    ASSERT_EQ(1, TelvSim_PeekRegister(0, 0x10, &peek));
    EXPECT_EQ(0x00561234u, peek);
    // the chip id: bits 23-20 = 9 for the Telvan
    ASSERT_EQ(0u, dev->ReadRegister32(0x08, &v, 255, 0));
    EXPECT_EQ(9u, (v >> 20) & 0xF);
}

TEST_F(UsbRegisterTest, BurstsAndListsDecodeInOrder)
{
    // The values have high bits set in both halves, so swapped halves or a wrong sign extension
    // would change them. The test relies on values placed with TelvSim_SetRegister standing still
    // between passes; otherwise 0x00, 0x24 and 0x30 move on from sample to sample.
    const unsigned long values[] = {0x00000007, 0xFFFFFFFC, 0x07FF03FF, 0x1FFF0001, 0x8000FFFF, 0x80010002, 0x12345678};
    unsigned char regs[] = {0x00, 0x04, 0x14, 0x18, 0x24, 0x28, 0x30};
    for (int i = 0; i < 7; ++i) ASSERT_EQ(1, TelvSim_SetRegister(0, regs[i], values[i]));

    unsigned long out[14];
    memset(out, 0, sizeof out);
    ASSERT_EQ(0u, dev->ReadListRegister(regs, out, 7, 255, 0));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(values[i], out[i]) << i;

    memset(out, 0, sizeof out);
    ASSERT_EQ(0u, dev->ReadListBurst(regs, out, 7, 2, 255, 1));
    // Results are stored pass by pass, not register by register: value i of pass j is at j * 7 +
    // i.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 7; ++i) EXPECT_EQ(values[i], out[j * 7 + i]) << j << "/" << i;

    memset(out, 0, sizeof out);
    ASSERT_EQ(0u, dev->ReadBurst(0x30, out, 4, 255, 0));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0x12345678u, out[i]);
    EXPECT_EQ(0u, out[4]) << "nothing beyond the burst";
}

TEST_F(UsbRegisterTest, GeneratorMovesOnPerSample)
{
    unsigned char regs[] = {0x00, 0x24, 0x30};
    unsigned long a[3], b[3];
    ASSERT_EQ(0u, dev->ReadListRegister(regs, a, 3, 255, 0));
    ASSERT_EQ(0u, dev->ReadListRegister(regs, b, 3, 255, 0));
    // The counter sits above the two lowest bits, so these are shifted out before comparing. The
    // cast to long keeps the sign: 0xFFFFFFFC counts as -1, below 0.
    EXPECT_GT(static_cast<long>(b[0]) >> 2, static_cast<long>(a[0]) >> 2) << "counter advances";
    EXPECT_NE(a[1], b[1]) << "sine/cosine move";
    EXPECT_NE(a[2], b[2]);
}

TEST_F(UsbRegisterTest, SpiAccessRepliesWithTheFirstByteHigh)
{
    unsigned short r = 0xFFFF;
    // Shows the delayed reply one word at a time: the select word returns nothing useful, the
    // second word brings the lower half and the third the upper half.
    ASSERT_EQ(0u, dev->SPIAccess(0xC008, &r));  // start reading register 8
    EXPECT_EQ(0x0000, r);
    ASSERT_EQ(0u, dev->SPIAccess(0xE000, &r));  // bits 15-0 of the chip id
    unsigned long id = 0;
    ASSERT_EQ(1, TelvSim_PeekRegister(0, 0x08, &id));
    EXPECT_EQ(id & 0xFFFF, r);
    ASSERT_EQ(0u, dev->SPIAccess(0x0000, &r));  // bits 31-16
    EXPECT_EQ(id >> 16, r);
}

TEST_F(UsbRegisterTest, EepromBytesSurviveThroughTheAccessRegisters)
{
    const unsigned char data[] = {0x99, 0x00, 0x7F, 0xFF, 0x42};
    ASSERT_EQ(0u, dev->WriteRegister8(0x22, 3, 255));
    // The command word holds the address in bits 15-8 and the data in the lowest byte. For i = 0
    // this is 0x00040000 + 0x0C00 + 0x99 = 0x00040C99. The value 3 in register 0x22 must be set
    // first, or the write is ignored.
    for (unsigned i = 0; i < sizeof data; ++i)
        ASSERT_EQ(0u, dev->WriteRegister32(0x20, 0x00040000u + ((12 + i) << 8) + data[i], 255));
    ASSERT_EQ(0u, dev->WriteRegister8(0x22, 0, 255));
    // without the access mode a write does not take
    ASSERT_EQ(0u, dev->WriteRegister32(0x20, 0x00040000u + (12u << 8) + 0x11, 255));
    for (unsigned i = 0; i < sizeof data; ++i) {
        unsigned long v = 0;
        // Reading takes two steps: this write names the address, and the next read of the same
        // register returns the byte in its lowest 8 bits.
        ASSERT_EQ(0u, dev->WriteRegister32(0x20, 0x00080000u + ((12 + i) << 8), 255));
        ASSERT_EQ(0u, dev->ReadRegister32(0x20, &v, 255, 2));
        EXPECT_EQ(data[i], v & 0xFF) << i;
        EXPECT_EQ(data[i], TelvSim_GetEeprom(0, 12 + i));
    }
}

TEST(UsbHardwareAddress, OnlyTheAddressedChipAnswers)
{
    LoadScenario("device type=8 serial=S1 desc=d chip=telvm hwaddr=5\n");
    CQUORVEL* q = CQUORVEL_CreateInstance();
    _QUORVEL_DEVLIST l = {0, nullptr};
    ASSERT_EQ(0u, q->CreateFTDIDeviceList(&l));
    char serial[] = "S1";
    ASSERT_EQ(0u, q->OpenBySN(serial, &l, 5, 8));
    // The chip listens to address 5. Channel 255 sends no address and is accepted, 0x25 is cut to
    // its low four bits and becomes 5, while 0 is a real address and doesn't match.
    struct Case {
        unsigned char channel;
        bool answers;
    } cases[] = {{255, true}, {5, true}, {0x25, true}, {6, false}, {0, false}};
    for (const Case& c : cases) {
        unsigned long v = 0;
        // The channel is part of the value, so a refused write can't be mistaken for one left by
        // an earlier case.
        ASSERT_EQ(0u, q->WriteRegister32(0x0C, 0xCAFE0000u + c.channel, c.channel));
        ASSERT_EQ(0u, q->ReadRegister32(0x08, &v, c.channel, 0));
        if (c.answers) EXPECT_EQ(6u, (v >> 20) & 0xF) << int(c.channel);
        else EXPECT_EQ(0xFFFFFFFFu, v) << int(c.channel);
        unsigned long cfg = 0;
        ASSERT_EQ(1, TelvSim_PeekRegister(0, 0x0C, &cfg));
        if (c.answers) EXPECT_EQ(0xCAFE0000u + c.channel, cfg);
        else EXPECT_NE(0xCAFE0000u + c.channel, cfg);
    }
    q->CloseDevice();
    q->DeleteFTDIDevicesList(&l);
    q->DestroyInstance();
}

// ---- failures ----

struct ReadOp {
    const char* name;
    std::function<unsigned long(CQUORVEL*, unsigned long*)> op;
    size_t values;
};

std::vector<ReadOp> ReadOps()
{
    // Static for the same reason as the list in StreamCases: the lambdas outlive this call.
    static unsigned char regs[] = {0x0C, 0x10};
    return {
        {"ReadRegister32", [](CQUORVEL* d, unsigned long* o) { return d->ReadRegister32(0x0C, o, 255, 0); }, 1},
        {"ReadBurst", [](CQUORVEL* d, unsigned long* o) { return d->ReadBurst(0x0C, o, 3, 255, 0); }, 3},
        {"ReadListRegister", [](CQUORVEL* d, unsigned long* o) { return d->ReadListRegister(regs, o, 2, 255, 0); }, 2},
        {"ReadListBurst", [](CQUORVEL* d, unsigned long* o) { return d->ReadListBurst(regs, o, 2, 2, 255, 0); }, 4},
        {"SPIAccess", [](CQUORVEL* d, unsigned long* o) {
             // SPIAccess stores 16 bits, so its result is passed on only when it differs from the
             // marker 0x5555. An untouched r thus leaves *o untouched, and one check fits the
             // whole table.
             unsigned short r = 0x5555;
             const unsigned long st = d->SPIAccess(0xE000, &r);
             if (r != 0x5555) *o = r;
             return st;
         }, 1},
    };
}

// Callers fill the buffer with 0x5A5A5A5A beforehand. After a failed operation not even the values
// that did arrive may be stored, so a caller never sees a half-filled result.
void ExpectUntouched(const unsigned long* out, size_t n)
{
    for (size_t i = 0; i < n; ++i) EXPECT_EQ(0x5A5A5A5Au, out[i]) << "value " << i << " must stay as it was";
}

TEST(UsbRegisterFailures, ShortReplyIsAnErrorAndStoresNothing)
{
    LoadScenario("device type=8 serial=S1 desc=d\nshort_read missing=1 from=2\nreg 0x0C 0x01020304\n");
    CQUORVEL* q = CQUORVEL_CreateInstance();
    _QUORVEL_DEVLIST l = {0, nullptr};
    ASSERT_EQ(0u, q->CreateFTDIDeviceList(&l));
    char serial[] = "S1";
    ASSERT_EQ(0u, q->OpenBySN(serial, &l, 5, 8));  // its one read (the sync answer) is whole
    for (const ReadOp& r : ReadOps()) {
        // Four values hold the largest result in the table, two registers read in two passes.
        unsigned long out[4] = {0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A};
        EXPECT_EQ(static_cast<unsigned long>(FT_IO_ERROR), r.op(q, out)) << r.name;
        ExpectUntouched(out, 4);
    }
    // A write also reads back 4 reply bytes, so a short reply makes it fail too. The stream has
    // already gone out by then, so this error does not mean that the register kept its old value.
    EXPECT_EQ(static_cast<unsigned long>(FT_IO_ERROR), q->WriteRegister8(0x0C, 1, 255));
    q->CloseDevice();
    q->DeleteFTDIDevicesList(&l);
    q->DestroyInstance();
}

TEST(UsbRegisterFailures, DriverStatusesPassThrough)
{
    // The start numbers skip the open, which uses four writes and one read. A failed write must
    // end the operation without a read, as no reply can be expected; a failed read is reported
    // with the driver's own status instead of FT_IO_ERROR.
    struct Case {
        const char* scenario;
        unsigned long status;
        std::vector<std::string> calls;
    } cases[] = {
        {"fail FT_Write status=10 from=5", 10, {"FT_Write(39)"}},
        {"fail FT_Read status=4 from=2", 4, {"FT_Write(39)", "FT_Read(6)"}},
        // a driver error wins over a short reply
        {"fail FT_Read status=18 from=2\nshort_read missing=3 from=2", 18, {"FT_Write(39)", "FT_Read(6)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        const std::string sc = std::string("device type=8 serial=S1 desc=d\n") + c.scenario + "\n";
        LoadScenario(sc.c_str());
        CQUORVEL* q = CQUORVEL_CreateInstance();
        _QUORVEL_DEVLIST l = {0, nullptr};
        ASSERT_EQ(0u, q->CreateFTDIDeviceList(&l));
        char serial[] = "S1";
        ASSERT_EQ(0u, q->OpenBySN(serial, &l, 5, 8));
        TelvSim_ClearLog();
        unsigned long v = 0x5A5A5A5A;
        EXPECT_EQ(c.status, q->ReadRegister32(0x08, &v, 255, 0));
        ExpectUntouched(&v, 1);
        EXPECT_EQ(c.calls, CallLog());
        q->CloseDevice();
        q->DeleteFTDIDevicesList(&l);
        q->DestroyInstance();
    }
}

// The register operations don't test for an open device themselves and return the driver's
// FT_INVALID_HANDLE. CloseDevice differs: it answers with the adapter's own 195.
TEST(UsbRegisterFailures, WithoutDeviceTheDriverAnswersForTheNullHandle)
{
    LoadScenario(kOneDevice);
    CQUORVEL* q = CQUORVEL_CreateInstance();
    for (const ReadOp& r : ReadOps()) {
        unsigned long out[4] = {0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A};
        EXPECT_EQ(static_cast<unsigned long>(FT_INVALID_HANDLE), r.op(q, out)) << r.name;
        ExpectUntouched(out, 4);
    }
    EXPECT_EQ(static_cast<unsigned long>(FT_INVALID_HANDLE), q->WriteRegister32(0, 0, 255));
    q->DestroyInstance();
}

// Sizes must be checked before anything is allocated or sent, because out has room for one value
// and the log has to stay empty.
TEST_F(UsbRegisterTest, OversizedOrInvalidRequestsFailBeforeTheDriver)
{
    unsigned char regs[] = {0x00};
    unsigned long out[1] = {0x5A5A5A5A};
    EXPECT_EQ(static_cast<unsigned long>(FT_INSUFFICIENT_RESOURCES),
              dev->ReadListBurst(regs, out, 0xFFFFFFFFu, 0xFFFFFFFFu, 255, 255));
    EXPECT_EQ(static_cast<unsigned long>(FT_INSUFFICIENT_RESOURCES), dev->ReadBurst(0x00, out, 0x40000000u, 255, 255));
    // The product is 2^32, which a 32-bit multiplication would turn into 0 and so into a small,
    // valid-looking stream.
    EXPECT_EQ(static_cast<unsigned long>(FT_INSUFFICIENT_RESOURCES),
              dev->ReadListBurst(regs, out, 0x10000u, 0x10000u, 255, 0));
    // Null pointers are refused here with a count of 1, whereas ReadBurst accepts a null buffer
    // when the count is 0.
    EXPECT_EQ(static_cast<unsigned long>(FT_INVALID_PARAMETER), dev->ReadListRegister(nullptr, out, 1, 255, 0));
    EXPECT_EQ(static_cast<unsigned long>(FT_INVALID_PARAMETER), dev->ReadListRegister(regs, nullptr, 1, 255, 0));
    ExpectUntouched(out, 1);
    EXPECT_TRUE(CallLog().empty());
}

}  // namespace

namespace {

struct ConcurrentReader {
    CQUORVEL* dev;
    unsigned char reg;
    unsigned long expected;
    unsigned n;
    int wrong = 0;
    // Static because CreateThread takes a plain function; the object comes in through the
    // parameter and has to live until the thread has ended. Errors are only counted here, and the
    // test judges them after the wait.
    static DWORD WINAPI Run(LPVOID p)
    {
        ConcurrentReader* r = static_cast<ConcurrentReader*>(p);
        unsigned char regs[3] = {r->reg, r->reg, r->reg};
        for (unsigned i = 0; i < 40; ++i) {
            unsigned long v[3] = {0, 0, 0};
            // different reply lengths per thread: an exchanged reply cannot pass unnoticed
            if (r->dev->ReadListRegister(regs, v, r->n, 255, 0) != 0) ++r->wrong;
            for (unsigned k = 0; k < r->n; ++k)
                if (v[k] != r->expected) ++r->wrong;
        }
        return 0;
    }
};

TEST_F(UsbRegisterTest, TransactionsFromTwoThreadsNeverInterleave)
{
    ASSERT_EQ(0u, dev->WriteRegister32(0x40, 0x11111111, 255));
    ASSERT_EQ(0u, dev->WriteRegister32(0x44, 0x22222222, 255));
    TelvSim_ClearLog();
    // The readers differ in register, value and length, so a reply that reached the wrong thread
    // would show as a wrong value or a failed read.
    ConcurrentReader a{dev, 0x40, 0x11111111, 1};
    ConcurrentReader b{dev, 0x44, 0x22222222, 3};
    HANDLE t[2] = {CreateThread(nullptr, 0, &ConcurrentReader::Run, &a, 0, nullptr),
                   CreateThread(nullptr, 0, &ConcurrentReader::Run, &b, 0, nullptr)};
    ASSERT_NE(nullptr, t[0]);
    ASSERT_NE(nullptr, t[1]);
    // Waits for both threads, since a and b live on this stack and their counters are read next.
    WaitForMultipleObjects(2, t, TRUE, INFINITE);
    CloseHandle(t[0]);
    CloseHandle(t[1]);
    EXPECT_EQ(0, a.wrong);
    EXPECT_EQ(0, b.wrong);
    // every transaction went out as one write followed by its own read
    const std::vector<std::string> log = CallLog();
    // Two threads with 40 reads, each logged as a write and a read: 2 * 40 * 2 = 160.
    ASSERT_EQ(160u, log.size());
    for (size_t i = 0; i < log.size(); i += 2) {
        // One register gives 22 + 17 = 39 bytes out and 6 back, three give 3 * 22 + 17 = 83 and
        // 14. A write followed by the other thread's read would match neither pair.
        const bool one = log[i] == "FT_Write(39)" && log[i + 1] == "FT_Read(6)";
        const bool three = log[i] == "FT_Write(83)" && log[i + 1] == "FT_Read(14)";
        EXPECT_TRUE(one || three) << i << ": " << log[i] << " " << log[i + 1];
    }
}

}  // namespace
