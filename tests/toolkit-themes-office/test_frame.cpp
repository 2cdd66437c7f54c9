// The skinned window frame of the Office looks on real windows: caption and border sizes,
// caption-button layout, the window region, right-to-left mirroring, painting of the
// caption buttons, and screenshots of a frame and a dialog under Office 2010 White.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"
#include "nc_test_util.h"

namespace {

int Width(const RECT& rc) { return rc.right - rc.left; }
int Height(const RECT& rc) { return rc.bottom - rc.top; }

struct Layout
{
    RECT rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose;
};

Layout LayoutOf(CExtPaintManagerOffice2007_Impl& pm, CWnd& wnd, CExtCmdIcon* pIcon = nullptr)
{
    Layout l;
    pm.SkinFrameLayout(pIcon, l.rcIcon, l.rcText, l.rcHelp, l.rcMinimize, l.rcMaximize,
                       l.rcClose, &wnd, nullptr);
    return l;
}

// Installs a theme for a test and puts the previous theme's class back afterwards.
class OfficeFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { ::SetCursorPos(1200, 1000); }
    void TearDown() override { PumpPending(); }
    template <class T>
    T* Install()
    {
        T* p = new T;
        return g_PaintManagerHolder.InstallPaintManager(p) ? p : nullptr;
    }
    InstalledThemeScope m_restore;
    ScreenDepthScope m_depth{ 32 };
};

} // namespace

TEST_F(OfficeFrameTest, CaptionButtonsAt96Dpi)
{
    HolderDpiScope dpi(96);
    auto* pPM = Install<CExtPaintManagerOffice2010_R1>();
    ASSERT_NE(pPM, nullptr);
    EXPECT_EQ(26, pPM->NcFrame_GetCaptionHeight(true, nullptr));

    // A dialog with only a system menu: one close button twice as wide.
    CNcTestFrame dialog;
    ASSERT_TRUE(CreateNcTestFrame(dialog, 40, 40, 360, 240,
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, "Dialog"));
    PumpPending();
    Layout l = LayoutOf(*pPM, dialog);
    EXPECT_EQ(50, Width(l.rcClose));
    EXPECT_EQ(23, Height(l.rcClose));
    EXPECT_TRUE(::IsRectEmpty(&l.rcMinimize));
    EXPECT_TRUE(::IsRectEmpty(&l.rcMaximize));
    RECT rcCaption;
    pPM->SkinFrameHitRect(rcCaption, HTCAPTION, false, true, true, nullptr, &dialog, nullptr);
    EXPECT_EQ(rcCaption.right - 4, l.rcText.right);
    EXPECT_EQ(rcCaption.right - 1, l.rcClose.right);
    dialog.DestroyWindow();

    // A frame with minimise and maximise boxes: 24 x 23 buttons left of the close button.
    CNcTestFrame frame;
    ASSERT_TRUE(CreateNcTestFrame(frame, 60, 60, 420, 300));
    PumpPending();
    l = LayoutOf(*pPM, frame);
    EXPECT_EQ(50, Width(l.rcClose));
    EXPECT_EQ(24, Width(l.rcMaximize));
    EXPECT_EQ(23, Height(l.rcMaximize));
    EXPECT_EQ(24, Width(l.rcMinimize));
    EXPECT_EQ(l.rcClose.left, l.rcMaximize.right);
    EXPECT_EQ(l.rcMaximize.left, l.rcMinimize.right);
    EXPECT_EQ(l.rcMinimize.left - 4, l.rcText.right);
    frame.DestroyWindow();
}

