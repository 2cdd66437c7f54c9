// Off-screen painting into real windows under the X server: the picture reaches the
// window only when flushed, once, and filled as the flags ask.
#include <gtest/gtest.h>
#include "ExtMemoryDC.h"

namespace {

// Answering WM_ERASEBKGND with a nonzero value claims the erase as done, so the system does not
// paint over pixels a test has put into the window.
LRESULT CALLBACK PlainProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_ERASEBKGND)
        return 1;
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// Holds one window DC for its whole life, wrapped in a CDC. The destructor has to detach it before
// ReleaseDC: a handle still attached would be deleted by the CDC's own destructor, although a DC
// from GetDC must be released instead.
class ProbeWindowMemoryDc
{
public:
    ProbeWindowMemoryDc(int cx = 120, int cy = 80)
    {
        // From the second probe on, registration fails because the class name is taken. The result
        // is ignored, since the first registration stays in force for the process.
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &PlainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ZzMemDcProbe";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST, "ZzMemDcProbe", "", WS_POPUP | WS_VISIBLE, 40,
                                   40, cx, cy, nullptr, nullptr, wc.hInstance, nullptr);
        ::UpdateWindow(m_hWnd);
        m_dc.Attach(::GetDC(m_hWnd));
        // White is the known starting colour that later checks read as "nothing was drawn here".
        Fill(0, 0, cx, cy, RGB(255, 255, 255));
    }
    ~ProbeWindowMemoryDc()
    {
        ::ReleaseDC(m_hWnd, m_dc.Detach());
        ::DestroyWindow(m_hWnd);
    }
    void Fill(int l, int t, int r, int b, COLORREF clr)
    {
        RECT rc = { l, t, r, b };
        HBRUSH hBrush = ::CreateSolidBrush(clr);
        ::FillRect(m_dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
    }
    // GDI batches drawing calls, so the batch is flushed before the pixel is read. The coordinates
    // are logical ones: a mirrored layout on the DC would mirror the reading too.
    COLORREF At(int x, int y)
    {
        ::GdiFlush();
        return ::GetPixel(m_dc.GetSafeHdc(), x, y);
    }
    HWND m_hWnd;
    CDC m_dc;
};

void FillDC(HDC hDC, int l, int t, int r, int b, COLORREF clr)
{
    // FillRect leaves out the right and bottom edges, so 10, 10, 30, 20 covers 20 x 10 = 200
    // pixels.
    RECT rc = { l, t, r, b };
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

} // namespace

TEST(MemoryDC, DrawsOffscreenAndCopiesOnFlush)
{
    ProbeWindowMemoryDc w;
    ::SetBkColor(w.m_dc.GetSafeHdc(), RGB(0, 0, 255));
    const RECT rc = { 10, 10, 60, 40 };
    {
        // The inner block matters: its end runs the destructor, which does the copy that the
        // checks below it read.
        CExtMemoryDC mdc(&w.m_dc, &rc, CExtMemoryDC::MDCOPT_TO_MEMORY
                                           | CExtMemoryDC::MDCOPT_FILL_BACKGROUND);
        ASSERT_TRUE(mdc.IsOffscreen());
        ASSERT_NE(w.m_dc.GetSafeHdc(), mdc.GetSafeHdc());
        // drawing at the target's coordinates lands in the bitmap
        FillDC(mdc.GetSafeHdc(), 20, 20, 30, 30, RGB(255, 0, 0));
        // nothing on screen yet
        EXPECT_EQ(RGB(255, 255, 255), w.At(25, 25));
        // (12, 12) lies inside rc but outside the red square, so this shows that the background
        // fill also went to the bitmap and not to the window.
        EXPECT_EQ(RGB(255, 255, 255), w.At(12, 12));
    }
    // the destructor copied the picture: background colour of the target, the drawing
    EXPECT_EQ(RGB(255, 0, 0), w.At(25, 25));
    EXPECT_EQ(RGB(0, 0, 255), w.At(12, 12));
    // With exclusive edges of 60 and 40, (59, 39) is the last pixel copied and (60, 40) the first
    // one outside.
    EXPECT_EQ(RGB(0, 0, 255), w.At(59, 39));
    EXPECT_EQ(RGB(255, 255, 255), w.At(60, 40));   // outside the rectangle untouched
    EXPECT_EQ(RGB(255, 255, 255), w.At(9, 9));
}

