/*
 * Implements a grid cell whose value is a VARIANT held in the cell itself. Values enter by typed
 * assignment, by copy, by text or from an archive, and text is converted in one locale, so what a
 * cell shows can be typed back. Stepping runs from the enabled queries to a range test and from
 * the step calls to the arithmetic, with hooks asked first at both points; the arithmetic relies
 * on the range test having been made. Extended style 0x80 marks a cell without a value, so code
 * that stores a value must clear it.
 */
#include "CExtGridCellVariant.h"
#include "CExtGridCellPopupChoice.h"

#include "CExtGridWnd.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <climits>
#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellVariant, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace
{
// Strips VT_BYREF (0x4000) and VT_ARRAY (0x2000) from a type: VT_BYREF | VT_I4, 0x4003, becomes
// VT_I4, 3.
const VARTYPE kBaseTypeMask = 0x9FFF;

// A multibyte text as a BSTR (thread's ANSI code page); null for a null text or no memory.
BSTR VariantCellBstrFrom(LPCSTR lpszText, bool* pbFailed)
{
    *pbFailed = false;
    // A null text is not a failure: the result is null but the flag stays false, so callers must
    // test the flag and not the pointer.
    if (lpszText == nullptr)
        return nullptr;
    const size_t nLen = strlen(lpszText);
    // Keeps the length well inside an int, which the conversion calls below take.
    if (nLen >= 0x3FFFFFFF)
    {
        *pbFailed = true;
        return nullptr;
    }
    // The length is passed without the terminator, so the count leaves it out too. Empty text
    // gives 0 here and ends as an allocated BSTR of length 0, not as null.
    const int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, lpszText, (int)nLen, nullptr, 0);
    BSTR bstr = ::SysAllocStringLen(nullptr, (UINT)(nChars > 0 ? nChars : 0));
    if (bstr == nullptr)
    {
        *pbFailed = true;
        return nullptr;
    }
    if (nChars > 0)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, lpszText, (int)nLen, bstr, nChars);
    bstr[nChars > 0 ? nChars : 0] = L'\0';
    return bstr;
}

CString VariantCellTextFromBstr(BSTR bstr)
{
    CString str;
    if (bstr == nullptr)
        return str;
    // The length is the BSTR's own, so characters after an embedded null are converted as well.
    // Null and zero-length strings both give empty text.
    const int nLen = (int)::SysStringLen(bstr);
    if (nLen == 0)
        return str;
    const int nBytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, bstr, nLen, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
        return str;
    LPSTR p = str.GetBuffer(nBytes);
    ::WideCharToMultiByte(CP_THREAD_ACP, 0, bstr, nLen, p, nBytes, nullptr, nullptr);
    // The explicit length is needed because the conversion above wrote no terminator.
    str.ReleaseBuffer(nBytes);
    return str;
}

bool VariantCellIsBlankConvertTarget(VARTYPE vt)
{
    switch (vt)
    {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_ERROR:
    case VT_HRESULT:
        return true;
    default:
        // VT_I1 to VT_UINT is 16 to 23, the remaining integer types. Dates, booleans and decimals
        // are not in the set, so blank text is left to the normal conversion for them.
        return vt >= VT_I1 && vt <= VT_UINT;
    }
}

bool VariantCellIsNaN(const VARIANT* p)
{
    // Follows references to other VARIANTs down to the one that holds the data, since a NaN may
    // sit behind several of them.
    while (p != nullptr && p->vt == (VT_BYREF | VT_VARIANT))
        p = p->pvarVal;
    if (p == nullptr)
        return false;
    switch (p->vt)
    {
    case VT_R4:
        return std::isnan(p->fltVal);
    case VT_R8:
        return std::isnan(p->dblVal);
    case VT_DATE:
        return std::isnan(p->date);
    case VT_DATE | VT_BYREF:
        return p->pdate != nullptr && std::isnan(*p->pdate);
    case VT_R4 | VT_BYREF:
        return p->pfltVal != nullptr && std::isnan(*p->pfltVal);
    case VT_R8 | VT_BYREF:
        return p->pdblVal != nullptr && std::isnan(*p->pdblVal);
    default:
        return false;
    }
}

// The value a stepping operation works on: VT_VARIANT references followed, arrays refused;
// by-reference values through their pointer. Null when nothing can be stepped.
void* VariantCellStepTarget(const VARIANT* pVariant, VARTYPE* pvtBase)
{
    if (pVariant == nullptr)
        return nullptr;
    if ((pVariant->vt & ~VT_BYREF) == VT_VARIANT)
    {
        // A VT_VARIANT is usable just as a reference. One that points at itself is refused, as the
        // recursion would not end.
        const VARIANT* pInner = (pVariant->vt & VT_BYREF) != 0 ? pVariant->pvarVal : nullptr;
        if (pInner == nullptr || pInner == pVariant)
            return nullptr;
        return VariantCellStepTarget(pInner, pvtBase);
    }
    if ((pVariant->vt & VT_ARRAY) != 0)
        return nullptr;
    *pvtBase = pVariant->vt & kBaseTypeMask;
    // This pointer may itself be null; callers treat that the same as a value that cannot be
    // stepped.
    if ((pVariant->vt & VT_BYREF) != 0)
        return pVariant->byref;
    // A DECIMAL fills the whole VARIANT; its first word (the reserved one) is the type.
    if (*pvtBase == VT_DECIMAL)
        return const_cast<DECIMAL*>(&pVariant->decVal);
    // The members of the union start at the same address, so this serves for each scalar type; the
    // caller casts it according to the base type.
    return const_cast<BYTE*>(&pVariant->bVal);
}
} // namespace

