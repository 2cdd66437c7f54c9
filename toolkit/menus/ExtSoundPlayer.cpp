// The menu sounds on a short-lived worker thread: at most one thread at a time, later
// requests are dropped while it plays.
#include "CExtPopupBaseWnd.h"

#include "ExtStartup.h"

#include <mmsystem.h>

#include <cstring>

IMPLEMENT_DYNCREATE(CExtSoundPlayer, CObject)

CExtSoundPlayer::PFN_PLAY_SOUND CExtSoundPlayer::g_pfnPlaySound = &::PlaySoundA;

namespace {
CExtSoundPlayer* g_pInstalledPlayer = nullptr;
LONG g_nStartedThreads = 0;
// Bounds of the two waits: the worker copies its request at once; at exit a command sound
// still playing gets this long to end.
const DWORD g_nStartWaitMs = 5000;
const DWORD g_nExitWaitMs = 3000;

void ReleaseRequest(CExtSoundPlayer::SoundRequest_t* pReq)
{
    if (::InterlockedDecrement(&pReq->m_nRefs) != 0)
        return;
    if (pReq->m_hStartEvent != nullptr)
        ::CloseHandle(pReq->m_hStartEvent);
    delete pReq;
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
    // A worker still playing ends before the objects it signals go.
    if (m_hIdleEvent != nullptr)
        ::WaitForSingleObject(m_hIdleEvent, g_nExitWaitMs);
    delete m_pPlayer;
    m_pPlayer = nullptr;
    ::DeleteCriticalSection(&m_cs);
    if (m_hIdleEvent != nullptr)
        ::CloseHandle(m_hIdleEvent);
    m_hIdleEvent = nullptr;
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
    CExtSoundPlayerAutoPtr& holder = g_SoundPlayer;
    if (holder.m_hIdleEvent == nullptr)
        return false;
    ::EnterCriticalSection(&holder.m_cs);
    if (::WaitForSingleObject(holder.m_hIdleEvent, 0) != WAIT_OBJECT_0) {
        ::LeaveCriticalSection(&holder.m_cs);
        return false;   // a sound still plays
    }
    SoundRequest_t* pReq = new SoundRequest_t;
    std::memset(pReq, 0, sizeof(*pReq));
    std::strncpy(pReq->m_strSound, strSound, sizeof(pReq->m_strSound) - 1);
    pReq->m_dwFlags = dwFlags;
    pReq->m_hStartEvent = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    pReq->m_nRefs = 2;   // the caller and the worker
    bool bStarted = false;
    if (pReq->m_hStartEvent != nullptr) {
        pReq->m_hThread = ::CreateThread(nullptr, 0, &SoundThreadProc, pReq, CREATE_SUSPENDED, &pReq->m_nThreadID);
        if (pReq->m_hThread != nullptr) {
            ::InterlockedIncrement(&g_nStartedThreads);
            ::SetThreadPriority(pReq->m_hThread, THREAD_PRIORITY_BELOW_NORMAL);
            ::ResumeThread(pReq->m_hThread);
            // Bounded: the request is shared, so a late worker still finds it.
            ::WaitForSingleObject(pReq->m_hStartEvent, g_nStartWaitMs);
            ::CloseHandle(pReq->m_hThread);
            bStarted = true;
        }
    }
    if (!bStarted) {
        pReq->m_nRefs = 1;
        ::SetEvent(holder.m_hIdleEvent);
    }
    ReleaseRequest(pReq);
    ::LeaveCriticalSection(&holder.m_cs);
    return bStarted;
}

DWORD WINAPI CExtSoundPlayer::SoundThreadProc(LPVOID pParam)
{
    SoundRequest_t* pReq = static_cast<SoundRequest_t*>(pParam);
    char strSound[1024];
    std::memcpy(strSound, pReq->m_strSound, sizeof(strSound));
    strSound[sizeof(strSound) - 1] = '\0';
    const HMODULE hModule = pReq->m_hModule;
    const DWORD dwFlags = pReq->m_dwFlags;
    ::SetEvent(pReq->m_hStartEvent);
    ReleaseRequest(pReq);
    PFN_PLAY_SOUND pfn = g_pfnPlaySound != nullptr ? g_pfnPlaySound : &::PlaySoundA;
    if ((dwFlags & SND_ASYNC) != 0)
        pfn(nullptr, nullptr, SND_PURGE);
    pfn(strSound, hModule, dwFlags);
    ::SetEvent(g_SoundPlayer.m_hIdleEvent);
    return 0;
}
