/*
 * Hosts page windows as children next to a tab strip and keeps the selected one in view. A page's
 * window handle is stored as its strip item's LPARAM and its control ID is 257 plus the item's
 * index; layout finds pages by that ID, so inserting, removing and moving must renumber before
 * anything is laid out. EnsureTabWindow makes the strip on demand, and OnTabWndSelectionChange
 * shows, hides and focuses pages when the selection changes. The derived container uses the
 * coloured strip instead and paints the background of windows inside its pages in the selected
 * tab's colours.
 */
#include "CExtTabPageContainerWnd.h"

#include "CExtDynamicBarSite.h"

#include "CExtControlBar.h"
#include "CExtPopupMenuWnd.h"
#include "ExtBarsInternal.h"
#include "ExtCustomizeSiteLookup.h"
#include "ExtMemoryDC.h"
#include "ExtWndClass.h"

#include <framework/frame.h>

IMPLEMENT_DYNCREATE(CExtTabPageContainerWnd, CWnd)
IMPLEMENT_DYNCREATE(CExtTabPageContainerOneNoteWnd, CExtTabPageContainerWnd)

bool CExtTabPageContainerWnd::g_bCtrlPageKeys = true;
// The constructor copies these three defaults into m_nContainerFlags, so changing one affects
// containers constructed afterwards and leaves existing ones as they are.
bool CExtTabPageContainerWnd::g_bCtrlTabKeys = false;
bool CExtTabPageContainerWnd::g_bAltAccessKeys = true;

namespace {
const char kContainerClass[] = "ZidiZAZ-TabPageContainer";
bool g_bContainerClassRegistered = false;
const UINT kMsgEnsureStrip = WM_USER + 200;
const UINT kPageContainerStripID = 256;
// Page i has the ID 257 + i, so the fourth page has 260. The strip's own 256 lies just below and
// cannot collide with a page.
const UINT kFirstPageID = 257;

// The high bit of GetKeyState means the key is down, as of the message being handled rather than
// at this very instant.
bool KeyDown(int nVirtKey)
{
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}
} // namespace

// Bit 0x01 lets the strip be shown, 0x02, 0x04 and 0x08 switch on the key groups tested in
// IsSwitchKey and OnSpyKey, and 0x10 is added by Create to tell it from subclassing.
CExtTabPageContainerWnd::CExtTabPageContainerWnd()
    : CExtHookSpy(0)
    , m_nContainerFlags(0x01)
{
    if (g_bCtrlPageKeys)
        m_nContainerFlags |= 0x02;
    if (g_bCtrlTabKeys)
        m_nContainerFlags |= 0x04;
    if (g_bAltAccessKeys)
        m_nContainerFlags |= 0x08;
    RegisterTabPageContainerClass();
    RegisterWithPaintManager();
}

CExtTabPageContainerWnd::~CExtTabPageContainerWnd()
{
    UninstallFromPaintManager();
}

bool CExtTabPageContainerWnd::RegisterTabPageContainerClass()
{
    if (g_bContainerClassRegistered)
        return true;
    // A failure is not remembered, so Create tries again after a failed attempt in the
    // constructor, which cannot report one.
    if (!ExtRegisterWndClass(kContainerClass, CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW))
        return false;
    g_bContainerClassRegistered = true;
    return true;
}

BOOL CExtTabPageContainerWnd::Create(CWnd* pParentWnd, const RECT& rc, UINT nDlgCtrlID, DWORD dwWindowStyle,
                                     CCreateContext* pContext)
{
    if (!RegisterTabPageContainerClass())
        return FALSE;
    // Has to be set before the window is created: PreSubclassWindow runs during creation and reads
    // this bit to decide whether it must post a request for the strip.
    m_nContainerFlags |= 0x10;
    if (!CWnd::Create(kContainerClass, "", dwWindowStyle, rc, pParentWnd, nDlgCtrlID, pContext))
        return FALSE;
    if (!EnsureTabWindow())
        AfxThrowMemoryException();
    return TRUE;
}

void CExtTabPageContainerWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // A subclassed window existed before this object and gets no WM_CREATE here, so nothing else
    // would make the strip. Posting delays that until the message loop runs, when the attachment
    // is complete.
    if ((m_nContainerFlags & 0x10) == 0)
        ::PostMessageA(m_hWnd, kMsgEnsureStrip, 0, 0);
}

CExtTabWnd* CExtTabPageContainerWnd::OnCreateTabWindow()
{
    return new CExtTWPC<CExtTabWnd>;
}

