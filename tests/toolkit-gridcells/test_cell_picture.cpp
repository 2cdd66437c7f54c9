// Picture cells: where each drawing mode puts the bitmap's pixels, measuring, comparing by size,
// assigning, the VARIANT, and the stored forms (a reference cell's bitmap is never touched by
// loading the cell).
#include "CellCanvas.h"
#include "CellStoredForm.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellPicture.h>
#include <CExtGridCellPictureRef.h>
#include <CExtGridCellString.h>
#include <CExtGridWnd.h>
#include <ExtBitmap.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
const COLORREF g_clrLeft = RGB(255, 0, 0);
const COLORREF g_clrRight = RGB(0, 0, 255);

// A bitmap whose left half is red and right half blue.
void TwoHalves(CExtBitmap& bmp, int cx, int cy)
{
    ASSERT_TRUE(bmp.CreateFilled(g_clrLeft, CSize(cx, cy)));
    const RECT rcRight = {cx / 2, 0, cx, cy};
    bmp.FillArea(g_clrRight, &rcRight);
}

// The columns of row y that show colour clr, as [first, last + 1); (0, 0) when none does.
std::pair<int, int> PictureRun(const CellCanvas& canvas, int y, COLORREF clr, int cx)
{
    int nFirst = -1, nLast = -1;
    for (int x = 0; x < cx; ++x)
        if (canvas.At(x, y) == clr)
        {
            if (nFirst < 0)
                nFirst = x;
            nLast = x;
        }
    return nFirst < 0 ? std::make_pair(0, 0) : std::make_pair(nFirst, nLast + 1);
}

void PaintInto(const CExtGridCell& cell, CExtGridWnd& grid, CellCanvas& canvas, const RECT& rc)
{
    cell.PaintText(rc, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rc, rc, rc, 0x200, 0);
}
} // namespace

