// Skinned non-client frames: state, layout, caption buttons, tips, region and size
// limits, painting and re-skinning.
#include "ExtNcFrame.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerNcFrame.h"
#include "ExtStartup.h"
#include "ExtToolkitEntries.h"

#include <shellapi.h>

#include <algorithm>
#include <vector>

// Registered with the toolkit's start-up registrations, before any static of the program.
UINT CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl = 0;
// FindNcFrameImplForWindow sends this number to windows that may not know it. It must be
// registered before the first search, because the initial 0 is a message no frame would take as
// the question.
static CExtRegisteredMessage s_msgFindExtNcFrameImpl FW_REGISTRATION_ATTR(
    CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl, "CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl");

namespace {

const char* const g_strTipClassName = "ZidiZAZ-NcFrameTip";

// Callback of EnumDisplayMonitors that grows the rectangle behind lParam by one monitor at a time.
// UnionRect ignores an empty rectangle, so the caller starts from zeros: { 0, 0, 1920, 1080 } and
// then { 1920, 0, 3840, 1080 } end as { 0, 0, 3840, 1080 }.
BOOL CALLBACK UniteMonitorRect(HMONITOR, HDC, LPRECT pRect, LPARAM lParam)
{
    RECT* pUnion = reinterpret_cast<RECT*>(lParam);
    ::UnionRect(pUnion, pUnion, pRect);
    // FALSE would end the enumeration after the first monitor.
    return TRUE;
}

// The menu text of a command with every "&" removed and cut before the first TAB.
CString SystemMenuText(HWND hWnd, UINT nSC)
{
    CString str;
    // FALSE asks for the window's current system menu; TRUE would throw away the program's changes
    // to it.
    HMENU hMenu = ::GetSystemMenu(hWnd, FALSE);
    if (hMenu == nullptr || ::GetMenuItemCount(hMenu) <= 0)
        return str;
    char buf[256] = "";
    // A command that is not in the menu gives an empty string here, and GetCaptionButtonTip then
    // falls back to its own word.
    if (::GetMenuStringA(hMenu, nSC, buf, sizeof(buf), MF_BYCOMMAND) <= 0)
        return str;
    std::string s;
    // "Mi&nimize\tAlt+F9" becomes "Minimize": the shortcut after the TAB and the mnemonic mark
    // have no use in a tip.
    for (const char* p = buf; *p != '\0' && *p != '\t'; ++p)
        if (*p != '&')
            s += *p;
    str = s.c_str();
    return str;
}

// The task bar's answer kept by TaskBarFreeEdge: bits 8 and up count the times it was
// forgotten, bit 7 says it is known, bits 0-2 hold the free edge + 1 (0: none). An answer
// asked for before a change was heard of is never kept after it: the count differs.
volatile LONG g_nTaskBarAnswer = 0;
// Example: forgotten twice, known, free edge ABE_BOTTOM (3) is 0x200 + 0x80 + 4 = 0x284. The same
// state with no free edge is 0x280, so "known, none" differs from "not asked yet".
const LONG TASKBAR_KNOWN = 0x80;
const LONG TASKBAR_EDGE_MASK = 0x07;
const LONG TASKBAR_COUNT_STEP = 0x100;

} // namespace

// ---------------------------------------------------------------------------------------
// The tip window

CExtNcFrameTipWnd::CExtNcFrameTipWnd()
    : m_nShape(6)
    , m_nShadow(0)
    , m_hWnd(nullptr)
    , m_pMenuTip(nullptr)
{
}

CExtNcFrameTipWnd::~CExtNcFrameTipWnd()
{
    Destroy();
}

// Window procedure of the plain tip. It keeps no state of its own: the text drawn is the window
// text that ShowPlainAt has set.
LRESULT CALLBACK CExtNcFrameTipWnd::TipWndProc(HWND hWnd, UINT message, WPARAM wParam,
                                               LPARAM lParam)
{
    switch (message) {
    // The tip lets the mouse through to windows of the same thread below it, so it does not take
    // the hover away from the caption button it explains.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    // A click on the tip must not take the activation from the frame, whose caption would then be
    // drawn inactive.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    // WM_PAINT fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND:
        return TRUE;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(hWnd, &ps);
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        ::FillRect(hDC, &rc, ::GetSysColorBrush(COLOR_INFOBK));
        ::FrameRect(hDC, &rc, ::GetSysColorBrush(COLOR_INFOTEXT));
        // At most 255 characters are drawn; a longer text is cut by GetWindowText.
        char buf[256] = "";
        ::GetWindowTextA(hWnd, buf, sizeof(buf));
        // The same stock font is used to measure the text in ShowPlainAt. Change both together or
        // the text will no longer fit the window.
        HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, ::GetSysColor(COLOR_INFOTEXT));
        ::DrawTextA(hDC, buf, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(hDC, hOld);
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// Shows the tip through the toolkit's own tip window if one can be made, otherwise through the
// plain window. Null or empty text hides the tip and returns false, so a caller need not check the
// text first.
bool CExtNcFrameTipWnd::ShowAt(HWND hWndOwner, const RECT& rcButtonScreen, LPCTSTR strText)
{
    if (strText == nullptr || *strText == '\0') {
        Hide();
        return false;
    }
    EXT_TOOLKIT_ENTRIES& entries = ExtToolkitEntries();
    // The creator is taken from the entry table on first use. While it is absent or returns null,
    // each call tries again and the plain window serves meanwhile; once a toolkit tip exists it is
    // used until Destroy.
    if (m_pMenuTip == nullptr && entries.m_pfnCreateTipWindow != nullptr)
        m_pMenuTip = entries.m_pfnCreateTipWindow();
    if (m_pMenuTip == nullptr)
        return ShowPlainAt(hWndOwner, rcButtonScreen, strText);
    m_strText = strText;
    return m_pMenuTip->ShowAt(hWndOwner, rcButtonScreen, strText, m_nShape, m_nShadow);
}

bool CExtNcFrameTipWnd::ShowPlainAt(HWND hWndOwner, const RECT& rcButtonScreen, LPCTSTR strText)
{
    // The plain window is owned by the frame, and Windows destroys owned windows with their owner.
    // The kept handle may therefore be dead, and a new window is made when it is.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd)) {
        static bool s_bRegistered = false;
        if (!s_bRegistered) {
            WNDCLASSA wc;
            ::ZeroMemory(&wc, sizeof(wc));
            wc.style = CS_SAVEBITS;
            wc.lpfnWndProc = &CExtNcFrameTipWnd::TipWndProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
            wc.lpszClassName = g_strTipClassName;
            // A class that already exists under this name counts as registered. After a real
            // failure the flag stays false, and the next call that has to create the window tries
            // again.
            s_bRegistered = ::RegisterClassA(&wc) != 0
                         || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
        }
        // Created empty and without WS_VISIBLE: the size is known only after the text is measured,
        // and SetWindowPos below shows the window in its final place.
        m_hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, g_strTipClassName, "",
                                   WS_POPUP, 0, 0, 0, 0, hWndOwner, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
        if (m_hWnd == nullptr)
            return false;
    }
    m_strText = strText;
    ::SetWindowTextA(m_hWnd, strText);
    // The window is the text size plus 8 by 4 pixels and sits 2 pixels under the button. A text of
    // 50 x 13 below a button whose bottom is at 30 gives a 58 x 17 window at y = 32.
    // SWP_NOACTIVATE keeps the frame active.
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32A(hDC, strText, lstrlenA(strText), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, rcButtonScreen.left, rcButtonScreen.bottom + 2,
                   size.cx + 8, size.cy + 4, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return true;
}

// Hides both kinds of tip, since a plain window may remain from before the toolkit tip could be
// made. The windows are kept for the next ShowAt.
void CExtNcFrameTipWnd::Hide()
{
    if (m_pMenuTip != nullptr)
        m_pMenuTip->Hide();
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd))
        ::ShowWindow(m_hWnd, SW_HIDE);
}

