// The page container as the frame's document host: the strip's Close button and the items'
// close buttons close the document of the bar shown on the page (the bar keeps its document
// state, hidden); the OneNote page container with coloured tabs and the background it
// gives the windows inside it; a dynamic bar's command in a menu.
#include "docking_support.h"

#include "CExtDynamicBarSite.h"
#include "CExtDynamicControlBar.h"
#include "CExtPopupMenuWnd.h"
#include "CExtTabPageContainerWnd.h"
#include "ExtCmdManager.h"
#include "ExtPaintData.h"
#include "MouseMover.h"
#include "PumpUntil.h"

#include <vector>

namespace {

class CHostSite : public CExtDynamicBarSite
{
public:
    CExtTabPageContainerWnd* m_pPages = nullptr;
    int GetDocumentHostKind() const override { return 3; }
    CExtTabPageContainerWnd* GetDocumentPageContainer() override { return m_pPages; }
};

// A plain frame whose pane is a page container, with a site that shows documents there.
class CHostFrame : public CDockTestFrame
{
public:
    CHostSite m_site;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        if (nMsg == CExtDynamicBarSite::g_nMsgFindDynamicBarSite) {
            *reinterpret_cast<CExtDynamicBarSite**>(wParam) = &m_site;
            return 1;
        }
        return CDockTestFrame::WindowProc(nMsg, wParam, lParam);
    }
};

class DocumentHost : public ::testing::Test
{
protected:
    CHostFrame m_frame;
    CExtTabPageContainerWnd m_pages;
    CExtDynamicControlBar m_a, m_b;
    CWnd m_contentA, m_contentB;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(600, 400, true, true));
        ::SetWindowPos(m_frame.GetSafeHwnd(), HWND_TOP, 40, 40, 0, 0, SWP_NOSIZE);
        // The container takes the pane's place (the view goes out of its way).
        m_frame.m_wndClient.SetDlgCtrlID(0x7F00);
        m_frame.m_wndClient.ShowWindow(SW_HIDE);
        ASSERT_TRUE(m_pages.Create(&m_frame, CRect(0, 0, 300, 200), AFX_IDW_PANE_FIRST));
        m_frame.m_site.m_pPages = &m_pages;
        const struct { CExtDynamicControlBar* p; CWnd* pContent; const char* name; UINT id; } bars[] = {
            {&m_a, &m_contentA, "Erstes", 0x7A00}, {&m_b, &m_contentB, "Zweites", 0x7A01},
        };
        for (const auto& b : bars) {
            ASSERT_TRUE(m_frame.AddBar(*b.p, b.name, b.id));
            m_frame.DockControlBar(b.p, AFX_IDW_DOCKBAR_LEFT);
            ASSERT_TRUE(b.pContent->Create(AfxRegisterWndClass(0), "Inhalt", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                                           b.p, b.id + 0x100));
        }
        m_frame.RecalcLayout();
        ASSERT_TRUE(m_a.SetDynamicState(CExtDynamicControlBar::__EDBS_DOCUMENT, true));
        ASSERT_TRUE(m_b.SetDynamicState(CExtDynamicControlBar::__EDBS_DOCUMENT, true));
        ASSERT_EQ(2, m_pages.PageGetCount());
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
    // The screen centre of a rectangle given in the strip's client coordinates.
    CPoint OnStrip(const CRect& rcClient)
    {
        CPoint pt = rcClient.CenterPoint();
        ::ClientToScreen(m_pages.GetSafeTabWindow()->GetSafeHwnd(), &pt);
        return pt;
    }
    // A real click at a screen point with a button (left or right): the move, the press
    // and the release, taken by this thread until the release has reached the strip.
    ::testing::AssertionResult RealClick(CPoint pt, bool bRight)
    {
        if (!telvtest::MoveMouse(pt))
            return ::testing::AssertionFailure() << "the cursor did not get to " << pt.x << "," << pt.y;
        CExtTabWnd* pStrip = m_pages.GetSafeTabWindow();
        const UINT nUp = bRight ? WM_RBUTTONUP : WM_LBUTTONUP;
        bool bReleased = false;
        g_pReleaseSeen = &bReleased;
        g_nReleaseMsg = nUp;
        g_hReleaseWnd = pStrip->GetSafeHwnd();
        HHOOK hHook = ::SetWindowsHookExA(WH_GETMESSAGE, ReleaseHook, nullptr, ::GetCurrentThreadId());
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
        in[1].mi.dwFlags = bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
        ::SendInput(2, in, sizeof(INPUT));
        const bool bDone = telvtest::PumpUntil([&] { return bReleased; }, 10000);
        ::UnhookWindowsHookEx(hHook);
        g_pReleaseSeen = nullptr;
        PumpPending();
        if (!bDone) {
            const HWND hAt = ::WindowFromPoint(pt);
            char cls[64] = "";
            ::GetClassNameA(hAt, cls, sizeof(cls));
            CRect rcStrip;
            ::GetWindowRect(pStrip->GetSafeHwnd(), &rcStrip);
            return ::testing::AssertionFailure() << "the release did not reach the strip; at " << pt.x << "," << pt.y
                                                 << " is " << cls << " id " << ::GetDlgCtrlID(hAt) << ", strip "
                                                 << rcStrip.left << "," << rcStrip.top << "," << rcStrip.right << ","
                                                 << rcStrip.bottom << (::IsWindowVisible(pStrip->GetSafeHwnd()) ? " shown" : " hidden");
        }
        return ::testing::AssertionSuccess();
    }
    static LRESULT CALLBACK ReleaseHook(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* p = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && p != nullptr && g_pReleaseSeen != nullptr
            && p->message == g_nReleaseMsg && p->hwnd == g_hReleaseWnd)
            *g_pReleaseSeen = true;
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static bool* g_pReleaseSeen;
    static UINT g_nReleaseMsg;
    static HWND g_hReleaseWnd;
    int PageOf(CWnd& content)
    {
        for (int i = 0; i < m_pages.PageGetCount(); ++i)
            if (m_pages.PageHwndGet(i) == content.GetSafeHwnd())
                return i;
        return -1;
    }
};

