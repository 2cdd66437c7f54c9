// The base paint manager: fixed metric answers, the colour and brush tables, DPI
// scaling, records, and pixels of the simple element painting.
#include <gtest/gtest.h>
#include "ExtPaintManager.h"
#include "ExtCmdIcon.h"
#include "ExtPaintFunctions.h"
#include "ExtPaintManagerHolder.h"
#include "PaintTestSupport.h"
#include "CExtBarButton.h"
#include "CExtPopupMenuWnd.h"
#include "CExtToolControlBar.h"
#include "ExtResourceManager.h"

#include <vector>

namespace {

// A paint manager the test owns, with its tables built as the holder prepares it.
struct OwnedManager
{
    // The build order matters. RebuildBrushes mixes its colours from the table, so InitColorTable
    // has to run first. Tests that later change face, highlight or shadow with SetColorAt must
    // call RebuildBrushes again before they look at the mixed brushes.
    explicit OwnedManager(CExtPaintManager* p) : pm(p)
    {
        pm->RecreateSysFontsAndBrushes();
        pm->InitColorTable();
        pm->RebuildBrushes();
    }
    // The struct takes ownership of the pointer, so the manager must come from new and must not be
    // deleted elsewhere. Copying an OwnedManager would delete the same manager twice.
    ~OwnedManager() { delete pm; }
    CExtPaintManager* pm;
};

// Screen DPI and scaling options live in the global g_PaintManagerHolder, so a test that changes
// them would leak into the tests after it. This scope saves them, sets new ones and puts the old
// ones back when it ends, also when a failed ASSERT leaves the test early.
class DpiScope
{
public:
    // The old values are taken in the initialiser list, before the body overwrites them. Bits 0, 1
    // and 2 of options switch scaling on for axis 0, 1 and 2, so the default 0x0F has the three of
    // them on and 0x0E turns off axis 0 alone.
    DpiScope(int x, int y, DWORD options = 0x0F)
        : m_x(g_PaintManagerHolder.m_nDpiX), m_y(g_PaintManagerHolder.m_nDpiY),
          m_options(g_PaintManagerHolder.m_dwOptions)
    {
        // The DPI goes through the setter, not straight into the fields, because the DPI level and
        // scale factor that the tests read from the holder have to follow it.
        g_PaintManagerHolder.SetScreenDpi(x, y);
        g_PaintManagerHolder.m_dwOptions = options;
    }
    ~DpiScope()
    {
        g_PaintManagerHolder.SetScreenDpi(m_x, m_y);
        g_PaintManagerHolder.m_dwOptions = m_options;
    }

private:
    int m_x, m_y;
    DWORD m_options;
};

} // namespace

TEST(PaintManagerBase, FixedMetricAnswers)
{
    // At 96 DPI the scaling factor is 1, so the answers below are the unscaled base values. At 144
    // DPI, for instance, GetDropDownButtonWidth would give 23 instead of 15.
    DpiScope dpi(96, 96);
    OwnedManager ready(new CExtPaintManager);
    CExtPaintManager& pm = *ready.pm;
    EXPECT_EQ(29750u, pm.GetThemeNameResId());
    EXPECT_EQ(6, pm.GetStyleCode());
    EXPECT_FALSE(pm.IsThemedColorSchemeActive());

    int a = 0, b = 0, c = 0;
    // The same three variables serve several getters in a row, and the expected values change
    // between calls: 3, 3 here, then 4, 2, 2, then 3, 3 again. A getter that wrote nothing would
    // therefore be caught by the values left over from the call before. The caption height depends
    // on the system, so it is compared with the live metric.
    pm.GetMiniFrameMetrics(a, b, c);
    EXPECT_EQ(3, a);
    EXPECT_EQ(3, b);
    EXPECT_EQ(::GetSystemMetrics(SM_CYSMCAPTION), c);
    pm.GetTabItemMetrics(nullptr, a, b, c);
    EXPECT_EQ(4, a);
    EXPECT_EQ(2, b);
    EXPECT_EQ(2, c);
    pm.GetHeaderGlyphSize(a, b);
    EXPECT_EQ(3, a);
    EXPECT_EQ(3, b);

    struct IntRow { const char* what; int got; int expected; };
    // The getters run while this array is being filled, and the loop below only compares. A new
    // metric needs just a new row; yes-or-no conditions fit in as 1 or 0, as the
    // GetMenuItemTextHeight row does.
    const IntRow ints[] = {
        { "ReservedMetricA", pm.ReservedMetricA(), -1 },
        { "ReservedMetricD", pm.ReservedMetricD(), -1 },
        { "ReservedMetricE", pm.ReservedMetricE(), 0 },
        { "ReservedMetricF", pm.ReservedMetricF(), 0 },
        { "ReservedMetricG", pm.ReservedMetricG(1, 2, 3, 4, 5, 6, 7, 8, 9, 10), -1 },
        { "ReservedMetricH", pm.ReservedMetricH(), -1 },
        { "GetBarBorderGap", pm.GetBarBorderGap(nullptr), 6 },
        { "GetMenuCheckSize", pm.GetMenuCheckSize(), ::GetSystemMetrics(SM_CYMENUCHECK) },
        { "GetDragThreshold", pm.GetDragThreshold(), 8 },
        { "GetDropDownButtonWidth", pm.GetDropDownButtonWidth(), 15 },
        { "GetSpinButtonWidth", pm.GetSpinButtonWidth(), 15 },
        { "GetMenuIconGap", pm.GetMenuIconGap(), 3 },
        { "GetMenuTextGap", pm.GetMenuTextGap(), 4 },
        { "GetMenuGutterOffset", pm.GetMenuGutterOffset(), -1 },
        { "GetDockMarkerStyle", pm.GetDockMarkerStyle(), 0 },
        { "GetDockMarkerStyleAlt", pm.GetDockMarkerStyleAlt(), 0 },
        { "GetDefaultGapV", pm.GetDefaultGapV(), 6 },
        { "GetDefaultRowHeightV", pm.GetDefaultRowHeightV(), 24 },
        { "GetDefaultItemHeightV", pm.GetDefaultItemHeightV(), 19 },
        { "GetSpinButtonWidthV", pm.GetSpinButtonWidthV(), 15 },
        { "GetSpinButtonHeightV", pm.GetSpinButtonHeightV(), 15 },
        { "GetDockMarkerAlpha", pm.GetDockMarkerAlpha(true), 255 },
        { "GetRibbonGroupTextGap", pm.GetRibbonGroupTextGap(), -1 },
        { "GetRibbonButtonTextLines", pm.GetRibbonButtonTextLines(), 1 },
        { "GetRibbonCollapsedLevel", pm.GetRibbonCollapsedLevel(), 1 },
        { "GetRibbonButtonGap class 2", pm.GetRibbonButtonGap(nullptr, 2), 1 },
        { "GetRibbonButtonGap class 1", pm.GetRibbonButtonGap(nullptr, 1), 2 },
        { "GetRibbonTabExtraWidth", pm.GetRibbonTabExtraWidth(nullptr), 20 },
        { "GetRibbonTextGap", pm.GetRibbonTextGap(), 24 },
        { "GetRibbonContextTabHeight", pm.GetRibbonContextTabHeight(), 0 },
        { "GetRibbonTabState", pm.GetRibbonTabState(true), 1 },
        { "GetRibbonFileMenuItemHeight", pm.GetRibbonFileMenuItemHeight(), 37 },
        { "GetRibbonFileButtonHeight", pm.GetRibbonFileButtonHeight(), 0 },
        { "GetRibbonPageAltHeight", pm.GetRibbonPageAltHeight(nullptr), 0 },
        { "GetRibbonCaptionHeightExtra", pm.GetRibbonCaptionHeightExtra(), 0 },
        { "GetRibbonCaptionTextAlign", pm.GetRibbonCaptionTextAlign(), -1 },
        { "GetHeaderIconGap", pm.GetHeaderIconGap(), 3 },
        { "GetHeaderTextGap", pm.GetHeaderTextGap(), 3 },
        { "GetHeaderSortGap", pm.GetHeaderSortGap(), 3 },
        { "GetHeaderSeparatorWidth", pm.GetHeaderSeparatorWidth(), 15 },
        { "GetMenuItemTextHeight", pm.GetMenuItemTextHeight(false) >= 3, true },
        { "ReservedPaintC", static_cast<int>(pm.ReservedPaintC(nullptr, nullptr, false, 0)), 0 },
    };
    // EXPECT lets the loop go on after a mismatch, so one run reports each wrong row by its name.
    for (const IntRow& r : ints)
        EXPECT_EQ(r.expected, r.got) << r.what;

    struct BoolRow { const char* what; bool got; bool expected; };
    // GetScrollBarMetrics needs six output variables, so its row wraps the call in a lambda that
    // supplies them. Only the returned false is checked there, since the values themselves mean
    // nothing after a refusal.
    const BoolRow bools[] = {
        { "MiniFrameNcCalcSize", pm.MiniFrameNcCalcSize(nullptr, nullptr, nullptr), false },
        { "IsAutoHideTabTextShown", pm.IsAutoHideTabTextShown(nullptr), false },
        { "ReservedPaintA", pm.ReservedPaintA(0, 0, 0, 0, 0), false },
        { "ReservedPaintB", pm.ReservedPaintB(), false },
        { "ReservedPaintE", pm.ReservedPaintE(0, 0, 0, 0), false },
        { "ReservedBoolB", pm.ReservedBoolB(), false },
        { "IsThemedPartSupported", pm.IsThemedPartSupported(), false },
        { "IsStatusPaneThemed", pm.IsStatusPaneThemed(0, 0, 0, 0, 0, 0), false },
        { "IsBarGradientBackground", pm.IsBarGradientBackground(nullptr), false },
        { "IsTabThemed", pm.IsTabThemed(nullptr), false },
        { "IsObjectThemed", pm.IsObjectThemed(nullptr), false },
        { "IsFlatLookOption", pm.IsFlatLookOption(), false },
        { "IsInheritedBackgroundOn", pm.IsInheritedBackgroundOn(), false },
        { "ShouldInheritBackground", pm.ShouldInheritBackground(), false },
        { "IsDockMarkerStyle2008", pm.IsDockMarkerStyle2008(), false },
        { "IsRibbonFrameIntegrated", pm.IsRibbonFrameIntegrated(), false },
        { "IsRibbonThemed", pm.IsRibbonThemed(), true },
        { "IsRibbonQuickAccessBelow", pm.IsRibbonQuickAccessBelow(), true },
        { "IsRibbonTabThemed", pm.IsRibbonTabThemed(), false },
        { "IsRibbonBackstageSupported", pm.IsRibbonBackstageSupported(), true },
        { "IsRibbonOptionOn", pm.IsRibbonOptionOn(), false },
        { "NcFrame_IsSupported without window", pm.NcFrame_IsSupported(nullptr), false },
        { "GetScrollBarMetrics", [&] { int n[6]; return pm.GetScrollBarMetrics(n[0], n[1], n[2], n[3], n[4], n[5], nullptr); }(), false },
        { "GetScrollBarSkinData", pm.GetScrollBarSkinData(true, nullptr) != nullptr, false },
    };
    for (const BoolRow& r : bools)
        EXPECT_EQ(r.expected, r.got) << r.what;

    struct RectRow { const char* what; RECT got; RECT expected; };
    // The rectangles start without values, so a getter has to write the four sides itself for its
    // row to hold.
    RECT r1, r2, r3, r4, r5, r6, r7, r8, r9, r10, r11;
    pm.GetMenuItemMargins(r1);
    pm.GetMenuBorderMetrics(r2);
    pm.GetSliderThumbMargins(r3);
    pm.GetSliderChannelMargins(r4);
    pm.GetDockMarkerMargins(r5);
    pm.GetHeaderItemMargins(r6);
    // The two flags are tried one at a time. The first removes the right margin, giving { 3, 3, 0,
    // 3 }, the second removes the left one, giving { 0, 3, 3, 3 }; the other three sides keep
    // their 3 pixels.
    pm.GetSpinButtonMargins(r7, true, false, false);
    pm.GetSpinButtonMargins(r8, false, true, false);
    pm.GetMiniFrameButtonMargins(r9);
    pm.GetRibbonPageMargins(r10, nullptr);
    pm.GetScreenTipTextMargins(r11, false);
    const RectRow rects[] = {
        { "GetMenuItemMargins", r1, { 0, 3, 3, 3 } },
        { "GetMenuBorderMetrics", r2, { 2, 2, 2, 2 } },
        { "GetSliderThumbMargins", r3, { 1, 1, 1, 1 } },
        { "GetSliderChannelMargins", r4, { 1, 1, 1, 1 } },
        { "GetDockMarkerMargins (style 3)", r5, { 5, 5, 5, 5 } },
        { "GetHeaderItemMargins", r6, { 3, 2, 3, 2 } },
        { "GetSpinButtonMargins buddy left", r7, { 3, 3, 0, 3 } },
        { "GetSpinButtonMargins buddy right", r8, { 0, 3, 3, 3 } },
        { "GetMiniFrameButtonMargins", r9, { 0, 0, 0, 0 } },
        { "GetRibbonPageMargins", r10, { 3, 3, 3, 3 } },
        { "GetScreenTipTextMargins", r11, { 13, 3, 3, 3 } },
    };
    for (const RectRow& r : rects)
        EXPECT_TRUE(::EqualRect(&r.got, &r.expected))
            << r.what << ": " << r.got.left << "," << r.got.top << "," << r.got.right << "," << r.got.bottom;

    struct SizeRow { const char* what; SIZE got; SIZE expected; };
    SIZE s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11;
    pm.GetFocusRectOffset(s1);
    pm.GetInsertionMarkSize(s2);
    pm.GetShadowOffset(s3);
    pm.GetBarCornerRounding(s4);
    pm.GetMenuMinIconSize(s5);
    // The last argument selects the size class: 2 gives the 32-pixel icon and 1 the 16-pixel one.
    pm.GetRibbonIconSize(s6, nullptr, 2);
    pm.GetRibbonIconSize(s7, nullptr, 1);
    pm.GetRibbonButtonMargins(s8);
    pm.GetGalleryItemSize(s9);
    pm.GetRibbonDialogLauncherSize(s10, nullptr);
    pm.ReservedSizeA(s11);
    const SizeRow sizes[] = {
        { "GetFocusRectOffset", s1, { 1, 1 } },
        { "GetInsertionMarkSize", s2, { 6, 6 } },
        { "GetShadowOffset", s3, { 0, 0 } },
        { "GetBarCornerRounding", s4, { 0, 0 } },
        { "GetMenuMinIconSize", s5, { 16, 16 } },
        { "GetRibbonIconSize large", s6, { 32, 32 } },
        { "GetRibbonIconSize small", s7, { 16, 16 } },
        { "GetRibbonButtonMargins", s8, { 10, 6 } },
        { "GetGalleryItemSize", s9, { -1, -1 } },
        { "GetRibbonDialogLauncherSize", s10, { 17, 15 } },
        { "ReservedSizeA", s11, { 0, 0 } },
    };
    for (const SizeRow& r : sizes) {
        EXPECT_EQ(r.expected.cx, r.got.cx) << r.what;
        EXPECT_EQ(r.expected.cy, r.got.cy) << r.what;
    }

    // COLORREF(-1) means that no colour is given. RGB() leaves the top byte at zero, so a value
    // with all bits set can't be confused with a real colour, not even with white.
    EXPECT_EQ(COLORREF(-1), pm.GetIconTintColor());
    EXPECT_EQ(COLORREF(-1), pm.GetIconDisabledTintColor());
    EXPECT_DOUBLE_EQ(0.0, pm.GetIconDisabledLightness());
    EXPECT_EQ(COLORREF(-1), pm.GetHeaderTextColor(nullptr, 0));
    // Only report-grid columns get a caption colour of the theme.
    EXPECT_EQ(COLORREF(-1), pm.GetHeaderTextColor(&pm, 0));
    EXPECT_EQ(COLORREF(-1), pm.GetHeaderTextColor(&pm, 0x80));
    EXPECT_EQ(::GetSysColor(COLOR_INFOTEXT), pm.GetScreenTipTextColor());
}

