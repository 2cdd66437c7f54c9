// Bar buttons on ribbons: which ones the push-button painters hand to the ribbon-button
// painter, and what that painter draws for the frame kinds and the caption.
#include "Paint3Support.h"

#include <CExtBarButton.h>
#include <CExtBarMdiRightButton.h>
#include <CExtRibbonButton.h>
#include <CExtRibbonButtonDialogLauncher.h>
#include <CExtRibbonButtonGroup.h>
#include <CExtRibbonButtonToolGroup.h>
#include <CExtRibbonNode.h>
#include <CExtRibbonNodeQuickAccessButtonsCollection.h>
#include <CExtRibbonNodeRightButtonsCollection.h>
#include <CExtRibbonPage.h>

#include <cstdlib>
#include <memory>

namespace {

const COLORREF kBackRibbonButton = RGB(0, 200, 0);
const RECT kButton = { 0, 0, 60, 24 };

// A push-button record of a horizontal flat bar button (frame when flat), enabled.
PAINTPUSHBUTTONDATA BarButtonRecord(CObject* pSrc, bool bHot, LPCTSTR strText = "",
                                    bool bEnabled = true)
{
    return PAINTPUSHBUTTONDATA(pSrc, kButton, strText, nullptr, true, true, bHot, false, false,
                               bEnabled, true);
}

// Whether anything but the background shows in the button's rectangle.
bool Painted(const PixelCanvas& canvas, const RECT& rc)
{
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (canvas.At(x, y) != kBackRibbonButton)
                return true;
    return false;
}

} // namespace

TEST(RibbonButton, PushButtonPaintersHandRibbonButtonsToTheRibbonPainter)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerXP> xp;
    CExtRibbonPage page;
    CExtRibbonButtonGroup group;
    CExtRibbonButtonToolGroup toolGroup;

    // What each button's idle, not hot record paints: a button the ribbon painter takes
    // draws no frame of kind 1 unless hot, the push-button painters always draw a face.
    struct Case
    {
        const char* strName;
        std::unique_ptr<CExtBarButton> pButton;
        bool bOnRibbonPage;
        CExtBarButton* pParent;
        bool bFaceExpected;
    };
    Case cases[] = {
        { "bar button on a tool bar", std::make_unique<CExtBarButton>(), false, nullptr, true },
        { "bar button on a ribbon page", std::make_unique<CExtBarButton>(), true, nullptr, false },
        { "ribbon button in a group", std::make_unique<CExtRibbonButton>(), false, &group, false },
        { "ribbon button in a tool group (full button)", std::make_unique<CExtRibbonButton>(),
          false, &toolGroup, true },
        { "dialog launcher on a ribbon page", std::make_unique<CExtRibbonButtonDialogLauncher>(),
          true, nullptr, true },
        { "MDI window button on a ribbon page", std::make_unique<CExtBarMdiRightButton>(), true,
          nullptr, true },
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.strName);
        c.pButton->m_pBar = c.bOnRibbonPage ? &page : nullptr;
        c.pButton->SetParentButton(c.pParent);
        for (CExtPaintManager* pPM : { static_cast<CExtPaintManager*>(&base.pm),
                                       static_cast<CExtPaintManager*>(&xp.pm) }) {
            PixelCanvas canvas(60, 24, kBackRibbonButton);
            PAINTPUSHBUTTONDATA data = BarButtonRecord(c.pButton.get(), false);
            data.m_nStates &= static_cast<BYTE>(~0x02);    // a full, non-flat push button
            pPM->PaintPushButton(canvas.dc(), data);
            EXPECT_EQ(c.bFaceExpected, canvas.At(30, 12) != kBackRibbonButton);
        }
        c.pButton->m_pBar = nullptr;
        c.pButton->SetParentButton(nullptr);
    }
}

