/*
 * Cross-fades a changed area of a window from its old look to its new one. A capture moves the
 * last picture into the previous frame, takes a new one and asks the site for a timer. Clients
 * with equal step times share one timer. Each WM_TIMER reaches OnAnimationTimer through the window
 * hook or a direct call, advances the clients on that timer and invalidates their rectangles, and
 * the control's paint code then calls PaintAnimationFrame. The step counter ties the two sides
 * together: once it reaches the step count, the client has nothing left to blend and the control
 * paints itself. A client must be in its site's list before it can start or capture.
 */
#include "ExtAnimation.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"

#include <algorithm>

// ---- client ----------------------------------------------------------------------------------

CExtAnimationClient::CExtAnimationClient(CExtAnimationSite* pSite, bool bEnabled,
                                         bool bNonClient, int nStep, int nStepCount,
                                         int nStepTime, const RECT* pRect)
    : m_pAnimationSite(pSite)
    , m_nAnimationStep(nStep)
    , m_nOwnStepCount(nStepCount)
    , m_nOwnStepTime(nStepTime)
    , m_nAnimationFlags(static_cast<BYTE>((bEnabled ? 0x01 : 0) | (bNonClient ? 0x02 : 0)))
    , m_nSuspendCount(0)
    , m_nAnimationKind(0)
{
    // Without a rectangle the client starts with an empty one, and HasAnimationStepsLeft stays
    // false until StartAnimation or SetAnimationRect supplies a real area.
    if (pRect != nullptr)
        m_rcAnimation = *pRect;
    else
        ::SetRectEmpty(&m_rcAnimation);
    if (m_pAnimationSite != nullptr && m_pAnimationSite->FindClient(this) < 0)
        m_pAnimationSite->RegisterClient(this);
}

// Leaves the site, which also releases the timer. bDelete is false because the object is already
// being destroyed. The site is called through the stored pointer, so it must still exist here or
// have been replaced through SetAnimationSite first.
CExtAnimationClient::~CExtAnimationClient()
{
    if (m_pAnimationSite != nullptr)
        m_pAnimationSite->StopClientAnimation(this, false);
}

// Suspensions are counted, so nested callers each need their own ResumeAnimation. The count only
// affects PaintAnimationFrame, which returns false meanwhile; the timer and the step counter carry
// on.
void CExtAnimationClient::SuspendAnimation()
{
    ++m_nSuspendCount;
}

// Returns the suspensions still open. A surplus call leaves the count at 0 rather than making it
// negative, so it cannot cancel a later suspend.
int CExtAnimationClient::ResumeAnimation()
{
    if (m_nSuspendCount > 0)
        --m_nSuspendCount;
    return m_nSuspendCount;
}

// A disabled client counts as suspended even when its suspend count is 0.
bool CExtAnimationClient::IsAnimationSuspended() const
{
    return !IsAnimationEnabled() || m_nSuspendCount != 0;
}

CExtAnimationSite* CExtAnimationClient::GetAnimationSite()
{
    return m_pAnimationSite;
}

void CExtAnimationClient::SetAnimationSite(CExtAnimationSite* pSite)
{
    // Setting the same site again must not disturb a running animation, so it returns before the
    // client is taken off the list.
    if (pSite == m_pAnimationSite)
        return;
    // The old site has to let go while the pointer still names it; this ends the run there and
    // frees the timer if no other client uses it.
    if (m_pAnimationSite != nullptr)
        m_pAnimationSite->StopClientAnimation(this, false);
    m_pAnimationSite = pSite;
    if (m_pAnimationSite != nullptr && m_pAnimationSite->FindClient(this) < 0)
        m_pAnimationSite->RegisterClient(this);
}

CExtBitmap& CExtAnimationClient::GetStateFrame(bool bNext)
{
    return bNext ? m_bmpNext : m_bmpPrevious;
}

bool CExtAnimationClient::AreStateFramesEmpty() const
{
    return m_bmpPrevious.IsEmpty() && m_bmpNext.IsEmpty();
}

