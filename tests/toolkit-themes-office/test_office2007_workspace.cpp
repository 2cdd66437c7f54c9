// The workspace of an empty MDI client in each Office 2007 skin, on a shown MDI frame whose
// client asks the installed look for its background when it is erased: a three-colour
// gradient from the top (first colour to the second over two thirds, then to the third)
// with the skin's image, centred over it (R1) or as a band along the top whose last 8
// columns stretch across the width (the second-release skins). Pixels are read from the
// screen; each skin leaves office2007_workspace_<class>.bmp in the build folder.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "MdiTestWindows.h"
#include "OfficeRealFrameTest.h"
#include "PaintTestSupport.h"
#include "ScreenCapture.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Workspace
{
    const char* strClass;
    COLORREF c1, c2, c3;
    UINT nImage;
    bool bTopBand;
};

// The R3 editions and the aliases keep their second edition's workspace.
const Workspace kWorkspaces[] = {
    { "CExtPaintManagerOffice2007_R1", RGB(172, 180, 198), RGB(113, 125, 152), RGB(132, 141, 166), 29320, false },
    { "CExtPaintManagerOffice2007_R2_LunaBlue", RGB(136, 170, 214), RGB(86, 125, 176), RGB(101, 145, 205), 29321, true },
    { "CExtPaintManagerOffice2007_R2_Obsidian", RGB(72, 72, 72), RGB(45, 45, 45), RGB(10, 10, 10), 29322, true },
    { "CExtPaintManagerOffice2007_R2_Silver", RGB(200, 203, 211), RGB(200, 203, 211), RGB(200, 203, 211), 29323, true },
    { "CExtPaintManagerOffice2007_R3_LunaBlue", RGB(136, 170, 214), RGB(86, 125, 176), RGB(101, 145, 205), 29321, true },
    { "CExtPaintManagerOffice2007_Black", RGB(72, 72, 72), RGB(45, 45, 45), RGB(10, 10, 10), 29322, true },
    { "CExtPaintManagerOffice2007_Silver", RGB(200, 203, 211), RGB(200, 203, 211), RGB(200, 203, 211), 29323, true },
};

// The MDI client of the test frame: erasing it asks the installed look for the workspace
// background (as a window that wants the look's workspace does), and notes that it did.
class WorkspaceClient : public CWnd
{
public:
    int m_nErased = 0;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_ERASEBKGND) {
            CDC dc;
            dc.Attach(reinterpret_cast<HDC>(wParam));
            const bool bPainted = g_PaintManagerHolder.GetCurrentPaintManager()->PaintClientBackground(dc, this);
            dc.Detach();
            if (bPainted) {
                ++m_nErased;
                return TRUE;
            }
        }
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

class Office2007Workspace : public OfficeRealFrameTest
{
protected:
    ScreenDepthScope m_depth{ 32 };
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

TEST_F(Office2007Workspace, EmptyMdiClientShowsTheSkinsGradientAndImage)
{
    CMdiTestFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Arbeitsbereich", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                             CRect(10, 10, 730, 530)));
    WorkspaceClient client;
    ASSERT_TRUE(client.SubclassWindow(frame.m_hWndMDIClient));
    frame.ShowWindow(SW_SHOWNORMAL);
    frame.RecalcLayout();
    PumpPending();
    RECT rc;
    ::GetClientRect(frame.m_hWndMDIClient, &rc);
    const int cx = rc.right, cy = rc.bottom;
    ASSERT_GT(cy, 300);
    for (const Workspace& w : kWorkspaces) {
        SCOPED_TRACE(w.strClass);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(CRuntimeClass::FromName(w.strClass)));
        client.m_nErased = 0;
        ::RedrawWindow(client.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        PumpPending();
        ASSERT_GT(client.m_nErased, 0) << "the client was not erased";
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(client.m_hWnd, rc);
        ASSERT_EQ(size_t(cx) * size_t(cy), px.size());
        auto at = [&](int x, int y) { return px[size_t(y) * size_t(cx) + size_t(x)]; };
        std::string strShot = std::string("office2007_workspace_") + w.strClass;
        if (g_PaintManagerHolder.m_nDpiX != 96)
            strShot += "_" + std::to_string(g_PaintManagerHolder.m_nDpiX);
        EXPECT_FALSE(SaveWindowShot(frame.m_hWnd, strShot.c_str()).empty());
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
                    EXPECT_EQ(image.GetPixelColor(xi, y) & 0xFFFFFF, at(xi, y)) << "band " << xi << "," << y;
            // ... and its last column stretched to the right edge.
            for (int y : { 0, int(size.cy - 1) })
                EXPECT_TRUE(Near(image.GetPixelColor(size.cx - 1, y) & 0xFFFFFF, at(cx - 1, y), 2))
                    << "stretched column, row " << y;
        }
        EXPECT_TRUE(Near(w.c1, at(x, y0), 3)) << "top " << Hex(at(x, y0));
        EXPECT_TRUE(Near(w.c2, at(x, y0 + h * 2 / 3), 4)) << "two thirds " << Hex(at(x, y0 + h * 2 / 3));
        EXPECT_TRUE(Near(w.c3, at(x, cy - 1), 3)) << "bottom " << Hex(at(x, cy - 1));
        if (!w.bTopBand) {
            // The emblem sits in the centre, lighter than the gradient around it.
            const COLORREF centre = at(cx / 2, cy / 2), beside = at(cx / 2 - 40, cy / 2);
            EXPECT_GT(GetRValue(centre), GetRValue(beside) + 20) << Hex(centre) << " " << Hex(beside);
        }
    }
    client.UnsubclassWindow();
    frame.DestroyWindow();
    PumpPending();
}
