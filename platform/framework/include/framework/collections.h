// Collections: CArray, CList, CMap templates, the ready-made arrays, lists and maps,
// and the typed pointer wrappers.
//
// Arrays keep their elements in one block that grows by the grow-by count (0 = a
// heuristic: an eighth of the size, at least 4 and at most 1024 elements). Lists and
// maps take their nodes from blocks of a fixed count of nodes and give all blocks back
// when they become empty. Element objects are constructed and destroyed properly, so
// CString and other classes with constructors are safe elements.
//
// Serialize writes the element count with CArchive::WriteCount and then the elements
// through SerializeElements<TYPE>: CString and CObject* through the archive's
// operators, plain data bytewise, anything else only after a specialisation of
// SerializeElements for it. Loading validates counts and grows in steps, so a damaged
// or truncated archive ends in a CArchiveException instead of a huge allocation.
#pragma once

#include <framework/fwdefs.h>
#include <framework/object.h>
#include <framework/fwstring.h>
#include <framework/exceptions.h>
#include <framework/archive.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// ---------------------------------------------------------------------------
// Helpers shared by all collection templates (defined in collections.cpp).
// ---------------------------------------------------------------------------

// One allocation holding a run of equally sized raw slots; the blocks of a list or a
// map are chained through pNext and freed together.
struct alignas(8) CPlex
{
    // Next block in the chain, or null at the end. A collection keeps only the head of the chain,
    // so every block has to stay reachable through this link to be released by FreeDataChain.
    CPlex* pNext;

    // The slots begin directly after the header. Because the struct is aligned to 8, its size is
    // rounded up to a multiple of 8 even where a pointer takes 4 bytes, so the first slot keeps
    // the alignment of the block.
    void* data() { return reinterpret_cast<BYTE*>(this) + sizeof(CPlex); }
    // Allocates a block of nMax slots of cbElement bytes and puts it at the head of the
    // chain. Throws CMemoryException when the size overflows or memory runs out.
    static CPlex* Create(CPlex*& pHead, UINT_PTR nMax, UINT_PTR cbElement);
    // Frees this block and all blocks after it.
    void FreeDataChain();
};

namespace fwcoll {
// Raw storage for nCount elements of cbElement bytes; throws CMemoryException.
void* AllocElements(UINT_PTR nCount, UINT_PTR cbElement);
void FreeElements(void* p);
// Reads exactly cb bytes or throws CArchiveException::endOfFile.
void ReadExact(CArchive& ar, void* p, UINT_PTR cb);
// Reads an element count and rejects counts no INT_PTR-indexed collection can hold.
INT_PTR ReadCheckedCount(CArchive& ar);
// Elements per loading step: about 64 KiB worth, at least one.
inline INT_PTR LoadStep(size_t cbElement)
{
    // A zero size is treated as one byte to avoid dividing by zero. Elements of 4 bytes give steps
    // of 16384, elements of 24 bytes give 2730, and an element larger than 65536 bytes gives 0,
    // which the next line raises to 1 so that a loading loop still advances.
    size_t n = 65536 / (cbElement ? cbElement : 1);
    return n ? static_cast<INT_PTR>(n) : 1;
}
UINT HashString(const char* psz);
UINT HashInteger(DWORD_PTR v);
// Always false, but dependent on a template argument. A static_assert built on it therefore fires
// only when the branch holding it is instantiated, not when the template is merely parsed.
template<class> struct dependent_false : std::false_type {};
} // namespace fwcoll

// ---------------------------------------------------------------------------
// Element helpers (may be specialised for own element types).
// ---------------------------------------------------------------------------

template<class TYPE, class ARG_TYPE>
inline BOOL CompareElements(const TYPE* pElement1, const ARG_TYPE* pElement2)
{
    // Relies on the operator== between the two types, which may differ: a CString element is
    // compared with an LPCTSTR argument by text. Two pointers compare by address, not by what they
    // point to.
    return *pElement1 == *pElement2;
}

// Picks the storage form at compile time, and the order of the tests matters. CObject pointers are
// trivially copyable too, so they must be caught before the bytewise branch or their addresses
// would be written instead of the objects.
template<class TYPE>
void SerializeElements(CArchive& ar, TYPE* pElements, INT_PTR nCount)
{
    // An empty collection may pass a null element pointer together with a count of 0, so nothing
    // is touched in that case.
    if (nCount <= 0)
        return;
    if constexpr (std::is_same_v<TYPE, CString>) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring())
                ar << pElements[i];
            else
                ar >> pElements[i];
        }
    } else if constexpr (std::is_convertible_v<TYPE, const CObject*> && std::is_pointer_v<TYPE>) {
        for (INT_PTR i = 0; i < nCount; ++i) {
            if (ar.IsStoring()) {
                ar << static_cast<const CObject*>(pElements[i]);
            } else {
                // The archive operator yields a plain CObject pointer, which is then checked
                // against the element type. A stored null loads as null and is accepted; a
                // non-null object of another class raises badClass, so a wrongly typed pointer
                // does not reach the element.
                CObject* p = nullptr;
                ar >> p;
                TYPE pTyped = dynamic_cast<TYPE>(p);
                if (p != nullptr && pTyped == nullptr) {
                    delete p;
                    AfxThrowArchiveException(CArchiveException::badClass);
                }
                pElements[i] = pTyped;
            }
        }
    } else if constexpr (std::is_trivially_copyable_v<TYPE>) {
        // Bytewise, in chunks small enough for UINT lengths.
        BYTE* p = reinterpret_cast<BYTE*>(pElements);
        // The total is kept in pointer width because it can exceed what a UINT length holds. A run
        // of 600 MiB, for example, goes through in chunks of 256, 256 and 88 MiB.
        UINT_PTR cbLeft = static_cast<UINT_PTR>(nCount) * sizeof(TYPE);
        while (cbLeft > 0) {
            UINT cb = cbLeft > 0x10000000u ? 0x10000000u : static_cast<UINT>(cbLeft);
            if (ar.IsStoring())
                ar.Write(p, cb);
            else
                fwcoll::ReadExact(ar, p, cb);
            p += cb;
            cbLeft -= cb;
        }
    } else {
        // No generic form for classes with state outside their bytes: specialise
        // SerializeElements for them.
        (void)ar;
        // Raised when storing as well as when loading, but only for a count above zero: an empty
        // collection of such a type still gets past this function without an exception.
        AfxThrowNotSupportedException();
    }
}

// Hash of a map key. Integers and pointers use the multiplicative (minimal standard)
// generator step, strings the shift-and-add hash; specialise for other key types.
template<class ARG_KEY>
inline UINT HashKey(ARG_KEY key)
{
    using K = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    // Reference and const have been stripped, so a const CString& argument and a CString argument
    // take the same branch. Character pointers must be tested before pointers in general,
    // otherwise strings would be hashed by address and equal texts in different buffers would not
    // meet.
    if constexpr (std::is_same_v<K, const char*> || std::is_same_v<K, char*>) {
        return fwcoll::HashString(key);
    } else if constexpr (std::is_same_v<K, CString>) {
        // Goes through the same function as character pointers, so a CString and an LPCTSTR with
        // the same text give the same hash.
        return fwcoll::HashString(static_cast<LPCTSTR>(key));
    } else if constexpr (std::is_pointer_v<K>) {
        return fwcoll::HashInteger(reinterpret_cast<DWORD_PTR>(key));
    } else if constexpr (std::is_integral_v<K> || std::is_enum_v<K>) {
        // Applies to keys wider than a pointer, such as 64-bit integers in a 32-bit build. The
        // upper half is folded into the lower one so that it still counts: 0x0000000100000002
        // becomes 3 in the low 32 bits, where plain truncation would give 2.
        if constexpr (sizeof(K) > sizeof(DWORD_PTR)) {
            unsigned long long v = static_cast<unsigned long long>(key);
            return fwcoll::HashInteger(static_cast<DWORD_PTR>(v ^ (v >> 32)));
        } else {
            return fwcoll::HashInteger(static_cast<DWORD_PTR>(key));
        }
    } else {
        static_assert(fwcoll::dependent_false<K>::value, "HashKey needs a specialisation for this key type");
        return 0;
    }
}

