// The popup-menu site and its hooks, opening a menu tree level by level, measuring and
// placing a level inside the monitor's work area, painting it through the paint manager,
// keyboard and mouse input, and closing the tree with or without a command.
#include "CExtPopupMenuWnd.h"
#include "ExtPopupMenuCustomize.h"
#include "CExtPopupMenuTipWnd.h"

#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"
#include "ExtStartup.h"
#include "ExtToolkitEntries.h"
#include "ExtWndClass.h"
#include "ExtMenuAreaOwner.h"
#include "ExtMenuBarButtonLink.h"

#include <framework/frame.h>

#include <algorithm>

// Runs an open popup-menu tree from the first show until its last window is gone. The site keeps
// the top level, the level with the input and the animating level, and its two thread hooks turn
// keys and mouse messages into calls on the level with the input. Opening goes through
// TrackPopupMenu, TrackLevel, CalcWindowSize, CalcTrackPoint and CalcWindowRect to the window;
// sub-menus enter at TrackLevel from OpenSubMenu. Closing ends in the site's Reset or, for a
// fading tree, in OnFadeOutTimer. Many steps send messages that can destroy the level, so handles
// are saved first and tested before members are used again.
bool CExtPopupMenuWnd::g_bHighlightRarelyUsedItems = true;

namespace {

// Reads the screen under the two strips of a painted shadow of n pixels beside a rectangle of
// the window's client area (right strip n x (h + n), bottom strip (w + n) x n) into the
// shadow's saved strips, replacing what it held.
void SaveScreenUnderShadow(CExtWndShadow& shadow, HWND hWnd, const RECT& rc, int n)
{
    // For a 200 x 100 rectangle and n = 4 the right strip is 4 x 104 and the bottom strip 204 x 4.
    // Both take in the 4 x 4 corner below the rectangle's right edge.
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    if (n <= 0 || w <= 0 || h <= 0)
        return;
    // The screen's device context works in screen coordinates, so the client origin is added to
    // the rectangle in both copies.
    POINT org = {0, 0};
    ::ClientToScreen(hWnd, &org);
    HDC hScreen = ::GetDC(nullptr);
    if (hScreen == nullptr)
        return;
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hRight = ::CreateCompatibleBitmap(hScreen, n, h + n);
    HBITMAP hBottom = ::CreateCompatibleBitmap(hScreen, w + n, n);
    if (hMem != nullptr && hRight != nullptr && hBottom != nullptr) {
        // A bitmap cannot be in two device contexts at once, and one that is still selected cannot
        // be deleted. The old object is therefore selected back before the strips are handed over.
        HGDIOBJ hOld = ::SelectObject(hMem, hRight);
        ::BitBlt(hMem, 0, 0, n, h + n, hScreen, org.x + rc.right, org.y + rc.top, SRCCOPY);
        ::SelectObject(hMem, hBottom);
        ::BitBlt(hMem, 0, 0, w + n, n, hScreen, org.x + rc.left, org.y + rc.bottom, SRCCOPY);
        ::SelectObject(hMem, hOld);
        // The earlier strips are deleted only after both new ones have been filled, so a failed
        // allocation leaves the shadow with the picture it had.
        for (HBITMAP* p : {&shadow.m_hbmSavedRight, &shadow.m_hbmSavedBottom})
            if (*p != nullptr)
                ::DeleteObject(*p);
        shadow.m_hbmSavedRight = hRight;
        shadow.m_hbmSavedBottom = hBottom;
        // The shadow owns the two bitmaps now. Clearing the locals keeps the clean-up below for
        // the case where one of the objects could not be made.
        hRight = hBottom = nullptr;
    }
    if (hRight != nullptr)
        ::DeleteObject(hRight);
    if (hBottom != nullptr)
        ::DeleteObject(hBottom);
    if (hMem != nullptr)
        ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
}

const char* const g_strMenuClassName = "ZidiZAZ-PopupMenu";
// Replays the keys typed while the level animated.
const UINT WM_EXT_FLUSH_KEYS = WM_USER + 0x1A1;
// Opens the sub-menu of the item in wParam (bSelectFirst in lParam) after the current input.
const UINT WM_EXT_OPEN_SUBMENU = WM_USER + 0x1A2;
// Hovers what lies under the cursor once the show animation has ended.
const UINT WM_EXT_REPLAY_CURSOR = WM_USER + 0x1A3;

// TrackLevel calls this before it creates a level's window and gives up when it fails. The style
// CS_DBLCLKS is what makes the system send double-click messages to the window, and the brush is a
// system colour index plus one, as the window class expects.
bool RegisterMenuClass()
{
    return ExtRegisterWndClass(g_strMenuClassName, CS_VREDRAW | CS_HREDRAW | CS_SAVEBITS | CS_GLOBALCLASS | CS_DBLCLKS,
                               nullptr, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
}

// The result can be null. The callers here test it and fall back to a stock font, plain two-pixel
// margins or a plain menu-coloured fill, or leave the painting out.
CExtPaintManager* CurrentPaintManager() { return g_PaintManagerHolder.GetCurrentPaintManager(); }

// The function is looked up at run time. Without it a level starts opaque, closes without fading
// and gets no layered style.
bool LayeredWindowsUsable()
{
    return g_PaintManagerHolder.m_pfnSetLayeredWindowAttributes != nullptr;
}

// Does nothing when the function or the window is missing, so callers need no test of their own.
// The colour key argument has no effect because only LWA_ALPHA is given. 0 is fully transparent
// and 255 opaque.
void SetWindowAlpha(HWND hWnd, BYTE nAlpha)
{
    typedef BOOL(WINAPI * PFN)(HWND, COLORREF, BYTE, DWORD);
    PFN pfn = reinterpret_cast<PFN>(g_PaintManagerHolder.m_pfnSetLayeredWindowAttributes);
    if (pfn != nullptr && hWnd != nullptr)
        pfn(hWnd, 0, nAlpha, LWA_ALPHA);
}

// Brings the thread's windows up to date at once, without running other posted messages. WM_PAINT
// comes back for as long as a window has an invalid part, so the loop ends when the windows have
// validated themselves in their paint handlers.
void TrackingFlushPaintMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE))
        ::DispatchMessageA(&msg);
}

// Runs the thread's pending messages; false when the program was asked to quit.
bool PumpPendingMessages()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The quit message has been taken from the queue here, so it is posted again with its exit
        // code for the program's main loop to see.
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

// The tool bars lay out again and end their menu tracking (while a bar tracks its menus, or
// with bAlways in any case) once a menu tree has closed.
void LetBarsKnowTheTreeClosed(bool bAlways)
{
    if (CExtPopupMenuWnd::g_pfnMenuTreeClosed != nullptr)
        CExtPopupMenuWnd::g_pfnMenuTreeClosed(bAlways);
}

} // namespace

// ---- the site ----------------------------------------------------------------------------

CExtPopupMenuSite CExtPopupMenuSite::g_DefPopupMenuSite FW_REGISTRATION_ATTR;

CExtPopupMenuSite::CExtPopupMenuSite()
    : m_nState(0), m_pTopMenu(nullptr), m_pInputMenu(nullptr), m_pAnimatingMenu(nullptr)
    , m_hHookMouse(nullptr), m_hHookKeyboard(nullptr), m_pResult(nullptr), m_dwLastKeyTime(0)
{
    // The list of live tips outlives the site, whose shared tip leaves it last.
    (void)CExtPopupMenuTipWnd::AllTips();
}

// The open tree ends first, then the roots that are still fading, and the shared tip window last.
CExtPopupMenuSite::~CExtPopupMenuSite()
{
    Reset();
    // Menus still fading out end without fading.
    std::vector<CExtPopupMenuWnd*> closing;
    // The menus are copied to a plain list and the map is emptied before the deletes, so that no
    // delete runs while the map is being walked.
    for (auto& e : m_mapClosing)
        closing.push_back(e.first);
    m_mapClosing.clear();
    for (CExtPopupMenuWnd* p : closing) {
        // This flag on a root makes IsFadeOutClose false for its whole tree, so the windows go at
        // once and no new fade starts.
        p->m_dwTrackFlags |= 0x01000000;
        delete p;
    }
    delete m_pTipWnd;
    m_pTipWnd = nullptr;
}

// The tip window is made at the first request and kept for later ones. The site owns it and
// deletes it in its destructor.
CExtPopupMenuTipWnd& CExtPopupMenuSite::GetTipWnd()
{
    if (m_pTipWnd == nullptr)
        m_pTipWnd = new CExtPopupMenuTipWnd;
    return *m_pTipWnd;
}

bool IsPopupMenuActive() { return !CExtPopupMenuSite::g_DefPopupMenuSite.IsEmpty(); }

void CExtPopupMenuSite::CloseActiveMenu()
{
    CExtPopupMenuSite& site = g_DefPopupMenuSite;
    // A menu being torn off stays until its drag has ended.
    if (site.IsEmpty() || site.IsShutdownMode() || CExtPopupMenuWnd::TEAROFFNOTIFICATON::GetActive() != nullptr)
        return;
    site.Reset();
}

// Setting the menu that is on top already changes nothing, so its queued keys and hooks stay.
// Another menu ends the old tree first, then the input level, the animating level and the key
// queue start empty. The hooks are installed with a menu and removed with null, so they run while
// a tree is open.
void CExtPopupMenuSite::SetTopMenu(CExtPopupMenuWnd* pMenu)
{
    if (!IsEmpty()) {
        if (m_pTopMenu == pMenu)
            return;
        Reset();
    }
    m_pTopMenu = pMenu;
    m_pInputMenu = nullptr;
    m_pAnimatingMenu = nullptr;
    m_queuedKeys.clear();
    InstallHooks(pMenu != nullptr);
}

void CExtPopupMenuSite::SetAnimatingMenu(CExtPopupMenuWnd* pMenu)
{
    if (IsEmpty())
        return;
    // Only the change from an animating level to none counts as the end. Going from one level
    // straight to another leaves the keys in the queue.
    const bool bEnded = m_pAnimatingMenu != nullptr && pMenu == nullptr;
    m_pAnimatingMenu = pMenu;
    // Keys typed while the level animated are replayed once its input is open again; the
    // replay runs from the message queue, not inside the animation's own timer.
    if (bEnded && !m_queuedKeys.empty()) {
        // Either window will do as the target, because the handler just calls FlushQueuedKeys on
        // the site, which finds the right level by itself.
        CExtPopupMenuWnd* pInput = GetInputMenu();
        HWND hWnd = pInput != nullptr ? pInput->GetSafeHwnd() : nullptr;
        if (hWnd == nullptr && m_pTopMenu != nullptr)
            hWnd = m_pTopMenu->GetSafeHwnd();
        if (hWnd != nullptr)
            ::PostMessageA(hWnd, WM_EXT_FLUSH_KEYS, 0, 0);
    }
}

void CExtPopupMenuSite::FlushQueuedKeys()
{
    // The conditions are tested again after each key: a key can close the tree or open a level
    // that animates, and the keys behind it must then stay in the queue or be dropped with it.
    while (!IsEmpty() && !IsShutdownMode() && GetAnimatingMenu() == nullptr && !m_queuedKeys.empty()) {
        // The key is copied and taken off the queue before it is passed on, because handling it
        // can reset the site, which clears the queue.
        const std::pair<UINT, LPARAM> key = m_queuedKeys.front();
        m_queuedKeys.pop_front();
        PassKeyToMenu(key.first, key.second);
    }
}

void CExtPopupMenuSite::SetInputMenu(CExtPopupMenuWnd* pMenu)
{
    if (IsEmpty())
        return;
    CExtPopupMenuWnd* pOld = m_pInputMenu;
    m_pInputMenu = pMenu;
    // The former input level may have been deleted in the meantime. Its pointer is looked up in
    // the list of live menus before it is used to hide its key tips.
    const auto& live = CExtPopupMenuWnd::AllMenus();
    if (pOld != nullptr && pOld != pMenu && std::find(live.begin(), live.end(), pOld) != live.end())
        pOld->ShowKeyTips(false);
    // A level in key-tip mode shows its tips when the input reaches it, unless they are on the
    // screen already.
    if (pMenu != nullptr && pMenu->GetSafeHwnd() != nullptr && pMenu->IsKeyTipMode()
        && pMenu->GetKeyTipsShown().empty())
        pMenu->ShowKeyTips(true);
}

void (*g_pfnForgetMenuBarButton)(bool bKeepUnderCursor) = nullptr;

// Ends the tree the site runs and leaves the site ready for the next one. Unless the tree fades,
// the top menu's window is destroyed here and, with bDeleteTopMenu, the menu object is deleted
// too, so a level that calls this must not use its members afterwards.
void CExtPopupMenuSite::Reset(bool bDeleteTopMenu)
{
    // The button that opened the menu stays remembered only while the cursor rests on it
    // beside a menu not joined to it (a press there then closes the menu and is eaten).
    if (g_pfnForgetMenuBarButton != nullptr)
        g_pfnForgetMenuBarButton(m_pTopMenu != nullptr && m_pTopMenu->GetCombineSide() == 0);
    // In shutdown mode nothing is torn down; the menu button's callback above has still been told.
    if (IsShutdownMode())
        return;
    m_nState |= 0x01;
    m_pInputMenu = nullptr;
    m_pAnimatingMenu = nullptr;
    m_pResult = nullptr;
    m_queuedKeys.clear();
    InstallHooks(false);
    // The pointer is moved to a local and the member cleared before any window goes, so handlers
    // that run during the destruction no longer find this menu on top.
    CExtPopupMenuWnd* pTop = m_pTopMenu;
    m_pTopMenu = nullptr;
    if (pTop != nullptr) {
        // A fading root is not deleted here even when bDeleteTopMenu is set: its windows are still
        // on the screen, and OnFadeOutTimer deletes the object after the last step.
        if (pTop->IsFadeOutClose() && pTop->GetSafeHwnd() != nullptr) {
            // Its own fade-out ends its windows; the site only forgets it.
            if (!pTop->IsClosing())
                pTop->DestroyWindow();
        } else {
            pTop->UpdateFromMenuLevel(nullptr);
            if (pTop->GetSafeHwnd() != nullptr)
                pTop->CWnd::DestroyWindow();
            // Callers pass false when the same menu is about to be opened again, or when opening
            // it failed and the caller still owns it.
            if (bDeleteTopMenu)
                delete pTop;
        }
    }
    m_nState &= ~0x01;
}

// Both hooks cover this thread alone. The null tests keep a second install from overwriting a
// handle that would then stay hooked, and removing hooks that are not there does nothing.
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

// Gives one key to the level with the input, or to the top level when that one has no window. It
// returns false when neither has a window. On return pbPassOn is true only for a key the level did
// not handle and asked to have passed on.
bool CExtPopupMenuSite::PassKeyToMenu(UINT nVirtKey, LPARAM lKeyData, bool* pbPassOn)
{
    CExtPopupMenuWnd* pMenu = GetInputMenu();
    if (pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr)
        pMenu = m_pTopMenu;
    if (pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr)
        return false;
    // The time is taken before the level handles the key, so the time a slow handler needs counts
    // towards the throttle interval in the keyboard hook.
    m_dwLastKeyTime = ::GetTickCount();
    bool bPassOn = false;
    const bool bHandled = pMenu->OnTranslateKeyboardEvent(nVirtKey, LOWORD(lKeyData), HIWORD(lKeyData), &bPassOn);
    if (pbPassOn != nullptr)
        *pbPassOn = !bHandled && bPassOn;
    return bHandled;
}

