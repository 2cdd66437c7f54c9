/*
 * Runs a modal colour dialog that keeps nine number fields, a picker and a comparison control on
 * one colour. A change arrives in WindowProc either as an edit notification, which OnFieldChanged
 * parses and converts, or as the colour controls' own message; both end in UpdateFields, which
 * writes the other fields and controls and stores the result in m_clrNew. Writing a field raises a
 * new edit notification, so callers of UpdateFields set m_bUpdating around it to stop the echo.
 * The selected picker mode is read from the application profile at start and written back on OK
 * and Cancel.
 */
#include "CExtColorDlg.h"

#include <framework/app.h>
#include <framework/dlgdata.h>

#include <cstdio>

#include "CExtControlBar.h"
#include "ExtColor.h"
#include "ExtMsgBox.h"
#include "ExtResourceManager.h"

// The order matters: index / 3 is the field group and index % 3 the component, so 0..2 are red,
// green, blue, 3..5 their inverses, and 6..8 hue, saturation, lightness. For example, 30024 has
// index 7: group 2, component 1, the saturation.
const UINT CExtColorDlg::g_arrEditIds[9] = {30016, 30018, 30020, 30031, 30040, 30043, 30022, 30024, 30026};
const UINT CExtColorDlg::g_arrSpinIds[9] = {30032, 30033, 30034, 30038, 30041, 30044, 30035, 30036, 30037};
const UINT CExtColorDlg::g_arrLabelIds[12] = {30291, 30015, 30017, 30019, 30030, 30039,
                                              30042, 30021, 30023, 30025, 30028, 30029};

namespace {

constexpr const char* kColorDlgRangeText = "Value must be in range 0..255";

// The items of the right column, which move with the right edge.
const UINT s_arrColorDlgRightColumn[] = {30015, 30016, 30017, 30018, 30019, 30020, 30021, 30022,
                                         30023, 30024, 30025, 30026, 30030, 30031, 30032, 30033,
                                         30034, 30035, 30036, 30037, 30038, 30039, 30040, 30041,
                                         30042, 30043, 30044, 30028, 30029, 30027};

CString ColorDlgNumber(int n)
{
    char sz[16];
    std::snprintf(sz, sizeof(sz), "%d", n);
    return CString(sz);
}

// Rounds a 0..1 level to a 0..255 field: 0.5 gives 127.5 + 0.5 = 128. At 1.0 the sum is 255.5,
// which truncates to 255; the cap catches anything higher.
int ColorDlgHlsField(double v)
{
    const int n = static_cast<int>(v * 255.0 + 0.5);
    return n < 255 ? n : 255;
}

} // namespace

