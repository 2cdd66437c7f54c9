// The pop-up base window: animation kinds and names, the pixel compositions of the show
// effects, the frame timer with its sound, the painted shadow's rings and the layered
// shadow window with its built-in images.
#include "menutest_util.h"

#include <ExtPopupShadow.h>
#include "PaintTestSupport.h"

#include <set>

using namespace menutest;

namespace {

// A pop-up that paints its content in one colour.
class PlainPopup : public CExtPopupBaseWnd
{
public:
    int m_nFinished = 0;
    bool CreateAt(int x, int y, int cx, int cy)
    {
        EnsureApp();
        const char* strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
        return CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, strClass, "", WS_POPUP, x, y, cx, cy, nullptr, nullptr) != FALSE;
    }
    void PaintContent(CDC& dc, bool) override
    {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        HBRUSH hBrush = ::CreateSolidBrush(RGB(0, 0, 255));
        ::FillRect(dc.GetSafeHdc(), &rc, hBrush);
        ::DeleteObject(hBrush);
    }
    void OnAnimationFinished() override
    {
        ++m_nFinished;
        CExtPopupBaseWnd::OnAnimationFinished();
    }
};

DWORD Px(int r, int g, int b) { return (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) | static_cast<DWORD>(b); }

} // namespace

TEST(PopupAnimation, ResetTurnsUnknownKindsIntoNoneAndRandomIntoARealEffect)
{
    PlainPopup popup;
    struct Row { int kind; int expected; bool finished; };
    const Row rows[] = {
        {0, 0, true}, {11, 0, true}, {12, 0, true}, {-3, 0, true}, {4, 4, false}, {10, 10, false},
        {-1, -1, false}, {-2, -2, false},
    };
    for (const Row& r : rows) {
        popup.m_nAnimationKind = r.kind;
        popup.ResetAnimation();
        EXPECT_EQ(r.expected, popup.m_nAnimationKind) << r.kind;
        EXPECT_EQ(r.finished, popup.IsAnimationFinished()) << r.kind;
        EXPECT_EQ(0, popup.m_nAnimPercent);
        EXPECT_EQ(nullptr, popup.m_pBitsOutput);
    }
    // Random select never stays random and never becomes none.
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        popup.m_nAnimationKind = 1;
        popup.ResetAnimation();
        seen.insert(popup.m_nAnimationKind);
    }
    EXPECT_GE(*seen.begin(), 2);
    EXPECT_LE(*seen.rbegin(), 10);
    EXPECT_TRUE(seen.count(4) != 0);
    EXPECT_GE(seen.size(), 5u);
}

TEST(PopupAnimation, NamesOfTheKinds)
{
    struct Row { int kind; const char* name; };
    const Row rows[] = {{0, "(none)"}, {1, "Random select"}, {4, "Fade"}, {8, "Boxes"},
                        {10, "Holes"}, {11, ""}, {-1, ""}};
    for (const Row& r : rows)
        EXPECT_STREQ(r.name, CExtPopupBaseWnd::GetAnimationName(r.kind)) << r.kind;
}

TEST(PopupAnimation, DibHeaderOfTheFrameImages)
{
    const BITMAPINFOHEADER bih = CExtPopupBaseWnd::AnimationDibHeader(120, 80);
    EXPECT_EQ(sizeof(BITMAPINFOHEADER), bih.biSize);
    EXPECT_EQ(120, bih.biWidth);
    EXPECT_EQ(80, bih.biHeight);
    EXPECT_EQ(32, bih.biBitCount);
    EXPECT_EQ(static_cast<DWORD>(BI_RGB), bih.biCompression);
    EXPECT_EQ(0u, bih.biSizeImage);   // uncompressed: the size is implied
}

