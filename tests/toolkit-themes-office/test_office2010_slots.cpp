// The places where the Office 2010 family answers differently from the Office 2007 look:
// the ribbon's yes/no questions and its tabs' extra width, the separator line and its grip.
#include <gtest/gtest.h>

#include "CExtRibbonBar.h"
#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"
#include "PaintTestSupport.h"
#include "RibbonTestFrames.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct RibbonAnswers
{
    bool bTabStripFilled, bToolGroupGapSeparated, bQuickAccessSeparated;
};

RibbonAnswers AskRibbon(CExtPaintManager& pm)
{
    return { pm.IsRibbonTabStripFilled(), pm.IsRibbonToolGroupGapSeparated(),
             pm.IsRibbonQuickAccessSeparated() };
}

// Gives a colour index, or the entry a colour id points at, a colour the test chooses.
void SetTableColour(CExtPaintManager& pm, int nIndexOrId, COLORREF clr)
{
    const int nIndex = nIndexOrId < 1000 ? nIndexOrId : pm.m_mapColorIds.at(nIndexOrId);
    pm.SetColorAt(clr, nIndex);
}

const COLORREF kDark = RGB(10, 20, 200), kLight = RGB(250, 240, 10), kShadow = RGB(120, 10, 130),
               kFace = RGB(30, 160, 40);

} // namespace

TEST(Office2010Slots, RibbonAreaQuestionsAreYesForTheWholeFamilyOnly)
{
    for (const OfficeThemeRow& row : g_arrOffice2010Themes) {
        SCOPED_TRACE(row.strClass);
        std::unique_ptr<CExtPaintManagerOffice2010_Impl> pm(CreateOffice2010Theme(row.strClass));
        ASSERT_NE(nullptr, pm);
        const RibbonAnswers a = AskRibbon(*pm);
        EXPECT_TRUE(a.bTabStripFilled);
        EXPECT_TRUE(a.bToolGroupGapSeparated);
        EXPECT_TRUE(a.bQuickAccessSeparated);
    }
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pm = Office2007Scheme(nScheme);
        const RibbonAnswers a = AskRibbon(*pm);
        EXPECT_FALSE(a.bTabStripFilled);
        EXPECT_FALSE(a.bToolGroupGapSeparated);
        EXPECT_FALSE(a.bQuickAccessSeparated);
    }
    CExtPaintManager base;
    const RibbonAnswers a = AskRibbon(base);
    EXPECT_FALSE(a.bTabStripFilled || a.bToolGroupGapSeparated || a.bQuickAccessSeparated);
}

// The ribbon option is on only in high contrast, whatever the ribbon switches say, for the
// family and the first Office 2007 release alike.
TEST(Office2010Slots, RibbonOptionOnlyInHighContrast)
{
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    ContrastManager<CExtPaintManagerOffice2010_R2_Black> black(false);
    ContrastManager<CExtPaintManager_Photoshop> photoshop(false);
    ContrastManager<CExtPaintManagerOffice2007_R1> r1(false);
    struct Row { const char* strName; CExtPaintManager* pPM; bool* pHighContrast; };
    const Row rows[] = { { "Office 2010 White", &white, &white.m_bHighContrast },
                         { "Office 2010 Black", &black, &black.m_bHighContrast },
                         { "Photoshop", &photoshop, &photoshop.m_bHighContrast },
                         { "Office 2007 R1", &r1, &r1.m_bHighContrast } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        for (BYTE nSwitches : { BYTE(0), BYTE(1) }) {
            row.pPM->m_nRibbonSwitches = nSwitches;
            *row.pHighContrast = false;
            EXPECT_FALSE(row.pPM->IsRibbonOptionOn()) << int(nSwitches);
            *row.pHighContrast = true;
            EXPECT_TRUE(row.pPM->IsRibbonOptionOn()) << int(nSwitches);
        }
    }
    // The other Office 2007 skins keep the base's answer: the switch.
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> luna(false);
    luna.m_nRibbonSwitches = 1;
    EXPECT_TRUE(luna.IsRibbonOptionOn());
    luna.m_nRibbonSwitches = 0;
    EXPECT_FALSE(luna.IsRibbonOptionOn());
}

