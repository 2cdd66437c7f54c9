#include "CExtPopupInplaceDatePicker.h"

#include "ExtStartup.h"

IMPLEMENT_DYNCREATE(CExtPopupInplaceDatePicker, CExtDatePickerWnd)
IMPLEMENT_DYNCREATE(CExtPopupDatePickerMenuWnd, CExtPopupControlMenuWnd)

UINT CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent = 0;

static CExtRegisteredMessage s_msgPopupInplaceDatePicker0 FW_REGISTRATION_ATTR(CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent, "CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent");

// ---- the calendar in the popup --------------------------------------------------------------------

CExtPopupInplaceDatePicker::CExtPopupInplaceDatePicker() = default;

CExtPopupInplaceDatePicker::~CExtPopupInplaceDatePicker() = default;

LRESULT CExtPopupInplaceDatePicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT lResult = CExtDatePickerWnd::WindowProc(message, wParam, lParam);
        if (lResult == -1)
            return lResult;
        if (m_pCbInitDatePickerContent == nullptr || !m_pCbInitDatePickerContent(*this, m_pInitDatePickerCookie)) {
            HWND hReceiver = nullptr;
            if (HWND hParent = ::GetParent(m_hWnd))
                if (CWnd* pParent = CWnd::FromHandlePermanent(hParent))
                    if (pParent->IsKindOf(RUNTIME_CLASS(CExtPopupMenuWnd)))
                        hReceiver = static_cast<CExtPopupMenuWnd*>(pParent)->GetCmdReceiverHWND();
            if (hReceiver != nullptr && ::IsWindow(hReceiver))
                ::SendMessageA(hReceiver, g_nMsgPopupDatePickerInitContent, reinterpret_cast<WPARAM>(this),
                               m_lParamCookie);
        }
        return lResult;
    }
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        break;
    }
    return CExtDatePickerWnd::WindowProc(message, wParam, lParam);
}

// ---- the popup -------------------------------------------------------------------------------------------

CExtPopupDatePickerMenuWnd::CExtPopupDatePickerMenuWnd(LPARAM lParamCookie, int nMonthsHorizontal,
                                                       int nMonthsVertical, DWORD dwDatePickerWindowStyle,
                                                       DWORD dwDatePickerStyle)
    : m_lParamCookie(lParamCookie)
    , m_nMonthsHorizontal(nMonthsHorizontal)
    , m_nMonthsVertical(nMonthsVertical)
    , m_dwDatePickerWindowStyle(dwDatePickerWindowStyle)
    , m_dwDatePickerStyle(dwDatePickerStyle)
{
    SetDatePickerParams(lParamCookie, nMonthsHorizontal, nMonthsVertical, dwDatePickerWindowStyle, dwDatePickerStyle);
}

CExtPopupDatePickerMenuWnd::~CExtPopupDatePickerMenuWnd() = default;

void CExtPopupDatePickerMenuWnd::SetDatePickerParams(LPARAM lParamCookie, int nMonthsHorizontal, int nMonthsVertical,
                                                     DWORD dwDatePickerWindowStyle, DWORD dwDatePickerStyle)
{
    m_lParamCookie = lParamCookie;
    m_nMonthsHorizontal = nMonthsHorizontal;
    m_nMonthsVertical = nMonthsVertical;
    m_dwDatePickerWindowStyle = dwDatePickerWindowStyle;
    m_dwDatePickerStyle = dwDatePickerStyle;
    // A calendar without a window measures the months for these dimensions and style.
    CExtDatePickerWnd wndMeasure;
    wndMeasure.SetDimensions(nMonthsHorizontal, nMonthsVertical, nMonthsHorizontal, nMonthsVertical, false);
    wndMeasure.ModifyDatePickerStyle(0xFFFFFFFF, dwDatePickerStyle, false);
    SIZE size = {0, 0};
    wndMeasure.CalcWindowSize(size, nMonthsHorizontal, nMonthsVertical);
    m_sizeChildControl = size;
}

