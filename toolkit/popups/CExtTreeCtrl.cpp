/*
 * Extends the native tree control with a record per item that holds what the native item cannot:
 * selected and disabled flags, box state, colours and combo entries. Records are found by item
 * handle and made on first demand, so an item without one counts as unselected and enabled. The
 * selection is kept in these records and in a set beside them, apart from the native caret, which
 * serves as the focus. Records have to be removed together with their items, since a handle with a
 * record is taken as existing.
 */
#include "CExtTreeCtrl.h"

#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtStartup.h"

#include <framework/exceptions.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CExtTreeCtrl, CTreeCtrl)

UINT CExtTreeCtrl::g_nMsgTreeItemDelayedFocus = 0;
// These two handles are shared by all controls of the class; ForgetItemState clears them when
// their item goes away.
HTREEITEM CExtTreeCtrl::g_hItemPressed = nullptr;
HTREEITEM CExtTreeCtrl::g_hItemEditCandidate = nullptr;

static CExtRegisteredMessage s_msgTreeCtrlDelayedFocus FW_REGISTRATION_ATTR(CExtTreeCtrl::g_nMsgTreeItemDelayedFocus, "CExtTreeCtrl::g_nMsgTreeItemDelayedFocus");

namespace {

bool TreeCtrlItemIsRoot(HTREEITEM hItem)
{
    return hItem == nullptr || hItem == TVI_ROOT;
}

} // namespace

// ---- item records --------------------------------------------------------------------

CExtTreeCtrl::TREEITEMINFO_t::TREEITEMINFO_t()
    : m_clrText(COLORREF(-1)), m_clrBackground(COLORREF(-1)), m_clrTextSelected(COLORREF(-1)),
      m_clrBackgroundSelected(COLORREF(-1)), m_clrTextDisabled(COLORREF(-1)), m_clrBackgroundDisabled(COLORREF(-1)),
      m_clrTextHover(COLORREF(-1)), m_nFlags(0), m_eBoxKind(BoxNone), m_eValueKind(ValueText),
      m_nBoxState(BoxUnchecked), m_nIconIndex(-1), m_nIconIndexExpanded(-1), m_nProgressMin(0),
      m_nProgressMax(100), m_nProgressPos(0), m_lParam(0), m_nValueWidth(0), m_nDropDownHeight(200),
      m_dwValueEditorStyles(0), m_dwLabelEditorStyles(0)
{
}

CExtTreeCtrl::TREEITEMINFO_t::~TREEITEMINFO_t()
{
    // The record owns its combo entries; a count of -1 removes them all.
    ComboItemRemove(0, -1);
}

CExtTreeCtrl::COMBOBOXITEMDATA_t* CExtTreeCtrl::TREEITEMINFO_t::ComboItemGetAt(int nIndex) const
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrComboItems.size()))
        return nullptr;
    return m_arrComboItems[static_cast<size_t>(nIndex)];
}

// Deletes the entries and closes the gap, returning how many went. A negative or too large count
// means up to the end: with 5 entries, index 3 and count 10 remove 2. An index out of range or a
// count of 0 removes nothing.
int CExtTreeCtrl::TREEITEMINFO_t::ComboItemRemove(int nIndex, int nCount)
{
    const int nSize = static_cast<int>(m_arrComboItems.size());
    if (nIndex < 0 || nIndex >= nSize || nCount == 0)
        return 0;
    if (nCount < 0 || nIndex + nCount > nSize)
        nCount = nSize - nIndex;
    for (int i = nIndex; i < nIndex + nCount; ++i)
        delete m_arrComboItems[static_cast<size_t>(i)];
    m_arrComboItems.erase(m_arrComboItems.begin() + nIndex, m_arrComboItems.begin() + nIndex + nCount);
    return nCount;
}

CExtTreeCtrl::CExtTreeCtrl()
{
    // The map grows with the tree: a look-up costs the same with 100 or 100,000 items.
    m_mapItems.reserve(64);
    // The system's hand cursor is tried first; the module's own cursor resource stands in when it
    // is not available.
    if (g_PaintManagerHolder.IsWin2000OrLater())
        m_hCursorHand = ::LoadCursor(nullptr, IDC_HAND);
    if (m_hCursorHand == nullptr)
        m_hCursorHand = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(30264));
}

CExtTreeCtrl::~CExtTreeCtrl()
{
    TreeItemInfoRemoveAll();
    for (CExtCmdIcon* pIcon : m_arrIcons)
        delete pIcon;
    m_arrIcons.clear();
    DeleteFonts();
}

