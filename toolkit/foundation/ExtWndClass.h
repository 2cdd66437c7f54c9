// Registering a toolkit window class once per module.
//
// Most toolkit windows are plain windows of a named class whose procedure is DefWindowProc
// (the framework subclasses them when it attaches the object). They differ only in the
// class style, the cursor and the background brush; the class is registered the first
// time a window of it is made and left registered for the life of the process.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

// Registers strClassName for the program's module unless a class of that name exists there
// already (a global class of another module counts): DefWindowProc as procedure, no extra
// bytes, no icon or menu. hCursor null gives the arrow; hbrBackground null, no background.
// False when the class could not be registered.
inline bool ExtRegisterWndClass(LPCSTR strClassName, UINT nClassStyle, HCURSOR hCursor = nullptr,
                                HBRUSH hbrBackground = nullptr)
{
    WNDCLASSA wc{};
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hCursor = hCursor != nullptr ? hCursor : ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = strClassName;
    return AfxRegisterClass(&wc) != FALSE;
}
