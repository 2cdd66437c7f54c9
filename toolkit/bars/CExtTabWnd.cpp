// CExtTabWnd: items, styles, selection, painting and the window's life. Measuring and
// layout live in CExtTabWndLayout.cpp, the mouse, buttons, tips and drag reorder in
// CExtTabWndInput.cpp.
#include "CExtTabWnd.h"

#include "CExtControlBar.h"
#include "ExtBarsInternal.h"
#include "ExtCmdManager.h"
#include "ExtMemoryDC.h"
#include "ExtResourceManager.h"
#include "ExtWndClass.h"

#include <algorithm>

// Keeps a strip of tab items both in the array m_arrItems and in a previous/next chain through the
// items, and paints it through the current paint manager. Inserting, removing and moving items,
// and changing the window's styles, lead to UpdateTabWnd, which marks the layout stale and, on
// request, lays out and repaints a visible window at once. Painting runs from WindowProc through
// DoPaint, which refreshes the layout first, then PaintEntire and PaintItem to PaintItemImpl. The
// PmTab methods answer from the same state about hover, push, flash and close buttons. The
// selection lives twice, as m_nSelIndex and as a style bit on the item, and SelectionSet keeps the
// two in step.
IMPLEMENT_DYNCREATE(CExtTabWnd, CWnd)

namespace {
// Create and PreCreateWindow both use this name, so it has to stay the one that
// RegisterTabWndClass registers.
const char kTabWndClass[] = "ZidiZAZ-TabWindow";
bool g_bTabWndClassRegistered = false;
} // namespace

// Serves as the class cursor at registration and is set again by WM_SETCURSOR in WindowProc.
HCURSOR CExtTabWnd::g_hCursor = ::LoadCursor(nullptr, IDC_ARROW);
// RegisterWindowMessage gives the same number to all who register the same string, so changing
// this text would cut off senders that use it.
UINT CExtTabWnd::g_nMsgPaintItemContent =
    ::RegisterWindowMessageA("CExtContentExpandWnd::g_nMsgPaintItemContent");

// ---- items --------------------------------------------------------------------------------

CExtTabWnd::TAB_ITEM_INFO::TAB_ITEM_INFO(CExtTabWnd* pWndTab, TAB_ITEM_INFO* pPrev, TAB_ITEM_INFO* pNext,
                                         LPCTSTR strText, const CExtCmdIcon* pIcon, DWORD dwStyle,
                                         LPARAM lParam, LPCTSTR strTooltipText)
    : m_pWndTab(pWndTab)
    , m_dwItemStyle(dwStyle)
    , m_sText(strText != nullptr ? strText : "")
    , m_sTooltipText(strTooltipText != nullptr ? strTooltipText : "")
    , m_lParam(lParam)
    , m_pPrev(pPrev)
    , m_pNext(pNext)
{
    // An absent or empty icon leaves m_icon empty, which GetIconSize reports as 0 by 0.
    if (pIcon != nullptr && !pIcon->IsEmpty())
        m_icon.AssignFromCmdIcon(*pIcon);
    // The new item hooks itself into the chain between its two neighbours. The caller must pass
    // items that are adjacent in the array, or chain and array would disagree.
    if (m_pPrev != nullptr)
        m_pPrev->m_pNext = this;
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = this;
}

// Unhooks the item by joining its neighbours to each other. RemoveItems relies on this to keep the
// chain whole, while RemoveAllItems clears the links first to switch it off.
CExtTabWnd::TAB_ITEM_INFO::~TAB_ITEM_INFO()
{
    if (m_pPrev != nullptr)
        m_pPrev->m_pNext = m_pNext;
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = m_pPrev;
}

// Starts from the stored bits and lets the window adjust the copy, so the result can differ from
// m_dwItemStyle without the item being changed.
DWORD CExtTabWnd::TAB_ITEM_INFO::GetStyle() const
{
    DWORD dw = m_dwItemStyle;
    if (m_pWndTab != nullptr)
        m_pWndTab->OnQueryItemStyle(this, dw);
    return dw;
}

DWORD CExtTabWnd::TAB_ITEM_INFO::GetStyleEx() const
{
    DWORD dw = m_dwItemStyleEx;
    if (m_pWndTab != nullptr)
        m_pWndTab->OnQueryItemStyleEx(this, dw);
    return dw;
}

// Changes the stored style bits and returns the old ones. It also keeps the window's count of
// visible items and the active mark within a group correct, but does not mark the layout stale, so
// a caller that changes the look must follow up with UpdateTabWnd.
DWORD CExtTabWnd::TAB_ITEM_INFO::ModifyStyle(DWORD dwRemove, DWORD dwAdd)
{
    const DWORD dwOld = m_dwItemStyle;
    // The two masks go by reference, so the hook can change what is removed and added before the
    // next line applies them.
    if (m_pWndTab != nullptr)
        m_pWndTab->OnModifyItemStyle(this, dwOld, dwRemove, dwAdd);
    // Removal comes before addition, so a bit present in both masks ends up set.
    m_dwItemStyle = (m_dwItemStyle & ~dwRemove) | dwAdd;
    // The count moves only when the invisible bit really flips, so hiding a hidden item twice does
    // not count twice. The result is held between 0 and the number of items.
    if (m_pWndTab != nullptr && ((dwOld ^ m_dwItemStyle) & __ETWI_INVISIBLE) != 0) {
        if ((m_dwItemStyle & __ETWI_INVISIBLE) != 0)
            m_pWndTab->m_nVisibleItemCount = std::max(0, m_pWndTab->m_nVisibleItemCount - 1);
        else
            m_pWndTab->m_nVisibleItemCount =
                std::min(m_pWndTab->GetItemCount(), m_pWndTab->m_nVisibleItemCount + 1);
    }
    // A selected item is also the active one of its group. Nothing here clears that mark on
    // deselection, so a group remembers its last selected item. This must run before the
    // comparison below, which then sees the selection as a change of the active mark.
    if ((m_dwItemStyle & __ETWI_SELECTED) != 0)
        m_dwItemStyle |= __ETWI_IN_GROUP_ACTIVE;
    // At most one item of a group stays active in it.
    if (((dwOld ^ m_dwItemStyle) & __ETWI_IN_GROUP_ACTIVE) != 0
        && (m_dwItemStyle & __ETWI_IN_GROUP_ACTIVE) != 0 && (m_pPrev != nullptr || m_pNext != nullptr)) {
        // A group start has no members of its own group before it, so the backward walk is skipped
        // for it.
        if ((m_dwItemStyle & __ETWI_GROUP_START) == 0) {
            // The active mark is tested before the group start, because the start still belongs to
            // this group. With A (start, active), B, C and D (start), activating C passes B,
            // clears A and stops there.
            for (TAB_ITEM_INFO* p = m_pPrev; p != nullptr; p = p->m_pPrev) {
                if ((p->m_dwItemStyle & __ETWI_IN_GROUP_ACTIVE) != 0) {
                    p->m_dwItemStyle &= ~__ETWI_IN_GROUP_ACTIVE;
                    break;
                }
                if ((p->m_dwItemStyle & __ETWI_GROUP_START) != 0)
                    break;
            }
        }
        // Here the order of the tests is reversed: a group start met going forward already belongs
        // to the next group and must keep its own active mark.
        for (TAB_ITEM_INFO* p = m_pNext; p != nullptr; p = p->m_pNext) {
            if ((p->m_dwItemStyle & __ETWI_GROUP_START) != 0)
                break;
            if ((p->m_dwItemStyle & __ETWI_IN_GROUP_ACTIVE) != 0) {
                p->m_dwItemStyle &= ~__ETWI_IN_GROUP_ACTIVE;
                break;
            }
        }
    }
    return dwOld;
}

// Works like ModifyStyle, with a hook that may alter the masks, but has no counts or group marks
// to maintain.
void CExtTabWnd::TAB_ITEM_INFO::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd)
{
    if (m_pWndTab != nullptr)
        m_pWndTab->OnModifyItemStyleEx(this, m_dwItemStyleEx, dwRemove, dwAdd);
    m_dwItemStyleEx = (m_dwItemStyleEx & ~dwRemove) | dwAdd;
}

