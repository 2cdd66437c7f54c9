// The popup-menu site, and one popup-menu level: filling from a Windows menu, measuring,
// painting through the paint manager, keyboard and mouse, and delivering the chosen command.
#include "CExtPopupMenuWnd.h"

#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"
#include "ExtToolkitEntries.h"

#include <framework/frame.h>

#include <algorithm>

namespace {

const char* const g_strMenuClassName = "ZidiZAZ-PopupMenu";

bool RegisterMenuClass()
{
    WNDCLASSA wc = {};
    HINSTANCE hInst = AfxGetInstanceHandle();
    if (::GetClassInfoA(hInst, g_strMenuClassName, &wc))
        return true;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = g_strMenuClassName;
    return ::RegisterClassA(&wc) != 0;
}

// The upper-case form of a character of the ANSI code page.
UINT UpperChar(UINT nChar)
{
    char sz[2] = {static_cast<char>(nChar & 0xFF), 0};
    ::CharUpperBuffA(sz, 1);
    return static_cast<BYTE>(sz[0]);
}

CExtPaintManager* CurrentPaintManager() { return g_PaintManagerHolder.GetCurrentPaintManager(); }

} // namespace

// ---- the site ----------------------------------------------------------------------------

CExtPopupMenuSite CExtPopupMenuSite::g_DefPopupMenuSite FW_REGISTRATION_ATTR;

CExtPopupMenuSite::CExtPopupMenuSite()
    : m_nState(0), m_pTopMenu(nullptr), m_pInputMenu(nullptr), m_hHookMouse(nullptr)
    , m_hHookKeyboard(nullptr), m_pResult(nullptr)
{
}

CExtPopupMenuSite::~CExtPopupMenuSite()
{
    Reset();
}

bool IsPopupMenuActive() { return !CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }

void CExtPopupMenuSite::CloseActiveMenu()
{
    CExtPopupMenuSite& site = g_DefPopupMenuSite;
    if (site.IsEmpty() || site.IsShutdownMode())
        return;
    site.Reset();
}

void CExtPopupMenuSite::SetTopMenu(CExtPopupMenuWnd* pMenu)
{
    if (!IsEmpty()) {
        if (m_pTopMenu == pMenu)
            return;
        Reset();
    }
    m_pTopMenu = pMenu;
    m_pInputMenu = pMenu;
    InstallHooks(pMenu != nullptr);
}

void CExtPopupMenuSite::Reset(bool bDeleteTopMenu)
{
    if (IsShutdownMode())
        return;
    m_nState |= 0x01;
    m_pInputMenu = nullptr;
    m_pResult = nullptr;
    InstallHooks(false);
    CExtPopupMenuWnd* pTop = m_pTopMenu;
    m_pTopMenu = nullptr;
    if (pTop != nullptr) {
        if (pTop->GetSafeHwnd() != nullptr)
            pTop->DestroyWindow();
        if (bDeleteTopMenu)
            delete pTop;
    }
    m_nState &= ~0x01;
}

void CExtPopupMenuSite::InstallHooks(bool bInstall)
{
    if (bInstall) {
        const DWORD nThread = ::GetCurrentThreadId();
        if (m_hHookMouse == nullptr)
            m_hHookMouse = ::SetWindowsHookExA(WH_MOUSE, MouseHookProc, nullptr, nThread);
        if (m_hHookKeyboard == nullptr)
            m_hHookKeyboard = ::SetWindowsHookExA(WH_KEYBOARD, KeyboardHookProc, nullptr, nThread);
        return;
    }
    if (m_hHookMouse != nullptr)
        ::UnhookWindowsHookEx(m_hHookMouse);
    if (m_hHookKeyboard != nullptr)
        ::UnhookWindowsHookEx(m_hHookKeyboard);
    m_hHookMouse = m_hHookKeyboard = nullptr;
}

// Every key of the thread goes to the menu that has the input while a menu is open.
LRESULT CALLBACK CExtPopupMenuSite::KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CExtPopupMenuSite& site = g_DefPopupMenuSite;
    if (nCode != HC_ACTION || site.IsEmpty() || site.IsShutdownMode())
        return ::CallNextHookEx(site.m_hHookKeyboard, nCode, wParam, lParam);
    CExtPopupMenuWnd* pMenu = site.GetInputMenu();
    if (pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr)
        return ::CallNextHookEx(site.m_hHookKeyboard, nCode, wParam, lParam);
    const bool bKeyUp = (lParam & 0x80000000) != 0;
    if (!bKeyUp)
        pMenu->OnKeyboardInput(static_cast<UINT>(wParam));
    return 1;
}

