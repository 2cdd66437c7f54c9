#include "CExtPopupUndoRedoMenuWnd.h"
#include "CExtPopupInplaceListBox.h"

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CExtPopupUndoRedoMenuWnd, CExtPopupMenuWnd)

namespace {

const UINT kListBoxID = 1;

} // namespace

// ---- the list ------------------------------------------------------------------------------------

CExtPopupUndoRedoListBox::CExtPopupUndoRedoListBox(CExtPopupUndoRedoMenuWnd* pPopup)
    : m_pPopup(pPopup)
{
}

CExtPopupUndoRedoListBox::~CExtPopupUndoRedoListBox() = default;

int CExtPopupUndoRedoListBox::GetCount() const
{
    if (m_hWnd == nullptr)
        return 0;
    const LRESULT n = ::SendMessageA(m_hWnd, LB_GETCOUNT, 0, 0);
    return n > 0 ? static_cast<int>(n) : 0;
}

int CExtPopupUndoRedoListBox::GetSelCount() const
{
    if (m_hWnd == nullptr)
        return 0;
    const LRESULT n = ::SendMessageA(m_hWnd, LB_GETSELCOUNT, 0, 0);
    return n > 0 ? static_cast<int>(n) : 0;
}

int CExtPopupUndoRedoListBox::ItemFromPoint(POINT ptClient) const
{
    if (m_hWnd == nullptr)
        return -1;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (!::PtInRect(&rcClient, ptClient))
        return -1;
    const LRESULT r = ::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(ptClient.x, ptClient.y));
    if (HIWORD(r) != 0)
        return -1;
    const int nItem = LOWORD(r);
    return nItem < GetCount() ? nItem : -1;
}

void CExtPopupUndoRedoListBox::SelectFromTop(int nLast)
{
    if (m_hWnd == nullptr || m_bEnded)
        return;
    const int nCount = GetCount();
    nLast = std::min(nLast, nCount - 1);
    // Nothing changes when the selection already runs from the top to nLast.
    bool bSame = GetSelCount() == nLast + 1;
    for (int i = 0; bSame && i <= nLast; ++i)
        bSame = ::SendMessageA(m_hWnd, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
    if (bSame)
        return;
    if (nCount > 0)
        ::SendMessageA(m_hWnd, LB_SELITEMRANGE, FALSE, MAKELPARAM(0, nCount - 1));
    if (nLast >= 0) {
        ::SendMessageA(m_hWnd, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, nLast));
        ::SendMessageA(m_hWnd, LB_SETCARETINDEX, static_cast<WPARAM>(nLast), FALSE);
    }
    const HWND hWnd = m_hWnd;
    if (!Report(0, CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange) && ::IsWindow(hWnd)
        && m_pPopup != nullptr)
        m_pPopup->OnListSelectionChanged();
}

bool CExtPopupUndoRedoListBox::Report(int nCode, UINT nMsg)
{
    if (m_pPopup == nullptr)
        return false;
    const HWND hWnd = m_hWnd;
    if (m_pPopup->m_pCbListBoxNotify != nullptr
        && m_pPopup->m_pCbListBoxNotify(*this, m_pPopup->m_pCookieListBoxNotify, nCode))
        return true;
    if (nCode == 3 || !::IsWindow(hWnd))
        return false;
    const HWND hReceiver = m_pPopup->GetCmdReceiverHWND();
    if (hReceiver != nullptr && ::IsWindow(hReceiver) && nMsg != 0) {
        SELECTION_REPORT report = {this, static_cast<int>(::SendMessageA(hWnd, LB_GETCURSEL, 0, 0))};
        ::SendMessageA(hReceiver, nMsg, reinterpret_cast<WPARAM>(&report), m_lParamCookie);
    }
    return false;
}

bool CExtPopupUndoRedoListBox::ReportEnd(bool bOK)
{
    if (m_bEnded || m_hWnd == nullptr)
        return false;
    m_bEnded = true;
    Report(bOK ? 1 : 2, bOK ? CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK
                            : CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel);
    return true;
}

LRESULT CExtPopupUndoRedoListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CANCELMODE:
        // A cancelled mode cancels the selection; the pop-up then closes as menus do.
        if (!m_bEnded && m_pPopup != nullptr) {
            const HWND hPopup = m_pPopup->GetSafeHwnd();
            ReportEnd(false);
            if (hPopup != nullptr && ::IsWindow(hPopup))
                ::SendMessageA(hPopup, WM_CANCELMODE, 0, 0);
            return 0;
        }
        break;
    case WM_DESTROY:
        // Closed from outside while still tracked (a click elsewhere, the tracking ended):
        // the caller learns it once; no report follows.
        if (!m_bEnded && m_pPopup != nullptr) {
            m_bEnded = true;
            Report(3, 0);
        }
        break;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CExtPopupUndoRedoListBox::PostNcDestroy()
{
    if (m_pPopup != nullptr && m_pPopup->m_pListBox == this)
        m_pPopup->m_pListBox = nullptr;
    delete this;
}

// ---- the pop-up ----------------------------------------------------------------------------------

CExtPopupUndoRedoMenuWnd::CExtPopupUndoRedoMenuWnd() = default;

CExtPopupUndoRedoMenuWnd::~CExtPopupUndoRedoMenuWnd()
{
    if (m_pListBox != nullptr)
        m_pListBox->m_pPopup = nullptr;
}

CString CExtPopupUndoRedoMenuWnd::GetCountingText(int nSelected)
{
    CString sText;
    if (m_pCbFormatCaption != nullptr && m_pCbFormatCaption(sText, this, m_pCookieFormatCaption))
        return sText;
    sText.Format("Undo %d Actions", nSelected);
    return sText;
}

int CExtPopupUndoRedoMenuWnd::GetCountingLineHeight() const
{
    // The line's text is drawn in the icon-title font inside a sunken panel 3 pixels in
    // from each side.
    int nText = 13;
    LOGFONTA lf = {};
    if (::SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof(lf), &lf, 0)) {
        lf.lfWeight = FW_NORMAL;
        if (HFONT hFont = ::CreateFontIndirectA(&lf)) {
            HDC hDC = ::GetDC(nullptr);
            HGDIOBJ hOld = ::SelectObject(hDC, hFont);
            TEXTMETRICA tm = {};
            if (::GetTextMetricsA(hDC, &tm))
                nText = tm.tmHeight;
            ::SelectObject(hDC, hOld);
            ::ReleaseDC(nullptr, hDC);
            ::DeleteObject(hFont);
        }
    }
    return nText + 10;
}

RECT CExtPopupUndoRedoMenuWnd::GetListRect() const
{
    RECT b;
    AdjustClientForBorders(b);
    const int x = b.left + m_nLeftAreaWidth, y = b.top;
    return RECT{x, y, x + std::max(0L, m_sizeChildControl.cx), y + std::max(0L, m_sizeChildControl.cy)};
}

RECT CExtPopupUndoRedoMenuWnd::GetCountingLineRect() const
{
    const RECT rcList = GetListRect();
    return RECT{rcList.left, rcList.bottom, rcList.right, rcList.bottom + GetCountingLineHeight()};
}

SIZE CExtPopupUndoRedoMenuWnd::CalcWindowSize()
{
    RECT b;
    AdjustClientForBorders(b);
    const int s = GetShadowSize();
    const RECT rcLine = GetCountingLineRect();
    const int cx = rcLine.right + b.right + s;
    const int cy = rcLine.bottom + b.bottom + s;
    return SIZE{std::max(cx, 2 * s + 10), std::max(cy, 2 * s + 10)};
}

int CExtPopupUndoRedoMenuWnd::HitTestItem(const POINT* pPtClient, bool* pbOnPart1, bool* pbOnArrow) const
{
    (void)pPtClient;
    if (pbOnPart1 != nullptr)
        *pbOnPart1 = false;
    if (pbOnArrow != nullptr)
        *pbOnArrow = false;
    return -1;
}

