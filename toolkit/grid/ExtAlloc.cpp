/*
 * Provides a COM allocator, a COM stream over an MFC archive, and functions that create or load
 * grid cells on such an allocator. The allocator either puts a small header before each allocation
 * or, in pooled mode, cuts slots of one exact size out of larger blocks. Both modes keep a record
 * of live memory and look a pointer up there before reading its header, so an unknown pointer is
 * ignored. In pooled mode a map gives the block to try first for a size, a second index holds the
 * blocks with room, and a bitmap in each block marks the slots in use. The cell functions build a
 * temporary cell on the heap, clone it onto the allocator and, when loading, let the clone read
 * itself from the archive.
 */
#include "ExtAlloc.h"

#include "CExtGridCell.h"

#include <framework/filestatus.h>

#include <cstdlib>
#include <cstring>

// ---------------------------------------------------------------------------------------------
// CExtAlloc

CExtAlloc::CExtAlloc(DWORD nSlotsPerBlock, bool bReleaseEmpty, IMalloc* pParent, bool bZeroFill, DWORD nGranularity)
    : m_pParent(pParent), m_nRefCount(1), m_nSlotsPerBlock(nSlotsPerBlock > 100000 ? 100000 : nSlotsPerBlock),
      m_nBitmapBytes(0), m_nGranularity(nGranularity ? nGranularity : 1),
      m_nFlags((BYTE)((bReleaseEmpty ? 0x01 : 0) | (bZeroFill ? 0x02 : 0))), m_mapBlocks(10)
{
    // One bit per slot, rounded up to whole bytes: 20 slots need 3. A slot count of 0 or 1 gets no
    // bitmap at all.
    m_nBitmapBytes = m_nSlotsPerBlock / 8;
    if (m_nSlotsPerBlock > 1 && (m_nSlotsPerBlock % 8) != 0)
        ++m_nBitmapBytes;
}

// Reports failure as null instead of an exception. The new object starts with a reference count of
// 1, which belongs to the caller and is given back with Release.
CExtAlloc* CExtAlloc::Create(DWORD nSlotsPerBlock, bool bReleaseEmpty, IMalloc* pParent, bool bZeroFill,
                             DWORD nGranularity)
{
    try
    {
        return new CExtAlloc(nSlotsPerBlock, bReleaseEmpty, pParent, bZeroFill, nGranularity);
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
    }
    return nullptr;
}

CExtAlloc::~CExtAlloc()
{
    ReleaseAllBlocks();
}

HRESULT STDMETHODCALLTYPE CExtAlloc::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_NOINTERFACE;
    if (IsEqualIID(riid, IID_IMalloc))
    {
        AddRef();
        *ppvObject = static_cast<IMalloc*>(this);
        return S_OK;
    }
    if (IsEqualIID(riid, IID_IUnknown))
    {
        // With a parent, the identity of the object is the parent's: IUnknown and interfaces not
        // known here are answered by it, while IMalloc always leads to this allocator.
        IUnknown* pUnknown = (m_pParent != nullptr) ? static_cast<IUnknown*>(m_pParent) : static_cast<IUnknown*>(this);
        pUnknown->AddRef();
        *ppvObject = pUnknown;
        return S_OK;
    }
    if (m_pParent != nullptr)
        return m_pParent->QueryInterface(riid, ppvObject);
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CExtAlloc::AddRef()
{
    return (ULONG)++m_nRefCount;
}

ULONG STDMETHODCALLTYPE CExtAlloc::Release()
{
    const LONG n = --m_nRefCount;
    if (n == 0)
    {
        // The raw memory goes back through the allocator's own (possibly overridden) hooks
        // while the object is still whole.
        ReleaseAllBlocks();
        delete this;
    }
    return (ULONG)n;
}

void* STDMETHODCALLTYPE CExtAlloc::Alloc(SIZE_T cb)
{
    // The modes work with 32-bit sizes, so a larger request is refused before the cast could cut
    // it down.
    if (cb == 0 || cb > 0xFFFFFFFFu)
        return nullptr;
    return IsPooled() ? PooledAlloc((DWORD)cb) : PlainAlloc((DWORD)cb);
}

void* STDMETHODCALLTYPE CExtAlloc::Realloc(void* pv, SIZE_T cb)
{
    // A null pointer is not taken as a new allocation, and a size of zero does not free the block.
    // Both return null and change nothing.
    if (pv == nullptr || cb == 0 || cb > 0xFFFFFFFFu)
        return nullptr;
    return IsPooled() ? PooledRealloc(pv, (DWORD)cb) : PlainRealloc(pv, (DWORD)cb);
}

