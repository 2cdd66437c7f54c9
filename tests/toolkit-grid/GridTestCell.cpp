/*
 * Stores, copies and compares the test cells' own data on top of the base cell's. The cells'
 * Serialize and Assign run the base version first, then their own fields, so loading must read in
 * the order storing wrote. The static counters are shared by all instances and nothing here resets
 * them.
 */
#include "GridTestCell.h"

IMPLEMENT_SERIAL(CGridTestCell, CExtGridCell, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CGridTestTextCell, CExtGridCell, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CGridTestForeign, CObject, VERSIONABLE_SCHEMA | 1)

int CGridTestCell::s_nConstructed = 0;
int CGridTestCell::s_nDestroyed = 0;
std::vector<int>* CGridTestCell::s_pDestroyedValues = nullptr;
int CGridTestForeign::s_nConstructed = 0;

void CGridTestCell::Serialize(CArchive& ar)
{
    CExtGridCell::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << (LONG)m_nValue << m_strText;
    }
    else
    {
        LONG n = 0;
        ar >> n >> m_strText;
        m_nValue = n;
    }
}

void CGridTestCell::Assign(const CExtGridCell& other)
{
    CExtGridCell::Assign(other);
    // From a cell of another class only the base part is taken; value and text stay as they were.
    if (const CGridTestCell* p = DYNAMIC_DOWNCAST(CGridTestCell, const_cast<CExtGridCell*>(&other)))
    {
        m_nValue = p->m_nValue;
        m_strText = p->m_strText;
    }
}

int CGridTestCell::Compare(DWORD dwFlags, const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask,
                           DWORD dwReserved) const
{
    if (const CGridTestCell* p = DYNAMIC_DOWNCAST(CGridTestCell, const_cast<CExtGridCell*>(&other)))
    {
        // The texts take no part: 3 against 5 gives -1, and equal values leave the result to the
        // styles.
        if (m_nValue != p->m_nValue)
            return m_nValue < p->m_nValue ? -1 : 1;
        return CompareStyles(other, dwStyleMask, dwStyleExMask);
    }
    return CExtGridCell::Compare(dwFlags, other, dwStyleMask, dwStyleExMask, dwReserved);
}

void CGridTestTextCell::Serialize(CArchive& ar)
{
    CExtGridCell::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strText;
    else
        ar >> m_strText;
}

void CGridTestTextCell::Assign(const CExtGridCell& other)
{
    CExtGridCell::Assign(other);
    // Asking through the virtual TextGet takes the text from other cell classes too.
    CString strText;
    other.TextGet(strText);
    m_strText = strText;
}

void CGridTestForeign::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << m_dwValue;
    else
        ar >> m_dwValue;
}
