#include "FuzzEngine.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <malloc.h>

#include "TestPaths.h"

namespace telv_fuzz
{
// ---- random numbers --------------------------------------------------------------------

uint64_t Rng::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

namespace
{
// Inputs never grow beyond this (repeated blocks); the parsers' own limits are far below.
const size_t kMaxInputSize = 1u << 20;
// Seeds up to this size get every truncation before the random mutations start.
const size_t kShortSeed = 4096;

// ---- mutations -------------------------------------------------------------------------

const uint32_t kExtremes32[] = {0u, 0xFFFFFFFFu, 0x7FFFu, 0xFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                0xFFFEu, 0x8000u, 0x10000u, 1u};
const uint8_t kExtremes8[] = {0, 0xFF, 0x7F, 0x80, 0xFE, 1};
const char* const kExtremeNumerals[] = {"0", "-1", "32767", "65535", "2147483647", "4294967295",
                                        "-2147483648", "0xFFFFFFFF", "0x7FFFFFFF",
                                        "99999999999999999999", "0x", "1e9", "-0"};

void PutLE(Bytes& b, size_t at, uint32_t v, int width)
{
    for (int i = 0; i < width && at + i < b.size(); ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void BitFlip(Bytes& b, Rng& r)
{
    if (!b.empty())
        b[r.Below(static_cast<uint32_t>(b.size()))] ^= static_cast<unsigned char>(1u << r.Below(8));
}

void ByteSet(Bytes& b, Rng& r)
{
    if (b.empty())
        return;
    unsigned char& c = b[r.Below(static_cast<uint32_t>(b.size()))];
    c = r.OneIn(2) ? static_cast<unsigned char>(~c) : static_cast<unsigned char>(r.Next());
}

void Extreme(Bytes& b, Rng& r)
{
    if (b.empty())
        return;
    static const int kWidths[] = {1, 2, 4};
    const int width = kWidths[r.Below(3)];
    const size_t at = r.Below(static_cast<uint32_t>(b.size()));
    const uint32_t v = width == 1 ? kExtremes8[r.Below(sizeof kExtremes8)]
                                  : kExtremes32[r.Below(sizeof kExtremes32 / sizeof kExtremes32[0])];
    PutLE(b, at, v, width);
}

void Truncate(Bytes& b, Rng& r)
{
    b.resize(b.empty() ? 0 : r.Below(static_cast<uint32_t>(b.size())));
}

void Splice(Bytes& b, const std::vector<Bytes>& seeds, Rng& r)
{
    const Bytes& other = seeds[r.Below(static_cast<uint32_t>(seeds.size()))];
    const size_t cut = b.empty() ? 0 : r.Below(static_cast<uint32_t>(b.size() + 1));
    const size_t from = other.empty() ? 0 : r.Below(static_cast<uint32_t>(other.size() + 1));
    b.resize(cut);
    b.insert(b.end(), other.begin() + static_cast<std::ptrdiff_t>(from), other.end());
}

void RepeatBlock(Bytes& b, Rng& r)
{
    if (b.empty())
        return;
    const size_t a = r.Below(static_cast<uint32_t>(b.size()));
    const size_t len = 1 + r.Below(static_cast<uint32_t>(std::min<size_t>(b.size() - a, 256)));
    const int times = 1 + static_cast<int>(r.Below(r.OneIn(8) ? 200 : 8));
    const Bytes block(b.begin() + static_cast<std::ptrdiff_t>(a),
                      b.begin() + static_cast<std::ptrdiff_t>(a + len));
    Bytes out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(a + len));
    for (int i = 0; i < times && out.size() + block.size() < kMaxInputSize; ++i)
        out.insert(out.end(), block.begin(), block.end());
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(a + len), b.end());
    b.swap(out);
}

void RemoveBlock(Bytes& b, Rng& r)
{
    if (b.empty())
        return;
    const size_t a = r.Below(static_cast<uint32_t>(b.size()));
    const size_t len = 1 + r.Below(static_cast<uint32_t>(std::min<size_t>(b.size() - a, 64)));
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(a), b.begin() + static_cast<std::ptrdiff_t>(a + len));
}

void InsertBytes(Bytes& b, Rng& r)
{
    const size_t at = r.Below(static_cast<uint32_t>(b.size() + 1));
    const size_t len = 1 + r.Below(16);
    Bytes ins(len);
    for (auto& c : ins)
        c = static_cast<unsigned char>(r.Next());
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), ins.begin(), ins.end());
}

