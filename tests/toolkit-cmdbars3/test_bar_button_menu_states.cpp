// What a tool-bar button hands its look while the mouse is over the arrow part of a split
// button, and while its menu is open under the tip of the menu site; what becomes of a menu
// that could not open; and the customize site hearing that the chevron's menu opened.
#include "cmdbars3_util.h"

#include <CExtPopupMenuTipWnd.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>
#include <ThreadMessageHook.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using cb3test::ShownToolBarFixture;

namespace {

// The classic look that keeps the last paint record of each button it paints.
class CRecordingLook : public CExtPaintManager
{
public:
    struct Record
    {
        BYTE nStates = 0, nStates2 = 0;
        int nPaints = 0;
    };
    std::map<const CObject*, Record> m_map;
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override
    {
        Record& r = m_map[data.m_pHelperSrc];
        r.nStates = data.m_nStates;
        r.nStates2 = data.m_nStates2;
        ++r.nPaints;
        CExtPaintManager::PaintPushButton(dc, data);
    }
};

// Bits of the paint record.
constexpr BYTE kRecordHover = 0x04, kRecordPushed = 0x08, kRecordChecked = 0x10, kRecordConstruction = 0x80;   // states
constexpr BYTE kRecordTransparent = 0x08, kRecordArrowHover = 0x80;                               // states2

const POINT kMenuStatesAway = {1270, 1010};

class BarButtonMenuStates : public ShownToolBarFixture
{
protected:
    PaintManagerScope m_lookScope;
    CRecordingLook* m_pLook = nullptr;

    void SetUp() override
    {
        ShownToolBarFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pLook = new CRecordingLook;
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(m_pLook));
    }
    void TearDown() override
    {
        CloseMenus();
        CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd().Hide();
        ShownToolBarFixture::TearDown();
    }
    POINT ScreenPoint(CPoint ptClient)
    {
        m_bar.ClientToScreen(&ptClient);
        return ptClient;
    }
    // The record of the button's next paint after the bar was told to paint again.
    CRecordingLook::Record RepaintedRecord(CExtBarButton* pButton)
    {
        m_pLook->m_map.erase(pButton);
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(tbtest::PumpUntil([&] { return m_pLook->m_map.count(pButton) != 0; }));
        return m_pLook->m_map[pButton];
    }
};

} // namespace

