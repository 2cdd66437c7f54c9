// Ribbon groups, collapsed and expanded, the area behind the groups and separators.
#include "RibbonPaintSupport.h"

#include <CExtPopupMenuWnd.h>

#include <cstdlib>

namespace {

const COLORREF kGroupBack = RGB(0, 200, 0);
const COLORREF kText18 = RGB(0, 0, 160);
const COLORREF kShadow16 = RGB(100, 60, 20);
const COLORREF kHighlight20 = RGB(250, 250, 180);
const COLORREF kDark21 = RGB(40, 0, 40);
const COLORREF kFace15 = RGB(150, 170, 190);

template <class T>
struct TintedRibbon : TintedManager<T>
{
    TintedRibbon()
        : TintedManager<T>({ { COLOR_BTNTEXT, kText18 }, { COLOR_3DSHADOW, kShadow16 },
                             { COLOR_3DHILIGHT, kHighlight20 }, { COLOR_3DDKSHADOW, kDark21 },
                             { COLOR_3DFACE, kFace15 } })
    {
    }
};

// The top row of pixels of one colour inside an area, -1 when none.
int TopOf(const PixelCanvas& canvas, COLORREF clr, const RECT& rc)
{
    const RECT r = canvas.BoundsOf(clr, rc);
    return IsZeroRect(r) ? -1 : static_cast<int>(r.top);
}

// The top row of a text's ink when the system draws it at a given top in the same font.
int InkTopAt(HFONT hFont, const char* strText, int nTop)
{
    PixelCanvas canvas(80, 100, kGroupBack);
    HDC hDC = canvas.dc().GetSafeHdc();
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    ::SetTextColor(hDC, kText18);
    ::SetBkMode(hDC, TRANSPARENT);
    RECT rc = { 0, nTop, 80, 100 };
    ::DrawTextA(hDC, strText, -1, &rc, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    return TopOf(canvas, kText18, RECT{ 0, 0, 80, 100 });
}

bool Near(COLORREF a, COLORREF b, int nTolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance
        && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance
        && std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

} // namespace

TEST(RibbonGroup, CollapsedGroupPlacesIconAndText)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    TintedRibbon<CExtPaintManager> pm;
    HFONT hFont = pm.GetTextFont(1);
    ASSERT_NE(nullptr, hFont);
    const COLORREF clrIcon = RGB(255, 0, 0);
    CExtCmdIcon icon;
    FillIcon(icon, clrIcon, 32, 32);

    // Without icon the text starts 16 below the top, moved up 5; with a 32 x 32 icon the icon
    // sits 16 above the centre and the text starts 7 below it, moved up 5.
    struct Row
    {
        const char* strName;
        CExtCmdIcon* pIcon;
        int nIconTop;      // -1: no icon
        int nTextTop;
    };
    const Row rows[] = {
        { "no icon", nullptr, -1, 11 },
        { "32 x 32 icon", &icon, (90 - 32) / 2 - 16, (90 - 32) / 2 - 16 + 32 + 2 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        FakeRibbonGroup group;
        group.m_bCollapsed = true;
        group.m_rc = RECT{ 0, 0, 80, 90 };
        group.m_strText = "Gruppe";
        group.m_pIcon = row.pIcon;
        PixelCanvas canvas(80, 90, kGroupBack);
        pm.PaintRibbonGroup(canvas.dc(), &group);
        const RECT rcIcon = canvas.BoundsOf(clrIcon, RECT{ 0, 0, 80, 90 });
        if (row.pIcon == nullptr) {
            EXPECT_TRUE(IsZeroRect(rcIcon));
        } else {
            EXPECT_EQ((RECT{ 24, row.nIconTop, 56, row.nIconTop + 32 }), rcIcon);
        }
        const int nLine = LineExtent(hFont, "Gruppe").cy;
        const RECT rcLine = { 0, 0, 80, row.nTextTop + nLine };
        EXPECT_EQ(InkTopAt(hFont, "Gruppe", row.nTextTop), TopOf(canvas, kText18, rcLine));
        EXPECT_NE(kGroupBack, canvas.At(40, 88)) << "one push button over the group";
    }
}

TEST(RibbonGroup, ExpandedGroupCaptionBarAndHotBody)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    TintedRibbon<CExtPaintManager> pm;
    const COLORREF clrPressedBrush = BrushColor(pm.GetMixedBrush(4));
    const int nCaption = pm.GetRibbonTextLineHeight();
    ASSERT_GT(nCaption, 8);

    // Hot: the body in the pressed brush, the caption bar framed in colour 21; idle: no body,
    // the bar framed in its own colour 16. Hot needs enabled, hovered and no menu tracked.
    struct Row
    {
        const char* strName;
        bool bHover, bEnabled, bTracking;
        bool bHot;
    };
    const Row rows[] = {
        { "hovered", true, true, false, true },
        { "idle", false, true, false, false },
        { "hovered while the bar tracks a menu", true, true, true, false },
        { "hovered but disabled", true, false, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        FakeRibbonGroup group;
        group.m_rc = RECT{ 0, 0, 100, 80 };
        group.m_strText = "Werte";
        group.m_bHover = row.bHover;
        group.m_bEnabled = row.bEnabled;
        group.m_bTracking = row.bTracking;
        PixelCanvas canvas(100, 80, kGroupBack);
        pm.PaintRibbonGroup(canvas.dc(), &group);
        const COLORREF clrFrame = row.bHot ? kDark21 : kShadow16;
        EXPECT_EQ(clrFrame, canvas.At(0, 0));
        EXPECT_EQ(clrFrame, canvas.At(99, nCaption - 1));
        EXPECT_EQ(kShadow16, canvas.At(2, nCaption / 2)) << "the bar's fill";
        EXPECT_EQ(row.bHot ? clrPressedBrush : kGroupBack, canvas.At(50, 60)) << "the body";
        // The caption: the highlight copy over the dark copy one pixel right and down.
        const RECT rcBar = { 0, 0, 100, nCaption };
        const RECT rcLight = canvas.BoundsOf(kHighlight20, rcBar);
        const RECT rcDark = canvas.BoundsOf(kDark21, RECT{ 1, 1, 99, nCaption - 1 });
        ASSERT_FALSE(IsZeroRect(rcLight));
        ASSERT_FALSE(IsZeroRect(rcDark));
        EXPECT_EQ(rcLight.right + 1, rcDark.right);
        EXPECT_EQ(rcLight.bottom + 1, rcDark.bottom);
        EXPECT_LE(std::abs((rcLight.left + rcLight.right) - 100), 3) << "centred";
    }

    // The caption stays inside the caption area the group reports.
    FakeRibbonGroup limited;
    limited.m_rc = RECT{ 0, 0, 100, 80 };
    limited.m_bHasCaptionArea = true;
    limited.m_rcCaptionArea = RECT{ 0, 0, 70, 80 };
    PixelCanvas canvas(100, 80, kGroupBack);
    pm.PaintRibbonGroup(canvas.dc(), &limited);
    EXPECT_EQ(kShadow16, canvas.At(69, 0));
    EXPECT_EQ(kGroupBack, canvas.At(75, 2));
}

TEST(RibbonGroup, NothingForNestedGroupsCaptionlessPopupsAndEmptyRectangles)
{
    BuiltGlyphTableScope glyphs;
    TintedRibbon<CExtPaintManager> pm;
    CExtRibbonButtonGroup outer;
    struct Row
    {
        const char* strName;
        bool bNested, bCaptionless, bEmpty;
    };
    const Row rows[] = {
        { "a group inside a group", true, false, false },
        { "a popup page that hides captions (idle)", false, true, false },
        { "an empty rectangle", false, false, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        FakeRibbonGroup group;
        group.m_rc = row.bEmpty ? RECT{ 10, 10, 10, 80 } : RECT{ 0, 0, 100, 80 };
        group.m_bCaptionless = row.bCaptionless;
        if (row.bNested)
            group.SetParentButton(&outer);
        group.m_bHover = row.bNested;   // a hovered nested group would fill its body
        PixelCanvas canvas(100, 80, kGroupBack);
        pm.PaintRibbonGroup(canvas.dc(), &group);
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kGroupBack, RECT{ 0, 0, 100, 80 })));
        group.SetParentButton(nullptr);
    }
}

