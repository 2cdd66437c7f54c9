// Collections: block allocation, hashing, archive helpers and the class records of the
// ready-made collections.
#include <framework/collections.h>

#include <climits>
#include <cstdlib>

// Supplies raw memory, hash values and checked archive reads for collections. Create puts each new
// block at the head of a chain, with room for nMax elements behind the CPlex header, and
// FreeDataChain releases the chain from the block it is called on. No constructors or destructors
// of elements run here, so that is left to the caller. Failures are reported by exception, not by
// a null result.
CPlex* CPlex::Create(CPlex*& pHead, UINT_PTR nMax, UINT_PTR cbElement)
{
    // Dividing the limit avoids the overflow that multiplying nMax by cbElement could cause before
    // the test.
    if (nMax == 0 || cbElement == 0 || nMax > (SIZE_MAX - sizeof(CPlex)) / cbElement)
        AfxThrowMemoryException();
    void* pMem = ::operator new(sizeof(CPlex) + nMax * cbElement, std::nothrow);
    if (pMem == nullptr)
        AfxThrowMemoryException();
    CPlex* p = static_cast<CPlex*>(pMem);
    p->pNext = pHead;
    pHead = p;
    return p;
}

void CPlex::FreeDataChain()
{
    CPlex* p = this;
    while (p != nullptr) {
        // The link lies inside the block, so it must be read before the block is freed.
        CPlex* pNext = p->pNext;
        ::operator delete(static_cast<void*>(p));
        p = pNext;
    }
}

namespace fwcoll {

void* AllocElements(UINT_PTR nCount, UINT_PTR cbElement)
{
    // A count of zero still yields a valid pointer that FreeElements can release.
    if (nCount == 0)
        nCount = 1;
    if (cbElement == 0 || nCount > static_cast<UINT_PTR>(INTPTR_MAX) / cbElement)
        AfxThrowMemoryException();
    void* p = ::operator new(nCount * cbElement, std::nothrow);
    if (p == nullptr)
        AfxThrowMemoryException();
    return p;
}

void FreeElements(void* p)
{
    ::operator delete(p);
}

void ReadExact(CArchive& ar, void* p, UINT_PTR cb)
{
    BYTE* pb = static_cast<BYTE*>(p);
    while (cb > 0) {
        // Read takes a UINT, so large sizes go in pieces: 0x18000000 bytes become 0x10000000 and
        // then 0x08000000. A short piece throws, leaving the buffer partly filled.
        UINT nNow = cb > 0x10000000u ? 0x10000000u : static_cast<UINT>(cb);
        UINT nRead = ar.Read(pb, nNow);
        if (nRead != nNow)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        pb += nRead;
        cb -= nRead;
    }
}

INT_PTR ReadCheckedCount(CArchive& ar)
{
    DWORD_PTR n = ar.ReadCount();
    // A larger count would turn negative in the signed result.
    if (n > static_cast<DWORD_PTR>(INTPTR_MAX))
        AfxThrowArchiveException(CArchiveException::genericException);
    return static_cast<INT_PTR>(n);
}

// Multiplies by 33 and adds the next byte, wrapping on overflow: "AB" gives 65 * 33 + 66 = 2211.
// Null and the empty string both give 0.
UINT HashString(const char* psz)
{
    UINT nHash = 0;
    if (psz == nullptr)
        return 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(psz); *p; ++p)
        nHash = (nHash << 5) + nHash + *p;
    return nHash;
}

UINT HashInteger(DWORD_PTR v)
{
    // One step of the minimal standard generator (16807 * x mod 2^31-1), computed
    // without overflow by Schrage's method.
    long x = static_cast<long>(v);
    // For x = 127774 both quotient and remainder are 1, so r = 16807 - 2836 = 13971. For 127773 r
    // is -2836, and adding the modulus gives 2147480811.
    ldiv_t q = ldiv(x, 127773L);
    long r = 16807L * q.rem - 2836L * q.quot;
    if (r < 0)
        r += 2147483647L;
    return static_cast<UINT>(r);
}

} // namespace fwcoll

IMPLEMENT_SERIAL(CByteArray, CObject, 0)
IMPLEMENT_SERIAL(CWordArray, CObject, 0)
IMPLEMENT_SERIAL(CDWordArray, CObject, 0)
IMPLEMENT_DYNAMIC(CUIntArray, CObject)
IMPLEMENT_DYNAMIC(CPtrArray, CObject)
IMPLEMENT_SERIAL(CObArray, CObject, 0)
IMPLEMENT_SERIAL(CStringArray, CObject, 0)
IMPLEMENT_DYNAMIC(CPtrList, CObject)
IMPLEMENT_SERIAL(CObList, CObject, 0)
IMPLEMENT_SERIAL(CStringList, CObject, 0)
IMPLEMENT_DYNAMIC(CMapPtrToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapPtrToWord, CObject)
IMPLEMENT_DYNAMIC(CMapWordToPtr, CObject)
IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)
IMPLEMENT_SERIAL(CMapStringToString, CObject, 0)
IMPLEMENT_SERIAL(CMapStringToOb, CObject, 0)
