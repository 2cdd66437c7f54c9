// The native look's file button (visual styles answered by the test): the skin of its state
// stretched over the button with margins 2, 3, 3, 1, then the caption in white with the
// drop-down arrow, or the icon centred. The classic looks draw nothing and answer false.
#include "ExtCmdIcon.h"
#include "ExtPaintManager.h"
#include "FakeVisualStyles.h"
#include "PaintTestSupport.h"
#include "RibbonCaptionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Paints file buttons into off-screen canvases and judges them by their pixels. A FileButtonScene
// supplies frame, bar and button; a test sets the button's flags, icon or caption option and calls
// PaintRibbonFileButton. The result is compared with a picture blended from the manager's own
// skin, with a second picture lacking the caption, or searched for a marker colour. The fake
// visual styles are switched on before a manager is created, and a scene must report bMade before
// its button is used.
const COLORREF kFileButtonCanvas = RGB(10, 240, 10);
// A marker colour: BoundsOf finds the icon by it, and its absence shows that the disabled picture
// was drawn instead.
const COLORREF kFileButtonIcon = RGB(200, 0, 160);

// Visual styles stay on for this look, so its refusal to paint comes from high contrast alone.
class CHighContrastFileButtonLook : public CExtPaintManagerNativeXP
{
public:
    bool IsHighContrastMode() override { return true; }
};

// A ribbon in a plain frame with a file button at (4, 4) - (104, 28) of the canvas.
struct FileButtonScene
{
    // A constructor cannot ASSERT its way out of the test, so failure is left in bMade and pFile
    // may be null; each test checks bMade first. The font already exists here, because member
    // initialisers run before this body.
    explicit FileButtonScene(bool bRibbon)
    {
        if (bRibbon) {
            std::unique_ptr<CCaptionFactsRibbon> pRibbon;
            bMade = MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pRibbon);
            if (bMade)
                pRibbon->m_hFont = hFont;
            // Moved even after a failure, so that the destructor can still destroy a window that
            // was made.
            pBar = std::move(pRibbon);
        } else {
            bMade = MakeRibbonCaptionFrame<CRibbonCaptionPlainFrame>(pFrame, pBar);
        }
        if (!bMade)
            return;
        pFile = new CTestFileButton(pBar.get());
        bMade = pBar->InsertButtonObject(-1, pFile, false) != false;
        if (bMade)
            pFile->SetRect(CRect(4, 4, 104, 28));
    }
    // Windows go before the font they use, and the bar before its frame. The null checks cover a
    // scene whose construction stopped early.
    ~FileButtonScene()
    {
        if (pBar != nullptr)
            pBar->DestroyWindow();
        if (pFrame != nullptr)
            pFrame->DestroyWindow();
        ::DeleteObject(hFont);
    }
    // Changes option bit 0 only and keeps the rest. On a plain tool bar, which has no such option,
    // it does nothing.
    void ShowCaption(bool bShow)
    {
        CExtRibbonBar* pRibbon = dynamic_cast<CExtRibbonBar*>(pBar.get());
        if (pRibbon == nullptr)
            return;
        const BYTE nOptions = pRibbon->GetBarOptions();
        pRibbon->SetBarOptions(bShow ? BYTE(nOptions | 0x01) : BYTE(nOptions & ~0x01));
    }
    HFONT hFont = CreateEightPixelCellFont();
    std::unique_ptr<CFrameWnd> pFrame;
    std::unique_ptr<CExtToolControlBar> pBar;
    CTestFileButton* pFile = nullptr;
    bool bMade = false;
};

// Has to equal the rectangle the scene gives its button, since the expected skin is blended into
// this one.
const RECT kFileButtonRect = { 4, 4, 104, 28 };

} // namespace

// The expected picture uses the manager's own bitmaps, so this checks which skin is chosen and how
// it is stretched, not what the skin looks like.
TEST(RibbonFileButtonPaint, NativeSkinByState)
{
    FakeVisualStyles styles;
    styles.On();
    ASSERT_TRUE(CExtPaintManagerNativeXP::IsNativeThemed());
    CExtPaintManagerNativeXP pm;
    FileButtonScene scene(true);
    ASSERT_TRUE(scene.bMade);
    // With neither caption nor icon only the skin is painted, so whole canvases can be compared.
    scene.ShowCaption(false);
    const struct
    {
        const char* strName;
        bool bEnabled, bHover, bPushed, bMenuOpen;
        // An open menu decides first and gives 1, even when the button is pushed or disabled. Next
        // a disabled button gives 0 whatever its other flags, then pushed gives 2, and hover alone
        // gives 1.
        int nSkin;   // 0 normal, 1 hot, 2 pressed
    } kCases[] = {
        { "normal", true, false, false, false, 0 },
        { "hovered", true, true, false, false, 1 },
        { "pushed", true, false, true, false, 2 },
        { "hovered and pushed", true, true, true, false, 2 },
        { "menu open", true, false, true, true, 1 },
        { "menu open while disabled", false, false, false, true, 1 },
        { "disabled and hovered", false, true, true, false, 0 },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strName);
        // The scene is shared by the rows, so all four flags are written each time and none
        // carries over.
        scene.pFile->m_bEnabled = c.bEnabled;
        scene.pFile->m_bHover = c.bHover;
        scene.pFile->m_bPushed = c.bPushed;
        scene.pFile->m_bMenuOpen = c.bMenuOpen;
        PixelCanvas canvas(120, 32, kFileButtonCanvas);
        EXPECT_TRUE(pm.PaintRibbonFileButton(canvas.dc(), scene.pFile));

        // With an empty skin the expected canvas would stay blank and match a painter that draws
        // nothing.
        ASSERT_FALSE(pm.m_arrBmpFileButton[c.nSkin].IsEmpty());
        // Starts from the same colour as the painted canvas, because alpha blending mixes the
        // background into the result.
        PixelCanvas expected(120, 32, kFileButtonCanvas);
        pm.m_arrBmpFileButton[c.nSkin].AlphaBlendSkinnedWhole(expected.dc().GetSafeHdc(), kFileButtonRect,
                                                              RECT{ 2, 3, 3, 1 },
                                                              CExtBitmap::__EDM_STRETCH);
        EXPECT_TRUE(canvas.SameAs(expected));
    }
}

