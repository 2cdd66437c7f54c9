/*
 * Implements the base grid cell and the VARIANT helpers beside it. A cell holds two style words,
 * an icon and a font index, a spare word and a pointer to its data provider; for text, colours,
 * joins and font attributes the base answers that nothing is stored. The comparing, copying and
 * serializing helpers go through those get and set methods instead of touching storage, so they
 * work on what the methods report. Comparison takes values first, from text buffers or VARIANTs,
 * and styles last. The free functions clear, copy, compare and stream VARIANTs, where storing and
 * loading must agree on one byte layout.
 */
#include "CExtGridCell.h"

#include "CExtGridWnd.h"
#include "ExtAlloc.h"
#include "ExtGridDataProvider.h"
#include "ExtStartup.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include <mbstring.h>
#include <oleauto.h>

// VERSIONABLE_SCHEMA makes MFC hand the stored schema number to Serialize instead of rejecting a
// mismatch itself, which is why SerializeSchemaCheck exists.
IMPLEMENT_SERIAL(CExtGridCell, CObject, VERSIONABLE_SCHEMA | 1)

CExtGridCell* CExtGridCell::g_pTrackedCell = nullptr;

// A zero size or a null allocator counts as a failed allocation: the caller gets null, or a memory
// exception when bThrow is set.
void* AllocOnIMalloc(SIZE_T nSize, IMalloc* pMalloc, bool bThrow)
{
    void* p = (pMalloc != nullptr && nSize != 0) ? pMalloc->Alloc(nSize) : nullptr;
    if (p == nullptr && bThrow)
        AfxThrowMemoryException();
    return p;
}

CExtGridCell::CExtGridCell(CExtGridDataProvider* pDataProvider)
{
    // Must run before the provider is stored, because InitDefaults sets m_pDataProvider to null.
    InitDefaults();
    m_pDataProvider = pDataProvider;
}

// Set when the cell under editing is deleted; the editing loop reads and clears it
// (CExtGridWndInplace.cpp).
extern bool g_bGridInplaceCellDeleted;

// Drops the global pointers that still refer to this cell, so that tracking and in-place editing
// do not go on with a destroyed object.
CExtGridCell::~CExtGridCell()
{
    if (g_pTrackedCell == this)
        g_pTrackedCell = nullptr;
    if (CExtGridWnd::g_pCellInplaceEditing == this)
    {
        CExtGridWnd::g_pCellInplaceEditing = nullptr;
        g_bGridInplaceCellDeleted = true;
    }
}

// A fresh cell is empty, since 0x80 in the extended style is the bit IsEmpty tests. Index -1 means
// no icon or font; FontGet treats a negative index as no font. The provider pointer is cleared
// too, so a caller that still needs it has to set it again afterwards.
void CExtGridCell::InitDefaults()
{
    m_pDataProvider = nullptr;
    m_dwStyle = 0x40000000;
    m_dwStyleEx = 0x80;
    m_nIconIndex = -1;
    m_nFontIndex = -1;
    m_dwAuxData = 0;
}

// CArchive::GetObjectSchema gives the number once and then (UINT)-1, so -1 is accepted for calls
// where the schema was already taken or no object header was read. Apart from that, schema 1 is
// the one accepted.
void CExtGridCell::SerializeSchemaCheck(CArchive& ar)
{
    const UINT nSchema = ar.GetObjectSchema();
    if (nSchema != (UINT)-1 && nSchema != 1)
        AfxThrowArchiveException(CArchiveException::badSchema, ar.m_strFileName);
}

void CExtGridCell::ThrowBadIndex(CArchive& ar)
{
    AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
}

// Five raw little-endian words, no tag: style, extended style, icon, font, spare word.
void CExtGridCell::Serialize(CArchive& ar)
{
    // Checked before the first read, so an unknown schema throws while the members still have
    // their old values.
    if (ar.IsLoading())
        SerializeSchemaCheck(ar);
    if (ar.IsStoring())
        ar << m_dwStyle << m_dwStyleEx << (LONG)m_nIconIndex << (LONG)m_nFontIndex << m_dwAuxData;
    else
    {
        // The indexes travel as 32-bit LONG values and are read through locals; the read order has
        // to mirror the store above.
        LONG nIcon = -1, nFont = -1;
        ar >> m_dwStyle;
        ar >> m_dwStyleEx;
        ar >> nIcon;
        m_nIconIndex = nIcon;
        ar >> nFont;
        m_nFontIndex = nFont;
        ar >> m_dwAuxData;
    }
}

DWORD CExtGridCell::AuxDataGet() const { return m_dwAuxData; }

DWORD CExtGridCell::AuxDataSet(DWORD dwAuxData)
{
    const DWORD dwOld = m_dwAuxData;
    m_dwAuxData = dwAuxData;
    return dwOld;
}

DWORD CExtGridCell::GetStyle() const { return m_dwStyle; }

// Removal is applied before addition, so a bit named in both ends up set: style 0x5 with add 0x1
// and remove 0x5 becomes 0x1. Returns the style from before the change.
DWORD CExtGridCell::ModifyStyle(DWORD dwStyleAdd, DWORD dwStyleRemove)
{
    const DWORD dwOld = m_dwStyle;
    if (dwStyleAdd != 0 || dwStyleRemove != 0)
        m_dwStyle = dwStyleAdd | (m_dwStyle & ~dwStyleRemove);
    return dwOld;
}

DWORD CExtGridCell::GetStyleEx() const { return m_dwStyleEx; }

