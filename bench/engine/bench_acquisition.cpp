// Acquisition benchmark through QUORVELLib and the stand-in driver with its timing
// model on: records per second and program time per tick at the 40 ms period with
// 10 records per tick. The figure to watch is the time the program adds beyond the
// modelled wire time (there are no specified pauses in a tick). Prints figures.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>

#include "EngineApp.h"
#include "EngineMessages.h"
#include "TelvDocEngine.h"
#include "TelvModell.h"
#include "telv_ftd2xx.h"
#include "BenchSimAdapter.h"

namespace
{
const unsigned kUsbRoundTripUs = 125;
// The USB adapter library waits 2 ms between writing a transaction and reading
// its reply: a specified pause, not time the program adds.
const double kAdapterPauseMs = 2.0;

double Now()
{
    static LARGE_INTEGER f = [] { LARGE_INTEGER v; ::QueryPerformanceFrequency(&v); return v; }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

double ProcessCpuSeconds()
{
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
    auto toSeconds = [](const FILETIME& ft) {
        return static_cast<double>((static_cast<unsigned long long>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) / 1e7;
    };
    return toSeconds(kernel) + toSeconds(user);
}

unsigned CountCalls(const char* prefix)
{
    const unsigned n = TelvSim_GetCallLog(nullptr, 0);
    std::string s(n + 1, '\0');
    TelvSim_GetCallLog(&s[0], n + 1);
    s.resize(n);
    std::istringstream in(s);
    std::string line;
    unsigned count = 0;
    while (std::getline(in, line))
        if (line.compare(0, std::strlen(prefix), prefix) == 0)
            ++count;
    return count;
}

bool OpenSimulatedAdapter()
{
    return OpenSimulatedBenchAdapter("timing on usb_us=" + std::to_string(kUsbRoundTripUs) + "\n");
}
}

int main()
{
    if (!OpenSimulatedAdapter())
    {
        std::printf("acquisition benchmark: the simulated adapter could not be opened\n");
        return 0;
    }
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    theApp.BuildTables();
    theApp.m_Options.strStreamDirectory = temp;
    theApp.m_Options.nMaxSampleCount = 100000;
    theApp.m_Options.nTimerMeasurement = 40;
    theApp.m_nChipType = 1;

    // Wire transactions of one record.
    _STRUCT_FPGAVALUES batch[TELV_MAX_RECORDS_PER_TICK];
    int n = 1;
    TelvSim_ClearLog();
    ReadValueList(batch, &n);
    const unsigned readsPerRecord = CountCalls("FT_Read(");
    const double wirePerBatchMs = TELV_MAX_RECORDS_PER_TICK * readsPerRecord * kUsbRoundTripUs / 1000.0;
    const double pausePerBatchMs = TELV_MAX_RECORDS_PER_TICK * readsPerRecord * kAdapterPauseMs;

    // 1. The acquisition pass alone: read 10 records, append them.
    {
        CTelvDocEngine doc;
        doc.OpenStreamFile();
        const int kBatches = 200;
        const double cpu0 = ProcessCpuSeconds();
        const double t0 = Now();
        for (int i = 0; i < kBatches; ++i)
        {
            n = TELV_MAX_RECORDS_PER_TICK;
            ReadValueList(batch, &n);
            int written = 0;
            theApp.m_StreamFile.Append(batch, n, &written);
        }
        const double perBatchMs = (Now() - t0) * 1000.0 / kBatches;
        const double cpuPerBatchMs = (ProcessCpuSeconds() - cpu0) * 1000.0 / kBatches;
        std::printf("acquisition pass (10 records, read + append), %d passes:\n", kBatches);
        std::printf("  wire transactions per record:      %u (modelled %u us each)\n", readsPerRecord, kUsbRoundTripUs);
        std::printf("  wall time per pass:                %8.3f ms\n", perBatchMs);
        std::printf("  specified pauses per pass:         %8.3f ms\n", pausePerBatchMs);
        std::printf("  modelled USB round trips per pass: %8.3f ms (plus the modelled SPI bit time)\n", wirePerBatchMs);
        std::printf("  added beyond pauses and wire:      %8.3f ms\n", perBatchMs - pausePerBatchMs - wirePerBatchMs);
        std::printf("  process CPU per pass:              %8.3f ms\n", cpuPerBatchMs);
        theApp.m_StreamFile.Close();

        // Baseline in the same run: the adapter library's list read called directly for
        // the same registers and records, nothing unpacked or stored.
        unsigned char regs[7] = {0x00, 0x04, 0x14, 0x18, 0x24, 0x28, 0x30};
        unsigned long values[7] = {0};
        CQUORVEL* usb = g_TelvModell.m_pQuorvel;
        const double b0 = Now();
        for (int i = 0; i < kBatches; ++i)
            for (int r = 0; r < TELV_MAX_RECORDS_PER_TICK; ++r)
                usb->ReadListRegister(regs, values, 7, g_TelvModell.m_bySpiHwa, g_TelvModell.m_byWaitAfterRd0);
        const double basePerBatchMs = (Now() - b0) * 1000.0 / kBatches;
        std::printf("  baseline, library list reads only: %8.3f ms per pass (engine/baseline %.2f)\n",
                    basePerBatchMs, basePerBatchMs > 0 ? perBatchMs / basePerBatchMs : 0.0);
    }

    // 2. Measuring with the real 40 ms timer for a few seconds.
    {
        CTelvDocEngine doc;
        HWND h = ::CreateWindowExA(0, TELV_DOC_WINDOW_CLASS, "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, &doc);
        doc.m_hDocWnd = h;
        theApp.m_bMeasuring = 1;
        doc.OnDeviceStatusChanged();
        const double cpu0 = ProcessCpuSeconds();
        const double t0 = Now();
        const double runSeconds = 3.0;
        while (Now() - t0 < runSeconds)
        {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                ::DispatchMessageA(&msg);
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
        theApp.m_bMeasuring = 0;
        doc.OnDeviceStatusChanged();
        doc.StopAcquisitionThread();
        const double elapsed = Now() - t0;
        const double cpu = ProcessCpuSeconds() - cpu0;
        const int passes = doc.m_nAcquisitionPasses;
        const int records = theApp.m_StreamFile.GetHeldCount();
        std::printf("measuring at %d ms for %.1f s:\n", doc.m_nMeasurePeriod, elapsed);
        std::printf("  ticks (acquisition passes):        %d (%.1f per second)\n", passes, passes / elapsed);
        std::printf("  records:                           %d (%.0f per second)\n", records, records / elapsed);
        std::printf("  worker batches:                    %ld\n", doc.m_pTraceProcessor->GetProcessedCount());
        std::printf("  process CPU per tick:              %8.3f ms\n", passes ? cpu * 1000.0 / passes : 0.0);
        theApp.m_StreamFile.Close();
        ::DestroyWindow(h);
        doc.m_hDocWnd = nullptr;
    }
    CloseAdapter();
    return 0;
}
