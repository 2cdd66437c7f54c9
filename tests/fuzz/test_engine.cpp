// The mutation engine itself: repeatable inputs, truncations first, the allocation guard.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "FuzzEngine.h"

using namespace telv_fuzz;

namespace
{
Target Small()
{
    Target t;
    t.name = "engine";
    t.seeds = {Bytes{1, 2, 3, 4}, Bytes(5000, 0xAB)};
    t.run = [](const Bytes&) { return Verdict::Loaded(); };
    return t;
}
}  // namespace

TEST(FuzzEngine, InputsDependOnlyOnSeedAndIndex)
{
    const Target t = Small();
    // The short seed's truncations come at the even indices first, every length once; the
    // long seed has none.
    EXPECT_EQ(Bytes(), MakeInput(t, 1, 0));
    EXPECT_EQ((Bytes{1, 2, 3}), MakeInput(t, 9, 6));
    int differ = 0;
    for (uint64_t i = 8; i < 200; ++i) {
        EXPECT_EQ(MakeInput(t, 7, i), MakeInput(t, 7, i)) << i;
        if (MakeInput(t, 7, i) != MakeInput(t, 8, i))
            ++differ;
    }
    EXPECT_GT(differ, 140);
    // Mutations change the seeds, and not always in the same way.
    std::vector<Bytes> seen;
    for (uint64_t i = 8; i < 100; ++i) {
        const Bytes b = MakeInput(t, 7, i);
        if (std::find(seen.begin(), seen.end(), b) == seen.end())
            seen.push_back(b);
    }
    EXPECT_GT(seen.size(), 75u);
}

TEST(FuzzEngine, AllocationsOverTheCapAreFaults)
{
    Target t = Small();
    t.allocationCap = 1u << 20;
    t.run = [](const Bytes&) {
        void* p = std::malloc(8u << 20);
        const bool refused = p == nullptr;
        std::free(p);
        return refused ? Verdict::Refused() : Verdict::Loaded();
    };
    const Verdict v = CheckOne(t, Bytes{1});
    EXPECT_EQ(Outcome::Fault, v.outcome);
    EXPECT_NE(std::string::npos, v.detail.find("8388608")) << v.detail;
    // operator new goes through the same guard.
    t.run = [](const Bytes&) {
        std::vector<char> big(4u << 20);
        return Verdict::Loaded();
    };
    EXPECT_EQ(Outcome::Fault, CheckOne(t, Bytes{1}).outcome);
    // Within the cap nothing is reported, and outside a check nothing is refused.
    t.run = [](const Bytes&) {
        std::vector<char> ok(512u << 10);
        return Verdict::Loaded();
    };
    EXPECT_EQ(Outcome::Loaded, CheckOne(t, Bytes{1}).outcome);
    void* p = std::malloc(80u << 20);
    EXPECT_NE(nullptr, p);
    std::free(p);
}

// A parser that keeps allocating small blocks until the total cap stops it: the check ends
// with a fault that names the cap, whatever the parser does with the refusal (lets it escape
// as bad_alloc, or catches it and goes on allocating), and the process goes on normally.
TEST(FuzzEngine, TheTotalCapEndsACheckWithAFaultAndNothingElse)
{
    Target t = Small();
    t.allocationTotalCap = 256u << 10;
    t.run = [](const Bytes&) {
        std::vector<std::string> blocks;
        for (int i = 0; i < 4000; ++i)
            blocks.emplace_back(1000, 'x');
        return Verdict::Loaded();
    };
    Verdict v = CheckOne(t, Bytes{1});
    EXPECT_EQ(Outcome::Fault, v.outcome);
    EXPECT_NE(std::string::npos, v.detail.find("over the cap")) << v.detail;
    // The parser's own handler catches the refusal and builds an error text.
    t.run = [](const Bytes&) {
        std::vector<std::string> blocks;
        try {
            for (int i = 0; i < 4000; ++i)
                blocks.emplace_back(1000, 'x');
        } catch (const std::bad_alloc&) {
            std::string text = "Zu wenig Speicher nach " + std::to_string(blocks.size()) + " Bl\xF6" "cken";
            return Verdict::Refused();
        }
        return Verdict::Loaded();
    };
    v = CheckOne(t, Bytes{1});
    EXPECT_EQ(Outcome::Fault, v.outcome);
    EXPECT_NE(std::string::npos, v.detail.find("over the cap")) << v.detail;
    // Afterwards the program allocates as before, small and large.
    std::vector<std::string> after(2000, std::string(1000, 'y'));
    EXPECT_EQ(2000u, after.size());
    void* p = std::malloc(80u << 20);
    EXPECT_NE(nullptr, p);
    std::free(p);
}

// A freed block of 4 KB to 1 MB is handed out again for the next request of its size, and only
// then; the guard sees every request, kept blocks too.
namespace
{
// The blocks escape, so no call of the pairs below is left out.
void* volatile g_pSeen = nullptr;
void* Take(size_t n)
{
    void* p = std::malloc(n);
    g_pSeen = p;
    return p;
}
}  // namespace

