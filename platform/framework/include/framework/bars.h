// Control bars and docking: the bar base class, the dock bars along the frame's edges
// and in floating mini frames, the drag context that moves a bar between them, the
// saved dock state, and the tool bar, status bar and dialog bar.
//
// A dock bar keeps its bars in m_arrBars: entry 0 is always null, each row (column for
// the left and right dock bars) ends with a null entry, and an entry whose value is
// below 0x10000 is the place holder of a bar (its control id) that left the dock bar
// and will come back there.
#pragma once
#include <framework/wnd.h>
#include <framework/controls.h>
#include <framework/collections.h>
#include <framework/archive.h>

class CFrameWnd;
class CDockBar;
class CDockContext;
class CDockState;
class CControlBar;
class CControlBarInfo;

// Bar styles (CControlBar::m_dwStyle).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_FLYBY 0x0020L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Layout modes of CalcDynamicLayout.
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

// Status bar pane styles.
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS SBT_NOBORDERS
#define SBPS_POPOUT SBT_POPOUT
#define SBPS_OWNERDRAW SBT_OWNERDRAW
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000
// Status bar pane state flags: the pane's text still has to reach the control.
#define SBPF_UPDATE 0x0001

// Status bar indicators and the bar commands.
#ifndef ID_INDICATOR_EXT
#define ID_INDICATOR_EXT 0xE700
#endif
#ifndef ID_INDICATOR_CAPS
#define ID_INDICATOR_CAPS 0xE701
#endif
#ifndef ID_INDICATOR_NUM
#define ID_INDICATOR_NUM 0xE702
#endif
#ifndef ID_INDICATOR_SCRL
#define ID_INDICATOR_SCRL 0xE703
#endif
#ifndef ID_INDICATOR_OVR
#define ID_INDICATOR_OVR 0xE704
#endif
#ifndef ID_INDICATOR_REC
#define ID_INDICATOR_REC 0xE705
#endif
#ifndef ID_INDICATOR_KANA
#define ID_INDICATOR_KANA 0xE706
#endif
#ifndef ID_SEPARATOR
#define ID_SEPARATOR 0
#endif
#ifndef ID_VIEW_TOOLBAR
#define ID_VIEW_TOOLBAR 0xE800
#endif
#ifndef ID_VIEW_STATUS_BAR
#define ID_VIEW_STATUS_BAR 0xE801
#endif
#ifndef ID_VIEW_REBAR
#define ID_VIEW_REBAR 0xE804
#endif

// Resource type of tool bar layouts.
#ifndef RT_TOOLBAR
#define RT_TOOLBAR MAKEINTRESOURCE(241)
#endif

// Dock bar array helpers: a real bar pointer, or null for a row end or a place holder.
inline BOOL FwIsPlaceHolder(void* p) { return p != nullptr && HIWORD((DWORD_PTR)p) == 0; }

// ---------------------------------------------------------------------------------------
class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar();
    ~CControlBar() override;

    enum StateFlags { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };

    int m_cxLeftBorder = 6, m_cxRightBorder = 6;
    int m_cyTopBorder = 1, m_cyBottomBorder = 1;
    int m_cxDefaultGap = 2;
    UINT m_nMRUWidth = 32767;  // width of the last dynamic horizontal layout
    BOOL m_bAutoDelete = FALSE;
    UINT m_nStateFlags = 0;
    DWORD m_dwStyle = 0;       // CBRS_* bits
    DWORD m_dwDockStyle = 0;   // sides the bar may dock to (CBRS_ALIGN_*), 0: no docking
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    CDockContext* m_pDockContext = nullptr;
    int m_nCount = 0;          // number of elements (buttons, panes)
    void* m_pData = nullptr;   // the elements, owned by the derived class

    int GetCount() const { return m_nCount; }
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    void SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
    virtual void SetBarStyle(DWORD dwStyle);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void EnableDocking(DWORD dwDockStyle);
    BOOL IsFloating() const;
    virtual BOOL IsDockBar() const { return FALSE; }
    virtual BOOL IsVisible() const;
    CFrameWnd* GetDockingFrame() const;

    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {}
    virtual void DoPaint(CDC* pDC);
    virtual void DrawBorders(CDC* pDC, CRect& rect);
    virtual void DrawGripper(CDC* pDC, const CRect& rect);
    virtual void DelayShow(BOOL bShow);
    virtual BOOL SetStatusText(INT_PTR nHit);
    void ResetTimer(UINT nEvent, UINT nTime);
    void EraseNonClient();
    // Handles a pending delayed show or hide (carried out in a real layout, only
    // reported in a query); answers the bar's alignment and border bits with WS_VISIBLE
    // when the bar is (or is about to be) visible.
    DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);
    // The saved place of the bar (id, visibility, orientation, position, MRU width and
    // the dock context's last dock and float places), and taking it back.
    virtual void GetBarInfo(CControlBarInfo* pInfo);
    virtual void SetBarInfo(CControlBarInfo* pInfo, CFrameWnd* pFrameWnd);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL DestroyWindow() override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    // Tool tip texts of a bar come from its owner (the frame), which gets the notification.
    BOOL OnToolTipText(UINT, NMHDR*, LRESULT*) override { return FALSE; }

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);
    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint pt);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpPos);
    DECLARE_MESSAGE_MAP()

