// The in-place slider's track, page areas and channel in the paint manager's scroll-bar colours:
// a paint manager whose button face, shadow, highlight, dark shadow and text colours the test
// sets gives the mixed colours written out below, and each part shows the one its state asks
// for: the idle track face and highlight at 1/2, highlighted parts at 3/5, a pressed page area
// and the channel's edge shadow and face at 1/5; a highlighted channel the dark shadow. The
// arrows' glyphs take the window text colour, the grey text colour when the control is disabled.
#include "CellCanvas.h"
#include "CellGridHost.h"

#include <CExtGridCellInplaceSlider.h>
#include <CExtGridWnd.h>
#include <ExtPaintManager.h>
#include <PaintManagerScope.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
const COLORREF kSbFace = RGB(100, 120, 140);      // 15
const COLORREF kSbShadow = RGB(50, 70, 90);       // 16
const COLORREF kSbHighlight = RGB(200, 220, 240); // 20
const COLORREF kSbDarkShadow = RGB(10, 20, 30);   // 21
const COLORREF kSbGlyph = RGB(0, 0, 160);         // 8, the window text
const COLORREF kSbGlyphOff = RGB(0, 160, 0);      // 17, the grey text

// The mixes: face toward highlight at 1/2, 3/5, 4/5; shadow toward face at 1/5.
const COLORREF kSbTrack = RGB(150, 170, 190);
const COLORREF kSbHot = RGB(160, 180, 200);
const COLORREF kSbPressed = RGB(60, 80, 100);
const COLORREF kSbChannel = RGB(180, 200, 220);

class SliderKnownColours : public CExtPaintManager
{
public:
    void InitColorTable() override
    {
        CExtPaintManager::InitColorTable();
        SetColorAt(kSbFace, COLOR_3DFACE);
        SetColorAt(kSbShadow, COLOR_3DSHADOW);
        SetColorAt(kSbHighlight, COLOR_3DHILIGHT);
        SetColorAt(kSbDarkShadow, COLOR_3DDKSHADOW);
        SetColorAt(kSbGlyph, COLOR_WINDOWTEXT);
        SetColorAt(kSbGlyphOff, COLOR_GRAYTEXT);
    }
};

// The known colours installed for the test's life, and a grid to paint for.
struct SliderKnownColoursGrid
{
    PaintManagerScope pm;
    CellGridHost host;
    CExtGridWnd grid;
    bool Open()
    {
        return g_PaintManagerHolder.InstallPaintManager(new SliderKnownColours)
               && host.Open("GridCellInplaceSliderBrushTests")
               && grid.Create(&host, CRect(0, 0, 280, 150), 9, 0, WS_CHILD | WS_VISIBLE);
    }
};

std::string SliderColourText(COLORREF clr)
{
    return std::to_string(GetRValue(clr)) + "," + std::to_string(GetGValue(clr)) + "," + std::to_string(GetBValue(clr));
}

// The rows (horizontal) or columns (vertical) of a 100 x 18 or 18 x 100 canvas whose middle
// pixel has the colour, as a text of 0 and 1.
std::string SliderLines(const CellCanvas& canvas, bool bVertical, COLORREF clr)
{
    std::string s;
    for (int i = 0; i < 18; ++i)
        s += (bVertical ? canvas.At(i, 50) : canvas.At(50, i)) == clr ? '1' : '0';
    return s;
}
} // namespace