TEST(MemoryDC, CopiesOnceAndNotWhenReleased)
{
    ProbeWindowMemoryDc w;
    const RECT rc = { 0, 0, 50, 50 };
    {
        // No fill flag is given because the drawing below covers the whole rectangle, so the
        // bitmap's initial content cannot show.
        CExtMemoryDC mdc(&w.m_dc, &rc, CExtMemoryDC::MDCOPT_TO_MEMORY);
        FillDC(mdc.GetSafeHdc(), 0, 0, 50, 50, RGB(0, 255, 0));
        EXPECT_TRUE(mdc.FlushToTarget(true));
        EXPECT_EQ(RGB(0, 255, 0), w.At(5, 5));
        // A null target and an empty rectangle mark the idle state after a flush; a further flush
        // then returns false.
        EXPECT_EQ(nullptr, mdc.GetTarget());
        EXPECT_TRUE(::IsRectEmpty(&mdc.GetRect()));
        // the screen changes after the flush; the destructor must not copy again
        w.Fill(0, 0, 50, 50, RGB(0, 0, 0));
        EXPECT_FALSE(mdc.FlushToTarget(true));   // idle
    }
    // A second copy, by the repeated flush or by the destructor, would have turned this pixel
    // green again.
    EXPECT_EQ(RGB(0, 0, 0), w.At(5, 5));
    {
        CExtMemoryDC mdc(&w.m_dc, &rc, CExtMemoryDC::MDCOPT_TO_MEMORY);
        FillDC(mdc.GetSafeHdc(), 0, 0, 50, 50, RGB(255, 0, 255));
        // Passing false drops the picture and also leaves the destructor nothing to copy, so the
        // black from before stays instead of magenta.
        mdc.FlushToTarget(false);   // picture released unseen
    }
    EXPECT_EQ(RGB(0, 0, 0), w.At(5, 5));
}

TEST(MemoryDC, StartsFromTheTargetPictureAndDibBits)
{
    ProbeWindowMemoryDc w;
    w.Fill(0, 0, 40, 40, RGB(0, 128, 0));
    const RECT rc = { 0, 0, 40, 40 };
    {
        CExtMemoryDC mdc(&w.m_dc, &rc, CExtMemoryDC::MDCOPT_TO_MEMORY
                                           | CExtMemoryDC::MDCOPT_FILL_SURFACE
                                           | CExtMemoryDC::MDCOPT_FILL_BACKGROUND
                                           | CExtMemoryDC::MDCOPT_DIB
                                           | CExtMemoryDC::MDCOPT_DIB_NEGATIVE_HEIGHT);
        // The GdiFlush after this check is needed before reading through the pointer, as GDI may
        // still hold the surface copy in its batch. Comparisons mask the top byte, which carries
        // no colour.
        ASSERT_NE(nullptr, mdc.GetDibBits());
        ::GdiFlush();
        // the surface copy takes precedence over the background fill
        EXPECT_EQ(0x00008000u, mdc.GetDibBits()[0] & 0x00FFFFFF);
        // top-down rows: row 2, column 3 through the pixel pointer
        mdc.GetDibBits()[2 * 40 + 3] = 0x00FF0000;   // red in BGRA memory order
    }
    // Index 2 * 40 + 3 = 83 is column 3 of row 2 only if rows run top-down. The neighbour at
    // column 4 keeps the green, so exactly one pixel changed.
    EXPECT_EQ(RGB(255, 0, 0), w.At(3, 2));
    EXPECT_EQ(RGB(0, 128, 0), w.At(4, 2));
}

