// CFrameWnd: creation from resources, the client layout around the control bars, the
// active view and command routing, status prompts, docking, closing with the document.
#include <framework/frame.h>
#include <framework/view.h>
#include <framework/docmgr.h>
#include <framework/print.h>
#include <framework/app.h>
#include "ui2impl.h"
#include <framework/fwres.h>
#include <shellapi.h>
#include <algorithm>
#include <mutex>
#include <vector>

namespace {
// Every frame object of the process with the thread that made it; the idle pass of a
// thread updates that thread's frames (mini frames are no descendants of the main window).
struct FrameRegistry {
    // Held only for short scans and edits of the list, never while a message is sent. The mutex is
    // not recursive, and the constructor and destructor of a frame take it too, so a handler run
    // under it that made or destroyed a frame would lock up its own thread.
    std::mutex lock;
    // The pointers are not owned. A frame is listed from its constructor to its destructor, so an
    // entry may well have no window yet, or no longer have one.
    std::vector<std::pair<CFrameWnd*, DWORD>> frames;
};
FrameRegistry& Frames()
{
    static FrameRegistry* p = new FrameRegistry;   // outlives every static frame
    return *p;
}
// Compares addresses and never dereferences pFrame, so it may be asked about a frame that has been
// deleted in the meantime. The idle pass and CreateFloatingFrame depend on that.
bool IsRegisteredFrame(CFrameWnd* pFrame)
{
    std::lock_guard<std::mutex> g(Frames().lock);
    for (auto& f : Frames().frames)
        if (f.first == pFrame)
            return true;
    return false;
}

// Sides in the order the dock bars are created and laid out.
const struct {
    UINT nID;
    DWORD dwStyle;
} kDockBars[4] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

// The first part of a resource string ("title\ndoc name\n...").
CString FirstSubString(UINT nID)
{
    CString s;
    // A string that is missing gives an empty title, not a failure. "Editor\nLetter\n" gives
    // "Editor", and a string without a newline is taken whole.
    if (!s.LoadString(nID))
        return CString();
    int n = s.Find('\n');
    return n >= 0 ? s.Left(n) : s;
}
}  // namespace

// The right and bottom of zero are deliberate. Create passes right minus left as the width, and in
// 32 bits 0 - 0x80000000 is 0x80000000 again, which is CW_USEDEFAULT, so the system picks the size
// as well as the position.
const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_NCACTIVATE()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_DROPFILES()
    ON_WM_QUERYENDSESSION()
    ON_WM_SYSCOMMAND()
    ON_WM_SETTINGCHANGE()
    ON_WM_DISPLAYCHANGE()
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_RECALCPARENT, &CFrameWnd::OnRecalcParent)
    ON_MESSAGE(WM_HELPPROMPTADDR, &CFrameWnd::OnHelpPromptAddr)
    ON_MESSAGE(WM_COMMANDHELP, &CFrameWnd::OnCommandHelp)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_REBAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_REBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND(ID_CONTEXT_HELP, &CFrameWnd::OnContextHelp)
    ON_UPDATE_COMMAND_UI(ID_CONTEXT_HELP, &CFrameWnd::OnUpdateContextHelp)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_KANA, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
{
    // Set here as well as in EnableDocking, so that a bar can float even on a frame that never
    // enabled docking.
    m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    m_nIDTracking = AFX_IDS_IDLEMESSAGE;
    m_nIDLastMessage = AFX_IDS_IDLEMESSAGE;
    // Registration happens at construction, before any window exists, and records the constructing
    // thread. The idle pass later picks frames by that thread id, so a frame belongs on the thread
    // that creates its window.
    std::lock_guard<std::mutex> g(Frames().lock);
    Frames().frames.emplace_back(this, ::GetCurrentThreadId());
}

std::vector<CControlBar*> CFrameWnd::GetControlBarList() const
{
    // The caller gets a snapshot: bars added or removed later do not disturb a loop over it, but
    // the pointers are not owned and can go stale.
    std::vector<CControlBar*> arrBars;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;)
        arrBars.push_back(static_cast<CControlBar*>(m_listControlBars.GetNext(pos)));
    return arrBars;
}

CFrameWnd::~CFrameWnd()
{
    {
        // The inner block releases the lock before the rest of the teardown runs.
        std::lock_guard<std::mutex> g(Frames().lock);
        auto& v = Frames().frames;
        for (size_t i = 0; i < v.size(); i++)
            if (v[i].first == this) {
                v.erase(v.begin() + i);
                break;
            }
    }
    // The accelerator table after this is destroyed whenever the handle is still set. A frame that
    // only borrows its table must clear the handle first, as ~CMDIChildWnd does.
    delete[] m_phWndDisable;
    if (m_hAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
}

// ---------------------------------------------------------------------------------------
// Creation
LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource)
{
    // Without an icon under this id the result is null, and PreCreateWindow then registers the
    // default class with the stock application icon.
    HICON hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
    if (!hIcon)
        return nullptr;
    m_hIconLoaded = hIcon;
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1), hIcon);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_WINDOW + 1),
                                           ::LoadIcon(nullptr, IDI_APPLICATION));
    // A frame that shows the document in its title puts the document name first by default:
    // "Letter - Editor" and not "Editor - Letter". UpdateFrameTitleForDocument reads this bit back
    // from the window style.
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    return CWnd::PreCreateWindow(cs);
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName) {
        // Until the window exists the menu belongs to this method, so the failure path below has
        // to destroy it. Once the window is created, the menu is attached to it and goes with it.
        hMenu = ::LoadMenuA(AfxFindResourceHandle(lpszMenuName, RT_MENU), lpszMenuName);
        if (!hMenu)
            return FALSE;
    }
    // Set before the window is made, so that handlers running during creation already find the
    // title.
    m_strTitle = lpszWindowName;
    if (!CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                        rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), hMenu,
                        (LPVOID)pContext)) {
        if (hMenu)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

// Builds the whole frame from one resource id: title string, icon, menu and accelerators share it.
// The order matters, because Create runs OnCreate and so OnCreateClient before it returns. The
// accelerators are loaded only once the window stands.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    m_nIDHelp = nIDResource;
    CString strFullString;
    if (strFullString.LoadString(nIDResource)) {
        int n = strFullString.Find('\n');
        m_strTitle = n >= 0 ? strFullString.Left(n) : strFullString;
    }
    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // Create assigns m_strTitle from the pointer it is given. A separate copy keeps that pointer
    // from leading into the string being assigned, and it also restores the title afterwards.
    CString title = m_strTitle;
    // The menu is optional: a frame without one still loads.
    LPCTSTR lpszMenu = ::FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource), RT_MENU)
                           ? MAKEINTRESOURCEA(nIDResource)
                           : nullptr;
    if (!Create(lpszClass, title, dwDefaultStyle, rectDefault, pParentWnd, lpszMenu, 0, pContext))
        return FALSE;
    m_strTitle = title;
    m_hMenuDefault = ::GetMenu(m_hWnd);
    LoadAccelTable(MAKEINTRESOURCEA(nIDResource));
    // Without a context there is no later InitialUpdateFrame to count on, so the first update goes
    // out here. With a context it is left to InitialUpdateFrame, which sends the same message.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName)
{
    // A frame loads its table once. A second call changes nothing and returns FALSE, so the handle
    // in use is not lost.
    if (m_hAccelTable)
        return FALSE;
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_ACCELERATOR);
    m_hAccelTable = ::LoadAcceleratorsA(hInst, lpszResourceName);
    return m_hAccelTable != nullptr;
}

// Runs inside window creation; returning -1 makes the creation fail, and Create then returns
// FALSE. The creation parameter is the CCreateContext that LoadFrame or Create was given, or null.
int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    CCreateContext* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (lpcs->dwExStyle & WS_EX_MDICHILD) {
        // An MDI child gets its parameter through the MDI creation record.
        MDICREATESTRUCTA* pMdi = static_cast<MDICREATESTRUCTA*>(lpcs->lpCreateParams);
        pContext = pMdi ? reinterpret_cast<CCreateContext*>(pMdi->lParam) : nullptr;
    }
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    // The layout is only requested here and done at idle time, so bars that a derived OnCreate
    // adds after this call are covered by the same single pass.
    DelayRecalcLayout();
    m_nIdleFlags |= idleTitle | idleMenu;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // No context or no view class is a normal case: the frame comes up without a view. Only a view
    // that was asked for and could not be made fails the frame.
    if (pContext && pContext->m_pNewViewClass) {
        if (!CreateView(pContext, AFX_IDW_PANE_FIRST))
            return FALSE;
    }
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    // The check against CWnd is what makes the static_cast below valid. The view is created with
    // an empty rectangle, because the layout sizes whichever window carries the pane id.
    if (!pContext || !pContext->m_pNewViewClass || !pContext->m_pNewViewClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)))
        return nullptr;
    CWnd* pView = static_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (!pView)
        return nullptr;
    const bool bSelfDeleting = pView->IsKindOf(RUNTIME_CLASS(CView));
    // The view deletes itself when its window goes; a view whose window never came is
    // deleted here.
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext)) {
        if (!bSelfDeleting)
            delete pView;
        return nullptr;
    }
    return pView;
}