TEST(FuzzEngine, FreedBigBlocksComeBackForTheirSizeAndStillPassTheGuard)
{
    void* p = Take(20000);
    ASSERT_NE(nullptr, p);
    std::free(p);
    void* pOther = Take(30000); // another size: not the kept block
    EXPECT_NE(p, pOther);
    void* pAgain = Take(20000);
    EXPECT_EQ(p, pAgain);
    // A block grown by realloc is kept under its new size.
    void* pGrown = std::realloc(pAgain, 50000);
    g_pSeen = pGrown;
    ASSERT_NE(nullptr, pGrown);
    std::free(pGrown);
    void* pGrownAgain = Take(50000);
    EXPECT_EQ(pGrown, pGrownAgain);
    std::free(pGrownAgain);
    std::free(pOther);
    // Many sizes that come once each do not end the keeping for a size that comes again.
    for (size_t i = 0; i < 100; ++i)
        std::free(Take(5001 + 7 * i));
    void* pLater = Take(20000);
    std::free(pLater);
    EXPECT_EQ(pLater, Take(20000));
    std::free(pLater);

    // A kept block of the size asked for does not get past a cap.
    AllocationGuard::Arm(10000, 1u << 20);
    void* pCapped = Take(20000);
    AllocationGuard::Disarm();
    EXPECT_EQ(nullptr, pCapped);
    EXPECT_EQ(20000u, AllocationGuard::Refused());
    // Kept blocks count towards the total: 20000 + 30000 bytes is over a total cap of 40000.
    AllocationGuard::Arm(1u << 20, 40000);
    void* pFirst = Take(20000);
    void* pSecond = Take(30000);
    AllocationGuard::Disarm();
    EXPECT_NE(nullptr, pFirst);
    EXPECT_EQ(nullptr, pSecond);
    EXPECT_EQ(30000u, AllocationGuard::Refused());
    std::free(pFirst);
}

TEST(FuzzEngine, UndocumentedExceptionsAreFaults)
{
    Target t = Small();
    t.run = [](const Bytes&) -> Verdict { throw 42; };
    EXPECT_EQ(Outcome::Fault, CheckOne(t, Bytes{1}).outcome);
    EXPECT_EQ((Bytes{0x12, 0xAB, 0x00}), FromHex("12 ab\n00"));
}

namespace
{
// The child run of the next test: one input that faults or never ends.
Target Misbehaving(const std::string& how)
{
    Target t;
    t.name = "engine";
    t.seeds = {Bytes{7, 7, 7}};
    t.run = [how](const Bytes& b) {
        if (how == "crash") {
            volatile int* p = nullptr;
            *p = b.empty() ? 1 : b[0];
        }
        for (volatile bool forever = true; forever;)
            ::Sleep(10);
        return Verdict::Loaded();
    };
    return t;
}

std::string EnvText(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}
}  // namespace

TEST(FuzzEngine, ChildRun)
{
    const std::string how = EnvText("TELV_FUZZ_CHILD");
    if (how.empty())
        GTEST_SKIP() << "run by CrashesAndHangsEndTheRunWithTheInputWritten";
    Options o = OptionsFromEnvironment(1);
    telv_fuzz::Run(Misbehaving(how), o);
}

TEST(FuzzEngine, CrashesAndHangsEndTheRunWithTheInputWritten)
{
    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    char temp[MAX_PATH] = {};
    ::GetTempPathA(MAX_PATH, temp);
    const std::string dir = std::string(temp) + "telv-fuzz-child-" + std::to_string(::GetCurrentProcessId());
    struct Case { const char* how; DWORD exitCode; const char* file; };
    const Case cases[] = {{"crash", 3, "engine-seed1-input0-crash.bin"}, {"hang", 4, "engine-seed1-input0-hang.bin"}};
    for (const Case& c : cases) {
        ::SetEnvironmentVariableA("TELV_FUZZ_CHILD", c.how);
        ::SetEnvironmentVariableA("TELV_FUZZ_OUT", dir.c_str());
        ::SetEnvironmentVariableA("TELV_FUZZ_TIME_LIMIT", "0.5");
        ::SetEnvironmentVariableA("TELV_FUZZ_SEED", "1");
        ::SetEnvironmentVariableA("TELV_FUZZ_FIRST", "0");
        ::SetEnvironmentVariableA("TELV_FUZZ_COUNT", "1");
        std::string cmd = std::string("\"") + exe + "\" --gtest_filter=FuzzEngine.ChildRun";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        ASSERT_TRUE(::CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
        ASSERT_EQ(WAIT_OBJECT_0, ::WaitForSingleObject(pi.hProcess, 60000)) << c.how;
        DWORD code = 0;
        ::GetExitCodeProcess(pi.hProcess, &code);
        ::CloseHandle(pi.hThread);
        ::CloseHandle(pi.hProcess);
        EXPECT_EQ(c.exitCode, code) << c.how;
        const std::string file = dir + "\\" + c.file;
        EXPECT_NE(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(file.c_str())) << file;
        ::DeleteFileA(file.c_str());
    }
    for (const char* v : {"TELV_FUZZ_CHILD", "TELV_FUZZ_OUT", "TELV_FUZZ_TIME_LIMIT", "TELV_FUZZ_SEED", "TELV_FUZZ_FIRST",
                          "TELV_FUZZ_COUNT"})
        ::SetEnvironmentVariableA(v, nullptr);
    ::RemoveDirectoryA(dir.c_str());
}