bool CExtTabPageContainerWnd::EnsureTabWindow()
{
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    if (m_pWndTabStrip == nullptr)
        m_pWndTabStrip = OnCreateTabWindow();
    if (m_pWndTabStrip == nullptr)
        return false;
    // This return also ends a recursion: RecalcLayout below calls EnsureTabWindow again and must
    // find the strip's window in place. For the same reason the pointer is stored before the
    // layout runs.
    if (m_pWndTabStrip->GetSafeHwnd() != nullptr)
        return true;
    if (!m_pWndTabStrip->Create(this, CRect(0, 0, 0, 0), kPageContainerStripID, WS_CHILD | WS_VISIBLE, __ETWS_ORIENT_BOTTOM)) {
        // A strip object without a window never deletes itself.
        delete m_pWndTabStrip;
        m_pWndTabStrip = nullptr;
        return false;
    }
    RecalcLayout();
    RegisterSpy(HookSpyKeyboard, true);
    return true;
}

// Creates the strip if need be, so even plain queries such as PageGetCount can have that effect.
// Null means there is no usable container window or the strip could not be made.
CExtTabWnd* CExtTabPageContainerWnd::GetSafeTabWindow()
{
    if (!EnsureTabWindow())
        return nullptr;
    return m_pWndTabStrip->GetSafeHwnd() != nullptr ? m_pWndTabStrip : nullptr;
}

void CExtTabPageContainerWnd::RenumberPageIDs()
{
    CExtTabWnd* pStrip = GetSafeTabWindow();
    if (pStrip == nullptr)
        return;
    for (int i = 0; i < pStrip->GetItemCount(); ++i) {
        const HWND h = reinterpret_cast<HWND>(pStrip->GetItemLParam(i));
        if (h != nullptr && ::IsWindow(h))
            ::SetWindowLongA(h, GWL_ID, static_cast<LONG>(kFirstPageID + i));
    }
}

void CExtTabPageContainerWnd::LayoutWithLeftOver(UINT nLeftOverID)
{
    // RepositionBars lets child windows claim space through WM_SIZEPARENT and gives what remains
    // to the child with the ID nLeftOverID. A page with an outdated ID would therefore not be
    // sized.
    RepositionBars(0, 0xFFFF, nLeftOverID, reposDefault, nullptr, nullptr, TRUE);
}

void CExtTabPageContainerWnd::RecalcLayout()
{
    if (!EnsureTabWindow())
        return;
    const int s = m_pWndTabStrip->SelectionGet();
    LayoutWithLeftOver(s >= 0 ? kFirstPageID + static_cast<UINT>(s) : kFirstPageID);
    if (s >= 0) {
        const HWND h = reinterpret_cast<HWND>(m_pWndTabStrip->GetItemLParam(s));
        // IsWindowVisible is also false while a parent is hidden. ShowWindow is then called once
        // more, which merely sets the page's own visible style again.
        if (h != nullptr && ::IsWindow(h) && !::IsWindowVisible(h))
            ::ShowWindow(h, SW_SHOW);
    }
}

void CExtTabPageContainerWnd::SyncPageRects()
{
    CExtTabWnd* pStrip = GetSafeTabWindow();
    if (pStrip == nullptr || pStrip->GetItemCount() == 0 || pStrip->SelectionGet() < 0)
        return;
    RecalcLayout();
    const int s = pStrip->SelectionGet();
    CRect rc(0, 0, 0, 0);
    if (HWND hSel = ::GetDlgItem(m_hWnd, static_cast<int>(kFirstPageID + s))) {
        ::GetWindowRect(hSel, &rc);
        ScreenToClient(&rc);
    }
    // The layout sized the selected page alone. The others get the same rectangle here, and those
    // that already have it are left out to spare them a needless resize.
    for (int i = 0; i < pStrip->GetItemCount(); ++i) {
        if (i == s)
            continue;
        HWND h = ::GetDlgItem(m_hWnd, static_cast<int>(kFirstPageID + i));
        if (h == nullptr)
            continue;
        CRect rcPage;
        ::GetWindowRect(h, &rcPage);
        ScreenToClient(&rcPage);
        if (rcPage != rc)
            ::MoveWindow(h, rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
    }
}

HFONT CExtTabPageContainerWnd::GetWindowFontOrDefault()
{
    HFONT h = m_hWnd != nullptr ? reinterpret_cast<HFONT>(::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)) : nullptr;
    if (h == nullptr && m_hWnd != nullptr)
        if (HWND hParent = ::GetParent(m_hWnd))
            h = reinterpret_cast<HFONT>(::SendMessageA(hParent, WM_GETFONT, 0, 0));
    if (h == nullptr)
        h = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (h == nullptr)
        h = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    return h;
}

// ---- pages ----------------------------------------------------------------------------------

int CExtTabPageContainerWnd::PageGetCount()
{
    CExtTabWnd* p = GetSafeTabWindow();
    return p != nullptr ? p->GetItemCount() : 0;
}

