// Skinned non-client frames.
//
// CExtNcFrameImpl draws a top-level window's border, caption, icon, title and caption
// buttons with the current paint manager instead of the system, and makes that frame
// behave like a system frame: hit testing, tips on the caption buttons, the window
// region, the maximised size, moving and sizing in its own loops, and re-skinning when
// the theme changes. CExtNCW<T> makes any framework window class T such a window.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

#include "ExtCmdIcon.h"
#include "ExtPaintManagerHolder.h"

#include <map>
#include <type_traits>
#include <utility>

class CExtPaintManager;

class IExtTipWindow;

// The tip of the caption buttons: the popup menus' tip window (shape 6, a rectangle under the
// cursor, without shadow) when the popup-menu library is in the program, else a plain
// borderless popup with one line of text below the button.
class CExtNcFrameTipWnd
{
public:
    CExtNcFrameTipWnd();
    ~CExtNcFrameTipWnd();
    // Shows the text below the rectangle (screen coordinates) for the owner window.
    bool ShowAt(HWND hWndOwner, const RECT& rcButtonScreen, LPCTSTR strText);
    void Hide();
    void Destroy();
    HWND GetSafeHwnd() const;
    bool IsVisible() const;
    const CString& GetText() const { return m_strText; }

    int m_nShape;       // 6 for the caption buttons
    int m_nShadow;      // 0 for the caption buttons

private:
    static LRESULT CALLBACK TipWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool ShowPlainAt(HWND hWndOwner, const RECT& rcButtonScreen, LPCTSTR strText);
    HWND m_hWnd;
    IExtTipWindow* m_pMenuTip;
    CString m_strText;
};

class CExtNcFrameImpl
{
public:
    // A bar that draws into the caption joins the frame through this interface.
    class IExtNcFrameImplBridge
    {
    public:
        virtual ~IExtNcFrameImplBridge() = default;
        virtual HWND NcFrameImplBridge_GetSafeHwnd() const = 0;
        virtual bool NcFrameImplBridge_IsExtendedToCaption() const = 0;
        virtual void NcFrameImplBridge_OnOverPaint(CDC& dc, const RECT& rcWnd,
                                                   const RECT& rcClient) const = 0;
        virtual bool NcFrameImplBridge_IsDwmBridgeCaption() const = 0;
        virtual bool NcFrameImplBridge_OnDrawCaptionText(CDC& dc, LPCTSTR strText,
                                                         const RECT& rc) const = 0;
        virtual HRGN NcFrameImplBridge_GetNcExcludeHRGN() const = 0;
        virtual HRGN NcFrameImplBridge_GetNcResizingHRGN() const = 0;
        virtual bool NcFrameImplBridge_GetNcScRect(UINT nSC, RECT& rc) const = 0;
        virtual bool NcFrameImplBridge_GetNcHtRect(RECT& rc, UINT nHT, bool bScreen,
                                                   bool bResizableH, bool bResizableV,
                                                   const MINMAXINFO* pMinMax,
                                                   const RECT* pRcWnd) const = 0;
        virtual bool NcFrameImplBridge_OnQueryDrawIcon(RECT& rcIcon) const = 0;
        virtual bool NcFrameImplBridge_OnQueryDrawCaptionText(RECT& rcText,
                                                              UINT& nDrawTextFlags) const = 0;
        virtual void NcFrameImplBridge_OnNcCalcSizePre(NCCALCSIZE_PARAMS* p) const = 0;
        virtual void NcFrameImplBridge_OnNcCalcSizePost(NCCALCSIZE_PARAMS* p) const = 0;
        virtual bool NcFrameImplBridge_GetDwmMargins(MARGINS& m) const = 0;
    };

