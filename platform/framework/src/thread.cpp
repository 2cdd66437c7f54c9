// Worker and user-interface threads, the message pump and idle processing.
#include <framework/thread.h>
#include <framework/wnd.h>
#include <framework/menu.h>
#include <framework/controls.h>
#include <framework/exceptions.h>
#include "uistate.h"
#include "ui2impl.h"
#include <process.h>

// Runs framework threads and their message loops. AfxBeginThread creates a CWinThread and starts
// it through CreateThread; on the new thread FwThreadEntry records the object in the thread state,
// then calls the thread procedure or InitInstance and Run. Run alternates between OnIdle, while
// the queue is empty, and PumpMessage, which offers a message to PreTranslateMessage before
// dispatching it. The free functions find the current object through pCurrentWinThread in that
// state and return null or use a fallback on a thread without one. A thread ends through
// FinishThread: the object first, the thread state last.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinThread, CCmdTarget)
END_MESSAGE_MAP()

CWinThread::CWinThread() {}

// With a procedure set, FwThreadEntry calls it in place of InitInstance, Run and ExitInstance.
CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    if (m_hThread)
        ::CloseHandle(m_hThread);
    // The destructor can run on another thread, as when AfxBeginThread deletes an object whose
    // thread could not be created, so the entry is cleared only if it names this object.
    FwThreadState* st = FwGetThreadState();
    if (st->pCurrentWinThread == this)
        st->pCurrentWinThread = nullptr;
}

namespace {
// Ends a framework thread: the object goes when it deletes itself, then the thread state.
void FinishThread(CWinThread* pThread, BOOL bDelete)
{
    // Deletion comes before AfxTermThread because the destructor still uses the thread state.
    // Exceptions from Delete stop here so that the thread state is released in any case.
    if (pThread && bDelete) {
        try {
            pThread->Delete();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    AfxTermThread();
}
}  // namespace

unsigned __stdcall FwThreadEntry(void* p)
{
    auto* pThread = static_cast<CWinThread*>(p);
    // Set before any thread code runs, so that AfxGetThread and AfxGetMainWnd work inside the
    // thread procedure and InitInstance.
    FwGetThreadState()->pCurrentWinThread = pThread;
    UINT nResult = 0;
    try {
        if (pThread->m_pfnThreadProc) {
            nResult = pThread->m_pfnThreadProc(pThread->m_pThreadParams);
        } else if (!pThread->InitInstance()) {
            // A failed InitInstance skips the message loop, but ExitInstance still supplies the
            // exit code. On the other path Run calls ExitInstance itself.
            nResult = (UINT)pThread->ExitInstance();
        } else {
            nResult = (UINT)pThread->Run();
        }
    } catch (CException* e) {
        e->Delete();
        nResult = (UINT)-1;
    } catch (...) {
        nResult = (UINT)-1;
    }
    // The object may be gone after this call, which is why the exit code is kept in a local.
    FinishThread(pThread, TRUE);
    return nResult;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    unsigned tid = 0;
    // Created suspended whatever the caller asked for, so that m_hThread and m_nThreadID are
    // stored before the new thread can read them or delete this object. Of the caller's flags only
    // the stack reservation one is passed on.
    uintptr_t h = _beginthreadex(lpSecurityAttrs, nStackSize, FwThreadEntry, this,
                                 CREATE_SUSPENDED | (dwCreateFlags & STACK_SIZE_PARAM_IS_A_RESERVATION), &tid);
    if (!h)
        return FALSE;
    m_hThread = (HANDLE)h;
    m_nThreadID = tid;
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(m_hThread);
    // Once the thread has been resumed, an auto-deleting object may already be gone; no member may
    // be used from here on.
    return TRUE;
}

CWnd* CWinThread::GetMainWnd()
{
    return m_pMainWnd;
}

void CWinThread::Delete()
{
    // With m_bAutoDelete off, the object and its open thread handle outlive the thread, and
    // whoever holds the pointer has to delete it.
    if (m_bAutoDelete)
        delete this;
}

int CWinThread::ExitInstance()
{
    // When Run ends, m_msgCur holds WM_QUIT, whose wParam is the posted exit code: after
    // AfxPostQuitMessage(3) this returns 3.
    return (int)m_msgCur.wParam;
}

BOOL CWinThread::ProcessMessageFilter(int, LPMSG)
{
    return FALSE;
}

BOOL CWinThread::IsIdleMessage(MSG* pMsg)
{
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // Repeated moves to the same point do not restart idle processing.
        if (m_msgLastMouseMove.message == pMsg->message && m_msgLastMouseMove.pt.x == pMsg->pt.x &&
            m_msgLastMouseMove.pt.y == pMsg->pt.y)
            return FALSE;
        m_msgLastMouseMove = *pMsg;
        return TRUE;
    }
    // Painting can be caused by the idle updates themselves, and system timer messages arrive
    // without user action. Counting either would restart idle work over and over in a quiet
    // program.
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* WM_SYSTIMER */;
}

BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg)
{
    CWinThread* p = AfxGetThread();
    if (p)
        return p->IsIdleMessage(pMsg);
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 && pMsg->message != WM_MOUSEMOVE &&
           pMsg->message != WM_NCMOUSEMOVE;
}

