// The page container's painters: background, scroll area and thumb, item focus area, item
// buttons and items with expand glyph, icon, caption and frame, read back from memory
// bitmaps.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"
#include "ExtCmdIcon.h"
#include "ExtGlyphPaint.h"

#include <string>
#include <vector>

namespace {

// Paints single parts of a page container into memory bitmaps and compares the resulting pixels
// with hand-computed rectangles and colours. Small query stubs supply the styles, flags, window,
// text and icon that the painter asks for, so a test sets plain fields, calls one paint method and
// then reads the canvas back. A tinted manager gives each system colour used here its own RGB
// value, and the canvas starts in yet another, so a pixel's colour tells which role painted it or
// that nothing did. Page windows are real because their enabled state changes the drawing, and a
// test that disables a shared one has to set the state again before relying on it.
const COLORREF kCanvasPageContainer = RGB(7, 8, 9);
const COLORREF kFacePageContainer = RGB(200, 200, 10);      // 1000
const COLORREF k3dFace = RGB(30, 160, 30);     // 15
const COLORREF kShadowPageContainer = RGB(60, 0, 60);       // 16
const COLORREF kTextPageContainer = RGB(0, 0, 170);         // 18
const COLORREF kHilight = RGB(250, 250, 240);  // 20
const COLORREF kDkShadow = RGB(20, 20, 20);    // 21
const COLORREF kDisabled = RGB(170, 90, 0);    // 1017

// The base is a template parameter, so m_mapTint belongs to a dependent base class and is found
// only through this->. The tints are set in the constructor, and derived managers such as the
// push-button spy start with the same palette.
template <class TBase>
class PageManager : public TintedManager<TBase>
{
public:
    PageManager()
    {
        this->m_mapTint[CExtPaintManager::CLR_3DFACE_OUT] = kFacePageContainer;
        this->m_mapTint[COLOR_3DFACE] = k3dFace;
        this->m_mapTint[COLOR_3DSHADOW] = kShadowPageContainer;
        this->m_mapTint[COLOR_BTNTEXT] = kTextPageContainer;
        this->m_mapTint[COLOR_3DHILIGHT] = kHilight;
        this->m_mapTint[COLOR_3DDKSHADOW] = kDkShadow;
        this->m_mapTint[CExtPaintManager::CLR_TEXT_DISABLED] = kDisabled;
    }
};

// All 25 pixels of the 5 x 5 glyph hold index 1, so it shows as a solid square and its painted
// bounds equal its full cell. The layout test depends on that when it expects exact glyph
// rectangles.
const UINT kGlyphPixels[25] = { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                1, 1, 1, 1, 1, 1, 1, 1, 1, 1 };

// Stands in for the container window. The style bits used by the tests are 0x20 for focus areas,
// 0x200 for the flat look, 0x1000 for expand glyphs and 0x2000 for centred captions.
class Container : public CObject, public CExtPmPageContainerQuery
{
public:
    DWORD PmGetPageContainerStyle() const override { return m_dwStyle; }
    bool PmArePagesSideBySide() const override { return m_bSideBySide; }
    const CExtGlyphBitmap* PmGetExpandGlyph(bool bExpanded) const override
    {
        // Records which state was asked for, 1 for expanded and 0 for collapsed, because both
        // states return the same glyph and the pixels could not tell them apart. The field is
        // mutable since the query is const, and -1 means no glyph was requested yet.
        m_nLastGlyphAsked = bExpanded ? 1 : 0;
        return &m_glyph;
    }
    // With no font supplied, the painter has to find one itself. The caption tests therefore check
    // where the ink lies and not its exact shape.
    HFONT PmGetItemFont(bool) const override { return nullptr; }

    DWORD m_dwStyle = 0;
    bool m_bSideBySide = false;
    CExtGlyphBitmap m_glyph{ 5, 5, 2, kGlyphPixels };
    mutable int m_nLastGlyphAsked = -1;
};

// A page window that can be enabled and disabled.
class PageWindow
{
public:
    // The popup is created without WS_VISIBLE, so it stays off the screen, but it is a real window
    // whose enabled state can be switched. It starts enabled, and the object owns the handle until
    // its destructor runs.
    PageWindow()
    {
        m_hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
    }
    ~PageWindow() { ::DestroyWindow(m_hWnd); }
    HWND m_hWnd;
};

// Item flags used in the tests are 0x01 expanded, 0x04 hovered and 0x08 pressed. The window, text
// and icon are borrowed pointers, so whatever they point to must outlive the paint call.
class Item : public CObject, public CExtPmPageItemQuery
{
public:
    DWORD PmGetItemFlags() const override { return m_dwFlags; }
    HWND PmGetItemWindow() const override { return m_hWnd; }
    LPCTSTR PmGetItemText() const override { return m_strText; }
    CExtCmdIcon* PmGetItemIcon() const override { return m_pIcon; }

