// CExtToolBoxWnd: the tool box: groups of items in an item-scrolling window. So far the class
// record by which painting and layout recognise it, its style word, its item tree (the hidden
// root, group captions and items with their flags, inserted and removed) and what it tells
// the paint manager; measuring, layout, input and the rest come with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtScrollItemWnd.h"
#include "ExtCmdIcon.h"
#include "ExtPaintGalleryQuery.h"

class CExtToolBoxWnd : public CExtScrollItemWnd, public CExtPmToolBoxQuery
{
    DECLARE_DYNCREATE(CExtToolBoxWnd)
public:
    // Item flags.
    enum : DWORD
    {
        TBIF_VISIBLE = 0x0001,
        TBIF_ENABLED = 0x0002,
        TBIF_HOT = 0x0004,
        TBIF_SELECTED = 0x0008,
        TBIF_ACTIVE = 0x0010,
        TBIF_CLOSING = 0x0020,
        TBIF_PRESSED = 0x0040,
        TBIF_SCROLL_UP_HOST = 0x0080,
        TBIF_SCROLL_DOWN_HOST = 0x0100,
        TBIF_LIST = 0x0200,
        TBIF_ROW_END = 0x0400,
        TBIF_DARK = 0x0800,
        TBIF_SHADED = 0x1000,
        TBIF_EDITABLE = 0x2000,
        TBIF_EXPANDED = 0x4000,
    };

    // One node of the tree: the hidden root, a group caption (a child of the root) or an item.
    // The painters read it through its query answers.
    class TOOLBOX_ITEM_DATA : public CObject, public CExtPmToolBoxItemQuery
    {
    public:
        TOOLBOX_ITEM_DATA(CExtToolBoxWnd* pToolBox, TOOLBOX_ITEM_DATA* pParent);
        ~TOOLBOX_ITEM_DATA() override;
        TOOLBOX_ITEM_DATA(const TOOLBOX_ITEM_DATA&) = delete;
        TOOLBOX_ITEM_DATA& operator=(const TOOLBOX_ITEM_DATA&) = delete;

        CExtToolBoxWnd* GetToolBox() const { return m_pToolBox; }
        TOOLBOX_ITEM_DATA* GetParent() const { return m_pParent; }
        TOOLBOX_ITEM_DATA* GetFirstChild() const { return m_pFirstChild; }
        TOOLBOX_ITEM_DATA* GetNext() const { return m_pNext; }
        TOOLBOX_ITEM_DATA* GetPrev() const { return m_pPrev; }
        const CExtCmdIcon& GetIcon() const { return m_icon; }
        void SetIcon(const CExtCmdIcon& icon) { m_icon = icon; }
        const CString& GetText() const { return m_strText; }
        void SetText(const char* strText) { m_strText = strText != nullptr ? strText : ""; }
        LPARAM GetData() const { return m_lParam; }
        void SetData(LPARAM lParam) { m_lParam = lParam; }
        DWORD GetFlags() const { return m_dwItemFlags; }
        // New flags: dwAdd | (old & ~dwRemove). A node that gains the selected or the active
        // bit takes it from the sibling that had it; one that gains the hot bit takes it from
        // the tool box's previous hover node. Returns the old flags.
        DWORD ModifyFlags(DWORD dwAdd, DWORD dwRemove = 0);
        int GetChildCount(bool bVisibleOnly) const;

        // What the painters ask.
        DWORD PmGetItemState() const override { return m_dwItemFlags; }
        CString PmGetItemText() const override { return m_strText; }
        CExtCmdIcon* PmGetItemIcon() const override { return const_cast<CExtCmdIcon*>(&m_icon); }
        CObject* PmGetItemGroup() const override { return m_pParent; }

    private:
        friend class CExtToolBoxWnd;
        void RemoveAllChildren();
        // Leaves the sibling list and the parent.
        void Unlink();

        CExtToolBoxWnd* m_pToolBox;
        TOOLBOX_ITEM_DATA* m_pParent;
        TOOLBOX_ITEM_DATA* m_pFirstChild = nullptr;
        TOOLBOX_ITEM_DATA* m_pNext = nullptr;
        TOOLBOX_ITEM_DATA* m_pPrev = nullptr;
        CExtCmdIcon m_icon;
        CString m_strText;
        LPARAM m_lParam = 0;
        DWORD m_dwItemFlags = TBIF_VISIBLE | TBIF_ENABLED | TBIF_LIST;
        SIZE m_size = { 0, 0 };
        int m_nLeft = 0;
        int m_nTop = 0;
    };

    CExtToolBoxWnd();
    ~CExtToolBoxWnd() override;

    // The tool box style word (check squares, narrow captions, unsized group items, ...).
    DWORD GetToolBoxWndStyle() const { return m_dwToolBoxWndStyle; }
    // Adds and removes style bits; returns the previous style word.
    DWORD ModifyToolBoxWndStyle(DWORD dwAdd, DWORD dwRemove = 0);

    // The hidden root; its children are the group captions.
    TOOLBOX_ITEM_DATA* GetRootItem() const { return m_pRoot; }
    // A new node under pParent (null: the root) with the text and a copy of the icon (when
    // given and not empty), appended when nPos is negative or beyond the last child, else put
    // before the child at nPos. The window is repainted when bUpdate is true.
    virtual TOOLBOX_ITEM_DATA* ItemInsert(TOOLBOX_ITEM_DATA* pParent, const char* strText,
                                          const CExtCmdIcon* pIcon = nullptr, int nPos = -1,
                                          bool bUpdate = false);
    // Removes the node (or, with bChildrenOnly, only its children).
    virtual void ItemRemove(TOOLBOX_ITEM_DATA* pItem, bool bChildrenOnly = false, bool bUpdate = false);
    // Removes every group and item.
    virtual void ItemRemoveAll(bool bUpdate = false);
    // The node under the mouse pointer (the only one with the hot flag), null for none.
    TOOLBOX_ITEM_DATA* GetHoverItem() const { return m_pItemHover; }

    // What the paint manager asks: the style word; the root of the item tree; the popup menu
    // the tool box lives in (its parent window when that is a popup menu).
    DWORD PmGetToolBoxStyle() const override;
    CObject* PmGetToolBoxRootItem() const override;
    CObject* PmGetToolBoxHostMenu() const override;

protected:
    // A node leaves the tree: the tool box forgets it as its hover or pressed node.
    virtual void OnItemRemoving(TOOLBOX_ITEM_DATA* pItem);

    DWORD m_dwToolBoxWndStyle = 0;
    TOOLBOX_ITEM_DATA* m_pRoot = nullptr;
    TOOLBOX_ITEM_DATA* m_pItemPressed = nullptr;
    TOOLBOX_ITEM_DATA* m_pItemHover = nullptr;
};
