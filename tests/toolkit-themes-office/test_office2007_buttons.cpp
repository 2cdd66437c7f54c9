// Push buttons, check and radio boxes and field frames of the Office 2007 skins. The
// fixtures replace a skin's strips by strips whose cells are flat colours, one per cell,
// so the colour in the middle of a painted part names the cell it came from.
#include <gtest/gtest.h>

#include "CExtBarTextFieldButton.h"
#include "CExtComboBox.h"
#include "CExtPopupMenuWnd.h"
#include "CExtRibbonPage.h"
#include "CExtToolControlBar.h"
#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

#include <memory>

namespace {

const COLORREF kButtonsBack = RGB(0, 128, 255);

class ButtonsPlainOwner : public CObject
{
};

// A skin of a scheme with coded push-button, check, radio and combo strips.
std::unique_ptr<CExtPaintManagerOffice2007_Impl> ButtonsCodedSkin(int nScheme)
{
    auto pSkin = Office2007Scheme(nScheme);
    CodeElementStrips(*pSkin);
    return pSkin;
}

} // namespace

// The strip cell of every box state, written out from the strips' cell order (normal, hot,
// pressed, disabled for each mark), for check boxes and radio buttons.
TEST(Office2007Buttons, CheckAndRadioBoxesShowTheCellOfTheirState)
{
    ScreenDepthScope depth(32);
    //                        state: 0  1  2  3  4  5   6  7  8  9  10 11
    const int arrCheck[12] = { 0, 4, 8, 2, 6, 10, 1, 5, 9, 3, 7, 11 };
    const int arrRadio[12] = { 0, 4, 0, 2, 6, 0, 1, 5, 0, 3, 7, 0 };
    auto pSkin = ButtonsCodedSkin(0);
    ButtonsPlainOwner owner;
    for (int nRadio = 0; nRadio < 2; ++nRadio)
        for (int nState = 0; nState < 12; ++nState) {
            PixelCanvas canvas(30, 30, kButtonsBack);
            PAINTCHECKRADIODATA data(&owner, nState, RECT{ 0, 0, 30, 30 }, "", nullptr, 8, false,
                                     false, false, false, true, false);
            data.m_rcBox = { 4, 4, 17, 17 };
            if (nRadio != 0)
                pSkin->PaintRadioButtonBox(canvas.dc(), data);
            else
                pSkin->PaintCheckBoxBox(canvas.dc(), data);
            const int nExpected = nRadio != 0 ? arrRadio[nState] : arrCheck[nState];
            EXPECT_EQ(nExpected, CodedCellOf(canvas.At(10, 10), 12))
                << (nRadio != 0 ? "radio" : "check") << " state " << nState;
            // The cell fills the box and nothing else.
            EXPECT_EQ((RECT{ 4, 4, 17, 17 }), canvas.BoundsNot(kButtonsBack, RECT{ 0, 0, 30, 30 }));
        }
    // A record without a box paints nothing.
    PixelCanvas canvas(30, 30, kButtonsBack);
    PAINTCHECKRADIODATA none(&owner, 1, RECT{ 0, 0, 30, 30 }, "", nullptr, 8, false, false,
                             false, false, true, false);
    pSkin->PaintCheckBoxBox(canvas.dc(), none);
    EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kButtonsBack, RECT{ 0, 0, 30, 30 })));
}

// In high contrast and without the skin's strip the boxes are the base look's, pixel for
// pixel; the skinned box leaves the DC's stretch mode as it found it.
TEST(Office2007Buttons, BoxesFallBackToTheBaseLook)
{
    ScreenDepthScope depth(32);
    ButtonsPlainOwner owner;
    struct Case { const char* strName; bool bHighContrast, bEmpty; };
    const Case cases[] = { { "high contrast", true, false }, { "no strip", false, true } };
    for (const Case& c : cases)
        for (int nRadio = 0; nRadio < 2; ++nRadio) {
            auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>>(
                c.bHighContrast);
            CodedCellStrip(pSkin->m_bmpCheckBoxes, 12, SIZE{ 13, 13 });
            CodedCellStrip(pSkin->m_bmpRadioButtons, 8, SIZE{ 13, 13 });
            if (c.bEmpty) {
                pSkin->m_bmpCheckBoxes.Empty();
                pSkin->m_bmpRadioButtons.Empty();
            }
            PixelCanvas skinned(30, 30, kButtonsBack), base(30, 30, kButtonsBack);
            PAINTCHECKRADIODATA a(&owner, 1, RECT{ 0, 0, 30, 30 }, "", nullptr, 8, false, false,
                                  false, false, true, false);
            a.m_rcBox = { 4, 4, 17, 17 };
            PAINTCHECKRADIODATA b = a;
            if (nRadio != 0) {
                pSkin->PaintRadioButtonBox(skinned.dc(), a);
                pSkin->CExtPaintManager::PaintRadioButtonBox(base.dc(), b);
            } else {
                pSkin->PaintCheckBoxBox(skinned.dc(), a);
                pSkin->CExtPaintManager::PaintCheckBoxBox(base.dc(), b);
            }
            EXPECT_TRUE(skinned.SameAs(base)) << c.strName << (nRadio != 0 ? ", radio" : ", check");
            EXPECT_FALSE(IsZeroRect(skinned.BoundsNot(kButtonsBack, RECT{ 0, 0, 30, 30 })))
                << c.strName;
            EXPECT_EQ(-1, CodedCellOf(skinned.At(10, 10), 12)) << c.strName;
        }
    auto pSkin = ButtonsCodedSkin(1);
    PixelCanvas canvas(30, 30, kButtonsBack);
    ::SetStretchBltMode(canvas.dc().GetSafeHdc(), BLACKONWHITE);
    PAINTCHECKRADIODATA data(&owner, 1, RECT{ 0, 0, 30, 30 }, "", nullptr, 8, false, false, false,
                             false, true, false);
    data.m_rcBox = { 4, 4, 30, 30 };
    pSkin->PaintCheckBoxBox(canvas.dc(), data);
    EXPECT_EQ(4, CodedCellOf(canvas.At(16, 16), 12));
    EXPECT_EQ(BLACKONWHITE, ::GetStretchBltMode(canvas.dc().GetSafeHdc()));
}