HWND CExtTabPageContainerWnd::PageHwndGet(int nIndex)
{
    CExtTabWnd* p = GetSafeTabWindow();
    if (p == nullptr || nIndex < 0 || nIndex >= p->GetItemCount())
        return nullptr;
    return reinterpret_cast<HWND>(p->GetItemLParam(nIndex));
}

HWND CExtTabPageContainerWnd::PageHwndGetSafe(int nIndex)
{
    HWND h = PageHwndGet(nIndex);
    return (h != nullptr && ::IsWindow(h)) ? h : nullptr;
}

bool CExtTabPageContainerWnd::PageInsert(CWnd* pWndPage, const CExtCmdIcon* pIcon, LPCTSTR strText, int nPos,
                                         bool bSelect)
{
    if (pWndPage == nullptr)
        return false;
    return PageInsert(pWndPage->GetSafeHwnd(), pIcon, strText, nPos, bSelect);
}

bool CExtTabPageContainerWnd::PageInsert(HWND hWndPage, const CExtCmdIcon* pIcon, LPCTSTR strText, int nPos,
                                         bool bSelect)
{
    return PageInsertImpl(hWndPage, pIcon, strText, nPos, bSelect, false, COLORREF(-1), COLORREF(-1));
}

bool CExtTabPageContainerWnd::PageInsertImpl(HWND hWndPage, const CExtCmdIcon* pIcon, LPCTSTR strText, int nPos,
                                             bool bSelect, bool bColors, COLORREF clrLight, COLORREF clrDark)
{
    if (hWndPage == nullptr || !::IsWindow(hWndPage) || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return false;
    CExtTabWnd* pStrip = GetSafeTabWindow();
    if (pStrip == nullptr)
        return false;
    const int n = pStrip->GetItemCount();
    if (n == 0)
        bSelect = true;
    // Positions out of range append: with three pages, both -1 and 7 become 3.
    if (nPos < 0 || nPos > n)
        nPos = n;
    if (::GetParent(hWndPage) != m_hWnd)
        ::SetParent(hWndPage, m_hWnd);
    if (bSelect) {
        if (n > 0 && pStrip->SelectionGet() >= 0)
            if (HWND hSel = PageHwndGetSafe(pStrip->SelectionGet()))
                ::ShowWindow(hSel, SW_HIDE);
        if (!::IsWindowVisible(hWndPage))
            ::ShowWindow(hWndPage, SW_SHOW);
    } else if (::IsWindowVisible(hWndPage)) {
        ::ShowWindow(hWndPage, SW_HIDE);
    }
    CExtTabOneNoteWnd* pOneNote = bColors ? dynamic_cast<CExtTabOneNoteWnd*>(pStrip) : nullptr;
    if (pOneNote != nullptr)
        pOneNote->InsertItem(strText, pIcon, 0, nPos, reinterpret_cast<LPARAM>(hWndPage), clrLight, clrDark, false);
    else
        pStrip->InsertItem(strText, pIcon, 0, nPos, reinterpret_cast<LPARAM>(hWndPage), false);
    // Pages from the new one onwards have shifted: inserting at 1 into three pages gives indexes 1
    // to 3 the IDs 258 to 260. This comes before SelectionSet, since the selection change lays
    // pages out by ID.
    for (int i = nPos; i < pStrip->GetItemCount(); ++i)
        if (HWND h = PageHwndGetSafe(i))
            ::SetWindowLongA(h, GWL_ID, static_cast<LONG>(kFirstPageID + i));
    if (bSelect)
        pStrip->SelectionSet(nPos, true, true);
    else
        pStrip->UpdateTabWnd(true);
    RecalcLayout();
    return true;
}

int CExtTabPageContainerWnd::PageRemove(int nIndex, int nCount, bool bDestroy)
{
    CExtTabWnd* pStrip = GetSafeTabWindow();
    // A negative index names no page: nothing is removed.
    if (pStrip == nullptr || nIndex < 0 || nIndex > pStrip->GetItemCount() - 1 || nCount <= 0)
        return 0;
    // Limits the count to the pages that exist: with five pages, index 3 and a count of 10, two
    // are removed.
    const int k = std::min(nCount, pStrip->GetItemCount() - nIndex);
    int nRemoved = 0;
    for (int i = 0; i < k; ++i) {
        // The same index is used on each pass, because the following items move down into the gap.
        // Without bDestroy the page window lives on, hidden and still a child of the container.
        if (HWND h = PageHwndGetSafe(nIndex)) {
            ::ShowWindow(h, SW_HIDE);
            if (bDestroy)
                ::DestroyWindow(h);
        }
        nRemoved += pStrip->RemoveItems(nIndex, 1, false);
    }
    if (pStrip->GetItemCount() > 0) {
        RenumberPageIDs();
        // The page before the removed range becomes selected, or the new first page if the range
        // began at 0. The IDs have to be renumbered by then.
        PageSelectionSet(nIndex > 0 ? nIndex - 1 : 0);
    }
    RecalcLayout();
    if (nRemoved > 0)
        pStrip->UpdateTabWnd(true);
    return nRemoved;
}

int CExtTabPageContainerWnd::PageSelectionGet()
{
    CExtTabWnd* p = GetSafeTabWindow();
    return p != nullptr ? p->SelectionGet() : -1;
}

int CExtTabPageContainerWnd::PageSelectionSet(int nIndex)
{
    CExtTabWnd* p = GetSafeTabWindow();
    return p != nullptr ? p->SelectionSet(nIndex, true, true) : 0;
}

bool CExtTabPageContainerWnd::IsFocusInside() const
{
    HWND hFocus = ::GetFocus();
    return hFocus != nullptr && m_hWnd != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
}

bool CExtTabPageContainerWnd::PageSelectNext(bool bNext)
{
    CExtTabWnd* pStrip = GetSafeTabWindow();
    if (pStrip == nullptr || pStrip->GetItemCount() < 2 || !IsFocusInside())
        return false;
    const int nCount = pStrip->GetItemCount();
    const int s = pStrip->SelectionGet();
    int nResult = s;
    int i = s;
    // With a selection, nCount - 1 steps visit the other pages once each. Without one, s is -1 and
    // a further step is needed to reach them all.
    for (int nStep = 0; nStep < nCount - 1 || (s < 0 && nStep < nCount); ++nStep) {
        // Both directions wrap. With four pages, forward from 3 gives 0 and back from 0 gives 3;
        // from -1 the search starts at 0 or at 3.
        i = bNext ? (i + 1) % nCount : (i <= 0 ? nCount - 1 : i - 1);
        const CExtTabWnd::TAB_ITEM_INFO* pItem = pStrip->GetItemAt(i);
        if (pItem != nullptr && pItem->IsVisible() && pItem->IsEnabled()) {
            nResult = i;
            break;
        }
    }
    // If no other page is visible and enabled, nResult is still the old selection and is set
    // again; the result is true all the same.
    pStrip->SelectionSet(nResult, true, true);
    return true;
}

// ---- the strip ------------------------------------------------------------------------------

DWORD CExtTabPageContainerWnd::ModifyTabWindowStyle(DWORD dwStyle, bool bSet)
{
    CExtTabWnd* p = GetSafeTabWindow();
    if (p == nullptr)
        return 0;
    const DWORD dwOld = p->ModifyTabWndStyle(bSet ? 0 : dwStyle, bSet ? dwStyle : 0, true);
    RecalcLayout();
    return dwOld;
}

bool CExtTabPageContainerWnd::IsCloseButtonShown()
{
    CExtTabWnd* p = GetSafeTabWindow();
    return p != nullptr && (p->GetTabWndStyle() & __ETWS_SHOW_BTN_CLOSE) != 0;
}

int CExtTabPageContainerWnd::GetTabOrientation()
{
    CExtTabWnd* p = GetSafeTabWindow();
    return p != nullptr ? p->GetOrientation() : 0;
}

// ---- notifications of the strip -------------------------------------------------------------

CExtDynamicBarSite* CExtTabPageContainerWnd::GetDocumentHostSite()
{
    // A visible child pane of a plain frame that its frame's dynamic-bar site uses for
    // documents.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return nullptr;
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    if ((dwStyle & (WS_CHILD | WS_VISIBLE)) != (WS_CHILD | WS_VISIBLE) || ::GetDlgCtrlID(m_hWnd) != AFX_IDW_PANE_FIRST)
        return nullptr;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(m_hWnd));
    if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(CFrameWnd)) || pParent->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))
        || pParent->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
        return nullptr;
    CExtDynamicBarSite* pSite = nullptr;
    // The address of pSite travels in the message, so a window that knows the site can fill it in.
    // The walk starts at the container and stops at the first parent that answers.
    for (HWND h = m_hWnd; h != nullptr && pSite == nullptr; h = ::GetParent(h))
        ::SendMessageA(h, CExtDynamicBarSite::g_nMsgFindDynamicBarSite, reinterpret_cast<WPARAM>(&pSite), 0);
    if (pSite == nullptr || pSite->GetDocumentPageContainer() != this)
        return nullptr;
    return pSite;
}

