#include "CExtPopupInplaceListBox.h"

#include "CExtCustomizeSite.h"
#include "CExtNCSB.h"
#include "ExtCustomizeSiteLookup.h"
#include "CExtToolControlBar.h"
#include "ExtMemoryDC.h"
#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"

#include <algorithm>
#include <functional>
#include <cctype>

IMPLEMENT_DYNCREATE(CExtPopupInplaceListBox, CListBox)
IMPLEMENT_DYNCREATE(CExtPopupListBoxMenuWnd, CExtPopupControlMenuWnd)

UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange = 0;
UINT CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick = 0;

static CExtRegisteredMessage s_msgPopupInplaceListBox0 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent, "CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent");
static CExtRegisteredMessage s_msgPopupInplaceListBox1 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure");
static CExtRegisteredMessage s_msgPopupInplaceListBox2 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw");
static CExtRegisteredMessage s_msgPopupInplaceListBox3 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK");
static CExtRegisteredMessage s_msgPopupInplaceListBox4 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel");
static CExtRegisteredMessage s_msgPopupInplaceListBox5 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange");
static CExtRegisteredMessage s_msgPopupInplaceListBox6 FW_REGISTRATION_ATTR(CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick");

CExtPopupInplaceListBox::CExtPopupInplaceListBox() = default;

CExtPopupInplaceListBox::~CExtPopupInplaceListBox() = default;

void CExtPopupInplaceListBox::PostNcDestroy()
{
    delete this;
}

// ---- item records -----------------------------------------------------------------------------

bool CExtPopupInplaceListBox::IsValidIndex(int nIndex) const
{
    return m_hWnd != nullptr && nIndex >= 0 && nIndex < GetCount();
}

COLORREF CExtPopupInplaceListBox::GetItemTextColor(int nIndex) const
{
    if (!IsValidIndex(nIndex) || nIndex >= static_cast<int>(m_arrItems.size()))
        return COLORREF(-1);
    return m_arrItems[static_cast<size_t>(nIndex)].m_clrText;
}

COLORREF CExtPopupInplaceListBox::GetItemBkColor(int nIndex) const
{
    if (!IsValidIndex(nIndex) || nIndex >= static_cast<int>(m_arrItems.size()))
        return COLORREF(-1);
    return m_arrItems[static_cast<size_t>(nIndex)].m_clrBack;
}

void CExtPopupInplaceListBox::SetItemTextColor(int nIndex, COLORREF clr)
{
    if (IsValidIndex(nIndex) && nIndex < static_cast<int>(m_arrItems.size()))
        m_arrItems[static_cast<size_t>(nIndex)].m_clrText = clr;
}

void CExtPopupInplaceListBox::SetItemBkColor(int nIndex, COLORREF clr)
{
    if (IsValidIndex(nIndex) && nIndex < static_cast<int>(m_arrItems.size()))
        m_arrItems[static_cast<size_t>(nIndex)].m_clrBack = clr;
}

void CExtPopupInplaceListBox::EnableItem(int nIndex, bool bEnable)
{
    if (!IsValidIndex(nIndex) || nIndex >= static_cast<int>(m_arrItems.size()))
        return;
    DWORD& dw = m_arrItems[static_cast<size_t>(nIndex)].m_dwFlags;
    dw = bEnable ? (dw | 0x01) : (dw & ~0x01u);
}

bool CExtPopupInplaceListBox::IsItemEnabled(int nIndex) const
{
    if (!IsValidIndex(nIndex))
        return false;
    if (nIndex >= static_cast<int>(m_arrItems.size()))
        return true;
    return (m_arrItems[static_cast<size_t>(nIndex)].m_dwFlags & 0x01) != 0;
}

// ---- reports ------------------------------------------------------------------------------------

CExtPopupMenuWnd* CExtPopupInplaceListBox::GetHostMenu() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    return dynamic_cast<CExtPopupMenuWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

LRESULT CExtPopupInplaceListBox::SendToReceiver(UINT nMsg, WPARAM wParam) const
{
    CExtPopupMenuWnd* pMenu = GetHostMenu();
    HWND hReceiver = pMenu != nullptr ? pMenu->GetCmdReceiverHWND() : nullptr;
    if (hReceiver == nullptr || !::IsWindow(hReceiver))
        return 0;
    return ::SendMessageA(hReceiver, nMsg, wParam, m_lParamCookie);
}

LRESULT CExtPopupInplaceListBox::OnListBoxSelChange()
{
    if (m_pCbListBoxSelection != nullptr && m_pCbListBoxSelection(*this, m_pSelectionCookie, __SAT_SELCHANGE))
        return 1;
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return 0;
    CExtPopupMenuWnd* pMenu = GetHostMenu();
    CExtPopupMenuWnd* pParent = pMenu != nullptr ? pMenu->m_pParentMenu : nullptr;
    if (pParent != nullptr && pParent->GetSafeHwnd() != nullptr) {
        // The item that opened the list previews the selection.
        const int nItem = pParent->GetCurrentItem();
        if (nItem >= 0 && nItem < pParent->ItemGetCount()) {
            const int nSel = GetCurSel();
            CString s;
            if ((GetStyle() & LBS_HASSTRINGS) != 0 && nSel >= 0)
                GetText(nSel, s);
            pParent->ItemGetInfo(nItem).m_sText = s;
            ::RedrawWindow(pParent->GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
    }
    POPUPLISTBOXSELINFO info = {this, GetCurSel()};
    return SendToReceiver(g_nMsgPopupListBoxSelChange, reinterpret_cast<WPARAM>(&info));
}

void CExtPopupInplaceListBox::OnListBoxSelEndOK()
{
    if ((m_nListFlags & 0x01) != 0)
        return;
    m_nListFlags |= 0x01;
    if (m_pCbListBoxSelection != nullptr && m_pCbListBoxSelection(*this, m_pSelectionCookie, __SAT_SELENDOK))
        return;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        HWND hWnd = m_hWnd;
        POPUPLISTBOXSELINFO info = {this, GetCurSel()};
        SendToReceiver(g_nMsgPopupListBoxSelEndOK, reinterpret_cast<WPARAM>(&info));
        if (::IsWindow(hWnd)) {
            CExtPopupMenuWnd* pMenu = GetHostMenu();
            if (pMenu != nullptr) {
                if (pMenu->IsFadeOutClose())
                    pMenu->DestroyWindow();
                else
                    ::SendMessageA(pMenu->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
            }
        }
    }
    CExtToolControlBar::CancelAllTracking();
}

void CExtPopupInplaceListBox::OnListBoxSelEndCancel(bool bBeingDestroyed)
{
    if ((m_nListFlags & 0x01) != 0)
        return;
    m_nListFlags |= 0x01;
    if (bBeingDestroyed) {
        CExtPopupMenuWnd* pMenu = GetHostMenu();
        CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
        // Below the top level: the site's top menu is another one. The site forgets its top
        // menu before it destroys it, so without one a popup with no parent menu was the top.
        CExtPopupMenuWnd* pTop = site.GetTopMenu();
        const bool bNested = pMenu != nullptr && (pTop != nullptr ? pTop != pMenu : pMenu->m_pParentMenu != nullptr);
        if (bNested) {
            if (CExtPopupListBoxMenuWnd* pListMenu = dynamic_cast<CExtPopupListBoxMenuWnd*>(pMenu))
                pListMenu->OnHostedListBoxCancel();
            return;
        }
        if (m_pCbListBoxSelection != nullptr)
            m_pCbListBoxSelection(*this, m_pSelectionCookie, __SAT_CLOSE);
        return;
    }
    if (m_pCbListBoxSelection != nullptr && m_pCbListBoxSelection(*this, m_pSelectionCookie, __SAT_SELENDCANCEL))
        return;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) {
        HWND hWnd = m_hWnd;
        POPUPLISTBOXSELINFO info = {this, GetCurSel()};
        SendToReceiver(g_nMsgPopupListBoxSelEndCancel, reinterpret_cast<WPARAM>(&info));
        if (::IsWindow(hWnd))
            if (CExtPopupMenuWnd* pMenu = GetHostMenu())
                ::SendMessageA(pMenu->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    }
    CExtToolControlBar::CancelAllTracking();
}

bool CExtPopupInplaceListBox::OnListBoxItemClick()
{
    if (m_pCbListBoxItemClick != nullptr)
        return m_pCbListBoxItemClick(*this, m_pItemClickCookie);
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    POPUPLISTBOXSELINFO info = {this, GetCurSel()};
    return SendToReceiver(g_nMsgPopupListBoxItemClick, reinterpret_cast<WPARAM>(&info)) > 0;
}

void CExtPopupInplaceListBox::DrawItem(LPDRAWITEMSTRUCT pDIS)
{
    if (m_pCbListBoxItemDraw != nullptr && m_pCbListBoxItemDraw(*this, m_pListBoxItemCookie, pDIS))
        return;
    POPUPLISTBOXDRAWINFO info = {this, pDIS};
    SendToReceiver(g_nMsgPopupListBoxItemDraw, reinterpret_cast<WPARAM>(&info));
}

void CExtPopupInplaceListBox::MeasureItem(LPMEASUREITEMSTRUCT pMIS)
{
    if (m_pCbListBoxItemMeasure != nullptr && m_pCbListBoxItemMeasure(*this, m_pListBoxItemCookie, pMIS))
        return;
    POPUPLISTBOXMEASUREINFO info = {this, pMIS};
    SendToReceiver(g_nMsgPopupListBoxItemMeasure, reinterpret_cast<WPARAM>(&info));
}

// ---- input ----------------------------------------------------------------------------------------

int CExtPopupInplaceListBox::ItemAt(POINT ptClient, bool* pbOutside) const
{
    const DWORD dw = static_cast<DWORD>(::SendMessageA(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(ptClient.x, ptClient.y)));
    if (pbOutside != nullptr)
        *pbOutside = HIWORD(dw) != 0;
    const int nCount = GetCount();
    const int n = static_cast<int>(LOWORD(dw));
    return n < nCount ? n : -1;
}

bool CExtPopupInplaceListBox::SelectAndReport(int nIndex)
{
    if (!IsItemEnabled(nIndex) || GetCurSel() == nIndex)
        return false;
    SetCurSel(nIndex);
    OnListBoxSelChange();
    return true;
}

int CExtPopupInplaceListBox::FindEnabled(int nStart, int nStep) const
{
    const int nCount = GetCount();
    for (int i = nStart; i >= 0 && i < nCount; i += nStep)
        if (IsItemEnabled(i))
            return i;
    return -1;
}

bool CExtPopupInplaceListBox::HandleKeyDown(UINT nVirtKey, LPARAM lParam)
{
    const int nCount = GetCount();
    const int nSel = GetCurSel();
    // A typed character goes to the next enabled item that starts with it.
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    WORD wChar = 0;
    const int nChars = ::ToAsciiEx(nVirtKey, (static_cast<UINT>(lParam) >> 16) & 0xFF, keys, &wChar, 0,
                                   ::GetKeyboardLayout(0));
    if (nChars == 1) {
        const char c = static_cast<char>(wChar & 0xFF);
        if (c != '~' && static_cast<unsigned char>(c) >= 0x20) {
            const int nLower = std::tolower(static_cast<unsigned char>(c));
            for (int k = 1; k <= nCount; ++k) {
                const int i = ((nSel < 0 ? -1 : nSel) + k) % nCount;
                if (!IsItemEnabled(i))
                    continue;
                CString s;
                GetText(i, s);
                if (s.IsEmpty() || std::tolower(static_cast<unsigned char>(s[0])) != nLower)
                    continue;
                if (i != nSel)
                    SetCurSel(i);
                return true;
            }
        }
    }
    int nTarget = -1;
    switch (nVirtKey) {
    case VK_PRIOR:
    case VK_HOME:
        nTarget = FindEnabled(0, 1);
        break;
    case VK_NEXT:
    case VK_END:
        nTarget = FindEnabled(nCount - 1, -1);
        break;
    case VK_UP:
    case VK_LEFT:
        nTarget = FindEnabled(nSel < 0 ? nCount - 1 : nSel - 1, -1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        nTarget = FindEnabled(nSel < 0 ? 0 : nSel + 1, 1);
        break;
    default:
        return false;
    }
    if (nTarget >= 0 && nTarget != nSel)
        SetCurSel(nTarget);
    return true;
}

LRESULT CExtPopupInplaceListBox::OnRetranslate(CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO& info)
{
    auto setNoEat = [&](bool b) { if (info.m_pbNoEat != nullptr) *info.m_pbNoEat = b; };
    switch (info.m_nEventType) {
    case CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO::EVENT_MOUSE_MOVE: {
        POINT ptScreen = {info.m_nX, info.m_nY};
        ::ClientToScreen(m_hWnd, &ptScreen);
        if (::WindowFromPoint(ptScreen) != m_hWnd)
            return 0;
        setNoEat(false);
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        POINT pt = {info.m_nX, info.m_nY};
        if (::PtInRect(&rcClient, pt))
            SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        else
            SendMessage(WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(ptScreen.x, ptScreen.y));
        return 1;
    }
    case CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO::EVENT_MOUSE_CLICK:
        return 0;
    case CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO::EVENT_MOUSE_WHEEL: {
        // Before Windows 2000 the wheel is taken and does nothing.
        if (!g_PaintManagerHolder.IsWin2000OrLater())
            return 1;
        setNoEat(true);
        const MOUSEHOOKSTRUCTEX* pMHS = reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(info.m_lParamWheel);
        const short nDelta = pMHS != nullptr ? static_cast<short>(HIWORD(pMHS->mouseData)) : 0;
        const int nCount = GetCount();
        if ((GetStyle() & WS_VSCROLL) != 0 && nCount > 0 && nDelta != 0) {
            UINT nLines = 3;
            ::SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &nLines, 0);
            int nStep = static_cast<int>(nLines);
            if (nStep > 2)
                --nStep;
            int nTop = GetTopIndex() + (nDelta > 0 ? -nStep : nStep);
            nTop = std::max(0, std::min(nTop, nCount - 1));
            SetTopIndex(nTop);
            POINT pt;
            ::GetCursorPos(&pt);
            ::ScreenToClient(m_hWnd, &pt);
            SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x + 1, pt.y));
            SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
            Invalidate();
        }
        return 1;
    }
    default:
        break;
    }
    // Keys.
    const bool bAlt = (::GetKeyState(VK_MENU) & 0x8000) != 0;
    const bool bCtrl = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    const bool bShift = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
    UINT nKey = info.m_nVirtKey;
    if (bAlt) {
        OnListBoxSelEndCancel();
        return 1;
    }
    if (bCtrl)
        return 0;
    if (bShift && nKey != VK_TAB)
        return 0;
    switch (nKey) {
    case VK_ESCAPE:
        OnListBoxSelEndCancel();
        return 1;
    case VK_RETURN:
        OnListBoxSelEndOK();
        return 1;
    case VK_SPACE:
        OnListBoxItemClick();
        return 1;
    case VK_RIGHT:
        return 1;
    case VK_LEFT: {
        CExtPopupMenuWnd* pMenu = GetHostMenu();
        CExtPopupMenuWnd* pParent = pMenu != nullptr ? pMenu->m_pParentMenu : nullptr;
        if (pParent != nullptr && pParent->GetSafeHwnd() != nullptr) {
            const int nItem = pParent->GetCurrentItem();
            pParent->DeselectItem(false, true, false);
            if (pParent->GetSafeHwnd() != nullptr && nItem >= 0)
                pParent->SelectItem(nItem, false, true, false, false);
            if (pParent->GetSafeHwnd() != nullptr)
                pParent->SetInputMenu();
        }
        return 1;
    }
    case VK_TAB:
        nKey = bShift ? VK_UP : VK_DOWN;
        break;
    default:
        break;
    }
    const int nBefore = GetCurSel();
    {
        // The list's own key handling sees the key without the Shift that chose the direction.
        SendMessage(WM_KEYDOWN, nKey, static_cast<LPARAM>(info.m_nMessageOrFlags));
    }
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && GetCurSel() != nBefore)
        OnListBoxSelChange();
    return 0;
}