// While a menu is open every key of the thread goes to the level that has the input. Keys a
// user types ahead are never lost: presses that arrive while a level animates wait in a
// queue until it has finished; only auto-repeated presses faster than the throttle drop.
LRESULT CALLBACK CExtPopupMenuSite::KeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // A result of 1 eats the key; CallNextHookEx lets it go on. In lParam bit 31 marks a release,
    // bit 30 a key that was down already (auto-repeat) and bit 29 a key pressed with Alt.
    CExtPopupMenuSite& site = g_DefPopupMenuSite;
    if (nCode != HC_ACTION)
        return ::CallNextHookEx(site.m_hHookKeyboard, nCode, wParam, lParam);
    if (site.IsEmpty() || site.IsShutdownMode())
        return ::CallNextHookEx(site.m_hHookKeyboard, nCode, wParam, lParam);
    // A tear-off in progress takes the keys first.
    if (CExtPopupMenuWnd::TEAROFFNOTIFICATON* pTearOff = CExtPopupMenuWnd::TEAROFFNOTIFICATON::GetActive()) {
        // Releases are eaten for the length of a tear-off. A press the tear-off does not want
        // falls through to the menu as usual.
        if ((lParam & 0x80000000) != 0
            || pTearOff->OnHookKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
            return 1;
    }
    CExtPopupMenuWnd* pInput = site.GetInputMenu();
    if (pInput == nullptr)
        pInput = site.m_pTopMenu;
    // No level has a window to take the key. Releasing Alt, Ctrl or Shift then closes the tree,
    // and other keys are eaten.
    if (pInput == nullptr || pInput->GetSafeHwnd() == nullptr) {
        const bool bKeyUp = (lParam & 0x80000000) != 0;
        const bool bModifier = (lParam & 0x20000000) != 0 || wParam == VK_MENU || wParam == VK_RMENU
            || wParam == VK_LMENU || wParam == VK_CONTROL || wParam == VK_RCONTROL
            || wParam == VK_LCONTROL || wParam == VK_SHIFT || wParam == VK_RSHIFT || wParam == VK_LSHIFT;
        if (bKeyUp && bModifier) {
            CloseActiveMenu();
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        }
        return 1;
    }
    if ((lParam & 0x80000000) != 0) {
        // Releases are eaten, except for an in-place editor of the menu.
        HWND hFocus = ::GetFocus();
        // The release goes on only when the focus is in a child window of the level, so that an
        // editor sees both halves of a keystroke.
        if (hFocus != nullptr && ::IsChild(pInput->GetSafeHwnd(), hFocus))
            return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
        return 1;
    }
    const UINT nVirtKey = static_cast<UINT>(wParam);
    const bool bRepeat = (lParam & 0x40000000) != 0;
    // With a throttle of 50 ms, a repeat 30 ms after the last passed key is dropped and one after
    // 60 ms goes on. The unsigned difference stays right when the tick count wraps round to zero.
    if (bRepeat && ::GetTickCount() - site.m_dwLastKeyTime < CExtPopupMenuWnd::g_nKeyThrottleMs)
        return 1;
    if (site.GetAnimatingMenu() != nullptr) {
        // Only first presses wait for the end of the animation. Queuing repeats as well would let
        // a held key run on long after it was released.
        if (!bRepeat)
            site.m_queuedKeys.emplace_back(nVirtKey, lParam);
        return 1;
    }
    // Keys typed before still wait: keep their order.
    if (!site.m_queuedKeys.empty()) {
        // The new key goes to the end of the queue and the whole queue is then played, which may
        // stop early when one of the keys starts another animation.
        site.m_queuedKeys.emplace_back(nVirtKey, lParam);
        site.FlushQueuedKeys();
        return 1;
    }
    bool bPassOn = false;
    site.PassKeyToMenu(nVirtKey, lParam, &bPassOn);
    // An in-place editor of the menu takes the keys the menu leaves to it.
    if (bPassOn)
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    return 1;
}

// Mouse input of the thread goes to the level that has the input: moves and clicks are
// translated by the level; a press outside every open level closes the tree.
LRESULT CExtPopupMenuSite::PassMouseOn(HHOOK hHook, int nCode, WPARAM wParam, LPARAM lParam)
{
    const MOUSEHOOKSTRUCT* pMHS = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    // The message and its screen position are remembered because the same message may then reach
    // the level's window. WindowProc compares both and skips what the hook has already decided.
    m_nPassedMouseMsg = static_cast<UINT>(wParam);
    if (pMHS != nullptr)
        m_ptPassedMouse = pMHS->pt;
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CExtPopupMenuSite::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // A result of 1 eats the message. What goes on through PassMouseOn is noted for WindowProc;
    // what goes on through CallNextHookEx directly is not.
    CExtPopupMenuSite& site = g_DefPopupMenuSite;
    HHOOK hHook = site.m_hHookMouse;
    if (nCode != HC_ACTION || site.IsEmpty() || site.IsShutdownMode())
        return ::CallNextHookEx(hHook, nCode, wParam, lParam);
    const MOUSEHOOKSTRUCT* pMHS = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    const UINT nMouseMsg = static_cast<UINT>(wParam);
    // A tear-off in progress takes the moves, the presses and releases and the wheel first.
    if (CExtPopupMenuWnd::TEAROFFNOTIFICATON* pTearOff = CExtPopupMenuWnd::TEAROFFNOTIFICATON::GetActive()) {
        switch (nMouseMsg) {
        case WM_MOUSEMOVE:
            if (pTearOff->OnHookMouseMove())
                return 1;
            break;
        case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
        case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
        case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
        case WM_NCLBUTTONUP: case WM_NCRBUTTONUP: case WM_NCMBUTTONUP:
            if (pTearOff->OnHookMouseButton(nMouseMsg))
                return 1;
            break;
        case WM_MOUSEWHEEL:
            if (pTearOff->OnHookMouseWheel())
                return 1;
            break;
        default:
            break;
        }
    }
    CExtPopupMenuWnd* pInput = site.GetInputMenu();
    if (pInput == nullptr || pInput->GetSafeHwnd() == nullptr)
        pInput = site.m_pTopMenu;
    if (pInput == nullptr || pInput->GetSafeHwnd() == nullptr || pMHS == nullptr)
        return 1;
    const UINT message = static_cast<UINT>(wParam);
    switch (message) {
    case WM_MOUSEMOVE: {
        // The level with the input gets the move in its own client coordinates, even when the
        // cursor is over another level or outside the menus. The values can therefore be negative
        // or larger than its window.
        POINT pt = pMHS->pt;
        ::ScreenToClient(pInput->GetSafeHwnd(), &pt);
        bool bPassOn = false;
        if (!pInput->OnTranslateMouseMoveEvent(WM_MOUSEMOVE, pt.x, pt.y, &bPassOn))
            return site.PassMouseOn(hHook, nCode, wParam, lParam);
        HWND hUnder = ::WindowFromPoint(pMHS->pt);
        // An eaten move does not reach the window under the cursor, so its cursor shape would not
        // change. The hit test and WM_SETCURSOR are sent by hand instead, but only to a window of
        // this thread, since sending to another thread would wait for it.
        if (hUnder != nullptr && ::GetWindowThreadProcessId(hUnder, nullptr) == ::GetCurrentThreadId()) {
            LRESULT nHit = ::SendMessageA(hUnder, WM_NCHITTEST, 0, MAKELPARAM(pMHS->pt.x, pMHS->pt.y));
            UINT nMsg = WM_NCMOUSEMOVE;
            // Nowhere and the caption buttons are reported as client hits together with a client
            // move, so the window sets the cursor it uses for its client area.
            if (nHit == HTNOWHERE || nHit == HTCLIENT || nHit == HTMINBUTTON || nHit == HTMAXBUTTON
                || nHit == HTCLOSE || nHit == HTHELP) {
                nHit = HTCLIENT;
                nMsg = WM_MOUSEMOVE;
            }
            ::SendMessageA(hUnder, WM_SETCURSOR, reinterpret_cast<WPARAM>(hUnder), MAKELPARAM(nHit, nMsg));
        }
        return 1;
    }
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
    case WM_NCLBUTTONDOWN: case WM_NCRBUTTONDOWN: case WM_NCMBUTTONDOWN:
    case WM_NCLBUTTONUP: case WM_NCRBUTTONUP: case WM_NCMBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK: case WM_NCRBUTTONDBLCLK: case WM_NCMBUTTONDBLCLK: {
        HWND hUnder = ::WindowFromPoint(pMHS->pt);
        LRESULT nHit = HTNOWHERE;
        // The hit code stays HTNOWHERE for windows of other threads, which are not asked.
        if (hUnder != nullptr && ::GetWindowThreadProcessId(hUnder, nullptr) == ::GetCurrentThreadId())
            nHit = ::SendMessageA(hUnder, WM_NCHITTEST, 0, MAKELPARAM(pMHS->pt.x, pMHS->pt.y));
        // A click on a caption closes the tree and goes on to the caption.
        if (hUnder != nullptr && (nHit == HTCAPTION || nHit == HTSYSMENU) && message != WM_NCLBUTTONUP) {
            CWnd* pUnder = CWnd::FromHandlePermanent(hUnder);
            // Captions of mini frames are left out, so a click on one is offered to the menu first
            // like other clicks. A handle without a permanent window object counts as an ordinary
            // caption.
            if (pUnder == nullptr || !pUnder->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd))) {
                // The flag is set on the input level and on the top level before the close, so the
                // tree vanishes at once and does not fade behind the window being clicked.
                pInput->m_dwTrackFlags |= 0x01000000;
                if (CExtPopupMenuWnd* pTop = site.GetTopMenu())
                    pTop->m_dwTrackFlags |= 0x01000000;
                CloseActiveMenu();
                return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
            }
        }
        POINT pt = pMHS->pt;
        ::ScreenToClient(pInput->GetSafeHwnd(), &pt);
        bool bPassOn = false;
        if (pInput->OnTranslateMouseClickEvent(message, pt.x, pt.y, &bPassOn)) {
            // A click the level handled is normally eaten. It goes on only when the level asks for
            // it, its 0x40000000 flag is set, the message is a left non-client press or double
            // click, and the hit is on the system menu icon.
            if (!bPassOn || (pInput->m_dwTrackFlags & 0x40000000) == 0
                || (message != WM_NCLBUTTONDOWN && message != WM_NCLBUTTONDBLCLK) || nHit != HTSYSMENU)
                return 1;
            return site.PassMouseOn(hHook, nCode, wParam, lParam);
        }
        if (bPassOn)
            return site.PassMouseOn(hHook, nCode, wParam, lParam);
        // The click may have closed the tree or the level, in which case there is nothing left to
        // compare the point with.
        if (site.IsEmpty() || pInput->GetSafeHwnd() == nullptr)
            return 1;
        // Over one of the open levels: eaten.
        for (CExtPopupMenuWnd* p : CExtPopupMenuWnd::AllMenus()) {
            HWND h = p->GetSafeHwnd();
            if (h == nullptr || !::IsWindowVisible(h))
                continue;
            // The list holds the menus of other trees too, for instance fading or stand-alone
            // ones. Walking up to the root picks out the levels of the site's own tree.
            CExtPopupMenuWnd* pRoot = p;
            while (pRoot->m_pParentMenu != nullptr)
                pRoot = pRoot->m_pParentMenu;
            if (pRoot != site.GetTopMenu())
                continue;
            POINT ptLevel = pMHS->pt;
            ::ScreenToClient(h, &ptLevel);
            // A child window of the level, such as an in-place editor, counts as part of it even
            // when the point test alone fails.
            if (p->IsPointOverWindow(ptLevel.x, ptLevel.y) || (hUnder != nullptr && ::IsChild(h, hUnder)))
                return 1;
        }
        // Double clicks count as presses. The system sends one in place of the second press, and
        // it must close the tree as well.
        const bool bPress = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN
            || message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN
            || message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK
            || message == WM_NCLBUTTONDBLCLK || message == WM_NCRBUTTONDBLCLK || message == WM_NCMBUTTONDBLCLK;
        // A release outside every level (the end of the press that opened the tree, or of a
        // click elsewhere) leaves the tree open, also while a level still shows itself: a
        // quick click on a menu button releases the button before the menu has finished
        // showing. Presses close the tree.
        if (!bPress) {
            if (CExtPopupMenuWnd* pTop = site.GetTopMenu())
                pTop->TakeButtonDownAtOpen();
            return 1;
        }
        if (CExtPopupMenuWnd* pTop = site.GetTopMenu()) {
            // The mark is set before the close, because closing can delete the menu.
            pTop->MarkUserDismissed();
            pTop->CloseMenu(false);
        }
        // Closing the tree may have destroyed the window under the cursor. The press is then
        // dropped, as it has no window to go to.
        if (hUnder != nullptr && !::IsWindow(hUnder))
            return 1;
        return site.PassMouseOn(hHook, nCode, wParam, lParam);
    }
    case WM_MOUSEWHEEL: {
        bool bPassOn = false;
        // The wheel goes on only when the level did not handle it and asked for it to be passed
        // on.
        if (!pInput->OnTranslateMouseWheelEvent(message, pMHS, &bPassOn) && bPassOn)
            return ::CallNextHookEx(hHook, nCode, wParam, lParam);
        return 1;
    }
    default:
        break;
    }
    return ::CallNextHookEx(hHook, nCode, wParam, lParam);
}

// ---- measuring and placing ------------------------------------------------------------------

void CExtPopupMenuWnd::MeasureItem(MENUITEMDATA& item)
{
    // Fills the item's measured width and height and the width of its icon area. The text block
    // comes first, then the icon, the minimum height, and last the extras of a row cell or of a
    // column item.
    CExtPaintManager* pPM = CurrentPaintManager();
    item.m_nIconAreaWidth = item.m_bRowCell ? 0 : 16;
    if (item.IsSeparator()) {
        // A separator has no width of its own, so it never widens the level, and takes 6 pixels of
        // height.
        item.m_nMeasuredWidth = 0;
        item.m_nMeasuredHeight = 6;
        return;
    }
    int w = 0, h = 0;
    const bool bIcon = !item.m_iconOwn.IsEmpty();
    // The text is left out only when the item is icon-only and does have an icon. An icon-only
    // item without one is measured by its text, so it does not shrink to nothing.
    if (!(bIcon && item.m_bIconOnly)) {
        item.UpdateMnemonic();
        CString s = item.m_sText;
        // The accelerator text is measured in one run with the item's text, so the width holds
        // both. Row cells, and levels with the 0x20000000 flag, leave it out.
        if (!item.m_bRowCell && (m_dwTrackFlags & 0x20000000) == 0)
            s += item.m_sAccelText;
        s.Remove('&');
        HFONT hFont = nullptr;
        if (pPM != nullptr)
            hFont = item.m_bBold ? pPM->m_hFontMenuBold : pPM->m_hFontMenu;
        if (hFont == nullptr)
            hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        RECT rc = {0, 0, 0, 0};
        // Measured by the text drawing that paints the item, so that both agree.
        ExtRichDrawText(0, 0, hDC, s.IsEmpty() ? " " : static_cast<LPCTSTR>(s),
                        s.IsEmpty() ? 1 : s.GetLength(), &rc, DT_CALCRECT | DT_SINGLELINE);
        // An empty text is measured as one space, which gives a real line height, while its width
        // still counts as 0.
        w = s.IsEmpty() ? 0 : rc.right - rc.left;
        h = rc.bottom - rc.top;
        const int nTextHeight = h;
        if (!item.m_sExtendedText.IsEmpty()) {
            RECT rcX = {0, 0, 0, 0};
            ExtRichDrawText(0, 0, hDC, item.m_sExtendedText, item.m_sExtendedText.GetLength(), &rcX,
                            DT_CALCRECT);
            // The extended text stands under the main one with 2 pixels between them, and the
            // wider of the two decides the width. A large item without extended text takes two
            // text heights.
            h += rcX.bottom - rcX.top + 2;
            w = std::max(w, static_cast<int>(rcX.right - rcX.left));
        } else if (item.m_bLargeItem) {
            h = 2 * nTextHeight;
        }
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        w += 4;
        h += 4;
    }
    if (item.m_bBold)
        w += 5;
    int iw = 0;
    if (bIcon) {
        const SIZE sz = item.m_iconOwn.GetSize();
        iw = sz.cx;
        int ih = sz.cy;
        // Large icons are doubled before the minimum of 16 is applied: a 24 x 24 icon takes 48 x
        // 48, a 12 x 12 one takes 24 x 24.
        if (g_bLargeIcons) {
            iw *= 2;
            ih *= 2;
        }
        iw = std::max(iw, 16);
        ih = std::max(ih, 16);
        // A narrow icon gets at least a square place: 18 x 12 becomes 18 x 16 by the minimum and
        // then 18 x 18.
        if (iw <= 18)
            ih = std::max(ih, iw);
        if (item.m_bRowCell)
            w += 4 + iw;
        else
            item.m_nIconAreaWidth = std::max(item.m_nIconAreaWidth, iw);
        h = std::max(h, 4 + ih);
    }
    h = std::max(h, 22);
    if (item.m_bRowCell) {
        // A row cell without an icon is 2 pixels lower, so its least height is 20 instead of 22. A
        // pop-up cell adds 12 for its arrow, and 3 more when it is not icon-only.
        if (!bIcon)
            h -= 2;
        if (item.IsPopup())
            w += 12 + (item.m_bIconOnly ? 0 : 3);
        w += 2;
    } else {
        // The icon area follows the row's height, so it is at least square, and replaces the value
        // set above. An item with a click callback has room for two: a height of 22 gives 22 * 2 +
        // 4 + 2 = 50 instead of 24.
        item.m_nIconAreaWidth = std::max(iw, h);
        if (item.m_pCbClick != nullptr)
            item.m_nIconAreaWidth = item.m_nIconAreaWidth * 2 + 4;
        item.m_nIconAreaWidth += 2;
        w += 26;
        // A text of 60 x 13 without icon, traced through: 64 x 17 with its padding, height raised
        // to 22, icon area 22 + 2 = 24, width 64 + 26 + 24 + 16 = 130.
        w += item.m_nIconAreaWidth + 16;
    }
    if (item.IsInplaceEdit())
        w += item.m_nEditWidth + 4;
    item.m_nMeasuredWidth = w;
    item.m_nMeasuredHeight = h;
}