bool CExtTabPageContainerWnd::OnTabWndClickedButton(int nHitTest, bool bPressed, int nButton, UINT nFlags)
{
    if (CExtDynamicBarSite* pSite = GetDocumentHostSite())
        return pSite->OnPageContainerButtonClick(nHitTest, bPressed, nButton, nFlags);
    return true;
}

void CExtTabPageContainerWnd::OnTabWndClickedItemCloseButton(int nIndex)
{
    CExtDynamicBarSite* pSite = GetDocumentHostSite();
    if (pSite == nullptr)
        return;
    const HWND hPage = PageHwndGetSafe(nIndex);
    if (hPage == nullptr || !::IsWindow(hPage) || pSite->FindBarForWindow(hPage) == nullptr)
        return;
    // The button call below carries no page index, so the page whose close button was clicked has
    // to be the selected one first.
    if (PageSelectionGet() != nIndex)
        PageSelectionSet(nIndex);
    // As a left click on the strip's Close button.
    pSite->OnPageContainerButtonClick(-7, false, 1, 0);
}

void CExtTabPageContainerWnd::OnTabWndItemMoved(int nFrom, int nTo)
{
    (void)nFrom;
    (void)nTo;
    // A move shifts the items between the two positions as well, so the IDs of the whole strip are
    // written anew.
    RenumberPageIDs();
}

