// The LCD value display: cells from a formatted number, the drawn segments, decimal
// points, sign and badges, and painting through the cached picture.
#include "ControlsTestSupport.h"

#include "LCDValueGrafik.h"

#include <cmath>
#include <cstring>

namespace {

// Renders the display into a 220 x 49 picture and reads it back.
class LcdPicture
{
public:
    explicit LcdPicture(CLCDValueGrafik& lcd, int cx = 220, int cy = 49) : m_bitmap(cx, cy, PixelFormat32bppARGB)
    {
        lcd.SetRect(CRect(0, 0, cx, cy));
        Gdiplus::Graphics graphics(&m_bitmap);
        lcd.Render(&graphics);
    }
    COLORREF At(int x, int y)
    {
        Gdiplus::Color c;
        m_bitmap.GetPixel(x, y, &c);
        return RGB(c.GetR(), c.GetG(), c.GetB());
    }
    Gdiplus::Bitmap m_bitmap;
};

enum Look { NONE, DARK, LIT };

Look Classify(COLORREF c)
{
    const int r = GetRValue(c);
    if (r > 150 && GetGValue(c) > 120)
        return LIT;
    if (r >= 20 && r <= 100)
        return DARK;
    return r < 20 ? NONE : DARK;
}

// Pixels well inside each segment (unit coordinates of a 26-pixel cell): d c b a f e g,
// and the decimal point.
const float kInside[8][2] = { { 0.25f, 0.96f }, { 0.47f, 0.73f }, { 0.49f, 0.26f }, { 0.29f, 0.04f },
                              { 0.07f, 0.26f }, { 0.05f, 0.73f }, { 0.27f, 0.50f }, { 0.56f, 0.96f } };

// The looks of the seven segments and the point of the cell whose left edge is at x. The
// point is 2.6 pixels wide: its brightest pixel around the centre tells its look.
std::vector<Look> CellLooks(LcdPicture& pic, float x)
{
    std::vector<Look> looks;
    for (const auto& p : kInside) {
        const int px = static_cast<int>(std::floor(x + p[0] * 26.0f));
        const int py = static_cast<int>(std::floor(10.0f + p[1] * 26.0f));
        if (&p != &kInside[7]) {
            looks.push_back(Classify(pic.At(px, py)));
            continue;
        }
        COLORREF brightest = RGB(0, 0, 0);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const COLORREF c = pic.At(px + dx, py + dy);
                if (GetRValue(c) > GetRValue(brightest))
                    brightest = c;
            }
        looks.push_back(Classify(brightest));
    }
    return looks;
}

// Cell positions for a 220-pixel display: base x = 195, 17 pixels apart from the right.
float CellX(int position) { return 195.0f - 17.0f * static_cast<float>(position); }

} // namespace

TEST(LcdText, CellsSignAndLimits)
{
    CLCDValueGrafik lcd;
    lcd.SetText("+1.5", false);
    EXPECT_EQ(3, lcd.m_nCellCount);
    EXPECT_EQ(5, lcd.m_Cells[0]);
    EXPECT_EQ('.', lcd.m_Cells[1]);
    EXPECT_EQ(1, lcd.m_Cells[2]);
    EXPECT_EQ(1, lcd.m_nSign);

    lcd.SetText("-12345678901", false);   // 12 characters: all used
    EXPECT_EQ(11, lcd.m_nCellCount);
    EXPECT_EQ(-1, lcd.m_nSign);
    EXPECT_EQ(1, lcd.m_Cells[0]);
    EXPECT_EQ(1, lcd.m_Cells[10]);

    lcd.SetText("+123456789012", false);  // 13 characters: the last one is not shown
    EXPECT_EQ(11, lcd.m_nCellCount);
    EXPECT_EQ(1, lcd.m_Cells[0]);
    EXPECT_EQ(1, lcd.m_Cells[10]);

    lcd.SetText("      +1234", false);
    EXPECT_EQ(10, lcd.m_nCellCount);
    EXPECT_EQ(4, lcd.m_Cells[0]);
    EXPECT_EQ(1, lcd.m_Cells[3]);
    EXPECT_EQ(' ', lcd.m_Cells[4]);

    lcd.SetText("", true);
    EXPECT_EQ(10, lcd.m_nCellCount);
    EXPECT_EQ(0, lcd.m_nSign);
    for (unsigned char cell : lcd.m_Cells)
        EXPECT_EQ(CLCDValueGrafik::BLANK, cell);
}

