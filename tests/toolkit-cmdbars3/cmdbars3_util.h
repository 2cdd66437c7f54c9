// Helpers of the command-bar tests: a shown frame with a tool bar docked at its top (for
// tests that need visible windows, system input or key-tip windows), a recording customize
// site, and the system-input driver of the scroll tests.
#pragma once

#include "toolbar_util.h"
#include "ScrollTestSupport.h"

#include <CExtCustomizeCmdTreeNode.h>
#include <CExtCustomizeSite.h>
#include <ExtCustomizeSiteBars.h>

#include <string>
#include <vector>

namespace cb3test {

using tbtest::CCommandFrame;
using tbtest::ToolBarStateScope;

// The customize options the tests enable a site with: the Toolbars, Commands (command
// drags), user tool bars and Options pages.
constexpr DWORD kSiteOptions = 0x2F;

// A site that records what the buttons ask of it; optional answers stay "leave it to the
// button" unless a test sets them.
class CRecordingSite : public CExtCustomizeSite
{
public:
    // Nodes made without parent start below this root, so that the site deletes what no tree
    // took over (a node deletes its children and leaves its parent when deleted).
    CExtCustomizeCmdTreeNode m_orphans;
    CExtCustomizeCmdTreeNode* OnCmdNodeCreate(UINT nCmdIdBasic, UINT nCmdIdEffective,
                                              CExtCustomizeCmdTreeNode* pParentNode, DWORD dwFlags,
                                              LPCSTR strTextUser, LPCSTR strTextMenu, int nValue1,
                                              int nValue2, int nValue3) override
    {
        CExtCustomizeCmdTreeNode* pNode = CExtCustomizeSite::OnCmdNodeCreate(
            nCmdIdBasic, nCmdIdEffective, pParentNode != nullptr ? pParentNode : &m_orphans, dwFlags,
            strTextUser, strTextMenu, nValue1, nValue2, nValue3);
        m_arrCreated.push_back(pNode);
        return pNode;
    }
    bool DropTargetPopupTrack(CExtCustomizeCmdTreeNode* pNode, const RECT& rcScreen, POINT ptScreen,
                              UINT nTrackFlags) override
    {
        ++m_nDropTrack;
        return CExtCustomizeSite::DropTargetPopupTrack(pNode, rcScreen, ptScreen, nTrackFlags);
    }
    void DropTargetPopupCancel() override
    {
        ++m_nDropCancel;
        CExtCustomizeSite::DropTargetPopupCancel();
    }
    // "Reset Toolbar" asks through a message box: the tests' site records the bar and
    // answers as told (no by default).
    bool BarResetQuery(CExtToolControlBar* pBar) override
    {
        m_arrResetAsked.push_back(pBar);
        return m_bResetAnswer;
    }
    std::vector<CExtCustomizeCmdTreeNode*> m_arrCreated;
    std::vector<CExtToolControlBar*> m_arrResetAsked;
    bool m_bResetAnswer = false;
    int m_nDropTrack = 0;
    int m_nDropCancel = 0;
};

// A shown frame (a command frame, or one derived from it) with a tool bar (of the tool-bar
// class, or one derived from it) docked at its top; commands 0x8101.. live in its profile.
template <class TFrame, class TBar = CExtToolControlBar>
class ShownToolBarFixtureOf : public ::testing::Test
{
protected:
    TFrame m_frame;
    TBar m_bar;
    ToolBarStateScope m_scope;
    CString m_sProfile;

