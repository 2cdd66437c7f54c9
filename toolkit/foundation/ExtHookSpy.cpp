// Thread hook spies: the six kind records, registration and the hook procedures.
#include "ExtHookSpy.h"

#include "ExtPaintManagerHolder.h"

#include <framework/exceptions.h>

namespace {

// Installs Windows hooks on the current thread and offers what they report to registered spy
// objects. There is one record per hook kind, with a spy list, a membership map and the hook
// handle; the first spy added installs the hook and the last one removed takes it out. A hook
// procedure walks its record and calls the matching Translate method, which, except for the system
// message filter, presents the event as an MSG to OfferMessage and so to the virtual handlers. A
// handler that returns true ends the walk. Handlers may unregister or delete their own spy, so the
// flags are copied before the first handler runs.
struct HookSpyRecords
{
    // The order matters: each hook procedure fetches its record by a fixed index, from 0 for the
    // mouse to 5 for WH_CALLWNDPROCRET. The masks do not overlap, so a flag bit belongs to one
    // record.
    CExtHookSpy::HookSpyRecord m_arr[CExtHookSpy::HookSpyRecordCount];
    HookSpyRecords()
        : m_arr{
              {0x1F, WH_MOUSE, &CExtHookSpy::SpyMouseHookProc},
              {0x20, WH_KEYBOARD, &CExtHookSpy::SpyKeyboardHookProc},
              {0x40, WH_GETMESSAGE, &CExtHookSpy::SpyGetMessageHookProc},
              {0x80, WH_SYSMSGFILTER, &CExtHookSpy::SpySysMsgFilterHookProc},
              {0x100, WH_CALLWNDPROC, &CExtHookSpy::SpyCallWndProcHookProc},
              {0x200, WH_CALLWNDPROCRET, &CExtHookSpy::SpyCallWndProcRetHookProc},
          }
    {
    }
};

HookSpyRecords g_HookSpyRecords FW_REGISTRATION_ATTR;

CExtHookSpy::HookSpyRecord& Record(int nIndex)
{
    return g_HookSpyRecords.m_arr[nIndex];
}

// Selects the messages whose point SpyMouseHookProc may convert to client coordinates.
// WM_MOUSEWHEEL and the non-client messages fall outside the range.
bool IsClientMouseMessage(UINT nMessage)
{
    return nMessage == WM_MOUSEMOVE || (nMessage >= 0x0201 && nMessage <= 0x0209);
}

// The common walk of a record's list: from the head, taking the next node before the
// spy is called, skipping spies without the record's bits, and starting again from the
// head when a spy call that did not handle the message changed the list. pfnOffer
// returns true when the spy handled the message (the walk ends).
template<class OFFER>
bool WalkRecord(CExtHookSpy::HookSpyRecord& rec, OFFER offer)
{
    // Drops a change noted between walks, or left behind by a walk that a throwing spy cut short;
    // this walk starts from the head anyway.
    rec.m_bListChanged = false;
    POSITION pos = rec.m_listSpies.GetHeadPosition();
    while (pos != nullptr) {
        CExtHookSpy* pSpy = rec.m_listSpies.GetNext(pos);
        if (pSpy == nullptr || (pSpy->GetSpyFlags() & rec.m_dwMask) == 0)
            continue;
        bool bCalled = false;
        if (offer(pSpy, bCalled)) {
            rec.m_bListChanged = false;
            return true;
        }
        // The saved position may belong to a node that was removed, so it is dropped, not
        // followed. After the restart, spies nearer the head can be offered the same message a
        // second time.
        if (bCalled && rec.m_bListChanged) {
            rec.m_bListChanged = false;
            pos = rec.m_listSpies.GetHeadPosition();
        }
    }
    rec.m_bListChanged = false;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// HookSpyRecord
// ---------------------------------------------------------------------------------------

CExtHookSpy::HookSpyRecord::HookSpyRecord(DWORD dwMask, int nHookKind, HOOKPROC pfnHookProc)
    : m_listSpies(10), m_mapSpies(10), m_hHook(nullptr), m_bListChanged(false),
      m_dwMask(dwMask), m_nHookKind(nHookKind), m_pfnHookProc(pfnHookProc)
{
}

// Being present in the map is what counts; the stored value is ignored. The map spares a search
// through the list.
bool CExtHookSpy::HookSpyRecord::IsMember(CExtHookSpy* pSpy) const
{
    bool bValue = false;
    return m_mapSpies.Lookup(pSpy, bValue) != FALSE;
}

void CExtHookSpy::HookSpyRecord::AddSpy(CExtHookSpy* pSpy, DWORD dwFlags, bool bAddToHead)
{
    // The bits are merged even when the spy is already listed, so a mouse spy can gain further
    // mouse bits later. With dwFlags 0x21 the mouse record adds 0x01 and the keyboard record adds
    // 0x20. A listed spy keeps its place whatever bAddToHead says.
    pSpy->m_dwSpyFlags |= (dwFlags & m_dwMask);
    if (IsMember(pSpy))
        return;
    const bool bWasEmpty = m_listSpies.IsEmpty() != FALSE;
    if (bAddToHead)
        m_listSpies.AddHead(pSpy);
    else
        m_listSpies.AddTail(pSpy);
    m_mapSpies.SetAt(pSpy, true);
    m_bListChanged = true;
    // The hook covers just the calling thread. Windows takes a null module handle here because the
    // procedure lies in the same process as that thread.
    if (bWasEmpty && m_hHook == nullptr)
        m_hHook = ::SetWindowsHookExA(m_nHookKind, m_pfnHookProc, nullptr,
                                      ::GetCurrentThreadId());
}

void CExtHookSpy::HookSpyRecord::RemoveSpy(CExtHookSpy* pSpy, DWORD dwFlags)
{
    // With the bits 0x03 set, removing 0x01 leaves 0x02, which is still inside the mouse mask
    // 0x1F, so the spy stays listed. Removing 0x02 as well takes it off the list.
    pSpy->m_dwSpyFlags &= ~(dwFlags & m_dwMask);
    if ((pSpy->m_dwSpyFlags & m_dwMask) != 0)
        return;  // the spy still needs this kind (the mouse record serves five bits)
    POSITION pos = m_listSpies.Find(pSpy);
    if (pos != nullptr)
        m_listSpies.RemoveAt(pos);
    m_mapSpies.RemoveKey(pSpy);
    m_bListChanged = true;
    if (m_listSpies.IsEmpty() && m_hHook != nullptr) {
        ::UnhookWindowsHookEx(m_hHook);
        m_hHook = nullptr;
    }
}

// ---------------------------------------------------------------------------------------
// CExtHookSpy: registration
// ---------------------------------------------------------------------------------------

CExtHookSpy::CExtHookSpy(DWORD dwFlags) : m_dwSpyFlags(0), m_nSpyOptions(0)
{
    // Zero leaves the new spy unregistered. Otherwise it goes to the head of its lists, so the
    // newest spy is asked first.
    if (dwFlags != 0)
        RegisterSpy(dwFlags, true);
}

CExtHookSpy::~CExtHookSpy()
{
    UnregisterSpy(HookSpyAll);
}

CExtHookSpy::HookSpyRecord* CExtHookSpy::GetHookSpyRecord(int nIndex)
{
    if (nIndex < 0 || nIndex >= HookSpyRecordCount)
        return nullptr;
    return &Record(nIndex);
}

void CExtHookSpy::RegisterSpy(DWORD dwFlags, bool bAddToHead)
{
    // Registering with no flags means leaving all the records.
    if (dwFlags == 0) {
        UnregisterSpy(HookSpyAll);
        return;
    }
    for (int i = 0; i < HookSpyRecordCount; ++i) {
        HookSpyRecord& rec = Record(i);
        if ((rec.m_dwMask & dwFlags) != 0)
            rec.AddSpy(this, dwFlags, bAddToHead);
    }
    // Handler bits are kept just for a spy that holds at least one hook kind; given alone to an
    // unregistered spy they have no effect. The records must therefore be updated first.
    if ((m_dwSpyFlags & HookSpyKindMask) != 0)
        m_dwSpyFlags |= (dwFlags & HookSpyHandlerMask);
}

void CExtHookSpy::UnregisterSpy(DWORD dwFlags)
{
    for (int i = 0; i < HookSpyRecordCount; ++i) {
        HookSpyRecord& rec = Record(i);
        // The spy's own bits are part of the test, so a record is left alone when the spy holds
        // none of the bits being removed.
        if ((rec.m_dwMask & dwFlags & m_dwSpyFlags) != 0)
            rec.RemoveSpy(this, dwFlags);
    }
    // While any hook kind remains the handler bits stay as they are, even if dwFlags names them.
    if ((m_dwSpyFlags & HookSpyKindMask) == 0)
        m_dwSpyFlags &= ~(dwFlags & HookSpyHandlerMask);
}

// Compares the pointer with the map keys and does not read through it, so it also works for a spy
// that has just been deleted. OfferMessage relies on this after each early handler.
bool CExtHookSpy::IsSpyRegistered(CExtHookSpy* pSpy, DWORD dwFlags)
{
    if (pSpy == nullptr || dwFlags == 0)
        return false;
    for (int i = 0; i < HookSpyRecordCount; ++i)
        if (Record(i).IsMember(pSpy))
            return true;
    return false;
}

// ---------------------------------------------------------------------------------------
// CExtHookSpy: translations
// ---------------------------------------------------------------------------------------

bool CExtHookSpy::OfferMessage(MSG* pMSG, DWORD dwFlagsAtStart,
                               bool (CExtHookSpy::*pfnOwn)(MSG*), bool bCheckBeforeLast)
{
    // The order is first, second, the kind's own handler, then last, and the first one to return
    // true ends it. The flags come in as a copy because a handler may delete this spy, after which
    // m_dwSpyFlags can no longer be read.
    if ((dwFlagsAtStart & HookSpyFirstHandler) != 0) {
        if (OnSpyMessageFirst(pMSG))
            return true;
        // A spy that is in no record any more may be gone, so no further virtual call is made on
        // it. The result is false, so the walk goes on with the other spies.
        if (!IsSpyRegistered(this, HookSpyAll))
            return false;
    }
    if ((dwFlagsAtStart & HookSpySecondHandler) != 0) {
        if (OnSpyMessageSecond(pMSG))
            return true;
        if (!IsSpyRegistered(this, HookSpyAll))
            return false;
    }
    if ((this->*pfnOwn)(pMSG))
        return true;
    if ((dwFlagsAtStart & HookSpyLastHandler) != 0) {
        if (bCheckBeforeLast && !IsSpyRegistered(this, HookSpyAll))
            return false;
        if (OnSpyMessageLast(pMSG))
            return true;
    }
    return false;
}

bool CExtHookSpy::TranslateMouseWheel(UINT nMessage, const MOUSEHOOKSTRUCTEX* pMHS)
{
    const DWORD dwFlags = m_dwSpyFlags;
    if (pMHS == nullptr || !g_PaintManagerHolder.IsWin2000OrLater())
        return false;
    const short nDelta = static_cast<short>(HIWORD(pMHS->mouseData));
    // A wheel event without movement counts as handled: the walk ends and SpyMouseHookProc returns
    // 1.
    if (nDelta == 0)
        return true;
    int nLines = static_cast<int>(g_PaintManagerHolder.GetWheelScrollLines());
    if (nLines > 2)
        --nLines;
    // The message carries a signed line count in the high word, not the usual wheel delta. With a
    // setting of 3 lines the count becomes 2, and a delta of 120 gives -2, a delta of -120 gives
    // 2. Just the sign of the delta matters, so 240 also gives -2.
    const short nValue = static_cast<short>(nDelta > 0 ? -nLines : nLines);
    MSG msg = {};
    msg.hwnd = pMHS->hwnd;
    msg.message = WM_MOUSEWHEEL;
    msg.wParam = MAKEWPARAM(0, static_cast<WORD>(nValue));
    msg.lParam = MAKELPARAM(static_cast<WORD>(pMHS->pt.x), static_cast<WORD>(pMHS->pt.y));
    (void)nMessage;
    return OfferMessage(&msg, dwFlags, &CExtHookSpy::OnSpyMouseWheel, false);
}

bool CExtHookSpy::TranslateMouseMove(HWND hWnd, UINT nFlags, POINT point)
{
    const DWORD dwFlags = m_dwSpyFlags;
    if (hWnd == nullptr || !::IsWindow(hWnd))
        return false;
    // The position is read afresh from the system and the point passed in is not used. lParam and
    // pt both hold client coordinates of the window.
    POINT ptCursor = {};
    if (!::GetCursorPos(&ptCursor))
        return false;
    ::ScreenToClient(hWnd, &ptCursor);
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.wParam = 0;
    msg.lParam = MAKELPARAM(static_cast<WORD>(ptCursor.x), static_cast<WORD>(ptCursor.y));
    msg.pt = ptCursor;
    (void)nFlags;
    (void)point;
    return OfferMessage(&msg, dwFlags, &CExtHookSpy::OnSpyMouseMove, true);
}

bool CExtHookSpy::TranslateMouseClick(HWND hWnd, UINT nMessage, UINT nFlags, POINT point)
{
    const DWORD dwFlags = m_dwSpyFlags;
    MSG msg = {};
    msg.hwnd = hWnd;
    msg.message = nMessage;
    msg.wParam = 0;
    // Holds the point as the hook procedure passed it: client coordinates for a client message
    // when the spy asks for them, otherwise screen coordinates.
    msg.lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    msg.pt = point;
    if (hWnd != nullptr)
        ::ScreenToClient(hWnd, &msg.pt);
    (void)nFlags;
    return OfferMessage(&msg, dwFlags, &CExtHookSpy::OnSpyMouseClick, true);
}

bool CExtHookSpy::TranslateKeyboard(UINT nVirtualKey, UINT nRepeatCount, UINT nFlags)
{
    const DWORD dwFlags = m_dwSpyFlags;
    MSG msg = {};
    msg.hwnd = ::GetFocus();
    // Bit 15 of the flags is bit 31 of the hook's lParam, which is set when the key is being
    // released.
    msg.message = (nFlags & 0x8000) != 0 ? WM_KEYUP : WM_KEYDOWN;
    msg.wParam = nVirtualKey;
    // Puts back together what SpyKeyboardHookProc split: flags 0xC01E and repeat count 1 give
    // 0xC01E0001, and since 0x8000 is set in the flags the message is WM_KEYUP.
    msg.lParam = static_cast<LPARAM>((static_cast<DWORD>(nFlags & 0xFFFF) << 16)
                                     | (nRepeatCount & 0xFFFF));
    return OfferMessage(&msg, dwFlags, &CExtHookSpy::OnSpyKey, true);
}

bool CExtHookSpy::TranslateGetMessage(bool& bCallNextHook, LRESULT& lResult, int nCode,
                                      WPARAM wParam, LPARAM lParam)
{
    const DWORD dwFlags = m_dwSpyFlags;
    // A message can be peeked at several times before it is taken from the queue; accepting just
    // PM_REMOVE offers it once, when it is really removed.
    if (nCode != HC_ACTION || wParam != PM_REMOVE || lParam == 0)
        return false;
    MSG* pMSG = reinterpret_cast<MSG*>(lParam);
    // The handlers get the application's own MSG, not a copy, so their changes reach the message
    // loop. Returning true does not withdraw the message; a handler that wants that must change
    // the MSG itself.
    if (!OfferMessage(pMSG, dwFlags, &CExtHookSpy::OnSpyGetMessage, true))
        return false;
    bCallNextHook = false;
    lResult = 0;
    return true;
}

// Declines by default and does not go through OfferMessage, so the first, second and last handlers
// do not see these messages unless an override passes them on.
bool CExtHookSpy::TranslateSysMsgFilter(bool&, LRESULT&, int, WPARAM, LPARAM)
{
    return false;
}

bool CExtHookSpy::TranslateCallWndProc(bool& bCallNextHook, LRESULT& lResult, int nCode,
                                       bool bSentByCurrentThread, LPARAM lParam)
{
    const DWORD dwFlags = m_dwSpyFlags;
    if (nCode != HC_ACTION || lParam == 0)
        return false;
    const CWPSTRUCT* pCWP = reinterpret_cast<const CWPSTRUCT*>(lParam);
    // The handlers get a copy, so changing it does not alter what the window receives.
    // bCallNextHook is left as it was, so a true result ends the walk over the spies but the next
    // hook still runs.
    MSG msg = {};
    msg.hwnd = pCWP->hwnd;
    msg.message = pCWP->message;
    msg.wParam = pCWP->wParam;
    msg.lParam = pCWP->lParam;
    (void)bCallNextHook;
    (void)lResult;
    (void)bSentByCurrentThread;
    return OfferMessage(&msg, dwFlags, &CExtHookSpy::OnSpyCallWndProc, true);
}

bool CExtHookSpy::TranslateCallWndProcRet(bool& bCallNextHook, LRESULT& lResult, int nCode,
                                          bool bSentByCurrentThread, LPARAM lParam)
{
    const DWORD dwFlags = m_dwSpyFlags;
    if (nCode != HC_ACTION || lParam == 0)
        return false;
    // This hook runs after the window procedure has returned. The procedure's result in the
    // structure is not passed on to the handlers.
    const CWPRETSTRUCT* pCWP = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    MSG msg = {};
    msg.hwnd = pCWP->hwnd;
    msg.message = pCWP->message;
    msg.wParam = pCWP->wParam;
    msg.lParam = pCWP->lParam;
    (void)bCallNextHook;
    (void)lResult;
    (void)bSentByCurrentThread;
    return OfferMessage(&msg, dwFlags, &CExtHookSpy::OnSpyCallWndProcRet, true);
}

// The default handlers decline, so a spy overrides just those it needs and the message moves on to
// the next handler or spy.
bool CExtHookSpy::OnSpyMessageFirst(MSG*) { return false; }
bool CExtHookSpy::OnSpyMessageSecond(MSG*) { return false; }
bool CExtHookSpy::OnSpyMessageLast(MSG*) { return false; }
bool CExtHookSpy::OnSpyMouseWheel(MSG*) { return false; }
bool CExtHookSpy::OnSpyMouseMove(MSG*) { return false; }
bool CExtHookSpy::OnSpyMouseClick(MSG*) { return false; }
bool CExtHookSpy::OnSpyKey(MSG*) { return false; }
bool CExtHookSpy::OnSpyGetMessage(MSG*) { return false; }
bool CExtHookSpy::OnSpyCallWndProc(MSG*) { return false; }
bool CExtHookSpy::OnSpyCallWndProcRet(MSG*) { return false; }

// ---------------------------------------------------------------------------------------
// Hook procedures. No exception leaves them: a throwing spy ends the walk and the next
// hook is called.
// ---------------------------------------------------------------------------------------

LRESULT CALLBACK CExtHookSpy::SpyMouseHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookSpyRecord& rec = Record(0);
    if (nCode != HC_ACTION || lParam == 0)
        return ::CallNextHookEx(rec.m_hHook, nCode, wParam, lParam);
    const UINT nMessage = static_cast<UINT>(wParam);
    const MOUSEHOOKSTRUCTEX* pMHS = reinterpret_cast<const MOUSEHOOKSTRUCTEX*>(lParam);
    bool bHandled = false;
    try {
        bHandled = WalkRecord(rec, [&](CExtHookSpy* pSpy, bool& bCalled) {
            const DWORD dwFlags = pSpy->GetSpyFlags();
            // Each spy gets its own copy of the point, since one may want client coordinates and
            // the next screen coordinates.
            POINT pt = pMHS->pt;
            if (IsClientMouseMessage(nMessage) && pSpy->IsClientCoordinates()
                && pMHS->hwnd != nullptr)
                ::ScreenToClient(pMHS->hwnd, &pt);
            if (nMessage == WM_MOUSEMOVE || nMessage == WM_NCMOUSEMOVE) {
                const DWORD dwNeed =
                    nMessage == WM_MOUSEMOVE ? HookSpyMouseMove : HookSpyNcMouseMove;
                // One record serves five kinds of mouse event, so the walk's mask test is not
                // enough and the exact bit is checked here. bCalled stays false for a spy that is
                // passed over, so it cannot cause a restart.
                if ((dwFlags & dwNeed) == 0)
                    return false;
                bCalled = true;
                return pSpy->TranslateMouseMove(pMHS->hwnd, 0, pt);
            }
            if (nMessage >= 0x0201 && nMessage <= 0x0209) {
                if ((dwFlags & HookSpyMouseClick) == 0)
                    return false;
                bCalled = true;
                return pSpy->TranslateMouseClick(pMHS->hwnd, nMessage, 0, pt);
            }
            if (nMessage >= 0x00A1 && nMessage <= 0x00A9) {
                if ((dwFlags & HookSpyNcMouseClick) == 0)
                    return false;
                bCalled = true;
                return pSpy->TranslateMouseClick(pMHS->hwnd, nMessage, 0, pt);
            }
            if (nMessage == WM_MOUSEWHEEL) {
                if ((dwFlags & HookSpyMouseWheel) == 0)
                    return false;
                bCalled = true;
                return pSpy->TranslateMouseWheel(nMessage, pMHS);
            }
            return false;
        });
    } catch (CException* e) {
        e->Delete();
        bHandled = false;
    } catch (...) {
        bHandled = false;
    }
    // A nonzero result makes Windows discard the mouse message, so the target window does not get
    // it.
    if (bHandled)
        return 1;
    return ::CallNextHookEx(rec.m_hHook, nCode, wParam, lParam);
}

LRESULT CALLBACK CExtHookSpy::SpyKeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    HookSpyRecord& rec = Record(1);
    // Keystrokes that were just peeked at come with HC_NOREMOVE and go straight to the next hook,
    // so a key press is not offered before it is really taken.
    if (nCode == HC_ACTION) {
        bool bHandled = false;
        try {
            bHandled = WalkRecord(rec, [&](CExtHookSpy* pSpy, bool& bCalled) {
                if ((pSpy->GetSpyFlags() & HookSpyKeyboard) == 0)
                    return false;
                bCalled = true;
                const DWORD dwKeyFlags = static_cast<DWORD>(lParam);
                // The low word of lParam is the repeat count, the high word holds the scan code
                // and the state bits.
                return pSpy->TranslateKeyboard(static_cast<UINT>(wParam), LOWORD(dwKeyFlags),
                                               HIWORD(dwKeyFlags));
            });
        } catch (CException* e) {
            e->Delete();
            bHandled = false;
        } catch (...) {
            bHandled = false;
        }
        // As with the mouse, a nonzero result makes Windows drop the keystroke.
        if (bHandled)
            return 1;
    }
    return ::CallNextHookEx(rec.m_hHook, nCode, wParam, lParam);
}