// Returns the space between the content rectangle and the items. The look may replace the default
// of 2 on each side; the caption is then added at the top and the size grip at the bottom. Size,
// item positions, scrolling and painting all take their margins from here, so they agree.
void CExtPopupMenuWnd::AdjustClientForBorders(RECT& rcMargins) const
{
    ::SetRect(&rcMargins, 2, 2, 2, 2);
    if (CExtPaintManager* pPM = CurrentPaintManager())
        pPM->GetMenuBorderMetrics(rcMargins, const_cast<CExtPopupMenuWnd*>(this));
    rcMargins.top += MeasureMenuCaption().cy;
    rcMargins.bottom += GetSizeGripMetrics().cy;
}

// The measured size is cached after the first successful measurement. An empty caption, a missing
// paint manager or a missing device context gives 0 x 0 and is tried again at the next call.
SIZE CExtPopupMenuWnd::MeasureMenuCaption() const
{
    if (m_bCaptionMeasured)
        return m_sizeCaption;
    m_sizeCaption = SIZE{0, 0};
    CExtPaintManager* pPM = CurrentPaintManager();
    if (m_sCaption.IsEmpty() || pPM == nullptr)
        return m_sizeCaption;
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return m_sizeCaption;
    pPM->MeasureMenuCaption(m_sizeCaption, *CDC::FromHandle(hDC), m_sCaption,
                            const_cast<CExtPopupMenuWnd*>(this));
    ::ReleaseDC(nullptr, hDC);
    m_bCaptionMeasured = true;
    return m_sizeCaption;
}

void CExtPopupMenuWnd::PaintMenuCaption(CDC& dc, RECT rc)
{
    CExtPaintManager* pPM = CurrentPaintManager();
    if (pPM == nullptr || ::IsRectEmpty(&rc) || !::RectVisible(dc.GetSafeHdc(), &rc))
        return;
    const SIZE size = MeasureMenuCaption();
    if (size.cx <= 0 || size.cy <= 0)
        return;
    pPM->PaintMenuCaption(dc, rc, m_sCaption, static_cast<CObject*>(static_cast<CWnd*>(this)));
}

// Adds up the size of the whole window including the shadow band, before it is fitted to the
// screen. With a shadow of 4, margins of 2, no left area and content of 130 x 22 it gives 2 + 2 +
// 4 + 130 = 138 by 22 + 2 + 2 + 4 + 1 = 31.
SIZE CExtPopupMenuWnd::CalcWindowSize()
{
    // Items are synchronized here when there are none yet or when the content height has not been
    // worked out, since the sums below rest on it.
    if (m_arrItems.empty() || m_nContentHeight <= 1)
        SyncItems();
    const int S = GetShadowSize();
    RECT M;
    AdjustClientForBorders(M);
    int cx = m_nLeftAreaWidth + M.left + M.right + S + m_nContentWidth;
    int cy = m_nContentHeight + M.top + M.bottom + S;
    // Room for the expand button, which takes the height of a menu check mark.
    if (m_bHasHiddenItems)
        cy += ::GetSystemMetrics(SM_CYMENUCHECK);
    if (HasTearOffBar())
        cy += GetTearOffBarHeight();
    // A level with hardly any content still keeps 10 pixels besides twice the shadow.
    cx = std::max(cx, 2 * S + 10);
    cy = std::max(cy, 2 * S + 10);
    cy += 1;
    bool bAny = false;
    for (const MENUITEMDATA& item : m_arrItems)
        bAny = bAny || item.IsDisplayed();
    if (!bAny)
        cy += 1;
    // The caption band is never cut.
    cx = std::max(cx, static_cast<int>(MeasureMenuCaption().cx + M.left + M.right));
    return SIZE{cx, cy};
}

// Places a window of the given size on one monitor and returns its screen rectangle, starting from
// the track point CalcTrackPoint has set. It also sets the joined side, the scrolling state, the
// content rectangle and the window region, so the caller must apply the region and position
// together. For a joined level the result also covers the opener.
RECT CExtPopupMenuWnd::CalcWindowRect(SIZE size)
{
    const int S = GetShadowSize();
    RECT M;
    AdjustClientForBorders(M);
    // The monitor nearest to the opener, the parent level or the point.
    MONITORINFO mi = {};
    mi.cbSize = sizeof(mi);
    HMONITOR hMon = nullptr;
    if (m_bExcludeAreaSet)
        hMon = ::MonitorFromRect(&m_rcExclude, MONITOR_DEFAULTTONEAREST);
    else if (m_pParentMenu != nullptr && m_pParentMenu->GetSafeHwnd() != nullptr)
        hMon = ::MonitorFromWindow(m_pParentMenu->GetSafeHwnd(), MONITOR_DEFAULTTONEAREST);
    else
        hMon = ::MonitorFromPoint(m_ptTrack, MONITOR_DEFAULTTONEAREST);
    // The primary screen is the fallback when the monitor cannot be asked.
    RECT A = {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (hMon != nullptr && ::GetMonitorInfoA(hMon, &mi))
        A = g_bUseWorkArea ? mi.rcWork : mi.rcMonitor;
    if (m_hRgnWnd != nullptr) {
        ::DeleteObject(m_hRgnWnd);
        m_hRgnWnd = nullptr;
    }
    const bool bSubMenu = m_pParentMenu != nullptr;
    const int cx = size.cx, cy = size.cy;
    // A pass ends with the rectangle, or starts again after the level flipped above its
    // opener or stopped being joined with it (each happens at most once).
    for (int nPass = 0;; ++nPass) {
        // These are results of one pass. A repeated pass must not inherit them from the attempt
        // before it.
        m_nCombineSide = 0;
        m_bScrolling = false;
        const RECT O = m_rcExclude;
        const bool bOwner = m_bExcludeAreaSet;
        const bool bJoined = bOwner && m_bCombineWithExclude;
        const int nAlign = static_cast<int>(m_dwTrackFlags & 0x0F);
        RECT R = {m_ptTrack.x, m_ptTrack.y, m_ptTrack.x + cx, m_ptTrack.y + cy};
        // A joined level overlaps its opener by one pixel (its shadow band lies beyond).
        int o = 0;
        // The shift and the value o belong together: o tells the later steps where a touching edge
        // lies. Below an opener ending at 100 the level starts at 99 and o is 1. Above an opener
        // starting at 100 with a shadow of 4, the level's window ends at 105 and o is -5, so the
        // menu proper ends at 101, one pixel inside the opener.
        if (bJoined) {
            switch (nAlign) {
            case 4: ::OffsetRect(&R, 0, -1); o = 1; break;
            case 1: ::OffsetRect(&R, -1, 0); o = 1; break;
            case 6: ::OffsetRect(&R, 0, S + 1); o = -1 - S; break;
            case 3:
                if (!(IsRightToLeft() && bSubMenu)) {
                    ::OffsetRect(&R, S + 1, 0);
                    o = -1 - S;
                }
                break;
            default: break;
            }
        }
        // Vertical fit: the level's end goes to the opener's bottom first.
        if (R.bottom > A.bottom) {
            // A level beside an item from 300 to 322, not joined, 200 high, with a top margin of 2
            // and a shadow of 4, reaches down to 500. When the area ends at 450 it moves by 22 -
            // 200 + 2 + 4 = -172, to 128..328. Without an opener the level flips above the track
            // point by its full height.
            if (bOwner) {
                ::OffsetRect(&R, 0, (bJoined ? S : 0) + (O.bottom - O.top) - cy + (bJoined ? 0 : M.top + S));
                if (R.bottom > A.bottom)
                    ::OffsetRect(&R, 0, A.bottom - R.bottom);
            } else {
                ::OffsetRect(&R, 0, -cy);
            }
        }
        // The top is checked after the bottom, so a level too tall for the area keeps its first
        // items in view.
        if (R.top < A.top)
            ::OffsetRect(&R, 0, A.top - R.top);
        // Horizontal fit: a sub-menu goes to the other side of its opener first.
        if (R.right > A.right) {
            // An item from 700 to 900 with a sub-menu 250 wide in an area ending at 1000:
            // 900..1150 does not fit, and moving by 200 + 250 puts it at 450..700, just left of
            // the item. When that side is too narrow as well, it goes to the area's right edge.
            if (bOwner && bSubMenu) {
                ::OffsetRect(&R, -((O.right - O.left) + cx), 0);
                if (R.left < A.left)
                    ::OffsetRect(&R, A.right - R.right, 0);
            } else if (bOwner) {
                ::OffsetRect(&R, A.right - R.right, 0);
            } else {
                ::OffsetRect(&R, -cx, 0);
            }
        }
        if (R.left < A.left) {
            // The same in the other direction, for a sub-menu that opens to the left.
            if (bOwner && bSubMenu) {
                ::OffsetRect(&R, (O.right - O.left) + cx, 0);
                if (R.right > A.right)
                    ::OffsetRect(&R, A.left - R.left, 0);
            } else {
                ::OffsetRect(&R, A.left - R.left, 0);
            }
        }
        // Beside the opener again where the area leaves room on the aligned side; a level
        // without room below its opener opens above it (never the other way round).
        RECT rcNear = O, rcMeet;
        ::InflateRect(&rcNear, 1, 1);
        // The opener is grown by one pixel for this test, so a level that merely touches its edge
        // also counts as beside it.
        if (bOwner && (bJoined || ::IntersectRect(&rcMeet, &R, &rcNear))) {
            const int nSpaceLeft = std::max(0, static_cast<int>(O.left - A.left));
            const int nSpaceRight = std::max(0, static_cast<int>(A.right - O.right));
            const int nSpaceAbove = std::max(0, static_cast<int>(O.top - A.top));
            const int nSpaceBelow = std::max(0, static_cast<int>(A.bottom - O.bottom));
            const int w = R.right - R.left, h = R.bottom - R.top;
            if (nAlign == 1 && nSpaceRight > w) {
                ::OffsetRect(&R, O.right - o - R.left, 0);
            } else if (nAlign == 3 && nSpaceLeft > w) {
                ::OffsetRect(&R, O.left - o - R.right, 0);
            } else if (nAlign == 4) {
                // With 150 pixels below the opener and a level 200 high the alignment changes from
                // 4 to 6. The new value goes into the track flags, the track point is worked out
                // again and the pass restarts. The limit on nPass keeps the loop from running on.
                if (nSpaceBelow <= h && nPass < 4) {
                    ReleaseRegionAndShadows();
                    // A level already on the screen is hidden before it moves, and the window
                    // behind its centre is repainted at once so that no picture of the menu is
                    // left there.
                    if (m_hWnd != nullptr && ::IsWindowVisible(m_hWnd)) {
                        RECT rcOld;
                        ::GetWindowRect(m_hWnd, &rcOld);
                        ::ShowWindow(m_hWnd, SW_HIDE);
                        POINT ptOld = {(rcOld.left + rcOld.right) / 2, (rcOld.top + rcOld.bottom) / 2};
                        if (HWND hBehind = ::WindowFromPoint(ptOld))
                            ::UpdateWindow(::GetAncestor(hBehind, GA_ROOT));
                    }
                    m_dwTrackFlags = (m_dwTrackFlags & ~DWORD(0x0F)) | 6;
                    CalcTrackPoint(size);
                    continue;
                }
                ::OffsetRect(&R, 0, O.bottom - o - R.top);
            } else if (nAlign == 6 && nSpaceAbove > h) {
                ::OffsetRect(&R, 0, O.top - o - R.bottom);
            }
        }
        // Inside the area at last; a root moved so no longer touches its opener.
        bool bMoved = false;
        // The left edge is corrected after the right one and the top after the bottom. When the
        // area is too small, the left and top edges are therefore the ones that stay visible.
        if (R.right > A.right) { ::OffsetRect(&R, A.right - R.right, 0); bMoved = true; }
        if (R.left < A.left) { ::OffsetRect(&R, A.left - R.left, 0); bMoved = true; }
        if (R.bottom > A.bottom) { ::OffsetRect(&R, 0, A.bottom - R.bottom); bMoved = true; }
        if (R.top < A.top) { ::OffsetRect(&R, 0, A.top - R.top); bMoved = true; }
        if (bMoved && !bSubMenu) {
            m_bExcludeAreaSet = false;
            m_bCombineWithExclude = false;
        }
        // A level of 1000 in an area of 800 has its top at the area's top by now and is cut at the
        // bottom. Its items then scroll, and the window keeps the height of the area.
        if (R.bottom - R.top > A.bottom - A.top || R.bottom > A.bottom) {
            m_bScrolling = true;
            R.top = std::max(R.top, A.top);
            R.bottom = A.bottom;
        }
        if (bJoined && m_bCombineWithExclude) {
            // The side tells where the level lies: 1 below the opener, 2 above, 3 left, 4 right.
            // The edges must meet exactly, with o taken into account. A level that meets none is
            // no longer joined, and the next pass places it as a separate window.
            int nSide = 0;
            if (R.bottom == O.top - o)
                nSide = 2;
            if (R.top == O.bottom - o)
                nSide = 1;
            if (R.left == O.right - o)
                nSide = 4;
            if (R.right == O.left - o)
                nSide = 3;
            if (nSide == 0 && nPass < 4) {
                m_bCombineWithExclude = false;
                continue;
            }
            // One window for the level and the opener's rectangle (with the shadow band on
            // the far sides); the region cuts away the rest.
            RECT rcOwner = O;
            if (!bSubMenu || nSide == 1 || nSide == 2)
                rcOwner.bottom += S;
            if (!bSubMenu || nSide == 3 || nSide == 4)
                rcOwner.right += S;
            RECT U;
            ::UnionRect(&U, &R, &rcOwner);
            // Region coordinates start at the window's corner, so both rectangles are moved by the
            // corner of their union.
            HRGN hRgn = ::CreateRectRgn(R.left - U.left, R.top - U.top, R.right - U.left, R.bottom - U.top);
            HRGN hOwner = ::CreateRectRgn(rcOwner.left - U.left, rcOwner.top - U.top, rcOwner.right - U.left,
                                          rcOwner.bottom - U.top);
            const bool bRgn = hRgn != nullptr && hOwner != nullptr && ::CombineRgn(hRgn, hRgn, hOwner, RGN_OR) != ERROR;
            if (hOwner != nullptr)
                ::DeleteObject(hOwner);
            if (nSide != 0 && bRgn) {
                // The level keeps this region and frees it at the next placing or in
                // ReleaseRegionAndShadows. The window is given a copy.
                m_hRgnWnd = hRgn;
                m_nCombineSide = nSide;
                ::SetRect(&m_rcContent, R.left - U.left, R.top - U.top, R.right - U.left - S, R.bottom - U.top - S);
                // A joined sub-menu beside its item sits over the parent level's edge: the
                // whole shape moves right of an item it opens left of, and two pixels into
                // the parent when it opens right of it.
                if (bSubMenu && nSide == 3)
                    ::OffsetRect(&U, S + 1, 0);
                else if (bSubMenu && nSide == 4)
                    ::OffsetRect(&U, -2, 0);
                RecalcAppMenuButtons();
                return U;
            }
            if (hRgn != nullptr)
                ::DeleteObject(hRgn);
            // Without a usable region the level stays a plain window of its own at the same place.
            m_bCombineWithExclude = false;
        }
        ::SetRect(&m_rcContent, 0, 0, R.right - R.left - S, R.bottom - R.top - S);
        RecalcAppMenuButtons();
        return R;
    }
}

// Drops what depends on the level's old place and shape before it is placed anew on the other side
// of its opener. The window's own region is removed without a redraw, since the level is hidden
// right after.
void CExtPopupMenuWnd::ReleaseRegionAndShadows()
{
    if (m_hRgnWnd != nullptr) {
        ::DeleteObject(m_hRgnWnd);
        m_hRgnWnd = nullptr;
    }
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::SetWindowRgn(m_hWnd, nullptr, FALSE);
    if (m_ctrlShadow.GetSafeHwnd() != nullptr)
        m_ctrlShadow.DestroyWindow();
    m_ctrlShadow.m_arrParts.clear();
    m_ShadowMain.Destroy();
    m_ShadowCombined.Destroy();
}

void CExtPopupMenuWnd::ApplyWindowRegion()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    if (m_hRgnWnd == nullptr) {
        ::SetWindowRgn(m_hWnd, nullptr, TRUE);
        return;
    }
    // A successful SetWindowRgn takes over the handle it is given, while m_hRgnWnd is still used
    // and deleted by the level. That is why the window gets a copy.
    HRGN hCopy = ::CreateRectRgn(0, 0, 0, 0);
    if (hCopy == nullptr)
        return;
    ::CombineRgn(hCopy, m_hRgnWnd, nullptr, RGN_COPY);
    // The window owns the copy from here on.
    if (!::SetWindowRgn(m_hWnd, hCopy, TRUE))
        ::DeleteObject(hCopy);
}

