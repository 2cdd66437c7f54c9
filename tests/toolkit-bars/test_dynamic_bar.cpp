// Dynamic control bars: finding the frame's site, the docked, floating and hidden states
// through the state commands, refusals without a site or a document host, and the archived
// state.
#include "bars_harness.h"
#include "KeyStateScope.h"

#include "CExtDynAutoHideArea.h"
#include "CExtDynAutoHideSlider.h"
#include "CExtDynamicBarSite.h"
#include "CExtDynamicControlBar.h"
#include "CExtDynamicMDIChildWnd.h"
#include "CExtDynTabControlBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtPopupMenuWnd.h"
#include "CExtTabPageContainerWnd.h"

#include "PaintManagerScope.h"
#include "PumpUntil.h"
#include "ThreadMessageHook.h"

#include <framework/archive.h>
#include <framework/file.h>

namespace {

class CFakeSite : public CExtDynamicBarSite
{
public:
    int m_nHostKind = 0;
    CExtTabPageContainerWnd* m_pPages = nullptr;
    BOOL m_bKnowsMaximized = FALSE;
    BYTE m_nMaximized = TRUE;
    int m_nFramesMade = 0;
    int GetDocumentHostKind() const override { return m_nHostKind; }
    CExtTabPageContainerWnd* GetDocumentPageContainer() override { return m_pPages; }
    BOOL QueryMdiMaximized(BYTE* pbMaximized) override
    {
        *pbMaximized = m_nMaximized;
        return m_bKnowsMaximized;
    }
    CExtDynamicMDIChildWnd* CreateDocumentFrame(CExtDynamicControlBar* pBar) override
    {
        ++m_nFramesMade;
        return new CExtDynamicMDIChildWnd(pBar);
    }
};

// A frame that offers a site to its dynamic bars.
class CSiteFrame : public CDockTestFrame
{
public:
    CFakeSite m_site;
    bool m_bOffer = true;
    // Bar menus announced to the frame (kind, post-notification); with m_bFillMenus the
    // frame fills them itself with one item.
    std::vector<std::pair<int, bool>> m_menuEvents;
    bool m_bFillMenus = false;
    // Tabbed containers made for the frame's bars are containers of dynamic bars.
    bool m_bDynamicTabs = false;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtDynamicBarSite::g_nMsgFindDynamicBarSite && m_bOffer) {
            *reinterpret_cast<CExtDynamicBarSite**>(wParam) = &m_site;
            return 1;
        }
        if (nMsg == CExtControlBar::g_nMsgCreateTabbedBar && m_bDynamicTabs) {
            *reinterpret_cast<CExtDynTabControlBar**>(wParam) = new CExtDynamicTabbedControlBar;
            return 1;
        }
        if (nMsg == CExtControlBar::g_nMsgConstructPopupMenu) {
            auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(wParam);
            const bool bPost = (pData->m_nFlags & 0x01) != 0;
            m_menuEvents.emplace_back(pData->m_nKind, bPost);
            if (m_bFillMenus && !bPost) {
                pData->m_pPopup->ItemInsertSpecial(0x7778, -1, "Eigenes", nullptr);
                return 1;
            }
            return 0;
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
        // The frame has no auto-hide strips: refused, the bar stays docked.
        {CExtDynamicControlBar::ID_AUTO_HIDE, CExtDynamicControlBar::__EDBS_DOCKED, 1, true},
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
    for (int i = 2; i < menu.ItemGetCount(); ++i) {
        EXPECT_EQ(bar.GetSafeHwnd(), menu.ItemGetInfo(i).m_hWndCmdReceiver) << i;
    }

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

namespace {

// A window living inside a dynamic bar as its content.
bool AddContent(CWnd& content, CExtControlBar& bar, UINT nID)
{
    return content.Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Inhalt",
                          WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &bar, nID)
           != FALSE;
}

// Bars "A" (nFirstID) and "B" (the next id), each with a content window: A docked at the
// frame's left, then B tabbed into A's container.
void DockTwoAsTabs(CDockTestFrame& frame, CExtDynamicControlBar& a, CExtDynamicControlBar& b, CWnd& contentA,
                   CWnd& contentB, UINT nFirstID)
{
    ASSERT_TRUE(frame.AddBar(a, "A", nFirstID));
    ASSERT_TRUE(frame.AddBar(b, "B", nFirstID + 1));
    ASSERT_TRUE(AddContent(contentA, a, 1));
    ASSERT_TRUE(AddContent(contentB, b, 1));
    frame.ExtDockBar(AFX_IDW_DOCKBAR_LEFT)->DockControlBar(&a, nullptr, false, false);
    frame.RecalcLayout();
    ASSERT_TRUE(a.DockIntoTabbedContainer(&b, -1, nullptr, true));
}

CRect ClientRect(HWND hWnd)
{
    CRect rc;
    ::GetClientRect(hWnd, &rc);
    return rc;
}

std::vector<CExtDynamicControlBar*> Documents(const CFakeSite& site)
{
    return site.m_arrDocuments;
}

} // namespace

// As a tabbed document the content becomes a page of the site's page container, titled with
// the bar's caption, new pages in front; the bar leaves the frame and the bar menus. Docking
// it again (or hiding the document) brings the content home with its own id.
TEST(DynamicBar, TabbedDocumentsLiveInTheSitesPageContainer)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame());
    CExtTabPageContainerWnd pages;
    ASSERT_TRUE(pages.Create(&frame.m_wndClient, CRect(0, 0, 300, 200)));
    frame.m_site.m_nHostKind = 3;
    frame.m_site.m_pPages = &pages;
    CExtDynamicControlBar bar, other;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x7507));
    ASSERT_TRUE(frame.AddBar(other, "Zweiter", 0x7508));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    frame.DockControlBar(&other, AFX_IDW_DOCKBAR_LEFT);
    CWnd content, content2;
    ASSERT_TRUE(AddContent(content, bar, 0x1234));
    ASSERT_TRUE(AddContent(content2, other, 0x1235));
    bar.m_strCaption = "Messwerte";
    frame.RecalcLayout();
    const HWND hContent = content.GetSafeHwnd(), hContent2 = content2.GetSafeHwnd();

    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_TABBED_DOCUMENT, 0);
    BYTE nShown = 2;
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCUMENT, StateOf(bar, nShown));
    EXPECT_EQ(1, nShown);
    EXPECT_EQ(pages.GetSafeHwnd(), ::GetParent(hContent));
    ASSERT_EQ(1, pages.PageGetCount());
    EXPECT_EQ(hContent, pages.PageHwndGet(0));
    EXPECT_EQ(0, pages.PageSelectionGet());
    EXPECT_EQ(CString("Messwerte"), pages.GetSafeTabWindow()->GetItemAt(0)->GetText());
    EXPECT_TRUE(HasVisibleStyle(hContent));
    EXPECT_FALSE(HasVisibleStyle(bar.GetSafeHwnd()));
    EXPECT_EQ(0, bar.m_nBarFlags & 0x40);   // not in the bar menus
    EXPECT_EQ(std::vector<CExtDynamicControlBar*>{&bar}, Documents(frame.m_site));

    // Without a caption the bar's text names the page; it goes in front and is selected.
    ::SendMessageA(other.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_TABBED_DOCUMENT, 0);
    ASSERT_EQ(2, pages.PageGetCount());
    EXPECT_EQ(hContent2, pages.PageHwndGet(0));
    EXPECT_EQ(hContent, pages.PageHwndGet(1));
    EXPECT_EQ(0, pages.PageSelectionGet());
    EXPECT_EQ(CString("Zweiter"), pages.GetSafeTabWindow()->GetItemAt(0)->GetText());
    EXPECT_FALSE(HasVisibleStyle(hContent));

    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_DOCKABLE, 0);
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, StateOf(bar, nShown));
    EXPECT_EQ(1, nShown);
    EXPECT_EQ(bar.GetSafeHwnd(), ::GetParent(hContent));
    EXPECT_EQ(0x1234, ::GetDlgCtrlID(hContent));
    ASSERT_EQ(1, pages.PageGetCount());
    EXPECT_EQ(hContent2, pages.PageHwndGet(0));
    EXPECT_TRUE(HasVisibleStyle(bar.GetSafeHwnd()));
    EXPECT_TRUE(HasVisibleStyle(hContent));
    EXPECT_EQ(0x40, bar.m_nBarFlags & 0x40);
    frame.RecalcLayout();
    EXPECT_EQ(ClientRect(bar.GetSafeHwnd()), RectIn(hContent, bar.GetSafeHwnd()));
    EXPECT_EQ(std::vector<CExtDynamicControlBar*>{&other}, Documents(frame.m_site));

    // Hiding a document keeps the state; the content waits in its hidden bar.
    ::SendMessageA(other.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_HIDE, 0);
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCUMENT, StateOf(other, nShown));
    EXPECT_EQ(0, nShown);
    EXPECT_EQ(other.GetSafeHwnd(), ::GetParent(hContent2));
    EXPECT_EQ(0x1235, ::GetDlgCtrlID(hContent2));
    EXPECT_EQ(0, pages.PageGetCount());
    EXPECT_FALSE(HasVisibleStyle(other.GetSafeHwnd()));
    EXPECT_TRUE(Documents(frame.m_site).empty());
    frame.DestroyWindow();
}

