// Tip windows: the same target twice, the two show delays and the quick redisplay within a
// second, placement under the cursor or under the target and the flip at the screen edge,
// the balloon's size with its tail, key tips of disabled commands and their showing again,
// the screen tip window, and the tip text of a window command.
#include "menutest_util.h"

#include <CExtPopupMenuTipWnd.h>

using namespace menutest;

namespace {

class TipWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::GetCursorPos(&m_ptCursor);
        ::SetCursorPos(5, 5);
        ASSERT_TRUE(m_frame.CreateAt(60, 60, 400, 300));
        MONITORINFO mi = {sizeof(mi), {}, {}, 0};
        ::GetMonitorInfoA(::MonitorFromPoint(POINT{100, 100}, MONITOR_DEFAULTTOPRIMARY), &mi);
        m_rcWork = mi.rcWork;
        m_tip.m_hTipFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        m_tip.SetText("Hallo Welt");
    }
    void TearDown() override
    {
        m_tip.Hide();
        if (m_tip.GetSafeHwnd() != nullptr)
            m_tip.DestroyWindow();
        m_frame.DestroyWindow();
        Pump();
        ::SetCursorPos(m_ptCursor.x, m_ptCursor.y);
    }
    static RECT WindowRect(CWnd& w)
    {
        RECT rc;
        ::GetWindowRect(w.GetSafeHwnd(), &rc);
        return rc;
    }
    SIZE TextSize(LPCTSTR s)
    {
        HDC hDC = ::GetDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        RECT rc = {0, 0, 0, 0};
        ::DrawTextA(hDC, s, -1, &rc, DT_CALCRECT);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        return SIZE{rc.right, rc.bottom};
    }

    POINT m_ptCursor = {0, 0};
    RECT m_rcWork = {};
    ReceiverFrame m_frame;
    CExtPopupMenuTipWnd m_tip;
};

} // namespace

TEST_F(TipWindows, TheSameTargetTwiceReturnsAtOnce)
{
    m_tip.SetTipKind(6);
    const RECT rc = {200, 200, 300, 220};
    ASSERT_TRUE(m_tip.Show(&m_frame, rc));
    EXPECT_EQ(500u, m_tip.GetPendingShowDelay());
    const RECT rcWnd = WindowRect(m_tip);
    m_tip.m_nPeriodDelayShowNormal = 999;
    ASSERT_TRUE(m_tip.Show(&m_frame, rc));
    EXPECT_EQ(500u, m_tip.GetPendingShowDelay());   // untouched: nothing was redone
    const RECT rcAgain = WindowRect(m_tip);
    EXPECT_TRUE(::EqualRect(&rcWnd, &rcAgain));
    // Kind 0 never shows; tips switched off hide and report success.
    m_tip.SetTipKind(0);
    EXPECT_TRUE(m_tip.Show(&m_frame, RECT{0, 0, 10, 10}));
    EXPECT_FALSE(::IsWindowVisible(m_tip.GetSafeHwnd()));
}

TEST_F(TipWindows, NormalAndQuickDelaysAndTheQuickRedisplayWithinASecond)
{
    m_tip.SetTipKind(6);
    m_tip.m_nTipFlags |= 0x01;   // stays although the cursor is elsewhere
    ASSERT_TRUE(m_tip.Show(&m_frame, RECT{200, 200, 300, 220}));
    EXPECT_EQ(500u, m_tip.GetPendingShowDelay());
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(m_tip.GetSafeHwnd()) != FALSE; }, 2000));
    // Another target while visible: 20 ms.
    ASSERT_TRUE(m_tip.Show(&m_frame, RECT{200, 240, 300, 260}));
    EXPECT_EQ(20u, m_tip.GetPendingShowDelay());
    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(m_tip.GetSafeHwnd()) != FALSE; }, 2000));
    // Hidden just now: a tip asked for within a second is quick as well.
    m_tip.Hide();
    ASSERT_TRUE(m_tip.Show(&m_frame, RECT{200, 280, 300, 300}));
    EXPECT_EQ(20u, m_tip.GetPendingShowDelay());
    // A tip that was never on the screen waits the normal delay.
    CExtPopupMenuTipWnd fresh;
    fresh.SetText("Neu");
    fresh.SetTipKind(6);
    ASSERT_TRUE(fresh.Show(&m_frame, RECT{200, 280, 300, 300}));
    EXPECT_EQ(500u, fresh.GetPendingShowDelay());
    fresh.Hide();
}

