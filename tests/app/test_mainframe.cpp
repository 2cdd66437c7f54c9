// The program's main frame in the test process: the menu bar with the frame's menus (and the
// "Debug" menu only in maker mode), the tool bar with the logo beside it, the "Dialogleiste"
// with the dialog bar and the two panel bars, docked as at a first start.
#include "AboutDlg.h"
#include "AppDriver.h"
#include "DocumentEx.h"
#include "EngineApp.h"
#include "DeviceSelectDlg.h"
#include "MainFrame.h"
#include "OutputWin.h"
#include "PumpUntil.h"
#include "Resource.h"
#include "TelvModell.h"
#include "telv_ftd2xx.h"
#include "TelvMessages.h"
#include "ScreenCapture.h"
#include "StaticPlus.h"
#include "MouseMover.h"
#include "PaintManagerScope.h"

#include <CExtBarButton.h>
#include <CExtBarContentExpandButton.h>
#include <CExtDockBar.h>
#include <CExtMiniDockFrameWnd.h>
#include <CExtPopupMenuTipWnd.h>
#include <CExtPopupMenuWnd.h>

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const kTestRegistryKey = "Telv-Monitor-FrameTest";

std::string MenuString(HMENU menu, int pos)
{
    char text[256] = "";
    ::GetMenuStringA(menu, static_cast<UINT>(pos), text, sizeof(text), MF_BYPOSITION);
    return text;
}

// Puts back what creating and destroying a frame changes in the application object and the
// toolkit's globals, and removes the frame's registry profile.
class FrameScope
{
public:
    FrameScope()
        : m_strRegistryKey(theApp.m_pszRegistryKey ? theApp.m_pszRegistryKey : ""),
          m_strProfileName(theApp.m_pszProfileName ? theApp.m_pszProfileName : ""),
          m_bHadKey(theApp.m_pszRegistryKey != nullptr), m_pMainWnd(theApp.m_pMainWnd),
          m_bMakerMode(theApp.m_bMakerMode), m_bHide(CExtPopupMenuWnd::g_bHideRarelyUsedItems),
          m_bHighlight(CExtPopupMenuWnd::g_bHighlightRarelyUsedItems), m_info(theApp.m_DeviceInfo),
          m_nDockMarkerStyle(CExtControlBar::g_nDockMarkerStyle),
          m_bActiveTabOnly(CExtControlBar::g_bActiveTabOnlyMode)
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\") + kTestRegistryKey).c_str());
        theApp.SetRegistryKey(kTestRegistryKey);
        theApp.m_bMakerMode = 0;
    }
    ~FrameScope()
    {
        ::RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\") + kTestRegistryKey).c_str());
        free(const_cast<char*>(theApp.m_pszRegistryKey));
        free(const_cast<char*>(theApp.m_pszProfileName));
        theApp.m_pszRegistryKey = m_bHadKey ? _strdup(m_strRegistryKey.c_str()) : nullptr;
        theApp.m_pszProfileName = m_strProfileName.empty() ? nullptr : _strdup(m_strProfileName.c_str());
        theApp.m_pMainWnd = m_pMainWnd;
        theApp.m_bMakerMode = m_bMakerMode;
        theApp.m_DeviceInfo = m_info;
        CExtPopupMenuWnd::g_bHideRarelyUsedItems = m_bHide;
        CExtPopupMenuWnd::g_bHighlightRarelyUsedItems = m_bHighlight;
        CExtControlBar::g_nDockMarkerStyle = m_nDockMarkerStyle;
        CExtControlBar::g_bActiveTabOnlyMode = m_bActiveTabOnly;
    }

private:
    std::string m_strRegistryKey, m_strProfileName;
    bool m_bHadKey;
    CWnd* m_pMainWnd;
    int m_bMakerMode;
    bool m_bHide, m_bHighlight;
    FT_DEVICE_LIST_INFO_NODE m_info;
    int m_nDockMarkerStyle;
    bool m_bActiveTabOnly;
};

class MainFrame : public ::testing::Test
{
protected:
    FrameScope m_scope;
    CMainFrame* m_pFrame = nullptr;

    void SetUp() override { ASSERT_NO_FATAL_FAILURE(CreateFrame()); }
    void TearDown() override { DestroyFrame(); }

    void CreateFrame()
    {
        m_pFrame = new CMainFrame;   // deletes itself with its window
        ASSERT_TRUE(m_pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
        theApp.m_pMainWnd = m_pFrame;
        m_pFrame->ActivateFrame(SW_SHOWNOACTIVATE);
        m_pFrame->RecalcLayout();
        Pump();
    }
    // Installs a look, rests the cursor outside the frame (no tip of an earlier hover in the
    // picture), lays the frame out, repaints it and captures it from the screen into px,
    // written beside the test program as strBmp. ptCursor gets where the cursor was.
    void ShootInLook(const char* strClass, const char* strBmp, CRect& rcFrame, std::vector<COLORREF>& px,
                     POINT& ptCursor)
    {
        CRuntimeClass* pClass = CRuntimeClass::FromName(strClass);
        ASSERT_NE(nullptr, pClass);
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(pClass));
        ::GetCursorPos(&ptCursor);
        const CRect rcOutside = ScreenRect(*m_pFrame);
        ::SetCursorPos(rcOutside.right + 20, rcOutside.bottom + 20);
        CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd().Hide();
        m_pFrame->RecalcLayout();
        m_pFrame->RedrawWindow(nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        Pump();
        rcFrame = ScreenRect(*m_pFrame);
        px = telvtest::CaptureScreenPixels(nullptr, rcFrame);
        ASSERT_EQ(static_cast<size_t>(rcFrame.Width()) * rcFrame.Height(), px.size());
        telvtest::WriteBmpFile(px, rcFrame.Width(), rcFrame.Height(), telvtest::BesideTestProgram(strBmp));
    }
    void DestroyFrame()
    {
        if (m_pFrame && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_pFrame = nullptr;
        theApp.m_pMainWnd = nullptr;
        Pump();
    }
    std::vector<std::string> MenuBarTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < m_pFrame->m_wndMenuBar.GetButtonsCount(); ++i)
            texts.push_back(std::string(m_pFrame->m_wndMenuBar.GetButton(i)->GetText()));
        return texts;
    }
    HMENU MenuOf(int button) { return m_pFrame->m_wndMenuBar.GetButton(button)->GetMenu(); }
    CRect ScreenRect(CWnd& w)
    {
        CRect rc;
        w.GetWindowRect(&rc);
        return rc;
    }
};
} // namespace

