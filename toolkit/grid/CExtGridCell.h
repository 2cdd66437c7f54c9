// CExtGridCell: the root of every grid cell: two style words, the owning data provider, an icon
// and a font index and one spare word, and the value core of the cell's virtual interface (value
// access, comparison, cloning onto an allocator, persistence). The painting, measuring, input,
// in-place editing, popup-list and property-layer operations follow the value core in the
// virtual table, in that order, as the cell classes are built.
#pragma once

#include <framework/framework.h>

#include <new>
#include <objidl.h>

class CExtGridDataProvider;

// Memory for cells and cell data from an IMalloc: with bThrow a null result, a null IMalloc or a
// zero count raise the framework's memory exception.
void* AllocOnIMalloc(SIZE_T nSize, IMalloc* pMalloc, bool bThrow);

class CExtGridCell : public CObject
{
    DECLARE_SERIAL(CExtGridCell)
public:
    explicit CExtGridCell(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCell() override;

    // 1. Object and value core.
    void Serialize(CArchive& ar) override;
    virtual DWORD AuxDataGet() const;
    virtual DWORD AuxDataSet(DWORD dwAuxData);
    virtual DWORD GetStyle() const;
    virtual DWORD ModifyStyle(DWORD dwStyleAdd, DWORD dwStyleRemove = 0);
    virtual DWORD GetStyleEx() const;
    virtual DWORD ModifyStyleEx(DWORD dwStyleExAdd, DWORD dwStyleExRemove = 0);
    virtual bool IsTextInputAllowed() const;
    virtual CExtGridDataProvider* DataProviderGet() const;
    virtual CExtGridDataProvider* DataProviderSet(CExtGridDataProvider* pDataProvider);
    virtual bool IsUndefined() const;
    virtual bool IsValueSuppressed() const;
    virtual bool IsEmpty() const;
    virtual void Empty();
    virtual void Reset();
    virtual void Assign(const CExtGridCell& other);
    // The sort's entry point: the providers pass the flags 6, the style masks 0xB0000 and 0x80
    // and 0 last; the base hands the other cell and the masks to CompareEx.
    virtual int Compare(DWORD dwCompareFlags, const CExtGridCell& other, DWORD dwStyleMask = 0,
                        DWORD dwStyleExMask = 0, DWORD dwReserved = 0) const;
    virtual int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const;
    virtual int CompareStyles(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const;
    virtual void TextGet(CString& strText) const;
    virtual void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false);
    virtual void TextSetLiteral(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false);
    virtual void VariantGet(VARIANT* pVariant) const;
    virtual LPCSTR TextBufferGet() const;
    virtual CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const;

    // 2. Painting (the cell's own font; the rest of the group follows with the painting).
    // The font the cell is drawn in: the provider's font of the cell's font index; bMustDelete
    // tells whether the caller owns the font.
    virtual HFONT QueryFont(CWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                            INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bMustDelete,
                            DWORD dwHelperPaintFlags = 0) const;

    // 3. Input (the parts the layers store; the rest of the group follows with the hooks).
    // Get stores 0 and answers false: only header cells keep a parameter.
    virtual bool ParameterAccess(LONGLONG* pValue, bool bGet);
    // Type below 0 minimum, 0 current, above 0 maximum; false without extents.
    virtual bool ExtentAccess(INT* pValue, bool bGet, INT nType);
    virtual bool ExtraSpaceAccess(INT* pValue, bool bGet, bool bAfter);
    virtual INT IconIndexGet() const;
    virtual INT IconIndexSet(INT nIconIndex);
    virtual INT FontIndexGet() const;
    virtual INT FontIndexSet(INT nFontIndex);
    // The provider's font of the font index; null without provider or index.
    virtual HFONT FontGet() const;

    // 4. Property layers: the defaults store nothing (the layer templates store).
    virtual COLORREF TextColorSet(INT nIndex, COLORREF clr);
    virtual COLORREF TextColorGet(INT nIndex) const;
    virtual COLORREF BkColorSet(INT nIndex, COLORREF clr);
    virtual COLORREF BkColorGet(INT nIndex) const;
    virtual void ResetColors(bool bText = true, bool bBack = true);
    virtual void AssignColors(const CExtGridCell& other, bool bText = true, bool bBack = true);
    virtual int CompareColors(const CExtGridCell& other, bool bText = true, bool bBack = true) const;
    virtual void SerializeColors(CArchive& ar, bool bText = true, bool bBack = true);
    virtual LPCSTR TipTextGet() const;
    virtual void TipTextSet(LPCSTR lpszTipText);
    // Spans are (columns, rows).
    virtual CSize JoinSet(CSize sizeJoin);
    virtual CSize JoinGet() const;
    virtual void JoinReset();
    virtual void JoinAssign(const CExtGridCell& other);
    virtual int JoinCompare(const CExtGridCell& other) const;
    virtual void JoinSerialize(CArchive& ar);
    virtual CSize JoinGetAt(CSize& sizeJoin, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const;
    virtual void FontHeightSet(LONG nValue);
    virtual bool FontHeightGet(LONG& nValue) const;
    virtual void FontHeightReset();
    virtual void FontWidthSet(LONG nValue);
    virtual bool FontWidthGet(LONG& nValue) const;
    virtual void FontWidthReset();
    virtual void FontWeightSet(LONG nValue);
    virtual bool FontWeightGet(LONG& nValue) const;
    virtual void FontWeightReset();
    virtual void FontItalicSet(bool bValue);
    virtual bool FontItalicGet(bool& bValue) const;
    virtual void FontItalicReset();
    virtual void FontUnderlineSet(bool bValue);
    virtual bool FontUnderlineGet(bool& bValue) const;
    virtual void FontUnderlineReset();
    virtual void FontStrikeOutSet(bool bValue);
    virtual bool FontStrikeOutGet(bool& bValue) const;
    virtual void FontStrikeOutReset();
    virtual void FontCharSetSet(BYTE nValue);
    virtual bool FontCharSetGet(BYTE& nValue) const;
    virtual void FontCharSetReset();
    virtual void FontQualitySet(BYTE nValue);
    virtual bool FontQualityGet(BYTE& nValue) const;
    virtual void FontQualityReset();
    virtual void FontFaceNameSet(LPCSTR lpszFaceName);
    virtual bool FontFaceNameGet(CString& strFaceName) const;
    virtual void FontFaceNameReset();

    // What the grid reads of the layers: extents by kind, the header's sizing weight, the
    // stored span and the colours of index 0 and 1.
    bool ExtentGet(INT& nExtent, INT nType = 0) const;
    bool ExtentSet(INT nExtent, INT nType = 0);
    bool ParamGet(LONGLONG& nValue) const;
    bool ParamSet(LONGLONG nValue);
    CSize SpanGet() const { return JoinGet(); }
    CSize SpanSet(LONG nColumns, LONG nRows) { return JoinSet(CSize(nColumns, nRows)); }
    COLORREF ForeColorGet(INT nIndex) const { return TextColorGet(nIndex); }
    COLORREF BackColorGet(INT nIndex) const { return BkColorGet(nIndex); }

    void InitDefaults();

    // Cells on an allocator: the destructor without freeing, then FreeOnIMalloc.
    static void DestroyAndFree(CExtGridCell* pCell, IMalloc* pMalloc, bool bThrow = false);
    // Frees when the allocator answers that it made the memory; otherwise, with bThrow, the
    // framework's memory exception.
    static void FreeOnIMalloc(void* pMemory, IMalloc* pMalloc, bool bThrow = false);

    // The cell whose popup (list, menu or picker) is being tracked; a cell clears it when it goes.
    static CExtGridCell* g_pTrackedCell;

    // The schema check of a loading cell: a cell read as an object must carry schema 1, else
    // the archive's bad-schema exception.
    static void SerializeSchemaCheck(CArchive& ar);
    // A loaded value outside its range: the archive's bad-index exception.
    static void ThrowBadIndex(CArchive& ar);

    // The shape of every concrete cell's Clone: with an allocator the new cell lives there and
    // keeps the source's provider; without one it comes from the class factory (no provider).
    template <class TCell>
    static TCell* CloneCellT(const TCell& source, IMalloc* pMalloc)
    {
        TCell* pNew = nullptr;
        if (pMalloc != nullptr)
        {
            void* pMemory = AllocOnIMalloc(sizeof(TCell), pMalloc, false);
            if (pMemory == nullptr)
                return nullptr;
            try
            {
                pNew = ::new (pMemory) TCell(source.DataProviderGet());
            }
            catch (...)
            {
                FreeOnIMalloc(pMemory, pMalloc, false);
                throw;
            }
            pNew->Assign(source);
            return pNew;
        }
        try
        {
            CObject* pObject = source.GetRuntimeClass()->CreateObject();
            if (pObject == nullptr)
                return nullptr;
            pNew = static_cast<TCell*>(pObject);
            pNew->Assign(source);
        }
        catch (CException* e)
        {
            e->Delete();
            return nullptr;
        }
        catch (...)
        {
            return nullptr;
        }
        return pNew;
    }

    // The shape of Clone for the layer templates, which are not registered: without an
    // allocator the new cell comes from the heap and still keeps the source's provider.
    template <class TCell>
    static TCell* CloneLayerT(const TCell& source, IMalloc* pMalloc)
    {
        if (pMalloc != nullptr)
            return CloneCellT(source, pMalloc);
        TCell* pNew = nullptr;
        try
        {
            pNew = new TCell(source.DataProviderGet());
            pNew->Assign(source);
        }
        catch (CException* e)
        {
            e->Delete();
            delete pNew;
            return nullptr;
        }
        catch (...)
        {
            delete pNew;
            return nullptr;
        }
        return pNew;
    }

protected:
    CExtGridDataProvider* m_pDataProvider;
    DWORD m_dwStyle;
    DWORD m_dwStyleEx;
    INT m_nIconIndex;
    INT m_nFontIndex;
    DWORD m_dwAuxData;
};

// VARIANT release, copy, comparison and storage. 64-bit integers are released and copied by
// value; the comparison takes a fast path of its own and otherwise the system's VarCmp.
HRESULT ExtVariantClear(VARIANT* pVariant);
HRESULT ExtVariantCopy(VARIANT* pDest, const VARIANT* pSrc);
// 0 less, 1 equal, 2 greater, 3 null, or a failure code; with bNullAsEqual null and failure
// count as equal.
HRESULT ExtVarCmp(const VARIANT* pLeft, const VARIANT* pRight, LCID lcid, ULONG dwFlags, bool bNullAsEqual);
// -1, 0 or 1.
int ExtVariantCompare(const VARIANT* pLeft, const VARIANT* pRight, LCID lcid = LOCALE_USER_DEFAULT,
                      ULONG dwFlags = 0);
// Stores a value into a stream or loads it from one; with pFixedType the type is not stored
// and is taken from there on loading. Loading accepts the sized scalars, VT_EMPTY, VT_BSTR,
// VT_DECIMAL and null objects (a null class id) only, and leaves VT_EMPTY when it fails.
HRESULT ExtVariantStreamExchange(VARIANT* pVariant, IStream* pStream, bool bStore, const VARTYPE* pFixedType);
HRESULT ExtVariantStreamExchange(VARIANT* pVariant, IStream* pStream, bool bStore);
HRESULT ExtVariantSerialize(VARIANT* pVariant, CArchive& ar);