TEST(LcdRender, DigitsPointAndPlusSign)
{
    CLCDValueGrafik lcd;
    lcd.SetText("+1.5", false);
    LcdPicture pic(lcd);
    // 5 at position 1, 1 at position 2 with a lit point, the plus at position 3
    EXPECT_EQ((std::vector<Look>{ LIT, LIT, DARK, LIT, LIT, DARK, LIT, DARK }), CellLooks(pic, CellX(1)));
    EXPECT_EQ((std::vector<Look>{ DARK, LIT, LIT, DARK, DARK, DARK, DARK, LIT }), CellLooks(pic, CellX(2)));
    const float xSign = CellX(3);
    EXPECT_EQ(LIT, Classify(pic.At(static_cast<int>(xSign + 0.27f * 26), 23)));   // the bar
    EXPECT_EQ(LIT, Classify(pic.At(static_cast<int>(xSign + 0.27f * 26), 20)));   // upper stroke
    EXPECT_EQ(LIT, Classify(pic.At(static_cast<int>(xSign + 0.27f * 26), 26)));   // lower stroke
    // nothing left of the sign: the background
    EXPECT_EQ(NONE, Classify(pic.At(static_cast<int>(CellX(4) + 0.27f * 26), 23)));
}

TEST(LcdRender, MinusShowsOnlyTheBarAndBlankCellsAreDark)
{
    CLCDValueGrafik lcd;
    lcd.SetText("  -7 A", false);
    LcdPicture pic(lcd);
    // cells: A, space, 7, space, space -- letters and spaces draw as blank cells
    EXPECT_EQ(std::vector<Look>(8, DARK), CellLooks(pic, CellX(1)));
    EXPECT_EQ(std::vector<Look>(8, DARK), CellLooks(pic, CellX(2)));
    EXPECT_EQ((std::vector<Look>{ DARK, LIT, LIT, LIT, DARK, DARK, DARK, DARK }), CellLooks(pic, CellX(3)));
    const float xSign = CellX(6);
    EXPECT_EQ(LIT, Classify(pic.At(static_cast<int>(xSign + 0.27f * 26), 23)));
    EXPECT_EQ(NONE, Classify(pic.At(static_cast<int>(xSign + 0.27f * 26), 20)));
    EXPECT_EQ(NONE, Classify(pic.At(static_cast<int>(xSign + 0.27f * 26), 26)));
}

TEST(LcdRender, ClearedDisplayAndBadges)
{
    CLCDValueGrafik lcd;
    lcd.SetText(nullptr, true);
    {
        LcdPicture pic(lcd);
        for (int position = 1; position <= 10; ++position)
            EXPECT_EQ(std::vector<Look>(8, DARK), CellLooks(pic, CellX(position))) << position;
        EXPECT_EQ(NONE, Classify(pic.At(static_cast<int>(CellX(11) + 7), 23)));
        // no badges until shown
        EXPECT_EQ(RGB(0, 0, 0), pic.At(194, 13));
    }
    // k = 1: the badges stand 28 pixels left of the right edge
    struct Case { int e; int r; COLORREF clrE; COLORREF clrR; } cases[] = {
        { 1, 1, RGB(255, 0, 0), RGB(255, 220, 0) },
        { 0, 0, RGB(68, 0, 0), RGB(6, 53, 7) },
    };
    for (const Case& c : cases) {
        lcd.SetIndicators(c.e, c.r);
        LcdPicture pic(lcd);
        EXPECT_LE(ColorDistance(c.clrE, pic.At(194, 13)), 3) << c.e;
        EXPECT_LE(ColorDistance(c.clrR, pic.At(194, 25)), 3) << c.r;
        EXPECT_LE(ColorDistance(c.clrE, pic.At(210, 13)), 3) << c.e;
        EXPECT_GT(ColorDistance(c.clrE, pic.At(191, 13)), 3);
    }
    lcd.m_bShowR = 0;
    LcdPicture pic(lcd);
    EXPECT_EQ(RGB(0, 0, 0), pic.At(194, 25));
}

