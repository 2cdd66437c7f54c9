// Window hook sinks: the chain map, hooking and unhooking, and the chain procedure.
#include "ExtHookSink.h"

#include <framework/exceptions.h>

// Subclasses a window once and passes its messages through an ordered chain of sinks ahead of the
// procedure the window had before. SetupWindowHook finds or creates the window's record in the
// shared map and adds the sink. From then on HookChainsWndProc looks the record up for each
// message, and DispatchChain offers the message to the sinks, calls the previous procedure when
// none took it, and then tells the sinks the result. DestroyChains takes a chain down when its
// last sink unhooks or the window dies; a nesting count delays freeing a record that is still in
// use further up the stack.
CExtHookChainsMap g_HookChainsMap FW_REGISTRATION_ATTR (10);

namespace {

// The framework keeps the message its innermost window procedure handles in a
// per-thread record; the chain procedure puts its own message there while it runs so
// that CallPreviousWindowProc and the framework's Default() see it.
MSG* CurrentMessageRecord()
{
    return const_cast<MSG*>(AfxGetCurrentMessage());
}

CExtHookSink::HookChains_t* LookupChains(HWND hWnd)
{
    CExtHookSink::HookChains_t* pChains = nullptr;
    if (hWnd == nullptr || !g_HookChainsMap.Lookup(hWnd, pChains))
        return nullptr;
    return pChains;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HookChains_t
// ---------------------------------------------------------------------------------------

CExtHookSink::HookChains_t::HookChains_t(HWND hWnd)
    : m_hWndHooked(hWnd), m_pWNDPROC(nullptr), m_nDispatchDepth(0), m_bDestroyPending(false)
{
}

CExtHookSink::HookChains_t::~HookChains_t() = default;

// Gives the index of the sink, or -1. SetupWindowHook checks this before it inserts, so a sink
// sits in a chain at most once and the first match is the only one to remove.
INT_PTR CExtHookSink::HookChains_t::FindSink(const CExtHookSink* pSink) const
{
    for (INT_PTR i = 0; i < m_arrHookSinks.GetSize(); ++i)
        if (m_arrHookSinks[i] == pSink)
            return i;
    return -1;
}

void CExtHookSink::HookChains_t::DestroyChains()
{
    // Sinks owned by the chain go with it (no detach notification here).
    for (INT_PTR i = 0; i < m_arrHookSinks.GetSize(); ++i) {
        CExtHookSink* pSink = m_arrHookSinks[i];
        if (pSink != nullptr && pSink->DeleteWhenDetached()) {
            // The slot is cleared before the delete because the sink's destructor searches the
            // mapped chains for itself and removes what it finds; a match here would shift the
            // array under this loop.
            m_arrHookSinks[i] = nullptr;
            delete pSink;
        }
    }
    m_arrHookSinks.RemoveAll();
    if (m_pWNDPROC != nullptr && ::IsWindow(m_hWndHooked))
        ::SetWindowLongA(m_hWndHooked, GWL_WNDPROC, reinterpret_cast<LONG>(m_pWNDPROC));
    // Remove the map entry that refers to this record (by value: the handle may already
    // be mapped to a newer record).
    POSITION pos = g_HookChainsMap.GetStartPosition();
    while (pos != nullptr) {
        HWND hWnd = nullptr;
        HookChains_t* pChains = nullptr;
        g_HookChainsMap.GetNextAssoc(pos, hWnd, pChains);
        if (pChains == this) {
            g_HookChainsMap.RemoveKey(hWnd);
            break;
        }
    }
    // If a sink destroys the window while handling a message at depth 1, WM_NCDESTROY comes in at
    // depth 2 and the record is just marked here; HookChainsWndProc counts down to 1, then 0, and
    // frees it. At depth 0 the record is gone when this returns, so the caller must not touch it
    // again.
    if (m_nDispatchDepth > 0)
        m_bDestroyPending = true;
    else
        delete this;
}

// The parameters are references: a sink that lets the message pass can still rewrite them for the
// later sinks, the previous procedure and the notifications afterwards. A sink that takes the
// message ends everything, including those notifications.
LRESULT CExtHookSink::HookChains_t::DispatchChain(UINT nMessage, WPARAM& wParam,
                                                  LPARAM& lParam)
{
    const HWND hWnd = m_hWndHooked;
    if (nMessage != WM_NCDESTROY) {
        for (INT_PTR i = 0; i < m_arrHookSinks.GetSize(); ++i) {
            CExtHookSink* pSink = m_arrHookSinks[i];
            if (pSink == nullptr)
                continue;
            LRESULT lResult = 0;
            if (pSink->DispatchHookedMessage(lResult, hWnd, nMessage, wParam, lParam))
                return lResult;
        }
    } else {
        // WM_NCDESTROY does not go through DispatchHookedMessage. The sinks are told in chain
        // order up to the first one with the stop flag, which is not told itself.
        bool bStopped = false;
        for (INT_PTR i = 0; i < m_arrHookSinks.GetSize(); ++i) {
            CExtHookSink* pSink = m_arrHookSinks[i];
            if (pSink == nullptr)
                continue;
            if (pSink->IsNcDestroyStop()) {
                bStopped = true;
                break;
            }
            pSink->OnHookedNcDestroy();
        }
        // Copied first because DestroyChains may free the record. The chain is down before the
        // previous procedure sees the window's last message.
        const WNDPROC pPrev = m_pWNDPROC;
        DestroyChains();
        if (bStopped)
            return 0;
        return ::CallWindowProcA(pPrev, hWnd, nMessage, wParam, lParam);
    }

    const LRESULT lResult = ::CallWindowProcA(m_pWNDPROC, hWnd, nMessage, wParam, lParam);

    // Post notifications, while the window lives and still has this chain.
    auto stillMine = [this, hWnd]() {
        // The previous procedure may have destroyed the window or unhooked the sinks. The record
        // can still be read then, because the raised nesting count puts off its deletion; the map
        // lookup also catches a handle that now belongs to another chain.
        return !m_bDestroyPending && ::IsWindow(hWnd) && LookupChains(hWnd) == this;
    };
    if (stillMine()) {
        for (INT_PTR i = 0; i < m_arrHookSinks.GetSize(); ++i) {
            CExtHookSink* pSink = m_arrHookSinks[i];
            if (pSink == nullptr)
                continue;
            pSink->OnHookedMessageProcessed(lResult, hWnd, nMessage, wParam, lParam);
            if (!stillMine())
                break;
        }
    }
    return lResult;
}

// ---------------------------------------------------------------------------------------
// CExtHookSink
// ---------------------------------------------------------------------------------------

CExtHookSink::CExtHookSink(bool bEnableHookedMessages)
    : m_dwHookSinkFlags(bEnableHookedMessages ? HookSinkEnabled : 0)
{
}

CExtHookSink::~CExtHookSink()
{
    // Leave every chain without notifications; an emptied chain keeps its subclassing
    // until its window goes or another sink comes and goes.
    POSITION pos = g_HookChainsMap.GetStartPosition();
    while (pos != nullptr) {
        HWND hWnd = nullptr;
        HookChains_t* pChains = nullptr;
        g_HookChainsMap.GetNextAssoc(pos, hWnd, pChains);
        if (pChains == nullptr)
            continue;
        // Just the sink array changes here, not the map, so the position of the walk stays valid.
        const INT_PTR nIndex = pChains->FindSink(this);
        if (nIndex >= 0)
            pChains->m_arrHookSinks.RemoveAt(nIndex);
    }
}

// An override that returns true hands the sink to its chain, which frees it with delete on
// unhooking or when the chain goes; such a sink must have been created with new.
bool CExtHookSink::DeleteWhenDetached()
{
    return false;
}

LRESULT CExtHookSink::CallPreviousWindowProc(WPARAM wParam, LPARAM lParam)
{
    const MSG* pMsg = AfxGetCurrentMessage();
    return CallPreviousWindowProc(pMsg->message, wParam, lParam);
}

// The window comes from the current message record that HookChainsWndProc fills in. The call goes
// straight to the saved procedure, past any sinks still waiting, and gives 0 when the window has
// no chain any more.
LRESULT CExtHookSink::CallPreviousWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    const MSG* pMsg = AfxGetCurrentMessage();
    HookChains_t* pChains = LookupChains(pMsg->hwnd);
    if (pChains == nullptr || pChains->m_pWNDPROC == nullptr)
        return 0;
    return ::CallWindowProcA(pChains->m_pWNDPROC, pMsg->hwnd, nMessage, wParam, lParam);
}

// Uses the parameters as the message arrived: the record is filled before the sinks run, so values
// rewritten through DispatchHookedMessage's references are not seen here.
LRESULT CExtHookSink::CallPreviousWindowProc()
{
    const MSG* pMsg = AfxGetCurrentMessage();
    return CallPreviousWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);
}

