// Tool tip texts (allocated texts freed, TTN_NEEDTEXT answered from the string table,
// cancelling with and without keys) and the scroll-bar wrappers of windows whose bars
// are separate scroll-bar controls, with the scroll view on top of them.
#include "uitest.h"
#include "uitest_res.h"
#include <framework/frame.h>
#include <framework/view.h>
#include <psapi.h>

namespace {

// Answers two tools (left and right half), each with a freshly allocated text of 4 KB,
// and counts the texts it handed out.
class CAllocTipHost : public CWnd {
public:
    mutable int m_nAllocated = 0;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFOA* pTI) const override
    {
        int nTool = point.x < 100 ? 1 : 2;
        pTI->hwnd = m_hWnd;
        pTI->uId = (UINT_PTR)nTool;
        pTI->rect = nTool == 1 ? CRect(0, 0, 100, 100) : CRect(100, 0, 200, 100);
        char* p = static_cast<char*>(malloc(4096));
        memset(p, 'x', 4095);
        p[4095] = 0;
        p[0] = nTool == 1 ? 'L' : 'R';
        pTI->lpszText = p;
        m_nAllocated++;
        return nTool;
    }
};

SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof pmc;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), (PROCESS_MEMORY_COUNTERS*)&pmc, sizeof pmc);
    return pmc.PrivateUsage;
}

TEST(ToolTips, TextsOfTheHitTestAreFreed)
{
    CAllocTipHost host;
    ASSERT_TRUE(CreateTestWindow(host, "tips", 200, 100));
    host.EnableToolTips(TRUE);
    CPoint left(10, 10), right(150, 10);
    host.ClientToScreen(&left);
    host.ClientToScreen(&right);
    auto move = [&](CPoint ptScreen) {
        CPoint pt = ptScreen;
        host.ScreenToClient(&pt);
        MSG m{host.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y), 0, ptScreen};
        host.FilterToolTipMessage(&m);
    };
    // Warm up (tool tip window, heap), then 10,000 hit tests: 40 MB if the texts stayed.
    for (int i = 0; i < 100; i++)
        move(i % 2 ? left : right);
    SIZE_T before = PrivateBytes();
    for (int i = 0; i < 10000; i++)
        move(i % 3 ? left : right);   // new tools and repeated hits on the same tool
    SIZE_T after = PrivateBytes();
    EXPECT_EQ(host.m_nAllocated, 10100);
    EXPECT_LT(after, before + 4 * 1024 * 1024) << before << " -> " << after;
    CWnd::CancelToolTips();
    host.DestroyWindow();
}

