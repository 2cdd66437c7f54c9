// The three Visual Studio looks on a real frame: a menu bar and a tool bar docked at the top, a
// resizable pane docked at the left with a tab window in it, and the frame's client area with
// a scroll bar at its right.
// Each look leaves studio_frame_<class>.bmp next to the test program; the Visual Studio 2010
// look is checked where it differs from the others: the dark-blue band behind the bars and
// the light blue-grey menu and tool bars, and its scroll bar's light track.
#include <gtest/gtest.h>

#include "ExtPaintManagerOffice.h"
#include "OfficeRealFrameTest.h"

#include "CExtBarButton.h"
#include "CExtControlBar.h"
#include "CExtMenuControlBar.h"
#include "CExtScrollBar.h"
#include "CExtTabWnd.h"
#include "CExtToolControlBar.h"
#include "ExtCmdManager.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

class CStudioShotFrame : public CFrameWnd
{
public:
    CWnd m_wndClient;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override
    {
        return m_wndClient.Create(AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_WINDOW + 1)),
                                  "Inhalt", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                                  AFX_IDW_PANE_FIRST);
    }
    void PostNcDestroy() override {}
};

HMENU CreateStudioShotMenu()
{
    HMENU hMenu = ::CreateMenu();
    UINT nCmd = 0x8301;
    for (const char* strTitle : { "&Datei", "&Bearbeiten", "&Ansicht", "E&xtras" }) {
        HMENU hPopup = ::CreatePopupMenu();
        ::AppendMenuA(hPopup, MF_STRING, nCmd++, "&Neu");
        ::AppendMenuA(hPopup, MF_STRING, nCmd++, "&Schliessen");
        ::AppendMenuA(hMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(hPopup), strTitle);
    }
    return hMenu;
}

// The frame with its bars, shown and laid out in the installed look.
struct StudioShotWindows
{
    CStudioShotFrame frame;
    CExtMenuControlBar menu;
    CExtToolControlBar tools;
    CExtControlBar pane;
    CExtTabWnd tabs;
    CExtScrollBar scroll;
    CString sProfile;