// Looks the record up and, for an item the native tree knows but the map does not, creates an
// empty one. A call can therefore allocate, and const methods search the map directly. A null
// handle throws; TVI_ROOT without a record and an unknown handle give null.
CExtTreeCtrl::TREEITEMINFO_t* CExtTreeCtrl::TreeItemInfoFind(HTREEITEM hItem)
{
    if (hItem == nullptr)
        AfxThrowInvalidArgException();
    auto it = m_mapItems.find(hItem);
    if (it != m_mapItems.end())
        return it->second;
    if (hItem == TVI_ROOT || m_hWnd == nullptr)
        return nullptr;
    TVITEMA tvi = {};
    tvi.mask = TVIF_HANDLE | TVIF_PARAM;
    tvi.hItem = hItem;
    // The native tree is asked before a record is made, so that a handle it rejects leaves nothing
    // behind in the map.
    if (!::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi)))
        return nullptr;
    TREEITEMINFO_t* pInfo = new TREEITEMINFO_t;
    m_mapItems[hItem] = pInfo;
    return pInfo;
}

// The throwing form of TreeItemInfoFind, for callers that need a record. The reference is good
// until the item's record is removed.
CExtTreeCtrl::TREEITEMINFO_t& CExtTreeCtrl::TreeItemInfoGet(HTREEITEM hItem)
{
    TREEITEMINFO_t* pInfo = TreeItemInfoFind(hItem);
    if (pInfo == nullptr)
        AfxThrowInvalidArgException();
    return *pInfo;
}

bool CExtTreeCtrl::ItemExists(HTREEITEM hItem) const
{
    if (TreeCtrlItemIsRoot(hItem))
        return false;
    // A record is proof enough and spares the message to the window. This holds only while records
    // are removed along with their items.
    if (m_mapItems.find(hItem) != m_mapItems.end())
        return true;
    if (m_hWnd == nullptr)
        return false;
    TVITEMA tvi = {};
    tvi.mask = TVIF_HANDLE | TVIF_PARAM;
    tvi.hItem = hItem;
    return ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tvi)) != 0;
}

bool CExtTreeCtrl::IsItemSelected(HTREEITEM hItem) const
{
    if (TreeCtrlItemIsRoot(hItem))
        return false;
    // Searches without creating a record; an item without one has never been selected.
    auto it = m_mapItems.find(hItem);
    return it != m_mapItems.end() && it->second->Has(TREEITEMINFO_t::FlagSelected);
}

bool CExtTreeCtrl::IsItemEnabled(HTREEITEM hItem) const
{
    if (TreeCtrlItemIsRoot(hItem))
        return false;
    auto it = m_mapItems.find(hItem);
    // Only the item's own flag counts here; OnQueryItemEnabled also takes the ancestors into
    // account.
    return it == m_mapItems.end() || !it->second->Has(TREEITEMINFO_t::FlagDisabled);
}

UINT CExtTreeCtrl::GetItemExpandState(HTREEITEM hItem) const
{
    if (TreeCtrlItemIsRoot(hItem) || m_hWnd == nullptr)
        return 0;
    const UINT nState = static_cast<UINT>(::SendMessageA(m_hWnd, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(hItem), TVIS_EXPANDED));
    return (nState & TVIS_EXPANDED) != 0 ? 1u : 0u;
}

// Forgets an item that goes away wherever the control remembers it, so that a handle the
// native tree hands out again for a new item is not taken for the old one.
HTREEITEM CExtTreeCtrl::ForgetItemState(HTREEITEM hItem)
{
    if (m_hItemAnchor == hItem)
        m_hItemAnchor = nullptr;
    if (m_hItemInsertMark == hItem)
        m_hItemInsertMark = nullptr;
    if (m_hItemDropHilite == hItem)
        m_hItemDropHilite = nullptr;
    if (g_hItemPressed == hItem)
        g_hItemPressed = nullptr;
    if (g_hItemEditCandidate == hItem)
        g_hItemEditCandidate = nullptr;
    if (m_hItemHot == hItem && hItem != nullptr) {
        // The hot item is cleared before the capture is released, because ReleaseCapture sends
        // WM_CAPTURECHANGED at once and its handling should not meet the old handle.
        m_hItemHot = nullptr;
        m_nHotHitFlags = 0;
        if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        m_wndContentExpand.Deactivate();
    }
    return hItem;
}

