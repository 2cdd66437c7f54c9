// Tool-bar buttons measured and laid out as ribbon buttons by the base look: the size at
// each layout level of a plain, a drop-down and a split button, the inner margins, the
// space kept around each kind of button, and the layout that reaches the child buttons.
#include "cmdbars3_util.h"

#include <CExtBarColorButton.h>
#include <CExtRibbonButton.h>
#include <CExtRibbonButtonGroup.h>
#include <CExtRibbonButtonToolGroup.h>
#include <ExtPaintRibbonButton.h>

#include <gtest/gtest.h>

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
    struct Case {
        const char* strName;
        CExtBarButton* pButton;
        int nLevel;
        CSize expected;
    } cases[] = {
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
    for (const Case& c : cases)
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