TEST(LcdRender, EmptyTextShowsNoCells)
{
    CLCDValueGrafik lcd;
    lcd.SetText("", false);
    LcdPicture pic(lcd);
    for (int position = 1; position <= 11; ++position)
        EXPECT_EQ(NONE, Classify(pic.At(static_cast<int>(CellX(position) + 0.27f * 26), 23))) << position;
    // the background's frame
    EXPECT_EQ(RGB(214, 214, 214), pic.At(100, 1));
    EXPECT_EQ(RGB(0, 0, 0), pic.At(100, 20));
}

namespace {
// A host that paints the display the way the panel does: the cached picture, copied.
class LcdHost : public CWnd
{
public:
    CLCDValueGrafik m_lcd;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            HDC hDC = ::BeginPaint(m_hWnd, &ps);
            CDC dc;
            dc.Attach(hDC);
            m_lcd.Paint(&dc);
            dc.Detach();
            ::EndPaint(m_hWnd, &ps);
            return 0;
        }
        if (message == WM_ERASEBKGND)
            return TRUE;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};
} // namespace

TEST(LcdPaint, RepaintsCopyTheCachedPicture)
{
    HostWindow host(300, 100);
    LcdHost lcdHost;
    ASSERT_TRUE(lcdHost.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 230, 59), host.Wnd(), 1));
    lcdHost.m_lcd.m_pHost = &lcdHost;
    lcdHost.m_lcd.SetRect(CRect(0, 0, 220, 49));
    lcdHost.m_lcd.SetText("+1.5", false);
    lcdHost.m_lcd.DropCacheAndInvalidate();
    PumpPaint(host.Hwnd());
    SaveWindowShot(host.Hwnd(), "app_lcd_window.bmp");
    EXPECT_EQ(1, lcdHost.m_lcd.m_nFullRenders);
    EXPECT_EQ(LIT, Classify(ScreenPixel(lcdHost.m_hWnd, static_cast<int>(CellX(1) + 0.29f * 26), 11)));
    lcdHost.Invalidate(FALSE);
    PumpPaint(host.Hwnd());
    EXPECT_EQ(1, lcdHost.m_lcd.m_nFullRenders);   // uncovering copies the picture only
    lcdHost.m_lcd.SetText("+8", false);
    lcdHost.m_lcd.DropCacheAndInvalidate();
    PumpPaint(host.Hwnd());
    EXPECT_EQ(2, lcdHost.m_lcd.m_nFullRenders);
    EXPECT_EQ(LIT, Classify(ScreenPixel(lcdHost.m_hWnd, static_cast<int>(CellX(1) + 0.49f * 26), 16)));
}

