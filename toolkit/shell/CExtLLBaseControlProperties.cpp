#include "CExtLLBaseControlProperties.h"

#include "ExtStartup.h"

#include <cmath>
#include <cstdlib>

UINT CExtLLBaseControlProperties::g_nMsgChangingNotification = 0;

static CExtRegisteredMessage s_msgLLBaseControlProperties0 FW_REGISTRATION_ATTR(CExtLLBaseControlProperties::g_nMsgChangingNotification, "CExtLLBaseControlProperties::g_nMsgChangingNotification");

namespace
{
const double c_lfMaxLatitude = 324000.0, c_lfMaxLongitude = 648000.0;
} // namespace

CExtLLBaseControlProperties::CExtLLBaseControlProperties() = default;

CExtLLBaseControlProperties::~CExtLLBaseControlProperties() = default;

void CExtLLBaseControlProperties::AssignProperties(const CExtLLBaseControlProperties& other)
{
    m_lfLongitude = other.m_lfLongitude;
    m_lfLatitude = other.m_lfLatitude;
    m_nMode = other.m_nMode;
    m_nOptions1 = other.m_nOptions1;
    m_nOptions2 = other.m_nOptions2;
    m_chNorth = other.m_chNorth;
    m_chSouth = other.m_chSouth;
    m_chEast = other.m_chEast;
    m_chWest = other.m_chWest;
    m_chSeparator = other.m_chSeparator;
    m_chDecimal = other.m_chDecimal;
    m_nFractionDigits = other.m_nFractionDigits;
    m_strSeparator = other.m_strSeparator;
    m_lParamNotification = other.m_lParamNotification;
    m_lfLongitudeMin = other.m_lfLongitudeMin;
    m_lfLongitudeMax = other.m_lfLongitudeMax;
    m_lfLatitudeMin = other.m_lfLatitudeMin;
    m_lfLatitudeMax = other.m_lfLatitudeMax;
}

double CExtLLBaseControlProperties::NormalizeAngle(double lfSeconds, bool bLatitude, bool bExcludeMinimum)
{
    const double lfMax = bLatitude ? c_lfMaxLatitude : c_lfMaxLongitude, lfMin = -lfMax;
    if ((bExcludeMinimum ? lfSeconds > lfMin : lfSeconds >= lfMin) && lfSeconds <= lfMax)
        return lfSeconds;
    double r = std::fmod(lfSeconds, 2.0 * lfMax);
    if (r > lfMax)
        r -= 2.0 * lfMax;
    else if (r < lfMin)
        r += 2.0 * lfMax;
    if (bExcludeMinimum && r == lfMin)
        r = lfMax;
    return r;
}

int CExtLLBaseControlProperties::CompareAngles(double a, double b, bool bLatitude)
{
    if (NormalizeAngle(a, bLatitude, true) == NormalizeAngle(b, bLatitude, true))
        return 0;
    const double ca = NormalizeAngle(a, bLatitude, false), cb = NormalizeAngle(b, bLatitude, false);
    return ca < cb ? -1 : (ca > cb ? 1 : 0);
}

double CExtLLBaseControlProperties::AddWrappedLongitude(double lfSeconds, double lfOffset)
{
    return NormalizeAngle(lfSeconds + lfOffset, false, false);
}

void CExtLLBaseControlProperties::GetLongitudeRange(double& lfMin, double& lfMax) const
{
    lfMin = m_lfLongitudeMin;
    lfMax = m_lfLongitudeMax;
}

void CExtLLBaseControlProperties::SetLongitudeRange(double lfMin, double lfMax)
{
    m_lfLongitudeMin = lfMin;
    m_lfLongitudeMax = lfMax;
}

void CExtLLBaseControlProperties::GetLatitudeRange(double& lfMin, double& lfMax) const
{
    lfMin = m_lfLatitudeMin;
    lfMax = m_lfLatitudeMax;
}

void CExtLLBaseControlProperties::SetLatitudeRange(double lfMin, double lfMax)
{
    m_lfLatitudeMin = lfMin;
    m_lfLatitudeMax = lfMax;
}

void CExtLLBaseControlProperties::SerializeProperties(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar << m_lfLongitude << m_lfLatitude << (LONG)m_nMode << m_nOptions1 << m_nOptions2;
        return;
    }
    double lfLongitude = 0.0, lfLatitude = 0.0;
    LONG nMode = 0;
    BYTE nOptions1 = 0, nOptions2 = 0;
    ar >> lfLongitude >> lfLatitude >> nMode >> nOptions1 >> nOptions2;
    if (nMode < 0 || nMode > 3 || !(std::fabs(lfLongitude) <= c_lfMaxLongitude)
        || !(std::fabs(lfLatitude) <= c_lfMaxLatitude))
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_lfLongitude = lfLongitude;
    m_lfLatitude = lfLatitude;
    m_nMode = nMode;
    m_nOptions1 = nOptions1;
    m_nOptions2 = nOptions2;
}

