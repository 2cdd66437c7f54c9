// CExtHashMapT: a hash map for 64-bit positions and pointers whose entries live in blocks, and
// CExtArray: an array with an element comparison and swap of its own.
#pragma once

#include <framework/framework.h>

#include "ExtArray.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mbstring.h>
#include <type_traits>

// Bucket of a key. A 64-bit position (low half L = column + 1, high half H = row + 1 in the grid)
// hashes as (H >> 4) + (L >> 4); a pointer as P >> 4. A grown map hashes the whole key.
struct CExtHashMapKeyTraits
{
    static UINT Hash(unsigned __int64 nKey, UINT nBuckets)
    {
        const UINT nLow = (UINT)(nKey & 0xFFFFFFFFu);
        const UINT nHigh = (UINT)(nKey >> 32);
        return ((nHigh >> 4) + (nLow >> 4)) % nBuckets;
    }
    static UINT Hash(const void* pKey, UINT nBuckets) { return (UINT)(((UINT_PTR)pKey >> 4) % nBuckets); }
    // Every bit of the key takes part (a 64-bit finaliser): used once a map has grown.
    static UINT HashWhole(unsigned __int64 nKey, UINT nBuckets)
    {
        nKey ^= nKey >> 33;
        nKey *= 0xFF51AFD7ED558CCDull;
        nKey ^= nKey >> 33;
        nKey *= 0xC4CEB9FE1A85EC53ull;
        nKey ^= nKey >> 33;
        // The high half is well mixed; a 32-bit remainder spares a 64-bit division.
        return (UINT)(nKey >> 32) % nBuckets;
    }
    static UINT HashWhole(const void* pKey, UINT nBuckets) { return HashWhole((unsigned __int64)(UINT_PTR)pKey, nBuckets); }
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CExtHashMapT : public CObject
{
public:
    struct CEntry
    {
        CEntry* m_pNext;
        UINT m_nHashValue; // the entry's bucket
        KEY m_key;
        VALUE m_value;
    };

    // nBucketCount stays for the map's life unless bGrow is given: a growing map doubles its
    // buckets (and hashes the whole key) once the average chain is longer than 4.
    explicit CExtHashMapT(INT nBlockSize = 10, UINT nBucketCount = 17, bool bGrow = false)
        : m_pHashTable(nullptr), m_pFreeList(nullptr), m_nHashTableSize(nBucketCount ? nBucketCount : 17),
          m_nInitialSize(m_nHashTableSize), m_nCount(0), m_pBlocks(nullptr), m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10),
          m_nBlockCount(0), m_bGrow(bGrow), m_bWholeKeyHash(false)
    {
    }
    ~CExtHashMapT() override { FreeAll(); }

    INT GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // What the map holds in memory: the bucket table (or null) and its entry blocks.
    const void* HashTableGet() const { return m_pHashTable; }
    INT BlockCountGet() const { return m_nBlockCount; }
    UINT BucketOf(ARG_KEY key) const { return HashOf(key, m_nHashTableSize); }

    VALUE& LookupOrAdd(ARG_KEY key)
    {
        CEntry* pEntry = Find(key);
        if (pEntry != nullptr)
            return pEntry->m_value;
        if (m_pHashTable == nullptr)
            AllocTable(m_nHashTableSize);
        else if (m_bGrow && (UINT)m_nCount >= m_nHashTableSize * 4u && m_nHashTableSize < 0x10000000u)
            Grow();
        pEntry = NewEntry();
        const UINT nBucket = HashOf(key, m_nHashTableSize);
        pEntry->m_nHashValue = nBucket;
        pEntry->m_key = key;
        std::memset((void*)&pEntry->m_value, 0, sizeof(VALUE));
        pEntry->m_pNext = m_pHashTable[nBucket];
        m_pHashTable[nBucket] = pEntry;
        return pEntry->m_value;
    }
    VALUE& operator[](ARG_KEY key) { return LookupOrAdd(key); }
    void SetAt(ARG_KEY key, ARG_VALUE value) { LookupOrAdd(key) = value; }

