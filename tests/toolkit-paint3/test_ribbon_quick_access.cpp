// Where the looks put the ribbon's quick access buttons: their left edge and top offset in
// the caption, the space after them, the height and row layout of their band below the
// ribbon, each button's rectangle, and the band's colour (the native look's own; the
// classic looks leave it to the page).
#include "RibbonMetricsSupport.h"
#include "TestDpiEnvironment.h"

#include "ExtPaintRibbonBarQuery.h"

#include <string>
#include <vector>

namespace {

// A ribbon bar with or without the frame-integration object, drawing into its frame's
// caption or not.
class FakeQuickAccessBar : public CObject, public CExtPmRibbonBarQuery
{
public:
    FakeQuickAccessBar(bool bNcFrame, bool bCaption) : m_bNcFrame(bNcFrame), m_bCaption(bCaption) {}
    bool PmHasNcFrameImpl() const override { return m_bNcFrame; }
    BYTE PmGetRibbonOptions() const override { return 0; }
    HFONT PmGetButtonFont(CObject*) override { return nullptr; }
    RECT PmGetTabRowRect() override { return RECT{ 0, 0, 0, 0 }; }
    bool PmIsCaptionMode() override { return m_bCaption; }
    int PmGetFirstVisibleButtonHeight() const override { return -1; }

private:
    bool m_bNcFrame, m_bCaption;
};

struct QuickAccessLooks
{
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerXP> xp;
    ReadyManager<CExtPaintManagerOffice2003> office2003;
    ReadyManager<CExtPaintManagerStudio2005> studio;
    ReadyManager<CExtPaintManagerNativeXP> native;

    struct Look
    {
        const char* strName;
        CExtPaintManager* pPM;
        bool bNative;
    };
    std::vector<Look> All()
    {
        return { { "base", &base.pm, false }, { "XP", &xp.pm, false },
                 { "Office 2003", &office2003.pm, false }, { "Studio 2005", &studio.pm, false },
                 { "native", &native.pm, true } };
    }
};

} // namespace

// Every look: left edge 24 with a frame-integration object that draws into the caption,
// else 20; one pixel down for the bar's caption test, none otherwise; no space after the
// last button; the button rectangles as the bar made them. The row layout: 0 (from the left)
// in the classic looks, -1 (narrowed) in the native look.
TEST(RibbonQuickAccess, PlacesOfTheButtonsInEveryLook)
{
    QuickAccessLooks looks;
    FakeQuickAccessBar joined(true, true), joinedNoCaption(true, false),
        captionWithoutFrame(false, true), plain(false, false);
    struct Bar
    {
        const char* strName;
        CObject* pBar;
        int nLeft;
    };
    const Bar bars[] = {
        { "frame object, caption", &joined, 24 },
        { "frame object, no caption", &joinedNoCaption, 20 },
        { "caption without frame object", &captionWithoutFrame, 20 },
        { "plain bar", &plain, 20 },
        { "no bar", nullptr, 20 },
    };
    FlaggedRibbonPage page(0x00);
    for (const QuickAccessLooks::Look& look : looks.All()) {
        SCOPED_TRACE(look.strName);
        for (const Bar& bar : bars)
            EXPECT_EQ(bar.nLeft, look.pPM->GetRibbonTabExtraWidth(bar.pBar)) << bar.strName;
        EXPECT_EQ(1, look.pPM->GetRibbonTabState(true, 0, reinterpret_cast<LPARAM>(&joined)));
        EXPECT_EQ(0, look.pPM->GetRibbonTabState(false, 0, reinterpret_cast<LPARAM>(&joined)));
        EXPECT_EQ(0, look.pPM->GetRibbonContextTabHeight(1, reinterpret_cast<LPARAM>(&joined)));
        EXPECT_EQ(0, look.pPM->GetRibbonContextTabHeight(0, reinterpret_cast<LPARAM>(&joined)));
        EXPECT_EQ(look.bNative ? -1 : 0, look.pPM->GetRibbonPageMetric(&page));
        RECT rc = { 5, 6, 27, 28 };
        look.pPM->AdjustRibbonQuickAccessButtonRect(nullptr, rc);
        EXPECT_EQ(5, rc.left);
        EXPECT_EQ(6, rc.top);
        EXPECT_EQ(27, rc.right);
        EXPECT_EQ(28, rc.bottom);
    }
}

// The band below the ribbon: the native look fills exactly its rectangle with its band
// colour; the other looks paint nothing.
TEST(RibbonQuickAccess, OnlyTheNativeLookPaintsTheBandInItsOwnColour)
{
    QuickAccessLooks looks;
    const COLORREF kBack = RGB(0, 200, 0);
    looks.native.pm.m_clrRibbonBand = RGB(10, 20, 230);
    FlaggedRibbonPage page(0x00);
    const RECT rcBand = { 4, 3, 56, 27 };
    for (const QuickAccessLooks::Look& look : looks.All()) {
        SCOPED_TRACE(look.strName);
        PixelCanvas canvas(60, 30, kBack);
        look.pPM->PaintRibbonQuickAccessBand(canvas.dc(), rcBand.left, rcBand.top, rcBand.right,
                                             rcBand.bottom, &page);
        if (look.bNative) {
            EXPECT_EQ(RGB(10, 20, 230), canvas.At(4, 3));
            EXPECT_EQ(RGB(10, 20, 230), canvas.At(55, 26));
            EXPECT_EQ(RGB(10, 20, 230), canvas.At(30, 15));
            EXPECT_EQ(kBack, canvas.At(3, 15)) << "nothing left of the band";
            EXPECT_EQ(kBack, canvas.At(56, 15)) << "nothing right of it";
            EXPECT_EQ(kBack, canvas.At(30, 2)) << "nothing above it";
            EXPECT_EQ(kBack, canvas.At(30, 27)) << "nothing below it";
        } else {
            EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kBack, RECT{ 0, 0, 60, 30 })));
        }
    }
    // The native look's own band colour is none of the page's background colours.
    ReadyManager<CExtPaintManagerNativeXP> fresh;
    EXPECT_NE(fresh.pm.LookupColor(COLOR_3DFACE), fresh.pm.m_clrRibbonBand);
}

// Run at 96 DPI and again at 120 and 144 DPI: the band is 24 pixels high at 96 DPI, 30 at
// 120 and 36 at 144, in every look.
TEST(RibbonQuickAccessDpi, BandHeightAtThisResolution)
{
    struct Row
    {
        int nDpi, nBand;
    };
    const Row rows[] = { { 96, 24 }, { 120, 30 }, { 144, 36 } };
    const Row* pRow = nullptr;
    for (const Row& row : rows)
        if (row.nDpi == TestDpiEnvironment::RequestedY())
            pRow = &row;
    ASSERT_NE(nullptr, pRow);
    ASSERT_EQ(pRow->nDpi, g_PaintManagerHolder.m_nDpiY);
    QuickAccessLooks looks;
    FlaggedRibbonPage page(0x00);
    for (const QuickAccessLooks::Look& look : looks.All())
        EXPECT_EQ(pRow->nBand, look.pPM->GetRibbonTextGap(reinterpret_cast<LPARAM>(&page)))
            << look.strName;
}