void STDMETHODCALLTYPE CExtAlloc::Free(void* pv)
{
    if (pv == nullptr)
        return;
    if (IsPooled())
        PooledFree(pv);
    else
        PlainFree(pv);
}

SIZE_T STDMETHODCALLTYPE CExtAlloc::GetSize(void* pv)
{
    if (pv == nullptr)
        return (SIZE_T)-1;
    if (IsPooled())
    {
        // The answer is the size of the slot, which equals the size requested, since blocks are
        // kept per exact size. An unknown pointer gives 0.
        _N_header_block_t* pBlock = BlockOfSlot(pv, nullptr);
        return pBlock ? pBlock->m_nItemSize : 0;
    }
    BYTE* pHeader = PlainHeaderOf(pv);
    // The header holds the size as requested, before rounding to the granularity.
    return pHeader ? *(DWORD*)pHeader : 0;
}

int STDMETHODCALLTYPE CExtAlloc::DidAlloc(void* pv)
{
    // Three answers are possible: -1 for null, 1 for memory of this allocator and 0 for a pointer
    // it does not know.
    if (pv == nullptr)
        return -1;
    if (IsPooled())
        return BlockOfSlot(pv, nullptr) != nullptr ? 1 : 0;
    return PlainHeaderOf(pv) != nullptr ? 1 : 0;
}

void STDMETHODCALLTYPE CExtAlloc::HeapMinimize()
{
    // Plain allocations go back one by one in Free, so there is nothing to gather in that mode.
    if (IsPooled())
        ReleaseEmptyAloneBlocks();
}

DWORD CExtAlloc::GranularityGet() const
{
    return m_nGranularity;
}

// Rounds up to a multiple of the granularity: 10 with granularity 8 leaves a rest of 2, adds 6 and
// gives 16. A result that would not fit 32 bits becomes 0, which callers treat as a failed
// allocation.
DWORD CExtAlloc::SizeRound(DWORD nSize) const
{
    if (nSize == 0 || m_nGranularity <= 1)
        return nSize;
    const DWORD nRest = nSize % m_nGranularity;
    if (nRest == 0)
        return nSize;
    const DWORD nAdd = m_nGranularity - nRest;
    if (nSize > 0xFFFFFFFFu - nAdd)
        return 0;
    return nSize + nAdd;
}

void* CExtAlloc::RawAlloc(SIZE_T nSize)
{
    return std::malloc(nSize);
}

void CExtAlloc::RawFree(void* p)
{
    std::free(p);
}

void* CExtAlloc::RawRealloc(void* p, SIZE_T nSize)
{
    return std::realloc(p, nSize);
}

INT CExtAlloc::LiveRawCountGet() const
{
    // Counts pieces of raw memory, so in pooled mode a block counts once however many of its slots
    // are in use.
    return IsPooled() ? (INT)m_liveBlocks.size() : (INT)m_livePlain.size();
}

// ---- plain mode: [requested size][owner][data ...]

void* CExtAlloc::PlainAlloc(DWORD nSize)
{
    const DWORD nRounded = SizeRound(nSize);
    // Eight bytes must remain for the header, or adding them would exceed the 32-bit range.
    if (nRounded == 0 || nRounded > 0xFFFFFFFFu - 8)
        return nullptr;
    BYTE* pRaw = (BYTE*)RawAlloc((SIZE_T)nRounded + 8);
    if (pRaw == nullptr)
        return nullptr;
    *(DWORD*)pRaw = nSize;
    *(CExtAlloc**)(pRaw + 4) = this;
    if (m_nFlags & 0x02)
        std::memset(pRaw + 8, 0, nRounded);
    try
    {
        // Without an entry in the live set the memory could never be found again by Free, so a
        // failed insert gives it back at once.
        m_livePlain.insert(pRaw);
    }
    catch (...)
    {
        RawFree(pRaw);
        return nullptr;
    }
    return pRaw + 8;
}

// Finds the header of a user pointer, or null if the pointer is not a live allocation of this
// object. The live set is asked before the header is read, so memory behind an unknown pointer is
// not touched.
BYTE* CExtAlloc::PlainHeaderOf(void* p) const
{
    if ((UINT_PTR)p < 8)
        return nullptr;
    BYTE* pRaw = (BYTE*)p - 8;
    if (m_livePlain.find(pRaw) == m_livePlain.end())
        return nullptr;
    if (*(CExtAlloc* const*)(pRaw + 4) != this || *(DWORD*)pRaw == 0)
        return nullptr;
    return pRaw;
}

