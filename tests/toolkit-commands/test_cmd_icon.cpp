// Command icons: state images, transparency, painting, copying.
#include <gtest/gtest.h>

#include <ExtCmdIcon.h>

#include <framework/archive.h>
#include <framework/exceptions.h>
#include <framework/file.h>

namespace {

// A 24-bit DIB section w x h filled by f(x, y).
template <class F>
HBITMAP MakeSection(int w, int h, F f)
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height makes the section top-down, so row 0 comes first in memory and y * w + x
    // finds the pixel.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    // With 32 bits a pixel fills exactly one DWORD and the rows need no padding.
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    auto* px = static_cast<DWORD*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const COLORREF c = f(x, y);
            // A COLORREF keeps red in the low byte, a DIB pixel keeps blue there, so the channels
            // are swapped: RGB(200, 30, 30) is 0x001E1EC8 and is stored as 0x00C81E1E. The top
            // byte stays 0.
            px[y * w + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    // The caller owns the handle. AssignFromHBITMAP consumes it; a test that keeps the bitmap
    // deletes it itself.
    return hbm;
}

BYTE AlphaAt(const CExtBitmap& bmp, int x, int y)
{
    // Starts at 0, so a call that wrote no alpha would read as transparent.
    BYTE a = 0;
    bmp.GetPixelColor(x, y, &a);
    return a;
}

TEST(CmdIcon, MagentaBecomesTransparentAndNearMagentaStays)
{
    // Both rows are alike: the key colour, two colours one step away from it in a single channel,
    // and an unrelated one. Only an exact match may turn transparent.
    HBITMAP hbm = MakeSection(4, 2, [](int x, int) {
        const COLORREF row[4] = {RGB(255, 0, 255), RGB(254, 0, 255), RGB(255, 0, 254),
                                 RGB(10, 20, 30)};
        return row[x];
    });
    CExtCmdIcon icon;
    icon.AssignFromHBITMAP(hbm, RGB(255, 0, 255));
    ASSERT_FALSE(icon.IsEmpty());
    EXPECT_EQ(4, icon.GetSize().cx);
    EXPECT_EQ(2, icon.GetSize().cy);
    const BYTE expected[4] = {0, 255, 255, 255};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(expected[x], AlphaAt(icon.m_bmpNormal, x, y)) << x << "," << y;
    EXPECT_EQ(RGB(10, 20, 30), icon.m_bmpNormal.GetPixelColor(3, 1));
    // The handle was consumed.
    EXPECT_EQ(0, ::GetObjectA(hbm, 0, nullptr));
}

TEST(CmdIcon, StateImagesAreGeneratedOnDemandAndClearedOnChange)
{
    CExtCmdIcon icon;
    icon.AssignFromHBITMAP(MakeSection(8, 8, [](int, int) { return RGB(200, 30, 30); }));
    ASSERT_FALSE(icon.IsEmpty());
    EXPECT_TRUE(icon.m_bmpDisabled.IsEmpty());
    for (int state = 1; state <= 3; ++state) {
        // Emptied in every round, so the GetStateBitmap call below has to build the disabled image
        // again. It does so for hot and pressed too, although those return the main bitmap.
        icon.ClearGeneratedStates();
        CExtBitmap& bmp = icon.GetStateBitmap(state, nullptr);
        EXPECT_FALSE(icon.m_bmpDisabled.IsEmpty()) << state;
        // The disabled image is grey and half transparent; hot and pressed fall back to
        // the main bitmap.
        if (state == 1) {
            EXPECT_EQ(&icon.m_bmpDisabled, &bmp);
            const COLORREF c = bmp.GetPixelColor(4, 4);
            EXPECT_EQ(GetRValue(c), GetGValue(c));
            EXPECT_EQ(GetGValue(c), GetBValue(c));
            // Half of 255 is not a whole number, hence the tolerance of one.
            EXPECT_NEAR(128, AlphaAt(bmp, 4, 4), 1);
        } else {
            EXPECT_EQ(&icon.m_bmpNormal, &bmp) << state;
        }
    }
    EXPECT_EQ(&icon.m_bmpNormal, &icon.GetStateBitmap(0, nullptr));
    icon.OnSysColorChange(nullptr);   // empties and rebuilds
    EXPECT_FALSE(icon.m_bmpDisabled.IsEmpty());
    icon.ClearGeneratedStates();
    EXPECT_TRUE(icon.m_bmpDisabled.IsEmpty());

    // An owner-supplied disabled image is kept.
    icon.m_bmpDisabled.CreateFilled(RGB(1, 2, 3), SIZE{8, 8});
    icon.m_dwFlags = CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_DISABLED;
    // With the persistent flag set nothing is generated and the call returns false; the theme
    // change below must leave the owner's colour alone as well.
    EXPECT_FALSE(icon.GenerateDisabled(nullptr));
    icon.OnThemeChanged(nullptr, 0, 0);
    EXPECT_EQ(RGB(1, 2, 3), icon.m_bmpDisabled.GetPixelColor(0, 0));
}

TEST(CmdIcon, CopyKeepsOnlyOwnerSuppliedStates)
{
    CExtCmdIcon a;
    a.m_bmpNormal.CreateFilled(RGB(9, 9, 9), SIZE{4, 4});
    a.GenerateDisabled(nullptr);
    ASSERT_FALSE(a.m_bmpDisabled.IsEmpty());
    CExtCmdIcon b(a);
    EXPECT_FALSE(b.IsEmpty());
    // With no flag set the disabled image counts as generated, so the copy leaves it out and can
    // build its own on demand.
    EXPECT_TRUE(b.m_bmpDisabled.IsEmpty());
    // The image is still the generated one. The flag alone makes it count as the owner's, and the
    // assignment then copies both.
    a.m_dwFlags = 1;
    b = a;
    EXPECT_FALSE(b.m_bmpDisabled.IsEmpty());
    EXPECT_EQ(1u, b.m_dwFlags);

    EXPECT_TRUE(b.ScaleToSize(SIZE{4, 4}));
    // Scaling covers the state images too: the disabled bitmap also goes from 4 x 4 to 8 x 6. A
    // zero width is refused.
    EXPECT_TRUE(b.ScaleToSize(SIZE{8, 6}));
    EXPECT_EQ(8, b.GetSize().cx);
    EXPECT_EQ(6, b.m_bmpDisabled.GetSize().cy);
    EXPECT_FALSE(b.ScaleToSize(SIZE{0, 6}));
    b.Empty();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(0u, b.m_dwFlags);
}

TEST(CmdIcon, PaintsTheStateImageAndNothingWhenInvisible)
{
    CExtCmdIcon icon;
    // Columns 0 and 1 have the key colour and become transparent; columns 2 and 3 stay blue.
    icon.AssignFromHBITMAP(MakeSection(4, 4, [](int x, int) {
        return x < 2 ? RGB(255, 0, 255) : RGB(0, 0, 200);
    }), RGB(255, 0, 255));
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP target = MakeSection(8, 8, [](int, int) { return RGB(255, 255, 255); });
    HGDIOBJ old = ::SelectObject(dc, target);
    // With -1 for width and height the icon is painted in its own size, which is why x 5 is still
    // white after the normal paint.
    icon.PaintAt(nullptr, dc, 0, 0, -1, -1, CExtCmdIcon::__PAINT_INVISIBLE);
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc, 3, 0));
    icon.PaintAt(nullptr, dc, 0, 0, -1, -1, CExtCmdIcon::__PAINT_NORMAL);
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc, 0, 0));   // transparent part
    EXPECT_EQ(RGB(0, 0, 200), ::GetPixel(dc, 3, 0));
    EXPECT_EQ(RGB(255, 255, 255), ::GetPixel(dc, 5, 0));   // outside the icon
    icon.PaintAt(nullptr, dc, 4, 4, -1, -1, CExtCmdIcon::__PAINT_DISABLED);
    // The icon was painted at 4,4, so the target pixel 7,4 is its pixel 3,0, an opaque one. Blue
    // has become grey, with red and blue equal.
    const COLORREF dis = ::GetPixel(dc, 7, 4);
    EXPECT_EQ(GetRValue(dis), GetBValue(dis));
    EXPECT_NE(RGB(255, 255, 255), dis);
    ::SelectObject(dc, old);
    ::DeleteObject(target);
    ::DeleteDC(dc);
}

