// The menu sounds on a short-lived worker thread: at most one thread at a time, later
// requests are dropped while it plays.
#include "CExtPopupBaseWnd.h"

#include "ExtStartup.h"
#include "ExtSoundPlayerExit.h"

#include <framework/lazylib.h>
#include <mmsystem.h>

#include <cstring>

IMPLEMENT_DYNCREATE(CExtSoundPlayer, CObject)

CExtSoundPlayer::PFN_PLAY_SOUND CExtSoundPlayer::g_pfnPlaySound = &FwPlaySoundA;

namespace {
CExtSoundPlayer* g_pInstalledPlayer = nullptr;
LONG g_nStartedThreads = 0;
// Bounds of the two waits: the worker copies its request at once; at exit a command sound
// still playing gets this long to end.
const DWORD g_nStartWaitMs = 5000;
const DWORD g_nExitWaitMs = 3000;

// A request with the worker's own handle of the idle event: the worker signals that handle
// and closes it, so the event lives as long as a worker may still signal it, also when the
// holder has closed its handle at exit.
struct SoundJob : CExtSoundPlayer::SoundRequest_t
{
    HANDLE m_hWorkerIdle;
};

void ReleaseRequest(SoundJob* pJob)
{
    if (::InterlockedDecrement(&pJob->m_nRefs) != 0)
        return;
    if (pJob->m_hStartEvent != nullptr)
        ::CloseHandle(pJob->m_hStartEvent);
    delete pJob;
}

DWORD WINAPI SoundWorker(LPVOID pParam)
{
    SoundJob* pJob = static_cast<SoundJob*>(pParam);
    char strSound[1024];
    std::memcpy(strSound, pJob->m_strSound, sizeof(strSound));
    strSound[sizeof(strSound) - 1] = '\0';
    const HMODULE hModule = pJob->m_hModule;
    const DWORD dwFlags = pJob->m_dwFlags;
    const HANDLE hIdle = pJob->m_hWorkerIdle;
    ::SetEvent(pJob->m_hStartEvent);
    ReleaseRequest(pJob);
    CExtSoundPlayer::PFN_PLAY_SOUND pfn =
        CExtSoundPlayer::g_pfnPlaySound != nullptr ? CExtSoundPlayer::g_pfnPlaySound : &FwPlaySoundA;
    if ((dwFlags & SND_ASYNC) != 0)
        pfn(nullptr, nullptr, SND_PURGE);
    pfn(strSound, hModule, dwFlags);
    ::SetEvent(hIdle);
    ::CloseHandle(hIdle);
    return 0;
}
} // namespace

CExtSoundPlayer::CExtSoundPlayerAutoPtr CExtSoundPlayer::g_SoundPlayer FW_REGISTRATION_ATTR;

CExtSoundPlayer::CExtSoundPlayerAutoPtr::CExtSoundPlayerAutoPtr()
    : m_pPlayer(new CExtSoundPlayer), m_hIdleEvent(::CreateEventA(nullptr, FALSE, TRUE, nullptr))
{
    ::InitializeCriticalSection(&m_cs);
}

CExtSoundPlayer::CExtSoundPlayerAutoPtr::~CExtSoundPlayerAutoPtr()
{
    ExtSoundPlayerShutdown(*this, g_nExitWaitMs);
    delete m_pPlayer;
    m_pPlayer = nullptr;
    ::DeleteCriticalSection(&m_cs);
}

bool ExtSoundPlayerShutdown(CExtSoundPlayer::CExtSoundPlayerAutoPtr& holder, DWORD dwWaitMs)
{
    // A worker still playing gets a bounded time to end; one that takes longer signals its
    // own handle of the event afterwards.
    if (holder.m_hIdleEvent == nullptr)
        return true;
    ::EnterCriticalSection(&holder.m_cs);
    const bool bIdle = ::WaitForSingleObject(holder.m_hIdleEvent, dwWaitMs) == WAIT_OBJECT_0;
    const HANDLE hIdle = holder.m_hIdleEvent;
    holder.m_hIdleEvent = nullptr;   // no request starts any more
    ::LeaveCriticalSection(&holder.m_cs);
    ::CloseHandle(hIdle);
    return bIdle;
}