// Sizes are compared after rounding. With granularity 8, growing from 10 to 14 stays within the
// same 16 bytes and returns the same pointer. If the raw call fails, the old allocation remains
// valid and registered.
void* CExtAlloc::PlainRealloc(void* p, DWORD nSize)
{
    BYTE* pRaw = PlainHeaderOf(p);
    if (pRaw == nullptr)
        return nullptr;
    const DWORD nOld = SizeRound(*(DWORD*)pRaw);
    const DWORD nNew = SizeRound(nSize);
    if (nNew == 0 || nNew > 0xFFFFFFFFu - 8)
        return nullptr;
    if (nOld == nNew)
        return p; // the same block; the stored size stays the old one
    BYTE* pNewRaw = (BYTE*)RawRealloc(pRaw, (SIZE_T)nNew + 8);
    if (pNewRaw == nullptr)
        return nullptr;
    // The live set is keyed by address, so a moved allocation has to be entered again under its
    // new one.
    if (pNewRaw != pRaw)
    {
        m_livePlain.erase(pRaw);
        m_livePlain.insert(pNewRaw);
    }
    *(DWORD*)pNewRaw = nSize;
    *(CExtAlloc**)(pNewRaw + 4) = this;
    // Only the added part is cleared; the bytes up to the old rounded size are the caller's data.
    if ((m_nFlags & 0x02) && nOld < nNew)
        std::memset(pNewRaw + 8 + nOld, 0, nNew - nOld);
    return pNewRaw + 8;
}

void CExtAlloc::PlainFree(void* p)
{
    BYTE* pRaw = PlainHeaderOf(p);
    if (pRaw == nullptr)
        return;
    // Leaving the live set comes first: a second Free of the same pointer then stops at the lookup
    // and does not read released memory.
    m_livePlain.erase(pRaw);
    // A pointer freed twice is not found again: the header loses its owner.
    *(CExtAlloc**)(pRaw + 4) = nullptr;
    RawFree(pRaw);
}

// ---- pooled mode

DWORD CExtAlloc::BlockSizeGet(DWORD nItemSize) const
{
    // 16 + bitmap + (item size + 4) x slots, in checked 32-bit arithmetic.
    if (nItemSize > 0xFFFFFFFFu - 4)
        return 0;
    // Each slot takes four bytes more than its item, for the marker in front. With 20 slots of 12
    // bytes and a 16-byte header, this is 320 + 16 + 3 = 339 bytes, which granularity 16 rounds to
    // 352.
    const unsigned long long nSlots = (unsigned long long)(nItemSize + 4) * m_nSlotsPerBlock;
    const unsigned long long nTotal = nSlots + sizeof(_N_header_block_t) + m_nBitmapBytes;
    if (nTotal > 0xFFFFFFFFull)
        return 0;
    return SizeRound((DWORD)nTotal);
}

// Comparing whole bytes is enough, because the spare bits in the last byte are never set.
bool CExtAlloc::BlockIsEmpty(const _N_header_block_t* pBlock) const
{
    const BYTE* pBits = BlockBitmap(pBlock);
    for (DWORD i = 0; i < m_nBitmapBytes; ++i)
        if (pBits[i] != 0)
            return false;
    return true;
}

bool CExtAlloc::BlockHasFreeSlot(const _N_header_block_t* pBlock) const
{
    const BYTE* pBits = BlockBitmap(pBlock);
    for (DWORD i = 0; i < m_nSlotsPerBlock; i += 8)
    {
        // A full byte is skipped in one step. The last byte may cover fewer than eight slots: with
        // 20 slots it is full at 0x0F, so the inner loop also stops at the slot count.
        if (pBits[i / 8] == 0xFF)
            continue;
        for (DWORD j = i; j < i + 8 && j < m_nSlotsPerBlock; ++j)
            if ((pBits[j / 8] & (1u << (j % 8))) == 0)
                return true;
    }
    return false;
}

// Gets a zeroed block, fills in its header and slot markers and registers it by address. It is not
// yet linked to other blocks or entered in m_mapBlocks; PooledAlloc does both.
CExtAlloc::_N_header_block_t* CExtAlloc::NewBlock(DWORD nItemSize)
{
    const DWORD nBlockSize = BlockSizeGet(nItemSize);
    if (nBlockSize == 0)
        return nullptr;
    BYTE* pRaw = (BYTE*)RawAlloc(nBlockSize);
    if (pRaw == nullptr)
        return nullptr;
    // The clearing also empties the bitmap and the links, so each slot starts free and the block
    // starts alone.
    std::memset(pRaw, 0, nBlockSize);
    _N_header_block_t* pBlock = (_N_header_block_t*)pRaw;
    pBlock->m_pOwner = this;
    pBlock->m_nItemSize = nItemSize;
    DWORD nOffset = sizeof(_N_header_block_t) + m_nBitmapBytes;
    // Every slot starts with its own offset from the block start. BlockOfSlot compares this marker
    // later to recognise a real slot.
    for (DWORD i = 0; i < m_nSlotsPerBlock; ++i, nOffset += nItemSize + 4)
        *(DWORD*)(pRaw + nOffset) = nOffset;
    try
    {
        m_liveBlocks[(UINT_PTR)pRaw] = pBlock;
    }
    catch (...)
    {
        RawFree(pRaw);
        return nullptr;
    }
    return pBlock;
}

