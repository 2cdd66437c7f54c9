// The toolkit's floating frame: its window class and styles, the borders and caption it
// hit-tests itself (borders 3, caption 16), the caption of a container naming its visible
// page, resizing by the borders (the dragged edge keeps its distance to the cursor, the
// bar's minimum holds, Escape ends it), the corrections that keep it on the screen, the
// bar's close button in its caption, and a picture of it.
#include "docking_support.h"

#include "CExtMiniDockFrameWnd.h"
#include "ExtPaintManagerHolder.h"
#include "PaintManagerScope.h"
#include "ScreenCapture.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// A look with mini-frame borders of 3 and a caption of 16 that keeps the caption texts it
// was asked to paint.
class CMiniMetricsManager : public CExtPaintManager
{
    DECLARE_DYNCREATE(CMiniMetricsManager)
public:
    std::vector<std::string> m_captions;
    std::vector<CObject*> m_sources;
    int m_nBorderH = 3, m_nBorderV = 3, m_nCaption = 16;
    void GetMiniFrameMetrics(int& nBorderH, int& nBorderV, int& nCaption, const CWnd* pWnd = nullptr) override
    {
        (void)pWnd;
        nBorderH = m_nBorderH;
        nBorderV = m_nBorderV;
        nCaption = m_nCaption;
    }
    // With m_bShapesFrames the look places the client area itself: the insets left, top,
    // right and bottom; the frame and the bar it was asked for are kept.
    bool m_bShapesFrames = false;
    CRect m_rcInsets{0, 0, 0, 0};
    CWnd* m_pShapedFrame = nullptr;
    CObject* m_pShapedBar = nullptr;
    bool MiniFrameNcCalcSize(LPVOID pCalcData, CWnd* pMiniFrame, CObject* pBar, LPARAM lParam) override
    {
        if (!m_bShapesFrames)
            return CExtPaintManager::MiniFrameNcCalcSize(pCalcData, pMiniFrame, pBar, lParam);
        RECT& rc = static_cast<NCCALCSIZE_PARAMS*>(pCalcData)->rgrc[0];
        rc.left += m_rcInsets.left;
        rc.top += m_rcInsets.top;
        rc.right -= m_rcInsets.right;
        rc.bottom -= m_rcInsets.bottom;
        m_pShapedFrame = pMiniFrame;
        m_pShapedBar = pBar;
        return true;
    }
    void PaintGripper(CDC& dc, PAINTGRIPPERDATA& data) override
    {
        if ((data.m_nFlags & 0x02) != 0) {   // floating: the mini frame's caption
            m_captions.push_back(data.m_sCaption != nullptr ? data.m_sCaption : "");
            m_sources.push_back(data.m_pHelperSrc);
        }
        CExtPaintManager::PaintGripper(dc, data);
    }
};
IMPLEMENT_DYNCREATE(CMiniMetricsManager, CExtPaintManager)

class MiniFrame : public ::testing::Test
{
protected:
    PaintManagerScope m_pmScope;
    CMiniMetricsManager* m_pPM = nullptr;
    CDockTestFrame m_frame;
    CMetricBar m_a;

    void SetUp() override
    {
        m_pPM = new CMiniMetricsManager;
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(m_pPM));
        ASSERT_TRUE(m_frame.CreateFrame(600, 400, true, true));
        ::SetWindowPos(m_frame.GetSafeHwnd(), HWND_TOP, 20, 20, 0, 0, SWP_NOSIZE);
        ASSERT_TRUE(m_frame.AddBar(m_a, "Messwerte", 0x7900));
        m_a.m_nMinW = 60;
        m_a.m_nMinH = 40;
        m_frame.ExtDockBar(AFX_IDW_DOCKBAR_TOP)->DockControlBar(&m_a, nullptr, false, false);
        m_frame.RecalcLayout();
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        ::ReleaseCapture();
    }
    // Floats A at the point in a frame of 200 x 150 (the frame adds 6 across and 22 down).
    CExtMiniDockFrameWnd* FloatA(CPoint pt)
    {
        m_a.m_sizeFloated = CSize(194, 128);
        m_a.FloatBar(pt.x, pt.y);
        CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, m_a.GetParentFrame());
        if (pMini != nullptr)
            pMini->RecalcLayout();
        return pMini;
    }
    CRect Screen(HWND hWnd)
    {
        CRect rc;
        ::GetWindowRect(hWnd, &rc);
        return rc;
    }
    CRect WorkArea(HWND hWnd)
    {
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        ::GetMonitorInfoA(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &mi);
        return CRect(mi.rcWork);
    }
    // Runs the thread's messages until the condition holds (at most two seconds).
    template <class F> bool PumpUntil(F done)
    {
        const DWORD dwEnd = ::GetTickCount() + 2000;
        while (!done() && ::GetTickCount() < dwEnd) {
            MSG msg;
            while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
            if (!done())
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return done();
    }
};

} // namespace

