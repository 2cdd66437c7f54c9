/*
 * Maintains the tool box's item tree and answers the paint manager's questions about it. Nodes sit
 * in doubly linked sibling lists under a hidden root, which the window creates in its constructor
 * and deletes in its destructor; deleting a node deletes its whole subtree. The window also keeps
 * plain pointers to the hover and pressed nodes, so removal reports a node through OnItemRemoving
 * before freeing it.
 */
#include "CExtToolBoxWnd.h"

#include "ExtPaintShared.h"

IMPLEMENT_DYNCREATE(CExtToolBoxWnd, CExtScrollItemWnd)

// ---- item tree ----------------------------------------------------------------------------

CExtToolBoxWnd::TOOLBOX_ITEM_DATA::TOOLBOX_ITEM_DATA(CExtToolBoxWnd* pToolBox, TOOLBOX_ITEM_DATA* pParent)
    : m_pToolBox(pToolBox), m_pParent(pParent)
{
}

CExtToolBoxWnd::TOOLBOX_ITEM_DATA::~TOOLBOX_ITEM_DATA()
{
    // This makes deletion recursive: each child's destructor empties its own list in the same way.
    RemoveAllChildren();
}

void CExtToolBoxWnd::TOOLBOX_ITEM_DATA::RemoveAllChildren()
{
    TOOLBOX_ITEM_DATA* pChild = m_pFirstChild;
    // The list is detached first, so code called from the loop cannot reach a freed child through
    // this node.
    m_pFirstChild = nullptr;
    while (pChild != nullptr) {
        // Saved now, because the link is cleared and the child freed before the loop moves on.
        TOOLBOX_ITEM_DATA* pNext = pChild->m_pNext;
        pChild->m_pParent = nullptr;
        pChild->m_pPrev = pChild->m_pNext = nullptr;
        // At this point the child is cut off from its parent and siblings but still has its own
        // children.
        if (m_pToolBox != nullptr)
            m_pToolBox->OnItemRemoving(pChild);
        delete pChild;
        pChild = pNext;
    }
}

void CExtToolBoxWnd::TOOLBOX_ITEM_DATA::Unlink()
{
    // Only the first child is referenced by the parent, so the list head moves on just in that
    // case.
    if (m_pParent != nullptr && m_pParent->m_pFirstChild == this)
        m_pParent->m_pFirstChild = m_pNext;
    if (m_pPrev != nullptr)
        m_pPrev->m_pNext = m_pNext;
    if (m_pNext != nullptr)
        m_pNext->m_pPrev = m_pPrev;
    m_pParent = m_pPrev = m_pNext = nullptr;
}

DWORD CExtToolBoxWnd::TOOLBOX_ITEM_DATA::ModifyFlags(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwItemFlags;
    m_dwItemFlags = dwAdd | (dwOld & ~dwRemove);
    // Only bits going from 0 to 1 count: adding 0x000A to the default 0x0203 gives 0x020B and a
    // gain of 0x0008, so the siblings lose the selected bit only.
    const DWORD dwGained = m_dwItemFlags & ~dwOld;
    // The selected and the active bit belong to one node of a sibling list at a time.
    for (const DWORD dwOne : { DWORD(TBIF_SELECTED), DWORD(TBIF_ACTIVE) }) {
        if ((dwGained & dwOne) == 0)
            continue;
        // Siblings are reached by walking both ways from this node; their flags are written
        // directly, without going through ModifyFlags.
        for (TOOLBOX_ITEM_DATA* p = m_pPrev; p != nullptr; p = p->m_pPrev)
            p->m_dwItemFlags &= ~dwOne;
        for (TOOLBOX_ITEM_DATA* p = m_pNext; p != nullptr; p = p->m_pNext)
            p->m_dwItemFlags &= ~dwOne;
    }
    // The hot bit belongs to the tool box's hover node.
    if (m_pToolBox != nullptr) {
        // The hot bit and m_pItemHover change together: gaining the bit moves the pointer here,
        // losing it on the hover node clears the pointer.
        if ((dwGained & TBIF_HOT) != 0) {
            if (m_pToolBox->m_pItemHover != nullptr && m_pToolBox->m_pItemHover != this)
                m_pToolBox->m_pItemHover->m_dwItemFlags &= ~DWORD(TBIF_HOT);
            m_pToolBox->m_pItemHover = this;
        } else if ((m_dwItemFlags & TBIF_HOT) == 0 && m_pToolBox->m_pItemHover == this) {
            m_pToolBox->m_pItemHover = nullptr;
        }
    }
    return dwOld;
}

int CExtToolBoxWnd::TOOLBOX_ITEM_DATA::GetChildCount(bool bVisibleOnly) const
{
    int n = 0;
    for (const TOOLBOX_ITEM_DATA* p = m_pFirstChild; p != nullptr; p = p->m_pNext)
        if (!bVisibleOnly || (p->m_dwItemFlags & TBIF_VISIBLE) != 0)
            ++n;
    return n;
}