HWND CExtPopupDatePickerMenuWnd::CreateChildControl(const RECT& rcChild)
{
    auto* pPicker = new CExtPopupInplaceDatePicker;
    pPicker->m_pExternalSelectionInfo = m_pExternalSelectionInfo;
    pPicker->m_lParamCookie = m_lParamCookie;
    pPicker->m_pCbDatePickerSelection = m_pCbDatePickerSelection;
    pPicker->m_pDatePickerSelectionCookie = m_pDatePickerSelectionCookie;
    pPicker->m_pCbInitDatePickerContent = m_pCbInitDatePickerContent;
    pPicker->m_pInitDatePickerCookie = m_pInitDatePickerCookie;
    if (!pPicker->Create(this, rcChild, 32766, m_nMonthsHorizontal, m_nMonthsVertical, m_nMonthsHorizontal,
                         m_nMonthsVertical, m_dwDatePickerWindowStyle, m_dwDatePickerStyle)) {
        if (pPicker->GetSafeHwnd() == nullptr)
            delete pPicker;
        return nullptr;
    }
    pPicker->m_nAutoDelete |= 0x01;
    if (IsRightToLeft())
        pPicker->ModifyStyleEx(0, WS_EX_LAYOUTRTL, SWP_FRAMECHANGED);
    return pPicker->GetSafeHwnd();
}

CExtPopupInplaceDatePicker* CExtPopupDatePickerMenuWnd::GetDatePicker() const
{
    if (m_hWndChildControl == nullptr || !::IsWindow(m_hWndChildControl))
        return nullptr;
    return dynamic_cast<CExtPopupInplaceDatePicker*>(CWnd::FromHandlePermanent(m_hWndChildControl));
}

void CExtPopupDatePickerMenuWnd::AdjustClientForBorders(RECT& rcMargins) const
{
    ::SetRectEmpty(&rcMargins);
}

LRESULT CExtPopupDatePickerMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CExtDatePickerWnd::g_nMsgSelectionNotification && message != 0) {
        if (m_pCbDatePickerSelection != nullptr
            && m_pCbDatePickerSelection(reinterpret_cast<LPVOID>(wParam), m_pDatePickerSelectionCookie))
            return 1;
        HWND hReceiver = GetCmdReceiverHWND();
        if (hReceiver != nullptr && ::IsWindow(hReceiver))
            return ::SendMessageA(hReceiver, message, wParam, lParam);
        return 0;
    }
    return CExtPopupControlMenuWnd::WindowProc(message, wParam, lParam);
}

bool CExtPopupDatePickerMenuWnd::PassesToPicker(HWND hUnder) const
{
    if (hUnder == nullptr)
        return false;
    if ((::GetWindowLongA(hUnder, GWL_STYLE) & WS_CHILD) != 0)
        return IsChildOrInside(hUnder);
    // A top-level window: the calendar's month/year list lets the event through.
    CWnd* pUnder = CWnd::FromHandlePermanent(hUnder);
    return pUnder != nullptr && CExtDatePickerHeaderPopupWnd::g_pTrackedList != nullptr
           && pUnder == CExtDatePickerHeaderPopupWnd::g_pTrackedList;
}

bool CExtPopupDatePickerMenuWnd::OnTranslateMouseClickEvent(UINT message, int x, int y, bool* pbPassOn)
{
    const int nEarly = MouseClickEarlyChecks(message, x, y, pbPassOn);
    if (nEarly >= 0)
        return nEarly != 0;
    POINT ptScreen = {x, y};
    ::ClientToScreen(m_hWnd, &ptScreen);
    HWND hUnder = ::WindowFromPoint(ptScreen);
    // The calendar's own tracking (its month/year list) takes every button.
    if (hUnder != nullptr && (CExtDatePickerHeaderPopupWnd::g_pTrackedList != nullptr || PassesToPicker(hUnder))) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    }
    return MouseClickRules(message, x, y, pbPassOn);
}

bool CExtPopupDatePickerMenuWnd::OnTranslateMouseMoveEvent(UINT message, int x, int y, bool* pbPassOn)
{
    const int nEarly = MouseMoveEarlyChecks(message, x, y, pbPassOn);
    if (nEarly >= 0)
        return nEarly != 0;
    POINT ptScreen = {x, y};
    ::ClientToScreen(m_hWnd, &ptScreen);
    if (PassesToPicker(::WindowFromPoint(ptScreen))) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    }
    return MouseMoveRules(message, x, y, pbPassOn);
}

bool CExtPopupDatePickerMenuWnd::OnTranslateMouseWheelEvent(UINT message, const MOUSEHOOKSTRUCT* pMHS, bool* pbPassOn)
{
    // The calendar never scrolls by the wheel.
    if (m_hWnd == nullptr)
        return true;
    if (m_bResizing) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    }
    bool bPassOn = false;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, message, reinterpret_cast<LPARAM>(pMHS),
                           0, &bPassOn)) {
        if (pbPassOn != nullptr)
            *pbPassOn = bPassOn;
        return true;
    }
    if (pbPassOn != nullptr)
        *pbPassOn = false;
    return true;
}
