/*
 * Registers the engine's window messages by name, hands back as many ids as the caller's array
 * holds, and counts the successful registrations.
 */
#include "EngineMessages.h"

namespace
{
const char* const kMessageStrings[TELV_ENGINE_MESSAGE_COUNT] = { TELV_ENGINE_MESSAGE_STRINGS };
}

int RegisterEngineMessages(UINT* ids, int capacity)
{
    int n = 0;
    for (int i = 0; i < TELV_ENGINE_MESSAGE_COUNT; ++i)
    {
        const UINT id = ::RegisterWindowMessageA(kMessageStrings[i]);
        if (ids && i < capacity)
            ids[i] = id;
        if (id != 0)
            ++n;
    }
    return n;
}