// Removes the records of an item and of what lies below it, using a stack of its own so that a
// deep tree does not use up the call stack. The children are read from the native tree, so this
// has to run while the native items still exist. Without a window only the item's own record can
// be removed.
void CExtTreeCtrl::TreeItemInfoRemoveBranch(HTREEITEM hItem)
{
    if (TreeCtrlItemIsRoot(hItem)) {
        TreeItemInfoRemoveAll();
        return;
    }
    if (m_hWnd == nullptr) {
        TreeItemInfoRemove(hItem);
        return;
    }
    std::vector<HTREEITEM> stack{hItem};
    while (!stack.empty()) {
        HTREEITEM h = stack.back();
        stack.pop_back();
        // The children are collected before their parent's record goes, so OnTreeItemInfoRemove
        // sees a parent before its descendants.
        for (HTREEITEM hChild = GetChildItem(h); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
            stack.push_back(hChild);
        TreeItemInfoRemove(h);
    }
}

void CExtTreeCtrl::TreeItemInfoRemoveAll()
{
    // TreeItemInfoRemove erases from the map, which would invalidate an iterator walking it, so
    // the handles are copied first.
    std::vector<HTREEITEM> items;
    items.reserve(m_mapItems.size());
    for (const auto& entry : m_mapItems)
        items.push_back(entry.first);
    for (HTREEITEM h : items)
        TreeItemInfoRemove(h);
    m_mapItems.clear();
    m_setSelected.clear();
    m_hItemAnchor = m_hItemInsertMark = nullptr;
    // The hot item may have no record and so be missed by the loop; this also ends its capture and
    // its expansion window.
    ForgetItemState(m_hItemHot);
}

void CExtTreeCtrl::TreeItemInfoRemove(HTREEITEM hItem)
{
    auto it = m_mapItems.find(hItem);
    if (it != m_mapItems.end()) {
        TREEITEMINFO_t* pInfo = it->second;
        // The hook runs while the record is still in the map and its data can be read. The erasing
        // afterwards goes by handle and not by the iterator, which the hook may have invalidated
        // by adding records.
        OnTreeItemInfoRemove(hItem, *pInfo);
        m_mapItems.erase(hItem);
        m_setSelected.erase(hItem);
        delete pInfo;
    }
    // Done even without a record, since an item can be remembered as hot or pressed without having
    // one.
    ForgetItemState(hItem);
}

void CExtTreeCtrl::OnTreeItemInfoRemove(HTREEITEM, TREEITEMINFO_t&) {}

void CExtTreeCtrl::OnTreeItemContextMenu(HTREEITEM, int, int, UINT) {}

// ---- navigation ----------------------------------------------------------------------

HTREEITEM CExtTreeCtrl::NextVisibleItem(HTREEITEM hItem, bool bOnlyExpanded, bool bIncludeDisabled) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    // Null and TVI_ROOT stand for the first root item, so the result is the item after it and not
    // the first root item itself.
    if (TreeCtrlItemIsRoot(hItem))
        hItem = GetRootItem();
    // Depth-first order: first child, else next sibling, else the next sibling of the nearest
    // ancestor that has one. With A (children A1, A2) and B, A2 leads to B. With bOnlyExpanded a
    // collapsed A leads straight to B. Visible means not hidden by a collapsed parent; the scroll
    // position plays no part.
    while (hItem != nullptr) {
        HTREEITEM hNext = nullptr;
        HTREEITEM hChild = GetChildItem(hItem);
        if (hChild != nullptr && (!bOnlyExpanded || GetItemExpandState(hItem) != 0))
            hNext = hChild;
        for (HTREEITEM h = hItem; hNext == nullptr && h != nullptr; h = GetParentItem(h))
            hNext = GetNextSiblingItem(h);
        if (hNext == nullptr || bIncludeDisabled || OnQueryItemEnabled(hNext))
            return hNext;
        // A disabled item is stepped over but the walk goes on from it, so its children are still
        // considered.
        hItem = hNext;
    }
    return nullptr;
}

// The reverse of NextVisibleItem: the item before is the deepest last descendant of the previous
// sibling, or the parent if there is no previous sibling. With A (children A1, A2) and B, B leads
// to A2, or to A when A is collapsed and bOnlyExpanded is set.
HTREEITEM CExtTreeCtrl::PrevVisibleItem(HTREEITEM hItem, bool bOnlyExpanded, bool bIncludeDisabled) const
{
    if (m_hWnd == nullptr)
        return nullptr;
    if (TreeCtrlItemIsRoot(hItem))
        hItem = GetRootItem();
    while (hItem != nullptr) {
        HTREEITEM hPrev = GetPrevSiblingItem(hItem);
        if (hPrev != nullptr) {
            for (;;) {
                if (bOnlyExpanded && GetItemExpandState(hPrev) == 0)
                    break;
                HTREEITEM hChild = GetChildItem(hPrev);
                if (hChild == nullptr)
                    break;
                // The native tree offers no direct way to the last child, so the siblings are
                // walked to their end.
                for (HTREEITEM hNext = hChild; hNext != nullptr; hNext = GetNextSiblingItem(hNext))
                    hChild = hNext;
                hPrev = hChild;
            }
        } else {
            hPrev = GetParentItem(hItem);
        }
        if (hPrev == nullptr || bIncludeDisabled || OnQueryItemEnabled(hPrev))
            return hPrev;
        hItem = hPrev;
    }
    return nullptr;
}

