// CWnd: handle maps, the creation hook, the window procedure, message dispatch,
// reflection, pre-translation, layout helpers and the modal loop.
#include <framework/wnd.h>
#include <framework/controls.h>
#include <framework/menu.h>
#include <framework/thread.h>
#include <framework/exceptions.h>
#include "uistate.h"
#include <windowsx.h>
#undef SubclassWindow
#include <set>
#include <string>
#include <mutex>

// Ties window handles to C++ objects and carries messages between them. A creation hook attaches
// the object before its window gets the first message; from then on the window procedure finds it
// in the thread's permanent map, the message maps choose the handler, and the former window
// procedure is the fallback. WM_COMMAND and WM_NOTIFY from an attached control are offered to that
// control before the parent's handlers. The maps, the current message and the pending creation are
// per-thread state, so an object is found only on the thread that attached it. Destruction ends in
// PostNcDestroy, where an object may delete itself.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNCREATE(CTempWnd, CWnd)

const CWnd CWnd::wndTop(HWND_TOP);
// Holds a placement constant for SetWindowPos, not a real window. It never enters the handle map,
// so the destructor leaves it alone.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// Apart from WM_NCDESTROY these base handlers offer the message back to the control that caused
// it. They run only when no derived map has an entry for the message.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_DRAWITEM()
    ON_WM_MEASUREITEM()
    ON_WM_COMPAREITEM()
    ON_WM_DELETEITEM()
    ON_WM_CTLCOLOR()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_CHARTOITEM()
    ON_WM_VKEYTOITEM()
    ON_WM_PARENTNOTIFY()
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {
// Turns the generic pointer of a map entry back into the handler's real type, built from R and the
// argument types. The casts at the call sites are therefore part of the signature: an int in place
// of a UINT would name another function type.
template <class R, class C, class... A>
R Call(C* obj, AFX_PMSG pfn, A... a)
{
    auto f = reinterpret_cast<R (C::*)(A...)>(static_cast<AFX_PMSGW>(pfn));
    return (obj->*f)(a...);
}

// The coordinates are signed. On a monitor left of the primary one x may be -10, which LOWORD
// alone would turn into 65526.
CPoint PointFromLParam(LPARAM l)
{
    return CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l));
}

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam);
}  // namespace

// ---------------------------------------------------------------------------------------
// Construction and handle maps
CWnd::CWnd() {}

// Stores the handle without a map entry, so messages are not routed to this object and its
// destructor does not destroy the window.
CWnd::CWnd(HWND hWnd)
{
    m_hWnd = hWnd;
}

CWnd::~CWnd()
{
    // An object that only borrows the handle fails this test and leaves the window alone. Inside
    // this destructor virtual calls reach the CWnd versions, so a derived PostNcDestroy that
    // deletes the object is not run again.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
        // Still attached: the window goes with its object.
        if (::IsWindow(m_hWnd))
            DestroyWindow();
        // WM_NCDESTROY has normally detached the object by now; this covers a handle whose window
        // was already gone.
        if (m_hWnd)
            Detach();
    }
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    // The map belongs to the calling thread: a window attached on another thread gives null,
    // though its handle is valid.
    auto& perm = FwGetThreadState()->wnd.perm;
    auto it = perm.find(hWnd);
    return it == perm.end() ? nullptr : static_cast<CWnd*>(it->second);
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    FwThreadState* st = FwGetThreadState();
    auto it = st->wnd.perm.find(hWnd);
    if (it != st->wnd.perm.end())
        return static_cast<CWnd*>(it->second);
    it = st->wnd.temp.find(hWnd);
    if (it != st->wnd.temp.end())
        return static_cast<CWnd*>(it->second);
    // A temporary wrapper lasts until DeleteTempMap runs, so callers must not keep the pointer.
    // Until then the same handle gives the same object.
    CWnd* p = new CTempWnd;
    p->m_hWnd = hWnd;
    st->wnd.temp[hWnd] = p;
    return p;
}

void PASCAL CWnd::DeleteTempMap()
{
    FwThreadState* st = FwGetThreadState();
    // The entries are moved out first, so a lookup made while the objects are deleted does not
    // meet the map being walked.
    auto temp = std::move(st->wnd.temp);
    st->wnd.temp.clear();
    for (auto& e : temp) {
        auto* w = static_cast<CWnd*>(e.second);
        w->m_hWnd = nullptr;  // a temporary object never destroys its window
        delete w;
    }
}

// Makes this object the permanent one for the handle on this thread. The window procedure stays as
// it is; the creation hook and SubclassWindow replace it.
BOOL CWnd::Attach(HWND hWndNew)
{
    if (!hWndNew)
        return FALSE;
    m_hWnd = hWndNew;
    FwThreadState* st = FwGetThreadState();
    st->wnd.perm[hWndNew] = this;
    // A temporary object for the same handle would shadow nothing now; drop it.
    auto it = st->wnd.temp.find(hWndNew);
    // Pointers that FromHandle gave out earlier for this window are dead after this.
    if (it != st->wnd.temp.end()) {
        auto* t = static_cast<CWnd*>(it->second);
        st->wnd.temp.erase(it);
        t->m_hWnd = nullptr;
        delete t;
    }
    return TRUE;
}

// Gives the window up without destroying it.
HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h) {
        auto& perm = FwGetThreadState()->wnd.perm;
        auto it = perm.find(h);
        // Only the object's own entry is removed; another object attached to the same handle in
        // the meantime keeps its place.
        if (it != perm.end() && it->second == this)
            perm.erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attaching comes before the procedure is replaced. AfxWndProc would otherwise find no object
    // and hand messages to the system default, past the control's own procedure.
    if (!::IsWindow(hWnd) || !Attach(hWnd))
        return FALSE;
    PreSubclassWindow();
    WNDPROC* ppSuper = GetSuperWndProcAddr();
    WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxGetAfxWndProc());
    if (!old) {
        Detach();
        return FALSE;
    }
    // A window that already uses AfxWndProc must not get it as its former procedure, or
    // DefWindowProc would call itself without end.
    if (old != AfxGetAfxWndProc())
        *ppSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND h = ::GetDlgItem(pParent->GetSafeHwnd(), (int)nID);
    return h ? SubclassWindow(h) : FALSE;
}

// Puts the former procedure back and returns the handle; the window lives on as a plain control.
// Clearing the slot keeps a second call from restoring it again.
HWND CWnd::UnsubclassWindow()
{
    WNDPROC* ppSuper = GetSuperWndProcAddr();
    if (m_hWnd && *ppSuper) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)*ppSuper);
        *ppSuper = nullptr;
    }
    return Detach();
}