TEST(PopupAnimation, PixelCompositionsAtAGivenProgress)
{
    const int cx = 64, cy = 64;
    const DWORD screen = Px(200, 100, 50), content = Px(0, 200, 100);
    std::vector<DWORD> a(cx * cy, screen), b(cx * cy, content), c(cx * cy, 0);

    // Fade at 25 %: a quarter of the content over three quarters of the screen.
    ASSERT_TRUE(CExtPopupBaseWnd::ComposePixels(4, c.data(), a.data(), b.data(), cx, cy, 25, 0));
    EXPECT_EQ(Px(150, 125, 62), c[0]);
    EXPECT_EQ(Px(150, 125, 62), c[cx * cy - 1]);
    ASSERT_TRUE(CExtPopupBaseWnd::ComposePixels(4, c.data(), a.data(), b.data(), cx, cy, 100, 80));
    EXPECT_EQ(content, c[77]);

    // Boxes at 50 %: rows 17..31 of each 32-pixel cell still show the screen; above them the
    // left half of each cell shows the content.
    ASSERT_TRUE(CExtPopupBaseWnd::ComposePixels(8, c.data(), a.data(), b.data(), cx, cy, 50, 30));
    struct Probe { int x, y; DWORD expected; };
    const Probe boxes[] = {{5, 3, content}, {15, 16, content}, {16, 3, screen}, {20, 3, screen},
                           {5, 17, screen}, {5, 20, screen}, {37, 40, content}, {50, 40, screen}};
    for (const Probe& p : boxes)
        EXPECT_EQ(p.expected, c[p.y * cx + p.x]) << p.x << "," << p.y;
    EXPECT_FALSE(CExtPopupBaseWnd::ComposePixels(8, c.data(), a.data(), b.data(), cx, cy, 50, 50));

    // Circles at 50 %: radius 8 around each cell's centre (16, 16).
    ASSERT_TRUE(CExtPopupBaseWnd::ComposePixels(9, c.data(), a.data(), b.data(), cx, cy, 50, 30));
    const Probe circles[] = {{16, 16, content}, {23, 16, content}, {24, 16, screen}, {0, 0, screen},
                             {48, 48, content}, {16, 21, content}, {21, 21, content}, {22, 22, screen}};
    for (const Probe& p : circles)
        EXPECT_EQ(p.expected, c[p.y * cx + p.x]) << p.x << "," << p.y;
    // Holes at 50 %: the opposite.
    ASSERT_TRUE(CExtPopupBaseWnd::ComposePixels(10, c.data(), a.data(), b.data(), cx, cy, 50, 30));
    EXPECT_EQ(screen, c[16 * cx + 16]);
    EXPECT_EQ(content, c[0]);
    // Circles at 0 % draw nothing; the kinds without pixel work neither.
    EXPECT_FALSE(CExtPopupBaseWnd::ComposePixels(9, c.data(), a.data(), b.data(), cx, cy, 0, 0));
    EXPECT_FALSE(CExtPopupBaseWnd::ComposePixels(2, c.data(), a.data(), b.data(), cx, cy, 40, 20));
}

TEST(PopupAnimation, TheFrameTimerStepsFiveFramesThenFinishesOnceWithOneSound)
{
    SoundScope sounds;
    PlainPopup popup;
    ASSERT_TRUE(popup.CreateAt(300, 300, 100, 80));
    popup.m_nAnimationKind = 4;
    popup.m_nPlaySoundOnAnimationFinished = 2;
    popup.StartAnimation();
    ASSERT_FALSE(popup.IsAnimationFinished());
    ::ShowWindow(popup.GetSafeHwnd(), SW_SHOWNA);
    const int expected[] = {20, 40, 60, 80, 100};
    for (int p : expected) {
        ::SendMessageA(popup.GetSafeHwnd(), WM_TIMER, CExtPopupBaseWnd::ID_TIMER_ANIMATION, 0);
        EXPECT_EQ(p, popup.m_nAnimPercent);
        EXPECT_FALSE(popup.IsAnimationFinished());
    }
    EXPECT_TRUE(sounds.m_sounds.empty());
    ::SendMessageA(popup.GetSafeHwnd(), WM_TIMER, CExtPopupBaseWnd::ID_TIMER_ANIMATION, 0);
    EXPECT_TRUE(popup.IsAnimationFinished());
    EXPECT_EQ(1, popup.m_nFinished);
    ASSERT_EQ(1u, sounds.m_sounds.size());
    EXPECT_EQ(2, sounds.m_sounds[0]);
    EXPECT_EQ(CExtPopupBaseWnd::g_nDefaultAnimationKind, popup.m_nAnimationKind);
    EXPECT_EQ(nullptr, popup.m_pBitsBk);
    // Late ticks change nothing.
    ::SendMessageA(popup.GetSafeHwnd(), WM_TIMER, CExtPopupBaseWnd::ID_TIMER_ANIMATION, 0);
    EXPECT_EQ(1, popup.m_nFinished);
    EXPECT_EQ(1u, sounds.m_sounds.size());
    popup.DestroyWindow();
}