    DWORD m_dwFlags = 0;
    HWND m_hWnd = nullptr;
    LPCTSTR m_strText = "";
    CExtCmdIcon* m_pIcon = nullptr;
};

// Top-left and bottom-right colours of the 1-pixel ring on a rectangle's edge.
void ExpectRing(const PixelCanvas& canvas, const RECT& rc, COLORREF tl, COLORREF br,
                const std::string& what)
{
    // One pixel is probed in the middle of each side. The corners are left out because there the
    // top-left and bottom-right colours meet, and which one wins depends on the drawing order.
    // RECT ends are exclusive, hence the right - 1 and bottom - 1 below.
    const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
    EXPECT_EQ(canvas.At(rc.left, cy), tl) << what << " left of " << RectText(rc);
    EXPECT_EQ(canvas.At(cx, rc.top), tl) << what << " top of " << RectText(rc);
    EXPECT_EQ(canvas.At(rc.right - 1, cy), br) << what << " right of " << RectText(rc);
    EXPECT_EQ(canvas.At(cx, rc.bottom - 1), br) << what << " bottom of " << RectText(rc);
}

// Works on a copy and leaves the argument alone. Inset of (2, 2)-(62, 26) by 1 gives (3, 3)-(61,
// 25), the ring directly inside the outer one.
RECT Inset(const RECT& rc, int n)
{
    RECT r = rc;
    ::InflateRect(&r, -n, -n);
    return r;
}

} // namespace

TEST(PageContainer, ScrollThumbLengthAndPositionByPositionAndTotal)
{
    PageManager<CExtPaintManager> pm;
    Container stacked, sideBySide;
    sideBySide.m_bSideBySide = true;
    struct Case { bool bSide; RECT rc; int nPos, nTotal; RECT rcThumb; };
    // Worked for a 100 pixel track and total 300: the thumb is 25 long, and position 150 is 50
    // percent, so it moves 37.5, rounded to 38, and starts at 1 + 38 = 39. At position 300 it
    // starts at 1 + 75 = 76 and would end at 101, but is cut at the inner edge 99. With total
    // 10000 the formula gives less than one pixel, so the 10 pixel minimum applies.
    const Case cases[] = {
        // total 0: the whole inner rectangle
        { false, { 0, 0, 12, 100 }, 5, 0, { 1, 1, 11, 99 } },
        // 100 x 100 / 400 = 25 pixels, moved by 75 x percent
        { false, { 0, 0, 12, 100 }, 0, 300, { 1, 1, 11, 26 } },
        { false, { 0, 0, 12, 100 }, 150, 300, { 1, 39, 11, 64 } },
        // at the end the thumb stops one pixel before the rectangle's end
        { false, { 0, 0, 12, 100 }, 300, 300, { 1, 76, 11, 99 } },
        // a thumb as long as the track fills the inner rectangle
        { false, { 0, 0, 12, 100 }, 0, 1, { 1, 1, 11, 99 } },
        // a tiny thumb is 10 pixels long
        { false, { 0, 0, 12, 100 }, 0, 10000, { 1, 1, 11, 11 } },
        // side by side the track runs horizontally
        { true, { 0, 0, 100, 12 }, 150, 300, { 39, 1, 64, 11 } },
        { true, { 0, 0, 100, 12 }, 0, 0, { 1, 1, 99, 11 } },
    };
    for (const Case& c : cases) {
        const std::string what = "pos " + std::to_string(c.nPos) + " total " +
                                 std::to_string(c.nTotal) + (c.bSide ? " side by side" : "");
        PixelCanvas canvas(110, 110, kCanvasPageContainer);
        pm.PaintPageContainerScrollThumb(PAINTPAGECONTAINERSCROLLDATA(
            canvas.dc(), c.rc, c.nPos, c.nTotal, c.bSide ? &sideBySide : &stacked));
        // The bounds of all changed pixels must equal the thumb, which proves both its place and
        // that nothing was drawn outside it.
        EXPECT_TRUE(canvas.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 110, 110 }) == c.rcThumb)
            << what << " " << RectText(canvas.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 110, 110 }));
        // Light at the top left and dark at the bottom right make the thumb look raised. The
        // scroll area is tested with the same two colours swapped, which makes it look sunken.
        ExpectRing(canvas, c.rcThumb, kHilight, kDkShadow, what);
        EXPECT_EQ(canvas.At((c.rcThumb.left + c.rcThumb.right) / 2,
                            (c.rcThumb.top + c.rcThumb.bottom) / 2), k3dFace) << what;
    }
    // Too small: 1 pixel wide, or less than 2 x 2 inside.
    for (const RECT& rc : { RECT{ 0, 0, 1, 50 }, RECT{ 0, 0, 3, 50 }, RECT{ 0, 0, 50, 3 } }) {
        PixelCanvas canvas(60, 60, kCanvasPageContainer);
        pm.PaintPageContainerScrollThumb(
            PAINTPAGECONTAINERSCROLLDATA(canvas.dc(), rc, 0, 10, &stacked));
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 60, 60 }))) << RectText(rc);
    }
    // The other side of the limit: 4 x 4 leaves exactly 2 x 2 inside, which is still painted.
    // Total 0 makes the thumb fill that inner rectangle.
    PixelCanvas smallest(60, 60, kCanvasPageContainer);
    pm.PaintPageContainerScrollThumb(
        PAINTPAGECONTAINERSCROLLDATA(smallest.dc(), RECT{ 0, 0, 4, 4 }, 0, 0, &stacked));
    EXPECT_TRUE(smallest.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 60, 60 }) == (RECT{ 1, 1, 3, 3 }));
}