TEST_F(MiniFrame, ItsClassStylesCaptionAndCloseButton)
{
    CExtMiniDockFrameWnd* pMini = FloatA(CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    char name[64] = "";
    ::GetClassNameA(hMini, name, sizeof(name));
    EXPECT_STREQ("ZidiZAZ-MiniDockFrameWnd", name);
    const DWORD dwClassStyle = static_cast<DWORD>(::GetClassLongA(hMini, GCL_STYLE));
    EXPECT_EQ(DWORD(CS_GLOBALCLASS | CS_DBLCLKS), dwClassStyle & (CS_GLOBALCLASS | CS_DBLCLKS));
    const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(hMini, GWL_STYLE));
    const DWORD dwExStyle = static_cast<DWORD>(::GetWindowLongA(hMini, GWL_EXSTYLE));
    EXPECT_EQ(0u, dwStyle & (WS_CAPTION | WS_THICKFRAME | MFS_4THICKFRAME));
    EXPECT_EQ(DWORD(WS_CLIPCHILDREN | WS_CLIPSIBLINGS), dwStyle & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    EXPECT_NE(0u, dwExStyle & WS_EX_TOOLWINDOW);
    EXPECT_EQ(0u, dwExStyle & (WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE | WS_EX_LAYOUTRTL));
    const HWND hDock = pMini->m_wndDockBar.GetSafeHwnd();
    EXPECT_NE(0, ::GetWindowLongA(hDock, GWL_STYLE) & WS_CLIPCHILDREN);

    // Borders of 3 round the client, the caption of 16 above it.
    const CRect rcWnd = Screen(hMini);
    ASSERT_EQ(CSize(200, 150), rcWnd.Size());
    CRect rcClient;
    ::GetClientRect(hMini, &rcClient);
    ::MapWindowPoints(hMini, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    EXPECT_EQ(CRect(rcWnd.left + 3, rcWnd.top + 19, rcWnd.right - 3, rcWnd.bottom - 3), rcClient);
    EXPECT_EQ(CRect(3, 3, 197, 19), pMini->GetCaptionRect());
    const int cxButton = ::GetSystemMetrics(SM_CXSMSIZE);
    EXPECT_EQ(CRect(197 - cxButton, 5, 194, 17), pMini->m_rcCloseButton);
}

TEST_F(MiniFrame, HitTestOfBordersCornersAndCaption)
{
    CExtMiniDockFrameWnd* pMini = FloatA(CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    ASSERT_EQ(CRect(100, 100, 300, 250), Screen(hMini));
    struct Case { int x, y; LRESULT nHit; };
    const Case cases[] = {
        {200, 100, HTTOP}, {100, 100, HTTOPLEFT}, {115, 102, HTTOPLEFT}, {116, 101, HTTOP},
        {297, 100, HTTOPRIGHT}, {296, 101, HTTOP},
        {200, 249, HTBOTTOM}, {110, 248, HTBOTTOMLEFT}, {299, 249, HTBOTTOMRIGHT},
        {100, 180, HTLEFT}, {101, 110, HTTOPLEFT}, {102, 240, HTBOTTOMLEFT},
        {299, 180, HTRIGHT}, {298, 115, HTTOPRIGHT}, {297, 234, HTBOTTOMRIGHT},
        {150, 103, HTCAPTION}, {150, 118, HTCAPTION}, {150, 119, HTCLIENT}, {200, 200, HTCLIENT},
        {300, 180, HTNOWHERE}, {200, 250, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nHit, ::SendMessageA(hMini, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y))) << c.x << "," << c.y;
    // While a bar is dragged the frame offers nothing.
    {
        struct DraggedScope
        {
            explicit DraggedScope(CExtControlBar* p)
            {
                CExtControlBar::g_DragStateOld.m_pBar = p;
                CExtControlBar::g_DragStateOld.Reset(false);
            }
            ~DraggedScope()
            {
                CExtControlBar::g_DragStateOld.Reset(true);
                CExtControlBar::g_DragStateOld.m_pBar = nullptr;
            }
        } dragged(&m_a);
        EXPECT_EQ(HTNOWHERE, ::SendMessageA(hMini, WM_NCHITTEST, 0, MAKELPARAM(200, 100)));
    }
}

// Other metrics from the look move the hit-test bands with them: side borders of 4, top and
// bottom borders of 6 and a caption of 20 (the caption's height is also the length of the
// corners along the top, bottom and sides).
TEST_F(MiniFrame, HitTestFollowsTheLooksBordersAndCaption)
{
    m_pPM->m_nBorderH = 4;
    m_pPM->m_nBorderV = 6;
    m_pPM->m_nCaption = 20;
    CExtMiniDockFrameWnd* pMini = FloatA(CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    const CRect W = Screen(hMini);
    ASSERT_GT(W.Width(), 120);
    ASSERT_GT(W.Height(), 80);
    const LONG L = W.left, T = W.top, R = W.right, B = W.bottom;
    struct Case { LONG x, y; LRESULT nHit; };
    const Case cases[] = {
        {L + 100, T + 5, HTTOP}, {L + 19, T + 5, HTTOPLEFT}, {L + 20, T + 5, HTTOP},
        {R - 6, T, HTTOPRIGHT}, {R - 7, T + 1, HTTOP},
        {L + 100, T + 6, HTCAPTION}, {L + 100, T + 25, HTCAPTION}, {L + 100, T + 26, HTCLIENT},
        {L + 3, T + 60, HTLEFT}, {L + 4, T + 60, HTCLIENT}, {L + 3, T + 19, HTTOPLEFT},
        {L + 3, T + 20, HTLEFT}, {L + 3, B - 20, HTBOTTOMLEFT}, {L + 3, B - 21, HTLEFT},
        {R - 4, T + 60, HTRIGHT}, {R - 5, T + 60, HTCLIENT},
        {L + 100, B - 6, HTBOTTOM}, {L + 100, B - 7, HTCLIENT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nHit, ::SendMessageA(hMini, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)))
            << c.x - L << "," << c.y - T;
}

TEST_F(MiniFrame, ResizingKeepsTheDraggedEdgeUnderTheCursor)
{
    CExtMiniDockFrameWnd* pMini = FloatA(CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    struct Case { const char* what; UINT nHit; CPoint ptPress; CPoint ptTo; CRect rcExpected; };
    const Case cases[] = {
        // By its outermost pixel the left edge follows the cursor exactly.
        {"left, outermost pixel", HTLEFT, {100, 180}, {60, 170}, {60, 100, 300, 250}},
        // Pressed two pixels inside the edge, the edge stays two pixels left of the cursor.
        {"left, inner pixel", HTLEFT, {102, 180}, {62, 170}, {60, 100, 300, 250}},
        {"bottom-right corner", HTBOTTOMRIGHT, {299, 249}, {349, 279}, {100, 100, 350, 280}},
        // The bar's minimum (60 x 40) and the frame round it hold.
        {"right edge far left", HTRIGHT, {299, 180}, {0, 180}, {100, 100, 166, 250}},
    };
    for (const Case& c : cases) {
        m_a.m_sizeFloated = CSize(194, 128);
        ::SetWindowPos(hMini, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        pMini->RecalcLayout();
        ASSERT_EQ(CRect(100, 100, 300, 250), Screen(hMini)) << c.what;
        ::SetCursorPos(c.ptTo.x, c.ptTo.y);
        PumpPending();   // the moves the cursor made reach the frame before the test's own
        CPoint ptClient = c.ptTo;
        ::ScreenToClient(hMini, &ptClient);
        ::PostMessageA(hMini, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
        ::PostMessageA(hMini, WM_LBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
        ::SendMessageA(hMini, WM_NCLBUTTONDOWN, c.nHit, MAKELPARAM(c.ptPress.x, c.ptPress.y));
        EXPECT_FALSE(pMini->IsResizing()) << c.what;
        EXPECT_NE(hMini, ::GetCapture()) << c.what;
        EXPECT_EQ(c.rcExpected, Screen(hMini)) << c.what;
        // The bar's floating size follows the frame.
        EXPECT_EQ(CSize(c.rcExpected.Width() - 6, c.rcExpected.Height() - 22), m_a.m_sizeFloated) << c.what;
        // The frame snaps to its bar again, and a later layout keeps the size.
        EXPECT_EQ(FWS_SNAPTOBARS, ::GetWindowLongA(hMini, GWL_STYLE) & FWS_SNAPTOBARS) << c.what;
        pMini->RecalcLayout();
        EXPECT_EQ(c.rcExpected.Size(), Screen(hMini).Size()) << c.what;
    }
}

TEST_F(MiniFrame, EscapeEndsTheResizingWhereItIs)
{
    CExtMiniDockFrameWnd* pMini = FloatA(CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    ::SetCursorPos(250, 280);
    PumpPending();
    CPoint ptClient(250, 280);
    ::ScreenToClient(hMini, &ptClient);
    ::PostMessageA(hMini, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
    ::PostMessageA(hMini, WM_KEYDOWN, VK_ESCAPE, 0);
    ::SendMessageA(hMini, WM_NCLBUTTONDOWN, HTBOTTOM, MAKELPARAM(200, 249));
    EXPECT_FALSE(pMini->IsResizing());
    EXPECT_EQ(CRect(100, 100, 300, 281), Screen(hMini));
    MSG msg;
    EXPECT_FALSE(::PeekMessageA(&msg, hMini, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
}

TEST_F(MiniFrame, KeptOnTheScreen)
{
    CExtMiniDockFrameWnd* pMini = FloatA(CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    const CRect rcArea = WorkArea(hMini);
    // Its caption would leave the bottom: pulled up so that the caption stays inside.
    ::SetWindowPos(hMini, nullptr, 300, rcArea.bottom - 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CPoint(300, rcArea.bottom - 16), Screen(hMini).TopLeft());
    // Fully above the work area: its top snaps to the area's top.
    ::SetWindowPos(hMini, nullptr, 320, rcArea.top - 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CPoint(320, rcArea.top), Screen(hMini).TopLeft());
    // Inside: left alone.
    ::SetWindowPos(hMini, nullptr, 340, rcArea.top + 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(CPoint(340, rcArea.top + 50), Screen(hMini).TopLeft());

    // Larger than the work area: shrunk back to it by its timer, and it stays so.
    ::SetWindowPos(hMini, nullptr, rcArea.left, rcArea.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_a.m_sizeFloated = CSize(rcArea.Width() + 300, rcArea.Height() + 200);
    pMini->RecalcLayout();
    EXPECT_TRUE(PumpUntil([&] { return Screen(hMini).Width() <= rcArea.Width(); }));
    EXPECT_EQ(rcArea.Size(), Screen(hMini).Size());
    pMini->RecalcLayout();
    EXPECT_EQ(rcArea.Size(), Screen(hMini).Size());
}

namespace {

// A bar that holds a dock bar of its own with pages in it (as a tabbed container does:
// only the selected page is visible).
class CContainerBar : public CMetricBar
{
public:
    CDockBar m_inner{FALSE};
};

} // namespace

TEST_F(MiniFrame, TheCaptionOfAContainerNamesItsVisiblePage)
{
    CContainerBar box;
    CMetricBar page1, page2;
    ASSERT_TRUE(m_frame.AddBar(box, "Ablage", 0x7901));
    ASSERT_TRUE(box.m_inner.Create(&box, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, 0x7910));
    ASSERT_TRUE(m_frame.AddBar(page1, "Seite 1", 0x7902));
    ASSERT_TRUE(m_frame.AddBar(page2, "Seite 2", 0x7903));
    ::SetParent(page1.GetSafeHwnd(), box.m_inner.GetSafeHwnd());
    ::SetParent(page2.GetSafeHwnd(), box.m_inner.GetSafeHwnd());
    box.m_inner.m_arrBars.Add(&page1);
    box.m_inner.m_arrBars.Add(&page2);
    box.m_inner.m_arrBars.Add(static_cast<void*>(nullptr));
    page1.m_pDockBar = page2.m_pDockBar = &box.m_inner;
    ::ShowWindow(page2.GetSafeHwnd(), SW_HIDE);

    box.m_sizeFloated = CSize(194, 128);
    box.FloatBar(120, 120);
    CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, box.GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    EXPECT_EQ(&page1, pMini->GetSingleVisibleBar());
    m_pPM->m_captions.clear();
    ::SendMessageA(pMini->GetSafeHwnd(), WM_NCPAINT, 0, 0);
    ASSERT_FALSE(m_pPM->m_captions.empty());
    EXPECT_EQ("Seite 1", m_pPM->m_captions.back());
    EXPECT_EQ(&page1, m_pPM->m_sources.back());

    // Another page selected: its text.
    ::ShowWindow(page1.GetSafeHwnd(), SW_HIDE);
    ::ShowWindow(page2.GetSafeHwnd(), SW_SHOW);
    ::SendMessageA(pMini->GetSafeHwnd(), WM_NCPAINT, 0, 0);
    EXPECT_EQ(&page2, pMini->GetSingleVisibleBar());
    EXPECT_EQ("Seite 2", m_pPM->m_captions.back());

    // Both visible: no single page; the container names the caption, and the record is
    // the frame's own (the look asks the frame for its bar).
    ::ShowWindow(page1.GetSafeHwnd(), SW_SHOW);
    EXPECT_EQ(nullptr, pMini->GetSingleVisibleBar());
    ::SendMessageA(pMini->GetSafeHwnd(), WM_NCPAINT, 0, 0);
    EXPECT_EQ("Ablage", m_pPM->m_captions.back());
    EXPECT_EQ(static_cast<CObject*>(pMini), m_pPM->m_sources.back());

    // A plain bar alone in its frame names it too.
    CExtMiniDockFrameWnd* pMiniA = FloatA(CPoint(400, 120));
    ASSERT_NE(nullptr, pMiniA);
    EXPECT_EQ(&m_a, pMiniA->GetSingleVisibleBar());
    EXPECT_EQ(&m_a, pMiniA->GetCaptionBar());
    CString strText;
    EXPECT_TRUE(pMiniA->GetCaptionText(strText));
    EXPECT_STREQ("Messwerte", strText);
    // The frame goes (with the floating container and its pages) while they still exist.
    m_frame.DestroyWindow();
}

TEST_F(MiniFrame, TheBarsCloseButtonInTheCaptionHidesTheBar)
{
    CExtMiniDockFrameWnd* pMini = FloatA(CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    ASSERT_GT(m_a.GetNcButtonCount(), 0);
    CExtBarNcAreaButton* pClose = m_a.GetNcButton(0);
    ASSERT_TRUE(pClose->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonClose)));
    ASSERT_TRUE(pClose->QueryVisible());
    // The button sits at the right end of the frame's caption.
    CRect rcCaption = pMini->GetCaptionRect();
    CRect rcIn;
    EXPECT_TRUE(rcIn.IntersectRect(pClose->m_rc, rcCaption) && rcIn == pClose->m_rc);
    EXPECT_GT(pClose->m_rc.left, rcCaption.CenterPoint().x);
    CPoint pt = pClose->m_rc.CenterPoint();
    pt.Offset(100, 100);
    const LRESULT nHit = ::SendMessageA(hMini, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    EXPECT_EQ(HTMINBUTTON, nHit);
    // The press does nothing by itself; the release clicks.
    ::SendMessageA(hMini, WM_NCLBUTTONDOWN, nHit, MAKELPARAM(pt.x, pt.y));
    EXPECT_TRUE(HasVisibleStyle(m_a.GetSafeHwnd()));
    ::SendMessageA(hMini, WM_NCLBUTTONUP, nHit, MAKELPARAM(pt.x, pt.y));
    PumpPending();
    EXPECT_FALSE(HasVisibleStyle(m_a.GetSafeHwnd()));
}

namespace {

// Writes the picture beside the test program (the build's bin folder).
void SaveBmp(const PrintedWindow& p, const char* strName)
{
    telvtest::WriteBmpFile(p.px, p.cx, p.cy, telvtest::BesideTestProgram(strName));
}

} // namespace

// The look: a caption band with the bar's text and its close button above the client area,
// framed by the border ring (toolkit_docking_mini_frame.bmp in the bin folder).
TEST_F(MiniFrame, PrintsItsCaptionAndBorders)
{
    CExtMiniDockFrameWnd* pMini = FloatA(CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    const PrintedWindow p = PrintWindowPixels(pMini->GetSafeHwnd(), PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN);
    ASSERT_EQ(200, p.cx);
    SaveBmp(p, "toolkit_docking_mini_frame.bmp");
    ASSERT_FALSE(m_pPM->m_captions.empty());
    EXPECT_EQ("Messwerte", m_pPM->m_captions.back());
    // The caption band differs from the border ring beside it and from the client area.
    const COLORREF clrCaption = p.At(100, 10);
    EXPECT_NE(clrCaption, p.At(100, 1));
    EXPECT_NE(clrCaption, p.At(100, 100));
    // The client area shows the bar's face all over, not the blank (black) canvas.
    int nBlank = 0;
    for (int y = 22; y < 147; ++y)
        for (int x = 3; x < 197; ++x)
            if (p.At(x, y) == RGB(0, 0, 0))
                ++nBlank;
    EXPECT_EQ(0, nBlank);
    EXPECT_EQ(p.At(100, 100), p.At(10, 140));
}

namespace {

// A tool-bar like bar of six 40 x 24 buttons that wraps into as many rows as its length
// asks for, and docks with markers.
class CWrapBar : public CTestFixedBar
{
public:
    CWrapBar() { m_size = CSize(240, 24); }
    bool IsDockMarkerMode() const override { return true; }
    CSize CalcDynamicLayout(int nLength, DWORD nMode) override
    {
        if (nLength < 0)
            return m_size;
        int nCols, nRows;
        if ((nMode & LM_LENGTHY) != 0) {
            nRows = std::max(1, std::min(6, nLength / 24));
            nCols = (6 + nRows - 1) / nRows;
        } else {
            nCols = std::max(1, std::min(6, nLength / 40));
        }
        nRows = (6 + nCols - 1) / nCols;
        const CSize size(nCols * 40, nRows * 24);
        if ((nMode & LM_COMMIT) != 0)
            m_size = size;
        return size;
    }
};

// True when window a lies above window b among the top-level windows.
bool IsAbove(HWND a, HWND b)
{
    for (HWND h = ::GetTopWindow(nullptr); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
        if (h == a)
            return true;
        if (h == b)
            return false;
    }
    return false;
}

} // namespace

// A fixed bar that docks with markers asks its layout for the size: dragging the left border
// wraps it into more rows with the frame staying at its right edge, dragging the top border
// works like the bottom one with the frame staying at its bottom edge.
TEST_F(MiniFrame, AFixedBarResizesThroughItsLayoutAnchoredAtTheOppositeEdge)
{
    CWrapBar w;
    ASSERT_TRUE(m_frame.AddBar(w, "Werkzeuge", 0x7901));
    w.FloatBar(100, 100);
    CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, w.GetParentFrame());
    ASSERT_NE(nullptr, pMini);
    pMini->RecalcLayout();
    const HWND hMini = pMini->GetSafeHwnd();
    // 240 x 24 in borders of 3 and a caption of 16.
    ASSERT_EQ(CRect(100, 100, 346, 146), Screen(hMini));
    struct Case { const char* what; UINT nHit; CPoint ptPress; CPoint ptTo; CRect rcExpected; CSize sizeBar; };
    const Case cases[] = {
        // 246 - 100 = 146 wide: 140 for the bar, three buttons a row, two rows; right edge kept.
        {"left border inward", HTLEFT, {100, 120}, {200, 120}, {220, 100, 346, 170}, {120, 48}},
        // A top drag of 20 leaves 50 - 22 = 28 for the bar: one row; bottom edge kept.
        {"top border downward", HTTOP, {280, 100}, {280, 120}, {220, 124, 466, 170}, {240, 24}},
        // A corner acts as the edge above or below it.
        {"bottom-left corner", HTBOTTOMLEFT, {220, 169}, {220, 199}, {220, 124, 346, 194}, {120, 48}},
    };
    for (const Case& c : cases) {
        CPoint ptClient = c.ptTo;
        ::ScreenToClient(hMini, &ptClient);
        ::SetCursorPos(c.ptTo.x, c.ptTo.y);
        PumpPending();
        ::PostMessageA(hMini, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptClient.x, ptClient.y));
        ::PostMessageA(hMini, WM_LBUTTONUP, 0, MAKELPARAM(ptClient.x, ptClient.y));
        ::SendMessageA(hMini, WM_NCLBUTTONDOWN, c.nHit, MAKELPARAM(c.ptPress.x, c.ptPress.y));
        EXPECT_FALSE(pMini->IsResizing()) << c.what;
        EXPECT_EQ(c.sizeBar, w.m_sizeFloated) << c.what;
        EXPECT_EQ(c.rcExpected, Screen(hMini)) << c.what;
        EXPECT_EQ(c.rcExpected.TopLeft(), w.m_ptFloatPos) << c.what;
    }
    w.DestroyWindow();
}

// The bar's own timer (its control id) brings the frame above other windows while the
// cursor is over it, and leaves the order alone while the cursor is elsewhere.
TEST_F(MiniFrame, TheBarsTimerBringsTheFrameToTheTopWhileTheCursorIsOverIt)
{
    CExtMiniDockFrameWnd* pMini = FloatA(CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "Anderes", WS_POPUP | WS_VISIBLE, CRect(500, 500, 560, 560),
                               nullptr, 0));
    ::SetFocus(m_frame.GetSafeHwnd());
    ASSERT_NE(nullptr, ::GetFocus());
    struct Case { const char* what; CPoint ptCursor; bool bOnTop; };
    const Case cases[] = {
        {"cursor elsewhere", {420, 420}, false},
        {"cursor over the caption", {200, 110}, true},
        {"cursor over the bar", {200, 200}, true},
    };
    for (const Case& c : cases) {
        ::SetWindowPos(other.GetSafeHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(IsAbove(other.GetSafeHwnd(), hMini)) << c.what;
        ::SetCursorPos(c.ptCursor.x, c.ptCursor.y);
        ::SendMessageA(hMini, WM_TIMER, 0x7900, 0);
        EXPECT_EQ(c.bOnTop, IsAbove(hMini, other.GetSafeHwnd())) << c.what;
    }
    other.DestroyWindow();
}

// A look that places the frame's client area itself decides it: the frame keeps the look's
// insets round the bar's floating size instead of its borders and caption.
TEST_F(MiniFrame, ALookThatShapesTheFrameGivesItsClientArea)
{
    m_pPM->m_bShapesFrames = true;
    m_pPM->m_rcInsets = CRect(4, 25, 6, 8);
    CExtMiniDockFrameWnd* pMini = FloatA(CPoint(100, 100));
    ASSERT_NE(nullptr, pMini);
    const HWND hMini = pMini->GetSafeHwnd();
    ::SetWindowPos(hMini, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const CRect rcWnd = Screen(hMini);
    EXPECT_EQ(CSize(194 + 10, 128 + 33), rcWnd.Size());
    CRect rcClient;
    ::GetClientRect(hMini, &rcClient);
    ::MapWindowPoints(hMini, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    EXPECT_EQ(CRect(rcWnd.left + 4, rcWnd.top + 25, rcWnd.right - 6, rcWnd.bottom - 8), rcClient);
    EXPECT_EQ(pMini, m_pPM->m_pShapedFrame);
    EXPECT_EQ(&m_a, m_pPM->m_pShapedBar);

    // Without it the borders and caption of the metrics are back.
    m_pPM->m_bShapesFrames = false;
    ::SetWindowPos(hMini, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    const CRect rcWndMetrics = Screen(hMini);
    EXPECT_EQ(CSize(200, 150), rcWndMetrics.Size());
    ::GetClientRect(hMini, &rcClient);
    ::MapWindowPoints(hMini, nullptr, reinterpret_cast<LPPOINT>(&rcClient), 2);
    EXPECT_EQ(CRect(rcWndMetrics.left + 3, rcWndMetrics.top + 19, rcWndMetrics.right - 3, rcWndMetrics.bottom - 3),
              rcClient);
}