// ---------------------------------------------------------------------------
// CArray
// ---------------------------------------------------------------------------

template<class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject
{
public:
    // Invariant of the array: slots 0 to m_nSize - 1 hold constructed objects, slots from m_nSize
    // to m_nMaxSize - 1 are raw memory. Each method that changes the size must construct or
    // destroy exactly the slots that cross this border. Elements may be moved to another block on
    // growth, so pointers and references into the array end with the next reallocation.
    typedef TYPE BASE_TYPE;
    typedef ARG_TYPE BASE_ARG_TYPE;

    CArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CArray() override { DestroyAndFree(); }
    // A memberwise copy would leave two arrays owning the same block, and both destructors would
    // free it. Use Copy or Append to duplicate the contents.
    CArray(const CArray&) = delete;
    CArray& operator=(const CArray&) = delete;

    INT_PTR GetSize() const { return m_nSize; }
    INT_PTR GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    // Gives -1 for an empty array, so a loop running up to and including this value does not
    // execute.
    INT_PTR GetUpperBound() const { return m_nSize - 1; }

    // The default grow-by of -1 means "leave the setting as it is"; 0 or more replaces it for
    // later growth as well.
    void SetSize(INT_PTR nNewSize, INT_PTR nGrowBy = -1);
    void FreeExtra();
    // Also gives the memory block back, since SetSize treats 0 as a full release. The grow-by
    // setting survives.
    void RemoveAll() { SetSize(0, -1); }

    const TYPE& GetAt(INT_PTR nIndex) const { CheckIndex(nIndex); return m_pData[nIndex]; }
    TYPE& GetAt(INT_PTR nIndex) { CheckIndex(nIndex); return m_pData[nIndex]; }
    // Replaces an existing element only and throws for an index at or past the end; SetAtGrow is
    // the form that extends the array.
    void SetAt(INT_PTR nIndex, ARG_TYPE newElement) { CheckIndex(nIndex); m_pData[nIndex] = newElement; }
    const TYPE& ElementAt(INT_PTR nIndex) const { CheckIndex(nIndex); return m_pData[nIndex]; }
    TYPE& ElementAt(INT_PTR nIndex) { CheckIndex(nIndex); return m_pData[nIndex]; }
    const TYPE& operator[](INT_PTR nIndex) const { return ElementAt(nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return ElementAt(nIndex); }

    // Null while the array has no block. The pointer stays usable only until an operation
    // reallocates or frees the block.
    const TYPE* GetData() const { return m_pData; }
    TYPE* GetData() { return m_pData; }

    void SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement);
    // The index is taken before growing, because SetAtGrow raises m_nSize. With 3 elements the new
    // one lands at index 3, which is also the return value.
    INT_PTR Add(ARG_TYPE newElement)
    {
        INT_PTR nIndex = m_nSize;
        SetAtGrow(nIndex, newElement);
        return nIndex;
    }
    INT_PTR Append(const CArray& src);
    void Copy(const CArray& src);

    void InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount = 1);
    void InsertAt(INT_PTR nStartIndex, const CArray* pNewArray);
    void RemoveAt(INT_PTR nIndex, INT_PTR nCount = 1);

    void Serialize(CArchive& ar) override;

protected:
    // The block, or null when nothing is allocated. It can be non-null while m_nSize is 0, for
    // instance after RemoveAt has taken out all elements.
    TYPE* m_pData;
    // Number of constructed elements; destruction and reallocation both rely on it being exact.
    INT_PTR m_nSize;
    // Capacity of the block in elements, never below m_nSize.
    INT_PTR m_nMaxSize;
    // Elements to add on growth; 0 selects the heuristic in SetSize. It also serves as the minimum
    // size of the first block.
    INT_PTR m_nGrowBy;

    void CheckIndex(INT_PTR nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nSize)
            AfxThrowInvalidArgException();
    }
    // Moves the elements into a new block of nNewMax slots (nNewMax >= m_nSize).
    void Reallocate(INT_PTR nNewMax);
    // Runs the destructors of the live elements, frees the block and resets size and capacity,
    // leaving the array usable again. For pointer elements only the pointers go; the objects they
    // point to are not deleted.
    void DestroyAndFree();
};

template<class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::DestroyAndFree()
{
    if (m_pData) {
        for (INT_PTR i = 0; i < m_nSize; ++i)
            m_pData[i].~TYPE();
        fwcoll::FreeElements(m_pData);
    }
    m_pData = nullptr;
    m_nSize = m_nMaxSize = 0;
}

template<class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Reallocate(INT_PTR nNewMax)
{
    // The new block is obtained before anything is changed, so running out of memory leaves the
    // array as it was.
    TYPE* pNew = static_cast<TYPE*>(fwcoll::AllocElements(static_cast<UINT_PTR>(nNewMax), sizeof(TYPE)));
    if (m_pData) {
        // Plain data can be copied in one go. Other types are move-constructed one at a time and
        // the source destroyed straight after, because an object may hold state that a bytewise
        // copy would duplicate or leave pointing into the old block.
        if constexpr (std::is_trivially_copyable_v<TYPE>) {
            if (m_nSize)
                std::memcpy(static_cast<void*>(pNew), static_cast<const void*>(m_pData), m_nSize * sizeof(TYPE));
        } else {
            for (INT_PTR i = 0; i < m_nSize; ++i) {
                ::new (static_cast<void*>(pNew + i)) TYPE(std::move(m_pData[i]));
                m_pData[i].~TYPE();
            }
        }
        fwcoll::FreeElements(m_pData);
    }
    // Only the block and the capacity change; m_nSize stays, since the same number of live
    // elements now sits in the new block.
    m_pData = pNew;
    m_nMaxSize = nNewMax;
}

// The one place where elements are constructed or destroyed to reach a given count. Growing reuses
// spare capacity if there is enough, shrinking destroys the tail but keeps the block, and size 0
// releases everything. New elements are value-initialised, so numbers and pointers start as zero.
template<class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(INT_PTR nNewSize, INT_PTR nGrowBy)
{
    if (nNewSize < 0)
        AfxThrowInvalidArgException();
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;

    if (nNewSize == 0) {
        DestroyAndFree();
        return;
    }
    // Reallocation is needed only beyond the capacity, and SetAtGrow depends on this: while the
    // index fits, the block does not move and its argument remains valid.
    if (nNewSize > m_nMaxSize) {
        INT_PTR nNewMax;
        if (m_pData == nullptr) {
            // The first block has exactly the requested size unless the grow-by is larger: a
            // request for 3 with a grow-by of 16 allocates 16 slots, with a grow-by of 0 it
            // allocates 3.
            nNewMax = nNewSize > m_nGrowBy ? nNewSize : m_nGrowBy;
        } else {
            INT_PTR nGrowArrayBy = m_nGrowBy;
            if (nGrowArrayBy == 0) {
                // An eighth of the size, held between 4 and 1024: 10 elements give 1 and are
                // raised to 4, 100 elements give 12, and 10000 elements give 1250, cut to 1024.
                nGrowArrayBy = m_nSize / 8;
                nGrowArrayBy = nGrowArrayBy < 4 ? 4 : (nGrowArrayBy > 1024 ? 1024 : nGrowArrayBy);
            }
            // The capacity grows by the step unless the request is at least that large. With size
            // and capacity 100 and the step 12, a request for 101 allocates 112 slots and a
            // request for 200 allocates exactly 200. The comparison with INTPTR_MAX comes first so
            // that the sum cannot overflow.
            nNewMax = (nGrowArrayBy > 0 && m_nMaxSize <= INTPTR_MAX - nGrowArrayBy && nNewSize < m_nMaxSize + nGrowArrayBy)
                          ? m_nMaxSize + nGrowArrayBy
                          : nNewSize;
        }
        Reallocate(nNewMax);
    }
    if (nNewSize > m_nSize) {
        for (INT_PTR i = m_nSize; i < nNewSize; ++i) {
            ::new (static_cast<void*>(m_pData + i)) TYPE();
            m_nSize = i + 1; // keeps the count right should a constructor throw
        }
    } else {
        // Destroys the surplus from the new end upwards. The slots become raw memory again and
        // stay part of the capacity.
        for (INT_PTR i = nNewSize; i < m_nSize; ++i)
            m_pData[i].~TYPE();
    }
    m_nSize = nNewSize;
}