TEST(RibbonButton, FrameKindsOfTheBaseRibbonPainter)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> base;
    CExtRibbonButtonGroup group;
    CExtRibbonButtonToolGroup toolGroup;

    // A small button in a group: nothing while idle, a flat frame (edges only) while hot.
    CExtRibbonButton small;
    small.SetParentButton(&group);
    PixelCanvas canvas(60, 24, kBackRibbonButton);
    PAINTPUSHBUTTONDATA idle = BarButtonRecord(&small, false);
    base.pm.PaintRibbonButton(canvas.dc(), idle);
    EXPECT_FALSE(Painted(canvas, kButton));
    PAINTPUSHBUTTONDATA hot = BarButtonRecord(&small, true);
    base.pm.PaintRibbonButton(canvas.dc(), hot);
    EXPECT_NE(kBackRibbonButton, canvas.At(0, 12)) << "left edge of the hot frame";
    EXPECT_NE(kBackRibbonButton, canvas.At(59, 12)) << "right edge of the hot frame";
    EXPECT_EQ(kBackRibbonButton, canvas.At(30, 12)) << "a frame only, the inside stays";

    // A button of a tool group: a full push button in the idle face colour.
    CExtRibbonButton member;
    member.SetParentButton(&toolGroup);
    canvas.Fill(kBackRibbonButton);
    PAINTPUSHBUTTONDATA full = BarButtonRecord(&member, false);
    base.pm.PaintRibbonButton(canvas.dc(), full);
    EXPECT_EQ(base.pm.LookupColor(CExtPaintManager::CLR_3DFACE_OUT), canvas.At(30, 12));

    // An empty rectangle paints nothing.
    canvas.Fill(kBackRibbonButton);
    PAINTPUSHBUTTONDATA empty(&member, RECT{ 10, 10, 10, 20 }, "Ab", nullptr, true, true, true,
                              false, false, true, true);
    base.pm.PaintRibbonButton(canvas.dc(), empty);
    EXPECT_FALSE(Painted(canvas, kButton));
}

TEST(RibbonButton, ButtonsOfTheRightHandAndQuickAccessCollectionsGetOnlyAFlatFrame)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> base;
    const COLORREF clrFace = base.pm.LookupColor(CExtPaintManager::CLR_3DFACE_OUT);
    ASSERT_NE(kBackRibbonButton, clrFace);

    // A ribbon button standing on its own: a full push button, unless its command sits in
    // one of the ribbon's two button collections (then nothing while idle).
    CExtRibbonNodeRightButtonsCollection right;
    CExtRibbonNodeQuickAccessButtonsCollection quickAccess;
    CExtRibbonNode group;
    struct Case
    {
        const char* strName;
        CExtCustomizeCmdTreeNode* pCollection;  // null: the button has no node
        bool bCustomized;                        // the node is the customized one
        bool bFaceExpected;
    };
    const Case cases[] = {
        { "no command node", nullptr, false, true },
        { "node of an ordinary group", &group, false, true },
        { "node of the right-hand buttons", &right, false, false },
        { "node of the quick access buttons", &quickAccess, false, false },
        { "customized node of the quick access buttons", &quickAccess, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRibbonButton button;
        CExtRibbonNode* pNode = nullptr;
        if (c.pCollection != nullptr) {
            pNode = new CExtRibbonNode;
            c.pCollection->InsertNode(nullptr, pNode);
            if (c.bCustomized)
                button.SetCustomizedCmdNode(pNode);
            else
                button.SetBasicCmdNode(pNode);
        }
        PixelCanvas canvas(60, 24, kBackRibbonButton);
        PAINTPUSHBUTTONDATA idle = BarButtonRecord(&button, false);
        base.pm.PaintRibbonButton(canvas.dc(), idle);
        EXPECT_EQ(c.bFaceExpected, canvas.At(30, 12) == clrFace);
        EXPECT_EQ(c.bFaceExpected, Painted(canvas, kButton));
        if (!c.bFaceExpected) {
            PAINTPUSHBUTTONDATA hot = BarButtonRecord(&button, true);
            base.pm.PaintRibbonButton(canvas.dc(), hot);
            EXPECT_NE(kBackRibbonButton, canvas.At(0, 12)) << "the flat frame while hot";
            EXPECT_EQ(kBackRibbonButton, canvas.At(30, 12));
        }
        button.SetBasicCmdNode(nullptr);
        button.SetCustomizedCmdNode(nullptr);
        delete pNode;
    }
}