TEST(RibbonGroupArea, GradientAndFrameByLook)
{
    // Base, XP and Office 2003: colour 15 at the top, 20 at the bottom, framed 20 top-left
    // and 16 bottom-right. Studio: 20 at the top, 15 at the bottom, framed 16 all round. The
    // 40x120 rectangle loses 2 pixels on every side: the area is (2,2)-(38,118), its frame
    // runs along column 2 and row 2 (top-left colour) and column 37 and row 117 (bottom-right
    // colour, which also takes the top-right and bottom-left corners).
    TintedRibbon<CExtPaintManager> base;
    TintedRibbon<CExtPaintManagerXP> xp;
    TintedRibbon<CExtPaintManagerOffice2003> office;
    TintedRibbon<CExtPaintManagerStudio2005> studio;
    struct Row
    {
        const char* strName;
        CExtPaintManager* pPM;
        COLORREF clrTop, clrBottom, clrFrameTopLeft, clrFrameBottomRight;
    };
    const Row rows[] = {
        { "base", &base, kFace15, kHighlight20, kHighlight20, kShadow16 },
        { "XP", &xp, kFace15, kHighlight20, kHighlight20, kShadow16 },
        { "Office 2003", &office, kFace15, kHighlight20, kHighlight20, kShadow16 },
        { "Studio 2005", &studio, kHighlight20, kFace15, kShadow16, kShadow16 },
    };
    // What each probed pixel must hold.
    enum Expect { eBack, eTopLeft, eBottomRight, eTop, eBottom };
    struct Probe
    {
        int x, y;
        Expect e;
    };
    const Probe probes[] = {
        // Column 20 from top to bottom.
        { 20, 0, eBack }, { 20, 1, eBack }, { 20, 2, eTopLeft }, { 20, 3, eTop },
        { 20, 116, eBottom }, { 20, 117, eBottomRight }, { 20, 118, eBack }, { 20, 119, eBack },
        // Row 60 from left to right.
        { 0, 60, eBack }, { 1, 60, eBack }, { 2, 60, eTopLeft }, { 37, 60, eBottomRight },
        { 38, 60, eBack }, { 39, 60, eBack },
        // The corners of the frame and just outside them.
        { 2, 2, eTopLeft }, { 37, 2, eBottomRight }, { 2, 117, eBottomRight },
        { 37, 117, eBottomRight }, { 1, 1, eBack }, { 38, 1, eBack }, { 1, 118, eBack },
        { 38, 118, eBack },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        PixelCanvas canvas(40, 120, kGroupBack);
        row.pPM->PaintRibbonGroupBackground(canvas.dc(), RECT{ 0, 0, 40, 120 }, nullptr);
        for (const Probe& probe : probes) {
            SCOPED_TRACE(testing::Message() << "(" << probe.x << "," << probe.y << ")");
            const COLORREF clr = canvas.At(probe.x, probe.y);
            switch (probe.e) {
            case eBack: EXPECT_EQ(kGroupBack, clr); break;
            case eTopLeft: EXPECT_EQ(row.clrFrameTopLeft, clr); break;
            case eBottomRight: EXPECT_EQ(row.clrFrameBottomRight, clr); break;
            case eTop: EXPECT_TRUE(Near(row.clrTop, clr, 4)); break;
            case eBottom: EXPECT_TRUE(Near(row.clrBottom, clr, 4)); break;
            }
        }
        // The two outer rows at the top and the bottom stay untouched across the width.
        const RECT rcTouched = canvas.BoundsNot(kGroupBack, RECT{ 0, 0, 40, 120 });
        EXPECT_EQ((RECT{ 2, 2, 38, 118 }), rcTouched);
    }
}

