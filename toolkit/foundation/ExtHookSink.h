// Window hook sinks: any number of toolkit objects observe and intercept the messages
// of a window they do not own. The first sink that hooks a window subclasses it once
// (ANSI entry points); every further sink joins that window's chain. All chains live in
// one process-wide map and are used on the thread that owns the hooked windows.
#pragma once

#include <framework/framework.h>
#include <framework/collections.h>

class CExtHookSink
{
public:
    // Bits of the flag word.
    enum e_hook_sink_flags_t
    {
        HookSinkEnabled      = 0x00000001, // DispatchHookedMessage routes messages
        HookSinkNcDestroyStop = 0x00000002, // keeps WM_NCDESTROY from later sinks and
                                           // from the window's previous procedure
    };

    typedef CArray<CExtHookSink*, CExtHookSink*> HookSinkArray_t;

    // One record per hooked window: its sinks in call order, the window and the
    // procedure the window had before the chain subclassed it.
    struct HookChains_t
    {
        HookSinkArray_t m_arrHookSinks;
        HWND            m_hWndHooked;
        WNDPROC         m_pWNDPROC;
        // Nesting of DispatchChain on this record; a chain destroyed while a dispatch
        // of it is still on the stack is freed when the outermost one returns.
        int             m_nDispatchDepth;
        bool            m_bDestroyPending;

        explicit HookChains_t(HWND hWnd);
        ~HookChains_t();
        HookChains_t(const HookChains_t&) = delete;
        HookChains_t& operator=(const HookChains_t&) = delete;

        INT_PTR FindSink(const CExtHookSink* pSink) const;
        // Deletes the sinks that ask for it, restores the previous procedure, removes
        // the map entry and frees the record (or marks it for freeing, see above).
        void DestroyChains();
        LRESULT DispatchChain(UINT nMessage, WPARAM& wParam, LPARAM& lParam);
    };

    explicit CExtHookSink(bool bEnableHookedMessages = true);
    virtual ~CExtHookSink();
    CExtHookSink(const CExtHookSink&) = delete;
    CExtHookSink& operator=(const CExtHookSink&) = delete;

    // ---- virtual operations, in their fixed order ------------------------------------
    virtual bool DeleteWhenDetached();
    // The previous procedure of the window of the current message (valid only while a
    // message of a hooked window is being dispatched on this thread).
    virtual LRESULT CallPreviousWindowProc(WPARAM wParam, LPARAM lParam);
    virtual LRESULT CallPreviousWindowProc(UINT nMessage, WPARAM wParam, LPARAM lParam);
    virtual LRESULT CallPreviousWindowProc();
    virtual bool DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage,
                                       WPARAM& wParam, LPARAM& lParam);
    virtual void OnHookedMessageProcessed(LRESULT lResult, HWND hWndHooked, UINT nMessage,
                                          WPARAM wParam, LPARAM lParam);
    virtual bool OnHookedCommand(LRESULT& lResult, HWND hWndHooked, WORD wNotifyCode,
                                 WORD wID, LPARAM lParamControl);
    virtual bool OnHookedNotify(LRESULT& lResult, HWND hWndHooked, WPARAM wIdCtrl,
                                LPARAM lParamNMHDR);
    virtual bool OnHookedPaint(LRESULT& lResult, HWND hWndHooked, HDC hDC);
    virtual bool OnHookedEraseBackground(LRESULT& lResult, HWND hWndHooked, HDC hDC);
    virtual bool OnHookedPrint(LRESULT& lResult, HWND hWndHooked, HDC hDC);
    virtual bool OnHookedNcPaint(LRESULT& lResult, HWND hWndHooked, HRGN hRgnUpdate);
    virtual void OnHookedNcDestroy();
    virtual void OnHookAttached(HWND hWndHooked);
    virtual void OnHookDetached(HWND hWndHooked);
    virtual bool SetupWindowHook(HWND hWnd, bool bRemove = false, bool bAddToHead = false);
    virtual void RemoveAllWindowHooks();

    // ---- queries -----------------------------------------------------------------------
    bool IsHookedWindow(HWND hWnd) const;
    void CollectHookedWindows(CList<HWND, HWND>& listHooked) const;

    bool IsHookSinkEnabled() const { return (m_dwHookSinkFlags & HookSinkEnabled) != 0; }
    bool IsNcDestroyStop() const { return (m_dwHookSinkFlags & HookSinkNcDestroyStop) != 0; }
    DWORD GetHookSinkFlags() const { return m_dwHookSinkFlags; }

    // The procedure installed into every hooked window.
    static LRESULT CALLBACK HookChainsWndProc(HWND hWnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam);

protected:
    DWORD m_dwHookSinkFlags;
};

typedef CMap<HWND, HWND, CExtHookSink::HookChains_t*, CExtHookSink::HookChains_t*>
    CExtHookChainsMap;

// Every hooked window and its chain.
extern CExtHookChainsMap g_HookChainsMap;
