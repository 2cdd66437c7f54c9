// Tool-bar buttons measured and laid out as ribbon buttons by the base look: the size at
// each layout level of a plain, a drop-down and a split button, the inner margins, the
// space kept around each kind of button, and the layout that reaches the child buttons.
#include "cmdbars3_util.h"

#include <CExtBarColorButton.h>
#include <CExtRibbonButton.h>
#include <CExtRibbonButtonGroup.h>
#include <CExtRibbonButtonToolGroup.h>
#include <CExtRibbonPage.h>
#include <ExtPaintRibbonButton.h>
#include <ExtPaintManagerOffice.h>

#include <gtest/gtest.h>

#include "PaintManagerScope.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using cb3test::ShownToolBarFixture;

// A button with inner margins of its own.
class CMarginButton : public CExtBarButton
{
public:
    CMarginButton(CExtToolControlBar* pBar, UINT nCmdID) : CExtBarButton(pBar, nCmdID, 0) {}
    RECT PmGetRibbonInnerMargins() const override { return RECT{3, 4, 5, 6}; }
};

// A button that notes each ribbon layout that reaches it.
class CLayoutNotingButton : public CExtBarButton
{
public:
    CLayoutNotingButton(std::vector<std::string>& log, const char* strName)
        : CExtBarButton(nullptr, 0x8150, 0), m_log(log), m_strName(strName)
    {
    }
    LPARAM RibbonLayout(LPARAM lParamArg) override
    {
        m_log.push_back(m_strName + ":" + std::to_string(lParamArg));
        return CExtBarButton::RibbonLayout(lParamArg);
    }
    std::vector<std::string>& m_log;
    std::string m_strName;
};

class RibbonButtonMeasure : public ShownToolBarFixture
{
protected:
    CExtCustomizeCmdTreeNode m_root;

    void SetUp() override
    {
        ShownToolBarFixture::SetUp();
        // The figures below are those of 96 DPI.
        ASSERT_EQ(100, g_PaintManagerHolder->ScaleForDpi(100, 0));
        ASSERT_EQ(100, g_PaintManagerHolder->ScaleForDpi(100, 1));
    }
    // A button of command nID on the bar (with a menu when bMenu, split when bSplit), bound
    // to a node, with a 16 x 16 icon when bIcon.
    CExtBarButton* AddButton(UINT nID, LPCTSTR strText, bool bIcon, bool bMenu, bool bSplit)
    {
        AddCommand(nID, strText);
        if (bIcon) {
            CExtCmdIcon icon;
            const SIZE sz = {16, 16};
            EXPECT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(0, 128, 0), sz));
            EXPECT_TRUE(g_CmdManager->SetCommandIcon(m_sProfile, nID, icon));
        }
        EXPECT_TRUE(m_bar.InsertButton(-1, nID, false));
        const int nIndex = m_bar.GetButtonsCount() - 1;
        if (bMenu) {
            CMenu menu;
            menu.CreatePopupMenu();
            menu.AppendMenu(MF_STRING, nID + 0x100, "Eins");
            EXPECT_TRUE(m_bar.SetButtonMenu(nIndex, menu.Detach(), false, true, false));
        }
        CExtBarButton* pButton = m_bar.GetButton(nIndex);
        if (bSplit)
            pButton->SetSeparatedDropDown(true);
        Bind(pButton);
        return pButton;
    }
    void Bind(CExtBarButton* pButton)
    {
        auto* pNode = new CExtCustomizeCmdTreeNode(pButton->GetCmdID(false), pButton->GetCmdID(true), &m_root);
        pButton->SetCustomizedCmdNode(pNode);
        pButton->Show(true);
    }
    CSize Measure(CExtBarButton* pButton, int nLevel)
    {
        CClientDC dc(&m_bar);
        return pButton->RibbonCalcSize(dc, nLevel);
    }
    // The extent of a text in the bar's button font (one line, or as many as it has).
    CSize TextExtent(LPCTSTR strText, bool bMultiLine = false)
    {
        CClientDC dc(&m_bar);
        HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), m_bar.GetBarFont(false, true, nullptr));
        RECT rc = {0, 0, 0, 0};
        ::DrawTextA(dc.GetSafeHdc(), strText, -1, &rc,
                    DT_CALCRECT | DT_NOPREFIX | (bMultiLine ? 0 : DT_SINGLELINE));
        ::SelectObject(dc.GetSafeHdc(), hOld);
        return CSize(rc.right, rc.bottom);
    }
    // The cell height of the ribbon's font.
    int RibbonFontHeight()
    {
        CClientDC dc(&m_bar);
        HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), g_PaintManagerHolder->m_arrTextFonts[1]);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(dc.GetSafeHdc(), &tm);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        return tm.tmHeight;
    }
};