// Drops both pictures and rewinds, but does not touch the timer. A timer still running is given up
// at its next tick, because HasAnimationStepsLeft is false with both frames empty.
void CExtAnimationClient::ResetStateFrames()
{
    m_bmpPrevious.Empty();
    m_bmpNext.Empty();
    m_nAnimationStep = 0;
}

int CExtAnimationClient::GetAnimationStep() const { return m_nAnimationStep; }
void CExtAnimationClient::SetAnimationStep(int nStep) { m_nAnimationStep = nStep; }
int CExtAnimationClient::GetOwnStepCount() const { return m_nOwnStepCount; }
// The client's own count and time are fallbacks, used when the paint manager supplies no
// parameters for the kind.
void CExtAnimationClient::SetOwnStepCount(int nStepCount) { m_nOwnStepCount = nStepCount; }
int CExtAnimationClient::GetOwnStepTime() const { return m_nOwnStepTime; }
void CExtAnimationClient::SetOwnStepTime(int nStepTime) { m_nOwnStepTime = nStepTime; }

bool CExtAnimationClient::GetSecondaryAnimationFlag() const
{
    return (m_nAnimationFlags & 0x02) != 0;
}

// Returns true only if the flag really changed.
bool CExtAnimationClient::SetSecondaryAnimationFlag(bool bSet)
{
    const BYTE nOld = m_nAnimationFlags;
    m_nAnimationFlags = static_cast<BYTE>(bSet ? (m_nAnimationFlags | 0x02)
                                               : (m_nAnimationFlags & ~0x02));
    return nOld != m_nAnimationFlags;
}

bool CExtAnimationClient::IsAnimationEnabled() const
{
    return (m_nAnimationFlags & 0x01) != 0;
}

// Returns true only if the state changed. Disabling does not stop a running timer at once: the
// next animation tick finds no steps left and calls StopClientTimer.
bool CExtAnimationClient::EnableAnimation(bool bEnable)
{
    const BYTE nOld = m_nAnimationFlags;
    m_nAnimationFlags = static_cast<BYTE>(bEnable ? (m_nAnimationFlags | 0x01)
                                                  : (m_nAnimationFlags & ~0x01));
    return nOld != m_nAnimationFlags;
}

bool CExtAnimationClient::IsRegisteredWithSite()
{
    return m_pAnimationSite != nullptr && m_pAnimationSite->FindClient(this) >= 0;
}

// One filled frame is enough here, while PaintAnimationFrame needs both. After the very first
// capture the previous frame is still empty, so the timer runs but the control paints its own
// look.
bool CExtAnimationClient::HasAnimationStepsLeft(int nKind)
{
    if (!IsRegisteredWithSite() || !IsAnimationEnabled() || AreStateFramesEmpty()
        || ::IsRectEmpty(&m_rcAnimation))
        return false;
    const int nSteps = QueryStepCount(nKind);
    return nSteps != 0 && m_nAnimationStep < nSteps;
}

RECT CExtAnimationClient::GetAnimationRect() const { return m_rcAnimation; }
void CExtAnimationClient::SetAnimationRect(const RECT& rc) { m_rcAnimation = rc; }

bool CExtAnimationClient::StartAnimation(CDC& dc, const RECT& rc, bool bStart, int nKind)
{
    // A step count of 0 means this kind of change is not animated; the frames are then left as
    // they were.
    if (!IsRegisteredWithSite() || !IsAnimationEnabled() || QueryStepCount(nKind) == 0)
        return false;
    // The last captured look becomes the starting picture, so it must be moved before m_bmpNext is
    // emptied and filled again.
    m_bmpPrevious = m_bmpNext;
    m_bmpNext.Empty();
    if (m_bmpNext.CaptureFromDC(dc.GetSafeHdc(), rc))
        m_bmpNext.ConvertTo32Bpp();
    OnStateFrameCaptured(m_bmpNext);
    // Set before the timer calls below, because StopClientTimer invalidates the rectangle it reads
    // from the client.
    m_rcAnimation = rc;
    m_nAnimationStep = 0;
    if (bStart)
        m_pAnimationSite->StartClientAnimation(this, nKind);
    else
        m_pAnimationSite->StopClientTimer(this);
    return true;
}

