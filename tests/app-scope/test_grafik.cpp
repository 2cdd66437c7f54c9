// The oscilloscope graph: its picture drawn into GDI+ bitmaps, scrolling through a
// recording with a real scroll bar and end button, the cursor placed by mouse messages,
// the legend and the warnings, and the copy of the engine's trace buffers.
#include "ScopeTestSupport.h"

#include "ControlsTestSupport.h"
#include "PanelTestSupport.h"
#include "TelvDoc.h"
#include "TelvMessages.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <thread>
#include <atomic>

namespace
{
const CRect kGraphGrafik(10, 10, 410, 330);   // 400 x 320 in the host's client area

class GrafikTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        theApp.BuildTables();
        theApp.m_Options.nMaxSampleCount = 100000;
        theApp.m_bMeasuring = 0;
        theApp.m_bPacketsLost = 0;
        theApp.m_bMakerMode = 0;
        doc.reset(new CTelvDoc);
        doc->m_bAutoDelete = FALSE;
        host.reset(new HostWindow(600, 400));
        ASSERT_TRUE(scroll.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 330, 410, 345), host->Wnd(), 1140));
        ASSERT_TRUE(end.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(410, 330, 430, 345), host->Wnd(), 1281));
    }
    void TearDown() override
    {
        end.DestroyWindow();
        scroll.DestroyWindow();
        host.reset();
        doc.reset();
    }
    void Update(int navigation = 0, int refresh = 0)
    {
        graph.Update(doc.get(), kGraphGrafik, host->Wnd(), &scroll, &end, navigation, refresh);
    }
    SCROLLINFO Info()
    {
        SCROLLINFO si;
        std::memset(&si, 0, sizeof(si));
        scroll.GetScrollInfo(&si, SIF_ALL);
        return si;
    }
    // Draws the graph into a fresh 400 x 320 bitmap.
    std::unique_ptr<Gdiplus::Bitmap> Render()
    {
        std::unique_ptr<Gdiplus::Bitmap> bmp(new Gdiplus::Bitmap(400, 320, PixelFormat32bppARGB));
        Gdiplus::Graphics g(bmp.get());
        graph.m_texts.clear();
        graph.Draw(g);
        return bmp;
    }
    MSG Mouse(UINT message, WPARAM keys, int x, int y)
    {
        MSG msg;
        std::memset(&msg, 0, sizeof(msg));
        msg.hwnd = host->Hwnd();
        msg.message = message;
        msg.wParam = keys;
        POINT pt = {kGraphGrafik.left + x, kGraphGrafik.top + y};
        ::ClientToScreen(host->Hwnd(), &pt);
        msg.pt = pt;
        msg.lParam = MAKELPARAM(kGraphGrafik.left + x, kGraphGrafik.top + y);
        return msg;
    }

    ScopeStateScope state;
    std::unique_ptr<CTelvDoc> doc;
    std::unique_ptr<HostWindow> host;
    CScrollBar scroll;
    CButton end;
    RecordingGrafik graph;
};

// Runs of one colour down a column of a bitmap, from y0 to y1 inclusive.
std::vector<std::pair<Gdiplus::ARGB, int>> ColumnRuns(Gdiplus::Bitmap& bmp, int x, int y0, int y1)
{
    std::vector<std::pair<Gdiplus::ARGB, int>> runs;
    for (int y = y0; y <= y1; ++y)
    {
        const Gdiplus::ARGB c = PixelOf(bmp, x, y);
        if (!runs.empty() && runs.back().first == c)
            ++runs.back().second;
        else
            runs.push_back({c, 1});
    }
    return runs;
}
}

