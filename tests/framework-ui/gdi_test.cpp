// Drawing: geometry helpers and pixels of a window painted through the DC wrappers.
#include "uitest.h"

namespace {

TEST(Geometry, RectHelpers)
{
    struct Case {
        const char* what;
        CRect got;
        CRect expected;
    };
    CRect base(10, 20, 110, 70);
    auto inflated = [&] { CRect r = base; r.InflateRect(5, 6); return r; }();
    // The four-argument form moves each side by its own amount: 10+1, 20+2, 110-3 and 70-4 give
    // (11, 22, 107, 66).
    auto deflated = [&] { CRect r = base; r.DeflateRect(1, 2, 3, 4); return r; }();
    auto offset = [&] { CRect r = base; r.OffsetRect(CPoint(-10, -20)); return r; }();
    auto moved = [&] { CRect r = base; r.MoveToXY(0, 0); return r; }();
    // Both axes start reversed, so normalizing has to swap left with right and top with bottom:
    // (5, 5, 1, 2) becomes (1, 2, 5, 5).
    auto normalized = [&] { CRect r(5, 5, 1, 2); r.NormalizeRect(); return r; }();
    // Intersection takes the larger left and top and the smaller right and bottom, so base and
    // (100, 60, 200, 200) meet in (100, 60, 110, 70). The union is the bounding rectangle, so it
    // also covers the gap between two rectangles that do not touch.
    const Case cases[] = {
        {"inflate", inflated, CRect(5, 14, 115, 76)},
        {"deflate", deflated, CRect(11, 22, 107, 66)},
        {"offset", offset, CRect(0, 0, 100, 50)},
        {"move", moved, CRect(0, 0, 100, 50)},
        {"normalize", normalized, CRect(1, 2, 5, 5)},
        {"intersect", base & CRect(100, 60, 200, 200), CRect(100, 60, 110, 70)},
        {"union", base | CRect(0, 0, 5, 5), CRect(0, 0, 110, 70)},
        {"plus point", base + CPoint(1, 1), CRect(11, 21, 111, 71)},
        {"from point and size", CRect(CPoint(3, 4), CSize(10, 20)), CRect(3, 4, 13, 24)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.got) << c.what;
    EXPECT_EQ(100, base.Width());
    EXPECT_EQ(50, base.Height());
    EXPECT_EQ(CPoint(60, 45), base.CenterPoint());
    EXPECT_EQ(CSize(100, 50), base.Size());
    // The left and top edges belong to the rectangle, the right and bottom edges do not.
    EXPECT_TRUE(base.PtInRect(CPoint(10, 20)));
    EXPECT_FALSE(base.PtInRect(CPoint(110, 70)));
    // Zero width is enough to be empty, even with a height of 4.
    EXPECT_TRUE(CRect(1, 1, 1, 5).IsRectEmpty());
    EXPECT_EQ(CSize(3, -4), CPoint(5, 1) - CPoint(2, 5));
}

// A window that paints a red field, a 3D frame and black text on white.
class CPaintWnd : public CWnd {
public:
    int paints = 0;
    // TRUE claims the background is already erased, so the white that the test samples has to come
    // from OnPaint.
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnPaint()
    {
        // Beginning the paint validates the update region; without it Windows would keep sending
        // WM_PAINT.
        CPaintDC dc(this);
        paints++;
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(255, 255, 255));
        // This overload takes a position and a size, so the field covers x 10 to 49 and y 10 to
        // 39.
        dc.FillSolidRect(10, 10, 40, 30, RGB(255, 0, 0));
        dc.Draw3dRect(CRect(60, 10, 100, 40), RGB(0, 0, 255), RGB(0, 128, 0));
        CFont font;
        font.CreatePointFont(200, "Tahoma", &dc);
        // The previous font is kept so it can be selected back: the local font is destroyed before
        // the DC and must not still be selected in it then. The pen below follows the same order.
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(10, 50, CString("HHHH"));
        // Measured while the font is still selected; the test takes its scan area from this size.
        textSize = dc.GetTextExtent(CString("HHHH"));
        dc.SelectObject(old);
        CPen pen(PS_SOLID, 1, RGB(255, 0, 255));
        CPen* oldPen = dc.SelectObject(&pen);
        dc.MoveTo(110, 10);
        dc.LineTo(110, 40);
        dc.SelectObject(oldPen);
    }
    CSize textSize;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPaintWnd, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST(Drawing, PixelsOfAWindowPaintedThroughTheWrappers)
{
    CPaintWnd w;
    ASSERT_TRUE(CreateTestWindow(w, "paint", 160, 120, WS_POPUP | WS_VISIBLE));
    // Delivers the pending WM_PAINT at once, without a message loop, so the pixels exist before
    // they are read.
    w.UpdateWindow();
    ASSERT_GE(w.paints, 1);
    CClientDC dc(&w);
    struct Case {
        const char* what;
        int x, y;
        COLORREF color;
    };
    // The edge points pin down exclusive right and bottom sides: the frame (60, 10, 100, 40) has
    // its last column at 99 and its last row at 39. At (99, 10), where top and right meet, the
    // right side's colour wins.
    const Case cases[] = {
        {"background", 5, 5, RGB(255, 255, 255)},
        {"fill, first pixel", 10, 10, RGB(255, 0, 0)},
        {"fill, last pixel", 49, 39, RGB(255, 0, 0)},
        {"fill, just outside", 50, 40, RGB(255, 255, 255)},
        {"frame top", 70, 10, RGB(0, 0, 255)},
        {"frame left", 60, 30, RGB(0, 0, 255)},
        {"frame right", 99, 30, RGB(0, 128, 0)},
        {"frame bottom", 70, 39, RGB(0, 128, 0)},
        {"frame top right corner", 99, 10, RGB(0, 128, 0)},
        {"frame inside", 80, 25, RGB(255, 255, 255)},
        {"line", 110, 25, RGB(255, 0, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.color, dc.GetPixel(c.x, c.y)) << c.what;
    // Text: black pixels inside its extent, none below it.
    ASSERT_GT(w.textSize.cx, 20);
    // Exact black is counted, so blended edge pixels of smoothed glyphs do not add to the total;
    // the check is therefore a loose lower bound.
    int black = 0, blackBelow = 0;
    for (int y = 50; y < 50 + w.textSize.cy; y++)
        for (int x = 10; x < 10 + w.textSize.cx; x++)
            black += dc.GetPixel(x, y) == RGB(0, 0, 0);
    // Probes a single row just past the text: with a height of 30 the scan above covers rows 50 to
    // 79 and this one reads row 82.
    for (int x = 10; x < 10 + w.textSize.cx; x++)
        blackBelow += dc.GetPixel(x, 50 + w.textSize.cy + 2) == RGB(0, 0, 0);
    EXPECT_GT(black, 40);
    EXPECT_EQ(0, blackBelow);
    w.DestroyWindow();
}

TEST(Drawing, GdiObjectsAndTemporaryWrappers)
{
    CBrush brush(RGB(1, 2, 3));
    LOGBRUSH lb{};
    ASSERT_TRUE(brush.GetLogBrush(&lb));
    EXPECT_EQ(RGB(1, 2, 3), lb.lbColor);
    // FromHandle of an attached object answers the object itself; of a foreign handle a
    // temporary wrapper of the right class.
    EXPECT_EQ(&brush, CBrush::FromHandle((HBRUSH)brush.m_hObject));
    // Created through the raw API, so the test owns this pen and deletes it itself.
    HPEN foreign = ::CreatePen(PS_SOLID, 2, RGB(9, 9, 9));
    CGdiObject* temp = CGdiObject::FromHandle(foreign);
    EXPECT_TRUE(temp->IsKindOf(RUNTIME_CLASS(CPen)));
    // Dropping the temporary wrapper must leave the handle valid, which the size returned by
    // GetObjectA proves. The temp pointer must not be used after this.
    CGdiObject::DeleteTempMap();
    LOGPEN lp{};
    EXPECT_EQ((int)sizeof lp, ::GetObjectA(foreign, sizeof lp, &lp));  // still alive
    ::DeleteObject(foreign);

    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateBitmap(8, 8, 1, 32, nullptr));
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    // A new memory DC already holds a default bitmap, so a null answer would mean that the
    // selection failed.
    ASSERT_NE(nullptr, oldBmp);
    mem.FillSolidRect(0, 0, 8, 8, RGB(10, 20, 30));
    EXPECT_EQ(RGB(10, 20, 30), mem.GetPixel(7, 7));
    EXPECT_EQ(&bmp, mem.GetCurrentBitmap());
    mem.SelectObject(oldBmp);
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateRectRgn(0, 0, 10, 10));
    EXPECT_TRUE(rgn.PtInRegion(5, 5));
    EXPECT_FALSE(rgn.PtInRegion(15, 5));
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "Tahoma"));
    LOGFONTA lf{};
    font.GetLogFont(&lf);
    CClientDC screen(nullptr);
    // Point sizes are given in tenths, so 100 is 10 points. At 96 dpi MulDiv rounds 13.33 to 13
    // and the height is -13; the minus sign asks for character height, not cell height.
    EXPECT_EQ(-::MulDiv(10, screen.GetDeviceCaps(LOGPIXELSY), 72), lf.lfHeight);
    EXPECT_STREQ("Tahoma", lf.lfFaceName);
}