// Moves down for a positive count and up for a negative one, stopping early at either end of the
// tree. It returns the item reached, and pStepsMade tells how far it got: -3 with two items above
// returns the topmost item and 2 steps.
HTREEITEM CExtTreeCtrl::StepVisibleItems(HTREEITEM hItem, int nCount, int* pStepsMade, bool bOnlyExpanded,
                                         bool bIncludeDisabled) const
{
    if (TreeCtrlItemIsRoot(hItem))
        hItem = m_hWnd != nullptr ? GetRootItem() : nullptr;
    int nSteps = 0;
    const int nTotal = nCount < 0 ? -nCount : nCount;
    while (hItem != nullptr && nSteps < nTotal) {
        HTREEITEM hNext = nCount < 0 ? PrevVisibleItem(hItem, bOnlyExpanded, bIncludeDisabled)
                                     : NextVisibleItem(hItem, bOnlyExpanded, bIncludeDisabled);
        if (hNext == nullptr)
            break;
        hItem = hNext;
        ++nSteps;
    }
    if (pStepsMade != nullptr)
        *pStepsMade = nSteps;
    return hItem;
}

// True when hB comes before hA in tree order: the walk goes back from hA until it meets hB. An
// item does not come before itself. The cost grows with the distance, and a negative answer walks
// to the top of the tree.
bool CExtTreeCtrl::IsItemBefore(HTREEITEM hA, HTREEITEM hB, bool bOnlyExpanded) const
{
    if (m_hWnd == nullptr || hA == nullptr || hB == nullptr)
        return false;
    for (HTREEITEM h = PrevVisibleItem(hA, bOnlyExpanded, true); h != nullptr; h = PrevVisibleItem(h, bOnlyExpanded, true))
        if (h == hB)
            return true;
    return false;
}

bool CExtTreeCtrl::IsAncestorItem(HTREEITEM hAncestor, HTREEITEM hItem, int nMaxDepth) const
{
    if (m_hWnd == nullptr || hAncestor == nullptr || hItem == nullptr)
        return false;
    // The item itself counts at depth 0, so a limit of 0 accepts only the item, 1 also its parent,
    // and a negative limit goes up to the root.
    for (int nDepth = 0; hItem != nullptr; hItem = GetParentItem(hItem), ++nDepth) {
        if (nMaxDepth >= 0 && nDepth > nMaxDepth)
            return false;
        if (hItem == hAncestor)
            return true;
    }
    return false;
}

// The two relations define the search path: TVGN_CHILD followed by TVGN_NEXT, for example, looks
// through the direct children of hStart. The text has to match exactly, including case.
HTREEITEM CExtTreeCtrl::FindItemByText(HTREEITEM hStart, LPCTSTR strText, UINT nFirstRelation, UINT nNextRelation) const
{
    if (m_hWnd == nullptr || strText == nullptr)
        return nullptr;
    if (hStart == TVI_ROOT)
        hStart = nullptr;
    for (HTREEITEM h = GetNextItem(hStart, nFirstRelation); h != nullptr; h = GetNextItem(h, nNextRelation))
        if (std::strcmp(GetItemText(h), strText) == 0)
            return h;
    return nullptr;
}

void CExtTreeCtrl::GetFocusedItemPath(CList<HTREEITEM, HTREEITEM>& list) const
{
    list.RemoveAll();
    // Adding at the head puts the root item first and the focused item last, the order
    // LastExistingItemOfList relies on.
    for (HTREEITEM h = GetFocusedItem(); h != nullptr; h = GetParentItem(h))
        list.AddHead(h);
}

HTREEITEM CExtTreeCtrl::LastExistingItemOfList(const CList<HTREEITEM, HTREEITEM>& list) const
{
    HTREEITEM hLast = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        HTREEITEM h = list.GetNext(pos);
        // Stops at the first missing item: given a path from the root down, the result is the
        // deepest item whose whole path still exists, or null if the first is gone.
        if (!ItemExists(h))
            break;
        hLast = h;
    }
    return hLast;
}

HTREEITEM CExtTreeCtrl::GetFocusedItem() const
{
    if (m_hWnd == nullptr)
        return nullptr;
    // The native tree's single selected item is the caret and serves as the focus; the selected
    // items are those with FlagSelected.
    HTREEITEM h = GetSelectedItem();
    return h != nullptr && ItemExists(h) ? h : nullptr;
}

