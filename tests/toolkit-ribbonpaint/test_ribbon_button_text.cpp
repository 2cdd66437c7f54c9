// The text painter every ribbon button shares: where its lines and its drop-down arrow go.
#include "RibbonPaintSupport.h"

namespace {

const COLORREF kTextBack = RGB(255, 255, 255);
const COLORREF kInk = RGB(0, 0, 200);
const COLORREF kArrow = RGB(230, 0, 0);
const RECT kArea = { 0, 0, 120, 60 };

// Paints the text with a 7 x 4 arrow bitmap of one colour into a fresh canvas.
struct TextShot
{
    PixelCanvas canvas{ 120, 60, kTextBack };
    CExtBitmap arrow;

    TextShot(CExtPaintManager& pm, HFONT hFont, LPCTSTR strText, UINT nFlags, bool bDropDown,
             CObject* pButton, bool bWithBitmap = true)
    {
        arrow.CreateFilled(kArrow, SIZE{ 7, 4 }, 255);
        HDC hDC = canvas.dc().GetSafeHdc();
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        ::SetTextColor(hDC, kInk);
        ::SetBkMode(hDC, TRANSPARENT);
        pm.PaintRibbonButtonText(canvas.dc(), strText, kArea, nFlags, bDropDown,
                                 bWithBitmap ? &arrow : nullptr, pButton);
        ::SelectObject(hDC, hOld);
    }
    RECT Arrow() const { return canvas.BoundsOf(kArrow, kArea); }
    RECT Ink(const RECT& rc) const { return canvas.BoundsOf(kInk, rc); }
};

} // namespace

TEST(RibbonButtonText, LargeButtonLinesAndArrowPlaces)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    ReadyManager<CExtPaintManager> base;
    TestFont font;
    FakeRibbonButton large;
    large.m_nLayoutKind = 2;
    const int h = LineExtent(font.Get(), "Ag").cy;
    const int wSecond = LineExtent(font.Get(), "Zeilen").cx;

    // Two lines: the second line and the arrow 2 pixels after it are centred as one row,
    // the arrow centred on the second line's height. One line: the arrow centred across,
    // 4 pixels below the line.
    struct Row
    {
        const char* strName;
        LPCTSTR strText;
        RECT rcArrow;
    };
    const int xRow = (120 - (wSecond + 2 + 7)) / 2;
    const Row rows[] = {
        { "two lines", "Zwei\nZeilen", { xRow + wSecond + 2, h + (h - 4) / 2, xRow + wSecond + 9,
                                         h + (h - 4) / 2 + 4 } },
        { "two lines among blanks and empty lines", "  Zwei \r\n\n \t\n\tZeilen\r\n\n",
          { xRow + wSecond + 2, h + (h - 4) / 2, xRow + wSecond + 9, h + (h - 4) / 2 + 4 } },
        { "one line", "Eins", { (120 - 7) / 2, h + 4, (120 - 7) / 2 + 7, h + 8 } },
        { "one line after an empty one", "\nEins\n", { (120 - 7) / 2, h + 4, (120 - 7) / 2 + 7, h + 8 } },
        { "no text", "", { (120 - 7) / 2, 4, (120 - 7) / 2 + 7, 8 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        TextShot shot(base.pm, font.Get(), row.strText, DT_CENTER, true, &large);
        EXPECT_EQ(row.rcArrow, shot.Arrow());
    }

    // The second line stands left of the arrow, 2 pixels apart, on the second row; the first
    // is centred in the first row.
    TextShot two(base.pm, font.Get(), "Zwei\nZeilen", DT_CENTER, true, &large);
    const RECT rcSecond = two.Ink(RECT{ 0, h, 120, 2 * h });
    ASSERT_FALSE(IsZeroRect(rcSecond));
    EXPECT_GE(rcSecond.left, xRow);
    EXPECT_LE(rcSecond.right, xRow + wSecond);
    const RECT rcFirst = two.Ink(RECT{ 0, 0, 120, h });
    ASSERT_FALSE(IsZeroRect(rcFirst));
    const int wFirst = LineExtent(font.Get(), "Zwei").cx;
    EXPECT_GE(rcFirst.left, (120 - wFirst) / 2);
    EXPECT_LE(rcFirst.right, (120 - wFirst) / 2 + wFirst);

    // Empty lines take no room: the text of "A\n\nB" is the text of "A\nB".
    TextShot gaps(base.pm, font.Get(), "Eins\n\n\nZwei", DT_CENTER, false, &large);
    TextShot plain(base.pm, font.Get(), "Eins\nZwei", DT_CENTER, false, &large);
    EXPECT_TRUE(gaps.canvas.SameAs(plain.canvas));
    EXPECT_TRUE(IsZeroRect(gaps.Ink(RECT{ 0, 2 * h, 120, 60 }))) << "nothing below two lines";
}

TEST(RibbonButtonText, SmallButtonArrowAtTheRightEnd)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    ReadyManager<CExtPaintManager> base;
    TestFont font;
    FakeRibbonButton small;
    small.m_nLayoutKind = 1;
    // One row: the arrow at the right end, centred up and down; without text one pixel lower.
    struct Row
    {
        const char* strName;
        LPCTSTR strText;
        RECT rcArrow;
    };
    const Row rows[] = {
        { "with text", "Wert", { 113, 28, 120, 32 } },
        { "without text", "", { 113, 29, 120, 33 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        TextShot shot(base.pm, font.Get(), row.strText, DT_SINGLELINE | DT_VCENTER | DT_CENTER,
                      true, &small);
        EXPECT_EQ(row.rcArrow, shot.Arrow());
        EXPECT_TRUE(IsZeroRect(shot.Ink(RECT{ 113, 0, 120, 60 }))) << "no text under the arrow";
    }
}

TEST(RibbonButtonText, AboveDpiLevelOneTheStockGlyphStandsInForTheBitmap)
{
    TestFont font;
    FakeRibbonButton large;
    large.m_nLayoutKind = 2;
    // 96 DPI draws the bitmap; 120 and 144 DPI the stock arrow glyph in the text colour 18
    // (its light copy in colour 20 lies under it).
    const COLORREF clr18 = RGB(10, 20, 30), clr20 = RGB(250, 240, 200);
    struct Row
    {
        int nDpi;
        bool bBitmap;
    };
    for (const Row& row : { Row{ 96, true }, Row{ 120, false }, Row{ 144, false } }) {
        SCOPED_TRACE(row.nDpi);
        RibbonDpiScope dpi(row.nDpi);
        BuiltGlyphTableScope glyphs;
        TintedManager<CExtPaintManager> pm({ { COLOR_BTNTEXT, clr18 }, { COLOR_3DHILIGHT, clr20 } });
        TextShot shot(pm, font.Get(), "Eins", DT_CENTER, true, &large);
        EXPECT_EQ(row.bBitmap, !IsZeroRect(shot.Arrow()));
        const int h = LineExtent(font.Get(), "Ag").cy;
        const RECT rcBelow = { 0, h, 120, 60 };
        EXPECT_EQ(!row.bBitmap, !IsZeroRect(shot.canvas.BoundsOf(clr18, rcBelow)))
            << "the glyph's dark copy below the line";
        EXPECT_EQ(!row.bBitmap, !IsZeroRect(shot.canvas.BoundsOf(clr20, rcBelow)))
            << "its light copy one pixel lower";
    }
}
