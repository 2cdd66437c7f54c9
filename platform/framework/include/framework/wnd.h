// CWnd: the C++ object of a window.
//
// A window object is attached to its handle in the creating thread's permanent map, and
// receives the window's messages through its message map. Windows made by Create/CreateEx,
// dialogs, and any window created while AfxHookWindowCreate is pending are attached and
// subclassed (through the ANSI entry points) by the thread's creation hook before their
// first message, so PreSubclassWindow and the object's WM_NCCREATE/WM_CREATE handlers run.
// No C++ exception leaves a window procedure: framework exceptions are deleted, others
// swallowed, and the message gets a neutral result (-1 for WM_CREATE).
#pragma once
#include <framework/cmdtarget.h>
#include <framework/gdi.h>

// winuser.h makes GetNextWindow a macro, which would break CWnd::GetNextWindow.
#ifdef GetNextWindow
#undef GetNextWindow
inline HWND GetNextWindow(HWND hWnd, UINT wCmd) { return ::GetWindow(hWnd, wCmd); }
#endif

// windowsx.h makes SubclassWindow a macro.
#ifdef SubclassWindow
#undef SubclassWindow
#endif

class CMenu;
class CScrollBar;
class CToolTipCtrl;
class CListBox;
class CFrameWnd;
class COleControlContainer;
class COleControlSite;
struct CCreateContext;

// CWnd::m_nFlags
#define WF_TOOLTIPS 0x0001
#define WF_TEMPHIDE 0x0002
#define WF_STAYDISABLED 0x0004
#define WF_MODALLOOP 0x0008
#define WF_CONTINUEMODAL 0x0010
#define WF_OLECTLCONTAINER 0x0100
#define WF_TRACKINGTOOLTIPS 0x0400
#define WF_STAYACTIVE 0x0020
#define WF_NOPOPMSG 0x0040
#define WF_MODALDISABLE 0x0080
#define WF_KEEPMINIACTIVE 0x0200
#define WF_NOWIN32ISDIALOGMSG 0x0800
#define WF_ISWINFORMSVIEWWND 0x1000

// RepositionBars modes
#define reposDefault 0
#define reposQuery 1
#define reposExtra 2
#define reposNoPosLeftOver 0x8000

// Window ids the framework uses.
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PREVIEW_BAR 0xE802
#define AFX_IDW_RESIZE_BAR 0xE803
#define AFX_IDW_REBAR 0xE804
#define AFX_IDW_DIALOGBAR 0xE805
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F

// Sent as WM_SIZEPARENT to each bar by RepositionBars: the bar takes its share of rect.
struct AFX_SIZEPARENTPARAMS {
    HDWP hDWP;      // null when only measuring
    RECT rect;      // the space still free
    SIZE sizeTotal; // the space taken so far
    BOOL bStretch;
};

// Extended tool information of tooltips.
#define TTF_NOTBUTTON 0x80000000
#define TTF_ALWAYSTIP_FW 0x40000000

// The window procedure of every framework window.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
WNDPROC AFXAPI AfxGetAfxWndProc();
LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
// Attaches the next window created on this thread to pWnd (cleared by that creation).
void AFXAPI AfxHookWindowCreate(CWnd* pWnd);
// TRUE when the pending hook was used (or none was pending); clears it in any case.
BOOL AFXAPI AfxUnhookWindowCreate();
// A registered window class with DefWindowProc as procedure; the name is kept for the process.
LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr,
                                   HBRUSH hbrBackground = nullptr, HICON hIcon = nullptr);
BOOL AFXAPI AfxRegisterClass(WNDCLASSA* lpWndClass);
// The message that the innermost framework window procedure of this thread is handling.
const MSG* AFXAPI AfxGetCurrentMessage();
// Frees the temporary objects FromHandle made on this thread.
void AFXAPI AfxLockTempMaps();
BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps = TRUE);
// Moves a child into its rectangle in the parent, or defers it in hDWP.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