// Returns whether the item was visible before the call, so a caller can restore it. Going through
// ModifyStyle keeps the visible item count right.
bool CExtTabWnd::TAB_ITEM_INFO::VisibleSet(bool bVisible)
{
    const bool bWas = IsVisible();
    if (bVisible)
        ModifyStyle(__ETWI_INVISIBLE, 0);
    else
        ModifyStyle(0, __ETWI_INVISIBLE);
    return bWas;
}

// Walks back to the nearest group start, which may be this item. Without one, the first item of
// the strip begins the group, so the result is never null.
CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::TAB_ITEM_INFO::GetGroupFirst()
{
    TAB_ITEM_INFO* p = this;
    while (!p->IsGroupStart() && p->m_pPrev != nullptr)
        p = p->m_pPrev;
    return p;
}

// Walks forward until the next item starts a group or the chain ends. An item that is alone in its
// group returns itself.
CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::TAB_ITEM_INFO::GetGroupLast()
{
    TAB_ITEM_INFO* p = this;
    while (p->m_pNext != nullptr && !p->m_pNext->IsGroupStart())
        p = p->m_pNext;
    return p;
}

// A string from the window's hook wins even when it is empty; the stored text serves when the hook
// returns null or there is no window.
CString CExtTabWnd::TAB_ITEM_INFO::GetText() const
{
    if (m_pWndTab != nullptr)
        if (const CString* p = m_pWndTab->OnQueryItemText(this))
            return *p;
    return m_sText;
}

// Unlike GetText, an empty string from the hook counts as no answer and falls back to the stored
// tip.
CString CExtTabWnd::TAB_ITEM_INFO::GetTooltipText() const
{
    if (m_pWndTab != nullptr)
        if (const CString* p = m_pWndTab->OnQueryItemTooltipText(this))
            if (!p->IsEmpty())
                return *p;
    return m_sTooltipText;
}

CExtCmdIcon* CExtTabWnd::TAB_ITEM_INFO::GetIconPtr()
{
    if (m_pWndTab != nullptr)
        if (CExtCmdIcon* p = m_pWndTab->OnQueryItemIcon(this))
            return p;
    return &m_icon;
}

// If the hook supplies an empty icon, the item's own icon is measured instead. When both are empty
// the size is 0 by 0.
CSize CExtTabWnd::TAB_ITEM_INFO::GetIconSize()
{
    CExtCmdIcon* p = GetIconPtr();
    if (p == nullptr || p->IsEmpty())
        p = &m_icon;
    return p->IsEmpty() ? CSize(0, 0) : CSize(p->GetSize());
}

// Searches the window's array each time, so the cost grows with the number of items. Returns -1
// for an item without a window.
int CExtTabWnd::TAB_ITEM_INFO::GetIndexOf() const
{
    return m_pWndTab != nullptr ? m_pWndTab->FindItemIndex(this) : -1;
}

// ---- window: construction -----------------------------------------------------------------

CExtTabWnd::CExtTabWnd()
{
    RegisterTabWndClass();
    RegisterWithPaintManager();
}

// Leaves the paint manager before the items are freed. Items go without a repaint, and the tooltip
// window is destroyed here if it still exists.
CExtTabWnd::~CExtTabWnd()
{
    UninstallFromPaintManager();
    RemoveAllItems(false);
    m_iconItemCloseButton.Empty();
    if (m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.DestroyWindow();
}

// Registers the class once per process and remembers success. A failure is not remembered, so the
// next call tries again.
bool CExtTabWnd::RegisterTabWndClass()
{
    if (g_bTabWndClassRegistered)
        return true;
    if (!ExtRegisterWndClass(kTabWndClass, CS_GLOBALCLASS | CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, g_hCursor))
        return false;
    g_bTabWndClassRegistered = true;
    return true;
}

BOOL CExtTabWnd::Create(CWnd* pParentWnd, const RECT& rc, UINT nDlgCtrlID, DWORD dwWindowStyle,
                        DWORD dwTabStyle, CCreateContext* pContext)
{
    if (!RegisterTabWndClass())
        return FALSE;
    // Must be set before CWnd::Create, because MFC calls PreSubclassWindow while the window is
    // being created. Without the flag that method would take the tab style from the window style
    // and run CreateHelper a second time.
    m_nState |= stCreatedByCreate;
    // Stored ahead of creation so that messages arriving during it already see the requested tab
    // style.
    m_dwTabWndStyle = dwTabStyle;
    if (!CWnd::Create(kTabWndClass, "", dwWindowStyle, rc, pParentWnd, nDlgCtrlID, pContext))
        return FALSE;
    if (!CreateHelper())
        AfxThrowMemoryException();
    return TRUE;
}

BOOL CExtTabWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!RegisterTabWndClass() || !CWnd::PreCreateWindow(cs))
        return FALSE;
    // Set after the base call, so this class name replaces whatever the base left in the
    // structure.
    cs.lpszClass = kTabWndClass;
    return TRUE;
}

// Handles windows that were not made by Create, such as a control from a dialog template or a
// subclassed one. Windows made by Create leave early because Create does this setup itself.
void CExtTabWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if ((m_nState & stCreatedByCreate) != 0)
        return;
    const DWORD dwStyle = GetStyle();
    // The tab style travels in the low 16 bits of the window style and is then stripped from it. A
    // style of 0x50010003 gives tab style 0x0003 and leaves 0x50010000 on the window.
    m_dwTabWndStyle = dwStyle & 0xFFFFu;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyle & ~0xFFFFu));
    if (!CreateHelper())
        AfxThrowMemoryException();
}

// Shared last step of both creation paths. It fails only when the tooltip control cannot be
// created, which the callers turn into a memory exception.
bool CExtTabWnd::CreateHelper()
{
    EnableToolTips(TRUE);
    if (AreTooltipsEnabled()) {
        if (!m_wndToolTip.Create(this))
            return false;
        m_wndToolTip.Activate(TRUE);
    }
    UpdateTabWnd(false);
    return true;
}

// ---- window: item operations --------------------------------------------------------------

CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::GetItemAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetItemCount())
        return nullptr;
    return m_arrItems[static_cast<size_t>(nIndex)];
}

int CExtTabWnd::FindItemIndex(const TAB_ITEM_INFO* pItem) const
{
    for (size_t i = 0; i < m_arrItems.size(); ++i)
        if (m_arrItems[i] == pItem)
            return static_cast<int>(i);
    return -1;
}

// Counts afresh from the items and does not read the running count m_nVisibleItemCount that
// painting tests.
int CExtTabWnd::GetVisibleItemCount() const
{
    int n = 0;
    for (const TAB_ITEM_INFO* p : m_arrItems)
        if (p->IsVisible())
            ++n;
    return n;
}

// Inserts before nIndex; a negative or too large index appends. The window owns the new item, and
// the returned pointer is valid until the item is removed or moved.
CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::InsertItem(LPCTSTR strText, const CExtCmdIcon* pIcon, DWORD dwStyle,
                                                  int nIndex, LPARAM lParam, bool bUpdate)
{
    const int nCount = GetItemCount();
    if (nIndex < 0 || nIndex > nCount)
        nIndex = nCount;
    TAB_ITEM_INFO* pPrev = GetItemAt(nIndex - 1);
    TAB_ITEM_INFO* pNext = GetItemAt(nIndex);
    // The item links itself to its neighbours in its constructor, so both must be looked up while
    // the array still has its old order.
    TAB_ITEM_INFO* pItem = CreateItemObject(pPrev, pNext, strText, pIcon, dwStyle, lParam);
    m_arrItems.insert(m_arrItems.begin() + nIndex, pItem);
    // The selected item slides up by one when the new one lands at or before it. With selection 2,
    // an insert at 1 makes it 3, while an insert at 3 leaves it at 2.
    if (m_nSelIndex >= nIndex)
        ++m_nSelIndex;
    if (pItem->IsVisible())
        ++m_nVisibleItemCount;
    OnItemInserted(nIndex, pItem);
    UpdateTabWnd(bUpdate);
    return pItem;
}

CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::CreateItemObject(TAB_ITEM_INFO* pPrev, TAB_ITEM_INFO* pNext, LPCTSTR strText,
                                                       const CExtCmdIcon* pIcon, DWORD dwStyle, LPARAM lParam)
{
    return new TAB_ITEM_INFO(this, pPrev, pNext, strText, pIcon, dwStyle, lParam, nullptr);
}

CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::InsertItem(LPCTSTR strText, HICON hIcon, bool bKeepIconHandle,
                                                  DWORD dwStyle, int nIndex, LPARAM lParam, bool bUpdate)
{
    // This icon lives only for the duration of the call. Without a handle it stays empty, and the
    // item's constructor then ignores it.
    CExtCmdIcon icon;
    if (hIcon != nullptr)
        icon.AssignFromHICON(hIcon, bKeepIconHandle);
    return InsertItem(strText, &icon, dwStyle, nIndex, lParam, bUpdate);
}

// Removes up to nCount items from nIndex on and returns how many went. Pointers to the removed
// items are invalid afterwards.
int CExtTabWnd::RemoveItems(int nIndex, int nCount, bool bUpdate)
{
    // A negative index names no item: nothing is removed.
    if (nIndex < 0 || nIndex >= GetItemCount())
        return 0;
    // When the first item to go is the selected one, it is deselected through SelectionSet, so the
    // selection hooks hear of it while the item still exists.
    if (m_nSelIndex == nIndex)
        SelectionSet(-1, false, false);
    if (nCount <= 0 || m_arrItems.empty())
        return 0;
    OnItemsRemoving(nIndex, nCount, true);
    // A count reaching past the end is cut down: asking for 10 items from index 3 of 5 removes 2.
    nCount = std::min(nCount, GetItemCount() - nIndex);
    // Remembered as a pointer, since the index may be shifted just below and the array shrinks
    // inside the loop.
    const TAB_ITEM_INFO* pSelected = GetSelectedItem();
    // A selection behind the removed range moves down with its item. Removing 2 items at index 1
    // turns selection 5 into 3.
    if (m_nSelIndex >= nIndex + nCount)
        m_nSelIndex -= nCount;
    for (int i = 0; i < nCount; ++i) {
        // The index stays at nIndex for each round, because erasing brings the next item into that
        // place.
        TAB_ITEM_INFO* pItem = m_arrItems[static_cast<size_t>(nIndex)];
        if (pItem->IsVisible())
            m_nVisibleItemCount = std::max(0, m_nVisibleItemCount - 1);
        if (pItem == pSelected)
            m_nSelIndex = -1;
        // Erased before it is deleted, so the array does not hold a pointer to a freed item. The
        // destructor then closes the gap in the chain.
        m_arrItems.erase(m_arrItems.begin() + nIndex);
        delete pItem;
    }
    OnItemsRemoving(nIndex, nCount, false);
    UpdateTabWnd(bUpdate);
    return nCount;
}

// Frees the whole strip without going through SelectionSet, so the selection hooks are not called;
// OnRemovingAllItems is called before and after instead.
void CExtTabWnd::RemoveAllItems(bool bUpdate)
{
    if (m_arrItems.empty())
        return;
    OnRemovingAllItems(true);
    for (TAB_ITEM_INFO* p : m_arrItems) {
        // The links are cut first because the destructor writes to its neighbours, and the
        // previous one has already been freed by this loop.
        p->m_pPrev = p->m_pNext = nullptr;
        delete p;
    }
    m_arrItems.clear();
    m_arrItems.shrink_to_fit();
    // Marked directly, as UpdateTabWnd is skipped when bUpdate is false and old item rectangles
    // must not be used again.
    m_nState |= stLayoutOutOfDate;
    m_nVisibleItemCount = 0;
    m_nSelIndex = -1;
    OnRemovingAllItems(false);
    if (bUpdate)
        UpdateTabWnd(true);
}

// Moves an item so that it ends up at index nTo. A target equal to the item count is accepted and
// means the last place. OnItemMoving can refuse the move before anything changes.
bool CExtTabWnd::MoveItem(int nFrom, int nTo, bool bUpdate)
{
    const int nCount = GetItemCount();
    if (nCount == 0 || nFrom < 0 || nFrom >= nCount || nTo < 0 || nTo > nCount || nFrom == nTo)
        return false;
    if (!OnItemMoving(nFrom, nTo))
        return false;
    MoveItemImpl(nFrom, nTo);
    UpdateTabWnd(bUpdate);
    OnItemMoved(nFrom, nTo);
    return true;
}

// Moves by inserting a copy and removing the original, so the insertion and removal hooks run and
// earlier pointers to the item become invalid. State that must survive a move has to be carried
// over here by hand.
void CExtTabWnd::MoveItemImpl(int nFrom, int nTo)
{
    // The old selection loses its style bit while its index is still valid, since the index is
    // dropped below.
    if (TAB_ITEM_INFO* pSel = GetSelectedItem())
        pSel->ModifyStyle(__ETWI_SELECTED, 0);
    TAB_ITEM_INFO* pOld = GetItemAt(nFrom);
    const CString sText = pOld->GetText();
    CExtCmdIcon icon;
    if (CExtCmdIcon* pIcon = OnQueryItemIcon(pOld))
        if (!pIcon->IsEmpty())
            icon.AssignFromCmdIcon(*pIcon);
    const DWORD dwStyle = pOld->m_dwItemStyle;
    const DWORD dwStyleEx = pOld->m_dwItemStyleEx;
    const LPARAM lParam = pOld->m_lParam;
    CObject* pOwner = pOld->m_pOwnerWnd;
    const CString sTip = pOld->m_sTooltipText;
    const bool bWasSelected = nFrom == m_nSelIndex;
    // The selection index must not follow the removal below.
    m_nSelIndex = -1;
    // Moving from 4 to 1 inserts at 1 and pushes the original to 5, which is then removed. Moving
    // from 1 to 4 inserts at 5, and removing index 1 brings the copy to 4.
    TAB_ITEM_INFO* pNew = InsertItem(sText, &icon, dwStyle & ~__ETWI_SELECTED, nFrom > nTo ? nTo : nTo + 1,
                                     lParam, false);
    pNew->m_pOwnerWnd = pOwner;
    pNew->m_dwItemStyleEx = dwStyleEx;
    pNew->m_sTooltipText = sTip;
    if (bWasSelected)
        pNew->m_dwItemStyle |= __ETWI_SELECTED;
    RemoveItems(nFrom > nTo ? nFrom + 1 : nFrom, 1, false);
    m_nSelIndex = -1;
    // The copy is selected after the move if the selection hook allows it. For a target equal to
    // the item count, the smaller value picks the last item: with 5 items and target 5, index 4.
    SelectionSet(std::min(nTo, GetItemCount() - 1), false, false);
}

// Searches from the item after nStartAfter, so passing the previous result finds the next match
// and -1 starts at the beginning. Equal flags, both true or both false, switch the visibility
// filter off.
int CExtTabWnd::FindItemByLParam(LPARAM lParam, int nStartAfter, bool bVisible, bool bInvisible) const
{
    for (int i = std::max(0, nStartAfter + 1); i < GetItemCount(); ++i) {
        const TAB_ITEM_INFO* p = m_arrItems[static_cast<size_t>(i)];
        if (p->m_lParam != lParam)
            continue;
        if (bVisible != bInvisible) {
            if (bVisible && !p->IsVisible())
                continue;
            if (bInvisible && p->IsVisible())
                continue;
        }
        return i;
    }
    return -1;
}

// An item matches when it has at least one of the bits in dwInclude and none of those in
// dwExclude. A dwInclude of 0 accepts items whatever bits they have. The styles come from
// GetStyle, so the window's hook has its say.
int CExtTabWnd::FindItemByStyle(DWORD dwInclude, DWORD dwExclude, int nStartAfter) const
{
    for (int i = std::max(0, nStartAfter + 1); i < GetItemCount(); ++i) {
        const DWORD dw = m_arrItems[static_cast<size_t>(i)]->GetStyle();
        if (dwInclude != 0 && (dw & dwInclude) == 0)
            continue;
        if ((dw & dwExclude) != 0)
            continue;
        return i;
    }
    return -1;
}

