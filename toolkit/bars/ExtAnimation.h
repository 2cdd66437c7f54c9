// Cross-fade animation of changes of look. An animation site is bound to one window and owns
// its timers; an animation client is one animated area of that window (a button face, a
// scroll-bar part, a toolbar button, a tab). When a client's look changes it captures the old
// and the new look into two 32-bit bitmaps and, for a few timer steps, paints the old look
// with the new one blended over it at a growing opacity. The number of steps and the step
// time come from the current paint manager, so the theme decides whether anything animates.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>

#include "ExtAnimationParameters.h"
#include "ExtBitmap.h"
#include "ExtHookSink.h"
#include "ExtPaintManagerHolder.h"

#include <map>
#include <vector>

class CExtAnimationSite;

// Kinds of change the toolkit's controls animate.
enum e_animation_kind_t
{
    __EAPT_BY_HOVERED_STATE_TURNED_ON = 0,
    __EAPT_BY_HOVERED_STATE_TURNED_OFF = 1,
    __EAPT_BY_PRESSED_STATE_TURNED_ON = 2,
    __EAPT_BY_PRESSED_STATE_TURNED_OFF = 3,
    __EAPT_BY_SELECTED_STATE_TURNED_ON = 4,
    __EAPT_BY_SELECTED_STATE_TURNED_OFF = 5,
};

class CExtAnimationClient
{
public:
    CExtAnimationClient(CExtAnimationSite* pSite = nullptr, bool bEnabled = true,
                        bool bNonClient = false, int nStep = 0, int nStepCount = 5,
                        int nStepTime = 40, const RECT* pRect = nullptr);
    virtual ~CExtAnimationClient();
    CExtAnimationClient(const CExtAnimationClient&) = delete;
    CExtAnimationClient& operator=(const CExtAnimationClient&) = delete;

    virtual void SuspendAnimation();
    virtual int ResumeAnimation();
    virtual bool IsAnimationSuspended() const;
    virtual CExtAnimationSite* GetAnimationSite();
    virtual void SetAnimationSite(CExtAnimationSite* pSite);
    virtual CExtBitmap& GetStateFrame(bool bNext);
    virtual bool AreStateFramesEmpty() const;
    virtual void ResetStateFrames();
    virtual int GetAnimationStep() const;
    virtual void SetAnimationStep(int nStep);
    virtual int GetOwnStepCount() const;
    virtual void SetOwnStepCount(int nStepCount);
    virtual int GetOwnStepTime() const;
    virtual void SetOwnStepTime(int nStepTime);
    // A non-client client: its rectangle is in window coordinates and it is captured
    // through the window DC.
    virtual bool GetSecondaryAnimationFlag() const;
    virtual bool SetSecondaryAnimationFlag(bool bSet);
    virtual bool IsAnimationEnabled() const;
    virtual bool EnableAnimation(bool bEnable);
    virtual bool HasAnimationStepsLeft(int nKind);
    virtual RECT GetAnimationRect() const;
    virtual void SetAnimationRect(const RECT& rc);
    // Shifts the captured look into the previous frame, captures the new look from the
    // DC and starts (bStart) or stops the client's timer. A control that embeds a client
    // paints its current state into the DC first, then calls this.
    virtual bool StartAnimation(CDC& dc, const RECT& rc, bool bStart, int nKind);
    virtual void OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind);
    virtual void OnStateFrameCaptured(CExtBitmap& bmpNext);
    virtual void InvalidateAnimationRect();
    // Paints the blended frame of the current step; false when the control must paint its
    // own look.
    virtual bool PaintAnimationFrame(CDC& dc);
    virtual void RewindAnimation(int nKind);
    virtual void FinishAnimation(int nKind);
    virtual int QueryStepCount(int nKind);
    virtual int QueryStepTime(int nKind);
    virtual CExtAnimationParameters* QueryAnimationParameters(int nKind);
    virtual int GetAnimationEventKind() const;
    virtual void SetAnimationEventKind(int nKind);

    // Captures the look of the client's rectangle of the site window off-screen (nothing
    // reaches the screen) and passes it to StartAnimation.
    bool CaptureStateFrame(bool bStart, int nKind);
    // The blend opacity of the current step: (step + 1) / steps of 255, at most 255.
    BYTE GetAnimationAlpha(int nKind);

