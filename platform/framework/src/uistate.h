// Per-thread state of the window half of the framework (private to the library).
#pragma once
#include "framework/fwdefs.h"
#include <unordered_map>

class CObject;
class CWnd;
class CDC;
class CMenu;
class CImageList;
class CWinThread;
class CToolTipCtrl;

// One handle kind: permanent entries belong to attached wrappers, temporary ones were made
// by FromHandle and are freed at idle time.
struct FwHandleMap {
    std::unordered_map<void*, CObject*> perm;
    std::unordered_map<void*, CObject*> temp;
};

class CControlBar;

struct FwThreadState {
    // Window creation hook.
    CWnd* pWndInit = nullptr;
    HHOOK hCbtHook = nullptr;
    // The message being handled by the innermost window procedure of this thread.
    MSG lastSentMsg{};
    // The message the innermost message loop of this thread took from the queue.
    MSG msgCur{};
    // Handle maps.
    FwHandleMap wnd, dc, menu, imagelist, gdiTemp;
    // The framework thread object running on this thread (null on foreign threads).
    CWinThread* pCurrentWinThread = nullptr;
    // Tooltips: one tooltip window per thread.
    CToolTipCtrl* pToolTip = nullptr;
    CWnd* pLastHit = nullptr;
    INT_PTR nLastHit = -1;
    HWND hLastHitOwner = nullptr;
    CWnd* pToolTipOwner = nullptr;
    // The bar whose fly-by prompt the status bar shows (CancelToolTips(TRUE) ends it).
    CControlBar* pLastStatus = nullptr;
    // Control notifications to this window are ignored while its UpdateData runs.
    HWND hLockoutNotifyWindow = nullptr;
    // Recursion guard of the idle clean-up.
    int nTempMapLock = 0;
};

FwThreadState* FwGetThreadState();
void FwDeleteThreadState();   // called by framework threads when they end

// Process-wide permanent map of GDI objects (GDI handles are not bound to a thread).
CObject* FwGdiLookupPermanent(HGDIOBJ h);
void FwGdiSetPermanent(HGDIOBJ h, CObject* obj);
void FwGdiRemovePermanent(HGDIOBJ h, CObject* obj);

