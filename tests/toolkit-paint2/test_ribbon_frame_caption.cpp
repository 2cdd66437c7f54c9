// The frame's icon and title drawn by a ribbon bar on its frame's composited caption: the
// icon moved from where the frame's caption keeps it (by the frame border, 2 pixels more
// when maximised and 2 less otherwise) and centred on the caption, 1 pixel lower when not
// maximised; the title in the caption font, 5 pixels in from each side, black while active
// and grey while inactive. The glass geometry is tested on a real skinned frame with
// desktop composition reported on.
#include "ExtCmdIcon.h"
#include "ExtNcFrame.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtUxTheme.h"
#include "FakeVisualStyles.h"
#include "PaintManagerScope.h"
#include "PaintTestSupport.h"
#include "RibbonCaptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

const COLORREF kCaptionGlass = RGB(160, 200, 240);
const COLORREF kFrameIconColour = RGB(220, 30, 200);

// A ribbon whose frame icon and its place in the caption the test sets.
class CIconFactsRibbon : public CCaptionFactsRibbon
{
public:
    bool PmGetFrameIcon(CExtCmdIcon& icon, RECT& rcIcon) override
    {
        icon.AssignFromCmdIcon(m_icon);
        rcIcon = m_rcIcon;
        return !m_icon.IsEmpty();
    }
    CExtCmdIcon m_icon;
    RECT m_rcIcon = { 8, 40, 24, 56 };
};

// A ribbon with a quick access toolbar at a place the test sets (client coordinates).
class CQuickAccessRibbon : public CCaptionFactsRibbon
{
public:
    RECT PmGetQuickAccessRect() override { return m_rcQuickAccess; }
    RECT m_rcQuickAccess = { 30, 2, 110, 24 };
};

class CHighContrastOverlayLook : public CExtPaintManagerNativeXP
{
public:
    bool IsHighContrastMode() override { return true; }
};

// A ribbon that shares its frame's glass whenever the frame draws its caption on it.
class CGlassSharingRibbon : public CExtRibbonBar
{
public:
    bool IsFrameGlass() override
    {
        return GetNcFrameImpl() != nullptr && GetNcFrameImpl()->IsDwmCaptionMode();
    }
    int GetTabRowHeight() override { return 25; }
};

// A ribbon of the same frame that does not (its caption band is its own).
class CGlassIgnoringRibbon : public CExtRibbonBar
{
public:
    int GetTabRowHeight() override { return 25; }
};

// Desktop composition reported on for one test.
class CompositionOnScope
{
public:
    CompositionOnScope() : m_bOff(g_bDwmCompositionOff), m_bOn(g_bDwmCompositionOn)
    {
        g_bDwmCompositionOff = false;
        g_bDwmCompositionOn = true;
    }
    ~CompositionOnScope()
    {
        g_bDwmCompositionOff = m_bOff;
        g_bDwmCompositionOn = m_bOn;
    }
    CompositionOnScope(const CompositionOnScope&) = delete;
    CompositionOnScope& operator=(const CompositionOnScope&) = delete;

private:
    bool m_bOff, m_bOn;
};

// A 16 x 16 icon of one colour.
HICON CreateSolidIcon(COLORREF clr)
{
    BITMAPINFO bmi = telvtest::TopDown32(16, 16);
    DWORD* pBits = nullptr;
    HBITMAP hColor = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits),
                                        nullptr, 0);
    for (int i = 0; i < 16 * 16; ++i)
        pBits[i] = 0xFF000000u | (DWORD(GetRValue(clr)) << 16) | (DWORD(GetGValue(clr)) << 8)
                   | GetBValue(clr);
    const BYTE mask[32] = {};
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, mask);
    ICONINFO ii = {};
    ii.fIcon = TRUE;
    ii.hbmColor = hColor;
    ii.hbmMask = hMask;
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    return hIcon;
}

COLORREF ExpectedTitleColour(bool bActive, bool bMaximized)
{
    if (bMaximized && g_PaintManagerHolder.IsWinVistaOrLater() && !g_PaintManagerHolder.IsWin7OrLater())
        return RGB(255, 255, 255);
    return bActive ? RGB(0, 0, 0) : RGB(96, 96, 96);
}

} // namespace

