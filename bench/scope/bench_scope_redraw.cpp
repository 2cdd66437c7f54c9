// Redraw benchmark of the oscilloscope window, on the simulated adapter, in one run:
//
// 1. The window's whole paint path for eight traces of 4800 points into an 800 x 520
//    graph: the update with a fetch of the view from the ring file (read, convert,
//    compute the points, copy them), then the paint (picture bitmap, the graph's drawing,
//    cached picture, back buffer, copy to the screen). Baseline: the bare GDI+ polylines
//    of the same points into a bitmap of the same size. Printed with and without
//    antialiasing (goal without: at most 0.25 of the baseline). The same for dot traces
//    against the bare GDI+ dots (one 1 x 1 rectangle per point) of the same points.
// 2. A redraw at a fixed view (a scroll step's path: update with the fetch, paint) with
//    1,000 and with 1,000,000 records in the ring (goal: ratio at most 1.1).
// 3. Placing the cursor (a left click in the plot, the paint that follows) at the start
//    and at the end of a full ring that has wrapped (goal: ratio about 1).
//
// The records are made here: a sine of its own frequency per trace and channel, with a
// single-sample spike every 997 records.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "EngineApp.h"
#include "GdiPlusBitmap.h"
#include "OnlineMessungDlg.h"
#include "OnlineMessungGrafik.h"
#include "TelvDoc.h"
#include "TelvMessages.h"
#include "TelvModell.h"
#include "TraceProcessor.h"
#include "BenchSimAdapter.h"