namespace {

// A tip whose last time on the screen can be put back into the past.
class AgedTip : public CExtPopupMenuTipWnd
{
public:
    void Age(DWORD dwMs) { m_dwLastDisplayTime -= dwMs; }
};

} // namespace

// The quick redisplay lasts one second from the last time the tip was on the screen: asked
// for again at that age or younger the tip comes after 20 ms, older after 500 ms.
TEST_F(TipWindows, TheQuickRedisplayEndsOneSecondAfterTheTipWasShown)
{
    struct Row { DWORD dwAge; UINT nExpected; };
    const Row rows[] = {{0, 20}, {800, 20}, {1100, 500}, {5000, 500}};
    for (const Row& r : rows) {
        AgedTip tip;
        tip.m_hTipFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        tip.SetText("Hallo Welt");
        tip.SetTipKind(6);
        tip.m_nTipFlags |= 0x01;   // stays although the cursor is elsewhere
        ASSERT_TRUE(tip.Show(&m_frame, RECT{200, 200, 300, 220}));
        ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(tip.GetSafeHwnd()) != FALSE; }, 2000)) << r.dwAge;
        tip.Hide();
        tip.Age(r.dwAge);
        ASSERT_TRUE(tip.Show(&m_frame, RECT{200, 240, 300, 260}));
        EXPECT_EQ(r.nExpected, tip.GetPendingShowDelay()) << r.dwAge;
        tip.Hide();
        if (tip.GetSafeHwnd() != nullptr)
            tip.DestroyWindow();
    }
}

TEST_F(TipWindows, RectanglesGoUnderTheCursorOr13PixelsUnderTheTargetAndFlipAtTheEdge)
{
    m_tip.SetTipKind(6);
    const RECT rc = {200, 200, 300, 220};
    // The cursor outside the target: 13 pixels under it, at its centre.
    ::SetCursorPos(5, 5);
    ASSERT_TRUE(m_tip.Show(&m_frame, rc, true));
    RECT w = WindowRect(m_tip);
    EXPECT_EQ(250, w.left);
    EXPECT_EQ(233, w.top);
    EXPECT_EQ(0, m_tip.GetFlipFlags());
    // The cursor inside: at the cursor, under it.
    m_tip.Hide();
    ::SetCursorPos(230, 210);
    ASSERT_TRUE(m_tip.Show(&m_frame, rc, true));
    w = WindowRect(m_tip);
    EXPECT_EQ(230, w.left);
    EXPECT_GT(w.top, 210);
    EXPECT_GE(w.top, 220);
    // Kind 8: above the target.
    m_tip.Hide();
    ::SetCursorPos(5, 5);
    m_tip.SetTipKind(8);
    ASSERT_TRUE(m_tip.Show(&m_frame, rc, true));
    w = WindowRect(m_tip);
    EXPECT_EQ(rc.top - 3, w.bottom);
    // At the right edge of the screen the tip moves to the left of the target's centre.
    m_tip.Hide();
    m_tip.SetTipKind(6);
    const RECT rcEdge = {m_rcWork.right - 40, 300, m_rcWork.right - 10, 320};
    ASSERT_TRUE(m_tip.Show(&m_frame, rcEdge, true));
    w = WindowRect(m_tip);
    EXPECT_NE(0, m_tip.GetFlipFlags() & 0x01);
    EXPECT_LE(w.right, (rcEdge.left + rcEdge.right) / 2);
    EXPECT_LE(w.right, m_rcWork.right);
    // At the bottom: above the target.
    m_tip.Hide();
    const RECT rcBottom = {300, m_rcWork.bottom - 20, 400, m_rcWork.bottom - 5};
    ASSERT_TRUE(m_tip.Show(&m_frame, rcBottom, true));
    w = WindowRect(m_tip);
    EXPECT_NE(0, m_tip.GetFlipFlags() & 0x02);
    EXPECT_LE(w.bottom, rcBottom.top);
}

