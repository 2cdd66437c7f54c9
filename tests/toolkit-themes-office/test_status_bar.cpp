// Status bars, size grippers and bar captions of the Office looks, painted into a bitmap.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <memory>
#include <vector>

namespace {

// A status bar as the theme sees it: pane rectangles, styles, looks and options.
class StatusBarStub : public CObject, public CExtPmStatusBarQuery
{
public:
    // The field order matters, because the tests fill panes with brace lists: rectangle, kind,
    // style. Kind 1 is expected to show the m_bmpStatusSection look and kind 2 the
    // m_bmpStatusSectionLast look.
    struct Pane { RECT rc; int nKind; UINT nStyle; };
    std::vector<Pane> m_arrPanes;
    // Handed to the painter unchanged. The pane test sets 0x08 here and then expects a disabled
    // pane to show no text.
    DWORD m_dwOptions = 0;

    // The getters below index the vector without a range check, so a painter may ask only for
    // panes 0 to count - 1, and for none when the list is empty.
    int PmGetPaneCount() const override { return static_cast<int>(m_arrPanes.size()); }
    RECT PmGetPaneRect(int i) const override { return m_arrPanes[i].rc; }
    UINT PmGetPaneStyle(int i) const override { return m_arrPanes[i].nStyle; }
    int PmGetPaneKind(int i) const override { return m_arrPanes[i].nKind; }
    DWORD PmGetStatusOptions() const override { return m_dwOptions; }
};

// The rectangle is half-open, as in GDI: right and bottom are not counted. Only exact matches
// count, so blended pixels at the edges of smoothed text are missed; callers therefore ask for
// "more than 10" text pixels and not for an exact number.
int CountPixelsStatusBar(PixelCanvas& canvas, const RECT& rc, COLORREF clr)
{
    int n = 0;
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (canvas.At(x, y) == clr)
                ++n;
    return n;
}

// A 16 x 16 icon of one colour.
HICON SolidIcon(COLORREF clr)
{
    // The bitmap is made compatible with the screen DC, because one made from a fresh memory DC
    // would be monochrome and lose the colour.
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    // The old bitmap is kept so that it can be selected back before the DC is deleted. The colour
    // bitmap must be out of the DC before the icon is built from it.
    HGDIOBJ hOld = ::SelectObject(hDC, hColor);
    RECT rc = { 0, 0, 16, 16 };
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    // One bit per pixel with rows padded to 16 bits gives 2 bytes x 16 rows = 32 bytes. Zero bits
    // in an icon's mask mean opaque, so the whole square shows the colour.
    BYTE mask[32] = {};
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, mask);
    ICONINFO ii = { TRUE, 0, 0, hMask, hColor };
    // CreateIconIndirect copies both bitmaps, so they are deleted here. The icon itself belongs to
    // the caller, who has to call DestroyIcon.
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hMask);
    ::DeleteObject(hColor);
    return hIcon;
}

// Differs from every colour the tests expect to be painted, so a pixel still in this blue was not
// touched.
const COLORREF kBackStatusBar = RGB(0, 0, 255);

} // namespace

