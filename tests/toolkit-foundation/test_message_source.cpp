// One window per frame passes system changes on to the paint manager: the frame's toolkit
// status bar, else its first outer dock bar, else any window; built from real frames.
#include <gtest/gtest.h>

#include "CExtDockBar.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtStatusControlBar.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

namespace {

class SourceFrame
{
public:
    SourceFrame()
    {
        m_pFrame = new CFrameWnd;   // deletes itself when its window goes
        m_bCreated = m_pFrame->Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW,
                                      CRect(0, 0, 400, 300)) != FALSE;
        if (m_bCreated)
            m_bCreated = m_view.Create(nullptr, "Ansicht", WS_CHILD | WS_VISIBLE,
                                       CRect(0, 0, 100, 100), m_pFrame, AFX_IDW_PANE_FIRST)
                != FALSE;
    }
    ~SourceFrame()
    {
        if (m_pFrame->GetSafeHwnd() != nullptr)
            m_pFrame->DestroyWindow();
    }
    CFrameWnd* m_pFrame;
    CWnd m_view;
    bool m_bCreated;
};

// A bar that docks and floats at one fixed size.
class FloatingBar : public CControlBar
{
public:
    BOOL CreateIn(CWnd* pParent, UINT nID)
    {
        m_dwStyle = CBRS_TOP;
        return CWnd::Create(nullptr, "Leiste", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0),
                            pParent, nID);
    }
    CSize CalcFixedLayout(BOOL, BOOL) override { return CSize(60, 20); }
    CSize CalcDynamicLayout(int, DWORD) override { return CSize(60, 20); }
};

bool CreateDockBar(CDockBar& bar, CFrameWnd* pFrame, UINT nId)
{
    static const struct { UINT nId; DWORD dwStyle; } s_sides[] = {
        { AFX_IDW_DOCKBAR_TOP, CBRS_TOP }, { AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM },
        { AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT }, { AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT },
    };
    DWORD dwStyle = 0;
    for (const auto& s : s_sides)
        if (s.nId == nId)
            dwStyle = s.dwStyle;
    return bar.Create(pFrame, WS_CHILD | WS_VISIBLE | dwStyle, nId) != FALSE;
}

} // namespace

TEST(MessageSourceWindow, TheToolkitStatusBarAnswersForItsFrame)
{
    SourceFrame f;
    ASSERT_TRUE(f.m_bCreated);
    CExtStatusControlBar status;
    ASSERT_TRUE(status.Create(f.m_pFrame));
    ASSERT_EQ(&status, f.m_pFrame->GetControlBar(AFX_IDW_STATUS_BAR));
    CExtDockOuterBar top;
    ASSERT_TRUE(CreateDockBar(top, f.m_pFrame, AFX_IDW_DOCKBAR_TOP));

    CExtPaintManagerAutoPtr& h = g_PaintManagerHolder;
    EXPECT_TRUE(h.IsMessageSourceWindow(&status));
    EXPECT_FALSE(h.IsMessageSourceWindow(f.m_pFrame));
    EXPECT_FALSE(h.IsMessageSourceWindow(&f.m_view));
    EXPECT_FALSE(h.IsMessageSourceWindow(&top));

    // Without forwarding nobody answers, not even the status bar.
    h.m_bForwardSystemMessages = false;
    EXPECT_FALSE(h.IsMessageSourceWindow(&status));
    h.m_bForwardSystemMessages = true;

    // Gone, the first outer dock bar takes over.
    status.DestroyWindow();
    EXPECT_TRUE(h.IsMessageSourceWindow(&top));
    EXPECT_FALSE(h.IsMessageSourceWindow(&f.m_view));
    // A status bar of another class at the status bar's id does not count.
    CStatusBar plain;
    ASSERT_TRUE(plain.Create(f.m_pFrame));
    EXPECT_TRUE(h.IsMessageSourceWindow(&top));
    EXPECT_FALSE(h.IsMessageSourceWindow(&plain));
    plain.DestroyWindow();
    top.DestroyWindow();
}

TEST(MessageSourceWindow, OuterDockBarsInTheirOrder)
{
    // Which bar exists at which side -> which side answers (top, bottom, left, right).
    struct Row { bool bTop, bBottom, bLeft, bRight; int nAnswer; };
    const Row rows[] = {
        { true, true, true, true, 0 },
        { false, true, true, true, 1 },
        { false, false, true, true, 2 },
        { false, false, false, true, 3 },
        { false, false, false, false, -1 },
    };
    const UINT ids[] = { AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT,
                         AFX_IDW_DOCKBAR_RIGHT };
    for (const Row& r : rows) {
        SourceFrame f;
        ASSERT_TRUE(f.m_bCreated);
        const bool present[] = { r.bTop, r.bBottom, r.bLeft, r.bRight };
        CExtDockOuterBar outer[4];
        CDockBar plain[4];
        // Sides without a toolkit dock bar still have the framework's plain one.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(CreateDockBar(present[i] ? static_cast<CDockBar&>(outer[i]) : plain[i],
                                      f.m_pFrame, ids[i]));
        SCOPED_TRACE(testing::Message() << "answer " << r.nAnswer);
        for (int i = 0; i < 4; ++i) {
            CDockBar* pBar = present[i] ? static_cast<CDockBar*>(&outer[i]) : &plain[i];
            EXPECT_EQ(r.nAnswer < 0 || i == r.nAnswer,
                      g_PaintManagerHolder.IsMessageSourceWindow(pBar)) << i;
        }
        // With no toolkit bar at all every window of the frame may pass changes on.
        EXPECT_EQ(r.nAnswer < 0, g_PaintManagerHolder.IsMessageSourceWindow(&f.m_view));
        EXPECT_EQ(r.nAnswer < 0, g_PaintManagerHolder.IsMessageSourceWindow(f.m_pFrame));
        for (int i = 0; i < 4; ++i) {
            outer[i].DestroyWindow();
            plain[i].DestroyWindow();
        }
    }
}

