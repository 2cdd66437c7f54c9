// Customize mode begins and ends at the customize site: every bar of the frame hears of it
// in the frame's bar order, the customizable tool bars form the site's customize-mode list,
// bars meant only for customizing come and go, an MDI frame's documents are switched off
// meanwhile, and the active button is let go at the end.
#include "toolbar_util.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "CExtCustomizeSite.h"
#include "CExtDockBar.h"
#include "MdiTestWindows.h"

#include <string>
#include <vector>

using namespace tbtest;

namespace {

// The calls the bars of one test hear, in order.
std::vector<std::string>* g_pCalls = nullptr;

void Note(const char* strWho, const char* strWhat)
{
    if (g_pCalls != nullptr)
        g_pCalls->push_back(std::string(strWho) + " " + strWhat);
}

class CNotingToolBar : public CExtToolControlBar
{
public:
    const char* m_strName = "?";
    void OnCustomizeModeEnter() override
    {
        Note(m_strName, "enter");
        CExtToolControlBar::OnCustomizeModeEnter();
    }
    void OnCustomizeModeLeave() override
    {
        Note(m_strName, "leave");
        CExtToolControlBar::OnCustomizeModeLeave();
    }
};

class CNotingFixedBar : public CTestFixedBar
{
public:
    void OnCustomizeModeEnter() override { Note("Feste", "enter"); }
    void OnCustomizeModeLeave() override { Note("Feste", "leave"); }
};

class CNotingDockBar : public CExtDockBar
{
public:
    void OnCustomizeModeEnter() override { Note("Dock", "enter"); }
    void OnCustomizeModeLeave() override { Note("Dock", "leave"); }
};

// The frame's tool bar "Werkzeuge" (customizable), a fixed bar, a second tool bar "Zweite"
// that takes no part in customizing, and a dock bar of the tests' own, created in this
// order; the site serves the frame.
class CustomizeMode : public ToolBarFixtureOf<CNotingToolBar>
{
protected:
    std::vector<std::string> m_arrCalls;
    CNotingFixedBar m_fixed;
    CNotingToolBar m_second;
    CNotingDockBar m_dock;
    CExtCustomizeSite m_site;