// Empty by default. A derived class that uses CaptureStateFrame paints its current look here, into
// the off-screen DC that StartAnimation then captures.
void CExtAnimationClient::OnAnimationCapturePaint(CDC&, const RECT&, bool, int)
{
}

// Lets a derived class alter the new picture before it is used for blending.
void CExtAnimationClient::OnStateFrameCaptured(CExtBitmap&)
{
}

void CExtAnimationClient::InvalidateAnimationRect()
{
    if (m_pAnimationSite == nullptr)
        return;
    HWND hWnd = m_pAnimationSite->GetSiteWindow();
    if (hWnd != nullptr && ::IsWindow(hWnd))
        ::InvalidateRect(hWnd, &m_rcAnimation, TRUE);
}

// Uses step + 1 so that the first frame already shows some of the new look. With 4 steps, steps 0
// to 3 give 63, 127, 191 and 255, fractions being cut off. With no steps the new look is fully
// opaque.
BYTE CExtAnimationClient::GetAnimationAlpha(int nKind)
{
    const int nSteps = QueryStepCount(nKind);
    if (nSteps <= 0)
        return 255;
    const double lf = std::min(1.0, double(m_nAnimationStep + 1) / double(nSteps));
    return static_cast<BYTE>(std::min(255, int(lf * 255.0)));
}

bool CExtAnimationClient::PaintAnimationFrame(CDC& dc)
{
    if (IsAnimationSuspended() || !HasAnimationStepsLeft(m_nAnimationKind))
        return false;
    HDC hDC = dc.GetSafeHdc();
    // Nothing of the area would show, so there is nothing to draw. True still tells the control
    // not to paint its own look.
    if (!::RectVisible(hDC, &m_rcAnimation))
        return true;
    if (m_bmpPrevious.IsEmpty() || m_bmpNext.IsEmpty())
        return false;
    const BYTE nAlpha = GetAnimationAlpha(m_nAnimationKind);
    const int nOldMode = ::SetStretchBltMode(
        hDC, g_PaintManagerHolder.IsOsFlag1(0x20) ? HALFTONE : COLORONCOLOR);
    // With desktop composition on a later system the system's blending is the one that
    // keeps the alpha of both pictures intact.
    const bool bSystemBlend = g_PaintManagerHolder.IsWinVistaOrLater()
                              && g_PaintManagerHolder.m_DWM.IsCompositionEnabled();
    // The flags belong to the bitmaps and outlive this call, so the old values are kept and put
    // back after the two blends.
    const DWORD dwPrev = m_bmpPrevious.GetDibFlags(), dwNext = m_bmpNext.GetDibFlags();
    if (bSystemBlend) {
        m_bmpPrevious.SetDibFlags(dwPrev | __EXT_DIB_FLAG_MIRRORED_TARGET);
        m_bmpNext.SetDibFlags(dwNext | __EXT_DIB_FLAG_MIRRORED_TARGET);
    }
    // The old look goes down at full opacity as the base, and the new one is blended over it.
    m_bmpPrevious.AlphaBlendWhole(hDC, m_rcAnimation, 255);
    // Alpha can be 0 when there are many steps: with 256 steps, step 0 gives 255/256, which is cut
    // to 0.
    if (nAlpha > 0)
        m_bmpNext.AlphaBlendWhole(hDC, m_rcAnimation, nAlpha);
    if (bSystemBlend) {
        m_bmpPrevious.SetDibFlags(dwPrev);
        m_bmpNext.SetDibFlags(dwNext);
    }
    ::SetStretchBltMode(hDC, nOldMode);
    return true;
}

void CExtAnimationClient::RewindAnimation(int)
{
    m_nAnimationStep = 0;
}

// Puts the step at the end, so HasAnimationStepsLeft turns false and the control goes back to
// painting itself.
void CExtAnimationClient::FinishAnimation(int nKind)
{
    m_nAnimationStep = QueryStepCount(nKind);
}

// The paint manager's parameters win over the client's own count, so a result may differ after a
// theme change.
int CExtAnimationClient::QueryStepCount(int nKind)
{
    const CExtAnimationParameters* pParams = QueryAnimationParameters(nKind);
    return pParams != nullptr ? pParams->GetStepCount() : m_nOwnStepCount;
}

