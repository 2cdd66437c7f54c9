// Scroll bars painted through the visual style and in the classic look, and header items
// and backgrounds of the native theme: the visual-styles answers are injected into the
// holder's theme binding, which records every part it is asked to draw and paints it in a
// colour of its own, so the test reads both the calls and the pixels back.
#include <gtest/gtest.h>

#include "ExtGlyphPaint.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"
#include "ExtScrollBarPaint.h"
#include "ExtUxTheme.h"
#include "PaintTestSupport.h"

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct DrawCall
{
    int nPart, nState;
    RECT rc, rcClip;
};

std::vector<DrawCall> g_calls;
std::wstring g_strClassList;
int g_nOpens = 0, g_nCloses = 0;
bool g_bOpenFails = false;

// The colour a recorded part is painted in.
COLORREF PartColour(int nPart, int nState)
{
    return RGB(40 + nPart * 10, 30 + nState * 10, 99);
}

BOOL WINAPI FakeIsThemeActive() { return TRUE; }
DWORD WINAPI FakeAppProperties() { return STAP_ALLOW_CONTROLS | STAP_ALLOW_NONCLIENT; }

HTHEME WINAPI FakeOpen(HWND, LPCWSTR strClassList)
{
    ++g_nOpens;
    g_strClassList = strClassList != nullptr ? strClassList : L"";
    return g_bOpenFails ? nullptr : reinterpret_cast<HTHEME>(static_cast<INT_PTR>(0x5150));
}

HRESULT WINAPI FakeClose(HTHEME)
{
    ++g_nCloses;
    return S_OK;
}

// Paints the part inside its rectangle and the clip rectangle, as the visual style does.
HRESULT WINAPI FakeDraw(HTHEME, HDC hDC, int nPart, int nState, const RECT* pRect,
                        const RECT* pClip)
{
    DrawCall call = {nPart, nState, *pRect, pClip != nullptr ? *pClip : *pRect};
    g_calls.push_back(call);
    RECT rc = *pRect;
    if (pClip != nullptr)
        ::IntersectRect(&rc, &rc, pClip);
    HBRUSH hBrush = ::CreateSolidBrush(PartColour(nPart, nState));
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    return S_OK;
}

// Puts the holder's theme binding into a themed or an unthemed state for one test and
// gives back what it found.
class InjectedVisualStyle
{
public:
    explicit InjectedVisualStyle(bool bThemed, bool bVistaOrLater = true)
        : m_ux(g_PaintManagerHolder.m_UxTheme)
    {
        std::memcpy(m_arrSaved, m_ux.m_arrEntries, sizeof(m_arrSaved));
        m_hSavedModule = m_ux.m_hModule;
        m_dwSavedComCtl = m_ux.m_dwComCtlVersion;
        m_nSavedOsFlags2 = g_PaintManagerHolder.m_nOsFlags2;
        m_ux.CloseThemeData();
        if (m_ux.m_hModule == nullptr)
            m_ux.m_hModule = ::GetModuleHandleA(nullptr);
        m_ux.m_dwComCtlVersion = MAKELONG(0, 6);
        m_ux.m_arrEntries[CExtUxTheme::UXT_IsThemeActive] =
            bThemed ? reinterpret_cast<FARPROC>(&FakeIsThemeActive) : nullptr;
        m_ux.m_arrEntries[CExtUxTheme::UXT_GetThemeAppProperties] =
            reinterpret_cast<FARPROC>(&FakeAppProperties);
        m_ux.m_arrEntries[CExtUxTheme::UXT_OpenThemeData] = reinterpret_cast<FARPROC>(&FakeOpen);
        m_ux.m_arrEntries[CExtUxTheme::UXT_CloseThemeData] = reinterpret_cast<FARPROC>(&FakeClose);
        m_ux.m_arrEntries[CExtUxTheme::UXT_DrawThemeBackground] =
            reinterpret_cast<FARPROC>(&FakeDraw);
        if (bVistaOrLater)
            g_PaintManagerHolder.m_nOsFlags2 |= 0x20;
        else
            g_PaintManagerHolder.m_nOsFlags2 &= BYTE(~0x20);
        Clear();
    }
    ~InjectedVisualStyle()
    {
        m_ux.CloseThemeData();
        std::memcpy(m_ux.m_arrEntries, m_arrSaved, sizeof(m_arrSaved));
        m_ux.m_hModule = m_hSavedModule;
        m_ux.m_dwComCtlVersion = m_dwSavedComCtl;
        g_PaintManagerHolder.m_nOsFlags2 = m_nSavedOsFlags2;
        g_bOpenFails = false;
    }
    static void Clear()
    {
        g_calls.clear();
        g_strClassList.clear();
        g_nOpens = g_nCloses = 0;
    }

private:
    CExtUxTheme& m_ux;
    FARPROC m_arrSaved[CExtUxTheme::UXT_ENTRY_COUNT];
    HMODULE m_hSavedModule;
    DWORD m_dwSavedComCtl;
    BYTE m_nSavedOsFlags2;
};