namespace {

// A look that places a mini frame's client area itself: 5 px left, 21 above, 7 right and 9
// below. Switched off it leaves the frame to the system's metrics as the base look does.
class CShapingLook : public CExtPaintManager
{
    DECLARE_DYNCREATE(CShapingLook)
public:
    bool m_bShapes = true;
    bool MiniFrameNcCalcSize(LPVOID pCalcData, CWnd* pMiniFrame, CObject* pBar, LPARAM lParam) override
    {
        if (!m_bShapes)
            return CExtPaintManager::MiniFrameNcCalcSize(pCalcData, pMiniFrame, pBar, lParam);
        RECT& rc = static_cast<NCCALCSIZE_PARAMS*>(pCalcData)->rgrc[0];
        rc.left += 5;
        rc.top += 21;
        rc.right -= 7;
        rc.bottom -= 9;
        return true;
    }
};
IMPLEMENT_DYNCREATE(CShapingLook, CExtPaintManager)

} // namespace

// The sizes a window is given while the watch lives, in order.
class SizeRecorder
{
public:
    explicit SizeRecorder(HWND hWnd)
        : m_watch([this, hWnd](const CWPSTRUCT& msg) {
              if (msg.hwnd != hWnd || msg.message != WM_WINDOWPOSCHANGING)
                  return;
              const WINDOWPOS* pPos = reinterpret_cast<const WINDOWPOS*>(msg.lParam);
              if ((pPos->flags & SWP_NOSIZE) == 0)
                  m_sizes.emplace_back(pPos->cx, pPos->cy);
          })
    {
    }
    std::vector<CSize> m_sizes;

private:
    telvtest::SentMessageWatch m_watch;
};