namespace {

// A manager whose drop-down buttons are wider than the base look's 15 pixels.
class WideDropDownManager : public TintedManager<CExtPaintManager>
{
public:
    // The width is a plain 21 that ignores the DPI, so it differs from the base answer of 15 by a
    // known 6 pixels in the test below.
    int GetDropDownButtonWidth(CObject* = nullptr, LPARAM = 0) override { return 21; }
};

} // namespace

// The drop-down width answer is what a combo field's button is cut to: a hot field of 40 x 22
// frames its button in the light colour, the button's left edge one button width in from the
// right end of the field's inner rectangle (x 1 .. 39).
TEST(PaintManagerBase, DropDownWidthPlacesTheComboButton)
{
    // The base manager scales its width, so the DPI is pinned to keep it at 15 and the expected
    // left edge at 39 - 15 = 24.
    DpiScope dpi(96, 96);
    const COLORREF kBack = RGB(31, 32, 231), kCanvas = RGB(1, 2, 3);
    TintedManager<CExtPaintManager> base;
    WideDropDownManager wide;
    // The manager is held by reference, so PaintComboFrame runs on the derived object and picks up
    // its GetDropDownButtonWidth override.
    struct Row { const char* what; CExtPaintManager& pm; int nButtonLeft; };
    const Row rows[] = {
        { "base, 15 wide", base, 39 - 15 },
        { "21 wide", wide, 39 - 21 },
    };
    // Colour id 1000 gets a value found nowhere else on the canvas, so a pixel of that colour can
    // only come from painting with this id.
    base.m_mapTint[1000] = kBack;
    wide.m_mapTint[1000] = kBack;
    for (const Row& r : rows) {
        PixelCanvas canvas(40, 22, kCanvas);
        PAINTCOMBOFRAMEDATA data(nullptr, RECT{ 0, 0, 40, 22 }, true, false, true);
        data.m_clrForceLight = RGB(41, 42, 241); // the outer frame; the light colour stays 1000
        r.pm.PaintComboFrame(canvas.dc(), data);
        // Three heights, near the top, in the middle and near the bottom of the 22-pixel field,
        // show that the left edge is a vertical line and not a single stray pixel.
        for (int y : { 2, 10, 19 })
            EXPECT_EQ(kBack, canvas.At(r.nButtonLeft, y)) << r.what << " y " << y;
        // The column just left of the edge must still be canvas, which pins the edge to one exact
        // column: 24 is painted and 23 is not, or 18 and 17 for the wide button. If the wide
        // manager's answer were ignored, its button would start at 24 and column 18 would fail the
        // check above.
        EXPECT_EQ(kCanvas, canvas.At(r.nButtonLeft - 1, 10)) << r.what;
        // This point lies in the text part of the field, well left of both buttons. The frame
        // painting must not fill it.
        EXPECT_EQ(kCanvas, canvas.At(5, 10)) << r.what;
    }
}

