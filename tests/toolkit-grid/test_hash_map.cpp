// The hash map of 64-bit positions and pointers, and the sortable array's element operations.
#include <ExtHashMap.h>

#include "GridTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{
// Packs a grid position into one map key, the high half in the upper 32 bits, so (1, 1) becomes
// 0x100000001. nHigh is widened to unsigned 64 bits before the shift: shifting a DWORD by 32 would
// be undefined, and a large nHigh must not pass through a signed type. nLow is zero-extended, so
// 0xFFFFFFFF does not spill into the high half.
__int64 HashMapKey(DWORD nLow, DWORD nHigh)
{
    return (__int64)(((unsigned __int64)nHigh << 32) | nLow);
}

typedef CExtHashMapT<__int64, __int64, __int64, __int64> HashMap64;
} // namespace

TEST(GridHashMap, BucketsOfPositionKeys)
{
    // Each half loses its low 4 bits before the sum, so 1 and 15 both count as 0. 16 * 17 gives
    // 17, which wraps to bucket 0, and (16 * 18, 16) gives 18 + 1 = 19, which wraps to 2.
    struct Case { DWORD nLow, nHigh; UINT nBucket; };
    // ((high >> 4) + (low >> 4)) modulo 17
    const Case cases[] = {
        {1, 1, 0}, {16, 1, 1}, {17, 1, 1}, {1, 17, 1}, {15, 15, 0}, {16 * 17, 0, 0}, {16 * 18, 16, 2},
    };
    HashMap64 map;
    for (const Case& c : cases)
        EXPECT_EQ(c.nBucket, map.BucketOf(HashMapKey(c.nLow, c.nHigh))) << c.nLow << "," << c.nHigh;
}

TEST(GridHashMap, BucketsOfPointerKeys)
{
    // A pointer key also loses its low 4 bits before the modulo. The last case is 56 * 16 + 7: the
    // 7 is shifted out and 56 modulo 17 leaves 5.
    CExtHashMapT<void*, void*, __int64, __int64> map;
    EXPECT_EQ(0u, map.BucketOf((void*)0x0F));
    EXPECT_EQ(1u, map.BucketOf((void*)0x10));
    EXPECT_EQ(0u, map.BucketOf((void*)(17 * 16)));
    EXPECT_EQ(5u, map.BucketOf((void*)((17 * 3 + 5) * 16 + 7)));
}

TEST(GridHashMap, OneBucketIteratesNewestFirst)
{
    HashMap64 map;
    // All three in bucket 0; a key of bucket 1 comes after them.
    const __int64 a = HashMapKey(1, 1), b = HashMapKey(2, 1), c = HashMapKey(3, 1), d = HashMapKey(16, 1);
    // d goes in first but is expected last: the walk goes by bucket before age, and only keys
    // sharing a bucket come out in reverse order of insertion.
    map.SetAt(d, 4);
    map.SetAt(a, 1);
    map.SetAt(b, 2);
    map.SetAt(c, 3);
    std::vector<__int64> order;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 k = 0, v = 0;
        // GetNextAssoc returns the entry at pos and moves pos on, leaving it null after the last
        // entry, which ends the loop.
        map.GetNextAssoc(pos, k, v);
        order.push_back(k);
    }
    EXPECT_EQ((std::vector<__int64>{c, b, a, d}), order);
}

TEST(GridHashMap, HoldsMemoryOnlyWhileItHoldsKeys)
{
    HashMap64 map;
    __int64 v = 0;
    // A failed lookup must not allocate, so the table and the blocks are checked right after it.
    EXPECT_FALSE(map.Lookup(HashMapKey(3, 4), v));
    EXPECT_EQ(nullptr, map.HashTableGet());
    EXPECT_EQ(0, map.BlockCountGet());

    // LookupOrAdd returns a reference into the new entry, so the assignment stores the value
    // without a second search. This first key is what brings the table and one block into being.
    map.LookupOrAdd(HashMapKey(3, 4)) = 7;
    EXPECT_NE(nullptr, map.HashTableGet());
    EXPECT_EQ(1, map.BlockCountGet());
    ASSERT_TRUE(map.Lookup(HashMapKey(3, 4), v));
    EXPECT_EQ(7, v);

    // (4, 3) falls into bucket 0 like (3, 4), so the miss has to come from comparing the whole key
    // and not from an empty bucket.
    EXPECT_FALSE(map.RemoveKey(HashMapKey(4, 3)));
    EXPECT_TRUE(map.RemoveKey(HashMapKey(3, 4)));
    // Removing the last key releases the table and the blocks as well. The lookup below then runs
    // without a table again, as at the start.
    EXPECT_EQ(nullptr, map.HashTableGet());
    EXPECT_EQ(0, map.BlockCountGet());
    EXPECT_EQ(0, map.GetCount());
    EXPECT_FALSE(map.Lookup(HashMapKey(3, 4), v));
}

