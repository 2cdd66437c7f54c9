// The toolkit's modal message box. So far it shows the system's message box with the given
// text, caption (null: the program's title) and style; the toolkit's own look comes with the
// rest of this subsystem.
#pragma once

#include <framework/framework.h>

int ShowExtMsgBox(HWND hWndParent, LPCTSTR strText, LPCTSTR strCaption = nullptr,
                  UINT nStyle = MB_OK);
