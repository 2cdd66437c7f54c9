// Draws 10,000 short labels into a DIB section through the rich text entry
// (RichDrawTextAuto) and through DrawTextA directly, and prints the times and their ratio:
// once with the system DrawText switch on (the shortcut) and once with the engine (the document
// passes, and for the labels with the end ellipsis the walk that shortens them). Also the same
// labels' plain documents styled, laid out and painted by the passes of the HTML engine alone
// (the engine's road for these labels without its own steps).
// With the argument "rounds" [n]: n rounds (15) of the last two in turn, and the median ratio;
// in each round also the old road kept for the benchmark (OldRoadLabel), the engine's own line
// layout as it drew these labels before the document passes took them over (the engine against
// it is the figure to watch).
// Every run first checks that the old road draws the same pixels as the engine (printed).
// With "calls plain|general" [n]: n labels of one of the two between two debug-output marks.
#include "ExtRichContentLayout.h"
#include "ExtRichDrawText.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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

// The old road, kept for the benchmark: a label as the engine drew it with its own line layout,
// before every plain text went through the document passes, frozen here as that road took a
// label of this benchmark ("Kanal n": one unwrapped line, left-aligned, DT_VCENTER, no
// ellipsis, no prefixes, no tabs, no line breaks, upright, neither themed nor disabled). The
// engine's parser still makes the runs; the rest is the old road's own steps: the format asked,
// the text copied, the line height read, the runs measured with one extent call and placed
// along the line, the line moved down to the middle of the rectangle, and the runs that touch
// on the line put out with one text call.
void OldRoadLabel(HDC hDC, const char* strText, RECT* pRect, UINT nFlags)
{
    const int nLength = static_cast<int>(std::strlen(strText));
    if (g_pfnDetectRichTextFormat(strText, nLength) != __EXT_RICH_TEXT_PLAIN)
        return;
    std::vector<char> copy(strText, strText + nLength);
    copy.resize(static_cast<size_t>(nLength) + 2, '\0');
    CExtRichContentLayout layout(nullptr, __EXT_RICH_TEXT_PLAIN, 0);
    layout.SetUpDrawingCall(nFlags, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
    TEXTMETRICA tmCall = {};
    ::GetTextMetricsA(hDC, &tmCall);
    layout.m_nDefaultLineHeight = tmCall.tmHeight;
    layout.ParseText(copy.data(), __EXT_RICH_TEXT_PLAIN, nFlags, 0, true);
    CExtRichContentItem* pPara = layout.GetParagraph();
    if (pPara == nullptr)
        return;
    const CRect R(*pRect);

    // The line layout: the metrics read again, the runs' widths from one extent call over the
    // runs in a row (a run's width the growth of the extent over its characters), each run
    // placed after the one before it, as high as a line.
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(hDC, &tm);
    const int nLineHeight = layout.m_nDefaultLineHeight > 0 ? layout.m_nDefaultLineHeight : tm.tmHeight;
    std::vector<CExtRichContentItem*>& arr = pPara->m_arrChildren;
    const int nCount = static_cast<int>(arr.size());
    std::vector<int> arrWidth(static_cast<size_t>(nCount), 0);
    for (int i = 0; i < nCount;) {
        if (arr[i]->m_nKind == CExtRichContentItem::__RCI_ELEMENT) {
            ++i;
            continue;
        }
        std::string strRun;
        std::vector<int> arrEnds;
        int j = i;
        for (; j < nCount && arr[j]->m_nKind != CExtRichContentItem::__RCI_ELEMENT; ++j) {
            strRun.append(arr[j]->m_strText, static_cast<size_t>(arr[j]->m_strText.GetLength()));
            arrEnds.push_back(static_cast<int>(strRun.size()));
        }
        std::vector<int> arrExtents(strRun.size() + 1, 0);
        SIZE size = {};
        if (!strRun.empty())
            ::GetTextExtentExPointA(hDC, strRun.c_str(), static_cast<int>(strRun.size()), 0, nullptr,
                                    arrExtents.data(), &size);
        int nPrevious = 0;
        for (int k = i; k < j; ++k) {
            const int nEnd = arrEnds[static_cast<size_t>(k - i)];
            const int nExtent = nEnd > 0 ? arrExtents[static_cast<size_t>(nEnd - 1)] : 0;
            arrWidth[static_cast<size_t>(k)] = nExtent - nPrevious;
            nPrevious = nExtent;
        }
        i = j;
    }
    int x = 0;
    for (int i = 0; i < nCount; ++i) {
        CExtRichContentItem* p = arr[i];
        const int cx = arrWidth[static_cast<size_t>(i)];
        p->m_rcLogical.SetRect(x, 0, x + cx, std::max(nLineHeight, static_cast<int>(p->m_sizeMin.cy)));
        p->m_rc = p->m_rcLogical;
        p->m_rc.OffsetRect(R.left, R.top);
        x += cx;
    }

    // The line down to the middle of the rectangle, never above its top.
    CRect rcLine(0, 0, 0, 0);
    bool bFirst = true;
    for (const CExtRichContentItem* p : arr) {
        if (p->m_rcLogical.IsRectEmpty())
            continue;
        if (bFirst)
            rcLine = p->m_rcLogical;
        else
            rcLine.UnionRect(&rcLine, &p->m_rcLogical);
        bFirst = false;
    }
    const int dy = (R.Height() - rcLine.Height()) / 2;
    if (dy > 0)
        for (CExtRichContentItem* p : arr) {
            p->m_rcLogical.OffsetRect(0, dy);
            p->m_rc = p->m_rcLogical;
            p->m_rc.OffsetRect(R.left, R.top);
        }

    // Painting: the runs that touch on the line go out in one call at the first one's corner.
    for (int i = 0; i < nCount;) {
        const CExtRichContentItem* p = arr[i];
        if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT || p->m_strText.IsEmpty()) {
            ++i;
            continue;
        }
        CString strGroup;
        CRect rcGroup = p->m_rcLogical;
        int j = i;
        for (; j < nCount; ++j) {
            const CExtRichContentItem* q = arr[j];
            const bool bJoin = q->m_nKind != CExtRichContentItem::__RCI_ELEMENT
                               && q->m_rcLogical.top == rcGroup.top && q->m_rcLogical.left == rcGroup.right;
            if (j > i && !bJoin)
                break;
            strGroup += q->m_strText;
            rcGroup.right = q->m_rcLogical.right;
            rcGroup.bottom = std::max(rcGroup.bottom, q->m_rcLogical.bottom);
        }
        const UINT nOldAlign = ::SetTextAlign(hDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        ::ExtTextOutA(hDC, R.left + rcGroup.left, R.top + rcGroup.top, 0, nullptr, strGroup, strGroup.GetLength(),
                      nullptr);
        ::SetTextAlign(hDC, nOldAlign);
        i = j;
    }
}

// A 32-bit top-down DIB of the benchmark's size with the label font, cleared to black.
struct LabelSurface
{
    HBITMAP hBitmap = nullptr;
    HDC hDC = nullptr;
    HGDIOBJ hOldBitmap = nullptr, hOldFont = nullptr;
    DWORD* pBits = nullptr;
    LabelSurface(HFONT hFont)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 640;
        bmi.bmiHeader.biHeight = -600;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* p = nullptr;
        hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &p, nullptr, 0);
        pBits = static_cast<DWORD*>(p);
        hDC = ::CreateCompatibleDC(nullptr);
        hOldBitmap = ::SelectObject(hDC, hBitmap);
        hOldFont = ::SelectObject(hDC, hFont);
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, RGB(255, 255, 255));
        if (pBits != nullptr)
            std::memset(pBits, 0, 640 * 600 * sizeof(DWORD));
    }
    ~LabelSurface()
    {
        ::SelectObject(hDC, hOldFont);
        ::SelectObject(hDC, hOldBitmap);
        ::DeleteDC(hDC);
        ::DeleteObject(hBitmap);
    }
};

