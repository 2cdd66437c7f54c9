// Draws 10,000 short labels into a DIB section through the rich text entry
// (RichDrawTextAuto) and through DrawTextA directly, and prints the times and their ratio:
// once with the system DrawText switch on (the shortcut) and once with the engine's own
// layout.
#include "ExtRichDrawText.h"

#include <windows.h>

#include <cstdio>

namespace {

const int LABELS = 10000;

double Seconds(LARGE_INTEGER a, LARGE_INTEGER b, LARGE_INTEGER f)
{
    return double(b.QuadPart - a.QuadPart) / double(f.QuadPart);
}

template <class TDraw>
double Run(HDC hDC, TDraw draw)
{
    char label[32];
    LARGE_INTEGER f, a, b;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&a);
    for (int i = 0; i < LABELS; ++i) {
        std::snprintf(label, sizeof(label), "Kanal %d", i % 100);
        RECT rc = { (i % 8) * 80, (i / 8 % 30) * 20, (i % 8) * 80 + 78, (i / 8 % 30) * 20 + 18 };
        draw(hDC, label, &rc);
    }
    ::GdiFlush();
    ::QueryPerformanceCounter(&b);
    return Seconds(a, b, f);
}

} // namespace

int main()
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = 640;
    bmi.bmiHeader.biHeight = -600;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
    LOGFONTA lf = {};
    lf.lfHeight = -13;
    lstrcpynA(lf.lfFaceName, "Tahoma", LF_FACESIZE);
    HFONT hFont = ::CreateFontIndirectA(&lf);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    ::SetBkMode(hDC, TRANSPARENT);
    const UINT nFlags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;

    auto system = [nFlags](HDC h, const char* s, RECT* p) { ::DrawTextA(h, s, -1, p, nFlags); };
    auto entry = [nFlags](HDC h, const char* s, RECT* p) { RichDrawTextAuto(h, s, -1, p, nFlags); };
    Run(hDC, system);    // warm-up: glyph caches
    const bool bOld = g_bRichTextUseSystemDrawText;
    g_bRichTextUseSystemDrawText = true;
    const double tSystem = Run(hDC, system);
    const double tShortcut = Run(hDC, entry);
    g_bRichTextUseSystemDrawText = false;
    const double tEngine = Run(hDC, entry);
    const UINT nPlainFlags = DT_SINGLELINE | DT_VCENTER;
    auto systemPlain = [nPlainFlags](HDC h, const char* s, RECT* p) { ::DrawTextA(h, s, -1, p, nPlainFlags); };
    auto entryPlain = [nPlainFlags](HDC h, const char* s, RECT* p) { RichDrawTextAuto(h, s, -1, p, nPlainFlags); };
    const double tSystemPlain = Run(hDC, systemPlain);
    const double tEnginePlain = Run(hDC, entryPlain);
    // DT_NOCLIP: no off-screen copy of the rectangle.
    const UINT nNoClipFlags = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
    auto systemNoClip = [nNoClipFlags](HDC h, const char* s, RECT* p) { ::DrawTextA(h, s, -1, p, nNoClipFlags); };
    auto entryNoClip = [nNoClipFlags](HDC h, const char* s, RECT* p) { RichDrawTextAuto(h, s, -1, p, nNoClipFlags); };
    const double tSystemNoClip = Run(hDC, systemNoClip);
    const double tEngineNoClip = Run(hDC, entryNoClip);
    g_bRichTextUseSystemDrawText = bOld;

    std::printf("%d labels \"Kanal n\", Tahoma 13 px, single line, centred vertically, end ellipsis\n",
                LABELS);
    std::printf("DrawTextA directly:              %8.1f ms\n", tSystem * 1000.0);
    std::printf("entry, system DrawText switch:   %8.1f ms  ratio %.2f (goal below 1.30)\n",
                tShortcut * 1000.0, tShortcut / tSystem);
    std::printf("entry, the engine's own layout:  %8.1f ms  ratio %.2f\n", tEngine * 1000.0,
                tEngine / tSystem);
    std::printf("without the end ellipsis: DrawTextA %.1f ms, the engine's own layout %.1f ms, "
                "ratio %.2f\n", tSystemPlain * 1000.0, tEnginePlain * 1000.0,
                tEnginePlain / tSystemPlain);
    std::printf("with DT_NOCLIP (no off-screen pass): DrawTextA %.1f ms, the engine's own layout "
                "%.1f ms, ratio %.2f\n", tSystemNoClip * 1000.0, tEngineNoClip * 1000.0,
                tEngineNoClip / tSystemNoClip);

    ::SelectObject(hDC, hOldFont);
    ::DeleteObject(hFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteDC(hDC);
    ::DeleteObject(hBitmap);
    return 0;
}
