// The Office 2007 look on the ribbon's caption side where the frame's state moves things: the
// quick access bar's pieces and the file button of a maximised frame and at 120 DPI, the
// caption title's colour, glow and drawing, the frame icon of a right-to-left bar, the file
// button's icon in a right-to-left caption, and the first release's tab and tab strip.
#include "RibbonCaptionSupport.h"

#include <ExtPaintShared.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const COLORREF kGeoBack = RGB(1, 2, 3);

// ---- the quick access bar's pieces ------------------------------------------------------------

// Flat pieces of their own colours: the R3 left and right skins, and the fallback skins (left
// and right, active and inactive, 47 x 26 each).
const COLORREF kSideLeft = RcCell(0), kSideRight = RcCell(3);
const COLORREF kFallback[4] = { RcCell(1), RcCell(2), RcCell(4), RcCell(5) };

void GeoFlat(CExtBitmap& bmp, COLORREF clr, SIZE size)
{
    bmp.Empty();
    ASSERT_TRUE(bmp.CreateFilled(clr, size));
    bmp.SetPremultipliedFlag(true);
}

void GeoCodePieces(CExtPaintManagerOffice2007_Impl& pm, int cySides)
{
    GeoFlat(pm.m_arrBmpRibbonQuickAccessSides[0], kSideLeft, SIZE{ 60, cySides });
    GeoFlat(pm.m_arrBmpRibbonQuickAccessSides[1], kSideRight, SIZE{ 50, cySides });
    for (int i = 0; i < 4; ++i)
        GeoFlat(pm.m_arrBmpRibbonQuickAccessFallback[i], kFallback[i], SIZE{ 47, 26 });
}

RECT GeoClip(RECT rc, int cx, int cy)
{
    rc.left = std::max<LONG>(rc.left, 0);
    rc.top = std::max<LONG>(rc.top, 0);
    rc.right = std::min<LONG>(rc.right, cx);
    rc.bottom = std::min<LONG>(rc.bottom, cy);
    return rc;
}

RECT GeoMoved(RECT rc, int dx, int dy)
{
    ::OffsetRect(&rc, dx, dy);
    return rc;
}