TEST(Office2007Buttons, BoxSizeFollowsTheResolution)
{
    struct Row { int nDpi; LONG cx; };
    // 13 x 1.5 = 19.5 rounds to 20.
    const Row rows[] = { { 96, 13 }, { 144, 20 }, { 192, 26 } };
    const DWORD dwOld = g_PaintManagerHolder.m_dwOptions;
    g_PaintManagerHolder.m_dwOptions |= 0x07;
    auto pSkin = Office2007Scheme(1);
    ButtonsPlainOwner owner;
    PixelCanvas canvas(4, 4);
    for (const Row& r : rows) {
        HolderDpiScope dpi(r.nDpi);
        PAINTCHECKRADIODATA data(&owner, 0, RECT{ 0, 0, 30, 30 }, "", nullptr, 8, false, false,
                                 false, false, true, false);
        SIZE check = {}, radio = {};
        pSkin->GetCheckBoxSize(check, canvas.dc(), data);
        pSkin->GetRadioButtonSize(radio, canvas.dc(), data);
        EXPECT_EQ(r.cx, check.cx) << r.nDpi;
        EXPECT_EQ(r.cx, check.cy) << r.nDpi;
        EXPECT_EQ(r.cx, radio.cx) << r.nDpi;
        EXPECT_EQ(r.cx, radio.cy) << r.nDpi;
    }
    g_PaintManagerHolder.m_dwOptions = dwOld;
}

// The states of push buttons and split buttons: the cell of the main part and of the drop
// part, read in the middle of each.
TEST(Office2007Buttons, PushButtonStatesPickTheirCells)
{
    ScreenDepthScope depth(32);
    struct Case
    {
        const char* strName;
        bool bHot, bPressed, bEnabled, bFocused, bDefault, bSplit, bDropActive;
        int nMain, nDrop;           // -1: no drop part
    };
    const Case cases[] = {
        { "normal", false, false, true, false, false, false, false, 0, -1 },
        { "hot", true, false, true, false, false, false, false, 1, -1 },
        { "pressed", true, true, true, false, false, false, false, 2, -1 },
        { "default", false, false, true, true, true, false, false, 3, -1 },
        { "disabled and focused", false, false, false, true, false, false, false, 4, -1 },
        { "disabled default hot", true, false, false, false, true, false, false, 4, -1 },
        { "split idle", false, false, true, false, false, true, false, 0, 0 },
        { "split hot on the main part", true, false, true, false, false, true, false, 1, 5 },
        { "split hot on the drop part", true, false, true, false, false, true, true, 5, 1 },
        { "split pressed on the drop part", true, true, true, false, false, true, true, 5, 2 },
        { "split disabled", true, false, false, false, false, true, true, 4, 4 },
    };
    auto pSkin = ButtonsCodedSkin(1);
    ButtonsPlainOwner owner;
    for (const Case& c : cases) {
        PixelCanvas canvas(120, 30, kButtonsBack);
        PAINTPUSHBUTTONDATA data(&owner, RECT{ 0, 0, 120, 30 }, "", nullptr, true, false, c.bHot,
                                 c.bPressed, false, c.bEnabled, false, c.bFocused, c.bDefault,
                                 c.bSplit, false);
        if (c.bSplit)
            data.m_nStates2 |= 0x10;
        if (c.bDropActive)
            data.m_nStates2 |= 0x40;
        pSkin->PaintPushButton(canvas.dc(), data);
        EXPECT_EQ(c.nMain, CodedCellOf(canvas.At(20, 15), 6)) << c.strName;
        if (c.nDrop >= 0)
            EXPECT_EQ(c.nDrop, CodedCellOf(canvas.At(118, 4), 6)) << c.strName;
    }
}

// Spin buttons and slider thumbs are push buttons of the skin: quiet 0, hot 1, pressed 2
// (hot or not), disabled 4; a focused thumb stays in its cell (no default face).
TEST(Office2007Buttons, SpinButtonsAndSliderThumbsShowTheCellOfTheirState)
{
    ScreenDepthScope depth(32);
    auto pSkin = ButtonsCodedSkin(1);
    ButtonsPlainOwner owner;
    struct Case { const char* strName; bool bHot, bPressed, bEnabled, bFocused; int nCell; };
    const Case cases[] = {
        { "quiet", false, false, true, false, 0 },
        { "hot", true, false, true, false, 1 },
        { "pressed", false, true, true, false, 2 },
        { "hot and pressed", true, true, true, false, 2 },
        { "disabled", false, false, false, false, 4 },
        { "disabled and hot", true, false, false, false, 4 },
        { "focused", false, false, true, true, 0 },
    };
    for (const Case& c : cases) {
        if (!c.bFocused) {
            const DWORD dwStates = (c.bHot ? __EXT_SPIN_HOT : 0)
                                   | (c.bPressed ? __EXT_SPIN_PRESSED : 0)
                                   | (c.bEnabled ? __EXT_SPIN_ENABLED : 0);
            for (bool bUp : { true, false }) {
                PixelCanvas canvas(40, 30, kButtonsBack);
                pSkin->PaintSpinButton(canvas.dc(), RECT{ 0, 0, 40, 30 }, bUp, dwStates, &owner);
                // The arrow sits in the middle; the corner area shows the face.
                EXPECT_EQ(c.nCell, CodedCellOf(canvas.At(6, 6), 6))
                    << c.strName << (bUp ? ", spin up" : ", spin down");
            }
        }
        for (bool bHorizontal : { true, false }) {
            PixelCanvas canvas(40, 30, kButtonsBack);
            EXPECT_TRUE(pSkin->PaintSliderThumb(canvas.dc(), RECT{ 0, 0, 40, 30 }, bHorizontal,
                                                false, true, false, c.bEnabled, c.bPressed,
                                                c.bFocused, c.bHot, &owner))
                << c.strName;
            EXPECT_EQ(c.nCell, CodedCellOf(canvas.At(20, 15), 6))
                << c.strName << (bHorizontal ? ", horizontal thumb" : ", vertical thumb");
        }
    }
    // An empty thumb rectangle paints nothing.
    PixelCanvas canvas(40, 30, kButtonsBack);
    pSkin->PaintSliderThumb(canvas.dc(), RECT{ 10, 10, 10, 20 }, true, false, true, false, true,
                            false, false, false, &owner);
    EXPECT_TRUE(canvas.SameAs(PixelCanvas(40, 30, kButtonsBack)));
}