TEST(CmdIcon, SyntheticMarkIcons)
{
    CExtCmdIcon check;
    // A zero width is refused.
    EXPECT_FALSE(check.CreateCheckMarkIcon(nullptr, RGB(0, 0, 0), COLORREF(-1), 0, 16));
    ASSERT_TRUE(check.CreateCheckMarkIcon(nullptr, RGB(255, 0, 255), COLORREF(-1), 16, 16));
    // Background 0x80FF80 for a magenta mark; it is the transparent colour.
    EXPECT_EQ(0, AlphaAt(check.m_bmpNormal, 0, 0));
    EXPECT_EQ(RGB(128, 255, 128), check.m_bmpNormal.GetPixelColor(0, 0));

    CExtCmdIcon radio;
    ASSERT_TRUE(radio.CreateRadioIcon(nullptr, RGB(0, 0, 0), COLORREF(-1), 16, 16));
    EXPECT_EQ(0, AlphaAt(radio.m_bmpNormal, 0, 0));
    EXPECT_EQ(255, AlphaAt(radio.m_bmpNormal, 8, 8));
    EXPECT_EQ(RGB(0, 0, 0), radio.m_bmpNormal.GetPixelColor(7, 7));

    CExtCmdIcon empty;
    ASSERT_TRUE(empty.CreateEmptyIcon(nullptr, COLORREF(-1), 5, 3));
    EXPECT_EQ(5, empty.GetSize().cx);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(0, AlphaAt(empty.m_bmpNormal, x, 1));
}

} // namespace

