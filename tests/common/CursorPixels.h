// Reading a cursor's picture for tests: a cursor resource loaded from a module with its click
// point and width, and the look of chosen pixels when it is drawn at (0, 0) on a grey 32 x 32
// square: '#' dark, '.' light, ' ' the grey left where the cursor is transparent.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace telvtest {

inline std::string CursorPixels(HCURSOR hCursor, const std::vector<POINT>& points)
{
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 32, 32);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    const RECT rc = {0, 0, 32, 32};
    HBRUSH hGrey = ::CreateSolidBrush(RGB(128, 128, 128));
    ::FillRect(hDC, &rc, hGrey);
    ::DeleteObject(hGrey);
    ::DrawIconEx(hDC, 0, 0, hCursor, 32, 32, 0, nullptr, DI_NORMAL);
    std::string s;
    for (const POINT& pt : points) {
        const COLORREF clr = ::GetPixel(hDC, pt.x, pt.y);
        const int nSum = GetRValue(clr) + GetGValue(clr) + GetBValue(clr);
        s += nSum < 100 ? '#' : (nSum > 600 ? '.' : ' ');
    }
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return s;
}

// What a cursor resource turned out to be: whether it loaded, whether Windows holds it as an
// icon rather than a cursor, its click point, its width and the look at the asked points.
struct CursorPicture
{
    bool bLoaded = false;
    bool bIcon = true;
    DWORD xHot = 0;
    DWORD yHot = 0;
    LONG nWidth = 0;
    std::string strPixels;

    // All of it in one line, for comparing a loaded picture with the one expected.
    std::string Describe() const
    {
        if (!bLoaded)
            return "not loaded";
        return std::string(bIcon ? "icon" : "cursor") + ", click point " + std::to_string(xHot) + ","
               + std::to_string(yHot) + ", " + std::to_string(nWidth) + " wide, pixels \"" + strPixels + "\"";
    }
};

// The description of a 32 x 32 cursor with its click point and pixels.
inline std::string CursorExpected(DWORD xHot, DWORD yHot, const char* strPixels)
{
    CursorPicture picture;
    picture.bLoaded = true;
    picture.bIcon = false;
    picture.xHot = xHot;
    picture.yHot = yHot;
    picture.nWidth = 32;
    picture.strPixels = strPixels;
    return picture.Describe();
}

inline CursorPicture CursorPictureLoad(HINSTANCE hInst, UINT nId, const std::vector<POINT>& points)
{
    CursorPicture picture;
    if (hInst == nullptr)
        return picture;
    auto hCursor = static_cast<HCURSOR>(
        ::LoadImageA(hInst, MAKEINTRESOURCEA(nId), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE));
    if (hCursor == nullptr)
        return picture;
    picture.bLoaded = true;
    ICONINFO info = {};
    if (::GetIconInfo(hCursor, &info)) {
        picture.bIcon = info.fIcon != FALSE;
        picture.xHot = info.xHotspot;
        picture.yHot = info.yHotspot;
        BITMAP bm = {};
        ::GetObject(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
        picture.nWidth = bm.bmWidth;
        if (info.hbmColor != nullptr)
            ::DeleteObject(info.hbmColor);
        if (info.hbmMask != nullptr)
            ::DeleteObject(info.hbmMask);
    }
    picture.strPixels = CursorPixels(hCursor, points);
    ::DestroyCursor(hCursor);
    return picture;
}

} // namespace telvtest