// A frame with a child whose tool ids are string ids; the child's notifications about
// tips arrive at the frame's own handler only when the frame maps one.
class CTipFrame : public CFrameWnd {
public:
    std::vector<UINT> m_mapped;
    BOOL m_bMapTips = FALSE;
    BOOL OnTipMapped(UINT id, NMHDR* pNMHDR, LRESULT* pResult)
    {
        if (!m_bMapTips)
            return FALSE;
        m_mapped.push_back((UINT)pNMHDR->idFrom);
        auto* p = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
        lstrcpyA(p->szText, "aus der Tabelle");
        return TRUE;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTipFrame, CFrameWnd)
    ON_NOTIFY_EX(TTN_NEEDTEXTA, IDS_TIP_VALUE, &CTipFrame::OnTipMapped)
END_MESSAGE_MAP()

TEST(ToolTips, NeedTextIsAnsweredFromTheStringTable)
{
    CTipFrame* pFrame = new CTipFrame;
    ASSERT_TRUE(pFrame->Create(nullptr, "Tipps", WS_OVERLAPPEDWINDOW, CRect(20, 20, 300, 200)));
    // The notifications come from a tool tip control.
    HWND hTip = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP, 0, 0, 0, 0, pFrame->m_hWnd, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(hTip, nullptr);
    struct Case {
        UINT id;
        const char* text;
    } cases[] = {
        {IDS_TIP_VALUE, "Wert"},   // the part after the line break
        {4711, ""},                // no string: an empty tip
    };
    for (const Case& c : cases) {
        NMTTDISPINFOA di{};
        di.hdr.hwndFrom = hTip;
        di.hdr.idFrom = c.id;
        di.hdr.code = TTN_NEEDTEXTA;
        strcpy(di.szText, "alt");
        LRESULT lr = ::SendMessageA(pFrame->m_hWnd, WM_NOTIFY, c.id, (LPARAM)&di);
        EXPECT_EQ(lr, 0);
        ASSERT_NE(di.lpszText, nullptr);
        EXPECT_STREQ(di.lpszText, c.text) << c.id;
    }
    // The wide form carries the same text.
    NMTTDISPINFOW dw{};
    dw.hdr.hwndFrom = hTip;
    dw.hdr.idFrom = IDS_TIP_VALUE;
    dw.hdr.code = TTN_NEEDTEXTW;
    ::SendMessageA(pFrame->m_hWnd, WM_NOTIFY, IDS_TIP_VALUE, (LPARAM)&dw);
    ASSERT_NE(dw.lpszText, nullptr);
    EXPECT_EQ(std::wstring(dw.lpszText), L"Wert");
    // A message-map entry for the notification comes first.
    pFrame->m_bMapTips = TRUE;
    NMTTDISPINFOA di{};
    di.hdr.hwndFrom = hTip;
    di.hdr.idFrom = IDS_TIP_VALUE;
    di.hdr.code = TTN_NEEDTEXTA;
    ::SendMessageA(pFrame->m_hWnd, WM_NOTIFY, IDS_TIP_VALUE, (LPARAM)&di);
    EXPECT_EQ(pFrame->m_mapped, std::vector<UINT>{IDS_TIP_VALUE});
    EXPECT_STREQ(di.szText, "aus der Tabelle");
    ::DestroyWindow(hTip);
    ::DestroyWindow(pFrame->m_hWnd);
}

// A bar that only records the fly-by prompts it is asked to show or clear.
class CPromptBar : public CControlBar {
public:
    std::vector<INT_PTR> m_texts;
    BOOL SetStatusText(INT_PTR nHit) override
    {
        m_texts.push_back(nHit);
        return CControlBar::SetStatusText(nHit);
    }
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(50, 20); }
};

TEST(ToolTips, CancellingForAKeyAlsoEndsTheFlyByPrompt)
{
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Prompt", WS_OVERLAPPEDWINDOW, CRect(20, 20, 300, 200)));
    CPromptBar bar;
    ASSERT_TRUE(bar.CWnd::Create(nullptr, "bar", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), pFrame, 0xE8C0));
    bar.SetStatusText(IDS_TIP_VALUE);
    CWnd::CancelToolTips(FALSE);
    EXPECT_EQ(bar.m_texts, std::vector<INT_PTR>{IDS_TIP_VALUE});
    CWnd::CancelToolTips(TRUE);
    EXPECT_EQ(bar.m_texts, (std::vector<INT_PTR>{IDS_TIP_VALUE, -1}));
    // Only once: the prompt is gone.
    CWnd::CancelToolTips(TRUE);
    EXPECT_EQ(bar.m_texts.size(), 2u);
    bar.DestroyWindow();
    ::DestroyWindow(pFrame->m_hWnd);
}

// The bar control of a direction among two, when it has a window.
CScrollBar* PickBar(const CScrollBar& horz, const CScrollBar& vert, int nBar)
{
    const CScrollBar* p = nBar == SB_HORZ ? &horz : nBar == SB_VERT ? &vert : nullptr;
    return (p && p->m_hWnd) ? const_cast<CScrollBar*>(p) : nullptr;
}

// A window whose scroll bars are two child scroll-bar controls.
class CBarHost : public CWnd {
public:
    CScrollBar m_horz, m_vert;
    CScrollBar* GetScrollBarCtrl(int nBar) const override { return PickBar(m_horz, m_vert, nBar); }
    BOOL CreateBars()
    {
        return m_horz.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 130, 180, 146), this, 1) &&
               m_vert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(180, 0, 196, 130), this, 2);
    }
};