DWORD CExtGridCell::ModifyStyleEx(DWORD dwStyleExAdd, DWORD dwStyleExRemove)
{
    const DWORD dwOld = m_dwStyleEx;
    if (dwStyleExAdd != 0 || dwStyleExRemove != 0)
        m_dwStyleEx = dwStyleExAdd | (m_dwStyleEx & ~dwStyleExRemove);
    return dwOld;
}

bool CExtGridCell::IsTextInputAllowed() const { return true; }

CExtGridDataProvider* CExtGridCell::DataProviderGet() const { return m_pDataProvider; }

// Hands back the previous provider without deleting it. The font index stays as it is and is
// looked up in the new provider from then on.
CExtGridDataProvider* CExtGridCell::DataProviderSet(CExtGridDataProvider* pDataProvider)
{
    CExtGridDataProvider* pOld = m_pDataProvider;
    m_pDataProvider = pDataProvider;
    return pOld;
}

bool CExtGridCell::IsUndefined() const { return (m_dwStyleEx & 0x8) != 0; }

bool CExtGridCell::IsValueSuppressed() const { return (m_dwStyleEx & 0x100000) != 0; }

bool CExtGridCell::IsEmpty() const { return (m_dwStyleEx & 0x80) != 0; }

// Marks the cell by its flag alone; styles, indexes and the spare word keep their values, unlike
// in Reset.
void CExtGridCell::Empty() { m_dwStyleEx |= 0x80; }

// Goes back to the state of a cell constructed without a provider, so the link to the current
// provider is lost as well.
void CExtGridCell::Reset()
{
    Empty();
    InitDefaults();
}

// Copies everything but the provider: the copied font index is resolved through this cell's own
// provider, which may hold another font at that position.
void CExtGridCell::Assign(const CExtGridCell& other)
{
    m_dwStyle = other.m_dwStyle;
    m_dwStyleEx = other.m_dwStyleEx;
    m_nIconIndex = other.m_nIconIndex;
    m_nFontIndex = other.m_nFontIndex;
    m_dwAuxData = other.m_dwAuxData;
}

// The first and last arguments have no influence here; the result is that of CompareEx.
int CExtGridCell::Compare(DWORD, const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask, DWORD) const
{
    return CompareEx(other, dwStyleMask, dwStyleExMask);
}

// Orders by value and then, when the values tie, by the masked styles. Text buffers are compared
// directly when both cells have one; if either lacks it, both values are fetched as VARIANTs. The
// result is negative, zero or positive.
int CExtGridCell::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    LPCSTR pThis = TextBufferGet();
    LPCSTR pOther = (pThis != nullptr) ? other.TextBufferGet() : nullptr;
    if (pThis != nullptr && pOther != nullptr)
    {
        // Compares by multibyte characters of the current code page, not by single bytes, so the
        // order of double-byte text depends on that code page.
        const int n = _mbscmp((const unsigned char*)pThis, (const unsigned char*)pOther);
        if (n != 0)
            return n;
    }
    else
    {
        // Both must be initialised first, since VariantGet releases what its argument holds before
        // filling it.
        VARIANT a, b;
        ::VariantInit(&a);
        ::VariantInit(&b);
        VariantGet(&a);
        other.VariantGet(&b);
        int n = 0;
        // Values that are no number (NaN) are unordered to the system: two of them are equal and
        // one sorts before any number, so that a cell equals itself.
        auto fnNaN = [](const VARIANT& v) {
            switch (v.vt)
            {
            case VT_R8: return std::isnan(v.dblVal);
            case VT_R4: return std::isnan(v.fltVal);
            case VT_DATE: return std::isnan(v.date);
            case VT_R8 | VT_BYREF: return v.pdblVal != nullptr && std::isnan(*v.pdblVal);
            case VT_R4 | VT_BYREF: return v.pfltVal != nullptr && std::isnan(*v.pfltVal);
            case VT_DATE | VT_BYREF: return v.pdate != nullptr && std::isnan(*v.pdate);
            default: return false;
            }
        };
        if (fnNaN(a) || fnNaN(b))
            n = fnNaN(a) == fnNaN(b) ? 0 : (fnNaN(a) ? -1 : 1);
        else
            switch (::VarCmp(&a, &b, LOCALE_USER_DEFAULT, 0))
            {
            case VARCMP_LT: n = -1; break;
            case VARCMP_GT: n = 1; break;
            default: break; // equal, a null value, or no comparison at all
            }
        ::VariantClear(&a);
        ::VariantClear(&b);
        if (n != 0)
            return n;
    }
    return CompareStyles(other, dwStyleMask, dwStyleExMask);
}

int CExtGridCell::CompareStyles(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (dwStyleMask == 0)
        return 0;
    // The masked words are compared as unsigned numbers, so the highest differing bit decides:
    // 0x80000000 sorts after 0x1. The order is consistent but carries no meaning of its own.
    const DWORD a = m_dwStyle & dwStyleMask, b = other.m_dwStyle & dwStyleMask;
    if (a != b)
        return a < b ? -1 : 1;
    const DWORD ax = m_dwStyleEx & dwStyleExMask, bx = other.m_dwStyleEx & dwStyleExMask;
    if (ax != bx)
        return ax < bx ? -1 : 1;
    return 0;
}

void CExtGridCell::TextGet(CString& strText) const { strText.Empty(); }

void CExtGridCell::TextSet(LPCSTR, bool) {}

void CExtGridCell::TextSetLiteral(LPCSTR lpszText, bool bAllowChangeDataType)
{
    TextSet(lpszText, bAllowChangeDataType);
}

