// The inherited-background request: sent to the asking window, then up its parents until
// one paints or stops it.
#include <gtest/gtest.h>
#include "PaintTestSupport.h"

namespace {

// kIgnore has to stay the zero value: looking up a window that a test never configured creates its
// map entry as zero, which then means the request is passed on.
enum Action { kIgnore, kHandle, kStop };

// The answer each window gives to the request. The WindowChain constructor empties this map, so a
// test sets its answers only after building the chain.
std::map<HWND, Action> g_actions;
// Windows in the order the request reached them. Each is recorded before it answers, so the one
// that ends the walk is the last entry.
std::vector<HWND> g_visits;

LRESULT CALLBACK RequestProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // The zero test matters because message 0 is WM_NULL: with an id of zero, such a message would
    // be taken for a request and its wParam read as a record.
    if (nMsg == CExtPaintManager::g_nMsgPaintInheritedBackground && nMsg != 0) {
        g_visits.push_back(hWnd);
        // The answer travels back in this record, through its handled and stopped marks; the
        // return value is 0 whatever the window did.
        auto* pData = reinterpret_cast<PAINTINHERITEDBACKGROUNDDATA*>(wParam);
        switch (g_actions[hWnd]) {
        case kHandle: {
            const CRect rc = pData->GetRenderingRect();
            HBRUSH hBrush = ::CreateSolidBrush(RGB(1, 2, 3));
            ::FillRect(pData->m_dc.GetSafeHdc(), &rc, hBrush);
            ::DeleteObject(hBrush);
            pData->SetHandled();
            break;
        }
        case kStop:
            pData->SetStopped();
            break;
        default:
            break;
        }
        return 0;
    }
    // Creation messages pass through here too. Answering WM_NCCREATE with 0 would make
    // CreateWindowExA fail, so only the request itself may return early.
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// A top-level window with a chain of three children: top > a > b > c.
class WindowChain
{
public:
    WindowChain()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RequestProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        // Every chain registers this name again. After the first time the call fails and the
        // existing class, with the same procedure, is used.
        wc.lpszClassName = "PaintTestRequestWnd";
        ::RegisterClassA(&wc);
        // The top level has an owner, which a walk must never reach.
        owner = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 300, 300, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        // For a WS_POPUP window the parent argument sets the owner, while for the WS_CHILD windows
        // below it sets a real parent.
        top = ::CreateWindowExA(0, wc.lpszClassName, "", WS_POPUP, 0, 0, 200, 200, owner,
                                nullptr, wc.hInstance, nullptr);
        a = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 150, 150, top, nullptr,
                              wc.hInstance, nullptr);
        b = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 100, 100, a, nullptr,
                              wc.hInstance, nullptr);
        c = ::CreateWindowExA(0, wc.lpszClassName, "", WS_CHILD, 0, 0, 40, 30, b, nullptr,
                              wc.hInstance, nullptr);
        // The wrapper only borrows the handle of c, so the destructor must detach it before the
        // windows go. Destroying top also destroys a, b and c.
        asker.Attach(c);
        g_actions.clear();
        g_visits.clear();
    }
    ~WindowChain()
    {
        asker.Detach();
        ::DestroyWindow(top);
        ::DestroyWindow(owner);
    }
    HWND owner, top, a, b, c;
    CWnd asker;
};

// An object that is not a window and can only name its bar. The bar is not owned and may be null.
class BarButton : public CObject, public CExtPmBarButtonQuery
{
public:
    explicit BarButton(CWnd* pBar) : m_pBar(pBar) {}
    CWnd* PmGetBar() const override { return m_pBar; }
    CWnd* m_pBar;
};

} // namespace

