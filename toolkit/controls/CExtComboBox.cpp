#include "CExtComboBox.h"

#include <framework/exceptions.h>

#include <algorithm>
#include <mbstring.h>

#include "CExtComboBoxFilterPopupListBox.h"
#include "CExtComboBoxPopupListBox.h"
#include "CExtNCSB.h"
#include "CExtPopupMenuWnd.h"
#include "ExtToolkitEntries.h"

#include "ExtControlsInternal.h"
#include "ExtMemoryDC.h"
#include "ExtPaintData.h"
#include "ExtPaintHelpers.h"

#include <cstring>

namespace {

// Private messages of the combo.
const UINT kMsgCheckSelection = WM_USER + 123;
const UINT kMsgAutoComplete = WM_USER + 124;
const UINT_PTR kHoverTimer = 1;

bool HasTab(const CString& s)
{
    return std::strchr(static_cast<LPCSTR>(s), '\t') != nullptr;
}

} // namespace

// ---- edit hook -------------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtComboEditCtrlHook, CExtEditBase)

CExtComboEditCtrlHook::CExtComboEditCtrlHook() = default;

CExtComboEditCtrlHook::~CExtComboEditCtrlHook() = default;

CExtComboBoxBase* CExtComboEditCtrlHook::GetComboBox() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    HWND hParent = ::GetParent(m_hWnd);
    return hParent != nullptr ? dynamic_cast<CExtComboBoxBase*>(CWnd::FromHandlePermanent(hParent))
                              : nullptr;
}

COLORREF CExtComboEditCtrlHook::GetBkColor() const
{
    const CExtComboBoxBase* pCombo = GetComboBox();
    return pCombo != nullptr ? pCombo->GetBkColor() : CExtEditBase::GetBkColor();
}

COLORREF CExtComboEditCtrlHook::GetTextColor() const
{
    const CExtComboBoxBase* pCombo = GetComboBox();
    return pCombo != nullptr ? pCombo->GetTextColor() : CExtEditBase::GetTextColor();
}

INT_PTR CExtComboEditCtrlHook::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    // The combo's parent is the window that may be a tool bar.
    HWND hCombo = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hCombo == nullptr || pTI == nullptr)
        return CExtEditBase::OnToolHitTest(point, pTI);
    POINT ptCombo = point;
    ::MapWindowPoints(m_hWnd, hCombo, &ptCombo, 1);
    RECT rcSaved = pTI->rect;
    HWND hSaved = pTI->hwnd;
    ::MapWindowPoints(m_hWnd, hCombo, reinterpret_cast<POINT*>(&pTI->rect), 2);
    CString strText;
    bool bHit = false;
    const bool bOnBar = extctl::ToolBarTipText(hCombo, ptCombo, pTI, strText, bHit);
    pTI->rect = rcSaved;
    pTI->hwnd = hSaved;
    if (!bOnBar)
        return CExtEditBase::OnToolHitTest(point, pTI);
    if (bHit && !(m_wndToolTip.GetSafeHwnd() != nullptr && m_wndToolTip.IsWindowVisible())) {
        CExtComboEditCtrlHook* pThis = const_cast<CExtComboEditCtrlHook*>(this);
        pThis->SetTooltipText(strText, true);
        pThis->ActivateTooltip(true);
    }
    return -1;
}

LRESULT CExtComboEditCtrlHook::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const bool bClipboard = (message >= WM_CUT && message <= WM_UNDO)
                            || (message == WM_COMMAND && LOWORD(wParam) >= ID_EDIT_CLEAR
                                && LOWORD(wParam) <= ID_EDIT_REDO);
    if (bClipboard) {
        // The text change these cause is not completed.
        if (CExtComboBoxBase* pCombo = GetComboBox())
            pCombo->SetComboFlags(static_cast<BYTE>(pCombo->GetComboFlags()
                                                    & ~CExtComboBoxBase::COMBO_LAST_KEY_COMPLETES));
    }
    if (message == WM_CONTEXTMENU && (m_nEditFlags & EDIT_COMMANDS) != 0) {
        CExtComboBoxBase* pCombo = GetComboBox();
        if (pCombo == nullptr)
            return 0;
        m_nEditFlags = static_cast<BYTE>((pCombo->GetComboFlags() & CExtComboBoxBase::COMBO_EDIT_MENU) != 0
                                             ? (m_nEditFlags | EDIT_COMMANDS)
                                             : (m_nEditFlags & ~EDIT_COMMANDS));
        HWND hWnd = m_hWnd;
        HWND hCombo = pCombo->GetSafeHwnd();
        ::SetFocus(hWnd);
        const LRESULT r = CExtEditBase::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd) && ::IsWindow(hCombo))
            ::RedrawWindow(hCombo, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW
                               | RDW_ERASENOW | RDW_FRAME);
        return r;
    }
    return CExtEditBase::WindowProc(message, wParam, lParam);
}

// ---- item records ----------------------------------------------------------------------------

CExtComboBoxBase::LB_ITEM::~LB_ITEM()
{
    for (CELL* pCell : m_arrCells)
        delete pCell;
}

int CExtComboBoxBase::LB_ITEM::InsertCell(LPCTSTR strText, int nIndex)
{
    const int nCount = GetCellCount();
    const int nPos = (nIndex >= 0 && nIndex <= nCount) ? nIndex : nCount;
    CELL* pCell = new CELL;
    pCell->m_strText = strText != nullptr ? strText : "";
    m_arrCells.insert(m_arrCells.begin() + nPos, pCell);
    return nPos;
}

CExtComboBoxBase::LB_ITEM::CELL* CExtComboBoxBase::LB_ITEM::GetCell(int nIndex) const
{
    return (nIndex >= 0 && nIndex < GetCellCount()) ? m_arrCells[static_cast<size_t>(nIndex)] : nullptr;
}

CExtComboBoxBase::LB_ITEM* CExtComboBoxBase::GetLbItem(int nIndex) const
{
    return (nIndex >= 0 && nIndex < GetLbItemCount()) ? m_arrLbItems[static_cast<size_t>(nIndex)]
                                                      : nullptr;
}

int CExtComboBoxBase::LbItemInsert(LPCTSTR strText, int nIndex)
{
    const int nCount = GetLbItemCount();
    const int nPos = (nIndex >= 0 && nIndex <= nCount) ? nIndex : nCount;
    LB_ITEM* pItem = new LB_ITEM;
    pItem->InsertCell(strText, -1);
    m_arrLbItems.insert(m_arrLbItems.begin() + nPos, pItem);
    return nPos;
}

bool CExtComboBoxBase::LbItemRemove(int nIndex)
{
    if (nIndex < 0 || nIndex >= GetLbItemCount())
        return false;
    delete m_arrLbItems[static_cast<size_t>(nIndex)];
    m_arrLbItems.erase(m_arrLbItems.begin() + nIndex);
    return true;
}

void CExtComboBoxBase::LbItemRemoveAll()
{
    while (!m_arrLbItems.empty()) {
        delete m_arrLbItems.front();
        m_arrLbItems.erase(m_arrLbItems.begin());
    }
}

bool CExtComboBoxBase::IsItemEnabled(int nIndex) const
{
    if (nIndex < 0 || m_hWnd == nullptr)
        return false;
    const int nCount = static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0));
    if (nIndex >= nCount)
        return false;
    const LB_ITEM* pItem = GetLbItem(nIndex);
    return pItem == nullptr || pItem->IsEnabled();
}

int CExtComboBoxBase::LookupColumnWidth(int nColumn) const
{
    const auto it = m_mapColumnWidths.find(nColumn);
    return it != m_mapColumnWidths.end() ? static_cast<int>(it->second) : -1;
}

int CExtComboBoxBase::GetColumnWidth(int nColumn)
{
    const int nWidth = LookupColumnWidth(nColumn);
    return (nWidth < 25 && nWidth != 0) ? 25 : nWidth;
}

SIZE CExtComboBoxBase::GetItemMargins(int nItem)
{
    (void)nItem;
    return SIZE{2, 0};
}

SIZE CExtComboBoxBase::GetCellSpacing()
{
    return SIZE{4, 0};
}