bool* DocumentHost::g_pReleaseSeen = nullptr;
UINT DocumentHost::g_nReleaseMsg = 0;
HWND DocumentHost::g_hReleaseWnd = nullptr;

} // namespace

TEST_F(DocumentHost, TheSiteFindsTheBarOfAPageWindow)
{
    EXPECT_EQ(&m_a, m_frame.m_site.FindBarForWindow(m_contentA.GetSafeHwnd()));
    EXPECT_EQ(&m_b, m_frame.m_site.FindBarForWindow(m_contentB.GetSafeHwnd()));
    EXPECT_EQ(nullptr, m_frame.m_site.FindBarForWindow(m_pages.GetSafeHwnd()));
    EXPECT_EQ(nullptr, m_frame.m_site.FindBarForWindow(nullptr));
}

TEST_F(DocumentHost, TheStripsCloseButtonClosesTheSelectedDocument)
{
    CExtTabWnd* pStrip = m_pages.GetSafeTabWindow();
    ASSERT_NE(nullptr, pStrip);
    m_pages.ModifyTabWindowStyle(__ETWS_SHOW_BTN_CLOSE | __ETWS_ENABLED_BTN_CLOSE, true);
    const int nPageA = PageOf(m_contentA);
    ASSERT_GE(nPageA, 0);
    m_pages.PageSelectionSet(nPageA);
    PumpPending();
    const CRect rcClose = pStrip->GetButtonRect(__ETWH_BUTTON_CLOSE);
    ASSERT_FALSE(rcClose.IsRectEmpty());
    // A right click on the button closes nothing; the left click after it closes A's
    // document (B's would go too, had the right click closed A's).
    ASSERT_TRUE(RealClick(OnStrip(rcClose), true));
    ASSERT_TRUE(RealClick(OnStrip(rcClose), false));
    ASSERT_EQ(1, m_pages.PageGetCount());
    EXPECT_EQ(m_contentB.GetSafeHwnd(), m_pages.PageHwndGet(0));
    BYTE nShown = 2;
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCUMENT, m_a.GetDynamicState(&nShown));
    EXPECT_EQ(0, nShown);
    EXPECT_EQ(m_a.GetSafeHwnd(), ::GetParent(m_contentA.GetSafeHwnd()));
    EXPECT_FALSE(HasVisibleStyle(m_a.GetSafeHwnd()));
    EXPECT_EQ(std::vector<CExtDynamicControlBar*>{&m_b}, m_frame.m_site.m_arrDocuments);
}

