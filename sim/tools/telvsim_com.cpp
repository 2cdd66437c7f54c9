// telvsim-com: plays the SPI adapter with its chip on a COM port, so the
// program's COM interface can be used without hardware.
//   telvsim-com.exe COM8
// The chip and injected faults come from the scenario named by TELV_SIM_SCENARIO.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "telvsim/ComResponder.h"
#include "telvsim/Scenario.h"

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
    volatile long stop = 0;
    const unsigned long rc = telvsim::ServeComPort(argv[1], &responder, &stop);
    std::fprintf(stderr, "telvsim-com: port %s ended with error %lu\n", argv[1], rc);
    return 1;
}
