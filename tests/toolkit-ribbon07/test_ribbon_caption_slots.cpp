// The Office 2007 look on the ribbon's caption side, against fake ribbon objects and
// cell-coded skins: the small answers by skin, the file menu's footer buttons, the caption
// title in its two colours, the file button's regions and face, the customise and ellipsis
// buttons, and the paths that apply on the glass of a composited caption.
#include "RibbonCaptionSupport.h"

#include <functional>
#include <vector>

namespace {

const COLORREF kBack = RGB(1, 2, 3);

// ---- small answers, by skin -------------------------------------------------------------------

struct SkinAnswers
{
    const char* strSkin;
    std::function<std::unique_ptr<CExtPaintManagerOffice2007_Impl>()> make;
    int nCaptionExtra;        // the space after the quick access buttons in the caption
    bool bContextualFramed;
    bool bCaptionIntegration;
    int nQuickAccessOffset;   // at 96 DPI
    int nCustomizeCell;       // the customise button's cell height
    int nEllipsisCell;        // the ellipsis button's cell height
};

const std::vector<SkinAnswers>& AnswerTable()
{
    static const std::vector<SkinAnswers> s_table = {
        { "R1", &RcSkin<CExtPaintManagerOffice2007_R1>, 0, false, false, 0, 18, 12 },
        { "R2 Luna Blue", &RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>, 30, true, true, 0, 22, 14 },
        { "R2 Obsidian", &RcSkin<CExtPaintManagerOffice2007_R2_Obsidian>, 30, true, true, 0, 22, 14 },
        { "R2 Silver", &RcSkin<CExtPaintManagerOffice2007_R2_Silver>, 30, true, true, 0, 22, 14 },
        { "R3 Luna Blue", &RcSkin<CExtPaintManagerOffice2007_R3_LunaBlue>, 0, true, true, 20, 22, 14 },
        { "R3 Obsidian", &RcSkin<CExtPaintManagerOffice2007_R3_Obsidian>, 0, true, true, 20, 22, 14 },
        { "Black", &RcSkin<CExtPaintManagerOffice2007_Black>, 0, true, true, 20, 22, 14 },
    };
    return s_table;
}

TEST(Ribbon07Answers, SmallAnswersBySkin)
{
    for (const SkinAnswers& row : AnswerTable()) {
        SCOPED_TRACE(row.strSkin);
        auto pSkin = row.make();
        CExtPaintManagerOffice2007_Impl& pm = *pSkin;
        EXPECT_EQ(row.nCaptionExtra, pm.GetRibbonContextTabHeight(1));
        EXPECT_EQ(0, pm.GetRibbonContextTabHeight(0));
        EXPECT_EQ(row.bContextualFramed, pm.IsRibbonContextualTabFramed());
        // The tabs keep their own text colour.
        EXPECT_EQ(COLORREF(-1), pm.GetRibbonTabTextColor());
        EXPECT_EQ(DT_CENTER | DT_VCENTER | DT_SINGLELINE, pm.GetRibbonFileMenuItemHeight());
        EXPECT_EQ(row.bCaptionIntegration, pm.IsRibbonCaptionIntegrationOn());
        EXPECT_EQ(row.nQuickAccessOffset, pm.GetRibbonQuickAccessBarOffset(nullptr));

        // The ellipsis button: the skin's width by the cell height; without the skin the
        // base's 17 x 15.
        RcCodedStrip(pm.m_bmpRibbonCaptionButton, 4, 15, row.nEllipsisCell);
        SIZE size = { 0, 0 };
        pm.GetBarEllipsisButtonSize(size, nullptr);
        EXPECT_EQ(15, size.cx);
        EXPECT_EQ(row.nEllipsisCell, size.cy);
        pm.m_bmpRibbonCaptionButton.Empty();
        pm.GetBarEllipsisButtonSize(size, nullptr);
        EXPECT_EQ(17, size.cx);
        EXPECT_EQ(15, size.cy);

        // The customise button off a ribbon bar: the skin's width by its cell height.
        RcCodedStrip(pm.m_bmpRibbonPageButton, 3, 13, row.nCustomizeCell);
        RcBarButton customise;
        EXPECT_TRUE(pm.MeasureRibbonQuickAccessExpandButton(nullptr, &customise));
        EXPECT_EQ(13, customise.m_sizeSet.cx);
        EXPECT_EQ(row.nCustomizeCell, customise.m_sizeSet.cy);
    }
}

TEST(Ribbon07Answers, QuickAccessOffsetScalesAt120Dpi)
{
    RcDpiScope dpi(120);
    auto pR3 = RcSkin<CExtPaintManagerOffice2007_R3_LunaBlue>();
    EXPECT_EQ(25, pR3->GetRibbonQuickAccessBarOffset(nullptr));
    auto pR2 = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    EXPECT_EQ(0, pR2->GetRibbonQuickAccessBarOffset(nullptr));
}

// R3's customise button moves by (10, 0) on a bar whose quick access bar is above the ribbon
// and covers a caption area; elsewhere it stays.
TEST(Ribbon07Answers, CustomiseButtonOffset)
{
    auto pR3 = RcSkin<CExtPaintManagerOffice2007_R3_LunaBlue>();
    auto pR1 = RcSkin<CExtPaintManagerOffice2007_R1>();
    RcRibbonBar bar;
    RcBarButton customise;
    customise.m_pBar = &bar;
    struct Case
    {
        bool bQuickAccessAbove;
        int nCaptionOffset;
        CExtPaintManagerOffice2007_Impl* pPM;
        SIZE sizeExpected;
    } cases[] = {
        { true, 30, pR3.get(), { 10, 0 } },
        { false, 30, pR3.get(), { 0, 0 } },
        { true, 0, pR3.get(), { 0, 0 } },
        { true, 30, pR1.get(), { 0, 0 } },
    };
    for (const Case& c : cases) {
        bar.m_bQuickAccessAbove = c.bQuickAccessAbove;
        bar.m_nCaptionOffset = c.nCaptionOffset;
        SIZE size = { -1, -1 };
        c.pPM->GetRibbonQuickAccessExpandButtonPadding(size, reinterpret_cast<LPARAM>(&customise));
        EXPECT_EQ(c.sizeExpected.cx, size.cx);
        EXPECT_EQ(c.sizeExpected.cy, size.cy);
    }
    // The size grows by the offset.
    bar.m_bQuickAccessAbove = true;
    bar.m_nCaptionOffset = 30;
    RcCodedStrip(pR3->m_bmpRibbonPageButton, 3, 13, 22);
    pR3->MeasureRibbonQuickAccessExpandButton(nullptr, &customise);
    EXPECT_EQ(23, customise.m_sizeSet.cx);
    EXPECT_EQ(22, customise.m_sizeSet.cy);
}

// A launcher on a page of every skin but R1 is allowed; R1 asks the page's state.
TEST(Ribbon07Answers, RibbonPageStateQuery)
{
    RcRibbonBar bar;
    RcBarButton launcher;
    launcher.m_pBar = &bar;
    bar.m_nPageState = 0x01;   // in a popup, captions not kept
    auto pR1 = RcSkin<CExtPaintManagerOffice2007_R1>();
    auto pR2 = RcSkin<CExtPaintManagerOffice2007_R2_Silver>();
    EXPECT_FALSE(pR1->IsRibbonDialogLauncherVisible(&launcher));
    EXPECT_TRUE(pR2->IsRibbonDialogLauncherVisible(&launcher));
    bar.m_nPageState = 0x03;
    EXPECT_TRUE(pR1->IsRibbonDialogLauncherVisible(&launcher));
    RcBarButton loose;
    EXPECT_FALSE(pR1->IsRibbonDialogLauncherVisible(&loose));
}

// ---- buttons drawn from coded rows ------------------------------------------------------------

// The ellipsis button's rows: disabled, normal, hot, pressed (R1: 0, 0, 1, 2; R2: 3, 0, 1, 2).
TEST(Ribbon07Buttons, EllipsisRowsByState)
{
    struct Case
    {
        bool bEnabled, bHover, bPressed;
        int nRowR1, nRowR2;
    } cases[] = {
        { false, false, false, 0, 3 },
        { true, false, false, 0, 0 },
        { true, true, false, 1, 1 },
        { true, true, true, 2, 2 },
    };
    auto pR1 = RcSkin<CExtPaintManagerOffice2007_R1>();
    auto pR2 = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    RcCodedStrip(pR1->m_bmpRibbonCaptionButton, 4, 15, 12);
    RcCodedStrip(pR2->m_bmpRibbonCaptionButton, 4, 15, 14);
    for (const Case& c : cases) {
        RcBarButton button;
        button.m_rc = RECT{ 10, 10, 40, 30 };
        button.m_bEnabled = c.bEnabled;
        button.m_bHover = c.bHover;
        button.m_bPressed = c.bPressed;
        PixelCanvas canvas(60, 40, kBack);
        pR1->PaintBarEllipsisButton(canvas.dc(), &button);
        EXPECT_EQ(c.nRowR1, RcCellOf(canvas.At(25, 20)));
        canvas.Fill(kBack);
        pR2->PaintBarEllipsisButton(canvas.dc(), &button);
        EXPECT_EQ(c.nRowR2, RcCellOf(canvas.At(25, 20)));
        EXPECT_EQ(kBack, canvas.At(9, 20)) << "nothing outside the button";
    }
}

// The customise button's rows: normal 0, hovered or tracked 1, pressed 2; it has no disabled
// row, so a disabled button shows the same rows.
TEST(Ribbon07Buttons, CustomiseRowsByState)
{
    auto pR2 = RcSkin<CExtPaintManagerOffice2007_R2_Obsidian>();
    RcCodedStrip(pR2->m_bmpRibbonPageButton, 3, 13, 22);
    struct Case
    {
        bool bHover, bPressed, bTracked, bEnabled;
        int nRow;
    } cases[] = { { false, false, false, true, 0 }, { true, false, false, true, 1 },
                  { false, false, true, true, 1 },  { true, true, false, true, 2 },
                  { false, false, false, false, 0 }, { true, false, false, false, 1 },
                  { true, true, false, false, 2 } };
    for (const Case& c : cases) {
        RcBarButton button;
        button.m_rc = RECT{ 5, 5, 18, 27 };
        button.m_bHover = c.bHover;
        button.m_bPressed = c.bPressed;
        button.m_bTracked = c.bTracked;
        button.m_bEnabled = c.bEnabled;
        PixelCanvas canvas(30, 40, kBack);
        pR2->PaintRibbonQuickAccessExpandButton(canvas.dc(), &button);
        EXPECT_EQ(c.nRow, RcCellOf(canvas.At(11, 16)));
    }
}

// ---- the file menu's footer buttons ----------------------------------------------------------

// A text exactly nWidth pixels wide in the font: a run of one letter and a run of another,
// checked by measuring the whole text; empty when no pair of letters makes it.
CString TextOfWidth(HFONT hFont, int nWidth)
{
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    auto width = [&](const CString& s) {
        SIZE size = { 0, 0 };
        ::GetTextExtentPoint32A(hDC, s, s.GetLength(), &size);
        return int(size.cx);
    };
    CString strFound;
    const char* arrLetters = "mwnoeaitlr";
    for (const char* a = arrLetters; *a != '\0' && strFound.IsEmpty(); ++a)
        for (const char* b = arrLetters; *b != '\0' && strFound.IsEmpty(); ++b)
            for (int na = 0; na <= nWidth && strFound.IsEmpty(); ++na) {
                CString s;
                for (int i = 0; i < na; ++i)
                    s += *a;
                if (width(s) > nWidth)
                    break;
                while (width(s) < nWidth)
                    s += *b;
                if (width(s) == nWidth)
                    strFound = s;
            }
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return strFound;
}

TEST(Ribbon07FooterButtons, MeasureTextIconAndRoom)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    const CString strText = TextOfWidth(pSkin->m_arrTextFonts[0], 40);
    ASSERT_FALSE(strText.IsEmpty()) << "a text 40 pixels wide";
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateFilled(RGB(200, 0, 0), SIZE{ 16, 16 });
    struct Case
    {
        CExtCmdIcon* pIcon;
        int nWidth;
    } cases[] = { { &icon, 79 }, { nullptr, 60 } };
    for (const Case& c : cases) {
        CExtPmRibbonFileMenuButtonData data;
        EXPECT_EQ(c.nWidth, pSkin->PaintRibbonFileMenuItem(&data, c.pIcon, strText));
        EXPECT_EQ(c.nWidth, data.m_nWidth);
        EXPECT_EQ(0x04, data.m_nFlags & 0x04) << "answered";
    }
}