TEST(RibbonFrameCaption, IconPlacedAndTitleCentredInItsColour)
{
    CExtPaintManager pm;
    FontMemberScope font(pm.m_hFontCaption, CreateEightPixelCellFont());
    ASSERT_TRUE(SetsEightPixelCells(pm.m_hFontCaption, "Telv"));
    const int cxFrame = ::GetSystemMetrics(SM_CXFRAME);
    const struct
    {
        const char* strName;
        bool bActive, bMaximized, bDisabled;
        int nIconLeft, nIconTop;
    } kCases[] = {
        { "active", true, false, false, 8 + cxFrame - 2, 8 },
        { "inactive", false, false, false, 8 + cxFrame - 2, 8 },
        { "maximised", true, true, false, 8 + cxFrame + 2, 5 },
        { "disabled frame", true, false, true, 8 + cxFrame - 2, 8 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strName);
        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CIconFactsRibbon> pRibbon;
        ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon)));
        ASSERT_TRUE(pRibbon->m_icon.m_bmpNormal.CreateFilled(kFrameIconColour, SIZE{ 16, 16 }));
        if (c.bMaximized) {
            pFrame->ShowWindow(SW_SHOWMAXIMIZED);
            PumpRibbonCaptionMessages();
            ASSERT_TRUE(pFrame->IsZoomed());
        }
        if (c.bDisabled)
            pFrame->EnableWindow(FALSE);

        PixelCanvas canvas(420, 32, kCaptionGlass);
        const RECT rcCaption = { 0, 0, 400, 30 };
        pm.PaintRibbonFrameCaption(canvas.dc(), c.bActive, 0, true, &rcCaption, "Telv", pRibbon.get());

        const RECT rcIcon = { c.nIconLeft, c.nIconTop, c.nIconLeft + 16, c.nIconTop + 16 };
        const RECT rcFound = canvas.BoundsOf(kFrameIconColour, RECT{ 0, 0, 420, 32 });
        if (c.bDisabled) {
            EXPECT_TRUE(IsZeroRect(rcFound)) << "the disabled picture of the icon";
            EXPECT_FALSE(IsZeroRect(canvas.BoundsNot(kCaptionGlass, rcIcon))) << "no icon";
        } else {
            EXPECT_EQ(RectText(rcIcon), RectText(rcFound));
        }
        // "Telv" (32 pixels) centred in 5 to 395: 184 to 216.
        const COLORREF clrTitle = ExpectedTitleColour(c.bActive, c.bMaximized);
        const RECT rcTitle = canvas.BoundsOf(clrTitle, RECT{ 100, 0, 420, 32 });
        ASSERT_FALSE(IsZeroRect(rcTitle)) << "no title in its colour";
        EXPECT_GE(rcTitle.left, 184);
        EXPECT_LT(rcTitle.left, 192);
        EXPECT_LE(rcTitle.right, 216);
        pRibbon->DestroyWindow();
        pFrame->DestroyWindow();
    }
}

