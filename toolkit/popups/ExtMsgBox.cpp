#include "ExtMsgBox.h"

#include <framework/app.h>

int ShowExtMsgBox(HWND hWndParent, LPCTSTR strText, LPCTSTR strCaption, UINT nStyle)
{
    if (hWndParent != nullptr && !::IsWindow(hWndParent))
        hWndParent = nullptr;
    if (strCaption == nullptr) {
        CWinApp* pApp = AfxGetApp();
        strCaption = (pApp != nullptr && pApp->m_pszAppName != nullptr) ? pApp->m_pszAppName : "";
    }
    return ::MessageBoxA(hWndParent, strText != nullptr ? strText : "", strCaption, nStyle);
}
