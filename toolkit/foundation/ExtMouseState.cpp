/*
 * Reads whether a mouse button is down and which physical button is primary, asking Windows each
 * time.
 */
#include "ExtMouseState.h"

bool ExtIsMouseButtonHeld(int nVk)
{
    return (::GetAsyncKeyState(nVk) & 0x8000) != 0 || (::GetKeyState(nVk) & 0x8000) != 0;
}

int ExtPrimaryMouseButton()
{
    return ::GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
}

int ExtSecondaryMouseButton()
{
    return ::GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_LBUTTON : VK_RBUTTON;
}
