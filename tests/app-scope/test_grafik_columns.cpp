// The oscilloscope graph's dense traces: without antialiasing, a trace with more points
// than the plot has pixel columns is written as one vertical run per column. Its pixels
// are compared with the bare GDI+ polyline (or the 1 x 1 dots) of the same points, drawn
// here by the test on a bitmap of its own: per column the same pixels up to one, and no
// single-sample spike lost.
#include "ScopeTestSupport.h"

#include "ControlsTestSupport.h"
#include "PanelTestSupport.h"
#include "TelvDoc.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace
{
const CRect kGraphGrafikColumns(10, 10, 410, 330);    // 400 x 320: the plot is 400 x 300
const int kWidth = 400, kHeight = 320, kPlotHeight = 300;
const Gdiplus::ARGB kGreen = 0xFF00FF00;

class GrafikColumnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        engine.reset(new PanelEngine(""));
        doc = engine->Doc();
        doc->m_bLegend = 0;
        host.reset(new HostWindow(600, 400));
        ASSERT_TRUE(scroll.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 330, 410, 345), host->Wnd(), 1140));
        ASSERT_TRUE(end.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(410, 330, 430, 345), host->Wnd(),
                               1281));
        _STRUCT_DATENSPUR_PARAM& p = doc->m_TraceParam[0][0];
        p.bEnabled = 1;
        p.nChannelA = 0;
        p.nChannelAIndex = 0;
        p.crColor = RGB(0, 255, 0);
    }
    void TearDown() override
    {
        end.DestroyWindow();
        scroll.DestroyWindow();
        host.reset();
        engine.reset();
    }
    // The graph's picture of the given points, through the path that may write pixels.
    std::unique_ptr<Gdiplus::Bitmap> Graph(const std::vector<_STRUCT_TRACE_POINT>& pts, int mode, bool antialias,
                                           bool pixelTarget = true)
    {
        doc->m_TraceParam[0][0].nMode = mode;
        doc->m_bAntialias = antialias ? 1 : 0;
        graph.Update(doc, kGraphGrafikColumns, host->Wnd(), &scroll, &end, 0, 0);
        _STRUCT_DATENSPUR& tr = graph.m_pTraceCopy[0];
        tr.nCount = static_cast<int>(pts.size());
        for (size_t k = 0; k < pts.size(); ++k)
            tr.pt[k] = pts[k];
        std::unique_ptr<Gdiplus::Bitmap> bmp(new Gdiplus::Bitmap(kWidth, kHeight, PixelFormat32bppARGB));
        Gdiplus::Graphics g(bmp.get());
        if (pixelTarget)
            graph.Draw(g, bmp.get());
        else
            graph.Draw(g);
        return bmp;
    }
    // The reference, drawn here: the bare polyline (runs of finite points) or the dots, on
    // black, with the overview strip clipped off.
    static std::unique_ptr<Gdiplus::Bitmap> Reference(const std::vector<_STRUCT_TRACE_POINT>& pts, int mode)
    {
        std::unique_ptr<Gdiplus::Bitmap> bmp(new Gdiplus::Bitmap(kWidth, kHeight, PixelFormat32bppARGB));
        Gdiplus::Graphics g(bmp.get());
        g.Clear(Gdiplus::Color(0xFF000000));
        g.SetClip(Gdiplus::Rect(0, 0, kWidth, kPlotHeight));
        Gdiplus::Pen pen{Gdiplus::Color(kGreen), 1.0f};
        Gdiplus::SolidBrush brush{Gdiplus::Color(kGreen)};
        size_t start = 0;
        while (start < pts.size())
        {
            auto finite = [&](size_t k) { return std::isfinite(pts[k].x) && std::isfinite(pts[k].y); };
            while (start < pts.size() && !finite(start))
                ++start;
            size_t end = start;
            while (end < pts.size() && finite(end))
                ++end;
            if (mode == 0 && end - start >= 2)
                g.DrawLines(&pen, reinterpret_cast<const Gdiplus::PointF*>(&pts[start]), static_cast<INT>(end - start));
            if (mode == 1)
                for (size_t k = start; k < end; ++k)
                    g.FillRectangle(&brush, pts[k].x, pts[k].y, 1.0f, 1.0f);
            start = end;
        }
        return bmp;
    }
    // Rows of the trace's colour in every column of the plot.
    static std::vector<std::vector<int>> Columns(Gdiplus::Bitmap& bmp)
    {
        std::vector<std::vector<int>> cols(kWidth);
        for (int x = 0; x < kWidth; ++x)
            for (int y = 0; y < kPlotHeight; ++y)
                if (PixelOf(bmp, x, y) == kGreen)
                    cols[static_cast<size_t>(x)].push_back(y);
        return cols;
    }
    // Same pixels per column up to one: in every column, at most one pixel of either
    // picture lies more than one pixel away from all of the other picture's pixels there.
    static void ExpectSameColumns(Gdiplus::Bitmap& drawn, Gdiplus::Bitmap& reference, const char* name)
    {
        const auto a = Columns(drawn), b = Columns(reference);
        int drawnColumns = 0;
        for (int x = 0; x < kWidth; ++x)
        {
            const std::vector<int>& d = a[static_cast<size_t>(x)];
            const std::vector<int>& r = b[static_cast<size_t>(x)];
            auto within = [](const std::vector<int>& set, int y) {
                for (int v : set)
                    if (std::abs(v - y) <= 1)
                        return true;
                return false;
            };
            int apart = 0;
            for (int y : d)
                apart += !within(r, y);
            for (int y : r)
                apart += !within(d, y);
            ASSERT_LE(apart, 1) << name << ": column " << x << " has " << d.size() << " pixels drawn, "
                                << r.size() << " in the polyline";
            drawnColumns += !d.empty();
        }
        EXPECT_GT(drawnColumns, kWidth / 8) << name << ": the trace is drawn";
    }

    ScopeStateScope state;
    std::unique_ptr<PanelEngine> engine;
    CTelvDoc* doc = nullptr;
    std::unique_ptr<HostWindow> host;
    CScrollBar scroll;
    CButton end;
    RecordingGrafik graph;
};