// Deletes the toolkit tip, which this object owns, and the plain window. Both members are cleared,
// so the second call that comes from the destructor after ~CExtNcFrameImpl has already destroyed
// the tip does nothing.
void CExtNcFrameTipWnd::Destroy()
{
    delete m_pMenuTip;
    m_pMenuTip = nullptr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

HWND CExtNcFrameTipWnd::GetSafeHwnd() const
{
    return m_pMenuTip != nullptr ? m_pMenuTip->GetSafeHwnd() : m_hWnd;
}

// Both handles are checked with IsWindow first, because either window can have been destroyed from
// outside since it was stored.
bool CExtNcFrameTipWnd::IsVisible() const
{
    if (m_pMenuTip != nullptr) {
        HWND hWnd = m_pMenuTip->GetSafeHwnd();
        return hWnd != nullptr && ::IsWindow(hWnd) && ::IsWindowVisible(hWnd);
    }
    return m_hWnd != nullptr && ::IsWindow(m_hWnd) && ::IsWindowVisible(m_hWnd);
}

// ---------------------------------------------------------------------------------------
// The update lock

CExtNcFrameImpl::NcFrameUpdateLock::NcFrameUpdateLock(CExtNcFrameImpl* pFrame)
    : m_pFrame(pFrame)
    , m_bHeld(true)
{
    // A null frame is allowed and makes the lock an empty object. Otherwise the frame's lock count
    // goes up here and comes down exactly once, in Release.
    if (m_pFrame != nullptr)
        m_pFrame->LockNcUpdate(true);
}

CExtNcFrameImpl::NcFrameUpdateLock::~NcFrameUpdateLock()
{
    Release();
}

// Lets the lock go before the end of its scope. m_bHeld makes later calls do nothing, so an
// explicit Release followed by the destructor lowers the count once and not twice.
void CExtNcFrameImpl::NcFrameUpdateLock::Release()
{
    if (!m_bHeld)
        return;
    m_bHeld = false;
    if (m_pFrame != nullptr)
        m_pFrame->LockNcUpdate(false);
}

// ---------------------------------------------------------------------------------------
// Construction and state

CExtNcFrameImpl::CExtNcFrameImpl()
    : m_bHitTestBusy(false)
    , m_bridge(this)
    , m_nStateA(0)
    , m_nStateB(0)
    , m_dwSavedStyle(0)
    , m_dwSavedExStyle(0)
    , m_nLockCounter(0)
    , m_nSavedShowCmd(0)
    , m_lLastHitValue(0)
    , m_nStateC(0)
    , m_nHotHT(-1)
    , m_pBridge(nullptr)
    , m_nOptions(0x0F)
    , m_nHoverSC(0)
    , m_nPressedSC(0)
{
    ::ZeroMemory(&m_mmiCache, sizeof(m_mmiCache));
    // A position the cursor is not expected to have, so the first TrackNcCursor sees a change and
    // sends its message.
    m_ptLastCursor = { -32767, -32767 };
    ::SetRect(&m_rcHotInBridge, -1, -1, -1, -1);
    for (RECT* p : { &m_rcIcon, &m_rcText, &m_rcHelp, &m_rcClose, &m_rcMaximize, &m_rcMinimize })
        ::SetRectEmpty(p);
    // From Windows 7 on the frame leaves moving to the system; the other starting options stay
    // set.
    if (g_PaintManagerHolder.IsWin7OrLater())
        m_nOptions &= BYTE(~NCOPT_OWN_MOVING);
    m_wndTip.m_nShape = 6;
    m_wndTip.m_nShadow = 0;
    // From here on skin changes reach the frame through m_bridge, so this comes last, after the
    // members those calls read have their values. The destructor undoes it.
    m_bridge.RegisterWithPaintManager(true);
}

// The order matters: the tip goes first, then the bridge is taken off the paint manager so that no
// notification reaches a frame being destroyed. Clearing m_pFrame afterwards makes the bridge's
// own methods return early.
CExtNcFrameImpl::~CExtNcFrameImpl()
{
    m_wndTip.Hide();
    m_wndTip.Destroy();
    m_bridge.UninstallFromPaintManager();
    m_bridge.m_pFrame = nullptr;
    ClearHitCache();
    m_icon.Empty();
}

// During the system's own sizing or moving the lock does not count, so the frame keeps following
// the mouse even while a lock is held.
bool CExtNcFrameImpl::IsNcUpdateLocked() const
{
    return m_nLockCounter != 0 && (m_nStateA & NCSA_SYSTEM_SIZEMOVE) == 0;
}

// Locks nest: two locks need two unlocks before RefreshNcFrame and SetupNcRegion work again.
// Prefer NcFrameUpdateLock, which keeps the pairs equal on early returns.
void CExtNcFrameImpl::LockNcUpdate(bool bLock)
{
    m_nLockCounter += bLock ? 1 : -1;
}

DWORD CExtNcFrameImpl::GetSavedNcStyle() const { return m_dwSavedStyle; }
DWORD CExtNcFrameImpl::GetSavedNcExStyle() const { return m_dwSavedExStyle; }

CWnd* CExtNcFrameImpl::GetNcFrameWnd() const
{
    HWND hWnd = GetNcFrameHwnd();
    return hWnd != nullptr ? CWnd::FromHandle(hWnd) : nullptr;
}

// The map owns its rectangles, which GetNcHitTestRect allocates, so they are deleted before the
// entries go.
void CExtNcFrameImpl::ClearHitCache()
{
    for (auto& kv : m_mapHitRects)
        delete kv.second;
    m_mapHitRects.clear();
}

// Forgets the last position and hit value, so the next TrackNcCursor sends WM_SETCURSOR even if
// the mouse has not moved.
void CExtNcFrameImpl::ResetCursorTracking()
{
    m_lLastHitValue = 0;
    m_ptLastCursor = { -32767, -32767 };
}

void CExtNcFrameImpl::GetCaptionLayout(RECT& rcIcon, RECT& rcText, RECT& rcHelp,
                                       RECT& rcMinimize, RECT& rcMaximize, RECT& rcClose) const
{
    rcIcon = m_rcIcon;
    rcText = m_rcText;
    rcHelp = m_rcHelp;
    rcMinimize = m_rcMinimize;
    rcMaximize = m_rcMaximize;
    rcClose = m_rcClose;
}

CExtPaintManager* CExtNcFrameImpl::GetNcFramePaintManager() const
{
    return const_cast<CExtPmBridgeNC&>(m_bridge).BridgePaintManager();
}

// The test nearly everything else here depends on: the skin option is set, the window exists, the
// current paint manager supports it, and print preview is off. It asks afresh each time, because
// the paint manager can change while the program runs.
bool CExtNcFrameImpl::IsNcSkinActive() const
{
    if ((m_nOptions & NCOPT_SKIN) == 0)
        return false;
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    CExtPaintManager* pPM = GetNcFramePaintManager();
    if (pPM == nullptr || !pPM->NcFrame_IsSupported(GetNcFrameWnd()))
        return false;
    if (IsNcFramePrintPreviewMode()) {
        CExtNcFrameImpl* pThis = const_cast<CExtNcFrameImpl*>(this);
        // Despite being const, this takes a skin region off the window in print preview, where the
        // system frame is shown. Clearing the flag first makes it happen once, and a nested call
        // during SetWindowRgn does not repeat it.
        if ((pThis->m_nStateA & NCSA_REGION_SET) != 0) {
            pThis->m_nStateA &= BYTE(~NCSA_REGION_SET);
            ::SetWindowRgn(hWnd, nullptr, FALSE);
        }
        return false;
    }
    return true;
}

// True when the skin is active, desktop composition is on and the option is set. The system then
// shapes the window, so SetupNcRegion takes any region off and CalcNcWindowRect uses the system's
// sizes.
bool CExtNcFrameImpl::IsDwmCaptionMode() const
{
    return IsNcSkinActive() && g_PaintManagerHolder.m_DWM.IsCompositionEnabled()
        && (m_nOptions & NCOPT_DWM_CAPTION) != 0;
}

bool CExtNcFrameImpl::IsDwmBridgeCaption() const
{
    return IsDwmCaptionMode() && m_pBridge != nullptr
        && m_pBridge->NcFrameImplBridge_IsDwmBridgeCaption();
}

bool CExtNcFrameImpl::IsDwmFrameActive() const
{
    return IsDwmCaptionMode() && IsNcFrameActive();
}

// All margins are zero: this class asks for no glass inside the client area.
void CExtNcFrameImpl::GetDwmFrameMargins(MARGINS& m) const
{
    m.cxLeftWidth = m.cxRightWidth = m.cyTopHeight = m.cyBottomHeight = 0;
}

// Reports the state the caption was last given, not the system's present active window;
// ReapplyNcSkin works it out again from the focus.
bool CExtNcFrameImpl::IsNcFrameActive() const
{
    return GetNcFrameHwnd() != nullptr && (m_nStateA & NCSA_DRAWN_ACTIVE) != 0;
}

void CExtNcFrameImpl::SetupDwmAttributes()
{
    if (!IsDwmCaptionMode())
        return;
    HWND hWnd = GetNcFrameHwnd();
    DWORD dwPolicy = 2;
    g_PaintManagerHolder.m_DWM.DwmSetWindowAttribute(hWnd, 2, &dwPolicy, sizeof(dwPolicy));
    BOOL bAllow = TRUE;
    g_PaintManagerHolder.m_DWM.DwmSetWindowAttribute(hWnd, 4, &bAllow, sizeof(bAllow));
}

void CExtNcFrameImpl::OnNcPaintManagerChanged(CExtPaintManager*, bool) {}

LRESULT CExtNcFrameImpl::NcFrameDefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcA(GetNcFrameHwnd(), message, wParam, lParam);
}

void CExtNcFrameImpl::NcFrameRecalcLayout() {}

bool CExtNcFrameImpl::IsMdiChild() const
{
    HWND hWnd = GetNcFrameHwnd();
    return hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
}

// Looks through the direct children for one of class MDIClient, compared without regard to case.
// *phWndClient is written only when true is returned, so the caller must give it a starting value.
bool CExtNcFrameImpl::IsMdiFrame(HWND* phWndClient) const
{
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr)
        return false;
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        char cls[32] = "";
        ::GetClassNameA(h, cls, sizeof(cls));
        if (lstrcmpiA(cls, "MDIClient") == 0) {
            if (phWndClient != nullptr)
                *phWndClient = h;
            return true;
        }
    }
    return false;
}