void CExtComboBoxBase::SyncRecords()
{
    if (m_hWnd == nullptr)
        return;
    const int nCount = static_cast<int>(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0));
    const bool bTexts = !IsOwnerDrawn() || (GetStyle() & CBS_HASSTRINGS) != 0;
    for (int i = GetLbItemCount(); i < nCount; ++i) {
        CString strText;
        if (bTexts)
            GetLBText(i, strText);
        LbItemInsert(strText, i);
    }
}

// ---- construction ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtComboBoxBase, CComboBox)

BEGIN_MESSAGE_MAP(CExtComboBoxBase, CComboBox)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

CExtComboBoxBase::CExtComboBoxBase()
    : CExtAnimationSingleton(true, 0, 5, 40, nullptr)
    , m_nTipStyle(6)
    , m_nComboFlags(COMBO_AUTOCOMPLETE | COMBO_EDIT_MENU | COMBO_LAST_KEY_COMPLETES)
    , m_hWndPopupList(nullptr)
    , m_pPopupListWnd(nullptr)
    , m_clrBackground(COLORREF(-1))
    , m_clrBrush(COLORREF(-1))
    , m_clrText(COLORREF(-1))
    , m_nToolTipFlags(0)
    , m_pFilterPopup(nullptr)
    , m_nFilterPopupWidth(-1)
    , m_nFilterPopupHeight(-1)
{
    EnableToolTips(TRUE);
}

CExtComboBoxBase::~CExtComboBoxBase()
{
    UnregisterSpy();
    DeleteFilterPopup();
    if (auto* pList = dynamic_cast<CExtComboBoxPopupListBox*>(m_pPopupListWnd))
        if (pList->m_pCombo == this)
            pList->m_pCombo = nullptr;
    m_pPopupListWnd = nullptr;
    StopClientAnimation(this, false);
    LbItemRemoveAll();
    m_brushBackground.DeleteObject();
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DestroyWindow();
}

bool CExtComboBoxBase::IsOwnerDrawn() const
{
    return (GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

bool CExtComboBoxBase::HasDrawableItems() const
{
    return (GetStyle() & (CBS_HASSTRINGS | CBS_AUTOHSCROLL)) != 0;
}

void CExtComboBoxBase::ResetAnimation()
{
    StopClientAnimation(this, false);
    GetStateFrame(false).Empty();
    GetStateFrame(true).Empty();
    RECT rcClient = {0, 0, 0, 0};
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rcClient);
    SetAnimationRect(rcClient);
}

bool CExtComboBoxBase::SetupHooks()
{
    if ((m_nComboFlags & COMBO_HOOKS_SET_UP) != 0)
        return true;
    HookEditChild();
    m_nComboFlags |= COMBO_HOOKS_SET_UP;
    return true;
}

void CExtComboBoxBase::PreSubclassWindow()
{
    CComboBox::PreSubclassWindow();
    if (!SetupHooks())
        AfxThrowMemoryException();
    // Items from a dialog template are there before the records: they get theirs now, so
    // that record index and item index stay the same.
    SyncRecords();
    if ((GetStyle() & WS_CLIPCHILDREN) == 0)
        ModifyStyle(0, WS_CLIPCHILDREN, SWP_FRAMECHANGED);
    ResetAnimation();
    // A simple combo's list is always there: it is hooked now.
    if ((GetStyle() & 0x03) == CBS_SIMPLE) {
        COMBOBOXINFO cbi = {};
        cbi.cbSize = sizeof(cbi);
        if (::GetComboBoxInfo(m_hWnd, &cbi) && cbi.hwndList != nullptr)
            HookPopupListBox(cbi.hwndList);
    }
}

void CExtComboBoxBase::PostNcDestroy()
{
    UnregisterSpy();
    // The list object goes with its own window; it forgets this combo.
    if (m_pPopupListWnd != nullptr && m_hWndPopupList != nullptr && ::IsWindow(m_hWndPopupList)
        && CWnd::FromHandlePermanent(m_hWndPopupList) == m_pPopupListWnd)
        if (auto* pList = dynamic_cast<CExtComboBoxPopupListBox*>(m_pPopupListWnd))
            pList->m_pCombo = nullptr;
    m_pPopupListWnd = nullptr;
    m_hWndPopupList = nullptr;
    CComboBox::PostNcDestroy();
}

CWnd* CExtComboBoxBase::CreatePopupListBox()
{
    auto* pList = new CExtNCSB<CExtComboBoxPopupListBox>(false, false);
    // The simple combo's list: the wrapper sizes and paints its frame itself.
    if (m_hWnd != nullptr && (GetStyle() & 0x03) == CBS_SIMPLE)
        pList->m_rcNcsbBorders = RECT{0, 0, 0, 0};
    return pList;
}

CWnd* CExtComboBoxBase::HookPopupListBox(HWND hWndList)
{
    if (m_hWnd == nullptr)
        return nullptr;
    if (m_pPopupListWnd != nullptr) {
        if (hWndList != nullptr && hWndList != m_pPopupListWnd->GetSafeHwnd())
            return nullptr;
        if (hWndList != nullptr)
            m_hWndPopupList = hWndList;
        return m_pPopupListWnd;
    }
    if (hWndList == nullptr || !::IsWindow(hWndList))
        return nullptr;
    // The object is recorded only once it holds the list: a failed attempt leaves nothing
    // behind, the list stays the system's and the next request tries again.
    CWnd* pWnd = nullptr;
    try {
        pWnd = CreatePopupListBox();
        if (pWnd == nullptr)
            return nullptr;
        if (auto* pList = dynamic_cast<CExtComboBoxPopupListBox*>(pWnd)) {
            pList->m_pCombo = this;
            pList->m_hWndCombo = m_hWnd;
        }
        if (!pWnd->SubclassWindow(hWndList)) {
            delete pWnd;
            return nullptr;
        }
    } catch (CException* e) {
        e->Delete();
        if (pWnd != nullptr) {
            // Given back half-attached: the list keeps its own procedure and no object.
            if (pWnd->m_hWnd != nullptr)
                pWnd->UnsubclassWindow();
            delete pWnd;
        }
        return nullptr;
    }
    m_pPopupListWnd = pWnd;
    m_hWndPopupList = hWndList;
    ::SetWindowPos(hWndList, nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    return m_pPopupListWnd;
}

bool CExtComboBoxBase::OnPopupListBoxPreMessage(LRESULT& lResult, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    (void)lResult;
    (void)message;
    (void)wParam;
    (void)lParam;
    return false;
}

void CExtComboBoxBase::OnPopupListBoxPostMessage(LRESULT lResult, UINT message, WPARAM wParam,
                                                 LPARAM lParam)
{
    (void)lResult;
    (void)message;
    (void)wParam;
    (void)lParam;
}

CExtComboEditCtrlHook* CExtComboBoxBase::HookEditChild()
{
    if (m_wndEditHook.GetSafeHwnd() != nullptr || m_hWnd == nullptr)
        return &m_wndEditHook;
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        char szClass[260] = {};
        ::GetClassNameA(hChild, szClass, sizeof(szClass));
        if (lstrcmpiA(szClass, "edit") != 0)
            continue;
        const BYTE nFlags = m_wndEditHook.GetEditFlags();
        m_wndEditHook.SetEditFlags(static_cast<BYTE>((m_nComboFlags & COMBO_EDIT_MENU) != 0
                                                         ? (nFlags | CExtEditBase::EDIT_COMMANDS)
                                                         : (nFlags & ~CExtEditBase::EDIT_COMMANDS)));
        m_wndEditHook.SubclassWindow(hChild);
        break;
    }
    return &m_wndEditHook;
}

CExtComboEditCtrlHook* CExtComboBoxBase::GetEditHook()
{
    if (m_hWnd == nullptr || (GetStyle() & 0x03) == CBS_DROPDOWNLIST)
        return nullptr;
    HookEditChild();
    return m_wndEditHook.GetSafeHwnd() != nullptr ? &m_wndEditHook : nullptr;
}

HFONT CExtComboBoxBase::GetWindowFontOrDefault()
{
    return extctl::ControlFont(m_hWnd);
}

HFONT CExtComboBoxBase::ItemFont()
{
    HFONT hFont = GetWindowFontOrDefault();
    if (hFont == nullptr)
        if (CExtPaintManager* pPM = BridgePaintManager())
            hFont = pPM->m_hFontMenu;
    return hFont;
}

// ---- colours ---------------------------------------------------------------------------------

COLORREF CExtComboBoxBase::GetBkColor() const
{
    return m_clrBackground;
}

COLORREF CExtComboBoxBase::GetTextColor() const
{
    return m_clrText;
}

void CExtComboBoxBase::SetBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd != nullptr)
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

