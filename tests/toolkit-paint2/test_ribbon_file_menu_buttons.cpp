// The command buttons at the foot of the ribbon's file menu: measured from the text in the
// normal font (a fixed-pitch font of 8-pixel cells here), the icon and the room around them,
// or painted as push buttons by their hover and pressed bits.
#include "ExtCmdIcon.h"
#include "ExtPaintData.h"
#include "ExtPaintManager.h"
#include "ExtPaintRibbonCaption.h"
#include "PaintTestSupport.h"
#include "RibbonCaptionTestSupport.h"

#include <gtest/gtest.h>

namespace {

CExtCmdIcon MakeSolidIcon(int cx, int cy, COLORREF clr)
{
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateFilled(clr, SIZE{ cx, cy });
    return icon;
}

} // namespace

TEST(RibbonFileMenuButtons, MeasuredFromTextIconAndRoom)
{
    ReadyManager<CExtPaintManager> ready;
    CExtPaintManager& pm = ready.pm;
    FontMemberScope font(pm.m_hFontMenu, CreateEightPixelCellFont());
    ASSERT_TRUE(SetsEightPixelCells(pm.m_hFontMenu, "FilesBeenden"));
    CExtCmdIcon icon16 = MakeSolidIcon(16, 16, RGB(0, 160, 0));
    CExtCmdIcon icon24 = MakeSolidIcon(24, 24, RGB(0, 160, 0));
    CExtCmdIcon iconEmpty;
    ASSERT_FALSE(icon16.IsEmpty());
    ASSERT_TRUE(iconEmpty.IsEmpty());
    const struct
    {
        const char* strName;
        CExtCmdIcon* pIcon;
        const char* strText;
        int nWidth;
    } kCases[] = {
        { "icon 16 and text 40", &icon16, "Files", 71 },     // 40 + 16 + 10 + 5
        { "text 40 alone", nullptr, "Files", 50 },
        { "an empty icon counts as none", &iconEmpty, "Files", 50 },
        { "icon 24 and text 56", &icon24, "Beenden", 95 },
        { "icon alone", &icon16, "", 31 },
        { "icon and no text at all", &icon16, nullptr, 31 },
        { "nothing", nullptr, "", 10 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strName);
        CExtPmRibbonFileMenuButtonData data;
        data.m_nFlags = 0x01;
        data.m_nWidth = -5;
        EXPECT_EQ(c.nWidth, pm.PaintRibbonFileMenuItem(&data, c.pIcon, c.strText));
        EXPECT_EQ(c.nWidth, data.m_nWidth);
        EXPECT_EQ(0x05, data.m_nFlags) << "answered, the hover bit kept";
    }
}

// Painting: the push button of the record's rectangle, not flat, with border, hover and
// pressed from the record's bits. The picture is compared with the push-button painter's own
// for those states, and the states must look different from each other.
TEST(RibbonFileMenuButtons, PaintedAsPushButtonsByState)
{
    ReadyManager<CExtPaintManager> ready;
    CExtPaintManager& pm = ready.pm;
    CExtCmdIcon icon = MakeSolidIcon(16, 16, RGB(0, 160, 0));
    const RECT rc = { 2, 2, 92, 26 };
    const struct
    {
        const char* strName;
        BYTE nFlags;
        bool bHover, bPushed;
    } kCases[] = {
        { "normal", 0x00, false, false },
        { "hover", 0x01, true, false },
        { "pressed", 0x02, false, true },
        { "hover and pressed", 0x03, true, true },
    };
    std::vector<std::unique_ptr<PixelCanvas>> pictures;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strName);
        auto canvas = std::make_unique<PixelCanvas>(94, 28, RGB(1, 2, 3));
        CExtPmRibbonFileMenuButtonData data;
        data.m_pDC = &canvas->dc();
        data.m_rcButton = rc;
        data.m_nFlags = c.nFlags;
        data.m_nWidth = 7;
        pm.PaintRibbonFileMenuItem(&data, &icon, "Exit");
        EXPECT_EQ(c.nFlags | 0x04, data.m_nFlags);
        EXPECT_EQ(7, data.m_nWidth) << "painting measures nothing";

        PixelCanvas expected(94, 28, RGB(1, 2, 3));
        PAINTPUSHBUTTONDATA button(nullptr, rc, "Exit", &icon, true, false, c.bHover, c.bPushed,
                                   false, true, true);
        pm.PaintPushButton(expected.dc(), button);
        EXPECT_TRUE(canvas->SameAs(expected));
        EXPECT_EQ(RGB(1, 2, 3), canvas->At(0, 0)) << "nothing outside the rectangle";
        EXPECT_NE(RGB(1, 2, 3), canvas->At(rc.left, rc.top));
        pictures.push_back(std::move(canvas));
    }
    EXPECT_FALSE(pictures[0]->SameAs(*pictures[1])) << "hover shows";
    EXPECT_FALSE(pictures[0]->SameAs(*pictures[2])) << "pressed shows";
}