TEST(PopupShadow, PaintedRingsOverAUniformBackground)
{
    // A 20 x 20 window with a 4-pixel shadow: brightness 75 % next to the window, rising
    // towards 100 % outwards, over a grey of 200.
    const int w = 20, h = 20, n = 4;
    std::vector<DWORD> px((w + n) * (h + n), Px(200, 200, 200));
    CExtWndShadow::DarkenRings(px.data(), w, h, n, 75, 100, static_cast<COLORREF>(-1));
    auto at = [&](int x, int y) { return px[y * (w + n) + x] & 0xFF; };
    struct Probe { int x, y; DWORD value; };
    const Probe probes[] = {
        {12, 20, 150}, {12, 21, 162}, {12, 22, 174}, {12, 23, 186},   // bottom edge rings
        {20, 12, 150}, {21, 12, 162}, {22, 12, 174}, {23, 12, 186},   // right edge rings
        {20, 20, 150},                                                // the corner itself
        {5, 21, 186},                                                 // the soft start of the bottom edge
        {2, 22, 200},                                                 // left of the shadow
        {10, 10, 200},                                                // under the window
        {23, 23, 200},                                                // outside the rounded corner
        {21, 2, 200},                                                 // above the shadow's start
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.value, at(p.x, p.y)) << p.x << "," << p.y;
    // Nothing to do for a shadow of size 0 or an empty window.
    CExtWndShadow shadow;
    HDC hDC = ::GetDC(nullptr);
    const RECT rcEmpty = {0, 0, 0, 0}, rc = {10, 10, 50, 50};
    EXPECT_TRUE(shadow.Paint(nullptr, *CDC::FromHandle(hDC), rc, rcEmpty, rcEmpty, 0, 75, 100, true, true));
    EXPECT_TRUE(shadow.Paint(nullptr, *CDC::FromHandle(hDC), rcEmpty, rcEmpty, rcEmpty, 4, 75, 100, true, true));
    EXPECT_FALSE(shadow.IsCacheValid());
    ::ReleaseDC(nullptr, hDC);
}