// Unlinks the block, drops it from both indexes and frees it. An entry of m_mapBlocks that points
// to it is not touched here, so the caller must move or remove that entry.
void CExtAlloc::ReleaseBlock(_N_header_block_t* pBlock)
{
    if (pBlock->m_pPrev != nullptr)
        pBlock->m_pPrev->m_pNext = pBlock->m_pNext;
    if (pBlock->m_pNext != nullptr)
        pBlock->m_pNext->m_pPrev = pBlock->m_pPrev;
    m_liveBlocks.erase((UINT_PTR)pBlock);
    // This has to come before the item size is cleared, since NoteRoom finds the right set by that
    // size.
    NoteRoom(pBlock, false);
    pBlock->m_pOwner = nullptr;
    pBlock->m_nItemSize = 0;
    RawFree(pBlock);
}

// Maps a user pointer back to its block and slot, or returns null. The pointer must hit the start
// of a slot exactly, carry the right marker and have its bit set, so a pointer into the middle of
// an item or to a freed slot is rejected.
CExtAlloc::_N_header_block_t* CExtAlloc::BlockOfSlot(void* p, DWORD* pnSlot) const
{
    if (m_liveBlocks.empty())
        return nullptr;
    // upper_bound gives the first block that starts behind the pointer, so the one before it is
    // the only block that can contain it.
    auto it = m_liveBlocks.upper_bound((UINT_PTR)p);
    if (it == m_liveBlocks.begin())
        return nullptr;
    --it;
    _N_header_block_t* pBlock = it->second;
    const UINT_PTR nStart = it->first;
    if (pBlock->m_pOwner != this || pBlock->m_nItemSize == 0)
        return nullptr;
    const DWORD nItem = pBlock->m_nItemSize;
    const UINT_PTR nFirst = nStart + sizeof(_N_header_block_t) + m_nBitmapBytes + 4; // slot 0's user pointer
    if ((UINT_PTR)p < nFirst)
        return nullptr;
    // With a 16-byte header, 3 bitmap bytes and 12-byte items, slot 0 begins for the user at
    // offset 23. Offset 55 gives a delta of 32, which divided by 16 is slot 2, and its marker at
    // offset 51 must hold 51.
    const UINT_PTR nDelta = (UINT_PTR)p - nFirst;
    if (nDelta % ((UINT_PTR)nItem + 4) != 0)
        return nullptr;
    const UINT_PTR nSlot = nDelta / ((UINT_PTR)nItem + 4);
    // The distance may also lead past the last slot, when the pointer lies behind the block; this
    // stops it before the marker is read.
    if (nSlot >= m_nSlotsPerBlock)
        return nullptr;
    // The slot's own offset value (the header marker) and its bit in the bitmap.
    if (*(const DWORD*)((BYTE*)p - 4) != (DWORD)((UINT_PTR)p - 4 - nStart))
        return nullptr;
    if ((BlockBitmap(pBlock)[nSlot / 8] & (1u << (nSlot % 8))) == 0)
        return nullptr;
    if (pnSlot != nullptr)
        *pnSlot = (DWORD)nSlot;
    return pBlock;
}

void CExtAlloc::NoteRoom(_N_header_block_t* pBlock, bool bHasRoom)
{
    // Losing track of a block with room only costs its free slots until one of them is freed
    // again; it never hands out a slot in use.
    try
    {
        if (bHasRoom)
            m_roomyBlocks[pBlock->m_nItemSize].insert(pBlock);
        else
        {
            auto it = m_roomyBlocks.find(pBlock->m_nItemSize);
            if (it != m_roomyBlocks.end())
            {
                it->second.erase(pBlock);
                // Empty sets are removed, so the index does not keep sizes that have no block with
                // room.
                if (it->second.empty())
                    m_roomyBlocks.erase(it);
            }
        }
    }
    catch (...)
    {
    }
}