protected:
    void PostNcDestroy() override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Registers the common window class of bars.
    static LPCTSTR AFXAPI BarClassName();
    friend class CFrameWnd;
    friend class CDockBar;
};

// ---------------------------------------------------------------------------------------
class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    BOOL m_bFloating;
    CPtrArray m_arrBars;      // see the file comment
    BOOL m_bLayoutQuery = FALSE;
    CRect m_rectLayout;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    BOOL IsDockBar() const override { return TRUE; }

    // Docks the bar here; with a rectangle (screen) at the row and place it covers.
    virtual void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Takes the bar out; nAddPlaceHolder 1 leaves its id as place holder, -1 keeps
    // existing place holders.
    virtual BOOL RemoveControlBar(CControlBar* pBar, int nPosExclude = -1, int nAddPlaceHolder = 0);
    void ReDockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    void RemovePlaceHolder(CControlBar* pBar);

    int GetDockedCount() const;
    int GetDockedVisibleCount() const;
    int FindBar(CControlBar* pBar, int nPosExclude = -1);
    CControlBar* GetDockedControlBar(int nPos) const;
    // Array position for a bar dropped at rect (client coordinates of the dock bar).
    int Insert(CControlBar* pBar, CRect rect, CPoint ptMid);
    void ShowAll(BOOL bShow);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void DoPaint(CDC* pDC) override;
    void DrawBorders(CDC* pDC, CRect& rect) override;
    // A dock bar saves the ids of its bars in order (0 for a row end, id | 0x10000 for a
    // place holder) and, taking them back, collects the named bars from wherever they
    // are; a floating dock bar saves and takes back its mini frame's place.
    void GetBarInfo(CControlBarInfo* pInfo) override;
    void SetBarInfo(CControlBarInfo* pInfo, CFrameWnd* pFrameWnd) override;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
// The drag and resize context of one dockable bar.
class CDockContext {
public:
    explicit CDockContext(CControlBar* pBar);
    virtual ~CDockContext();

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    DWORD m_dwDockStyle = 0;
    DWORD m_dwOverDockStyle = 0;
    DWORD m_dwStyle = 0;
    BOOL m_bFlip = FALSE;
    BOOL m_bForceFrame = FALSE;
    BOOL m_bDragging = FALSE;
    int m_nHitTest = HTNOWHERE;
    // Where the bar was docked last and where it floated last.
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos;
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos;
    // Drag state.
    CPoint m_ptLast;
    CRect m_rectLast;
    CSize m_sizeLast;
    BOOL m_bDitherLast = FALSE;
    CRect m_rectDragHorz, m_rectDragVert;
    CRect m_rectFrameDragHorz, m_rectFrameDragVert;
    CRect m_rectRequestedSize, m_rectActualSize, m_rectActualFrameSize, m_rectFrameBorders;
    CDC* m_pDC = nullptr;

