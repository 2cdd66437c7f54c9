// Edges of the Office 2007 elements: field frames of a skin that leaves its frame colours
// out (as the skins do away from 96 DPI), the scroll arrows of popup menus, the check
// frames behind menu-item glyphs, the selection of an item in a right-to-left menu and the
// tool box's separators and group bands on a screen of 256 colours. Images are flat
// colours per cell and colour ids are set to colours the test chooses, so a pixel names
// where it came from.
#include <gtest/gtest.h>

#include "CExtBarTextFieldButton.h"
#include "CExtEdit.h"
#include "CExtPopupMenuWnd.h"
#include "CExtRibbonPage.h"
#include "ExtPaintManagerOffice.h"
#include "ExtResizableDialog.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

const COLORREF kEdgesBack = RGB(0, 128, 255);

// A premultiplied, opaque image of cx x (cy * rows), row i flat in the i-th colour.
void EdgesRowsImage(CExtBitmap& bmp, int cx, int cy, std::initializer_list<COLORREF> rows)
{
    const int nRows = static_cast<int>(rows.size());
    ASSERT_TRUE(bmp.CreateFilled(*rows.begin(), SIZE{ cx, cy * nRows }));
    int i = 0;
    for (COLORREF c : rows) {
        RGBQUAD q = { GetBValue(c), GetGValue(c), GetRValue(c), 255 };
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                bmp.SetPixel(x, i * cy + y, &q);
        ++i;
    }
    bmp.OnContentChanged();
    bmp.SetPremultipliedFlag(true);
}

bool EdgesNear(COLORREF a, COLORREF b, int nTolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance
        && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance
        && std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// A colour laid over a background at an opacity of nAlpha / 255.
COLORREF EdgesOver(COLORREF clr, COLORREF clrBack, int nAlpha)
{
    auto mix = [nAlpha](int a, int b) { return (a * nAlpha + b * (255 - nAlpha) + 127) / 255; };
    return RGB(mix(GetRValue(clr), GetRValue(clrBack)), mix(GetGValue(clr), GetGValue(clrBack)),
               mix(GetBValue(clr), GetBValue(clrBack)));
}

} // namespace

// Where the skin left its four field-frame colours out, edit frames and the drop-button
// fields of ribbon pages take the table's field colours: 2011 for enabled states, 2012 for
// a disabled field. (A disabled edit's middle ring is the window colour in any case.)
TEST(Office2007ElementEdges, FieldFramesWithoutSkinColoursTakeTheTableColours)
{
    ScreenDepthScope depth(32);
    const COLORREF clrEnabled = RGB(11, 12, 13), clrDisabled = RGB(31, 32, 33);
    const COLORREF clrWindow = RGB(41, 42, 43), clrFace = RGB(51, 52, 53);
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R1>>(false);
    pSkin->m_mapTint = { { 2011, clrEnabled }, { 2012, clrDisabled },
                         { COLOR_WINDOW, clrWindow }, { COLOR_3DFACE, clrFace } };
    for (COLORREF& clr : pSkin->m_arrFieldFrameColors)
        clr = COLORREF(-1);

    // Edit frames: outer ring (only while pressed and focused), middle ring, inner ring.
    CWnd edit;
    struct EditCase { const char* strName; bool bPressedFocused, bEnabled; COLORREF clrOuter, clrMiddle, clrInner; };
    const EditCase edits[] = {
        { "enabled", false, true, kEdgesBack, clrEnabled, clrWindow },
        { "pressed and focused", true, true, clrEnabled, clrEnabled, clrWindow },
        { "disabled", false, false, kEdgesBack, clrWindow, clrFace },
    };
    for (const EditCase& c : edits) {
        PixelCanvas canvas(80, 24, kEdgesBack);
        PAINTCONTROLFRAMEDATA data(&edit, RECT{ 0, 0, 80, 24 }, false, c.bPressedFocused,
                                   c.bEnabled, c.bPressedFocused);
        pSkin->PaintControlFrame(canvas.dc(), data);
        EXPECT_EQ(c.clrOuter, canvas.At(40, 0)) << c.strName;
        EXPECT_EQ(c.clrMiddle, canvas.At(40, 1)) << c.strName;
        EXPECT_EQ(c.clrMiddle, canvas.At(1, 12)) << c.strName;
        EXPECT_EQ(c.clrInner, canvas.At(40, 2)) << c.strName;
    }

    // Drop-button fields on a ribbon page: the field (20,20)-(120,40) is framed at
    // (17,18)-(122,43); its left column shows the frame's colour.
    CExtRibbonPage page;
    CExtBarTextFieldButton field(false, 100, &page);
    struct FieldCase { const char* strName; bool bHot, bPressed, bEnabled; COLORREF clrFrame; };
    const FieldCase fields[] = {
        { "idle", false, false, true, clrEnabled },
        { "pressed", false, true, true, clrEnabled },
        { "hot", true, false, true, clrEnabled },
        { "disabled", false, false, false, clrDisabled },
    };
    for (const FieldCase& c : fields) {
        PixelCanvas canvas(140, 60, kEdgesBack);
        PAINTTOOLBARTEXTFIELDDATA data(&field, "", RECT{ 20, 20, 120, 40 }, RECT{ 22, 22, 100, 38 },
                                       true, c.bHot, c.bPressed, c.bEnabled);
        pSkin->PaintToolbarTextField(canvas.dc(), data);
        EXPECT_EQ(c.clrFrame, canvas.At(17, 30)) << c.strName;
        EXPECT_EQ(c.clrFrame, canvas.At(40, 18)) << c.strName;
        EXPECT_EQ(kEdgesBack, canvas.At(16, 30)) << c.strName;
    }
}