LCID CExtGridCellVariant::TextLocaleGet()
{
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    // The resource manager's language is used when a custom one is allowed, otherwise the user's
    // own settings. The conversions between text and value in this code take their locale from
    // here, so that CheckTextInput and TextSet agree on the same text.
    if (pManager != nullptr && pManager->IsCustomLangAllowed())
        return MAKELCID(pManager->GetLangIdDesired(), SORT_DEFAULT);
    return LOCALE_USER_DEFAULT;
}

CExtGridCellVariant::CExtGridCellVariant(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider)
{
    InitValue();
}

CExtGridCellVariant::CExtGridCellVariant(const VARIANT* pSource, CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider)
{
    // The value must be a valid empty VARIANT before AssignVariant runs, because that begins by
    // clearing whatever is there.
    InitValue();
    AssignVariant(pSource, true);
}

CExtGridCellVariant::~CExtGridCellVariant() { ClearValue(true); }

CExtGridCell* CExtGridCellVariant::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

// Sets the type to VT_EMPTY without releasing anything, so a value that owns memory has to go
// through ClearValue first.
void CExtGridCellVariant::InitValue() { ::VariantInit(ValuePtr()); }

// Releases the value. After a failure the VARIANT is initialised anew, so the cell is usable
// either way: empty, or with bSetError a VT_ERROR holding the failure code. The 0x80 style is left
// to the caller.
bool CExtGridCellVariant::ClearValue(bool bSetError)
{
    const HRESULT hr = ExtVariantClear(ValuePtr());
    if (SUCCEEDED(hr))
    {
        vt = VT_EMPTY;
        return true;
    }
    ::VariantInit(ValuePtr());
    if (bSetError)
    {
        vt = VT_ERROR;
        scode = hr;
    }
    return false;
}

void CExtGridCellVariant::AssignInt32(LONG nValue, VARTYPE vtNew)
{
    // Assigned numbers are held by the cell itself. With the flag stripped, a cell that now holds
    // a reference differs in type and is cleared, so the number is not written over its pointer.
    vtNew &= ~VT_BYREF;
    if (vtNew != vt)
    {
        ClearValue(true);
        vt = vtNew;
    }
    // The payload is cleared to its full eight bytes first, so nothing of an earlier, wider value
    // remains behind the four bytes copied. The bits are copied without conversion: vtNew should
    // be an integer type that fits in 32 bits.
    std::memset(&bVal, 0, 8);
    std::memcpy(&bVal, &nValue, 4);
    // The cell now has a value, so the mark for an empty cell goes.
    ModifyStyleEx(0, 0x80);
}

void CExtGridCellVariant::AssignUInt32(ULONG nValue) { AssignInt32((LONG)nValue, VT_UI4); }

void CExtGridCellVariant::AssignInt64(LONGLONG nValue, VARTYPE vtNew)
{
    vtNew &= ~VT_BYREF;
    if (vtNew != vt)
    {
        ClearValue(true);
        vt = vtNew;
    }
    // The eight bytes are taken as they are. For VT_CY, which counts ten-thousandths, 25000 would
    // therefore mean 2.5.
    std::memcpy(&bVal, &nValue, 8);
    ModifyStyleEx(0, 0x80);
}

void CExtGridCellVariant::AssignBool(bool bValue)
{
    if (vt != VT_BOOL)
    {
        ClearValue(true);
        vt = VT_BOOL;
    }
    boolVal = bValue ? VARIANT_TRUE : VARIANT_FALSE;
    ModifyStyleEx(0, 0x80);
}

bool CExtGridCellVariant::AssignVariant(const VARIANT* pSource, bool bSetError)
{
    // Assigning the cell's own value must stop here, since the clearing below would destroy the
    // source before it is copied.
    if (pSource == ValuePtr())
        return true;
    ClearValue(false);
    // A null source leaves the cell with VT_EMPTY and reports false; the 0x80 style is not touched
    // on this path.
    if (pSource == nullptr)
        return false;
    const HRESULT hr = ExtVariantCopy(ValuePtr(), pSource);
    if (SUCCEEDED(hr))
    {
        ModifyStyleEx(0, 0x80);
        return true;
    }
    ::VariantInit(ValuePtr());
    // The caller chooses how a failed copy shows: as a VT_ERROR with the code, or as no value. The
    // return is false in both cases.
    if (bSetError)
    {
        vt = VT_ERROR;
        scode = hr;
    }
    return false;
}

