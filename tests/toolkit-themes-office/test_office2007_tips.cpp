// Tip windows and scroll-bar skins in the Office 2007 skins: the region a tip window gets
// (its corner pixels cut), its background, font and text colour, first as the look answers
// them, then on a real tip window on the screen; which scroll-bar skin a window gets and what
// a zoom bar measures. (The text colours of controls on Obsidian's faces are tested with the
// other dark looks.)
#include <gtest/gtest.h>

#include "CExtPopupMenuTipWnd.h"
#include "CExtScrollBar.h"
#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "PumpUntil.h"
#include "ScreenCapture.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

const COLORREF kTipsBack = RGB(0, 128, 255);

// The four corners of a w x h window rectangle whose right and bottom lose nShadow pixels:
// top-left, top-right, bottom-left, bottom-right.
struct TipsCorners
{
    bool arr[4];
};

TipsCorners TipsCornersInRegion(HRGN hRgn, int w, int h, int nShadow)
{
    const int r = w - nShadow - 1, b = h - nShadow - 1;
    const POINT pts[4] = { { 0, 0 }, { r, 0 }, { 0, b }, { r, b } };
    TipsCorners c = {};
    for (int i = 0; i < 4; ++i)
        c.arr[i] = ::PtInRegion(hRgn, pts[i].x, pts[i].y) != FALSE;
    return c;
}

// A flat, opaque, premultiplied picture.
void TipsFlatImage(CExtBitmap& bmp, COLORREF clr, int cx, int cy)
{
    ASSERT_TRUE(bmp.CreateFilled(clr, SIZE{ cx, cy }));
    bmp.SetPremultipliedFlag(true);
}

// A parent for controls; never shown.
class TipsHostWindow
{
public:
    TipsHostWindow()
    {
        m_wnd.CreateEx(0, AfxRegisterWndClass(0), "Steuerelemente", WS_POPUP, 0, 0, 300, 200,
                       nullptr, nullptr);
    }
    ~TipsHostWindow() { m_wnd.DestroyWindow(); }
    CWnd m_wnd;
};

} // namespace

// The region: the four corner pixels of the rectangle without its shadow are cut; the
// bottom-right one stays beside a shadow or when the caller asks to keep it. High contrast
// and a skin without the corner flag leave the region whole.
TEST(Office2007Tips, RegionLosesItsCornerPixels)
{
    struct Case
    {
        const char* strWhat;
        bool bHighContrast, bCornerFlag, bKeep;
        int nShadow;
        TipsCorners expected;   // top-left, top-right, bottom-left, bottom-right still in
    };
    const Case cases[] = {
        { "no shadow", false, true, false, 0, { { false, false, false, false } } },
        { "shadow of 4", false, true, false, 4, { { false, false, false, true } } },
        { "kept by the caller", false, true, true, 0, { { false, false, false, true } } },
        { "corner flag clear", false, false, false, 0, { { true, true, true, true } } },
        { "high contrast", true, true, false, 0, { { true, true, true, true } } },
    };
    for (const Case& c : cases) {
        ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> pm(c.bHighContrast);
        pm.m_bTipCorners = c.bCornerFlag;
        const RECT rcWnd = { 0, 0, 80, 30 };
        HRGN hRgn = ::CreateRectRgnIndirect(&rcWnd);
        pm.AdjustTipWindowRegion(hRgn, rcWnd, c.bKeep, c.nShadow);
        const TipsCorners got = TipsCornersInRegion(hRgn, 80, 30, c.nShadow);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.expected.arr[i], got.arr[i]) << c.strWhat << ", corner " << i;
        // The pixels next to the corners stay.
        EXPECT_TRUE(::PtInRegion(hRgn, 1, 0)) << c.strWhat;
        EXPECT_TRUE(::PtInRegion(hRgn, 0, 1)) << c.strWhat;
        ::DeleteObject(hRgn);
    }
}