// The first tool-group skin's row for pressed (2), hot (3) or neither (0); the icon in the
// matching state 10 pixels in, the text 3 pixels after it.
TEST(Ribbon07FooterButtons, PaintRowsIconAndText)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    RcCodedStrip(pSkin->m_arrBmpRibbonButtons[0], 5, 22, 22);
    pSkin->m_arrRibbonTextColors[1] = RGB(255, 0, 255);
    RcFont font;
    const HFONT hSaved = pSkin->m_arrTextFonts[0];
    pSkin->m_arrTextFonts[0] = font.Get();
    CExtCmdIcon icon;
    RcStateIcon(icon, 16, 16);
    struct Case
    {
        BYTE nFlags;
        int nRow, nIconState;
    } cases[] = { { 0x00, 0, CExtCmdIcon::__PAINT_NORMAL },
                  { 0x01, 3, CExtCmdIcon::__PAINT_HOVER },
                  { 0x02, 2, CExtCmdIcon::__PAINT_PRESSED },
                  { 0x03, 2, CExtCmdIcon::__PAINT_PRESSED } };
    for (const Case& c : cases) {
        PixelCanvas canvas(140, 40, kBack);
        CExtPmRibbonFileMenuButtonData data;
        data.m_pDC = &canvas.dc();
        data.m_rcButton = RECT{ 5, 5, 125, 31 };
        data.m_nFlags = c.nFlags;
        pSkin->PaintRibbonFileMenuItem(&data, &icon, "Optionen");
        EXPECT_EQ(c.nRow, RcCellOf(canvas.At(8, 18))) << int(c.nFlags);
        EXPECT_EQ(c.nIconState, RcIconStateOf(canvas.At(15 + 8, 18)));
        const RECT rcText = canvas.BoundsOf(RGB(255, 0, 255), RECT{ 0, 0, 140, 40 });
        EXPECT_GE(rcText.left, 15 + 16 + 3);
        EXPECT_LE(rcText.right, 115);
        EXPECT_FALSE(::IsRectEmpty(&rcText)) << "the text is drawn";
    }
    pSkin->m_arrTextFonts[0] = hSaved;
}

