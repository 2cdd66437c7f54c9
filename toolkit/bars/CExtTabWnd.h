// CExtTabWnd: the toolkit's tab strip. A child window ("ZidiZAZ-TabWindow") that shows a
// list of tab items (text, icon, optional close button) along one edge of its client
// area, in one row, several rows or groups, with small buttons at the strip's far end
// (scroll back and forward, first and last, the list of all tabs, help and close). It owns
// no pages: each item carries an application value, and owners (tabbed containers, the
// auto-hide areas, the page container, the MDI tab windows) react through the virtual
// operations below. Everything is painted through the current paint manager.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>
#include <framework/controls.h>

#include <vector>

#include "ExtCmdIcon.h"
#include "ExtPaintBarStateQuery.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtPaintShared.h"

// Keeps a list of tab items, lays them out along one edge of a window, paints them and turns mouse
// input into selection, scrolling, dragging and button clicks. Item changes and style changes feed
// the layout, which stores item, button and scroll geometry; hit testing and painting then work
// from that stored geometry, so it has to be brought up to date before it is relied on. Derived
// strips change the behaviour through virtual hooks that receive values by reference or report
// events. Paint managers see the strip through the PmTab queries, which expose the same selection,
// style and close button state.
class CExtPopupMenuTipWnd;
class CControlBar;
class CExtControlBar;

// Tab window style bits (m_dwTabWndStyle).
#define __ETWS_ORIENT_TOP 0x00000000u
// The four orientations are values of a two-bit field, not separate flags: adding the bottom and
// left values gives right. To change the side, clear the whole __ETWS_ORIENT_MASK first, or the
// old bits mix with the new ones.
#define __ETWS_ORIENT_BOTTOM 0x00000001u
#define __ETWS_ORIENT_LEFT 0x00000002u
#define __ETWS_ORIENT_RIGHT 0x00000003u
#define __ETWS_ORIENT_MASK 0x00000003u
#define __ETWS_EQUAL_WIDTHS 0x00000004u
#define __ETWS_SHOW_BTN_HELP 0x00000008u
#define __ETWS_SHOW_BTN_CLOSE 0x00000010u
#define __ETWS_INVERT_VERT_FONT 0x00000020u
#define __ETWS_BOLD_SELECTION 0x00000040u
#define __ETWS_GROUPED 0x00000080u
// Showing a button and enabling it are separate bits, so a button can be visible yet disabled. The
// up and down buttons have an enabled bit but no show bit of their own.
#define __ETWS_ENABLED_BTN_HELP 0x00000100u
#define __ETWS_ENABLED_BTN_CLOSE 0x00000200u
#define __ETWS_ENABLED_BTN_UP 0x00000400u
#define __ETWS_ENABLED_BTN_DOWN 0x00000800u
#define __ETWS_CENTERED_TEXT 0x00001000u
#define __ETWS_FULL_WIDTH 0x00002000u
#define __ETWS_AUTOHIDE_SCROLL 0x00004000u
#define __ETWS_SCROLL_BY_PAGE 0x00010000u
#define __ETWS_SHOW_BTN_SCROLL_HOME 0x00080000u
#define __ETWS_SHOW_BTN_SCROLL_END 0x00100000u
#define __ETWS_SHOW_BTN_TAB_LIST 0x00200000u
#define __ETWS_ENABLED_BTN_TAB_LIST 0x00400000u
#define __ETWS_GROUPED_EXPAND_ITEMS 0x00800000u
#define __ETWS_ITEM_DRAGGING 0x01000000u
#define __ETWS_HIDE_ICONS 0x02000000u
#define __ETWS_ENABLED_BTN_SCROLL_HOME 0x04000000u
#define __ETWS_ENABLED_BTN_SCROLL_END 0x08000000u
#define __ETWS_MULTI_ROW 0x10000000u
// This uses the top bit of the DWORD. Below it, 0x8000, 0x20000, 0x40000, 0x20000000 and
// 0x40000000 have no name in this list.
#define __ETWS_HOVER_FOCUS 0x80000000u

// Extended style bits (m_dwTabWndStyleEx).
#define __ETWS_EX_CLOSE_ON_TABS 0x00000001u
#define __ETWS_EX_CLOSE_ON_SELECTED_ONLY 0x00000002u
#define __ETWS_EX_NO_PREFIX 0x00000004u
#define __ETWS_EX_ITEM_DRAGGING_MARKER 0x00000008u
#define __ETWS_EX_ITEM_DRAGGING_IMAGE 0x00000010u