// A bar that floated before it became a tabbed document gets its mini frame rebuilt around
// its floating size when the content comes home: the look's non-client size, or else the
// system's sizing border and small caption, less 4 px; the frame stops snapping to the bar.
// Hidden as a document the frame stays hidden; made floating, the frame shows again with
// the bar. The size holds through the frame's later layouts.
TEST(DynamicBar, LeavingADocumentRebuildsTheFloatingBarsMiniFrame)
{
    // The metrics of the test display that the second case relies on.
    ASSERT_EQ(4, ::GetSystemMetrics(SM_CXFRAME));
    ASSERT_EQ(4, ::GetSystemMetrics(SM_CYFRAME));
    ASSERT_EQ(16, ::GetSystemMetrics(SM_CYSMCAPTION));
    struct Case { const char* what; bool bShapes; CSize sizeRebuilt; };
    const Case cases[] = {
        {"the look shapes the frame", true, {230 + 12 - 4, 140 + 30 - 4}},
        {"the system's metrics", false, {230 + 8 - 4, 140 + 24 - 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintManagerScope pmScope;
        CShapingLook* pLook = new CShapingLook;
        pLook->m_bShapes = c.bShapes;
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
        CSiteFrame frame;
        ASSERT_TRUE(frame.CreateFrame(500, 400, true, true));
        CExtTabPageContainerWnd pages;
        ASSERT_TRUE(pages.Create(&frame.m_wndClient, CRect(0, 0, 300, 200)));
        frame.m_site.m_nHostKind = 3;
        frame.m_site.m_pPages = &pages;
        CExtDynamicControlBar bar;
        CWnd content;
        ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x7515));
        ASSERT_TRUE(AddContent(content, bar, 0x1237));
        frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
        ASSERT_TRUE(bar.SetDynamicState(CExtDynamicControlBar::__EDBS_FLOATING, true));
        CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, bar.GetParentFrame());
        ASSERT_NE(nullptr, pMini);
        const HWND hMini = pMini->GetSafeHwnd(), hContent = content.GetSafeHwnd();

        struct Step { UINT nCmd; int nState; bool bFrameShown; };
        const Step steps[] = {
            {CExtDynamicControlBar::ID_HIDE, CExtDynamicControlBar::__EDBS_DOCUMENT, false},
            {CExtDynamicControlBar::ID_FLOATING, CExtDynamicControlBar::__EDBS_FLOATING, true},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.nCmd);
            ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_TABBED_DOCUMENT, 0);
            ASSERT_EQ(CExtDynamicControlBar::__EDBS_DOCUMENT, bar.GetDynamicState());
            ASSERT_EQ(pages.GetSafeHwnd(), ::GetParent(hContent));
            EXPECT_FALSE(::IsWindowVisible(hMini));
            ::SetWindowLongA(hMini, GWL_STYLE, ::GetWindowLongA(hMini, GWL_STYLE) | FWS_SNAPTOBARS);
            bar.m_sizeFloated = CSize(230, 140);
            SizeRecorder sizes(hMini);
            ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, step.nCmd, 0);
            EXPECT_EQ(step.nState, bar.GetDynamicState());
            EXPECT_EQ(bar.GetSafeHwnd(), ::GetParent(hContent));
            EXPECT_EQ(pMini, bar.GetParentFrame());
            EXPECT_EQ(0, ::GetWindowLongA(hMini, GWL_STYLE) & FWS_SNAPTOBARS);
            ASSERT_FALSE(sizes.m_sizes.empty());
            EXPECT_EQ(c.sizeRebuilt, sizes.m_sizes.front());
            EXPECT_EQ(step.bFrameShown, ::IsWindowVisible(hMini) != FALSE);
            EXPECT_EQ(step.bFrameShown, HasVisibleStyle(bar.GetSafeHwnd()));
            pMini->RecalcLayout();
            pMini->DelayRecalcLayout();
            ::SendMessageA(hMini, WM_IDLEUPDATECMDUI, TRUE, 0);
            PumpPending();
            CRect rcMini;
            ::GetWindowRect(hMini, &rcMini);
            EXPECT_EQ(c.sizeRebuilt, rcMini.Size());
        }
        frame.DestroyWindow();
    }
}

namespace {

class CMdiSiteFrame : public CMDIFrameWnd
{
public:
    CFakeSite m_site;

protected:
    void PostNcDestroy() override {}
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtDynamicBarSite::g_nMsgFindDynamicBarSite) {
            *reinterpret_cast<CExtDynamicBarSite**>(wParam) = &m_site;
            return 1;
        }
        return CMDIFrameWnd::WindowProc(nMsg, wParam, lParam);
    }
};