// Points k = 0 .. n-1 spread over the plot's width with y = f(k).
std::vector<_STRUCT_TRACE_POINT> Trace(int n, const std::function<float(int)>& f)
{
    std::vector<_STRUCT_TRACE_POINT> pts(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        pts[static_cast<size_t>(k)] = {static_cast<float>(k) * kWidth / n, f(k)};
    return pts;
}

struct DenseCase
{
    const char* name;
    std::vector<_STRUCT_TRACE_POINT> pts;
};

std::vector<DenseCase> DenseCases()
{
    std::vector<DenseCase> cases;
    cases.push_back({"sine", Trace(4800, [](int k) { return 150.0f + 120.0f * std::sin(k * 0.004f); })});
    cases.push_back({"fast_sine", Trace(4800, [](int k) { return 150.0f + 140.0f * std::sin(k * 0.09f); })});
    // Noise: every column spans many rows.
    cases.push_back({"noise", Trace(4800, [](int k) {
                         unsigned v = static_cast<unsigned>(k) * 2654435761u;
                         return 50.0f + static_cast<float>((v >> 8) % 200);
                     })});
    // A flat line with single-sample spikes up and down, and two adjacent opposite ones.
    cases.push_back({"spikes", Trace(4800, [](int k) {
                         if (k == 601 || k == 2999)
                             return 20.0f;
                         if (k == 1777 || k == 4500)
                             return 280.0f;
                         if (k == 3600)
                             return 10.0f;
                         if (k == 3601)
                             return 290.0f;
                         return 150.0f;
                     })});
    // A square wave: long flat runs and vertical edges within a column.
    cases.push_back({"square", Trace(4800, [](int k) { return (k / 250) % 2 ? 60.0f : 240.0f; })});
    // Gaps: points that are not numbers break the line.
    {
        auto pts = Trace(4800, [](int k) { return 150.0f + 100.0f * std::sin(k * 0.01f); });
        for (int k = 1000; k < 1012; ++k)
            pts[static_cast<size_t>(k)].y = std::numeric_limits<float>::quiet_NaN();
        pts[3000].x = std::numeric_limits<float>::infinity();
        cases.push_back({"gaps", pts});
    }
    // Beyond the plot: above, below, into the overview strip.
    cases.push_back({"clipped", Trace(4800, [](int k) { return 150.0f + 400.0f * std::sin(k * 0.005f); })});
    // Fractional positions at a density just above one point per column.
    cases.push_back({"sparse", Trace(kWidth + 37, [](int k) { return 150.0f + 90.0f * std::sin(k * 0.07f); })});
    return cases;
}
}

TEST_F(GrafikColumnsTest, DenseLinesCoverThePolylinesPixelsColumnByColumn)
{
    for (const DenseCase& c : DenseCases())
    {
        auto drawn = Graph(c.pts, 0, false);
        auto reference = Reference(c.pts, 0);
        SaveBitmap(*drawn, (std::string("scope_columns_") + c.name + ".bmp").c_str());
        SaveBitmap(*reference, (std::string("scope_columns_") + c.name + "_polyline.bmp").c_str());
        ExpectSameColumns(*drawn, *reference, c.name);
    }
}

