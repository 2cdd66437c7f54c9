/*
 * Turns a cell's number into text made of a whole part and a fraction. VariantFormatText converts
 * the value to a double and passes it to FractionFormat, which picks a denominator limit or a
 * fixed denominator from the mode and assembles the text. The search itself is FractionRun, a
 * continued fraction over the part after the point, reached through two wrappers that stop by
 * limit or by tolerance. The mode is the cell's one added state, and Assign and Serialize carry it
 * along after the base class's part.
 */
#include "CExtGridCellFraction.h"

#include "ExtStartup.h"

#include <cmath>
#include <cstdio>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCellFraction, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

namespace
{
// 2^63: the first whole number a 64-bit signed integer cannot hold.
const double kWholeLimit = 9223372036854775808.0;

double FractionRun(double x, LONGLONG& nWhole, LONGLONG& nNumerator, LONGLONG& nDenominator, double dTolerance,
                   LONGLONG nLimit)
{
    const int nSign = x < 0.0 ? -1 : 1;
    const double a = std::fabs(x);
    // A whole part beyond 64 bits (or no number at all) has no fraction to find: the result
    // is all zeros with an infinite error.
    if (!(a + dTolerance < kWholeLimit))
    {
        nWhole = nNumerator = nDenominator = 0;
        return HUGE_VAL;
    }
    // Adding the tolerance lifts a value just below a whole number: 2.995 with a tolerance of 0.01
    // gives 3, and the negative remainder skips the search.
    LONGLONG W = (LONGLONG)(a + dTolerance);
    const double f = a - (double)W;
    LONGLONG N = 1, D = 0;
    double err = 0.0;
    if (f > dTolerance)
    {
        LONGLONG p1 = 0, p2 = 0;
        double e = dTolerance, z = f;
        bool bOverLimit = false;
        // A continued fraction of a double ends within a few dozen terms.
        for (int nPass = 0; nPass < 64; ++nPass)
        {
            const double t = 1.0 / z;
            const LONGLONG q = (LONGLONG)(t + e);
            z = t - (double)q;
            // On the first pass p1 is 0 and N stays 1. For 3.14159265 the passes give 1/7, 15/106,
            // 16/113 and then 4687/33102; a limit of 999 refuses the last and falls back to
            // 16/113.
            if (p1 != 0)
                N = N * q + p2;
            D = (LONGLONG)((double)N / f + 0.5);
            err = std::fabs((double)N / (double)D - f);
            if (nLimit > 0 && D > nLimit)
            {
                bOverLimit = true;
                break;
            }
            if (err <= dTolerance || z < e)
                break;
            e = dTolerance / err;
            p2 = p1;
            p1 = N;
        }
        if (bOverLimit)
        {
            if (p1 == 0)
            {
                D = nLimit;
                N = 1;
                // Even the first term passed the limit, so the choice is 1/nLimit or zero,
                // whichever is nearer. With limit 9, 0.06 becomes 1/9 and 0.05 becomes 0.
                if (std::fabs(1.0 / (double)nLimit - f) > f)
                {
                    N = 0;
                    D = 1;
                }
            }
            else
            {
                N = p1;
                D = (LONGLONG)((double)N / f + 0.5);
            }
        }
    }
    // A remainder near 1 can round to 1/1, which is carried into the whole part: 0.96 with limit 9
    // gives 1.
    if (N == D)
    {
        ++W;
        N = 0;
        D = 0;
    }
    else if (D == 0)
        N = 0;
    // The sign sits on one part: -3.25 gives -3 and 1/4, -0.25 gives 0 and -1/4.
    if (nSign < 0)
    {
        if (W != 0)
            W = -W;
        else
            N = -N;
    }
    nWhole = W;
    nNumerator = N;
    nDenominator = D;
    return err;
}
} // namespace

double FractionApproximate(double dValue, LONGLONG& nWhole, LONGLONG& nNumerator, LONGLONG& nDenominator,
                           LONGLONG nMaxDenominator)
{
    // FractionRun reads 0 as no limit, so a limit below 1 is raised to 1.
    return FractionRun(dValue, nWhole, nNumerator, nDenominator, 1e-14, nMaxDenominator > 0 ? nMaxDenominator : 1);
}

double FractionApproximateTolerance(double dValue, LONGLONG& nWhole, LONGLONG& nNumerator, LONGLONG& nDenominator,
                                    double dTolerance)
{
    return FractionRun(dValue, nWhole, nNumerator, nDenominator, dTolerance, 0);
}

