// Test cells for the grid's data side: an int and a text, compared on the int, cloned onto an
// allocator and serialised after the base cell's words. A second class compares its text, and a
// serialisable class that is no cell stands for foreign data in an archive.
#pragma once

#include <CExtGridCell.h>

#include <vector>

class CGridTestCell : public CExtGridCell
{
    DECLARE_SERIAL(CGridTestCell)
public:
    explicit CGridTestCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCell(pProvider) { ++s_nConstructed; }
    CGridTestCell(int nValue, LPCSTR lpszText) : CGridTestCell() { ValueSet(nValue, lpszText); }
    ~CGridTestCell() override
    {
        ++s_nDestroyed;
        if (s_pDestroyedValues != nullptr)
            s_pDestroyedValues->push_back(m_nValue);
    }

    void ValueSet(int nValue, LPCSTR lpszText = "")
    {
        m_nValue = nValue;
        m_strText = lpszText;
        ModifyStyleEx(0, 0x80);
    }
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    int Compare(DWORD dwFlags, const CExtGridCell& other, DWORD dwStyleMask = 0, DWORD dwStyleExMask = 0,
                DWORD dwReserved = 0) const override;
    void TextGet(CString& strText) const override { strText = m_strText; }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }

    int m_nValue = 0;
    CString m_strText;

    static int s_nConstructed;
    static int s_nDestroyed;
    static std::vector<int>* s_pDestroyedValues; // when set, the values of destroyed cells in order
};

// A cell that keeps its text itself: the base comparison compares stored texts.
class CGridTestTextCell : public CExtGridCell
{
    DECLARE_SERIAL(CGridTestTextCell)
public:
    explicit CGridTestTextCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCell(pProvider) {}
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    void TextGet(CString& strText) const override { strText = m_strText; }
    void TextSet(LPCSTR lpszText = nullptr, bool = false) override
    {
        m_strText = lpszText ? lpszText : "";
        ModifyStyleEx(0, 0x80);
    }
    LPCSTR TextBufferGet() const override { return m_strText; }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }

    CString m_strText;
};

// Serialisable, creatable by name, and no cell.
class CGridTestForeign : public CObject
{
    DECLARE_SERIAL(CGridTestForeign)
public:
    CGridTestForeign() { ++s_nConstructed; }
    void Serialize(CArchive& ar) override;
    DWORD m_dwValue = 0;
    static int s_nConstructed;
};

// A cell class built on TBase that keeps the extents a test gives it: minimum, current and
// maximum (a negative one: the cell has no such extent).
template <class TBase>
class CGridTestExtentsCell : public TBase
{
public:
    CGridTestExtentsCell(CExtGridDataProvider* pProvider, INT nMin, INT nExtent, INT nMax)
        : TBase(pProvider), m_nMin(nMin), m_nExtent(nExtent), m_nMax(nMax)
    {
    }
    void Assign(const CExtGridCell& other) override
    {
        TBase::Assign(other);
        if (const auto* p = dynamic_cast<const CGridTestExtentsCell*>(&other))
        {
            m_nMin = p->m_nMin;
            m_nExtent = p->m_nExtent;
            m_nMax = p->m_nMax;
        }
    }
    bool ExtentAccess(INT* pValue, bool bGet, INT nType) override
    {
        INT& n = nType < 0 ? m_nMin : nType > 0 ? m_nMax : m_nExtent;
        if (n < 0)
            return false;
        if (bGet)
            *pValue = n;
        else
            n = *pValue;
        return true;
    }
    INT m_nMin, m_nExtent, m_nMax;
};