bool CExtTabPageContainerWnd::OnTabWndSelectionChange(int nOld, int nNew, bool bPreTest)
{
    CExtTabWnd* pStrip = GetSafeTabWindow();
    if (pStrip == nullptr)
        return false;
    if (bPreTest)
        return true;
    // The new page is laid out and shown before the old one is hidden, so the bare container
    // background does not appear between the two.
    if (nNew >= 0 && pStrip->GetItemCount() > 0) {
        LayoutWithLeftOver(kFirstPageID + static_cast<UINT>(nNew));
        const HWND hNew = PageHwndGetSafe(nNew);
        if (hNew != nullptr)
            ::ShowWindow(hNew, SW_SHOW);
        if (nOld >= 0 && nOld != nNew)
            if (HWND hOld = PageHwndGetSafe(nOld))
                ::ShowWindow(hOld, SW_HIDE);
        // GetFocus answers for the calling thread. When it has no focus, the page does not take
        // it, so a switch made by code leaves other applications undisturbed.
        if (::GetFocus() != nullptr && hNew != nullptr)
            ::SetFocus(hNew);
    }
    SyncPageRects();
    return true;
}

void CExtTabPageContainerWnd::OnTabWndSyncVisibility()
{
    if (m_pWndTabStrip == nullptr || m_pWndTabStrip->GetSafeHwnd() == nullptr)
        return;
    const HWND h = m_pWndTabStrip->GetSafeHwnd();
    const bool bShow = m_pWndTabStrip->GetItemCount() > 0 && m_pWndTabStrip->GetVisibleItemCount() > 0
        && (m_nContainerFlags & 0x01) != 0;
    // The strip's own style bit is read because IsWindowVisible would report false whenever a
    // parent is hidden, and the strip would look as if it needed showing.
    const bool bVisible = (::GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) != 0;
    if (bShow && !bVisible)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_FRAMECHANGED | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    else if (!bShow && bVisible)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

// ---- keys -----------------------------------------------------------------------------------

bool CExtTabPageContainerWnd::IsSwitchKey(UINT nVirtKey, bool& bNext) const
{
    const bool bCtrl = KeyDown(VK_CONTROL), bShift = KeyDown(VK_SHIFT), bAlt = KeyDown(VK_MENU);
    if ((nVirtKey == VK_PRIOR || nVirtKey == VK_NEXT) && bCtrl && !bShift && !bAlt && (m_nContainerFlags & 0x02) != 0) {
        bNext = nVirtKey == VK_NEXT;
        return true;
    }
    if (nVirtKey == VK_TAB && bCtrl && !bAlt && (m_nContainerFlags & 0x04) != 0) {
        bNext = !bShift;
        return true;
    }
    return false;
}

BOOL CExtTabPageContainerWnd::PreTranslateMessage(MSG* pMsg)
{
    bool bNext = true;
    if (pMsg->message == WM_KEYDOWN && IsSwitchKey(static_cast<UINT>(pMsg->wParam), bNext)) {
        // The key is consumed even if PageSelectNext did nothing, for example with a single page,
        // so it does not reach the focused control.
        PageSelectNext(bNext);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}

bool CExtTabPageContainerWnd::OnSpyKey(MSG* pMSG)
{
    // With several containers in one program, only those that are shown and contain the focus
    // react to a key.
    if (pMSG == nullptr || m_hWnd == nullptr || !::IsWindow(m_hWnd)
        || (::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_VISIBLE) == 0 || !IsFocusInside())
        return false;
    const UINT nVirtKey = static_cast<UINT>(pMSG->wParam);
    const bool bDown = pMSG->message == WM_KEYDOWN;
    // The release of a key whose press switched pages belongs to that press.
    if (!bDown && m_nSwallowKeyUp != 0 && nVirtKey == m_nSwallowKeyUp) {
        m_nSwallowKeyUp = 0;
        return true;
    }
    bool bNext = true;
    if (bDown && IsSwitchKey(nVirtKey, bNext)) {
        PageSelectNext(bNext);
        return true;
    }
    // Alt with an access character: only presses are translated, so a dead key of the
    // layout is never consumed by a translation of its release.
    if (!bDown || (m_nContainerFlags & 0x08) == 0 || KeyDown(VK_SHIFT) || KeyDown(VK_CONTROL) || !KeyDown(VK_MENU))
        return false;
    CExtTabWnd* pStrip = m_pWndTabStrip;
    if (pStrip == nullptr || pStrip->GetSafeHwnd() == nullptr)
        return false;
    BYTE state[256] = {};
    if (!::GetKeyboardState(state))
        return false;
    HKL hKL = ::GetKeyboardLayout(0);
    const UINT nScan = ::MapVirtualKeyExA(nVirtKey, 0, hKL);
    WORD wChar = 0;
    // ToAsciiEx returns 1 for exactly one character, 0 for none, 2 for two and a negative value
    // for a dead key. Anything but 1 cannot name a tab, so the key is left alone.
    if (::ToAsciiEx(nVirtKey, nScan, state, &wChar, 1, hKL) != 1)
        return false;
    const int nIndex = pStrip->FindItemByAccessChar(static_cast<BYTE>(wChar & 0xFF), pStrip->SelectionGet(), true);
    // An access character of the tab already selected is not consumed and remains available to the
    // page.
    if (nIndex < 0 || nIndex == pStrip->SelectionGet())
        return false;
    PageSelectionSet(nIndex);
    m_nSwallowKeyUp = nVirtKey;
    return true;
}

// ---- painting and messages ------------------------------------------------------------------

void CExtTabPageContainerWnd::PaintBackground(CDC& dc)
{
    // The children are cut out of the clip first, so the background is not painted over the strip
    // and the pages.
    ExcludeChildWindowsFromClip(dc.GetSafeHdc(), m_hWnd);
    CExtPaintManager* pPM = BridgePaintManager();
    if (pPM->CanPaintDockBarBackground(this) && pPM->PaintDockBarBackground(true, dc, this))
        return;
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    HBRUSH hBrush = ::CreateSolidBrush(pPM->LookupColor(1000, this));
    ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
    ::DeleteObject(hBrush);
}

LRESULT ExtTabPageStripContextMenu(CExtTabWnd* pStrip, HWND hWndTarget, CPoint ptScreen)
{
    if (pStrip == nullptr || pStrip->GetSafeHwnd() == nullptr)
        return 0;
    // No menu while the strip's window is customized, or its frame is in context help.
    if (ExtIsCustomizingWindow(pStrip->GetSafeHwnd()))
        return 0;
    CFrameWnd* pFrame = pStrip->GetParentFrame();
    if (pFrame != nullptr && !pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)) && pFrame->m_bHelpMode)
        return 0;
    CPoint ptClient = ptScreen;
    pStrip->ScreenToClient(&ptClient);
    const int nHit = pStrip->HitTest(ptClient);
    // A right click on a tab selects it first, so the menu opens for the page that was clicked.
    if (nHit >= 0)
        pStrip->SelectionSet(nHit, true, true);
    CExtPopupMenuWnd* pPopup = FindCmdTargetUpChain(pStrip->GetSafeHwnd(), RUNTIME_CLASS(CExtPopupMenuWnd), pStrip);
    if (pPopup == nullptr)
        return 0;
    // Until the menu is tracked the popup belongs to this function, so the failure paths delete
    // it. Once TrackPopupMenu has been called, the pointer is not used again.
    if (!pPopup->CreatePopupMenu(hWndTarget)) {
        delete pPopup;
        return 0;
    }
    CExtControlBar::POPUP_MENU_EVENT_DATA data(16, pPopup, pStrip, ptScreen, WM_CONTEXTMENU, nullptr);
    if (!data.Notify(false) || !data.Notify(true) || pPopup->ItemGetCount() == 0) {
        delete pPopup;
        return 0;
    }
    // A menu command may close the strip. The handle is kept so that IsWindow can be asked
    // afterwards without touching pStrip, which may be gone.
    const HWND hStrip = pStrip->GetSafeHwnd();
    ::SetFocus(hWndTarget);
    pPopup->TrackPopupMenu(0x880, ptScreen.x, ptScreen.y);
    if (::IsWindow(hStrip)) {
        ::InvalidateRect(hStrip, nullptr, TRUE);
        ::UpdateWindow(hStrip);
    }
    return 0;
}