// Paints the same three panes twice and changes only the kind of the last one. The gaps have to
// follow that pane, while the first two panes keep the looks of their own kinds.
TEST(OfficeStatusBar, FaceTakesTheLookOfItsLastPane)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    ASSERT_FALSE(white.m_bmpStatusSection.IsEmpty());
    // The bitmaps are 23 rows high like the bar, so row 10 is drawn unstretched.
    const COLORREF clrFirst = white.m_bmpStatusSection.GetPixelColor(0, 10) & 0xFFFFFF;
    // The mask drops the top byte, so the value can be compared with the plain RGB colours read
    // from the canvas.
    const COLORREF clrSecond = white.m_bmpStatusSectionLast.GetPixelColor(0, 10) & 0xFFFFFF;
    // With equal colours the checks below could not tell which of the two looks was painted.
    ASSERT_NE(clrFirst, clrSecond);

    StatusBarStub bar;
    // The gaps are columns 100-101 and 150-151, and the panes cover rows 2 to 20 only. Column 101
    // thus probes a gap, and row 21 a place below the pane's rectangle where its section must
    // still show.
    bar.m_arrPanes = { { { 0, 2, 100, 21 }, 1, 0 }, { { 102, 2, 150, 21 }, 2, 0 },
                       { { 152, 2, 200, 21 }, 1, 0 } };
    PixelCanvas canvas(200, 23, kBackStatusBar);
    const RECT rcBar = { 0, 0, 200, 23 };
    EXPECT_TRUE(white.PaintStatusBarFace(canvas.dc(), rcBar, &bar));
    EXPECT_EQ(clrFirst, canvas.At(50, 10));
    EXPECT_EQ(clrFirst, canvas.At(101, 10)) << "the gap between panes";
    EXPECT_EQ(clrSecond, canvas.At(120, 10));
    EXPECT_EQ(white.m_bmpStatusSectionLast.GetPixelColor(0, 21) & 0xFFFFFF, canvas.At(120, 21))
        << "a pane's section spans the bar's height";
    EXPECT_EQ(clrFirst, canvas.At(180, 10));

    // Now the last pane is of kind 2: the gap at column 101 changes to the second look, but pane 0
    // stays in the first.
    bar.m_arrPanes[2].nKind = 2;
    // Wiped first, so that pixels left from the first painting cannot satisfy the checks.
    canvas.Fill(kBackStatusBar);
    EXPECT_TRUE(white.PaintStatusBarFace(canvas.dc(), rcBar, &bar));
    EXPECT_EQ(clrFirst, canvas.At(50, 10));
    EXPECT_EQ(clrSecond, canvas.At(101, 10));
    EXPECT_EQ(clrSecond, canvas.At(120, 10));
    EXPECT_EQ(clrSecond, canvas.At(180, 10));

    // High contrast leaves the bar to its own painting.
    white.m_bHighContrast = true;
    canvas.Fill(kBackStatusBar);
    // A false result has to go with an untouched canvas, since the caller then does the painting.
    EXPECT_FALSE(white.PaintStatusBarFace(canvas.dc(), rcBar, &bar));
    EXPECT_EQ(kBackStatusBar, canvas.At(50, 10));
}