// Item style bits.
#define __ETWI_INVISIBLE 0x00000001u
// Groups are not objects of their own: this bit marks the item that opens one, and the position of
// the items in the list decides the rest. Moving or removing a marked item therefore changes the
// grouping of its neighbours.
#define __ETWI_GROUP_START 0x00000002u
#define __ETWI_SELECTED 0x00000004u
#define __ETWI_IN_GROUP_ACTIVE 0x00000008u
#define __ETWI_DISABLED 0x00000020u
#define __ETWI_CENTERED_TEXT 0x00000040u

// Item extended style: this item has no close button.
#define __ETWI_EX_NO_CLOSE_ON_TAB 0x00000001u

// Hit codes of CExtTabWnd::HitTest (0 and up are item indices).
#define __ETWH_NOWHERE (-1)
// Codes for places other than items are negative so that one int can carry either an item index or
// a place. Test for an index with >= 0; comparing with -1 alone lets the border, the empty items
// area and the buttons through.
#define __ETWH_BORDER_AREA (-2)
#define __ETWH_ITEMS_AREA (-3)
// The buttons take the unbroken range -4 down to -10. The same codes select a button in
// GetButtonRect, IsButtonPressed and the pressed-bit helpers.
#define __ETWH_BUTTON_LEFTUP (-4)
#define __ETWH_BUTTON_RIGHTDOWN (-5)
#define __ETWH_BUTTON_HELP (-6)
#define __ETWH_BUTTON_CLOSE (-7)
#define __ETWH_BUTTON_TAB_LIST (-8)
#define __ETWH_BUTTON_SCROLL_HOME (-9)
#define __ETWH_BUTTON_SCROLL_END (-10)

