// Threads: a worker started suspended at the lowest priority, and a user-interface thread
// with its own window and message loop.
#include "uitest.h"

namespace {

struct WorkerData {
    HANDLE hStop;
    LONG ran;
    int priority;
};

UINT AFX_CDECL Worker(LPVOID p)
{
    auto* d = static_cast<WorkerData*>(p);
    d->priority = ::GetThreadPriority(::GetCurrentThread());
    ::InterlockedIncrement(&d->ran);
    ::WaitForSingleObject(d->hStop, INFINITE);
    return 77;
}

TEST(Thread, SuspendedLowestPriorityWorkerRunsAfterResumeAndEndsOnEvent)
{
    WorkerData d{::CreateEventA(nullptr, TRUE, FALSE, nullptr), 0, 0};
    CWinThread* t = AfxBeginThread(Worker, &d, THREAD_PRIORITY_LOWEST, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, t);
    t->m_bAutoDelete = FALSE;
    EXPECT_EQ(THREAD_PRIORITY_LOWEST, t->GetThreadPriority());
    EXPECT_EQ(0, d.ran);  // suspended: has not run
    DWORD code = 0;
    ASSERT_TRUE(::GetExitCodeThread(t->m_hThread, &code));
    EXPECT_EQ(STILL_ACTIVE, code);
    EXPECT_EQ(1u, t->ResumeThread());
    ::SetEvent(d.hStop);
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(t->m_hThread, INFINITE));
    EXPECT_EQ(1, d.ran);
    EXPECT_EQ(THREAD_PRIORITY_LOWEST, d.priority);
    ASSERT_TRUE(::GetExitCodeThread(t->m_hThread, &code));
    EXPECT_EQ(77u, code);
    delete t;
    ::CloseHandle(d.hStop);
}

// A user-interface thread: its own window, a thread message, and the end of its loop when
// the main window is destroyed.
HANDLE g_ready = nullptr;
HWND g_uiWnd = nullptr;
DWORD g_uiThreadSeen = 0;
LONG g_threadMessages = 0;

class CUiWnd : public CWnd {
public:
    afx_msg LRESULT OnQuery(WPARAM, LPARAM) { return (LRESULT)::GetCurrentThreadId(); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUiWnd, CWnd)
    ON_MESSAGE(WM_APP + 1, &CUiWnd::OnQuery)
END_MESSAGE_MAP()

class CUiThread : public CWinThread {
    DECLARE_DYNCREATE(CUiThread)
public:
    CUiWnd m_wnd;
    BOOL InitInstance() override
    {
        if (!CreateTestWindow(m_wnd))
            return FALSE;
        m_pMainWnd = &m_wnd;
        g_uiWnd = m_wnd.m_hWnd;
        g_uiThreadSeen = AfxGetThread() == this ? ::GetCurrentThreadId() : 0;
        ::SetEvent(g_ready);
        return TRUE;
    }
    int ExitInstance() override
    {
        CWinThread::ExitInstance();
        return AfxGetMainWnd() == nullptr ? 55 : 1;  // the destroyed main window is gone
    }
    afx_msg void OnKill(WPARAM w, LPARAM)
    {
        ::InterlockedExchangeAdd(&g_threadMessages, (LONG)w);
        m_wnd.DestroyWindow();  // ends the loop
    }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CUiThread, CWinThread)
BEGIN_MESSAGE_MAP(CUiThread, CWinThread)
    ON_THREAD_MESSAGE(WM_APP + 2, &CUiThread::OnKill)
END_MESSAGE_MAP()

TEST(Thread, UserInterfaceThreadRunsItsLoopUntilItsMainWindowGoes)
{
    g_threadMessages = 0;   // what this run's thread receives, not an earlier run's
    g_ready = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CUiThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(nullptr, t);
    t->m_bAutoDelete = FALSE;
    t->ResumeThread();
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(g_ready, INFINITE));
    EXPECT_EQ(t->m_nThreadID, g_uiThreadSeen);
    // The window belongs to the thread and is handled there.
    EXPECT_EQ(t->m_nThreadID, ::GetWindowThreadProcessId(g_uiWnd, nullptr));
    EXPECT_EQ((LRESULT)t->m_nThreadID, ::SendMessageA(g_uiWnd, WM_APP + 1, 0, 0));
    EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(g_uiWnd));  // not this thread's object
    ASSERT_TRUE(t->PostThreadMessage(WM_APP + 2, 5, 0));
    ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(t->m_hThread, INFINITE));
    EXPECT_EQ(5, g_threadMessages);
    EXPECT_FALSE(::IsWindow(g_uiWnd));
    DWORD code = 0;
    ::GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(55u, code);
    delete t;
    ::CloseHandle(g_ready);
}

}  // namespace
