/*
 * Collects timed steps in a fixed table until the debug window can take them. StartupStep stores
 * the layout pass count of that moment with each step, and StartupTraceFlush prints the steps in
 * order and empties the table for further ones.
 */
#include "StartupTrace.h"

#include "EngineApp.h"
#include "OutputWin.h"

#include <windows.h>

namespace {
struct Step
{
    unsigned long ms;
    const char* text;
    int layoutPasses;
};
const int kSteps = 64;
// Plain data without constructors, so steps can be noted during the static initialisation of other
// objects.
Step g_steps[kSteps];
int g_nSteps = 0;
int g_nLayoutPasses = 0;
// The number of passes written with the last step that was flushed.
int g_nLayoutPassesWritten = 0;
} // namespace

unsigned long MillisecondsSinceProcessStart()
{
    FILETIME created, exited, kernel, user, now;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER c, n;
    c.LowPart = created.dwLowDateTime;
    c.HighPart = created.dwHighDateTime;
    n.LowPart = now.dwLowDateTime;
    n.HighPart = now.dwHighDateTime;
    // File times count units of 100 ns, so 12340000 units give 1234 ms; a clock set back before
    // the process start gives 0.
    return n.QuadPart > c.QuadPart ? static_cast<unsigned long>((n.QuadPart - c.QuadPart) / 10000) : 0;
}

void StartupStep(const char* pszStep)
{
    if (g_nSteps < kSteps)
        g_steps[g_nSteps++] = Step{ MillisecondsSinceProcessStart(), pszStep ? pszStep : "", g_nLayoutPasses };
}

void StartupLayoutPass()
{
    ++g_nLayoutPasses;
}

int StartupLayoutPasses()
{
    return g_nLayoutPasses;
}

void StartupTraceFlush()
{
    if (!theApp.m_pDebugThread || !theApp.m_pDebugThread->m_hDebugWnd)
        return;
    for (int i = 0; i < g_nSteps; ++i)
    {
        CTelvApp::DebugPrint("Start: %6lu ms  %s\r\n", g_steps[i].ms, g_steps[i].text);
        // The count is printed only when it differs from the last one printed, also across
        // flushes.
        if (g_steps[i].layoutPasses != g_nLayoutPassesWritten)
        {
            g_nLayoutPassesWritten = g_steps[i].layoutPasses;
            CTelvApp::DebugPrint("Layoutdurchl\xe4ufe: %d\r\n", g_nLayoutPassesWritten);
        }
    }
    g_nSteps = 0;
}