void CExtLLBaseControlProperties::Serialize(CArchive& ar) { SerializeProperties(ar); }

bool CExtLLBaseControlProperties::ApplyValue(double lfLongitude, double lfLatitude, bool bNotify)
{
    const double lfLonOld = m_lfLongitude, lfLatOld = m_lfLatitude;
    if (bNotify && !OnValueChanging(lfLonOld, lfLatOld, lfLongitude, lfLatitude, this))
        return false;
    m_lfLongitude = lfLongitude;
    m_lfLatitude = lfLatitude;
    if (bNotify)
        OnValueChanged(lfLonOld, lfLatOld, m_lfLongitude, m_lfLatitude, this);
    return true;
}

void CExtLLBaseControlProperties::LongitudeSet(double lfSeconds, bool bNotify)
{
    ApplyValue(lfSeconds, m_lfLatitude, bNotify);
}

void CExtLLBaseControlProperties::LatitudeSet(double lfSeconds, bool bNotify)
{
    ApplyValue(m_lfLongitude, lfSeconds, bNotify);
}

LRESULT CExtLLBaseControlProperties::Notify(BYTE nKind, double lfLongitudeOld, double lfLatitudeOld,
                                            double lfLongitudeNew, double lfLatitudeNew)
{
    const HWND hWnd = GetNotificationReceiver();
    if (hWnd == nullptr || !::IsWindow(hWnd) || g_nMsgChangingNotification == 0)
        return 0;
    CHANGING_NOTIFICATION data = {};
    data.m_nKind = nKind;
    data.m_pSender = this;
    data.m_lParam = m_lParamNotification;
    data.m_lfLongitudeBefore = lfLongitudeOld;
    data.m_lfLongitudeAfter = lfLongitudeNew;
    data.m_lfLatitudeBefore = lfLatitudeOld;
    data.m_lfLatitudeAfter = lfLatitudeNew;
    return ::SendMessageA(hWnd, g_nMsgChangingNotification, (WPARAM)&data, m_lParamNotification);
}

bool CExtLLBaseControlProperties::OnValueChanging(double lfLongitudeOld, double lfLatitudeOld, double lfLongitudeNew,
                                                  double lfLatitudeNew, CExtLLBaseControlProperties*)
{
    if (CompareAngles(lfLongitudeOld, lfLongitudeNew, false) == 0
        && CompareAngles(lfLatitudeOld, lfLatitudeNew, true) == 0)
        return false;
    if (Notify(0, lfLongitudeOld, lfLatitudeOld, lfLongitudeNew, lfLatitudeNew) < 0)
        return false;
    double lfMin = 0.0, lfMax = 0.0;
    GetLongitudeRange(lfMin, lfMax);
    if (CompareAngles(lfMin, lfLongitudeNew, false) > 0 || CompareAngles(lfMax, lfLongitudeNew, false) < 0)
        return false;
    GetLatitudeRange(lfMin, lfMax);
    return CompareAngles(lfMin, lfLatitudeNew, true) <= 0 && CompareAngles(lfMax, lfLatitudeNew, true) >= 0;
}

void CExtLLBaseControlProperties::OnValueChanged(double lfLongitudeOld, double lfLatitudeOld, double lfLongitudeNew,
                                                 double lfLatitudeNew, CExtLLBaseControlProperties*)
{
    if (CompareAngles(lfLongitudeOld, lfLongitudeNew, false) == 0
        && CompareAngles(lfLatitudeOld, lfLatitudeNew, true) == 0)
        return;
    Notify(1, lfLongitudeOld, lfLatitudeOld, lfLongitudeNew, lfLatitudeNew);
}