// Turns the alignment in the low four flag bits into the window's top-left corner beside the
// opener. It needs the final size, as levels to the left or above are placed by their far edge,
// and it runs before CalcWindowRect. Without an opener the point stays as given.
void CExtPopupMenuWnd::CalcTrackPoint(SIZE size)
{
    if (!m_bExcludeAreaSet)
        return;
    int nAlign = static_cast<int>(m_dwTrackFlags & 0x0F);
    // In a right-to-left tree whose root opens below or above its button, the sub-menus open to
    // the left. The choice is written back to the flags because CalcWindowRect reads the alignment
    // from there.
    if (m_pParentMenu != nullptr && IsRightToLeft()) {
        const int nRootAlign = static_cast<int>(GetRoot()->m_dwTrackFlags & 0x0F);
        if (nRootAlign == 4 || nRootAlign == 6) {
            nAlign = 3;
            m_dwTrackFlags = (m_dwTrackFlags & ~DWORD(0x0F)) | 3;
        }
    }
    const RECT& O = m_rcExclude;
    // For an opener at 300..380 by 200..220 and a size of 130 x 31: 1 gives (380, 200), 3 gives
    // (170, 200), 4 gives (300, 220) and 6 gives (300, 169). 2 and 5 centre on the first point in
    // one direction and leave the other coordinate alone.
    switch (nAlign) {
    case 1: m_ptTrack = POINT{O.right, O.top}; break;
    case 2: m_ptTrack.x = m_ptTrackInitial.x - size.cx / 2; break;
    case 3: m_ptTrack = POINT{O.left - size.cx, O.top}; break;
    case 4: m_ptTrack = POINT{O.left, O.bottom}; break;
    case 5: m_ptTrack.y = m_ptTrackInitial.y - size.cy / 2; break;
    case 6: m_ptTrack = POINT{O.left, O.top - size.cy}; break;
    default: break;
    }
}

// The scroll position runs from 0, at the start, down to this negative value, at the end. With
// content of 1000, margins of 2 and 2, no shadow and a client height of 800, 204 pixels are
// hidden. Two scroll buttons of, say, 15 add 30, so the result is -234.
int CExtPopupMenuWnd::GetMinScrollPos() const
{
    RECT M;
    AdjustClientForBorders(M);
    RECT rcClient = {0, 0, 0, 0};
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rcClient);
    const int S = GetShadowSize();
    int d = std::max(0, static_cast<int>(S + m_nContentHeight + M.top + M.bottom - (rcClient.bottom - rcClient.top)));
    if (m_bScrolling)
        d += 2 * ::GetSystemMetrics(SM_CYMENUCHECK);
    if (HasTearOffBar())
        d += GetTearOffBarHeight();
    return -d;
}

void CExtPopupMenuWnd::ScrollBy(int nDelta)
{
    if (!m_bScrolling)
        return;
    // A negative delta moves towards the end of the menu, and the result stays between the lower
    // limit and 0.
    const int nPos = std::min(0, std::max(GetMinScrollPos(), m_nScrollPos + nDelta));
    if (nPos == m_nScrollPos)
        return;
    m_nScrollPos = nPos;
    // The cached item rectangles hold the old scroll position and are emptied so that nothing
    // works with them.
    for (MENUITEMDATA& item : m_arrItems) {
        ::SetRectEmpty(&item.m_rcCachedInner);
        ::SetRectEmpty(&item.m_rcCachedOuter);
    }
    if (m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// Works out an item's place in client coordinates by adding up the items before it, so the result
// follows scrolling and changed items without being stored. It returns false, with an empty
// rectangle, for a bad index or an item that is not displayed. The inner rectangle is the slot
// without the item's indents.
bool CExtPopupMenuWnd::GetItemRect(int nIndex, RECT& rc, bool bInner) const
{
    ::SetRectEmpty(&rc);
    // These two negative indices stand for the bottom buttons of an application menu, which are
    // not in the item list.
    if (nIndex == -6 || nIndex == -7)
        return GetAppMenuButtonRect(nIndex, rc);
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    if (IsRowLayout())
        return GetItemRectRowLayout(nIndex, rc, bInner);
    const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nIndex)];
    if (!item.IsDisplayed())
        return false;
    RECT M;
    AdjustClientForBorders(M);
    // The scroll position is 0 or negative, so it pulls the items up. The scroll button and the
    // tear-off bar push them down.
    int y = m_nScrollPos + M.top + 1;
    if (m_bScrolling)
        y += ::GetSystemMetrics(SM_CYMENUCHECK);
    if (HasTearOffBar())
        y += GetTearOffBarHeight();
    int nLast = -1;
    for (int i = 0; i < ItemGetCount(); ++i)
        if (m_arrItems[static_cast<size_t>(i)].IsDisplayed())
            nLast = i;
    // With slots of 22 and 6 before it, the third item starts 28 pixels below the first. Items
    // that are not displayed take no room.
    for (int i = 0; i < nIndex; ++i) {
        const MENUITEMDATA& o = m_arrItems[static_cast<size_t>(i)];
        if (o.IsDisplayed())
            y += o.m_nMeasuredHeight + o.IndentTop() + o.IndentBottom();
    }
    // The slots start one pixel below the margin, and the last displayed one is a pixel lower in
    // height to make up for it.
    const int nSlot = item.m_nMeasuredHeight + item.IndentTop() + item.IndentBottom() - (nIndex == nLast ? 1 : 0);
    ::SetRect(&rc, M.left, y, M.left + m_nContentWidth, y + nSlot);
    if (bInner) {
        rc.left += item.IndentLeft();
        rc.right -= item.IndentRight();
        rc.top += item.IndentTop();
        rc.bottom = rc.top + item.m_nMeasuredHeight;
    }
    ::OffsetRect(&rc, m_rcContent.left + m_nLeftAreaWidth, m_rcContent.top);
    return true;
}

// ---- opening -------------------------------------------------------------------------------

bool CExtPopupMenuWnd::SendPrepare(UINT nMsg, BYTE nFlags)
{
    HWND hTarget = m_hWndCmdReceiver;
    // Without a receiver there is no one to object, so opening goes on.
    if (hTarget == nullptr || !::IsWindow(hTarget))
        return true;
    PrepareMenuData_t data = {nFlags, this};
    // The receiver may destroy the level's window while it handles the message. The saved handle
    // shows that afterwards, and the opening is then given up.
    HWND hWnd = m_hWnd;
    ::SendMessageA(hTarget, nMsg, reinterpret_cast<WPARAM>(&data), reinterpret_cast<LPARAM>(this));
    if (hWnd != nullptr && !::IsWindow(hWnd))
        return false;
    // Answer bits set by the receiver: 0x02 cancels the opening, 0x01 says that items were
    // changed, so they are synchronized and their command state is updated.
    if ((data.m_nFlags & 0x02) != 0)
        return false;
    if ((data.m_nFlags & 0x01) != 0) {
        SyncItems();
        UpdateCmdUI();
    }
    return true;
}

bool CExtPopupMenuWnd::TrackPopupMenu(UINT nTrackFlags, int x, int y, const RECT* pRectExclude,
                                      LPVOID pCbPaintCombinedCookie, LPVOID pCbPaintCombinedContent,
                                      UINT* pResultCmdID, bool bCookieIsObject)
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    // A tree that is open closes without fading; this one then shows without animation.
    if (!site.IsEmpty() && site.GetTopMenu() != this) {
        site.GetTopMenu()->m_dwTrackFlags |= 0x01000000;
        nTrackFlags |= 0x8000;
    }
    // One stand-alone or fading root of another tree closes.
    for (CExtPopupMenuWnd* p : std::vector<CExtPopupMenuWnd*>(AllMenus())) {
        if (p == this || p->m_pParentMenu != nullptr || p->GetSafeHwnd() == nullptr)
            continue;
        if ((p->m_dwTrackFlags & (0x80000 | 0x100000)) == 0)
            continue;
        p->m_dwTrackFlags |= 0x01000000;
        const bool bTop = site.GetTopMenu() == p;
        p->CWnd::DestroyWindow();
        if (bTop)
            site.Reset();
        LetBarsKnowTheTreeClosed(true);
        break;
    }
    if (pResultCmdID != nullptr)
        *pResultCmdID = 0;
    // The 0x4000 kind rewrites the flags. It drops joining with the opener (0x10, 0x20), the first
    // selection (0x40), the modal wait (0x80) and owner drawing (0x800). It adds the showing of
    // rarely used items (0x100) and the report-only mode (0x200), and turns off both the painted
    // and the layered shadow.
    if ((nTrackFlags & 0x4000) != 0)
        nTrackFlags = (nTrackFlags & ~0x8F0u) | 0x02001700u;
    if (!site.IsEmpty()) {
        if (site.IsShutdownMode())
            return false;
        if ((nTrackFlags & 0x80000) == 0)
            site.Reset(site.GetTopMenu() != this);
    }
    if (HWND hCapture = ::GetCapture()) {
        // Capture is taken only from windows that have a permanent window object here.
        // WM_CANCELMODE lets the former holder end its drag or press, and the handle is tested
        // because releasing the capture can already destroy it.
        if (CWnd::FromHandlePermanent(hCapture) != nullptr) {
            ::ReleaseCapture();
            if (::IsWindow(hCapture))
                ::SendMessageA(hCapture, WM_CANCELMODE, 0, 0);
        }
    }
    // Checked once more, because the messages sent above can have changed what the site holds.
    if (!site.IsEmpty())
        site.Reset(site.GetTopMenu() != this);
    if (m_hWndCmdReceiver == nullptr || !::IsWindow(m_hWndCmdReceiver))
        return false;
    if ((nTrackFlags & 0x2000) != 0)
        nTrackFlags |= 0x100;
    // Stand-alone levels do not go into the site, so its hooks and result pointer do not serve
    // them.
    const bool bStandAlone = (nTrackFlags & (0x80000 | 0x4000)) != 0;
    if (!bStandAlone) {
        site.SetTopMenu(this);
        site.SetResultPointer(pResultCmdID);
    }
    // The two bits in 0x30000 belong to the menu object and survive from one opening to the next.
    m_dwTrackFlags = nTrackFlags | (m_dwTrackFlags & 0x30000);
    m_bItemChosen = false;
    if ((nTrackFlags & (0x2000 | 0x4000)) == 0)
        UpdateCmdUI();
    if (!TrackLevel(nTrackFlags, x, y, pRectExclude, pCbPaintCombinedCookie, pCbPaintCombinedContent,
                    bCookieIsObject)) {
        if (!bStandAlone && site.GetTopMenu() == this)
            site.Reset(false);
        return false;
    }
    if ((nTrackFlags & 0x80) == 0)
        return true;
    // Modal: the call returns when the tree has closed.
    HWND hWnd = m_hWnd;
    // The menu may have been deleted during the wait. The test therefore uses the saved handle and
    // compares the pointer without reading through it.
    while (IsPopupMenuActive() && site.GetTopMenu() == this && ::IsWindow(hWnd)) {
        // A bounded wait: timers of the menu (animation, fading) are due while nothing is
        // posted.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        if (!PumpPendingMessages())
            break;
    }
    return true;
}

// A menu object can be opened many times. This clears what the last opening left behind: scroll
// position, selection, pending timers' state, fade step and the joined side.
void CExtPopupMenuWnd::ClearTrackingState()
{
    m_nScrollPos = 0;
    m_nCurIndex = -1;
    m_nDelayedSubMenu = -1;
    m_nHoverCandidate = -1;
    m_nMouseSelected = -1;
    m_nExpandHoverCounter = 0;
    m_bDelayedClosePending = false;
    m_bResizing = false;
    m_bClosing = false;
    m_nFadeStep = 0;
    m_nCombineSide = 0;
    m_bCombineWithExclude = false;
    for (MENUITEMDATA& item : m_arrItems)
        item.m_bSelected = false;
    ResetAnimation();
}