protected:
    bool IsRegisteredWithSite();
    bool CaptureFromWindow(HWND hWnd, const RECT& rc, bool bStart, int nKind);

    CExtAnimationSite* m_pAnimationSite;
    CExtBitmap m_bmpPrevious;
    CExtBitmap m_bmpNext;
    int  m_nAnimationStep;
    int  m_nOwnStepCount;
    int  m_nOwnStepTime;
    BYTE m_nAnimationFlags;        // bit 0 enabled, bit 1 non-client
    RECT m_rcAnimation;
    int  m_nSuspendCount;
    int  m_nAnimationKind;
};

class CExtAnimationSite : public CExtPmBridgeImpl
{
public:
    explicit CExtAnimationSite(bool bEnabled = true);
    ~CExtAnimationSite() override;
    CExtAnimationSite(const CExtAnimationSite&) = delete;
    CExtAnimationSite& operator=(const CExtAnimationSite&) = delete;

    // The bridge's window is the site's window.
    HWND GetBridgeHwnd() override;
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;

    virtual bool IsSiteAnimationEnabled() const;
    virtual void EnableSiteAnimation(bool bEnable);
    virtual bool IsSiteAnimationActive();
    virtual int GetClientCount(bool bA = true, bool bB = true) const;
    virtual CExtAnimationClient* GetClientAt(int nIndex);
    virtual bool InsertClientAt(int nIndex, CExtAnimationClient* pClient);
    virtual int FindClient(const CExtAnimationClient* pClient) const;
    virtual int RemoveClients(int nIndex, int nCount, bool bDelete);
    virtual HWND GetSiteWindow() = 0;
    virtual UINT GetFirstTimerId() const;
    virtual UINT GetLastTimerId() const;
    virtual bool StartClientTimer(CExtAnimationClient* pClient, int nKind);
    virtual void StopClientTimer(CExtAnimationClient* pClient);
    virtual bool OnSiteHookMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam,
                                   LPARAM lParam);
    virtual bool OnAnimationTimer(UINT nTimerId);
    virtual void OnSiteHookAttached();
    virtual void OnSiteHookDetached();
    virtual bool AnimationSiteInit(bool bHook);
    virtual void AnimationSiteDone();
    virtual bool StartClientAnimation(CExtAnimationClient* pClient, int nKind);
    virtual void PassAnimationEvents();
    virtual void OnTimerReleased(UINT nTimerId);

    void RegisterClient(CExtAnimationClient* pClient);
    bool StopClientAnimation(CExtAnimationClient* pClient, bool bDelete);

    // The timer a running client ticks on (0 when idle) and the timer of a period (0 when
    // none runs at it).
    UINT GetClientTimerId(const CExtAnimationClient* pClient) const;
    UINT GetPeriodTimerId(int nPeriod) const;
    int GetRunningTimerCount() const { return static_cast<int>(m_mapPeriodTimers.size()); }

    // Subclasses the site window (when asked) to take its WM_TIMER messages.
    class AnimationHookSink : public CExtHookSink
    {
    public:
        AnimationHookSink();
        ~AnimationHookSink() override;
        CExtAnimationSite* GetSite() const { return m_pSite; }
        void SetSite(CExtAnimationSite* pSite, bool bHook);
        bool DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage,
                                   WPARAM& wParam, LPARAM& lParam) override;

    private:
        void Detach();
        CExtAnimationSite* m_pSite;
    };

protected:
    std::vector<CExtAnimationClient*> m_arrClients;
    std::map<const CExtAnimationClient*, WORD> m_mapClientTimers;
    // Running timers: period in milliseconds -> timer id.
    std::map<WORD, WORD> m_mapPeriodTimers;
    BYTE m_nSiteFlags;             // bit 0 animation enabled
    AnimationHookSink m_hookSink;
};

// A site that is its own single client, for controls made of one animated part.
class CExtAnimationSingleton : public CExtAnimationSite, public CExtAnimationClient
{
public:
    CExtAnimationSingleton(bool bEnabled = true, int nStep = 0, int nStepCount = 5,
                           int nStepTime = 40, const RECT* pRect = nullptr);
    ~CExtAnimationSingleton() override;
};