// A button pressed outside the open menu closes it; the press goes on to its window.
LRESULT CALLBACK CExtPopupMenuSite::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    CExtPopupMenuSite& site = g_DefPopupMenuSite;
    HHOOK hHook = site.m_hHookMouse;
    if (nCode == HC_ACTION && !site.IsEmpty() && !site.IsShutdownMode()) {
        switch (wParam) {
        case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
        case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN: {
            const MOUSEHOOKSTRUCT* pMHS = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
            CExtPopupMenuWnd* pTop = site.GetTopMenu();
            HWND hMenu = pTop != nullptr ? pTop->GetSafeHwnd() : nullptr;
            if (pMHS != nullptr && hMenu != nullptr && pMHS->hwnd != hMenu
                && !::IsChild(hMenu, pMHS->hwnd)) {
                // The menu would close under the hook: leave it to the next message.
                site.Reset();
                return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
            }
            break;
        }
        default:
            break;
        }
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

// ---- one menu level ------------------------------------------------------------------------

UINT CExtPopupMenuWnd::MENUITEMDATA::GetMnemonic() const
{
    const int n = m_strText.GetLength();
    for (int i = 0; i + 1 < n; ++i) {
        if (m_strText[i] != '&')
            continue;
        if (m_strText[i + 1] == '&') {
            ++i;
            continue;
        }
        return UpperChar(static_cast<BYTE>(m_strText[i + 1]));
    }
    return 0;
}

int CExtPopupMenuWnd::GetMenuRtlWidthOffset() const { return 0; }

bool CExtPopupMenuWnd::CreatePopupMenu(HWND hWndCmdRecv)
{
    if (hWndCmdRecv == nullptr || !::IsWindow(hWndCmdRecv))
        return false;
    m_hWndCmdReceiver = hWndCmdRecv;
    return true;
}

bool CExtPopupMenuWnd::UpdateFromMenu(HWND hWndCmdProfileInfo, HMENU hMenu, bool bPopupMenu,
                                      bool bTopLevel, bool bNoRefToCmdMngr)
{
    (void)bPopupMenu;
    (void)bTopLevel;
    if (hMenu == nullptr || !::IsMenu(hMenu))
        return false;
    if (hWndCmdProfileInfo == nullptr)
        hWndCmdProfileInfo = m_hWndCmdReceiver;
    m_items.clear();
    m_nCurIndex = -1;
    m_bSysMenu = false;
    const int nCount = ::GetMenuItemCount(hMenu);
    for (int i = 0; i < nCount; ++i) {
        char szText[1024] = "";
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
        mii.dwTypeData = szText;
        mii.cch = sizeof(szText) - 1;
        if (!::GetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii))
            continue;
        MENUITEMDATA item;
        if ((mii.fType & MFT_SEPARATOR) != 0) {
            // No separator at the top or twice in a row.
            if (m_items.empty() || m_items.back().m_bSeparator)
                continue;
            item.m_bSeparator = true;
            m_items.push_back(item);
            continue;
        }
        item.m_nCmdID = mii.hSubMenu != nullptr ? 0 : mii.wID;
        item.m_bPopup = mii.hSubMenu != nullptr;
        item.m_bEnabled = (mii.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
        item.m_bDefault = (mii.fState & MFS_DEFAULT) != 0;
        item.m_bChecked = (mii.fState & MFS_CHECKED) != 0;
        item.m_bRadio = (mii.fType & MFT_RADIOCHECK) != 0;
        CString strText = szText;
        strText.Remove('\n');
        strText.Trim();
        const int nTab = strText.ReverseFind('\t');
        if (nTab >= 0) {
            item.m_strAccelText = strText.Mid(nTab + 1);
            item.m_strText = strText.Left(nTab);
            item.m_strAccelText.Trim();
            item.m_strText.Trim();
        } else {
            item.m_strText = strText;
        }
        if (item.IsSystemCommand())
            m_bSysMenu = true;
        m_items.push_back(item);
    }
    while (!m_items.empty() && m_items.back().m_bSeparator)
        m_items.pop_back();
    // The command items of the target's profile learn the texts of the menu.
    if (!bNoRefToCmdMngr && hWndCmdProfileInfo != nullptr && g_CmdManager.GetCmdManager() != nullptr) {
        LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(hWndCmdProfileInfo);
        if (strProfile != nullptr) {
            for (const MENUITEMDATA& item : m_items) {
                if (item.m_bSeparator || item.m_bPopup || item.m_nCmdID == 0)
                    continue;
                CExtCmdItem* pCmd = g_CmdManager->FindCommand(strProfile, item.m_nCmdID);
                if (pCmd == nullptr)
                    pCmd = g_CmdManager->NewCommand(strProfile, item.m_nCmdID);
                if (pCmd != nullptr) {
                    pCmd->m_sMenuText = item.m_strText;
                    pCmd->m_sAccelText = item.m_strAccelText;
                }
            }
        }
    }
    return true;
}

int CExtPopupMenuWnd::ItemFindPosForCmdID(UINT nCmdID) const
{
    for (int i = 0; i < ItemGetCount(); ++i)
        if (!m_items[static_cast<size_t>(i)].m_bSeparator && m_items[static_cast<size_t>(i)].m_nCmdID == nCmdID)
            return i;
    return -1;
}

int CExtPopupMenuWnd::ItemGetDefault() const
{
    for (int i = 0; i < ItemGetCount(); ++i)
        if (m_items[static_cast<size_t>(i)].m_bDefault)
            return i;
    return -1;
}

namespace {

// The enabled state of a system command from the target window's show state and styles.
void SyncSystemCommandState(HWND hWnd, CExtPopupMenuWnd::MENUITEMDATA& item)
{
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(hWnd, &wp);
    const UINT nShow = wp.showCmd;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE));
    switch (item.m_nCmdID) {
    case SC_SIZE:
    case SC_MOVE:
        item.m_bEnabled = nShow != SW_SHOWMINIMIZED && nShow != SW_SHOWMAXIMIZED;
        break;
    case SC_MINIMIZE:
        item.m_bEnabled = (dwStyle & WS_MINIMIZEBOX) != 0 && nShow != SW_SHOWMINIMIZED;
        break;
    case SC_MAXIMIZE:
        item.m_bEnabled = (dwStyle & WS_MAXIMIZEBOX) != 0 && nShow != SW_SHOWMAXIMIZED;
        break;
    case SC_CLOSE: {
        // An MDI child closes with Ctrl+F4.
        if (CWnd* pWnd = CWnd::FromHandlePermanent(hWnd))
            if (pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd)))
                item.m_strAccelText = "Ctrl+F4";
        HMENU hSys = ::GetSystemMenu(hWnd, FALSE);
        if (hSys == nullptr) {
            item.m_bEnabled = true;
            break;
        }
        MENUITEMINFOA mii = {};
        mii.cbSize = sizeof(mii);
        mii.fMask = MIIM_STATE;
        item.m_bEnabled = ::GetMenuItemInfoA(hSys, SC_CLOSE, FALSE, &mii)
            && (mii.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
        break;
    }
    case SC_RESTORE:
        item.m_bEnabled = (dwStyle & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0
            && (nShow == SW_SHOWMINIMIZED || nShow == SW_SHOWMAXIMIZED);
        break;
    case SC_CONTEXTHELP:
        item.m_bEnabled = (dwExStyle & WS_EX_CONTEXTHELP) != 0;
        break;
    default:
        break;
    }
}

} // namespace