// Looks for room in the block noted for this size, then in the index of blocks with room, and
// creates a block only when both fail. The size is not rounded here: 12 and 13 bytes use different
// blocks.
void* CExtAlloc::PooledAlloc(DWORD nSize)
{
    _N_header_block_t* pEntry = nullptr;
    _N_header_block_t* pFound = nullptr;
    if (m_mapBlocks.Lookup(nSize, pEntry) && pEntry != nullptr)
    {
        if (BlockHasFreeSlot(pEntry))
            pFound = pEntry;
        else
        {
            auto it = m_roomyBlocks.find(nSize);
            if (it != m_roomyBlocks.end() && !it->second.empty())
                pFound = *it->second.begin();
        }
        // Noting the block that was found lets the next request of this size start there and not
        // at the full one.
        if (pFound != nullptr && pFound != pEntry)
            m_mapBlocks.SetAt(nSize, pFound);
    }
    if (pFound == nullptr)
    {
        pFound = NewBlock(nSize);
        if (pFound == nullptr)
            return nullptr;
        // The new block joins the list behind the noted one, which keeps its place in the map. The
        // next request finds that one full and reaches the new block through the index.
        if (pEntry != nullptr)
        {
            pFound->m_pPrev = pEntry;
            pFound->m_pNext = pEntry->m_pNext;
            if (pEntry->m_pNext != nullptr)
                pEntry->m_pNext->m_pPrev = pFound;
            pEntry->m_pNext = pFound;
        }
        else
        {
            // This adds a key, which may need memory. On failure the block is released, as it has
            // no neighbours and no map entry leading to it.
            try
            {
                m_mapBlocks.SetAt(nSize, pFound);
            }
            catch (CException* e)
            {
                e->Delete();
                ReleaseBlock(pFound);
                return nullptr;
            }
        }
    }
    BYTE* pBits = BlockBitmap(pFound);
    DWORD nSlot = 0;
    // The loop has no upper bound of its own. It ends because the block is either new or was found
    // to have a free slot.
    while ((pBits[nSlot / 8] & (1u << (nSlot % 8))) != 0)
        ++nSlot;
    pBits[nSlot / 8] |= (BYTE)(1u << (nSlot % 8));
    // Once the last slot is taken the block leaves the index, so later searches do not get a full
    // block from there.
    NoteRoom(pFound, BlockHasFreeSlot(pFound));
    BYTE* pUser = (BYTE*)pFound + sizeof(_N_header_block_t) + m_nBitmapBytes + nSlot * (nSize + 4) + 4;
    if (m_nFlags & 0x02)
        std::memset(pUser, 0, nSize);
    return pUser;
}

// Clears the slot's bit and then decides whether the block stays. A block that has become empty
// goes if another of its size remains. The last one of a size goes only with flag 0x01; otherwise
// it waits for new requests or for HeapMinimize.
void CExtAlloc::PooledFree(void* p)
{
    DWORD nSlot = 0;
    _N_header_block_t* pBlock = BlockOfSlot(p, &nSlot);
    if (pBlock == nullptr)
        return;
    const DWORD nSize = pBlock->m_nItemSize;
    BlockBitmap(pBlock)[nSlot / 8] &= (BYTE)~(1u << (nSlot % 8));
    NoteRoom(pBlock, true);
    if ((pBlock->m_pNext != nullptr || pBlock->m_pPrev != nullptr) && BlockIsEmpty(pBlock))
    {
        // Only the block that lost a slot can have become empty; it goes when another block of
        // its size stays, and the size's entry moves to a neighbour if it pointed at it.
        _N_header_block_t* pKeep = (pBlock->m_pNext != nullptr) ? pBlock->m_pNext : pBlock->m_pPrev;
        _N_header_block_t* pEntry = nullptr;
        // The map entry is moved before the block is freed, so it never points at released memory.
        if (!m_mapBlocks.Lookup(nSize, pEntry) || pEntry == pBlock)
            m_mapBlocks.SetAt(nSize, pKeep);
        ReleaseBlock(pBlock);
        // From here on pBlock names the surviving neighbour, because the old block is gone and the
        // check below reads its links.
        pBlock = pKeep;
    }
    else
    {
        // The block has a free slot now: the next request of its size starts there.
        m_mapBlocks.SetAt(nSize, pBlock);
    }
    if (pBlock != nullptr && (m_nFlags & 0x01) && pBlock->m_pNext == nullptr && pBlock->m_pPrev == nullptr
        && BlockIsEmpty(pBlock))
    {
        m_mapBlocks.RemoveKey(nSize);
        ReleaseBlock(pBlock);
    }
}