// One button's expected size at a layout level.
struct MeasureCase {
    const char* strName;
    CExtBarButton* pButton;
    int nLevel;
    CSize expected;
};

// The icon is 16 x 16 on levels 0 and 1 and 32 x 32 on level 2; the arrow 10 x 6; the
// split part 15 wide; icon and text 2 apart in a row and 1 apart one above the other; a
// measured text is 4 wider, and a row with text 4 more. Small and medium buttons are at
// least max(font height + 6, 22) square; large ones 42 wide and 2 font heights + 40 high.
TEST_F(RibbonButtonMeasure, SizesPerLevelOfAPlainADropDownAndASplitButton)
{
    CExtBarButton* pPlain = AddButton(0x8140, "Messen", true, false, false);
    CExtBarButton* pDrop = AddButton(0x8141, "Messen", true, true, false);
    CExtBarButton* pSplit = AddButton(0x8142, "Messen", true, true, true);
    CExtBarButton* pText = AddButton(0x8143, "Messen", false, false, false);
    CExtBarButton* pTextDrop = AddButton(0x8144, "Messen", false, true, false);
    const CSize text = TextExtent("Messen");
    const int tw = text.cx + 4, th = text.cy;
    const int fh = RibbonFontHeight();
    const int m = std::max(fh + 6, 22);
    const int mh2 = 2 * fh + 40;
    ASSERT_GT(text.cx, 0);
    const MeasureCase cases[] = {
        // Small: an icon shows no text.
        {"plain, small", pPlain, 0, CSize(std::max(16, m), std::max(16, m))},
        {"drop-down, small", pDrop, 0, CSize(std::max(16 + 7 + 15, m), std::max(16, m))},
        {"split, small", pSplit, 0, CSize(std::max(16 + 7 + 15, m), std::max(16, m))},
        {"text only, small", pText, 0, CSize(std::max(tw + 4, m), std::max(th, m))},
        {"text only drop-down, small", pTextDrop, 0,
         CSize(std::max(tw + 10 + 4 + 15, m), std::max(std::max(th, 6), m))},
        // Medium: icon, gap, text and arrow in one row.
        {"plain, medium", pPlain, 1, CSize(std::max(16 + tw + 2 + 4, m), std::max(std::max(16, th), m))},
        {"drop-down, medium", pDrop, 1,
         CSize(std::max(16 + tw + 10 + 2 + 4 + 15, m), std::max(std::max(16, th), m))},
        {"split, medium", pSplit, 1,
         CSize(std::max(16 + tw + 10 + 2 + 4 + 15, m), std::max(std::max(16, th), m))},
        // Large: icon above text and arrow, no split part.
        {"plain, large", pPlain, 2, CSize(std::max(std::max(32, tw), 42), std::max(32 + th + 1, mh2))},
        {"drop-down, large", pDrop, 2,
         CSize(std::max(std::max(32, tw + 10), 42), std::max(32 + std::max(th, 6) + 1, mh2))},
        {"split, large", pSplit, 2,
         CSize(std::max(std::max(32, tw + 10), 42), std::max(32 + std::max(th, 6) + 1, mh2))},
        {"text only, large", pText, 2, CSize(std::max(tw, 42), std::max(th + 1, mh2))},
        // Level -1: the button's own, large for a button without a ribbon node.
        {"plain, own level", pPlain, -1, CSize(std::max(std::max(32, tw), 42), std::max(32 + th + 1, mh2))},
    };
    for (const MeasureCase& c : cases)
        EXPECT_EQ(c.expected, Measure(c.pButton, c.nLevel)) << c.strName;
}