namespace {

// A dialog template in memory: a popup of 100 x 40 units without controls.
struct alignas(4) EdgesDialogTemplate
{
    DLGTEMPLATE t = { WS_POPUP, 0, 0, 0, 0, 100, 40 };
    WORD wMenu = 0, wClass = 0, wTitle = 0;
};

// A resizable dialog whose own background colour the test sets.
class EdgesColouredDialog : public CExtResizableDialog
{
public:
    void SetOwnBackground(COLORREF clr) { m_clrBackground = clr; }
};

} // namespace

// The outer ring of an idle edit on a dialog is the dialog's surface: a resizable dialog's
// own background colour, else the look's dialog face; the system's button face on a plain
// dialog. The inner ring is the edit's own background colour.
TEST(Office2007ElementEdges, EditOuterRingTakesItsDialogsColour)
{
    ScreenDepthScope depth(32);
    const COLORREF clrLookFace = RGB(61, 62, 63), clrOwn = RGB(10, 150, 220);
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R1>>(false);
    pSkin->m_mapTint = { { CExtPaintManager::CLR_3DFACE_OUT, clrLookFace } };
    const EdgesDialogTemplate tmpl;
    EdgesColouredDialog resizable;
    ASSERT_TRUE(resizable.CreateIndirect(&tmpl.t, nullptr));
    CDialog plain;
    ASSERT_TRUE(plain.CreateIndirect(&tmpl.t, nullptr));
    CExtEdit onResizable, onPlain;
    ASSERT_TRUE(onResizable.CreateEx(0, "EDIT", "", WS_CHILD, RECT{ 0, 0, 80, 24 }, &resizable, 100));
    ASSERT_TRUE(onPlain.CreateEx(0, "EDIT", "", WS_CHILD, RECT{ 0, 0, 80, 24 }, &plain, 100));
    struct Case { const char* strName; CExtEdit* pEdit; COLORREF clrDialog; COLORREF clrOuter; };
    const Case cases[] = {
        { "resizable dialog", &onResizable, COLORREF(-1), clrLookFace },
        { "resizable dialog with its own colour", &onResizable, clrOwn, clrOwn },
        { "plain dialog", &onPlain, COLORREF(-1), ::GetSysColor(COLOR_BTNFACE) },
    };
    for (const Case& c : cases) {
        resizable.SetOwnBackground(c.clrDialog);
        PixelCanvas canvas(80, 24, kEdgesBack);
        PAINTCONTROLFRAMEDATA data(c.pEdit, RECT{ 0, 0, 80, 24 }, false, false, true, false);
        pSkin->PaintControlFrame(canvas.dc(), data);
        for (POINT pt : { POINT{ 40, 0 }, POINT{ 0, 12 }, POINT{ 79, 12 }, POINT{ 40, 23 } })
            EXPECT_EQ(c.clrOuter, canvas.At(pt.x, pt.y)) << c.strName << " at " << pt.x << "," << pt.y;
    }
    resizable.SetOwnBackground(COLORREF(-1));
    // The inner ring is the edit's own background colour when it keeps one.
    const COLORREF clrEditOwn = RGB(200, 30, 60);
    onPlain.SetBkColor(clrEditOwn);
    PixelCanvas canvas(80, 24, kEdgesBack);
    PAINTCONTROLFRAMEDATA data(&onPlain, RECT{ 0, 0, 80, 24 }, false, false, true, false);
    pSkin->PaintControlFrame(canvas.dc(), data);
    EXPECT_EQ(clrEditOwn, canvas.At(40, 2));
    EXPECT_EQ(clrEditOwn, canvas.At(2, 12));
    EXPECT_NE(clrEditOwn, canvas.At(40, 1));
    onResizable.DestroyWindow();
    onPlain.DestroyWindow();
    resizable.DestroyWindow();
    plain.DestroyWindow();
}