    // Runs the drag loop from the mouse position pt (screen): the bar follows the mouse
    // with a tracking rectangle, docks where a dock bar accepts it, floats elsewhere;
    // Escape or loss of capture cancels.
    virtual void StartDrag(CPoint pt);
    void Move(CPoint pt);
    void EndDrag();
    void OnKey(int nChar, BOOL bDown);
    virtual void StartResize(int nHitTest, CPoint pt);
    void Stretch(CPoint pt);
    void EndResize();
    // Docks a floating bar at its last dock place, floats a docked one at its last float place.
    virtual void ToggleDocking();

    void InitLoop();
    void CancelLoop();
    BOOL Track();
    DWORD CanDock();
    CDockBar* GetDockBar(DWORD dwOverDockStyle);
    void DrawFocusRect(BOOL bRemoveRect = FALSE);
    void UpdateState(BOOL* pFlag, BOOL bNewValue);
};

// ---------------------------------------------------------------------------------------
// Saved place of one bar.
class CControlBarInfo {
public:
    CControlBarInfo();

    UINT m_nBarID = 0;
    BOOL m_bVisible = FALSE;
    BOOL m_bFloating = FALSE;
    BOOL m_bHorz = FALSE;
    BOOL m_bDockBar = FALSE;
    CPoint m_pointPos;
    UINT m_nMRUWidth = 32767;
    BOOL m_bDocking = FALSE;
    UINT m_uMRUDockID = 0;
    CRect m_rectMRUDockPos;
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos;
    CPtrArray m_arrBarID;   // dock bars: ids of the docked bars, 0 for a row end,
                            // id | 0x10000 for a place holder
    CControlBar* m_pBar = nullptr;

    BOOL SaveState(LPCTSTR lpszProfileName, int nIndex);
    BOOL LoadState(LPCTSTR lpszProfileName, int nIndex, CDockState* pDockState);
    void Serialize(CArchive& ar, CDockState* pDockState);
};

// The saved places of a frame's bars. The archive form: version DWORD (2), the screen
// size at saving (two DWORD, version 2 only), the number of bar infos (WORD), then each
// info: id, visible, floating, horizontal, position x and y (DWORD each); version 2 adds
// the MRU width and the docking flag, and with docking the MRU dock bar id, MRU dock
// rectangle, MRU float style and MRU float position (eight DWORD); last the number of
// dock ids (WORD) and the ids (DWORD each). Loaded positions of a state saved at
// another screen size are scaled to the current one.
class CDockState : public CObject {
    DECLARE_SERIAL(CDockState)
public:
    CDockState();
    ~CDockState() override;

    CPtrArray m_arrBarInfo;   // CControlBarInfo*, owned
    DWORD m_dwVersion = 2;
    CSize m_sizeDevice;       // screen size the loaded state was saved at
    BOOL m_bScaling = FALSE;  // loaded positions are scaled to the current screen

    void Serialize(CArchive& ar) override;
    // Registry: HKCU\Software\<key>\<app>\<profile>-Summary and <profile>-Bar<n>.
    void LoadState(LPCTSTR lpszProfileName);
    void SaveState(LPCTSTR lpszProfileName);
    void Clear();
    DWORD GetVersion() const { return m_dwVersion; }
    // The current screen size (the primary monitor).
    virtual CSize GetScreenSize();
    // Remembers the saving screen size; scaling is on when it differs from the current.
    void SetScreenSize(const CSize& size);
    // Scale a position (and a rectangle's position, keeping its size) from the saving
    // screen to the current one.
    void ScalePoint(CPoint& pt);
    void ScaleRectPos(CRect& rect);
};

