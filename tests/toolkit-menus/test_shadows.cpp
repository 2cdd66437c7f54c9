// Menus cast their shadow in every look: a layered shadow window of the look's shadow size on
// a true-colour screen, a painted shadow band where layered windows are not taken. Tips take
// the look's tip shadow size when they set none of their own.
#include "menutest_util.h"

#include <CExtPopupMenuTipWnd.h>
#include <ExtPaintManager.h>
#include <ExtPopupShadow.h>
#include "PaintTestSupport.h"

#include <functional>
#include <utility>

using namespace menutest;

namespace {

using MenuShadows = FrameMenuTest<ReceiverFrame>;

// Opens a four-item menu at (150, 150) in the look of the scope and waits for its shadow.
template <class TLook>
void CheckLayeredShadow(HWND hReceiver, const char* strLook)
{
    SCOPED_TRACE(strLook);
    LookScope<TLook> look;
    CExtPopupMenuWnd* p = OpenFourItemMenu(hReceiver, 0);
    ASSERT_NE(nullptr, p->GetSafeHwnd());
    EXPECT_EQ(4, look.m_pLook->GetShadowSize());
    ASSERT_TRUE(PumpUntil([&] { return p->m_ctrlShadow.GetSafeHwnd() != nullptr; }));
    HWND hShadow = p->m_ctrlShadow.GetSafeHwnd();
    EXPECT_TRUE(::IsWindowVisible(hShadow));
    // The shadow window reaches 4 pixels past the menu to the right and below.
    RECT rcMenu, rcShadow;
    ::GetWindowRect(p->GetSafeHwnd(), &rcMenu);
    ::GetWindowRect(hShadow, &rcShadow);
    EXPECT_EQ(rcMenu.right + 4, rcShadow.right);
    EXPECT_EQ(rcMenu.bottom + 4, rcShadow.bottom);
    // Its image is clear under the menu and dark in the band beside it, fading outwards.
    DIBSECTION ds = {};
    ASSERT_EQ(static_cast<int>(sizeof(ds)), ::GetObjectA(p->m_ctrlShadow.m_hbmRendered, sizeof(ds), &ds));
    const DWORD* pBits = static_cast<const DWORD*>(ds.dsBm.bmBits);
    const int cx = ds.dsBm.bmWidth, cy = std::abs(ds.dsBm.bmHeight);
    ASSERT_EQ(rcShadow.right - rcShadow.left, cx);
    ASSERT_EQ(rcShadow.bottom - rcShadow.top, cy);
    const int y = cy / 2, x = cx / 2;
    EXPECT_EQ(0u, pBits[y * cx + x] >> 24);
    const DWORD nInner = pBits[y * cx + cx - 4] >> 24, nOuter = pBits[y * cx + cx - 1] >> 24;
    EXPECT_GT(nInner, nOuter);
    EXPECT_GT(nOuter, 0u);
    const DWORD nBelow = pBits[(cy - 4) * cx + x] >> 24;
    EXPECT_GT(nBelow, 0u);
    CExtPopupMenuSite::CloseActiveMenu();
    Pump();
}

} // namespace

TEST_F(MenuShadows, EveryLookCastsALayeredShadowOfItsShadowSize)
{
    CExtShadowCtrl probe;
    ASSERT_TRUE(probe.IsSupported());
    CheckLayeredShadow<CExtPaintManager>(Frame(), "classic");
    CheckLayeredShadow<CExtPaintManagerXP>(Frame(), "XP");
    CheckLayeredShadow<CExtPaintManagerOffice2003>(Frame(), "Office 2003");
}

