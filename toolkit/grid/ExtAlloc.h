// CExtAlloc: a reference-counted IMalloc that either wraps each request in a small header
// (plain mode) or hands out slots of fixed-size blocks, one chain of blocks per item size (pooled
// mode). CExtArchiveIStream: an IStream over a CArchive. The functions that create, load and
// destroy cells on an allocator.
#pragma once

#include <framework/framework.h>

#include <map>
#include <set>
#include <objidl.h>
#include <unordered_set>

class CExtGridCell;

class CExtAlloc : public IMalloc
{
public:
    // A pooled block, one raw allocation: this header, the slot bitmap, then the slots, each
    // preceded by its own offset from the block start.
    struct _N_header_block_t
    {
        CExtAlloc* m_pOwner;
        _N_header_block_t* m_pNext;
        _N_header_block_t* m_pPrev;
        DWORD m_nItemSize;
    };

    // nSlotsPerBlock 0 or 1: plain mode; at most 100000. bReleaseEmpty: a size's last block goes
    // as soon as it is empty. nGranularity: raw sizes are rounded up to a multiple of it.
    CExtAlloc(DWORD nSlotsPerBlock = 256, bool bReleaseEmpty = false, IMalloc* pParent = nullptr,
              bool bZeroFill = true, DWORD nGranularity = 1);
    // A new allocator, or null when construction raised.
    static CExtAlloc* Create(DWORD nSlotsPerBlock = 256, bool bReleaseEmpty = false, IMalloc* pParent = nullptr,
                             bool bZeroFill = true, DWORD nGranularity = 1);

    // IMalloc
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    void* STDMETHODCALLTYPE Alloc(SIZE_T cb) override;
    void* STDMETHODCALLTYPE Realloc(void* pv, SIZE_T cb) override;
    void STDMETHODCALLTYPE Free(void* pv) override;
    SIZE_T STDMETHODCALLTYPE GetSize(void* pv) override;
    int STDMETHODCALLTYPE DidAlloc(void* pv) override;
    void STDMETHODCALLTYPE HeapMinimize() override;

    virtual ~CExtAlloc();
    virtual DWORD GranularityGet() const;
    // 0 stays 0; granularity 1 leaves the size; else the next multiple. 0 for a size whose
    // rounding would wrap.
    virtual DWORD SizeRound(DWORD nSize) const;
    virtual void* RawAlloc(SIZE_T nSize);
    virtual void RawFree(void* p);
    virtual void* RawRealloc(void* p, SIZE_T nSize);

    DWORD SlotsPerBlockGet() const { return m_nSlotsPerBlock; }
    DWORD BitmapBytesGet() const { return m_nBitmapBytes; }
    bool IsPooled() const { return m_nSlotsPerBlock > 1; }
    // Raw size of a block for one item size; 0 when it does not fit in 32 bits.
    DWORD BlockSizeGet(DWORD nItemSize) const;
    // Blocks alive (pooled) or plain allocations alive.
    INT LiveRawCountGet() const;

protected:
    CExtAlloc(const CExtAlloc&) = delete;
    CExtAlloc& operator=(const CExtAlloc&) = delete;

    void* PlainAlloc(DWORD nSize);
    void* PlainRealloc(void* p, DWORD nSize);
    void PlainFree(void* p);
    void* PooledAlloc(DWORD nSize);
    void* PooledRealloc(void* p, DWORD nSize);
    void PooledFree(void* p);

    // Ownership from the allocator's own records: the plain header of a live allocation, or the
    // live block and in-use slot that p is the user pointer of. Nothing in front of p is read
    // unless p lies inside memory this allocator holds.
    BYTE* PlainHeaderOf(void* p) const;
    _N_header_block_t* BlockOfSlot(void* p, DWORD* pnSlot) const;

    _N_header_block_t* NewBlock(DWORD nItemSize);
    void ReleaseBlock(_N_header_block_t* pBlock);
    void ReleaseEmptyAloneBlocks();
    void ReleaseAllBlocks();
    bool BlockIsEmpty(const _N_header_block_t* pBlock) const;
    bool BlockHasFreeSlot(const _N_header_block_t* pBlock) const;
    BYTE* BlockBitmap(const _N_header_block_t* pBlock) const { return (BYTE*)pBlock + sizeof(_N_header_block_t); }

    IMalloc* m_pParent;
    LONG m_nRefCount;
    DWORD m_nSlotsPerBlock;
    DWORD m_nBitmapBytes;
    DWORD m_nGranularity;
    BYTE m_nFlags; // 0x01 release a size's last block once empty; 0x02 zero-fill
    CMap<DWORD, DWORD, _N_header_block_t*, _N_header_block_t*> m_mapBlocks;
    std::map<UINT_PTR, _N_header_block_t*> m_liveBlocks;  // block start -> block
    // Per item size, the live blocks with at least one free slot: a request whose entry block is
    // full takes one of these instead of walking the chain (which made filling millions of
    // slots quadratic).
    std::map<DWORD, std::set<_N_header_block_t*>> m_roomyBlocks;
    void NoteRoom(_N_header_block_t* pBlock, bool bHasRoom);
    std::unordered_set<const void*> m_livePlain;            // raw starts of plain allocations
};

class CExtArchiveIStream : public IStream
{
public:
    explicit CExtArchiveIStream(CArchive* pArchive = nullptr, bool bOwnArchive = false);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE Read(void* pv, ULONG cb, ULONG* pcbRead) override;
    HRESULT STDMETHODCALLTYPE Write(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER libNewSize) override;
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                     ULARGE_INTEGER* pcbWritten) override;
    HRESULT STDMETHODCALLTYPE Commit(DWORD grfCommitFlags) override;
    HRESULT STDMETHODCALLTYPE Revert() override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* pstatstg, DWORD grfStatFlag) override;
    HRESULT STDMETHODCALLTYPE Clone(IStream** ppstm) override;

    virtual ~CExtArchiveIStream();

protected:
    LONG m_nRefCount;
    CArchive* m_pArchive;
    BYTE m_nFlags; // 0x01 the stream owns the archive
};

// A cell of the class made on the allocator: a temporary from the class factory cloned onto it.
CExtGridCell* CellCreateOnAllocator(CRuntimeClass* pClass, IMalloc* pMalloc, bool bThrow = true);
// A cell loaded from an archive: its class record (which must name CExtGridCell or a class
// derived from it) is read before anything is made, then the cell loads itself.
CExtGridCell* CellLoadOnAllocator(CArchive& ar, IMalloc* pMalloc, bool bThrow = true);
// The 32-bit value of four bytes taken most significant first.
DWORD ReadBigEndian32(const BYTE* pBytes);