// The dotted grip is left out of the family's separators; high contrast draws the classic
// grip: 3 x 3 dots four pixels apart, each a dark 2 x 2 square over a light one that is
// offset by one pixel.
TEST(Office2010Slots, DottedGripOnlyInHighContrast)
{
    ContrastManager<CExtPaintManagerOffice2010_R1> pm(false);
    const COLORREF kBack = RGB(1, 2, 3);
    PixelCanvas canvas(11, 11, kBack);
    pm.PaintDottedGrip(canvas.dc(), RECT{ 0, 0, 11, 11 });
    const RECT rcPainted = canvas.BoundsNot(kBack, RECT{ 0, 0, 11, 11 });
    EXPECT_TRUE(::IsRectEmpty(&rcPainted));

    pm.m_bHighContrast = true;
    pm.Rebuild();
    SetTableColour(pm, COLOR_3DDKSHADOW, kDark);
    SetTableColour(pm, COLOR_WINDOW, kLight);
    const COLORREF clrDark = kDark, clrLight = kLight;
    pm.PaintDottedGrip(canvas.dc(), RECT{ 0, 0, 11, 11 });
    struct Px { int x, y; COLORREF clr; };
    const Px px[] = { { 0, 0, clrDark },  { 1, 1, clrDark },  { 2, 2, clrLight }, { 3, 3, kBack },
                      { 4, 4, clrDark },  { 6, 6, clrLight }, { 8, 0, clrDark },  { 10, 10, clrLight },
                      { 3, 0, kBack },    { 0, 3, kBack } };
    for (const Px& p : px)
        EXPECT_EQ(p.clr, canvas.At(p.x, p.y)) << p.x << "," << p.y;
}

// The separator line with its grip flag: outside high contrast the family's gradient and
// edges, the grip left out; at 256 colours the Office 2003 line (a shadow row, a window
// row and the window column on a face fill) with its grip even without the flag; in high
// contrast the base look's line.
TEST(Office2010Slots, SeparatorLineWithGripFlagAndAt256Colours)
{
    ContrastManager<CExtPaintManagerOffice2010_R1> pm(false);
    const RECT rc = { 0, 0, 40, 12 };
    {
        ScreenDepthScope depth(32);
        PixelCanvas plain(40, 12, RGB(0, 0, 0)), grip(40, 12, RGB(0, 0, 0));
        pm.PaintSeparatorLine(plain.dc(), rc, false);
        pm.PaintSeparatorLine(grip.dc(), rc, true);
        EXPECT_EQ(RGB(162, 166, 171), grip.At(20, 0));
        EXPECT_EQ(RGB(162, 166, 171), grip.At(20, 11));
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(plain.At(x, y), grip.At(x, y)) << x << "," << y << ": no grip";
    }
    {
        ScreenDepthScope depth(8);
        const COLORREF kBack = RGB(1, 2, 3);
        PixelCanvas canvas(40, 12, kBack);
        SetTableColour(pm, COLOR_3DSHADOW, kShadow);
        SetTableColour(pm, COLOR_WINDOW, kLight);
        SetTableColour(pm, COLOR_3DDKSHADOW, kDark);
        SetTableColour(pm, CExtPaintManager::CLR_3DFACE_OUT, kFace);
        pm.PaintSeparatorLine(canvas.dc(), rc, false);
        const COLORREF clrShadow = kShadow, clrWindow = kLight, clrFace = kFace;
        EXPECT_EQ(clrShadow, canvas.At(20, 0));
        EXPECT_EQ(clrWindow, canvas.At(20, 1));
        EXPECT_EQ(clrWindow, canvas.At(0, 8));
        EXPECT_NE(RGB(162, 166, 171), canvas.At(20, 11)) << "no skinned bottom edge";
        // The grip: some pixels of the dark dot colour in the body.
        const RECT rcDots = canvas.BoundsOf(kDark, RECT{ 1, 2, 40, 12 });
        EXPECT_FALSE(::IsRectEmpty(&rcDots));
        EXPECT_EQ(clrFace, canvas.At(1, 11));
    }
    {
        // High contrast at any depth: the classic line of the base look.
        ScreenDepthScope depth(32);
        pm.m_bHighContrast = true;
        pm.Rebuild();
        SetTableColour(pm, COLOR_3DSHADOW, kShadow);
        SetTableColour(pm, COLOR_WINDOW, kLight);
        SetTableColour(pm, CExtPaintManager::CLR_3DFACE_OUT, kFace);
        PixelCanvas canvas(40, 12, RGB(1, 2, 3));
        pm.PaintSeparatorLine(canvas.dc(), rc, false);
        EXPECT_EQ(kShadow, canvas.At(20, 0));
        EXPECT_EQ(kLight, canvas.At(20, 1));
        EXPECT_EQ(kFace, canvas.At(1, 11));
    }
}