TEST(RibbonButton, IconOfAnIconOnlyDropDownButtonIsCentredBesideTheSplitDropDownPart)
{
    BuiltGlyphTableScope glyphs;
    DpiScope dpi(96);
    ReadyManager<CExtPaintManager> base;
    ReadyManager<CExtPaintManagerNativeXP> native;
    CExtRibbonPage page;
    CExtRibbonButtonGroup group;
    const COLORREF clrIcon = RGB(255, 0, 0);
    CExtCmdIcon icon;
    icon.m_bmpNormal.CreateFilled(clrIcon, SIZE{ 16, 16 }, 255);

    // A 60 pixels wide button in a group, a 16 x 16 icon and no text: centred in what is
    // left of the button after the split drop-down part, one pixel to the right. The
    // base's part is 15 wide, the native look's 12 on a ribbon page; a group and a button
    // without drop-down centre in the whole width.
    struct Case
    {
        const char* strName;
        CExtPaintManager* pPM;
        bool bGroup;
        bool bOnPage;
        bool bDropDown;
        int nIconLeft;
    };
    const Case cases[] = {
        { "base, drop-down", &base.pm, false, false, true, 15 },
        { "base, no drop-down", &base.pm, false, false, false, 23 },
        { "base, a group with drop-down", &base.pm, true, false, true, 23 },
        { "native, drop-down on a ribbon page", &native.pm, false, true, true, 17 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRibbonButtonGroup nested;
        CExtRibbonButton plain;
        CExtRibbonButton& button = c.bGroup ? nested : plain;
        // A small button: its ribbon node stands at level 1 (without a node it is large).
        CExtRibbonNode node;
        node.SetCurrentLevel(1);
        button.SetCustomizedCmdNode(&node);
        button.SetParentButton(&group);
        button.m_pBar = c.bOnPage ? &page : nullptr;
        PixelCanvas canvas(60, 24, kBackRibbonButton);
        PAINTPUSHBUTTONDATA data = BarButtonRecord(&button, false);
        data.m_pIcon = &icon;
        if (c.bDropDown)
            data.m_nStates2 |= 0x04;
        c.pPM->PaintRibbonButton(canvas.dc(), data);
        const RECT rcIcon = canvas.BoundsOf(clrIcon, kButton);
        EXPECT_EQ(c.nIconLeft, rcIcon.left);
        EXPECT_EQ(16, rcIcon.right - rcIcon.left);
        EXPECT_EQ(4, rcIcon.top) << "centred up and down";
        button.m_pBar = nullptr;
        button.SetParentButton(nullptr);
        button.SetCustomizedCmdNode(nullptr);
    }
}

TEST(RibbonButton, CaptionIsOneCentredLineInTheEnabledOrDisabledTextColour)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManager> base;
    CExtRibbonButtonGroup group;
    CExtRibbonButton button;
    button.SetParentButton(&group);
    // A medium button (text beside the icon place): its ribbon node stands at level 1.
    CExtRibbonNode node;
    node.SetCurrentLevel(1);
    button.SetCustomizedCmdNode(&node);
    const COLORREF clrEnabled = base.pm.LookupColor(COLOR_BTNTEXT);
    const COLORREF clrDisabled = base.pm.LookupColor(CExtPaintManager::CLR_TEXT_DISABLED);
    ASSERT_NE(clrEnabled, clrDisabled);
    struct Row
    {
        const char* strName;
        LPCTSTR strText;
        bool bEnabled;
        COLORREF clrInk;
    };
    const Row rows[] = {
        { "enabled", "Wert", true, clrEnabled },
        { "disabled", "Wert", false, clrDisabled },
        // Line breaks and tabs become single spaces: still one line in the middle.
        { "broken lines", "We\r\n\trt", true, clrEnabled },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        PixelCanvas canvas(60, 24, kBackRibbonButton);
        PAINTPUSHBUTTONDATA data = BarButtonRecord(&button, false, row.strText, row.bEnabled);
        base.pm.PaintRibbonButton(canvas.dc(), data);
        const RECT rcInk = canvas.BoundsOf(row.clrInk, kButton);
        ASSERT_FALSE(IsZeroRect(rcInk));
        EXPECT_LE(std::abs((rcInk.left + rcInk.right) - 60), 4) << "centred across";
        EXPECT_LE(std::abs((rcInk.top + rcInk.bottom) - 24), 4) << "centred up and down";
        EXPECT_LT(rcInk.bottom - rcInk.top, 16) << "a single line";
    }
}