// Sent and not posted, so the window procedure has dealt with it when this returns.
void CExtNcFrameImpl::SendNcPaint()
{
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd != nullptr && ::IsWindow(hWnd))
        ::SendMessageA(hWnd, WM_NCPAINT, 0, 0);
}

// Walks from hWnd up through parents and owners and asks each window that is not a child. A
// skinned frame answers by writing its address into pFound; other windows leave it null and the
// walk goes on. From a button in a dialog, the button is skipped, the dialog is asked, and then
// the dialog's owner.
CExtNcFrameImpl* CExtNcFrameImpl::FindNcFrameImplForWindow(HWND hWnd,
                                                           IExtNcFrameImplBridge* pBridge)
{
    for (HWND h = hWnd; h != nullptr && ::IsWindow(h); h = ::GetParent(h)) {
        if ((::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) != 0)
            continue;
        CExtNcFrameImpl* pFound = nullptr;
        ::SendMessageA(h, g_nMsgFindExtNcFrameImpl, reinterpret_cast<WPARAM>(&pFound),
                       reinterpret_cast<LPARAM>(pBridge));
        if (pFound != nullptr)
            return pFound;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// Layout and geometry

// The caption icon is kept at 16 x 16: a copy of the window's icon, scaled when it has
// another size (the window keeps its own handle).
void CExtNcFrameImpl::AssignNcFrameIcon16(CExtCmdIcon& icon, HICON hIcon)
{
    icon.Empty();
    if (hIcon == nullptr)
        return;
    // With no LR_COPYDELETEORG flag the source icon is left alone, which matters because it
    // belongs to the window or its class. If the copy fails, the icon simply stays empty.
    HICON hCopy = static_cast<HICON>(::CopyImage(hIcon, IMAGE_ICON, 16, 16, 0));
    if (hCopy != nullptr)
        icon.AssignFromHICON(hCopy, false, false, false);
}

// Fills m_icon on first need and copies it to the caller. The small icon of the window is
// preferred, then its big one, then the class's small and big icons. The result is kept until
// m_icon is emptied; a frame without any icon is searched again on each call.
void CExtNcFrameImpl::GetNcFrameIcon(CExtCmdIcon& icon)
{
    if (m_icon.IsEmpty()) {
        HWND hWnd = GetNcFrameHwnd();
        if (hWnd == nullptr)
            return;
        HICON hFound = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_SMALL, 0));
        if (hFound == nullptr)
            hFound = reinterpret_cast<HICON>(::SendMessageA(hWnd, WM_GETICON, ICON_BIG, 0));
        if (hFound == nullptr)
            hFound = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICONSM));
        if (hFound == nullptr)
            hFound = reinterpret_cast<HICON>(::GetClassLongPtrA(hWnd, GCLP_HICON));
        AssignNcFrameIcon16(m_icon, hFound);
    }
    // NcFrameCaptionIcon passes m_icon itself, which must not be assigned from itself.
    if (&icon != &m_icon)
        icon.AssignFromCmdIcon(m_icon);
}

CExtCmdIcon* CExtNcFrameImpl::NcFrameCaptionIcon()
{
    GetNcFrameIcon(m_icon);
    return m_icon.IsEmpty() ? nullptr : &m_icon;
}

// Computes the icon, text and button rectangles in window coordinates. Other methods run it on
// demand when m_rcClose is empty, so an empty close rectangle serves as the mark of an outdated
// layout.
void CExtNcFrameImpl::RecalcNcFrameLayout()
{
    CExtPaintManager* pPM = GetNcFramePaintManager();
    HWND hWnd = GetNcFrameHwnd();
    if (pPM == nullptr || hWnd == nullptr)
        return;
    char strTitle[512] = "";
    ::GetWindowTextA(hWnd, strTitle, sizeof(strTitle));
    // The cached size limits go in as well, since the paint manager lays the caption out with them
    // in hand.
    pPM->NcFrame_CalcLayout(NcFrameCaptionIcon(), strTitle, DT_SINGLELINE, m_rcIcon, m_rcText,
                            m_rcHelp, m_rcMinimize, m_rcMaximize, m_rcClose, GetNcFrameWnd(),
                            &m_mmiCache);
    // The bridge is asked after the paint manager, so a rectangle it writes replaces the computed
    // one.
    if (m_pBridge != nullptr) {
        m_pBridge->NcFrameImplBridge_GetNcScRect(SC_CLOSE, m_rcClose);
        m_pBridge->NcFrameImplBridge_GetNcScRect(SC_MAXIMIZE, m_rcMaximize);
        m_pBridge->NcFrameImplBridge_GetNcScRect(SC_MINIMIZE, m_rcMinimize);
        m_pBridge->NcFrameImplBridge_GetNcScRect(SC_CONTEXTHELP, m_rcHelp);
    }
}

// Gives a button's rectangle in window coordinates, and an empty one for an unknown command. Null
// in gives null out.
RECT* CExtNcFrameImpl::GetCaptionButtonRect(RECT* pRect, UINT nSC)
{
    if (pRect == nullptr)
        return nullptr;
    if (::IsRectEmpty(&m_rcClose))
        RecalcNcFrameLayout();
    // The bridge's answer comes first and is copied into the member, so that HitTestCaptionButtons
    // and painting work with the same rectangle the caller receives.
    if (m_pBridge != nullptr && m_pBridge->NcFrameImplBridge_GetNcScRect(nSC, *pRect)) {
        switch (nSC) {
        case SC_MINIMIZE: m_rcMinimize = *pRect; break;
        case SC_CLOSE: m_rcClose = *pRect; break;
        case SC_MAXIMIZE: case SC_RESTORE: m_rcMaximize = *pRect; break;
        case SC_CONTEXTHELP: m_rcHelp = *pRect; break;
        default: break;
        }
        return pRect;
    }
    HWND hWnd = GetNcFrameHwnd();
    switch (nSC) {
    case SC_MINIMIZE: *pRect = m_rcMinimize; break;
    case SC_CLOSE: *pRect = m_rcClose; break;
    // A minimized window offers restore in the place of its minimize button; otherwise restore
    // shares the maimize button's place.
    case SC_RESTORE:
        *pRect = (hWnd != nullptr && ::IsIconic(hWnd)) ? m_rcMinimize : m_rcMaximize;
        break;
    case SC_MAXIMIZE: *pRect = m_rcMaximize; break;
    case SC_CONTEXTHELP: *pRect = m_rcHelp; break;
    default: ::SetRectEmpty(pRect); break;
    }
    return pRect;
}

// Finds the rectangle of a hit-test code in three steps: the bridge, the kept results, then the
// paint manager. Bridge answers are not kept, so the bridge can change them at any time. If nobody
// can answer, the rectangle stays empty.
RECT* CExtNcFrameImpl::GetNcHitTestRect(RECT* pRect, UINT nHitTest, bool bScreen,
                                        bool bResizableH, bool bResizableV,
                                        const MINMAXINFO* pMinMax, const RECT* pRcWnd)
{
    if (pRect == nullptr)
        return nullptr;
    ::SetRectEmpty(pRect);
    if (m_pBridge != nullptr
        && m_pBridge->NcFrameImplBridge_GetNcHtRect(*pRect, nHitTest, bScreen, bResizableH,
                                                    bResizableV, pMinMax, pRcWnd))
        return pRect;
    auto it = m_mapHitRects.find(nHitTest);
    if (it != m_mapHitRects.end()) {
        *pRect = *it->second;
        return pRect;
    }
    CExtPaintManager* pPM = GetNcFramePaintManager();
    if (pPM == nullptr || GetNcFrameHwnd() == nullptr)
        return pRect;
    ::SetRectEmpty(pRect);
    pPM->NcFrame_CalcButtonRect(*pRect, nHitTest, bScreen, bResizableH, bResizableV,
                                NcFrameCaptionIcon(), GetNcFrameWnd(), pMinMax);
    // The map takes ownership of the copy. It stays valid until ClearHitCache, so code that
    // changes the layout must call that or InvalidateNcRegion.
    m_mapHitRects[nHitTest] = new RECT(*pRect);
    return pRect;
}

// Marks the layout as outdated. No work is done here: the empty m_rcClose makes the next user of
// the buttons call RecalcNcFrameLayout, and the hit rectangles are computed again one by one.
void CExtNcFrameImpl::InvalidateNcRegion()
{
    ::SetRectEmpty(&m_rcClose);
    ::SetRectEmpty(&m_rcMaximize);
    ::SetRectEmpty(&m_rcMinimize);
    ::SetRectEmpty(&m_rcHelp);
    ClearHitCache();
}