TEST_F(DocumentHost, AnItemsCloseButtonSelectsItsPageAndClosesItsDocument)
{
    CExtTabWnd* pStrip = m_pages.GetSafeTabWindow();
    pStrip->ModifyTabWndStyleEx(0, __ETWS_EX_CLOSE_ON_TABS, true);
    const int nPageA = PageOf(m_contentA);
    const int nPageB = PageOf(m_contentB);
    m_pages.PageSelectionSet(nPageA);
    m_pages.RecalcLayout();
    PumpPending();
    const CRect rcItemClose = pStrip->GetItemAt(nPageB)->GetCloseButtonRect();
    ASSERT_FALSE(rcItemClose.IsRectEmpty());
    ASSERT_TRUE(RealClick(OnStrip(rcItemClose), false));
    ASSERT_EQ(1, m_pages.PageGetCount());
    EXPECT_EQ(m_contentA.GetSafeHwnd(), m_pages.PageHwndGet(0));
    BYTE nShown = 2;
    EXPECT_EQ(CExtDynamicControlBar::__EDBS_DOCUMENT, m_b.GetDynamicState(&nShown));
    EXPECT_EQ(0, nShown);
    EXPECT_EQ(std::vector<CExtDynamicControlBar*>{&m_a}, m_frame.m_site.m_arrDocuments);
}

TEST_F(DocumentHost, AContainerThatIsNoDocumentHostClosesNothing)
{
    // The site uses another container: this one's buttons leave the documents alone.
    CExtTabPageContainerWnd other;
    ASSERT_TRUE(other.Create(&m_frame, CRect(0, 0, 100, 100), 0x7F01));
    m_frame.m_site.m_pPages = &other;
    m_pages.GetSafeTabWindow()->OnClickedButton(-7, false, 1, 0);
    m_pages.GetSafeTabWindow()->OnClickedItemCloseButton(0);
    EXPECT_EQ(2, m_pages.PageGetCount());
    EXPECT_EQ(2u, m_frame.m_site.m_arrDocuments.size());
    m_frame.m_site.m_pPages = &m_pages;
}

TEST_F(DocumentHost, ADynamicBarPutsItsCommandIntoAMenu)
{
    // The frame's command profile knows the two menu commands and the bar's own.
    struct ProfileScope
    {
        ~ProfileScope() { g_CmdManager->DeleteProfile("DocumentHostMenu", true); }
    } profile;
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow("DocumentHostMenu", m_frame.GetSafeHwnd()));
    for (UINT nID : {0x8100u, 0x8101u, 0x7A00u})
        ASSERT_NE(nullptr, g_CmdManager->NewCommand("DocumentHostMenu", nID));
    CExtPopupMenuWnd* pPopup = new CExtPopupMenuWnd;
    ASSERT_TRUE(pPopup->CreatePopupMenu(m_frame.GetSafeHwnd()));
    ASSERT_TRUE(pPopup->ItemInsert(0x8100, -1, "Eins"));
    ASSERT_TRUE(pPopup->ItemInsert(0x8101, -1, "Zwei"));
    EXPECT_TRUE(m_a.InsertCommandIntoMenu(pPopup, 1));
    ASSERT_EQ(3, pPopup->ItemGetCount());
    EXPECT_EQ(0x8100u, pPopup->ItemGetCmdID(0));
    EXPECT_EQ(0x7A00u, pPopup->ItemGetCmdID(1));
    EXPECT_EQ(0x8101u, pPopup->ItemGetCmdID(2));
    EXPECT_FALSE(m_a.InsertCommandIntoMenu(nullptr, 0));
    delete pPopup;
}