namespace {

// The walk of the four hooks whose spy operations decide whether the next hook runs.
template<class CALL>
LRESULT WalkGenericHook(CExtHookSpy::HookSpyRecord& rec, int nCode, WPARAM wParam,
                        LPARAM lParam, CALL call)
{
    bool bCallNext = true;
    LRESULT lResult = 0;
    bool bHandled = false;
    try {
        bHandled = WalkRecord(rec, [&](CExtHookSpy* pSpy, bool& bCalled) {
            // Reset for each spy, so values set by one that then declined do not carry over to the
            // next.
            bCallNext = true;
            lResult = 0;
            bCalled = true;
            return call(pSpy, bCallNext, lResult);
        });
    } catch (CException* e) {
        e->Delete();
        bHandled = false;
    } catch (...) {
        bHandled = false;
    }
    // The next hook is left out just when a spy both handled the message and cleared bCallNext.
    // Among the Translate methods here TranslateGetMessage does that; a handled WH_CALLWNDPROC
    // message still goes on.
    if (bHandled && !bCallNext)
        return lResult;
    return ::CallNextHookEx(rec.m_hHook, nCode, wParam, lParam);
}

} // namespace

LRESULT CALLBACK CExtHookSpy::SpyGetMessageHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    // The hook code is not tested here or in WalkGenericHook. The Translate methods do it, so an
    // override must check nCode itself.
    return WalkGenericHook(Record(2), nCode, wParam, lParam,
                           [&](CExtHookSpy* pSpy, bool& bCallNext, LRESULT& lResult) {
                               return pSpy->TranslateGetMessage(bCallNext, lResult, nCode,
                                                                wParam, lParam);
                           });
}