bool CExtGridCellVariant::AssignString(LPCSTR lpszText)
{
    // The old value is gone before the conversion is tried, so running out of memory leaves
    // VT_ERROR and not the former text.
    ClearValue(true);
    bool bFailed = false;
    BSTR bstr = VariantCellBstrFrom(lpszText, &bFailed);
    if (bFailed)
    {
        ::VariantInit(ValuePtr());
        vt = VT_ERROR;
        scode = E_OUTOFMEMORY;
        return false;
    }
    vt = VT_BSTR;
    // Ownership of the BSTR passes to the cell. A null text is stored as a null BSTR, which counts
    // as an empty string, and the type is still VT_BSTR.
    bstrVal = bstr;
    ModifyStyleEx(0, 0x80);
    return true;
}

// Text is read (and written) in the locale the cells show their values in.
bool CExtGridCellVariant::AssignChangeType(VARTYPE vtTarget, const VARIANT* pSource, bool bSetError)
{
    HRESULT hr;
    // Without a source the cell's own value is converted in place; with one, the source is
    // converted and replaces the value.
    if (pSource == nullptr)
    {
        // Blank text converts to zero instead of failing.
        if (VariantCellIsBlankConvertTarget(vtTarget))
        {
            BSTR bstr = nullptr;
            if (vt == VT_BSTR)
                bstr = bstrVal;
            else if (vt == (VT_BSTR | VT_BYREF) && pbstrVal != nullptr)
                bstr = *pbstrVal;
            if (bstr != nullptr)
            {
                CString str = VariantCellTextFromBstr(bstr);
                str.Trim(" \r\n\t");
                if (str.IsEmpty())
                {
                    ClearValue(true);
                    // The text becomes a VT_I4 zero, which the conversion below turns into the
                    // target type: "  " with target VT_R8 ends as 0.0.
                    vt = VT_I4;
                    lVal = 0;
                }
            }
        }
        hr = ::VariantChangeTypeEx(ValuePtr(), ValuePtr(), TextLocaleGet(), 0, vtTarget);
    }
    else
    {
        // Converting into a temporary keeps the cell's value intact until success is known.
        VARIANT result;
        ::VariantInit(&result);
        hr = ::VariantChangeTypeEx(&result, const_cast<VARIANT*>(pSource), TextLocaleGet(), 0, vtTarget);
        if (SUCCEEDED(hr))
        {
            ClearValue(true);
            // The bytes are moved, and with them any memory they own; result must not be cleared
            // afterwards.
            std::memcpy(ValuePtr(), &result, sizeof(VARIANT));
        }
    }
    if (SUCCEEDED(hr))
        return true;
    // Without bSetError a failed conversion from a source leaves the old value in place; with it,
    // the value is replaced by the error code.
    if (bSetError)
    {
        ClearValue(false);
        vt = VT_ERROR;
        scode = hr;
    }
    return false;
}

int CExtGridCellVariant::ValueCompare(const VARIANT* pOther, LCID lcid, ULONG dwFlags) const
{
    return ExtVariantCompare(ValuePtr(), pOther, lcid, dwFlags);
}

// True when the value's stored form reads back: it is written to memory and read from there
// first. Values of a fixed size and no value always do.
static bool VariantCellStoredFormReadsBack(VARIANT* pValue)
{
    if (pValue->vt == VT_EMPTY || pValue->vt == VT_I1 || pValue->vt == VT_UI1 || pValue->vt == VT_I2 ||
        pValue->vt == VT_UI2 || pValue->vt == VT_BOOL || pValue->vt == VT_I4 || pValue->vt == VT_R4 ||
        pValue->vt == VT_ERROR || pValue->vt == VT_UI4 || pValue->vt == VT_INT || pValue->vt == VT_UINT ||
        pValue->vt == VT_R8 || pValue->vt == VT_CY || pValue->vt == VT_DATE || pValue->vt == VT_I8 ||
        pValue->vt == VT_UI8)
        return true;
    IStream* pStream = nullptr;
    // TRUE makes the stream free its memory on the final Release, so there is no handle to release
    // here.
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, &pStream)) || pStream == nullptr)
        return false;
    bool bReadsBack = false;
    if (SUCCEEDED(ExtVariantStreamExchange(pValue, pStream, true)))
    {
        LARGE_INTEGER zero;
        zero.QuadPart = 0;
        VARIANT probe;
        ::VariantInit(&probe);
        // The stream stands at its end after writing and must go back to the start before the
        // trial read. The probe is a separate VARIANT, so the cell's value is not overwritten.
        bReadsBack = SUCCEEDED(pStream->Seek(zero, STREAM_SEEK_SET, nullptr)) &&
                     SUCCEEDED(ExtVariantStreamExchange(&probe, pStream, false));
        ExtVariantClear(&probe);
    }
    pStream->Release();
    return bReadsBack;
}