double RoundHalfUp(double x)
{
    // Halves go upward for negatives too: 2.5 gives 3, -2.5 gives -2.
    const double f = std::floor(x);
    return x - f >= 0.5 ? std::ceil(x) : f;
}

CExtGridCellFraction::CExtGridCellFraction(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumberBase(pDataProvider), m_nFractionMode(0)
{
}

CExtGridCellFraction::~CExtGridCellFraction() = default;

CExtGridCell* CExtGridCellFraction::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

double CExtGridCellFraction::DisplayDouble(const VARIANT* pValue)
{
    CExtGridCellVariant temp;
    if (temp.AssignChangeType(VT_R8, pValue, true) && temp.vt == VT_R8)
        return temp.dblVal;
    return 0.0;
}

LPSTR CExtGridCellFraction::FractionFormat(double dValue, LPSTR pBuffer, int nBufferSize) const
{
    if (pBuffer == nullptr || nBufferSize < 2)
        return nullptr;
    // The copy at the end writes at most nBufferSize - 1 characters, so this fill supplies the
    // terminating zero.
    std::memset(pBuffer, 0, (size_t)nBufferSize);
    if (!std::isfinite(dValue))
        return pBuffer; // no number, no text
    if (std::fabs(dValue) >= kWholeLimit)
    {
        // A double this large is a whole number; it is written out in full, or not at all
        // when its digits do not fit.
        char szWhole[400] = {};
        const int nLen = snprintf(szWhole, sizeof szWhole, "%.0f", dValue);
        if (nLen > 0 && nLen < nBufferSize)
            std::memcpy(pBuffer, szWhole, (size_t)nLen);
        return pBuffer;
    }
    LONGLONG W = 0, N = 0, D = 0;
    static const LONGLONG kFixed[] = {2, 4, 8, 16, 10, 100};
    switch (m_nFractionMode)
    {
    case 0:
        FractionApproximateTolerance(dValue, W, N, D, 1e-14);
        break;
    case 1:
        FractionApproximate(dValue, W, N, D, 9);
        break;
    case 2:
        FractionApproximate(dValue, W, N, D, 99);
        break;
    case 4:
        FractionApproximate(dValue, W, N, D, 9999);
        break;
    default:
        FractionApproximate(dValue, W, N, D, 999);
        break;
    }
    if (m_nFractionMode >= 5 && m_nFractionMode <= 10)
    {
        // Modes 5 to 10 index the table from 0 and rescale the fraction found with limit 999. In
        // mode 7, 0.3 is 3/10, then 8 * 3 / 10 = 2.4 rounds to 2/8, which is not reduced.
        const LONGLONG d = kFixed[m_nFractionMode - 5];
        if (D != 0)
            N = (LONGLONG)RoundHalfUp((double)d * (double)N / (double)D);
        else
            N = 0;
        D = d;
    }
    char sz[128] = {};
    int n = 0;
    if (W != 0)
        n += snprintf(sz + n, sizeof sz - (size_t)n, "%lld", (long long)W);
    // A zero numerator leaves the whole part alone, or "0" when that is zero too.
    if (N != 0 && D != 0)
        n += snprintf(sz + n, sizeof sz - (size_t)n, "%s%lld/%lld", W != 0 ? "  " : "", (long long)N, (long long)D);
    else if (W == 0)
        n += snprintf(sz + n, sizeof sz - (size_t)n, "0");
    strncpy(pBuffer, sz, (size_t)(nBufferSize - 1));
    return pBuffer;
}

void CExtGridCellFraction::VariantFormatText(CString& strText, const VARIANT* pVariant) const
{
    char sz[101] = {};
    const double d = DisplayDouble(pVariant != nullptr ? pVariant : ValuePtr());
    strText = FractionFormat(d, sz, 100) != nullptr ? sz : "";
}

void CExtGridCellFraction::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumberBase::Assign(other);
    const auto* pOther = dynamic_cast<const CExtGridCellFraction*>(&other);
    // A cell of another kind has no mode to copy, so this one returns to mode 0.
    m_nFractionMode = pOther != nullptr ? pOther->m_nFractionMode : 0;
}

void CExtGridCellFraction::Serialize(CArchive& ar)
{
    CExtGridCellNumberBase::Serialize(ar);
    if (ar.IsStoring())
        ar << (LONG)m_nFractionMode;
    else
    {
        LONG n = 0;
        ar >> n;
        // A loaded mode outside 0 to 10 is kept and formats like mode 3, with limit 999.
        m_nFractionMode = n;
    }
}