// Text: a run of digits (with an optional 0x) replaced by an extreme numeral.
void TextNumeral(Bytes& b, Rng& r)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < b.size(); ++i)
        if (std::isdigit(b[i]) && (i == 0 || !std::isalnum(b[i - 1])))
            starts.push_back(i);
    if (starts.empty())
        return;
    const size_t a = starts[r.Below(static_cast<uint32_t>(starts.size()))];
    size_t e = a;
    if (e + 1 < b.size() && b[e] == '0' && (b[e + 1] == 'x' || b[e + 1] == 'X'))
        e += 2;
    while (e < b.size() && std::isxdigit(b[e]))
        ++e;
    const char* n = kExtremeNumerals[r.Below(sizeof kExtremeNumerals / sizeof kExtremeNumerals[0])];
    b.erase(b.begin() + static_cast<std::ptrdiff_t>(a), b.begin() + static_cast<std::ptrdiff_t>(e));
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(a), n, n + std::strlen(n));
}

// Text: one line duplicated (up to many times) or dropped.
void TextLine(Bytes& b, Rng& r)
{
    std::vector<size_t> starts{0};
    for (size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == '\n')
            starts.push_back(i + 1);
    const size_t k = r.Below(static_cast<uint32_t>(starts.size()));
    const size_t a = starts[k];
    const size_t e = k + 1 < starts.size() ? starts[k + 1] : b.size();
    const Bytes line(b.begin() + static_cast<std::ptrdiff_t>(a), b.begin() + static_cast<std::ptrdiff_t>(e));
    if (r.OneIn(3)) {
        b.erase(b.begin() + static_cast<std::ptrdiff_t>(a), b.begin() + static_cast<std::ptrdiff_t>(e));
        return;
    }
    const int times = 1 + static_cast<int>(r.Below(r.OneIn(4) ? 2000 : 4));
    Bytes ins;
    for (int i = 0; i < times && ins.size() + b.size() < kMaxInputSize; ++i)
        ins.insert(ins.end(), line.begin(), line.end());
    b.insert(b.begin() + static_cast<std::ptrdiff_t>(e), ins.begin(), ins.end());
}

void MutateOnce(Bytes& b, const Target& t, Rng& r)
{
    const uint32_t kinds = t.text ? 11 : 9;
    switch (r.Below(kinds)) {
    case 0: BitFlip(b, r); break;
    case 1: ByteSet(b, r); break;
    case 2: case 3: Extreme(b, r); break;
    case 4: Truncate(b, r); break;
    case 5: Splice(b, t.seeds, r); break;
    case 6: RepeatBlock(b, r); break;
    case 7: RemoveBlock(b, r); break;
    case 8: InsertBytes(b, r); break;
    case 9: TextNumeral(b, r); break;
    default: TextLine(b, r); break;
    }
    if (b.size() > kMaxInputSize)
        b.resize(kMaxInputSize);
}

// ---- the allocation guard ----------------------------------------------------------------

std::atomic<bool> g_armed{false};
std::atomic<size_t> g_cap{0}, g_totalCap{0}, g_total{0}, g_refused{0};

// Once the total cap has refused something, the input is a fault already; what the parser
// (and the C++ runtime throwing bad_alloc) then allocates to report the refusal gets this much
// more room. Refusing every later allocation as well made the runtime's own error handling
// fail in turn and end the whole process without a report.
constexpr size_t kErrorPathRoom = 1u << 20;

bool AllocationAllowed(size_t n)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return true;
    size_t limit = g_totalCap.load(std::memory_order_relaxed);
    if (g_refused.load(std::memory_order_relaxed) != 0)
        limit = limit > static_cast<size_t>(-1) - kErrorPathRoom ? static_cast<size_t>(-1) : limit + kErrorPathRoom;
    // Only what is granted counts towards the total.
    const size_t total = g_total.load(std::memory_order_relaxed);
    if (n > g_cap.load(std::memory_order_relaxed) || n > limit || total > limit - n) {
        size_t was = g_refused.load(std::memory_order_relaxed);
        if (n > was)
            g_refused.store(n, std::memory_order_relaxed);
        return false;
    }
    g_total.fetch_add(n, std::memory_order_relaxed);
    return true;
}