TEST_F(MenuShadows, WithoutLayeredWindowsTheMenuPaintsItsShadowBand)
{
    // At 14 bits per pixel no layered shadow windows are taken: the menu reserves the band
    // and darkens what lies under it.
    ValueScope<int> depth(CExtPopupColorDepth::g_nOverride, 14);
    LookScope<CExtPaintManagerXP> look;
    CExtPopupMenuWnd* p = OpenFourItemMenu(Frame(), 0);
    ASSERT_NE(nullptr, p->GetSafeHwnd());
    EXPECT_EQ(nullptr, p->m_ctrlShadow.GetSafeHwnd());
    EXPECT_EQ(4, p->GetShadowSize());
    RECT rcClient, rcContent;
    ::GetClientRect(p->GetSafeHwnd(), &rcClient);
    p->GetContentRect(rcContent);
    EXPECT_EQ(rcContent.right + 4, rcClient.right);
    EXPECT_EQ(rcContent.bottom + 4, rcClient.bottom);
    // Painted over a uniform grey of 200: 75 % next to the menu, rising outwards.
    const COLORREF grey = RGB(200, 200, 200);
    PixelCanvas canvas(rcClient.right, rcClient.bottom, grey);
    p->m_ShadowMain.Destroy();
    p->PaintContent(canvas.dc(), false);
    const int y = (rcContent.top + rcContent.bottom) / 2, x = (rcContent.left + rcContent.right) / 2;
    struct Probe { int x, y; COLORREF value; };
    const Probe probes[] = {
        {rcContent.right, y, RGB(150, 150, 150)},
        {rcContent.right + 1, y, RGB(162, 162, 162)},
        {rcContent.right + 3, y, RGB(186, 186, 186)},
        {x, rcContent.bottom, RGB(150, 150, 150)},
        {x, rcContent.bottom + 3, RGB(186, 186, 186)},
        {rcContent.left + 1, rcContent.bottom + 2, grey},   // left of the bottom band's start
    };
    for (const Probe& pr : probes)
        EXPECT_EQ(pr.value, canvas.At(pr.x, pr.y)) << pr.x << "," << pr.y;
}

TEST(TipShadow, ATipWithoutItsOwnSizeTakesTheLooksTipShadowSize)
{
    EnsureApp();
    struct TipLook : public CExtPaintManagerXP
    {
        int GetTipShadowSize() override { return m_nTip; }
        int m_nTip = 3;
    };
    LookScope<TipLook> look;
    // Only the painted shadow counts: layered windows make it 0.
    ValueScope<int> depth(CExtPopupColorDepth::g_nOverride, 14);
    CExtPopupMenuTipWnd tip;
    EXPECT_EQ(3, CExtPaintManager().GetTipShadowSize());
    struct Row { int nOwn; int nLook; int nExpected; };
    const Row rows[] = {{-1, 3, 3}, {-1, 7, 7}, {-1, -2, 0}, {0, 3, 0}, {5, 3, 5}};
    for (const Row& r : rows) {
        look.m_pLook->m_nTip = r.nLook;
        tip.SetTipShadowSize(r.nOwn);
        EXPECT_EQ(r.nExpected, tip.GetEffectiveShadowSize()) << r.nOwn << " / " << r.nLook;
    }
    ValueScope<int> trueColour(CExtPopupColorDepth::g_nOverride, 32);
    tip.SetTipShadowSize(-1);
    EXPECT_EQ(0, tip.GetEffectiveShadowSize());
}

namespace {

// A window that prints itself in one colour (a torn-off bar floating beside the menu).
LRESULT CALLBACK RedPrintProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PRINTCLIENT) {
        RECT rc;
        ::GetClientRect(hWnd, &rc);
        HBRUSH hBrush = ::CreateSolidBrush(RGB(255, 0, 0));
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, hBrush);
        ::DeleteObject(hBrush);
        return 0;
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

HWND MakePopup(const char* strClass, WNDPROC pfn, int x, int y, int cx, int cy, bool bShow)
{
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(::GetModuleHandleA(nullptr), strClass, &wc)) {
        wc.lpfnWndProc = pfn;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = strClass;
        ::RegisterClassA(&wc);
    }
    HWND hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW, strClass, "", WS_POPUP, x, y, cx, cy, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    if (hWnd != nullptr && bShow)
        ::ShowWindow(hWnd, SW_SHOWNOACTIVATE);
    return hWnd;
}

} // namespace

