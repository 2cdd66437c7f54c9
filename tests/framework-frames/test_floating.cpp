// Floating bars and mini frames: resizing from borders and corners, the mini frame
// styles, activation kept in step with the owning frame, the delayed layout that idle
// processing runs for every frame of the thread, the layout notification hook, the
// floating-frame class check and the client area a frame promises its pane.
#include "framestest.h"

namespace {

const UINT kFlexId = 0xE8B0;

// A bar that lays itself out by length: a width gives the height 6000 / width, a height
// (LM_LENGTHY) gives the width 6000 / height; both at least 20 and at most 600.
class CFlexBar : public CControlBar {
public:
    CSize m_sizeCommitted{150, 40};
    static int Clamp(int n) { return std::min(600, std::max(20, n)); }
    BOOL Create(CWnd* pParent, UINT nID)
    {
        m_dwStyle = CBRS_TOP | CBRS_SIZE_DYNAMIC;
        return CWnd::Create(nullptr, "Flex", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID);
    }
    CSize CalcFixedLayout(BOOL, BOOL) override { return m_sizeCommitted; }
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override
    {
        if (nLength < 0 || (dwMode & LM_MRUWIDTH))
            return m_sizeCommitted;
        CSize size;
        if (dwMode & LM_LENGTHY) {
            size.cy = Clamp(nLength);
            size.cx = Clamp(6000 / size.cy);
        } else {
            size.cx = Clamp(nLength);
            size.cy = Clamp(6000 / size.cx);
        }
        if (dwMode & LM_COMMIT)
            m_sizeCommitted = size;
        return size;
    }
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

class CFloatFrame : public CFrameWnd {
public:
    CFlexBar m_wndFlex;
    CWnd m_wndClient;
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        if (CFrameWnd::OnCreate(lpcs) == -1)
            return -1;
        if (!m_wndFlex.Create(this, kFlexId))
            return -1;
        m_wndFlex.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndFlex);
        return 0;
    }
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override
    {
        return m_wndClient.Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)), "Inhalt",
                                  WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFloatFrame, CFrameWnd)
    ON_WM_CREATE()
END_MESSAGE_MAP()

// Counts the layouts a frame notifies.
class CCountingHook : public COleFrameHook {
public:
    int m_nLayouts = 0;
    void OnRecalcLayout() override { m_nLayouts++; }
};

class FloatingTest : public ::testing::Test {
protected:
    CFloatFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;