TEST(PaintManagerBase, QueriesThatLeaveTheirWorkToThemes)
{
    DpiScope dpi(96, 96);
    // System colours of the test's choosing, each different, put back afterwards.
    const int sysIndex[4] = { COLOR_BTNTEXT, COLOR_3DFACE, COLOR_3DHILIGHT, COLOR_3DDKSHADOW };
    const COLORREF sysSet[4] = { RGB(10, 20, 30), RGB(200, 190, 180), RGB(250, 245, 100), RGB(40, 0, 60) };
    // SetSysColors changes the colours of the whole session, not just of this process, so the old
    // ones must come back however the test ends. The object is declared before the manager: the
    // colour table is then built from the new colours, and the manager is gone before the old ones
    // return.
    struct SysColours
    {
        const int* pIndex;
        COLORREF old[4];
        // Reading the old colours has to come before SetSysColors, or the destructor would restore
        // the test's own values. Only the pointer to the index array is kept, so that array must
        // outlive this object; sysIndex does, being declared first.
        SysColours(const int* p, const COLORREF* pSet) : pIndex(p)
        {
            for (int i = 0; i < 4; ++i)
                old[i] = ::GetSysColor(p[i]);
            ::SetSysColors(4, p, pSet);
        }
        // This also runs when the ASSERT in the pixel loop further down returns early from the
        // test.
        ~SysColours() { ::SetSysColors(4, pIndex, old); }
    } colours(sysIndex, sysSet);
    OwnedManager ready(new CExtPaintManager);
    CExtPaintManager& pm = *ready.pm;
    EXPECT_EQ(-1, pm.ReservedMetricB());
    EXPECT_EQ(-1, pm.ReservedMetricC());
    // The menu face is colour 1000, the button face.
    EXPECT_EQ(RGB(200, 190, 180), pm.GetMenuFaceColor());
    EXPECT_EQ(0, pm.GetRibbonPageMetric(nullptr));
    EXPECT_EQ(nullptr, pm.GetRibbonCaptionFont());
    EXPECT_EQ(nullptr, pm.GetRibbonGroupTextFont());
    EXPECT_EQ(nullptr, pm.GetRibbonButtonTextFont());

    // The start value 1 is none of the four expected colours, so an output the call leaves
    // unwritten shows up as a failure.
    COLORREF clrText = 1, clrBack = 1, clrLight = 1, clrDark = 1;
    pm.GetTabColors(clrText, clrBack, clrLight, clrDark);
    // Button text, button face (colour 1000), highlight and dark shadow.
    EXPECT_EQ(RGB(10, 20, 30), clrText);
    EXPECT_EQ(RGB(200, 190, 180), clrBack);
    EXPECT_EQ(RGB(250, 245, 100), clrLight);
    EXPECT_EQ(RGB(40, 0, 60), clrDark);

    // Sizes and rectangles the base leaves as they are.
    const RECT rcCaption = { 0, 0, 80, 16 };
    RECT rcButton = { 1, 2, 3, 4 };
    EXPECT_FALSE(pm.GetMiniFrameButtonRect(rcButton, rcCaption, nullptr));
    SIZE sizeOut = { 7, 8 };
    EXPECT_FALSE(pm.GetThemedPartExtent(sizeOut, SIZE{ 20, 30 }, nullptr, 0, true));
    // Both adjusting calls work on the same size, one after the other, and the check after them
    // covers the two together.
    SIZE size = { 40, 20 };
    pm.AdjustTabItemSize(nullptr, true, size);
    pm.AdjustTabItemExtent(nullptr, 0, size);
    EXPECT_EQ(40, size.cx);
    EXPECT_EQ(20, size.cy);
    RECT rcText = { 5, 6, 70, 20 };
    pm.AdjustTabTextRect(rcText, 0);
    const RECT rcSame = { 5, 6, 70, 20 };
    EXPECT_TRUE(::EqualRect(&rcSame, &rcText));
    int nOffset = 17;
    EXPECT_FALSE(pm.GetTabTextOffset(nOffset, nullptr, nullptr));

    // Painting queries that the base answers with false or nothing leave every pixel alone.
    const COLORREF bg = RGB(10, 200, 30);
    // One flat colour over the whole canvas makes any painted pixel visible in the comparison
    // below, wherever it lands.
    PixelCanvas canvas(40, 30, bg);
    CDC& dc = canvas.dc();
    const RECT rc = { 2, 2, 38, 28 };
    struct PaintRow { const char* what; bool got; };
    // The painters run here, while the array is filled, and in the order of the rows. The pixel
    // check therefore has to stand after the table and after the three calls without a result.
    const PaintRow rows[] = {
        { "PaintStatusBarFace", pm.PaintStatusBarFace(dc, rc, nullptr) },
        { "PaintStatusBarPane", pm.PaintStatusBarPane(dc, 0, rc, nullptr) },
        { "PaintCustomPartA", pm.PaintCustomPartA(dc, rc, 0, 0, 0, nullptr) },
        { "PaintCustomPartB", pm.PaintCustomPartB(dc, rc, 0, 0, 0, 0, nullptr) },
        { "PaintTabBackground", pm.PaintTabBackground(dc, 0, 0, nullptr) },
        { "PaintSpinBackground", pm.PaintSpinBackground(dc) },
        { "PaintHeaderItemBackground", pm.PaintHeaderItemBackground(dc, rc, nullptr) },
        { "PaintHeaderSortArrow", pm.PaintHeaderSortArrow(dc, rc, true) },
        { "PaintHeaderText", pm.PaintHeaderText(dc, rc, "Spalte") },
        { "PaintRibbonGroupFrame", pm.PaintRibbonGroupFrame(nullptr, rc) },
        { "PaintRibbonGalleryThemed", pm.PaintRibbonGalleryThemed(dc, nullptr, nullptr) },
        { "PaintRibbonSystemButton", pm.PaintRibbonSystemButton(dc, rc) },
    };
    for (const PaintRow& r : rows)
        EXPECT_FALSE(r.got) << r.what;
    pm.PaintToolbarChildBackground(dc, nullptr, nullptr, rc);
    pm.PaintBarButtonBackground(dc, nullptr);
    pm.ClipMenuCorners(nullptr, dc, true, 0);
    // This compares 40 x 30 = 1200 pixels. ASSERT stops at the first wrong one, where EXPECT could
    // print a message for each of them.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(bg, canvas.At(x, y)) << x << "," << y;
    EXPECT_EQ(COLORREF(-1), pm.QueryControlTextColor(dc, true, false, false, false));

    // The state record's theme part: true, nothing written, nothing read.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(pm.ReservedBoolA(ar, false));
        // Closing flushes the archive's buffer into the file. Without it, bytes that had been
        // written could still sit in the buffer and the length check below would pass wrongly.
        ar.Close();
    }
    EXPECT_EQ(0u, file.GetLength());
    file.SeekToBegin();
    {
        // The file is empty, so an attempt to read even one byte from this archive would throw an
        // end-of-file exception and fail the test.
        CArchive ar(&file, CArchive::load);
        EXPECT_TRUE(pm.ReservedBoolA(ar, true));
        ar.Close();
    }
}

TEST(PaintManagerBase, ColourTableLookup)
{
    OwnedManager ready(new CExtPaintManager);
    CExtPaintManager& pm = *ready.pm;
    // The size fixes where themes start to add their colours: the base entries are 0 to 49, so the
    // first appended one gets index 50, as checked further down.
    ASSERT_EQ(50, pm.GetColorTableSize());
    ASSERT_EQ(50, pm.GetBrushTableSize());
    // Indices 0 to 30 are the system colour indices themselves and need no id mapping.
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(::GetSysColor(i), pm.LookupColor(i)) << i;
    // ids 1000-1033 map to system colour indices
    const int ids[][2] = { { 1000, 15 }, { 1002, 15 }, { 1003, 22 }, { 1006, 20 }, { 1009, 16 },
                           { 1012, 21 }, { 1015, 8 }, { 1017, 17 }, { 1019, 14 }, { 1020, 17 },
                           { 1021, 5 }, { 1023, 8 }, { 1026, 14 }, { 1027, 15 }, { 1028, 13 },
                           { 1031, 5 }, { 1033, 16 } };
    // Each pair is an id and the system index it stands for. With { 1015, 8 }, LookupColor(1015)
    // must give the same colour as GetSysColor(8).
    for (const auto& id : ids)
        EXPECT_EQ(::GetSysColor(id[1]), pm.LookupColor(id[0])) << id[0];
    // unresolved ids and indices give entry 15
    const COLORREF face = ::GetSysColor(COLOR_3DFACE);
    // The cases sit just outside the valid ranges: 1034 is one past the last mapped id, 999 is one
    // below the first and far beyond the 50 entries, and -1 is below zero. GetBrush(77) is beyond
    // its table too and falls back to the face brush in the same way.
    EXPECT_EQ(face, pm.LookupColor(1034));
    EXPECT_EQ(face, pm.LookupColor(999));
    EXPECT_EQ(face, pm.LookupColor(-1));
    EXPECT_EQ(::GetSysColorBrush(COLOR_3DFACE), pm.GetBrush(77));
    EXPECT_EQ(::GetSysColorBrush(COLOR_HIGHLIGHT), pm.GetBrush(COLOR_HIGHLIGHT));

    // themes append colours and map their ids to them
    const int nIndex = pm.SetColorAt(RGB(1, 2, 3), -1);
    // Index -1 asks SetColorAt to append, and it returns the new entry's index. The last entry
    // before the call was 49, so the answer is 50.
    EXPECT_EQ(50, nIndex);
    // The id can be mapped only once the index is known. After this, looking up 3001 goes through
    // the map to entry 50 and gives RGB(1, 2, 3).
    pm.MapColorId(3001, nIndex);
    EXPECT_EQ(RGB(1, 2, 3), pm.LookupColor(3001));
    // With an existing index SetColorAt replaces the entry in place and returns the same index, so
    // the table does not grow.
    EXPECT_EQ(7, pm.SetColorAt(RGB(9, 9, 9), 7));
    EXPECT_EQ(RGB(9, 9, 9), pm.LookupColor(7));
}

