// Icon buttons: the image of each state, an icon larger than the button centred and cut
// evenly, the focus rectangle (never on a control bar).
#include "ButtonTestSupport.h"

#include <CExtIconButton.h>

using namespace btntest;

namespace {

// Opens the inherited state flags to the test, so that hot and pressed can be set without mouse
// input.
class TestIconButton : public CExtIconButton
{
public:
    // Changes just the bits passed in and leaves the other flags alone, so going from one state to
    // another takes two calls: clear the old bits, then set the new ones.
    void SetStateBits(BYTE nBits, bool bOn)
    {
        if (bOn)
            m_nStateFlags |= nBits;
        else
            m_nStateFlags &= ~nBits;
    }
};

CExtBitmap Filled(COLORREF clr, int cx, int cy)
{
    CExtBitmap bmp;
    bmp.CreateFilled(clr, SIZE{cx, cy}, 255);
    return bmp;
}

const COLORREF kBack = RGB(0, 128, 0);

} // namespace

TEST(IconButton, ShowsTheImageOfItsState)
{
    BaseLookScope look;
    HostWnd host;
    ASSERT_TRUE(host.CreateTop(RECT{60, 60, 300, 200}));
    TestIconButton button;
    ASSERT_TRUE(CreateButton(button, &host, RECT{10, 10, 42, 42}, 501, "Bild"));
    button.SetBkColor(kBack);
    CExtCmdIcon& icon = button.GetIcon();
    // Four colours that differ from one another and from the background, so a pixel's colour alone
    // tells which image was drawn.
    icon.m_bmpNormal = Filled(RGB(255, 0, 0), 16, 16);
    icon.m_bmpDisabled = Filled(RGB(128, 128, 128), 16, 16);
    icon.m_bmpHover = Filled(RGB(255, 255, 0), 16, 16);
    icon.m_bmpPressed = Filled(RGB(0, 0, 255), 16, 16);
    icon.m_dwFlags = CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_DISABLED
        | CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_HOVER
        | CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_PRESSED;
    struct Row { bool bEnabled; BYTE nBits; COLORREF clr; };
    // The last two rows fix the precedence: pressed wins over hot when both bits are set, and a
    // disabled button shows the disabled image even while its hot bit is set.
    const Row rows[] = {
        { true, 0, RGB(255, 0, 0) },
        { true, CExtButton::STATE_HOT, RGB(255, 255, 0) },
        { true, CExtButton::STATE_PRESSED, RGB(0, 0, 255) },
        { true, CExtButton::STATE_HOT | CExtButton::STATE_PRESSED, RGB(0, 0, 255) },
        { false, CExtButton::STATE_HOT, RGB(128, 128, 128) },
    };
    for (const Row& r : rows) {
        button.EnableWindow(r.bEnabled);
        // The same button serves all rows, so both bits are cleared first; otherwise the hot and
        // pressed bits of the fourth row would still be set in the fifth.
        button.SetStateBits(CExtButton::STATE_HOT | CExtButton::STATE_PRESSED, false);
        button.SetStateBits(r.nBits, true);
        Picture pic(button.GetSafeHwnd());
        EXPECT_EQ(r.clr, pic.At(16, 16)) << int(r.nBits) << r.bEnabled;
        EXPECT_EQ(kBack, pic.At(2, 2)) << "no face, no frame";
        // The button is 42 - 10 = 32 pixels wide, which leaves (32 - 16) / 2 = 8 on each side: the
        // icon covers 8 to 23, and 7 and 24 are the first background pixels outside it.
        EXPECT_EQ(256, pic.Count(r.clr)) << "16 x 16, centred";
        EXPECT_EQ(r.clr, pic.At(8, 8));
        EXPECT_EQ(kBack, pic.At(7, 7));
        EXPECT_EQ(r.clr, pic.At(23, 23));
        EXPECT_EQ(kBack, pic.At(24, 24));
    }
    // Without an icon only the background.
    button.EnableWindow(TRUE);
    // The reference leads into the button, so this empties the button's own icon. The button was
    // enabled again above because the last row left it disabled.
    icon.Empty();
    Picture empty(button.GetSafeHwnd());
    EXPECT_EQ(32 * 32, empty.Count(kBack));
    host.DestroyWindow();
}

TEST(IconButton, OversizedIconIsCentredAndCutEvenly)
{
    BaseLookScope look;
    HostWnd host;
    ASSERT_TRUE(host.CreateTop(RECT{60, 60, 300, 200}));
    CExtIconButton button;
    ASSERT_TRUE(CreateButton(button, &host, RECT{10, 10, 30, 30}, 502, ""));
    // 40 x 40: every column its own red, every row its own green.
    CExtBitmap bmp = Filled(RGB(0, 0, 0), 40, 40);
    // The largest value is 39 * 5 = 195, which fits a colour byte, so no two pixels are alike and
    // a painted pixel tells which source pixel it came from.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            bmp.SetPixelColor(x, y, RGB(x * 5, y * 5, 0), 255);
    button.GetIcon().m_bmpNormal = bmp;
    Picture pic(button.GetSafeHwnd());
    // The size is asserted first, since the probes at 19 are meant for the last column and row.
    ASSERT_EQ(20, pic.m_cx);
    // Ten columns and rows are cut away on each side.
    EXPECT_EQ(RGB(50, 50, 0), pic.At(0, 0));
    // With (40 - 20) / 2 = 10 cut away, pixel 19 shows source pixel 29, and 29 * 5 = 145.
    EXPECT_EQ(RGB(145, 145, 0), pic.At(19, 19));
    EXPECT_EQ(RGB(145, 50, 0), pic.At(19, 0));
    host.DestroyWindow();
}

TEST(IconButton, SplitFlagIsDroppedWhenPainting)
{
    BaseLookScope look;
    HostWnd host;
    ASSERT_TRUE(host.CreateTop(RECT{60, 60, 300, 200}));
    CExtIconButton button;
    ASSERT_TRUE(CreateButton(button, &host, RECT{10, 10, 42, 42}, 503, ""));
    button.SetSplitDropDown(true);
    // Checked before painting, so that the zero below is known to come from the painting and not
    // from a flag that was never set.
    ASSERT_NE(0, button.GetStateFlags() & CExtButton::STATE_SPLIT);
    // Taken for the painting it causes; its pixels are not looked at.
    Picture pic(button.GetSafeHwnd());
    EXPECT_EQ(0, button.GetStateFlags() & CExtButton::STATE_SPLIT);
    host.DestroyWindow();
}