// A slot cannot grow in place, so each change of size takes a slot in another block, copies the
// smaller of the two sizes and frees the old slot. The new slot is taken first, so if that fails
// the old data stays valid.
void* CExtAlloc::PooledRealloc(void* p, DWORD nSize)
{
    const DWORD nOld = (DWORD)GetSize(p);
    if (nOld == 0)
        return nullptr;
    if (nOld == nSize)
        return p;
    BYTE* pNew = (BYTE*)PooledAlloc(nSize);
    if (pNew == nullptr)
        return nullptr;
    std::memcpy(pNew, p, nOld < nSize ? nOld : nSize);
    PooledFree(p);
    if ((m_nFlags & 0x02) && nOld < nSize)
        std::memset(pNew + nOld, 0, nSize - nOld);
    return pNew;
}

void CExtAlloc::ReleaseEmptyAloneBlocks()
{
    POSITION pos = m_mapBlocks.GetStartPosition();
    // The sizes are collected and their keys removed after the walk, so the map is not changed
    // while pos steps through it.
    CArray<DWORD, DWORD> arrGone;
    while (pos != nullptr)
    {
        DWORD nSize = 0;
        _N_header_block_t* pBlock = nullptr;
        m_mapBlocks.GetNextAssoc(pos, nSize, pBlock);
        if (pBlock != nullptr && pBlock->m_pNext == nullptr && pBlock->m_pPrev == nullptr && BlockIsEmpty(pBlock))
        {
            ReleaseBlock(pBlock);
            arrGone.Add(nSize);
        }
    }
    for (INT_PTR i = 0; i < arrGone.GetSize(); ++i)
        m_mapBlocks.RemoveKey(arrGone[i]);
}

// Frees every block, whether or not its slots are in use, so pooled pointers handed out earlier
// become invalid. A repeated call finds no blocks, which lets both Release and the destructor run
// it.
void CExtAlloc::ReleaseAllBlocks()
{
    while (!m_liveBlocks.empty())
        ReleaseBlock(m_liveBlocks.begin()->second);
    m_mapBlocks.RemoveAll();
}

// ---------------------------------------------------------------------------------------------
// CExtArchiveIStream

CExtArchiveIStream::CExtArchiveIStream(CArchive* pArchive, bool bOwnArchive)
    : m_nRefCount(1), m_pArchive(pArchive), m_nFlags((BYTE)(bOwnArchive ? 0x01 : 0))
{
}