TEST(PopupShadow, LayeredShadowWindowBehindItsOwner)
{
    CExtShadowCtrl probe;
    ASSERT_TRUE(probe.IsSupported());   // a true-colour screen with layered windows
    struct Row { int kind; bool ok; int extent; int margin; };
    const Row rows[] = {{0, false, 0, 0}, {1, true, 1, 3}, {2, true, 2, 4}, {3, true, 3, 6},
                        {4, true, 4, 8}, {5, true, 5, 8}, {6, true, 6, 10}, {9, true, 6, 10}};
    for (const Row& r : rows) {
        int nExtent = 0, nMargin = 0;
        EXPECT_EQ(r.ok, CExtShadowCtrl::KindMetrics(r.kind, nExtent, nMargin)) << r.kind;
        if (r.ok) {
            EXPECT_EQ(r.extent, nExtent) << r.kind;
            EXPECT_EQ(r.margin, nMargin) << r.kind;
        }
    }
    PlainPopup owner;
    ASSERT_TRUE(owner.CreateAt(400, 300, 120, 90));
    ::ShowWindow(owner.GetSafeHwnd(), SW_SHOWNA);
    {
        CExtShadowCtrl none;
        EXPECT_FALSE(none.Create(owner.GetSafeHwnd(), 0));
        EXPECT_EQ(nullptr, none.GetSafeHwnd());
    }
    CExtShadowCtrl shadow;
    ASSERT_TRUE(shadow.Create(owner.GetSafeHwnd(), 4));
    HWND hShadow = shadow.GetSafeHwnd();
    char szClass[64] = "";
    ::GetClassNameA(hShadow, szClass, sizeof(szClass));
    EXPECT_STREQ("Professional Shadow", szClass);
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), "Professional Shadow", &wc));
    EXPECT_EQ(0x4823u, wc.style & 0x4823u);
    const LONG ex = ::GetWindowLongA(hShadow, GWL_EXSTYLE);
    EXPECT_EQ(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST, ex & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST));
    EXPECT_EQ(static_cast<LONG>(WS_POPUP), ::GetWindowLongA(hShadow, GWL_STYLE) & WS_POPUP);
    RECT rcOwner, rcShadow;
    ::GetWindowRect(owner.GetSafeHwnd(), &rcOwner);
    ::GetWindowRect(hShadow, &rcShadow);
    EXPECT_EQ(rcOwner.left, rcShadow.left);
    EXPECT_EQ(rcOwner.top, rcShadow.top);
    EXPECT_EQ(rcOwner.right + 4, rcShadow.right);
    EXPECT_EQ(rcOwner.bottom + 4, rcShadow.bottom);
    EXPECT_TRUE(::IsWindowVisible(hShadow));
    // Next to its owner in the z-order (the system keeps an owned window above its owner; the
    // image is transparent where it covers the owner).
    EXPECT_TRUE(hShadow == ::GetWindow(owner.GetSafeHwnd(), GW_HWNDNEXT)
                || hShadow == ::GetWindow(owner.GetSafeHwnd(), GW_HWNDPREV));
    EXPECT_EQ(owner.GetSafeHwnd(), ::GetWindow(hShadow, GW_OWNER));
    // The pre-rendered image: premultiplied black, transparent inside, a band at the right.
    DIBSECTION ds = {};
    ASSERT_EQ(static_cast<int>(sizeof(ds)), ::GetObjectA(shadow.m_hbmRendered, sizeof(ds), &ds));
    const DWORD* pBits = static_cast<const DWORD*>(ds.dsBm.bmBits);
    const int cx = ds.dsBm.bmWidth;
    EXPECT_EQ(0u, pBits[40 * cx + 60] >> 24);               // under the owner
    const DWORD inner = pBits[40 * cx + 120] >> 24, outer = pBits[40 * cx + 123] >> 24;
    EXPECT_GT(inner, outer);
    EXPECT_GT(outer, 0u);
    EXPECT_EQ(0u, pBits[40 * cx + 120] & 0x00FFFFFF);       // black

    // A child window gets no shadow window.
    HWND hChild = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, owner.GetSafeHwnd(),
                                    nullptr, nullptr, nullptr);
    CExtShadowCtrl childShadow;
    EXPECT_FALSE(childShadow.Create(hChild, 3));
    EXPECT_EQ(nullptr, childShadow.GetSafeHwnd());
    // Destroying the pop-up takes its layered shadow with it first.
    shadow.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hShadow));
    owner.DestroyWindow();
}

