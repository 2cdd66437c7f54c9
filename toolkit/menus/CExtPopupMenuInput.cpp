// Selection, mouse and keyboard of one menu level: hit testing of the items and the special
// areas, the current item and the hover candidate with delayed opening and closing of
// sub-menus, scrolling by the scroll buttons, the expand button of hidden rarely used items,
// navigation with wrap-around, mnemonics through the keyboard layout and the hand-over to
// the menu bar.
#include "CExtPopupMenuWnd.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "CExtPopupMenuTipWnd.h"
#include "ExtResourceManager.h"

#include "ExtCmdItem.h"
#include "ExtCmdManager.h"
#include "ExtPaintManagerHolder.h"

#include <framework/frame.h>
#include <framework/fwres.h>

#include <algorithm>
#include <map>

// Milliseconds between HoverItem naming a popup item as candidate and OnMenuTimer opening its
// sub-menu. HoverItem reads the value when it starts the timer, so a change applies from the next
// candidate on.
UINT CExtPopupMenuWnd::g_nHoverOpenDelay = 300;
// Milliseconds a sub-menu stays open after the mouse has moved the selection off its opener.
// DeselectItem starts this timer on the window of the sub-menu, not on that of the parent.
UINT CExtPopupMenuWnd::g_nDelayedCloseDelay = 300;
// Milliseconds without a new selection after which a root level shows its hidden items by itself.
// SelectItem restarts the wait at its end, and only if it opened no sub-menu.
UINT CExtPopupMenuWnd::g_nAutoExpandDelay = 4000;
// Milliseconds per scroll tick. With the step of 5 pixels below, a held scroll button moves the
// items 20 times a second, about 100 pixels.
UINT CExtPopupMenuWnd::g_nScrollPeriod = 50;
int CExtPopupMenuWnd::g_nScrollStep = 5;
// Governs only the hover timer armed in OnTranslateMouseMoveEvent. With false, a click on the
// expand button, Ctrl+Down and the automatic expansion still work.
bool CExtPopupMenuWnd::g_bExpandOnHover = true;
bool CExtPopupMenuWnd::g_bMenuShowTips = true;
bool CExtPopupMenuWnd::g_bAnimateExpand = true;
bool (*CExtPopupMenuWnd::g_pfnBarMenuTracking)() = nullptr;

namespace {

// Asked for at each call instead of being kept, so a replaced paint manager is picked up at once.
// HitTestItem is prepared for a null result.
CExtPaintManager* PaintManager() { return g_PaintManagerHolder.GetCurrentPaintManager(); }

// Nesting depth of the trackers per level. An entry exists only while its count is at least 1,
// because Leave erases it instead of storing 0; IsTracked relies on this and tests mere presence.
std::map<const CExtPopupMenuWnd*, int>& FocusCounts()
{
    static std::map<const CExtPopupMenuWnd*, int> m;
    return m;
}

// The key's state as the thread's input has seen it so far: keys typed ahead are judged
// with the modifiers that were down when they were typed.
bool IsKeyDown(int vk) { return (::GetKeyState(vk) & 0x8000) != 0; }

// A window of the level (an in-place editor) or one of its children.
bool IsChildOf(HWND hParent, HWND hWnd)
{
    // The level's own window does not count, only its descendants. Callers use this to tell an
    // editor inside the level, which needs its own mouse and keys, from the bare menu surface.
    return hParent != nullptr && hWnd != nullptr && hWnd != hParent && ::IsChild(hParent, hWnd);
}

} // namespace

// ---- focus tracker ---------------------------------------------------------------------------

CExtPopupMenuWnd::ItemFocusTracker_t::ItemFocusTracker_t(CExtPopupMenuWnd* pMenu) : m_pMenu(pMenu)
{
    // The tracker uses the menu pointer only as a map key and does not read through it. The scope
    // can therefore end correctly even when the level was closed while it was running.
    Enter();
}

// The scope ends the tracking: exactly one Leave for the Enter of the constructor, so nested
// trackers of one level count down to where they started.
CExtPopupMenuWnd::ItemFocusTracker_t::~ItemFocusTracker_t() { Leave(); }

// A level not in the map yet starts from the 0 that operator[] inserts, so its first Enter gives
// 1.
void CExtPopupMenuWnd::ItemFocusTracker_t::Enter() { ++FocusCounts()[m_pMenu]; }

// Two nested trackers bring the count to 2; the first Leave makes it 1 and the second removes the
// entry. A Leave without an entry does nothing, so the count cannot drop below zero.
void CExtPopupMenuWnd::ItemFocusTracker_t::Leave()
{
    auto it = FocusCounts().find(m_pMenu);
    if (it == FocusCounts().end())
        return;
    if (it->second <= 1)
        FocusCounts().erase(it);
    else
        --it->second;
}

bool CExtPopupMenuWnd::ItemFocusTracker_t::IsTracked() const { return FocusCounts().count(m_pMenu) != 0; }

int CExtPopupMenuWnd::ItemFocusTracker_t::GetCount(const CExtPopupMenuWnd* pMenu)
{
    // Looked up with find, since operator[] would insert a 0 entry and make IsTracked answer true
    // for a level without a tracker.
    auto it = FocusCounts().find(pMenu);
    return it == FocusCounts().end() ? 0 : it->second;
}

// Tells whether a selection change is under way in this level or one of its ancestors, so that a
// focus loss can be recognised as a side effect of it. Trackers of sub-menus are not considered.
bool CExtPopupMenuWnd::IsFocusChangeRunning() const
{
    // A close the user asked for is never a side effect.
    if (m_bUserDismissed)
        return false;
    // The walk goes up to the root because a parent that changes its selection opens and closes
    // this level, while the tracker is then registered for the parent only.
    for (const CExtPopupMenuWnd* p = this; p != nullptr; p = p->m_pParentMenu)
        if (ItemFocusTracker_t::GetCount(p) > 0)
            return true;
    return false;
}

// ---- helpers ---------------------------------------------------------------------------------

bool CExtPopupMenuWnd::ItemIsSelectable(int nIndex) const
{
    // The range check lets callers hand in a hit code such as -1 or -4 directly; anything that is
    // not an item index counts as not selectable.
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return false;
    const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nIndex)];
    if (item.IsSeparator())
        return false;
    // A popup item is judged by its own flag alone; the enabled state used for commands below is
    // not asked.
    if (item.IsPopup())
        return !item.m_bPopupDisabled;
    // Window commands stay selectable while the window disables them (as in the system's
    // own window menu); choosing them does nothing then.
    return item.IsEnabled() || item.IsSystemCommand();
}

// SelectItem asks this of a sub-menu before it shows or opens it. With false the item would still
// be selected, but its sub-menu would stay closed.
bool CExtPopupMenuWnd::CanTakeInputFocus() const { return true; }

// Mouse and keyboard handlers ask this first and swallow or drop their input while it is true.
// Direct input overrides the other conditions, including a running animation of this level.
bool CExtPopupMenuWnd::IsInputBlocked() const
{
    if (m_bDirectInput)
        return false;
    if (!IsAnimationFinished())
        return true;
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    // A level tracked with this flag does not depend on the state of the shared site. Other levels
    // are blocked while the site is empty, shutting down or animating some level, even if that is
    // a different one.
    if ((m_dwTrackFlags & 0x80000) != 0)
        return false;
    return site.IsEmpty() || site.IsShutdownMode() || site.GetAnimatingMenu() != nullptr;
}

// Treats the resting pointer as if it had just moved, so that the item under it is picked up
// without a real mouse message. It runs the normal move handler, with its hit test and selection
// rules.
void CExtPopupMenuWnd::ReplayCursor()
{
    HWND hWnd = m_hWnd;
    POINT pt;
    if (hWnd == nullptr || !::IsWindowVisible(hWnd) || !::GetCursorPos(&pt))
        return;
    // A pointer still at the spot where the level opened has not been moved by the user and must
    // not select anything.
    if (pt.x == m_ptLastCursorAtOpen.x && pt.y == m_ptLastCursorAtOpen.y)
        return;
    // Another window may cover the level at this point, for example one of its own sub-menus or an
    // editor inside it.
    if (::WindowFromPoint(pt) != hWnd)
        return;
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if ((m_dwTrackFlags & 0x80000) == 0 && site.GetInputMenu() != this)
        return;
    ::ScreenToClient(hWnd, &pt);
    // The answer is dropped, as there is no real input that could be passed on.
    bool bPassOn = false;
    OnTranslateMouseMoveEvent(WM_MOUSEMOVE, pt.x, pt.y, &bPassOn);
}

// Closes this level and leaves its opener selected in the parent, as Left and Escape need it.
// Returns false for a root level or a parent without a window, and keyLeft then turns to the menu
// bar.
bool CExtPopupMenuWnd::ReturnToParentLevel()
{
    if (m_pParentMenu == nullptr || m_pParentMenu->GetSafeHwnd() == nullptr)
        return false;
    HWND hWnd = m_hWnd;
    CExtPopupMenuWnd* pParent = m_pParentMenu;
    // Remembered now because DeselectItem sets the parent's index to -1, while the same item has
    // to be selected again afterwards.
    const int i = pParent->m_nCurIndex;
    // The parent takes the input before its DeselectItem closes this level, so the input does not
    // stay with a window that is going away.
    pParent->SetInputMenu();
    pParent->DeselectItem(false, true, false);
    // Opening is switched off here; otherwise the sub-menu just closed would come up again at
    // once.
    if (pParent->GetSafeHwnd() != nullptr && i >= 0)
        pParent->SelectItem(i, false, true, true, false);
    // Only a level whose window outlived the parent's DeselectItem takes the input back.
    if (hWnd != nullptr && ::IsWindow(hWnd))
        SetInputMenu();
    return true;
}

// Marks the chain of open levels as closed by the user, upwards through the parents and downwards
// through the sub-menu of the current item. IsFocusChangeRunning then answers false for the marked
// levels, so their closing is not taken for a side effect.
void CExtPopupMenuWnd::MarkUserDismissed()
{
    if (m_bUserDismissed)
        return;
    // Set before the calls to parent and child. Each of them would otherwise come back to this
    // level, and the recursion would not end.
    m_bUserDismissed = true;
    if (m_pParentMenu != nullptr && !m_pParentMenu->m_bUserDismissed)
        m_pParentMenu->MarkUserDismissed();
    if (m_nCurIndex >= 0 && m_nCurIndex < ItemGetCount()) {
        CExtPopupMenuWnd* pChild = m_arrItems[static_cast<size_t>(m_nCurIndex)].m_pPopup;
        if (pChild != nullptr && !pChild->m_bUserDismissed)
            pChild->MarkUserDismissed();
    }
}

int CExtPopupMenuWnd::g_nMenuTipKind = 0;
int CExtPopupMenuWnd::g_nRowLayoutTipKind = 6;
int CExtPopupMenuWnd::g_nTearOffTipKind = 8;

// Works on the raw pointers instead of GetTipWnd and GetScreenTipWnd, so hiding does not create a
// tip window that was not needed so far. Hidden tips are kept for the next use.
void CExtPopupMenuWnd::HideTips(bool bAll)
{
    (void)bAll;
    if (m_pTipWnd != nullptr)
        m_pTipWnd->Hide();
    if (m_pScreenTipWnd != nullptr)
        m_pScreenTipWnd->Hide();
}

// Created on first use and kept in the member, so a level that shows no tips has no tip object.
// Code that only wants to hide a tip should test the member instead of calling this.
CExtPopupMenuTipWnd& CExtPopupMenuWnd::GetTipWnd()
{
    if (m_pTipWnd == nullptr)
        m_pTipWnd = new CExtPopupMenuTipWnd;
    return *m_pTipWnd;
}

CExtPopupScreenTipWnd& CExtPopupMenuWnd::GetScreenTipWnd()
{
    if (m_pScreenTipWnd == nullptr)
        m_pScreenTipWnd = new CExtPopupScreenTipWnd;
    return *m_pScreenTipWnd;
}

// An empty screen tip is reported as null, so callers need only one test before they show it.
// Separators and items without a command node have none.
CExtCustomizeCmdScreenTip* CExtPopupMenuWnd::MENUITEMDATA::GetScreenTip() const
{
    if (IsSeparator() || m_pCmdNode == nullptr)
        return nullptr;
    CExtCustomizeCmdScreenTip* pTip = m_pCmdNode->CmdScreenTipFindForDisplaying(true);
    return (pTip != nullptr && !pTip->IsEmpty()) ? pTip : nullptr;
}