int CExtAnimationClient::QueryStepTime(int nKind)
{
    const CExtAnimationParameters* pParams = QueryAnimationParameters(nKind);
    return pParams != nullptr ? pParams->GetStepTime() : m_nOwnStepTime;
}

CExtAnimationParameters* CExtAnimationClient::QueryAnimationParameters(int nKind)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    return pPM != nullptr ? pPM->GetAnimationParameters(nKind, nullptr, this, 0) : nullptr;
}

int CExtAnimationClient::GetAnimationEventKind() const { return m_nAnimationKind; }
void CExtAnimationClient::SetAnimationEventKind(int nKind) { m_nAnimationKind = nKind; }

// Captures the rectangle already stored in the client, so SetAnimationRect must have been called
// for the current layout.
bool CExtAnimationClient::CaptureStateFrame(bool bStart, int nKind)
{
    if (m_pAnimationSite == nullptr)
        return false;
    HWND hWnd = m_pAnimationSite->GetSiteWindow();
    if (hWnd == nullptr)
        return false;
    return CaptureFromWindow(hWnd, m_rcAnimation, bStart, nKind);
}

bool CExtAnimationClient::CaptureFromWindow(HWND hWnd, const RECT& rc, bool bStart, int nKind)
{
    // The conditions of StartAnimation are tested early, before a DC is taken and the control is
    // asked to paint.
    if (hWnd == nullptr || !::IsWindow(hWnd) || !IsRegisteredWithSite() || !IsAnimationEnabled()
        || QueryStepCount(nKind) == 0)
        return false;
    const bool bNonClient = GetSecondaryAnimationFlag();
    HDC hDC = bNonClient ? ::GetWindowDC(hWnd) : ::GetDC(hWnd);
    if (hDC == nullptr)
        return false;
    if (bNonClient) {
        // The client area in window coordinates stays out of the capture.
        RECT rcClient, rcWindow;
        // The client area's origin, turned into screen coordinates below. With the window at (100,
        // 50) and the client origin at (108, 81), the client rectangle moves by (8, 31) into
        // window coordinates.
        POINT pt = { 0, 0 };
        if (!::GetClientRect(hWnd, &rcClient) || !::ClientToScreen(hWnd, &pt)
            || !::GetWindowRect(hWnd, &rcWindow)) {
            ::ReleaseDC(hWnd, hDC);
            return false;
        }
        ::OffsetRect(&rcClient, pt.x - rcWindow.left, pt.y - rcWindow.top);
        ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    }
    bool bResult = false;
    {
        // The inner block ends the life of the memory DC before ReleaseDC gives back the window's
        // DC it was built on.
        CDC dc;
        dc.Attach(hDC);
        CExtMemoryDC dcMem(&dc, &rc,
                           CExtMemoryDC::MDCOPT_TO_MEMORY | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
        // Painting must come first: StartAnimation copies the new picture out of this same memory
        // DC.
        OnAnimationCapturePaint(dcMem, rc, bStart, nKind);
        bResult = StartAnimation(dcMem, rc, bStart, nKind);
        dcMem.FlushToTarget(false);
        // Takes the handle out of the wrapper, since ReleaseDC below, matching GetDC or
        // GetWindowDC, is what gives it back.
        dc.Detach();
    }
    ::ReleaseDC(hWnd, hDC);
    return bResult;
}

// ---- site ------------------------------------------------------------------------------------

CExtAnimationSite::CExtAnimationSite(bool bEnabled)
    : m_nSiteFlags(bEnabled ? 0x01 : 0)
{
    RegisterWithPaintManager(true);
}

CExtAnimationSite::~CExtAnimationSite()
{
    UninstallFromPaintManager();
    AnimationSiteDone();
    // A count of -1 clears the whole list. The clients are only unlisted, not deleted.
    RemoveClients(0, -1, false);
    m_mapPeriodTimers.clear();
}

HWND CExtAnimationSite::GetBridgeHwnd()
{
    return GetSiteWindow();
}

void CExtAnimationSite::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    // A theme change may change step times and looks: every run ends and both pictures go.
    for (CExtAnimationClient* pClient : std::vector<CExtAnimationClient*>(m_arrClients)) {
        // Stopping comes first because it moves the step to the end, after which the reset puts it
        // back to 0. The loop runs over a copy of the list, so an override may add or remove
        // clients meanwhile.
        StopClientTimer(pClient);
        pClient->ResetStateFrames();
    }
    // Then the bridge's reaction: a frame change and a redraw of the site window.
    CExtPmBridgeImpl::OnPaintManagerChanged(pChanged);
}

