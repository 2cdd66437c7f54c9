// High contrast in the Office 2007 skins: every skinned element hands its call to the base
// look named for it (the plain paint manager, the XP look or the Office 2003 look), which
// then paints exactly as it does on its own; leaving high contrast brings the skin back at
// the next call. Also the group band's flat face on a screen of 256 colours and the menu
// selection of a skin that lacks one of its pictures.
#include <gtest/gtest.h>

#include "CExtBarTextFieldButton.h"
#include "CExtPopupMenuWnd.h"
#include "CExtRibbonPage.h"
#include "CExtToolControlBar.h"
#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// Every canvas starts filled with this colour, so a pixel that still has it was left alone; the
// last test reads "painted nothing" from that.
const COLORREF kFallbackBack = RGB(0, 128, 255);
// 152 by 40 pixels, which leaves a margin of 4 on each side of the 160 by 48 canvases: paint that
// strays a little outside the rectangle still lands on the canvas instead of being cut off.
const RECT kFallbackRect = { 4, 4, 156, 44 };

// Luna Blue with coded button, box and combo strips; every other picture is the skin's own.
class FallbackSkin : public ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>
{
public:
    // The row loop switches m_bHighContrast on the finished object, so one skin object serves both
    // looks.
    FallbackSkin() : ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>(false)
    {
        // Runs in the constructor body, after the base skin is completely built, so the coded
        // strips are set on top of what the base constructor left.
        CodeElementStrips(*this);
    }
};

// An owner that is neither a window nor a button, for the slots that take an owner pointer: spin
// button, slider thumb and menu arrow.
class FallbackPlainOwner : public CObject
{
};

// A popup menu with a window of its own (the corner masking reads its client area).
class FallbackMenuWindow : public CExtPopupMenuWnd
{
};

// What a slot answered, besides its pixels (empty for slots that answer nothing).
using FallbackAnswer = std::vector<long>;

// One call of a slot: bBase calls the base look's implementation on the same object.
struct FallbackRow
{
    // Both strings only label the trace. The base class that really runs is written out inside
    // fnCall, so the two have to be kept in step by hand.
    const char* strSlot;
    const char* strBase;
    // With bBase the call names the base class, which bypasses virtual dispatch for that one call
    // only; virtual calls made inside the base code still reach the skin's overrides. The row
    // lambdas capture the test's local objects by reference, so they must not outlive them.
    std::function<FallbackAnswer(FallbackSkin&, CDC&, bool bBase)> fnCall;
};

// Flattens the rectangle into left, top, right, bottom, so that margins compare with the same
// vector equality as the other answers.
FallbackAnswer FallbackRectAnswer(const RECT& rc)
{
    return { rc.left, rc.top, rc.right, rc.bottom };
}

} // namespace

