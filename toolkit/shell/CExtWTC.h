// CExtWTC<T>: the lazily filled tree layer over a tree control (the shell folder tree stands
// on it). An item's children are made when it is expanded (FillChildren) and thrown away when
// it collapses; RefreshItem and RefreshAllItems make them again.
#pragma once

#include <CExtTreeCtrl.h>

template <class T>
class CExtWTC : public T
{
public:
    // Fills the children of an item (TVI_ROOT: the top level); the layer itself has none.
    virtual bool FillChildren(HTREEITEM hItem, bool bReset)
    {
        (void)hItem;
        (void)bReset;
        return false;
    }

    // Rebuilds the top level: the first top-level item comes into view, the horizontal scroll
    // position stays where it was.
    virtual void RefreshAllItems()
    {
        RefreshItemHook(TVI_ROOT);
        ExpandItem(TVI_ROOT, TVE_EXPAND);
        SCROLLINFO si = {};
        si.cbSize = sizeof(si);
        si.fMask = SIF_ALL;
        ::GetScrollInfo(this->m_hWnd, SB_HORZ, &si);
        const HTREEITEM hFirst =
            (HTREEITEM)::SendMessageA(this->m_hWnd, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)TVI_ROOT);
        if (hFirst != nullptr)
            ::SendMessageA(this->m_hWnd, TVM_ENSUREVISIBLE, 0, (LPARAM)hFirst);
        const int nPosNow = ::GetScrollPos(this->m_hWnd, SB_HORZ);
        ::SetScrollInfo(this->m_hWnd, SB_HORZ, &si, FALSE);
        // The tree view keeps its own horizontal offset: it follows the bar back.
        if (nPosNow != si.nPos)
            ::SendMessageA(this->m_hWnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, si.nPos), 0);
    }

    // Called before an item's children are made again; nothing here.
    virtual void RefreshItemHook(HTREEITEM hItem) { (void)hItem; }

    // Makes the children of an item again: 0 for an item that has none (nothing is done).
    virtual LRESULT RefreshItem(HTREEITEM hItem)
    {
        if (hItem != TVI_ROOT && !this->ItemHasChildren(hItem))
            return 0;
        this->DeleteChildItems(hItem);
        if (hItem == TVI_ROOT)
        {
            RefreshAllItems();
            return 1;
        }
        RefreshItemHook(hItem);
        return ExpandItem(hItem, TVE_EXPAND) ? 1 : 0;
    }

    // Expanding fills the item first; collapsing empties it and keeps its button.
    bool ExpandItem(HTREEITEM hItem, UINT nAction) override
    {
        if (this->m_hWnd == nullptr)
            return false;
        const bool bExpanded =
            hItem != TVI_ROOT && (this->GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        const UINT nCode = nAction & 0x3;
        if (nCode == TVE_COLLAPSE || (nCode == TVE_TOGGLE && bExpanded))
        {
            if (hItem == TVI_ROOT)
                return false;
            this->DeleteChildItems(hItem);
            SetChildrenCount(hItem, 1);
            this->SetItemState(hItem, 0, TVIS_EXPANDED);
            return T::ExpandItem(hItem, TVE_COLLAPSE);
        }
        const bool bFilled = FillChildren(hItem, false);
        if (hItem == TVI_ROOT)
            return true;
        const bool bHasChildren = this->GetChildItem(hItem) != nullptr;
        SetChildrenCount(hItem, bHasChildren ? 1 : 0);
        if (!bFilled && !bHasChildren)
            this->SetItemState(hItem, 0, TVIS_EXPANDED);
        T::ExpandItem(hItem, TVE_EXPAND);
        return true;
    }

private:
    void SetChildrenCount(HTREEITEM hItem, int nChildren)
    {
        TVITEMA item = {};
        item.mask = TVIF_HANDLE | TVIF_CHILDREN;
        item.hItem = hItem;
        item.cChildren = nChildren;
        ::SendMessageA(this->m_hWnd, TVM_SETITEMA, 0, (LPARAM)&item);
    }
};