class CWnd : public CCmdTarget {
    DECLARE_DYNCREATE(CWnd)
public:
    HWND m_hWnd = nullptr;
    HWND m_hWndOwner = nullptr;  // owner of a child-like popup
    UINT m_nFlags = 0;
    WNDPROC m_pfnSuper = nullptr; // the procedure that had the window before us
    int m_nModalResult = 0;
    COleControlContainer* m_pCtrlCont = nullptr;  // no OLE control containment in this framework
    COleControlSite* m_pCtrlSite = nullptr;

    static const CWnd wndTop, wndBottom, wndTopMost, wndNoTopMost;

    CWnd();
    explicit CWnd(HWND hWnd);
    ~CWnd() override;

    operator HWND() const { return GetSafeHwnd(); }
    HWND GetSafeHwnd() const { return FwNonNullThis(this) ? m_hWnd : nullptr; }
    bool operator==(const CWnd& w) const { return w.m_hWnd == m_hWnd; }
    bool operator!=(const CWnd& w) const { return w.m_hWnd != m_hWnd; }

    // Handle maps
    static CWnd* PASCAL FromHandle(HWND hWnd);
    static CWnd* PASCAL FromHandlePermanent(HWND hWnd);
    static void PASCAL DeleteTempMap();
    BOOL Attach(HWND hWndNew);
    HWND Detach();
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();
    virtual WNDPROC* GetSuperWndProcAddr() { return &m_pfnSuper; }

