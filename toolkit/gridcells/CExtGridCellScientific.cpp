/*
 * Turns the cell's number into exponent text by building a printf format from the decimals
 * setting. The decimal point is then made a plain point, whatever the C runtime's locale wrote.
 * The setting travels with the cell through Assign and Serialize.
 */
#include "CExtGridCellScientific.h"

#include "CExtGridCellFraction.h"
#include "ExtStartup.h"

#include <clocale>
#include <cstdio>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellScientific, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellScientific::CExtGridCellScientific(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumberBase(pDataProvider), m_nDecimals(-1)
{
}

CExtGridCellScientific::~CExtGridCellScientific() = default;

CExtGridCell* CExtGridCellScientific::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

void CExtGridCellScientific::VariantFormatText(CString& strText, const VARIANT* pVariant) const
{
    const double d = CExtGridCellFraction::DisplayDouble(pVariant != nullptr ? pVariant : ValuePtr());
    // The limits are applied while formatting; the stored setting stays as it was given.
    INT nDecimals = m_nDecimals < 0 ? 2 : m_nDecimals;
    // The largest double with 16 decimals and a three-digit exponent fits the 100 characters.
    if (nDecimals > 16)
        nDecimals = 16;
    char szFormat[16] = {};
    // With two decimals the format becomes "%.2e", and 12345 prints as "1.23e+04".
    snprintf(szFormat, sizeof szFormat, "%%.%de", nDecimals);
    char sz[101] = {};
    snprintf(sz, 100, szFormat, d);
    // The C runtime's locale may write another decimal point.
    const lconv* pConv = localeconv();
    const char* szPoint = pConv != nullptr && pConv->decimal_point != nullptr ? pConv->decimal_point : ".";
    if (strcmp(szPoint, ".") != 0 && *szPoint != '\0')
        if (char* p = strstr(sz, szPoint))
        {
            const size_t nPoint = strlen(szPoint);
            *p = '.';
            // A point of several bytes shrinks to one, so the rest moves left together with its
            // terminating zero.
            memmove(p + 1, p + nPoint, strlen(p + nPoint) + 1);
        }
    strText = sz;
}

void CExtGridCellScientific::TextGetForEdit(CString& strText) const { CExtGridCell::TextGetForEdit(strText); }

void CExtGridCellScientific::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumberBase::Assign(other);
    const auto* pOther = dynamic_cast<const CExtGridCellScientific*>(&other);
    // A source of another class has no decimals setting, so this cell goes back to the default.
    m_nDecimals = pOther != nullptr ? pOther->m_nDecimals : -1;
}

void CExtGridCellScientific::Serialize(CArchive& ar)
{
    CExtGridCellNumberBase::Serialize(ar);
    if (ar.IsStoring())
        ar << (LONG)m_nDecimals;
    else
    {
        LONG n = -1;
        ar >> n;
        m_nDecimals = n;
    }
}