    void SetUp() override
    {
        PrepareTestApp();
        m_pFrame = new CFloatFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Schwebetest", WS_OVERLAPPEDWINDOW, CRect(30, 30, 630, 430)));
        m_hFrame = m_pFrame->m_hWnd;
        ::ShowWindow(m_hFrame, SW_SHOWNA);
        m_pFrame->RecalcLayout();
        PumpPending();
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        PumpPending();
    }
    CFlexBar& Flex() { return m_pFrame->m_wndFlex; }
    // Floats the bar at a screen point and answers its mini frame.
    CMiniDockFrameWnd* Float(CPoint pt)
    {
        m_pFrame->FloatControlBar(&Flex(), pt);
        HWND hMini = ::GetParent(::GetParent(Flex().m_hWnd));
        return DYNAMIC_DOWNCAST(CMiniDockFrameWnd, CWnd::FromHandlePermanent(hMini));
    }
    static CRect WindowRect(HWND h)
    {
        CRect r;
        ::GetWindowRect(h, &r);
        return r;
    }
    // Presses the left button on a border of the mini frame at ptFrom (screen), moves
    // to ptTo and releases there; the moves are queued for the resize loop first.
    void DragBorder(CMiniDockFrameWnd* pMini, UINT nHit, CPoint ptFrom, CPoint ptTo)
    {
        HWND hBar = Flex().m_hWnd;
        CPoint pt = ptTo;
        ::ScreenToClient(hBar, &pt);
        ::PostMessageA(hBar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        ::PostMessageA(hBar, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        ::SendMessageA(pMini->m_hWnd, WM_NCLBUTTONDOWN, nHit, MAKELPARAM(ptFrom.x, ptFrom.y));
        PumpPending();
    }
};

TEST_F(FloatingTest, ResizingFromEachCornerKeepsTheOppositeCorner)
{
    struct Case {
        UINT nHit;
        int dx, dy;
    } cases[] = {
        {HTTOPLEFT, -40, -25}, {HTTOPRIGHT, 60, -15}, {HTBOTTOMLEFT, -30, 20}, {HTBOTTOMRIGHT, 50, 30},
        {HTLEFT, -45, 0},      {HTTOP, 0, -20},
    };
    for (const Case& c : cases) {
        Flex().m_sizeCommitted = CSize(150, 40);
        CMiniDockFrameWnd* pMini = Float(CPoint(200, 200));
        ASSERT_NE(pMini, nullptr);
        pMini->RecalcLayout();
        ASSERT_TRUE(pMini->GetStyle() & WS_THICKFRAME);
        CRect before = WindowRect(pMini->m_hWnd);
        CRect bar = WindowRect(Flex().m_hWnd);
        CPoint from(c.nHit == HTTOPLEFT || c.nHit == HTBOTTOMLEFT || c.nHit == HTLEFT ? before.left : before.right - 1,
                    c.nHit == HTTOPLEFT || c.nHit == HTTOPRIGHT || c.nHit == HTTOP ? before.top : before.bottom - 1);
        DragBorder(pMini, c.nHit, from, from + CSize(c.dx, c.dy));
        CRect after = WindowRect(pMini->m_hWnd);
        CRect barAfter = WindowRect(Flex().m_hWnd);
        // The bar took the width (or, from the top, the height) the mouse asked for.
        if (c.nHit == HTTOP)
            EXPECT_EQ(barAfter.Height(), bar.Height() - c.dy) << c.nHit;
        else
            EXPECT_EQ(barAfter.Width(), bar.Width() + ((c.nHit == HTTOPLEFT || c.nHit == HTBOTTOMLEFT || c.nHit == HTLEFT) ? -c.dx : c.dx)) << c.nHit;
        EXPECT_NE(after.Size(), before.Size()) << c.nHit;
        // The edges the mouse did not move stay where they were.
        bool movesLeft = c.nHit == HTTOPLEFT || c.nHit == HTBOTTOMLEFT || c.nHit == HTLEFT;
        bool movesTop = c.nHit == HTTOPLEFT || c.nHit == HTTOPRIGHT || c.nHit == HTTOP;
        if (movesLeft)
            EXPECT_EQ(after.right, before.right) << c.nHit;
        else
            EXPECT_EQ(after.left, before.left) << c.nHit;
        if (movesTop)
            EXPECT_EQ(after.bottom, before.bottom) << c.nHit;
        else
            EXPECT_EQ(after.top, before.top) << c.nHit;
        m_pFrame->DockControlBar(&Flex());
        PumpPending();
    }
}

TEST_F(FloatingTest, MiniFrameStylesShapeTheBorderHits)
{
    CMiniFrameWnd* pMini = new CMiniFrameWnd;
    ASSERT_TRUE(pMini->CreateEx(0, nullptr, "Mini", WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_THICKFRAME,
                                CRect(300, 300, 500, 450), m_pFrame));
    ::ShowWindow(pMini->m_hWnd, SW_SHOWNA);
    HWND h = pMini->m_hWnd;
    // The style stays on the window; the sizing border comes with it.
    EXPECT_TRUE(pMini->GetStyle() & MFS_THICKFRAME);
    EXPECT_TRUE(pMini->GetStyle() & WS_THICKFRAME);
    CRect r = WindowRect(h);
    CPoint topLeft(r.left, r.top), bottomRight(r.right - 1, r.bottom - 1), left(r.left, r.CenterPoint().y);
    TITLEBARINFO tbi{};
    tbi.cbSize = sizeof tbi;
    auto hit = [&](CPoint pt) { return ::SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)); };
    struct Case {
        DWORD dwStyle;
        CPoint pt;
        LRESULT nHit;
    } cases[] = {
        {MFS_THICKFRAME, topLeft, HTTOPLEFT},
        {MFS_THICKFRAME, bottomRight, HTBOTTOMRIGHT},
        {MFS_THICKFRAME, left, HTLEFT},
        {MFS_4THICKFRAME, topLeft, HTTOP},
        {MFS_4THICKFRAME, bottomRight, HTBOTTOM},
        {MFS_4THICKFRAME, left, HTLEFT},
        {MFS_MOVEFRAME, topLeft, HTCAPTION},
        {MFS_MOVEFRAME, left, HTCAPTION},
    };
    for (const Case& c : cases) {
        pMini->ModifyStyle(MFS_THICKFRAME | MFS_4THICKFRAME | MFS_MOVEFRAME, c.dwStyle);
        EXPECT_EQ(hit(c.pt), c.nHit) << std::hex << c.dwStyle << " " << std::dec << c.pt.x << "," << c.pt.y;
    }
    ::DestroyWindow(h);
}