namespace {

TEST(CmdIcon, ArchiveFormKeepsOwnerSuppliedStatesOnly)
{
    struct Row { DWORD flags; bool disabledKept; };
    // The same icon with a disabled image is stored twice; only the row with flag 1 gets that
    // image back.
    const Row rows[] = {{0, false}, {1, true}};
    for (const Row& r : rows) {
        CExtCmdIcon icon;
        icon.m_bmpNormal.CreateFilled(RGB(200, 10, 10), SIZE{6, 5});
        icon.m_bmpDisabled.CreateFilled(RGB(90, 90, 90), SIZE{6, 5});
        icon.m_dwFlags = r.flags;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            icon.SerializeIcon(ar);
            // Closing flushes the archive's buffer into the memory file; before that the file may
            // lack the last bytes.
            ar.Close();
        }
        file.Seek(0, CFile::begin);
        CExtCmdIcon loaded;
        loaded.m_bmpHover.CreateFilled(RGB(1, 1, 1), SIZE{2, 2});   // replaced by the load
        {
            CArchive ar(&file, CArchive::load);
            loaded.SerializeIcon(ar);
        }
        EXPECT_EQ(r.flags, loaded.m_dwFlags);
        EXPECT_EQ(6, loaded.GetSize().cx);
        EXPECT_EQ(RGB(200, 10, 10), loaded.m_bmpNormal.GetPixelColor(2, 2));
        // The stored icon had no hover image, so loading has to empty the one set above and not
        // merely leave it.
        EXPECT_TRUE(loaded.m_bmpHover.IsEmpty());
        EXPECT_EQ(r.disabledKept, !loaded.m_bmpDisabled.IsEmpty()) << r.flags;
    }
    // A truncated archive reaches the caller as the archive exception.
    CMemFile shortFile;
    // Only the flag word is written, so loading runs out of data when it goes on to the bitmaps.
    const DWORD flags = 1;
    shortFile.Write(&flags, sizeof(flags));
    shortFile.Seek(0, CFile::begin);
    CArchive ar(&shortFile, CArchive::load);
    CExtCmdIcon icon;
    bool thrown = false;
    try {
        icon.SerializeIcon(ar);
    } catch (CException* e) {
        thrown = true;
        // The exception is caught by pointer and has to be released with Delete.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
}

} // namespace