namespace {

// Notes the push-button records it is asked to paint and paints nothing.
class EdgesButtonRecorder : public ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>
{
public:
    EdgesButtonRecorder() : ContrastManager(false) {}
    struct Noted { std::string strText; HFONT hFont; UINT nAlign; bool bPushed, bFlat, bEnabled, bNoBack; };
    void PaintPushButton(CDC&, PAINTPUSHBUTTONDATA& data) override
    {
        m_arrNoted.push_back({ data.m_sText != nullptr ? data.m_sText : "", data.m_hFont,
                               data.m_nTextAlignment, data.IsPushed(), data.IsFlat(),
                               data.IsEnabled(), data.IsNoBackground() });
    }
    HFONT GlyphFont() const { return m_hFontGlyphs; }
    std::vector<Noted> m_arrNoted;
};

} // namespace

// The scroll arrows of a popup menu are flat push buttons that show a letter of the glyph
// font: "t" for the arrow up, "u" for the arrow down, centred, without a background.
TEST(Office2007ElementEdges, MenuScrollArrowsAreGlyphLetterButtons)
{
    ScreenDepthScope depth(32);
    EdgesButtonRecorder skin;
    skin.RecreateSysFontsAndBrushes();
    ASSERT_NE(nullptr, skin.GlyphFont());
    CExtPopupMenuWnd menu;
    struct Case { const char* strName; bool bTop; const char* strLetter; };
    const Case cases[] = { { "up", true, "t" }, { "down", false, "u" } };
    for (const Case& c : cases) {
        skin.m_arrNoted.clear();
        PixelCanvas canvas(60, 16, kEdgesBack);
        skin.PaintMenuScrollButton(canvas.dc(), false, false, c.bTop, RECT{ 0, 0, 60, 16 }, &menu);
        ASSERT_EQ(1u, skin.m_arrNoted.size()) << c.strName;
        const auto& n = skin.m_arrNoted[0];
        EXPECT_EQ(c.strLetter, n.strText) << c.strName;
        EXPECT_EQ(skin.GlyphFont(), n.hFont) << c.strName;
        EXPECT_EQ(9u, n.nAlign) << c.strName;
        EXPECT_TRUE(n.bFlat && n.bEnabled && n.bNoBack) << c.strName;
        EXPECT_FALSE(n.bPushed) << c.strName;
    }
    // A pressed arrow is a pressed button.
    skin.m_arrNoted.clear();
    PixelCanvas canvas(60, 16, kEdgesBack);
    skin.PaintMenuScrollButton(canvas.dc(), false, true, false, RECT{ 0, 0, 60, 16 }, &menu);
    ASSERT_EQ(1u, skin.m_arrNoted.size());
    EXPECT_TRUE(skin.m_arrNoted[0].bPushed);
}

