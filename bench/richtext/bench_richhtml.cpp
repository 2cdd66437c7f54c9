// A generated HTML document (headings, anchors, paragraphs with classes, ids, names and style
// attributes, lists, tables with spans, a style element) parsed, styled and laid out 800 pixels wide, at
// 0.5, 1 and 2 MB; at 1 MB also the plain engine measuring the same words without tags
// (DT_CALCRECT | DT_WORDBREAK). Each is timed three times and its median counts (one run on a
// busy machine can be far off). Prints the times, the ratio of HTML to plain at 1 MB (goal:
// under 5) and the growth of each doubling (goal: at most 2.2).
#include "ExtRichContentLayout.h"
#include "ExtRichDrawText.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

double Now()
{
    LARGE_INTEGER f, t;
    ::QueryPerformanceFrequency(&f);
    ::QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

// The document and, in strPlain, its words without tags.
std::string MakeDocument(size_t nBytes, std::string& strPlain)
{
    static const char* const words[] = { "Kanal", "Messwert", "Spannung", "Strom", "Frequenz",
                                         "Temperatur", "Zeit", "Grenze", "Alarm", "Protokoll" };
    std::string s = "<html><head><style>.warn { color: red } #k1 { font-weight: bold } p.note { margin: 4px }"
                    " td { padding: 2px } li { margin-left: 20px }</style></head><body>";
    unsigned n = 1;
    auto sentence = [&](int nWords) {
        std::string t;
        for (int i = 0; i < nWords; ++i) {
            n = n * 1103515245u + 12345u;
            t += words[(n >> 16) % 10];
            t += ' ';
        }
        strPlain += t;
        return t;
    };
    int nSection = 0;
    while (s.size() < nBytes) {
        ++nSection;
        s += "<a name=a" + std::to_string(nSection) + "></a><h2 id=h" + std::to_string(nSection) + ">" + sentence(3)
             + "</h2>";
        for (int p = 0; p < 4; ++p)
            s += "<p class=" + std::string(p % 2 ? "note" : "warn") + " id=p" + std::to_string(nSection * 10 + p)
                 + " style='text-indent:" + std::to_string(p * 3) + "px'>" + sentence(40) + "<b name=n"
                 + std::to_string(nSection * 10 + p) + ">" + sentence(2)
                 + "</b>" + sentence(10) + "</p>";
        s += "<ul><li>" + sentence(5) + "<li>" + sentence(6) + "<li>" + sentence(4) + "</ul>";
        s += "<table><tr><td colspan=2>" + sentence(3) + "<td>" + sentence(2) + "<tr><td rowspan=2>" + sentence(2)
             + "<td>" + sentence(2) + "<td>" + sentence(2) + "<tr><td>" + sentence(1) + "<td>" + sentence(1)
             + "</table>";
        strPlain += "\r\n";
    }
    s += "</body></html>";
    return s;
}

// The time of the whole run; nIds and nNames: the entries of the document's id and name maps.
double RunHtml(HDC hDC, const std::string& strHtml, INT_PTR& nIds, INT_PTR& nNames)
{
    const double t0 = Now();
    CExtRichContentLayout layout(nullptr, 0, 0);
    layout.ParseHtml(strHtml.c_str(), true);
    const RECT rc = { 0, 0, 800, 32767 };
    layout.LayoutPass(CDC::FromHandle(hDC), &rc);
    const double t = Now() - t0;
    nIds = layout.m_mapIds.GetCount();
    nNames = layout.m_mapNames.GetCount();
    return t;
}

// The middle one of three times.
double Median(double a, double b, double c)
{
    double arr[3] = { a, b, c };
    std::sort(arr, arr + 3);
    return arr[1];
}

} // namespace

int main()
{
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hDC, 800, 600);
    HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
    LOGFONTA lf = {};
    lf.lfHeight = -13;
    lstrcpynA(lf.lfFaceName, "Tahoma", LF_FACESIZE);
    HFONT hFont = ::CreateFontIndirectA(&lf);
    HGDIOBJ hOldFont = ::SelectObject(hDC, hFont);
    g_bRichTextUseSystemDrawText = false;

    double arrTimes[3] = {};
    const size_t arrSizes[3] = { 512 * 1024, 1024 * 1024, 2048 * 1024 };
    std::string strPlainOneMb;
    for (int i = 0; i < 3; ++i) {
        std::string strPlain;
        const std::string strHtml = MakeDocument(arrSizes[i], strPlain);
        INT_PTR nIds = 0, nNames = 0;
        double arrRuns[3] = {};
        for (double& t : arrRuns)
            t = RunHtml(hDC, strHtml, nIds, nNames);
        arrTimes[i] = Median(arrRuns[0], arrRuns[1], arrRuns[2]);
        if (i == 1)
            strPlainOneMb = strPlain;
        std::printf("HTML %4zu KB (%d ids, %d names): parsed, styled and laid out 800 px wide in %8.1f ms"
                    " (median of %.1f, %.1f, %.1f)\n",
                    strHtml.size() / 1024, static_cast<int>(nIds), static_cast<int>(nNames), arrTimes[i] * 1000.0,
                    arrRuns[0] * 1000.0, arrRuns[1] * 1000.0, arrRuns[2] * 1000.0);
    }
    double arrPlain[3] = {};
    for (double& t : arrPlain) {
        RECT rc = { 0, 0, 800, 0 };
        const double t0 = Now();
        RichDrawTextAuto(hDC, strPlainOneMb.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK);
        t = Now() - t0;
    }
    const double tPlain = Median(arrPlain[0], arrPlain[1], arrPlain[2]);
    std::printf("plain engine, the same words (%zu KB), DT_CALCRECT | DT_WORDBREAK: %8.1f ms"
                " (median of %.1f, %.1f, %.1f)\n",
                strPlainOneMb.size() / 1024, tPlain * 1000.0, arrPlain[0] * 1000.0, arrPlain[1] * 1000.0,
                arrPlain[2] * 1000.0);
    std::printf("HTML / plain at 1 MB: %.2f (goal under 5)\n", arrTimes[1] / tPlain);
    std::printf("doubling 0.5 -> 1 MB: %.2f, 1 -> 2 MB: %.2f (medians; goal at most 2.2 each)\n",
                arrTimes[1] / arrTimes[0], arrTimes[2] / arrTimes[1]);

    ::SelectObject(hDC, hOldFont);
    ::DeleteObject(hFont);
    ::SelectObject(hDC, hOldBitmap);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    return 0;
}