// Returns true when the screen tip stands at the item, which tells ShowItemTip to leave out the
// plain tip. False means there is no content, no window or no rectangle, and the plain tip gets
// its turn.
bool CExtPopupMenuWnd::MENUITEMDATA::ShowScreenTip(CExtPopupScreenTipWnd& tip) const
{
    CExtPopupMenuWnd* pMenu = m_pOwnerMenu;
    const CExtCustomizeCmdScreenTip* pContent = GetScreenTip();
    if (pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr || pContent == nullptr)
        return false;
    // The two corners are mapped to screen coordinates below, since the tip compares and places
    // its target on the screen.
    RECT rc;
    if (!pMenu->GetItemRect(m_nItemIndex, rc, true))
        return false;
    ::MapWindowPoints(pMenu->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
    // The same target under the same owner is left alone. Repeated calls while the pointer stays
    // on one item would otherwise hide and rebuild the tip each time.
    if (tip.GetSafeHwnd() != nullptr && ::EqualRect(&tip.GetTarget(), &rc)
        && tip.GetOwnerWnd() == pMenu->GetSafeHwnd())
        return true;
    tip.Hide();
    // The accelerator text of the command comes first; the text kept in the item serves only items
    // without a command.
    const CExtCmdItem* pCmd = GetCmd();
    tip.SetContent(*pContent, pCmd != nullptr ? static_cast<LPCTSTR>(pCmd->m_sAccelText)
                                              : static_cast<LPCTSTR>(m_sAccelText));
    return tip.Show(pMenu, rc, false);
}

// Items laid out in rows use a different kind of tip than items stacked in a list; ShowItemTip
// hands the value to SetTipKind.
int CExtPopupMenuWnd::GetItemTipKind() const { return IsRowLayout() ? g_nRowLayoutTipKind : g_nMenuTipKind; }

// Takes the first source that has a text: the item's own status tip, then the prompt of a system
// command, then the status tip of the command. Popup items and separators give an empty string,
// which makes ShowItemTip show nothing.
CString CExtPopupMenuWnd::MENUITEMDATA::GetTipText() const
{
    if (IsSeparator() || IsPopup())
        return CString();
    if (!m_sStatusTip.IsEmpty())
        return m_sStatusTip;
    CExtCmdItem* pCmd = GetCmd();
    if (IsSystemCommand()) {
        UINT nPrompt = 0;
        // Windows uses the low four bits of a system command id internally, so they are masked off
        // before the comparison. An id of 0xF012 becomes 0xF010 and selects prompt 0xEF01.
        switch (m_nCmdID & 0xFFF0) {
        case 0xF000: nPrompt = 0xEF00; break;
        case 0xF010: nPrompt = 0xEF01; break;
        case 0xF020: nPrompt = 0xEF02; break;
        case 0xF030: nPrompt = 0xEF03; break;
        case 0xF040: nPrompt = 0xEF04; break;
        case 0xF050: nPrompt = 0xEF05; break;
        case 0xF060: nPrompt = 0xEF06; break;
        case 0xF120: nPrompt = 0xEF12; break;
        case 0xF130: nPrompt = 0xEF13; break;
        default: break;
        }
        CString s;
        // The toolkit's own resources are tried before the framework's. A string that loads but is
        // empty counts as missing, so the second source still gets its chance.
        if (nPrompt != 0 && ((g_ResourceManager->LoadStringDefault(s, nPrompt) && !s.IsEmpty())
                             || (AfxLoadFrameworkString(nPrompt, s) && !s.IsEmpty()))) {
            // Such prompts may hold a long text and a short one separated by a line break. Only
            // the part before the last break is kept: "Close the window\nClose" gives "Close the
            // window". Without a break the string is used whole.
            const int nLast = s.ReverseFind('\n');
            if (nLast >= 0)
                s = s.Left(nLast);
            return s;
        }
    }
    // Also reached by a system command for which no prompt was found.
    return pCmd != nullptr ? pCmd->m_sTipStatus : CString();
}

// Shows either the screen tip or the plain tip of an item and hides the other kind first, so the
// two do not stand side by side. Negative hit codes are turned away by the range check.
void CExtPopupMenuWnd::ShowItemTip(int nIndex)
{
    // The suppression flag is the answer of the command receiver to the latest SendItemCovering,
    // so the selection has to be reported before the tip is shown.
    if (!g_bMenuShowTips || m_bTipsSuppressed || m_hWnd == nullptr || nIndex < 0 || nIndex >= ItemGetCount())
        return;
    // A command with a screen tip shows it instead of the plain tip.
    if (m_arrItems[static_cast<size_t>(nIndex)].ShowScreenTip(GetScreenTipWnd())) {
        if (m_pTipWnd != nullptr)
            m_pTipWnd->Hide();
        return;
    }
    if (m_pScreenTipWnd != nullptr)
        m_pScreenTipWnd->Hide();
    const CString sTip = m_arrItems[static_cast<size_t>(nIndex)].GetTipText();
    if (sTip.IsEmpty())
        return;
    RECT rc;
    if (!GetItemRect(nIndex, rc, false))
        return;
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    CExtPopupMenuTipWnd& tip = GetTipWnd();
    tip.SetText(sTip);
    tip.SetTipKind(GetItemTipKind());
    tip.Show(this, rc, false);
}

// Called on each mouse move over the tear-off bar, but shown only for the level that holds the
// input.
void CExtPopupMenuWnd::ShowTearOffTip()
{
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    RECT rc;
    if (!g_bMenuShowTips || m_bTipsSuppressed || m_hWnd == nullptr || site.GetInputMenu() != this
        || !GetTearOffBarRect(rc))
        return;
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    CExtPopupMenuTipWnd& tip = GetTipWnd();
    // A visible tip that already points at the bar stays as it is, which keeps it from flickering
    // while the pointer moves along the bar.
    if (tip.GetSafeHwnd() != nullptr && ::IsWindowVisible(tip.GetSafeHwnd()) && ::EqualRect(&tip.GetTarget(), &rc))
        return;
    CString sTip;
    // Built-in text for the case that the resource is missing or empty.
    if (!g_ResourceManager->LoadStringDefault(sTip, 30402) || sTip.IsEmpty())
        sTip = "Drag to make this menu float";
    tip.SetText(sTip);
    tip.SetTipKind(g_nTearOffTipKind);
    tip.Show(this, rc, false);
}

// Reports a change at an item to the command receiver: kind 1 when it becomes current, 0 when it
// stops being current, 2 when it becomes the hover candidate. The message is sent, not posted, so
// the receiver's code runs before this returns and may close the level. SelectItem and
// DeselectItem therefore test the window afterwards.
void CExtPopupMenuWnd::SendItemCovering(int nIndex, int nKind, BYTE nFlags)
{
    if (IsHelpMode() || IsCustomizeMode())
        return;
    ItemCoveringData_t data = {this, 0, nIndex, nKind, nFlags};
    HWND hTarget = GetCmdReceiverHWND();
    if (hTarget != nullptr && ::IsWindow(hTarget))
        ::SendMessageA(hTarget, g_nMsgItemCoveringNotification, reinterpret_cast<WPARAM>(&data), 0);
    // The receiver can set this bit in the structure to keep tips away. The callers send flags
    // from 0 to 3 only, so without such an answer the suppression is lifted again.
    m_bTipsSuppressed = (data.m_nFlags & 0x04) != 0;
}

// Writes the prompt of a command into the status text of the frame. The frame is the receiver
// itself or, for another kind of window, its parent frame; with no frame found, nothing happens.
void CExtPopupMenuWnd::SetStatusPrompt(UINT nCmdID)
{
    HWND hTarget = GetCmdReceiverHWND();
    if (hTarget == nullptr || !::IsWindow(hTarget))
        return;
    // Only windows known to the framework's permanent map are found. A foreign receiver yields
    // null here, and no temporary object is made for it.
    CWnd* pWnd = CWnd::FromHandlePermanent(hTarget);
    CFrameWnd* pFrame = pWnd != nullptr ? DYNAMIC_DOWNCAST(CFrameWnd, pWnd) : nullptr;
    if (pFrame == nullptr && pWnd != nullptr)
        pFrame = pWnd->GetParentFrame();
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        return;
    // System command ids have no prompts under their own number and are moved to the framework's
    // range. For 0xF020 the sum is 0xEF00 + (0x20 >> 4) = 0xEF02. Other ids in the range get
    // 0xE001, the prompt DeselectItem uses when nothing is selected.
    if (nCmdID >= 0xF000 && nCmdID < 0xF1F0) {
        switch (nCmdID) {
        case 0xF000: case 0xF010: case 0xF020: case 0xF030: case 0xF040: case 0xF050: case 0xF060:
            nCmdID = 0xEF00 + ((nCmdID - 0xF000) >> 4);
            break;
        case 0xF120: nCmdID = 0xEF12; break;
        case 0xF130: nCmdID = 0xEF13; break;
        default: nCmdID = 0xE001; break;
        }
    }
    pFrame->SetMessageText(nCmdID);
}

// A level closed on behalf of its parent's selection change does not fade.
void CExtPopupMenuWnd::CloseSubMenuNoFade(CExtPopupMenuWnd* pChild)
{
    if (pChild == nullptr || pChild->GetSafeHwnd() == nullptr)
        return;
    // The step count is set to -1 just for this call and put back afterwards, so the level fades
    // again when it is closed in another way later. The child object must outlive CloseMenu, as it
    // is written to after it.
    const int nOld = pChild->m_nFadeStepCount;
    pChild->m_nFadeStepCount = -1;
    pChild->CloseMenu(false);
    pChild->m_nFadeStepCount = nOld;
}

// Offers an input event to the command receiver before the menu acts on it. True means the
// receiver handled it and the caller must stop; only then is the pass-on flag overwritten. With no
// receiver or an unhandled event the caller's flag stays as it was.
bool CExtPopupMenuWnd::SendTranslateEvent(UINT nMsg, WPARAM w1, LPARAM l2, LPARAM l3, bool* pbPassOn)
{
    HWND hTarget = GetCmdReceiverHWND();
    if (hTarget == nullptr || !::IsWindow(hTarget))
        return false;
    // The caller's pass-on wish travels as bit 0x02, so the receiver sees the present state and
    // can change it.
    MenuEventData_t data = {this, static_cast<BYTE>(pbPassOn != nullptr && *pbPassOn ? 0x02 : 0), w1, l2, l3};
    ::SendMessageA(hTarget, nMsg, reinterpret_cast<WPARAM>(&data), 0);
    if (!data.IsHandled())
        return false;
    if (pbPassOn != nullptr)
        *pbPassOn = data.IsPassOn();
    return true;
}

// Asks the system which window lies at the point instead of comparing rectangles. A spot covered
// by another window, including an editor inside the level, is therefore not over this level.
bool CExtPopupMenuWnd::IsPointOverWindow(int x, int y) const
{
    if (m_hWnd == nullptr)
        return false;
    POINT pt = {x, y};
    ::ClientToScreen(m_hWnd, &pt);
    HWND hWnd = ::WindowFromPoint(pt);
    return hWnd == m_hWnd;
}

// Client rectangle of the scroll-up button (-2) or the scroll-down button (-3). The rectangle is
// emptied before anything is checked, and ScrollItemIntoView depends on that: it ignores the
// result and uses the height, which is then 0. With content top 0, upper border 2, no tear-off bar
// and a check mark height of 15, the upper button covers rows 3 to 17.
bool CExtPopupMenuWnd::GetScrollButtonRect(int nCode, RECT& rc) const
{
    ::SetRectEmpty(&rc);
    if (!m_bScrolling || (nCode != -2 && nCode != -3))
        return false;
    RECT M;
    AdjustClientForBorders(M);
    const int h = ::GetSystemMetrics(SM_CYMENUCHECK);
    const RECT& C = m_rcContent;
    // The scroll-up button goes below the tear-off bar.
    const int t = HasTearOffBar() ? GetTearOffBarHeight() : 0;
    if (nCode == -2)
        ::SetRect(&rc, C.left + M.left + m_nLeftAreaWidth + 1, C.top + M.top + 1 + t, C.right - M.right - 1,
                  C.top + M.top + 1 + t + h);
    else
        ::SetRect(&rc, C.left + M.left + m_nLeftAreaWidth + 1, C.bottom - M.bottom - 1 - h, C.right - M.right - 1,
                  C.bottom - M.bottom - 1);
    return true;
}

// The button takes the same place at the bottom as the scroll-down button. HitTestItem asks for
// the scroll button first, so the expand button is reached only once the list stands at its lower
// end. On false the rectangle is empty, with height 0.
bool CExtPopupMenuWnd::GetExpandButtonRect(RECT& rc) const
{
    ::SetRectEmpty(&rc);
    if (!IsExpandPending())
        return false;
    RECT M;
    AdjustClientForBorders(M);
    const int h = ::GetSystemMetrics(SM_CYMENUCHECK);
    const RECT& C = m_rcContent;
    ::SetRect(&rc, C.left + M.left + m_nLeftAreaWidth + 1, C.bottom - M.bottom - 1 - h, C.right - M.right - 1,
              C.bottom - M.bottom - 1);
    return true;
}

// ---- hit testing ----------------------------------------------------------------------------

int CExtPopupMenuWnd::HitTestItem(const POINT* pPtClient, bool* pbOnPart1, bool* pbOnArrow) const
{
    // The result is an item index or a code: -1 for nothing, -2 and -3 for the scroll buttons, -4
    // for the expand button, -5 for the tear-off bar, -6 and -7 for the application menu buttons.
    // Both flags are cleared first, so they are defined on the early returns too.
    if (pbOnPart1 != nullptr)
        *pbOnPart1 = false;
    if (pbOnArrow != nullptr)
        *pbOnArrow = false;
    if (m_hWnd == nullptr || pPtClient == nullptr)
        return -1;
    const POINT pt = *pPtClient;
    if (!::PtInRect(&m_rcContent, pt))
        return -1;
    RECT rc;
    // The special areas are tested before the items, because a scrolled item can lie beneath them
    // and must not take the hit.
    if ((GetTrackFlags() & 0x200000) != 0) {
        for (int nCode : {-7, -6})
            if (GetAppMenuButtonRect(nCode, rc) && ::PtInRect(&rc, pt))
                return nCode;
    }
    if (m_bScrolling) {
        // The scroll position runs from GetMinScrollPos, a value of zero or less, up to 0. At 0
        // there is nothing above and the upper button is dead; at the minimum the same holds for
        // the lower one.
        if (m_nScrollPos != 0 && GetScrollButtonRect(-2, rc) && ::PtInRect(&rc, pt))
            return -2;
        if (m_nScrollPos != GetMinScrollPos() && GetScrollButtonRect(-3, rc) && ::PtInRect(&rc, pt))
            return -3;
    }
    if (GetExpandButtonRect(rc) && ::PtInRect(&rc, pt))
        return -4;
    // In help and customize mode the bar gives -1 and the search ends there, so nothing behind it
    // is found either.
    if (GetTearOffBarRect(rc) && ::PtInRect(&rc, pt))
        return (IsCustomizeMode() || IsHelpMode()) ? -1 : -5;
    for (int i = 0; i < ItemGetCount(); ++i) {
        // Items without a rectangle are passed over. The outer rectangle is used here, while the
        // editor's field below is derived from the inner one.
        if (!GetItemRect(i, rc, false) || !::PtInRect(&rc, pt))
            continue;
        const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        if (pbOnPart1 != nullptr && item.IsInplaceEdit()) {
            RECT rcInner;
            GetItemRect(i, rcInner, true);
            const RECT rcEdit = item.GetInplaceEditRect(rcInner, IsRightToLeft());
            *pbOnPart1 = ::PtInRect(&rcEdit, pt) != FALSE;
        }
        if (pbOnArrow != nullptr && item.IsPopup()) {
            // The arrow zone is 15 pixels scaled to the screen resolution, or plainly 15 without a
            // paint manager. It lies at the right end of the item, mirrored to the left end in
            // right-to-left layout.
            int w = 15;
            if (CExtPaintManager* pPM = PaintManager())
                w = pPM->ScaleForDpi(15);
            *pbOnArrow = IsRightToLeft() ? pt.x < rc.left + w : pt.x >= rc.right - w;
        }
        return i;
    }
    return -1;
}

// Tells the arrow part of a split item from its command part by the horizontal position alone, so
// the caller must have hit the item already. For an item from 0 to 200, x = 184 is on the arrow
// and x = 183 is not; right-to-left, the arrow covers 0 to 15.
bool CExtPopupMenuWnd::IsOnSplitArrow(int nIndex, int x) const
{
    RECT rc;
    if (nIndex < 0 || nIndex >= ItemGetCount() || !m_arrItems[static_cast<size_t>(nIndex)].IsSplit()
        || !GetItemRect(nIndex, rc, false))
        return false;
    const int nArrow = 16;
    return IsRightToLeft() ? x < rc.left + nArrow : x >= rc.right - nArrow;
}

// ---- selection -------------------------------------------------------------------------------

void CExtPopupMenuWnd::ScrollItemIntoView(int nIndex)
{
    // Moves the scroll position just far enough for the item to clear the buttons at both ends.
    // Say the content ends at 200, the lower button is 15 high, both borders are 2 and the item
    // ends at 190. The usable bottom is then 185, and the position changes by 185 - 2 - 2 - 190 =
    // -9.
    if (!m_bScrolling || m_hWnd == nullptr)
        return;
    RECT R, M, U, D, E;
    if (!GetItemRect(nIndex, R, false))
        return;
    AdjustClientForBorders(M);
    const int nMin = GetMinScrollPos();
    GetScrollButtonRect(-2, U);
    GetScrollButtonRect(-3, D);
    GetExpandButtonRect(E);
    int nPos = m_nScrollPos;
    int nBottom = m_rcContent.bottom;
    // A scroll button takes room only while there is something left to scroll in its direction.
    // The expand button's height is 0 when it does not show.
    if (nPos != nMin)
        nBottom -= D.bottom - D.top;
    nBottom -= E.bottom - E.top;
    if (R.bottom >= nBottom)
        nPos += nBottom - M.bottom - M.top - R.bottom;
    // This test works with the position already corrected above: a list that was at 0 and has just
    // been moved now shows the upper button, whose height counts.
    int nTop = m_rcContent.top;
    if (nPos != 0)
        nTop += U.bottom - U.top;
    if (R.top <= nTop)
        nPos += nTop + M.top + M.bottom - R.top;
    // Keeps the position between the minimum and 0, whatever the two corrections added up to.
    nPos = std::min(0, std::max(nMin, nPos));
    if (nPos != m_nScrollPos) {
        // The cached item rectangles belong to the old position. They are emptied together with
        // the change, or hit testing and painting would go on using the old places.
        m_nScrollPos = nPos;
        for (MENUITEMDATA& item : m_arrItems) {
            ::SetRectEmpty(&item.m_rcCachedInner);
            ::SetRectEmpty(&item.m_rcCachedOuter);
        }
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

// Plain selection for callers that want no sub-menu opened. The index -1 clears the selection;
// separators and indices out of range are refused with false, and nothing changes.
bool CExtPopupMenuWnd::SelectItem(int nIndex)
{
    if (nIndex >= ItemGetCount() || nIndex < -1)
        return false;
    if (nIndex >= 0 && m_arrItems[static_cast<size_t>(nIndex)].IsSeparator())
        return false;
    if (nIndex < 0) {
        DeselectItem(true, true, false);
        return true;
    }
    SelectItem(nIndex, false, true, false, false);
    return true;
}

// Makes an item current. The order matters: the old item is released, the receiver is told,
// sub-menus of other items are closed, then the item is highlighted and its own sub-menu opened if
// asked for. With bDelayCloseOfPrevious the old sub-menu stays for a while, which the mouse uses.
// Several of these steps run code outside the level that may close it.
void CExtPopupMenuWnd::SelectItem(int nIndex, bool bOpenSubMenu, bool bRepaint, bool bSelectFirstInSubMenu,
                                  bool bDelayCloseOfPrevious)
{
    // Copied so that the window can still be tested after calls that may have closed the level.
    // After a failed test the method returns without touching the items again.
    HWND hWnd = m_hWnd;
    bool bOpened = false;
    {
        // The block limits the tracker to the selection change itself. Until it ends,
        // IsFocusChangeRunning is true for this level and its sub-menus.
        ItemFocusTracker_t tracker(this);
        // Selecting the current item again skips release and notification but still goes on to the
        // opening part. The hover timer needs this: the mouse has made the item current before its
        // sub-menu is due.
        if (nIndex != m_nCurIndex) {
            DeselectItem(false, true, bDelayCloseOfPrevious);
            if (hWnd != nullptr && !::IsWindow(hWnd))
                return;
            m_nCurIndex = nIndex;
            if (nIndex < 0)
                return;
            // Bit 0x01 announces that the sub-menu is to open, bit 0x02 that its first item is to
            // be selected.
            SendItemCovering(nIndex, 1, static_cast<BYTE>((bOpenSubMenu ? 0x01 : 0) | (bSelectFirstInSubMenu ? 0x02 : 0)));
            if (hWnd != nullptr && !::IsWindow(hWnd))
                return;
        }
        if (m_nCurIndex < 0 || m_nCurIndex >= ItemGetCount())
            return;
        // Before another sub-menu opens, those still waiting for their delayed close are closed at
        // once, so that two siblings do not stand open together. The hover timer is stopped as
        // well, since its work is being done here.
        if (bOpenSubMenu && !bDelayCloseOfPrevious) {
            for (MENUITEMDATA& other : m_arrItems)
                if (&other != &m_arrItems[static_cast<size_t>(m_nCurIndex)] && other.m_pPopup != nullptr
                    && other.m_pPopup->GetSafeHwnd() != nullptr)
                    CloseSubMenuNoFade(other.m_pPopup);
            if (hWnd != nullptr && !::IsWindow(hWnd))
                return;
            if (hWnd != nullptr)
                ::KillTimer(hWnd, ID_TIMER_HOVER_OPEN);
        }
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(m_nCurIndex)];
        // A disabled or hidden item may be the current one, but it gets no highlight, is not
        // scrolled into view and opens nothing.
        const bool bSelected = ItemIsSelectable(m_nCurIndex) && item.IsDisplayed();
        if (bSelected) {
            item.m_bSelected = true;
            ScrollItemIntoView(m_nCurIndex);
        }
        // Only a highlighted command has a prompt of its own. Popup items, separators and items
        // outside the command manager show 0xE001.
        SetStatusPrompt(bSelected && !item.IsPopup() && !item.IsSeparator() && !item.m_bNoCmdManager ? item.m_nCmdID
                                                                                                    : 0xE001);
        if (hWnd != nullptr && !::IsWindow(hWnd))
            return;
        if (bRepaint && hWnd != nullptr && ::IsWindowVisible(hWnd))
            InvalidateItem(m_nCurIndex);
        if (bSelected && bOpenSubMenu && item.IsPopup() && item.m_pPopup != nullptr
            && item.m_pPopup->CanTakeInputFocus()) {
            CExtPopupMenuWnd* pChild = item.m_pPopup;
            // Three cases: a sub-menu window that exists but is hidden is shown without taking the
            // activation, a missing one is created by OpenSubMenu, and a visible one simply counts
            // as opened.
            if (pChild->GetSafeHwnd() != nullptr && !::IsWindowVisible(pChild->GetSafeHwnd())) {
                ::SetWindowPos(pChild->GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW);
                ::InvalidateRect(pChild->GetSafeHwnd(), nullptr, FALSE);
                bOpened = true;
            } else if (pChild->GetSafeHwnd() == nullptr) {
                bOpened = OpenSubMenu(m_nCurIndex, false);
                if (hWnd != nullptr && !::IsWindow(hWnd))
                    return;
            } else {
                bOpened = true;
            }
            if (bOpened && bSelectFirstInSubMenu && pChild->ItemGetCount() > 0 && pChild->GetSafeHwnd() != nullptr) {
                // Code -101 keeps an item that is already current in the sub-menu and otherwise
                // takes the first selectable one. A negative answer, such as -4 for the expand
                // button, selects nothing, yet the sub-menu receives the input all the same.
                const int t = pChild->FindNavigationTarget(-101);
                if (t >= 0)
                    pChild->SelectItem(t, false, CExtPopupMenuSite::g_DefPopupMenuSite.GetAnimatingMenu() == nullptr,
                                       false, false);
                pChild->SetInputMenu();
                if (hWnd != nullptr && !::IsWindow(hWnd))
                    return;
            }
            if (hWnd != nullptr)
                ::InvalidateRect(hWnd, nullptr, FALSE);
        }
    }
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return;
    ::KillTimer(hWnd, ID_TIMER_AUTO_EXPAND);
    // The old timer has just been stopped, so each selection starts the full wait again. Only a
    // root level with hidden items and no sub-menu opened by this call waits at all.
    if (!bOpened && m_pParentMenu == nullptr && IsExpandPending())
        ::SetTimer(hWnd, ID_TIMER_AUTO_EXPAND, g_nAutoExpandDelay, nullptr);
}

// Leaves the level without a current item. A sub-menu of the old item closes at once or, with
// bDelayClose, after its own timer; bHideTips is false where a tip has to survive the change. The
// window may be gone when this returns, so callers test it.
void CExtPopupMenuWnd::DeselectItem(bool bRepaint, bool bHideTips, bool bDelayClose)
{
    HWND hWnd = m_hWnd;
    if (!IsCustomizeMode() && bHideTips) {
        HideTips(true);
        if (hWnd != nullptr && !::IsWindow(hWnd))
            return;
    }
    // Done while the index still names the old item or application menu button; a few lines later
    // it is -1 and the place to repaint is lost.
    if (m_nCurIndex >= 0 || m_nCurIndex == -6 || m_nCurIndex == -7)
        InvalidateItem(m_nCurIndex);
    m_nAppMenuButtonPressed = 0;
    {
        ItemFocusTracker_t tracker(this);
        if (m_nCurIndex >= 0 && m_nCurIndex < ItemGetCount()) {
            const int nOld = m_nCurIndex;
            MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nOld)];
            // An open editor is hidden together with its item, and text that was still pending is
            // discarded.
            if (CInPlaceEditWnd* pEdit = item.GetInplaceEdit()) {
                if (::IsWindowVisible(pEdit->GetSafeHwnd()))
                    ::ShowWindow(pEdit->GetSafeHwnd(), SW_HIDE);
                item.m_bEditTextPending = false;
                item.m_sEditPendingText.Empty();
            }
            item.m_bSelected = false;
            // The receiver hears of the release while the index still has its old value; it is
            // cleared directly afterwards.
            SendItemCovering(nOld, 0, 0);
            m_nCurIndex = -1;
            if (hWnd != nullptr && !::IsWindow(hWnd))
                return;
            MENUITEMDATA& same = m_arrItems[static_cast<size_t>(nOld)];
            if (same.IsPopup() && same.m_pPopup != nullptr && same.m_pPopup->GetSafeHwnd() != nullptr) {
                CExtPopupMenuWnd* pChild = same.m_pPopup;
                if (bDelayClose) {
                    // A close that is already pending is not started again, so further calls do
                    // not prolong the wait. The sub-menu closes itself in its own OnMenuTimer
                    // unless HoverItem takes the flag back first.
                    if (!pChild->m_bDelayedClosePending) {
                        pChild->m_bDelayedClosePending = true;
                        ::SetTimer(pChild->GetSafeHwnd(), ID_TIMER_DELAYED_CLOSE, g_nDelayedCloseDelay, nullptr);
                    }
                } else {
                    CloseSubMenuNoFade(pChild);
                }
                if (hWnd != nullptr && !::IsWindow(hWnd))
                    return;
            }
        } else {
            // Also clears the codes of buttons, such as -2 or -6, which have no item to release.
            m_nCurIndex = -1;
        }
        SetStatusPrompt(0xE001);
        if (bRepaint && hWnd != nullptr && ::IsWindowVisible(hWnd))
            ::InvalidateRect(hWnd, nullptr, FALSE);
    }
    if (hWnd != nullptr && ::IsWindow(hWnd))
        ::KillTimer(hWnd, ID_TIMER_AUTO_EXPAND);
}