CExtColorDlg::CExtColorDlg(COLORREF clrInit, COLORREF clrNew, CWnd* pParentWnd)
    : CColorDlgBase(static_cast<UINT>(IDD_EXT_COLOR_DLG), pParentWnd)
    , m_clrInit(clrInit)
    , m_clrNew(clrNew)
    , m_bDialogInitComplete(false)
    , m_bUpdating(false)
    , m_hIcon(nullptr)
    , m_wndPicker(CExtColorCtrl::MODE_BASIC)
    , m_wndDiff(CExtColorCtrl::MODE_DIFF)
{
    HRSRC hRsrc = nullptr;
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_GROUP_ICON, MAKEINTRESOURCEA(IDD_EXT_COLOR_DLG),
                                                            nullptr, &hRsrc);
    if (hInst == nullptr)
        hInst = AfxGetResourceHandle();
    // Loaded without LR_SHARED, so this object owns the icon and the destructor must destroy it.
    // WM_SETICON only lends it to the window.
    m_hIcon = static_cast<HICON>(
        ::LoadImageA(hInst, MAKEINTRESOURCEA(IDD_EXT_COLOR_DLG), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
}

CExtColorDlg::~CExtColorDlg()
{
    if (m_hIcon != nullptr)
        ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
}

INT_PTR CExtColorDlg::DoModal()
{
    m_bDialogInitComplete = false;
    const INT_PTR nResult = CColorDlgBase::DoModal();
    // The controls are gone once the modal loop ends, so field handling is switched off again
    // until the next OnInitDialog.
    m_bDialogInitComplete = false;
    return nResult;
}

void CExtColorDlg::DoDataExchange(CDataExchange* pDX)
{
    CColorDlgBase::DoDataExchange(pDX);
    for (int i = 0; i < 9; ++i) {
        DDX_Control(pDX, static_cast<int>(g_arrEditIds[i]), m_arrEdits[i]);
        DDX_Control(pDX, static_cast<int>(g_arrSpinIds[i]), m_arrSpins[i]);
    }
    DDX_Control(pDX, IDC_EXT_COLOR_MODES, m_wndComboModes);
    DDX_Control(pDX, IDOK, m_wndBtnOK);
    DDX_Control(pDX, IDCANCEL, m_wndBtnCancel);
    for (int i = 0; i < 12; ++i)
        DDX_Control(pDX, static_cast<int>(g_arrLabelIds[i]), m_arrLabels[i]);
}

BOOL CExtColorDlg::OnInitDialog()
{
    m_bDialogInitComplete = false;
    // The base class runs DoDataExchange here, which attaches the edits, spins, combo, buttons and
    // labels; nothing below may touch them earlier.
    if (!CColorDlgBase::OnInitDialog())
        return FALSE;
    m_wndComboModes.ResetContent();
    // The list index doubles as the mode number 0..14: SetCurSel, SetMode and the stored profile
    // value pass it on unconverted, so the items must keep this order.
    for (int i = 0; i <= 14; ++i)
        m_wndComboModes.AddString(CExtColorCtrl::GetModeName(i));
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
    if (!m_strCaption.IsEmpty()) {
        CString strCaption = m_strCaption;
        // Only the text after the last line break becomes the title: "a\nb" gives "b". A caption
        // ending in a break leaves nothing, and the template's title stays.
        const int nPos = strCaption.ReverseFind('\n');
        if (nPos > 0)
            strCaption = strCaption.Mid(nPos + 1);
        if (!strCaption.IsEmpty())
            SetWindowText(strCaption);
    }
    m_wndPicker.m_clrRef = m_wndPicker.m_clrPrevious = m_clrInit;
    m_wndPicker.m_clrCurrent = m_clrNew;
    m_wndDiff.m_clrRef = m_wndDiff.m_clrCurrent = m_wndDiff.m_clrPrevious = m_clrInit;
    m_wndComboModes.SetCurSel(m_wndPicker.m_nMode);

    AddAnchor(static_cast<UINT>(IDC_EXT_COLOR_MODES), 0, 0, 100, 0);
    AddAnchor(static_cast<UINT>(IDC_EXT_COLOR_PICKER), 0, 0, 100, 100);
    for (UINT nID : s_arrColorDlgRightColumn)
        AddAnchor(nID, 100, 0, -1, -1);
    AddAnchor(static_cast<UINT>(IDOK), 0, 100, -1, -1);
    AddAnchor(static_cast<UINT>(IDCANCEL), 0, 100, -1, -1);
    ShowSizeGripper(true);

    // The two colour controls are not part of DoDataExchange and are attached here, after their
    // colours have been set.
    m_wndPicker.SubclassDlgItem(IDC_EXT_COLOR_PICKER, this);
    m_wndDiff.SubclassDlgItem(IDC_EXT_COLOR_DIFF, this);
    for (CExtSpinWnd& spin : m_arrSpins)
        spin.SetRange32(0, 255);
    m_bDialogInitComplete = true;

    // The first fill sets the flag by hand because field notifications are live from the line
    // above on.
    m_bUpdating = true;
    UpdateFields(m_wndPicker.m_clrCurrent, true, true, true);
    m_bUpdating = false;
    m_wndDiff.SetColor(m_clrInit, false);

    LoadColorModel();
    if (!m_strSection.IsEmpty() && !m_strEntryDialogPosition.IsEmpty())
        EnableStateSaveRestore(m_strSection, m_strEntryDialogPosition, false);
    return TRUE;
}

bool CExtColorDlg::LoadColorModel()
{
    if (m_strSection.IsEmpty() || m_strEntryColorModelSelection.IsEmpty()
        || m_strEntryColorModelSelection == m_strEntryDialogPosition || m_hWnd == nullptr
        || m_wndComboModes.GetSafeHwnd() == nullptr)
        return false;
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return false;
    // A missing entry returns the default -1, which as an unsigned value is far above 14, so the
    // one comparison rejects both missing and negative values.
    const UINT nMode = pApp->GetProfileInt(m_strSection, m_strEntryColorModelSelection, -1);
    if (nMode > 14)
        return false;
    m_wndComboModes.SetCurSel(static_cast<int>(nMode));
    m_wndPicker.SetMode(static_cast<int>(nMode));
    return true;
}

bool CExtColorDlg::SaveColorModel()
{
    // The same conditions as in LoadColorModel: an entry name shared with the dialog position is
    // refused, since both would use one profile value.
    if (m_strSection.IsEmpty() || m_strEntryColorModelSelection.IsEmpty()
        || m_strEntryColorModelSelection == m_strEntryDialogPosition || m_hWnd == nullptr
        || m_wndComboModes.GetSafeHwnd() == nullptr)
        return false;
    CWinApp* pApp = AfxGetApp();
    const int nSel = m_wndComboModes.GetCurSel();
    if (pApp == nullptr || nSel < 0 || nSel > 14)
        return false;
    return pApp->WriteProfileInt(m_strSection, m_strEntryColorModelSelection, nSel) != FALSE;
}

void CExtColorDlg::OnOK()
{
    // Cancel drops the colour choice but still keeps the mode. Saving comes before the base call
    // because it needs the live window and combo.
    SaveColorModel();
    CColorDlgBase::OnOK();
}

void CExtColorDlg::OnCancel()
{
    SaveColorModel();
    CColorDlgBase::OnCancel();
}

// Each flag selects a group to rewrite. A caller handling typed input leaves out the group being
// edited, so the user's text is not replaced while typing.
void CExtColorDlg::UpdateFields(COLORREF clr, bool bRGB, bool bCMY, bool bHSL)
{
    if (bRGB) {
        m_arrEdits[0].SetWindowText(ColorDlgNumber(GetRValue(clr)));
        m_arrEdits[1].SetWindowText(ColorDlgNumber(GetGValue(clr)));
        m_arrEdits[2].SetWindowText(ColorDlgNumber(GetBValue(clr)));
    }
    if (bCMY) {
        const COLORREF cmy = ColorInvert(clr);
        m_arrEdits[3].SetWindowText(ColorDlgNumber(GetRValue(cmy)));
        m_arrEdits[4].SetWindowText(ColorDlgNumber(GetGValue(cmy)));
        m_arrEdits[5].SetWindowText(ColorDlgNumber(GetBValue(cmy)));
    }
    if (bHSL) {
        double h = 0.0, s = 0.0, l = 0.0;
        ColorToHLS(clr, &h, &s, &l);
        m_arrEdits[6].SetWindowText(ColorDlgNumber(ColorDlgHlsField(h)));
        m_arrEdits[7].SetWindowText(ColorDlgNumber(ColorDlgHlsField(s)));
        m_arrEdits[8].SetWindowText(ColorDlgNumber(ColorDlgHlsField(l)));
    }
    // A control that already holds the colour is left alone, so a picker reporting its own change
    // is not set a second time.
    if (clr != m_wndPicker.m_clrCurrent)
        m_wndPicker.SetColor(clr, false);
    if (clr != m_wndDiff.m_clrCurrent)
        m_wndDiff.SetColor(clr, false);
    m_clrNew = m_wndPicker.m_clrCurrent;
}

bool CExtColorDlg::ReadFieldValue(const CString& strText, int& nValue)
{
    // Like a decimal conversion (leading blanks, a sign, then digits; a text without digits
    // is 0), but a value that does not fit is out of range instead of wrapping.
    const char* p = static_cast<LPCSTR>(strText);
    while (*p == ' ' || *p == '\t')
        ++p;
    bool bNegative = false;
    if (*p == '+' || *p == '-') {
        bNegative = *p == '-';
        ++p;
    }
    long long v = 0;
    bool bTooLong = false;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        // Pinning v at 256 keeps a long digit string from overflowing: "9999" goes 9, 99, then 999
        // becomes 256, and 2569 becomes 256 again.
        if (v > 255) {
            bTooLong = true;
            v = 256;
        }
    }
    // "-0" passes as 0, while any other negative number is refused.
    if (bNegative && v != 0)
        return false;
    if (bTooLong || v > 255)
        return false;
    nValue = static_cast<int>(v);
    return true;
}