// Shrinks the block to the number of live elements. An empty array that still has a block loses
// it, and nothing happens if there is no spare room. Since this may move the elements, pointers
// into the array do not survive it.
template<class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::FreeExtra()
{
    if (m_nSize == m_nMaxSize)
        return;
    if (m_nSize == 0) {
        DestroyAndFree();
        return;
    }
    Reallocate(m_nSize);
}

// Stores at the index and extends the array if needed; slots between the old end and the index are
// value-initialised. With 3 elements, setting index 6 leaves indices 3 to 5 at their default and
// the size at 7.
template<class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(INT_PTR nIndex, ARG_TYPE newElement)
{
    if (nIndex < 0)
        AfxThrowInvalidArgException();
    if (nIndex >= m_nSize) {
        if (nIndex >= m_nMaxSize) {
            // The argument may refer to one of our own elements: take a copy before
            // the block moves.
            TYPE temp;
            // Assigned rather than copy-constructed because ARG_TYPE may differ from TYPE, as with
            // CString elements set from an LPCTSTR. The element type therefore needs a default
            // constructor and an assignment from ARG_TYPE.
            temp = newElement;
            SetSize(nIndex + 1, -1);
            m_pData[nIndex] = std::move(temp);
            return;
        }
        // The index is below the capacity here, so SetSize constructs elements without moving the
        // block and newElement can still be read afterwards.
        SetSize(nIndex + 1, -1);
    }
    m_pData[nIndex] = newElement;
}

// Returns the index of the first appended element, which is the old size.
template<class TYPE, class ARG_TYPE>
INT_PTR CArray<TYPE, ARG_TYPE>::Append(const CArray& src)
{
    INT_PTR nOldSize = m_nSize;
    INT_PTR nAdd = src.m_nSize; // read before growing: src may be this array
    // If src is this array, its m_pData is replaced here too, so the loop below reads the moved
    // elements. Appending an array of 3 to itself gives 6, with slots 3 to 5 copied from 0 to 2.
    SetSize(m_nSize + nAdd, -1);
    for (INT_PTR i = 0; i < nAdd; ++i)
        m_pData[nOldSize + i] = src.m_pData[i];
    return nOldSize;
}

// Makes the size equal to the source and assigns element by element. The target keeps its own
// grow-by setting, and copying from an empty array releases its block.
template<class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Copy(const CArray& src)
{
    // Copying an array to itself changes nothing, so the work is skipped.
    if (this == &src)
        return;
    SetSize(src.m_nSize, -1);
    for (INT_PTR i = 0; i < m_nSize; ++i)
        m_pData[i] = src.m_pData[i];
}

// Inserts nCount copies of one value. An index past the end extends the array first: with 3
// elements, inserting 2 at index 5 gives size 7, where 3 and 4 are default elements and 5 and 6
// hold the value.
template<class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nIndex, ARG_TYPE newElement, INT_PTR nCount)
{
    if (nIndex < 0 || nCount < 0)
        AfxThrowInvalidArgException();
    if (nCount == 0)
        return;
    TYPE temp; // the argument may be one of our elements, which are about to move
    temp = newElement;
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount, -1);
    } else {
        INT_PTR nOldSize = m_nSize;
        SetSize(m_nSize + nCount, -1);
        // Runs from the back so that no element is overwritten before it has moved. With 5
        // elements and 2 inserted at index 1, elements 4, 3, 2, 1 go to 6, 5, 4, 3 and slots 1 and
        // 2 become free for the value.
        for (INT_PTR i = nOldSize - 1; i >= nIndex; --i)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (INT_PTR i = 0; i < nCount; ++i)
        m_pData[nIndex + i] = temp;
}

// Inserts the contents of another array. An empty source is accepted and does nothing, a null
// pointer or a negative index throws.
template<class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(INT_PTR nStartIndex, const CArray* pNewArray)
{
    if (pNewArray == nullptr || nStartIndex < 0)
        AfxThrowInvalidArgException();
    INT_PTR n = pNewArray->GetSize();
    if (n == 0)
        return;
    // Opening the gap would shift the very elements still to be read, so inserting an array into
    // itself works from a temporary copy. The copy is a different object, hence the call goes only
    // one level deep.
    if (pNewArray == this) {
        CArray copy;
        copy.Copy(*this);
        InsertAt(nStartIndex, &copy);
        return;
    }
    // Opens the whole gap in one shift by inserting n copies of the first element; the loop then
    // overwrites all but the first. Inserting the elements singly would move the tail n times.
    InsertAt(nStartIndex, pNewArray->m_pData[0], n);
    for (INT_PTR i = 1; i < n; ++i)
        m_pData[nStartIndex + i] = pNewArray->m_pData[i];
}

template<class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(INT_PTR nIndex, INT_PTR nCount)
{
    // The last test subtracts instead of adding nIndex and nCount, so a huge count cannot overflow
    // and slip through. An index equal to the size passes only together with a count of 0.
    if (nIndex < 0 || nCount < 0 || nIndex > m_nSize || nCount > m_nSize - nIndex)
        AfxThrowInvalidArgException();
    if (nCount == 0)
        return;
    // Closes the gap from the front. Removing 2 at index 1 from 6 elements moves 3, 4, 5 to 1, 2,
    // 3; slots 4 and 5 are then destroyed and the size becomes 4. The block is kept even if
    // nothing is left.
    for (INT_PTR i = nIndex + nCount; i < m_nSize; ++i)
        m_pData[i - nCount] = std::move(m_pData[i]);
    for (INT_PTR i = m_nSize - nCount; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize -= nCount;
}

template<class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nSize));
        SerializeElements<TYPE>(ar, m_pData, m_nSize);
        return;
    }
    INT_PTR nCount = fwcoll::ReadCheckedCount(ar);
    // Loading replaces the contents, unlike CList, which appends, and CMap, which merges.
    SetSize(0, -1);
    // Grow in steps as the data arrives, so a count that promises more than the
    // archive holds fails on reading instead of allocating the promise up front.
    const INT_PTR nStep = fwcoll::LoadStep(sizeof(TYPE));
    INT_PTR nDone = 0;
    while (nDone < nCount) {
        INT_PTR nNow = nCount - nDone < nStep ? nCount - nDone : nStep;
        if (nDone + nNow > m_nMaxSize) {
            // Capacity doubles but does not pass nCount. For 100000 elements of 4 bytes, loaded in
            // steps of 16384, the blocks hold 16384, 32768, 65536 and finally 100000 elements.
            // Calling Reallocate directly bypasses the grow-by, which would move the elements far
            // more often.
            INT_PTR nWant = m_nMaxSize <= nCount / 2 ? m_nMaxSize * 2 : nCount;
            Reallocate(nWant < nDone + nNow ? nDone + nNow : nWant);
        }
        // The slots must hold constructed objects before SerializeElements assigns to them. If
        // reading then throws, the array stays consistent, with the elements built so far still
        // counted in m_nSize.
        SetSize(nDone + nNow, -1);
        SerializeElements<TYPE>(ar, m_pData + nDone, nNow);
        nDone += nNow;
    }
}

