// Hostile-input runs of the simulator's scenario parser: the ready-made scenario files and
// the default scenario, mutated as bytes and as text (numerals, repeated and dropped lines).
#include <gtest/gtest.h>

#include <telvsim/Scenario.h>

#include "FuzzEngine.h"
#include "fuzz_scenario_seeds.h"

using namespace telv_fuzz;

namespace
{
Verdict RunScenario(const Bytes& input)
{
    const std::string text(input.begin(), input.end());
    telvsim::Scenario sc;
    sc.reportedCount = 0x5A5A;
    std::string error;
    if (!telvsim::ParseScenario(text, &sc, &error)) {
        // The documented refusal names the line (or the size), and leaves the result alone.
        if (error.empty())
            return Verdict::Fault("refused without a message");
        if (error.compare(0, 5, "line ") != 0 && error.find("64 KiB") == std::string::npos)
            return Verdict::Fault("the message names no line: " + error);
        if (sc.reportedCount != 0x5A5A || !sc.devices.empty())
            return Verdict::Fault("a refused scenario changed the result");
        return Verdict::Refused(error);
    }
    for (const telvsim::DeviceSetup& d : sc.devices) {
        if (d.serial.size() > 15 || d.description.size() > 63)
            return Verdict::Fault("a device's serial or description is longer than the driver's fields");
    }
    // Parsing is a function of the text alone.
    telvsim::Scenario again;
    std::string error2;
    if (!telvsim::ParseScenario(text, &again, &error2) || again.devices.size() != sc.devices.size())
        return Verdict::Fault("the same text parses differently");
    return Verdict::Loaded();
}

Target ScenarioTarget()
{
    Target t;
    t.name = "scenario";
    t.text = true;
    const char* def = telvsim::DefaultScenarioText();
    t.seeds.push_back(Bytes(def, def + std::strlen(def)));
    for (const char* s : kScenarioSeeds)
        t.seeds.push_back(Bytes(s, s + std::strlen(s)));
    t.run = RunScenario;
    return t;
}
}  // namespace

TEST(FuzzScenario, MutatedScenarios)
{
    const Target t = ScenarioTarget();
    EXPECT_GE(t.seeds.size(), 7u);
    RunFromEnvironment(t, 8000);
}
