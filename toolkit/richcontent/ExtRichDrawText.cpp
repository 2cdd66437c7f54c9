#include "ExtRichDrawText.h"

#include "ExtPaintShared.h"

#include <utility>

int RichDrawTextEx(int nFormat, int nAngle, HDC hDC, LPCSTR strText, int nLength,
                   LPRECT pRect, UINT nDrawTextFlags, LPARAM lParam)
{
    (void)nFormat;
    (void)lParam;
    if (hDC == nullptr || pRect == nullptr || strText == nullptr)
        return 0;
    const bool bRotated = (nAngle == 90 || nAngle == 270);
    if (bRotated && (nDrawTextFlags & DT_CALCRECT) != 0) {
        RECT rc = {0, 0, pRect->bottom - pRect->top, pRect->right - pRect->left};
        const int nResult = ::DrawTextA(hDC, strText, nLength, &rc, nDrawTextFlags);
        pRect->right = pRect->left + (rc.bottom - rc.top);
        pRect->bottom = pRect->top + (rc.right - rc.left);
        return nResult;
    }
    return ::DrawTextA(hDC, strText, nLength, pRect, nDrawTextFlags);
}

namespace {

// With the engine linked, the foundation's text measuring goes through it.
struct RichDrawTextRegistration
{
    RichDrawTextRegistration() { SetRichDrawTextExEntry(&RichDrawTextEx); }
};
RichDrawTextRegistration s_richDrawTextRegistration FW_REGISTRATION_ATTR;

} // namespace