TEST_F(GrafikTest, EmptyTimeModePictureHasGridCentreAndBaseLinesAndOverview)
{
    Update();
    auto bmp = Render();
    SaveBitmap(*bmp, "scope_graph_empty.bmp");
    const Gdiplus::ARGB black = 0xFF000000, white = 0xFFFFFFFF, grey = 0xFF969696;
    EXPECT_EQ(black, PixelOf(*bmp, 5, 5));
    EXPECT_EQ(black, PixelOf(*bmp, 395, 295));
    // Dashed grey verticals at 40, 80, ... 360 (3 on, 3 off), the white centre line at 200.
    for (int x : {40, 80, 120, 160, 240, 280, 320, 360})
    {
        const auto runs = ColumnRuns(*bmp, x, 1, 100);
        ASSERT_GT(runs.size(), 10u) << x;
        for (size_t i = 1; i + 1 < runs.size(); ++i)
        {
            const Gdiplus::ARGB c = runs[i].first;
            if (c == white)
                continue;    // a horizontal grid line crosses
            EXPECT_TRUE(c == grey || c == black) << std::hex << c << " at x " << std::dec << x;
            EXPECT_EQ(3, runs[i].second) << "x " << x << " run " << i;
        }
        EXPECT_EQ(black, PixelOf(*bmp, x + 1, 2));
    }
    for (int y = 0; y < 300; ++y)
        ASSERT_EQ(white, PixelOf(*bmp, 200, y)) << y;
    for (int x = 0; x < 400; ++x)
    {
        ASSERT_EQ(white, PixelOf(*bmp, x, 150)) << x;
        ASSERT_EQ(white, PixelOf(*bmp, x, 300)) << x;
    }
    EXPECT_EQ(black, PixelOf(*bmp, 5, 151));
    EXPECT_EQ(black, PixelOf(*bmp, 5, 301));
    // Horizontal grid lines at (300 / 10) * k: dashed grey across.
    for (int y : {30, 60, 90, 120, 180, 210, 240, 270})
    {
        int greys = 0;
        for (int x = 0; x < 30; ++x)
            greys += PixelOf(*bmp, x, y) == grey;
        EXPECT_EQ(15, greys) << y;
    }
    // The overview bar: light from x 15 to 384 between y 305 and 315; black around it. With
    // nothing recorded the thumb spans the whole bar, with black edges.
    const Gdiplus::ARGB bar = PixelOf(*bmp, 100, 310);
    EXPECT_GT((bar >> 16) & 0xFF, 150u);
    EXPECT_EQ(black, PixelOf(*bmp, 10, 310));
    EXPECT_EQ(black, PixelOf(*bmp, 390, 310));
    EXPECT_EQ(black, PixelOf(*bmp, 100, 303));
    EXPECT_EQ(black, PixelOf(*bmp, 15, 310)) << "thumb edge";
    EXPECT_EQ(black, PixelOf(*bmp, 385, 310)) << "thumb edge";
    // No traces, no cursor, no texts but nothing: the legend has no shown trace.
    EXPECT_TRUE(graph.m_texts.empty());
}

TEST_F(GrafikTest, NothingIsDrawnWithoutADocument)
{
    Gdiplus::Bitmap bmp(50, 50, PixelFormat32bppARGB);
    {
        Gdiplus::Graphics g(&bmp);
        g.Clear(Gdiplus::Color(0xFF123456));
        graph.Draw(g);
    }
    EXPECT_EQ(0xFF123456u, PixelOf(bmp, 25, 25));
}