namespace {

// A recorder whose menu highlight paints or not, as the case says, and counts the asks.
class EdgesHighlightRecorder : public EdgesButtonRecorder
{
public:
    bool PaintMenuItemBackground(CDC&, PAINTMENUITEMDATA&, const RECT&) override { return false; }
    bool PaintMenuItemSelectionSkin(CDC&, PAINTMENUITEMDATA&, const RECT&) override
    {
        ++m_nAsked;
        return m_bPaints;
    }
    bool m_bPaints = true;
    int m_nAsked = 0;
};

} // namespace

// A hot or pressed scroll arrow asks for the menu's highlight first; when that paints
// nothing the arrow is shown pressed instead.
TEST(Office2007ElementEdges, HotMenuScrollArrowWithoutHighlightLooksPressed)
{
    ScreenDepthScope depth(32);
    CExtPopupMenuWnd menu;
    struct Case { const char* strName; bool bHover, bPushed, bHighlight; int nAsked; bool bPushedLook; };
    const Case cases[] = {
        { "idle", false, false, true, 0, false },
        { "hot, highlighted", true, false, true, 1, false },
        { "hot, no highlight", true, false, false, 1, true },
        { "pressed, highlighted", false, true, true, 1, true },
    };
    for (const Case& c : cases) {
        EdgesHighlightRecorder skin;
        skin.m_bPaints = c.bHighlight;
        PixelCanvas canvas(60, 16, kEdgesBack);
        skin.PaintMenuScrollButton(canvas.dc(), c.bHover, c.bPushed, true, RECT{ 0, 0, 60, 16 }, &menu);
        EXPECT_EQ(c.nAsked, skin.m_nAsked) << c.strName;
        ASSERT_EQ(1u, skin.m_arrNoted.size()) << c.strName;
        EXPECT_EQ(c.bPushedLook, skin.m_arrNoted[0].bPushed) << c.strName;
    }
}

// The check frame behind a menu item's glyph: the small (16) or large (20) cell at its own
// size in the middle of the rectangle, row 0 for items with 0x0020 and row 1 otherwise, at
// a quarter's opacity (64) with 0x0010. Without both skins the slot paints nothing.
TEST(Office2007ElementEdges, MenuCheckFrameRowsSizesAndOpacity)
{
    ScreenDepthScope depth(32);
    const COLORREF kSmall[2] = { RGB(200, 0, 0), RGB(0, 0, 200) };
    const COLORREF kLarge[2] = { RGB(0, 200, 0), RGB(200, 200, 0) };
    const COLORREF clrBack = RGB(250, 250, 250);
    CExtPopupMenuWnd menu;
    struct Case { const char* strName; BYTE nFlags; bool bLarge; COLORREF clrExpected; int nCell; };
    const Case cases[] = {
        { "small, row 0", 0x20, false, kSmall[0], 16 },
        { "small, row 1", 0x00, false, kSmall[1], 16 },
        { "large, row 0", 0x20, true, kLarge[0], 20 },
        { "large, row 1", 0x02, true, kLarge[1], 20 },
        { "small, row 0, dimmed", 0x30, false, EdgesOver(kSmall[0], clrBack, 64), 16 },
        { "large, row 1, dimmed", 0x10, true, EdgesOver(kLarge[1], clrBack, 64), 20 },
    };
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_Silver>>(false);
    EdgesRowsImage(pSkin->m_arrBmpMenuGlyphBack[0], 16, 16, { kSmall[0], kSmall[1] });
    EdgesRowsImage(pSkin->m_arrBmpMenuGlyphBack[1], 20, 20, { kLarge[0], kLarge[1] });
    for (const Case& c : cases) {
        PixelCanvas canvas(40, 30, clrBack);
        PAINTMENUITEMDATA item(&menu, RECT{ 0, 0, 120, 30 }, RECT{ 0, 0, 120, 30 }, 40, "", "",
                               nullptr, false, false, false, false, false, false, false, false,
                               false, 1);
        item.m_nFlags = c.nFlags;
        ASSERT_TRUE(pSkin->PaintMenuCheckBackground(canvas.dc(), item, RECT{ 0, 0, 40, 30 },
                                                    c.bLarge))
            << c.strName;
        const int x = (40 - c.nCell) / 2, y = (30 - c.nCell) / 2;
        EXPECT_TRUE(EdgesNear(c.clrExpected, canvas.At(20, 15), 2)) << c.strName;
        EXPECT_EQ((RECT{ x, y, x + c.nCell, y + c.nCell }),
                  canvas.BoundsNot(clrBack, RECT{ 0, 0, 40, 30 }))
            << c.strName;
    }
    pSkin->m_arrBmpMenuGlyphBack[1].Empty();
    PixelCanvas canvas(40, 30, clrBack);
    PAINTMENUITEMDATA item(&menu, RECT{ 0, 0, 120, 30 }, RECT{ 0, 0, 120, 30 }, 40, "", "",
                           nullptr, false, false, false, false, false, true, false, false, false, 1);
    EXPECT_FALSE(pSkin->PaintMenuCheckBackground(canvas.dc(), item, RECT{ 0, 0, 40, 30 }, false));
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(clrBack, RECT{ 0, 0, 40, 30 })));
}