// The recorded calls as "part:state" items; with bRects also the rectangle.
std::string Calls(bool bRects = false)
{
    std::ostringstream s;
    for (const DrawCall& c : g_calls)
    {
        s << c.nPart << ':' << c.nState;
        if (bRects)
            s << '@' << c.rc.left << ',' << c.rc.top << ',' << c.rc.right << ',' << c.rc.bottom;
        s << ' ';
    }
    return s.str();
}

SCROLLINFO InfoThemedPainting(int nMin, int nMax, UINT nPage, int nPos)
{
    return MakeScrollInfo(nMin, nMax, nPage, nPos);
}

// A bar of 17 x 120 (vertical) or 120 x 17 (horizontal), arrows 17, page 10 of 0..99 at
// position 45: first arrow, page before, thumb, page after, second arrow.
PAINTSCROLLBARDATA Bar(bool bHorizontal, bool bEnabled, int nHit, bool bPressed)
{
    PAINTSCROLLBARDATA d;
    const RECT rc = bHorizontal ? RECT{0, 0, 120, 17} : RECT{0, 0, 17, 120};
    d.MeasureParts(rc, bHorizontal, bEnabled, InfoThemedPainting(0, 99, 10, 45), 17, 8);
    d.m_nHitPart = nHit;
    if (bPressed)
        d.m_nFlags |= 0x04;
    return d;
}

bool Filled(const PixelCanvas& c, const RECT& rc, COLORREF clr)
{
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (c.At(x, y) != clr)
                return false;
    return true;
}

} // namespace