TEST_F(GrafikTest, FollowingScrollingAndTheEndButton)
{
    doc->m_nRecordedCount = 1000;
    doc->m_nRingWritePos = 1000;
    Update();
    EXPECT_EQ(1, graph.m_bFollowing);
    EXPECT_EQ(400, graph.m_nFirstVisible);
    EXPECT_EQ(600, graph.m_nViewLength);
    SCROLLINFO si = Info();
    EXPECT_EQ(0, si.nMin);
    EXPECT_EQ(1000, si.nMax);
    EXPECT_EQ(600u, si.nPage);
    EXPECT_EQ(400, si.nPos);
    EXPECT_FALSE(end.IsWindowEnabled());
    // The thumb shows the visible part of the recording on the 370-pixel bar.
    EXPECT_FLOAT_EQ(400.0f * 370 / 1000 + 15, graph.m_fThumbX);
    EXPECT_FLOAT_EQ(600.0f * 370 / 1000, graph.m_fThumbWidth);

    // One line left: one division of samples back; the view stops following.
    graph.OnHScroll(SB_LINELEFT, 0, &scroll);
    EXPECT_EQ(340, graph.m_nFirstVisible);
    EXPECT_EQ(0, graph.m_bFollowing);
    EXPECT_TRUE(end.IsWindowEnabled());
    EXPECT_EQ(340, Info().nPos);
    // Back by a page, to the start: new data no longer move the view.
    graph.OnHScroll(SB_PAGELEFT, 0, &scroll);
    EXPECT_EQ(0, graph.m_nFirstVisible);
    doc->m_nRecordedCount = 1100;
    Update();
    EXPECT_EQ(0, graph.m_nFirstVisible);
    EXPECT_EQ(0, graph.m_bFollowing);
    EXPECT_EQ(1100, Info().nMax);

    // Steps never go beyond the recording.
    struct Step { UINT code; int expected; };
    const Step steps[] = {
        {SB_PAGELEFT, 0}, {SB_LINELEFT, 0}, {SB_PAGERIGHT, 500}, {SB_LINERIGHT, 500}, {SB_PAGERIGHT, 500},
        {SB_PAGELEFT, 0}, {SB_LINERIGHT, 60}, {SB_ENDSCROLL, 60},
    };
    for (const Step& s : steps)
    {
        graph.OnHScroll(s.code, 0, &scroll);
        EXPECT_EQ(s.expected, graph.m_nFirstVisible) << s.code;
    }
    // Another scroll bar's messages are not the graph's.
    CScrollBar other;
    ASSERT_TRUE(other.Create(WS_CHILD | SBS_HORZ, CRect(0, 0, 50, 10), host->Wnd(), 1264));
    graph.OnHScroll(SB_PAGERIGHT, 0, &other);
    EXPECT_EQ(60, graph.m_nFirstVisible);

    // The end button's work: back to the newest data, and following again.
    graph.m_nFirstVisible = graph.m_nRecorded - graph.m_nViewLength;
    graph.UpdateScrollBar(graph.m_bFollowing);
    Update(0, 1);
    EXPECT_EQ(1, graph.m_bFollowing);
    EXPECT_EQ(500, graph.m_nFirstVisible);
    EXPECT_FALSE(end.IsWindowEnabled());
}

TEST_F(GrafikTest, ShortRecordingsAndXYModeDisableScrolling)
{
    // X/Y mode shows the newest view of the recording without scrolling.
    struct Case { const char* what; int mode; int recorded; int first; };
    const Case cases[] = {{"nothing recorded", 0, 0, 0}, {"less than a view", 0, 599, 0}, {"X/Y mode", 1, 5000, 4400}};
    for (const Case& c : cases)
    {
        doc->m_nDisplayMode = c.mode;
        doc->m_nRecordedCount = c.recorded;
        Update();
        EXPECT_EQ(c.first, graph.m_nFirstVisible) << c.what;
        SCROLLINFO si = Info();
        EXPECT_EQ(0, si.nMax) << c.what;
        EXPECT_EQ(0u, si.nPage) << c.what;
        EXPECT_FALSE(end.IsWindowEnabled()) << c.what;
        EXPECT_FLOAT_EQ(15.0f, graph.m_fThumbX) << c.what;
        EXPECT_FLOAT_EQ(370.0f, graph.m_fThumbWidth) << c.what;
        EXPECT_FLOAT_EQ(305.0f, graph.m_fThumbTop) << c.what;
        EXPECT_FLOAT_EQ(315.0f, graph.m_fThumbBottom) << c.what;
    }
    // The recorded count's no-count value is read as nothing recorded.
    doc->m_nDisplayMode = 0;
    doc->m_nRecordedCount = 0x7FFFFFFF;
    Update();
    EXPECT_EQ(0, graph.m_nRecorded);
}

TEST_F(GrafikTest, TimeBasesOutsideTheTableBecomeSixtyAndViewsFitTheBuffers)
{
    doc->m_nRecordedCount = 20000;
    struct Case { int spd; int view; };
    const Case cases[] = {{15, 150}, {480, 4800}, {1000, 600}, {0, 600}, {-5, 600}, {4801, 600}};
    for (const Case& c : cases)
    {
        doc->m_nSamplesPerDivTime = c.spd;
        Update(0, 1);
        EXPECT_EQ(c.view, graph.m_nViewLength) << c.spd;
        EXPECT_LE(graph.m_nViewLength, TELV_TRACE_POINTS) << c.spd;
        EXPECT_EQ(c.view / 10, doc->m_nSamplesPerDivTime) << "the document holds a time base again";
    }
}