// Notes the popup item under the mouse and starts the delay after which its sub-menu opens; -1
// withdraws the candidate. If the item's sub-menu is open already, no delay is needed: the
// selection goes back to the item at once, and pbReselected tells the caller not to select it
// again.
void CExtPopupMenuWnd::HoverItem(int nIndex, bool* pbReselected)
{
    if (pbReselected != nullptr)
        *pbReselected = false;
    HWND hWnd = m_hWnd;
    if (nIndex >= 0 && nIndex < ItemGetCount()) {
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nIndex)];
        if (item.IsPopup() && item.m_pPopup != nullptr && item.m_pPopup->GetSafeHwnd() != nullptr) {
            // The user came back to the item of the open sub-menu: it stays open.
            CExtPopupMenuWnd* pChild = item.m_pPopup;
            for (MENUITEMDATA& other : m_arrItems)
                if (&other != &item && other.m_pPopup != nullptr && other.m_pPopup->GetSafeHwnd() != nullptr)
                    CloseSubMenuNoFade(other.m_pPopup);
            if (hWnd != nullptr && !::IsWindow(hWnd))
                return;
            // Flag and timer are cleared together. A timer message already waiting in the queue is
            // not removed by KillTimer, and the cleared flag makes it harmless.
            pChild->m_bDelayedClosePending = false;
            ::KillTimer(pChild->GetSafeHwnd(), ID_TIMER_DELAYED_CLOSE);
            // Clears the selection inside the sub-menu, which also closes a level opened below it.
            // Tips stay untouched.
            pChild->DeselectItem(true, false, false);
            if (pChild->GetSafeHwnd() != nullptr) {
                ::InvalidateRect(pChild->GetSafeHwnd(), nullptr, FALSE);
                pChild->SetInputMenu();
            }
            m_nHoverCandidate = -1;
            if (hWnd != nullptr) {
                ::KillTimer(hWnd, ID_TIMER_EXPAND_HOVER);
                ::KillTimer(hWnd, ID_TIMER_HOVER_OPEN);
            }
            // The selection is moved by hand here, because DeselectItem would hide the tips and
            // report changes, and with this item current it would close the very sub-menu that is
            // to stay.
            if (m_nCurIndex >= 0 && m_nCurIndex < ItemGetCount())
                m_arrItems[static_cast<size_t>(m_nCurIndex)].m_bSelected = false;
            InvalidateItem(m_nCurIndex);
            m_nCurIndex = nIndex;
            item.m_bSelected = true;
            InvalidateItem(nIndex);
            if (pbReselected != nullptr)
                *pbReselected = true;
            return;
        }
    }
    ItemFocusTracker_t tracker(this);
    // The timer belongs to the candidate: a different item stops it, while the same item lets it
    // run on.
    if (nIndex != m_nHoverCandidate && hWnd != nullptr)
        ::KillTimer(hWnd, ID_TIMER_HOVER_OPEN);
    if (nIndex < 0) {
        m_nHoverCandidate = -1;
        return;
    }
    // Small movements within one item end here and do not restart the delay, so the sub-menu opens
    // on time even if the mouse is not held still.
    if (nIndex == m_nHoverCandidate)
        return;
    m_nHoverCandidate = nIndex;
    SendItemCovering(nIndex, 2, 0);
    if (hWnd != nullptr && ::IsWindow(hWnd)) {
        ::KillTimer(hWnd, ID_TIMER_AUTO_EXPAND);
        ::SetTimer(hWnd, ID_TIMER_HOVER_OPEN, g_nHoverOpenDelay, nullptr);
    }
}