TEST(ScrollBarThemed, PartsAndStatesThroughTheVisualStyle)
{
    // The theme is built before the answers are injected (its colour table asks the style).
    ReadyManager<CExtPaintManager> pm;
    InjectedVisualStyle style(true);
    struct Row
    {
        const char* what;
        bool bHorizontal, bEnabled, bVista;
        int nHit;
        bool bPressed;
        const char* calls;   // first arrow, second arrow, page after, page before, thumb, gripper
    };
    const Row rows[] = {
        {"vertical at rest", false, true, true, -1, false, "1:1 1:5 6:1 7:1 3:1 9:0 "},
        {"vertical thumb hot", false, true, true, 3, false, "1:17 1:18 6:1 7:1 3:2 9:0 "},
        {"vertical thumb pressed", false, true, true, 3, true, "1:17 1:18 6:1 7:1 3:3 9:0 "},
        {"vertical first arrow pressed", false, true, true, 1, true, "1:3 1:18 6:1 7:1 3:1 9:0 "},
        {"vertical second arrow hot", false, true, true, 2, false, "1:17 1:6 6:1 7:1 3:1 9:0 "},
        {"horizontal at rest", true, true, true, -1, false, "1:9 1:13 4:1 5:1 2:1 8:0 "},
        {"horizontal page after pressed", true, true, true, 5, true,
         "1:19 1:20 4:3 5:1 2:1 8:0 "},
        {"horizontal page before hot", true, true, true, 4, false, "1:19 1:20 4:1 5:2 2:1 8:0 "},
        {"horizontal first arrow hot", true, true, true, 1, false, "1:10 1:20 4:1 5:1 2:1 8:0 "},
        {"horizontal second arrow pressed", true, true, true, 2, true,
         "1:19 1:15 4:1 5:1 2:1 8:0 "},
        // Before Vista no hover states: the other arrows stay normal.
        {"vertical thumb hot, no hover states", false, true, false, 3, false,
         "1:1 1:5 6:1 7:1 3:2 9:0 "},
        {"horizontal page hot, no hover states", true, true, false, 4, false,
         "1:9 1:13 4:1 5:2 2:1 8:0 "},
        // Disabled: no thumb and no pages, the arrows disabled.
        {"vertical disabled", false, false, true, -1, false, "1:4 1:8 "},
        {"horizontal disabled", true, false, true, 1, true, "1:12 1:16 "},
    };
    for (const Row& r : rows)
    {
        if (r.bVista)
            g_PaintManagerHolder.m_nOsFlags2 |= 0x20;
        else
            g_PaintManagerHolder.m_nOsFlags2 &= BYTE(~0x20);
        InjectedVisualStyle::Clear();
        PixelCanvas canvas(120, 120, RGB(255, 255, 255));
        PAINTSCROLLBARDATA d = Bar(r.bHorizontal, r.bEnabled, r.nHit, r.bPressed);
        d.Paint(canvas.dc(), &pm.pm);
        EXPECT_EQ(r.calls, Calls()) << r.what;
        EXPECT_EQ(L"SCROLLBAR", g_strClassList) << r.what;
        EXPECT_EQ(1, g_nOpens) << r.what;
        EXPECT_EQ(1, g_nCloses) << r.what;
        // Every part is drawn into its own rectangle and clipped to it; the pixels show it.
        for (const DrawCall& c : g_calls)
        {
            EXPECT_TRUE(::EqualRect(&c.rc, &c.rcClip)) << r.what << " part " << c.nPart;
            // The gripper is drawn last, over the thumb.
            const bool bThumb = c.nPart == (r.bHorizontal ? 2 : 3);
            const COLORREF clr = bThumb ? PartColour(r.bHorizontal ? 8 : 9, 0)
                                        : PartColour(c.nPart, c.nState);
            EXPECT_TRUE(Filled(canvas, c.rc, clr)) << r.what << " part " << c.nPart;
        }
        // The parts are where the record measured them.
        ASSERT_GE(g_calls.size(), 2u);
        EXPECT_TRUE(::EqualRect(&g_calls[0].rc, &d.m_rcArrowFirst)) << r.what;
        EXPECT_TRUE(::EqualRect(&g_calls[1].rc, &d.m_rcArrowSecond)) << r.what;
        if (g_calls.size() == 6)
        {
            EXPECT_TRUE(::EqualRect(&g_calls[2].rc, &d.m_rcPageAfter)) << r.what;
            EXPECT_TRUE(::EqualRect(&g_calls[3].rc, &d.m_rcPageBefore)) << r.what;
            EXPECT_TRUE(::EqualRect(&g_calls[4].rc, &d.m_rcThumb)) << r.what;
        }
    }
}

TEST(ScrollBarThemed, WithoutThemeDataTheClassicLookIsDrawn)
{
    // The visual style is on but refuses the class: the bar falls back to the classic
    // look, and so it does with visual styles off.
    for (bool bThemed : {true, false})
    {
        ReadyManager<CExtPaintManager> pm;
        InjectedVisualStyle style(bThemed);
        g_bOpenFails = true;
        PixelCanvas canvas(17, 120, RGB(255, 255, 255));
        PAINTSCROLLBARDATA d = Bar(false, true, -1, false);
        d.Paint(canvas.dc(), &pm.pm);
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(bThemed ? 1 : 0, g_nOpens);
        // The classic up arrow, as the system draws it.
        PixelCanvas ref(17, 120, RGB(255, 255, 255));
        RECT rc = d.m_rcArrowFirst;
        ::DrawFrameControl(ref.dc().GetSafeHdc(), &rc, DFC_SCROLL, DFCS_SCROLLUP);
        bool bSame = true;
        for (int y = 0; y < 17; ++y)
            for (int x = 0; x < 17; ++x)
                bSame = bSame && canvas.At(x, y) == ref.At(x, y);
        EXPECT_TRUE(bSame) << "themed " << bThemed;
    }
}

