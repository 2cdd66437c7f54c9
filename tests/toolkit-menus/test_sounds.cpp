// The menu sound player: aliases and flags per sound, one worker thread at a time (a request
// while a sound plays is dropped), nothing for unknown ids; PlaySound is replaced by a
// recorder that can hold the "MenuCommand" sound as a long sound would.
#include "menutest_util.h"

#include <CExtPopupBaseWnd.h>

#include <mmsystem.h>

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
