// The cell allocator: bitmap sizes, blocks per item size, plain headers, reallocation, refused
// sizes and refused pointers. The raw heap calls are counted through the allocator's hooks.
#include <ExtAlloc.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
struct AllocRawLog
{
    int nAllocs = 0, nFrees = 0, nReallocs = 0;
    std::vector<SIZE_T> sizes;
};

class CCountingAlloc : public CExtAlloc
{
public:
    CCountingAlloc(AllocRawLog& log, DWORD nSlots, bool bReleaseEmpty = false, IMalloc* pParent = nullptr,
                   bool bZeroFill = true, DWORD nGranularity = 1)
        : CExtAlloc(nSlots, bReleaseEmpty, pParent, bZeroFill, nGranularity), m_log(log)
    {
    }
    void* RawAlloc(SIZE_T n) override
    {
        ++m_log.nAllocs;
        m_log.sizes.push_back(n);
        return std::malloc(n);
    }
    void RawFree(void* p) override
    {
        ++m_log.nFrees;
        std::free(p);
    }
    void* RawRealloc(void* p, SIZE_T n) override
    {
        ++m_log.nReallocs;
        m_log.sizes.push_back(n);
        return std::realloc(p, n);
    }
    AllocRawLog& m_log;
};

// Memory whose page in front is not accessible: reading in front of the pointer faults.
struct AllocGuardedPage
{
    AllocGuardedPage()
    {
        m_pBase = (BYTE*)::VirtualAlloc(nullptr, 8192, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        DWORD dwOld = 0;
        ::VirtualProtect(m_pBase, 4096, PAGE_NOACCESS, &dwOld);
    }
    ~AllocGuardedPage() { ::VirtualFree(m_pBase, 0, MEM_RELEASE); }
    void* Start() const { return m_pBase + 4096; }
    BYTE* m_pBase;
};
} // namespace

TEST(GridAlloc, BitmapBytesAndSlotCap)
{
    struct Case { DWORD nAsked, nSlots, nBitmap; };
    const Case cases[] = {{256, 256, 32}, {10, 10, 2}, {16, 16, 2}, {9, 9, 2}, {2, 2, 1}, {1, 1, 0},
                          {0, 0, 0}, {200000, 100000, 12500}};
    for (const Case& c : cases)
    {
        CExtAlloc* p = CExtAlloc::Create(c.nAsked);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.nSlots, p->SlotsPerBlockGet()) << c.nAsked;
        EXPECT_EQ(c.nBitmap, p->BitmapBytesGet()) << c.nAsked;
        EXPECT_EQ(c.nSlots > 1, p->IsPooled()) << c.nAsked;
        p->Release();
    }
}

TEST(GridAlloc, BlocksPerItemSizeComeAndGo)
{
    AllocRawLog log;
    CCountingAlloc* pAlloc = new CCountingAlloc(log, 256);
    std::vector<void*> slots;
    for (int i = 0; i < 257; ++i)
    {
        void* p = pAlloc->Alloc(16);
        ASSERT_NE(nullptr, p);
        slots.push_back(p);
    }
    EXPECT_EQ(2, log.nAllocs);
    // 16 header bytes, 32 bitmap bytes, 256 slots of 4 + 16 bytes.
    EXPECT_EQ((SIZE_T)(16 + 32 + 256 * 20), log.sizes[0]);
    EXPECT_EQ(16u, pAlloc->GetSize(slots[0]));
    // The slots of one block lie 20 bytes apart.
    EXPECT_EQ(20, (BYTE*)slots[1] - (BYTE*)slots[0]);

    pAlloc->Free(slots[256]); // the second block's only slot
    EXPECT_EQ(1, log.nFrees);
    for (int i = 0; i < 256; ++i)
        pAlloc->Free(slots[i]);
    EXPECT_EQ(1, log.nFrees); // the last block of the size stays
    EXPECT_EQ(1, pAlloc->LiveRawCountGet());
    pAlloc->HeapMinimize();
    EXPECT_EQ(2, log.nFrees);
    EXPECT_EQ(0, pAlloc->LiveRawCountGet());

    // Another size gets a chain of its own.
    void* p8 = pAlloc->Alloc(8);
    void* p16 = pAlloc->Alloc(16);
    ASSERT_NE(nullptr, p8);
    ASSERT_NE(nullptr, p16);
    EXPECT_EQ(4, log.nAllocs);
    pAlloc->Free(p8); // its block stays, empty; the 16-byte block still holds p16
    EXPECT_EQ(2, log.nFrees);
    EXPECT_EQ(2, pAlloc->LiveRawCountGet());
    // The last reference frees every block, the one still holding a slot as well.
    EXPECT_EQ(0u, pAlloc->Release());
    EXPECT_EQ(4, log.nFrees);
}

