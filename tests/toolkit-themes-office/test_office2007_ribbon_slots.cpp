// The Office 2007 skins on the ribbon: the height of the expanded page by resolution, the
// state codes and row tables of ribbon buttons and the pieces painted for them, the measure
// of a ribbon button by layout level, group bodies and captions, collapsed groups, the page
// panel, separators, the bar's bottom lines, the dialog launcher and the small answers of
// each skin, and a picture of the real skins. The skins'
// strips are replaced by strips whose rows are flat colours, each colour naming its strip
// and row; the ribbon's buttons, groups and pages are small fakes with set answers.
#include <gtest/gtest.h>

#include "CExtRibbonButton.h"
#include "CExtRibbonButtonGroup.h"
#include "CExtRibbonButtonToolGroup.h"
#include "CExtRibbonNode.h"
#include "CExtRibbonPage.h"
#include "ExtCmdIcon.h"
#include "ExtPaintManagerOffice.h"
#include "ExtPaintRibbonButton.h"
#include "ExtPaintRibbonMetricsQuery.h"
#include "ExtPaintRibbonPaintQuery.h"
#include "PaintTestSupport.h"
#include "RectText.h"
#include "TestFont.h"
#include "TestPaths.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const COLORREF kRibbonBack = RGB(1, 2, 3);

// Row i of strip p: the red channel names the strip, the green one the row.
COLORREF Coded(int p, int i)
{
    return RGB(30 + 20 * p, 15 + 20 * i, 250 - 25 * p);
}

// The row of strip p a colour names, -1 for none.
int RowOf(COLORREF c, int p, int nRows = 10)
{
    for (int i = 0; i < nRows; ++i)
        if (c == Coded(p, i))
            return i;
    return -1;
}

// A premultiplied, opaque strip of nRows rows of cx x cy, row i in Coded(p, i).
void CodedRows(CExtBitmap& bmp, int p, int nRows, SIZE sizeCell)
{
    ASSERT_TRUE(bmp.CreateFilled(Coded(p, 0), SIZE{ sizeCell.cx, sizeCell.cy * nRows }));
    for (int i = 1; i < nRows; ++i) {
        const COLORREF c = Coded(p, i);
        RGBQUAD q = { GetBValue(c), GetGValue(c), GetRValue(c), 255 };
        for (int y = 0; y < sizeCell.cy; ++y)
            for (int x = 0; x < sizeCell.cx; ++x)
                bmp.SetPixel(x, i * sizeCell.cy + y, &q);
    }
    bmp.OnContentChanged();
    bmp.SetPremultipliedFlag(true);
}

// A flat opaque picture.
void Flat(CExtBitmap& bmp, COLORREF c, SIZE size)
{
    ASSERT_TRUE(bmp.CreateFilled(c, size));
    bmp.SetPremultipliedFlag(true);
}

// The strips of slot 246: tool-group items by place (strips 0 to 3), split left, split
// right and small (4, 5, 6), large upper and lower (7, 8), split separators normal and
// pressed (strip 9, rows 0 and 1). No arrow glyph.
enum { kToolAlone = 0, kSplitLeft = 4, kSplitRight = 5, kSmall = 6, kLargeUpper = 7,
       kLargeLower = 8, kSeparators = 9 };

void CodeButtonStrips(CExtPaintManagerOffice2007_Impl& skin)
{
    for (int i = 0; i < 4; ++i)
        CodedRows(skin.m_arrBmpRibbonButtons[i], kToolAlone + i, 5, SIZE{ 22, 22 });
    CodedRows(skin.m_bmpRibbonSplitLeft, kSplitLeft, 7, SIZE{ 22, 22 });
    CodedRows(skin.m_bmpRibbonSplitRight, kSplitRight, 7, SIZE{ 22, 22 });
    CodedRows(skin.m_bmpRibbonSplitSmall, kSmall, 7, SIZE{ 22, 22 });
    CodedRows(skin.m_bmpRibbonLargeUpper, kLargeUpper, 8, SIZE{ 42, 39 });
    CodedRows(skin.m_bmpRibbonLargeLower, kLargeLower, 8, SIZE{ 42, 27 });
    Flat(skin.m_bmpRibbonSplitSeparator, Coded(kSeparators, 0), SIZE{ 2, 22 });
    Flat(skin.m_bmpRibbonSplitSeparator2, Coded(kSeparators, 1), SIZE{ 2, 22 });
    skin.m_bmpTextFieldDropArrow.Empty();
}

// A ribbon button with set answers.
class FakeRibbonButton : public CExtRibbonButton,
                         public CExtPmRibbonToolGroupPlaceQuery
{
public:
    FakeRibbonButton() { SetCmdID(0x8150); }
    int m_nLevel = 1;
    bool m_bCollection = false, m_bTracked = false, m_bRight = false;
    e_place_t m_ePlace = __PM_PLACE_ALONE;
    int PmGetRibbonLayoutKind() const override { return m_nLevel; }
    bool PmIsRibbonCollectionButton() const override { return m_bCollection; }
    bool PmIsBarMenuTrackingButton() const override { return m_bTracked; }
    e_place_t PmGetToolGroupPlace() const override { return m_ePlace; }
    bool PmIsInRightButtons() const override { return m_bRight; }
};

// A record for a button: first state byte, second state byte, no text, no icon.
PAINTPUSHBUTTONDATA Record(CObject* pButton, const RECT& rc, BYTE nStates, BYTE nStates2)
{
    PAINTPUSHBUTTONDATA data(pButton, rc, "", nullptr, true, false, false, false, false, false,
                             false);
    data.m_nStates = BYTE(0x01 | nStates);
    data.m_nStates2 = nStates2;
    return data;
}

// The colour a flat colour gives at a constant opacity over the background.
bool IsBlendOf(COLORREF got, COLORREF src, int nAlpha, COLORREF back = kRibbonBack)
{
    auto ch = [&](int s, int d) { return (s * nAlpha + d * (255 - nAlpha)) / 255; };
    const int r = ch(GetRValue(src), GetRValue(back)), g = ch(GetGValue(src), GetGValue(back)),
              b = ch(GetBValue(src), GetBValue(back));
    return std::abs(r - GetRValue(got)) <= 2 && std::abs(g - GetGValue(got)) <= 2
        && std::abs(b - GetBValue(got)) <= 2;
}

std::string ColourText(COLORREF c)
{
    return "RGB(" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + ","
         + std::to_string(GetBValue(c)) + ")";
}

// The text height of a font on a screen DC.
int FontHeight(HFONT hFont)
{
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    TEXTMETRICA tm = {};
    const int n = ::GetTextMetricsA(hDC, &tm) ? tm.tmHeight : 17;
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return n;
}

// A look of the family (or any other) as the holder builds it, high contrast off.
template <class T>
std::unique_ptr<CExtPaintManagerOffice2007_Impl> MakeLook()
{
    return std::make_unique<ContrastManager<T>>(false);
}

std::unique_ptr<CExtPaintManagerOffice2007_Impl> CodedScheme(int nScheme)
{
    auto pSkin = Office2007Scheme(nScheme);
    CodeButtonStrips(*pSkin);
    return pSkin;
}

} // namespace

// ---- slot 226 --------------------------------------------------------------------------

// Three text lines of the ribbon font over 54 pixels at 96 and 120 DPI, over 60 at 144
// (scaled: 54, 68, 90); under R1 a page shown in a popup that does not keep its captions
// (bit 0 set, bit 1 clear) loses the caption line, the second-release pages keep it.
TEST(Office2007RibbonPageHeight, ExpandedPageByResolution)
{
    struct Case { int nDpi; int nBand; int nCaptionRoom; };
    const Case cases[] = { { 96, 54, 5 }, { 120, 68, 0 }, { 144, 90, 0 } };
    class Page : public CExtRibbonPage
    {
    public:
        void SetState(BYTE n) { SetPageFlags(n); }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDpi);
        HolderDpiScope dpi(c.nDpi);
        for (int nScheme : { 0, 1 }) {
            auto pSkin = Office2007Scheme(nScheme);
            const int nText = FontHeight(pSkin->m_arrTextFonts[0]);
            const int nFull = 3 * nText + c.nBand;
            EXPECT_EQ(nFull, pSkin->GetRibbonGroupCaptionHeight()) << nScheme;
            const int nCaption = ::MulDiv(FontHeight(pSkin->m_arrTextFonts[1]), c.nDpi, 96)
                               + c.nCaptionRoom;
            for (BYTE nState : { BYTE(0x00), BYTE(0x01), BYTE(0x02), BYTE(0x03) }) {
                Page page;
                page.SetState(nState);
                const bool bLoses = nScheme == 0 && nState == 0x01;
                EXPECT_EQ(bLoses ? nFull - nCaption : nFull, pSkin->GetRibbonGroupCaptionHeight(&page))
                    << "scheme " << nScheme << " state " << int(nState);
            }
        }
    }
}

// The same at the process's own resolution (the DPI runs set it before the fonts exist).
TEST(Office2007RibbonPageHeightDpi, ExpandedPageAtProcessResolution)
{
    const int nDpi = g_PaintManagerHolder.m_nDpiY;
    const int nBand = nDpi > 120 ? ::MulDiv(60, nDpi, 96) : ::MulDiv(54, nDpi, 96);
    for (int nScheme : { 0, 1, 2, 3 }) {
        auto pSkin = Office2007Scheme(nScheme);
        EXPECT_EQ(3 * FontHeight(pSkin->m_arrTextFonts[0]) + nBand,
                  pSkin->GetRibbonGroupCaptionHeight()) << nScheme << " at " << nDpi;
    }
}

// ---- slot 246: state codes and row tables ------------------------------------------------