TEST(GridHashMap, EntriesComeFromBlocksAndFreedEntriesAreReused)
{
    // The argument is the number of entries per block: ten keys fill one block exactly and the
    // eleventh needs a second.
    HashMap64 map(10);
    for (int i = 0; i < 10; ++i)
        map.SetAt(HashMapKey(i, 0), i);
    EXPECT_EQ(1, map.BlockCountGet());
    map.SetAt(HashMapKey(10, 0), 10);
    EXPECT_EQ(2, map.BlockCountGet());
    // The removed entry goes back to the map's free entries and the next new key takes it. The
    // count therefore returns to 11 while the block count stays at 2.
    EXPECT_TRUE(map.RemoveKey(HashMapKey(0, 0)));
    map.SetAt(HashMapKey(11, 0), 11);
    EXPECT_EQ(2, map.BlockCountGet());
    EXPECT_EQ(11, map.GetCount());
    // A new key's value starts zeroed.
    EXPECT_EQ(0, map.LookupOrAdd(HashMapKey(99, 99)));
}

TEST(GridHashMap, ArchiveRoundTrip)
{
    HashMap64 map;
    // The second key has all low bits set and the last one shares bucket 0 with the first, so both
    // a full low half and a chained entry pass through the archive.
    const __int64 keys[] = {HashMapKey(1, 1), HashMapKey(0xFFFFFFFF, 7), HashMapKey(40, 300), HashMapKey(2, 1)};
    for (size_t i = 0; i < 4; ++i)
        map.SetAt(keys[i], (__int64)i * 1000 - 1);
    const std::vector<BYTE> bytes = GridStoreBytes([&](CArchive& ar) { map.Serialize(ar); });
    // The count (two bytes below 0xFFFF), then each entry's 8 key bytes and 8 value bytes.
    ASSERT_EQ(2u + 4u * 16u, bytes.size());
    // The count is stored low byte first. Only these two bytes are compared exactly; the entries
    // are checked by lookup after loading, so the test does not depend on their order in the
    // archive.
    EXPECT_EQ((std::vector<BYTE>{4, 0}), std::vector<BYTE>(bytes.begin(), bytes.begin() + 2));

    HashMap64 loaded;
    loaded.SetAt(HashMapKey(5, 5), 5); // loading replaces what was there
    GridLoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    // A count of 4, not 5, shows that the key set before loading is gone.
    EXPECT_EQ(4, loaded.GetCount());
    for (size_t i = 0; i < 4; ++i)
    {
        __int64 v = 0;
        ASSERT_TRUE(loaded.Lookup(keys[i], v)) << i;
        EXPECT_EQ((__int64)i * 1000 - 1, v);
    }
}