// Runs one table of cases through PaintStatusPaneContent. Each case paints on a fresh white
// canvas, and pixels are then counted by exact colour to find out whether text was drawn, in which
// colour and where.
TEST(OfficeStatusBar, PaneTextIconAndDisabledPanes)
{
    ScreenDepthScope depth(32);
    // R2 Silver tells the disabled text from the normal one.
    ContrastManager<CExtPaintManagerOffice2007_R2_Silver> silver(false);
    EXPECT_EQ(RGB(32, 32, 32), silver.m_clrStatusTextNormal);
    EXPECT_EQ(RGB(128, 128, 128), silver.m_clrStatusTextDisabled);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    // This look uses one colour for both states, so the rows about disabled text run on the silver
    // look, where a mix-up would be seen.
    EXPECT_EQ(RGB(30, 40, 50), white.m_clrStatusTextNormal);
    EXPECT_EQ(RGB(30, 40, 50), white.m_clrStatusTextDisabled);

    StatusBarStub bar;
    const RECT rcPane = { 0, 0, 120, 23 };
    const UINT nFormat = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
    HICON hIcon = SolidIcon(RGB(255, 0, 0));
    ASSERT_NE(hIcon, nullptr);
    struct Row
    {
        const char* strCase;
        CExtPaintManager* pPM;
        UINT nStyle;
        HICON hIcon;
        const char* strText;
        // COLORREF(-1) means that the caller gives no colour and the look picks its own by the
        // pane's state.
        COLORREF clrGiven;
        DWORD dwOptions;
        COLORREF clrExpected;   // -1: no text at all
    };
    const Row rows[] = {
        { "normal", &silver, 0, nullptr, "Bereit", COLORREF(-1), 0, RGB(32, 32, 32) },
        { "disabled", &silver, SBPS_DISABLED, nullptr, "NUM", COLORREF(-1), 0,
          RGB(128, 128, 128) },
        { "disabled, hidden by the bar", &silver, SBPS_DISABLED, nullptr, "NUM", COLORREF(-1),
          0x08, COLORREF(-1) },
        { "given colour", &silver, 0, nullptr, "Bereit", RGB(200, 0, 0), 0, RGB(200, 0, 0) },
        { "Office 2010 White", &white, 0, nullptr, "Bereit", COLORREF(-1), 0, RGB(30, 40, 50) },
        { "icon and text", &white, 0, hIcon, "Bereit", COLORREF(-1), 0, RGB(30, 40, 50) },
        { "disabled icon without text", &white, SBPS_DISABLED, hIcon, "", COLORREF(-1), 0,
          COLORREF(-1) },
    };
    for (const Row& r : rows) {
        bar.m_dwOptions = r.dwOptions;
        PixelCanvas canvas(120, 23, RGB(255, 255, 255));
        EXPECT_TRUE(r.pPM->PaintStatusPaneContent(canvas.dc(), rcPane, r.nStyle, r.hIcon,
                                                  r.strText, nFormat, r.clrGiven, &bar))
            << r.strCase;
        // The pane less one pixel on every side; the left edge moves further in when there is an
        // icon.
        RECT rcText = { 1, 1, 119, 22 };
        // Centring 16 rows in 23 gives (23 - 16) / 2 = 3, so the icon covers rows 3 to 18 and
        // columns 1 to 16. The probes take its first and last pixel and the white one just above
        // it. The disabled row expects the same full red.
        if (r.hIcon != nullptr) {
            // The icon sits at the left edge inside the pane, centred vertically.
            EXPECT_EQ(RGB(255, 0, 0), canvas.At(1, 3)) << r.strCase;
            EXPECT_EQ(RGB(255, 0, 0), canvas.At(16, 18)) << r.strCase;
            EXPECT_EQ(RGB(255, 255, 255), canvas.At(1, 2)) << r.strCase;
            // The icon ends at column 16 and column 17 has to stay free of text, so text is looked
            // for from 18 on.
            rcText.left = 18;
        }
        if (r.clrExpected == COLORREF(-1)) {
            // The pane has 120 x 23 = 2760 pixels, and an icon takes 16 x 16 = 256 of them,
            // leaving 2504 white. The count is exact, so a single pixel of text would fail the
            // row.
            EXPECT_EQ(120 * 23 - (r.hIcon != nullptr ? 256 : 0),
                      CountPixelsStatusBar(canvas, { 0, 0, 120, 23 }, RGB(255, 255, 255)))
                << r.strCase << ": no text";
        } else {
            EXPECT_GT(CountPixelsStatusBar(canvas, rcText, r.clrExpected), 10) << r.strCase;
            EXPECT_EQ(0, CountPixelsStatusBar(canvas, { 0, 0, rcText.left, 23 }, r.clrExpected))
                << r.strCase << ": the text starts right of the icon";
        }
    }
    ::DestroyIcon(hIcon);

    // High contrast: the bar paints its panes itself.
    ContrastManager<CExtPaintManagerOffice2010_R1> contrast(true);
    PixelCanvas canvas(120, 23, RGB(255, 255, 255));
    // The true given to the manager above switches high contrast on, so the call has to decline
    // and leave every pixel white.
    EXPECT_FALSE(contrast.PaintStatusPaneContent(canvas.dc(), rcPane, 0, nullptr, "Bereit",
                                                 nFormat, COLORREF(-1), &bar));
    EXPECT_EQ(120 * 23, CountPixelsStatusBar(canvas, { 0, 0, 120, 23 }, RGB(255, 255, 255)));
}

// Draws the separator after a pane that ends at column 100, with the next pane at different
// distances, and checks both columns of the image and their neighbours.
TEST(OfficeStatusBar, SeparatorIsCentredInTheGapAtItsOwnWidth)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    // The probes at nLine and nLine + 1 rely on an image of two columns.
    ASSERT_EQ(2, white.m_bmpStatusSeparator.GetSize().cx);
    StatusBarStub bar;
    // nLine is the column where the image starts. For a next pane at 106 that is 100 + (6 - 2) / 2
    // = 102. For one at 101 the gap is narrower than the image, which still starts at 100 and so
    // reaches into column 101.
    struct Row { int nNextLeft; int nLine; };
    // A gap of 6 gets the 2-pixel image in its middle; a gap of 2 is filled by it; a
    // narrower one starts it at the pane's edge.
    const Row rows[] = { { 106, 102 }, { 102, 100 }, { 101, 100 } };
    for (const Row& r : rows) {
        PixelCanvas canvas(120, 23, kBackStatusBar);
        EXPECT_TRUE(white.PaintStatusPaneSeparator(canvas.dc(), 0, RECT{ 0, 0, 100, 23 },
                                                   r.nNextLeft, &bar));
        // Backdrop on both sides of the two columns shows that the image was not stretched to fill
        // the gap.
        EXPECT_EQ(kBackStatusBar, canvas.At(r.nLine - 1, 10)) << r.nNextLeft;
        EXPECT_EQ(RGB(182, 188, 198), canvas.At(r.nLine, 10)) << r.nNextLeft;
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(r.nLine + 1, 10)) << r.nNextLeft;
        EXPECT_EQ(kBackStatusBar, canvas.At(r.nLine + 2, 10)) << r.nNextLeft;
    }
    // A look without the image draws no separators.
    ContrastManager<CExtPaintManagerOffice2003> office2003(false);
    PixelCanvas canvas(120, 23, kBackStatusBar);
    // The gap is the 6-pixel one that got a separator above, so here only the look makes the
    // difference.
    EXPECT_FALSE(office2003.PaintStatusPaneSeparator(canvas.dc(), 0, RECT{ 0, 0, 100, 23 }, 106,
                                                     &bar));
}

