// In-place slider cells: the maximum position by page and look, the layout of track, thumb and
// page areas, Alt with the navigation keys, typed positions limited to the total, and the
// stored form assembled by hand.
#include "CellCanvas.h"
#include "GridCellsTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellInplaceSlider.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>

namespace
{
class SliderHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellSliderTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "SliderHost", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr) != FALSE;
    }
    ~SliderHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// Holds Alt down in the thread's key state while it lives.
struct AltHeld
{
    AltHeld()
    {
        ::GetKeyboardState(m_saved);
        BYTE keys[256];
        memcpy(keys, m_saved, sizeof keys);
        keys[VK_MENU] = 0x80;
        keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
        ::SetKeyboardState(keys);
    }
    ~AltHeld() { ::SetKeyboardState(m_saved); }
    BYTE m_saved[256];
};
} // namespace

TEST(GridCellInplaceSlider, MaximumPositionAndLayout)
{
    struct Max
    {
        ULONG nTotal, nPage;
        INT nArrow;
        ULONG nMax;
    };
    const Max maxima[] = {{100, 10, 0, 100}, {100, 10, 16, 90}, {100, 100, 16, 0}, {100, 150, 0, 0}, {0, 0, 0, 0}};
    for (const Max& m : maxima)
    {
        CExtGridCellInplaceSlider cell;
        cell.TotalSet(m.nTotal);
        cell.PageSet(m.nPage);
        cell.ArrowExtentHSet(m.nArrow);
        EXPECT_EQ(m.nMax, cell.ScrollMaxGet()) << m.nTotal << " " << m.nPage << " " << m.nArrow;
    }

    // A scroll bar whose track is 100 pixels (132 less two 16-pixel arrows): a 10-pixel thumb
    // 45 pixels into the track at position 45 of 90.
    CExtGridCellInplaceSlider bar;
    bar.TotalSet(100);
    bar.PageSet(10);
    bar.ArrowExtentHSet(16);
    bar.PositionSet(45);
    RECT parts[CExtGridCellInplaceSlider::PART_COUNT];
    const RECT rcContent = {0, 0, 132, 18};
    bar.SliderLayoutCalc(rcContent, parts);
    EXPECT_EQ(CRect(0, 0, 132, 18), CRect(parts[1]));
    EXPECT_EQ(CRect(16, 0, 116, 18), CRect(parts[2]));
    EXPECT_EQ(CRect(0, 0, 16, 18), CRect(parts[5]));
    EXPECT_EQ(CRect(116, 0, 132, 18), CRect(parts[6]));
    EXPECT_EQ(CRect(61, 0, 71, 18), CRect(parts[7]));
    EXPECT_EQ(CRect(16, 0, 61, 18), CRect(parts[3]));
    EXPECT_EQ(CRect(71, 0, 116, 18), CRect(parts[4]));
    // At the ends one page area goes.
    bar.PositionSet(0);
    bar.SliderLayoutCalc(rcContent, parts);
    EXPECT_TRUE(::IsRectEmpty(&parts[3]));
    EXPECT_EQ(CRect(16, 0, 26, 18), CRect(parts[7]));
    // A page covering the total: no thumb, nothing to track.
    bar.PageSet(100);
    bar.SliderLayoutCalc(rcContent, parts);
    EXPECT_TRUE(::IsRectEmpty(&parts[7]));
    EXPECT_TRUE(::IsRectEmpty(&parts[3]));
    EXPECT_TRUE(::IsRectEmpty(&parts[4]));
    // A bar extent keeps the rest of the content beside the bar; vertical with style 0x100.
    CExtGridCellInplaceSlider side;
    side.TotalSet(10);
    side.BarExtentVSet(40);
    side.ModifyStyleEx(0x100, 0);
    const RECT rcTall = {0, 0, 20, 100};
    side.SliderLayoutCalc(rcTall, parts);
    EXPECT_EQ(CRect(0, 0, 20, 60), CRect(parts[0]));
    EXPECT_EQ(CRect(0, 60, 20, 100), CRect(parts[1]));
    EXPECT_EQ(CRect(0, 60, 20, 66), CRect(parts[7])); // slider look without page: a 6-pixel thumb
}

