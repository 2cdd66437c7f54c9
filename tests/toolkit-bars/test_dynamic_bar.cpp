// Dynamic control bars: finding the frame's site, the docked, floating and hidden states
// through the state commands, refusals without a site or a document host, and the archived
// state.
#include "bars_harness.h"

#include "CExtDynamicBarSite.h"
#include "CExtDynamicControlBar.h"
#include "CExtPopupMenuWnd.h"

#include <framework/archive.h>
#include <framework/file.h>

namespace {

class CFakeSite : public CExtDynamicBarSite
{
public:
    int m_nHostKind = 0;
    int GetDocumentHostKind() const override { return m_nHostKind; }
};

// A frame that offers a site to its dynamic bars.
class CSiteFrame : public CDockTestFrame
{
public:
    CFakeSite m_site;
    bool m_bOffer = true;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtDynamicBarSite::g_nMsgFindDynamicBarSite && m_bOffer) {
            *reinterpret_cast<CExtDynamicBarSite**>(wParam) = &m_site;
            return 1;
        }
        return CDockTestFrame::WindowProc(nMsg, wParam, lParam);
    }
};

int StateOf(const CExtDynamicControlBar& bar, BYTE& nShown)
{
    return bar.GetDynamicState(&nShown);
}

} // namespace

TEST(DynamicBar, StateCommandsWithAFakeSite)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CExtDynamicControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x7500));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, bar.GetDynamicState());
    EXPECT_EQ(0x06, bar.m_nDynOptions);
    EXPECT_EQ(&frame.m_site, bar.FindSite());

    struct Row { UINT nCmd; int nState; BYTE nShown; bool bVisible; };
    const Row rows[] = {
        {CExtDynamicControlBar::ID_HIDE, CExtDynamicControlBar::__EDBS_DOCKED, 0, false},
        {CExtDynamicControlBar::ID_DOCKABLE, CExtDynamicControlBar::__EDBS_DOCKED, 1, true},
        {CExtDynamicControlBar::ID_TABBED_DOCUMENT, CExtDynamicControlBar::__EDBS_DOCKED, 1, true},   // no host: refused
        {CExtDynamicControlBar::ID_MDI_DOCUMENT, CExtDynamicControlBar::__EDBS_DOCKED, 1, true},
    };
    for (const Row& r : rows) {
        ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, r.nCmd, 0);
        BYTE nShown = 2;
        EXPECT_EQ(r.nState, StateOf(bar, nShown)) << r.nCmd;
        EXPECT_EQ(r.nShown, nShown) << r.nCmd;
        EXPECT_EQ(r.bVisible, HasVisibleStyle(bar.GetSafeHwnd())) << r.nCmd;
        EXPECT_FALSE(bar.IsFloating()) << r.nCmd;
    }
    // A document needs a content window and a host.
    frame.m_site.m_nHostKind = 1;
    EXPECT_FALSE(bar.SetDynamicState(CExtDynamicControlBar::__EDBS_DOCUMENT, true));
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, bar.GetDynamicState());

    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_FLOATING, 0);
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_FLOATING, bar.GetDynamicState());
    EXPECT_TRUE(bar.IsFloating());
    frame.DestroyWindow();
}

TEST(DynamicBar, WithoutASiteNothingChanges)
{
    CSiteFrame frame;
    frame.m_bOffer = false;
    ASSERT_TRUE(frame.CreateFrame());
    CExtDynamicControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x7501));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_RIGHT);
    EXPECT_EQ(nullptr, bar.FindSite());
    EXPECT_FALSE(bar.SetDynamicState(CExtDynamicControlBar::__EDBS_FLOATING, true));
    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_HIDE, 0);
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, bar.GetDynamicState());
    EXPECT_TRUE(HasVisibleStyle(bar.GetSafeHwnd()));
    EXPECT_FALSE(bar.IsFloating());
    frame.DestroyWindow();
}

TEST(DynamicBar, ArchivedStateLoadsHidden)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CExtDynamicControlBar stored, loaded;
    ASSERT_TRUE(frame.AddBar(stored, "Gespeichert", 0x7502));
    ASSERT_TRUE(frame.AddBar(loaded, "Geladen", 0x7503));
    frame.DockControlBar(&stored, AFX_IDW_DOCKBAR_LEFT);
    frame.DockControlBar(&loaded, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(stored.SetDynamicState(CExtDynamicControlBar::__EDBS_DOCKED, false));
    stored.m_nDocumentMenuId = 77;
    stored.m_bDocumentAccelerators = TRUE;

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        stored.SerializeDynamicProps(ar);
    }
    EXPECT_EQ(16u, file.GetLength());
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        loaded.SerializeDynamicProps(ar);
    }
    BYTE nShown = 2;
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, StateOf(loaded, nShown));
    EXPECT_EQ(0, nShown);
    EXPECT_EQ(77u, loaded.m_nDocumentMenuId);
    EXPECT_TRUE(loaded.m_bDocumentAccelerators);
    EXPECT_FALSE(loaded.IsVisible());   // hidden at the next layout
    frame.DestroyWindow();
}