// Starts scrolling for a pointer that has reached a scroll button. The code is kept as the current
// index while the timer runs, which lets the mouse handler see that scrolling is on already. Codes
// other than -2 and -3 are refused.
bool CExtPopupMenuWnd::PressScrollButton(int nCode)
{
    if (nCode != -2 && nCode != -3)
        return false;
    HWND hWnd = m_hWnd;
    HoverItem(-1);
    DeselectItem(false, true, false);
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return true;
    // Has to follow DeselectItem, which sets the index to -1.
    m_nCurIndex = nCode;
    ::InvalidateRect(hWnd, nullptr, FALSE);
    ::SetTimer(hWnd, ID_TIMER_SCROLL, g_nScrollPeriod, nullptr);
    if (!IsCustomizeMode())
        SetInputMenu();
    return true;
}

// Shows the rarely used items and lets the window grow to its new size. Returns false if nothing
// was pending or the window is gone afterwards, so the caller must test before it goes on working
// with the level.
bool CExtPopupMenuWnd::ExpandHiddenItems()
{
    if (!IsExpandPending() || m_hWnd == nullptr)
        return false;
    HWND hWnd = m_hWnd;
    ::KillTimer(hWnd, ID_TIMER_EXPAND_HOVER);
    ::KillTimer(hWnd, ID_TIMER_AUTO_EXPAND);
    m_nExpandHoverCounter = 0;
    // The items that show now; the others grow in while the level expands.
    std::vector<bool> wasShown(m_arrItems.size());
    // Taken before m_bExpanded is set, since the flag changes which items are displayed.
    for (size_t i = 0; i < m_arrItems.size(); ++i)
        wasShown[i] = m_arrItems[i].IsDisplayed();
    ShowKeyTips(false);
    m_bExpanded = true;
    SyncItems();
    // SyncItems may leave a different number of items, so the comparison stops at the shorter of
    // the two lists. The mark decides which items grow in CalcExpandEffectRects.
    for (size_t i = 0; i < m_arrItems.size() && i < wasShown.size(); ++i)
        m_arrItems[i].m_bNewlyShown = !wasShown[i] && m_arrItems[i].IsDisplayed();
    // The level grows where it stands and stays inside the work area.
    RECT rcOld;
    ::GetWindowRect(hWnd, &rcOld);
    const SIZE size = CalcWindowSize();
    RECT rc = {rcOld.left, rcOld.top, rcOld.left + size.cx, rcOld.top + size.cy};
    if (m_nCombineSide != 0 && m_bCombineWithExclude) {
        // A joined level is placed against its opener again: above it, it grows upwards.
        ReleaseRegionAndShadows();
        CalcTrackPoint(size);
        rc = CalcWindowRect(size);
        ApplyWindowRegion();
    } else {
        MONITORINFO mi = {sizeof(mi), {}, {}, 0};
        if (::GetMonitorInfoA(::MonitorFromRect(&rcOld, MONITOR_DEFAULTTONEAREST), &mi)) {
            // Moves the level up by what it sticks out below, but not past the top of the area.
            // With an area from 0 to 1040 and a level from 900 to 1100 the shift is max(-900, -60)
            // = -60. A level from 100 to 1200 is too tall and moves by -100 only, so its top stays
            // visible.
            const RECT& A = g_bUseWorkArea ? mi.rcWork : mi.rcMonitor;
            if (rc.bottom > A.bottom)
                ::OffsetRect(&rc, 0, std::max(static_cast<int>(A.top - rc.top), static_cast<int>(A.bottom - rc.bottom)));
        }
        // The content excludes the shadow strip at the right and bottom, so both have to be set
        // from the same new size.
        const int S = GetShadowSize();
        ::SetRect(&m_rcContent, 0, 0, rc.right - rc.left - S, rc.bottom - rc.top - S);
        RecalcAppMenuButtons();
    }
    if (m_ctrlShadow.GetSafeHwnd() != nullptr)
        m_ctrlShadow.DestroyWindow();
    // The newly shown items grow in (or everything shows at once), then the level takes the
    // keyboard again.
    m_nAnimationKind = g_bAnimateExpand ? -2 : -1;
    m_nPlaySoundOnAnimationFinished = 1;
    StartAnimation();
    // Starting the animation can end the level; the size and the message below need a live window.
    if (!::IsWindow(hWnd))
        return false;
    ::SetWindowPos(hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(hWnd, nullptr, TRUE);
    HWND hTarget = GetCmdReceiverHWND();
    if (hTarget != nullptr && ::IsWindow(hTarget))
        ::SendMessageA(hTarget, g_nMsgNotifyMenuExpanded, 0, reinterpret_cast<LPARAM>(this));
    return ::IsWindow(hWnd) != FALSE;
}

// ---- timers ----------------------------------------------------------------------------------

bool CExtPopupMenuWnd::OnMenuTimer(UINT_PTR nID)
{
    HWND hWnd = m_hWnd;
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    switch (nID) {
    case ID_TIMER_DELAYED_CLOSE:
        ::KillTimer(hWnd, nID);
        // The flag decides, not the timer: HoverItem may have withdrawn the close while this
        // message was already on its way.
        if (m_bDelayedClosePending) {
            m_bDelayedClosePending = false;
            // The parent gets the input before the level closes, so there is no moment in which a
            // closed level holds it.
            if (m_pParentMenu != nullptr && m_pParentMenu->GetSafeHwnd() != nullptr)
                m_pParentMenu->SetInputMenu();
            CloseSubMenuNoFade(this);
        }
        return true;
    case ID_TIMER_HOVER_OPEN: {
        if (site.GetAnimatingMenu() != nullptr)
            return true;   // tried again on the next tick
        ::KillTimer(hWnd, nID);
        if (site.IsShutdownMode())
            return true;
        ::InvalidateRect(hWnd, nullptr, FALSE);
        // The candidate is used up before the selection, so a later move onto the same item can
        // start a new delay.
        const int nCand = m_nHoverCandidate;
        m_nHoverCandidate = -1;
        RECT rc;
        POINT pt;
        if (nCand >= 0 && GetItemRect(nCand, rc, false) && ::GetCursorPos(&pt)) {
            ::ScreenToClient(hWnd, &pt);
            // If the pointer has left the item in the meantime, the opening is dropped. SelectItem
            // accepts the item although it is usually current already and goes straight on to open
            // the sub-menu.
            if (::PtInRect(&rc, pt))
                SelectItem(nCand, true, true, false, false);
        }
        return true;
    }
    case ID_TIMER_SCROLL: {
        HoverItem(-1);
        if (!::IsWindow(hWnd))
            return true;
        if (m_nCurIndex >= 0)
            DeselectItem(true, true, false);
        if (!::IsWindow(hWnd))
            return true;
        POINT pt;
        int nDir = 0;
        if (::GetCursorPos(&pt)) {
            ::ScreenToClient(hWnd, &pt);
            // The pointer's place is checked anew on each tick, so scrolling ends when it leaves
            // the button. The upper button moves the position towards 0, the lower one towards the
            // minimum.
            const int nHit = HitTestItem(&pt, nullptr, nullptr);
            nDir = nHit == -2 ? g_nScrollStep : nHit == -3 ? -g_nScrollStep : 0;
        }
        const int nMin = GetMinScrollPos();
        // From -12 upwards the ticks give -7, -2 and then 3, which is cut to 0 and ends the
        // scrolling. Downwards with a minimum of -12 they give -5, -10 and then -15, which becomes
        // -12.
        int nPos = m_nScrollPos + nDir;
        bool bStop = false;
        if (nPos < nMin) {
            nPos = nMin;
            bStop = true;
        } else if (nDir == 0) {
            bStop = true;
        } else if (nPos > 0) {
            nPos = 0;
            bStop = true;
        }
        if (bStop) {
            ::KillTimer(hWnd, nID);
            // Only a button code is removed; the index of an item selected in the meantime is left
            // alone.
            if (m_nCurIndex == -2 || m_nCurIndex == -3)
                m_nCurIndex = -1;
        }
        if (nPos != m_nScrollPos) {
            m_nScrollPos = nPos;
            for (MENUITEMDATA& item : m_arrItems) {
                ::SetRectEmpty(&item.m_rcCachedInner);
                ::SetRectEmpty(&item.m_rcCachedOuter);
            }
        }
        ::InvalidateRect(hWnd, nullptr, FALSE);
        return true;
    }
    case ID_TIMER_EXPAND_HOVER: {
        // The timer ticks nominally every 30 ms and the counter grows by 50. It reaches 1500 with
        // the 30th tick, and the 31st expands the level, a little under a second after the pointer
        // arrived.
        if (m_nExpandHoverCounter >= 1500) {
            ::KillTimer(hWnd, nID);
            m_nExpandHoverCounter = 0;
            POINT pt;
            // Where the pointer was in between does not matter; it has to be on the button now.
            if (IsExpandPending() && site.GetAnimatingMenu() == nullptr && ::GetCursorPos(&pt)) {
                ::ScreenToClient(hWnd, &pt);
                if (HitTestItem(&pt, nullptr, nullptr) == -4)
                    ExpandHiddenItems();
            }
            return true;
        }
        // The mouse handler starts with 1, which only means that the timer is running. The first
        // tick turns it into 0 and then 50, so the sum comes to exactly 1500.
        if (m_nExpandHoverCounter < 2)
            m_nExpandHoverCounter = 0;
        m_nExpandHoverCounter += 50;
        return true;
    }
    case ID_TIMER_AUTO_EXPAND: {
        // While the user works in an editor of the level the timer is not stopped, so the
        // expansion is tried again one period later.
        if (m_nCurIndex >= 0 && m_nCurIndex < ItemGetCount()) {
            HWND hFocus = ::GetFocus();
            if (IsChildOf(hWnd, hFocus))
                return true;
        }
        ::KillTimer(hWnd, nID);
        // An open sub-menu ends the wait without expanding, as its opener would move under the
        // user's hand. The next SelectItem can start the timer again.
        if (m_nCurIndex >= 0 && m_nCurIndex < ItemGetCount()) {
            const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(m_nCurIndex)];
            if (item.IsPopup() && item.m_pPopup != nullptr && item.m_pPopup->GetSafeHwnd() != nullptr)
                return true;
        }
        ExpandHiddenItems();
        return true;
    }
    default:
        return false;
    }
}

