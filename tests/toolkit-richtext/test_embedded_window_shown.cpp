// Embedded windows created hidden: placing them shows them over the content box of their
// element (inside its margins, border and padding) or keeps them hidden, and the positioning
// asks for no change of the z-order or of the activation.
#include "richtext_test_util.h"
#include "ExtRichContentLayout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The flags of the last position change the embedded window was asked for.
UINT g_nShownWindowPosFlags = 0;
int g_nShownWindowPosChanges = 0;
WNDPROC g_pfnShownButtonProc = nullptr;

LRESULT CALLBACK ShownRecordingProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_WINDOWPOSCHANGING) {
        g_nShownWindowPosFlags = reinterpret_cast<const WINDOWPOS*>(lParam)->flags;
        ++g_nShownWindowPosChanges;
    }
    return ::CallWindowProcA(g_pfnShownButtonProc, hWnd, nMsg, wParam, lParam);
}

struct ShownHost
{
    ShownHost()
    {
        hHost = ::CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 40, 40, 320, 200, nullptr, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
        // Created hidden: only the placement can show it.
        hChild = ::CreateWindowExA(0, "BUTTON", "Knopf", WS_CHILD, 0, 0, 10, 10, hHost, nullptr,
                                   ::GetModuleHandleA(nullptr), nullptr);
        g_pfnShownButtonProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hChild, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ShownRecordingProc)));
        g_nShownWindowPosFlags = 0;
        g_nShownWindowPosChanges = 0;
    }
    ~ShownHost()
    {
        if (::IsWindow(hHost))
            ::DestroyWindow(hHost);
    }
    RECT ChildRect() const
    {
        RECT rc = {};
        ::GetWindowRect(hChild, &rc);
        ::MapWindowPoints(nullptr, hHost, reinterpret_cast<POINT*>(&rc), 2);
        return rc;
    }
    HWND hHost = nullptr;
    HWND hChild = nullptr;
};

std::string ShownRectText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

} // namespace

TEST(RichEmbeddedWindowsShown, HiddenChildShownOverTheContentBox)
{
    // The element is the first of the body (which has no margin or padding), 100 × 60 with
    // its margins, border and padding inside; its content box lies inside all three.
    struct Case
    {
        const char* strWhat;
        const char* strStyle;
        POINT ptOffset;
        bool bShown;
        RECT rcExpected;   // in the host's client area, when shown
    };
    const char* const strBox = "margin: 7px 9px 11px 13px; border: 2px solid #000000; padding: 3px 4px 5px 6px;";
    const Case cases[] = {
        { "bare", "", { 0, 0 }, true, { 0, 0, 100, 60 } },
        { "margins", "margin: 7px 9px 11px 13px;", { 0, 0 }, true, { 13, 7, 100 - 9, 60 - 11 } },
        { "margins, border and padding", strBox, { 0, 0 }, true,
          { 13 + 2 + 6, 7 + 2 + 3, 100 - 9 - 2 - 4, 60 - 11 - 2 - 5 } },
        { "margins, border and padding, moved by the offset", strBox, { 5, 4 }, true,
          { 21 - 5, 12 - 4, 85 - 5, 42 - 4 } },
        { "not displayed", "margin: 7px; display: none;", { 0, 0 }, false, {} },
        { "invisible", "margin: 7px; visibility: hidden;", { 0, 0 }, false, {} },
    };
    const UINT nFlagsAsked = SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_NOOWNERZORDER;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        ShownHost host;
        ASSERT_TRUE(::IsWindow(host.hChild));
        ASSERT_FALSE(::IsWindowVisible(host.hChild));
        TextCanvas canvas(320, 200);
        CExtRichContentLayout layout(nullptr, 0, 0);
        char buf[512];
        std::snprintf(buf, sizeof(buf),
                      "<html><head><style>html, body { margin: 0; padding: 0 }</style></head><body>"
                      "<div id=\"place\" style=\"width: 100px; height: 60px; %s\"></div>"
                      "<div style=\"height: 20px\"></div></body></html>",
                      c.strStyle);
        ASSERT_TRUE(layout.ParseHtml(buf, true) || layout.GetRoot() != nullptr);
        const RECT rcTarget = { 0, 0, 320, 200 };
        layout.LayoutPass(&canvas.dc(), &rcTarget);
        layout.SetEmbeddedWindow("place", host.hChild);
        ASSERT_EQ(layout.FindId("place")->m_hWnd, host.hChild);
        layout.RepositionEmbeddedWindows(c.ptOffset);
        ASSERT_GT(g_nShownWindowPosChanges, 0);
        EXPECT_EQ(g_nShownWindowPosFlags & nFlagsAsked,
                  c.bShown ? 0x254u : 0x294u) << std::hex << g_nShownWindowPosFlags;
        EXPECT_EQ(::IsWindowVisible(host.hChild) != FALSE, c.bShown);
        if (c.bShown)
            EXPECT_EQ(ShownRectText(host.ChildRect()), ShownRectText(c.rcExpected));
    }
}
