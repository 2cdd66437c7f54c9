// The themed progress bar: its classic look in a printed picture (border, chunks and gaps,
// the endless segment, colours) and the empty non-client area.
#include <gtest/gtest.h>

#include <CExtProgressWnd.h>

#include "ControlsTestSupport.h"
#include "ranges_res.h"

using namespace ctltest;

namespace {

const COLORREF RED_RANGESPROGRESS = RGB(255, 0, 0);

class ProgressTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(IDD_RANGES));
        Pump(dlg.m_hDlg);
    }
    void TearDown() override
    {
        dlg.DestroyWindow();
        Pump(nullptr);
    }
    // A 100x24 progress bar (range 0-100) made by the system and subclassed, as a dialog's.
    void Make(DWORD dwStyle = 0)
    {
        HWND h = ::CreateWindowExA(WS_EX_CLIENTEDGE, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | dwStyle,
                                   10, 100, 100, 24, dlg.m_hDlg, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, h);
        ASSERT_TRUE(bar.SubclassWindow(h));
        bar.SetRange32(0, 100);
    }
    // Red chunks without luminance changes: the bar's pixels are pure red.
    void PlainRed()
    {
        bar.m_clrProgressBarFrom = RED_RANGESPROGRESS;
        bar.m_dLuminanceFrom = 0.0;
        bar.m_dLuminanceTo = 0.0;
    }

    PaintManagerScope pm{new CExtPaintManager};
    TestDialog dlg;
    CExtProgressWnd bar;
};

TEST_F(ProgressTest, HasNoNonClientAreaAfterSubclassing)
{
    Make();
    RECT rcClient, rcWnd;
    bar.GetClientRect(&rcClient);
    bar.GetWindowRect(&rcWnd);
    EXPECT_EQ(100, rcClient.right);
    EXPECT_EQ(24, rcClient.bottom);
    EXPECT_EQ(100, rcWnd.right - rcWnd.left);
}

TEST_F(ProgressTest, HalfWayShowsFourChunksWithGapsInsideTheBorder)
{
    Make();
    PlainRed();
    bar.SetPos(50);
    const Picture p = Picture::Of(bar.GetSafeHwnd());
    p.Save(ProgramFolder() + "progress_half.bmp");
    ASSERT_EQ(100, p.Width());
    ASSERT_EQ(24, p.Height());
    const COLORREF border = ::GetSysColor(COLOR_3DDKSHADOW);
    const COLORREF back = ::GetSysColor(COLOR_3DFACE);
    ASSERT_NE(border, back);
    for (int x = 0; x < 100; ++x) {
        EXPECT_EQ(border, p.At(x, 0)) << x;
        EXPECT_EQ(border, p.At(x, 23)) << x;
    }
    for (int y = 0; y < 24; ++y) {
        EXPECT_EQ(border, p.At(0, y)) << y;
        EXPECT_EQ(border, p.At(99, y)) << y;
    }
    // The spacing between border and bar is background.
    for (int x = 1; x < 99; ++x) {
        EXPECT_EQ(back, p.At(x, 1)) << x;
        EXPECT_EQ(back, p.At(x, 22)) << x;
    }
    // Chunks 14 wide (20 high x 7/10) with gaps of 2, the last one whole.
    struct Span { int from, to; bool bBar; };
    const Span spans[] = {{1, 2, false},  {2, 16, true},  {16, 18, false}, {18, 32, true},
                          {32, 34, false}, {34, 48, true}, {48, 50, false}, {50, 64, true},
                          {64, 99, false}};
    for (const Span& s : spans)
        for (int x = s.from; x < s.to; ++x)
            for (int y = 2; y < 22; ++y) {
                ASSERT_EQ(s.bBar ? RED_RANGESPROGRESS : back, p.At(x, y)) << x << "," << y;
            }
}

TEST_F(ProgressTest, PositionAtTheLowerBoundPaintsBorderAndBackgroundOnly)
{
    Make();
    PlainRed();
    bar.SetRange32(10, 60);
    bar.SetPos(10);
    const Picture p = Picture::Of(bar.GetSafeHwnd());
    EXPECT_EQ(0, p.Count(RED_RANGESPROGRESS, RECT{0, 0, 100, 24}));
    EXPECT_EQ(96 * 20, p.Count(::GetSysColor(COLOR_3DFACE), RECT{2, 2, 98, 22}));
    // One step above the lower bound: one chunk.
    bar.SetPos(11);
    EXPECT_EQ(14 * 20, Picture::Of(bar.GetSafeHwnd()).Count(RED_RANGESPROGRESS, RECT{0, 0, 100, 24}));
}

TEST_F(ProgressTest, EndlessSegmentIsAThirdAndRunsFromEdgeToEdge)
{
    Make(PBS_SMOOTH);
    PlainRed();
    bar.m_nOptions = static_cast<BYTE>((bar.m_nOptions & ~CExtProgressWnd::OPT_BORDER)
                                       | CExtProgressWnd::OPT_ENDLESS);
    const struct { int nPos; int nLeft; } cases[] = {{0, 0}, {50, 34}, {100, 67}};
    for (const auto& c : cases) {
        bar.SetPos(c.nPos);
        const Picture p = Picture::Of(bar.GetSafeHwnd());
        const RECT rc = p.BoundsNot(::GetSysColor(COLOR_3DFACE), RECT{0, 0, 100, 24});
        EXPECT_EQ(c.nLeft, rc.left) << c.nPos;
        EXPECT_EQ(c.nLeft + 33, rc.right) << c.nPos;
        EXPECT_EQ(0, rc.top);
        EXPECT_EQ(24, rc.bottom);
        EXPECT_EQ(33 * 24, p.Count(RED_RANGESPROGRESS, RECT{0, 0, 100, 24})) << c.nPos;
    }
}