    // The frame's bridge to the paint-manager holder.
    class CExtPmBridgeNC : public CExtPmBridgeImpl
    {
    public:
        explicit CExtPmBridgeNC(CExtNcFrameImpl* pFrame = nullptr) : m_pFrame(pFrame) {}
        HWND GetBridgeHwnd() override;
        void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
        void OnSysColorChange(CExtPaintManager* pPM, CWnd* pWndSource) override;
        void OnSettingChange(CExtPaintManager* pPM, CWnd* pWndSource, UINT nFlags,
                             LPCTSTR strSection) override;
        void OnDisplayChange(CExtPaintManager* pPM, CWnd* pWndSource, INT nBitsPerPixel,
                             CPoint ptSizeScreen) override;
        void OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndSource, WPARAM wParam,
                            LPARAM lParam) override;
        virtual void ReapplyNcSkin();
        CExtNcFrameImpl* m_pFrame;
    };

    // Holds the frame's update lock for a scope.
    class NcFrameUpdateLock
    {
    public:
        explicit NcFrameUpdateLock(CExtNcFrameImpl* pFrame);
        ~NcFrameUpdateLock();
        void Release();
    private:
        CExtNcFrameImpl* m_pFrame;
        bool m_bHeld;
    };

    // State byte A.
    enum
    {
        NCSA_IGNORE_PM_CHANGES = 0x01, NCSA_SKIN_WAS_ACTIVE = 0x02, NCSA_SYSTEM_SIZEMOVE = 0x04,
        NCSA_DRAWN_ACTIVE = 0x08, NCSA_REGION_SET = 0x10, NCSA_MESSAGE_MARK = 0x20,
        NCSA_NO_FRAMECHANGED = 0x40, NCSA_CUSTOM_MAXIMIZE = 0x80,
    };
    // State byte B.
    enum { NCSB_SETTING_REGION = 0x01, NCSB_RESKINNING = 0x02, NCSB_REGION_SUSPENDED = 0x04 };
    // State byte C.
    enum
    {
        NCSC_FIRST_NCACTIVATE = 0x01, NCSC_CREATED = 0x02, NCSC_DESTROYING = 0x04,
        NCSC_MDI_RESTORED = 0x08, NCSC_NCCALCSIZE_DONE = 0x10,
    };
    // Option byte D.
    enum
    {
        NCOPT_SKIN = 0x01, NCOPT_DWM_CAPTION = 0x02, NCOPT_OWN_SIZING = 0x04,
        NCOPT_OWN_MOVING = 0x08, NCOPT_SIZING_LOOP = 0x10, NCOPT_MOVING_LOOP = 0x20,
    };

    static UINT g_nMsgFindExtNcFrameImpl;

    CExtNcFrameImpl();
    virtual ~CExtNcFrameImpl();

    virtual bool IsNcUpdateLocked() const;
    virtual void LockNcUpdate(bool bLock = true);
    virtual DWORD GetSavedNcStyle() const;
    virtual DWORD GetSavedNcExStyle() const;
    virtual HWND GetNcFrameHwnd() const = 0;
    virtual CWnd* GetNcFrameWnd() const;
    virtual RECT* GetNcHitTestRect(RECT* pRect, UINT nHitTest, bool bScreen, bool bResizableH,
                                   bool bResizableV, const MINMAXINFO* pMinMax = nullptr,
                                   const RECT* pRcWnd = nullptr);
    virtual RECT* GetCaptionButtonRect(RECT* pRect, UINT nSC);
    virtual void GetNcFrameIcon(CExtCmdIcon& icon);
    virtual void RecalcNcFrameLayout();
    virtual void InvalidateNcRegion();
    virtual void SetupNcRegion(const WINDOWPOS* pWndPos = nullptr);
    virtual bool AdjustMinMaxInfo(MINMAXINFO& mmi);
    virtual const char* GetCaptionButtonTip(UINT nSC);
    virtual bool IsNcSkinActive() const;
    virtual bool IsDwmCaptionMode() const;
    virtual bool IsDwmBridgeCaption() const;
    virtual bool IsDwmFrameActive() const;
    virtual void GetDwmFrameMargins(MARGINS& m) const;
    virtual bool IsNcFrameActive() const;
    virtual bool NcFramePreWindowProc(LRESULT& lResult, UINT message, WPARAM wParam,
                                      LPARAM lParam);
    virtual bool NcFrameWindowProc(LRESULT& lResult, UINT message, WPARAM wParam,
                                   LPARAM lParam);
    virtual void NcFramePostWindowProc(LRESULT& lResult, UINT message, WPARAM wParam,
                                       LPARAM lParam);
    virtual bool UsesCustomMaximize() const;
    virtual bool RefreshNcFrame();
    virtual void NcFramePreSubclass();
    virtual void NcFramePostNcDestroy();
    virtual bool IsCaptionCommandEnabled(UINT nSC);
    virtual void TrackNcCursor(POINT point, LPARAM lHitValue, bool bCheckWindowFromPoint);
    virtual CExtPaintManager* GetNcFramePaintManager() const;
    virtual void PaintSkinnedFrame(CDC& dc, bool bClipDone);
    virtual void SetupDwmAttributes();
    virtual bool GetNcFramePlacement(WINDOWPLACEMENT& wp) const;
    virtual bool SetNcFramePlacement(const WINDOWPLACEMENT& wp);
    virtual void CalcNcWindowRect(RECT& rc, UINT nAdjustType);
    virtual void OnNcPaintManagerChanged(CExtPaintManager* pPM, bool bAfter);

    // Finds the skinned frame of a window or of its nearest non-child ancestor.
    static CExtNcFrameImpl* FindNcFrameImplForWindow(HWND hWnd,
                                                     IExtNcFrameImplBridge* pBridge = nullptr);

    // Caption-button state for painting: 0 hidden or disabled, 1 normal, 2 hot, 3 pressed.
    int GetCaptionButtonState(UINT nSC);
    // The button under the cursor (SC_ command, 0 when none).
    UINT HitTestCaptionButtons();

    // Read access to the state for the host classes and diagnostics.
    BYTE GetNcStateA() const { return m_nStateA; }
    BYTE GetNcStateB() const { return m_nStateB; }
    BYTE GetNcStateC() const { return m_nStateC; }
    BYTE GetNcOptions() const { return m_nOptions; }
    void ModifyNcOptions(BYTE nRemove, BYTE nAdd) { m_nOptions = BYTE((m_nOptions & ~nRemove) | nAdd); }
    void ModifyNcStateA(BYTE nRemove, BYTE nAdd) { m_nStateA = BYTE((m_nStateA & ~nRemove) | nAdd); }
    UINT GetHoverCommand() const { return m_nHoverSC; }
    UINT GetPressedCommand() const { return m_nPressedSC; }
    int GetHotHitTest() const { return m_nHotHT; }
    const MINMAXINFO& GetSizeLimitCache() const { return m_mmiCache; }
    CExtNcFrameTipWnd& GetNcTipWnd() { return m_wndTip; }
    int GetHitCacheCount() const { return static_cast<int>(m_mapHitRects.size()); }
    void GetCaptionLayout(RECT& rcIcon, RECT& rcText, RECT& rcHelp, RECT& rcMinimize,
                          RECT& rcMaximize, RECT& rcClose) const;
    CExtPmBridgeNC& GetNcPmBridge() { return m_bridge; }

    // The frame's own loops (run from WM_NCLBUTTONDOWN).
    virtual void NcFrameMovingLoop(POINT ptStart);
    virtual void NcFrameSizingLoop(UINT nHitTest, POINT ptStart);