// The codes of the two parts by the record's bits, written out for small buttons and
// tool-group items and for large buttons.
TEST(Office2007RibbonButtons, StateCodesOfBothParts)
{
    enum : BYTE { E = 0x40, P = 0x08, H = 0x04, C = 0x20 };
    enum : BYTE { S = 0x10, DP = 0x40, DH = 0x80 };
    struct Case { const char* strName; BYTE n1, n2; bool bTracked; int nSmallMain, nSmallDrop,
                  nLargeUpper, nLargeLower; };
    const Case cases[] = {
        { "tracked", E, 0, true, 4, 4, 7, 7 },
        { "tracked and disabled", 0, 0, true, 4, 4, 7, 7 },
        { "disabled, pressed", P | H, S, false, 0, 0, 0, 0 },
        { "pressed", E | P, 0, false, 2, 2, 3, 3 },
        { "pressed, split, drop part", E | P, S | DP, false, 4, 2, 2, 3 },
        { "pressed, split, main part", E | P, S, false, 2, 4, 3, 2 },
        { "checked", E | C, 0, false, 2, 2, 6, 6 },
        { "checked, split", E | C, S, false, 2, 4, 6, 6 },
        { "checked and hovered", E | C | H, 0, false, 1, 1, 1, 1 },
        { "hovered, split, drop part", E | H, S | DH, false, 4, 1, 2, 1 },
        { "hovered, split, main part", E | H, S, false, 1, 4, 1, 2 },
        { "hovered", E | H, 0, false, 1, 1, 1, 1 },
        { "idle", E, 0, false, 0, 0, 0, 0 },
        { "idle split", E, S, false, 0, 0, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        const PAINTPUSHBUTTONDATA data = Record(nullptr, RECT{ 0, 0, 10, 10 }, c.n1, c.n2);
        int nMain = -9, nDrop = -9;
        CExtPaintManagerOffice2007_Impl::RibbonButtonStateCodes(data, false, c.bTracked, nMain, nDrop);
        EXPECT_EQ(c.nSmallMain, nMain);
        EXPECT_EQ(c.nSmallDrop, nDrop);
        CExtPaintManagerOffice2007_Impl::RibbonButtonStateCodes(data, true, c.bTracked, nMain, nDrop);
        EXPECT_EQ(c.nLargeUpper, nMain);
        EXPECT_EQ(c.nLargeLower, nDrop);
    }
}

// The rows each skin's part takes for the codes that occur (-1: no background), R1 and the
// second-release skins, and every entry -1 before a skin fills them.
TEST(Office2007RibbonButtons, RowTablesBySkin)
{
    //                      code: 0   1  2  3   4   6  7
    const int r1[6][7] = { { 0, 3, 2, -9, 1, -9, -9 }, { 0, 3, 2, -9, 1, -9, -9 },
                           { -1, 0, 1, -9, 3, -9, -9 }, { -1, 0, 1, -9, 3, -9, -9 },
                           { -1, 0, 6, 1, -9, 5, 6 }, { -1, 0, 5, 1, -9, 4, 5 } };
    const int r2[6][7] = { { 0, 3, 2, -9, 1, -9, -9 }, { 0, 3, 2, -9, 1, -9, -9 },
                           { -1, 0, 1, -9, 5, -9, -9 }, { -1, 0, 1, -9, 4, -9, -9 },
                           { -1, 0, 5, 1, -9, 4, 5 }, { -1, 0, 4, 1, -9, 3, 4 } };
    const int arrCodes[7] = { 0, 1, 2, 3, 4, 6, 7 };
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        auto pSkin = Office2007Scheme(nScheme);
        for (int t = 0; t < 6; ++t)
            for (int i = 0; i < 7; ++i) {
                const int nExpected = nScheme == 0 ? r1[t][i] : r2[t][i];
                if (nExpected != -9)
                    EXPECT_EQ(nExpected, pSkin->m_arrRibbonStateTables[t][arrCodes[i]])
                        << "scheme " << nScheme << " table " << t << " code " << arrCodes[i];
            }
    }
    class Bare : public CExtPaintManagerOffice2007_Impl
    {
    };
    Bare bare;
    for (const auto& table : bare.m_arrRibbonStateTables)
        for (int nRow : table)
            EXPECT_EQ(-1, nRow);
}

// ---- slot 246: pieces ----------------------------------------------------------------------

// A small split button hovered on its drop part: the main part from the split left skin's
// row of code 4 (3 in R1, 5 in the others), the drop part (13 pixels) from the split right
// skin's row 0.
TEST(Office2007RibbonButtons, SmallSplitButtonHoveredOnItsDropPart)
{
    ScreenDepthScope depth(32);
    CExtRibbonButtonGroup group;
    FakeRibbonButton button;
    button.SetParentButton(&group);
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        auto pSkin = CodedScheme(nScheme);
        PixelCanvas canvas(80, 30, kRibbonBack);
        PAINTPUSHBUTTONDATA data = Record(&button, RECT{ 0, 0, 60, 22 }, 0x40 | 0x04, 0x10 | 0x80);
        pSkin->PaintRibbonButton(canvas.dc(), data);
        EXPECT_EQ(nScheme == 0 ? 3 : 5, RowOf(canvas.At(20, 11), kSplitLeft)) << nScheme;
        EXPECT_EQ(0, RowOf(canvas.At(53, 11), kSplitRight)) << nScheme;
        EXPECT_EQ(-1, RowOf(canvas.At(45, 11), kSplitRight)) << "drop part is 13 wide";
    }
}

// A checked, enabled small button neither pressed nor hovered takes its pressed row at
// opacity 96; with the drop part marked pressed (bit 0x40) fully opaque. An idle small
// button has no background; a button outside any parent that is no collection button is a
// tool-group item and always has one.
TEST(Office2007RibbonButtons, CheckedSmallButtonsAtOpacity96)
{
    ScreenDepthScope depth(32);
    CExtRibbonButtonGroup group;
    FakeRibbonButton button;
    button.SetParentButton(&group);
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        auto pSkin = CodedScheme(nScheme);
        {
            PixelCanvas canvas(60, 30, kRibbonBack);
            PAINTPUSHBUTTONDATA data = Record(&button, RECT{ 0, 0, 40, 22 }, 0x40 | 0x20, 0);
            pSkin->PaintRibbonButton(canvas.dc(), data);
            EXPECT_TRUE(IsBlendOf(canvas.At(20, 11), Coded(kSmall, 1), 96))
                << ColourText(canvas.At(20, 11));
        }
        {
            PixelCanvas canvas(60, 30, kRibbonBack);
            PAINTPUSHBUTTONDATA data = Record(&button, RECT{ 0, 0, 40, 22 }, 0x40 | 0x20, 0x40);
            pSkin->PaintRibbonButton(canvas.dc(), data);
            EXPECT_EQ(1, RowOf(canvas.At(20, 11), kSmall));
        }
        {
            PixelCanvas canvas(60, 30, kRibbonBack);
            PAINTPUSHBUTTONDATA data = Record(&button, RECT{ 0, 0, 40, 22 }, 0x40, 0);
            pSkin->PaintRibbonButton(canvas.dc(), data);
            EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kRibbonBack, RECT{ 0, 0, 60, 30 })));
        }
        {
            FakeRibbonButton loose;
            PixelCanvas canvas(60, 30, kRibbonBack);
            PAINTPUSHBUTTONDATA data = Record(&loose, RECT{ 0, 0, 40, 22 }, 0x40, 0);
            pSkin->PaintRibbonButton(canvas.dc(), data);
            EXPECT_EQ(0, RowOf(canvas.At(20, 11), kToolAlone));
            loose.m_bCollection = true;
            canvas.Fill(kRibbonBack);
            pSkin->PaintRibbonButton(canvas.dc(), data);
            EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kRibbonBack, RECT{ 0, 0, 60, 30 })));
        }
    }
}

// A checked large button: code 6 in both parts at opacity 96 (upper row 5 in R1, 4 in the
// others; lower row 4 and 3); a tracked one code 7, fully opaque.
TEST(Office2007RibbonButtons, LargeButtonCheckedAndTracked)
{
    ScreenDepthScope depth(32);
    CExtRibbonButtonGroup group;
    FakeRibbonButton button;
    button.SetParentButton(&group);
    button.m_nLevel = 2;
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        const bool bR1 = nScheme == 0;
        auto pSkin = CodedScheme(nScheme);
        PixelCanvas canvas(60, 70, kRibbonBack);
        PAINTPUSHBUTTONDATA checked = Record(&button, RECT{ 0, 0, 50, 66 }, 0x40 | 0x20, 0);
        pSkin->PaintRibbonButton(canvas.dc(), checked);
        EXPECT_TRUE(IsBlendOf(canvas.At(25, 10), Coded(kLargeUpper, bR1 ? 5 : 4), 96))
            << ColourText(canvas.At(25, 10));
        EXPECT_TRUE(IsBlendOf(canvas.At(25, 60), Coded(kLargeLower, bR1 ? 4 : 3), 96))
            << ColourText(canvas.At(25, 60));
        button.m_bTracked = true;
        canvas.Fill(kRibbonBack);
        PAINTPUSHBUTTONDATA tracked = Record(&button, RECT{ 0, 0, 50, 66 }, 0x40, 0);
        pSkin->PaintRibbonButton(canvas.dc(), tracked);
        button.m_bTracked = false;
        EXPECT_EQ(bR1 ? 6 : 5, RowOf(canvas.At(25, 10), kLargeUpper));
        EXPECT_EQ(bR1 ? 5 : 4, RowOf(canvas.At(25, 60), kLargeLower));
    }
}

// Idle tool-group items take row 0 of the skin of their place (alone, first, middle, last);
// a hovered split item gets the normal split separator with its right edge at the drop
// part's left edge (10 pixels from the right), a pressed one (hovered too) the pressed one.
TEST(Office2007RibbonButtons, ToolGroupItemsByPlaceAndSplitSeparator)
{
    ScreenDepthScope depth(32);
    CExtRibbonButtonToolGroup toolGroup;
    FakeRibbonButton item;
    item.SetParentButton(&toolGroup);
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        auto pSkin = CodedScheme(nScheme);
        for (int nPlace = 0; nPlace < 4; ++nPlace) {
            item.m_ePlace = CExtPmRibbonToolGroupPlaceQuery::e_place_t(nPlace);
            PixelCanvas canvas(40, 30, kRibbonBack);
            PAINTPUSHBUTTONDATA data = Record(&item, RECT{ 0, 0, 24, 22 }, 0x40, 0);
            pSkin->PaintRibbonButton(canvas.dc(), data);
            EXPECT_EQ(0, RowOf(canvas.At(12, 11), kToolAlone + nPlace)) << "place " << nPlace;
        }
        item.m_ePlace = CExtPmRibbonToolGroupPlaceQuery::__PM_PLACE_ALONE;
        struct Case { BYTE n1; int nSeparatorRow; int nMainRow; int nDropRow; };
        // hovered: main code 1 (row 3), drop code 4 (row 1); pressed (with or without the
        // mouse over it): 2 and 4 (rows 2, 1) and the pressed separator.
        const Case cases[] = { { 0x40 | 0x04, 0, 3, 1 }, { 0x40 | 0x08, 1, 2, 1 },
                               { 0x40 | 0x08 | 0x04, 1, 2, 1 } };
        for (const Case& c : cases) {
            PixelCanvas canvas(60, 30, kRibbonBack);
            PAINTPUSHBUTTONDATA data = Record(&item, RECT{ 0, 0, 40, 22 }, c.n1, 0x10);
            pSkin->PaintRibbonButton(canvas.dc(), data);
            EXPECT_EQ(c.nMainRow, RowOf(canvas.At(10, 11), kToolAlone));
            EXPECT_EQ(c.nDropRow, RowOf(canvas.At(35, 11), kToolAlone));
            EXPECT_EQ((RECT{ 28, 0, 30, 22 }),
                      canvas.BoundsOf(Coded(kSeparators, c.nSeparatorRow), RECT{ 0, 0, 60, 30 }));
        }
        // An idle split item shows no separator.
        PixelCanvas canvas(60, 30, kRibbonBack);
        PAINTPUSHBUTTONDATA idle = Record(&item, RECT{ 0, 0, 40, 22 }, 0x40, 0x10);
        pSkin->PaintRibbonButton(canvas.dc(), idle);
        for (int nRow : { 0, 1 })
            EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(Coded(kSeparators, nRow), RECT{ 0, 0, 60, 30 })));
    }
}

