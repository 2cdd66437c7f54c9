// The outer margins the looks give ribbon bar buttons by kind and by where they stand:
// separators, groups, tool groups, ribbon and colour buttons, alone or inside one another;
// the four text offsets of a ribbon button, by look; and the height of the
// Office 2010 family's group captions.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "RectText.h"
#include "ThemesOfficeTestSupport.h"
#include "CExtBarButton.h"
#include "CExtBarColorButton.h"
#include "CExtRibbonButton.h"
#include "CExtRibbonButtonGroup.h"
#include "CExtRibbonButtonToolGroup.h"
#include "CExtRibbonPage.h"

#include <vector>

namespace {

// The buttons of the table and the chains they stand in. A button of command 0 is a
// separator: the two separators keep it, every other button gets a command.
struct RibbonButtons
{
    CExtRibbonButtonGroup group, groupInToolGroup, groupInGroup;
    CExtRibbonButtonToolGroup toolGroup, toolGroupInGroup;
    CExtRibbonButton alone, inToolGroup, inGroup, inNestedGroup, separatorInGroup;
    CExtBarColorButton colour, colourInGroup;
    CExtBarButton plain, plainInGroup, separator;

    RibbonButtons()
    {
        for (CExtBarButton* p : std::vector<CExtBarButton*>{
                 &group, &groupInToolGroup, &groupInGroup, &toolGroup, &toolGroupInGroup,
                 &alone, &inToolGroup, &inGroup, &inNestedGroup, &colour, &colourInGroup,
                 &plain, &plainInGroup })
            p->SetCmdID(0x8149);
        toolGroupInGroup.SetParentButton(&group);
        groupInToolGroup.SetParentButton(&toolGroup);
        groupInGroup.SetParentButton(&group);
        inToolGroup.SetParentButton(&toolGroup);
        inGroup.SetParentButton(&group);
        inNestedGroup.SetParentButton(&groupInGroup);
        separatorInGroup.SetParentButton(&group);
        colourInGroup.SetParentButton(&group);
        plainInGroup.SetParentButton(&group);
    }
};

struct MarginCase
{
    const char* strName;
    CObject* pButton;
    // The base look (and the Office 2007 R2 skins), the first release, the Office 2010
    // family.
    RECT rcBase, rcR1, rcOffice2010;
};

std::vector<MarginCase> MarginCases(RibbonButtons& b)
{
    return {
        { "separator", &b.separator, { 1, 1, 1, 1 }, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },
        { "separator in a group", &b.separatorInGroup, { 1, 1, 1, 1 }, { 1, 1, 1, 1 },
          { 1, 1, 1, 1 } },
        { "top-level group", &b.group, { 2, 2, 2, 2 }, { 4, 2, 4, 2 }, { 2, 2, 2, 0 } },
        { "top-level tool group", &b.toolGroup, { 2, 2, 2, 2 }, { 4, 2, 4, 2 }, { 2, 2, 2, 0 } },
        { "tool group in a group", &b.toolGroupInGroup, { 0, 0, 0, 0 }, { 1, 0, 1, 1 },
          { 0, 0, 0, 0 } },
        { "group in a tool group", &b.groupInToolGroup, { 1, 0, 1, 1 }, { 0, 0, 0, 0 },
          { 1, 0, 1, 1 } },
        { "group in a group", &b.groupInGroup, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "ribbon button alone", &b.alone, { 3, 0, 3, 0 }, { 3, 0, 3, 0 }, { 3, 0, 3, 0 } },
        { "ribbon button in a tool group", &b.inToolGroup, { 0, 0, 0, 0 }, { 0, 0, 0, 0 },
          { 0, 0, 0, 0 } },
        { "ribbon button in a top-level group", &b.inGroup, { 2, 0, 2, 0 }, { 3, 0, 3, 0 },
          { 2, 0, 2, 0 } },
        { "ribbon button in a nested group", &b.inNestedGroup, { 3, 0, 3, 0 }, { 3, 0, 3, 0 },
          { 3, 0, 3, 0 } },
        { "colour button alone", &b.colour, { 3, 0, 3, 0 }, { 3, 0, 3, 0 }, { 3, 0, 3, 0 } },
        { "colour button in a group", &b.colourInGroup, { 2, 0, 2, 0 }, { 3, 0, 3, 0 },
          { 2, 0, 2, 0 } },
        { "plain bar button", &b.plain, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "plain bar button in a group", &b.plainInGroup, { 0, 0, 0, 0 }, { 0, 0, 0, 0 },
          { 0, 0, 0, 0 } },
        { "no button", nullptr, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };
}

std::string Spacing(CExtPaintManager& pm, CObject* pButton)
{
    RECT rc = { -9, -9, -9, -9 };
    pm.GetRibbonButtonOuterMargins(rc, pButton);
    return RectText(rc);
}

} // namespace

TEST(OfficeRibbonMargins, ByKindAndPlaceInTheBaseTheFirstReleaseAndTheOffice2010Family)
{
    RibbonButtons buttons;
    ContrastManager<CExtPaintManager> base(false);
    ContrastManager<CExtPaintManagerOffice2007_R1> r1(false);
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue(false);
    ContrastManager<CExtPaintManagerOffice2007_R2_Obsidian> obsidian(false);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    ContrastManager<CExtPaintManagerWindows10> windows10(false);
    ContrastManager<CExtPaintManager_Photoshop> photoshop(false);
    for (const MarginCase& c : MarginCases(buttons)) {
        SCOPED_TRACE(c.strName);
        EXPECT_EQ(RectText(c.rcBase), Spacing(base, c.pButton));
        EXPECT_EQ(RectText(c.rcBase), Spacing(lunaBlue, c.pButton));
        EXPECT_EQ(RectText(c.rcBase), Spacing(obsidian, c.pButton));
        EXPECT_EQ(RectText(c.rcR1), Spacing(r1, c.pButton));
        EXPECT_EQ(RectText(c.rcOffice2010), Spacing(white, c.pButton));
        EXPECT_EQ(RectText(c.rcOffice2010), Spacing(windows10, c.pButton));
        EXPECT_EQ(RectText(c.rcOffice2010), Spacing(photoshop, c.pButton));
    }
}

// In high contrast the first release and the Office 2010 family leave the margins to the
// base look; a button that turns into a separator gets the separator's margins at once.
TEST(OfficeRibbonMargins, HighContrastAndSeparatorsGoByTheBaseRule)
{
    RibbonButtons buttons;
    ContrastManager<CExtPaintManagerOffice2007_R1> r1(true);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(true);
    for (const MarginCase& c : MarginCases(buttons)) {
        SCOPED_TRACE(c.strName);
        EXPECT_EQ(RectText(c.rcBase), Spacing(r1, c.pButton));
        EXPECT_EQ(RectText(c.rcBase), Spacing(white, c.pButton));
    }

    ContrastManager<CExtPaintManagerOffice2007_R1> r1Normal(false);
    ContrastManager<CExtPaintManagerOffice2010_R1> whiteNormal(false);
    buttons.group.SetCmdID(0);
    EXPECT_EQ("(1,1,1,1)", Spacing(r1Normal, &buttons.group));
    EXPECT_EQ("(1,1,1,1)", Spacing(whiteNormal, &buttons.group));
    buttons.group.SetCmdID(0x8149);
    EXPECT_EQ("(4,2,4,2)", Spacing(r1Normal, &buttons.group));
    EXPECT_EQ("(2,2,2,0)", Spacing(whiteNormal, &buttons.group));
}

// The four text offsets of a ribbon button: 1 each in the base look, in R1 and in high
// contrast; -1, 0, -1, -2 in the second-release skins and the Office 2010 family.
TEST(OfficeRibbonMargins, TextOffsetsByLookForEveryKind)
{
    RibbonButtons buttons;
    ContrastManager<CExtPaintManager> base(false);
    ContrastManager<CExtPaintManagerOffice2007_R1> r1(false), r1Contrast(true);
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue(false), lunaContrast(true);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    struct Look { CExtPaintManager* pPM; const char* strOffsets; };
    const Look looks[] = { { &base, "(1,1,1,1)" }, { &r1, "(1,1,1,1)" },
                           { &r1Contrast, "(1,1,1,1)" }, { &lunaContrast, "(1,1,1,1)" },
                           { &lunaBlue, "(-1,0,-1,-2)" }, { &white, "(-1,0,-1,-2)" } };
    for (const MarginCase& c : MarginCases(buttons)) {
        SCOPED_TRACE(c.strName);
        for (const Look& look : looks) {
            RECT rc = { -9, -9, -9, -9 };
            look.pPM->GetRibbonNodeLayout(rc, c.pButton);
            EXPECT_EQ(look.strOffsets, RectText(rc))
                << look.pPM->GetRuntimeClass()->m_lpszClassName;
        }
    }
}

// The Office 2010 family's group caption height is the base look's less 8 pixels at 96
// DPI, 12 at 120 DPI and 21 at 144 DPI (three text lines each, over a lower band); in high
// contrast it is the base look's.
TEST(OfficeRibbonGroupCaption, Office2010HeightByResolution)
{
    struct Case { int nDpi; int nLess; };
    const Case cases[] = { { 96, 8 }, { 120, 12 }, { 144, 21 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDpi);
        HolderDpiScope dpi(c.nDpi);
        ContrastManager<CExtPaintManager> base(false);
        ContrastManager<CExtPaintManagerOffice2010_R1> white(false), whiteContrast(true);
        ContrastManager<CExtPaintManager_Photoshop> photoshop(false);
        const int nBase = base.GetRibbonGroupCaptionHeight();
        EXPECT_EQ(nBase - c.nLess, white.GetRibbonGroupCaptionHeight());
        EXPECT_EQ(nBase - c.nLess, photoshop.GetRibbonGroupCaptionHeight());
        EXPECT_EQ(nBase, whiteContrast.GetRibbonGroupCaptionHeight());
    }
}

namespace {

// A ribbon page whose page flags the test sets, and an Office 2010 look whose pages are not
// flat.
class CaptionTestPage : public CExtRibbonPage
{
public:
    void SetState(BYTE nState) { SetPageFlags(nState); }
};
class CaptionRoundPagesWhite : public CExtPaintManagerOffice2010_R1
{
public:
    bool IsRibbonPageFlat(CObject*, LPARAM) override { return false; }
};

} // namespace

// A button on a ribbon popup page that does not keep its captions (page flag bit 0 set, bit
// 1 clear) loses one caption line when the page is not flat; every other state, a flat page
// (the family's own answer) and a button off any page keep the whole height. R1 answers
// that its pages are not flat, the other Office 2007 skins that they are, high contrast no.
TEST(OfficeRibbonGroupCaption, APageThatIsNotFlatDropsTheCaptionLineBelowTheQuickAccessBar)
{
    HolderDpiScope dpi(96);
    CaptionRoundPagesWhite round;
    CExtPaintManagerOffice2010_R1 white;
    CaptionTestPage page;
    CExtRibbonButton button;
    button.SetCmdID(0x8149);
    button.SetBar(&page);
    ASSERT_EQ(static_cast<CWnd*>(&page), button.PmGetBar());
    const int nWhole = white.GetRibbonGroupCaptionHeight();
    const int nLine = round.GetRibbonTextLineHeight(&button);
    ASSERT_GT(nLine, 0);
    struct Case { BYTE nState; bool bRoundLoses; };
    const Case cases[] = { { 0x00, false }, { 0x01, true }, { 0x02, false }, { 0x03, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.nState));
        page.SetState(c.nState);
        EXPECT_EQ(nWhole, white.GetRibbonGroupCaptionHeight(&button));
        EXPECT_EQ(c.bRoundLoses ? nWhole - nLine : nWhole, round.GetRibbonGroupCaptionHeight(&button));
    }
    CExtRibbonButton alone;
    alone.SetCmdID(0x8149);
    EXPECT_EQ(nWhole, round.GetRibbonGroupCaptionHeight(&alone));

    // Asked of any look: the skinned ones answer yes outside high contrast (R1 no), the
    // others no.
    ContrastManager<CExtPaintManagerOffice2007_R1> r1(false);
    ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue> luna(false), lunaContrast(true);
    ContrastManager<CExtPaintManagerOffice2003> office2003(false);
    ContrastManager<CExtPaintManagerXP> xp(false);
    struct FlatCase { const char* strWhat; CExtPaintManager* pPM; bool bFlat; };
    const FlatCase flat[] = {
        { "R1", &r1, false }, { "Luna Blue", &luna, true },
        { "Luna Blue, high contrast", &lunaContrast, false }, { "Office 2010 White", &white, true },
        { "Office 2003", &office2003, false }, { "XP", &xp, false },
    };
    for (const FlatCase& c : flat)
        EXPECT_EQ(c.bFlat, c.pPM->IsRibbonPageFlat()) << c.strWhat;
}