    void SetUp() override
    {
        g_pCalls = &m_arrCalls;
        ToolBarFixtureOf<CNotingToolBar>::SetUp();
        m_bar.m_strName = "Werkzeuge";
        m_second.m_strName = "Zweite";
        ASSERT_TRUE(m_frame.AddBar(m_fixed, "Feste", 0xE801));
        ASSERT_TRUE(m_frame.AddBar(m_second, "Zweite", 0xE802,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        m_second.m_nCustomizeFlags &= BYTE(~0x02);
        ASSERT_TRUE(m_dock.Create(&m_frame, CBRS_ALIGN_TOP, 0xE8F0));
        for (UINT nID : {0x8901u, 0x8902u}) {
            ASSERT_TRUE(m_bar.InsertButtonObject(-1, new CSizedButton(&m_bar, nID, 30), false));
        }
        ASSERT_TRUE(m_second.InsertButtonObject(-1, new CSizedButton(&m_second, 0x8903, 30), false));
        DockTop();
        m_frame.DockControlBar(&m_second, AFX_IDW_DOCKBAR_BOTTOM);
        m_frame.DockControlBar(&m_fixed, AFX_IDW_DOCKBAR_LEFT);
        m_frame.LayoutNow();
        ASSERT_TRUE(m_site.RegisterWindow(m_frame.GetSafeHwnd()));
        m_site.BarRegister(&m_bar);
        m_site.BarRegister(&m_second);   // takes no part in customizing: refused
    }
    void TearDown() override
    {
        if (m_site.IsCustomizeMode())
            Leave();
        ToolBarFixtureOf<CNotingToolBar>::TearDown();
        g_pCalls = nullptr;
    }
    // What the site does when the user opens and closes the customize dialog.
    void Enter()
    {
        m_site.SetCustomizeMode(true);
        m_site.OnCustomizeModeEnter();
    }
    void Leave()
    {
        m_site.SetCustomizeMode(false);
        m_site.OnCustomizeModeLeave();
    }
    // The program's idle time: the bars carry out a delayed show or hide, the frame is laid
    // out.
    void Idle()
    {
        m_frame.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        m_frame.LayoutNow();
    }
    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> arr;
        arr.swap(m_arrCalls);
        return arr;
    }
};

} // namespace

// Every bar of the frame, the dock bars among them, hears of customize mode in the frame's
// bar order, once on entering and once on leaving; only the customizable tool bar joins the
// customize-mode list, and the list is empty again afterwards.
TEST_F(CustomizeMode, EveryBarOfTheFrameHearsOfItAndCustomizableToolBarsJoinTheList)
{
    ASSERT_TRUE(m_site.IsBarRegistered(&m_bar));
    ASSERT_FALSE(m_site.IsBarRegistered(&m_second));
    struct Step
    {
        const char* strWhat;
        bool bEnter;
        std::vector<std::string> calls;
        std::vector<CExtControlBar*> list;
    };
    const Step steps[] = {
        {"enter", true,
         {"Werkzeuge enter", "Feste enter", "Zweite enter", "Dock enter"}, {&m_bar}},
        {"leave", false,
         {"Werkzeuge leave", "Feste leave", "Zweite leave", "Dock leave"}, {}},
        {"enter again", true,
         {"Werkzeuge enter", "Feste enter", "Zweite enter", "Dock enter"}, {&m_bar}},
        {"leave again", false,
         {"Werkzeuge leave", "Feste leave", "Zweite leave", "Dock leave"}, {}},
    };
    for (const Step& s : steps) {
        if (s.bEnter)
            Enter();
        else
            Leave();
        EXPECT_EQ(s.calls, TakeCalls()) << s.strWhat;
        EXPECT_EQ(s.list, m_site.CustomizeModeBarsGet()) << s.strWhat;
    }
    EXPECT_TRUE(m_site.IsBarRegistered(&m_bar));
    EXPECT_FALSE(m_site.IsBarRegistered(&m_second));
}

// A site that serves no frame reaches the bars registered with it, and only those.
TEST_F(CustomizeMode, ASiteWithoutFrameReachesItsRegisteredBars)
{
    m_site.BarUnregister(&m_bar);
    CExtCustomizeSite site;
    site.BarRegister(&m_bar);
    site.BarRegister(&m_second);   // takes no part: stays unregistered
    ASSERT_TRUE(site.IsBarRegistered(&m_bar));
    ASSERT_FALSE(site.IsBarRegistered(&m_second));
    site.SetCustomizeMode(true);
    site.OnCustomizeModeEnter();
    EXPECT_EQ(std::vector<std::string>{"Werkzeuge enter"}, TakeCalls());
    EXPECT_EQ(std::vector<CExtControlBar*>{&m_bar}, site.CustomizeModeBarsGet());
    site.SetCustomizeMode(false);
    site.OnCustomizeModeLeave();
    EXPECT_EQ(std::vector<std::string>{"Werkzeuge leave"}, TakeCalls());
    EXPECT_TRUE(site.CustomizeModeBarsGet().empty());
    site.BarUnregister(&m_bar);
}

// The button the user picked while customizing, and the node whose drop-down was open, are
// let go when customize mode ends.
TEST_F(CustomizeMode, LeavingLetsGoOfTheActiveButtonAndTheOpenNode)
{
    Enter();
    CExtCustomizeCmdTreeNode* pNode = m_bar.GetButton(1)->GetCmdNode(false);
    ASSERT_NE(nullptr, pNode);
    m_site.ActiveButtonSet(m_bar.GetButton(1), m_bar.GetSafeHwnd());
    m_site.DropTargetPopupTrack(pNode, CRect(0, 0, 1, 1), CPoint(0, 0), 0);
    ASSERT_EQ(m_bar.GetButton(1), m_site.GetActiveButton());
    ASSERT_EQ(pNode, m_site.GetDropTargetPopupNode());
    Leave();
    EXPECT_EQ(nullptr, m_site.GetActiveButton());
    EXPECT_EQ(nullptr, m_site.GetActiveWindow());
    EXPECT_EQ(nullptr, m_site.GetDropTargetPopupNode());
}

// Tool bar flag 0x4 brings a hidden bar out for customizing (a docked one at the next idle
// time, a floating one at once); flag 0x8 puts a shown bar away when
// customizing ends. Bars without the flags keep their state.
TEST_F(CustomizeMode, BarsMeantForCustomizingComeAndGo)
{
    struct Case
    {
        const char* strWhat;
        BYTE nFlags;
        bool bFloating;
        bool bShownBefore;
        bool bShownDuring;
        bool bShownAfter;
    };
    const Case cases[] = {
        {"0x4 hidden docked", 0x04, false, false, true, true},
        {"0x4 hidden floating", 0x04, true, false, true, true},
        {"0x4|0x8 hidden docked", 0x0C, false, false, true, false},
        {"0x4|0x8 hidden floating", 0x0C, true, false, true, false},
        {"0x8 shown docked", 0x08, false, true, true, false},
        {"no flag hidden", 0x00, false, false, false, false},
        {"no flag shown", 0x00, false, true, true, true},
    };
    for (const Case& c : cases) {
        if (c.bFloating)
            m_second.FloatBar(300, 200, CBRS_ALIGN_TOP);
        else
            m_frame.DockControlBar(&m_second, AFX_IDW_DOCKBAR_BOTTOM);
        m_frame.ShowControlBar(&m_second, c.bShownBefore ? TRUE : FALSE, FALSE);
        m_frame.LayoutNow();
        ASSERT_EQ(c.bFloating, m_second.IsFloating() != FALSE) << c.strWhat;
        ASSERT_EQ(c.bShownBefore, HasVisibleStyle(m_second.GetSafeHwnd())) << c.strWhat;
        m_second.m_nCustomizeFlags = static_cast<BYTE>((m_second.m_nCustomizeFlags & ~0x0C) | c.nFlags);
        Enter();
        if (c.bFloating) {   // at once
            EXPECT_EQ(c.bShownDuring, HasVisibleStyle(m_second.GetSafeHwnd())) << c.strWhat;
        }
        Idle();
        EXPECT_EQ(c.bShownDuring, HasVisibleStyle(m_second.GetSafeHwnd())) << c.strWhat;
        if (c.bFloating) {
            CFrameWnd* pMini = m_second.GetParentFrame();
            ASSERT_NE(nullptr, pMini) << c.strWhat;
            EXPECT_EQ(c.bShownDuring, HasVisibleStyle(pMini->GetSafeHwnd())) << c.strWhat;
        }
        Leave();
        Idle();
        EXPECT_EQ(c.bShownAfter, HasVisibleStyle(m_second.GetSafeHwnd())) << c.strWhat;
        // A bar shown for customizing has its place in the frame's layout.
        if (c.bShownDuring && !c.bFloating && c.bShownAfter) {
            CRect rc;
            m_second.GetWindowRect(&rc);
            EXPECT_FALSE(rc.IsRectEmpty()) << c.strWhat;
        }
    }
    m_second.m_nCustomizeFlags &= BYTE(~0x0C);
}

namespace {

class CMdiCustomizeFrame : public CMdiTestFrame
{
};

} // namespace

// While the user customizes, an MDI frame's documents take no clicks (its client window is
// disabled); a frame of any other kind keeps its view enabled.
TEST_F(CustomizeMode, AnMdiFramesClientIsOffWhileCustomizing)
{
    // The plain frame: its pane (same id as an MDI client) stays enabled.
    Enter();
    EXPECT_TRUE(::IsWindowEnabled(m_frame.m_wndClient.GetSafeHwnd()));
    Leave();
    EXPECT_TRUE(::IsWindowEnabled(m_frame.m_wndClient.GetSafeHwnd()));

    CMdiCustomizeFrame mdi;
    ASSERT_TRUE(mdi.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW, CRect(20, 20, 500, 400)));
    ASSERT_NE(nullptr, mdi.m_hWndMDIClient);
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&mdi, CBRS_ALIGN_ANY, true));
    CExtCustomizeSite site;
    ASSERT_TRUE(site.RegisterWindow(mdi.GetSafeHwnd()));
    struct Step { bool bEnter; bool bClientEnabled; };
    const Step steps[] = {{true, false}, {false, true}, {true, false}, {false, true}};
    for (const Step& s : steps) {
        site.SetCustomizeMode(s.bEnter);
        if (s.bEnter)
            site.OnCustomizeModeEnter();
        else
            site.OnCustomizeModeLeave();
        EXPECT_EQ(s.bClientEnabled, ::IsWindowEnabled(mdi.m_hWndMDIClient) != FALSE) << s.bEnter;
    }
    site.UnregisterWindow(mdi.GetSafeHwnd());
    mdi.DestroyWindow();
}
