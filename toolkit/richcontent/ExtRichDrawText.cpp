#include "ExtRichDrawText.h"

#include "ExtPaintShared.h"

#include <cstring>

namespace {

// One line turned by 90 degrees (reading upwards) or 270 degrees (reading downwards):
// across the rectangle it is centred with DT_VCENTER, along it centred with DT_CENTER,
// else it starts at the reading start (bottom for 90, top for 270).
int DrawRotatedLine(int nAngle, HDC hDC, LPCSTR strText, int nLength, const RECT& rc,
                    UINT nFlags)
{
    if (nLength < 0)
        nLength = static_cast<int>(std::strlen(strText));
    LOGFONTA lf = {};
    HFONT hCurrent = static_cast<HFONT>(::GetCurrentObject(hDC, OBJ_FONT));
    if (hCurrent == nullptr || ::GetObjectA(hCurrent, sizeof(lf), &lf) != sizeof(lf))
        return 0;
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, strText, nLength, &size);
    lf.lfEscapement = lf.lfOrientation = nAngle * 10;
    HFONT hRotated = ::CreateFontIndirectA(&lf);
    if (hRotated == nullptr)
        return 0;
    const int cxAcross = rc.right - rc.left, cyAlong = rc.bottom - rc.top;
    const int nAcross = (nFlags & DT_VCENTER) != 0 ? (cxAcross - size.cy) / 2 : 0;
    int nAlong = 0;
    if ((nFlags & DT_CENTER) != 0)
        nAlong = (cyAlong - size.cx) / 2;
    else if ((nFlags & DT_RIGHT) != 0)
        nAlong = cyAlong - size.cx;
    int x, y;
    if (nAngle == 90) {          // the top of the glyphs faces left
        x = rc.left + nAcross;
        y = rc.bottom - nAlong;
    } else {                     // 270: the top of the glyphs faces right
        x = rc.right - nAcross;
        y = rc.top + nAlong;
    }
    HGDIOBJ hOld = ::SelectObject(hDC, hRotated);
    const UINT nOldAlign = ::SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const int nSaved = ::SaveDC(hDC);
    ::IntersectClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
    ::TextOutA(hDC, x, y, strText, nLength);
    ::RestoreDC(hDC, nSaved);
    ::SetTextAlign(hDC, nOldAlign);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hRotated);
    return size.cy;
}

} // namespace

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
    if (bRotated && (nDrawTextFlags & DT_SINGLELINE) != 0)
        return DrawRotatedLine(nAngle, hDC, strText, nLength, *pRect, nDrawTextFlags);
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