void CExtPopupMenuWnd::MeasureItems(CDC& dc)
{
    CExtPaintManager* pPM = CurrentPaintManager();
    RECT rcBorders = {2, 2, 2, 2};
    RECT rcMargins = {0, 3, 3, 3};
    int nTextHeight = 16;
    SIZE sizeIcon = {16, 16};
    int nIconGap = 3, nTextGap = 4;
    m_hFontMenu = nullptr;
    if (pPM != nullptr) {
        pPM->GetMenuBorderMetrics(rcBorders, this);
        pPM->GetMenuItemMargins(rcMargins);
        nTextHeight = pPM->GetMenuItemTextHeight();
        pPM->GetMenuMinIconSize(sizeIcon);
        nIconGap = pPM->GetMenuIconGap();
        nTextGap = pPM->GetMenuTextGap();
        m_hFontMenu = pPM->m_hFontMenu;
    }
    if (m_hFontMenu == nullptr)
        m_hFontMenu = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    m_nGutterWidth = sizeIcon.cx + 2 * nIconGap;
    m_nItemHeight = std::max(nTextHeight, static_cast<int>(sizeIcon.cy)) + rcMargins.top + rcMargins.bottom;
    m_nSeparatorHeight = 8;
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), m_hFontMenu);
    int nTextMax = 0, nAccelMax = 0;
    for (const MENUITEMDATA& item : m_items) {
        if (item.m_bSeparator)
            continue;
        RECT rc = {0, 0, 0, 0};
        ::DrawTextA(dc.GetSafeHdc(), item.m_strText, item.m_strText.GetLength(), &rc,
                    DT_SINGLELINE | DT_CALCRECT);
        nTextMax = std::max(nTextMax, static_cast<int>(rc.right - rc.left));
        if (!item.m_strAccelText.IsEmpty()) {
            RECT rcA = {0, 0, 0, 0};
            ::DrawTextA(dc.GetSafeHdc(), item.m_strAccelText, item.m_strAccelText.GetLength(), &rcA,
                        DT_SINGLELINE | DT_CALCRECT);
            nAccelMax = std::max(nAccelMax, static_cast<int>(rcA.right - rcA.left));
        }
    }
    ::SelectObject(dc.GetSafeHdc(), hOld);
    // Gutter, text with the painter's insets, accelerator column, room for a sub-menu arrow.
    const int nWidth = m_nGutterWidth + 1 + 12 + nTextMax + (nAccelMax > 0 ? nTextGap * 4 + nAccelMax : 0)
        + 16 + rcMargins.left + rcMargins.right;
    int y = rcBorders.top;
    for (MENUITEMDATA& item : m_items) {
        const int h = item.m_bSeparator ? m_nSeparatorHeight : m_nItemHeight;
        ::SetRect(&item.m_rcItem, rcBorders.left, y, rcBorders.left + nWidth, y + h);
        y += h;
    }
    m_sizeWindow.cx = rcBorders.left + nWidth + rcBorders.right;
    m_sizeWindow.cy = y + rcBorders.bottom;
}

