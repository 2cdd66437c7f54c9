// The workspace of an empty MDI client in each Office 2007 skin: a three-colour gradient
// from the top (first colour to the second over two thirds, then to the third) with the
// skin's image, centred over it (R1) or as a band along the top whose last 8 columns
// stretch across the width (the second-release skins).
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "MdiTestWindows.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <cstdlib>

namespace {

struct Workspace
{
    int nScheme;
    COLORREF c1, c2, c3;
    UINT nImage;
    bool bTopBand;
};

const Workspace kWorkspaces[] = {
    { 0, RGB(172, 180, 198), RGB(113, 125, 152), RGB(132, 141, 166), 29320, false },
    { 1, RGB(136, 170, 214), RGB(86, 125, 176), RGB(101, 145, 205), 29321, true },
    { 2, RGB(72, 72, 72), RGB(45, 45, 45), RGB(10, 10, 10), 29322, true },
    { 3, RGB(200, 203, 211), RGB(200, 203, 211), RGB(200, 203, 211), 29323, true },
};

bool Near(COLORREF a, COLORREF b, int nTolerance)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= nTolerance
        && std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= nTolerance
        && std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= nTolerance;
}

std::string Hex(COLORREF c)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%d,%d,%d", GetRValue(c), GetGValue(c), GetBValue(c));
    return buf;
}

} // namespace

TEST(Office2007Workspace, EmptyMdiClientShowsTheSkinsGradientAndImage)
{
    ScreenDepthScope depth(32);
    CMdiTestFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Arbeitsbereich", WS_OVERLAPPEDWINDOW, CRect(0, 0, 720, 520)));
    // The frame lays out its MDI client when shown; here it is given its place.
    ::SetWindowPos(frame.m_hWndMDIClient, nullptr, 0, 0, 700, 460, SWP_NOZORDER | SWP_NOACTIVATE);
    CWnd client;
    client.Attach(frame.m_hWndMDIClient);
    RECT rc;
    ::GetClientRect(frame.m_hWndMDIClient, &rc);
    const int cx = rc.right, cy = rc.bottom;
    ASSERT_GT(cy, 300);
    for (const Workspace& w : kWorkspaces) {
        auto pSkin = Office2007Scheme(w.nScheme);
        PixelCanvas canvas(cx, cy, RGB(255, 0, 0));
        ASSERT_TRUE(pSkin->PaintClientBackground(canvas.dc(), &client)) << w.nScheme;
        CExtBitmap image;
        ASSERT_TRUE(image.LoadFromResource(MAKEINTRESOURCEA(w.nImage))) << w.nImage;
        ASSERT_TRUE(image.GetBitsPerPixel() == 32 || image.ConvertTo32Bpp()) << w.nImage;
        const SIZE size = image.GetSize();
        // The gradient below the band (or over everything): its top, two thirds and bottom.
        const int y0 = w.bTopBand ? int(size.cy) : 0, h = cy - y0;
        const int x = 4;   // left of R1's centred image; in the band's stretched columns
        if (w.bTopBand) {
            // The band is the image row for row: its own pixels at the left ...
            for (int y : { 0, int(size.cy / 2), int(size.cy - 1) })
                for (int xi : { 0, 100, int(size.cx - 9) })
                    EXPECT_EQ(image.GetPixelColor(xi, y) & 0xFFFFFF, canvas.At(xi, y))
                        << w.nScheme << " band " << xi << "," << y;
            // ... and its last column stretched to the right edge.
            for (int y : { 0, int(size.cy - 1) })
                EXPECT_TRUE(Near(image.GetPixelColor(size.cx - 1, y) & 0xFFFFFF, canvas.At(cx - 1, y), 2))
                    << w.nScheme << " stretched column, row " << y;
        }
        EXPECT_TRUE(Near(w.c1, canvas.At(x, y0), 3)) << w.nScheme << " top " << Hex(canvas.At(x, y0));
        EXPECT_TRUE(Near(w.c2, canvas.At(x, y0 + h * 2 / 3), 4))
            << w.nScheme << " two thirds " << Hex(canvas.At(x, y0 + h * 2 / 3));
        EXPECT_TRUE(Near(w.c3, canvas.At(x, cy - 1), 3)) << w.nScheme << " bottom " << Hex(canvas.At(x, cy - 1));
        if (!w.bTopBand) {
            // The emblem sits in the centre, lighter than the gradient around it.
            const COLORREF centre = canvas.At(cx / 2, cy / 2), beside = canvas.At(cx / 2 - 40, cy / 2);
            EXPECT_GT(GetRValue(centre), GetRValue(beside) + 20) << Hex(centre) << " " << Hex(beside);
        }
    }
    client.Detach();
    frame.DestroyWindow();
}