// ---- the caption title -------------------------------------------------------------------------

struct TitleRun
{
    RECT rcRed, rcBlue;
};

TitleRun PaintTitle(CExtPaintManagerOffice2007_Impl& pm, const RcFont& font, const char* strText,
                    const char* strMarker, const RECT& rc, CWnd* pBar, int cx = 400)
{
    pm.m_arrRibbonTitleColors[0] = RGB(255, 0, 0);
    pm.m_arrRibbonTitleColors[1] = RGB(0, 0, 255);
    RcCaptionFontScope fontScope(pm, font.Get());
    PixelCanvas canvas(cx, 40, RGB(255, 255, 255));
    CExtPmRibbonCaptionTextData data(&canvas.dc(), true, strText, rc, strMarker, pBar);
    pm.PaintRibbonFileMenu(&data);
    const RECT rcAll = { 0, 0, cx, 40 };
    return TitleRun{ canvas.BoundsOf(RGB(255, 0, 0), rcAll), canvas.BoundsOf(RGB(0, 0, 255), rcAll) };
}

TEST(Ribbon07CaptionTitle, MarkerSplitsTitleAndHighlight)
{
    RcFont font;
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    const RECT rc = { 50, 5, 350, 35 };
    const int wHead = font.Width("Doc"), wMarker = font.Width(" - "), wTail = font.Width("App");

    // Head and marker in the title colour, the tail highlighted, all centred as one.
    {
        const TitleRun run = PaintTitle(*pSkin, font, "Doc - App", " - ", rc, nullptr);
        const int x0 = rc.left + (300 - (wHead + wMarker + wTail)) / 2;
        EXPECT_GE(run.rcRed.left, x0);
        EXPECT_LE(run.rcRed.right, x0 + wHead + wMarker);
        EXPECT_GE(run.rcBlue.left, x0 + wHead + wMarker);
        EXPECT_LE(run.rcBlue.right, x0 + wHead + wMarker + wTail);
        EXPECT_FALSE(::IsRectEmpty(&run.rcBlue));
        EXPECT_LT(run.rcRed.left, x0 + wHead) << "the head is drawn";
    }
    // A marker at the very end: the head alone, centred, nothing highlighted.
    {
        const TitleRun run = PaintTitle(*pSkin, font, "Doc - ", " - ", rc, nullptr);
        const int x0 = rc.left + (300 - wHead) / 2;
        EXPECT_TRUE(::IsRectEmpty(&run.rcBlue));
        EXPECT_GE(run.rcRed.left, x0);
        EXPECT_LE(run.rcRed.right, x0 + wHead);
    }
    // No marker in the text: the whole text centred in the title colour.
    {
        const int wAll = font.Width("Doc + App");
        const TitleRun run = PaintTitle(*pSkin, font, "Doc + App", " - ", rc, nullptr);
        const int x0 = rc.left + (300 - wAll) / 2;
        EXPECT_TRUE(::IsRectEmpty(&run.rcBlue));
        EXPECT_GE(run.rcRed.left, x0);
        EXPECT_LE(run.rcRed.right, x0 + wAll);
        EXPECT_GT(run.rcRed.right, x0 + wAll - font.Width("p") - 1) << "the tail is there too";
    }
}

