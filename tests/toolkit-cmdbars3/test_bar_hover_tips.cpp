// Hover with the real mouse: while the bar's customize site is at work the button under the
// cursor becomes the bar's hover button but hears nothing of it; a button whose command node
// has a screen tip shows that tip in the bar's own tip window, not the framework's tool tip.
#include "toolbar_util.h"

#include <CExtCustomizeCmdTreeNode.h>
#include <CExtCustomizeSite.h>
#include <CExtPopupMenuTipWnd.h>

using namespace tbtest;

namespace {

class HoverWhileCustomizing : public ToolBarFixture
{
protected:
    void SetUp() override
    {
        ToolBarFixture::SetUp();
        if (HasFatalFailure())
            return;
        AddCommand(0x8301, "Eins");
        AddCommand(0x8303, "Drei");
        const UINT ids[] = {0x8301, 0};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 2));
        ShowDockedTop();
    }
};

} // namespace

// The cursor coming onto a button tells it the hover entered, but not while the bar's site
// customizes, has an active button or drags a node: the bar still takes the button as its
// hover button (the sign that the move arrived).
TEST_F(HoverWhileCustomizing, NoHoverEnterWhileTheSiteCustomizesOrDrags)
{
    CHoverCountButton* pButton = new CHoverCountButton(&m_bar, 0x8303, 0);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    m_frame.LayoutNow();
    const int nIndex = m_bar.FindButtonIndex(pButton);
    ASSERT_GE(nIndex, 0);
    CExtCustomizeSite site;
    ASSERT_TRUE(site.EnableCustomization(&m_frame, 0x2F));
    ASSERT_EQ(&site, m_bar.GetCustomizeSite());
    CExtCustomizeCmdTreeNode node(0x8303, 0x8303);
    enum Kind { PLAIN, MODE, ACTIVE, DRAGGED };
    struct Case
    {
        const char* strName;
        Kind kind;
        int nEnters;
    };
    const Case cases[] = {
        {"plain", PLAIN, 1}, {"customize mode", MODE, 0}, {"active button", ACTIVE, 0}, {"dragged node", DRAGGED, 0},
    };
    CRect rcFrame;
    m_frame.GetWindowRect(&rcFrame);
    int nOffset = -3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        site.SetCustomizeMode(c.kind == MODE);
        site.ActiveButtonSet(c.kind == ACTIVE ? m_bar.GetButton(0) : nullptr, m_bar.GetSafeHwnd());
        site.DraggedNodeSet(c.kind == DRAGGED ? &node : nullptr);
        // Away from the bar first: the hover timer lets the button go.
        ASSERT_TRUE(::SetCursorPos(rcFrame.right + 50, rcFrame.bottom + 50));
        ASSERT_TRUE(PumpUntil([&] { return m_bar.GetHoverButton() < 0; }));
        pButton->m_nEnter = 0;
        const CPoint pt = ScreenCenter(nIndex) + CPoint(nOffset++, 0);
        ASSERT_TRUE(::SetCursorPos(pt.x, pt.y));
        ASSERT_TRUE(PumpUntil([&] { return m_bar.GetHoverButton() == nIndex; }));
        EXPECT_EQ(c.nEnters, pButton->m_nEnter);
    }
    site.SetCustomizeMode(false);
    site.ActiveButtonSet(nullptr, nullptr);
    site.DraggedNodeSet(nullptr);
    site.UnregisterWindow(m_frame.GetSafeHwnd());
}

namespace {

// The visible screen-tip window that shows a main caption, or null.
CExtPopupScreenTipWnd* ShownScreenTip(const char* strCaption)
{
    for (CExtPopupMenuTipWnd* p : CExtPopupMenuTipWnd::AllTips()) {
        auto* pTip = dynamic_cast<CExtPopupScreenTipWnd*>(p);
        if (pTip != nullptr && pTip->GetSafeHwnd() != nullptr && ::IsWindowVisible(pTip->GetSafeHwnd())
            && ::strcmp(pTip->GetContent().CaptionMainGet(), strCaption) == 0)
            return pTip;
    }
    return nullptr;
}

} // namespace