TEST(MemoryDC, DirectModeWithoutOffscreenFlag)
{
    ProbeWindowMemoryDc w;
    const RECT rc = { 0, 0, 30, 30 };
    // Without MDCOPT_TO_MEMORY the object lends out the target's own handle, so drawing is visible
    // before any flush.
    CExtMemoryDC mdc(&w.m_dc, &rc, 0);
    EXPECT_FALSE(mdc.IsOffscreen());
    EXPECT_EQ(w.m_dc.GetSafeHdc(), mdc.GetSafeHdc());
    FillDC(mdc.GetSafeHdc(), 0, 0, 10, 10, RGB(10, 20, 30));
    EXPECT_EQ(RGB(10, 20, 30), w.At(5, 5));   // drawn straight away
    mdc.FlushToTarget(true);
    EXPECT_EQ(nullptr, mdc.GetSafeHdc());     // borrowed handles dropped, not deleted
    EXPECT_EQ(RGB(10, 20, 30), w.At(5, 5));
    // Drawing through the window's DC after the flush would fail if the flush had deleted the
    // borrowed handle.
    FillDC(w.m_dc.GetSafeHdc(), 0, 0, 10, 10, RGB(1, 2, 3));
    EXPECT_EQ(RGB(1, 2, 3), w.At(5, 5));      // the target's DC still works
}

TEST(MemoryDC, TransparentBlitLeavesKeyPixels)
{
    ProbeWindowMemoryDc w;
    w.Fill(0, 0, 120, 80, RGB(0, 0, 255));
    HDC hSrc = ::CreateCompatibleDC(w.m_dc.GetSafeHdc());
    // The bitmap is made from the window's DC, not from hSrc: a new memory DC holds a 1 x 1
    // monochrome bitmap, and one compatible with it would lose the colours.
    HBITMAP hBmp = ::CreateCompatibleBitmap(w.m_dc.GetSafeHdc(), 20, 20);
    HGDIOBJ hOld = ::SelectObject(hSrc, hBmp);
    FillDC(hSrc, 0, 0, 20, 20, RGB(255, 0, 255));   // key colour
    FillDC(hSrc, 5, 5, 15, 15, RGB(255, 0, 0));
    TransparentBlitMasked(w.m_dc.GetSafeHdc(), 10, 10, 20, 20, hSrc, 0, 0, 20, 20, RGB(255, 0, 255));
    // Destination (11, 11) maps to source (1, 1) in the key-coloured border, and (20, 20) to
    // source (10, 10) in the red square.
    EXPECT_EQ(RGB(0, 0, 255), w.At(11, 11));    // key pixel: destination shows through
    EXPECT_EQ(RGB(255, 0, 0), w.At(20, 20));
    // a negative width draws at the source size, without stretching
    TransparentBlitMasked(w.m_dc.GetSafeHdc(), 60, 10, -1, 40, hSrc, 0, 0, 20, 20, RGB(255, 0, 255));
    EXPECT_EQ(RGB(255, 0, 0), w.At(70, 20));
    // At source size this is source row 17, in the key border. Stretched to 40 rows it would come
    // from about row 8 and be red.
    EXPECT_EQ(RGB(0, 0, 255), w.At(70, 27));    // not stretched to 40 rows
    EXPECT_EQ(RGB(0, 0, 255), w.At(81, 20));    // 20 columns only
    ::SelectObject(hSrc, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hSrc);
}