// An MDI frame with a site whose documents are MDI children, and a dynamic bar docked at its
// left with a content window.
void DockInMdiFrame(CMdiSiteFrame& frame, CExtDynamicControlBar& bar, UINT nBarID, CWnd& content, UINT nContentID)
{
    ASSERT_TRUE(frame.Create(nullptr, "MDI", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(10, 10, 650, 450)));
    ASSERT_TRUE(CExtControlBar::FrameEnableDocking(&frame, CBRS_ALIGN_ANY, true));
    frame.m_site.m_nHostKind = 1;
    ASSERT_TRUE(bar.Create("Dynamisch", &frame, nBarID, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    ASSERT_TRUE(AddContent(content, bar, nContentID));
    frame.RecalcLayout();
}

} // namespace

// As an MDI document the content moves into a new child frame of the site, maximized unless
// the site says the active child is not; closing that frame hides the document and gives the
// content back to the bar; docking again removes the frame.
TEST(DynamicBar, MdiDocumentsLiveInChildFramesAndClosingOneKeepsTheContent)
{
    CMdiSiteFrame frame;
    CExtDynamicControlBar bar;
    CWnd content;
    ASSERT_NO_FATAL_FAILURE(DockInMdiFrame(frame, bar, 0x7509, content, 0x1236));
    const HWND hContent = content.GetSafeHwnd();

    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_MDI_DOCUMENT, 0);
    BYTE nShown = 2;
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCUMENT, StateOf(bar, nShown));
    EXPECT_EQ(1, nShown);
    EXPECT_EQ(1, frame.m_site.m_nFramesMade);
    BOOL bMaximized = FALSE;
    CExtDynamicMDIChildWnd* pChild = DYNAMIC_DOWNCAST(CExtDynamicMDIChildWnd, frame.MDIGetActive(&bMaximized));
    ASSERT_NE(nullptr, pChild);
    const HWND hChild = pChild->GetSafeHwnd();
    EXPECT_TRUE(bMaximized);
    EXPECT_EQ(&bar, pChild->GetBar());
    EXPECT_EQ(hChild, ::GetParent(hContent));
    EXPECT_EQ(ClientRect(hChild), RectIn(hContent, hChild));
    char szTitle[64] = "";
    ::GetWindowTextA(hChild, szTitle, sizeof(szTitle));
    EXPECT_STREQ("Dynamisch", szTitle);
    EXPECT_FALSE(HasVisibleStyle(bar.GetSafeHwnd()));
    EXPECT_EQ(std::vector<CExtDynamicControlBar*>{&bar}, Documents(frame.m_site));

    ::SendMessageA(hChild, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hChild));
    ASSERT_TRUE(::IsWindow(hContent));
    EXPECT_EQ(bar.GetSafeHwnd(), ::GetParent(hContent));
    EXPECT_EQ(0x1236, ::GetDlgCtrlID(hContent));
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCUMENT, StateOf(bar, nShown));
    EXPECT_EQ(0, nShown);
    EXPECT_FALSE(HasVisibleStyle(bar.GetSafeHwnd()));
    EXPECT_EQ(nullptr, frame.MDIGetActive());
    EXPECT_TRUE(Documents(frame.m_site).empty());

    // The site reports its active child restored: the new one comes restored too.
    frame.m_site.m_bKnowsMaximized = TRUE;
    frame.m_site.m_nMaximized = FALSE;
    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_MDI_DOCUMENT, 0);
    pChild = DYNAMIC_DOWNCAST(CExtDynamicMDIChildWnd, frame.MDIGetActive(&bMaximized));
    ASSERT_NE(nullptr, pChild);
    EXPECT_FALSE(bMaximized);
    EXPECT_EQ(pChild->GetSafeHwnd(), ::GetParent(hContent));
    EXPECT_EQ(2, frame.m_site.m_nFramesMade);

    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_DOCKABLE, 0);
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, StateOf(bar, nShown));
    EXPECT_EQ(nullptr, frame.MDIGetActive());
    EXPECT_EQ(bar.GetSafeHwnd(), ::GetParent(hContent));
    EXPECT_TRUE(HasVisibleStyle(bar.GetSafeHwnd()));
    EXPECT_TRUE(HasVisibleStyle(hContent));
    EXPECT_FALSE(bar.IsFloating());
    frame.DestroyWindow();
}