// Each part painted on its own into a 100 x 18 rectangle (18 x 100 for a vertical control); a
// control of total 100 and page 10 is enabled, one of page 100 is drawn disabled.
TEST(GridCellInplaceSliderBrushes, PartsInTheScrollBarColoursTable)
{
    struct Case
    {
        const char* szWhat;
        INT nArrow;  // 0: the slider look
        bool bVertical;
        ULONG nPage;
        INT nPart;
        bool bEnabled, bHighlighted, bPressed;
        COLORREF clrFill;      // the whole rectangle, or CLR_NONE: see szLines
        const char* szLines;   // the channel: the lines across the axis that hold clrFill; null: clrFill fills all
    };
    const COLORREF kSbWhite = RGB(255, 255, 255);
    const Case cases[] = {
        {"track, idle", 16, false, 10, 2, true, false, false, kSbTrack, nullptr},
        {"track, highlighted", 16, false, 10, 2, true, true, false, kSbHot, nullptr},
        {"track, highlighted but read-only", 16, false, 10, 2, false, true, false, kSbTrack, nullptr},
        {"track, highlighted but the page covers the total", 16, false, 100, 2, true, true, false, kSbTrack, nullptr},
        {"vertical track, highlighted", 16, true, 10, 2, true, true, false, kSbHot, nullptr},
        {"page area before, pressed", 16, false, 10, 3, true, false, true, kSbPressed, nullptr},
        {"page area after, pressed and highlighted", 16, false, 10, 4, true, true, true, kSbPressed, nullptr},
        {"page area after, highlighted", 16, false, 10, 4, true, true, false, kSbHot, nullptr},
        {"page area before, idle: nothing", 16, false, 10, 3, true, false, false, kSbWhite, nullptr},
        // The channel: the middle line 9 widened by one pixel, rows 8 and 9; shrunk by one on
        // every side nothing of its inside is left.
        {"slider channel, idle", 0, false, 10, 2, true, false, false, kSbPressed, "000000001100000000"},
        {"slider channel, highlighted", 0, false, 10, 2, true, true, false, kSbDarkShadow, "000000001100000000"},
        {"slider channel, highlighted but disabled", 0, false, 100, 2, true, true, false, kSbPressed,
         "000000001100000000"},
        {"vertical slider channel, highlighted", 0, true, 10, 2, true, true, false, kSbDarkShadow,
         "000000001100000000"},
        {"slider look, page areas: nothing", 0, false, 10, 3, true, true, true, kSbWhite, nullptr},
    };
    SliderKnownColoursGrid f;
    ASSERT_TRUE(f.Open());
    CExtGridWnd& grid = f.grid;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CExtGridCellInplaceSlider cell;
        if (c.bVertical)
            cell.ModifyStyleEx(0x100, 0);
        cell.TotalSet(100);
        cell.PageSet(c.nPage);
        cell.ArrowExtentHSet(c.nArrow);
        cell.ArrowExtentVSet(c.nArrow);
        cell.PositionSet(45);
        const int cx = c.bVertical ? 18 : 100, cy = c.bVertical ? 100 : 18;
        CellCanvas canvas(cx, cy);
        const RECT rc = {0, 0, cx, cy};
        cell.SliderPartPaint(canvas.dc(), c.nPart, rc, c.bEnabled, c.bHighlighted, c.bPressed, grid);
        if (c.szLines == nullptr)
        {
            EXPECT_EQ(cx * cy, canvas.Count(c.clrFill)) << "at the middle: " << SliderColourText(canvas.At(cx / 2, cy / 2));
        }
        else
        {
            EXPECT_EQ(c.szLines, SliderLines(canvas, c.bVertical, c.clrFill));
            // The rest stays as it was.
            EXPECT_EQ(cx * cy - 2 * 100, canvas.Count(kSbWhite));
        }
    }
}

// The whole control painted as a grid paints it: the idle track between the arrows, the
// highlighted one when the cell is focused and hovered; the arrows' glyphs in the window text
// colour, and in the grey text colour when the page covers the total.
TEST(GridCellInplaceSliderBrushes, TheControlAsTheCellPaintsIt)
{
    SliderKnownColoursGrid f;
    ASSERT_TRUE(f.Open());
    CExtGridWnd& grid = f.grid;
    struct Case
    {
        const char* szWhat;
        ULONG nPage;
        DWORD dwFlags;
        COLORREF clrTrack, clrGlyph;
    };
    const Case cases[] = {
        {"idle", 10, 0, kSbTrack, kSbGlyph},
        {"focused and hovered", 10, 0x40 | 0x3, kSbHot, kSbGlyph},
        {"the page covers the total", 100, 0, kSbTrack, kSbGlyphOff},
        {"the page covers the total, focused and hovered", 100, 0x40 | 0x3, kSbTrack, kSbGlyphOff},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CExtGridCellInplaceSlider cell;
        cell.TotalSet(100);
        cell.PageSet(c.nPage);
        cell.ArrowExtentHSet(16);
        cell.PositionSet(0);
        CellCanvas canvas(132, 18);
        const RECT rcContent = {0, 0, 132, 18}, rcNone = {0, 0, 0, 0};
        cell.PaintContentArea(rcContent, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcContent, rcContent, rcNone, 0x200,
                              c.dwFlags);
        canvas.SaveBmp(std::string("gridcell_inplace_slider_known_") + (c.nPage == 10 ? "on" : "off")
                       + (c.dwFlags != 0 ? "_hot" : "") + ".bmp");
        // Right of the thumb (position 0: 10 pixels from 16 on) the track shows, all rows.
        for (int y = 0; y < 18; ++y)
            EXPECT_EQ(SliderColourText(c.clrTrack), SliderColourText(canvas.At(100, y))) << y;
        const RECT rcFirst = {0, 0, 16, 18}, rcSecond = {116, 0, 132, 18};
        for (const RECT& rc : {rcFirst, rcSecond})
        {
            int nGlyph = 0, nOther = 0;
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x)
                {
                    const COLORREF clr = canvas.At(x, y);
                    nGlyph += clr == c.clrGlyph;
                    nOther += clr == (c.clrGlyph == kSbGlyph ? kSbGlyphOff : kSbGlyph);
                }
            EXPECT_GT(nGlyph, 0) << "arrow at " << rc.left;
            EXPECT_EQ(0, nOther) << "arrow at " << rc.left;
        }
    }
}
