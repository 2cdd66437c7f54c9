// The Visual Studio 2010 look's tab items: the blue-grey face for an ordinary tab, the warm
// gradient for the selected one, rounded on the side away from the page for each of the four
// strip sides, the caption drawn over the face and nothing painted outside the item.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"

namespace {

struct ColourBox { int r0, r1, g0, g1, b0, b1; };

bool InBox(COLORREF c, const ColourBox& box)
{
    return GetRValue(c) >= box.r0 && GetRValue(c) <= box.r1 && GetGValue(c) >= box.g0
        && GetGValue(c) <= box.g1 && GetBValue(c) >= box.b0 && GetBValue(c) <= box.b1;
}

// Ordinary tabs: between RGB(156,170,193) and RGB(202,211,226); selected tabs: between
// RGB(255,232,166) and RGB(255,252,242).
const ColourBox kTabFace = { 156, 202, 170, 211, 193, 226 };
const ColourBox kSelectedFace = { 255, 255, 232, 252, 166, 242 };

} // namespace

TEST(StudioTabItems, FaceByStateTurnedToTheStripSideWithTheCaptionOnTop)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm;
    const COLORREF back = RGB(10, 20, 30), text = RGB(250, 0, 0);
    pm.m_mapTint[COLOR_BTNTEXT] = text;
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    struct Row { const char* strWhat; bool bTopOrLeft, bHorizontal; };
    const Row sides[] = {
        { "top", true, true }, { "bottom", false, true },
        { "left", true, false }, { "right", false, false },
    };
    for (const Row& s : sides) {
        for (bool bSelected : { false, true }) {
            const std::string what = std::string(s.strWhat) + (bSelected ? " selected" : " normal");
            PixelCanvas canvas(120, 120, back);
            const RECT rc = s.bHorizontal ? RECT{ 20, 40, 100, 64 } : RECT{ 40, 20, 64, 100 };
            pm.PaintTabItem(canvas.dc(), rc, s.bTopOrLeft, s.bHorizontal, bSelected, true, false,
                            false, false, rc, 0, 0, hFont, "Ab", nullptr, nullptr, 0,
                            COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1),
                            COLORREF(-1), false);
            const ColourBox& box = bSelected ? kSelectedFace : kTabFace;
            // The face near both ends of the item, clear of the centred caption.
            const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
            const POINT inside[] = {
                s.bHorizontal ? POINT{ rc.left + 4, cy } : POINT{ cx, rc.top + 4 },
                s.bHorizontal ? POINT{ rc.right - 5, cy } : POINT{ cx, rc.bottom - 5 },
                s.bHorizontal ? POINT{ rc.left + 4, rc.top + 4 } : POINT{ rc.left + 4, rc.top + 4 },
                s.bHorizontal ? POINT{ rc.left + 4, rc.bottom - 4 } : POINT{ rc.right - 4, rc.top + 4 },
            };
            for (const POINT& pt : inside)
                EXPECT_TRUE(InBox(canvas.At(pt.x, pt.y), box))
                    << what << " at " << pt.x << "," << pt.y << " colour " << std::hex
                    << canvas.At(pt.x, pt.y);
            // Rounded on the side away from the page, square where it meets the page.
            POINT far1, far2, near1, near2;
            if (s.bHorizontal && s.bTopOrLeft) {
                far1 = { rc.left, rc.top }; far2 = { rc.right - 1, rc.top };
                near1 = { rc.left, rc.bottom - 1 }; near2 = { rc.right - 1, rc.bottom - 1 };
            } else if (s.bHorizontal) {
                far1 = { rc.left, rc.bottom - 1 }; far2 = { rc.right - 1, rc.bottom - 1 };
                near1 = { rc.left, rc.top }; near2 = { rc.right - 1, rc.top };
            } else if (s.bTopOrLeft) {
                far1 = { rc.left, rc.top }; far2 = { rc.left, rc.bottom - 1 };
                near1 = { rc.right - 1, rc.top }; near2 = { rc.right - 1, rc.bottom - 1 };
            } else {
                far1 = { rc.right - 1, rc.top }; far2 = { rc.right - 1, rc.bottom - 1 };
                near1 = { rc.left, rc.top }; near2 = { rc.left, rc.bottom - 1 };
            }
            for (const POINT& pt : { far1, far2 })
                EXPECT_EQ(back, canvas.At(pt.x, pt.y)) << what << " rounded corner " << pt.x << "," << pt.y;
            for (const POINT& pt : { near1, near2 })
                EXPECT_TRUE(InBox(canvas.At(pt.x, pt.y), box))
                    << what << " page-side corner " << pt.x << "," << pt.y << " colour "
                    << std::hex << canvas.At(pt.x, pt.y);
            // The caption in the text colour, inside the item.
            const RECT rcText = canvas.BoundsOf(text, RECT{ 0, 0, 120, 120 });
            EXPECT_FALSE(::IsRectEmpty(&rcText)) << what;
            RECT rcAll;
            ::UnionRect(&rcAll, &rcText, &rc);
            EXPECT_TRUE(::EqualRect(&rcAll, &rc)) << what;
            // Nothing outside the item.
            const POINT outside[] = { { rc.left - 1, cy }, { rc.right, cy }, { cx, rc.top - 1 },
                                      { cx, rc.bottom }, { 0, 0 }, { 119, 119 } };
            for (const POINT& pt : outside)
                EXPECT_EQ(back, canvas.At(pt.x, pt.y)) << what << " outside " << pt.x << "," << pt.y;
        }
    }
}

TEST(StudioTabItems, HighContrastKeepsTheStudio2005Item)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerStudio2010> pm(true);
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const RECT rc = { 20, 40, 100, 64 };
    // The same object painting once as the Studio 2010 look and once as Studio 2005.
    PixelCanvas a(120, 120, RGB(10, 20, 30)), b(120, 120, RGB(10, 20, 30));
    pm.PaintTabItem(a.dc(), rc, true, true, true, true, false, false, false, rc, 0, 0, hFont,
                    "Ab", nullptr, nullptr, 0, COLORREF(-1), COLORREF(-1), COLORREF(-1),
                    COLORREF(-1), COLORREF(-1), false);
    pm.CExtPaintManagerStudio2005::PaintTabItem(
        b.dc(), rc, true, true, true, true, false, false, false, rc, 0, 0, hFont, "Ab", nullptr,
        nullptr, 0, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
    int nDiffer = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            nDiffer += a.At(x, y) != b.At(x, y) ? 1 : 0;
    EXPECT_EQ(0, nDiffer);
    // And that item is no Studio 2010 face: its middle is not in the selected gradient.
    EXPECT_FALSE(InBox(a.At(24, 52), kSelectedFace));
}