TEST_F(TipWindows, TheBalloonIsTheTextWithItsCornersAndTheTail)
{
    const SIZE t = TextSize("Hallo Welt");
    struct Row { int nKind; int cxExtra; int cyText; };
    // Kind 1 adds the icon (5 + 16 wide) and is at least as high as it.
    const Row rows[] = {{2, 0, t.cy}, {1, 5 + 16, std::max(t.cy, 16L)}};
    for (const Row& r : rows) {
        m_tip.Hide();
        m_tip.SetTipKind(r.nKind);
        ASSERT_TRUE(m_tip.Show(&m_frame, RECT{400, 400, 480, 420}, true));
        const RECT w = WindowRect(m_tip);
        EXPECT_EQ(t.cx + 2 * 12 + r.cxExtra, w.right - w.left) << r.nKind;
        EXPECT_EQ(r.cyText + 2 * 10 + 25, w.bottom - w.top) << r.nKind;
        // The tail's tip lands on the target's corner, inset by six pixels: the window ends a
        // corner beyond it.
        EXPECT_EQ(406 + 12, w.right) << r.nKind;
        EXPECT_EQ(406 + 10, w.bottom) << r.nKind;
    }
}

TEST_F(TipWindows, KeyTipsOfDisabledCommandsAreHalfTransparent)
{
    for (bool bEnabled : {true, false}) {
        CExtPopupKeyTipWnd key;
        ASSERT_TRUE(key.ShowAt(&m_frame, 300, 300, "K", bEnabled));
        ASSERT_TRUE(::IsWindowVisible(key.GetSafeHwnd()));
        BYTE nAlpha = 0;
        DWORD dwFlags = 0;
        ASSERT_TRUE(::GetLayeredWindowAttributes(key.GetSafeHwnd(), nullptr, &nAlpha, &dwFlags));
        EXPECT_EQ(bEnabled ? 255 : 128, nAlpha);
        const RECT w = WindowRect(key);
        EXPECT_LE(std::abs((w.left + w.right) / 2 - 300), 1);
        EXPECT_LE(std::abs((w.top + w.bottom) / 2 - 300), 1);
        key.Hide();
        key.DestroyWindow();
    }
}

// A bar narrows its key tips by hiding the labels the typed keys no longer fit; showing the
// tips again at the same points brings those labels back, with the keys and the state given
// now, alone or in a batch.
TEST_F(TipWindows, AKeyTipHiddenByTypedKeysShowsAgainAtTheSamePoint)
{
    CExtPopupKeyTipWnd key;
    ASSERT_TRUE(key.ShowAt(&m_frame, 300, 300, "BW", true));
    ASSERT_TRUE(::IsWindowVisible(key.GetSafeHwnd()));
    const RECT rcWide = WindowRect(key);
    ::ShowWindow(key.GetSafeHwnd(), SW_HIDE);
    ASSERT_TRUE(key.ShowAt(&m_frame, 300, 300, "BW", true));
    EXPECT_TRUE(::IsWindowVisible(key.GetSafeHwnd()));
    const RECT rcAgain = WindowRect(key);
    EXPECT_TRUE(::EqualRect(&rcWide, &rcAgain));

    ::ShowWindow(key.GetSafeHwnd(), SW_HIDE);
    HDWP hDefer = ::BeginDeferWindowPos(1);
    ASSERT_NE(nullptr, hDefer);
    ASSERT_TRUE(key.ShowAt(&m_frame, 300, 300, "W", false, &hDefer));
    ASSERT_NE(nullptr, hDefer);
    ASSERT_TRUE(::EndDeferWindowPos(hDefer));
    EXPECT_TRUE(::IsWindowVisible(key.GetSafeHwnd()));
    EXPECT_STREQ("W", key.GetText());
    BYTE nAlpha = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(key.GetSafeHwnd(), nullptr, &nAlpha, nullptr));
    EXPECT_EQ(128, nAlpha);
    const RECT rcNarrow = WindowRect(key);
    EXPECT_LT(rcNarrow.right - rcNarrow.left, rcWide.right - rcWide.left);
    EXPECT_LE(std::abs((rcNarrow.left + rcNarrow.right) / 2 - 300), 1);

    // A label that stays visible and unchanged is left as it is.
    const HWND hWnd = key.GetSafeHwnd();
    ASSERT_TRUE(key.ShowAt(&m_frame, 300, 300, "W", false));
    EXPECT_EQ(hWnd, key.GetSafeHwnd());
    EXPECT_TRUE(::IsWindowVisible(hWnd));
    key.Hide();
    key.DestroyWindow();
}

