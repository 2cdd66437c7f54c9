/*
 * Shows and edits a geographic position as a row of fields, one for each part of a longitude or
 * latitude, with labels for the characters between them. The inherited angles m_longitude and
 * m_latitude hold the real value: UpdateItems cuts them into field numbers and GetItemText turns
 * those into text. Input runs the other way: a key handled in OnDurationKeyDown changes one part
 * of the selected field's angle, and the whole angle goes through SetLongitude or SetLatitude,
 * which may refuse it. The row itself depends on the mode, so SetMode throws the fields away and
 * builds them again. Changes reported by another position control arrive in WindowProc.
 */
#include "CExtLLEditWnd.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CExtLLEditWnd, CExtDurationWnd)

namespace
{
const double c_lfLLMaxLatitude = 324000.0, c_lfLLMaxLongitude = 648000.0;

// The field types must stay numbered in one run: the longitude parts from 1, then the latitude
// parts, each starting with the hemisphere. PartOf and the loops over the types rest on this
// order.
bool IsLatitudeType(int nType) { return nType >= CExtLLEditWnd::ll_latitude_hemisphere; }

// The place of a field within its coordinate: 0 hemisphere, 1 degrees, 2 minutes, 3 seconds,
// 4 fraction.
int PartOf(int nType) { return nType - (IsLatitudeType(nType) ? CExtLLEditWnd::ll_latitude_hemisphere : 1); }

// Seconds of arc of one unit of a part (the fraction: of its last digit).
double UnitOf(int nPart, long long nScale)
{
    switch (nPart)
    {
    case 1: return 3600.0;
    case 2: return 60.0;
    case 3: return 1.0;
    default: return 1.0 / (double)nScale;
    }
}

// The fraction digits the fields can hold (a count beyond 9 would not fit the field's number).
int FractionDigits(int nDigits) { return nDigits < 0 ? 0 : (nDigits > 9 ? 9 : nDigits); }

// The scale for the fraction, e.g. 3 digits give 1000. With the 9 digits FractionDigits allows,
// 648000 seconds become 6.48e14 units, which both a long long and a double still hold exactly.
long long Pow10(int nDigits)
{
    long long n = 1;
    for (int i = 0; i < nDigits; ++i)
        n *= 10;
    return n;
}

// A coordinate taken apart: the sign (zero counts as west or south), the absolute value and its
// parts, each cut off (not rounded); the fraction in units of its last digit.
struct LLParts
{
    int nSign;
    double lfAbs;
    long long nWhole; // whole seconds
    long long nDegrees, nMinutes, nSeconds, nFraction;
};

// Works in whole units of the last fraction digit, so that the parts cannot disagree through
// separate rounding. 8463.5 with a scale of 1000 gives 8463500 units, hence 8463 whole seconds and
// fraction 500, and from the seconds 2 degrees, 21 minutes and 3 seconds.
LLParts Decompose(double lfValue, bool bLatitude, long long nScale)
{
    // The minimum is kept as it is, so -648000 shows as 180 degrees west and not east.
    const double v = bLatitude ? CExtLatitude::Normalize(lfValue, false) : CExtLongitude::Normalize(lfValue, false);
    LLParts parts = {};
    parts.nSign = v > 0 ? 1 : -1;
    // A value that is no finite number would make the conversion to long long undefined, so its
    // parts are taken from 0.
    parts.lfAbs = std::isfinite(v) ? std::fabs(v) : 0.0;
    // A value a hair below a unit of the last digit (as sums of tenths, hundredths or
    // thousandths in binary come out) counts as that unit.
    const long long nUnits = (long long)(parts.lfAbs * (double)nScale + 1e-6);
    parts.nWhole = nUnits / nScale;
    parts.nFraction = nUnits % nScale;
    parts.nDegrees = parts.nWhole / 3600 % (bLatitude ? 91 : 181);
    parts.nMinutes = parts.nWhole / 60 % 60;
    parts.nSeconds = parts.nWhole % 60;
    return parts;
}

// The hemisphere has no number and gives 0; its letter comes from the sign in GetItemText.
long long PartNumber(const LLParts& parts, int nPart)
{
    switch (nPart)
    {
    case 1: return parts.nDegrees;
    case 2: return parts.nMinutes;
    case 3: return parts.nSeconds;
    case 4: return parts.nFraction;
    default: return 0;
    }
}

// The absolute value with one part replaced by the number; the others stay as they are.
double ReplacePart(const LLParts& parts, int nPart, long long nNumber, long long nScale)
{
    // Built from the whole seconds, so anything finer than the last shown digit is dropped when
    // the fraction is set.
    if (nPart == 4)
        return (double)parts.nWhole + (double)nNumber / (double)nScale;
    // Adding the difference keeps the other parts, including what lies below the last shown digit.
    // Setting the minutes of 8463.5 from 21 to 45 adds 24 * 60 and gives 9903.5.
    return parts.lfAbs + (double)(nNumber - PartNumber(parts, nPart)) * UnitOf(nPart, nScale);
}
} // namespace