bool CExtPopupMenuWnd::TrackLevel(UINT nTrackFlags, int x, int y, const RECT* pRectExclude,
                                  LPVOID pCookie, LPVOID pPaintCallback, bool bCookieIsObject)
{
    m_pCombinedAreaCookie = pCookie;
    m_pCombinedAreaPainter = pPaintCallback;
    m_pfnCombinedAreaPaint = reinterpret_cast<PFN_COMBINED_AREA_PAINT>(pPaintCallback);
    // The cookie is treated as an object only when the caller says so. OpenSubMenu passes an item
    // index in it, which must not be used as a pointer.
    m_pOpenerObject = bCookieIsObject ? static_cast<CObject*>(pCookie) : nullptr;
    m_hWndOpener = nullptr;
    if (CWnd* pOpener = dynamic_cast<CWnd*>(m_pOpenerObject))
        m_hWndOpener = pOpener->GetSafeHwnd();
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    m_bUserDismissed = false;
    TrackingFlushPaintMessages();
    const bool bShowAll = (nTrackFlags & 0x100) != 0 || !g_bHideRarelyUsedItems;
    if (m_hWnd != nullptr)
        CWnd::DestroyWindow();
    // Repeated here because sub-menus come from OpenSubMenu straight to this method, without
    // passing TrackPopupMenu.
    m_dwTrackFlags = nTrackFlags | (m_dwTrackFlags & 0x30000);
    if (!IsCustomizeMode()) {
        // The receiver is asked once for the whole menu at its root and then once for this level.
        // Either answer can stop the opening, and both come before the items are measured, so
        // changes to the items still count.
        if (site.GetTopMenu() == this || m_pParentMenu == nullptr)
            if (!SendPrepare(g_nMsgPrepareMenu, 0))
                return false;
        if (!SendPrepare(g_nMsgPrepareOneMenuLevel, 0x04))
            return false;
    }
    UpdateSystemCommandItems();
    ClearTrackingState();
    // Hidden rarely used items show when all are asked for, or when the parent is expanded.
    if (bShowAll || (m_pParentMenu != nullptr && m_pParentMenu->m_bExpanded))
        m_bExpanded = true;
    SyncItems();
    m_ptTrack = m_ptTrackInitial = POINT{x, y};
    // Coordinates below -32000 ask for the cursor's position, except in a menu with the fading
    // flag.
    if ((x < -32000 || y < -32000) && (nTrackFlags & 0x100000) == 0) {
        if (!::GetCursorPos(&m_ptTrack))
            return false;
        m_ptTrackInitial = m_ptTrack;
    }
    if (pRectExclude != nullptr) {
        m_rcExclude = *pRectExclude;
        m_bExcludeAreaSet = true;
        // 0x10 joins the level with its opener and 0x20 leaves the decision to the look. Without
        // either bit the level stays separate.
        const DWORD dwCombined = nTrackFlags & 0x30;
        m_bCombineWithExclude = dwCombined == 0x10;
        if (dwCombined == 0x20) {
            CExtPaintManager* pPM = CurrentPaintManager();
            m_bCombineWithExclude = pPM != nullptr && pPM->IsMenuCombinedWithOpener(m_pOpenerObject);
        }
    } else {
        ::SetRect(&m_rcExclude, m_ptTrack.x - 3, m_ptTrack.y - 3, m_ptTrack.x + 3, m_ptTrack.y + 3);
        m_bExcludeAreaSet = false;
        m_bCombineWithExclude = false;
    }
    const SIZE size = CalcWindowSize();
    // The order matters: the track point needs the size, and the rectangle needs the track point.
    CalcTrackPoint(size);
    const RECT rcWnd = CalcWindowRect(size);
    if (::IsRectEmpty(&rcWnd) || !RegisterMenuClass())
        return false;
    HWND hParent = m_pParentMenu != nullptr && m_pParentMenu->GetSafeHwnd() != nullptr
        ? m_pParentMenu->GetSafeHwnd() : m_hWndCmdReceiver;
    if (hParent != nullptr)
        ::SendMessageA(hParent, g_nMsgPrepareDesktopBk, 0, reinterpret_cast<LPARAM>(this));
    // The animation kind decides whether the window starts layered (fully transparent until
    // it is shown).
    int nKind = 0;
    if ((nTrackFlags & 0x8000) == 0 && !IsCustomizeMode())
        nKind = g_nMenuAnimationKind;
    m_nAnimationKind = nKind;
    DWORD dwExStyle = 0;
    // A level that fades out later, or that shows without animation, starts layered, so that it
    // can be painted while it is still practically invisible.
    const bool bLayeredGuard = IsFadeOutClose() || (LayeredWindowsUsable() && (nKind == 0 || nKind == -1));
    if (!IsCustomizeMode()) {
        dwExStyle = WS_EX_TOPMOST;
        if (bLayeredGuard)
            dwExStyle |= WS_EX_LAYERED;
        if (LayeredWindowsUsable())
            dwExStyle |= WS_EX_NOINHERITLAYOUT;
    }
    if (!CreateEx(dwExStyle, g_strMenuClassName, "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                  rcWnd.left, rcWnd.top, rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top, hParent, nullptr))
        return false;
    HWND hWnd = m_hWnd;
    if ((dwExStyle & WS_EX_LAYERED) != 0)
        SetWindowAlpha(hWnd, 0);
    ApplyWindowRegion();
    // The first move at the cursor's spot and the release of a press that opened the menu
    // choose nothing.
    if (!::GetCursorPos(&m_ptLastCursorAtOpen))
        m_ptLastCursorAtOpen = POINT{-32000, -32000};
    if (m_pParentMenu == nullptr) {
        m_bButtonDownAtOpen = (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0
            || (::GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
        // The position of the press is remembered for roots only; sub-menus open while the root's
        // state is already known.
        m_ptButtonDownAtOpen = m_ptLastCursorAtOpen;
    }
    if ((nTrackFlags & 0x40) != 0) {
        const int t = FindNavigationTarget(-101);
        if (t >= 0)
            SelectItem(t, false, false, false, false);
    }
    // Selecting an item can run code that closes the menu, so the window is tested before the
    // opening goes on.
    if (!::IsWindow(hWnd))
        return false;
    if (m_pParentMenu == nullptr && IsExpandPending())
        ::SetTimer(hWnd, ID_TIMER_AUTO_EXPAND, g_nAutoExpandDelay, nullptr);
    // Show animation: none is one immediate frame.
    m_nAnimationKind = nKind;
    m_nPlaySoundOnAnimationFinished = 2;
    StartAnimation();
    // When the start has turned the kind into 0, the animation is started again as -1, so the
    // level still passes through the common ending in one step.
    if (m_nAnimationKind == 0) {
        m_nAnimationKind = -1;
        StartAnimation();
    }
    if (!::IsWindow(hWnd))
        return false;
    // The site holds back keys while this level animates. A stand-alone level is not the site's
    // and is not reported.
    if (!IsAnimationFinished() && (nTrackFlags & 0x80000) == 0)
        site.SetAnimatingMenu(this);
    if (bLayeredGuard)
        SetWindowAlpha(hWnd, 1);
    // A painted shadow darkens what lies under its strips: that is read from the screen now,
    // while the level does not cover it yet (a shown window's unpainted parts need not hold
    // the screen's picture).
    if (GetShadowSize() > 0 && (m_dwTrackFlags & 0x1000) == 0) {
        const int S = GetShadowSize();
        RECT rcContent = m_rcContent;
        if (::IsRectEmpty(&rcContent)) {
            ::GetClientRect(hWnd, &rcContent);
            rcContent.right -= S;
            rcContent.bottom -= S;
        }
        SaveScreenUnderShadow(m_ShadowMain, hWnd, rcContent, S);
        // A joined root also casts a shadow for its opener's part, so the screen under those
        // strips is read as well. The opener's rectangle is in screen coordinates and is converted
        // first.
        if (m_bCombineWithExclude && m_nCombineSide != 0 && m_pParentMenu == nullptr) {
            RECT rcOwner = m_rcExclude;
            ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rcOwner), 2);
            SaveScreenUnderShadow(m_ShadowCombined, hWnd, rcOwner, S);
        }
    }
    ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (!::IsWindow(hWnd))
        return false;
    if (bLayeredGuard) {
        // Paint messages are run now, while the window is still at alpha 1, so it turns opaque
        // with its content in place.
        TrackingFlushPaintMessages();
        SetWindowAlpha(hWnd, 255);
    }
    if (!::IsWindow(hWnd))
        return false;
    // A customized level takes the commands the site drags over it; any other level takes
    // the input.
    if (IsCustomizeMode())
        CExtPopupMenuCustomize::RegisterDropTarget(this, true);
    else
        SetInputMenu();
    return true;
}

// A fading menu shows without animation: kinds other than -1 and -2 become 0.
void CExtPopupMenuWnd::QueryAnimationKind(int& nKind)
{
    if ((m_dwTrackFlags & 0x100000) != 0 && nKind != -1 && nKind != -2)
        nKind = 0;
}

void CExtPopupMenuWnd::OnAnimationFinished()
{
    CExtPopupBaseWnd::OnAnimationFinished();
    HWND hWnd = m_hWnd;
    if (hWnd != nullptr)
        ::InvalidateRect(hWnd, nullptr, FALSE);
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    // The level gets the input before the site learns that the animation is over, so keys typed in
    // the meantime are replayed to this level.
    if (!IsCustomizeMode())
        SetInputMenu();
    // The shadow's own window is made once the level has its final shape. It is left out when flag
    // 0x1000 or 0x02000000 is set, and when the look asks for no shadow.
    if (UsesLayeredShadow() && hWnd != nullptr && m_ctrlShadow.GetSafeHwnd() == nullptr
        && (m_dwTrackFlags & 0x02001000) == 0) {
        int nKind = 0;
        if (CExtPaintManager* pPM = CurrentPaintManager())
            nKind = pPM->GetShadowSize();
        // A joined level casts the outline of the opener's part and of the menu.
        m_ctrlShadow.m_arrParts.clear();
        if (m_nCombineSide != 0 && m_bCombineWithExclude) {
            RECT rcOwner = m_rcExclude;
            ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rcOwner), 2);
            m_ctrlShadow.m_arrParts.push_back(rcOwner);
            m_ctrlShadow.m_arrParts.push_back(m_rcContent);
        }
        if (nKind > 0)
            m_ctrlShadow.Create(hWnd, nKind);
    }
    if (site.GetAnimatingMenu() == this)
        site.SetAnimatingMenu(nullptr);
    // Posted and not called directly, so the cursor is looked at after the current timer message
    // has ended.
    if (hWnd != nullptr && ::IsWindow(hWnd))
        ::PostMessageA(hWnd, WM_EXT_REPLAY_CURSOR, 0, 0);
}

// Stand-alone levels keep out of the site and count as their own input level, see GetInputMenu. A
// level without a window sets the site's input level to none.
void CExtPopupMenuWnd::SetInputMenu()
{
    if ((m_dwTrackFlags & 0x80000) != 0)
        return;
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    site.SetInputMenu(m_hWnd != nullptr ? this : nullptr);
}

// Gives the input back only when this level really has it, so closing one level does not take the
// input from another.
void CExtPopupMenuWnd::ReleaseInputMenu()
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if (!site.IsEmpty() && !site.IsShutdownMode() && site.GetInputMenu() == this)
        site.SetInputMenu(nullptr);
}

CExtPopupMenuWnd* CExtPopupMenuWnd::GetInputMenu()
{
    if ((m_dwTrackFlags & 0x80000) != 0)
        return this;
    return CExtPopupMenuSite::g_DefPopupMenuSite.GetInputMenu();
}

namespace {
void PaintOpenerItemArea(LPVOID pCookie, CDC& dc, HWND hWndMenu, const RECT& rcArea);
} // namespace

// Opens the sub-menu of an item beside it. With bSelectFirst, as used for the keyboard, the
// sub-menu starts with a selection and gets the input; without it the input stays with this level.
// It returns false when the item has no usable sub-menu or the opening failed.
bool CExtPopupMenuWnd::OpenSubMenu(int nIndex, bool bSelectFirst)
{
    if (nIndex < 0 || nIndex >= ItemGetCount() || m_hWnd == nullptr)
        return false;
    MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nIndex)];
    if (!item.IsPopup() || item.m_pPopup == nullptr || !item.IsEnabled())
        return false;
    CExtPopupMenuWnd* pChild = item.m_pPopup;
    // A sub-menu that is already open is not opened again. The keyboard then just selects its
    // first item and moves the input there.
    if (pChild->GetSafeHwnd() != nullptr) {
        if (bSelectFirst) {
            pChild->SelectItem(pChild->FindNextSelectable(-1, true));
            pChild->SetInputMenu();
        }
        return true;
    }
    // The key tips of this level give way to the sub-menu's.
    ShowKeyTips(false);
    // Other open sub-menus of this level close first.
    for (MENUITEMDATA& other : m_arrItems)
        if (other.m_pPopup != nullptr && other.m_pPopup != pChild && other.m_pPopup->GetSafeHwnd() != nullptr)
            other.m_pPopup->CloseMenu(false);
    // The sub-menu stands beside the item's inner rectangle. The level's left band belongs to
    // the item's row: a sub-menu that has to open on the left side opens beside the band, not
    // over it.
    RECT rcItem;
    if (!GetItemRect(nIndex, rcItem, true))
        return false;
    rcItem.left -= m_nLeftAreaWidth;
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
    // The parent link is set before the sub-menu is tracked, because the choice of monitor, the
    // placing, the fading and the owner window all depend on it.
    pChild->m_pParentMenu = this;
    pChild->m_bTopLevel = false;
    if (pChild->m_hWndCmdReceiver == nullptr)
        pChild->m_hWndCmdReceiver = m_hWndCmdReceiver;
    // The sub-menu inherits the report-only mode, the fading and the shadow switches from this
    // level, gets alignment 1, or 3 from right to left, and shows without animation.
    UINT nFlags = (m_dwTrackFlags & 0x02101600) | (IsRightToLeft() ? 3u : 1u) | 0x8000u;
    if (bSelectFirst)
        nFlags |= 0x40;
    // An item with the combined look lets the look join its sub-menu with it; the joined
    // part then shows the item.
    if (item.m_bCombinedLook)
        nFlags |= 0x20;
    pChild->UpdateCmdUI();
    HWND hWnd = m_hWnd;
    // The cookie is the item's index, and PaintOpenerItemArea uses it to find the item in the
    // parent when a joined sub-menu paints the opener's part.
    if (!pChild->TrackLevel(nFlags, rcItem.right, rcItem.top, &rcItem, reinterpret_cast<LPVOID>(INT_PTR(nIndex)),
                            reinterpret_cast<LPVOID>(&PaintOpenerItemArea), false))
        return false;
    if (!::IsWindow(hWnd))
        return false;
    // TrackLevel has given the input to the sub-menu. It is taken back, so keys still move through
    // this level while the sub-menu merely stands open.
    if (!bSelectFirst)
        SetInputMenu();
    return true;
}

// ---- selection and input -----------------------------------------------------------------------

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
        const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        if (!item.IsSeparator() && item.IsDisplayed())
            return i;
    }
    return -1;
}

void CExtPopupMenuWnd::InvalidateItem(int nIndex)
{
    RECT rc;
    if (m_hWnd != nullptr && GetItemRect(nIndex, rc, false))
        ::InvalidateRect(m_hWnd, &rc, FALSE);
}

// Carries out the choice of an item. It returns false for separators, disabled items and bad
// indices. After a command the level may have been deleted, so callers must not rely on it any
// more.
bool CExtPopupMenuWnd::ChooseItem(int nIndex)
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nIndex)];
    if (item.IsSeparator() || !item.IsEnabled())
        return false;
    // A plain pop-up item opens its sub-menu with the first entry selected. A split item goes on
    // and runs its own command.
    if (item.IsPopup() && !item.IsSplit())
        return OpenSubMenu(nIndex, true);
    GetRoot()->m_bItemChosen = true;
    // An item with a click callback changes its check mark and leaves the menu open, except in
    // help mode.
    if (item.m_pCbClick != nullptr && !IsHelpMode()) {
        item.m_bCheckBoxChecked = !item.m_bCheckBoxChecked;
        item.m_pCbClick(this, nIndex);
        InvalidateItem(nIndex);
        return true;
    }
    MarkUserDismissed();
    GetRoot()->MarkUserDismissed();
    ShowKeyTips(false);
    return EndMenuWithCommand(item.IsSplit() ? item.m_nSplitCmdID : item.m_nCmdID, item.m_hWndCmdReceiver);
}

