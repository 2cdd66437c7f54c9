// CExtPopupBaseWnd: the common base of the toolkit's pop-up windows (menus, tips): a
// top-level, non-activating window without a non-client area that plays a show animation
// frame by frame on a 30 ms timer and carries its shadows.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

#include "ExtPopupShadow.h"

// Plays the user-interface sounds: 1 and 2 "MenuPopup" (asynchronous), 3 "MenuCommand"
// (played to its end). Each sound plays on a short-lived worker thread so the GUI thread
// never waits for audio; while one plays, further requests are dropped. The process has one
// player; tests and programs that must stay silent install their own or replace PlaySound.
class CExtSoundPlayer : public CObject
{
    DECLARE_DYNCREATE(CExtSoundPlayer)
public:
    CExtSoundPlayer() = default;
    ~CExtSoundPlayer() override = default;
    virtual void PlayUiSound(int nSoundID);
    // The installed player (never null).
    static CExtSoundPlayer* Get();
    // Installs a player (null: the default one); returns the previous.
    static CExtSoundPlayer* Install(CExtSoundPlayer* pPlayer);

    // The sound function the worker calls (PlaySoundA unless replaced).
    typedef BOOL(WINAPI* PFN_PLAY_SOUND)(LPCSTR strSound, HMODULE hModule, DWORD dwFlags);
    static PFN_PLAY_SOUND g_pfnPlaySound;
    // Waits (bounded) until no sound thread runs; false when one still runs.
    static bool WaitIdle(DWORD dwTimeoutMs);
    // How many sound threads were started since the process began.
    static LONG GetStartedThreadCount();

    // One request: lives until both the caller and the worker are done with it.
    struct SoundRequest_t
    {
        HANDLE m_hStartEvent;
        char m_strSound[1024];
        HMODULE m_hModule;
        DWORD m_dwFlags;
        HANDLE m_hThread;
        DWORD m_nThreadID;
        LONG m_nRefs;
    };

    // The process-wide holder of the player and of the objects that serialise requests.
    class CExtSoundPlayerAutoPtr
    {
    public:
        CExtSoundPlayerAutoPtr();
        ~CExtSoundPlayerAutoPtr();
        CExtSoundPlayer* m_pPlayer;
        CRITICAL_SECTION m_cs;
        HANDLE m_hIdleEvent;   // signalled while no sound thread runs
    };
    static CExtSoundPlayerAutoPtr g_SoundPlayer;

protected:
    // Starts a worker for the alias; false when one still plays or none could start.
    static bool StartRequest(LPCSTR strSound, DWORD dwFlags);
    static DWORD WINAPI SoundThreadProc(LPVOID pParam);
};

class CExtPopupBaseWnd : public CWnd
{
    DECLARE_DYNCREATE(CExtPopupBaseWnd)
public:
    CExtPopupBaseWnd();
    ~CExtPopupBaseWnd() override;
    static UINT g_nMsgTranslateKeyboardEvent;
    static UINT g_nMsgTranslateMouseClickEvent;
    static UINT g_nMsgTranslateMouseMoveEvent;
    static UINT g_nMsgTranslateMouseWheelEvent;

    // The record of the four translate messages (its address in wParam, lParam 0), sent to a
    // menu's command receiver before the menu handles the input itself: the receiver sets
    // bit 0 of the flags to take the event and answers the pass-on wish in bit 1.
    struct MenuEventData_t
    {
        CExtPopupBaseWnd* m_pPopup;
        BYTE m_nFlags;   // bit 0 handled, bit 1 pass on
        // Keys: virtual key, repeat count, key flags. Clicks and moves: message, client x, y.
        // The wheel: message and the hook's mouse record (the third value unused).
        WPARAM m_wValue1;
        LPARAM m_lValue2;
        LPARAM m_lValue3;
        bool IsHandled() const { return (m_nFlags & 0x01) != 0; }
        bool IsPassOn() const { return (m_nFlags & 0x02) != 0; }
    };

