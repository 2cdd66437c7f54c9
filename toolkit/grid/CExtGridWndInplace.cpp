// The grid's in-place activation: a cell's editor is started over the cell and run in a local
// message loop until it goes. The loop ends editing when the user turns to anything outside
// the editor (a click elsewhere, a menu command, a system command, the application losing its
// activation) and performs the clipboard and editing shortcuts itself, so that every editor
// control answers them alike.
#include "CExtGridWnd.h"

#include "CExtGIE.h"
#include "CExtGridCell.h"
#include "CExtPopupMenuWnd.h"
#include "ExtIdleSwitch.h"

#include <cstring>

CExtGridCell* CExtGridWnd::g_pCellInplaceEditing = nullptr;
bool g_bGridInplaceCellDeleted = false;

namespace
{
// A modifier as the thread's key state has it for the keyboard message at hand: the real-time
// state of the keyboard runs ahead of the queue (and the platform caches it for a while), so a
// key typed right after its modifier could be taken without it.
bool KeyHeld(int nVirtKey) { return (::GetKeyState(nVirtKey) & 0x8000) != 0; }

// The cut and copy requests a window of this thread is sent while a shortcut's key is handled
// by the control it is for (counted by a thread hook that lives as long as the watch).
thread_local int t_nClipboardRequests = 0;
LRESULT CALLBACK CountClipboardRequest(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HC_ACTION)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (p->message == WM_CUT || p->message == WM_COPY)
            ++t_nClipboardRequests;
    }
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

// Dispatches the key message to its control and tells whether the control made a cut or copy
// request of its own meanwhile (as the toolkit's edit does on its key-down, with or without a
// selection) or changed the clipboard some other way.
LRESULT DispatchCutKey(const MSG& msg, bool& bControlCut)
{
    const int nBefore = t_nClipboardRequests;
    const DWORD dwClipboardBefore = ::GetClipboardSequenceNumber();
    const HHOOK hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &CountClipboardRequest, nullptr, ::GetCurrentThreadId());
    MSG msgDispatch = msg;
    const LRESULT lResult = ::DispatchMessageA(&msgDispatch);
    if (hHook != nullptr)
        ::UnhookWindowsHookEx(hHook);
    bControlCut = t_nClipboardRequests != nBefore || ::GetClipboardSequenceNumber() != dwClipboardBefore;
    return lResult;
}

// Whether the cell's class is the named one or derives from it.
bool CellIsOfClass(const CExtGridCell& cell, const char* pszClassName)
{
    for (const CRuntimeClass* pClass = cell.GetRuntimeClass(); pClass != nullptr; pClass = pClass->m_pBaseClass)
        if (pClass->m_lpszClassName != nullptr && std::strcmp(pClass->m_lpszClassName, pszClassName) == 0)
            return true;
    return false;
}

CString LowerClassName(HWND hWnd)
{
    char szClass[513] = {};
    ::GetClassNameA(hWnd, szClass, 512);
    CString strClass(szClass);
    strClass.MakeLower();
    return strClass;
}

// The parts of the thread's queue, each of which hands its messages out in the order they came
// in: posted messages (with timers and hot keys), input, paint requests; and, last, the whole
// queue for anything none of them holds. A message of another part cannot come in ahead of one
// taken from its own part.
const UINT kQueueParts[] = {PM_QS_POSTMESSAGE, PM_QS_INPUT, PM_QS_PAINT, 0};