bool CExtAnimationSite::IsSiteAnimationEnabled() const { return (m_nSiteFlags & 0x01) != 0; }

// Changes the flag alone; timers already running are left as they are.
void CExtAnimationSite::EnableSiteAnimation(bool bEnable)
{
    m_nSiteFlags = static_cast<BYTE>(bEnable ? (m_nSiteFlags | 0x01) : (m_nSiteFlags & ~0x01));
}

bool CExtAnimationSite::IsSiteAnimationActive()
{
    return IsSiteAnimationEnabled() && GetSiteWindow() != nullptr;
}

// Gives the count only when both arguments are true, otherwise 0.
int CExtAnimationSite::GetClientCount(bool bA, bool bB) const
{
    return (bA && bB) ? static_cast<int>(m_arrClients.size()) : 0;
}

CExtAnimationClient* CExtAnimationSite::GetClientAt(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_arrClients.size()))
        return nullptr;
    return m_arrClients[static_cast<size_t>(nIndex)];
}

// An index equal to the size appends. Null and clients already listed are refused, so a client
// appears at most once.
bool CExtAnimationSite::InsertClientAt(int nIndex, CExtAnimationClient* pClient)
{
    if (pClient == nullptr || nIndex < 0 || nIndex > static_cast<int>(m_arrClients.size())
        || FindClient(pClient) >= 0)
        return false;
    m_arrClients.insert(m_arrClients.begin() + nIndex, pClient);
    return true;
}

int CExtAnimationSite::FindClient(const CExtAnimationClient* pClient) const
{
    if (pClient == nullptr)
        return -1;
    auto it = std::find(m_arrClients.begin(), m_arrClients.end(), pClient);
    return it == m_arrClients.end() ? -1 : static_cast<int>(it - m_arrClients.begin());
}

// Removes up to nCount clients from nIndex on, or all from there if nCount is negative, and
// returns how many went. The index stays put because each erase moves the next client into its
// place: with 5 clients, index 1 and count -1, four go and the loop breaks. An index of -1, as
// FindClient returns for an unlisted client, removes nothing.
int CExtAnimationSite::RemoveClients(int nIndex, int nCount, bool bDelete)
{
    if (nIndex < 0 || nCount == 0 || nIndex >= static_cast<int>(m_arrClients.size()))
        return 0;
    const int n = nCount < 0 ? static_cast<int>(m_arrClients.size()) : nCount;
    int nRemoved = 0;
    for (int i = 0; i < n; ++i) {
        if (nIndex >= static_cast<int>(m_arrClients.size()))
            break;
        CExtAnimationClient* pClient = m_arrClients[static_cast<size_t>(nIndex)];
        // Unlisted before the delete, so the client's destructor finds itself gone from the list
        // and does not remove it twice. The timer is stopped in between, while the object can
        // still be called.
        m_arrClients.erase(m_arrClients.begin() + nIndex);
        StopClientTimer(pClient);
        ++nRemoved;
        if (bDelete)
            delete pClient;
    }
    return nRemoved;
}

// Pure virtual, yet with a body that a derived class may call by its qualified name. Null means
// there is no window, and starting a timer, hooking or capturing then fails.
HWND CExtAnimationSite::GetSiteWindow()
{
    return nullptr;
}

// First of 1000 ids, 8700 to 9699, one for each distinct period running at once. An override must
// keep the range within 1 to 65535, as ids are stored as WORD and 0 means none. Other timers of
// the window need ids outside it.
UINT CExtAnimationSite::GetFirstTimerId() const { return 8700; }
UINT CExtAnimationSite::GetLastTimerId() const { return 9699; }

