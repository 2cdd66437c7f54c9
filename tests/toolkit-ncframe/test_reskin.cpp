// Painting and re-skinning: the skinned frame's pixels, a theme switch on an open frame
// (screenshots before and after are kept in the build folder), and maximised windows
// on the monitor's work area.
#include "nc_test_util.h"

#include <shellapi.h>

namespace {

class NcReskinTest : public NcFrameTest {};

bool SameColour(COLORREF a, COLORREF b)
{
    return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}

std::string ColourText(COLORREF c)
{
    char buf[16];
    wsprintfA(buf, "%06lX", static_cast<unsigned long>(c & 0xFFFFFF));
    return buf;
}

// The maximised rectangle the frame promises: the work area one pixel shorter, and one
// more pixel left free on the edge of an auto-hide, always-on-top task bar.
RECT ExpectedMaximisedRect(const RECT& rcWork)
{
    RECT rc = { rcWork.left, rcWork.top, rcWork.right, rcWork.bottom - 1 };
    APPBARDATA abd;
    ::ZeroMemory(&abd, sizeof(abd));
    abd.cbSize = sizeof(abd);
    if (::SHAppBarMessage(ABM_GETSTATE, &abd) != (ABS_AUTOHIDE | ABS_ALWAYSONTOP))
        return rc;
    ::ZeroMemory(&abd, sizeof(abd));
    abd.cbSize = sizeof(abd);
    if (!::SHAppBarMessage(ABM_GETTASKBARPOS, &abd))
        return rc;
    switch (abd.uEdge) {
    case ABE_LEFT: rc.left += 1; break;
    case ABE_TOP: rc.top += 1; rc.bottom -= 1; break;
    case ABE_RIGHT: rc.right -= 1; break;
    case ABE_BOTTOM: rc.bottom -= 1; break;
    default: break;
    }
    return rc;
}

RECT WorkArea(HWND hWnd)
{
    RECT rcMonitor, rcWork;
    ExtNcFrameMonitorArea(WindowRectOf(hWnd), rcMonitor, rcWork);
    return rcWork;
}

} // namespace

TEST_F(NcReskinTest, ClassicLookPaintsCaptionBorderAndTitle)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    ::SendMessageA(wnd.m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    PumpPending();
    const int T = ::GetSystemMetrics(SM_CYFRAME);
    const bool bGradient = g_PaintManagerHolder.IsOsFlag1(0x10) || g_PaintManagerHolder.IsOsFlag2(0x04);
    ASSERT_TRUE(bGradient);
    // The caption band runs from the active caption colour on the left to the gradient
    // colour on the right; the outer frame line is the face colour, the client untouched.
    const struct { int x, y; COLORREF clr; } table[] = {
        { 4, T + 1, ::GetSysColor(COLOR_ACTIVECAPTION) },
        { 395, T + 1, ::GetSysColor(COLOR_GRADIENTACTIVECAPTION) },
        { 0, 150, ::GetSysColor(COLOR_3DFACE) },
        { 399, 150, ::GetSysColor(COLOR_3DDKSHADOW) },
        { 1, 150, ::GetSysColor(COLOR_3DHIGHLIGHT) },
        { 2, 150, ::GetSysColor(COLOR_3DFACE) },
    };
    for (const auto& row : table)
        EXPECT_EQ(ColourText(ScreenPixelInWindow(wnd.m_hWnd, row.x, row.y)), ColourText(row.clr))
            << row.x << "," << row.y;
    // Deactivated: the inactive caption colour.
    ::SendMessageA(wnd.m_hWnd, WM_ACTIVATE, WA_INACTIVE, 0);
    PumpPending();
    EXPECT_EQ(ColourText(ScreenPixelInWindow(wnd.m_hWnd, 4, T + 1)),
              ColourText(::GetSysColor(COLOR_INACTIVECAPTION)));
    EXPECT_FALSE(SaveWindowShot(wnd.m_hWnd, "ncframe-classic").empty());
    wnd.DestroyWindow();
}

