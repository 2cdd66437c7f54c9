// The checking allocator of PageHeap.h. One reserved stretch of address space; each block
// takes whole pages from its end onwards and is never reused. The block's size is kept in
// a table beside the area, not in the block, so a use after delete finds nothing readable.
#include "PageHeap.h"

#include <windows.h>

#include <cstdlib>
#include <new>

namespace {

const size_t kPage = 4096;
const size_t kAreaBytes = size_t(256) << 20;   // 65536 pages

char* g_pArea = nullptr;
size_t g_nNextPage = 0;
LONG g_nScopes = 0;
size_t g_nAllocated = 0;
size_t g_nReleased = 0;
SRWLOCK g_lock = SRWLOCK_INIT;
// Per page of the area: the page count of the block that starts there (0 elsewhere).
unsigned short* g_pBlockPages = nullptr;

bool InArea(const void* p)
{
    const char* c = static_cast<const char*>(p);
    return g_pArea != nullptr && c >= g_pArea && c < g_pArea + kAreaBytes;
}

void* CheckedAlloc(size_t nBytes)
{
    if (nBytes == 0)
        nBytes = 1;
    const size_t nPages = (nBytes + kPage - 1) / kPage;
    ::AcquireSRWLockExclusive(&g_lock);
    if (g_pArea == nullptr) {
        g_pArea = static_cast<char*>(::VirtualAlloc(nullptr, kAreaBytes, MEM_RESERVE, PAGE_NOACCESS));
        g_pBlockPages = static_cast<unsigned short*>(std::calloc(kAreaBytes / kPage, sizeof(unsigned short)));
    }
    void* pResult = nullptr;
    // One page of distance between blocks: a block's overrun faults too.
    if (g_pArea != nullptr && g_pBlockPages != nullptr && nPages < 0xFFFF
        && g_nNextPage + nPages + 1 <= kAreaBytes / kPage) {
        char* pPages = g_pArea + g_nNextPage * kPage;
        if (::VirtualAlloc(pPages, nPages * kPage, MEM_COMMIT, PAGE_READWRITE) != nullptr) {
            g_pBlockPages[g_nNextPage] = static_cast<unsigned short>(nPages);
            g_nNextPage += nPages + 1;
            ++g_nAllocated;
            // Aligned to 8 bytes, as close to the end of the last page as that allows.
            const size_t nOffset = (nPages * kPage - nBytes) & ~size_t(7);
            pResult = pPages + nOffset;
        }
    }
    ::ReleaseSRWLockExclusive(&g_lock);
    return pResult;
}

void CheckedFree(void* p)
{
    ::AcquireSRWLockExclusive(&g_lock);
    const size_t nFirst = static_cast<size_t>(static_cast<char*>(p) - g_pArea) / kPage;
    const size_t nPages = g_pBlockPages[nFirst];
    if (nPages != 0) {
        ::VirtualFree(g_pArea + nFirst * kPage, nPages * kPage, MEM_DECOMMIT);
        g_pBlockPages[nFirst] = 0;
        ++g_nReleased;
    } else {
        // Deleted twice, or never handed out: stop here, where it happened.
        ::ReleaseSRWLockExclusive(&g_lock);
        std::abort();
    }
    ::ReleaseSRWLockExclusive(&g_lock);
}

void* Allocate(size_t nBytes, bool bThrow)
{
    void* p = nullptr;
    if (::InterlockedCompareExchange(&g_nScopes, 0, 0) > 0)
        p = CheckedAlloc(nBytes);
    if (p == nullptr)
        p = std::malloc(nBytes != 0 ? nBytes : 1);
    if (p == nullptr && bThrow)
        throw std::bad_alloc();
    return p;
}

void Release(void* p)
{
    if (p == nullptr)
        return;
    if (InArea(p))
        CheckedFree(p);
    else
        std::free(p);
}

} // namespace

namespace pageheap {

PageHeapScope::PageHeapScope() { ::InterlockedIncrement(&g_nScopes); }
PageHeapScope::~PageHeapScope() { ::InterlockedDecrement(&g_nScopes); }

bool IsChecked(const void* p) { return InArea(p); }

bool IsReleased(const void* p)
{
    if (!InArea(p))
        return false;
    MEMORY_BASIC_INFORMATION mbi = {};
    return ::VirtualQuery(p, &mbi, sizeof(mbi)) != 0 && mbi.State != MEM_COMMIT;
}

size_t AllocatedCount() { return g_nAllocated; }
size_t ReleasedCount() { return g_nReleased; }

} // namespace pageheap

void* operator new(size_t n) { return Allocate(n, true); }
void* operator new[](size_t n) { return Allocate(n, true); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n, false); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n, false); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