// Gives the window the outline of the skin. pWndPos carries the coming size during a position
// change; with null the present window size is used. It does nothing while the frame is locked or
// ReapplyNcSkin has suspended regions.
void CExtNcFrameImpl::SetupNcRegion(const WINDOWPOS* pWndPos)
{
    if (!IsNcSkinActive())
        return;
    HWND hWnd = GetNcFrameHwnd();
    if (IsDwmCaptionMode()) {
        // SetWindowRgn sends position messages to the window before it returns. The flag is up
        // just for that time, so handlers can tell these messages from a real move or resize.
        m_nStateB |= NCSB_SETTING_REGION;
        ::SetWindowRgn(hWnd, nullptr, TRUE);
        m_nStateB &= BYTE(~NCSB_SETTING_REGION);
        return;
    }
    if ((m_nStateB & NCSB_REGION_SUSPENDED) != 0 || IsNcUpdateLocked())
        return;
    m_nStateA |= NCSA_REGION_SET;
    // A new outline can put another part of the frame under a cursor that has not moved, so the
    // next tracking call must not be skipped as unchanged.
    ResetCursorTracking();
    // The saved style is tested because ReapplyNcSkin takes WS_BORDER off the live window while
    // the skin is in use.
    if ((m_dwSavedStyle & WS_BORDER) == 0)
        return;
    // Regions are measured from the window's own corner, so the rectangle always starts at 0, 0. A
    // position change that keeps the size needs no new region.
    RECT rcWnd;
    if (pWndPos != nullptr) {
        if ((pWndPos->flags & SWP_NOSIZE) != 0)
            return;
        ::SetRect(&rcWnd, 0, 0, pWndPos->cx, pWndPos->cy);
    } else {
        ::GetWindowRect(hWnd, &rcWnd);
        ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
    }
    ::SetRectEmpty(&m_rcClose);
    ::SetRectEmpty(&m_rcMaximize);
    ::SetRectEmpty(&m_rcMinimize);
    ::SetRectEmpty(&m_rcHelp);
    CExtPaintManager* pPM = GetNcFramePaintManager();
    HRGN hRgn = pPM != nullptr ? pPM->NcFrame_GetWindowRegion(rcWnd, GetNcFrameWnd()) : nullptr;
    if (m_pBridge != nullptr) {
        HRGN hRgnBridge = m_pBridge->NcFrameImplBridge_GetNcExcludeHRGN();
        if (hRgnBridge != nullptr) {
            // No region means the whole window, and combining needs a real one, so the full
            // rectangle stands in for it.
            if (hRgn == nullptr)
                hRgn = ::CreateRectRgnIndirect(&rcWnd);
            // Cuts the bridge's shape out of the region. First the shape's whole bounding box is
            // added, so everything in the shape is surely inside; then XOR removes exactly the
            // shape. Without the first step, XOR would add those parts of the shape that lay
            // outside the region.
            RECT rcBox;
            ::GetRgnBox(hRgnBridge, &rcBox);
            HRGN hRgnBox = ::CreateRectRgnIndirect(&rcBox);
            ::CombineRgn(hRgn, hRgn, hRgnBox, RGN_OR);
            ::CombineRgn(hRgn, hRgn, hRgnBridge, RGN_XOR);
            ::DeleteObject(hRgnBox);
            ::DeleteObject(hRgnBridge);
        }
    }
    // After a successful call the system owns hRgn, which is why it is not deleted here. A null
    // region gives the window back its full rectangle.
    m_nStateB |= NCSB_SETTING_REGION;
    ::SetWindowRgn(hWnd, hRgn, TRUE);
    m_nStateB &= BYTE(~NCSB_SETTING_REGION);
}

// Corrects the limits for a maximized skinned window. False means the skin is off and nothing was
// changed; a child window gets true, also with its limits untouched.
bool CExtNcFrameImpl::AdjustMinMaxInfo(MINMAXINFO& mmi)
{
    if (!IsNcSkinActive())
        return false;
    HWND hWnd = GetNcFrameHwnd();
    WINDOWPLACEMENT wp;
    GetNcFramePlacement(wp);
    RECT rcMonitor, rcWork;
    // The monitor is chosen by the restored position, not the present one, which for a minimized
    // window would say nothing useful.
    ExtNcFrameMonitorArea(wp.rcNormalPosition, rcMonitor, rcWork);
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        return true;
    mmi.ptMaxPosition.x = 0;
    mmi.ptMaxPosition.y = 0;
    if (g_PaintManagerHolder.IsOsFlag1(0x10) || g_PaintManagerHolder.IsOsFlag2(0x04)) {
        // The tracking limit is the area of all monitors together, so the window can be stretched
        // across them, while the maximized size is one work area less a line. Two 1920 x 1080
        // monitors side by side with a work area of 1920 x 1040 give a limit of 3840 x 1080 and a
        // maximized size of 1920 x 1039.
        RECT rcUnion = { 0, 0, 0, 0 };
        RECT rcAll = { -32767, -32767, 32767, 32767 };
        ::EnumDisplayMonitors(nullptr, &rcAll, &UniteMonitorRect, reinterpret_cast<LPARAM>(&rcUnion));
        mmi.ptMaxSize.x = mmi.ptMaxTrackSize.x = rcUnion.right - rcUnion.left;
        mmi.ptMaxSize.y = mmi.ptMaxTrackSize.y = rcUnion.bottom - rcUnion.top;
        mmi.ptMaxSize.x = rcWork.right - rcWork.left;
        mmi.ptMaxSize.y = rcWork.bottom - rcWork.top - 1;
    }
    // An auto-hidden task bar comes up when the mouse touches its screen edge. One pixel is left
    // free there, or a maximized window would cover the edge. At the left and top the window must
    // also start one pixel later; a bottom bar turns the height 1039 into 1038.
    switch (TaskBarFreeEdge()) {
    case ABE_LEFT: mmi.ptMaxPosition.x += 1; mmi.ptMaxSize.x -= 1; break;
    case ABE_TOP: mmi.ptMaxPosition.y += 1; mmi.ptMaxSize.y -= 1; break;
    case ABE_RIGHT: mmi.ptMaxSize.x -= 1; break;
    case ABE_BOTTOM: mmi.ptMaxSize.y -= 1; break;
    default: break;
    }
    return true;
}

// Returns the edge (ABE_LEFT to ABE_BOTTOM) where an auto-hidden, always-on-top task bar waits, or
// -1. The shell is asked only when no answer is kept, because the question goes to another process
// and this runs for every size-limit request.
int CExtNcFrameImpl::TaskBarFreeEdge()
{
    // Exchanging 0 for 0 changes nothing and serves as an atomic read.
    const LONG nKept = ::InterlockedCompareExchange(&g_nTaskBarAnswer, 0, 0);
    if ((nKept & TASKBAR_KNOWN) != 0)
        return static_cast<int>(nKept & TASKBAR_EDGE_MASK) - 1;
    int nEdge = -1;
    APPBARDATA abd;
    ::ZeroMemory(&abd, sizeof(abd));
    abd.cbSize = sizeof(abd);
    // Both state bits must be set and no others; in every other state no edge has to be left free.
    if (::SHAppBarMessage(ABM_GETSTATE, &abd) == (ABS_AUTOHIDE | ABS_ALWAYSONTOP)) {
        ::ZeroMemory(&abd, sizeof(abd));
        abd.cbSize = sizeof(abd);
        if (::SHAppBarMessage(ABM_GETTASKBARPOS, &abd) && abd.uEdge <= ABE_BOTTOM)
            nEdge = static_cast<int>(abd.uEdge);
    }
    // Kept only while nothing was forgotten since the answer was read.
    const LONG nCount = nKept & ~(TASKBAR_COUNT_STEP - 1);
    ::InterlockedCompareExchange(&g_nTaskBarAnswer, nCount | TASKBAR_KNOWN | static_cast<LONG>(nEdge + 1), nKept);
    // If ForgetTaskBarState ran while the shell was being asked, the exchange above fails. The
    // caller still gets this answer, but the next call asks again.
    return nEdge;
}

// Drops the kept answer and moves the count on by one step, for example from 0x284 to 0x300. The
// new count also stops a query already under way from storing its result.
void CExtNcFrameImpl::ForgetTaskBarState()
{
    LONG nOld = 0;
    // Tried again until no other thread has changed the value between the read and the exchange;
    // otherwise that thread's count could be lost.
    do {
        nOld = ::InterlockedCompareExchange(&g_nTaskBarAnswer, 0, 0);
    } while (::InterlockedCompareExchange(&g_nTaskBarAnswer, (nOld & ~(TASKBAR_COUNT_STEP - 1)) + TASKBAR_COUNT_STEP,
                                          nOld) != nOld);
}

// Turns a client rectangle into the window rectangle around it. With borders of 4 and a caption of
// 22, { 0, 0, 200, 100 } becomes { -4, -26, 204, 104 }.
void CExtNcFrameImpl::CalcNcWindowRect(RECT& rc, UINT nAdjustType)
{
    HWND hWnd = GetNcFrameHwnd();
    // Without the skin, and in DWM caption mode, the system draws the frame, so its own arithmetic
    // applies. The window's menu is not counted, and for type 0 the client edge is left out.
    if (!IsNcSkinActive() || IsDwmCaptionMode()) {
        DWORD dwExStyle = hWnd != nullptr ? static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE)) : 0;
        if (nAdjustType == 0)
            dwExStyle &= ~DWORD(WS_EX_CLIENTEDGE);
        const DWORD dwStyle = hWnd != nullptr ? static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE)) : 0;
        ::AdjustWindowRectEx(&rc, dwStyle, FALSE, dwExStyle);
        return;
    }
    CExtPaintManager* pPM = GetNcFramePaintManager();
    RECT rcBorders, rcBordersCaption;
    pPM->NcFrame_GetBorderRects(rcBorders, rcBordersCaption, GetNcFrameWnd());
    rc.left -= rcBorders.left;
    rc.right += rcBorders.right;
    rc.bottom += rcBorders.bottom;
    // The caption height may depend on whether the frame is drawn active, so the current state is
    // passed.
    rc.top -= rcBorders.top + pPM->NcFrame_GetCaptionHeight(IsNcFrameActive(), GetNcFrameWnd());
}

