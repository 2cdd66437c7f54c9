/*
 * Drives a colour chooser whose drawing and hit logic live in picker records that the control owns
 * as members and reaches through a table indexed by the mode. Layout sizes the active picker to
 * the client area and hands it the colours, and painting then draws it over the background in a
 * memory DC. While the left button is down, mouse input goes to the picker first. Its colour is
 * then compared with m_clrCurrent, and a difference becomes the new current colour and is reported
 * to the parent. The mode, the tracking flag and the colour fields are the state shared by these
 * steps.
 */
#include "CExtColorCtrl.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtResourceManager.h"
#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtColorCtrl, CWnd)

UINT CExtColorCtrl::g_nMsgColorChanged = 0;

static CExtRegisteredMessage s_msgColorCtrl0 FW_REGISTRATION_ATTR(CExtColorCtrl::g_nMsgColorChanged, "CExtColorCtrl::g_nMsgColorChanged");

namespace {

// The mode names: string resource and the text used when it is missing.
struct ColorCtrlModeName
{
    UINT nID;
    LPCSTR strDefault;
};

// Indexed directly by mode, so the rows must keep the order of e_mode_t from MODE_BASIC to
// MODE_Y_AXIS. MODE_DIFF has no row.
const ColorCtrlModeName s_arrColorCtrlModeNames[15] = {
    {30343, " basic colors"},
    {30344, " hue, saturation and luminance - mixer"},
    {30345, " hue, saturation and luminance - basic hue"},
    {30346, " hue, saturation and luminance - roller"},
    {30347, " red, green and blue - cube"},
    {30348, " red, green and blue - mixer"},
    {30349, " gray scale mixer"},
    {30350, " cyan, magenta and yellow - cube"},
    {30351, " cyan, magenta and yellow - mixer"},
    {30352, " red axis"},
    {30353, " green axis"},
    {30354, " blue axis"},
    {30355, " cyan axis"},
    {30356, " magenta axis"},
    {30357, " yellow axis"},
};

HPALETTE ColorCtrlPalette()
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    return pPM != nullptr ? pPM->m_hPalette : nullptr;
}

} // namespace

// A mode out of range falls back to MODE_BASIC here, whereas SetMode leaves the mode as it was.
CExtColorCtrl::CExtColorCtrl(int nMode)
    : m_nMode(nMode >= 0 && nMode < MODE_COUNT ? nMode : MODE_BASIC)
    , m_bTracking(false)
    , m_clrRef(RGB(255, 255, 255))
    , m_clrCurrent(RGB(255, 255, 255))
    , m_clrPrevious(RGB(255, 255, 255))
{
    for (int i = 0; i < 6; ++i)
        m_arrPickerAxis[i].m_nAxis = i;
    // The order must match e_mode_t, because GetActivePicker indexes with m_nMode. For example
    // MODE_M_AXIS is 13, and slot 13 holds m_arrPickerAxis[4], whose axis 4 is magenta.
    any_picker_data_t* arr[MODE_COUNT] = {
        &m_pickerBasic,     &m_pickerHslPanel,    &m_pickerHslBasicHue, &m_pickerHslRoller,
        &m_pickerRgbCube,   &m_pickerRgbMixer,    &m_pickerGrayscale,   &m_pickerCmyCube,
        &m_pickerCmyMixer,  &m_arrPickerAxis[0],  &m_arrPickerAxis[1],  &m_arrPickerAxis[2],
        &m_arrPickerAxis[3], &m_arrPickerAxis[4], &m_arrPickerAxis[5],  &m_pickerDiff,
    };
    for (int i = 0; i < MODE_COUNT; ++i)
        m_arrPickers[i] = arr[i];
    RegisterWithPaintManager(true);
}

CExtColorCtrl::~CExtColorCtrl()
{
    UninstallFromPaintManager();
    ReleasePickerCaches();
}

CString CExtColorCtrl::GetModeName(int nMode)
{
    if (nMode < 0 || nMode > 14)
        return CString();
    const ColorCtrlModeName& e = s_arrColorCtrlModeNames[nMode];
    CString s;
    if (g_ResourceManager->LoadStringDefault(s, e.nID) && !s.IsEmpty())
        return s;
    return CString(e.strDefault);
}

void CExtColorCtrl::ReleasePickerCaches()
{
    for (any_picker_data_t* p : m_arrPickers)
        p->ReleaseCache();
}