namespace {

// An icon whose four state pictures are flat colours of their own.
const COLORREF kIconNormal = RGB(201, 3, 7), kIconDisabled = RGB(202, 5, 9),
               kIconHover = RGB(203, 7, 11), kIconPressed = RGB(204, 9, 13);

void StateIcon(CExtCmdIcon& icon, int cx, int cy)
{
    const SIZE size = { cx, cy };
    for (const auto& [pBmp, clr] : { std::pair<CExtBitmap*, COLORREF>{ &icon.m_bmpNormal, kIconNormal },
                                     { &icon.m_bmpDisabled, kIconDisabled },
                                     { &icon.m_bmpHover, kIconHover },
                                     { &icon.m_bmpPressed, kIconPressed } }) {
        ASSERT_TRUE(pBmp->CreateFilled(clr, size));
        pBmp->SetPremultipliedFlag(true);
    }
}

// A bar button that is no ribbon button, at the middle level.
class PlainBarButton : public CExtBarButton
{
public:
    PlainBarButton() { SetCmdID(0x8151); }
    int PmGetRibbonLayoutKind() const override { return 1; }
};

} // namespace

// Where the icon goes and in which state, at 96 DPI with no inner margins: a small button
// with text has its 16-pixel icon at the left, vertically centred; without text centred in
// the button one pixel right of the centre; a large button has its 32-pixel icon centred 4
// pixels below the top, or centred both ways without text and arrow; an icon smaller than
// its level's size sits centred in the place of the level's size. The state picture: the
// disabled one for a disabled button, the pressed one while pressed, the hot one while
// hovered, else the normal one.
TEST(Office2007RibbonButtons, IconPlaceAndState)
{
    ScreenDepthScope depth(32);
    CExtRibbonButtonGroup group;
    FakeRibbonButton button;
    button.SetParentButton(&group);
    CExtCmdIcon small, large, smaller;
    StateIcon(small, 16, 16);
    StateIcon(large, 32, 32);
    StateIcon(smaller, 12, 12);
    auto pSkin = CodedScheme(1);
    struct Case { const char* strName; int nLevel; CExtCmdIcon* pIcon; const char* strText;
                  RECT rcButton; RECT rcIcon; };
    const Case cases[] = {
        { "small with text", 1, &small, "Ab", { 0, 0, 80, 22 }, { 0, 3, 16, 19 } },
        { "small without text", 1, &small, "", { 0, 0, 40, 22 }, { 13, 3, 29, 19 } },
        { "small, smaller icon", 1, &smaller, "Ab", { 0, 0, 80, 22 }, { 2, 5, 14, 17 } },
        { "large with text", 2, &large, "Ab", { 0, 0, 50, 66 }, { 9, 4, 41, 36 } },
        { "large without text or arrow", 2, &large, "", { 0, 0, 50, 66 }, { 9, 17, 41, 49 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        button.m_nLevel = c.nLevel;
        PixelCanvas canvas(90, 70, kRibbonBack);
        PAINTPUSHBUTTONDATA data = Record(&button, c.rcButton, 0x40, 0);
        data.m_pIcon = c.pIcon;
        data.m_sText = c.strText;
        pSkin->PaintRibbonButton(canvas.dc(), data);
        EXPECT_EQ(c.rcIcon, canvas.BoundsOf(kIconNormal, RECT{ 0, 0, 90, 70 }));
    }
    button.m_nLevel = 1;
    struct State { BYTE n1; COLORREF clr; };
    const State states[] = { { 0x00, kIconDisabled }, { 0x08, kIconDisabled },
                             { 0x40 | 0x08 | 0x04, kIconPressed }, { 0x40 | 0x04, kIconHover },
                             { 0x40 | 0x20, kIconNormal }, { 0x40, kIconNormal } };
    for (const State& st : states) {
        SCOPED_TRACE(int(st.n1));
        PixelCanvas canvas(90, 30, kRibbonBack);
        PAINTPUSHBUTTONDATA data = Record(&button, RECT{ 0, 0, 80, 22 }, st.n1, 0);
        data.m_pIcon = &small;
        data.m_sText = "Ab";
        pSkin->PaintRibbonButton(canvas.dc(), data);
        EXPECT_EQ((RECT{ 0, 3, 16, 19 }), canvas.BoundsOf(st.clr, RECT{ 0, 0, 90, 30 }));
    }
}

// The text's place: a small ribbon button and a tool-group item centre it in the room right
// of the icon place (16 + gap 2), a small bar button of another kind starts it there; a large
// button centres it below the icon (4 + 32 + gap 1). The tool-group item asking for an arrow
// gets the skin's glyph centred in its 10-pixel drop-down part.
TEST(Office2007RibbonButtons, TextAlignmentAndToolItemArrow)
{
    ScreenDepthScope depth(32);
    TestFont font;
    const COLORREF kText = RGB(7, 200, 9), kGlyph = RGB(9, 9, 210);
    CExtRibbonButtonGroup group;
    CExtRibbonButtonToolGroup toolGroup;
    FakeRibbonButton ribbonButton, toolItem, largeButton;
    ribbonButton.SetParentButton(&group);
    toolItem.SetParentButton(&toolGroup);
    largeButton.SetParentButton(&group);
    largeButton.m_nLevel = 2;
    PlainBarButton plain;
    auto pSkin = CodedScheme(1);
    pSkin->m_arrRibbonTextColors[1] = kText;
    const RECT rcAll = { 0, 0, 130, 70 };
    struct Case { const char* strName; CObject* pButton; RECT rcButton; int nLeft, nRight;
                  bool bCentred; int nTopAtLeast; };
    const Case cases[] = {
        { "ribbon button", &ribbonButton, { 0, 0, 120, 22 }, 18, 120, true, 0 },
        { "tool-group item", &toolItem, { 0, 0, 120, 22 }, 18, 120, true, 0 },
        { "other bar button", &plain, { 0, 0, 120, 22 }, 18, 120, false, 0 },
        { "large button", &largeButton, { 0, 0, 120, 66 }, 0, 120, true, 4 + 32 + 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        PixelCanvas canvas(130, 70, kRibbonBack);
        PAINTPUSHBUTTONDATA data = Record(c.pButton, c.rcButton, 0x40, 0);
        data.m_sText = "Wim";
        data.m_hFont = font.Get();
        pSkin->PaintRibbonButton(canvas.dc(), data);
        const RECT rcText = canvas.BoundsOf(kText, rcAll);
        ASSERT_FALSE(IsZeroRect(rcText));
        if (c.bCentred)
            EXPECT_NEAR((c.nLeft + c.nRight) / 2, (rcText.left + rcText.right) / 2, 2)
                << rcText.left << ".." << rcText.right;
        else
            EXPECT_NEAR(c.nLeft, rcText.left, 2) << rcText.left;
        EXPECT_GE(rcText.top, c.nTopAtLeast);
    }
    // The arrow glyph (7 x 5) of an item whose record shows an arrow.
    Flat(pSkin->m_bmpTextFieldDropArrow, kGlyph, SIZE{ 7, 5 });
    PixelCanvas canvas(60, 30, kRibbonBack);
    PAINTPUSHBUTTONDATA data = Record(&toolItem, RECT{ 0, 0, 40, 22 }, 0x40, 0x04);
    pSkin->PaintRibbonButton(canvas.dc(), data);
    EXPECT_EQ((RECT{ 31, 8, 38, 13 }), canvas.BoundsOf(kGlyph, RECT{ 0, 0, 60, 30 }));
    // Without the record's arrow bit none.
    canvas.Fill(kRibbonBack);
    PAINTPUSHBUTTONDATA noArrow = Record(&toolItem, RECT{ 0, 0, 40, 22 }, 0x40, 0);
    pSkin->PaintRibbonButton(canvas.dc(), noArrow);
    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kGlyph, RECT{ 0, 0, 60, 30 })));
}