void CFrameWnd::PostNcDestroy()
{
    // The object dies with its window, so a frame must come from new unless its class overrides
    // this. After a call that may destroy the window, neither the frame pointer nor its members
    // may be touched.
    delete this;
}

void CFrameWnd::OnDestroy()
{
    if (m_lpfnCloseProc)
        m_lpfnCloseProc = nullptr;
    // The children of the window are still to be destroyed at this point. Clearing the pointer
    // first keeps focus, activation and command routing from reaching a view that is on its way
    // out.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

// ---------------------------------------------------------------------------------------
// Views and documents
CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView ? pView->GetDocument() : nullptr;
}

// Moves the active view in two steps. While the old view is told it loses activation there is no
// active view, and the new one is already in place when it is told it gains it. With bNotify FALSE
// only the pointer changes.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    m_pViewActive = nullptr;
    if (bNotify && pViewOld)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

// Finishes a new frame once its document and view are connected: picks an active view, sends the
// first update, shows the frame and sets its title. pView stays null when a view was already
// active, and the two activation calls for it are then skipped.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = nullptr;
    if (!GetActiveView()) {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CView))) {
            pView = static_cast<CView*>(pWnd);
            // Set without notice because the frame is not visible yet. The view gets its
            // OnActivateView after ActivateFrame below, when bMakeVisible is set.
            SetActiveView(pView, FALSE);
        }
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView)
            pView->OnActivateFrame(WA_INACTIVE, this);
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        // The show command the program was started with applies once, to the main window. It is
        // then replaced by -1, so a later pass through here leaves the state to ActivateFrame.
        if (pApp && pApp->m_pMainWnd == this) {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView)
            pView->OnActivateView(TRUE, pView, pView);
    }
    if (pDoc)
        pDoc->UpdateFrameCounts();
    // The title comes last, after the document has recounted its frames, because it can carry the
    // window number m_nWindow.
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 means "only what is needed": a hidden frame is shown, a minimized one restored, and a
    // visible one keeps its size and state, maximized included. In that last case nCmdShow stays
    // -1 and nothing is called.
    if (nCmdShow == -1) {
        if (!::IsWindowVisible(m_hWnd))
            nCmdShow = SW_SHOWNORMAL;
        else if (::IsIconic(m_hWnd))
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ::ShowWindow(m_hWnd, nCmdShow);
        ::BringWindowToTop(m_hWnd);
    }
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* pDoc = GetActiveDocument();
    if (bAddToTitle && pDoc)
        UpdateFrameTitleForDocument(pDoc->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

// Builds the caption from document name, window number and frame title. With m_strTitle "Editor",
// document "Letter" and m_nWindow 2 it gives "Letter:2 - Editor" with FWS_PREFIXTITLE and "Editor
// - Letter:2" without. m_nWindow 0 adds no number, and an empty or null name leaves the frame
// title alone.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    CString title;
    if (lpszDocName && *lpszDocName) {
        CString doc(lpszDocName);
        if (m_nWindow > 0) {
            CString n;
            n.Format(":%d", m_nWindow);
            doc += n;
        }
        if (GetStyle() & FWS_PREFIXTITLE)
            title = m_strTitle.IsEmpty() ? doc : doc + " - " + m_strTitle;
        else
            title = m_strTitle.IsEmpty() ? doc : m_strTitle + " - " + doc;
    } else {
        title = m_strTitle;
    }
    // The caption is written only when it differs, which spares a repaint on the updates that
    // change nothing.
    CString old;
    GetWindowText(old);
    if (old != title)
        ::SetWindowTextA(m_hWnd, title);
}

// ---------------------------------------------------------------------------------------
// Layout
void CFrameWnd::RecalcLayout(BOOL bNotify)
{
    // Moving the bars sends size messages that can lead back here. A nested call is dropped, since
    // the outer one is already placing everything.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    // This layout meets any request still waiting, so the flags go and the idle pass need not
    // repeat it.
    m_nIdleFlags &= ~(idleLayout | idleNotify);
    if (bNotify && m_pNotifyHook)
        m_pNotifyHook->OnRecalcLayout();
    // The id range covers every child. The bars take their strips first, and the window with the
    // pane id gets what remains, less the margins in m_rectBorder.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::DelayRecalcLayout(BOOL bNotify)
{
    // Requests add up until the layout runs: once one of them asked for notification, a later one
    // without it does not take that back.
    m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

BOOL CFrameWnd::NegotiateBorderSpace(UINT nBorderCmd, LPRECT lpRectBorder)
{
    // Set stores margins, not a position: each member is the width kept free on that side and
    // takes effect at the next layout. Get only measures the room and moves nothing. Other
    // commands are accepted without effect.
    if (nBorderCmd == 3 /* set */ && lpRectBorder)
        m_rectBorder = *lpRectBorder;
    else if (nBorderCmd == 1 /* get */ && lpRectBorder)
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, lpRectBorder);
    return TRUE;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area. Laying out for it would squeeze bars and pane
    // to nothing, so they keep their places until the frame is restored.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    if (m_pViewActive)
        return TRUE;   // the view covers the client area
    return CWnd::OnEraseBkgnd(pDC);
}

void CFrameWnd::OnSetFocus(CWnd* pOld)
{
    // The frame does not keep the focus: it hands it to the active view, so that typing reaches
    // the view after the frame is activated.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        ::SetFocus(m_pViewActive->m_hWnd);
    else
        CWnd::OnSetFocus(pOld);
}

// Works with OnNcActivate and NotifyFloatingWindows to keep the main frame and its floating bars
// looking like one active window. WF_STAYACTIVE carries the decision from here to OnNcActivate.
void CFrameWnd::OnActivate(UINT nState, CWnd* pOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pOther, bMinimized);
    // Activation that moves to a window this frame owns (a floating bar) keeps the frame
    // and its floating windows drawn active.
    HWND hOther = pOther ? pOther->m_hWnd : nullptr;
    // True only when the frame loses activation to a window it directly owns. If the other window
    // is unknown, hOther is null and the frame is drawn inactive as usual.
    BOOL bStay = nState == WA_INACTIVE && hOther && ::GetWindow(hOther, GW_OWNER) == m_hWnd;
    if (bStay) {
        // Set before the message goes out, because OnNcActivate reads the flag while handling it.
        m_nFlags |= WF_STAYACTIVE;
        ::SendMessageA(m_hWnd, WM_NCACTIVATE, TRUE, 0);
    } else if (m_nFlags & WF_STAYACTIVE) {
        // Cleared before WM_NCACTIVATE is sent; otherwise OnNcActivate would turn the FALSE back
        // into TRUE and the caption would stay lit.
        m_nFlags &= ~WF_STAYACTIVE;
        if (nState == WA_INACTIVE)
            ::SendMessageA(m_hWnd, WM_NCACTIVATE, FALSE, 0);
    }
    // Only top-level frames report to floating windows; an MDI child is a child window and skips
    // this. When the activation stays in the family the floating windows are told FS_ACTIVATE
    // although this frame receives WA_INACTIVE.
    if (!(GetStyle() & WS_CHILD))
        NotifyFloatingWindows((nState != WA_INACTIVE || bStay) ? FS_ACTIVATE : FS_DEACTIVATE);
    if (m_pViewActive && nState != WA_INACTIVE && !bMinimized)
        m_pViewActive->OnActivateFrame(nState, this);
}

BOOL CFrameWnd::OnNcActivate(BOOL bActive)
{
    if (m_nFlags & WF_STAYACTIVE)
        bActive = TRUE;
    m_bFrameActive = bActive;
    // Calls the default procedure directly so that the changed bActive is used instead of the one
    // in the message. The call is virtual: MDI frames and children reach their own default
    // procedures through it.
    return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, 0);
}

namespace {
// Carries the owner into the enumeration callback and the matching windows back out.
struct OwnedWindows {
    HWND hOwner;
    std::vector<HWND> owned;
};
BOOL CALLBACK CollectOwned(HWND hWnd, LPARAM lParam)
{
    OwnedWindows* p = reinterpret_cast<OwnedWindows*>(lParam);
    if (::GetWindow(hWnd, GW_OWNER) == p->hOwner)
        p->owned.push_back(hWnd);
    // TRUE keeps the enumeration going; every top-level window of the thread has to be looked at.
    return TRUE;
}
}  // namespace

void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags)
{
    if (!m_hWnd)
        return;
    // The windows are collected first and told afterwards, since a handler may create or destroy
    // windows while the message runs. Each handle is checked again before its turn. Only windows
    // of the frame's own thread are found.
    OwnedWindows ctx{m_hWnd, {}};
    ::EnumThreadWindows(::GetWindowThreadProcessId(m_hWnd, nullptr), CollectOwned, reinterpret_cast<LPARAM>(&ctx));
    for (HWND h : ctx.owned)
        if (::IsWindow(h))
            ::SendMessageA(h, WM_FLOATSTATUS, dwFlags, 0);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // -1 means that no delayed show is waiting, and any other value is a show command, SW_HIDE (0)
    // included. The field is reset before ShowWindow, so messages sent by the call do not find the
    // request still pending.
    if (m_nShowDelay >= 0) {
        int n = m_nShowDelay;
        m_nShowDelay = -1;
        ::ShowWindow(m_hWnd, n);
    }
    // Layout comes before the title, and the notify bit says whether the hook hears of it.
    if (m_nIdleFlags & idleLayout)
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    m_nIdleFlags = 0;
    return 0;
}