void CExtGridCellVariant::Serialize(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    // The trial comes before anything of the value is written, because bytes already in the
    // archive could not be taken back.
    if (ar.IsStoring() && !VariantCellStoredFormReadsBack(ValuePtr()))
    {
        // A value whose form could not be read again (a reference, an object that cannot be
        // saved, VT_NULL, ...) is stored as no value, so that the document still opens.
        VARIANT none;
        ::VariantInit(&none);
        ExtVariantSerialize(&none, ar);
        return;
    }
    const HRESULT hr = ExtVariantSerialize(ValuePtr(), ar);
    if (ar.IsLoading() && FAILED(hr))
    {
        // What the value was meant to be cannot be told: nothing, and the reader hears of it.
        ClearValue(false);
        ::VariantInit(ValuePtr());
        ModifyStyleEx(0x80, 0);
        const ULONGLONG nLeft = ar.GetBytesLeft();
        // The cause is judged by what remains: no bytes left means the file was cut short,
        // otherwise its contents could not be understood.
        AfxThrowArchiveException(nLeft == 0 ? CArchiveException::endOfFile : CArchiveException::badIndex,
                                 ar.m_strFileName);
    }
}

// Empties the cell but keeps a number's type, so that later text is still converted to it: a VT_I4
// of 42 becomes a VT_I4 of 0. Text, arrays, objects and other types have no such zero and become
// VT_EMPTY.
void CExtGridCellVariant::Empty()
{
    VARTYPE vtBase = VT_EMPTY;
    // For a reference this is the variable referred to, so the zero is written there and its owner
    // sees it. Arrays get null and end in ClearValue.
    void* pData = ((vt & VT_ARRAY) == 0) ? ((vt & VT_BYREF) != 0 ? byref : (void*)&bVal) : nullptr;
    vtBase = vt & kBaseTypeMask;
    size_t nBytes = 0;
    switch (vtBase)
    {
    case VT_I1:
    case VT_UI1:
        nBytes = 1;
        break;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        nBytes = 2;
        break;
    case VT_I4:
    case VT_R4:
    case VT_ERROR:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        nBytes = 4;
        break;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_UI8:
        nBytes = 8;
        break;
    case VT_DECIMAL:
        if (pData != nullptr)
        {
            // The mantissa, the scale and the sign; the type word stays.
            DECIMAL* pDec = (vt & VT_BYREF) != 0 ? pdecVal : &decVal;
            pDec->scale = 0;
            pDec->sign = 0;
            pDec->Hi32 = 0;
            pDec->Lo64 = 0;
        }
        break;
    default:
        break;
    }
    // Three outcomes: a known size with an address is zeroed, a decimal with an address was
    // already handled in the switch, and whatever is left is cleared with its type.
    if (nBytes != 0 && pData != nullptr)
        std::memset(pData, 0, nBytes);
    else if (vtBase != VT_DECIMAL || pData == nullptr)
        ClearValue(true);
    CExtGridCellEx::Empty();
}

// Unlike Empty, this drops the type as well, for numbers too.
void CExtGridCellVariant::Reset()
{
    CExtGridCellEx::Reset();
    ClearValue(true);
}

void CExtGridCellVariant::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    // Read after the base class has assigned and before the value is stored, because AssignVariant
    // and AssignString clear this bit. It is put back at the end.
    const bool bWasEmpty = (GetStyleEx() & 0x80) != 0;
    if (const auto* pOther = dynamic_cast<const CExtGridCellVariant*>(&other))
        AssignVariant(pOther->ValuePtr(), true);
    else
    {
        // A cell of another kind has no VARIANT to copy, so its text is taken over as a VT_BSTR.
        // With empty text the value stays VT_EMPTY.
        InitDefaults();
        ClearValue(true);
        InitValue();
        CString strText;
        if (LPCSTR p = other.TextBufferGet())
            strText = p;
        else
            other.TextGet(strText);
        if (!strText.IsEmpty())
            AssignString(strText);
    }
    if (bWasEmpty)
        ModifyStyleEx(0x80, 0);
}