TEST(PageContainer, ScrollAreaAndBackground)
{
    PageManager<CExtPaintManager> pm;
    Container container;
    PixelCanvas area(40, 40, kCanvasPageContainer);
    pm.PaintPageContainerScrollArea(
        PAINTPAGECONTAINERSCROLLDATA(area.dc(), RECT{ 5, 5, 25, 35 }, 0, 0, &container));
    ExpectRing(area, RECT{ 5, 5, 25, 35 }, kDkShadow, kHilight, "scroll area");
    EXPECT_EQ(area.At(15, 20), kShadowPageContainer);
    EXPECT_TRUE(area.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 40, 40 }) == (RECT{ 5, 5, 25, 35 }));
    // A rectangle 1 pixel wide has no room for two opposite edges, so the scroll area is skipped
    // entirely.
    PixelCanvas narrow(40, 40, kCanvasPageContainer);
    pm.PaintPageContainerScrollArea(
        PAINTPAGECONTAINERSCROLLDATA(narrow.dc(), RECT{ 5, 5, 6, 35 }, 0, 0, &container));
    EXPECT_TRUE(IsZeroRect(narrow.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 40, 40 })));

    PixelCanvas back(40, 40, kCanvasPageContainer);
    pm.PaintPageContainerBackground(
        PAINTPAGECONTAINERDATA(back.dc(), nullptr, RECT{ 2, 3, 30, 20 }, &container));
    // Two checks are needed: the first finds the face colour reaching the edges of the rectangle,
    // the second finds no other colour beyond them. The item pointer is null because the
    // background belongs to the container alone.
    EXPECT_TRUE(back.BoundsOf(kFacePageContainer, RECT{ 0, 0, 40, 40 }) == (RECT{ 2, 3, 30, 20 }));
    EXPECT_TRUE(back.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 40, 40 }) == (RECT{ 2, 3, 30, 20 }));
}

namespace {

// A theme whose dock-bar background a page-container window inherits.
class InheritingManager : public PageManager<CExtPaintManager>
{
public:
    bool ShouldInheritBackground(CObject*, LPARAM) override { return m_bInherit; }
    bool PaintDockBarBackground(bool bClient, CDC& dc, CWnd* pWnd, LPARAM) override
    {
        ++m_nCalls;
        m_bClient = bClient;
        m_pWnd = pWnd;
        if (!m_bPaints)
            return false;
        // Covers the whole 40 x 40 canvas in a colour outside the palette, so any face colour
        // found afterwards was put there by the container's own fallback.
        RECT rc = { 0, 0, 40, 40 };
        FillRectColor(dc, rc, RGB(1, 200, 150));
        return true;
    }
    bool m_bInherit = true, m_bPaints = true, m_bClient = false;
    int m_nCalls = 0;
    CWnd* m_pWnd = nullptr;
};

// Is a CWnd as well as a query object, so the painter can pass it on as the window whose
// background is inherited. It is used for the background only, which is why the glyph and font
// answers may be null.
class ContainerWnd : public CWnd, public CExtPmPageContainerQuery
{
public:
    DWORD PmGetPageContainerStyle() const override { return 0; }
    bool PmArePagesSideBySide() const override { return false; }
    const CExtGlyphBitmap* PmGetExpandGlyph(bool) const override { return nullptr; }
    HFONT PmGetItemFont(bool) const override { return nullptr; }
};

} // namespace