void CExtColorCtrl::SetMode(int nMode)
{
    if (nMode < 0 || nMode >= MODE_COUNT)
        return;
    ReleasePickerCaches();
    m_nMode = nMode;
    RecalcLayout(false);
    Redraw();
}

// Leaves m_clrPrevious alone; only a change made through the picker moves it.
void CExtColorCtrl::SetColor(COLORREF clr, bool bNotify)
{
    if (clr != m_clrCurrent) {
        m_clrCurrent = clr;
        if (bNotify)
            NotifyColorChanged();
    }
    // Reads m_clrCurrent again instead of clr, so a colour that the parent sets while handling the
    // notification is the one the picker gets. It also runs for an unchanged colour, which brings
    // a differing picker back in step.
    GetActivePicker()->SetColor(m_clrCurrent);
    Redraw();
}

// Without a window only the caches are dropped, if asked; PreSubclassWindow does the layout later.
void CExtColorCtrl::RecalcLayout(bool bKeepColors)
{
    if (!bKeepColors)
        ReleasePickerCaches();
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    if (!bKeepColors)
        m_bColorsLaidOutWithoutArea = ::IsRectEmpty(&rc) != FALSE;
    HDC hDC = ::GetDC(m_hWnd);
    any_picker_data_t* p = GetActivePicker();
    p->Layout(hDC, ColorCtrlPalette(), rc.right - rc.left, rc.bottom - rc.top, bKeepColors);
    p->SetColor(m_clrCurrent);
    p->SetRefColor(m_clrRef);
    ::ReleaseDC(m_hWnd, hDC);
}

void CExtColorCtrl::SetTracking(bool bOn)
{
    if (bOn == m_bTracking)
        return;
    m_bTracking = bOn;
    if (bOn) {
        // Capture keeps the moves coming when the drag leaves the window. On the way out it is
        // released only if this window still holds it, so another window's capture is not
        // disturbed.
        CExtMouseCaptureSink::SetCapture(m_hWnd);
    } else if (m_hWnd != nullptr && CExtMouseCaptureSink::GetCapture() == m_hWnd) {
        CExtMouseCaptureSink::ReleaseCapture();
    }
}

void CExtColorCtrl::NotifyColorChanged()
{
    if (m_hWnd == nullptr)
        return;
    // The send is synchronous and lParam points into this object, so the colour fields must be up
    // to date before the call.
    HWND hWndParent = ::GetParent(m_hWnd);
    // Without a parent nobody is told.
    if (hWndParent == nullptr)
        return;
    ::SendMessageA(hWndParent, g_nMsgColorChanged, reinterpret_cast<WPARAM>(m_hWnd),
                   reinterpret_cast<LPARAM>(&m_clrRef));
}

void CExtColorCtrl::Redraw()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

