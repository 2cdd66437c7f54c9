// Text drawn through the engine into a real window's DC (the off-screen copy is read from
// and written back to the window) equals DrawTextA's in the same window.
#include "richtext_test_util.h"

#include <gtest/gtest.h>

namespace {

// A visible top-level popup window without a frame, painted white.
class TestWindow
{
public:
    TestWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = "TelvRichTextTestWindow";
        ::RegisterClassA(&wc);
        m_hWnd = ::CreateWindowExA(WS_EX_TOPMOST, "TelvRichTextTestWindow", "", WS_POPUP | WS_VISIBLE,
                                   20, 20, 200, 60, nullptr, nullptr, wc.hInstance, nullptr);
        ::UpdateWindow(m_hWnd);
    }
    ~TestWindow() { ::DestroyWindow(m_hWnd); }
    HWND hwnd() const { return m_hWnd; }

    // Draws into the window's DC, then copies the window's pixels into a canvas.
    template <class TDraw>
    void DrawAndRead(TDraw draw, TextCanvas& canvas)
    {
        HDC hDC = ::GetDC(m_hWnd);
        RECT rc = { 0, 0, 200, 60 };
        ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        HGDIOBJ hOld = ::SelectObject(hDC, canvas.font());
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, RGB(0, 0, 128));
        draw(hDC);
        ::SelectObject(hDC, hOld);
        ::GdiFlush();
        ::BitBlt(canvas.hdc(), 0, 0, 200, 60, hDC, 0, 0, SRCCOPY);
        ::ReleaseDC(m_hWnd, hDC);
    }

private:
    HWND m_hWnd;
};

} // namespace

TEST(RichTextWindow, DrawsIntoAWindowLikeDrawTextA)
{
    RichTextGlobalsScope scope;
    g_bRichTextUseSystemDrawText = false;
    TestWindow wnd;
    ASSERT_NE(nullptr, wnd.hwnd());
    TextCanvas system(200, 60), engine(200, 60);
    wnd.DrawAndRead([](HDC h) {
        RECT rc = { 10, 5, 190, 55 };
        ::DrawTextA(h, "Fenster &Text", -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }, system);
    wnd.DrawAndRead([](HDC h) {
        RECT rc = { 10, 5, 190, 55 };
        RichDrawTextAuto(h, "Fenster &Text", -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }, engine);
    EXPECT_FALSE(Empty(engine.BoundsOf(RGB(0, 0, 128), RECT{ 0, 0, 200, 60 })));
    EXPECT_TRUE(engine.SameAs(system)) << RectText(system.Ink()) << " " << RectText(engine.Ink());
}