// Fills the list with the selected items below hParent, not hParent itself; null or TVI_ROOT means
// the whole tree. Without bRecurse only the direct children are looked at, and without
// bDescendIntoSelected a selected item hides the selected ones beneath it. With bAddToTail false
// the list comes out in reverse tree order.
void CExtTreeCtrl::GetSelectedItemsList(CList<HTREEITEM, HTREEITEM>& list, HTREEITEM hParent, bool bRecurse,
                                        bool bDescendIntoSelected, bool bAddToTail) const
{
    list.RemoveAll();
    if (m_hWnd == nullptr)
        return;
    if (hParent == TVI_ROOT)
        hParent = nullptr;
    // Depth first in tree order, without recursion.
    std::vector<HTREEITEM> stack;
    auto pushChildren = [&](HTREEITEM h) {
        std::vector<HTREEITEM> children;
        for (HTREEITEM c = h == nullptr ? GetRootItem() : GetChildItem(h); c != nullptr; c = GetNextSiblingItem(c))
            children.push_back(c);
        // Pushed in reverse so that the first child is on top of the stack and is taken first.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    };
    pushChildren(hParent);
    while (!stack.empty()) {
        HTREEITEM h = stack.back();
        stack.pop_back();
        const bool bSelected = IsItemSelected(h);
        if (bSelected) {
            if (bAddToTail)
                list.AddTail(h);
            else
                list.AddHead(h);
        }
        if (bRecurse && (!bSelected || bDescendIntoSelected))
            pushChildren(h);
    }
}

// ---- selection, focus, boxes ---------------------------------------------------------

bool CExtTreeCtrl::NativeItemRect(HTREEITEM hItem, RECT& rc, bool bTextOnly) const
{
    if (m_hWnd == nullptr || hItem == nullptr || hItem == TVI_ROOT)
        return false;
    std::memset(&rc, 0, sizeof(rc));
    // TVM_GETITEMRECT expects the item handle in the first bytes of the rectangle it fills. In a
    // 64-bit build the handle covers both left and top, hence the copy by size. The message fails
    // for an item inside a collapsed branch.
    std::memcpy(&rc, &hItem, sizeof(hItem));
    return ::SendMessageA(m_hWnd, TVM_GETITEMRECT, bTextOnly ? TRUE : FALSE, reinterpret_cast<LPARAM>(&rc)) != 0;
}

bool CExtTreeCtrl::ItemRowVisible(HTREEITEM hItem, RECT* pRow)
{
    RECT rc = {};
    if (!NativeItemRect(hItem, rc, false))
        return false;
    RECT rcClient;
    ClientRect(rcClient);
    // Only the vertical position is tested. A row that merely touches the client edge, such as one
    // with its bottom at 0, counts as not visible, and pRow is then left unchanged.
    if (rc.bottom <= rcClient.top || rc.top >= rcClient.bottom)
        return false;
    if (pRow != nullptr) {
        pRow->left = rcClient.left;
        pRow->right = rcClient.right;
        pRow->top = rc.top;
        pRow->bottom = rc.bottom;
    }
    return true;
}

void CExtTreeCtrl::InvalidateItemRow(HTREEITEM hItem)
{
    if (m_hWnd == nullptr || hItem == nullptr || !::IsWindowVisible(m_hWnd))
        return;
    RECT rcRow;
    if (ItemRowVisible(hItem, &rcRow))
        ::InvalidateRect(m_hWnd, &rcRow, FALSE);
}

// The selected items are also kept in a set, so that clearing the others costs as many
// steps as there are selected items, not as there are items.
void CExtTreeCtrl::SelectionBitSet(HTREEITEM hItem, TREEITEMINFO_t& info, bool bSelected)
{
    // The flag and the set have to change together: SelectionClearOthers finds its items through
    // the set, IsItemSelected through the flag.
    info.Set(TREEITEMINFO_t::FlagSelected, bSelected);
    if (bSelected)
        m_setSelected.insert(hItem);
    else
        m_setSelected.erase(hItem);
}

void CExtTreeCtrl::SelectionClearOthers(HTREEITEM hKeep, std::vector<HTREEITEM>* pChanged)
{
    // Works on a copy because the loop erases from the set. Nothing is repainted here; the caller
    // gets the changed items in pChanged and does that.
    std::vector<HTREEITEM> selected(m_setSelected.begin(), m_setSelected.end());
    for (HTREEITEM h : selected) {
        if (h == hKeep)
            continue;
        m_setSelected.erase(h);
        auto it = m_mapItems.find(h);
        if (it != m_mapItems.end() && it->second->Has(TREEITEMINFO_t::FlagSelected)) {
            it->second->Set(TREEITEMINFO_t::FlagSelected, false);
            if (pChanged != nullptr)
                pChanged->push_back(h);
        }
    }
}

void CExtTreeCtrl::SetItemSelected(HTREEITEM hItem, bool bSelect, bool bToggle)
{
    if (TreeCtrlItemIsRoot(hItem))
        return;
    TREEITEMINFO_t* pInfo = TreeItemInfoFind(hItem);
    if (pInfo == nullptr)
        return;
    std::vector<HTREEITEM> changed;
    const bool bWas = pInfo->Has(TREEITEMINFO_t::FlagSelected);
    // bToggle matters only together with bSelect: a selected item is then unselected and an
    // unselected one selected. With bSelect false the item is unselected either way.
    const bool bNow = (bSelect && bToggle && bWas) ? false : bSelect;
    if (bNow != bWas) {
        SelectionBitSet(hItem, *pInfo, bNow);
        changed.push_back(hItem);
    }
    // In single selection mode the others are cleared even when this item was selected before, so
    // at most one remains.
    if (bNow && (m_dwBehaviour & TreeMultipleSelection) == 0)
        SelectionClearOthers(hItem, &changed);
    if (!changed.empty() && m_hWnd != nullptr && ::IsWindowVisible(m_hWnd)) {
        for (HTREEITEM h : changed)
            InvalidateItemRow(h);
        ::UpdateWindow(m_hWnd);
    }
}

void CExtTreeCtrl::SelectRange(HTREEITEM hFrom, HTREEITEM hTo, bool bSelect, bool bOnlyExpanded,
                               bool bIncludeDisabled, bool bToggle)
{
    if (hFrom == nullptr || hTo == nullptr || m_hWnd == nullptr)
        return;
    if (hFrom == hTo) {
        SetItemSelected(hFrom, bSelect, bToggle);
        return;
    }
    // An end inside a collapsed branch stands for the collapsed ancestor that is shown, so
    // that the walk through shown items meets it.
    auto shownEnd = [&](HTREEITEM h) {
        if (!bOnlyExpanded)
            return h;
        // The loop runs to the root and overwrites its result, so the outermost collapsed ancestor
        // wins. If both A and its child A1 are collapsed, an end below A1 becomes A, since A1 is
        // hidden too.
        HTREEITEM hShown = h;
        for (HTREEITEM p = GetParentItem(h); p != nullptr; p = GetParentItem(p))
            if (GetItemExpandState(p) == 0)
                hShown = p;
        return hShown;
    };
    HTREEITEM hA = shownEnd(hFrom), hB = shownEnd(hTo);
    HTREEITEM hFirst = hA, hLast = hB;
    // Puts the ends in tree order, as the loop below walks only downwards: hA stays first if the
    // walk back from hB meets it.
    if (!IsItemBefore(hB, hA, bOnlyExpanded)) {
        hFirst = hB;
        hLast = hA;
    }
    for (HTREEITEM h = hFirst; h != nullptr; h = NextVisibleItem(h, bOnlyExpanded, true)) {
        if (bIncludeDisabled || OnQueryItemEnabled(h)) {
            // The anchor is selected outright, as toggling would switch it off when it is already
            // selected.
            if (h == m_hItemAnchor && bToggle && bSelect)
                SetItemSelected(h, true, false);
            else
                SetItemSelected(h, bSelect, bToggle);
        }
        if (h == hLast)
            break;
    }
}

// Moves the caret to the item, adjusts the selection as asked and returns the previous caret item.
// A null item changes nothing and just reads the caret.
HTREEITEM CExtTreeCtrl::FocusItem(HTREEITEM hItem, bool bSelect, bool bUnselectOthers, bool bAutoExpand)
{
    if (m_hWnd == nullptr)
        return nullptr;
    HTREEITEM hPrev = GetSelectedItem();
    if (hItem == nullptr)
        return hPrev;
    bool bChanged = false;
    if (bUnselectOthers) {
        std::vector<HTREEITEM> changed;
        SelectionClearOthers(hItem, &changed);
        bChanged = !changed.empty();
    }
    if (bSelect) {
        // The old state has to be read before SetItemSelected changes it, or the need to repaint
        // would be missed.
        bChanged = bChanged || !IsItemSelected(hItem);
        SetItemSelected(hItem, true, false);
    }
    const bool bCaretChanged = hPrev != hItem;
    if (bCaretChanged) {
        ::SendMessageA(m_hWnd, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem));
        // The native caret change notifies the parent before it returns, and a handler may have
        // altered the selection, so the item is selected once more.
        if (bSelect)
            SetItemSelected(hItem, true, false);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        OnTreeItemDelayedFocus(hItem, true, bAutoExpand);
    } else if (bChanged) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    // Expansion follows only a real move of the caret, on a tree with TVS_SINGLEEXPAND and for a
    // collapsed item, so focusing the same item again does not reopen it.
    if (bAutoExpand && bCaretChanged && (GetStyle() & TVS_SINGLEEXPAND) != 0 && GetItemExpandState(hItem) == 0)
        ExpandItem(hItem, TVE_EXPAND);
    return hPrev;
}