TEST(ScrollWrappers, BarControlsOfGetScrollBarCtrlAreScrolled)
{
    CBarHost host;
    ASSERT_TRUE(CreateTestWindow(host, "bars", 200, 150, WS_POPUP | WS_HSCROLL));
    ASSERT_TRUE(host.CreateBars());
    host.SetScrollRange(SB_VERT, 0, 200, FALSE);
    host.SetScrollPos(SB_VERT, 77);
    EXPECT_EQ(::GetScrollPos(host.m_vert.m_hWnd, SB_CTL), 77);
    EXPECT_EQ(host.GetScrollPos(SB_VERT), 77);
    int nMin = -1, nMax = -1;
    host.GetScrollRange(SB_VERT, &nMin, &nMax);
    EXPECT_EQ(nMin, 0);
    EXPECT_EQ(nMax, 200);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 500, 100, 250, 0};
    EXPECT_TRUE(host.SetScrollInfo(SB_HORZ, &si));
    SCROLLINFO got{};
    ASSERT_TRUE(host.GetScrollInfo(SB_HORZ, &got));
    EXPECT_EQ(got.nMax, 500);
    EXPECT_EQ(got.nPage, 100u);
    EXPECT_EQ(got.nPos, 250);
    EXPECT_EQ(host.GetScrollLimit(SB_HORZ), 401);
    // The window's own horizontal bar was left alone.
    EXPECT_EQ(::GetScrollPos(host.m_hWnd, SB_HORZ), 0);
    // Enabling a direction with a control enables the control.
    host.EnableScrollBarCtrl(SB_BOTH, FALSE);
    EXPECT_FALSE(host.m_horz.IsWindowEnabled());
    EXPECT_FALSE(host.m_vert.IsWindowEnabled());
    host.EnableScrollBarCtrl(SB_VERT, TRUE);
    EXPECT_TRUE(host.m_vert.IsWindowEnabled());
    host.DestroyWindow();
}

TEST(ScrollWrappers, WindowsWithoutControlsUseTheirOwnBars)
{
    CWnd host;
    ASSERT_TRUE(CreateTestWindow(host, "own", 200, 150, WS_POPUP | WS_VSCROLL));
    host.SetScrollRange(SB_VERT, 0, 50, FALSE);
    host.SetScrollPos(SB_VERT, 20);
    EXPECT_EQ(::GetScrollPos(host.m_hWnd, SB_VERT), 20);
    host.EnableScrollBarCtrl(SB_VERT, FALSE);
    EXPECT_FALSE(host.GetStyle() & WS_VSCROLL);
    host.DestroyWindow();
}

// A scroll view over a 400 x 300 surface with scroll-bar controls of its frame-less host.
class CBarView : public CScrollView {
public:
    CScrollBar m_horz, m_vert;
    CScrollBar* GetScrollBarCtrl(int nBar) const override { return PickBar(m_horz, m_vert, nBar); }
    void OnDraw(CDC*) override {}
    void PostNcDestroy() override {}
};

