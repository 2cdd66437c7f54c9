// The menu bar of a multiple-document frame: over a maximised child it shows the document
// button at the start and the child's caption buttons at the far end; restoring the child
// takes them away again.
#include "menubar_util.h"

#include <CExtBarMdiDocButton.h>
#include <CExtBarMdiRightButton.h>

#include <framework/frame.h>
#include "MdiTestWindows.h"
#include "MouseMover.h"

#include <string>
#include <vector>

namespace {

using tbtest::Pump;
using tbtest::PumpUntil;

class MdiMenuBarTest : public ::testing::Test
{
protected:
    CMdiTestFrame m_frame;
    CMdiTestChild m_child;
    CExtMenuControlBar m_bar;
    tbtest::ToolBarStateScope m_scope;
    CString m_sProfile;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                   CRect(10, 10, 650, 450)));
        ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&m_frame, CBRS_ALIGN_ANY, true));
        m_sProfile.Format("MdiMenuBar%p", static_cast<void*>(this));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(m_sProfile, m_frame.GetSafeHwnd()));
        HMENU hMenu = mbtest::CreateFrameMenu();
        ASSERT_TRUE(g_CmdManager->ImportMenu(m_sProfile, hMenu, false, true, false));
        ::SetMenu(m_frame.GetSafeHwnd(), hMenu);
        ASSERT_TRUE(m_bar.Create("Menue", &m_frame, 0xE81F,
                                 WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
        m_frame.RecalcLayout();
        ASSERT_TRUE(m_bar.IsMdiMode());
    }
    void TearDown() override
    {
        if (m_child.GetSafeHwnd() != nullptr)
            m_child.MDIDestroy();
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        g_CmdManager->DeleteProfile(m_sProfile, true);
    }
    bool CreateChild(DWORD dwRemove = 0, DWORD dwExAdd = 0)
    {
        if (!m_child.Create(nullptr, "Dokument", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                            CRect(0, 0, 300, 200), &m_frame))
            return false;
        if (dwRemove != 0)
            m_child.ModifyStyle(dwRemove, 0, SWP_FRAMECHANGED);
        if (dwExAdd != 0)
            m_child.ModifyStyleEx(0, dwExAdd, SWP_FRAMECHANGED);
        m_child.ShowWindow(SW_SHOW);
        return true;
    }
    // Maximises the child and waits for the bar's rebuild.
    bool Maximize()
    {
        m_child.MDIMaximize();
        return PumpUntil([this] { return m_bar.GetMdiRightButton() != nullptr; });
    }
    CExtMenuControlBar::MdiButtonsLayout Layout()
    {
        CExtMenuControlBar::MdiButtonsLayout layout;
        if (CExtBarMdiRightButton* pRight = m_bar.GetMdiRightButton())
            pRight->GetLayout(layout);
        return layout;
    }
    std::string ButtonTextAt(int nIndex)
    {
        CExtBarButton* pButton = m_bar.GetButton(nIndex);
        return pButton != nullptr ? std::string(static_cast<LPCTSTR>(pButton->GetText())) : "(none)";
    }
    // The frame in front, so that the real mouse reaches it.
    void ShowForInput()
    {
        m_frame.ShowWindow(SW_SHOW);
        ::SetForegroundWindow(m_frame.GetSafeHwnd());
        m_frame.UpdateWindow();
        Pump();
    }
    static void MouseButton(DWORD dwFlags)
    {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = dwFlags;
        ::SendInput(1, &in, sizeof(INPUT));
    }
    // The mouse moves to a point of the bar and clicks there (bRelease false: only presses).
    void RealClick(CPoint ptClient, bool bRelease = true)
    {
        CPoint pt = ptClient;
        m_bar.ClientToScreen(&pt);
        ASSERT_TRUE(telvtest::MoveMouse(pt));
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        if (bRelease)
            MouseButton(MOUSEEVENTF_LEFTUP);
    }
};

