// CExtControlBar: the toolkit's dockable bar window, base of every toolkit bar. It keeps the
// process-wide list of bars, creates its window in its own class, handles delayed showing,
// command updates, client painting and the metric query, and docks through the toolkit's
// dock bars (CExtDockBar). Frames prepare for toolkit docking with FrameEnableDocking.
#pragma once

#include <framework/framework.h>
#include <framework/bars.h>
#include <framework/frame.h>

#include <vector>

#include "ExtAnimation.h"
#include "ExtMouseCaptureSink.h"
#include "ExtPaintManager.h"
// The bar is a drop target and a drop source of command drags; the customize site itself
// is reached through its virtual operations only.
#include "../ribbon/CExtCustomizeSite.h"

class CExtDockBar;
struct CExtBarRowOrderRecord;
class CExtBarNcAreaButton;
class CExtCustomizeSite;
class CExtMiniDockFrameWnd;
class CExtPopupMenuWnd;
class CExtControlBar;

// The object a bar hands its flagged notification to (CExtControlBar::OnFlaggedNotify).
class CExtControlBarNotifySink
{
public:
    virtual ~CExtControlBarNotifySink() = default;
    virtual void OnControlBarNotify(CExtControlBar* pBar, LPARAM lParam) = 0;
};

// Makes the module's own resources current for the loads of toolkit strings and menus and
// restores the previous resource handle when it goes (once).
class CExtLocalResourceHelper
{
public:
    CExtLocalResourceHelper();
    ~CExtLocalResourceHelper();
    void Restore();

private:
    HINSTANCE m_hInstOld = nullptr;
    bool m_bRestored = false;
};

