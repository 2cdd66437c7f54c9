// telvsim-com: plays the SPI adapter with its chip on a COM port, so the
// program's COM interface can be used without hardware.
//   telvsim-com.exe COM8
// The chip and injected faults come from the scenario named by TELV_SIM_SCENARIO.
// It serves until the named event "telvsim-com-stop-COMn" is set (or it is killed).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "telvsim/ComResponder.h"
#include "telvsim/Scenario.h"

namespace {
volatile long g_stop = 0;
HANDLE g_stopEvent = nullptr;

DWORD WINAPI WatchStop(LPVOID)
{
    WaitForSingleObject(g_stopEvent, INFINITE);
    g_stop = 1;
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: telvsim-com COMn\n");
        return 2;
    }
    telvsim::Scenario sc;
    std::string err;
    const char* path = std::getenv("TELV_SIM_SCENARIO");
    const bool ok = (path && *path) ? telvsim::LoadScenarioFile(path, &sc, &err)
                                    : telvsim::ParseScenario(telvsim::DefaultScenarioText(), &sc, &err);
    if (!ok) {
        std::fprintf(stderr, "telvsim-com: %s\n", err.c_str());
        return 2;
    }
    telvsim::ComResponder responder(sc);
    const std::string eventName = std::string("telvsim-com-stop-") + argv[1];
    g_stopEvent = CreateEventA(nullptr, TRUE, FALSE, eventName.c_str());
    if (g_stopEvent) CreateThread(nullptr, 0, &WatchStop, nullptr, 0, nullptr);
    const unsigned long rc = telvsim::ServeComPort(argv[1], &responder, &g_stop);
    if (rc != 0) std::fprintf(stderr, "telvsim-com: port %s ended with error %lu\n", argv[1], rc);
    return rc == 0 ? 0 : 1;
}