// Delivers the cell's text as a BSTR that the caller must release. No text, a failed conversion or
// a failed allocation leaves VT_EMPTY. The argument must be an initialised VARIANT, because its
// old content is released first.
void CExtGridCell::VariantGet(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return;
    ExtVariantClear(pVariant);
    pVariant->vt = VT_EMPTY;
    CString strText;
    TextGet(strText);
    if (strText.IsEmpty())
        return;
    // A first pass only measures. With an explicit length the terminator is not counted, so "ab"
    // gives 2, and SysAllocStringLen adds the terminator itself.
    const int nWide = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, strText.GetLength(), nullptr, 0);
    if (nWide <= 0)
        return;
    BSTR bstr = ::SysAllocStringLen(nullptr, (UINT)nWide);
    if (bstr == nullptr)
        return;
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, strText.GetLength(), bstr, nWide);
    // The type is set only now, after the allocation succeeded, so the early returns never leave
    // VT_BSTR without a string.
    pVariant->vt = VT_BSTR;
    pVariant->bstrVal = bstr;
}

// Null tells CompareEx that there is no direct buffer and sends it to the VARIANT comparison.
LPCSTR CExtGridCell::TextBufferGet() const { return nullptr; }

CExtGridCell* CExtGridCell::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

// The cell lies in memory from an IMalloc, so the destructor is called by hand and the block goes
// back to that allocator; delete would hand it to a different heap. The pointer has to be the
// start of the allocated block.
void CExtGridCell::DestroyAndFree(CExtGridCell* pCell, IMalloc* pMalloc, bool bThrow)
{
    if (pCell == nullptr)
        return;
    pCell->~CExtGridCell();
    FreeOnIMalloc(pCell, pMalloc, bThrow);
}

// DidAlloc answers 1 for its own block, 0 for a foreign one and -1 when it cannot tell. Only 1
// leads to Free; the other answers, and a null argument, do nothing or throw, depending on bThrow.
void CExtGridCell::FreeOnIMalloc(void* pMemory, IMalloc* pMalloc, bool bThrow)
{
    if (pMemory != nullptr && pMalloc != nullptr && pMalloc->DidAlloc(pMemory) == 1)
    {
        pMalloc->Free(pMemory);
        return;
    }
    if (bThrow)
        AfxThrowMemoryException();
}

// ---------------------------------------------------------------------------------------------
// Painting and input: the parts the layers store.

HFONT CExtGridCell::QueryFont(CWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                              INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bMustDelete,
                              DWORD dwHelperPaintFlags) const
{
    // A font found through FontGet is reported as not to be deleted by the caller; the flag can
    // change only when the grid answers below.
    bMustDelete = false;
    if (HFONT hFont = FontGet())
        return hFont;
    // Without a font of its own the cell takes the grid's answer.
    if (CExtGridWnd* pGrid = dynamic_cast<CExtGridWnd*>(&wnd))
        return pGrid->OnQueryCellFont(*this, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                      dwAreaFlags, bMustDelete, dwHelperPaintFlags);
    return nullptr;
}

// One method serves both directions, chosen by bGet. The base has no parameter: a read gives 0 and
// both directions return false.
bool CExtGridCell::ParameterAccess(LONGLONG* pValue, bool bGet)
{
    if (bGet && pValue != nullptr)
        *pValue = 0;
    return false;
}

bool CExtGridCell::ExtentAccess(INT*, bool, INT) { return false; }

bool CExtGridCell::ExtraSpaceAccess(INT*, bool, bool) { return false; }

INT CExtGridCell::IconIndexGet() const { return m_nIconIndex; }

INT CExtGridCell::IconIndexSet(INT nIconIndex)
{
    const INT nOld = m_nIconIndex;
    m_nIconIndex = nIconIndex;
    return nOld;
}

INT CExtGridCell::FontIndexGet() const { return m_nFontIndex; }

INT CExtGridCell::FontIndexSet(INT nFontIndex)
{
    const INT nOld = m_nFontIndex;
    m_nFontIndex = nFontIndex;
    return nOld;
}

// Needs a provider as well as an index of 0 or more; otherwise null, which makes QueryFont turn to
// the grid.
HFONT CExtGridCell::FontGet() const
{
    if (m_pDataProvider == nullptr || m_nFontIndex < 0)
        return nullptr;
    return m_pDataProvider->FontGetAt(m_nFontIndex);
}

// ExtentAccess is not const because it also sets, hence the cast. An implementation has to leave
// the cell unchanged when its second argument is true, or a const read would modify it.
bool CExtGridCell::ExtentGet(INT& nExtent, INT nType) const
{
    return const_cast<CExtGridCell*>(this)->ExtentAccess(&nExtent, true, nType);
}

// Passes the address of the by-value parameter, so whatever ExtentAccess writes back does not
// reach the caller.
bool CExtGridCell::ExtentSet(INT nExtent, INT nType) { return ExtentAccess(&nExtent, false, nType); }

bool CExtGridCell::ParamGet(LONGLONG& nValue) const
{
    return const_cast<CExtGridCell*>(this)->ParameterAccess(&nValue, true);
}

bool CExtGridCell::ParamSet(LONGLONG nValue) { return ParameterAccess(&nValue, false); }

// ---------------------------------------------------------------------------------------------
// Property layers: defaults and the helpers that work through them.

COLORREF CExtGridCell::TextColorSet(INT, COLORREF) { return (COLORREF)-1; }
// (COLORREF)-1 stands for no colour of its own. Zero could not serve, since it is black.
COLORREF CExtGridCell::TextColorGet(INT) const { return (COLORREF)-1; }
COLORREF CExtGridCell::BkColorSet(INT, COLORREF) { return (COLORREF)-1; }
COLORREF CExtGridCell::BkColorGet(INT) const { return (COLORREF)-1; }