// ---- window -------------------------------------------------------------------------------

CExtToolBoxWnd::CExtToolBoxWnd()
    : m_pRoot(new TOOLBOX_ITEM_DATA(this, nullptr))
{
    // The root is never shown.
    m_pRoot->m_dwItemFlags &= ~DWORD(TBIF_VISIBLE);
}

CExtToolBoxWnd::~CExtToolBoxWnd()
{
    TOOLBOX_ITEM_DATA* pRoot = m_pRoot;
    m_pRoot = nullptr;
    // Frees the whole tree. OnItemRemoving still runs for the nodes below the root, but during
    // destruction the call reaches this class's version, not a derived override.
    delete pRoot;
}

DWORD CExtToolBoxWnd::ModifyToolBoxWndStyle(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwToolBoxWndStyle;
    m_dwToolBoxWndStyle = (dwOld & ~dwRemove) | dwAdd;
    return dwOld;
}

CExtToolBoxWnd::TOOLBOX_ITEM_DATA* CExtToolBoxWnd::ItemInsert(TOOLBOX_ITEM_DATA* pParent, const char* strText,
                                                              const CExtCmdIcon* pIcon, int nPos, bool bUpdate)
{
    if (pParent == nullptr)
        pParent = m_pRoot;
    auto* pItem = new TOOLBOX_ITEM_DATA(this, pParent);
    pItem->SetText(strText);
    if (pIcon != nullptr && !pIcon->IsEmpty())
        pItem->m_icon = *pIcon;
    // Null here means append. With three children, nPos 1 stops at the second child, while nPos 3
    // runs off the end and leaves null.
    TOOLBOX_ITEM_DATA* pBefore = nullptr;
    if (nPos >= 0) {
        pBefore = pParent->m_pFirstChild;
        for (int i = 0; i < nPos && pBefore != nullptr; ++i)
            pBefore = pBefore->m_pNext;
    }
    if (pBefore != nullptr) {
        pItem->m_pNext = pBefore;
        // The new node must take over the old previous link before pBefore is pointed back at it
        // below.
        pItem->m_pPrev = pBefore->m_pPrev;
        if (pBefore->m_pPrev != nullptr)
            pBefore->m_pPrev->m_pNext = pItem;
        else
            pParent->m_pFirstChild = pItem;
        pBefore->m_pPrev = pItem;
    } else if (pParent->m_pFirstChild == nullptr) {
        pParent->m_pFirstChild = pItem;
    } else {
        // There is no tail pointer, so appending walks the whole sibling list.
        TOOLBOX_ITEM_DATA* pLast = pParent->m_pFirstChild;
        while (pLast->m_pNext != nullptr)
            pLast = pLast->m_pNext;
        pLast->m_pNext = pItem;
        pItem->m_pPrev = pLast;
    }
    if (bUpdate && GetSafeHwnd() != nullptr)
        Invalidate();
    return pItem;
}

void CExtToolBoxWnd::ItemRemove(TOOLBOX_ITEM_DATA* pItem, bool bChildrenOnly, bool bUpdate)
{
    if (pItem == nullptr)
        return;
    // The root is never deleted here, only emptied, so m_pRoot stays valid for later insertions.
    if (bChildrenOnly || pItem == m_pRoot) {
        pItem->RemoveAllChildren();
    } else {
        pItem->RemoveAllChildren();
        // Unlike in RemoveAllChildren, the node is still linked to its parent and siblings here,
        // while its children are already gone.
        OnItemRemoving(pItem);
        // The destructor does not repair the neighbours' links, so the node has to leave the list
        // before it is deleted.
        pItem->Unlink();
        delete pItem;
    }
    if (bUpdate && GetSafeHwnd() != nullptr)
        Invalidate();
}

void CExtToolBoxWnd::ItemRemoveAll(bool bUpdate)
{
    ItemRemove(m_pRoot, true, bUpdate);
}

void CExtToolBoxWnd::OnItemRemoving(TOOLBOX_ITEM_DATA* pItem)
{
    if (m_pItemHover == pItem)
        m_pItemHover = nullptr;
    if (m_pItemPressed == pItem)
        m_pItemPressed = nullptr;
}

DWORD CExtToolBoxWnd::PmGetToolBoxStyle() const
{
    return m_dwToolBoxWndStyle;
}

CObject* CExtToolBoxWnd::PmGetToolBoxRootItem() const
{
    return m_pRoot;
}

CObject* CExtToolBoxWnd::PmGetToolBoxHostMenu() const
{
    HWND hWnd = GetSafeHwnd();
    HWND hParent = hWnd != nullptr ? ::GetParent(hWnd) : nullptr;
    // Only a parent that already has a permanent window object is found; no temporary wrapper is
    // made for a foreign handle.
    CWnd* pParent = hParent != nullptr ? CWnd::FromHandlePermanent(hParent) : nullptr;
    return ExtIsKindOfClassName(pParent, "CExtPopupMenuWnd") ? pParent : nullptr;
}
