// Tabbed bar containers: the page bars are docked into the container's inner dock bar,
// all stacked over one rectangle, and a tab strip picks the page on top. The strip shows
// only while more than one page is visible.
#pragma once

#include "CExtDynControlBar.h"
#include "CExtDynTabWnd.h"

class CExtDockDynTabBar : public CExtDockDynBar
{
    DECLARE_DYNCREATE(CExtDockDynTabBar)
public:
    CExtDockDynTabBar();
    ~CExtDockDynTabBar() override;

    CExtDynTabControlBar* GetTabContainer() const;
    // The page bars in tab order (detached tabs left out).
    void CollectDockedBars(std::vector<CControlBar*>& arr) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnDynamicLayoutUpdate() override;
    void OnDynamicLayoutOptimize() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A page leaving the container takes its tab with it.
    using CExtDockBar::RemoveControlBar;
    bool RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder, bool bDelayRecalc) override;
    // Every page over the whole client area; with bNotify each page lays out its child.
    void LayoutPages(bool bNotify, bool bForce = false);
    // Set when the pages must be placed again.
    bool m_bPagesDirty = true;
};

class CExtDynTabControlBar : public CExtDynControlBar
{
    DECLARE_DYNCREATE(CExtDynTabControlBar)
public:
    CExtDynTabControlBar();
    ~CExtDynTabControlBar() override;

    // ---- own operations ----
    virtual CExtDynTabWnd* GetTabWnd();
    virtual bool OnTabSelectionNotify(int nOldIndex, int nNewIndex, bool bPreNotify);

    void InvalidateTabWnd();
    bool IsTabWndVisible() const;
    void InsertBar(CControlBar* pBar, int nIndex = -1, bool bRecalcFrame = true);
    void RemoveBarTab(CControlBar* pBar);
    void EnsureTabSelected();
    void SyncBarTab(CControlBar* pBar);
    void RefreshBarTabs();
    int CalcTabStripHeight();
    void SelectVisibleTab(int n, bool bEnsureVisible = true, bool bUpdate = true);
    void RestoreDraggedTab(CControlBar* pBar);
    // The bar of the selected tab, or null.
    CExtControlBar* GetSelectedBar();
    // Whether the page bar shows in the container (visible and taking part in docking).
    static bool IsPageShown(CControlBar* pBar);

    // ---- control bar overrides ----
    CExtDockDynBar* CreateInnerDockBar() override { return new CExtDockDynTabBar; }
    void RepositionSingleChild(int cx = -1, int cy = -1, bool bNotify = true) override;
    bool IsBarWithGripper(bool* pbGripperAtTop = nullptr, bool* pbTextOnGripper = nullptr) const override;
    void GetCaptionText(int nKind, CString& strText) const override;
    int CalcMinWidth() const override;
    int CalcMinHeight() const override;
    void ShowViaFrame(bool bShow, bool bDelay, bool bActiveTabOnly) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool CanTabWith(CExtControlBar* pBar) const override;
    bool NcButtons_HandleQueryVisibility(bool& bVisible, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam) override;
    bool NcButtons_HandleDraw(CDC& dc, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam) override;
    bool NcButtons_HandleHitTest(UINT& nHit, CPoint pt, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam) override;

    CExtDynTabWnd* m_pWndDynTabs = nullptr;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    int OnCreateContainer() override;
    void CollectClickTargets(std::vector<HWND>& arr) const override;
    bool IsAloneInMiniFrame() const;
    void SyncStripOrientation();
};

class CExtDynamicTabbedControlBar : public CExtDynTabControlBar
{
    DECLARE_DYNCREATE(CExtDynamicTabbedControlBar)
public:
    CExtDynamicTabbedControlBar();
    ~CExtDynamicTabbedControlBar() override;
    DWORD m_dwDynamicValue = 0;
    bool CanTabWith(CExtControlBar* pBar) const override;
    // The caption buttons of dynamic bars: close, auto-hide and the state menu.
    void CreateNcAreaButtons() override;
};