// ---------------------------------------------------------------------------------------
namespace {

class OneNotePages : public ::testing::Test
{
protected:
    CDockTestFrame m_frame;
    CExtTabPageContainerOneNoteWnd m_pages;
    CWnd m_page1, m_page2;
    const COLORREF m_clrLight = RGB(250, 230, 200), m_clrDark = RGB(120, 40, 10);

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(500, 400));
        ASSERT_TRUE(m_pages.Create(&m_frame, CRect(0, 0, 400, 300), 0x7F10));
        for (CWnd* p : {&m_page1, &m_page2})
            ASSERT_TRUE(p->Create(AfxRegisterWndClass(0), "Seite", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &m_frame, 0x7F20));
        ASSERT_TRUE(m_pages.PageInsert(&m_page1, nullptr, "Eins", -1, true, m_clrLight, m_clrDark));
        ASSERT_TRUE(m_pages.PageInsert(&m_page2, nullptr, "Zwei", -1, false, RGB(200, 250, 200), RGB(0, 90, 0)));
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
    }
    // What the container paints as the page's inherited client background, on a canvas.
    std::vector<COLORREF> InheritedBackground(CWnd& page, bool& bHandled, CRect& rcPage)
    {
        ::GetClientRect(page.GetSafeHwnd(), &rcPage);
        HDC hScreen = ::GetDC(nullptr);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, rcPage.Width(), rcPage.Height());
        ::ReleaseDC(nullptr, hScreen);
        HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
        CDC* pDC = CDC::FromHandle(hMem);
        pDC->FillSolidRect(&rcPage, RGB(1, 2, 3));
        PAINTINHERITEDBACKGROUNDDATA data(true, *pDC, &page, nullptr);
        ::SendMessageA(m_pages.GetSafeHwnd(), CExtPaintManager::g_nMsgPaintInheritedBackground,
                       reinterpret_cast<WPARAM>(&data), 0);
        bHandled = data.IsHandled();
        std::vector<COLORREF> px;
        for (int y = 0; y < rcPage.Height(); ++y)
            px.push_back(::GetPixel(hMem, rcPage.Width() / 2, y));
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBmp);
        ::DeleteDC(hMem);
        return px;
    }
};

} // namespace

TEST_F(OneNotePages, TheStripIsAOneNoteStripWithTheTabsColours)
{
    CExtTabOneNoteWnd* pStrip = dynamic_cast<CExtTabOneNoteWnd*>(m_pages.GetSafeTabWindow());
    ASSERT_NE(nullptr, pStrip);
    EXPECT_NE(nullptr, dynamic_cast<CExtTWPC<CExtTabOneNoteWnd>*>(pStrip));
    EXPECT_EQ(256, ::GetDlgCtrlID(pStrip->GetSafeHwnd()));
    COLORREF clrLight = 0, clrDark = 0;
    pStrip->GetItemColors(0, true, false, true, nullptr, nullptr, &clrLight, &clrDark, nullptr);
    EXPECT_EQ(m_clrLight, clrLight);
    EXPECT_EQ(m_clrDark, clrDark);
    EXPECT_EQ(257, ::GetDlgCtrlID(m_page1.GetSafeHwnd()));
    EXPECT_EQ(258, ::GetDlgCtrlID(m_page2.GetSafeHwnd()));
    EXPECT_TRUE(m_pages.IsKindOf(RUNTIME_CLASS(CExtTabPageContainerWnd)));
}