// ---------------------------------------------------------------------------------------
// The creation hook
void AFXAPI AfxHookWindowCreate(CWnd* pWnd)
{
    FwThreadState* st = FwGetThreadState();
    // Set on the thread's first creation and reused afterwards. What arms the hook is pWndInit
    // below.
    if (!st->hCbtHook)
        st->hCbtHook = ::SetWindowsHookExA(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
    // The creation call must follow directly, because the next window made on this thread takes
    // the object, whoever creates it.
    st->pWndInit = pWnd;
}

BOOL AFXAPI AfxUnhookWindowCreate()
{
    FwThreadState* st = FwGetThreadState();
    // An object still waiting was never given a window. FALSE tells CreateEx that no WM_NCDESTROY
    // will clean it up.
    if (st->pWndInit) {
        st->pWndInit = nullptr;
        return FALSE;
    }
    return TRUE;
}

namespace {
LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam)
{
    FwThreadState* st = FwGetThreadState();
    if (code == HCBT_CREATEWND && st->pWndInit) {
        // An exception must not pass through the system code that called the hook, so it ends
        // here.
        try {
            HWND hWnd = (HWND)wParam;
            char cls[32] = "";
            ::GetClassNameA(hWnd, cls, sizeof cls);
            // Input-method helper windows are not the window being waited for.
            if (lstrcmpiA(cls, "IME") != 0 && lstrcmpiA(cls, "MSCTFIME UI") != 0) {
                CWnd* pWndInit = st->pWndInit;
                // Cleared before the calls below, so that a window created inside
                // PreSubclassWindow is not attached to the same object.
                st->pWndInit = nullptr;
                pWndInit->Attach(hWnd);
                pWndInit->PreSubclassWindow();
                // The class's own procedure becomes the fallback of DefWindowProc, so a button or
                // list box still behaves as one. At this point the window has not had WM_NCCREATE
                // yet, so the object sees that message too.
                WNDPROC* ppSuper = pWndInit->GetSuperWndProcAddr();
                WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxGetAfxWndProc());
                if (old != AfxGetAfxWndProc())
                    *ppSuper = old;
            }
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    // The answer of the other hooks is passed on, as a nonzero value would stop the creation.
    return ::CallNextHookEx(st->hCbtHook, code, wParam, lParam);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// The window procedure
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // Answered before the lookup, so a window using this procedure can be recognised even without
    // an object.
    if (nMsg == WM_QUERYAFXWNDPROC)
        return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    // A window without an object, for instance after Detach, still needs an answer to its
    // messages.
    if (!pWnd || pWnd->m_hWnd != hWnd)
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

WNDPROC AFXAPI AfxGetAfxWndProc()
{
    return &AfxWndProc;
}

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    FwThreadState* st = FwGetThreadState();
    // The record lets Default and the reflection functions repeat the message without being given
    // it. Handlers send messages themselves, so calls nest, and the outer message has to be back
    // in place when the inner one is done.
    MSG saved = st->lastSentMsg;
    st->lastSentMsg.hwnd = hWnd;
    st->lastSentMsg.message = nMsg;
    st->lastSentMsg.wParam = wParam;
    st->lastSentMsg.lParam = lParam;
    LRESULT lResult = 0;
    // Exceptions stop here, before the system's frames. The -1 makes a failed WM_CREATE end the
    // creation; other messages get 0.
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        e->Delete();
        lResult = (nMsg == WM_CREATE) ? -1 : 0;
    } catch (...) {
        lResult = (nMsg == WM_CREATE) ? -1 : 0;
    }
    // Only the map is asked, because pWnd may already have been deleted by PostNcDestroy. If the
    // map still names it, it is alive and still attached.
    if (nMsg == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == pWnd) {
        // The handler did not run the base clean-up: do it here.
        try {
            pWnd->FinishNcDestroy();
        } catch (CException* e) {
            e->Delete();
        } catch (...) {
        }
    }
    st->lastSentMsg = saved;
    return lResult;
}

// Points into the thread's live record, which changes with each nested message; copy it to keep
// it.
const MSG* AFXAPI AfxGetCurrentMessage()
{
    return &FwGetThreadState()->lastSentMsg;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Empty when the window had no other procedure before AfxWndProc; the system default then
    // answers.
    WNDPROC pfn = *GetSuperWndProcAddr();
    if (pfn)
        return ::CallWindowProcA(pfn, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Repeats the message as it arrived, so arguments changed by the handler have no effect. It makes
// sense only while a message is being handled.
LRESULT CWnd::Default()
{
    const MSG& m = FwGetThreadState()->lastSentMsg;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam))
            return FALSE;
        lResult = 1;
    } else if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // Without a sending window there is no control to reflect to, so such a message goes to
        // the default.
        if (!pNMHDR || !pNMHDR->hwndFrom || !OnNotify(wParam, lParam, &lResult))
            return FALSE;
    } else {
        const bool isCtlColor = message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
        const AFX_MSGMAP_ENTRY* e = nullptr;
        // The walk goes from the most derived map to the base and stops at the first entry. For
        // colour messages each map is asked for the exact message and then for the common
        // WM_CTLCOLOR, so a derived ON_WM_CTLCOLOR wins over anything in a base map.
        for (const AFX_MSGMAP* map = GetMessageMap(); map && !e;
             map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
            e = FwFindMessageEntry(map->lpEntries, message, 0, 0);
            if (!e && isCtlColor)
                e = FwFindMessageEntry(map->lpEntries, WM_CTLCOLOR, 0, 0);
        }
        if (!e)
            return FALSE;
        // An entry can still decline, as a reflected colour handler does by returning no brush.
        // The message then counts as unhandled.
        if (!OnWndMsgEntry(e, message, wParam, lParam, &lResult))
            return FALSE;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

// The signature code of the entry says how wParam and lParam are unpacked and what type the
// handler has. Void handlers answer 0, except for messages such as owner drawing where TRUE
// reports that the message was processed.
BOOL CWnd::OnWndMsgEntry(const AFX_MSGMAP_ENTRY* e, UINT message, WPARAM wParam, LPARAM lParam,
                         LRESULT* pResult)
{
    if (!e)
        return FALSE;
    const AFX_PMSG pfn = e->pfn;
    UINT_PTR sig = e->nSig;
    // Handlers of registered messages have one fixed form, so the nSig of such an entry is not
    // used as a signature.
    if (e->nMessage == FW_REGISTERED_MESSAGE)
        sig = AfxSig_lwl;
    LRESULT r = 0;
    switch (sig) {
    case AfxSig_lwl: r = Call<LRESULT>(this, pfn, wParam, lParam); break;
    case AfxSig_vv: Call<void>(this, pfn); break;
    case AfxSig_is: r = Call<int>(this, pfn, (LPCREATESTRUCT)lParam); break;
    case AfxSig_bs: r = Call<BOOL>(this, pfn, (LPCREATESTRUCT)lParam); break;
    case AfxSig_bD: r = Call<BOOL>(this, pfn, CDC::FromHandle((HDC)wParam)); break;
    case AfxSig_vwii: Call<void>(this, pfn, (UINT)wParam, (int)LOWORD(lParam), (int)HIWORD(lParam)); break;
    // Positions are signed, unlike the sizes above: -5 arrives as 65531, and the cast to short
    // brings it back.
    case AfxSig_vii: Call<void>(this, pfn, (int)(short)LOWORD(lParam), (int)(short)HIWORD(lParam)); break;
    case AfxSig_vt: Call<void>(this, pfn, (UINT_PTR)wParam); break;
    case AfxSig_vwp: Call<void>(this, pfn, (UINT)wParam, PointFromLParam(lParam)); break;
    // The wheel movement is signed, so a high word of 65416 reaches the handler as -120.
    case AfxSig_bwsp:
        r = Call<BOOL>(this, pfn, (UINT)LOWORD(wParam), (short)HIWORD(wParam), PointFromLParam(lParam));
        break;
    case AfxSig_vwsp:
        Call<void>(this, pfn, (UINT)LOWORD(wParam), (short)HIWORD(wParam), PointFromLParam(lParam));
        break;
    case AfxSig_vwww: Call<void>(this, pfn, (UINT)wParam, (UINT)LOWORD(lParam), (UINT)HIWORD(lParam)); break;
    case AfxSig_vW:
        // WM_CAPTURECHANGED names its window in lParam, the other messages of this signature in
        // wParam.
        Call<void>(this, pfn, FromHandle((HWND)(message == WM_CAPTURECHANGED ? (WPARAM)lParam : wParam)));
        break;
    case AfxSig_bWww:
        r = Call<BOOL>(this, pfn, FromHandle((HWND)wParam), (UINT)LOWORD(lParam), (UINT)HIWORD(lParam));
        break;
    case AfxSig_iWww:
        r = Call<int>(this, pfn, FromHandle((HWND)wParam), (UINT)LOWORD(lParam), (UINT)HIWORD(lParam));
        break;
    case AfxSig_lp: r = Call<LRESULT>(this, pfn, PointFromLParam(lParam)); break;
    case AfxSig_vbNC: Call<void>(this, pfn, (BOOL)wParam, (NCCALCSIZE_PARAMS*)lParam); break;
    case AfxSig_vWp: Call<void>(this, pfn, FromHandle((HWND)wParam), PointFromLParam(lParam)); break;
    // For the window's own bars lParam is 0 and FromHandle gives null, by which handlers tell them
    // from scroll bar controls.
    case AfxSig_vwwS:
        Call<void>(this, pfn, (UINT)LOWORD(wParam), (UINT)(short)HIWORD(wParam),
                   reinterpret_cast<CScrollBar*>(FromHandle((HWND)lParam)));
        break;
    // The control types are numbered in the order of the messages: WM_CTLCOLORSTATIC less
    // WM_CTLCOLORMSGBOX is 6, which is CTLCOLOR_STATIC.
    case AfxSig_hDWw: {
        UINT nCtlType = (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
                            ? message - WM_CTLCOLORMSGBOX : CTLCOLOR_EDIT;
        r = (LRESULT)Call<HBRUSH>(this, pfn, CDC::FromHandle((HDC)wParam), FromHandle((HWND)lParam), nCtlType);
        break;
    }
    case AfxSig_vOD: Call<void>(this, pfn, (int)wParam, (LPDRAWITEMSTRUCT)lParam); r = TRUE; break;
    case AfxSig_vOM: Call<void>(this, pfn, (int)wParam, (LPMEASUREITEMSTRUCT)lParam); r = TRUE; break;
    case AfxSig_iOC: r = Call<int>(this, pfn, (int)wParam, (LPCOMPAREITEMSTRUCT)lParam); break;
    case AfxSig_vODEL: Call<void>(this, pfn, (int)wParam, (LPDELETEITEMSTRUCT)lParam); r = TRUE; break;
    case AfxSig_vbw: Call<void>(this, pfn, (BOOL)wParam, (UINT)lParam); break;
    case AfxSig_vPOS: Call<void>(this, pfn, (WINDOWPOS*)lParam); break;
    case AfxSig_vMMI: Call<void>(this, pfn, (MINMAXINFO*)lParam); break;
    case AfxSig_vwWb:
        Call<void>(this, pfn, (UINT)LOWORD(wParam), FromHandle((HWND)lParam), (BOOL)HIWORD(wParam));
        break;
    case AfxSig_vbh: Call<void>(this, pfn, (BOOL)wParam, (DWORD)lParam); break;
    case AfxSig_bb: r = Call<BOOL>(this, pfn, (BOOL)wParam); break;
    case AfxSig_vws: Call<void>(this, pfn, (UINT)wParam, (LPCTSTR)lParam); break;
    case AfxSig_vwl: Call<void>(this, pfn, (UINT)wParam, lParam); break;
    case AfxSig_wv: r = Call<UINT>(this, pfn); break;
    case AfxSig_vb: Call<void>(this, pfn, (BOOL)wParam); break;
    case AfxSig_vMwb:
        Call<void>(this, pfn, CMenu::FromHandle((HMENU)wParam), (UINT)LOWORD(lParam), (BOOL)HIWORD(lParam));
        break;
    case AfxSig_vM: Call<void>(this, pfn, CMenu::FromHandle((HMENU)wParam)); break;
    case AfxSig_vwwh: Call<void>(this, pfn, (UINT)LOWORD(wParam), (UINT)HIWORD(wParam), (HMENU)lParam); break;
    case AfxSig_viSS: Call<void>(this, pfn, (int)wParam, (LPSTYLESTRUCT)lParam); break;
    case AfxSig_vwr: Call<void>(this, pfn, (UINT)wParam, (LPRECT)lParam); r = TRUE; break;
    case AfxSig_l: r = Call<LRESULT>(this, pfn); break;
    case AfxSig_bv: r = Call<BOOL>(this, pfn); break;
    case AfxSig_vDROP: Call<void>(this, pfn, (HDROP)wParam); break;
    case AfxSig_bHELP: r = Call<BOOL>(this, pfn, (HELPINFO*)lParam); break;
    case AfxSig_bWCDS: r = Call<BOOL>(this, pfn, FromHandle((HWND)wParam), (COPYDATASTRUCT*)lParam); break;
    case AfxSig_iwLw:
        r = Call<int>(this, pfn, (UINT)LOWORD(wParam), reinterpret_cast<CListBox*>(FromHandle((HWND)lParam)),
                      (UINT)HIWORD(wParam));
        break;
    // lParam names the window being activated, so the first argument tells whether it is this one.
    case AfxSig_vbWW:
        Call<void>(this, pfn, (BOOL)((HWND)lParam == m_hWnd), FromHandle((HWND)lParam), FromHandle((HWND)wParam));
        break;
    case AfxSig_lwwM:
        r = Call<LRESULT>(this, pfn, (UINT)LOWORD(wParam), (UINT)HIWORD(wParam), CMenu::FromHandle((HMENU)lParam));
        break;
    case AfxSig_vMw: Call<void>(this, pfn, CMenu::FromHandle((HMENU)wParam), (UINT)HIWORD(lParam)); break;
    case AfxSig_vwW: Call<void>(this, pfn, (UINT)wParam, FromHandle((HWND)lParam)); break;
    case AfxSig_hv: r = (LRESULT)Call<HCURSOR>(this, pfn); break;
    case AfxSig_lDw: r = Call<LRESULT>(this, pfn, CDC::FromHandle((HDC)wParam), (UINT)lParam); break;
    case AfxSig_vwwU: Call<void>(this, pfn, (UINT)LOWORD(wParam), (UINT)HIWORD(wParam)); break;
    case AfxSig_vs: Call<void>(this, pfn, (LPCTSTR)lParam); break;
    case AfxSig_vw: Call<void>(this, pfn, (UINT)wParam); break;
    case AfxSig_vD: Call<void>(this, pfn, CDC::FromHandle((HDC)wParam)); break;
    // A reflected colour message: lParam points to the structure that ReflectChildNotify filled,
    // not to the system's own parameters.
    case AfxSig_hDw: {
        auto* ctl = reinterpret_cast<AFX_CTLCOLOR*>(lParam);
        HBRUSH hbr = Call<HBRUSH>(this, pfn, CDC::FromHandle(ctl->hDC), ctl->nCtlType);
        if (!hbr)
            return FALSE;  // let the parent decide the colour
        r = (LRESULT)hbr;
        break;
    }
    case AfxSig_vDI: Call<void>(this, pfn, (LPDRAWITEMSTRUCT)lParam); r = TRUE; break;
    case AfxSig_vMI: Call<void>(this, pfn, (LPMEASUREITEMSTRUCT)lParam); r = TRUE; break;
    case AfxSig_iCI: r = Call<int>(this, pfn, (LPCOMPAREITEMSTRUCT)lParam); break;
    case AfxSig_vDEL: Call<void>(this, pfn, (LPDELETEITEMSTRUCT)lParam); r = TRUE; break;
    case AfxSig_vww: Call<void>(this, pfn, (UINT)LOWORD(wParam), (UINT)HIWORD(wParam)); break;
    case AfxSig_iww: r = Call<int>(this, pfn, (UINT)LOWORD(wParam), (UINT)HIWORD(wParam)); break;
    default:
        return FALSE;
    }
    if (pResult)
        *pResult = r;
    return TRUE;
}

// ---------------------------------------------------------------------------------------
// Commands, notifications and reflection
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (!hWndCtrl) {
        // Menu or accelerator: a command whose update handler disables it is not run.
        if (nCode == 0 || nCode == 1) {
            // Records only whether the update handler enables the command. Without such a handler
            // it stays enabled; check mark and text have no item to go to here.
            struct CTestCmdUI : CCmdUI {
                BOOL m_bEnabled = TRUE;
                void Enable(BOOL bOn) override { m_bEnabled = bOn; m_bEnableChanged = TRUE; }
                void SetCheck(int) override {}
                void SetRadio(BOOL) override {}
                void SetText(LPCTSTR) override {}
            } state;
            state.m_nID = nID;
            OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
            // Reported as handled, so a disabled command ends here instead of going on to the
            // default.
            if (!state.m_bEnabled)
                return TRUE;
        }
        // A menu sends 0 and an accelerator 1; the message maps know both as CN_COMMAND.
        nCode = CN_COMMAND;
    } else {
        // Notifications caused by UpdateData itself are not handled.
        if (FwGetThreadState()->hLockoutNotifyWindow == m_hWnd)
            return TRUE;
        // A control notification: the control sees it first when it reflects it.
        if (::GetParent(hWndCtrl) == m_hWnd || FromHandlePermanent(hWndCtrl)) {
            if (ReflectLastMsg(hWndCtrl))
                return TRUE;
        }
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = (UINT)pNMHDR->idFrom;
    int nCode = (int)pNMHDR->code;
    if (ReflectLastMsg(hWndCtrl, pResult))
        return TRUE;
    // The handler gets its result slot through this structure. The code and WM_NOTIFY share one
    // int: NM_CLICK, which is -2, becomes 0xFFFE in the low word.
    AFX_NOTIFY notify{pResult, pNMHDR};
    if (OnCmdMsg(nID, MAKELONG(nCode, WM_NOTIFY), &notify, nullptr))
        return TRUE;
    // The text of a tool of the thread's tool tip.
    if (nCode == (int)TTN_NEEDTEXTA || nCode == (int)TTN_NEEDTEXTW)
        return OnToolTipText(nID, pNMHDR, pResult);
    return FALSE;
}

// Only a control attached on this thread can take its message back. FALSE lets the parent handle
// it.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult)
{
    CWnd* pWnd = FromHandlePermanent(hWndChild);
    if (!pWnd)
        return FALSE;
    return pWnd->SendChildNotifyLastMsg(pResult);
}

BOOL CWnd::SendChildNotifyLastMsg(LRESULT* pResult)
{
    // Must be called while the parent is still handling its message, because the record then holds
    // the notification that is to be reflected.
    const MSG m = FwGetThreadState()->lastSentMsg;
    return OnChildNotify(m.message, m.wParam, m.lParam, pResult);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
        // The offset keeps a reflected WM_HSCROLL apart from one that is meant for the control
        // itself.
        return OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
        int nCode = HIWORD(wParam);
        // The qualified call searches only this control's maps and passes by an OnCmdMsg override
        // that would route to further targets. Reflected entries are looked up with id 0, since
        // the control need not know its own id.
        if (CCmdTarget::OnCmdMsg(0, MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), nullptr, nullptr)) {
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        // The handler writes its result through the pointer, so a caller without one gets a local
        // to write to.
        LRESULT dummy = 0;
        AFX_NOTIFY notify{pResult ? pResult : &dummy, pNMHDR};
        return CCmdTarget::OnCmdMsg(0, MAKELONG((int)pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, nullptr);
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            // All the colour messages are reflected as one number, so the control type has to
            // travel in the structure, beside the window and the DC.
            AFX_CTLCOLOR ctl{m_hWnd, (HDC)wParam, message - WM_CTLCOLORMSGBOX};
            (void)lParam;
            return OnWndMsg(WM_REFLECT_BASE + WM_CTLCOLOR, 0, (LPARAM)&ctl, pResult);
        }
        return FALSE;
    }
}

void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT lpDIS)
{
    // For a menu hwndItem holds the menu's handle, not a window, so it must not go to the
    // reflection below.
    if (lpDIS->CtlType == ODT_MENU) {
        CMenu* pMenu = CMenu::FromHandlePermanent((HMENU)lpDIS->hwndItem);
        if (pMenu) {
            pMenu->DrawItem(lpDIS);
            return;
        }
    } else if (ReflectLastMsg(lpDIS->hwndItem)) {
        return;
    }
    Default();
}