TEST(PageContainer, BackgroundIsInheritedWhenTheThemeSupplies)
{
    ContainerWnd wnd;
    struct Case { bool bInherit, bPaints; bool bFace; int nCalls; };
    // Theme asked and painting: no face, one call. Theme asked but declining: face after one call.
    // Theme not to be asked: face without a call.
    const Case cases[] = {
        { true, true, false, 1 }, { true, false, true, 1 }, { false, true, true, 0 },
    };
    for (const Case& c : cases) {
        // A new manager per case keeps the call counter and the recorded arguments from carrying
        // over.
        InheritingManager pm;
        pm.m_bInherit = c.bInherit;
        pm.m_bPaints = c.bPaints;
        PixelCanvas canvas(40, 40, kCanvasPageContainer);
        pm.PaintPageContainerBackground(
            PAINTPAGECONTAINERDATA(canvas.dc(), nullptr, RECT{ 2, 3, 30, 20 }, &wnd));
        EXPECT_EQ(pm.m_nCalls, c.nCalls) << c.bInherit << c.bPaints;
        EXPECT_EQ(!IsZeroRect(canvas.BoundsOf(kFacePageContainer, RECT{ 0, 0, 40, 40 })), c.bFace)
            << c.bInherit << c.bPaints;
        // The recorded arguments mean something only if the theme was called; otherwise they still
        // hold their initial values.
        if (c.nCalls > 0) {
            EXPECT_TRUE(pm.m_bClient);
            EXPECT_EQ(pm.m_pWnd, &wnd);
        }
    }
}

TEST(PageContainer, ItemFocusAreaByStyleAndItemState)
{
    PageWindow enabledPage, disabledPage;
    ::EnableWindow(disabledPage.m_hWnd, FALSE);
    const RECT rc1 = { 10, 10, 50, 40 }, rc2 = { 14, 16, 58, 44 };
    // The focus frame lies midway between the two rectangles, edge by edge: (10 + 14) / 2 = 12,
    // (10 + 16) / 2 = 13, (50 + 58) / 2 = 54 and (40 + 44) / 2 = 42.
    const RECT average = { 12, 13, 54, 42 };
    struct Case { DWORD dwStyle; DWORD dwItem; bool bEnabledPage; int nKind; };
    // nKind: 0 nothing, 1 sunken double frame, 2 single frame in 21, 3 single frame in 16.
    const Case cases[] = {
        { 0x00, 0x01, true, 0 },          // the container draws no focus areas
        { 0x20, 0x00, true, 0 },          // the item is not expanded
        { 0x20, 0x01, true, 1 },          // raised container
        { 0x220, 0x01, true, 2 },         // flat, idle
        { 0x220, 0x01, false, 3 },        // flat, idle, page disabled
        { 0x220, 0x05, true, 1 },         // flat, hovered
        { 0x220, 0x09, false, 1 },        // flat, pressed
    };
    PageManager<CExtPaintManager> pm;
    for (const Case& c : cases) {
        // The numbers are printed in decimal, so style 0x220 appears as 544 in a failure message.
        const std::string what = "style " + std::to_string(c.dwStyle) + " item " +
                                 std::to_string(c.dwItem);
        Container container;
        container.m_dwStyle = c.dwStyle;
        Item item;
        item.m_dwFlags = c.dwItem;
        item.m_hWnd = c.bEnabledPage ? enabledPage.m_hWnd : disabledPage.m_hWnd;
        PixelCanvas canvas(70, 60, kCanvasPageContainer);
        pm.PaintPageContainerItemFocus(
            PAINTPAGECONTAINERFOCUSDATA(canvas.dc(), &item, rc1, rc2, &container));
        const RECT drawn = canvas.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 70, 60 });
        switch (c.nKind) {
        case 0:
            EXPECT_TRUE(IsZeroRect(drawn)) << what;
            break;
        case 1:
            EXPECT_TRUE(drawn == average) << what << " " << RectText(drawn);
            // The outer ring is dark at the top left and the inner ring has the colours reversed,
            // which gives an etched groove two pixels wide.
            ExpectRing(canvas, average, kShadowPageContainer, kHilight, what);
            ExpectRing(canvas, Inset(average, 1), kHilight, kShadowPageContainer, what);
            break;
        default:
            EXPECT_TRUE(drawn == average) << what << " " << RectText(drawn);
            ExpectRing(canvas, average, c.nKind == 2 ? kDkShadow : kShadowPageContainer,
                       c.nKind == 2 ? kDkShadow : kShadowPageContainer, what);
            // A pixel well inside the frame keeps the canvas colour, so the focus area is an
            // outline and not a fill.
            EXPECT_EQ(canvas.At(20, 20), kCanvasPageContainer) << what;
            break;
        }
    }
    // With switch bit 2 the focus area is the group-box frame.
    Container container;
    container.m_dwStyle = 0x20;
    Item item;
    item.m_dwFlags = 0x01;
    PageManager<CExtPaintManager> groupBox;
    // Bits are counted from 0, so bit 2 is 0x04. The item is expanded and the container has style
    // 0x20, since without both no focus area would be drawn.
    groupBox.m_nPageContainerSwitches |= 0x04;
    PixelCanvas viaFocus(70, 60, kCanvasPageContainer), direct(70, 60, kCanvasPageContainer);
    groupBox.PaintPageContainerItemFocus(
        PAINTPAGECONTAINERFOCUSDATA(viaFocus.dc(), &item, rc1, rc2, &container));
    // The expected picture comes from calling the group-box painter directly on the averaged
    // rectangle, so the test follows that frame's look without repeating its pixels.
    groupBox.PaintGroupBoxFrame(direct.dc(), average, COLORREF(-1), &container);
    EXPECT_TRUE(viaFocus.SameAs(direct));
}

