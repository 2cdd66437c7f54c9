// Draws 10,000 short labels into a DIB section through the rich text entry
// (RichDrawTextAuto) and through DrawTextA directly, and prints the times and their ratio:
// once with the system DrawText switch on (the shortcut) and once with the engine (its own line
// layout for the labels with the end ellipsis, the document passes for those without). Also the
// same labels' plain documents styled, laid out and painted by the passes of the HTML engine
// alone (the engine's road for these labels without its own steps).
// With the argument "rounds" [n]: n rounds (15) of the last two in turn, and the median ratio;
// in each round also the engine's own line layout as it drew these labels before the document
// passes took them over (the engine against it is the figure to watch).
// With "calls plain|general" [n]: n labels of one of the two between two debug-output marks.
#include "ExtRichContentLayout.h"
#include "ExtRichDrawText.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int LABELS = 10000;    // 1,000 a round with the argument "rounds"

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

// The plain document of a label styled with the DC's font, laid out in the rectangle and
// painted by the general passes, straight into the DC (as with DT_NOCLIP): the road a plain
// text would take through them (the document pass prepares the styles itself; nothing prepares
// before it).
// Seconds spent in each step of DrawThroughGeneralPasses: parsing (with the layout's set-up),
// styles and layout, painting. Timed only when g_bTimePhases is set: the timer's own calls into
// the system would otherwise be counted against the passes.
double g_arrPhase[3];
bool g_bTimePhases = true;

LONGLONG Tick()
{
    if (!g_bTimePhases)
        return 0;
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return t.QuadPart;
}

