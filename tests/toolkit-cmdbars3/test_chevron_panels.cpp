// The chevron's menu: "&Show/hide panels" with the frame's bars, and the notifications
// through which the frame may build the menu, or that item, itself.
#include "cmdbars3_util.h"

#include <CExtControlBar.h>
#include <PaintManagerScope.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A frame that hears the chevron's construction notifications as (event, post) and may
// take one of them.
class CConstructFrame : public tbtest::CCommandFrame
{
public:
    std::vector<std::pair<int, bool>> m_arrEvents;
    int m_nHandleKind = -1;
    bool m_bInserted = false;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtControlBar::g_nMsgConstructPopupMenu && nMsg != 0) {
            auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(wParam);
            const bool bPost = (pData->m_nFlags & 0x01) != 0;
            m_arrEvents.emplace_back(pData->m_nKind, bPost);
            if (pData->m_nKind == m_nHandleKind && !bPost) {
                // The frame's own content.
                m_bInserted = pData->m_pPopup->ItemInsert(0x8101, -1, "Eigenes");
                return 1;
            }
            return 0;
        }
        return tbtest::CCommandFrame::WindowProc(nMsg, wParam, lParam);
    }
};

class ChevronPanels : public cb3test::ShownToolBarFixtureOf<CConstructFrame>
{
protected:
    void SetUp() override
    {
        ShownToolBarFixtureOf::SetUp();
        if (HasFatalFailure())
            return;
        g_CmdManager->NewCommand(m_sProfile, 0x8101)->m_sToolbarText = "Knopf";
        const UINT ids[] = {0x8101};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
        m_bar.DoRecalcLayout();
        m_frame.LayoutNow();
        tbtest::Pump();
    }
    void TearDown() override
    {
        CloseMenus(false);
        ShownToolBarFixtureOf::TearDown();
    }
    // The chevron's menu: "[Text]" a sub-menu, "#8101" a command; empty when none opened.
    std::string OpenChevronMenu(CExtPopupMenuWnd** ppMenu = nullptr)
    {
        CExtBarContentExpandButton* pChevron = m_bar.GetContentExpandButton();
        if (pChevron == nullptr)
            return "no chevron";
        pChevron->OnTrackPopup(pChevron->GetRect().CenterPoint(), false, true);
        CExtPopupMenuWnd* pMenu = IsPopupMenuActive() ? CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu() : nullptr;
        if (ppMenu != nullptr)
            *ppMenu = pMenu;
        std::string s;
        for (int i = 0; pMenu != nullptr && i < pMenu->ItemGetCount(); ++i) {
            const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetInfo(i);
            if (!s.empty())
                s += ' ';
            if (item.IsPopup()) {
                s += "[" + std::string(static_cast<LPCSTR>(item.m_sText)) + "]";
            } else {
                char buf[16];
                ::wsprintfA(buf, "#%X", item.m_nCmdID);
                s += buf;
            }
        }
        return s;
    }
};

} // namespace

TEST_F(ChevronPanels, TheChevronOffersTheFramesPanels)
{
    ASSERT_NE(0, m_bar.m_nToolBarFlags & 0x01) << "the chevron menu is switched on for docked bars";
    CExtPopupMenuWnd* pMenu = nullptr;
    EXPECT_EQ("[&Show/hide panels]", OpenChevronMenu(&pMenu));
    ASSERT_NE(nullptr, pMenu);
    const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetInfo(0);
    EXPECT_TRUE(item.m_bForceDisplay);
    EXPECT_TRUE(item.m_bRowCell);
    // The sub-menu lists the frame's bars, this one among them.
    CExtPopupMenuWnd* pPanels = pMenu->ItemGetPopup(0);
    ASSERT_NE(nullptr, pPanels);
    EXPECT_GE(pPanels->ItemFindByText("Werkzeuge"), 0);
    // The menu, the panels item, and the bar list that fills it.
    const std::vector<std::pair<int, bool>> expected = {{12, false}, {13, false}, {14, false},
                                                        {14, true},  {13, true},  {12, true}};
    EXPECT_EQ(expected, m_frame.m_arrEvents);
}

TEST_F(ChevronPanels, TheFrameMayBuildTheMenuOrThePanelsItemItself)
{
    struct Case
    {
        int nHandle;
        const char* strMenu;
        std::vector<std::pair<int, bool>> events;
    };
    const Case cases[] = {
        // The frame builds the whole menu: no default content, no panels notification.
        {12, "#8101", {{12, false}, {12, true}}},
        // The frame builds the panels item.
        {13, "#8101", {{12, false}, {13, false}, {13, true}, {12, true}}},
    };
    for (const Case& c : cases) {
        m_frame.m_nHandleKind = c.nHandle;
        m_frame.m_arrEvents.clear();
        EXPECT_EQ(c.strMenu, OpenChevronMenu()) << c.nHandle;
        EXPECT_TRUE(m_frame.m_bInserted) << c.nHandle;
        EXPECT_EQ(c.events, m_frame.m_arrEvents) << c.nHandle;
        CloseMenus();
    }
}

// The chevron's menu shows the hidden buttons as tool-bar items (flag 0x10000) exactly when
// the bar's chevron menu is switched on; the look's own flags 0x10 and 0x20 stay out in the
// base look, and the side of the bar (4 at the top) stays in.
TEST_F(ChevronPanels, TheToolBarItemFlagFollowsTheBarsChevronMenuOption)
{
    PaintManagerScope scopeLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager)));
    CExtBarContentExpandButton* pChevron = m_bar.GetContentExpandButton();
    ASSERT_NE(nullptr, pChevron);
    const BYTE nSaved = m_bar.m_nToolBarFlags;
    struct Case
    {
        bool bOption;
        UINT nExpected;   // the flags of the masked bits
    };
    const Case cases[] = {{true, 0x10000 | 4}, {false, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bOption);
        m_bar.m_nToolBarFlags = c.bOption ? BYTE(nSaved | 0x01) : BYTE(nSaved & ~0x01);
        EXPECT_EQ(c.nExpected, pChevron->GetTrackPopupFlags() & (0x10000 | 0x30 | 0x0F));
    }
    m_bar.m_nToolBarFlags = nSaved;
}