TEST(InheritedBackground, WalkEndsAtTheFirstWindowThatHandlesIt)
{
    TintedManager<CExtPaintManager> pm;
    pm.m_nBackgroundSwitches |= 0x01;
    WindowChain chain;
    g_actions[chain.a] = kHandle;
    PixelCanvas canvas(40, 30);
    EXPECT_TRUE(pm.PaintInheritedBackground(true, canvas.dc(), &chain.asker, 0));
    EXPECT_EQ(g_visits, (std::vector<HWND>{ chain.c, chain.b, chain.a }));
    EXPECT_EQ(canvas.At(0, 0), RGB(1, 2, 3));
    // The last pixel of the 40 x 30 canvas; with (0, 0) it shows that the fill spans the whole of
    // c.
    EXPECT_EQ(canvas.At(39, 29), RGB(1, 2, 3));
}

TEST(InheritedBackground, StopBitEndsTheWalkWithoutAResult)
{
    TintedManager<CExtPaintManager> pm;
    pm.m_nBackgroundSwitches |= 0x01;
    WindowChain chain;
    g_actions[chain.b] = kStop;
    // Both windows above b would paint, so a walk that ran past the stop would show in the visits
    // and in the pixels.
    g_actions[chain.a] = kHandle;
    g_actions[chain.top] = kHandle;
    PixelCanvas canvas(40, 30);
    EXPECT_FALSE(pm.PaintInheritedBackground(true, canvas.dc(), &chain.asker, 0));
    EXPECT_EQ(g_visits, (std::vector<HWND>{ chain.c, chain.b }));
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));

    // The record itself: the stop clears a handled mark and the painter.
    PAINTINHERITEDBACKGROUNDDATA data(false, canvas.dc(), &chain.asker, nullptr, 0);
    g_visits.clear();
    EXPECT_FALSE(data.Notify());
    EXPECT_FALSE(data.IsHandled());
    EXPECT_TRUE(data.IsStopped());
    EXPECT_EQ(data.m_hWndBackgroundRequestPainter, nullptr);
}

TEST(InheritedBackground, TopLevelWindowEndsTheWalkAndThePainterIsRecorded)
{
    TintedManager<CExtPaintManager> pm;
    pm.m_nBackgroundSwitches |= 0x01;
    WindowChain chain;
    // Without a real owner the expected visits below would prove nothing. GetParent returns the
    // owner for a popup window, so a walk relying on it alone would continue there.
    ASSERT_EQ(::GetWindow(chain.top, GW_OWNER), chain.owner);
    g_actions[chain.owner] = kHandle;
    PixelCanvas canvas(40, 30);
    EXPECT_FALSE(pm.PaintInheritedBackground(true, canvas.dc(), &chain.asker, 0));
    EXPECT_EQ(g_visits, (std::vector<HWND>{ chain.c, chain.b, chain.a, chain.top }));
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));

    g_actions[chain.top] = kHandle;
    g_visits.clear();
    PAINTINHERITEDBACKGROUNDDATA data(false, canvas.dc(), &chain.asker, nullptr, 0);
    EXPECT_TRUE(data.Notify());
    EXPECT_EQ(data.m_hWndBackgroundRequestPainter, chain.top);
    // A window-area request covers the window rectangle moved to the origin.
    EXPECT_EQ(data.GetRenderingRect(), CRect(0, 0, 40, 30));
}

TEST(InheritedBackground, NothingIsSentWhenTheThemeOrTheObjectDoesNotAllowIt)
{
    TintedManager<CExtPaintManager> pm;
    WindowChain chain;
    // A willing painter is in place, so the refusals below come from the switch or the asking
    // object.
    g_actions[chain.a] = kHandle;
    PixelCanvas canvas(40, 30);
    // Switch off.
    EXPECT_FALSE(pm.PaintInheritedBackground(true, canvas.dc(), &chain.asker, 0));
    EXPECT_TRUE(g_visits.empty());

    pm.m_nBackgroundSwitches |= 0x01;
    // No object, and a bar button whose bar has no window.
    EXPECT_FALSE(pm.PaintInheritedBackground(true, canvas.dc(), nullptr, 0));
    CWnd noWindow;
    BarButton orphan(&noWindow);
    EXPECT_FALSE(pm.PaintInheritedBackground(true, canvas.dc(), &orphan, 0));
    BarButton loose(nullptr);
    EXPECT_FALSE(pm.PaintInheritedBackground(true, canvas.dc(), &loose, 0));
    EXPECT_TRUE(g_visits.empty());

    // A bar button with a bar asks through the bar.
    BarButton onBar(&chain.asker);
    // The visits were still empty just before, so the list holds this walk alone, and it starts at
    // the bar's window c.
    EXPECT_TRUE(pm.PaintInheritedBackground(true, canvas.dc(), &onBar, 0));
    EXPECT_EQ(g_visits, (std::vector<HWND>{ chain.c, chain.b, chain.a }));
}