void CWnd::OnMeasureItem(int nIDCtl, LPMEASUREITEMSTRUCT lpMIS)
{
    if (lpMIS->CtlType == ODT_MENU) {
        // The menu is not named in the message; the window's menu bar and its popups are searched.
        Default();
        return;
    }
    // The structure carries no window handle, unlike that of WM_DRAWITEM, so the control is looked
    // up by its id.
    HWND hCtl = ::GetDlgItem(m_hWnd, nIDCtl);
    if (hCtl && ReflectLastMsg(hCtl))
        return;
    Default();
}

int CWnd::OnCompareItem(int, LPCOMPAREITEMSTRUCT lpCIS)
{
    // A reflected handler's result is returned as the order of the two items; only without one
    // does the default decide.
    LRESULT r = 0;
    if (ReflectLastMsg(lpCIS->hwndItem, &r))
        return (int)r;
    return (int)Default();
}

void CWnd::OnDeleteItem(int, LPDELETEITEMSTRUCT lpDIS)
{
    if (ReflectLastMsg(lpDIS->hwndItem))
        return;
    Default();
}

int CWnd::OnCharToItem(UINT, CListBox* pList, UINT)
{
    LRESULT r = 0;
    if (pList && ReflectLastMsg(reinterpret_cast<CWnd*>(pList)->m_hWnd, &r))
        return (int)r;
    return (int)Default();
}