TEST(PaintManagerBase, MixedBrushes)
{
    OwnedManager ready(new CExtPaintManager);
    CExtPaintManager& pm = *ready.pm;
    pm.SetColorAt(RGB(100, 100, 100), COLOR_3DFACE);
    pm.SetColorAt(RGB(200, 151, 0), COLOR_3DHILIGHT);
    pm.SetColorAt(RGB(0, 0, 0), COLOR_3DSHADOW);
    // The brushes still hold mixes of the system colours from the moment the manager was built, so
    // they have to be made again after the table has changed.
    pm.RebuildBrushes();
    // pairs: (theme table, live system colours); face/highlight 1/2, shadow/face 1/2,
    // face/highlight 3/5, shadow/face 2/5, face/highlight 4/5, shadow/face 1/5
    EXPECT_EQ(RGB(150, 125, 50), BrushColor(pm.GetMixedBrush(0)));
    // Halfway from shadow 0 to face 100 is 50 on each channel.
    EXPECT_EQ(RGB(50, 50, 50), BrushColor(pm.GetMixedBrush(2)));
    // Three fifths of the way from face to highlight: red is 100 + 60 = 160, green is 130.6 and
    // comes out as 131, blue is 100 - 60 = 40. The blue channel also proves that mixing works
    // downwards, where the highlight is darker than the face.
    EXPECT_EQ(RGB(160, 131, 40), BrushColor(pm.GetMixedBrush(4)));
    EXPECT_EQ(RGB(40, 40, 40), BrushColor(pm.GetMixedBrush(6)));
    // Four fifths of the way: red is 100 + 80 = 180, green is 140.8 and comes out as 141, blue is
    // 100 - 80 = 20.
    EXPECT_EQ(RGB(180, 141, 20), BrushColor(pm.GetMixedBrush(8)));
    EXPECT_EQ(RGB(20, 20, 20), BrushColor(pm.GetMixedBrush(10)));
    // the second of each pair follows the live system colours
    const COLORREF f = ::GetSysColor(COLOR_3DFACE), h = ::GetSysColor(COLOR_3DHILIGHT);
    // GetRValue and its kin give bytes that are promoted to int before the subtraction, so a
    // highlight darker than the face yields a negative difference and not a wrapped one. With face
    // 240 and highlight 160 this is 240 + (-80) / 2 = 200.
    const COLORREF live = RGB(GetRValue(f) + (GetRValue(h) - GetRValue(f)) / 2,
                              GetGValue(f) + (GetGValue(h) - GetGValue(f)) / 2,
                              GetBValue(f) + (GetBValue(h) - GetBValue(f)) / 2);
    // The table's face colour was set to 100 above, yet this brush must not show it, because odd
    // indices ignore the theme table.
    EXPECT_EQ(live, BrushColor(pm.GetMixedBrush(1)));
}

TEST(PaintManagerBase, DpiLevelsAndScaling)
{
    struct Row { int dpi; int level; double scale; };
    // The level changes halfway between the DPI values of two neighbouring scales. 1.0 and 1.25
    // belong to 96 and 120 DPI, with the middle at 108, so 107 is still level 1 and 108 is level
    // 2. In the same way 168 lies between 144 and 192, and 360 between 336 and 384. From there on
    // the scale stays at 4.0, as 480 shows.
    const Row rows[] = { { 96, 1, 1.0 }, { 107, 1, 1.0 }, { 108, 2, 1.25 }, { 120, 2, 1.25 },
                         { 131, 2, 1.25 }, { 132, 3, 1.5 }, { 144, 3, 1.5 }, { 167, 3, 1.5 },
                         { 168, 4, 2.0 }, { 216, 5, 2.5 }, { 264, 6, 3.0 }, { 312, 7, 3.5 },
                         { 359, 7, 3.5 }, { 360, 8, 4.0 }, { 480, 8, 4.0 } };
    for (const Row& r : rows) {
        // The vertical DPI stays at 96 in each row, so the expected levels can only come from the
        // horizontal one.
        DpiScope dpi(r.dpi, 96);
        EXPECT_EQ(r.level, g_PaintManagerHolder.m_nDpiLevel) << r.dpi;
        EXPECT_DOUBLE_EQ(r.scale, g_PaintManagerHolder.m_lfDpiScale) << r.dpi;
    }

    // Scaling depends on the holder's DPI and options, not on the manager's tables, so a manager
    // without built tables is enough here.
    CExtPaintManager pm;
    struct ScaleRow { int x, y; DWORD options; int axis; int value; int expected; };
    // A value is multiplied by the DPI of its axis and divided by 96. 15 at 120 DPI is 18.75,
    // which rounds to 19, and at 144 DPI it is 22.5, which rounds to 23. Axis 2 uses the average
    // of both directions: (120 + 144) / 2 = 132 gives 20.625, which rounds to 21.
    const ScaleRow scales[] = {
        { 96, 96, 0x0F, 0, 15, 15 },
        { 120, 96, 0x0F, 0, 15, 19 },
        { 144, 96, 0x0F, 0, 15, 23 },
        { 96, 120, 0x0F, 1, 15, 19 },
        { 96, 144, 0x0F, 1, 15, 23 },
        { 120, 144, 0x0F, 2, 15, 21 },      // average 132
        { 144, 144, 0x0F, 0, -15, -23 },    // halves away from zero, as MulDiv
        { 144, 144, 0x0E, 0, 15, 15 },      // horizontal scaling off
        { 144, 144, 0x0D, 1, 15, 15 },      // vertical scaling off
        { 144, 144, 0x0B, 2, 15, 15 },
        { 144, 144, 0x0F, 3, 15, 15 },      // no such axis
        { 144, 144, 0x0F, -1, 15, 15 },
    };
    for (const ScaleRow& s : scales) {
        // The scope ends with the loop body, so each row starts from the original DPI and options
        // and not from those of the row before.
        DpiScope dpi(s.x, s.y, s.options);
        EXPECT_EQ(s.expected, pm.ScaleForDpi(s.value, s.axis))
            << s.x << "x" << s.y << " options " << s.options << " axis " << s.axis;
        // The range tests must come before the shift, because shifting by a negative axis is
        // undefined and && stops at the first false part. For axis 0 with options 0x0E, bit 0 is
        // clear, so scaling must be reported as off.
        EXPECT_EQ(s.axis >= 0 && s.axis <= 2 && (s.options & (1u << s.axis)) != 0,
                  pm.IsDpiScalingOn(s.axis));
    }
    {
        DpiScope dpi(144, 144);
        EXPECT_EQ(23, pm.GetDropDownButtonWidth());
        EXPECT_EQ(36, pm.GetDefaultRowHeightV());
        SIZE size;
        // Size class -1 answers like the large class: 32 pixels times 1.5 is 48.
        pm.GetRibbonIconSize(size, nullptr, -1);
        EXPECT_EQ(48, size.cx);
        EXPECT_EQ(15, pm.GetSpinButtonWidthV());   // not scaled
    }
}