// One manager serves all three blocks and is made before any of them sets a depth, so the painter
// has to look at the screen depth and the contrast flag on each call and not only when it is
// created.
TEST(OfficeStatusBar, SizeGripperInTheCornerAndItsFallbacks)
{
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    // In a rectangle 40 wide an 11-pixel image at the right edge covers columns 29 to 39, which is
    // why column 28 is probed as lying outside.
    ASSERT_EQ(11, white.m_bmpSizeGripper.GetSize().cx);
    const RECT rc = { 0, 0, 40, 30 };
    {
        ScreenDepthScope depth(32);
        PixelCanvas canvas(40, 30, kBackStatusBar);
        white.PaintResizingGripper(canvas.dc(), rc);
        // The dots of the bottom-right corner, each over a white copy; the key colour
        // stays transparent.
        EXPECT_EQ(RGB(182, 188, 198), canvas.At(37, 27));
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(39, 29));
        EXPECT_EQ(RGB(182, 188, 198), canvas.At(29, 27));
        EXPECT_EQ(kBackStatusBar, canvas.At(29, 19)) << "key colour";
        EXPECT_EQ(kBackStatusBar, canvas.At(28, 27)) << "left of the image";
    }
    {
        ScreenDepthScope depth(8);
        PixelCanvas canvas(40, 30, kBackStatusBar);
        white.PaintResizingGripper(canvas.dc(), rc);
        // Only a spot where the skinned image has a dot is probed, so whatever else is drawn in
        // its place is left open.
        EXPECT_EQ(kBackStatusBar, canvas.At(37, 27)) << "no skinned gripper on 8-bit screens";
    }
    {
        ScreenDepthScope depth(32);
        white.m_bHighContrast = true;
        PixelCanvas canvas(40, 30, kBackStatusBar);
        white.PaintResizingGripper(canvas.dc(), rc);
        EXPECT_EQ(kBackStatusBar, canvas.At(37, 27)) << "no skinned gripper in high contrast";
    }
}