protected:
    // Host hooks the skinned-window template fills in.
    virtual LRESULT NcFrameDefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void NcFrameRecalcLayout();
    virtual bool IsNcFramePrintPreviewMode() const { return false; }

    void ClearHitCache();
    // The caption icon for layout and painting (null when the window shows none).
    CExtCmdIcon* NcFrameCaptionIcon();
    // A 16 x 16 copy of a window icon (the window keeps its own handle).
    static void AssignNcFrameIcon16(CExtCmdIcon& icon, HICON hIcon);
    void ResetCursorTracking();
    void ShowCaptionButtonTip(UINT nSC);
    void HideCaptionButtonTip();
    void InvalidateBridgeWindow(bool bUpdate);
    void InvalidateBridgeHotRect();
    bool IsMdiChild() const;
    bool IsMdiFrame(HWND* phWndClient = nullptr) const;
    void SendNcPaint();
    void OnNcCalcSize(LRESULT& lResult, WPARAM wParam, LPARAM lParam);
    void OnNcHitTest(LRESULT& lResult);
    bool OnNcLButtonDown(LRESULT& lResult, WPARAM wParam, LPARAM lParam);
    bool OnLButtonUp(LRESULT& lResult);
    bool OnSysCommand(LRESULT& lResult, WPARAM wParam, LPARAM lParam);
    void RemaximizeOnMonitor(const WINDOWPLACEMENT& wp);
    void PumpOneMessage(bool& bQuit);
    void RunIdle();
    // The edge (ABE_*) of an auto-hide, always-on-top task bar whose position the shell
    // gives, -1 for none. Asking is a round trip to the shell's process: the answer is kept
    // for every frame of the process until one of them is created or hears of a change
    // (ForgetTaskBarState).
    static int TaskBarFreeEdge();
    static void ForgetTaskBarState();

    // Data, in the order the frame keeps it.
    std::map<UINT, RECT*> m_mapHitRects;
    bool m_bHitTestBusy;
    MINMAXINFO m_mmiCache;
    CExtPmBridgeNC m_bridge;
    BYTE m_nStateA;
    BYTE m_nStateB;
    DWORD m_dwSavedStyle;
    DWORD m_dwSavedExStyle;
    LONG m_nLockCounter;
    UINT m_nSavedShowCmd;
    LPARAM m_lLastHitValue;
    POINT m_ptLastCursor;
    CExtCmdIcon m_icon;               // 16 x 16
    BYTE m_nStateC;
    int m_nHotHT;
    RECT m_rcHotInBridge;
    IExtNcFrameImplBridge* m_pBridge;
    BYTE m_nOptions;
    RECT m_rcIcon, m_rcText, m_rcHelp, m_rcClose, m_rcMaximize, m_rcMinimize;
    UINT m_nHoverSC;
    UINT m_nPressedSC;
    CExtNcFrameTipWnd m_wndTip;
    CString m_strTipMinimize, m_strTipMaximize, m_strTipRestore, m_strTipClose, m_strTipHelp;

    friend class CExtPmBridgeNC;
};