// ---------------------------------------------------------------------------------------
// Caption buttons

const char* CExtNcFrameImpl::GetCaptionButtonTip(UINT nSC)
{
    if (::IsRectEmpty(&m_rcClose))
        RecalcNcFrameLayout();
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr)
        return nullptr;
    CString* pText = nullptr;
    UINT nMenuSC = nSC;
    const char* strDefault = "";
    switch (nSC) {
    // A button's meaning follows the window state: on a minimized window the minimize button
    // restores, and on a maximized one the maximize button does. Text and menu command are
    // switched together.
    case SC_MINIMIZE:
        if (::IsIconic(hWnd)) {
            pText = &m_strTipRestore;
            nMenuSC = SC_RESTORE;
            strDefault = "Restore";
        } else {
            pText = &m_strTipMinimize;
            strDefault = "Minimize";
        }
        break;
    case SC_MAXIMIZE:
    case SC_RESTORE:
        if (::IsZoomed(hWnd)) {
            pText = &m_strTipRestore;
            nMenuSC = SC_RESTORE;
            strDefault = "Restore";
        } else {
            pText = &m_strTipMaximize;
            nMenuSC = SC_MAXIMIZE;
            strDefault = "Maximize";
        }
        break;
    case SC_CLOSE:
        pText = &m_strTipClose;
        strDefault = "Close";
        break;
    case SC_CONTEXTHELP:
        pText = &m_strTipHelp;
        strDefault = "Help";
        break;
    default:
        return nullptr;
    }
    // The system menu's words are preferred because they are in the user's language. The text is
    // looked up once and kept, so later changes to the menu do not reach a tip that has been
    // shown.
    if (pText->IsEmpty()) {
        *pText = SystemMenuText(hWnd, nMenuSC);
        if (pText->IsEmpty())
            *pText = strDefault;
    }
    return static_cast<const char*>(*pText);
}

// Says whether a caption command can be carried out now, from the live style, the system menu and
// the size limits. Commands not listed count as enabled.
bool CExtNcFrameImpl::IsCaptionCommandEnabled(UINT nSC)
{
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr)
        return false;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    switch (nSC) {
    case SC_CLOSE: {
        HMENU hMenu = (dwStyle & WS_SYSMENU) != 0 ? ::GetSystemMenu(hWnd, FALSE) : nullptr;
        if (hMenu == nullptr)
            return false;
        // UINT(-1) means the menu has no such item. A program that removes or greys Close in its
        // system menu thereby disables the caption button too.
        const UINT nState = ::GetMenuState(hMenu, SC_CLOSE, MF_BYCOMMAND);
        if (nState == UINT(-1) || (nState & (MF_GRAYED | MF_DISABLED)) != 0)
            return false;
        return true;
    }
    case SC_MINIMIZE:
        return (dwStyle & WS_MINIMIZEBOX) != 0;
    case SC_MAXIMIZE:
    case SC_RESTORE: {
        // A minimized or maximized window can be restored whatever its maximize box says. Any
        // other state goes on to the test for maximizing.
        if (nSC == SC_RESTORE) {
            WINDOWPLACEMENT wp;
            if (GetNcFramePlacement(wp)
                && (wp.showCmd == 2 || wp.showCmd == 3 || wp.showCmd == 7 || wp.showCmd == 9))
                return true;
        }
        // A window in its normal state restores only as far as it could maximize: without
        // a maximize box neither command is offered (a caption double click then does
        // nothing).
        if ((dwStyle & WS_MAXIMIZEBOX) == 0)
            return false;
        // Works on a copy, so the corrections do not build up in m_mmiCache with each call.
        MINMAXINFO mmi = m_mmiCache;
        AdjustMinMaxInfo(mmi);
        // Maximizing needs room to grow in both directions. A window with the same minimum and
        // maximum width, say 400 and 400, gets false.
        return mmi.ptMinTrackSize.x < mmi.ptMaxTrackSize.x
            && mmi.ptMinTrackSize.y < mmi.ptMaxTrackSize.y;
    }
    default:
        return true;
    }
}

// Returns the state for painting: 0 when the button is absent or disabled, 1 normal, 2 under the
// mouse, 3 pressed.
int CExtNcFrameImpl::GetCaptionButtonState(UINT nSC)
{
    RECT rc;
    GetCaptionButtonRect(&rc, nSC);
    bool bEnabled;
    UINT nStateSC = nSC;
    if (nSC == SC_MAXIMIZE || nSC == SC_RESTORE) {
        // Maximize and restore are one button. It is enabled if either command is, and it is
        // always compared as SC_MAXIMIZE, the code HitTestCaptionButtons reports for it.
        bEnabled = IsCaptionCommandEnabled(SC_RESTORE) || IsCaptionCommandEnabled(SC_MAXIMIZE);
        nStateSC = SC_MAXIMIZE;
    } else {
        bEnabled = IsCaptionCommandEnabled(nSC);
    }
    if (::IsRectEmpty(&rc) || !bEnabled)
        return 0;
    if (m_nPressedSC != 0 && m_nPressedSC == nStateSC)
        return 3;
    // While any button is pressed no other one lights up, so dragging off a pressed button across
    // its neighbours leaves them in state 1.
    if (m_nPressedSC == 0 && m_nHoverSC != 0 && m_nHoverSC == nStateSC)
        return 2;
    return 1;
}

// Returns the command of the button under the cursor, or 0. It reads the present cursor position
// and not that of a message, so the answer can be newer than the message being handled.
UINT CExtNcFrameImpl::HitTestCaptionButtons()
{
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr)
        return 0;
    POINT pt;
    if (!::GetCursorPos(&pt))
        return 0;
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    // The button rectangles count from the window's corner: with the window at x = 100, a cursor
    // at 130 is tested as 30.
    pt.x -= rcWnd.left;
    pt.y -= rcWnd.top;
    if (::IsRectEmpty(&m_rcClose))
        RecalcNcFrameLayout();
    const struct { const RECT* pRect; UINT nSC; } buttons[] = {
        { &m_rcClose, SC_CLOSE }, { &m_rcMaximize, SC_MAXIMIZE },
        { &m_rcMinimize, SC_MINIMIZE }, { &m_rcHelp, SC_CONTEXTHELP },
    };
    for (const auto& b : buttons)
        if (::PtInRect(b.pRect, pt))
            return b.nSC;
    return 0;
}

// Shows the tip of one button, or hides the tip for 0, an unknown command or a missing window. The
// button's rectangle is moved to screen coordinates because ShowAt places a top-level window.
void CExtNcFrameImpl::ShowCaptionButtonTip(UINT nSC)
{
    HWND hWnd = GetNcFrameHwnd();
    const char* strTip = nSC != 0 ? GetCaptionButtonTip(nSC) : nullptr;
    if (hWnd == nullptr || strTip == nullptr || *strTip == '\0') {
        m_wndTip.Hide();
        return;
    }
    RECT rc;
    GetCaptionButtonRect(&rc, nSC);
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    ::OffsetRect(&rc, rcWnd.left, rcWnd.top);
    m_wndTip.ShowAt(hWnd, rc, strTip);
}

void CExtNcFrameImpl::HideCaptionButtonTip()
{
    m_wndTip.Hide();
}

// Marks the whole bridge window for repainting. With bUpdate it is painted before this returns;
// otherwise it waits for its next WM_PAINT.
void CExtNcFrameImpl::InvalidateBridgeWindow(bool bUpdate)
{
    if (m_pBridge == nullptr)
        return;
    HWND h = m_pBridge->NcFrameImplBridge_GetSafeHwnd();
    if (h == nullptr || !::IsWindow(h))
        return;
    ::InvalidateRect(h, nullptr, TRUE);
    if (bUpdate)
        ::UpdateWindow(h);
}

void CExtNcFrameImpl::InvalidateBridgeHotRect()
{
    // Left and right both at -1, as the constructor sets them, mean that no hot area has been
    // recorded.
    if (m_pBridge != nullptr && !(m_rcHotInBridge.left == -1 && m_rcHotInBridge.right == -1)) {
        HWND h = m_pBridge->NcFrameImplBridge_GetSafeHwnd();
        if (h != nullptr && ::IsWindow(h))
            ::InvalidateRect(h, &m_rcHotInBridge, TRUE);
    }
}

// ---------------------------------------------------------------------------------------
// Placement, refresh and cursor tracking

bool CExtNcFrameImpl::GetNcFramePlacement(WINDOWPLACEMENT& wp) const
{
    ::ZeroMemory(&wp, sizeof(wp));
    wp.length = sizeof(wp);
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr)
        return false;
    return ::GetWindowPlacement(hWnd, &wp) != FALSE;
}