// ---------------------------------------------------------------------------
// CList
// ---------------------------------------------------------------------------

template<class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject
{
protected:
    // One list element. While a slot is unused no CNode lives in it, and its first bytes hold the
    // link of the free list instead; the two pointers in the node guarantee room for that.
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
        CNode() : pNext(nullptr), pPrev(nullptr), data() {}
    };

public:
    // Doubly linked list whose nodes stay at the same address from insertion to removal. A
    // POSITION is simply the node address, so it remains valid while other elements are added or
    // removed and ends when its own node goes.
    typedef TYPE BASE_TYPE;
    typedef ARG_TYPE BASE_ARG_TYPE;

    // The block size is the number of nodes allocated at once; zero and negative values fall back
    // to 10, so a block always has at least one slot.
    explicit CList(INT_PTR nBlockSize = 10)
        : m_pNodeHead(nullptr), m_pNodeTail(nullptr), m_nCount(0), m_pNodeFree(nullptr),
          m_pBlocks(nullptr), m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
    {
    }
    ~CList() override { RemoveAll(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Throws on an empty list instead of returning a reference, as do GetTail, RemoveHead and
    // RemoveTail, all through NonEmpty.
    TYPE& GetHead() { return NonEmpty(m_pNodeHead)->data; }
    const TYPE& GetHead() const { return NonEmpty(m_pNodeHead)->data; }
    TYPE& GetTail() { return NonEmpty(m_pNodeTail)->data; }
    const TYPE& GetTail() const { return NonEmpty(m_pNodeTail)->data; }

    TYPE RemoveHead();
    TYPE RemoveTail();

    POSITION AddHead(ARG_TYPE newElement);
    POSITION AddTail(ARG_TYPE newElement);
    void AddHead(CList* pNewList);
    void AddTail(CList* pNewList);
    void RemoveAll();

    // Null for an empty list, which ends the usual loop over GetNext before its first step.
    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }
    // Advances the position before returning the element, so the node just returned can be removed
    // without disturbing the walk. After the last element the position is null; passing null in
    // throws.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = Node(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pNext);
        return pNode->data;
    }
    const TYPE& GetNext(POSITION& rPosition) const
    {
        CNode* pNode = Node(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = Node(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
        return pNode->data;
    }
    const TYPE& GetPrev(POSITION& rPosition) const
    {
        CNode* pNode = Node(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
        return pNode->data;
    }

    TYPE& GetAt(POSITION position) { return Node(position)->data; }
    const TYPE& GetAt(POSITION position) const { return Node(position)->data; }
    void SetAt(POSITION pos, ARG_TYPE newElement) { Node(pos)->data = newElement; }
    void RemoveAt(POSITION position);

    POSITION InsertBefore(POSITION position, ARG_TYPE newElement);
    POSITION InsertAfter(POSITION position, ARG_TYPE newElement);

    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const;
    POSITION FindIndex(INT_PTR nIndex) const;

    void Serialize(CArchive& ar) override;

protected:
    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    // Counts constructed nodes, including one that NewNode has just made and that is not yet
    // linked. When it drops to 0, FreeNode releases the blocks.
    INT_PTR m_nCount;
    // Singly linked chain of unused slots, taken from and returned to at the front.
    CNode* m_pNodeFree;
    CPlex* m_pBlocks;
    INT_PTR m_nBlockSize;

    // Slots get their alignment from CPlex, so an element type demanding more than that is refused
    // at compile time.
    static_assert(alignof(CNode) <= alignof(CPlex), "list node needs a stricter alignment than the blocks give");

    // Turns a position back into its node. Only null and the start marker used by maps are
    // detected; the caller must make sure that the node still exists and belongs to this list.
    static CNode* Node(POSITION pos)
    {
        if (pos == nullptr || pos == BEFORE_START_POSITION)
            AfxThrowInvalidArgException();
        return reinterpret_cast<CNode*>(pos);
    }
    static CNode* NonEmpty(CNode* pNode)
    {
        if (pNode == nullptr)
            AfxThrowInvalidArgException();
        return pNode;
    }
    CNode* NewNode(CNode* pPrev, CNode* pNext);
    void FreeNode(CNode* pNode);
};

// Takes a slot from the free list, allocating a block if there is none, and constructs a node with
// its links set. The neighbours are not changed: the caller links the node in once the element has
// been assigned, or hands it to FreeNode if that fails.
template<class TYPE, class ARG_TYPE>
typename CList<TYPE, ARG_TYPE>::CNode* CList<TYPE, ARG_TYPE>::NewNode(CNode* pPrev, CNode* pNext)
{
    if (m_pNodeFree == nullptr) {
        CPlex* pNewBlock = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CNode));
        // Chain the new slots into the free list, first slot first.
        BYTE* pSlots = static_cast<BYTE*>(pNewBlock->data());
        // Pushing from the last slot to the first leaves the first on top. With a block of 3,
        // slots 2, 1 and 0 are pushed and later handed out as 0, 1, 2.
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
            void* pSlot = pSlots + i * sizeof(CNode);
            *static_cast<CNode**>(pSlot) = m_pNodeFree;
            m_pNodeFree = static_cast<CNode*>(pSlot);
        }
    }
    void* pSlot = m_pNodeFree;
    // The link must be read before the node is constructed, since the constructor overwrites these
    // bytes.
    m_pNodeFree = *static_cast<CNode**>(pSlot);
    CNode* pNode;
    try {
        pNode = ::new (pSlot) CNode();
    } catch (...) {
        *static_cast<CNode**>(pSlot) = m_pNodeFree; // the slot goes back to the free list
        m_pNodeFree = static_cast<CNode*>(pSlot);
        throw;
    }
    pNode->pPrev = pPrev;
    pNode->pNext = pNext;
    ++m_nCount;
    return pNode;
}

// Destroys a node and puts its slot on the free list. The node must be unlinked already: if it was
// the last one, RemoveAll walks the list from the head and would otherwise reach the destroyed
// node.
template<class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::FreeNode(CNode* pNode)
{
    pNode->~CNode();
    void* pSlot = pNode;
    *static_cast<CNode**>(pSlot) = m_pNodeFree;
    m_pNodeFree = static_cast<CNode*>(pSlot);
    --m_nCount;
    if (m_nCount == 0)
        RemoveAll(); // give all blocks back
}