// A focused button with a caption shows the dotted focus rectangle, a disabled one none.
TEST(Office2007Buttons, DisabledButtonsDrawNoFocusRectangle)
{
    ScreenDepthScope depth(32);
    auto pSkin = ButtonsCodedSkin(1);
    ButtonsPlainOwner owner;
    for (int nEnabled = 0; nEnabled < 2; ++nEnabled) {
        PixelCanvas canvas(120, 30, kButtonsBack);
        PAINTPUSHBUTTONDATA data(&owner, RECT{ 0, 0, 120, 30 }, "OK", nullptr, true, false,
                                 false, false, false, nEnabled != 0, false, true);
        data.m_arrColors[0] = data.m_arrColors[1] = CodedCellColour(0);
        pSkin->PaintPushButton(canvas.dc(), data);
        // The focus rectangle runs along the top of the content two pixels in.
        const int nCell = nEnabled != 0 ? 0 : 4;
        int nOther = 0;
        for (int x = 10; x < 110; ++x)
            if (CodedCellOf(canvas.At(x, 2), 6) != nCell)
                ++nOther;
        if (nEnabled != 0)
            EXPECT_GT(nOther, 20) << "no focus rectangle on the focused button";
        else
            EXPECT_EQ(0, nOther) << "a focus rectangle on the disabled button";
    }
}

// Where the skin does not paint, the XP button does, pixel for pixel: a popup menu that is
// not skinned, a screen of 256 colours, high contrast and a skin without the image.
TEST(Office2007Buttons, FallbacksPaintTheXpButton)
{
    CExtPopupMenuWnd menu;
    menu.SetTrackFlags(0);
    CExtPopupMenuWnd skinnedMenu;
    skinnedMenu.SetTrackFlags(0x100000);
    ButtonsPlainOwner owner;
    struct Case { const char* strName; CObject* pOwner; int nBits; bool bHighContrast; bool bEmpty; };
    const Case cases[] = {
        { "popup menu without the skinned style", &menu, 32, false, false },
        { "skinned popup menu (its own button)", &skinnedMenu, 32, false, false },
        { "256 colours", &owner, 8, false, false },
        { "high contrast", &owner, 32, true, false },
        { "no image", &owner, 32, false, true },
    };
    for (const Case& c : cases) {
        ScreenDepthScope depth(c.nBits);
        auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>>(
            c.bHighContrast);
        CodedCellStrip(pSkin->m_arrBmpPushButton[0], 6, SIZE{ 22, 22 });
        if (c.bEmpty)
            pSkin->m_arrBmpPushButton[0].Empty();
        PixelCanvas skinned(80, 26, kButtonsBack), xp(80, 26, kButtonsBack);
        PAINTPUSHBUTTONDATA a(c.pOwner, RECT{ 0, 0, 80, 26 }, "Los", nullptr, true, false, true,
                              false, false, true, false);
        PAINTPUSHBUTTONDATA b = a;
        pSkin->PaintPushButton(skinned.dc(), a);
        pSkin->CExtPaintManagerXP::PaintPushButton(xp.dc(), b);
        EXPECT_TRUE(skinned.SameAs(xp)) << c.strName;
        EXPECT_EQ(-1, CodedCellOf(skinned.At(40, 3), 6)) << c.strName;
    }
}

// The drop arrows of the skins: black (Silver: slate) when enabled, grey when disabled; R1
// paints disabled captions grey too.
TEST(Office2007Buttons, ArrowAndDisabledTextColours)
{
    ScreenDepthScope depth(32);
    BuiltGlyphTableScope glyphs;
    struct Row { int nScheme; COLORREF clrEnabled, clrDisabled; };
    const Row rows[] = {
        { 0, RGB(0, 0, 0), RGB(141, 141, 141) },
        { 1, RGB(0, 0, 0), RGB(141, 141, 141) },
        { 2, RGB(0, 0, 0), RGB(141, 141, 141) },
        { 3, RGB(76, 83, 92), RGB(141, 141, 141) },
    };
    ButtonsPlainOwner owner;
    for (const Row& r : rows) {
        auto pSkin = ButtonsCodedSkin(r.nScheme);
        for (int nEnabled = 0; nEnabled < 2; ++nEnabled) {
            PixelCanvas canvas(80, 26, kButtonsBack);
            PAINTPUSHBUTTONDATA data(&owner, RECT{ 0, 0, 80, 26 }, "", nullptr, true, false,
                                     false, false, false, nEnabled != 0, false, false, false,
                                     true);
            pSkin->PaintPushButton(canvas.dc(), data);
            const COLORREF clr = nEnabled != 0 ? r.clrEnabled : r.clrDisabled;
            EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(clr, RECT{ 50, 0, 80, 26 })))
                << "scheme " << r.nScheme << (nEnabled != 0 ? " enabled" : " disabled");
        }
    }
    // R1: the disabled caption in RGB(141,141,141) unless the button has its own colour.
    auto pR1 = ButtonsCodedSkin(0);
    PixelCanvas canvas(80, 26, kButtonsBack);
    PAINTPUSHBUTTONDATA data(&owner, RECT{ 0, 0, 80, 26 }, "WWW", nullptr, true, false, false,
                             false, false, false, false);
    pR1->PaintPushButton(canvas.dc(), data);
    EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(RGB(141, 141, 141), RECT{ 0, 0, 80, 26 })));
}