// ---- crash and hang reports --------------------------------------------------------------

// What the crash filter and the watchdog need to write the input in progress; kept in
// fixed storage, since neither may allocate.
struct InProgress
{
    const Bytes* input = nullptr;
    char path[MAX_PATH * 2] = {};
    std::atomic<long long> startTicks{0};  // 0: no input running
    double limitSeconds = 10;
};
InProgress g_now;

void MakeFolders(const std::string& path)
{
    for (size_t i = 3; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '\\' || path[i] == '/')
            ::CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
}

bool WriteFileBytes(const char* path, const void* data, size_t size)
{
    HANDLE h = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD done = 0;
    const BOOL ok = size == 0 || ::WriteFile(h, data, static_cast<DWORD>(size), &done, nullptr);
    ::CloseHandle(h);
    return ok && done == size;
}

// Writes the input in progress to "<path><suffix>" and ends the process.
[[noreturn]] void ReportAndEnd(const char* suffix, const char* what, unsigned code)
{
    char file[sizeof g_now.path + 32] = "(not written)";
    if (g_now.input && g_now.path[0]) {
        std::snprintf(file, sizeof file, "%s%s", g_now.path, suffix);
        WriteFileBytes(file, g_now.input->data(), g_now.input->size());
    }
    std::fprintf(stdout, "\nFUZZ FAILURE: %s; input written to %s\n", what, file);
    std::fflush(stdout);
    ::TerminateProcess(::GetCurrentProcess(), code);
    for (;;)
        ::Sleep(1000);
}

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* info)
{
    char what[128];
    std::snprintf(what, sizeof what, "exception 0x%08lX at %p",
                  static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
                  info->ExceptionRecord->ExceptionAddress);
    ReportAndEnd("-crash.bin", what, 3);
}

long long Ticks()
{
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return t.QuadPart;
}

double TicksToSeconds(long long t)
{
    static const double f = [] {
        LARGE_INTEGER q;
        ::QueryPerformanceFrequency(&q);
        return static_cast<double>(q.QuadPart);
    }();
    return static_cast<double>(t) / f;
}

DWORD WINAPI Watchdog(void*)
{
    for (;;) {
        ::Sleep(100);
        const long long start = g_now.startTicks.load();
        if (start != 0 && TicksToSeconds(Ticks() - start) > g_now.limitSeconds)
            ReportAndEnd("-hang.bin", "the input took longer than the time limit", 4);
    }
}

void InstallGuards(double limitSeconds)
{
    g_now.limitSeconds = limitSeconds;
    static bool s_installed = false;
    if (s_installed)
        return;
    s_installed = true;
    ::SetUnhandledExceptionFilter(CrashFilter);
    HANDLE h = ::CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
    if (h)
        ::CloseHandle(h);
}

std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string FailurePath(const Options& o, const Target& t, uint64_t index)
{
    char name[128];
    std::snprintf(name, sizeof name, "%s-seed%llu-input%llu", t.name.c_str(),
                  static_cast<unsigned long long>(o.seed), static_cast<unsigned long long>(index));
    std::string dir = o.outDir;
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/')
        dir += '\\';
    return dir + name;
}

// Runs one input with the guards armed; the watchdog and crash filter know it.
Verdict Guarded(const Target& target, const Bytes& input, const char* failurePath, double* seconds)
{
    g_now.input = &input;
    std::snprintf(g_now.path, sizeof g_now.path, "%s", failurePath);
    const long long start = Ticks();
    g_now.startTicks.store(start);
    Verdict v = CheckOne(target, input);
    const long long end = Ticks();
    g_now.startTicks.store(0);
    g_now.input = nullptr;
    if (seconds)
        *seconds = TicksToSeconds(end - start);
    return v;
}

// Processor time of the calling thread (user and kernel), in seconds: on a shared machine it
// says more of a run's cost than the clock.
double ThreadSeconds()
{
    FILETIME c, e, k, u;
    if (!::GetThreadTimes(::GetCurrentThread(), &c, &e, &k, &u))
        return 0;
    const auto value = [](const FILETIME& f) {
        return static_cast<double>((static_cast<unsigned long long>(f.dwHighDateTime) << 32) | f.dwLowDateTime) * 1e-7;
    };
    return value(k) + value(u);
}

