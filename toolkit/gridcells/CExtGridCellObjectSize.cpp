/*
 * Turns a byte count into a number with a unit name. The value is copied and made numeric, then
 * divided by a power of 1024, either for the unit set on the cell or for the first unit that
 * brings it under 1024. The quotient goes on through the number cell's plain text, digit rule and
 * locale formatting, and the unit name is appended. The stored value is not changed by this, and
 * Assign and Serialize carry the unit along.
 */
#include "CExtGridCellObjectSize.h"

#include "CExtGridCellPercentage.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

#include <cmath>

IMPLEMENT_SERIAL(CExtGridCellObjectSize, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)

CExtGridCellObjectSize::CExtGridCellObjectSize(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumber(pDataProvider), m_nUnit(0)
{
    m_nOptions &= (BYTE)~OPTION_FIXED_DECIMALS;
}

CExtGridCellObjectSize::~CExtGridCellObjectSize() = default;

CExtGridCell* CExtGridCellObjectSize::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

INT CExtGridCellObjectSize::DecimalDigitsGet(const VARIANT* pVariant) const
{
    const VARIANT* pValue = pVariant != nullptr ? pVariant : ValuePtr();
    // VariantFormatText passes the quotient in here, so the digits follow the number on screen and
    // not the stored byte count.
    return CExtGridCellPercentage::SharedDigitsGet(*this, m_nDigitCount, pValue, NumberDigitsOf(pValue));
}

void CExtGridCellObjectSize::UnitNameGet(INT nUnit, CString& strText) const
{
    static const char* const kNames[] = {"bytes", "KB", "MB", "GB", "TB", "PB", "EB"};
    strText.Empty();
    // Unit 0 gets here when the automatic search found no unit; the text then stays empty.
    if (nUnit < 1 || nUnit > 7)
        return;
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    // The string ids run in unit order from 30578, so unit 3 reads 30580. A missing or empty
    // resource falls back to the English name.
    if (pManager != nullptr && pManager->LoadStringDefault(strText, 30578 + (nUnit - 1)) && !strText.IsEmpty())
        return;
    strText = kNames[nUnit - 1];
}

void CExtGridCellObjectSize::VariantFormatText(CString& strText, const VARIANT* pVariant) const
{
    strText.Empty();
    const VARIANT* pValue = pVariant != nullptr ? pVariant : ValuePtr();
    CExtGridCellVariant value;
    if (!value.AssignVariant(pValue, false) || !TextValueToNumber(value))
        return;
    INT nShownUnit = 0;
    auto divide = [&](INT nUnit, VARIANT* pOut) -> bool {
        VARIANT divisor;
        ::VariantInit(&divisor);
        divisor.vt = VT_R8;
        // 2 to the power 10 * (nUnit - 1): unit 3 divides by 2^20 = 1048576.
        divisor.dblVal = std::ldexp(1.0, 10 * (nUnit - 1));
        ::VariantInit(pOut);
        return SUCCEEDED(::VarDiv(value.ValuePtr(), &divisor, pOut));
    };
    if (m_nUnit == 1)
        nShownUnit = 1;
    else if (m_nUnit >= 2 && m_nUnit <= 7)
    {
        VARIANT q;
        if (divide(m_nUnit, &q))
        {
            value.AssignVariant(&q, false);
            ::VariantClear(&q);
        }
        nShownUnit = m_nUnit;
    }
    else
    {
        VARIANT limit;
        ::VariantInit(&limit);
        limit.vt = VT_R8;
        limit.dblVal = 1024.0;
        // The search starts at KB, so 500 shows as a fraction of a KB and not as bytes. 5242880
        // gives 5120 for KB, which is too large, then 5 for MB. If no unit fits, the number stays
        // undivided.
        for (INT nUnit = 2; nUnit <= 7; ++nUnit)
        {
            VARIANT q;
            if (!divide(nUnit, &q))
                continue;
            if (ExtVariantCompare(&q, &limit, LOCALE_USER_DEFAULT, 0) < 0)
            {
                value.AssignVariant(&q, false);
                ::VariantClear(&q);
                nShownUnit = nUnit;
                break;
            }
            ::VariantClear(&q);
        }
    }
    CString strPlain;
    if (!PlainNumberTextGet(value.ValuePtr(), strPlain))
        return;
    INT nDigits = DecimalDigitsGet(value.ValuePtr());
    if (!IsFixedDecimals())
    {
        // Drops padding zeros: the plain text "1.5" has one decimal, so a rule asking for two
        // digits is cut to one.
        const INT nText = PlainTextDecimals(strPlain);
        if (nText < nDigits)
            nDigits = nText;
    }
    if (nDigits < 0)
        nDigits = 0;
    // A digit count set on the cell comes back unchanged from SharedDigitsGet and may exceed 9.
    if (nDigits > 9)
        nDigits = 9;
    const CString strNumber = FormatPlainNumber(strPlain, nDigits);
    CString strUnit;
    UnitNameGet(nShownUnit, strUnit);
    strText.Format("%s %s", (LPCSTR)strNumber, (LPCSTR)strUnit);
    // Removes the blank left behind when the unit name is empty.
    strText.TrimRight();
}

void CExtGridCellObjectSize::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumber::Assign(other);
    const auto* pOther = dynamic_cast<const CExtGridCellObjectSize*>(&other);
    // A source of another cell type has no unit, so the cell returns to automatic.
    m_nUnit = pOther != nullptr ? pOther->m_nUnit : 0;
}

void CExtGridCellObjectSize::Serialize(CArchive& ar)
{
    // The base part comes first in both directions, and the unit follows as a LONG; changing this
    // order or width breaks stored archives.
    CExtGridCellNumber::Serialize(ar);
    if (ar.IsStoring())
        ar << (LONG)m_nUnit;
    else
    {
        LONG n = 0;
        ar >> n;
        m_nUnit = n;
    }
}