bool CExtPopupUndoRedoMenuWnd::CreateListBox()
{
    auto* pList = new CExtPopupUndoRedoListBox(this);
    pList->m_lParamCookie = m_lParamCookie;
    m_pListBox = pList;
    const DWORD dwStyle = (m_dwListBoxStyles | WS_CHILD | WS_VISIBLE) & ~DWORD(WS_POPUP);
    const RECT rc = GetListRect();
    if (!pList->CreateEx(0, "LISTBOX", "", dwStyle, rc, this, kListBoxID)) {
        // The window never came: the object is not deleted by its window.
        m_pListBox = nullptr;
        delete pList;
        return false;
    }
    if (HFONT hFont = g_PaintManagerHolder->GetTextFont(0))
        pList->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    const HWND hList = pList->GetSafeHwnd();
    bool bFilled = m_pCbInitListBoxContent != nullptr
        && m_pCbInitListBoxContent(*pList, m_pCookieInitListBoxContent);
    if (!bFilled && ::IsWindow(hList) && m_hWndCmdReceiver != nullptr && ::IsWindow(m_hWndCmdReceiver))
        ::SendMessageA(m_hWndCmdReceiver, CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent,
                       reinterpret_cast<WPARAM>(pList), m_lParamCookie);
    if (!::IsWindow(hList))
        return false;
    m_nSelCount = pList->GetSelCount();
    return true;
}

void CExtPopupUndoRedoMenuWnd::OnListSelectionChanged()
{
    if (m_pListBox == nullptr || m_hWnd == nullptr)
        return;
    m_nSelCount = m_pListBox->GetSelCount();
    const RECT rc = GetCountingLineRect();
    ::InvalidateRect(m_hWnd, &rc, FALSE);
}

void CExtPopupUndoRedoMenuWnd::EndSelection(bool bOK)
{
    const HWND hWnd = m_hWnd;
    if (m_pListBox == nullptr || !m_pListBox->ReportEnd(bOK) || hWnd == nullptr || !::IsWindow(hWnd))
        return;
    MarkUserDismissed();
    EndMenuWithCommand(0, nullptr);
}

LRESULT CExtPopupUndoRedoMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const LRESULT r = CExtPopupMenuWnd::WindowProc(message, wParam, lParam);
        if (r == -1)
            return r;
        return CreateListBox() ? r : -1;
    }
    case WM_MEASUREITEM: {
        auto* pMIS = reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam);
        if (pMIS == nullptr || m_pListBox == nullptr || pMIS->CtlID != kListBoxID)
            break;
        if (m_pCbListBoxItemMeasure != nullptr
            && m_pCbListBoxItemMeasure(*m_pListBox, m_pCookieListBoxItem, pMIS))
            return TRUE;
        if (m_hWndCmdReceiver != nullptr && ::IsWindow(m_hWndCmdReceiver))
            ::SendMessageA(m_hWndCmdReceiver, CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure,
                           reinterpret_cast<WPARAM>(pMIS), m_lParamCookie);
        return TRUE;
    }
    case WM_DRAWITEM: {
        auto* pDIS = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        if (pDIS == nullptr || m_pListBox == nullptr || pDIS->CtlID != kListBoxID)
            break;
        if (m_pCbListBoxItemDraw != nullptr && m_pCbListBoxItemDraw(*m_pListBox, m_pCookieListBoxItem, pDIS))
            return TRUE;
        if (m_hWndCmdReceiver != nullptr && ::IsWindow(m_hWndCmdReceiver))
            ::SendMessageA(m_hWndCmdReceiver, CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw,
                           reinterpret_cast<WPARAM>(pDIS), m_lParamCookie);
        return TRUE;
    }
    case WM_CANCELMODE:
        // The selection is cancelled before the menu closes.
        if (m_pListBox != nullptr)
            m_pListBox->ReportEnd(false);
        break;
    default:
        break;
    }
    return CExtPopupMenuWnd::WindowProc(message, wParam, lParam);
}

void CExtPopupUndoRedoMenuWnd::PaintMenu(CDC& dc)
{
    RECT rcArea;
    CExtPaintManager* pPM = PaintMenuFaceAndBorder(dc, rcArea);
    if (pPM == nullptr)
        return;
    CObject* pSrc = static_cast<CObject*>(static_cast<CWnd*>(this));
    // The counting line asks for its text each time it is painted.
    const CString sText = GetCountingText(m_nSelCount);
    pPM->PaintUndoListCaption(dc, GetCountingLineRect(), sText, pSrc);
}