TEST_F(NcReskinTest, SwitchingThePaintManagerReskinsAnOpenFrame)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    ::SendMessageA(wnd.m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    PumpPending();
    RECT rcClient;
    ::GetClientRect(wnd.m_hWnd, &rcClient);
    const int L = ::GetSystemMetrics(SM_CXFRAME), T = ::GetSystemMetrics(SM_CYFRAME);
    EXPECT_EQ(RectText(rcClient),
              RectText(RECT{ 0, 0, 400 - 2 * L, 300 - 2 * T - ::GetSystemMetrics(SM_CYCAPTION) }));
    const std::string strBefore = SaveWindowShot(wnd.m_hWnd, "ncframe-reskin-before");
    EXPECT_FALSE(strBefore.empty());

    ASSERT_NE(InstallTestPaintManager<CNcAltPaintManager>(), nullptr);
    m_pPM = nullptr;
    PumpPending();
    // The new borders and caption height decide the client area.
    ::GetClientRect(wnd.m_hWnd, &rcClient);
    const int B = CNcAltPaintManager::BORDER, C = CNcAltPaintManager::CAPTION;
    EXPECT_EQ(RectText(rcClient), RectText(RECT{ 0, 0, 400 - 2 * B, 300 - 2 * B - C }));
    EXPECT_EQ(RectText(WindowRectOf(wnd.m_hWnd)), "(100,100,500,400)");
    // Every non-client pixel comes from the new look: caption green, border face
    // colour, no black and no system frame showing through.
    const struct { int x, y; COLORREF clr; } table[] = {
        { 20, B + 2, RGB(0, 160, 0) },
        { 380, B + C - 1, RGB(0, 160, 0) },
        { 4, 150, RGB(200, 255, 200) },
        { 395, 150, RGB(200, 255, 200) },
        { 200, 296, RGB(200, 255, 200) },
        { 200, 2, RGB(200, 255, 200) },
    };
    for (const auto& row : table)
        EXPECT_EQ(ColourText(ScreenPixelInWindow(wnd.m_hWnd, row.x, row.y)), ColourText(row.clr))
            << row.x << "," << row.y;
    // Outside the buttons, the icon and the title every caption and top border pixel is
    // the new look's: the system frame does not show through anywhere.
    RECT rcIcon, rcText, rcHelp, rcMin, rcMax, rcCloseNow;
    wnd.GetCaptionLayout(rcIcon, rcText, rcHelp, rcMin, rcMax, rcCloseNow);
    int nForeign = 0;
    for (int y = 2; y < B + C; ++y)
        for (int x = 2; x < 398; ++x) {
            const POINT pt = { x, y };
            bool bSkip = false;
            for (const RECT* p : { &rcIcon, &rcText, &rcHelp, &rcMin, &rcMax, &rcCloseNow })
                bSkip = bSkip || ::PtInRect(p, pt);
            if (bSkip)
                continue;
            const COLORREF clr = ScreenPixelInWindow(wnd.m_hWnd, x, y);
            if (!SameColour(clr, RGB(0, 160, 0)) && !SameColour(clr, RGB(200, 255, 200)))
                ++nForeign;
        }
    EXPECT_EQ(nForeign, 0);
    // The caption buttons moved with the new caption.
    RECT rcClose;
    wnd.GetCaptionButtonRect(&rcClose, SC_CLOSE);
    EXPECT_EQ(rcClose.top, B + 1);
    EXPECT_EQ(rcClose.right, 400 - B - 1 - 2);
    const std::string strAfter = SaveWindowShot(wnd.m_hWnd, "ncframe-reskin-after");
    EXPECT_FALSE(strAfter.empty());
    // The holder's paint-manager-changed message was taken by the frame before the host.
    EXPECT_EQ(wnd.Count(g_PaintManagerHolder.m_nMsgPaintManagerChanged), 0);
    EXPECT_NE(wnd.GetNcStateA() & 0x02, 0);   // the skin is recorded as active
    EXPECT_EQ(wnd.GetNcStateB() & 0x06, 0);   // no re-skin left running
    wnd.DestroyWindow();
}