// Gives every top-level frame of the calling thread its idle update: first the frame itself, then
// its descendants. pSkip names a frame to leave out, and null leaves out none.
void FwIdleUpdateThreadFrames(CWnd* pSkip)
{
    // The list is copied under the lock and worked through without it, because the updates may
    // construct or delete frames, and both take the lock.
    std::vector<CFrameWnd*> mine;
    {
        std::lock_guard<std::mutex> g(Frames().lock);
        DWORD tid = ::GetCurrentThreadId();
        for (auto& f : Frames().frames)
            if (f.second == tid)
                mine.push_back(f.first);
    }
    HWND hSkip = pSkip ? pSkip->m_hWnd : nullptr;
    for (CFrameWnd* pFrame : mine) {
        // An update of one frame may destroy another.
        if (!IsRegisteredFrame(pFrame))
            continue;
        HWND hWnd = pFrame->m_hWnd;
        // Skips frames that have no window yet, the frame to leave out, and handles that no longer
        // map back to this object.
        if (!hWnd || hWnd == hSkip || CWnd::FromHandlePermanent(hWnd) != pFrame)
            continue;
        // Frames inside another window get their update through their top-level window.
        if ((::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0)
            continue;
        // A delayed hide of a hidden frame still has to happen.
        if (!::IsWindowVisible(hWnd) && pFrame->m_nShowDelay < 0)
            continue;
        AfxCallWndProc(pFrame, hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
        // The frame's own update may have hidden or destroyed it, so the handle is tested again.
        // From here on only the handle is used, since pFrame itself may be gone.
        if (::IsWindow(hWnd) && ::IsWindowVisible(hWnd))
            CWnd::SendMessageToDescendants(hWnd, WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
}

void CFrameWnd::OnSettingChange(UINT uFlags, LPCTSTR lpszSection)
{
    // The cached metrics are renewed before the message goes on, so that whatever runs after this
    // line works with the new values.
    afxData.UpdateSysMetrics();
    CWnd::OnSettingChange(uFlags, lpszSection);
}

void CFrameWnd::OnDisplayChange(UINT nBits, int cx, int cy)
{
    afxData.UpdateSysMetrics();
    CWnd::OnDisplayChange(nBits, cx, cy);
}

LRESULT CFrameWnd::OnRecalcParent(WPARAM, LPARAM lParam)
{
    // A scrolling child asks which client area it will have once the bars are placed:
    // the room the bars leave for the pane, in the pane's client coordinates. Without a
    // pane the child measures itself (0).
    LPRECT lpRect = reinterpret_cast<LPRECT>(lParam);
    HWND hPane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
    if (!lpRect || !hPane)
        return 0;
    CRect rectRoom;
    // A query computes the room without moving a window, so it may be asked at any time. If the
    // bars leave (0, 28, 800, 580) and the margins are zero, the answer is (0, 0, 800, 552).
    // Should the margins exceed the room, the size stops at zero instead of turning negative.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rectRoom);
    rectRoom.left += m_rectBorder.left;
    rectRoom.top += m_rectBorder.top;
    rectRoom.right -= m_rectBorder.right;
    rectRoom.bottom -= m_rectBorder.bottom;
    // The layout grows the pane's window around this room (CalcWindowRect), so the
    // room is the pane's client area.
    *lpRect = CRect(0, 0, std::max(0, (int)rectRoom.Width()), std::max(0, (int)rectRoom.Height()));
    return TRUE;
}

LRESULT CFrameWnd::OnHelpPromptAddr(WPARAM, LPARAM)
{
    // The caller receives the address of a member and can read or write the prompt context through
    // it, but only as long as the frame exists.
    return (LRESULT)&m_dwPromptContext;
}

// ---------------------------------------------------------------------------------------
// Status prompts
CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    CString s;
    if (s.LoadString(nID)) {
        // Only the part before the newline is the prompt: "Opens a document\nOpen" gives "Opens a
        // document". An unknown id empties the result instead of leaving the old text in it.
        int n = s.Find('\n');
        rMessage = n >= 0 ? s.Left(n) : s;
    } else {
        rMessage.Empty();
    }
}

// Shows a prompt given either as text in lParam or as a string id in wParam; text wins, and with
// neither the bar is emptied. The return value is the id shown before, so a caller can put it
// back.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    UINT nIDLast = m_nIDLastMessage;
    m_nFlags &= ~WF_NOPOPMSG;
    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar) {
        CString strMessage;
        LPCTSTR lpsz = reinterpret_cast<LPCTSTR>(lParam);
        if (!lpsz && wParam != 0) {
            GetMessageString((UINT)wParam, strMessage);
            // lpsz points into strMessage from here on, so the string has to live until the text
            // is set.
            lpsz = strMessage;
        }
        ::SetWindowTextA(pMessageBar->m_hWnd, lpsz ? lpsz : "");
    }
    // Recorded even when there is no status bar, because OnCommandHelp takes the tracked id to
    // find help for the current item. A plain text prompt records 0.
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    return (LRESULT)nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // While a menu item is selected the flag keeps a pop from replacing that item's prompt.
    // OnMenuSelect sets it, and OnSetMessageString clears it.
    if (m_nFlags & WF_NOPOPMSG)
        return 0;
    return ::SendMessageA(m_hWnd, WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    ::SendMessageA(m_hWnd, WM_SETMESSAGESTRING, 0, (LPARAM)lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    ::SendMessageA(m_hWnd, WM_SETMESSAGESTRING, (WPARAM)nID, 0);
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // This pair of values is how Windows reports that the menu has closed.
    if (nFlags == 0xFFFF && hSysMenu == nullptr) {
        // The menu closed: back to the idle prompt.
        m_nFlags &= ~WF_NOPOPMSG;
        ::SendMessageA(m_hWnd, WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
        return;
    }
    if (nFlags & (MF_SEPARATOR | MF_POPUP))
        ::SendMessageA(m_hWnd, WM_SETMESSAGESTRING, 0, (LPARAM)"");
    else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
        // System commands have their prompts among the framework's texts.
        ::SendMessageA(m_hWnd, WM_SETMESSAGESTRING, ID_COMMAND_FROM_SC(nItemID), 0);
    else if (nItemID != 0)
        ::SendMessageA(m_hWnd, WM_SETMESSAGESTRING, nItemID, 0);
    // Must come after the messages above: each of them ends in OnSetMessageString, which clears
    // this flag. Set earlier, it would be lost at once.
    m_nFlags |= WF_NOPOPMSG;
}

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu)
{
    // The items of the system menu are not program commands, so they are not run through the
    // command update.
    if (bSysMenu) {
        CWnd::OnInitMenuPopup(pMenu, nIndex, bSysMenu);
        return;
    }
    AfxUpdateMenuCmdUI(pMenu, this, m_bAutoMenuEnable);
}

// ---------------------------------------------------------------------------------------
// Command routing: the active view, the frame, the application, the document manager.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Routing stops at the first object that handles the command. The active view therefore
    // overrides the frame, and the frame overrides the application. CWnd::OnCmdMsg is the step
    // that looks through the frame's own message map.
    CView* pView = GetActiveView();
    if (pView && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    if (pApp && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FwDocManagerCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_bHelpMode) {
        // TRUE from ProcessHelpMsg ends help mode, and a context of zero ends it without showing
        // anything. The mode is left before the help message is sent, so the handler runs in the
        // normal state.
        DWORD dwContext = 0;
        if (ProcessHelpMsg(*pMsg, &dwContext)) {
            ExitHelpMode();
            if (dwContext)
                ::SendMessageA(m_hWnd, WM_COMMANDHELP, 0, (LPARAM)dwContext);
            return TRUE;
        }
        // The mouse shows the help cursor and does nothing else meanwhile.
        if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_LBUTTONUP || pMsg->message == WM_LBUTTONDBLCLK) {
            ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
            return TRUE;
        }
    }
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Accelerators are tried last and only for keyboard messages. During print preview
    // m_hAccelTable is null, so the frame's shortcuts are off for that time.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
        ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return FALSE;
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    // lParam is zero for menu items and accelerators but holds the window for notifications from
    // controls, which must still get through. ID_CONTEXT_HELP is let past so that choosing it
    // again can switch the mode off.
    if (m_bHelpMode && lParam == 0 && nID != ID_CONTEXT_HELP) {
        // A command chosen in help mode asks for its help instead of running.
        ExitHelpMode();
        ::SendMessageA(m_hWnd, WM_COMMANDHELP, 0, (LPARAM)(HID_BASE_COMMAND + nID));
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

void CFrameWnd::OnContextHelp()
{
    if (m_bHelpMode) {
        ExitHelpMode();
        return;
    }
    // The pick loop: the frame takes the mouse; the next click names the window whose
    // help is wanted (ProcessHelpMsg), a command chosen meanwhile asks for its own help
    // (OnCommand), Escape or the right button leave.
    m_bHelpMode = TRUE;
    if (CWinApp* pApp = AfxGetApp())
        pApp->m_bHelpMode = TRUE;
    ::SetCapture(m_hWnd);
    ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
}

void CFrameWnd::OnUpdateContextHelp(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(m_bHelpMode ? 1 : 0);
}

void CFrameWnd::ExitHelpMode()
{
    if (m_bHelpMode) {
        // The flag falls before the capture is released, so messages caused by the release already
        // see normal mode. Calling this outside help mode does nothing.
        m_bHelpMode = FALSE;
        if (CWinApp* pApp = AfxGetApp())
            pApp->m_bHelpMode = FALSE;
        // The capture is released only if this frame still holds it; another window may have taken
        // it since.
        if (::GetCapture() == m_hWnd)
            ::ReleaseCapture();
        ::PostMessageA(m_hWnd, WM_EXITHELPMODE, 0, 0);
    }
}

DWORD CFrameWnd::HelpHitTest(HWND hWnd, CPoint ptScreen)
{
    // From the window under the point up to this frame, the first that knows a help
    // context for the point answers (in its own client coordinates).
    for (HWND h = hWnd; h; h = (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) ? ::GetParent(h) : nullptr) {
        CPoint pt = ptScreen;
        ::ScreenToClient(h, &pt);
        // Each window gets the point in its own client coordinates. A window that returns 0 passes
        // the question to its parent, and the walk ends at this frame or at the first window that
        // is no child.
        LRESULT lr = ::SendMessageA(h, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (lr != 0)
            return (DWORD)lr;
        if (h == m_hWnd)
            break;
    }
    // When no window on the way up answered, the frame's own resource id names the topic; without
    // one the result is 0, meaning no help.
    return m_nIDHelp ? (DWORD)(HID_BASE_RESOURCE + m_nIDHelp) : 0;
}

// Returns TRUE for a message that ends help mode and puts the context, or 0, in pContext. FALSE
// leaves the mode on, and PreTranslateMessage then deals with the message.
BOOL CFrameWnd::ProcessHelpMsg(MSG& msg, DWORD* pContext)
{
    *pContext = 0;
    switch (msg.message) {
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN: {
        // The casts keep the sign: on a monitor left of the primary one x may be -10, which
        // arrives as 0xFFF6 and would read as 65526 without them. Client clicks are converted to
        // screen coordinates below; non-client clicks already come in them.
        CPoint pt((short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam));
        if (msg.message == WM_LBUTTONDOWN)
            ::ClientToScreen(msg.hwnd, &pt);
        HWND hUnder = ::WindowFromPoint(pt);
        // Only windows of this frame's window tree have help here.
        HWND hTop = hUnder;
        // Climbs to the top-level window, so that a click on a bar in a floating frame is
        // recognized by the owner of that frame.
        while (hTop && (::GetWindowLongA(hTop, GWL_STYLE) & WS_CHILD))
            hTop = ::GetParent(hTop);
        if (hUnder && (hUnder == m_hWnd || ::IsChild(m_hWnd, hUnder) || ::GetWindow(hTop, GW_OWNER) == m_hWnd))
            *pContext = HelpHitTest(hUnder, pt);
        return TRUE;
    }
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        return TRUE;
    case WM_KEYDOWN:
        // Escape leaves with a context of 0. Other keys return FALSE and go on through the normal
        // translation.
        return msg.wParam == VK_ESCAPE;
    default:
        return FALSE;
    }
}

LRESULT CFrameWnd::OnCommandHelp(WPARAM, LPARAM lParam)
{
    // Without a context, the menu item being tracked names it.
    if (lParam == 0 && IsTracking())
        lParam = (LPARAM)(HID_BASE_COMMAND + m_nIDTracking);
    if (lParam == 0)
        return FALSE;
    // Sent on to the application if there is one; the command counts as handled either way.
    if (CWinApp* pApp = AfxGetApp())
        pApp->WinHelp((DWORD_PTR)lParam);
    return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int nVK;
    switch (pCmdUI->m_nID) {
    case ID_INDICATOR_CAPS: nVK = VK_CAPITAL; break;
    case ID_INDICATOR_NUM: nVK = VK_NUMLOCK; break;
    case ID_INDICATOR_SCRL: nVK = VK_SCROLL; break;
    case ID_INDICATOR_KANA: nVK = VK_KANA; break;
    default:
        // An id that is not in the list is passed on, so another handler may still update it.
        pCmdUI->ContinueRouting();
        return;
    }
    // The low bit of GetKeyState is the toggle state, while the high bit says whether the key is
    // held down. Enabled here stands for "the lock is on".
    pCmdUI->Enable((::GetKeyState(nVK) & 1) != 0);
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    // FALSE tells the routing that the command was not handled here, so a frame without this bar
    // lets another object try.
    if (!pBar)
        return FALSE;
    // The bar's own WS_VISIBLE bit decides, not whether it can be seen on the screen: a bar in a
    // hidden parent still counts as shown.
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar) {
        pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
        return;
    }
    pCmdUI->ContinueRouting();
}

// ---------------------------------------------------------------------------------------
// Closing
BOOL CFrameWnd::CanCloseFrame(CDocument* pDocument)
{
    return pDocument ? pDocument->CanCloseFrame(this) : TRUE;
}

// Decides between three ways of closing: end the preview, shut down with all documents when this
// is the main window, or close just this frame, together with its document if no other frame shows
// it.
void CFrameWnd::OnClose()
{
    if (m_lpfnCloseProc) {
        // Closing the preview, not the frame.
        (*m_lpfnCloseProc)(this);
        return;
    }
    CDocument* pDoc = GetActiveDocument();
    if (pDoc && !pDoc->CanCloseFrame(this))
        return;
    CWinApp* pApp = AfxGetApp();
    // Kept in a local because closing the documents below may destroy this frame and delete the
    // object; after that only the handle may be tested.
    HWND hWnd = m_hWnd;
    if (pApp && pApp->m_pMainWnd == this) {
        CDocManager* pMgr = AfxGetDocManager();
        // With an active document the question was already asked by CanCloseFrame above. Without
        // one, the manager asks for all modified documents, and a refusal keeps the program open.
        if (!pDoc && !pMgr->SaveAllModified())
            return;
        pMgr->CloseAllDocuments(FALSE);
        if (::IsWindow(hWnd))
            ::DestroyWindow(hWnd);
        return;
    }
    if (pDoc && pDoc->m_bAutoDelete) {
        // The document closes with its last frame.
        BOOL bOtherFrame = FALSE;
        // Looks at the parent frame of every view. A single view in another frame, such as a
        // second window on the same document, means the document outlives this frame.
        POSITION pos = pDoc->GetFirstViewPosition();
        while (pos) {
            CView* pView = pDoc->GetNextView(pos);
            if (pView->GetParentFrame() != this)
                bOtherFrame = TRUE;
        }
        if (!bOtherFrame) {
            // The closing is handed to the document here, and the method returns without touching
            // the frame again.
            pDoc->OnCloseDocument();
            return;
        }
        pDoc->PreCloseFrame(this);
    }
    DestroyWindow();
}

BOOL CFrameWnd::OnQueryEndSession()
{
    CWinApp* pApp = AfxGetApp();
    // Only the main frame asks about unsaved work, so the user is not asked once per window when
    // the session ends. FALSE stops the shutdown.
    if (pApp && pApp->m_pMainWnd == this)
        return AfxGetDocManager()->SaveAllModified();
    return TRUE;
}

void CFrameWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    // Windows uses the low four bits of a system command for itself: dragging the caption arrives
    // as 0xF012 and has to be masked to 0xF010, SC_MOVE. Closing is exempt, so the window can
    // still be closed in help mode.
    if (m_bHelpMode && (nID & 0xFFF0) != SC_CLOSE) {
        ExitHelpMode();
        // The help context of a system command: HID_SC_SIZE and its neighbours.
        ::SendMessageA(m_hWnd, WM_COMMANDHELP, 0, (LPARAM)(HID_BASE_COMMAND + ID_COMMAND_FROM_SC(nID & 0xFFF0)));
        return;
    }
    CWnd::OnSysCommand(nID, lParam);
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo)
{
    // The index 0xFFFFFFFF asks for the number of files instead of a name. The handle is released
    // only after the last name has been read from it.
    UINT nFiles = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    CDocManager* pMgr = AfxGetDocManager();
    for (UINT i = 0; i < nFiles; i++) {
        char szName[MAX_PATH];
        if (::DragQueryFileA(hDropInfo, i, szName, MAX_PATH))
            pMgr->OpenDocumentFile(szName);
    }
    ::DragFinish(hDropInfo);
}

// ---------------------------------------------------------------------------------------
// Modal state
void CFrameWnd::BeginModalState()
{
    // Calls nest: the first raises the count from 0 to 1 and disables the windows, and a second
    // raises it to 2 and returns. Each call needs its EndModalState.
    if (m_cModalStack++ > 0)
        return;
    ::EnableWindow(m_hWnd, FALSE);
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // A floating dock bar sits in a mini frame of its own, which disabling the main window
        // does not reach, so its parent is disabled separately.
        if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating)
            ::EnableWindow(::GetParent(pBar->m_hWnd), FALSE);
    }
}

void CFrameWnd::EndModalState()
{
    // Only the step from 1 to 0 enables the windows again. A call without a matching begin finds 0
    // and is ignored, so the count cannot wrap below zero.
    if (m_cModalStack == 0 || --m_cModalStack > 0)
        return;
    ::EnableWindow(m_hWnd, TRUE);
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating)
            ::EnableWindow(::GetParent(pBar->m_hWnd), TRUE);
    }
}

