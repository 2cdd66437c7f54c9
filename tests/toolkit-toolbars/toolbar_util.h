// Helpers of the tool-bar tests: a docking frame that records the commands reaching it, a
// button of a fixed size, and a fixture with a tool bar docked at the frame's top whose
// commands live in the frame's command profile.
#pragma once

#include "bars_harness.h"
#include "ScreenCapture.h"

#include <CExtBarButton.h>
#include <CExtBarContentExpandButton.h>
#include <CExtPopupMenuWnd.h>
#include <CExtToolControlBar.h>
#include <ExtCmdItem.h>
#include <ExtCmdManager.h>
#include <ExtPaintManagerHolder.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tbtest {

// A window's client pixels from the screen (row by row, top-down).
inline std::vector<COLORREF> ScreenPixels(HWND hWnd, int& cx, int& cy)
{
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    cx = rc.right;
    cy = rc.bottom;
    return telvtest::CaptureScreenPixels(hWnd, rc);
}

// Writes pixels as a 24-bit BMP file beside the test program (the screenshots of the look
// tests land in the build folder, never in the working folder).
inline void SaveBmp(const std::vector<COLORREF>& px, int cx, int cy, const std::string& strName)
{
    telvtest::WriteBmpFile(px, cx, cy, telvtest::BesideTestProgram(strName.c_str()));
}

inline void Pump()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Takes messages until the condition holds; the bound only guards against a hang.
inline bool PumpUntil(const std::function<bool()>& done, int nMaxMs = 3000)
{
    const DWORD dwStart = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - dwStart > static_cast<DWORD>(nMaxMs))
            return false;
        Pump();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

// A frame that records WM_COMMAND ids from menus, accelerators and tool bars and handles
// every command of the tests (0x8000 and above), so the command-UI pass keeps them enabled.
class CCommandFrame : public CDockTestFrame
{
public:
    std::vector<UINT> m_arrCommands;
    std::vector<UINT> m_arrDisabled;   // commands the frame reports disabled
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override
    {
        if (nID >= 0x8000 && nID < 0xE000 && nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)
            && pExtra != nullptr) {
            const bool bDisabled = std::find(m_arrDisabled.begin(), m_arrDisabled.end(), nID)
                != m_arrDisabled.end();
            static_cast<CCmdUI*>(pExtra)->Enable(bDisabled ? FALSE : TRUE);
            return TRUE;
        }
        return CDockTestFrame::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if (lParam == 0) {
            m_arrCommands.push_back(LOWORD(wParam));
            return TRUE;
        }
        return CDockTestFrame::OnCommand(wParam, lParam);
    }
};

// Counts the hover-enter notifications a button receives.
class CHoverCountButton : public CExtBarButton
{
public:
    using CExtBarButton::CExtBarButton;
    void OnHover(CPoint point, bool bEnter, bool& bSuppressTips) override
    {
        if (bEnter)
            ++m_nEnter;
        CExtBarButton::OnHover(point, bEnter, bSuppressTips);
    }
    int m_nEnter = 0;
};

// A button that measures a fixed size, whatever its command.
class CSizedButton : public CExtBarButton
{
public:
    CSizedButton(CExtToolControlBar* pBar, UINT nCmdID, int cx, int cy = 22)
        : CExtBarButton(pBar, nCmdID, 0), m_size(cx, cy)
    {
    }
    CSize CalculateLayout(CDC&, CSize, bool) override
    {
        m_sizeLayout = m_size;
        return m_size;
    }
    CSize m_size;
};