// Returns 0 for a bad index, which cannot be told apart from an item whose stored value is 0.
LPARAM CExtTabWnd::GetItemLParam(int nIndex) const
{
    const TAB_ITEM_INFO* p = GetItemAt(nIndex);
    return p != nullptr ? p->m_lParam : 0;
}

bool CExtTabWnd::IsItemEnabled(int nIndex) const
{
    const TAB_ITEM_INFO* p = GetItemAt(nIndex);
    return p != nullptr && p->IsEnabled();
}

// Gives the first and last index of the group around nIndex, both inclusive. For a bad index both
// are -1 and the optional pointers are set to null.
void CExtTabWnd::GetItemGroupRange(int nIndex, int& nFirst, int& nLast, TAB_ITEM_INFO** ppFirst,
                                   TAB_ITEM_INFO** ppLast) const
{
    nFirst = nLast = -1;
    TAB_ITEM_INFO* pItem = GetItemAt(nIndex);
    TAB_ITEM_INFO* pFirst = pItem != nullptr ? pItem->GetGroupFirst() : nullptr;
    TAB_ITEM_INFO* pLast = pItem != nullptr ? pItem->GetGroupLast() : nullptr;
    if (pFirst != nullptr)
        nFirst = FindItemIndex(pFirst);
    if (pLast != nullptr)
        nLast = FindItemIndex(pLast);
    if (ppFirst != nullptr)
        *ppFirst = pFirst;
    if (ppLast != nullptr)
        *ppLast = pLast;
}

CExtTabWnd::TAB_ITEM_INFO* CExtTabWnd::GetSelectedItem() const
{
    if (m_nSelIndex < 0 || m_arrItems.empty())
        return nullptr;
    return GetItemAt(m_nSelIndex);
}

// Moves the selection and returns the index selected before. A negative index clears it, and so
// does one past the end, since no item is found there.
int CExtTabWnd::SelectionSet(int nIndex, bool bEnsureVisible, bool bUpdate)
{
    const int nOld = m_nSelIndex;
    // The hook is asked before anything changes. The base version refuses a disabled item, and the
    // old selection then stays as it was.
    if (!OnSelectionChange(nOld, nIndex, true))
        return nOld;
    if (nIndex < 0)
        nIndex = -1;
    if (TAB_ITEM_INFO* pOld = GetItemAt(nOld))
        pOld->ModifyStyle(__ETWI_SELECTED, 0);
    m_nSelIndex = nIndex;
    // Setting the bit also makes the item the active one of its group, through ModifyStyle.
    if (TAB_ITEM_INFO* pNew = GetItemAt(nIndex))
        pNew->ModifyStyle(0, __ETWI_SELECTED);
    else
        m_nSelIndex = -1;
    // The second call comes after the change, so a refusal does not undo it. It skips the
    // scrolling and repaint below and returns the new index instead of the old one.
    if (!OnSelectionChange(nOld, m_nSelIndex, false))
        return m_nSelIndex;
    if (bEnsureVisible && GetSelectedItem() != nullptr)
        EnsureItemVisible(m_nSelIndex, bUpdate);
    else
        UpdateTabWnd(bUpdate);
    return nOld;
}

// Looks up the icon registered for the bar's control ID in the command profile of this window.
// Returns null when either window is missing or no profile is found.
CExtCmdIcon* CExtTabWnd::GetBarCommandIcon(CControlBar* pBar) const
{
    if (!ExtBars::HasWindow(pBar) || m_hWnd == nullptr)
        return nullptr;
    LPCTSTR strProfile = g_CmdManager->ProfileNameForWindow(m_hWnd);
    if (strProfile == nullptr)
        return nullptr;
    return g_CmdManager->GetCommandIcon(strProfile, static_cast<UINT>(::GetDlgCtrlID(pBar->GetSafeHwnd())));
}

// Paints the item of a bar whose caption is flashing, and returns true if it did. Between flashes,
// in the unlit phase, it returns false without drawing.
bool CExtTabWnd::PaintFlashingBarItem(CExtControlBar* pBar, bool bGrouped, CDC& dc, const CRect& rcItemsArea,
                                      int nIndex, TAB_ITEM_INFO* pItem, bool bTopOrLeft, bool bHorizontal,
                                      bool bCentered, bool bInGroupActive, bool bInvertedVerticalText,
                                      const CRect& rcItem, CSize sizeText, CFont& font, const CString& sText,
                                      CExtCmdIcon* pIcon)
{
    bool bLit = false;
    if (!ExtBars::HasWindow(pBar) || !pBar->FlashCaptionIsInProgress(&bLit) || !bLit)
        return false;
    CRect rc = rcItem;
    // COLORREF(-1) means that no colour was set: the background is then left alone and the text
    // takes the system button text colour.
    if (pBar->m_clrFlashBack != COLORREF(-1))
        dc.FillSolidRect(&rc, pBar->m_clrFlashBack);
    const COLORREF clrOld = dc.SetTextColor(pBar->m_clrFlashText != COLORREF(-1) ? pBar->m_clrFlashText
                                                                             : ::GetSysColor(COLOR_BTNTEXT));
    // Looks that draw the item from images ask for the flash through PmTabGetItemFlash.
    m_nFlashPaintIndex = nIndex;
    // These members hold the flash for the length of the paint call below, where PmTabGetItemFlash
    // reads them. The index goes back to -1 afterwards, so later painting is not coloured by it.
    m_clrFlashPaintText = pBar->m_clrFlashText;
    m_clrFlashPaintBack = pBar->m_clrFlashBack;
    // The qualified name calls this class's own painting and not an override. The item is drawn as
    // selected whatever its real state.
    CExtTabWnd::PaintItemImpl(dc, rcItemsArea, nIndex, pItem, bTopOrLeft, bHorizontal, true, bCentered, bGrouped,
                              bInGroupActive, bInvertedVerticalText, rcItem, sizeText, font, sText, pIcon);
    m_nFlashPaintIndex = -1;
    dc.SetTextColor(clrOld);
    return true;
}

// Answers true only for the item being painted by PaintFlashingBarItem. The colours are passed on
// raw, so COLORREF(-1) can come back for one that was not set.
bool CExtTabWnd::PmTabGetItemFlash(int nIndex, COLORREF& clrText, COLORREF& clrBack) const
{
    if (nIndex < 0 || nIndex != m_nFlashPaintIndex)
        return false;
    clrText = m_clrFlashPaintText;
    clrBack = m_clrFlashPaintBack;
    return true;
}

// Base rule for both calls of SelectionSet: the test beforehand refuses disabled items, and
// clearing the selection or the call after the change is accepted.
bool CExtTabWnd::OnSelectionChange(int nOld, int nNew, bool bPreTest)
{
    (void)nOld;
    if (bPreTest && nNew >= 0 && nNew < GetItemCount())
        return IsItemEnabled(nNew);
    return true;
}