void Record(Summary& s, const Verdict& v, const Bytes& input, const std::string& path)
{
    ++s.inputs;
    if (v.outcome == Outcome::Loaded)
        ++s.loaded;
    else if (v.outcome == Outcome::Refused)
        ++s.refused;
    else {
        ++s.faults;
        std::string file = path;
        if (!path.empty()) {
            file += "-fault.bin";
            WriteFileBytes(file.c_str(), input.data(), input.size());
            const std::string txt = path + "-fault.txt";
            WriteFileBytes(txt.c_str(), v.detail.data(), v.detail.size());
        }
        if (s.failures.size() < 20)
            s.failures.push_back(file + ": " + v.detail);
    }
}
}  // namespace

void AllocationGuard::Arm(size_t cap, size_t totalCap)
{
    g_cap = cap;
    g_totalCap = totalCap;
    g_total = 0;
    g_refused = 0;
    g_armed = true;
}

void AllocationGuard::Disarm() { g_armed = false; }
void AllocationGuard::Restart() { g_total = 0; }
size_t AllocationGuard::Refused() { return g_refused.load(); }
size_t AllocationGuard::Total() { return g_total.load(); }

// ---- public ------------------------------------------------------------------------------

Options OptionsFromEnvironment(uint64_t defaultCount)
{
    Options o;
    o.count = defaultCount;
    if (!Env("TELV_FUZZ_SEED").empty())
        o.seed = std::strtoull(Env("TELV_FUZZ_SEED").c_str(), nullptr, 0);
    if (!Env("TELV_FUZZ_COUNT").empty())
        o.count = std::strtoull(Env("TELV_FUZZ_COUNT").c_str(), nullptr, 0);
    if (!Env("TELV_FUZZ_FIRST").empty())
        o.first = std::strtoull(Env("TELV_FUZZ_FIRST").c_str(), nullptr, 0);
    if (!Env("TELV_FUZZ_TIME_LIMIT").empty())
        o.secondsPerInput = std::strtod(Env("TELV_FUZZ_TIME_LIMIT").c_str(), nullptr);
    o.outDir = Env("TELV_FUZZ_OUT");
    if (o.outDir.empty())
        o.outDir = telv_test::BuildPath("fuzz-failures");
    return o;
}

Bytes MakeInput(const Target& t, uint64_t seed, uint64_t index)
{
    // Every truncation of every short seed, in order, at the even indices until they are
    // done; random mutations at the odd ones and after.
    uint64_t k = index / 2;
    for (const Bytes& s : t.seeds) {
        if (index % 2 != 0)
            break;
        if (s.size() > kShortSeed)
            continue;
        if (k < s.size())
            return Bytes(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(k));
        k -= s.size();
    }
    Rng r(seed * 0x100000001B3ull ^ (index + 0x9E3779B9ull));
    r.Next();
    Bytes b = t.seeds[r.Below(static_cast<uint32_t>(t.seeds.size()))];
    const int rounds = r.OneIn(4) ? 2 + static_cast<int>(r.Below(6)) : 1;
    for (int i = 0; i < rounds; ++i)
        MutateOnce(b, t, r);
    return b;
}

Verdict CheckOne(const Target& target, const Bytes& input)
{
    InstallGuards(g_now.limitSeconds);
    AllocationGuard::Arm(target.allocationCap, target.allocationTotalCap);
    Verdict v = Verdict::Fault("no verdict");
    // What escaped is described only after the guard is off: the description allocates.
    std::string escaped;
    bool undocumented = false;
    try {
        v = target.run(input);
    } catch (const std::exception& e) {
        const char* what = e.what();
        AllocationGuard::Disarm();
        escaped = what ? what : "";
        undocumented = true;
    } catch (...) {
        AllocationGuard::Disarm();
        v = Verdict::Fault("an exception the format does not document escaped");
    }
    AllocationGuard::Disarm();
    if (undocumented)
        v = Verdict::Fault("C++ exception escaped: " + escaped);
    if (const size_t refused = AllocationGuard::Refused()) {
        char text[128];
        std::snprintf(text, sizeof text, "allocation of %lu bytes over the cap (%lu bytes in all)",
                      static_cast<unsigned long>(refused), static_cast<unsigned long>(AllocationGuard::Total()));
        return Verdict::Fault(text + (v.detail.empty() ? std::string() : "; " + v.detail));
    }
    return v;
}