// The colour depth decides: no show animation at 8 bits per pixel or less (the two custom
// kinds excepted), a dithered painted shadow at 8 or less, no layered shadow window at 14 or
// less.
TEST(PopupColorDepth, LowDepthsDropAnimationsAndLayeredShadowsAndDitherThePaintedShadow)
{
    PlainPopup owner;
    ASSERT_TRUE(owner.CreateAt(400, 300, 120, 90));
    ::ShowWindow(owner.GetSafeHwnd(), SW_SHOWNA);
    struct Row { int nDepth; int nKind; int nExpected; bool bLayered; };
    const Row rows[] = {
        {8, 4, 0, false}, {8, 10, 0, false}, {8, -1, -1, false}, {8, -2, -2, false},
        {14, 4, 4, false}, {15, 4, 4, true}, {16, 10, 10, true}, {32, 7, 7, true},
    };
    for (const Row& r : rows) {
        ValueScope<int> depth(CExtPopupColorDepth::g_nOverride, r.nDepth);
        PlainPopup popup;
        popup.m_nAnimationKind = r.nKind;
        popup.ResetAnimation();
        EXPECT_EQ(r.nExpected, popup.m_nAnimationKind) << r.nDepth << " bpp, kind " << r.nKind;
        EXPECT_EQ(r.nExpected == 0, popup.IsAnimationFinished()) << r.nDepth << " bpp, kind " << r.nKind;
        CExtShadowCtrl shadow;
        EXPECT_EQ(r.bLayered, shadow.IsSupported()) << r.nDepth;
        EXPECT_EQ(r.bLayered, shadow.Create(owner.GetSafeHwnd(), 4)) << r.nDepth;
        EXPECT_EQ(r.bLayered, shadow.GetSafeHwnd() != nullptr) << r.nDepth;
        shadow.DestroyWindow();
    }
    owner.DestroyWindow();

    // The painted shadow at 8 bits: a 4-pixel checkerboard of black right of and below the
    // window, the background untouched in between and elsewhere.
    const COLORREF grey = RGB(200, 200, 200);
    PixelCanvas canvas(64, 56, grey);
    {
        ValueScope<int> depth(CExtPopupColorDepth::g_nOverride, 8);
        CExtWndShadow shadow;
        const RECT rcWnd = {10, 10, 50, 40}, rcEmpty = {0, 0, 0, 0};
        EXPECT_TRUE(shadow.Paint(nullptr, canvas.dc(), rcWnd, rcEmpty, rcEmpty, 4, 75, 100, false, false));
    }
    auto at = [&](int x, int y) { return canvas.At(x, y); };
    struct Probe { int x, y; COLORREF value; };
    const Probe probes[] = {
        {50, 20, 0}, {51, 20, grey}, {52, 20, 0}, {53, 20, grey}, {54, 20, grey},   // right strip, even row
        {50, 21, grey}, {51, 21, 0},                                                // the next row shifted
        {50, 12, grey}, {51, 13, grey},                                             // above its start (top + 4)
        {20, 40, 0}, {21, 40, grey}, {20, 43, grey}, {21, 43, 0}, {20, 44, grey},   // bottom strip
        {12, 40, grey},                                                             // left of its start
        {30, 30, grey},                                                             // under the window
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.value, at(p.x, p.y)) << p.x << "," << p.y;
}

TEST(PopupShadow, TheSixBuiltInImages)
{
    for (int kind = 1; kind <= 6; ++kind) {
        HBITMAP hbm = static_cast<HBITMAP>(::LoadImageA(AfxGetInstanceHandle(),
                                                        MAKEINTRESOURCEA(CExtShadowCtrl::KindResourceId(kind)),
                                                        IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
        ASSERT_NE(nullptr, hbm) << kind;
        DIBSECTION ds = {};
        ASSERT_EQ(static_cast<int>(sizeof(ds)), ::GetObjectA(hbm, sizeof(ds), &ds));
        EXPECT_EQ(32, ds.dsBm.bmWidth);
        EXPECT_EQ(32, std::abs(ds.dsBm.bmHeight));
        EXPECT_EQ(32, ds.dsBm.bmBitsPixel);
        // Rows of the BMP run bottom-up: row 16 from the top is row 15 in memory.
        const DWORD* pRow = reinterpret_cast<const DWORD*>(static_cast<const BYTE*>(ds.dsBm.bmBits)
                                                           + (32 - 1 - 16) * ds.dsBm.bmWidthBytes);
        // Transparent inside, a band of `kind` pixels at the right edge whose alpha falls off.
        EXPECT_EQ(0u, pRow[10] >> 24) << kind;
        EXPECT_EQ(0u, pRow[31 - kind] >> 24) << kind;
        const DWORD aInner = pRow[32 - kind] >> 24, aOuter = pRow[31] >> 24;
        EXPECT_GE(aInner, 70u) << kind;
        EXPECT_LE(aInner, 140u) << kind;
        if (kind > 1) {
            EXPECT_GT(aInner, aOuter) << kind;
        }
        EXPECT_EQ(0u, pRow[31] & 0x00FFFFFF) << kind;
        ::DeleteObject(hbm);
    }
}