LRESULT CALLBACK CExtHookSpy::SpySysMsgFilterHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    return WalkGenericHook(Record(3), nCode, wParam, lParam,
                           [&](CExtHookSpy* pSpy, bool& bCallNext, LRESULT& lResult) {
                               return pSpy->TranslateSysMsgFilter(bCallNext, lResult, nCode,
                                                                  wParam, lParam);
                           });
}

LRESULT CALLBACK CExtHookSpy::SpyCallWndProcHookProc(int nCode, WPARAM wParam, LPARAM lParam)
{
    return WalkGenericHook(Record(4), nCode, wParam, lParam,
                           [&](CExtHookSpy* pSpy, bool& bCallNext, LRESULT& lResult) {
                               // For this hook a nonzero wParam says that the message was sent by
                               // the current thread.
                               return pSpy->TranslateCallWndProc(bCallNext, lResult, nCode,
                                                                 wParam != 0, lParam);
                           });
}

LRESULT CALLBACK CExtHookSpy::SpyCallWndProcRetHookProc(int nCode, WPARAM wParam,
                                                        LPARAM lParam)
{
    return WalkGenericHook(Record(5), nCode, wParam, lParam,
                           [&](CExtHookSpy* pSpy, bool& bCallNext, LRESULT& lResult) {
                               return pSpy->TranslateCallWndProcRet(bCallNext, lResult, nCode,
                                                                    wParam != 0, lParam);
                           });
}