// Clears the indexes 0 to 9 through the setters, by storing the no-colour value -1.
void CExtGridCell::ResetColors(bool bText, bool bBack)
{
    if (!bText && !bBack)
        return;
    for (INT i = 0; i < 10; ++i)
    {
        if (bBack)
            BkColorSet(i, (COLORREF)-1);
        if (bText)
            TextColorSet(i, (COLORREF)-1);
    }
}

// Copies the no-colour value like any other, so an index unset in the other cell becomes unset
// here too.
void CExtGridCell::AssignColors(const CExtGridCell& other, bool bText, bool bBack)
{
    for (INT i = 0; i < 10; ++i)
    {
        if (bBack)
            BkColorSet(i, other.BkColorGet(i));
        if (bText)
            TextColorSet(i, other.TextColorGet(i));
    }
}

// The first difference decides, index by index, with the background before the text colour. Values
// are compared as signed numbers, so an unset colour (-1) sorts before black (0).
int CExtGridCell::CompareColors(const CExtGridCell& other, bool bText, bool bBack) const
{
    if (!bText && !bBack)
        return 0;
    for (INT i = 0; i < 10; ++i)
    {
        if (bBack)
        {
            const LONG a = (LONG)BkColorGet(i), b = (LONG)other.BkColorGet(i);
            if (a != b)
                return a < b ? -1 : 1;
        }
        if (bText)
        {
            const LONG a = (LONG)TextColorGet(i), b = (LONG)other.TextColorGet(i);
            if (a != b)
                return a < b ? -1 : 1;
        }
    }
    return 0;
}

// The count 10, then per index the text colour and the background colour. A longer block is
// read whole and its surplus dropped; a shorter one leaves the rest at none.
void CExtGridCell::SerializeColors(CArchive& ar, bool bText, bool bBack)
{
    // The stream does not record which kinds were written, so loading needs the same bText and
    // bBack as storing, or the values shift.
    if (ar.IsStoring())
    {
        ar << (DWORD)10;
        for (INT i = 0; i < 10; ++i)
        {
            if (bText)
                ar << (DWORD)TextColorGet(i);
            if (bBack)
                ar << (DWORD)BkColorGet(i);
        }
        return;
    }
    // Cleared before reading, so that indexes beyond a short block end up as none and do not keep
    // old colours.
    ResetColors(bText, bBack);
    DWORD nCount = 0;
    ar >> nCount;
    // With neither kind requested an entry has no bytes, so the count is the whole block.
    if (!bText && !bBack)
        return;
    for (DWORD i = 0; i < nCount; ++i)
    {
        DWORD clrText = (DWORD)-1, clrBack = (DWORD)-1;
        if (bText)
            ar >> clrText;
        if (bBack)
            ar >> clrBack;
        // With a stored count of 12, entries 10 and 11 are read to keep the archive position right
        // but not stored.
        if (i < 10)
        {
            if (bText)
                TextColorSet((INT)i, clrText);
            if (bBack)
                BkColorSet((INT)i, clrBack);
        }
    }
}

LPCSTR CExtGridCell::TipTextGet() const { return nullptr; }

void CExtGridCell::TipTextSet(LPCSTR) {}

// A join of 1 by 1 means the cell covers just itself. The base ignores the requested size and
// reports this one.
CSize CExtGridCell::JoinSet(CSize) { return CSize(1, 1); }

CSize CExtGridCell::JoinGet() const { return CSize(1, 1); }

void CExtGridCell::JoinReset() { JoinSet(CSize(1, 1)); }

void CExtGridCell::JoinAssign(const CExtGridCell& other) { JoinSet(other.JoinGet()); }

// Columns decide before rows: 2 by 1 sorts after 1 by 5.
int CExtGridCell::JoinCompare(const CExtGridCell& other) const
{
    const CSize a = JoinGet(), b = other.JoinGet();
    if (a.cx != b.cx)
        return a.cx < b.cx ? -1 : 1;
    if (a.cy != b.cy)
        return a.cy < b.cy ? -1 : 1;
    return 0;
}

// Two LONG values, columns and then rows. Loading goes through JoinSet, so a cell that stores no
// join still consumes its eight bytes.
void CExtGridCell::JoinSerialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        const CSize size = JoinGet();
        ar << (LONG)size.cx << (LONG)size.cy;
        return;
    }
    LONG nColumns = 1, nRows = 1;
    ar >> nColumns;
    ar >> nRows;
    JoinSet(CSize(nColumns, nRows));
}

// The position arguments do not matter here; the same size goes to the reference parameter and the
// return value.
CSize CExtGridCell::JoinGetAt(CSize& sizeJoin, LONG, LONG, INT, INT) const
{
    sizeJoin = JoinGet();
    return sizeJoin;
}

// The base stores no font attribute.
#define EXT_GRID_CELL_FONT_ATTRIBUTE_NONE(Name, Type)                                                     \
    void CExtGridCell::Font##Name##Set(Type) {}                                                           \
    bool CExtGridCell::Font##Name##Get(Type&) const { return false; }                                     \
    void CExtGridCell::Font##Name##Reset() {}
