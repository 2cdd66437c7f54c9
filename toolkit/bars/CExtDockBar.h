// CExtDockBar: the toolkit's dock bar along one side of a frame. It keeps the framework's bar
// array (entry 0 null, a null ends each row, values below 0x10000 are place holders), docks
// and removes bars with the toolkit's rules, packs bars edge to edge and paints through the
// paint manager. A frame can hold several circles of dock bars per side, one inside the
// other: circle 0 are the CExtDockOuterBar dock bars with their row-fitting layout, inner
// circles are plain CExtDockBar objects created on demand and removed when emptied.
#pragma once

#include <framework/framework.h>
#include <framework/bars.h>
#include <framework/frame.h>

#include <vector>

#include "ExtPaintManagerHolder.h"

class CExtControlBar;
class CExtDynAutoHideArea;
class CExtDockDynBar;

// What a tool bar remembers of its place in its row: its priority (0 unassigned, 1 most
// important), the place the user last gave it and its preferred extent along the row.
struct CExtBarRowOrderRecord
{
    int m_nKey = 0;
    CRect m_rcPreferred;
    int m_nPreferredWidth = 0;
    int m_nPreferredHeight = 0;
    DWORD m_dwFlags = 0;   // bit 0: the place was given over the whole row
};

class CExtDockBar : public CDockBar, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtDockBar)
public:
    explicit CExtDockBar(UINT nCircleNo = 0);
    ~CExtDockBar() override;

    static bool RegisterDockBarClass();
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    BOOL DestroyWindow() override;
    HWND GetBridgeHwnd() override { return m_hWnd; }

    UINT GetCircleNo() const { return m_nCircleNo; }
    CExtDockBar* GetOuterDockBar() const { return m_pDockBarOuter; }
    CExtDockBar* GetInnerDockBar() const { return m_pDockBarInner; }
    const CRect& GetInnerEdge() const { return m_rcInnerEdge; }
    bool IsOptimizationLocked() const { return m_bLockOptimization; }

    // ---- own virtual operations ----
    // The customize site enters or leaves customize mode (nothing for a dock bar).
    virtual void OnCustomizeModeEnter() {}
    virtual void OnCustomizeModeLeave() {}
    virtual void NotifyAutoHideAreaA() {}
    virtual void NotifyAutoHideAreaB() {}
    virtual CExtDynAutoHideArea* GetAutoHideArea() const { return m_pAutoHideArea; }
    virtual void SetOptimizationLock(bool bLock) { m_bLockOptimization = bLock; }
    virtual void OnDynamicLayoutUpdate();
    virtual void OnDynamicLayoutOptimize();

    // ---- docking ----
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr) override;
    virtual void DockControlBar(CControlBar* pBar, LPCRECT lpRect, bool bReposition, bool bNoOptimize);
    BOOL RemoveControlBar(CControlBar* pBar, int nPosExclude = -1, int nAddPlaceHolder = 0) override;
    virtual bool RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder, bool bDelayRecalc);
    void RemovePlaceHolder(CControlBar* pBar, bool bSearchFrame, bool* pbRemoved = nullptr);
    void RemovePlaceHolder(UINT nID, bool bSearchFrame, bool* pbRemoved = nullptr);
    void RemoveAllPlaceHolders(bool bSearchFrame);
    static void RemovePlaceHolderFromFrame(CFrameWnd* pFrame, UINT nID, bool* pbRemoved = nullptr);
    void DockControlBarAtEnd(CControlBar* pBar, bool bAtStart, bool bOptimize);
    void DockControlBarNextToRow(CControlBar* pRefBar, CControlBar* pBar, bool bBefore);
    // Empties the array before the dock bar goes; the bars move to their docking frame
    // unless bReparent is false (the frame itself is being destroyed).
    void DetachAllBars(bool bReparent = true);
    bool IsEmptyBarArray() const;
    // Puts a row break before the bar (it starts a row) or takes one away (it joins the
    // row before); nothing for the first bar of the array.
    void SetRowBreakBefore(CControlBar* pBar, bool bBreak);
    int GetAvailableRowLength(bool bHorz) const;

    // ---- circles ----
    UINT GetInnerCircleNo();
    static UINT AppendInnerCircle(CFrameWnd* pFrame);
    CExtDockBar* GetCircleDockBar(UINT nCircleNo);
    CExtDockBar* GetSiblingDockBar(UINT nDockBarID, bool bCreate);
    static CExtDockBar* FindCircleDockBar(CFrameWnd* pFrame, UINT nCircleNo, UINT nDockBarID, bool bCreate);
    // The highest circle the frame can fill: every inner circle holds one of the frame's
    // resizable bars at least (alone or inside a container), so there are no more circles
    // than such bars.
    static UINT GetCircleLimit(CFrameWnd* pFrame);
    static void InsertCircle(CFrameWnd* pFrame, UINT nCircleNo);
    void InsertCircleAt(UINT nCircleNo);
    void InsertCircleAfter();
    static void OptimizeCircles(CFrameWnd* pFrame);
    void OptimizeFrameCircles();
    void RemoveFromCircleChain();

    // ---- rows of outer dock bars ----
    // One bar of the row being laid out.
    struct OuterLayoutItemData
    {
        CControlBar* m_pBar = nullptr;
        bool m_bVisible = false;
        CSize m_sizeDesired;
        CSize m_sizeMin;
        CRect m_rcLayout;
        CRect m_rcPrevious;
    };
    typedef std::vector<OuterLayoutItemData> RowItems;

    void PromoteBarInRowOrder(CControlBar* pBar);
    void SlideBarInRow(CControlBar* pBar, int nDelta, bool* pbRowFull);
    bool MoveBarToRow(CControlBar* pBar, const std::vector<CControlBar*>& arrTargetRow, int nDelta);
    // Lays the row holding pBar out again from its bars' row order records (records not yet
    // assigned are made from the places the bars have) and moves the bars there.
    void RelayRowFromRecords(CControlBar* pBar);
    // The bars of the row holding pBar, in array order.
    std::vector<CControlBar*> GetRowBars(CControlBar* pBar) const;

    // The row layout's steps.
    void LayoutRow(CSize& sizeSoFar, const CSize& sizeAvail, CPoint& pt, bool bHorz, HDWP* pDWP,
                   RowItems& items, int* pnRowCount, bool* pbWrapped, bool* pbRowFull = nullptr);
    bool FitRowSegment(RowItems& items, int nFirst, int nLast, int nAvail, bool bHorz,
                       bool& bAllFit, bool* pbRowFull);
    // Gives the more important bars of a shrunk segment back their preferred lengths from
    // the less important ones.
    void RebalanceRowSegment(RowItems& items, int nFirst, std::vector<CRect>& rcs, bool bHorz);
    void OrderRowItems(bool bHorz, std::vector<int>& arrOrder, RowItems& items, bool bCreate,
                       int nFrom, int nTo);
    void EqualizeRowThickness(RowItems& items, int nFirst, int nLast, bool bHorz);
    void ShiftRowItems(RowItems& items, int nIndex, int nDelta, int nAvail, bool bHorz, bool bPush);
    // Only bars that are not toolkit bars, or toolkit bars in fixed mode, wrap into a new row.
    static bool BarMayWrap(CControlBar* pBar);
    static void EndRow(int& nThickness, CSize& sizeSoFar, CPoint& pt, bool bHorz);
    OuterLayoutItemData MakeRowItem(CControlBar* pBar, const CSize& sizeAvail, bool bHorz);
    // Lays the row holding pBar out from the origin and moves its bars; the row's records.
    RowItems LayRowOut(CControlBar* pBar, CPoint ptOrigin);

    // ---- framework overrides ----
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void DoPaint(CDC* pDC) override;
    void DrawBorders(CDC* pDC, CRect& rect) override;

    // The circle-linking members are handed on by the inner-circle operations.
    CExtDockBar* m_pDockBarOuter = nullptr;
    CExtDockBar* m_pDockBarInner = nullptr;
    CExtDynAutoHideArea* m_pAutoHideArea = nullptr;
    CRect m_rcInnerEdge;
    UINT m_nCircleNo;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSizeParentEx(WPARAM wParam, LPARAM lParam);
    // The bar context menu of the docking frame at a screen point (right click on the dock
    // bar); none while customizing or in context-help mode, or without a toolkit bar here.
    void OnContextMenuDock(CPoint ptScreen);
    bool IsInContextHelpMode() const;
    void UnlinkCircle();
    // The available size of a layout: the layout rectangle when set, else the frame's client.
    CSize GetAvailableSize() const;
    // Array position where a bar of this dock bar's row starts / the row's null after it.
    int RowStart(int nPos) const;
    int RowEnd(int nPos) const;
    // Removes the entry at nPos, and the row's null with it when the row became empty.
    void RemoveEntryAt(int nPos);
    void RepaintDockedBar(CControlBar* pBar);
    // The inner dock bars of the containers docked here.
    std::vector<CExtDockDynBar*> NestedInnerDockBars() const;

    bool m_bLockOptimization = false;
    bool m_bInDynamicLayoutUpdate = false;
};

class CExtDockOuterBar : public CExtDockBar
{
    DECLARE_DYNCREATE(CExtDockOuterBar)
public:
    CExtDockOuterBar();
    ~CExtDockOuterBar() override;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // One step of the deferred frame layout of timer 901; true when the frame was laid out.
    bool DeferredFrameLayoutStep();

    BYTE m_nOuterFlags = 0;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};