// Puts back the tool bars' process-wide switches and the menu state.
class ToolBarStateScope
{
public:
    ToolBarStateScope()
        : m_bLarge(CExtToolControlBar::g_bLargeIcons)
        , m_bTips(CExtToolControlBar::g_bDisplayScreenTips)
        , m_bKeys(CExtToolControlBar::g_bShowShortcutKeysOnScreenTips)
    {
    }
    ~ToolBarStateScope()
    {
        CExtToolControlBar::g_bLargeIcons = m_bLarge;
        CExtToolControlBar::g_bDisplayScreenTips = m_bTips;
        CExtToolControlBar::g_bShowShortcutKeysOnScreenTips = m_bKeys;
        CExtToolControlBar::CancelAllTracking();
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        CExtToolControlBar::g_bMenuTracking = false;
        CExtToolControlBar::g_pTrackingMenuTBB = nullptr;
        CExtToolControlBar::g_bMenuTrackingExpanded = false;
    }

private:
    bool m_bLarge, m_bTips, m_bKeys;
};

// A frame with a tool bar (of a class derived from the tool bar when a test needs one)
// docked at its top; commands 0x8101.. have tool-bar texts.
template <class TBar>
class ToolBarFixtureOf : public ::testing::Test
{
protected:
    CCommandFrame m_frame;
    TBar m_bar;
    ToolBarStateScope m_scope;
    CString m_sProfile;

    void SetUp() override
    {
        ASSERT_TRUE(m_frame.CreateFrame(640, 300));
        m_sProfile.Format("ToolBarTest%p", static_cast<void*>(this));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(m_sProfile, m_frame.GetSafeHwnd()));
        ASSERT_TRUE(m_frame.AddBar(m_bar, "Werkzeuge", 0xE800,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS
                                       | CBRS_SIZE_DYNAMIC));
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        g_CmdManager->DeleteProfile(m_sProfile, true);
    }
    // A command of the profile with a tool-bar text (and optional tip and accelerator).
    CExtCmdItem* AddCommand(UINT nID, LPCTSTR strText, LPCTSTR strTip = nullptr,
                            LPCTSTR strAccel = nullptr)
    {
        CExtCmdItem* pItem = g_CmdManager->NewCommand(m_sProfile, nID);
        if (pItem != nullptr) {
            pItem->m_sToolbarText = strText;
            pItem->m_sMenuText = strText;
            if (strTip != nullptr)
                pItem->m_sTipTool = strTip;
            if (strAccel != nullptr)
                pItem->m_sAccelText = strAccel;
        }
        return pItem;
    }
    void DockTop()
    {
        m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
        m_frame.LayoutNow();
    }
    // The bar docked at the frame's top, the frame shown without activation and laid out.
    void ShowDockedTop()
    {
        DockTop();
        ::ShowWindow(m_frame.GetSafeHwnd(), SW_SHOWNA);
        m_frame.LayoutNow();
    }
    // The bar's client area gets a width; the frame is not laid out again.
    void SetClientWidth(int cx)
    {
        CRect rcWindow, rcClient;
        m_bar.GetWindowRect(&rcWindow);
        m_bar.GetClientRect(&rcClient);
        const int nNc = rcWindow.Width() - rcClient.Width();
        m_bar.SetWindowPos(nullptr, 0, 0, cx + nNc, rcWindow.Height(),
                           SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bar.DoRecalcLayout();
    }
    CPoint Center(int nIndex) const { return m_bar.GetButtonRect(nIndex).CenterPoint(); }
    // The centre of a button in screen coordinates (where the real mouse is put).
    CPoint ScreenCenter(int nIndex) const
    {
        CPoint pt = Center(nIndex);
        ::ClientToScreen(m_bar.GetSafeHwnd(), &pt);
        return pt;
    }
    void Send(UINT nMsg, CPoint pt, WPARAM wParam = 0)
    {
        m_bar.SendMessage(nMsg, wParam, MAKELPARAM(pt.x, pt.y));
    }
    void Click(CPoint pt)
    {
        Send(WM_LBUTTONDOWN, pt, MK_LBUTTON);
        Send(WM_LBUTTONUP, pt);
    }
};

using ToolBarFixture = ToolBarFixtureOf<CExtToolControlBar>;

} // namespace tbtest