    bool Create()
    {
        if (!frame.Create(nullptr, "Telv-Monitor", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                          CRect(20, 20, 620, 420)))
            return false;
        if (!CExtControlBar::FrameEnableDocking(&frame, CBRS_ALIGN_ANY, true))
            return false;
        sProfile.Format("StudioShot%p", static_cast<void*>(this));
        HMENU hMenu = CreateStudioShotMenu();
        if (!g_CmdManager->EnsureProfileForWindow(sProfile, frame.GetSafeHwnd())
            || !g_CmdManager->ImportMenu(sProfile, hMenu, false, true, false))
            return false;
        ::SetMenu(frame.GetSafeHwnd(), hMenu);
        const DWORD dwBar = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC;
        if (!menu.Create("Menue", &frame, 0xE81F, dwBar) || !tools.Create("Werkzeuge", &frame, 0xE800, dwBar))
            return false;
        menu.EnableDocking(CBRS_ALIGN_ANY);
        tools.EnableDocking(CBRS_ALIGN_ANY);
        // Text buttons as the application makes them: commands of the frame's profile with
        // a tool-bar text, which the buttons measure and show.
        for (const auto& cmd : { std::make_pair(0x8401u, "Messen"), std::make_pair(0x8402u, "Stopp") }) {
            CExtCmdItem* pItem = g_CmdManager->NewCommand(sProfile, cmd.first);
            if (pItem == nullptr)
                return false;
            pItem->m_sToolbarText = cmd.second;
            pItem->m_sMenuText = cmd.second;
            if (!tools.InsertButton(-1, cmd.first, false))
                return false;
        }
        if (!pane.Create("Kanaele", &frame, 0xE830, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_GRIPPER))
            return false;
        pane.EnableDocking(CBRS_ALIGN_ANY);
        if (!tabs.Create(&pane, CRect(0, 0, 150, 200), 0xE831,
                         WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, __ETWS_ORIENT_BOTTOM))
            return false;
        tabs.InsertItem("Kanal 1");
        tabs.InsertItem("Kanal 2");
        tabs.InsertItem("Verlauf", static_cast<const CExtCmdIcon*>(nullptr), 0, -1, 0, true);
        tabs.SelectionSet(0, false, true);
        frame.DockControlBar(&menu, AFX_IDW_DOCKBAR_TOP);
        frame.DockControlBar(&tools, AFX_IDW_DOCKBAR_TOP);
        if (!pane.DockIntoDockBar(AFX_IDW_DOCKBAR_LEFT, 0, &frame))
            return false;
        frame.ShowWindow(SW_SHOWNA);
        frame.RecalcLayout();
        RECT rcView;
        frame.m_wndClient.GetClientRect(&rcView);
        if (rcView.right < 40 || rcView.bottom < 80
            || !scroll.Create(WS_CHILD | WS_VISIBLE | SBS_VERT,
                              CRect(rcView.right - 17, 0, rcView.right, rcView.bottom),
                              &frame.m_wndClient, 0xE832))
            return false;
        SCROLLINFO si = { sizeof(si), SIF_ALL, 0, 99, 20, 30, 0 };
        scroll.SetScrollInfo(&si);
        ::RedrawWindow(frame.m_hWnd, nullptr, nullptr,
                       RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        return true;
    }
    ~StudioShotWindows()
    {
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
        PumpPending();
        if (!sProfile.IsEmpty())
            g_CmdManager->DeleteProfile(sProfile, true);
    }
};

// A pixel of a window as the screen shows it, at client coordinates of that window.
COLORREF ScreenPixelAt(HWND hWnd, int x, int y)
{
    POINT pt = { x, y };
    ::ClientToScreen(hWnd, &pt);
    HDC hScreen = ::GetDC(nullptr);
    const COLORREF clr = ::GetPixel(hScreen, pt.x, pt.y);
    ::ReleaseDC(nullptr, hScreen);
    return clr;
}

bool IsDarkBlue(COLORREF c)
{
    // The band runs from RGB(43,59,88) through RGB(53,73,106) to RGB(42,58,87), with a
    // faint face over it.
    return GetRValue(c) >= 30 && GetRValue(c) <= 75 && GetBValue(c) >= 75 && GetBValue(c) <= 125
        && GetBValue(c) > GetRValue(c) + 25;
}

// The pixels of a colour in a window's client area as the screen shows it.
int CountScreenColour(HWND hWnd, COLORREF clr)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    POINT pt = { 0, 0 };
    ::ClientToScreen(hWnd, &pt);
    HDC hScreen = ::GetDC(nullptr);
    int n = 0;
    for (int y = 0; y < rc.bottom; y += 1)
        for (int x = 0; x < rc.right; x += 1)
            n += ::GetPixel(hScreen, pt.x + x, pt.y + y) == clr ? 1 : 0;
    ::ReleaseDC(nullptr, hScreen);
    return n;
}

class StudioFrameShots : public OfficeRealFrameTest
{
};

} // namespace