// The painted shadow with a second window (a bar torn off the menu): where that window lies
// under the shadow band its own picture is darkened, not what was behind the menu; without
// it, or where it does not reach, the band darkens the background.
TEST(PaintedShadow, ASecondWindowShowsThroughTheShadow)
{
    EnsureApp();
    // The menu's window at (100, 100), its client 80 x 50 (the shadow band of 6 beyond).
    const HWND hOwner = MakePopup("ShadowOwnerTest", ::DefWindowProcA, 100, 100, 80, 50, false);
    const HWND hBar = MakePopup("ShadowSecondTest", RedPrintProc, 170, 148, 80, 40, true);
    ASSERT_NE(nullptr, hOwner);
    ASSERT_NE(nullptr, hBar);
    const COLORREF grey = RGB(120, 120, 120);
    const RECT rcWnd = {0, 0, 80, 50}, rcEmpty = {0, 0, 0, 0};
    const RECT rcBar = {170, 148, 250, 188};
    for (bool bSecond : {false, true}) {
        SCOPED_TRACE(bSecond);
        PixelCanvas canvas(120, 80, grey);
        CExtWndShadow shadow;
        ASSERT_TRUE(shadow.Paint(nullptr, canvas.dc(), rcWnd, rcEmpty, rcEmpty, 6, 75, 100, false, false, false, hOwner,
                                 bSecond ? hBar : nullptr, bSecond ? &rcBar : nullptr));
        // The bottom band at x 75 (under the bar from x 70, y 48) and at x 30 (beside it).
        const COLORREF under = canvas.At(75, 52), beside = canvas.At(30, 52);
        EXPECT_EQ(GetRValue(beside), GetGValue(beside));
        EXPECT_LT(GetRValue(beside), 120);
        if (bSecond) {
            EXPECT_GT(GetRValue(under), 150);
            EXPECT_EQ(0, GetGValue(under));
            EXPECT_EQ(0, GetBValue(under));
        } else {
            EXPECT_EQ(GetRValue(under), GetGValue(under));
            EXPECT_LT(GetRValue(under), 120);
        }
        // The menu's own place is left alone.
        EXPECT_EQ(grey, canvas.At(40, 20));
    }
    ::DestroyWindow(hBar);
    ::DestroyWindow(hOwner);
}

namespace {

// The XP look with a red shadow colour.
class CRedShadowLook : public CExtPaintManagerXP
{
public:
    COLORREF GetShadowColor() override { return RGB(255, 0, 0); }
};

} // namespace

// The painted shadow takes the look's tint: a channel darkens by brightness P raised towards
// full by (100 - P) times the tint's share of it, so the red of a red tint stays while green
// and blue darken as without tint.
TEST_F(MenuShadows, ThePaintedShadowTakesTheLooksTint)
{
    ValueScope<int> depth(CExtPopupColorDepth::g_nOverride, 14);
    LookScope<CRedShadowLook> look;
    CExtPopupMenuWnd* p = OpenFourItemMenu(Frame(), 0);
    ASSERT_NE(nullptr, p->GetSafeHwnd());
    ASSERT_EQ(4, p->GetShadowSize());
    RECT rcClient, rcContent;
    ::GetClientRect(p->GetSafeHwnd(), &rcClient);
    p->GetContentRect(rcContent);
    const COLORREF grey = RGB(200, 200, 200);
    PixelCanvas canvas(rcClient.right, rcClient.bottom, grey);
    p->m_ShadowMain.Destroy();
    p->PaintContent(canvas.dc(), false);
    const int y = (rcContent.top + rcContent.bottom) / 2, x = (rcContent.left + rcContent.right) / 2;
    struct Probe { int x, y; COLORREF value; };
    const Probe probes[] = {
        {rcContent.right, y, RGB(200, 150, 150)},       // P 75: red min(75 + 25, 100) %
        {rcContent.right + 1, y, RGB(200, 162, 162)},   // P 81
        {x, rcContent.bottom + 3, RGB(200, 186, 186)},  // P 93
    };
    for (const Probe& pr : probes)
        EXPECT_EQ(pr.value, canvas.At(pr.x, pr.y)) << pr.x << "," << pr.y;
}

