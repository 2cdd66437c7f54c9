/*
 * Holds angles as signed seconds of arc in one double and converts them to sign, degrees, minutes,
 * seconds and fraction, to text and back. On top of that stands a settings object with a
 * longitude, a latitude and their ranges. A new value first passes OnValueChanging, which asks the
 * linked object and the receiver window and then tests the ranges; only then is it stored and
 * reported through OnValueChanged. Assign and Serialize write the fields directly, without that
 * exchange.
 */
#include "CExtLLBaseControlProperties.h"

#include "ExtStartup.h"

#include <cmath>

// SendChangeRecord sends nothing while this number is 0, and its callers then take the silence as
// consent.
UINT CExtLLBaseControlProperties::g_nMsgChangingNotification = 0;

static CExtRegisteredMessage s_msgLLBaseControlProperties0 FW_REGISTRATION_ATTR(CExtLLBaseControlProperties::g_nMsgChangingNotification, "CExtLLBaseControlProperties::g_nMsgChangingNotification");

namespace
{
// The fraction digits a text can carry: more than nine would not fit the fraction's number.
int LLTextDigits(int nDigits) { return nDigits < 0 ? 0 : (nDigits > 9 ? 9 : nDigits); }

// Callers pass the digit count through LLTextDigits first, so the result is at most 10^9, which a
// double holds exactly.
double LLPow10(int nDigits)
{
    double lf = 1.0;
    for (int i = 0; i < nDigits; ++i)
        lf *= 10.0;
    return lf;
}

bool LLIsBlank(CHAR ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }
} // namespace

// ---- angles ----------------------------------------------------------------------------------

template <int nMax, int nDegreeWidth>
double CExtLLAngleT<nMax, nDegreeWidth>::Compose(int nSign, int nDegrees, int nMinutes, int nSeconds,
                                                 double lfFraction, bool bNormalize, bool bExcludeMinimum)
{
    // The parts are magnitudes and are not range-checked; the sign comes from nSign alone, where 0
    // counts as positive. Degrees 45, minutes 30, seconds 45 and fraction 0.25 give 162000 + 1800
    // + 45 + 0.25 = 163845.25. Converting to double before multiplying keeps large parts from
    // overflowing an int.
    double lf = (double)nDegrees * 3600.0 + (double)nMinutes * 60.0 + (double)nSeconds + lfFraction;
    if (nSign < 0)
        lf = -lf;
    return bNormalize ? Normalize(lf, bExcludeMinimum) : lf;
}

// Wraps a value into one circle, from -nMax to nMax. Both ends name the same place, so
// bExcludeMinimum turns the lower end into the upper one. NaN stays NaN, and an infinity becomes
// NaN through fmod.
template <int nMax, int nDegreeWidth>
double CExtLLAngleT<nMax, nDegreeWidth>::Normalize(double lfValue, bool bExcludeMinimum)
{
    const double lfMax = (double)nMax, lfMin = -lfMax, lfCircle = 2.0 * lfMax;
    // A value already in range is returned as it is, so no rounding touches it.
    if ((bExcludeMinimum ? lfValue > lfMin : lfValue >= lfMin) && lfValue <= lfMax)
        return lfValue;
    // fmod keeps the sign and leaves less than a full circle, so one further step of a circle is
    // enough. Longitude 190 degrees is 684000; less 1296000 it becomes -612000, which is -170
    // degrees.
    double r = std::fmod(lfValue, lfCircle);
    if (r > lfMax)
        r -= lfCircle;
    else if (r < lfMin)
        r += lfCircle;
    if (bExcludeMinimum && r == lfMin)
        r = lfMax;
    return r;
}

// Splits a value into a sign and unsigned parts. Zero gets the sign -1, and so does NaN, since
// only a value above 0 counts as positive.
template <int nMax, int nDegreeWidth>
void CExtLLAngleT<nMax, nDegreeWidth>::Decompose(double lfValue, bool bNormalize, bool bExcludeMinimum, int& nSign,
                                                 int& nDegrees, int& nMinutes, int& nSeconds, double& lfFraction)
{
    const double v = bNormalize ? Normalize(lfValue, bExcludeMinimum) : lfValue;
    nSign = v > 0 ? 1 : -1;
    nDegrees = nMinutes = nSeconds = 0;
    lfFraction = 0.0;
    // Converting a NaN or an infinity to int is undefined, so such a value leaves with all parts
    // 0.
    if (!std::isfinite(v))
        return;
    const double a = std::fabs(v);
    // The remainder by nDegreeWidth keeps the degrees at 90 or 180 at most, which fits the two or
    // three digits of the text form even when the value was not normalized. For 163845.25 the four
    // parts come out as 45, 30, 45 and 0.25.
    nDegrees = (int)std::trunc(std::fmod(a / 3600.0, (double)nDegreeWidth));
    nMinutes = (int)std::trunc(std::fmod(a / 60.0, 60.0));
    nSeconds = (int)std::trunc(std::fmod(a, 60.0));
    lfFraction = std::fmod(a, 1.0);
}