    void SetUp() override
    {
        scrolltest::EnsureApp();
        ASSERT_TRUE(m_frame.CreateFrame(640, 300, true, true));
        m_sProfile.Format("CmdBars3Test%p", static_cast<void*>(this));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(m_sProfile, m_frame.GetSafeHwnd()));
        ASSERT_TRUE(m_frame.AddBar(m_bar, "Werkzeuge", 0xE800,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
        m_frame.LayoutNow();
    }
    void TearDown() override
    {
        m_bar.SetCustomizeSite(nullptr);
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        g_CmdManager->DeleteProfile(m_sProfile, true);
    }
    CExtCmdItem* AddCommand(UINT nID, LPCTSTR strText)
    {
        CExtCmdItem* pItem = g_CmdManager->NewCommand(m_sProfile, nID);
        if (pItem != nullptr) {
            pItem->m_sToolbarText = strText;
            pItem->m_sMenuText = strText;
        }
        return pItem;
    }
    // Commands 0x8101 to nLastCommand ("Knopf", or numbered "Knopf 1", "Knopf 2", ...); the
    // bar shows the first three.
    void SetThreeButtons(UINT nLastCommand, bool bNumbered = false)
    {
        for (UINT nID = 0x8101; nID <= nLastCommand; ++nID) {
            CString sText("Knopf");
            if (bNumbered)
                sText.Format("Knopf %u", nID - 0x8100);
            AddCommand(nID, sText);
        }
        const UINT ids[] = {0x8101, 0x8102, 0x8103};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 3));
    }
    // A plain button (0x8101 "Messen") and a button (0x8130 "Ansicht") that drops a menu of
    // 0x8131 "Eins" and 0x8132 "Zwei"; bSplit makes the menu button a split button.
    void SetMenuButtonBar(bool bSplit = false)
    {
        AddCommand(0x8101, "Messen");
        AddCommand(0x8130, "Ansicht");
        AddCommand(0x8131, "Eins");
        AddCommand(0x8132, "Zwei");
        const UINT ids[] = {0x8101, 0x8130};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 2));
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_STRING, 0x8131, "Eins");
        menu.AppendMenu(MF_STRING, 0x8132, "Zwei");
        ASSERT_TRUE(m_bar.SetButtonMenu(1, menu.Detach(), false, true, false));
        if (bSplit)
            m_bar.GetButton(1)->SetSeparatedDropDown(true);
    }
    void Relayout()
    {
        m_bar.DoRecalcLayout();
        m_frame.LayoutNow();
        m_bar.DoRecalcLayout();
        tbtest::Pump();
    }
    // Closes every open menu; bForgetTracking also clears the bars' menu-tracking state,
    // which a cancelled menu leaves behind.
    void CloseMenus(bool bForgetTracking = true)
    {
        CExtToolControlBar::CancelAllTracking();
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        tbtest::PumpUntil([] { return !IsPopupMenuActive(); });
        if (bForgetTracking) {
            CExtToolControlBar::g_bMenuTracking = false;
            CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
        }
    }
    // Brings the frame to the front so that system input reaches it.
    void Activate()
    {
        ::SetForegroundWindow(m_frame.GetSafeHwnd());
        ::SetActiveWindow(m_frame.GetSafeHwnd());
        tbtest::Pump();
    }
};
using ShownToolBarFixture = ShownToolBarFixtureOf<CCommandFrame>;

// A shown tool bar of three buttons (commands 0x8101 to 0x8103) registered with a recording
// customize site (or one derived from it) on its frame; further commands up to nLastCommand
// are known as well.
template <class TSite>
class SiteToolBarFixtureOf : public ShownToolBarFixture
{
protected:
    TSite m_site;

    void RegisterBarWithSite(UINT nLastCommand, bool bNumbered = false)
    {
        SetThreeButtons(nLastCommand, bNumbered);
        if (HasFatalFailure())
            return;
        // Enabling registers the frame's tool bars.
        ASSERT_TRUE(m_site.EnableCustomization(&m_frame, kSiteOptions));
        ASSERT_TRUE(m_site.IsBarRegistered(&m_bar));
    }
    void TearDown() override
    {
        m_site.SetCustomizeMode(false);
        m_site.UnregisterWindow(m_frame.GetSafeHwnd());
        ShownToolBarFixture::TearDown();
    }
};
using SiteToolBarFixture = SiteToolBarFixtureOf<CRecordingSite>;

// The bar describes itself to the site: every button (not separators, not the chevron) gets
// its node as basic and customized node. False when the bar refuses.
inline bool BindButtonsToTheirNodes(CExtToolControlBar& bar, CExtCustomizeSite& site)
{
    CString sName;
    if (!bar.OnCustomizeInitNode(sName, site.GetBarRootNode(&bar)))
        return false;
    for (int i = 0; i < bar.GetButtonsCount(); ++i)
        if (CExtBarButton* p = bar.GetButton(i))
            if (!p->IsSeparator() && !bar.IsContentExpandButton(i))
                p->SetCustomizedCmdNode(p->GetCmdNode(true));
    return true;
}

// The bar's buttons as "1 | 2 3": command ids by their last digit, separators as "|", the
// chevron left out.
inline std::string ButtonLayout(CExtToolControlBar& bar)
{
    std::string s;
    for (int i = 0; i < bar.GetButtonsCount(); ++i) {
        CExtBarButton* p = bar.GetButton(i);
        if (p == nullptr || bar.IsContentExpandButton(i))
            continue;
        if (!s.empty())
            s += ' ';
        s += p->IsSeparator() ? std::string("|") : std::to_string(p->GetCmdID() & 0xF);
    }
    return s;
}

} // namespace cb3test