void CExtComboBoxBase::SetTextColor(COLORREF clr)
{
    m_clrText = clr;
    if (m_hWnd != nullptr)
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

HBRUSH CExtComboBoxBase::CtlColor(CDC* pDC, UINT nCtlColor)
{
    if (pDC == nullptr
        || (nCtlColor != CTLCOLOR_MSGBOX && nCtlColor != CTLCOLOR_EDIT && nCtlColor != CTLCOLOR_STATIC))
        return nullptr;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return nullptr;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    COLORREF clrText = GetTextColor();
    if (clrText == COLORREF(-1))
        clrText = bEnabled ? pPM->LookupColor(COLOR_WINDOWTEXT, this)
                           : pPM->LookupColor(CExtPaintManager::CLR_TEXT_DISABLED, this);
    COLORREF clrBack = GetBkColor();
    if (clrBack == COLORREF(-1))
        clrBack = pPM->LookupColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE, this);
    pDC->SetBkColor(clrBack);
    pDC->SetTextColor(clrText);
    if (clrBack != m_clrBrush || m_brushBackground.GetSafeHandle() == nullptr) {
        m_brushBackground.DeleteObject();
        m_brushBackground.CreateSolidBrush(clrBack);
        m_clrBrush = clrBack;
    }
    return static_cast<HBRUSH>(m_brushBackground.GetSafeHandle());
}

// ---- tooltips --------------------------------------------------------------------------------

CWnd* CExtComboBoxBase::GetSharedTipWnd()
{
    // The program has no shared popup tip window: every tip style shows through the combo's
    // own tooltip control.
    return nullptr;
}

void CExtComboBoxBase::ShowSharedTip(CWnd* pTipWnd, const RECT& rc)
{
    (void)pTipWnd;
    (void)rc;
}

int CExtComboBoxBase::GetTipMaxWidth(LPCTSTR strText)
{
    (void)strText;
    return 250;
}

void CExtComboBoxBase::EnsureTooltipCtrl()
{
    if (m_wndToolTip.GetSafeHwnd() != nullptr || m_hWnd == nullptr)
        return;
    if (m_wndToolTip.Create(this, 0))
        m_wndToolTip.SendMessage(TTM_ACTIVATE, FALSE);
}

void CExtComboBoxBase::ActivateTooltip(bool bActivate)
{
    m_nToolTipFlags = static_cast<BYTE>(bActivate ? (m_nToolTipFlags | 0x01) : (m_nToolTipFlags & ~0x01));
    if (GetSharedTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr
        && m_wndToolTip.SendMessage(TTM_GETTOOLCOUNT) > 0)
        m_wndToolTip.SendMessage(TTM_ACTIVATE, bActivate ? TRUE : FALSE);
}

void CExtComboBoxBase::SetTooltipText(LPCTSTR strText, bool bActivate)
{
    if (strText == nullptr || *strText == '\0')
        return;
    m_strToolTipText = strText;
    if (GetSharedTipWnd() != nullptr) {
        m_nToolTipFlags = static_cast<BYTE>(bActivate ? (m_nToolTipFlags | 0x01) : (m_nToolTipFlags & ~0x01));
        return;
    }
    EnsureTooltipCtrl();
    CWnd::CancelToolTips(FALSE);
    if (extctl::SetToolTipText(m_wndToolTip, this, m_strToolTipText, GetTipMaxWidth(m_strToolTipText)))
        ActivateTooltip(bActivate);
}

BOOL CExtComboBoxBase::PreTranslateMessage(MSG* pMsg)
{
    if (!extctl::IsPopupMenuOpen() && m_hWnd != nullptr) {
        EnsureTooltipCtrl();
        if (m_wndToolTip.GetSafeHwnd() != nullptr)
            m_wndToolTip.SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
    }
    // The filter popup's keys: the focus stays in the edit while the popup is navigated.
    CWnd* pPopup = m_pFilterPopup;
    if (pPopup != nullptr && pPopup->GetSafeHwnd() != nullptr && ::IsWindowVisible(pPopup->m_hWnd)
        && m_hWnd != nullptr) {
        HWND hPopup = pPopup->m_hWnd;
        HWND hFocus = ::GetFocus();
        const bool bFocusInside = hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
        if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN)
            && bFocusInside) {
            if (pMsg->wParam == VK_ESCAPE) {
                HideFilterPopup();
            } else {
                if (::SendMessageA(hPopup, LB_GETCURSEL, 0, 0) < 0 && ::SendMessageA(hPopup, LB_GETCOUNT, 0, 0) > 0)
                    ::SendMessageA(hPopup, LB_SETCURSEL, 0, 0);
                CommitFilterSelection();
            }
            return TRUE;
        }
        if ((pMsg->message == WM_KEYDOWN
             && (pMsg->wParam == VK_PRIOR || pMsg->wParam == VK_NEXT || pMsg->wParam == VK_UP || pMsg->wParam == VK_DOWN))
            || pMsg->message == WM_MOUSEWHEEL) {
            const LRESULT nOld = ::SendMessageA(hPopup, LB_GETCURSEL, 0, 0);
            ::SendMessageA(hPopup, WM_SETREDRAW, FALSE, 0);
            ::SendMessageA(hPopup, pMsg->message, pMsg->wParam, pMsg->lParam);
            if (::IsWindow(hPopup)) {
                ::SendMessageA(hPopup, WM_SETREDRAW, TRUE, 0);
                ::RedrawWindow(hPopup, nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_FRAME);
                if (::SendMessageA(hPopup, LB_GETCURSEL, 0, 0) != nOld)
                    OnFilterSelChange();
            }
            return TRUE;
        }
    }
    // Completion follows the last key: not after Delete or Backspace.
    if ((m_nComboFlags & COMBO_AUTOCOMPLETE) != 0) {
        if (pMsg->message == WM_SYSCHAR)
            return FALSE;
        if (pMsg->message == WM_KEYDOWN) {
            if (pMsg->wParam == VK_DELETE || pMsg->wParam == VK_BACK)
                m_nComboFlags &= static_cast<BYTE>(~COMBO_LAST_KEY_COMPLETES);
            else
                m_nComboFlags |= COMBO_LAST_KEY_COMPLETES;
        }
    } else {
        m_nComboFlags &= static_cast<BYTE>(~COMBO_LAST_KEY_COMPLETES);
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

// ---- auto-complete and the filter popup --------------------------------------------------

void CExtComboBoxBase::OnEditUpdate()
{
    CExtComboEditCtrlHook* pEdit = GetEditHook();
    if ((m_nComboFlags & COMBO_FILTER_POPUP) != 0 && pEdit != nullptr && pEdit->GetSafeHwnd() != nullptr) {
        CString strText;
        pEdit->GetWindowText(strText);
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessageA(pEdit->m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
        if (dwStart < dwEnd && static_cast<int>(dwEnd) <= strText.GetLength())
            strText.Delete(static_cast<int>(dwStart), static_cast<int>(dwEnd - dwStart));
        strText.TrimLeft();
        if (CComboBox::WindowProc(CB_GETDROPPEDSTATE, 0, 0) == 0)
            ShowFilterPopup(strText);
    }
    if ((m_nComboFlags & COMBO_AUTOCOMPLETE) != 0)
        PostMessage(kMsgAutoComplete, (m_nComboFlags & COMBO_LAST_KEY_COMPLETES) != 0 ? 1 : 0);
}

void CExtComboBoxBase::OnAutoComplete(bool bComplete)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr)
        return;
    const LRESULT nSel = CComboBox::WindowProc(CB_GETEDITSEL, 0, 0);
    const int nSelStart = nSel == CB_ERR ? -1 : LOWORD(nSel);
    CString strText;
    GetWindowText(strText);
    const int n = strText.GetLength();
    int nMatch = static_cast<int>(CComboBox::WindowProc(CB_FINDSTRING, static_cast<WPARAM>(-1),
                                                        reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strText))));
    if ((m_nComboFlags & COMBO_AUTOCOMPLETE_CASE) != 0 && nMatch >= 0) {
        const int nCount = GetCount();
        int nExact = -1;
        for (int i = nMatch; i < nCount && nExact < 0; ++i) {
            CString strItem;
            GetLBText(i, strItem);
            if (strItem.GetLength() >= n && strncmp(strItem, strText, static_cast<size_t>(n)) == 0)
                nExact = i;
        }
        nMatch = nExact;
    }
    CExtComboEditCtrlHook* pEdit = GetEditHook();
    HWND hEdit = pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr;
    if (hEdit != nullptr)
        ::SendMessageA(hEdit, WM_SETREDRAW, FALSE, 0);
    if (CWnd* pList = HookPopupListBox(nullptr)) {
        if (pList->GetSafeHwnd() != nullptr
            && ::SendMessageA(pList->m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(nMatch), 0) == LB_ERR)
            ::SendMessageA(pList->m_hWnd, LB_SETTOPINDEX, 0, 0);
    }
    if (nMatch >= 0) {
        CString strShown = strText;
        if (bComplete)
            GetLBText(nMatch, strShown);
        SetWindowText(strShown);
        CComboBox::WindowProc(CB_SETEDITSEL, 0, MAKELPARAM(nSelStart < 0 ? n : nSelStart, -1));
    } else {
        SetWindowText(strText);
        if (nSel == CB_ERR)
            CComboBox::WindowProc(CB_SETEDITSEL, 0, MAKELPARAM(n, -1));
        else
            CComboBox::WindowProc(CB_SETEDITSEL, 0, static_cast<LPARAM>(nSel));
    }
    if (hEdit != nullptr && ::IsWindow(hEdit)) {
        ::SendMessageA(hEdit, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hEdit, nullptr, TRUE);
        ::UpdateWindow(hEdit);
    }
}

