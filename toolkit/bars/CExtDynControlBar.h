// Nested containers: a CExtDynControlBar sits in a dock bar like any bar and owns a
// CExtDockDynBar that fills its client area; the bars docked into that inner dock bar form
// rows that share the container's size. An emptied container destroys itself; with one bar
// left, that bar takes the container's place in the outer dock bar.
#pragma once

#include <framework/framework.h>
#include <framework/bars.h>

#include <memory>
#include <vector>

#include "CExtControlBar.h"
#include "CExtDockBar.h"

class CExtDynControlBar;

class CExtDockDynBar : public CExtDockBar
{
    DECLARE_DYNCREATE(CExtDockDynBar)
public:
    CExtDockDynBar();
    ~CExtDockDynBar() override;

    // One row of visible bars.
    struct VisibleLayoutItem_t
    {
        std::vector<CExtControlBar*> m_arrBars;
        int m_nPreferredThickness = 0;
        int m_nMinThickness = 0;
        int m_nLength = 0;
        bool m_bSplitEvenly = false;
        bool IsEmpty() const { return m_arrBars.empty(); }
    };
    // The rows with their totals.
    struct VisibleLayout_t
    {
        std::vector<std::unique_ptr<VisibleLayoutItem_t>> m_arrRows;
        int m_nPreferredThicknessTotal = 0;
        int m_nMinThicknessTotal = 0;
        int m_nLongestMinLength = 0;
        int m_nVisibleBars = 0;
        int m_nShownOrHiddenBars = 0;
        bool HasBars() const;
    };

    // Flag bits.
    enum : BYTE {
        kLeftFrameList = 0x01,
        kSizeChanged = 0x02,
        kRedistribute = 0x04,
    };
    BYTE m_nDynFlags = 0;

    // Rows run left to right in a top or bottom container, top to bottom otherwise.
    bool IsHorzLayout() const;
    // The container owning this dock bar (its parent window), or null.
    CExtDynControlBar* GetContainer() const;

    virtual void CollectDockedBars(std::vector<CControlBar*>& arr);
    void BuildVisibleLayout(VisibleLayout_t& layout);
    void DistributeLayout(VisibleLayout_t& layout);
    // Carries out the delayed shows and hides of the bars docked here (the frame's layout
    // does that only for its own dock bars).
    void ApplyPendingShow();
    // The first step of a fixed layout: the pending shows (when stretching) and the
    // dock bar's window size, which is the layout's answer.
    CSize PrepareFixedLayout(BOOL bStretch);
    // Leaves the docking frame's bar list once (the frame must not lay it out or find it by id).
    void LeaveFrameList();

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnDynamicLayoutUpdate() override;
    void OnDynamicLayoutOptimize() override;
    CExtDynAutoHideArea* GetAutoHideArea() const override;
    void SetOptimizationLock(bool bLock) override;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    // Moves the bars of the layout to their places (one deferred batch).
    void PlaceLayout(VisibleLayout_t& layout);
    // The only bar left takes the container's place in the outer dock bar.
    void DissolveIntoOuter(CExtControlBar* pBar, CExtDynControlBar* pContainer);
};

class CExtDynControlBar : public CExtControlBar
{
    DECLARE_DYNCREATE(CExtDynControlBar)
public:
    CExtDynControlBar();
    ~CExtDynControlBar() override;

    CExtDockDynBar* m_pWndDynDocker = nullptr;

    // ---- own operations ----
    virtual CSize CalcInnerMinSize();
    virtual bool IsRowRedistributionEnabled() const { return false; }
    virtual CExtDockDynBar* CreateInnerDockBar() { return new CExtDockDynBar; }

    // The toolkit bars docked in the inner dock bar, in array order.
    void GetInnerBars(std::vector<CExtControlBar*>& arr) const;
    bool HasInnerDockBar() const;

    // Creates the container as a dock site's child bar the way the layout loader and the
    // drag loop make one (no window text, all-side docking, listed in the frame).
    bool CreateInFrame(CFrameWnd* pFrame, UINT nID, DWORD dwStyle);

    // ---- control bar overrides ----
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void RepositionSingleChild(int cx = -1, int cy = -1, bool bRedistribute = true) override;
    int CalcMinWidth() const override;
    int CalcMinHeight() const override;
    CSize GetDefaultFloatingSize() const override;
    bool IsBarWithGripper(bool* pbGripperAtTop = nullptr, bool* pbTextOnGripper = nullptr) const override;
    void ShowViaFrame(bool bShow, bool bDelay, bool bActiveTabOnly) override;
    void DoPaint(CDC* pDC) override;
    void PaintClientArea(CDC& dc) override;
    void PaintNcArea(CDC& dc) override;

    bool CanResizeRow() const override;
    bool CanResizeBar() const override;
    bool CanToggleFloatingState() const override;
    bool CanShowOptionsMenu() const override;
    bool CanCloseBar() const override;
    bool CanAutoHide() const override;
    bool CanTabWith(CExtControlBar* pBar) const override;
    bool IsRowMinimized() const override;
    void SetRowMinimized(bool bSet) override;
    void OnBarLayoutEvent(CExtControlBar* pSource, int nEvent, bool bStart, bool bFinal) override;

    bool NcButtons_HandleClick(CExtBarNcAreaButton* pButton, CPoint pt, CExtControlBar* pBar, LPARAM lParam) override;
    void NcButtons_PostClick(CExtBarNcAreaButton* pButton, CPoint pt, CExtControlBar* pBar, LPARAM lParam) override;
    bool NcButtons_HandleQueryVisibility(bool& bVisible, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam) override;
    bool NcButtons_HandleDraw(CDC& dc, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam) override;
    bool NcButtons_HandleHitTest(UINT& nHit, CPoint pt, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam) override;
    bool NcButtons_HandleQueryCursor(HCURSOR& hCursor, CPoint pt, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam) override;
    bool NcButtons_HandleReposition(CExtBarNcAreaButton* pPrevButton, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam) override;
    bool NcButtons_HandleToolHitTest(INT_PTR& nResult, CPoint pt, TOOLINFO* pTI, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam) override;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    virtual int OnCreateContainer();
    // The windows the click query and the click notification walk (they may be destroyed
    // by a handler).
    virtual void CollectClickTargets(std::vector<HWND>& arr) const;
    bool m_bOwnRowMinimized = false;
};
