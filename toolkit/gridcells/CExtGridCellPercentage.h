// CExtGridCellPercentage: a number cell showing its value times 100 with a percent sign placed
// by the sign position (0 "%12.5", 1 "% 12.5", 2 "12.5%", 3 "12.5 %"; negative means 2). An
// integral percentage shows no decimals unless a digit count is set.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumber.h"

class CExtGridCellPercentage : public CExtGridCellNumber
{
    DECLARE_SERIAL(CExtGridCellPercentage)
public:
    explicit CExtGridCellPercentage(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellPercentage() override;

    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void VariantFormatText(CString& strText, const VARIANT* pVariant = nullptr) const override;
    bool DisplayValueAdjust(VARIANT* pVariant) const override;
    INT DecimalDigitsGet(const VARIANT* pVariant = nullptr) const override;

    virtual INT SignPositionGet() const;
    void SignPositionSet(INT n) { m_nSignPosition = n; }

    // The digit rule the percentage and the object size share: a set count, else none for an
    // integral shown value, else the number cell's rule.
    static INT SharedDigitsGet(const CExtGridCellNumber& cell, INT nDigitCount, const VARIANT* pValue,
                               INT nNumberRule);

protected:
    INT m_nSignPosition;
};