// Each skinned slot in high contrast paints (and answers) what its base look paints for the
// same call, pixel for pixel; out of high contrast the same call shows the skin, so every
// row reaches a skinned path first.
TEST(Office2007ContrastFallbacks, SkinnedSlotsPaintTheirBaseLookInHighContrast)
{
    // At 8 bits the group band takes its flat path instead, as the next test shows, so the depth
    // is held at 32 for all rows.
    ScreenDepthScope depth(32);
    BuiltGlyphTableScope glyphs;
    // The rectangles and canvas sizes below are fixed pixel counts, so the test stops here at any
    // other DPI level rather than compare layouts they were not chosen for.
    ASSERT_EQ(1, g_PaintManagerHolder.m_nDpiLevel);
    FallbackPlainOwner owner;
    // The edit, the combo box, the page and the tool bar are never created as windows; the rows
    // only hand over their addresses. A slot that needs a real window handle needs an object like
    // menuWindow instead.
    CWnd edit;
    CComboBox combo;
    CExtRibbonPage page;
    CExtToolControlBar bar;
    // Same field, different owner: one sits on the ribbon page, the other on the tool bar. They
    // are declared after their owners, so they are destroyed before them.
    CExtBarTextFieldButton onPage(false, 100, &page), onBar(false, 100, &bar);
    CExtPopupMenuWnd plainMenu, ribbonStyleMenu, appMenu;
    // Each kind of menu is an object of its own with its flags set once, so no row has to change
    // flags that another row depends on.
    plainMenu.SetTrackFlags(0);
    ribbonStyleMenu.SetTrackFlags(0x100000);
    appMenu.SetTrackFlags(0x200000);
    CExtPopupMenuWnd resizableMenu;
    resizableMenu.SetTrackFlags(0x4000000);
    FallbackMenuWindow menuWindow;
    menuWindow.SetTrackFlags(0x4000000);
    // A popup without WS_VISIBLE or a border: it stays hidden, and its client area is the full 60
    // by 40 that the corner row fills.
    ASSERT_TRUE(menuWindow.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 60, 40, nullptr,
                                    nullptr));
    const RECT R = kFallbackRect;
    // Builds a new item on each call, so a row may change flags on its item without the next call
    // seeing them.
    auto menuItem = [&](bool bSelected) {
        PAINTMENUITEMDATA item(&ribbonStyleMenu, R, R, 26, "Datei", "", nullptr, true, bSelected,
                               false, false, false, true, false, false, false, 1);
        return item;
    };

    // The loop calls each row four times on one skin object, so a row must be repeatable: it
    // builds its paint data anew and leaves the captured objects as they were.
    const FallbackRow rows[] = {
        // Buttons, boxes and fields.
        { "111 edit frame", "XP", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              PAINTCONTROLFRAMEDATA d(&edit, R, true, false, true, false);
              bBase ? pm.CExtPaintManagerXP::PaintControlFrame(dc, d) : pm.PaintControlFrame(dc, d);
              return FallbackAnswer{};
          } },
        { "112 combo box", "XP", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              // 22 pixels high (4 to 26) instead of the 40 of R.
              PAINTCOMBOFRAMEDATA d(&combo, RECT{ 4, 4, 156, 26 }, true, false, true);
              bBase ? pm.CExtPaintManagerXP::PaintComboFrame(dc, d) : pm.PaintComboFrame(dc, d);
              return FallbackAnswer{};
          } },
        { "152 drop-down text field on a ribbon page", "XP", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              // The inner rectangle ends at 100 and the outer one at 120, which leaves 20 pixels
              // at the right for the drop-down part. The tool-bar row below ends at 118 and leaves
              // only 2.
              PAINTTOOLBARTEXTFIELDDATA d(&onPage, "Wert", RECT{ 20, 10, 120, 30 },
                                          RECT{ 22, 12, 100, 28 }, true, false, false, true);
              bBase ? pm.CExtPaintManagerXP::PaintToolbarTextField(dc, d)
                    : pm.PaintToolbarTextField(dc, d);
              return FallbackAnswer{};
          } },
        { "152 hot text field on a tool bar", "XP", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              PAINTTOOLBARTEXTFIELDDATA d(&onBar, "Wert", RECT{ 20, 10, 120, 30 },
                                          RECT{ 22, 12, 118, 28 }, false, true, false, true);
              bBase ? pm.CExtPaintManagerXP::PaintToolbarTextField(dc, d)
                    : pm.PaintToolbarTextField(dc, d);
              return FallbackAnswer{};
          } },
        { "185 spin button", "XP", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              const DWORD dw = __EXT_SPIN_ENABLED | __EXT_SPIN_HOT;
              bBase ? pm.CExtPaintManagerXP::PaintSpinButton(dc, R, true, dw, &owner)
                    : pm.PaintSpinButton(dc, R, true, dw, &owner);
              return FallbackAnswer{};
          } },
        { "187 slider thumb", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              // The slot's return value goes into the answer as 0 or 1, so the base look has to
              // match in what it reports as well as in its pixels.
              const bool b = bBase
                  ? pm.CExtPaintManager::PaintSliderThumb(dc, R, true, false, true, false, true,
                                                          false, false, true, &owner)
                  : pm.PaintSliderThumb(dc, R, true, false, true, false, true, false, false, true,
                                        &owner);
              return FallbackAnswer{ b };
          } },
        // Menu frames and tool-box elements.
        { "66 arrow button", "XP", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManagerXP::PaintMenuScrollButton(dc, true, false, false, R, &owner)
                    : pm.PaintMenuScrollButton(dc, true, false, false, R, &owner);
              return FallbackAnswer{};
          } },
        { "120 margins of the application menu", "XP", [&](FallbackSkin& pm, CDC&, bool bBase) {
              // Starting from -1 keeps a margin the slot never wrote apart from a real margin of
              // 0. This row draws nothing, so its canvases stay equal and only these four numbers
              // can show that the skin differs from the XP look.
              RECT rc = { -1, -1, -1, -1 };
              bBase ? pm.CExtPaintManagerXP::GetMenuBorderMetrics(rc, &appMenu)
                    : pm.GetMenuBorderMetrics(rc, &appMenu);
              return FallbackRectAnswer(rc);
          } },
        { "121 resize bar size", "base", [&](FallbackSkin& pm, CDC&, bool bBase) {
              // Draws nothing either: the returned value and both sizes are the whole comparison,
              // again starting from -1 to expose a size left unwritten.
              int nHeight = -1, nWidth = -1;
              const DWORD dw = bBase
                  ? pm.CExtPaintManager::GetMenuSideBarExtent(nHeight, nWidth, &resizableMenu)
                  : pm.GetMenuSideBarExtent(nHeight, nWidth, &resizableMenu);
              return FallbackAnswer{ static_cast<long>(dw), nHeight, nWidth };
          } },
        { "122 resize bar", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManager::PaintMenuSideArea(dc, R, &resizableMenu)
                    : pm.PaintMenuSideArea(dc, R, &resizableMenu);
              return FallbackAnswer{};
          } },
        { "125 menu caption", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManager::PaintMenuCaption(dc, R, "Menu", &plainMenu)
                    : pm.PaintMenuCaption(dc, R, "Menu", &plainMenu);
              return FallbackAnswer{};
          } },
        { "126 menu border", "XP", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManagerXP::PaintMenuBorder(dc, R, &plainMenu)
                    : pm.PaintMenuBorder(dc, R, &plainMenu);
              return FallbackAnswer{};
          } },
        { "127 menu corners", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              // What the corner masking leaves of a fill over the whole menu.
              bBase ? pm.CExtPaintManager::ClipMenuCorners(&menuWindow, dc, false, 0)
                    : pm.ClipMenuCorners(&menuWindow, dc, false, 0);
              // The slot only changes the clip region, which no pixel comparison can see. Filling
              // the menu's whole area afterwards makes it visible: masked corners keep the canvas
              // colour, the rest turns yellow. The fill must follow the slot, and the clip region
              // is removed again before returning.
              HBRUSH hBrush = ::CreateSolidBrush(RGB(250, 240, 10));
              RECT rcAll = { 0, 0, 60, 40 };
              ::FillRect(dc.GetSafeHdc(), &rcAll, hBrush);
              ::DeleteObject(hBrush);
              ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
              return FallbackAnswer{};
          } },
        { "164 tool-box item", "Office 2003", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManagerOffice2003::PaintPaneButton(dc, R, "Werkzeug", nullptr,
                                                                     true, true, false, true)
                    : pm.PaintPaneButton(dc, R, "Werkzeug", nullptr, true, true, false, true);
              return FallbackAnswer{};
          } },
        { "166 simple group band", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManager::PaintPaneTitle(dc, R, "Gruppe")
                    : pm.PaintPaneTitle(dc, R, "Gruppe");
              return FallbackAnswer{};
          } },
        { "169 expand glyph text", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManager::DrawPaneButtonText(dc, R, "Mehr", false, false, false,
                                                              false, COLORREF(-1))
                    : pm.DrawPaneButtonText(dc, R, "Mehr", false, false, false, false, COLORREF(-1));
              return FallbackAnswer{};
          } },
        { "171 group text", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManager::PaintCaptionText(dc, R, "Gruppe")
                    : pm.PaintCaptionText(dc, R, "Gruppe");
              return FallbackAnswer{};
          } },
        { "172 group band", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManager::PaintCaptionBar(dc, R, "Gruppe", true, false, true,
                                                           false, true)
                    : pm.PaintCaptionBar(dc, R, "Gruppe", true, false, true, false, true);
              return FallbackAnswer{};
          } },
        { "173 embossed glyph", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManager::PaintCaptionBarGlyph(dc, R)
                    : pm.PaintCaptionBarGlyph(dc, R);
              return FallbackAnswer{};
          } },
        { "174 separator band", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManager::PaintSeparatorLine(dc, R, true)
                    : pm.PaintSeparatorLine(dc, R, true);
              return FallbackAnswer{};
          } },
        { "175 separator glyph", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManager::PaintSplitterGrip(dc, R, 0)
                    : pm.PaintSplitterGrip(dc, R, 0);
              return FallbackAnswer{};
          } },
        // Group boxes, progress bars and the popup-menu extras.
        { "206 group-box frame", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              bBase ? pm.CExtPaintManager::PaintGroupBoxFrame(dc, R, COLORREF(-1))
                    : pm.PaintGroupBoxFrame(dc, R, COLORREF(-1));
              return FallbackAnswer{};
          } },
        { "288 progress bar", "base", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              PAINTPROGRESSDATA d(50, 100, R, true, true, false, nullptr);
              // Added to the flags the constructor has set, not assigned over them.
              d.m_nFlags |= 0x04;
              const bool b = bBase ? pm.CExtPaintManager::PaintProgressBar(dc, d)
                                   : pm.PaintProgressBar(dc, d);
              return FallbackAnswer{ b };
          } },
        { "313 gutter lines", "XP", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              // 26 pixels wide (4 to 30), the same number menuItem passes for its items.
              const RECT rcGutter = { 4, 4, 30, 44 };
              bBase ? pm.CExtPaintManagerXP::PaintMenuGutterDecoration(dc, rcGutter, &ribbonStyleMenu)
                    : pm.PaintMenuGutterDecoration(dc, rcGutter, &ribbonStyleMenu);
              return FallbackAnswer{};
          } },
        { "314 menu item selection", "XP", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              PAINTMENUITEMDATA item = menuItem(true);
              const bool b = bBase ? pm.CExtPaintManagerXP::PaintMenuItemSelectionSkin(dc, item, R)
                                   : pm.PaintMenuItemSelectionSkin(dc, item, R);
              return FallbackAnswer{ b };
          } },
        { "316 menu check frame", "XP", [&](FallbackSkin& pm, CDC& dc, bool bBase) {
              // Unselected, unlike the selection row above, so the frame is compared without the
              // selected state; the extra flag goes onto this call's own item.
              PAINTMENUITEMDATA item = menuItem(false);
              item.m_nFlags |= 0x20;
              const bool b = bBase
                  ? pm.CExtPaintManagerXP::PaintMenuCheckBackground(dc, item, R, true)
                  : pm.PaintMenuCheckBackground(dc, item, R, true);
              return FallbackAnswer{ b };
          } },
    };
    for (const FallbackRow& row : rows) {
        SCOPED_TRACE(std::string("slot ") + row.strSlot + ", base look " + row.strBase);
        // A new skin for each row, so nothing one slot builds or caches can affect the next row.
        // Within a row the object stays the same, because the switch in both directions is what is
        // being tested.
        FallbackSkin skin;
        // Four canvases with the same fill, one per call: a slot that draws nothing leaves them
        // equal.
        PixelCanvas skinned(160, 48, kFallbackBack), contrast(160, 48, kFallbackBack),
            base(160, 48, kFallbackBack), again(160, 48, kFallbackBack);
        // The skinned call comes first, so anything the skin keeps from it is already there when
        // high contrast is switched on and would show up in the next comparison.
        const FallbackAnswer aSkinned = row.fnCall(skin, skinned.dc(), false);
        skin.m_bHighContrast = true;
        const FallbackAnswer aContrast = row.fnCall(skin, contrast.dc(), false);
        // High contrast is still on for the reference. Nested virtual calls from the base code
        // land in the skin, and with the flag off they could paint skinned parts into the picture
        // meant as the plain base look.
        const FallbackAnswer aBase = row.fnCall(skin, base.dc(), true);
        EXPECT_TRUE(contrast.SameAs(base)) << "high contrast does not paint the base look";
        EXPECT_EQ(aBase, aContrast);
        // Guards against an empty success: if skin and base look were the same anyway, the two
        // checks above would pass without any fallback. One difference is enough, in pixels or in
        // the answer; the margins row, for example, can only differ in the answer.
        EXPECT_TRUE(!skinned.SameAs(base) || aSkinned != aBase)
            << "the skin paints as its base look: the row reaches no skinned path";
        // Out of high contrast the skin is back.
        skin.m_bHighContrast = false;
        // Compared with the first skinned call, not with the base look, so a slot that keeps
        // something from its high contrast call is caught.
        const FallbackAnswer aAgain = row.fnCall(skin, again.dc(), false);
        EXPECT_TRUE(again.SameAs(skinned));
        EXPECT_EQ(aSkinned, aAgain);
    }
    // Destroyed while the object is still whole; left to the CWnd destructor, the derived classes'
    // overrides would no longer be reached. The loop uses only EXPECT checks, so a failing row
    // does not skip this line.
    menuWindow.DestroyWindow();
}