TEST(RibbonGroupArea, NothingInsideAPopupMenu)
{
    TintedRibbon<CExtPaintManager> pm;
    // A window whose parent is a popup menu window.
    HWND hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr);
    HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 40, 40, hParent, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hChild);
    CExtPopupMenuWnd menu;
    CWnd child;
    ASSERT_TRUE(menu.Attach(hParent));
    ASSERT_TRUE(child.Attach(hChild));
    PixelCanvas canvas(40, 60, kGroupBack);
    pm.PaintRibbonGroupBackground(canvas.dc(), RECT{ 0, 0, 40, 60 }, &child);
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kGroupBack, RECT{ 0, 0, 40, 60 })));
    // The same window under a plain parent gets its area.
    menu.Detach();
    CWnd plain;
    ASSERT_TRUE(plain.Attach(hParent));
    pm.PaintRibbonGroupBackground(canvas.dc(), RECT{ 0, 0, 40, 60 }, &child);
    EXPECT_EQ(kHighlight20, canvas.At(2, 30));
    plain.Detach();
    child.Detach();
    ::DestroyWindow(hChild);
    ::DestroyWindow(hParent);
}

TEST(RibbonSeparator, AtLeastThreeByThree)
{
    TintedRibbon<CExtPaintManager> pm;
    // Rectangles too thin or too short are grown by a pixel at each side until they are
    // more than 2 wide and at least 3 high; the separator runs along the longer side.
    struct Row
    {
        const char* strName;
        RECT rc;
        RECT rcGrown;
    };
    const Row rows[] = {
        { "a point", { 20, 20, 20, 20 }, { 18, 18, 22, 22 } },
        { "one pixel wide, tall", { 20, 10, 21, 40 }, { 19, 10, 22, 40 } },
        { "wide, one pixel high", { 5, 20, 35, 21 }, { 5, 19, 35, 22 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        PixelCanvas canvas(40, 50, kGroupBack);
        pm.PaintRibbonSeparator(canvas.dc(), row.rc, false);
        const RECT rcInk = canvas.BoundsNot(kGroupBack, RECT{ 0, 0, 40, 50 });
        ASSERT_FALSE(IsZeroRect(rcInk));
        EXPECT_GE(rcInk.left, row.rcGrown.left);
        EXPECT_GE(rcInk.top, row.rcGrown.top);
        EXPECT_LE(rcInk.right, row.rcGrown.right);
        EXPECT_LE(rcInk.bottom, row.rcGrown.bottom);
    }
}