// The background: the gradient from white at the top inside a one-pixel inset, the tip skin
// over it; the answer is true so that the tip paints no info colour of its own. The font is
// left to the tip, the text is RGB(64,64,64); a screen tip's caption and body, both parts,
// are in the ribbon's text colour. High contrast gives the base answers.
TEST(Office2007Tips, BackgroundFontAndTextColourOfTips)
{
    ScreenDepthScope depth(32);
    struct Case { const char* strWhat; int nScheme; COLORREF clrBottom, clrScreenTip; };
    const Case cases[] = { { "R1", 0, RGB(229, 229, 240), RGB(32, 0, 112) },
                           { "Luna Blue", 1, RGB(204, 219, 240), RGB(45, 83, 144) },
                           { "Obsidian", 2, RGB(204, 219, 240), RGB(0, 0, 0) },
                           { "Silver", 3, RGB(204, 219, 240), RGB(0, 0, 0) } };
    for (const Case& c : cases) {
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pm = Office2007Scheme(c.nScheme);
        pm->m_bmpScreenTip.Empty();
        PixelCanvas canvas(100, 60, kTipsBack);
        EXPECT_TRUE(pm->PaintTipWindowBackground(canvas.dc(), RECT{ 0, 0, 100, 60 }, false))
            << c.strWhat;
        EXPECT_EQ(kTipsBack, canvas.At(0, 0)) << c.strWhat << ": the inset";
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(50, 1)) << c.strWhat;
        const COLORREF clrLow = canvas.At(50, 58);
        EXPECT_LE(std::abs(GetRValue(clrLow) - GetRValue(c.clrBottom)), 3) << c.strWhat;
        EXPECT_LE(std::abs(GetGValue(clrLow) - GetGValue(c.clrBottom)), 3) << c.strWhat;
        EXPECT_LE(std::abs(GetBValue(clrLow) - GetBValue(c.clrBottom)), 3) << c.strWhat;
        EXPECT_EQ(nullptr, pm->GetTipWindowFont()) << c.strWhat;
        EXPECT_EQ(RGB(64, 64, 64), pm->GetTipWindowTextColor()) << c.strWhat;
        for (LPARAM nCaption : { 0, 1 })
            for (LPARAM nPart : { 0, 1 })
                EXPECT_EQ(c.clrScreenTip, pm->GetScreenTipTextColor(nCaption, nPart))
                    << c.strWhat << " " << nCaption << "/" << nPart;
    }
    // The tip skin lies over the gradient: its middle covers the inside.
    auto pm = Office2007Scheme(1);
    TipsFlatImage(pm->m_bmpScreenTip, RGB(10, 200, 30), 10, 10);
    PixelCanvas canvas(100, 60, kTipsBack);
    EXPECT_TRUE(pm->PaintTipWindowBackground(canvas.dc(), RECT{ 0, 0, 100, 60 }, false));
    EXPECT_EQ(RGB(10, 200, 30), canvas.At(50, 30));
    EXPECT_EQ(RGB(10, 200, 30), canvas.At(0, 0));
    // High contrast: the tip's own background and colours.
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> contrast(true);
    PixelCanvas untouched(40, 20, kTipsBack);
    EXPECT_FALSE(contrast.PaintTipWindowBackground(untouched.dc(), RECT{ 0, 0, 40, 20 }, false));
    EXPECT_TRUE(IsZeroRect(untouched.BoundsNot(kTipsBack, RECT{ 0, 0, 40, 20 })));
    EXPECT_EQ(COLORREF(-1), contrast.GetTipWindowTextColor());
}

namespace {

// A tip on the screen over an owner window, in the look installed for the test.
class TipsOnScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_owner.CreateEx(0, AfxRegisterWndClass(0), "Besitzer", WS_POPUP | WS_VISIBLE, 100, 100,
                         400, 300, nullptr, nullptr);
        ASSERT_NE(nullptr, m_owner.GetSafeHwnd());
    }
    void TearDown() override
    {
        m_tip.Hide();
        if (m_tip.GetSafeHwnd() != nullptr)
            m_tip.DestroyWindow();
        m_owner.DestroyWindow();
    }
    // Shows the text tip (a rectangle under the target, without a shadow of its own) at once
    // and waits until it is on the screen.
    bool ShowTip(LPCTSTR strText)
    {
        m_tip.SetText(strText);
        m_tip.SetTipKind(6);
        m_tip.SetTipShadowSize(0);
        m_tip.m_nTipFlags |= 0x01;   // stays although the cursor is elsewhere
        if (!m_tip.Show(&m_owner, RECT{ 150, 150, 250, 170 }, true))
            return false;
        return telvtest::PumpUntil([&] { return ::IsWindowVisible(m_tip.GetSafeHwnd()) != FALSE; },
                                   5000);
    }

    InstalledThemeScope m_themeScope;
    CWnd m_owner;
    CExtPopupMenuTipWnd m_tip;
};

} // namespace

// A tip in the Office 2007 look has its corner pixels cut off its window region, the look's
// background under its text and the text in RGB(64,64,64); in the XP look it keeps a whole
// rectangle, the info colour and the info text colour.
TEST_F(TipsOnScreen, TheLookShapesAndPaintsTheTip)
{
    struct Case { const char* strWhat; bool bOffice; };
    const Case cases[] = { { "office2007", true }, { "xp", false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        m_tip.Hide();
        if (m_tip.GetSafeHwnd() != nullptr)
            m_tip.DestroyWindow();
        if (c.bOffice) {
            ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerOffice2007_R2_LunaBlue));
            auto* pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(g_PaintManagerHolder.GetCurrentPaintManager());
            ASSERT_NE(nullptr, pPM);
            // Only the gradient: the test knows its top colour.
            pPM->m_bmpScreenTip.Empty();
        } else {
            ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManagerXP));
        }
        ASSERT_TRUE(ShowTip("Grenzwerte 10 bis 20"));
        const HWND hTip = m_tip.GetSafeHwnd();
        ::RedrawWindow(hTip, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RECT rc;
        ::GetClientRect(hTip, &rc);
        ASSERT_GT(rc.right, 20);
        HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
        const int nKind = ::GetWindowRgn(hTip, hRgn);
        if (c.bOffice) {
            ASSERT_NE(ERROR, nKind);
            const TipsCorners got = TipsCornersInRegion(hRgn, rc.right, rc.bottom, 0);
            for (int i = 0; i < 4; ++i)
                EXPECT_FALSE(got.arr[i]) << "corner " << i;
            EXPECT_TRUE(::PtInRegion(hRgn, 1, 0));
        } else {
            EXPECT_EQ(ERROR, nKind);
        }
        ::DeleteObject(hRgn);
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hTip, rc);
        ASSERT_EQ(static_cast<size_t>(rc.right * rc.bottom), px.size());
        telvtest::WriteBmpFile(px, rc.right, rc.bottom,
                               telvtest::BesideTestProgram((std::string("themes_office_tip_") + c.strWhat + ".bmp").c_str()));
        const COLORREF clrText = c.bOffice ? RGB(64, 64, 64) : ::GetSysColor(COLOR_INFOTEXT);
        const COLORREF clrTop = c.bOffice ? RGB(255, 255, 255) : ::GetSysColor(COLOR_INFOBK);
        EXPECT_EQ(clrTop, px[static_cast<size_t>(rc.right) + rc.right / 2]) << "the background's top row";
        int nText = 0;
        for (COLORREF p : px)
            nText += p == clrText ? 1 : 0;
        EXPECT_GT(nText, 20) << "pixels of the text";
    }
}