SIZE CExtPopupMenuWnd::CalcWindowSize()
{
    HDC hDC = ::GetDC(nullptr);
    MeasureItems(*CDC::FromHandle(hDC));
    ::ReleaseDC(nullptr, hDC);
    return m_sizeWindow;
}

bool CExtPopupMenuWnd::TrackPopupMenu(UINT nTrackFlags, int x, int y, const RECT* pRectExclude,
                                      LPVOID pCbPaintCombinedCookie, LPVOID pCbPaintCombinedContent,
                                      UINT* pResultCmdID, bool bCookieIsObject)
{
    (void)pCbPaintCombinedCookie;
    (void)pCbPaintCombinedContent;
    (void)bCookieIsObject;
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if (pResultCmdID != nullptr)
        *pResultCmdID = 0;
    if (!site.IsEmpty()) {
        if (site.IsShutdownMode())
            return false;
        if (site.GetTopMenu() != this)
            site.Reset();
    }
    if (HWND hCapture = ::GetCapture()) {
        ::ReleaseCapture();
        if (::IsWindow(hCapture))
            ::SendMessageA(hCapture, WM_CANCELMODE, 0, 0);
    }
    if (m_hWndCmdReceiver == nullptr || !::IsWindow(m_hWndCmdReceiver))
        return false;
    site.SetTopMenu(this);
    site.SetResultPointer(pResultCmdID);
    SetTrackFlags(nTrackFlags);
    // The system commands take their state from the window.
    if (m_bSysMenu)
        for (MENUITEMDATA& item : m_items)
            if (!item.m_bSeparator && item.IsSystemCommand())
                SyncSystemCommandState(m_hWndCmdReceiver, item);
    const SIZE size = CalcWindowSize();
    RECT rcExclude;
    if (pRectExclude != nullptr)
        rcExclude = *pRectExclude;
    else
        ::SetRect(&rcExclude, x - 3, y - 3, x + 3, y + 3);
    POINT pt = {x, y};
    if (pRectExclude != nullptr) {
        switch (nTrackFlags & 0x0F) {
        case 1: pt.x = rcExclude.right; pt.y = rcExclude.top; break;
        case 2: pt.x -= size.cx / 2; break;
        case 3: pt.x = rcExclude.left - size.cx; pt.y = rcExclude.top; break;
        case 4: pt.x = rcExclude.left; pt.y = rcExclude.bottom; break;
        case 5: pt.y -= size.cy / 2; break;
        case 6: pt.x = rcExclude.left; pt.y = rcExclude.top - size.cy; break;
        default: break;
        }
    }
    // Kept on the monitor of the point.
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    if (::GetMonitorInfoA(::MonitorFromPoint(pt, MONITOR_DEFAULTTONEAREST), &mi)) {
        if (pt.x + size.cx > mi.rcWork.right)
            pt.x = mi.rcWork.right - size.cx;
        if (pt.y + size.cy > mi.rcWork.bottom)
            pt.y = pRectExclude != nullptr && rcExclude.top - size.cy >= mi.rcWork.top
                ? rcExclude.top - size.cy : mi.rcWork.bottom - size.cy;
        pt.x = std::max(pt.x, mi.rcWork.left);
        pt.y = std::max(pt.y, mi.rcWork.top);
    }
    if (!RegisterMenuClass()
        || !CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, g_strMenuClassName, "",
                     WS_POPUP | WS_CLIPSIBLINGS, pt.x, pt.y, size.cx, size.cy, m_hWndCmdReceiver,
                     nullptr)) {
        site.Reset(false);
        return false;
    }
    HWND hWnd = m_hWnd;
    if ((nTrackFlags & 0x40) != 0)
        SelectItem(FindNextSelectable(-1, true));
    if (::IsWindow(hWnd))
        ::SetWindowPos(hWnd, HWND_TOPMOST, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (!::IsWindow(hWnd)) {
        if (site.GetTopMenu() == this)
            site.Reset(false);
        return false;
    }
    return true;
}