// CWnd has to stay the first base, as MFC requires of its window classes under multiple
// inheritance. The other bases are interfaces through which the paint managers reach the strip.
class CExtTabWnd : public CWnd, public CExtPmBridgeImpl, public CExtPmTabWndQuery,
                   public CExtPmTabItemFlashQuery
{
    DECLARE_DYNCREATE(CExtTabWnd)
public:
    // One tab item. Owned by its window and chained to its neighbours in index order.
    class TAB_ITEM_INFO
    {
    public:
        TAB_ITEM_INFO(CExtTabWnd* pWndTab, TAB_ITEM_INFO* pPrev, TAB_ITEM_INFO* pNext,
                      LPCTSTR strText, const CExtCmdIcon* pIcon, DWORD dwStyle, LPARAM lParam,
                      LPCTSTR strTooltipText);
        // Virtual because derived strips can supply their own item kind through CreateItemObject,
        // while the window holds and deletes items through plain TAB_ITEM_INFO pointers.
        virtual ~TAB_ITEM_INFO();

        CExtTabWnd* GetTabWnd() const { return m_pWndTab; }
        DWORD GetStyle() const;
        DWORD GetStyleEx() const;
        // The bits to remove come first and the bits to add second. Both are DWORDs, so swapped
        // arguments compile without complaint.
        DWORD ModifyStyle(DWORD dwRemove, DWORD dwAdd);
        void ModifyStyleEx(DWORD dwRemove, DWORD dwAdd);
        // This and the tests below read GetStyle() and not m_dwItemStyle, so they follow whatever
        // GetStyle() reports. Code that reads the field directly can come to a different answer.
        bool IsVisible() const { return (GetStyle() & __ETWI_INVISIBLE) == 0; }
        bool VisibleSet(bool bVisible);
        bool IsGroupStart() const { return (GetStyle() & __ETWI_GROUP_START) != 0; }
        bool IsSelected() const { return (GetStyle() & __ETWI_SELECTED) != 0; }
        bool IsInGroupActive() const { return (GetStyle() & __ETWI_IN_GROUP_ACTIVE) != 0; }
        bool IsEnabled() const { return (GetStyle() & __ETWI_DISABLED) == 0; }
        TAB_ITEM_INFO* GetGroupFirst();
        TAB_ITEM_INFO* GetGroupLast();
        TAB_ITEM_INFO* GetPrev() const { return m_pPrev; }
        TAB_ITEM_INFO* GetNext() const { return m_pNext; }

        CString GetText() const;
        // Null is stored as an empty text. The setter neither measures the item nor marks the
        // layout out of date, so the stored sizes and rectangles still belong to the old text
        // until the strip is laid out again.
        void TextSet(LPCTSTR strText) { m_sText = strText != nullptr ? strText : ""; }
        CString GetTooltipText() const;
        void TooltipTextSet(LPCTSTR strText) { m_sTooltipText = strText != nullptr ? strText : ""; }
        CExtCmdIcon* GetIconPtr();
        // Gives the icon stored in the item itself, by reference, so a caller can change it in
        // place. No measuring follows such a change.
        CExtCmdIcon& GetOwnIcon() { return m_icon; }
        CSize GetIconSize();
        LPARAM LParamGet() const { return m_lParam; }
        void LParamSet(LPARAM lParam) { m_lParam = lParam; }

        int GetIndexOf() const;
        const CRect& GetCloseButtonRect() const { return m_rcCloseButton; }
        void SetCloseButtonRect(const RECT& rc) { m_rcCloseButton = rc; }
        const CRect& GetItemRect() const { return m_rcItem; }
        void SetItemRect(const RECT& rc) { m_rcItem = rc; }
        // The owner is kept as a plain CObject pointer, so a caller must cast it to the class it
        // expects and check the result.
        CObject* GetTabItemOwnerWnd() const { return m_pOwnerWnd; }
        void SetTabItemOwnerWnd(CObject* pOwner) { m_pOwnerWnd = pOwner; }
        CSize GetLastMeasuredItemSize() const { return m_sizeLastMeasuredItem; }
        void SetLastMeasuredItemSize(CSize size) { m_sizeLastMeasuredItem = size; }
        CSize GetLastMeasuredTextSize() const { return m_sizeLastMeasuredText; }
        CSize GetLastMeasuredIconSize() const { return m_sizeLastMeasuredIcon; }
        bool IsTextClipped() const { return (m_nFlags & 0x01) != 0; }
        // Two independent facts share m_nFlags, so each setter touches just its own bit. With
        // m_nFlags at 0x03, clearing the clipped flag gives 0x03 & ~0x01 = 0x02, and the row end
        // mark survives. The BYTE cast is there because the bit operators work in int.
        void SetTextClipped(bool b) { m_nFlags = BYTE(b ? (m_nFlags | 0x01) : (m_nFlags & ~0x01)); }
        bool IsRowEnd() const { return (m_nFlags & 0x02) != 0; }
        void SetRowEnd(bool b) { m_nFlags = BYTE(b ? (m_nFlags | 0x02) : (m_nFlags & ~0x02)); }

        // Measures the item (a temporary screen DC without one) and stores the size.
        CSize Measure(CDC* pDC = nullptr);

    protected:
        // An enclosing class has no special access to the protected members of a nested one, so
        // the window needs this to maintain the links, sizes and rectangles.
        friend class CExtTabWnd;
        CExtTabWnd* m_pWndTab;
        DWORD m_dwItemStyle;
        DWORD m_dwItemStyleEx = 0;
        CString m_sText;
        CString m_sTooltipText;
        CExtCmdIcon m_icon;
        // The measured size and m_rcItem start with the same 24 by 20 extent, so an item that has
        // not been measured yet still has a non-empty size.
        CSize m_sizeLastMeasuredItem{24, 20};
        CSize m_sizeLastMeasuredText{0, 0};
        CSize m_sizeLastMeasuredIcon{0, 0};
        CRect m_rcItem{0, 0, 24, 20};
        CRect m_rcCloseButton{0, 0, 0, 0};
        LPARAM m_lParam;
        CObject* m_pOwnerWnd = nullptr;
        BYTE m_nFlags = 0;
        // The links repeat the order of the window's m_arrItems. Every insertion, move and removal
        // has to update both, or walking the chain and walking by index give different results.
        TAB_ITEM_INFO* m_pPrev;
        TAB_ITEM_INFO* m_pNext;
    };

    CExtTabWnd();
    ~CExtTabWnd() override;

    // ---- items ----
    int GetItemCount() const { return static_cast<int>(m_arrItems.size()); }
    TAB_ITEM_INFO* GetItemAt(int nIndex) const;
    int FindItemIndex(const TAB_ITEM_INFO* pItem) const;
    // Differs from GetItemCount(), which is the size of the whole array and includes invisible
    // items. Item indices count the invisible ones too, so this number is no upper limit for an
    // index.
    int GetVisibleItemCount() const;
    TAB_ITEM_INFO* InsertItem(LPCTSTR strText, const CExtCmdIcon* pIcon = nullptr, DWORD dwStyle = 0,
                              int nIndex = -1, LPARAM lParam = 0, bool bUpdate = false);
    // bKeepIconHandle has no default, so a call with just a text and nullptr as the icon resolves
    // to the overload above.
    TAB_ITEM_INFO* InsertItem(LPCTSTR strText, HICON hIcon, bool bKeepIconHandle, DWORD dwStyle = 0,
                              int nIndex = -1, LPARAM lParam = 0, bool bUpdate = false);
    // Later items move down to close the gap: removing two items at index 1 turns old index 3 into
    // 1. Indices a caller holds, and those the window stores for selection and delayed selection,
    // go stale unless they are adjusted.
    int RemoveItems(int nIndex, int nCount = 1, bool bUpdate = false);
    bool MoveItem(int nFrom, int nTo, bool bUpdate = false);
    int FindItemByLParam(LPARAM lParam, int nStartAfter = -1, bool bVisible = true,
                         bool bInvisible = false) const;
    int FindItemByStyle(DWORD dwInclude, DWORD dwExclude = 0, int nStartAfter = -1) const;
    LPARAM GetItemLParam(int nIndex) const;
    bool IsItemEnabled(int nIndex) const;
    void GetItemGroupRange(int nIndex, int& nFirst, int& nLast, TAB_ITEM_INFO** ppFirst = nullptr,
                           TAB_ITEM_INFO** ppLast = nullptr) const;
    // The result is -1 while nothing is selected, which is also the initial state, so check it
    // before using it as an index.
    int SelectionGet() const { return m_nSelIndex; }
    TAB_ITEM_INFO* GetSelectedItem() const;
    int SelectionSet(int nIndex, bool bEnsureVisible = false, bool bUpdate = false);
    bool EnsureItemVisible(int nIndex, bool bUpdate = false);
    // Updating is on by default here but off in the methods that change items, selection or style.
    // Several changes can thus be made first and then shown with one call.
    void UpdateTabWnd(bool bUpdate = true);
    bool IsTabOrientationHorizontal() const { return GetOrientation() <= 1; }
    // Top is 0 and left is 2, the even orientation values; bottom is 1 and right is 3.
    bool IsTabOrientationTopOrLeft() const { return GetOrientation() == 0 || GetOrientation() == 2; }
    bool IsTabOrientationVertical() const { return !IsTabOrientationHorizontal(); }
    static bool RegisterTabWndClass();
    int HitTest(CPoint point) const;
    bool HoverSelectStart(int nIndex, UINT nPeriod = 200);
    // The item waiting for its delayed selection, or -1.
    int GetHoverSelectPending() const { return m_nHoverSelectIndex; }

    // ---- own virtual operations ----
    virtual bool IsMdiTabWindow() const { return false; }
    virtual bool IsOneNoteStyle() const { return false; }
    // The style is passed by reference, so an override can change what is reported for an item
    // without touching its stored bits.
    virtual void OnQueryItemStyle(const TAB_ITEM_INFO* pItem, DWORD& dwStyle) const;
    virtual void OnModifyItemStyle(TAB_ITEM_INFO* pItem, DWORD dwStyle, DWORD& dwRemove, DWORD& dwAdd);
    virtual void OnQueryItemStyleEx(const TAB_ITEM_INFO* pItem, DWORD& dwStyleEx) const;
    virtual void OnModifyItemStyleEx(TAB_ITEM_INFO* pItem, DWORD dwStyleEx, DWORD& dwRemove, DWORD& dwAdd);
    virtual void RemoveAllItems(bool bUpdate = false);
    virtual bool IsScrollingNeeded() const { return m_nScrollMaxPos > 0; }
    virtual bool IsScrollPending() const { return m_nScrollPendingDistance != 0; }
    virtual HFONT GetCustomItemFont() const { return nullptr; }
    virtual void GetItemFont(CFont& font, bool bSelected, int nOrientation = -1) const;
    // The strip's own queries, such as GetOrientation() and IsMultiRow(), call this virtual
    // instead of reading the field. An override that changes the bits therefore changes their
    // answers too.
    virtual DWORD GetTabWndStyle() const { return m_dwTabWndStyle; }
    virtual DWORD ModifyTabWndStyle(DWORD dwRemove, DWORD dwAdd, bool bUpdate = false);
    virtual DWORD GetTabWndStyleEx() const { return m_dwTabWndStyleEx; }
    // Extended bits reuse the numeric values of the ordinary ones. __ETWS_EX_CLOSE_ON_TABS is 1,
    // the same as __ETWS_ORIENT_BOTTOM, so passing it to ModifyTabWndStyle would address the
    // orientation and not the close buttons.
    virtual DWORD ModifyTabWndStyleEx(DWORD dwRemove, DWORD dwAdd, bool bUpdate = false);
    // Masks out the low two bits, whatever else is set. A style of 0x07 is equal widths (0x04)
    // plus 3, so the result is 3: right, which counts as vertical and not as top or left.
    virtual int GetOrientation() const { return static_cast<int>(GetTabWndStyle() & 3u); }
    virtual int SetOrientation(int nOrientation, bool bUpdate = false);
    virtual int FindItemByAccessChar(UINT nChar, int nStartAfter = -1, bool bRestartAtZero = true) const;
    // Takes two DWORD styles side by side, the window's WS_ bits and then the strip's __ETWS_
    // bits. Passing a tab style alone as the fourth argument compiles but replaces WS_CHILD and
    // the other window defaults.
    virtual BOOL Create(CWnd* pParentWnd, const RECT& rc = CRect(0, 0, 0, 0), UINT nDlgCtrlID = 0xFFFF,
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        DWORD dwTabStyle = __ETWS_ORIENT_TOP, CCreateContext* pContext = nullptr);
    bool IsInDragLoop() const { return m_bInDragLoop; }
    virtual void DoPaint(CDC& dc, const CRect& rcClient);
    virtual void MoveItemImpl(int nFrom, int nTo);
    virtual bool CreateHelper();
    virtual bool RecalcLayout();
    virtual void GetLayoutClientRect(CRect& rc) const;
    virtual bool OnMouseClick(CPoint point, bool bPressed, int nButton, UINT nFlags);
    virtual void OnMouseMove(UINT nFlags, CPoint point);
    virtual int GetRowSpacing() const { return 0; }
    virtual bool IsMultiRow() const { return (GetTabWndStyle() & __ETWS_MULTI_ROW) != 0; }
    virtual void AdjustVisibility() {}
    virtual bool PushedTrackingStart(int nButton, int nHitTest);
    virtual void PushedTrackingStop(bool bReleaseCapture = true);
    virtual bool HoverTrackingStart(int nHitTest);
    virtual void HoverTrackingStop(bool bReleaseCapture = true);
    virtual bool IsHoverRepaintNeeded();
    virtual bool OnStartDragItem(int nIndex);
    virtual bool DragLoop(int nIndex);
    virtual bool OnClickedButton(int nHitTest, bool bPressed, int nButton, UINT nFlags);
    // The default does nothing with the item: closing what the tab stands for is left to the
    // derived strip.
    virtual void OnClickedItemCloseButton(int nIndex) { (void)nIndex; }
    virtual bool OnClickedItem(int nIndex, bool bPressed, int nButton, UINT nFlags);
    virtual bool OnSelectionChange(int nOld, int nNew, bool bPreTest);
    virtual CExtCmdIcon* OnQueryItemIcon(const TAB_ITEM_INFO* pItem) const;
    // Returns a pointer to a string, not a copy, so an override must point to a string that
    // outlives the call, never to a local one.
    virtual const CString* OnQueryItemText(const TAB_ITEM_INFO* pItem) const;
    virtual const CString* OnQueryItemTooltipText(const TAB_ITEM_INFO* pItem) const;
    virtual CSize GetItemCloseButtonSize(const TAB_ITEM_INFO* pItem);
    virtual CExtCmdIcon* GetItemCloseButtonIcon(const TAB_ITEM_INFO* pItem);
    virtual int GetItemCloseButtonState(const TAB_ITEM_INFO* pItem);
    // This and the two removal hooks below are empty, so an override need not call them. bBefore
    // tells the call made ahead of a removal from the one made after it.
    virtual void OnItemInserted(int nIndex, TAB_ITEM_INFO* pItem) { (void)nIndex; (void)pItem; }
    virtual void OnItemsRemoving(int nIndex, int nCount, bool bBefore) { (void)nIndex; (void)nCount; (void)bBefore; }
    virtual void OnRemovingAllItems(bool bBefore) { (void)bBefore; }
    virtual void GetItemsAreaMargins(int& nBefore, int& nAfter, int& nAcross);
    virtual void PaintItem(CDC& dc, int nIndex);
    virtual void PaintEntire(CDC& dc, const CRect& rcClient);
    virtual void PaintClientArea(CDC& dc, const CRect& rcClient, const CRect& rcItemsArea,
                                 const CRect& rcNearBorderArea, int nOrientation, bool bGrouped);
    // The size is passed by reference, so an override can enlarge or limit it for the layout.
    virtual void OnItemMeasured(TAB_ITEM_INFO* pItem, CDC* pDC, CSize& size);
    virtual void PaintItemImpl(CDC& dc, const CRect& rcItemsArea, int nIndex, TAB_ITEM_INFO* pItem,
                               bool bTopOrLeft, bool bHorizontal, bool bSelected, bool bCentered,
                               bool bGrouped, bool bInGroupActive, bool bInvertedVerticalText,
                               const CRect& rcItem, CSize sizeText, CFont& font, const CString& sText,
                               CExtCmdIcon* pIcon);
    virtual bool PaintSelectedItemContent(CDC& dc, const CRect& rc);
    virtual void PaintButton(CDC& dc, const CRect& rc, int nHitTest, bool bTopLeft, bool bHorizontal,
                             bool bEnabled, bool bHover, bool bPushed, bool bGrouped);
    virtual void GetButtonSize(CSize& size, CDC* pDC, int nThickness);
    virtual void ScrollStep(int nDelta, bool bSmooth);
    virtual bool AreTooltipsEnabled() const { return true; }
    virtual bool OnItemMoving(int nFrom, int nTo) { (void)nFrom; (void)nTo; return true; }
    virtual void OnItemMoved(int nFrom, int nTo) { (void)nFrom; (void)nTo; }
    virtual int GetStripExtraSpace(int nOrientation);
    // Works with the same button size and gap as PlaceButtons. An override that adds a button has
    // to change both, so that the room reserved matches the room the buttons take.
    virtual int GetButtonsExtent(int nButtonSize, int nGap) const;
    virtual void PlaceButtons(CRect rc, int nButtonSize, int nGap);
    virtual CExtPopupMenuTipWnd* GetMenuTipWnd();
    virtual void ShowMenuTip(CExtPopupMenuTipWnd* pTip, const CRect& rcScreen, LPCTSTR strText);
    // During a drag this and the pushed query below report -1, so no item or button appears
    // hovered or pushed. The tracked values themselves are left as they are; code that needs them
    // then must read the fields.
    virtual int GetHoverHitTest() const { return m_bInDragLoop ? -1 : m_nHoverTrackingHitTest; }
    virtual int GetPushedHitTest() const { return m_bInDragLoop ? -1 : m_nPushedTrackingHitTest; }
    virtual CRect CalcLayoutInRect(CRect& rcOut, const CRect& rcIn);

    // ---- geometry and state read by painting, owners and tests ----
    const CRect& GetItemsArea() const { return m_rcTabItemsArea; }
    const CRect& GetNearBorderArea() const { return m_rcTabNearBorderArea; }
    CRect GetButtonRect(int nHitTest) const;
    int GetScrollPos() const { return m_nScrollPos; }
    int GetScrollMaxPos() const { return m_nScrollMaxPos; }
    // The distance still to be scrolled; any value other than 0 makes IsScrollPending() true. The
    // scroll position read in the meantime is not yet the final one.
    int GetScrollPendingDistance() const { return m_nScrollPendingDistance; }
    int GetItemsExtent() const { return m_nItemsExtent; }
    int GetVisibleFirst() const { return m_nVisibleFirst; }
    int GetVisibleLast() const { return m_nVisibleLast; }
    // The geometry getters above return stored values and do not run the layout. While this is
    // true, their rectangles and scroll limits can belong to an earlier state of the strip.
    bool IsLayoutOutOfDate() const { return (m_nState & stLayoutOutOfDate) != 0; }
    bool AreItemsShrunk() const { return (m_nState & stItemsShrunk) != 0; }
    bool IsButtonPressed(int nHitTest) const;
    // The client rectangle of an item (its strip rectangle moved by the band start and the
    // scroll position), empty for an invisible item.
    CRect GetItemClientRect(int nIndex) const;
    // Sets or reads the scroll position directly (limited to 0 .. maximum).
    void SetScrollPos(int nPos, bool bUpdate = false);
    CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }

    bool m_bReflectQueryRepositionCalcEffect = false;
    bool m_bReflectParentSizing = true;

    // The process-wide arrow cursor the windows register and set.
    static HCURSOR g_hCursor;
    static UINT g_nMsgPaintItemContent;

    // ---- what the paint managers ask ----
    int PmTabGetItemCount() const override { return GetItemCount(); }
    int PmTabGetSelectedIndex() const override { return m_nSelIndex; }
    int PmTabGetHoverIndex() const override;
    int PmTabGetPushedIndex() const override;
    int PmTabGetOrientation() const override { return GetOrientation(); }
    DWORD PmTabGetStyle() const override { return GetTabWndStyle(); }
    DWORD PmTabGetStyleEx() const override;
    bool PmTabIsItemEnabled(int nIndex) const override { return IsItemEnabled(nIndex); }
    bool PmTabIsItemVisible(int nIndex) const override;
    // The strip has a single close button object for all its items. What differs between items,
    // the rectangle and the state, is asked for separately by index, so the object must not store
    // anything about one item.
    CExtTabItemButton* PmTabGetCloseButton(int nIndex) override;
    int PmTabGetCloseButtonState(int nIndex) override;
    RECT PmTabGetCloseButtonRect(int nIndex) const override;
    bool PmTabIsOneNoteLook() const override { return IsOneNoteStyle(); }
    // The item PaintFlashingBarItem is painting, with its bar's flash colours.
    bool PmTabGetItemFlash(int nIndex, COLORREF& clrText, COLORREF& clrBack) const override;
    HWND GetBridgeHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;

