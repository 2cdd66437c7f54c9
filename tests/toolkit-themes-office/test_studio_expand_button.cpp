// The Visual Studio 2010 look's content-expand button: on a docked tool bar it shows the
// blue-grey face (warmer ones when hot or pressed) with the expand glyphs over it; the menu
// bar and a tool bar that is not docked keep the Studio 2005 button.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"
#include "PaintTestSupport.h"
#include "ScreenCapture.h"
#include "ThemeTestSupport.h"

#include "CExtBarContentExpandButton.h"
#include "CExtControlBar.h"
#include "CExtMenuControlBar.h"
#include "CExtToolControlBar.h"

#include <string>
#include <vector>

namespace {

// Paints the button off-screen for both orientations and three states, then compares further cases
// pixel by pixel with the Studio 2005 painting. Each button object is built on a bar and gets no
// window of its own; that bar is what separates the docked, menu and loose cases, so the bars must
// be created and docked before anything is painted. Normal faces are checked by colour range, the
// other states by differing from it and from each other.
class CExpandTestFrame : public CFrameWnd
{
protected:
    // Stays empty because the MFC default deletes the frame, which here is a local variable.
    void PostNcDestroy() override {}
};

// Each channel is tested by itself with both ends included. The canvas ground used below fails on
// red with 10, and the glyph colour fails with 250.
bool InTabFace(COLORREF c)
{
    // Between RGB(156,170,193) and RGB(202,211,226).
    return GetRValue(c) >= 156 && GetRValue(c) <= 202 && GetGValue(c) >= 170
        && GetGValue(c) <= 211 && GetBValue(c) >= 193 && GetBValue(c) <= 226;
}

class StudioExpandButton : public OfficeRealFrameTest
{
};

} // namespace

TEST_F(StudioExpandButton, FaceByStateOnDockedToolBarsOnly)
{
    CExpandTestFrame frame;
    ASSERT_TRUE(frame.Create(nullptr, "Telv-Monitor", WS_OVERLAPPEDWINDOW, CRect(20, 20, 420, 320)));
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&frame, CBRS_ALIGN_ANY, true));
    CExtToolControlBar docked, loose;
    CExtMenuControlBar menu;
    const DWORD dwBar = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC;
    ASSERT_TRUE(docked.Create("Werkzeuge", &frame, 0xE800, dwBar));
    ASSERT_TRUE(loose.Create("Lose", &frame, 0xE801, dwBar));
    ASSERT_TRUE(menu.Create("Menue", &frame, 0xE81F, dwBar));
    docked.EnableDocking(CBRS_ALIGN_ANY);
    menu.EnableDocking(CBRS_ALIGN_ANY);
    frame.DockControlBar(&docked, AFX_IDW_DOCKBAR_TOP);
    frame.DockControlBar(&menu, AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, docked.m_pDockBar);
    // This bar was created on the same frame but never docked, so it has no dock bar.
    ASSERT_EQ(nullptr, loose.m_pDockBar);

    ContrastManager<CExtPaintManagerStudio2010> pm;
    const COLORREF back = RGB(10, 20, 30), glyph = RGB(250, 0, 0);
    // A tint of its own lets the glyphs be found by exact colour.
    pm.m_mapTint[CExtPaintManager::CLR_TEXT_OUT] = glyph;
    // Horizontal bars get a tall button, vertical bars a wide one.
    for (bool bHorizontal : { true, false }) {
        const RECT rc = bHorizontal ? RECT{ 10, 10, 24, 50 } : RECT{ 10, 10, 50, 24 };
        // The sample lies 3 pixels in from a long side, at half the button's length.
        const POINT ptInside = bHorizontal ? POINT{ 13, 30 } : POINT{ 30, 13 };
        CExtBarContentExpandButton button(&docked);
        COLORREF clrState[3];
        for (int nState = 0; nState < 3; ++nState) {
            PixelCanvas canvas(60, 60, back);
            // State 0 sets neither flag and the other two set one each, never both together.
            pm.PaintToolbarExpandButton(canvas.dc(), rc, bHorizontal, false, true, nState == 2,
                                        nState == 1, &button, 0, 0);
            clrState[nState] = canvas.At(ptInside.x, ptInside.y);
            const RECT rcGlyph = canvas.BoundsOf(glyph, RECT{ 0, 0, 60, 60 });
            EXPECT_FALSE(::IsRectEmpty(&rcGlyph)) << bHorizontal << nState;
            RECT rcAll;
            ::UnionRect(&rcAll, &rcGlyph, &rc);
            // The union equals the button only if the glyph box lies inside it. An empty glyph box
            // would pass as well, which is why it is ruled out first.
            EXPECT_TRUE(::EqualRect(&rcAll, &rc)) << "glyphs inside the button " << bHorizontal;
            for (const POINT& pt : { POINT{ 9, 30 }, POINT{ 30, 9 }, POINT{ 55, 55 } })
                EXPECT_EQ(back, canvas.At(pt.x, pt.y)) << bHorizontal << nState;
            // The file name carries only the state, so saving the vertical pass too would
            // overwrite these pictures.
            if (bHorizontal) {
                std::vector<COLORREF> px;
                for (int y = 0; y < 60; ++y)
                    for (int x = 0; x < 60; ++x)
                        px.push_back(canvas.At(x, y));
                const std::string strName = "studio2010_expand_button_" + std::to_string(nState) + ".bmp";
                telvtest::WriteBmpFile(px, 60, 60, telvtest::BesideTestProgram(strName.c_str()));
            }
        }
        EXPECT_TRUE(InTabFace(clrState[0])) << std::hex << clrState[0];
        EXPECT_NE(clrState[0], clrState[1]);
        EXPECT_NE(clrState[0], clrState[2]);
        EXPECT_NE(clrState[1], clrState[2]);
        // Being different from the normal face is not enough: these states must leave its colour
        // range altogether.
        EXPECT_FALSE(InTabFace(clrState[1]));
        EXPECT_FALSE(InTabFace(clrState[2]));
    }
    // The menu bar's and a loose tool bar's buttons, and any button in high contrast: as
    // the Studio 2005 look paints them on the same object.
    ContrastManager<CExtPaintManagerStudio2010> contrast(true);
    CExtBarContentExpandButton onMenu(&menu), onLoose(&loose), onDocked(&docked);
    struct Case { const char* strWhat; CExtPaintManagerStudio2010* pPM; CObject* pButton; };
    const Case cases[] = { { "menu bar", &pm, &onMenu }, { "loose tool bar", &pm, &onLoose },
                           { "high contrast", &contrast, &onDocked } };
    for (const Case& c : cases) {
        const RECT rc = { 10, 10, 24, 50 };
        PixelCanvas a(60, 60, back), b(60, 60, back);
        c.pPM->PaintToolbarExpandButton(a.dc(), rc, true, false, true, false, false, c.pButton);
        // The qualified call skips the override and runs the base painting on the same manager and
        // button.
        c.pPM->CExtPaintManagerStudio2005::PaintToolbarExpandButton(b.dc(), rc, true, false, true,
                                                                    false, false, c.pButton);
        // Counting every difference, instead of stopping at the first, lets a failure show how far
        // the two pictures diverge.
        int nDiffer = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                nDiffer += a.At(x, y) != b.At(x, y) ? 1 : 0;
        EXPECT_EQ(0, nDiffer) << c.strWhat;
        // Guards against both paintings agreeing on the blue-grey face, which equality alone would
        // not notice.
        EXPECT_FALSE(InTabFace(a.At(13, 30))) << c.strWhat;
    }
    frame.DestroyWindow();
}