// Right-to-left bars: every skin but R1 mirrors the rectangle inside the bar, and a right
// alignment becomes a left one.
TEST(Ribbon07CaptionTitle, RightToLeftBars)
{
    RcFont font;
    RcWindow rtl(WS_EX_LAYOUTRTL, false, 400, 40);
    RECT rcClient;
    ::GetClientRect(rtl.m_hWnd, &rcClient);
    ASSERT_EQ(400, rcClient.right);
    const RECT rc = { 10, 5, 170, 35 };
    const RECT rcMirrored = { 400 - 170, 5, 400 - 10, 35 };
    const int wAll = font.Width("Doc - App");

    auto pR2 = RcSkin<CExtPaintManagerOffice2007_R2_Silver>();
    TitleRun run = PaintTitle(*pR2, font, "Doc - App", " - ", rc, rtl.Wnd());
    EXPECT_GE(run.rcRed.left, rcMirrored.left);
    EXPECT_LE(run.rcBlue.right, rcMirrored.right);

    auto pR1 = RcSkin<CExtPaintManagerOffice2007_R1>();
    run = PaintTitle(*pR1, font, "Doc - App", " - ", rc, rtl.Wnd());
    EXPECT_GE(run.rcRed.left, rc.left);
    EXPECT_LE(run.rcBlue.right, rc.right);

    // A right-aligned format turns left-aligned: the title starts at the mirrored left edge.
    pR2->m_nRibbonPageButtonExtent = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    run = PaintTitle(*pR2, font, "Doc - App", " - ", rc, rtl.Wnd());
    EXPECT_GE(run.rcRed.left, rcMirrored.left);
    EXPECT_LE(run.rcRed.left, rcMirrored.left + 2);
    EXPECT_LE(run.rcBlue.right, rcMirrored.left + wAll);
    // Left to right the same format stays right-aligned.
    run = PaintTitle(*pR2, font, "Doc - App", " - ", rc, nullptr);
    EXPECT_GE(run.rcRed.left, rc.right - wAll);
    EXPECT_LE(run.rcBlue.right, rc.right);
}

// ---- the file button's regions ----------------------------------------------------------------

// A 6 x 3 shape: magenta at (0,0) and (5,0), green at (0,2).
void ShapeWithKeys(CExtBitmap& bmp)
{
    bmp.Empty();
    ASSERT_TRUE(bmp.CreateFilled(RGB(90, 90, 90), SIZE{ 6, 3 }));
    const RGBQUAD magenta = { 255, 0, 255, 255 }, green = { 0, 255, 0, 255 };
    bmp.SetPixel(0, 0, &magenta);
    bmp.SetPixel(5, 0, &magenta);
    bmp.SetPixel(0, 2, &green);
    bmp.OnContentChanged();
}

bool In(HRGN hRgn, int x, int y)
{
    return hRgn != nullptr && ::PtInRegion(hRgn, x, y) != FALSE;
}

TEST(Ribbon07FileRegions, ShapeWithoutKeyColours)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    ShapeWithKeys(pSkin->m_bmpRibbonFileButtonShape);
    RcWindow ltr(0, false), rtl(WS_EX_LAYOUTRTL, false), maximized(0, true);
    ASSERT_TRUE(::IsZoomed(maximized.m_hWnd));

    EXPECT_EQ(nullptr, pSkin->GetRibbonFileButtonRegion(maximized.Wnd()));
    HRGN hShape = pSkin->GetRibbonFileButtonRegion(ltr.Wnd());
    ASSERT_NE(nullptr, hShape);
    EXPECT_FALSE(In(hShape, 0, 0));
    EXPECT_FALSE(In(hShape, 5, 0));
    EXPECT_TRUE(In(hShape, 0, 2)) << "green belongs to the shape";
    EXPECT_TRUE(In(hShape, 3, 1));
    EXPECT_FALSE(In(hShape, 6, 1)) << "nothing beyond the bitmap";

    // Asked right to left first: the mirrored hot region; a left-to-right window still gets
    // the unmirrored one.
    HRGN hHotRtl = pSkin->GetRibbonFileButtonHotRegion(rtl.Wnd());
    HRGN hHotLtr = pSkin->GetRibbonFileButtonHotRegion(ltr.Wnd());
    ASSERT_NE(nullptr, hHotRtl);
    ASSERT_NE(nullptr, hHotLtr);
    EXPECT_FALSE(In(hHotLtr, 0, 2));
    EXPECT_TRUE(In(hHotLtr, 5, 2));
    EXPECT_TRUE(In(hHotLtr, 0, 0)) << "magenta belongs to the hot region";
    EXPECT_FALSE(In(hHotRtl, 5, 2));
    EXPECT_TRUE(In(hHotRtl, 0, 2));

    // A later skin change keeps the regions made first.
    pSkin->m_bmpRibbonFileButtonShape.Empty();
    ASSERT_TRUE(pSkin->m_bmpRibbonFileButtonShape.CreateFilled(RGB(255, 0, 255), SIZE{ 6, 3 }));
    HRGN hAgain = pSkin->GetRibbonFileButtonRegion(ltr.Wnd());
    HRGN hHotAgain = pSkin->GetRibbonFileButtonHotRegion(ltr.Wnd());
    EXPECT_TRUE(In(hAgain, 3, 1));
    EXPECT_FALSE(In(hHotAgain, 0, 2));
    for (HRGN h : { hShape, hHotRtl, hHotLtr, hAgain, hHotAgain })
        ::DeleteObject(h);
}

TEST(Ribbon07FileRegions, EmptyShapeGivesNone)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R1>();
    pSkin->m_bmpRibbonFileButtonShape.Empty();
    RcWindow ltr(0, false);
    EXPECT_EQ(nullptr, pSkin->GetRibbonFileButtonRegion(ltr.Wnd()));
    EXPECT_EQ(nullptr, pSkin->GetRibbonFileButtonHotRegion(ltr.Wnd()));
}

// ---- the file button's face -------------------------------------------------------------------

struct FaceCase
{
    bool bTracked, bEnabled, bPressed, bHover;
    int nRow, nIconState;
};

const FaceCase kFaceCases[] = {
    { true, true, false, false, 1, CExtCmdIcon::__PAINT_HOVER },
    { false, true, true, false, 2, CExtCmdIcon::__PAINT_PRESSED },
    { false, true, false, true, 1, CExtCmdIcon::__PAINT_HOVER },
    { false, true, false, false, 0, CExtCmdIcon::__PAINT_NORMAL },
    { false, false, true, true, 0, CExtCmdIcon::__PAINT_DISABLED },
};

