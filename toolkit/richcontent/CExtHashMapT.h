// The toolkit's chained hash map: a bucket array made on the first insertion, nodes taken
// from blocks of a fixed number of nodes and recycled through a free list. The bucket of a
// key is (key / 16) mod the bucket count, the key taken as an unsigned number.
#pragma once

#include <framework/framework.h>

#include <cstdint>
#include <new>
#include <type_traits>

template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CExtHashMapT
{
public:
    explicit CExtHashMapT(UINT nBucketCount = 17, INT_PTR nBlockSize = 10)
        : m_ppBuckets(nullptr), m_nBucketCount(nBucketCount > 0 ? nBucketCount : 17),
          m_pFree(nullptr), m_pBlocks(nullptr), m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10),
          m_nCount(0)
    {
    }
    ~CExtHashMapT() { RemoveAll(); }
    CExtHashMapT(const CExtHashMapT&) = delete;
    CExtHashMapT& operator=(const CExtHashMapT&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }
    UINT GetBucketCount() const { return m_nBucketCount; }
    // The bucket a key falls into.
    UINT BucketOf(ARG_KEY key) const { return HashOf(key) % m_nBucketCount; }

    bool Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CNode* pNode = Find(key);
        if (pNode == nullptr)
            return false;
        rValue = pNode->value;
        return true;
    }
    // The value slot of the key, added with an empty value when the key is absent.
    VALUE& LookupOrAdd(ARG_KEY key)
    {
        CNode* pNode = Find(key);
        if (pNode != nullptr)
            return pNode->value;
        if (m_ppBuckets == nullptr) {
            m_ppBuckets = new CNode*[m_nBucketCount];
            for (UINT i = 0; i < m_nBucketCount; ++i)
                m_ppBuckets[i] = nullptr;
        }
        pNode = NewNode();
        pNode->nBucket = BucketOf(key);
        pNode->key = key;
        pNode->pNext = m_ppBuckets[pNode->nBucket];
        m_ppBuckets[pNode->nBucket] = pNode;
        ++m_nCount;
        return pNode->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE value) { LookupOrAdd(key) = value; }
    bool RemoveKey(ARG_KEY key)
    {
        if (m_ppBuckets == nullptr)
            return false;
        CNode** ppLink = &m_ppBuckets[BucketOf(key)];
        for (CNode* pNode = *ppLink; pNode != nullptr; ppLink = &pNode->pNext, pNode = *ppLink) {
            if (!(pNode->key == key))
                continue;
            *ppLink = pNode->pNext;
            FreeNode(pNode);
            // The last entry gone: every block goes with it.
            if (m_nCount == 0)
                RemoveAll();
            return true;
        }
        return false;
    }
    void RemoveAll()
    {
        if (m_ppBuckets != nullptr) {
            for (UINT i = 0; i < m_nBucketCount; ++i)
                for (CNode* pNode = m_ppBuckets[i]; pNode != nullptr; pNode = pNode->pNext)
                    pNode->~CNode();
            delete[] m_ppBuckets;
            m_ppBuckets = nullptr;
        }
        while (m_pBlocks != nullptr) {
            CBlock* pNext = m_pBlocks->pNext;
            ::operator delete(m_pBlocks);
            m_pBlocks = pNext;
        }
        m_pFree = nullptr;
        m_nCount = 0;
    }

private:
    struct CNode
    {
        CNode* pNext;
        UINT nBucket;
        KEY key;
        VALUE value;
        CNode() : pNext(nullptr), nBucket(0), key(), value() {}
    };
    struct CBlock
    {
        CBlock* pNext;
    };

    static UINT HashOf(ARG_KEY key)
    {
        if constexpr (std::is_pointer<KEY>::value)
            return static_cast<UINT>(reinterpret_cast<std::uintptr_t>(key) / 16u);
        else
            return static_cast<UINT>(static_cast<std::uintptr_t>(key) / 16u);
    }
    CNode* Find(ARG_KEY key) const
    {
        if (m_ppBuckets == nullptr)
            return nullptr;
        for (CNode* pNode = m_ppBuckets[BucketOf(key)]; pNode != nullptr; pNode = pNode->pNext)
            if (pNode->key == key)
                return pNode;
        return nullptr;
    }
    CNode* NewNode()
    {
        if (m_pFree == nullptr) {
            // A block: its link, then m_nBlockSize nodes, each put on the free list.
            const size_t nHeader = (sizeof(CBlock) + alignof(CNode) - 1) / alignof(CNode) * alignof(CNode);
            unsigned char* pRaw = static_cast<unsigned char*>(
                ::operator new(nHeader + sizeof(CNode) * static_cast<size_t>(m_nBlockSize)));
            CBlock* pBlock = reinterpret_cast<CBlock*>(pRaw);
            pBlock->pNext = m_pBlocks;
            m_pBlocks = pBlock;
            CNode* pNodes = reinterpret_cast<CNode*>(pRaw + nHeader);
            for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
                // A free node only keeps its link.
                *reinterpret_cast<CNode**>(&pNodes[i]) = m_pFree;
                m_pFree = &pNodes[i];
            }
        }
        CNode* pNode = m_pFree;
        m_pFree = *reinterpret_cast<CNode**>(pNode);
        return new (pNode) CNode();
    }
    void FreeNode(CNode* pNode)
    {
        pNode->~CNode();
        *reinterpret_cast<CNode**>(pNode) = m_pFree;
        m_pFree = pNode;
        --m_nCount;
    }

    CNode** m_ppBuckets;
    UINT m_nBucketCount;
    CNode* m_pFree;
    CBlock* m_pBlocks;
    INT_PTR m_nBlockSize;
    INT_PTR m_nCount;
};