namespace {

// A ribbon-style popup menu that reads right to left.
class EdgesRightToLeftMenu : public CExtPopupMenuWnd
{
public:
    bool PmIsRightToLeft() const override { return m_bRightToLeft; }
    bool m_bRightToLeft = true;
};

} // namespace

// A selected item that opens a submenu in a ribbon-style menu: the left skin covers the
// whole item, the 16-pixel submenu part lies at the item's right end, or at its left end in
// a right-to-left menu, and the submenu arrow is centred in that part, mirrored in a
// right-to-left menu (its first column, a colour of its own, then comes last).
TEST(Office2007ElementEdges, SubmenuPartOfARightToLeftMenuLiesAtTheLeft)
{
    ScreenDepthScope depth(32);
    const COLORREF L[3] = { RGB(10, 0, 0), RGB(20, 0, 0), RGB(30, 0, 0) };
    const COLORREF R[3] = { RGB(0, 10, 0), RGB(0, 20, 0), RGB(0, 30, 0) };
    const COLORREF clrArrow = RGB(255, 255, 0), clrArrowEdge = RGB(255, 0, 255);
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>>(false);
    EdgesRowsImage(pSkin->m_arrBmpMenuParts[0], 20, 44, { L[0], L[1], L[2] });
    EdgesRowsImage(pSkin->m_arrBmpMenuParts[1], 14, 44, { R[0], R[1], R[2] });
    EdgesRowsImage(pSkin->m_arrBmpMenuParts[2], 20, 22, { L[0], L[1], L[2] });
    EdgesRowsImage(pSkin->m_arrBmpMenuParts[3], 14, 22, { R[0], R[1], R[2] });
    EdgesRowsImage(pSkin->m_arrBmpMenuParts[4], 4, 7, { clrArrow });
    RGBQUAD q = { GetBValue(clrArrowEdge), GetGValue(clrArrowEdge), GetRValue(clrArrowEdge), 255 };
    for (int y = 0; y < 7; ++y)
        pSkin->m_arrBmpMenuParts[4].SetPixel(0, y, &q);
    pSkin->m_arrBmpMenuParts[4].OnContentChanged();
    struct Case { const char* strName; bool bRTL, bSplit; int nPartLeft; int nRightRow; };
    const Case cases[] = {
        { "left to right", false, false, 134, 1 },
        { "right to left", true, false, 0, 1 },
        { "right to left, split", true, true, 0, 2 },
    };
    for (const Case& c : cases) {
        EdgesRightToLeftMenu menu;
        menu.m_bRightToLeft = c.bRTL;
        menu.SetTrackFlags(0x100000);
        PixelCanvas canvas(150, 22, kEdgesBack);
        PAINTMENUITEMDATA item(&menu, RECT{ 0, 0, 150, 22 }, RECT{ 0, 0, 150, 22 }, 0, "", "",
                               nullptr, true, true, false, false, false, true, false, false,
                               false, 1);
        if (c.bSplit)
            item.m_nFlags2 |= 0x08;
        ASSERT_TRUE(pSkin->PaintMenuItemSelectionSkin(canvas.dc(), item, RECT{ 0, 0, 150, 22 }))
            << c.strName;
        // The left skin in the middle, the submenu part's row at its place.
        EXPECT_EQ(L[1], canvas.At(75, 11)) << c.strName;
        EXPECT_EQ(R[c.nRightRow], canvas.At(c.nPartLeft + 2, 2)) << c.strName;
        EXPECT_EQ(R[c.nRightRow], canvas.At(c.nPartLeft + 13, 19)) << c.strName;
        // The arrow: 4 x 7 centred in the 16 pixels, columns 6 to 9 and rows 7 to 13.
        const RECT rcArrow = canvas.BoundsWhere(RECT{ 0, 0, 150, 22 }, [&](COLORREF v) {
            return v == clrArrow || v == clrArrowEdge;
        });
        EXPECT_EQ((RECT{ c.nPartLeft + 6, 7, c.nPartLeft + 10, 14 }), rcArrow) << c.strName;
        const int xEdge = c.bRTL ? c.nPartLeft + 9 : c.nPartLeft + 6;
        EXPECT_EQ(clrArrowEdge, canvas.At(xEdge, 10)) << c.strName;
        EXPECT_EQ(clrArrow, canvas.At(c.bRTL ? c.nPartLeft + 6 : c.nPartLeft + 9, 10)) << c.strName;
    }
}

