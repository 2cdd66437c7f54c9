// Shared pieces of the window-state template.
#include "ExtWndState.h"
#include "ExtWndClass.h"

#include <cctype>
#include <cstring>

namespace ExtWndState {

namespace {
// The brush and the colour it was made from change together; GetDialogBrush compares the colour to
// decide whether the brush still fits.
HBRUSH g_hDialogBrush = nullptr;
COLORREF g_clrDialogBrush = COLORREF(-1);
const char kGripperClass[] = "ZidiZAZ-SizeGripper";
} // namespace

// The brush stays owned by this cache: callers must not delete it, and must not keep it, since a
// later call with another colour deletes it. Without a paint manager the system face colour is
// used.
HBRUSH GetDialogBrush(CExtPaintManager* pPM)
{
    const COLORREF clr = pPM != nullptr ? pPM->LookupColor(1000) : ::GetSysColor(COLOR_3DFACE);
    if (g_hDialogBrush == nullptr || clr != g_clrDialogBrush) {
        if (g_hDialogBrush != nullptr)
            ::DeleteObject(g_hDialogBrush);
        g_hDialogBrush = ::CreateSolidBrush(clr);
        g_clrDialogBrush = clr;
    }
    return g_hDialogBrush;
}

LPCSTR GripperClassName() { return kGripperClass; }

bool RegisterGripperClass()
{
    // CS_GLOBALCLASS lets windows of the class be created from other modules of the process too.
    return ExtRegisterWndClass(kGripperClass, CS_DBLCLKS | CS_GLOBALCLASS);
}

SIZE GripperSize(CExtPaintManager* pPM)
{
    SIZE sz = {16, 16};
    if (pPM != nullptr)
        pPM->GetMenuMinIconSize(sz);
    // If either side is not positive both fall back to 16, so the gripper cannot end up without
    // area.
    if (sz.cx <= 0 || sz.cy <= 0) {
        sz.cx = 16;
        sz.cy = 16;
    }
    return sz;
}

// Only the class name is lower-cased, so the search text must already be in lower case or it will
// not match.
bool ClassNameContains(HWND hWnd, LPCSTR strLowerText)
{
    if (hWnd == nullptr || strLowerText == nullptr)
        return false;
    char szClass[256] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // characters above 127 can have.
    for (char* p = szClass; *p != '\0'; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return std::strstr(szClass, strLowerText) != nullptr;
}

bool HasOwnMessageEntry(const CWnd* pWnd, UINT nMessage)
{
    if (pWnd == nullptr)
        return false;
    // GetMessageMap is virtual and yields the map of the object's most derived class; the search
    // covers that entry table alone.
    const AFX_MSGMAP* pMap = pWnd->GetMessageMap();
    return pMap != nullptr && pMap->lpEntries != nullptr
        && FwFindMessageEntry(pMap->lpEntries, nMessage, 0, 0) != nullptr;
}

void ExcludeVisibleChildren(HWND hWnd, HDC hDC)
{
    for (HWND h = ::GetWindow(hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(h))
            continue;
        // The child's screen rectangle is converted to client coordinates of hWnd, so hDC must
        // have its origin at the client area's corner.
        RECT rc;
        ::GetWindowRect(h, &rc);
        ::MapWindowPoints(nullptr, hWnd, reinterpret_cast<POINT*>(&rc), 2);
        ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    }
}

// A null handle or a failed rectangle query gives the point 0,0.
POINT DefaultSystemMenuPoint(HWND hWnd)
{
    POINT pt = {0, 0};
    RECT rcWnd;
    if (hWnd == nullptr || !::GetWindowRect(hWnd, &rcWnd))
        return pt;
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    const bool bMaximized = ::GetWindowPlacement(hWnd, &wp) && wp.showCmd == SW_SHOWMAXIMIZED;
    const int nFrame = bMaximized ? 0 : ::GetSystemMetrics(SM_CXSIZEFRAME);
    const bool bRTL = (::GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    // A window with its left edge at 100 and a frame of 4 gives 104; maximised it gives 100.
    pt.x = bRTL ? rcWnd.right - nFrame : rcWnd.left + nFrame;
    POINT ptClient = {0, 0};
    ::ClientToScreen(hWnd, &ptClient);
    // The two rcWnd.top terms cancel, so y is the screen position of the client area's top.
    pt.y = rcWnd.top + (ptClient.y - rcWnd.top);
    return pt;
}

UINT SystemMenuTrackFlags(bool bByKeyboard, bool bRightToLeft)
{
    // The keyboard with left-to-right layout gives 0x40000044, the mouse with right-to-left layout
    // 0x40000003.
    UINT nFlags = bByKeyboard ? 68u : 4u;
    if (bRightToLeft)
        --nFlags;
    return nFlags | 0x40000000u;
}

bool IsPopupMenuActive()
{
    // The menu functions are reached through the entry table, so this code needs no link to the
    // menu library; an unset entry counts as no open menu.
    EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
    return e.m_pfnIsPopupMenuActive != nullptr && e.m_pfnIsPopupMenuActive();
}

void CloseActiveMenu()
{
    EXT_TOOLKIT_ENTRIES& e = ExtToolkitEntries();
    if (e.m_pfnCloseActiveMenu != nullptr)
        e.m_pfnCloseActiveMenu();
}

} // namespace ExtWndState