// Does nothing unless the stream was told to own the archive. Then pending output is written, the
// archive closed and deleted, and exceptions are swallowed, since a destructor must not let them
// out. The file beneath the archive is not deleted here.
CExtArchiveIStream::~CExtArchiveIStream()
{
    if (m_pArchive == nullptr || (m_nFlags & 0x01) == 0)
        return;
    try
    {
        if (m_pArchive->IsStoring())
            m_pArchive->Flush();
        m_pArchive->Close();
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {
    }
    delete m_pArchive;
    m_pArchive = nullptr;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::QueryInterface(REFIID riid, void** ppvObject)
{
    if (ppvObject == nullptr)
        return E_NOINTERFACE;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_ISequentialStream) || IsEqualIID(riid, IID_IStream))
    {
        AddRef();
        *ppvObject = static_cast<IStream*>(this);
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CExtArchiveIStream::AddRef()
{
    return (ULONG)++m_nRefCount;
}

ULONG STDMETHODCALLTYPE CExtArchiveIStream::Release()
{
    const LONG n = --m_nRefCount;
    if (n == 0)
        delete this;
    return (ULONG)n;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    // An archive works in one direction only, so a storing one cannot be read from. The answer is
    // S_FALSE, which FAILED() does not treat as an error.
    if (m_pArchive == nullptr || m_pArchive->IsStoring())
        return S_FALSE;
    if (pcbRead != nullptr)
        *pcbRead = 0;
    if (cb == 0)
        return S_OK;
    if (pv == nullptr)
        return E_INVALIDARG;
    try
    {
        // The archive may deliver fewer bytes than asked at the end of its data. That is still
        // S_OK, so callers must look at the count.
        const UINT n = m_pArchive->Read(pv, cb);
        if (pcbRead != nullptr)
            *pcbRead = n;
    }
    catch (CException* e)
    {
        e->Delete();
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    if (m_pArchive == nullptr || m_pArchive->IsLoading())
        return S_FALSE;
    if (pcbWritten != nullptr)
        *pcbWritten = 0;
    if (cb == 0)
        return S_OK;
    if (pv == nullptr)
        return E_INVALIDARG;
    try
    {
        m_pArchive->Write(pv, cb);
        // The archive reports a failed write by an exception and not by a short count, so reaching
        // this line means that all bytes were accepted.
        if (pcbWritten != nullptr)
            *pcbWritten = cb;
    }
    catch (CException* e)
    {
        e->Delete();
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                                                   ULARGE_INTEGER* plibNewPosition)
{
    if (m_pArchive == nullptr || m_pArchive->GetFile() == nullptr)
        return S_FALSE;
    // Origin 0 is the start and 2 the end; any other value counts from the current position.
    UINT nFrom = CFile::current;
    if (dwOrigin == 0)
        nFrom = CFile::begin;
    else if (dwOrigin == 2)
        nFrom = CFile::end;
    try
    {
        const ULONGLONG nPos = m_pArchive->GetFile()->Seek(dlibMove.QuadPart, nFrom);
        if (plibNewPosition != nullptr)
            plibNewPosition->QuadPart = nPos;
    }
    catch (CException* e)
    {
        e->Delete();
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::SetSize(ULARGE_INTEGER)
{
    return S_OK;
}

// Copies in pieces of at most 4096 bytes: 10000 bytes go as 4096, 4096 and 1808. Running out of
// input is no error, so the result can be S_OK with fewer bytes copied, and the two counters tell
// how many.
HRESULT STDMETHODCALLTYPE CExtArchiveIStream::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                                     ULARGE_INTEGER* pcbWritten)
{
    if (pcbRead != nullptr)
        pcbRead->QuadPart = 0;
    if (pcbWritten != nullptr)
        pcbWritten->QuadPart = 0;
    if (pstm == nullptr)
        return E_POINTER;
    ULONGLONG nLeft = cb.QuadPart;
    BYTE buffer[4096];
    while (nLeft > 0)
    {
        const ULONG nChunk = (ULONG)(nLeft < sizeof buffer ? nLeft : sizeof buffer);
        // Read leaves the count untouched when it answers S_FALSE, so it needs a defined value
        // before the call.
        ULONG nRead = 0;
        HRESULT hr = Read(buffer, nChunk, &nRead);
        if (FAILED(hr))
            return hr;
        // S_FALSE from Read and an empty read both end the copy. This also stops a caller who
        // passes a huge size to mean everything.
        if (hr != S_OK || nRead == 0)
            break;
        if (pcbRead != nullptr)
            pcbRead->QuadPart += nRead;
        ULONG nWritten = 0;
        hr = pstm->Write(buffer, nRead, &nWritten);
        if (FAILED(hr))
            return hr;
        if (pcbWritten != nullptr)
            pcbWritten->QuadPart += nWritten;
        // A short write ends the copy. The bytes read but not written are not offered again, so
        // the read counter is then ahead of the written one.
        if (nWritten < nRead)
            break;
        nLeft -= nRead;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::Commit(DWORD)
{
    if (m_pArchive == nullptr)
        return STG_E_ACCESSDENIED;
    if (m_pArchive->IsLoading() || m_pArchive->GetFile() == nullptr)
        return S_OK;
    try
    {
        // The order matters: the archive first hands its buffer to the file, and then the file
        // writes its own.
        m_pArchive->Flush();
        m_pArchive->GetFile()->Flush();
    }
    catch (CException* e)
    {
        e->Delete();
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::Revert()
{
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD)
{
    // Locks act on the file beneath the archive. A file class without range locking, such as
    // CMemFile, throws, and the caller gets STG_E_INVALIDFUNCTION.
    if (m_pArchive == nullptr || m_pArchive->GetFile() == nullptr)
        return STG_E_INVALIDFUNCTION;
    try
    {
        m_pArchive->GetFile()->LockRange(libOffset.QuadPart, cb.QuadPart);
    }
    catch (CException* e)
    {
        e->Delete();
        return STG_E_INVALIDFUNCTION;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD)
{
    if (m_pArchive == nullptr || m_pArchive->GetFile() == nullptr)
        return STG_E_INVALIDFUNCTION;
    try
    {
        m_pArchive->GetFile()->UnlockRange(libOffset.QuadPart, cb.QuadPart);
    }
    catch (CException* e)
    {
        e->Delete();
        return STG_E_INVALIDFUNCTION;
    }
    return S_OK;
}

// CTime -> SYSTEMTIME -> FILETIME; the record's time stays zero when either step fails.
static void ArchiveIStreamStatTime(const CTime& time, FILETIME& ft)
{
    SYSTEMTIME st;
    FILETIME converted;
    if (time.GetAsSystemTime(st) && ::SystemTimeToFileTime(&st, &converted))
        ft = converted;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::Stat(STATSTG* pstatstg, DWORD)
{
    if (pstatstg == nullptr)
        return E_INVALIDARG;
    if (m_pArchive == nullptr)
        return STG_E_ACCESSDENIED;
    // Clearing the record first means that fields not filled below read as zero, including the
    // name pointer, so the caller has no name to free.
    std::memset(pstatstg, 0, sizeof *pstatstg);
    pstatstg->type = STGTY_STREAM;
    pstatstg->grfMode = 1;
    CFile* pFile = m_pArchive->GetFile();
    // An archive without a file still gives a usable answer, with type and mode but no size or
    // times.
    if (pFile == nullptr)
        return S_OK;
    try
    {
        CFileStatus status;
        if (pFile->GetStatus(status))
        {
            ArchiveIStreamStatTime(status.m_mtime, pstatstg->mtime);
            ArchiveIStreamStatTime(status.m_ctime, pstatstg->ctime);
            ArchiveIStreamStatTime(status.m_atime, pstatstg->atime);
            pstatstg->cbSize.QuadPart = status.m_size;
        }
    }
    catch (CException* e)
    {
        e->Delete();
        return STG_E_ACCESSDENIED;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CExtArchiveIStream::Clone(IStream**)
{
    return E_NOTIMPL;
}

// ---------------------------------------------------------------------------------------------
// Cells on allocators

CExtGridCell* CellCreateOnAllocator(CRuntimeClass* pClass, IMalloc* pMalloc, bool bThrow)
{
    // Run-time creation in MFC cannot be told which allocator to use. The cell is therefore
    // created on the heap first, cloned onto the allocator and then deleted.
    CExtGridCell* pTemp = nullptr;
    CExtGridCell* pClone = nullptr;
    try
    {
        // The derivation check is what makes the cast below valid. It throws inside the try block,
        // so with bThrow off a wrong class ends in null like other failures.
        if (pClass == nullptr || !pClass->IsDerivedFrom(RUNTIME_CLASS(CExtGridCell)))
            AfxThrowNotSupportedException();
        pTemp = static_cast<CExtGridCell*>(pClass->CreateObject());
        if (pTemp != nullptr)
            pClone = pTemp->Clone(pMalloc);
    }
    catch (CException* e)
    {
        delete pTemp;
        if (bThrow)
            throw;
        // The exception is deleted only when it stops here; when it is rethrown, the outer handler
        // owns it.
        e->Delete();
        return nullptr;
    }
    catch (...)
    {
        delete pTemp;
        if (bThrow)
            throw;
        return nullptr;
    }
    delete pTemp;
    // Getting no clone without an exception is reported as lack of memory when the caller asked
    // for exceptions.
    if (pClone == nullptr && bThrow)
        AfxThrowMemoryException();
    return pClone;
}

// A cell made by CellCreateOnAllocator goes the way it came: off the allocator, or off the heap.
static void AllocCellDiscard(CExtGridCell* pCell, IMalloc* pMalloc)
{
    if (pMalloc != nullptr)
        CExtGridCell::DestroyAndFree(pCell, pMalloc, false);
    else
        delete pCell;
}

// Reads the class from the archive, creates a cell of it and lets the cell load its own data.
// After a failure the archive stays wherever reading stopped, so the caller cannot simply read on.
CExtGridCell* CellLoadOnAllocator(CArchive& ar, IMalloc* pMalloc, bool bThrow)
{
    CRuntimeClass* pClass = nullptr;
    try
    {
        DWORD nObjectTag = 0;
        // With a place given for the object tag, ReadClass returns null for a null object or a
        // reference to one already read, instead of throwing. Both are handled below as a bad
        // class.
        pClass = ar.ReadClass(RUNTIME_CLASS(CExtGridCell), nullptr, &nObjectTag);
    }
    catch (CException* e)
    {
        if (bThrow)
            throw;
        e->Delete();
        return nullptr;
    }
    if (pClass == nullptr)
    {
        if (bThrow)
            AfxThrowArchiveException(CArchiveException::badClass);
        return nullptr;
    }
    CExtGridCell* pCell = CellCreateOnAllocator(pClass, pMalloc, bThrow);
    if (pCell == nullptr)
        return nullptr;
    try
    {
        pCell->Serialize(ar);
    }
    catch (CException* e)
    {
        // The cell is given back to the allocator it came from before the exception travels on;
        // nobody else holds a pointer to it yet.
        AllocCellDiscard(pCell, pMalloc);
        if (bThrow)
            throw;
        e->Delete();
        return nullptr;
    }
    catch (...)
    {
        AllocCellDiscard(pCell, pMalloc);
        if (bThrow)
            throw;
        return nullptr;
    }
    return pCell;
}

// Needs four readable bytes, the most significant first: 00 00 01 02 gives 258. Each byte is
// widened to DWORD before the shift, so a first byte of 0x80 or more does not run into the sign
// bit of an int.
DWORD ReadBigEndian32(const BYTE* pBytes)
{
    return ((DWORD)pBytes[0] << 24) | ((DWORD)pBytes[1] << 16) | ((DWORD)pBytes[2] << 8) | (DWORD)pBytes[3];
}