    // Animation kinds.
    enum { __AT_NONE = 0, __AT_RANDOM = 1, __AT_ROLL = 2, __AT_SLIDE = 3, __AT_FADE = 4,
           __AT_ROLL_AND_STRETCH = 5, __AT_SLIDE_AND_STRETCH = 6, __AT_NOISE = 7,
           __AT_BOXES = 8, __AT_CIRCLES = 9, __AT_HOLES = 10, __AT_CONTENT_DISPLAY = -1,
           __AT_CONTENT_EXPAND = -2 };
    enum { ID_TIMER_ANIMATION = 666, ID_TIMER_DELAY_SHOW = 669, ID_TIMER_DELAY_PAINT = 672,
           ID_TIMER_TIP = 673 };

    // The kind every pop-up starts with (none unless the program's options choose one).
    static int g_nDefaultAnimationKind;
    static bool g_bShadowsEnabled;
    // The name of an animation kind (string resource first); empty for unknown kinds.
    static CString GetAnimationName(int nKind);

    // The 32-bit DIB header of the animation images: BI_RGB, image size 0.
    static BITMAPINFOHEADER AnimationDibHeader(int cx, int cy);
    // Composes one frame of the pixel effects (Fade, Noise, Boxes, Circles, Holes) into the
    // output pixels from the screen pixels and the content pixels at percent p (previous
    // percent q); false for kinds without pixel composition or when nothing changes.
    static bool ComposePixels(int nKind, DWORD* pOut, const DWORD* pBk, const DWORD* pContent,
                              int cx, int cy, int p, int q);

    virtual bool IsFadeOutClose() const;
    static bool IsLayoutRightToLeft();
    virtual int GetCombinedAreaCookie() const;
    virtual bool HasItemCoveringPaint() const;
    virtual bool IsCustomizeMode() const;
    virtual void ResetAnimation();
    virtual void StartAnimation();
    virtual void QueryAnimationKind(int& nKind);
    virtual void OnAnimationFinished();
    virtual bool UsesPaintedShadow() const;
    virtual bool UsesLayeredShadow() const;
    virtual void PaintAnimationFrame(CDC& dc);
    // One frame of the expand effect (kind -2) from the content image selected into
    // hMemContent: the base stretches the content rectangle to nPercent of its height.
    virtual void PaintExpandFrame(HDC hDC, HDC hMemContent, int nPercent);
    virtual int GetShadowSize() const;
    virtual void PaintContent(CDC& dc, bool bUseBackBuffer);
    virtual void PostDelayedRepaint();
    virtual void GetContentRect(RECT& rc) const;
    virtual bool IsHelpMode() const;

    bool IsAnimationFinished() const { return (m_nAnimFlags & 0x01) != 0; }
    // Destroys the layered shadow window first, then the window.
    BOOL DestroyWindow() override;

    RECT m_rcExclude;
    POINT m_ptTrack, m_ptTrackInitial;
    bool m_bExcludeAreaSet;
    bool m_bCombineWithExclude;
    int m_nCombinedAreaCookie;
    typedef void (*PFN_COMBINED_AREA_PAINT)(LPVOID pCookie, CDC& dc, const CWnd& wnd,
                                            const RECT& rc);
    PFN_COMBINED_AREA_PAINT m_pfnCombinedAreaPaint;
    bool m_bCookieValid;
    int m_nAnimationKind;
    int m_nPlaySoundOnAnimationFinished;
    DWORD* m_pBitsBk;
    DWORD* m_pBitsContent;
    DWORD* m_pBitsOutput;
    int m_nAnimPercent, m_nAnimPercentOld;
    BYTE m_nAnimFlags;
    int m_nContentWidth, m_nContentHeight;
    int m_nCombineSide;
    CExtWndShadow m_ShadowMain;
    CExtWndShadow m_ShadowCombined;
    CExtShadowCtrl m_ctrlShadow;
    HBITMAP m_hbmBk, m_hbmSnapshot, m_hbmContent, m_hbmOutput;
    HFONT m_hFont;
    BYTE m_nPrintFlags;
    double m_lfLastFrameTime;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // One tick of the show animation.
    virtual void OnAnimationTimer();
    void FreeAnimationImages();
    // The processor clock in milliseconds.
    static double ClockMs();
};
