// A checking allocator for test programs that link PageHeap.cpp: while a PageHeapScope is
// open, every operator new of the process gets pages of its own, with the object ending at
// the end of its last page; operator delete of such a block decommits its pages and never
// hands the addresses out again. A read or write through a pointer to a deleted object then
// faults at once instead of touching reused memory. Outside a scope the allocator is the
// run time's own.
#pragma once

#include <cstddef>

namespace pageheap {

class PageHeapScope
{
public:
    PageHeapScope();
    ~PageHeapScope();
    PageHeapScope(const PageHeapScope&) = delete;
    PageHeapScope& operator=(const PageHeapScope&) = delete;
};

// Whether p lies in the checked area (allocated in a scope, deleted or not).
bool IsChecked(const void* p);
// Whether the block at p was deleted (its pages are no longer readable).
bool IsReleased(const void* p);
// Blocks handed out and released since the program started.
size_t AllocatedCount();
size_t ReleasedCount();

} // namespace pageheap
