// The menu sound player: aliases and flags per sound, one worker thread at a time (a request
// while a sound plays is dropped), nothing for unknown ids; PlaySound is replaced by a
// recorder that can hold the "MenuCommand" sound as a long sound would.
#include "menutest_util.h"

#include <CExtPopupBaseWnd.h>
#include <ExtSoundPlayerExit.h>

#include <mmsystem.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

struct Played { std::string strSound; DWORD dwFlags; };

std::mutex g_lock;
std::vector<Played> g_played;
HANDLE g_hHold = nullptr;   // while not signalled, "MenuCommand" keeps playing

BOOL WINAPI RecordingPlaySound(LPCSTR strSound, HMODULE, DWORD dwFlags)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_played.push_back({strSound != nullptr ? strSound : "", dwFlags});
    }
    if (strSound != nullptr && std::string(strSound) == "MenuCommand" && g_hHold != nullptr)
        ::WaitForSingleObject(g_hHold, 5000);
    return TRUE;
}

std::vector<Played> PlayedSoFar()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_played;
}

class SoundPlayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(CExtSoundPlayer::WaitIdle(5000));
        g_played.clear();
        g_hHold = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        m_pOldPlayer = CExtSoundPlayer::Install(nullptr);   // the process's own player
        m_pfnOld = CExtSoundPlayer::g_pfnPlaySound;
        CExtSoundPlayer::g_pfnPlaySound = &RecordingPlaySound;
    }
    void TearDown() override
    {
        ::SetEvent(g_hHold);
        EXPECT_TRUE(CExtSoundPlayer::WaitIdle(5000));
        CExtSoundPlayer::g_pfnPlaySound = m_pfnOld;
        CExtSoundPlayer::Install(m_pOldPlayer);
        ::CloseHandle(g_hHold);
        g_hHold = nullptr;
    }
    CExtSoundPlayer* m_pOldPlayer = nullptr;
    CExtSoundPlayer::PFN_PLAY_SOUND m_pfnOld = nullptr;
};

} // namespace

TEST_F(SoundPlayer, PopupAndCommandSoundsWithTheirFlags)
{
    CExtSoundPlayer::Get()->PlayUiSound(2);
    ASSERT_TRUE(CExtSoundPlayer::WaitIdle(5000));
    ::SetEvent(g_hHold);
    CExtSoundPlayer::Get()->PlayUiSound(3);
    ASSERT_TRUE(CExtSoundPlayer::WaitIdle(5000));
    CExtSoundPlayer::Get()->PlayUiSound(1);
    ASSERT_TRUE(CExtSoundPlayer::WaitIdle(5000));
    const std::vector<Played> played = PlayedSoFar();
    // The asynchronous popup sound stops what still plays first.
    const Played expected[] = {
        {"", SND_PURGE},
        {"MenuPopup", 0x12003},
        {"MenuCommand", 0x12002},
        {"", SND_PURGE},
        {"MenuPopup", 0x12003},
    };
    ASSERT_EQ(std::size(expected), played.size());
    for (size_t i = 0; i < played.size(); ++i) {
        EXPECT_EQ(expected[i].strSound, played[i].strSound) << i;
        EXPECT_EQ(expected[i].dwFlags, played[i].dwFlags) << i;
    }
}

TEST_F(SoundPlayer, ARequestWhileASoundPlaysIsDroppedAndUnknownIdsStartNoThread)
{
    const LONG nThreads = CExtSoundPlayer::GetStartedThreadCount();
    CExtSoundPlayer::Get()->PlayUiSound(3);   // held playing
    EXPECT_FALSE(CExtSoundPlayer::WaitIdle(50));
    CExtSoundPlayer::Get()->PlayUiSound(3);   // dropped
    CExtSoundPlayer::Get()->PlayUiSound(2);   // dropped
    EXPECT_EQ(nThreads + 1, CExtSoundPlayer::GetStartedThreadCount());
    ::SetEvent(g_hHold);
    ASSERT_TRUE(CExtSoundPlayer::WaitIdle(5000));
    EXPECT_EQ(1u, PlayedSoFar().size());
    for (int nID : {0, 4, -1, 100})
        CExtSoundPlayer::Get()->PlayUiSound(nID);
    EXPECT_EQ(nThreads + 1, CExtSoundPlayer::GetStartedThreadCount());
    EXPECT_EQ(1u, PlayedSoFar().size());
    // Once the first has ended, the next plays.
    CExtSoundPlayer::Get()->PlayUiSound(3);
    ASSERT_TRUE(CExtSoundPlayer::WaitIdle(5000));
    EXPECT_EQ(nThreads + 2, CExtSoundPlayer::GetStartedThreadCount());
    EXPECT_EQ(2u, PlayedSoFar().size());
}

namespace {

const char kExitMarkVar[] = "TELV_SOUND_EXIT_MARK";
char g_strExitMark[MAX_PATH] = "";

// The sound function of the child run: the command sound plays a while, then writes its mark.
BOOL WINAPI SlowCommandSound(LPCSTR strSound, HMODULE, DWORD)
{
    if (strSound == nullptr || std::string(strSound) != "MenuCommand")
        return TRUE;
    ::Sleep(300);
    if (FILE* f = std::fopen(g_strExitMark, "w")) {
        std::fputs("ended", f);
        std::fclose(f);
    }
    return TRUE;
}

} // namespace