// On a screen of 256 colours the tool box's separator bands and simple group bands are the
// Office 2003 look's, pixel for pixel.
TEST(Office2007ElementEdges, ToolBoxBandsOnAScreenOf256Colours)
{
    ScreenDepthScope depth(8);
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>>(false);
    PixelCanvas skinned(80, 12, kEdgesBack), office2003(80, 12, kEdgesBack);
    pSkin->PaintSeparatorLine(skinned.dc(), RECT{ 0, 0, 80, 12 }, true);
    pSkin->CExtPaintManagerOffice2003::PaintSeparatorLine(office2003.dc(), RECT{ 0, 0, 80, 12 }, true);
    EXPECT_TRUE(skinned.SameAs(office2003));
    EXPECT_FALSE(IsZeroRect(skinned.BoundsNot(kEdgesBack, RECT{ 0, 0, 80, 12 })));
}

// A vertical progress bar fills from the bottom up: half of a 200-pixel bar plus the fill's
// top margin of 10 is 110 rows; its endless part (a third) starts at the bottom and ends at
// the top.
TEST(Office2007ElementEdges, VerticalProgressBarFillsFromTheBottom)
{
    ScreenDepthScope depth(32);
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>>(false);
    const COLORREF clrFill = RGB(0, 200, 0), clrBack = RGB(200, 200, 200);
    // The upright copy: the background cell in rows 0-91, the fill cell in rows 92-181.
    EdgesRowsImage(pSkin->m_arrBmpProgressTurned[0], 8, 91, { clrBack, clrFill });
    RGBQUAD q = { GetBValue(clrBack), GetGValue(clrBack), GetRValue(clrBack), 255 };
    for (int x = 0; x < 8; ++x)
        pSkin->m_arrBmpProgressTurned[0].SetPixel(x, 91, &q);
    pSkin->m_arrBmpProgressTurned[0].OnContentChanged();
    struct Case { const char* strName; int nPos, nRange; bool bEndless; int nTop, nBottom; };
    const Case cases[] = {
        { "half", 50, 100, false, 90, 200 },
        { "endless at the start", 0, 100, true, 133, 200 },
        { "endless at the end", 100, 100, true, 0, 67 },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(10, 200, kEdgesBack);
        PAINTPROGRESSDATA data(c.nPos, c.nRange, RECT{ 0, 0, 10, 200 }, false, true, false, nullptr);
        if (c.bEndless)
            data.m_nFlags |= 0x08;
        EXPECT_TRUE(pSkin->PaintProgressBar(canvas.dc(), data)) << c.strName;
        const RECT rc = canvas.BoundsOf(clrFill, RECT{ 5, 0, 6, 200 });
        EXPECT_EQ(c.nTop, rc.top) << c.strName;
        EXPECT_EQ(c.nBottom, rc.bottom) << c.strName;
        EXPECT_EQ(clrBack, canvas.At(5, c.nTop > 0 ? 0 : 199)) << c.strName;
    }
}