// Applies a placement. Only a request to maximize a frame that uses custom maximizing, with
// composition off, takes the longer way below; everything else goes straight to the system.
bool CExtNcFrameImpl::SetNcFramePlacement(const WINDOWPLACEMENT& wpIn)
{
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr)
        return false;
    if (!(UsesCustomMaximize() && wpIn.showCmd == SW_MAXIMIZE
          && !g_PaintManagerHolder.m_DWM.IsCompositionEnabled()))
        return ::SetWindowPlacement(hWnd, &wpIn) != FALSE;
    m_nStateC |= NCSC_FIRST_NCACTIVATE;
    RECT rcWndNow;
    ::GetWindowRect(hWnd, &rcWndNow);
    RECT rcMonitor, rcWork;
    ExtNcFrameMonitorArea(rcWndNow, rcMonitor, rcWork);
    WINDOWPLACEMENT wp;
    const bool bRead = GetNcFramePlacement(wp);
    RECT rcNormal = wpIn.rcNormalPosition;
    if (bRead) {
        // First step of the custom maximize: the window is restored onto the work area, as an
        // ordinary window that happens to fill it. Its true restored position is remembered for
        // the last step.
        rcNormal = wp.rcNormalPosition;
        wp.showCmd = SW_RESTORE;
        wp.rcNormalPosition = rcWork;
        ::SetWindowRgn(hWnd, nullptr, FALSE);
        ::SetWindowPlacement(hWnd, &wp);
    }
    // Second step: the style alone says "maximized", so IsZoomed and the caption button follow,
    // while the window keeps the size just set.
    CWnd::ModifyStyle(hWnd, WS_BORDER, WS_MAXIMIZE, 0);
    if (bRead && GetNcFramePlacement(wp)) {
        ::SetWindowRgn(hWnd, nullptr, FALSE);
        // Last step: the remembered position is written back, otherwise restoring later would
        // return the window to the work area and not to its old place.
        wp.rcNormalPosition = rcNormal;
        ::SetWindowPlacement(hWnd, &wp);
    }
    // The region was taken off during the steps above, so it is built again for the new size
    // before the frame is redrawn.
    SetupNcRegion(nullptr);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    FlushPendingPaintMessages();
    if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) == 0)
        ::ShowWindow(hWnd, SW_SHOW);
    ::SetForegroundWindow(hWnd);
    ::SetActiveWindow(hWnd);
    return true;
}

// True when the frame itself must do the maximizing: the skin is active without composition, and
// either the state flag asks for it or the window is an MDI child.
bool CExtNcFrameImpl::UsesCustomMaximize() const
{
    return IsNcSkinActive() && !g_PaintManagerHolder.m_DWM.IsCompositionEnabled()
        && ((m_nStateA & NCSA_CUSTOM_MAXIMIZE) != 0 || IsMdiChild());
}

// SWP_FRAMECHANGED makes the system ask for the client area again through WM_NCCALCSIZE, with
// size, position and order unchanged. Returns false when locked, and the request is then dropped,
// not kept for later.
bool CExtNcFrameImpl::RefreshNcFrame()
{
    if (IsNcUpdateLocked())
        return false;
    HWND hWnd = GetNcFrameHwnd();
    if (hWnd == nullptr)
        return false;
    ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED
                       | SWP_NOOWNERZORDER);
    return true;
}

// Sends WM_SETCURSOR when the cursor or the hit value has changed. The point passed in is not
// used; the system is asked for the present position.
void CExtNcFrameImpl::TrackNcCursor(POINT, LPARAM lHitValue, bool bCheckWindowFromPoint)
{
    HWND hWnd = GetNcFrameHwnd();
    POINT pt;
    if (!IsNcSkinActive() || g_PaintManagerHolder.m_DWM.IsCompositionEnabled()
        || !::GetCursorPos(&pt)) {
        ResetCursorTracking();
        return;
    }
    if (!bCheckWindowFromPoint || ::WindowFromPoint(pt) == hWnd) {
        // Repeated calls with nothing new stop here. The values are stored before the message is
        // sent, so a nested call from its handler does not send it again.
        if (pt.x != m_ptLastCursor.x || pt.y != m_ptLastCursor.y || lHitValue != m_lLastHitValue) {
            m_ptLastCursor = pt;
            m_lLastHitValue = lHitValue;
            ::SendMessageA(hWnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hWnd), lHitValue);
        }
        return;
    }
    ResetCursorTracking();
}

// ---------------------------------------------------------------------------------------
// Subclassing and final clean-up

void CExtNcFrameImpl::NcFramePreSubclass()
{
    // Prepares the frame state when a window is about to be taken over. The options are settled
    // first, since IsNcSkinActive and the refresh below read them.
    HWND hWnd = GetNcFrameHwnd();
    m_nStateC &= BYTE(~NCSC_DESTROYING);
    ::ZeroMemory(&m_mmiCache, sizeof(m_mmiCache));
    if (hWnd == nullptr)
        return;
    // The styles are kept from before the skin changes them. SetupNcRegion and ReapplyNcSkin rely
    // on these copies to know which border and caption bits the window really had.
    m_dwSavedStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    m_dwSavedExStyle = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_EXSTYLE));
    // A child window has no frame drawn by the desktop compositor, so that mode is switched off
    // for it.
    if ((m_dwSavedStyle & WS_CHILD) != 0)
        m_nOptions &= BYTE(~NCOPT_DWM_CAPTION);
    // In DWM caption mode the system sizes and moves the window, so the frame's own loops must not
    // compete with it.
    if ((m_nOptions & NCOPT_DWM_CAPTION) != 0)
        m_nOptions &= BYTE(~(NCOPT_OWN_SIZING | NCOPT_OWN_MOVING));
    const bool bSkin = IsNcSkinActive();
    if (bSkin)
        m_nStateA |= NCSA_SKIN_WAS_ACTIVE;
    else
        m_nStateA &= BYTE(~NCSA_SKIN_WAS_ACTIVE);
    if ((m_dwSavedStyle & WS_CAPTION) != 0 && bSkin)
        InvalidateNcRegion();
    ClearHitCache();
    RefreshNcFrame();
    HWND hWndClient = nullptr;
    // The skin draws the outer frame of an MDI window, so its client window loses the border and
    // the heavier edges and keeps a plain client edge.
    if (IsMdiFrame(&hWndClient)) {
        CWnd::ModifyStyle(hWndClient, WS_BORDER, 0, 0);
        CWnd::ModifyStyleEx(hWndClient, WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME, WS_EX_CLIENTEDGE, 0);
    }
    m_nOptions &= BYTE(~(NCOPT_SIZING_LOOP | NCOPT_MOVING_LOOP));
}

// Brings the object back to an unattached state once the window is gone, so it can be attached
// again. The bridge is only forgotten, not deleted.
void CExtNcFrameImpl::NcFramePostNcDestroy()
{
    ::ZeroMemory(&m_mmiCache, sizeof(m_mmiCache));
    m_pBridge = nullptr;
    InvalidateNcRegion();
    ResetCursorTracking();
    m_icon.Empty();
    m_nStateC &= BYTE(~NCSC_FIRST_NCACTIVATE);
    m_nOptions &= BYTE(~(NCOPT_SIZING_LOOP | NCOPT_MOVING_LOOP));
}

// ---------------------------------------------------------------------------------------
// Painting