protected:
    // The class declares no message map of its own; window messages reach its handlers through
    // this override.
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnTabTimer(UINT_PTR nIDEvent);
    // The frame's bar layout; in a parent laid out right to left a left strip takes its
    // band from the right edge and a right one from the left, unless bSwapInRtl is false.
    void OnSizeParent(AFX_SIZEPARENTPARAMS* pLayout, bool bSwapInRtl = true);
    void HideTips();
    // Tool 1 of the tool-tip control: the text over the rectangle (client coordinates).
    void SetToolTip(const CString& sText, const CRect& rc);
    void ShowTabListMenu();
    void RepaintNow();
    bool InActiveChain() const;
    static CString LoadButtonTip(int nHitTest);
    // The same measuring and placing steps for either layout.
    bool RecalcLayoutSingleRow(CDC& dc, const CRect& rcLayout);
    bool RecalcLayoutMultiRow(CDC& dc, const CRect& rcLayout);
    void MakeCloseButtonRect(TAB_ITEM_INFO* pItem, const CRect& rcReference);

    // State bits.
    enum : BYTE {
        stCreatedByCreate = 0x01,
        stLayoutOutOfDate = 0x02,
        stPushedTracking = 0x04,
        stHoverTracking = 0x08,
        stItemsShrunk = 0x10,
        stPressedPrev = 0x20,
        stPressedNext = 0x40,
        stPressedHome = 0x80,
    };
    enum : BYTE {
        // These values start again at 0x01 because the enum above already fills its byte. They
        // overlap it, so prEnd would read as stCreatedByCreate if it were stored in the wrong
        // byte.
        prEnd = 0x01,
        prHelp = 0x02,
        prClose = 0x04,
        prTabList = 0x08,
    };
    // Strips whose items stand for bars: the bar's command icon in the strip's command profile
    // (null without a window), and the item of a bar whose caption flashes, painted selected in
    // the flash colours while lit (false, nothing painted, otherwise).
    CExtCmdIcon* GetBarCommandIcon(CControlBar* pBar) const;
    bool PaintFlashingBarItem(CExtControlBar* pBar, bool bGrouped, CDC& dc, const CRect& rcItemsArea, int nIndex,
                              TAB_ITEM_INFO* pItem, bool bTopOrLeft, bool bHorizontal, bool bCentered,
                              bool bInGroupActive, bool bInvertedVerticalText, const CRect& rcItem, CSize sizeText,
                              CFont& font, const CString& sText, CExtCmdIcon* pIcon);
    // While PaintFlashingBarItem paints: the item's index and its bar's flash colours.
    int m_nFlashPaintIndex = -1;
    // COLORREF(-1) is 0xFFFFFFFF, which no RGB colour equals because RGB leaves the top byte 0.
    // Together with the index -1, which matches no item, it marks that no flashing item is being
    // painted.
    COLORREF m_clrFlashPaintText = COLORREF(-1), m_clrFlashPaintBack = COLORREF(-1);
    // Makes the object of a new item (derived strips give their own item kind).
    virtual TAB_ITEM_INFO* CreateItemObject(TAB_ITEM_INFO* pPrev, TAB_ITEM_INFO* pNext, LPCTSTR strText,
                                            const CExtCmdIcon* pIcon, DWORD dwStyle, LPARAM lParam);
    // Pressed marks are split over two sets of bits: previous, next and home among the state bits,
    // and end, help, close and tab list in the second enum. Going through these helpers by hit
    // code spares callers from knowing which set holds a button.
    bool GetPressedBit(int nHitTest) const;
    void SetPressedBit(int nHitTest, bool bSet);
    void ClearPressedBits();
    bool AnyPressedBit() const;

    // The close button painted inside the items.
    class CCloseButton : public CExtTabItemButton
    {
    public:
        // Stores the strip's pointer and nothing more. That matters because the member is built
        // with this while the strip is still under construction.
        explicit CCloseButton(CExtTabWnd* pTab) : m_pTab(pTab) {}
        void PaintTabItemButton(CDC& dc, CExtPaintManager* pPM, const RECT& rcButton, int nState,
                                BYTE nAlpha) override;
        CExtTabWnd* m_pTab;
    };

    CRuntimeClass* m_pLastPmClass = nullptr;
    CToolTipCtrl m_wndToolTip;
    HFONT m_hFont = nullptr;
    DWORD m_dwTabWndStyle = 0;
    DWORD m_dwTabWndStyleEx = 0;
    int m_nSelIndex = -1;
    // Both start at 0, so an empty strip that has not been laid out looks like the range 0 to 0.
    // Check the item count before using them as indices.
    int m_nVisibleFirst = 0, m_nVisibleLast = 0;
    // Holds an index, not an item pointer, so an insertion, move or removal while a selection is
    // waiting can make it refer to another item.
    int m_nHoverSelectIndex = -1;
    int m_nHoverTrackingHitTest = -1;
    int m_nVisibleItemCount = 0;
    int m_nItemsExtent = 0;
    int m_nScrollPos = 0;
    int m_nScrollMaxPos = 0;
    int m_nScrollPendingDistance = 0;
    CRect m_rcTabItemsArea{0, 0, 0, 0};
    CRect m_rcTabNearBorderArea{0, 0, 0, 0};
    CRect m_rcBtnScrollPrev{0, 0, 0, 0}, m_rcBtnScrollNext{0, 0, 0, 0}, m_rcBtnScrollHome{0, 0, 0, 0},
        m_rcBtnScrollEnd{0, 0, 0, 0}, m_rcBtnHelp{0, 0, 0, 0}, m_rcBtnClose{0, 0, 0, 0},
        m_rcBtnTabList{0, 0, 0, 0};
    // Holds plain pointers, so erasing an entry does not delete its item. The position in the
    // vector is the item's index, and the items' previous and next links have to match it.
    std::vector<TAB_ITEM_INFO*> m_arrItems;
    CExtCmdIcon m_iconItemCloseButton;
    // Kept apart from the icon because an empty icon alone cannot tell a load not yet tried from
    // one that failed.
    bool m_bCloseIconTried = false;
    // Starts out of date, so a new strip does not pass its empty initial rectangles off as a
    // finished layout.
    BYTE m_nState = stLayoutOutOfDate;
    BYTE m_nPressed = 0;
    // The initial -1 is also the value of __ETWH_NOWHERE, so no tracking and a hit on nothing look
    // the same here.
    int m_nPushedTrackingHitTest = -1;
    int m_nPushedTrackingButton = -1;
    bool m_bPushedTrackingCloseButton = false;
    CRect m_rcRecalcLayout{0, 0, 0, 0};
    CPoint m_ptStartDrag{-1, -1};
    CRect m_rcLastMovedItem{0, 0, 0, 0};
    bool m_bInDragLoop = false;
    CCloseButton m_closeButton{this};
    bool m_bToolAdded = false;
    HWND m_hWndMarker = nullptr;

    friend class TAB_ITEM_INFO;
};