int CWnd::OnVKeyToItem(UINT, CListBox* pList, UINT)
{
    LRESULT r = 0;
    if (pList && ReflectLastMsg(reinterpret_cast<CWnd*>(pList)->m_hWnd, &r))
        return (int)r;
    return (int)Default();
}

HBRUSH CWnd::OnCtlColor(CDC*, CWnd* pWnd, UINT)
{
    LRESULT r = 0;
    // A control with no colour handler, or whose handler gave no brush, leaves the choice to the
    // parent's default.
    if (pWnd && ReflectLastMsg(pWnd->m_hWnd, &r))
        return (HBRUSH)r;
    return (HBRUSH)Default();
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar* pBar)
{
    if (pBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar* pBar)
{
    if (pBar && ReflectLastMsg(reinterpret_cast<CWnd*>(pBar)->m_hWnd))
        return;
    Default();
}

void CWnd::OnParentNotify(UINT message, LPARAM lParam)
{
    // Only these two events carry a child window in lParam. For mouse clicks it is the cursor
    // position, which must not be taken for a handle.
    if ((LOWORD(message) == WM_CREATE || LOWORD(message) == WM_DESTROY)) {
        if (ReflectLastMsg((HWND)lParam))
            return;
    }
    Default();
}

// ---------------------------------------------------------------------------------------
// Destruction
void CWnd::OnNcDestroy()
{
    CWinThread* pThread = AfxGetThread();
    if (pThread) {
        if (pThread->m_pMainWnd == this) {
            // The main window of a thread ends the thread's loop.
            AfxPostQuitMessage(0);
            pThread->m_pMainWnd = nullptr;
        }
        // The thread must not keep a pointer to an object that may be deleted at the end of this
        // handler.
        if (pThread->m_pActiveWnd == this)
            pThread->m_pActiveWnd = nullptr;
    }
    FwThreadState* st = FwGetThreadState();
    // The tooltip state holds plain pointers to windows as well; those naming this object are
    // dropped for the same reason.
    if (st->pLastHit == this) {
        st->pLastHit = nullptr;
        st->nLastHit = -1;
    }
    if (st->pToolTipOwner == this)
        CancelToolTips(FALSE);
    // The default needs the handle and the former procedure, which FinishNcDestroy takes away. The
    // object may be deleted by that call, so nothing can follow it.
    Default();
    FinishNcDestroy();
}

void CWnd::FinishNcDestroy()
{
    HWND h = m_hWnd;
    WNDPROC* ppSuper = GetSuperWndProcAddr();
    // The former procedure returns only while ours is the one in place. If somebody subclassed the
    // window after us, theirs stays.
    if (h && *ppSuper && (WNDPROC)::GetWindowLongPtrA(h, GWLP_WNDPROC) == AfxGetAfxWndProc())
        ::SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)*ppSuper);
    *ppSuper = nullptr;
    // Detached before PostNcDestroy, so a deleting object finds no window left to destroy.
    // PostNcDestroy has to stay the last statement, since it may free this object.
    Detach();
    PostNcDestroy();
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    HWND h = m_hWnd;
    // Handle and map state are taken before the call, because the destruction may delete this
    // object. Afterwards only the map, asked with the saved handle, tells whether it can still be
    // touched.
    const bool wasPerm = FromHandlePermanent(h) == this;
    BOOL ok = ::DestroyWindow(h);
    // A window whose messages did not come through us (attached only) is detached here.
    if (wasPerm && FromHandlePermanent(h) == this)
        Detach();
    return ok;
}

