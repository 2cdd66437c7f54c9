// Popup menus in customize mode: the insertion mark of a command drag, the frame around the
// item the user works on, a level as a target of command drags, the context menu of an item
// and the edge zones in which an item's in-menu control is resized. The menu levels keep
// their customize state here, beside the menu objects.
#pragma once

#include "CExtPopupMenuWnd.h"

#include <CExtCustomizeSite.h>

class CExtPaintManager;

class CExtPopupMenuCustomize
{
public:
    // Posted or sent to a customized level whose items changed: it measures and lays them
    // out again and shows itself at its new size.
    enum : UINT { WM_EXT_CUSTOMIZE_RELAYOUT = WM_USER + 0x1A4 };
    // A press on a customized level, posted by its mouse activation (which eats the press
    // itself): wParam the button message, lParam the client point.
    enum : UINT { WM_EXT_CUSTOMIZE_PRESS = WM_USER + 0x1A5 };
    // The customize library installs its site lookup here when it is part of the program;
    // without it no menu has a customize site.
    static CExtCustomizeSite* (*g_pfnFindSite)(HWND hWnd);
    // The customize site of the menu's command receiver, or null.
    static CExtCustomizeSite* GetSite(const CExtPopupMenuWnd* pMenu);

    // ---- items from nodes ----
    // Sets up a command item the way a menu built from a command tree sets up its command
    // items: bound to the node, bold and large from its flags, the node's menu text (else
    // its command's menu text, else the tool-bar text) and the command's accelerator text,
    // the command looked up in the profile of the receiver window. False for a bad index.
    // The node's own hooks come first (one that answers true has set the item up) and, for a
    // command item, last; they get nNodePos, the node's position in its parent as the caller
    // found it (-1 without a parent).
    static bool SetupItemFromNode(CExtPopupMenuWnd* pMenu, int nItem, HWND hWndCmdRecv,
                                  CExtCustomizeCmdTreeNode* pNode, int nNodePos);
    // Appends a command item for a button that a node stands behind, sets it up from the node
    // (at the node's own position in its parent) and, with bRowCell, marks it as one of a
    // list of tool-bar items. False when the item cannot be inserted or set up.
    static bool InsertNodeCommandItem(CExtPopupMenuWnd* pMenu, UINT nCmdID, HWND hWndCmdRecv,
                                      CExtCustomizeCmdTreeNode* pNode, bool bRowCell);

    // ---- insertion mark ----
    // The mark of a command drag is the level's own (`CExtPopupMenuWnd::SetDropIndex`).
    // Where the mark of the index lies on the item (client coordinates of the level): at the
    // top of the item at the index, or at the bottom of the item before it when that one is
    // the last item or stands before a separator; false when it is on neither.
    static bool GetDropMarkerRect(const CExtPopupMenuWnd* pMenu, int nItem, const RECT& rcInner, RECT& rcLine);
    // The drop index a point of the level's client area stands for: before an item in its
    // upper half, after it in its lower half; the item count below every item; -1 outside
    // the items.
    static int DropIndexFromPoint(const CExtPopupMenuWnd* pMenu, POINT ptClient);

    // ---- the item frame ----
    // Whether the item gets the customize frame: its node is the one the site edits, the
    // one being dragged or the one whose drop-down the site has open.
    static bool IsItemFramed(const CExtPopupMenuWnd* pMenu, int nItem);
    // The customize marks of one painted item: the insertion mark and the frame.
    static void PaintItemMarks(const CExtPopupMenuWnd* pMenu, CDC& dc, CExtPaintManager* pPM, int nItem,
                               const RECT& rcInner);

    // ---- edge zones of resizable item controls ----
    // -1 on the left zone, 1 on the right zone, 0 elsewhere, of the current item when its
    // node is resizable (node flag 0x4000). A zone is half the look's item grip wide, at
    // least 2 pixels.
    static int HitTestGripZone(const CExtPopupMenuWnd* pMenu, POINT ptClient);

    // ---- input of a level in customize mode ----
    // What the level's window does with a message in customize mode. True when taken, with
    // the window's answer in lResult; bRelayout asks the level to measure and lay out its
    // items again (the context menu changed them).
    static bool OnLevelMessage(CExtPopupMenuWnd* pMenu, UINT message, WPARAM wParam, LPARAM lParam,
                               LRESULT& lResult, bool& bRelayout);

    // The level as a target of the site's command drags: the mark follows the pointer, a
    // drop puts a copy of the node into the menu's command tree before the marked item
    // (the level is built again from its tree).
    class CDropTarget : public CExtCustomizeSite::ICustomizeDropTarget
    {
    public:
        explicit CDropTarget(CExtPopupMenuWnd* pMenu) : m_pMenu(pMenu) {}
        DWORD OnCmdDragOver(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwKeyState) override;
        void OnCmdDragLeave() override;
        bool OnCmdDrop(CExtCustomizeSite::CCmdDragInfo& info, CPoint pt, DWORD dwDropEffect) override;

    private:
        CExtPopupMenuWnd* m_pMenu;
    };
    // The drop target of a level that is customized (made on first use, lives as long as the
    // menu object); null outside customize mode.
    static CDropTarget* GetDropTarget(CExtPopupMenuWnd* pMenu);
    // Registers a customized level with its site as the target of command drags over its
    // window, or takes it away (when its window goes).
    static void RegisterDropTarget(CExtPopupMenuWnd* pMenu, bool bRegister);

    // ---- the level as the source of a command drag ----
    // The drag of an item's node from this level has ended (the level's OnCmdDragComplete):
    // a move, or a drag that left the menu for no target, takes the item and its node out
    // of the menu, unless the item was dropped where it was; a copy or a cancelled drag
    // leaves it. *pbHandled keeps the item the site's edited one when it stays.
    static void OnDragComplete(CExtPopupMenuWnd* pMenu, DWORD dwDropEffect, bool bCancelled, bool* pbHandled);
    // The node this level is dragging, null when none.
    static CExtCustomizeCmdTreeNode* GetDraggedNode(const CExtPopupMenuWnd* pMenu);

    // The menu object goes: everything kept for it goes too.
    static void Forget(const CExtPopupMenuWnd* pMenu);
};