// Office 2010 White paints the tool box's texts and glyphs in its own colours: the group
// text RGB(30,57,91), the expand glyph's text black while active and RGB(76,83,92) while
// idle, the embossed glyph RGB(101,104,112) (the family's loader wrote them where no
// painting read them, and the tool box kept the Office 2007 colours).
TEST(Office2007ElementEdges, Office2010WhiteToolBoxTextAndGlyphColours)
{
    ScreenDepthScope depth(32);
    BuiltGlyphTableScope glyphs;
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2010_R1>>(false);
    const COLORREF clrWhite = RGB(255, 255, 255);
    auto inkOf = [](PixelCanvas& canvas, COLORREF clr) {
        return !IsZeroRect(canvas.BoundsOf(clr, RECT{ 0, 0, 120, 24 }));
    };
    {
        PixelCanvas canvas(120, 24, clrWhite);
        pSkin->PaintCaptionText(canvas.dc(), RECT{ 0, 0, 120, 24 }, "Werkzeuge");
        EXPECT_TRUE(inkOf(canvas, RGB(30, 57, 91)));
    }
    struct Case { const char* strName; bool bActive; COLORREF clrText; };
    const Case cases[] = { { "idle", false, RGB(76, 83, 92) }, { "active", true, RGB(0, 0, 0) } };
    for (const Case& c : cases) {
        PixelCanvas canvas(120, 24, clrWhite);
        pSkin->DrawPaneButtonText(canvas.dc(), RECT{ 0, 0, 120, 24 }, "Mehr", c.bActive, false,
                                  false, false, COLORREF(-1));
        EXPECT_TRUE(inkOf(canvas, c.clrText)) << c.strName;
    }
    {
        PixelCanvas canvas(120, 24, clrWhite);
        pSkin->PaintCaptionBarGlyph(canvas.dc(), RECT{ 0, 0, 120, 24 });
        EXPECT_TRUE(inkOf(canvas, RGB(101, 104, 112)));
    }
}