    // Creation
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                          LPVOID lpParam = nullptr);
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                          const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();
    virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
    virtual void PreSubclassWindow() {}
    virtual void PostNcDestroy() {}
    virtual void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0);

    // Message handling
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default();
    // Calls the handler of one message-map entry of this object (as dispatch would).
    BOOL OnWndMsgEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT message, WPARAM wParam, LPARAM lParam,
                       LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Calls PreTranslateMessage of the target window and each ancestor up to hWndStop.
    static BOOL PASCAL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    static BOOL PASCAL ReflectLastMsg(HWND hWndChild, LRESULT* pResult = nullptr);
    BOOL SendChildNotifyLastMsg(LRESULT* pResult = nullptr);
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);
    virtual int RunModalLoop(DWORD dwFlags = 0);
    virtual BOOL IsFrameWnd() const { return FALSE; }
    virtual void OnFinalRelease() {}

    // Dialog data exchange: UpdateData(TRUE) reads the controls into the members through
    // DoDataExchange, UpdateData(FALSE) writes them; FALSE when a validation failed.
    virtual void DoDataExchange(class CDataExchange* pDX) {}
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // Command UI of the children (dialog bars, form views).
    void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
    virtual void OnUpdateCmdUI(class CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {}

    // Messages
    LRESULT SendMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const { return ::SendMessageA(m_hWnd, m, w, l); }
    BOOL PostMessage(UINT m, WPARAM w = 0, LPARAM l = 0) const { return ::PostMessageA(m_hWnd, m, w, l); }
    BOOL SendNotifyMessage(UINT m, WPARAM w, LPARAM l) const { return ::SendNotifyMessageA(m_hWnd, m, w, l); }
    void SendMessageToDescendants(UINT m, WPARAM w = 0, LPARAM l = 0, BOOL bDeep = TRUE, BOOL bOnlyPerm = FALSE)
    { SendMessageToDescendants(m_hWnd, m, w, l, bDeep, bOnlyPerm); }
    static void PASCAL SendMessageToDescendants(HWND hWnd, UINT m, WPARAM w, LPARAM l, BOOL bDeep, BOOL bOnlyPerm);

    // Styles
    DWORD GetStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLongA(m_hWnd, GWL_EXSTYLE); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0)
    { return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags); }
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0)
    { return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags); }
    static BOOL PASCAL ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    static BOOL PASCAL ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags);
    LONG GetWindowLong(int i) const { return ::GetWindowLongA(m_hWnd, i); }
    LONG SetWindowLong(int i, LONG v) { return ::SetWindowLongA(m_hWnd, i, v); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    int SetDlgCtrlID(int nID) { return (int)::SetWindowLongA(m_hWnd, GWL_ID, nID); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL IsZoomed() const { return ::IsZoomed(m_hWnd); }
    BOOL IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, pWnd->GetSafeHwnd()); }
    DWORD GetWindowContextHelpId() const { return ::GetWindowContextHelpId(m_hWnd); }
    BOOL SetWindowContextHelpId(DWORD dwContextHelpId) { return ::SetWindowContextHelpId(m_hWnd, dwContextHelpId); }
    // Help for this window: WM_COMMANDHELP (wParam 0, lParam 0) goes up the parent and owner
    // chain of the mouse capture, then of the focus, then of the last active popup of this
    // window's top-level window, until a window answers non-zero; without an answer the frame
    // (the top-level frame of this window, else the main window) gets the command ID_HELP.
    void OnHelp();

    // Text and font
    void SetWindowText(LPCTSTR s) { ::SetWindowTextA(m_hWnd, s); }
    int GetWindowText(LPTSTR s, int n) const { return ::GetWindowTextA(m_hWnd, s, n); }
    void GetWindowText(CString& s) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE)
    { SendMessage(WM_SETFONT, (WPARAM)pFont->GetSafeHandle(), bRedraw); }
    CFont* GetFont() const { return CFont::FromHandle((HFONT)SendMessage(WM_GETFONT)); }
    void SetDlgItemText(int nID, LPCTSTR s) { ::SetDlgItemTextA(m_hWnd, nID, s); }
    int GetDlgItemText(int nID, LPTSTR s, int n) const { return (int)::GetDlgItemTextA(m_hWnd, nID, s, n); }
    int GetDlgItemText(int nID, CString& s) const;
    void SetDlgItemInt(int nID, UINT v, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, v, bSigned); }
    UINT GetDlgItemInt(int nID, BOOL* pTrans = nullptr, BOOL bSigned = TRUE) const
    { return ::GetDlgItemInt(m_hWnd, nID, pTrans, bSigned); }
    void CheckDlgButton(int nID, UINT nCheck) { ::CheckDlgButton(m_hWnd, nID, nCheck); }
    UINT IsDlgButtonChecked(int nID) const { return ::IsDlgButtonChecked(m_hWnd, nID); }
    void CheckRadioButton(int first, int last, int check) { ::CheckRadioButton(m_hWnd, first, last, check); }
    int GetCheckedRadioButton(int first, int last) const;
    LRESULT SendDlgItemMessage(int nID, UINT m, WPARAM w = 0, LPARAM l = 0) const
    { return ::SendDlgItemMessageA(m_hWnd, nID, m, w, l); }
    HICON SetIcon(HICON h, BOOL bBig) { return (HICON)SendMessage(WM_SETICON, bBig, (LPARAM)h); }
    HICON GetIcon(BOOL bBig) const { return (HICON)SendMessage(WM_GETICON, bBig, 0); }

    // Geometry
    void GetWindowRect(LPRECT r) const { ::GetWindowRect(m_hWnd, r); }
    void GetClientRect(LPRECT r) const { ::GetClientRect(m_hWnd, r); }
    void ClientToScreen(LPPOINT p) const { ::ClientToScreen(m_hWnd, p); }
    void ClientToScreen(LPRECT r) const;
    void ScreenToClient(LPPOINT p) const { ::ScreenToClient(m_hWnd, p); }
    void ScreenToClient(LPRECT r) const;
    void MapWindowPoints(CWnd* pTo, LPPOINT p, UINT n) const { ::MapWindowPoints(m_hWnd, pTo->GetSafeHwnd(), p, n); }
    void MapWindowPoints(CWnd* pTo, LPRECT r) const { ::MapWindowPoints(m_hWnd, pTo->GetSafeHwnd(), (LPPOINT)r, 2); }
    void MoveWindow(int x, int y, int w, int h, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, x, y, w, h, bRepaint); }
    void MoveWindow(LPCRECT r, BOOL bRepaint = TRUE)
    { ::MoveWindow(m_hWnd, r->left, r->top, r->right - r->left, r->bottom - r->top, bRepaint); }
    BOOL SetWindowPos(const CWnd* pAfter, int x, int y, int cx, int cy, UINT nFlags)
    { return ::SetWindowPos(m_hWnd, pAfter->GetSafeHwnd(), x, y, cx, cy, nFlags); }
    BOOL GetWindowPlacement(WINDOWPLACEMENT* p) const { p->length = sizeof *p; return ::GetWindowPlacement(m_hWnd, p); }
    BOOL SetWindowPlacement(const WINDOWPLACEMENT* p) { return ::SetWindowPlacement(m_hWnd, p); }
    void CenterWindow(CWnd* pAlternateOwner = nullptr);
    void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }
    int SetWindowRgn(HRGN h, BOOL bRedraw) { return ::SetWindowRgn(m_hWnd, h, bRedraw); }
    int GetWindowRgn(HRGN h) const { return ::GetWindowRgn(m_hWnd, h); }
    void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                        LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);

    // Painting
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void InvalidateRect(LPCRECT r, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, r, bErase); }
    void InvalidateRgn(CRgn* r, BOOL bErase = TRUE) { ::InvalidateRgn(m_hWnd, (HRGN)r->GetSafeHandle(), bErase); }
    void ValidateRect(LPCRECT r) { ::ValidateRect(m_hWnd, r); }
    void ValidateRgn(CRgn* r) { ::ValidateRgn(m_hWnd, (HRGN)r->GetSafeHandle()); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT r = nullptr, CRgn* rgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    { return ::RedrawWindow(m_hWnd, r, (HRGN)rgn->GetSafeHandle(), flags); }
    BOOL GetUpdateRect(LPRECT r, BOOL bErase = FALSE) { return ::GetUpdateRect(m_hWnd, r, bErase); }
    int GetUpdateRgn(CRgn* r, BOOL bErase = FALSE) { return ::GetUpdateRgn(m_hWnd, (HRGN)r->GetSafeHandle(), bErase); }
    CDC* GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }
    CDC* GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }
    CDC* GetDCEx(CRgn* clip, DWORD flags) { return CDC::FromHandle(::GetDCEx(m_hWnd, (HRGN)clip->GetSafeHandle(), flags)); }
    int ReleaseDC(CDC* pDC) { return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()); }
    void SetRedraw(BOOL bRedraw = TRUE) { SendMessage(WM_SETREDRAW, bRedraw); }
    BOOL LockWindowUpdate() { return ::LockWindowUpdate(m_hWnd); }
    void UnlockWindowUpdate() { ::LockWindowUpdate(nullptr); }
    void Print(CDC* pDC, DWORD flags) const { SendMessage(WM_PRINT, (WPARAM)pDC->GetSafeHdc(), flags); }
    void PrintClient(CDC* pDC, DWORD flags) const { SendMessage(WM_PRINTCLIENT, (WPARAM)pDC->GetSafeHdc(), flags); }

    // Relations
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetParent(CWnd* p) { return FromHandle(::SetParent(m_hWnd, p->GetSafeHwnd())); }
    CWnd* GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }
    void SetOwner(CWnd* p) { m_hWndOwner = p->GetSafeHwnd(); }
    CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
    void GetDlgItem(int nID, HWND* phWnd) const { *phWnd = ::GetDlgItem(m_hWnd, nID); }
    CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
    CWnd* GetTopWindow() const { return FromHandle(::GetTopWindow(m_hWnd)); }
    CWnd* GetNextWindow(UINT nFlag = GW_HWNDNEXT) const { return FromHandle(::GetWindow(m_hWnd, nFlag)); }
    CWnd* GetLastActivePopup() const { return FromHandle(::GetLastActivePopup(m_hWnd)); }
    CWnd* GetNextDlgTabItem(CWnd* pCtl, BOOL bPrev = FALSE) const
    { return FromHandle(::GetNextDlgTabItem(m_hWnd, pCtl->GetSafeHwnd(), bPrev)); }
    CWnd* GetNextDlgGroupItem(CWnd* pCtl, BOOL bPrev = FALSE) const
    { return FromHandle(::GetNextDlgGroupItem(m_hWnd, pCtl->GetSafeHwnd(), bPrev)); }
    CWnd* ChildWindowFromPoint(POINT p) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, p)); }
    CWnd* ChildWindowFromPoint(POINT p, UINT f) const { return FromHandle(::ChildWindowFromPointEx(m_hWnd, p, f)); }
    CWnd* GetDescendantWindow(int nID, BOOL bOnlyPerm = FALSE) const;
    CWnd* GetTopLevelParent() const;
    CWnd* GetTopLevelOwner() const;
    CWnd* GetParentOwner() const;
    CFrameWnd* GetParentFrame() const;
    CFrameWnd* GetTopLevelFrame() const;
    CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr) const
    { return FromHandle(GetSafeOwner_(pParent->GetSafeHwnd(), pWndTop)); }
    static HWND PASCAL GetSafeOwner_(HWND hWnd, HWND* pWndTop);
    static CWnd* PASCAL GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }
    static CWnd* PASCAL FindWindow(LPCTSTR cls, LPCTSTR name) { return FromHandle(::FindWindowA(cls, name)); }
    static CWnd* PASCAL WindowFromPoint(POINT p) { return FromHandle(::WindowFromPoint(p)); }
    BOOL IsDialogMessage(LPMSG m) { return ::IsDialogMessageA(m_hWnd, m); }
    int GetClassName(LPTSTR s, int n) const { return ::GetClassNameA(m_hWnd, s, n); }

    // Focus, capture, activation
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* PASCAL GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* PASCAL GetCapture() { return FromHandle(::GetCapture()); }
    CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
    static CWnd* PASCAL GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
    BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
    static CWnd* PASCAL GetForegroundWindow() { return FromHandle(::GetForegroundWindow()); }
    // TRUE when the top-level parent (or a popup it owns) is the active window.
    BOOL IsTopParentActive() const;
    static const MSG* PASCAL GetCurrentMessage() { return AfxGetCurrentMessage(); }
    BOOL ShowOwnedPopups(BOOL bShow = TRUE) { return ::ShowOwnedPopups(m_hWnd, bShow); }
    BOOL OpenClipboard() { return ::OpenClipboard(m_hWnd); }
    void CreateSolidCaret(int w, int h) { ::CreateCaret(m_hWnd, nullptr, w, h); }
    void CreateCaret(CBitmap* bmp) { ::CreateCaret(m_hWnd, (HBITMAP)bmp->GetSafeHandle(), 0, 0); }
    void ShowCaret() { ::ShowCaret(m_hWnd); }
    void HideCaret() { ::HideCaret(m_hWnd); }
    static void PASCAL SetCaretPos(POINT p) { ::SetCaretPos(p.x, p.y); }
    static CPoint PASCAL GetCaretPos() { POINT p{}; ::GetCaretPos(&p); return p; }
    BOOL SetLayeredWindowAttributes(COLORREF key, BYTE alpha, DWORD flags)
    { return ::SetLayeredWindowAttributes(m_hWnd, key, alpha, flags); }
    BOOL AnimateWindow(DWORD time, DWORD flags) { return ::AnimateWindow(m_hWnd, time, flags); }
    BOOL GetScrollBarInfo(LONG idObject, PSCROLLBARINFO p) const { p->cbSize = sizeof *p; return ::GetScrollBarInfo(m_hWnd, idObject, p); }
    BOOL GetWindowInfo(PWINDOWINFO p) const { p->cbSize = sizeof *p; return ::GetWindowInfo(m_hWnd, p); }
    BOOL GetTitleBarInfo(PTITLEBARINFO p) const { p->cbSize = sizeof *p; return ::GetTitleBarInfo(m_hWnd, p); }
    // Brings the top-level parent to the foreground unless it or one of its children is there.
    void ActivateTopParent();
    void GotoDlgCtrl(CWnd* pCtl) { SendMessage(WM_NEXTDLGCTL, (WPARAM)pCtl->GetSafeHwnd(), 1); }
    BOOL FlashWindow(BOOL bInvert) { return ::FlashWindow(m_hWnd, bInvert); }

    // Timers, scrolling, menus, misc
    UINT_PTR SetTimer(UINT_PTR nID, UINT nElapse, TIMERPROC pfn = nullptr) { return ::SetTimer(m_hWnd, nID, nElapse, pfn); }
    BOOL KillTimer(UINT_PTR nID) { return ::KillTimer(m_hWnd, nID); }
    // The scroll-bar wrappers of SB_HORZ and SB_VERT talk to the scroll-bar control that
    // GetScrollBarCtrl returns for the direction, and to the window's own bar without one.
    int GetScrollPos(int nBar) const;
    int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE);
    void GetScrollRange(int nBar, LPINT pMin, LPINT pMax) const;
    void SetScrollRange(int nBar, int nMin, int nMax, BOOL bRedraw = TRUE);
    BOOL GetScrollInfo(int nBar, LPSCROLLINFO p, UINT nMask = SIF_ALL);
    BOOL SetScrollInfo(int nBar, LPSCROLLINFO p, BOOL bRedraw = TRUE);
    int GetScrollLimit(int nBar);
    // Shows or hides the window's own bar, or enables or disables the control (SB_BOTH: both).
    void EnableScrollBarCtrl(int nBar, BOOL bEnable = TRUE);
    void ShowScrollBar(UINT nBar, BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, nBar, bShow); }
    BOOL EnableScrollBar(int nSB, UINT nFlags = ESB_ENABLE_BOTH) { return ::EnableScrollBar(m_hWnd, nSB, nFlags); }
    void ScrollWindow(int dx, int dy, LPCRECT r = nullptr, LPCRECT clip = nullptr) { ::ScrollWindow(m_hWnd, dx, dy, r, clip); }
    int ScrollWindowEx(int dx, int dy, LPCRECT r, LPCRECT clip, CRgn* upd, LPRECT rcUpd, UINT flags)
    { return ::ScrollWindowEx(m_hWnd, dx, dy, r, clip, (HRGN)upd->GetSafeHandle(), rcUpd, flags); }
    virtual CScrollBar* GetScrollBarCtrl(int nBar) const { return nullptr; }
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* pMenu);
    void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
    CMenu* GetSystemMenu(BOOL bRevert) const;
    BOOL HiliteMenuItem(CMenu* pMenu, UINT nItem, UINT nHilite);
    void DragAcceptFiles(BOOL bAccept = TRUE);
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK);
    BOOL ExecuteDlgInit(LPCTSTR lpszResourceName);
    BOOL ExecuteDlgInit(LPVOID lpResource);
    void MapDialogRect(LPRECT r) const { ::MapDialogRect(m_hWnd, r); }

    // Tooltips (one tooltip window per thread)
    BOOL EnableToolTips(BOOL bEnable = TRUE);
    BOOL EnableTrackingToolTips(BOOL bEnable = TRUE);
    // The tool under a client point: its id (-1: none) and, in pTI, the tool. A text in
    // pTI->lpszText other than LPSTR_TEXTCALLBACK must be allocated with malloc; the
    // caller frees it.
    virtual INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const;
    // Hides the thread's tool tip and forgets its tools; with bKeys (a key was pressed)
    // the bar that shows a fly-by prompt in the status bar also gives it up.
    static void PASCAL CancelToolTips(BOOL bKeys = FALSE);
    void FilterToolTipMessage(MSG* pMsg);
    // TTN_NEEDTEXT (A and W) that no message-map entry took: the tip part ("prompt\ntip")
    // of the string with the tool's id. FALSE lets the notification go on (bars pass it
    // to their owner).
    virtual BOOL OnToolTipText(UINT id, NMHDR* pNMHDR, LRESULT* pResult);

    // Default handlers (afx_msg): each hands the current message to DefWindowProc unless
    // noted. Derived handlers call them as CWnd::OnXxx.
    afx_msg int OnCreate(LPCREATESTRUCT) { return (int)Default(); }
    afx_msg BOOL OnNcCreate(LPCREATESTRUCT) { return (BOOL)Default(); }
    afx_msg void OnDestroy() { Default(); }
    afx_msg void OnNcDestroy();   // detaches the object and calls PostNcDestroy
    afx_msg void OnPaint() { Default(); }
    afx_msg void OnNcPaint() { Default(); }
    afx_msg BOOL OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
    afx_msg void OnSize(UINT, int, int) { Default(); }
    afx_msg void OnMove(int, int) { Default(); }
    afx_msg void OnTimer(UINT_PTR) { Default(); }
    afx_msg void OnLButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnLButtonUp(UINT, CPoint) { Default(); }
    afx_msg void OnLButtonDblClk(UINT, CPoint) { Default(); }
    afx_msg void OnRButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnRButtonUp(UINT, CPoint) { Default(); }
    afx_msg void OnRButtonDblClk(UINT, CPoint) { Default(); }
    afx_msg void OnMButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnMButtonUp(UINT, CPoint) { Default(); }
    afx_msg void OnMButtonDblClk(UINT, CPoint) { Default(); }
    afx_msg void OnMouseMove(UINT, CPoint) { Default(); }
    afx_msg void OnMouseHover(UINT, CPoint) { Default(); }
    afx_msg void OnMouseLeave() { Default(); }
    afx_msg void OnNcMouseLeave() { Default(); }
    afx_msg BOOL OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
    afx_msg void OnMouseHWheel(UINT, short, CPoint) { Default(); }
    afx_msg void OnNcLButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnNcLButtonUp(UINT, CPoint) { Default(); }
    afx_msg void OnNcLButtonDblClk(UINT, CPoint) { Default(); }
    afx_msg void OnNcRButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnNcRButtonUp(UINT, CPoint) { Default(); }
    afx_msg void OnNcRButtonDblClk(UINT, CPoint) { Default(); }
    afx_msg void OnNcMButtonDown(UINT, CPoint) { Default(); }
    afx_msg void OnNcMButtonUp(UINT, CPoint) { Default(); }
    afx_msg void OnNcMButtonDblClk(UINT, CPoint) { Default(); }
    afx_msg void OnNcMouseMove(UINT, CPoint) { Default(); }
    afx_msg void OnKeyDown(UINT, UINT, UINT) { Default(); }
    afx_msg void OnKeyUp(UINT, UINT, UINT) { Default(); }
    afx_msg void OnSysKeyDown(UINT, UINT, UINT) { Default(); }
    afx_msg void OnSysKeyUp(UINT, UINT, UINT) { Default(); }
    afx_msg void OnChar(UINT, UINT, UINT) { Default(); }
    afx_msg void OnSysChar(UINT, UINT, UINT) { Default(); }
    afx_msg void OnDeadChar(UINT, UINT, UINT) { Default(); }
    afx_msg void OnSysDeadChar(UINT, UINT, UINT) { Default(); }
    afx_msg void OnSetFocus(CWnd*) { Default(); }
    afx_msg void OnKillFocus(CWnd*) { Default(); }
    afx_msg void OnCaptureChanged(CWnd*) { Default(); }
    afx_msg void OnPaletteChanged(CWnd*) { Default(); }
    afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
    afx_msg int OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
    afx_msg LRESULT OnNcHitTest(CPoint) { return Default(); }
    afx_msg void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
    afx_msg void OnContextMenu(CWnd*, CPoint) { Default(); }
    afx_msg void OnHScroll(UINT, UINT, CScrollBar* pBar);   // reflects to the scroll bar control
    afx_msg void OnVScroll(UINT, UINT, CScrollBar* pBar);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);   // reflects to the control
    afx_msg void OnDrawItem(int nIDCtl, LPDRAWITEMSTRUCT lpDIS);        // menus, then reflection
    afx_msg void OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS);
    afx_msg int OnCompareItem(int nIDCtl, LPCOMPAREITEMSTRUCT lpCIS);
    afx_msg void OnDeleteItem(int nIDCtl, LPDELETEITEMSTRUCT lpDIS);
    afx_msg int OnCharToItem(UINT, CListBox* pList, UINT);
    afx_msg int OnVKeyToItem(UINT, CListBox* pList, UINT);
    afx_msg void OnParentNotify(UINT message, LPARAM lParam);
    afx_msg void OnShowWindow(BOOL, UINT) { Default(); }
    afx_msg void OnWindowPosChanging(WINDOWPOS*) { Default(); }
    afx_msg void OnWindowPosChanged(WINDOWPOS*) { Default(); }
    afx_msg void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
    afx_msg void OnActivate(UINT, CWnd*, BOOL) { Default(); }
    afx_msg void OnActivateApp(BOOL, DWORD) { Default(); }
    afx_msg BOOL OnNcActivate(BOOL) { return (BOOL)Default(); }
    afx_msg void OnClose() { Default(); }
    afx_msg void OnCancelMode() { Default(); }
    afx_msg void OnSettingChange(UINT, LPCTSTR) { Default(); }
    afx_msg void OnSysColorChange() { Default(); }
    afx_msg void OnSysCommand(UINT, LPARAM) { Default(); }
    afx_msg UINT OnGetDlgCode() { return (UINT)Default(); }
    afx_msg void OnEnable(BOOL) { Default(); }
    afx_msg void OnEndSession(BOOL) { Default(); }
    afx_msg BOOL OnQueryEndSession() { return (BOOL)Default(); }
    afx_msg BOOL OnQueryNewPalette() { return (BOOL)Default(); }
    afx_msg void OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
    afx_msg void OnInitMenu(CMenu*) { Default(); }
    afx_msg void OnMenuSelect(UINT, UINT, HMENU) { Default(); }
    afx_msg void OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
    afx_msg void OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
    afx_msg void OnSizing(UINT, LPRECT) { Default(); }
    afx_msg void OnMoving(UINT, LPRECT) { Default(); }
    afx_msg void OnEnterSizeMove() { Default(); }
    afx_msg void OnExitSizeMove() { Default(); }
    afx_msg void OnChildActivate() { Default(); }
    afx_msg void OnTimeChange() { Default(); }
    afx_msg LRESULT OnThemeChanged() { return Default(); }
    afx_msg void OnDropFiles(HDROP) { Default(); }
    afx_msg BOOL OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }
    afx_msg BOOL OnCopyData(CWnd*, COPYDATASTRUCT*) { return (BOOL)Default(); }
    afx_msg void OnMDIActivate(BOOL, CWnd*, CWnd*) { Default(); }
    afx_msg LRESULT OnMenuChar(UINT, UINT, CMenu*) { return Default(); }
    afx_msg void OnEnterMenuLoop(BOOL) { Default(); }
    afx_msg void OnExitMenuLoop(BOOL) { Default(); }
    afx_msg void OnUnInitMenuPopup(CMenu*, UINT) { Default(); }
    afx_msg void OnEnterIdle(UINT, CWnd*) { Default(); }
    afx_msg HCURSOR OnQueryDragIcon() { return (HCURSOR)Default(); }
    afx_msg LRESULT OnPrintClient(CDC*, UINT) { return Default(); }
    afx_msg LRESULT OnPrint(CDC*, UINT) { return Default(); }
    afx_msg void OnDisplayChange(UINT, int, int) { Default(); }
    afx_msg void OnUpdateUIState(UINT, UINT) { Default(); }
    afx_msg void OnNcMouseHover(UINT, CPoint) { Default(); }
    afx_msg void OnFontChange() { Default(); }
    afx_msg void OnWinIniChange(LPCTSTR) { Default(); }
    afx_msg void OnRenderFormat(UINT) { Default(); }
    afx_msg void OnRenderAllFormats() { Default(); }
    afx_msg void OnDestroyClipboard() { Default(); }
    afx_msg void OnClipboardUpdate() { Default(); }
    afx_msg void OnCompositionChanged() { Default(); }
    afx_msg void OnIconEraseBkgnd(CDC*) { Default(); }

    DECLARE_MESSAGE_MAP()

protected:
    friend LRESULT AFXAPI AfxCallWndProc(CWnd*, HWND, UINT, WPARAM, LPARAM);
    friend class CWinThread;
    // Final clean-up after WM_NCDESTROY: restores the old procedure, detaches, PostNcDestroy.
    void FinishNcDestroy();
    BOOL m_bNcDestroyDone = FALSE;
};

// The window of an attached foreign handle in the temporary map.
class CTempWnd : public CWnd {
    DECLARE_DYNCREATE(CTempWnd)
};