int CExtPopupMenuWnd::FindNextSelectable(int nStart, bool bForward) const
{
    const int n = ItemGetCount();
    if (n == 0)
        return -1;
    int i = nStart;
    for (int step = 0; step < n; ++step) {
        if (bForward)
            i = (i + 1 + n) % n;
        else
            i = (i < 0 ? n - 1 : (i - 1 + n) % n);
        if (m_items[static_cast<size_t>(i)].IsSelectable())
            return i;
    }
    return -1;
}

bool CExtPopupMenuWnd::SelectItem(int nIndex)
{
    if (nIndex >= ItemGetCount() || nIndex < -1)
        return false;
    if (nIndex >= 0 && !m_items[static_cast<size_t>(nIndex)].IsSelectable())
        return false;
    if (nIndex == m_nCurIndex)
        return true;
    if (m_nCurIndex >= 0) {
        MENUITEMDATA& old = m_items[static_cast<size_t>(m_nCurIndex)];
        old.m_bSelected = false;
        if (m_hWnd != nullptr)
            ::InvalidateRect(m_hWnd, &old.m_rcItem, FALSE);
    }
    m_nCurIndex = nIndex;
    if (nIndex >= 0) {
        MENUITEMDATA& item = m_items[static_cast<size_t>(nIndex)];
        item.m_bSelected = true;
        if (m_hWnd != nullptr)
            ::InvalidateRect(m_hWnd, &item.m_rcItem, FALSE);
    }
    return true;
}

int CExtPopupMenuWnd::ItemHitTest(POINT ptClient) const
{
    for (int i = 0; i < ItemGetCount(); ++i)
        if (::PtInRect(&m_items[static_cast<size_t>(i)].m_rcItem, ptClient))
            return i;
    return -1;
}

bool CExtPopupMenuWnd::ChooseItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    const MENUITEMDATA& item = m_items[static_cast<size_t>(nIndex)];
    if (item.m_bSeparator || item.m_bPopup || !item.m_bEnabled)
        return false;
    return EndMenuWithCommand(item.m_nCmdID, m_hWndCmdReceiver);
}