// A small or medium button measures its text as one line with single spaces; a large one
// keeps its line breaks.
TEST_F(RibbonButtonMeasure, OnlyALargeButtonKeepsTheLineBreaksOfItsText)
{
    CExtBarButton* pBroken = AddButton(0x8145, "Mess\r\nwert", false, false, false);
    CExtBarButton* pSpaced = AddButton(0x8146, "  Mess   wert ", false, false, false);
    const CSize one = TextExtent("Mess wert");
    const CSize two = TextExtent("Mess\r\nwert", true);
    const int nOneW = one.cx, nTwoW = two.cx, nTwoH = two.cy;
    ASSERT_GT(two.cy, one.cy);
    for (const int nLevel : {0, 1}) {
        SCOPED_TRACE(nLevel);
        const CSize broken = Measure(pBroken, nLevel);
        EXPECT_EQ(broken, Measure(pSpaced, nLevel));
        EXPECT_EQ(std::max(nOneW + 4 + 4, std::max(RibbonFontHeight() + 6, 22)), broken.cx);
    }
    const int fh = RibbonFontHeight();
    EXPECT_EQ(CSize(std::max(nTwoW + 4, 42), std::max(nTwoH + 1, 2 * fh + 40)), Measure(pBroken, 2));
}

// The inner margins add to the content on every level; hidden, invisible and node-less
// buttons measure 0 x 0, a separator 2 x 2.
TEST_F(RibbonButtonMeasure, MarginsAndButtonsWithoutSize)
{
    CExtBarButton* pPlain = AddButton(0x8148, "Messen", true, false, false);
    auto* pMargins = new CMarginButton(&m_bar, 0x8148);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pMargins, false));
    Bind(pMargins);
    const CSize text = TextExtent("Messen");
    const int tw = text.cx + 4, th = text.cy;
    // Medium: 3 + 5 more width, 4 + 6 more height than the content.
    EXPECT_EQ(CSize(3 + 16 + tw + 2 + 4 + 5, std::max(4 + std::max(16, th) + 6, std::max(RibbonFontHeight() + 6, 22))),
              Measure(pMargins, 1));
    EXPECT_EQ(Measure(pPlain, 1).cx + 8, Measure(pMargins, 1).cx);
    // Large: the margins around the wider of icon and text, and above and below.
    EXPECT_EQ(std::max(3 + std::max(32, tw) + 5, 42), Measure(pMargins, 2).cx);

    pPlain->ModifyStyle(TBBS_HIDDEN);
    EXPECT_EQ(CSize(0, 0), Measure(pPlain, 1));
    pPlain->ModifyStyle(0, TBBS_HIDDEN);
    pPlain->Show(false);
    EXPECT_EQ(CSize(0, 0), Measure(pPlain, 1));
    pPlain->Show(true);
    pPlain->SetCustomizedCmdNode(nullptr);
    EXPECT_EQ(CSize(0, 0), Measure(pPlain, 1));

    CExtBarButton separator(&m_bar, 0, TBBS_SEPARATOR);
    separator.Show(true);
    EXPECT_EQ(CSize(2, 2), Measure(&separator, 1));
}