TEST_F(MainFrame, TheMenuBarShowsTheFourMenusAndTheFrameKeepsNoMenuOfItsOwn)
{
    EXPECT_EQ(nullptr, ::GetMenu(m_pFrame->m_hWnd));
    EXPECT_EQ((std::vector<std::string>{"&Datei", "&Ansicht", "Extras", "&Hilfe"}), MenuBarTexts());
    EXPECT_EQ(ID_VIEW_MENUBAR, m_pFrame->m_wndMenuBar.GetDlgCtrlID());

    // The popups behind the buttons, item by item.
    struct Item { int button; int pos; const char* text; UINT id; };
    const Item items[] = {
        {0, 0, "&Neu\tStrg+N", ID_FILE_NEW},
        {0, 2, "&Speichern\tStrg+S", ID_FILE_SAVE},
        {1, 0, "&Men\xfcleiste", ID_VIEW_MENUBAR},
        {1, 1, "&Werkzeugleiste", ID_VIEW_TOOLBAR_BAR},
        {1, 2, "Dialogleiste", ID_VIEW_DIALOGBAR},
        {1, 4, "TQ-Messung 1", ID_VIEW_PANEL1},
        {1, 5, "TQ-Messung 2", ID_VIEW_PANEL2},
        {1, 7, "Fensterlayout zur\xfc" "cksetzen", ID_RESET_LAYOUT},
        {2, 0, "Oszilloskop...", ID_OSCILLOSCOPE},
        {2, 1, "Exportieren...", ID_EXPORT},
        {2, 2, "Konfiguration...\tStrg+E", ID_CONFIGURATION},
        {2, 4, "USB-Adapter ausw\xe4hlen...", ID_SELECT_ADAPTER},
        {3, 0, "&Info \xfc" "ber Telv-Monitor...", ID_APP_ABOUT},
    };
    for (const Item& it : items)
    {
        HMENU menu = MenuOf(it.button);
        ASSERT_NE(nullptr, menu) << it.button;
        EXPECT_EQ(it.text, MenuString(menu, it.pos)) << it.button << "/" << it.pos;
        EXPECT_EQ(it.id, ::GetMenuItemID(menu, it.pos)) << it.text;
    }
    // "Darstellung" is a submenu holding the theme list's marker.
    HMENU view = MenuOf(1);
    EXPECT_EQ("Darstellung", MenuString(view, 8));
    HMENU themes = ::GetSubMenu(view, 8);
    ASSERT_NE(nullptr, themes);
    EXPECT_EQ(static_cast<UINT>(ID_THEME_LIST), ::GetMenuItemID(themes, 0));
}

TEST_F(MainFrame, TheMakerModeBringsTheDebugMenuAtIndexThreeAndTakesItAway)
{
    const std::string title = [&] {
        CString s;
        m_pFrame->GetWindowText(s);
        return std::string(s);
    }();
    m_pFrame->ToggleMakerMode();
    EXPECT_EQ((std::vector<std::string>{"&Datei", "&Ansicht", "Extras", "Debug", "&Hilfe"}), MenuBarTexts());
    HMENU debug = MenuOf(3);
    ASSERT_NE(nullptr, debug);
    EXPECT_EQ("Debug Level", MenuString(debug, 0));
    EXPECT_EQ("Debugfenster &\xf6" "ffnen\tStrg+Alt+O", MenuString(debug, 1));
    CString text;
    m_pFrame->GetWindowText(text);
    EXPECT_EQ(title + " - *** ZELK-Mode active ***", std::string(text));

    m_pFrame->ToggleMakerMode();
    EXPECT_EQ((std::vector<std::string>{"&Datei", "&Ansicht", "Extras", "&Hilfe"}), MenuBarTexts());
    m_pFrame->GetWindowText(text);
    EXPECT_EQ(title, std::string(text));
}

TEST_F(MainFrame, BarsAreTheToolkitsAndDockAsAtAFirstStart)
{
    CMainFrame& f = *m_pFrame;
    EXPECT_EQ(AFX_IDW_DOCKBAR_TOP, f.m_wndMenuBar.GetDockBarCtrlId());
    EXPECT_EQ(AFX_IDW_DOCKBAR_TOP, f.m_wndToolBar.GetDockBarCtrlId());
    EXPECT_EQ(AFX_IDW_DOCKBAR_TOP, f.m_wndPanelBar.GetDockBarCtrlId());
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, f.m_wndBarPanel1.GetDockBarCtrlId());
    EXPECT_EQ(AFX_IDW_DOCKBAR_LEFT, f.m_wndBarPanel2.GetDockBarCtrlId());
    for (CControlBar* bar : std::vector<CControlBar*>{&f.m_wndMenuBar, &f.m_wndToolBar, &f.m_wndPanelBar,
                                                      &f.m_wndBarPanel1, &f.m_wndBarPanel2})
        EXPECT_TRUE(bar->IsWindowVisible()) << bar->GetDlgCtrlID();
    EXPECT_FALSE(f.m_wndThemeSwitcher.IsWindowVisible());
    EXPECT_TRUE(f.m_wndThemeSwitcher.IsInitialized());

    // The bars' titles and ids.
    const struct { CWnd* bar; UINT id; const char* title; } bars[] = {
        {&f.m_wndToolBar, ID_VIEW_TOOLBAR_BAR, "Werkzeugleiste"},
        {&f.m_wndPanelBar, ID_VIEW_DIALOGBAR, "Dialogleiste"},
        {&f.m_wndBarPanel1, ID_VIEW_PANEL1, "TQ-Messung 1"},
        {&f.m_wndBarPanel2, ID_VIEW_PANEL2, "TQ-Messung 2"},
    };
    for (const auto& b : bars)
    {
        CString title;
        b.bar->GetWindowText(title);
        EXPECT_EQ(b.title, std::string(title));
        EXPECT_EQ(static_cast<int>(b.id), b.bar->GetDlgCtrlID());
    }

    // Tool bar from resource 129: the large buttons with two separators, then the chevron.
    const UINT ids[] = {ID_TB_NEW, ID_TB_OPEN, ID_TB_SAVE, 0, ID_TB_OSCI, ID_TB_EXPORT, ID_TB_CONFIG, 0, ID_TB_ABOUT};
    ASSERT_EQ(10, f.m_wndToolBar.GetButtonsCount());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(ids[i], f.m_wndToolBar.GetButtonID(i)) << i;
    EXPECT_EQ(static_cast<CExtBarButton*>(f.m_wndToolBar.GetContentExpandButton()), f.m_wndToolBar.GetButton(9));

    // The dialog bar is a child of the panel bar; the panels children of their bars.
    EXPECT_EQ(f.m_wndPanelBar.m_hWnd, ::GetParent(f.m_wndDialogBar.m_hWnd));
    EXPECT_TRUE(f.m_wndDialogBar.IsWindowVisible());
    EXPECT_EQ(f.m_wndBarPanel1.m_hWnd, ::GetParent(f.m_dlgPanel1.m_hWnd));
    EXPECT_EQ(f.m_wndBarPanel2.m_hWnd, ::GetParent(f.m_dlgPanel2.m_hWnd));

    // Top to bottom: menu bar, tool bar, dialog bar; the panels below them at the left.
    const CRect menu = ScreenRect(f.m_wndMenuBar), tool = ScreenRect(f.m_wndToolBar),
                panel = ScreenRect(f.m_wndPanelBar), p1 = ScreenRect(f.m_wndBarPanel1),
                p2 = ScreenRect(f.m_wndBarPanel2);
    EXPECT_LE(menu.bottom, tool.top);
    EXPECT_LE(tool.top, panel.top);
    EXPECT_LE(panel.bottom, p1.top);
    CRect client;
    f.GetClientRect(&client);
    f.ClientToScreen(&client);
    EXPECT_EQ(client.left, std::min(p1.left, p2.left));
    // The outer panel's bar is as wide as its panel and 4 pixels; the inner one gets what the
    // frame leaves of the panel's width and 34, but at least the panel.
    CRect d1, d2;
    f.m_dlgPanel1.GetWindowRect(&d1);
    f.m_dlgPanel2.GetWindowRect(&d2);
    EXPECT_EQ(d1.Width() + 4, f.m_wndBarPanel1.m_sizeDockedV.cx);
    EXPECT_LE(f.m_wndBarPanel2.m_sizeDockedV.cx, d2.Width() + 34);
    EXPECT_GE(f.m_wndBarPanel2.m_sizeDockedV.cx, d2.Width());
    EXPECT_LT(p1.right, p2.left + 1);
}

