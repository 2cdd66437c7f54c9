// CExtGridCellObjectSize: a number cell showing a byte count in bytes, KB, MB, ... EB (unit 0:
// the first unit from KB up whose quotient is below 1024). Decimals are not fixed.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumber.h"

class CExtGridCellObjectSize : public CExtGridCellNumber
{
    DECLARE_SERIAL(CExtGridCellObjectSize)
public:
    explicit CExtGridCellObjectSize(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellObjectSize() override;

    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void VariantFormatText(CString& strText, const VARIANT* pVariant = nullptr) const override;
    INT DecimalDigitsGet(const VARIANT* pVariant = nullptr) const override;

    // 1 bytes, 2 KB ... 7 EB; other units the empty text.
    virtual void UnitNameGet(INT nUnit, CString& strText) const;
    // 0 automatic, 1 bytes, 2 KB, 3 MB, 4 GB, 5 TB, 6 PB, 7 EB.
    INT UnitGet() const { return m_nUnit; }
    void UnitSet(INT nUnit) { m_nUnit = nUnit; }

protected:
    INT m_nUnit;
};
