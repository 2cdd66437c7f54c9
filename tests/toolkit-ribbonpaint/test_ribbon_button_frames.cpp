// The frames of ribbon buttons: a full push button inside a tool group, a flat frame while
// hot elsewhere, and the separator band of a hot split large button.
#include "RibbonPaintSupport.h"

namespace {

const COLORREF kFrameBack = RGB(0, 200, 0);

bool AnyOf(const PixelCanvas& canvas, const RECT& rc, std::initializer_list<COLORREF> colours)
{
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            for (COLORREF clr : colours)
                if (canvas.At(x, y) == clr)
                    return true;
    return false;
}

} // namespace

TEST(RibbonButtonFrame, ToolGroupAlwaysFullGroupOnlyWhileHot)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    const COLORREF clrFace = RGB(201, 202, 203);
    TintedManager<CExtPaintManager> pm({ { CExtPaintManager::CLR_3DFACE_OUT, clrFace } });
    CExtRibbonButtonGroup group;
    CExtRibbonButtonToolGroup toolGroup;
    const RECT rc = { 0, 0, 60, 24 };

    // Bits of the first state byte: 0x04 hover, 0x08 pushed, 0x20 checked, 0x40 enabled.
    struct Row
    {
        const char* strName;
        CExtRibbonButton* pParent;
        BYTE nStates;
        bool bEdge;        // something drawn at the left edge
        bool bFace;        // the middle in the idle face colour (1000)
    };
    const Row rows[] = {
        { "group, idle", &group, 0x40, false, false },
        { "group, hovered", &group, 0x40 | 0x04, true, false },
        { "group, pushed", &group, 0x40 | 0x08, true, false },
        { "group, checked", &group, 0x40 | 0x20, true, false },
        { "group, hovered but disabled", &group, 0x04, false, false },
        { "tool group, idle", &toolGroup, 0x40, true, true },
        { "tool group, disabled", &toolGroup, 0x00, true, true },
        { "tool group, hovered", &toolGroup, 0x40 | 0x04, true, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        FakeRibbonButton button;
        button.SetParentButton(row.pParent);
        PixelCanvas canvas(60, 24, kFrameBack);
        PAINTPUSHBUTTONDATA data(&button, rc, "", nullptr, true, true, false, false, false, false,
                                 true);
        data.m_nStates = static_cast<BYTE>(0x01 | 0x02 | 0x80 | row.nStates);
        pm.PaintRibbonButton(canvas.dc(), data);
        EXPECT_EQ(row.bEdge, canvas.At(0, 12) != kFrameBack);
        EXPECT_EQ(row.bFace, canvas.At(30, 12) == clrFace);
        if (!row.bFace && row.pParent == &group) {
            EXPECT_EQ(kFrameBack, canvas.At(30, 12)) << "a frame only";
        }
        button.SetParentButton(nullptr);
    }
}

TEST(RibbonButtonFrame, HotSplitLargeButtonHasASeparatorBandAtopItsText)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    const COLORREF clrShadow = RGB(11, 12, 13), clrLight = RGB(241, 242, 243);
    TintedManager<CExtPaintManager> pm({ { CExtPaintManager::CLR_3DSHADOW_OUT, clrShadow },
                                         { CExtPaintManager::CLR_3DHILIGHT_OUT, clrLight } });
    CExtRibbonButtonGroup group;
    FakeRibbonButton large;
    large.m_nLayoutKind = 2;
    large.SetParentButton(&group);
    const RECT rc = { 0, 0, 60, 70 };
    // The text area of a large button begins 39 pixels below its top; the band is 3 high,
    // from 3 pixels inside the left edge to 2 inside the right one. Its left part is looked
    // at (the drop-down arrow stands in the middle below it).
    const RECT rcBand = { 3, 39, 20, 42 }, rcBandRight = { 45, 39, 58, 42 };
    const RECT rcAbove = { 3, 3, 57, 38 };
    struct Row
    {
        const char* strName;
        BYTE nStates2;
        bool bHot;
        bool bBand;
    };
    const Row rows[] = {
        { "hot split", 0x04 | 0x10, true, true },
        { "hot drop-down, not split", 0x04, true, false },
        { "idle split", 0x04 | 0x10, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        PixelCanvas canvas(60, 70, kFrameBack);
        PAINTPUSHBUTTONDATA data(&large, rc, "", nullptr, true, true, row.bHot, false, false, true,
                                 true);
        data.m_nStates2 = row.nStates2;
        pm.PaintRibbonButton(canvas.dc(), data);
        EXPECT_EQ(row.bBand, AnyOf(canvas, rcBand, { clrShadow, clrLight }));
        EXPECT_EQ(row.bBand, AnyOf(canvas, rcBandRight, { clrShadow, clrLight }));
        EXPECT_FALSE(AnyOf(canvas, rcAbove, { clrShadow, clrLight })) << "nothing above the band";
        if (row.bBand) {
            EXPECT_EQ(rcBand.left, canvas.BoundsWhere(RECT{ 1, 39, 20, 42 }, [&](COLORREF v) {
                return v == clrShadow || v == clrLight;
            }).left) << "the band starts 3 pixels in";
        }
    }
    large.SetParentButton(nullptr);
}