void CExtNcFrameImpl::PaintSkinnedFrame(CDC& dc, bool bClipDone)
{
    // Draws the whole non-client area through the paint manager, with the bridge adding or
    // replacing parts. bClipDone says the caller has already limited the device context, so the
    // client area is not excluded again here.
    HWND hWnd = GetNcFrameHwnd();
    CExtPaintManager* pPM = GetNcFramePaintManager();
    if (hWnd == nullptr || pPM == nullptr || dc.GetSafeHdc() == nullptr)
        return;
    CWnd* pWnd = GetNcFrameWnd();
    RECT rcBorders, rcBordersCaption;
    pPM->NcFrame_GetBorderRects(rcBorders, rcBordersCaption, pWnd);
    const bool bActive = IsNcFrameActive();
    const bool bBridgeCaption = m_pBridge != nullptr
                             && m_pBridge->NcFrameImplBridge_IsExtendedToCaption();
    // A bridge that reaches into the caption makes the top part as high as the border with
    // caption, which sets the height of the strip repainted below.
    if (bBridgeCaption)
        rcBorders.top = rcBordersCaption.top;

    // Both rectangles end up relative to the window's corner, as a window device context expects.
    // A window at 100, 50 whose client area starts at 104, 80 on the screen gives a client corner
    // of 4, 30.
    RECT rcWnd, rcClient;
    ::GetWindowRect(hWnd, &rcWnd);
    ::GetClientRect(hWnd, &rcClient);
    ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rcClient.left));
    ::ClientToScreen(hWnd, reinterpret_cast<POINT*>(&rcClient.right));
    ::OffsetRect(&rcClient, -rcWnd.left, -rcWnd.top);
    ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
    // On a mirrored window the coordinates would run from the right and the picture would be
    // flipped. The old layout is put back at the end.
    const DWORD dwOldLayout = ::SetLayout(dc.GetSafeHdc(), 0);
    if (!bClipDone) {
        ::ExcludeClipRect(dc.GetSafeHdc(), rcClient.left, rcClient.top, rcClient.right,
                          rcClient.bottom);
        if (bBridgeCaption) {
            HWND hBridge = m_pBridge->NcFrameImplBridge_GetSafeHwnd();
            // The bridge window covers part of the caption, so its strip is painted at once;
            // otherwise the new caption and the old strip would be seen side by side for a moment.
            if (hBridge != nullptr && ::IsWindow(hBridge)) {
                RECT rcInv = { 0, 0, rcClient.right - rcClient.left, rcBorders.top };
                ::InvalidateRect(hBridge, &rcInv, TRUE);
                ::UpdateWindow(hBridge);
            }
        }
    }
    {
        // The frame is drawn into memory and copied in one go to avoid flicker. The inner block
        // ends the memory context while the layout set above still applies.
        CExtMemoryDC dcMem(&dc, &rcWnd, CExtMemoryDC::MDCOPT_TO_MEMORY
                                            | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
        // If no memory bitmap can be had, drawing goes straight to the window: it may flicker but
        // is complete.
        CDC& dcPaint = dcMem.GetSafeHdc() != nullptr ? static_cast<CDC&>(dcMem) : dc;
        // The client area never reaches the screen from here: the skin's parts under it
        // are not drawn at all.
        if (!bClipDone && dcMem.GetSafeHdc() != nullptr)
            ::ExcludeClipRect(dcMem.GetSafeHdc(), rcClient.left, rcClient.top, rcClient.right,
                              rcClient.bottom);
        // Must come before the button states, which depend on whether each button's rectangle is
        // empty.
        RecalcNcFrameLayout();
        const bool bEnabled = ::IsWindowEnabled(hWnd) != FALSE;
        const bool bZoomed = ::IsZoomed(hWnd) != FALSE;
        const int nHelp = GetCaptionButtonState(SC_CONTEXTHELP);
        const int nMin = GetCaptionButtonState(SC_MINIMIZE);
        const int nMax = GetCaptionButtonState(SC_MAXIMIZE);
        const int nClose = GetCaptionButtonState(SC_CLOSE);
        CExtCmdIcon* pIcon = NcFrameCaptionIcon();
        char buf[512] = "";
        ::GetWindowTextA(hWnd, buf, sizeof(buf));
        UINT nDrawTextFlags = DT_VCENTER | DT_SINGLELINE;
        // Copies, so that the bridge can move the icon or text for this one painting without
        // changing the stored layout.
        RECT rcIcon = m_rcIcon, rcText = m_rcText;
        bool bDrawIcon = true, bDrawText = true;
        if (m_pBridge != nullptr) {
            bDrawIcon = m_pBridge->NcFrameImplBridge_OnQueryDrawIcon(rcIcon);
            bDrawText = m_pBridge->NcFrameImplBridge_OnQueryDrawCaptionText(rcText, nDrawTextFlags);
        }
        pPM->NcFrame_Paint(dcPaint, bDrawIcon ? pIcon : nullptr, bDrawText ? buf : "",
                           nDrawTextFlags, rcWnd, rcClient, rcIcon, rcText, m_rcHelp,
                           m_rcMinimize, m_rcMaximize, m_rcClose, bActive, bEnabled, bZoomed,
                           nHelp, nMin, nMax, nClose, pWnd);
        if (m_pBridge != nullptr) {
            if (!bClipDone)
                m_pBridge->NcFrameImplBridge_OnOverPaint(dcPaint, rcWnd, rcClient);
            // A bridge that declines the standard text gets the title here and draws it itself, on
            // top of the finished frame. It receives the stored rectangle, not the copy it may
            // have altered.
            if (!bDrawText)
                m_pBridge->NcFrameImplBridge_OnDrawCaptionText(dcPaint, buf, m_rcText);
        }
    }
    ::SetLayout(dc.GetSafeHdc(), dwOldLayout);
}

// ---------------------------------------------------------------------------------------
// The bridge and re-skinning

HWND CExtNcFrameImpl::CExtPmBridgeNC::GetBridgeHwnd()
{
    return m_pFrame != nullptr ? m_pFrame->GetNcFrameHwnd() : nullptr;
}

// Called when the program's skin changes. The frame is told before and after the change, with
// false and then true, even when it ignores the change itself.
void CExtNcFrameImpl::CExtPmBridgeNC::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    if (m_pFrame == nullptr)
        return;
    m_pFrame->OnNcPaintManagerChanged(pChanged, false);
    if ((m_pFrame->m_nStateA & NCSA_IGNORE_PM_CHANGES) == 0) {
        HWND hWnd = GetBridgeHwnd();
        // While the new paint manager is still being installed the window is only sent a posted
        // message, so that the work is done later from the message loop. Otherwise the frame is
        // re-skinned at once.
        if (g_PaintManagerHolder.IsInstalling()) {
            if (hWnd != nullptr && ::IsWindow(hWnd))
                ::PostMessageA(hWnd, g_PaintManagerHolder.m_nMsgPaintManagerChanged, 0, 0);
        } else {
            ReapplyNcSkin();
        }
        CExtPmBridgeImpl::OnPaintManagerChanged(pChanged);
    }
    if (m_pFrame != nullptr)
        m_pFrame->OnNcPaintManagerChanged(pChanged, true);
}

void CExtNcFrameImpl::CExtPmBridgeNC::OnSysColorChange(CExtPaintManager*, CWnd*) {}

void CExtNcFrameImpl::CExtPmBridgeNC::OnSettingChange(CExtPaintManager*, CWnd*, UINT, LPCTSTR) {}