TEST(MainFrameDocking, TheFrameLetsTheLookChooseTheDockingTypeAndSwitchesActiveTabOnlyModeOn)
{
    FrameScope scope;
    CExtControlBar::g_nDockMarkerStyle = 2;
    CExtControlBar::g_bActiveTabOnlyMode = false;
    CMainFrame* pFrame = new CMainFrame;   // deletes itself with its window
    ASSERT_TRUE(pFrame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, nullptr));
    theApp.m_pMainWnd = pFrame;
    EXPECT_EQ(-1, CExtControlBar::g_nDockMarkerStyle);
    // Tool bar and dialog bar at the top or the bottom; the panels on every side.
    const struct { CControlBar* bar; DWORD dwAlign; } bars[] = {
        {&pFrame->m_wndToolBar, 0xA000}, {&pFrame->m_wndPanelBar, 0xA000},
        {&pFrame->m_wndBarPanel1, 0xF000}, {&pFrame->m_wndBarPanel2, 0xF000}};
    for (const auto& b : bars)
        EXPECT_EQ(b.dwAlign, b.bar->m_dwDockStyle & CBRS_ALIGN_ANY) << b.bar->GetDlgCtrlID();
    for (CExtControlBar* bar : std::vector<CExtControlBar*>{&pFrame->m_wndMenuBar, &pFrame->m_wndToolBar,
                                                            &pFrame->m_wndBarPanel1, &pFrame->m_wndBarPanel2})
        EXPECT_TRUE(bar->IsActiveTabOnlyMode()) << bar->GetDlgCtrlID();
    // Dock bars of the toolkit on all four sides.
    for (UINT id : {AFX_IDW_DOCKBAR_TOP, AFX_IDW_DOCKBAR_BOTTOM, AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT})
        EXPECT_NE(nullptr, pFrame->GetControlBar(id)) << id;
    pFrame->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    Pump();
}

TEST_F(MainFrame, TheLogoStandsBesideTheDockedToolBarAndHidesWhenItDocksAtTheSide)
{
    CMainFrame& f = *m_pFrame;
    if (!f.m_wndLogo.m_hWnd)
        GTEST_SKIP() << "no logo picture in this program's resources";
    EXPECT_TRUE(f.m_wndLogo.IsWindowVisible());
    const CRect logo = ScreenRect(f.m_wndLogo), tool = ScreenRect(f.m_wndToolBar);
    EXPECT_GE(logo.top, tool.top);
    EXPECT_LE(logo.bottom, tool.bottom);
    EXPECT_GT(logo.left, tool.right - 1);

    f.DockControlBar(&f.m_wndToolBar, AFX_IDW_DOCKBAR_LEFT);
    f.RecalcLayout();
    EXPECT_FALSE(f.m_wndLogo.IsWindowVisible());
    f.OnResetLayout();
    EXPECT_TRUE(f.m_wndLogo.IsWindowVisible());
}

TEST_F(MainFrame, TheMenuBarItemIsAlwaysCheckedAndDisabledTheBarItemsFollowTheBars)
{
    struct Probe : CCmdUI
    {
        int checked = -1;
        BOOL enabled = -1;
        void Enable(BOOL bOn) override { enabled = bOn; m_bEnableChanged = TRUE; }
        void SetCheck(int nCheck) override { checked = nCheck; }
    };
    auto probe = [&](UINT id) {
        Probe p;
        p.m_nID = id;
        p.DoUpdate(m_pFrame, FALSE);
        return p;
    };
    Probe menu = probe(ID_VIEW_MENUBAR);
    EXPECT_EQ(1, menu.checked);
    EXPECT_FALSE(menu.enabled);
    EXPECT_EQ(1, probe(ID_VIEW_PANEL1).checked);
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_PANEL1);
    EXPECT_FALSE(m_pFrame->m_wndBarPanel1.IsWindowVisible());
    EXPECT_EQ(0, probe(ID_VIEW_PANEL1).checked);
    m_pFrame->SendMessage(WM_COMMAND, ID_VIEW_PANEL1);
    EXPECT_TRUE(m_pFrame->m_wndBarPanel1.IsWindowVisible());
}

TEST_F(MainFrame, StatusBarHasTheAdapterAndIndicatorPanesAndShowsWhatItIsSent)
{
    CExtStatusControlBar& bar = m_pFrame->m_wndStatusBar;
    const UINT ids[] = {ID_SEPARATOR, ID_STATUS_ADAPTER, ID_STATUS_INDICATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM,
                        ID_INDICATOR_SCRL};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(ids[i], bar.GetItemID(i)) << i;
    EXPECT_EQ(5, bar.CommandToIndex(ID_INDICATOR_SCRL));
    UINT id = 0, style = 0;
    int width = 0;
    bar.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(static_cast<UINT>(SBPS_NOBORDERS | SBPS_STRETCH), style & (SBPS_NOBORDERS | SBPS_STRETCH));
    bar.GetPaneInfo(2, id, style, width);
    EXPECT_EQ(14, width);
    bar.GetPaneInfo(1, id, style, width);
    {
        // As wide as the longest adapter text in the look's normal font.
        const char* longest = "USB: ZELK - USB to SPI (Ver. XX ) IC: XXXXXXXXX";
        HFONT normal = g_PaintManagerHolder.GetCurrentPaintManager()->GetTextFont(0);
        ASSERT_NE(nullptr, normal);
        HDC dc = ::GetDC(nullptr);
        HGDIOBJ old = ::SelectObject(dc, normal);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc, longest, static_cast<int>(std::strlen(longest)), &size);
        ::SelectObject(dc, old);
        ::ReleaseDC(nullptr, dc);
        EXPECT_GT(size.cx, 150);
        EXPECT_EQ(size.cx, width);
    }
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(static_cast<UINT>(DT_CENTER | DT_VCENTER | DT_SINGLELINE), bar.GetPaneTextFormat(i)) << i;
    EXPECT_EQ("Kein Ger\xe4t vorhanden", std::string(bar.GetPaneText(1)));

    // The registered messages other windows send: a text for pane 1, an icon for pane 2.
    const char* text = "USB: ZELK - USB to SPI (Ver. 2 ) IC: RX-Telvan";
    EXPECT_EQ(0, m_pFrame->SendMessage(WM_USER_SHOW_STATUS, reinterpret_cast<WPARAM>(text), 0));
    EXPECT_EQ(text, std::string(bar.GetPaneText(1)));
    for (WPARAM icon : {WPARAM(1), WPARAM(2), WPARAM(3), WPARAM(0)})
    {
        EXPECT_EQ(0, m_pFrame->SendMessage(WM_USER_SHOW_INDICATOR, icon, 0));
        EXPECT_EQ(reinterpret_cast<LRESULT>(m_pFrame->m_hIndicatorIcons[icon]), bar.SendMessage(SB_GETICON, 2, 0))
            << icon;
    }
    EXPECT_NE(nullptr, m_pFrame->m_hIndicatorIcons[1]);
}