TEST(RibbonButtonFrame, ToolGroupDropDownButtonHasOneArrow)
{
    // The push button under a tool-group button would draw its own arrow (in its text colour,
    // 1015) at its right end; the button's text painter draws the one arrow it shows (in
    // colour 18 over a light copy in 20, at 96 DPI the stock glyph). The push button's arrow
    // colour must appear nowhere and the one arrow be no wider than the glyph.
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    const COLORREF clrFace = RGB(201, 202, 203), clrFrameArrow = RGB(250, 0, 250),
                   clrTextArrow = RGB(0, 0, 220), clrLight = RGB(255, 255, 160);
    TintedManager<CExtPaintManager> pm({ { CExtPaintManager::CLR_3DFACE_OUT, clrFace },
                                         { CExtPaintManager::CLR_TEXT_OUT, clrFrameArrow },
                                         { COLOR_BTNTEXT, clrTextArrow },
                                         { COLOR_3DHILIGHT, clrLight } });
    CExtRibbonButtonToolGroup toolGroup;
    const RECT rc = { 0, 0, 60, 24 };
    const int nGlyphWidth = ExtGlyphTableEntry(3).GetWidth();
    ASSERT_GT(nGlyphWidth, 0);

    // The colours route as assumed: a plain push button with a drop-down part shows its
    // arrow in colour 1015.
    {
        PixelCanvas canvas(60, 24, kFrameBack);
        PAINTPUSHBUTTONDATA data(nullptr, rc, "", nullptr, true, false, false, false, false, true,
                                 false);
        data.m_nStates2 = 0x04;
        pm.PaintPushButton(canvas.dc(), data);
        ASSERT_FALSE(IsZeroRect(canvas.BoundsOf(clrFrameArrow, rc))) << "the push button's arrow";
    }

    // Bits of the first state byte: 0x04 hover, 0x08 pushed, 0x40 enabled.
    struct Row
    {
        const char* strName;
        BYTE nStates;
    };
    const Row rows[] = {
        { "idle", 0x40 },
        { "hovered", 0x40 | 0x04 },
        { "pushed", 0x40 | 0x04 | 0x08 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        FakeRibbonButton button;
        button.SetParentButton(&toolGroup);
        PixelCanvas canvas(60, 24, kFrameBack);
        PAINTPUSHBUTTONDATA data(&button, rc, "", nullptr, true, true, false, false, false, false,
                                 true);
        data.m_nStates = static_cast<BYTE>(0x01 | 0x02 | 0x80 | row.nStates);
        data.m_nStates2 = 0x04;
        pm.PaintRibbonButton(canvas.dc(), data);
        EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(clrFrameArrow, rc))) << "no arrow from the frame";
        const RECT rcArrow = canvas.BoundsOf(clrTextArrow, rc);
        ASSERT_FALSE(IsZeroRect(rcArrow)) << "the text painter's arrow";
        EXPECT_LE(rcArrow.right - rcArrow.left, nGlyphWidth) << "one arrow, not two side by side";
        EXPECT_GT(rcArrow.left, 30) << "at the button's right end";
        button.SetParentButton(nullptr);
    }
}