TEST_F(StudioFrameShots, EachLookOnAFrameWithBarsTabsAndAMenu)
{
    for (const char* strClass : { "CExtPaintManagerStudio2005", "CExtPaintManagerStudio2008",
                                  "CExtPaintManagerStudio2010" }) {
        SCOPED_TRACE(strClass);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(CRuntimeClass::FromName(strClass)));
        auto pWindows = std::make_unique<StudioShotWindows>();
        ASSERT_TRUE(pWindows->Create());
        ASSERT_TRUE(pWindows->pane.IsWindowVisible());
        ASSERT_EQ(4, pWindows->menu.GetButtonsCount());
        EXPECT_FALSE(SaveWindowShot(pWindows->frame.m_hWnd,
                                    (std::string("studio_frame_") + strClass).c_str()).empty());
        // The two text buttons of the tool bar sit side by side, each wide enough for its text
        // in the bar's font (the text's extent taken straight from the device context).
        {
            ASSERT_LE(2, pWindows->tools.GetButtonsCount());
            CClientDC dc(&pWindows->tools);
            const CRect rcMessen = pWindows->tools.GetButtonRect(0);
            const CRect rcStopp = pWindows->tools.GetButtonRect(1);
            EXPECT_LE(rcMessen.right, rcStopp.left);
            int nIndex = 0;
            for (const char* strText : { "Messen", "Stopp" }) {
                CExtBarButton* pButton = pWindows->tools.GetButton(nIndex);
                ASSERT_NE(nullptr, pButton);
                EXPECT_EQ(CString(strText), pButton->GetText());
                HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), pWindows->tools.GetBarFont(false, true, pButton));
                SIZE sizeText = { 0, 0 };
                ::GetTextExtentPoint32A(dc.GetSafeHdc(), strText, static_cast<int>(strlen(strText)), &sizeText);
                ::SelectObject(dc.GetSafeHdc(), hOld);
                EXPECT_GT(pWindows->tools.GetButtonRect(nIndex).Width(), sizeText.cx) << strText;
                nIndex += 1;
            }
        }
        const bool b2010 = std::string(strClass) == "CExtPaintManagerStudio2010";
        // The 2010 tab window sits on its pane's flat blue-grey, its page framed in the
        // strip colour RGB(77,96,130).
        const int nStripBorder = CountScreenColour(pWindows->tabs.m_hWnd, RGB(77, 96, 130));
        const int nPaneFace = CountScreenColour(pWindows->tabs.m_hWnd, RGB(156, 170, 193));
        EXPECT_EQ(b2010, nStripBorder > 100) << nStripBorder;
        EXPECT_EQ(b2010, nPaneFace > 1000) << nPaneFace;
        // The top dock area right of the tool bar shows the dark band only in the 2010 look.
        CRect rcTools;
        pWindows->tools.GetWindowRect(&rcTools);
        CRect rcFrameClient;
        pWindows->frame.GetClientRect(&rcFrameClient);
        pWindows->frame.ClientToScreen(&rcFrameClient);
        POINT ptDock = { rcFrameClient.right - 4, rcTools.top + rcTools.Height() / 2 };
        if (ptDock.x > rcTools.right) {
            HDC hScreen = ::GetDC(nullptr);
            const COLORREF clrDock = ::GetPixel(hScreen, ptDock.x, ptDock.y);
            ::ReleaseDC(nullptr, hScreen);
            EXPECT_EQ(b2010, IsDarkBlue(clrDock))
                << "RGB(" << int(GetRValue(clrDock)) << "," << int(GetGValue(clrDock)) << ","
                << int(GetBValue(clrDock)) << ")";
        }
        // The tool bar's own face in the 2010 look: the light gradient, RGB(202,211,226) at
        // its top going to RGB(176,187,207) (a pixel clear of its buttons, at the right end).
        if (b2010) {
            // The menu bar lies on the light strip too, right of its last button.
            CRect rcMenu;
            pWindows->menu.GetClientRect(&rcMenu);
            const CRect rcLast = pWindows->menu.GetButtonRect(pWindows->menu.GetButtonsCount() - 1);
            if (rcMenu.right - 3 > rcLast.right) {
                const COLORREF clrMenu = ScreenPixelAt(pWindows->menu.m_hWnd, rcMenu.right - 3, rcMenu.top + 2);
                EXPECT_FALSE(IsDarkBlue(clrMenu));
                EXPECT_GE(GetBValue(clrMenu), 200) << int(GetRValue(clrMenu)) << "," << int(GetGValue(clrMenu));
            }
            CRect rcClient;
            pWindows->tools.GetClientRect(&rcClient);
            const COLORREF clrTop = ScreenPixelAt(pWindows->tools.m_hWnd, rcClient.right - 2, rcClient.top + 1);
            EXPECT_FALSE(IsDarkBlue(clrTop));
            EXPECT_GE(GetBValue(clrTop), 200) << int(GetRValue(clrTop)) << "," << int(GetGValue(clrTop));
        }
        // The scroll bar's track below its thumb: the light highlight RGB(233,236,238) of the
        // 2010 look's scroll-bar skin; the other looks keep the system's bar.
        {
            PAINTSCROLLBARDATA data(&pWindows->scroll, false, -1, 0);
            ASSERT_FALSE(::IsRectEmpty(&data.m_rcPageAfter));
            const COLORREF clrTrack = ScreenPixelAt(pWindows->scroll.m_hWnd, 8,
                                                    (data.m_rcPageAfter.top + data.m_rcPageAfter.bottom) / 2);
            EXPECT_EQ(b2010, clrTrack == RGB(233, 236, 238))
                << int(GetRValue(clrTrack)) << "," << int(GetGValue(clrTrack)) << "," << int(GetBValue(clrTrack));
        }
    }
}