TEST(Drawing, HalftoneBrushAndDragRectangle)
{
    CDC mem;
    ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
    CClientDC screen(nullptr);
    CBitmap bmp;
    // Compatible with the screen and not with mem, which still holds its monochrome default bitmap
    // and would yield a monochrome one.
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&screen, 40, 40));
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 40, 40, RGB(0, 0, 0));
    // The halftone brush alternates pixels; inverting black with it gives a checkerboard.
    CBrush* brush = CDC::GetHalftoneBrush();
    ASSERT_NE(nullptr, brush);
    EXPECT_EQ(brush, CDC::GetHalftoneBrush());
    mem.DrawDragRect(CRect(10, 10, 30, 30), CSize(2, 2), nullptr, CSize(0, 0));
    auto changed = [&](int x, int y) { return mem.GetPixel(x, y) != RGB(0, 0, 0); };
    // Nothing outside the frame or inside it; in the 2-pixel frame every other pixel, in a
    // checkerboard.
    const bool phase = changed(10, 10);
    int framePixels = 0, changedPixels = 0;
    for (int y = 0; y < 40; y++) {
        for (int x = 0; x < 40; x++) {
            // The frame is the 20x20 rectangle without its inner 16x16 part: 400 - 256 = 144
            // pixels, of which the checkerboard changes 72.
            const bool inFrame = x >= 10 && x < 30 && y >= 10 && y < 30 && !(x >= 12 && x < 28 && y >= 12 && y < 28);
            if (!inFrame) {
                EXPECT_FALSE(changed(x, y)) << x << "," << y;
                continue;
            }
            framePixels++;
            changedPixels += changed(x, y);
            EXPECT_EQ(((x + y - 20) % 2 == 0) == phase, changed(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(framePixels / 2, changedPixels);
    // Drawing the same rectangle again as the last one erases it.
    mem.DrawDragRect(nullptr, CSize(0, 0), CRect(10, 10, 30, 30), CSize(2, 2));
    // Inverting twice with the same pattern restores the original value, so the whole bitmap must
    // be black again.
    int left = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++)
            left += changed(x, y);
    EXPECT_EQ(0, left);
    mem.SelectObject(old);
}

}  // namespace