// The scroll-bar skin of a window: a zoom bar's by its direction, another window's from the
// first pair with the alternate set and from the second without it, the horizontal record
// first; high contrast and a skin that did not load leave the bar to the look's drawing.
TEST(Office2007Tips, ScrollBarSkinOfAWindow)
{
    TipsHostWindow host;
    CExtScrollBar bar;
    CExtZoomScrollBar zoom;
    ASSERT_TRUE(bar.Create(WS_CHILD | SBS_HORZ, RECT{ 0, 0, 100, 16 }, &host.m_wnd, 201));
    ASSERT_TRUE(zoom.Create(WS_CHILD | SBS_HORZ, RECT{ 0, 20, 100, 36 }, &host.m_wnd, 202));
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> pm(false);
    struct Case { const char* strWhat; CObject* pWnd; bool bHorizontal, bAlternate; SCROLLBARSKINDATA* pExpected; };
    const Case cases[] = {
        { "zoom across", &zoom, true, false, &pm.m_arrScrollZoom[0] },
        { "zoom along", &zoom, false, true, &pm.m_arrScrollZoom[2] },
        { "first pair, horizontal", &bar, true, true, &pm.m_arrScrollBarSkins[0] },
        { "first pair, vertical", &bar, false, true, &pm.m_arrScrollBarSkins[1] },
        { "second pair, horizontal", &bar, true, false, &pm.m_arrScrollBarSkins[2] },
        { "second pair, vertical", &bar, false, false, &pm.m_arrScrollBarSkins[3] },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pExpected, pm.GetScrollBarSkinData(c.bHorizontal, c.pWnd, 0, c.bAlternate))
            << c.strWhat;
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> contrast(true);
    EXPECT_EQ(nullptr, contrast.GetScrollBarSkinData(true, &bar, 0, true));
    pm.m_arrScrollBarSkins[0].Reset();
    EXPECT_EQ(nullptr, pm.GetScrollBarSkinData(true, &bar, 0, true)) << "a skin without pictures";
}

// A zoom bar measures from the first zoom skin: its arrow picture gives the bar thickness
// (two more than the picture) and the button lengths, its thumb picture the thumb lengths.
// Other scroll bars keep the system's metrics.
TEST(Office2007Tips, ZoomScrollBarMetrics)
{
    TipsHostWindow host;
    CExtScrollBar bar;
    CExtZoomScrollBar zoom;
    ASSERT_TRUE(bar.Create(WS_CHILD | SBS_HORZ, RECT{ 0, 0, 100, 16 }, &host.m_wnd, 203));
    ASSERT_TRUE(zoom.Create(WS_CHILD | SBS_HORZ, RECT{ 0, 20, 100, 36 }, &host.m_wnd, 204));
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> pm(false);
    SCROLLBARSKINDATA& rec = pm.m_arrScrollZoom[0];
    TipsFlatImage(rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_NORMAL, __ESBP_ARROW_FIRST)],
                  RGB(1, 2, 3), 11, 7);
    TipsFlatImage(rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_NORMAL, __ESBP_THUMB)],
                  RGB(4, 5, 6), 5, 9);
    int n[6] = { -1, -1, -1, -1, -1, -1 };
    ASSERT_TRUE(pm.GetScrollBarMetrics(n[0], n[1], n[2], n[3], n[4], n[5], &zoom));
    const int expected[6] = { 9, 13, 11, 7, 5, 9 };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(expected[i], n[i]) << "value " << i;
    EXPECT_FALSE(pm.GetScrollBarMetrics(n[0], n[1], n[2], n[3], n[4], n[5], &bar));
    rec.m_arrPartImages[SCROLLBARSKINDATA::Index(__ESBS_NORMAL, __ESBP_THUMB)].Empty();
    EXPECT_FALSE(pm.GetScrollBarMetrics(n[0], n[1], n[2], n[3], n[4], n[5], &zoom))
        << "a thumb without a picture";
}

