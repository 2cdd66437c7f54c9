// CExtGridCellScientific: a number cell that shows its value in exponent notation with a given
// number of mantissa decimals ("1.23e+04"; negative means 2, more than 16 print as 16), the same
// in every C runtime locale. Its editor shows that text, which the variant conversion reads back.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumberBase.h"

class CExtGridCellScientific : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellScientific)
public:
    explicit CExtGridCellScientific(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellScientific() override;

    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void VariantFormatText(CString& strText, const VARIANT* pVariant = nullptr) const override;
    // The cell base's rule: the shown text.
    void TextGetForEdit(CString& strText) const override;

    INT DecimalsGet() const { return m_nDecimals; }
    void DecimalsSet(INT nDecimals) { m_nDecimals = nDecimals; }

protected:
    INT m_nDecimals;
};