void DrawThroughGeneralPasses(HDC hDC, const char* strText, RECT* pRect, UINT nFlags)
{
    static const double s_dFreq = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    LONGLONG t0 = Tick();
    // One set of kept fonts for all passes of the call, as the drawing calls keep them.
    CRichFontPassScope fonts;
    CDC& dc = *CDC::FromHandle(hDC);
    CExtRichContentLayout layout(nullptr, __EXT_RICH_TEXT_PLAIN, 0);
    layout.SetUpDrawingCall(nFlags, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
    layout.ParseText(strText, __EXT_RICH_TEXT_PLAIN, nFlags, 0, true);
    CExtRichContentItem* pRoot = layout.GetRoot();
    if (pRoot == nullptr)
        return;
    LONGLONG t1 = Tick();
    g_arrPhase[0] += double(t1 - t0) / s_dFreq;
    layout.LayoutDocument(&dc, *pRect);
    t0 = Tick();
    g_arrPhase[1] += double(t0 - t1) / s_dFreq;
    const POINT ptNone = { 0, 0 };
    pRoot->PaintDocument(&dc, pRect, &ptNone);
    g_arrPhase[2] += double(Tick() - t0) / s_dFreq;
    // Shown once, so that the figure is seen to come from a real layout.
    static bool s_bShown = false;
    if (!s_bShown && pRoot->m_listChildren.GetCount() > 0) {
        s_bShown = true;
        const CExtRichContentItem* pPara = pRoot->m_listChildren.GetHead();
        std::printf("general passes, first label \"%s\": paragraph (%ld,%ld)-(%ld,%ld) in (%ld,%ld)-(%ld,%ld), "
                    "%d runs\n", strText, pPara->m_rcItem.left, pPara->m_rcItem.top, pPara->m_rcItem.right,
                    pPara->m_rcItem.bottom, pRect->left, pRect->top, pRect->right, pRect->bottom,
                    static_cast<int>(pPara->m_listChildren.GetCount()));
    }
}

// A label as the engine drew it with its own line layout, before such texts went through the
// document passes: the format asked, the text copied, the line height read, the runs laid out
// in lines, the single line moved down to the middle of the rectangle and painted run by run.
void DrawThroughOwnLineLayout(HDC hDC, const char* strText, RECT* pRect, UINT nFlags)
{
    const int nLength = static_cast<int>(std::strlen(strText));
    if (g_pfnDetectRichTextFormat(strText, nLength) != __EXT_RICH_TEXT_PLAIN)
        return;
    std::vector<char> copy(strText, strText + nLength);
    copy.resize(static_cast<size_t>(nLength) + 2, '\0');
    CDC& dc = *CDC::FromHandle(hDC);
    CExtRichContentLayout layout(nullptr, __EXT_RICH_TEXT_PLAIN, 0);
    layout.SetUpDrawingCall(nFlags, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    layout.m_nDefaultLineHeight = tm.tmHeight;
    layout.ParseText(copy.data(), __EXT_RICH_TEXT_PLAIN, nFlags, 0, true);
    CExtRichContentItem* pPara = layout.GetParagraph();
    if (pPara == nullptr)
        return;
    layout.LayoutPass(&dc, pRect);
    CRect rcLine(0, 0, 0, 0);
    bool bFirst = true;
    for (const CExtRichContentItem* p : pPara->m_arrChildren) {
        if (p->m_rcLogical.IsRectEmpty())
            continue;
        if (bFirst)
            rcLine = p->m_rcLogical;
        else
            rcLine.UnionRect(&rcLine, &p->m_rcLogical);
        bFirst = false;
    }
    const int dy = (pRect->bottom - pRect->top - rcLine.Height()) / 2;
    if (dy > 0)
        layout.OffsetLogical(0, dy);
    layout.Paint(&dc, pRect, nullptr);
}

} // namespace

int main(int argc, char** argv)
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

    if (argc > 2 && std::strcmp(argv[1], "calls") == 0) {
        // "calls plain|general [n]": n labels (10) of one side only, after a warm-up of both,
        // between two debug-output marks, for counting the calls into the system per label
        // (WINEDEBUG=+relay, the lines between "calls: begin" and "calls: end").
        const UINT nNoClip = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
        g_bRichTextUseSystemDrawText = false;
        g_bTimePhases = false;
        const bool bGeneral = std::strcmp(argv[2], "general") == 0;
        LABELS = 100;
        Run(hDC, [nNoClip](HDC h, const char* s, RECT* p) { RichDrawTextAuto(h, s, -1, p, nNoClip); });
        Run(hDC, [nNoClip](HDC h, const char* s, RECT* p) { DrawThroughGeneralPasses(h, s, p, nNoClip); });
        LABELS = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
        ::OutputDebugStringA("calls: begin");
        if (bGeneral)
            Run(hDC, [nNoClip](HDC h, const char* s, RECT* p) { DrawThroughGeneralPasses(h, s, p, nNoClip); });
        else
            Run(hDC, [nNoClip](HDC h, const char* s, RECT* p) { RichDrawTextAuto(h, s, -1, p, nNoClip); });
        ::OutputDebugStringA("calls: end");
        std::printf("%d labels, %s\n", LABELS, bGeneral ? "general passes" : "the engine");
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "rounds") == 0) {
        // Rounds of 1,000 labels, the engine and the general passes in turn (both
        // without the off-screen pass), so that a loaded machine meets both alike; the median of
        // the rounds' ratios.
        const UINT nNoClip = DT_SINGLELINE | DT_VCENTER | DT_NOCLIP;
        g_bRichTextUseSystemDrawText = false;
        g_bTimePhases = false;
        LABELS = 1000;
        const int nRounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
        std::vector<double> arrRatio, arrPlain, arrGeneral, arrOwn, arrOwnRatio;
        // The thread's processor time as well: other programs on a loaded machine take the
        // processor away in between, which wall time counts and this does not.
        auto cpu = [] {
            FILETIME c, e, k, u;
            ::GetThreadTimes(::GetCurrentThread(), &c, &e, &k, &u);
            return (double(k.dwLowDateTime) + double(k.dwHighDateTime) * 4294967296.0 + double(u.dwLowDateTime)
                    + double(u.dwHighDateTime) * 4294967296.0) / 1e7;
        };
        double tCpuPlain = 0.0, tCpuGeneral = 0.0, tCpuOwn = 0.0;
        for (int k = 0; k < nRounds; ++k) {
            const double cOwn = cpu();
            const double to = Run(hDC, [nNoClip](HDC h, const char* s, RECT* p) { DrawThroughOwnLineLayout(h, s, p, nNoClip); });
            tCpuOwn += cpu() - cOwn;
            const double c0 = cpu();
            const double tp = Run(hDC, [nNoClip](HDC h, const char* s, RECT* p) { RichDrawTextAuto(h, s, -1, p, nNoClip); });
            const double c1 = cpu();
            const double tg = Run(hDC, [nNoClip](HDC h, const char* s, RECT* p) { DrawThroughGeneralPasses(h, s, p, nNoClip); });
            tCpuPlain += c1 - c0;
            tCpuGeneral += cpu() - c1;
            arrRatio.push_back(tg / tp);
            arrPlain.push_back(tp);
            arrGeneral.push_back(tg);
            arrOwn.push_back(to);
            arrOwnRatio.push_back(tp / to);
        }
        std::sort(arrOwn.begin(), arrOwn.end());
        std::sort(arrOwnRatio.begin(), arrOwnRatio.end());
        std::sort(arrRatio.begin(), arrRatio.end());
        std::sort(arrPlain.begin(), arrPlain.end());
        std::sort(arrGeneral.begin(), arrGeneral.end());
        std::printf("rounds %d: median plain %.1f ms, general %.1f ms, ratio median %.3f (min %.3f, max %.3f)\n", nRounds,
                    arrPlain[arrPlain.size() / 2] * 1000.0, arrGeneral[arrGeneral.size() / 2] * 1000.0,
                    arrRatio[arrRatio.size() / 2], arrRatio.front(), arrRatio.back());
        std::printf("processor time of the thread: plain %.0f ms, general %.0f ms, ratio %.3f\n", tCpuPlain * 1000.0,
                    tCpuGeneral * 1000.0, tCpuPlain > 0.0 ? tCpuGeneral / tCpuPlain : 0.0);
        std::printf("own line layout: median %.1f ms; the engine against it: ratio median %.3f (min %.3f, max %.3f); "
                    "processor time %.0f ms, ratio %.3f\n", arrOwn[arrOwn.size() / 2] * 1000.0,
                    arrOwnRatio[arrOwnRatio.size() / 2], arrOwnRatio.front(), arrOwnRatio.back(), tCpuOwn * 1000.0,
                    tCpuOwn > 0.0 ? tCpuPlain / tCpuOwn : 0.0);
        return 0;
    }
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
    auto general = [nNoClipFlags](HDC h, const char* s, RECT* p) { DrawThroughGeneralPasses(h, s, p, nNoClipFlags); };
    const double tGeneral = Run(hDC, general);
    g_bRichTextUseSystemDrawText = bOld;

    std::printf("%d labels \"Kanal n\", Tahoma 13 px, single line, centred vertically, end ellipsis\n",
                LABELS);
    std::printf("DrawTextA directly:              %8.1f ms\n", tSystem * 1000.0);
    std::printf("entry, system DrawText switch:   %8.1f ms  ratio %.2f (goal below 1.30)\n",
                tShortcut * 1000.0, tShortcut / tSystem);
    std::printf("entry, the engine's own layout:  %8.1f ms  ratio %.2f\n", tEngine * 1000.0,
                tEngine / tSystem);
    std::printf("without the end ellipsis: DrawTextA %.1f ms, the engine (document passes) %.1f ms, "
                "ratio %.2f\n", tSystemPlain * 1000.0, tEnginePlain * 1000.0,
                tEnginePlain / tSystemPlain);
    std::printf("with DT_NOCLIP (no off-screen pass): DrawTextA %.1f ms, the engine (document passes) "
                "%.1f ms, ratio %.2f\n", tSystemNoClip * 1000.0, tEngineNoClip * 1000.0,
                tEngineNoClip / tSystemNoClip);
    std::printf("the same documents through the HTML engine's passes (style, layout, paint; no "
                "off-screen pass, no result): %.1f ms, ratio to the engine %.2f\n",
                tGeneral * 1000.0, tGeneral / tEngineNoClip);
    std::printf("  of it: parsing %.1f ms, styles and layout %.1f ms, painting %.1f ms\n", g_arrPhase[0] * 1000.0,
                g_arrPhase[1] * 1000.0, g_arrPhase[2] * 1000.0);

    ::SelectObject(hDC, hOldFont);
    ::DeleteObject(hFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteDC(hDC);
    ::DeleteObject(hBitmap);
    return 0;
}