TEST(RibbonTextField, NativeLookOnARibbonPageFillsFramesAndWritesInItsOwnColours)
{
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManagerNativeXP> native;
    CExtRibbonPage page;
    CExtBarButton field;
    field.m_pBar = &page;
    const RECT rcField = { 0, 0, 100, 24 }, rcText = { 10, 4, 70, 18 };
    const COLORREF clrFill = RGB(255, 255, 255), clrFrame = RGB(171, 186, 208);
    const COLORREF clrFillDisabled = RGB(244, 244, 244), clrFrameDisabled = RGB(200, 200, 200);
    const COLORREF clrText = RGB(0, 0, 0), clrTextDisabled = RGB(141, 141, 141);

    // The box: the text rectangle one pixel up, then 3 out at the left, 1 at the top, 2 at
    // the right and 4 at the bottom: (7, 2) - (72, 21).
    struct Row
    {
        const char* strName;
        bool bEnabled;
        COLORREF clrFill, clrFrame, clrText;
    };
    const Row rows[] = {
        { "enabled", true, clrFill, clrFrame, clrText },
        { "disabled", false, clrFillDisabled, clrFrameDisabled, clrTextDisabled },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        PixelCanvas canvas(100, 24, kBackRibbonButton);
        PAINTTOOLBARTEXTFIELDDATA data(&field, "Wert", rcField, rcText, false, false, false,
                                       row.bEnabled);
        native.pm.PaintToolbarTextField(canvas.dc(), data);
        EXPECT_EQ(row.clrFrame, canvas.At(7, 10)) << "left edge";
        EXPECT_EQ(row.clrFrame, canvas.At(71, 10)) << "right edge";
        EXPECT_EQ(row.clrFrame, canvas.At(40, 2)) << "top edge";
        EXPECT_EQ(row.clrFrame, canvas.At(40, 20)) << "bottom edge";
        EXPECT_EQ(kBackRibbonButton, canvas.At(6, 10));
        EXPECT_EQ(kBackRibbonButton, canvas.At(72, 10));
        EXPECT_EQ(kBackRibbonButton, canvas.At(40, 21));
        EXPECT_EQ(row.clrFill, canvas.At(68, 10)) << "filled inside";
        EXPECT_FALSE(IsZeroRect(canvas.BoundsOf(row.clrText, RECT{ 11, 6, 69, 18 })))
            << "the text from one pixel in and two down";
    }

    // A combo field grows by the drop-down width; the drop-down skin and the arrow sit in
    // that part.
    const int nDrop = native.pm.GetDropDownButtonWidth(&field);
    ASSERT_GT(nDrop, 7);
    PixelCanvas combo(120, 24, kBackRibbonButton);
    PAINTTOOLBARTEXTFIELDDATA enabled(&field, "", rcField, rcText, true, false, false, true);
    native.pm.PaintToolbarTextField(combo.dc(), enabled);
    EXPECT_EQ(clrFrame, combo.At(7, 10)) << "left edge";
    EXPECT_EQ(clrFrame, combo.At(40, 2)) << "top edge";
    EXPECT_NE(clrFrame, combo.At(71, 10)) << "the box goes on into the drop-down part";
    EXPECT_EQ(kBackRibbonButton, combo.At(72 + nDrop, 10)) << "and ends after it";
    const RECT rcDrop = { 72, 3, 71 + nDrop, 20 };
    const RECT rcArrow = combo.BoundsOf(RGB(30, 57, 91), rcDrop);
    ASSERT_FALSE(IsZeroRect(rcArrow));
    EXPECT_EQ(7, rcArrow.right - rcArrow.left);
    EXPECT_EQ(4, rcArrow.bottom - rcArrow.top);

    // Off a ribbon page the base look draws the field (no frame in the field colours).
    field.m_pBar = nullptr;
    PixelCanvas plain(100, 24, kBackRibbonButton);
    PAINTTOOLBARTEXTFIELDDATA off(&field, "", rcField, rcText, false, false, false, true);
    native.pm.PaintToolbarTextField(plain.dc(), off);
    EXPECT_TRUE(IsZeroRect(plain.BoundsOf(clrFrame, rcField)));
}

// The drop-down skin of a native-look ribbon combo field follows the field's state and its
// place on the bar: the left column of the drop-down part shows which skin was drawn.
TEST(RibbonTextField, NativeComboSkinFollowsHoverCurrentButtonAndOpenDropDown)
{
    class CQueriedField : public CExtBarButton
    {
    public:
        bool m_bCurrent = false, m_bTracking = false;
        bool PmIsBarCurrentButton() const override { return m_bCurrent; }
        bool PmIsBarMenuTrackingButton() const override { return m_bTracking; }
    };
    BuiltGlyphTableScope glyphs;
    ReadyManager<CExtPaintManagerNativeXP> native;
    CExtRibbonPage page;
    CQueriedField field;
    field.m_pBar = &page;
    const RECT rcField = { 0, 0, 120, 24 }, rcText = { 10, 4, 70, 18 };
    // Border colours of the skins: the plain field 171,193,222, the hovered field 120,150,200,
    // the hovered button's rounded border 219,206,153.
    const COLORREF clrField = RGB(171, 193, 222), clrFieldHover = RGB(120, 150, 200);
    const COLORREF clrButtonHover = RGB(219, 206, 153);
    struct Row
    {
        const char* strName;
        bool bHover, bCurrent, bTracking;
        COLORREF clrEdge;
    };
    const Row rows[] = {
        { "normal", false, false, false, clrField },
        { "hovered, the bar's current button", true, true, false, clrButtonHover },
        { "hovered, another button is current", true, false, false, clrFieldHover },
        { "not hovered, its drop-down open", false, false, true, clrButtonHover },
        { "not hovered, current only", false, true, false, clrField },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strName);
        field.m_bCurrent = row.bCurrent;
        field.m_bTracking = row.bTracking;
        PixelCanvas canvas(130, 24, kBackRibbonButton);
        PAINTTOOLBARTEXTFIELDDATA data(&field, "", rcField, rcText, true, row.bHover, false, true);
        native.pm.PaintToolbarTextField(canvas.dc(), data);
        // The box runs from x = 7 to 72 + the drop-down width; the drop-down part starts at 72.
        EXPECT_EQ(row.clrEdge, canvas.At(72, 11));
    }
}