// ---- mouse -----------------------------------------------------------------------------------

bool CExtPopupMenuWnd::OnTranslateMouseMoveEvent(UINT message, int x, int y, bool* pbPassOn)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return false;
    // A customized level takes the mouse in its window; the input goes on to the windows
    // under the pointer (a command drag runs through them).
    if (IsCustomizeMode()) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    }
    if (!IsAnimationFinished() && !m_bDirectInput)
        return true;
    if (m_bResizing) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    }
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if (IsInputBlocked())
        return true;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent, message, x, y, pbPassOn))
        return true;
    POINT ptScreen = {x, y};
    ::ClientToScreen(hWnd, &ptScreen);
    HWND hUnder = ::WindowFromPoint(ptScreen);
    // Over an editor inside the level the move belongs to that window, for its cursor and text
    // selection.
    if (IsChildOf(hWnd, hUnder)) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    }
    // While an editor has the focus, the mouse must not change the selection, because DeselectItem
    // would hide the editor and drop its pending text.
    if (IsChildOf(hWnd, ::GetFocus()))
        return true;
    if (!IsPointOverWindow(x, y)) {
        if (m_pParentMenu != nullptr && m_pParentMenu->GetSafeHwnd() != nullptr) {
            // The opening position is ignored once. The value -32000 then replaces it, and the
            // next move at the same spot counts.
            if (ptScreen.x == m_ptLastCursorAtOpen.x && ptScreen.y == m_ptLastCursorAtOpen.y) {
                m_ptLastCursorAtOpen = POINT{-32000, -32000};
                return true;
            }
            POINT ptParent = ptScreen;
            ::ScreenToClient(m_pParentMenu->GetSafeHwnd(), &ptParent);
            bool bPassOn = false;
            // The parent may close this level while it handles the move, so the own window is
            // tested before a member is written.
            if (m_pParentMenu->OnTranslateMouseMoveEvent(message, ptParent.x, ptParent.y, &bPassOn)) {
                if (::IsWindow(hWnd))
                    m_nMouseSelected = -1;
                if (bPassOn) {
                    if (pbPassOn != nullptr)
                        *pbPassOn = true;
                    return false;
                }
                return true;
            }
            if (!::IsWindow(hWnd))
                return true;
        }
        // Over a deeper open level of this tree: the levels between select their openers.
        if (site.GetInputMenu() == this && hUnder != nullptr) {
            CWnd* pUnder = CWnd::FromHandlePermanent(::GetAncestor(hUnder, GA_ROOT));
            CExtPopupMenuWnd* pDeep = pUnder != nullptr ? dynamic_cast<CExtPopupMenuWnd*>(pUnder) : nullptr;
            bool bBelow = false;
            // The level under the pointer matters only if this level is one of its ancestors;
            // levels of another menu are not touched.
            for (CExtPopupMenuWnd* p = pDeep != nullptr ? pDeep->m_pParentMenu : nullptr; p != nullptr; p = p->m_pParentMenu)
                if (p == this)
                    bBelow = true;
            if (pDeep != nullptr && bBelow) {
                for (CExtPopupMenuWnd* p = pDeep; p != this && p != nullptr; p = p->m_pParentMenu) {
                    CExtPopupMenuWnd* pParent = p->m_pParentMenu;
                    // Pending hover openings and delayed closes are withdrawn on both levels of
                    // the step. One of them could otherwise close the branch the pointer has just
                    // entered.
                    for (CExtPopupMenuWnd* q : {p, pParent}) {
                        q->m_nHoverCandidate = -1;
                        if (q->GetSafeHwnd() != nullptr) {
                            ::KillTimer(q->GetSafeHwnd(), ID_TIMER_HOVER_OPEN);
                            ::KillTimer(q->GetSafeHwnd(), ID_TIMER_DELAYED_CLOSE);
                        }
                        q->m_bDelayedClosePending = false;
                        q->m_nMouseSelected = -1;
                    }
                    for (int j = 0; pParent != nullptr && j < pParent->ItemGetCount(); ++j) {
                        if (pParent->m_arrItems[static_cast<size_t>(j)].m_pPopup != p)
                            continue;
                        // An opener that is current already is not selected again; a wrong one is
                        // replaced, so the chain of selected items leads to the level under the
                        // pointer.
                        if (pParent->m_nCurIndex != j)
                            pParent->SelectItem(j, true, true, false, false);
                        pParent->m_nMouseSelected = j;
                        break;
                    }
                }
                if (pDeep->GetSafeHwnd() != nullptr)
                    pDeep->SetInputMenu();
                return true;
            }
        }
        // Only a selection made by the mouse is dropped when the pointer leaves; one made with the
        // keyboard stays. It also stays while the item's sub-menu has a current item, because the
        // user is at work in there.
        if (m_nCurIndex >= 0 && m_nCurIndex == m_nMouseSelected) {
            const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(m_nCurIndex)];
            const bool bOpenWithSelection = item.IsPopup() && item.m_pPopup != nullptr
                && item.m_pPopup->GetSafeHwnd() != nullptr && item.m_pPopup->m_nCurIndex >= 0;
            if (!bOpenWithSelection)
                DeselectItem(false, true, false);
        } else if (m_nCurIndex < -1 && m_nMouseSelected == m_nCurIndex && !IsKeyDown(VK_MENU)
                   && (m_dwTrackFlags & 0x40) == 0) {
            DeselectItem(false, true, false);
        }
        if (::IsWindow(hWnd))
            m_nMouseSelected = -1;
        return false;
    }
    // The first move at the spot where the level opened selects nothing.
    if (ptScreen.x == m_ptLastCursorAtOpen.x && ptScreen.y == m_ptLastCursorAtOpen.y) {
        m_ptLastCursorAtOpen = POINT{-32000, -32000};
        return true;
    }
    m_ptLastCursorAtOpen = POINT{-32000, -32000};
    POINT pt = {x, y};
    const int nHit = HitTestItem(&pt, nullptr, nullptr);
    // Only a change of the hot state repaints, and only the bar itself.
    if ((nHit == -5) != m_bTearOffHot) {
        m_bTearOffHot = nHit == -5;
        RECT rcBar;
        if (GetTearOffBarRect(rcBar))
            ::InvalidateRect(hWnd, &rcBar, FALSE);
    }
    if (nHit == -4) {
        DeselectItem(true, true, false);
        if (!::IsWindow(hWnd))
            return true;
        SetInputMenu();
        // A counter of 0 means that no hover wait is running. Further moves on the button find it
        // above 0 and do not set the timer again.
        if (g_bExpandOnHover && m_nExpandHoverCounter == 0) {
            m_nExpandHoverCounter = 1;
            ::SetTimer(hWnd, ID_TIMER_EXPAND_HOVER, 30, nullptr);
        }
        return true;
    }
    if (nHit == -5) {
        // Tips are left alone here, since the bar's own tip may be showing and would otherwise
        // vanish and return with each move.
        DeselectItem(true, false, false);
        if (!::IsWindow(hWnd))
            return true;
        SetInputMenu();
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZEALL));
        ShowTearOffTip();
        return true;
    }
    if (nHit == -2 || nHit == -3) {
        // While the button is current its timer is already running, and further moves need
        // nothing.
        if (m_nCurIndex != nHit)
            PressScrollButton(nHit);
        return true;
    }
    if (nHit != m_nCurIndex && (m_nCurIndex >= 0 || m_nCurIndex == -6 || m_nCurIndex == -7))
        InvalidateItem(m_nCurIndex);
    if (nHit != m_nAppMenuButtonPressed)
        m_nAppMenuButtonPressed = 0;
    if (nHit == -6 || nHit == -7) {
        // A bottom button of an application menu: hot, unless a sub-menu is open.
        if (m_nCurIndex >= 0 && m_nCurIndex < ItemGetCount()) {
            const MENUITEMDATA& cur = m_arrItems[static_cast<size_t>(m_nCurIndex)];
            if (cur.IsPopup() && cur.m_pPopup != nullptr && cur.m_pPopup->GetSafeHwnd() != nullptr)
                return true;
        }
        if (m_nCurIndex != nHit) {
            InvalidateItem(nHit);
            DeselectItem(false, true, false);
            if (!::IsWindow(hWnd))
                return true;
            m_nCurIndex = nHit;
            m_nMouseSelected = nHit;
            SetInputMenu();
        }
        return true;
    }
    if (nHit < 0)
        return false;
    if (!ItemIsSelectable(nHit)) {
        // A disabled item or separator clears the selection; the level keeps the input so that the
        // keyboard goes on working here.
        DeselectItem(true, true, false);
        if (::IsWindow(hWnd))
            SetInputMenu();
        return false;
    }
    // The arrow part of a split item may lie on the item that is current through its command part.
    // This flag skips the shortcut for the current item below, so that the hover delay can still
    // start.
    bool bCurrentAsNone = false;
    if (m_arrItems[static_cast<size_t>(nHit)].IsSplit()) {
        const MENUITEMDATA& split = m_arrItems[static_cast<size_t>(nHit)];
        const bool bSubMenuOpen = split.m_pPopup != nullptr && split.m_pPopup->GetSafeHwnd() != nullptr;
        // No delay applies to the command part: a pending hover is withdrawn, so the sub-menu does
        // not open while the pointer rests on the command.
        if (!IsOnSplitArrow(nHit, x)) {
            // The command part is selected at once, like a command item.
            HoverItem(-1);
            if (!::IsWindow(hWnd))
                return true;
            SetInputMenu();
            SelectItem(nHit, false, true, false, false);
            if (!::IsWindow(hWnd))
                return true;
            InvalidateItem(nHit);
            m_nMouseSelected = nHit;
            if (!bSubMenuOpen)
                ShowItemTip(nHit);
            return true;
        }
        // The arrow part opens the sub-menu on the hover delay, as a popup item does.
        if (nHit != m_nCurIndex) {
            DeselectItem(false, true, false);
            if (!::IsWindow(hWnd))
                return true;
        }
        if (bSubMenuOpen)
            return false;
        bCurrentAsNone = true;
    }
    // Moves within the current item end here, so its notifications and tip are not repeated.
    if (nHit == m_nCurIndex && !bCurrentAsNone) {
        // Back on the item of a sub-menu that is about to close: it stays.
        const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nHit)];
        if (item.IsPopup() && item.m_pPopup != nullptr && item.m_pPopup->m_bDelayedClosePending) {
            bool bReselected = false;
            HoverItem(nHit, &bReselected);
            return true;
        }
        return false;
    }
    HoverItem(-1);
    const bool bPopup = m_arrItems[static_cast<size_t>(nHit)].IsPopup();
    bool bReselected = false;
    // HoverItem goes first because it can find the sub-menu already open. In that case it has
    // moved the selection itself, and SelectItem is left out.
    if (bPopup) {
        HoverItem(nHit, &bReselected);
        if (!::IsWindow(hWnd))
            return true;
    }
    if (!bReselected) {
        SetInputMenu();
        // The last argument lets the previous sub-menu wait for its timer. A pointer that crosses
        // a neighbouring item on its way into that sub-menu does not lose it.
        SelectItem(nHit, false, true, false, true);
        if (!::IsWindow(hWnd))
            return true;
    }
    m_nMouseSelected = nHit;
    if (!bPopup || bReselected)
        ShowItemTip(nHit);
    if (bPopup && !bReselected) {
        HideTips(true);
        const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nHit)];
        if (item.m_pPopup == nullptr || item.m_pPopup->GetSafeHwnd() == nullptr) {
            // HoverItem ignores a candidate it already knows. Resetting it first makes the call
            // start the full delay anew, counted from the end of the selection.
            m_nHoverCandidate = -1;
            HoverItem(nHit);
        }
    }
    return true;
}