TEST_F(OneNotePages, PagesTakeTheSelectedTabsColoursAsTheirBackgroundWhenAsked)
{
    bool bHandled = false;
    CRect rcPage;
    // Off by default: nothing painted.
    std::vector<COLORREF> px = InheritedBackground(m_page1, bHandled, rcPage);
    ASSERT_FALSE(px.empty());
    EXPECT_FALSE(bHandled);
    EXPECT_EQ(RGB(1, 2, 3), px[px.size() / 2]);

    // Solid: the selected tab's dark colour.
    m_pages.m_nOneNoteFlags = 0x01;
    px = InheritedBackground(m_page1, bHandled, rcPage);
    EXPECT_TRUE(bHandled);
    for (size_t i = 0; i < px.size(); i += px.size() / 4 + 1)
        EXPECT_EQ(m_clrDark, px[i]) << i;

    // Gradient with the strip at the bottom: light at the top of the container, dark at
    // the strip, over the whole client area.
    m_pages.m_nOneNoteFlags = 0x03;
    px = InheritedBackground(m_page1, bHandled, rcPage);
    EXPECT_TRUE(bHandled);
    const COLORREF top = px.front(), bottom = px.back();
    EXPECT_NEAR(GetRValue(m_clrLight), GetRValue(top), 8);
    EXPECT_NEAR(GetGValue(m_clrLight), GetGValue(top), 8);
    EXPECT_GT(GetRValue(top), GetRValue(bottom));
    EXPECT_GT(GetGValue(top), GetGValue(bottom));

    // The container and its strip take no inherited background from it.
    PAINTINHERITEDBACKGROUNDDATA self(true, *CDC::FromHandle(::GetDC(nullptr)), &m_pages, nullptr);
    ::SendMessageA(m_pages.GetSafeHwnd(), CExtPaintManager::g_nMsgPaintInheritedBackground, reinterpret_cast<WPARAM>(&self), 0);
    EXPECT_FALSE(self.IsHandled());
    ::ReleaseDC(nullptr, self.m_dc.GetSafeHdc());
}

// With the strip on top the gradient covers the page area only, from the dark colour at the
// strip down to the light colour at the container's bottom: the page's first row is dark,
// its middle row halfway, its last row light.
TEST_F(OneNotePages, WithTheStripOnTopTheGradientRunsDownThePageAreaFromTheStrip)
{
    // The strip takes its band only while it is visible on the screen: the frame is shown.
    ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
    m_pages.ModifyTabWindowStyle(__ETWS_ORIENT_BOTTOM, false);
    ASSERT_EQ(0, m_pages.GetTabOrientation());
    // A size change lays the container out with the strip on top.
    ::SetWindowPos(m_pages.GetSafeHwnd(), nullptr, 0, 0, 400, 310, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    CRect rcPages, rcPageIn;
    ::GetClientRect(m_pages.GetSafeHwnd(), &rcPages);
    ::GetWindowRect(m_page1.GetSafeHwnd(), &rcPageIn);
    ::MapWindowPoints(nullptr, m_pages.GetSafeHwnd(), reinterpret_cast<LPPOINT>(&rcPageIn), 2);
    ASSERT_GT(rcPageIn.top, 10) << "the page lies below the strip";
    ASSERT_EQ(rcPages.bottom, rcPageIn.bottom);
    m_pages.m_nOneNoteFlags = 0x03;
    bool bHandled = false;
    CRect rcPage;
    const std::vector<COLORREF> px = InheritedBackground(m_page1, bHandled, rcPage);
    EXPECT_TRUE(bHandled);
    const int nRows = static_cast<int>(px.size());
    ASSERT_EQ(rcPageIn.Height(), nRows);
    for (const int y : {0, nRows / 2, nRows - 1}) {
        SCOPED_TRACE(y);
        auto expected = [&](BYTE dark, BYTE light) { return dark + (light - dark) * y / (nRows - 1); };
        EXPECT_NEAR(expected(GetRValue(m_clrDark), GetRValue(m_clrLight)), GetRValue(px[y]), 4);
        EXPECT_NEAR(expected(GetGValue(m_clrDark), GetGValue(m_clrLight)), GetGValue(px[y]), 4);
        EXPECT_NEAR(expected(GetBValue(m_clrDark), GetBValue(m_clrLight)), GetBValue(px[y]), 4);
    }
}