TEST(MemoryDC, ChildWindowHelpers)
{
    // Wider than the default 120 so that the hidden child at 120 to 140 lies inside the window.
    // Otherwise (125, 5) would be invisible whatever the helper did.
    ProbeWindowMemoryDc w(200, 100);
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    HWND hStatic = ::CreateWindowA("Static", "x", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, w.m_hWnd, nullptr, hInst, nullptr);
    HWND hPush = ::CreateWindowA("Button", "b", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 30, 0, 20, 20, w.m_hWnd, nullptr, hInst, nullptr);
    HWND hOwner = ::CreateWindowA("Button", "o", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 60, 0, 20, 20, w.m_hWnd, nullptr, hInst, nullptr);
    HWND hEdit = ::CreateWindowA("Edit", "e", WS_CHILD | WS_VISIBLE, 90, 0, 20, 20, w.m_hWnd, nullptr, hInst, nullptr);
    HWND hHidden = ::CreateWindowA("Edit", "h", WS_CHILD, 120, 0, 20, 20, w.m_hWnd, nullptr, hInst, nullptr);
    EXPECT_TRUE(IsChildPaintedByParent(hStatic));
    EXPECT_TRUE(IsChildPaintedByParent(hPush));
    // The window class alone does not decide: this is a Button like hPush, and only the
    // BS_OWNERDRAW style changes the answer.
    EXPECT_FALSE(IsChildPaintedByParent(hOwner));
    EXPECT_FALSE(IsChildPaintedByParent(hEdit));

    HDC hDC = w.m_dc.GetSafeHdc();
    ::SelectClipRgn(hDC, nullptr);
    // Exclusions accumulate in the DC's clip region, so it is reset before each counted call. Four
    // of the five children are visible and get cut out.
    EXPECT_EQ(4, ExcludeChildWindowsFromClip(hDC, w.m_hWnd));
    EXPECT_FALSE(::PtVisible(hDC, 95, 5));
    EXPECT_TRUE(::PtVisible(hDC, 125, 5));       // hidden child stays
    ::SelectClipRgn(hDC, nullptr);
    // A child for which the callback returns true stays in the clip region. That spares the static
    // and the push button and leaves the owner-drawn button and the edit, hence 2.
    EXPECT_EQ(2, ExcludeChildWindowsFromClip(hDC, w.m_hWnd, &IsChildPaintedByParent));
    EXPECT_TRUE(::PtVisible(hDC, 5, 5));         // the static's background is the parent's
    EXPECT_FALSE(::PtVisible(hDC, 65, 5));
    ::SelectClipRgn(hDC, nullptr);
    EXPECT_EQ(0, ExcludeChildWindowsFromClip(hDC, nullptr));
    for (HWND h : { hStatic, hPush, hOwner, hEdit, hHidden })
        ::DestroyWindow(h);
}

TEST(MemoryDC, ChildOfAWindowAtTheScreenOriginIsExcludedDespiteAStaleError)
{
    // The parent's client area starts at screen (0, 0): mapping its children answers 0.
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    // A popup without border or caption has its client area at the window's own origin. The
    // assertions on ptOrigin confirm this, since the case depends on an offset of exactly zero.
    HWND hParent = ::CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 60,
                                     nullptr, nullptr, hInst, nullptr);
    ASSERT_NE(nullptr, hParent);
    HWND hChild = ::CreateWindowA("Edit", "e", WS_CHILD | WS_VISIBLE, 10, 10, 30, 20, hParent,
                                  nullptr, hInst, nullptr);
    ASSERT_NE(nullptr, hChild);
    POINT ptOrigin = { 0, 0 };
    ::ClientToScreen(hParent, &ptOrigin);
    ASSERT_EQ(0, ptOrigin.x);
    ASSERT_EQ(0, ptOrigin.y);
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    // The clip area of a memory DC is its selected bitmap. Without this 120 x 60 one, (5, 5) would
    // lie outside the initial 1 x 1 bitmap and not count as visible.
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 120, 60);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBmp);
    ::SetLastError(ERROR_ACCESS_DENIED);   // left behind by some earlier call
    // MapWindowPoints returns 0 both on failure and for a zero offset, and only the last error
    // tells them apart. The stale error set above must not make this valid zero look like a
    // failure.
    EXPECT_EQ(1, ExcludeChildWindowsFromClip(hDC, hParent));
    EXPECT_FALSE(::PtVisible(hDC, 20, 15));
    EXPECT_TRUE(::PtVisible(hDC, 5, 5));
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(hDC);
    ::DestroyWindow(hChild);
    ::DestroyWindow(hParent);
}

