// The stream ring file: capacity, wrap-around, newest-first and indexed reads,
// truncation on open, deletion at the end, and refusal of bad arguments.
#include <gtest/gtest.h>

#include "StreamRingFile.h"
#include "EngineTestUtil.h"

#include <cstring>
#include <memory>

namespace
{
// Reduces n records to their llCounter marks, which MarkedRecords counts up from its first
// argument. Comparing whole vectors checks order as well as content, and a failure prints both
// sequences.
std::vector<int> Marks(const _STRUCT_FPGAVALUES* r, int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<int>(r[i].llCounter));
    return v;
}

class RingFileTest : public ::testing::Test
{
protected:
    // Declaration order matters here: path is built from folder, and members are destroyed in
    // reverse, so the ring deletes its file while the folder object still exists.
    CTempFolder folder;
    std::string path = folder.File(TELV_STREAM_FILE_NAME);
    std::unique_ptr<CStreamRingFile> ring{new CStreamRingFile};

    // Returns void because the ASSERT macros need it. A failed assertion leaves this helper but
    // not the calling test. The batch must fit the capacity, since Append reports only the records
    // it kept and that number has to equal n.
    void AppendMarked(int first, int n)
    {
        std::vector<_STRUCT_FPGAVALUES> recs = MarkedRecords(first, n);
        int written = -1;
        ASSERT_EQ(1, ring->Append(recs.data(), n, &written));
        ASSERT_EQ(n, written);
    }
};
}

TEST_F(RingFileTest, WrapsAtCapacityAndReadsNewestAndByIndex)
{
    ASSERT_EQ(1, ring->Open(path.c_str(), 5, nullptr));
    AppendMarked(0, 3);
    EXPECT_EQ(3, ring->GetCount());
    EXPECT_EQ(3, ring->GetHeldCount());
    AppendMarked(3, 4);           // 3 and 4 at the end, then 5 and 6 at records 0 and 1
    EXPECT_EQ(2, ring->GetCount());
    EXPECT_EQ(5, ring->GetHeldCount());
    // The file stops growing at capacity times the 72-byte record. Later appends overwrite old
    // records in place.
    EXPECT_EQ(5 * 72, FileSize(path));

    _STRUCT_FPGAVALUES buf[5];
    int read = 0;
    // The last argument is the write index. The five records before index 2, going back around the
    // end, sit at physical 2, 3, 4, 0 and 1.
    ASSERT_EQ(1, ring->ReadNewest(buf, 5, &read, 2));
    EXPECT_EQ(5, read);
    EXPECT_EQ((std::vector<int>{2, 3, 4, 5, 6}), Marks(buf, 5));

    // Logical index 0 is the oldest record. In a full ring that is the one at the write index,
    // because it is overwritten next.
    ASSERT_EQ(1, ring->ReadAt(0, buf, 2, 2, 0));
    EXPECT_EQ((std::vector<int>{2, 3}), Marks(buf, 2));
    // (2 + 4) % 5 = 1 gives mark 6, the newest, and the following record is the oldest again. A
    // full ring allows a read to run on like this.
    ASSERT_EQ(1, ring->ReadAt(4, buf, 2, 2, 0));       // physical records 1 and 2
    EXPECT_EQ((std::vector<int>{6, 2}), Marks(buf, 2));

    // Physical layout on disk.
    const std::vector<unsigned char> bytes = ReadWholeFile(path);
    ASSERT_EQ(5u * 72u, bytes.size());
    std::vector<int> physical;
    for (int i = 0; i < 5; ++i)
    {
        _STRUCT_FPGAVALUES r;
        std::memcpy(&r, &bytes[i * 72], 72);
        physical.push_back(static_cast<int>(r.llCounter));
    }
    EXPECT_EQ((std::vector<int>{5, 6, 2, 3, 4}), physical);
}