void CExtTreeCtrl::RadioGroupUncheck(HTREEITEM hItem, LPCTSTR strGroup)
{
    if (m_hWnd == nullptr || TreeCtrlItemIsRoot(hItem))
        return;
    const char* strName = strGroup != nullptr ? strGroup : "";
    // A radio group is an unbroken run of siblings with the same group name, so the walk goes both
    // ways from the item and stops at the first other name. In the order x, x, y, x the last one
    // is not part of the group of the first two.
    for (UINT nRelation : {UINT(TVGN_NEXT), UINT(TVGN_PREVIOUS)}) {
        for (HTREEITEM h = GetNextItem(hItem, nRelation); h != nullptr; h = GetNextItem(h, nRelation)) {
            TREEITEMINFO_t* pInfo = TreeItemInfoFind(h);
            if (pInfo == nullptr || std::strcmp(pInfo->m_strRadioGroup, strName) != 0)
                break;
            if (pInfo->m_nBoxState != BoxUnchecked) {
                pInfo->m_nBoxState = BoxUnchecked;
                InvalidateItemRow(h);
            }
        }
    }
}

void CExtTreeCtrl::RadioItemCheck(HTREEITEM hItem)
{
    if (TreeCtrlItemIsRoot(hItem))
        return;
    TREEITEMINFO_t* pInfo = TreeItemInfoFind(hItem);
    if (pInfo == nullptr || pInfo->m_eBoxKind != BoxRadio)
        return;
    // Checking a radio item that is already checked leaves it checked; it is cleared only through
    // another item of its group.
    pInfo->m_nBoxState = BoxChecked;
    InvalidateItemRow(hItem);
    RadioGroupUncheck(hItem, pInfo->m_strRadioGroup);
}

