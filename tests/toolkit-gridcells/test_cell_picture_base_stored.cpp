// The stored form of the picture base cell, which has no bitmap of its own: the layers of the
// extended cell, its drawing mode and a bitmap flag that is always 0. Loading a form that holds
// a bitmap reads past the bitmap's data and keeps nothing of it.
#include "CellStoredForm.h"
#include "GridCellsTestSupport.h"

#include <CExtGridCellPicture.h>
#include <CExtGridCellPictureBase.h>
#include <ExtBitmap.h>

#include <gtest/gtest.h>

TEST(GridCellPictureBase, StoredFormTable)
{
    CExtGridCellPictureBase fresh;
    CExtGridCellPictureBase filled;
    filled.ImageModeSet(3);
    filled.ModifyStyle(0x33, 0);
    struct Form
    {
        const char* szWhat;
        CExtGridCell* pCell;
        CellBytes expected;
    };
    // Style 0xC0000000: the extended cell's bit 0x40000000 and no in-place editing; without
    // pixels of its own the cell keeps the empty bit 0x80.
    const Form forms[] = {
        {"new", &fresh, CellsExLayersForm(0xC0000000, 0x80).U32(0).U32(0).b},
        {"mode 3, centred both ways", &filled, CellsExLayersForm(0xC0000033, 0x80).U32(3).U32(0).b},
    };
    for (const Form& f : forms)
        ExpectStoredFormBothWays(*f.pCell, f.expected, f.szWhat);

    // A picture cell's form with its bitmap: the base cell takes the mode, reads the bitmap's
    // data to its end and stores its own form again.
    CExtGridCellPicture picture;
    ASSERT_TRUE(picture.BitmapGet()->CreateFilled(RGB(0, 128, 255), CSize(3, 2)));
    picture.ImageModeSet(2);
    const CellBytes pictureForm = CellsStore([&](CArchive& ar) { picture.Serialize(ar); });
    const CellBytes bitmapForm = CellsStore([&](CArchive& ar) { picture.BitmapGet()->SerializeBitmap(ar); });
    ASSERT_EQ(CellsExLayersForm(0xC0000000, 0).U32(2).U32(1).Raw(bitmapForm).b, pictureForm);
    CExtGridCellPictureBase loaded;
    CellBytes withMark = pictureForm;
    for (BYTE n : {0x78, 0x56, 0x34, 0x12})
        withMark.push_back(n);
    DWORD dwAfter = 0;
    EXPECT_EQ(-1, CellsLoad(withMark, [&](CArchive& ar) {
        loaded.Serialize(ar);
        ar >> dwAfter;
    }));
    EXPECT_EQ(0x12345678u, dwAfter) << "the form is read to its end, not further";
    EXPECT_EQ(2, loaded.ImageModeGet());
    EXPECT_EQ(nullptr, loaded.BitmapGet());
    EXPECT_EQ(CellsExLayersForm(0xC0000000, 0).U32(2).U32(0).b,
              CellsStore([&](CArchive& ar) { loaded.Serialize(ar); }));
}