// Common first steps of a click. Returns 1 if the click is used up, 0 if it is left unhandled and
// -1 if the caller has to go on. With -1 ptScreen holds the screen position; after an earlier
// return it may be untouched.
int CExtPopupMenuWnd::TranslateMouseClickOpening(UINT message, int x, int y, bool* pbPassOn, POINT& ptScreen)
{
    const HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return 0;
    if (IsInputBlocked())
        return 1;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent, message, x, y, pbPassOn))
        return 1;
    ptScreen = POINT{x, y};
    ::ClientToScreen(hWnd, &ptScreen);
    const bool bDown = message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN || message == WM_RBUTTONDOWN
        || message == WM_NCRBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_NCMBUTTONDOWN;
    // A root level joined to its opener closes when the opener is pressed again. The release there
    // is not used, as it may belong to the press that opened the menu.
    if (m_pParentMenu == nullptr && m_bCombineWithExclude && ::PtInRect(&m_rcExclude, ptScreen)) {
        if (!bDown)
            return 0;
        MarkUserDismissed();
        CloseMenu(false);
        return 1;
    }
    return -1;
}

// Takes a click in client coordinates of this level. Presses do little beyond the size grip, the
// tear-off bar and the bottom buttons; items act on the release, which allows opening, dragging
// and choosing in one movement. A release outside goes to the parent first. Since callbacks and
// commands can close the level, its window is tested before further use.
bool CExtPopupMenuWnd::OnTranslateMouseClickEvent(UINT message, int x, int y, bool* pbPassOn)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return false;
    // A customized level takes the mouse in its window; the input goes on to the windows
    // under the pointer (a command drag runs through them).
    if (IsCustomizeMode()) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    }
    // The size grip's own loop takes the mouse while it runs.
    if (m_bResizing) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    }
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    (void)site;
    if (IsInputBlocked()) {
        // Clicks on the tree wait for the animation; a press elsewhere still closes it
        // (the hook decides on clicks outside every level).
        POINT ptScreen = {x, y};
        ::ClientToScreen(hWnd, &ptScreen);
        HWND hUnder = ::WindowFromPoint(ptScreen);
        // The root window under the point decides: a click on some menu level is swallowed, or
        // passed on with the flag below, while a click elsewhere is returned unhandled.
        CWnd* pUnder = hUnder != nullptr ? CWnd::FromHandlePermanent(::GetAncestor(hUnder, GA_ROOT)) : nullptr;
        if (pUnder == nullptr || dynamic_cast<CExtPopupMenuWnd*>(pUnder) == nullptr)
            return false;
        if ((m_dwTrackFlags & 0x40000000) != 0) {
            if (pbPassOn != nullptr)
                *pbPassOn = true;
            return false;
        }
        return true;
    }
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent, message, x, y, pbPassOn))
        return true;
    // A press on the size grip starts the resize loop (after this input has been handled).
    if (IsResizable()) {
        POINT ptGrip = {x, y};
        ::ClientToScreen(hWnd, &ptGrip);
        // The level's own hit test decides what belongs to the grip; the range covers the sizing
        // borders and corners. Clicks there with other buttons are used up without effect.
        const LRESULT nHT = ::SendMessageA(hWnd, WM_NCHITTEST, 0, MAKELPARAM(ptGrip.x, ptGrip.y));
        if (nHT >= HTLEFT && nHT <= HTBOTTOMRIGHT) {
            if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN)
                ::PostMessageA(hWnd, WM_EXT_TRACK_RESIZE, 0, MAKELPARAM(ptGrip.x, ptGrip.y));
            if (pbPassOn != nullptr)
                *pbPassOn = false;
            return true;
        }
    }
    const bool bRelease = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP || message == WM_RBUTTONUP
        || message == WM_NCRBUTTONUP || message == WM_MBUTTONUP || message == WM_NCMBUTTONUP;
    const bool bChooseRelease = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
    POINT ptScreen = {x, y};
    ::ClientToScreen(hWnd, &ptScreen);
    HWND hUnder = ::WindowFromPoint(ptScreen);
    // A press takes the hit path even outside the window; HitTestItem then finds nothing, and the
    // press is returned unhandled. A release must first be shown to lie over this level.
    bool bHitPath = true;
    if (hUnder == nullptr) {
        bHitPath = !bRelease;
    } else if (IsChildOf(hWnd, hUnder)) {
        if (pbPassOn != nullptr)
            *pbPassOn = true;
        return false;
    } else if (bRelease) {
        bHitPath = false;
    }
    if (!bHitPath) {
        // Outside path.
        if (IsPointOverWindow(x, y)) {
            bHitPath = true;
        } else {
            if (m_pParentMenu != nullptr && m_pParentMenu->GetSafeHwnd() != nullptr) {
                POINT ptParent = ptScreen;
                ::ScreenToClient(m_pParentMenu->GetSafeHwnd(), &ptParent);
                bool bPassOn = false;
                // Fetched before the parent's handler runs, because that call can close levels of
                // the tree.
                CExtPopupMenuWnd* pRoot = GetRoot();
                if (m_pParentMenu->OnTranslateMouseClickEvent(message, ptParent.x, ptParent.y, &bPassOn) && !bPassOn
                    && ::IsWindow(hWnd)) {
                    // The parent has used the release up, so this deeper level is finished: the
                    // root is told to cancel, and the level closes without fading.
                    if (pRoot->GetSafeHwnd() != nullptr)
                        ::PostMessageA(pRoot->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
                    const int nOld = m_nFadeStepCount;
                    m_nFadeStepCount = -1;
                    CloseMenu(true);
                    m_nFadeStepCount = nOld;
                }
                return true;
            }
            // Only middle button and non-client releases get this far; they close the level, while
            // a left or right release in the client area is ignored.
            if (message != WM_LBUTTONUP && message != WM_RBUTTONUP) {
                MarkUserDismissed();
                CloseMenu(false);
                return true;
            }
            // A release outside (the end of the press that opened the menu, or of a click
            // elsewhere) leaves the menu open; presses close it.
            GetRoot()->m_bButtonDownAtOpen = false;
            return true;
        }
    }
    // Hit path.
    POINT pt = {x, y};
    bool bOnPart1 = false, bOnArrow = false;
    const int nHit = HitTestItem(&pt, &bOnPart1, &bOnArrow);
    if (nHit == -5) {
        const bool bPress = message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN;
        // Tearing off starts with the left press; other clicks on the bar are used up without
        // effect.
        if (bPress)
            StartTearOff();
        return true;
    }
    if (nHit == -6 || nHit == -7) {
        // The press only shows the button as pressed; its command runs on the release.
        if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN) {
            m_nAppMenuButtonPressed = nHit;
            InvalidateItem(nHit);
        } else if (bChooseRelease) {
            InvokeFileMenuButton(nHit);
        }
        return true;
    }
    if (nHit < 0) {
        if (bRelease) {
            // Scrolling is driven by hovering and its timer, so a click on a scroll button has
            // nothing left to do.
            if (nHit == -2 || nHit == -3)
                return true;
            if (nHit == -4) {
                ExpandHiddenItems();
                return true;
            }
            if (message != WM_LBUTTONUP && message != WM_RBUTTONUP) {
                CloseMenu(false);
                return true;
            }
            return false;
        }
        if (m_pParentMenu == nullptr && m_bCombineWithExclude && ::PtInRect(&m_rcExclude, ptScreen)) {
            CloseMenu(false);
            return true;
        }
        const bool bPress = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN
            || message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN || message == WM_NCMBUTTONDOWN;
        // A press on no item goes back unhandled, so the caller can decide about it. This includes
        // presses on the scroll and expand buttons, which react to hovering or the release.
        if (bPress)
            return false;
        if (pbPassOn != nullptr)
            *pbPassOn = false;
        return true;
    }
    // A press on an item is used up here; the choice is made on the release.
    if (!bRelease)
        return true;
    // A right release chooses like a left one. Middle and non-client right releases are swallowed.
    if (!bChooseRelease && message != WM_RBUTTONUP)
        return true;
    if (!ItemIsSelectable(nHit)) {
        DeselectItem(true, true, false);
        if (::IsWindow(hWnd))
            SetInputMenu();
        return true;
    }
    MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nHit)];
    // An item with an editor is not executed by a click: its editor opens and the menu stays. In
    // help mode it goes on like a command.
    if (item.IsInplaceEdit() && !item.IsPopup() && !bOnArrow && !IsHelpMode()) {
        SetInputMenu();
        if (m_nCurIndex != nHit)
            SelectItem(nHit, false, true, false, false);
        if (::IsWindow(hWnd))
            ShowInplaceEdit(nHit);
        return true;
    }
    if (item.IsSplit() && !IsOnSplitArrow(nHit, x)) {
        // The command part of a split item runs its command (below).
        SetInputMenu();
        // Releases the item even if it is current already, so an open sub-menu of it closes before
        // the command runs.
        DeselectItem(false, true, false);
        if (!::IsWindow(hWnd))
            return true;
        SelectItem(nHit, false, false, false, false);
        if (!::IsWindow(hWnd))
            return true;
    } else if (item.IsPopup()) {
        // The sub-menu is open already, so the click changes nothing and is reported as unhandled.
        if (item.m_pPopup != nullptr && item.m_pPopup->GetSafeHwnd() != nullptr)
            return false;
        SelectItem(nHit, true, true, false, false);
        if (::IsWindow(hWnd))
            SetInputMenu();
        return true;
    }
    // Such an item toggles its mark and calls back, and this handler does not close the menu. The
    // callback may do so, hence the window test before the repaint.
    if (item.m_pCbClick != nullptr && !IsHelpMode()) {
        item.m_bCheckBoxChecked = !item.m_bCheckBoxChecked;
        item.m_pCbClick(this, nHit);
        if (::IsWindow(hWnd))
            InvalidateItem(nHit);
        return true;
    }
    // The release of the press that opened the menu chooses nothing while the mouse rests.
    CExtPopupMenuWnd* pRoot = GetRoot();
    // The flag lives in the root because the release can arrive at another level than the press
    // did. It is used up by the first release; if the pointer has moved since the press, the
    // choice goes ahead.
    const bool bDownAtOpen = pRoot->m_bButtonDownAtOpen;
    pRoot->m_bButtonDownAtOpen = false;
    POINT ptCursor;
    if (bDownAtOpen && ::GetCursorPos(&ptCursor) && ptCursor.x == pRoot->m_ptButtonDownAtOpen.x
        && ptCursor.y == pRoot->m_ptButtonDownAtOpen.y)
        return true;
    if (m_nCurIndex != nHit)
        SelectItem(nHit, false, true, false, false);
    if (!::IsWindow(hWnd))
        return true;
    // Has to come before the choice, so that the levels closing because of it are seen as closed
    // by the user.
    MarkUserDismissed();
    ChooseItem(nHit);
    return true;
}