void CExtComboBoxBase::DeleteFilterPopup()
{
    CWnd* p = m_pFilterPopup;
    m_pFilterPopup = nullptr;
    if (p == nullptr)
        return;
    if (p->GetSafeHwnd() != nullptr)
        p->DestroyWindow();
    delete p;
}

CWnd* CExtComboBoxBase::GetFilterPopup()
{
    if (m_pFilterPopup != nullptr && m_pFilterPopup->GetSafeHwnd() != nullptr)
        return m_pFilterPopup;
    DeleteFilterPopup();
    if (m_hWnd == nullptr)
        return nullptr;
    auto* pPopup = new CExtNCSB<CExtComboBoxFilterPopupListBox>(true, false);
    pPopup->m_pCombo = this;
    pPopup->m_hWndCombo = m_hWnd;
    if (!pPopup->CreateEx(WS_EX_TOPMOST | WS_EX_WINDOWEDGE, "LISTBOX", "",
                          WS_POPUP | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS
                              | LBS_OWNERDRAWVARIABLE,
                          0, 0, 0, 0, m_hWnd, nullptr)) {
        delete pPopup;
        return nullptr;
    }
    m_pFilterPopup = pPopup;
    pPopup->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    return pPopup;
}

void CExtComboBoxBase::ShowFilterPopup(LPCTSTR strText)
{
    CWnd* pPopup = (m_pFilterPopup != nullptr && m_pFilterPopup->GetSafeHwnd() != nullptr) ? m_pFilterPopup
                                                                                          : GetFilterPopup();
    if (pPopup == nullptr)
        return;
    FillFilterPopup(strText);
    if (strText == nullptr || *strText == '\0' || ::SendMessageA(pPopup->m_hWnd, LB_GETCOUNT, 0, 0) <= 0) {
        HideFilterPopup();
        return;
    }
    if (::IsWindowVisible(pPopup->m_hWnd))
        return;
    RECT rcCombo;
    ::GetWindowRect(m_hWnd, &rcCombo);
    const SIZE sizeMax = GetFilterPopupMaxSize();
    const int cxDefault = sizeMax.cx > 0 ? sizeMax.cx : 150;
    const int cyDefault = sizeMax.cy > 0 ? sizeMax.cy : 100;
    const int cxCombo = rcCombo.right - rcCombo.left;
    if (m_nFilterPopupWidth < 0)
        m_nFilterPopupWidth = std::max(cxDefault, cxCombo);
    if (m_nFilterPopupHeight < 0)
        m_nFilterPopupHeight = std::max(cyDefault, ::MulDiv(cxCombo, 2, 3));
    ::SetWindowPos(pPopup->m_hWnd, nullptr, rcCombo.left, rcCombo.bottom, m_nFilterPopupWidth, m_nFilterPopupHeight,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // While it is shown, the hiding rules watch the thread's keys and sent messages.
    RegisterSpy(HookSpyKeyboard | HookSpyCallWndProc);
}

void CExtComboBoxBase::FillFilterPopup(LPCTSTR strText)
{
    CWnd* pPopup = m_pFilterPopup;
    if (pPopup == nullptr || pPopup->GetSafeHwnd() == nullptr)
        return;
    HWND hPopup = pPopup->m_hWnd;
    ::SendMessageA(hPopup, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(hPopup, LB_RESETCONTENT, 0, 0);
    const int n = strText != nullptr ? lstrlenA(strText) : 0;
    if (n > 0) {
        static const char* const prefixes[] = {"http://", "http://www.", "ftp://", "ftp://www.", "file://", "www."};
        auto* pList = dynamic_cast<CExtComboBoxFilterPopupListBox*>(pPopup);
        const int nCount = GetCount();
        for (int i = 0; i < nCount; ++i) {
            CString strItem;
            GetLBText(i, strItem);
            CString strWork = strItem;
            for (const char* p : prefixes) {
                const int nPrefix = lstrlenA(p);
                if (strWork.GetLength() >= nPrefix && _mbsnicmp(reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(strWork)),
                                                                reinterpret_cast<const unsigned char*>(p), static_cast<size_t>(nPrefix)) == 0)
                    strWork = strWork.Mid(nPrefix);
            }
            if (strWork.GetLength() >= n
                && _mbsnbicmp(reinterpret_cast<const unsigned char*>(static_cast<LPCSTR>(strWork)),
                              reinterpret_cast<const unsigned char*>(strText), static_cast<size_t>(n)) == 0) {
                const LRESULT nEntry = ::SendMessageA(hPopup, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strItem)));
                if (pList != nullptr && nEntry >= 0)
                    if (CExtComboBoxFilterPopupListBox::LB_ITEM* pEntry = pList->GetEntry(static_cast<int>(nEntry)))
                        pEntry->m_pComboItem = GetLbItem(i);
            }
        }
    }
    ::SendMessageA(hPopup, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(hPopup, nullptr, TRUE);
    ::UpdateWindow(hPopup);
}

bool CExtComboBoxBase::HideFilterPopup()
{
    CWnd* pPopup = m_pFilterPopup;
    if (pPopup == nullptr || pPopup->GetSafeHwnd() == nullptr || !::IsWindowVisible(pPopup->m_hWnd))
        return false;
    UnregisterSpy();
    RECT rc;
    ::GetWindowRect(pPopup->m_hWnd, &rc);
    m_nFilterPopupWidth = rc.right - rc.left;
    m_nFilterPopupHeight = rc.bottom - rc.top;
    ::SetWindowPos(pPopup->m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    return true;
}

void CExtComboBoxBase::SelectFromFilterPopup(bool bCommit)
{
    CWnd* pPopup = m_pFilterPopup;
    if (pPopup == nullptr || pPopup->GetSafeHwnd() == nullptr)
        return;
    auto* pList = dynamic_cast<CExtComboBoxFilterPopupListBox*>(pPopup);
    const int nEntry = static_cast<int>(::SendMessageA(pPopup->m_hWnd, LB_GETCURSEL, 0, 0));
    CExtComboBoxFilterPopupListBox::LB_ITEM* pEntry = pList != nullptr ? pList->GetEntry(nEntry) : nullptr;
    if (pEntry == nullptr || pEntry->m_pComboItem == nullptr)
        return;
    int nItem = -1;
    for (int i = 0; i < GetLbItemCount() && nItem < 0; ++i)
        if (GetLbItem(i) == pEntry->m_pComboItem)
            nItem = i;
    if (nItem < 0)
        return;
    CExtComboEditCtrlHook* pEdit = GetEditHook();
    HWND hEdit = pEdit != nullptr ? pEdit->GetSafeHwnd() : nullptr;
    if (hEdit != nullptr)
        ::SendMessageA(hEdit, WM_SETREDRAW, FALSE, 0);
    SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nItem), 0);
    if (!bCommit)
        CComboBox::WindowProc(CB_SETEDITSEL, 0, MAKELPARAM(-1, 0));
    if (hEdit != nullptr && ::IsWindow(hEdit)) {
        ::SendMessageA(hEdit, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hEdit, nullptr, TRUE);
        ::UpdateWindow(hEdit);
    }
}