// Destroys the elements by walking the links, then drops all blocks at once. The free list needs
// no upkeep because its slots lie in those same blocks. Calling this on an empty list is harmless,
// which FreeNode and the destructor depend on.
template<class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAll()
{
    for (CNode* pNode = m_pNodeHead; pNode != nullptr;) {
        CNode* pNext = pNode->pNext;
        pNode->~CNode();
        pNode = pNext;
    }
    m_nCount = 0;
    m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

// Assigns the element while the node is still unlinked. If the assignment throws, FreeNode takes
// the node back and the existing elements and their order are unaffected. AddTail, InsertBefore
// and InsertAfter follow the same pattern.
template<class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddHead(ARG_TYPE newElement)
{
    CNode* pNewNode = NewNode(nullptr, m_pNodeHead);
    try {
        pNewNode->data = newElement;
    } catch (...) {
        FreeNode(pNewNode);
        throw;
    }
    // A list without a head has no tail either, so the first node becomes both.
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    m_pNodeHead = pNewNode;
    return reinterpret_cast<POSITION>(pNewNode);
}

template<class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::AddTail(ARG_TYPE newElement)
{
    CNode* pNewNode = NewNode(m_pNodeTail, nullptr);
    try {
        pNewNode->data = newElement;
    } catch (...) {
        FreeNode(pNewNode);
        throw;
    }
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    m_pNodeTail = pNewNode;
    return reinterpret_cast<POSITION>(pNewNode);
}

// Puts the elements of another list in front, keeping their order; the source is not emptied.
// Going from its tail to its head achieves this: adding A, B before C inserts B, then A, and gives
// A, B, C.
template<class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddHead(CList* pNewList)
{
    if (pNewList == nullptr)
        AfxThrowInvalidArgException();
    // Walk the source backwards for exactly its count: nodes never move, so adding a
    // list to itself doubles it instead of running forever.
    INT_PTR n = pNewList->m_nCount;
    CNode* pNode = pNewList->m_pNodeTail;
    for (INT_PTR i = 0; i < n && pNode; ++i) {
        CNode* pPrev = pNode->pPrev;
        AddHead(pNode->data);
        pNode = pPrev;
    }
}

template<class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::AddTail(CList* pNewList)
{
    if (pNewList == nullptr)
        AfxThrowInvalidArgException();
    // The count is fixed before the loop for the case that the source is this list: A, B becomes
    // A, B, A, B and the walk stops there, although further nodes have meanwhile been linked
    // behind it.
    INT_PTR n = pNewList->m_nCount;
    CNode* pNode = pNewList->m_pNodeHead;
    for (INT_PTR i = 0; i < n && pNode; ++i) {
        CNode* pNext = pNode->pNext; // read before adding: the source may be this list
        AddTail(pNode->data);
        pNode = pNext;
    }
}

template<class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveHead()
{
    CNode* pOldNode = NonEmpty(m_pNodeHead);
    // The value is moved out first because FreeNode destroys the node, and releases its memory too
    // if it was the last one.
    TYPE returnValue(std::move(pOldNode->data));
    m_pNodeHead = pOldNode->pNext;
    if (m_pNodeHead != nullptr)
        m_pNodeHead->pPrev = nullptr;
    else
        m_pNodeTail = nullptr;
    FreeNode(pOldNode);
    return returnValue;
}

template<class TYPE, class ARG_TYPE>
TYPE CList<TYPE, ARG_TYPE>::RemoveTail()
{
    CNode* pOldNode = NonEmpty(m_pNodeTail);
    TYPE returnValue(std::move(pOldNode->data));
    m_pNodeTail = pOldNode->pPrev;
    if (m_pNodeTail != nullptr)
        m_pNodeTail->pNext = nullptr;
    else
        m_pNodeHead = nullptr;
    FreeNode(pOldNode);
    return returnValue;
}

// A null position means the front of the list here, while InsertAfter takes it as the end. The new
// element is linked between the given node and its predecessor, or becomes the head if there is
// none.
template<class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertBefore(POSITION position, ARG_TYPE newElement)
{
    if (position == nullptr)
        return AddHead(newElement);
    CNode* pOldNode = Node(position);
    CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode);
    try {
        pNewNode->data = newElement;
    } catch (...) {
        FreeNode(pNewNode);
        throw;
    }
    if (pOldNode->pPrev != nullptr)
        pOldNode->pPrev->pNext = pNewNode;
    else
        m_pNodeHead = pNewNode;
    pOldNode->pPrev = pNewNode;
    return reinterpret_cast<POSITION>(pNewNode);
}

template<class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::InsertAfter(POSITION position, ARG_TYPE newElement)
{
    if (position == nullptr)
        return AddTail(newElement);
    CNode* pOldNode = Node(position);
    CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext);
    try {
        pNewNode->data = newElement;
    } catch (...) {
        FreeNode(pNewNode);
        throw;
    }
    if (pOldNode->pNext != nullptr)
        pOldNode->pNext->pPrev = pNewNode;
    else
        m_pNodeTail = pNewNode;
    pOldNode->pNext = pNewNode;
    return reinterpret_cast<POSITION>(pNewNode);
}

template<class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::RemoveAt(POSITION position)
{
    CNode* pOldNode = Node(position);
    // The head has no predecessor and the tail no successor, so these ends update the list fields
    // instead of a neighbour. A sole element takes both branches and leaves head and tail null, as
    // FreeNode requires.
    if (pOldNode == m_pNodeHead)
        m_pNodeHead = pOldNode->pNext;
    else
        pOldNode->pPrev->pNext = pOldNode->pNext;
    if (pOldNode == m_pNodeTail)
        m_pNodeTail = pOldNode->pPrev;
    else
        pOldNode->pNext->pPrev = pOldNode->pPrev;
    FreeNode(pOldNode);
}

// Linear search that begins behind startAfter, or at the head if it is null. Passing the last
// result back in therefore finds the next match, and null means there is none left.
template<class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::Find(ARG_TYPE searchValue, POSITION startAfter) const
{
    CNode* pNode = startAfter == nullptr ? m_pNodeHead : Node(startAfter)->pNext;
    for (; pNode != nullptr; pNode = pNode->pNext) {
        if (CompareElements(&pNode->data, &searchValue))
            return reinterpret_cast<POSITION>(pNode);
    }
    return nullptr;
}

// Walks from the head, so the cost rises with the index; index 0 gives the head. An index out of
// range yields null rather than an exception.
template<class TYPE, class ARG_TYPE>
POSITION CList<TYPE, ARG_TYPE>::FindIndex(INT_PTR nIndex) const
{
    if (nIndex < 0 || nIndex >= m_nCount)
        return nullptr;
    CNode* pNode = m_pNodeHead;
    while (nIndex--)
        pNode = pNode->pNext;
    return reinterpret_cast<POSITION>(pNode);
}

template<class TYPE, class ARG_TYPE>
void CList<TYPE, ARG_TYPE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CNode* pNode = m_pNodeHead; pNode != nullptr; pNode = pNode->pNext)
            SerializeElements<TYPE>(ar, &pNode->data, 1);
        return;
    }
    INT_PTR nCount = fwcoll::ReadCheckedCount(ar);
    // Adds to whatever the list already holds; call RemoveAll first to replace the contents.
    // Elements are allocated one by one as they are read, so a count larger than the archive ends
    // in a read error before much memory is taken.
    while (nCount--) {
        TYPE newData[1] = {};
        SerializeElements<TYPE>(ar, newData, 1);
        AddTail(newData[0]);
    }
}

// ---------------------------------------------------------------------------
// CMap
// ---------------------------------------------------------------------------

