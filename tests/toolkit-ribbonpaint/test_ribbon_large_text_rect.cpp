// Where a large ribbon button's text area begins is the look's own answer
// (CalcRibbonLargeTextRect): a look that moves it moves the button's text, the separator band
// of a hot split button and, in the native look, the line between the icon part and the
// drop-down part of a split button.
#include "RibbonPaintSupport.h"

namespace {

const COLORREF kBack = RGB(0, 200, 0);
const COLORREF kText = RGB(0, 0, 170);
const COLORREF kShadow = RGB(11, 12, 13), kLight = RGB(241, 242, 243);

// A look of class T whose large-button text area begins nShift pixels lower than its base
// answer says (39 at 96 DPI).
template <class T>
class ShiftedTextLook : public T
{
public:
    template <class... TArgs>
    explicit ShiftedTextLook(int nShift, TArgs&&... args) : T(std::forward<TArgs>(args)...), m_nShift(nShift)
    {
    }
    void CalcRibbonLargeTextRect(RECT& rc, CObject* pButton, LPARAM lParam) override
    {
        T::CalcRibbonLargeTextRect(rc, pButton, lParam);
        rc.top += m_nShift;
    }
    int m_nShift;
};

using ClassicLook = ShiftedTextLook<TintedManager<CExtPaintManager>>;

// The first row, from nFrom down, whose pixels in the columns x0..x1 hold one of the colours;
// -1 when none does.
int FirstRowWith(const PixelCanvas& canvas, int nFrom, int nTo, int x0, int x1,
                 std::initializer_list<COLORREF> colours)
{
    for (int y = nFrom; y < nTo; ++y)
        for (int x = x0; x < x1; ++x)
            for (COLORREF clr : colours)
                if (canvas.At(x, y) == clr)
                    return y;
    return -1;
}

} // namespace

// The classic looks: the band of a hot split large button lies at the top of the text area
// the look answers, and the text of a large button starts there.
TEST(RibbonLargeTextRect, ClassicTextAndSplitBandFollowTheLooksAnswer)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    TestFont font;
    CExtRibbonButtonGroup group;
    FakeRibbonButton large;
    large.m_nLayoutKind = 2;
    large.SetParentButton(&group);
    const RECT rc = { 0, 0, 60, 90 };

    // The text of an idle large button with a 32 x 32 icon (whose bottom and gap end at 37);
    // first at the look's answer 39 (no shift).
    CExtCmdIcon icon;
    FillIcon(icon, RGB(255, 0, 0), 32, 32);
    auto textTop = [&](CExtPaintManager& pm) {
        PixelCanvas canvas(60, 90, kBack);
        PAINTPUSHBUTTONDATA data(&large, rc, "Abc", &icon, true, true, false, false, false, true,
                                 true);
        data.m_hFont = font.Get();
        pm.PaintRibbonButton(canvas.dc(), data);
        return FirstRowWith(canvas, 0, 90, 0, 60, { kText });
    };
    ClassicLook plain(0, std::initializer_list<std::pair<const int, COLORREF>>{
                             { COLOR_BTNTEXT, kText } });
    const int nInkAt39 = textTop(plain);
    ASSERT_GE(nInkAt39, 39) << "the text starts in the text area";

    struct Row
    {
        const char* strName;
        int nShift;
        int nTextTop;   // where the look says the text area begins
    };
    const Row rows[] = {
        { "the base answer", 0, 39 },
        { "a look 9 pixels higher, into the icon's place", -9, 30 },
        { "a look 11 pixels lower", 11, 50 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        ClassicLook pm(row.nShift, std::initializer_list<std::pair<const int, COLORREF>>{
                                       { COLOR_BTNTEXT, kText },
                                       { CExtPaintManager::CLR_3DSHADOW_OUT, kShadow },
                                       { CExtPaintManager::CLR_3DHILIGHT_OUT, kLight } });
        // A hot split button: the band's first row is the text area's top, nothing of it
        // above (the frame's own edge at x 0..2 is left out).
        PixelCanvas canvas(60, 90, kBack);
        PAINTPUSHBUTTONDATA data(&large, rc, "", nullptr, true, true, true, false, false, true,
                                 true);
        data.m_nStates2 = 0x04 | 0x10;
        pm.PaintRibbonButton(canvas.dc(), data);
        EXPECT_EQ(row.nTextTop, FirstRowWith(canvas, 3, 90, 3, 20, { kShadow, kLight }));
        EXPECT_EQ(-1, FirstRowWith(canvas, 3, row.nTextTop, 3, 57, { kShadow, kLight }))
            << "nothing between the frame's top and the band";
        // The text moves with the answer.
        EXPECT_EQ(nInkAt39 + row.nShift, textTop(pm));
    }
    large.SetParentButton(nullptr);
}

// The native look: a pressed split large button whose drop-down part is the pressed one shows
// the hot skin down to the look's text-area top and the pressed skin from there (the skins are
// replaced by plain colours here).
TEST(RibbonLargeTextRect, NativeSplitPartsMeetAtTheLooksAnswer)
{
    BuiltGlyphTableScope glyphs;
    RibbonDpiScope dpi(96);
    NativeThemingScope theming;
    const COLORREF kHot = RGB(250, 200, 40), kPressed = RGB(200, 90, 20);
    CExtRibbonButtonGroup group;
    FakeRibbonButton large;
    large.m_nLayoutKind = 2;
    large.SetParentButton(&group);
    const RECT rc = { 0, 0, 60, 90 };
    for (const int nShift : { 0, -9, 11 }) {
        SCOPED_TRACE(nShift);
        ShiftedTextLook<CExtPaintManagerNativeXP> native(nShift);
        native.RecreateSysFontsAndBrushes();
        native.InitColorTable();
        native.RebuildBrushes();
        ASSERT_TRUE(native.IsRibbonSkinned()) << "visual styles are on in the test prefix";
        ASSERT_TRUE(native.m_arrBmpLargeButton[0].CreateFilled(kHot, SIZE{ 12, 12 }, 255));
        ASSERT_TRUE(native.m_arrBmpLargeButton[1].CreateFilled(kPressed, SIZE{ 12, 12 }, 255));
        PixelCanvas canvas(60, 90, kBack);
        PAINTPUSHBUTTONDATA data(&large, rc, "", nullptr, true, true, true, true, false, true,
                                 true);
        data.m_nStates2 = 0x04 | 0x10 | 0x40;   // split drop-down, its drop-down part pressed
        native.PaintRibbonButton(canvas.dc(), data);
        const int nTop = 39 + nShift;
        EXPECT_EQ(kHot, canvas.At(2, 1));
        EXPECT_EQ(kHot, canvas.At(2, nTop - 1));
        EXPECT_EQ(kPressed, canvas.At(2, nTop));
        EXPECT_EQ(kPressed, canvas.At(2, 88));
    }
    large.SetParentButton(nullptr);
}