void SetFaceState(RcFileButton& button, const FaceCase& c)
{
    button.m_bTracked = c.bTracked;
    button.m_bEnabled = c.bEnabled;
    button.m_bPressed = c.bPressed;
    button.m_bHover = c.bHover;
}

TEST(Ribbon07FileButton, RowAndIconStateByState)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    RcCodedStrip(pSkin->m_bmpRibbonFileButton, 3, 46, 45);
    RcRibbonBar bar;
    CExtCmdIcon icon;
    RcStateIcon(icon, 16, 16);
    RcFileButton button;
    button.m_pBar = &bar;
    button.m_pIcon = &icon;
    button.m_rc = RECT{ 10, 10, 56, 55 };
    for (const FaceCase& c : kFaceCases) {
        SetFaceState(button, c);
        PixelCanvas canvas(70, 70, kBack);
        EXPECT_TRUE(pSkin->PaintRibbonFileButton(canvas.dc(), &button));
        EXPECT_EQ(c.nRow, RcCellOf(canvas.At(12, 12)));
        EXPECT_EQ(c.nIconState, RcIconStateOf(canvas.At(33, 32)));
    }
    // A button of another size gets the cell resampled over its whole rectangle.
    button.m_rc = RECT{ 10, 10, 40, 40 };
    SetFaceState(button, kFaceCases[3]);
    PixelCanvas canvas(70, 70, kBack);
    pSkin->PaintRibbonFileButton(canvas.dc(), &button);
    EXPECT_EQ(RECT({ 10, 10, 40, 40 }), canvas.BoundsNot(kBack, RECT{ 0, 0, 70, 70 }));
    // Off a ribbon bar nothing is drawn.
    RcFileButton loose;
    loose.m_rc = button.m_rc;
    EXPECT_FALSE(pSkin->PaintRibbonFileButton(canvas.dc(), &loose));
}

// R1: a flat text button; its two-row skin shows only while hot, tracked (row 0) or pressed
// (row 1), 2 pixels wider on the left and 1 on the right.
TEST(Ribbon07FileButton, R1FlatTextButton)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R1>();
    auto* pR1 = dynamic_cast<CExtPaintManagerOffice2007_R1*>(pSkin.get());
    RcCodedStrip(pR1->m_bmpRibbonFileButtonFlat, 2, 35, 22);
    RcFont font;
    RcRibbonBar bar;
    bar.m_hFont = font.Get();
    pSkin->m_arrRibbonTextColors[0] = RGB(255, 0, 255);
    RcFileButton button;
    button.m_pBar = &bar;
    button.m_rc = RECT{ 10, 5, 60, 27 };
    // Per kFaceCases: tracked, pressed, hot, idle, disabled.
    const int nFlat[] = { 0, 1, 0, -1, -1 };
    for (size_t i = 0; i < sizeof(nFlat) / sizeof(nFlat[0]); ++i) {
        SetFaceState(button, kFaceCases[i]);
        PixelCanvas canvas(80, 40, kBack);
        EXPECT_TRUE(pSkin->PaintRibbonFileButton(canvas.dc(), &button));
        EXPECT_EQ(nFlat[i], RcCellOf(canvas.At(9, 16))) << i;
        EXPECT_EQ(nFlat[i] < 0 ? kBack : RcCell(nFlat[i]), canvas.At(8, 16));
        EXPECT_EQ(kBack, canvas.At(7, 16));
        const RECT rcText = canvas.BoundsOf(RGB(255, 0, 255), RECT{ 0, 0, 80, 40 });
        EXPECT_FALSE(::IsRectEmpty(&rcText)) << "the caption";
        EXPECT_LE(rcText.right, 61 - 3);
    }
}

// The family's text file button (bar option bit 0): the cell as a frame, white text inside
// the margins 5, 3, 5, 3, no icon.
TEST(Ribbon07FileButton, Office2010TextFileButton)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2010_R1>();
    RcCodedStrip(pSkin->m_bmpRibbonFileButton, 3, 56, 24);
    pSkin->m_nRibbonFileButtonStateHeight = 24;
    RcFont font;
    RcRibbonBar bar;
    bar.m_hFont = font.Get();
    bar.m_nOptions = 0x01;
    CExtCmdIcon icon;
    RcStateIcon(icon, 16, 16);
    RcFileButton button;
    button.m_pBar = &bar;
    button.m_pIcon = &icon;
    button.m_strText = "DATEI";
    button.m_rc = RECT{ 10, 10, 80, 34 };
    PixelCanvas canvas(100, 50, kBack);
    EXPECT_TRUE(pSkin->PaintRibbonFileButton(canvas.dc(), &button));
    const RECT rcWhite = canvas.BoundsOf(RGB(255, 255, 255), RECT{ 0, 0, 100, 50 });
    ASSERT_FALSE(::IsRectEmpty(&rcWhite)) << "white text";
    EXPECT_GE(rcWhite.left, 15);
    EXPECT_LE(rcWhite.right, 75);
    EXPECT_GE(rcWhite.top, 13);
    EXPECT_LE(rcWhite.bottom, 31);
    for (int nState = 0; nState < 4; ++nState)
        EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(RcIconState(nState), RECT{ 0, 0, 100, 50 })));
    EXPECT_EQ(0, RcCellOf(canvas.At(11, 22))) << "the normal cell";
}

// ---- the file button's layout ------------------------------------------------------------------