TEST_F(MainFrame, TheDialogBarsControlsAreTheToolkitsAndTheButtonsDrawTheirFaces)
{
    CTelvDialogBar& bar = m_pFrame->m_wndDialogBar;
    // The controls are bound to the toolkit's classes.
    EXPECT_EQ(&bar.m_btnStartStop, CWnd::FromHandlePermanent(bar.GetDlgItem(IDC_BTN_STARTSTOP)->m_hWnd));
    EXPECT_EQ(&bar.m_cbInterface, CWnd::FromHandlePermanent(bar.GetDlgItem(IDC_COMBO_INTERFACE)->m_hWnd));
    EXPECT_EQ(&bar.m_grpCommands, CWnd::FromHandlePermanent(bar.GetDlgItem(IDC_GRP_COMMANDS)->m_hWnd));
    bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    // Each button shows its frame and caption (greyed: no adapter is open here), darker than
    // the face and the dialog's background.
    for (CExtButton* button : {&bar.m_btnResCnt, &bar.m_btnResCtrl, &bar.m_btnClrZ, &bar.m_btnWCfg, &bar.m_btnStartStop})
    {
        CRect rc;
        button->GetClientRect(&rc);
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(button->m_hWnd, rc);
        ASSERT_FALSE(px.empty());
        int dark = 0;
        for (COLORREF c : px)
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 200)
                ++dark;
        EXPECT_GT(dark, 10) << button->GetDlgCtrlID();
    }
}

// The frame in the program's default look under visual styles, Office 2010 White: the bars
// take their tones from the skin's grey background colour, not from the system's blue
// scheme (screenshot telvapp_frame_office2010.bmp beside the test program).
TEST_F(MainFrame, InTheOffice2010WhiteLookTheBarsAreTheSkinsGrey)
{
    PaintManagerScope look;
    CRect rcFrame;
    std::vector<COLORREF> px;
    POINT ptCursor = {0, 0};
    ASSERT_NO_FATAL_FAILURE(ShootInLook("CExtPaintManagerOffice2010_R1", "telvapp_frame_office2010.bmp", rcFrame, px,
                                        ptCursor));
    auto at = [&](CPoint ptScreen) {
        return px[static_cast<size_t>(ptScreen.y - rcFrame.top) * rcFrame.Width() + (ptScreen.x - rcFrame.left)];
    };
    // A light grey: channels within 12 of each other, between 190 and 235.
    auto neutral = [](COLORREF c) {
        const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
        return std::max({r, g, b}) - std::min({r, g, b}) <= 12 && std::min({r, g, b}) >= 190
            && std::max({r, g, b}) <= 235;
    };
    // The menu bar behind its buttons (a plain menu button lets the bar show through: the
    // top right corner of the last one, clear of its text), the dialog bar's background in
    // its top left corner.
    CExtMenuControlBar& menu = m_pFrame->m_wndMenuBar;
    CRect rcLast = menu.GetButtonRect(menu.GetButtonsCount() - 1);
    CPoint ptMenu(rcLast.right - 2, rcLast.top + 2);
    menu.ClientToScreen(&ptMenu);
    CPoint ptDialog(3, 3);
    m_pFrame->m_wndDialogBar.ClientToScreen(&ptDialog);
    for (const auto& probe : {std::make_pair("menu bar", ptMenu), std::make_pair("dialog bar", ptDialog)}) {
        const COLORREF c = at(probe.second);
        EXPECT_TRUE(neutral(c)) << probe.first << ": RGB(" << int(GetRValue(c)) << "," << int(GetGValue(c))
                                << "," << int(GetBValue(c)) << ")";
    }
    // The frame itself is the skin's, not the system's: shaped by the skin's rounded corners
    // (the window's own top-left pixel lies outside its region; a system frame has no region).
    EXPECT_TRUE(m_pFrame->IsNcSkinActive());
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(COMPLEXREGION, ::GetWindowRgn(m_pFrame->m_hWnd, hRgn));
    EXPECT_FALSE(::PtInRegion(hRgn, 0, 0)) << "rounded top-left corner";
    EXPECT_TRUE(::PtInRegion(hRgn, rcFrame.Width() / 2, 8));
    ::DeleteObject(hRgn);
    ::SetCursorPos(ptCursor.x, ptCursor.y);
}

// The frame in the first Office 2007 look, which shows its frame behind its bars: the top dock
// bar, where no bar covers it (its bottom right corner), shows a grey of the frame's client
// side (grey 242 at its top to 205 at its bottom) stretched over the frame's client area,
// lighter than the look's plain dock-area grey 205 (screenshot
// telvapp_frame_office2007_r1.bmp beside the test program).
TEST_F(MainFrame, InTheFirstOffice2007LookTheBarsShowTheFrame)
{
    PaintManagerScope look;
    CRect rcFrame;
    std::vector<COLORREF> px;
    POINT ptCursor = {0, 0};
    ASSERT_NO_FATAL_FAILURE(ShootInLook("CExtPaintManagerOffice2007_R1", "telvapp_frame_office2007_r1.bmp", rcFrame,
                                        px, ptCursor));
    CControlBar* pDockBar = m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, pDockBar);
    CRect rcDock;
    pDockBar->GetClientRect(&rcDock);
    CPoint ptDock(rcDock.right - 3, rcDock.bottom - 3);
    pDockBar->ClientToScreen(&ptDock);
    ASSERT_TRUE(rcFrame.PtInRect(ptDock));
    const COLORREF c = px[static_cast<size_t>(ptDock.y - rcFrame.top) * rcFrame.Width() + (ptDock.x - rcFrame.left)];
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    EXPECT_EQ(GetGValue(c), GetBValue(c));
    EXPECT_GT(int(GetRValue(c)), 205) << "RGB(" << int(GetRValue(c)) << "," << int(GetGValue(c)) << ","
                                      << int(GetBValue(c)) << ")";
    ::SetCursorPos(ptCursor.x, ptCursor.y);
}

namespace
{
// The thread's messages through the program's pre-translation (as its message loop does) until
// the condition holds or the time is up.
template <class F>
bool PumpProgramUntil(F cond, DWORD timeoutMs)
{
    const DWORD start = ::GetTickCount();
    while (!cond())
    {
        if (::GetTickCount() - start > timeoutMs)
            return false;
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (!AfxPreTranslateMessage(&msg))
            {
                ::TranslateMessage(&msg);
                ::DispatchMessageA(&msg);
            }
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

struct ToolSearch
{
    HWND hTool;
    int nFound;
};

BOOL CALLBACK CountToolsOf(HWND hWnd, LPARAM lParam)
{
    ToolSearch& s = *reinterpret_cast<ToolSearch*>(lParam);
    char szClass[64] = "";
    ::GetClassNameA(hWnd, szClass, sizeof(szClass));
    if (lstrcmpiA(szClass, TOOLTIPS_CLASSA) != 0)
        return TRUE;
    const int nTools = static_cast<int>(::SendMessageA(hWnd, TTM_GETTOOLCOUNT, 0, 0));
    for (int i = 0; i < nTools; ++i)
    {
        TTTOOLINFOA ti = {};
        ti.cbSize = sizeof(ti);
        if (::SendMessageA(hWnd, TTM_ENUMTOOLSA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&ti))
            && (ti.uFlags & TTF_IDISHWND) != 0 && reinterpret_cast<HWND>(ti.uId) == s.hTool)
            ++s.nFound;
    }
    return TRUE;
}

// The standard tooltip controls of this thread that know a tool for the window.
int ToolTipControlsFor(HWND hTool)
{
    ToolSearch search = {hTool, 0};
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountToolsOf, reinterpret_cast<LPARAM>(&search));
    return search.nFound;
}

BOOL CALLBACK CollectVisible(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}
} // namespace