// The return value is true in each case, so the wheel is used up by the menu. Whether a window
// below still gets it is told by *pbPassOn alone, which the receiver may set.
bool CExtPopupMenuWnd::OnTranslateMouseWheelEvent(UINT message, const MOUSEHOOKSTRUCT* pMHS, bool* pbPassOn)
{
    if (m_bResizing) {
        if (pbPassOn != nullptr)
            *pbPassOn = false;
        return true;
    }
    // The menu itself never scrolls on the wheel; its owner may take the wheel.
    SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent, message,
                       reinterpret_cast<LPARAM>(pMHS), 0, pbPassOn);
    return true;
}

// ---- keyboard --------------------------------------------------------------------------------

int CExtPopupMenuWnd::FindNavigationTarget(int nCode) const
{
    const int n = ItemGetCount();
    const bool bPending = IsExpandPending();
    if (bPending && IsAllItemsHidden())
        return -4;
    const int nNone = bPending ? -4 : -1;
    if (nCode == -100 || n == 0)
        return nNone;
    const int c = m_nCurIndex;
    auto ok = [&](int i) { return ItemIsSelectable(i) && m_arrItems[static_cast<size_t>(i)].IsDisplayed(); };
    if (nCode == -101 && c >= 0 && c < n)
        return c;
    // Without a current item the direction does not matter; the first selectable displayed item is
    // taken.
    if (c < 0 || c >= n) {
        for (int i = 0; i < n; ++i)
            if (ok(i))
                return i;
        return nNone;
    }
    // A row ends at an item with the wrap mark or at the last displayed item; hidden items behind
    // it do not count.
    auto rowEnd = [&](int i) {
        const MENUITEMDATA& it = m_arrItems[static_cast<size_t>(i)];
        if (it.m_bRowWrap)
            return true;
        for (int j = i + 1; j < n; ++j)
            if (m_arrItems[static_cast<size_t>(j)].IsDisplayed())
                return false;
        return true;
    };
    switch (nCode) {
    case -102:
        if (n < 2)
            return nNone;
        // Forward search: behind the last item comes the expand button while items are hidden, and
        // only otherwise the wrap to the start. With five selectable items and the last one
        // current, the result is 0, or -4 with hidden items pending.
        for (int i = c + 1; i < n; ++i)
            if (ok(i))
                return i;
        if (bPending)
            return -4;
        for (int i = 0; i < c; ++i)
            if (ok(i))
                return i;
        return -1;
    case -103:
        if (n < 2)
            return -1;
        // Backward search wraps to the end and does not ask for the hidden items, unlike the
        // forward one.
        for (int i = c - 1; i >= 0; --i)
            if (ok(i))
                return i;
        for (int i = n - 1; i > c; --i)
            if (ok(i))
                return i;
        return -1;
    case -104: {
        if (n < 2)
            return nNone;
        // Rows matter only for items shown as icons; any other item simply moves to the next one.
        if (!m_arrItems[static_cast<size_t>(c)].m_bIconOnly)
            return FindNavigationTarget(-102);
        RECT R;
        GetItemRect(c, R, true);
        int i = c;
        // Skips to the end of the current row, so that the search below starts in the following
        // one.
        while (i < n && !(m_arrItems[static_cast<size_t>(i)].IsDisplayed() && rowEnd(i)))
            ++i;
        int nCand = -1;
        for (++i; i < n; ++i) {
            if (!ok(i))
                continue;
            RECT r;
            GetItemRect(i, r, true);
            // The first item at or right of the current left edge wins. From an icon at 48 into a
            // row with icons at 0, 24 and 48, the first two are only noted as candidates and the
            // third is returned. A row too short for that gives a noted candidate instead.
            if (r.left >= R.left)
                return i;
            if (rowEnd(i) && nCand >= 0)
                return nCand;
            nCand = i;
        }
        return nCand >= 0 ? nCand : nNone;
    }
    case -105: {
        if (n < 2)
            return -1;
        if (!m_arrItems[static_cast<size_t>(c)].m_bIconOnly)
            return FindNavigationTarget(-103);
        RECT R;
        GetItemRect(c, R, true);
        // Mirror image of the downward search: back to the end of the row above, then from right
        // to left to the first item whose right edge does not pass the current one.
        int i = c - 1;
        while (i >= 0 && !(m_arrItems[static_cast<size_t>(i)].IsDisplayed() && rowEnd(i)))
            --i;
        int nCand = -1;
        for (; i >= 0; --i) {
            if (i != c && m_arrItems[static_cast<size_t>(i)].IsDisplayed() && rowEnd(i) && nCand >= 0)
                return nCand;
            if (!ok(i))
                continue;
            RECT r;
            GetItemRect(i, r, true);
            if (r.right <= R.right)
                return i;
            nCand = i;
        }
        return nCand >= 0 ? nCand : nNone;
    }
    default:
        return -1;
    }
}