namespace {

// Replaces the real push button by a record and a flat fill. The record shows what the item
// painter passed on, and the fill shows where its drawing ended up on the target.
class PushButtonSpyPageContainer : public PageManager<CExtPaintManager>
{
public:
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override
    {
        m_records.push_back(data);
        FillRectColor(dc, data.m_rcClient, RGB(1, 220, 100));
    }
    std::vector<PAINTPUSHBUTTONDATA> m_records;
};

} // namespace

TEST(PageContainer, ItemButtonIsAFillOrAPushButtonBySwitch)
{
    PageWindow page;
    Container container;
    Item item;
    item.m_hWnd = page.m_hWnd;
    const RECT rc = { 4, 4, 44, 24 };

    PushButtonSpyPageContainer pm;
    PixelCanvas fill(50, 30, kCanvasPageContainer);
    pm.PaintPageContainerItemButton(PAINTPAGECONTAINERDATA(fill.dc(), &item, rc, &container));
    // With bit 1 of the switches clear, the push-button painter must not be reached and the item
    // is a plain face fill.
    EXPECT_TRUE(pm.m_records.empty());
    EXPECT_TRUE(fill.BoundsOf(kFacePageContainer, RECT{ 0, 0, 50, 30 }) == rc);

    pm.m_nPageContainerSwitches |= 0x02;
    struct Case { DWORD dwStyle, dwItem; bool bEnabled; BYTE nStates; };
    // Bits 0x01 and 0x80 are set in all five cases. Flat style 0x200 adds 0x02, hover adds 0x04,
    // pressed adds 0x08 and an enabled page adds 0x40. A flat, pressed, enabled item thus gives
    // 0x01 + 0x02 + 0x08 + 0x40 + 0x80 = 0xCB. A disabled page loses 0x40 but keeps the hover and
    // pressed bits.
    const Case cases[] = {
        { 0x000, 0x00, true, 0x01 | 0x40 | 0x80 },
        { 0x200, 0x00, true, 0x01 | 0x02 | 0x40 | 0x80 },
        { 0x000, 0x04, true, 0x01 | 0x04 | 0x40 | 0x80 },
        { 0x200, 0x08, true, 0x01 | 0x02 | 0x08 | 0x40 | 0x80 },
        { 0x000, 0x0C, false, 0x01 | 0x04 | 0x08 | 0x80 },
    };
    for (const Case& c : cases) {
        container.m_dwStyle = c.dwStyle;
        item.m_dwFlags = c.dwItem;
        ::EnableWindow(page.m_hWnd, c.bEnabled ? TRUE : FALSE);
        pm.m_records.clear();
        PixelCanvas canvas(50, 30, kCanvasPageContainer);
        pm.PaintPageContainerItemButton(
            PAINTPAGECONTAINERDATA(canvas.dc(), &item, rc, &container, 77));
        // This has to be an ASSERT, because the next line reads element 0 and would run past an
        // empty vector.
        ASSERT_EQ(pm.m_records.size(), 1u);
        const PAINTPUSHBUTTONDATA& r = pm.m_records[0];
        EXPECT_EQ(r.m_nStates, c.nStates) << c.dwStyle << " " << c.dwItem;
        EXPECT_EQ(r.m_nTextAlignment, 1u);
        EXPECT_EQ(r.m_pHelperSrc, &container);
        // The caller's value 77 must arrive unchanged in the button data.
        EXPECT_EQ(r.m_lParam, 77);
        EXPECT_EQ(r.m_pIcon, nullptr);
        // Drawn off-screen and copied onto the target.
        EXPECT_TRUE(canvas.BoundsOf(RGB(1, 220, 100), RECT{ 0, 0, 50, 30 }) == rc);
    }
    ::EnableWindow(page.m_hWnd, TRUE);
    // Items of 4 pixels or less on a side are not painted.
    for (const RECT& small : { RECT{ 4, 4, 8, 24 }, RECT{ 4, 4, 44, 8 } }) {
        // The records still hold the entry of the previous paint, so they are emptied before
        // checking that no button was requested.
        pm.m_records.clear();
        PixelCanvas canvas(50, 30, kCanvasPageContainer);
        pm.PaintPageContainerItemButton(
            PAINTPAGECONTAINERDATA(canvas.dc(), &item, small, &container));
        EXPECT_TRUE(pm.m_records.empty());
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 50, 30 })));
    }
}