TEST_F(ProgressTest, ChunkedEndlessBarFirstCutsTheLengthToAMultipleOfItsHeight)
{
    Make();
    PlainRed();
    bar.m_nOptions |= CExtProgressWnd::OPT_ENDLESS;
    // Inside the border 96 x 20: length 80, segment 27, at the end offset 53.
    bar.SetPos(100);
    const Picture p = Picture::Of(bar.GetSafeHwnd());
    const RECT rc = p.BoundsNot(::GetSysColor(COLOR_3DFACE), RECT{2, 2, 98, 22});
    EXPECT_EQ(55, rc.left);
    // Chunks from the segment's start; the second (from 71) is drawn whole up to 85.
    EXPECT_EQ(85, rc.right);
    EXPECT_EQ(RED_RANGESPROGRESS, p.At(55, 10));
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), p.At(70, 10));
}

TEST_F(ProgressTest, DefaultLuminancesGiveADarkerBarFadingToALighterOne)
{
    Make(PBS_SMOOTH);
    bar.m_clrProgressBarFrom = RED_RANGESPROGRESS;
    bar.m_clrProgressBarTo = RGB(0, 0, 255);    // not used while the end luminance is set
    bar.SetPos(100);
    const Picture p = Picture::Of(bar.GetSafeHwnd());
    // The gradient runs vertically: the lightened end colour at the top, the darkened bar
    // colour at the bottom, both red (not the blue end colour member).
    const COLORREF top = p.At(50, 2), bottom = p.At(50, 21);
    EXPECT_LT(GetRValue(bottom), 255);
    EXPECT_EQ(0, GetGValue(bottom));
    EXPECT_EQ(0, GetBValue(bottom));
    EXPECT_GT(GetRValue(top), GetRValue(bottom));
    EXPECT_GT(GetRValue(top), GetBValue(top));
    EXPECT_EQ(GetGValue(top), GetBValue(top));
    EXPECT_EQ(p.At(10, 2), p.At(90, 2));
}

TEST_F(ProgressTest, VerticalChunksGrowFromTheBottom)
{
    HWND h = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | PBS_VERTICAL, 10,
                               10, 24, 100, dlg.m_hDlg, nullptr, nullptr, nullptr);
    ASSERT_TRUE(bar.SubclassWindow(h));
    bar.SetRange32(0, 100);
    PlainRed();
    bar.SetPos(25);
    const Picture p = Picture::Of(bar.GetSafeHwnd());
    // Inside the border 20 x 96: filled from 74 up, chunks 14 high from the bottom (98).
    const RECT rc = p.BoundsNot(::GetSysColor(COLOR_3DFACE), RECT{2, 2, 22, 98});
    EXPECT_EQ(68, rc.top);
}

TEST_F(ProgressTest, FullBarKeepsItsLastChunkInsideTheBorderSpacing)
{
    // Horizontal 100 x 24 and vertical 24 x 100 at 100 %: the chunk that starts at the end of
    // the filled part is drawn only as far as the inner rectangle (2 pixels inside), so the
    // border and its spacing stay whole on every side.
    struct Case { const char* what; DWORD dwStyle; int cx, cy; };
    const Case cases[] = {{"horizontal", 0, 100, 24}, {"vertical", PBS_VERTICAL, 24, 100}};
    for (const Case& c : cases) {
        if (bar.GetSafeHwnd() != nullptr)
            bar.DestroyWindow();
        HWND h = ::CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE | c.dwStyle, 10,
                                   10, c.cx, c.cy, dlg.m_hDlg, nullptr, nullptr, nullptr);
        ASSERT_TRUE(bar.SubclassWindow(h)) << c.what;
        bar.SetRange32(0, 100);
        PlainRed();
        bar.SetPos(100);
        const Picture p = Picture::Of(bar.GetSafeHwnd());
        p.Save(ProgramFolder() + "progress_full_" + c.what + ".bmp");
        const COLORREF border = ::GetSysColor(COLOR_3DDKSHADOW);
        const COLORREF back = ::GetSysColor(COLOR_3DFACE);
        for (int x = 0; x < c.cx; ++x)
            for (int y = 0; y < c.cy; ++y) {
                const bool bBorder = x == 0 || y == 0 || x == c.cx - 1 || y == c.cy - 1;
                const bool bSpacing = !bBorder && (x == 1 || y == 1 || x == c.cx - 2 || y == c.cy - 2);
                if (bBorder) {
                    ASSERT_EQ(border, p.At(x, y)) << c.what << " " << x << "," << y;
                }
                else if (bSpacing) {
                    ASSERT_EQ(back, p.At(x, y)) << c.what << " " << x << "," << y;
                }
            }
        // Six whole chunks of 14 with gaps of 2 fill the 96 inner pixels: the sixth ends
        // at 96 (horizontal) and begins at 4 (vertical).
        EXPECT_EQ(RED_RANGESPROGRESS, c.dwStyle == 0 ? p.At(95, 10) : p.At(10, 4)) << c.what;
        EXPECT_EQ(back, c.dwStyle == 0 ? p.At(96, 10) : p.At(10, 3)) << c.what;
    }
}

} // namespace