// The limits of a row of the second measurement panel come up in one tip when the mouse rests
// on its caption (screenshot telvapp_panel2_tip.bmp beside the test program).
TEST_F(MainFrame, AMeasurementCaptionUnderTheMouseShowsItsLimitsInOneTip)
{
    CMainFrame& f = *m_pFrame;
    f.ShowControlBar(&f.m_wndBarPanel2, TRUE, FALSE);
    f.RecalcLayout();
    Pump();
    CExtLabel& caption = f.m_dlgPanel2.m_caption[CTQMeasurement2Dlg::ROW_SIN_GAIN];
    ASSERT_TRUE(caption.IsWindowVisible());
    CExtPopupMenuTipWnd& tip = CExtPopupMenuSite::g_DefPopupMenuSite.GetTipWnd();
    tip.Hide();
    POINT ptCursor;
    ::GetCursorPos(&ptCursor);
    const CRect rcCaption = ScreenRect(caption);
    ASSERT_TRUE(telvtest::MoveMouse(rcCaption.CenterPoint()));
    // The sign that the mouse arrived: the shared tip on the screen.
    ASSERT_TRUE(PumpProgramUntil([&] { return tip.GetSafeHwnd() != nullptr && tip.IsWindowVisible(); }, 5000));
    // The sine gain row's limits, two decimals in the user's decimal separator, one per line.
    char szSep[4] = "";
    ASSERT_GT(::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, szSep, 4), 0);
    const std::string strSep = szSep[0] != 0 ? std::string(1, szSep[0]) : std::string(",");
    const std::string strLimits = "Fehler Obergrenze: 1" + strSep + "21 \r\nWarnung Obergrenze: 0" + strSep
                                  + "95 \r\nWarnung Untergrenze: 0" + strSep + "77 \r\nFehler Untergrenze: 0"
                                  + strSep + "65";
    EXPECT_EQ(strLimits, std::string(static_cast<LPCTSTR>(tip.GetText())));
    // The picture: the panel bar and the tip.
    const CRect rcBar = ScreenRect(f.m_wndBarPanel2), rcTip = ScreenRect(tip);
    CRect rcShot;
    rcShot.UnionRect(&rcBar, &rcTip);
    const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rcShot);
    telvtest::WriteBmpFile(px, rcShot.Width(), rcShot.Height(), telvtest::BesideTestProgram("telvapp_panel2_tip.bmp"));
    // The shared tip is the only visible window beside the frame (and the tip's shadow), and
    // no tooltip control of the thread has the caption as a tool (it would show the same
    // lines a second time).
    std::vector<HWND> visible;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectVisible, reinterpret_cast<LPARAM>(&visible));
    visible.erase(std::remove(visible.begin(), visible.end(), f.GetSafeHwnd()), visible.end());
    // The tip's drop shadow is a window of its own, owned by the tip and part of the one tip;
    // a shadow of any other window still counts.
    const HWND hTip = tip.GetSafeHwnd();
    const auto itShadow = std::find_if(visible.begin(), visible.end(), [hTip](HWND h) {
        return ClassName(h) == "Professional Shadow" && ::GetWindow(h, GW_OWNER) == hTip;
    });
    if (itShadow != visible.end())
        visible.erase(itShadow);
    std::string strVisible;
    for (HWND h : visible)
        strVisible += ClassName(h) + " \"" + WindowText(h) + "\"; ";
    ASSERT_EQ(1u, visible.size()) << strVisible;
    EXPECT_EQ(tip.GetSafeHwnd(), visible[0]);
    EXPECT_EQ(0, ToolTipControlsFor(caption.GetSafeHwnd()));
    tip.Hide();
    ::SetCursorPos(ptCursor.x, ptCursor.y);
}

namespace
{
// The chip words the simulated chip of the first adapter took since the log was cleared.
std::vector<unsigned short> ChipWords()
{
    const unsigned count = TelvSim_GetChipWords(0, nullptr, 0);
    std::vector<unsigned short> words(count);
    if (count)
        TelvSim_GetChipWords(0, words.data(), count);
    return words;
}

// The pixels of a picture of the given size, white before the painter draws into it.
template <class TPainter>
std::vector<COLORREF> PaintedPixels(SIZE size, TPainter paint)
{
    BITMAPINFO bi = telvtest::TopDown32(size.cx, size.cy);
    void* bits = nullptr;
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bmp = ::CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = ::SelectObject(dc, bmp);
    RECT rc{0, 0, size.cx, size.cy};
    ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    paint(dc);
    ::GdiFlush();
    std::vector<COLORREF> px;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            px.push_back(::GetPixel(dc, x, y));
    ::SelectObject(dc, old);
    ::DeleteObject(bmp);
    ::DeleteDC(dc);
    return px;
}

// How many pixels of two pictures of one size differ by more than 2 in a colour channel
// (a pixel's worth of rounding in the alpha blend is no difference).
int PixelsApart(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b)
{
    if (a.size() != b.size())
        return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(GetRValue(a[i]) - GetRValue(b[i])) > 2 || std::abs(GetGValue(a[i]) - GetGValue(b[i])) > 2
            || std::abs(GetBValue(a[i]) - GetBValue(b[i])) > 2)
            ++n;
    return n;
}

// An icon as it is painted over white at its size: the button's own, or a resource icon of
// the program drawn by the system.
std::vector<COLORREF> IconPixels(CExtCmdIcon& icon, SIZE size)
{
    return PaintedPixels(size, [&](HDC dc) { icon.PaintAt(nullptr, dc, 0, 0, size.cx, size.cy); });
}
std::vector<COLORREF> ResourceIconPixels(UINT id, SIZE size)
{
    HICON h = static_cast<HICON>(::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON, size.cx,
                                              size.cy, LR_DEFAULTCOLOR));
    std::vector<COLORREF> px =
        PaintedPixels(size, [&](HDC dc) { ::DrawIconEx(dc, 0, 0, h, size.cx, size.cy, 0, nullptr, DI_NORMAL); });
    ::DestroyIcon(h);
    return px;
}
} // namespace