// ---- input ---------------------------------------------------------------------------------------

bool CExtPopupUndoRedoMenuWnd::OnTranslateKeyboardEvent(UINT nVirtKey, UINT nRepCnt, UINT nFlags, bool* pbPassOn)
{
    const HWND hWnd = m_hWnd;
    if (hWnd == nullptr || m_pListBox == nullptr)
        return false;
    if (IsInputBlocked())
        return true;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent, nVirtKey, nRepCnt, nFlags, pbPassOn))
        return true;
    switch (nVirtKey) {
    case VK_DOWN:
        m_pListBox->SelectFromTop(std::min(m_pListBox->GetSelCount(), m_pListBox->GetCount() - 1));
        return true;
    case VK_UP:
        // At least the newest entry stays selected.
        if (m_pListBox->GetSelCount() > 1)
            m_pListBox->SelectFromTop(m_pListBox->GetSelCount() - 2);
        return true;
    case VK_RETURN:
        EndSelection(true);
        return true;
    case VK_ESCAPE:
    case VK_MENU:
        EndSelection(false);
        return true;
    default:
        return true;
    }
}

bool CExtPopupUndoRedoMenuWnd::OnTranslateMouseClickEvent(UINT message, int x, int y, bool* pbPassOn)
{
    POINT ptScreen = {0, 0};
    const int nOpening = TranslateMouseClickOpening(message, x, y, pbPassOn, ptScreen);
    if (nOpening >= 0)
        return nOpening != 0;
    const HWND hWnd = m_hWnd;
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    const POINT ptClient = {x, y};
    if (!::PtInRect(&rcClient, ptClient))
        return false;
    if (m_pListBox == nullptr)
        return true;
    POINT ptList = ptScreen;
    ::ScreenToClient(m_pListBox->GetSafeHwnd(), &ptList);
    RECT rcList;
    ::GetWindowRect(m_pListBox->GetSafeHwnd(), &rcList);
    const int nItem = m_pListBox->ItemFromPoint(ptList);
    if (nItem < 0 && ::PtInRect(&rcList, ptScreen)) {
        // The list's scroll bar takes its own clicks.
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    }
    if (message != WM_LBUTTONUP)
        return true;
    if (nItem < 0) {
        // The release of the press that opened the list, or one beside the entries.
        GetRoot()->TakeButtonDownAtOpen();
        return true;
    }
    m_pListBox->SelectFromTop(nItem);
    EndSelection(true);
    return true;
}

bool CExtPopupUndoRedoMenuWnd::OnTranslateMouseMoveEvent(UINT message, int x, int y, bool* pbPassOn)
{
    const HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return false;
    if (IsInputBlocked())
        return true;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent, message, x, y, pbPassOn))
        return true;
    RECT rcClient;
    ::GetClientRect(hWnd, &rcClient);
    const POINT ptClient = {x, y};
    if (!::PtInRect(&rcClient, ptClient))
        return false;
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    if (m_pListBox == nullptr)
        return true;
    POINT ptList = {x, y};
    ::MapWindowPoints(hWnd, m_pListBox->GetSafeHwnd(), &ptList, 1);
    const int nItem = m_pListBox->ItemFromPoint(ptList);
    if (nItem >= 0)
        m_pListBox->SelectFromTop(nItem);
    return true;
}

bool CExtPopupUndoRedoMenuWnd::OnTranslateMouseWheelEvent(UINT message, const MOUSEHOOKSTRUCT* pMHS, bool* pbPassOn)
{
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, message, reinterpret_cast<LPARAM>(pMHS),
                           0, pbPassOn))
        return true;
    // The wheel scrolls the list.
    if (m_pListBox != nullptr && m_pListBox->GetSafeHwnd() != nullptr && pMHS != nullptr) {
        const auto* pEx = reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(pMHS);
        const short nDelta = static_cast<short>(HIWORD(pEx->mouseData));
        for (int n = std::abs(nDelta) / WHEEL_DELTA; n > 0; --n)
            m_pListBox->SendMessage(WM_VSCROLL, nDelta > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
    }
    return true;
}