// "Auto Hide" pins the bar to its side's strip and toggles back; a floating bar is docked at
// the left edge first; hiding an auto-hidden bar leaves it docked and hidden. The bar counts
// as shown while the slider displays it.
TEST(DynamicBar, AutoHideStatePinsTheBarToItsStrip)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame(600, 450, true, true));
    ASSERT_TRUE(CExtDynAutoHideArea::FrameEnableAutoHide(&frame));
    CExtDynAutoHideArea* areas[4] = {};
    CExtDynAutoHideArea::GetFrameAutoHideAreas(frame.GetSafeHwnd(), &areas[0], &areas[1], &areas[2], &areas[3]);
    ASSERT_NE(nullptr, areas[2]);
    ASSERT_NE(nullptr, areas[3]);
    CExtDynamicControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x750A));
    CWnd content;
    ASSERT_TRUE(AddContent(content, bar, 1));
    frame.ExtDockBar(AFX_IDW_DOCKBAR_RIGHT)->DockControlBar(&bar, nullptr, false, false);
    frame.RecalcLayout();

    // The slider moves at once, without its slide animations.
    struct NoSlideAnimationScope
    {
        bool bOut = CExtControlBar::g_bAutoHideNoSlideOutAnimation;
        bool bIn = CExtControlBar::g_bAutoHideNoSlideInAnimation;
        NoSlideAnimationScope()
        {
            CExtControlBar::g_bAutoHideNoSlideOutAnimation = true;
            CExtControlBar::g_bAutoHideNoSlideInAnimation = true;
        }
        ~NoSlideAnimationScope()
        {
            CExtControlBar::g_bAutoHideNoSlideOutAnimation = bOut;
            CExtControlBar::g_bAutoHideNoSlideInAnimation = bIn;
        }
    } noAnimation;
    CExtDynAutoHideSlider* pSlider = areas[3]->GetAutoHideSlider();
    ASSERT_NE(nullptr, pSlider);

    // Pinned like with the caption's pin button: the bar gets its tab and slides out once.
    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_AUTO_HIDE, 0);
    PumpPending();
    BYTE nShown = 2;
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_AUTO_HIDDEN, StateOf(bar, nShown));
    EXPECT_TRUE(bar.AutoHideModeGet());
    ASSERT_EQ(1, areas[3]->GetItemCount());
    EXPECT_EQ(reinterpret_cast<LPARAM>(&bar), areas[3]->GetItemLParam(0));
    EXPECT_FALSE(HasVisibleStyle(bar.GetSafeHwnd()));
    EXPECT_EQ(pSlider->IsOut() ? 1 : 0, nShown);
    ::SendMessageA(pSlider->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    PumpPending();
    ASSERT_FALSE(pSlider->IsOut());
    StateOf(bar, nShown);
    EXPECT_EQ(0, nShown);

    pSlider->AutoHideSlideShow(&bar, true, false);
    PumpPending();
    ASSERT_TRUE(pSlider->IsOut());
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_AUTO_HIDDEN, StateOf(bar, nShown));
    EXPECT_EQ(1, nShown);
    ::SendMessageA(pSlider->GetSafeHwnd(), WM_CANCELMODE, 0, 0);
    PumpPending();

    // Chosen again, "Auto Hide" docks the bar where it was.
    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_AUTO_HIDE, 0);
    PumpPending();
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, StateOf(bar, nShown));
    EXPECT_EQ(1, nShown);
    EXPECT_FALSE(bar.AutoHideModeGet());
    EXPECT_EQ(0, areas[3]->GetItemCount());
    EXPECT_TRUE(HasVisibleStyle(bar.GetSafeHwnd()));
    EXPECT_EQ(AFX_IDW_DOCKBAR_RIGHT, ::GetDlgCtrlID(bar.m_pDockBar->GetSafeHwnd()));
    EXPECT_EQ(bar.GetSafeHwnd(), ::GetParent(content.GetSafeHwnd()));

    // A floating bar is docked at the left edge before it is pinned.
    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_FLOATING, 0);
    ASSERT_TRUE(bar.IsFloating());
    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_AUTO_HIDE, 0);
    PumpPending();
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_AUTO_HIDDEN, bar.GetDynamicState());
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_TRUE(bar.AutoHideModeGet());
    ASSERT_EQ(1, areas[2]->GetItemCount());
    EXPECT_EQ(reinterpret_cast<LPARAM>(&bar), areas[2]->GetItemLParam(0));

    // "Hide" on an auto-hidden bar: docked and hidden, off the strip.
    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_HIDE, 0);
    PumpPending();
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, StateOf(bar, nShown));
    EXPECT_EQ(0, nShown);
    EXPECT_FALSE(bar.AutoHideModeGet());
    EXPECT_EQ(0, areas[2]->GetItemCount());
    EXPECT_FALSE(HasVisibleStyle(bar.GetSafeHwnd()));
    frame.DestroyWindow();
}

// Pinning one tab of a tab container pins the container, and every dynamic tab in it is
// auto-hidden too; unpinning brings them all back docked.
TEST(DynamicBar, AutoHidingOneTabAutoHidesEveryDynamicTab)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame(600, 450, true, true));
    ASSERT_TRUE(CExtDynAutoHideArea::FrameEnableAutoHide(&frame));
    CExtDynamicControlBar a, b;
    CWnd contentA, contentB;
    ASSERT_NO_FATAL_FAILURE(DockTwoAsTabs(frame, a, b, contentA, contentB, 0x750B));
    ASSERT_NE(nullptr, a.GetTabContainer());
    PumpPending();

    ASSERT_TRUE(b.SetDynamicState(CExtDynamicControlBar::__EDBS_AUTO_HIDDEN, true));
    PumpPending();
    EXPECT_TRUE(a.GetTabContainer()->AutoHideModeGet());
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_AUTO_HIDDEN, a.GetDynamicState());
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_AUTO_HIDDEN, b.GetDynamicState());

    ASSERT_TRUE(a.SetDynamicState(CExtDynamicControlBar::__EDBS_DOCKED, true));
    PumpPending();
    EXPECT_FALSE(a.GetTabContainer() != nullptr && a.GetTabContainer()->AutoHideModeGet());
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, a.GetDynamicState());
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, b.GetDynamicState());
    frame.DestroyWindow();
}