TEST_F(OfficeFrameTest, BordersOfARestoredLunaBlueWindowAndTheMaximisedCase)
{
    HolderDpiScope dpi(96);
    auto* pPM = Install<CExtPaintManagerOffice2007_R2_LunaBlue>();
    ASSERT_NE(pPM, nullptr);
    CNcTestFrame frame;
    ASSERT_TRUE(CreateNcTestFrame(frame, 50, 50, 400, 300));
    PumpPending();
    RECT rcB, rcC;
    pPM->NcFrame_GetBorderRects(rcB, rcC, &frame);
    EXPECT_EQ("(3,4,3,2)", RectText(rcB));
    EXPECT_EQ("(3,30,3,2)", RectText(rcC));
    EXPECT_EQ(26, pPM->NcFrame_GetCaptionHeight(false, &frame));
    EXPECT_EQ(RGB(62, 106, 170), pPM->m_clrCaptionTextActive);
    frame.DestroyWindow();

    // Maximised top-level window without composition: no borders and no region.
    auto* pWhite = Install<CExtPaintManagerOffice2010_R1>();
    ASSERT_NE(pWhite, nullptr);
    CNcTestFrame big;
    ASSERT_TRUE(CreateNcTestFrame(big, 50, 50, 400, 300));
    PumpPending();
    HRGN hRgn = pWhite->NcFrame_GetWindowRegion(RECT{ 0, 0, 400, 300 }, &big);
    ASSERT_NE(hRgn, nullptr) << "the restored window is shaped by the frame's corners";
    EXPECT_FALSE(::PtInRegion(hRgn, 0, 0));
    EXPECT_TRUE(::PtInRegion(hRgn, 200, 10));
    ::DeleteObject(hRgn);
    ::ShowWindow(big.m_hWnd, SW_MAXIMIZE);
    PumpPending();
    if (!::IsZoomed(big.m_hWnd) || g_PaintManagerHolder.m_DWM.IsCompositionEnabled())
        GTEST_SKIP() << "the display keeps no maximised state";
    pWhite->NcFrame_GetBorderRects(rcB, rcC, &big);
    EXPECT_EQ("(0,0,0,0)", RectText(rcB));
    EXPECT_EQ("(0,26,0,0)", RectText(rcC));
    EXPECT_EQ(nullptr, pWhite->NcFrame_GetWindowRegion(RECT{ 0, 0, 1280, 1024 }, &big));
    big.DestroyWindow();
}

// The Office 2007 frames give a restored window round top corners and square bottom ones:
// the region leaves out what the frame image's key colour leaves out.
TEST_F(OfficeFrameTest, Office2007FramesRoundTheTopCornersOnly)
{
    HolderDpiScope dpi(96);
    CNcTestFrame frame;
    ASSERT_TRUE(CreateNcTestFrame(frame, 50, 50, 400, 300));
    PumpPending();
    struct Probe { int x, y; bool bIn; };
    const Probe probes[] = {
        { 0, 0, false }, { 1, 0, false }, { 2, 0, false }, { 0, 1, false }, { 0, 2, false },
        { 399, 0, false }, { 397, 0, false }, { 399, 2, false },
        { 5, 0, true }, { 200, 0, true }, { 0, 5, true }, { 1, 1, true },
        { 0, 299, true }, { 399, 299, true }, { 200, 150, true },
    };
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pPM = Office2007Scheme(nScheme);
        HRGN hRgn = pPM->SkinFrameRegion(RECT{ 0, 0, 400, 300 }, &frame);
        ASSERT_NE(hRgn, nullptr);
        for (const Probe& p : probes)
            EXPECT_EQ(p.bIn, ::PtInRegion(hRgn, p.x, p.y) != FALSE) << p.x << "," << p.y;
        ::DeleteObject(hRgn);
    }
    frame.DestroyWindow();
}

TEST_F(OfficeFrameTest, RightToLeftWindowsMirrorTheCaption)
{
    HolderDpiScope dpi(96);
    auto* pPM = Install<CExtPaintManagerOffice2010_R1>();
    ASSERT_NE(pPM, nullptr);
    CNcTestFrame ltr, rtl;
    ASSERT_TRUE(CreateNcTestFrame(ltr, 20, 20, 400, 300));
    ASSERT_TRUE(CreateNcTestFrame(rtl, 40, 40, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  WS_EX_LAYOUTRTL));
    PumpPending();
    const Layout a = LayoutOf(*pPM, ltr), b = LayoutOf(*pPM, rtl);
    EXPECT_EQ(400 - a.rcClose.right - 1, b.rcClose.left);
    EXPECT_EQ(400 - a.rcClose.left - 1, b.rcClose.right);
    EXPECT_EQ(400 - a.rcMinimize.right - 1, b.rcMinimize.left);
    EXPECT_EQ(400 - a.rcText.right - 1, b.rcText.left);
    EXPECT_LT(b.rcClose.left, b.rcMaximize.left);
    ltr.DestroyWindow();
    rtl.DestroyWindow();
}