template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap : public CObject
{
public:
    // Hash table with chained entries. Entries come from blocks and keep their address until they
    // are removed, even when the table is rebuilt, so pairs returned by PLookup outlive later
    // insertions. These typedefs let CTypedPtrMap name the types of its base.
    typedef KEY BASE_KEY;
    typedef ARG_KEY BASE_ARG_KEY;
    typedef VALUE BASE_VALUE;
    typedef ARG_VALUE BASE_ARG_VALUE;

    class CPair
    {
    public:
        // Constant because the entry is filed under the hash of its key; changing the key in place
        // would leave it in a bucket where lookups do not search.
        const KEY key;
        VALUE value;

    protected:
        explicit CPair(ARG_KEY keyval) : key(keyval), value() {}
    };

protected:
    class CAssoc : public CPair
    {
        friend class CMap;
        CAssoc* pNext;
        // Full hash, stored before the modulo. It lets InitHashTable and NextAssoc find the bucket
        // without hashing the key again and spares most key comparisons in a chain.
        UINT nHashValue;

    public:
        explicit CAssoc(ARG_KEY key) : CPair(key), pNext(nullptr), nHashValue(0) {}
    };

public:
    // Allocates nothing; the table of 17 buckets and the first block come with the first
    // insertion. Block sizes below 1 fall back to 10.
    explicit CMap(INT_PTR nBlockSize = 10)
        : m_pHashTable(nullptr), m_nHashTableSize(17), m_nCount(0), m_pFreeList(nullptr),
          m_pBlocks(nullptr), m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
    {
    }
    ~CMap() override { RemoveAll(); }
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // Leaves rValue untouched when the key is missing, and does not create an entry, unlike
    // operator[].
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        UINT nBucket, nHash;
        CAssoc* pAssoc = GetAssocAt(key, nBucket, nHash);
        if (pAssoc == nullptr)
            return FALSE;
        rValue = pAssoc->value;
        return TRUE;
    }
    const CPair* PLookup(ARG_KEY key) const
    {
        UINT nBucket, nHash;
        return GetAssocAt(key, nBucket, nHash);
    }
    CPair* PLookup(ARG_KEY key)
    {
        UINT nBucket, nHash;
        return GetAssocAt(key, nBucket, nHash);
    }

    VALUE& operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    // Returns a marker instead of the first entry, which GetNextAssoc then looks up. An empty map
    // gives null, so a loop testing the position does not start.
    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const;
    const CPair* PGetFirstAssoc() const { return FirstAssoc(); }
    CPair* PGetFirstAssoc() { return FirstAssoc(); }
    // The pair must be an entry of this map, since it is cast to the entry type to reach its chain
    // link and hash.
    const CPair* PGetNextAssoc(const CPair* pAssoc) const { return NextAssoc(static_cast<const CAssoc*>(pAssoc)); }
    CPair* PGetNextAssoc(const CPair* pAssoc) { return NextAssoc(static_cast<const CAssoc*>(pAssoc)); }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    void InitHashTable(UINT nHashSize, BOOL bAllocNow = TRUE);

    void Serialize(CArchive& ar) override;

protected:
    // Array of chain heads, null until the first insertion or a call of InitHashTable, and null
    // again after RemoveAll.
    CAssoc** m_pHashTable;
    // Number of buckets, valid even without a table because it then gives the size to allocate.
    // Insertions do not enlarge it, so chains lengthen with the number of entries unless
    // InitHashTable is called with a larger value.
    UINT m_nHashTableSize;
    INT_PTR m_nCount;
    CAssoc* m_pFreeList;
    CPlex* m_pBlocks;
    INT_PTR m_nBlockSize;

    static_assert(alignof(CAssoc) <= alignof(CPlex), "map entry needs a stricter alignment than the blocks give");

    CAssoc* GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const;
    CAssoc* NewAssoc(ARG_KEY key);
    void FreeAssoc(CAssoc* pAssoc);
    CAssoc* FirstAssoc() const;
    CAssoc* NextAssoc(const CAssoc* pAssoc) const;
    CAssoc** AllocTable(UINT nSize) const
    {
        CAssoc** p = static_cast<CAssoc**>(fwcoll::AllocElements(nSize, sizeof(CAssoc*)));
        // A null head marks an empty bucket, so the table has to be cleared before it can be
        // searched.
        std::memset(static_cast<void*>(p), 0, sizeof(CAssoc*) * nSize);
        return p;
    }
};

// Sets the number of buckets; zero throws. With entries present they are relinked and bAllocNow
// has no effect. On an empty map it decides whether the table is made now or at the first
// insertion.
template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT nHashSize, BOOL bAllocNow)
{
    if (nHashSize == 0)
        AfxThrowInvalidArgException();
    if (m_nCount != 0) {
        // Entries present: move them into the new table rather than losing them.
        CAssoc** pNewTable = AllocTable(nHashSize);
        for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket) {
            for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr;) {
                CAssoc* pNext = pAssoc->pNext;
                // Uses the stored hash: an entry with hash 40 moves from bucket 6 of 17 to bucket
                // 9 of 31. The entries themselves are not copied, but their order of enumeration
                // can change.
                UINT nNewBucket = pAssoc->nHashValue % nHashSize;
                pAssoc->pNext = pNewTable[nNewBucket];
                pNewTable[nNewBucket] = pAssoc;
                pAssoc = pNext;
            }
        }
        fwcoll::FreeElements(m_pHashTable);
        m_pHashTable = pNewTable;
        m_nHashTableSize = nHashSize;
        return;
    }
    CAssoc** pNewTable = bAllocNow ? AllocTable(nHashSize) : nullptr;
    if (m_pHashTable)
        fwcoll::FreeElements(m_pHashTable);
    m_pHashTable = pNewTable;
    m_nHashTableSize = nHashSize;
}

// Finds the entry for a key or returns null. Bucket and hash are set in both cases, even without a
// table, because operator[] uses them to file a new entry.
template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetAssocAt(ARG_KEY key, UINT& nHashBucket, UINT& nHashValue) const
{
    nHashValue = HashKey<ARG_KEY>(key);
    nHashBucket = nHashValue % m_nHashTableSize;
    if (m_pHashTable == nullptr)
        return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nHashBucket]; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
        // The cheap hash comparison comes first; the keys decide, since different keys can share a
        // hash.
        if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key))
            return pAssoc;
    }
    return nullptr;
}

// Builds an entry with a value-initialised value from a free slot. Link and hash are left at zero
// for operator[] to fill in, and the count rises only after the constructor has succeeded.
template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NewAssoc(ARG_KEY key)
{
    if (m_pFreeList == nullptr) {
        CPlex* pNewBlock = CPlex::Create(m_pBlocks, static_cast<UINT_PTR>(m_nBlockSize), sizeof(CAssoc));
        BYTE* pSlots = static_cast<BYTE*>(pNewBlock->data());
        for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
            void* pSlot = pSlots + i * sizeof(CAssoc);
            *static_cast<CAssoc**>(pSlot) = m_pFreeList;
            m_pFreeList = static_cast<CAssoc*>(pSlot);
        }
    }
    void* pSlot = m_pFreeList;
    m_pFreeList = *static_cast<CAssoc**>(pSlot);
    CAssoc* pAssoc;
    try {
        pAssoc = ::new (pSlot) CAssoc(key);
    } catch (...) {
        *static_cast<CAssoc**>(pSlot) = m_pFreeList; // the slot goes back to the free list
        m_pFreeList = static_cast<CAssoc*>(pSlot);
        throw;
    }
    ++m_nCount;
    return pAssoc;
}

// Destroys an entry that has already been taken out of its chain. Removing the last one also frees
// the table, so the caller must not touch the table afterwards.
template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FreeAssoc(CAssoc* pAssoc)
{
    pAssoc->~CAssoc();
    void* pSlot = pAssoc;
    *static_cast<CAssoc**>(pSlot) = m_pFreeList;
    m_pFreeList = static_cast<CAssoc*>(pSlot);
    --m_nCount;
    if (m_nCount == 0)
        RemoveAll(); // give all blocks back
}

// Returns the value for the key and inserts a value-initialised one if it is missing, so even
// reading through it adds entries. Use Lookup or PLookup to test for a key.
template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE& CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key)
{
    UINT nHashBucket, nHashValue;
    CAssoc* pAssoc = GetAssocAt(key, nHashBucket, nHashValue);
    if (pAssoc == nullptr) {
        // Allocated with the unchanged size, so the bucket number worked out by GetAssocAt above
        // still fits.
        if (m_pHashTable == nullptr)
            InitHashTable(m_nHashTableSize);
        pAssoc = NewAssoc(key);
        pAssoc->nHashValue = nHashValue;
        // New entries go to the front of their bucket.
        pAssoc->pNext = m_pHashTable[nHashBucket];
        m_pHashTable[nHashBucket] = pAssoc;
    }
    return pAssoc->value;
}