// The space kept around a button, by its kind and the group that holds it.
TEST_F(RibbonButtonMeasure, TheSpaceAroundAButtonFollowsItsKindAndItsGroup)
{
    CExtRibbonButtonGroup group, nestedGroup, groupInToolGroup;
    CExtRibbonButtonToolGroup toolGroup;
    CExtRibbonButton top, inToolGroup, inGroup, inNestedGroup;
    CExtBarColorButton colour(&m_bar, 0x8149);
    CExtBarButton plain(&m_bar, 0x8149), separator(&m_bar, 0, TBBS_SEPARATOR), plainInGroup(&m_bar, 0x8149);
    nestedGroup.SetParentButton(&group);
    toolGroup.SetParentButton(&group);
    groupInToolGroup.SetParentButton(&toolGroup);
    inToolGroup.SetParentButton(&toolGroup);
    inGroup.SetParentButton(&group);
    inNestedGroup.SetParentButton(&nestedGroup);
    plainInGroup.SetParentButton(&group);
    // A button of command 0 is a separator.
    for (CExtBarButton* p : std::vector<CExtBarButton*>{&group, &nestedGroup, &groupInToolGroup, &toolGroup,
                                                        &top, &inToolGroup, &inGroup, &inNestedGroup})
        p->SetCmdID(0x8149);
    struct Case {
        const char* strName;
        CObject* pButton;
        RECT expected;
    } cases[] = {
        {"separator", &separator, {1, 1, 1, 1}},
        {"top-level group", &group, {2, 2, 2, 2}},
        {"group in a group", &nestedGroup, {0, 0, 0, 0}},
        {"group in a tool group", &groupInToolGroup, {1, 0, 1, 1}},
        {"ribbon button at the top", &top, {3, 0, 3, 0}},
        {"ribbon button in a tool group", &inToolGroup, {0, 0, 0, 0}},
        {"ribbon button in a top-level group", &inGroup, {2, 0, 2, 0}},
        {"ribbon button deeper", &inNestedGroup, {3, 0, 3, 0}},
        {"colour button", &colour, {3, 0, 3, 0}},
        {"plain button", &plain, {0, 0, 0, 0}},
        {"plain button in a group", &plainInGroup, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        RECT rc = {-1, -1, -1, -1};
        g_PaintManagerHolder->GetRibbonButtonOuterMargins(rc, c.pButton);
        EXPECT_TRUE(::EqualRect(&rc, &c.expected))
            << c.strName << ": " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
}

// The layout of a button reaches every visible, not hidden button below it, depth first,
// with the argument it was given, and gives the argument back.
TEST_F(RibbonButtonMeasure, TheLayoutReachesTheVisibleChildrenDepthFirst)
{
    std::vector<std::string> log;
    CLayoutNotingButton parent(log, "group");
    auto* pFirst = new CLayoutNotingButton(log, "first");
    auto* pInner = new CLayoutNotingButton(log, "inner");
    auto* pHidden = new CLayoutNotingButton(log, "hidden");
    auto* pInvisible = new CLayoutNotingButton(log, "invisible");
    auto* pLast = new CLayoutNotingButton(log, "last");
    for (CExtBarButton* p : std::vector<CExtBarButton*>{&parent, pFirst, pInner, pHidden, pInvisible, pLast})
        p->Show(true);
    pHidden->ModifyStyle(TBBS_HIDDEN);
    pInvisible->Show(false);
    parent.AppendChildButton(pFirst);
    pFirst->AppendChildButton(pInner);
    parent.AppendChildButton(pHidden);
    parent.AppendChildButton(pInvisible);
    parent.AppendChildButton(pLast);
    EXPECT_EQ(7, parent.RibbonLayout(7));
    EXPECT_EQ((std::vector<std::string>{"group:7", "first:7", "inner:7", "last:7"}), log);
}

} // namespace

namespace {

// The Office 2010 look, its colour table and fonts ready, outside high contrast.
class COffice2010White : public CExtPaintManagerOffice2010_R1
{
public:
    COffice2010White()
    {
        RecreateSysFontsAndBrushes();
        InitColorTable();
        RebuildBrushes();
    }
    bool IsHighContrastMode() override { return false; }
};

// A button with a text of its own.
class COwnTextButton : public CExtBarButton
{
public:
    COwnTextButton(CExtToolControlBar* pBar, UINT nCmdID, LPCTSTR strText)
        : CExtBarButton(pBar, nCmdID, 0), m_sText(strText) {}
    CString GetText() override { return m_sText; }
    CString m_sText;
};

class Office2010RibbonMeasure : public RibbonButtonMeasure
{
protected:
    COffice2010White m_pm;

    // The size by the Office 2010 look on the bar's device context with the bar's button
    // font selected (the look reads the text height of the caller's current font).
    CSize Measure2010(CObject* pButton, int nLevel)
    {
        CClientDC dc(&m_bar);
        HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), m_bar.GetBarFont(false, true, nullptr));
        SIZE size = {-1, -1};
        m_pm.MeasureRibbonButton(size, dc, nLevel, pButton);
        ::SelectObject(dc.GetSafeHdc(), hOld);
        return CSize(size);
    }
};

} // namespace