// The bar is the animation site of its own animated parts (the buttons of tool bars); its
// window carries their timers.
class CExtControlBar : public CControlBar,
                       public CExtMouseCaptureSink,
                       public CExtCustomizeSite::ICustomizeDropTarget,
                       public CExtCustomizeSite::ICustomizeDropSource,
                       public CExtAnimationSite,
                       public CExtPmControlBarQuery
{
    DECLARE_DYNCREATE(CExtControlBar)
    // The floating frame opens the bar's menus and tips for its caption.
    friend class CExtMiniDockFrameWnd;
public:
    CExtControlBar();
    ~CExtControlBar() override;

    static UINT g_nMsgQueryFocusChangingEnabled;
    static UINT g_nMsgQueryRepositionCalcEffect;
    static UINT g_nMsgQueryIcon;
    static UINT g_nMsgPutToPopupMenu;
    static UINT g_nMsgConstructPopupMenu;
    static UINT g_nMsgCreateTabbedBar;
    static UINT g_nMsgDrawTrackedArea;
    static UINT g_nMsgCustomNcAreaQuery;

    // The bars' shared system cursors, loaded at start-up: arrow, move (size-all), and the
    // horizontal (west-east) and vertical (north-south) resizing cursors.
    static HCURSOR g_hCursorArrow;
    static HCURSOR g_hCursorSizeAll;
    static HCURSOR g_hCursorResizeH;
    static HCURSOR g_hCursorResizeV;

    // Every constructed bar, in construction order.
    static std::vector<CExtControlBar*> g_arrAllBars;
    // Frame side (CBRS_ALIGN_x | CBRS_BORDER_x of the opposite edge) of the four side dock
    // bar ids, in the order top, bottom, left, right.
    struct DOCK_BAR_STYLE { UINT nDockBarID; DWORD dwStyle; };
    static const DOCK_BAR_STYLE g_arrDockBarStyles[4];
    // The style of a side dock bar id; 0 for any other id.
    static DWORD GetDockBarStyle(UINT nDockBarID);

    static bool g_bClassRegistered;
    static bool g_bCustomNcAreaQuery;
    static bool g_bActiveTabOnlyMode;
    static bool g_bBarsMenuLocked;
    static int g_nGlobalOption;
    static bool g_bShowNcTips;
    static CExtControlBar* g_pBarBeingFloated;
    // Moving the mouse over a floating frame brings it to the top (off unless set).
    static bool g_bFloatingFrameHoverToTop;
    // Tab strips of tabbed containers: at the top (else the bottom), their tab window
    // style, their OLE drop target, and Ctrl+PageUp/PageDown cycling the pages.
    static bool g_bTabStripOnTop;
    static DWORD g_dwTabStripStyle;
    static bool g_bRegisterTabStripDropTarget;
    static bool g_bTabStripCtrlPageKeys;
    // How long OLE data dragged over a page's tab waits before the page is selected.
    static int g_nTabDragOverActivationDelay;
    // Auto-hide: intermediate positions of a slide and the least time of one (either 0: no
    // animation), slides never animated out or in, a click on the open tab closes it, tabs
    // react without the frame being active, tab texts of all items (1 on, -1 the paint
    // manager decides, else off), the strips' OLE drop target, Ctrl+PageUp/PageDown.
    static int g_nAutoHideAnimationSteps;
    static int g_nAutoHideAnimationStepTime;
    static bool g_bAutoHideNoSlideOutAnimation;
    static bool g_bAutoHideNoSlideInAnimation;
    static bool g_bAutoHideClickOpenTabCollapses;
    static bool g_bAutoHideIgnoreActivation;
    static int g_nAutoHideTabsTextMode;
    static bool g_bRegisterAutoHideDropTarget;
    static bool g_bAutoHideCtrlPageKeys;

    // Record of the metric query sent with g_nMsgCustomNcAreaQuery: bit 0 of m_nFlags set by
    // a receiver that handled it; m_dwValue 0 for a layout query, the DC for a paint query.
    struct CUSTOM_NC_AREA_QUERY_DATA
    {
        BYTE m_nFlags = 0;
        DWORD m_dwValue = 0;
        CExtControlBar* m_pBar = nullptr;
    };
    // Record of the focus query sent with g_nMsgQueryFocusChangingEnabled.
    struct QUERY_FOCUS_CHANGING_DATA
    {
        BYTE m_bAllow = TRUE;
        CExtControlBar* m_pBar = nullptr;
        CWnd* m_pWndFocus = nullptr;
    };

    // ---- own operations ----
    virtual int GetGripperWidth() const { return m_nGripperWidth; }
    virtual void SetGripperWidth(int n) { m_nGripperWidth = n; }
    virtual int GetGripperHeight() const { return m_nGripperHeight; }
    virtual void SetGripperHeight(int n) { m_nGripperHeight = n; }
    virtual int GetSeparatorWidth() const { return m_nSeparatorWidth; }
    virtual void SetSeparatorWidth(int n) { m_nSeparatorWidth = n; }
    virtual int GetSeparatorHeight() const { return m_nSeparatorHeight; }
    virtual void SetSeparatorHeight(int n) { m_nSeparatorHeight = n; }
    virtual bool IsCustomNcAreaQueryEnabled() const { return g_bCustomNcAreaQuery; }
    virtual int GetAutoHideWidth() const { return m_nAutoHideWidth; }
    virtual void SetAutoHideWidth(int n) { m_nAutoHideWidth = n; }
    virtual int GetAutoHideHeight() const { return m_nAutoHideHeight; }
    virtual void SetAutoHideHeight(int n) { m_nAutoHideHeight = n; }
    virtual CRect GetGripperRect() const { return m_rcGripper; }
    virtual void SetGripperRect(const RECT& rc) { m_rcGripper = rc; }
    virtual CRect GetRowResizerRect() const { return m_rcRowResizer; }
    virtual void SetRowResizerRect(const RECT& rc) { m_rcRowResizer = rc; }
    virtual CRect GetNextResizerRect() const { return m_rcNextResizer; }
    virtual void SetNextResizerRect(const RECT& rc) { m_rcNextResizer = rc; }
    virtual CRect GetPrevResizerRect() const { return m_rcPrevResizer; }
    virtual void SetPrevResizerRect(const RECT& rc) { m_rcPrevResizer = rc; }
    virtual bool IsCaptionActive() const { return (m_nNcFlags & 0x01) != 0; }
    virtual void OnBarStateSerialized(bool bStoring) { (void)bStoring; }
    virtual bool Create(LPCTSTR lpszWindowName, CWnd* pParentWnd, UINT nID = AFX_IDW_DIALOGBAR,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER
                                        | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC
                                        | CBRS_HIDE_INPLACE);
    virtual bool IsInPrintPreview() const;
    virtual bool MakeVisible();
    virtual void DisableContent();
    virtual void EnableContent();
    // Calls the sink with (this bar, 0) when bit 1 of m_nFlashFlags is set.
    virtual void OnFlaggedNotify(CExtControlBarNotifySink* pSink);
    virtual bool IsFixedMode() const { return m_bFixedMode; }
    virtual bool DocksAsFixedBar() const { return IsFixedMode(); }
    virtual void ShowViaFrame(bool bShow, bool bDelay, bool bActiveTabOnly);
    virtual bool IsActiveTabOnlyMode() const { return g_bActiveTabOnlyMode; }
    virtual int QueryGlobalOption() const { return g_nGlobalOption; }
    virtual void PaintClientArea(CDC& dc);
    virtual bool OccupiesFullRow() const { return false; }
    virtual int CalcMinWidth() const;
    virtual int CalcMinHeight() const;
    virtual CSize GetDefaultFloatingSize() const { return CSize(80, 60); }
    virtual CSize CalcMinSize() const { return CSize(CalcMinWidth(), CalcMinHeight()); }
    virtual CExtBarRowOrderRecord* GetRowOrderRecord() { return nullptr; }
    virtual void SetRowOrderRecord(CExtBarRowOrderRecord* pRecord) { (void)pRecord; }
    virtual void PromoteInRowOrder();
    // Resets the record GetRowOrderRecord hands out, when there is one.
    virtual void ResetRowOrderRecord();
    virtual bool WantsEqualRowThickness() const { return false; }
    virtual void RecalcFrameLayoutDelayed();
    virtual void RecalcNcFrame();
    virtual void RepositionSingleChild(int cx = -1, int cy = -1, bool bRepaint = true);
    virtual int GetLayoutEventInProgress() const { return m_nLayoutEvent; }
    virtual void OnBarLayoutEvent(CExtControlBar* pSource, int nEvent, bool bStart, bool bFinal);
    virtual void BroadcastLayoutEvent(int nEvent, bool bStart, bool bFinal);
    virtual void OnBarHidden();
    virtual void RedistributeRowExtent();
    // Which edges of the docked bar may be dragged to resize it (all true for a fixed bar).
    virtual void GetResizableEdges(bool& bLeft, bool& bTop, bool& bRight, bool& bBottom) const;
    virtual void ActivateOnClick();
    virtual bool IsCustomizeMode() const;
    // The customize site enters or leaves customize mode; nothing for a plain bar (a tool
    // bar joins its site's drop targets and makes room for the buttons its chevron hides).
    virtual void OnCustomizeModeEnter() {}
    virtual void OnCustomizeModeLeave() {}
    // The tabbed (row) container whose inner dock bar holds the bar, or null.
    virtual CExtControlBar* GetTabContainer() const;
    virtual CExtControlBar* GetRowContainer() const;
    virtual void ShowOrToggle(bool bToggle);
    virtual void UpdateToggleCmdUI(CCmdUI* pCmdUI, bool bForce);
    virtual int GetCustomizeTag() const { return m_nCustomizeTag; }
    virtual void SetCustomizeTag(int nTag) { m_nCustomizeTag = nTag; }
    virtual void ToggleFloatingState();
    virtual void FloatBar(int x, int y, DWORD dwStyle = CBRS_ALIGN_TOP);
    virtual CExtMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
    virtual bool DockAtSide(UINT nDockBarID, bool bInnermost, CFrameWnd* pFrame = nullptr, bool bRecalc = true);
    virtual bool DockNextToBar(int nPercent, CExtControlBar* pBarTarget, UINT nSideID, bool bUnused = false);
    virtual bool DockBarBeside(CExtControlBar* pBar, bool bAlong, bool bSecond, CFrameWnd* pFrame = nullptr,
                               bool bRecalc = true);
    virtual bool DockIntoDockBar(UINT nDockBarID, UINT nCircleNo, CFrameWnd* pFrame = nullptr, bool bRecalc = true);
    // Tabs pBar together with this bar (into this bar's tabbed container, or a new one
    // that takes this bar's place) at tab nIndex (-1: at the end).
    virtual bool DockIntoTabbedContainer(CExtControlBar* pBar, int nIndex = -1, CFrameWnd* pFrame = nullptr,
                                         bool bRecalcNow = true);
    void FloatAtLastPosition(DWORD dwStyle = CBRS_ALIGN_TOP) { FloatBar(m_ptFloatPos.x, m_ptFloatPos.y, dwStyle); }
    bool DockNextToBarHalf(CExtControlBar* pBarTarget, UINT nSideID, bool bUnused = false)
    {
        return DockNextToBar(50, pBarTarget, nSideID, bUnused);
    }
    UINT GetDockCircleNo() const;
    virtual bool CanToggleFloatingState() const { return true; }
    virtual bool CanCloseBar() const { return true; }
    virtual bool AutoHideModeGet() const { return (m_nNcFlags & 0x10) != 0; }
    virtual bool IsInActiveWindowChain() const;
    virtual int OnHelpHitTestPoint(int x, int y) { (void)x; (void)y; return -1; }
    virtual CExtCustomizeSite* GetCustomizeSite() { return m_pCustomizeSite; }
    virtual bool IsRowMinimized() const { return (m_nRowFlags & 0x01) != 0; }
    virtual void SetRowMinimized(bool bSet) { m_nRowFlags = bSet ? (m_nRowFlags | 0x01) : (m_nRowFlags & ~0x01); }

    // ---- overrides ----
    // The window's capture and the capture mix-in's are both reachable unqualified.
    using CControlBar::SetCapture;
    using CExtMouseCaptureSink::SetCapture;
    using CControlBar::GetCapture;
    // The animation site's window is the bar's; a change of theme repeats the metric query
    // before the site's own reaction.
    HWND GetSiteWindow() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHandler) override;
    void DoPaint(CDC* pDC) override;
    void DelayShow(BOOL bShow) override;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    bool PmIsDockedVertically() const override;

    // ---- non-client area ----
    // The record with which every bar menu is announced to the docking frame.
    class POPUP_MENU_EVENT_DATA : public CObject
    {
        DECLARE_DYNAMIC(POPUP_MENU_EVENT_DATA)
    public:
        POPUP_MENU_EVENT_DATA(WORD nKind, CExtPopupMenuWnd* pPopup, CWnd* pSource, CPoint ptScreen,
                              UINT nMsg, CObject* pExtra);
        ~POPUP_MENU_EVENT_DATA() override;
        WORD m_nKind;
        CExtPopupMenuWnd* m_pPopup;
        CWnd* m_pSource;
        UINT m_nMsg;
        CObject* m_pExtra;
        CWnd* m_pTarget = nullptr;
        BYTE m_nFlags = 0;   // bit 0: post-notification
        CPoint m_ptScreen;
        virtual bool IsBarListEvent() const;
        virtual bool Notify(bool bPost);
    };
    virtual bool AppendToContextMenu(CExtPopupMenuWnd* pPopup);
    virtual void RedrawCaption();
    virtual void OnFlashCaptionTimer();
    virtual bool FlashCaptionIsInProgress(bool* pbPhase = nullptr) const;
    virtual bool FlashCaption(int nCount = -1, int nStepMs = 250, COLORREF clrText = COLORREF(-1),
                              COLORREF clrBack = COLORREF(-1));
    virtual void PaintNcArea(CDC& dc);
    virtual CWnd* GetNcTipWindow();
    virtual void ShowNcButtonTip(CWnd* pTip, const RECT& rcScreen, LPCTSTR strText);
    virtual void GetCaptionText(int nKind, CString& strText) const;
    virtual void CalcCaptionTextRect(CRect& rc) const;
    // The eight button hooks: a derived bar may take over a button (true = handled).
    virtual bool NcButtons_HandleClick(CExtBarNcAreaButton* pButton, CPoint pt, CExtControlBar* pBar, LPARAM lParam);
    virtual void NcButtons_PostClick(CExtBarNcAreaButton* pButton, CPoint pt, CExtControlBar* pBar, LPARAM lParam);
    virtual bool NcButtons_HandleQueryVisibility(bool& bVisible, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam);
    virtual bool NcButtons_HandleDraw(CDC& dc, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam);
    virtual bool NcButtons_HandleHitTest(UINT& nHit, CPoint pt, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam);
    virtual bool NcButtons_HandleQueryCursor(HCURSOR& hCursor, CPoint pt, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam);
    virtual bool NcButtons_HandleReposition(CExtBarNcAreaButton* pPrevButton, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam);
    virtual bool NcButtons_HandleToolHitTest(INT_PTR& nResult, CPoint pt, TOOLINFO* pTI, CExtBarNcAreaButton* pButton, CExtControlBar* pBar, LPARAM lParam);
    virtual void CreateNcAreaButtons();
    virtual void LayoutNcAreaButtons();
    virtual bool CanAutoHide() const { return true; }
    virtual bool CanShowOptionsMenu() const { return true; }
    // Switches auto-hide mode; the auto-hide areas do it, a bar without one answers false.
    virtual bool AutoHideModeSet(bool bOn, bool bAnimate, bool bRecalcLayout, bool bForceNoShow);
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;
    UINT HitTestNcButtons(CPoint ptScreen, CExtBarNcAreaButton** ppButton = nullptr);
    void PaintNcButtons(CDC& dc);
    CExtBarNcAreaButton* GetNcButton(int nIndex) const;
    int GetNcButtonCount() const { return static_cast<int>(m_arrNcButtons.size()); }
    // The default content of the bar-list menus (kinds 0-6, 11, 14): the frame's bars.
    static bool TrackBarContextMenu(CFrameWnd* pFrame, CExtPopupMenuWnd* pPopup, WORD nKind, CWnd* pSource,
                                    UINT nMsg, CObject* pExtra);
    // The custom non-client area query (value 0: layout, else the paint DC); true when handled.
    bool SendCustomNcAreaQuery(DWORD dwValue);

    // ---- dragging ----
    // Where a drag would drop the bar (see the drop codes in DockToTarget).
    class InternalDraggingState_t
    {
    public:
        virtual ~InternalDraggingState_t() = default;
        BYTE m_nFlags = 0x01;   // bit 0 empty, bit 1 row-start hint
        int m_nCode = 0;
        int m_nCircle = 0;
        CRect m_rc{0, 0, 0, 0};
        CExtControlBar* m_pBar = nullptr;
        CWnd* m_pTarget = nullptr;
        int m_nTabIndex = 0;

        bool IsEmpty() const { return (m_nFlags & 0x01) != 0; }
        void Reset(bool bEmpty);
        void SetTarget(CWnd* pTarget) { m_pTarget = pTarget; }
        bool operator==(const InternalDraggingState_t& other) const;
        bool operator!=(const InternalDraggingState_t& other) const { return !(*this == other); }
        void CopyFrom(const InternalDraggingState_t& other);
        // Draws (or, drawn before, erases) the outline of the drop.
        void DrawFeedback(bool bErase) const;
    };
    // Record of g_nMsgDrawTrackedArea (its address in wParam): a receiver that draws the
    // area itself sets bit 1 of m_nFlags. Mode 0/1 whole area, 2 frame, 3 frame with a tab.
    struct DRAW_TRACKED_AREA_DATA
    {
        CExtControlBar* m_pBar = nullptr;
        HDC m_hDC = nullptr;
        int m_nMode = 0;
        RECT m_rc{0, 0, 0, 0};
        BYTE m_nFlags = 0;   // bit 0 erase, bit 1 handled
    };
    static InternalDraggingState_t g_DragStateCur;
    static InternalDraggingState_t g_DragStateOld;
    // Positive: dock markers of that style; 0 or below: outline; -1 lets the paint manager decide.
    static int g_nDockMarkerStyle;
    static bool g_bIdleDuringTracking;
    static CExtControlBar* GetDraggedControlBar();
    static int QueryDockMarkerStyle();
    // Holds the mouse from a press at ptClient (client coordinates of pWnd) until it moves
    // beyond the system drag distance (true) or nCancelMsg, WM_CANCELMODE or WM_ACTIVATEAPP
    // arrives (false).
    static bool DetectDragStart(CWnd* pWnd, CPoint ptClient, UINT nCancelMsg = WM_LBUTTONUP);
    // Sends the tracked-area record to the frame and draws the area unless it did.
    static void DrawTrackedArea(CExtControlBar* pBar, HDC hDC, int nMode, const RECT& rc, bool bErase);

    virtual bool DockBesideBar(CExtControlBar* pBar, UINT nSideID, int nPercent);
    virtual bool DockToTarget(InternalDraggingState_t& state, bool bFromMarkers);
    virtual void TrackDragLoop(CPoint ptScreen, CPoint ptGrab = CPoint(0, 0), int cxDrag = 1, int cyDrag = 1);
    virtual void EndDrag(bool bCancel);
    virtual void DragStep(CPoint ptScreen, bool bCtrl);
    virtual void OnDragStarted();
    virtual void OnDragFinished(InternalDraggingState_t& stateOld, InternalDraggingState_t& stateCur, bool bCancel);
    virtual void UpdateTrackingCursor(CPoint ptClient);
    virtual bool OnTrackingMouseMove(UINT nFlags, int x, int y);
    // Whether a drag may dock the bar beside or into other resizable bars (tool bars: no).
    virtual bool IsNestedDockingAllowed() const { return true; }
    virtual bool CanTabWith(CExtControlBar* pBar) const { (void)pBar; return true; }
    // Milliseconds OLE data dragged over this page's tab waits before selecting it: 0 at
    // once, negative never.
    virtual int GetTabDragOverActivationDelay() const { return g_nTabDragOverActivationDelay; }
    virtual bool CanDockBeside(CExtControlBar* pBar) const { (void)pBar; return true; }
    virtual bool IsDockMarkerMode() const { return QueryDockMarkerStyle() > 0; }
    // Classifies a screen point into g_DragStateCur.
    virtual void ClassifyDragPoint(CPoint ptScreen, bool bForceFloat);
    bool IsDragging() const { return (m_nTrackFlags & 0x04) != 0; }

    // ---- resize zones ----
    virtual bool CanResizeRow() const { return !g_bDisableDragAndResize; }
    virtual bool CanResizeBar() const { return !g_bDisableDragAndResize; }
    virtual bool IsTrailingZoneEnabled() const;
    virtual bool IsLeadingZoneEnabled() const;
    // The hit code of the resize strips at a screen point (HTCLIENT outside them).
    LRESULT HitTestResizeZones(CPoint ptScreen) const;
    static bool g_bDisableDragAndResize;

    // ---- row and bar resize tracking ----
    // A press in the row strip changes the thickness of the bar's row, a press in the strip
    // between two bars of a row moves their border. Both run a modal loop from the press
    // (screen point) with a tracking line, until the button is released (sizes applied) or
    // something cancels (nothing changes).
    virtual bool IsRowResizing() const { return (m_nTrackFlags & 0x01) != 0; }
    virtual void StartRowResizing(CPoint ptScreen);
    virtual void EndRowResizing(bool bCancel);
    virtual void RowResizingStep(CPoint ptScreen);
    virtual bool IsBarResizing() const { return (m_nTrackFlags & 0x02) != 0; }
    virtual void StartBarResizing(CPoint ptScreen);
    virtual void EndBarResizing(bool bCancel);
    virtual void BarResizingStep(CPoint ptScreen);
    virtual void DrawRowTrackingLine(bool bErase);
    virtual void DrawBarTrackingLine(bool bErase);
    // Every resizable bar resizes with a tracking line, never live.
    virtual bool ResizesLiveForRows() const { return false; }
    virtual bool ResizesLiveForBars() const { return false; }
    // The bar resizing works on the leading (left or top) edge.
    bool IsLeadingEdgeResizing() const { return (m_nNcFlags & 0x02) != 0; }
    // Screen coordinate of the tracking line; row resizing: the new thickness, bar
    // resizing: the old length minus the new one.
    int GetTrackingPos() const { return m_nTrackPos; }
    int GetTrackingDelta() const { return m_nTrackDelta; }
    // Where the row edge may be dragged (screen), set at every row-resizing start.
    static CRect g_rcRowResizingLimit;
    // The docking frame's client area left for the view, in screen coordinates.
    static CRect CalcCentralAreaOnScreen(CFrameWnd* pFrame);

    // ---- rows of docked bars ----
    // Record sent with g_nMsgQueryRepositionCalcEffect before WM_SIZEPARENT.
    struct QUERY_REPOSITION_CALC_EFFECT_DATA
    {
        WORD m_nFlags = 0;
        CWnd* m_pWndToReposChilds = nullptr;
        UINT m_nIDFirst = 0, m_nIDLast = 0, m_nIDLeftOver = 0;
        LPRECT m_lpRectParam = nullptr;
        LPCRECT m_lpcRectClient = nullptr;
        BYTE m_nStretch = 0;
        int GetMode() const { return m_nFlags & 0x0F; }
        bool IsQuery() const { return GetMode() == 1; }
        bool IsNoEffect() const { return (m_nFlags & 0x10) != 0; }
        void SetNoEffect(bool bSet) { m_nFlags = bSet ? WORD(m_nFlags | 0x10) : WORD(m_nFlags & ~0x10); }
    };
    CSize CalcDockedSize(bool bHorz);
    bool IsAtMinimumLength() const;
    bool IsSingleVisibleOnRow(bool bFixedOnly, bool bResizableOnly) const;
    void GetRowBars(std::vector<CControlBar*>& arr, CRect* pRcUnion = nullptr, int* pnIndex = nullptr,
                    bool* pbHasResizable = nullptr, bool* pbRowFull = nullptr) const;
    void GetRowToolkitBars(std::vector<CExtControlBar*>& arr, bool bResizableOnly, CRect* pRcUnion = nullptr,
                           int* pnIndex = nullptr, bool* pbHasResizable = nullptr, bool* pbRowFull = nullptr) const;
    void GetAdjacentRowBars(bool bNext, std::vector<CControlBar*>& arr, CRect* pRcUnion = nullptr,
                            int* pnIndex = nullptr, bool* pbHasResizable = nullptr, bool* pbRowFull = nullptr) const;
    CExtControlBar* GetRowEndBar(bool bLast, bool bToolkitOnly, bool bResizableOnly);
    CExtControlBar* GetRowNeighbour(bool bNext, bool bToolkitOnly, bool bResizableOnly) const;
    bool IsFirstInRow(bool bResizableOnly) const;
    bool IsLastInRow(bool bResizableOnly) const;
    void PlaceOnOwnRow();
    void MaximizeInRow();
    void MakeRoomOnShow();
    // The toolkit's form of the framework's RepositionBars: every permanent child is asked
    // with g_nMsgQueryRepositionCalcEffect before it gets WM_SIZEPARENT.
    static void RepositionBarsEx(CWnd* pWnd, UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver,
                                 UINT nFlags = 0, LPRECT lpRectParam = nullptr,
                                 LPCRECT lpRectClient = nullptr, bool bStretch = true);
    // Whether a caption (at the top, else a gripper at the left) with text is shown.
    virtual bool IsBarWithGripper(bool* pbGripperAtTop = nullptr, bool* pbTextOnGripper = nullptr) const;

    // ---- further operations ----
    // Control id of the dock bar the bar sits in (its dock bar, else its parent, when that
    // is a dock bar); 59423 (the floating dock bar's id) otherwise.
    UINT GetDockBarCtrlId() const;
    bool IsDockedAtSide() const;
    bool IsDockedAtTop() const;
    bool IsDockedAtBottom() const;
    bool IsDockedAtLeft() const;
    bool IsDockedAtRight() const;
    bool IsDockedHorizontally() const;
    bool IsDockedVertically() const;
    bool IsFloating() const;
    // The frame the bar docks in: the dock site, else the parent frame (the frame of a mini
    // frame when the bar floats).
    CFrameWnd* GetDockingFrame() const;
    // The command-UI update of the bar now: true at once while one runs, false without a
    // window; otherwise OnUpdateCmdUI with the docking frame (null for a bar standing alone).
    virtual bool UpdateCmdUINow(bool bDisableIfNoHandler);
    bool IsInPlaceOleItemActive() const;
    bool QueryFocusChangeAllowed(CWnd* pWndFocus) const;
    bool IsStandalone() const { return (m_nBarFlags & 0x04) != 0; }
    void RunMetricQuery();

    // Bars of the frame chosen by flags (see the implementation), skipping pBarExclude and
    // every bar inside it; ptScreen for the point masks.
    static void CollectFrameBars(CExtControlBar* pBarExclude, CFrameWnd* pFrame,
                                 std::vector<CExtControlBar*>& arr, DWORD dwFlags,
                                 CPoint ptScreen = CPoint(0, 0));
    static CExtControlBar* GetDraggedBar() { return GetDraggedControlBar(); }
    static bool IsPrintPreviewActive(CFrameWnd* pFrame);
    static void UpdateChildBarsCmdUI(CWnd* pWnd, bool bDisableIfNoHandler);
    static bool PreTranslateChildBars(CWnd* pWnd, MSG* pMsg);
    static bool OnBarCheckCommand(CFrameWnd* pFrame, UINT nID, bool bToggle);
    static CExtControlBar* FindBarByTag(CFrameWnd* pFrame, int nTag);
    // Prepares a frame for toolkit docking: the toolkit's outer dock bars on every side the
    // dock style asks for, and with bToolkitFloatingFrame the toolkit's floating frame class.
    // False only when a requested side's dock bar cannot be created.
    static bool FrameEnableDocking(CFrameWnd* pFrame, DWORD dwDockStyle = CBRS_ALIGN_ANY,
                                   bool bToolkitFloatingFrame = true);

    // ---- saving and restoring the docking layout ----
    struct OuterItemData_t;
    class InternalDockStateBar;
    class InternalDockStateSite;
    // The frame's layout (placement, fixed bars, resizable bars, containers, floating
    // frames, auto-hidden bars) through the archive, in its direction. False (or the
    // framework's exception with bEnableThrowExceptions) for a frame already being
    // serialized, a stream of another mode or a newer format, and damaged streams; a
    // stream that cannot be read leaves the layout as it was.
    static bool SerializeBarState(CArchive& ar, CFrameWnd* pFrame, LPWINDOWPLACEMENT pFrameWp = nullptr,
                                  bool bSerializeFixedBars = true, bool bSerializeResizableBars = true,
                                  bool bEnableThrowExceptions = false);
    // The same through the per-user registry, under the key "Software", company, product,
    // "ZidiZAZ", "Profiles", profile, "ControlBar". The frame needs a command profile.
    static bool LoadBarStateFromRegistry(CFrameWnd* pFrame, LPCTSTR strRegKeyCompany, LPCTSTR strRegKeyProduct,
                                         LPCTSTR strProfileName, LPWINDOWPLACEMENT pFrameWp = nullptr,
                                         bool bSerializeFixedBars = true, bool bSerializeResizableBars = true,
                                         HKEY hKeyRoot = HKEY_CURRENT_USER, bool bEnableThrowExceptions = false);
    static bool SaveBarStateToRegistry(CFrameWnd* pFrame, LPCTSTR strRegKeyCompany, LPCTSTR strRegKeyProduct,
                                       LPCTSTR strProfileName, LPWINDOWPLACEMENT pFrameWp = nullptr,
                                       bool bSerializeFixedBars = true, bool bSerializeResizableBars = true,
                                       HKEY hKeyRoot = HKEY_CURRENT_USER, bool bEnableThrowExceptions = false);
    // Whether the frame's layout is being saved or loaded now.
    static bool IsFrameInBarStateSerialization(const CFrameWnd* pFrame);
    // The top-level window above a window (the one whose placement is saved).
    static CWnd* GetNonChildAncestor(CWnd* pWnd);
    // Window placement: read and applied (false for a null or dead window), and kept as the
    // text "left,top,right,bottom,showCmd,flags" in the application's profile.
    static bool GetWindowPlacementSafe(HWND hWnd, WINDOWPLACEMENT& wp);
    static bool SetWindowPlacementSafe(HWND hWnd, const WINDOWPLACEMENT& wp);
    static bool LoadWindowPlacementFromProfile(HWND hWnd, LPCTSTR strSection, LPCTSTR strEntry,
                                               bool bHidden = false);
    static bool SaveWindowPlacementToProfile(HWND hWnd, LPCTSTR strSection, LPCTSTR strEntry);
    // Marks every window below pWnd that hosts an OLE control (and its mini frames, for a
    // docking frame) as an OLE control container; the others lose the mark.
    static void UpdateOleControlContainerMarks(CWnd* pWnd);

    BYTE GetBarFlags() const { return m_nBarFlags; }
    BYTE GetTrackFlags() const { return m_nTrackFlags; }
    void SetTrackFlags(BYTE n) { m_nTrackFlags = n; }
    BYTE GetDelayShowFlags() const { return m_nDelayShowFlags; }

    // ---- data ----
    BYTE m_nBarFlags = 0x49;
    bool m_bFixedMode = false;
    int m_nGripperHeight;
    int m_nGripperWidth;
    int m_nSeparatorHeight;
    int m_nSeparatorWidth;
    int m_nMinExtraX;
    int m_nMinExtraY;
    int m_nTrackPos = 0, m_nTrackDelta = 0;
    CPoint m_ptResizeStart{0, 0};   // the press that started a row or bar resizing
    int m_nAutoHideWidth = -1;
    int m_nAutoHideHeight = -1;
    CSize m_sizeDockedH{200, 150};
    CSize m_sizeDockedV{150, 200};
    CSize m_sizeFloated{200, 200};
    CRect m_rcGripper;
    CRect m_rcRowResizer;
    CRect m_rcNextResizer;
    CRect m_rcPrevResizer;
    BYTE m_nTrackFlags = 0x10;
    BYTE m_bNoNcTips = 0;
    int m_nSavedExtent = 0;
    CPoint m_ptFloatPos{0, 0};
    CPoint m_ptDragOffset{0, 0};
    // Grab offsets of a drag: floating, docked horizontally, docked vertically.
    CPoint m_ptGrabFloat{0, 0}, m_ptGrabH{0, 0}, m_ptGrabV{0, 0};
    CRect m_rcDrag;
    BYTE m_nNcFlags = 0;
    int m_nDragValue1 = -1, m_nDragValue2 = -1;
    bool m_bKeepOnNcDestroy = false;
    int m_nFlashCount = 0;
    int m_nFlashStepMs = 0;
    UINT m_nFlashTimerId = 99;
    COLORREF m_clrFlashText = COLORREF(-1);
    COLORREF m_clrFlashBack = COLORREF(-1);
    BYTE m_nFlashFlags = 0;
    int m_nLayoutEvent = 0;
    BYTE m_nDelayShowFlags = 0;
    int m_nCustomizeTag = 0;
    std::vector<CExtBarNcAreaButton*> m_arrNcButtons;
    CExtCustomizeSite* m_pCustomizeSite = nullptr;
    BYTE m_nRowFlags = 0;
    // The application's own two integers: kept with the bar's saved layout, touched by nothing
    // else (the drag loop has its own pair above).
    int m_nAppValue1 = -1, m_nAppValue2 = -1;

    // Registers "ZidiZAZ-ControlBar" once; false when the class cannot be registered.
    static bool RegisterControlBarClass();

