// Redraw benchmark of the oscilloscope graph: eight traces of 4800 points each (the
// largest view), drawn in full (background, grid, overview bar, traces, legend) into an
// off-screen GDI+ bitmap of the graph's size, against a baseline in the same run that
// draws only the eight bare polylines of the same points into the same kind of bitmap.
// Prints both times, their ratio (goal: below 1.5) and the redraw against the 40-ms
// measurement period. Runs on the simulated adapter (without one no traces are drawn).
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "EngineApp.h"
#include "GdiPlusBitmap.h"
#include "OnlineMessungGrafik.h"
#include "TelvDoc.h"
#include "TelvModell.h"
#include "BenchSimAdapter.h"

namespace {
const double kPeriodMs = 40.0;
const int kWarmUp = 5;
const int kRounds = 60;
const int kWidth = 800, kHeight = 520;

double Now()
{
    static LARGE_INTEGER f = [] { LARGE_INTEGER v; ::QueryPerformanceFrequency(&v); return v; }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// A sine of its own frequency per trace, filling the plot.
void FillTraces(_STRUCT_DATENSPUR* traces, int round)
{
    for (int t = 0; t < TELV_TRACE_COUNT; ++t) {
        _STRUCT_DATENSPUR& tr = traces[t];
        tr.nCount = TELV_TRACE_POINTS;
        tr.dValuePerDiv = 150.0;
        for (int k = 0; k < TELV_TRACE_POINTS; ++k) {
            tr.pt[k].x = static_cast<float>(k) * kWidth / TELV_TRACE_POINTS;
            tr.pt[k].y = static_cast<float>(250.0 + 200.0 * std::sin(k * 0.01 * (t + 1) + round * 0.2));
        }
    }
}
} // namespace

int main()
{
    if (!TelvEnsureGdiplus()) {
        std::printf("scope redraw benchmark: GDI+ could not be started\n");
        return 0;
    }
    if (!OpenSimulatedBenchAdapter("")) {
        std::printf("scope redraw benchmark: the simulated adapter could not be opened\n");
        return 0;
    }
    theApp.BuildTables();
    theApp.m_nChipType = 1;
    theApp.m_Options.nMaxSampleCount = 100000;

    std::unique_ptr<CTelvDoc> doc(new CTelvDoc);
    doc->m_bAutoDelete = FALSE;
    doc->m_nSamplesPerDivTime = 480;
    for (int t = 0; t < TELV_TRACE_COUNT; ++t) {
        _STRUCT_DATENSPUR_PARAM& p = doc->m_TraceParam[0][t];
        p.bEnabled = 1;
        p.nChannelA = t;
        p.nChannelAIndex = t;
    }
    COnlineMessungGrafik graph;
    graph.Update(doc.get(), CRect(0, 0, kWidth, kHeight), nullptr, nullptr, nullptr, 0, 0);

    Gdiplus::Bitmap target(kWidth, kHeight, PixelFormat32bppARGB);
    double dGraph = 0.0, dBare = 0.0, dWorst = 0.0;
    for (int i = 0; i < kWarmUp + kRounds; ++i) {
        FillTraces(graph.m_pTraceCopy, i);
        // The graph's full redraw.
        const double t0 = Now();
        {
            Gdiplus::Graphics g(&target);
            graph.Draw(g);
            g.Flush(Gdiplus::FlushIntentionSync);
        }
        const double t1 = Now();
        // The baseline: the same points as bare polylines, nothing else.
        {
            Gdiplus::Graphics g(&target);
            for (int t = 0; t < TELV_TRACE_COUNT; ++t) {
                Gdiplus::Pen pen(Gdiplus::Color(TelvArgbOf(doc->m_TraceParam[0][t].crColor)), 1.0f);
                g.DrawLines(&pen, reinterpret_cast<const Gdiplus::PointF*>(graph.m_pTraceCopy[t].pt),
                            graph.m_pTraceCopy[t].nCount);
            }
            g.Flush(Gdiplus::FlushIntentionSync);
        }
        const double t2 = Now();
        if (i >= kWarmUp) {
            dGraph += (t1 - t0) * 1000.0;
            dBare += (t2 - t1) * 1000.0;
            dWorst = std::max(dWorst, (t1 - t0) * 1000.0);
        }
    }
    const double graphMs = dGraph / kRounds, bareMs = dBare / kRounds;
    std::printf("scope redraw benchmark: %d rounds, %d x %d pixels, 8 traces of %d points\n", kRounds, kWidth,
                kHeight, TELV_TRACE_POINTS);
    std::printf("  graph Draw            %8.3f ms per redraw (worst %.3f ms)\n", graphMs, dWorst);
    std::printf("  bare polylines        %8.3f ms per redraw\n", bareMs);
    std::printf("  ratio graph / bare    %8.3f (goal below 1.5)\n", bareMs > 0 ? graphMs / bareMs : 0.0);
    std::printf("  ratio graph / period  %8.3f (period %.0f ms)\n", graphMs / kPeriodMs, kPeriodMs);

    doc.reset();
    if (IsAdapterOpen())
        CloseAdapter();
    return 0;
}