int CExtGridCellVariant::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (const auto* pOther = dynamic_cast<const CExtGridCellVariant*>(&other))
    {
        // A value that is no number (NaN) is unordered to the VARIANT comparison, which calls it
        // less either way round: two of them are equal here and one sorts before any number, so
        // that a cell equals itself and reversed comparisons give reversed answers.
        const bool bNaN = VariantCellIsNaN(ValuePtr()), bOtherNaN = VariantCellIsNaN(pOther->ValuePtr());
        if (bNaN || bOtherNaN)
        {
            // A NaN against 5 gives -1, and 5 against the NaN gives 1.
            if (bNaN != bOtherNaN)
                return bNaN ? -1 : 1;
            return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
        }
        // The value decides first; the base class's comparison with the style masks is consulted
        // when the values are equal.
        const int n = ValueCompare(pOther->ValuePtr(), LOCALE_USER_DEFAULT, 0);
        if (n != 0)
            return n;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellVariant::TextGet(CString& strText) const { VariantTextGet(strText, nullptr); }

void CExtGridCellVariant::TextSet(LPCSTR lpszText, bool bAllowChangeDataType)
{
    // With a change of type allowed the text is stored as it is and the cell becomes a VT_BSTR.
    // Otherwise the text must convert to the present type, and text that does not leaves the old
    // value without any report.
    if (bAllowChangeDataType)
    {
        ClearValue(true);
        AssignString(lpszText);
        return;
    }
    if (lpszText == nullptr)
        lpszText = "";
    // A lone sign passes CheckTextInput as the start of a number, so it has to be storable here
    // too; it counts as zero.
    if (strcmp(lpszText, "+") == 0 || strcmp(lpszText, "-") == 0)
        lpszText = "0";
    bool bFailed = false;
    BSTR bstr = VariantCellBstrFrom(lpszText, &bFailed);
    if (bFailed)
        return;
    VARIANT text;
    ::VariantInit(&text);
    // text merely borrows the BSTR, which is freed directly after the conversion; clearing text as
    // well would free it twice.
    text.vt = VT_BSTR;
    text.bstrVal = bstr;
    const VARTYPE vtTarget = vt;
    VARIANT result;
    ::VariantInit(&result);
    const HRESULT hr = ::VariantChangeTypeEx(&result, &text, TextLocaleGet(), 0, vtTarget);
    ::SysFreeString(bstr);
    if (SUCCEEDED(hr))
    {
        ClearValue(true);
        // Moves the result into the cell together with any memory it owns, so result is not
        // cleared.
        std::memcpy(ValuePtr(), &result, sizeof(VARIANT));
        ModifyStyleEx(0, 0x80);
    }
}

void CExtGridCellVariant::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    // The caller's VARIANT is released first, so it must have been initialised. It ends up empty
    // when the cell has no value or the copy fails.
    ExtVariantClear(pVariant);
    ::VariantInit(pVariant);
    if (vt == VT_EMPTY)
        return;
    if (FAILED(ExtVariantCopy(pVariant, ValuePtr())))
    {
        ExtVariantClear(pVariant);
        ::VariantInit(pVariant);
    }
}

void CExtGridCellVariant::VariantTextGet(CString& strText, const VARIANT* pVariant) const
{
    strText.Empty();
    // These states of the cell blank the text even when the caller passes a VARIANT of its own.
    if (IsValueSuppressed() || IsUndefined() || IsEmpty())
        return;
    const VARIANT* pValue = pVariant != nullptr ? pVariant : ValuePtr();
    if (pValue->vt == VT_EMPTY)
        return;
    // Strings skip VariantFormatText and are shown as they are; other types go through it, which
    // is the place to change how they look.
    if (pValue->vt == VT_BSTR)
    {
        strText = VariantCellTextFromBstr(pValue->bstrVal);
        return;
    }
    if (pValue->vt == (VT_BSTR | VT_BYREF))
    {
        if (pValue->pbstrVal != nullptr)
            strText = VariantCellTextFromBstr(*pValue->pbstrVal);
        return;
    }
    VariantFormatText(strText, pValue);
}

void CExtGridCellVariant::VariantFormatText(CString& strText, const VARIANT* pVariant) const
{
    strText.Empty();
    const VARIANT* pValue = pVariant != nullptr ? pVariant : ValuePtr();
    VARIANT text;
    ::VariantInit(&text);
    // A type that has no text form fails here and leaves the text empty.
    if (SUCCEEDED(::VariantChangeTypeEx(&text, const_cast<VARIANT*>(pValue), TextLocaleGet(), 0, VT_BSTR)))
        strText = VariantCellTextFromBstr(text.bstrVal);
    ::VariantClear(&text);
}

UINT CExtGridCellVariant::QueryDrawTextFlags(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, DWORD dwAreaFlags,
                                             DWORD dwHelperPaintFlags, bool bIncludeHorizontalFlags,
                                             bool bIncludeVerticalFlags, bool bIncludeOtherFlags) const
{
    // When vertical flags are not wanted the base class answers alone, so the alignment by type
    // below does not apply to such a query.
    if (!bIncludeVerticalFlags)
        return CExtGridCellEx::QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                  dwAreaFlags, dwHelperPaintFlags, bIncludeHorizontalFlags,
                                                  bIncludeVerticalFlags, bIncludeOtherFlags);
    UINT nOwn = 0;
    const DWORD dwStyle = GetStyle();
    // Zero in these two style bits means no horizontal alignment was chosen, so the type decides:
    // numbers and error codes go right, dates and booleans to the centre, and the rest keep the
    // default left.
    if (bIncludeHorizontalFlags && (dwStyle & 3) == 0)
    {
        VARTYPE vtShown = vt;
        // A reference to another VARIANT is aligned by the type of what it refers to.
        if (vt == (VT_BYREF | VT_VARIANT) && pvarVal != nullptr)
            vtShown = pvarVal->vt;
        vtShown &= kBaseTypeMask;
        if ((vtShown >= VT_I2 && vtShown <= VT_CY) || vtShown == VT_ERROR || vtShown == VT_DECIMAL ||
            (vtShown >= VT_I1 && vtShown <= VT_UINT))
            nOwn |= DT_RIGHT;
        else if (vtShown == VT_DATE || vtShown == VT_BOOL)
            nOwn |= DT_CENTER;
        // The base class is told to leave out the direction settled here, so that its flags do not
        // mix with these. The vertical case below works the same way.
        bIncludeHorizontalFlags = false;
    }
    if ((dwStyle & 0x30) == 0)
    {
        nOwn |= DT_VCENTER;
        bIncludeVerticalFlags = false;
    }
    UINT nFlags = CExtGridCellEx::QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                     nRowType, dwAreaFlags, dwHelperPaintFlags,
                                                     bIncludeHorizontalFlags, bIncludeVerticalFlags,
                                                     bIncludeOtherFlags) |
                  nOwn;
    // Any one of the three bits in the mask is enough to let the text run past its rectangle.
    if ((dwHelperPaintFlags & 0x1C00) != 0)
    {
        nFlags &= ~0x8000u;
        nFlags |= DT_NOCLIP;
    }
    return nFlags;
}