UINT CExtAnimationSite::GetClientTimerId(const CExtAnimationClient* pClient) const
{
    auto it = m_mapClientTimers.find(pClient);
    return it == m_mapClientTimers.end() ? 0 : it->second;
}

UINT CExtAnimationSite::GetPeriodTimerId(int nPeriod) const
{
    auto it = m_mapPeriodTimers.find(static_cast<WORD>(nPeriod));
    return it == m_mapPeriodTimers.end() ? 0 : it->second;
}

// Puts the client on the timer of its period, creating that timer if none runs, and rewinds it.
// Returns false without a window or a free id.
bool CExtAnimationSite::StartClientTimer(CExtAnimationClient* pClient, int nKind)
{
    if (pClient == nullptr)
        return false;
    // Must precede the change of kind, since stopping finishes the old run with the kind it was
    // started for.
    StopClientTimer(pClient);
    pClient->SetAnimationEventKind(nKind);
    HWND hWnd = GetSiteWindow();
    if (hWnd == nullptr)
        return false;
    // The period is the key for sharing a timer, and it is kept in 16 bits, so step times must not
    // exceed 65535 ms.
    const WORD nPeriod = static_cast<WORD>(pClient->QueryStepTime(nKind));
    WORD nTimerId = 0;
    auto it = m_mapPeriodTimers.find(nPeriod);
    if (it != m_mapPeriodTimers.end()) {
        // Joining a running timer means the first step may come sooner than a full period.
        nTimerId = it->second;
    } else {
        const UINT nFirst = GetFirstTimerId(), nLast = GetLastTimerId();
        if (nLast < nFirst)
            return false;
        // Takes the lowest id not in use: if 8700 is taken, the next period gets 8701.
        for (UINT nId = nFirst; nId <= nLast && nTimerId == 0; ++nId) {
            bool bUsed = false;
            for (const auto& entry : m_mapPeriodTimers)
                if (entry.second == nId) {
                    bUsed = true;
                    break;
                }
            if (!bUsed)
                nTimerId = static_cast<WORD>(nId);
        }
        if (nTimerId == 0)
            return false;
        m_mapPeriodTimers[nPeriod] = nTimerId;
        ::SetTimer(hWnd, nTimerId, nPeriod, nullptr);
    }
    m_mapClientTimers[pClient] = nTimerId;
    // Needed because StopClientTimer above may have moved the step to the end.
    pClient->RewindAnimation(pClient->GetAnimationEventKind());
    return true;
}

// Ends a run: leaves the timer, kills it if this was its last client, requests a repaint and moves
// the step to the end. An idle client is left untouched, with no repaint.
void CExtAnimationSite::StopClientTimer(CExtAnimationClient* pClient)
{
    if (pClient == nullptr)
        return;
    auto itClient = m_mapClientTimers.find(pClient);
    if (itClient == m_mapClientTimers.end())
        return;
    // Copied out before the erase, which invalidates the iterator.
    const WORD nTimerId = itClient->second;
    m_mapClientTimers.erase(itClient);
    HWND hWnd = GetSiteWindow();
    bool bReleased = true;
    for (const auto& entry : m_mapClientTimers)
        if (entry.second == nTimerId) {
            bReleased = false;
            break;
        }
    if (bReleased) {
        // The period entry goes by the timer it names: the client's step time may have
        // changed since the timer started (another theme), and a stale entry would hand
        // later clients an id that no longer runs.
        for (auto it = m_mapPeriodTimers.begin(); it != m_mapPeriodTimers.end(); ++it)
            if (it->second == nTimerId) {
                m_mapPeriodTimers.erase(it);
                break;
            }
        if (hWnd != nullptr)
            ::KillTimer(hWnd, nTimerId);
    }
    // Requests one more paint for the final look. InvalidateRect only marks the area, so the paint
    // arrives after FinishAnimation below has set the step.
    if (hWnd != nullptr) {
        const RECT rc = pClient->GetAnimationRect();
        ::InvalidateRect(hWnd, &rc, TRUE);
    }
    pClient->FinishAnimation(pClient->GetAnimationEventKind());
    // Comes last, when both maps no longer mention the timer and the client is finished, so an
    // override sees a settled state.
    if (bReleased)
        OnTimerReleased(nTimerId);
}