TEST(GridHashMap, ArchiveCountBeyondTheBytesIsRefused)
{
    // Low byte first this is 0x03E8. That many entries would need 16000 bytes, but only 16 follow,
    // enough for a single entry.
    std::vector<BYTE> bytes = {0xE8, 0x03}; // 1000 entries
    bytes.resize(2 + 16, 0);
    HashMap64 loaded;
    bool bThrown = false;
    try
    {
        GridLoadBytes(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    }
    catch (CException* e)
    {
        bThrown = true;
        // MFC exceptions are caught by pointer and released with Delete, which frees the object
        // only if it was created on the heap.
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    // The one entry whose bytes were all present must not remain in the map either.
    EXPECT_EQ(0, loaded.GetCount());
}

TEST(GridHashMap, GrowingMapKeepsEveryKey)
{
    // 17 buckets first (the position formula holds), then more once chains average above 4.
    HashMap64 map(10, 17, true);
    EXPECT_EQ(0u, map.BucketOf(HashMapKey(1, 1)));
    EXPECT_EQ(1u, map.BucketOf(HashMapKey(16, 1)));
    const int nKeys = 5000;
    // The value determines its key: 1234 is stored under (34, 12). The walk below can thus check
    // every pair without a second table.
    for (int i = 0; i < nKeys; ++i)
        map.SetAt(HashMapKey(i % 100, i / 100), i);
    // At no more than 4 keys per bucket, 5000 keys need at least 1250 buckets, so 17 * 64 = 1088
    // would be too few.
    EXPECT_GT(map.GetHashTableSize(), 17u * 64u);
    EXPECT_LE((UINT)nKeys, map.GetHashTableSize() * 4u);
    // The set drops repeats, so its size counts distinct keys and falls short of nKeys if growing
    // the table lost one.
    std::set<__int64> seen;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr)
    {
        __int64 k = 0, v = 0;
        map.GetNextAssoc(pos, k, v);
        EXPECT_EQ(k, HashMapKey(v % 100, v / 100));
        seen.insert(k);
    }
    EXPECT_EQ((size_t)nKeys, seen.size());
    // The walk does not show that keys can be found by their hash, so a sample is looked up in the
    // grown table as well.
    for (int i = 0; i < nKeys; i += 37)
    {
        __int64 v = -1;
        ASSERT_TRUE(map.Lookup(HashMapKey(i % 100, i / 100), v));
        EXPECT_EQ(i, v);
    }
}

TEST(GridArray, ElementCompareAndSwap)
{
    CExtArray<__int64> arr;
    struct Case { __int64 a, b; int n; };
    // The results are exactly -1, 0 or 1. The last case needs a full 64-bit compare: the
    // difference cut to 32 bits would be -1 and give the wrong sign.
    const Case cases[] = {{-1, 1, -1}, {1, -1, 1}, {5, 5, 0}, {(__int64)1 << 40, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.n, arr.ElementCompare(c.a, c.b)) << c.a << " " << c.b;
    __int64 x = 3, y = -9;
    arr.ElementSwap(x, y);
    EXPECT_EQ(-9, x);
    EXPECT_EQ(3, y);

    // The arguments are sorted and ascending, kept as flag bits 1 and 2, hence the value 1.
    // ElementCompare ignores the direction: "Abc" is still below "abc" in this descending array,
    // and case counts.
    CExtArray<CString> strings(true, false);
    EXPECT_EQ(1, strings.ExtArrayFlagsGet());
    EXPECT_EQ(-1, strings.ElementCompare(CString("Abc"), CString("abc")));
    EXPECT_EQ(1, strings.ElementCompare(CString("b"), CString("abc")));
    EXPECT_EQ(0, strings.ElementCompare(CString("gleich"), CString("gleich")));
    CString s1("eins"), s2("zwei");
    strings.ElementSwap(s1, s2);
    EXPECT_STREQ("zwei", s1);
    EXPECT_STREQ("eins", s2);
}

namespace
{
// Counts swaps and fails the compare when it meets the poisoned value.
class GridCountingArray : public CExtArray<__int64>
{
public:
    int ElementCompare(const __int64& a, const __int64& b) const override
    {
        if (a == m_nPoison || b == m_nPoison)
            AfxThrowInvalidArgException();
        return CExtArray<__int64>::ElementCompare(a, b);
    }
    void ElementSwap(__int64& a, __int64& b) override
    {
        ++m_nSwaps;
        CExtArray<__int64>::ElementSwap(a, b);
    }
    // By default this is the largest 64-bit value, which no test here adds, so compares succeed
    // until a test sets a poison that is in the array.
    __int64 m_nPoison = 0x7FFFFFFFFFFFFFFF;
    int m_nSwaps = 0;
};

std::vector<__int64> GridArrayValues(const CExtArray<__int64>& arr)
{
    return std::vector<__int64>(arr.GetData(), arr.GetData() + arr.GetSize());
}
} // namespace

TEST(GridArray, SortInBothDirections)
{
    struct Case
    {
        const char* name;
        std::vector<__int64> in;
        bool bAscending;
        std::vector<__int64> out;
    };
    // In the two pivot cases the extreme value sits in the middle of the input, so a partition
    // around the middle element leaves one side with nothing but the pivot.
    const Case cases[] = {
        {"empty", {}, true, {}},
        {"one", {4}, false, {4}},
        {"two, ascending", {9, -3}, true, {-3, 9}},
        {"two, descending", {-3, 9}, false, {9, -3}},
        {"reversed", {5, 4, 3, 2, 1}, true, {1, 2, 3, 4, 5}},
        {"already sorted", {1, 2, 3, 4, 5, 6}, true, {1, 2, 3, 4, 5, 6}},
        {"duplicates", {3, 1, 3, 2, 1, 3}, true, {1, 1, 2, 3, 3, 3}},
        {"duplicates, descending", {3, 1, 3, 2, 1, 3}, false, {3, 3, 3, 2, 1, 1}},
        {"negative and large", {(__int64)1 << 40, -7, 0, -((__int64)1 << 40), 12}, true,
         {-((__int64)1 << 40), -7, 0, 12, (__int64)1 << 40}},
        {"pivot is the smallest", {8, 6, 0, 9, 7}, true, {0, 6, 7, 8, 9}},
        {"pivot is the largest", {8, 6, 9, 0, 7}, false, {9, 8, 7, 6, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtArray<__int64> arr(false, !c.bAscending); // the sort replaces the direction
        for (__int64 v : c.in)
            arr.Add(v);
        EXPECT_TRUE(arr.Sort(c.bAscending));
        EXPECT_EQ(c.out, GridArrayValues(arr));
        // 3 is sorted plus ascending, 1 is sorted alone, meaning descending.
        EXPECT_EQ(c.bAscending ? 3 : 1, arr.ExtArrayFlagsGet());
    }

    // Many values, some repeated, against the standard library's order.
    CExtArray<__int64> big;
    std::vector<__int64> expected;
    // The fixed seed makes each run use the same values. The generator relies on unsigned
    // wraparound, and the values lie in -150..149, so 2000 of them must contain repeats.
    unsigned nSeed = 12345;
    for (int i = 0; i < 2000; ++i)
    {
        nSeed = nSeed * 1103515245u + 12345u;
        __int64 v = (__int64)(nSeed >> 16) % 300 - 150;
        big.Add(v);
        expected.push_back(v);
    }
    std::sort(expected.begin(), expected.end(), [](__int64 a, __int64 b) { return a > b; });
    EXPECT_TRUE(big.Sort(false));
    EXPECT_EQ(expected, GridArrayValues(big));
}

TEST(GridArray, SortSwapsNoEqualElementsAndReportsAFailedCompare)
{
    GridCountingArray same;
    for (int i = 0; i < 9; ++i)
    {
        __int64 v = 7;
        same.Add(v);
    }
    EXPECT_TRUE(same.Sort(true));
    // Equal elements may not be exchanged in place of each other, even though the result would
    // look the same.
    EXPECT_EQ(0, same.m_nSwaps);

    GridCountingArray sorted;
    for (__int64 v : {1, 2, 3, 4, 5, 6, 7})
        sorted.Add(v);
    EXPECT_TRUE(sorted.Sort(true));
    EXPECT_EQ(0, sorted.m_nSwaps);

    GridCountingArray bad;
    for (__int64 v : {3, 1, 5, 2})
        bad.Add(v);
    // This sort runs before the poison is set, so the array is known to be sorted and descending
    // when the failing sort starts.
    ASSERT_TRUE(bad.Sort(false));
    ASSERT_EQ(1, bad.ExtArrayFlagsGet());
    bad.m_nPoison = 5;
    ::SetLastError(0);
    // The exception thrown in ElementCompare does not leave Sort: it comes back as false, with the
    // reason in the thread's last error.
    EXPECT_FALSE(bad.Sort(true));
    EXPECT_EQ((DWORD)ERROR_INVALID_PARAMETER, ::GetLastError());
    EXPECT_EQ(2, bad.ExtArrayFlagsGet()); // ascending kept, not sorted
}
