/*
 * Keeps the running state and the elapsed time in one signed number, which stopping turns from a
 * start into a negative duration.
 */
#include "PerfTimer.h"

LONGLONG CPerfTimer::s_nFrequency = 0;
LONGLONG CPerfTimer::s_nOverhead = 0;

CPerfTimer::CPerfTimer(BOOL) : m_nStart(0)
{
    if (s_nFrequency == 0)
    {
        LARGE_INTEGER frequency;
        s_nFrequency = ::QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0 ? frequency.QuadPart : 1;
        s_nOverhead = 0;
        Start();
        Stop();
        s_nOverhead = m_nStart;
    }
    m_nStart = 0;
}

void CPerfTimer::Stop()
{
    Lock();
    if (m_nStart > 0)
    {
        LARGE_INTEGER now;
        ::QueryPerformanceCounter(&now);
        // Start 1000 and counter 1050 give -50; a cost of 3 ticks, kept as -3, makes it -47, and a
        // run no longer than the cost gives 0.
        m_nStart -= now.QuadPart;
        if (m_nStart < s_nOverhead)
            m_nStart -= s_nOverhead;
        else
            m_nStart = 0;
    }
    Unlock();
}