// Always marks the layout stale, even without a window, so the next RecalcLayout has to measure
// again. Laying out and repainting happen at once only on request and when the window is visible.
// With bUpdate false nothing is invalidated, so the caller must see to the repaint.
void CExtTabWnd::UpdateTabWnd(bool bUpdate)
{
    m_nState |= stLayoutOutOfDate;
    if (!bUpdate || m_hWnd == nullptr || !::IsWindow(m_hWnd) || !::IsWindowVisible(m_hWnd))
        return;
    RecalcLayout();
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

DWORD CExtTabWnd::ModifyTabWndStyle(DWORD dwRemove, DWORD dwAdd, bool bUpdate)
{
    const DWORD dwOld = m_dwTabWndStyle;
    m_dwTabWndStyle = (dwOld & ~dwRemove) | dwAdd;
    // With equal widths the strip goes back to its start, dropping an earlier scroll offset.
    if ((m_dwTabWndStyle & __ETWS_EQUAL_WIDTHS) != 0)
        m_nScrollPos = 0;
    UpdateTabWnd(bUpdate);
    return dwOld;
}

DWORD CExtTabWnd::ModifyTabWndStyleEx(DWORD dwRemove, DWORD dwAdd, bool bUpdate)
{
    const DWORD dwOld = m_dwTabWndStyleEx;
    m_dwTabWndStyleEx = (dwOld & ~dwRemove) | dwAdd;
    UpdateTabWnd(bUpdate);
    return dwOld;
}

int CExtTabWnd::SetOrientation(int nOrientation, bool bUpdate)
{
    const int nOld = GetOrientation();
    // The orientation occupies the two lowest style bits, so values from 0 to 3 fit and higher
    // bits are cut off.
    ModifyTabWndStyle(3u, static_cast<DWORD>(nOrientation) & 3u, false);
    UpdateTabWnd(bUpdate);
    return nOld;
}

void CExtTabWnd::OnQueryItemStyle(const TAB_ITEM_INFO* pItem, DWORD& dwStyle) const
{
    (void)pItem;
    (void)dwStyle;
}

void CExtTabWnd::OnModifyItemStyle(TAB_ITEM_INFO* pItem, DWORD dwStyle, DWORD& dwRemove, DWORD& dwAdd)
{
    (void)pItem;
    (void)dwStyle;
    (void)dwRemove;
    (void)dwAdd;
}

void CExtTabWnd::OnQueryItemStyleEx(const TAB_ITEM_INFO* pItem, DWORD& dwStyleEx) const
{
    (void)pItem;
    (void)dwStyleEx;
}

void CExtTabWnd::OnModifyItemStyleEx(TAB_ITEM_INFO* pItem, DWORD dwStyleEx, DWORD& dwRemove, DWORD& dwAdd)
{
    (void)pItem;
    (void)dwStyleEx;
    (void)dwRemove;
    (void)dwAdd;
}

CExtCmdIcon* CExtTabWnd::OnQueryItemIcon(const TAB_ITEM_INFO* pItem) const
{
    return pItem != nullptr ? const_cast<CExtCmdIcon*>(&pItem->m_icon) : nullptr;
}

const CString* CExtTabWnd::OnQueryItemText(const TAB_ITEM_INFO* pItem) const
{
    return pItem != nullptr ? &pItem->m_sText : nullptr;
}

const CString* CExtTabWnd::OnQueryItemTooltipText(const TAB_ITEM_INFO* pItem) const
{
    return pItem != nullptr ? &pItem->m_sTooltipText : nullptr;
}

// ---- fonts and the item close button ------------------------------------------------------

void CExtTabWnd::GetItemFont(CFont& font, bool bSelected, int nOrientation) const
{
    (void)nOrientation;
    // The caller's font object is emptied first, because CreateFontIndirect needs one without a
    // handle attached.
    font.DeleteObject();
    HFONT hSource = GetCustomItemFont();
    bool bBold = false;
    if (hSource == nullptr) {
        CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
        hSource = pPM->GetTextFont(0);
        // Bold needs the bold selection style without the grouped style, and applies only to the
        // paint manager's font. A custom font is used with the weight it has.
        bBold = bSelected && (GetTabWndStyle() & (__ETWS_BOLD_SELECTION | __ETWS_GROUPED)) == __ETWS_BOLD_SELECTION;
    }
    LOGFONTA lf{};
    // If the source font is missing or cannot be read, the stock GUI font supplies the
    // description, so a usable one reaches CreateFontIndirect.
    if (hSource == nullptr || ::GetObjectA(hSource, sizeof(lf), &lf) != sizeof(lf))
        ::GetObjectA(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    if (bBold)
        lf.lfWeight = 900;
    font.CreateFontIndirect(&lf);
}

// Returns the close icon shared by all items, or null when this item shows none. Grouped strips,
// windows without the close-on-tabs style and items that opt out get null.
CExtCmdIcon* CExtTabWnd::GetItemCloseButtonIcon(const TAB_ITEM_INFO* pItem)
{
    if (pItem == nullptr || (GetTabWndStyle() & __ETWS_GROUPED) != 0
        || (GetTabWndStyleEx() & __ETWS_EX_CLOSE_ON_TABS) == 0
        || (pItem->GetStyleEx() & __ETWI_EX_NO_CLOSE_ON_TAB) != 0)
        return nullptr;
    // The bitmap is loaded on first need. The flag is set before the attempt, so a failed load is
    // not repeated on each paint.
    if (m_iconItemCloseButton.IsEmpty() && !m_bCloseIconTried) {
        m_bCloseIconTried = true;
        CExtBitmap strip;
        if (strip.LoadFromResource(MAKEINTRESOURCEA(30547)) && strip.ConvertTo32Bpp()) {
            strip.ReplaceColorRange(RGB(255, 0, 255), 0, 0);
            const CSize sizeStrip = strip.GetSize();
            if (sizeStrip.cx >= 64 && sizeStrip.cy >= 16) {
                // The strip holds cells of 16 by 16 pixels side by side, so cell 2 covers x from
                // 32 to 48. Four cells need the 64 by 16 pixels checked above.
                auto cell = [&](int n, CExtBitmap& bmp) {
                    const RECT rc = {n * 16, 0, n * 16 + 16, 16};
                    return bmp.AssignArea(strip, &rc);
                };
                CExtBitmap bmpNormal, bmpDisabled, bmpHover, bmpPressed;
                // All four cells must be cut out before the icon is touched, so a partial failure
                // leaves it empty and no button is shown.
                if (cell(1, bmpNormal) && cell(0, bmpDisabled) && cell(2, bmpHover) && cell(3, bmpPressed)) {
                    bmpNormal.AdjustHLSInColorRange(COLORREF(-1), COLORREF(-1), 0.0, 0.0, -0.25);
                    bmpDisabled.AdjustHLSInColorRange(COLORREF(-1), COLORREF(-1), 0.0, 0.0, -1.0);
                    bmpDisabled.AdjustAlpha(-0.25);
                    m_iconItemCloseButton.m_bmpNormal.AssignFromBitmap(bmpNormal);
                    m_iconItemCloseButton.m_bmpDisabled.AssignFromBitmap(bmpDisabled);
                    m_iconItemCloseButton.m_bmpHover.AssignFromBitmap(bmpHover);
                    m_iconItemCloseButton.m_bmpPressed.AssignFromBitmap(bmpPressed);
                    m_iconItemCloseButton.m_dwFlags = 7;
                }
            }
        }
    }
    return m_iconItemCloseButton.IsEmpty() ? nullptr : &m_iconItemCloseButton;
}

// Gives the icon's size scaled for the screen's DPI, or 0 by 0 when the item has no close button.
CSize CExtTabWnd::GetItemCloseButtonSize(const TAB_ITEM_INFO* pItem)
{
    CExtCmdIcon* pIcon = GetItemCloseButtonIcon(pItem);
    if (pIcon == nullptr)
        return CSize(0, 0);
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    const CSize size = pIcon->GetSize();
    return CSize(pPM->ScaleForDpi(size.cx, 0), pPM->ScaleForDpi(size.cy, 1));
}

// Picks the look by the first rule that fits: hidden, disabled, pressed, hover, then the resting
// state. Pressed comes before hover because the cursor is usually over the button while it is held
// down.
int CExtTabWnd::GetItemCloseButtonState(const TAB_ITEM_INFO* pItem)
{
    if (pItem == nullptr)
        return CExtCmdIcon::__PAINT_INVISIBLE;
    const bool bSelected = pItem->IsSelected();
    if ((GetTabWndStyleEx() & __ETWS_EX_CLOSE_ON_SELECTED_ONLY) != 0 && !bSelected)
        return CExtCmdIcon::__PAINT_INVISIBLE;
    if (!pItem->IsEnabled())
        return CExtCmdIcon::__PAINT_DISABLED;
    const int nIndex = FindItemIndex(pItem);
    if (GetPushedHitTest() == nIndex && m_bPushedTrackingCloseButton)
        return CExtCmdIcon::__PAINT_PRESSED;
    if (GetHoverHitTest() == nIndex)
        return CExtCmdIcon::__PAINT_HOVER;
    // An unselected item at rest borrows the disabled image, which is the paler one; that says
    // nothing about whether the item is enabled.
    return bSelected ? CExtCmdIcon::__PAINT_NORMAL : CExtCmdIcon::__PAINT_DISABLED;
}

void CExtTabWnd::CCloseButton::PaintTabItemButton(CDC& dc, CExtPaintManager* pPM, const RECT& rcButton,
                                                  int nState, BYTE nAlpha)
{
    if (m_pTab == nullptr || m_pTab->m_iconItemCloseButton.IsEmpty())
        return;
    m_pTab->m_iconItemCloseButton.PaintToRect(pPM, dc.GetSafeHdc(), rcButton, nState, nAlpha);
}

// ---- what the paint managers ask ----------------------------------------------------------

int CExtTabWnd::PmTabGetHoverIndex() const
{
    // Negative hit codes stand for something other than an item, and the painters get them all as
    // -1.
    const int n = GetHoverHitTest();
    return n >= 0 ? n : -1;
}

int CExtTabWnd::PmTabGetPushedIndex() const
{
    const int n = GetPushedHitTest();
    return n >= 0 ? n : -1;
}

DWORD CExtTabWnd::PmTabGetStyleEx() const
{
    // Bit 0 for the painters: items repaint on hover (they show close buttons).
    return GetTabWndStyleEx();
}

bool CExtTabWnd::PmTabIsItemVisible(int nIndex) const
{
    const TAB_ITEM_INFO* p = GetItemAt(nIndex);
    return p != nullptr && p->IsVisible();
}

// All items share one button object, so the painter must ask for the state and the rectangle by
// index. An empty rectangle means that layout gave the item no button.
CExtTabItemButton* CExtTabWnd::PmTabGetCloseButton(int nIndex)
{
    TAB_ITEM_INFO* p = GetItemAt(nIndex);
    if (p == nullptr || GetItemCloseButtonIcon(p) == nullptr || p->m_rcCloseButton.IsRectEmpty())
        return nullptr;
    return &m_closeButton;
}

int CExtTabWnd::PmTabGetCloseButtonState(int nIndex)
{
    return GetItemCloseButtonState(GetItemAt(nIndex));
}

RECT CExtTabWnd::PmTabGetCloseButtonRect(int nIndex) const
{
    const TAB_ITEM_INFO* p = GetItemAt(nIndex);
    return p != nullptr ? RECT(p->m_rcCloseButton) : RECT{0, 0, 0, 0};
}

void CExtTabWnd::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    // Icon images generated for the former look are dropped even when the window does not exist
    // yet or the change is not for its own painter.
    for (TAB_ITEM_INFO* p : m_arrItems)
        p->m_icon.ClearGeneratedStates();
    m_nState |= stLayoutOutOfDate;
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || pChanged != BridgePaintManager())
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---- painting -----------------------------------------------------------------------------

void CExtTabWnd::DoPaint(CDC& dc, const CRect& rcClient)
{
    CExtPaintManager* pPM = BridgePaintManager();
    // A different painter class may measure items differently, so the layout is marked stale
    // before RecalcLayout runs.
    if (pPM->GetRuntimeClass() != m_pLastPmClass) {
        m_nState |= stLayoutOutOfDate;
        m_pLastPmClass = pPM->GetRuntimeClass();
    }
    RecalcLayout();
    // Drawing goes through a memory DC, so the client area is not seen half painted. It covers the
    // whole client rectangle, which lets WM_ERASEBKGND do nothing.
    CExtMemoryDC dcMem(&dc, &rcClient);
    PaintEntire(dcMem, rcClient);
    pPM->PaintSessionHook(this, 0);
}

void CExtTabWnd::PaintClientArea(CDC& dc, const CRect& rcClient, const CRect& rcItemsArea,
                                 const CRect& rcNearBorderArea, int nOrientation, bool bGrouped)
{
    // The painter fills the client rectangle, then the part next to the page.
    BridgePaintManager()->PaintTabClientArea(dc, rcClient, rcNearBorderArea, reinterpret_cast<LPARAM>(&rcItemsArea),
                                             nOrientation, bGrouped, this, 0);
}

// Draws in layers: the background, the items, the selected item over its neighbours, and the
// buttons last. It reads the visible range and rectangles left by the layout, so RecalcLayout must
// have run.
void CExtTabWnd::PaintEntire(CDC& dc, const CRect& rcClient)
{
    const int nOrientation = GetOrientation();
    const bool bGrouped = (GetTabWndStyle() & __ETWS_GROUPED) != 0;
    const bool bHorizontal = IsTabOrientationHorizontal();
    PaintClientArea(dc, rcClient, m_rcTabItemsArea, m_rcTabNearBorderArea, nOrientation, bGrouped);
    const int nCount = GetItemCount();
    if (nCount > 0 && m_nVisibleItemCount > 0 && m_nVisibleFirst >= 0) {
        // A negative m_nVisibleLast means no known end, so painting runs to the last item.
        // Otherwise the value is kept inside the array.
        int nLast = m_nVisibleLast < 0 ? nCount - 1 : std::min(m_nVisibleLast, nCount - 1);
        CRect rcClip = m_rcTabItemsArea;
        if (bHorizontal)
            rcClip.InflateRect(1, bGrouped ? 1 : 0);
        else
            rcClip.InflateRect(bGrouped ? 1 : 0, 1);
        // The clip grows by one more pixel on a side that depends on the orientation. An ungrouped
        // area of (0, 0, 100, 20) with orientation 0 becomes (-1, 0, 101, 21).
        switch (nOrientation) {
        case 0: rcClip.bottom += 1; break;
        case 1: rcClip.top -= 1; break;
        case 2: rcClip.right += 1; break;
        default: rcClip.left -= 1; break;
        }
        CRgn rgn;
        rgn.CreateRectRgnIndirect(&rcClip);
        ::SelectClipRgn(dc.GetSafeHdc(), static_cast<HRGN>(rgn.GetSafeHandle()));
        for (int i = m_nVisibleFirst; i <= nLast; ++i) {
            // Left for last, so that its edges can cover those of the items beside it. The clip
            // region is selected again after each item in case the painter changed it.
            if (i == m_nSelIndex)
                continue;
            PaintItem(dc, i);
            ::SelectClipRgn(dc.GetSafeHdc(), static_cast<HRGN>(rgn.GetSafeHandle()));
        }
        if (m_nSelIndex >= m_nVisibleFirst && m_nSelIndex <= nLast)
            PaintItem(dc, m_nSelIndex);
        ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
    }
    // A position far outside the strip keeps the buttons from looking hovered when there is no
    // window to relate the cursor to.
    CPoint ptCursor(-32000, -32000);
    if (m_hWnd != nullptr) {
        ::GetCursorPos(&ptCursor);
        ::ScreenToClient(m_hWnd, &ptCursor);
    }
    const bool bTopLeft = IsTabOrientationTopOrLeft();
    const DWORD dwStyle = GetTabWndStyle();
    struct ButtonRef {
        const CRect* pRect;
        int nHit;
        bool bEnabled;
    };
    const ButtonRef arr[] = {
        {&m_rcBtnScrollPrev, __ETWH_BUTTON_LEFTUP, (dwStyle & __ETWS_ENABLED_BTN_UP) != 0},
        {&m_rcBtnScrollNext, __ETWH_BUTTON_RIGHTDOWN, (dwStyle & __ETWS_ENABLED_BTN_DOWN) != 0},
        {&m_rcBtnHelp, __ETWH_BUTTON_HELP, (dwStyle & __ETWS_ENABLED_BTN_HELP) != 0},
        {&m_rcBtnClose, __ETWH_BUTTON_CLOSE, (dwStyle & __ETWS_ENABLED_BTN_CLOSE) != 0},
        {&m_rcBtnTabList, __ETWH_BUTTON_TAB_LIST, (dwStyle & __ETWS_ENABLED_BTN_TAB_LIST) != 0 && nCount > 0},
        {&m_rcBtnScrollHome, __ETWH_BUTTON_SCROLL_HOME, (dwStyle & __ETWS_ENABLED_BTN_SCROLL_HOME) != 0},
        {&m_rcBtnScrollEnd, __ETWH_BUTTON_SCROLL_END, (dwStyle & __ETWS_ENABLED_BTN_SCROLL_END) != 0},
    };
    for (const ButtonRef& b : arr) {
        // An empty rectangle is how layout says that a button is not shown.
        if (b.pRect->IsRectEmpty() || !dc.RectVisible(b.pRect))
            continue;
        // Hover is worked out from the cursor at paint time, and a disabled button does not show
        // it.
        const bool bHover = b.bEnabled && b.pRect->PtInRect(ptCursor);
        PaintButton(dc, *b.pRect, b.nHit, bTopLeft, bHorizontal, b.bEnabled, bHover, GetPressedBit(b.nHit),
                    bGrouped);
    }
}

// Skips hidden items and those outside the clip, then gathers the state that PaintItemImpl needs.
// The text size comes from the last layout and is not measured here.
void CExtTabWnd::PaintItem(CDC& dc, int nIndex)
{
    TAB_ITEM_INFO* pItem = GetItemAt(nIndex);
    if (pItem == nullptr || !pItem->IsVisible())
        return;
    const CRect rcItem = GetItemClientRect(nIndex);
    if (!dc.RectVisible(&rcItem))
        return;
    const DWORD dwStyle = GetTabWndStyle();
    const bool bSelected = nIndex == m_nSelIndex;
    CFont font;
    GetItemFont(font, bSelected);
    PaintItemImpl(dc, m_rcTabItemsArea, nIndex, pItem, IsTabOrientationTopOrLeft(), IsTabOrientationHorizontal(),
                  bSelected, (dwStyle & __ETWS_CENTERED_TEXT) != 0, (dwStyle & __ETWS_GROUPED) != 0,
                  pItem->IsInGroupActive(), (dwStyle & __ETWS_INVERT_VERT_FONT) != 0, rcItem,
                  pItem->m_sizeLastMeasuredText, font, pItem->GetText(), pItem->GetIconPtr());
}

void CExtTabWnd::PaintItemImpl(CDC& dc, const CRect& rcItemsArea, int nIndex, TAB_ITEM_INFO* pItem,
                               bool bTopOrLeft, bool bHorizontal, bool bSelected, bool bCentered, bool bGrouped,
                               bool bInGroupActive, bool bInvertedVerticalText, const CRect& rcItem,
                               CSize sizeText, CFont& font, const CString& sText, CExtCmdIcon* pIcon)
{
    // Centring can be asked for by the whole window or by a single item.
    const bool bItemCentered = bCentered || (pItem->GetStyle() & __ETWI_CENTERED_TEXT) != 0;
    BridgePaintManager()->PaintTabItem(dc, rcItemsArea, bTopOrLeft, bHorizontal, bSelected, bItemCentered, bGrouped,
                                       bInGroupActive, bInvertedVerticalText, rcItem, sizeText.cx, sizeText.cy,
                                       static_cast<HFONT>(font.GetSafeHandle()), sText, pIcon, this, nIndex,
                                       COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1),
                                       false);
}