// ---------------------------------------------------------------------------------------
// Tool bar: buttons with images of one bitmap strip, laid out in one row or wrapped.
#define TBBS_BUTTON TBSTYLE_BUTTON
#define TBBS_SEPARATOR TBSTYLE_SEP
#define TBBS_CHECKBOX TBSTYLE_CHECK
#define TBBS_GROUP TBSTYLE_GROUP
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_CHECKED (MAKELONG(0, TBSTATE_CHECKED))
#define TBBS_PRESSED (MAKELONG(0, TBSTATE_PRESSED))
#define TBBS_DISABLED (MAKELONG(0, TBSTATE_ENABLED))
#define TBBS_INDETERMINATE (MAKELONG(0, TBSTATE_INDETERMINATE))
#define TBBS_HIDDEN (MAKELONG(0, TBSTATE_HIDDEN))
#define TBBS_WRAPPED (MAKELONG(0, TBSTATE_WRAP))

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    void SetHeight(int cyHeight);
    // The RT_TOOLBAR resource (version 1: version, image width and height, count, ids)
    // with the bitmap of the same name.
    BOOL LoadToolBar(LPCTSTR lpszResourceName);
    BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }
    BOOL LoadBitmap(LPCTSTR lpszResourceName);
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
    BOOL SetBitmap(HBITMAP hbmImageWell);
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    virtual void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    CString GetButtonText(int nIndex) const;
    // The button under a client point, -1 for none.
    int HitTest(CPoint pt) const;
    HIMAGELIST GetImageList() const { return m_hImageList; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void DoPaint(CDC* pDC) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override;

    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    DECLARE_MESSAGE_MAP()

protected:
    struct Button {
        UINT nID;
        UINT nStyle;   // TBBS_* (style in the low word, state in the high word)
        int iImage;
        CString strText;
    };
    Button* Buttons() const { return static_cast<Button*>(m_pData); }
    void SetCount(int n);
    CSize CalcLayout(DWORD dwMode, int nLength = -1);

    CSize m_sizeButton{23, 22};
    CSize m_sizeImage{16, 15};
    HIMAGELIST m_hImageList = nullptr;
    HBITMAP m_hbmImageWell = nullptr;
    CSize m_sizeLast;
    int m_iPressed = -1;   // button held down by the mouse
    BOOL m_bPressedInside = FALSE;
    friend struct FwToolBarAccess;
};

// ---------------------------------------------------------------------------------------
// Status bar: the common status control with panes of fixed or stretched width.
class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)
public:
    CStatusBar();
    ~CStatusBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR);
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = 0, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                  UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; ID_SEPARATOR gives a pane without a string, other ids load their
    // text from the string table and size the pane to it.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    CString GetPaneText(int nIndex) const;
    void GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    UINT GetPaneStyle(int nIndex) const;
    void SetPaneStyle(int nIndex, UINT nStyle);
    // Passes the pane widths and texts to the control.
    void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);
    // The pane's state flags (SBPF_UPDATE: a text set without update waits for the control).
    UINT GetPaneFlags(int nIndex) const { return (nIndex >= 0 && nIndex < m_nCount) ? Panes()[nIndex].nFlags : 0; }
    // The bar's window is the common status control; this is that control's interface.
    CStatusBarCtrl& GetStatusBarCtrl() const
    { return *reinterpret_cast<CStatusBarCtrl*>(const_cast<CWnd*>(static_cast<const CWnd*>(this))); }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDIS) {}

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    DECLARE_MESSAGE_MAP()

protected:
    struct Pane {
        UINT nID;
        UINT nStyle;
        int cxText;
        CString strText;
        UINT nFlags = 0;   // SBPF_*
    };
    Pane* Panes() const { return static_cast<Pane*>(m_pData); }
    void AllocPanes(int n);
    int m_cxRightBorderGrip = 0;
    int m_nMinHeight = 0;
};

// ---------------------------------------------------------------------------------------
// Dialog bar: a bar made from a dialog template whose controls take their state from
// command UI.
class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
public:
    CDialogBar();
    ~CDialogBar() override;

    BOOL Create(CWnd* pParentWnd, LPCTSTR lpszTemplateName, UINT nStyle, UINT nID);
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID)
    { return Create(pParentWnd, MAKEINTRESOURCE(nIDTemplate), nStyle, nID); }
    // From a template in memory (DLGTEMPLATE or DLGTEMPLATEEX).
    BOOL CreateIndirect(CWnd* pParentWnd, const void* lpTemplate, DWORD cbTemplate, UINT nStyle, UINT nID);

    CSize m_sizeDefault;
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    WNDPROC* GetSuperWndProcAddr() override { return &m_pfnSuper; }
};