TEST(RibbonFileButtonPaint, NativeCaptionInWhiteWithTheArrowAtItsEnd)
{
    FakeVisualStyles styles;
    styles.On();
    CExtPaintManagerNativeXP pm;
    ASSERT_FALSE(pm.m_bmpFileButtonArrow.IsEmpty());
    // The arrow's expected rectangle below is worked out from this 7 x 4 size.
    ASSERT_EQ(7, pm.m_bmpFileButtonArrow.GetSize().cx);
    ASSERT_EQ(4, pm.m_bmpFileButtonArrow.GetSize().cy);
    FileButtonScene scene(true);
    ASSERT_TRUE(scene.bMade);
    ASSERT_TRUE(SetsEightPixelCells(scene.hFont, "File"));
    // The button without its caption, then with it: what differs is the caption and the arrow,
    // all of it white.
    scene.ShowCaption(false);
    PixelCanvas skin(120, 32, kFileButtonCanvas);
    EXPECT_TRUE(pm.PaintRibbonFileButton(skin.dc(), scene.pFile));
    scene.ShowCaption(true);
    PixelCanvas canvas(120, 32, kFileButtonCanvas);
    EXPECT_TRUE(pm.PaintRibbonFileButton(canvas.dc(), scene.pFile));
    const COLORREF kWhite = RGB(255, 255, 255);
    // Returns the bounding box, right and bottom exclusive, of the pixels in rcArea that differ
    // from the skin and are white or not white as bWhite asks; a zero rectangle means there were
    // none. White already in the skin is not counted.
    auto changed = [&](const RECT& rcArea, bool bWhite) {
        RECT rc = { 0, 0, 0, 0 };
        bool bAny = false;
        for (int y = rcArea.top; y < rcArea.bottom; ++y)
            for (int x = rcArea.left; x < rcArea.right; ++x) {
                if (canvas.At(x, y) == skin.At(x, y) || (canvas.At(x, y) == kWhite) != bWhite)
                    continue;
                // The first hit seeds the box; starting from zeros would pin left and top at 0.
                if (!bAny)
                    ::SetRect(&rc, x, y, x + 1, y + 1);
                bAny = true;
                rc.left = std::min<LONG>(rc.left, x);
                rc.top = std::min<LONG>(rc.top, y);
                rc.right = std::max<LONG>(rc.right, x + 1);
                rc.bottom = std::max<LONG>(rc.bottom, y + 1);
            }
        return rc;
    };
    const RECT rcAll = { 0, 0, 120, 32 };
    EXPECT_TRUE(IsZeroRect(changed(rcAll, false))) << "only white is added";

    // The caption area runs from 10 in to 13 before the right edge (14 to 91); the arrow
    // (7 x 4) takes its right end, centred on the 24-pixel height: 84 to 91, 14 to 18.
    EXPECT_EQ(RectText(RECT{ 84, 14, 91, 18 }), RectText(changed(RECT{ 84, 0, 120, 32 }, true)));
    // "File" (32 pixels) centred in the 70 pixels left of the arrow: 33 to 65.
    const RECT rcText = changed(RECT{ 0, 0, 84, 32 }, true);
    ASSERT_FALSE(IsZeroRect(rcText)) << "no caption";
    // The text cell starts at 14 + (70 - 32) / 2 = 33, but the "F" may leave some of its 8-pixel
    // cell blank, so its first white pixel may lie anywhere from 33 to 40. The right end is only
    // an upper limit for the same reason.
    EXPECT_GE(rcText.left, 33);
    EXPECT_LT(rcText.left, 41);
    EXPECT_LE(rcText.right, 65);
}