void CExtPopupInplaceListBox::PaintOffscreen(COLORREF clrBackground, const std::function<void(HDC, const RECT&)>& fnContent)
{
    PAINTSTRUCT ps;
    HDC hDC = ::BeginPaint(m_hWnd, &ps);
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    HDC hMem = ::CreateCompatibleDC(hDC);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hDC, std::max(1L, rcClient.right), std::max(1L, rcClient.bottom));
    HGDIOBJ hOldBmp = ::SelectObject(hMem, hBmp);
    HBRUSH hBrush = ::CreateSolidBrush(clrBackground);
    ::FillRect(hMem, &rcClient, hBrush);
    ::DeleteObject(hBrush);
    fnContent(hMem, rcClient);
    ::BitBlt(hDC, 0, 0, rcClient.right, rcClient.bottom, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOldBmp);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::EndPaint(m_hWnd, &ps);
}

void CExtPopupInplaceListBox::PaintOwnerDrawn()
{
    PaintOffscreen(::GetSysColor(COLOR_WINDOW), [this](HDC hMem, const RECT& rcClient) {
        HGDIOBJ hOldFont = ::SelectObject(hMem, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
        const int nCount = GetCount();
        const int nSel = GetCurSel();
        const UINT nID = static_cast<UINT>(::GetDlgCtrlID(m_hWnd));
        for (int i = GetTopIndex(); i >= 0 && i < nCount; ++i) {
            DRAWITEMSTRUCT dis = {};
            dis.CtlType = ODT_LISTBOX;
            dis.CtlID = nID;
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            if (GetSel(i) > 0)
                dis.itemState |= ODS_SELECTED;
            if (i == nSel)
                dis.itemState |= ODS_FOCUS;
            dis.hwndItem = m_hWnd;
            dis.hDC = hMem;
            GetItemRect(i, &dis.rcItem);
            dis.itemData = GetItemData(i);
            if (dis.rcItem.top > rcClient.bottom)
                break;
            SendMessage(WM_DRAWITEM, nID, reinterpret_cast<LPARAM>(&dis));
        }
        ::SelectObject(hMem, hOldFont);
    });
}

LRESULT CExtPopupInplaceListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate && wParam != 0)
        return OnRetranslate(*reinterpret_cast<CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO*>(wParam));
    const bool bOwnerDraw = (GetStyle() & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    switch (message) {
    case WM_CREATE: {
        m_nListFlags &= ~0x01;
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (lResult == -1)
            return lResult;
        if (CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager())
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pPM->GetTextFont(0)), TRUE);
        if (m_pCbInitListBoxContent == nullptr || !m_pCbInitListBoxContent(*this, m_pInitListBoxCookie))
            SendToReceiver(g_nMsgPopupListBoxInitContent, reinterpret_cast<WPARAM>(this));
        return lResult;
    }
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        return TRUE;
    case WM_ERASEBKGND:
        if (bOwnerDraw)
            return 0;
        break;
    case WM_PAINT:
        if (bOwnerDraw) {
            PaintOwnerDrawn();
            return 0;
        }
        break;
    case LB_ADDSTRING:
    case LB_ADDFILE:
    case LB_INSERTSTRING: {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (lResult != LB_ERR && lResult >= 0) {
            const size_t at = std::min(static_cast<size_t>(lResult), m_arrItems.size());
            m_arrItems.insert(m_arrItems.begin() + static_cast<std::ptrdiff_t>(at), POPUPLISTBOXITEM());
        }
        return lResult;
    }
    case LB_DELETESTRING: {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        if (lResult != LB_ERR && wParam < m_arrItems.size())
            m_arrItems.erase(m_arrItems.begin() + static_cast<std::ptrdiff_t>(wParam));
        return lResult;
    }
    case LB_RESETCONTENT: {
        const LRESULT lResult = CListBox::WindowProc(message, wParam, lParam);
        m_arrItems.clear();
        return lResult;
    }
    case WM_LBUTTONDOWN: {
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        bool bOutside = true;
        const int nItem = GetCount() > 0 ? ItemAt(pt, &bOutside) : -1;
        if (nItem >= 0 && !bOutside && IsItemEnabled(nItem))
            ::SetCapture(m_hWnd);
        return 0;
    }
    case WM_LBUTTONUP: {
        HWND hWnd = m_hWnd;
        if (::GetCapture() == hWnd)
            ::ReleaseCapture();
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        bool bOutside = true;
        const int nItem = GetCount() > 0 ? ItemAt(pt, &bOutside) : -1;
        if (nItem >= 0 && !bOutside && IsItemEnabled(nItem)) {
            if (!OnListBoxItemClick() && ::IsWindow(hWnd))
                OnListBoxSelEndOK();
        }
        return 0;
    }
    case WM_LBUTTONDBLCLK: {
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        bool bOutside = true;
        const int nItem = GetCount() > 0 ? ItemAt(pt, &bOutside) : -1;
        if (nItem >= 0 && !bOutside && IsItemEnabled(nItem))
            break;
        return 0;
    }
    case WM_MOUSEMOVE: {
        const int nCount = GetCount();
        if (nCount <= 0)
            return 0;
        POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        bool bOutside = true;
        int nItem = ItemAt(pt, &bOutside);
        if (::GetCapture() == m_hWnd && !::PtInRect(&rcClient, pt)) {
            // Dragged out with the button held: one item further each move, scrolling.
            const int nTop = GetTopIndex();
            if (pt.y < rcClient.top) {
                if (nTop > 0) {
                    SetTopIndex(nTop - 1);
                    nItem = nTop - 1;
                }
            } else if (pt.y >= rcClient.bottom && nItem >= 0 && nItem + 1 < nCount) {
                SetTopIndex(nTop + 1);
                nItem = nItem + 1;
            }
            bOutside = false;
        }
        if (nItem >= 0 && !bOutside && IsItemEnabled(nItem) && nItem != GetCurSel())
            SelectAndReport(nItem);
        return 0;
    }
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return 0;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_KEYDOWN:
        if (HandleKeyDown(static_cast<UINT>(wParam), lParam))
            return 0;
        break;
    case WM_CANCELMODE:
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        OnListBoxSelEndCancel();
        break;
    case WM_DESTROY:
    case WM_NCDESTROY:
        OnListBoxSelEndCancel(true);
        break;
    default:
        break;
    }
    return CListBox::WindowProc(message, wParam, lParam);
}