namespace ext_ncw_detail {
template <class T, class = void> struct has_recalc_layout : std::false_type {};
template <class T>
struct has_recalc_layout<T, std::void_t<decltype(std::declval<T&>().RecalcLayout())>>
    : std::true_type {};
template <class T, class = void> struct has_apply_track_sizes : std::false_type {};
template <class T>
struct has_apply_track_sizes<
    T, std::void_t<decltype(std::declval<T&>().ApplyTrackSizes(std::declval<MINMAXINFO*>()))>>
    : std::true_type {};
} // namespace ext_ncw_detail

// A framework window class T with a skinned non-client area.
template <class T>
class CExtNCW : public T, public CExtNcFrameImpl
{
public:
    template <class... Args>
    explicit CExtNCW(Args&&... args) : T(std::forward<Args>(args)...) {}
    ~CExtNCW() override {}

    HWND GetNcFrameHwnd() const override { return FwNonNullThis(this) ? this->m_hWnd : nullptr; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        LRESULT lResult = 0;
        HWND hWndOwn = this->m_hWnd;
        if (NcFramePreWindowProc(lResult, message, wParam, lParam) || !::IsWindow(hWndOwn))
            return lResult;
        if (!IsNcSkinActive())
            return T::WindowProc(message, wParam, lParam);
        if (NcFrameWindowProc(lResult, message, wParam, lParam))
            return lResult;
        lResult = T::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWndOwn) && CWnd::FromHandlePermanent(hWndOwn) == this)
            NcFramePostWindowProc(lResult, message, wParam, lParam);
        return lResult;
    }
    void PreSubclassWindow() override
    {
        T::PreSubclassWindow();
        CExtNcFrameImpl::NcFramePreSubclass();
    }
    void PostNcDestroy() override
    {
        CExtNcFrameImpl::NcFramePostNcDestroy();
        T::PostNcDestroy();
    }
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = 0) override
    {
        if (lpClientRect != nullptr)
            CalcNcWindowRect(*lpClientRect, nAdjustType);
    }
    void NcFramePreSubclass() override { PreSubclassWindow(); }
    void NcFramePostNcDestroy() override { PostNcDestroy(); }

    template <class U = T>
    BOOL ApplyTrackSizes(MINMAXINFO* pMMI,
                         std::enable_if_t<ext_ncw_detail::has_apply_track_sizes<U>::value, int> = 0)
    {
        if (pMMI == nullptr)
            return FALSE;
        CExtNcFrameImpl::AdjustMinMaxInfo(*pMMI);
        return U::ApplyTrackSizes(pMMI);
    }
    bool AdjustMinMaxInfo(MINMAXINFO& mmi) override
    {
        if constexpr (ext_ncw_detail::has_apply_track_sizes<T>::value)
            return ApplyTrackSizes(&mmi) != FALSE;
        else
            return CExtNcFrameImpl::AdjustMinMaxInfo(mmi);
    }

protected:
    LRESULT NcFrameDefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return T::DefWindowProc(message, wParam, lParam);
    }
    void NcFrameRecalcLayout() override
    {
        if constexpr (ext_ncw_detail::has_recalc_layout<T>::value)
            T::RecalcLayout();
    }
};