BOOL CWinThread::OnIdle(LONG lCount)
{
    // Run passes 0, 1 and so on. Round 0 updates command UI and returns TRUE to ask for another
    // round; round 1 drops the temporary objects and returns FALSE, which stops idling until an
    // idle message resets the count.
    if (lCount <= 0) {
        // Command UI of the main window and of its bars and controls.
        CWnd* pMain = m_pMainWnd;
        if (pMain && pMain->m_hWnd && ::IsWindowVisible(pMain->m_hWnd)) {
            AfxCallWndProc(pMain, pMain->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            pMain->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        // Then the thread's other frames: floating mini frames and other top-level frames.
        FwIdleUpdateThreadFrames(pMain);
        return TRUE;
    }
    if (lCount == 1) {
        FwThreadState* st = FwGetThreadState();
        // A nonzero lock means that some caller still uses temporary wrapper objects, so the maps
        // stay for a later idle round.
        if (st->nTempMapLock == 0) {
            CWnd::DeleteTempMap();
            CDC::DeleteTempMap();
            CGdiObject::DeleteTempMap();
            CMenu::DeleteTempMap();
        }
    }
    return FALSE;
}

BOOL CWinThread::DispatchThreadMessageEx(MSG* pMsg)
{
    // Searches from the most derived class's map towards the base. An entry whose signature does
    // not fit is passed over and the search goes on in the base map.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* e = FwFindMessageEntry(map->lpEntries, pMsg->message, 0, 0);
        if (e && (e->nSig == AfxSig_vWPLP || e->nMessage == FW_REGISTERED_MESSAGE)) {
            auto f = reinterpret_cast<void (CWinThread::*)(WPARAM, LPARAM)>(static_cast<AFX_PMSGT>(e->pfn));
            (this->*f)(pMsg->wParam, pMsg->lParam);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg)
{
    // A message without a window has no window procedure to receive it, so it is handled here
    // through the message map. TRUE keeps PumpMessage from dispatching it.
    if (!pMsg->hwnd)
        return DispatchThreadMessageEx(pMsg);
    // From the target up to its top-level window.
    HWND hTop = pMsg->hwnd, parent;
    // The climb stops at the first window without WS_CHILD, so a popup counts as its own top even
    // when it has an owner.
    while ((::GetWindowLongA(hTop, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(hTop)) != nullptr)
        hTop = parent;
    if (CWnd::WalkPreTranslateTree(hTop, pMsg))
        return TRUE;
    // The main window gets a last chance at messages of other top-level windows (accelerators).
    CWnd* pMain = GetMainWnd();
    // Skipped when hTop is the main window, since the walk above already covered that tree. The
    // permanent map lookup confirms that the handle still belongs to this object.
    if (pMain && pMain->m_hWnd && hTop != pMain->m_hWnd && CWnd::FromHandlePermanent(pMain->m_hWnd) == pMain)
        return pMain->PreTranslateMessage(pMsg);
    return FALSE;
}

BOOL CWinThread::PumpMessage()
{
    FwThreadState* st = FwGetThreadState();
    if (!::GetMessageA(&m_msgCur, nullptr, 0, 0)) {
        // The thread state gets a copy on both paths, so WM_QUIT is visible there too.
        st->msgCur = m_msgCur;
        return FALSE;
    }
    st->msgCur = m_msgCur;
    // WM_KICKIDLE goes no further than this, but it wakes GetMessage, and since IsIdleMessage
    // accepts it, Run starts a new idle round.
    if (m_msgCur.message != WM_KICKIDLE && !AfxPreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

int CWinThread::Run()
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // The peek leaves the message in the queue for PumpMessage. If OnIdle throws, more stays
        // FALSE and idling ends until the next idle message.
        while (bIdle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            BOOL more = FALSE;
            try {
                more = OnIdle(lIdleCount++);
            } catch (CException* e) {
                e->Delete();
            } catch (...) {
            }
            if (!more)
                bIdle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            // Checked after dispatch, so the next idle round sees the state that the handlers left
            // behind.
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

// ---------------------------------------------------------------------------------------
CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pfnThreadProc)
        return nullptr;
    auto* pThread = new CWinThread(pfnThreadProc, pParam);
    // Kept suspended until the priority is set. With auto-delete on, the returned pointer may be
    // stale as soon as the thread runs; a caller that needs the object should pass
    // CREATE_SUSPENDED and resume it after its own setup.
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    ::SetThreadPriority(pThread->m_hThread, nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(pThread->m_hThread);
    return pThread;
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs)
{
    if (!pThreadClass || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread)))
        return nullptr;
    auto* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (!pThread)
        return nullptr;
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        // No thread exists to call Delete, so the object is deleted directly, whatever
        // m_bAutoDelete says.
        delete pThread;
        return nullptr;
    }
    ::SetThreadPriority(pThread->m_hThread, nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        ::ResumeThread(pThread->m_hThread);
    return pThread;
}

// Ends the calling thread on the spot: _endthreadex does not unwind the stack, so destructors of
// locals in the callers do not run. With bDelete FALSE the object stays, but the thread state is
// released all the same.
void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete)
{
    CWinThread* pThread = FwGetThreadState()->pCurrentWinThread;
    FinishThread(pThread, bDelete);
    _endthreadex(nExitCode);
}

CWinThread* AFXAPI AfxGetThread()
{
    return FwGetThreadState()->pCurrentWinThread;
}

CWnd* AFXAPI AfxGetMainWnd()
{
    CWinThread* p = AfxGetThread();
    return p ? p->GetMainWnd() : nullptr;
}

BOOL AFXAPI AfxPumpMessage()
{
    CWinThread* p = AfxGetThread();
    if (p)
        return p->PumpMessage();
    FwThreadState* st = FwGetThreadState();
    if (!::GetMessageA(&st->msgCur, nullptr, 0, 0))
        return FALSE;
    // Works on a copy, because a handler that pumps messages again overwrites st->msgCur.
    MSG msg = st->msgCur;
    if (msg.message != WM_KICKIDLE && !AfxPreTranslateMessage(&msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}

BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg)
{
    CWinThread* p = AfxGetThread();
    if (p)
        return p->PreTranslateMessage(pMsg);
    // Without a CWinThread there is no message map for thread messages and no main window to ask,
    // so what remains is the walk up to the top-level window.
    if (!pMsg->hwnd)
        return FALSE;
    HWND hTop = pMsg->hwnd, parent;
    while ((::GetWindowLongA(hTop, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(hTop)) != nullptr)
        hTop = parent;
    return CWnd::WalkPreTranslateTree(hTop, pMsg);
}

void AFXAPI AfxPostQuitMessage(int nExitCode)
{
    ::PostQuitMessage(nExitCode);
}

void AFXAPI AfxInitThread()
{
    FwGetThreadState();
}

void AFXAPI AfxTermThread()
{
    // Must run on the thread that is ending, since a window can be destroyed only by the thread
    // that created it. The tool tip and hook go first because st is invalid after
    // FwDeleteThreadState.
    FwThreadState* st = FwGetThreadState();
    if (st->pToolTip) {
        if (st->pToolTip->m_hWnd)
            st->pToolTip->DestroyWindow();
        delete st->pToolTip;
        st->pToolTip = nullptr;
    }
    if (st->hCbtHook) {
        ::UnhookWindowsHookEx(st->hCbtHook);
        st->hCbtHook = nullptr;
    }
    FwDeleteThreadState();
}

void AFXAPI AfxLockTempMaps()
{
    FwGetThreadState()->nTempMapLock++;
}

BOOL AFXAPI AfxUnlockTempMaps(BOOL bDeleteTemps)
{
    FwThreadState* st = FwGetThreadState();
    // Locks nest. After two locks the first unlock takes the count from 2 to 1 and returns FALSE;
    // the second reaches 0, deletes the maps if asked, and then returns TRUE. An unlock at 0
    // changes nothing.
    if (st->nTempMapLock > 0 && --st->nTempMapLock == 0 && bDeleteTemps) {
        CWnd::DeleteTempMap();
        CDC::DeleteTempMap();
        CGdiObject::DeleteTempMap();
        CMenu::DeleteTempMap();
        return TRUE;
    }
    return FALSE;
}
