// The owners of skinned push buttons: a date picker and a tool box get a drop part 2 pixels
// narrower than other windows and no inherited background behind them; a button with a
// custom look of its own keeps the XP button, whoever owns it. The push-button strips are
// cell-coded, so a painted pixel names the cell it came from.
#include <gtest/gtest.h>

#include "CExtDatePickerWnd.h"
#include "CExtToolBoxWnd.h"
#include "ExtGlyphs.h"
#include "ExtPaintManagerOffice.h"
#include "PaintTestSupport.h"
#include "ThemeTestSupport.h"
#include "ThemesOfficeTestSupport.h"

namespace {

const COLORREF kKindsBack = RGB(0, 128, 255);

// Luna Blue with coded strips, counting the inherited backgrounds it is asked for.
class KindsSkin : public ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>
{
public:
    KindsSkin() : ContrastManager<CExtPaintManagerOffice2007_R2_LunaBlue>(false)
    {
        CodeElementStrips(*this);
    }
    bool PaintDockBarBackground(bool, CDC&, CWnd*, LPARAM) override
    {
        ++m_nBackgrounds;
        return true;
    }
    int m_nBackgrounds = 0;
};

class KindsPlainOwner : public CObject
{
};

} // namespace

// A split button hot on its main part (main part cell 1, drop part cell 5): the drop part
// is as wide as the base's drop-arrow part (the down-arrow glyph plus 6) for an ordinary
// window, 2 pixels less for a date picker or a tool box; only the ordinary window gets its
// inherited background first.
TEST(Office2007ButtonKinds, DatePickersAndToolBoxesHaveANarrowerDropPart)
{
    ScreenDepthScope depth(32);
    BuiltGlyphTableScope glyphs;
    const int cxArrowPart = ExtGlyphTableEntry(60).GetWidth() + 6;
    ASSERT_GT(cxArrowPart, 6);
    CWnd window;
    CExtDatePickerWnd datePicker;
    CExtToolBoxWnd toolBox;
    struct Case { const char* strName; CObject* pOwner; int cxDrop; int nBackgrounds; };
    const Case cases[] = {
        { "window", &window, cxArrowPart, 1 },
        { "date picker", &datePicker, cxArrowPart - 2, 0 },
        { "tool box", &toolBox, cxArrowPart - 2, 0 },
    };
    for (const Case& c : cases) {
        KindsSkin skin;
        PixelCanvas canvas(120, 30, kKindsBack);
        PAINTPUSHBUTTONDATA data(c.pOwner, RECT{ 0, 0, 120, 30 }, "", nullptr, true, false, true,
                                 false, false, true, false, false, false, true, false);
        data.m_nStates2 |= 0x10;
        skin.PaintPushButton(canvas.dc(), data);
        // Row 2 lies above the arrow.
        const RECT rcRow = { 0, 2, 120, 3 };
        EXPECT_EQ((RECT{ 120 - c.cxDrop, 2, 120, 3 }), canvas.BoundsOf(CodedCellColour(5), rcRow))
            << c.strName;
        EXPECT_EQ((RECT{ 0, 2, 120 - c.cxDrop, 3 }), canvas.BoundsOf(CodedCellColour(1), rcRow))
            << c.strName;
        EXPECT_EQ(c.nBackgrounds, skin.m_nBackgrounds) << c.strName;
    }
}

// A button with a custom look of its own (its look index set) is the XP button pixel for
// pixel, for an ordinary owner as for a date picker or a tool box.
TEST(Office2007ButtonKinds, ButtonsWithACustomLookKeepTheXpButton)
{
    ScreenDepthScope depth(32);
    BuiltGlyphTableScope glyphs;
    KindsPlainOwner plain;
    CExtDatePickerWnd datePicker;
    CExtToolBoxWnd toolBox;
    struct Case { const char* strName; CObject* pOwner; };
    const Case cases[] = {
        { "plain owner", &plain }, { "date picker", &datePicker }, { "tool box", &toolBox },
    };
    for (const Case& c : cases)
        for (bool bCustom : { false, true }) {
            KindsSkin skin, xpSkin;
            PixelCanvas skinned(100, 30, kKindsBack), xp(100, 30, kKindsBack);
            PAINTPUSHBUTTONDATA a(c.pOwner, RECT{ 0, 0, 100, 30 }, "Los", nullptr, true, false,
                                  true, false, false, true, false, false, false, true, false);
            if (bCustom)
                a.m_nExtra2 = static_cast<int>(RGB(60, 180, 90));
            PAINTPUSHBUTTONDATA b = a;
            skin.PaintPushButton(skinned.dc(), a);
            xpSkin.CExtPaintManagerXP::PaintPushButton(xp.dc(), b);
            const char* strWhat = bCustom ? ", custom look" : ", own look";
            EXPECT_EQ(bCustom, skinned.SameAs(xp)) << c.strName << strWhat;
            // The skin's hot cell shows in the button's corner unless the XP button paints.
            EXPECT_EQ(bCustom ? -1 : 1, CodedCellOf(skinned.At(4, 3), 6)) << c.strName << strWhat;
        }
}