bool CExtHookSink::DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage,
                                         WPARAM& wParam, LPARAM& lParam)
{
    // The flag gates just this routing. DispatchChain calls OnHookedMessageProcessed and
    // OnHookedNcDestroy directly, so a disabled sink still gets those.
    if (!IsHookSinkEnabled())
        return false;
    switch (nMessage) {
    case WM_PAINT:
        return OnHookedPaint(lResult, hWndHooked, reinterpret_cast<HDC>(wParam));
    case WM_ERASEBKGND:
        return OnHookedEraseBackground(lResult, hWndHooked, reinterpret_cast<HDC>(wParam));
    case WM_NOTIFY:
        return OnHookedNotify(lResult, hWndHooked, wParam, lParam);
    case WM_NCPAINT:
        return OnHookedNcPaint(lResult, hWndHooked, reinterpret_cast<HRGN>(wParam));
    case WM_COMMAND:
        // The high word is the notification code and the low word the command ID: wParam
        // 0x00010064 gives code 1 and ID 100.
        return OnHookedCommand(lResult, hWndHooked, HIWORD(wParam), LOWORD(wParam), lParam);
    case WM_PRINT:
    case WM_PRINTCLIENT:
        return OnHookedPrint(lResult, hWndHooked, reinterpret_cast<HDC>(wParam));
    default:
        return false;
    }
}

