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

bool CExtLLBaseControlProperties::OnValueChanging(double, double, double, double, CExtLLBaseControlProperties*)
{
    return true;
}

void CExtLLBaseControlProperties::OnValueChanged(double, double, double, double, CExtLLBaseControlProperties*) {}

CString CExtLLBaseControlProperties::FormatAngle(double lfSeconds, CHAR chPositive, CHAR chNegative)
{
    const double lfAbs = std::fabs(lfSeconds);
    const long long nTotal = std::isfinite(lfAbs) ? (long long)(lfAbs + 0.5) : 0;
    CString s;
    s.Format("%d\xB0%02d'%02d\" %c", (int)(nTotal / 3600), (int)(nTotal / 60 % 60), (int)(nTotal % 60),
             lfSeconds < 0 ? chNegative : chPositive);
    return s;
}

void CExtLLBaseControlProperties::TextFormGet(CString& strText) const
{
    const CString strLon = FormatAngle(m_lfLongitude, 'E', 'W'), strLat = FormatAngle(m_lfLatitude, 'N', 'S');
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
    return ApplyValue(lfLongitude, lfLatitude, bNotify);
}