void CExtColorDlg::OnFieldChanged(int nGroup)
{
    if (!m_bDialogInitComplete || m_bUpdating)
        return;
    CExtLocalResourceHelper localResources;
    CString strRange;
    if (!g_ResourceManager->LoadStringDefault(strRange, IDS_EXT_COLOR_RANGE) || strRange.IsEmpty())
        strRange = kColorDlgRangeText;
    // Set before the message box too, so that an edit notification arriving while the box is open
    // cannot raise another. Both exits below must clear it.
    m_bUpdating = true;
    int arr[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        CExtEdit& edit = m_arrEdits[nGroup * 3 + i];
        CString strText;
        edit.GetWindowText(strText);
        // All three fields must parse before anything is written. An emptied field reads as 0, so
        // deleting the text to type a new number raises no message.
        if (!ReadFieldValue(strText, arr[i])) {
            const UINT nStyle = MB_OK | (g_ResourceManager->QueryLayoutDirection() != 0 ? MB_RTLREADING : 0);
            ShowExtMsgBox(m_hWnd, strRange, nullptr, nStyle);
            edit.SetFocus();
            m_bUpdating = false;
            return;
        }
    }
    if (nGroup == GROUP_RGB) {
        UpdateFields(RGB(arr[0], arr[1], arr[2]), false, true, true);
    } else if (nGroup == GROUP_CMY) {
        UpdateFields(ColorInvert(RGB(arr[0], arr[1], arr[2])), true, false, true);
    } else {
        // The half step keeps the truncating HLS conversion from landing one too low: lightness
        // 128 becomes 128.5 / 255, and a grey channel comes back as 128. Field 255 would exceed 1
        // and is capped.
        auto unit = [](int v) {
            const double f = (v + 0.5) / 255.0;
            return f < 1.0 ? f : 1.0;
        };
        // The fields run hue, saturation, lightness, but the conversion takes lightness second,
        // hence the index order 0, 2, 1.
        UpdateFields(ColorFromHLS(unit(arr[0]), unit(arr[2]), unit(arr[1])), true, true, false);
    }
    m_bUpdating = false;
}

