// CExtGridWnd: the keys that start the in-place editor of the focused cell.
#include "CExtGridWnd.h"

bool CExtGridWnd::OnEditKey(UINT nVirtKey)
{
    const DWORD dwStyle = GetGridStyle();
    if (!((nVirtKey == VK_RETURN && (dwStyle & 0x100000) != 0) || (nVirtKey == VK_F2 && (dwStyle & 0x20000000) != 0)))
        return false;
    // The key is taken whether or not an editor starts.
    EditCell(-1, -1, 0, 0, true, nullptr);
    return true;
}
