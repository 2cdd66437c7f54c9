// A small deterministic mutation engine for hostile-input runs of our parsers.
//
// Every input of a run is derived from the run's seed and its own index, so a run
// repeats exactly and any single input can be made again. Each input starts from one of
// the target's seeds (valid files written by our own writers) and gets one to a few
// mutations: bit and byte flips, truncation (every length for short seeds, first),
// extreme values in 1/2/4-byte fields, splices of two seeds, repeated, removed and
// inserted blocks; text formats also get extreme numerals and duplicated or dropped lines.
//
// Per input the engine checks: no crash (an unhandled-exception filter writes the input
// that faulted and ends the process), a bounded time (a watchdog does the same for an
// input that takes too long), no single allocation above a cap and no more than a cap
// allocated in all (the allocator is wrapped at link time), and the target's own verdict
// (a loaded object that passes the format's validation and saves to the same bytes again,
// or the format's documented error). Failing inputs are written to files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace telv_fuzz
{
typedef std::vector<unsigned char> Bytes;

// splitmix64: small, fast, and the same on every platform.
class Rng
{
public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t Next();
    // 0 <= result < n (n > 0)
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
    bool OneIn(uint32_t n) { return Below(n) == 0; }

private:
    uint64_t m_state;
};

enum class Outcome
{
    Loaded,   // accepted; validated and saved back unchanged
    Refused,  // the format's documented error
    Fault     // anything else: the detail says what
};

struct Verdict
{
    Outcome outcome;
    std::string detail;
    Bytes saved;  // what the loaded object saves to (formats we write), else empty
    static Verdict Loaded(Bytes saved = Bytes()) { return {Outcome::Loaded, std::string(), std::move(saved)}; }
    static Verdict Refused(const std::string& why = std::string()) { return {Outcome::Refused, why, Bytes()}; }
    static Verdict Fault(const std::string& why) { return {Outcome::Fault, why, Bytes()}; }
};

struct Target
{
    std::string name;               // file names of failing inputs start with it
    std::vector<Bytes> seeds;
    bool text = false;              // numerals and lines are mutated as such
    bool exactSeeds = false;        // a loaded seed saves to its own bytes again
    size_t allocationCap = 64u << 20;        // one allocation
    size_t allocationTotalCap = 512u << 20;  // everything one input allocates
    std::function<Verdict(const Bytes&)> run;
};

struct Options
{
    uint64_t seed = 1;
    uint64_t count = 1000;
    uint64_t first = 0;             // index of the first input (to replay one input)
    double secondsPerInput = 10.0;  // watchdog limit
    std::string outDir;             // where failing inputs go
};

// The options of a run: defaults, then TELV_FUZZ_SEED, TELV_FUZZ_COUNT, TELV_FUZZ_FIRST,
// TELV_FUZZ_TIME_LIMIT (seconds) and TELV_FUZZ_OUT (folder). The default folder is
// <build>\fuzz-failures.
Options OptionsFromEnvironment(uint64_t defaultCount);

// Input number `index` of a run with `seed`.
Bytes MakeInput(const Target& target, uint64_t seed, uint64_t index);

struct Summary
{
    uint64_t inputs = 0, loaded = 0, refused = 0, faults = 0;
    double seconds = 0, slowestSeconds = 0;
    std::vector<std::string> failures;  // "file: detail", the first few
};

// Runs one input under the allocation guard and returns the target's verdict (a
// Fault when the guard tripped or the target threw something undocumented).
Verdict CheckOne(const Target& target, const Bytes& input);

// Runs options.count inputs, writes the failing ones to options.outDir and prints the
// figures (inputs, seconds, inputs per second, outcomes).
Summary Run(const Target& target, const Options& options);

// Runs every file of a folder (or one file) through the target: a failing-input replay.
Summary Replay(const Target& target, const std::string& path);

// Seeds first .. first + count - 1 of the target load, and save to their own bytes again
// (gtest expectations).
void ExpectSeedsSaveAsWritten(const Target& target, size_t first, size_t count);

// The verdict of a loaded input of a format we write: what the loaded object saves must load
// again, and the saved form settles after at most one more round (values the object adjusts
// on loading settle in one). strWhat names the object in the faults ("state", "layout").
Verdict LoadedAndSettled(const std::function<Bytes()>& save,
                         const std::function<bool(const Bytes&, std::string*)>& load, const std::string& strWhat);

// Turns a hex text ("FF FF 02 00 ...", whitespace ignored) into bytes: kept inputs.
Bytes FromHex(const char* text);

// The standard run of a fuzz test program: TELV_FUZZ_REPLAY names a file or folder to
// replay; otherwise a run of the environment's count (default: defaultCount). Fails the
// current test for every failing input.
void RunFromEnvironment(const Target& target, uint64_t defaultCount);

// The allocation guard's figures of the input in progress (used by the engine).
struct AllocationGuard
{
    static void Arm(size_t cap, size_t totalCap);
    static void Disarm();
    // The input's next run, independent of the one before (a document drawn through a
    // drawing call, then built again): its count of bytes starts again; the caps and any
    // refused request stay.
    static void Restart();
    // Largest refused request, 0 when none was refused.
    static size_t Refused();
    static size_t Total();
};
}  // namespace telv_fuzz
