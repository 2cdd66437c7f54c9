// CExtDynTabWnd: the tab strip of a tabbed bar container. Each item stands for one page
// bar (the item's data value); its text and icon are asked from the bar. Dragging a tab
// starts that bar's own drag loop; OLE data dragged over a tab selects its page.
#pragma once

#include <framework/framework.h>
#include <framework/ole.h>

#include "CExtTabWnd.h"

class CControlBar;
class CExtControlBar;
class CExtDynTabControlBar;

// Item style bits of a container strip besides the tab window's own.
#define __ETWI_DYN_DETACHED 0x00000010u
#define __ETWI_DYN_NO_ICON 0x00000040u

class CExtDynTabWnd : public CExtTabWnd
{
    DECLARE_DYNCREATE(CExtDynTabWnd)
public:
    CExtDynTabWnd();
    ~CExtDynTabWnd() override;

    class CDynDropTarget : public COleDropTarget
    {
    public:
        explicit CDynDropTarget(CExtDynTabWnd* pTabWnd = nullptr) : m_pTabWnd(pTabWnd) {}
        DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
        CExtDynTabWnd* m_pTabWnd;
        // The tab index of a page bar when its drag loop started (-1: none).
        int m_nDragSourceIndex = -1;
    };
    CDynDropTarget m_oleDropTarget;

    CExtDynTabControlBar* GetContainer() const;
    void InsertBarTab(CControlBar* pBar, int nIndex = -1, bool bDetached = false, bool bUpdate = true);
    void RemoveDetachedTabs(bool bUpdate = true);
    int SelectBarTab(CControlBar* pBar);
    CExtControlBar* GetTabBar(int nIndex, bool bSkipDetached = true) const;
    int FindBarTab(const CControlBar* pBar) const;
    int HitTestScreen(POINT ptScreen) const;
    bool IsDetachedItemPresent() const;
    // Selects the next (or previous) tab with wrap-around whose page shows; true when the
    // key was one of the cycling keys (it is consumed then).
    bool CyclePages(bool bForward);

    bool OnClickedItem(int nIndex, bool bPressed, int nButton, UINT nFlags) override;
    bool OnSelectionChange(int nOld, int nNew, bool bPreTest) override;
    bool OnStartDragItem(int nIndex) override;
    CExtCmdIcon* OnQueryItemIcon(const TAB_ITEM_INFO* pItem) const override;
    const CString* OnQueryItemText(const TAB_ITEM_INFO* pItem) const override;
    void PaintItemImpl(CDC& dc, const CRect& rcItemsArea, int nIndex, TAB_ITEM_INFO* pItem,
                       bool bTopOrLeft, bool bHorizontal, bool bSelected, bool bCentered,
                       bool bGrouped, bool bInGroupActive, bool bInvertedVerticalText,
                       const CRect& rcItem, CSize sizeText, CFont& font, const CString& sText,
                       CExtCmdIcon* pIcon) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void OnTabContextMenu(CPoint ptScreen);
};
