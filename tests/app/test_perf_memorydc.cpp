// The stop-watch on the performance counter and the back-buffer device context.
#include "MemoryDC.h"
#include "PerfTimer.h"

#include <gtest/gtest.h>

TEST(PerfTimer, MeasuresRunningTimeAndAccumulatesOverStops)
{
    CPerfTimer timer;
    EXPECT_GT(CPerfTimer::s_nFrequency, 0);
    EXPECT_LE(CPerfTimer::s_nOverhead, 0);
    EXPECT_EQ(0, timer.m_nStart);
    // Stopping a stop-watch that never ran changes nothing.
    timer.Stop();
    EXPECT_EQ(0, timer.m_nStart);

    // At least 10 ms of counter ticks pass between start and stop.
    const LONGLONG span = CPerfTimer::s_nFrequency / 100 + 1;
    const auto runFor = [&](LONGLONG ticks) {
        LARGE_INTEGER begin, now;
        timer.Start();
        ::QueryPerformanceCounter(&begin);
        do
            ::QueryPerformanceCounter(&now);
        while (now.QuadPart - begin.QuadPart < ticks);
        timer.Stop();
    };
    runFor(span);
    EXPECT_LT(timer.m_nStart, 0);
    const LONGLONG first = timer.ElapsedTicks();
    EXPECT_GE(first, span + CPerfTimer::s_nOverhead);
    // A stopped stop-watch that starts again goes on from its elapsed time.
    runFor(span);
    EXPECT_GE(timer.ElapsedTicks(), first + span + CPerfTimer::s_nOverhead);
    // Stopping twice leaves the time as it was.
    const LONGLONG total = timer.m_nStart;
    timer.Stop();
    EXPECT_EQ(total, timer.m_nStart);
    // A new stop-watch keeps the process-wide calibration and starts at 0.
    const LONGLONG overhead = CPerfTimer::s_nOverhead;
    CPerfTimer second;
    EXPECT_EQ(overhead, CPerfTimer::s_nOverhead);
    EXPECT_EQ(0, second.m_nStart);
}

namespace
{
// A 100 x 80 white 32-bit picture in a memory device context, standing in for a window.
struct Target
{
    Target()
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
        bi.bmiHeader.biWidth = 100;
        bi.bmiHeader.biHeight = -80;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        HDC screen = ::GetDC(nullptr);
        hdc = ::CreateCompatibleDC(screen);
        ::ReleaseDC(nullptr, screen);
        bmp = ::CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = ::SelectObject(hdc, bmp);
        RECT all{0, 0, 100, 80};
        ::FillRect(hdc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        dc.Attach(hdc);
    }
    ~Target()
    {
        dc.Detach();
        ::SelectObject(hdc, old);
        ::DeleteObject(bmp);
        ::DeleteDC(hdc);
    }
    COLORREF At(int x, int y)
    {
        ::GdiFlush();
        const DWORD p = bits[y * 100 + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    HDC hdc;
    HBITMAP bmp;
    HGDIOBJ old;
    DWORD* bits = nullptr;
    CDC dc;
};
} // namespace

TEST(MemoryDC, DrawsIntoABackBufferCopiedToTheRectangleAtTheEnd)
{
    Target target;
    const CRect rect(10, 20, 60, 50);
    {
        CMemoryDC mem(&target.dc, rect, rect);
        EXPECT_TRUE(mem.m_bMemDC);
        EXPECT_NE(target.hdc, mem.GetSafeHdc());
        ::SetPixel(mem.GetSafeHdc(), 0, 0, RGB(255, 0, 0));
        RECT blue{5, 5, 10, 10};
        ::FillRect(mem.GetSafeHdc(), &blue, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        // Nothing reaches the target before the end.
        EXPECT_EQ(RGB(255, 255, 255), target.At(10, 20));
    }
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    struct Expected { int x, y; COLORREF c; } expected[] = {
        {10, 20, RGB(255, 0, 0)},   // logical (0, 0)
        {15, 25, RGB(0, 0, 0)},     // logical (5, 5)
        {19, 29, RGB(0, 0, 0)},
        {20, 30, face},             // the rest of the area in the button face
        {59, 49, face},
        {9, 20, RGB(255, 255, 255)},  // outside the rectangle
        {60, 49, RGB(255, 255, 255)},
        {30, 50, RGB(255, 255, 255)},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(e.c, target.At(e.x, e.y)) << e.x << "," << e.y;
}

TEST(MemoryDC, APrintingTargetIsDrawnIntoDirectly)
{
    Target target;
    target.dc.m_bPrinting = TRUE;
    {
        CMemoryDC mem(&target.dc, CRect(10, 20, 60, 50), CRect(10, 20, 60, 50));
        EXPECT_FALSE(mem.m_bMemDC);
        EXPECT_EQ(target.hdc, mem.GetSafeHdc());
        EXPECT_TRUE(mem.IsPrinting());
        ::SetPixel(mem.GetSafeHdc(), 1, 1, RGB(255, 0, 0));
        EXPECT_EQ(RGB(255, 0, 0), target.At(1, 1));
    }
    // The target's context lives on, and nothing was filled or copied.
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), ::GetObjectType(target.hdc));
    EXPECT_EQ(RGB(255, 255, 255), target.At(10, 20));
    target.dc.m_bPrinting = FALSE;
}
