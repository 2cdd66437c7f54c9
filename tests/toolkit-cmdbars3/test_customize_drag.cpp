// Dragging a tool-bar button with the Alt key held (or while the site customizes): the
// press becomes the site's drag of the button's node once the mouse leaves the drag
// rectangle, and the drop moves, copies (Ctrl) or, off every bar, removes the button; Esc
// and a release inside the drag rectangle change nothing. Without Alt outside customize
// mode a press is a click.
#include "cmdbars3_util.h"

#include <CExtCustomizeCmdTreeNode.h>

#include <string>
#include <vector>

using cb3test::CRecordingSite;
using cb3test::SiteToolBarFixture;

namespace {

// Holds keys down in this thread's keyboard state (what GetKeyState reads) while it lives.
class HeldKeys
{
public:
    explicit HeldKeys(std::vector<int> arrKeys)
    {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        ::memcpy(state, m_saved, sizeof(state));
        for (int nKey : arrKeys)
            state[nKey] = 0x80;
        ::SetKeyboardState(state);
    }
    ~HeldKeys() { ::SetKeyboardState(m_saved); }

private:
    BYTE m_saved[256];
};

class CustomizeDrag : public SiteToolBarFixture
{
protected:
    void SetUp() override
    {
        SiteToolBarFixture::SetUp();
        if (HasFatalFailure())
            return;
        RegisterBarWithSite(0x8103);
        if (HasFatalFailure())
            return;
        ASSERT_EQ(&m_site, m_bar.GetCustomizeSite());
        Relayout();
        // Registering gave every button its nodes.
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(nullptr, m_bar.GetButton(i)->GetCmdNode(false));
        Activate();
    }
    std::string Layout() { return cb3test::ButtonLayout(m_bar); }
    // Near the right edge of a button (where a drop goes after it).
    CPoint RightPartOf(int nIndex)
    {
        const CRect rc = m_bar.GetButtonRect(nIndex);
        return CPoint(rc.right - 2, rc.CenterPoint().y);
    }
    void DragButton0(const std::vector<int>& arrKeys, int nTarget)
    {
        const int yRow = m_bar.GetButtonRect(0).CenterPoint().y;
        CPoint ptDrop;
        if (nTarget >= 0) {
            ptDrop = RightPartOf(nTarget);
        } else {
            CRect rcBar;
            m_bar.GetClientRect(&rcBar);
            ptDrop = CPoint(RightPartOf(1).x, rcBar.bottom + 60);
        }
        m_frame.m_arrCommands.clear();
        HeldKeys keys(arrKeys);
        PressMoveRelease({CPoint(RightPartOf(1).x, yRow), ptDrop});
    }
    // Button 0 dragged with keys held to a button's right part (-1: into the frame below
    // the bar) leaves the given layout, clicks nothing and leaves no drag behind.
    void CheckDrag(const std::vector<int>& arrKeys, int nTarget, const char* strLayout)
    {
        DragButton0(arrKeys, nTarget);
        EXPECT_EQ(strLayout, Layout());
        EXPECT_TRUE(m_frame.m_arrCommands.empty());
        EXPECT_EQ(nullptr, m_bar.m_pDragButton);
        EXPECT_EQ(nullptr, m_site.DraggedNodeGet());
        EXPECT_EQ(-1, m_bar.m_nPressedIndex);
    }
    // The user presses the left button on button 0's centre, moves the mouse through the
    // given bar client points and releases it at the last one (the cursor follows); what
    // the press starts runs in the bar until the release.
    void PressMoveRelease(const std::vector<CPoint>& arrPath, bool bEscapeBeforeRelease = false)
    {
        const CPoint ptDown = m_bar.GetButtonRect(0).CenterPoint();
        const HWND hBar = m_bar.GetSafeHwnd();
        for (const CPoint& pt : arrPath)
            ::PostMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        if (bEscapeBeforeRelease)
            ::PostMessageA(hBar, WM_KEYDOWN, VK_ESCAPE, 0);
        const CPoint ptUp = arrPath.empty() ? ptDown : arrPath.back();
        ::PostMessageA(hBar, WM_LBUTTONUP, 0, MAKELPARAM(ptUp.x, ptUp.y));
        CPoint ptCursor = ptUp;
        m_bar.ClientToScreen(&ptCursor);
        ::SetCursorPos(ptCursor.x, ptCursor.y);
        m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(ptDown.x, ptDown.y));
        Relayout();
    }
};

} // namespace

TEST_F(CustomizeDrag, AltDragMovesTheButton)
{
    CheckDrag({VK_MENU}, 2, "2 3 1");
}

TEST_F(CustomizeDrag, AltCtrlDragCopiesTheButton)
{
    CheckDrag({VK_MENU, VK_CONTROL}, 2, "1 2 3 1");
}

TEST_F(CustomizeDrag, AltDragOffEveryBarRemovesTheButton)
{
    CheckDrag({VK_MENU}, -1, "2 3");
}

TEST_F(CustomizeDrag, ReleaseInsideTheDragRectangleOrEscapeChangesNothing)
{
    HeldKeys keys({VK_MENU});
    // A move of one pixel stays inside the drag rectangle: no drag, and no click either.
    const CPoint ptDown = m_bar.GetButtonRect(0).CenterPoint();
    PressMoveRelease({CPoint(ptDown.x + 1, ptDown.y)});
    EXPECT_EQ("1 2 3", Layout());
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
    EXPECT_EQ(0u, m_bar.GetButton(0)->GetStyle() & TBBS_PRESSED);
    // Esc during the drag: the button stays where it was.
    PressMoveRelease({RightPartOf(2)}, true);
    EXPECT_EQ("1 2 3", Layout());
    EXPECT_EQ(nullptr, m_site.DraggedNodeGet());
}

TEST_F(CustomizeDrag, CustomizeModeDragsWithoutAltAndPlainPressClicks)
{
    // Outside customize mode and without Alt the press is a click.
    PressMoveRelease({});
    EXPECT_EQ("1 2 3", Layout());
    EXPECT_EQ(std::vector<UINT>{0x8101}, m_frame.m_arrCommands);
    // In customize mode the same gesture drags, and the pressed button was selected.
    m_frame.m_arrCommands.clear();
    m_site.SetCustomizeMode(true);
    PressMoveRelease({RightPartOf(1)});
    EXPECT_EQ("2 1 3", Layout());
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
}

TEST_F(CustomizeDrag, ButtonWithoutNodeIsPressedAsUsualEvenWithAlt)
{
    HeldKeys keys({VK_MENU});
    m_bar.GetButton(0)->SetCustomizedCmdNode(nullptr);
    PressMoveRelease({});
    EXPECT_EQ("1 2 3", Layout());
    EXPECT_EQ(std::vector<UINT>{0x8101}, m_frame.m_arrCommands);
}