TEST(OfficeBarCaption, ActiveFloatingAndVerticalCaptions)
{
    ScreenDepthScope depth(32);
    ContrastManager<CExtPaintManagerOffice2010_R1> white(false);
    // The bar is created through its runtime class and never gets a window; the caption painter
    // receives just the object.
    CRuntimeClass* pClass = CRuntimeClass::FromName("CExtControlBar");
    ASSERT_NE(pClass, nullptr);
    std::unique_ptr<CObject> pBar(pClass->CreateObject());
    const COLORREF clrLight = white.LookupColor(3026), clrDark = white.LookupColor(3025);
    // Equal ends would let a flat fill pass for a gradient.
    ASSERT_NE(clrLight, clrDark);
    const RECT rcH = { 0, 0, 120, 18 }, rcTextH = { 4, 0, 116, 18 };

    // Active docked caption: the gradient from top to bottom, the active text colour.
    {
        PixelCanvas canvas(120, 18, kBackStatusBar);
        // Of the four flags, the first is true throughout this test. The second selects the
        // floating look, the third a caption at the side of a horizontal bar, and the fourth the
        // active state.
        PAINTGRIPPERDATA data(pBar.get(), rcH, rcTextH, true, false, false, true, "Messwerte");
        white.PaintGripper(canvas.dc(), data);
        EXPECT_EQ(clrLight, canvas.At(100, 0));
        EXPECT_EQ(clrDark, canvas.At(100, 17));
        EXPECT_GT(CountPixelsStatusBar(canvas, rcTextH, white.m_clrBarCaptionTextActive), 10);
    }
    // The floating look: the solid caption colour and the plain text colour.
    {
        PixelCanvas canvas(120, 18, kBackStatusBar);
        PAINTGRIPPERDATA data(pBar.get(), rcH, rcTextH, true, true, false, false, "Messwerte");
        white.PaintGripper(canvas.dc(), data);
        EXPECT_EQ(RGB(83, 96, 125), canvas.At(100, 0));
        // The same colour in the top and bottom rows rules out a gradient.
        EXPECT_EQ(RGB(83, 96, 125), canvas.At(100, 17));
        EXPECT_GT(CountPixelsStatusBar(canvas, rcTextH, RGB(255, 255, 255)), 10);
    }
    // A caption at the side of a horizontal bar runs from left to right, text rotated.
    {
        PixelCanvas canvas(18, 120, kBackStatusBar);
        const RECT rcV = { 0, 0, 18, 120 }, rcTextV = { 0, 4, 18, 116 };
        PAINTGRIPPERDATA data(pBar.get(), rcV, rcTextV, true, false, true, true, "Messwerte");
        white.PaintGripper(canvas.dc(), data);
        // The caption is the upright one turned a quarter clockwise: its light top edge becomes
        // the right side and its dark bottom edge the left.
        EXPECT_EQ(clrDark, canvas.At(0, 110));
        EXPECT_EQ(clrLight, canvas.At(17, 110));
        // Grows into the bounding box of the text pixels. A right edge of 0 means that none was
        // found yet, as the first hit sets it to at least 1.
        RECT rcInk = { 0, 0, 0, 0 };
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 18; ++x)
                if (canvas.At(x, y) == white.m_clrBarCaptionTextActive) {
                    if (rcInk.right == 0)
                        rcInk = { x, y, x + 1, y + 1 };
                    rcInk.left = std::min<LONG>(rcInk.left, x);
                    rcInk.right = std::max<LONG>(rcInk.right, x + 1);
                    // Rows are scanned from the top, so the first hit fixes the top edge and the
                    // latest one is always the lowest; only left and right need a minimum and
                    // maximum.
                    rcInk.bottom = y + 1;
                }
        // Upright text of this length would be wider than high. If no text was drawn the box stays
        // empty, 0 > 0 is false and the check fails too.
        EXPECT_GT(rcInk.bottom - rcInk.top, 2 * (rcInk.right - rcInk.left))
            << "the text runs downwards";
    }
    // Own colours of the caller.
    {
        PixelCanvas canvas(120, 18, kBackStatusBar);
        PAINTGRIPPERDATA data(pBar.get(), rcH, rcTextH, true, false, false, true, "Messwerte");
        // This bit makes the painter use the two colours set below. It belongs to the gripper's
        // options and has nothing to do with the 0x08 of the status bar's options.
        data.m_nOptions |= 0x08;
        data.m_clrBack = RGB(10, 200, 10);
        data.m_clrText = RGB(250, 250, 0);
        white.PaintGripper(canvas.dc(), data);
        EXPECT_EQ(RGB(10, 200, 10), canvas.At(100, 0));
        EXPECT_GT(CountPixelsStatusBar(canvas, rcTextH, RGB(250, 250, 0)), 10);
    }
    // A caption of no bar keeps the Office 2003 look: no skinned gradient.
    {
        PixelCanvas canvas(120, 18, kBackStatusBar);
        // Apart from the missing bar, the data equal those of the floating caption above, so the
        // bar alone decides whether the solid caption colour appears.
        PAINTGRIPPERDATA data(nullptr, rcH, rcTextH, true, true, false, false, "Messwerte");
        white.PaintGripper(canvas.dc(), data);
        EXPECT_NE(RGB(83, 96, 125), canvas.At(100, 0));
    }
}

namespace {

// A pixel of a bitmap resource as it is stored.
COLORREF ResourcePixel(UINT nId, int x, int y)
{
    CExtBitmap bmp;
    if (!bmp.LoadFromResource(MAKEINTRESOURCEA(nId)))
        return COLORREF(-1);
    // With the top byte cleared, no real pixel can equal the COLORREF(-1) that reports a failed
    // load.
    return bmp.GetPixelColor(x, y) & 0xFFFFFF;
}

// A plain sum from 0 to 765 without weights, good enough to order two shades of a similar hue.
int Brightness(COLORREF clr)
{
    return GetRValue(clr) + GetGValue(clr) + GetBValue(clr);
}

} // namespace