// Combo boxes under R1: the drop button's cell by state at the right (left when asked),
// the field frame in the state's colour; inside a skinned menu the button is deflated and
// moved off the field's edge.
TEST(Office2007Buttons, ComboDropButtonAndFrame)
{
    ScreenDepthScope depth(32);
    auto pSkin = ButtonsCodedSkin(0);
    ASSERT_EQ(1, g_PaintManagerHolder.m_nDpiLevel);
    CComboBox combo;
    struct Case { const char* strName; bool bHot, bPressed, bEnabled, bLeft; int nCell; COLORREF clrFrame; };
    const Case cases[] = {
        { "idle", false, false, true, false, 0, RGB(177, 187, 198) },
        { "hot", true, false, true, false, 1, RGB(148, 168, 198) },
        { "pressed", true, true, true, false, 2, RGB(148, 168, 198) },
        { "disabled", false, false, false, false, 3, RGB(177, 187, 198) },
        { "hot, button at the left", true, false, true, true, 1, RGB(148, 168, 198) },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(100, 22, kButtonsBack);
        PAINTCOMBOFRAMEDATA data(&combo, RECT{ 0, 0, 100, 22 }, c.bHot, c.bPressed, c.bEnabled);
        if (c.bLeft)
            data.m_nFlags2 |= 0x02;
        pSkin->PaintComboFrame(canvas.dc(), data);
        // The field frame is the rectangle deflated by one.
        EXPECT_EQ(c.clrFrame, canvas.At(50, 1)) << c.strName;
        EXPECT_EQ(c.clrFrame, canvas.At(1, 11)) << c.strName;
        // The drop button: 15 pixels wide inside the frame.
        const int xButton = c.bLeft ? 8 : 91;
        const int xOther = c.bLeft ? 91 : 8;
        EXPECT_EQ(c.nCell, CodedCellOf(canvas.At(xButton, 11), 4)) << c.strName;
        EXPECT_EQ(-1, CodedCellOf(canvas.At(xOther, 11), 4)) << c.strName;
    }
    // In a skinned popup menu: no deflated field; the button (columns 85..99) deflated by
    // one and moved two pixels away from the field's right edge: columns 84..96.
    CExtPopupMenuWnd menu;
    menu.SetTrackFlags(0x100000);
    PixelCanvas canvas(100, 22, kButtonsBack);
    PAINTCOMBOFRAMEDATA data(&menu, RECT{ 0, 0, 100, 22 }, true, false, true);
    pSkin->PaintComboFrame(canvas.dc(), data);
    const RECT rcCell = canvas.BoundsOf(CodedCellColour(1), RECT{ 0, 0, 100, 22 });
    EXPECT_EQ((RECT{ 84, 1, 97, 21 }), rcCell);
}

// A caller that clipped its DC (a bar painting a hosted combo's image into its left half)
// keeps its clip: the combo and the edit frame put it back, and what the caller paints
// afterwards stays inside it.
TEST(Office2007Buttons, FramesKeepTheCallersClip)
{
    ScreenDepthScope depth(32);
    auto pSkin = ButtonsCodedSkin(0);
    CComboBox combo;
    CWnd edit;
    for (int nKind = 0; nKind < 2; ++nKind) {
        PixelCanvas canvas(100, 22, kButtonsBack);
        HDC hDC = canvas.dc().GetSafeHdc();
        HRGN hLeft = ::CreateRectRgn(0, 0, 50, 22);
        ::SelectClipRgn(hDC, hLeft);
        ::DeleteObject(hLeft);
        if (nKind == 0) {
            PAINTCOMBOFRAMEDATA data(&combo, RECT{ 0, 0, 100, 22 }, true, false, true);
            pSkin->PaintComboFrame(canvas.dc(), data);
        } else {
            PAINTCONTROLFRAMEDATA data(&edit, RECT{ 0, 0, 100, 22 }, true, false, true, false);
            pSkin->PaintControlFrame(canvas.dc(), data);
        }
        RECT rcClip = {};
        HRGN hNow = ::CreateRectRgn(0, 0, 0, 0);
        ASSERT_EQ(1, ::GetClipRgn(hDC, hNow)) << "the clip region was cleared, kind " << nKind;
        ::GetRgnBox(hNow, &rcClip);
        ::DeleteObject(hNow);
        EXPECT_EQ((RECT{ 0, 0, 50, 22 }), rcClip) << nKind;
        // Nothing painted right of the clip, then or later.
        HBRUSH hBrush = ::CreateSolidBrush(RGB(1, 2, 3));
        RECT rcAll = { 0, 0, 100, 22 };
        ::FillRect(hDC, &rcAll, hBrush);
        ::DeleteObject(hBrush);
        EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kButtonsBack, RECT{ 50, 0, 100, 22 }))) << nKind;
    }
}