void CExtComboBoxBase::OnFilterSelChange()
{
    SelectFromFilterPopup(false);
}

void CExtComboBoxBase::CommitFilterSelection()
{
    CWnd* pPopup = m_pFilterPopup;
    if (pPopup == nullptr || pPopup->GetSafeHwnd() == nullptr)
        return;
    SelectFromFilterPopup(true);
    HideFilterPopup();
    NotifyParent(CBN_SELENDOK);
}

SIZE CExtComboBoxBase::GetFilterPopupMinSize()
{
    return SIZE{40, 20};
}

SIZE CExtComboBoxBase::GetFilterPopupMaxSize()
{
    return SIZE{-1, -1};
}

bool CExtComboBoxBase::PreviewHookedMessage(const MSG& msg)
{
    HWND hWnd = m_hWnd;
    if (hWnd == nullptr || !::IsWindow(hWnd) || (::GetWindowLongA(hWnd, GWL_STYLE) & WS_VISIBLE) == 0)
        return false;
    if (msg.hwnd != hWnd && !::IsChild(hWnd, msg.hwnd) && msg.hwnd != ::GetParent(hWnd))
        return false;
    bool bHide = false;
    switch (msg.message) {
    case WM_DESTROY:
    case WM_SIZE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_CLOSE:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_NEXTDLGCTL:
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
    case WM_NCDESTROY:
    case WM_SYSCOMMAND:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        bHide = true;
        break;
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED: {
        const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(msg.lParam);
        bHide = pPos != nullptr && (pPos->flags & (SWP_NOSIZE | SWP_NOMOVE)) == 0;
        break;
    }
    case WM_ACTIVATE:
    case WM_MOUSEACTIVATE:
        bHide = !::IsChild(hWnd, msg.hwnd);
        break;
    default:
        break;
    }
    if (!bHide && IsPopupMenuActive())
        bHide = true;
    if (!bHide) {
        // A control bar dragged by the user moves things under the popup.
        const EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
        if (e.m_pfnGetDraggedControlBar != nullptr && e.m_pfnGetDraggedControlBar() != nullptr)
            bHide = true;
    }
    // Handled only when a shown popup went: a message is never swallowed because of a popup
    // that is not there.
    return bHide && HideFilterPopup();
}

bool CExtComboBoxBase::OnSpyKey(MSG* pMSG)
{
    return pMSG != nullptr && PreviewHookedMessage(*pMSG);
}

bool CExtComboBoxBase::OnSpyCallWndProc(MSG* pMSG)
{
    if (pMSG != nullptr)
        PreviewHookedMessage(*pMSG);
    return false;
}

INT_PTR CExtComboBoxBase::OnToolHitTest(CPoint point, TOOLINFOA* pTI) const
{
    if (!extctl::TakeToolBarTip(this, point, pTI))
        return CComboBox::OnToolHitTest(point, pTI);
    return -1;
}

// ---- states ----------------------------------------------------------------------------------

bool CExtComboBoxBase::IsCursorOverWindow() const
{
    if (m_hWnd == nullptr)
        return false;
    POINT pt;
    RECT rc;
    return ::GetCursorPos(&pt) && ::GetWindowRect(m_hWnd, &rc) && ::PtInRect(&rc, pt);
}

bool CExtComboBoxBase::IsFocusInside() const
{
    HWND hFocus = ::GetFocus();
    return m_hWnd != nullptr && hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
}

void CExtComboBoxBase::PaintComboFrame(bool bPushed, bool bHover, CDC* pDC)
{
    (void)bPushed;
    (void)bHover;
    (void)pDC;
}

// ---- selection -------------------------------------------------------------------------------

void CExtComboBoxBase::NotifyParent(UINT nCode)
{
    if (m_hWnd == nullptr)
        return;
    HWND hParent = ::GetParent(m_hWnd);
    CWnd* pParent = hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
    if (pParent == nullptr || pParent->GetSafeHwnd() == nullptr)
        return;
    pParent->SendMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(m_hWnd), nCode),
                         reinterpret_cast<LPARAM>(m_hWnd));
}

bool CExtComboBoxBase::HandleClosedListKey(UINT nVirtKey)
{
    const int nCount = GetCount();
    const int nSel = GetCurSel();
    int nFound = -1;
    auto scan = [&](int nFrom, int nTo) {
        const int nStep = nFrom <= nTo ? 1 : -1;
        for (int i = nFrom; nFound < 0 && (nStep > 0 ? i <= nTo : i >= nTo); i += nStep)
            if (IsItemEnabled(i))
                nFound = i;
    };
    switch (nVirtKey) {
    case VK_HOME:
    case VK_PRIOR:
        if (nCount >= 2)
            scan(0, nCount - 2);
        break;
    case VK_END:
    case VK_NEXT:
        if (nCount >= 1)
            scan(nCount - 1, 0);
        break;
    case VK_UP:
    case VK_LEFT:
        if (nSel >= 0) {
            if (nSel >= 1)
                scan(nSel - 1, 0);
        } else if (nCount >= 2) {
            scan(nCount - 1, 1);
        }
        break;
    case VK_DOWN:
    case VK_RIGHT:
        if (nSel >= 0) {
            if (nSel + 1 <= nCount - 1)
                scan(nSel + 1, nCount - 1);
        } else if (nCount >= 2) {
            scan(0, nCount - 2);
        }
        break;
    default:
        return false;
    }
    if (nFound >= 0 && nFound != nSel) {
        HWND hWnd = m_hWnd;
        SetCurSel(nFound);
        if (::IsWindow(hWnd) && GetCurSel() != nSel && (m_nComboFlags & COMBO_NOTIFY_SELECTION) == 0) {
            NotifyParent(CBN_SELENDOK);
            if (::IsWindow(hWnd))
                NotifyParent(CBN_SELCHANGE);
        }
    }
    return true;
}