// The Office 2007 schemes' status bars: the two section looks behind their panes, the
// separator groove in the middle of the gap and the size gripper's dots in the corner.
TEST(OfficeStatusBar, Office2007SchemesPaintTheirSectionsSeparatorsAndGrippers)
{
    ScreenDepthScope depth(32);
    struct Row
    {
        const char* strScheme;
        int nScheme;
        int nHeight;            // of the bar, as high as the section images
        UINT nKind1, nKind2;    // the section images
        int nGroove;            // column of the separator's dark line in a gap 100..108
        COLORREF clrGroove;
        int nGripperWidth;
        COLORREF clrDot;
    };
    const Row rows[] = {
        { "R1", 0, 23, 29454, 29450, 103, RGB(130, 135, 146), 12, RGB(130, 135, 146) },
        { "Luna Blue", 1, 22, 29455, 29451, 103, RGB(111, 157, 217), 11, RGB(86, 125, 176) },
        { "Obsidian", 2, 22, 29456, 29452, 103, RGB(30, 34, 38), 11, RGB(150, 152, 170) },
        { "Silver", 3, 22, 29457, 29453, 103, RGB(110, 109, 143), 11, RGB(150, 152, 170) },
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strScheme);
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pPM = Office2007Scheme(r.nScheme);
        // Both bar heights give the same middle row: 23 / 2 and 22 / 2 are 11.
        const int h = r.nHeight, nMid = h / 2;

        // Panes of kind 1, 2, 1: the bar in kind 1, the middle pane in kind 2.
        StatusBarStub bar;
        // The gaps are four columns wide here, 100-103 and 150-153, so column 102 lies between
        // panes.
        bar.m_arrPanes = { { { 0, 2, 100, h - 2 }, 1, 0 }, { { 104, 2, 150, h - 2 }, 2, 0 },
                           { { 154, 2, 200, h - 2 }, 1, 0 } };
        // Expected colours come from the resources and not from the manager's own bitmaps, so a
        // scheme that loaded another scheme's image would be noticed.
        const COLORREF clrKind1 = ResourcePixel(r.nKind1, 0, nMid);
        const COLORREF clrKind2 = ResourcePixel(r.nKind2, 0, nMid);
        ASSERT_NE(COLORREF(-1), clrKind1);
        ASSERT_NE(COLORREF(-1), clrKind2);
        EXPECT_LT(Brightness(clrKind2), Brightness(clrKind1)) << "the second look is deeper";
        {
            PixelCanvas canvas(200, h, kBackStatusBar);
            EXPECT_TRUE(pPM->PaintStatusBarFace(canvas.dc(), RECT{ 0, 0, 200, h }, &bar));
            EXPECT_EQ(clrKind1, canvas.At(50, nMid));
            EXPECT_EQ(clrKind1, canvas.At(102, nMid)) << "the gap between panes";
            EXPECT_EQ(clrKind2, canvas.At(120, nMid));
            EXPECT_EQ(clrKind1, canvas.At(180, nMid));
            // The bar is as high as the image, so row 0 must match the image's row 0; a shifted
            // image would show here even if the middle row still matched.
            EXPECT_EQ(ResourcePixel(r.nKind1, 0, 0), canvas.At(50, 0)) << "the top line";
        }
        // The separator: its dark line in the middle of the gap, nothing beside it.
        {
            PixelCanvas canvas(120, h, kBackStatusBar);
            EXPECT_TRUE(pPM->PaintStatusPaneSeparator(canvas.dc(), 0, RECT{ 0, 0, 100, h }, 108,
                                                      &bar));
            EXPECT_EQ(r.clrGroove, canvas.At(r.nGroove, nMid));
            EXPECT_EQ(kBackStatusBar, canvas.At(101, nMid));
            EXPECT_EQ(kBackStatusBar, canvas.At(106, nMid));
        }
        // The size gripper: the last dot two pixels in from the corner, the key
        // transparent.
        {
            // The key-colour probe below is worked out from this width: column 60 - 12 = 48 for R1
            // and 60 - 11 = 49 for the others, the image's first column.
            ASSERT_EQ(r.nGripperWidth, pPM->m_bmpSizeGripper.GetSize().cx);
            PixelCanvas canvas(60, 40, kBackStatusBar);
            pPM->PaintResizingGripper(canvas.dc(), RECT{ 0, 0, 60, 40 });
            // Two diagonal neighbours are probed, so the dot has to be at least two pixels across
            // and end at (57, 37).
            EXPECT_EQ(r.clrDot, canvas.At(56, 36));
            EXPECT_EQ(r.clrDot, canvas.At(57, 37));
            EXPECT_EQ(kBackStatusBar, canvas.At(60 - r.nGripperWidth, 29)) << "key colour";
            EXPECT_EQ(kBackStatusBar, canvas.At(59, 39)) << "key colour";
        }
    }
}