CExtLLEditWnd::CExtLLEditWnd() = default;
CExtLLEditWnd::~CExtLLEditWnd() = default;

// ---- fields ------------------------------------------------------------------------------------

CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddItemLongitudeHemisphere(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    return AddItem(ll_longitude_hemisphere, strLeading, strTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddItemLongitudeDegrees(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    return AddItem(ll_longitude_degrees, strLeading, strTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddItemLongitudeMinutes(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    return AddItem(ll_longitude_minutes, strLeading, strTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddItemLongitudeSeconds(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    return AddItem(ll_longitude_seconds, strLeading, strTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddItemLongitudeFraction(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    return AddItem(ll_longitude_fraction, strLeading, strTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddItemLatitudeHemisphere(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    return AddItem(ll_latitude_hemisphere, strLeading, strTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddItemLatitudeDegrees(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    return AddItem(ll_latitude_degrees, strLeading, strTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddItemLatitudeMinutes(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    return AddItem(ll_latitude_minutes, strLeading, strTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddItemLatitudeSeconds(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    return AddItem(ll_latitude_seconds, strLeading, strTrailing);
}
CExtDurationWnd::ITEM_INFO* CExtLLEditWnd::AddItemLatitudeFraction(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    return AddItem(ll_latitude_fraction, strLeading, strTrailing);
}

// Each separator belongs to the field after it, as its leading label, and the decimal character
// leads the fraction. The caller's leading text goes before the hemisphere and the trailing text
// after the fraction.
void CExtLLEditWnd::AddCoordinateItems(int nFirstType, LPCTSTR strLeading, LPCTSTR strTrailing)
{
    const CString strSeparator(m_chSeparator), strDecimal(m_chDecimal);
    const bool bLatitude = IsLatitudeType(nFirstType);
    if (bLatitude)
    {
        AddItemLatitudeHemisphere(strLeading, "");
        AddItemLatitudeDegrees(strSeparator, "");
        AddItemLatitudeMinutes(strSeparator, "");
        AddItemLatitudeSeconds(strSeparator, "");
        AddItemLatitudeFraction(strDecimal, strTrailing);
    }
    else
    {
        AddItemLongitudeHemisphere(strLeading, "");
        AddItemLongitudeDegrees(strSeparator, "");
        AddItemLongitudeMinutes(strSeparator, "");
        AddItemLongitudeSeconds(strSeparator, "");
        AddItemLongitudeFraction(strDecimal, strTrailing);
    }
}

void CExtLLEditWnd::AddLongitudeItems(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    AddCoordinateItems(ll_longitude_hemisphere, strLeading, strTrailing);
}

void CExtLLEditWnd::AddLatitudeItems(LPCTSTR strLeading, LPCTSTR strTrailing)
{
    AddCoordinateItems(ll_latitude_hemisphere, strLeading, strTrailing);
}

// Uses the mode as it stands, so m_nMode must be set before the call. A mode other than 1, 2 or 3
// is laid out like 0. With two coordinates the text between them trails the first one's fraction.
void CExtLLEditWnd::InitItems()
{
    switch (m_nMode)
    {
    case 1:
        AddLatitudeItems("", m_strSeparator);
        AddLongitudeItems("", "");
        break;
    case 2: AddLongitudeItems("", ""); break;
    case 3: AddLatitudeItems("", ""); break;
    default:
        AddLongitudeItems("", m_strSeparator);
        AddLatitudeItems("", "");
        break;
    }
}

// Sets the labels of one coordinate again to suit the fields that are visible, since a hidden
// field at either end would otherwise leave a stray separator or lose the text between the
// coordinates. With bClearLeading and a hidden hemisphere, for instance, the degrees lose their
// leading separator.
void CExtLLEditWnd::SetGroupLabels(int nFirstType, int nLastType, bool bTrailingSeparator, bool bClearLeading)
{
    // Finds a field's first label on the wanted side, or null when it has none there.
    auto label = [](ITEM_INFO* pField, bool bLeading) -> ITEM_INFO* {
        for (ITEM_INFO* p : pField->m_arrLabels)
            if (p->IsPrefix() == bLeading)
                return p;
        return nullptr;
    };
    ITEM_INFO *pHighest = nullptr, *pLowest = nullptr;
    // Runs from the last type down, so the first visible field met is the rightmost of the
    // coordinate and the last one met is the leftmost. Both stay null when the whole coordinate is
    // hidden or absent.
    for (int nType = nLastType; nType >= nFirstType; --nType)
    {
        ITEM_INFO* pField = FindItem(nType);
        if (pField == nullptr)
            continue;
        if (ITEM_INFO* pLeading = label(pField, true))
            pLeading->m_strText = nType == nFirstType ? CString()
                                  : CString(PartOf(nType) == 4 ? m_chDecimal : m_chSeparator);
        if (ITEM_INFO* pTrailing = label(pField, false))
            pTrailing->m_strText.Empty();
        if (pField->IsVisible())
        {
            if (pHighest == nullptr)
                pHighest = pField;
            pLowest = pField;
        }
    }
    if (bTrailingSeparator && pHighest != nullptr)
        if (ITEM_INFO* pTrailing = label(pHighest, false))
            pTrailing->m_strText = m_strSeparator;
    if (bClearLeading && pLowest != nullptr)
        if (ITEM_INFO* pLeading = label(pLowest, true))
            pLeading->m_strText.Empty();
}

// Remembers which fields were visible, replaces them all and applies the visibility to the new
// ones. Pointers to the old fields are dead afterwards, and the selection is lost.
void CExtLLEditWnd::SetMode(int nMode)
{
    if (m_hWnd == nullptr || (m_nStateFlags & 0x02) == 0)
    {
        // The fields are made with the window.
        CExtLLBaseControlProperties::SetMode(nMode);
        return;
    }
    // Indexed by field type, so slot 0 stays unused. A field the old mode did not have counts as
    // visible, which makes the latitude appear in full when mode 2 changes to mode 0.
    bool arrVisible[ll_latitude_fraction + 1];
    for (int nType = ll_longitude_hemisphere; nType <= ll_latitude_fraction; ++nType)
    {
        const ITEM_INFO* p = FindItem(nType);
        arrVisible[nType] = p == nullptr || p->IsVisible();
    }
    CExtLLBaseControlProperties::SetMode(nMode);
    for (ITEM_INFO* p : m_arrItems)
        delete p;
    m_arrItems.clear();
    // Both pointed into the fields just deleted and would otherwise dangle.
    m_pSelectedItem = m_pTypingItem = nullptr;
    InitItems();
    // Must come before the SetGroupLabels calls, which look at the visibility to find the outer
    // fields of each coordinate.
    for (int nType = ll_longitude_hemisphere; nType <= ll_latitude_fraction; ++nType)
        if (ITEM_INFO* p = FindItem(nType))
            p->SetVisible(arrVisible[nType]);
    switch (m_nMode)
    {
    case 1:
        SetGroupLabels(ll_latitude_hemisphere, ll_latitude_fraction, true, false);
        SetGroupLabels(ll_longitude_hemisphere, ll_longitude_fraction, false, true);
        break;
    case 2: SetGroupLabels(ll_longitude_hemisphere, ll_longitude_fraction, true, true); break;
    case 3: SetGroupLabels(ll_latitude_hemisphere, ll_latitude_fraction, true, true); break;
    default:
        SetGroupLabels(ll_longitude_hemisphere, ll_longitude_fraction, true, false);
        SetGroupLabels(ll_latitude_hemisphere, ll_latitude_fraction, false, true);
        break;
    }
    UpdateDurationWnd(true, true);
}

// A label is shown exactly when the field it belongs to is; a label without an owner is left
// alone.
void CExtLLEditWnd::UpdateLabelVisibility(ITEM_INFO* pII)
{
    if (pII == nullptr || !pII->IsLabel())
        return;
    if (const ITEM_INFO* pOwner = OwnerOf(pII))
        pII->SetVisible(pOwner->IsVisible());
}

// Overwrites the number of every field from the stored angles, so a typed number whose change was
// refused does not survive this call. Labels, hidden fields and fields of a coordinate outside the
// mode get 0.
void CExtLLEditWnd::UpdateItems()
{
    const long long nScale = Pow10(FractionDigits(m_nFractionDigits));
    const LLParts lon = Decompose(m_longitude, false, nScale), lat = Decompose(m_latitude, true, nScale);
    const bool bLongitude = m_nMode != 3, bLatitude = m_nMode != 2;
    for (ITEM_INFO* p : m_arrItems)
    {
        p->m_nValue = 0;
        if (p->IsLabel() || !p->IsVisible())
            continue;
        const bool bLatitudeField = IsLatitudeType(p->m_nType);
        // The cast cannot overflow, as the largest part is a fraction of nine digits, 999999999.
        if (bLatitudeField ? bLatitude : bLongitude)
            p->m_nValue = (int)PartNumber(bLatitudeField ? lat : lon, PartOf(p->m_nType));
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
    case 0:
    {
        // Read from the angle because the field's number is 0 for a hemisphere. The scale 1 will
        // do, since just the sign is used.
        const bool bPositive = Decompose(bLatitude ? m_latitude.m_lfValue : m_longitude.m_lfValue, bLatitude, 1).nSign > 0;
        s = bLatitude ? (bPositive ? m_chNorth : m_chSouth) : (bPositive ? m_chEast : m_chWest);
        break;
    }
    case 1: s.Format(bLatitude ? "%02d" : "%03d", pII->m_nValue); break;
    // Padded to the count of fraction digits, as the number counts units of the last digit: 5 with
    // three digits reads 005, not 5.
    case 4: s.Format("%0*d", FractionDigits(m_nFractionDigits), pII->m_nValue); break;
    default: s.Format("%02d", pII->m_nValue); break;
    }
    return s;
}

void CExtLLEditWnd::OnItemSelected() { UpdateDurationWnd(true, true); }

// ---- value ---------------------------------------------------------------------------------------

void CExtLLEditWnd::SetCoordinate(int nType, double lfSeconds)
{
    // The seconds become an angle without being folded, so callers pass a value already brought
    // into range. The setter's answer is not looked at.
    if (IsLatitudeType(nType))
        SetLatitude(lfSeconds, true);
    else
        SetLongitude(lfSeconds, true);
    // A refused change still lays the fields out (they show the kept value again).
    UpdateDurationWnd(true, true);
}

// Appends the digit to the number while the same field is being typed into, else starts a new
// number, and applies it at once. The sign is kept, and since zero counts as west or south, typing
// 5 into the degrees of a zero longitude gives 5 degrees west.
void CExtLLEditWnd::OnDigitTyped(int nDigit)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (IsReadOnly() || pII == nullptr || pII->IsLabel())
        return;
    const int nPart = PartOf(pII->m_nType);
    if (nPart == 0)
        return;
    const bool bLatitude = IsLatitudeType(pII->m_nType);
    const long long nScale = Pow10(FractionDigits(m_nFractionDigits));
    // Computed in long long, because a nine-digit fraction times ten does not fit an int.
    long long n = pII == m_pTypingItem ? (long long)pII->m_nValue * 10 + nDigit : nDigit;
    if (nPart == 4)
    {
        // Fraction digits come in from the right: with three digits, 1, 2, 3 give 001, 012, 123,
        // and a fourth digit sets the fraction to 0.
        if (n >= nScale)
            n = 0;
    }
    else if (n > (nPart == 1 ? (bLatitude ? 90 : 180) : 59))
    {
        // A number too large for the part starts over with the new digit: 1, 8, 5 in the longitude
        // degrees give 1, 18 and then 5, because 185 exceeds 180.
        n = nDigit;
    }
    pII->m_nValue = (int)n;
    const LLParts parts = Decompose(bLatitude ? m_latitude.m_lfValue : m_longitude.m_lfValue, bLatitude, nScale);
    // The result is not capped here, unlike in SetSelectedItemToEnd. Typing 90 degrees over 30
    // minutes of latitude makes 325800, which is left to the setter's range check.
    const double lfAbs = ReplacePart(parts, nPart, n, nScale);
    if (bLatitude)
        SetLatitude(parts.nSign > 0 ? lfAbs : -lfAbs, true);
    else
        SetLongitude(parts.nSign > 0 ? lfAbs : -lfAbs, true);
    // Marks the field so that the next digit is appended to its number.
    m_pTypingItem = pII;
    UpdateDurationWnd(true, true);
}

// Steps the whole signed angle rather than the field's number, so a step carries into the larger
// parts: 59 seconds plus 1 becomes 1 minute 0 seconds. It can also cross zero: a longitude of -30
// stepped up by a minute becomes 30 and changes its hemisphere letter.
void CExtLLEditWnd::StepItemValue(int nDelta)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (IsReadOnly() || pII == nullptr || pII->IsLabel() || nDelta == 0)
        return;
    const int nPart = PartOf(pII->m_nType);
    const bool bLatitude = IsLatitudeType(pII->m_nType);
    const double lfValue = bLatitude ? m_latitude.m_lfValue : m_longitude.m_lfValue;
    const long long nScale = Pow10(FractionDigits(m_nFractionDigits));
    double lfNew = lfValue;
    if (nPart == 0)
    {
        // The coordinate turns over (zero stays zero).
        lfNew = -(bLatitude ? CExtLatitude::Normalize(lfValue, false) : CExtLongitude::Normalize(lfValue, false));
    }
    else
    {
        // The fraction steps by one unit of its last digit, whatever the delta's size.
        const double lfStep = nPart == 4 ? (nDelta > 0 ? 1.0 : -1.0) / (double)nScale : nDelta * UnitOf(nPart, nScale);
        if (bLatitude)
        {
            // Up goes south; the poles stop it.
            lfNew = lfValue - lfStep;
            lfNew = lfNew < -c_lfLLMaxLatitude ? -c_lfLLMaxLatitude : (lfNew > c_lfLLMaxLatitude ? c_lfLLMaxLatitude : lfNew);
        }
        else
        {
            // A longitude goes on around the globe instead of stopping: 647990 plus 60 is 648050,
            // which folds to -647950, or 179:59:10 west.
            CExtLongitude lon(lfValue);
            lon.AddWrapped(lfStep);
            lfNew = lon;
        }
    }
    SetCoordinate(pII->m_nType, lfNew);
}

// Home and End for the selected part. On the hemisphere, Home picks east or north and End west or
// south. On the degrees, Home sets 0 and keeps the smaller parts, while End goes to exactly 180 or
// 90 and drops them. On the others the part goes to 0 or to its largest number, e.g. 999 for three
// fraction digits.
void CExtLLEditWnd::SetSelectedItemToEnd(bool bEnd)
{
    ITEM_INFO* pII = m_pSelectedItem;
    if (IsReadOnly() || pII == nullptr || pII->IsLabel())
        return;
    const int nPart = PartOf(pII->m_nType);
    const bool bLatitude = IsLatitudeType(pII->m_nType);
    const long long nScale = Pow10(FractionDigits(m_nFractionDigits));
    const LLParts parts = Decompose(bLatitude ? m_latitude.m_lfValue : m_longitude.m_lfValue, bLatitude, nScale);
    const long long nMaxDegrees = bLatitude ? 90 : 180;
    int nSign = parts.nSign;
    double lfAbs = parts.lfAbs;
    switch (nPart)
    {
    case 0: nSign = bEnd ? -1 : 1; break;
    case 1: lfAbs = bEnd ? (double)(nMaxDegrees * 3600) : ReplacePart(parts, 1, 0, nScale); break;
    case 2:
    case 3: lfAbs = ReplacePart(parts, nPart, bEnd ? 59 : 0, nScale); break;
    default: lfAbs = ReplacePart(parts, 4, bEnd ? nScale - 1 : 0, nScale); break;
    }
    // At the highest degrees the smaller parts are all 0.
    if (lfAbs >= (double)(nMaxDegrees * 3600))
        lfAbs = (double)(nMaxDegrees * 3600);
    SetCoordinate(pII->m_nType, nSign > 0 ? lfAbs : -lfAbs);
}

// Redraws whether or not the change was accepted and whatever bRedraw says, so a field with a
// typed number falls back to the kept value. Before the window exists only the value is handled.
bool CExtLLEditWnd::SetLongitude(const CExtLongitude& lon, bool bRedraw)
{
    const bool bResult = CExtLLBaseControlProperties::SetLongitude(lon, bRedraw);
    if (m_hWnd != nullptr)
        UpdateDurationWnd(true, true);
    return bResult;
}

bool CExtLLEditWnd::SetLatitude(const CExtLatitude& lat, bool bRedraw)
{
    const bool bResult = CExtLLBaseControlProperties::SetLatitude(lat, bRedraw);
    if (m_hWnd != nullptr)
        UpdateDurationWnd(true, true);
    return bResult;
}

void CExtLLEditWnd::SetLongitudeRange(const CExtLongitude& lonMin, const CExtLongitude& lonMax)
{
    CExtLLBaseControlProperties::SetLongitudeRange(lonMin, lonMax);
    if (m_hWnd != nullptr)
        UpdateDurationWnd(true, true);
}

void CExtLLEditWnd::SetLatitudeRange(const CExtLatitude& latMin, const CExtLatitude& latMax)
{
    CExtLLBaseControlProperties::SetLatitudeRange(latMin, latMax);
    if (m_hWnd != nullptr)
        UpdateDurationWnd(true, true);
}

bool CExtLLEditWnd::SetFromText(LPCSTR lpszText, bool bRedraw, bool bReserved)
{
    if (!CExtLLBaseControlProperties::SetFromText(lpszText, bRedraw, bReserved))
        return false;
    if (m_hWnd != nullptr)
        UpdateDurationWnd(true, bRedraw);
    return true;
}

// ---- keys and messages ---------------------------------------------------------------------------

bool CExtLLEditWnd::OnDurationKeyDown(UINT nChar)
{
    // The high bit of the key state tells that the key is held down.
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (nChar)
    {
    case VK_RETURN: PressDialogDefaultButton(); break;
    case VK_ESCAPE: PressDialogCancelButton(); break;
    case VK_HOME:
    case VK_END: SetSelectedItemToEnd(nChar == VK_END); break;
    case VK_LEFT:
    case VK_RIGHT:
        // Without a selection, either arrow just selects the first field.
        if (m_pSelectedItem == nullptr)
            SelectFirstItem();
        else if (nChar == VK_LEFT)
            SelectPrevItem(m_pSelectedItem);
        else
            SelectNextItem(m_pSelectedItem);
        break;
    case VK_UP:
    case VK_DOWN: StepItemValue(nChar == VK_UP ? 1 : -1); break;
    case 'C':
    case 'V':
    case VK_INSERT:
    {
        const bool bCopy = bCtrl && (nChar == 'C' || nChar == VK_INSERT);
        const bool bPaste = (bCtrl && nChar == 'V') || (bShift && nChar == VK_INSERT);
        // A plain C, V or Insert is no clipboard key and goes to the base class.
        if (!bCopy && !bPaste)
            return CExtDurationWnd::OnDurationKeyDown(nChar);
        if (m_pSelectedItem == nullptr)
            break;
        // Copying takes the text of the whole position, not of the selected field, and works in a
        // read-only control too; pasting does not.
        if (bCopy)
        {
            WriteClipboardText(m_hWnd, GetText());
        }
        else if (!IsReadOnly())
        {
            CString strText;
            if (ReadClipboardText(m_hWnd, strText))
                SetFromText(strText, true);
        }
        break;
    }
    default:
    {
        int nDigit = -1;
        if (nChar >= '0' && nChar <= '9')
            nDigit = (int)(nChar - '0');
        else if (nChar >= VK_NUMPAD0 && nChar <= VK_NUMPAD9)
            nDigit = (int)(nChar - VK_NUMPAD0);
        if (nDigit < 0)
            return CExtDurationWnd::OnDurationKeyDown(nChar);
        // A digit counts as handled even when the control is read-only, so it does not travel on
        // to the base class. OnDigitTyped updates the window itself, hence the early return.
        if (!IsReadOnly())
            OnDigitTyped(nDigit);
        return true;
    }
    }
    // Return and Escape press a dialog button, which may close the dialog and destroy this window,
    // so the handle is tested before drawing.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        UpdateDurationWnd(true, true);
    return true;
}

LRESULT CExtLLEditWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message number is 0 while it is not registered; without the second test WM_NULL, also 0,
    // would be taken for a notification and its wParam for a record.
    if (message == CExtLLBaseControlProperties::g_nMsgChangingNotification && message != 0)
    {
        // Another position control (the map) moved: the fields follow it.
        const auto* pData = (const CHANGING_NOTIFICATION*)wParam;
        // The control's own records are passed over, as it already has that value.
        if (pData != nullptr && pData->m_pSender != nullptr && pData->m_pSender != this)
        {
            const HWND hSender = pData->m_pSender->GetControlHwnd();
            // Follows the sender only while its window is still tied to an MFC object in this
            // thread's permanent handle map.
            if (hSender != nullptr && CWnd::FromHandlePermanent(hSender) != nullptr)
            {
                const CExtLatitude lat = pData->m_lfLatitudeAfter;
                const CExtLongitude lon = pData->m_lfLongitudeAfter;
                // The base setters are called directly to skip the redraw in each override; one
                // update after both is enough.
                CExtLLBaseControlProperties::SetLatitude(lat, true);
                CExtLLBaseControlProperties::SetLongitude(lon, true);
                UpdateDurationWnd(true, true);
            }
        }
        // Zero is not a negative answer, so this control does not refuse the sender's change.
        return 0;
    }
    if (message == WM_KILLFOCUS)
    {
        // The base class may destroy the window, and the object with it, while the focus is lost.
        // The handle is therefore kept in a local, and this is only compared with the mapped
        // object before a member is used again.
        const HWND hWnd = m_hWnd;
        const LRESULT lResult = CExtDurationWnd::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
            UpdateDurationWnd(true, true);
        return lResult;
    }
    return CExtDurationWnd::WindowProc(message, wParam, lParam);
}