// The mouse over the arrow part of a split button marks the arrow part hovered in the record
// the look paints; over the main part only the button is hovered.
TEST_F(BarButtonMenuStates, TheArrowPartUnderTheMouseIsMarkedHovered)
{
    SetMenuButtonBar(true);
    Relayout();
    Activate();
    CExtBarButton* pSplit = m_bar.GetButton(1);
    ASSERT_NE(nullptr, pSplit);
    ASSERT_TRUE(pSplit->IsSeparatedDropDown());
    // Without the blend the look paints each state as soon as it is set.
    pSplit->EnableAnimation(false);
    const CRect rc = m_bar.GetButtonRect(1);
    const CRect rcArrow = pSplit->RectDropDown();
    ASSERT_GT(rcArrow.Width(), 4);
    ASSERT_EQ(rc.right, rcArrow.right);
    struct Case
    {
        const char* strName;
        CPoint ptClient;
        bool bArrowHover;
    };
    const Case cases[] = {
        {"arrow part", rcArrow.CenterPoint(), true},
        {"main part", CPoint(rc.left + 3, rc.CenterPoint().y), false},
        {"arrow part, right edge", CPoint(rcArrow.right - 2, rcArrow.CenterPoint().y), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        ASSERT_TRUE(telvtest::MoveMouse(kMenuStatesAway));
        ASSERT_TRUE(tbtest::PumpUntil([&] { return !pSplit->IsHover(); })) << "the hover ends off the bar";
        m_pLook->m_map.erase(pSplit);
        ASSERT_TRUE(telvtest::MoveMouse(ScreenPoint(c.ptClient)));
        // The move has arrived when the look paints the button hovered.
        ASSERT_TRUE(tbtest::PumpUntil([&] {
            auto it = m_pLook->m_map.find(pSplit);
            return it != m_pLook->m_map.end() && (it->second.nStates & kRecordHover) != 0;
        }));
        EXPECT_EQ(c.bArrowHover, (m_pLook->m_map[pSplit].nStates2 & kRecordArrowHover) != 0);
    }
}

// While a button's menu is open, the button paints pushed; while the menu site's tip shows,
// it gives way to the tip: plain and transparent, neither pushed, hovered nor checked. The
// menu opens on a real press and stays open on the release.
TEST_F(BarButtonMenuStates, AnOpenMenusButtonGivesWayToTheMenuSitesTip)
{
    SetMenuButtonBar(false);
    Relayout();
    Activate();
    CExtBarButton* pButton = m_bar.GetButton(1);
    ASSERT_NE(nullptr, pButton);
    pButton->EnableAnimation(false);
    // A quick click: press and release queued together, so the release arrives while the menu
    // is still showing itself (the show takes at least one timer tick, and the queued input
    // comes first).
    ASSERT_TRUE(telvtest::MoveMouse(ScreenPoint(m_bar.GetButtonRect(1).CenterPoint())));
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    bool bPressTaken = false;
    {
        telvtest::MessageLookWatch press([&](const MSG& msg, bool bRemoved) {
            if (bRemoved && msg.message == WM_LBUTTONDOWN && msg.hwnd == m_bar.GetSafeHwnd())
                bPressTaken = true;
        });
        ASSERT_EQ(2u, ::SendInput(2, in, sizeof(INPUT)));
        // The release has arrived when, after the press, the thread's button state is up
        // again (the open menu takes the release before any loop sees it).
        ASSERT_TRUE(tbtest::PumpUntil([&] { return bPressTaken && (::GetKeyState(VK_LBUTTON) & 0x8000) == 0; }));
    }
    tbtest::Pump();
    ASSERT_TRUE(IsPopupMenuActive()) << "the release on the button leaves its menu open";
    ASSERT_EQ(1, m_bar.GetMenuTrackingButton());

    CExtPopupMenuTipWnd& tip = CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
    CRect rcTarget;
    m_frame.GetWindowRect(&rcTarget);
    rcTarget = CRect(rcTarget.left + 20, rcTarget.bottom - 40, rcTarget.left + 60, rcTarget.bottom - 20);
    struct Case
    {
        const char* strName;
        bool bTip;
        BYTE nStates;    // of hover, pushed, checked and the construction mark
        bool bTransparent;
    };
    const Case cases[] = {
        {"no tip", false, kRecordPushed | kRecordConstruction, false},
        {"the site's tip shows", true, 0, true},
        {"the tip has gone", false, kRecordPushed | kRecordConstruction, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        if (c.bTip) {
            tip.SetText("Tipp");
            ASSERT_TRUE(tip.Show(&m_frame, rcTarget, true));
        } else {
            tip.Hide();
        }
        ASSERT_TRUE(tbtest::PumpUntil([&] {
            return (tip.GetSafeHwnd() != nullptr && ::IsWindowVisible(tip.GetSafeHwnd())) == c.bTip;
        }));
        ASSERT_TRUE(IsPopupMenuActive());
        const CRecordingLook::Record r = RepaintedRecord(pButton);
        EXPECT_EQ(c.nStates, r.nStates & (kRecordHover | kRecordPushed | kRecordChecked | kRecordConstruction));
        EXPECT_EQ(c.bTransparent, (r.nStates2 & kRecordTransparent) != 0);
    }
}

namespace {

// Refuses every menu that asks its receiver to prepare it, and counts the requests.
class MenuRefusal
{
public:
    MenuRefusal()
        : m_watch([this](const CWPSTRUCT& msg) {
              if (msg.message != CExtPopupMenuWnd::g_nMsgPrepareMenu || msg.wParam == 0)
                  return;
              ++m_nAsked;
              reinterpret_cast<CExtPopupMenuWnd::PrepareMenuData_t*>(msg.wParam)->m_nFlags |= 0x02;
          })
    {
    }
    int m_nAsked = 0;

private:
    telvtest::SentMessageWatch m_watch;
};

} // namespace

// A menu that cannot open (its receiver refuses it) is deleted by the button that made it: a
// plain menu button, one that takes the chosen command, and the chevron leave no menu alive,
// no menu active and no tracking behind.
TEST_F(BarButtonMenuStates, AMenuThatCannotOpenIsNotLeftAlive)
{
    SetMenuButtonBar(false);
    Relayout();
    Activate();
    struct Case
    {
        const char* strName;
        bool bChevron;
        bool bAutoChange;
    };
    const Case cases[] = {
        {"menu button", false, false},
        {"button taking the chosen command", false, true},
        {"chevron", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtBarButton* pButton = c.bChevron ? static_cast<CExtBarButton*>(m_bar.GetContentExpandButton())
                                            : m_bar.GetButton(1);
        ASSERT_NE(nullptr, pButton);
        if (!c.bChevron)
            pButton->SetAutoChangeID(c.bAutoChange);
        const size_t nLiveBefore = CExtPopupMenuWnd::AllMenus().size();
        MenuRefusal refusal;
        pButton->OnTrackPopup(pButton->GetRect().CenterPoint(), false, true);
        tbtest::Pump();
        EXPECT_EQ(1, refusal.m_nAsked) << "the menu tried to open";
        EXPECT_EQ(nLiveBefore, CExtPopupMenuWnd::AllMenus().size());
        EXPECT_FALSE(IsPopupMenuActive());
        EXPECT_FALSE(CExtToolControlBar::g_bMenuTracking);
        EXPECT_EQ(nullptr, CExtToolControlBar::g_pTrackingMenuTBB);
        EXPECT_EQ(-1, m_bar.GetMenuTrackingButton());
    }
    m_bar.GetButton(1)->SetAutoChangeID(false);
}

namespace {

// A site that records the bar menus it hears of, with the tool bars' tracking flag then.
class CMenuOpenedSite : public cb3test::CRecordingSite
{
public:
    struct Notice
    {
        CExtToolControlBar* pBar;
        CExtPopupMenuWnd* pPopup;
        bool bTracking;
    };
    std::vector<Notice> m_arrNotices;
    void OnBarMenuOpened(CExtToolControlBar* pBar, CExtPopupMenuWnd* pPopup) override
    {
        m_arrNotices.push_back({pBar, pPopup, CExtToolControlBar::g_bMenuTracking});
    }
};

using ChevronMenuNotice = cb3test::SiteToolBarFixtureOf<CMenuOpenedSite>;

} // namespace

// The chevron's menu opens and the site hears of it once, for the bar and that menu, with the
// bar already tracking its menu; a menu that cannot open is not told.
TEST_F(ChevronMenuNotice, TheSiteHearsThatTheChevronsMenuOpened)
{
    RegisterBarWithSite(0x8103);
    Relayout();
    CExtBarContentExpandButton* pChevron = m_bar.GetContentExpandButton();
    ASSERT_NE(nullptr, pChevron);
    struct Case
    {
        const char* strName;
        bool bRefused;
        size_t nNotices;
    };
    const Case cases[] = {{"refused", true, 0}, {"opened", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        m_site.m_arrNotices.clear();
        {
            std::unique_ptr<MenuRefusal> pRefusal(c.bRefused ? new MenuRefusal : nullptr);
            pChevron->OnTrackPopup(pChevron->GetRect().CenterPoint(), false, true);
            if (pRefusal != nullptr)
                EXPECT_EQ(1, pRefusal->m_nAsked);
        }
        EXPECT_EQ(!c.bRefused, IsPopupMenuActive());
        ASSERT_EQ(c.nNotices, m_site.m_arrNotices.size());
        if (c.nNotices != 0) {
            EXPECT_EQ(&m_bar, m_site.m_arrNotices[0].pBar);
            EXPECT_EQ(CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu(), m_site.m_arrNotices[0].pPopup);
            EXPECT_TRUE(m_site.m_arrNotices[0].bTracking);
        }
        CloseMenus();
    }
}
