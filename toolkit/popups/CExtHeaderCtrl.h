// CExtHeaderCtrl: the toolkit's owner-painted column header. It subclasses a native header
// (normally the header of a report list) and does its own painting, hit testing, divider
// tracking, column dragging and tips, so every part of an item is drawn by the current paint
// manager. Per item it keeps an icon, an optional push button at the right edge with its own
// icon, two tip texts and a width range; it shows a sort arrow on every sorted column.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "CExtListCtrlDataSortOrder.h"
#include "ExtCmdIcon.h"
#include "ExtPaintManagerHolder.h"

#include <vector>

class CExtPopupMenuTipWnd;

class CExtHeaderCtrl : public CHeaderCtrl, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtHeaderCtrl)
public:
    struct EXTENDED_ITEM_DATA
    {
        EXTENDED_ITEM_DATA() = default;
        EXTENDED_ITEM_DATA(const EXTENDED_ITEM_DATA&) = default;
        EXTENDED_ITEM_DATA& operator=(const EXTENDED_ITEM_DATA&) = default;
        virtual ~EXTENDED_ITEM_DATA() = default;
        bool IsResizable() const { return m_nExtentMin < m_nExtentMax; }

        CExtCmdIcon m_iconItem;
        CExtCmdIcon m_iconButton;
        CString m_strTipTextItem;
        CString m_strTipTextButton;
        int m_nExtentMin = 0;
        int m_nExtentMax = 32767;
        BYTE m_nFlags = 0;   // bit 0: the column may not be dragged
    };

    enum { ITEM_NOT_DRAGGABLE = 0x01 };
    // State flag bits.
    enum { STATE_ON_BUTTON = 0x01, STATE_ON_DIVIDER = 0x02, STATE_END_TRACKING = 0x04 };

    CExtHeaderCtrl();
    ~CExtHeaderCtrl() override;

    HWND GetBridgeHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    void OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndSource, WPARAM wParam, LPARAM lParam) override;

    // Overridable operations, in this order.
    virtual void OnItemTrackNotify(NMHEADER& nmh);
    virtual CExtPopupMenuTipWnd* OnQueryTipWnd();
    virtual void OnShowTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen, LPCTSTR strText);
    virtual int HitTestEx(const POINT& ptClient, bool* pbOnButton = nullptr, bool* pbOnDivider = nullptr,
                          bool bSkipHidden = false) const;
    virtual void OnPaintBackground(CDC& dc, const RECT& rcClient);
    virtual CSize OnCalcItemSize(int nItem) const;
    virtual void OnCalcItemLayout(int nItem, const RECT& rcItem, RECT* prcContent = nullptr,
                                  RECT* prcIcon = nullptr, RECT* prcText = nullptr,
                                  RECT* prcSortArrow = nullptr, RECT* prcButton = nullptr,
                                  RECT* prcButtonIcon = nullptr, bool* pbSorted = nullptr,
                                  bool* pbSortedAscending = nullptr) const;
    virtual void OnPaintItem(CDC& dc, const HDITEMA& item, int nItem, const RECT& rcItem,
                             bool bDraggedImage);
    virtual void OnItemClick(int nItem, int nMouseButton);
    virtual void OnItemButtonClick(int nItem);
    virtual void OnItemDblClick(int nItem);
    virtual LRESULT DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void EndTracking();
    // For the current cursor position when given (-32767, -32767); true when a cursor was set.
    virtual bool UpdateCursor(CPoint ptScreen = CPoint(-32767, -32767));
    virtual bool IsItemDraggable(int nItem) const;
    virtual CSize GetDragStartThreshold() const;
    virtual int DropTargetFromPoint(const POINT& ptClient) const;
    virtual void DoDragColumn(int nItem, CPoint ptPressClient, bool bNotify);
    virtual void MoveColumn(int nFromItem, int nToItem);
    virtual bool OnPaintDraggedItem(CDC& dc, const RECT& rcItem);
    virtual void SortOrderGet(CExtListCtrlDataSortOrder& order) const;
    virtual void SortOrderSet(const CExtListCtrlDataSortOrder& order);
    virtual EXTENDED_ITEM_DATA& ExtendedItemDataGet(int nItem);
    virtual int ItemWidthGet(int nItem) const;
    virtual void ItemWidthSet(int nItem, int nWidth, bool bRedraw = true);

    const EXTENDED_ITEM_DATA& ExtendedItemDataGet(int nItem) const
    {
        return const_cast<CExtHeaderCtrl*>(this)->ExtendedItemDataGet(nItem);
    }
    // Display position of an item and the item at a display position; -1 when out of range
    // or the order cannot be read.
    int OrderIndexFromItem(int nItem) const;
    int ItemFromOrderIndex(int nOrderIndex) const;
    // The sort order the arrows show.
    const CExtListCtrlDataSortOrder& SortOrder() const { return m_sortOrder; }

    // Read by tests and owners: the pointer state.
    int GetHoverItem() const { return m_nHoverItem; }
    int GetPressedItem() const { return m_nPressedItem; }
    BYTE GetStateFlags() const { return m_nStateFlags; }
    bool IsResizing() const { return m_nPressedItem >= 0 && (m_nStateFlags & STATE_ON_DIVIDER) != 0; }
    HCURSOR CursorResize() const { return m_hCursorResize; }
    HCURSOR CursorOpenDivider() const { return m_hCursorOpenDivider; }
    HCURSOR CursorNoDrop() const { return m_hCursorNoDrop; }
    HCURSOR CursorDrag() const { return m_hCursorDrag; }
    HCURSOR CursorNormal() const { return m_hCursorNormal; }

    static UINT g_nMsgHeaderButtonClick;

    bool m_bToolTipsAllowed = true;
    int m_nDividerHotWidth = 2;
    int m_nTipStyle = 6;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

    LRESULT OnHitTestMessage(HDHITTESTINFO* pInfo) const;
    void ResetTracking();
    void SyncExtendedData() const;
    void SendHeaderNotify(UINT nCode, int nItem, int nButton, const HDITEMA* pItem = nullptr);
    void DoPaint();
    // Reads the item (text, format, image, order) and paints it into the rectangle.
    void PaintItemAt(CDC& dc, int nItem, const RECT& rcItem, bool bDragged);
    void OnMouseMoveImpl(UINT nFlags, CPoint pt);
    void OnLButtonDownImpl(CPoint pt);
    void OnLButtonUpImpl(CPoint pt);
    void HideTip();
    bool IsActiveChain() const;
    bool IsUnderPointer(CPoint ptScreen) const;
    bool ReadOrder(std::vector<int>& arr) const;

    CExtListCtrlDataSortOrder m_sortOrder;
    mutable std::vector<EXTENDED_ITEM_DATA> m_arrExtData;
    CPoint m_ptPress;
    int m_nHoverItem;
    int m_nHoverOrder;
    int m_nPressedItem;
    int m_nPressedOrder;
    int m_nWidthAtPress;
    BYTE m_nStateFlags;
    HCURSOR m_hCursorNormal;
    HCURSOR m_hCursorResize;
    HCURSOR m_hCursorOpenDivider;
    HCURSOR m_hCursorDrag;
    HCURSOR m_hCursorNoDrop;
};
