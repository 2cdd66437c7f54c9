// Effective enabled state of themed edits and buttons.
#include "ExtEditHover.h"

#include <framework/olecontrol.h>

bool ExtIsWindowEffectivelyEnabled(HWND hWnd)
{
    if (hWnd == nullptr)
        return false;
    if (::IsWindowEnabled(hWnd))
        return true;
    // A control inside an ActiveX control that a designer shows paints as enabled.
    HWND hParent = ::GetParent(hWnd);
    COleControl* pOleControl = hParent != nullptr
        ? DYNAMIC_DOWNCAST(COleControl, CWnd::FromHandlePermanent(hParent))
        : nullptr;
    return pOleControl != nullptr && !pOleControl->AmbientUserMode();
}