// Consumes a WM_TIMER only if it belongs to an animation timer; the window's other timers pass on
// to it.
bool CExtAnimationSite::OnSiteHookMessage(LRESULT& lResult, HWND hWnd, UINT nMessage,
                                          WPARAM wParam, LPARAM)
{
    if (nMessage == WM_TIMER && hWnd == GetSiteWindow()
        && OnAnimationTimer(static_cast<UINT>(wParam))) {
        lResult = 0;
        return true;
    }
    return false;
}

// Advances the clients on this timer by one step and returns false for ids the site did not start.
// With 5 steps, four ticks bring steps 1 to 4 and the fifth ends the run.
bool CExtAnimationSite::OnAnimationTimer(UINT nTimerId)
{
    if (GetSiteWindow() == nullptr || m_mapPeriodTimers.empty())
        return false;
    bool bOurs = false;
    for (const auto& entry : m_mapPeriodTimers)
        if (entry.second == nTimerId) {
            bOurs = true;
            break;
        }
    if (!bOurs)
        return false;
    int nRepainted = 0;
    // Goes backwards and checks the index again, because stopping a client calls overridable code
    // that may shorten the list.
    for (int i = static_cast<int>(m_arrClients.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(m_arrClients.size()))
            continue;
        CExtAnimationClient* pClient = m_arrClients[static_cast<size_t>(i)];
        auto it = m_mapClientTimers.find(pClient);
        if (it == m_mapClientTimers.end())
            continue;
        // Tested before the timer id is compared, so a client that was disabled or lost its frames
        // is stopped even if it ticks on another timer.
        if (!pClient->HasAnimationStepsLeft(pClient->GetAnimationEventKind())) {
            StopClientTimer(pClient);
            continue;
        }
        if (it->second != nTimerId)
            continue;
        pClient->SetAnimationStep(pClient->GetAnimationStep() + 1);
        if (pClient->HasAnimationStepsLeft(pClient->GetAnimationEventKind())) {
            // Limits the work of one tick: eleven clients are repainted, and further ones that
            // still have steps left are stopped and jump to their final look.
            if (nRepainted > 10) {
                StopClientTimer(pClient);
            } else {
                pClient->InvalidateAnimationRect();
                ++nRepainted;
            }
        } else {
            StopClientTimer(pClient);
        }
    }
    return true;
}

void CExtAnimationSite::OnSiteHookAttached() {}
void CExtAnimationSite::OnSiteHookDetached() {}

// Returns whether the site window is hooked. With bHook false no hook is set up here, and the
// window itself must pass its WM_TIMER ids to OnAnimationTimer.
bool CExtAnimationSite::AnimationSiteInit(bool bHook)
{
    // SetSite ignores a site it already holds, so it is cleared first; otherwise a newly created
    // window would not be hooked.
    m_hookSink.SetSite(nullptr, false);
    HWND hWnd = GetSiteWindow();
    if (hWnd == nullptr)
        return false;
    m_hookSink.SetSite(this, bHook);
    return m_hookSink.IsHookedWindow(hWnd);
}

void CExtAnimationSite::AnimationSiteDone()
{
    m_hookSink.SetSite(nullptr, false);
}

bool CExtAnimationSite::StartClientAnimation(CExtAnimationClient* pClient, int nKind)
{
    return StartClientTimer(pClient, nKind);
}

