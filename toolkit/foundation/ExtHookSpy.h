// Thread hook spies: observers of the GUI thread's mouse, wheel, keyboard, queued and
// sent messages. One Windows thread hook is installed per hook kind, and only while at
// least one spy needs that kind; each spy sees the input as an MSG before the target
// window does and may swallow it.
#pragma once

#include <framework/framework.h>
#include <framework/collections.h>

class CExtHookSpy
{
public:
    enum e_hook_spy_flags_t : DWORD
    {
        HookSpyMouseMove       = 0x00000001,
        HookSpyNcMouseMove     = 0x00000002,
        HookSpyMouseClick      = 0x00000004,
        HookSpyNcMouseClick    = 0x00000008,
        HookSpyMouseWheel      = 0x00000010,
        HookSpyKeyboard        = 0x00000020,
        HookSpyGetMessage      = 0x00000040,
        HookSpySysMsgFilter    = 0x00000080,
        HookSpyCallWndProc     = 0x00000100,
        HookSpyCallWndProcRet  = 0x00000200,
        HookSpyKindMask        = 0x000003FF,
        HookSpyFirstHandler    = 0x20000000,
        HookSpySecondHandler   = 0x40000000,
        HookSpyLastHandler     = 0x80000000,
        HookSpyHandlerMask     = 0xE0000000,
        HookSpyAll             = 0xFFFFFFFF,
    };

    // One hook kind: its spies in call order, their membership, the installed Windows
    // hook (null when none) and the list-changed flag a walk watches.
    struct HookSpyRecord
    {
        CTypedPtrList<CPtrList, CExtHookSpy*> m_listSpies;
        CMap<CExtHookSpy*, CExtHookSpy*, bool, bool> m_mapSpies;
        HHOOK    m_hHook;
        bool     m_bListChanged;
        DWORD    m_dwMask;
        int      m_nHookKind;
        HOOKPROC m_pfnHookProc;

        HookSpyRecord(DWORD dwMask, int nHookKind, HOOKPROC pfnHookProc);
        HookSpyRecord(const HookSpyRecord&) = delete;
        HookSpyRecord& operator=(const HookSpyRecord&) = delete;

        bool IsMember(CExtHookSpy* pSpy) const;
        void AddSpy(CExtHookSpy* pSpy, DWORD dwFlags, bool bAddToHead);
        void RemoveSpy(CExtHookSpy* pSpy, DWORD dwFlags);
    };
    enum { HookSpyRecordCount = 6 };

    explicit CExtHookSpy(DWORD dwFlags = 0);
    virtual ~CExtHookSpy();
    CExtHookSpy(const CExtHookSpy&) = delete;
    CExtHookSpy& operator=(const CExtHookSpy&) = delete;

    // ---- virtual operations, in their fixed order ------------------------------------
    virtual bool TranslateMouseWheel(UINT nMessage, const MOUSEHOOKSTRUCTEX* pMHS);
    virtual bool TranslateMouseMove(HWND hWnd, UINT nFlags, POINT point);
    virtual bool TranslateMouseClick(HWND hWnd, UINT nMessage, UINT nFlags, POINT point);
    virtual bool TranslateKeyboard(UINT nVirtualKey, UINT nRepeatCount, UINT nFlags);
    virtual bool TranslateGetMessage(bool& bCallNextHook, LRESULT& lResult, int nCode,
                                     WPARAM wParam, LPARAM lParam);
    virtual bool TranslateSysMsgFilter(bool& bCallNextHook, LRESULT& lResult, int nCode,
                                       WPARAM wParam, LPARAM lParam);
    virtual bool TranslateCallWndProc(bool& bCallNextHook, LRESULT& lResult, int nCode,
                                      bool bSentByCurrentThread, LPARAM lParam);
    virtual bool TranslateCallWndProcRet(bool& bCallNextHook, LRESULT& lResult, int nCode,
                                         bool bSentByCurrentThread, LPARAM lParam);
    virtual bool OnSpyMessageFirst(MSG* pMSG);
    virtual bool OnSpyMessageSecond(MSG* pMSG);
    virtual bool OnSpyMessageLast(MSG* pMSG);
    virtual bool OnSpyMouseWheel(MSG* pMSG);
    virtual bool OnSpyMouseMove(MSG* pMSG);
    virtual bool OnSpyMouseClick(MSG* pMSG);
    virtual bool OnSpyKey(MSG* pMSG);
    virtual bool OnSpyGetMessage(MSG* pMSG);
    virtual bool OnSpyCallWndProc(MSG* pMSG);
    virtual bool OnSpyCallWndProcRet(MSG* pMSG);

    // ---- registration ------------------------------------------------------------------
    // Flags 0 unregister everything.
    void RegisterSpy(DWORD dwFlags, bool bAddToHead = true);
    void UnregisterSpy(DWORD dwFlags = HookSpyAll);
    static bool IsSpyRegistered(CExtHookSpy* pSpy, DWORD dwFlags = HookSpyAll);

    DWORD GetSpyFlags() const { return m_dwSpyFlags; }
    bool IsClientCoordinates() const { return (m_nSpyOptions & 0x01) != 0; }
    void SetClientCoordinates(bool bClient)
    {
        m_nSpyOptions = static_cast<BYTE>(bClient ? (m_nSpyOptions | 0x01) : (m_nSpyOptions & ~0x01));
    }

    // The record of a kind, in table order (0 mouse, 1 keyboard, 2 get-message,
    // 3 system message filter, 4 call-window-procedure, 5 its return); null outside.
    static HookSpyRecord* GetHookSpyRecord(int nIndex);

    static LRESULT CALLBACK SpyMouseHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SpyKeyboardHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SpyGetMessageHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SpySysMsgFilterHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SpyCallWndProcHookProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SpyCallWndProcRetHookProc(int nCode, WPARAM wParam, LPARAM lParam);

protected:
    DWORD m_dwSpyFlags;
    BYTE  m_nSpyOptions;   // bit 0: client-area mouse points in client coordinates

private:
    // The offer order shared by the translations: first, second, own, last handler.
    bool OfferMessage(MSG* pMSG, DWORD dwFlagsAtStart, bool (CExtHookSpy::*pfnOwn)(MSG*),
                      bool bCheckBeforeLast);
    friend struct HookSpyRecord;
};