// With an adapter open and a chip recognised, a real click on each command button writes its
// value into chip register 11; START/STOPP switches measuring with caption and icon.
TEST_F(MainFrame, TheCommandButtonsWriteTheirValueAndStartStopSwitchesCaptionAndIcon)
{
    ASSERT_EQ(0u, LoadAdapterLibraries());
    char err[256] = "";
    ASSERT_EQ(1, TelvSim_LoadScenario("device type=8 serial=RX2A0001 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n",
                                      err, sizeof(err)))
        << err;
    g_TelvModell.m_nInterfaceType = TELV_INTERFACE_USB;
    CDeviceSelectDlg select(nullptr);
    std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
    select.OnDeviceConnected("Device-Scan");
    ASSERT_TRUE(telvtest::PumpUntil([] { return IsSelectedAdapterOpen(); }, 20000));
    const int savedChip = theApp.m_nChipType, savedMeasuring = theApp.m_bMeasuring;
    theApp.m_nChipType = 1;
    theApp.m_bMeasuring = 0;
    CTelvDialogBar& bar = m_pFrame->m_wndDialogBar;
    bar.UpdateControls();
    ::SetWindowPos(m_pFrame->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_pFrame->m_hWnd);
    Pump();

    struct Command { CExtButton* button; unsigned short value; };
    const Command commands[] = {
        {&bar.m_btnResCnt, 1}, {&bar.m_btnResCtrl, 2}, {&bar.m_btnClrZ, 4}, {&bar.m_btnWCfg, 16}};
    for (const Command& c : commands)
    {
        ASSERT_TRUE(c.button->IsWindowEnabled()) << c.value;
        TelvSim_ClearLog();
        const CRect rc = ScreenRect(*c.button);
        ASSERT_TRUE(telvtest::ClickMouse(rc.CenterPoint())) << c.value;
        const std::vector<unsigned short> expected{0x800B, static_cast<unsigned short>(0xA000 | c.value)};
        EXPECT_TRUE(telvtest::PumpUntil(
            [&] {
                const std::vector<unsigned short> w = ChipWords();
                return std::search(w.begin(), w.end(), expected.begin(), expected.end()) != w.end();
            },
            10000))
            << "register 11 never got " << c.value;
    }

    CExtButton& startStop = bar.m_btnStartStop;
    ASSERT_TRUE(startStop.IsWindowEnabled());
    struct Step { int measuring; const char* caption; UINT icon; };
    const Step steps[] = {{1, "Stopp", IDI_STOP}, {0, "Start", IDI_START}, {1, "Stopp", IDI_STOP}};
    for (const Step& s : steps)
    {
        const CRect rc = ScreenRect(startStop);
        ASSERT_TRUE(telvtest::ClickMouse(rc.CenterPoint()));
        EXPECT_TRUE(telvtest::PumpUntil([&] { return theApp.m_bMeasuring == s.measuring; }, 10000)) << s.caption;
        CString caption;
        startStop.GetWindowText(caption);
        EXPECT_STREQ(s.caption, caption);
        const SIZE size = startStop.GetIcon().GetSize();
        ASSERT_GT(size.cx, 0) << s.caption;
        const std::vector<COLORREF> shown = IconPixels(startStop.GetIcon(), size);
        EXPECT_EQ(0, PixelsApart(ResourceIconPixels(s.icon, size), shown)) << s.caption;
        EXPECT_GT(PixelsApart(ResourceIconPixels(s.icon == IDI_STOP ? IDI_START : IDI_STOP, size), shown), 10)
            << s.caption;
    }
    theApp.m_nChipType = savedChip;
    theApp.m_bMeasuring = savedMeasuring;
    ::SetWindowPos(m_pFrame->m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    CloseAdapter();
    g_TelvModell.FreeDeviceList();
    select.DestroyWindow();
}

namespace
{
// A command-UI item that keeps whether it was enabled.
class EnableProbe : public CCmdUI
{
public:
    int enabled = -1;
    void Enable(BOOL on) override { enabled = on ? 1 : 0; }
};
} // namespace

// The "Debug Level" items are enabled exactly while the adapter is open; after a change of
// look the adapter pane shows the template text with an adapter open, "Kein Gerät vorhanden"
// without.
TEST_F(MainFrame, DebugLevelsAndTheAdapterPaneAfterANewLookFollowTheOpenAdapter)
{
    ASSERT_EQ(0u, LoadAdapterLibraries());
    char err[256] = "";
    ASSERT_EQ(1, TelvSim_LoadScenario("device type=8 serial=RX2A0001 desc=\"RUDIX - USB to SPI (Ver.2)\" chip=telvan\n",
                                      err, sizeof(err)))
        << err;
    g_TelvModell.m_nInterfaceType = TELV_INTERFACE_USB;
    CDeviceSelectDlg select(nullptr);
    struct Row { bool open; int enabled; const char* pane; };
    const Row rows[] = {
        {false, 0, "Kein Ger\xe4t vorhanden"},
        {true, 1, "USB: ZELK - USB to SPI (Ver. XX ) IC: XXXXXXXXX"},
        {false, 0, "Kein Ger\xe4t vorhanden"},
    };
    for (const Row& r : rows)
    {
        if (r.open)
        {
            std::memset(&theApp.m_DeviceInfo, 0, sizeof(theApp.m_DeviceInfo));
            select.m_nLastSeenCount = -1;
            select.OnDeviceConnected("Device-Scan");
            ASSERT_TRUE(telvtest::PumpUntil([] { return IsSelectedAdapterOpen(); }, 20000));
        }
        else
        {
            CloseAdapter();
        }
        ASSERT_EQ(r.open, IsSelectedAdapterOpen());
        for (UINT id = ID_DEBUG_LEVEL_0; id <= ID_DEBUG_LEVEL_5; ++id)
        {
            EnableProbe probe;
            probe.m_nID = id;
            probe.DoUpdate(m_pFrame, FALSE);
            EXPECT_EQ(r.enabled, probe.enabled) << id;
        }
        m_pFrame->SendMessage(WM_USER_SHOW_STATUS, reinterpret_cast<WPARAM>("vorher"), 0);
        m_pFrame->SendMessage(WM_USER_THEMESWITCH_AFTER_CHANGING, 0, 0);
        EXPECT_EQ(r.pane, std::string(m_pFrame->m_wndStatusBar.GetPaneText(1))) << r.open;
    }
    if (select.m_hScanThread)
        ::WaitForSingleObject(select.m_hScanThread, 10000);
    Pump();
    CloseAdapter();
    g_TelvModell.FreeDeviceList();
    select.DestroyWindow();
}

// "USB-Adapter auswählen..." shows the device selection centred over the frame with the
// focus in it; the notice before a change of look hides it again.
TEST_F(MainFrame, TheAdapterCommandShowsTheSelectionOverTheFrameAndANewLookHidesIt)
{
    ::SetForegroundWindow(m_pFrame->m_hWnd);
    Pump();
    m_pFrame->SendMessage(WM_COMMAND, ID_SELECT_ADAPTER);
    CDeviceSelectDlg* dlg = m_pFrame->m_pDeviceSelectDlg;
    ASSERT_NE(nullptr, dlg);
    ASSERT_TRUE(::IsWindow(dlg->m_hWnd));
    EXPECT_TRUE(dlg->IsWindowVisible());
    const CRect rcFrame = ScreenRect(*m_pFrame), rcDlg = ScreenRect(*dlg);
    EXPECT_LE(std::abs(rcFrame.CenterPoint().x - rcDlg.CenterPoint().x), 1);
    EXPECT_LE(std::abs(rcFrame.CenterPoint().y - rcDlg.CenterPoint().y), 1);
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus == dlg->m_hWnd || ::IsChild(dlg->m_hWnd, focus));

    m_pFrame->SendMessage(WM_USER_THEMESWITCH_BEFORE_CHANGING, 0, 0);
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_TRUE(::IsWindow(dlg->m_hWnd));
}

namespace
{
// What happens while the About box runs its modal loop: a thread timer (it fires inside that
// loop) waits for the box, asks the frame to close it the way the case says, and, should the
// box still be open long after, ends it itself so that the test cannot hang.
struct AboutProbe
{
    CMainFrame* pFrame = nullptr;
    int nCase = 0;            // 0: the close message is posted, 1: the adapter command
    int nTicks = 0;
    bool bSeenVisible = false, bAsked = false, bForced = false;
    HWND hAbout = nullptr;
};
AboutProbe* g_pAboutProbe = nullptr;

void CALLBACK AboutProbeTimer(HWND, UINT, UINT_PTR, DWORD)
{
    AboutProbe& p = *g_pAboutProbe;
    ++p.nTicks;
    CAboutDlg* dlg = p.pFrame->m_pAboutDlg;
    if (!p.bAsked && dlg && ::IsWindow(dlg->m_hWnd) && ::IsWindowVisible(dlg->m_hWnd)) {
        p.bSeenVisible = true;
        p.hAbout = dlg->m_hWnd;
        p.bAsked = true;
        if (p.nCase == 0)
            ::PostMessageA(p.pFrame->m_hWnd, WM_USER_CLOSE_ABOUT_DLG, 0, 0);
        else
            ::PostMessageA(p.pFrame->m_hWnd, WM_COMMAND, ID_SELECT_ADAPTER, 0);
        return;
    }
    if (p.nTicks > 400 && dlg && ::IsWindow(dlg->m_hWnd)) {
        p.bForced = true;
        ::EndDialog(dlg->m_hWnd, IDCANCEL);
    }
}
} // namespace