TEST(Ribbon07FileButton, LayoutBySkin)
{
    RcRibbonBar bar;
    RcFileButton button;
    button.m_pBar = &bar;
    PixelCanvas canvas(10, 10);
    auto pR1 = RcSkin<CExtPaintManagerOffice2007_R1>();
    EXPECT_FALSE(pR1->LayoutRibbonFileButton(canvas.dc(), 0, &button));

    auto pR2 = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    RcCodedStrip(pR2->m_bmpRibbonFileButton, 3, 46, 45);
    // Not in the caption, integration off: at the top left, the skin's width by a cell.
    ASSERT_TRUE(pR2->LayoutRibbonFileButton(canvas.dc(), 0, &button));
    EXPECT_EQ(RECT({ 0, 0, 46, 45 }), button.m_rcLaidOut);
    EXPECT_EQ(46, button.m_sizeLaidOut.cx);
    // Integration on while the ribbon does not skin the frame: below the caption area and the
    // extra value.
    bar.m_bIntegration = true;
    bar.m_nCaptionOffset = 30;
    bar.m_nCaptionExtra = 4;
    pR2->LayoutRibbonFileButton(canvas.dc(), 0, &button);
    EXPECT_EQ(RECT({ 0, 34, 46, 79 }), button.m_rcLaidOut);
    // In the caption (not maximised): R2 moves by (3, 6), R3 by (0, 3).
    bar.m_bBridge = bar.m_bSkinsFrame = true;
    pR2->LayoutRibbonFileButton(canvas.dc(), 0, &button);
    EXPECT_EQ(RECT({ 3, 6, 49, 51 }), button.m_rcLaidOut);
    auto pR3 = RcSkin<CExtPaintManagerOffice2007_R3_Obsidian>();
    RcCodedStrip(pR3->m_bmpRibbonFileButton, 3, 46, 45);
    pR3->LayoutRibbonFileButton(canvas.dc(), 0, &button);
    EXPECT_EQ(RECT({ 0, 3, 46, 48 }), button.m_rcLaidOut);
}

// ---- glass and caption geometry ------------------------------------------------------------------

// A quick access button in the caption moves down by 2 (3 when the bar's parent is
// maximised) only with composition on, caption integration, the ribbon in the caption and
// the quick access bar above it.
TEST(Ribbon07Glass, QuickAccessButtonRect)
{
    auto pR2 = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    auto pR1 = RcSkin<CExtPaintManagerOffice2007_R1>();
    RcRibbonBar bar;
    RcBarButton button;
    button.m_pBar = &bar;
    bar.m_bBridge = bar.m_bSkinsFrame = true;
    bar.m_bQuickAccessAbove = true;
    struct Case
    {
        bool bComposition, bInCaption, bAbove;
        CExtPaintManagerOffice2007_Impl* pPM;
        int dy;
    } cases[] = {
        { true, true, true, pR2.get(), 2 },
        { false, true, true, pR2.get(), 0 },
        { true, false, true, pR2.get(), 0 },
        { true, true, false, pR2.get(), 0 },
        { true, true, true, pR1.get(), 0 },
    };
    for (const Case& c : cases) {
        RcCompositionScope composition(c.bComposition);
        bar.m_bSkinsFrame = c.bInCaption;
        bar.m_bQuickAccessAbove = c.bAbove;
        RECT rc = { 10, 10, 30, 30 };
        c.pPM->AdjustRibbonQuickAccessButtonRect(&button, rc);
        EXPECT_EQ(10 + c.dy, rc.top);
        EXPECT_EQ(10, rc.left);
    }
}

// With a maximised frame: the quick access button moves down by 3; the caption title moves
// down by 3 only when the ribbon is not in the caption.
TEST(Ribbon07Glass, MaximisedFrameShifts)
{
    auto pR2 = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    RcCompositionScope composition(true);
    for (bool bMaximized : { false, true }) {
        SCOPED_TRACE(bMaximized ? "maximised" : "normal");
        RcBarInFrame frame(bMaximized);
        ASSERT_EQ(bMaximized, ::IsZoomed(frame.m_frame.m_hWnd) != FALSE);
        RcRibbonBar& bar = frame.m_bar;
        bar.m_bBridge = bar.m_bSkinsFrame = true;
        bar.m_bQuickAccessAbove = true;
        RcBarButton button;
        button.m_pBar = &bar;
        RECT rc = { 10, 10, 30, 30 };
        pR2->AdjustRibbonQuickAccessButtonRect(&button, rc);
        EXPECT_EQ(bMaximized ? 13 : 12, rc.top);

        RECT rcTitle = { 50, 4, 250, 26 };
        pR2->AdjustRibbonCaptionTextRect(rcTitle, &bar);
        EXPECT_EQ(4, rcTitle.top) << "in the caption";
        bar.m_bSkinsFrame = false;
        pR2->AdjustRibbonCaptionTextRect(rcTitle, &bar);
        EXPECT_EQ(bMaximized ? 7 : 4, rcTitle.top);
        EXPECT_EQ(50, rcTitle.left);
    }
}

// Composition on, a tab-strip skin and the ribbon in the caption: the family blends the skin
// over the strip raised to the client's top; without composition it fills the strip with the
// active or inactive colour.
TEST(Ribbon07Glass, TabStripBackground)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2010_R1>();
    RcCodedStrip(pSkin->m_bmpRibbonTabStrip, 1, 40, 36);
    pSkin->m_arrRibbonBackColors[0] = RGB(200, 0, 0);
    pSkin->m_arrRibbonBackColors[1] = RGB(0, 200, 0);
    RcRibbonBar bar;
    bar.m_bBridge = bar.m_bSkinsFrame = true;
    const RECT rcClient = { 0, 0, 120, 60 }, rcStrip = { 0, 20, 120, 44 };
    auto paint = [&](PixelCanvas& canvas) {
        pSkin->PaintRibbonTabBackground(reinterpret_cast<LPARAM>(&canvas.dc()),
                                        reinterpret_cast<LPARAM>(&rcClient),
                                        reinterpret_cast<LPARAM>(&rcStrip), 0,
                                        reinterpret_cast<LPARAM>(static_cast<CObject*>(&bar)), 0);
    };
    {
        RcCompositionScope composition(true);
        PixelCanvas canvas(120, 60, kBack);
        paint(canvas);
        EXPECT_EQ(RECT({ 0, 0, 120, 44 }), canvas.BoundsOf(RcCell(0), RECT{ 0, 0, 120, 60 }));
    }
    {
        RcCompositionScope composition(false);
        PixelCanvas canvas(120, 60, kBack);
        paint(canvas);
        EXPECT_EQ(rcStrip, canvas.BoundsOf(RGB(200, 0, 0), RECT{ 0, 0, 120, 60 }));
        bar.m_bFrameActive = false;
        paint(canvas);
        EXPECT_EQ(rcStrip, canvas.BoundsOf(RGB(0, 200, 0), RECT{ 0, 0, 120, 60 }));
    }
    // The Office 2007 skins leave the strip alone.
    auto pR2 = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    RcCompositionScope composition(true);
    PixelCanvas canvas(120, 60, kBack);
    pR2->PaintRibbonTabBackground(reinterpret_cast<LPARAM>(&canvas.dc()),
                                  reinterpret_cast<LPARAM>(&rcClient),
                                  reinterpret_cast<LPARAM>(&rcStrip), 0,
                                  reinterpret_cast<LPARAM>(static_cast<CObject*>(&bar)), 0);
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kBack, RECT{ 0, 0, 120, 60 })));
}