LRESULT CExtColorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The zero test keeps WM_NULL from being taken for the colour message should its number be 0.
    if (message != 0 && message == CExtColorCtrl::g_nMsgColorChanged) {
        // Messages sent while fields are being written are swallowed; the running update already
        // carries the colour.
        if (!m_bUpdating && lParam != 0) {
            m_bUpdating = true;
            const COLORREF* pColors = reinterpret_cast<const COLORREF*>(lParam);
            UpdateFields(pColors[1], true, true, true);
            m_bUpdating = false;
        }
        return 0;
    }
    switch (message) {
    case WM_COMMAND: {
        const UINT nID = LOWORD(wParam);
        const UINT nCode = HIWORD(wParam);
        if (nCode == CBN_SELENDOK && nID == IDC_EXT_COLOR_MODES) {
            if (m_bDialogInitComplete)
                m_wndPicker.SetMode(m_wndComboModes.GetCurSel());
            return 0;
        }
        if (nCode == EN_CHANGE) {
            for (int i = 0; i < 9; ++i) {
                if (g_arrEditIds[i] == nID) {
                    OnFieldChanged(i / 3);
                    return 0;
                }
            }
        }
        break;
    }
    case WM_SIZE: {
        // The base class handles the new size first, and the whole dialog is then repainted at
        // once.
        const LRESULT lResult = CColorDlgBase::WindowProc(message, wParam, lParam);
        if (m_hWnd != nullptr) {
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
            ::UpdateWindow(m_hWnd);
        }
        return lResult;
    }
    case WM_CONTEXTMENU:
        return 0;
    default:
        break;
    }
    return CColorDlgBase::WindowProc(message, wParam, lParam);
}