TEST_F(MainFrame, AnOpenAboutBoxClosesOnTheFramesMessageAndOnTheAdapterCommand)
{
    for (int nCase : {0, 1}) {
        SCOPED_TRACE(nCase == 0 ? "close message" : "adapter command");
        AboutProbe probe;
        probe.pFrame = m_pFrame;
        probe.nCase = nCase;
        g_pAboutProbe = &probe;
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, AboutProbeTimer);
        ASSERT_NE(0u, timer);
        m_pFrame->SendMessage(WM_COMMAND, ID_APP_ABOUT);
        ::KillTimer(nullptr, timer);
        g_pAboutProbe = nullptr;
        EXPECT_TRUE(probe.bSeenVisible);
        EXPECT_TRUE(probe.bAsked);
        EXPECT_FALSE(probe.bForced);
        EXPECT_FALSE(::IsWindow(probe.hAbout));
        EXPECT_EQ(nullptr, m_pFrame->m_pAboutDlg);
        if (nCase == 1 && m_pFrame->m_pDeviceSelectDlg) {
            EXPECT_TRUE(m_pFrame->m_pDeviceSelectDlg->IsWindowVisible());
            m_pFrame->m_pDeviceSelectDlg->ShowWindow(SW_HIDE);
        }
    }
}

namespace
{
// Who got which update hint, in order.
std::vector<std::string>* g_pHintLog = nullptr;

class CHintView : public CView
{
    DECLARE_DYNCREATE(CHintView)
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject*) override
    {
        if (g_pHintLog)
            g_pHintLog->push_back("view " + std::to_string(lHint));
    }
};
IMPLEMENT_DYNCREATE(CHintView, CView)

class CHintDialog : public CDialogEx
{
public:
    std::string m_strName;
    void OnUpdate(CObject*, LPARAM lHint, CObject*) override
    {
        if (g_pHintLog)
            g_pHintLog->push_back(m_strName + " " + std::to_string(lHint));
    }
};
} // namespace

// Switching the maker mode tells the document's dialogs first, hidden ones as well as shown
// ones, in the order they registered, and then the document's view: hint 2 each, both ways.
TEST(MainFrameDocument, TheMakerModeReachesEveryDialogHiddenOrShownThenTheView)
{
    FrameScope scope;
    CDocumentEx* doc = new CDocumentEx;
    doc->m_bAutoDelete = FALSE;
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CHintView);
    context.m_pCurrentDoc = doc;
    CMainFrame* frame = new CMainFrame;   // deletes itself with its window
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context));
    theApp.m_pMainWnd = frame;
    CView* view = dynamic_cast<CView*>(frame->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
    ASSERT_NE(nullptr, view);
    frame->SetActiveView(view);
    frame->ActivateFrame(SW_SHOWNOACTIVATE);
    Pump();
    ASSERT_EQ(doc, frame->GetActiveDocument());

    CHintDialog hidden, shown, windowless;
    hidden.m_strName = "hidden";
    shown.m_strName = "shown";
    windowless.m_strName = "windowless";
    ASSERT_TRUE(hidden.Create(IDD_DEVICE_SELECT, nullptr));
    ASSERT_TRUE(shown.Create(IDD_DEVICE_SELECT, nullptr));
    shown.ShowWindow(SW_SHOWNOACTIVATE);
    ASSERT_FALSE(hidden.IsWindowVisible());
    ASSERT_TRUE(shown.IsWindowVisible());
    for (CHintDialog* d : {&hidden, &shown, &windowless})
        doc->AddDialog(d);

    std::vector<std::string> log;
    g_pHintLog = &log;
    const std::vector<std::string> expected = {"hidden 2", "shown 2", "windowless 2", "view 2"};
    frame->ToggleMakerMode();
    EXPECT_EQ(expected, log);
    EXPECT_EQ(1, theApp.m_bMakerMode);
    log.clear();
    frame->ToggleMakerMode();
    EXPECT_EQ(expected, log);
    EXPECT_EQ(0, theApp.m_bMakerMode);
    g_pHintLog = nullptr;

    for (CHintDialog* d : {&hidden, &shown, &windowless})
        doc->RemoveDialog(d);
    hidden.DestroyWindow();
    shown.DestroyWindow();
    frame->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    Pump();
    delete doc;
}

namespace
{
// A frame that notes, in order, its activations (with whether it was on the screen then) and
// its showing (with the title it had then); the test notes its own steps between.
std::vector<std::string>* g_pShowLog = nullptr;

class CShowLogFrame : public CMainFrame
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (g_pShowLog && message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE)
            g_pShowLog->push_back(::IsWindowVisible(m_hWnd) ? "activated on the screen" : "activated hidden");
        if (g_pShowLog && message == WM_SHOWWINDOW && wParam)
        {
            char title[128] = "";
            ::GetWindowTextA(m_hWnd, title, sizeof(title));
            g_pShowLog->push_back(std::string("shown as \"") + title + "\"");
        }
        return CMainFrame::WindowProc(message, wParam, lParam);
    }
};
} // namespace

// The frame is built hidden with its bars and panels, and nothing in it takes the focus then
// (a panel giving its first control the focus activated the hidden frame, and the bar holding
// the focus redrew its caption before anything was on the screen). When it shows, the frame
// has its document's name in the title and takes the activation just before it appears (an
// activation on the screen repaints the skinned border at each of its steps); the focus ends
// in the view. Another window of the process is active before the frame is built.
TEST(MainFrameStart, TheHiddenFrameTakesNoFocusAndShowsActiveWithTheDocumentsTitle)
{
    FrameScope scope;
    const int nCmdShow = theApp.m_nCmdShow;
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, AfxRegisterWndClass(0), "other", WS_POPUP | WS_VISIBLE | WS_CAPTION,
                               CRect(10, 10, 210, 110), nullptr, 0));
    ::SetForegroundWindow(other.m_hWnd);
    ::SetActiveWindow(other.m_hWnd);
    ASSERT_TRUE(telvtest::PumpUntil([&] { return ::GetActiveWindow() == other.m_hWnd; }, 10000));

    CDocumentEx* doc = new CDocumentEx;
    doc->m_bAutoDelete = FALSE;
    doc->SetTitle("Messung 7");
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CHintView);
    context.m_pCurrentDoc = doc;
    std::vector<std::string> log;
    g_pShowLog = &log;
    CShowLogFrame* frame = new CShowLogFrame;   // deletes itself with its window
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE | FWS_PREFIXTITLE, nullptr,
                                 &context));
    theApp.m_pMainWnd = frame;
    Pump();
    log.push_back("built");
    EXPECT_EQ(other.m_hWnd, ::GetActiveWindow());
    const HWND focus = ::GetFocus();
    for (CWnd* panel : {static_cast<CWnd*>(&frame->m_dlgPanel1), static_cast<CWnd*>(&frame->m_dlgPanel2)})
        EXPECT_FALSE(focus && (focus == panel->m_hWnd || ::IsChild(panel->m_hWnd, focus)));

    // As the document template shows a new frame: the program's show command, normal here.
    theApp.m_nCmdShow = SW_SHOWNORMAL;
    frame->InitialUpdateFrame(doc, TRUE);
    ASSERT_TRUE(telvtest::PumpUntil([&] { return ::GetActiveWindow() == frame->m_hWnd; }, 10000));
    Pump();
    g_pShowLog = nullptr;
    const std::vector<std::string> expected = {"built", "activated hidden", "shown as \"Messung 7 - Telv-Monitor\""};
    EXPECT_EQ(expected, log);
    CView* view = frame->GetActiveView();
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(view->m_hWnd, ::GetFocus());

    frame->DestroyWindow();
    theApp.m_pMainWnd = nullptr;
    theApp.m_nCmdShow = nCmdShow;
    other.DestroyWindow();
    Pump();
    delete doc;
}

