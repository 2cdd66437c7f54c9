/*
 * Shows a value times 100 with a percent sign. DisplayValueAdjust does the scaling on a variant
 * the caller supplies, the digit rule applies the same scaling to a copy to see whether the result
 * is whole, and VariantFormatText places the sign around the text the number cell returns. The
 * sign position is kept per cell and travels with Assign and Serialize.
 */
#include "CExtGridCellPercentage.h"

#include "ExtStartup.h"

#include <cstdio>

IMPLEMENT_SERIAL(CExtGridCellPercentage, CExtGridCellNumber, VERSIONABLE_SCHEMA | 1)

CExtGridCellPercentage::CExtGridCellPercentage(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumber(pDataProvider), m_nSignPosition(-1)
{
}

CExtGridCellPercentage::~CExtGridCellPercentage() = default;

CExtGridCell* CExtGridCellPercentage::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

INT CExtGridCellPercentage::SignPositionGet() const { return m_nSignPosition < 0 ? 2 : m_nSignPosition; }

bool CExtGridCellPercentage::DisplayValueAdjust(VARIANT* pVariant) const
{
    if (pVariant == nullptr)
        return false;
    // A text value is read in the shown locale, not in the user's.
    CExtGridCellVariant number;
    // Works on a copy, so a failure here or in the multiplication leaves the caller's variant as
    // it was.
    if (!number.AssignVariant(pVariant, false) || !TextValueToNumber(number))
        return false;
    VARIANT hundred, product;
    ::VariantInit(&hundred);
    ::VariantInit(&product);
    hundred.vt = VT_UI1;
    hundred.bVal = 100;
    // VarMul picks the result type from its operands: a double 0.125 gives the double 12.5.
    if (FAILED(::VarMul(number.ValuePtr(), &hundred, &product)))
        return false;
    // The old value may own a string, so it is released before being overwritten. The product then
    // belongs to the caller and is not cleared here.
    ExtVariantClear(pVariant);
    *pVariant = product;
    return true;
}

INT CExtGridCellPercentage::SharedDigitsGet(const CExtGridCellNumber& cell, INT nDigitCount, const VARIANT* pValue,
                                            INT nNumberRule)
{
    // A set count wins even when it is 0; a negative one means unset.
    if (nDigitCount >= 0)
        return nDigitCount;
    CExtGridCellVariant copy;
    // The virtual call lets each cell type test the number it shows: for the percentage, 0.5
    // becomes 50 and needs no decimals.
    if (!copy.AssignVariant(pValue, false) || !cell.DisplayValueAdjust(copy.ValuePtr()))
        return 0;
    VARIANT asI8, asR8;
    ::VariantInit(&asI8);
    ::VariantInit(&asR8);
    // The conversion to VT_I8 rounds, so a fraction shows up as a difference from the double: 12.5
    // does not match its rounded value. A number too large for 64 bits fails to convert and takes
    // the number rule.
    const bool bIntegral = SUCCEEDED(::VariantChangeType(&asI8, copy.ValuePtr(), 0, VT_I8)) &&
                           SUCCEEDED(::VariantChangeType(&asR8, copy.ValuePtr(), 0, VT_R8)) &&
                           (double)asI8.llVal == asR8.dblVal;
    if (bIntegral)
        return 0;
    return nNumberRule;
}

INT CExtGridCellPercentage::DecimalDigitsGet(const VARIANT* pVariant) const
{
    const VARIANT* pValue = pVariant != nullptr ? pVariant : ValuePtr();
    return SharedDigitsGet(*this, m_nDigitCount, pValue, NumberDigitsOf(pValue));
}

void CExtGridCellPercentage::VariantFormatText(CString& strText, const VARIANT* pVariant) const
{
    CString strNumber;
    CExtGridCellNumber::VariantFormatText(strNumber, pVariant);
    strText.Empty();
    // Without a number there is no lone percent sign.
    if (strNumber.IsEmpty())
        return;
    switch (SignPositionGet())
    {
    case 0:
        strText.Format("%%%s", (LPCSTR)strNumber);
        break;
    case 1:
        strText.Format("%% %s", (LPCSTR)strNumber);
        break;
    case 2:
        strText.Format("%s%%", (LPCSTR)strNumber);
        break;
    case 3:
        strText.Format("%s %%", (LPCSTR)strNumber);
        break;
    // Positions above 3 match no case and leave the text empty.
    default:
        break;
    }
}

void CExtGridCellPercentage::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumber::Assign(other);
    const auto* pOther = dynamic_cast<const CExtGridCellPercentage*>(&other);
    // A source of another type resets the position to -1, which SignPositionGet reads as 2.
    m_nSignPosition = pOther != nullptr ? pOther->m_nSignPosition : -1;
}

void CExtGridCellPercentage::Serialize(CArchive& ar)
{
    // The position follows the base data when storing and when loading; both sides must keep this
    // order.
    CExtGridCellNumber::Serialize(ar);
    if (ar.IsStoring())
        ar << (LONG)m_nSignPosition;
    else
    {
        LONG n = -1;
        ar >> n;
        m_nSignPosition = n;
    }
}