// Ends the tree and delivers the command. Without fading, the levels are hidden and the site is
// reset before the command goes out, so the command's own windows do not meet an open menu.
bool CExtPopupMenuWnd::EndMenuWithCommand(UINT nCmdID, HWND hWndTarget)
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    HWND hWnd = m_hWnd;
    const bool bCustomize = IsCustomizeMode();
    const bool bFade = IsFadeOutClose();
    // The result is written before the reset, which clears the pointer.
    if (UINT* pResult = site.GetResultPointer())
        *pResult = nCmdID;
    // With flag 0x200 the caller wants just the identifier, so no command is looked up and none is
    // sent.
    const bool bReportOnly = (GetRoot()->m_dwTrackFlags & 0x200) != 0;
    if (hWndTarget == nullptr)
        hWndTarget = m_hWndCmdReceiver;
    CExtCmdItem* pCmd = nullptr;
    // The command is looked up while the menu still exists. After the reset the members used for
    // this may be gone.
    if (nCmdID != 0 && !bReportOnly && hWndTarget != nullptr && g_CmdManager.GetCmdManager() != nullptr) {
        if (LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(hWndTarget))
            pCmd = g_CmdManager->FindCommand(strProfile, nCmdID);
    }
    // Every level goes from the screen before the command runs.
    if (!bFade) {
        for (CExtPopupMenuWnd* p = this; p != nullptr; p = p->m_pParentMenu)
            if (p->GetSafeHwnd() != nullptr)
                ::ShowWindow(p->GetSafeHwnd(), SW_HIDE);
        if (!LayeredWindowsUsable())
            TrackingFlushPaintMessages();
    }
    if (m_hWndNotify != nullptr && ::IsWindow(m_hWndNotify))
        ::SendMessageA(m_hWndNotify, g_nMsgNotifyMenuClosed, nCmdID, reinterpret_cast<LPARAM>(this));
    if (!bFade) {
        if (CExtPopupMenuWnd* pTop = site.GetTopMenu())
            if (pTop->GetSafeHwnd() != nullptr)
                ::PostMessageA(pTop->GetSafeHwnd(), WM_CLOSE, 0, 0);
        LetBarsKnowTheTreeClosed(false);
    }
    const UINT nSystemCmd = nCmdID;
    if (hWndTarget != nullptr && ::IsWindow(hWndTarget) && (hWnd == nullptr || !::IsWindow(hWnd) || !bCustomize)) {
        if (pCmd != nullptr) {
            // The command item is copied: the reset may delete the menu and its receiver's
            // state must not be touched after that.
            if (!bFade)
                site.Reset();
            pCmd->Deliver(hWndTarget, false);
        } else {
            if (!bFade)
                site.Reset();
            if (!bReportOnly && nSystemCmd != 0) {
                // Identifiers from 0xF000 to 0xF1EF are system commands such as closing or moving
                // a window and go out as WM_SYSCOMMAND with the cursor's position. Others are
                // posted as WM_COMMAND.
                if (nSystemCmd >= 0xF000 && nSystemCmd < 0xF1F0) {
                    POINT pt = {0, 0};
                    ::GetCursorPos(&pt);
                    ::PostMessageA(hWndTarget, WM_SYSCOMMAND, nSystemCmd, MAKELPARAM(pt.x, pt.y));
                } else {
                    ::PostMessageA(hWndTarget, WM_COMMAND, nSystemCmd, 0);
                }
            }
        }
        if (nSystemCmd != 0)
            CExtSoundPlayer::Get()->PlayUiSound(3);
        // The reset above can have deleted this object. The saved handle decides whether members
        // may still be used.
        if (hWnd == nullptr || !::IsWindow(hWnd))
            return true;
    } else if (hWnd == nullptr || !::IsWindow(hWnd)) {
        return true;
    }
    if (!bFade)
        site.Reset();
    else if (::IsWindow(hWnd))
        DestroyWindow();
    return true;
}

// Closes this level and the sub-menus open under it. With bUpwards the parents' windows are
// destroyed at once as well; otherwise closing a sub-menu hands the input back to its parent, and
// closing the root ends the tree.
void CExtPopupMenuWnd::CloseMenu(bool bUpwards)
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    m_ShadowMain.Destroy();
    m_ShadowCombined.Destroy();
    ReleaseInputMenu();
    for (MENUITEMDATA& item : m_arrItems) {
        item.m_bSelected = false;
        if (item.m_pPopup != nullptr && item.m_pPopup->GetSafeHwnd() != nullptr) {
            if (bUpwards)
                item.m_pPopup->CWnd::DestroyWindow();
            else
                item.m_pPopup->CloseMenu(false);
        }
    }
    // Closing the sub-menus can take this level with it, so its window is tested before the
    // members are used again.
    if (!::IsWindow(hWnd))
        return;
    m_nCurIndex = -1;
    if (bUpwards) {
        for (CExtPopupMenuWnd* p = m_pParentMenu; p != nullptr; p = p->m_pParentMenu)
            if (p->GetSafeHwnd() != nullptr)
                p->CWnd::DestroyWindow();
        return;
    }
    // Closing the root ends the tree.
    if (m_pParentMenu == nullptr && site.GetTopMenu() == this) {
        // Closing without a choice reports command 0 to the caller.
        if (UINT* pResult = site.GetResultPointer())
            *pResult = 0;
        if (!IsFadeOutClose()) {
            // Read before the reset, because the reset deletes the menu.
            const bool bCustomize = IsCustomizeMode();
            if (m_ctrlShadow.GetSafeHwnd() != nullptr)
                ::ShowWindow(m_ctrlShadow.GetSafeHwnd(), SW_HIDE);
            ::ShowWindow(hWnd, SW_HIDE);
            site.Reset();
            if (!bCustomize)
                LetBarsKnowTheTreeClosed(false);
            return;
        }
        DestroyWindow();
        return;
    }
    // A level that does not fade is hidden together with its shadow first, so both disappear at
    // the same moment.
    if (!IsFadeOutClose()) {
        if (m_ctrlShadow.GetSafeHwnd() != nullptr)
            ::ShowWindow(m_ctrlShadow.GetSafeHwnd(), SW_HIDE);
        ::ShowWindow(hWnd, SW_HIDE);
    }
    DestroyWindow();
    // The parent level takes the input again.
    if (m_pParentMenu != nullptr && m_pParentMenu->GetSafeHwnd() != nullptr)
        m_pParentMenu->SetInputMenu();
}

// Tells whether closing this level fades it out. That needs layered windows and valid step values,
// and neither a selection change in progress nor the no-fade flag at the root may stand against
// it. The fading flag may be on the level itself or on a level above it.
bool CExtPopupMenuWnd::IsFadeOutClose() const
{
    if (!LayeredWindowsUsable() || m_nFadeStepCount <= 0 || m_nFadePeriod == 0)
        return false;
    // A level closed as a side effect of a selection change vanishes at once.
    if (IsFocusChangeRunning())
        return false;
    const CExtPopupMenuWnd* pRoot = this;
    while (pRoot->m_pParentMenu != nullptr)
        pRoot = pRoot->m_pParentMenu;
    if ((pRoot->m_dwTrackFlags & 0x01000000) != 0)
        return false;
    if ((m_dwTrackFlags & 0x100000) != 0)
        return true;
    return m_pParentMenu != nullptr && m_pParentMenu->IsFadeOutClose();
}

// For a fading level this only starts the fade and returns TRUE while the window still exists;
// OnFadeOutTimer destroys it later. Code that needs the window gone at once calls the CWnd
// version.
BOOL CExtPopupMenuWnd::DestroyWindow()
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return TRUE;
    if (!IsFadeOutClose())
        return CExtPopupBaseWnd::DestroyWindow();
    // A second call during the fade must not start it over.
    if (m_bClosing)
        return TRUE;
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    // The owners are told when the fade begins, not when it ends. PostNcDestroy sees m_bClosing
    // and does not tell them again. Each message can destroy the window, which is why it is tested
    // after them.
    if (m_pParentMenu == nullptr) {
        if (site.GetInputMenu() == this)
            site.SetInputMenu(nullptr);
        if (m_hWndCmdReceiver != nullptr && ::IsWindow(m_hWndCmdReceiver))
            ::SendMessageA(m_hWndCmdReceiver, g_nMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(this));
        if (m_hWndNotify != nullptr && ::IsWindow(m_hWndNotify))
            ::SendMessageA(m_hWndNotify, g_nMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(this));
        if (!::IsWindow(hWnd))
            return TRUE;
        LetBarsKnowTheTreeClosed(false);
        if (!::IsWindow(hWnd))
            return TRUE;
    }
    // While the current item's sub-menu is still visible no fade starts here. The fade timer of a
    // lower level walks up through its parents and fades them along with it.
    if (m_nCurIndex >= 0) {
        const MENUITEMDATA& cur = m_arrItems[static_cast<size_t>(m_nCurIndex)];
        if (cur.m_pPopup != nullptr && cur.m_pPopup->GetSafeHwnd() != nullptr
            && ::IsWindowVisible(cur.m_pPopup->GetSafeHwnd()))
            return TRUE;
    }
    for (CExtPopupMenuWnd* p = this; p != nullptr; p = p->m_pParentMenu) {
        p->m_bClosing = true;
        // A closing level keeps no delayed close: coming due during the fade it would destroy
        // the level at once, the fade would never end and the closing levels above it would
        // stay on the screen.
        if (p->m_bDelayedClosePending) {
            p->m_bDelayedClosePending = false;
            if (p->GetSafeHwnd() != nullptr)
                ::KillTimer(p->GetSafeHwnd(), ID_TIMER_DELAYED_CLOSE);
        }
        // The site remembers the root as closing, so the end of the fade knows that the object has
        // to be deleted.
        if (p->m_pParentMenu == nullptr)
            site.RegisterClosingMenu(p);
    }
    if (site.GetTopMenu() == this && (m_dwTrackFlags & 0x80000) == 0)
        site.Reset(false);
    m_nFadeStep = 0;
    ::SetTimer(hWnd, ID_TIMER_FADE_OUT, m_nFadePeriod, nullptr);
    return TRUE;
}

// One timer tick of the fade, run by the level that started it for itself and its parents. The
// ticks lower the alpha, and the one after the last step destroys the windows.
void CExtPopupMenuWnd::OnFadeOutTimer()
{
    HWND hWnd = m_hWnd;
    if (m_nFadeStep < m_nFadeStepCount) {
        for (CExtPopupMenuWnd* p = this; p != nullptr; p = p->m_pParentMenu) {
            HWND h = p->GetSafeHwnd();
            if (h == nullptr || !::IsWindowVisible(h))
                continue;
            // At the first step the windows become layered and let the mouse through, and they are
            // disabled, so a fading menu does not take input from what lies under it.
            if (m_nFadeStep == 0) {
                p->m_bClosing = true;
                const LONG ex = ::GetWindowLongA(h, GWL_EXSTYLE);
                if ((ex & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) != (WS_EX_LAYERED | WS_EX_TRANSPARENT))
                    ::SetWindowLongA(h, GWL_EXSTYLE, ex | WS_EX_LAYERED | WS_EX_TRANSPARENT);
                ::EnableWindow(h, FALSE);
            }
            // With five steps the alpha goes 204, 153, 102, 51, 0. The sixth tick then takes the
            // branch below.
            const BYTE nAlpha = static_cast<BYTE>(::MulDiv(m_nFadeStepCount - m_nFadeStep - 1, 255, m_nFadeStepCount));
            SetWindowAlpha(h, nAlpha);
            if (p->m_ctrlShadow.GetSafeHwnd() != nullptr && ::IsWindowVisible(p->m_ctrlShadow.GetSafeHwnd()))
                p->m_ctrlShadow.SetAlpha(nAlpha);
        }
        TrackingFlushPaintMessages();
        ++m_nFadeStep;
        return;
    }
    ::KillTimer(hWnd, ID_TIMER_FADE_OUT);
    if (m_ctrlShadow.GetSafeHwnd() != nullptr)
        m_ctrlShadow.DestroyWindow();
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    // The chain is collected before a window is destroyed, so the loop does not depend on parent
    // links while handlers run.
    std::vector<CExtPopupMenuWnd*> chain;
    for (CExtPopupMenuWnd* p = this; p != nullptr; p = p->m_pParentMenu)
        chain.push_back(p);
    CExtPopupMenuWnd* pRoot = chain.back();
    for (CExtPopupMenuWnd* p : chain) {
        if (p->m_ctrlShadow.GetSafeHwnd() != nullptr)
            p->m_ctrlShadow.DestroyWindow();
        if (p->GetSafeHwnd() != nullptr)
            p->CWnd::DestroyWindow();
    }
    // The faded root is no longer the site's: it is deleted now.
    if (site.IsClosingMenu(pRoot)) {
        site.UnregisterClosingMenu(pRoot);
        pRoot->UpdateFromMenuLevel(nullptr);
        // This level can be the root itself or belong to it, so nothing may be touched after the
        // delete.
        delete pRoot;
    }
}

// ---- painting --------------------------------------------------------------------------------

void CExtPopupMenuWnd::PaintContent(CDC& dc, bool bUseBackBuffer)
{
    if (m_hWnd == nullptr)
        return;
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const int cx = rcClient.right, cy = rcClient.bottom;
    // Painting straight into the given device context, for a caller that needs no buffer or a
    // window without area.
    if (!bUseBackBuffer || cx <= 0 || cy <= 0) {
        // The look may leave the corners of its menu frame out of what is painted.
        const int nSavedDC = ::SaveDC(dc.GetSafeHdc());
        if (CExtPaintManager* pPM = CurrentPaintManager())
            pPM->ClipMenuCorners(this, dc, false, 0);
        PaintMenu(dc);
        ::RestoreDC(dc.GetSafeHdc(), nSavedDC);
        return;
    }
    HDC hDC = dc.GetSafeHdc();
    HDC hMem = ::CreateCompatibleDC(hDC);
    HBITMAP hbm = ::CreateCompatibleBitmap(hDC, cx, cy);
    // When memory runs short the menu is still painted, directly and without the buffer.
    if (hMem == nullptr || hbm == nullptr) {
        if (hbm != nullptr)
            ::DeleteObject(hbm);
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        PaintMenu(dc);
        return;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hbm);
    // What the menu does not paint (the shadow band) shows the screen behind it.
    ::BitBlt(hMem, 0, 0, cx, cy, hDC, 0, 0, SRCCOPY);
    PaintMenu(*CDC::FromHandle(hMem));
    // The look may leave the corners of its menu frame out of what reaches the window.
    const int nSavedDC = ::SaveDC(hDC);
    if (CExtPaintManager* pPM = CurrentPaintManager())
        pPM->ClipMenuCorners(this, dc, false, 0);
    ::BitBlt(hDC, 0, 0, cx, cy, hMem, 0, 0, SRCCOPY);
    ::RestoreDC(hDC, nSavedDC);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hMem);
}