// Each line expands to a setter that discards its value, a getter that returns false and leaves
// its output untouched, and an empty reset. Callers must check the getter's result before using
// the output.
EXT_GRID_CELL_FONT_ATTRIBUTE_NONE(Height, LONG)
EXT_GRID_CELL_FONT_ATTRIBUTE_NONE(Width, LONG)
EXT_GRID_CELL_FONT_ATTRIBUTE_NONE(Weight, LONG)
EXT_GRID_CELL_FONT_ATTRIBUTE_NONE(Italic, bool)
EXT_GRID_CELL_FONT_ATTRIBUTE_NONE(Underline, bool)
EXT_GRID_CELL_FONT_ATTRIBUTE_NONE(StrikeOut, bool)
EXT_GRID_CELL_FONT_ATTRIBUTE_NONE(CharSet, BYTE)
EXT_GRID_CELL_FONT_ATTRIBUTE_NONE(Quality, BYTE)
#undef EXT_GRID_CELL_FONT_ATTRIBUTE_NONE
void CExtGridCell::FontFaceNameSet(LPCSTR) {}
bool CExtGridCell::FontFaceNameGet(CString&) const { return false; }
void CExtGridCell::FontFaceNameReset() {}

// ---------------------------------------------------------------------------------------------
// VARIANT release, copy, comparison and storage.

static bool ExtVariantIsI8(VARTYPE vt)
{
    // An array of 64-bit integers owns its array: it goes the platform's way.
    return (vt & VT_ARRAY) == 0 && (vt & 0x9FFF) == VT_I8;
}

// 64-bit integers are cleared by hand and other types by the system. The mask 0x9FFF in
// ExtVariantIsI8 removes the array and by-reference bits, so VT_I8 | VT_BYREF (0x4014) becomes
// 0x14, VT_I8, and counts as well. The integer behind such a reference is not freed.
HRESULT ExtVariantClear(VARIANT* pVariant)
{
    if (pVariant == nullptr)
        return S_OK;
    if (ExtVariantIsI8(pVariant->vt))
    {
        pVariant->llVal = 0;
        pVariant->vt = VT_EMPTY;
        return S_OK;
    }
    return ::VariantClear(pVariant);
}

HRESULT ExtVariantCopy(VARIANT* pDest, const VARIANT* pSrc)
{
    if (pDest == nullptr || pSrc == nullptr)
        return E_INVALIDARG;
    if (ExtVariantIsI8(pSrc->vt))
    {
        // For a by-reference value the union holds a pointer, so the copy refers to the same
        // integer as the source.
        pDest->llVal = pSrc->llVal;
        pDest->vt = pSrc->vt;
        return S_OK;
    }
    return ::VariantCopy(pDest, const_cast<VARIANT*>(pSrc));
}

typedef HRESULT(WINAPI* ExtVarCmpFn)(LPVARIANT, LPVARIANT, LCID, ULONG);
static ExtVarCmpFn g_pfnExtVarCmp = nullptr;

// Calls VarCmp, looked up at run time and then cached. If it cannot be found, the answer is equal
// or VARCMP_NULL, as bNullAsEqual says.
static HRESULT ExtVarCmpSystem(const VARIANT* pLeft, const VARIANT* pRight, LCID lcid, ULONG dwFlags, bool bNullAsEqual)
{
    if (g_pfnExtVarCmp == nullptr)
    {
        HMODULE hModule = ::GetModuleHandleA("OLEAUT32.DLL");
        if (hModule != nullptr)
            g_pfnExtVarCmp = (ExtVarCmpFn)::GetProcAddress(hModule, "VarCmp");
        if (g_pfnExtVarCmp == nullptr)
            return bNullAsEqual ? VARCMP_EQ : VARCMP_NULL;
    }
    HRESULT hr = g_pfnExtVarCmp(const_cast<VARIANT*>(pLeft), const_cast<VARIANT*>(pRight), lcid, dwFlags);
    // VARCMP_LT is 0, EQ 1, GT 2 and NULL 3. With bNullAsEqual, 0 stays less, while 3 and error
    // codes such as a type mismatch turn into equal.
    if (bNullAsEqual && hr != VARCMP_EQ && hr != VARCMP_GT)
        hr = (hr != 0) ? VARCMP_EQ : VARCMP_LT;
    return hr;
}

template <class T>
static HRESULT ExtVarCmpOrder(T a, T b)
{
    return a < b ? VARCMP_LT : (b < a ? VARCMP_GT : VARCMP_EQ);
}

// The data of a value of a scalar type, read through its pointer when it is by reference (a
// null pointer reads as 0).
template <class T>
static T ExtVarCmpRead(const VARIANT* p, const T& direct)
{
    if ((p->vt & VT_BYREF) == 0)
        return direct;
    // The pointer is read as const T*, so T has to match the type named by vt. The direct value
    // comes by reference and is not read in this branch.
    const T* pRef = reinterpret_cast<const T*>(p->byref);
    return pRef != nullptr ? *pRef : T();
}