namespace {

class RibbonTabExtraWidth : public OfficeRealFrameTest
{
};

} // namespace

// Tabs of a ribbon get 20 pixels more than their text, 24 when the ribbon draws into the
// caption of the skinned frame it joined; the Office 2010 family keeps that answer, the
// Office 2007 look has none (-1).
TEST_F(RibbonTabExtraWidth, MoreRoomForTabsOfARibbonInTheFramesCaption)
{
    ASSERT_NE(nullptr, InstallTestPaintManager<CExtPaintManagerOffice2010_R1>());
    std::unique_ptr<CFrameWnd> pSkinned, pPlain;
    std::unique_ptr<CExtRibbonBar> pJoined, pAlone;
    ASSERT_TRUE(MakeRibbonTestFrame(true, pSkinned, pJoined));
    ASSERT_TRUE(MakeRibbonTestFrame(false, pPlain, pAlone));
    ASSERT_TRUE(pJoined->IsCaptionMode());
    ASSERT_FALSE(pAlone->IsCaptionMode());
    CExtToolControlBar toolBar;

    CExtPaintManager base;
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    ContrastManager<CExtPaintManager_Photoshop> photoshop(false);
    ContrastManager<CExtPaintManagerOffice2007_R1> r1(false);
    struct Row { const char* strName; CObject* pRibbon; int nBase, nOffice2010, nOffice2007; };
    const Row rows[] = {
        { "ribbon in the frame's caption", pJoined.get(), 24, 24, -1 },
        { "ribbon in a plain frame", pAlone.get(), 20, 20, -1 },
        { "tool bar", &toolBar, 20, 20, -1 },
        { "nothing", nullptr, 20, 20, -1 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        EXPECT_EQ(r.nBase, base.GetRibbonTabExtraWidth(r.pRibbon));
        EXPECT_EQ(r.nOffice2010, white.GetRibbonTabExtraWidth(r.pRibbon));
        EXPECT_EQ(r.nOffice2010, photoshop.GetRibbonTabExtraWidth(r.pRibbon));
        EXPECT_EQ(r.nOffice2007, r1.GetRibbonTabExtraWidth(r.pRibbon));
    }
    // A hidden ribbon no longer draws into the caption.
    pJoined->ShowWindow(SW_HIDE);
    EXPECT_EQ(20, white.GetRibbonTabExtraWidth(pJoined.get()));
    pJoined->DestroyWindow();
    pSkinned->DestroyWindow();
    pAlone->DestroyWindow();
    pPlain->DestroyWindow();
}

namespace {

// Office 2010 White that notes each dotted grip it is asked for.
class CGripNotingWhite : public ContrastManager<CExtPaintManagerOffice2010_R1>
{
public:
    CGripNotingWhite() : ContrastManager<CExtPaintManagerOffice2010_R1>(false) {}
    void PaintDottedGrip(CDC& dc, const RECT& rc, LPARAM lValue) override
    {
        m_arrGrips.push_back({ rc, lValue });
        ContrastManager<CExtPaintManagerOffice2010_R1>::PaintDottedGrip(dc, rc, lValue);
    }
    struct Grip { RECT rc; LPARAM lValue; };
    std::vector<Grip> m_arrGrips;
};

} // namespace

// The skinned separator line asks for the dotted grip over its whole rectangle (with 0)
// exactly when its flag is set; the 256-colour and high-contrast lines never ask for it.
TEST(Office2010Slots, SeparatorLineAsksForTheDottedGripWithItsFlag)
{
    CGripNotingWhite pm;
    PixelCanvas canvas(40, 12, RGB(0, 0, 0));
    const RECT rc = { 3, 2, 37, 10 };
    struct Row { const char* strName; int nBits; bool bHighContrast, bFlag; size_t nGrips; };
    const Row rows[] = {
        { "skinned, flag", 32, false, true, 1 },
        { "skinned, no flag", 32, false, false, 0 },
        { "256 colours, flag", 8, false, true, 0 },
        { "high contrast, flag", 32, true, true, 0 },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        ScreenDepthScope depth(r.nBits);
        pm.m_bHighContrast = r.bHighContrast;
        pm.m_arrGrips.clear();
        pm.PaintSeparatorLine(canvas.dc(), rc, r.bFlag);
        ASSERT_EQ(r.nGrips, pm.m_arrGrips.size());
        if (r.nGrips == 1) {
            EXPECT_TRUE(::EqualRect(&rc, &pm.m_arrGrips[0].rc));
            EXPECT_EQ(0, pm.m_arrGrips[0].lValue);
        }
    }
}

// Tip windows of the family: the gradient runs from white to RGB(229,229,240) in every kind,
// the lower colour taken as it is, not through the kind's chain (Windows 7 darkens every
// near-grey colour, Zidi-ZAZ Shinny Black by 100).
TEST(Office2010Slots, TipGradientEndsInTheFirstReleasesLowerColour)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    ContrastManager<CExtPaintManagerOffice2010_R2_Black> black(false);
    ContrastManager<CExtPaintManagerWindows7> windows7(false);
    ContrastManager<CExtPaintManager_ZidiZAZ_Black> shinyBlack(false);
    for (CExtPaintManagerOffice2010_Impl* pPM : std::vector<CExtPaintManagerOffice2010_Impl*>{
             &white, &black, &windows7, &shinyBlack }) {
        SCOPED_TRACE(pPM->GetRuntimeClass()->m_lpszClassName);
        pPM->m_bmpScreenTip.Empty();   // the gradient alone
        PixelCanvas canvas(100, 60, kFace);
        EXPECT_TRUE(pPM->PaintTipWindowBackground(canvas.dc(), RECT{ 0, 0, 100, 60 }, false));
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(50, 1));
        const COLORREF clrLow = canvas.At(50, 58);
        EXPECT_LE(std::abs(GetRValue(clrLow) - 229), 3) << std::hex << clrLow;
        EXPECT_LE(std::abs(GetGValue(clrLow) - 229), 3) << std::hex << clrLow;
        EXPECT_LE(std::abs(GetBValue(clrLow) - 240), 3) << std::hex << clrLow;
    }
}