TEST(ScrollBarClassic, FrameControlsPerPartAndState)
{
    ReadyManager<CExtPaintManager> pm;
    InjectedVisualStyle style(false);
    struct Row
    {
        const char* what;
        bool bHorizontal, bEnabled;
        int nHit;
        bool bPressed;
        UINT nFirst, nSecond;   // frame-control states of the arrows
        int nPressedPage;       // the page area filled with the pressed brush, or -1
    };
    const Row rows[] = {
        {"vertical at rest", false, true, -1, false, DFCS_SCROLLUP, DFCS_SCROLLDOWN, -1},
        {"vertical first pressed", false, true, 1, true, DFCS_SCROLLUP | DFCS_PUSHED | DFCS_FLAT,
         DFCS_SCROLLDOWN, -1},
        {"vertical first hit, not pressed", false, true, 1, false, DFCS_SCROLLUP,
         DFCS_SCROLLDOWN, -1},
        {"horizontal second pressed", true, true, 2, true, DFCS_SCROLLLEFT,
         DFCS_SCROLLRIGHT | DFCS_PUSHED | DFCS_FLAT, -1},
        {"horizontal disabled", true, false, -1, false, DFCS_SCROLLLEFT | DFCS_INACTIVE,
         DFCS_SCROLLRIGHT | DFCS_INACTIVE, -1},
        {"vertical page before pressed", false, true, 4, true, DFCS_SCROLLUP, DFCS_SCROLLDOWN, 4},
        {"horizontal page after pressed", true, true, 5, true, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT,
         5},
    };
    const COLORREF clrPressedPage = BrushColor(pm.pm.GetMixedBrush(11));
    const COLORREF clrPage = BrushColor(pm.pm.GetMixedBrush(1));
    ASSERT_NE(clrPressedPage, clrPage);
    for (const Row& r : rows)
    {
        PixelCanvas canvas(120, 120, RGB(255, 255, 255));
        PAINTSCROLLBARDATA d = Bar(r.bHorizontal, r.bEnabled, r.nHit, r.bPressed);
        d.Paint(canvas.dc(), &pm.pm);
        EXPECT_TRUE(g_calls.empty()) << r.what;
        // The same controls drawn by the system on a second bitmap.
        PixelCanvas ref(120, 120, RGB(255, 255, 255));
        HDC hRef = ref.dc().GetSafeHdc();
        RECT rcFirst = d.m_rcArrowFirst, rcSecond = d.m_rcArrowSecond, rcThumb = d.m_rcThumb;
        ::DrawFrameControl(hRef, &rcFirst, DFC_SCROLL, r.nFirst);
        ::DrawFrameControl(hRef, &rcSecond, DFC_SCROLL, r.nSecond);
        if (r.bEnabled)
            ::DrawFrameControl(hRef, &rcThumb, DFC_BUTTON, DFCS_BUTTONPUSH);
        auto same = [&](const RECT& rc) {
            for (int y = rc.top; y < rc.bottom; ++y)
                for (int x = rc.left; x < rc.right; ++x)
                    if (canvas.At(x, y) != ref.At(x, y))
                        return false;
            return true;
        };
        EXPECT_TRUE(same(d.m_rcArrowFirst)) << r.what;
        EXPECT_TRUE(same(d.m_rcArrowSecond)) << r.what;
        if (r.bEnabled)
        {
            EXPECT_TRUE(same(d.m_rcThumb)) << r.what;
            EXPECT_TRUE(Filled(canvas, d.m_rcPageBefore, r.nPressedPage == 4 ? clrPressedPage
                                                                           : clrPage))
                << r.what;
            EXPECT_TRUE(Filled(canvas, d.m_rcPageAfter, r.nPressedPage == 5 ? clrPressedPage
                                                                          : clrPage))
                << r.what;
        }
        else
        {
            // A disabled bar has no thumb: the track keeps the page brush.
            EXPECT_TRUE(::IsRectEmpty(&d.m_rcThumb)) << r.what;
            EXPECT_TRUE(Filled(canvas, d.m_rcTrack, clrPage)) << r.what;
        }
        // Nothing is painted outside the bar.
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(119, 119)) << r.what;
    }
}