TEST_F(OfficeFrameTest, HighContrastGivesTheBaseFrame)
{
    HolderDpiScope dpi(96);
    ContrastManager<CExtPaintManagerOffice2010_R1> contrast(true);
    CNcTestFrame frame;
    ASSERT_TRUE(CreateNcTestFrame(frame, 30, 30, 400, 300));
    PumpPending();
    // The base frame at 96 DPI: the system's caption height (no small-caption style bit),
    // the system's frame thickness on every side, and the caption on top of the second.
    const int nCaption = ::GetSystemMetrics(SM_CYCAPTION);
    const int cx = ::GetSystemMetrics(SM_CXFRAME), cy = ::GetSystemMetrics(SM_CYFRAME);
    EXPECT_EQ(nCaption, contrast.NcFrame_GetCaptionHeight(true, &frame));
    RECT rcBorder, rcWithCaption;
    contrast.NcFrame_GetBorderRects(rcBorder, rcWithCaption, &frame);
    EXPECT_EQ(RectText(RECT{cx, cy, cx, cy}), RectText(rcBorder));
    EXPECT_EQ(RectText(RECT{cx, cy + nCaption, cx, cy}), RectText(rcWithCaption));
    contrast.m_bHighContrast = false;
    EXPECT_EQ(26, contrast.NcFrame_GetCaptionHeight(true, &frame));
    frame.DestroyWindow();
}

namespace {

// A frame and a dialog with a few controls, under Office 2010 White, as the screen shows
// them; saved next to the test program.
void ShootFrameAndDialog(int nDpi)
{
    PumpPending();
    CNcTestFrame frame;
    ASSERT_TRUE(CreateNcTestFrame(frame, 30, 30, 480, 320, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0,
                                  "Telv-Monitor - Office 2010 White"));
    CNcTestFrame dialog;
    ASSERT_TRUE(CreateNcTestFrame(dialog, 540, 30, 360, 220,
                                  WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                  WS_EX_DLGMODALFRAME, "Einstellungen"));
    CWnd ok, cancel, check;
    ok.Create("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, CRect(150, 140, 240, 166),
              &dialog, IDOK);
    cancel.Create("BUTTON", "Abbrechen", WS_CHILD | WS_VISIBLE, CRect(250, 140, 340, 166),
                  &dialog, IDCANCEL);
    check.Create("BUTTON", "Automatisch verbinden", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX,
                 CRect(16, 20, 250, 40), &dialog, 100);
    for (CWnd* p : { (CWnd*)&frame, (CWnd*)&dialog }) {
        ::RedrawWindow(p->m_hWnd, nullptr, nullptr,
                       RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    PumpPending();
    ::SetForegroundWindow(frame.m_hWnd);
    PumpPending();
    const std::string strDpi = std::to_string(nDpi);
    EXPECT_FALSE(SaveWindowShot(frame.m_hWnd, ("office2010_white_frame_" + strDpi).c_str()).empty());
    EXPECT_FALSE(SaveWindowShot(dialog.m_hWnd, ("office2010_white_dialog_" + strDpi).c_str()).empty());
    // The caption shows the skin: the top middle of the frame is not the system colour.
    auto* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(
        g_PaintManagerHolder.GetCurrentPaintManager());
    ASSERT_NE(pPM, nullptr);
    RECT rcB, rcC;
    pPM->NcFrame_GetBorderRects(rcB, rcC, &frame);
    // The caption is 26 pixels high at 96 DPI, 33 at 120 (32.5 rounded away from zero).
    EXPECT_EQ((nDpi == 96 ? 26 : 33) + rcB.top, rcC.top);
    const COLORREF clrCaption = ScreenPixelInWindow(frame.m_hWnd, 240, 3);
    EXPECT_GT(GetRValue(clrCaption), 200) << std::hex << clrCaption;
    EXPECT_NE(::GetSysColor(COLOR_ACTIVECAPTION), clrCaption);
    dialog.DestroyWindow();
    frame.DestroyWindow();
}

} // namespace

TEST_F(OfficeFrameTest, ScreenshotsOfAFrameAndADialogAt96And120Dpi)
{
    for (int nDpi : { 96, 120 }) {
        HolderDpiScope dpi(nDpi);
        ASSERT_NE(Install<CExtPaintManagerOffice2010_R1>(), nullptr);
        ShootFrameAndDialog(nDpi);
    }
}