TEST_F(MdiMenuBarTest, MaximisedChildGetsDocumentButtonAndCaptionButtonsAtTheFarEnd)
{
    ASSERT_TRUE(CreateChild());
    EXPECT_EQ(nullptr, m_bar.GetMdiDocButton());
    ASSERT_TRUE(Maximize());
    CExtBarMdiDocButton* pDoc = m_bar.GetMdiDocButton();
    ASSERT_NE(nullptr, pDoc);
    EXPECT_EQ(m_child.GetSafeHwnd(), pDoc->GetChildWnd());
    m_frame.RecalcLayout();
    const CRect rcDoc = m_bar.GetButtonRect(0);
    EXPECT_EQ(CSize(19, 19), pDoc->GetLayoutSize());
    // The menu's buttons follow the document button; the group is the last button, moved to
    // the far end of the bar.
    EXPECT_EQ("&Datei", ButtonTextAt(1));
    CExtBarMdiRightButton* pRight = m_bar.GetMdiRightButton();
    ASSERT_NE(nullptr, pRight);
    EXPECT_EQ(m_bar.GetButtonsCount() - 1, m_bar.FindButtonIndex(pRight));
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    EXPECT_EQ(rcClient.right - 1, pRight->GetRect().right);
    EXPECT_LT(rcDoc.right, pRight->GetRect().left);
    // A child with minimize and maximize boxes: minimize, restore and close.
    const CExtMenuControlBar::MdiButtonsLayout layout = Layout();
    EXPECT_EQ(0x0Fu, layout.m_nFlags);
    EXPECT_TRUE(layout.m_rcHelp.IsRectEmpty());
    EXPECT_FALSE(layout.m_rcMinimize.IsRectEmpty());
    EXPECT_FALSE(layout.m_rcRestore.IsRectEmpty());
    EXPECT_TRUE(layout.m_rcMaximize.IsRectEmpty());
    EXPECT_FALSE(layout.m_rcClose.IsRectEmpty());
    EXPECT_EQ(layout.m_rcMinimize.right + 2, layout.m_rcRestore.left);
    EXPECT_EQ(layout.m_rcRestore.right + 2, layout.m_rcClose.left);
    EXPECT_EQ(2 + 3 * (layout.m_cxButton + 2) + 2, layout.m_cxTotal);
}

TEST_F(MdiMenuBarTest, ChildWithoutMinimizeBoxShowsHelpOneRestoreButtonAndCloseAndRestoringRemovesThem)
{
    ASSERT_TRUE(CreateChild(WS_MINIMIZEBOX, WS_EX_CONTEXTHELP));
    ASSERT_TRUE(Maximize());
    m_frame.RecalcLayout();
    const CExtMenuControlBar::MdiButtonsLayout layout = Layout();
    EXPECT_EQ(0x17u, layout.m_nFlags);   // computed, close, maximize box, help
    EXPECT_FALSE(layout.m_rcHelp.IsRectEmpty());
    EXPECT_FALSE(layout.m_rcMaximize.IsRectEmpty());
    EXPECT_TRUE(layout.m_rcMinimize.IsRectEmpty());
    EXPECT_TRUE(layout.m_rcRestore.IsRectEmpty());
    EXPECT_FALSE(layout.m_rcClose.IsRectEmpty());
    EXPECT_EQ(2 + 3 * (layout.m_cxButton + 2), layout.m_cxTotal);

    // The one restore button, clicked, asks the MDI client to restore the child.
    ShowForInput();
    RealClick(layout.m_rcMaximize.CenterPoint());
    ASSERT_TRUE(PumpUntil([this] { return !m_child.IsZoomed(); }));
    ASSERT_TRUE(PumpUntil([this] { return m_bar.GetMdiRightButton() == nullptr; }));
    EXPECT_EQ(nullptr, m_bar.GetMdiDocButton());
    EXPECT_EQ("&Datei", ButtonTextAt(0));
    EXPECT_TRUE(m_child.m_arrSysCommands.empty());
}

TEST_F(MdiMenuBarTest, CloseButtonSendsTheSystemCommandToTheChild)
{
    ASSERT_TRUE(CreateChild());
    ASSERT_TRUE(Maximize());
    m_frame.RecalcLayout();
    // Closing is refused by nobody here; watch the command instead of the window.
    const CExtMenuControlBar::MdiButtonsLayout layout = Layout();
    ASSERT_FALSE(layout.m_rcClose.IsRectEmpty());
    ShowForInput();
    RealClick(layout.m_rcClose.CenterPoint());
    ASSERT_TRUE(PumpUntil([this] { return !m_child.m_arrSysCommands.empty(); }));
    ASSERT_EQ(1u, m_child.m_arrSysCommands.size());
    EXPECT_EQ(static_cast<UINT>(SC_CLOSE), m_child.m_arrSysCommands[0]);
    // The child goes, and its buttons with it.
    ASSERT_TRUE(PumpUntil([this] { return m_child.GetSafeHwnd() == nullptr || !::IsWindow(m_child.GetSafeHwnd()); }));
    ASSERT_TRUE(PumpUntil([this] { return m_bar.GetMdiRightButton() == nullptr; }));
}

// Three documents: the Window menu opened from the menu bar lists them after its own items,
// marks the active one (a bullet, or a check mark where the program asks for check marks), and
// choosing another activates it.
class MdiWindowMenuTest : public MdiMenuBarTest, public ::testing::WithParamInterface<bool>
{
protected:
    void TearDown() override
    {
        CExtPopupMenuWnd::g_bMdiListUseCheckMarks = false;
        MdiMenuBarTest::TearDown();
    }
};