// After every append of a batch, the newest records and every logical index agree
// with the sequence that was written, across many wraps and batch sizes.
TEST_F(RingFileTest, NewestAndLogicalReadsFollowTheWrittenSequence)
{
    const int capacity = 7;
    ASSERT_EQ(1, ring->Open(path.c_str(), capacity, nullptr));
    // The mix covers a partly filled ring, batches that cross the end and batches as large as the
    // capacity.
    const int batches[] = {1, 3, 2, 7, 4, 5, 1, 6, 3, 7, 2};
    int next = 0;
    for (int batch : batches)
    {
        AppendMarked(next, batch);
        next += batch;
        const int held = ring->GetHeldCount();
        const int w = ring->GetCount();
        ASSERT_EQ(next < capacity ? next : capacity, held);
        // A write index of 0 and one equal to the capacity mean the same position, so both sides
        // are mapped to the capacity before comparing. After 13 records the index is 13 % 7 = 6.
        ASSERT_EQ(next % capacity == 0 && next > 0 ? capacity : next % capacity, w == 0 ? capacity : w)
            << "write index after " << next;

        for (int m = 1; m <= held; ++m)
        {
            _STRUCT_FPGAVALUES buf[7];
            int read = 0;
            ASSERT_EQ(1, ring->ReadNewest(buf, m, &read, w)) << "m=" << m << " after " << next;
            ASSERT_EQ(m, read);
            for (int i = 0; i < m; ++i)
                EXPECT_EQ(next - m + i, buf[i].llCounter) << "newest " << m << " item " << i;
        }
        // After 13 records 7 are held, so the oldest mark is 6, and index 2 with n = 3 must give
        // 8, 9, 10. While the ring is partly filled, index 0 is still the first record written,
        // although w is passed as the base.
        const int oldest = next - held;
        for (int index = 0; index < held; ++index)
        {
            for (int n = 1; index + n <= held; ++n)
            {
                _STRUCT_FPGAVALUES buf[7];
                ASSERT_EQ(1, ring->ReadAt(index, buf, n, w, 0)) << "index " << index << " n " << n;
                for (int i = 0; i < n; ++i)
                    EXPECT_EQ(oldest + index + i, buf[i].llCounter);
            }
        }
    }
}

TEST_F(RingFileTest, ClosedRingRefusesEverything)
{
    // A closed ring reports 0x7FFFFFFF, which cannot be mistaken for the write index 0 of an open,
    // empty one.
    EXPECT_EQ(0x7FFFFFFF, ring->GetCount());
    // The buffer and counts are valid, so the refusals below come from the closed state alone.
    _STRUCT_FPGAVALUES buf[2] = {MarkedRecord(1), MarkedRecord(2)};
    int n = 0;
    EXPECT_EQ(0, ring->Append(buf, 2, &n));
    EXPECT_EQ(0, ring->ReadNewest(buf, 1, &n, 0));
    EXPECT_EQ(0, ring->ReadAt(0, buf, 1, 0, 0));

    ASSERT_EQ(1, ring->Open(path.c_str(), 4, nullptr));
    AppendMarked(0, 2);
    ring->Close();
    EXPECT_EQ(0x7FFFFFFF, ring->GetCount());
    EXPECT_EQ(0, ring->ReadAt(0, buf, 1, 0, 0));
    // What was written stays in the file after closing.
    EXPECT_EQ(2 * 72, FileSize(path));
}