namespace {
// The 32-bit pixels of a picture, row by row.
std::vector<UINT32> PixelsOf(Gdiplus::Bitmap& bitmap)
{
    const int cx = static_cast<int>(bitmap.GetWidth()), cy = static_cast<int>(bitmap.GetHeight());
    std::vector<UINT32> pixels(static_cast<size_t>(cx) * cy);
    Gdiplus::Rect rc(0, 0, cx, cy);
    Gdiplus::BitmapData data;
    if (bitmap.LockBits(&rc, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
        return {};
    for (int y = 0; y < cy; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * cx], static_cast<BYTE*>(data.Scan0) + y * data.Stride,
                    static_cast<size_t>(cx) * 4);
    bitmap.UnlockBits(&data);
    return pixels;
}

struct LcdState
{
    const char* text;   // nullptr: cleared
    int e, r;           // badge states; -1: badges hidden
};

void Apply(CLCDValueGrafik& lcd, const LcdState& s)
{
    lcd.SetText(s.text, s.text == nullptr);
    if (s.e < 0) {
        lcd.m_bShowE = lcd.m_bShowR = 0;
    } else {
        lcd.SetIndicators(s.e, s.r);
    }
}
} // namespace

// A new number or new badge states draw only what changed into the kept picture; the
// result is the picture a full render of the new state gives, pixel for pixel. Widths 220
// (cells on whole pixels) and 233 (cells on half pixels, the panel's case), and 300.
TEST(LcdChanges, DrawnPartsMatchAFullRenderPixelForPixel)
{
    struct Case { LcdState from, to; } cases[] = {
        { { "+12345.678", 0, 0 }, { "+12345.679", 0, 0 } },     // the last digit
        { { "+12345.678", 0, 0 }, { "+12399.001", 0, 0 } },     // several digits
        { { "+12345.678", 0, 0 }, { "-12345.678", 0, 0 } },     // only the sign
        { { "     +1.5", 0, 0 }, { "    +15.0", 0, 0 } },       // the point moves
        { { "      +1234", 0, 0 }, { "+123456789012", 1, 1 } }, // longer text, too long, badges lit
        { { nullptr, 0, 0 }, { "  +8888.888", 1, 0 } },         // from the cleared display
        { { "  +8888.888", 1, 1 }, { nullptr, 0, 0 } },         // to the cleared display
        { { "+1", -1, 0 }, { "+1", 1, 0 } },                    // badges appear
        { { "+1", 1, 1 }, { "+1", 0, 1 } },                     // "E" only
        { { "+1", 1, 1 }, { "", 1, 1 } },                       // empty text
    };
    for (int cx : { 220, 233, 300 }) {
        for (const Case& c : cases) {
            CLCDValueGrafik lcd;
            lcd.SetRect(CRect(0, 0, cx, 49));
            Apply(lcd, c.from);
            lcd.BuildCache();
            ASSERT_NE(nullptr, lcd.m_pPicture);
            Gdiplus::Bitmap* pKept = lcd.m_pPicture;
            Apply(lcd, c.to);
            lcd.ShowChanges();
            ASSERT_EQ(pKept, lcd.m_pPicture) << "the kept picture was drawn into, not replaced";

            CLCDValueGrafik fresh;   // the same two steps (a text without a sign keeps the one before)
            Apply(fresh, c.from);
            Apply(fresh, c.to);
            LcdPicture full(fresh, cx, 49);
            const std::vector<UINT32> got = PixelsOf(*lcd.m_pPicture), want = PixelsOf(full.m_bitmap);
            ASSERT_EQ(want.size(), got.size());
            int nDiffer = 0, xFirst = -1, yFirst = -1;
            for (size_t i = 0; i < want.size(); ++i)
                if (want[i] != got[i] && nDiffer++ == 0) {
                    xFirst = static_cast<int>(i % cx);
                    yFirst = static_cast<int>(i / cx);
                }
            EXPECT_EQ(0, nDiffer) << "width " << cx << ", " << (c.from.text ? c.from.text : "(cleared)") << " -> "
                                  << (c.to.text ? c.to.text : "(cleared)") << ": first at " << xFirst << "," << yFirst;
        }
    }
}

// A display that goes back and forth between numbers draws each look of a column once and
// copies it afterwards: after every step of a long sequence (digits coming back, the point
// moving, the sign turning, the badges changing under the rightmost columns) the kept picture
// is still the full render of the state, pixel for pixel.
TEST(LcdChanges, LooksComingBackMatchAFullRenderPixelForPixel)
{
    const LcdState steps[] = {
        { "  +1234.567", 0, 0 }, { "  +1234.568", 0, 0 }, { "  +1234.567", 0, 0 }, { "  +1234.568", 0, 0 },
        { "  -1234.568", 0, 0 }, { "  +1234.568", 0, 0 }, { "   +123.456", 0, 0 }, { "  +1234.567", 0, 0 },
        { "  +1234.567", 1, 0 }, { "  +1234.568", 1, 0 }, { "  +1234.567", 0, 0 }, { "  +1234.568", 1, 1 },
        { "  +1234.567", 1, 0 }, { "+9999999.999", 0, 0 }, { "  +1234.567", 0, 0 }, { nullptr, 0, 0 },
        { "  +1234.567", 0, 0 },
    };
    for (int cx : { 220, 233 }) {
        CLCDValueGrafik lcd;
        lcd.SetRect(CRect(0, 0, cx, 49));
        CLCDValueGrafik fresh;
        Apply(lcd, steps[0]);
        Apply(fresh, steps[0]);
        lcd.BuildCache();
        for (size_t i = 1; i < sizeof(steps) / sizeof(steps[0]); ++i) {
            Apply(lcd, steps[i]);
            lcd.ShowChanges();
            Apply(fresh, steps[i]);
            LcdPicture full(fresh, cx, 49);
            const std::vector<UINT32> got = PixelsOf(*lcd.m_pPicture), want = PixelsOf(full.m_bitmap);
            ASSERT_EQ(want.size(), got.size());
            int nDiffer = 0;
            for (size_t k = 0; k < want.size(); ++k)
                nDiffer += want[k] != got[k];
            EXPECT_EQ(0, nDiffer) << "width " << cx << ", step " << i << " ("
                                  << (steps[i].text ? steps[i].text : "(cleared)") << ")";
        }
        EXPECT_EQ(1, lcd.m_nFullRenders) << "the steps were drawn in parts, never whole";
    }
}

// In a window: a new last digit invalidates only that digit's column (position 1, 17 pixels
// left of base x 195 in a 220-pixel display, 17 pixels wide); an unchanged number
// invalidates nothing; the screen then shows what a full repaint shows.
TEST(LcdChanges, OnlyTheChangedColumnIsInvalidatedAndTheScreenMatchesAFullRepaint)
{
    HostWindow host(300, 100);
    LcdHost lcdHost;
    ASSERT_TRUE(lcdHost.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, CRect(10, 10, 230, 59), host.Wnd(), 1));
    CLCDValueGrafik& lcd = lcdHost.m_lcd;
    lcd.m_pHost = &lcdHost;
    lcd.SetRect(CRect(0, 0, 220, 49));
    lcd.SetText("  +1234.567", false);
    lcd.SetIndicators(0, 1);
    lcd.DropCacheAndInvalidate();
    PumpPaint(host.Hwnd());
    ASSERT_NE(nullptr, lcd.m_pPicture);