// What the rules of the loop decide on: the window, the number and the two parameters.
bool SameForRules(const MSG& a, const MSG& b)
{
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

// The message a take of the seen one's window and number would hand out, looked at without
// removing it, and the part of the queue it lies in: the seen message itself unless another of
// the same window (or a child of it) and number came in ahead of it meanwhile, or a quit request
// (the platform hands a pending one out whatever the filter asks for), or, for a message
// numbered 0, any message of its window (0 to 0 asks for any number). False when none is queued
// any more.
bool QueueLook(const MSG& msgSeen, MSG& msgNext, UINT& nPart)
{
    // A thread message (no window) is asked for as such: a null window would take any.
    const HWND hWndFilter = msgSeen.hwnd != nullptr ? msgSeen.hwnd : (HWND)-1;
    for (const UINT nQueuePart : kQueueParts)
        if (::PeekMessageA(&msgNext, hWndFilter, msgSeen.message, msgSeen.message, PM_NOREMOVE | nQueuePart))
        {
            nPart = nQueuePart;
            return true;
        }
    return false;
}

// Takes the message QueueLook found from its part of the queue: that very message, unless
// something run meanwhile on this thread took it (then whatever came next there; the caller
// compares). False when nothing was taken.
bool QueueTake(const MSG& msgNext, UINT nPart, MSG& msgTaken)
{
    const HWND hWndFilter = msgNext.hwnd != nullptr ? msgNext.hwnd : (HWND)-1;
    return ::PeekMessageA(&msgTaken, hWndFilter, msgNext.message, msgNext.message, PM_REMOVE | nPart) != FALSE;
}

// A message the loop took from the queue but did not handle: the thread's one-slot hold, which
// the next look of an editing loop serves before the queue, so that the message keeps its place
// ahead of everything that came in after it.
struct HeldMessage
{
    bool bHeld = false;
    MSG msg = {};
};
thread_local HeldMessage t_held;
// Editing loops running on this thread (an editor's handling can start another grid's editing).
thread_local int t_nEditingLoops = 0;

void HeldPut(const MSG& msg)
{
    t_held.bHeld = true;
    t_held.msg = msg;
}

bool HeldTake(MSG& msg)
{
    if (!t_held.bHeld)
        return false;
    t_held.bHeld = false;
    msg = t_held.msg;
    return true;
}

// One message handled as the framework's pump handles the one it takes: the thread's
// pre-translation (which walks the target's window chain, the editor's cell first), then
// translation and dispatch.
void DispatchTaken(CWinThread* pThread, const MSG& msg)
{
    MSG msgLocal = msg;
    MSG* pMsg = &msgLocal;
    if (pThread != nullptr)
    {
        pThread->m_msgCur = msg;
        pMsg = &pThread->m_msgCur;
    }
    if (pMsg->message == WM_KICKIDLE)
        return;
    if (!AfxPreTranslateMessage(pMsg))
    {
        ::TranslateMessage(pMsg);
        ::DispatchMessageA(pMsg);
    }
}
} // namespace

bool CExtGridWnd::InplaceFilterMessage(MSG&, bool&, CExtGridCell&, HWND, LONG, LONG, LONG, LONG, INT, INT,
                                       const RECT&, const RECT&, const RECT&)
{
    return false;
}