Summary Run(const Target& target, const Options& o)
{
    InstallGuards(o.secondsPerInput);
    MakeFolders(o.outDir);
    Summary s;
    const double cpuStart = ThreadSeconds();
    const long long start = Ticks();
    for (uint64_t i = o.first; i < o.first + o.count; ++i) {
        const Bytes input = MakeInput(target, o.seed, i);
        const std::string path = FailurePath(o, target, i);
        double seconds = 0;
        const Verdict v = Guarded(target, input, path.c_str(), &seconds);
        if (seconds > s.slowestSeconds)
            s.slowestSeconds = seconds;
        Record(s, v, input, path);
    }
    s.seconds = TicksToSeconds(Ticks() - start);
    const double cpu = ThreadSeconds() - cpuStart;
    std::printf("fuzz %s: seed %llu, %llu inputs in %.1f s, %.0f inputs/s (processor time %.1f s, %.0f inputs per "
                "processor second); loaded %llu, refused %llu, faults %llu; slowest input %.3f s\n",
                target.name.c_str(), static_cast<unsigned long long>(o.seed),
                static_cast<unsigned long long>(s.inputs), s.seconds,
                s.seconds > 0 ? static_cast<double>(s.inputs) / s.seconds : 0.0, cpu,
                cpu > 0 ? static_cast<double>(s.inputs) / cpu : 0.0,
                static_cast<unsigned long long>(s.loaded), static_cast<unsigned long long>(s.refused),
                static_cast<unsigned long long>(s.faults), s.slowestSeconds);
    return s;
}

Summary Replay(const Target& target, const std::string& path)
{
    Options o = OptionsFromEnvironment(0);
    InstallGuards(o.secondsPerInput);
    std::vector<std::string> files;
    const DWORD attr = ::GetFileAttributesA(path.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY)) {
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA((path + "\\*.bin").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do
                files.push_back(path + "\\" + fd.cFileName);
            while (::FindNextFileA(h, &fd));
            ::FindClose(h);
        }
    } else {
        files.push_back(path);
    }
    Summary s;
    for (const std::string& f : files) {
        Bytes input;
        if (FILE* fp = std::fopen(f.c_str(), "rb")) {
            unsigned char buf[65536];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0)
                input.insert(input.end(), buf, buf + n);
            std::fclose(fp);
        }
        const Verdict v = Guarded(target, input, (f + ".replay").c_str(), nullptr);
        std::printf("%s: %s%s%s\n", f.c_str(),
                    v.outcome == Outcome::Loaded ? "loaded" : v.outcome == Outcome::Refused ? "refused" : "FAULT",
                    v.detail.empty() ? "" : ": ", v.detail.c_str());
        Record(s, v, input, std::string());
    }
    return s;
}

void ExpectSeedsSaveAsWritten(const Target& target, size_t first, size_t count)
{
    for (size_t i = first; i < first + count && i < target.seeds.size(); ++i) {
        const Verdict v = CheckOne(target, target.seeds[i]);
        ASSERT_EQ(Outcome::Loaded, v.outcome) << target.name << " seed " << i << ": " << v.detail;
        EXPECT_EQ(target.seeds[i], v.saved) << target.name << " seed " << i;
    }
}

Bytes FromHex(const char* text)
{
    Bytes b;
    int hi = -1;
    for (const char* p = text; *p; ++p) {
        const int c = static_cast<unsigned char>(*p);
        if (!std::isxdigit(c))
            continue;
        const int v = std::isdigit(c) ? c - '0' : (std::tolower(c) - 'a' + 10);
        if (hi < 0)
            hi = v;
        else {
            b.push_back(static_cast<unsigned char>(hi << 4 | v));
            hi = -1;
        }
    }
    return b;
}