bool CExtGridCellVariant::VariantStepEnabled(const VARIANT* pVariant, bool bUp) const
{
    VARTYPE vtBase = VT_EMPTY;
    // A null argument stands for the cell's own value, here and in the other VARIANT methods that
    // take one.
    const void* p = VariantCellStepTarget(pVariant != nullptr ? pVariant : ValuePtr(), &vtBase);
    if (p == nullptr)
        return false;
    switch (vtBase)
    {
    case VT_I1:
        // The test is strict, so the step itself stays in range: 126 may go up to 127, and 127 may
        // not go further.
        return bUp ? *(const signed char*)p < 127 : *(const signed char*)p > -128;
    case VT_UI1:
        return bUp ? *(const BYTE*)p < 255 : *(const BYTE*)p > 0;
    case VT_I2:
        return bUp ? *(const SHORT*)p < 32767 : *(const SHORT*)p > -32768;
    case VT_UI2:
        return bUp ? *(const USHORT*)p < 65535 : *(const USHORT*)p > 0;
    case VT_I4:
    case VT_ERROR:
    case VT_INT:
        return bUp ? *(const LONG*)p < LONG_MAX : *(const LONG*)p > LONG_MIN;
    case VT_UI4:
    case VT_UINT:
        return bUp ? *(const ULONG*)p < 0xFFFFFFFFUL : *(const ULONG*)p > 0;
    case VT_I8:
    case VT_CY:
        // Signed 64 bits go down to their minimum.
        return bUp ? *(const LONGLONG*)p < LLONG_MAX : *(const LONGLONG*)p > LLONG_MIN;
    case VT_UI8:
        return bUp ? *(const ULONGLONG*)p < ULLONG_MAX : *(const ULONGLONG*)p > 0;
    case VT_R4:
        return bUp ? *(const float*)p < 3.4028235e38f : *(const float*)p > -3.4028235e38f;
    case VT_R8:
    case VT_DATE:
        // A NaN fails both comparisons, so it can be stepped neither up nor down.
        return bUp ? *(const double*)p < 1.7976931348623157e308 : *(const double*)p > -1.7976931348623157e308;
    case VT_DECIMAL:
    {
        // One unit of the value up or down, while the result can be held.
        DECIMAL one, result;
        ::VarDecFromI4(bUp ? 1 : -1, &one);
        // A decimal has no simple limit to compare with, so the addition is tried and its result
        // thrown away.
        return SUCCEEDED(::VarDecAdd(const_cast<DECIMAL*>((const DECIMAL*)p), &one, &result));
    }
    case VT_BOOL:
        return true;
    default:
        return false;
    }
}

// Changes the value by one without testing the range, so VariantStepEnabled has to be asked first:
// a VT_I1 of 127 would otherwise wrap to -128. For a reference the variable referred to is
// changed.
bool CExtGridCellVariant::VariantStep(VARIANT* pVariant, bool bUp)
{
    VARTYPE vtBase = VT_EMPTY;
    void* p = VariantCellStepTarget(pVariant != nullptr ? pVariant : ValuePtr(), &vtBase);
    if (p == nullptr)
        return false;
    const int d = bUp ? 1 : -1;
    switch (vtBase)
    {
    case VT_I1:
        *(signed char*)p = (signed char)(*(signed char*)p + d);
        break;
    case VT_UI1:
        *(BYTE*)p = (BYTE)(*(BYTE*)p + d);
        break;
    case VT_I2:
        *(SHORT*)p = (SHORT)(*(SHORT*)p + d);
        break;
    case VT_UI2:
        *(USHORT*)p = (USHORT)(*(USHORT*)p + d);
        break;
    // Signed and unsigned 32-bit types share one unsigned addition. Down adds 4294967295, which
    // modulo 2^32 is the same as subtracting 1: 5 becomes 4. The signed types get the same bits
    // without a signed overflow.
    case VT_I4:
    case VT_ERROR:
    case VT_INT:
    case VT_UI4:
    case VT_UINT:
        *(ULONG*)p = *(ULONG*)p + (ULONG)d;
        break;
    // The same for 64 bits; going through LONGLONG extends -1 to the full width before it is made
    // unsigned.
    case VT_I8:
    case VT_UI8:
    case VT_CY:
        *(ULONGLONG*)p = *(ULONGLONG*)p + (ULONGLONG)(LONGLONG)d;
        break;
    case VT_R4:
        *(float*)p += (float)d;
        break;
    case VT_R8:
    case VT_DATE:
        *(double*)p += (double)d;
        break;
    case VT_DECIMAL:
    {
        DECIMAL one, result;
        ::VarDecFromI4(d, &one);
        // The sum goes to a separate DECIMAL, so a failure leaves the value as it was.
        if (FAILED(::VarDecAdd((DECIMAL*)p, &one, &result)))
            return false;
        // The type word of an own value sits in the DECIMAL's reserved word: keep it.
        DECIMAL* pDec = (DECIMAL*)p;
        const USHORT wReserved = pDec->wReserved;
        *pDec = result;
        pDec->wReserved = wReserved;
        break;
    }
    case VT_BOOL:
        *(VARIANT_BOOL*)p = *(VARIANT_BOOL*)p == 0 ? 1 : 0;
        break;
    default:
        return false;
    }
    ModifyStyleEx(0, 0x80);
    return true;
}