// Returns -1, 0 or 1 for the order of two angles after wrapping. A NaN fails every comparison and
// so gives 0 against anything, which is why OnValueChanging tests for finite values separately.
template <int nMax, int nDegreeWidth>
int CExtLLAngleT<nMax, nDegreeWidth>::Compare(double a, double b)
{
    // The first test folds the lower end onto the upper one, so -180 and 180 degrees are equal.
    // The ordering below keeps the lower end in place, so -180 still sorts before every other
    // longitude and can serve as the minimum of a range.
    if (Normalize(a, true) == Normalize(b, true))
        return 0;
    const double ca = Normalize(a, false), cb = Normalize(b, false);
    return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

// Gives 1 or -1 and never 0; an angle of exactly 0 reports -1.
template <int nMax, int nDegreeWidth>
int CExtLLAngleT<nMax, nDegreeWidth>::GetHemisphere(bool bNormalize, bool bExcludeMinimum) const
{
    int nSign, nDegrees, nMinutes, nSeconds;
    double lfFraction;
    Decompose(m_lfValue, bNormalize, bExcludeMinimum, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    return nSign;
}

// This and the three getters below return magnitudes; the sign is to be had from GetHemisphere
// only.
template <int nMax, int nDegreeWidth>
int CExtLLAngleT<nMax, nDegreeWidth>::GetDegrees(bool bNormalize, bool bExcludeMinimum) const
{
    int nSign, nDegrees, nMinutes, nSeconds;
    double lfFraction;
    Decompose(m_lfValue, bNormalize, bExcludeMinimum, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    return nDegrees;
}

template <int nMax, int nDegreeWidth>
int CExtLLAngleT<nMax, nDegreeWidth>::GetMinutes(bool bNormalize, bool bExcludeMinimum) const
{
    int nSign, nDegrees, nMinutes, nSeconds;
    double lfFraction;
    Decompose(m_lfValue, bNormalize, bExcludeMinimum, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    return nMinutes;
}

template <int nMax, int nDegreeWidth>
int CExtLLAngleT<nMax, nDegreeWidth>::GetSeconds(bool bNormalize, bool bExcludeMinimum) const
{
    int nSign, nDegrees, nMinutes, nSeconds;
    double lfFraction;
    Decompose(m_lfValue, bNormalize, bExcludeMinimum, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    return nSeconds;
}

template <int nMax, int nDegreeWidth>
double CExtLLAngleT<nMax, nDegreeWidth>::GetFraction(bool bNormalize, bool bExcludeMinimum) const
{
    int nSign, nDegrees, nMinutes, nSeconds;
    double lfFraction;
    Decompose(m_lfValue, bNormalize, bExcludeMinimum, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    return lfFraction;
}

// Exchanges one part and puts the value together again with its old sign. A value of 0 decomposes
// as negative, so a part set on it gives a negative angle.
template <int nMax, int nDegreeWidth>
void CExtLLAngleT<nMax, nDegreeWidth>::Replace(int nWhich, double lfPart, bool bNormalize, bool bExcludeMinimum)
{
    int nSign, nDegrees, nMinutes, nSeconds;
    double lfFraction;
    // The split is made on the raw value, so normalizing applies to the result only and not to the
    // parts being kept.
    Decompose(m_lfValue, false, false, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    double lfDegrees = nDegrees, lfMinutes = nMinutes, lfSeconds = nSeconds;
    switch (nWhich)
    {
    case 1: lfDegrees = lfPart; break;
    case 2: lfMinutes = lfPart; break;
    case 3: lfSeconds = lfPart; break;
    default: lfFraction = lfPart; break;
    }
    // The new part may exceed its usual range and then carries over: 10 degrees with the minutes
    // set to 75 gives 36000 + 4500 = 40500, which reads back as 11 degrees 15 minutes.
    double lf = lfSeconds + lfFraction + lfMinutes * 60.0 + lfDegrees * 3600.0;
    if (nSign < 0)
        lf = -lf;
    m_lfValue = bNormalize ? Normalize(lf, bExcludeMinimum) : lf;
}

// Returns the previous degrees. When they already match, the value is left alone altogether, so
// bNormalize has no effect in that case. The setters for minutes, seconds and fraction work the
// same way.
template <int nMax, int nDegreeWidth>
int CExtLLAngleT<nMax, nDegreeWidth>::SetDegrees(int nDegrees, bool bNormalize, bool bExcludeMinimum)
{
    const int nOld = GetDegrees();
    if (nOld != nDegrees)
        Replace(1, nDegrees, bNormalize, bExcludeMinimum);
    return nOld;
}

template <int nMax, int nDegreeWidth>
int CExtLLAngleT<nMax, nDegreeWidth>::SetMinutes(int nMinutes, bool bNormalize, bool bExcludeMinimum)
{
    const int nOld = GetMinutes();
    if (nOld != nMinutes)
        Replace(2, nMinutes, bNormalize, bExcludeMinimum);
    return nOld;
}

template <int nMax, int nDegreeWidth>
int CExtLLAngleT<nMax, nDegreeWidth>::SetSeconds(int nSeconds, bool bNormalize, bool bExcludeMinimum)
{
    const int nOld = GetSeconds();
    if (nOld != nSeconds)
        Replace(3, nSeconds, bNormalize, bExcludeMinimum);
    return nOld;
}

template <int nMax, int nDegreeWidth>
double CExtLLAngleT<nMax, nDegreeWidth>::SetFraction(double lfFraction, bool bNormalize, bool bExcludeMinimum)
{
    const double lfOld = GetFraction();
    if (lfOld != lfFraction)
        Replace(4, lfFraction, bNormalize, bExcludeMinimum);
    return lfOld;
}

// The member templates are defined in this source file, so the instances other files link against
// must be created here. The limits are 90 and 180 degrees times 3600; the widths are one more than
// the largest degree number, so that 90 and 180 themselves survive the remainder in Decompose.
template class CExtLLAngleT<324000, 91>;
template class CExtLLAngleT<648000, 181>;

double CExtLatitude::GetMinimum()
{
    static const double s_lfMinimum = -324000.0;
    return s_lfMinimum;
}

double CExtLongitude::GetMinimum()
{
    static const double s_lfMinimum = -648000.0;
    return s_lfMinimum;
}

// Moves across the 180 degree line instead of stopping at it: 170 degrees plus 20 gives -170. A
// sum of exactly -180 stays -180.
void CExtLongitude::AddWrapped(double lfOffset) { m_lfValue = Normalize(m_lfValue + lfOffset, false); }

// ---- text form ---------------------------------------------------------------------------------

namespace
{
// Writes one angle as hemisphere, degrees, minutes, seconds and fraction. With ':' and '.' as the
// characters, 'E' as the positive letter and two fraction digits, 163845.25 as a longitude gives
// "E:045:30:45.25". The raw value is split, without wrapping it first.
template <class TAngle>
CString LLFormatOne(const TAngle& angle, CHAR chPositive, CHAR chNegative, CHAR chSeparator, CHAR chDecimal,
                    int nFractionDigits, const char* szDegreesFormat)
{
    int nSign, nDegrees, nMinutes, nSeconds;
    double lfFraction;
    TAngle::Decompose(angle.m_lfValue, false, false, nSign, nDegrees, nMinutes, nSeconds, lfFraction);
    const int nDigits = LLTextDigits(nFractionDigits);
    // With two digits, 0.29 gives 28.999999999999996 units, is cut to 28 and then raised to 29. A
    // fraction of 0.9999999999 gives 99.99999999 and stays 99, because 100 units would need a
    // third digit.
    const double lfScale = LLPow10(nDigits), lfUnits = lfFraction * lfScale;
    int nFraction = (int)std::trunc(lfUnits);
    // Cut off, not rounded; but a fraction a hair below a unit of its last digit (as the
    // binary form of 0.29 comes out) is that unit, unless the unit would carry into the seconds.
    if (lfUnits - (double)nFraction > 1.0 - 1e-6 && (double)(nFraction + 1) < lfScale)
        ++nFraction;
    CString strDegrees, strRest;
    strDegrees.Format(szDegreesFormat, nDegrees);
    // The width of the fraction is passed as an argument, so leading zeros are kept: 0.05 with two
    // digits is "05". With no digits a single "0" still follows the decimal character.
    strRest.Format("%02d%c%02d%c%0*d", nMinutes, chSeparator, nSeconds, chDecimal, nDigits, nFraction);
    CString s;
    // Zero takes the negative letter, in line with the sign Decompose gives it.
    s += angle.m_lfValue > 0 ? chPositive : chNegative;
    s += chSeparator;
    s += strDegrees;
    s += chSeparator;
    s += strRest;
    return s;
}

// One coordinate read from the position: five tokens (hemisphere, degrees, minutes, seconds,
// fraction), each ended by the separator, the decimal character or the first blank after
// other characters; the terminating zero ends a token as a separator does. Once all five are
// there the scan stops at the next character that ends none.
bool LLParseOne(LPCSTR& lpszPos, CHAR chPositive, CHAR chNegative, CHAR chSeparator, CHAR chDecimal,
                int nFractionDigits, double& lfValue)
{
    // A null position fails before anything is written. On other failures lpszPos has still moved
    // on, while lfValue is written on success only.
    if (lpszPos == nullptr)
        return false;
    CString arrTokens[5];
    int nStored = 0;
    CString strToken;
    bool bStarted = false;
    int nBlankRun = 0;
    LPCSTR p = lpszPos;
    for (;; ++p)
    {
        const bool bZero = *p == '\0';
        const CHAR ch = *p;
        const bool bSeparator = bZero || ch == chSeparator;
        const bool bDecimal = !bZero && ch == chDecimal;
        const bool bBlank = !bZero && LLIsBlank(ch);
        // Leading blanks are passed over before the separator test counts, so a blank may itself
        // be the separator.
        if (bBlank && !bStarted)
            continue;
        nBlankRun = bBlank ? nBlankRun + 1 : 0;
        // An ending character with no token collected is skipped, so doubled separators and blanks
        // after a separator make no empty tokens.
        const bool bEnds = (bSeparator || bDecimal || (bBlank && nBlankRun == 1)) && !strToken.IsEmpty();
        if (bEnds)
        {
            if (nStored == 5)
            {
                lpszPos = p;
                return false;
            }
            arrTokens[nStored++] = strToken;
            strToken.Empty();
        }
        else
        {
            // After the fifth token the character that ended it has been consumed, so the position
            // left for the caller is the one right after it, where a second coordinate can begin.
            if (nStored == 5)
                break;
            if (!bSeparator && !bDecimal && !bBlank)
            {
                strToken += ch;
                bStarted = true;
            }
        }
        if (bZero)
            break;
    }
    lpszPos = p;
    // Numbers are gathered as doubles so that long digit runs cannot overflow an integer. Reading
    // stops at the first character that is no digit, and missing trailing parts stay 0: "N:45" is
    // 45 degrees.
    double arrNumbers[4] = {0.0, 0.0, 0.0, 0.0};
    for (int i = 1; i < nStored; ++i)
        for (LPCSTR q = arrTokens[i]; *q >= '0' && *q <= '9'; ++q)
            arrNumbers[i - 1] = arrNumbers[i - 1] * 10.0 + (double)(*q - '0');
    // The hemisphere letter must be a token of its own and match exactly, case included; "E045" is
    // refused.
    int nSign = 0;
    if (arrTokens[0].GetLength() == 1 && arrTokens[0][0] == chPositive)
        nSign = 1;
    else if (arrTokens[0].GetLength() == 1 && arrTokens[0][0] == chNegative)
        nSign = -1;
    if (nSign == 0)
        return false;
    // The fraction counts units of its last configured digit, not places after the point: with two
    // digits "25" is 0.25 and "5" is 0.05, matching the zero-padded form LLFormatOne writes.
    const double lf = arrNumbers[0] * 3600.0 + arrNumbers[1] * 60.0 + arrNumbers[2]
                      + arrNumbers[3] / LLPow10(LLTextDigits(nFractionDigits));
    // Digits beyond any double make no angle.
    if (!std::isfinite(lf))
        return false;
    lfValue = nSign > 0 ? lf : -lf;
    return true;
}
} // namespace

CString FormatLongitudeText(const CExtLongitude& lon, CHAR chEast, CHAR chWest, CHAR chSeparator, CHAR chDecimal,
                            int nFractionDigits)
{
    return LLFormatOne(lon, chEast, chWest, chSeparator, chDecimal, nFractionDigits, "%03d");
}

CString FormatLatitudeText(const CExtLatitude& lat, CHAR chNorth, CHAR chSouth, CHAR chSeparator, CHAR chDecimal,
                           int nFractionDigits)
{
    return LLFormatOne(lat, chNorth, chSouth, chSeparator, chDecimal, nFractionDigits, "%02d");
}

// nMode selects the order: 0 is longitude then latitude, 1 the reverse, 2 longitude alone, 3
// latitude alone. Any other mode gives an empty text. A null lpszBetween counts as empty.
CString FormatLLText(const CExtLongitude& lon, const CExtLatitude& lat, int nMode, CHAR chNorth, CHAR chSouth,
                     CHAR chEast, CHAR chWest, CHAR chSeparator, CHAR chDecimal, int nFractionDigits,
                     LPCSTR lpszBetween)
{
    const CString strBetween = lpszBetween != nullptr ? lpszBetween : "";
    switch (nMode)
    {
    case 0:
        return FormatLongitudeText(lon, chEast, chWest, chSeparator, chDecimal, nFractionDigits) + strBetween
               + FormatLatitudeText(lat, chNorth, chSouth, chSeparator, chDecimal, nFractionDigits);
    case 1:
        return FormatLatitudeText(lat, chNorth, chSouth, chSeparator, chDecimal, nFractionDigits) + strBetween
               + FormatLongitudeText(lon, chEast, chWest, chSeparator, chDecimal, nFractionDigits);
    case 2: return FormatLongitudeText(lon, chEast, chWest, chSeparator, chDecimal, nFractionDigits);
    case 3: return FormatLatitudeText(lat, chNorth, chSouth, chSeparator, chDecimal, nFractionDigits);
    default: return CString();
    }
}

// Takes the angle as written, without wrapping it or testing a range. On failure lon keeps its
// value.
bool ParseLongitudeText(LPCSTR& lpszPos, CHAR chEast, CHAR chWest, CHAR chSeparator, CHAR chDecimal,
                        int nFractionDigits, CExtLongitude& lon)
{
    double lf = 0.0;
    if (!LLParseOne(lpszPos, chEast, chWest, chSeparator, chDecimal, nFractionDigits, lf))
        return false;
    lon.m_lfValue = lf;
    return true;
}

bool ParseLatitudeText(LPCSTR& lpszPos, CHAR chNorth, CHAR chSouth, CHAR chSeparator, CHAR chDecimal,
                       int nFractionDigits, CExtLatitude& lat)
{
    double lf = 0.0;
    if (!LLParseOne(lpszPos, chNorth, chSouth, chSeparator, chDecimal, nFractionDigits, lf))
        return false;
    lat.m_lfValue = lf;
    return true;
}

// Reads the same modes FormatLLText writes, the second coordinate starting where the first left p.
// Only blanks, separators and decimal characters may stand between the two, since anything else
// would be taken for the hemisphere token. If the second one fails, the first output has already
// been changed.
bool ParseLLText(LPCSTR lpszText, int nMode, CHAR chNorth, CHAR chSouth, CHAR chEast, CHAR chWest, CHAR chSeparator,
                 CHAR chDecimal, int nFractionDigits, CExtLongitude& lon, CExtLatitude& lat)
{
    LPCSTR p = lpszText;
    switch (nMode)
    {
    case 0:
        return ParseLongitudeText(p, chEast, chWest, chSeparator, chDecimal, nFractionDigits, lon)
               && ParseLatitudeText(p, chNorth, chSouth, chSeparator, chDecimal, nFractionDigits, lat);
    case 1:
        return ParseLatitudeText(p, chNorth, chSouth, chSeparator, chDecimal, nFractionDigits, lat)
               && ParseLongitudeText(p, chEast, chWest, chSeparator, chDecimal, nFractionDigits, lon);
    case 2: return ParseLongitudeText(p, chEast, chWest, chSeparator, chDecimal, nFractionDigits, lon);
    case 3: return ParseLatitudeText(p, chNorth, chSouth, chSeparator, chDecimal, nFractionDigits, lat);
    default: return false;
    }
}

// ---- the settings object -------------------------------------------------------------------

CExtLLBaseControlProperties::CExtLLBaseControlProperties()
    : m_longitude(-1, 0, 0, 0, 0.0, true, false), m_longitudeMin(-1, 180, 0, 0, 0.0, true, false),
      m_longitudeMax(1, 180, 0, 0, 0.0, true, false), m_latitude(-1, 0, 0, 0, 0.0, true, false),
      m_latitudeMin(-1, 90, 0, 0, 0.0, true, false), m_latitudeMax(1, 90, 0, 0, 0.0, true, false)
{
    // The invalid status marks the date as not given; a zero with a valid status would read as 30
    // December 1899.
    m_dtReference.m_dt = 0.0;
    m_dtReference.m_status = COleDateTime::invalid;
}

CExtLLBaseControlProperties::~CExtLLBaseControlProperties() = default;

// Copies the settings without range tests or notifications. m_pLinkedProperties is not copied, so
// the target keeps its own link.
void CExtLLBaseControlProperties::Assign(const CExtLLBaseControlProperties& other)
{
    if (&other == this)
        return;
    m_nMode = other.m_nMode;
    m_longitude = other.m_longitude;
    m_longitudeMin = other.m_longitudeMin;
    m_longitudeMax = other.m_longitudeMax;
    m_latitude = other.m_latitude;
    m_latitudeMin = other.m_latitudeMin;
    m_latitudeMax = other.m_latitudeMax;
    m_chNorth = other.m_chNorth;
    m_chSouth = other.m_chSouth;
    m_chEast = other.m_chEast;
    m_chWest = other.m_chWest;
    m_chSeparator = other.m_chSeparator;
    m_chDecimal = other.m_chDecimal;
    m_nFractionDigits = other.m_nFractionDigits;
    m_strSeparator = other.m_strSeparator;
    m_nNotificationValue = other.m_nNotificationValue;
    m_dtReference = other.m_dtReference;
    m_nOptions1 = other.m_nOptions1;
    m_nOptions2 = other.m_nOptions2;
    m_nZoneOpacityHighlighted = other.m_nZoneOpacityHighlighted;
    m_nZoneOpacityOther = other.m_nZoneOpacityOther;
}

void CExtLLBaseControlProperties::SetMode(int nMode) { m_nMode = nMode; }

int CExtLLBaseControlProperties::GetMode() const { return m_nMode; }

void CExtLLBaseControlProperties::GetLongitudeRange(CExtLongitude& lonMin, CExtLongitude& lonMax) const
{
    lonMin = m_longitudeMin;
    lonMax = m_longitudeMax;
}

// The ends are stored unchecked and the current longitude is not tested again; the range takes
// effect at the next change. OnValueChanging needs the minimum not above the maximum: ends of 170
// and -170 would let no longitude pass.
void CExtLLBaseControlProperties::SetLongitudeRange(const CExtLongitude& lonMin, const CExtLongitude& lonMax)
{
    m_longitudeMin = lonMin;
    m_longitudeMax = lonMax;
}

void CExtLLBaseControlProperties::GetLatitudeRange(CExtLatitude& latMin, CExtLatitude& latMax) const
{
    latMin = m_latitudeMin;
    latMax = m_latitudeMax;
}

void CExtLLBaseControlProperties::SetLatitudeRange(const CExtLatitude& latMin, const CExtLatitude& latMax)
{
    m_latitudeMin = latMin;
    m_latitudeMax = latMax;
}

void CExtLLBaseControlProperties::GetLongitude(CExtLongitude& lon) const { lon = m_longitude; }

void CExtLLBaseControlProperties::GetLatitude(CExtLatitude& lat) const { lat = m_latitude; }

// Asks, stores, then reports. False can mean no change or a refusal, but also a negative reply to
// the report, and in that case the new value is already stored.
bool CExtLLBaseControlProperties::SetLongitude(const CExtLongitude& lon, bool)
{
    CExtLongitude lonOld;
    CExtLatitude latOld;
    GetLongitude(lonOld);
    GetLatitude(latOld);
    // The new value is copied first: the caller's may live in this object.
    const CExtLongitude lonNew = lon;
    if (!OnValueChanging(lonOld, lonNew, latOld, latOld, this))
        return false;
    m_longitude = lonNew;
    return OnValueChanged(lonOld, lonNew, latOld, latOld, this);
}

// The unchanged longitude goes along as both before and after, and OnValueChanging tests it as
// well. A current longitude outside its range therefore blocks a change of latitude too.
bool CExtLLBaseControlProperties::SetLatitude(const CExtLatitude& lat, bool)
{
    CExtLongitude lonOld;
    CExtLatitude latOld;
    GetLongitude(lonOld);
    GetLatitude(latOld);
    const CExtLatitude latNew = lat;
    if (!OnValueChanging(lonOld, lonOld, latOld, latNew, this))
        return false;
    m_latitude = latNew;
    return OnValueChanged(lonOld, lonOld, latOld, latNew, this);
}

void CExtLLBaseControlProperties::GetLongitudeLimits(CExtLongitude& lonMin, CExtLongitude& lonMax) const
{
    GetLongitudeRange(lonMin, lonMax);
}

void CExtLLBaseControlProperties::GetLatitudeLimits(CExtLatitude& latMin, CExtLatitude& latMax) const
{
    GetLatitudeRange(latMin, latMax);
}

LRESULT CExtLLBaseControlProperties::SendChangeRecord(BYTE nKind, const CExtLongitude& lonBefore,
                                                      const CExtLongitude& lonAfter, const CExtLatitude& latBefore,
                                                      const CExtLatitude& latAfter,
                                                      CExtLLBaseControlProperties* pSender)
{
    const HWND hWnd = GetNotificationReceiver();
    // Without a usable receiver the answer is 0, which both callers treat as agreement; only a
    // negative answer refuses.
    if (hWnd == nullptr || !::IsWindow(hWnd) || g_nMsgChangingNotification == 0)
        return 0;
    CHANGING_NOTIFICATION data;
    data.m_nKind = nKind;
    data.m_pSender = pSender;
    // The record carries the value of the object where the change began, while the message's own
    // lParam carries this object's. The two can differ when a linked object passes on a change it
    // did not start.
    data.m_lParam = (LPARAM)(pSender != nullptr ? pSender : this)->m_nNotificationValue;
    data.m_lfLongitudeBefore = lonBefore;
    data.m_lfLongitudeAfter = lonAfter;
    data.m_lfLatitudeBefore = latBefore;
    data.m_lfLatitudeAfter = latAfter;
    // The record lives on the stack and SendMessage waits for the reply, so a receiver must copy
    // what it needs before returning.
    return ::SendMessageA(hWnd, g_nMsgChangingNotification, (WPARAM)&data, (LPARAM)m_nNotificationValue);
}

// Returns true only if the change is real and nobody refuses it. The windows are asked before the
// ranges are tested, so a receiver can see a proposal that is turned down afterwards.
bool CExtLLBaseControlProperties::OnValueChanging(const CExtLongitude& lonBefore, const CExtLongitude& lonAfter,
                                                  const CExtLatitude& latBefore, const CExtLatitude& latAfter,
                                                  CExtLLBaseControlProperties* pSender)
{
    if (CExtLongitude::Compare(lonBefore, lonAfter) == 0 && CExtLatitude::Compare(latBefore, latAfter) == 0)
        return false;
    // The linked object runs its own full check, ranges included, and can veto. The test against
    // this stops a self-link only; links must not form a longer ring, or the calls would never
    // end.
    if (m_pLinkedProperties != nullptr && m_pLinkedProperties != this
        && !m_pLinkedProperties->OnValueChanging(lonBefore, lonAfter, latBefore, latAfter, pSender))
        return false;
    if (SendChangeRecord(0, lonBefore, lonAfter, latBefore, latAfter, pSender) < 0)
        return false;
    // A value that is no finite number lies in no range.
    if (!std::isfinite(lonAfter.m_lfValue) || !std::isfinite(latAfter.m_lfValue))
        return false;
    // Both ends belong to the range. With the limits -180 and 180 every finite longitude passes,
    // since Compare wraps the value before ordering it.
    CExtLongitude lonMin, lonMax;
    GetLongitudeLimits(lonMin, lonMax);
    if (CExtLongitude::Compare(lonMin, lonAfter) > 0 || CExtLongitude::Compare(lonMax, lonAfter) < 0)
        return false;
    CExtLatitude latMin, latMax;
    GetLatitudeLimits(latMin, latMax);
    if (CExtLatitude::Compare(latMin, latAfter) > 0 || CExtLatitude::Compare(latMax, latAfter) < 0)
        return false;
    return true;
}

// Runs after the value is stored, so a negative reply undoes nothing and only makes the result
// false. The linked object is told first, and its result is not taken into account.
bool CExtLLBaseControlProperties::OnValueChanged(const CExtLongitude& lonBefore, const CExtLongitude& lonAfter,
                                                 const CExtLatitude& latBefore, const CExtLatitude& latAfter,
                                                 CExtLLBaseControlProperties* pSender)
{
    if (CExtLongitude::Compare(lonBefore, lonAfter) == 0 && CExtLatitude::Compare(latBefore, latAfter) == 0)
        return false;
    if (m_pLinkedProperties != nullptr && m_pLinkedProperties != this)
        m_pLinkedProperties->OnValueChanged(lonBefore, lonAfter, latBefore, latAfter, pSender);
    return SendChangeRecord(1, lonBefore, lonAfter, latBefore, latAfter, pSender) >= 0;
}

CString CExtLLBaseControlProperties::GetText() const
{
    CExtLongitude lon;
    CExtLatitude lat;
    GetLongitude(lon);
    GetLatitude(lat);
    return FormatLLText(lon, lat, GetMode(), m_chNorth, m_chSouth, m_chEast, m_chWest, m_chSeparator, m_chDecimal,
                        m_nFractionDigits, m_strSeparator);
}

bool CExtLLBaseControlProperties::ParseText(LPCSTR lpszText, CExtLongitude& lon, CExtLatitude& lat) const
{
    return ParseLLText(lpszText, GetMode(), m_chNorth, m_chSouth, m_chEast, m_chWest, m_chSeparator, m_chDecimal,
                       m_nFractionDigits, lon, lat);
}

// Returns whether the text could be read, not whether the values were accepted. Longitude and
// latitude are set one after the other, each with its own notifications, and a refusal of the
// first does not hold back the second.
bool CExtLLBaseControlProperties::SetFromText(LPCSTR lpszText, bool, bool)
{
    CExtLongitude lon;
    CExtLatitude lat;
    // Starting from the current values leaves a coordinate the mode does not read unchanged, and
    // its setter then finds nothing to do. Parsing into locals also keeps a half-read text out of
    // the object.
    GetLongitude(lon);
    GetLatitude(lat);
    if (!ParseText(lpszText, lon, lat))
        return false;
    SetLongitude(lon, false);
    SetLatitude(lat, false);
    return true;
}

// ---- stored form -----------------------------------------------------------------------------

namespace
{
// Option word bit (from 16 up) -> the option byte (0 first, 1 second) and its bit.
const BYTE c_arrLLOptionBits[16][2] = {
    {0, 0}, {0, 4}, {0, 5}, {0, 1}, {0, 2}, {0, 6}, {1, 1}, {0, 7},
    {1, 0}, {1, 2}, {1, 3}, {1, 4}, {0, 3}, {1, 5}, {1, 6}, {1, 7},
};
} // namespace

// Packs the two opacities into the low 16 bits and the option bits above them, placed by the
// table. Entry 1 is {0, 4}, so bit 4 of m_nOptions1 becomes bit 17. The table lists each bit of
// both bytes once, so SetOptionWord can reverse the packing without loss.
DWORD CExtLLBaseControlProperties::GetOptionWord() const
{
    DWORD dw = (DWORD)m_nZoneOpacityHighlighted | ((DWORD)m_nZoneOpacityOther << 8);
    for (int i = 0; i < 16; ++i)
    {
        const BYTE nByte = c_arrLLOptionBits[i][0] == 0 ? m_nOptions1 : m_nOptions2;
        if ((nByte >> c_arrLLOptionBits[i][1]) & 1)
            dw |= 1UL << (16 + i);
    }
    return dw;
}

void CExtLLBaseControlProperties::SetOptionWord(DWORD dw)
{
    m_nZoneOpacityHighlighted = (BYTE)(dw & 0xFF);
    m_nZoneOpacityOther = (BYTE)((dw >> 8) & 0xFF);
    // Both option bytes are built from zero, so bits missing in the word are cleared in the object
    // and not merged with the old ones.
    BYTE arrBytes[2] = {0, 0};
    for (int i = 0; i < 16; ++i)
        if ((dw >> (16 + i)) & 1)
            arrBytes[c_arrLLOptionBits[i][0]] |= (BYTE)(1 << c_arrLLOptionBits[i][1]);
    m_nOptions1 = arrBytes[0];
    m_nOptions2 = arrBytes[1];
}

// Stores or loads the settings as a fixed sequence without field marks. The order and width of
// every item must stay the same in both branches, or all that follows is misread.
void CExtLLBaseControlProperties::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << (DWORD)0 << (DWORD)m_nMode;
        // Characters are widened with their sign, so 0xB0 is stored as 0xFFFFFFB0; loading keeps
        // the low byte and gets 0xB0 back.
        for (CHAR ch : {m_chNorth, m_chSouth, m_chEast, m_chWest, m_chSeparator, m_chDecimal})
            ar << (DWORD)(LONG)(signed char)ch;
        ar << (DWORD)m_nFractionDigits;
        ar << m_strSeparator;
        ar << (LONGLONG)m_nNotificationValue;
        ar << m_dtReference;
        ar << GetOptionWord();
        for (double lf : {m_longitude.m_lfValue, m_longitudeMin.m_lfValue, m_longitudeMax.m_lfValue,
                          m_latitude.m_lfValue, m_latitudeMin.m_lfValue, m_latitudeMax.m_lfValue})
            ar << lf;
        return;
    }
    // Everything is read before anything is taken: a form that fails leaves the object as it was.
    DWORD dwVersion = 0, dwMode = 0, dwDigits = 0, dwOptions = 0;
    DWORD arrChars[6] = {};
    CString strSeparator;
    LONGLONG nNotification = 0;
    COleDateTime dtReference;
    double arrAngles[6] = {};
    ar >> dwVersion >> dwMode;
    for (DWORD& dw : arrChars)
        ar >> dw;
    ar >> dwDigits;
    ar >> strSeparator;
    ar >> nNotification;
    ar >> dtReference;
    ar >> dwOptions;
    for (double& lf : arrAngles)
    {
        ar >> lf;
        // The loaded angles are not put through OnValueChanging, so NaN and infinities have to be
        // stopped here.
        if (!std::isfinite(lf))
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    m_nMode = (int)dwMode;
    m_chNorth = (CHAR)(arrChars[0] & 0xFF);
    m_chSouth = (CHAR)(arrChars[1] & 0xFF);
    m_chEast = (CHAR)(arrChars[2] & 0xFF);
    m_chWest = (CHAR)(arrChars[3] & 0xFF);
    m_chSeparator = (CHAR)(arrChars[4] & 0xFF);
    m_chDecimal = (CHAR)(arrChars[5] & 0xFF);
    m_nFractionDigits = (int)dwDigits;
    m_strSeparator = strSeparator;
    // Stored as 64 bits and cut back to the low 32, which restores negative numbers too: -1 is
    // stored as all ones and comes back as -1.
    m_nNotificationValue = (int)(DWORD)(nNotification & 0xFFFFFFFF);
    m_dtReference = dtReference;
    SetOptionWord(dwOptions);
    // The indexes follow the order of the list in the storing branch: value, minimum and maximum
    // of the longitude, then the same for the latitude. The values are set without notifications
    // or a range test.
    m_longitude.m_lfValue = arrAngles[0];
    m_longitudeMin.m_lfValue = arrAngles[1];
    m_longitudeMax.m_lfValue = arrAngles[2];
    m_latitude.m_lfValue = arrAngles[3];
    m_latitudeMin.m_lfValue = arrAngles[4];
    m_latitudeMax.m_lfValue = arrAngles[5];
}