TEST_F(NcReskinTest, MaximisedSkinnedWindowFillsTheWorkAreaAlsoAfterAThemeSwitch)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    ::ShowWindow(wnd.m_hWnd, SW_MAXIMIZE);
    PumpPending();
    ASSERT_TRUE(::IsZoomed(wnd.m_hWnd));
    const RECT rcWork = WorkArea(wnd.m_hWnd);
    const RECT rcExpected = ExpectedMaximisedRect(rcWork);
    // Under the test display the system reports an auto-hide, always-on-top task bar
    // at the bottom: two pixels shorter than the work area.
    EXPECT_EQ(rcExpected.bottom, rcWork.bottom - 2);
    EXPECT_EQ(RectText(WindowRectOf(wnd.m_hWnd)), RectText(rcExpected));
    RECT rcClient;
    ::GetClientRect(wnd.m_hWnd, &rcClient);
    EXPECT_EQ(rcClient.right, rcExpected.right - rcExpected.left);
    EXPECT_EQ(rcClient.bottom, rcExpected.bottom - rcExpected.top - ::GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(wnd.GetSizeLimitCache().ptMaxSize.x, rcExpected.right - rcExpected.left);
    EXPECT_EQ(wnd.GetSizeLimitCache().ptMaxSize.y, rcExpected.bottom - rcExpected.top);

    ASSERT_NE(InstallTestPaintManager<CNcAltPaintManager>(), nullptr);
    m_pPM = nullptr;
    PumpPending();
    EXPECT_TRUE(::IsZoomed(wnd.m_hWnd));
    EXPECT_EQ(RectText(WindowRectOf(wnd.m_hWnd)), RectText(rcExpected));
    ::GetClientRect(wnd.m_hWnd, &rcClient);
    EXPECT_EQ(rcClient.bottom, rcExpected.bottom - rcExpected.top - CNcAltPaintManager::CAPTION);
    EXPECT_FALSE(SaveWindowShot(wnd.m_hWnd, "ncframe-maximised").empty());
    ::ShowWindow(wnd.m_hWnd, SW_RESTORE);
    PumpPending();
    EXPECT_EQ(RectText(WindowRectOf(wnd.m_hWnd)), "(100,100,500,400)");
    wnd.DestroyWindow();
}

TEST_F(NcReskinTest, PrintRendersTheSkinnedFrame)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    ::SendMessageA(wnd.m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 400, 300);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    RECT rcAll = { 0, 0, 400, 300 };
    ::FillRect(hMem, &rcAll, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    const int nPaints = m_pPM->m_nPaintCalls;
    ::SendMessageA(wnd.m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_NONCLIENT);
    EXPECT_EQ(m_pPM->m_nPaintCalls, nPaints + 1);
    EXPECT_EQ(ColourText(::GetPixel(hMem, 0, 150)), ColourText(::GetSysColor(COLOR_3DFACE)));
    EXPECT_EQ(ColourText(::GetPixel(hMem, 4, ::GetSystemMetrics(SM_CYFRAME) + 1)),
              ColourText(::GetSysColor(COLOR_ACTIVECAPTION)));
    // The client area is left alone.
    EXPECT_EQ(ColourText(::GetPixel(hMem, 200, 150)), "000000");
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    wnd.DestroyWindow();
}