// Compares two values of the same simple type here and leaves the rest to the system: arrays,
// differing types and types above 23 (VT_UINT). By-reference makes no difference to the type, so
// VT_I2 against VT_BYREF | VT_I2 is settled here.
HRESULT ExtVarCmp(const VARIANT* pLeft, const VARIANT* pRight, LCID lcid, ULONG dwFlags, bool bNullAsEqual)
{
    if (pLeft == nullptr || pRight == nullptr)
        return E_INVALIDARG;
    // Follows references to other VARIANTs down to the actual value, so the types compared below
    // are those of the data.
    while (pLeft->vt == (VT_BYREF | VT_VARIANT) && pLeft->pvarVal != nullptr)
        pLeft = pLeft->pvarVal;
    while (pRight->vt == (VT_BYREF | VT_VARIANT) && pRight->pvarVal != nullptr)
        pRight = pRight->pvarVal;
    const VARTYPE vtL = pLeft->vt, vtR = pRight->vt;
    const VARTYPE vt = vtL & ~VT_BYREF;
    if ((vtL & VT_ARRAY) != 0 || (vtR & VT_ARRAY) != 0 || vt != (vtR & ~VT_BYREF) || vt > 23)
        return ExtVarCmpSystem(pLeft, pRight, lcid, dwFlags, bNullAsEqual);
    switch (vt)
    {
    // Two VT_NULL values are equal here even when bNullAsEqual is false.
    case VT_EMPTY:
    case VT_NULL:
        return VARCMP_EQ;
    case VT_I1:
        return ExtVarCmpOrder(ExtVarCmpRead<CHAR>(pLeft, pLeft->cVal), ExtVarCmpRead<CHAR>(pRight, pRight->cVal));
    case VT_I2:
        return ExtVarCmpOrder(ExtVarCmpRead<SHORT>(pLeft, pLeft->iVal), ExtVarCmpRead<SHORT>(pRight, pRight->iVal));
    case VT_I4:
    case VT_ERROR:
    case VT_INT:
        return ExtVarCmpOrder(ExtVarCmpRead<LONG>(pLeft, pLeft->lVal), ExtVarCmpRead<LONG>(pRight, pRight->lVal));
    case VT_UI1:
        return ExtVarCmpOrder(ExtVarCmpRead<BYTE>(pLeft, pLeft->bVal), ExtVarCmpRead<BYTE>(pRight, pRight->bVal));
    case VT_UI2:
        return ExtVarCmpOrder(ExtVarCmpRead<USHORT>(pLeft, pLeft->uiVal), ExtVarCmpRead<USHORT>(pRight, pRight->uiVal));
    case VT_UI4:
    case VT_UINT:
        return ExtVarCmpOrder(ExtVarCmpRead<ULONG>(pLeft, pLeft->ulVal), ExtVarCmpRead<ULONG>(pRight, pRight->ulVal));
    case VT_R4:
    case VT_R8:
    {
        // FLOAT widens to DOUBLE without loss, so one comparison serves both types.
        const double a = vt == VT_R4 ? (double)ExtVarCmpRead<FLOAT>(pLeft, pLeft->fltVal)
                                     : ExtVarCmpRead<DOUBLE>(pLeft, pLeft->dblVal);
        const double b = vt == VT_R4 ? (double)ExtVarCmpRead<FLOAT>(pRight, pRight->fltVal)
                                     : ExtVarCmpRead<DOUBLE>(pRight, pRight->dblVal);
        if (a == b)
            return VARCMP_EQ;
        return a > b ? VARCMP_GT : VARCMP_LT; // unordered (NaN) counts as less
    }
    case VT_BOOL:
    {
        // VARIANT_TRUE is -1, and any non-zero value counts as true. Mapping to 0 and 1 makes -1
        // equal to 1 and puts false before true, which the raw numbers would reverse.
        const bool a = ExtVarCmpRead<VARIANT_BOOL>(pLeft, pLeft->boolVal) != 0;
        const bool b = ExtVarCmpRead<VARIANT_BOOL>(pRight, pRight->boolVal) != 0;
        return ExtVarCmpOrder(a ? 1 : 0, b ? 1 : 0);
    }
    case VT_BSTR:
    {
        // A null string sorts before an empty one and an empty one before text. Two strings with
        // content go to the system, where the locale and flags apply.
        const BSTR a = ExtVarCmpRead<BSTR>(pLeft, pLeft->bstrVal);
        const BSTR b = ExtVarCmpRead<BSTR>(pRight, pRight->bstrVal);
        if (a == nullptr)
            return b == nullptr ? VARCMP_EQ : VARCMP_LT;
        if (b == nullptr)
            return VARCMP_GT;
        const bool bEmptyA = ::SysStringLen(a) == 0, bEmptyB = ::SysStringLen(b) == 0;
        if (bEmptyA)
            return bEmptyB ? VARCMP_EQ : VARCMP_LT;
        if (bEmptyB)
            return VARCMP_GT;
        break;
    }
    case VT_DISPATCH:
    case VT_UNKNOWN:
    {
        IUnknown* a = ExtVarCmpRead<IUnknown*>(pLeft, pLeft->punkVal);
        IUnknown* b = ExtVarCmpRead<IUnknown*>(pRight, pRight->punkVal);
        if (a != nullptr && b != nullptr)
        {
            // COM identity: an object returns the same pointer each time it is asked for IUnknown,
            // so two different interface pointers to one object compare as equal. Otherwise the
            // system decides.
            IUnknown* pIdA = nullptr;
            IUnknown* pIdB = nullptr;
            const bool bSame = SUCCEEDED(a->QueryInterface(IID_IUnknown, (void**)&pIdA)) &&
                               SUCCEEDED(b->QueryInterface(IID_IUnknown, (void**)&pIdB)) && pIdA == pIdB;
            // Released after the pointers were compared, and each on its own, because the first
            // query may have succeeded where the second failed.
            if (pIdA != nullptr)
                pIdA->Release();
            if (pIdB != nullptr)
                pIdB->Release();
            if (bSame)
                return VARCMP_EQ;
        }
        break;
    }
    default:
        break;
    }
    return ExtVarCmpSystem(pLeft, pRight, lcid, dwFlags, bNullAsEqual);
}

// Reduces the result to -1, 0 or 1. Null values, failed comparisons and a null argument all give
// 0, so 0 does not prove that the values match.
int ExtVariantCompare(const VARIANT* pLeft, const VARIANT* pRight, LCID lcid, ULONG dwFlags)
{
    const HRESULT hr = ExtVarCmp(pLeft, pRight, lcid, dwFlags, true);
    if (hr == VARCMP_LT)
        return -1;
    if (hr == VARCMP_GT)
        return 1;
    return 0;
}