namespace {

// R1 with a coded combo strip whose inherited background (the dock area behind a window)
// fills its area in one colour and answers as the case says.
class ButtonsComboBackgroundSkin : public ContrastManager<CExtPaintManagerOffice2007_R1>
{
public:
    ButtonsComboBackgroundSkin() : ContrastManager<CExtPaintManagerOffice2007_R1>(false)
    {
        CodedCellStrip(m_bmpComboDropButton, 4, SIZE{ 15, 19 });
        m_nComboDropCellHeight = 19;
        m_mapTint = { { COLOR_WINDOW, RGB(250, 250, 240) }, { COLOR_3DFACE, RGB(230, 230, 220) } };
    }
    bool PaintDockBarBackground(bool, CDC& dc, CWnd*, LPARAM) override
    {
        ++m_nBackgrounds;
        ::GetClipBox(dc.GetSafeHdc(), &m_rcLastClip);
        if (m_bPaints) {
            HBRUSH hBrush = ::CreateSolidBrush(kInherited);
            RECT rcAll = { 0, 0, 1000, 1000 };
            ::FillRect(dc.GetSafeHdc(), &rcAll, hBrush);
            ::DeleteObject(hBrush);
        }
        return m_bPaints;
    }
    static constexpr COLORREF kInherited = RGB(90, 60, 30);
    bool m_bPaints = true;
    int m_nBackgrounds = 0;
    RECT m_rcLastClip = {};
};

} // namespace

// A toolkit combo box stands on its inherited background: that shows around the field frame
// (clipped off the text area), the rings between the text area and the drop button take the
// combo's own background colour or the window colour; when the inherited background paints
// nothing the XP combo paints and the caller's clip stays; a disabled one in the Office 2003
// fallback gets the background once more, inside its one-pixel inset.
TEST(Office2007Buttons, ToolkitComboStandsOnItsInheritedBackground)
{
    const COLORREF kIn = ButtonsComboBackgroundSkin::kInherited;
    CExtComboBox combo;
    struct Case { const char* strName; bool bPaints; COLORREF clrOwn; COLORREF clrRing; };
    const Case cases[] = {
        { "window colour", true, COLORREF(-1), RGB(250, 250, 240) },
        { "own background", true, RGB(5, 6, 7), RGB(5, 6, 7) },
    };
    ScreenDepthScope depth(32);
    for (const Case& c : cases) {
        ButtonsComboBackgroundSkin skin;
        combo.SetBkColor(c.clrOwn);
        PixelCanvas canvas(100, 22, kButtonsBack);
        PAINTCOMBOFRAMEDATA data(&combo, RECT{ 0, 0, 100, 22 }, false, false, true);
        skin.PaintComboFrame(canvas.dc(), data);
        EXPECT_EQ(1, skin.m_nBackgrounds) << c.strName;
        EXPECT_EQ(kIn, canvas.At(0, 11)) << c.strName;
        EXPECT_EQ(RGB(177, 187, 198), canvas.At(1, 11)) << c.strName << ": the idle frame";
        // The text area (x 2 to 81, y 2 to 20, 3 pixels short of the button at 84) is the
        // edit's: untouched. The rings inside the frame (rows 2 to 4 and 17 to 19) show
        // between it and the button.
        for (int x : { 2, 40, 80 })
            EXPECT_EQ(kButtonsBack, canvas.At(x, 11)) << c.strName << " x " << x;
        for (int y : { 2, 3, 4, 17, 18, 19 })
            EXPECT_EQ(c.clrRing, canvas.At(82, y)) << c.strName << " y " << y;
        EXPECT_EQ(0, CodedCellOf(canvas.At(91, 11), 4)) << c.strName;
    }
    combo.SetBkColor(COLORREF(-1));

    // Nothing inherited: the XP combo, pixel for pixel, inside the caller's clip.
    {
        ButtonsComboBackgroundSkin skin, xpSkin;
        skin.m_bPaints = xpSkin.m_bPaints = false;
        PixelCanvas skinned(100, 22, kButtonsBack), xp(100, 22, kButtonsBack);
        HDC hDC = skinned.dc().GetSafeHdc();
        for (HDC h : { hDC, xp.dc().GetSafeHdc() }) {
            HRGN hClip = ::CreateRectRgn(0, 0, 60, 22);
            ::SelectClipRgn(h, hClip);
            ::DeleteObject(hClip);
        }
        PAINTCOMBOFRAMEDATA a(&combo, RECT{ 0, 0, 100, 22 }, true, false, true);
        PAINTCOMBOFRAMEDATA b = a;
        skin.PaintComboFrame(skinned.dc(), a);
        xpSkin.CExtPaintManagerXP::PaintComboFrame(xp.dc(), b);
        EXPECT_EQ(xpSkin.m_nBackgrounds + 1, skin.m_nBackgrounds);
        EXPECT_TRUE(skinned.SameAs(xp));
        EXPECT_EQ(-1, CodedCellOf(skinned.At(50, 11), 4));
        HRGN hNow = ::CreateRectRgn(0, 0, 0, 0);
        ASSERT_EQ(1, ::GetClipRgn(hDC, hNow));
        RECT rcClip = {};
        ::GetRgnBox(hNow, &rcClip);
        ::DeleteObject(hNow);
        EXPECT_EQ((RECT{ 0, 0, 60, 22 }), rcClip);
    }

    // 256 colours: the Office 2003 combo; only a disabled one gets the inherited background,
    // inside the one-pixel inset.
    ScreenDepthScope depth8(8);
    for (int nEnabled = 0; nEnabled < 2; ++nEnabled) {
        ButtonsComboBackgroundSkin skin, office2003Skin;
        PixelCanvas canvas(100, 22, kButtonsBack), office2003(100, 22, kButtonsBack);
        PAINTCOMBOFRAMEDATA a(&combo, RECT{ 0, 0, 100, 22 }, false, false, nEnabled != 0);
        PAINTCOMBOFRAMEDATA b = a;
        skin.PaintComboFrame(canvas.dc(), a);
        office2003Skin.CExtPaintManagerOffice2003::PaintComboFrame(office2003.dc(), b);
        if (nEnabled != 0) {
            EXPECT_EQ(office2003Skin.m_nBackgrounds, skin.m_nBackgrounds);
            EXPECT_TRUE(canvas.SameAs(office2003));
        } else {
            EXPECT_EQ(office2003Skin.m_nBackgrounds + 1, skin.m_nBackgrounds);
            EXPECT_EQ((RECT{ 1, 1, 99, 21 }), skin.m_rcLastClip);
            EXPECT_TRUE(IsZeroRect(canvas.BoundsNot(kIn, RECT{ 1, 1, 99, 21 })));
            EXPECT_EQ(office2003.At(0, 11), canvas.At(0, 11));
        }
    }
}

