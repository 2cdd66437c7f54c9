// CExtGridCellFraction: a number cell that shows its value as a whole part and a common
// fraction ("3  1/4"): the best fraction up to a denominator limit (modes 0 to 4) or a fraction
// with a fixed denominator (modes 5 to 10: halves, quarters, eighths, sixteenths, tenths,
// hundredths). The stored value is not changed.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellNumberBase.h"

// The continued-fraction approximation of a value: whole part, numerator and denominator, the
// denominator at most nMaxDenominator; the last approximation error.
double FractionApproximate(double dValue, LONGLONG& nWhole, LONGLONG& nNumerator, LONGLONG& nDenominator,
                           LONGLONG nMaxDenominator);
// The same, without a limit, until the error is within the tolerance.
double FractionApproximateTolerance(double dValue, LONGLONG& nWhole, LONGLONG& nNumerator, LONGLONG& nDenominator,
                                    double dTolerance);
// floor(x), or ceil(x) when the part above floor(x) is at least one half.
double RoundHalfUp(double x);

class CExtGridCellFraction : public CExtGridCellNumberBase
{
    DECLARE_SERIAL(CExtGridCellFraction)
public:
    explicit CExtGridCellFraction(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellFraction() override;

    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void VariantFormatText(CString& strText, const VARIANT* pVariant = nullptr) const override;

    // Writes the text into the buffer (zero-filled first); null for a null buffer or a size
    // below 2.
    virtual LPSTR FractionFormat(double dValue, LPSTR pBuffer, int nBufferSize) const;

    INT FractionModeGet() const { return m_nFractionMode; }
    void FractionModeSet(INT nMode) { m_nFractionMode = nMode; }

    // The value as a double for display (0.0 when it cannot be converted).
    static double DisplayDouble(const VARIANT* pValue);

protected:
    INT m_nFractionMode;
};