CString CExtLLBaseControlProperties::FormatAngle(double lfSeconds, CHAR chPositive, CHAR chNegative,
                                                 int nFractionDigits)
{
    const double lfAbs = std::isfinite(lfSeconds) ? std::fabs(lfSeconds) : 0.0;
    const int nDigits = nFractionDigits < 0 ? 0 : (nFractionDigits > 9 ? 9 : nFractionDigits);
    long long nScale = 1;
    for (int i = 0; i < nDigits; ++i)
        nScale *= 10;
    // Without fraction digits the seconds are rounded; with them the fraction is cut off after
    // its last digit, as the editor's fields show it (a value a hair below a unit of that digit
    // counts as the unit).
    const long long nUnits = nDigits == 0 ? (long long)(lfAbs + 0.5) : (long long)(lfAbs * (double)nScale + 1e-6);
    const long long nTotal = nUnits / nScale, nFraction = nUnits % nScale;
    CString strSeconds;
    if (nFraction != 0)
        strSeconds.Format("%02d.%0*d", (int)(nTotal % 60), nDigits, (int)nFraction);
    else
        strSeconds.Format("%02d", (int)(nTotal % 60));
    CString s;
    s.Format("%d\xB0%02d'%s\" %c", (int)(nTotal / 3600), (int)(nTotal / 60 % 60), (LPCSTR)strSeconds,
             lfSeconds < 0 ? chNegative : chPositive);
    return s;
}

void CExtLLBaseControlProperties::TextFormGet(CString& strText) const
{
    const CString strLon = FormatAngle(m_lfLongitude, 'E', 'W', m_nFractionDigits),
                  strLat = FormatAngle(m_lfLatitude, 'N', 'S', m_nFractionDigits);
    switch (m_nMode)
    {
    case 1: strText = strLat + ", " + strLon; break;
    case 2: strText = strLon; break;
    case 3: strText = strLat; break;
    default: strText = strLon + ", " + strLat; break;
    }
}

bool CExtLLBaseControlProperties::ParseAngle(const CString& strText, CHAR chPositive, CHAR chNegative,
                                             double lfLimit, double& lfSeconds)
{
    CString s = strText;
    s.Trim();
    if (s.IsEmpty())
        return false;
    double lfSign = 1.0;
    const CHAR chLast = (CHAR)toupper((BYTE)s[s.GetLength() - 1]);
    if (chLast == chPositive || chLast == chNegative)
    {
        lfSign = chLast == chNegative ? -1.0 : 1.0;
        s = s.Left(s.GetLength() - 1);
        s.TrimRight();
    }
    if (!s.IsEmpty() && (s[0] == '-' || s[0] == '+'))
    {
        if (s[0] == '-')
            lfSign = -lfSign;
        s = s.Mid(1);
    }
    // Up to three numbers: degrees, minutes, seconds, ended by their marks or blanks.
    double arrParts[3] = {0.0, 0.0, 0.0};
    int nParts = 0;
    LPCSTR p = s;
    while (*p != '\0')
    {
        while (*p == ' ' || *p == '\xB0' || *p == '\'' || *p == '"')
            ++p;
        if (*p == '\0')
            break;
        if (nParts == 3 || !((*p >= '0' && *p <= '9') || *p == '.'))
            return false;
        char* pEnd = nullptr;
        arrParts[nParts++] = std::strtod(p, &pEnd);
        if (pEnd == p)
            return false;
        p = pEnd;
    }
    if (nParts == 0 || arrParts[1] >= 60.0 || arrParts[2] >= 60.0)
        return false;
    const double lf = lfSign * (arrParts[0] * 3600.0 + arrParts[1] * 60.0 + arrParts[2]);
    if (!(std::fabs(lf) <= lfLimit))
        return false;
    lfSeconds = lf;
    return true;
}

bool CExtLLBaseControlProperties::ParseAndSet(LPCSTR lpszText, bool, bool bNotify)
{
    const CString strText = lpszText != nullptr ? lpszText : "";
    double lfLongitude = m_lfLongitude, lfLatitude = m_lfLatitude;
    const int nComma = strText.Find(',');
    switch (m_nMode)
    {
    case 2:
        if (nComma >= 0 || !ParseAngle(strText, 'E', 'W', c_lfMaxLongitude, lfLongitude))
            return false;
        break;
    case 3:
        if (nComma >= 0 || !ParseAngle(strText, 'N', 'S', c_lfMaxLatitude, lfLatitude))
            return false;
        break;
    default:
    {
        if (nComma < 0 || strText.Find(',', nComma + 1) >= 0)
            return false;
        const CString strFirst = strText.Left(nComma), strSecond = strText.Mid(nComma + 1);
        const bool bLatFirst = m_nMode == 1;
        if (!ParseAngle(bLatFirst ? strSecond : strFirst, 'E', 'W', c_lfMaxLongitude, lfLongitude)
            || !ParseAngle(bLatFirst ? strFirst : strSecond, 'N', 'S', c_lfMaxLatitude, lfLatitude))
            return false;
        break;
    }
    }
    // A readable text is taken, whether the position changes or not (the same position, a
    // refusal).
    ApplyValue(lfLongitude, lfLatitude, bNotify);
    return true;
}