bool CExtGridCellVariant::IsVariantIncrementEnabled(const VARIANT* pVariant, CExtGridBaseWnd& wnd, LONG nColNo,
                                                    LONG nRowNo, INT nColType, INT nRowType)
{
    bool bResult = false;
    // A hook that answers replaces the whole decision, including the state, style and range tests
    // below.
    if (GridCellStepHookAnswered(GridCellStepHook::QueryIncrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    // Style 0x20000000 blocks stepping, as do the states in which VariantTextGet shows no text.
    if (IsValueSuppressed() || IsUndefined() || IsEmpty() || (GetStyle() & 0x20000000) != 0)
        return false;
    return VariantStepEnabled(pVariant, true);
}

bool CExtGridCellVariant::IsVariantDecrementEnabled(const VARIANT* pVariant, CExtGridBaseWnd& wnd, LONG nColNo,
                                                    LONG nRowNo, INT nColType, INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::QueryDecrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    if (IsValueSuppressed() || IsUndefined() || IsEmpty() || (GetStyle() & 0x20000000) != 0)
        return false;
    return VariantStepEnabled(pVariant, false);
}

bool CExtGridCellVariant::VariantIncrement(VARIANT* pVariant, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                           INT nColType, INT nRowType)
{
    bool bResult = false;
    // An answering hook takes over the step and its result is returned as it is. Otherwise the
    // step is made without repeating the tests of IsVariantIncrementEnabled, which the caller must
    // have asked before.
    if (GridCellStepHookAnswered(GridCellStepHook::Increment, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    return VariantStep(pVariant, true);
}

bool CExtGridCellVariant::VariantDecrement(VARIANT* pVariant, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                           INT nColType, INT nRowType)
{
    bool bResult = false;
    if (GridCellStepHookAnswered(GridCellStepHook::Decrement, *this, wnd, nColNo, nRowNo, nColType, nRowType, bResult))
        return bResult;
    return VariantStep(pVariant, false);
}

bool CExtGridCellVariant::OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                  INT nRowType)
{
    // Null selects the cell's own value; the three methods that follow do the same.
    return IsVariantIncrementEnabled(nullptr, wnd, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellVariant::OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                                  INT nRowType)
{
    return IsVariantDecrementEnabled(nullptr, wnd, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellVariant::OnValueIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                           INT nRowType)
{
    return VariantIncrement(nullptr, wnd, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellVariant::OnValueDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType,
                                           INT nRowType)
{
    return VariantDecrement(nullptr, wnd, nColNo, nRowNo, nColType, nRowType);
}

HWND CExtGridCellVariant::OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                                 LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                 const RECT& rcEditor)
{
    // A cell with no value has no type for an edit to keep, and null means that no editor was
    // made.
    if (vt == VT_EMPTY)
        return nullptr;
    return CExtGridCellEx::OnInplaceControlCreate(pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                  nColType, nRowType, rcCellExtra, rcCell, rcEditor);
}

bool CExtGridCellVariant::OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd,
                                                              LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                              LONG nRowNo, INT nColType, INT nRowType,
                                                              const RECT& rcCellExtra, const RECT& rcCell,
                                                              const RECT& rcEditor)
{
    if (pMsg != nullptr && (GetStyle() & 0x400000) != 0 && (GetStyle() & 0x20000000) == 0)
    {
        if (pMsg->message == WM_MOUSEWHEEL)
        {
            // The cast to a signed short matters: turning the wheel back gives a negative
            // distance. The size is ignored, so a message with 240 makes one step, just like 120.
            const short nDelta = (short)HIWORD(pMsg->wParam);
            if (nDelta != 0)
                StepFromEditor(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, nDelta > 0, false);
            // The wheel message is used up even when the step was refused, so it does not reach
            // the base class.
            return true;
        }
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN))
        {
            CExtGridWnd* pGrid = GridWndOf(wnd);
            // Grid style 0x40 leaves the up and down keys to the base class. Without a grid window
            // they step the value.
            if (pGrid == nullptr || (pGrid->GetGridStyle() & 0x40) == 0)
            {
                StepFromEditor(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, pMsg->wParam == VK_UP, true);
                return true;
            }
        }
    }
    return CExtGridCellEx::OnInplaceControlPreTranslateMessage(pMsg, hWndEditor, wnd, nVisibleColNo, nVisibleRowNo,
                                                               nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                                               rcCell, rcEditor);
}

// Takes over what has been typed, makes one step, tells the grid and shows the new text in the
// editor. With 5 in the cell and 12 typed in the editor, a step up gives 13.
void CExtGridCellVariant::StepFromEditor(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, bool bUp, bool bSelectAll)
{
    if (hWndEditor == nullptr || !::IsWindow(hWndEditor))
        return;
    CString strEditor;
    {
        const int nLen = ::GetWindowTextLengthA(hWndEditor);
        LPSTR p = strEditor.GetBuffer(nLen + 1);
        ::GetWindowTextA(hWndEditor, p, nLen + 1);
        strEditor.ReleaseBuffer();
    }
    CString strCell;
    TextGet(strCell);
    bool bChanged = false;
    if (strEditor != strCell)
    {
        // Text that is blank or refused stops the whole action, so neither the cell nor what the
        // user typed is changed.
        if (strEditor.IsEmpty() || FAILED(CheckTextInput(strEditor)))
            return;
        // False keeps the cell's type. The typed text counts as a change even if the step after it
        // is refused, for instance at the end of the range.
        TextSet(strEditor, false);
        bChanged = true;
    }
    if (bUp)
    {
        // The query must come first, as the step does not check the range itself.
        if (OnQueryEnabledIncrement(wnd, nColNo, nRowNo, nColType, nRowType) &&
            OnValueIncrement(wnd, nColNo, nRowNo, nColType, nRowType))
            bChanged = true;
    }
    else if (OnQueryEnabledDecrement(wnd, nColNo, nRowNo, nColType, nRowType) &&
             OnValueDecrement(wnd, nColNo, nRowNo, nColType, nRowType))
        bChanged = true;
    // The calls above can run hooks and overrides that may close the editor, so the window is
    // tested again before use. The same holds after the grid has been told of the edit.
    if (!::IsWindow(hWndEditor))
        return;
    if (bChanged)
    {
        if (CExtGridWnd* pGrid = GridWndOf(wnd))
            pGrid->OnCellEditCommitted(this, nColNo, nRowNo, nColType, nRowType, hWndEditor);
        if (!::IsWindow(hWndEditor))
            return;
        if (HWND hParent = ::GetParent(hWndEditor))
        {
            RECT rcEditor, rcClient;
            ::GetWindowRect(hWndEditor, &rcEditor);
            ::MapWindowPoints(nullptr, hParent, (POINT*)&rcEditor, 2);
            ::GetClientRect(hParent, &rcClient);
            // The editor's rectangle, now in the parent's coordinates, is widened to the parent's
            // full width, so the whole strip at the editor's height is repainted and not just the
            // cell.
            rcEditor.left = rcClient.left;
            rcEditor.right = rcClient.right;
            ::InvalidateRect(hParent, &rcEditor, TRUE);
        }
    }
    // The text is read back from the cell, so the editor shows the value in its normal form and
    // the next call finds both texts equal.
    TextGet(strCell);
    ::SetWindowTextA(hWndEditor, strCell);
    if (bSelectAll)
        ::SendMessageA(hWndEditor, EM_SETSEL, 0, -1);
}

HRESULT CExtGridCellVariant::CheckTextInput(LPCSTR lpszText) const
{
    if (lpszText == nullptr)
        return E_INVALIDARG;
    // A text cell takes any text, and a cell without a value has no type to test against.
    if (vt == VT_BSTR || vt == VT_EMPTY)
        return S_OK;
    // A lone sign does not convert by itself but may be the start of "-5", so it must not be
    // refused while typing.
    if (strcmp(lpszText, "+") == 0 || strcmp(lpszText, "-") == 0)
        return S_OK;
    bool bFailed = false;
    BSTR bstr = VariantCellBstrFrom(lpszText, &bFailed);
    if (bFailed)
        return E_OUTOFMEMORY;
    VARIANT text, result;
    ::VariantInit(&text);
    ::VariantInit(&result);
    text.vt = VT_BSTR;
    text.bstrVal = bstr;
    // Tries the conversion TextSet would make, with the same type and locale, and keeps just its
    // result code; the cell is not changed.
    const HRESULT hr = ::VariantChangeTypeEx(&result, &text, TextLocaleGet(), 0, vt);
    ::VariantClear(&result);
    ::SysFreeString(bstr);
    return hr;
}

bool CExtGridCellVariant::IsInitialTextValid(CString& strText) const
{
    if (strText.IsEmpty())
        return false;
    // With this extended style any text that is not empty is accepted, without trying a
    // conversion.
    if ((GetStyleEx() & 0x8000) != 0)
        return true;
    // A decimal point alone may be the start of ".5", so these types accept it before the full
    // check, which tests the text as a complete value.
    if ((vt == VT_R4 || vt == VT_R8 || vt == VT_CY) && strText == ".")
        return true;
    return SUCCEEDED(CheckTextInput(strText));
}