// The metric answers that grow with the screen: each scaled on its own axis (horizontal
// sizes with the horizontal DPI, vertical ones with the vertical DPI), rounded half away
// from zero; the fixed answers stay as they are at every DPI.
TEST(PaintManagerBase, MetricAnswersGrowOnTheirOwnAxis)
{
    struct Screen { int x, y; };
    // The two lopsided screens reveal a metric scaled on the wrong axis. On 144x96 the default row
    // height must stay at 24; a result of 36 would mean that the horizontal DPI was used.
    const Screen screens[] = { { 120, 120 }, { 144, 96 }, { 96, 144 } };
    for (const Screen& sc : screens) {
        SCOPED_TRACE(testing::Message() << sc.x << "x" << sc.y);
        DpiScope dpi(sc.x, sc.y);
        OwnedManager ready(new CExtPaintManager);
        CExtPaintManager& pm = *ready.pm;
        // The level-1 answer on each axis at 96, 120 and 144 DPI.
        auto h = [&](int n96, int n120, int n144) { return sc.x == 96 ? n96 : sc.x == 120 ? n120 : n144; };
        // h and v pick the expected number by the screen's own DPI on that axis. Whatever is
        // neither 96 nor 120 takes the third number, so a screen with another DPI needs another
        // branch in both lambdas.
        auto v = [&](int n96, int n120, int n144) { return sc.y == 96 ? n96 : sc.y == 120 ? n120 : n144; };
        struct IntRow { const char* what; int got; int expected; };
        SIZE iconLarge, iconSmall, margins, launcher;
        pm.GetRibbonIconSize(iconLarge, nullptr, 2);
        pm.GetRibbonIconSize(iconSmall, nullptr, 1);
        pm.GetRibbonButtonMargins(margins);
        pm.GetRibbonDialogLauncherSize(launcher, nullptr);
        RECT page, tip, tipFlag, largeText;
        pm.GetRibbonPageMargins(page, nullptr);
        pm.CalcRibbonLargeTextRect(largeText, nullptr);
        pm.GetScreenTipTextMargins(tip, false);
        pm.GetScreenTipTextMargins(tipFlag, true);
        // Some of the rounding behind these numbers: 10 x 1.25 = 12.5 becomes 13, 17 x 1.25 =
        // 21.25 becomes 21, 39 x 1.5 = 58.5 becomes 59. A gap of 1 stays 1 at 120 DPI (1.25) and
        // becomes 2 at 144 (1.5). GetRibbonButtonGap changes its axis with the class: class 2 is a
        // vertical gap, class 1 a horizontal one.
        const IntRow rows[] = {
            { "GetDefaultGapV", pm.GetDefaultGapV(), v(6, 8, 9) },
            { "GetDefaultRowHeightV", pm.GetDefaultRowHeightV(), v(24, 30, 36) },
            { "GetDefaultItemHeightV", pm.GetDefaultItemHeightV(), v(19, 24, 29) },
            { "GetRibbonTextGap", pm.GetRibbonTextGap(), v(24, 30, 36) },
            { "GetRibbonButtonGap class 2", pm.GetRibbonButtonGap(nullptr, 2), v(1, 1, 2) },
            { "GetRibbonButtonGap class 1", pm.GetRibbonButtonGap(nullptr, 1), h(2, 3, 3) },
            { "GetRibbonIconSize large cx", iconLarge.cx, h(32, 40, 48) },
            { "GetRibbonIconSize large cy", iconLarge.cy, v(32, 40, 48) },
            { "GetRibbonIconSize small cx", iconSmall.cx, h(16, 20, 24) },
            { "GetRibbonIconSize small cy", iconSmall.cy, v(16, 20, 24) },
            { "GetRibbonButtonMargins cx", margins.cx, h(10, 13, 15) },
            { "GetRibbonButtonMargins cy", margins.cy, v(6, 8, 9) },
            { "GetRibbonDialogLauncherSize cx", launcher.cx, h(17, 21, 26) },
            { "GetRibbonDialogLauncherSize cy", launcher.cy, v(15, 19, 23) },
            { "CalcRibbonLargeTextRect top", largeText.top, v(39, 49, 59) },
            { "GetRibbonPageMargins top (not scaled)", page.top, 3 },
            { "GetRibbonPageMargins left (not scaled)", page.left, 3 },
            { "GetScreenTipTextMargins left", tip.left, h(13, 16, 20) },
            { "GetScreenTipTextMargins right", tip.right, h(3, 4, 5) },
            { "GetScreenTipTextMargins top", tip.top, v(3, 4, 5) },
            { "GetScreenTipTextMargins left with the flag", tipFlag.left, h(3, 4, 5) },
            // fixed at every DPI
            { "GetSpinButtonWidthV", pm.GetSpinButtonWidthV(), 15 },
            { "GetSpinButtonHeightV", pm.GetSpinButtonHeightV(), 15 },
            { "GetDragThreshold", pm.GetDragThreshold(), 8 },
            { "GetMenuIconGap", pm.GetMenuIconGap(), 3 },
            { "GetMenuTextGap", pm.GetMenuTextGap(), 4 },
            { "GetHeaderSeparatorWidth", pm.GetHeaderSeparatorWidth(), 15 },
        };
        for (const IntRow& r : rows)
            EXPECT_EQ(r.expected, r.got) << r.what;
        // These two widths are compared only where both directions have the same DPI, so the check
        // does not depend on the axis they use.
        if (sc.x == sc.y) {
            // Sizes of no particular axis on a square screen.
            EXPECT_EQ(sc.x == 120 ? 19 : 23, pm.GetDropDownButtonWidth());
            EXPECT_EQ(sc.x == 120 ? 19 : 23, pm.GetSpinButtonWidth());
        }
    }
}

TEST(PaintManagerBase, RecordsKeepTheirFields)
{
    const RECT rc = { 1, 2, 3, 4 };
    struct Row { UINT align; int derived; };
    // In these rows 8 contributes 4 to the derived value, the lowest bit gives 1 and the next one
    // gives 2: 8 becomes 4, 9 becomes 4 + 1 = 5, and 10 becomes 4 + 2 = 6. When both low bits are
    // set, as in 3, the lowest one wins and the result is 1, not 3.
    const Row rows[] = { { 8, 4 }, { 9, 5 }, { 3, 1 }, { 2, 2 }, { 0, 0 }, { 10, 6 } };
    for (const Row& r : rows) {
        PAINTPUSHBUTTONDATA data(nullptr, rc, nullptr, nullptr, true, false, true, false, false,
                                 true, true, false, false, false, false, r.align);
        EXPECT_EQ(r.derived, data.m_nDerivedAlignment) << r.align;
    }
    // combo frame switches: (1, 1, hover and not pushed, pushed, 0, enabled, 1)
    PAINTPUSHBUTTONDATA combo(nullptr, rc, nullptr, nullptr, true, true, true, false, false,
                              true, true);
    // 0xC7 is binary 1100 0111. The low three bits are the two fixed ones and hover without
    // pushed, the pushed bit stays clear, and the two top bits are enabled and the last fixed 1.
    EXPECT_EQ(0xC7, combo.m_nStates);
    EXPECT_TRUE(combo.IsHover());
    EXPECT_FALSE(combo.IsPushed());
    EXPECT_TRUE(combo.IsEnabled());
    // A null text pointer is turned into an empty string, so code that uses the record can read
    // m_sText without a null test.
    EXPECT_STREQ("", combo.m_sText);
    EXPECT_EQ(8, combo.m_nFocusInset);
    EXPECT_EQ(COLORREF(-1), combo.m_arrColors[3]);
    EXPECT_EQ(-1, combo.m_nExtra2);
    EXPECT_FALSE(combo.IsPushButtonRightToLeft());
    // This one bit decides for right to left even though the record has no requesting object that
    // could be asked.
    combo.m_nLastFlags |= 0x02;
    EXPECT_TRUE(combo.IsPushButtonRightToLeft());

    PAINTCHECKRADIODATA check(nullptr, 4, rc, nullptr, nullptr, 8, false, true, true, false,
                              true, true);
    EXPECT_STREQ("", check.m_sText);
    // The six switches after the alignment fill the bits from the lowest up: false, true, true,
    // false, true, true is binary 110110, which is 0x36.
    EXPECT_EQ(0x36, check.m_nFlags);
    EXPECT_EQ(1, check.m_nMarginBottom);
    EXPECT_TRUE(::IsRectEmpty(&check.m_rcBox));
    PAINTBARCHECKRADIODATA bar;
    EXPECT_EQ(8u, bar.m_nAlignment);
    EXPECT_EQ(COLORREF(-1), bar.m_clrBackground);

    PAINTMENUITEMDATA empty;
    EXPECT_STREQ("", empty.m_sText);
    EXPECT_STREQ("", empty.m_sAccelText);
    EXPECT_TRUE(empty.m_strInPlaceText.IsEmpty());
    EXPECT_EQ(COLORREF(-1), empty.m_clrForceText);
    PAINTMENUITEMDATA item(nullptr, rc, rc, 20, "Open", nullptr, nullptr, true, false, true,
                           false, false, true, false, false, true, 101);
    // Nine switches are packed into two bytes. The first eight, with true at positions 0, 2 and 5,
    // give 1 + 4 + 32 = 0x25; the ninth no longer fits and becomes bit 0 of m_nFlags2. Inserting a
    // switch would move those behind it.
    EXPECT_EQ(0x25, item.m_nFlags);
    EXPECT_EQ(0x01, item.m_nFlags2);
    EXPECT_STREQ("", item.m_sAccelText);

    MENUITEMDRAWOPTIONS options;
    const int expected[9] = { 0, 0, 1, -1, -1, 0, 0, 1, 1 };
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(expected[i], options.m_arrValues[i]);
    PAINTTOOLBARTEXTFIELDDATA field(nullptr, nullptr, rc, rc, true, false, true, true);
    EXPECT_EQ(0x820u, field.m_nDrawTextFlags);
    // true, false, true, true fill bits 0 to 3 in turn: 1 + 4 + 8 = 0x0D.
    EXPECT_EQ(0x0D, field.m_nFlags);
    // The combo-button record is a push-button record with its own defaults.
    PAINTCOMBOBUTTONDATA button;
    // Reading through a reference to the base record shows that the derived constructor sets the
    // inherited fields themselves.
    PAINTPUSHBUTTONDATA& asPush = button;
    EXPECT_EQ(nullptr, asPush.m_pHelperSrc);
    EXPECT_EQ(0, asPush.m_lParam);
    EXPECT_TRUE(::IsRectEmpty(&asPush.m_rcClient));
    EXPECT_STREQ("", asPush.m_sText);
    EXPECT_EQ(nullptr, asPush.m_pIcon);
    EXPECT_EQ(nullptr, asPush.m_pSecondObject);
    EXPECT_EQ(nullptr, asPush.m_hFont);
    EXPECT_EQ(8u, asPush.m_nTextAlignment);
    EXPECT_EQ(8, asPush.m_nFocusInset);
    for (int n : asPush.m_arrReserved)
        EXPECT_EQ(0, n);
    EXPECT_EQ(0, asPush.m_nStates);
    EXPECT_EQ(0, asPush.m_nStates2);
    EXPECT_EQ(0, asPush.m_nFlags);
    const RECT rcNone = { 0, 0, 0, 0 };
    // IsRectEmpty is true for any rectangle without area, such as { 5, 5, 5, 9 }, so this
    // comparison is needed to show that the four sides are zero.
    EXPECT_TRUE(::EqualRect(&asPush.m_rcClient, &rcNone) != FALSE);
    for (COLORREF clr : asPush.m_arrColors)
        EXPECT_EQ(COLORREF(-1), clr);
    EXPECT_EQ(-1, asPush.m_nExtra1);
    EXPECT_EQ(-1, asPush.m_nExtra2);
    // The value is 5 beside an alignment of 8, while the row { 8, 4 } above derives 4 from the
    // same alignment. In this record the field can't be taken as computed from m_nTextAlignment.
    EXPECT_EQ(5, asPush.m_nDerivedAlignment);
}