namespace {

// The owner paints the item when it answers the item's record; only while owner drawing
// is on for the tree (flag bit 0).
bool OfferItemToOwner(CExtPopupMenuWnd::DrawItemData_t& di, HWND hReceiver)
{
    return (di.m_nFlags & 0x01) != 0 && hReceiver != nullptr && ::IsWindow(hReceiver)
        && ::SendMessageA(hReceiver, CExtPopupMenuWnd::g_nMsgPopupDrawItem, 0, reinterpret_cast<LPARAM>(&di)) != 0;
}

// An item of the column layout as the look paints it (nRarely: bit 0 the item is a shown
// rarely used one, bit 1 the previous one is, bit 2 the next one is).
void PaintItemFace(CExtPaintManager* pPM, CObject* pSrc, CDC& dc, CExtPopupMenuWnd::MENUITEMDATA& item,
                   const RECT& rcInner, const RECT& rcOuter, bool bCustomize, BYTE nRarely)
{
    // The item's own icon comes first. Without one, an item that is no pop-up and is known to the
    // command manager takes the icon registered for its command.
    CExtCmdIcon* pIcon = item.m_iconOwn.IsEmpty() ? nullptr : &item.m_iconOwn;
    if (pIcon == nullptr && !item.IsPopup() && !item.m_bNoCmdManager && g_CmdManager.GetCmdManager() != nullptr
        && item.m_hWndCmdReceiver != nullptr) {
        if (LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(item.m_hWndCmdReceiver)) {
            CExtCmdIcon* p = g_CmdManager->GetCommandIcon(strProfile, item.m_nCmdID);
            if (p != nullptr && !p->IsEmpty())
                pIcon = p;
        }
    }
    HFONT hFont = item.m_bBold ? pPM->m_hFontMenuBold : nullptr;
    // While the menus are customized every item looks enabled, without check marks, and
    // only pop-ups show their selection.
    PAINTMENUITEMDATA data(pSrc, rcInner, rcOuter, item.m_nIconAreaWidth, item.m_sText, item.m_sAccelText, pIcon,
                           item.IsPopup(), item.m_bSelected && (!bCustomize || item.IsPopup()),
                           item.m_bChecked && !bCustomize, item.m_bRadio && !bCustomize,
                           item.m_bIndeterminate && !bCustomize, item.IsEnabled() || item.m_bPaintEnabled || bCustomize,
                           (nRarely & 0x01) != 0, (nRarely & 0x02) != 0, (nRarely & 0x04) != 0, item.m_nCmdID, hFont);
    if (item.IsSplit())
        data.m_nFlags2 |= 0x08;
    // Marks an item whose sub-menu is on the screen at the moment, so the look can tell it from
    // one that is just selected.
    if (item.IsPopup() && item.m_pPopup != nullptr && item.m_pPopup->GetSafeHwnd() != nullptr
        && ::IsWindowVisible(item.m_pPopup->GetSafeHwnd()))
        data.m_nFlags3 |= 0x01;
    pPM->PaintMenuItem(dc, data);
}

// The opener's part of a joined sub-menu: the item that opened it, as its own level paints
// it (the cookie is the item's index in the parent level; the area in the sub-menu's client
// coordinates).
void PaintOpenerItemArea(LPVOID pCookie, CDC& dc, HWND hWndMenu, const RECT& rcArea)
{
    auto* pSubMenu = dynamic_cast<CExtPopupMenuWnd*>(CWnd::FromHandlePermanent(hWndMenu));
    if (pSubMenu == nullptr)
        return;
    RECT rcScreen = rcArea;
    ::MapWindowPoints(hWndMenu, nullptr, reinterpret_cast<POINT*>(&rcScreen), 2);
    CExtPopupMenuWnd::PaintItemCovering(static_cast<int>(reinterpret_cast<INT_PTR>(pCookie)), &dc, pSubMenu,
                                        &rcScreen);
}

} // namespace

// Gives the painter as an untyped pointer, the form in which TrackPopupMenu takes it, so others
// can join a menu to an item in the same way.
LPVOID ExtPopupOpenerItemPainter()
{
    return reinterpret_cast<LPVOID>(&PaintOpenerItemArea);
}

// Paints an item of the parent level inside the sub-menu's window, where the joined shape covers
// the original. It does nothing when the parent, the item or the paint manager is missing, and
// nothing for separators.
void CExtPopupMenuWnd::PaintItemCovering(int nItem, CDC* pDC, CExtPopupMenuWnd* pSubMenu, const RECT* pRectOpener)
{
    if (pDC == nullptr || pSubMenu == nullptr || pRectOpener == nullptr || ::IsRectEmpty(pRectOpener))
        return;
    CExtPopupMenuWnd* pParent = pSubMenu->m_pParentMenu;
    CExtPaintManager* pPM = CurrentPaintManager();
    if (pParent == nullptr || pPM == nullptr || nItem < 0 || nItem >= pParent->ItemGetCount()
        || pSubMenu->GetSafeHwnd() == nullptr)
        return;
    MENUITEMDATA& item = pParent->m_arrItems[static_cast<size_t>(nItem)];
    RECT rcItem;
    if (item.IsSeparator() || !pParent->GetItemRect(nItem, rcItem, true))
        return;
    // The item where it lies on the screen, in the sub-menu's coordinates. The opener's area
    // can be wider than the item (it takes in the level's left band), so the item is not
    // moved to the area's corner.
    if (pParent->GetSafeHwnd() != nullptr) {
        ::MapWindowPoints(pParent->GetSafeHwnd(), pSubMenu->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcItem), 2);
    } else {
        RECT rcOpener = *pRectOpener;
        ::MapWindowPoints(nullptr, pSubMenu->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcOpener), 2);
        ::OffsetRect(&rcItem, rcOpener.left - rcItem.left, rcOpener.top - rcItem.top);
    }
    const HDC hDC = pDC->GetSafeHdc();
    // The sub-menu's own content is cut out of the clipping area, so the item does not paint over
    // its entries. The clipping is removed at the end.
    const RECT& rcContent = pSubMenu->m_rcContent;
    ::ExcludeClipRect(hDC, rcContent.left, rcContent.top, rcContent.right, rcContent.bottom);
    const CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
    const bool bOwnerDraw = pTop != nullptr && (pTop->m_dwTrackFlags & 0x800) != 0;
    DrawItemData_t di = {pDC, &rcItem, &rcItem, &item, pSubMenu,
                         static_cast<BYTE>((bOwnerDraw ? 0x01 : 0) | (item.IsPopup() ? 0x02 : 0))};
    if (!OfferItemToOwner(di, pSubMenu->m_hWndCmdReceiver)) {
        CObject* pSrc = static_cast<CObject*>(static_cast<CWnd*>(pSubMenu));
        // The owner has already been asked about this item, so its flag bit is taken out before a
        // row cell is painted.
        if (pParent->IsRowLayout())
            pParent->PaintRowCell(*pDC, item, rcItem, rcItem, static_cast<BYTE>(di.m_nFlags & ~0x01));
        else
            PaintItemFace(pPM, pSrc, *pDC, item, rcItem, rcItem, pSubMenu->IsCustomizeMode(), 0);
    }
    ::SelectClipRgn(hDC, nullptr);
}

// Paints from back to front: face, border, caption, items, then the buttons and bars, the opener's
// part and last the painted shadow. The receiver can take over the face, the border and single
// items. Without a paint manager the menu is just a filled rectangle.
void CExtPopupMenuWnd::PaintMenu(CDC& dc)
{
    CExtPaintManager* pPM = CurrentPaintManager();
    RECT rcContent = m_rcContent;
    if (::IsRectEmpty(&rcContent))
        ::GetClientRect(m_hWnd, &rcContent);
    HDC hDC = dc.GetSafeHdc();
    if (pPM == nullptr) {
        ::FillRect(hDC, &rcContent, ::GetSysColorBrush(COLOR_MENU));
        return;
    }
    CObject* pSrc = static_cast<CObject*>(static_cast<CWnd*>(this));
    const HWND hReceiver = m_hWndCmdReceiver;
    // The receiver answers with bits: 0x01 when it has painted the face, 0x02 when it has painted
    // the border. Each one skips the matching step below.
    DrawBackgroundData_t bk = {&dc, rcContent, this, 0};
    if (hReceiver != nullptr && ::IsWindow(hReceiver))
        ::SendMessageA(hReceiver, g_nMsgPopupDrawBackground, 0, reinterpret_cast<LPARAM>(&bk));
    if ((bk.m_nFlags & 0x01) == 0) {
        const COLORREF clr = pPM->GetMenuFaceColor(pSrc);
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FillRect(hDC, &rcContent, hBrush);
        ::DeleteObject(hBrush);
    }
    // A joined level's border opens where its opener's rectangle lies.
    const bool bJoined = m_bCombineWithExclude && m_nCombineSide != 0;
    RECT rcOwner = m_rcExclude;
    if (bJoined)
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcOwner), 2);
    if ((bk.m_nFlags & 0x02) == 0) {
        if (bJoined) {
            // The owner lies on the far side of the level's touching edge. The level's first
            // row on that side overlaps the owner's edge: the border runs in that row and
            // opens where the owner is.
            static const int s_nGapSide[5] = {0, 2, 1, 4, 3};
            RECT rcBody = rcContent, rcGap = rcOwner;
            switch (m_nCombineSide) {
            case 1: rcBody.top += 1; rcGap.bottom += 1; break;
            case 2: rcBody.bottom -= 1; rcGap.top -= 1; break;
            case 3: rcBody.right -= 1; rcGap.left -= 1; break;
            default: rcBody.left += 1; rcGap.right += 1; break;
            }
            pPM->PaintMenuBorderWithGap(dc, rcBody, rcGap, s_nGapSide[m_nCombineSide], pSrc);
        } else {
            pPM->PaintMenuBorder(dc, rcContent, pSrc);
        }
    }
    // The caption band above the items.
    const SIZE sizeCaption = MeasureMenuCaption();
    if (sizeCaption.cx > 0 && sizeCaption.cy > 0) {
        RECT M;
        AdjustClientForBorders(M);
        PaintMenuCaption(dc, RECT{rcContent.left + M.left, rcContent.top + M.top - sizeCaption.cy,
                                  rcContent.right - M.right, rcContent.top + M.top});
    }
    // The items that show, with their rarely used bits.
    struct Entry { int nIndex; RECT rcInner, rcOuter; BYTE nFlags; };
    // The visible items are collected first, because an item's look depends on whether its
    // neighbours are rarely used, and that includes the one after it.
    std::vector<Entry> entries;
    const bool bCustomize = IsCustomizeMode();
    for (int i = 0; i < ItemGetCount(); ++i) {
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        Entry e = {i, {}, {}, 0};
        if (!GetItemRect(i, e.rcInner, true) || !GetItemRect(i, e.rcOuter, false))
            continue;
        if (!::RectVisible(hDC, &e.rcOuter))
            continue;
        if (item.IsSeparator()) {
            // Bits of an entry: 0x01 rarely used, 0x02 the one before is, 0x04 the one after is,
            // 0x08 separator, 0x10 pop-up.
            e.nFlags |= 0x08;
        } else if (item.IsPopup()) {
            e.nFlags |= 0x10;
            if (!bCustomize && item.m_pPopup != nullptr && item.m_pPopup->IsAllItemsHidden() && !item.m_bForceDisplay
                && !item.m_bNoCmdManager)
                e.nFlags |= 0x01;
        } else if (item.m_pCbClick == nullptr && !bCustomize) {
            if (item.IsRarelyUsedCmd())
                e.nFlags |= 0x01;
        }
        entries.push_back(e);
    }
    for (size_t k = 0; k < entries.size(); ++k) {
        if (k > 0 && (entries[k - 1].nFlags & 0x01) != 0)
            entries[k].nFlags |= 0x02;
        if (k + 1 < entries.size() && (entries[k + 1].nFlags & 0x01) != 0)
            entries[k].nFlags |= 0x04;
    }
    for (size_t k = 0; k < entries.size(); ++k) {
        // A separator with rarely used items on both sides (0x02, 0x04 and 0x08 together) counts
        // as rarely used too, and its neighbours are told. The group is then painted as one block
        // without a break at the line.
        if ((entries[k].nFlags & 0x0E) == 0x0E && !bCustomize) {
            entries[k].nFlags |= 0x01;
            if (k > 0)
                entries[k - 1].nFlags |= 0x04;
            if (k + 1 < entries.size())
                entries[k + 1].nFlags |= 0x02;
        }
    }
    // The owner draws items when the tree was opened for it (the row layout asks the tree
    // the site runs), never while the menus are customized.
    const CExtPopupMenuWnd* pTop = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
    const CExtPopupMenuWnd* pOwnerDrawTree = (IsRowLayout() && pTop != nullptr) ? pTop : GetRoot();
    const bool bOwnerDraw = !bCustomize && (pOwnerDrawTree->m_dwTrackFlags & 0x800) != 0;
    const bool bRarely = g_bHighlightRarelyUsedItems;
    for (const Entry& e : entries) {
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(e.nIndex)];
        BYTE nDrawFlags = static_cast<BYTE>((bOwnerDraw ? 0x01 : 0) | (item.IsPopup() ? 0x02 : 0));
        if (bRarely)
            nDrawFlags |= static_cast<BYTE>(((e.nFlags & 0x01) ? 0x04 : 0) | ((e.nFlags & 0x02) ? 0x08 : 0)
                                            | ((e.nFlags & 0x04) ? 0x10 : 0));
        if (IsRowLayout()) {
            PaintRowCell(dc, item, e.rcInner, e.rcOuter, nDrawFlags);
            continue;
        }
        if (item.IsSeparator()) {
            DWORD dwFlags = (bOwnerDraw ? 0x100u : 0u) | ((bRarely && (e.nFlags & 0x01) != 0) ? 1u : 0u);
            pPM->PaintMenuSeparator(dc, e.rcOuter, item.m_nIconAreaWidth, dwFlags, pSrc);
            continue;
        }
        DrawItemData_t di = {&dc, &e.rcInner, &e.rcOuter, &item, this, nDrawFlags};
        if (!OfferItemToOwner(di, hReceiver))
            PaintItemFace(pPM, pSrc, dc, item, e.rcInner, e.rcOuter, bCustomize,
                          static_cast<BYTE>(bRarely ? (e.nFlags & 0x07) : 0));
        if (bCustomize)
            CExtPopupMenuCustomize::PaintItemMarks(this, dc, pPM, e.nIndex, e.rcInner);
    }
    // Where the cursor is (client), for the hover looks of the buttons.
    POINT ptCursor = {-32000, -32000};
    if (::GetCursorPos(&ptCursor))
        ::ScreenToClient(m_hWnd, &ptCursor);
    // Scroll buttons of a menu taller than the screen, each while there is content its way;
    // pressed while it scrolls.
    RECT rcScroll;
    // A position other than 0 means that items are hidden above; one short of the lower limit
    // means that there are more below.
    if (m_nScrollPos != 0 && GetScrollButtonRect(-2, rcScroll))
        pPM->PaintMenuScrollButton(dc, ::PtInRect(&rcScroll, ptCursor) != FALSE, m_nCurIndex == -2, true, rcScroll, pSrc);
    if (m_nScrollPos != GetMinScrollPos() && GetScrollButtonRect(-3, rcScroll))
        pPM->PaintMenuScrollButton(dc, ::PtInRect(&rcScroll, ptCursor) != FALSE, m_nCurIndex == -3, false, rcScroll, pSrc);
    // The size-grip band of a resizable level: the look paints all of it.
    RECT rcGrip;
    if (GetSizeGripBand(rcGrip))
        pPM->PaintMenuSideArea(dc, rcGrip, pSrc);
    // The tear-off bar, hot under the cursor.
    RECT rcTearOff;
    if (GetTearOffBarRect(rcTearOff)) {
        const bool bHover = !bCustomize && ::PtInRect(&rcTearOff, ptCursor) != FALSE;
        pPM->PaintMenuTearOffButton(dc, rcTearOff, bHover, bHover, pSrc);
    }
    // The expand button of hidden rarely used items: hot under the cursor (not while a
    // tear-off runs).
    RECT rcExpand;
    if (GetExpandButtonRect(rcExpand)) {
        const bool bHover = ::PtInRect(&rcExpand, ptCursor) != FALSE && TEAROFFNOTIFICATON::GetActive() == nullptr;
        pPM->PaintMenuExpandButton(dc, rcExpand, bHover, bHover, pSrc);
    }
    // The bottom buttons of an application menu: their receiver paints them.
    for (int nCode : {-7, -6}) {
        FileMenuButtonQueryData_t data;
        if (!GetAppMenuButtonRect(nCode, data.m_rcButton))
            continue;
        data.m_dwButtonFlag = nCode == -6 ? 0x400000 : 0x800000;
        data.m_pDC = &dc;
        data.m_nWidth = data.m_rcButton.right - data.m_rcButton.left;
        // Bit 0x01 marks the button as selected and 0x02 as pressed as well, so a pressed look is
        // given only to the current button.
        if (m_nCurIndex == nCode) {
            data.m_nFlags |= 0x01;
            if (m_nAppMenuButtonPressed == nCode)
                data.m_nFlags |= 0x02;
        }
        ::SelectClipRgn(hDC, nullptr);
        QueryFileMenuButton(data);
    }
    if (bJoined) {
        ::SelectClipRgn(hDC, nullptr);
        PaintCombinedArea(dc, rcOwner, rcContent);
    }
    // The painted shadow of systems without layered windows: a joined root casts one for its
    // opener's part first, and every joined level's own shadow leaves that part alone.
    const int S = GetShadowSize();
    // Flag 0x1000 turns the painted shadow off. The clipping is opened first, since the shadow
    // lies outside the content.
    if (S > 0 && (m_dwTrackFlags & 0x1000) == 0) {
        RECT rcEmpty = {0, 0, 0, 0};
        ::SelectClipRgn(hDC, nullptr);
        // While a bar torn off this menu tree floats beside the menu, the bar shows through
        // the shadows instead of what was behind the menu.
        HWND hSecond = nullptr;
        RECT rcSecond = {0, 0, 0, 0};
        if (TEAROFFNOTIFICATON* pTearOff = TEAROFFNOTIFICATON::GetActive()) {
            const HWND hBarFrame = pTearOff->m_hWndBar != nullptr && ::IsWindow(pTearOff->m_hWndBar)
                ? ::GetAncestor(pTearOff->m_hWndBar, GA_ROOT) : nullptr;
            if ((pTearOff->m_nFlags & TEAROFFNOTIFICATON::FLAG_RESHOWING) == 0 && hBarFrame != nullptr
                && (::GetWindowLongA(hBarFrame, GWL_STYLE) & WS_POPUP) != 0 && ::IsWindowVisible(hBarFrame)) {
                hSecond = hBarFrame;
                ::GetWindowRect(hBarFrame, &rcSecond);
            }
        }
        const RECT* pRcSecond = hSecond != nullptr ? &rcSecond : nullptr;
        if (bJoined) {
            const int nSaved = ::SaveDC(hDC);
            if (m_pParentMenu == nullptr) {
                ::ExcludeClipRect(hDC, rcContent.left, rcContent.top, rcContent.right, rcContent.bottom);
                m_ShadowCombined.Paint(pPM, dc, rcOwner, rcContent, rcEmpty, S, 75, 100, true, true, false, m_hWnd,
                                       hSecond, pRcSecond);
                ::SelectClipRgn(hDC, nullptr);
            }
            ::ExcludeClipRect(hDC, rcOwner.left, rcOwner.top, rcOwner.right, rcOwner.bottom);
            m_ShadowMain.Paint(pPM, dc, rcContent, rcOwner, rcEmpty, S, 75, 100, true, true, false, m_hWnd, hSecond,
                               pRcSecond);
            ::RestoreDC(hDC, nSaved);
            // The shadows leave the opener's part as the look painted it.
            PaintCombinedArea(dc, rcOwner, rcContent);
        } else {
            m_ShadowMain.Paint(pPM, dc, rcContent, rcEmpty, rcEmpty, S, 75, 100, true, true, false, m_hWnd, hSecond,
                               pRcSecond);
        }
    }
}