namespace {
const int kGraphWidth = 800, kGraphHeight = 520;

double Now()
{
    static LARGE_INTEGER f = [] { LARGE_INTEGER v; ::QueryPerformanceFrequency(&v); return v; }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Record i of the made-up recording.
_STRUCT_FPGAVALUES RecordOf(long long i)
{
    _STRUCT_FPGAVALUES r;
    std::memset(&r, 0, sizeof(r));
    const double a = static_cast<double>(i % 1000000);
    const bool spike = i % 997 == 0;
    r.nSinAdc = static_cast<int16_t>(spike ? 13000 : 12000 * std::sin(a * 0.011));
    r.nCosAdc = static_cast<int16_t>(spike ? -13000 : 12000 * std::cos(a * 0.013));
    r.nSinOffset = static_cast<int32_t>(4000 * std::sin(a * 0.017));
    r.nCosOffset = static_cast<int32_t>(4000 * std::cos(a * 0.019));
    r.nSinGain = static_cast<int32_t>(1024 + 900 * std::sin(a * 0.023));
    r.nCosGain = static_cast<int32_t>(1024 + 900 * std::cos(a * 0.029));
    r.nSinCorr = static_cast<int32_t>(8000 * std::sin(a * 0.031));
    r.nCosCorr = static_cast<int32_t>(8000 * std::cos(a * 0.037));
    r.llCounter = i * 4;
    r.llCounter2 = i * 4;
    return r;
}

// The ring file filled with `total` records (more than its capacity wraps it).
bool FillRing(const std::string& folder, int capacity, long long total, CTelvDoc* doc)
{
    theApp.m_Options.nMaxSampleCount = capacity;
    theApp.m_Options.strStreamDirectory = folder.c_str();
    doc->OpenStreamFile();
    std::vector<_STRUCT_FPGAVALUES> chunk(65536);
    for (long long done = 0; done < total;) {
        const int n = static_cast<int>(std::min<long long>(static_cast<long long>(chunk.size()), total - done));
        for (int k = 0; k < n; ++k)
            chunk[static_cast<size_t>(k)] = RecordOf(done + k);
        int written = 0;
        if (!theApp.m_StreamFile.Append(chunk.data(), n, &written))
            return false;
        done += n;
    }
    int held = 0, writeIndex = 0;
    theApp.m_StreamFile.GetSnapshot(&held, &writeIndex);
    doc->m_nRecordedCount = held;
    doc->m_nRingWritePos = writeIndex;
    return held == std::min<long long>(capacity, total);
}

// Eight line traces on the channels the records fill, scaled to their ranges.
void ShowEightTraces(CTelvDoc* doc, int samplesPerDiv, int mode = 0)
{
    struct Channel { int id; double mn, mx; };
    static const Channel kChannels[8] = {
        {MW_SIN_ADC - 1, -2500, 2500},   {MW_COS_ADC - 1, -2500, 2500},  {MW_SIN_OFFSET - 1, -400, 400},
        {MW_COS_OFFSET - 1, -400, 400},  {MW_SIN_GAIN - 1, 0.4, 1.6},    {MW_COS_GAIN - 1, 0.4, 1.6},
        {MW_SIN_CORR - 1, -800, 800},    {MW_COS_CORR - 1, -800, 800}};
    doc->m_nSamplesPerDivTime = samplesPerDiv;
    for (int t = 0; t < TELV_TRACE_COUNT; ++t) {
        _STRUCT_DATENSPUR_PARAM& p = doc->m_TraceParam[TELV_DISPLAY_TIME][t];
        p.bEnabled = 1;
        p.nMode = mode;
        p.nChannelA = kChannels[t].id;
        p.nChannelAIndex = kChannels[t].id;
        p.dMinA = kChannels[t].mn;
        p.dMaxA = kChannels[t].mx;
        p.nOffsetY = 0;
    }
}

struct Scope
{
    std::unique_ptr<CTelvDoc> doc;
    std::unique_ptr<COnlineMessungDlg> dlg;
    HWND hDocWnd = nullptr;

    bool Open()
    {
        doc.reset(new CTelvDoc);
        doc->m_bAutoDelete = FALSE;
        RegisterDocWindowClass();
        hDocWnd = ::CreateWindowExA(0, TELV_DOC_WINDOW_CLASS, "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                    static_cast<CTelvDocEngine*>(doc.get()));
        doc->m_hDocWnd = hDocWnd;
        dlg.reset(new COnlineMessungDlg(nullptr));
        if (!dlg->m_hWnd)
            return false;
        doc->AddDialog(dlg.get());
        dlg->InitialUpdate();
        dlg->ShowWindow(SW_SHOWNOACTIVATE);
        Pump();
        // Size the window so that its graph is 800 x 520.
        for (int i = 0; i < 3; ++i) {
            CRect rc;
            dlg->GetWindowRect(&rc);
            const int dx = kGraphWidth - dlg->m_rcGraph.Width(), dy = kGraphHeight - dlg->m_rcGraph.Height();
            if (dx == 0 && dy == 0)
                break;
            dlg->SetWindowPos(nullptr, 0, 0, rc.Width() + dx, rc.Height() + dy, SWP_NOZORDER | SWP_NOACTIVATE);
            Pump();
        }
        dlg->UpdateWindow();
        return dlg->m_rcGraph.Width() == kGraphWidth && dlg->m_rcGraph.Height() == kGraphHeight;
    }
    void Close()
    {
        if (dlg && dlg->m_hWnd)
            dlg->DestroyWindow();
        dlg.reset();
        doc.reset();
        if (hDocWnd)
            ::DestroyWindow(hDocWnd);
        hDocWnd = nullptr;
        theApp.m_StreamFile.Close();
    }
    // The window's path of a fresh picture: update (with the fetch), paint.
    void Redraw()
    {
        dlg->UpdateGraph(1);
        dlg->UpdateWindow();
    }
    // A scroll step's path at a fixed first sample.
    void RedrawAt(int first)
    {
        COnlineMessungGrafik& g = dlg->m_Grafik;
        g.m_nFirstVisible = first;
        g.Update(doc.get(), dlg->m_rcGraph, dlg.get(), &dlg->m_wndScroll, &dlg->m_btnEnd, 1, 0);
        dlg->SendMessage(WM_USER_ONLINE_MESSUNG_GRAFIK_INVALIDATE, 0, 0);
        dlg->UpdateWindow();
    }
    // A left click at x in the plot, and the paint it asks for.
    void ClickCursor(int x)
    {
        MSG msg;
        std::memset(&msg, 0, sizeof(msg));
        msg.hwnd = dlg->m_hWnd;
        msg.message = WM_LBUTTONDOWN;
        msg.wParam = MK_LBUTTON;
        POINT pt = {dlg->m_rcGraph.left + x, dlg->m_rcGraph.top + 100};
        msg.lParam = MAKELPARAM(pt.x, pt.y);
        ::ClientToScreen(dlg->m_hWnd, &pt);
        msg.pt = pt;
        dlg->m_Grafik.OnMouseMessage(&msg);
        Pump();
        dlg->UpdateWindow();
    }
};

// The baseline: the bare polylines of the graph's points, into a bitmap of the graph's size.
double BarePolylines(COnlineMessungGrafik& graph, CTelvDoc* doc, Gdiplus::Bitmap& target)
{
    const double t0 = Now();
    {
        Gdiplus::Graphics g(&target);
        for (int t = 0; t < TELV_TRACE_COUNT; ++t) {
            const _STRUCT_DATENSPUR& tr = graph.m_pTraceCopy[t];
            if (tr.nCount < 2)
                continue;
            Gdiplus::Pen pen(Gdiplus::Color(TelvArgbOf(doc->m_TraceParam[0][t].crColor)), 1.0f);
            g.DrawLines(&pen, reinterpret_cast<const Gdiplus::PointF*>(tr.pt), tr.nCount);
        }
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    return Now() - t0;
}

// The baseline of dot traces: each point filled as its own 1 x 1 rectangle.
double BareDots(COnlineMessungGrafik& graph, CTelvDoc* doc, Gdiplus::Bitmap& target)
{
    const double t0 = Now();
    {
        Gdiplus::Graphics g(&target);
        for (int t = 0; t < TELV_TRACE_COUNT; ++t) {
            const _STRUCT_DATENSPUR& tr = graph.m_pTraceCopy[t];
            Gdiplus::SolidBrush brush(Gdiplus::Color(TelvArgbOf(doc->m_TraceParam[0][t].crColor)));
            for (int k = 0; k < tr.nCount; ++k)
                g.FillRectangle(&brush, tr.pt[k].x, tr.pt[k].y, 1.0f, 1.0f);
        }
        g.Flush(Gdiplus::FlushIntentionSync);
    }
    return Now() - t0;
}

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string MakeFolder()
{
    char temp[MAX_PATH] = {0};
    ::GetTempPathA(MAX_PATH, temp);
    char name[MAX_PATH];
    std::snprintf(name, sizeof(name), "%stelv-bench-scope-%lu", temp, ::GetCurrentProcessId());
    ::CreateDirectoryA(name, nullptr);
    return name;
}

void RemoveFolder(const std::string& folder)
{
    char path[MAX_PATH];
    if (BuildStreamFilePath(folder.c_str(), path, sizeof(path)))
        ::DeleteFileA(path);
    ::RemoveDirectoryA(folder.c_str());
}
} // namespace

int main()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
    ::InitCommonControlsEx(&icc);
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
    theApp.m_bMeasuring = 0;
    const std::string folder = MakeFolder();

    // 1. Whole paint path against bare polylines, 8 x 4800 points.
    {
        Scope s;
        if (!s.Open()) {
            std::printf("scope redraw benchmark: the window's graph is not %d x %d\n", kGraphWidth, kGraphHeight);
            s.Close();
            RemoveFolder(folder);
            return 0;
        }
        FillRing(folder, 100000, 20000, s.doc.get());
        ShowEightTraces(s.doc.get(), 480);
        Gdiplus::Bitmap target(kGraphWidth, kGraphHeight, PixelFormat32bppARGB);
        std::printf("scope redraw benchmark: graph %d x %d, 8 traces of %d points\n", kGraphWidth, kGraphHeight,
                    TELV_TRACE_POINTS);
        for (int antialias : {0, 1}) {
            s.doc->m_bAntialias = antialias;
            std::vector<double> path, bare;
            const int rounds = antialias ? 8 : 30;
            for (int i = 0; i < rounds + 3; ++i) {
                const double t0 = Now();
                s.Redraw();
                const double t1 = Now();
                const double b = BarePolylines(s.dlg->m_Grafik, s.doc.get(), target);
                if (i >= 3) {
                    path.push_back((t1 - t0) * 1000.0);
                    bare.push_back(b * 1000.0);
                }
            }
            int points = 0;
            for (int t = 0; t < TELV_TRACE_COUNT; ++t)
                points += s.dlg->m_Grafik.m_pTraceCopy[t].nCount;
            const double p = Median(path), b = Median(bare);
            std::printf("  antialiasing %-3s: whole paint path %8.3f ms, bare polylines %8.3f ms (%d points)\n",
                        antialias ? "on" : "off", p, b, points);
            std::printf("  ratio paint path / bare polylines, antialiasing %-3s %6.3f%s\n", antialias ? "on" : "off",
                        b > 0 ? p / b : 0.0, antialias ? "" : " (goal at most 0.25)");
        }
        s.doc->m_bAntialias = 0;
        // Dot traces, without antialiasing.
        ShowEightTraces(s.doc.get(), 480, 1);
        {
            // The bare dots take seconds per picture under a slow GDI+: three of them.
            std::vector<double> path, bare;
            for (int i = 0; i < 13; ++i) {
                const double t0 = Now();
                s.Redraw();
                const double t1 = Now();
                if (i >= 3)
                    path.push_back((t1 - t0) * 1000.0);
                if (i >= 10)
                    bare.push_back(BareDots(s.dlg->m_Grafik, s.doc.get(), target) * 1000.0);
            }
            const double p = Median(path), b = Median(bare);
            std::printf("  dots, antialiasing off: whole paint path %8.3f ms, bare dots %8.3f ms\n", p, b);
            std::printf("  ratio paint path / bare dots %6.3f (goal at most 0.25)\n", b > 0 ? p / b : 0.0);
        }
        s.Close();
    }

    // 2. A fixed view with 1,000 and with 1,000,000 records in the ring; 3. the cursor.
    {
        double fixed[2] = {0, 0};
        double cursorStart = 0, cursorEnd = 0;
        const int kRecords[2] = {1000, 1000000};
        for (int r = 0; r < 2; ++r) {
            Scope s;
            if (!s.Open())
                break;
            // The large ring is full and has wrapped.
            const long long total = r == 0 ? kRecords[r] : kRecords[r] + 300000LL;
            if (!FillRing(folder, kRecords[r], total, s.doc.get())) {
                std::printf("  the ring of %d records could not be filled\n", kRecords[r]);
                s.Close();
                break;
            }
            ShowEightTraces(s.doc.get(), 60);    // a view of 600 samples
            std::vector<double> v;
            for (int i = 0; i < 23; ++i) {
                const double t0 = Now();
                s.RedrawAt(200);
                if (i >= 3)
                    v.push_back((Now() - t0) * 1000.0);
            }
            fixed[r] = Median(v);
            if (r == 1) {
                const int recorded = s.doc->m_nRecordedCount;
                std::vector<double> a, b;
                for (int i = 0; i < 13; ++i) {
                    // Near the ring's start: the view begins at sample 200.
                    s.RedrawAt(200);
                    double t0 = Now();
                    s.ClickCursor(10);
                    if (i >= 3)
                        a.push_back((Now() - t0) * 1000.0);
                    s.dlg->m_Grafik.m_nCursorSample = COnlineMessungGrafik::CURSOR_NONE;
                    // At its end: the last view of the wrapped ring, the cursor near its right end.
                    s.RedrawAt(recorded - s.dlg->m_Grafik.m_nViewLength);
                    t0 = Now();
                    s.ClickCursor(kGraphWidth - 2);
                    if (i >= 3)
                        b.push_back((Now() - t0) * 1000.0);
                    s.dlg->m_Grafik.m_nCursorSample = COnlineMessungGrafik::CURSOR_NONE;
                }
                cursorStart = Median(a);
                cursorEnd = Median(b);
            }
            s.Close();
        }
        std::printf("  fixed view of 600 samples: %8.3f ms with 1,000 records, %8.3f ms with 1,000,000 (wrapped)\n",
                    fixed[0], fixed[1]);
        std::printf("  ratio fixed view 1,000,000 / 1,000 records          %6.3f (goal at most 1.1)\n",
                    fixed[0] > 0 ? fixed[1] / fixed[0] : 0.0);
        std::printf("  cursor placed at the ring's start %8.3f ms, at the end of the wrapped ring %8.3f ms\n",
                    cursorStart, cursorEnd);
        std::printf("  ratio cursor end / start                             %6.3f (goal about 1)\n",
                    cursorStart > 0 ? cursorEnd / cursorStart : 0.0);
    }

    RemoveFolder(folder);
    if (IsAdapterOpen())
        CloseAdapter();
    return 0;
}