TEST_F(RingFileTest, BadArgumentsAreRefused)
{
    _STRUCT_FPGAVALUES buf[8];
    int n = 0;
    EXPECT_EQ(0, ring->Open(nullptr, 5, nullptr));
    EXPECT_EQ(0, ring->Open(path.c_str(), 0, nullptr));
    EXPECT_EQ(0, ring->Open(folder.File("missing\\sub\\x.dat").c_str(), 5, nullptr));
    ASSERT_EQ(1, ring->Open(path.c_str(), 5, nullptr));
    // An empty ring is a failure for ReadNewest, not a success with zero records read.
    EXPECT_EQ(0, ring->ReadNewest(buf, 1, &n, 0)) << "nothing held yet";
    EXPECT_EQ(0, ring->Append(nullptr, 1, &n));
    EXPECT_EQ(0, ring->Append(buf, 0, &n));
    AppendMarked(0, 3);

    struct Case { int index, n, base, clamp, result; };
    // With three records held, index + n may be at most 3: 1 + 2 passes and 2 + 2 does not. The
    // clamp flag raises a negative index to 0 instead of refusing it.
    const Case cases[] = {
        {-1, 1, 0, 0, 0},   // negative index without clamping
        {-5, 1, 0, 1, 1},   // clamped to 0
        {0, 0, 0, 0, 0},    // nothing asked
        {0, 6, 0, 0, 0},    // more than the capacity
        {2, 2, 0, 0, 0},    // past the records held
        {5, 1, 0, 0, 0},    // beyond the capacity
        {1, 2, 0, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, ring->ReadAt(c.index, buf, c.n, c.base, c.clamp))
            << c.index << "," << c.n << "," << c.base << "," << c.clamp;
    EXPECT_EQ(0, ring->ReadNewest(buf, 2, &n, 6)) << "write index beyond the capacity";
    EXPECT_EQ(0, ring->ReadNewest(buf, 2, &n, -1));
    EXPECT_EQ(1, ring->ReadNewest(buf, 9, &n, 3)) << "asking for more than held yields what is held";
    EXPECT_EQ(3, n);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Marks(buf, 3));
}

TEST_F(RingFileTest, MoreRecordsThanCapacityKeepTheNewest)
{
    ASSERT_EQ(1, ring->Open(path.c_str(), 3, nullptr));
    std::vector<_STRUCT_FPGAVALUES> recs = MarkedRecords(10, 5);
    int written = 0;
    ASSERT_EQ(1, ring->Append(recs.data(), 5, &written));
    // Append succeeds but reports 3, not 5: marks 10 and 11 are dropped because they could not
    // survive in a ring of three.
    EXPECT_EQ(3, written);
    _STRUCT_FPGAVALUES buf[3];
    int read = 0;
    ASSERT_EQ(1, ring->ReadNewest(buf, 3, &read, ring->GetCount()));
    EXPECT_EQ((std::vector<int>{12, 13, 14}), Marks(buf, 3));
}

TEST_F(RingFileTest, OpenTruncatesAndDestructorDeletesTheFile)
{
    ASSERT_EQ(1, ring->Open(path.c_str(), 4, nullptr));
    AppendMarked(0, 4);
    EXPECT_EQ(4 * 72, FileSize(path));
    // Opening again without Close is allowed. It empties the file and resets both counters.
    ASSERT_EQ(1, ring->Open(path.c_str(), 4, nullptr));
    EXPECT_EQ(0, FileSize(path));
    EXPECT_EQ(0, ring->GetCount());
    EXPECT_EQ(0, ring->GetHeldCount());
    AppendMarked(100, 1);
    _STRUCT_FPGAVALUES buf[1];
    ASSERT_EQ(1, ring->ReadAt(0, buf, 1, 0, 0));
    EXPECT_EQ(100, buf[0].llCounter);

    // Destruction removes the file, whereas Close leaves it on disk.
    ring.reset();
    EXPECT_FALSE(FileExists(path));
}

TEST(StreamFilePath, JoinsDirectoryAndNameWithOneSeparator)
{
    struct Case { const char* dir; const char* expected; };
    const Case cases[] = {
        {"C:\\data", "C:\\data\\Telv_stream.dat"},
        {"C:\\data\\", "C:\\data\\Telv_stream.dat"},
        {"C:/data/", "C:/data/Telv_stream.dat"},
        {"", "Telv_stream.dat"},
    };
    for (const Case& c : cases)
    {
        char out[MAX_PATH];
        ASSERT_TRUE(BuildStreamFilePath(c.dir, out, sizeof(out))) << c.dir;
        EXPECT_STREQ(c.expected, out);
    }
    char small[10];
    // The joined path needs 23 characters and a terminator, so ten bytes must give a refusal.
    EXPECT_FALSE(BuildStreamFilePath("C:\\data", small, sizeof(small)));
    // The directory alone fills MAX_PATH characters, leaving no room even for the terminator.
    const std::string longDir(MAX_PATH, 'a');
    char out[MAX_PATH];
    EXPECT_FALSE(BuildStreamFilePath(longDir.c_str(), out, sizeof(out)));
}