// A command sound still playing when the program ends plays to its end before the player's
// objects go. This program runs itself once more for the test: the child starts a command
// sound that takes 300 ms and leaves at once through the run time's exit; its sound writes
// a mark when it has ended.
TEST(SoundPlayerExit, ASoundStillPlayingAtExitEndsBeforeThePlayerGoes)
{
    if (::GetEnvironmentVariableA(kExitMarkVar, g_strExitMark, sizeof(g_strExitMark)) > 0) {
        CExtSoundPlayer::Install(nullptr);
        CExtSoundPlayer::g_pfnPlaySound = &SlowCommandSound;
        CExtSoundPlayer::Get()->PlayUiSound(3);
        std::exit(CExtSoundPlayer::WaitIdle(0) ? 3 : 0);   // 3: the sound did not start
    }
    char strTemp[MAX_PATH], strMark[MAX_PATH];
    ASSERT_NE(0u, ::GetTempPathA(sizeof(strTemp), strTemp));
    ASSERT_NE(0u, ::GetTempFileNameA(strTemp, "snd", 0, strMark));
    ::DeleteFileA(strMark);
    char strExe[MAX_PATH];
    ASSERT_NE(0u, ::GetModuleFileNameA(nullptr, strExe, sizeof(strExe)));
    std::string strCmd = std::string("\"") + strExe + "\" --gtest_filter=SoundPlayerExit.*";
    std::vector<char> cmd(strCmd.begin(), strCmd.end());
    cmd.push_back('\0');
    ASSERT_TRUE(::SetEnvironmentVariableA(kExitMarkVar, strMark));
    STARTUPINFOA si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    const BOOL bStarted = ::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    ::SetEnvironmentVariableA(kExitMarkVar, nullptr);
    ASSERT_TRUE(bStarted);
    const DWORD dwWait = ::WaitForSingleObject(pi.hProcess, 60000);
    DWORD dwExit = 1;
    ::GetExitCodeProcess(pi.hProcess, &dwExit);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ASSERT_EQ(WAIT_OBJECT_0, dwWait);
    EXPECT_EQ(0u, dwExit);
    std::string strText;
    if (FILE* f = std::fopen(strMark, "r")) {
        char buf[16] = "";
        if (std::fgets(buf, sizeof(buf), f) != nullptr)
            strText = buf;
        std::fclose(f);
    }
    ::DeleteFileA(strMark);
    EXPECT_EQ("ended", strText);
}

namespace {

std::atomic<DWORD> g_nHeldWorker{0};   // the thread of the held command sound

BOOL WINAPI HeldCommandSound(LPCSTR strSound, HMODULE hModule, DWORD dwFlags)
{
    if (strSound != nullptr && std::string(strSound) == "MenuCommand")
        g_nHeldWorker = ::GetCurrentThreadId();
    return RecordingPlaySound(strSound, hModule, dwFlags);
}

} // namespace

// A holder ends while its sound still plays past the bounded wait (the program's exit): the
// sound, when it ends later, still signals the holder's idle event (an observer keeps a
// handle of it) and no other object, also when a new object took the closed handle's value.
TEST_F(SoundPlayer, ASoundOutlivingTheExitWaitSignalsItsOwnEventAndNothingElse)
{
    CExtSoundPlayer::g_pfnPlaySound = &HeldCommandSound;
    g_nHeldWorker = 0;
    HANDLE hObserver = nullptr;
    HANDLE hWorker = nullptr;
    HANDLE hStranger = nullptr;
    {
        CExtSoundPlayer::CExtSoundPlayerAutoPtr holder;
        ASSERT_NE(nullptr, holder.m_hIdleEvent);
        const HANDLE hProcess = ::GetCurrentProcess();
        ASSERT_TRUE(::DuplicateHandle(hProcess, holder.m_hIdleEvent, hProcess, &hObserver, 0, FALSE,
                                      DUPLICATE_SAME_ACCESS));
        ASSERT_TRUE(ExtSoundPlayerStart(holder, "MenuCommand", SND_ALIAS | SND_NOWAIT | SND_NODEFAULT));
        ASSERT_TRUE(menutest::PumpUntil([] { return g_nHeldWorker != 0; }));
        hWorker = ::OpenThread(SYNCHRONIZE, FALSE, g_nHeldWorker);
        ASSERT_NE(nullptr, hWorker);
        // The sound is held: the wait runs out and the holder's handle goes.
        EXPECT_FALSE(ExtSoundPlayerShutdown(holder, 0));
        EXPECT_EQ(nullptr, holder.m_hIdleEvent);
        EXPECT_FALSE(ExtSoundPlayerStart(holder, "MenuPopup", SND_ALIAS | SND_ASYNC));
        hStranger = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        ASSERT_NE(nullptr, hStranger);
    }
    // The holder is gone; the sound ends now.
    ::SetEvent(g_hHold);
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hWorker, 10000));
    EXPECT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(hObserver, 0));
    EXPECT_EQ(WAIT_TIMEOUT, ::WaitForSingleObject(hStranger, 0));
    ::CloseHandle(hStranger);
    ::CloseHandle(hWorker);
    ::CloseHandle(hObserver);
}