void CExtHookSink::OnHookedMessageProcessed(LRESULT, HWND, UINT, WPARAM, LPARAM)
{
}

// This handler and the ones below decline by default, so the message moves on to the next sink. An
// override that returns true must set lResult, which becomes the answer to the message.
bool CExtHookSink::OnHookedCommand(LRESULT&, HWND, WORD, WORD, LPARAM)
{
    return false;
}

bool CExtHookSink::OnHookedNotify(LRESULT&, HWND, WPARAM, LPARAM)
{
    return false;
}

bool CExtHookSink::OnHookedPaint(LRESULT&, HWND, HDC)
{
    return false;
}

bool CExtHookSink::OnHookedEraseBackground(LRESULT&, HWND, HDC)
{
    return false;
}

bool CExtHookSink::OnHookedPrint(LRESULT&, HWND, HDC)
{
    return false;
}

bool CExtHookSink::OnHookedNcPaint(LRESULT&, HWND, HRGN)
{
    return false;
}

void CExtHookSink::OnHookedNcDestroy()
{
}

void CExtHookSink::OnHookAttached(HWND)
{
}

void CExtHookSink::OnHookDetached(HWND)
{
}

// False means a null handle or, when hooking, a handle that is no window. Removing a sink that is
// not in the chain counts as success.
bool CExtHookSink::SetupWindowHook(HWND hWnd, bool bRemove, bool bAddToHead)
{
    if (hWnd == nullptr)
        return false;
    if (!bRemove) {
        if (!::IsWindow(hWnd))
            return false;
        HookChains_t* pChains = LookupChains(hWnd);
        if (pChains == nullptr) {
            pChains = new HookChains_t(hWnd);
            pChains->m_pWNDPROC = reinterpret_cast<WNDPROC>(::SetWindowLongA(
                hWnd, GWL_WNDPROC, reinterpret_cast<LONG>(&CExtHookSink::HookChainsWndProc)));
            g_HookChainsMap.SetAt(hWnd, pChains);
        }
        // Hooking the same window again keeps the sink's place, even with bAddToHead, and does not
        // repeat OnHookAttached.
        if (pChains->FindSink(this) >= 0)
            return true;
        if (bAddToHead)
            pChains->m_arrHookSinks.InsertAt(0, this);
        else
            pChains->m_arrHookSinks.Add(this);
        OnHookAttached(hWnd);
        return true;
    }

    HookChains_t* pChains = LookupChains(hWnd);
    if (pChains == nullptr)
        return true;
    INT_PTR nIndex = pChains->FindSink(this);
    if (nIndex < 0)
        return true;
    // The sink is still in the chain during this call, so IsHookedWindow is still true for the
    // handler.
    OnHookDetached(hWnd);
    // The detach handler may have changed the chain: look again.
    pChains = LookupChains(hWnd);
    if (pChains == nullptr)
        return true;
    nIndex = pChains->FindSink(this);
    if (nIndex < 0)
        return true;
    pChains->m_arrHookSinks.RemoveAt(nIndex);
    // The sink has already left the array, so its destructor finds nothing to remove in this
    // chain. After the delete just the local pChains may be used, no member.
    if (DeleteWhenDetached())
        delete this;
    if (pChains->m_arrHookSinks.GetSize() == 0)
        pChains->DestroyChains();
    return true;
}