void RunFromEnvironment(const Target& target, uint64_t defaultCount)
{
    ASSERT_FALSE(target.seeds.empty());
    // The unmutated seeds must load: otherwise the run tests nothing.
    for (size_t i = 0; i < target.seeds.size(); ++i) {
        const Verdict v = CheckOne(target, target.seeds[i]);
        ASSERT_EQ(Outcome::Loaded, v.outcome) << target.name << " seed " << i << ": " << v.detail;
        if (target.exactSeeds) {
            EXPECT_EQ(target.seeds[i], v.saved) << target.name << " seed " << i << " saves to other bytes";
        }
    }
    const std::string replay = Env("TELV_FUZZ_REPLAY");
    const Summary s = replay.empty() ? Run(target, OptionsFromEnvironment(defaultCount)) : Replay(target, replay);
    for (const std::string& f : s.failures)
        ADD_FAILURE() << f;
    EXPECT_EQ(0u, s.faults);
}
Verdict LoadedAndSettled(const std::function<Bytes()>& save,
                         const std::function<bool(const Bytes&, std::string*)>& load, const std::string& strWhat)
{
    Bytes saved = save();
    for (int round = 0;; ++round) {
        if (saved.empty())
            return Verdict::Fault("the loaded " + strWhat + " cannot be saved");
        std::string fault;
        if (!load(saved, &fault))
            return Verdict::Fault("what a loaded " + strWhat + " saves does not load again"
                                  + (fault.empty() ? std::string() : ": " + fault));
        Bytes again = save();
        if (again == saved)
            break;
        if (round == 1)
            return Verdict::Fault("saving the reloaded " + strWhat + " keeps giving other bytes");
        saved.swap(again);
    }
    return Verdict::Loaded(saved);
}

}  // namespace telv_fuzz

// ---- the wrapped allocator (-Wl,--wrap=malloc,...) -----------------------------------------
//
// Freed blocks of 4 to 256 KB are kept for the next request of the same size. The
// parsers' pooled cell allocators take and give back blocks of some 10 to 60 KB many times per
// input (the grid's paste and copy make and drop two or three such pools each). Under the
// processor emulator that runs the 32-bit programs, Wine's heap takes about half a millisecond
// to free such a block and a fifth to hand out the next one: more than the rest of a paste. A
// kept block costs neither. Every request still passes the guard.
extern "C" void __real_free(void* p);
namespace
{
constexpr size_t kKeepMin = 4096, kKeepMax = 256u << 10, kKeepBytesMax = 8u << 20;
constexpr int kKeepSlots = 32;
constexpr unsigned kLiveSlots = 4096;  // a power of two

std::atomic_flag g_keepLock = ATOMIC_FLAG_INIT;
struct KeepLock
{
    KeepLock() { while (g_keepLock.test_and_set(std::memory_order_acquire)) { } }
    ~KeepLock() { g_keepLock.clear(std::memory_order_release); }
};

// The big blocks handed out and not freed yet, by address (open addressing, linear probing).
struct LiveBlock
{
    void* p;
    size_t n;
};
LiveBlock g_live[kLiveSlots];
unsigned g_nLive = 0;
// Freed big blocks kept for reuse.
LiveBlock g_kept[kKeepSlots];
size_t g_keptBytes = 0;

unsigned LiveSlot(const void* p) { return (static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)) >> 4) * 2654435761u >> 20; }

void LiveAdd(void* p, size_t n)
{
    unsigned i = LiveSlot(p) & (kLiveSlots - 1);
    while (g_live[i].p != nullptr && g_live[i].p != p)
        i = (i + 1) & (kLiveSlots - 1);
    if (g_live[i].p == p) {
        g_live[i].n = n;  // an entry left by a block freed elsewhere
        return;
    }
    if (g_nLive >= kLiveSlots / 2)
        return;  // not tracked: it is freed as usual
    g_live[i] = LiveBlock{p, n};
    ++g_nLive;
}