// Draws the selected item into a DC and rectangle supplied by the sender of the registered
// message. The rectangle serves as client area, items area and item at once, so scroll position
// and layout of the strip do not matter.
bool CExtTabWnd::PaintSelectedItemContent(CDC& dc, const CRect& rc)
{
    TAB_ITEM_INFO* pItem = GetSelectedItem();
    if (pItem == nullptr)
        return false;
    const DWORD dwStyle = GetTabWndStyle();
    PaintClientArea(dc, rc, rc, m_rcTabNearBorderArea, GetOrientation(), (dwStyle & __ETWS_GROUPED) != 0);
    CFont font;
    GetItemFont(font, true);
    PaintItemImpl(dc, rc, m_nSelIndex, pItem, IsTabOrientationTopOrLeft(), IsTabOrientationHorizontal(), true,
                  (dwStyle & __ETWS_CENTERED_TEXT) != 0, (dwStyle & __ETWS_GROUPED) != 0, pItem->IsInGroupActive(),
                  (dwStyle & __ETWS_INVERT_VERT_FONT) != 0, rc, pItem->m_sizeLastMeasuredText, font,
                  pItem->GetText(), pItem->GetIconPtr());
    return true;
}

void CExtTabWnd::PaintButton(CDC& dc, const CRect& rc, int nHitTest, bool bTopLeft, bool bHorizontal,
                             bool bEnabled, bool bHover, bool bPushed, bool bGrouped)
{
    (void)bTopLeft;
    (void)bGrouped;
    DWORD dwStates = 0;
    if (bHorizontal)
        dwStates |= __EXT_TAB_BUTTON_HORIZONTAL;
    if (bEnabled)
        dwStates |= __EXT_TAB_BUTTON_ENABLED;
    if (bHover)
        dwStates |= __EXT_TAB_BUTTON_HOVER;
    if (bPushed)
        dwStates |= __EXT_TAB_BUTTON_PUSHED;
    BridgePaintManager()->PaintTabButtonFrame(dc, rc, nHitTest, dwStates, this, 0);
}

