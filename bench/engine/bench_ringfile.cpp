// Ring file benchmark: appending 100,000 raw records in batches of 10 (as the
// acquisition thread does, with a flush per batch), against a plain sequential
// write of the same bytes to the same folder in the same run. Prints figures.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "StreamRingFile.h"

namespace
{
double Seconds(const LARGE_INTEGER& a, const LARGE_INTEGER& b, const LARGE_INTEGER& f)
{
    // The ticks are subtracted as integers before the conversion, so a large counter value costs
    // no precision in a short interval.
    return static_cast<double>(b.QuadPart - a.QuadPart) / static_cast<double>(f.QuadPart);
}

// Returns the seconds taken, or -1.0 if the file cannot be created; the ratios in main test for a
// positive time before dividing by it. chunk must be above zero, or the loop would not advance.
double TimePlainWrite(const std::string& path, const std::vector<_STRUCT_FPGAVALUES>& recs, size_t chunk, bool flushEach)
{
    LARGE_INTEGER f, a, b;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&a);
    // The clock is already running, so the result covers opening, writing and closing, but not the
    // deletion.
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return -1.0;
    for (size_t i = 0; i < recs.size(); i += chunk)
    {
        // The last chunk may be short: 25 records in chunks of 10 go out as 10, 10 and 5.
        const size_t n = (recs.size() - i < chunk) ? recs.size() - i : chunk;
        std::fwrite(&recs[i], sizeof(_STRUCT_FPGAVALUES), n, out);
        // fflush hands the C library's buffer to the system after each chunk; it does not force
        // the data onto the disk.
        if (flushEach)
            std::fflush(out);
    }
    std::fclose(out);
    ::QueryPerformanceCounter(&b);
    ::DeleteFileA(path.c_str());
    return Seconds(a, b, f);
}
}

int main()
{
    const int kRecords = 100000;
    // Must divide both kRecords and kRecords / 4, because the ring loops pass a full batch each
    // time and would otherwise read past the records meant for them.
    const int kBatch = 10;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    // The process id keeps runs at the same time from sharing a file.
    const std::string ringPath = std::string(temp) + "bench_ring_" + std::to_string(::GetCurrentProcessId()) + ".dat";
    const std::string plainPath = std::string(temp) + "bench_plain_" + std::to_string(::GetCurrentProcessId()) + ".dat";

    std::vector<_STRUCT_FPGAVALUES> recs(kRecords);
    for (int i = 0; i < kRecords; ++i)
    {
        // Clears padding too, so every byte written is defined.
        std::memset(&recs[i], 0, sizeof(recs[i]));
        recs[i].llCounter = i;
    }

    LARGE_INTEGER f, a, b;
    ::QueryPerformanceFrequency(&f);
    double ringSeconds = 0.0;
    {
        CStreamRingFile ring;
        if (!ring.Open(ringPath.c_str(), kRecords, nullptr))
        {
            std::printf("ring file: cannot open %s\n", ringPath.c_str());
            return 0;
        }
        ::QueryPerformanceCounter(&a);
        // Only the appends are timed here; Open and Close lie outside the two counter readings.
        for (int i = 0; i < kRecords; i += kBatch)
        {
            int written = 0;
            ring.Append(&recs[i], kBatch, &written);
        }
        ::QueryPerformanceCounter(&b);
        ringSeconds = Seconds(a, b, f);
        ring.Close();
    }   // the destructor deletes the file

    // Wrap-around: a ring of a quarter of the records written two and a half times over.
    double wrapSeconds = 0.0, ringOpenSeconds = 0.0, plainOpenSeconds = 0.0;
    {
        CStreamRingFile ring;
        ::QueryPerformanceCounter(&a);
        const bool opened = ring.Open(ringPath.c_str(), kRecords / 4, nullptr);
        ::QueryPerformanceCounter(&b);
        ringOpenSeconds = Seconds(a, b, f);
        if (opened)
        {
            ::QueryPerformanceCounter(&a);
            // Each pass appends the same first 25,000 records, one full turn of the ring.
            for (int pass = 0; pass < 10; ++pass)
                for (int i = 0; i < kRecords / 4; i += kBatch)
                {
                    int written = 0;
                    ring.Append(&recs[i], kBatch, &written);
                }
            ::QueryPerformanceCounter(&b);
            // 10 passes of 25,000 make 250,000 records, 2.5 times kRecords, so the division makes
            // this comparable with ringSeconds.
            wrapSeconds = Seconds(a, b, f) / 2.5;   // per kRecords records
            ring.Close();
        }
    }
    {
        ::QueryPerformanceCounter(&a);
        std::FILE* out = std::fopen(plainPath.c_str(), "wb");
        ::QueryPerformanceCounter(&b);
        plainOpenSeconds = Seconds(a, b, f);
        if (out)
            std::fclose(out);
        ::DeleteFileA(plainPath.c_str());
    }

    // With chunk equal to the record count the loop runs once, giving a single fwrite.
    const double plainOnce = TimePlainWrite(plainPath, recs, kRecords, false);
    const double plainBatches = TimePlainWrite(plainPath, recs, kBatch, true);

    std::printf("ring file append: %d records in batches of %d, flushed per batch\n", kRecords, kBatch);
    std::printf("  ring file:                    %8.3f ms  (%.0f records/s)\n", ringSeconds * 1000.0,
                kRecords / ringSeconds);
    std::printf("  plain write, one block:       %8.3f ms  ratio ring/plain %.2f\n", plainOnce * 1000.0,
                plainOnce > 0 ? ringSeconds / plainOnce : 0.0);
    std::printf("  plain write, same batches:    %8.3f ms  ratio ring/plain %.2f\n", plainBatches * 1000.0,
                plainBatches > 0 ? ringSeconds / plainBatches : 0.0);
    // If the second ring did not open, wrapSeconds is still 0 and this line prints zeros.
    std::printf("  ring file, wrapping (per %d):   %8.3f ms  ratio wrap/straight %.2f\n", kRecords,
                wrapSeconds * 1000.0, ringSeconds > 0 ? wrapSeconds / ringSeconds : 0.0);
    std::printf("  opening: ring file %8.3f ms, plain file %8.3f ms\n", ringOpenSeconds * 1000.0,
                plainOpenSeconds * 1000.0);
    return 0;
}