// Before any timing: 20 labels of the benchmark, each drawn by the engine and by the old road
// kept above into two cleared surfaces, compared pixel for pixel. False when they differ or
// nothing was drawn.
bool OldRoadDrawsAsTheEngine(HFONT hFont, UINT nFlags)
{
    LabelSurface engine(hFont), old(hFont);
    if (engine.pBits == nullptr || old.pBits == nullptr)
        return false;
    const bool bSystem = g_bRichTextUseSystemDrawText;
    g_bRichTextUseSystemDrawText = false;
    char label[32];
    for (int i = 0; i < 20; ++i) {
        std::snprintf(label, sizeof(label), "Kanal %d", (i * 37) % 100);
        const int k = i * 13;    // places across the whole grid the rounds draw on
        RECT rcEngine = { (k % 8) * 80, (k / 8 % 30) * 20, (k % 8) * 80 + 78, (k / 8 % 30) * 20 + 18 };
        RECT rcOld = rcEngine;
        RichDrawTextAuto(engine.hDC, label, -1, &rcEngine, nFlags);
        OldRoadLabel(old.hDC, label, &rcOld, nFlags);
    }
    g_bRichTextUseSystemDrawText = bSystem;
    ::GdiFlush();
    int nDiffer = 0, nInk = 0;
    for (int n = 0; n < 640 * 600; ++n) {
        if ((engine.pBits[n] & 0xFFFFFF) != (old.pBits[n] & 0xFFFFFF))
            ++nDiffer;
        if ((old.pBits[n] & 0xFFFFFF) != 0)
            ++nInk;
    }
    std::printf("self-check: 20 labels through the engine and the old road kept for the benchmark: %d of %d "
                "pixels differ (%d text pixels drawn) - %s\n", nDiffer, 640 * 600, nInk,
                nDiffer == 0 && nInk > 0 ? "same pixels" : "MISMATCH");
    return nDiffer == 0 && nInk > 0;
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
    const int nExit = OldRoadDrawsAsTheEngine(hFont, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP) ? 0 : 2;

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
        return nExit;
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
            const double to = Run(hDC, [nNoClip](HDC h, const char* s, RECT* p) { OldRoadLabel(h, s, p, nNoClip); });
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
        std::printf("old road (own line layout): median %.1f ms; the engine against it: ratio median %.3f (min %.3f, max %.3f); "
                    "processor time %.0f ms, ratio %.3f\n", arrOwn[arrOwn.size() / 2] * 1000.0,
                    arrOwnRatio[arrOwnRatio.size() / 2], arrOwnRatio.front(), arrOwnRatio.back(), tCpuOwn * 1000.0,
                    tCpuOwn > 0.0 ? tCpuPlain / tCpuOwn : 0.0);
        return nExit;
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
    std::printf("entry, the engine:               %8.1f ms  ratio %.2f\n", tEngine * 1000.0,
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
    return nExit;
}
