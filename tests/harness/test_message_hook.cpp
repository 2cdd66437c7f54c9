// The thread message watches of the test helpers: however many watches run at once, each one
// sees each message of its kind exactly once, and a watch ended by another one's watcher sees
// nothing more.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>

#include "ThreadMessageHook.h"

namespace {

const UINT kProbe = WM_APP + 0x51;

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    return DefWindowProcA(hwnd, msg, wp, lp);
}

class MessageWatches : public ::testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ProbeProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TelvHarnessProbe";
        RegisterClassA(&wc);
        m_hWnd = CreateWindowA("TelvHarnessProbe", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(nullptr, m_hWnd);
    }
    void TearDown() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow(m_hWnd);
    }
    // Posts the probe with the given tag and takes it from the queue with a removing peek.
    void PostAndTake(WPARAM tag)
    {
        ASSERT_TRUE(PostMessageA(m_hWnd, kProbe, tag, 0));
        MSG msg;
        ASSERT_TRUE(PeekMessageA(&msg, m_hWnd, kProbe, kProbe, PM_REMOVE));
        ASSERT_EQ(tag, msg.wParam);
    }
    HWND m_hWnd = nullptr;
};

struct Counter
{
    int looked = 0;    // probes taken from the queue
    int sent = 0;      // probes sent to the window
};

TEST_F(MessageWatches, EachWatchSeesEachMessageOnce)
{
    struct Case { const char* name; int nLook; int nSent; };
    const Case cases[] = {
        {"one look watch", 1, 0},
        {"two look watches", 2, 0},
        {"three look watches", 3, 0},
        {"two sent watches", 0, 2},
        {"two of each", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Counter> counts(c.nLook + c.nSent);
        std::vector<std::unique_ptr<telvtest::MessageLookWatch>> looks;
        std::vector<std::unique_ptr<telvtest::SentMessageWatch>> sents;
        for (int i = 0; i < c.nLook; ++i)
            looks.push_back(std::make_unique<telvtest::MessageLookWatch>([&counts, i](const MSG& msg, bool bRemoved) {
                if (msg.message == kProbe && bRemoved)
                    ++counts[i].looked;
            }));
        for (int i = 0; i < c.nSent; ++i)
            sents.push_back(std::make_unique<telvtest::SentMessageWatch>([&counts, c, i](const CWPSTRUCT& msg) {
                if (msg.message == kProbe)
                    ++counts[c.nLook + i].sent;
            }));
        for (const auto& p : looks)
            ASSERT_TRUE(p->IsHooked());
        for (const auto& p : sents)
            ASSERT_TRUE(p->IsHooked());

        PostAndTake(1);
        SendMessageA(m_hWnd, kProbe, 2, 0);

        for (int i = 0; i < c.nLook + c.nSent; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(i < c.nLook ? 1 : 0, counts[i].looked);
            EXPECT_EQ(i < c.nLook ? 0 : 1, counts[i].sent);
        }
    }
}

TEST_F(MessageWatches, EndedWatchesSeeNothingAndANewOneSeesAgain)
{
    int nFirst = 0, nSecond = 0;
    std::unique_ptr<telvtest::MessageLookWatch> second;
    // The first watch (started first, so it runs first) ends the second one at the first
    // probe, before the second has looked at it.
    auto first = std::make_unique<telvtest::MessageLookWatch>([&](const MSG& msg, bool bRemoved) {
        if (msg.message == kProbe && bRemoved) {
            ++nFirst;
            second.reset();
        }
    });
    second = std::make_unique<telvtest::MessageLookWatch>([&](const MSG& msg, bool bRemoved) {
        if (msg.message == kProbe && bRemoved)
            ++nSecond;
    });
    PostAndTake(1);
    PostAndTake(2);
    EXPECT_EQ(2, nFirst);
    EXPECT_EQ(0, nSecond);

    // Every watch gone: the thread's hook goes too, and a new watch sets it again.
    first.reset();
    int nThird = 0;
    telvtest::MessageLookWatch third([&](const MSG& msg, bool bRemoved) {
        if (msg.message == kProbe && bRemoved)
            ++nThird;
    });
    ASSERT_TRUE(third.IsHooked());
    PostAndTake(3);
    EXPECT_EQ(1, nThird);
    EXPECT_EQ(2, nFirst);
}

} // namespace