// The figures below rest on the bar's button font: 13 pixels high, "Messen" 40 wide, "Eins
// Zwei Drei" 73 wide on one line, "Eins\nZwei\nDrei" 25 x 39 on three lines. Icons are 16 x 16
// (32 x 32 large), the drop-down part 10 x 6 and its split part 13 wide, the gap between icon
// and text 2 (1 large); a measured text is 4 wider. Small and medium buttons are at least
// max(13 + 6, 22) = 22 square; large ones at least 42 wide and 40 + 2 x 13 = 66 high.
TEST_F(Office2010RibbonMeasure, SizesOfSmallMediumAndLargeButtons)
{
    ASSERT_EQ(CSize(40, 13), TextExtent("Messen"));
    ASSERT_EQ(73, TextExtent("Eins Zwei Drei").cx);
    ASSERT_EQ(CSize(25, 39), TextExtent("Eins\nZwei\nDrei", true));
    CExtBarButton* pPlain = AddButton(0x8140, "Messen", true, false, false);
    CExtBarButton* pDrop = AddButton(0x8141, "Messen", true, true, false);
    CExtBarButton* pText = AddButton(0x8143, "Messen", false, false, false);
    CExtBarButton* pTextDrop = AddButton(0x8144, "Messen", false, true, false);
    CExtBarButton* pLines = AddButton(0x8145, "Eins\nZwei\nDrei", false, false, false);
    CExtBarButton* pBroken = AddButton(0x8146, "Eins\r\nZwei\nDrei", false, false, false);
    // A command's text ends at its first tab; a button with a text of its own keeps it.
    auto* pTabbed = new COwnTextButton(&m_bar, 0x814B, "Eins\tZwei\r\nDrei");
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pTabbed, false));
    Bind(pTabbed);
    CExtBarButton* pSpaced = AddButton(0x8147, "  Eins  Zwei   Drei ", false, false, false);
    const MeasureCase cases[] = {
        // Small: an icon shows no text; 16 wide, + 7 + 13 with a drop-down part.
        {"icon, small", pPlain, 0, CSize(22, 22)},
        {"icon drop-down, small", pDrop, 0, CSize(36, 22)},
        {"text, small", pText, 0, CSize(48, 22)},
        // Medium: 44 text + 2 gap + 16 icon + 4, with 10 arrow and 13 split part.
        {"icon, medium", pPlain, 1, CSize(66, 22)},
        {"icon drop-down, medium", pDrop, 1, CSize(89, 22)},
        {"text drop-down, medium", pTextDrop, 1, CSize(71, 22)},
        // Large: the wider of icon and text with arrow; the minimum height.
        {"icon, large", pPlain, 2, CSize(44, 66)},
        {"icon drop-down, large", pDrop, 2, CSize(54, 66)},
        // Without an icon a large button keeps the icon's 32 pixels above its text.
        {"text, large", pText, 2, CSize(44, 66)},
        {"three lines, large", pLines, 2, CSize(42, 39 + 1 + 32)},
        // Line breaks, tabs and runs of spaces: one line "Eins Zwei Drei" (73 + 4 + 4).
        {"three lines, small", pLines, 0, CSize(81, 22)},
        {"three lines, medium", pLines, 1, CSize(81, 22)},
        {"line breaks, medium", pBroken, 1, CSize(81, 22)},
        {"tab and line break, medium", pTabbed, 1, CSize(81, 22)},
        {"runs of spaces, small", pSpaced, 0, CSize(81, 22)},
        // Level -1: the button's own (large without a ribbon node).
        {"text, own level", pText, -1, CSize(44, 66)},
    };
    for (const MeasureCase& c : cases)
        EXPECT_EQ(c.expected, Measure2010(c.pButton, c.nLevel)) << c.strName;

    // The base look measures the large text-only button without the icon's room.
    EXPECT_EQ(CSize(42, 66), Measure(pLines, 2));
}

