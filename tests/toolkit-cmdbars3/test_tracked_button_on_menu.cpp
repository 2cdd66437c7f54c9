// A tool-bar button whose menu joins it (the flat look) shows itself in the part of the menu
// that covers it: its icon, in its plain look, drawn by the button into the menu's window.
#include "cmdbars3_util.h"

#include <PaintManagerScope.h>
#include <ScreenCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using cb3test::ShownToolBarFixture;
using scrolltest::ClientToScreenPt;
using scrolltest::MouseButton;
using scrolltest::MouseTo;

// A colour no look paints on its own: the icon of the menu button.
const COLORREF kTrackedIconColour = RGB(0x12, 0xB4, 0x3C);

// A 16 x 16 icon of that colour only (magenta, which it lacks, is its transparent colour).
bool MakeTrackedIcon(CExtCmdIcon& icon)
{
    BITMAPINFO bmi = telvtest::TopDown32(16, 16);
    DWORD* pBits = nullptr;
    HBITMAP hbm = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
    if (hbm == nullptr || pBits == nullptr)
        return false;
    const DWORD px = 0xFF000000u | (DWORD(GetRValue(kTrackedIconColour)) << 16)
        | (DWORD(GetGValue(kTrackedIconColour)) << 8) | GetBValue(kTrackedIconColour);
    for (int i = 0; i < 16 * 16; ++i)
        pBits[i] = px;
    icon.AssignFromHBITMAP(hbm, RGB(255, 0, 255));  // takes the handle
    return !icon.IsEmpty();
}

class TrackedButtonOnMenu : public ShownToolBarFixture
{
protected:
    void TearDown() override
    {
        CloseMenus();
        CExtPopupMenuWnd::g_nMenuAnimationKind = m_nSavedAnimation;
        ShownToolBarFixture::TearDown();
    }
    int m_nSavedAnimation = CExtPopupMenuWnd::g_nMenuAnimationKind;
};

} // namespace

// Opened by a click, the menu below the button covers it in the flat look and shows the
// button's icon there; the classic look opens the menu under the button and leaves the
// button to the bar.
TEST_F(TrackedButtonOnMenu, TheFlatLooksMenuShowsTheButtonInItsJoinedPart)
{
    PaintManagerScope scopeLook;
    CExtPopupMenuWnd::g_nMenuAnimationKind = 0;
    struct Case
    {
        const char* strLook;
        CRuntimeClass* pLook;
        int nCombineSide;  // 1: joined below the button
        bool bMenuCoversButton;
    };
    const Case cases[] = {
        {"flat", RUNTIME_CLASS(CExtPaintManagerXP), 1, true},
        {"classic", RUNTIME_CLASS(CExtPaintManager), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strLook);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(c.pLook));
        SetMenuButtonBar();
        CExtCmdIcon icon;
        ASSERT_TRUE(MakeTrackedIcon(icon));
        ASSERT_TRUE(g_CmdManager->SetCommandIcon(m_sProfile, 0x8130, icon));
        Relayout();
        Activate();
        const CRect rcButton = m_bar.GetButtonRect(1);
        const POINT ptOpen = ClientToScreenPt(m_bar.GetSafeHwnd(), rcButton.CenterPoint().x, rcButton.CenterPoint().y);
        MouseTo(ptOpen);
        tbtest::Pump();
        MouseButton(false);
        ASSERT_TRUE(tbtest::PumpUntil([] { return IsPopupMenuActive(); }, 5000)) << "the press opens the menu";
        MouseButton(true);
        tbtest::PumpUntil([] { return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0; }, 500);
        CExtPopupMenuWnd* pMenu = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
        ASSERT_NE(nullptr, pMenu);
        const HWND hMenu = pMenu->GetSafeHwnd();
        ASSERT_TRUE(tbtest::PumpUntil([&] { return ::IsWindowVisible(hMenu) != FALSE; }, 5000));
        EXPECT_EQ(c.nCombineSide, pMenu->GetCombineSide());
        ::RedrawWindow(hMenu, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        tbtest::Pump();
        // What the screen shows at the button: the menu's window, or the bar.
        CRect rcScreen = rcButton;
        m_bar.ClientToScreen(&rcScreen);
        const POINT ptCentre = rcScreen.CenterPoint();
        EXPECT_EQ(c.bMenuCoversButton, ::WindowFromPoint(ptCentre) == hMenu);
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rcScreen);
        telvtest::WriteBmpFile(px, rcScreen.Width(), rcScreen.Height(),
                               telvtest::BesideTestProgram((std::string("toolkit_cmdbars3_tracked_button_")
                                                            + c.strLook + ".bmp").c_str()));
        const auto nIcon = std::count(px.begin(), px.end(), kTrackedIconColour);
        // The whole 16 x 16 icon shows: the caption keeps clear of it.
        EXPECT_EQ(16 * 16, nIcon) << "icon pixels at the button";
        CloseMenus();
        m_bar.RemoveAllButtons();
    }
}