// Away from 96 DPI the skins leave the combo strip and the frame colours out: the Office
// 2003 combo paints.
TEST(Office2007Buttons, ComboAt120DpiIsTheOffice2003Combo)
{
    ScreenDepthScope depth(32);
    HolderDpiScope dpi(120);
    ASSERT_NE(1, g_PaintManagerHolder.m_nDpiLevel);
    auto pSkin = Office2007Scheme(0);
    EXPECT_TRUE(pSkin->m_bmpComboDropButton.IsEmpty());
    for (COLORREF clr : pSkin->m_arrFieldFrameColors)
        EXPECT_EQ(COLORREF(-1), clr);
    CComboBox combo;
    PixelCanvas skinned(100, 22, kButtonsBack), office2003(100, 22, kButtonsBack);
    PAINTCOMBOFRAMEDATA a(&combo, RECT{ 0, 0, 100, 22 }, true, false, true);
    PAINTCOMBOFRAMEDATA b = a;
    pSkin->PaintComboFrame(skinned.dc(), a);
    pSkin->CExtPaintManagerOffice2003::PaintComboFrame(office2003.dc(), b);
    EXPECT_TRUE(skinned.SameAs(office2003));
}

// Text fields: on a ribbon page the field moves up a pixel and grows by 3, 1, 2 and 4
// pixels (left, top, right, bottom) and shows the skin's field background; elsewhere a hot
// field grows by one on every side. The frame takes colour 2011 while idle, 2004 while hot.
TEST(Office2007Buttons, TextFieldPlaceAndColours)
{
    ScreenDepthScope depth(32);
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R1>>(false);
    pSkin->m_mapTint = { { 2011, RGB(11, 12, 13) }, { 2004, RGB(21, 22, 23) },
                         { 2012, RGB(31, 32, 33) } };
    CExtRibbonPage page;
    CExtToolControlBar bar;
    CExtBarTextFieldButton onPage(false, 100, &page), onBar(false, 100, &bar);
    struct Case { const char* strName; CExtBarTextFieldButton* pField; bool bHot; COLORREF clrFrame; RECT rcFrame; COLORREF clrInside; };
    const Case cases[] = {
        { "ribbon page, idle", &onPage, false, RGB(11, 12, 13), { 17, 18, 122, 43 }, RGB(231, 234, 241) },
        { "tool bar, idle", &onBar, false, RGB(11, 12, 13), { 20, 20, 120, 40 }, ::GetSysColor(COLOR_WINDOW) },
        { "tool bar, hot", &onBar, true, RGB(21, 22, 23), { 19, 19, 121, 41 }, ::GetSysColor(COLOR_WINDOW) },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(140, 60, kButtonsBack);
        PAINTTOOLBARTEXTFIELDDATA data(c.pField, "", RECT{ 20, 20, 120, 40 }, RECT{ 22, 22, 118, 38 },
                                       false, c.bHot, false, true);
        pSkin->PaintToolbarTextField(canvas.dc(), data);
        EXPECT_EQ(c.rcFrame, canvas.BoundsOf(c.clrFrame, RECT{ 0, 0, 140, 60 })) << c.strName;
        EXPECT_EQ(c.clrInside, canvas.At(70, 30)) << c.strName;
    }
}

// Makes a text-field button the open field for as long as it lives.
struct ButtonsOpenFieldScope
{
    explicit ButtonsOpenFieldScope(CObject* p) { CExtPaintManagerOffice2007_Impl::g_pOpenTextField = p; }
    ~ButtonsOpenFieldScope() { CExtPaintManagerOffice2007_Impl::g_pOpenTextField = nullptr; }
};

