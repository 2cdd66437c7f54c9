// Command targets, command routing and command UI.
#include <framework/cmdtarget.h>
#include <framework/wnd.h>
#include <framework/menu.h>

// Routes commands, notifications and state updates to member functions through tables of message
// entries. OnCmdMsg splits the code into message and notification code, walks the maps from
// GetMessageMap towards the base, and hands the first match to DispatchCmdMsg, which casts the
// stored pointer to the signature named by the entry. State updates take the same path:
// AfxUpdateMenuCmdUI walks a menu by position and calls DoUpdate, which sends a CCmdUI to the
// target so that a handler can call Enable, SetCheck, SetRadio or SetText. The shared flag
// m_bEnableChanged tells DoUpdate whether the handler settled the enabled state itself.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The AfxSig_end entry stops FwFindMessageEntry, and the null base pointer in the map stops
    // the walk in OnCmdMsg. Both must stay, or the search runs past the table.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

CCmdTarget::CCmdTarget() {}
CCmdTarget::~CCmdTarget() {}

// Returns the first entry that fits, so order in the table matters when ID ranges overlap. Both
// ends of a range count: an entry for 100 to 110 accepts 110 but not 111.
const AFX_MSGMAP_ENTRY* AFXAPI FwFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode,
                                                  UINT nID)
{
    for (; lpEntry && lpEntry->nSig != AfxSig_end; ++lpEntry) {
        if (lpEntry->nCode != nCode || nID < lpEntry->nID || nID > lpEntry->nLastID)
            continue;
        if (lpEntry->nMessage == nMsg)
            return lpEntry;
        // Registered messages get their number at run time, from 0xC000 up, so the table can't
        // hold it as a constant. Such an entry keeps the address of the variable with the number
        // in nSig, which is why nSig is read as a pointer here and only here.
        if (lpEntry->nMessage == FW_REGISTERED_MESSAGE && nMsg >= 0xC000 &&
            *reinterpret_cast<const UINT*>(lpEntry->nSig) == nMsg)
            return lpEntry;
    }
    return nullptr;
}

namespace {
// Casts the generic pointer back to the handler's real type before the call. The argument types
// given here form that type, so they must agree exactly with the handler's declaration; the
// compiler can't check it.
template <class R, class C, class... A>
R Call(C* obj, AFX_PMSG pfn, A... a)
{
    auto f = reinterpret_cast<R (C::*)(A...)>(pfn);
    return (obj->*f)(a...);
}
}  // namespace

BOOL AFXAPI CCmdTarget::DispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, AFX_PMSG pfn, void* pExtra,
                                       UINT_PTR nSig, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // With pHandlerInfo set this is only a question: the target and function are reported and
    // nothing is called. DoUpdate relies on that to look for a command handler without running the
    // command.
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = pTarget;
        pHandlerInfo->pmf = pfn;
        return TRUE;
    }
    switch (nSig) {
    case AfxSigCmd_v:
        Call<void>(pTarget, pfn);
        return TRUE;
    // The handler's own result decides here. FALSE tells the caller that the command is still
    // unhandled.
    case AfxSigCmd_b:
        return Call<BOOL>(pTarget, pfn);
    case AfxSigCmd_RANGE:
        Call<void>(pTarget, pfn, nID);
        return TRUE;
    case AfxSigCmd_EX:
        return Call<BOOL>(pTarget, pfn, nID);
    case AfxSigCmdUI: {
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        if (!pCmdUI)
            return FALSE;
        // Cleared before the call so that the handler can set it to pass the update on. The result
        // is then FALSE, as if no handler had been found.
        pCmdUI->m_bContinueRouting = FALSE;
        Call<void>(pTarget, pfn, pCmdUI);
        return !pCmdUI->m_bContinueRouting;
    }
    case AfxSigNotify_v: {
        auto* n = static_cast<AFX_NOTIFY*>(pExtra);
        Call<void>(pTarget, pfn, n->pNMHDR, n->pResult);
        return TRUE;
    }
    case AfxSigNotify_b: {
        auto* n = static_cast<AFX_NOTIFY*>(pExtra);
        return Call<BOOL>(pTarget, pfn, n->pNMHDR, n->pResult);
    }
    case AfxSigNotify_RANGE: {
        auto* n = static_cast<AFX_NOTIFY*>(pExtra);
        Call<void>(pTarget, pfn, nID, n->pNMHDR, n->pResult);
        return TRUE;
    }
    case AfxSigNotify_EX: {
        auto* n = static_cast<AFX_NOTIFY*>(pExtra);
        return Call<BOOL>(pTarget, pfn, nID, n->pNMHDR, n->pResult);
    }
    default:
        return FALSE;
    }
}

