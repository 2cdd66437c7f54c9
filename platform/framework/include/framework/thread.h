// Threads: worker threads (a function) and user-interface threads (a CWinThread class with
// InitInstance, a message loop and a main window). Both start through AfxBeginThread.
#pragma once
#include <framework/cmdtarget.h>

class CWnd;

typedef UINT (AFX_CDECL* AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // Starts the thread; it always begins suspended and runs at once unless
    // CREATE_SUSPENDED is given (then ResumeThread starts it).
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    operator HANDLE() const { return m_hThread; }
    BOOL m_bAutoDelete = TRUE;     // delete the object when the thread ends
    CWnd* m_pMainWnd = nullptr;    // the thread ends when this window is destroyed
    CWnd* m_pActiveWnd = nullptr;
    MSG m_msgCur{};                // the message the loop is handling
    AFX_THREADPROC m_pfnThreadProc = nullptr;
    LPVOID m_pThreadParams = nullptr;

    int GetThreadPriority() const { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    BOOL PostThreadMessage(UINT m, WPARAM w, LPARAM l) { return ::PostThreadMessageA(m_nThreadID, m, w, l); }
    virtual CWnd* GetMainWnd();

    // Overridables of a user-interface thread.
    virtual BOOL InitInstance() { return FALSE; }
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    virtual void Delete();
    virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);
    // Dispatches a thread message (no window) through the thread's message map.
    BOOL DispatchThreadMessageEx(MSG* pMsg);

    DECLARE_MESSAGE_MAP()

protected:
    friend unsigned __stdcall FwThreadEntry(void* p);
    MSG m_msgLastMouseMove{};
    int m_nDisablePumpCount = 0;
};

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                  int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                  DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling framework thread (its object is deleted when auto-delete is on).
void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The framework thread object of the calling thread, else the application.
CWinThread* AFXAPI AfxGetThread();
// The thread's main window, else the application's.
CWnd* AFXAPI AfxGetMainWnd();
// One step of a message loop: gets, pre-translates and dispatches a message; FALSE on WM_QUIT.
BOOL AFXAPI AfxPumpMessage();
BOOL AFXAPI AfxPreTranslateMessage(MSG* pMsg);
BOOL AFXAPI AfxIsIdleMessage(MSG* pMsg);
void AFXAPI AfxPostQuitMessage(int nExitCode);
// Initialises the state of the calling thread for windows and messages (used by the
// application object; framework threads do it themselves).
void AFXAPI AfxInitThread();
// Frees the calling thread's framework state: the thread's temporary objects and hook.
void AFXAPI AfxTermThread();