TEST(PageContainer, ItemFrameByContainerLookAndItemState)
{
    PageWindow page;
    const RECT rc = { 2, 2, 62, 26 };
    struct Case { bool bFlat; DWORD dwItem; bool bEnabled; COLORREF tl, br, innerTl, innerBr; };
    // RGB() leaves the top byte zero, so COLORREF(-1) can never equal a real colour and serves as
    // the mark for no inner ring.
    const COLORREF none = COLORREF(-1);
    // Only raised items get a second ring, and only while hovered or pressed. A page's disabled
    // state is tested on the idle flat frame, where it changes the dark shadow to the normal
    // shadow colour.
    const Case cases[] = {
        { true, 0x08, true, kShadowPageContainer, kHilight, none, none },
        { true, 0x04, true, kHilight, kShadowPageContainer, none, none },
        { true, 0x00, true, kDkShadow, kDkShadow, none, none },
        { true, 0x00, false, kShadowPageContainer, kShadowPageContainer, none, none },
        { false, 0x08, true, kDkShadow, kHilight, kShadowPageContainer, kFacePageContainer },
        { false, 0x04, true, kHilight, kDkShadow, kFacePageContainer, kShadowPageContainer },
        { false, 0x00, true, kHilight, kShadowPageContainer, none, none },
    };
    PageManager<CExtPaintManager> pm;
    for (const Case& c : cases) {
        const std::string what = std::string(c.bFlat ? "flat" : "raised") + " item " +
                                 std::to_string(c.dwItem) + (c.bEnabled ? "" : " disabled");
        Container container;
        container.m_dwStyle = c.bFlat ? 0x200 : 0;
        Item item;
        item.m_dwFlags = c.dwItem;
        item.m_hWnd = page.m_hWnd;
        ::EnableWindow(page.m_hWnd, c.bEnabled ? TRUE : FALSE);
        PixelCanvas canvas(70, 30, kCanvasPageContainer);
        pm.PaintPageContainerItem(PAINTPAGECONTAINERDATA(canvas.dc(), &item, rc, &container));
        // The item has no text, icon or expand glyph here, so the frame alone accounts for the
        // changed pixels.
        EXPECT_TRUE(canvas.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 70, 30 }) == rc) << what;
        ExpectRing(canvas, rc, c.tl, c.br, what);
        if (c.innerTl != none)
            ExpectRing(canvas, Inset(rc, 1), c.innerTl, c.innerBr, what);
        else
            EXPECT_EQ(canvas.At(rc.left + 1, 12), kCanvasPageContainer) << what;
    }
    ::EnableWindow(page.m_hWnd, TRUE);

    // Switch bit 1 (items as push buttons): no frame.
    Container container;
    Item item;
    item.m_hWnd = page.m_hWnd;
    pm.m_nPageContainerSwitches |= 0x02;
    PixelCanvas noFrame(70, 30, kCanvasPageContainer);
    pm.PaintPageContainerItem(PAINTPAGECONTAINERDATA(noFrame.dc(), &item, rc, &container));
    EXPECT_TRUE(IsZeroRect(noFrame.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 70, 30 })));

    // Items smaller than 5 pixels on a side are not painted.
    pm.m_nPageContainerSwitches &= static_cast<BYTE>(~0x02);
    // The push-button bit has to be cleared first, since it suppresses the frame by itself and
    // would hide the effect of the size limit. Both rectangles are 4 pixels on their short side.
    for (const RECT& small : { RECT{ 2, 2, 6, 26 }, RECT{ 2, 2, 62, 6 } }) {
        PixelCanvas canvas(70, 30, kCanvasPageContainer);
        pm.PaintPageContainerItem(PAINTPAGECONTAINERDATA(canvas.dc(), &item, small, &container));
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kCanvasPageContainer, RECT{ 0, 0, 70, 30 }))) << RectText(small);
    }
}