// The search ends at the first matching entry, even if its handler returns FALSE; entries further
// down the base maps are then not tried.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    UINT nMsg = 0;
    // The high word of nCode carries the message and the low word the notification code, so
    // WM_NOTIFY in the high word selects notification entries. The update code is one whole value
    // and must not be split. A high word of zero means WM_COMMAND.
    if ((UINT)nCode != CN_UPDATE_COMMAND_UI) {
        nMsg = HIWORD(nCode);
        nCode = LOWORD(nCode);
    }
    if (nMsg == 0)
        nMsg = WM_COMMAND;
    // Notifications need their extra data; a command without it is fine.
    if ((nMsg == WM_NOTIFY || nMsg == WM_REFLECT_BASE + WM_NOTIFY) && !pExtra && !pHandlerInfo)
        return FALSE;
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* e = FwFindMessageEntry(map->lpEntries, nMsg, (UINT)nCode, nID);
        if (e)
            return DispatchCmdMsg(this, nID, nCode, e->pfn, pExtra, e->nSig, pHandlerInfo);
    }
    return FALSE;
}

void CCmdTarget::BeginWaitCursor()
{
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

// No nesting is counted: one call brings back the arrow, however often BeginWaitCursor ran before.
void CCmdTarget::EndWaitCursor()
{
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor()
{
    BeginWaitCursor();
}

// ---------------------------------------------------------------------------------------
// CCmdUI
void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;  // popups are not enabled or disabled through their commands
        // m_nIndex is a position, not a command ID, so MF_BYPOSITION is required in these menu
        // calls.
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        // A control that loses its enabled state while it has the focus passes the focus on.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
            // The focus has to move before EnableWindow, since a disabled window can't take the
            // keyboard input that would move it later.
            HWND hParent = ::GetParent(m_pOther->m_hWnd);
            if (hParent)
                ::SendMessageA(hParent, WM_NEXTDLGCTL, 0, FALSE);
        }
        m_pOther->EnableWindow(bOn);
    }
    // Reached even if the state stayed the same, because DoUpdate only asks whether a decision was
    // made. The early return for popups skips it.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther) {
        // Only controls that report themselves as buttons get BM_SETCHECK; for other windows the
        // call does nothing.
        if (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)
            m_pOther->SendMessage(BM_SETCHECK, (WPARAM)nCheck);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        // Type and state are read first because both are written back whole. Only the radio mark
        // and the check bit change, so a grayed item stays grayed.
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE | MIIM_STATE;
        if (!::GetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &mii))
            return;
        mii.fType |= MFT_RADIOCHECK;
        mii.fState = bOn ? (mii.fState | MFS_CHECKED) : (mii.fState & ~MFS_CHECKED);
        ::SetMenuItemInfoA(m_pMenu->m_hMenu, m_nIndex, TRUE, &mii);
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (!lpszText)
        lpszText = "";
    if (m_pMenu) {
        if (m_pSubMenu)
            return;
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        // GetMenuState mixes type bits with state bits. The type bits are removed because the item
        // becomes a string, while checked and grayed survive the change.
        state &= ~(MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_POPUP | MF_HILITE);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther) {
        CString cur;
        m_pOther->GetWindowText(cur);
        // Writing only a changed text spares the control a needless repaint on repeated updates.
        if (cur != lpszText)
            m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE;  // separators and the like are never routed
    m_bEnableChanged = FALSE;
    BOOL bHandled = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, nullptr);
    // No handler called Enable, so the item is enabled exactly when some target has a handler for
    // the command itself. An update handler that only sets a check mark therefore still leaves its
    // item enabled if the command can be carried out.
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
        bHandled = TRUE;
    }
    return bHandled;
}

void AFXAPI AfxUpdateMenuCmdUI(CMenu* pPopup, CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (!pPopup || !pTarget)
        return;
    CCmdUI state;
    state.m_pMenu = pPopup;
    state.m_nIndexMax = (UINT)pPopup->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = pPopup->GetMenuItemID((int)state.m_nIndex);
        if (state.m_nID == 0)
            continue;  // separator
        if (state.m_nID == (UINT)-1) {
            // A popup: routed by its first item's command, never disabled automatically.
            state.m_pSubMenu = pPopup->GetSubMenu((int)state.m_nIndex);
            // Skips popups whose first item gives no usable command: a separator yields 0, and an
            // empty popup or a nested one yields -1.
            if (!state.m_pSubMenu || (state.m_nID = state.m_pSubMenu->GetMenuItemID(0)) == 0 ||
                state.m_nID == (UINT)-1)
                continue;
            state.DoUpdate(pTarget, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // m_pSubMenu must be cleared after a popup, or the CCmdUI methods would ignore this
            // item. IDs from 0xF000 up, where the system commands lie, are not disabled for lack
            // of a handler.
            state.DoUpdate(pTarget, bDisableIfNoHndler && state.m_nID < 0xF000);
        }
        // The handler may have added or removed items.
        UINT nCount = (UINT)pPopup->GetMenuItemCount();
        // Steps back by the number of items removed so that none is skipped. At index 4 with 10
        // items shrinking to 8, the index becomes 2 and the loop goes on at 3, where the former
        // item 5 now stands if the removed ones came before it. Items with the ID just handled are
        // passed over.
        if (nCount < state.m_nIndexMax) {
            state.m_nIndex -= (state.m_nIndexMax - nCount);
            while (state.m_nIndex < nCount && pPopup->GetMenuItemID((int)state.m_nIndex) == state.m_nID)
                state.m_nIndex++;
        }
        state.m_nIndexMax = nCount;
    }
}