void CExtPopupMenuWnd::PaintCombinedArea(CDC& dc, const RECT& rcOwner, const RECT& rcContent)
{
    CExtPaintManager* pPM = CurrentPaintManager();
    if (pPM == nullptr || ::IsRectEmpty(&rcOwner))
        return;
    HDC hDC = dc.GetSafeHdc();
    pPM->PaintMenuCombinedArea(dc, rcOwner, rcContent, m_nCombineSide, static_cast<CObject*>(static_cast<CWnd*>(this)));
    ::SelectClipRgn(hDC, nullptr);
    // Without a painter from the opener, the part stays as the look has painted it.
    if (m_pCombinedAreaPainter == nullptr)
        return;
    // The opener paints itself into its part, on a copy of what is there already.
    const int cx = rcOwner.right - rcOwner.left, cy = rcOwner.bottom - rcOwner.top;
    HDC hMem = ::CreateCompatibleDC(hDC);
    HBITMAP hbm = hMem != nullptr ? ::CreateCompatibleBitmap(hDC, cx, cy) : nullptr;
    if (hbm == nullptr) {
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        return;
    }
    HGDIOBJ hOld = ::SelectObject(hMem, hbm);
    ::BitBlt(hMem, 0, 0, cx, cy, hDC, rcOwner.left, rcOwner.top, SRCCOPY);
    ::SetViewportOrgEx(hMem, -rcOwner.left, -rcOwner.top, nullptr);
    // The painter works in the menu window's client coordinates. The shifted origin maps the
    // opener's corner to 0, 0 of the small bitmap: with rcOwner.left at 40, a line at x = 45 lands
    // in column 5.
    auto pfn = reinterpret_cast<EXT_MENU_AREA_PAINTER>(m_pCombinedAreaPainter);
    pfn(m_pCombinedAreaCookie, *CDC::FromHandle(hMem), m_hWnd, rcOwner);
    ::SetViewportOrgEx(hMem, 0, 0, nullptr);
    ::BitBlt(hDC, rcOwner.left, rcOwner.top, cx, cy, hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hbm);
    ::DeleteDC(hMem);
}

LRESULT CExtPopupMenuWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A customized level takes the user's presses itself; it measures and lays out its items
    // again when they changed.
    if (message == CExtPopupMenuCustomize::WM_EXT_CUSTOMIZE_RELAYOUT || IsCustomizeMode()) {
        LRESULT lResult = 0;
        bool bRelayout = message == CExtPopupMenuCustomize::WM_EXT_CUSTOMIZE_RELAYOUT;
        const HWND hWnd = m_hWnd;
        // A true result means that the customizing code has dealt with the message; it may also
        // ask for a new layout. The relayout message asks for one by itself.
        if (bRelayout || CExtPopupMenuCustomize::OnLevelMessage(this, message, wParam, lParam, lResult, bRelayout)) {
            if (bRelayout && ::IsWindow(hWnd)) {
                SyncItems();
                // The level grows or shrinks at its present place and is not fitted to the screen
                // again. The shadow window is dropped because its size no longer matches.
                const SIZE size = CalcWindowSize();
                const int S = GetShadowSize();
                ::SetRect(&m_rcContent, 0, 0, size.cx - S, size.cy - S);
                if (m_ctrlShadow.GetSafeHwnd() != nullptr)
                    m_ctrlShadow.DestroyWindow();
                ::SetWindowPos(hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                ::InvalidateRect(hWnd, nullptr, TRUE);
            }
            return lResult;
        }
    }
    switch (message) {
    case WM_DESTROY:
        // The key tips are windows of their own and go while the level's window still exists.
        DestroyKeyTips();
        break;
    case WM_EXT_FLUSH_KEYS:
        CExtPopupMenuSite::g_DefPopupMenuSite.FlushQueuedKeys();
        return 0;
    case WM_EXT_OPEN_SUBMENU:
        OpenSubMenu(static_cast<int>(wParam), lParam != 0);
        return 0;
    case WM_EXT_TRACK_RESIZE:
        if (IsResizable()) {
            m_bResizing = true;
            TrackResize(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)),
                        (m_dwTrackFlags & 0x8000000) != 0);
        }
        return 0;
    case WM_NCHITTEST: {
        RECT rcBand;
        if (IsResizable() && GetSizeGripBand(rcBand)) {
            ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcBand), 2);
            // The casts to short keep the sign. On a monitor left of the primary one, a low word
            // of 0xFFF6 means x = -10.
            const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (::PtInRect(&rcBand, pt)) {
                // With flag 0x8000000 the level resizes in height only, so the whole band acts as
                // the bottom edge. Otherwise only the grip at its right end reacts.
                if ((m_dwTrackFlags & 0x8000000) != 0)
                    return HTBOTTOM;
                rcBand.left = rcBand.right - GetSizeGripMetrics().cx;
                if (::PtInRect(&rcBand, pt))
                    return HTBOTTOMRIGHT;
            }
        }
        break;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        // The site's mouse hook routes the input of an open tree; a level outside the site
        // (a stand-alone menu) takes its own.
        CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        POINT ptScreen = {x, y};
        ::ClientToScreen(m_hWnd, &ptScreen);
        // Message and screen position must both match what the hook let through. The note is
        // cleared once used, so a later message at the same spot is handled normally.
        if (!site.IsEmpty() && site.GetTopMenu() == GetRoot() && site.m_nPassedMouseMsg == message
            && site.m_ptPassedMouse.x == ptScreen.x && site.m_ptPassedMouse.y == ptScreen.y) {
            site.m_nPassedMouseMsg = 0;
            return 0;   // the hook has decided on it already
        }
        // A message sent to the window itself (not through the input queue).
        bool bPassOn = false;
        const bool bOld = m_bDirectInput;
        m_bDirectInput = true;
        HWND hWnd = m_hWnd;
        if (message == WM_MOUSEMOVE)
            OnTranslateMouseMoveEvent(message, x, y, &bPassOn);
        else
            OnTranslateMouseClickEvent(message, x, y, &bPassOn);
        // Handling the input can close and delete this menu. The old value is restored only while
        // the window still exists.
        if (::IsWindow(hWnd))
            m_bDirectInput = bOld;
        return 0;
    }
    case WM_MOUSEWHEEL:
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        bool bPassOn = false;
        const bool bOld = m_bDirectInput;
        m_bDirectInput = true;
        HWND hWnd = m_hWnd;
        OnTranslateKeyboardEvent(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam), &bPassOn);
        if (::IsWindow(hWnd))
            m_bDirectInput = bOld;
        return 0;
    }
    case WM_EXT_REPLAY_CURSOR:
        ReplayCursor();
        return 0;
    case WM_TIMER:
        if (wParam == ID_TIMER_FADE_OUT) {
            OnFadeOutTimer();
            return 0;
        }
        if (OnMenuTimer(wParam))
            return 0;
        break;
    case WM_CANCELMODE: {
        CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
        // A customized level and a tear-off in progress stay open when the system asks for modes
        // to be cancelled.
        if (IsCustomizeMode() || TEAROFFNOTIFICATON::GetActive() != nullptr)
            return 0;
        // The cancelled tree has to vanish at once, so the no-fade flag is set on this level and,
        // before the reset, on the root.
        m_dwTrackFlags |= 0x01000000;
        const HWND hWnd = m_hWnd;
        if ((m_dwTrackFlags & 0x80000) == 0 && !m_bClosing) {
            CExtPopupMenuWnd* pRoot = GetRoot();
            if (site.GetTopMenu() == pRoot) {
                pRoot->m_dwTrackFlags |= 0x01000000;
                site.Reset();
            }
        }
        if (!::IsWindow(hWnd))
            LetBarsKnowTheTreeClosed(false);
        return 0;
    }
    case WM_ACTIVATEAPP:
        if (m_hWnd != nullptr && !::IsWindowVisible(m_hWnd)) {
            m_dwTrackFlags &= ~DWORD(0x4000);
        }
        // wParam is 0 when the program loses activation, and the tree then closes. The message
        // does not go on to the base class, because this object may be gone by then.
        if (wParam != 0)
            break;
        MarkUserDismissed();
        GetRoot()->CloseMenu(false);
        return 0;
    default:
        break;
    }
    return CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
}

void CExtPopupMenuWnd::PostNcDestroy()
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    // The input goes back to the parent level when that still has a window, so the site is not
    // left pointing at a level without one.
    if (site.GetInputMenu() == this)
        site.SetInputMenu(m_pParentMenu != nullptr && m_pParentMenu->GetSafeHwnd() != nullptr ? m_pParentMenu : nullptr);
    if (site.GetAnimatingMenu() == this)
        site.SetAnimatingMenu(nullptr);
    CExtPopupBaseWnd::PostNcDestroy();
    // A root that went without fading tells its owners that it has closed (a root that faded
    // out told them when its fade began); then the tree it headed is over for the site as well. The
    // reset may delete this menu: nothing of it is touched afterwards.
    if (m_pParentMenu != nullptr || IsCustomizeMode() || m_bClosing || IsFadeOutClose())
        return;
    // The handles and the flag are copied first, because the receivers' handlers can end the menu.
    const HWND hWndCmdReceiver = m_hWndCmdReceiver, hWndNotify = m_hWndNotify;
    const bool bStandAlone = (m_dwTrackFlags & 0x80000) != 0;
    if (hWndCmdReceiver != nullptr && ::IsWindow(hWndCmdReceiver))
        ::SendMessageA(hWndCmdReceiver, g_nMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(this));
    if (hWndNotify != nullptr && ::IsWindow(hWndNotify))
        ::SendMessageA(hWndNotify, g_nMsgNotifyMenuClosed, 0, reinterpret_cast<LPARAM>(this));
    if (!bStandAlone && !site.IsEmpty() && !site.IsShutdownMode())
        site.Reset();
}

CExtPopupMenuWnd* FindCmdTargetUpChain(HWND hWndCmdTarget, CRuntimeClass* pMenuClass,
                                       CObject* pCookie, LPARAM lParam)
{
    (void)lParam;
    // The class is checked first, so the cast of the created object at the end is valid.
    if (pMenuClass == nullptr || !pMenuClass->IsDerivedFrom(RUNTIME_CLASS(CExtPopupMenuWnd)))
        return nullptr;
    EXT_INSTANTIATE_POPUP_MENU_DATA data = {pMenuClass, pCookie, nullptr};
    for (HWND h = hWndCmdTarget; h != nullptr && ::IsWindow(h);) {
        ::SendMessageA(h, CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu,
                       reinterpret_cast<WPARAM>(&data), 0);
        if (data.m_pResult != nullptr)
            return data.m_pResult;
        // A child window hands the question on to its parent. The walk ends with the first window
        // that supplies a menu or when there is no further parent.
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
    // No window has supplied a menu, so a plain object of the asked class is made. The caller has
    // to expect null.
    return static_cast<CExtPopupMenuWnd*>(pMenuClass->CreateObject());
}

// ---- the services the foundation's dialogs use ---------------------------------------------

namespace {

// Shows a window's system menu as a menu of this kind. Until the tracking succeeds the menu object
// belongs to this function and is deleted on each failure; after that the site keeps it and
// deletes it when the tree closes.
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
    // From right to left the opener's rectangle moves by the same offset as the track point, so
    // the two keep their places relative to each other.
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
    // The constructor runs when the static object below is initialized and enters the three menu
    // services in the toolkit's table, so the code that calls them needs no direct link to the
    // menu classes.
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

// Paints just the plain face and border and returns the content rectangle through rcArea. Null
// tells the caller that no paint manager is there and that the area has merely been filled.
CExtPaintManager* CExtPopupMenuWnd::PaintMenuFaceAndBorder(CDC& dc, RECT& rcArea)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    rcArea = m_rcContent;
    if (::IsRectEmpty(&rcArea))
        ::GetClientRect(m_hWnd, &rcArea);
    HDC hDC = dc.GetSafeHdc();
    if (pPM == nullptr) {
        ::FillRect(hDC, &rcArea, ::GetSysColorBrush(COLOR_MENU));
        return nullptr;
    }
    CObject* pSrc = static_cast<CObject*>(static_cast<CWnd*>(this));
    const COLORREF clrBack = pPM->GetMenuFaceColor(pSrc);
    // A face colour of -1 means that there is none, so the background stays as it is and only the
    // border is painted.
    if (clrBack != static_cast<COLORREF>(-1)) {
        HBRUSH hBrush = ::CreateSolidBrush(clrBack);
        ::FillRect(hDC, &rcArea, hBrush);
        ::DeleteObject(hBrush);
    }
    pPM->PaintMenuBorder(dc, rcArea, pSrc);
    return pPM;
}