TEST(GridCellInplaceSlider, KeysTypedPositionsAndStoredForm)
{
    PaintManagerScope pm;
    SliderHost host;
    ASSERT_TRUE(host.Open());
    CExtGridWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 280, 150), 9, 0, WS_CHILD | WS_VISIBLE));
    CExtGridCellInplaceSlider cell;
    cell.TotalSet(200);
    cell.PageSet(10);
    cell.PositionSet(3);
    {
        AltHeld alt;
        EXPECT_TRUE(cell.OnSysKey(grid, true, VK_PRIOR, 1, 0));
        EXPECT_EQ(3u, cell.PositionGet());
    }
    // Typed: a number above the total stores the total; a text that is no number stores 0.
    cell.OnInplaceControlTextChanged(nullptr, grid, 0, 0, 0, 0, "250", true);
    EXPECT_EQ(200u, cell.PositionGet());
    cell.OnInplaceControlTextChanged(nullptr, grid, 0, 0, 0, 0, "17", false);
    EXPECT_EQ(200u, cell.PositionGet());
    cell.OnInplaceControlTextChanged(nullptr, grid, 0, 0, 0, 0, "17", true);
    EXPECT_EQ(17u, cell.PositionGet());
    // Lowering the total lowers the position.
    cell.TotalSet(12);
    EXPECT_EQ(12u, cell.PositionGet());
    // Steps stop at the ends.
    CExtGridCellInplaceSlider steps;
    steps.TotalSet(2);
    EXPECT_FALSE(steps.OnQueryEnabledDecrement(grid, 0, 0, 0, 0));
    EXPECT_TRUE(steps.OnValueIncrement(grid, 0, 0, 0, 0));
    EXPECT_TRUE(steps.OnValueIncrement(grid, 0, 0, 0, 0));
    EXPECT_FALSE(steps.OnValueIncrement(grid, 0, 0, 0, 0));
    EXPECT_EQ(2u, steps.PositionGet());

    // The label is the text; the position is not touched by it.
    CExtGridCellInplaceSlider stored;
    stored.TotalSet(100);
    stored.PageSet(10);
    stored.ArrowExtentHSet(16);
    stored.ArrowExtentVSet(15);
    stored.BarExtentHSet(-1);
    stored.BarExtentVSet(40);
    stored.PositionSet(45);
    stored.TextSet("Pegel");
    CString strText;
    stored.TextGet(strText);
    EXPECT_STREQ("Pegel", strText);
    EXPECT_EQ(45u, stored.PositionGet());
    const CellBytes expected = CellsExLayersForm(0x40000000, 0x200)
                                   .U16(VT_UI4).U32(45).Str("Pegel").U32(100).U32(10).U32(16).U32(15)
                                   .U32(0xFFFFFFFF).U32(40).b;
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { stored.Serialize(ar); }));
    CObject* pObject = nullptr;
    ASSERT_EQ(-1, CellsLoad(CellsObjectForm("CExtGridCellInplaceSlider", expected),
                            [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }));
    std::unique_ptr<CExtGridCellInplaceSlider> pRead(static_cast<CExtGridCellInplaceSlider*>(pObject));
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(expected, CellsStore([&](CArchive& ar) { pRead->Serialize(ar); }));
    EXPECT_EQ(90u, pRead->ScrollMaxGet());
}

namespace
{
// Paints the control of a cell into a 132 x 18 content area at the canvas's origin.
void SliderPaint(const CExtGridCellInplaceSlider& cell, CExtGridWnd& grid, CellCanvas& canvas, DWORD dwFlags = 0)
{
    const RECT rcContent = {0, 0, 132, 18};
    const RECT rcNone = {0, 0, 0, 0};
    cell.PaintContentArea(rcContent, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcContent, rcContent, rcNone, 0x200,
                          dwFlags);
}

// The columns of row y in [xFrom, xTo) whose colour differs from clr: (first, last), or (-1, -1).
std::pair<int, int> SliderOtherColumns(const CellCanvas& canvas, int y, int xFrom, int xTo, COLORREF clr)
{
    int nFirst = -1, nLast = -1;
    for (int x = xFrom; x < xTo; ++x)
        if (canvas.At(x, y) != clr)
        {
            if (nFirst < 0)
                nFirst = x;
            nLast = x;
        }
    return {nFirst, nLast};
}

bool SliderHasColour(const CellCanvas& canvas, const RECT& rc, COLORREF clr)
{
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (canvas.At(x, y) == clr)
                return true;
    return false;
}
} // namespace