TEST(MessageSourceWindow, WindowsOutsideFramesAndInMiniFrames)
{
    CExtPaintManagerAutoPtr& h = g_PaintManagerHolder;
    EXPECT_TRUE(h.IsMessageSourceWindow(nullptr));

    CWnd popup;
    ASSERT_TRUE(popup.CreateEx(0, AfxRegisterWndClass(0), "Allein", WS_POPUP,
                               CRect(0, 0, 50, 50), nullptr, 0));
    EXPECT_TRUE(h.IsMessageSourceWindow(&popup));
    popup.DestroyWindow();

    // A mini frame answers for itself even beside a frame with a status bar.
    SourceFrame f;
    ASSERT_TRUE(f.m_bCreated);
    CExtStatusControlBar status;
    ASSERT_TRUE(status.Create(f.m_pFrame));
    CMiniFrameWnd* pMini = new CMiniFrameWnd;
    ASSERT_TRUE(pMini->Create(nullptr, "Mini", WS_POPUP | WS_CAPTION, CRect(0, 0, 80, 60),
                              f.m_pFrame));
    CWnd inMini;
    ASSERT_TRUE(inMini.Create(nullptr, "Kind", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10),
                              pMini, 1));
    EXPECT_TRUE(h.IsMessageSourceWindow(pMini));
    EXPECT_TRUE(h.IsMessageSourceWindow(&inMini));
    EXPECT_FALSE(h.IsMessageSourceWindow(&f.m_view));
    inMini.DestroyWindow();
    pMini->DestroyWindow();
    status.DestroyWindow();
}

TEST(MessageSourceWindow, OnlyTheSourceWindowRefreshesThePaintManager)
{
    SourceFrame f;
    ASSERT_TRUE(f.m_bCreated);
    CExtStatusControlBar status;
    ASSERT_TRUE(status.Create(f.m_pFrame));
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    ASSERT_NE(nullptr, pPM);
    // A refresh puts the live system colours back into the table.
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
    pPM->SetColorAt(RGB(1, 2, 3), COLOR_BTNFACE);
    EXPECT_FALSE(g_PaintManagerHolder.OnSysColorChange(&f.m_view));
    EXPECT_FALSE(g_PaintManagerHolder.OnThemeChanged(f.m_pFrame, 0, 0));
    EXPECT_EQ(RGB(1, 2, 3), pPM->m_arrColors[COLOR_BTNFACE]);
    EXPECT_TRUE(g_PaintManagerHolder.OnSysColorChange(&status));
    EXPECT_EQ(clrFace, pPM->m_arrColors[COLOR_BTNFACE]);
    status.DestroyWindow();
}

TEST(MessageSourceWindow, FloatingBarsSpeakForTheFrameTheyBelongTo)
{
    // Floated in the toolkit's mini frame a bar belongs to its frame, whose status bar
    // answers; in the framework's plain mini frame it answers for itself.
    struct Row { CRuntimeClass* pFloatingClass; bool bFloatingAnswers; };
    const Row rows[] = {
        { RUNTIME_CLASS(CExtMiniDockFrameWnd), false },
        { RUNTIME_CLASS(CMiniDockFrameWnd), true },
    };
    for (const Row& r : rows) {
        SourceFrame f;
        ASSERT_TRUE(f.m_bCreated);
        CExtStatusControlBar status;
        ASSERT_TRUE(status.Create(f.m_pFrame));
        FloatingBar bar;
        ASSERT_TRUE(bar.CreateIn(f.m_pFrame, 0xE800 + 30));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        f.m_pFrame->EnableDocking(CBRS_ALIGN_ANY);
        f.m_pFrame->m_pFloatingFrameClass = r.pFloatingClass;
        f.m_pFrame->FloatControlBar(&bar, CPoint(300, 200));
        CFrameWnd* pMini = bar.GetParentFrame();
        ASSERT_NE(nullptr, pMini);
        SCOPED_TRACE(r.pFloatingClass->m_lpszClassName);
        ASSERT_EQ(r.pFloatingClass, pMini->GetRuntimeClass());
        EXPECT_EQ(r.bFloatingAnswers, g_PaintManagerHolder.IsMessageSourceWindow(&bar));
        EXPECT_EQ(r.bFloatingAnswers, g_PaintManagerHolder.IsMessageSourceWindow(pMini));
        EXPECT_TRUE(g_PaintManagerHolder.IsMessageSourceWindow(&status));
        bar.DestroyWindow();
        status.DestroyWindow();
    }
}