    bool Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CEntry* pEntry = Find(key);
        if (pEntry == nullptr)
            return false;
        rValue = pEntry->m_value;
        return true;
    }
    VALUE* LookupPtr(ARG_KEY key) const
    {
        CEntry* pEntry = Find(key);
        return pEntry ? &pEntry->m_value : nullptr;
    }

    bool RemoveKey(ARG_KEY key)
    {
        if (m_pHashTable == nullptr)
            return false;
        const UINT nBucket = HashOf(key, m_nHashTableSize);
        CEntry** ppPrev = &m_pHashTable[nBucket];
        for (CEntry* pEntry = *ppPrev; pEntry != nullptr; ppPrev = &pEntry->m_pNext, pEntry = pEntry->m_pNext)
        {
            if (pEntry->m_key == key)
            {
                *ppPrev = pEntry->m_pNext;
                pEntry->m_pNext = m_pFreeList;
                m_pFreeList = pEntry;
                if (--m_nCount == 0)
                    FreeAll();
                return true;
            }
        }
        return false;
    }

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : (POSITION)(INT_PTR)-1; }
    void GetNextAssoc(POSITION& rPos, KEY& rKey, VALUE& rValue) const
    {
        CEntry* pEntry = (CEntry*)rPos;
        if (pEntry == nullptr)
            return;
        if (rPos == (POSITION)(INT_PTR)-1)
        {
            pEntry = nullptr;
            for (UINT i = 0; m_pHashTable != nullptr && i < m_nHashTableSize && pEntry == nullptr; ++i)
                pEntry = m_pHashTable[i];
            if (pEntry == nullptr)
            {
                rPos = nullptr;
                return;
            }
        }
        rKey = pEntry->m_key;
        rValue = pEntry->m_value;
        CEntry* pNext = pEntry->m_pNext;
        for (UINT i = pEntry->m_nHashValue + 1; pNext == nullptr && i < m_nHashTableSize; ++i)
            pNext = m_pHashTable[i];
        rPos = (POSITION)pNext;
    }

    void FreeAll()
    {
        std::free(m_pHashTable);
        m_pHashTable = nullptr;
        while (m_pBlocks != nullptr)
        {
            void* pNext = *(void**)m_pBlocks;
            std::free(m_pBlocks);
            m_pBlocks = pNext;
        }
        m_pFreeList = nullptr;
        m_nCount = 0;
        m_nBlockCount = 0;
        m_nHashTableSize = m_nInitialSize;
        m_bWholeKeyHash = false;
    }
    void RemoveAll() { FreeAll(); }

    // The entry count (the archive's count form), then each entry's key bytes and value bytes as
    // they are stored.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
        {
            ar.WriteCount((DWORD_PTR)m_nCount);
            POSITION pos = GetStartPosition();
            while (pos != nullptr)
            {
                KEY key;
                VALUE value;
                GetNextAssoc(pos, key, value);
                ar.Write(&key, sizeof(KEY));
                ar.Write(&value, sizeof(VALUE));
            }
        }
        else
        {
            FreeAll();
            const DWORD_PTR nCount = ar.ReadCount();
            if ((ULONGLONG)nCount * (sizeof(KEY) + sizeof(VALUE)) > ar.GetBytesLeft())
                AfxThrowArchiveException(CArchiveException::endOfFile);
            for (DWORD_PTR i = 0; i < nCount; ++i)
            {
                KEY key;
                VALUE value;
                ar.EnsureRead(&key, sizeof(KEY));
                ar.EnsureRead(&value, sizeof(VALUE));
                LookupOrAdd(key) = value;
            }
        }
    }