void CFrameWnd::ShowOwnedWindows(BOOL bShow)
{
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        // A mini frame whose bars are all hidden is left out, so that showing the owned windows
        // does not bring up an empty frame.
        if (pBar->IsDockBar() && static_cast<CDockBar*>(pBar)->m_bFloating &&
            static_cast<CDockBar*>(pBar)->GetDockedVisibleCount() > 0)
            ::ShowWindow(::GetParent(pBar->m_hWnd), bShow ? SW_SHOWNA : SW_HIDE);
    }
}

// ---------------------------------------------------------------------------------------
// Print preview: the frame hides its bars and menu while the preview shows.
void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    if (bPreview) {
        pState->hMenu = ::GetMenu(m_hWnd);
        ::SetMenu(m_hWnd, nullptr);
        pState->hAccelTable = m_hAccelTable;
        // Taking the handle away turns the frame's shortcuts off; pState keeps it until the
        // preview ends.
        m_hAccelTable = nullptr;
        pState->dwStates = 0;
        int nBit = 0;
        // The bit is the position in the list, and skipped bars count too. With a dock bar, a
        // toolbar and a status bar, the last two visible, bits 1 and 2 give dwStates 6. The bars
        // must therefore keep their order until the preview ends.
        for (POSITION pos = m_listControlBars.GetHeadPosition(); pos; nBit++) {
            CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
            if (pBar->IsDockBar() || !pBar->m_hWnd || ::GetDlgCtrlID(pBar->m_hWnd) == AFX_IDW_PREVIEW_BAR)
                continue;
            if (nBit < 32 && (pBar->GetStyle() & WS_VISIBLE))
                pState->dwStates |= (1u << nBit);
            ::ShowWindow(pBar->m_hWnd, SW_HIDE);
        }
        ShowOwnedWindows(FALSE);
        // From now on OnClose calls this procedure, so the close button ends the preview and
        // leaves the frame open.
        m_lpfnCloseProc = pState->lpfnCloseProc;
    } else {
        m_lpfnCloseProc = nullptr;
        ::SetMenu(m_hWnd, pState->hMenu);
        // A table loaded while the preview was showing is kept in preference to the saved one.
        if (!m_hAccelTable)
            m_hAccelTable = pState->hAccelTable;
        pState->hAccelTable = nullptr;
        int nBit = 0;
        for (POSITION pos = m_listControlBars.GetHeadPosition(); pos; nBit++) {
            CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
            if (pBar->IsDockBar() || !pBar->m_hWnd || ::GetDlgCtrlID(pBar->m_hWnd) == AFX_IDW_PREVIEW_BAR)
                continue;
            if (nBit < 32 && (pState->dwStates & (1u << nBit)))
                ::ShowWindow(pBar->m_hWnd, SW_SHOWNA);
        }
        ShowOwnedWindows(TRUE);
    }
    RecalcLayout();
}