bool CExtPopupMenuWnd::EndMenuWithCommand(UINT nCmdID, HWND hWndTarget)
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if (UINT* pResult = site.GetTopMenu() == this ? site.GetResultPointer() : nullptr)
        *pResult = nCmdID;
    if (hWndTarget == nullptr)
        hWndTarget = m_hWndCmdReceiver;
    const bool bReportOnly = (GetTrackFlags() & 0x200) != 0;
    if (m_hWnd != nullptr)
        ::ShowWindow(m_hWnd, SW_HIDE);
    HWND hNotify = m_hWndCmdReceiver;
    // The menu goes first, so the command runs with the menu gone from the screen.
    CExtCmdItem* pCmd = nullptr;
    CExtCmdItem cmdLocal(nCmdID);
    if (nCmdID != 0 && !bReportOnly && hWndTarget != nullptr && ::IsWindow(hWndTarget)) {
        if (g_CmdManager.GetCmdManager() != nullptr) {
            LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(hWndTarget);
            if (strProfile != nullptr)
                pCmd = g_CmdManager->FindCommand(strProfile, nCmdID);
        }
        if (pCmd == nullptr)
            pCmd = &cmdLocal;
    }
    if (hNotify != nullptr && ::IsWindow(hNotify))
        ::SendMessageA(hNotify, g_nMsgNotifyMenuClosed, nCmdID, reinterpret_cast<LPARAM>(this));
    const bool bTop = site.GetTopMenu() == this;
    if (bTop)
        site.Reset();   // destroys and deletes this menu
    else if (::IsWindow(m_hWnd))
        DestroyWindow();
    if (pCmd != nullptr)
        pCmd->Deliver(hWndTarget, false);
    return true;
}

void CExtPopupMenuWnd::CloseMenu()
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if (site.GetTopMenu() == this) {
        if (UINT* pResult = site.GetResultPointer())
            *pResult = 0;
        HWND hNotify = m_hWndCmdReceiver;
        if (hNotify != nullptr && ::IsWindow(hNotify))
            ::SendMessageA(hNotify, g_nMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(this));
        site.Reset();
        return;
    }
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

bool CExtPopupMenuWnd::OnKeyboardInput(UINT nVirtKey)
{
    switch (nVirtKey) {
    case VK_ESCAPE:
        CloseMenu();
        return true;
    case VK_UP:
    case VK_DOWN:
        SelectItem(FindNextSelectable(m_nCurIndex, nVirtKey == VK_DOWN));
        return true;
    case VK_HOME:
        SelectItem(FindNextSelectable(-1, true));
        return true;
    case VK_END:
        SelectItem(FindNextSelectable(-1, false));
        return true;
    case VK_RETURN:
        if (m_nCurIndex >= 0)
            ChooseItem(m_nCurIndex);
        return true;
    case VK_MENU:
    case VK_F10:
        CloseMenu();
        return true;
    default:
        break;
    }
    // Mnemonics: one item with the character is chosen; with several, the next is selected.
    const UINT nChar = ::MapVirtualKeyA(nVirtKey, 2 /* MAPVK_VK_TO_CHAR */) & 0xFFFF;
    if (nChar == 0)
        return false;
    const UINT nUpper = UpperChar(nChar);
    std::vector<int> matches;
    for (int i = 0; i < ItemGetCount(); ++i)
        if (!m_items[static_cast<size_t>(i)].m_bSeparator && m_items[static_cast<size_t>(i)].GetMnemonic() == nUpper)
            matches.push_back(i);
    if (matches.empty())
        return true;
    if (matches.size() == 1) {
        SelectItem(matches.front());
        ChooseItem(matches.front());
        return true;
    }
    int nNext = matches.front();
    for (int i : matches)
        if (i > m_nCurIndex) {
            nNext = i;
            break;
        }
    SelectItem(nNext);
    return true;
}

void CExtPopupMenuWnd::PaintMenu(CDC& dc)
{
    CExtPaintManager* pPM = CurrentPaintManager();
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    if (pPM == nullptr) {
        ::FillRect(dc.GetSafeHdc(), &rcClient, ::GetSysColorBrush(COLOR_MENU));
        return;
    }
    CObject* pSrc = static_cast<CObject*>(static_cast<CWnd*>(this));
    ::FillRect(dc.GetSafeHdc(), &rcClient, ::GetSysColorBrush(COLOR_3DFACE));
    pPM->PaintMenuBorder(dc, rcClient, pSrc);
    for (MENUITEMDATA& item : m_items) {
        if (item.m_bSeparator) {
            pPM->PaintMenuSeparator(dc, item.m_rcItem, m_nGutterWidth, 0, pSrc);
            continue;
        }
        PAINTMENUITEMDATA data(pSrc, item.m_rcItem, item.m_rcItem, m_nGutterWidth, item.m_strText,
                               item.m_strAccelText, nullptr, item.m_bPopup, item.m_bSelected,
                               item.m_bChecked, item.m_bRadio, false, item.m_bEnabled, false, false,
                               false, item.m_nCmdID, m_hFontMenu);
        pPM->PaintMenuItem(dc, data);
    }
}

