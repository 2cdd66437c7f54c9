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

    void InitDefaults();

    // Cells on an allocator: the destructor without freeing, then FreeOnIMalloc.
    static void DestroyAndFree(CExtGridCell* pCell, IMalloc* pMalloc, bool bThrow = false);
    // Frees when the allocator answers that it made the memory; otherwise, with bThrow, the
    // framework's memory exception.
    static void FreeOnIMalloc(void* pMemory, IMalloc* pMalloc, bool bThrow = false);

    // The cell whose popup (list, menu or picker) is being tracked; a cell clears it when it goes.
    static CExtGridCell* g_pTrackedCell;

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

protected:
    CExtGridDataProvider* m_pDataProvider;
    DWORD m_dwStyle;
    DWORD m_dwStyleEx;
    INT m_nIconIndex;
    INT m_nFontIndex;
    DWORD m_dwAuxData;
};