TEST_F(NcReskinTest, CustomMaximizeCoversTheWorkAreaWithoutTheSystemBorder)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    EXPECT_FALSE(wnd.UsesCustomMaximize());
    wnd.ModifyNcStateA(0, 0x80);
    ASSERT_TRUE(wnd.UsesCustomMaximize());
    WINDOWPLACEMENT wp;
    ASSERT_TRUE(wnd.GetNcFramePlacement(wp));
    EXPECT_EQ(wp.length, sizeof(WINDOWPLACEMENT));
    const RECT rcNormal = wp.rcNormalPosition;
    wp.showCmd = SW_MAXIMIZE;
    ASSERT_TRUE(wnd.SetNcFramePlacement(wp));
    PumpPending();
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(wnd.m_hWnd, GWL_STYLE));
    EXPECT_NE(dwStyle & WS_MAXIMIZE, 0u);
    EXPECT_EQ(dwStyle & WS_BORDER, 0u);
    EXPECT_NE(wnd.GetNcStateC() & 0x01, 0);
    RECT rcMonitor, rcWork;
    ExtNcFrameMonitorArea(WindowRectOf(wnd.m_hWnd), rcMonitor, rcWork);
    EXPECT_EQ(RectText(WindowRectOf(wnd.m_hWnd)), RectText(rcWork));
    // The normal rectangle is still the one from before.
    ASSERT_TRUE(wnd.GetNcFramePlacement(wp));
    EXPECT_EQ(RectText(wp.rcNormalPosition), RectText(rcNormal));
    wnd.ModifyNcStateA(0x80, 0);
    wnd.DestroyWindow();
}

namespace {

// A one-colour icon of the given size (the caller destroys it).
HICON SolidIconOf(COLORREF clr, int cx, int cy)
{
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hColor);
    RECT rc = { 0, 0, cx, cy };
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    std::vector<BYTE> mask(static_cast<size_t>((cx + 15) / 16 * 2 * cy), 0);
    HBITMAP hMask = ::CreateBitmap(cx, cy, 1, 1, mask.data());
    ICONINFO ii = { TRUE, 0, 0, hMask, hColor };
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hMask);
    ::DeleteObject(hColor);
    return hIcon;
}

} // namespace

TEST_F(NcReskinTest, CaptionIconIsASixteenPixelCopyAndTheWindowKeepsItsOwn)
{
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    HICON hBig = SolidIconOf(RGB(250, 0, 0), 32, 32);
    ASSERT_NE(hBig, nullptr);
    ::SendMessageA(wnd.m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hBig));
    CExtCmdIcon icon;
    wnd.GetNcFrameIcon(icon);
    ASSERT_FALSE(icon.IsEmpty());
    EXPECT_EQ(icon.GetSize().cx, 16);
    EXPECT_EQ(icon.GetSize().cy, 16);
    ICONINFO ii = {};
    ASSERT_TRUE(::GetIconInfo(hBig, &ii)) << "the window's icon handle is still valid";
    ::DeleteObject(ii.hbmColor);
    ::DeleteObject(ii.hbmMask);

    // The frame paints that copy into the icon rectangle of its caption.
    ::SendMessageA(wnd.m_hWnd, WM_ACTIVATE, WA_ACTIVE, 0);
    wnd.RecalcNcFrameLayout();
    RECT rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose;
    wnd.GetCaptionLayout(rcIcon, rcText, rcHelp, rcMin, rcMax, rcClose);
    ASSERT_EQ(rcIcon.right - rcIcon.left, 16);
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 400, 300);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    ::SendMessageA(wnd.m_hWnd, WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_NONCLIENT);
    EXPECT_TRUE(m_pPM->m_lastPaint.bIcon);
    EXPECT_EQ(ColourText(::GetPixel(hMem, rcIcon.left + 8, rcIcon.top + 8)),
              ColourText(RGB(250, 0, 0)));
    EXPECT_NE(ColourText(::GetPixel(hMem, rcIcon.right + 1, rcIcon.top + 8)),
              ColourText(RGB(250, 0, 0)))
        << "nothing of the icon beyond its 16 pixels";
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    wnd.DestroyWindow();
    ::DestroyIcon(hBig);
}