TEST(PaintManagerBase, SimpleElementsPaintTheirColours)
{
    OwnedManager ready(new CExtPaintManager);
    CExtPaintManager& pm = *ready.pm;
    // No RebuildBrushes follows these changes, so the painters tested here must show a changed
    // table colour without it.
    pm.SetColorAt(RGB(10, 20, 30), COLOR_3DFACE);
    pm.SetColorAt(RGB(200, 0, 0), COLOR_3DSHADOW);
    pm.SetColorAt(RGB(0, 200, 0), COLOR_3DHILIGHT);
    const COLORREF canvas = RGB(255, 255, 255);

    {   // horizontal separator: background 1000, 2-pixel line centred vertically as a
        // 3-D rectangle 1009 / 1006, the right column left out
        PixelCanvas c(20, 10, canvas);
        const RECT rc = { 0, 0, 20, 10 };
        // The line starts at (10 - 2) / 2 = 4 and covers rows 4 and 5. With the last column left
        // out it runs from x 0 to x 18, so its right edge in the highlight colour falls on 18.
        pm.PaintSeparator(c.dc(), rc, false, false);
        EXPECT_EQ(RGB(10, 20, 30), c.At(5, 1));
        EXPECT_EQ(RGB(200, 0, 0), c.At(5, 4));       // top row of the line
        EXPECT_EQ(RGB(0, 200, 0), c.At(5, 5));       // bottom row
        EXPECT_EQ(RGB(200, 0, 0), c.At(0, 4));
        EXPECT_EQ(RGB(0, 200, 0), c.At(18, 4));      // right edge of the line
        EXPECT_EQ(RGB(10, 20, 30), c.At(19, 4));     // right column left out
        EXPECT_EQ(RGB(10, 20, 30), c.At(5, 7));
    }
    {   // vertical, without background
        PixelCanvas c(10, 20, canvas);
        const RECT rc = { 0, 0, 10, 20 };
        // The third argument turns the line upright and the fourth leaves out the background. The
        // line then takes columns 4 and 5, and rows 0 to 18.
        pm.PaintSeparator(c.dc(), rc, true, true);
        EXPECT_EQ(canvas, c.At(1, 5));
        EXPECT_EQ(RGB(200, 0, 0), c.At(4, 5));
        EXPECT_EQ(RGB(0, 200, 0), c.At(5, 5));
        EXPECT_EQ(canvas, c.At(4, 19));              // bottom row left out
    }
    {   // an empty or invisible rectangle paints nothing
        PixelCanvas c(10, 10, canvas);
        // This rectangle has a height of 4 but no width, which already counts as empty. The second
        // one has a real area but lies wholly off the 10 x 10 canvas.
        const RECT empty = { 5, 5, 5, 9 };
        pm.PaintSeparator(c.dc(), empty, false, false);
        pm.PaintControlFace(c.dc(), empty);
        const RECT outside = { 20, 20, 30, 30 };
        pm.PaintControlFace(c.dc(), outside);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(canvas, c.At(x, y));
    }
    {   // fills and frames by colour index
        PixelCanvas c(30, 30, canvas);
        const RECT face = { 0, 0, 10, 10 };
        // Right and bottom are exclusive, as usual for a RECT: (9, 9) is the last pixel filled and
        // (10, 10) keeps the canvas colour.
        pm.PaintControlFace(c.dc(), face);
        EXPECT_EQ(RGB(10, 20, 30), c.At(9, 9));
        EXPECT_EQ(canvas, c.At(10, 10));
        // the window colour (index 5) gets a value of its own, unlike the white canvas
        pm.SetColorAt(RGB(0, 0, 200), COLOR_WINDOW);
        const RECT pane = { 10, 10, 20, 20 };
        pm.PaintStatusPane(c.dc(), pane);
        EXPECT_EQ(RGB(200, 0, 0), c.At(10, 15));                  // sunken: shadow top-left
        EXPECT_EQ(RGB(200, 0, 0), c.At(15, 10));
        EXPECT_EQ(RGB(0, 0, 200), c.At(19, 15));                  // window colour bottom-right
        EXPECT_EQ(RGB(0, 0, 200), c.At(15, 19));
        EXPECT_EQ(canvas, c.At(15, 15));                          // inside untouched
        const RECT spin = { 20, 20, 30, 30 };
        // Unlike the status pane, this frame has the shadow colour on its left and its right edge
        // alike, and its inside is filled with the face colour.
        pm.PaintSpinFrame(c.dc(), spin);
        EXPECT_EQ(RGB(200, 0, 0), c.At(20, 25));
        EXPECT_EQ(RGB(200, 0, 0), c.At(29, 25));
        EXPECT_EQ(RGB(10, 20, 30), c.At(25, 25));
    }
    {   // the text fits the rectangle and leaves the background as it was
        PixelCanvas c(80, 20, canvas);
        const RECT rc = { 0, 0, 80, 20 };
        ::SetTextColor(c.dc().GetSafeHdc(), RGB(0, 0, 0));
        ::SetBkColor(c.dc().GetSafeHdc(), RGB(255, 0, 0));
        // The red background colour and the opaque mode are a trap: text drawn in that mode would
        // fill its character cells with red. The painter therefore has to switch to transparent
        // for the text and set the old mode again, which the last check of the block confirms.
        pm.PaintTextInRect(c.dc(), rc, "Hallo");
        int dark = 0, red = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 80; ++x) {
                const COLORREF p = c.At(x, y);
                if (p == RGB(0, 0, 0)) ++dark;
                if (p == RGB(255, 0, 0)) ++red;
            }
        // Only pure black pixels are counted. Smoothed glyph edges have mixed colours and fall
        // out, so the limit is kept low.
        EXPECT_GT(dark, 10);
        EXPECT_EQ(0, red);
        EXPECT_EQ(OPAQUE, ::GetBkMode(c.dc().GetSafeHdc()));
    }
}

TEST(PaintManagerBase, PaletteScreensGetHalftoneBrushes)
{
    OwnedManager ready(new CExtPaintManager);
    CExtPaintManager& pm = *ready.pm;
    pm.SetColorAt(RGB(100, 100, 100), COLOR_3DFACE);
    pm.SetColorAt(RGB(200, 151, 0), COLOR_3DHILIGHT);
    // From here RebuildBrushes acts as on an 8-bit palette screen, where a mixed colour might not
    // be available and is made from a pattern of two.
    OverrideScreenColorDepth(8);
    pm.RebuildBrushes();
    // Setting 0 ends the override. It has to happen before the first ASSERT, because an early
    // return would otherwise leave later tests with palette brushes.
    OverrideScreenColorDepth(0);
    for (int i = 0; i < 12; ++i) {
        LOGBRUSH lb = {};
        // GetObject returns 0 for a null or invalid handle, so this also proves that each of the
        // twelve brushes exists before its style is read.
        ASSERT_NE(0, ::GetObjectA(pm.GetMixedBrush(i), sizeof(lb), &lb)) << i;
        EXPECT_EQ(static_cast<UINT>(BS_PATTERN), lb.lbStyle) << i;
    }
    // the half-and-half brush puts both colours on exactly half of the pixels
    PixelCanvas c(8, 8, RGB(0, 0, 0));
    const RECT rc = { 0, 0, 8, 8 };
    ::FillRect(c.dc().GetSafeHdc(), &rc, pm.GetMixedBrush(0));
    int face = 0, light = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            if (c.At(x, y) == RGB(100, 100, 100)) ++face;
            if (c.At(x, y) == RGB(200, 151, 0)) ++light;
        }
    // The canvas has 8 x 8 = 64 pixels. 32 of each colour add up to all of them, so no third
    // colour can be present either.
    EXPECT_EQ(32, face);
    EXPECT_EQ(32, light);
    // deep colour again: solid brushes
    pm.RebuildBrushes();
    LOGBRUSH lb = {};
    ::GetObjectA(pm.GetMixedBrush(0), sizeof(lb), &lb);
    EXPECT_EQ(static_cast<UINT>(BS_SOLID), lb.lbStyle);
}

TEST(PaintManagerBase, RibbonSettingsAskTheManager)
{
    DpiScope dpi(120, 120);
    CExtPaintManager pm;
    CExtPaintManager::CExtRibbonCustomSettings settings;
    // The settings object is given the manager to ask, and 15 x 1.25 = 18.75 gives 19. The custom
    // size below stays at 2 x 2; scaled at 120 DPI it would be 2.5 and round to 3.
    EXPECT_EQ(19, settings.GetDropDownButtonWidth(&pm, nullptr, 0));
    SIZE size = { 0, 0 };
    settings.GetCustomSize(size);
    EXPECT_EQ(2, size.cx);
    EXPECT_EQ(2, size.cy);
}

namespace {
// The function returns a value, and ASSERT works only in functions that return void, so EXPECT is
// used. If the handle is bad, the font record comes back zeroed and the caller's checks fail as
// well.
LOGFONTA FontOf(HFONT hFont)
{
    LOGFONTA lf = {};
    EXPECT_EQ(static_cast<int>(sizeof(lf)), ::GetObjectA(hFont, sizeof(lf), &lf));
    return lf;
}
} // namespace