TEST(RibbonFrameCaption, NothingWithoutPaintFlagRectangleTextOrRibbon)
{
    CExtPaintManager pm;
    std::unique_ptr<CFrameWnd> pFrame;
    std::unique_ptr<CIconFactsRibbon> pRibbon;
    ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon)));
    ASSERT_TRUE(pRibbon->m_icon.m_bmpNormal.CreateFilled(kFrameIconColour, SIZE{ 16, 16 }));
    const RECT rcCaption = { 0, 0, 400, 30 };
    const RECT rcEmpty = { 0, 0, 0, 0 };
    const struct
    {
        const char* strName;
        bool bPaint;
        const RECT* pRect;
        const char* strText;
        CObject* pBar;
        bool bIcon;   // the icon is drawn, the title is not
    } kCases[] = {
        { "paint flag clear", false, &rcCaption, "Telv", pRibbon.get(), false },
        { "no rectangle", true, nullptr, "Telv", pRibbon.get(), false },
        { "empty text", true, &rcCaption, "", pRibbon.get(), false },
        { "no text", true, &rcCaption, nullptr, pRibbon.get(), false },
        { "not a ribbon bar", true, &rcCaption, "Telv", pFrame.get(), false },
        { "empty caption rectangle: the icon only", true, &rcEmpty, "Telv", pRibbon.get(), true },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strName);
        PixelCanvas canvas(420, 32, kCaptionGlass);
        pm.PaintRibbonFrameCaption(canvas.dc(), true, 0, c.bPaint, c.pRect, c.strText, c.pBar);
        const RECT rcAll = { 0, 0, 420, 32 };
        const RECT rcOther = canvas.BoundsWhere(rcAll, [](COLORREF v) {
            return v != kCaptionGlass && v != kFrameIconColour;
        });
        EXPECT_TRUE(IsZeroRect(rcOther)) << "no title: " << RectText(rcOther);
        EXPECT_EQ(c.bIcon, !IsZeroRect(canvas.BoundsOf(kFrameIconColour, rcAll)));
    }
    pRibbon->DestroyWindow();
    pFrame->DestroyWindow();
}

// A real skinned frame with composition reported on draws its caption on glass; the ribbon
// that shares the glass puts its file button below the caption band once (the tab row's
// 25 pixels under the frame's border and caption), the one that does not below the band
// it paints itself as well; the frame's own icon is moved onto the glass.
TEST(RibbonFrameCaption, GlassGeometryWithCompositionOn)
{
    CompositionOnScope composition;
    PaintManagerScope restore;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager)));
    ASSERT_TRUE(g_PaintManagerHolder.m_DWM.IsCompositionEnabled());
    const int cyBand = ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION);
    const int cyBorder = ::GetSystemMetrics(SM_CYFRAME);
    CExtPaintManager pm;

    const struct
    {
        const char* strName;
        bool bSharesGlass;
        int nBottom;
    } kCases[] = {
        { "the ribbon shares the glass", true, 25 + cyBand },
        { "the ribbon paints its own band", false, 25 + cyBand + cyBand + cyBorder },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strName);
        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CExtRibbonBar> pRibbon;
        if (c.bSharesGlass) {
            std::unique_ptr<CGlassSharingRibbon> p;
            ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionSkinnedFrame>(pFrame, p)));
            pRibbon = std::move(p);
        } else {
            std::unique_ptr<CGlassIgnoringRibbon> p;
            ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionSkinnedFrame>(pFrame, p)));
            pRibbon = std::move(p);
        }
        CExtNcFrameImpl* pImpl = pRibbon->GetNcFrameImpl();
        ASSERT_NE(pImpl, nullptr);
        ASSERT_TRUE(pImpl->IsDwmCaptionMode());
        ASSERT_TRUE(pRibbon->IsCaptionMode());
        EXPECT_EQ(c.bSharesGlass, pRibbon->IsFrameGlass());

        CTestFileButton* pFile = new CTestFileButton(pRibbon.get());
        ASSERT_TRUE(pRibbon->InsertButtonObject(-1, pFile, false));
        pFile->SetRect(CRect(7, 7, 9, 9));
        CClientDC dc(pRibbon.get());
        ASSERT_TRUE(pm.LayoutRibbonFileButton(dc, 0, pFile));
        EXPECT_EQ(RectText(RECT{ 2, c.nBottom - 18, 37, c.nBottom }), RectText(pFile->GetRect()));

        // The frame's icon, moved from its place in the frame's caption onto the glass.
        HICON hIcon = CreateSolidIcon(kFrameIconColour);
        ASSERT_NE(hIcon, nullptr);
        pFrame->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
        RECT rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose;
        pImpl->GetCaptionLayout(rcIcon, rcText, rcHelp, rcMinimize, rcMaximize, rcClose);
        const RECT rcCaption = { 0, 0, 500, 30 };
        PixelCanvas canvas(520, 40, kCaptionGlass);
        pm.PaintRibbonFrameCaption(canvas.dc(), true, 0, true, &rcCaption, "Telv", pRibbon.get());
        const int x = rcIcon.left + ::GetSystemMetrics(SM_CXFRAME) - 2;
        EXPECT_EQ(RectText(RECT{ x, 8, x + 16, 24 }),
                  RectText(canvas.BoundsOf(kFrameIconColour, RECT{ 0, 0, 520, 40 })));

        pRibbon->DestroyWindow();
        pFrame->DestroyWindow();
        ::DestroyIcon(hIcon);
    }
}