// A real ribbon button in a group on a ribbon page, its real ribbon node at level 2 (large)
// or 1 (small): hovered, the large one takes row 0 of the large upper skin over its icon and
// row 0 of the large lower skin below; the small one row 0 of the small skin and nothing of
// the large skins. Both are measured at the level they are painted at (a large button is at
// least 40 + 2 text lines high).
TEST(Office2007RibbonButtons, RealButtonPaintedAtItsNodesLevel)
{
    ScreenDepthScope depth(32);
    CExtRibbonPage page;
    CExtRibbonButtonGroup group;
    CExtRibbonNode node;
    CExtRibbonButton button;
    button.m_pBar = &page;
    button.SetCmdID(0x8150);
    button.SetCustomizedCmdNode(&node);
    button.SetParentButton(&group);
    for (int nScheme : { 0, 1 }) {
        auto pSkin = CodedScheme(nScheme);
        for (int nLevel : { 2, 1 }) {
            SCOPED_TRACE("scheme " + std::to_string(nScheme) + " level " + std::to_string(nLevel));
            node.SetCurrentLevel(nLevel);
            PixelCanvas canvas(60, 70, kRibbonBack);
            PAINTPUSHBUTTONDATA data = Record(&button, RECT{ 0, 0, 50, 66 }, 0x40 | 0x04, 0);
            pSkin->PaintRibbonButton(canvas.dc(), data);
            const RECT rcAll = { 0, 0, 60, 70 };
            if (nLevel == 2) {
                EXPECT_EQ(0, RowOf(canvas.At(25, 10), kLargeUpper)) << ColourText(canvas.At(25, 10));
                EXPECT_EQ(0, RowOf(canvas.At(25, 60), kLargeLower)) << ColourText(canvas.At(25, 60));
                EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(Coded(kSmall, 0), rcAll)));
            } else {
                EXPECT_EQ(0, RowOf(canvas.At(25, 33), kSmall)) << ColourText(canvas.At(25, 33));
                EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(Coded(kLargeUpper, 0), rcAll)));
                EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(Coded(kLargeLower, 0), rcAll)));
            }
            if (nScheme == 1) {
                CExtPmRibbonButtonReader* pReader = CExtPmRibbonButtonReader::Get();
                ASSERT_NE(pReader, nullptr);
                PixelCanvas measure(10, 10, kRibbonBack);
                SIZE size = { 0, 0 };
                pSkin->MeasureRibbonButton(size, measure.dc(), -1, &button);
                const int nLargeMin = 40 + 2 * FontHeight(pSkin->m_arrTextFonts[0]);
                if (nLevel == 2)
                    EXPECT_GE(size.cy, nLargeMin);
                else
                    EXPECT_LT(size.cy, nLargeMin);
            }
        }
    }
    button.SetParentButton(nullptr);
    button.SetCustomizedCmdNode(nullptr);
    button.m_pBar = nullptr;
}

// ---- slot 234 ------------------------------------------------------------------------------

namespace {

// A button the fake reader answers for.
class MeasuredButton : public CObject
{
public:
    bool m_bSeparator = false, m_bNode = true, m_bDropDown = false;
    int m_nLevel = 1;
    CExtCmdIcon* m_pIcon = nullptr;
    CString m_sText;
    HFONT m_hFont = nullptr;
};

class FakeReader : public CExtPmRibbonButtonReader
{
public:
    FakeReader() : m_pOld(CExtPmRibbonButtonReader::Get()) { Install(this); }
    ~FakeReader() override { Install(m_pOld); }
    static MeasuredButton* B(CObject* p) { return dynamic_cast<MeasuredButton*>(p); }
    bool IsButton(CObject* p) override { return B(p) != nullptr; }
    bool IsSeparator(CObject* p) override { return B(p)->m_bSeparator; }
    bool HasCmdNode(CObject* p) override { return B(p)->m_bNode; }
    int GetLayoutKind(CObject* p) override { return B(p)->m_nLevel; }
    CExtCmdIcon* GetIcon(CObject* p) override { return B(p)->m_pIcon; }
    CString GetText(CObject* p) override { return B(p)->m_sText; }
    bool HasDropDownMenu(CObject* p) override { return B(p)->m_bDropDown; }
    HFONT GetFont(CObject* p) override { return B(p)->m_hFont; }
    void LayoutChildren(CObject*, LPARAM) override {}

private:
    CExtPmRibbonButtonReader* m_pOld;
};

int TextWidth(CDC& dc, HFONT hFont, const char* str)
{
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hFont);
    SIZE size = {};
    ::GetTextExtentPoint32A(dc.GetSafeHdc(), str, int(strlen(str)), &size);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    return size.cx;
}

} // namespace

// The large level and the drop-down part, at 96 DPI. A large button: its 32-pixel icon over
// its text (unchanged, line breaks kept) and the 6-pixel arrow row at gap 1, at least 40 + two
// lines of the ribbon font high; the text + 4 and the 10-pixel arrow wide, at least 42. A
// small button with a drop-down part adds the arrow (10) and the drop-down part (the skin's
// combo drop cell width, set to 17 here) to its width.
TEST(Office2007RibbonMeasure, LargeLevelAndDropDownWidths)
{
    FakeReader reader;
    PixelCanvas canvas(10, 10);
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    const int nLine = FontHeight(hFont);
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(9, 9, 9), SIZE{ 16, 16 }));
    const char* strWide = "Paste all the special options";
    const int cxWide = TextWidth(canvas.dc(), hFont, strWide);
    const char* strTall = "Aa\nBb\nCc\nDd";
    int cxTall = 0;
    for (const char* str : { "Aa", "Bb", "Cc", "Dd" })
        cxTall = std::max(cxTall, TextWidth(canvas.dc(), hFont, str));
    for (int nScheme = 1; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        auto pSkin = Office2007Scheme(nScheme);
        pSkin->m_nComboDropCellWidth = 17;
        const int nMinLarge = 40 + 2 * FontHeight(pSkin->m_arrTextFonts[0]);
        MeasuredButton button;
        button.m_pIcon = &icon;
        button.m_hFont = hFont;
        struct Case { const char* strText; bool bDropDown; int cx, cy; };
        const Case cases[] = {
            { strWide, false, std::max(42, cxWide + 4), std::max(nMinLarge, 32 + 1 + nLine) },
            { strWide, true, std::max(42, cxWide + 4 + 10), std::max(nMinLarge, 32 + 1 + nLine) },
            { strTall, false, std::max(42, cxTall + 4), std::max(nMinLarge, 32 + 1 + 4 * nLine) },
            { strTall, true, std::max(42, cxTall + 4 + 10), std::max(nMinLarge, 32 + 1 + 4 * nLine) },
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.strText) + (c.bDropDown ? ", drop-down" : ""));
            button.m_sText = c.strText;
            button.m_bDropDown = c.bDropDown;
            SIZE size = { -1, -1 };
            pSkin->MeasureRibbonButton(size, canvas.dc(), 2, &button);
            EXPECT_EQ(c.cx, size.cx);
            EXPECT_EQ(c.cy, size.cy);
        }
        // The tall text reaches past the minimum height.
        EXPECT_GT(32 + 1 + 4 * nLine, nMinLarge);
        button.m_sText = strWide;
        button.m_bDropDown = true;
        SIZE size = { -1, -1 };
        pSkin->MeasureRibbonButton(size, canvas.dc(), 1, &button);
        EXPECT_EQ(16 + 2 + cxWide + 4 + 4 + 10 + 17, size.cx);
    }
}

// A separator measures 2 x 2, a button without a command node 0 x 0; at level 0 a button
// with an icon measures as its 16-pixel icon alone (the minimum of a small button: text
// height + 6, and 22 on Windows Vista and later at 96 DPI), at level 1 with its text: icon,
// gap 2, text + 4 and 4 more.
TEST(Office2007RibbonMeasure, SeparatorNodeAndLevels)
{
    FakeReader reader;
    PixelCanvas canvas(10, 10);
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(9, 9, 9), SIZE{ 16, 16 }));
    const char* strText = "Paste all the special options";
    for (int nScheme = 1; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        auto pSkin = Office2007Scheme(nScheme);
        SIZE size = { -1, -1 };
        MeasuredButton separator;
        separator.m_bSeparator = true;
        pSkin->MeasureRibbonButton(size, canvas.dc(), -1, &separator);
        EXPECT_EQ(2, size.cx);
        EXPECT_EQ(2, size.cy);
        MeasuredButton nodeless;
        nodeless.m_bNode = false;
        pSkin->MeasureRibbonButton(size, canvas.dc(), -1, &nodeless);
        EXPECT_EQ(0, size.cx);
        EXPECT_EQ(0, size.cy);

        MeasuredButton button;
        button.m_pIcon = &icon;
        button.m_sText = strText;
        button.m_hFont = hFont;
        const int nText = FontHeight(pSkin->m_arrTextFonts[0]);
        const int nMin = std::max(nText + 6, g_PaintManagerHolder.IsWinVistaOrLater() ? 22 : 0);
        pSkin->MeasureRibbonButton(size, canvas.dc(), 0, &button);
        EXPECT_EQ(std::max(16, nMin), size.cx);
        pSkin->MeasureRibbonButton(size, canvas.dc(), 1, &button);
        EXPECT_EQ(16 + 2 + TextWidth(canvas.dc(), hFont, strText) + 4 + 4, size.cx);
        // Line breaks and tabs of a small button's text count as single blanks.
        button.m_sText = "Paste all\r\nthe\tspecial  options";
        SIZE sizeBroken = { -1, -1 };
        pSkin->MeasureRibbonButton(sizeBroken, canvas.dc(), 1, &button);
        EXPECT_EQ(size.cx, sizeBroken.cx);
    }
}

// ---- slots 239 and 242: groups and the page panel -----------------------------------------

namespace {

// A ribbon group with set answers.
class FakeGroup : public CExtRibbonButtonGroup,
                  public CExtPmButtonQuery,
                  public CExtPmRibbonGroupQuery,
                  public CExtPmRibbonIconNodeQuery
{
public:
    RECT m_rc = { 0, 0, 60, 90 };
    bool m_bCollapsed = false, m_bHover = false, m_bPressed = false, m_bEnabled = true;
    bool m_bTracked = false, m_bBarTracking = false, m_bCaptionlessPopup = false;
    CString m_sText;
    CExtCmdIcon m_iconLarge, m_iconSmall;
    RECT PmGetRect() const override { return m_rc; }
    bool PmIsHover() const override { return m_bHover; }
    bool PmIsPressed() const override { return m_bPressed; }
    bool PmIsEnabled() const override { return m_bEnabled; }
    void PmSetSize(const SIZE&) override {}
    bool PmIsBarMenuTrackingButton() const override { return m_bTracked; }
    bool PmIsGroupCollapsed() const override { return m_bCollapsed; }
    CString PmGetGroupText() const override { return m_sText; }
    bool PmIsBarTrackingMenu() const override { return m_bBarTracking; }
    bool PmIsOnCaptionlessPopupPage() const override { return m_bCaptionlessPopup; }
    CExtCmdIcon* PmGetLargeIcon() override { return &m_iconLarge; }
    CExtCmdIcon* PmGetSmallIcon() override { return &m_iconSmall; }
    RECT m_rcCaptionArea = { 0, 0, 0, 0 };
    bool PmGetGroupCaptionArea(RECT& rcArea) const override
    {
        rcArea = m_rcCaptionArea;
        return true;
    }
};

const COLORREF kBodyColour = RGB(40, 80, 120);
const COLORREF kCaptionColour = RGB(160, 40, 90);

// A group body 50 x 85: its caption rows (17, at the top or bottom) in one colour, the rest
// in another.
void CodeGroupBody(CExtBitmap& bmp, bool bCaptionAtTop)
{
    ASSERT_TRUE(bmp.CreateFilled(kBodyColour, SIZE{ 50, 85 }));
    RGBQUAD q = { GetBValue(kCaptionColour), GetGValue(kCaptionColour), GetRValue(kCaptionColour), 255 };
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 50; ++x)
            bmp.SetPixel(x, bCaptionAtTop ? y : 68 + y, &q);
    bmp.OnContentChanged();
    bmp.SetPremultipliedFlag(true);
}

} // namespace