LRESULT CExtTabPageContainerWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    switch (nMsg) {
    case WM_CREATE: {
        // The window exists already: the strip can be made before the default handling.
        if (!EnsureTabWindow())
            AfxThrowMemoryException();
        break;
    }
    case kMsgEnsureStrip:
        EnsureTabWindow();
        return 0;
    case WM_DESTROY:
        // WM_DESTROY reaches the container while its child windows still exist, so the strip
        // object is not deleted here and just the pointer is dropped. The spy goes first, which
        // ends the key callbacks.
        UnregisterSpy();
        m_pWndTabStrip = nullptr;
        break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
        RecalcLayout();
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        if (hDC != nullptr)
            PaintBackground(*CDC::FromHandle(hDC));
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    // Nothing is erased separately: WM_PAINT fills the background itself, which avoids a flash
    // between the two.
    case WM_ERASEBKGND:
        return 0;
    case WM_CLOSE:
        // The default handling of WM_CLOSE destroys the window. A child container ignores the
        // message and is removed by its owner, while other containers close normally.
        if ((::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_CHILD) != 0)
            return 0;
        break;
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        HDC hDC = reinterpret_cast<HDC>(wParam);
        if (hDC == nullptr)
            return 1;
        const DWORD dwFlags = static_cast<DWORD>(lParam);
        CRect rcWindow, rcClient;
        ExtBars::WindowAndClientAtOrigin(m_hWnd, rcWindow, rcClient);
        CDC& dc = *CDC::FromHandle(hDC);
        bool bNcPainted = false;
        if ((dwFlags & PRF_NONCLIENT) != 0 && nMsg == WM_PRINT) {
            // The client area is excluded so that the frame cannot paint into it; SaveDC and
            // RestoreDC confine the exclusion to this block.
            const int nSaved = ::SaveDC(hDC);
            ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
            CExtPaintManager* pPM = BridgePaintManager();
            const COLORREF clrTopLeft = pPM->LookupColor(1033, this), clrBottomRight = pPM->LookupColor(20, this);
            CRect rc = rcWindow;
            dc.Draw3dRect(&rc, clrTopLeft, clrBottomRight);
            ::RestoreDC(hDC, nSaved);
            bNcPainted = true;
        }
        if ((dwFlags & (PRF_CLIENT | PRF_ERASEBKGND)) != 0) {
            // The frame is drawn with the window's corner at the origin, but PaintBackground
            // expects the client's corner there. With a client area starting at (2, 2) the
            // viewport moves by 2 each way and is put back afterwards.
            const bool bMove = bNcPainted && rcClient.TopLeft() != CPoint(0, 0);
            POINT ptOld{};
            if (bMove)
                ::OffsetViewportOrgEx(hDC, rcClient.left, rcClient.top, &ptOld);
            const int nSaved = ::SaveDC(hDC);
            PaintBackground(dc);
            ::RestoreDC(hDC, nSaved);
            if (bMove)
                ::SetViewportOrgEx(hDC, ptOld.x, ptOld.y, nullptr);
        }
        // Children come last, so that they lie on top of the background.
        if ((dwFlags & PRF_CHILDREN) != 0)
            PrintChildWindowsTo(m_hWnd, nMsg, hDC, dwFlags, true);
        return 1;
    }
    case WM_SETFOCUS: {
        const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
        // Focus passes on to the selected page. The pointer is tested directly, so gaining focus
        // does not create a strip, and with no selection the container keeps the focus itself.
        if (m_pWndTabStrip != nullptr && m_pWndTabStrip->GetSafeHwnd() != nullptr)
            if (HWND h = PageHwndGetSafe(m_pWndTabStrip->SelectionGet()))
                ::SetFocus(h);
        return lResult;
    }
    case WM_SETFONT:
        // Just the handle is stored, so the font must outlive its use here. GetWindowFontOrDefault
        // reads it back through WM_GETFONT.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        RecalcLayout();
        if (lParam != 0)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    default:
        break;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
}

