// The field-frame colours under the ids 2011 (enabled fields) and 2012 (disabled fields) at
// 96 DPI and above it: the skins draw their combo drop button for 96 DPI only and leave
// their frame-colour members open elsewhere, yet edit and text-field frames keep each
// scheme's colours at every resolution.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <memory>

namespace {

const COLORREF kFrameIdsBack = RGB(0, 128, 255);

} // namespace

// The scheme's normal and disabled frame colours (the Office 2007 skins' table; the Office
// 2010 family's grey pair for White) under 2011 and 2012, at 96, 120 and 144 DPI alike.
TEST(Office2007FieldFrameIds, EachSchemeKeepsItsFrameColoursAtEveryResolution)
{
    ScreenDepthScope depth(32);
    struct Row { const char* strName; int nScheme; COLORREF clrNormal, clrDisabled; };
    const Row rows[] = {
        { "R1", 0, RGB(177, 187, 198), RGB(177, 187, 198) },
        { "R2 Luna Blue", 1, RGB(171, 193, 222), RGB(171, 193, 222) },
        { "R2 Obsidian", 2, RGB(137, 137, 137), RGB(137, 137, 137) },
        { "R2 Silver", 3, RGB(169, 177, 184), RGB(169, 177, 184) },
        { "Office 2010 White", -1, RGB(164, 164, 164), RGB(228, 231, 235) },
    };
    for (int nDpi : { 96, 120, 144 }) {
        HolderDpiScope dpi(nDpi);
        for (const Row& r : rows) {
            std::unique_ptr<CExtPaintManagerOffice2007_Impl> pSkin;
            if (r.nScheme >= 0)
                pSkin = Office2007Scheme(r.nScheme);
            else
                pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2010_R1>>(false);
            EXPECT_EQ(r.clrNormal, pSkin->LookupColor(2011)) << r.strName << " at " << nDpi;
            EXPECT_EQ(r.clrDisabled, pSkin->LookupColor(2012)) << r.strName << " at " << nDpi;
        }
    }
}

// An idle edit at 120 DPI: its middle ring (the frame the user sees) is Silver's frame
// colour, not the light face the field stands on.
TEST(Office2007FieldFrameIds, EditFrameOfSilverShowsAt120Dpi)
{
    ScreenDepthScope depth(32);
    HolderDpiScope dpi(120);
    auto pSkin = Office2007Scheme(3);
    ASSERT_EQ(COLORREF(-1), pSkin->m_arrFieldFrameColors[1]);
    CWnd edit;
    PixelCanvas canvas(80, 24, kFrameIdsBack);
    PAINTCONTROLFRAMEDATA data(&edit, RECT{ 0, 0, 80, 24 }, false, false, true, false);
    pSkin->PaintControlFrame(canvas.dc(), data);
    for (POINT pt : { POINT{ 40, 1 }, POINT{ 1, 12 }, POINT{ 78, 12 }, POINT{ 40, 22 } })
        EXPECT_EQ(RGB(169, 177, 184), canvas.At(pt.x, pt.y)) << pt.x << "," << pt.y;
}