// Photoshop: the theme's first base colour (the background) is its own dark grey,
// where the other Black-set kinds keep the family's pick through their chains; the skin's
// flag byte has its bit 0 as in every kind.
TEST(Office2010Slots, PhotoshopBaseColourAndFlag)
{
    struct Case { const char* strClass; COLORREF clrBackground; };
    const Case cases[] = {
        { "CExtPaintManager_Photoshop", RGB(72, 72, 72) },
        // RGB(188,188,188) of the Black set, unchanged in kind 3, N(<=65) -100 in kind 19.
        { "CExtPaintManagerOffice2010_R2_Black", RGB(188, 188, 188) },
        { "CExtPaintManager_ZidiZAZ_Black", RGB(88, 88, 88) },
        { "CExtPaintManagerOffice2010_R1", RGB(205, 205, 205) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strClass);
        std::unique_ptr<CExtPaintManagerOffice2010_Impl> pm(CreateOffice2010Theme(c.strClass));
        ASSERT_NE(nullptr, pm);
        COLORREF clrFirst = 0, clrSecond = 0;
        ASSERT_TRUE(pm->GetThemedGradientColors(&clrFirst, &clrSecond));
        EXPECT_EQ(c.clrBackground, clrFirst);
        EXPECT_EQ(RGB(255, 227, 140), clrSecond);
        EXPECT_EQ(0x01, pm->m_nSkinFlags & 0x01);
        EXPECT_EQ(0x01, pm->m_nMenuSkinFlags & 0x01);
    }
}
