// A stop-watch on the high-resolution performance counter; the oscilloscope's frame-rate
// display measures the time between its paints with it.
#pragma once

#include <windows.h>

class CPerfTimer
{
public:
    // The flag is not used. The first stop-watch of the process reads the counter
    // frequency and measures what a start directly followed by a stop costs.
    explicit CPerfTimer(BOOL bStart = FALSE);
    virtual ~CPerfTimer() = default;

    // A stopped stop-watch goes on accumulating from where it stopped.
    void Start()
    {
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        Lock();
        if (m_nStart < 0)
            m_nStart += now.QuadPart;
        else
            m_nStart = now.QuadPart;
        Unlock();
    }
    // Only a running stop-watch stops; the start-stop cost is taken off.
    void Stop();
    // Elapsed ticks of a stopped stop-watch (0 while it runs or was never started).
    LONGLONG ElapsedTicks() const { return m_nStart < 0 ? -m_nStart : 0; }
    double ElapsedSeconds() const { return static_cast<double>(ElapsedTicks()) / static_cast<double>(s_nFrequency); }

    // Positive: running, the counter at its start; 0: never started or reset; negative:
    // stopped, minus the elapsed ticks.
    LONGLONG m_nStart;
    // Shared by all stop-watches, written by the first construction only (on the
    // user-interface thread before any other thread uses one).
    static LONGLONG s_nFrequency;
    static LONGLONG s_nOverhead;

protected:
    virtual void Lock() {}
    virtual void Unlock() {}
};