void CExtHookSink::RemoveAllWindowHooks()
{
    // The handles are gathered first because unhooking the last sink of a window removes its map
    // entry, which would upset a walk over the map itself.
    CList<HWND, HWND> listHooked(10);
    CollectHookedWindows(listHooked);
    POSITION pos = listHooked.GetHeadPosition();
    while (pos != nullptr)
        SetupWindowHook(listHooked.GetNext(pos), true, false);
}

bool CExtHookSink::IsHookedWindow(HWND hWnd) const
{
    const HookChains_t* pChains = LookupChains(hWnd);
    return pChains != nullptr && pChains->FindSink(this) >= 0;
}

// Appends to the list without emptying it first.
void CExtHookSink::CollectHookedWindows(CList<HWND, HWND>& listHooked) const
{
    POSITION pos = g_HookChainsMap.GetStartPosition();
    while (pos != nullptr) {
        HWND hWnd = nullptr;
        HookChains_t* pChains = nullptr;
        g_HookChainsMap.GetNextAssoc(pos, hWnd, pChains);
        if (pChains != nullptr && pChains->FindSink(this) >= 0)
            listHooked.AddTail(hWnd);
    }
}

LRESULT CALLBACK CExtHookSink::HookChainsWndProc(HWND hWnd, UINT nMessage, WPARAM wParam,
                                                 LPARAM lParam)
{
    MSG* pCurrent = CurrentMessageRecord();
    // Messages nest, so each level keeps the outer message on its own stack and puts it back at
    // the end.
    const MSG msgSaved = *pCurrent;
    pCurrent->hwnd = hWnd;
    pCurrent->message = nMessage;
    pCurrent->wParam = wParam;
    pCurrent->lParam = lParam;

    LRESULT lResult = 0;
    HookChains_t* pChains = LookupChains(hWnd);
    if (pChains != nullptr) {
        // Raised before the dispatch and lowered after the catch blocks, so a throwing sink cannot
        // leave the count too high and keep the record from being freed.
        ++pChains->m_nDispatchDepth;
        try {
            lResult = pChains->DispatchChain(nMessage, wParam, lParam);
        } catch (CException* e) {
            // No exception leaves a window procedure.
            e->Delete();
            lResult = 0;
        } catch (...) {
            lResult = 0;
        }
        --pChains->m_nDispatchDepth;
        // A normal WM_NCDESTROY has already marked the record. This branch serves cases such as a
        // sink that threw before the chain was taken down.
        if (!pChains->m_bDestroyPending) {
            // A window that is gone (or going) without its chain having been taken down
            // loses the chain now.
            if (nMessage == WM_NCDESTROY || !::IsWindow(hWnd))
                pChains->DestroyChains();
        } else if (pChains->m_nDispatchDepth == 0) {
            delete pChains;
        }
    }

    *pCurrent = msgSaved;
    return lResult;
}