void CExtNcFrameImpl::CExtPmBridgeNC::OnDisplayChange(CExtPaintManager*, CWnd*, INT, CPoint)
{
    HWND hWnd = GetBridgeHwnd();
    if (m_pFrame == nullptr || hWnd == nullptr || !::IsWindow(hWnd)
        || (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
        return;
    // A screen saver may change the display mode for itself, and re-skinning behind it would be
    // wasted. On older systems an unreadable cursor position stops the work in the same way.
    if (g_PaintManagerHolder.IsWin2000OrLater()) {
        BOOL bRunning = FALSE;
        if (::SystemParametersInfoA(SPI_GETSCREENSAVERRUNNING, 0, &bRunning, 0) && bRunning)
            return;
    } else {
        POINT pt;
        if (!::GetCursorPos(&pt))
            return;
    }
    ReapplyNcSkin();
}

void CExtNcFrameImpl::CExtPmBridgeNC::OnThemeChanged(CExtPaintManager*, CWnd*, WPARAM, LPARAM)
{
    ReapplyNcSkin();
}

void CExtNcFrameImpl::CExtPmBridgeNC::ReapplyNcSkin()
{
    // Re-skins a living window: it covers the window, brings the saved style bits back, decides
    // anew whether the skin applies, refreshes the frame, restores the placement, and uncovers it.
    // The steps send many messages, so the window's existence is checked again along the way.
    CExtNcFrameImpl* pFrame = m_pFrame;
    if (pFrame == nullptr || (pFrame->m_nStateB & NCSB_RESKINNING) != 0
        || (pFrame->m_nOptions & NCOPT_SKIN) == 0)
        return;
    pFrame->m_nStateC |= NCSC_CREATED;
    HWND hWnd = pFrame->GetNcFrameHwnd();
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    // The first flag keeps a nested call from starting over; the second makes SetupNcRegion return
    // early in the middle of the change. Each way out from here on has to clear both.
    pFrame->m_nStateB |= NCSB_RESKINNING | NCSB_REGION_SUSPENDED;
    // Read before anything is touched, because the steps below move and resize the window.
    WINDOWPLACEMENT wp;
    pFrame->GetNcFramePlacement(wp);
    const DWORD dwStyleNow = static_cast<DWORD>(::GetWindowLongA(hWnd, GWL_STYLE));
    const bool bVisibleTop = (dwStyleNow & (WS_VISIBLE | WS_CHILD)) == WS_VISIBLE;
    HWND hWndCover = nullptr;
    // The cover is a disabled popup of the window's size that hides the intermediate states. It is
    // owned by the window, so it stays above it and dies with it.
    auto putCover = [&](bool bWider) {
        RECT rc;
        ::GetWindowRect(hWnd, &rc);
        if (bWider)
            rc.right += 1;
        hWndCover = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_DISABLED | WS_VISIBLE,
                                      rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                                      hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    };
    // Used on the early exits, when the window was destroyed by a handler: it clears the flags and
    // removes the cover if that still exists.
    auto finish = [&]() {
        pFrame->m_nStateB &= BYTE(~(NCSB_RESKINNING | NCSB_REGION_SUSPENDED));
        if (hWndCover != nullptr && ::IsWindow(hWndCover))
            ::DestroyWindow(hWndCover);
    };
    bool bSkinned = false;
    bool bJumped = false;
    if (pFrame->UsesCustomMaximize()) {
        if (bVisibleTop)
            putCover(wp.showCmd == 1 && g_PaintManagerHolder.IsWinXPOrLater());
        NcFrameUpdateLock lock(pFrame);
        ::SetWindowRgn(hWnd, nullptr, FALSE);
        // The border and caption bits go back to the saved ones, so the skin decision below starts
        // from the window's own style and not from what the last skin left.
        CWnd::ModifyStyle(hWnd, WS_BORDER | WS_CAPTION,
                          pFrame->m_dwSavedStyle & (WS_BORDER | WS_CAPTION), 0);
        if (!::IsWindow(hWnd)) {
            finish();
            return;
        }
        bSkinned = pFrame->IsNcSkinActive();
        if (bSkinned && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_BORDER) != 0
            && !pFrame->IsDwmCaptionMode())
            CWnd::ModifyStyle(hWnd, WS_BORDER, 0, 0);
        pFrame->InvalidateNcRegion();
        // Released by hand before the end of the block, because RefreshNcFrame does nothing while
        // the frame is locked.
        lock.Release();
        if (bSkinned) {
            pFrame->SetupNcRegion(nullptr);
            ::RedrawWindow(hWnd, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
            bJumped = true;
        } else {
            pFrame->RefreshNcFrame();
        }
    } else {
        // A hidden window reports a normal show command. Zero (hide) keeps it hidden when the
        // placement is applied again below.
        if ((dwStyleNow & WS_VISIBLE) == 0)
            wp.showCmd = 0;
        CWnd::ModifyStyle(hWnd, 0, pFrame->m_dwSavedStyle & WS_CAPTION, 0);
        // The active look is worked out from the focus: the window must be enabled and hold the
        // focus itself or in a child.
        pFrame->m_nStateA &= BYTE(~NCSA_DRAWN_ACTIVE);
        HWND hFocus = ::GetFocus();
        if (::IsWindowEnabled(hWnd) && hFocus != nullptr
            && (hFocus == hWnd || ::IsChild(hWnd, hFocus)))
            pFrame->m_nStateA |= NCSA_DRAWN_ACTIVE;
        if (((pFrame->m_dwSavedStyle & (WS_VISIBLE | WS_CHILD)) == WS_VISIBLE
             && (pFrame->m_nStateA & NCSA_IGNORE_PM_CHANGES) == 0)
            || pFrame->IsMdiChild())
            putCover(wp.showCmd == 1 && g_PaintManagerHolder.IsWinXPOrLater());
        {
            NcFrameUpdateLock lock(pFrame);
            pFrame->m_nStateB |= NCSB_SETTING_REGION;
            // Only a region that an earlier skin may have set is taken off. A window that was not
            // skinned keeps the region its program gave it.
            if ((pFrame->m_nStateA & NCSA_SKIN_WAS_ACTIVE) != 0)
                ::SetWindowRgn(hWnd, nullptr, FALSE);
            pFrame->m_nStateB &= BYTE(~NCSB_SETTING_REGION);
            if (!::IsWindow(hWnd)) {
                finish();
                return;
            }
        }
        pFrame->SetupNcRegion(nullptr);
        // The child is made one pixel narrower and then set back, since moving it to its present
        // size would not count as a size change. MoveWindow takes parent coordinates for a child,
        // hence the mapping.
        if (pFrame->IsMdiChild() && g_PaintManagerHolder.m_UxTheme.IsAppThemed()) {
            RECT rc;
            ::GetWindowRect(hWnd, &rc);
            HWND hParent = ::GetParent(hWnd);
            ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rc), 2);
            ::MoveWindow(hWnd, rc.left + 1, rc.top, rc.right - rc.left - 1, rc.bottom - rc.top, FALSE);
            ::MoveWindow(hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, FALSE);
        }
        pFrame->RefreshNcFrame();
        pFrame->NcFrameRecalcLayout();
        // Asked only now, since the refresh and layout calls above run handlers that can change
        // the answer.
        bSkinned = pFrame->IsNcSkinActive();
        if (bSkinned) {
            pFrame->SetupNcRegion(nullptr);
            ::RedrawWindow(hWnd, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
            bJumped = true;
        } else {
            pFrame->RefreshNcFrame();
        }
    }
    // For an unskinned, visible window in its normal state: one pixel wider and back again makes
    // the system recompute the frame, as above for the MDI child.
    if (!bJumped && bVisibleTop && wp.showCmd == 1 && g_PaintManagerHolder.IsWinXPOrLater()) {
        const RECT& rc = wp.rcNormalPosition;
        ::MoveWindow(hWnd, rc.left, rc.top, rc.right - rc.left + 1, rc.bottom - rc.top, FALSE);
        ::MoveWindow(hWnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, FALSE);
    }
    if (bSkinned)
        ::SetWindowPlacement(hWnd, &wp);
    // Handles waiting position and size messages before the cover goes, so the layout under it is
    // settled. One message can cause others, so the ranges are searched again until a whole pass
    // finds nothing.
    for (bool bFound = true; bFound;) {
        bFound = false;
        MSG msg;
        const UINT ranges[][2] = { { WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED },
                                   { WM_NCCALCSIZE, WM_NCCALCSIZE },
                                   { WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED },
                                   { WM_SIZE, WM_SIZE } };
        for (const auto& r : ranges)
            while (::PeekMessageA(&msg, nullptr, r[0], r[1], PM_REMOVE)) {
                ::DispatchMessageA(&msg);
                bFound = true;
            }
    }
    // The cover goes before the pending paint messages are handled, so the uncovered area is
    // repainted at once.
    if (hWndCover != nullptr && ::IsWindow(hWndCover))
        ::DestroyWindow(hWndCover);
    hWndCover = nullptr;
    FlushPendingPaintMessages();
    // The window may have been destroyed by the messages just dispatched, so it is checked before
    // it is used again.
    if (::IsWindow(hWnd) && !pFrame->UsesCustomMaximize()
        && !g_PaintManagerHolder.m_DWM.IsCompositionEnabled()) {
        if (::IsZoomed(hWnd))
            pFrame->RemaximizeOnMonitor(wp);
        // SetupNcRegion returns at once while this flag is up, so it has to go before the call and
        // not with the other flag below.
        pFrame->m_nStateB &= BYTE(~NCSB_REGION_SUSPENDED);
        pFrame->SetupNcRegion(nullptr);
    }
    pFrame->m_nStateB &= BYTE(~(NCSB_RESKINNING | NCSB_REGION_SUSPENDED));
    // Remembered for the next change of skin, which uses it to decide whether there is a region to
    // remove.
    if (pFrame->IsNcSkinActive())
        pFrame->m_nStateA |= NCSA_SKIN_WAS_ACTIVE;
    else
        pFrame->m_nStateA &= BYTE(~NCSA_SKIN_WAS_ACTIVE);
}

// Maximizes the window afresh on the monitor it is on, because the new skin's borders can differ
// from the old ones. It applies two placements: one with the enlarged target, then the one that
// was read, so the restored position is not lost.
void CExtNcFrameImpl::RemaximizeOnMonitor(const WINDOWPLACEMENT& wpRead)
{
    HWND hWnd = GetNcFrameHwnd();
    RECT rcWnd;
    ::GetWindowRect(hWnd, &rcWnd);
    RECT rcMonitor, rcWork;
    ExtNcFrameMonitorArea(rcWnd, rcMonitor, rcWork);
    ::SendMessageA(hWnd, WM_SETREDRAW, FALSE, 0);
    // The structure starts with the monitor's work area and the system's minimum sizes, and the
    // window then corrects it in its own handler, as it would during a normal maximize.
    MINMAXINFO mmi;
    ::ZeroMemory(&mmi, sizeof(mmi));
    mmi.ptMaxSize.x = rcWork.right - rcWork.left;
    mmi.ptMaxSize.y = rcWork.bottom - rcWork.top;
    mmi.ptMaxPosition.x = rcWork.left;
    mmi.ptMaxPosition.y = rcWork.top;
    mmi.ptMinTrackSize.x = ::GetSystemMetrics(SM_CXMINTRACK);
    mmi.ptMinTrackSize.y = ::GetSystemMetrics(SM_CYMINTRACK);
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    ::SendMessageA(hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // The larger of work area and tracking limit is taken in each direction. A work area of 1920 x
    // 1040 and a limit of 1920 x 1080 give 1920 x 1080.
    RECT rcTarget = { rcWnd.left, rcWnd.top,
                      rcWnd.left + std::max<LONG>(rcWork.right - rcWork.left, mmi.ptMaxTrackSize.x),
                      rcWnd.top + std::max<LONG>(rcWork.bottom - rcWork.top, mmi.ptMaxTrackSize.y) };
    CExtPaintManager* pPM = GetNcFramePaintManager();
    if (IsNcSkinActive() && pPM != nullptr) {
        RECT rcBorders, rcBordersCaption;
        pPM->NcFrame_GetBorderRects(rcBorders, rcBordersCaption, GetNcFrameWnd());
        // The target grows by the borders, so these fall outside the area: with borders of 4 on
        // each side, 1920 x 1080 becomes 1928 x 1088. Without a skin the system's frame widths are
        // used.
        rcTarget.left -= rcBorders.left;
        rcTarget.top -= rcBorders.top;
        rcTarget.right += rcBorders.right;
        rcTarget.bottom += rcBorders.bottom;
    } else {
        ::InflateRect(&rcTarget, ::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME));
    }
    // Applied with redrawing switched off, so this passing placement is not painted. Its normal
    // position is the target itself.
    WINDOWPLACEMENT wp = wpRead;
    wp.showCmd = SW_MAXIMIZE;
    wp.ptMaxPosition.x = rcTarget.left;
    wp.ptMaxPosition.y = rcTarget.top;
    wp.rcNormalPosition = rcTarget;
    ::SetWindowPlacement(hWnd, &wp);
    ::SendMessageA(hWnd, WM_SETREDRAW, TRUE, 0);
    // The original normal position returns here, with redrawing on again, so a later restore
    // brings the window back to where the user had it.
    wp = wpRead;
    wp.showCmd = SW_MAXIMIZE;
    ::SetWindowPlacement(hWnd, &wp);
}