// ---------------------------------------------------------------------------------------
// Creation
namespace {
// Guards the set of names below, which all threads share.
std::mutex g_classLock;
// Entries are not removed and the nodes of a set do not move, so the name pointers handed out stay
// valid. The set is not freed at exit either, so later users need not mind the order of
// destruction.
std::set<std::string>& ClassNames()
{
    static auto* s = new std::set<std::string>;
    return *s;
}
}  // namespace

BOOL AFXAPI AfxRegisterClass(WNDCLASSA* lpWndClass)
{
    WNDCLASSA existing{};
    // A class already registered under this name counts as success; its other fields are not
    // compared.
    if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing))
        return TRUE;
    return ::RegisterClassA(lpWndClass) != 0;
}

LPCTSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    char name[96];
    HINSTANCE hInst = AfxGetInstanceHandle();
    // The name is made from the style and the handles, so equal requests share one class and
    // different ones get different names.
    if (!hCursor && !hbrBackground && !hIcon)
        wsprintfA(name, "Afx:%p:%x", (void*)hInst, nClassStyle);
    else
        wsprintfA(name, "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor, (void*)hbrBackground,
                  (void*)hIcon);
    std::lock_guard<std::mutex> g(g_classLock);
    auto it = ClassNames().insert(name).first;
    WNDCLASSA wc{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = it->c_str();
    // Failure throws, so the returned name can be used without a check.
    if (!AfxRegisterClass(&wc))
        AfxThrowResourceException();
    return it->c_str();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    CREATESTRUCTA cs{};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // An object that deletes itself in PostNcDestroy is gone after this, so the caller must not
    // use it once FALSE comes back.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx,
                                  cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // Once the hook has attached the object, a creation that fails later cleans up through
    // WM_NCDESTROY. Doing it here as well would run PostNcDestroy twice. The return value uses
    // only the local handle, because the object may no longer exist.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();  // the window never reached us
    return hWnd != nullptr;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    // The id of a child window travels in the menu parameter.
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(),
                    (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    // The context comes back as lpCreateParams in WM_CREATE, where CView::OnCreate reads it.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID, (LPVOID)pContext);
}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    DWORD dwExStyle = GetExStyle();
    // Type 0 leaves the client edge out of the enlargement; the other types include it.
    if (nAdjustType == 0)
        dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

// ---------------------------------------------------------------------------------------
// Pre-translation
BOOL CWnd::PreTranslateMessage(MSG* pMsg)
{
    FwThreadState* st = FwGetThreadState();
    // The window that owns the thread's tip goes on filtering even when its own flag is off.
    if ((m_nFlags & WF_TOOLTIPS) || st->pToolTipOwner == this)
        FilterToolTipMessage(pMsg);
    return FALSE;
}

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    // Goes from the target window up to and including hWndStop; the first object to answer TRUE
    // has used the message up. For a popup GetParent gives the owner, so without a stop window the
    // walk can go on from a dialog into its owner.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
        if (hWnd == hWndStop)
            break;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------
// Descendants, layout and geometry
void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT m, WPARAM w, LPARAM l, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND hChild = ::GetTopWindow(hWnd); hChild; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        // With bOnlyPerm the object is called directly and child windows without one are skipped;
        // otherwise the message goes through each child's window procedure.
        if (!bOnlyPerm) {
            ::SendMessageA(hChild, m, w, l);
        } else if (CWnd* pWnd = FromHandlePermanent(hChild)) {
            AfxCallWndProc(pWnd, hChild, m, w, l);
        }
        // Children without an object are entered too, so an attached control inside a plain window
        // is still reached.
        if (bDeep && ::GetTopWindow(hChild))
            SendMessageToDescendants(hChild, m, w, l, bDeep, bOnlyPerm);
    }
}

void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    // No handle in the layout means that this is a query or that the batch has failed; in both
    // cases nothing is moved.
    if (lpLayout && !lpLayout->hDWP)
        return;
    HWND hParent = ::GetParent(hWnd);
    RECT old;
    ::GetWindowRect(hWnd, &old);
    ::MapWindowPoints(nullptr, hParent, (LPPOINT)&old, 2);
    // The window's rectangle has been mapped to the parent's coordinates, those of lpRect. A
    // window already in place is left alone, which saves a repaint.
    if (::EqualRect(&old, lpRect))
        return;
    // DeferWindowPos may return another handle, which has to replace the old one; null marks the
    // batch as failed for the windows still to come.
    if (lpLayout)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top,
                                          lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                                          SWP_NOACTIVATE | SWP_NOZORDER);
    else
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                       lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
}

// Sends WM_SIZEPARENT to each attached bar in the id range with one shared layout, so each bar
// finds the rectangle that the ones before it left. What remains goes to the window nIDLeftOver
// or, for a query, back to the caller.
void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    const UINT mode = nFlags & ~reposNoPosLeftOver;
    // The 8 is only a first guess at the number of windows; the system enlarges the batch. A query
    // keeps a null handle, which stops AfxRepositionWindow from moving anything.
    layout.hDWP = (mode != reposQuery) ? ::BeginDeferWindowPos(8) : nullptr;
    HWND hWndLeftOver = nullptr;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        UINT nIDC = (UINT)::GetDlgCtrlID(hChild);
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && FromHandlePermanent(hChild))
            ::SendMessageA(hChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }
    if (mode == reposQuery) {
        // With stretching the answer is the rectangle that is left, otherwise the total size
        // collected from the bars, placed at 0, 0.
        if (lpRectParam) {
            if (bStretch)
                *lpRectParam = layout.rect;
            else
                ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        }
        return;
    }
    if (nIDLeftOver != 0 && hWndLeftOver) {
        // The parameter holds margins here: left 2 and right 2 make a rest of 100 only 96 wide.
        if (mode == reposExtra && lpRectParam) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        if (!(nFlags & reposNoPosLeftOver)) {
            CWnd* pLeftOver = FromHandle(hWndLeftOver);
            pLeftOver->CalcWindowRect(&layout.rect);
            // Placed in the same batch as the bars, so that all the windows move together.
            AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
        }
    }
    if (layout.hDWP)
        ::EndDeferWindowPos(layout.hDWP);
}

BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = (DWORD)::GetWindowLongA(hWnd, GWL_STYLE);
    // A bit named in both masks ends up set, because adding comes last. FALSE from this function
    // means that nothing changed.
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(hWnd, GWL_STYLE, (LONG)newStyle);
    // Windows does not redraw the frame for a changed style by itself; flags such as
    // SWP_FRAMECHANGED ask for it.
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD style = (DWORD)::GetWindowLongA(hWnd, GWL_EXSTYLE);
    DWORD newStyle = (style & ~dwRemove) | dwAdd;
    if (style == newStyle)
        return FALSE;
    ::SetWindowLongA(hWnd, GWL_EXSTYLE, (LONG)newStyle);
    if (nFlags)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::GetWindowText(CString& s) const
{
    // The system may report more characters than the text has, so ReleaseBuffer sets the real
    // length afterwards. The + 1 is for the terminating zero.
    int n = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, s.GetBufferSetLength(n), n + 1);
    s.ReleaseBuffer();
}

int CWnd::GetDlgItemText(int nID, CString& s) const
{
    HWND h = ::GetDlgItem(m_hWnd, nID);
    // Emptied before the lookup result is tested, so a missing control does not leave the caller's
    // old text behind.
    s.Empty();
    if (!h)
        return 0;
    int n = ::GetWindowTextLengthA(h);
    ::GetWindowTextA(h, s.GetBufferSetLength(n), n + 1);
    s.ReleaseBuffer();
    return s.GetLength();
}

int CWnd::GetCheckedRadioButton(int first, int last) const
{
    for (int id = first; id <= last; id++)
        if (::IsDlgButtonChecked(m_hWnd, id))
            return id;
    return 0;
}

void CWnd::ClientToScreen(LPRECT r) const
{
    ::ClientToScreen(m_hWnd, (LPPOINT)r);
    ::ClientToScreen(m_hWnd, ((LPPOINT)r) + 1);
    // In a mirrored window x runs from right to left, so converting the two corners exchanges left
    // and right; swapping them restores left <= right.
    if (GetExStyle() & WS_EX_LAYOUTRTL)
        std::swap(r->left, r->right);
}

void CWnd::ScreenToClient(LPRECT r) const
{
    ::ScreenToClient(m_hWnd, (LPPOINT)r);
    ::ScreenToClient(m_hWnd, ((LPPOINT)r) + 1);
    if (GetExStyle() & WS_EX_LAYOUTRTL)
        std::swap(r->left, r->right);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    // Without an alternate a child is centred in its parent and any other window over its owner.
    HWND hCenter = pAlternateOwner ? pAlternateOwner->m_hWnd
                                   : ((GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER));
    RECT rcDlg, rcArea, rcCenter;
    ::GetWindowRect(m_hWnd, &rcDlg);
    if (GetStyle() & WS_CHILD) {
        ::GetClientRect(::GetParent(m_hWnd), &rcArea);
        rcCenter = rcArea;
        // Everything is kept in the parent's client coordinates for a child, because SetWindowPos
        // places children in those.
        if (hCenter && hCenter != ::GetParent(m_hWnd)) {
            ::GetWindowRect(hCenter, &rcCenter);
            ::MapWindowPoints(nullptr, ::GetParent(m_hWnd), (LPPOINT)&rcCenter, 2);
        }
    } else {
        MONITORINFO mi{};
        mi.cbSize = sizeof mi;
        ::GetMonitorInfoA(::MonitorFromWindow(hCenter ? hCenter : m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
        rcArea = mi.rcWork;
        // A hidden or minimised owner gives no useful place, so the work area of the monitor is
        // used.
        if (hCenter && ::IsWindowVisible(hCenter) && !::IsIconic(hCenter))
            ::GetWindowRect(hCenter, &rcCenter);
        else
            rcCenter = rcArea;
    }
    int w = rcDlg.right - rcDlg.left, h = rcDlg.bottom - rcDlg.top;
    int x = (rcCenter.left + rcCenter.right) / 2 - w / 2;
    int y = (rcCenter.top + rcCenter.bottom) / 2 - h / 2;
    // Right and bottom are corrected before left and top, so a window larger than the area keeps
    // its upper left corner in view. A width of 900 in an area from 0 to 800 gives -100 first and
    // then 0.
    if (x + w > rcArea.right) x = rcArea.right - w;
    if (x < rcArea.left) x = rcArea.left;
    if (y + h > rcArea.bottom) y = rcArea.bottom - h;
    if (y < rcArea.top) y = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    // Searches depth first in z-order. With bOnlyPerm a window with the right id but no object
    // does not end the search.
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(hChild) == nID) {
            CWnd* p = bOnlyPerm ? FromHandlePermanent(hChild) : FromHandle(hChild);
            if (p)
                return p;
        }
        if (::GetTopWindow(hChild)) {
            // Lends the handle to the recursive call without entering it in the map. It is cleared
            // afterwards, so the destructor sees no window.
            CWnd tmp(hChild);
            CWnd* p = tmp.GetDescendantWindow(nID, bOnlyPerm);
            tmp.m_hWnd = nullptr;
            if (p)
                return p;
        }
    }
    return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    if (!m_hWnd)
        return nullptr;
    HWND h = m_hWnd, parent;
    // Climbs only while the window is a child, so owners are not followed: a control in an owned
    // dialog gives the dialog, not its owner.
    while ((::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(h)) != nullptr)
        h = parent;
    return FromHandle(h);
}

BOOL CWnd::IsTopParentActive() const
{
    CWnd* pTop = GetTopLevelParent();
    if (!pTop)
        return FALSE;
    // Knows only windows of this thread's input queue; with another program in front it gives
    // null, and the answer is FALSE.
    HWND hActive = ::GetActiveWindow();
    if (!hActive)
        return FALSE;
    if (hActive == pTop->m_hWnd || ::GetLastActivePopup(pTop->m_hWnd) == hActive)
        return TRUE;
    // A popup owned by the top-level parent counts as well.
    for (HWND h = hActive; h; h = ::GetWindow(h, GW_OWNER))
        if (h == pTop->m_hWnd)
            return TRUE;
    return FALSE;
}

void CWnd::ActivateTopParent()
{
    CWnd* pTop = GetTopLevelParent();
    if (!pTop)
        return;
    HWND hActive = ::GetForegroundWindow();
    if (!hActive || !(hActive == pTop->m_hWnd || ::IsChild(pTop->m_hWnd, hActive)))
        ::SetForegroundWindow(pTop->m_hWnd);
}

CWnd* CWnd::GetParentOwner() const
{
    if (!m_hWnd)
        return nullptr;
    HWND h = m_hWnd, parent;
    while ((::GetWindowLongA(h, GWL_STYLE) & WS_CHILD) && (parent = ::GetParent(h)) != nullptr)
        h = parent;
    return FromHandle(h);
}

CWnd* CWnd::GetTopLevelOwner() const
{
    if (!m_hWnd)
        return nullptr;
    HWND h = m_hWnd, owner;
    // Follows owners only, not parents.
    while ((owner = ::GetWindow(h, GW_OWNER)) != nullptr)
        h = owner;
    return FromHandle(h);
}

