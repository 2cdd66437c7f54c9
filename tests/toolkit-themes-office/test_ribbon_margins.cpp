// The outer margins the Office looks give ribbon bar buttons by kind and by where they
// stand: groups, tool groups, ribbon and colour buttons, alone or inside one another.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "RectText.h"
#include "ThemesOfficeTestSupport.h"
#include "CExtBarButton.h"
#include "CExtBarColorButton.h"
#include "CExtRibbonButton.h"
#include "CExtRibbonButtonGroup.h"
#include "CExtRibbonButtonToolGroup.h"

#include <memory>

TEST(OfficeRibbonMargins, ByKindAndPlaceInTheFirstReleaseAndTheOffice2010Family)
{
    // The buttons and the chains they stand in.
    CExtRibbonButtonGroup group, groupInToolGroup, groupInGroup;
    CExtRibbonButtonToolGroup toolGroup, toolGroupInGroup;
    CExtRibbonButton alone, inToolGroup, inGroup, inNestedGroup;
    CExtBarColorButton colourInGroup;
    CExtBarButton plainInGroup;
    toolGroupInGroup.SetParentButton(&group);
    groupInToolGroup.SetParentButton(&toolGroup);
    groupInGroup.SetParentButton(&group);
    inToolGroup.SetParentButton(&toolGroup);
    inGroup.SetParentButton(&group);
    inNestedGroup.SetParentButton(&groupInGroup);
    colourInGroup.SetParentButton(&group);
    plainInGroup.SetParentButton(&group);

    struct Case
    {
        const char* strName;
        CObject* pButton;
        RECT rcR1, rcOffice2010;
    };
    const Case cases[] = {
        { "top-level group", &group, { 4, 2, 4, 2 }, { 2, 2, 2, 0 } },
        { "top-level tool group", &toolGroup, { 4, 2, 4, 2 }, { 2, 2, 2, 0 } },
        { "tool group in a group", &toolGroupInGroup, { 1, 0, 1, 1 }, { 0, 0, 0, 0 } },
        { "group in a tool group", &groupInToolGroup, { 0, 0, 0, 0 }, { 1, 0, 1, 1 } },
        { "group in a group", &groupInGroup, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "button alone", &alone, { 3, 0, 3, 0 }, { 3, 0, 3, 0 } },
        { "button in a tool group", &inToolGroup, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "button in a top-level group", &inGroup, { 3, 0, 3, 0 }, { 2, 0, 2, 0 } },
        { "button in a nested group", &inNestedGroup, { 3, 0, 3, 0 }, { 3, 0, 3, 0 } },
        { "colour button in a group", &colourInGroup, { 3, 0, 3, 0 }, { 2, 0, 2, 0 } },
        { "other bar button", &plainInGroup, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "no button", nullptr, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
    };
    ContrastManager<CExtPaintManagerOffice2007_R1> r1(false);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    ContrastManager<CExtPaintManagerWindows10> windows10(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RECT rc = { -9, -9, -9, -9 };
        r1.GetRibbonNodeLayout(rc, c.pButton);
        EXPECT_EQ(RectText(c.rcR1), RectText(rc));
        rc = { -9, -9, -9, -9 };
        white.GetRibbonNodeLayout(rc, c.pButton);
        EXPECT_EQ(RectText(c.rcOffice2010), RectText(rc));
        rc = { -9, -9, -9, -9 };
        windows10.GetRibbonNodeLayout(rc, c.pButton);
        EXPECT_EQ(RectText(c.rcOffice2010), RectText(rc));
    }

    // In high contrast the first release leaves the margins to the base look.
    ContrastManager<CExtPaintManagerOffice2007_R1> contrast(true);
    CExtPaintManager base;
    RECT rcContrast = { -9, -9, -9, -9 }, rcBase = { -9, -9, -9, -9 };
    contrast.GetRibbonNodeLayout(rcContrast, &group);
    base.GetRibbonNodeLayout(rcBase, &group);
    EXPECT_EQ(RectText(rcBase), RectText(rcContrast));
}
