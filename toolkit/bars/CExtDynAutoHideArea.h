// CExtDynAutoHideArea: the tab strip of the auto-hidden bars of one frame edge. Each tab stands
// for one auto-hidden bar (the item's data value); the pages of an auto-hidden tabbed
// container form one group. Selecting a tab slides its bar out of the edge in the frame's
// auto-hide slider (CExtDynAutoHideSlider); the strip lies inside the side's outer dock bar.
#pragma once

#include <framework/framework.h>
#include <framework/frame.h>
#include <framework/ole.h>

#include "CExtTabWnd.h"

class CControlBar;
class CExtControlBar;
class CExtDynAutoHideSlider;

class CExtDynAutoHideArea : public CExtTabWnd
{
    DECLARE_DYNCREATE(CExtDynAutoHideArea)
public:
    CExtDynAutoHideArea();
    ~CExtDynAutoHideArea() override;

    // OLE data dragged over a tab slides its bar out; nothing is ever dropped.
    class CDynDropTarget : public COleDropTarget
    {
    public:
        explicit CDynDropTarget(CExtDynAutoHideArea* pArea = nullptr) : m_pArea(pArea) {}
        DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
        DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
        CExtDynAutoHideArea* m_pArea;
        CExtDynAutoHideSlider* m_pSlider = nullptr;
    };
    CDynDropTarget m_oleDropTarget;

    CExtDynAutoHideSlider* m_pWndSlider = nullptr;
    // Bit 0: the selection changes are the strip's own and slide nothing; bit 1: the frame
    // need not be active for them.
    BYTE m_nAreaFlags = 0;
    CRect m_rcLastWindow{0, 0, 0, 0};
    // The next selection came from the keyboard: its bar slides out at once.
    bool m_bKeyboardSelect = false;

    // nSide: 59419 top, 59422 bottom, 59420 left or 59421 right.
    virtual bool Create(CFrameWnd* pFrame, CExtDynAutoHideSlider* pSlider, UINT nSide);
    void AppendBar(CExtControlBar* pBar, bool bNoSlideOut);
    void RemoveBar(CExtControlBar* pBar, bool bDelayShow);
    CExtDynAutoHideSlider* GetAutoHideSlider() const { return m_pWndSlider; }
    bool MayTabsReact() const;
    // The side's dock bar passes these on; the slider does nothing with them.
    void NotifyA();
    void NotifyB();
    UINT GetSide() const;

    // The area of the bar's frame with a tab for the bar (top, bottom, left, right), its tab
    // index in *pnIndex (-1 without one).
    static CExtDynAutoHideArea* FindAutoHideArea(CControlBar* pBar, int* pnIndex = nullptr);
    // The four areas of the frame that owns hWnd (of a mini frame: its parent frame).
    static void GetFrameAutoHideAreas(HWND hWnd, CExtDynAutoHideArea** ppTop, CExtDynAutoHideArea** ppBottom,
                                      CExtDynAutoHideArea** ppLeft, CExtDynAutoHideArea** ppRight);
    // Equips a frame whose docking is enabled with its slider and the four areas; false when
    // a window cannot be created (or the frame has no outer dock bars).
    static bool FrameEnableAutoHide(CFrameWnd* pFrame);
    // Puts the four strips of the frame right after its outer right dock bar, top, bottom,
    // left, right, so the frame's layout gives them their places inside the outer dock bars.
    static void AdjustFrameAreasZOrder(CFrameWnd* pFrame);
    // The slider of the bar's side (null for a bar without an auto-hide area).
    static CExtDynAutoHideSlider* SliderOfBar(const CControlBar* pBar);

    bool OnClickedItem(int nIndex, bool bPressed, int nButton, UINT nFlags) override;
    bool OnSelectionChange(int nOld, int nNew, bool bPreTest) override;
    CExtCmdIcon* OnQueryItemIcon(const TAB_ITEM_INFO* pItem) const override;
    const CString* OnQueryItemText(const TAB_ITEM_INFO* pItem) const override;
    void PaintItemImpl(CDC& dc, const CRect& rcItemsArea, int nIndex, TAB_ITEM_INFO* pItem,
                       bool bTopOrLeft, bool bHorizontal, bool bSelected, bool bCentered,
                       bool bGrouped, bool bInGroupActive, bool bInvertedVerticalText,
                       const CRect& rcItem, CSize sizeText, CFont& font, const CString& sText,
                       CExtCmdIcon* pIcon) override;
    void GetItemsAreaMargins(int& nBefore, int& nAfter, int& nAcross) override;
    void AdjustVisibility() override;
    void OnItemInserted(int nIndex, TAB_ITEM_INFO* pItem) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void OnAreaContextMenu(CPoint ptScreen);
    void OnWindowRectChanged(bool bPositionOnly);
    // Ctrl+PageUp/PageDown: the next (previous) tab whose bar is hidden; true when eaten.
    bool CycleTabs(bool bForward);
};