CFrameWnd* CWnd::GetParentFrame() const
{
    if (!m_hWnd)
        return nullptr;
    // Starts at the parent, so a frame does not find itself. The cast keeps the address, which
    // relies on the CWnd part lying at the start of a frame object.
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (p->IsFrameWnd())
            return reinterpret_cast<CFrameWnd*>(p);
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const
{
    if (!m_hWnd)
        return nullptr;
    const CWnd* p = IsFrameWnd() ? this : reinterpret_cast<const CWnd*>(GetParentFrame());
    const CWnd* last = p;
    // Climbs from frame to frame; the outermost one is the result, or null when there was no frame
    // to start with.
    while (p) {
        last = p;
        p = reinterpret_cast<const CWnd*>(p->GetParentFrame());
    }
    return reinterpret_cast<CFrameWnd*>(const_cast<CWnd*>(last));
}

HWND PASCAL CWnd::GetSafeOwner_(HWND hParent, HWND* pWndTop)
{
    HWND h = hParent;
    if (!h) {
        CWnd* pMain = AfxGetMainWnd();
        h = pMain ? pMain->m_hWnd : nullptr;
    }
    // An owner must be a top-level window, so a child leads to the first ancestor that is not a
    // child.
    while (h && (::GetWindowLongA(h, GWL_STYLE) & WS_CHILD))
        h = ::GetParent(h);
    HWND hTop = h;
    if (hTop) {
        HWND owner;
        while ((owner = ::GetWindow(hTop, GW_OWNER)) != nullptr)
            hTop = owner;
    }
    if (pWndTop) {
        // Disables the top owner only when no parent was given, it is not the owner chosen above
        // and it is enabled. The caller has to enable the returned window again; null means there
        // is nothing to undo.
        if (hTop && hParent == nullptr && ::IsWindowEnabled(hTop) && hTop != h) {
            *pWndTop = hTop;
            ::EnableWindow(hTop, FALSE);
        } else {
            *pWndTop = nullptr;
        }
    }
    // Owning by the last active popup keeps the new window above a dialog that is already open.
    if (h)
        h = ::GetLastActivePopup(h);
    return h;
}

int CWnd::GetScrollPos(int nBar) const
{
    // A bar control takes the place of the window's own bar where GetScrollBarCtrl names one. The
    // other scroll functions make the same choice, so callers need not know which kind is used.
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return pBar->GetScrollPos();
    return ::GetScrollPos(m_hWnd, nBar);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return pBar->SetScrollPos(nPos, bRedraw);
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT pMin, LPINT pMax) const
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        pBar->GetScrollRange(pMin, pMax);
    else
        ::GetScrollRange(m_hWnd, nBar, pMin, pMax);
}

void CWnd::SetScrollRange(int nBar, int nMin, int nMax, BOOL bRedraw)
{
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        pBar->SetScrollRange(nMin, nMax, bRedraw);
    else
        ::SetScrollRange(m_hWnd, nBar, nMin, nMax, bRedraw);
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO p, UINT nMask)
{
    // Size and mask are overwritten, so nMask alone decides what is read. SetScrollInfo, in
    // contrast, keeps the caller's mask.
    p->cbSize = sizeof(SCROLLINFO);
    p->fMask = nMask;
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return pBar->GetScrollInfo(p, nMask);
    return ::GetScrollInfo(m_hWnd, nBar, p);
}

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO p, BOOL bRedraw)
{
    p->cbSize = sizeof(SCROLLINFO);
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        return pBar->SetScrollInfo(p, bRedraw);
    return ::SetScrollInfo(m_hWnd, nBar, p, bRedraw);
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    if (nBar == SB_BOTH) {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        EnableScrollBarCtrl(SB_VERT, bEnable);
        return;
    }
    // A bar control is greyed but stays in place, while a bar of the window is hidden or shown,
    // which changes the client area.
    if (CScrollBar* pBar = GetScrollBarCtrl(nBar))
        pBar->EnableWindow(bEnable);
    else
        ::ShowScrollBar(m_hWnd, nBar, bEnable);
}

int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO si{};
    if (!GetScrollInfo(nBar, &si, SIF_RANGE | SIF_PAGE))
        return 0;
    // The thumb stops one page short of the end: nMax 99 with a page of 10 gives 90. Without a
    // page the limit is nMax.
    int limit = si.nMax;
    if (si.nPage > 0)
        limit -= (int)si.nPage - 1;
    return limit;
}

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu->GetSafeHmenu());
}

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert));
}

BOOL CWnd::HiliteMenuItem(CMenu* pMenu, UINT nItem, UINT nHilite)
{
    return ::HiliteMenuItem(m_hWnd, pMenu->GetSafeHmenu(), nItem, nHilite);
}

void CWnd::DragAcceptFiles(BOOL bAccept)
{
    ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0);
}

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType)
{
    // Without a caption the path of the running program is shown.
    if (!lpszCaption) {
        static char title[MAX_PATH];
        ::GetModuleFileNameA(nullptr, title, MAX_PATH);
        lpszCaption = title;
    }
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption, nType);
}

// ---------------------------------------------------------------------------------------
// Dialog initialisation data: records of WORD control id, WORD message, DWORD length and
// the data, ended by a control id of 0.
namespace {
// Fills list and combo boxes from the records and then sends the descendants their first update.
// Null data counts as an empty list, so the update is still sent.
BOOL RunDlgInit(HWND hWnd, const BYTE* p, size_t size)
{
    BOOL ok = TRUE;
    if (p) {
        const BYTE* end = p + size;
        while (p + sizeof(WORD) <= end) {
            WORD nIDC;
            // Records follow each other without padding, so fields may be unaligned and are copied
            // out. A record with 3 bytes of data takes 11, and the next one starts at an odd
            // offset.
            memcpy(&nIDC, p, sizeof nIDC);
            if (nIDC == 0)
                break;
            if (p + 8 > end) {
                ok = FALSE;
                break;
            }
            WORD nMsg;
            DWORD nLen;
            memcpy(&nMsg, p + 2, sizeof nMsg);
            memcpy(&nLen, p + 4, sizeof nLen);
            p += 8;
            // Compared with the room that is left, because adding a huge length to the pointer
            // first could overflow.
            if (nLen > (size_t)(end - p)) {
                ok = FALSE;  // a record running past the data: stop cleanly
                break;
            }
            const BYTE* data = p;
            p += nLen;
            UINT msg;
            // Maps the stored code to the message that is sent. A record with another code is
            // skipped; p already stands behind its data, so the loop can simply go on.
            switch (nMsg) {
            case 0x1234: msg = CBEM_INSERTITEMA; break;
            case 0x0401: msg = LB_ADDSTRING; break;
            case 0x0403: msg = CB_ADDSTRING; break;
            case LB_ADDSTRING: msg = LB_ADDSTRING; break;
            case CB_ADDSTRING: msg = CB_ADDSTRING; break;
            default: continue;
            }
            size_t n = nLen;
            // The stored length may include the terminator: three letters and a zero have length 4
            // and give a text of 3.
            while (n > 0 && data[n - 1] == 0)
                n--;
            CString text((LPCSTR)data, (int)n);
            LRESULT r;
            if (msg == CBEM_INSERTITEMA) {
                COMBOBOXEXITEMA item{};
                item.mask = CBEIF_TEXT;
                // An index of -1 appends at the end, which keeps the order of the records.
                item.iItem = -1;
                item.pszText = const_cast<LPSTR>((LPCSTR)text);
                r = ::SendDlgItemMessageA(hWnd, nIDC, msg, 0, (LPARAM)&item);
            } else {
                r = ::SendDlgItemMessageA(hWnd, nIDC, msg, 0, (LPARAM)(LPCSTR)text);
            }
            // Both LB_ERR and CB_ERR are -1. The remaining records are dropped and the first
            // update is not sent.
            if (r == -1) {
                ok = FALSE;
                break;
            }
        }
    }
    // Sent only after the records went in, so controls start their first update with their items
    // in place.
    if (ok)
        CWnd::SendMessageToDescendants(hWnd, WM_INITIALUPDATE, 0, 0, TRUE, FALSE);
    return ok;
}
}  // namespace

BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName)
{
    const BYTE* data = nullptr;
    size_t size = 0;
    if (lpszResourceName) {
        HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, MAKEINTRESOURCEA(240));
        HRSRC hRes = ::FindResourceA(hInst, lpszResourceName, MAKEINTRESOURCEA(240));
        // A dialog without this resource is not an error; the data stays null and RunDlgInit goes
        // straight to the first update.
        if (hRes) {
            HGLOBAL hData = ::LoadResource(hInst, hRes);
            if (!hData)
                return FALSE;
            data = static_cast<const BYTE*>(::LockResource(hData));
            size = ::SizeofResource(hInst, hRes);
        }
    }
    return RunDlgInit(m_hWnd, data, size);
}

BOOL CWnd::ExecuteDlgInit(LPVOID lpResource)
{
    // Memory of unknown size: bounded only by its terminating record.
    return RunDlgInit(m_hWnd, static_cast<const BYTE*>(lpResource), lpResource ? (size_t)-1 / 2 : 0);
}

// ---------------------------------------------------------------------------------------
// Modal loop
BOOL CWnd::ContinueModal()
{
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult)
{
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // The loop may be waiting for input; the empty message wakes it so that it sees the
        // cleared flag.
        PostMessage(WM_NULL);
    }
}

#ifndef MLF_NOIDLEMSG
// The flags of RunModalLoop: no WM_ENTERIDLE to the parent, no WM_KICKIDLE to the window, and
// showing a hidden window only once the queue is first empty.
#define MLF_NOIDLEMSG 0x0001
#define MLF_NOKICKIDLE 0x0002
#define MLF_SHOWONIDLE 0x0004
#endif

// Runs messages until EndModalLoop clears the flag and returns the result given there. It does not
// disable the owner; that is left to the caller.
int CWnd::RunModalLoop(DWORD dwFlags)
{
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    MSG* pMsg = &FwGetThreadState()->lastSentMsg;
    MSG msg{};
    (void)pMsg;
    for (;;) {
        // Idle work runs only while the queue is empty. PM_NOREMOVE leaves the message that ends
        // it for AfxPumpMessage.
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            // Sent once for each idle period, as the count returns to 0 only after a message that
            // restarts idle work.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)m_hWnd);
            // A zero answer says that no idle work is left; the loop then waits in AfxPumpMessage.
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
            if (!ContinueModal())
                goto ExitModal;
        }
        do {
            // The pump has taken WM_QUIT. It is posted again so that the outer loops end too, and
            // -1 tells this case from a result of EndModalLoop.
            if (!AfxPumpMessage()) {
                AfxPostQuitMessage(0);
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            // A window destroyed by a handler ends the loop as well, without EndModalLoop.
            if (!m_hWnd || !::IsWindow(m_hWnd))
                goto ExitModal;
            if (bShowIdle) {
                const MSG* cur = &FwGetThreadState()->msgCur;
                // The queue may not run empty for a while, so these messages show the window too
                // instead of leaving it hidden.
                if (cur->message == 0x118 /* WM_SYSTIMER */ || cur->message == WM_SYSKEYDOWN) {
                    ShowWindow(SW_SHOWNORMAL);
                    UpdateWindow();
                    bShowIdle = FALSE;
                }
            }
            if (!ContinueModal())
                goto ExitModal;
            if (AfxIsIdleMessage(&FwGetThreadState()->msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

// ---------------------------------------------------------------------------------------
// Command UI of child controls
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    // Lends the handles of plain controls to the update object one after another, without map
    // entries. The handle is cleared at the end, so the destructor finds no window.
    CWnd wndTemp;
    for (HWND hChild = ::GetTopWindow(m_hWnd); hChild; hChild = ::GetNextWindow(hChild, GW_HWNDNEXT)) {
        wndTemp.m_hWnd = hChild;
        state.m_nID = (UINT)::GetDlgCtrlID(hChild);
        state.m_pOther = &wndTemp;
        // These ids belong to controls without a command of their own, such as static texts; -1
        // can also appear as the 16-bit 0xFFFF.
        if (state.m_nID == 0 || state.m_nID == (UINT)-1 || state.m_nID == 0xFFFF)
            continue;
        // The control's own update handler (reflected) decides first.
        if (CWnd* pCtl = FromHandlePermanent(hChild)) {
            state.m_pOther = pCtl;
            if (pCtl->CCmdTarget::OnCmdMsg(0, MAKELONG(0xFFFF, WM_COMMAND + WM_REFLECT_BASE), &state, nullptr))
                continue;
        }
        // The first pass does not disable anything; only when it finds no handler does the pass
        // below apply the disabling rule.
        if (state.DoUpdate(pTarget, FALSE))
            continue;
        // Only push buttons are disabled for want of a handler.
        BOOL bDisable = bDisableIfNoHndler;
        if (bDisable) {
            if (!(::SendMessageA(hChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)) {
                bDisable = FALSE;
            } else {
                // The low four bits hold the button type. Check boxes, radio buttons and group
                // boxes need no command handler to be useful, so a missing one does not disable
                // them.
                UINT style = (UINT)::GetWindowLongA(hChild, GWL_STYLE) & 0x0F;
                if (style == BS_AUTOCHECKBOX || style == BS_AUTO3STATE || style == BS_GROUPBOX ||
                    style == BS_AUTORADIOBUTTON || style == BS_CHECKBOX || style == BS_3STATE ||
                    style == BS_RADIOBUTTON)
                    bDisable = FALSE;
            }
        }
        state.DoUpdate(pTarget, bDisable);
    }
    wndTemp.m_hWnd = nullptr;
}

// ---------------------------------------------------------------------------------------
// Help for a window: whoever tracks the mouse, then whoever has the focus, then the active
// popup of the top-level window may answer WM_COMMANDHELP; the frame's ID_HELP is the rest.
static bool SendCommandHelpUpChain(HWND hWnd)
{
    // A null start, as when no window has the capture, ends at once with false.
    while (hWnd != nullptr && ::IsWindow(hWnd)) {
        if (::SendMessageA(hWnd, WM_COMMANDHELP, 0, 0) != 0)
            return true;
        // The parent of a child window, the owner of a top-level one.
        hWnd = (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) != 0 ? ::GetParent(hWnd)
                                                                   : ::GetWindow(hWnd, GW_OWNER);
    }
    return false;
}

void CWnd::OnHelp()
{
    if (SendCommandHelpUpChain(::GetCapture()))
        return;
    if (SendCommandHelpUpChain(::GetFocus()))
        return;
    if (m_hWnd != nullptr) {
        CWnd* pTop = GetTopLevelParent();
        HWND hTop = pTop != nullptr ? pTop->GetSafeHwnd() : nullptr;
        if (hTop != nullptr && SendCommandHelpUpChain(::GetLastActivePopup(hTop)))
            return;
    }
    // An object without a window has no frame to ask, so the main window takes the command.
    CWnd* pFrame = m_hWnd != nullptr ? reinterpret_cast<CWnd*>(GetTopLevelFrame()) : nullptr;
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr)
        pFrame = AfxGetMainWnd();
    // Without a control handle the receiver's OnCommand treats this like a menu command, including
    // the check whether it is enabled.
    if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr)
        ::SendMessageA(pFrame->GetSafeHwnd(), WM_COMMAND, ID_HELP, 0);
}
