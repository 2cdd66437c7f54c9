// The Visual Studio 2010 look paints behind a tab-strip button the background of where the
// button's window sits; without a window, and in high contrast, it leaves that to the caller.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"

TEST(StudioTabBackground, TheDockAreaBackgroundOfTheButtonsWindow)
{
    ScreenDepthScope depth(32);
    // The button's window sits in a frame's client area.
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Telv-Monitor", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 150)));
    CWnd wnd;
    ASSERT_TRUE(wnd.Create(AfxRegisterWndClass(0), "Reiter", WS_CHILD | WS_VISIBLE,
                           CRect(0, 0, 40, 30), pFrame, 0x1234));
    ContrastManager<CExtPaintManagerStudio2010> pm;
    const COLORREF back = RGB(1, 2, 3);
    PixelCanvas a(40, 30, back), b(40, 30, back);
    EXPECT_TRUE(pm.PaintTabBackground(a.dc(), 0, 0, &wnd));
    pm.PaintDockBarBackground(true, b.dc(), &wnd);
    int nDiffer = 0, nPainted = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            nDiffer += a.At(x, y) != b.At(x, y) ? 1 : 0;
            nPainted += a.At(x, y) != back ? 1 : 0;
        }
    EXPECT_EQ(0, nDiffer);
    EXPECT_EQ(40 * 30, nPainted);
    // No window, or high contrast: nothing painted, the caller paints.
    PixelCanvas c(40, 30, back);
    CCmdTarget none;
    EXPECT_FALSE(pm.PaintTabBackground(c.dc(), 0, 0, &none));
    EXPECT_FALSE(pm.PaintTabBackground(c.dc(), 0, 0, nullptr));
    ContrastManager<CExtPaintManagerStudio2010> contrast(true);
    EXPECT_FALSE(contrast.PaintTabBackground(c.dc(), 0, 0, &wnd));
    EXPECT_EQ(back, c.At(20, 15));
    wnd.DestroyWindow();
    pFrame->DestroyWindow();
}