// ---- the hosting popup ----------------------------------------------------------------------------

CExtPopupListBoxMenuWnd::CExtPopupListBoxMenuWnd(LPARAM lParamCookie, DWORD dwListBoxStyles)
    : m_lParamCookie(lParamCookie), m_dwListBoxStyles(dwListBoxStyles)
{
}

CExtPopupListBoxMenuWnd::~CExtPopupListBoxMenuWnd() = default;

void CExtPopupListBoxMenuWnd::SetListBoxParams(LPARAM lParamCookie, DWORD dwListBoxStyles)
{
    m_lParamCookie = lParamCookie;
    m_dwListBoxStyles = dwListBoxStyles;
}

CExtPopupInplaceListBox* CExtPopupListBoxMenuWnd::GetListBox() const
{
    if (m_hWndChildControl == nullptr || !::IsWindow(m_hWndChildControl))
        return nullptr;
    return dynamic_cast<CExtPopupInplaceListBox*>(CWnd::FromHandlePermanent(m_hWndChildControl));
}

HWND CExtPopupListBoxMenuWnd::CreateChildControl(const RECT& rcChild)
{
    CExtPopupInplaceListBox* pList = new CExtNCSB<CExtPopupInplaceListBox>(true, false);
    pList->m_pCbListBoxSelection = m_pCbListBoxSelection;
    pList->m_pSelectionCookie = m_pSelectionCookie;
    pList->m_pCbListBoxItemClick = m_pCbListBoxItemClick;
    pList->m_pItemClickCookie = m_pItemClickCookie;
    pList->m_pCbInitListBoxContent = m_pCbInitListBoxContent;
    pList->m_pInitListBoxCookie = m_pInitListBoxCookie;
    pList->m_pCbListBoxItemDraw = m_pCbListBoxItemDraw;
    pList->m_pCbListBoxItemMeasure = m_pCbListBoxItemMeasure;
    pList->m_pListBoxItemCookie = m_pListBoxItemCookie;
    pList->m_lParamCookie = m_lParamCookie;
    const DWORD dwExStyle = IsRightToLeft() ? WS_EX_LAYOUTRTL : 0;
    if (!pList->CreateEx(dwExStyle, "LISTBOX", "", m_dwListBoxStyles, rcChild, this, 32766)) {
        delete pList;
        return nullptr;
    }
    return pList->GetSafeHwnd();
}