TEST(MemoryDC, RightToLeftLandsWhereDirectDrawingWould)
{
    ProbeWindowMemoryDc direct, buffered;
    HDC hDirect = direct.m_dc.GetSafeHdc(), hBuffered = buffered.m_dc.GetSafeHdc();
    ::SetLayout(hDirect, LAYOUT_RTL);
    ::SetLayout(hBuffered, LAYOUT_RTL);
    FillDC(hDirect, 10, 10, 30, 20, RGB(255, 0, 0));
    const RECT rc = { 5, 5, 50, 40 };
    {
        // The buffer starts from the window's picture, so pixels of rc that are not drawn on match
        // the directly drawn window.
        CExtMemoryDC mdc(&buffered.m_dc, &rc, CExtMemoryDC::MDCOPT_TO_MEMORY
                                                  | CExtMemoryDC::MDCOPT_FILL_SURFACE);
        ASSERT_TRUE(mdc.IsOffscreen());
        FillDC(mdc.GetSafeHdc(), 10, 10, 30, 20, RGB(255, 0, 0));
    }
    ::SetLayout(hDirect, 0);
    ::SetLayout(hBuffered, 0);
    // Both layouts are back to left-to-right here, so the loop compares physical positions.
    // Counting red guards against two equally blank windows passing: 20 x 10 gives 200.
    int differences = 0, red = 0;
    for (int y = 0; y < 50; y += 1)
        for (int x = 0; x < 120; x += 1) {
            const COLORREF a = direct.At(x, y), b = buffered.At(x, y);
            if (a != b)
                ++differences;
            if (a == RGB(255, 0, 0))
                ++red;
        }
    EXPECT_EQ(200, red);
    EXPECT_EQ(0, differences);
}

TEST(MemoryDC, PrinterTargetsAreDrawnDirectlyUnlessForced)
{
    ProbeWindowMemoryDc w;
    CDC printer;
    // The window's DC poses as a printer: the handles are set by hand and the printing flag is
    // raised, which makes the object ignore MDCOPT_TO_MEMORY unless MDCOPT_FORCE_OFFSCREEN is
    // added.
    printer.m_hDC = printer.m_hAttribDC = w.m_dc.GetSafeHdc();
    printer.m_bPrinting = TRUE;
    const RECT rc = { 0, 0, 40, 40 };
    {
        CExtMemoryDC mdc(&printer, &rc, CExtMemoryDC::MDCOPT_TO_MEMORY);
        EXPECT_FALSE(mdc.IsOffscreen());
        EXPECT_EQ(w.m_dc.GetSafeHdc(), mdc.GetSafeHdc());
        EXPECT_TRUE(mdc.IsPrinting());
    }
    {
        CExtMemoryDC mdc(&printer, &rc, CExtMemoryDC::MDCOPT_TO_MEMORY
                                            | CExtMemoryDC::MDCOPT_FORCE_OFFSCREEN);
        EXPECT_TRUE(mdc.IsOffscreen());
        FillDC(mdc.GetSafeHdc(), 0, 0, 40, 40, RGB(0, 0, 128));
        EXPECT_EQ(RGB(255, 255, 255), w.At(5, 5));
    }
    EXPECT_EQ(RGB(0, 0, 128), w.At(5, 5));
    // The CDC destructor deletes a handle it still holds, and the probe needs this one for its own
    // ReleaseDC.
    printer.m_hDC = printer.m_hAttribDC = nullptr;   // borrowed, not ours to delete
}

namespace {
// Paints green with a red 5 x 5 square at the top left, so the row order of a rendered bitmap can
// be told. WM_PAINT draws nothing and only counts itself in the window's user data.
LRESULT CALLBACK PrintingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_PRINTCLIENT) {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        FillDC(reinterpret_cast<HDC>(wParam), 0, 0, rc.right, rc.bottom, RGB(0, 200, 0));
        FillDC(reinterpret_cast<HDC>(wParam), 0, 0, 5, 5, RGB(200, 0, 0));
        return 0;
    }
    // BeginPaint validates the update region; without it the system would keep producing WM_PAINT.
    if (nMsg == WM_PAINT) {
        PAINTSTRUCT ps;
        ::BeginPaint(hWnd, &ps);
        ::EndPaint(hWnd, &ps);
        ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, ::GetWindowLongPtrA(hWnd, GWLP_USERDATA) + 1);
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}
} // namespace