// The group band on a screen of 256 colours: the band's face is flat in colour 16 (no
// gradient) between the white left and top edges, the 3027 line along the top and the
// 3034 line along the bottom; the expand glyph stays 6 pixels in from the right.
TEST(Office2007ContrastFallbacks, GroupBandIsFlatOnAScreenOf256Colours)
{
    ScreenDepthScope depth(8);
    BuiltGlyphTableScope glyphs;
    // Created after the depth scope, so its constructor already runs at 8 bits.
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R1>>(false);
    // All distinct from one another and from the canvas colour, so each pixel tells which entry
    // painted it. White is not in the map below: the white edges have to come from the skin
    // itself.
    const COLORREF clrTop = RGB(1, 1, 1), clrBottom = RGB(9, 9, 9), clrFlat = RGB(10, 250, 10),
                   clrGlyph = RGB(250, 0, 250), clrWhite = RGB(255, 255, 255);
    // The assignment replaces the whole map. No check expects 3030 to 3033; their strong colours
    // are there to show up as foreign pixels if a gradient is drawn after all. COLOR_3DSHADOW is
    // the colour 16 of the flat face.
    pSkin->m_mapTint = { { 3027, clrTop },          { 3030, RGB(200, 100, 0) },
                         { 3031, RGB(100, 200, 0) }, { 3032, RGB(0, 100, 200) },
                         { 3033, RGB(0, 200, 100) }, { 3034, clrBottom },
                         { COLOR_3DSHADOW, clrFlat }, { COLOR_3DDKSHADOW, clrGlyph } };
    // Hot and top line change together. Only row 0 is expected to differ between the two cases; a
    // hot band keeps the same flat face.
    struct Case { const char* strName; bool bHot, bTopLine; };
    const Case cases[] = { { "idle", false, false }, { "hot, with top line", true, true } };
    const RECT rcAll = { 0, 0, 201, 24 };
    for (const Case& c : cases) {
        PixelCanvas canvas(201, 24, kFallbackBack);
        pSkin->PaintCaptionBar(canvas.dc(), rcAll, "", c.bHot, false, true, false, c.bTopLine);
        EXPECT_EQ(c.bTopLine ? clrTop : clrWhite, canvas.At(100, 0)) << c.strName;
        // One row high, 23 to 24, and the full 201 wide: the bottom line also covers the lowest
        // pixel of the white left edge.
        EXPECT_EQ((RECT{ 0, 23, 201, 24 }), canvas.BoundsOf(clrBottom, rcAll)) << c.strName;
        EXPECT_EQ(clrWhite, canvas.At(0, 12)) << c.strName;
        // The flat face fills the band less the glyph.
        const RECT rcGlyph = canvas.BoundsOf(clrGlyph, rcAll);
        // Without a glyph there is no right edge to measure, so the case ends here instead of
        // comparing against a zero rectangle.
        ASSERT_FALSE(IsZeroRect(rcGlyph)) << c.strName;
        // The right bound is exclusive. Together with the next check it must lie between 193 and
        // 195, which leaves 6 to 8 pixels free at the right of the 201-pixel band.
        EXPECT_LE(rcGlyph.right, 201 - 6) << c.strName;
        EXPECT_GE(rcGlyph.right, 201 - 8) << c.strName;
        // The face starts after the one-pixel left and top edges and stops above the bottom line,
        // but runs to the right end, where there is no edge. These are outer bounds only; a
        // foreign pixel inside would not change them.
        EXPECT_EQ((RECT{ 1, 1, 201, 23 }), canvas.BoundsOf(clrFlat, rcAll)) << c.strName;
        const RECT rcBand = { 1, 1, 201, 23 };
        // Closes that gap: inside the face each pixel must be the flat colour or the glyph's, so a
        // single gradient pixel gives a rectangle that is not zero.
        const RECT rcOther = canvas.BoundsWhere(rcBand, [&](COLORREF v) {
            return v != clrFlat && v != clrGlyph;
        });
        EXPECT_TRUE(IsZeroRect(rcOther)) << c.strName << ": a gradient on 256 colours";
    }
}