// Blocks in pages of their own, so that a block can be made unreadable while others are freed.
class CPagedBlocksAlloc : public CExtAlloc
{
public:
    explicit CPagedBlocksAlloc(DWORD nSlots) : CExtAlloc(nSlots) {}
    void* RawAlloc(SIZE_T n) override
    {
        void* p = ::VirtualAlloc(nullptr, n, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        m_blocks.push_back(p);
        return p;
    }
    void RawFree(void* p) override { ::VirtualFree(p, 0, MEM_RELEASE); }
    void Protect(size_t nBlock, DWORD dwProtect)
    {
        DWORD dwOld = 0;
        ::VirtualProtect(m_blocks[nBlock], 4096, dwProtect, &dwOld);
    }
    std::vector<void*> m_blocks;
};

TEST(GridAlloc, FreeTouchesOnlyTheFreedBlockAndItsNeighbours)
{
    // Four blocks of 8 slots, chained in the order they were made. The first block's page is
    // unreadable while slots of the last blocks are freed: freeing must not walk the chain.
    CPagedBlocksAlloc* pAlloc = new CPagedBlocksAlloc(8);
    std::vector<void*> slots;
    for (int i = 0; i < 32; ++i)
        slots.push_back(pAlloc->Alloc(16));
    ASSERT_EQ(4u, pAlloc->m_blocks.size());
    ASSERT_EQ(4, pAlloc->LiveRawCountGet());
    pAlloc->Protect(0, PAGE_NOACCESS);
    pAlloc->Free(slots[24]); // block 3 keeps 7 slots
    EXPECT_EQ(4, pAlloc->LiveRawCountGet());
    for (int i = 25; i < 32; ++i)
        pAlloc->Free(slots[i]);
    EXPECT_EQ(3, pAlloc->LiveRawCountGet()); // block 3 emptied and released
    for (int i = 16; i < 24; ++i)
        pAlloc->Free(slots[i]);
    EXPECT_EQ(2, pAlloc->LiveRawCountGet()); // block 2 too
    // The next request of the size goes to block 1's freed slot, not into a new block.
    pAlloc->Free(slots[9]);
    EXPECT_EQ(slots[9], pAlloc->Alloc(16));
    EXPECT_EQ(2, pAlloc->LiveRawCountGet());
    pAlloc->Protect(0, PAGE_READWRITE);
    for (int i = 0; i < 16; ++i)
        pAlloc->Free(slots[i]);
    EXPECT_EQ(1, pAlloc->LiveRawCountGet()); // the size's last block stays
    EXPECT_EQ(0u, pAlloc->Release());
}

TEST(GridAlloc, FillingTakesABlockWithRoomWithoutWalkingTheFullOnes)
{
    // Three full blocks of 8 slots; the first two become unreadable. A request while every block
    // is full makes a new block, one after a free goes to the freed slot, and neither looks at
    // the full blocks (filling millions of slots walked them all on every new block).
    CPagedBlocksAlloc* pAlloc = new CPagedBlocksAlloc(8);
    std::vector<void*> slots;
    for (int i = 0; i < 24; ++i)
        slots.push_back(pAlloc->Alloc(16));
    ASSERT_EQ(3, pAlloc->LiveRawCountGet());
    pAlloc->Protect(0, PAGE_NOACCESS);
    pAlloc->Protect(1, PAGE_NOACCESS);
    void* pNew = pAlloc->Alloc(16);
    ASSERT_NE(nullptr, pNew);
    EXPECT_EQ(4, pAlloc->LiveRawCountGet());
    for (int i = 1; i < 8; ++i)
        slots.push_back(pAlloc->Alloc(16)); // the new block fills
    EXPECT_EQ(4, pAlloc->LiveRawCountGet());
    pAlloc->Free(slots[20]); // a slot of block 2 (readable)
    EXPECT_EQ(slots[20], pAlloc->Alloc(16));
    EXPECT_NE(nullptr, pAlloc->Alloc(16)); // all full again: a fifth block
    EXPECT_EQ(5, pAlloc->LiveRawCountGet());
    pAlloc->Protect(0, PAGE_READWRITE);
    pAlloc->Protect(1, PAGE_READWRITE);
    // Slots freed in the first and the last block: the last one's goes first (the size's entry
    // names its block), then the first one's is found though its block is not the entry.
    void* pLast = nullptr;
    for (int i = 0; i < 7; ++i)
        pLast = pAlloc->Alloc(16); // fill the fifth block
    pAlloc->Free(slots[3]);
    pAlloc->Free(pLast);
    EXPECT_EQ(pLast, pAlloc->Alloc(16));
    EXPECT_EQ(slots[3], pAlloc->Alloc(16));
    EXPECT_EQ(5, pAlloc->LiveRawCountGet());
    EXPECT_EQ(0u, pAlloc->Release());
}

TEST(GridAlloc, ReleaseEmptyFlagFreesTheLastBlockAtOnce)
{
    AllocRawLog log;
    CCountingAlloc* pAlloc = new CCountingAlloc(log, 10, true);
    void* a = pAlloc->Alloc(24);
    void* b = pAlloc->Alloc(24);
    pAlloc->Free(a);
    EXPECT_EQ(0, log.nFrees);
    pAlloc->Free(b);
    EXPECT_EQ(1, log.nFrees);
    pAlloc->Release();
}

TEST(GridAlloc, PlainHeadersAndGranularity)
{
    AllocRawLog log;
    CCountingAlloc* pAlloc = new CCountingAlloc(log, 1, false, nullptr, true, 1024);
    BYTE* p = (BYTE*)pAlloc->Alloc(1);
    ASSERT_NE(nullptr, p);
    ASSERT_EQ(1, log.nAllocs);
    EXPECT_EQ((SIZE_T)1032, log.sizes[0]);
    EXPECT_EQ(1u, pAlloc->GetSize(p));
    EXPECT_EQ(1, pAlloc->DidAlloc(p));
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(0, p[i]) << i; // zero-filled up to the rounded size

    EXPECT_EQ(p, pAlloc->Realloc(p, 1000));
    EXPECT_EQ(0, log.nReallocs);
    EXPECT_EQ(1u, pAlloc->GetSize(p)); // the same block keeps the size it was asked for

    p[0] = 0x5A;
    BYTE* q = (BYTE*)pAlloc->Realloc(p, 1025);
    ASSERT_NE(nullptr, q);
    EXPECT_EQ(1, log.nReallocs);
    EXPECT_EQ((SIZE_T)(2048 + 8), log.sizes[1]);
    EXPECT_EQ(1025u, pAlloc->GetSize(q));
    EXPECT_EQ(0x5A, q[0]);
    for (int i = 1024; i < 2048; ++i)
        ASSERT_EQ(0, q[i]) << i; // the grown part is cleared

    pAlloc->Free(q);
    EXPECT_EQ(1, log.nFrees);
    pAlloc->Release();
}

TEST(GridAlloc, NullAndZeroRequests)
{
    for (DWORD nSlots : {1u, 256u})
    {
        CExtAlloc* pAlloc = CExtAlloc::Create(nSlots);
        EXPECT_EQ(nullptr, pAlloc->Alloc(0)) << nSlots;
        void* p = pAlloc->Alloc(10);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(nullptr, pAlloc->Realloc(nullptr, 10)) << nSlots;
        EXPECT_EQ(nullptr, pAlloc->Realloc(p, 0)) << nSlots;
        EXPECT_EQ(1, pAlloc->DidAlloc(p)) << nSlots;
        EXPECT_EQ(10u, pAlloc->GetSize(p));
        EXPECT_EQ((SIZE_T)-1, pAlloc->GetSize(nullptr));
        EXPECT_EQ(-1, pAlloc->DidAlloc(nullptr));
        pAlloc->Free(nullptr);
        pAlloc->Free(p);
        EXPECT_EQ(0, pAlloc->DidAlloc(p)) << nSlots;
        pAlloc->Release();
    }
}

TEST(GridAlloc, PooledReallocMovesToTheNewSize)
{
    CExtAlloc* pAlloc = CExtAlloc::Create(8);
    BYTE* p = (BYTE*)pAlloc->Alloc(4);
    std::memcpy(p, "abcd", 4);
    EXPECT_EQ(p, pAlloc->Realloc(p, 4));
    BYTE* q = (BYTE*)pAlloc->Realloc(p, 12);
    ASSERT_NE(nullptr, q);
    EXPECT_EQ(12u, pAlloc->GetSize(q));
    EXPECT_EQ(0, std::memcmp(q, "abcd", 4));
    for (int i = 4; i < 12; ++i)
        EXPECT_EQ(0, q[i]);
    EXPECT_EQ(0, pAlloc->DidAlloc(p)); // the old slot went
    BYTE* r = (BYTE*)pAlloc->Realloc(q, 2);
    EXPECT_EQ(0, std::memcmp(r, "ab", 2));
    pAlloc->Free(r);
    pAlloc->Release();
}

TEST(GridAlloc, ZeroFillOnReuse)
{
    CExtAlloc* pAlloc = CExtAlloc::Create(4);
    BYTE* keep = (BYTE*)pAlloc->Alloc(32); // keeps the block alive
    BYTE* p = (BYTE*)pAlloc->Alloc(32);
    std::memset(p, 0xFF, 32);
    pAlloc->Free(p);
    BYTE* q = (BYTE*)pAlloc->Alloc(32);
    EXPECT_EQ(p, q); // the lowest free slot again
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(0, q[i]);
    pAlloc->Free(q);
    pAlloc->Free(keep);
    pAlloc->Release();
}

TEST(GridAlloc, SizesThatWouldWrapGetNull)
{
    AllocRawLog log;
    // 16 + 32 + (0x01000000 + 4) x 256 wraps in 32 bits.
    CCountingAlloc* pPooled = new CCountingAlloc(log, 256);
    EXPECT_EQ(0u, pPooled->BlockSizeGet(0x01000000));
    EXPECT_EQ(nullptr, pPooled->Alloc(0x01000000));
    EXPECT_EQ(nullptr, pPooled->Alloc(0xFFFFFFFD));
    // 100000 slots of 0xB000 bytes: 4.5 GB.
    CCountingAlloc* pWide = new CCountingAlloc(log, 100000);
    EXPECT_EQ(nullptr, pWide->Alloc(0xB000));
    // Plain: size + 8, and rounding to the granularity.
    CCountingAlloc* pPlain = new CCountingAlloc(log, 1);
    EXPECT_EQ(nullptr, pPlain->Alloc(0xFFFFFFF9));
    CCountingAlloc* pRounded = new CCountingAlloc(log, 1, false, nullptr, true, 1024);
    EXPECT_EQ(nullptr, pRounded->Alloc(0xFFFFFF01));
    EXPECT_EQ(0, log.nAllocs); // nothing undersized was asked of the heap

    void* p = pRounded->Alloc(10);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(nullptr, pRounded->Realloc(p, 0xFFFFFF01));
    EXPECT_EQ(10u, pRounded->GetSize(p)); // the block stays as it was
    pRounded->Free(p);
    for (CExtAlloc* a : {(CExtAlloc*)pPooled, (CExtAlloc*)pWide, (CExtAlloc*)pPlain, (CExtAlloc*)pRounded})
        a->Release();
}

TEST(GridAlloc, ForeignFreedAndDamagedPointersAreRefused)
{
    for (DWORD nSlots : {1u, 16u})
    {
        AllocRawLog log;
        CCountingAlloc* pAlloc = new CCountingAlloc(log, nSlots);
        CExtAlloc* pOther = CExtAlloc::Create(nSlots);
        AllocGuardedPage guard;
        void* pMalloc = std::malloc(64);
        void* pOthers = pOther->Alloc(24);
        void* pKept = pAlloc->Alloc(24); // keeps a block (or a header) of this allocator alive
        void* pFreed = pAlloc->Alloc(24);
        pAlloc->Free(pFreed);
        const int nFreesBefore = log.nFrees;
        struct Case { const char* name; void* p; };
        const Case cases[] = {
            {"from malloc", pMalloc},
            {"from another allocator", pOthers},
            {"freed before", pFreed},
            {"inside a live element", (BYTE*)pKept + 4},
            {"at a page whose front cannot be read", guard.Start()},
        };
        for (const Case& c : cases)
        {
            EXPECT_EQ(0, pAlloc->DidAlloc(c.p)) << c.name << " slots " << nSlots;
            EXPECT_EQ(0u, pAlloc->GetSize(c.p)) << c.name << " slots " << nSlots;
            EXPECT_EQ(nullptr, pAlloc->Realloc(c.p, 48)) << c.name << " slots " << nSlots;
            pAlloc->Free(c.p);
            EXPECT_EQ(nFreesBefore, log.nFrees) << c.name << " slots " << nSlots;
        }
        EXPECT_EQ(1, pOther->DidAlloc(pOthers)); // still the other allocator's
        EXPECT_EQ(1, pAlloc->DidAlloc(pKept));
        pAlloc->Free(pKept);
        pOther->Free(pOthers);
        std::free(pMalloc);
        pOther->Release();
        pAlloc->Release();
    }
}

TEST(GridAlloc, QueryInterface)
{
    CExtAlloc* pParent = CExtAlloc::Create(1);
    CExtAlloc* pChild = CExtAlloc::Create(16, false, pParent);
    void* pOut = nullptr;
    EXPECT_EQ(E_NOINTERFACE, pChild->QueryInterface(IID_IMalloc, nullptr));
    ASSERT_EQ(S_OK, pChild->QueryInterface(IID_IMalloc, &pOut));
    EXPECT_EQ(static_cast<IMalloc*>(pChild), pOut);
    EXPECT_EQ(1u, pChild->Release()); // the reference the query added
    ASSERT_EQ(S_OK, pChild->QueryInterface(IID_IUnknown, &pOut));
    EXPECT_EQ(static_cast<IUnknown*>(pParent), pOut);
    EXPECT_EQ(1u, pParent->Release());
    ASSERT_EQ(S_OK, pParent->QueryInterface(IID_IUnknown, &pOut));
    EXPECT_EQ(static_cast<IUnknown*>(pParent), pOut);
    pParent->Release();
    EXPECT_EQ(E_NOINTERFACE, pParent->QueryInterface(IID_IStream, &pOut));
    EXPECT_EQ(E_NOINTERFACE, pChild->QueryInterface(IID_IStream, &pOut)); // the parent's answer
    EXPECT_EQ(2u, pChild->AddRef());
    EXPECT_EQ(1u, pChild->Release());
    pChild->Release();
    pParent->Release();
}