TEST(InheritedBackground, WindowAreaContinuesTheInheritedBackgroundAroundItsChildren)
{
    // Four different colours, so each sampled pixel tells which step painted it last.
    const COLORREF face = RGB(40, 50, 60), window = RGB(250, 240, 230), bg = RGB(255, 255, 255);
    const COLORREF parentPaint = RGB(1, 2, 3);
    struct Case
    {
        const char* strName;
        bool bOffice2003;
        bool bInherit;
        bool bParentPaints;
        // bg here means the child's area was left out of the painting; face means it was painted
        // over.
        COLORREF clrChild;     // where the visible child window lies
        COLORREF clrOuter;     // the outer area beside the child
    };
    const Case cases[] = {
        { "no inheritance: plain face", false, false, false, face, face },
        { "inherited, face of the base look", false, true, false, bg, face },
        { "inherited, painted by a parent", false, true, true, bg, parentPaint },
        { "Office 2003, no bar behind: plain face", true, true, false, face, face },
        { "Office 2003, painted by a parent", true, true, true, bg, parentPaint },
    };
    for (const Case& c : cases) {
        WindowChain chain;
        // A child counts as visible only if all its ancestors are, hence the whole chain is shown.
        // SW_SHOWNA does so without activating the windows.
        for (HWND h : { chain.top, chain.a, chain.b, chain.c })
            ::ShowWindow(h, SW_SHOWNA);
        if (c.bParentPaints)
            g_actions[chain.a] = kHandle;
        ASSERT_TRUE(::IsWindowVisible(chain.c)) << c.strName;
        CWnd area;
        // b is 100 x 100, the same as the canvas and rcOuter, and its child c covers the top left
        // corner.
        area.Attach(chain.b);
        PixelCanvas canvas(100, 100, bg);
        const RECT rcOuter = { 0, 0, 100, 100 }, rcInner = { 60, 60, 90, 90 };
        // The tint map is passed separately because the two managers are different template
        // instances and the common base reference does not give access to it.
        auto paint = [&](CExtPaintManager& pm, std::map<int, COLORREF>& tint) {
            tint[1000] = face;
            tint[COLOR_WINDOW] = window;
            if (c.bInherit)
                pm.m_nBackgroundSwitches |= 0x01;
            pm.PaintWindowAreaBackground(canvas.dc(), rcOuter, rcInner, &area, 0);
        };
        if (c.bOffice2003) {
            TintedManager<CExtPaintManagerOffice2003> pm;
            paint(pm, pm.m_mapTint);
        } else {
            TintedManager<CExtPaintManager> pm;
            paint(pm, pm.m_mapTint);
        }
        // Detached while the chain still exists, since a CWnd destroyed with a handle attached
        // would destroy b itself.
        area.Detach();
        EXPECT_EQ(canvas.At(20, 15), c.clrChild) << c.strName;   // child c at (0, 0)-(40, 30)
        EXPECT_EQ(canvas.At(50, 50), c.clrOuter) << c.strName;
        EXPECT_EQ(canvas.At(75, 75), window) << c.strName;
        // Beyond the inner rectangle, which ends at 90, so the outer area is checked on both sides
        // of it.
        EXPECT_EQ(canvas.At(95, 95), c.clrOuter) << c.strName;
    }
}