TEST_F(GrafikColumnsTest, SingleSampleSpikesKeepTheirTips)
{
    // Spikes of one sample each; sample k lies at x = k / 12, in the column nearest to it.
    struct Spike
    {
        int k;
        float y;
        int column;
    };
    const Spike spikes[] = {
        {601, 20.0f, 50}, {1777, 280.0f, 148}, {2999, 5.0f, 250}, {3600, 12.0f, 300}, {3601, 295.0f, 300}};
    auto pts = Trace(4800, [](int) { return 150.0f; });
    for (const Spike& s : spikes)
        pts[static_cast<size_t>(s.k)].y = s.y;
    auto drawn = Graph(pts, 0, false);
    SaveBitmap(*drawn, "scope_columns_spike_tips.bmp");
    for (const Spike& s : spikes)
    {
        const int x = s.column, y = static_cast<int>(s.y);
        EXPECT_EQ(kGreen, PixelOf(*drawn, x, y)) << "tip of the spike at sample " << s.k;
        // The spike's flank joins it to the base line in its column or the next.
        for (int v = std::min(y, 150); v <= std::max(y, 150); ++v)
            EXPECT_TRUE(PixelOf(*drawn, x, v) == kGreen || PixelOf(*drawn, x + 1, v) == kGreen)
                << "sample " << s.k << " row " << v;
    }
}

TEST_F(GrafikColumnsTest, DenseDotsArePixelsOfThePoints)
{
    for (const DenseCase& c : DenseCases())
    {
        const std::string name = c.name;
        if (name != "sine" && name != "spikes" && name != "gaps" && name != "clipped")
            continue;    // each dot of the reference is a call of its own: a few cases do
        auto drawn = Graph(c.pts, 1, false);
        auto reference = Reference(c.pts, 1);
        SaveBitmap(*drawn, (std::string("scope_columns_dots_") + c.name + ".bmp").c_str());
        ExpectSameColumns(*drawn, *reference, c.name);
    }
}

// The full GDI+ path stays where the columns would not give the same picture: with
// antialiasing, and for traces no denser than the columns; there the picture is the one
// drawn without the pixel target.
TEST_F(GrafikColumnsTest, AntialiasedAndSparseTracesKeepTheFullPath)
{
    struct Case
    {
        const char* name;
        int count;
        bool antialias;
        int mode;
    };
    const Case cases[] = {{"antialiased lines", 4800, true, 0}, {"antialiased dots", 4800, true, 1},
                          {"sparse lines", kWidth, false, 0},   {"sparse dots", kWidth, false, 1}};
    for (const Case& c : cases)
    {
        auto pts = Trace(c.count, [](int k) { return 150.0f + 120.0f * std::sin(k * 0.013f); });
        auto withTarget = Graph(pts, c.mode, c.antialias, true);
        auto without = Graph(pts, c.mode, c.antialias, false);
        int differing = 0, green = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const Gdiplus::ARGB a = PixelOf(*withTarget, x, y);
                differing += a != PixelOf(*without, x, y);
                green += a == kGreen;
            }
        EXPECT_EQ(0, differing) << c.name;
        EXPECT_GT(green, 100) << c.name << ": the trace is drawn";
    }
}

// Everything else of a picture drawn into a pixel target (background, grid, legend, kept
// from one picture to the next) looks as drawn through GDI+ alone, also after the legend's
// texts or colours changed; the legend's soft text edges may differ by one step per channel.
TEST_F(GrafikColumnsTest, PicturesWithAPixelTargetLookAsDrawnThroughGdiPlus)
{
    doc->m_bLegend = 1;
    _STRUCT_DATENSPUR_PARAM& second = doc->m_TraceParam[0][1];
    second.bEnabled = 1;
    second.nChannelA = 4;
    second.nChannelAIndex = 4;
    second.crColor = RGB(255, 0, 255);
    auto pts = Trace(kWidth, [](int k) { return 150.0f + 120.0f * std::sin(k * 0.013f); });
    struct Step
    {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first picture", [] {}},
        {"the same again", [] {}},
        {"another colour", [&] { doc->m_TraceParam[0][0].crColor = RGB(0, 200, 255); }},
        {"another channel", [&] { second.nChannelAIndex = 0; }},
        {"one trace hidden", [&] { second.bEnabled = 0; }},
    };
    for (const Step& step : steps)
    {
        step.change();
        auto withTarget = Graph(pts, 0, false, true);
        auto without = Graph(pts, 0, false, false);
        SaveBitmap(*withTarget, "scope_pixel_target_legend.bmp");
        int beyondOne = 0, differing = 0, legend = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const Gdiplus::ARGB a = PixelOf(*withTarget, x, y), b = PixelOf(*without, x, y);
                if (a == b)
                    continue;
                ++differing;
                for (int shift = 0; shift < 32; shift += 8)
                    beyondOne += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 1;
            }
        // The legend stands in the plot's top-left corner: its text is there in both.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < kWidth / 2; ++x)
                legend += PixelOf(*without, x, y) != 0xFF000000 && PixelOf(*without, x, y) != 0xFF969696 &&
                          PixelOf(*without, x, y) != 0xFFFFFFFF;
        EXPECT_EQ(0, beyondOne) << step.name << " (" << differing << " pixels differ)";
        EXPECT_GT(legend, 50) << step.name;
    }
}