// Bytes of the data of a sized type, 0 for the others.
static ULONG ExtVariantDataSize(VARTYPE vt)
{
    // The whole type word is matched, so an array or by-reference type gets 0 and its pointer is
    // not written out as plain data.
    switch (vt)
    {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_R4:
    case VT_ERROR:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_UI8:
        return 8;
    default:
        return 0;
    }
}

static bool ExtVariantStreamRead(IStream* pStream, void* pv, ULONG cb)
{
    ULONG nRead = 0;
    const HRESULT hr = pStream->Read(pv, cb, &nRead);
    // A stream may report success for a short read, so the byte count is checked too.
    return SUCCEEDED(hr) && nRead == cb;
}

static HRESULT ExtVariantStreamWrite(IStream* pStream, const void* pv, ULONG cb)
{
    ULONG nWritten = 0;
    const HRESULT hr = pStream->Write(pv, cb, &nWritten);
    if (FAILED(hr))
        return hr;
    return nWritten == cb ? S_OK : STG_E_MEDIUMFULL;
}

// Bytes a stream still holds, when it can tell.
static bool ExtVariantStreamBytesLeft(IStream* pStream, ULONGLONG* pnLeft)
{
    STATSTG stat;
    std::memset(&stat, 0, sizeof stat);
    // STATFLAG_NONAME leaves out the name, which would otherwise have to be freed here.
    if (FAILED(pStream->Stat(&stat, STATFLAG_NONAME)))
        return false;
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    ULARGE_INTEGER pos;
    pos.QuadPart = 0;
    // Moving by zero from the current place reports the position without changing it.
    if (pStream->Seek(zero, STREAM_SEEK_CUR, &pos) != S_OK)
        return false;
    *pnLeft = stat.cbSize.QuadPart > pos.QuadPart ? stat.cbSize.QuadPart - pos.QuadPart : 0;
    return true;
}

// Writes a 2-byte type, then either the raw data of a sized type, an object's class and state, or
// the value as text. A fixed type suppresses the type word, but its value is not compared with the
// variant's, so the caller must make sure they agree for loading to work.
static HRESULT ExtVariantStore(VARIANT* pVariant, IStream* pStream, const VARTYPE* pFixedType)
{
    HRESULT hr = S_OK;
    const VARTYPE vt = pVariant->vt;
    if (pFixedType == nullptr && FAILED(hr = ExtVariantStreamWrite(pStream, &vt, 2)))
        return hr;
    const ULONG nSize = ExtVariantDataSize(vt);
    // The members of the value union start at one address, so bVal marks the beginning of the data
    // whatever its size.
    if (nSize != 0)
        return ExtVariantStreamWrite(pStream, &pVariant->bVal, nSize);
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN)
    {
        // A null object is written as CLSID_NULL, the one class id that ExtVariantLoad accepts.
        if (pVariant->punkVal == nullptr)
            return ::WriteClassStm(pStream, CLSID_NULL);
        IPersistStream* pPersist = nullptr;
        hr = pVariant->punkVal->QueryInterface(IID_IPersistStream, (void**)&pPersist);
        if (FAILED(hr) || pPersist == nullptr)
        {
            pPersist = nullptr;
            hr = pVariant->punkVal->QueryInterface(IID_IPersistStreamInit, (void**)&pPersist);
            if (FAILED(hr) || pPersist == nullptr)
                return FAILED(hr) ? hr : E_NOINTERFACE;
        }
        // IPersistStreamInit begins as IPersistStream does; the save goes through that part.
        hr = ::OleSaveToStream(pPersist, pStream);
        pPersist->Release();
        return hr;
    }
    VARIANT text;
    ::VariantInit(&text);
    // Types without a fixed size, such as VT_DECIMAL, are stored as text. VARIANT_NOVALUEPROP
    // keeps the conversion from asking an object for its default property.
    hr = ::VariantChangeType(&text, pVariant, VARIANT_NOVALUEPROP, VT_BSTR);
    if (FAILED(hr))
        return hr;
    // The count is in bytes and includes the two of the terminator, which a BSTR holds behind its
    // text: "ab" gives 4 + 2 = 6.
    const DWORD nCount = text.bstrVal != nullptr ? ::SysStringByteLen(text.bstrVal) + 2 : 0;
    hr = ExtVariantStreamWrite(pStream, &nCount, 4);
    if (SUCCEEDED(hr) && nCount != 0)
        hr = ExtVariantStreamWrite(pStream, text.bstrVal, nCount);
    ::VariantClear(&text);
    return hr;
}

// A type word from the stream with the by-reference or array bit matches nothing here, so stream
// bytes are not taken for a pointer.
static bool ExtVariantLoadableType(VARTYPE vt)
{
    return ExtVariantDataSize(vt) != 0 || vt == VT_EMPTY || vt == VT_BSTR || vt == VT_DECIMAL ||
           vt == VT_DISPATCH || vt == VT_UNKNOWN;
}