void CExtTreeCtrl::BoxStep(HTREEITEM hItem)
{
    if (TreeCtrlItemIsRoot(hItem))
        return;
    TREEITEMINFO_t* pInfo = TreeItemInfoFind(hItem);
    if (pInfo == nullptr)
        return;
    switch (pInfo->m_eBoxKind) {
    case BoxRadio:
        RadioItemCheck(hItem);
        // RadioItemCheck has already invalidated the rows it changed, so the common repaint below
        // is skipped.
        return;
    case BoxCheck:
        pInfo->m_nBoxState = pInfo->m_nBoxState == BoxUnchecked ? BoxChecked : BoxUnchecked;
        break;
    case BoxTriState:
        // Cycles through the three states: 0 to 1, 1 to 2, and 2 back to 0.
        pInfo->m_nBoxState = (pInfo->m_nBoxState + 1) % 3;
        break;
    default:
        return;
    }
    InvalidateItemRow(hItem);
}

bool CExtTreeCtrl::OnQueryItemEnabled(HTREEITEM hItem) const
{
    if (TreeCtrlItemIsRoot(hItem))
        return false;
    if (!IsItemEnabled(hItem))
        return false;
    // With TreeDisableByParent one disabled ancestor at any level disables the item, although its
    // own flag stays unset.
    if ((m_dwBehaviour & TreeDisableByParent) != 0 && m_hWnd != nullptr)
        for (HTREEITEM h = GetParentItem(hItem); h != nullptr; h = GetParentItem(h))
            if (!IsItemEnabled(h))
                return false;
    return true;
}

void CExtTreeCtrl::OnTreeItemDelayedFocus(HTREEITEM hItem, bool bStart, bool bWithExpansion)
{
    if (m_hWnd == nullptr)
        return;
    HWND hParent = ::GetParent(m_hWnd);
    if (bStart) {
        // Each start sets the timer anew, so it fires only after m_nDelayedFocusTime has passed
        // without another start. The parent is told at once in lParam: 1 for a start, 3 for a
        // start with expansion, 0 for the end.
        m_hItemDelayedFocus = hItem;
        ::KillTimer(m_hWnd, m_nDelayedFocusTimerID);
        ::SetTimer(m_hWnd, m_nDelayedFocusTimerID, m_nDelayedFocusTime, nullptr);
        if (hParent != nullptr)
            ::SendMessageA(hParent, g_nMsgTreeItemDelayedFocus, reinterpret_cast<WPARAM>(this), bWithExpansion ? 3 : 1);
    } else {
        ::KillTimer(m_hWnd, m_nDelayedFocusTimerID);
        m_hItemDelayedFocus = nullptr;
        if (hParent != nullptr)
            ::SendMessageA(hParent, g_nMsgTreeItemDelayedFocus, reinterpret_cast<WPARAM>(this), 0);
    }
}