// ---------------------------------------------------------------------------------------
// Control bars and docking
void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // A bar is listed once however often it is added. RemoveControlBar takes out a single entry
    // and relies on that.
    if (!m_listControlBars.Find(pBar))
        m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    POSITION pos = m_listControlBars.Find(pBar);
    if (pos)
        m_listControlBars.RemoveAt(pos);
}

CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    // 0 is no valid bar id here. Bars without a window are passed over, since their id can only be
    // read from the window.
    if (nID == 0)
        return nullptr;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar->m_hWnd && (UINT)::GetDlgCtrlID(pBar->m_hWnd) == nID)
            return pBar;
    }
    return nullptr;
}

// Creates a dock bar for each side asked for. It may be called again with more sides, because a
// side that already has its bar is skipped.
void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    for (const auto& side : kDockBars) {
        // The side styles carry other bits besides the alignment, so the mask keeps those from
        // counting as a match.
        if (!(dwDockStyle & side.dwStyle & CBRS_ALIGN_ANY))
            continue;
        if (GetControlBar(side.nID))
            continue;
        CDockBar* pDock = new CDockBar;
        if (!pDock->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | side.dwStyle, side.nID)) {
            if (!pDock->m_hWnd)
                delete pDock;
            continue;
        }
        pDock->m_bAutoDelete = TRUE;
    }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    // An id that is 0, unknown or not that of a dock bar gives null, and the other overload then
    // chooses a side by itself.
    CDockBar* pDockBar = nDockBarID ? DYNAMIC_DOWNCAST(CDockBar, GetControlBar(nDockBarID)) : nullptr;
    DockControlBar(pBar, pDockBar, lpRect);
}

namespace {
// The first pass insists on the current alignment, the second takes any permitted side in the
// order top, bottom, left, right. A bar aligned left and allowed everywhere goes to the left dock
// bar, or to the top one if the frame has none on the left. Null means that no permitted side has
// a dock bar.
CDockBar* ChooseDockBar(CFrameWnd* pFrame, CControlBar* pBar)
{
    // The side the bar is aligned to now, if it may dock there; else the first allowed.
    for (int pass = 0; pass < 2; pass++) {
        for (const auto& side : kDockBars) {
            DWORD dwSide = side.dwStyle & CBRS_ALIGN_ANY;
            if (!(pBar->m_dwDockStyle & dwSide))
                continue;
            if (pass == 0 && !(pBar->m_dwStyle & dwSide))
                continue;
            CDockBar* pDock = DYNAMIC_DOWNCAST(CDockBar, pFrame->GetControlBar(side.nID));
            if (pDock)
                return pDock;
        }
    }
    return nullptr;
}
}  // namespace

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    if (!pDockBar)
        pDockBar = ChooseDockBar(this, pBar);
    if (!pDockBar)
        return;
    // The first docking fixes the frame the bar belongs to; a site that is already set stays.
    if (!pBar->m_pDockSite)
        pBar->m_pDockSite = this;
    pDockBar->DockControlBar(pBar, lpRect);
}

void CFrameWnd::ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    if (!pDockBar)
        pDockBar = ChooseDockBar(this, pBar);
    if (pDockBar)
        pDockBar->ReDockControlBar(pBar, lpRect);
}

