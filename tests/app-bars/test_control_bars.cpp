// The program's tool bar and panel bar: a changed docking style is noted while the mouse
// moves over the bar's non-client area and forgotten with the next button release; the tool
// bar lays its frame out again (the frame places the logo beside it).
#include "bars_harness.h"

#include "TelvControlBars.h"

#include <CExtBarNcAreaButton.h>

#include <vector>

namespace {

// Counts the layouts of the frame.
class CCountingFrame : public CDockTestFrame
{
public:
    void RecalcLayout(BOOL bNotify = TRUE) override
    {
        ++m_nLayouts;
        CDockTestFrame::RecalcLayout(bNotify);
    }
    int m_nLayouts = 0;
};

class AppBars : public ::testing::Test
{
protected:
    CCountingFrame m_frame;
    CExtToolControlBarEx m_toolBar;
    CExtPanelControlBarEx m_panelBar;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(640, 400));
        ASSERT_TRUE(m_frame.AddBar(m_toolBar, "Symbolleiste", 0xE800,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        ASSERT_TRUE(m_frame.AddBar(m_panelBar, "Dialogleiste", 0xE805,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
        const UINT ids[] = {0x8601, 0x8602};
        ASSERT_TRUE(m_toolBar.SetButtonsFromIds(ids, 2));
        m_frame.DockControlBar(&m_toolBar, AFX_IDW_DOCKBAR_TOP);
        m_frame.DockControlBar(&m_panelBar, AFX_IDW_DOCKBAR_TOP);
        m_frame.LayoutNow();
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
};

} // namespace

TEST(AppBarsAlone, ConstructionLeavesNoStyleSeen)
{
    CExtToolControlBarEx toolBar;
    CExtPanelControlBarEx panelBar;
    EXPECT_FALSE(toolBar.m_bStyleChanged);
    EXPECT_EQ(DWORD(-1), toolBar.m_dwLastStyle);
    EXPECT_FALSE(panelBar.m_bStyleChanged);
    EXPECT_EQ(DWORD(-1), panelBar.m_dwLastStyle);
    // They report their toolkit base's class.
    EXPECT_EQ(RUNTIME_CLASS(CExtToolControlBar), toolBar.GetRuntimeClass());
    EXPECT_EQ(RUNTIME_CLASS(CExtPanelControlBar), panelBar.GetRuntimeClass());
}

TEST_F(AppBars, ToolBarNotesAChangedDockingStyleAndLaysTheFrameOut)
{
    const int nBefore = m_frame.m_nLayouts;
    m_toolBar.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, 0);
    EXPECT_TRUE(m_toolBar.m_bStyleChanged);
    EXPECT_EQ(m_toolBar.m_dwStyle, m_toolBar.m_dwLastStyle);
    EXPECT_EQ(nBefore + 1, m_frame.m_nLayouts);
    // The release forgets it; moving again over an unchanged bar notes nothing new, but the
    // frame is laid out all the same.
    m_toolBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_FALSE(m_toolBar.m_bStyleChanged);
    m_toolBar.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, 0);
    EXPECT_FALSE(m_toolBar.m_bStyleChanged);
    EXPECT_EQ(nBefore + 2, m_frame.m_nLayouts);
    // Docked at the left the style differs: noted again.
    m_frame.DockControlBar(&m_toolBar, AFX_IDW_DOCKBAR_LEFT);
    m_frame.LayoutNow();
    m_toolBar.SendMessage(WM_NCMOUSEMOVE, HTCAPTION, 0);
    EXPECT_TRUE(m_toolBar.m_bStyleChanged);
    EXPECT_NE(0u, m_toolBar.m_dwLastStyle & CBRS_ALIGN_LEFT);
    // Another bar's hover changes nothing of this one.
    m_toolBar.m_bStyleChanged = FALSE;
    const int nLayouts = m_frame.m_nLayouts;
    m_toolBar.OnNcAreaButtonHover(&m_panelBar);
    EXPECT_FALSE(m_toolBar.m_bStyleChanged);
    EXPECT_EQ(nLayouts, m_frame.m_nLayouts);
}

TEST_F(AppBars, PanelBarNotesAChangedDockingStyleOnly)
{
    const int nBefore = m_frame.m_nLayouts;
    m_panelBar.OnNcAreaButtonHover(&m_panelBar);
    EXPECT_TRUE(m_panelBar.m_bStyleChanged);
    EXPECT_EQ(m_panelBar.m_dwStyle, m_panelBar.m_dwLastStyle);
    EXPECT_EQ(nBefore, m_frame.m_nLayouts);
    m_panelBar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
    EXPECT_FALSE(m_panelBar.m_bStyleChanged);
}

namespace {

// The resizable bar with its owner's switches set as a table row asks.
struct ResizableCase
{
    BOOL bClose, bResizeDrag, bDockTracking;
    std::vector<const CRuntimeClass*> buttons;
    bool bCanResize, bCanToggle;
};

std::vector<const CRuntimeClass*> NcButtonClasses(CExtControlBar& bar)
{
    std::vector<const CRuntimeClass*> classes;
    for (int i = 0; i < bar.GetNcButtonCount(); ++i)
        classes.push_back(bar.m_arrNcButtons[static_cast<size_t>(i)]->GetRuntimeClass());
    return classes;
}

} // namespace

TEST(AppResizableBar, SwitchesTakeAwayTheCloseButtonResizingAndDockingChanges)
{
    const ResizableCase cases[] = {
        // As the frame uses them: the toolkit's resizable bar.
        {TRUE, TRUE, TRUE,
         {RUNTIME_CLASS(CExtBarNcAreaButtonClose), RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide),
          RUNTIME_CLASS(CExtBarNcAreaButtonMenu)},
         true, true},
        {FALSE, TRUE, TRUE, {RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide), RUNTIME_CLASS(CExtBarNcAreaButtonMenu)}, true,
         true},
        {TRUE, FALSE, TRUE,
         {RUNTIME_CLASS(CExtBarNcAreaButtonClose), RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide),
          RUNTIME_CLASS(CExtBarNcAreaButtonMenu)},
         false, true},
        {TRUE, TRUE, FALSE,
         {RUNTIME_CLASS(CExtBarNcAreaButtonClose), RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide),
          RUNTIME_CLASS(CExtBarNcAreaButtonMenu)},
         true, false},
    };
    for (const ResizableCase& c : cases)
    {
        CDockTestFrame frame;
        ASSERT_TRUE(frame.CreateFrame(640, 400));
        CExtControlBarEx bar;
        bar.m_bCloseButton = c.bClose;
        bar.m_bAllowResizeDrag = c.bResizeDrag;
        bar.m_bAllowDockTracking = c.bDockTracking;
        ASSERT_TRUE(frame.AddBar(bar, "TQ-Messung 1", 0x806C,
                                 WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        ASSERT_TRUE(bar.DockAtSide(AFX_IDW_DOCKBAR_LEFT, true, &frame, true));
        bar.CreateNcAreaButtons();
        bar.CreateNcAreaButtons();   // once only
        EXPECT_EQ(c.buttons, NcButtonClasses(bar)) << c.bClose << c.bResizeDrag << c.bDockTracking;
        EXPECT_EQ(c.bCanResize, bar.CanResizeRow());
        EXPECT_EQ(c.bCanResize, bar.CanResizeBar());
        EXPECT_EQ(c.bCanToggle, bar.CanToggleFloatingState());
        // A caption double click floats the bar only while docking changes are allowed.
        bar.SendMessage(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
        EXPECT_EQ(c.bCanToggle, bar.IsFloating()) << c.bClose << c.bResizeDrag << c.bDockTracking;
        frame.DestroyWindow();
    }
}
