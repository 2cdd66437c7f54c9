/*
 * Puts per-cell settings in front of the locale: a getter returns the cell's own setting when
 * there is one and otherwise asks CExtGridCellNumberBase. A negative number or an empty string
 * stands for no setting. The base's formatting calls these getters virtually, so a changed setting
 * shows the next time the text is built. Assign and Serialize handle the settings after the base's
 * part.
 */
#include "CExtGridCellNumber.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellNumber, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellNumber::CExtGridCellNumber(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumberBase(pDataProvider), m_nOptions(OPTION_FIXED_DECIMALS), m_nDigitCount(-1),
      m_nLeadingZero(-1), m_nNegativeOrder(-1)
{
}

CExtGridCellNumber::~CExtGridCellNumber() = default;

CExtGridCell* CExtGridCellNumber::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

// A set digit count wins unchecked; PipelineDigits later limits it to 0 to 9. Otherwise
// OPTION_VALUE_DECIMALS can only raise the base's count: with 2 locale digits, 1.2345 gives 4
// while 1.5 stays at 2.
INT CExtGridCellNumber::NumberDigitsOf(const VARIANT* pVariant) const
{
    if (m_nDigitCount >= 0)
        return m_nDigitCount;
    INT nDigits = CExtGridCellNumberBase::DecimalDigitsGet(pVariant);
    if ((m_nOptions & OPTION_VALUE_DECIMALS) != 0)
    {
        CString strPlain;
        if (PlainNumberTextGet(pVariant != nullptr ? pVariant : ValuePtr(), strPlain))
        {
            const INT nValue = PlainTextDecimals(strPlain);
            if (nValue > nDigits)
                nDigits = nValue;
        }
    }
    return nDigits;
}

INT CExtGridCellNumber::DecimalDigitsGet(const VARIANT* pVariant) const { return NumberDigitsOf(pVariant); }

UINT CExtGridCellNumber::LeadingZeroGet() const
{
    // 0 is a real setting, not a missing one: it shows .5 where 1 shows 0.5.
    return m_nLeadingZero >= 0 ? (UINT)m_nLeadingZero : CExtGridCellNumberBase::LeadingZeroGet();
}

bool CExtGridCellNumber::IsFixedDecimals() const { return (m_nOptions & OPTION_FIXED_DECIMALS) != 0; }

void CExtGridCellNumber::GroupingGet(CString& strText) const
{
    // An empty setting cannot switch grouping off, as it falls back to the locale. The text "0"
    // does, because GroupingValue turns it into 0.
    if (!m_strGrouping.IsEmpty())
        strText = m_strGrouping;
    else
        CExtGridCellNumberBase::GroupingGet(strText);
}

void CExtGridCellNumber::DecimalSeparatorGet(CString& strText) const
{
    if (!m_strDecimalSeparator.IsEmpty())
        strText = m_strDecimalSeparator;
    else
        CExtGridCellNumberBase::DecimalSeparatorGet(strText);
}

void CExtGridCellNumber::ThousandSeparatorGet(CString& strText) const
{
    if (!m_strThousandSeparator.IsEmpty())
        strText = m_strThousandSeparator;
    else
        CExtGridCellNumberBase::ThousandSeparatorGet(strText);
}

UINT CExtGridCellNumber::NegativeOrderGet() const
{
    return m_nNegativeOrder >= 0 ? (UINT)m_nNegativeOrder : CExtGridCellNumberBase::NegativeOrderGet();
}

void CExtGridCellNumber::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumberBase::Assign(other);
    if (const auto* pOther = dynamic_cast<const CExtGridCellNumber*>(&other))
    {
        m_nOptions = pOther->m_nOptions;
        m_nDigitCount = pOther->m_nDigitCount;
        m_nLeadingZero = pOther->m_nLeadingZero;
        m_nNegativeOrder = pOther->m_nNegativeOrder;
        m_strGrouping = pOther->m_strGrouping;
        m_strDecimalSeparator = pOther->m_strDecimalSeparator;
        m_strThousandSeparator = pOther->m_strThousandSeparator;
    }
    else
    {
        // The options become 0, not the constructor's fixed decimals. The text then shows no more
        // decimals than the value has, so 1.5 with 2 locale digits has one.
        m_nOptions = 0;
        m_nDigitCount = m_nLeadingZero = m_nNegativeOrder = -1;
        m_strGrouping.Empty();
        m_strDecimalSeparator.Empty();
        m_strThousandSeparator.Empty();
    }
}

void CExtGridCellNumber::Serialize(CArchive& ar)
{
    CExtGridCellNumberBase::Serialize(ar);
    if (ar.IsStoring())
    {
        // The two option bits travel as separate bytes, then three LONGs and three strings;
        // loading must read the same order and widths.
        ar << (BYTE)((m_nOptions & OPTION_FIXED_DECIMALS) != 0 ? 1 : 0);
        ar << (BYTE)((m_nOptions & OPTION_VALUE_DECIMALS) != 0 ? 1 : 0);
        ar << (LONG)m_nDigitCount << (LONG)m_nLeadingZero << (LONG)m_nNegativeOrder;
        ar << m_strGrouping << m_strDecimalSeparator << m_strThousandSeparator;
    }
    else
    {
        BYTE nFixed = 0, nValueDecimals = 0;
        LONG nDigits = -1, nLeadingZero = -1, nNegativeOrder = -1;
        ar >> nFixed >> nValueDecimals >> nDigits >> nLeadingZero >> nNegativeOrder;
        ar >> m_strGrouping >> m_strDecimalSeparator >> m_strThousandSeparator;
        // Only a byte of exactly 1 sets an option; any other value reads as off.
        m_nOptions = (BYTE)((nFixed == 1 ? OPTION_FIXED_DECIMALS : 0) | (nValueDecimals == 1 ? OPTION_VALUE_DECIMALS : 0));
        m_nDigitCount = nDigits;
        m_nLeadingZero = nLeadingZero;
        m_nNegativeOrder = nNegativeOrder;
    }
}