// Builds a tree view notification as the native control would and sends it to the parent, whose
// answer is returned; without a parent the answer is 0. The text lies in a local buffer, so a
// receiver must copy it to keep it. With a null item itemNew stays zero.
LRESULT CExtTreeCtrl::SendItemNotify(UINT nCode, HTREEITEM hItem, UINT nMask, CPoint ptClient, UINT nAction)
{
    HWND hParent = m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
    if (hParent == nullptr)
        return 0;
    NMTREEVIEWA nm = {};
    char szText[512] = {};
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(m_hWnd));
    nm.hdr.code = nCode;
    nm.action = nAction;
    if (hItem != nullptr) {
        nm.itemNew.mask = nMask | TVIF_TEXT;
        nm.itemNew.hItem = hItem;
        nm.itemNew.stateMask = 0xFFFFFFFF;
        nm.itemNew.pszText = szText;
        nm.itemNew.cchTextMax = sizeof(szText);
        ::SendMessageA(m_hWnd, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&nm.itemNew));
    }
    nm.ptDrag = ptClient;
    return ::SendMessageA(hParent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

bool CExtTreeCtrl::ExpandItem(HTREEITEM hItem, UINT nAction)
{
    if (m_hWnd == nullptr)
        return false;
    if (TreeCtrlItemIsRoot(hItem))
        hItem = GetRootItem();
    if (hItem == nullptr)
        return false;
    POINT ptCursor = {};
    ::GetCursorPos(&ptCursor);
    const UINT nMask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // TVM_EXPAND does not send the expanding and expanded notifications itself, so they are sent
    // here around it. A non-zero answer from the parent stops the native expansion, and the call
    // still returns true; true alone does not prove that the item changed.
    if (SendItemNotify(TVN_ITEMEXPANDINGA, hItem, nMask, ptCursor, nAction) != 0)
        return true;
    if (!::SendMessageA(m_hWnd, TVM_EXPAND, nAction, reinterpret_cast<LPARAM>(hItem)))
        return false;
    SendItemNotify(TVN_ITEMEXPANDEDA, hItem, nMask, ptCursor, nAction);
    return true;
}

int CExtTreeCtrl::OnQueryBoxWidth() const
{
    const int nIndent = m_hWnd != nullptr ? static_cast<int>(::SendMessageA(m_hWnd, TVM_GETINDENT, 0, 0)) : 0;
    // At least 16 pixels: an indent of 19 gives 19, an indent of 10 or no window gives 16.
    return std::max(nIndent, 16);
}

// ---- icons -------------------------------------------------------------------------------

void CExtTreeCtrl::OnIconListSync() {}

int CExtTreeCtrl::IconGetCount() const
{
    // The sync hook runs before each access to the icons so that the list can be brought up to
    // date first; the cast lets this const method call it.
    const_cast<CExtTreeCtrl*>(this)->OnIconListSync();
    return static_cast<int>(m_arrIcons.size());
}

void CExtTreeCtrl::IconInsert(const CExtCmdIcon& icon, int nPos)
{
    OnIconListSync();
    // A position equal to the count is valid and appends. The control stores its own copy and
    // deletes it on removal or destruction.
    if (nPos < 0 || nPos > static_cast<int>(m_arrIcons.size()))
        AfxThrowInvalidArgException();
    m_arrIcons.insert(m_arrIcons.begin() + nPos, new CExtCmdIcon(icon));
}

int CExtTreeCtrl::IconRemove(int nPos, int nCount)
{
    OnIconListSync();
    const int nSize = static_cast<int>(m_arrIcons.size());
    if (nPos < 0 || nCount < 1 || nPos >= nSize)
        return 0;
    // Cut to what is there: with 5 icons, position 3 and count 10 remove 2.
    nCount = std::min(nCount, nSize - nPos);
    for (int i = nPos; i < nPos + nCount; ++i)
        delete m_arrIcons[static_cast<size_t>(i)];
    m_arrIcons.erase(m_arrIcons.begin() + nPos, m_arrIcons.begin() + nPos + nCount);
    return nCount;
}

CExtCmdIcon& CExtTreeCtrl::IconGetAt(int nPos)
{
    OnIconListSync();
    if (nPos < 0 || nPos >= static_cast<int>(m_arrIcons.size()))
        AfxThrowInvalidArgException();
    // The list holds pointers, so this reference survives insertions and ends only when the icon
    // itself is removed.
    return *m_arrIcons[static_cast<size_t>(nPos)];
}

bool CExtTreeCtrl::OnQueryWindowFocusedState() const
{
    HWND hFocus = ::GetFocus();
    // Focus in a child window counts as well, so the tree still looks focused while an editor
    // inside it has the keyboard.
    return m_hWnd != nullptr && hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
}

bool CExtTreeCtrl::OnQueryItemIsLeaf(HTREEITEM hItem) const
{
    return m_hWnd == nullptr || GetChildItem(hItem) == nullptr;
}

BOOL CExtTreeCtrl::DeleteChildItems(HTREEITEM hItem)
{
    if (m_hWnd == nullptr)
        return FALSE;
    BOOL bResult = FALSE;
    for (HTREEITEM h = GetChildItem(hItem); h != nullptr;) {
        // The next sibling is fetched before the deletion, after which h can no longer be asked
        // for it. The result is that of the last deletion, and FALSE if there were no children.
        HTREEITEM hNext = GetNextSiblingItem(h);
        bResult = static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(h)));
        h = hNext;
    }
    return bResult;
}

void CExtTreeCtrl::OnHoverItemChanged(HTREEITEM, UINT, HTREEITEM, UINT) {}