void CExtColorCtrl::DoPaint(CDC& dc, const RECT& rc)
{
    if (::IsRectEmpty(&rc) || !::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    HPALETTE hPalette = pPM != nullptr ? pPM->m_hPalette : nullptr;
    HPALETTE hOldTarget = nullptr;
    if (hPalette != nullptr && (dc.GetDeviceCaps(RASTERCAPS) & RC_PALETTE) != 0) {
        hOldTarget = ::SelectPalette(dc.GetSafeHdc(), hPalette, FALSE);
        ::RealizePalette(dc.GetSafeHdc());
    }
    {
        // The enclosing scope destroys the memory DC before the target's old palette is put back.
        CExtMemoryDC mdc(&dc, &rc, CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
        HDC hMem = mdc.GetSafeHdc();
        bool bPainted = false;
        if (pPM != nullptr && pPM->ShouldInheritBackground(this)) {
            // The saved state undoes the exclusion of child windows, so that clip does not carry
            // over to the picker's painting.
            const int nSaved = ::SaveDC(hMem);
            ExcludeChildWindowsFromClip(hMem, m_hWnd);
            bPainted = pPM->PaintDockBarBackground(true, mdc, this);
            ::RestoreDC(hMem, nSaved);
        }
        // Plain fill for when there is no paint manager, no background to inherit, or the manager
        // did not paint it.
        if (!bPainted) {
            const COLORREF clrBack = pPM != nullptr ? pPM->LookupColor(CExtPaintManager::CLR_3DFACE_OUT, this)
                                                    : ::GetSysColor(COLOR_3DFACE);
            const COLORREF clrOld = ::SetBkColor(hMem, clrBack);
            ::ExtTextOutA(hMem, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
            ::SetBkColor(hMem, clrOld);
        }
        HPALETTE hPickerPalette = nullptr;
        HPALETTE hOldMem = nullptr;
        if (hPalette != nullptr && (::GetDeviceCaps(hMem, RASTERCAPS) & RC_PALETTE) != 0) {
            hOldMem = ::SelectPalette(hMem, hPalette, FALSE);
            ::RealizePalette(hMem);
            hPickerPalette = hPalette;
        }
        GetActivePicker()->Paint(hMem, hPickerPalette);
        if (hOldMem != nullptr)
            ::SelectPalette(hMem, hOldMem, FALSE);
    }
    if (hOldTarget != nullptr)
        ::SelectPalette(dc.GetSafeHdc(), hOldTarget, FALSE);
}

void CExtColorCtrl::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    RecalcLayout(false);
}

// Does nothing when the colours agree, so repeated calls send no second notification. During a
// drag m_clrPrevious is the colour of the last change, not the one at the start: going red, green,
// blue ends with green as previous.
void CExtColorCtrl::TakePickerColor()
{
    const COLORREF clr = GetActivePicker()->m_clr;
    if (clr == m_clrCurrent)
        return;
    m_clrPrevious = m_clrCurrent;
    m_clrCurrent = clr;
    NotifyColorChanged();
    Redraw();
}

void CExtColorCtrl::OnTrackAt(UINT nFlags, int x, int y)
{
    if (!m_bTracking)
        return;
    GetActivePicker()->OnTrack(nFlags, x, y);
    TakePickerColor();
}

LRESULT CExtColorCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The cast to short keeps the sign, which captured moves left of or above the window need:
    // 0xFFFB becomes -5, not 65531.
    const int x = static_cast<short>(LOWORD(lParam));
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT nFlags = static_cast<UINT>(wParam);
    switch (message) {
    case WM_LBUTTONDOWN: {
        // Must come first, since OnTrackAt ignores calls made while tracking is off.
        SetTracking(true);
        any_picker_data_t* p = GetActivePicker();
        if (p->m_clr != m_clrCurrent) {
            p->SetColor(m_clrCurrent);
            Redraw();
        }
        p->OnButtonDown(nFlags, x, y);
        // The flags are passed as 0, so Ctrl or Shift held at the press does not restrict this
        // first step; later moves pass the real flags.
        OnTrackAt(0, x, y);
        TakePickerColor();
        return 0;
    }
    case WM_MOUSEMOVE:
        OnTrackAt(nFlags, x, y);
        return 0;
    case WM_LBUTTONUP:
        SetTracking(false);
        GetActivePicker()->OnButtonUp(nFlags, x, y);
        return 0;
    // A key press ends the drag but keeps the colour reached so far.
    case WM_KEYDOWN:
        SetTracking(false);
        break;
    case WM_KILLFOCUS:
    case WM_CANCELMODE: {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        SetTracking(false);
        return lResult;
    }
    case WM_SIZE: {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // A window created at 0 x 0 has the flag set, so its first resize passes false and assigns
        // colours afresh. Once that layout has an area the flag is cleared, and later resizes keep
        // the colours.
        RecalcLayout(!m_bColorsLaidOutWithoutArea);
        Redraw();
        return lResult;
    }
    case WM_PAINT: {
        CPaintDC dc(this);
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        DoPaint(dc, rc);
        return 0;
    }
    // DoPaint covers the whole client area, so erasing first would only cause flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_QUERYNEWPALETTE:
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        break;
    case WM_PALETTECHANGED: {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return lResult;
    }
    case WM_ENABLE:
    case WM_SETTEXT: {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        Redraw();
        return lResult;
    }
    case WM_UPDATEUISTATE:
        return 0;
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        if (hDC == nullptr)
            return 1;
        CDC dc;
        dc.Attach(hDC);
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        DoPaint(dc, rc);
        // The DC belongs to the sender; without the detach, the CDC destructor would delete it.
        dc.Detach();
        return 1;
    }
    // Swallowed without default processing, so a right click raises no WM_CONTEXTMENU, and a
    // double-click message does not start a drag.
    case WM_KEYUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