LRESULT CExtPopupMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        PaintMenu(*CDC::FromHandle(hDC));
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        PaintMenu(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)));
        return 0;
    case WM_MOUSEMOVE: {
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int n = ItemHitTest(pt);
        if (n >= 0)
            SelectItem(n);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const int n = ItemHitTest(pt);
        if (n >= 0) {
            SelectItem(n);
            ChooseItem(n);
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        OnKeyboardInput(static_cast<UINT>(wParam));
        return 0;
    case WM_CANCELMODE:
    case WM_ACTIVATEAPP:
        if (message == WM_ACTIVATEAPP && wParam != 0)
            break;
        CloseMenu();
        return 0;
    default:
        break;
    }
    return CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
}

void CExtPopupMenuWnd::PostNcDestroy()
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if (site.GetInputMenu() == this)
        site.SetInputMenu(nullptr);
    CExtPopupBaseWnd::PostNcDestroy();
}

CExtPopupMenuWnd* FindCmdTargetUpChain(HWND hWndCmdTarget, CRuntimeClass* pMenuClass,
                                       CObject* pCookie, LPARAM lParam)
{
    (void)lParam;
    if (pMenuClass == nullptr || !pMenuClass->IsDerivedFrom(RUNTIME_CLASS(CExtPopupMenuWnd)))
        return nullptr;
    EXT_INSTANTIATE_POPUP_MENU_DATA data = {pMenuClass, pCookie, nullptr};
    for (HWND h = hWndCmdTarget; h != nullptr && ::IsWindow(h);) {
        ::SendMessageA(h, CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu,
                       reinterpret_cast<WPARAM>(&data), 0);
        if (data.m_pResult != nullptr)
            return data.m_pResult;
        if ((::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0) {
            h = ::GetParent(h);
            continue;
        }
        // A top-level frame asks its parent frame; other top-level windows end the walk.
        CWnd* pWnd = CWnd::FromHandlePermanent(h);
        CFrameWnd* pFrame = pWnd != nullptr ? DYNAMIC_DOWNCAST(CFrameWnd, pWnd) : nullptr;
        CFrameWnd* pParentFrame = pFrame != nullptr ? pFrame->GetParentFrame() : nullptr;
        h = pParentFrame != nullptr ? pParentFrame->GetSafeHwnd() : nullptr;
    }
    return static_cast<CExtPopupMenuWnd*>(pMenuClass->CreateObject());
}

// ---- the services the foundation's dialogs use ---------------------------------------------

namespace {

bool TrackSystemMenuEntry(HWND hWndOwner, HMENU hSysMenu, POINT ptTrack, bool bRightToLeft,
                          UINT nTrackFlags, const RECT& rcExclude)
{
    CExtPopupMenuWnd* pMenu =
        FindCmdTargetUpChain(hWndOwner, RUNTIME_CLASS(CExtPopupMenuWnd), nullptr, 0);
    if (pMenu == nullptr)
        return false;
    if (!pMenu->CreatePopupMenu(hWndOwner)
        || !pMenu->UpdateFromMenu(hWndOwner, hSysMenu, true, true, false)) {
        delete pMenu;
        return false;
    }
    if (bRightToLeft)
        ptTrack.x += pMenu->GetMenuRtlWidthOffset();
    RECT rc = rcExclude;
    if (bRightToLeft)
        ::OffsetRect(&rc, pMenu->GetMenuRtlWidthOffset(), 0);
    if (!pMenu->TrackPopupMenu(nTrackFlags, ptTrack.x, ptTrack.y, &rc)) {
        delete pMenu;
        return false;
    }
    return true;
}

struct CMenuEntriesRegistration
{
    CMenuEntriesRegistration()
    {
        EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
        e.m_pfnIsPopupMenuActive = &IsPopupMenuActive;
        e.m_pfnCloseActiveMenu = &CExtPopupMenuSite::CloseActiveMenu;
        e.m_pfnTrackSystemMenu = &TrackSystemMenuEntry;
    }
};
CMenuEntriesRegistration s_menuEntries FW_REGISTRATION_ATTR;

} // namespace