// Processes one key press for this level. True means the key is used up. The order is fixed:
// receiver, editor inside the level, translation of Tab and of the direction, navigation keys, key
// tips, and mnemonics last.
bool CExtPopupMenuWnd::OnTranslateKeyboardEvent(UINT nVirtKey, UINT nRepCnt, UINT nFlags, bool* pbPassOn)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || m_bResizing || IsInputBlocked())
        return true;
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    if (SendTranslateEvent(CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent, nVirtKey, nRepCnt, nFlags, pbPassOn))
        return true;
    const bool bAlt = IsKeyDown(VK_MENU), bCtrl = IsKeyDown(VK_CONTROL), bShift = IsKeyDown(VK_SHIFT);
    auto setPassOn = [&](bool b) { if (pbPassOn != nullptr) *pbPassOn = b; };

    // Keys of an in-place editor inside the level.
    HWND hFocus = ::GetFocus();
    // With the focus in an editor only a few keys are taken here: Alt cancels the menu, Escape
    // returns the focus to the level, and the clipboard and delete keys are sent to the editor as
    // messages. Other keys are passed on so that they reach it normally.
    if (IsChildOf(hWnd, hFocus)) {
        bool bPassOn = false;
        if (bAlt)
            ::PostMessageA(hWnd, WM_CANCELMODE, 0, 0);
        else if (nVirtKey == VK_ESCAPE)
            ::SetFocus(hWnd);
        else if ((bCtrl && (nVirtKey == VK_INSERT || nVirtKey == 'C')))
            ::SendMessageA(hFocus, WM_COPY, 0, 0);
        else if ((bCtrl && nVirtKey == 'X') || (bShift && nVirtKey == VK_DELETE))
            ::SendMessageA(hFocus, WM_CUT, 0, 0);
        else if (nVirtKey == VK_DELETE)
            ::SendMessageA(hFocus, CInPlaceEditWnd::g_nMsgDeleteSelection, 0, 0);
        else if ((bCtrl && nVirtKey == 'V') || (bShift && nVirtKey == VK_INSERT))
            ::SendMessageA(hFocus, WM_PASTE, 0, 0);
        else if (bCtrl && nVirtKey == 'A')
            ::SendMessageA(hFocus, CInPlaceEditWnd::g_nMsgSelectAll, 0, 0);
        else
            bPassOn = true;
        setPassOn(bPassOn);
        return !bPassOn;
    }

    const int n = ItemGetCount();
    const bool bRow = IsRowLayout();
    if (nVirtKey == VK_TAB && !bCtrl && !bAlt) {
        // Tab moves along the row inside a row cell and through the list elsewhere. It becomes an
        // arrow key before the mirroring below, so in a cell it follows the layout direction too.
        const bool bCell = bRow && m_nCurIndex >= 0 && m_nCurIndex < n && m_arrItems[static_cast<size_t>(m_nCurIndex)].m_bRowCell;
        if (bCell)
            nVirtKey = bShift ? VK_LEFT : VK_RIGHT;
        else
            nVirtKey = bShift ? VK_UP : VK_DOWN;
    }
    // From here on Left and Right mean backwards and forwards in reading order, and the code below
    // needs no further distinction except in postToBar.
    if (IsRightToLeft()) {
        if (nVirtKey == VK_LEFT)
            nVirtKey = VK_RIGHT;
        else if (nVirtKey == VK_RIGHT)
            nVirtKey = VK_LEFT;
    }
    const bool bRtl = IsRightToLeft();
    // Moves the selection to the target of a code and returns false if there is none or it is the
    // current item. If the target is the expand button, the hidden items are shown, and the move
    // continues from the old item.
    auto navigate = [&](int nCode) -> bool {
        const int t = FindNavigationTarget(nCode);
        if (n == 0 || t < 0 || t == m_nCurIndex) {
            if (t == -4) {
                const int nOld = m_nCurIndex;
                ExpandHiddenItems();
                if (nOld >= 0 && ::IsWindow(hWnd)) {
                    const bool bPaint = site.GetAnimatingMenu() == nullptr;
                    SelectItem(nOld, false, bPaint, true, false);
                    if (!::IsWindow(hWnd))
                        return true;
                    // The search is repeated after the expansion, because the next item may be one
                    // that has just appeared. A result of 0 or less means there was none or the
                    // search wrapped to the start; the old item then stays selected.
                    int nNext = FindNavigationTarget(-102);
                    if (nNext <= 0)
                        nNext = nOld;
                    SelectItem(nNext, false, bPaint, true, false);
                }
                return true;
            }
            return false;
        }
        SelectItem(t, false, true, true, false);
        return true;
    };
    // Executes the current item as Enter or a unique mnemonic does.
    auto execute = [&](int i) -> bool {
        // Order of the cases: a callback item toggles and the menu stays open, a popup opens with
        // its first item selected, a selectable command closes the menu and runs. False means that
        // the item cannot be executed.
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        if (item.m_pCbClick != nullptr && !IsHelpMode()) {
            item.m_bCheckBoxChecked = !item.m_bCheckBoxChecked;
            item.m_pCbClick(this, i);
            if (::IsWindow(hWnd))
                InvalidateItem(i);
            return true;
        }
        if (item.IsPopup()) {
            SelectItem(i, true, true, true, false);
            return true;
        }
        if (!ItemIsSelectable(i))
            return false;
        MarkUserDismissed();
        ChooseItem(i);
        return true;
    };
    auto postToBar = [&](bool bNext) {
        // Left and Right were swapped for right-to-left layout, and this comparison undoes it for
        // the bar. The physical Left key there arrives as Right with bNext true; true != true is
        // false, so the previous message goes out, as in left-to-right layout.
        UINT nMsg = bNext != bRtl ? g_nMsgPopupNext : g_nMsgPopupPrev;
        // Posted rather than sent, so the bar changes its menu only after this key has been dealt
        // with. Nothing is posted unless a bar menu is being tracked.
        HWND hTarget = GetCmdReceiverHWND();
        if (IsBarMenuTracking() && hTarget != nullptr && ::IsWindow(hTarget))
            ::PostMessageA(hTarget, nMsg, 0, reinterpret_cast<LPARAM>(this));
    };
    auto keyRight = [&](bool bFromEnter) -> bool {
        // In a row layout the key moves to the neighbour, except on a popup item, where it opens
        // the sub-menu.
        if (bRow && n > 0 && m_nCurIndex >= 0 && !m_arrItems[static_cast<size_t>(m_nCurIndex)].IsPopup())
            return navigate(-102);
        if (m_nCurIndex < 0) {
            if (n == 0)
                return true;
            if (!bFromEnter)
                postToBar(true);
            return !bFromEnter;
        }
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(m_nCurIndex)];
        if (item.IsPopup()) {
            if (item.m_pPopup != nullptr && item.m_pPopup->GetSafeHwnd() != nullptr)
                return false;
            // Withdraws a waiting hover first, so the timer does not open the sub-menu a second
            // time.
            HoverItem(-1);
            SelectItem(m_nCurIndex, true, true, true, false);
            return ::IsWindow(hWnd) != FALSE;
        }
        if (bFromEnter)
            return false;
        postToBar(true);
        return true;
    };
    // Escape passes false for the row rule, so it steps back to the parent level even where Left
    // would move within a row. Without a parent, the menu bar is asked to change to its neighbour.
    auto keyLeft = [&](bool bRowRule) -> bool {
        if (bRowRule && bRow && n > 0 && m_nCurIndex >= 0)
            return navigate(-103);
        if (ReturnToParentLevel())
            return true;
        postToBar(false);
        return true;
    };

    switch (nVirtKey) {
    case VK_RETURN: {
        // With nothing selected, Enter works on the default item; without one the key has no
        // effect but is still used up.
        if (m_nCurIndex < 0) {
            const int d = ItemGetDefault();
            if (d < 0)
                return true;
            SelectItem(d, false, true, true, false);
            if (!::IsWindow(hWnd))
                return true;
        }
        if (m_nCurIndex < 0 || m_nCurIndex >= n)
            return true;
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(m_nCurIndex)];
        if (item.IsInplaceEdit() && item.m_bEditEnabled) {
            const CInPlaceEditWnd* pEdit = item.GetInplaceEdit();
            // The first Enter opens the editor. With the editor visible the key is passed on to
            // it, so it can finish the input.
            if (pEdit != nullptr && ::IsWindowVisible(pEdit->GetSafeHwnd())) {
                setPassOn(true);
                return false;
            }
            ShowInplaceEdit(m_nCurIndex);
            return true;
        }
        if (item.m_pCbClick != nullptr && !IsHelpMode())
            return execute(m_nCurIndex);
        if (!item.IsPopup() && ItemIsSelectable(m_nCurIndex))
            return execute(m_nCurIndex);
        // Popup items are left for this call. A disabled command also ends up here and is reported
        // as unhandled.
        return keyRight(true);
    }
    case VK_RIGHT:
        return keyRight(false);
    case VK_LEFT:
        return keyLeft(true);
    case VK_ESCAPE:
        // In the root Escape ends the whole menu without a command; in a sub-menu it only goes
        // back one level.
        if (m_pParentMenu == nullptr) {
            MarkUserDismissed();
            EndMenuWithCommand(0, nullptr);
            return true;
        }
        return keyLeft(false);
    case VK_MENU:
    case VK_F10:
        MarkUserDismissed();
        EndMenuWithCommand(0, nullptr);
        return true;
    case VK_SPACE:
        return true;
    case VK_PRIOR:
        // The key is used up whether or not the selection moved. FindNavigationTarget has no case
        // for this code or the next one, so with a current item the selection stays; without one,
        // the first item is selected.
        return navigate(-106) || true;
    case VK_NEXT:
        return navigate(-107) || true;
    case VK_HOME:
    case VK_END: {
        // The first and the last selectable item.
        const int t = FindNextSelectable(-1, nVirtKey == VK_HOME);
        if (t >= 0)
            SelectItem(t, false, true, true, false);
        return true;
    }
    case VK_UP:
    case VK_DOWN: {
        const bool bDown = nVirtKey == VK_DOWN;
        // Ctrl+Down is the keyboard's way to the hidden items; without pending ones it does
        // nothing.
        if (bDown && bCtrl) {
            if (IsExpandPending())
                ExpandHiddenItems();
            return true;
        }
        int nCode;
        // An item that is not a bare icon moves one by one even in a row layout. The row codes
        // serve icons and the case without a current item.
        if (n > 0 && m_nCurIndex >= 0 && m_nCurIndex < n && !m_arrItems[static_cast<size_t>(m_nCurIndex)].m_bIconOnly)
            nCode = bDown ? -102 : -103;
        else
            nCode = bRow ? (bDown ? -104 : -105) : (bDown ? -102 : -103);
        navigate(nCode);
        return true;
    }
    default:
        break;
    }
    // Key tips take letters and digits before the mnemonics do.
    if (IsKeyTipMode() && !bCtrl && !bAlt
        && ((nVirtKey >= 'A' && nVirtKey <= 'Z') || (nVirtKey >= '0' && nVirtKey <= '9'))
        && ProcessKeyTipChar(nVirtKey))
        return true;
    // Mnemonics through the keyboard layout of the thread.
    if (bShift || bCtrl)
        return false;
    // The key is translated through the thread's layout, so a mnemonic follows the character
    // printed by the key and not its position. The argument 1 tells ToAsciiEx that a menu is
    // active.
    BYTE state[256] = {};
    ::GetKeyboardState(state);
    const UINT nScan = ::MapVirtualKeyA(nVirtKey, 0);
    WORD chars[2] = {0, 0};
    const int nChars = ::ToAsciiEx(nVirtKey, nScan, state, chars, 1, ::GetKeyboardLayout(0));
    // Only a single character can be a mnemonic. A result of 0 means no translation, a negative
    // one a dead key, and 2 means two characters.
    if (nChars != 1)
        return false;
    const char ch = static_cast<char>(chars[0] & 0xFF);
    if (ch == 0)
        return false;
    const int i = ItemFindByMnemonic(ch, m_nCurIndex, true, false);
    // If the search from the current item finds nothing but the one from the start leads to the
    // current item itself, that item is executed.
    if (i < 0) {
        if (m_nCurIndex >= 0 && ItemFindByMnemonic(ch, -1, true, false) == m_nCurIndex)
            return execute(m_nCurIndex);
        return false;
    }
    if (IsExpandPending()) {
        const MENUITEMDATA& m = m_arrItems[static_cast<size_t>(i)];
        const bool bOnly = ItemFindByMnemonic(ch, i, true, false) < 0;
        // A hidden command that is the only match runs directly; the level does not unfold for a
        // menu that is about to close.
        if (!m.IsDisplayed() && bOnly && !m.IsPopup()) {
            SelectItem(i, true, true, true, false);
            if (::IsWindow(hWnd))
                execute(i);
            return true;
        }
        ::KillTimer(hWnd, ID_TIMER_EXPAND_HOVER);
        // The expansion runs without its effect here, because the item is selected immediately
        // afterwards. The setting is shared by the menus, so it is restored before the window test
        // can return.
        const bool bOld = g_bAnimateExpand;
        g_bAnimateExpand = false;
        ExpandHiddenItems();
        g_bAnimateExpand = bOld;
        if (!::IsWindow(hWnd))
            return true;
        if (m_arrItems[static_cast<size_t>(i)].IsPopup()) {
            SelectItem(i, true, true, true, false);
            return true;
        }
    }
    if (i == m_nCurIndex)
        return false;
    SelectItem(i, true, true, true, false);
    if (!::IsWindow(hWnd))
        return true;
    // A unique mnemonic selects and executes at once. If the character occurs again, the item is
    // only selected, and pressing the key again can move on to the next match.
    if (ItemFindByMnemonic(ch, i, true, true) < 0) {
        const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        if (item.IsPopup() || item.m_pCbClick != nullptr || site.GetInputMenu() == this || (m_dwTrackFlags & 0x80000) != 0)
            execute(i);
    }
    return true;
}

// ---- the expand effect -----------------------------------------------------------------------

void CExtPopupMenuWnd::CalcExpandEffectRects(int nPercent, std::vector<ExpandEffectRects_t>& arr) const
{
    arr.clear();
    nPercent = std::max(0, std::min(nPercent, 100));
    LONG y = 0;
    for (int i = 0; i < ItemGetCount(); ++i) {
        const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        ExpandEffectRects_t e;
        if (!item.IsDisplayed() || !GetItemRect(i, e.m_rcSrc, false) || ::IsRectEmpty(&e.m_rcSrc))
            continue;
        // The stack starts at the top of the first item that has a rectangle, so the border and
        // bars above keep their place.
        if (arr.empty())
            y = e.m_rcSrc.top;
        const LONG h = e.m_rcSrc.bottom - e.m_rcSrc.top;
        // Three items of height 20 from 0 to 60, the middle one new, at 50 percent: heights 20, 10
        // and 20, so the targets are 0 to 20, 20 to 30 and 30 to 50.
        const LONG hDst = item.m_bNewlyShown ? h * nPercent / 100 : h;
        ::SetRect(&e.m_rcDst, e.m_rcSrc.left, y, e.m_rcSrc.right, y + hDst);
        y += hDst;
        arr.push_back(e);
    }
    // A level joined above its opener grows upwards: the stack keeps its bottom at the
    // opener.
    if (m_nCombineSide == 2 && !arr.empty()) {
        // In the example above the shift is 60 - 50 = 10, and the targets become 10 to 30, 30 to
        // 40 and 40 to 60. The lower edge then stands still while the upper one grows.
        const LONG nShift = arr.back().m_rcSrc.bottom - arr.back().m_rcDst.bottom;
        for (ExpandEffectRects_t& e : arr)
            ::OffsetRect(&e.m_rcDst, 0, nShift);
    }
}

// Draws one step of the effect from hMemContent, which holds the level in its final layout. The
// items are copied to their present places, and the gap they leave is filled from a neighbouring
// row of pixels. Without displayed items the base class draws the frame.
void CExtPopupMenuWnd::PaintExpandFrame(HDC hDC, HDC hMemContent, int nPercent)
{
    std::vector<ExpandEffectRects_t> arr;
    CalcExpandEffectRects(nPercent, arr);
    if (arr.empty()) {
        CExtPopupBaseWnd::PaintExpandFrame(hDC, hMemContent, nPercent);
        return;
    }
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const int cx = rcClient.right, cy = rcClient.bottom;
    // The laid-out level, the items in their stack over it, and below the stack the row
    // under the last item stretched down to where the items end.
    ::BitBlt(hDC, 0, 0, cx, cy, hMemContent, 0, 0, SRCCOPY);
    for (const ExpandEffectRects_t& e : arr) {
        const int h = e.m_rcDst.bottom - e.m_rcDst.top;
        // Copies from the top of the item as many rows as fit at this step, so a new item is
        // uncovered and not squeezed. At height 0 there is nothing to copy.
        if (h > 0)
            ::BitBlt(hDC, e.m_rcDst.left, e.m_rcDst.top, e.m_rcDst.right - e.m_rcDst.left, h, hMemContent,
                     e.m_rcSrc.left, e.m_rcSrc.top, SRCCOPY);
    }
    const int nStackEnd = arr.back().m_rcDst.bottom, nItemsEnd = arr.back().m_rcSrc.bottom;
    // The row at nItemsEnd is the source of the stretch and must lie inside the client area. At
    // 100 percent the two ends meet, and no gap is left to fill.
    if (nStackEnd < nItemsEnd && nItemsEnd < cy)
        ::StretchBlt(hDC, 0, nStackEnd, cx, nItemsEnd - nStackEnd, hMemContent, 0, nItemsEnd, cx, 1, SRCCOPY);
    // A stack kept at the bottom leaves the room above it to the row over the first item.
    const int nStackTop = arr.front().m_rcDst.top, nItemsTop = arr.front().m_rcSrc.top;
    // The source is the row just above the first item, so there must be one. The width is limited
    // to the content, which leaves the shadow strip beside it as it was copied.
    if (nStackTop > nItemsTop && nItemsTop > 0) {
        const RECT& rcC = m_rcContent;
        ::StretchBlt(hDC, rcC.left, nItemsTop, rcC.right - rcC.left, nStackTop - nItemsTop, hMemContent, rcC.left,
                     nItemsTop - 1, rcC.right - rcC.left, 1, SRCCOPY);
    }
}