// The white arrow bitmap is drawn for 96 DPI only; a larger screen gets the stock arrow
// glyph, which is not white, at the caption's right end.
TEST(RibbonFileButtonPaint, NativeCaptionArrowIsTheStockGlyphAbove96Dpi)
{
    FakeVisualStyles styles;
    styles.On();
    // Restores the resolution after the last row, or when an ASSERT leaves the test early.
    struct DpiRestore
    {
        int nX = g_PaintManagerHolder.m_nDpiX, nY = g_PaintManagerHolder.m_nDpiY;
        ~DpiRestore() { g_PaintManagerHolder.SetScreenDpi(nX, nY); }
    } restore;
    struct Row
    {
        int nDpi;
        bool bGlyph;
    };
    for (const Row& row : { Row{ 96, false }, Row{ 120, true }, Row{ 144, true } }) {
        SCOPED_TRACE(row.nDpi);
        // Set before the glyph table, manager and scene are built, so that they are made under the
        // row's resolution.
        g_PaintManagerHolder.SetScreenDpi(row.nDpi, row.nDpi);
        BuiltGlyphTableScope glyphs;
        CExtPaintManagerNativeXP pm;
        FileButtonScene scene(true);
        ASSERT_TRUE(scene.bMade);
        ASSERT_TRUE(SetsEightPixelCells(scene.hFont, "File"));
        scene.ShowCaption(false);
        PixelCanvas skin(120, 32, kFileButtonCanvas);
        EXPECT_TRUE(pm.PaintRibbonFileButton(skin.dc(), scene.pFile));
        scene.ShowCaption(true);
        PixelCanvas canvas(120, 32, kFileButtonCanvas);
        EXPECT_TRUE(pm.PaintRibbonFileButton(canvas.dc(), scene.pFile));
        // "File" (white) ends by x 65; the arrow stands right of it, before x 91.
        int nWhite = 0, nOther = 0;
        // Starting at 66 keeps the caption's own pixels out of both counts.
        for (int y = 0; y < 32; ++y)
            for (int x = 66; x < 120; ++x) {
                if (canvas.At(x, y) == skin.At(x, y))
                    continue;
                if (canvas.At(x, y) == RGB(255, 255, 255))
                    ++nWhite;
                else
                    ++nOther;
            }
        if (row.bGlyph)
            EXPECT_GT(nOther, 0) << "the glyph's dark copy";
        else
            EXPECT_EQ(0, nOther) << "only the white bitmap";
        // Without this the 96 row would also pass when no arrow was drawn, since it only asks for
        // no other colours.
        EXPECT_GT(nWhite + nOther, 0) << "an arrow at all";
    }
}

TEST(RibbonFileButtonPaint, NativeIconCentredInItsState)
{
    FakeVisualStyles styles;
    styles.On();
    CExtPaintManagerNativeXP pm;
    FileButtonScene scene(true);
    ASSERT_TRUE(scene.bMade);
    // The caption is switched off so that the icon is what gets drawn on the skin.
    scene.ShowCaption(false);
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(kFileButtonIcon, SIZE{ 16, 16 }));
    scene.pFile->m_pIcon = &icon;
    PixelCanvas canvas(120, 32, kFileButtonCanvas);
    // The place follows from 4 + (100 - 16) / 2 = 46 across and 4 + (24 - 16) / 2 = 8 down.
    EXPECT_TRUE(pm.PaintRibbonFileButton(canvas.dc(), scene.pFile));
    // Centred in 100 x 24 from (4, 4).
    EXPECT_EQ(RectText(RECT{ 46, 8, 62, 24 }), RectText(canvas.BoundsOf(kFileButtonIcon, RECT{ 0, 0, 120, 32 })));

    // Disabled: the disabled picture of the icon, not its own colour.
    scene.pFile->m_bEnabled = false;
    // A fresh canvas, as the first one still holds the enabled icon's colour.
    PixelCanvas disabled(120, 32, kFileButtonCanvas);
    EXPECT_TRUE(pm.PaintRibbonFileButton(disabled.dc(), scene.pFile));
    EXPECT_TRUE(IsZeroRect(disabled.BoundsOf(kFileButtonIcon, RECT{ 0, 0, 120, 32 })));
}

// Visual styles are on for all three rows, so the refusal comes from the look or the bar and not
// from missing themes.
TEST(RibbonFileButtonPaint, NothingDrawnWhereTheLookDoesNotDrawIt)
{
    FakeVisualStyles styles;
    styles.On();
    CExtPaintManager base;
    CExtPaintManagerNativeXP native;
    CHighContrastFileButtonLook contrast;
    const struct
    {
        const char* strName;
        CExtPaintManager* pPM;
        bool bRibbon;
    } kCases[] = {
        { "classic look", &base, true },
        { "native look in high contrast", &contrast, true },
        { "native look, not a ribbon bar", &native, false },
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strName);
        FileButtonScene scene(c.bRibbon);
        ASSERT_TRUE(scene.bMade);
        PixelCanvas canvas(120, 32, kFileButtonCanvas);
        EXPECT_FALSE(c.pPM->PaintRibbonFileButton(canvas.dc(), scene.pFile));
        // Answering false has to leave the canvas untouched as well, with no part of the skin
        // drawn before giving up.
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kFileButtonCanvas, RECT{ 0, 0, 120, 32 })));
    }
}