// The screen tip window: its delays and kind; without content a text tip without margins;
// the accelerator after the main caption (or after the secondary text without one); with
// content the look's measure sizes it and the look paints it.
TEST_F(TipWindows, TheScreenTipShowsItsContentOrElseItsText)
{
    CExtPopupScreenTipWnd tip;
    tip.m_hTipFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    EXPECT_EQ(6, tip.GetTipKind());
    EXPECT_EQ(500u, tip.m_nPeriodDelayShowQuick);
    EXPECT_EQ(900u, tip.m_nPeriodDelayShowNormal);
    const RECT rcTarget = {200, 200, 300, 220};
    ASSERT_TRUE(tip.Show(&m_frame, rcTarget));
    EXPECT_EQ(900u, tip.GetPendingShowDelay());
    tip.Hide();

    tip.SetText("Hallo Welt");
    ASSERT_TRUE(tip.Show(&m_frame, rcTarget, true));
    ASSERT_TRUE(::IsWindowVisible(tip.GetSafeHwnd()));
    const SIZE text = TextSize("Hallo Welt");
    const int s = tip.GetEffectiveShadowSize();
    RECT w = WindowRect(tip);
    EXPECT_EQ(text.cx + s, w.right - w.left);
    EXPECT_EQ(text.cy + s, w.bottom - w.top);
    tip.Hide();

    struct Row { LPCTSTR strCaption; LPCTSTR strSecondText; LPCTSTR strCaptionShown; LPCTSTR strSecondShown; };
    const Row rows[] = {
        {"Speichern", "F1 f\xFCr Hilfe", "Speichern (Strg+S)", "F1 f\xFCr Hilfe"},
        {"", "F1 f\xFCr Hilfe", "", "F1 f\xFCr Hilfe (Strg+S)"},
        {"", "", "", " (Strg+S)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strCaptionShown);
        CExtCustomizeCmdScreenTip content;
        content.CaptionMainSet(r.strCaption);
        content.TextMainSet("Speichert das Dokument.");
        content.TextSecondarySet(r.strSecondText);
        tip.SetContent(content, "Strg+S");
        EXPECT_STREQ(r.strCaptionShown, tip.GetContent().CaptionMainGet());
        EXPECT_STREQ(r.strSecondShown, tip.GetContent().TextSecondaryGet());
        EXPECT_STREQ("Speichert das Dokument.", tip.GetContent().TextMainGet());
    }
    CExtCustomizeCmdScreenTip content;
    content.CaptionMainSet("Speichern");
    content.TextMainSet("Speichert das Dokument.");
    tip.SetContent(content, "");
    EXPECT_TRUE(tip.GetContent().IsEqual(content));

    // The look's measure sizes the tip: a look that answers a size of the test's choosing.
    class FixedMeasureLook : public CExtPaintManager
    {
    public:
        void MeasureScreenTip(SIZE& size, CDC&, CObject*, CObject*, CObject*) override { size = SIZE{211, 67}; }
    };
    struct LookScope
    {
        CRuntimeClass* pBefore = g_PaintManagerHolder.GetCurrentPaintManager()->GetRuntimeClass();
        ~LookScope() { g_PaintManagerHolder.InstallPaintManagerClass(pBefore); }
    } look;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new FixedMeasureLook));
    tip.SetContent(content, "Strg+S");
    ASSERT_TRUE(tip.Show(&m_frame, rcTarget, true));
    ASSERT_TRUE(::IsWindowVisible(tip.GetSafeHwnd()));
    w = WindowRect(tip);
    EXPECT_EQ(211 + s, w.right - w.left);
    EXPECT_EQ(67 + s, w.bottom - w.top);
    // The caption is painted: dark text in the top half of the tip.
    const ClientPixels shot = ShootClient(tip.GetSafeHwnd(), "toolkit_menus_screentip.bmp");
    ASSERT_TRUE(shot.IsComplete());
    int nDark = 0;
    for (int y = 0; y < shot.rc.bottom / 2; ++y)
        for (int x = 0; x < shot.rc.right; ++x) {
            const COLORREF c = shot.At(x, y);
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 96)
                ++nDark;
        }
    EXPECT_GT(nDark, 20);
    tip.Hide();
    tip.DestroyWindow();
}