namespace {

// The items of a menu as "text:id[:r][:x]" (r radio mark, x disabled).
std::vector<std::string> Items(const CExtPopupMenuWnd& menu)
{
    std::vector<std::string> v;
    for (int i = 0; i < menu.ItemGetCount(); ++i) {
        const CExtPopupMenuWnd::MENUITEMDATA& item = menu.ItemGetInfo(i);
        if (item.IsSeparator()) {
            v.push_back("-");
            continue;
        }
        std::string s = std::string(static_cast<LPCTSTR>(menu.ItemGetText(i))) + ":" + std::to_string(item.m_nCmdID);
        if (item.m_bRadio)
            s += ":r";
        if (!menu.ItemIsEnabled(i))
            s += ":x";
        v.push_back(s);
    }
    return v;
}

} // namespace

// The state menu comes from the toolkit's menu resource: the document items the site's host
// can show, the current state marked, "Auto Hide" only for a bar docked in its own frame.
TEST(DynamicBar, TheStateMenuFollowsTheSitesDocumentHostAndTheState)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CExtDynamicControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x7504));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    struct Case { int nHostKind; bool bFloating; std::vector<std::string> expected; };
    const Case cases[] = {
        {0, false, {"&Floating:30380", "&Dockable:30379:r", "&Auto Hide:30383", "&Hide:30384"}},
        {1, false, {"&Floating:30380", "&Dockable:30379:r", "&MDI Document:30382", "&Auto Hide:30383", "&Hide:30384"}},
        {3, false, {"&Floating:30380", "&Dockable:30379:r", "&Tabbed Document:30381", "&Auto Hide:30383", "&Hide:30384"}},
        // Floating: auto-hiding needs the bar docked first.
        {0, true, {"&Floating:30380:r", "&Dockable:30379", "&Auto Hide:30383:x", "&Hide:30384"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "host kind " << c.nHostKind << (c.bFloating ? ", floating" : ""));
        frame.m_site.m_nHostKind = c.nHostKind;
        ASSERT_TRUE(bar.SetDynamicState(c.bFloating ? CExtDynamicControlBar::__EDBS_FLOATING
                                                    : CExtDynamicControlBar::__EDBS_DOCKED, true));
        CExtPopupMenuWnd menu;
        ASSERT_TRUE(menu.CreatePopupMenu(bar.GetSafeHwnd()));
        ASSERT_TRUE(bar.FillStateMenu(&menu));
        EXPECT_EQ(c.expected, Items(menu));
    }
    frame.DestroyWindow();
}

// A menu that has items already gets the state items after a separator, each sent to the bar;
// without a site nothing is added.
TEST(DynamicBar, TheStateMenuIsAppendedAfterASeparator)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CExtDynamicControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x7505));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    CExtPopupMenuWnd menu;
    ASSERT_TRUE(menu.CreatePopupMenu(frame.GetSafeHwnd()));
    ASSERT_TRUE(menu.ItemInsertSpecial(0x7777, -1, "Eigenes", nullptr));
    ASSERT_TRUE(bar.FillStateMenu(&menu));
    const std::vector<std::string> expected = {"Eigenes:30583", "-", "&Floating:30380", "&Dockable:30379:r",
                                               "&Auto Hide:30383", "&Hide:30384"};
    EXPECT_EQ(expected, Items(menu));
    for (int i = 2; i < menu.ItemGetCount(); ++i)
        EXPECT_EQ(bar.GetSafeHwnd(), menu.ItemGetInfo(i).m_hWndCmdReceiver) << i;

    frame.m_bOffer = false;
    bar.m_pSite = nullptr;
    CExtPopupMenuWnd empty;
    ASSERT_TRUE(empty.CreatePopupMenu(bar.GetSafeHwnd()));
    EXPECT_FALSE(bar.FillStateMenu(&empty));
    EXPECT_EQ(0, empty.ItemGetCount());
    frame.DestroyWindow();
}

// Dragged out of its state, the bar floats under the cursor (its frame 15 px left of and 45 px
// above it) and follows the drag loop; without option bit 2 it does not take part.
TEST(DynamicBar, DraggingOutOfAStateFloatsTheBarUnderTheCursor)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame(400, 300, true, true));
    ::SetWindowPos(frame.GetSafeHwnd(), HWND_TOP, 10, 10, 0, 0, SWP_NOSIZE);
    CExtDynamicControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x7506));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    frame.RecalcLayout();

    bar.m_nDynOptions &= ~0x04;
    EXPECT_FALSE(bar.DragOutOfState());
    EXPECT_FALSE(bar.IsFloating());
    bar.m_nDynOptions |= 0x04;

    const CPoint pt(900, 700);
    ::SetCursorPos(pt.x, pt.y);
    PumpPending();
    CPoint ptClient = pt;
    ::ScreenToClient(bar.GetSafeHwnd(), &ptClient);
    ::PostMessageA(bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
    EXPECT_TRUE(bar.DragOutOfState());
    EXPECT_TRUE(bar.IsFloating());
    CFrameWnd* pMini = bar.GetParentFrame();
    ASSERT_NE(nullptr, pMini);
    ASSERT_NE(&frame, pMini);
    CRect rcMini;
    ::GetWindowRect(pMini->GetSafeHwnd(), &rcMini);
    EXPECT_EQ(CPoint(885, 655), rcMini.TopLeft());
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, bar.GetDynamicState());
    EXPECT_NE(bar.GetSafeHwnd(), ::GetCapture());
    frame.DestroyWindow();
}