// Either returns a mini frame with its window or throws a resource exception; it does not return
// null.
CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle)
{
    CRuntimeClass* pClass = m_pFloatingFrameClass ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
    // The class can be replaced through m_pFloatingFrameClass. This check is what makes the cast
    // of the new object below valid.
    if (!pClass->IsDerivedFrom(RUNTIME_CLASS(CMiniDockFrameWnd)))
        AfxThrowResourceException();
    CMiniDockFrameWnd* pFrame = static_cast<CMiniDockFrameWnd*>(pClass->CreateObject());
    if (!pFrame)
        AfxThrowResourceException();
    if (!pFrame->Create(this, dwStyle)) {
        // A frame whose window came and went has deleted itself; one that never got a
        // window is still ours.
        if (IsRegisteredFrame(pFrame) && !pFrame->m_hWnd)
            delete pFrame;
        AfxThrowResourceException();
    }
    return pFrame;
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    if (pBar->IsFloating()) {
        // Already floating: only its mini frame moves.
        HWND hMini = ::GetParent(pBar->m_pDockBar->m_hWnd);
        // The same alignment allows the existing mini frame to be moved. A different one needs a
        // new mini frame, so the code goes on to build it.
        if ((pBar->m_pDockBar->m_dwStyle & CBRS_ALIGN_ANY) == (dwStyle & CBRS_ALIGN_ANY)) {
            ::SetWindowPos(hMini, nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            CFrameWnd* pMini = static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hMini));
            if (pMini)
                pMini->RecalcLayout(TRUE);
            return;
        }
    }
    // A bar that lays itself out by length floats horizontally: if a left or right alignment was
    // asked for, it is replaced by top. The size flag is passed on so that the new mini frame gets
    // a sizing border.
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
        dwStyle |= CBRS_SIZE_DYNAMIC;
        if (dwStyle & CBRS_ORIENT_VERT) {
            dwStyle &= ~CBRS_ALIGN_ANY;
            dwStyle |= CBRS_ALIGN_TOP;
        }
    }
    CMiniDockFrameWnd* pDockFrame = CreateFloatingFrame(dwStyle);
    if (!pDockFrame)
        return;
    ::SetWindowPos(pDockFrame->m_hWnd, nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Position and alignment are noted in the bar's dock context as the latest floating place.
    if (pBar->m_pDockContext) {
        pBar->m_pDockContext->m_ptMRUFloatPos = point;
        pBar->m_pDockContext->m_dwMRUFloatStyle = dwStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
    }
    // Read before the bar changes its parent. A hidden bar moves into a mini frame that stays
    // hidden too.
    BOOL bVisible = (pBar->GetStyle() & WS_VISIBLE) != 0;
    pDockFrame->m_wndDockBar.DockControlBar(pBar);
    // The mini frame is sized before it is shown, so it does not appear in a wrong size first. The
    // last layout below closes the gap the bar left in this frame.
    pDockFrame->RecalcLayout(TRUE);
    if (bVisible) {
        ::ShowWindow(pDockFrame->m_hWnd, SW_SHOWNA);
        ::UpdateWindow(pDockFrame->m_hWnd);
    }
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar || !pBar->m_hWnd)
        return;
    // The layout to renew is that of the frame the bar sits in now, which need not be this one.
    CFrameWnd* pParentFrame = pBar->GetDockingFrame();
    if (!pParentFrame)
        pParentFrame = this;
    if (bDelay) {
        pBar->DelayShow(bShow);
        pParentFrame->DelayRecalcLayout();
    } else {
        ::SetWindowPos(pBar->m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                           (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        // An immediate change overrides a delayed one; left set, the old flag could reverse it
        // later.
        pBar->m_nStateFlags &= ~(CControlBar::delayHide | CControlBar::delayShow);
        // Hiding a floating bar needs no layout here, because the code below lays out or hides its
        // mini frame.
        if (bShow || !pBar->IsFloating())
            pParentFrame->RecalcLayout(FALSE);
    }
    // A floating bar's mini frame shows while one of its bars does.
    if (pBar->IsFloating()) {
        CDockBar* pDock = pBar->m_pDockBar;
        HWND hMini = ::GetParent(pDock->m_hWnd);
        // Hiding one of two visible bars leaves a count of 1, so the mini frame shrinks around the
        // other. Hiding the last makes it 0 and hides the frame.
        if (pDock->GetDockedVisibleCount() > 0) {
            CFrameWnd* pMini = static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(hMini));
            if (pMini)
                pMini->RecalcLayout();
            ::ShowWindow(hMini, SW_SHOWNA);
        } else {
            ::ShowWindow(hMini, SW_HIDE);
        }
    }
}

// Returns the alignment bits of the first docked side that the rectangle touches and that
// dwDockStyle permits, or 0. Floating dock bars are passed over; ppDockBar may be null and is
// written only on a hit.
DWORD CFrameWnd::CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar)
{
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos;) {
        CControlBar* p = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (!p->IsDockBar() || !p->m_hWnd)
            continue;
        CDockBar* pDock = static_cast<CDockBar*>(p);
        if (pDock->m_bFloating || !(pDock->m_dwStyle & dwDockStyle & CBRS_ALIGN_ANY))
            continue;
        if (!::IsWindowVisible(pDock->m_hWnd))
            continue;
        CRect rectBar;
        ::GetWindowRect(pDock->m_hWnd, &rectBar);
        // An empty dock bar has no thickness, and an intersection with an empty rectangle is
        // always empty. One pixel makes it hittable: (0, 50, 800, 50) becomes (0, 50, 800, 51).
        if (rectBar.Width() == 0)
            rectBar.right++;
        if (rectBar.Height() == 0)
            rectBar.bottom++;
        CRect rectHit;
        if (rectHit.IntersectRect(&rectBar, &rect)) {
            if (ppDockBar)
                *ppDockBar = pDock;
            return pDock->m_dwStyle & dwDockStyle & CBRS_ALIGN_ANY;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// CMDIFrameWnd
IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnWindowCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() {}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (!hMenuBar)
        return nullptr;
    // The popup whose items include the window commands; else the last popup.
    int n = ::GetMenuItemCount(hMenuBar);
    HMENU hLast = nullptr;
    // Searches from the right. The first popup found this way is remembered as the fallback, so
    // hLast is the rightmost popup of the bar.
    for (int i = n - 1; i >= 0; i--) {
        HMENU hPopup = ::GetSubMenu(hMenuBar, i);
        if (!hPopup)
            continue;
        if (!hLast)
            hLast = hPopup;
        int m = ::GetMenuItemCount(hPopup);
        for (int j = 0; j < m; j++) {
            UINT id = ::GetMenuItemID(hPopup, j);
            // An item that opens a submenu reports the id 0xFFFFFFFF and a separator 0, so neither
            // falls into the range.
            if (id >= ID_WINDOW_NEW && id <= ID_WINDOW_TILE_VERT)
                return hPopup;
        }
    }
    return hLast;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    CMenu* pMenu = nullptr;
    // The context is not used: the client area of an MDI frame holds the MDI client window, and
    // views live in the child frames.
    HMENU hWindowMenu = GetWindowMenuPopup(::GetMenu(m_hWnd));
    if (hWindowMenu)
        pMenu = CMenu::FromHandle(hWindowMenu);
    return CreateClient(lpcs, pMenu);
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT, CMenu* pWindowMenu)
{
    CLIENTCREATESTRUCT ccs;
    ccs.hWindowMenu = pWindowMenu ? pWindowMenu->GetSafeHmenu() : nullptr;
    // The client numbers its children from this id upward and uses the same ids in the window
    // list, which is how OnCommand recognizes those items.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    m_hMenuWindow = (HMENU)ccs.hWindowMenu;
    // The client window carries the pane id, so the normal frame layout gives it the room between
    // the bars. That is why it can be created with no size.
    m_hWndMDIClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VSCROLL |
                                            WS_HSCROLL | MDIS_ALLCHILDSTYLES,
                                        0, 0, 0, 0, m_hWnd, (HMENU)(UINT_PTR)AFX_IDW_PANE_FIRST,
                                        AfxGetInstanceHandle(), &ccs);
    return m_hWndMDIClient != nullptr;
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

LRESULT CMDIFrameWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // An MDI frame must use DefFrameProc, which also needs the client handle. Default handling
    // that is called explicitly, as in OnNcActivate and OnCommand, comes through here as well.
    return ::DefFrameProcA(m_hWnd, m_hWndMDIClient, nMsg, wParam, lParam);
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (!m_hWndMDIClient)
        return nullptr;
    BOOL bMax = FALSE;
    HWND h = (HWND)::SendMessageA(m_hWndMDIClient, WM_MDIGETACTIVE, 0, (LPARAM)&bMax);
    // The handle is mapped back to its object. No active child, or one that is not a CMDIChildWnd,
    // gives null.
    CMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CMDIChildWnd, CWnd::FromHandlePermanent(h));
    // A hidden child the client still names active is none.
    if (pChild && pChild->m_bPseudoInactive && !(pChild->GetStyle() & WS_VISIBLE)) {
        pChild = nullptr;
        bMax = FALSE;
    }
    // Written in both cases, so a caller that finds no usable child reads FALSE for a hidden one.
    if (pbMaximized)
        *pbMaximized = bMax;
    return pChild;
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* p = MDIGetActive();
    // Never null: without an active child the MDI frame itself is the active frame.
    return p ? static_cast<CFrameWnd*>(p) : this;
}

CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    HMENU h = (HMENU)::SendMessageA(m_hWndMDIClient, WM_MDISETMENU, (WPARAM)pFrameMenu->GetSafeHmenu(),
                                    (LPARAM)pWindowMenu->GetSafeHmenu());
    ::DrawMenuBar(m_hWnd);
    return CMenu::FromHandle(h);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The child's table comes before the MDI keys such as Ctrl+F4, and the frame's own table comes
    // last. A child's shortcut is sent to this window as a command, and OnCmdMsg routes it back to
    // the active child.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        CMDIChildWnd* pChild = MDIGetActive();
        if (pChild && pChild->m_hAccelTable &&
            ::TranslateAcceleratorA(m_hWnd, pChild->m_hAccelTable, pMsg))
            return TRUE;
        if (pChild && m_hWndMDIClient && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child comes first. A child that routes with CFrameWnd::OnCmdMsg also asks the
    // application and the document manager, so their handlers run before this frame's own.
    CMDIChildWnd* pChild = MDIGetActive();
    if (pChild && pChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // These ids belong to the MDI client, not to a command handler; DefFrameProc activates the
    // child in question. Because they are taken out first, they work in help mode too.
    if (lParam == 0 && LOWORD(wParam) >= AFX_IDM_FIRST_MDICHILD) {
        // The window list of the Window menu.
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CMDIChildWnd* pChild = MDIGetActive();
    if (bAddToTitle && pChild) {
        // The name comes from the active child's document, since the MDI frame normally has no
        // view of its own.
        CDocument* pDoc = pChild->GetActiveDocument();
        UpdateFrameTitleForDocument(pDoc ? (LPCTSTR)pDoc->GetTitle() : nullptr);
    } else {
        UpdateFrameTitleForDocument(nullptr);
    }
}

void CMDIFrameWnd::RecalcLayout(BOOL bNotify)
{
    CFrameWnd::RecalcLayout(bNotify);
}

void CMDIFrameWnd::OnWindowCommand(UINT nID)
{
    switch (nID) {
    case ID_WINDOW_ARRANGE: MDIIconArrange(); break;
    case ID_WINDOW_CASCADE: MDICascade(); break;
    case ID_WINDOW_TILE_HORZ: MDITile(MDITILE_HORIZONTAL); break;
    case ID_WINDOW_TILE_VERT: MDITile(MDITILE_VERTICAL); break;
    default: break;
    }
}

void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// ---------------------------------------------------------------------------------------
// CMDIChildWnd
IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
    ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() {}

// Runs before ~CFrameWnd, which would otherwise destroy the borrowed table while other children
// still use it.
CMDIChildWnd::~CMDIChildWnd()
{
    // Shared handles belong to the template.
    if (m_bSharedHandles)
        m_hAccelTable = nullptr;
}

void CMDIChildWnd::SetHandles(HMENU hMenu, HACCEL hAccel)
{
    // A table this child loaded itself is freed before it is replaced. A borrowed one is not, and
    // neither is one that is simply passed in again.
    if (!m_bSharedHandles && m_hAccelTable && m_hAccelTable != hAccel)
        ::DestroyAcceleratorTable(m_hAccelTable);
    m_hMenuShared = hMenu;
    m_hAccelTable = hAccel;
    m_bSharedHandles = TRUE;
}

void CMDIChildWnd::OnWindowPosChanged(WINDOWPOS* lpPos)
{
    CFrameWnd::OnWindowPosChanged(lpPos);
    if (lpPos->flags & SWP_SHOWWINDOW) {
        m_bPseudoInactive = FALSE;
    } else if (lpPos->flags & SWP_HIDEWINDOW) {
        HWND hClient = ::GetParent(m_hWnd);
        // When the active child is hidden, the MDI client goes on naming it as active. The flag
        // records that, so MDIGetActive can leave it out until it is shown again.
        if (hClient && (HWND)::SendMessageA(hClient, WM_MDIGETACTIVE, 0, 0) == m_hWnd)
            m_bPseudoInactive = TRUE;
    }
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    // Without a parent the application's main window is used, provided it is an MDI frame that
    // already has its client window.
    if (!pParentWnd) {
        CWnd* pMain = AfxGetMainWnd();
        pParentWnd = DYNAMIC_DOWNCAST(CMDIFrameWnd, pMain);
    }
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient)
        return FALSE;
    CREATESTRUCTA cs{};
    // The child is created hidden and in normal size; the show command further down applies both
    // bits in one step, after the window is complete.
    cs.style = dwStyle & ~(WS_MAXIMIZE | WS_VISIBLE);
    cs.dwExStyle = WS_EX_MDICHILD;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = pParentWnd->m_hWnd;
    cs.hInstance = AfxGetInstanceHandle();
    if (!PreCreateWindow(cs))
        return FALSE;
    m_strTitle = lpszWindowName;
    // Filled from cs only after PreCreateWindow, so changes made there to class, style and size
    // count. This record has no field for an extended style, so a change to dwExStyle is not
    // carried over.
    MDICREATESTRUCTA mcs{};
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    mcs.style = cs.style;
    mcs.lParam = (LPARAM)pContext;
    // The MDI client makes the window, not this code, so the hook ties the new window to this
    // object as it appears. It must be removed right after the message, whether or not the
    // creation worked.
    AfxHookWindowCreate(this);
    HWND hWnd = (HWND)::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, (LPARAM)&mcs);
    AfxUnhookWindowCreate();
    if (!hWnd)
        return FALSE;
    if (dwStyle & WS_VISIBLE) {
        ::ShowWindow(hWnd, (dwStyle & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        ::SendMessageA(pParentWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDResource = nIDResource;
    m_nIDHelp = nIDResource;
    m_strTitle = FirstSubString(nIDResource);
    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // A multi-document template lends its menu and accelerators to all its children.
    CMultiDocTemplate* pTemplate =
        pContext ? DYNAMIC_DOWNCAST(CMultiDocTemplate, pContext->m_pNewDocTemplate) : nullptr;
    // With shared handles the child owns neither menu nor table, and LoadAccelTable is skipped
    // below. SetHandles has to run before Create, so the menu is there when the child is
    // activated.
    if (pTemplate && pTemplate->m_hMenuShared)
        SetHandles(pTemplate->m_hMenuShared, pTemplate->m_hAccelTable);
    else if (::FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource), RT_MENU))
        m_hMenuShared = ::LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDResource));
    CString title = m_strTitle;
    if (!Create(lpszClass, title, dwDefaultStyle, rectDefault, DYNAMIC_DOWNCAST(CMDIFrameWnd, pParentWnd), pContext))
        return FALSE;
    if (!m_bSharedHandles)
        LoadAccelTable(MAKEINTRESOURCEA(nIDResource));
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    // Two steps up: the parent of a child frame is the MDI client window, and the parent of that
    // is the MDI frame.
    HWND hClient = ::GetParent(m_hWnd);
    return DYNAMIC_DOWNCAST(CMDIFrameWnd, CWnd::FromHandlePermanent(::GetParent(hClient)));
}

LRESULT CMDIChildWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProcA(m_hWnd, nMsg, wParam, lParam);
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!m_hWnd || !::IsWindow(m_hWnd))
        return FALSE;
    // An MDI child has to be destroyed by its client, which then also updates its window list and
    // the active child. PostNcDestroy may delete this object during the message, so no member is
    // used after it.
    HWND hClient = ::GetParent(m_hWnd);
    ::SendMessageA(hClient, WM_MDIDESTROY, (WPARAM)m_hWnd, 0);
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1 && !::IsWindowVisible(m_hWnd))
        nCmdShow = SW_SHOWNORMAL;
    if (nCmdShow != -1)
        ::ShowWindow(m_hWnd, nCmdShow);
    // Activation goes through the MDI client and happens even when the child was already visible
    // and no show command was needed.
    MDIActivate();
}

// The child shows the document name alone, such as "Letter:2" for m_nWindow 2, and then has the
// MDI frame renew its own title. Without a document the child's caption stays as it is.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CDocument* pDoc = GetActiveDocument();
    if (bAddToTitle && pDoc) {
        CString title = pDoc->GetTitle();
        if (m_nWindow > 0) {
            CString n;
            n.Format(":%d", m_nWindow);
            title += n;
        }
        ::SetWindowTextA(m_hWnd, title);
    }
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame)
        pFrame->OnUpdateFrameTitle(bAddToTitle);
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // The MDI frame translates the child's accelerators.
    return CWnd::PreTranslateMessage(pMsg);
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivate, CWnd* pDeactivate)
{
    CFrameWnd::OnMDIActivate(bActivate, pActivate, pDeactivate);
    // Both the child that gains activation and the one that loses it get this message. Comparing
    // the handles limits the menu change and the title to the one that gains it.
    BOOL bThis = pActivate && pActivate->m_hWnd == m_hWnd;
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame && bThis && m_hMenuShared) {
        ::SendMessageA(pFrame->m_hWndMDIClient, WM_MDISETMENU, (WPARAM)m_hMenuShared,
                       (LPARAM)pFrame->GetWindowMenuPopup(m_hMenuShared));
        ::DrawMenuBar(pFrame->m_hWnd);
    }
    if (bThis)
        OnUpdateFrameTitle(TRUE);
}

// ---------------------------------------------------------------------------------------
// CMiniFrameWnd and CMiniDockFrameWnd
IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniFrameWnd, CFrameWnd)
    ON_WM_NCHITTEST()
    ON_WM_NCACTIVATE()
    ON_WM_SYSCOMMAND()
    ON_MESSAGE(WM_FLOATSTATUS, &CMiniFrameWnd::OnFloatStatus)
END_MESSAGE_MAP()

CMiniFrameWnd::CMiniFrameWnd() {}

BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), (HBRUSH)(COLOR_BTNFACE + 1));
    // The window class is ours, so the low word of the style is free for the mini
    // frame and frame styles; they stay there for the handlers below and for callers
    // that change them later.
    if (cs.style & (MFS_THICKFRAME | MFS_4THICKFRAME))
        cs.style |= WS_THICKFRAME;
    // Without these bits OnUpdateFrameTitle returns at once, so a document name does not overwrite
    // the caption of the mini frame.
    cs.style &= ~(FWS_ADDTOTITLE | FWS_PREFIXTITLE);
    cs.dwExStyle |= WS_EX_TOOLWINDOW;
    return CWnd::PreCreateWindow(cs);
}