// The drop button of a ribbon text field shows the cell of its state: quiet 0, hot 1 (2 when
// the bar's first option bit is set or the field is open), the open field and the field its
// bar tracks 2 while idle, pressed 3, and no cell at all when disabled.
TEST(Office2007Buttons, RibbonFieldDropButtonShowsTheCellOfItsState)
{
    ScreenDepthScope depth(32);
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R1>>(false);
    CodedCellStrip(pSkin->m_bmpTextFieldDropButton, 5, SIZE{ 15, 20 });
    pSkin->m_sizeTextFieldDropCell = SIZE{ 15, 20 };
    pSkin->m_bmpTextFieldDropArrow.Empty();
    pSkin->m_clrTextFieldBack = RGB(1, 2, 3);
    pSkin->m_clrTextFieldBackDisabled = RGB(4, 5, 6);
    CExtRibbonPage page;
    CExtBarTextFieldButton field(false, 100, &page);
    struct Case { const char* strName; BYTE nBarFlags; bool bOpen, bHot, bPressed, bEnabled; int nCell; };
    const Case cases[] = {
        { "idle", 0x00, false, false, false, true, 0 },
        { "hot", 0x00, false, true, false, true, 1 },
        { "hot, bar option bit 0", 0x01, false, true, false, true, 2 },
        { "hot, open", 0x00, true, true, false, true, 2 },
        { "idle, open", 0x00, true, false, false, true, 2 },
        { "pressed", 0x00, false, false, true, true, 3 },
        { "pressed and hot", 0x01, false, true, true, true, 3 },
        { "disabled", 0x00, false, false, false, false, -1 },
    };
    for (const Case& c : cases) {
        page.m_nToolBarFlags = c.nBarFlags;
        ButtonsOpenFieldScope open(c.bOpen ? &field : nullptr);
        PixelCanvas canvas(140, 60, kButtonsBack);
        // The field (20,20)-(120,40) on a ribbon page spans (17,18)-(122,43); its drop
        // button is at the right end, so (118,30) lies inside the drop button's cell.
        PAINTTOOLBARTEXTFIELDDATA data(&field, "", RECT{ 20, 20, 120, 40 }, RECT{ 22, 22, 100, 38 },
                                       true, c.bHot, c.bPressed, c.bEnabled);
        pSkin->PaintToolbarTextField(canvas.dc(), data);
        EXPECT_EQ(c.nCell, CodedCellOf(canvas.At(118, 30), 5)) << c.strName;
        if (c.nCell < 0)
            EXPECT_EQ(RGB(4, 5, 6), canvas.At(118, 30)) << c.strName << ": the disabled background";
    }
    // The field whose drop-down its bar is tracking shows cell 2 while idle and the hot
    // frame colour (at the field's left column, x 17).
    page.m_nToolBarFlags = 0;
    pSkin->m_arrFieldFrameColors[0] = RGB(31, 32, 33);
    pSkin->m_arrFieldFrameColors[1] = RGB(41, 42, 43);
    CExtBarTextFieldButton* pTracked = new CExtBarTextFieldButton(false, 100, &page);
    ASSERT_TRUE(page.InsertButtonObject(0, pTracked, false));
    for (int nTracked = 0; nTracked < 2; ++nTracked) {
        page.m_nMenuIndex = nTracked != 0 ? 0 : -1;
        PixelCanvas canvas(140, 60, kButtonsBack);
        PAINTTOOLBARTEXTFIELDDATA data(pTracked, "", RECT{ 20, 20, 120, 40 },
                                       RECT{ 22, 22, 100, 38 }, true, false, false, true);
        pSkin->PaintToolbarTextField(canvas.dc(), data);
        EXPECT_EQ(nTracked != 0 ? 2 : 0, CodedCellOf(canvas.At(118, 30), 5)) << nTracked;
        EXPECT_EQ(nTracked != 0 ? RGB(41, 42, 43) : RGB(31, 32, 33), canvas.At(17, 30)) << nTracked;
    }
    page.m_nMenuIndex = -1;
}

// A drop-down text field on an ordinary tool bar: its drop part is 14 pixels wide; while idle
// only the field left of it is filled and framed (colour 2012); hot and pressed the drop part
// is a flat XP button and the whole field is framed in the hot field colour; the arrow is in
// colour 8 (21 when pressed, the system's grey text when disabled). The text starts 2
// pixels in from the field's left and top, as the system places it.
TEST(Office2007Buttons, ToolBarFieldDropPartAndText)
{
    ScreenDepthScope depth(32);
    BuiltGlyphTableScope glyphs;
    auto pSkin = std::make_unique<ContrastManager<CExtPaintManagerOffice2007_R1>>(false);
    const COLORREF clrIdleFrame = RGB(31, 32, 33), clrHotFrame = RGB(41, 42, 43),
                   clrArrow = RGB(51, 52, 53), clrArrowPressed = RGB(61, 62, 63);
    pSkin->m_mapTint = { { 2012, clrIdleFrame }, { 8, clrArrow }, { 21, clrArrowPressed } };
    pSkin->m_arrFieldFrameColors[1] = clrHotFrame;
    CExtToolControlBar bar;
    CExtBarTextFieldButton field(false, 100, &bar);
    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW), clrFace = ::GetSysColor(COLOR_BTNFACE);
    struct Case { const char* strName; bool bHot, bPressed, bEnabled; COLORREF clrFrame; RECT rcFrame; COLORREF clrField, clrGlyph; };
    const Case cases[] = {
        { "idle", false, false, true, clrIdleFrame, { 20, 20, 106, 40 }, clrWindow, clrArrow },
        { "hot and pressed", true, true, true, clrHotFrame, { 19, 19, 121, 41 }, clrWindow, clrArrowPressed },
        { "hot", true, false, true, COLORREF(-1), {}, clrWindow, clrArrow },
        { "disabled", false, false, false, COLORREF(-1), {}, clrFace, ::GetSysColor(COLOR_GRAYTEXT) },
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(140, 60, kButtonsBack);
        PAINTTOOLBARTEXTFIELDDATA data(&field, "", RECT{ 20, 20, 120, 40 }, RECT{ 22, 22, 100, 38 },
                                       true, c.bHot, c.bPressed, c.bEnabled);
        pSkin->PaintToolbarTextField(canvas.dc(), data);
        const RECT rcAll = { 0, 0, 140, 60 };
        if (c.clrFrame != COLORREF(-1))
            EXPECT_EQ(c.rcFrame, canvas.BoundsOf(c.clrFrame, rcAll)) << c.strName;
        for (COLORREF clr : { clrIdleFrame, clrHotFrame })
            if (clr != c.clrFrame)
                EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(clr, rcAll))) << c.strName;
        EXPECT_EQ(c.clrField, canvas.At(60, 30)) << c.strName;
        const RECT rcGlyph = canvas.BoundsOf(c.clrGlyph, RECT{ 106, 20, 120, 40 });
        EXPECT_FALSE(IsZeroRect(rcGlyph)) << c.strName;
        EXPECT_TRUE(IsZeroRect(canvas.BoundsOf(c.clrGlyph, RECT{ 21, 21, 105, 39 }))) << c.strName;
        if (c.bEnabled && !c.bHot)
            EXPECT_EQ(kButtonsBack, canvas.At(113, 21)) << c.strName << ": the idle drop part is not filled";
    }
    // The text, enabled and disabled, against the system's drawing of it at (22,22) in the
    // look's normal font: the system's menu font (from the non-client metrics, in the
    // screen's character set), made here on its own.
    NONCLIENTMETRICSA ncm = {};
    ncm.cbSize = sizeof(ncm);
    ASSERT_TRUE(::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0));
    HDC hScreen = ::GetDC(nullptr);
    ncm.lfMenuFont.lfCharSet = static_cast<BYTE>(::GetTextCharset(hScreen));
    ::ReleaseDC(nullptr, hScreen);
    HFONT hMenuFont = ::CreateFontIndirectA(&ncm.lfMenuFont);
    ASSERT_NE(nullptr, hMenuFont);
    for (int nEnabled = 0; nEnabled < 2; ++nEnabled) {
        const COLORREF clrText = ::GetSysColor(nEnabled != 0 ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        PixelCanvas canvas(140, 60, kButtonsBack), system(140, 60, kButtonsBack);
        PAINTTOOLBARTEXTFIELDDATA data(&field, "Abgabe", RECT{ 20, 20, 120, 40 },
                                       RECT{ 22, 22, 100, 38 }, false, false, false, nEnabled != 0);
        pSkin->PaintToolbarTextField(canvas.dc(), data);
        HDC hDC = system.dc().GetSafeHdc();
        HGDIOBJ hOld = ::SelectObject(hDC, hMenuFont);
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, clrText);
        RECT rcText = { 22, 22, 120, 40 };
        ::DrawTextA(hDC, "Abgabe", -1, &rcText, DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(hDC, hOld);
        const RECT rcInside = { 21, 21, 99, 39 };
        const RECT rcExpected = system.BoundsOf(clrText, rcInside);
        ASSERT_FALSE(IsZeroRect(rcExpected)) << nEnabled;
        EXPECT_EQ(rcExpected, canvas.BoundsOf(clrText, rcInside)) << nEnabled;
    }
    ::DeleteObject(hMenuFont);
}