// The pieces by path, frame state and resolution. The quick access buttons are 200 wide, so
// the right piece ends at 215 less the caption's extra space (30 for R2 in the caption);
// R3's sides are 24 high (30 at 120 DPI). Expected places before the canvas clips them.
TEST(Ribbon07CaptionPieces, ShiftsByFrameStateAndResolution)
{
    const int fx = ::GetSystemMetrics(SM_CXFRAME), fy = ::GetSystemMetrics(SM_CYFRAME);
    struct Case
    {
        const char* strName;
        bool bR3, bInCaption, bMaximized, bActive;
        int nDpi;
        COLORREF clrLeft, clrRight;
        RECT rcLeft, rcRight;
    };
    const Case cases[] = {
        // R3 in the caption: moved by (4, -2), one pixel taller; maximised by
        // (4 - SM_CXFRAME / 4, SM_CYFRAME - 4).
        { "R3 in the caption", true, true, false, true, 96, kSideLeft, kSideRight,
          { 4, -2, 64, 23 }, { 64, -2, 219, 23 } },
        { "R3 in the caption, maximised", true, true, true, true, 96, kSideLeft, kSideRight,
          GeoMoved(RECT{ 0, 0, 60, 25 }, 4 - fx / 4, fy - 4),
          GeoMoved(RECT{ 60, 0, 215, 25 }, 4 - fx / 4, fy - 4) },
        // Above 96 DPI: the left piece 10 pixels in, the heights scaled (30) and one pixel
        // shorter instead of taller.
        { "R3 in the caption at 120 DPI", true, true, false, true, 120, kSideLeft, kSideRight,
          { 14, -2, 74, 27 }, { 74, -2, 219, 27 } },
        // R3 outside the caption: the active fallback pieces; maximised moved by (-4, -4).
        { "R3 outside", true, false, false, true, 96, kFallback[0], kFallback[1],
          { 0, 0, 47, 26 }, { 47, 0, 215, 26 } },
        { "R3 outside, maximised", true, false, true, true, 96, kFallback[0], kFallback[1],
          { -4, -4, 43, 22 }, { 43, -4, 211, 22 } },
        { "R3 outside, inactive", true, false, false, false, 96, kFallback[2], kFallback[3],
          { 0, 0, 47, 26 }, { 47, 0, 215, 26 } },
        // R2 in the caption: (8, -1) and 4 pixels lower; maximised (8, SM_CYFRAME - 1) and not
        // lower; an inactive frame takes the inactive pieces.
        { "R2 in the caption", false, true, false, true, 96, kFallback[0], kFallback[1],
          { 8, 3, 55, 25 }, { 55, 3, 193, 25 } },
        { "R2 in the caption, maximised", false, true, true, true, 96, kFallback[0], kFallback[1],
          { 8, fy - 1, 55, fy + 25 }, { 55, fy - 1, 193, fy + 25 } },
        { "R2 in the caption, inactive", false, true, false, false, 96, kFallback[2], kFallback[3],
          { 8, 3, 55, 25 }, { 55, 3, 193, 25 } },
        // R2 outside the caption: in place; maximised moved by (-5, -4).
        { "R2 outside", false, false, false, true, 96, kFallback[0], kFallback[1],
          { 0, 0, 47, 26 }, { 47, 0, 215, 26 } },
        { "R2 outside, maximised", false, false, true, true, 96, kFallback[0], kFallback[1],
          { -5, -4, 42, 22 }, { 42, -4, 210, 22 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RcDpiScope dpi(c.nDpi);
        auto pSkin = c.bR3 ? RcSkin<CExtPaintManagerOffice2007_R3_LunaBlue>()
                           : RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
        GeoCodePieces(*pSkin, 24);
        RcBarInFrame frame(c.bMaximized);
        ASSERT_EQ(c.bMaximized, ::IsZoomed(frame.m_frame.m_hWnd) != FALSE);
        RcRibbonBar& bar = frame.m_bar;
        bar.m_bBridge = bar.m_bSkinsFrame = c.bInCaption;
        bar.m_bQuickAccessAbove = true;
        PixelCanvas canvas(300, 60, kGeoBack);
        pSkin->PaintRibbonFrameCaption(canvas.dc(), c.bActive, 200, c.bInCaption, nullptr,
                                       nullptr, &bar);
        const RECT rcAll = { 0, 0, 300, 60 };
        EXPECT_EQ(GeoClip(c.rcLeft, 300, 60), canvas.BoundsOf(c.clrLeft, rcAll));
        EXPECT_EQ(GeoClip(c.rcRight, 300, 60), canvas.BoundsOf(c.clrRight, rcAll));
    }
}

// ---- the file button of a maximised frame ------------------------------------------------------

// In the caption of a maximised frame the button moves by a quarter of SM_CXFRAME and by
// SM_CYFRAME, then by the skin's own shift: R2 (3, 0), R3 (-4, 3).
TEST(Ribbon07CaptionPieces, FileButtonInMaximisedCaption)
{
    const int fx = ::GetSystemMetrics(SM_CXFRAME), fy = ::GetSystemMetrics(SM_CYFRAME);
    PixelCanvas canvas(10, 10);
    for (bool bR3 : { false, true }) {
        SCOPED_TRACE(bR3 ? "R3" : "R2");
        auto pSkin = bR3 ? RcSkin<CExtPaintManagerOffice2007_R3_Obsidian>()
                         : RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
        RcCodedStrip(pSkin->m_bmpRibbonFileButton, 3, 46, 45);
        RcBarInFrame frame(true);
        frame.m_bar.m_bBridge = frame.m_bar.m_bSkinsFrame = true;
        RcFileButton button;
        button.m_pBar = &frame.m_bar;
        ASSERT_TRUE(pSkin->LayoutRibbonFileButton(canvas.dc(), 0, &button));
        const int dx = fx / 4 + (bR3 ? -4 : 3), dy = fy + (bR3 ? 3 : 0);
        EXPECT_EQ(RECT({ dx, dy, dx + 46, dy + 45 }), button.m_rcLaidOut);
    }
}

// ---- the caption title ---------------------------------------------------------------------------

// Records what the look hands the rich text drawing and draws the text plainly.
struct GeoTitleCall
{
    int nCalls = 0;
    CString strText;
    RECT rc = { 0, 0, 0, 0 };
    UINT nFlags = 0;
    HWND hWndTheme = nullptr;
    std::wstring strClass;
    bool bOptions = false;
    DTTOPTS opts = {};
    COLORREF clrDc = 0;
};

GeoTitleCall g_geoTitle;

int GeoRecordTitle(int, int, HDC hDC, LPCSTR strText, int nLength, LPRECT pRect, UINT nFlags, UINT,
                   HWND hWndTheme, LPCWSTR strClass, DWORD, int, int, const DTTOPTS* pOpts,
                   const DRAWSTATETEXTDATA*)
{
    ++g_geoTitle.nCalls;
    g_geoTitle.strText = strText;
    g_geoTitle.rc = *pRect;
    g_geoTitle.nFlags = nFlags;
    g_geoTitle.hWndTheme = hWndTheme;
    g_geoTitle.strClass = strClass != nullptr ? std::wstring(strClass) : std::wstring();
    g_geoTitle.bOptions = pOpts != nullptr;
    if (pOpts != nullptr)
        g_geoTitle.opts = *pOpts;
    g_geoTitle.clrDc = ::GetTextColor(hDC);
    return ::DrawTextA(hDC, strText, nLength, pRect, nFlags);
}

class GeoTitleRecorder
{
public:
    GeoTitleRecorder() : m_pOld(GetRichDrawTextEntry())
    {
        g_geoTitle = GeoTitleCall();
        SetRichDrawTextEntry(&GeoRecordTitle);
    }
    ~GeoTitleRecorder() { SetRichDrawTextEntry(m_pOld); }

private:
    PFN_EXT_RICH_DRAW_TEXT m_pOld;
};

// The title in the caption: the text unchanged in the title rectangle less 5 pixels on the
// left and right, centred on one line without prefixes and with an ellipsis, through the
// visual-style text drawing of the "WINDOW" class on the frame with a glow of 10 pixels; black
// on an active frame, RGB(96, 96, 96) on an inactive one, white on a maximised frame before
// Windows 7. R1 first puts the frame icon at SM_CXFRAME from the title's left and starts the
// title SM_CXFRAME after it. Outside the caption, or without a title, no text.
TEST(Ribbon07CaptionTitle, ColourGlowAndPlace)
{
    RcFont font;
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(250, 120, 0), SIZE{ 16, 16 }));
    const RECT rcTitle = { 100, 0, 400, 30 };
    const int fx = ::GetSystemMetrics(SM_CXFRAME);
    struct Case
    {
        const char* strName;
        bool bR1, bActive, bMaximized;
        int nLeft;
    };
    const COLORREF clrMaximized = g_PaintManagerHolder.IsWin7OrLater() ? RGB(0, 0, 0)
                                                                       : RGB(255, 255, 255);
    const Case cases[] = {
        { "R2 active", false, true, false, 105 },
        { "R2 inactive", false, false, false, 105 },
        { "R2 active, maximised", false, true, true, 105 },
        { "R1 with the frame icon", true, true, false, 100 + fx + 16 + fx + 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        auto pSkin = c.bR1 ? RcSkin<CExtPaintManagerOffice2007_R1>()
                           : RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
        RcCaptionFontScope captionFont(*pSkin, font.Get());
        RcBarInFrame frame(c.bMaximized);
        RcRibbonBar& bar = frame.m_bar;
        bar.m_bBridge = bar.m_bSkinsFrame = true;
        if (c.bR1)
            bar.m_pFrameIcon = &icon;
        const COLORREF clrText = !c.bActive ? RGB(96, 96, 96)
                               : c.bMaximized ? clrMaximized : RGB(0, 0, 0);
        GeoTitleRecorder recorder;
        PixelCanvas canvas(420, 40, RGB(200, 220, 240));
        pSkin->PaintRibbonFrameCaption(canvas.dc(), c.bActive, 0, true, &rcTitle, "Telv - Monitor",
                                       &bar);
        ASSERT_EQ(1, g_geoTitle.nCalls);
        EXPECT_STREQ("Telv - Monitor", g_geoTitle.strText);
        EXPECT_EQ(RECT({ c.nLeft, 0, 395, 30 }), g_geoTitle.rc);
        EXPECT_EQ(UINT(DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS),
                  g_geoTitle.nFlags);
        EXPECT_EQ(frame.m_frame.m_hWnd, g_geoTitle.hWndTheme);
        EXPECT_TRUE(g_geoTitle.strClass == L"WINDOW") << "the visual-style class";
        ASSERT_TRUE(g_geoTitle.bOptions);
        EXPECT_EQ(DWORD(DTT_TEXTCOLOR | DTT_COMPOSITED | DTT_GLOWSIZE), g_geoTitle.opts.dwFlags);
        EXPECT_EQ(10, g_geoTitle.opts.iGlowSize);
        EXPECT_EQ(clrText, g_geoTitle.opts.crText);
        EXPECT_EQ(clrText, g_geoTitle.clrDc);
        // The letters stand in that colour where the system draws the title centred in the
        // rectangle given.
        PixelCanvas expected(420, 40, RGB(200, 220, 240));
        HDC hExpected = expected.dc().GetSafeHdc();
        HGDIOBJ hOld = ::SelectObject(hExpected, font.Get());
        ::SetBkMode(hExpected, TRANSPARENT);
        ::SetTextColor(hExpected, clrText);
        RECT rcExpected = { c.nLeft, 0, 395, 30 };
        ::DrawTextA(hExpected, "Telv - Monitor", -1, &rcExpected,
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        ::SelectObject(hExpected, hOld);
        const RECT rcInk = canvas.BoundsOf(clrText, RECT{ 0, 0, 420, 40 });
        ASSERT_FALSE(::IsRectEmpty(&rcInk));
        EXPECT_EQ(expected.BoundsOf(clrText, RECT{ 0, 0, 420, 40 }), rcInk);
    }
    // No title outside the caption or for an empty title.
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    RcBarInFrame frame(false);
    frame.m_bar.m_bBridge = frame.m_bar.m_bSkinsFrame = true;
    GeoTitleRecorder recorder;
    PixelCanvas canvas(420, 40, kGeoBack);
    pSkin->PaintRibbonFrameCaption(canvas.dc(), true, 0, false, &rcTitle, "Telv", &frame.m_bar);
    pSkin->PaintRibbonFrameCaption(canvas.dc(), true, 0, true, &rcTitle, "", &frame.m_bar);
    EXPECT_EQ(0, g_geoTitle.nCalls);
}

// ---- right to left ------------------------------------------------------------------------------

// An icon whose left half is orange and right half blue: a flipped copy shows blue first.
const COLORREF kIconLeft = RGB(250, 120, 0), kIconRight = RGB(0, 120, 250);

void GeoHalvesIcon(CExtCmdIcon& icon)
{
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(kIconLeft, SIZE{ 16, 16 }));
    RGBQUAD q = { GetBValue(kIconRight), GetGValue(kIconRight), GetRValue(kIconRight), 255 };
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            icon.m_bmpNormal.SetPixel(x, y, &q);
    icon.m_bmpNormal.OnContentChanged();
}

// The family's frame icon for a right-to-left bar stands mirrored by the frame's width (400):
// at 400 - x - 16 where a left-to-right bar has it at x, drawn from a flipped copy. Not
// maximised x is the system-menu area's left + SM_CXFRAME - 2, maximised SM_CXFRAME + 2; the
// top is the title's top + (30 - 16) / 2 - 2, 3 lower when not maximised.
TEST(Ribbon07CaptionRtl, FamilyFrameIconMirrored)
{
    CExtCmdIcon icon;
    GeoHalvesIcon(icon);
    const int fx = ::GetSystemMetrics(SM_CXFRAME);
    const RECT rcTitle = { 100, 0, 400, 30 };
    struct Case { const char* strName; bool bRtl, bMaximized; };
    const Case cases[] = { { "left to right", false, false }, { "right to left", true, false },
                           { "right to left, maximised", true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        auto pSkin = RcSkin<CExtPaintManagerOffice2010_R1>();
        RcBarInFrame frame(c.bMaximized, c.bRtl ? WS_EX_LAYOUTRTL : 0);
        RcRibbonBar& bar = frame.m_bar;
        bar.m_bBridge = bar.m_bSkinsFrame = true;
        bar.m_pFrameIcon = &icon;
        bar.m_rcSystemMenu = RECT{ 4, 4, 24, 24 };
        PixelCanvas canvas(420, 40, kGeoBack);
        pSkin->PaintRibbonFrameCaption(canvas.dc(), true, 0, true, &rcTitle, "Telv", &bar);
        int x = 4 + fx + (c.bMaximized ? 2 : -2);
        const int y = (30 - 16) / 2 - 2 + (c.bMaximized ? 0 : 3);
        if (c.bRtl)
            x = 400 - x - 16;
        const RECT rcSearch = { 0, 0, 420, 40 };
        const RECT rcFirst = { x, y, x + 8, y + 16 }, rcSecond = { x + 8, y, x + 16, y + 16 };
        EXPECT_EQ(c.bRtl ? rcSecond : rcFirst, canvas.BoundsOf(kIconLeft, rcSearch));
        EXPECT_EQ(c.bRtl ? rcFirst : rcSecond, canvas.BoundsOf(kIconRight, rcSearch));
    }
}

// The file button on a right-to-left device context while the ribbon is in the caption: the
// cell and a flipped copy of the icon go through the blending that keeps per-pixel alpha on
// mirrored contexts, so the button sits mirrored (the context's doing) and the icon reads as
// it does left to right. The canvas is 70 wide: logical [10, 56) is [14, 60) on the screen.
TEST(Ribbon07CaptionRtl, FileButtonIconInRightToLeftCaption)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    RcCodedStrip(pSkin->m_bmpRibbonFileButton, 3, 46, 45);
    CExtCmdIcon icon;
    GeoHalvesIcon(icon);
    RcRibbonBar bar;
    bar.m_bBridge = bar.m_bSkinsFrame = true;
    RcFileButton button;
    button.m_pBar = &bar;
    button.m_pIcon = &icon;
    button.m_rc = RECT{ 10, 10, 56, 55 };
    for (bool bRtl : { false, true }) {
        SCOPED_TRACE(bRtl ? "right to left" : "left to right");
        PixelCanvas canvas(70, 70, kGeoBack);
        if (bRtl)
            ::SetLayout(canvas.dc().GetSafeHdc(), LAYOUT_RTL);
        EXPECT_TRUE(pSkin->PaintRibbonFileButton(canvas.dc(), &button));
        const int nLeft = bRtl ? 14 : 10, nIcon = nLeft + 15;
        const RECT rcAll = { 0, 0, 70, 70 };
        EXPECT_EQ(RECT({ nLeft, 10, nLeft + 46, 55 }), canvas.BoundsNot(kGeoBack, rcAll));
        EXPECT_EQ(0, RcCellOf(canvas.At(nLeft + 1, 12)));
        EXPECT_EQ(RECT({ nIcon, 24, nIcon + 8, 40 }), canvas.BoundsOf(kIconLeft, rcAll));
        EXPECT_EQ(RECT({ nIcon + 8, 24, nIcon + 16, 40 }), canvas.BoundsOf(kIconRight, rcAll));
    }
}

// ---- the first release's tab and tab strip ------------------------------------------------------

// R1 and R2 with the tab painter recording the rectangle it is given.
template <class T>
class GeoTabRecorder : public ContrastManager<T>
{
public:
    GeoTabRecorder() : ContrastManager<T>(false) {}
    RECT m_rcItem = { -1, -1, -1, -1 };
    int m_nCalls = 0;
    using ContrastManager<T>::PaintTabItem;
    void PaintTabItem(CDC&, const RECT&, bool, bool, bool, bool, bool, bool, bool,
                      const RECT& rcItem, int, int, HFONT, LPCTSTR, CExtCmdIcon*, CObject*, LPARAM,
                      COLORREF, COLORREF, COLORREF, COLORREF, COLORREF, bool) override
    {
        m_rcItem = rcItem;
        ++m_nCalls;
    }
};

// R1 moves the tab's top edge down by one pixel before painting it; the other skins keep it.
TEST(Ribbon07FirstRelease, TabTopOnePixelLower)
{
    const RECT rc = { 10, 4, 80, 28 };
    PixelCanvas canvas(100, 40, kGeoBack);
    GeoTabRecorder<CExtPaintManagerOffice2007_R1> r1;
    r1.PaintRibbonTabItem(canvas.dc(), rc, __EXT_TAB_SELECTED, "Start", nullptr, COLORREF(-1),
                          COLORREF(-1), nullptr);
    EXPECT_EQ(1, r1.m_nCalls);
    EXPECT_EQ(RECT({ 10, 5, 80, 28 }), r1.m_rcItem);
    GeoTabRecorder<CExtPaintManagerOffice2007_R2_LunaBlue> r2;
    r2.PaintRibbonTabItem(canvas.dc(), rc, __EXT_TAB_SELECTED, "Start", nullptr, COLORREF(-1),
                          COLORREF(-1), nullptr);
    EXPECT_EQ(1, r2.m_nCalls);
    EXPECT_EQ(rc, r2.m_rcItem);
}

// R1's tab strip: a one-pixel line RGB(216, 214, 214) across the client's width at the strip's
// top, then its file tab (13 x 26; its 10 right columns kept as the right margin) over the
// strip's height from the client's left to 6 pixels past the file button's right edge.
TEST(Ribbon07FirstRelease, TabStripLineAndFileTab)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R1>();
    auto* pR1 = dynamic_cast<CExtPaintManagerOffice2007_R1*>(pSkin.get());
    ASSERT_NE(nullptr, pR1);
    // The file tab: its left 3 columns in one colour, its right 10 (the margin) in another.
    const COLORREF kTabBody = RGB(40, 90, 160), kTabEdge = RGB(160, 90, 40);
    pR1->m_bmpRibbonFileTab.Empty();
    ASSERT_TRUE(pR1->m_bmpRibbonFileTab.CreateFilled(kTabBody, SIZE{ 13, 26 }));
    RGBQUAD q = { GetBValue(kTabEdge), GetGValue(kTabEdge), GetRValue(kTabEdge), 255 };
    for (int y = 0; y < 26; ++y)
        for (int x = 3; x < 13; ++x)
            pR1->m_bmpRibbonFileTab.SetPixel(x, y, &q);
    pR1->m_bmpRibbonFileTab.OnContentChanged();
    pR1->m_bmpRibbonFileTab.SetPremultipliedFlag(true);
    RcRibbonBar bar;
    bar.m_rcFileButton = RECT{ 4, 2, 50, 24 };
    const RECT rcClient = { 0, 0, 200, 60 }, rcStrip = { 0, 20, 200, 44 };
    PixelCanvas canvas(220, 70, kGeoBack);
    pSkin->PaintRibbonTabBackground(reinterpret_cast<LPARAM>(&canvas.dc()),
                                    reinterpret_cast<LPARAM>(&rcClient),
                                    reinterpret_cast<LPARAM>(&rcStrip), 0,
                                    reinterpret_cast<LPARAM>(static_cast<CObject*>(&bar)), 0);
    const RECT rcAll = { 0, 0, 220, 70 };
    EXPECT_EQ(RECT({ 56, 20, 200, 21 }), canvas.BoundsOf(RGB(216, 214, 214), rcAll));
    EXPECT_EQ(RECT({ 0, 20, 46, 44 }), canvas.BoundsOf(kTabBody, rcAll));
    EXPECT_EQ(RECT({ 46, 20, 56, 44 }), canvas.BoundsOf(kTabEdge, rcAll));
    EXPECT_EQ(RECT({ 0, 20, 200, 44 }), canvas.BoundsNot(kGeoBack, rcAll));

    // Without the file tab skin the line runs across the whole width.
    pR1->m_bmpRibbonFileTab.Empty();
    PixelCanvas bare(220, 70, kGeoBack);
    pSkin->PaintRibbonTabBackground(reinterpret_cast<LPARAM>(&bare.dc()),
                                    reinterpret_cast<LPARAM>(&rcClient),
                                    reinterpret_cast<LPARAM>(&rcStrip), 0,
                                    reinterpret_cast<LPARAM>(static_cast<CObject*>(&bar)), 0);
    EXPECT_EQ(RECT({ 0, 20, 200, 21 }), bare.BoundsNot(kGeoBack, rcAll));
    EXPECT_EQ(RECT({ 0, 20, 200, 21 }), bare.BoundsOf(RGB(216, 214, 214), rcAll));
}

} // namespace