namespace {

// The caption button's centre in screen coordinates.
CPoint ButtonCentre(CExtControlBar& bar, CExtBarNcAreaButton* pButton)
{
    CRect rcWnd;
    ::GetWindowRect(bar.GetSafeHwnd(), &rcWnd);
    return pButton->m_rc.CenterPoint() + rcWnd.TopLeft();
}

// A left click on a caption button as the mouse makes it: press in the non-client area,
// release in client coordinates of the bar holding the capture.
void ClickCaptionButton(CExtControlBar& bar, CPoint ptScreen)
{
    const HWND hBar = bar.GetSafeHwnd();
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    const LRESULT nHit = ::SendMessageA(hBar, WM_NCHITTEST, 0, MAKELPARAM(ptScreen.x, ptScreen.y));
    ::SendMessageA(hBar, WM_NCLBUTTONDOWN, static_cast<WPARAM>(nHit), MAKELPARAM(ptScreen.x, ptScreen.y));
    CPoint ptClient = ptScreen;
    ::ScreenToClient(hBar, &ptClient);
    ::SendMessageA(hBar, WM_LBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
}

} // namespace

// A docked dynamic bar's caption carries close and the state-menu button (no pin without an
// auto-hide strip), the menu button left of close. Clicking it announces the menu to the
// frame (kind 15); a frame that fills the menu itself shows only its own item, otherwise the
// state menu opens at the pressed button, and choosing "&Floating" floats the bar.
TEST(DynamicBar, TheCaptionMenuButtonOpensTheStateMenu)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame(600, 400, true, true));
    CExtDynamicControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x750A));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    frame.RecalcLayout();
    struct MenuScope
    {
        ~MenuScope() { CExtPopupMenuSite::CloseActiveMenu(); }
    } menuScope;
    const HWND hBar = bar.GetSafeHwnd();
    ::SetWindowPos(hBar, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::SendMessageA(hBar, WM_NCPAINT, 0, 0);

    ASSERT_EQ(3, bar.GetNcButtonCount());
    CRuntimeClass* kinds[] = {RUNTIME_CLASS(CExtDynamicBarNcAreaButtonClose),
                              RUNTIME_CLASS(CExtDynamicBarNcAreaButtonAutoHide),
                              RUNTIME_CLASS(CExtDynamicBarNcAreaButtonMenu)};
    const bool visible[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(bar.GetNcButton(i)->IsKindOf(kinds[i])) << i;
        EXPECT_EQ(visible[i], bar.GetNcButton(i)->QueryVisible()) << i;
    }
    CExtBarNcAreaButton* pClose = bar.GetNcButton(0);
    CExtBarNcAreaButton* pMenuButton = bar.GetNcButton(2);
    ASSERT_FALSE(pMenuButton->m_rc.IsRectEmpty());
    EXPECT_EQ(pClose->m_rc.left - 3, pMenuButton->m_rc.right);
    const CPoint pt = ButtonCentre(bar, pMenuButton);
    EXPECT_EQ(HTMINBUTTON, ::SendMessageA(hBar, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));

    // A frame that fills the menu itself shows only its own item.
    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
    const std::vector<std::pair<int, bool>> events = {{15, false}};
    frame.m_bFillMenus = true;
    ClickCaptionButton(bar, pt);
    ASSERT_FALSE(site.IsEmpty());
    CExtPopupMenuWnd* pMenu = site.GetTopMenu();
    ASSERT_NE(nullptr, pMenu);
    ASSERT_EQ(1, pMenu->ItemGetCount());
    EXPECT_EQ(0x7778u, pMenu->ItemGetCmdID(0));
    EXPECT_EQ(events, frame.m_menuEvents);
    CExtPopupMenuSite::CloseActiveMenu();
    ASSERT_TRUE(site.IsEmpty());

    // Otherwise the state menu opens at the pressed button.
    frame.m_bFillMenus = false;
    frame.m_menuEvents.clear();
    ClickCaptionButton(bar, pt);
    ASSERT_FALSE(site.IsEmpty());
    pMenu = site.GetTopMenu();
    ASSERT_NE(nullptr, pMenu);
    const std::vector<std::string> expected = {"&Floating:30380", "&Dockable:30379:r", "&Auto Hide:30383",
                                               "&Hide:30384"};
    EXPECT_EQ(expected, Items(*pMenu));
    EXPECT_EQ(events, frame.m_menuEvents);
    EXPECT_NE(0, pMenuButton->m_nState & CExtBarNcAreaButton::statePressed);

    // Down selects "&Floating", Enter chooses it; the command reaches the bar after the menu
    // has closed.
    ASSERT_TRUE(telvtest::PumpUntil([&] { return pMenu->GetSafeHwnd() != nullptr && pMenu->IsAnimationFinished(); },
                                    5000));
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(0, pMenu->GetCurrentItem());
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(telvtest::PumpUntil([&] { return bar.GetDynamicState() == CExtDynamicControlBar::__EDBS_FLOATING; },
                                    5000));
    EXPECT_TRUE(site.IsEmpty());
    EXPECT_TRUE(bar.IsFloating());
    CExtPopupMenuSite::CloseActiveMenu();
    frame.DestroyWindow();
}