SIZE CExtPopupListBoxMenuWnd::QueryChildSize()
{
    CExtPopupInplaceListBox* pList = GetListBox();
    if (pList != nullptr && m_pCbListBoxSizeQuery != nullptr) {
        SIZE size = m_sizeChildControl;
        if (SIZE* p = m_pCbListBoxSizeQuery(size, *pList, m_pListBoxSizeCookie))
            return *p;
    }
    // A list opened from a menu item of a command node: the site measures it for the node.
    if (pList != nullptr && m_pParentMenu != nullptr) {
        CExtCustomizeSite* pSite = ExtFindCustomizeSite(GetCmdReceiverHWND());
        CExtCustomizeCmdTreeNode* pNode = nullptr;
        for (int i = 0; pSite != nullptr && i < m_pParentMenu->ItemGetCount(); ++i)
            if (m_pParentMenu->ItemGetInfo(i).m_pPopup == this) {
                pNode = m_pParentMenu->ItemGetInfo(i).m_pCmdNode;
                break;
            }
        if (pSite != nullptr && pNode != nullptr) {
            SIZE size = {0, 0};
            pSite->MeasureFieldListBox(size, nullptr, pNode, *pList);
            return size;
        }
    }
    return CExtPopupControlMenuWnd::QueryChildSize();
}

