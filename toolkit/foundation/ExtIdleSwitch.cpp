#include "ExtIdleSwitch.h"

#include <atomic>

namespace
{
// Read by the loops of every GUI thread, set by whichever thread the application chooses.
std::atomic<bool> g_bToolkitIdleSwitch{false};
} // namespace

bool ToolkitIdleSwitchGet()
{
    return g_bToolkitIdleSwitch.load(std::memory_order_relaxed);
}

void ToolkitIdleSwitchSet(bool bOn)
{
    g_bToolkitIdleSwitch.store(bOn, std::memory_order_relaxed);
}