// The quick access bar's pieces in the caption: R3 draws its left and right skins moved by
// (4, -2) and one pixel taller (nothing while the quick access bar stands below the ribbon);
// R2 its active fallback skins moved by (8, -1), 4 pixels lower.
TEST(Ribbon07Glass, CaptionBarPieces)
{
    RcRibbonBar bar;
    bar.m_bBridge = bar.m_bSkinsFrame = bar.m_bCaptionBar = true;
    bar.m_bQuickAccessAbove = true;
    RcCompositionScope composition(true);
    {
        auto pR3 = RcSkin<CExtPaintManagerOffice2007_R3_LunaBlue>();
        RcCodedStrip(pR3->m_arrBmpRibbonQuickAccessSides[0], 1, 60, 26);
        RcCodedStrip(pR3->m_arrBmpRibbonQuickAccessSides[1], 1, 50, 26);
        // The right piece in another colour.
        pR3->m_arrBmpRibbonQuickAccessSides[1].Empty();
        pR3->m_arrBmpRibbonQuickAccessSides[1].CreateFilled(RcCell(3), SIZE{ 50, 26 });
        PixelCanvas canvas(300, 60, kBack);
        pR3->PaintRibbonFrameCaption(canvas.dc(), true, 200, true, nullptr, nullptr, &bar);
        // Left: 60 wide from x = 4, from y = -2 to 27; right: from 64 to 200 + 15 + 4.
        EXPECT_EQ(RECT({ 4, 0, 64, 25 }), canvas.BoundsOf(RcCell(0), RECT{ 0, 0, 300, 60 }));
        EXPECT_EQ(RECT({ 64, 0, 219, 25 }), canvas.BoundsOf(RcCell(3), RECT{ 0, 0, 300, 60 }));
        bar.m_bQuickAccessAbove = false;
        PixelCanvas below(300, 60, kBack);
        pR3->PaintRibbonFrameCaption(below.dc(), true, 200, true, nullptr, nullptr, &bar);
        EXPECT_TRUE(IsZeroRect(below.BoundsNot(kBack, RECT{ 0, 0, 300, 60 })));
        bar.m_bQuickAccessAbove = true;
    }
    {
        auto pR2 = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
        pR2->m_arrBmpRibbonQuickAccessFallback[0].Empty();
        pR2->m_arrBmpRibbonQuickAccessFallback[0].CreateFilled(RcCell(1), SIZE{ 47, 26 });
        pR2->m_arrBmpRibbonQuickAccessFallback[1].Empty();
        pR2->m_arrBmpRibbonQuickAccessFallback[1].CreateFilled(RcCell(2), SIZE{ 47, 26 });
        pR2->m_arrRibbonFileMargins[0] = pR2->m_arrRibbonFileMargins[1] = RECT{ 2, 2, 2, 2 };
        PixelCanvas canvas(300, 60, kBack);
        pR2->PaintRibbonFrameCaption(canvas.dc(), true, 100, true, nullptr, nullptr, &bar);
        // Left from x = 8, y = -1 + 4 to 25; right up to 115 - 30 + 8.
        EXPECT_EQ(RECT({ 8, 3, 55, 25 }), canvas.BoundsOf(RcCell(1), RECT{ 0, 0, 300, 60 }));
        EXPECT_EQ(RECT({ 55, 3, 93, 25 }), canvas.BoundsOf(RcCell(2), RECT{ 0, 0, 300, 60 }));
    }
}

// The frame's icon left of the title in the caption: R1 at SM_CXFRAME from the title's left,
// vertically centred; the Office 2010 family at the system-menu place moved right by
// SM_CXFRAME - 2 and 1 pixel lower than centred (not maximised), followed by the two
// separator lines 2 and 3 pixels right of it when the bar shows its caption bar.
TEST(Ribbon07Glass, CaptionIconAndSeparator)
{
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateFilled(RGB(250, 120, 0), SIZE{ 16, 16 });
    const RECT rcTitle = { 100, 0, 400, 30 };
    const int nFrame = ::GetSystemMetrics(SM_CXFRAME);
    {
        auto pR1 = RcSkin<CExtPaintManagerOffice2007_R1>();
        RcRibbonBar bar;
        bar.m_bBridge = bar.m_bSkinsFrame = true;
        bar.m_pFrameIcon = &icon;
        PixelCanvas canvas(420, 40, kBack);
        pR1->PaintRibbonFrameCaption(canvas.dc(), true, 0, true, &rcTitle, "Telv", &bar);
        const RECT rcIcon = { 100 + nFrame, 7, 100 + nFrame + 16, 23 };
        EXPECT_EQ(rcIcon, canvas.BoundsOf(RGB(250, 120, 0), RECT{ 0, 0, 420, 40 }));
    }
    {
        auto p2010 = RcSkin<CExtPaintManagerOffice2010_R1>();
        RcRibbonBar bar;
        bar.m_bBridge = bar.m_bSkinsFrame = bar.m_bIntegration = true;
        bar.m_bQuickAccessAbove = true;
        bar.m_pFrameIcon = &icon;
        bar.m_rcSystemMenu = RECT{ 4, 4, 24, 24 };
        PixelCanvas canvas(420, 40, kBack);
        p2010->PaintRibbonFrameCaption(canvas.dc(), true, 0, true, &rcTitle, "Telv", &bar);
        const int x = 4 + nFrame - 2, y = (30 - 16) / 2 - 2 + 3;
        EXPECT_EQ(RECT({ x, y, x + 16, y + 16 }),
                  canvas.BoundsOf(RGB(250, 120, 0), RECT{ 0, 0, 420, 40 }));
        EXPECT_EQ(RECT({ x + 18, y, x + 19, y + 16 }),
                  canvas.BoundsOf(RGB(64, 64, 64), RECT{ 0, 0, 100, 40 }));
        EXPECT_EQ(RECT({ x + 19, y, x + 20, y + 16 }),
                  canvas.BoundsOf(RGB(128, 128, 128), RECT{ 0, 0, 100, 40 }));
    }
}