// The size of a tracked block, which is no longer tracked; 0 when it was not.
size_t LiveTake(void* p)
{
    unsigned i = LiveSlot(p) & (kLiveSlots - 1);
    while (g_live[i].p != nullptr && g_live[i].p != p)
        i = (i + 1) & (kLiveSlots - 1);
    if (g_live[i].p == nullptr)
        return 0;
    const size_t n = g_live[i].n;
    g_live[i] = LiveBlock{nullptr, 0};
    --g_nLive;
    // Entries after the gap that could sit in it move back (deletion by backward shift).
    for (unsigned j = (i + 1) & (kLiveSlots - 1); g_live[j].p != nullptr; j = (j + 1) & (kLiveSlots - 1)) {
        const unsigned home = LiveSlot(g_live[j].p) & (kLiveSlots - 1);
        const bool between = i <= j ? (i < home && home <= j) : (i < home || home <= j);
        if (!between) {
            g_live[i] = g_live[j];
            g_live[j] = LiveBlock{nullptr, 0};
            i = j;
        }
    }
    return n;
}

void* KeptTake(size_t n)
{
    for (LiveBlock& k : g_kept)
        if (k.p != nullptr && k.n == n) {
            void* p = k.p;
            k = LiveBlock{nullptr, 0};
            g_keptBytes -= n;
            return p;
        }
    return nullptr;
}

// Keeps a freed block; when every slot is taken or the bytes would pass their limit, kept blocks
// go back to the heap, slot after slot in turn (sizes that come once do not hold the slots for
// ever, which would end the keeping for the sizes that come again and again).
void KeptPut(void* p, size_t n)
{
    static int s_nOldest = 0;
    int nSlot = -1;
    for (int i = 0; i < kKeepSlots && nSlot < 0; ++i)
        if (g_kept[i].p == nullptr)
            nSlot = i;
    for (int nTries = 0; (nSlot < 0 || g_keptBytes + n > kKeepBytesMax) && nTries < kKeepSlots; ++nTries) {
        const int i = s_nOldest;
        s_nOldest = (s_nOldest + 1) % kKeepSlots;
        if (i == nSlot || g_kept[i].p == nullptr)
            continue;
        __real_free(g_kept[i].p);
        g_keptBytes -= g_kept[i].n;
        g_kept[i] = LiveBlock{nullptr, 0};
        if (nSlot < 0)
            nSlot = i;
    }
    if (nSlot < 0 || g_keptBytes + n > kKeepBytesMax) {
        __real_free(p);
        return;
    }
    g_kept[nSlot] = LiveBlock{p, n};
    g_keptBytes += n;
}
}  // namespace

extern "C" {
void* __real_malloc(size_t n);
void* __real_calloc(size_t n, size_t size);
void* __real_realloc(void* p, size_t n);

void* __wrap_malloc(size_t n)
{
    if (!telv_fuzz::AllocationAllowed(n))
        return nullptr;
    if (n < kKeepMin || n > kKeepMax)
        return __real_malloc(n);
    {
        KeepLock lock;
        if (void* p = KeptTake(n)) {
            LiveAdd(p, n);
            return p;
        }
    }
    void* p = __real_malloc(n);
    if (p != nullptr) {
        KeepLock lock;
        LiveAdd(p, n);
    }
    return p;
}

void* __wrap_calloc(size_t n, size_t size)
{
    if (size != 0 && n > static_cast<size_t>(-1) / size)
        return nullptr;
    if (!telv_fuzz::AllocationAllowed(n * size))
        return nullptr;
    void* p = __real_calloc(n, size);
    if (p != nullptr && n * size >= kKeepMin && n * size <= kKeepMax) {
        KeepLock lock;
        LiveAdd(p, n * size);
    }
    return p;
}

void* __wrap_realloc(void* p, size_t n)
{
    if (!telv_fuzz::AllocationAllowed(n))
        return nullptr;
    size_t was = 0;
    if (p != nullptr) {
        KeepLock lock;
        was = LiveTake(p);
    }
    void* q = __real_realloc(p, n);
    KeepLock lock;
    if (q != nullptr) {
        if (n >= kKeepMin && n <= kKeepMax)
            LiveAdd(q, n);
    } else if (was != 0 && n != 0) {
        LiveAdd(p, was);  // not moved: still the caller's
    }
    return q;
}

void __wrap_free(void* p)
{
    if (p == nullptr)
        return;
    {
        KeepLock lock;
        // Kept only when the heap agrees on its size (a tracked block freed by code that does
        // not come through here would leave a stale entry behind).
        const size_t n = LiveTake(p);
        if (n != 0 && _msize(p) == n) {
            KeptPut(p, n);
            return;
        }
    }
    __real_free(p);
}
}