// The selection of a ribbon-style menu needs all four selection pictures and the submenu
// arrow: without any one of them the slot answers false and paints nothing, so the XP
// selection shows.
TEST(Office2007ContrastFallbacks, MenuSelectionWithoutOneOfItsPicturesIsLeftToXp)
{
    ScreenDepthScope depth(32);
    CExtPopupMenuWnd menu;
    menu.SetTrackFlags(0x100000);
    // nMissing is the index in m_arrBmpMenuParts of the picture to empty, and -1 keeps all five.
    // The order of the cases follows the array: 0 and 1 tall, 2 and 3 normal, 4 the arrow.
    struct Case { const char* strName; int nMissing; };
    const Case cases[] = {
        { "all pictures", -1 },         { "no tall left part", 0 },  { "no tall right part", 1 },
        { "no left part", 2 },          { "no right part", 3 },      { "no submenu arrow", 4 },
    };
    for (const Case& c : cases) {
        // A new skin per case, because an emptied picture stays empty and would otherwise be
        // missing in the later cases too.
        auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>>(false);
        // All five pictures must be loaded first; otherwise a refusal could not be put down to the
        // one emptied below.
        for (int i = 0; i < 5; ++i)
            ASSERT_FALSE(pSkin->m_arrBmpMenuParts[i].IsEmpty()) << i;
        if (c.nMissing >= 0)
            pSkin->m_arrBmpMenuParts[c.nMissing].Empty();
        // Both heights run for each missing picture, since the slot must refuse even when the
        // picture belongs to the other height: without the tall left part (0), the 22-pixel item
        // is expected to be refused as well.
        for (bool bTall : { false, true }) {
            PixelCanvas canvas(150, 44, kFallbackBack);
            const RECT rcItem = { 0, 0, 150, bTall ? 44 : 22 };
            PAINTMENUITEMDATA item(&menu, rcItem, rcItem, 0, "", "", nullptr, true, true, false,
                                   false, false, true, false, false, false, 1);
            // The tall case sets this flag in addition to the height of 44, so the item is marked
            // tall and not just given a larger rectangle.
            if (bTall)
                item.m_nFlags2 |= 0x40;
            const bool bPainted = pSkin->PaintMenuItemSelectionSkin(canvas.dc(), item, rcItem);
            EXPECT_EQ(c.nMissing < 0, bPainted) << c.strName << (bTall ? ", tall" : "");
            // Checks the pixels apart from the answer: a slot that drew the left part and only
            // then found the right one missing would answer false correctly but leave half a
            // selection under the XP one.
            EXPECT_EQ(c.nMissing < 0, !IsZeroRect(canvas.BoundsNot(kFallbackBack, rcItem)))
                << c.strName << (bTall ? ", tall" : "");
        }
    }
}
