#include "CExtLLEditWnd.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CExtLLEditWnd, CExtDurationWnd)

namespace
{
bool IsLatitudeType(int nType) { return nType >= CExtLLEditWnd::ll_latitude_hemisphere; }

// The offset of the field within its coordinate: 0 hemisphere, 1 degrees, 2 minutes, 3 seconds.
int PartOf(int nType) { return nType - (IsLatitudeType(nType) ? CExtLLEditWnd::ll_latitude_hemisphere : 1); }

// Whole seconds of arc of an angle (rounded), its sign apart.
long long WholeSeconds(double lfSeconds)
{
    const double lfAbs = std::fabs(lfSeconds);
    return std::isfinite(lfAbs) ? (long long)(lfAbs + 0.5) : 0;
}
} // namespace

CExtLLEditWnd::CExtLLEditWnd() = default;
CExtLLEditWnd::~CExtLLEditWnd() = default;

void CExtLLEditWnd::AddCoordinateItems(int nFirstType, LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    AddItem(nFirstType, strPrefix, " ");
    AddItem(nFirstType + 1, nullptr, "\xB0");
    AddItem(nFirstType + 2, nullptr, "'");
    AddItem(nFirstType + 3, nullptr, strSuffix != nullptr ? strSuffix : "\"");
}

void CExtLLEditWnd::AddLongitudeItems(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    AddCoordinateItems(ll_longitude_hemisphere, strPrefix, strSuffix);
}

void CExtLLEditWnd::AddLatitudeItems(LPCTSTR strPrefix, LPCTSTR strSuffix)
{
    AddCoordinateItems(ll_latitude_hemisphere, strPrefix, strSuffix);
}

void CExtLLEditWnd::InitItems()
{
    switch (m_nMode)
    {
    case 1:
        AddLatitudeItems(nullptr, "\", ");
        AddLongitudeItems(nullptr, nullptr);
        break;
    case 2: AddLongitudeItems(nullptr, nullptr); break;
    case 3: AddLatitudeItems(nullptr, nullptr); break;
    default:
        AddLongitudeItems(nullptr, "\", ");
        AddLatitudeItems(nullptr, nullptr);
        break;
    }
}

void CExtLLEditWnd::SetMode(INT nMode)
{
    CoordinateModeSet(nMode);
    if (m_hWnd == nullptr)
        return;
    for (ITEM_INFO* p : m_arrItems)
        delete p;
    m_arrItems.clear();
    m_pSelectedItem = m_pTypingItem = nullptr;
    InitItems();
    UpdateDurationWnd(true, true);
}

void CExtLLEditWnd::UpdateItems()
{
    for (ITEM_INFO* p : m_arrItems)
    {
        if (p->IsLabel())
            continue;
        const double lfAngle = IsLatitudeType(p->m_nType) ? m_lfLatitude : m_lfLongitude;
        const long long nTotal = WholeSeconds(lfAngle);
        switch (PartOf(p->m_nType))
        {
        case 0: p->m_nValue = lfAngle < 0 ? -1 : 1; break;
        case 1: p->m_nValue = (int)(nTotal / 3600); break;
        case 2: p->m_nValue = (int)(nTotal / 60 % 60); break;
        default: p->m_nValue = (int)(nTotal % 60); break;
        }
    }
}

CString CExtLLEditWnd::GetItemText(const ITEM_INFO* pII) const
{
    if (pII == nullptr)
        return CString();
    if (pII->IsLabel())
        return pII->m_strText;
    const bool bLatitude = IsLatitudeType(pII->m_nType);
    CString s;
    switch (PartOf(pII->m_nType))
    {
    case 0: s = pII->m_nValue < 0 ? (bLatitude ? "S" : "W") : (bLatitude ? "N" : "E"); break;
    case 1: s.Format(bLatitude ? "%02d" : "%03d", pII->m_nValue); break;
    default: s.Format("%02d", pII->m_nValue); break;
    }
    return s;
}

bool CExtLLEditWnd::ApplyFieldNumber(const ITEM_INFO& item, long long nNumber, bool bTurnOver)
{
    const bool bLatitude = IsLatitudeType(item.m_nType);
    const double lfAngle = bLatitude ? m_lfLatitude : m_lfLongitude;
    long long nTotal = WholeSeconds(lfAngle);
    const bool bNegative = (lfAngle < 0) != bTurnOver;
    switch (PartOf(item.m_nType))
    {
    case 1: nTotal = nNumber * 3600 + nTotal % 3600; break;
    case 2: nTotal = nTotal / 3600 * 3600 + nNumber * 60 + nTotal % 60; break;
    case 3: nTotal = nTotal / 60 * 60 + nNumber; break;
    default: break;
    }
    if (nTotal > (bLatitude ? 90LL : 180LL) * 3600)
        return false;
    const double lfNew = bNegative ? -(double)nTotal : (double)nTotal;
    if (bLatitude)
        LatitudeSet(lfNew, true);
    else
        LongitudeSet(lfNew, true);
    return true;
}

void CExtLLEditWnd::OnDigitTyped(int nDigit)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (IsReadOnly() || pII == nullptr || PartOf(pII->m_nType) == 0)
        return;
    // Digits append to the field typed into last; a number the field cannot hold starts over.
    const long long nRange = PartOf(pII->m_nType) == 1 ? (IsLatitudeType(pII->m_nType) ? 90 : 180) : 59;
    long long n = nDigit;
    if (pII == m_pTypingItem && (long long)pII->m_nValue * 10 + nDigit <= nRange)
        n = (long long)pII->m_nValue * 10 + nDigit;
    m_pTypingItem = pII;
    ApplyFieldNumber(*pII, n, false);
}

void CExtLLEditWnd::StepItemValue(int nDelta)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (IsReadOnly() || pII == nullptr)
        return;
    if (PartOf(pII->m_nType) == 0)
    {
        ApplyFieldNumber(*pII, 0, true);
        return;
    }
    const long long nRange = PartOf(pII->m_nType) == 1 ? (IsLatitudeType(pII->m_nType) ? 90 : 180) : 59;
    long long n = (long long)pII->m_nValue + nDelta;
    if (n < 0)
        n = nRange;
    else if (n > nRange)
        n = 0;
    ApplyFieldNumber(*pII, n, false);
}

void CExtLLEditWnd::LongitudeSet(double lfSeconds, bool bNotify)
{
    CExtLLBaseControlProperties::LongitudeSet(lfSeconds, bNotify);
    if (m_hWnd != nullptr)
        UpdateDurationWnd(true, true);
}

void CExtLLEditWnd::LatitudeSet(double lfSeconds, bool bNotify)
{
    CExtLLBaseControlProperties::LatitudeSet(lfSeconds, bNotify);
    if (m_hWnd != nullptr)
        UpdateDurationWnd(true, true);
}

CString CExtLLEditWnd::GetText() const
{
    CString strText;
    TextFormGet(strText);
    return strText;
}

bool CExtLLEditWnd::SetFromText(LPCSTR lpszText, bool bRedraw)
{
    if (!ParseAndSet(lpszText, true, true))
        return false;
    if (m_hWnd != nullptr)
        UpdateDurationWnd(true, bRedraw);
    return true;
}