private:
    CExtHashMapT(const CExtHashMapT&) = delete;
    CExtHashMapT& operator=(const CExtHashMapT&) = delete;

    UINT HashOf(ARG_KEY key, UINT nBuckets) const
    {
        if constexpr (std::is_pointer_v<KEY>)
            return m_bWholeKeyHash ? CExtHashMapKeyTraits::HashWhole((const void*)key, nBuckets)
                                   : CExtHashMapKeyTraits::Hash((const void*)key, nBuckets);
        else
            return m_bWholeKeyHash ? CExtHashMapKeyTraits::HashWhole((unsigned __int64)key, nBuckets)
                                   : CExtHashMapKeyTraits::Hash((unsigned __int64)key, nBuckets);
    }
    CEntry* Find(ARG_KEY key) const
    {
        if (m_pHashTable == nullptr)
            return nullptr;
        for (CEntry* pEntry = m_pHashTable[HashOf(key, m_nHashTableSize)]; pEntry != nullptr; pEntry = pEntry->m_pNext)
            if (pEntry->m_key == key)
                return pEntry;
        return nullptr;
    }
    static CEntry** NewTable(UINT nBuckets)
    {
        if (nBuckets > 0xFFFFFFFFu / sizeof(CEntry*))
            return nullptr;
        return (CEntry**)std::calloc(nBuckets, sizeof(CEntry*));
    }
    void AllocTable(UINT nBuckets)
    {
        m_pHashTable = NewTable(nBuckets);
        if (m_pHashTable == nullptr)
            AfxThrowMemoryException();
    }
    // Twice the buckets (odd), every key hashed whole; the entries stay where they are.
    void Grow()
    {
        const UINT nNew = m_nHashTableSize * 2 + 1;
        CEntry** pNew = NewTable(nNew);
        if (pNew == nullptr)
            return; // the map goes on with longer chains
        m_bWholeKeyHash = true;
        for (UINT i = 0; i < m_nHashTableSize; ++i)
        {
            CEntry* pEntry = m_pHashTable[i];
            while (pEntry != nullptr)
            {
                CEntry* pNext = pEntry->m_pNext;
                const UINT nBucket = HashOf(pEntry->m_key, nNew);
                pEntry->m_nHashValue = nBucket;
                pEntry->m_pNext = pNew[nBucket];
                pNew[nBucket] = pEntry;
                pEntry = pNext;
            }
        }
        std::free(m_pHashTable);
        m_pHashTable = pNew;
        m_nHashTableSize = nNew;
    }
    CEntry* NewEntry()
    {
        if (m_pFreeList == nullptr)
        {
            // One raw block: a link to the previous block, then the entries.
            const size_t nHead = (sizeof(void*) + alignof(CEntry) - 1) / alignof(CEntry) * alignof(CEntry);
            if ((size_t)m_nBlockSize > (0x7FFFFFFFu - nHead) / sizeof(CEntry))
                AfxThrowMemoryException();
            BYTE* pBlock = (BYTE*)std::malloc(nHead + (size_t)m_nBlockSize * sizeof(CEntry));
            if (pBlock == nullptr)
                AfxThrowMemoryException();
            *(void**)pBlock = m_pBlocks;
            m_pBlocks = pBlock;
            ++m_nBlockCount;
            CEntry* pEntries = (CEntry*)(pBlock + nHead);
            for (INT i = m_nBlockSize - 1; i >= 0; --i)
            {
                pEntries[i].m_pNext = m_pFreeList;
                m_pFreeList = &pEntries[i];
            }
        }
        CEntry* pEntry = m_pFreeList;
        m_pFreeList = pEntry->m_pNext;
        ++m_nCount;
        return pEntry;
    }

    CEntry** m_pHashTable;
    CEntry* m_pFreeList;
    UINT m_nHashTableSize;
    UINT m_nInitialSize;
    INT m_nCount;
    void* m_pBlocks;
    INT m_nBlockSize;
    INT m_nBlockCount;
    bool m_bGrow;
    bool m_bWholeKeyHash;
};