namespace
{
// The logo plate's colour, as the art draws it: an opaque deep blue RGB(0, 70, 140).
bool IsLogoPlate(COLORREF c)
{
    return std::abs(GetRValue(c) - 0) <= 24 && std::abs(GetGValue(c) - 70) <= 24 && std::abs(GetBValue(c) - 140) <= 24;
}
} // namespace

// The logo in the room right of the docked tool bar: at most 220 pixels of that room, less the
// frame border and 2 + 4 pixels of margin, between the tool bar's top and bottom less 2 pixels,
// made as tall as the picture's aspect ratio (704 x 200) asks and centred where the room is
// taller. On the screen the picture fills the control as far as its aspect ratio allows,
// right-aligned. Without room the logo hides.
TEST_F(MainFrame, TheLogoShowsThePictureInItsAspectRatioAndHidesWithoutRoom)
{
    CMainFrame& f = *m_pFrame;
    ASSERT_NE(nullptr, f.m_wndLogo.m_hWnd);
    CWnd* logoObject = CWnd::FromHandlePermanent(f.m_wndLogo.m_hWnd);
    ASSERT_NE(nullptr, logoObject);
    EXPECT_TRUE(logoObject->IsKindOf(RUNTIME_CLASS(CStaticPlus)));
    const int cxFrame = ::GetSystemMetrics(SM_CXFRAME);
    // The room right of the tool bar, in the frame's client coordinates.
    const auto room = [&] {
        CRect frame = ScreenRect(f), bar = ScreenRect(f.m_wndToolBar);
        f.ScreenToClient(&frame);
        f.ScreenToClient(&bar);
        return frame.right - bar.right;
    };
    struct Row { int room; bool shown; };
    const Row rows[] = {{400, true}, {220, true}, {120, true}, {60, true}, {2 * cxFrame + 6, false}};
    for (const Row& r : rows)
    {
        SCOPED_TRACE("room " + std::to_string(r.room));
        const CRect before = ScreenRect(f);
        f.SetWindowPos(nullptr, 0, 0, before.Width() + r.room - room(), before.Height(),
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        f.RecalcLayout();
        Pump();
        ASSERT_EQ(r.room, room());
        EXPECT_EQ(r.shown, f.m_wndLogo.IsWindowVisible() != 0);
        if (!r.shown)
            continue;
        CRect bar = ScreenRect(f.m_wndToolBar);
        const int width = (r.room < 220 ? r.room : 220) - 2 * cxFrame - 6;
        const int tall = bar.Height() - 4;
        const int aspectHeight = width * 200 / 704;
        const int height = tall >= aspectHeight ? tall - (tall - aspectHeight) / 2 * 2 : tall;
        const CRect logo = ScreenRect(f.m_wndLogo);
        EXPECT_EQ(width, logo.Width());
        EXPECT_EQ(height, logo.Height());
        EXPECT_EQ(bar.top + 2 + (tall - height) / 2, logo.top);
        EXPECT_EQ(ScreenRect(f).right - cxFrame - 4, logo.right);

        f.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump();
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, logo);
        ASSERT_EQ(static_cast<size_t>(logo.Width()) * logo.Height(), px.size());
        telvtest::WriteBmpFile(px, logo.Width(), logo.Height(),
                               telvtest::BesideTestProgram(("telvapp_logo_room" + std::to_string(r.room) + ".bmp").c_str()));
        // Where the plate shows, and the light waves over it.
        int left = logo.Width(), right = -1, top = logo.Height(), bottom = -1, light = 0;
        for (int y = 0; y < logo.Height(); ++y)
            for (int x = 0; x < logo.Width(); ++x)
            {
                const COLORREF c = px[static_cast<size_t>(y) * logo.Width() + x];
                if (IsLogoPlate(c))
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
                else if (GetRValue(c) > 110 && GetBValue(c) > 180)
                    ++light;
            }
        const double scale = std::min(logo.Width() / 704.0, logo.Height() / 200.0);
        const double drawnWidth = 704 * scale, drawnHeight = 200 * scale;
        EXPECT_NEAR(logo.Width() - drawnWidth, left, 1.5);
        EXPECT_NEAR(logo.Width() - 1, right, 1.0);
        EXPECT_NEAR(0, top, 1.0);
        EXPECT_NEAR(drawnHeight - 1, bottom, 1.5);
        EXPECT_GT(light, 0) << "no wave drawn over the plate";
    }
}

namespace
{
// Types keys into the focused window of this thread with real input, then a closing key nothing
// uses (F24), and dispatches this thread's messages until that key's release arrives; false
// when it never does.
bool TypeKeys(const std::vector<WORD>& keys)
{
    std::vector<INPUT> in;
    std::vector<WORD> all = keys;
    all.push_back(VK_F24);
    for (WORD vk : all)
        for (DWORD up : {DWORD(0), DWORD(KEYEVENTF_KEYUP)})
        {
            INPUT i = {};
            i.type = INPUT_KEYBOARD;
            i.ki.wVk = vk;
            i.ki.dwFlags = up;
            in.push_back(i);
        }
    if (::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT)) != in.size())
        return false;
    const DWORD start = ::GetTickCount();
    while (::GetTickCount() - start < 20000)
    {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        {
            if (msg.message == WM_KEYUP && msg.wParam == VK_F24)
                return true;
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    }
    return false;
}
} // namespace

// The dialog bar's period, typed by the user: decimal, 40 to 1000 ms, at most four characters.
TEST_F(MainFrame, ThePeriodTypedIntoTheDialogBarStaysWithinItsRange)
{
    CEditReplace& edit = m_pFrame->m_wndDialogBar.m_edInterval;
    ASSERT_TRUE(::IsWindow(edit.m_hWnd));
    EXPECT_EQ(4u, edit.GetLimitText());
    struct Case { const char* typed; const char* shown; } cases[] = {
        {"5000", "1000"}, {"1", "40"}, {"6", "60"}, {"12", "42"}, {"7\b\b", "40"}, {"999", "999"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        edit.SetValue(40, false);
        ::SetForegroundWindow(m_pFrame->m_hWnd);
        ASSERT_TRUE(telvtest::PumpUntil([&] { return ::GetForegroundWindow() == m_pFrame->m_hWnd; }, 10000));
        edit.SetFocus();
        edit.SetSel(0, 0);
        ASSERT_EQ(edit.m_hWnd, ::GetFocus());
        std::vector<WORD> keys;
        for (const char* p = c.typed; *p; ++p)
            keys.push_back(*p == '\b' ? WORD(VK_BACK) : WORD(static_cast<BYTE>(*p)));
        ASSERT_TRUE(TypeKeys(keys)) << "the keys never arrived";
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(c.shown, std::string(text));
    }
}