protected:
    void PreSubclassWindow() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // Removes WS_EX_LAYOUTRTL and WS_EX_RTLREADING with a frame change.
    void RemoveRtlStyles();
    void DeleteNcButtons();
    LRESULT OnIdleUpdate(WPARAM wParam);
    void OnNcCalcSizeBar(NCCALCSIZE_PARAMS* pParams);
    bool OnLButtonDownBar(CPoint ptClient);
    // The modal loop shared by row (bit 0x01) and bar (bit 0x02) resizing.
    void RunResizingLoop(BYTE nStateBit, int nEvent, CPoint ptScreen);
    void DrawTrackingBand(CRect rcScreen, bool bErase);
    // A press in one of the resize strips starts the matching resizing; false elsewhere.
    bool StartResizingAt(CPoint ptScreen);
    void ClassifyFixedBar(CPoint ptScreen, bool bForceFloat);
    // Opens the bar context menu of the given kind at the screen point; true when shown.
    bool OpenContextMenu(WORD nKind, UINT nMsg, CPoint ptScreen);
    LRESULT OnNcPaintBar();
    LRESULT OnNcHitTestBar(CPoint ptScreen);
    void OnNcLButtonDownBar(UINT nHitTest, CPoint ptScreen);
    bool OnNcButtonsLButtonUp(CPoint ptScreen);
    void OnNcMouseMoveTips(CPoint ptScreen);
    LRESULT OnSizeParentBar(AFX_SIZEPARENTPARAMS* lpLayout);
    // Fits the lengths of all bars of the row of this (first resizable) bar into nAvail.
    void FitRow(int nAvail, bool bHorz);
    // The position of the bar in its dock bar's array and the row's first and last entries.
    bool FindRowSpan(int& nPos, int& nFirst, int& nLast) const;
    LONG& LengthRef(bool bHorz) { return bHorz ? m_sizeDockedH.cx : m_sizeDockedV.cy; }
    LONG& ThicknessRef(bool bHorz) { return bHorz ? m_sizeDockedH.cy : m_sizeDockedV.cx; }
    LONG LengthRef(bool bHorz) const { return bHorz ? m_sizeDockedH.cx : m_sizeDockedV.cy; }
    LONG ThicknessRef(bool bHorz) const { return bHorz ? m_sizeDockedH.cy : m_sizeDockedV.cx; }
    int MinLength(bool bHorz) const { return bHorz ? CalcMinWidth() : CalcMinHeight(); }
};