namespace {

// A tear-off of the menu that, once its loop runs (the tear-off is the active one), lets the
// test look at the menu and ends.
class CLookingTearOff : public CExtPopupMenuWnd::TEAROFFNOTIFICATON
{
public:
    CLookingTearOff(CExtPopupMenuWnd* pMenu, HWND hWndBar, std::function<void()> look)
        : TEAROFFNOTIFICATON(pMenu, POINT{0, 0}), m_look(std::move(look))
    {
        m_hWndBar = hWndBar;
    }
    void OnDragStep(bool) override
    {
        if (IsDone())
            return;
        m_bActiveSeen = IsActive();
        m_look();
        m_nFlags |= FLAG_DONE;
    }
    bool m_bActiveSeen = false;

private:
    std::function<void()> m_look;
};

// The flat look without a shadow tint: the shadow only darkens.
class CUntintedShadowLook : public CExtPaintManagerXP
{
public:
    COLORREF GetShadowColor() override { return COLORREF(-1); }
};

} // namespace

// While a bar torn off a menu floats over the menu's painted shadow, the shadow darkens the
// bar's own picture there, for a plain menu and for one joined with its opener; without the
// tear-off the band darkens what was behind the menu.
TEST_F(MenuShadows, ATornOffBarShowsThroughThePaintedShadowOfAPlainAndAJoinedMenu)
{
    ValueScope<int> depth(CExtPopupColorDepth::g_nOverride, 14);
    ValueScope<int> noAnimation(CExtPopupMenuWnd::g_nMenuAnimationKind, 0);
    LookScope<CUntintedShadowLook> look;
    const RECT rcOwner = {300, 100, 360, 120};
    for (const bool bJoined : {false, true}) {
        SCOPED_TRACE(bJoined ? "joined" : "plain");
        CExtPopupMenuWnd* p = MakeMenu(Frame(), 4);
        if (bJoined)
            ASSERT_TRUE(p->TrackPopupMenu(0x10 | 4, 0, 0, &rcOwner));
        else
            ASSERT_TRUE(p->TrackPopupMenu(0, 150, 150));
        ASSERT_TRUE(PumpUntil([&] { return p->IsAnimationFinished(); }));
        ASSERT_EQ(bJoined ? 1 : 0, p->GetCombineSide());
        const int S = p->GetShadowSize();
        ASSERT_GT(S, 0);
        RECT rcClient, rcContent;
        ::GetClientRect(p->GetSafeHwnd(), &rcClient);
        p->GetContentRect(rcContent);
        // The bar floats over the bottom shadow band from 40 pixels right of the content's
        // left edge.
        POINT ptBar = {rcContent.left + 40, rcContent.bottom - 10};
        ::ClientToScreen(p->GetSafeHwnd(), &ptBar);
        const HWND hBar = MakePopup("ShadowTornBarTest", RedPrintProc, ptBar.x, ptBar.y, 80, 40, true);
        ASSERT_NE(nullptr, hBar);
        const int yBand = rcContent.bottom + 1;
        const COLORREF grey = RGB(200, 200, 200);
        auto paint = [&](COLORREF& under, COLORREF& beside) {
            PixelCanvas canvas(rcClient.right, rcClient.bottom, grey);
            p->m_ShadowMain.Destroy();
            p->m_ShadowCombined.Destroy();
            p->PaintContent(canvas.dc(), false);
            under = canvas.At(rcContent.left + 50, yBand);
            beside = canvas.At(rcContent.left + 20, yBand);
        };
        COLORREF under = 0, beside = 0;
        paint(under, beside);
        EXPECT_EQ(GetRValue(under), GetGValue(under)) << "no tear-off: the background under the band";
        EXPECT_LT(GetRValue(under), 200);
        COLORREF underTorn = 0, besideTorn = 0;
        CLookingTearOff tearOff(p, hBar, [&] { paint(underTorn, besideTorn); });
        tearOff.DoLoop();
        EXPECT_TRUE(tearOff.m_bActiveSeen);
        EXPECT_GT(GetRValue(underTorn), 150) << "the bar's red, darkened";
        EXPECT_LT(GetRValue(underTorn), 255);
        EXPECT_EQ(0, GetGValue(underTorn));
        EXPECT_EQ(0, GetBValue(underTorn));
        // Beside the bar the band darkens the background as before.
        EXPECT_EQ(beside, besideTorn);
        ::DestroyWindow(hBar);
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}
