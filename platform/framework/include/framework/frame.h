// Frame windows: the main frame with its menu, accelerators, control bars, docking,
// status prompts and active view; the MDI frame and child; the mini frames that hold
// floating bars.
#pragma once
#include <framework/wnd.h>
#include <framework/menu.h>
#include <framework/app.h>
#include <framework/bars.h>

#include <vector>

class CView;
class CDocument;
class CDocTemplate;
class CMiniDockFrameWnd;
struct CPrintPreviewState;

// Frame styles.
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L
// Mini frame styles.
#define MFS_SYNCACTIVE 0x00000100L
#define MFS_4THICKFRAME 0x00000200L
#define MFS_THICKFRAME 0x00000400L
#define MFS_MOVEFRAME 0x00000800L
#define MFS_BLOCKSYSMENU 0x00001000L
// WM_FLOATSTATUS flags: what a frame tells the floating windows it owns.
#define FS_SHOW 0x01
#define FS_HIDE 0x02
#define FS_ACTIVATE 0x04
#define FS_DEACTIVATE 0x08
#define FS_ENABLE 0x10
#define FS_DISABLE 0x20
#define FS_SYNCACTIVE 0x100

// Commands the frame handles.
#ifndef ID_CONTEXT_HELP
#define ID_CONTEXT_HELP 0xE145
#endif
#ifndef ID_HELP
#define ID_HELP 0xE146
#endif
#ifndef ID_DEFAULT_HELP
#define ID_DEFAULT_HELP 0xE147
#endif
#ifndef ID_NEXT_PANE
#define ID_NEXT_PANE 0xE150
#endif
#ifndef ID_PREV_PANE
#define ID_PREV_PANE 0xE151
#endif
#ifndef ID_WINDOW_NEW
#define ID_WINDOW_NEW 0xE130
#endif
#ifndef ID_WINDOW_ARRANGE
#define ID_WINDOW_ARRANGE 0xE131
#endif
#ifndef ID_WINDOW_CASCADE
#define ID_WINDOW_CASCADE 0xE132
#endif
#ifndef ID_WINDOW_TILE_HORZ
#define ID_WINDOW_TILE_HORZ 0xE133
#endif
#ifndef ID_WINDOW_TILE_VERT
#define ID_WINDOW_TILE_VERT 0xE134
#endif
#ifndef AFX_IDM_FIRST_MDICHILD
#define AFX_IDM_FIRST_MDICHILD 0xFF00
#endif
#ifndef AFX_IDW_PANE_SAVE
#define AFX_IDW_PANE_SAVE 0xEA21
#endif
#ifndef AFX_IDS_UNTITLED
#define AFX_IDS_UNTITLED 0xEF11   // "Unbenannt" when the string table has none
#endif

// Told by a frame of every layout that notifies (RecalcLayout(TRUE)), for example by the
// frame that hosts an in-place active item, which then places its own tools.
class COleFrameHook : public CCmdTarget {
public:
    virtual void OnRecalcLayout() {}
};

