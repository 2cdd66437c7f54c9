// Keys and mouse buttons as the thread's key state sees them (GetKeyState), put back when the
// scope ends: for input that a test posts rather than injects.
#pragma once

#include <windows.h>

#include <cstring>
#include <initializer_list>

namespace telvtest {

class KeyStateScope
{
public:
    // Each virtual key given is set down (or up, with bDown false).
    KeyStateScope(std::initializer_list<int> keys, bool bDown = true)
    {
        ::GetKeyboardState(m_arrSaved);
        BYTE arrState[256];
        std::memcpy(arrState, m_arrSaved, sizeof(arrState));
        for (int nKey : keys)
            arrState[nKey & 0xFF] = bDown ? 0x80 : 0;
        ::SetKeyboardState(arrState);
    }
    ~KeyStateScope() { ::SetKeyboardState(m_arrSaved); }
    KeyStateScope(const KeyStateScope&) = delete;
    KeyStateScope& operator=(const KeyStateScope&) = delete;

private:
    BYTE m_arrSaved[256];
};

} // namespace telvtest