// =======================================================================================
// The OneNote page container
CExtTabPageContainerOneNoteWnd::CExtTabPageContainerOneNoteWnd() = default;

// EnsureTabWindow calls this after construction, so the override is in effect and the base
// container works with the coloured strip unchanged.
CExtTabWnd* CExtTabPageContainerOneNoteWnd::OnCreateTabWindow()
{
    return new CExtTWPC<CExtTabOneNoteWnd>;
}

// Passing true for bColors selects the coloured insert in PageInsertImpl; if either colour is -1,
// the strip takes both from its cycle.
bool CExtTabPageContainerOneNoteWnd::PageInsert(HWND hWndPage, const CExtCmdIcon* pIcon, LPCTSTR strText, int nPos,
                                                bool bSelect, COLORREF clrLight, COLORREF clrDark)
{
    return PageInsertImpl(hWndPage, pIcon, strText, nPos, bSelect, true, clrLight, clrDark);
}

bool CExtTabPageContainerOneNoteWnd::PageInsert(CWnd* pWndPage, const CExtCmdIcon* pIcon, LPCTSTR strText, int nPos,
                                                bool bSelect, COLORREF clrLight, COLORREF clrDark)
{
    if (pWndPage == nullptr)
        return false;
    return PageInsert(pWndPage->GetSafeHwnd(), pIcon, strText, nPos, bSelect, clrLight, clrDark);
}

LRESULT CExtTabPageContainerOneNoteWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == CExtPaintManager::g_nMsgPaintInheritedBackground && (m_nOneNoteFlags & 0x01) != 0)
        return OnPaintInheritedBackground(wParam);
    return CExtTabPageContainerWnd::WindowProc(nMsg, wParam, lParam);
}

LRESULT CExtTabPageContainerOneNoteWnd::OnPaintInheritedBackground(WPARAM wParam)
{
    auto* pData = reinterpret_cast<PAINTINHERITEDBACKGROUNDDATA*>(wParam);
    CExtTabOneNoteWnd* pStrip = dynamic_cast<CExtTabOneNoteWnd*>(GetSafeTabWindow());
    if (pData == nullptr || pStrip == nullptr || pData->m_pWnd == nullptr)
        return 0;
    const int nSel = pStrip->SelectionGet();
    const HWND hPainted = pData->m_pWnd->GetSafeHwnd();
    // The container and the strip paint themselves, so their requests stay unhandled, as do those
    // made while no page is selected.
    if (pStrip->GetItemCount() == 0 || nSel < 0 || hPainted == m_hWnd || hPainted == pStrip->GetSafeHwnd())
        return 0;
    pData->SetHandled();
    const CExtTabWnd::TAB_ITEM_INFO* pItem = pStrip->GetItemAt(nSel);
    const bool bEnabled = pItem != nullptr && pItem->IsEnabled();
    COLORREF clrLight = 0, clrDark = 0;
    pStrip->GetItemColors(nSel, true, false, bEnabled, nullptr, nullptr, &clrLight, &clrDark, nullptr);
    const bool bClient = pData->IsClientArea();
    // Without the gradient bit the area is filled with the selected tab's dark colour, the shade
    // that PaintClientArea gives the page side of the strip.
    if ((m_nOneNoteFlags & 0x02) == 0) {
        const CRect rcPainted = pData->GetRenderingRect();
        pData->m_dc.FillSolidRect(&rcPainted, clrDark);
        return 0;
    }
    // The gradient runs from the dark colour at the strip to the light colour opposite it.
    const UINT nOrient = static_cast<UINT>(GetTabOrientation());
    CRect rc;
    ::GetClientRect(m_hWnd, &rc);
    // A strip at the top or left takes up the start of the client area, so the gradient must begin
    // at the page rectangle instead. reposQuery computes that rectangle without moving a window.
    if (nOrient == __ETWS_ORIENT_TOP || nOrient == __ETWS_ORIENT_LEFT) {
        CRect rcPage;
        RepositionBars(0, 0xFFFF, kFirstPageID + static_cast<UINT>(nSel), reposQuery, &rcPage);
        rc = rcPage;
    }
    // Into the painted window's coordinates.
    ::MapWindowPoints(m_hWnd, hPainted, reinterpret_cast<LPPOINT>(&rc), 2);
    if (!bClient) {
        CRect rcWnd, rcClient;
        ::GetWindowRect(hPainted, &rcWnd);
        rcClient.SetRectEmpty();
        ::ClientToScreen(hPainted, reinterpret_cast<LPPOINT>(&rcClient.left));
        // When the non-client area is painted, the origin is the window's corner, not the
        // client's. For a window at screen (100, 100) with its client area at (102, 120), the
        // gradient moves by (2, 20) and joins up with the client part.
        rc.OffsetRect(rcClient.left - rcWnd.left, rcClient.top - rcWnd.top);
    }
    // (A vertical gradient runs from its second colour at the top to its first at the bottom.)
    switch (nOrient) {
    case __ETWS_ORIENT_TOP: FillGradientRect(pData->m_dc, rc, clrLight, clrDark, true); break;
    case __ETWS_ORIENT_BOTTOM: FillGradientRect(pData->m_dc, rc, clrDark, clrLight, true); break;
    case __ETWS_ORIENT_LEFT: FillGradientRect(pData->m_dc, rc, clrDark, clrLight, false); break;
    default: FillGradientRect(pData->m_dc, rc, clrLight, clrDark, false); break;
    }
    return 0;
}