TEST_F(TipWindows, TheMoveCommandTakesTheFrameworksPrompt)
{
    CExtPopupMenuWnd::MENUITEMDATA item;
    item.m_nCmdID = SC_MOVE;
    EXPECT_STREQ("\xC4ndert die Position des Fensters", item.GetTipText());
    item.m_sStatusTip = "Eigener Tipp";
    EXPECT_STREQ("Eigener Tipp", item.GetTipText());
    CExtPopupMenuWnd::MENUITEMDATA sep;
    EXPECT_STREQ("", sep.GetTipText());
}

// Key tips shown together go through one deferred positioning: none shows before the batch
// is applied, all show after it (each with its own alpha).
TEST_F(TipWindows, KeyTipsOfOneBatchAppearTogether)
{
    CExtPopupKeyTipWnd a, b;
    HDWP hDefer = ::BeginDeferWindowPos(2);
    ASSERT_NE(nullptr, hDefer);
    ASSERT_TRUE(a.ShowAt(&m_frame, 300, 300, "A", true, &hDefer));
    ASSERT_TRUE(b.ShowAt(&m_frame, 340, 300, "B", false, &hDefer));
    ASSERT_NE(nullptr, hDefer);
    EXPECT_FALSE(::IsWindowVisible(a.GetSafeHwnd()));
    EXPECT_FALSE(::IsWindowVisible(b.GetSafeHwnd()));
    ASSERT_TRUE(::EndDeferWindowPos(hDefer));
    EXPECT_TRUE(::IsWindowVisible(a.GetSafeHwnd()));
    EXPECT_TRUE(::IsWindowVisible(b.GetSafeHwnd()));
    BYTE nAlpha = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(b.GetSafeHwnd(), nullptr, &nAlpha, nullptr));
    EXPECT_EQ(128, nAlpha);
    const RECT w = WindowRect(b);
    EXPECT_LE(std::abs((w.left + w.right) / 2 - 340), 1);
    for (CExtPopupKeyTipWnd* p : {&a, &b}) {
        p->Hide();
        p->DestroyWindow();
    }
}

// Rectangular tips with a shadow size cast the layered shadow (a window of the tip's size
// grown by the shadow to the right and bottom, right behind the tip); balloons, tips without
// shadow and key tips cast none.
TEST_F(TipWindows, RectangularTipsCastTheLayeredShadow)
{
    ASSERT_TRUE(m_tip.m_ctrlShadow.IsSupported());
    struct Row { int nKind; int nShadow; bool bShadow; };
    const Row rows[] = {{6, 4, true}, {8, 5, true}, {5, 0, false}, {2, 4, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.nKind);
        m_tip.SetTipKind(r.nKind);
        m_tip.SetTipShadowSize(r.nShadow);
        ASSERT_TRUE(m_tip.Show(&m_frame, RECT{300, 300, 380, 320}, true));
        ASSERT_TRUE(::IsWindowVisible(m_tip.GetSafeHwnd()));
        const HWND hShadow = m_tip.m_ctrlShadow.GetSafeHwnd();
        EXPECT_EQ(r.bShadow, hShadow != nullptr);
        if (hShadow != nullptr) {
            const RECT w = WindowRect(m_tip);
            RECT s;
            ::GetWindowRect(hShadow, &s);
            const RECT expected = {w.left, w.top, w.right + r.nShadow, w.bottom + r.nShadow};
            EXPECT_TRUE(::EqualRect(&expected, &s)) << s.left << "," << s.top << "," << s.right << "," << s.bottom << " tip " << w.left << "," << w.top << "," << w.right << "," << w.bottom;
            EXPECT_TRUE(::IsWindowVisible(hShadow));
            EXPECT_EQ(m_tip.GetSafeHwnd(), ::GetWindow(hShadow, GW_OWNER));
        }
        // Hiding the tip takes its shadow away.
        m_tip.Hide();
        EXPECT_EQ(nullptr, m_tip.m_ctrlShadow.GetSafeHwnd());
    }
    CExtPopupKeyTipWnd key;
    ASSERT_TRUE(key.ShowAt(&m_frame, 300, 300, "K", true));
    EXPECT_EQ(nullptr, key.m_ctrlShadow.GetSafeHwnd());
    key.Hide();
    key.DestroyWindow();
}