// The close button hides a docked dynamic bar and the bar remembers the hidden state.
TEST(DynamicBar, TheCaptionCloseButtonHidesTheBarInItsState)
{
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame(600, 400, true, true));
    CExtDynamicControlBar bar;
    ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x750B));
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    frame.RecalcLayout();
    const HWND hBar = bar.GetSafeHwnd();
    ::SetWindowPos(hBar, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ::SendMessageA(hBar, WM_NCPAINT, 0, 0);
    ASSERT_EQ(3, bar.GetNcButtonCount());
    ASSERT_TRUE(bar.GetNcButton(0)->QueryVisible());
    ClickCaptionButton(bar, ButtonCentre(bar, bar.GetNcButton(0)));
    BYTE nShown = 2;
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCKED, StateOf(bar, nShown));
    EXPECT_EQ(0, nShown);
    EXPECT_FALSE(HasVisibleStyle(hBar));
    frame.DestroyWindow();
}

// Side by side only while the bar is dockable and the other bar is an ordinary bar or a
// dockable dynamic one.
TEST(DynamicBar, DockingBesideAnotherBarNeedsTheDockableState)
{
    CExtDynamicControlBar bar, other;
    CTestResizableBar plain;
    struct Row { int nState; int nOther; bool bBesideOther; bool bBesidePlain; };
    const Row rows[] = {
        {CExtDynamicControlBar::__EDBS_DOCKED, CExtDynamicControlBar::__EDBS_DOCKED, true, true},
        {CExtDynamicControlBar::__EDBS_DOCKED, CExtDynamicControlBar::__EDBS_FLOATING, false, true},
        {CExtDynamicControlBar::__EDBS_DOCKED, CExtDynamicControlBar::__EDBS_AUTO_HIDDEN, false, true},
        {CExtDynamicControlBar::__EDBS_FLOATING, CExtDynamicControlBar::__EDBS_DOCKED, false, false},
        {CExtDynamicControlBar::__EDBS_DOCUMENT, CExtDynamicControlBar::__EDBS_DOCKED, false, false},
    };
    for (const Row& r : rows) {
        bar.m_nDynState = r.nState;
        other.m_nDynState = r.nOther;
        EXPECT_EQ(r.bBesideOther, bar.CanDockBeside(&other)) << r.nState << "/" << r.nOther;
        EXPECT_EQ(r.bBesidePlain, bar.CanDockBeside(&plain)) << r.nState;
    }
}

// A bar in the floating state is dragged as if Ctrl were held: dropped at the frame's top
// edge it stays afloat where it was dropped, while a dockable bar floating in its mini frame
// docks there.
TEST(DynamicBar, AFloatingStateBarIsNeverDockedByDragging)
{
    struct MarkerStyleScope
    {
        int nOld = CExtControlBar::g_nDockMarkerStyle;
        ~MarkerStyleScope() { CExtControlBar::g_nDockMarkerStyle = nOld; }
    } markers;
    CExtControlBar::g_nDockMarkerStyle = 0;
    CSiteFrame frame;
    ASSERT_TRUE(frame.CreateFrame(600, 450, true, true));
    ::SetWindowPos(frame.GetSafeHwnd(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
    struct Case { int nState; bool bDocks; };
    const Case cases[] = {{CExtDynamicControlBar::__EDBS_FLOATING, false}, {CExtDynamicControlBar::__EDBS_DOCKED, true}};
    CExtDynamicControlBar bars[2];
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "state " << c.nState);
        CExtDynamicControlBar& bar = bars[i];
        ASSERT_TRUE(frame.AddBar(bar, "Dynamisch", 0x7510 + static_cast<UINT>(i)));
        frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
        frame.RecalcLayout();
        bar.m_ptFloatPos = CPoint(300, 500);
        ASSERT_TRUE(bar.SetDynamicState(CExtDynamicControlBar::__EDBS_FLOATING, true));
        if (c.nState != CExtDynamicControlBar::__EDBS_FLOATING) {
            ASSERT_TRUE(bar.SetDynamicState(c.nState, true));
        }
        ASSERT_TRUE(bar.IsFloating());
        ASSERT_EQ(c.nState, bar.GetDynamicState());
        PumpPending();

        CRect rcBar;
        ::GetWindowRect(bar.GetSafeHwnd(), &rcBar);
        const CPoint ptStart = rcBar.TopLeft() + CPoint(30, 10);
        CRect rcClient;
        ::GetClientRect(frame.m_wndClient.GetSafeHwnd(), &rcClient);
        ::MapWindowPoints(frame.m_wndClient.GetSafeHwnd(), nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
        const CPoint ptDrop(rcClient.CenterPoint().x, rcClient.top + 5);
        ::SetCursorPos(ptDrop.x, ptDrop.y);
        CPoint ptMove = ptDrop;
        ::ScreenToClient(bar.GetSafeHwnd(), &ptMove);
        ::PostMessageA(bar.GetSafeHwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptMove.x, ptMove.y));
        ::PostMessageA(bar.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(ptMove.x, ptMove.y));
        {
            // The left button is down as the drag loop reads it, as while a user drags.
            telvtest::KeyStateScope held({VK_LBUTTON});
            bar.TrackDragLoop(ptStart, ptStart - rcBar.TopLeft(), 1, 1);
        }
        PumpPending();

        EXPECT_EQ(c.bDocks, !bar.IsFloating());
        EXPECT_EQ(c.nState, bar.GetDynamicState());
        if (!c.bDocks) {
            CFrameWnd* pMini = bar.GetParentFrame();
            ASSERT_NE(&frame, pMini);
            CRect rcMini;
            ::GetWindowRect(pMini->GetSafeHwnd(), &rcMini);
            EXPECT_TRUE(rcMini.PtInRect(ptDrop));
        }
    }
    frame.DestroyWindow();
}