bool CExtGridWnd::InplaceActivate(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                  INT nRowType, const RECT& rcCellExtraIn, const RECT& rcCellIn,
                                  const RECT& rcInplaceControl, bool bReplaceActive, LPCSTR lpszStartText,
                                  HWND hWndParent)
{
    m_nLastEditorKey = 0;
    // A base grid's own activation goes first.
    if (CExtGridBaseWnd::InplaceActivate(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                         rcCellExtraIn, rcCellIn, rcInplaceControl, bReplaceActive, lpszStartText,
                                         hWndParent))
        return true;
    if (m_hWnd == nullptr)
        return false;
    if (IsPopupMenuActive())
        CExtPopupMenuSite::CloseActiveMenu();
    CWnd::CancelToolTips(FALSE);
    // Each area edits only when the grid's style lets it.
    const DWORD dwGridStyle = GetGridStyle();
    if ((nColType < 0 && (dwGridStyle & 0x04) == 0) || (nColType > 0 && (dwGridStyle & 0x08) == 0)
        || (nRowType < 0 && (dwGridStyle & 0x01) == 0) || (nRowType > 0 && (dwGridStyle & 0x02) == 0)
        || (nColType == 0 && nRowType == 0 && (dwGridStyle & 0x10) == 0))
        return false;
    bool bReplaced = false;
    if (m_hWndInplaceEditor != nullptr)
    {
        if (!bReplaceActive)
            return false;
        const HWND hWndOld = m_hWndInplaceEditor;
        m_hWndInplaceEditor = nullptr;
        if (::IsWindow(hWndOld))
        {
            // An editor with the focus ends through its focus loss (it keeps its text); what
            // is left of it goes.
            const HWND hWndFocus = ::GetFocus();
            if (hWndFocus == hWndOld || ::IsChild(hWndOld, hWndFocus))
                ::SetFocus(m_hWnd);
            if (::IsWindow(hWndOld))
                ::DestroyWindow(hWndOld);
        }
        bReplaced = true;
    }
    RECT rcCellExtra = rcCellExtraIn, rcCell = rcCellIn, rcControl = rcInplaceControl;
    if (::IsRectEmpty(&rcControl))
    {
        if (!CellRectGet(nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell) || ::IsRectEmpty(&rcCell))
        {
            g_pCellInplaceEditing = nullptr;
            return false;
        }
        rcControl = rcCell;
    }
    CExtGridCell* pCell = GetCell(nColNo, nRowNo, nColType, nRowType);
    if (pCell == nullptr)
        return false;
    g_pCellInplaceEditing = pCell;
    g_bGridInplaceCellDeleted = false;
    CWnd* pWndParent = (hWndParent == nullptr || hWndParent == m_hWnd) ? this : CWnd::FromHandle(hWndParent);
    pCell->OnInplaceControlAdjustRect(nullptr, *this, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                      rcControl);
    const HWND hWndEditor =
        pCell->OnInplaceControlCreate(pWndParent, *this, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                      nRowType, rcCellExtra, rcCell, rcControl);
    if (hWndEditor == nullptr || !::IsWindow(hWndEditor))
    {
        g_pCellInplaceEditing = nullptr;
        // A cell without an editor but with a drop-down button (and neither of the bits that
        // keep it from being pressed here) opens its drop-down instead.
        if ((pCell->GetStyle() & 0x2030000) == 0x2000000)
        {
            bool bEnabled = false;
            if (pCell->QueryButtonInfo(1, this, nColNo, nRowNo, nColType, nRowType, &bEnabled) && bEnabled)
            {
                pCell->OnButtonClick(*this, 1, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                     nColType, nRowType);
                return true;
            }
        }
        return false;
    }
    m_nEditingColNo = nColNo;
    m_nEditingRowNo = nRowNo;
    m_hWndInplaceEditor = hWndEditor;
    // The loop of the activation that started the first editor goes on with this one.
    if (bReplaced)
        return true;

    if (lpszStartText != nullptr && *lpszStartText != '\0')
    {
        const CString strClass = LowerClassName(hWndEditor);
        const bool bEdit = strClass.Find("edit") >= 0 || strClass.Find("riched") >= 0;
        const bool bAddress = strClass.Find("sysipaddress32") >= 0;
        const bool bFields = strClass.Find("zidizaz-durationwnd") >= 0;
        HWND hWndTarget = hWndEditor;
        if (bAddress)
        {
            const HWND hWndFocus = ::GetFocus();
            if (hWndFocus != nullptr && ::IsChild(hWndEditor, hWndFocus))
                hWndTarget = hWndFocus;
        }
        const BYTE nFirst = (BYTE)lpszStartText[0];
        if (bAddress && CellIsOfClass(*pCell, "CExtGridCellIPAddress"))
        {
            // A digit becomes the address's first byte; any other character leaves the
            // address as the cell has it.
            DWORD dwAddress = 0;
            ::SendMessageA(hWndEditor, IPM_GETADDRESS, 0, (LPARAM)&dwAddress);
            if (nFirst >= '0' && nFirst <= '9')
                dwAddress = (dwAddress & 0x00FFFFFF) | ((DWORD)(BYTE)(nFirst - '0') << 24);
            ::SendMessageA(hWndEditor, IPM_SETADDRESS, 0, (LPARAM)dwAddress);
            ::SendMessageA(hWndTarget, EM_SETSEL, 1, 1);
        }
        else if (bFields)
        {
            if (::IsCharAlphaNumericA((CHAR)nFirst))
                ::SendMessageA(hWndEditor, WM_KEYDOWN, nFirst, 0);
        }
        else if (bEdit || bAddress)
        {
            ::SendMessageA(hWndTarget, EM_SETSEL, 0, -1);
            for (LPCSTR p = lpszStartText; *p != '\0' && ::IsWindow(hWndTarget); ++p)
                ::SendMessageA(hWndTarget, WM_CHAR, (WPARAM)(BYTE)*p, 0);
        }
        else
            ::SetWindowTextA(hWndEditor, lpszStartText);
    }

    const HWND hWndGrid = m_hWnd;
    // The grid's window and object are asked for before each use of a member: anything run
    // inside the loop may destroy the grid.
    auto gridAlive = [this, hWndGrid]() {
        return ::IsWindow(hWndGrid) && CWnd::FromHandlePermanent(hWndGrid) == this;
    };
    CWinThread* pThread = AfxGetThread();
    const bool bLoopBefore = m_bInplaceLoop;
    m_bInplaceLoop = true;
    ++t_nEditingLoops;
    while (gridAlive() && m_hWndInplaceEditor != nullptr)
    {
        const HWND hWndActive = m_hWndInplaceEditor;
        if (!::IsWindow(hWndActive) || !::IsWindowVisible(hWndActive) || g_pCellInplaceEditing == nullptr)
            break;
        MSG msg = {};
        // A held message is the first of the queue; it was taken already.
        const bool bQueued = !HeldTake(msg);
        if (bQueued && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        {
            auto editorStands = [&] {
                return gridAlive() && m_hWndInplaceEditor == hWndActive && ::IsWindow(hWndActive);
            };
            for (LONG nIdle = 0; g_pCellInplaceEditing != nullptr
                                 && g_pCellInplaceEditing->OnInplaceControlIdle(hWndActive, *this, nIdle);
                 ++nIdle)
                if (!editorStands())
                    break;
            if (!editorStands())
                continue;
            if (ToolkitIdleSwitchGet() && pThread != nullptr)
            {
                // The application's idle work, which its own loop cannot do while this one runs.
                for (LONG nIdle = 0; editorStands(); ++nIdle)
                {
                    BOOL bMore = FALSE;
                    try
                    {
                        bMore = pThread->OnIdle(nIdle);
                    }
                    catch (CException* e)
                    {
                        e->Delete();
                    }
                    if (!bMore)
                        break;
                }
                if (!editorStands())
                    continue;
            }
            if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
                ::WaitMessage();
            continue;
        }
        // The quit request stays queued for the application's own loop.
        if (bQueued && msg.message == WM_QUIT)
            break;
        CExtGridCell* pCellNow = g_pCellInplaceEditing;
        bool bRemove = false;
        if (InplaceFilterMessage(msg, bRemove, *pCellNow, hWndActive, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                 nColType, nRowType, rcCellExtra, rcCell, rcControl))
        {
            if (!bQueued)
            {
                // Kept when the filter leaves it in the queue, dropped when it takes it.
                if (!bRemove)
                    HeldPut(msg);
            }
            else if (bRemove)
            {
                MSG msgNext, msgTaken;
                UINT nPart = 0;
                if (QueueLook(msg, msgNext, nPart) && SameForRules(msg, msgNext) && QueueTake(msgNext, nPart, msgTaken)
                    && !SameForRules(msgNext, msgTaken))
                    HeldPut(msgTaken);
            }
            continue;
        }
        // The rules below decide on a message before it is taken from the queue; one that ends
        // the loop stays there, in its place, for whoever comes next. Any other is taken, that
        // very message (not the framework's "next message", which may be another one that came
        // in since and would slip past the rules), and handled here: a shortcut, or the
        // framework's handling of one message. Should another message of the same window and
        // number have come in ahead of it, the rules decide on that one first, still queued.
        // Only a message that something run on this thread took away between the look and the
        // take can make the take hand out another one; that one is decided on as taken, and
        // one that ends the loop goes to the thread's hold, still ahead of all that came after.
        bool bInQueue = bQueued, bEnd = false;
        for (;;)
        {
            const bool bForEditor =
                msg.hwnd == hWndActive || (msg.hwnd != nullptr && ::IsChild(hWndActive, msg.hwnd));
            bool bKeyboard = false;
            switch (msg.message)
            {
            case WM_QUIT:
                bEnd = true;
                break;
            case WM_KILLFOCUS:
                bEnd = msg.hwnd == hWndActive;
                break;
            case WM_SYSCOLORCHANGE:
            case WM_SETTINGCHANGE:
            case WM_ACTIVATEAPP:
            case WM_CANCELMODE:
            case WM_SYSCOMMAND:
                bEnd = true;
                break;
            case WM_CONTEXTMENU:
                bEnd = !bForEditor;
                break;
            case WM_COMMAND:
                bEnd = HIWORD(msg.wParam) == 0 || HIWORD(msg.wParam) == 1;
                break;
            case WM_CAPTURECHANGED:
                bEnd = (HWND)msg.lParam != hWndActive;
                break;
            default:
                if ((msg.message >= WM_NCLBUTTONDOWN && msg.message <= WM_NCMBUTTONDBLCLK)
                    || (msg.message >= WM_LBUTTONDOWN && msg.message <= WM_MBUTTONDBLCLK))
                    bEnd = !bForEditor;
                else
                    bKeyboard = msg.message >= WM_KEYDOWN && msg.message <= WM_SYSDEADCHAR;
                break;
            }
            if (bEnd)
            {
                if (!bInQueue)
                    HeldPut(msg);
                break;
            }
            if (bInQueue)
            {
                MSG msgNext, msgTaken;
                UINT nPart = 0;
                if (!QueueLook(msg, msgNext, nPart))
                    break; // gone: the loop looks at the queue afresh
                if (!SameForRules(msg, msgNext))
                {
                    msg = msgNext;
                    continue;
                }
                if (!QueueTake(msgNext, nPart, msgTaken))
                    break;
                bInQueue = false;
                msg = msgTaken;
                if (!SameForRules(msgNext, msgTaken))
                    continue;
            }
            if (bKeyboard && InplaceShortcut(msg, *pCellNow, hWndActive, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                             nColType, nRowType, rcCellExtra, rcCell, rcControl))
                break;
            DispatchTaken(pThread, msg);
            break;
        }
        if (bEnd)
            break;
    }

    --t_nEditingLoops;
    g_pCellInplaceEditing = nullptr;
    // The cell went away while it was being edited: its editor must not reach it again (its
    // focus loss would commit into the deleted cell). A toolkit editor is told to end without a
    // word; any editor goes.
    const bool bCellDeleted = g_bGridInplaceCellDeleted;
    g_bGridInplaceCellDeleted = false;
    if (gridAlive())
    {
        m_bInplaceLoop = bLoopBefore;
        m_nEditingColNo = m_nEditingRowNo = -1;
        const HWND hWndActive = m_hWndInplaceEditor;
        if (bCellDeleted && hWndActive != nullptr && ::IsWindow(hWndActive))
        {
            if (auto* pLink = dynamic_cast<CExtGridInplaceCellLink*>(CWnd::FromHandlePermanent(hWndActive)))
                pLink->InplaceCellGone();
            const bool bHadFocus = ::GetFocus() == hWndActive || ::IsChild(hWndActive, ::GetFocus());
            if (::GetCapture() == hWndActive)
                ::ReleaseCapture();
            m_hWndInplaceEditor = nullptr;
            ::DestroyWindow(hWndActive);
            if (bHadFocus && ::IsWindow(hWndGrid))
                ::SetFocus(hWndGrid);
        }
        else if (hWndActive != nullptr && ::IsWindow(hWndActive))
        {
            if (::GetCapture() == hWndActive)
                ::ReleaseCapture();
            ::ShowWindow(hWndActive, SW_HIDE);
            // The editor ends through its focus loss, keeping what was typed.
            ::SetFocus(hWndGrid);
        }
        m_hWndInplaceEditor = nullptr;
    }
    // The thread's last editing loop hands a held message on: a quit request is made again (it
    // comes after all posted messages anyway), any other message is handled now, as the loop
    // outside would handle the first message of the queue. An outer editing loop serves it
    // itself.
    MSG msgHeld;
    if (t_nEditingLoops == 0 && HeldTake(msgHeld))
    {
        if (msgHeld.message == WM_QUIT)
            ::PostQuitMessage((int)msgHeld.wParam);
        else
            DispatchTaken(pThread, msgHeld);
    }
    return true;
}

bool CExtGridWnd::InplaceShortcut(const MSG& msg, CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo,
                                  LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                  const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcControl)
{
    const bool bAlt = KeyHeld(VK_MENU), bCtrl = KeyHeld(VK_CONTROL), bShift = KeyHeld(VK_SHIFT);
    const WPARAM nKey = msg.wParam;
    const bool bKeyDown = msg.message == WM_KEYDOWN;
    const bool bCtrlOnly = bCtrl && !bShift && !bAlt, bShiftOnly = bShift && !bCtrl && !bAlt;
    const bool bNoModifier = !bCtrl && !bShift && !bAlt;
    // The cell hears the key before the grid acts on it.
    auto tellCell = [&]() {
        LRESULT lIgnored = 0;
        cell.OnInplaceControlWindowProc(lIgnored, msg.message, msg.wParam, msg.lParam, hWndEditor, *this,
                                        nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                        rcCellExtra, rcCell, rcControl);
    };
    auto perform = [&](UINT nMessage, WPARAM wParam, LPARAM lParam) {
        tellCell();
        if (nMessage != 0 && bKeyDown && ::IsWindow(msg.hwnd))
            ::SendMessageA(msg.hwnd, nMessage, wParam, lParam);
        return true;
    };
    if ((bCtrlOnly && (nKey == 'C' || nKey == VK_INSERT)))
        return perform(WM_COPY, 0, 0);
    if ((bCtrlOnly && nKey == 'V') || (bShiftOnly && nKey == VK_INSERT))
        return perform(WM_PASTE, 0, 0);
    if ((bCtrlOnly && nKey == 'X') || (bShiftOnly && nKey == VK_DELETE))
    {
        // The control sees the key first. A non-zero answer leaves the cut (a copy in a
        // read-only cell) to the grid. With 0 the control may have taken the key itself (the
        // toolkit's edit sends itself the cut, or the copy when read-only, on its own key-down,
        // even with nothing selected, when the clipboard stays as it was): then no second
        // request is made. A control that left the key alone (a plain edit cuts on the Ctrl+X
        // character, which never comes for a key taken from the queue untranslated) gets its
        // one cut from the grid.
        // Either way the key was taken from the queue before, once: left there it would come
        // back on every pass for as long as the modifier is held.
        const UINT nCut = (cell.GetStyle() & 0x20000000) != 0 ? WM_COPY : WM_CUT;
        bool bControlCut = false;
        if (DispatchCutKey(msg, bControlCut) == 0 && bControlCut)
            return perform(0, 0, 0);
        return perform(nCut, 0, 0);
    }
    if (bCtrlOnly && nKey == 'A')
        return perform(EM_SETSEL, 0, (LPARAM)-1);
    if (bCtrlOnly && nKey == 'Z')
        return perform(WM_UNDO, 0, 0);
    if (bAlt && !bCtrl && !bShift && nKey == VK_BACK)
    {
        // Alt+Backspace comes as a system key.
        tellCell();
        if (msg.message == WM_SYSKEYDOWN && ::IsWindow(msg.hwnd))
            ::SendMessageA(msg.hwnd, WM_UNDO, 0, 0);
        return true;
    }
    if (bNoModifier && nKey == VK_DELETE && msg.message != WM_CHAR)
    {
        if (!cell.DeleteKeyAllowed())
            return true;
        tellCell();
        if (!bKeyDown || !::IsWindow(msg.hwnd))
            return true;
        const HWND hWnd = msg.hwnd;
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessageA(hWnd, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
        const int nLength = ::GetWindowTextLengthA(hWnd);
        bool bPastEnd = false;
        if (dwStart == dwEnd)
        {
            bPastEnd = (int)dwStart >= nLength;
            if (!bPastEnd)
            {
                CString strText;
                ::GetWindowTextA(hWnd, strText.GetBuffer(nLength + 1), nLength + 1);
                strText.ReleaseBuffer();
                const char ch = strText[(int)dwStart];
                const DWORD nCount = (ch == '\r' || ch == '\n') ? 2 : 1;
                ::SendMessageA(hWnd, EM_SETSEL, dwStart, dwStart + nCount);
            }
        }
        if ((cell.GetStyle() & 0x20000000) == 0 && !bPastEnd)
            ::SendMessageA(hWnd, EM_REPLACESEL, TRUE, (LPARAM) "");
        return true;
    }
    return false;
}