// Lets animation advance while the caller is busy and not pumping messages, by dispatching the
// waiting timer and mouse messages of the site window. Handlers therefore run inside this call,
// and the caller must be ready for that.
void CExtAnimationSite::PassAnimationEvents()
{
    if (!IsSiteAnimationEnabled())
        return;
    HWND hWnd = GetSiteWindow();
    if (hWnd == nullptr)
        return;
    bool bDispatched = false;
    MSG msg;
    while (::PeekMessageA(&msg, hWnd, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        ::DispatchMessageA(&msg);
        bDispatched = true;
    }
    while (::PeekMessageA(&msg, hWnd, WM_MOUSEFIRST, 0x209, PM_REMOVE)) {
        ::DispatchMessageA(&msg);
        bDispatched = true;
    }
    if (bDispatched)
        FlushPendingPaintMessages(true, true, true);
}

void CExtAnimationSite::OnTimerReleased(UINT) {}

void CExtAnimationSite::RegisterClient(CExtAnimationClient* pClient)
{
    InsertClientAt(GetClientCount(true, true), pClient);
}

// Takes the client off the list as well as stopping its timer, so it cannot start again until it
// is registered anew. To end just the current run, use StopClientTimer. Returns false for a client
// not in the list.
bool CExtAnimationSite::StopClientAnimation(CExtAnimationClient* pClient, bool bDelete)
{
    return RemoveClients(FindClient(pClient), 1, bDelete) == 1;
}

// ---- hook sink -------------------------------------------------------------------------------

CExtAnimationSite::AnimationHookSink::AnimationHookSink()
    : CExtHookSink(false)
    , m_pSite(nullptr)
{
}

CExtAnimationSite::AnimationHookSink::~AnimationHookSink()
{
    Detach();
}

void CExtAnimationSite::AnimationHookSink::Detach()
{
    if (m_pSite == nullptr)
        return;
    CExtAnimationSite* pOld = m_pSite;
    // Cleared before the hooks go, so a message arriving meanwhile takes the base path and no
    // longer reaches the site.
    m_pSite = nullptr;
    RemoveAllWindowHooks();
    pOld->OnSiteHookDetached();
}

void CExtAnimationSite::AnimationHookSink::SetSite(CExtAnimationSite* pSite, bool bHook)
{
    if (pSite == m_pSite)
        return;
    Detach();
    m_pSite = pSite;
    if (m_pSite == nullptr)
        return;
    // With no window yet, the site is remembered but nothing is hooked and OnSiteHookAttached is
    // not called.
    HWND hWnd = m_pSite->GetSiteWindow();
    if (hWnd == nullptr)
        return;
    m_dwHookSinkFlags = bHook ? (m_dwHookSinkFlags | HookSinkEnabled)
                              : (m_dwHookSinkFlags & ~DWORD(HookSinkEnabled));
    if (bHook)
        SetupWindowHook(hWnd, false, false);
    // Called even when bHook is false, so it does not prove that a hook exists.
    m_pSite->OnSiteHookAttached();
}

bool CExtAnimationSite::AnimationHookSink::DispatchHookedMessage(LRESULT& lResult,
                                                                 HWND hWndHooked,
                                                                 UINT nMessage, WPARAM& wParam,
                                                                 LPARAM& lParam)
{
    if (m_pSite == nullptr || hWndHooked != m_pSite->GetSiteWindow())
        return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam,
                                                   lParam);
    // The window is going away, so the site is forgotten and told once: after WM_DESTROY has
    // cleared m_pSite, WM_NCDESTROY takes the branch above. A new window needs another
    // AnimationSiteInit.
    if (nMessage == WM_DESTROY || nMessage == WM_NCDESTROY) {
        CExtAnimationSite* pOld = m_pSite;
        m_pSite = nullptr;
        pOld->OnSiteHookDetached();
        return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam,
                                                   lParam);
    }
    if (m_pSite->OnSiteHookMessage(lResult, hWndHooked, nMessage, wParam, lParam))
        return true;
    return CExtHookSink::DispatchHookedMessage(lResult, hWndHooked, nMessage, wParam, lParam);
}

// ---- singleton -------------------------------------------------------------------------------

CExtAnimationSingleton::CExtAnimationSingleton(bool bEnabled, int nStep, int nStepCount,
                                               int nStepTime, const RECT* pRect)
    : CExtAnimationSite(bEnabled)
    , CExtAnimationClient(nullptr, bEnabled, false, nStep, nStepCount, nStepTime, pRect)
{
    // The client base was given no site; it joins here, when both bases are built and virtual
    // calls already reach this class.
    SetAnimationSite(this);
}

// Leaves the site and clears the pointer, so that ~CExtAnimationClient, which runs next, does not
// call the site again.
CExtAnimationSingleton::~CExtAnimationSingleton()
{
    if (m_pAnimationSite != nullptr) {
        m_pAnimationSite->StopClientAnimation(this, false);
        m_pAnimationSite = nullptr;
    }
}