template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key)
{
    if (m_pHashTable == nullptr)
        return FALSE;
    UINT nHashValue = HashKey<ARG_KEY>(key);
    // Points at the link that leads to the current entry: first the bucket head, then the pNext of
    // the entry before. Unlinking is thus the same assignment in either case.
    CAssoc** ppAssocPrev = &m_pHashTable[nHashValue % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc != nullptr; pAssoc = pAssoc->pNext) {
        if (pAssoc->nHashValue == nHashValue && CompareElements(&pAssoc->key, &key)) {
            *ppAssocPrev = pAssoc->pNext;
            FreeAssoc(pAssoc);
            return TRUE;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return FALSE;
}

// Runs every entry's destructor, then frees the table and the blocks. The bucket count is kept, so
// a size chosen through InitHashTable applies again at the next insertion.
template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll()
{
    if (m_pHashTable != nullptr) {
        for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket) {
            for (CAssoc* pAssoc = m_pHashTable[nBucket]; pAssoc != nullptr;) {
                CAssoc* pNext = pAssoc->pNext;
                pAssoc->~CAssoc();
                pAssoc = pNext;
            }
        }
        fwcoll::FreeElements(m_pHashTable);
        m_pHashTable = nullptr;
    }
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc* CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::FirstAssoc() const
{
    if (m_pHashTable == nullptr || m_nCount == 0)
        return nullptr;
    for (UINT nBucket = 0; nBucket < m_nHashTableSize; ++nBucket) {
        if (m_pHashTable[nBucket] != nullptr)
            return m_pHashTable[nBucket];
    }
    return nullptr;
}

// Follows the chain first and then looks for the next occupied bucket, starting one after the
// entry's own. Enumeration thus goes by bucket, not by order of insertion, and null means the end.
template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc*
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::NextAssoc(const CAssoc* pAssoc) const
{
    if (pAssoc == nullptr)
        AfxThrowInvalidArgException();
    if (pAssoc->pNext != nullptr)
        return pAssoc->pNext;
    for (UINT nBucket = pAssoc->nHashValue % m_nHashTableSize + 1; nBucket < m_nHashTableSize; ++nBucket) {
        if (m_pHashTable[nBucket] != nullptr)
            return m_pHashTable[nBucket];
    }
    return nullptr;
}

template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
{
    CAssoc* pAssocRet = reinterpret_cast<CAssoc*>(rNextPosition);
    if (rNextPosition == BEFORE_START_POSITION)
        pAssocRet = FirstAssoc();
    // Reached with null when the walk is over or the map has no entries; callers should stop as
    // soon as the position becomes null.
    if (pAssocRet == nullptr)
        AfxThrowInvalidArgException();
    // The successor is determined before returning, so the entry just delivered can be removed
    // during the walk. Removing the one that follows would leave the position pointing at a
    // destroyed entry.
    rNextPosition = reinterpret_cast<POSITION>(NextAssoc(pAssocRet));
    rKey = pAssocRet->key;
    rValue = pAssocRet->value;
}

template<class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(m_nCount));
        for (CAssoc* pAssoc = FirstAssoc(); pAssoc != nullptr; pAssoc = NextAssoc(pAssoc)) {
            SerializeElements<KEY>(ar, const_cast<KEY*>(&pAssoc->key), 1);
            SerializeElements<VALUE>(ar, &pAssoc->value, 1);
        }
        return;
    }
    INT_PTR nCount = fwcoll::ReadCheckedCount(ar);
    // Loading merges into the present contents: a key that already exists gets the loaded value,
    // other entries stay. The stored order does not matter, because SetAt files each key by its
    // hash.
    while (nCount--) {
        KEY newKey[1] = {};
        VALUE newValue[1] = {};
        SerializeElements<KEY>(ar, newKey, 1);
        SerializeElements<VALUE>(ar, newValue, 1);
        SetAt(newKey[0], newValue[0]);
    }
}

// ---------------------------------------------------------------------------
// Ready-made collections
// ---------------------------------------------------------------------------

class CByteArray : public CArray<BYTE, BYTE>
{
    // Elements are passed by value and stored bytewise, so after the count the archive holds one
    // byte for each element.
    DECLARE_SERIAL(CByteArray)
public:
    CByteArray() {}
};

class CWordArray : public CArray<WORD, WORD>
{
    // Stored as raw memory, which means the archive carries the byte order of the machine; the
    // same holds for CDWordArray.
    DECLARE_SERIAL(CWordArray)
public:
    CWordArray() {}
};

class CDWordArray : public CArray<DWORD, DWORD>
{
    DECLARE_SERIAL(CDWordArray)
public:
    CDWordArray() {}
};

class CUIntArray : public CArray<UINT, UINT>
{
    DECLARE_DYNAMIC(CUIntArray)
public:
    CUIntArray() {}
};

class CPtrArray : public CArray<void*, void*>
{
    // Addresses count as plain data, so Serialize would write the pointer values, which mean
    // nothing in another process. This class and the other void* collections are declared dynamic,
    // not serial.
    DECLARE_DYNAMIC(CPtrArray)
public:
    CPtrArray() {}
};

class CObArray : public CArray<CObject*, CObject*>
{
    // Holds pointers only: removing elements or destroying the array does not delete the objects.
    // Serialize, however, stores the objects themselves and creates new ones on loading, which the
    // caller then has to delete.
    DECLARE_SERIAL(CObArray)
public:
    CObArray() {}
};

class CStringArray : public CArray<CString, LPCTSTR>
{
    // Elements are CString but arguments are LPCTSTR, so plain literals can be added without first
    // building a CString.
    DECLARE_SERIAL(CStringArray)
public:
    CStringArray() {}
    using CArray<CString, LPCTSTR>::Add;
    using CArray<CString, LPCTSTR>::SetAt;
    using CArray<CString, LPCTSTR>::SetAtGrow;
    using CArray<CString, LPCTSTR>::InsertAt;
    // Declaring an overload here would hide the inherited ones, hence the using declarations
    // above. The pointer passed on may belong to a string in this very array; SetAtGrow copies it
    // before the block moves.
    INT_PTR Add(const CString& newElement) { return CArray<CString, LPCTSTR>::Add(static_cast<LPCTSTR>(newElement)); }
    void SetAt(INT_PTR nIndex, const CString& newElement) { CArray<CString, LPCTSTR>::SetAt(nIndex, static_cast<LPCTSTR>(newElement)); }
    void SetAtGrow(INT_PTR nIndex, const CString& newElement) { CArray<CString, LPCTSTR>::SetAtGrow(nIndex, static_cast<LPCTSTR>(newElement)); }
    void InsertAt(INT_PTR nIndex, const CString& newElement, INT_PTR nCount = 1)
    {
        CArray<CString, LPCTSTR>::InsertAt(nIndex, static_cast<LPCTSTR>(newElement), nCount);
    }
};

class CPtrList : public CList<void*, void*>
{
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : CList<void*, void*>(nBlockSize) {}
};

class CObList : public CList<CObject*, CObject*>
{
    // Like CObArray it does not own its objects: RemoveAll drops the pointers and leaves the
    // objects alive.
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(INT_PTR nBlockSize = 10) : CList<CObject*, CObject*>(nBlockSize) {}
};