// With the skins' own strips a pressed drop button is the warm pressed face, neither the
// grey of a disabled control nor the quiet face of the scheme.
TEST(Office2007Buttons, PressedRibbonFieldDropButtonLooksPressedInEachSkin)
{
    ScreenDepthScope depth(32);
    CExtRibbonPage page;
    page.m_nToolBarFlags = 0;
    CExtBarTextFieldButton field(false, 100, &page);
    for (int nScheme = 0; nScheme < 4; ++nScheme) {
        auto pSkin = Office2007Scheme(nScheme);
        ASSERT_FALSE(pSkin->m_bmpTextFieldDropButton.IsEmpty()) << nScheme;
        PixelCanvas canvas(140, 60, kButtonsBack);
        PAINTTOOLBARTEXTFIELDDATA data(&field, "", RECT{ 20, 20, 120, 40 }, RECT{ 22, 22, 100, 38 },
                                       true, false, true, true);
        pSkin->PaintToolbarTextField(canvas.dc(), data);
        const COLORREF c = canvas.At(119, 30);
        // The pressed face runs from RGB(255,212,120) at its top to RGB(255,180,86) at its foot.
        EXPECT_GE(GetRValue(c), 250) << nScheme;
        EXPECT_GE(GetGValue(c), 175) << nScheme;
        EXPECT_LE(GetGValue(c), 215) << nScheme;
        EXPECT_GE(GetBValue(c), 80) << nScheme;
        EXPECT_LE(GetBValue(c), 125) << nScheme;
    }
}

namespace {

// A skin that counts the inherited backgrounds it is asked to paint behind buttons.
class ButtonsBackgroundCounter : public ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>
{
public:
    ButtonsBackgroundCounter() : ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>(false) {}
    bool PaintDockBarBackground(bool, CDC&, CWnd*, LPARAM) override
    {
        ++m_nBackgrounds;
        return true;
    }
    int m_nBackgrounds = 0;
};

// Restores the global that names the hosted control a bar is painting.
struct ButtonsHostedScope
{
    explicit ButtonsHostedScope(CObject* p) { g_pExtBarPaintingHostedCtrl = p; }
    ~ButtonsHostedScope() { g_pExtBarPaintingHostedCtrl = nullptr; }
};

} // namespace

// A button that is a window gets the inherited background first, unless the record asks
// for none or a bar is painting the image of a control it hosts.
TEST(Office2007Buttons, InheritedBackgroundBehindWindowButtons)
{
    ScreenDepthScope depth(32);
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "Knopf", WS_POPUP, 0, 0, 80, 26, nullptr,
                             nullptr));
    ButtonsPlainOwner hosted;
    struct Case { const char* strName; bool bNoBackground; CObject* pHosted; int nBackgrounds; };
    const Case cases[] = {
        { "plain", false, nullptr, 1 },
        { "no background asked", true, nullptr, 0 },
        { "a bar paints a hosted control", false, &hosted, 0 },
    };
    for (const Case& c : cases) {
        ButtonsBackgroundCounter skin;
        CodedCellStrip(skin.m_arrBmpPushButton[0], 6, SIZE{ 22, 22 });
        ButtonsHostedScope scope(c.pHosted);
        PixelCanvas canvas(80, 26, kButtonsBack);
        PAINTPUSHBUTTONDATA data(&wnd, RECT{ 0, 0, 80, 26 }, "", nullptr, true, false, false,
                                 false, false, true, false);
        if (c.bNoBackground)
            data.m_nStates2 |= 0x08;
        skin.PaintPushButton(canvas.dc(), data);
        EXPECT_EQ(c.nBackgrounds, skin.m_nBackgrounds) << c.strName;
        EXPECT_EQ(0, CodedCellOf(canvas.At(40, 13), 6)) << c.strName << ": the skinned button";
    }
    wnd.DestroyWindow();
}