bool ExtSoundPlayerStart(CExtSoundPlayer::CExtSoundPlayerAutoPtr& holder, LPCSTR strSound, DWORD dwFlags)
{
    ::EnterCriticalSection(&holder.m_cs);
    if (holder.m_hIdleEvent == nullptr || ::WaitForSingleObject(holder.m_hIdleEvent, 0) != WAIT_OBJECT_0) {
        ::LeaveCriticalSection(&holder.m_cs);
        return false;   // a sound still plays, or the player has shut down
    }
    SoundJob* pJob = new SoundJob;
    std::memset(static_cast<CExtSoundPlayer::SoundRequest_t*>(pJob), 0, sizeof(CExtSoundPlayer::SoundRequest_t));
    pJob->m_hWorkerIdle = nullptr;
    std::strncpy(pJob->m_strSound, strSound, sizeof(pJob->m_strSound) - 1);
    pJob->m_dwFlags = dwFlags;
    pJob->m_hStartEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    pJob->m_nRefs = 2;   // the caller and the worker
    const HANDLE hProcess = ::GetCurrentProcess();
    bool bStarted = false;
    if (pJob->m_hStartEvent != nullptr
        && ::DuplicateHandle(hProcess, holder.m_hIdleEvent, hProcess, &pJob->m_hWorkerIdle, 0, FALSE,
                             DUPLICATE_SAME_ACCESS)) {
        pJob->m_hThread = ::CreateThread(nullptr, 0, &SoundWorker, pJob, CREATE_SUSPENDED, &pJob->m_nThreadID);
        if (pJob->m_hThread != nullptr) {
            ::InterlockedIncrement(&g_nStartedThreads);
            ::SetThreadPriority(pJob->m_hThread, THREAD_PRIORITY_BELOW_NORMAL);
            ::ResumeThread(pJob->m_hThread);
            // Bounded: the request is shared, so a late worker still finds it.
            ::WaitForSingleObject(pJob->m_hStartEvent, g_nStartWaitMs);
            ::CloseHandle(pJob->m_hThread);
            bStarted = true;
        } else {
            ::CloseHandle(pJob->m_hWorkerIdle);
        }
    }
    if (!bStarted) {
        pJob->m_nRefs = 1;
        ::SetEvent(holder.m_hIdleEvent);
    }
    ReleaseRequest(pJob);
    ::LeaveCriticalSection(&holder.m_cs);
    return bStarted;
}

CExtSoundPlayer* CExtSoundPlayer::Get()
{
    return g_pInstalledPlayer != nullptr ? g_pInstalledPlayer : g_SoundPlayer.m_pPlayer;
}

CExtSoundPlayer* CExtSoundPlayer::Install(CExtSoundPlayer* pPlayer)
{
    CExtSoundPlayer* pOld = Get();
    g_pInstalledPlayer = pPlayer != g_SoundPlayer.m_pPlayer ? pPlayer : nullptr;
    return pOld;
}

bool CExtSoundPlayer::WaitIdle(DWORD dwTimeoutMs)
{
    HANDLE hIdle = g_SoundPlayer.m_hIdleEvent;
    if (hIdle == nullptr || ::WaitForSingleObject(hIdle, dwTimeoutMs) != WAIT_OBJECT_0)
        return false;
    ::SetEvent(hIdle);   // taken only to look: given back at once
    return true;
}

LONG CExtSoundPlayer::GetStartedThreadCount() { return ::InterlockedCompareExchange(&g_nStartedThreads, 0, 0); }

void CExtSoundPlayer::PlayUiSound(int nSoundID)
{
    switch (nSoundID) {
    case 1:
    case 2:
        StartRequest("MenuPopup", SND_ALIAS | SND_NOWAIT | SND_NODEFAULT | SND_ASYNC);
        break;
    case 3:
        StartRequest("MenuCommand", SND_ALIAS | SND_NOWAIT | SND_NODEFAULT);
        break;
    default:
        break;
    }
}

bool CExtSoundPlayer::StartRequest(LPCSTR strSound, DWORD dwFlags)
{
    return ExtSoundPlayerStart(g_SoundPlayer, strSound, dwFlags);
}

DWORD WINAPI CExtSoundPlayer::SoundThreadProc(LPVOID pParam)
{
    return SoundWorker(pParam);
}