TEST_F(FloatingTest, SyncActiveMiniFramesFollowTheOwnersActivation)
{
    CMiniDockFrameWnd* pMini = Float(CPoint(250, 250));
    ASSERT_NE(pMini, nullptr);
    EXPECT_TRUE(pMini->GetStyle() & MFS_SYNCACTIVE);
    EXPECT_EQ(::GetWindow(pMini->m_hWnd, GW_OWNER), m_hFrame);
    // The frame's activation reaches its floating windows as WM_FLOATSTATUS.
    ::SendMessageA(m_hFrame, WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_TRUE(pMini->m_bActive);
    ::SendMessageA(m_hFrame, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(pMini->m_bActive);
    // Activation that moves to the mini frame keeps both drawn active.
    ::SendMessageA(m_hFrame, WM_ACTIVATE, WA_INACTIVE, (LPARAM)pMini->m_hWnd);
    EXPECT_TRUE(pMini->m_bActive);
    EXPECT_TRUE(m_pFrame->m_bFrameActive);
    ::SendMessageA(m_hFrame, WM_NCACTIVATE, FALSE, 0);
    EXPECT_TRUE(m_pFrame->m_bFrameActive);
    // Its own deactivation does not grey a synchronised caption.
    ::SendMessageA(pMini->m_hWnd, WM_NCACTIVATE, FALSE, 0);
    EXPECT_TRUE(pMini->m_bActive);
    ::SendMessageA(m_hFrame, WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(pMini->m_bActive);
    EXPECT_FALSE(m_pFrame->m_bFrameActive);
}

TEST_F(FloatingTest, IdleRunsTheDelayedLayoutOfMiniFrames)
{
    CMiniDockFrameWnd* pMini = Float(CPoint(220, 220));
    ASSERT_NE(pMini, nullptr);
    CRect before = WindowRect(pMini->m_hWnd);
    Flex().m_sizeCommitted = CSize(300, 60);
    pMini->DelayRecalcLayout();
    EXPECT_EQ(WindowRect(pMini->m_hWnd), before);
    CWinThread* pThread = AfxGetThread();
    ASSERT_NE(pThread, nullptr);
    pThread->OnIdle(0);
    CRect after = WindowRect(pMini->m_hWnd);
    EXPECT_EQ(after.Width() - before.Width(), 150);
    EXPECT_EQ(after.Height() - before.Height(), 20);
    EXPECT_EQ(pMini->m_nIdleFlags, 0u);
    // A hidden frame's layout waits.
    ::ShowWindow(pMini->m_hWnd, SW_HIDE);
    Flex().m_sizeCommitted = CSize(100, 30);
    pMini->DelayRecalcLayout();
    pThread->OnIdle(0);
    EXPECT_EQ(WindowRect(pMini->m_hWnd).Size(), after.Size());
}

// A mini frame fits itself round its bars while it has FWS_SNAPTOBARS, which it is created
// with. Without the style it keeps the size it is given and lays its dock bar out inside
// its client area as any frame lays out its bars: across the whole width, as high as the
// bar (cut to the client area), the bar keeping its own size. The caption follows the bar
// either way.
TEST_F(FloatingTest, AMiniFrameFitsItselfToItsBarsOnlyWhileItSnapsToThem)
{
    Flex().m_sizeCommitted = CSize(150, 40);
    CMiniDockFrameWnd* pMini = Float(CPoint(200, 200));
    ASSERT_NE(pMini, nullptr);
    const HWND hMini = pMini->m_hWnd, hDock = pMini->m_wndDockBar.m_hWnd;
    EXPECT_EQ(DWORD(FWS_SNAPTOBARS), pMini->GetStyle() & FWS_SNAPTOBARS);
    auto clientSize = [&] {
        CRect rc;
        ::GetClientRect(hMini, &rc);
        return rc.Size();
    };
    ASSERT_EQ(CSize(150, 40), clientSize());
    const CSize sizeNc = WindowRect(hMini).Size() - clientSize();
    ::SetWindowTextA(hMini, "");

    const CSize kNone(0, 0);
    struct Case {
        const char* what;
        bool bSnap;
        CSize sizeBar;      // the bar's size from now on
        CSize sizeGiven;    // a client size given to the frame before the layout, or none
        CSize sizeClient;   // the frame's client size after the layout
        CRect rcDock;       // the dock bar in the frame's client area
    };
    const Case cases[] = {
        {"snapping: a size given to the frame goes back to the bar", true, {150, 40}, {260, 90}, {150, 40},
         {0, 0, 150, 40}},
        {"snapping: the frame follows the bar", true, {180, 60}, kNone, {180, 60}, {0, 0, 180, 60}},
        {"not snapping: the size given stays", false, {180, 60}, {260, 90}, {260, 90}, {0, 0, 260, 60}},
        {"not snapping: the bar's new size leaves the frame alone", false, {170, 30}, kNone, {260, 90},
         {0, 0, 260, 30}},
        {"not snapping: a bar higher than the frame is cut", false, {170, 30}, {200, 20}, {200, 20},
         {0, 0, 200, 20}},
        {"snapping again: the next layout fits the frame to the bar", true, {170, 30}, kNone, {170, 30},
         {0, 0, 170, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pMini->ModifyStyle(c.bSnap ? 0 : FWS_SNAPTOBARS, c.bSnap ? FWS_SNAPTOBARS : 0);
        Flex().m_sizeCommitted = c.sizeBar;
        if (c.sizeGiven != kNone)
            ::SetWindowPos(hMini, nullptr, 0, 0, c.sizeGiven.cx + sizeNc.cx, c.sizeGiven.cy + sizeNc.cy,
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pMini->RecalcLayout();
        EXPECT_EQ(c.sizeClient, clientSize());
        EXPECT_EQ(c.rcDock, RectIn(hDock, hMini));
        EXPECT_EQ(CRect(CPoint(0, 0), c.sizeBar), RectIn(Flex().m_hWnd, hDock));
        EXPECT_EQ(CPoint(200, 200), WindowRect(hMini).TopLeft());
        char szText[32] = "";
        ::GetWindowTextA(hMini, szText, sizeof szText);
        EXPECT_STREQ("Flex", szText);
        ::SetWindowTextA(hMini, "");
    }
}

TEST_F(FloatingTest, LayoutNotifiesTheHookOnlyWhenAsked)
{
    CCountingHook hook;
    m_pFrame->m_pNotifyHook = &hook;
    m_pFrame->RecalcLayout(FALSE);
    EXPECT_EQ(hook.m_nLayouts, 0);
    m_pFrame->RecalcLayout(TRUE);
    EXPECT_EQ(hook.m_nLayouts, 1);
    // Delayed: notified when any request asked for it.
    m_pFrame->DelayRecalcLayout(FALSE);
    ::SendMessageA(m_hFrame, WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(hook.m_nLayouts, 1);
    m_pFrame->DelayRecalcLayout(FALSE);
    m_pFrame->DelayRecalcLayout(TRUE);
    ::SendMessageA(m_hFrame, WM_IDLEUPDATECMDUI, TRUE, 0);
    EXPECT_EQ(hook.m_nLayouts, 2);
    m_pFrame->m_pNotifyHook = nullptr;
}

TEST_F(FloatingTest, FloatingFrameOfAWrongClassIsAResourceError)
{
    m_pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CMiniFrameWnd);
    bool bThrown = false;
    try {
        m_pFrame->CreateFloatingFrame(CBRS_ALIGN_TOP);
    } catch (CResourceException* e) {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
    m_pFrame->m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    CMiniDockFrameWnd* pMini = m_pFrame->CreateFloatingFrame(CBRS_ALIGN_TOP);
    ASSERT_NE(pMini, nullptr);
    ::DestroyWindow(pMini->m_hWnd);
}

TEST_F(FloatingTest, RecalcParentAnswersThePanesClientAreaAfterTheBars)
{
    HWND hPane = m_pFrame->m_wndClient.m_hWnd;
    CRect rect(1, 2, 3, 4);
    LRESULT lr = ::SendMessageA(m_hFrame, WM_RECALCPARENT, 0, (LPARAM)&rect);
    EXPECT_NE(lr, 0);
    CRect client;
    ::GetClientRect(hPane, &client);
    EXPECT_EQ(rect, client);
    // Before the layout follows a hidden bar, the answer is already the coming area.
    int cyBar = WindowRect(Flex().m_hWnd).Height();
    ::ShowWindow(Flex().m_hWnd, SW_HIDE);
    ::SendMessageA(m_hFrame, WM_RECALCPARENT, 0, (LPARAM)&rect);
    EXPECT_EQ(rect.Width(), client.Width());
    EXPECT_GE(rect.Height(), client.Height() + cyBar);
    m_pFrame->RecalcLayout();
    ::GetClientRect(hPane, &client);
    EXPECT_EQ(rect, client);
    // Without a rectangle there is nothing to answer.
    EXPECT_EQ(::SendMessageA(m_hFrame, WM_RECALCPARENT, 0, 0), 0);
}

}  // namespace

namespace {

// The archive bytes of a dock state, written out value by value.
struct Bytes {
    std::vector<BYTE> v;
    Bytes& D(DWORD x)
    {
        for (int i = 0; i < 4; i++)
            v.push_back((BYTE)(x >> (8 * i)));
        return *this;
    }
    Bytes& W(WORD x)
    {
        v.push_back((BYTE)x);
        v.push_back((BYTE)(x >> 8));
        return *this;
    }
};

std::vector<BYTE> Store(CDockState& state)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        state.Serialize(ar);
        ar.Close();
    }
    std::vector<BYTE> v((size_t)file.GetLength());
    file.SeekToBegin();
    file.Read(v.data(), (UINT)v.size());
    return v;
}

void Load(CDockState& state, const std::vector<BYTE>& v)
{
    CMemFile file;
    file.Write(v.data(), (UINT)v.size());
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    state.Serialize(ar);
}

CSize Screen()
{
    return CSize(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
}

TEST(DockStateStream, TwoBarLayoutIsWrittenFieldByField)
{
    CDockState state;
    CControlBarInfo* pDock = new CControlBarInfo;
    pDock->m_nBarID = AFX_IDW_DOCKBAR_TOP;
    pDock->m_bDockBar = TRUE;
    pDock->m_bVisible = TRUE;
    pDock->m_bHorz = TRUE;
    pDock->m_arrBarID.Add((void*)(DWORD_PTR)0xE8A0);
    pDock->m_arrBarID.Add(nullptr);
    pDock->m_arrBarID.Add((void*)(DWORD_PTR)(0xE8A1 | 0x10000));   // a place holder
    CControlBarInfo* pBar = new CControlBarInfo;
    pBar->m_nBarID = 0xE8A0;
    pBar->m_bVisible = TRUE;
    pBar->m_bHorz = TRUE;
    pBar->m_pointPos = CPoint(2, 3);
    pBar->m_nMRUWidth = 120;
    pBar->m_bDocking = TRUE;
    pBar->m_uMRUDockID = AFX_IDW_DOCKBAR_LEFT;
    pBar->m_rectMRUDockPos = CRect(1, 2, 30, 40);
    pBar->m_dwMRUFloatStyle = CBRS_ALIGN_TOP;
    pBar->m_ptMRUFloatPos = CPoint(50, 60);
    state.m_arrBarInfo.Add(pDock);
    state.m_arrBarInfo.Add(pBar);

    Bytes want;
    want.D(2).D(Screen().cx).D(Screen().cy).W(2);
    // the dock bar: id, visible, floating, horizontal, position, MRU width, docking, ids
    want.D(0xE81B).D(1).D(0).D(1).D(0).D(0).D(32767).D(0).W(3).D(0xE8A0).D(0).D(0x1E8A1);
    // the bar, with its dock context's places
    want.D(0xE8A0).D(1).D(0).D(1).D(2).D(3).D(120).D(1);
    want.D(0xE81C).D(1).D(2).D(30).D(40).D(0x2000).D(50).D(60).W(0);
    EXPECT_EQ(Store(state), want.v);

    // Read back at the same screen size: the same values.
    CDockState loaded;
    Load(loaded, want.v);
    ASSERT_EQ(loaded.m_arrBarInfo.GetSize(), 2);
    auto* p = static_cast<CControlBarInfo*>(loaded.m_arrBarInfo[1]);
    EXPECT_EQ(p->m_pointPos, CPoint(2, 3));
    EXPECT_EQ(p->m_rectMRUDockPos, CRect(1, 2, 30, 40));
    EXPECT_EQ(p->m_ptMRUFloatPos, CPoint(50, 60));
    EXPECT_EQ(p->m_uMRUDockID, (UINT)AFX_IDW_DOCKBAR_LEFT);
    auto* d = static_cast<CControlBarInfo*>(loaded.m_arrBarInfo[0]);
    EXPECT_TRUE(d->m_bDockBar);
    ASSERT_EQ(d->m_arrBarID.GetSize(), 3);
    EXPECT_EQ((DWORD)(DWORD_PTR)d->m_arrBarID[2], 0x1E8A1u);
}

TEST(DockStateStream, PositionsSavedAtAnotherScreenSizeAreScaled)
{
    CSize now = Screen();
    Bytes b;
    b.D(2).D(now.cx / 2).D(now.cy / 2).W(1);
    b.D(0xE8A0).D(1).D(1).D(1).D(100).D(50).D(80).D(1);
    b.D(0xE81B).D(30).D(40).D(130).D(90).D(0x2000).D(10).D(20).W(0);
    CDockState state;
    Load(state, b.v);
    ASSERT_EQ(state.m_arrBarInfo.GetSize(), 1);
    auto* p = static_cast<CControlBarInfo*>(state.m_arrBarInfo[0]);
    EXPECT_EQ(p->m_pointPos, CPoint(200, 100));
    EXPECT_EQ(p->m_ptMRUFloatPos, CPoint(20, 40));
    // A rectangle moves and keeps its size.
    EXPECT_EQ(p->m_rectMRUDockPos, CRect(60, 80, 160, 130));
    EXPECT_EQ(p->m_nMRUWidth, 80u);
    // A version-1 state has neither screen size nor MRU fields and is not scaled.
    Bytes old;
    old.D(1).W(1).D(0xE8A0).D(1).D(0).D(1).D(7).D(8).W(0);
    CDockState v1;
    Load(v1, old.v);
    ASSERT_EQ(v1.m_arrBarInfo.GetSize(), 1);
    EXPECT_EQ(static_cast<CControlBarInfo*>(v1.m_arrBarInfo[0])->m_pointPos, CPoint(7, 8));
    EXPECT_EQ(v1.GetVersion(), 2u);
}

}  // namespace

TEST_F(FloatingTest, DockStateLoadedAtAnotherScreenSizeMovesTheFloatingBar)
{
    CMiniDockFrameWnd* pMini = Float(CPoint(150, 120));
    ASSERT_NE(pMini, nullptr);
    CDockState state;
    m_pFrame->GetDockState(state);
    // The members the state is made of: the floating dock bar answers its mini frame.
    CControlBarInfo info;
    pMini->m_wndDockBar.GetBarInfo(&info);
    EXPECT_TRUE(info.m_bDockBar);
    EXPECT_TRUE(info.m_bFloating);
    EXPECT_EQ(info.m_pointPos, CPoint(150, 120));
    ASSERT_EQ(info.m_arrBarID.GetSize(), 2);
    EXPECT_EQ((UINT)(DWORD_PTR)info.m_arrBarID[0], kFlexId);
    std::vector<BYTE> v = Store(state);
    // As if saved on a screen half as wide and high.
    DWORD half[2] = {(DWORD)Screen().cx / 2, (DWORD)Screen().cy / 2};
    memcpy(v.data() + 4, half, 8);
    m_pFrame->DockControlBar(&Flex());
    PumpPending();
    ASSERT_FALSE(Flex().IsFloating());
    CDockState loaded;
    Load(loaded, v);
    m_pFrame->SetDockState(loaded);
    PumpPending();
    ASSERT_TRUE(Flex().IsFloating());
    CRect r = WindowRect(::GetParent(::GetParent(Flex().m_hWnd)));
    EXPECT_EQ(r.TopLeft(), CPoint(300, 240));
    EXPECT_TRUE(::IsWindowVisible(::GetParent(::GetParent(Flex().m_hWnd))));
}