TEST_F(GrafikTest, CursorByMouseInTimeModeOnly)
{
    doc->m_nRecordedCount = 1000;
    Update();
    ASSERT_EQ(400, graph.m_nFirstVisible);
    // A move without a button places nothing.
    MSG move = Mouse(WM_MOUSEMOVE, 0, 100, 50);
    graph.OnMouseMessage(&move);
    EXPECT_EQ(-1, graph.m_nCursorSample);
    // A left press at x 100: 1.5 samples per pixel, index 150 of the view.
    MSG press = Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 100, 50);
    graph.OnMouseMessage(&press);
    EXPECT_EQ(550, graph.m_nCursorSample);
    EXPECT_FLOAT_EQ(100.0f, graph.m_fCursorX);
    EXPECT_EQ(0, graph.m_bFollowing) << "placing the cursor freezes the view";
    // Dragging with the left button moves it; the last index of the view is the limit.
    MSG drag = Mouse(WM_MOUSEMOVE, MK_LBUTTON, 399, 10);
    graph.OnMouseMessage(&drag);
    EXPECT_EQ(400 + 599, graph.m_nCursorSample);
    // With another key held nothing happens; below the plot (the overview strip) neither.
    MSG ctrl = Mouse(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 20, 50);
    graph.OnMouseMessage(&ctrl);
    MSG strip = Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 20, 305);
    graph.OnMouseMessage(&strip);
    EXPECT_EQ(999, graph.m_nCursorSample);
    // The invalidate message was posted to the dialog for each change.
    MSG posted;
    int invalidates = 0;
    while (::PeekMessageA(&posted, host->Hwnd(), WM_USER_ONLINE_MESSUNG_GRAFIK_INVALIDATE,
                          WM_USER_ONLINE_MESSUNG_GRAFIK_INVALIDATE, PM_REMOVE))
        ++invalidates;
    EXPECT_EQ(2, invalidates);
    // A right press removes it.
    MSG right = Mouse(WM_RBUTTONDOWN, MK_RBUTTON, 100, 50);
    graph.OnMouseMessage(&right);
    EXPECT_EQ(-1, graph.m_nCursorSample);
    // X/Y mode: the mouse is not the graph's.
    doc->m_nDisplayMode = 1;
    graph.OnMouseMessage(&press);
    EXPECT_EQ(-1, graph.m_nCursorSample);
}

TEST_F(GrafikTest, CursorKeepsItsScreenPlaceWhileFollowing)
{
    theApp.m_bMeasuring = 1;
    doc->m_nRecordedCount = 1000;
    doc->m_nRingWritePos = 1000;
    Update();
    MSG press = Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 100, 50);
    graph.OnMouseMessage(&press);
    ASSERT_EQ(550, graph.m_nCursorSample);
    // Back to following (end button), then 30 new records arrive.
    graph.m_nFirstVisible = 400;
    graph.UpdateScrollBar(0);
    Update(0, 1);
    ASSERT_EQ(1, graph.m_bFollowing);
    doc->m_nRecordedCount = 1030;
    doc->m_nRingWritePos = 1030;
    Update();
    EXPECT_EQ(430, graph.m_nFirstVisible);
    EXPECT_EQ(580, graph.m_nCursorSample);
    EXPECT_FLOAT_EQ(100.0f, graph.m_fCursorX);
    // A full ring: the cursor keeps its sample and the picture moves under it.
    theApp.m_Options.nMaxSampleCount = 1030;
    doc->m_nRingWritePos = 10;
    Update();
    EXPECT_EQ(580, graph.m_nCursorSample);
}