INSTANTIATE_TEST_SUITE_P(Marks, MdiWindowMenuTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "CheckMarks" : "Bullets");
                         });

TEST_P(MdiWindowMenuTest, WindowMenuListsTheDocumentsMarksTheActiveOneAndActivatesTheChosenOne)
{
    const bool bCheckMarks = GetParam();
    CExtPopupMenuWnd::g_bMdiListUseCheckMarks = bCheckMarks;
    m_bar.SetWindowMenuTitle("4 Fenster");
    ASSERT_TRUE(m_bar.UpdateMenuBar(true));
    ASSERT_TRUE(CreateChild());
    CMdiTestChild second, third;
    ASSERT_TRUE(second.Create(nullptr, "Zweites", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(20, 20, 320, 220),
                              &m_frame));
    ASSERT_TRUE(third.Create(nullptr, "Drittes", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, CRect(40, 40, 340, 240),
                             &m_frame));
    m_frame.MDIActivate(&second);
    m_frame.RecalcLayout();
    ShowForInput();
    int nWindowButton = -1;
    for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
        if (ButtonTextAt(i) == "&4 Fenster")
            nWindowButton = i;
    ASSERT_GE(nWindowButton, 0);
    RealClick(m_bar.GetButtonRect(nWindowButton).CenterPoint());
    ASSERT_TRUE(PumpUntil([] { return IsPopupMenuActive(); }));
    CExtPopupMenuWnd* pMenu = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_TRUE(PumpUntil([pMenu] { return pMenu->GetSafeHwnd() != nullptr && pMenu->IsWindowVisible(); }));
    // The menu's own two items, a separator, then the documents in creation order.
    struct Expected
    {
        const char* strText;
        HWND hChild;
    };
    const Expected expected[] = {
        {"&1 Dokument", m_child.GetSafeHwnd()},
        {"&2 Zweites", second.GetSafeHwnd()},
        {"&3 Drittes", third.GetSafeHwnd()},
    };
    ASSERT_EQ(3 + 3, pMenu->ItemGetCount());
    EXPECT_TRUE(pMenu->ItemGetInfo(2).IsSeparator());
    for (int i = 0; i < 3; ++i) {
        const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetInfo(3 + i);
        EXPECT_EQ(CString(expected[i].strText), pMenu->ItemGetText(3 + i)) << i;
        const bool bActive = expected[i].hChild == second.GetSafeHwnd();
        EXPECT_EQ(bActive && !bCheckMarks, item.m_bRadio) << i;
        EXPECT_EQ(bActive && bCheckMarks, item.m_bChecked) << i;
    }
    // Choosing the third document activates it.
    RECT rcItem;
    ASSERT_TRUE(pMenu->GetItemRect(5, rcItem));
    CPoint ptItem = CRect(rcItem).CenterPoint();
    pMenu->ClientToScreen(&ptItem);
    // The menu takes the click once it has shown itself and tracks the item under the mouse.
    ASSERT_TRUE(PumpUntil([pMenu] { return pMenu->IsAnimationFinished(); }));
    ASSERT_TRUE(telvtest::MoveMouse(ptItem));
    ASSERT_TRUE(PumpUntil([pMenu] { return pMenu->GetCurIndex() == 5; }));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(PumpUntil([] { return !IsPopupMenuActive(); }));
    EXPECT_TRUE(PumpUntil([&] { return m_frame.MDIGetActive() == &third; }));
    third.MDIDestroy();
    second.MDIDestroy();
}

TEST_F(MdiMenuBarTest, GreyedCloseItemGivesNoCloseButtonAndADoubleClickOnTheIconDoesNothing)
{
    ASSERT_TRUE(CreateChild());
    ::EnableMenuItem(::GetSystemMenu(m_child.GetSafeHwnd(), FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    ASSERT_TRUE(Maximize());
    m_frame.RecalcLayout();
    const CExtMenuControlBar::MdiButtonsLayout layout = Layout();
    EXPECT_EQ(0u, layout.m_nFlags & 0x02);
    EXPECT_TRUE(layout.m_rcClose.IsRectEmpty());
    EXPECT_EQ(2 + 2 * layout.m_cxButton + 6, layout.m_cxTotal);
    CExtBarMdiDocButton* pDoc = m_bar.GetMdiDocButton();
    ASSERT_NE(nullptr, pDoc);
    pDoc->OnDblClick(m_bar.GetButtonRect(0).CenterPoint());
    Pump();
    EXPECT_TRUE(m_child.m_arrSysCommands.empty());
    EXPECT_TRUE(::IsWindow(m_child.GetSafeHwnd()));
}

} // namespace