class CStringList : public CList<CString, LPCTSTR>
{
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(INT_PTR nBlockSize = 10) : CList<CString, LPCTSTR>(nBlockSize) {}
    using CList<CString, LPCTSTR>::AddHead;
    using CList<CString, LPCTSTR>::AddTail;
    // The cast selects the inherited element version, which copies the text into the new node.
    POSITION AddHead(const CString& newElement) { return CList<CString, LPCTSTR>::AddHead(static_cast<LPCTSTR>(newElement)); }
    POSITION AddTail(const CString& newElement) { return CList<CString, LPCTSTR>::AddTail(static_cast<LPCTSTR>(newElement)); }
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*>
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(INT_PTR nBlockSize = 10) : CMap<void*, void*, void*, void*>(nBlockSize) {}
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD>
{
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(INT_PTR nBlockSize = 10) : CMap<void*, void*, WORD, WORD>(nBlockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*>
{
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(INT_PTR nBlockSize = 10) : CMap<WORD, WORD, void*, void*>(nBlockSize) {}
};

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*>
{
    // Keys are looked up by LPCTSTR but kept as CString, so the map has its own copy of each key
    // and the caller's buffer may go away.
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(INT_PTR nBlockSize = 10) : CMap<CString, LPCTSTR, void*, void*>(nBlockSize) {}
};

class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR>
{
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(INT_PTR nBlockSize = 10) : CMap<CString, LPCTSTR, CString, LPCTSTR>(nBlockSize) {}
};

class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*>
{
    // The map owns its key strings but not the objects: RemoveKey and RemoveAll leave them to the
    // caller, and overwriting a value does not delete the former object.
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(INT_PTR nBlockSize = 10) : CMap<CString, LPCTSTR, CObject*, CObject*>(nBlockSize) {}
};

// ---------------------------------------------------------------------------
// Typed pointer wrappers over the pointer and object collections
// ---------------------------------------------------------------------------

template<class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS
{
public:
    // These members hide the base versions and add only casts; storage and checks remain in
    // BASE_CLASS. They are not virtual, so a call through a reference to the base works with the
    // untyped pointers.
    TYPE GetAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::GetAt(nIndex); }
    // The cast reinterprets the stored pointer in place, without adjusting it. TYPE must therefore
    // be a pointer type whose value equals the base pointer, which rules out classes where CObject
    // is not at the start of the object.
    TYPE& ElementAt(INT_PTR nIndex) { return (TYPE&)BASE_CLASS::ElementAt(nIndex); }
    TYPE ElementAt(INT_PTR nIndex) const { return (TYPE)BASE_CLASS::ElementAt(nIndex); }
    void SetAt(INT_PTR nIndex, TYPE ptr) { BASE_CLASS::SetAt(nIndex, ptr); }
    void SetAtGrow(INT_PTR nIndex, TYPE newElement) { BASE_CLASS::SetAtGrow(nIndex, newElement); }
    INT_PTR Add(TYPE newElement) { return BASE_CLASS::Add(newElement); }
    INT_PTR Append(const CTypedPtrArray& src) { return BASE_CLASS::Append(src); }
    void Copy(const CTypedPtrArray& src) { BASE_CLASS::Copy(src); }
    void InsertAt(INT_PTR nIndex, TYPE newElement, INT_PTR nCount = 1) { BASE_CLASS::InsertAt(nIndex, newElement, nCount); }
    void InsertAt(INT_PTR nStartIndex, CTypedPtrArray* pNewArray)
    {
        // The pointer to const leaves only the array overload. A non-const array pointer could
        // also convert to void* or, as arrays are CObjects themselves, to CObject*, the argument
        // of the single-element form.
        BASE_CLASS::InsertAt(nStartIndex, static_cast<const BASE_CLASS*>(pNewArray));
    }
    TYPE operator[](INT_PTR nIndex) const { return (TYPE)BASE_CLASS::operator[](nIndex); }
    TYPE& operator[](INT_PTR nIndex) { return (TYPE&)BASE_CLASS::operator[](nIndex); }
    const TYPE* GetData() const { return (const TYPE*)BASE_CLASS::GetData(); }
    TYPE* GetData() { return (TYPE*)BASE_CLASS::GetData(); }
};

template<class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS
{
public:
    explicit CTypedPtrList(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    // References returned here alias the node's own pointer, so assigning through them changes the
    // list. The const versions return the pointer by value.
    TYPE& GetHead() { return (TYPE&)BASE_CLASS::GetHead(); }
    TYPE GetHead() const { return (TYPE)BASE_CLASS::GetHead(); }
    TYPE& GetTail() { return (TYPE&)BASE_CLASS::GetTail(); }
    TYPE GetTail() const { return (TYPE)BASE_CLASS::GetTail(); }
    TYPE RemoveHead() { return (TYPE)BASE_CLASS::RemoveHead(); }
    TYPE RemoveTail() { return (TYPE)BASE_CLASS::RemoveTail(); }
    TYPE& GetNext(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetNext(rPosition); }
    TYPE GetNext(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetNext(rPosition); }
    TYPE& GetPrev(POSITION& rPosition) { return (TYPE&)BASE_CLASS::GetPrev(rPosition); }
    TYPE GetPrev(POSITION& rPosition) const { return (TYPE)BASE_CLASS::GetPrev(rPosition); }
    TYPE& GetAt(POSITION position) { return (TYPE&)BASE_CLASS::GetAt(position); }
    TYPE GetAt(POSITION position) const { return (TYPE)BASE_CLASS::GetAt(position); }
    void SetAt(POSITION pos, TYPE newElement) { BASE_CLASS::SetAt(pos, newElement); }
    POSITION AddHead(TYPE newElement) { return BASE_CLASS::AddHead(newElement); }
    POSITION AddTail(TYPE newElement) { return BASE_CLASS::AddTail(newElement); }
    // Resolves to the list version of the base, because the conversion to CList* ranks above the
    // one to void* or CObject*.
    void AddHead(CTypedPtrList* pNewList) { BASE_CLASS::AddHead(pNewList); }
    void AddTail(CTypedPtrList* pNewList) { BASE_CLASS::AddTail(pNewList); }
};

template<class BASE_CLASS, class KEY, class VALUE>
class CTypedPtrMap : public BASE_CLASS
{
public:
    explicit CTypedPtrMap(INT_PTR nBlockSize = 10) : BASE_CLASS(nBlockSize) {}

    BOOL Lookup(typename BASE_CLASS::BASE_ARG_KEY key, VALUE& rValue) const
    {
        // The base needs a reference to its own value type, so the result goes through a local and
        // is cast afterwards. On a miss rValue keeps its former content.
        typename BASE_CLASS::BASE_VALUE v;
        if (!BASE_CLASS::Lookup(key, v))
            return FALSE;
        rValue = (VALUE)v;
        return TRUE;
    }
    // Inserts a missing key like the base does. VALUE must have the same size and representation
    // as the stored value, since the reference is reinterpreted rather than converted.
    VALUE& operator[](typename BASE_CLASS::BASE_ARG_KEY key) { return (VALUE&)BASE_CLASS::operator[](key); }
    void SetAt(KEY key, VALUE newValue) { BASE_CLASS::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return BASE_CLASS::RemoveKey(key); }
    void GetNextAssoc(POSITION& rPosition, KEY& rKey, VALUE& rValue) const
    {
        // The key is copied into a local first. For maps with string keys KEY should be CString,
        // because a bare character pointer taken from this local would not outlive the call.
        typename BASE_CLASS::BASE_KEY k;
        typename BASE_CLASS::BASE_VALUE v;
        BASE_CLASS::GetNextAssoc(rPosition, k, v);
        rKey = (KEY)k;
        rValue = (VALUE)v;
    }
};