// Item rectangles are stored along the strip without scrolling, and this moves them into client
// coordinates. With an item left of 200, an area left of 10 and a scroll position of 50, the
// result is 160.
CRect CExtTabWnd::GetItemClientRect(int nIndex) const
{
    const TAB_ITEM_INFO* pItem = GetItemAt(nIndex);
    if (pItem == nullptr || !pItem->IsVisible())
        return CRect(0, 0, 0, 0);
    CRect rc = pItem->m_rcItem;
    if (IsTabOrientationHorizontal())
        rc.OffsetRect(m_rcTabItemsArea.left - m_nScrollPos, 0);
    else
        rc.OffsetRect(0, m_rcTabItemsArea.top - m_nScrollPos);
    return rc;
}

CRect CExtTabWnd::GetButtonRect(int nHitTest) const
{
    switch (nHitTest) {
    case __ETWH_BUTTON_LEFTUP: return m_rcBtnScrollPrev;
    case __ETWH_BUTTON_RIGHTDOWN: return m_rcBtnScrollNext;
    case __ETWH_BUTTON_HELP: return m_rcBtnHelp;
    case __ETWH_BUTTON_CLOSE: return m_rcBtnClose;
    case __ETWH_BUTTON_TAB_LIST: return m_rcBtnTabList;
    case __ETWH_BUTTON_SCROLL_HOME: return m_rcBtnScrollHome;
    case __ETWH_BUTTON_SCROLL_END: return m_rcBtnScrollEnd;
    default: return CRect(0, 0, 0, 0);
    }
}

// The pressed marks are spread over two bytes, three in m_nState and four in m_nPressed. This
// switch, SetPressedBit and ClearPressedBits must agree on which mark lives where.
bool CExtTabWnd::GetPressedBit(int nHitTest) const
{
    switch (nHitTest) {
    case __ETWH_BUTTON_LEFTUP: return (m_nState & stPressedPrev) != 0;
    case __ETWH_BUTTON_RIGHTDOWN: return (m_nState & stPressedNext) != 0;
    case __ETWH_BUTTON_SCROLL_HOME: return (m_nState & stPressedHome) != 0;
    case __ETWH_BUTTON_SCROLL_END: return (m_nPressed & prEnd) != 0;
    case __ETWH_BUTTON_HELP: return (m_nPressed & prHelp) != 0;
    case __ETWH_BUTTON_CLOSE: return (m_nPressed & prClose) != 0;
    case __ETWH_BUTTON_TAB_LIST: return (m_nPressed & prTabList) != 0;
    default: return false;
    }
}

bool CExtTabWnd::IsButtonPressed(int nHitTest) const
{
    return GetPressedBit(nHitTest);
}