BOOL CExtComboBoxBase::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_EDITUPDATE)
        OnEditUpdate();
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN)
        HideFilterPopup();
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_SELENDOK
        && (!IsOwnerDrawn() || (GetStyle() & CBS_HASSTRINGS) != 0)) {
        GetWindowText(m_strPrevText);
        PostMessage(kMsgCheckSelection);
    }
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CExtComboBoxBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = m_hWnd;
    switch (message) {
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
        if (r != CB_ERR && ::IsWindow(hWnd)) {
            // An owner-drawn combo without strings carries item data, not a text.
            const bool bText = !IsOwnerDrawn() || (GetStyle() & CBS_HASSTRINGS) != 0;
            LbItemInsert(bText ? reinterpret_cast<LPCSTR>(lParam) : "", static_cast<int>(r));
        }
        return r;
    }
    case CB_DELETESTRING: {
        const LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
        if (r != CB_ERR)
            LbItemRemove(static_cast<int>(wParam));
        return r;
    }
    case CB_RESETCONTENT: {
        const LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
        LbItemRemoveAll();
        if ((m_nComboFlags & COMBO_NOTIFY_SELECTION) != 0)
            NotifyParent(CBN_SELCHANGE);
        return r;
    }
    case CB_SETCURSEL: {
        const LRESULT nOld = CComboBox::WindowProc(CB_GETCURSEL, 0, 0);
        const LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
        if ((m_nComboFlags & COMBO_NOTIFY_SELECTION) != 0 && r != CB_ERR && r != nOld) {
            NotifyParent(CBN_SELENDOK);
            if (::IsWindow(hWnd))
                NotifyParent(CBN_SELCHANGE);
        }
        return r;
    }
    case WM_CHARTOITEM: {
        const LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
        if (r >= 0 && !IsItemEnabled(static_cast<int>(r)))
            return -2;
        return r;
    }
    case WM_KEYDOWN:
        if (wParam >= VK_PRIOR && wParam <= VK_DOWN
            && CComboBox::WindowProc(CB_GETDROPPEDSTATE, 0, 0) == 0) {
            HandleClosedListKey(static_cast<UINT>(wParam));
            return 0;
        }
        break;
    case WM_SIZE:
        ResetAnimation();
        break;
    case WM_DESTROY:
        LbItemRemoveAll();
        break;
    case WM_CREATE: {
        const LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
        if (r != -1 && !SetupHooks())
            AfxThrowMemoryException();
        return r;
    }
    case WM_ENABLE: {
        // The system disables the edit child with the combo; a disabled combo keeps its
        // edit enabled but read-only instead, so its text can still be selected and copied.
        const LRESULT r = CComboBox::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd)) {
            if (HWND hChild = ::GetWindow(hWnd, GW_CHILD)) {
                ::EnableWindow(hChild, TRUE);
                ::SendMessageA(hChild, EM_SETREADONLY, wParam ? FALSE : TRUE, 0);
            }
            ::InvalidateRect(hWnd, nullptr, TRUE);
        }
        return r;
    }
    case WM_NOTIFY:
        if (m_wndToolTip.GetSafeHwnd() != nullptr && lParam != 0) {
            const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            if (pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd() && pHdr->code == TTN_SHOW)
                ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0,
                               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        }
        break;
    case WM_MOUSEMOVE:
        if ((::GetKeyState(VK_LBUTTON) & 0x8000) == 0 && (::GetKeyState(VK_RBUTTON) & 0x8000) == 0
            && (::GetKeyState(VK_MBUTTON) & 0x8000) == 0 && m_nTipStyle != 0
            && (m_nToolTipFlags & 0x01) != 0 && !m_strToolTipText.IsEmpty()
            && !extctl::IsPopupMenuOpen()) {
            if (CWnd* pTip = GetSharedTipWnd()) {
                RECT rcWnd;
                ::GetWindowRect(hWnd, &rcWnd);
                ShowSharedTip(pTip, rcWnd);
            }
        }
        break;
    case kMsgCheckSelection: {
        CString strText;
        GetWindowText(strText);
        const int nItem = static_cast<int>(
            CComboBox::WindowProc(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(static_cast<LPCSTR>(strText))));
        if (nItem >= 0 && !IsItemEnabled(nItem)) {
            SetWindowText(m_strPrevText);
            NotifyParent(CBN_SELCHANGE);
        }
        return 0;
    }
    case kMsgAutoComplete:
        OnAutoComplete(wParam != 0);
        return 0;
    case WM_CTLCOLORLISTBOX:
        // The drop-down list is hooked when it first asks for its colours.
        if (m_pPopupListWnd == nullptr && lParam != 0)
            HookPopupListBox(reinterpret_cast<HWND>(lParam));
        break;
    default:
        break;
    }
    return CComboBox::WindowProc(message, wParam, lParam);
}

// ---- owner drawing ---------------------------------------------------------------------------

void CExtComboBoxBase::DrawItem(LPDRAWITEMSTRUCT lpDIS)
{
    if (lpDIS == nullptr || !HasDrawableItems())
        return;
    const int nItem = static_cast<int>(lpDIS->itemID);
    if (nItem < 0 || nItem >= GetCount())
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return;
    CDC dc;
    dc.Attach(lpDIS->hDC);
    RECT rcItem = lpDIS->rcItem;
    if ((lpDIS->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) != 0) {
        RECT rcFill = rcItem;
        if (nItem == GetCount() - 1) {
            RECT rcClient;
            ::GetClientRect(m_hWnd, &rcClient);
            if (rcClient.bottom > rcFill.bottom)
                rcFill.bottom = rcClient.bottom;
        }
        COLORREF clrBack = COLORREF(-1);
        if ((lpDIS->itemState & ODS_COMBOBOXEDIT) != 0)
            clrBack = GetBkColor();
        if (clrBack == COLORREF(-1))
            clrBack = pPM->LookupColor(IsWindowEnabled() ? COLOR_WINDOW : COLOR_BTNFACE, this);
        extpaint::FillSolid(dc.GetSafeHdc(), rcFill, clrBack);
        if (LB_ITEM* pItem = GetLbItem(nItem)) {
            DrawLbItem(dc, rcItem, GetItemMargins(nItem), lpDIS->itemState, pItem);
        } else {
            const bool bSelected = (lpDIS->itemState & ODS_SELECTED) != 0;
            if (bSelected)
                extpaint::FillSolid(dc.GetSafeHdc(), rcItem, pPM->LookupColor(COLOR_HIGHLIGHT, this));
            CString strText;
            GetLBText(nItem, strText);
            if (!strText.IsEmpty()) {
                const COLORREF clrOld = dc.SetTextColor(
                    pPM->LookupColor(bSelected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT, this));
                const int nOldMode = dc.SetBkMode(TRANSPARENT);
                RECT rcText = rcItem;
                rcText.left += 2;
                rcText.right -= 2;
                UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
                if (HasTab(strText))
                    nFormat |= DT_EXPANDTABS;
                HGDIOBJ hOldFont = ::SelectObject(dc.GetSafeHdc(), ItemFont());
                extctl::DrawTextAuto(dc.GetSafeHdc(), strText, strText.GetLength(), &rcText, nFormat);
                ::SelectObject(dc.GetSafeHdc(), hOldFont);
                dc.SetBkMode(nOldMode);
                dc.SetTextColor(clrOld);
            }
            if (bSelected) {
                const COLORREF clrOldText = dc.SetTextColor(RGB(255, 255, 255));
                const COLORREF clrOldBack = dc.SetBkColor(RGB(0, 0, 0));
                ::DrawFocusRect(dc.GetSafeHdc(), &rcItem);
                dc.SetBkColor(clrOldBack);
                dc.SetTextColor(clrOldText);
            }
        }
    }
    dc.Detach();
}