namespace {

// A window that counts the frame calculations it is asked for.
class CFrameCountingWnd : public CWnd
{
public:
    int m_nNcCalcSize = 0;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == WM_NCCALCSIZE)
            ++m_nNcCalcSize;
        return CWnd::WindowProc(nMsg, wParam, lParam);
    }
};

} // namespace

// A new look reaches the content shown as an MDI document too, though it lives outside the
// bar: its frame is calculated again.
TEST(DynamicBar, ANewLookReachesTheContentShownAsADocument)
{
    PaintManagerScope pmScope;
    CMdiSiteFrame frame;
    CExtDynamicControlBar bar;
    CFrameCountingWnd content;
    ASSERT_NO_FATAL_FAILURE(DockInMdiFrame(frame, bar, 0x7512, content, 0x1237));

    ::SendMessageA(bar.GetSafeHwnd(), WM_COMMAND, CExtDynamicControlBar::ID_MDI_DOCUMENT, 0);
    ASSERT_EQ(CExtDynamicControlBar::__EDBS_DOCUMENT, bar.GetDynamicState());
    ASSERT_NE(bar.GetSafeHwnd(), ::GetParent(content.GetSafeHwnd()));
    content.m_nNcCalcSize = 0;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CExtPaintManager));
    EXPECT_GE(content.m_nNcCalcSize, 1);
    frame.DestroyWindow();
}

// A tabbed container of dynamic bars carries the dynamic caption buttons; its menu button
// opens the state menu of the selected page, whose commands go to that page. An ordinary
// container keeps the ordinary buttons.
TEST(DynamicBar, ATabbedContainerOfDynamicBarsCarriesTheDynamicButtons)
{
    struct Case { bool bDynamicTabs; CRuntimeClass* pClose; CRuntimeClass* pMenu; };
    const Case cases[] = {
        {true, RUNTIME_CLASS(CExtDynamicBarNcAreaButtonClose), RUNTIME_CLASS(CExtDynamicBarNcAreaButtonMenu)},
        {false, RUNTIME_CLASS(CExtBarNcAreaButtonClose), RUNTIME_CLASS(CExtBarNcAreaButtonMenu)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bDynamicTabs ? "dynamic container" : "ordinary container");
        CSiteFrame frame;
        frame.m_bDynamicTabs = c.bDynamicTabs;
        ASSERT_TRUE(frame.CreateFrame(600, 450, true, true));
        CExtDynamicControlBar a, b;
        CWnd contentA, contentB;
        ASSERT_NO_FATAL_FAILURE(DockTwoAsTabs(frame, a, b, contentA, contentB, 0x7513));
        CExtControlBar* pContainer = a.GetTabContainer();
        ASSERT_NE(nullptr, pContainer);
        EXPECT_EQ(c.bDynamicTabs, pContainer->IsKindOf(RUNTIME_CLASS(CExtDynamicTabbedControlBar)) != FALSE);
        const HWND hContainer = pContainer->GetSafeHwnd();
        ::SetWindowPos(hContainer, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ::SendMessageA(hContainer, WM_NCPAINT, 0, 0);
        ASSERT_EQ(3, pContainer->GetNcButtonCount());
        EXPECT_EQ(c.pClose, pContainer->GetNcButton(0)->GetRuntimeClass());
        EXPECT_EQ(c.pMenu, pContainer->GetNcButton(2)->GetRuntimeClass());

        if (c.bDynamicTabs) {
            struct MenuScope
            {
                ~MenuScope() { CExtPopupMenuSite::CloseActiveMenu(); }
            } menuScope;
            CExtBarNcAreaButton* pMenuButton = pContainer->GetNcButton(2);
            ASSERT_TRUE(pMenuButton->QueryVisible());
            ASSERT_FALSE(pMenuButton->IsEmpty());
            ClickCaptionButton(*pContainer, ButtonCentre(*pContainer, pMenuButton));
            CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
            ASSERT_FALSE(site.IsEmpty());
            CExtPopupMenuWnd* pMenu = site.GetTopMenu();
            ASSERT_NE(nullptr, pMenu);
            const std::vector<std::string> expected = {"&Floating:30380", "&Dockable:30379:r", "&Auto Hide:30383",
                                                       "&Hide:30384"};
            EXPECT_EQ(expected, Items(*pMenu));
            // The commands go to the selected page.
            CExtControlBar* pSelected = static_cast<CExtDynTabControlBar*>(pContainer)->GetSelectedBar();
            ASSERT_TRUE(pSelected == &a || pSelected == &b);
            for (int i = 0; i < pMenu->ItemGetCount(); ++i) {
                EXPECT_EQ(pSelected->GetSafeHwnd(), pMenu->ItemGetInfo(i).m_hWndCmdReceiver) << i;
            }
            CExtPopupMenuSite::CloseActiveMenu();
        }
        frame.DestroyWindow();
    }
}