TEST(MemoryDC, RenderingWindowsIntoBitmaps)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &PrintingProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZzPrintProbe";
    ::RegisterClassA(&wc);
    HWND hWnd = ::CreateWindowExA(WS_EX_TOPMOST, "ZzPrintProbe", "", WS_POPUP | WS_VISIBLE, 300,
                                  300, 64, 32, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(nullptr, hWnd);
    // Works off paints left from creating the window, so they cannot mix with the single one
    // provoked later.
    FlushWindowPaintMessages(hWnd);

    // the window renders itself into a new 32-bit DIB section of its client size
    HBITMAP hBitmap = RenderWindowToDibSection(hWnd, WM_PRINTCLIENT, PRF_CLIENT);
    ASSERT_NE(nullptr, hBitmap);
    DIBSECTION ds = {};
    // GetObject returns the full DIBSECTION size only for a DIB section; for a device-dependent
    // bitmap it fills in just the BITMAP part.
    ASSERT_EQ(static_cast<int>(sizeof(ds)), ::GetObjectA(hBitmap, sizeof(ds), &ds));
    EXPECT_EQ(64, ds.dsBm.bmWidth);
    EXPECT_EQ(32, ds.dsBm.bmHeight);
    EXPECT_EQ(32, ds.dsBm.bmBitsPixel);
    const DWORD* bits = static_cast<const DWORD*>(ds.dsBm.bmBits);
    // The top row of 32 is stored last, at row 31. A DIB pixel holds red in bits 16 to 23, so red
    // 200 reads as 0x00C80000.
    EXPECT_EQ(0x00C80000u, bits[31 * 64 + 0] & 0xFFFFFF);    // bottom-up: top-left is red
    EXPECT_EQ(0x0000C800u, bits[0] & 0xFFFFFF);              // bottom-left is green
    ::DeleteObject(hBitmap);

    // queued paint messages are dispatched at once and counted
    ::SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
    ::InvalidateRect(hWnd, nullptr, FALSE);
    EXPECT_EQ(1, FlushWindowPaintMessages(hWnd, false, false, true));
    EXPECT_EQ(1, ::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
    // Nothing is invalid any more after the first paint, so there is nothing left to dispatch.
    EXPECT_EQ(0, FlushWindowPaintMessages(hWnd, false, false, true));

    // a screen rectangle, captured: drawn on the screen's own DC first
    HDC hScreenDC = ::GetDC(nullptr);
    FillDC(hScreenDC, 600, 600, 664, 632, RGB(10, 100, 200));
    ::GdiFlush();
    // Reading the screen back separately tells a failed drawing from a failed capture.
    const COLORREF clrOnScreen = ::GetPixel(hScreenDC, 610, 610);
    ::ReleaseDC(nullptr, hScreenDC);
    const RECT rcScreen = { 600, 600, 664, 632 };
    // The non-null start value proves that the function writes the pointer itself, including the
    // null it must store for an empty rectangle.
    COLORREF* pBits = reinterpret_cast<COLORREF*>(1);
    HBITMAP hShot = CaptureScreenRectToDib(rcScreen, &pBits);
    ASSERT_NE(nullptr, hShot);
    ASSERT_NE(nullptr, pBits);
    DIBSECTION shot = {};
    ASSERT_EQ(static_cast<int>(sizeof(shot)), ::GetObjectA(hShot, sizeof(shot), &shot));
    EXPECT_EQ(64, shot.dsBm.bmWidth);
    EXPECT_EQ(32, shot.dsBm.bmHeight);
    EXPECT_EQ(RGB(10, 100, 200), clrOnScreen);
    // Screen row 610 is row 10 of the capture, stored at 31 - 10 = 21. Despite the COLORREF type
    // the bytes are in DIB order: 10, 100, 200 reads as 0x0A64C8, where RGB() would give 0xC8640A.
    EXPECT_EQ(0x000A64C8u, pBits[21 * 64 + 10] & 0xFFFFFF);   // bottom-up rows
    ::DeleteObject(hShot);
    // Zero width with a height of 45: one empty dimension is enough to get no bitmap.
    const RECT empty = { 5, 5, 5, 50 };
    pBits = reinterpret_cast<COLORREF*>(1);
    EXPECT_EQ(nullptr, CaptureScreenRectToDib(empty, &pBits));
    EXPECT_EQ(nullptr, pBits);
    EXPECT_EQ(nullptr, RenderWindowToDibSection(nullptr, WM_PRINTCLIENT, PRF_CLIENT));
    ::DestroyWindow(hWnd);
}