// The boxes Office 2010 (the program's default look) shows: radio buttons are round (each
// 13 x 13 cell clear at its corners, opaque in its middle), check boxes square; a checked
// box carries a dark tick and a checked radio button a dark dot where the unchecked ones
// are light; a disabled box is a pale grey face, not the golden face of a pressed one.
TEST(Office2007ElementEdges, Office2010BoxesAreRoundOrSquareWithTheirMarks)
{
    auto luminance = [](COLORREF c) {
        return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114) / 1000;
    };
    struct Strip { const char* strName; UINT nId; int nCells; bool bRound; };
    const Strip strips[] = { { "check boxes", 29935, 12, false }, { "radio buttons", 29936, 8, true } };
    for (const Strip& st : strips) {
        SCOPED_TRACE(st.strName);
        CExtBitmap bmp;
        ASSERT_TRUE(bmp.LoadFromResource(MAKEINTRESOURCEA(st.nId)));
        ASSERT_EQ(13, bmp.GetSize().cx);
        ASSERT_EQ(13 * st.nCells, bmp.GetSize().cy);
        for (int n = 0; n < st.nCells; ++n) {
            SCOPED_TRACE(n);
            const int y0 = n * 13;
            BYTE aCorner = 0, aMiddle = 0;
            bmp.GetPixelColor(0, y0, &aCorner);
            bmp.GetPixelColor(6, y0 + 6, &aMiddle);
            EXPECT_EQ(st.bRound ? 0 : 255, aCorner);
            EXPECT_EQ(255, aMiddle);
            // Dark pixels inside the box (away from its frame): the mark.
            int nDark = 0;
            for (int y = 2; y < 11; ++y)
                for (int x = 2; x < 11; ++x) {
                    BYTE a = 0;
                    const COLORREF c = bmp.GetPixelColor(x, y0 + y, &a);
                    if (a == 255 && luminance(c) < 130)
                        ++nDark;
                }
            const bool bChecked = n / 4 == 1;
            const bool bDisabled = n % 4 == 3;
            if (bChecked && !bDisabled)
                EXPECT_GE(nDark, 5);
            if (!bChecked)
                EXPECT_EQ(0, nDark);
            if (bDisabled) {
                // A grey face: red and blue close together (the golden faces are far apart).
                BYTE a = 0;
                const COLORREF c = bmp.GetPixelColor(2, y0 + 6, &a);
                EXPECT_LT(std::abs(int(GetRValue(c)) - int(GetBValue(c))), 40);
            }
        }
    }
}

// A menu's caption band: the text 10 pixels in from the left, in a right-to-left menu 10
// pixels in from the right, in the skin's caption colour over the caption image.
TEST(Office2007ElementEdges, MenuCaptionTextKeepsTenPixelsFromItsStartingEdge)
{
    ScreenDepthScope depth(32);
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>>(false);
    const COLORREF clrBand = RGB(200, 210, 220);
    EdgesRowsImage(pSkin->m_bmpGripperStrip, 8, 23, { clrBand });
    pSkin->m_clrGripperStripText = RGB(200, 0, 0);
    for (bool bRTL : { false, true }) {
        EdgesRightToLeftMenu menu;
        menu.m_bRightToLeft = bRTL;
        PixelCanvas canvas(200, 24, kEdgesBack);
        pSkin->PaintMenuCaption(canvas.dc(), RECT{ 20, 0, 200, 24 }, "Menu", &menu);
        EXPECT_EQ(clrBand, canvas.At(22, 1)) << bRTL;
        const RECT rcText = canvas.BoundsWhere(RECT{ 0, 0, 200, 24 }, [](COLORREF c) {
            return GetRValue(c) > 120 && GetGValue(c) < 100 && GetBValue(c) < 100;
        });
        ASSERT_FALSE(IsZeroRect(rcText)) << bRTL;
        if (bRTL) {
            // Where the system puts the same text right-aligned in the band less 10 pixels
            // at each side.
            PixelCanvas system(200, 24, RGB(255, 255, 255));
            HDC hDC = system.dc().GetSafeHdc();
            HGDIOBJ hOld = ::SelectObject(hDC, pSkin->GetMenuCaptionFont(&menu, 0));
            ::SetTextColor(hDC, RGB(200, 0, 0));
            ::SetBkMode(hDC, TRANSPARENT);
            RECT rcBand = { 30, 0, 190, 24 };
            ::DrawTextA(hDC, "Menu", -1, &rcBand, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOCLIP);
            ::SelectObject(hDC, hOld);
            const RECT rcSystem = system.BoundsWhere(RECT{ 0, 0, 200, 24 }, [](COLORREF c) {
                return GetRValue(c) > 120 && GetGValue(c) < 100 && GetBValue(c) < 100;
            });
            EXPECT_EQ(rcSystem.right, rcText.right);
            EXPECT_LE(rcText.right, 190);
            EXPECT_GE(rcText.right, 180);
        } else {
            EXPECT_GE(rcText.left, 30);
            EXPECT_LE(rcText.left, 32);
        }
    }
}