// The cursor on a button whose basic node has a screen tip: the bar shows the node's tip over
// the button (and the framework's tool tip hit test leaves it to the bar); away from the bar
// the tip goes. A button without node tip keeps the command's plain tool tip.
TEST_F(HoverWhileCustomizing, NodeScreenTipShowsOverTheButtonAndGoesWithTheCursor)
{
    g_CmdManager->FindCommand(m_sProfile, 0x8301)->m_sTipTool = "Einfacher Tipp";
    AddCommand(0x8304, "Vier")->m_sTipTool = "Befehlstipp";
    CExtBarButton* pButton = new CExtBarButton(&m_bar, 0x8304, 0);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    m_frame.LayoutNow();
    const int nIndex = m_bar.FindButtonIndex(pButton);
    ASSERT_GE(nIndex, 0);
    CExtCustomizeCmdTreeNode node(0x8304, 0x8304);
    CExtCustomizeCmdScreenTip content;
    content.CaptionMainSet("Knotentipp");
    content.TextMainSet("Was der Befehl tut.");
    node.CmdScreenTipSet(&content, true);
    pButton->SetBasicCmdNode(&node);
    // The framework's tool tips get nothing for the node's button, the plain tip for the other.
    TOOLINFOA ti = {};
    ti.cbSize = sizeof(ti);
    EXPECT_EQ(-1, m_bar.OnToolHitTest(Center(nIndex), &ti));
    TOOLINFOA tiPlain = {};
    tiPlain.cbSize = sizeof(tiPlain);
    EXPECT_EQ(0x8301, m_bar.OnToolHitTest(Center(0), &tiPlain));
    ASSERT_NE(nullptr, tiPlain.lpszText);
    EXPECT_STREQ("Einfacher Tipp", tiPlain.lpszText);
    ::free(tiPlain.lpszText);

    CRect rcFrame;
    m_frame.GetWindowRect(&rcFrame);
    ASSERT_TRUE(::SetCursorPos(rcFrame.right + 50, rcFrame.bottom + 50));
    ASSERT_TRUE(PumpUntil([&] { return m_bar.GetHoverButton() < 0; }));
    const CPoint pt = ScreenCenter(nIndex);
    ASSERT_TRUE(::SetCursorPos(pt.x, pt.y));
    ASSERT_TRUE(PumpUntil([&] { return ShownScreenTip("Knotentipp") != nullptr; }, 5000));
    CExtPopupScreenTipWnd* pTip = ShownScreenTip("Knotentipp");
    CRect rcButton = m_bar.GetButtonRect(nIndex);
    m_bar.ClientToScreen(&rcButton);
    EXPECT_EQ(rcButton, CRect(pTip->GetTarget()));
    EXPECT_STREQ("Was der Befehl tut.", pTip->GetContent().TextMainGet());
    ASSERT_TRUE(::SetCursorPos(rcFrame.right + 50, rcFrame.bottom + 50));
    EXPECT_TRUE(PumpUntil([&] { return ShownScreenTip("Knotentipp") == nullptr; }));
    pButton->SetBasicCmdNode(nullptr);
}

namespace {

// The visible screen-tip window that shows a plain text (no screen-tip content), or null.
CExtPopupScreenTipWnd* ShownPlainTip(const char* strText)
{
    for (CExtPopupMenuTipWnd* p : CExtPopupMenuTipWnd::AllTips()) {
        auto* pTip = dynamic_cast<CExtPopupScreenTipWnd*>(p);
        if (pTip != nullptr && pTip->GetSafeHwnd() != nullptr && ::IsWindowVisible(pTip->GetSafeHwnd())
            && pTip->GetContent().IsEmpty() && pTip->GetText() == strText)
            return pTip;
    }
    return nullptr;
}

BOOL CALLBACK FindVisibleToolTip(HWND hWnd, LPARAM lParam)
{
    char sz[64] = {};
    ::GetClassNameA(hWnd, sz, sizeof(sz));
    if (::lstrcmpiA(sz, "tooltips_class32") == 0 && ::IsWindowVisible(hWnd)) {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}

bool IsFrameworkToolTipVisible()
{
    bool bVisible = false;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindVisibleToolTip, reinterpret_cast<LPARAM>(&bVisible));
    return bVisible;
}

} // namespace

// The cursor on a button whose command has only a plain tool tip: the bar's own tip window
// shows the tip text over the button (with the shortcut in parentheses when shortcuts are
// shown on tips), the framework's tool tip gets nothing while it shows, and it goes with the
// cursor.
TEST_F(HoverWhileCustomizing, PlainCommandTipShowsInTheBarsOwnTipWindow)
{
    CExtCmdItem* pItem = AddCommand(0x8305, "Fuenf");
    pItem->m_sTipTool = "Befehlstipp";
    pItem->m_sAccelText = "Strg+F";
    CExtBarButton* pButton = new CExtBarButton(&m_bar, 0x8305, 0);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    m_frame.LayoutNow();
    const int nIndex = m_bar.FindButtonIndex(pButton);
    ASSERT_GE(nIndex, 0);
    struct Case
    {
        bool bShortcuts;
        const char* strShown;
    };
    const Case cases[] = {{false, "Befehlstipp"}, {true, "Befehlstipp (Strg+F)"}};
    const bool bShortcutsBefore = CExtToolControlBar::g_bShowShortcutKeysOnScreenTips;
    CRect rcFrame;
    m_frame.GetWindowRect(&rcFrame);
    int nOffset = -2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strShown);
        CExtToolControlBar::g_bShowShortcutKeysOnScreenTips = c.bShortcuts;
        ASSERT_TRUE(::SetCursorPos(rcFrame.right + 50, rcFrame.bottom + 50));
        ASSERT_TRUE(PumpUntil([&] { return m_bar.GetHoverButton() < 0 && ShownPlainTip(c.strShown) == nullptr; }));
        const CPoint pt = ScreenCenter(nIndex) + CPoint(nOffset++, 0);
        ASSERT_TRUE(::SetCursorPos(pt.x, pt.y));
        ASSERT_TRUE(PumpUntil([&] { return ShownPlainTip(c.strShown) != nullptr; }, 5000));
        CRect rcButton = m_bar.GetButtonRect(nIndex);
        m_bar.ClientToScreen(&rcButton);
        EXPECT_EQ(rcButton, CRect(ShownPlainTip(c.strShown)->GetTarget()));
        TOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        EXPECT_EQ(-1, m_bar.OnToolHitTest(Center(nIndex), &ti));
        EXPECT_FALSE(IsFrameworkToolTipVisible());
        ASSERT_TRUE(::SetCursorPos(rcFrame.right + 50, rcFrame.bottom + 50));
        EXPECT_TRUE(PumpUntil([&] { return ShownPlainTip(c.strShown) == nullptr; }));
    }
    CExtToolControlBar::g_bShowShortcutKeysOnScreenTips = bShortcutsBefore;
}
