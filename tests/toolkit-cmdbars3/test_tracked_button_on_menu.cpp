// A tool-bar button whose menu joins it (the flat look) shows itself in the part of the menu
// that covers it: its icon, in its plain look, drawn by the button into the menu's window.
#include "cmdbars3_util.h"

#include <PaintManagerScope.h>
#include <ScreenCapture.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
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

namespace {

// Where the icon of a shown button lies on the screen, and how many dark (caption) pixels
// the button shows beside it.
struct ButtonIconPlace
{
    int nIconPixels = 0;
    CRect rcIcon;           // screen rectangle of the icon's pixels
    int nDarkBeside = 0;    // dark pixels of the button outside the icon
};

ButtonIconPlace ReadButtonIconPlace(const CRect& rcScreen, const std::string& strShot)
{
    ButtonIconPlace place;
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rcScreen);
    telvtest::WriteBmpFile(px, rcScreen.Width(), rcScreen.Height(),
                           telvtest::BesideTestProgram(("toolkit_cmdbars3_icon_align_" + strShot + ".bmp").c_str()));
    const int w = rcScreen.Width();
    CRect rc(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (size_t i = 0; i < px.size(); ++i) {
        const int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
        if (px[i] == kTrackedIconColour) {
            ++place.nIconPixels;
            rc.left = std::min(rc.left, rcScreen.left + x);
            rc.top = std::min(rc.top, rcScreen.top + y);
            rc.right = std::max(rc.right, rcScreen.left + x + 1);
            rc.bottom = std::max(rc.bottom, rcScreen.top + y + 1);
        }
    }
    place.rcIcon = rc;
    for (size_t i = 0; i < px.size(); ++i) {
        const CPoint pt(rcScreen.left + static_cast<int>(i) % w, rcScreen.top + static_cast<int>(i) / w);
        const int nSum = GetRValue(px[i]) + GetGValue(px[i]) + GetBValue(px[i]);
        if (nSum < 200 && !rc.PtInRect(pt))
            ++place.nDarkBeside;
    }
    return place;
}

} // namespace

// A button paints its icon where its icon alignment puts it: alone, the default centres it;
// beside a caption the default keeps it at the start, where the button was measured with it,
// and leaves the caption its room; an alignment to the end puts it at the end, the caption
// still shown. (The classic look, buttons at rest.)
TEST_F(TrackedButtonOnMenu, TheIconGoesWhereItsAlignmentPutsItAndTheCaptionKeepsItsRoom)
{
    PaintManagerScope scopeLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager)));
    struct Case
    {
        const char* strWhat;
        const char* strShot;
        const char* strCaption;
        int nAlign;        // -1: the button's default
        char cWhere;       // 'C' centred, 'S' at the start, 'E' at the end
        bool bCaption;
    };
    const Case cases[] = {
        {"icon alone", "alone", "", -1, 'C', false},
        {"icon and caption", "caption", "Ansicht", -1, 'S', true},
        {"icon and caption, at the end", "end", "Ansicht", 2 | 8, 'E', true},
    };
    UINT nCmdID = 0x8140;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        ++nCmdID;   // a command of its own for each case
        ASSERT_NE(nullptr, AddCommand(nCmdID, c.strCaption));
        CExtCmdIcon icon;
        ASSERT_TRUE(MakeTrackedIcon(icon));
        ASSERT_TRUE(g_CmdManager->SetCommandIcon(m_sProfile, nCmdID, icon));
        const UINT ids[] = {nCmdID};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
        CExtBarButton* pButton = m_bar.GetButton(0);
        ASSERT_NE(nullptr, pButton);
        pButton->SetIconAlignment(c.nAlign);
        Relayout();
        // With a caption the button is wider than the icon and its margins by far.
        CRect rcScreen = m_bar.GetButtonRect(0);
        if (c.bCaption) {
            ASSERT_GT(rcScreen.Width(), 16 + 30);
        }
        m_bar.ClientToScreen(&rcScreen);
        ::RedrawWindow(m_bar.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        tbtest::Pump();
        const ButtonIconPlace place = ReadButtonIconPlace(rcScreen, c.strShot);
        ASSERT_EQ(16 * 16, place.nIconPixels) << "the whole icon shows";
        const int nCentre = rcScreen.CenterPoint().x;
        switch (c.cWhere) {
        case 'C': EXPECT_LE(std::abs(place.rcIcon.CenterPoint().x - nCentre), 3); break;
        case 'S': EXPECT_LE(place.rcIcon.left - rcScreen.left, 8); break;
        case 'E': EXPECT_LE(rcScreen.right - place.rcIcon.right, 8); break;
        default: break;
        }
        if (c.bCaption) {
            EXPECT_GE(place.nDarkBeside, 20) << "the caption shows beside the icon";
        }
        else
            EXPECT_EQ(0, place.nDarkBeside);
        m_bar.RemoveAllButtons();
    }
}