// Changes the answer for the frame's styles, and Windows then acts on the new code. With
// MFS_MOVEFRAME the codes from HTLEFT (10) to HTBOTTOMRIGHT (17) become the caption, so the border
// moves the window. With MFS_4THICKFRAME a corner acts as the top or bottom edge, which rules out
// diagonal sizing.
LRESULT CMiniFrameWnd::OnNcHitTest(CPoint point)
{
    LRESULT nHit = CFrameWnd::OnNcHitTest(point);
    DWORD dwStyle = GetStyle();
    if ((dwStyle & MFS_MOVEFRAME) && nHit >= HTLEFT && nHit <= HTBOTTOMRIGHT)
        return HTCAPTION;
    if (dwStyle & MFS_4THICKFRAME) {
        switch (nHit) {
        case HTTOPLEFT:
        case HTTOPRIGHT: return HTTOP;
        case HTBOTTOMLEFT:
        case HTBOTTOMRIGHT: return HTBOTTOM;
        default: break;
        }
    }
    if ((dwStyle & MFS_BLOCKSYSMENU) && nHit == HTSYSMENU)
        return HTCAPTION;
    return nHit;
}

BOOL CMiniFrameWnd::OnNcActivate(BOOL bActive)
{
    // With MFS_SYNCACTIVE the caption follows the owner (WM_FLOATSTATUS), not the
    // mini frame's own activation.
    if (GetStyle() & MFS_SYNCACTIVE)
        bActive = m_bActive || bActive;
    else
        m_bActive = bActive;
    m_bFrameActive = bActive;
    return (BOOL)DefWindowProc(WM_NCACTIVATE, bActive, 0);
}

void CMiniFrameWnd::OnSysCommand(UINT nID, LPARAM lParam)
{
    UINT nCmd = nID & 0xFFF0;
    // Drops the requests to open the system menu by key or mouse; moving, closing and the rest
    // still go through.
    if ((GetStyle() & MFS_BLOCKSYSMENU) && (nCmd == SC_KEYMENU || nCmd == SC_MOUSEMENU))
        return;
    CFrameWnd::OnSysCommand(nID, lParam);
}

// Receives what NotifyFloatingWindows of the owner sends. The state is stored in m_bActive, so
// that OnNcActivate keeps the caption lit when the mini frame itself loses activation.
LRESULT CMiniFrameWnd::OnFloatStatus(WPARAM wParam, LPARAM)
{
    if ((GetStyle() & MFS_SYNCACTIVE) && (wParam & (FS_ACTIVATE | FS_DEACTIVATE))) {
        m_bActive = (wParam & FS_ACTIVATE) != 0;
        m_bFrameActive = m_bActive;
        DefWindowProc(WM_NCACTIVATE, m_bActive, 0);
    }
    return TRUE;
}

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                           CWnd* pParentWnd, UINT nID)
{
    return CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT)
{
    m_strCaption = lpWindowName;
    m_strTitle = lpWindowName;
    // No creation parameter is passed, so OnCreate finds a null context and makes no view.
    return CWnd::CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, rect.left, rect.top,
                          rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), nullptr);
}

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
    ON_WM_CLOSE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() {}

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle)
{
    // Drawn active with the frame it floats for; a bar that lays itself out by length
    // is sized by its border, others are moved by it. The frame starts out fitting itself
    // round its bars; whoever wants it to keep a size of its own takes FWS_SNAPTOBARS away.
    DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | MFS_SYNCACTIVE | MFS_BLOCKSYSMENU |
                    FWS_SNAPTOBARS;
    // The choice of border decides what a drag on it does: MFS_THICKFRAME leaves the sizing codes
    // to reach StartResize, while MFS_MOVEFRAME turns them into the caption, which leads to
    // StartDrag.
    dwStyle |= (dwBarStyle & CBRS_SIZE_DYNAMIC) ? MFS_THICKFRAME : MFS_MOVEFRAME;
    CRect rect(0, 0, 0, 0);
    if (!CMiniFrameWnd::CreateEx(0, nullptr, "", dwStyle, rect, pParent))
        return FALSE;
    m_hWndOwner = pParent->GetSafeHwnd();
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | (dwBarStyle & CBRS_ALL), AFX_IDW_DOCKBAR_FLOAT)) {
        // Destroying the window can delete this object through PostNcDestroy, so nothing but the
        // return may follow. CreateFloatingFrame allows for it by asking the registry.
        DestroyWindow();
        return FALSE;
    }
    // The floating dock bar belongs to the frame it came from.
    RemoveControlBar(&m_wndDockBar);
    CFrameWnd* pSite = DYNAMIC_DOWNCAST(CFrameWnd, pParent);
    // Being in the site's list is what lets its modal state, preview and ShowOwnedWindows find the
    // floating dock bar.
    m_wndDockBar.m_pDockSite = pSite;
    if (pSite)
        pSite->AddControlBar(&m_wndDockBar);
    return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL bNotify)
{
    // Size messages arrive during creation, before the dock bar has its window; there is nothing
    // to lay out then.
    if (m_bInRecalcLayout || !m_wndDockBar.m_hWnd)
        return;
    if (!(GetStyle() & FWS_SNAPTOBARS)) {
        // A frame that does not snap keeps its size: its bars are laid out in its client
        // area as in any frame.
        CFrameWnd::RecalcLayout(bNotify);
    } else {
        m_bInRecalcLayout = TRUE;
        m_nIdleFlags &= ~(idleLayout | idleNotify);
        if (bNotify && m_pNotifyHook)
            m_pNotifyHook->OnRecalcLayout();
        BOOL bHorz = (m_wndDockBar.m_dwStyle & CBRS_ORIENT_HORZ) != 0;
        m_wndDockBar.m_bLayoutQuery = FALSE;
        // With snapping the size flows from the inside out: the dock bar says how much its bars
        // need, and the frame takes that plus its border.
        CSize size = m_wndDockBar.CalcFixedLayout(FALSE, bHorz);
        // The frame around the dock bar: a derived frame that draws its own border says how
        // large it is.
        CRect rect(0, 0, size.cx, size.cy);
        // For a dock bar of 200 by 26, a border of 3 and a caption of 20, the rectangle grows to
        // (-3, -23, 203, 29), which makes a window of 206 by 52. Only width and height are used,
        // so the frame stays where it is.
        CalcWindowRect(&rect);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, rect.Width(), rect.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ::SetWindowPos(m_wndDockBar.m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        m_bInRecalcLayout = FALSE;
    }
    // The caption is the first bar's title.
    m_bInRecalcLayout = TRUE;
    // The guard is set again for this loop, so a layout caused by the caption change is dropped.
    // Empty slots are passed over, and a title longer than 127 characters is cut.
    for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); i++) {
        CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i);
        if (pBar && pBar->m_hWnd) {
            char szTitle[128] = "";
            ::GetWindowTextA(pBar->m_hWnd, szTitle, sizeof szTitle);
            ::SetWindowTextA(m_hWnd, szTitle);
            break;
        }
    }
    m_bInRecalcLayout = FALSE;
}

void CMiniDockFrameWnd::OnClose()
{
    // A frame with no bars left has no further use and is destroyed. Otherwise the bars stay
    // docked in the hidden frame, so showing one again brings it back in the same place.
    if (m_wndDockBar.GetDockedCount() == 0) {
        DestroyWindow();
        return;
    }
    // Closing hides the bars; the frame goes with them.
    CFrameWnd* pSite = m_wndDockBar.m_pDockSite;
    for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); i++) {
        CControlBar* pBar = m_wndDockBar.GetDockedControlBar(i);
        if (pBar && pBar->m_hWnd && pSite)
            pSite->ShowControlBar(pBar, FALSE, FALSE);
    }
    ::ShowWindow(m_hWnd, SW_HIDE);
}

namespace {
CControlBar* FirstBar(CDockBar& dock)
{
    for (int i = 0; i < dock.m_arrBars.GetSize(); i++) {
        CControlBar* p = dock.GetDockedControlBar(i);
        // The array can hold empty slots as well as bars, so the first usable bar need not be at
        // index 0.
        if (p && p->m_hWnd)
            return p;
    }
    return nullptr;
}
}  // namespace

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint pt)
{
    if (nHitTest == HTCAPTION) {
        CControlBar* pBar = FirstBar(m_wndDockBar);
        // Returning here keeps the default handling from starting the system's own move loop
        // beside the docking drag. Without a dock context the window is moved in the ordinary way.
        if (pBar && pBar->m_pDockContext) {
            pBar->m_pDockContext->StartDrag(pt);
            return;
        }
    }
    // Borders and corners resize a bar that lays itself out by length.
    if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT) {
        CControlBar* pBar = FirstBar(m_wndDockBar);
        if (pBar && pBar->m_pDockContext && (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)) {
            pBar->m_pDockContext->StartResize((int)nHitTest, pt);
            return;
        }
    }
    CMiniFrameWnd::OnNcLButtonDown(nHitTest, pt);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint pt)
{
    if (nHitTest == HTCAPTION) {
        CControlBar* pBar = FirstBar(m_wndDockBar);
        if (pBar && pBar->m_pDockContext) {
            // A double click on the caption docks the bar instead of doing what Windows would do
            // with the window.
            pBar->m_pDockContext->ToggleDocking();
            return;
        }
    }
    CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, pt);
}

int CMiniDockFrameWnd::OnMouseActivate(CWnd* pDesktop, UINT nHit, UINT nMsg)
{
    // A click on a floating bar leaves the activation where it was, so the main frame stays
    // active, and the click itself is still delivered to the bar.
    return MA_NOACTIVATE;
}