void CExtTabWnd::SetPressedBit(int nHitTest, bool bSet)
{
    // Starts with the byte most buttons use; the first three cases switch to m_nState. An unknown
    // code returns without touching either byte.
    BYTE* pByte = &m_nPressed;
    BYTE nBit = 0;
    switch (nHitTest) {
    case __ETWH_BUTTON_LEFTUP: pByte = &m_nState; nBit = stPressedPrev; break;
    case __ETWH_BUTTON_RIGHTDOWN: pByte = &m_nState; nBit = stPressedNext; break;
    case __ETWH_BUTTON_SCROLL_HOME: pByte = &m_nState; nBit = stPressedHome; break;
    case __ETWH_BUTTON_SCROLL_END: nBit = prEnd; break;
    case __ETWH_BUTTON_HELP: nBit = prHelp; break;
    case __ETWH_BUTTON_CLOSE: nBit = prClose; break;
    case __ETWH_BUTTON_TAB_LIST: nBit = prTabList; break;
    default: return;
    }
    *pByte = BYTE(bSet ? (*pByte | nBit) : (*pByte & ~nBit));
}

void CExtTabWnd::ClearPressedBits()
{
    // m_nState also carries unrelated flags such as the stale layout mark, so just the three
    // pressed bits are masked out, while m_nPressed can be zeroed whole.
    m_nState = BYTE(m_nState & ~(stPressedPrev | stPressedNext | stPressedHome));
    m_nPressed = 0;
}

bool CExtTabWnd::AnyPressedBit() const
{
    return (m_nState & (stPressedPrev | stPressedNext | stPressedHome)) != 0 || m_nPressed != 0;
}

// ---- messages -----------------------------------------------------------------------------

LRESULT CExtTabWnd::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Registered messages have numbers fixed at run time, so they cannot be cases of the switch.
    // The test against 0 matters because a failed registration would otherwise match message 0.
    if (nMsg == g_nMsgPaintItemContent && g_nMsgPaintItemContent != 0) {
        // The record: a DC and a rectangle.
        struct PAINT_ITEM_CONTENT_DATA {
            // The layout of this record is a contract with the sender, which passes its address in
            // wParam; order and types must match on both sides.
            CDC* m_pDC;
            RECT m_rcItem;
        };
        const auto* p = reinterpret_cast<const PAINT_ITEM_CONTENT_DATA*>(wParam);
        if (p == nullptr || p->m_pDC == nullptr)
            return 0;
        return PaintSelectedItemContent(*p->m_pDC, CRect(p->m_rcItem)) ? 1 : 0;
    }
    switch (nMsg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hDC = ::BeginPaint(m_hWnd, &ps);
        CRect rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        // An empty client area is not painted, but BeginPaint and EndPaint still run, so the
        // update region is validated and WM_PAINT does not keep coming.
        if (hDC != nullptr && !rcClient.IsRectEmpty())
            DoPaint(*CDC::FromHandle(hDC), rcClient);
        ::EndPaint(m_hWnd, &ps);
        return 0;
    }
    case WM_PRINT:
    case WM_PRINTCLIENT: {
        CRect rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        // The DC comes from the sender, so the same drawing runs without BeginPaint and EndPaint.
        if (wParam != 0 && !rcClient.IsRectEmpty())
            DoPaint(*CDC::FromHandle(reinterpret_cast<HDC>(wParam)), rcClient);
        return 1;
    }
    // Reports the background as erased, since DoPaint covers the client area itself and a separate
    // erase would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: {
        // The base class handles the message first, and the new layout then starts from the
        // settled size. A hidden window is skipped and gets its update from WM_SHOWWINDOW.
        const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
        if (::IsWindowVisible(m_hWnd)) {
            HideTips();
            UpdateTabWnd(true);
        }
        return lResult;
    }
    case WM_SHOWWINDOW: {
        const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
        if (wParam != 0)
            UpdateTabWnd(true);
        return lResult;
    }
    case WM_SETFONT:
        // The handle is only stored, not copied, so whoever sent it must keep the font alive while
        // the window uses it.
        m_hFont = reinterpret_cast<HFONT>(wParam);
        UpdateTabWnd(true);
        if (LOWORD(lParam) != 0)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(m_hFont);
    case WM_SETTINGCHANGE:
    case WM_SYSCOLORCHANGE: {
        const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return lResult;
    }
    case WM_SIZEPARENT:
        OnSizeParent(reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam));
        return 0;
    // Double clicks and context menu requests end here and do not reach the base class.
    case WM_CONTEXTMENU:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        const bool bPressed = nMsg == WM_LBUTTONDOWN || nMsg == WM_RBUTTONDOWN || nMsg == WM_MBUTTONDOWN;
        const int nButton = (nMsg == WM_LBUTTONDOWN || nMsg == WM_LBUTTONUP) ? 1
            : (nMsg == WM_RBUTTONDOWN || nMsg == WM_RBUTTONUP)                ? 2
                                                                               : 16;
        // The coordinates are signed, because a captured mouse can be left of or above the window.
        // A low word of 0xFFF6 has to be read as -10 and not as 65526.
        const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (OnMouseClick(pt, bPressed, nButton, static_cast<UINT>(wParam)))
            return 0;
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
    case WM_MOUSEMOVE:
        OnMouseMove(static_cast<UINT>(wParam),
                    CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
        return 0;
    case WM_TIMER:
        // Timers 1 and 2 belong to the strip; other timers go on to the base class.
        if (wParam == 1 || wParam == 2) {
            OnTabTimer(wParam);
            return 0;
        }
        break;
    case WM_CANCELMODE: {
        const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
        // Drops a scroll still under way and stops its timer, unless the strip scrolls by page.
        if ((GetTabWndStyle() & __ETWS_SCROLL_BY_PAGE) == 0 && m_nScrollPendingDistance != 0) {
            m_nScrollPendingDistance = 0;
            ::KillTimer(m_hWnd, 1);
        }
        PushedTrackingStop(true);
        HoverTrackingStop(true);
        return lResult;
    }
    case WM_CAPTURECHANGED: {
        const LRESULT lResult = CWnd::WindowProc(nMsg, wParam, lParam);
        const HWND hNew = reinterpret_cast<HWND>(lParam);
        // When another window takes the capture, tracking stops at once. When the capture is just
        // released during hover tracking, the window sends itself WM_CANCELMODE, which also ends a
        // pending scroll.
        if (hNew != nullptr && hNew != m_hWnd) {
            PushedTrackingStop(false);
            HoverTrackingStop(false);
        } else if ((m_nState & stHoverTracking) != 0) {
            ::SendMessageA(m_hWnd, WM_CANCELMODE, 0, 0);
        }
        return lResult;
    }
    case WM_SETCURSOR:
        if (g_hCursor != nullptr) {
            ::SetCursor(g_hCursor);
            return TRUE;
        }
        break;
    case WM_MOUSEACTIVATE: {
        HWND hTop = ::GetAncestor(m_hWnd, GA_ROOT);
        HWND hLastPopup = hTop != nullptr ? ::GetLastActivePopup(hTop) : nullptr;
        // If the last active popup of the top-level window is not in the foreground, focus is
        // given to the parent. The strip itself is not activated by the click, as the return value
        // says.
        if (::GetForegroundWindow() != hLastPopup) {
            if (HWND hParent = ::GetParent(m_hWnd))
                ::SetFocus(hParent);
        }
        return MA_NOACTIVATE;
    }
    case WM_SETFOCUS:
        // The strip does not keep the keyboard focus and hands it straight to its parent.
        if (HWND hParent = ::GetParent(m_hWnd))
            ::SetFocus(hParent);
        return 0;
    case WM_NOTIFY: {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        // Raises the strip's own tip to the top as it appears, without activating it. The message
        // then continues to the base class.
        if (pHdr != nullptr && pHdr->hwndFrom == m_wndToolTip.GetSafeHwnd() && pHdr->code == TTN_SHOW)
            ::SetWindowPos(pHdr->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        break;
    }
    default:
        break;
    }
    return CWnd::WindowProc(nMsg, wParam, lParam);
}

// The tooltip control sees the messages through RelayEvent before they are dispatched. This is
// left out while a menu tip window is in use, so two kinds of tip do not compete.
BOOL CExtTabWnd::PreTranslateMessage(MSG* pMsg)
{
    if (AreTooltipsEnabled() && GetMenuTipWnd() == nullptr && m_wndToolTip.GetSafeHwnd() != nullptr)
        m_wndToolTip.RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}