BOOL CExtPopupListBoxMenuWnd::DestroyWindow()
{
    HWND hWnd = m_hWnd;
    if (CExtPopupInplaceListBox* pList = GetListBox())
        pList->OnListBoxSelEndCancel(true);
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return FALSE;
    return CExtPopupControlMenuWnd::DestroyWindow();
}

bool CExtPopupListBoxMenuWnd::OnTranslateKeyboardEvent(UINT nVirtKey, UINT nRepCnt, UINT nFlags, bool* pbPassOn)
{
    if (m_hWnd == nullptr || IsSiteAnimating())
        return true;
    if (m_bResizing) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    }
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent, nVirtKey, nRepCnt, nFlags, pbPassOn))
        return true;
    if (nVirtKey == VK_F4) {
        if (pbPassOn != nullptr)
            *pbPassOn = false;
        EndMenuWithCommand(0, nullptr);
        return true;
    }
    return CExtPopupControlMenuWnd::OnTranslateKeyboardEvent(nVirtKey, nRepCnt, nFlags, pbPassOn);
}

void CExtPopupListBoxMenuWnd::OnHostedListBoxCancel()
{
    if ((m_nListMenuFlags & 0x01) == 0)
        return;
    m_pCbListBoxSelection = nullptr;
    m_pSelectionCookie = nullptr;
    m_pCbListBoxItemClick = nullptr;
    m_pItemClickCookie = nullptr;
    m_pCbInitListBoxContent = nullptr;
    m_pInitListBoxCookie = nullptr;
    m_pCbListBoxItemDraw = nullptr;
    m_pCbListBoxItemMeasure = nullptr;
    m_pListBoxItemCookie = nullptr;
    m_pCbListBoxSizeQuery = nullptr;
    m_pListBoxSizeCookie = nullptr;
    if (CExtPopupInplaceListBox* pList = GetListBox()) {
        pList->m_pCbListBoxSelection = nullptr;
        pList->m_pSelectionCookie = nullptr;
        pList->m_pCbListBoxItemClick = nullptr;
        pList->m_pItemClickCookie = nullptr;
        pList->m_pCbInitListBoxContent = nullptr;
        pList->m_pInitListBoxCookie = nullptr;
        pList->m_pCbListBoxItemDraw = nullptr;
        pList->m_pCbListBoxItemMeasure = nullptr;
        pList->m_pListBoxItemCookie = nullptr;
    }
}