// The native look lays its glass overlay over the quick access toolbar when that stands above
// the ribbon in the frame's caption (visual styles answered by the test): over the toolbar's
// rectangle in the frame window's coordinates, straight or through an off-screen picture.
TEST(RibbonFrameCaption, NativeGlassOverlayOverTheQuickAccessToolbarAbove)
{
    FakeVisualStyles styles;
    styles.On();
    CExtPaintManagerNativeXP native;
    CHighContrastOverlayLook contrast;
    ASSERT_FALSE(native.m_bmpGlass.IsEmpty());
    const struct
    {
        const char* strName;
        CExtPaintManager* pPM;
        bool bCaptionMode, bAbove, bToolbar, bPaint;
        bool bOverlay;
    } kCases[] = {
        { "above the ribbon in the caption", &native, true, true, true, true, true },
        { "paint flag clear: drawn straight", &native, true, true, true, false, true },
        { "below the ribbon", &native, true, false, true, true, false },
        { "not in the caption", &native, false, true, true, true, false },
        { "no toolbar", &native, true, true, false, true, false },
        { "high contrast", &contrast, true, true, true, true, false },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strName);
        std::unique_ptr<CFrameWnd> pFrame;
        std::unique_ptr<CQuickAccessRibbon> pRibbon;
        ASSERT_TRUE((MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon)));
        pRibbon->m_bCaptionMode = c.bCaptionMode;
        pRibbon->SetQuickAccessAbove(c.bAbove, false);
        if (!c.bToolbar)
            ::SetRectEmpty(&pRibbon->m_rcQuickAccess);

        // Where the toolbar lies in the frame window.
        RECT rcExpected = pRibbon->m_rcQuickAccess;
        ::MapWindowPoints(pRibbon->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcExpected), 2);
        RECT rcFrame;
        ::GetWindowRect(pFrame->GetSafeHwnd(), &rcFrame);
        ::OffsetRect(&rcExpected, -rcFrame.left, -rcFrame.top);
        ASSERT_LE(rcExpected.right, 600);
        ASSERT_LE(rcExpected.bottom, 120);

        PixelCanvas canvas(600, 120, kCaptionGlass);
        c.pPM->PaintRibbonFrameCaption(canvas.dc(), true, 0, c.bPaint, nullptr, "", pRibbon.get());
        const RECT rcChanged = canvas.BoundsNot(kCaptionGlass, RECT{ 0, 0, 600, 120 });
        if (!c.bOverlay) {
            EXPECT_TRUE(IsZeroRect(rcChanged)) << RectText(rcChanged);
        } else {
            // The overlay (a sheen over its upper half, stretched) starts at the toolbar's
            // top-left corner and stays inside the toolbar.
            ASSERT_FALSE(IsZeroRect(rcChanged)) << "no overlay";
            EXPECT_GE(rcChanged.left, rcExpected.left) << RectText(rcChanged) << RectText(rcExpected);
            EXPECT_LE(rcChanged.left, rcExpected.left + 4) << RectText(rcChanged) << RectText(rcExpected);
            EXPECT_GE(rcChanged.top, rcExpected.top) << RectText(rcChanged) << RectText(rcExpected);
            EXPECT_LE(rcChanged.top, rcExpected.top + 2) << RectText(rcChanged) << RectText(rcExpected);
            EXPECT_LE(rcChanged.right, rcExpected.right) << RectText(rcChanged) << RectText(rcExpected);
            EXPECT_LE(rcChanged.bottom, rcExpected.bottom) << RectText(rcChanged) << RectText(rcExpected);
        }
        pRibbon->DestroyWindow();
        pFrame->DestroyWindow();
    }
}
