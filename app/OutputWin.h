// The debug window: two text logs side by side ("PC-Programm" and "Telv") on a
// user-interface thread of its own, reached by registered messages only.
#pragma once

#include <framework/framework.h>
#include <framework/dialog.h>
#include <framework/controls.h>
#include <framework/thread.h>

// A log edit that tells its parent about every key, scroll and wheel message.
class CEditDebug : public CEdit
{
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CDebugWinDlg : public CDialog
{
    DECLARE_DYNAMIC(CDebugWinDlg)
public:
    CDebugWinDlg();

    enum { kLogLimit = 0x80000, kTrimMargin = 2048, kTrimCount = 8192 };

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

    void LayoutControls();
    void PlaceWindow();
    // Appends a text to a log, first dropping the oldest 8 KiB of a log close to its limit.
    static void AppendLog(CEdit& log, const char* text);

    CEditDebug m_edDevice;
    CEditDebug m_edPc;
    CButton m_chkDevice;
    CButton m_chkPc;
    CFont m_font;
    LPARAM m_nScrollPos;
    BOOL m_bScrollPosSet;

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPcCheckClicked();
    afx_msg void OnDeviceCheckClicked();
    afx_msg void OnDebugLevel(UINT nID);
    afx_msg void OnUpdateDebugLevel(CCmdUI* pCmdUI);
    afx_msg LRESULT OnPrintOut1(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPrintOut2(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClearOutputWin(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowOutputWin(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDestroyOutputWin(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnScrollUpdate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class COutputWin : public CWinThread
{
    DECLARE_DYNCREATE(COutputWin)
public:
    COutputWin();
    BOOL InitInstance() override;
    int ExitInstance() override;

    CDebugWinDlg m_dlg;
    volatile HWND m_hDebugWnd;  // written by the debug thread, read by the GUI thread after start-up
    DECLARE_MESSAGE_MAP()
};

// Starts the debug window's thread (a COutputWin class) and waits until its window exists,
// the thread has ended, or the time limit has passed; the object is not deleted when the
// thread ends, so the caller reads it safely and deletes it. Null when no thread started.
COutputWin* StartDebugWindowThread(CRuntimeClass* pClass, DWORD timeoutMs);
// The two halves of it, so that start-up builds its frame while the debug thread builds
// its window: the start, and the wait (messages sent to this thread's windows meanwhile
// are answered, so that the other thread never waits for this one). True when the window
// exists.
COutputWin* BeginDebugWindowThread(CRuntimeClass* pClass);
bool WaitForDebugWindow(COutputWin* thread, DWORD timeoutMs);

// The selected adapter of the current interface kind is open.
bool IsSelectedAdapterOpen();
