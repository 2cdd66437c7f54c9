// The toolkit's own window classes: each is registered once for the program's module with
// its name, class style, cursor and background brush, and registering again is harmless.
#include <framework/framework.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bars_harness.h"

#include "CExtControlBar.h"
#include "CExtDockBar.h"
#include "CExtDynAutoHideArea.h"
#include "CExtDynDockMarkerWnd.h"
#include "CExtMiniDockFrameWnd.h"
#include "CExtNCSB_ScrollContainer.h"
#include "CExtScrollItemWnd.h"
#include "CExtTabPageContainerWnd.h"
#include "CExtTabWnd.h"
#include "ExtPopupShadow.h"
#include "ExtWndClass.h"
#include "ExtWndState.h"

namespace {

// A borderless pop-up that a shadow can stand behind.
struct CPopupOwner
{
    HWND m_hWnd = nullptr;
    CPopupOwner()
    {
        m_hWnd = ::CreateWindowExA(WS_EX_TOOLWINDOW, "Static", "", WS_POPUP, 300, 200, 100, 80, nullptr, nullptr,
                                   nullptr, nullptr);
        if (m_hWnd != nullptr)
            ::ShowWindow(m_hWnd, SW_SHOWNA);
    }
    ~CPopupOwner()
    {
        if (m_hWnd != nullptr)
            ::DestroyWindow(m_hWnd);
    }
};

bool MakeShadow()
{
    CPopupOwner owner;
    CExtShadowCtrl shadow;
    return owner.m_hWnd != nullptr && shadow.Create(owner.m_hWnd, 4);
}

// A frame with auto-hide strips has the slider the hidden bars slide out in.
bool MakeAutoHideFrame()
{
    CDockTestFrame frame;
    const bool bMade = frame.CreateFrame() && CExtDynAutoHideArea::FrameEnableAutoHide(&frame);
    if (frame.GetSafeHwnd() != nullptr)
        frame.DestroyWindow();
    return bMade;
}

} // namespace

TEST(WindowClasses, EachToolkitClassHasItsStyleArrowCursorAndBrush)
{
    struct Row
    {
        const char* name;
        std::function<bool()> registerClass;
        UINT style;
        INT_PTR brush;   // the class's background brush as a number (0: none)
    };
    const Row rows[] = {
        // CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_GLOBALCLASS
        {"ZidiZAZ-ControlBar", &CExtControlBar::RegisterControlBarClass, 0x400B, 0},
        // CS_DBLCLKS | CS_GLOBALCLASS
        {"ZidiZAZ-DockBar", &CExtDockBar::RegisterDockBarClass, 0x4008, 0},
        {"ZidiZAZ-MiniDockFrameWnd", &CExtMiniDockFrameWnd::RegisterMiniDockFrameClass, 0x4008, 0},
        {"ZidiZAZ-SizeGripper", &ExtWndState::RegisterGripperClass, 0x4008, 0},
        {"ZidiZAZ-AutohideSlider", &MakeAutoHideFrame, 0x4008, 0},
        // CS_GLOBALCLASS | CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW
        {"ZidiZAZ-TabWindow", &CExtTabWnd::RegisterTabWndClass, 0x402B, 0},
        // CS_GLOBALCLASS | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW
        {"ZidiZAZ-TabPageContainer", &CExtTabPageContainerWnd::RegisterTabPageContainerClass, 0x400B, 0},
        {"ZidiZAZ-ScrollItemWindow", &CExtScrollItemWnd::RegisterScrollItemWndClass, 0x400B, 0},
        {"ZidiZAZ-NCSB_ScrollContainer", &CExtNCSB_ScrollContainer::RegisterContainerClass, 0x400B, 0},
        // CS_GLOBALCLASS alone
        {"ZidiZAZ-DynDockMarker", &CExtDynDockMarkerWnd::RegisterClasses, 0x4000, 0},
        {"ZidiZAZ-DynDockHighlightWnd", &CExtDynDockMarkerWnd::RegisterClasses, 0x4000, 0},
        // CS_GLOBALCLASS | CS_SAVEBITS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW
        {"Professional Shadow", &MakeShadow, 0x4823, 0},
    };
    const HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    const HINSTANCE hInst = AfxGetInstanceHandle();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_TRUE(r.registerClass());
        WNDCLASSA wc{};
        ASSERT_TRUE(::GetClassInfoA(hInst, r.name, &wc));
        EXPECT_EQ(r.style, wc.style);
        EXPECT_EQ(hArrow, wc.hCursor);
        EXPECT_EQ(r.brush, reinterpret_cast<INT_PTR>(wc.hbrBackground));
        EXPECT_EQ(nullptr, wc.hIcon);
        EXPECT_EQ(nullptr, wc.lpszMenuName);
        EXPECT_EQ(0, wc.cbClsExtra);
        EXPECT_EQ(0, wc.cbWndExtra);
        // Again: the class stays as it is.
        EXPECT_TRUE(r.registerClass());
        WNDCLASSA again{};
        ASSERT_TRUE(::GetClassInfoA(hInst, r.name, &again));
        EXPECT_EQ(r.style, again.style);
    }
}

TEST(WindowClasses, RegisteringOnceTakesTheGivenCursorAndBrushAndKeepsTheFirstRegistration)
{
    const HINSTANCE hInst = AfxGetInstanceHandle();
    const HCURSOR hCross = ::LoadCursor(nullptr, IDC_CROSS);
    const HBRUSH hWindowBrush = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    ASSERT_TRUE(ExtRegisterWndClass("WindowClassesTest-Cross", CS_DBLCLKS | CS_SAVEBITS, hCross, hWindowBrush));
    WNDCLASSA wc{};
    ASSERT_TRUE(::GetClassInfoA(hInst, "WindowClassesTest-Cross", &wc));
    EXPECT_EQ(0x808u, wc.style);
    EXPECT_EQ(hCross, wc.hCursor);
    EXPECT_EQ(INT_PTR(6), reinterpret_cast<INT_PTR>(wc.hbrBackground));

    // A second registration under the same name succeeds and changes nothing.
    ASSERT_TRUE(ExtRegisterWndClass("WindowClassesTest-Cross", CS_GLOBALCLASS));
    WNDCLASSA again{};
    ASSERT_TRUE(::GetClassInfoA(hInst, "WindowClassesTest-Cross", &again));
    EXPECT_EQ(0x808u, again.style);
    EXPECT_EQ(hCross, again.hCursor);
    EXPECT_EQ(INT_PTR(6), reinterpret_cast<INT_PTR>(again.hbrBackground));

    // A window of the class can be made.
    HWND hWnd = ::CreateWindowExA(0, "WindowClassesTest-Cross", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  hInst, nullptr);
    ASSERT_NE(nullptr, hWnd);
    ::DestroyWindow(hWnd);

    // A name the system cannot take (longer than an atom holds) is reported as a failure.
    const std::string strTooLong(300, 'x');
    EXPECT_FALSE(ExtRegisterWndClass(strTooLong.c_str(), 0));
}