TEST(HeaderNative, ItemAndButtonThroughTheVisualStyle)
{
    ReadyManager<CExtPaintManagerNativeXP> native;
    InjectedVisualStyle style(true);
    ASSERT_FALSE(native.pm.IsHighContrastMode());
    struct Row
    {
        const char* what;
        bool bHover, bPressed, bButtonHover, bButton;
        const char* calls;   // item: background 3:1, item part 1; then the button likewise
    };
    const Row rows[] = {
        {"at rest", false, false, false, false, "3:1 1:1 "},
        {"hot", true, false, false, false, "3:1 1:2 "},
        {"pressed", true, true, false, false, "3:1 1:3 "},
        {"pressed, mouse gone", false, true, false, false, "3:1 1:3 "},
        // With a drop-down button: the item is hot only while the mouse is not over the
        // button, the button only while it is.
        {"button, item hot", true, false, false, true, "3:1 1:2 3:1 1:1 "},
        {"button hot", true, false, true, true, "3:1 1:1 3:1 1:2 "},
        {"button pressed", true, true, true, true, "3:1 1:3 3:1 1:3 "},
        {"item pressed, mouse off the button", true, true, false, true, "3:1 1:3 3:1 1:1 "},
    };
    for (const Row& r : rows)
    {
        InjectedVisualStyle::Clear();
        PixelCanvas canvas(60, 20, RGB(255, 255, 255));
        EXTHEADERITEMREQUEST req = MakeHeaderItemRequest(canvas.dc(), false);
        req.m_bHover = r.bHover;
        req.m_bPressed = r.bPressed;
        req.m_bButtonHover = r.bButtonHover;
        if (r.bButton)
            req.m_rcButton = RECT{46, 0, 60, 20};
        ExtPaintHeaderItem(&native.pm, req);
        EXPECT_EQ(r.calls, Calls()) << r.what;
        EXPECT_EQ(L"HEADER", g_strClassList) << r.what;
        // The item face ends where the button begins; the pixels carry the item's state.
        const RECT rcFace = r.bButton ? RECT{0, 0, 46, 20} : RECT{0, 0, 60, 20};
        ASSERT_GE(g_calls.size(), 2u);
        EXPECT_TRUE(::EqualRect(&g_calls[1].rc, &rcFace)) << r.what;
        EXPECT_EQ(PartColour(1, g_calls[1].nState), canvas.At(10, 10)) << r.what;
        if (r.bButton)
        {
            ASSERT_EQ(4u, g_calls.size());
            EXPECT_TRUE(::EqualRect(&g_calls[3].rc, &req.m_rcButton)) << r.what;
            EXPECT_EQ(PartColour(1, g_calls[3].nState), canvas.At(52, 10)) << r.what;
        }
    }
}

TEST(HeaderNative, FallbacksWhenTheStyleCannotDraw)
{
    ReadyManager<CExtPaintManagerNativeXP> native;
    const COLORREF light = native.pm.LookupColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = native.pm.LookupColor(COLOR_BTNSHADOW);
    {
        // Themed: the background is the style's header background part.
        InjectedVisualStyle style(true);
        PixelCanvas canvas(40, 20, RGB(255, 255, 255));
        ExtPaintHeaderBackground(&native.pm, canvas.dc(), RECT{0, 0, 40, 20}, nullptr, 0);
        EXPECT_EQ("3:1 ", Calls());
        EXPECT_EQ(PartColour(3, 1), canvas.At(20, 10));
    }
    for (bool bThemed : {true, false})
    {
        // The style refuses (or is off): the background falls back to colour 1000 and the
        // item to the XP face, a light/shadow frame at rest.
        InjectedVisualStyle style(bThemed);
        g_bOpenFails = true;
        PixelCanvas canvas(60, 20, RGB(255, 255, 255));
        ExtPaintHeaderBackground(&native.pm, canvas.dc(), RECT{0, 0, 60, 20}, nullptr, 0);
        EXPECT_EQ(native.pm.LookupColor(1000), canvas.At(20, 10)) << bThemed;
        canvas.Fill(RGB(255, 255, 255));
        EXTHEADERITEMREQUEST req = MakeHeaderItemRequest(canvas.dc(), false);
        ExtPaintHeaderItem(&native.pm, req);
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(light, canvas.At(0, 0)) << bThemed;
        EXPECT_EQ(shadow, canvas.At(59, 19)) << bThemed;
        EXPECT_EQ(RGB(255, 255, 255), canvas.At(20, 10)) << bThemed;
    }
}