TEST(GridCellPicture, DrawingModesPlaceThePixels)
{
    CExtGridWnd grid;
    // The text rectangle is 50 x 50 at (10, 10) on a 80 x 80 canvas.
    const RECT rc = {10, 10, 60, 60};
    struct Case
    {
        const char* szWhat;
        int nMode;
        DWORD dwStyle;
        SIZE szBitmap;
        RECT rcInk;         // all pixels drawn
        int nRow;           // a row to look at
        int nRedFrom, nRedTo, nBlueFrom, nBlueTo;
    };
    const Case cases[] = {
        // 100 x 50 fitted: 50 x 25 at the corner, halves of 25.
        {"fit", 3, 0, {100, 50}, {10, 10, 60, 35}, 20, 10, 35, 35, 60},
        // 100 x 50 filling: 100 x 50 moved 25 to the left, so the middle half shows.
        {"fill", 4, 0, {100, 50}, {10, 10, 60, 60}, 40, 10, 35, 35, 60},
        // 10 x 10 at natural size, centred: at offset 20 in both directions.
        {"natural, centred", 0, 0x33, {10, 10}, {30, 30, 40, 40}, 35, 30, 35, 35, 40},
        {"natural, right and bottom", 0, 0x22, {10, 10}, {50, 50, 60, 60}, 55, 50, 55, 55, 60},
        {"natural, left and top", 0, 0, {10, 10}, {10, 10, 20, 20}, 15, 10, 15, 15, 20},
        // Larger than the rectangle at natural size: squeezed into it.
        {"natural, squeezed", 0, 0, {100, 100}, {10, 10, 60, 60}, 30, 10, 35, 35, 60},
        // Tiled 20 x 10: red from 10, 30 and 50, blue from 20 and 40.
        {"tiled", 1, 0, {20, 10}, {10, 10, 60, 60}, 30, 10, 60, 20, 50},
        // Stretched over the rectangle widened by 2 on both sides (the canvas shows the overhang).
        {"stretched", 2, 0, {20, 10}, {8, 10, 62, 60}, 30, 8, 35, 35, 62},
        {"unknown mode", 7, 0, {20, 10}, {0, 0, 0, 0}, 30, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        CExtGridCellPicture cell;
        TwoHalves(*cell.BitmapGet(), c.szBitmap.cx, c.szBitmap.cy);
        cell.ImageModeSet(c.nMode);
        cell.ModifyStyle(c.dwStyle, 0);
        CellCanvas canvas(80, 80);
        PaintInto(cell, grid, canvas, rc);
        EXPECT_EQ(CRect(c.rcInk), CRect(canvas.Inked())) << c.szWhat;
        EXPECT_EQ(std::make_pair(c.nRedFrom, c.nRedTo), PictureRun(canvas, c.nRow, g_clrLeft, 80)) << c.szWhat;
        EXPECT_EQ(std::make_pair(c.nBlueFrom, c.nBlueTo), PictureRun(canvas, c.nRow, g_clrRight, 80)) << c.szWhat;
        canvas.SaveBmp((std::string("cell_picture_") + std::to_string(c.nMode) + "_" + std::to_string(c.dwStyle) + "_"
                     + std::to_string(c.szBitmap.cx) + ".bmp")
                       );
    }
    // No bitmap, an empty one, or a suppressed value: nothing.
    CExtGridCellPicture empty;
    CExtGridCellPictureRef none;
    CExtGridCellPicture suppressed;
    TwoHalves(*suppressed.BitmapGet(), 10, 10);
    suppressed.ModifyStyleEx(0x100000, 0);
    for (const CExtGridCell* p : {(const CExtGridCell*)&empty, (const CExtGridCell*)&none,
                                  (const CExtGridCell*)&suppressed})
    {
        CellCanvas canvas(80, 80);
        PaintInto(*p, grid, canvas, rc);
        const RECT rcInk = canvas.Inked();
        EXPECT_TRUE(::IsRectEmpty(&rcInk)) << p->GetRuntimeClass()->m_lpszClassName;
    }
}

// The plain passes (printing and the like) draw the picture off-screen over the cell's whole
// extended rectangle, filled first with the target's background colour: the picture's pixels as
// on the screen, the background colour around them up to the extended rectangle, nothing beyond.
TEST(GridCellPicture, PlainPassesDrawOverTheBackgroundTable)
{
    CExtGridWnd grid;
    const RECT rcText = {10, 10, 60, 60}, rcExtra = {5, 5, 70, 70};
    const COLORREF clrBack = RGB(0, 200, 0);
    struct Case
    {
        DWORD dwFlags;
        int nMode;
        SIZE szBitmap;
        int nRow;
        int nRedFrom, nRedTo, nBlueFrom, nBlueTo;
    };
    const Case cases[] = {
        {0x400, 0, {10, 10}, 15, 10, 15, 15, 20},
        {0x800, 0, {10, 10}, 15, 10, 15, 15, 20},
        {0x1000, 0, {10, 10}, 15, 10, 15, 15, 20},
        {0x400, 3, {100, 50}, 20, 10, 35, 35, 60},
        {0x1C00, 4, {100, 50}, 40, 10, 35, 35, 60},
    };
    for (const Case& c : cases)
    {
        CExtGridCellPicture cell;
        TwoHalves(*cell.BitmapGet(), c.szBitmap.cx, c.szBitmap.cy);
        cell.ImageModeSet(c.nMode);
        CellCanvas canvas(80, 80);
        canvas.dc().SetBkColor(clrBack);
        cell.PaintText(rcText, grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcExtra, rcText, rcText, 0x200, c.dwFlags);
        canvas.SaveBmp("cell_picture_plain_" + std::to_string(c.dwFlags) + "_" + std::to_string(c.nMode) + ".bmp");
        EXPECT_EQ(CRect(rcExtra), CRect(canvas.Inked())) << std::hex << c.dwFlags << " mode " << c.nMode;
        EXPECT_EQ(std::make_pair(c.nRedFrom, c.nRedTo), PictureRun(canvas, c.nRow, g_clrLeft, 80)) << c.dwFlags;
        EXPECT_EQ(std::make_pair(c.nBlueFrom, c.nBlueTo), PictureRun(canvas, c.nRow, g_clrRight, 80)) << c.dwFlags;
        // Around the picture, inside the extended rectangle: the background colour.
        EXPECT_EQ(clrBack, canvas.At(6, 6)) << c.dwFlags;
        EXPECT_EQ(clrBack, canvas.At(65, 65)) << c.dwFlags;
        EXPECT_EQ(clrBack, canvas.At(62, 12)) << c.dwFlags;
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(72, 72)) << c.dwFlags;
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(2, 40)) << c.dwFlags;
    }
}