// Separators take the shared ribbon settings' size, a button without a command node none;
// a device context whose font cannot be read counts a text height of 17; above 96 DPI only
// the large button's 42 and 40 are scaled.
TEST_F(Office2010RibbonMeasure, SeparatorsNodesUnreadableFontAndDpi)
{
    CExtBarButton separator(&m_bar, 0, TBBS_SEPARATOR);
    separator.Show(true);
    EXPECT_EQ(CSize(2, 2), Measure2010(&separator, 1));
    CExtBarButton* pPlain = AddButton(0x8148, "Messen", true, false, false);
    CExtBarButton* pText = AddButton(0x8149, "Messen", false, false, false);
    CExtBarButton* pNodeless = AddButton(0x814A, "Messen", true, false, false);
    pNodeless->SetCustomizedCmdNode(nullptr);
    EXPECT_EQ(CSize(0, 0), Measure2010(pNodeless, 1));

    CDC none;
    SIZE size = {-1, -1};
    m_pm.MeasureRibbonButton(size, none, 0, pPlain);
    EXPECT_EQ(CSize(23, 23), CSize(size)) << "max(17 + 6, 22)";
    m_pm.MeasureRibbonButton(size, none, 2, pText);
    EXPECT_EQ(CSize(42, 74), CSize(size)) << "40 + 2 x 17";

    const int nDpiX = g_PaintManagerHolder.m_nDpiX, nDpiY = g_PaintManagerHolder.m_nDpiY;
    g_PaintManagerHolder.SetScreenDpi(120, 120);
    const CSize small = Measure2010(pText, 0), large = Measure2010(pText, 2);
    g_PaintManagerHolder.SetScreenDpi(nDpiX, nDpiY);
    EXPECT_EQ(CSize(48, 22), small);
    EXPECT_EQ(CSize(53, 50 + 26), large);
}

namespace {

// A look that measures every ribbon button 77 x 33 and notes the level it was asked for.
class CFixedRibbonMeasureLook : public CExtPaintManager
{
public:
    void MeasureRibbonButton(SIZE& size, CDC& dc, int nLevel, CObject* pButton, LPARAM lParam = 0) override
    {
        (void)dc;
        (void)pButton;
        (void)lParam;
        m_arrLevels.push_back(nLevel);
        size = SIZE{77, 33};
    }
    std::vector<int> m_arrLevels;
};

} // namespace

// A colour button on a ribbon page takes the look's ribbon measure of no particular level
// (-1); on a plain tool bar the look's ribbon measure is not asked.
TEST(ColourButtonOnARibbonPage, IsMeasuredAsARibbonButtonOfNoLevel)
{
    PaintManagerScope pmScope;
    auto* pLook = new CFixedRibbonMeasureLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    CExtRibbonPage page;
    CExtToolControlBar plain;
    HDC hScreen = ::GetDC(nullptr);
    CDC* pDC = CDC::FromHandle(hScreen);
    struct Case
    {
        const char* strName;
        CExtToolControlBar* pBar;
        bool bRibbon;
    };
    const Case cases[] = {{"ribbon page", &page, true}, {"plain tool bar", &plain, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        pLook->m_arrLevels.clear();
        CExtBarColorButton button(c.pBar, 0x8105);
        button.Show(true);
        const CSize size = button.CalculateLayout(*pDC, CSize(23, 22), true);
        if (c.bRibbon) {
            EXPECT_EQ(CSize(77, 33), size);
            EXPECT_EQ(std::vector<int>{-1}, pLook->m_arrLevels);
        } else {
            EXPECT_TRUE(pLook->m_arrLevels.empty());
        }
    }
    ::ReleaseDC(nullptr, hScreen);
}