// Everything a frame needs to make its view for a document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    CFrameWnd* m_pCurrentFrame = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;
    CFrameWnd();
    ~CFrameWnd() override;

    enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };

    BOOL m_bAutoMenuEnable = TRUE;   // items without a handler are greyed
    int m_nWindow = -1;              // number of this frame among the document's frames
    HMENU m_hMenuDefault = nullptr;
    HACCEL m_hAccelTable = nullptr;
    DWORD m_dwPromptContext = 0;
    BOOL m_bHelpMode = FALSE;        // context-help mode (ID_CONTEXT_HELP)
    CFrameWnd* m_pNextFrameWnd = nullptr;
    CRect m_rectBorder;
    CPtrList m_listControlBars;      // every CControlBar of the frame, dock bars included
    // A copy of the bar list in its order (the calls made on the bars may change the list).
    std::vector<CControlBar*> GetControlBarList() const;
    int m_nShowDelay = -1;
    UINT m_nIDHelp = 0;
    UINT m_nIDTracking = 0;          // id whose prompt the status bar shows
    UINT m_nIDLastMessage = 0;
    CView* m_pViewActive = nullptr;
    int m_cModalStack = 0;
    HWND* m_phWndDisable = nullptr;
    UINT m_nIdleFlags = 0;
    BOOL m_bInRecalcLayout = FALSE;
    COleFrameHook* m_pNotifyHook = nullptr;   // not owned
    CRuntimeClass* m_pFloatingFrameClass;
    CString m_strTitle;
    BOOL m_bFrameActive = FALSE;
    // Print preview: the state saved while the preview replaces the view, the close hook.
    CPrintPreviewState* m_pPreviewState = nullptr;
    BOOL (CALLBACK* m_lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);
    // Menu, accelerators, icon and title (first part of the string) of one resource id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);
    BOOL IsFrameWnd() const override { return TRUE; }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // Views and documents
    virtual CDocument* GetActiveDocument();
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CFrameWnd* GetActiveFrame() { return this; }
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    CString GetTitle() const { return m_strTitle; }
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
    BOOL IsInPrintPreview() const { return m_lpfnCloseProc != nullptr; }

    // Layout. With bNotify the notify hook hears of the layout (a delayed layout
    // notifies when any of the requests since the last layout asked for it).
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    virtual BOOL NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder);

    // Status prompts
    virtual CWnd* GetMessageBar();
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    BOOL IsTracking() const { return m_nIDTracking != 0 && m_nIDTracking != AFX_IDS_IDLEMESSAGE; }

    // Control bars and docking
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    void ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    // Floats the bar in a mini frame at point (screen).
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    CControlBar* GetControlBar(UINT nID);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    // The dock bar that accepts a bar dropped at rect (screen) with dwDockStyle, or 0.
    DWORD CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar = nullptr);
    virtual CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
    void SaveBarState(LPCTSTR lpszProfileName) const;
    void LoadBarState(LPCTSTR lpszProfileName);
    void GetDockState(CDockState& state) const;
    void SetDockState(const CDockState& state);
    // Shows or hides the bars for a modal state or preview.
    void ShowOwnedWindows(BOOL bShow);
    // Sends WM_FLOATSTATUS with dwFlags (FS_*) to every top-level window this frame owns.
    void NotifyFloatingWindows(DWORD dwFlags);

    // Modal state of the frame while a modal dialog of it runs.
    virtual void BeginModalState();
    virtual void EndModalState();
    BOOL InModalState() const { return m_cModalStack != 0; }
    virtual BOOL CanCloseFrame(CDocument* pDocument);
    // Leaves the context-help mode (frame and application), releasing the mouse.
    void ExitHelpMode();
    // One message of the help pick loop: TRUE when it ends the loop, with the help
    // context chosen (0: none, the loop was cancelled or nothing had help).
    virtual BOOL ProcessHelpMsg(MSG& msg, DWORD* pContext);
    // The help context of a point (screen) over hWnd: WM_HELPHITTEST up the parents.
    DWORD HelpHitTest(HWND hWnd, CPoint ptScreen);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSetFocus(CWnd* pOld);
    afx_msg void OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg void OnDropFiles(HDROP hDropInfo);
    afx_msg BOOL OnQueryEndSession();
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    // Both refresh the cached system metrics (afxData).
    afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
    afx_msg void OnDisplayChange(UINT nBits, int cx, int cy);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRecalcParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnHelpPromptAddr(WPARAM wParam, LPARAM lParam);
    // Help for a context (HID_BASE_*); 0 means the tracked menu item's.
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnBarCheck(UINT nID);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg void OnContextHelp();
    afx_msg void OnUpdateContextHelp(CCmdUI* pCmdUI);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);
    UINT m_nIDResource = 0;
    HMENU m_hMenuLoaded = nullptr;   // menu loaded by LoadFrame, destroyed with the frame
    HICON m_hIconLoaded = nullptr;
};