TEST(GridCellPicture, MeasuresComparesAndAssigns)
{
    CExtGridWnd grid;
    CDC dc;
    dc.Attach(::GetDC(nullptr));
    const RECT rc = {0, 0, 50, 50};
    CExtGridCellPicture cell;
    EXPECT_FALSE(cell.IsEmpty());
    EXPECT_EQ(0u, cell.GetStyleEx() & 0x80);
    EXPECT_EQ(CSize(4, 4), cell.MeasureCellSize(&grid, dc, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(CSize(0, 0), cell.MeasureTextSize(grid, dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0));
    TwoHalves(*cell.BitmapGet(), 30, 12);
    struct Case
    {
        int nMode;
        CSize szText, szCell;
    };
    for (const Case& c : {Case{0, {30, 12}, {34, 16}}, Case{1, {30, 12}, {34, 16}}, Case{2, {0, 0}, {34, 16}},
                          Case{4, {0, 0}, {34, 16}}})
    {
        cell.ImageModeSet(c.nMode);
        EXPECT_EQ(c.szText, cell.MeasureTextSize(grid, dc, 0, 0, 0, 0, 0, 0, rc, rc, rc, 0)) << c.nMode;
        EXPECT_EQ(c.szCell, cell.MeasureCellSize(&grid, dc, 0, 0, 0, 0, 0, 0, 0)) << c.nMode;
    }
    ::ReleaseDC(nullptr, dc.Detach());

    // Emptying marks the cell empty; a change of the pixels marks it as holding a value again.
    cell.Empty();
    EXPECT_NE(0u, cell.GetStyleEx() & 0x80);
    EXPECT_TRUE(cell.BitmapGet()->IsEmpty());
    TwoHalves(*cell.BitmapGet(), 3, 4);
    EXPECT_EQ(0u, cell.GetStyleEx() & 0x80);

    // Present above absent, then the squared diagonal; 3 x 4 and 4 x 3 fall to the layers.
    CExtGridCellPicture wide, none;
    TwoHalves(*wide.BitmapGet(), 4, 3);
    EXPECT_EQ(1, cell.CompareEx(none, 0, 0));
    EXPECT_EQ(-1, none.CompareEx(cell, 0, 0));
    EXPECT_EQ(0, cell.CompareEx(wide, 0, 0));
    wide.ModifyStyle(0x1, 0);
    EXPECT_EQ(cell.CExtGridCellEx::CompareEx(wide, 0, 0), cell.CompareEx(wide, 0, 0));
    CExtGridCellPicture big;
    TwoHalves(*big.BitmapGet(), 5, 5);
    EXPECT_EQ(-1, cell.CompareEx(big, 0, 0));
    EXPECT_EQ(1, big.CompareEx(cell, 0, 0));
    CExtBitmap shared;
    TwoHalves(shared, 6, 6);
    CExtGridCellPictureRef ref(nullptr, &shared);
    EXPECT_EQ(1, ref.CompareEx(big, 0, 0));

    // Assigning: a picture cell copies the mode and the pixels; from a text cell mode 0, no bitmap.
    big.ImageModeSet(3);
    CExtGridCellPicture copy;
    copy.Assign(big);
    EXPECT_EQ(3, copy.ImageModeGet());
    EXPECT_EQ(CSize(5, 5), CSize(copy.BitmapGet()->GetSize()));
    EXPECT_EQ(g_clrRight, copy.BitmapGet()->GetPixelColor(4, 0));
    copy.Assign(ref);
    EXPECT_EQ(CSize(6, 6), CSize(copy.BitmapGet()->GetSize()));
    CExtGridCellString text;
    text.TextSet("Bild");
    copy.Assign(text);
    EXPECT_EQ(0, copy.ImageModeGet());
    EXPECT_TRUE(copy.BitmapGet()->IsEmpty());
    // A reference cell takes another reference's bitmap and keeps its own mode.
    CExtGridCellPictureRef other(nullptr, nullptr);
    other.ImageModeSet(4);
    other.Assign(ref);
    EXPECT_EQ(&shared, other.BitmapGet());
    EXPECT_EQ(4, other.ImageModeGet());
    other.Assign(big);
    EXPECT_EQ(&shared, other.BitmapGet());
    // A clone points at the same bitmap in the same mode, on the heap and through an allocator.
    ref.ImageModeSet(3);
    CCellsCountingMalloc malloc;
    for (IMalloc* pMalloc : {(IMalloc*)nullptr, (IMalloc*)&malloc})
    {
        CExtGridCell* pClone = ref.Clone(pMalloc);
        ASSERT_NE(nullptr, pClone);
        EXPECT_EQ(&shared, static_cast<CExtGridCellPictureRef*>(pClone)->BitmapGet());
        EXPECT_EQ(3, static_cast<CExtGridCellPictureRef*>(pClone)->ImageModeGet());
        if (pMalloc == nullptr)
            delete pClone;
        else
            CExtGridCell::DestroyAndFree(pClone, pMalloc);
    }

    // The VARIANT: an OLE picture of the bitmap, nothing without one.
    VARIANT v;
    ::VariantInit(&v);
    big.VariantGet(&v);
    ASSERT_EQ(VT_DISPATCH, v.vt);
    EXPECT_NE(nullptr, v.pdispVal);
    ::VariantClear(&v);
    none.VariantGet(&v);
    EXPECT_EQ(VT_EMPTY, v.vt);
}

TEST(GridCellPicture, StoredFormsAndReferencedBitmapKept)
{
    CExtGridCellPicture filled;
    TwoHalves(*filled.BitmapGet(), 4, 2);
    filled.ImageModeSet(2);
    const CellBytes bitmapForm = CellsStore([&](CArchive& ar) { filled.BitmapGet()->SerializeBitmap(ar); });
    ASSERT_FALSE(bitmapForm.empty());
    CExtGridCellPicture fresh;
    CExtBitmap shared;
    TwoHalves(shared, 6, 6);
    CExtGridCellPictureRef ref(nullptr, &shared);
    ref.ImageModeSet(4);
    struct Form
    {
        const char* szWhat;
        CExtGridCell* pCell;
        CellBytes expected;
    };
    const Form forms[] = {
        {"picture", &filled, CellsExLayersForm(0xC0000000, 0).U32(2).U32(1).Raw(bitmapForm).b},
        {"new picture", &fresh, CellsExLayersForm(0xC0000000, 0).U32(0).U32(0).b},
        // The reference cell has no pixels of its own to mark it as holding a value.
        {"reference", &ref, CellsExLayersForm(0xC0000000, 0x80).U32(4).U32(0).b},
    };
    for (const Form& f : forms)
        ExpectStoredFormBothWays(*f.pCell, f.expected, f.szWhat);
    CExtGridCellPicture loaded;
    ASSERT_EQ(-1, CellsLoad(forms[0].expected, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(2, loaded.ImageModeGet());
    EXPECT_EQ(CSize(4, 2), CSize(loaded.BitmapGet()->GetSize()));
    EXPECT_EQ(g_clrLeft, loaded.BitmapGet()->GetPixelColor(0, 1));
    EXPECT_EQ(g_clrRight, loaded.BitmapGet()->GetPixelColor(3, 0));
    // A reference cell loading a picture cell's form (bitmap data included) reads past the data
    // and leaves the bitmap it points at as it was.
    for (const CellBytes* pForm : {&forms[0].expected, &forms[2].expected})
    {
        ASSERT_EQ(-1, CellsLoad(*pForm, [&](CArchive& ar) { ref.Serialize(ar); }));
        EXPECT_EQ(&shared, ref.BitmapGet());
        ASSERT_FALSE(shared.IsEmpty());
        EXPECT_EQ(CSize(6, 6), CSize(shared.GetSize()));
        EXPECT_EQ(g_clrLeft, shared.GetPixelColor(0, 0));
        EXPECT_EQ(g_clrRight, shared.GetPixelColor(5, 5));
    }
    EXPECT_EQ(4, ref.ImageModeGet());
}