TEST(ScrollView, ScrollsThroughBarControlsAndCentresSmallSurfaces)
{
    CWnd parent;
    ASSERT_TRUE(CreateTestWindow(parent, "parent", 300, 260));
    CBarView view;
    ASSERT_TRUE(view.Create(nullptr, "view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 150), &parent, AFX_IDW_PANE_FIRST));
    ASSERT_TRUE(view.m_horz.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 150, 200, 166), &parent, 1));
    ASSERT_TRUE(view.m_vert.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, CRect(200, 0, 216, 150), &parent, 2));
    view.SetScrollSizes(MM_TEXT, CSize(400, 300), CSize(100, 50), CSize(10, 5));
    SCROLLINFO si{};
    ASSERT_TRUE(view.GetScrollInfo(SB_VERT, &si));
    EXPECT_EQ(si.nMax, 299);
    EXPECT_EQ(si.nPage, 150u);
    // One code per direction; 0xFF leaves a direction alone.
    struct Case {
        UINT nCode;
        CPoint expected;
    } cases[] = {
        {MAKEWORD(SB_LINEDOWN, 0xFF), {10, 0}},  {MAKEWORD(0xFF, SB_PAGEDOWN), {10, 50}},
        {MAKEWORD(SB_BOTTOM, SB_BOTTOM), {200, 150}}, {MAKEWORD(SB_LINEUP, 0xFF), {190, 150}},
        {MAKEWORD(SB_TOP, 0xFF), {0, 150}},
    };
    for (const Case& c : cases) {
        view.OnScroll(c.nCode, 0, TRUE);
        EXPECT_EQ(view.GetDeviceScrollPosition(), c.expected) << std::hex << c.nCode;
        EXPECT_EQ(::GetScrollPos(view.m_vert.m_hWnd, SB_CTL), c.expected.y);
    }
    // A surface smaller than the window: no scrolling, and centred when asked.
    view.SetScrollSizes(MM_TEXT, CSize(100, 50));
    EXPECT_EQ(view.GetDeviceScrollPosition(), CPoint(0, 0));
    EXPECT_EQ(view.GetCenterOffset(), CPoint(0, 0));
    view.SetCenter(TRUE);
    EXPECT_EQ(view.GetCenterOffset(), CPoint(50, 50));
    CClientDC dc(&view);
    view.OnPrepareDC(&dc);
    POINT org{};
    ::GetViewportOrgEx(dc.GetSafeHdc(), &org);
    EXPECT_EQ(CPoint(org), CPoint(50, 50));
    EXPECT_FALSE(view.OnScroll(MAKEWORD(SB_LINEDOWN, SB_LINEDOWN), 0, TRUE));
    view.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace

namespace {

// Map entries of WM_PRINT and WM_DISPLAYCHANGE reach their handlers with the message's
// values unpacked.
class CMapWnd : public CWnd {
public:
    HDC m_hdcPrinted = nullptr;
    UINT m_nPrintFlags = 0;
    UINT m_nBits = 0;
    int m_cx = 0, m_cy = 0;
    LRESULT OnPrint(CDC* pDC, UINT nFlags)
    {
        m_hdcPrinted = pDC->GetSafeHdc();
        m_nPrintFlags = nFlags;
        return 7;
    }
    void OnDisplayChange(UINT nBits, int cx, int cy)
    {
        m_nBits = nBits;
        m_cx = cx;
        m_cy = cy;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMapWnd, CWnd)
    ON_WM_PRINT()
    ON_WM_DISPLAYCHANGE()
END_MESSAGE_MAP()

TEST(MessageMap, PrintAndDisplayChangeEntries)
{
    CMapWnd w;
    ASSERT_TRUE(CreateTestWindow(w, "map"));
    HDC hdc = ::CreateCompatibleDC(nullptr);
    EXPECT_EQ(::SendMessageA(w.m_hWnd, WM_PRINT, (WPARAM)hdc, PRF_CLIENT | PRF_CHILDREN), 7);
    EXPECT_EQ(w.m_hdcPrinted, hdc);
    EXPECT_EQ(w.m_nPrintFlags, (UINT)(PRF_CLIENT | PRF_CHILDREN));
    ::SendMessageA(w.m_hWnd, WM_DISPLAYCHANGE, 24, MAKELPARAM(1600, 900));
    EXPECT_EQ(w.m_nBits, 24u);
    EXPECT_EQ(w.m_cx, 1600);
    EXPECT_EQ(w.m_cy, 900);
    ::DeleteDC(hdc);
    w.DestroyWindow();
    // The edit command ids the controls test against.
    EXPECT_EQ(ID_EDIT_FIND, 0xE124);
    EXPECT_EQ(ID_EDIT_REPLACE, 0xE129);
    EXPECT_EQ(ID_EDIT_REDO, 0xE12C);
}

}  // namespace