// The body skin split at its 17 caption rows: the R2 caption piece from the last rows at
// the group's bottom, R1's from the first rows at its top, each as high as the caption line
// (the group caption font's height, 5 more at 96 DPI); a hovered group takes the hot skin; a
// group with a parent draws nothing.
TEST(Office2007RibbonGroups, CaptionPieceSideAndHotSkin)
{
    ScreenDepthScope depth(32);
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        const bool bTop = nScheme == 0;
        auto pSkin = Office2007Scheme(nScheme);
        CodeGroupBody(pSkin->m_bmpRibbonGroupCaption, bTop);
        pSkin->m_bmpRibbonGroupCollapsed.Empty();
        const int nCaption = FontHeight(pSkin->m_arrTextFonts[1]) + 5;
        FakeGroup group;
        PixelCanvas canvas(70, 100, kRibbonBack);
        pSkin->PaintRibbonGroup(canvas.dc(), &group);
        const RECT rcCaption = canvas.BoundsOf(kCaptionColour, RECT{ 0, 0, 70, 100 });
        EXPECT_EQ(bTop ? 0 : 90 - nCaption, rcCaption.top);
        EXPECT_EQ(bTop ? nCaption : 90, rcCaption.bottom);
        EXPECT_EQ(kBodyColour, canvas.At(30, bTop ? 60 : 20));
        // Hovered: the hot skin, here empty, so nothing.
        group.m_bHover = true;
        canvas.Fill(kRibbonBack);
        pSkin->PaintRibbonGroup(canvas.dc(), &group);
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kRibbonBack, RECT{ 0, 0, 70, 100 })));
        group.m_bHover = false;
        // Inside another button: nothing.
        CExtRibbonButtonGroup parent;
        group.SetParentButton(&parent);
        pSkin->PaintRibbonGroup(canvas.dc(), &group);
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kRibbonBack, RECT{ 0, 0, 70, 100 })));
    }
}

// The caption text of an expanded group 60 x 90, its caption line the caption font's height
// + 5: inside the caption piece less the body margins on the left and right (R1 5, others 4)
// and 2 pixels at the top and bottom, one pixel higher at the bottom; R1 left-aligned over its
// shadow one pixel right and down, the others centred without shadow; in the caption text
// colour; narrowed to the group's caption area when it has one.
TEST(Office2007RibbonGroups, ExpandedCaptionText)
{
    ScreenDepthScope depth(32);
    const COLORREF kText = RGB(250, 250, 0), kShadow = RGB(0, 250, 250);
    const RECT rcAll = { 0, 0, 70, 100 };
    for (int nScheme : { 0, 1 }) {
        SCOPED_TRACE(nScheme);
        const bool bR1 = nScheme == 0;
        auto pSkin = Office2007Scheme(nScheme);
        CodeGroupBody(pSkin->m_bmpRibbonGroupCaption, bR1);
        pSkin->m_arrRibbonTextColors[3] = kText;
        if (bR1) {
            EXPECT_EQ(RGB(0, 0, 0), pSkin->m_clrRibbonGroupCaptionShadow);
            pSkin->m_clrRibbonGroupCaptionShadow = kShadow;
        } else {
            EXPECT_EQ(COLORREF(-1), pSkin->m_clrRibbonGroupCaptionShadow);
        }
        const int nCaption = FontHeight(pSkin->m_arrTextFonts[1]) + 5;
        const int nMargin = bR1 ? 5 : 4;
        const RECT rcRoom = bR1 ? RECT{ nMargin, 2, 60 - nMargin, nCaption - 2 }
                                : RECT{ nMargin, 90 - nCaption + 2 - 1, 60 - nMargin, 90 - 2 - 1 };
        FakeGroup group;
        group.m_sText = "Ab";
        PixelCanvas canvas(70, 100, kRibbonBack);
        pSkin->PaintRibbonGroup(canvas.dc(), &group);
        const RECT rcText = canvas.BoundsOf(kText, rcAll);
        ASSERT_FALSE(IsZeroRect(rcText));
        EXPECT_GE(rcText.top, rcRoom.top);
        EXPECT_LE(rcText.bottom, rcRoom.bottom);
        if (bR1) {
            EXPECT_NEAR(rcRoom.left, rcText.left, 1);
            const RECT rcShadow = canvas.BoundsOf(kShadow, rcAll);
            EXPECT_EQ(rcText.right + 1, rcShadow.right);
            EXPECT_EQ(rcText.bottom + 1, rcShadow.bottom);
        } else {
            EXPECT_NEAR(30, (rcText.left + rcText.right) / 2, 2);
            EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(RGB(0, 0, 0), rcAll)));
        }
        // A caption area from 36 to 50 narrows the room: the text stays inside it (centred
        // in it for the second-release skins, at its left for R1).
        group.m_sText = "Ab";
        group.m_rcCaptionArea = RECT{ 36, 0, 50, 90 };
        canvas.Fill(kRibbonBack);
        pSkin->PaintRibbonGroup(canvas.dc(), &group);
        const RECT rcNarrow = canvas.BoundsOf(kText, rcAll);
        ASSERT_FALSE(IsZeroRect(rcNarrow));
        EXPECT_GE(rcNarrow.left, 36);
        EXPECT_LE(rcNarrow.right, 50);
        if (bR1)
            EXPECT_NEAR(36, rcNarrow.left, 1);
        else
            EXPECT_NEAR(43, (rcNarrow.left + rcNarrow.right) / 2, 2);
    }
}

// A collapsed second-release group: the icon frame (38 x 38) 2 pixels below the top, centred;
// the icon centred in the frame's upper 30 pixels; the caption's first line 2 pixels below
// the frame; without an icon the caption starts 16 pixels below the top. The caption is in
// the ribbon text colour.
TEST(Office2007RibbonGroups, CollapsedGroupFrameIconAndCaption)
{
    ScreenDepthScope depth(32);
    const COLORREF kFace = RGB(200, 210, 220), kFrame = RGB(10, 160, 10), kIcon = RGB(240, 200, 0);
    const COLORREF kText = RGB(250, 0, 0);
    auto pSkin = Office2007Scheme(1);
    Flat(pSkin->m_bmpRibbonGroupButton, kFace, SIZE{ 20, 85 });
    Flat(pSkin->m_bmpRibbonCollapsedIconFrame, kFrame, SIZE{ 38, 38 });
    pSkin->m_arrRibbonTextColors[0] = kText;
    FakeGroup group;
    group.m_bCollapsed = true;
    group.m_sText = "Clipboard";
    ASSERT_TRUE(group.m_iconLarge.m_bmpNormal.CreateFilled(kIcon, SIZE{ 16, 16 }));
    PixelCanvas canvas(70, 100, kRibbonBack);
    pSkin->PaintRibbonGroup(canvas.dc(), &group);
    const RECT rcAll = { 0, 0, 70, 100 };
    EXPECT_EQ((RECT{ 11, 2, 49, 40 }), canvas.BoundsOf(kFrame, rcAll));
    EXPECT_EQ((RECT{ 22, 9, 38, 25 }), canvas.BoundsOf(kIcon, rcAll));
    const int nLine = FontHeight(pSkin->m_arrTextFonts[1]);
    const RECT rcText = canvas.BoundsOf(kText, rcAll);
    EXPECT_GE(rcText.top, 42);
    EXPECT_LT(rcText.top, 42 + nLine);
    EXPECT_EQ(kFace, canvas.At(3, 60));

    group.m_iconLarge.Empty();
    canvas.Fill(kRibbonBack);
    pSkin->PaintRibbonGroup(canvas.dc(), &group);
    const RECT rcNoIcon = canvas.BoundsOf(kText, rcAll);
    EXPECT_GE(rcNoIcon.top, 16);
    EXPECT_LT(rcNoIcon.top, 16 + nLine);
}

// A collapsed group is one button in the skin of its state: 3 while its popup is the one
// the menu bar tracks, 2 enabled and pressed, 1 enabled and hovered while its bar tracks no
// menu, else 0 (disabled, or hovered while another menu is open). The skin covers the group.
TEST(Office2007RibbonGroups, CollapsedGroupSkinByState)
{
    ScreenDepthScope depth(32);
    struct Case { const char* strName; bool bHover, bPressed, bEnabled, bTracked, bBarTracking; int nState; };
    const Case cases[] = {
        { "idle", false, false, true, false, false, 0 },
        { "hovered", true, false, true, false, false, 1 },
        { "hovered while the bar tracks a menu", true, false, true, false, true, 0 },
        { "pressed", true, true, true, false, false, 2 },
        { "pressed while the bar tracks a menu", true, true, true, false, true, 2 },
        { "its popup tracked", false, false, true, true, true, 3 },
        { "its popup tracked, disabled", false, false, false, true, true, 3 },
        { "disabled, hovered and pressed", true, true, false, false, false, 0 },
    };
    for (int nScheme : { 0, 1 }) {
        auto pSkin = Office2007Scheme(nScheme);
        CExtBitmap* arrSkins[4] = { &pSkin->m_bmpRibbonGroupButton, &pSkin->m_bmpRibbonGroupFace,
                                    &pSkin->m_bmpRibbonGroupHot, &pSkin->m_bmpRibbonGroupFace2 };
        for (int i = 0; i < 4; ++i) {
            arrSkins[i]->Empty();
            Flat(*arrSkins[i], Coded(0, i), SIZE{ 20, 85 });
        }
        pSkin->m_bmpRibbonCollapsedIconFrame.Empty();
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << nScheme << " " << c.strName);
            FakeGroup group;
            group.m_rc = { 5, 5, 65, 95 };
            group.m_bCollapsed = true;
            group.m_bHover = c.bHover;
            group.m_bPressed = c.bPressed;
            group.m_bEnabled = c.bEnabled;
            group.m_bTracked = c.bTracked;
            group.m_bBarTracking = c.bBarTracking;
            PixelCanvas canvas(70, 100, kRibbonBack);
            pSkin->PaintRibbonGroup(canvas.dc(), &group);
            EXPECT_EQ(c.nState, RowOf(canvas.At(6, 6), 0, 4));
            EXPECT_EQ(c.nState, RowOf(canvas.At(64, 94), 0, 4));
            EXPECT_EQ((RECT{ 5, 5, 65, 95 }), canvas.BoundsNot(kRibbonBack, RECT{ 0, 0, 70, 100 }));
        }
    }
}