TEST(PageContainer, ItemLaysOutGlyphIconAndCaptionAlongTheCaption)
{
    PageWindow page;
    CExtCmdIcon icon;
    // The icon is a solid 8 x 8 block in a colour that nothing else uses, so its bounds can be
    // found even beside the caption text.
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(250, 0, 0), SIZE{ 8, 8 }));
    Container container;
    container.m_dwStyle = 0x1000;
    Item item;
    item.m_hWnd = page.m_hWnd;
    item.m_strText = "Seite";
    item.m_pIcon = &icon;
    item.m_dwFlags = 0x01;
    PageManager<CExtPaintManager> pm;

    // Horizontal caption: glyph at the left, vertically centred, then the icon, then the text.
    const RECT rc = { 0, 0, 120, 24 };
    PixelCanvas horizontal(130, 30, kCanvasPageContainer);
    pm.PaintPageContainerItem(PAINTPAGECONTAINERDATA(horizontal.dc(), &item, rc, &container));
    EXPECT_EQ(container.m_nLastGlyphAsked, 1);
    // Leaves out the frame at the item's edge, so frame pixels are not mistaken for icon or text.
    const RECT inner = { 2, 2, 118, 22 };
    // The glyph shares the text colour, so the search ends at column 11, before the icon and
    // caption. It starts at x = 4 and, being 5 high in a height of 24, at y = (24 - 5) / 2 = 9.
    EXPECT_TRUE(horizontal.BoundsOf(kTextPageContainer, RECT{ 0, 0, 11, 30 }) == (RECT{ 4, 9, 9, 14 }))
        << RectText(horizontal.BoundsOf(kTextPageContainer, RECT{ 0, 0, 11, 30 }));
    // The glyph ends at 9 and a gap of 2 puts the icon at 11. Vertically it starts at (24 - 8) / 2
    // = 8.
    EXPECT_TRUE(horizontal.BoundsOf(RGB(250, 0, 0), inner) == (RECT{ 11, 8, 19, 16 }))
        << RectText(horizontal.BoundsOf(RGB(250, 0, 0), inner));
    const RECT text = horizontal.BoundsNot(kCanvasPageContainer, RECT{ 20, 2, 118, 22 });
    EXPECT_FALSE(IsZeroRect(text));
    // The icon ends at 19, so with a gap of 2 the text may begin at 21. The first letter can carry
    // some blank space of its own, so a few pixels are allowed.
    EXPECT_GE(text.left, 21);
    EXPECT_LT(text.left, 26);
    EXPECT_GT(text.right - text.left, text.bottom - text.top);

    // Vertical caption (items side by side): glyph at the bottom, horizontally centred,
    // the icon above it, the text running downwards above that.
    container.m_bSideBySide = true;
    item.m_dwFlags = 0x00;
    const RECT rcV = { 0, 0, 24, 120 };
    PixelCanvas vertical(30, 130, kCanvasPageContainer);
    pm.PaintPageContainerItem(PAINTPAGECONTAINERDATA(vertical.dc(), &item, rcV, &container));
    EXPECT_EQ(container.m_nLastGlyphAsked, 0);
    // The same spacing counted upwards from the bottom: the glyph ends at 120 - 4 = 116 and starts
    // at 111. The search begins at row 110 to keep out caption ink of the same colour.
    EXPECT_TRUE(vertical.BoundsOf(kTextPageContainer, RECT{ 0, 110, 30, 118 }) == (RECT{ 9, 111, 14, 116 }))
        << RectText(vertical.BoundsOf(kTextPageContainer, RECT{ 0, 110, 30, 118 }));
    // Two pixels above the glyph's top at 111 the icon ends at 109, and its 8 rows start at 101.
    // The text then has to end by 99, again 2 pixels away.
    EXPECT_TRUE(vertical.BoundsOf(RGB(250, 0, 0), RECT{ 2, 2, 22, 118 }) == (RECT{ 8, 101, 16, 109 }))
        << RectText(vertical.BoundsOf(RGB(250, 0, 0), RECT{ 2, 2, 22, 118 }));
    const RECT textV = vertical.BoundsNot(kCanvasPageContainer, RECT{ 2, 2, 22, 100 });
    EXPECT_FALSE(IsZeroRect(textV));
    // Ink taller than it is wide shows that the caption was really rotated, not just moved.
    EXPECT_GT(textV.bottom - textV.top, textV.right - textV.left);
    EXPECT_LE(textV.bottom, 99);

    // Without the expand-glyph style the icon takes the glyph's place.
    container.m_bSideBySide = false;
    container.m_dwStyle = 0;
    PixelCanvas noGlyph(130, 30, kCanvasPageContainer);
    pm.PaintPageContainerItem(PAINTPAGECONTAINERDATA(noGlyph.dc(), &item, rc, &container));
    // The icon moves from x = 11 to x = 4, the glyph's old start, so no empty slot is kept for a
    // missing glyph.
    EXPECT_TRUE(noGlyph.BoundsOf(RGB(250, 0, 0), inner) == (RECT{ 4, 8, 12, 16 }));
}