    lcd.SetText("  +1234.567", false);
    lcd.ShowChanges();
    CRect rcUpdate;
    EXPECT_FALSE(::GetUpdateRect(lcdHost.m_hWnd, &rcUpdate, FALSE)) << "an unchanged number repaints nothing";

    lcd.SetText("  +1234.568", false);
    lcd.ShowChanges();
    ASSERT_TRUE(::GetUpdateRect(lcdHost.m_hWnd, &rcUpdate, FALSE));
    EXPECT_EQ(CRect(178, 9, 195, 38), rcUpdate);
    PumpPaint(host.Hwnd());
    EXPECT_FALSE(::GetUpdateRect(lcdHost.m_hWnd, &rcUpdate, FALSE));
    const CRect rcAll(0, 0, 220, 49);
    const std::vector<COLORREF> incremental = ScreenPixels(lcdHost.m_hWnd, rcAll);
    SaveWindowShot(host.Hwnd(), "app_lcd_changed_digit.bmp");

    lcd.DropCacheAndInvalidate();
    PumpPaint(host.Hwnd());
    const std::vector<COLORREF> full = ScreenPixels(lcdHost.m_hWnd, rcAll);
    ASSERT_EQ(full.size(), incremental.size());
    int nDiffer = 0;
    for (size_t i = 0; i < full.size(); ++i)
        nDiffer += full[i] != incremental[i];
    EXPECT_EQ(0, nDiffer);
    EXPECT_EQ(LIT, Classify(ScreenPixel(lcdHost.m_hWnd, static_cast<int>(CellX(1) + 0.25f * 26), 35)))
        << "8: segment d lit";
}