TEST(PaintManagerBase, SystemFontsAreRecreated)
{
    OwnedManager ready(new CExtPaintManager);
    CExtPaintManager& pm = *ready.pm;
    ASSERT_NE(nullptr, pm.m_hFontMenu);
    ASSERT_NE(nullptr, pm.m_hFontCaption);
    NONCLIENTMETRICSA ncm = {};
    // SystemParametersInfo recognises the structure by this size and fails without it, so it must
    // be set before the call.
    ncm.cbSize = sizeof(ncm);
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));

    const LOGFONTA menu = FontOf(pm.m_hFontMenu);
    EXPECT_STREQ(ncm.lfMenuFont.lfFaceName, menu.lfFaceName);
    EXPECT_EQ(ncm.lfMenuFont.lfHeight, menu.lfHeight);
    EXPECT_EQ(900, FontOf(pm.m_hFontMenuBold).lfWeight);
    const LOGFONTA caption = FontOf(pm.m_hFontCaption);
    EXPECT_STREQ(ncm.lfSmCaptionFont.lfFaceName, caption.lfFaceName);
    // The weight is expected to be 400 whatever the system's caption font says; only the face name
    // is taken from the system metrics here.
    EXPECT_EQ(400, caption.lfWeight);
    EXPECT_EQ(900, FontOf(pm.m_hFontCaptionBold).lfWeight);
    EXPECT_EQ(400, FontOf(pm.m_hFontCaptionCopy).lfWeight);
    EXPECT_EQ(900, FontOf(pm.m_hFontCaptionBoldCopy).lfWeight);
    // The copies look like their originals but are separate GDI objects with handles of their own.
    EXPECT_NE(pm.m_hFontCaption, pm.m_hFontCaptionCopy);

    const LOGFONTA glyphs = FontOf(pm.m_hFontGlyphs);
    EXPECT_STREQ("Marlett", glyphs.lfFaceName);
    // Marlett is a symbol font. Asking for it with another character set could make Windows
    // substitute an ordinary font, and the glyphs would turn into letters.
    EXPECT_EQ(SYMBOL_CHARSET, glyphs.lfCharSet);
    EXPECT_EQ(0, glyphs.lfWeight);
    EXPECT_EQ(::GetSystemMetrics(SM_CYMENUCHECK) - 1, glyphs.lfHeight);

    // three identical text fonts from the menu font, ClearType on XP or later
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(nullptr, pm.GetTextFont(i));
        const LOGFONTA text = FontOf(pm.GetTextFont(i));
        EXPECT_EQ(CLEARTYPE_QUALITY, text.lfQuality) << i;
        // Segoe UI is preferred when it is installed; otherwise the menu font's face is kept. The
        // height is compared only in the second case, where it must be the menu font's.
        if (!IsFontFaceInstalled("Segoe UI")) {
            EXPECT_STREQ(menu.lfFaceName, text.lfFaceName);
            EXPECT_EQ(menu.lfHeight, text.lfHeight);
        } else {
            EXPECT_STREQ("Segoe UI", text.lfFaceName);
        }
    }
    EXPECT_NE(pm.GetTextFont(0), pm.GetTextFont(1));
    // Valid indices are 0 to 2. One past the end gives null and not the last font, so callers with
    // a computed index have to test the result.
    EXPECT_EQ(nullptr, pm.GetTextFont(3));
    EXPECT_EQ(pm.m_hFontMenu, pm.GetMenuCaptionFont());
    EXPECT_EQ(pm.m_hFontMenuBold, pm.GetScreenTipFont(true));
    EXPECT_FALSE(IsFontFaceInstalled("Zz No Such Face"));
    EXPECT_FALSE(IsFontFaceInstalled(""));
}

TEST(PaintManagerBase, SystemChangesRefreshTheTables)
{
    OwnedManager ready(new CExtPaintManager);
    CExtPaintManager& pm = *ready.pm;
    pm.SetColorAt(RGB(1, 2, 3), COLOR_3DFACE);
    // Id 1000 is pointed at a wrong entry on purpose. Refreshing only the colours would leave it
    // there and give the window colour, so the lookup below separates a rebuilt map from rebuilt
    // colours.
    pm.MapColorId(1000, COLOR_WINDOW);
    pm.OnSysColorChange();
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), pm.LookupColor(COLOR_3DFACE));
    EXPECT_EQ(::GetSysColor(COLOR_3DFACE), pm.LookupColor(1000));   // id map rebuilt
    EXPECT_NE(nullptr, pm.m_hFontMenu);
    // The refresh starts the table anew and does not append to it, or the size would have grown
    // past 50.
    EXPECT_EQ(50, pm.GetColorTableSize());
}

TEST(PaintManagerBase, DisabledIconIsAFadedGreyCopy)
{
    CExtPaintManager pm;
    CExtCmdIcon icon;
    const SIZE size = { 16, 16 };
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(255, 0, 0), size));
    EXPECT_TRUE(pm.GenerateDisabledIcon(icon));
    ASSERT_FALSE(icon.m_bmpDisabled.IsEmpty());
    BYTE alpha = 0;
    const COLORREF clr = icon.m_bmpDisabled.GetPixelColor(5, 5, &alpha);
    EXPECT_EQ(GetRValue(clr), GetGValue(clr));
    EXPECT_EQ(GetGValue(clr), GetBValue(clr));
    EXPECT_NEAR(76, GetRValue(clr), 1);     // 0.30 of the red channel
    EXPECT_NEAR(64, alpha, 1);              // a quarter of full opacity
    EXPECT_EQ(RGB(255, 0, 0), icon.m_bmpNormal.GetPixelColor(5, 5));
    // A second request succeeds although a disabled image already exists: that image was
    // generated, not supplied, so it may be replaced.
    EXPECT_TRUE(icon.GenerateDisabled(&pm));

    // an image the owner supplied stays
    CExtCmdIcon owned;
    ASSERT_TRUE(owned.m_bmpNormal.CreateFilled(RGB(255, 0, 0), size));
    ASSERT_TRUE(owned.m_bmpDisabled.CreateFilled(RGB(0, 0, 255), size));
    // The flag is what marks the image as the owner's. Having a disabled image is not enough to
    // keep it, as the first icon shows.
    owned.m_dwFlags |= CExtCmdIcon::__EXT_ICON_PERSISTENT_BITMAP_DISABLED;
    EXPECT_FALSE(pm.GenerateDisabledIcon(owned));
    EXPECT_EQ(RGB(0, 0, 255), owned.m_bmpDisabled.GetPixelColor(5, 5));
    // ... and the icon does not report a new disabled image built from it
    EXPECT_FALSE(owned.GenerateDisabled(&pm));
    EXPECT_EQ(RGB(0, 0, 255), owned.m_bmpDisabled.GetPixelColor(5, 5));
    CExtCmdIcon empty;
    // Without a normal image there is nothing to derive from: the call returns false and leaves
    // the disabled image empty.
    EXPECT_FALSE(pm.GenerateDisabledIcon(empty));
    EXPECT_TRUE(empty.m_bmpDisabled.IsEmpty());
}

TEST(PaintManagerBase, FilterImagesAreLoadedOnFirstUse)
{
    CExtPaintManager pm;
    EXPECT_TRUE(pm.m_bmpFilter.IsEmpty());
    EXPECT_TRUE(pm.m_bmpFilterClear.IsEmpty());

    // The result is a reference to the manager's own member, which the address check proves. It
    // must not be used after the manager is gone.
    const CExtBitmap& filter = pm.GetFilterImage(true);
    EXPECT_EQ(&pm.m_bmpFilter, &filter);
    EXPECT_TRUE(pm.m_bmpFilterClear.IsEmpty());   // only the one asked for
    const CExtBitmap& clear = pm.GetFilterImage(false);
    EXPECT_EQ(&pm.m_bmpFilterClear, &clear);
    for (const CExtBitmap* pBmp : { &filter, &clear }) {
        ASSERT_FALSE(pBmp->IsEmpty());
        EXPECT_EQ(14, pBmp->GetSize().cx);
        EXPECT_EQ(9, pBmp->GetSize().cy);
        EXPECT_EQ(32, pBmp->GetBitsPerPixel());
        // The magenta background is see-through, the funnel is opaque.
        int nKey = 0, nOpaque = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 14; ++x) {
                BYTE nAlpha = 0;
                const COLORREF clr = pBmp->GetPixelColor(x, y, &nAlpha);
                // See-through pixels keep the magenta in their colour channels and only get alpha
                // 0, so the key colour can still be used to tell them apart.
                if (clr == RGB(255, 0, 255)) {
                    EXPECT_EQ(0, nAlpha) << x << "," << y;
                    ++nKey;
                } else {
                    EXPECT_EQ(255, nAlpha) << x << "," << y;
                    ++nOpaque;
                }
            }
        EXPECT_GT(nKey, 20);
        EXPECT_GT(nOpaque, 20);
    }
    // Only the clear-filter image carries the red cross.
    auto redPixels = [](const CExtBitmap& bmp) {
        int n = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 14; ++x) {
                const COLORREF clr = bmp.GetPixelColor(x, y, nullptr);
                // The limit on blue keeps the background out of the count: magenta has full red
                // and no green, but its blue is 255.
                if (GetRValue(clr) > 150 && GetGValue(clr) < 80 && GetBValue(clr) < 80)
                    ++n;
            }
        return n;
    };
    EXPECT_EQ(0, redPixels(filter));
    EXPECT_GT(redPixels(clear), 3);

    // Later requests hand out the loaded image as it is, without loading it again.
    pm.m_bmpFilter.SetPixelColor(0, 0, RGB(1, 2, 3), 255);
    // The pixel was changed by hand just before. Loading the image again would bring back the
    // original pixel and lose the mark.
    EXPECT_EQ(RGB(1, 2, 3), pm.GetFilterImage(true).GetPixelColor(0, 0, nullptr));
}