// The control's pixels: a scroll bar of two 16-pixel arrows around a 100-pixel track whose
// thumb is 10 pixels wide and 45 pixels in at position 45 of 90; the page areas show the
// track; the arrows carry glyphs in the text colour, grey when the page covers the total (no
// thumb then). The slider look draws a channel along the middle and a 6-pixel thumb. An empty
// cell draws nothing.
TEST(GridCellInplaceSlider, ControlPixels)
{
    PaintManagerScope pm;
    SliderHost host;
    ASSERT_TRUE(host.Open());
    CExtGridWnd grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 280, 150), 9, 0, WS_CHILD | WS_VISIBLE));
    const COLORREF clrText = ::GetSysColor(COLOR_BTNTEXT), clrGrey = ::GetSysColor(COLOR_GRAYTEXT);
    const RECT rcFirstArrow = {0, 0, 16, 18}, rcSecondArrow = {116, 0, 132, 18};

    CExtGridCellInplaceSlider bar;
    bar.TotalSet(100);
    bar.PageSet(10);
    bar.ArrowExtentHSet(16);
    bar.PositionSet(45);
    CellCanvas canvas(132, 18);
    SliderPaint(bar, grid, canvas);
    canvas.SaveBmp("gridcell_inplace_slider_bar.bmp");
    const COLORREF clrTrack = canvas.At(20, 9);
    EXPECT_NE(RGB(255, 255, 255), clrTrack);
    // Only the thumb breaks the track: columns 61 to 70.
    EXPECT_EQ(std::make_pair(61, 70), SliderOtherColumns(canvas, 9, 16, 116, clrTrack));
    for (int y = 0; y < 18; ++y)
        EXPECT_EQ(clrTrack, canvas.At(17, y)) << y;
    EXPECT_TRUE(SliderHasColour(canvas, rcFirstArrow, clrText));
    EXPECT_TRUE(SliderHasColour(canvas, rcSecondArrow, clrText));
    // Highlighted (focused and hovered), the track takes another colour.
    CellCanvas hot(132, 18);
    SliderPaint(bar, grid, hot, 0x40 | 0x3);
    EXPECT_NE(clrTrack, hot.At(20, 9));
    EXPECT_NE(RGB(255, 255, 255), hot.At(20, 9));

    // The page covers the total: disabled, no thumb, grey glyphs.
    CExtGridCellInplaceSlider full;
    full.TotalSet(100);
    full.PageSet(100);
    full.ArrowExtentHSet(16);
    CellCanvas disabled(132, 18);
    SliderPaint(full, grid, disabled);
    disabled.SaveBmp("gridcell_inplace_slider_disabled.bmp");
    EXPECT_EQ(std::make_pair(-1, -1), SliderOtherColumns(disabled, 9, 16, 116, disabled.At(20, 9)));
    EXPECT_FALSE(SliderHasColour(disabled, rcSecondArrow, clrText));
    EXPECT_TRUE(SliderHasColour(disabled, rcSecondArrow, clrGrey));

    // The slider look: position 45 of 100 puts the 6-pixel thumb MulDiv(126, 45, 100) = 57 in.
    CExtGridCellInplaceSlider slider;
    slider.TotalSet(100);
    slider.PositionSet(45);
    // On magenta: the thumb's light edge is white.
    const COLORREF clrUnder = RGB(255, 0, 255);
    CellCanvas look(132, 18);
    look.dc().FillSolidRect(0, 0, 132, 18, clrUnder);
    SliderPaint(slider, grid, look);
    look.SaveBmp("gridcell_inplace_slider_look.bmp");
    EXPECT_EQ(std::make_pair(57, 62), SliderOtherColumns(look, 2, 0, 132, clrUnder));
    // The channel: the middle line (row 9) widened by one pixel, [8, 10), across; nothing
    // above or below it beside the thumb.
    for (int y = 0; y < 18; ++y)
        EXPECT_EQ(y >= 8 && y < 10, look.At(20, y) != clrUnder) << y;

    slider.Empty();
    CellCanvas empty(132, 18);
    SliderPaint(slider, grid, empty);
    EXPECT_EQ(132 * 18, empty.Count(RGB(255, 255, 255))) << "an empty cell draws nothing";
}