// A look that notes the device context and the glass flag the tab painter gets, and marks
// the tab's rectangle in a colour of its own.
class TabNotingLook : public ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>
{
public:
    TabNotingLook() : ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>(false) {}
    static constexpr COLORREF kMark = RGB(11, 222, 33);
    int m_nCalls = 0;
    HDC m_hDC = nullptr;
    bool m_bOnGlass = false;
    using ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>::PaintTabItem;
    void PaintTabItem(CDC& dc, const RECT&, bool, bool, bool, bool, bool, bool, bool,
                      const RECT& rcItem, int, int, HFONT, LPCTSTR, CExtCmdIcon*, CObject*, LPARAM,
                      COLORREF, COLORREF, COLORREF, COLORREF, COLORREF, bool bOnGlass) override
    {
        ++m_nCalls;
        m_hDC = dc.GetSafeHdc();
        m_bOnGlass = bOnGlass;
        HBRUSH hBrush = ::CreateSolidBrush(kMark);
        ::FillRect(m_hDC, &rcItem, hBrush);
        ::DeleteObject(hBrush);
    }
};

// With composition on and the ribbon in the caption the tab is painted into a buffer of its
// own, told it is on glass, and the buffer lands on the tab's rectangle; without composition
// it is painted straight into the caller's device context, not on glass.
TEST(Ribbon07Glass, TabOnGlassGoesThroughABuffer)
{
    TabNotingLook look;
    RcRibbonBar bar;
    bar.m_bBridge = bar.m_bSkinsFrame = true;
    RcBarButton tab;
    tab.m_pBar = &bar;
    const RECT rc = { 10, 4, 80, 28 };
    for (bool bComposition : { true, false }) {
        SCOPED_TRACE(bComposition ? "composition on" : "composition off");
        RcCompositionScope composition(bComposition);
        PixelCanvas canvas(100, 40, kBack);
        look.m_nCalls = 0;
        look.PaintRibbonTabItem(canvas.dc(), rc, __EXT_TAB_SELECTED, "Start", nullptr,
                                COLORREF(-1), COLORREF(-1), &tab);
        ASSERT_EQ(1, look.m_nCalls);
        EXPECT_EQ(bComposition, look.m_hDC != canvas.dc().GetSafeHdc());
        EXPECT_EQ(bComposition, look.m_bOnGlass);
        EXPECT_EQ(rc, canvas.BoundsOf(TabNotingLook::kMark, RECT{ 0, 0, 100, 40 }));
    }
}

// The family's tab-strip skin on glass goes on left to right also into a right-to-left
// device context: a strip over the left half of the client lands on the left half of the
// pixels, and the context keeps its own layout afterwards.
TEST(Ribbon07Glass, TabStripSkinLeftToRightOnAMirroredContext)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2010_R1>();
    RcCodedStrip(pSkin->m_bmpRibbonTabStrip, 1, 40, 36);
    RcRibbonBar bar;
    bar.m_bBridge = bar.m_bSkinsFrame = true;
    const RECT rcClient = { 0, 0, 120, 60 }, rcStrip = { 0, 20, 60, 44 };
    RcCompositionScope composition(true);
    PixelCanvas canvas(120, 60, kBack);
    HDC hDC = canvas.dc().GetSafeHdc();
    ::SetLayout(hDC, LAYOUT_RTL);
    pSkin->PaintRibbonTabBackground(reinterpret_cast<LPARAM>(&canvas.dc()),
                                    reinterpret_cast<LPARAM>(&rcClient),
                                    reinterpret_cast<LPARAM>(&rcStrip), 0,
                                    reinterpret_cast<LPARAM>(static_cast<CObject*>(&bar)), 0);
    EXPECT_EQ(DWORD(LAYOUT_RTL), ::GetLayout(hDC) & LAYOUT_RTL);
    ::SetLayout(hDC, 0);
    EXPECT_EQ(RECT({ 0, 0, 60, 44 }), canvas.BoundsOf(RcCell(0), RECT{ 0, 0, 120, 60 }));
}

// A tab on glass is drawn through a buffer into the same place as without glass.
TEST(Ribbon07Glass, TabOnGlassSamePlace)
{
    auto pSkin = RcSkin<CExtPaintManagerOffice2007_R2_LunaBlue>();
    RcRibbonBar bar;
    bar.m_bBridge = bar.m_bSkinsFrame = true;
    RcBarButton tab;
    tab.m_pBar = &bar;
    const RECT rc = { 10, 4, 80, 28 };
    PixelCanvas plain(100, 40, kBack), glass(100, 40, kBack);
    {
        RcCompositionScope composition(false);
        pSkin->PaintRibbonTabItem(plain.dc(), rc, __EXT_TAB_SELECTED, "Start", nullptr,
                                  COLORREF(-1), COLORREF(-1), &tab);
    }
    {
        RcCompositionScope composition(true);
        pSkin->PaintRibbonTabItem(glass.dc(), rc, __EXT_TAB_SELECTED, "Start", nullptr,
                                  COLORREF(-1), COLORREF(-1), &tab);
    }
    const RECT rcPlain = plain.BoundsNot(kBack, RECT{ 0, 0, 100, 40 });
    EXPECT_FALSE(::IsRectEmpty(&rcPlain));
    EXPECT_EQ(rcPlain, glass.BoundsNot(kBack, RECT{ 0, 0, 100, 40 }));
    EXPECT_LE(rcPlain.right, rc.right);
    EXPECT_GE(rcPlain.top, rc.top);
}

} // namespace