// A group on a popup page that hides captions, in a look whose pages are not flat (R1):
// no caption line; the body skin without its caption rows (R1: the first 17) over the group
// inset by 2 pixels on every side. The second-release looks keep the caption there.
TEST(Office2007RibbonGroups, HiddenCaptionBodyInset)
{
    ScreenDepthScope depth(32);
    for (int nScheme : { 0, 1 }) {
        SCOPED_TRACE(nScheme);
        const bool bTop = nScheme == 0;
        auto pSkin = Office2007Scheme(nScheme);
        pSkin->m_bmpRibbonGroupCaption.Empty();
        CodeGroupBody(pSkin->m_bmpRibbonGroupCaption, bTop);
        pSkin->m_bmpRibbonGroupCollapsed.Empty();
        FakeGroup group;
        group.m_rc = { 5, 5, 65, 95 };
        group.m_sText = "Zwischenablage";
        group.m_bCaptionlessPopup = true;
        PixelCanvas canvas(70, 100, kRibbonBack);
        pSkin->PaintRibbonGroup(canvas.dc(), &group);
        const RECT rcAll = { 0, 0, 70, 100 };
        if (nScheme == 0) {
            EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kCaptionColour, rcAll)));
            EXPECT_EQ((RECT{ 7, 7, 63, 93 }), canvas.BoundsNot(kRibbonBack, rcAll));
            EXPECT_EQ((RECT{ 7, 7, 63, 93 }), canvas.BoundsOf(kBodyColour, rcAll));
        } else {
            const int nCaption = FontHeight(pSkin->m_arrTextFonts[1]) + 5;
            EXPECT_EQ((RECT{ 5, 95 - nCaption, 65, 95 }),
                      canvas.BoundsOf(kCaptionColour, rcAll));
            EXPECT_EQ((RECT{ 5, 5, 65, 95 }), canvas.BoundsNot(kRibbonBack, rcAll));
        }
    }
}

namespace {

// A page with a font face and the right edge of its last group.
class FakePage : public CObject, public CExtPmRibbonPagePaintQuery
{
public:
    CString m_sFace = "Segoe UI";
    int m_nLastRight = -1;
    CString PmGetPageFontFace() const override { return m_sFace; }
    bool PmGetLastButtonRight(int& nRight) const override
    {
        nRight = m_nLastRight;
        return m_nLastRight >= 0;
    }
};

} // namespace

// The page panel: its 41 x 85 skin drawn by nine parts with margins 5, 19, 5, 10 (each margin
// region coded in its own colour), one pixel taller when the page's font is not Segoe UI.
TEST(Office2007RibbonGroups, PagePanelMarginsAndFontFace)
{
    ScreenDepthScope depth(32);
    const COLORREF kTop = RGB(10, 20, 30), kBottom = RGB(30, 20, 10), kLeft = RGB(60, 0, 60),
                   kRight = RGB(0, 60, 60), kCentre = RGB(90, 90, 0);
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        auto pSkin = Office2007Scheme(nScheme);
        CExtBitmap& bmp = pSkin->m_bmpRibbonGroup;
        ASSERT_TRUE(bmp.CreateFilled(kCentre, SIZE{ 41, 85 }));
        for (int y = 0; y < 85; ++y)
            for (int x = 0; x < 41; ++x) {
                const COLORREF c = y < 19 ? kTop : y >= 75 ? kBottom : x < 5 ? kLeft
                                 : x >= 36 ? kRight : kCentre;
                RGBQUAD q = { GetBValue(c), GetGValue(c), GetRValue(c), 255 };
                bmp.SetPixel(x, y, &q);
            }
        bmp.OnContentChanged();
        bmp.SetPremultipliedFlag(true);
        pSkin->m_bmpRibbonGroupCaption.Empty();
        for (const char* strFace : { "Segoe UI", "Tahoma" }) {
            SCOPED_TRACE(strFace);
            FakePage page;
            page.m_sFace = strFace;
            const int nBottom = std::string(strFace) == "Segoe UI" ? 120 : 121;
            PixelCanvas canvas(220, 130, kRibbonBack);
            pSkin->PaintRibbonGroupBackground(canvas.dc(), RECT{ 0, 0, 200, 120 }, &page);
            const RECT rcAll = { 0, 0, 220, 130 };
            EXPECT_EQ((RECT{ 0, 0, 200, 19 }), canvas.BoundsOf(kTop, rcAll));
            EXPECT_EQ((RECT{ 0, nBottom - 10, 200, nBottom }), canvas.BoundsOf(kBottom, rcAll));
            EXPECT_EQ((RECT{ 0, 19, 5, nBottom - 10 }), canvas.BoundsOf(kLeft, rcAll));
            EXPECT_EQ((RECT{ 195, 19, 200, nBottom - 10 }), canvas.BoundsOf(kRight, rcAll));
        }
    }
}

// R1 closes the row of groups: right of the page's last group the normal group body follows
// up to the panel's right end, its caption piece (the skin's first 17 rows) at the top as
// high as the caption line. The second-release skins leave the panel alone there.
TEST(Office2007RibbonGroups, FirstReleasePanelEndsWithAnEmptyGroup)
{
    ScreenDepthScope depth(32);
    const COLORREF kPanel = RGB(200, 190, 20);
    for (int nScheme : { 0, 1 }) {
        SCOPED_TRACE(nScheme);
        auto pSkin = Office2007Scheme(nScheme);
        pSkin->m_bmpRibbonGroup.Empty();
        ASSERT_TRUE(pSkin->m_bmpRibbonGroup.CreateFilled(kPanel, SIZE{ 41, 85 }));
        pSkin->m_bmpRibbonGroup.SetPremultipliedFlag(true);
        pSkin->m_bmpRibbonGroupCaption.Empty();
        CodeGroupBody(pSkin->m_bmpRibbonGroupCaption, true);
        const int nCaption = FontHeight(pSkin->m_arrTextFonts[1]) + 5;
        FakePage page;
        page.m_nLastRight = 120;
        PixelCanvas canvas(220, 130, kRibbonBack);
        pSkin->PaintRibbonGroupBackground(canvas.dc(), RECT{ 0, 0, 200, 120 }, &page);
        const RECT rcAll = { 0, 0, 220, 130 };
        EXPECT_EQ(kPanel, canvas.At(60, 60));
        if (nScheme == 0) {
            EXPECT_EQ((RECT{ 120, 0, 200, nCaption }), canvas.BoundsOf(kCaptionColour, rcAll));
            EXPECT_EQ((RECT{ 120, nCaption, 200, 120 }), canvas.BoundsOf(kBodyColour, rcAll));
        } else {
            EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kCaptionColour, rcAll)));
            EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(kBodyColour, rcAll)));
        }
    }
}

// ---- slots 243 and 225 ---------------------------------------------------------------------

// A rectangle wider than high gets the lying separator skin at its own height, centred up and
// down; any other the upright one at its own width, centred across; an empty one nothing.
TEST(Office2007RibbonSeparators, ShapePicksTheSkinAndCentresIt)
{
    ScreenDepthScope depth(32);
    const COLORREF kLying = RGB(70, 10, 10), kUpright = RGB(10, 70, 10);
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        auto pSkin = Office2007Scheme(nScheme);
        Flat(pSkin->m_bmpRibbonSeparatorH, kLying, SIZE{ 21, 4 });
        Flat(pSkin->m_bmpRibbonSeparatorV, kUpright, SIZE{ 3, 22 });
        PixelCanvas canvas(80, 80, kRibbonBack);
        pSkin->PaintRibbonSeparator(canvas.dc(), RECT{ 0, 0, 60, 20 }, false);
        EXPECT_EQ((RECT{ 0, 8, 60, 12 }), canvas.BoundsNot(kRibbonBack, RECT{ 0, 0, 80, 80 }));
        EXPECT_EQ(kLying, canvas.At(30, 10));
        canvas.Fill(kRibbonBack);
        pSkin->PaintRibbonSeparator(canvas.dc(), RECT{ 0, 0, 10, 60 }, true);
        EXPECT_EQ((RECT{ 3, 0, 6, 60 }), canvas.BoundsNot(kRibbonBack, RECT{ 0, 0, 80, 80 }));
        EXPECT_EQ(kUpright, canvas.At(4, 30));
        // A rectangle of no width or no height is nothing to separate.
        canvas.Fill(kRibbonBack);
        pSkin->PaintRibbonSeparator(canvas.dc(), RECT{ 10, 0, 10, 60 }, false);
        pSkin->PaintRibbonSeparator(canvas.dc(), RECT{ 0, 10, 60, 10 }, true);
        pSkin->PaintRibbonSeparator(canvas.dc(), RECT{ 20, 0, 16, 60 }, false);
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kRibbonBack, RECT{ 0, 0, 80, 80 })));
    }
}

// The bar's bottom lines: the first colour in its last pixel row, the second in the row
// above; none in R1. Colours by skin.
TEST(Office2007RibbonBar, BottomLinesBySkin)
{
    ScreenDepthScope depth(32);
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, "STATIC", "", WS_POPUP, CRect(0, 0, 80, 30), nullptr, 0));
    struct Case { int nScheme; COLORREF clrLast, clrAbove; };
    const Case cases[] = { { 0, kRibbonBack, kRibbonBack },
                           { 1, RGB(213, 226, 243), RGB(155, 187, 227) },
                           { 2, RGB(98, 98, 98), RGB(79, 79, 79) },
                           { 3, RGB(220, 225, 235), RGB(128, 128, 128) } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nScheme);
        auto pSkin = Office2007Scheme(c.nScheme);
        PixelCanvas canvas(80, 30, kRibbonBack);
        pSkin->PaintRibbonBackground(canvas.dc(), &wnd);
        EXPECT_EQ(ColourText(c.clrLast), ColourText(canvas.At(40, 29)));
        EXPECT_EQ(ColourText(c.clrAbove), ColourText(canvas.At(40, 28)));
        EXPECT_EQ(ColourText(kRibbonBack), ColourText(canvas.At(40, 27)));
    }
    wnd.DestroyWindow();
}