TEST_F(GrafikTest, PacketsLostAndFrameRateTexts)
{
    Update();
    theApp.m_bPacketsLost = 1;
    Render();
    const RecordingGrafik::Text* lost = graph.Find("Datenpakete verloren!");
    ASSERT_NE(nullptr, lost);
    EXPECT_EQ(0xFFFF0000u, lost->color);
    EXPECT_TRUE(lost->style.bBold);
    EXPECT_FLOAT_EQ(12.0f, lost->style.fSize);
    EXPECT_EQ(Gdiplus::StringAlignmentFar, lost->style.nAlign);
    EXPECT_EQ(Gdiplus::StringAlignmentNear, lost->style.nLine);
    EXPECT_FLOAT_EQ(260.0f, lost->x);
    EXPECT_FLOAT_EQ(278.0f, lost->y);
    EXPECT_EQ(nullptr, graph.Find("--.- fps")) << "no frame rate outside the maker mode";
    // The red text is there in the picture, right of the centre.
    auto bmp = Render();
    int red = 0;
    for (int y = 278; y < 294; ++y)
        for (int x = 150; x < 262; ++x)
        {
            const Gdiplus::ARGB c = PixelOf(*bmp, x, y);
            red += ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60;
        }
    EXPECT_GT(red, 40);
    for (int y = 278; y < 294; ++y)
        for (int x = 262; x < 300; ++x)
        {
            const Gdiplus::ARGB c = PixelOf(*bmp, x, y);
            ASSERT_FALSE(((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 60) << x << "," << y;
        }

    theApp.m_bPacketsLost = 0;
    theApp.m_bMakerMode = 1;
    for (int i = 0; i < 10; ++i)
    {
        Render();
        const RecordingGrafik::Text* fps = graph.Find("--.- fps");
        ASSERT_NE(nullptr, fps) << "paint " << i;
        EXPECT_FLOAT_EQ(394.0f, fps->x);
        EXPECT_FLOAT_EQ(280.0f, fps->y);
        EXPECT_EQ(Gdiplus::StringAlignmentFar, fps->style.nAlign);
        ::Sleep(2);
    }
    // The eleventh paint has ten intervals behind it: their average.
    Render();
    ASSERT_EQ(1u, graph.m_texts.size());
    const CString text = graph.m_texts[0].text;
    EXPECT_EQ(" fps", text.Right(4));
    EXPECT_NE(-1, text.Find(DecimalSeparator())) << (LPCSTR)text;
    EXPECT_LT(graph.m_dAverageFps, 1000.0);
    EXPECT_GT(graph.m_dAverageFps, 0.0);
}

TEST_F(GrafikTest, LegendLabelsAndWrapping)
{
    Update();
    graph.m_fCharWidth = 6.0f;
    for (int t : {0, 2, 3, 5})
    {
        _STRUCT_DATENSPUR_PARAM& p = doc->m_TraceParam[0][t];
        p.bEnabled = 1;
        p.nChannelA = 0;
        p.nChannelAIndex = 0;
    }
    Render();
    const char sep = DecimalSeparator();
    const CString perDiv = CString(" 200") + sep + "000 mV/div";
    // Each range of -1000 .. 1000 gives 200 per division. " 1: Sinus ADC" has 13
    // characters, " 200,000 mV/div" 15: entries of 15 * 6 + 25 pixels; the third would end
    // at 326, beyond 400 - 106.
    struct Entry { const char* first; float x, y; };
    const Entry entries[] = {{" 1: Sinus ADC", 6, 6}, {" 3: Sinus ADC", 121, 6}, {" 4: Sinus ADC", 6, 34},
                             {" 6: Sinus ADC", 121, 34}};
    for (const Entry& e : entries)
    {
        const RecordingGrafik::Text* t = graph.Find(e.first);
        ASSERT_NE(nullptr, t) << e.first;
        EXPECT_FLOAT_EQ(e.x + 9, t->x) << e.first;
        EXPECT_FLOAT_EQ(e.y - 2, t->y) << e.first;
    }
    ASSERT_EQ(8u, graph.m_texts.size());
    EXPECT_EQ(perDiv, graph.m_texts[1].text);
    EXPECT_FLOAT_EQ(15.0f, graph.m_texts[1].x);
    EXPECT_FLOAT_EQ(16.0f, graph.m_texts[1].y);
    EXPECT_EQ(TelvArgbOf(doc->m_TraceParam[0][2].crColor), graph.Find(" 3: Sinus ADC")->color);

    // An entry wider than the room starts a new row even as the first of its row.
    graph.m_fCharWidth = 40.0f;
    Render();
    EXPECT_FLOAT_EQ(15.0f, graph.Find(" 1: Sinus ADC")->x);
    EXPECT_FLOAT_EQ(32.0f, graph.Find(" 1: Sinus ADC")->y);

    // X/Y mode: names of both channels, one row of 15 pixels, no second label.
    graph.m_fCharWidth = 6.0f;
    doc->m_nDisplayMode = 1;
    _STRUCT_DATENSPUR_PARAM& xy = doc->m_TraceParam[1][1];
    xy.bEnabled = 1;
    xy.nChannelA = 5;
    xy.nChannelAIndex = 4;
    xy.nChannelB = 0;
    xy.nChannelBIndex = 0;
    Render();
    ASSERT_EQ(1u, graph.m_texts.size());
    EXPECT_EQ(CString(" 2: Cosinus ADC / Sinus ADC"), graph.m_texts[0].text);

    // Without the legend nothing is written.
    doc->m_bLegend = 0;
    Render();
    EXPECT_TRUE(graph.m_texts.empty());
}

// The calculation worker writes the document's trace buffers under the trace processor's
// lock while the graph copies them: every copy holds one batch only.
TEST_F(GrafikTest, TraceCopyNeverMixesTwoBatches)
{
    CTraceProcessor* proc = doc->m_pTraceProcessor;
    ASSERT_NE(nullptr, proc);
    std::atomic<bool> stop(false);
    std::atomic<int> batches(0);
    std::thread writer([&] {
        float v = 0.0f;
        while (!stop)
        {
            v += 1.0f;
            CEngineLockGuard guard(proc->m_lock);
            for (int t = 0; t < TELV_TRACE_COUNT; ++t)
            {
                _STRUCT_DATENSPUR& tr = doc->m_Traces[t];
                tr.nCount = 0;
                for (int k = 0; k < TELV_TRACE_POINTS; ++k)
                {
                    tr.pt[k].x = v;
                    tr.pt[k].y = v;
                    tr.nCount++;
                }
            }
            ++batches;
        }
    });
    int mixed = 0, copies = 0;
    while (batches < 200 && copies < 100000)
    {
        Update();
        ++copies;
        const float v = graph.m_pTraceCopy[0].pt[0].x;
        for (int t = 0; t < TELV_TRACE_COUNT; ++t)
        {
            const _STRUCT_DATENSPUR& tr = graph.m_pTraceCopy[t];
            if (tr.nCount != 0 && tr.nCount != TELV_TRACE_POINTS)
                ++mixed;
            for (int k = 0; k < tr.nCount; k += 97)
                if (tr.pt[k].x != v || tr.pt[k].y != v)
                    ++mixed;
        }
    }
    stop = true;
    writer.join();
    EXPECT_GE(batches, 200);
    EXPECT_EQ(0, mixed) << copies << " copies";
}

// Points that are not finite (a range too narrow to divide by, in a document of today)
// never reach the drawing calls; the finite ones are still drawn.
TEST_F(GrafikTest, NonFinitePointsAreSkipped)
{
    PanelEngine engine("");
    CTelvDoc* d = engine.Doc();
    d->m_bLegend = 0;
    graph.Update(d, kGraphGrafik, host->Wnd(), &scroll, &end, 0, 0);
    _STRUCT_DATENSPUR_PARAM& p = d->m_TraceParam[0][0];
    p.bEnabled = 1;
    p.nChannelA = 0;
    p.nChannelAIndex = 0;
    p.crColor = RGB(0, 255, 0);
    for (int mode : {0, 1})
    {
        p.nMode = mode;
        _STRUCT_DATENSPUR& tr = graph.m_pTraceCopy[0];
        tr.nCount = 200;
        for (int k = 0; k < 200; ++k)
        {
            tr.pt[k].x = static_cast<float>(k * 2);
            tr.pt[k].y = 100.0f;
        }
        tr.pt[50].y = std::numeric_limits<float>::infinity();
        tr.pt[51].x = std::numeric_limits<float>::quiet_NaN();
        tr.pt[120].y = -std::numeric_limits<float>::infinity();
        std::unique_ptr<Gdiplus::Bitmap> bmp(new Gdiplus::Bitmap(400, 320, PixelFormat32bppARGB));
        {
            Gdiplus::Graphics g(bmp.get());
            graph.Draw(g);
            EXPECT_EQ(Gdiplus::Ok, g.GetLastStatus()) << mode;
        }
        SaveBitmap(*bmp, mode ? "scope_graph_points_nonfinite.bmp" : "scope_graph_lines_nonfinite.bmp");
        // Green where finite neighbours are, on both sides of the gaps.
        EXPECT_EQ(0xFF00FF00u, PixelOf(*bmp, 20, 100)) << mode;
        EXPECT_EQ(0xFF00FF00u, PixelOf(*bmp, 160, 100)) << mode;
        EXPECT_EQ(0xFF00FF00u, PixelOf(*bmp, 300, 100)) << mode;
        // Nothing green anywhere off the trace's row.
        int stray = 0;
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; x += 3)
                if (y != 100 && PixelOf(*bmp, x, y) == 0xFF00FF00u)
                    ++stray;
        EXPECT_EQ(0, stray) << mode;
    }
}

// With the adapter open and a chip found, a placed cursor draws its line, its marks and one
// readout line per shown trace, in the trace's colour and with the user's separator.
TEST_F(GrafikTest, CursorReadoutInTheTraceColour)
{
    PanelEngine engine("");
    CTelvDoc* d = engine.Doc();
    d->m_bLegend = 0;
    d->m_nRecordedCount = 1000;
    for (int t : {1, 4})
    {
        _STRUCT_DATENSPUR_PARAM& p = d->m_TraceParam[0][t];
        p.bEnabled = 1;
        p.nChannelA = t == 1 ? 0 : 12;          // sine ADC in mV; measured value in increments
        p.nChannelAIndex = t == 1 ? 0 : 11;
    }
    graph.Update(d, kGraphGrafik, host->Wnd(), &scroll, &end, 0, 0);
    MSG press = Mouse(WM_LBUTTONDOWN, MK_LBUTTON, 100, 50);
    graph.OnMouseMessage(&press);
    ASSERT_EQ(550, graph.m_nCursorSample);
    d->m_pTraceProcessor->m_Cursor.dValue[1] = 12.34;
    d->m_pTraceProcessor->m_Cursor.dValue[13] = 4711.0;
    auto bmp = Render();
    SaveBitmap(*bmp, "scope_graph_cursor.bmp");
    ASSERT_EQ(2u, graph.m_texts.size());
    const CString first = CString("12") + DecimalSeparator() + "34 mV";
    EXPECT_EQ(first, graph.m_texts[0].text);
    EXPECT_FLOAT_EQ(300.0f, graph.m_texts[0].x);
    EXPECT_FLOAT_EQ(6.0f, graph.m_texts[0].y);
    EXPECT_EQ(TelvArgbOf(d->m_TraceParam[0][1].crColor), graph.m_texts[0].color);
    EXPECT_EQ(CString("4711 Ink"), graph.m_texts[1].text);
    EXPECT_FLOAT_EQ(21.0f, graph.m_texts[1].y);
    EXPECT_EQ(TelvArgbOf(d->m_TraceParam[0][4].crColor), graph.m_texts[1].color);
    // The cursor line at x 100 down to the overview strip, and its mark in the overview bar.
    EXPECT_EQ(0xFF598CF2u, PixelOf(*bmp, 100, 150));
    EXPECT_EQ(0xFF598CF2u, PixelOf(*bmp, 100, 290));
    const int mark = static_cast<int>(graph.m_fThumbX + 1 + graph.m_fThumbWidth * 100 / 400);
    EXPECT_TRUE(PixelOf(*bmp, mark, 310) == 0xFF598CF2u || PixelOf(*bmp, mark + 1, 310) == 0xFF598CF2u) << mark;
    // Without a chip nothing of the traces or the cursor is drawn.
    const int chip = theApp.m_nChipType;
    theApp.m_nChipType = 0;
    Render();
    EXPECT_TRUE(graph.m_texts.empty());
    theApp.m_nChipType = chip;
}

// X/Y mode with the circle flag: two circles around the centre of the square and, with the
// legend on, their labels; the time-mode grid is not drawn.
TEST_F(GrafikTest, CircleScalesInXYMode)
{
    doc->m_nDisplayMode = 1;
    doc->m_bCircleScale = 1;
    Update();
    auto bmp = Render();
    SaveBitmap(*bmp, "scope_graph_circles.bmp");
    // W' = 300, H' = 200: radius 100 (and 56) around (200, 150).
    struct Label { const char* text; float x, y; Gdiplus::StringAlignment line, align; };
    const Label labels[] = {
        {"+1.00", 301, 150, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear},
        {"+1.00", 201, 50, Gdiplus::StringAlignmentFar, Gdiplus::StringAlignmentNear},
        {"-1.00", 101, 150, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentFar},
        {"-1.00", 202, 250, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear},
        {"+0.56", 257, 150, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear},
    };
    ASSERT_EQ(8u, graph.m_texts.size());
    for (size_t i = 0; i < 5; ++i)
    {
        const RecordingGrafik::Text& t = graph.m_texts[i];
        EXPECT_EQ(CString(labels[i].text), t.text) << i;
        EXPECT_FLOAT_EQ(labels[i].x, t.x) << i;
        EXPECT_FLOAT_EQ(labels[i].y, t.y) << i;
        EXPECT_EQ(labels[i].line, t.style.nLine) << i;
        EXPECT_EQ(labels[i].align, t.style.nAlign) << i;
    }
    // The outer circle is grey and dashed, the inner one white; no grid line at x 40.
    auto around = [&](int x, int y, Gdiplus::ARGB c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (PixelOf(*bmp, x + dx, y + dy) == c)
                    return true;
        return false;
    };
    EXPECT_TRUE(around(240, 110, 0xFFFFFFFFu)) << "inner circle at 45 degrees";
    EXPECT_FALSE(around(240, 110, 0xFF969696u));
    EXPECT_EQ(0xFF000000u, PixelOf(*bmp, 40, 20)) << "no time grid";
    // Without the legend the circles have no labels.
    doc->m_bLegend = 0;
    Render();
    EXPECT_TRUE(graph.m_texts.empty());
}

// Accumulation keeps every trace drawn since the last restart; a restart starts afresh.
TEST_F(GrafikTest, AccumulationKeepsEarlierTraces)
{
    PanelEngine engine("");
    CTelvDoc* d = engine.Doc();
    d->m_bLegend = 0;
    d->m_bAccumulate = 1;
    d->m_bAccumulateRestart = 1;
    _STRUCT_DATENSPUR_PARAM& p = d->m_TraceParam[0][2];
    p.bEnabled = 1;
    p.nChannelA = 0;
    p.nChannelAIndex = 0;
    p.crColor = RGB(0, 255, 0);
    auto drawAt = [&](float y) {
        graph.Update(d, kGraphGrafik, host->Wnd(), &scroll, &end, 0, 0);
        _STRUCT_DATENSPUR& tr = graph.m_pTraceCopy[2];
        tr.nCount = 100;
        for (int k = 0; k < 100; ++k)
            tr.pt[k] = {static_cast<float>(k * 4), y};
        return Render();
    };
    ASSERT_EQ(1, d->m_bAccumulateRestart);
    drawAt(100.0f);
    EXPECT_EQ(0, d->m_bAccumulateRestart) << "the update made the surface";
    ASSERT_NE(nullptr, graph.m_pAccumulation);
    auto both = drawAt(200.0f);
    EXPECT_EQ(0xFF00FF00u, PixelOf(*both, 20, 100));
    EXPECT_EQ(0xFF00FF00u, PixelOf(*both, 20, 200));
    // "Rücksetzen": the next update starts an empty surface.
    d->m_bAccumulateRestart = 1;
    auto fresh = drawAt(250.0f);
    EXPECT_NE(0xFF00FF00u, PixelOf(*fresh, 20, 100));
    EXPECT_EQ(0xFF00FF00u, PixelOf(*fresh, 20, 250));
    // Scrolling (navigation) draws the traces directly, not into the surface.
    graph.Update(d, kGraphGrafik, host->Wnd(), &scroll, &end, 1, 0);
    graph.m_pTraceCopy[2].nCount = 100;
    for (int k = 0; k < 100; ++k)
        graph.m_pTraceCopy[2].pt[k] = {static_cast<float>(k * 4), 50.0f};
    auto direct = Render();
    EXPECT_EQ(0xFF00FF00u, PixelOf(*direct, 20, 50));
    EXPECT_NE(0xFF00FF00u, PixelOf(*direct, 20, 250));
}