TEST(PaintManagerBase, ThemeVariantColours)
{
    // One step that lifts every channel by 51 (channel tolerance 255 takes every colour).
    EXT_COLOR_TRANSFORM_CHAIN lift = {};
    // The largest channel among the colours below is 200, and 200 + 51 = 251 stays under 255. No
    // channel is cut off, so lowering by 51 later returns exactly the starting colour.
    lift.m_arrSteps[0] = { 3, 0, 0, 0, 0.0, 255.0, 0, 0, 51 };
    // Lift, an empty step, then lower again: the steps run in order, the empty one is skipped.
    EXT_COLOR_TRANSFORM_CHAIN there = lift;
    there.m_arrSteps[1].m_nMode = 0;
    // Mode 0 alone makes a step empty. The parameter is set to show that it has no effect then.
    there.m_arrSteps[1].m_nParam8 = 120;
    there.m_arrSteps[2] = { 3, 0, 0, 0, 0.0, 255.0, 0, 0, -51 };

    const COLORREF W = RGB(180, 190, 200), B = RGB(40, 80, 160), S = RGB(120, 120, 130),
                   K = RGB(20, 20, 20);
    const COLORREF Wl = RGB(231, 241, 251), Bl = RGB(91, 131, 211), Sl = RGB(171, 171, 181),
                   Kl = RGB(71, 71, 71);
    struct Row { int nVariant; COLORREF clr; COLORREF clrBase; };
    // Variants -1 to 3 return one of the four design colours and ignore the chain. The others pick
    // a design colour and run the chain on it: variant 4 takes W, so red goes from 180 to 231.
    // With the second chain the steps cancel out and each variant gives its plain design colour,
    // which shows what it was built on.
    const Row rows[] = {
        { -1, W, W }, { 0, W, W }, { 1, B, B }, { 2, S, S }, { 3, K, K },   // the designs
        { 4, Wl, W }, { 5, Bl, B }, { 6, Bl, B },                          // Windows 7, 8, 10
        { 7, Bl, B }, { 8, Bl, B }, { 9, Bl, B }, { 16, Bl, B }, { 18, Bl, B },   // Office 2013
        { 19, Kl, K }, { 20, Sl, S }, { 22, Bl, B }, { 24, Bl, B }, { 25, Bl, B },
        { 26, Wl, W }, { 27, Wl, W }, { 30, Kl, K }, { 31, Bl, B }, { 32, Kl, K },
        { 33, Wl, W },
    };
    for (const Row& r : rows) {
        EXPECT_EQ(r.clr, CExtPaintManager::ThemeVariantColor(r.nVariant, W, B, S, K, lift))
            << r.nVariant;
        EXPECT_EQ(r.clrBase, CExtPaintManager::ThemeVariantColor(r.nVariant, W, B, S, K, there))
            << r.nVariant;
    }
    // The chains a theme builds: variant 26 lifts light greys by its first chain only.
    CExtPaintManager pm;
    EXT_COLOR_TRANSFORM_CHAIN c1, c2, c3;
    // c3 is passed first, so it receives the first chain, the one used for the lift below. c1 and
    // c2 take the second and third. The call returns the variant number for the given theme
    // resource.
    ASSERT_EQ(26, pm.BuildColorTransformRecords(29798, c3, c1, c2));
    const COLORREF grey = RGB(100, 100, 100);
    // Variant 0 returns its design colour as it is, whatever chain is handed in.
    EXPECT_EQ(grey, CExtPaintManager::ThemeVariantColor(0, grey, B, S, K, c1));
    const COLORREF lifted = CExtPaintManager::ThemeVariantColor(26, grey, B, S, K, c3);
    EXPECT_GT(GetRValue(lifted), 130);
    // Equal channels show that the chain only lightens the grey and gives it no tint.
    EXPECT_EQ(GetRValue(lifted), GetGValue(lifted));
    EXPECT_EQ(GetRValue(lifted), GetBValue(lifted));
}

namespace {

// A tool bar window that a bar button can sit on.
class RtlProbeBar : public CExtToolControlBar
{
public:
    BOOL CreateIn(CWnd* pParent, UINT nID)
    {
        // CWnd::Create is called directly and knows nothing of bar styles, so the bar's own style
        // has to be set by hand beforehand.
        m_dwStyle = CBRS_TOP;
        return CWnd::Create(nullptr, "Leiste", WS_CHILD | WS_VISIBLE, CRect(0, 0, 80, 24),
                            pParent, nID);
    }
    // Both layout queries return the size the window is created with, so the result does not
    // depend on the bar's contents.
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(80, 24); }
    CSize CalcDynamicLayout(int, DWORD) override { return CSize(80, 24); }
};

// Only the right-to-left bit is changed; the other extended styles are read and written back as
// they were. Setting or clearing it twice does no harm.
void SetRightToLeft(CWnd* pWnd, bool bOn)
{
    LONG nEx = ::GetWindowLongA(pWnd->GetSafeHwnd(), GWL_EXSTYLE);
    nEx = bOn ? (nEx | WS_EX_LAYOUTRTL) : (nEx & ~static_cast<LONG>(WS_EX_LAYOUTRTL));
    ::SetWindowLongA(pWnd->GetSafeHwnd(), GWL_EXSTYLE, nEx);
}

// The layout direction sits in the global resource manager. The scope restores it at the end of
// the test, also after a failed ASSERT.
struct LangLayoutScope
{
    LangLayoutScope() : m_dwSaved(g_ResourceManager->GetLangLayout()) {}
    ~LangLayoutScope() { g_ResourceManager->SetLangLayout(m_dwSaved); }
    DWORD m_dwSaved;
};

} // namespace

TEST(PaintManagerBase, PushButtonRightToLeftAsksTheRequestingObject)
{
    LangLayoutScope layoutScope;
    CFrameWnd* pFrame = new CFrameWnd;   // deletes itself when its window goes
    ASSERT_TRUE(pFrame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200)));
    CWnd host;
    // The host sits between the frame and the bar, so the bar's parent and its frame are two
    // different windows. That lets the rows turn each of them right to left separately.
    ASSERT_TRUE(host.Create(nullptr, "Halter", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100),
                            pFrame, 1));
    RtlProbeBar bar;
    ASSERT_TRUE(bar.CreateIn(&host, 2));
    // The frame must be found through the host. If it were not, the rows that change only the
    // frame would prove nothing about it.
    ASSERT_EQ(pFrame, bar.GetParentFrame());

    CExtPopupMenuWnd menu;
    // The button is declared after the bar it points to, so it is destroyed first and its pointer
    // never dangles.
    CExtBarButton button(&bar, 100);
    CExtBarButton loose(nullptr, 101);
    enum Asker { None, Menu, Button, Loose, Plain };
    struct Row
    {
        const char* what;
        Asker asker;
        bool bRecordBit, bLayout, bFrame, bParent;
        bool bExpected;
    };
    // The rows spell out the order of the decision. The record's own bit wins at once. A menu or a
    // button without a bar follows only the global layout, a button on a bar also its frame and
    // its parent, and any other object gets left to right even if everything around it is right to
    // left.
    const Row rows[] = {
        { "no asker", None, false, true, true, true, false },
        { "record bit", None, true, false, false, false, true },
        { "record bit beats a left-to-right menu", Menu, true, false, false, false, true },
        { "menu, left to right", Menu, false, false, true, true, false },
        { "menu under a right-to-left layout", Menu, false, true, false, false, true },
        { "bar button, all left to right", Button, false, false, false, false, false },
        { "bar button, right-to-left layout", Button, false, true, false, false, true },
        { "bar button, right-to-left frame", Button, false, false, true, false, true },
        { "bar button, right-to-left parent", Button, false, false, false, true, true },
        { "button without a bar", Loose, false, false, true, true, false },
        { "button without a bar, right-to-left layout", Loose, false, true, false, false, true },
        { "other window asking", Plain, false, true, true, true, false },
    };
    // An undecided layout (-1, the default) follows the language: not right to left here.
    {
        // -1 means undecided, which is not the same as the 0 that the loop below uses for an
        // explicit left to right.
        g_ResourceManager->SetLangLayout(DWORD(-1));
        ASSERT_EQ(0, g_ResourceManager->QueryLayoutDirection());
        PAINTPUSHBUTTONDATA data(&button, RECT{0, 0, 40, 20}, "OK", nullptr, true, false, false,
                                 false, false, true, true);
        EXPECT_FALSE(data.IsPushButtonRightToLeft()) << "undecided layout";
    }
    const RECT rc = { 0, 0, 40, 20 };
    for (const Row& r : rows) {
        // Each row sets the layout and both windows, also to off, so nothing carries over from the
        // row before and rows can be reordered.
        g_ResourceManager->SetLangLayout(r.bLayout ? LAYOUT_RTL : 0);
        SetRightToLeft(pFrame, r.bFrame);
        SetRightToLeft(&host, r.bParent);
        // The casts give the branches one common type, which the conditional operator needs
        // because the classes differ.
        CObject* pAsker = r.asker == Menu     ? static_cast<CObject*>(&menu)
                        : r.asker == Button ? static_cast<CObject*>(&button)
                        : r.asker == Loose  ? static_cast<CObject*>(&loose)
                        : r.asker == Plain  ? static_cast<CObject*>(&host)
                                            : nullptr;
        // The record is built anew for each row, so a right-to-left bit set in one row is gone in
        // the next.
        PAINTPUSHBUTTONDATA data(pAsker, rc, "OK", nullptr, true, false, false, false, false,
                                 true, true);
        if (r.bRecordBit)
            data.m_nLastFlags |= 0x02;
        EXPECT_EQ(r.bExpected, data.IsPushButtonRightToLeft()) << r.what;
    }
    SetRightToLeft(pFrame, false);
    SetRightToLeft(&host, false);
    // The windows are destroyed from the inside out. The bar and the host are local objects, but
    // the frame deletes itself in its DestroyWindow, so pFrame must not be used after that call.
    bar.DestroyWindow();
    host.DestroyWindow();
    pFrame->DestroyWindow();
}