void CExtComboBoxBase::DrawLbItem(CDC& dc, const RECT& rcItem, SIZE sizeMargins, UINT nItemState,
                                  LB_ITEM* pItem)
{
    if (!HasDrawableItems())
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    HDC hDC = dc.GetSafeHdc();
    if (pPM == nullptr || hDC == nullptr)
        return;
    const bool bDropped = CComboBox::WindowProc(CB_GETDROPPEDSTATE, 0, 0) != 0;
    bool bEnabledLook = false;
    if (bDropped || IsWindowEnabled())
        bEnabledLook = pItem == nullptr || pItem->IsEnabled();
    const bool bSelected = (nItemState & ODS_SELECTED) != 0;
    const bool bHighlight = bSelected && bEnabledLook;
    if (bHighlight)
        extpaint::FillSolid(hDC, rcItem, pPM->LookupColor(COLOR_HIGHLIGHT, this));
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    RECT rcText = rcItem;
    rcText.left += sizeMargins.cx;
    rcText.right -= sizeMargins.cx;
    rcText.top += sizeMargins.cy;
    rcText.bottom -= sizeMargins.cy;
    const int nCells = pItem != nullptr ? pItem->GetCellCount() : 0;
    for (int i = 0; i < nCells; ++i) {
        const LB_ITEM::CELL* pCell = pItem->GetCell(i);
        const int nWidth = GetColumnWidth(i);
        if (nWidth <= 0 || pCell == nullptr)
            continue;
        const bool bLast = i == nCells - 1;
        RECT rcCell = rcText;
        if (!bLast)
            rcCell.right = rcCell.left + nWidth;
        COLORREF clrBack = COLORREF(-1);
        if ((nItemState & ODS_COMBOBOXEDIT) != 0)
            clrBack = GetBkColor();
        if (clrBack == COLORREF(-1))
            clrBack = pCell->m_clrBack;
        if (clrBack != COLORREF(-1) && !bHighlight) {
            RECT rcBack = rcText;
            rcBack.right = rcCell.right;
            extpaint::FillSolid(hDC, rcBack, clrBack);
        }
        if (!pCell->m_strText.IsEmpty()) {
            COLORREF clrText = pCell->m_clrText;
            if (bSelected || clrText == COLORREF(-1)) {
                clrText = GetTextColor();
                if (clrText == COLORREF(-1))
                    clrText = pPM->LookupColor(!bEnabledLook ? COLOR_GRAYTEXT
                                               : bSelected ? COLOR_HIGHLIGHTTEXT
                                                           : COLOR_BTNTEXT, this);
            }
            UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
            if (HasTab(pCell->m_strText))
                nFormat |= DT_EXPANDTABS;
            const COLORREF clrOld = ::SetTextColor(hDC, clrText);
            HGDIOBJ hOldFont = ::SelectObject(hDC, ItemFont());
            extctl::DrawTextAuto(hDC, pCell->m_strText, pCell->m_strText.GetLength(), &rcCell, nFormat);
            ::SelectObject(hDC, hOldFont);
            ::SetTextColor(hDC, clrOld);
        }
        rcText.left += nWidth;
    }
    ::SetBkMode(hDC, nOldMode);
    if (bHighlight) {
        const COLORREF clrOldText = ::SetTextColor(hDC, RGB(255, 255, 255));
        const COLORREF clrOldBack = ::SetBkColor(hDC, RGB(0, 0, 0));
        ::DrawFocusRect(hDC, &rcItem);
        ::SetBkColor(hDC, clrOldBack);
        ::SetTextColor(hDC, clrOldText);
    }
}

void CExtComboBoxBase::MeasureItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS == nullptr || !HasDrawableItems())
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return;
    lpMIS->itemWidth = static_cast<UINT>(pPM->ScaleForDpi(16, 0));
    lpMIS->itemHeight = static_cast<UINT>(pPM->ScaleForDpi(16, 1));
    const int nItem = static_cast<int>(lpMIS->itemID);
    if (nItem >= 0 && nItem < GetCount())
        MeasureLbItem(lpMIS);
}

void CExtComboBoxBase::MeasureLbItem(LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS == nullptr || !HasDrawableItems())
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return;
    const int n16x = pPM->ScaleForDpi(16, 0), n16y = pPM->ScaleForDpi(16, 1);
    lpMIS->itemWidth = static_cast<UINT>(n16x);
    lpMIS->itemHeight = static_cast<UINT>(n16y);
    const int nItem = static_cast<int>(lpMIS->itemID);
    if (nItem < 0 || nItem >= GetCount())
        return;
    HFONT hFont = ItemFont();
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    auto measure = [&](const CString& strText, UINT nFormat) {
        RECT rc = {0, 0, 0, 0};
        if (HasTab(strText))
            nFormat |= DT_EXPANDTABS;
        extctl::DrawTextAuto(hDC, strText, strText.GetLength(), &rc, nFormat | DT_CALCRECT);
        return SIZE{rc.right - rc.left, rc.bottom - rc.top};
    };
    int cx = 0, cy = 0;
    bool bMeasured = false;
    if (const LB_ITEM* pItem = GetLbItem(nItem)) {
        const SIZE spacing = GetCellSpacing();
        for (int i = 0; i < pItem->GetCellCount(); ++i) {
            const LB_ITEM::CELL* pCell = pItem->GetCell(i);
            if (pCell == nullptr || pCell->m_strText.IsEmpty())
                continue;
            const SIZE size = measure(pCell->m_strText, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            cx += size.cx + spacing.cx;
            cy = size.cy > cy ? size.cy : cy;
            bMeasured = true;
        }
    } else {
        CString strText;
        GetLBText(nItem, strText);
        if (!strText.IsEmpty()) {
            const SIZE size = measure(strText, DT_SINGLELINE | DT_NOPREFIX);
            cx = size.cx;
            cy = size.cy;
            bMeasured = true;
        }
    }
    ::SelectObject(hDC, hOldFont);
    ::ReleaseDC(nullptr, hDC);
    if (!bMeasured && GetLbItem(nItem) == nullptr)
        return;
    const int nHeight = cy > n16y ? cy : n16y;
    const SIZE margins = GetItemMargins(nItem);
    lpMIS->itemWidth = static_cast<UINT>(pPM->ScaleForDpi(cx, 0) + 2 * pPM->ScaleForDpi(margins.cx, 0));
    lpMIS->itemHeight = static_cast<UINT>(pPM->ScaleForDpi(nHeight, 1) + 2 * pPM->ScaleForDpi(margins.cy, 1));
}

int CExtComboBoxBase::CompareItem(LPCOMPAREITEMSTRUCT lpCIS)
{
    // Item data are texts only in a combo with strings; other data are not compared.
    if (lpCIS == nullptr || static_cast<int>(lpCIS->itemID1) < 0 || static_cast<int>(lpCIS->itemID2) < 0)
        return 0;
    if ((GetStyle() & CBS_HASSTRINGS) == 0 || lpCIS->itemData1 == 0 || lpCIS->itemData2 == 0)
        return 0;
    return lstrcmpA(reinterpret_cast<LPCSTR>(lpCIS->itemData1),
                    reinterpret_cast<LPCSTR>(lpCIS->itemData2));
}

// ---- CExtComboBox ----------------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtComboBox, CExtComboBoxBase)

CExtComboBox::CExtComboBox()
    : m_nMouseFlags(0)
    , m_nLastPaintedState(0)
{
}

CExtComboBox::~CExtComboBox()
{
    StopClientAnimation(this, false);
}

CExtAnimationParameters* CExtComboBox::QueryAnimationParameters(int nKind)
{
    // The frame changes without a cross-fade.
    (void)nKind;
    static CExtAnimationParameters g_noAnimation(0, 0);
    return &g_noAnimation;
}

void CExtComboBox::PaintSimpleBackground(CDC& dc, const RECT& rcClient)
{
    if ((GetStyle() & 0x03) != CBS_SIMPLE)
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return;
    if (pPM->ShouldInheritBackground(this) && pPM->PaintDockBarBackground(true, dc, this))
        return;
    const COLORREF clr = pPM->LookupColor(CExtPaintManager::CLR_3DFACE_OUT, this);
    if (clr != COLORREF(-1))
        extpaint::FillSolid(dc.GetSafeHdc(), rcClient, clr);
}