TEST(PageContainer, DisabledCaptionColoursAndCentring)
{
    PageWindow page;
    Container container;
    Item item;
    item.m_hWnd = page.m_hWnd;
    item.m_strText = "Seite";
    const RECT rc = { 0, 0, 160, 24 };
    // The item without its 2 pixel border, and with 2 more pixels taken off at the left and right,
    // where a caption without glyph or icon starts and ends.
    const RECT caption = { 4, 2, 156, 22 };

    PageManager<CExtPaintManager> pm;
    PixelCanvas enabled(170, 30, kCanvasPageContainer);
    pm.PaintPageContainerItem(PAINTPAGECONTAINERDATA(enabled.dc(), &item, rc, &container));
    EXPECT_FALSE(IsZeroRect(enabled.BoundsOf(kTextPageContainer, caption)));

    // Disabled: light text with the disabled colour one pixel up and left over it.
    ::EnableWindow(page.m_hWnd, FALSE);
    PixelCanvas embossed(170, 30, kCanvasPageContainer);
    pm.PaintPageContainerItem(PAINTPAGECONTAINERDATA(embossed.dc(), &item, rc, &container));
    const RECT light = embossed.BoundsOf(kHilight, caption);
    const RECT upper = embossed.BoundsOf(kDisabled, caption);
    EXPECT_FALSE(IsZeroRect(light));
    EXPECT_FALSE(IsZeroRect(upper));
    EXPECT_TRUE(IsZeroRect(embossed.BoundsOf(kTextPageContainer, caption)));
    // The right and bottom edges are compared because the light copy sticks out there by one
    // pixel. At its top and left the disabled colour is drawn over it and can hide where it
    // begins.
    EXPECT_EQ(upper.right + 1, light.right);
    EXPECT_EQ(upper.bottom + 1, light.bottom);

    // Switch bit 3: the disabled colour alone, no shadow.
    pm.m_nPageContainerSwitches |= 0x08;
    // The page is still disabled here, so the missing light copy is due to the switch alone.
    PixelCanvas flat(170, 30, kCanvasPageContainer);
    pm.PaintPageContainerItem(PAINTPAGECONTAINERDATA(flat.dc(), &item, rc, &container));
    EXPECT_FALSE(IsZeroRect(flat.BoundsOf(kDisabled, caption)));
    EXPECT_TRUE(IsZeroRect(flat.BoundsOf(kHilight, caption)));
    ::EnableWindow(page.m_hWnd, TRUE);

    // Centred captions with style 0x2000.
    container.m_dwStyle = 0x2000;
    PixelCanvas centred(170, 30, kCanvasPageContainer);
    pm.PaintPageContainerItem(PAINTPAGECONTAINERDATA(centred.dc(), &item, rc, &container));
    const RECT text = centred.BoundsNot(kCanvasPageContainer, caption);
    // Centred by the text's cell extent: the ink may sit a few pixels off the middle.
    EXPECT_NEAR(text.left - caption.left, caption.right - text.right, 8) << RectText(text);
    // The near-equal margins alone could also come from text that fills the caption, so a real gap
    // at the left is required too.
    EXPECT_GT(text.left - caption.left, 40) << RectText(text);
    // Uses the first canvas again for contrast: without style 0x2000 the same caption starts
    // within 3 pixels of the left edge.
    const RECT left = enabled.BoundsNot(kCanvasPageContainer, caption);
    EXPECT_LT(left.left - caption.left, 3) << RectText(left);
}