// ---- the small answers ---------------------------------------------------------------------

// Per skin: the collapsed page's extra height, the tool-group offset and gap, the caption
// side, the group margins, whether pages are flat, the quick access row below the ribbon and
// its alignment; in high contrast the base look's answers.
TEST(Office2007RibbonSmallAnswers, TableBySkin)
{
    struct Row
    {
        const char* strName;
        std::unique_ptr<CExtPaintManager> pPM;
        int nCollapsedExtra, nToolOffset, nToolGap;
        bool bCaptionTop;
        const char* strGroupMargins;
        bool bFlat;
        int nQuickRow, nQuickAlign;
    };
    std::vector<Row> rows;
    rows.push_back({ "R1", std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R1>>(false),
                     0, 0, 0, true, "(0,0,0,0)", false, 24, 0 });
    rows.push_back({ "Luna Blue",
                     std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>>(false),
                     2, 0, 1, false, "(4,3,3,4)", true, 26, -1 });
    rows.push_back({ "Obsidian",
                     std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_Obsidian>>(false),
                     2, 0, 1, false, "(4,3,3,4)", true, 24, -1 });
    rows.push_back({ "Silver",
                     std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_Silver>>(false),
                     2, 0, 1, false, "(4,3,3,4)", true, 24, -1 });
    rows.push_back({ "R3 Luna Blue",
                     std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R3_LunaBlue>>(false),
                     2, 0, 1, false, "(4,3,3,4)", true, 26, -1 });
    rows.push_back({ "Black", std::make_unique<ContrastManager<CExtPaintManagerOffice2007_Black>>(false),
                     2, 0, 1, false, "(4,3,3,4)", true, 24, -1 });
    rows.push_back({ "Office 2010 White",
                     std::make_unique<ContrastManager<CExtPaintManagerOffice2010_R1>>(false),
                     2, 0, 1, false, "(0,0,0,0)", true, 24, -1 });
    rows.push_back({ "Luna Blue in high contrast",
                     std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>>(true),
                     0, -1, 1, true, "(-7,-7,-7,-7)", false, 24, 0 });
    for (Row& r : rows) {
        SCOPED_TRACE(r.strName);
        CExtPaintManager& pm = *r.pPM;
        EXPECT_EQ(r.nCollapsedExtra, pm.GetRibbonPageAltHeight(nullptr));
        EXPECT_EQ(r.nToolOffset, pm.GetRibbonGroupTextGap());
        EXPECT_EQ(r.nToolGap, pm.GetRibbonButtonTextLines());
        EXPECT_EQ(r.bCaptionTop, pm.IsRibbonThemed());
        RECT rc = { -7, -7, -7, -7 };
        pm.GetRibbonGroupSpacing(rc);
        EXPECT_EQ(r.strGroupMargins, RectText(rc));
        EXPECT_EQ(r.bFlat, pm.IsRibbonPageFlat(nullptr));
        EXPECT_EQ(r.nQuickRow, pm.GetRibbonTextGap());
        EXPECT_EQ(r.nQuickAlign, pm.GetRibbonPageMetric(nullptr));
    }
}

// ---- slot 240 and the text of right-hand buttons ------------------------------------------

namespace {

// A dialog launcher with set answers and the icons of its command node.
class FakeLauncher : public CObject,
                     public CExtPmButtonQuery,
                     public CExtPmBarButtonQuery,
                     public CExtPmRibbonGroupQuery,
                     public CExtPmRibbonIconNodeQuery
{
public:
    RECT m_rc = { 0, 0, 20, 20 };
    bool m_bHover = false, m_bPressed = false, m_bEnabled = true;
    bool m_bTracked = false, m_bBarTracking = false;
    CWnd* PmGetBar() const override { return nullptr; }
    bool PmIsBarMenuTrackingButton() const override { return m_bTracked; }
    bool PmIsGroupCollapsed() const override { return false; }
    CString PmGetGroupText() const override { return CString(); }
    bool PmIsBarTrackingMenu() const override { return m_bBarTracking; }
    CExtCmdIcon m_iconLarge, m_iconSmall;
    RECT PmGetRect() const override { return m_rc; }
    bool PmIsHover() const override { return m_bHover; }
    bool PmIsPressed() const override { return m_bPressed; }
    bool PmIsEnabled() const override { return m_bEnabled; }
    void PmSetSize(const SIZE&) override {}
    CExtCmdIcon* PmGetLargeIcon() override { return &m_iconLarge; }
    CExtCmdIcon* PmGetSmallIcon() override { return &m_iconSmall; }
};

} // namespace

// The launcher takes the collapsed group's skin of its state (0 idle, 1 hovered while its
// bar tracks no menu, 2 pressed, 3 while its own popup is the tracked one; a disabled one
// the idle skin); a node with only a large icon gets a 16 x 16 copy as its small icon, drawn
// centred.
TEST(Office2007RibbonLauncher, CollapsedSkinByStateAndSmallIconFromLarge)
{
    ScreenDepthScope depth(32);
    const COLORREF kIcon = RGB(250, 250, 0);
    auto pSkin = Office2007Scheme(1);
    CExtBitmap* arrSkins[4] = { &pSkin->m_bmpRibbonGroupButton, &pSkin->m_bmpRibbonGroupFace,
                                &pSkin->m_bmpRibbonGroupHot, &pSkin->m_bmpRibbonGroupFace2 };
    for (int i = 0; i < 4; ++i)
        Flat(*arrSkins[i], Coded(0, i), SIZE{ 20, 85 });
    struct Case { const char* strName; bool bHover, bPressed, bEnabled, bTracked, bBarTracking; int nState; };
    const Case cases[] = { { "idle", false, false, true, false, false, 0 },
                           { "hovered", true, false, true, false, false, 1 },
                           { "hovered while the bar tracks a menu", true, false, true, false, true, 0 },
                           { "pressed", true, true, true, false, false, 2 },
                           { "its popup tracked", true, true, true, true, true, 3 },
                           { "disabled and pressed", true, true, false, false, false, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        FakeLauncher launcher;
        launcher.m_bHover = c.bHover;
        launcher.m_bPressed = c.bPressed;
        launcher.m_bEnabled = c.bEnabled;
        launcher.m_bTracked = c.bTracked;
        launcher.m_bBarTracking = c.bBarTracking;
        ASSERT_TRUE(launcher.m_iconLarge.m_bmpNormal.CreateFilled(kIcon, SIZE{ 32, 32 }));
        PixelCanvas canvas(30, 30, kRibbonBack);
        pSkin->PaintRibbonDialogLauncher(canvas.dc(), &launcher);
        EXPECT_EQ(c.nState, RowOf(canvas.At(1, 1), 0, 4));
        EXPECT_EQ((RECT{ 2, 2, 18, 18 }), canvas.BoundsOf(kIcon, RECT{ 0, 0, 30, 30 }));
        EXPECT_EQ(16, launcher.m_iconSmall.GetSize().cx);
    }
}

// In the dark looks (Obsidian and the family's dark set, kinds 3, 19, 23, 30 and 32: Office
// 2010 Black, Zidi-ZAZ Shinny Black, the Zidi-ZAZ class of kind 23, Studio Dark 2015,
// Photoshop) an idle button of the right-hand collection writes in the active caption text
// colour, a disabled one in the inactive one, a hovered one in the button text colour; other
// looks (Luna Blue, Office 2010 White and Blue, the Zidi-ZAZ class of kind 22, Studio Light
// 2015) always use the button text colours.
TEST(Office2007RibbonButtons, RightHandButtonTextInTheDarkLooks)
{
    ScreenDepthScope depth(32);
    const COLORREF kButtonText = RGB(250, 0, 250), kDisabledText = RGB(0, 0, 250),
                   kActive = RGB(0, 250, 0), kInactive = RGB(250, 120, 0);
    using Make = std::unique_ptr<CExtPaintManagerOffice2007_Impl> (*)();
    struct Look { const char* strName; Make make; bool bDark; };
    const Look looks[] = {
        { "Obsidian", [] { return Office2007Scheme(2); }, true },
        { "Luna Blue", [] { return Office2007Scheme(1); }, false },
        { "Office 2010 Black", [] { return MakeLook<CExtPaintManagerOffice2010_R2_Black>(); }, true },
        { "Zidi-ZAZ Black", [] { return MakeLook<CExtPaintManager_ZidiZAZ_Black>(); }, true },
        { "Zidi-ZAZ kind 23", [] { return MakeLook<CExtPaintManager_ZidiZAZ_SkyBlue>(); }, true },
        { "Zidi-ZAZ kind 22", [] { return MakeLook<CExtPaintManager_ZidiZAZ_BBlue>(); }, false },
        { "Studio Dark 2015", [] { return MakeLook<CExtPaintManagerStudioDark2015>(); }, true },
        { "Photoshop", [] { return MakeLook<CExtPaintManager_Photoshop>(); }, true },
        { "Office 2010 White", [] { return MakeLook<CExtPaintManagerOffice2010_R1>(); }, false },
        { "Office 2010 Blue", [] { return MakeLook<CExtPaintManagerOffice2010_R2_Blue>(); }, false },
        { "Studio Light 2015", [] { return MakeLook<CExtPaintManagerStudioLight2015>(); }, false },
    };
    FakeRibbonButton button;
    button.m_bCollection = true;
    button.m_bRight = true;
    // First state byte: enabled idle, disabled, enabled hovered.
    struct State { BYTE n1; COLORREF clrDark, clrLight; };
    const State states[] = { { 0x40, kActive, kButtonText }, { 0x00, kInactive, kDisabledText },
                             { 0x40 | 0x04, kButtonText, kButtonText } };
    for (const Look& look : looks) {
        auto pSkin = look.make();
        CodeButtonStrips(*pSkin);
        pSkin->m_arrRibbonTextColors[1] = kButtonText;
        pSkin->m_arrRibbonTextColors[2] = kDisabledText;
        pSkin->m_clrCaptionTextActive = kActive;
        pSkin->m_clrCaptionTextInactive = kInactive;
        for (const State& st : states) {
            SCOPED_TRACE(::testing::Message() << look.strName << " states " << int(st.n1));
            const COLORREF clrExpected = look.bDark ? st.clrDark : st.clrLight;
            PixelCanvas canvas(80, 30, kRibbonBack);
            PAINTPUSHBUTTONDATA data = Record(&button, RECT{ 0, 0, 80, 22 }, st.n1, 0);
            data.m_sText = "Help";
            pSkin->PaintRibbonButton(canvas.dc(), data);
            const RECT rcAll = { 0, 0, 80, 30 };
            EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(clrExpected, rcAll)));
            for (COLORREF clr : { kButtonText, kDisabledText, kActive, kInactive })
                if (clr != clrExpected)
                    EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(clr, rcAll))) << ColourText(clr);
        }
    }
}