void CExtComboBox::PaintComboFrame(bool bPushed, bool bHover, CDC* pDC)
{
    if (m_hWnd == nullptr)
        return;
    if (pDC != nullptr && PaintAnimationFrame(*pDC))
        return;
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM == nullptr)
        return;
    HDC hOwnDC = nullptr;
    CDC* pUse = pDC;
    if (pUse == nullptr) {
        hOwnDC = ::GetDC(m_hWnd);
        if (hOwnDC == nullptr)
            return;
        pUse = CDC::FromHandle(hOwnDC);
    }
    CDC& dc = *pUse;
    const bool bEnabled = IsWindowEnabled() != FALSE;
    const bool bPushedNow = bPushed || CComboBox::WindowProc(CB_GETDROPPEDSTATE, 0, 0) != 0;
    bool bHoverLook = false;
    if (!extctl::IsPopupMenuOpen()) {
        if (IsCursorOverWindow())
            bHoverLook = bEnabled && bHover;
        else
            bHoverLook = IsFocusInside() || (bEnabled && bHover);
    }
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    const DWORD dwStyle = GetStyle();
    if ((dwStyle & 0x03) == CBS_SIMPLE) {
        CExtComboEditCtrlHook* pEdit = GetEditHook();
        if (pEdit != nullptr) {
            HWND hFocus = ::GetFocus();
            const bool bFocus = hFocus == pEdit->GetSafeHwnd()
                                || (m_pPopupListWnd != nullptr && hFocus == m_pPopupListWnd->GetSafeHwnd());
            const bool bReadOnly = (pEdit->GetStyle() & ES_READONLY) != 0;
            for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr;
                 hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
                if (hChild == pEdit->GetSafeHwnd())
                    continue;
                RECT rcList;
                ::GetWindowRect(hChild, &rcList);
                ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcList), 2);
                rcList.left -= 3;
                rcList.top -= 3;
                rcList.right += 3;
                rcList.bottom += 2;
                extpaint::FillSolid(dc.GetSafeHdc(), rcList, pPM->LookupColor(COLOR_WINDOW, this));
                break;
            }
            RECT rcFrame;
            ::GetClientRect(pEdit->GetSafeHwnd(), &rcFrame);
            ::MapWindowPoints(pEdit->GetSafeHwnd(), m_hWnd, reinterpret_cast<POINT*>(&rcFrame), 2);
            ::InflateRect(&rcFrame, 3, 3);
            PAINTCONTROLFRAMEDATA data(pEdit, rcFrame, true, false, bEnabled, bFocus, bReadOnly);
            pPM->PaintControlFrame(dc, data);
        }
    } else {
        const bool bButtonLeft = (GetExStyle() & WS_EX_RIGHT) != 0;
        RECT rcButton = rcClient;
        const int cxButton = ::GetSystemMetrics(SM_CXHTHUMB) + 2;
        if (bButtonLeft) {
            rcButton.right = rcButton.left + cxButton;
        } else {
            rcButton.left = rcButton.right - cxButton;
            if (rcButton.left > rcButton.right)
                rcButton.left = rcButton.right;
        }
        COLORREF clrBack = GetBkColor();
        if (clrBack == COLORREF(-1))
            clrBack = pPM->LookupColor(bEnabled ? COLOR_WINDOW : COLOR_BTNFACE, this);
        extpaint::FillSolid(dc.GetSafeHdc(), rcButton, clrBack);
        if (bButtonLeft) {
            // The system draws its own button at the right whatever the side; it is covered
            // there too.
            RECT rcSystem = rcClient;
            rcSystem.left = rcSystem.right - cxButton;
            extpaint::FillSolid(dc.GetSafeHdc(), rcSystem, clrBack);
        }
        if (!bEnabled && (dwStyle & 0x02) != 0) {
            HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
            char szClass[6] = {};
            if (hChild != nullptr && ::GetClassNameA(hChild, szClass, sizeof(szClass)) > 0
                && lstrcmpiA(szClass, "edit") == 0) {
                RECT rcEdit;
                ::GetWindowRect(hChild, &rcEdit);
                ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rcEdit), 2);
                ::InflateRect(&rcEdit, 1, 1);
                dc.Draw3dRect(&rcEdit, clrBack, clrBack);
            }
        }
        PAINTCOMBOFRAMEDATA data(this, rcClient, bHoverLook, bEnabled && bPushedNow, bEnabled,
                                 bButtonLeft);
        pPM->PaintComboFrame(dc, data);
        // The look word of this painting; the frame changes without a cross-fade, so only
        // the word is kept.
        const int nState = ((m_nMouseFlags & 0x01) != 0 ? 0x01 : 0) | (IsCursorOverWindow() ? 0x02 : 0)
                           | (IsFocusInside() ? 0x04 : 0) | (bPushed ? 0x08 : 0);
        m_nLastPaintedState = nState;
    }
    if (hOwnDC != nullptr)
        ::ReleaseDC(m_hWnd, hOwnDC);
}

void CExtComboBox::OnHoverTimer()
{
    if (m_hWnd == nullptr)
        return;
    HDC hDC = ::GetDC(m_hWnd);
    if (hDC == nullptr)
        return;
    CDC* pDC = CDC::FromHandle(hDC);
    const bool bDropped = CComboBox::WindowProc(CB_GETDROPPEDSTATE, 0, 0) != 0;
    if ((m_nMouseFlags & 0x01) != 0) {
        ::KillTimer(m_hWnd, kHoverTimer);
        if ((m_nMouseFlags & 0x02) != 0) {
            PaintComboFrame(bDropped, IsCursorOverWindow(), pDC);
            m_nMouseFlags &= static_cast<BYTE>(~0x02);
        }
    } else if (IsCursorOverWindow() || IsFocusInside()) {
        if ((m_nMouseFlags & 0x02) == 0) {
            m_nMouseFlags |= 0x02;
            PaintComboFrame(bDropped, true, pDC);
        }
    } else {
        ::KillTimer(m_hWnd, kHoverTimer);
        if ((m_nMouseFlags & 0x02) != 0) {
            PaintComboFrame(false, false, pDC);
            m_nMouseFlags &= static_cast<BYTE>(~0x02);
        }
    }
    ::ReleaseDC(m_hWnd, hDC);
}

BOOL CExtComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_CLOSEUP && m_hWnd != nullptr)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    return CExtComboBoxBase::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CExtComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND hWnd = m_hWnd;
    switch (message) {
    case WM_PAINT: {
        if ((GetExStyle() & 0x20201) != 0)
            ModifyStyleEx(0x20201, 0, SWP_FRAMECHANGED);
        CPaintDC dcPaint(this);
        ExcludeChildWindowsFromClip(dcPaint.GetSafeHdc(), hWnd);
        RECT rcClient;
        ::GetClientRect(hWnd, &rcClient);
        {
            CExtMemoryDC dc(&dcPaint, &rcClient,
                            CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
            HRGN hClip = nullptr;
            if (IsOwnerDrawn()) {
                hClip = ::CreateRectRgn(rcClient.left, rcClient.top,
                                        rcClient.right - ::GetSystemMetrics(SM_CXVSCROLL),
                                        rcClient.bottom);
                ::SelectClipRgn(dc.GetSafeHdc(), hClip);
            }
            CComboBox::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
            if (hClip != nullptr) {
                ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
                ::DeleteObject(hClip);
            }
            PaintSimpleBackground(dc, rcClient);
            PaintComboFrame(CComboBox::WindowProc(CB_GETDROPPEDSTATE, 0, 0) != 0,
                            IsCursorOverWindow(), &dc);
        }
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        const LRESULT r = CExtComboBoxBase::WindowProc(message, wParam, lParam);
        (void)r;
        if (wParam != 0 && ::IsWindow(hWnd)) {
            RECT rcClient;
            ::GetClientRect(hWnd, &rcClient);
            CDC* pTarget = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            CExtMemoryDC dc(pTarget, &rcClient,
                            CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_SURFACE);
            PaintSimpleBackground(dc, rcClient);
            PaintComboFrame(CComboBox::WindowProc(CB_GETDROPPEDSTATE, 0, 0) != 0,
                            IsCursorOverWindow(), &dc);
            if ((static_cast<DWORD>(lParam) & PRF_CHILDREN) != 0)
                PrintChildWindowsTo(hWnd, message, dc.GetSafeHdc(), static_cast<DWORD>(lParam), true);
        }
        return 1;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_SETCURSOR:
        if (HIWORD(lParam) == WM_MOUSEMOVE) {
            const DWORD dwPos = ::GetMessagePos();
            POINT pt = {static_cast<short>(LOWORD(dwPos)), static_cast<short>(HIWORD(dwPos))};
            RECT rcWnd;
            ::GetWindowRect(hWnd, &rcWnd);
            if (::PtInRect(&rcWnd, pt)) {
                ::SetTimer(hWnd, kHoverTimer, 100, nullptr);
                OnHoverTimer();
            }
        }
        break;
    case WM_TIMER:
        if (wParam == kHoverTimer) {
            OnHoverTimer();
            return 0;
        }
        if (OnAnimationTimer(static_cast<UINT>(wParam)))
            return 0;
        break;
    case WM_LBUTTONDOWN:
        m_nMouseFlags |= 0x01;
        break;
    case WM_LBUTTONUP:
        m_nMouseFlags &= static_cast<BYTE>(~0x01);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        const LRESULT r = CExtComboBoxBase::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd))
            ::InvalidateRect(hWnd, nullptr, TRUE);
        return r;
    }
    default:
        break;
    }
    return CExtComboBoxBase::WindowProc(message, wParam, lParam);
}