// ---------------------------------------------------------------------------------------
class CMDIChildWnd;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIFrameWnd)
public:
    CMDIFrameWnd();
    HWND m_hWndMDIClient = nullptr;
    HMENU m_hMenuWindow = nullptr;   // popup that lists the children

    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    virtual BOOL CreateClient(LPCREATESTRUCT lpcs, CMenu* pWindowMenu);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CFrameWnd* GetActiveFrame() override;
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWnd) { ::SendMessageA(m_hWndMDIClient, WM_MDIACTIVATE, (WPARAM)pWnd->GetSafeHwnd(), 0); }
    void MDIMaximize(CWnd* pWnd) { ::SendMessageA(m_hWndMDIClient, WM_MDIMAXIMIZE, (WPARAM)pWnd->GetSafeHwnd(), 0); }
    void MDIRestore(CWnd* pWnd) { ::SendMessageA(m_hWndMDIClient, WM_MDIRESTORE, (WPARAM)pWnd->GetSafeHwnd(), 0); }
    void MDINext() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 0); }
    void MDIPrev() { ::SendMessageA(m_hWndMDIClient, WM_MDINEXT, 0, 1); }
    void MDICascade() { ::SendMessageA(m_hWndMDIClient, WM_MDICASCADE, 0, 0); }
    void MDITile(int nType = MDITILE_HORIZONTAL) { ::SendMessageA(m_hWndMDIClient, WM_MDITILE, nType, 0); }
    void MDIIconArrange() { ::SendMessageA(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); }
    CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);
    HMENU GetWindowMenuPopup(HMENU hMenuBar);

    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void RecalcLayout(BOOL bNotify = TRUE) override;

    afx_msg void OnWindowCommand(UINT nID);
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();
    ~CMDIChildWnd() override;
    HMENU m_hMenuShared = nullptr;
    // The child was hidden while the MDI client still names it active: it does not
    // count as the active child while it stays hidden.
    BOOL m_bPseudoInactive = FALSE;
    // The menu and accelerators the child shows while active, shared (the template's):
    // the child does not free them.
    void SetHandles(HMENU hMenu, HACCEL hAccel);

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    CMDIFrameWnd* GetMDIFrame() const;
    void MDIDestroy() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIDESTROY, (WPARAM)m_hWnd, 0); }
    void MDIActivate() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIACTIVATE, (WPARAM)m_hWnd, 0); }
    void MDIMaximize() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIMAXIMIZE, (WPARAM)m_hWnd, 0); }
    void MDIRestore() { ::SendMessageA(::GetParent(m_hWnd), WM_MDIRESTORE, (WPARAM)m_hWnd, 0); }
    void ActivateFrame(int nCmdShow = -1) override;
    BOOL DestroyWindow() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivate, CWnd* pDeactivate);
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpPos);
    DECLARE_MESSAGE_MAP()

protected:
    BOOL m_bSharedHandles = FALSE;
};

// ---------------------------------------------------------------------------------------
// Popup frame with a small caption.
class CMiniFrameWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMiniFrameWnd)
public:
    CMiniFrameWnd();
    BOOL Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd = nullptr, UINT nID = 0);
    BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd = nullptr, UINT nID = 0);
    BOOL m_bSysTracking = FALSE;
    BOOL m_bInSys = FALSE;
    BOOL m_bActive = FALSE;   // caption drawn active (MFS_SYNCACTIVE: the owner's state)
    CString m_strCaption;
    // The mini frame styles stay in the window style: MFS_THICKFRAME and MFS_4THICKFRAME
    // give a sizing border (MFS_4THICKFRAME without corners), MFS_MOVEFRAME moves the
    // window by its border, MFS_BLOCKSYSMENU keeps the system menu shut, MFS_SYNCACTIVE
    // draws the caption active while the owning frame is active.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg BOOL OnNcActivate(BOOL bActive);
    afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
    afx_msg LRESULT OnFloatStatus(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// The mini frame of one floating dock bar.
class CMiniDockFrameWnd : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    CDockBar m_wndDockBar{TRUE};

    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    afx_msg void OnClose();
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint pt);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint pt);
    afx_msg int OnMouseActivate(CWnd* pDesktop, UINT nHit, UINT nMsg);
    DECLARE_MESSAGE_MAP()
};