// ---- slot 238 ------------------------------------------------------------------------------

// The text painter asked for a drop-down arrow without an arrow picture (none, or an empty
// one) draws the skin's arrow glyph; a picture given is drawn instead of it; no arrow asked,
// no glyph. Each skin's glyph is its own 7 x 5 picture: 29191 (R1), 29192 (Luna Blue),
// 29193 (Obsidian, Silver).
TEST(Office2007RibbonText, SkinArrowGlyph)
{
    ScreenDepthScope depth(32);
    HolderDpiScope dpi(96);
    BuiltGlyphTableScope glyphs;
    const UINT arrIds[4] = { 29191, 29192, 29193, 29193 };
    const COLORREF kGlyph = RGB(0, 200, 100), kGiven = RGB(200, 0, 100);
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        SCOPED_TRACE(nScheme);
        auto pSkin = Office2007Scheme(nScheme);
        CExtBitmap expected;
        ASSERT_TRUE(pSkin->LoadSkinBitmap(expected, arrIds[nScheme]));
        const CExtBitmap& glyph = pSkin->m_bmpTextFieldDropArrow;
        ASSERT_EQ(7, glyph.GetSize().cx);
        ASSERT_EQ(5, glyph.GetSize().cy);
        ASSERT_EQ(7, expected.GetSize().cx);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                BYTE a1 = 0, a2 = 0;
                EXPECT_EQ(expected.GetPixelColor(x, y, &a1), glyph.GetPixelColor(x, y, &a2))
                    << x << "," << y;
                EXPECT_EQ(a1, a2);
            }

        pSkin->m_bmpTextFieldDropArrow.Empty();
        Flat(pSkin->m_bmpTextFieldDropArrow, kGlyph, SIZE{ 7, 5 });
        CExtBitmap given, empty;
        Flat(given, kGiven, SIZE{ 7, 5 });
        struct Case { const char* strName; bool bDropDown; CExtBitmap* pArrow; COLORREF clrSeen; };
        const Case cases[] = { { "no picture", true, nullptr, kGlyph },
                               { "an empty picture", true, &empty, kGlyph },
                               { "a picture", true, &given, kGiven },
                               { "no arrow", false, nullptr, kRibbonBack } };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.strName);
            PixelCanvas canvas(60, 60, kRibbonBack);
            pSkin->PaintRibbonButtonText(canvas.dc(), "", RECT{ 0, 0, 60, 60 }, DT_CENTER,
                                         c.bDropDown, c.pArrow);
            const RECT rcAll = { 0, 0, 60, 60 };
            for (COLORREF clr : { kGlyph, kGiven }) {
                const RECT rc = canvas.BoundsOf(clr, rcAll);
                if (clr == c.clrSeen) {
                    EXPECT_EQ(7, rc.right - rc.left);
                    EXPECT_EQ(5, rc.bottom - rc.top);
                } else {
                    EXPECT_TRUE(IsZeroRect(rc)) << ColourText(clr);
                }
            }
        }
    }
}

// ---- slot 246: the gap between tool groups -------------------------------------------------

namespace {

// A tool group that knows its rectangle and the rectangle of the group after it.
class FakeToolGroup : public CExtRibbonButtonToolGroup
{
public:
    RECT m_rcGroup = { 0, 0, 40, 22 };
    bool m_bHasNext = true;
    RECT m_rcNext = { 46, 0, 80, 22 };
    RECT PmGetButtonRect() const override { return m_rcGroup; }
    bool PmGetNextSiblingRect(RECT& rcNext) const override
    {
        rcNext = m_rcNext;
        return m_bHasNext;
    }
};

} // namespace

// Where the look separates tool groups (the Office 2010 family), an item of a group that has
// a group after it on the same row gets the upright separator in the gap between the two,
// centred at the separator's own width. No separator for a group without one after it (the
// first or last), a next group on another row, groups that touch, or the Office 2007 looks.
TEST(Office2007RibbonButtons, ToolGroupGapSeparator)
{
    ScreenDepthScope depth(32);
    const COLORREF kSeparator = RGB(70, 140, 210);
    struct Case { const char* strName; bool bFamily, bHasNext; RECT rcNext; RECT rcSeen; };
    const Case cases[] = {
        { "gap of 6", true, true, { 46, 0, 80, 22 }, { 41, 0, 44, 22 } },
        { "gap of 10", true, true, { 50, 0, 80, 22 }, { 43, 0, 46, 22 } },
        { "first or last group", true, false, { 46, 0, 80, 22 }, { 0, 0, 0, 0 } },
        { "next group lower", true, true, { 46, 22, 80, 44 }, { 0, 0, 0, 0 } },
        { "next group taller", true, true, { 46, 0, 80, 30 }, { 0, 0, 0, 0 } },
        { "groups touching", true, true, { 40, 0, 80, 22 }, { 0, 0, 0, 0 } },
        { "groups overlapping", true, true, { 36, 0, 80, 22 }, { 0, 0, 0, 0 } },
        { "Office 2007", false, true, { 46, 0, 80, 22 }, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        std::unique_ptr<CExtPaintManagerOffice2007_Impl> pSkin =
            c.bFamily ? MakeLook<CExtPaintManagerOffice2010_R1>() : Office2007Scheme(1);
        CodeButtonStrips(*pSkin);
        pSkin->m_bmpRibbonSeparatorV.Empty();
        Flat(pSkin->m_bmpRibbonSeparatorV, kSeparator, SIZE{ 3, 22 });
        pSkin->m_bmpRibbonSeparatorH.Empty();
        Flat(pSkin->m_bmpRibbonSeparatorH, kSeparator, SIZE{ 21, 4 });
        FakeToolGroup group;
        group.m_bHasNext = c.bHasNext;
        group.m_rcNext = c.rcNext;
        FakeRibbonButton item;
        item.SetParentButton(&group);
        PixelCanvas canvas(100, 50, kRibbonBack);
        PAINTPUSHBUTTONDATA data = Record(&item, RECT{ 0, 0, 24, 22 }, 0x40, 0);
        pSkin->PaintRibbonButton(canvas.dc(), data);
        EXPECT_EQ(c.rcSeen, canvas.BoundsOf(kSeparator, RECT{ 0, 0, 100, 50 }));
    }
}

// ---- a picture of the real skins -------------------------------------------------------------

// The real Luna Blue and Obsidian skins: the page panel, an expanded group with its caption,
// a checked large button, a hovered small split button, three tool-group items (the middle
// one pressed), a separator and a collapsed group, left as office2007_ribbon_<scheme>.bmp in
// the build folder. Each piece covers its place with the skin (differs from the back colour).
TEST(Office2007RibbonShots, RealSkinsOnAPage)
{
    ScreenDepthScope depth(32);
    for (int nScheme : { 1, 2 }) {
        SCOPED_TRACE(nScheme);
        auto pSkin = Office2007Scheme(nScheme);
        PixelCanvas canvas(360, 120, kRibbonBack);
        FakePage page;
        pSkin->PaintRibbonGroupBackground(canvas.dc(), RECT{ 0, 0, 360, 110 }, &page);
        FakeGroup group;
        group.m_rc = { 4, 4, 200, 104 };
        group.m_sText = "Clipboard";
        pSkin->PaintRibbonGroup(canvas.dc(), &group);
        CExtRibbonButtonGroup parent;
        FakeRibbonButton large, small;
        large.SetParentButton(&parent);
        large.m_nLevel = 2;
        small.SetParentButton(&parent);
        PAINTPUSHBUTTONDATA dataLarge = Record(&large, RECT{ 10, 8, 52, 74 }, 0x40 | 0x20, 0x04);
        dataLarge.m_sText = "Paste";
        pSkin->PaintRibbonButton(canvas.dc(), dataLarge);
        PAINTPUSHBUTTONDATA dataSmall = Record(&small, RECT{ 56, 8, 136, 30 }, 0x40 | 0x04, 0x10 | 0x04);
        dataSmall.m_sText = "Format";
        pSkin->PaintRibbonButton(canvas.dc(), dataSmall);
        CExtRibbonButtonToolGroup toolGroup;
        FakeRibbonButton items[3];
        for (int i = 0; i < 3; ++i) {
            items[i].SetParentButton(&toolGroup);
            items[i].m_ePlace = CExtPmRibbonToolGroupPlaceQuery::e_place_t(i + 1);
            PAINTPUSHBUTTONDATA d = Record(&items[i], RECT{ 56 + 24 * i, 40, 80 + 24 * i, 62 },
                                           BYTE(0x40 | (i == 1 ? 0x08 : 0)), 0);
            pSkin->PaintRibbonButton(canvas.dc(), d);
        }
        pSkin->PaintRibbonSeparator(canvas.dc(), RECT{ 150, 8, 153, 74 }, false);
        FakeGroup collapsed;
        collapsed.m_rc = { 210, 4, 270, 104 };
        collapsed.m_bCollapsed = true;
        collapsed.m_sText = "Styles";
        ASSERT_TRUE(collapsed.m_iconLarge.m_bmpNormal.CreateFilled(RGB(200, 60, 20), SIZE{ 16, 16 }));
        pSkin->PaintRibbonGroup(canvas.dc(), &collapsed);

        for (POINT pt : { POINT{ 300, 50 }, POINT{ 100, 90 }, POINT{ 31, 30 }, POINT{ 90, 50 },
                          POINT{ 240, 60 } })
            EXPECT_NE(kRibbonBack, canvas.At(pt.x, pt.y)) << pt.x << "," << pt.y;
        CExtBitmap shot;
        ASSERT_TRUE(shot.CaptureFromDC(canvas.dc().GetSafeHdc(), RECT{ 0, 0, 360, 120 }));
        const std::string strPath = telv_test::BuildPath(
            std::string(TELV_NCFRAME_ARTEFACT_DIR) + "/office2007_ribbon_" + std::to_string(nScheme) + ".bmp");
        EXPECT_TRUE(shot.SaveToFile(strPath.c_str())) << strPath;
    }
}