// Loading: only what the stream holds is allocated, no object is made from stream data, and a
// failure leaves VT_EMPTY.
static HRESULT ExtVariantLoad(VARIANT* pVariant, IStream* pStream, const VARTYPE* pFixedType, const ULONGLONG* pnBytesLeft)
{
    // Releases the old content, so the variant must be initialised before loading.
    HRESULT hr = ExtVariantClear(pVariant);
    if (FAILED(hr))
        return hr;
    pVariant->vt = VT_EMPTY;
    VARTYPE vt = VT_EMPTY;
    if (pFixedType != nullptr)
        vt = *pFixedType;
    else if (!ExtVariantStreamRead(pStream, &vt, 2))
        return E_FAIL;
    if (!ExtVariantLoadableType(vt))
        return E_FAIL;
    const ULONG nSize = ExtVariantDataSize(vt);
    if (nSize != 0)
    {
        // Read into a local first and copied with the type set last, so a short read leaves the
        // variant at VT_EMPTY.
        ULONGLONG nData = 0;
        if (!ExtVariantStreamRead(pStream, &nData, nSize))
            return E_FAIL;
        std::memcpy(&pVariant->bVal, &nData, nSize);
        pVariant->vt = vt;
        return S_OK;
    }
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN)
    {
        CLSID clsid;
        if (!ExtVariantStreamRead(pStream, &clsid, sizeof clsid))
            return E_FAIL;
        if (!::IsEqualCLSID(clsid, CLSID_NULL))
            return E_FAIL;
        pVariant->punkVal = nullptr;
        pVariant->vt = vt;
        return S_OK;
    }
    DWORD nCount = 0;
    if (!ExtVariantStreamRead(pStream, &nCount, 4))
        return E_FAIL;
    // The count covers the 2-byte terminator and whole wide characters, so it is at least 2 and
    // even.
    if (nCount < 2 || (nCount & 1) != 0)
        return E_FAIL;
    ULONGLONG nLeft = 0;
    if (pnBytesLeft != nullptr)
        nLeft = *pnBytesLeft;
    // The caller's figure comes first, and without one the stream is asked. If neither is known
    // the check is passed over, and reading in pieces limits the allocation.
    if ((pnBytesLeft != nullptr || ExtVariantStreamBytesLeft(pStream, &nLeft)) && nCount > nLeft)
        return E_FAIL;
    // Read in bounded pieces: a count the stream cannot tell about allocates no more than the
    // bytes that are there.
    std::vector<BYTE> bytes;
    const DWORD kPiece = 65536;
    for (DWORD nDone = 0; nDone < nCount;)
    {
        // A count of 150000 is read as 65536, 65536 and 18928 bytes, and the buffer grows only
        // after the previous piece has arrived.
        const DWORD nPiece = (nCount - nDone) < kPiece ? (nCount - nDone) : kPiece;
        try
        {
            bytes.resize(nDone + nPiece);
        }
        catch (...)
        {
            return E_OUTOFMEMORY;
        }
        if (!ExtVariantStreamRead(pStream, bytes.data() + nDone, nPiece))
            return E_FAIL;
        nDone += nPiece;
    }
    // SysAllocStringByteLen adds a terminator of its own, so the stored one is left out: a count
    // of 6 gives the 4 bytes of "ab".
    BSTR bstr = ::SysAllocStringByteLen(nullptr, nCount - 2);
    if (bstr == nullptr)
        return E_OUTOFMEMORY;
    std::memcpy(bstr, bytes.data(), nCount - 2);
    pVariant->vt = VT_BSTR;
    pVariant->bstrVal = bstr;
    // A value that travelled as text is turned back into its own type in place. When that fails,
    // the string is still held and has to be released.
    if (vt != VT_BSTR)
    {
        hr = ::VariantChangeType(pVariant, pVariant, 0, vt);
        if (FAILED(hr))
        {
            ExtVariantClear(pVariant);
            pVariant->vt = VT_EMPTY;
            return hr;
        }
    }
    return S_OK;
}

HRESULT ExtVariantStreamExchange(VARIANT* pVariant, IStream* pStream, bool bStore, const VARTYPE* pFixedType)
{
    if (pVariant == nullptr || pStream == nullptr)
        return E_INVALIDARG;
    if (bStore)
        return ExtVariantStore(pVariant, pStream, pFixedType);
    // No figure for the remaining bytes is at hand here, so the load asks the stream itself.
    return ExtVariantLoad(pVariant, pStream, pFixedType, nullptr);
}

HRESULT ExtVariantStreamExchange(VARIANT* pVariant, IStream* pStream, bool bStore)
{
    return ExtVariantStreamExchange(pVariant, pStream, bStore, nullptr);
}

// Through the archive, always (a stream under the archive would be read past the archive's
// buffer); the archive tells how many bytes are left before a text is allocated.
HRESULT ExtVariantSerialize(VARIANT* pVariant, CArchive& ar)
{
    if (pVariant == nullptr)
        return E_INVALIDARG;
    // An OLE stream file without a stream attached has nothing to read or write, so the call fails
    // before the archive is used.
    CFile* pFile = ar.GetFile();
    if (pFile != nullptr && pFile->IsKindOf(RUNTIME_CLASS(COleStreamFile)) &&
        static_cast<COleStreamFile*>(pFile)->GetStream() == nullptr)
        return E_FAIL;
    CExtArchiveIStream stream(&ar, false);
    // The adapter lives on the stack; this extra reference keeps its count above zero while called
    // code adds and releases its own.
    stream.AddRef();
    HRESULT hr;
    if (ar.IsStoring())
        hr = ExtVariantStore(pVariant, &stream, nullptr);
    else
    {
        // The count is checked against the bytes left once the type and count are read.
        const ULONGLONG nLeft = ar.GetBytesLeft();
        // The 6 bytes are the 2-byte type and the 4-byte count. With 20 bytes left, a text may
        // claim at most 14. ULLONG_MAX is taken as unknown, and a null pointer then makes the load
        // ask the adapter stream.
        const ULONGLONG nAfterHeader = nLeft >= 6 ? nLeft - 6 : 0;
        hr = ExtVariantLoad(pVariant, &stream, nullptr, nLeft == ULLONG_MAX ? nullptr : &nAfterHeader);
    }
    return hr;
}
