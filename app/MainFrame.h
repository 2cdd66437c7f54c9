// The program's main window: menu, tool bar with logo, dialog bar, the two measurement
// panel bars and the status bar; it shows the status texts and the adapter indicator
// that other windows send, switches the maker mode and keeps the window layout.
#pragma once

#include <framework/framework.h>
#include <framework/frame.h>
#include <framework/bars.h>

#include <ExtNcFrame.h>
#include <ExtPaintManagerHolder.h>

#include <CExtMenuControlBar.h>
#include <CExtStatusControlBar.h>
#include <CExtThemeSwitcherToolControlBar.h>

#include "TelvControlBars.h"
#include "TelvDialogBar.h"
#include "StaticPlus.h"
#include "TQMeasurement1Dlg.h"
#include "TQMeasurement2Dlg.h"

class CAboutDlg;
class CConfigDlg;
class CDeviceSelectDlg;
class COnlineMessungDlg;
class CTelvDoc;

// Measuring paused for as long as the object lives (the export reads the ring file):
// the switch goes off with the document told, and comes back as it was.
class CMeasuringPause
{
public:
    explicit CMeasuringPause(HWND hDocWnd);
    ~CMeasuringPause();
    CMeasuringPause(const CMeasuringPause&) = delete;
    CMeasuringPause& operator=(const CMeasuringPause&) = delete;

private:
    HWND m_hDocWnd;
    int m_bWasMeasuring;
};

// The frame has the toolkit's skinned non-client area and follows changes of the look.
class CMainFrame : public CExtNCW<CFrameWnd>, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;

    HWND GetBridgeHwnd() override { return m_hWnd; }
    // A new look: the frame's non-client area and everything in it are redrawn, and the
    // frame is told after the change.
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    // Option bit 0 of the look in force, which the program's texts want.
    static void SetPaintManagerOption();

    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    // Build the oscilloscope and the configuration window (hidden, their placement
    // restored) and hand them to the document, each once: the start asks for them once the
    // frame is on the screen and its message loop runs (BuildModelessWindowsLater), and
    // everything that needs a window earlier (its show command at the first activation,
    // its command) builds it first. The oscilloscope always comes before the
    // configuration, so the document's list keeps its order.
    void CreateOscilloscopeDlg();
    void CreateConfigDlg();
    // The device selection, built the first time it is asked for: by the start once the
    // frame is on the screen (before the oscilloscope), or earlier by whoever needs it.
    CDeviceSelectDlg* DeviceSelectDlg();
    // Posts the rest of the start to the frame's own message loop, in steps between which
    // the frame answers its input: the device selection with the first device scan, then,
    // once that scan is evaluated (the adapter it finds opened), the chip's probe and the
    // oscilloscope, then the configuration. The device shows in the status bar before the
    // windows no one asked for yet are built.
    void BuildModelessWindowsLater();
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL DestroyWindow() override;
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    void ToggleMakerMode();
    // The hidden window of the first document, or null.
    static HWND GetDocWindow();
    static CTelvDoc* GetFirstDocument();

    CExtMenuControlBar m_wndMenuBar;
    CExtToolControlBarEx m_wndToolBar;
    CExtThemeSwitcherToolControlBar m_wndThemeSwitcher;
    CExtPanelControlBarEx m_wndPanelBar;
    CTelvDialogBar m_wndDialogBar;
    CExtControlBarEx m_wndBarPanel1;
    CTQMeasurement1Dlg m_dlgPanel1;
    CExtControlBarEx m_wndBarPanel2;
    CTQMeasurement2Dlg m_dlgPanel2;
    CExtStatusControlBar m_wndStatusBar;
    CDeviceSelectDlg* m_pDeviceSelectDlg;
    COnlineMessungDlg* m_pOscilloscopeDlg;
    CConfigDlg* m_pConfigDlg;
    CAboutDlg* m_pAboutDlg;   // set only while the modal About box runs
    WINDOWPLACEMENT m_wpSaved;
    HICON m_hIndicatorIcons[4];
    CStaticPlus m_wndLogo;
    CGdiPlusBitmapResource m_bmpLogo;
    int m_nLogoWidth;
    int m_nLogoHeight;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg LRESULT OnShowStatus(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowIndicator(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnThemeSwitchBefore(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnThemeSwitchAfter(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnCloseAboutDlg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowDebugWindow();
    afx_msg void OnDebugLevel(UINT nID);
    afx_msg void OnUpdateDebugLevel(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMenuBar(CCmdUI* pCmdUI);
    afx_msg void OnSelectAdapter();
    afx_msg void OnResetLayout();
    afx_msg void OnExport();
    afx_msg void OnShowOscilloscope();
    afx_msg void OnUpdateShowOscilloscope(CCmdUI* pCmdUI);
    afx_msg void OnAppAbout();
    afx_msg void OnShowConfiguration();
    afx_msg void OnUpdateShowConfiguration(CCmdUI* pCmdUI);
    afx_msg LRESULT OnBuildModelessWindows(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void RemoveDebugMenu();
    // Before a hidden frame shows: its title with the document's name, and the activation
    // when the show command activates (nothing for a frame already on the screen).
    void PrepareShowing(int nCmdShow);
    // The command profile of the frame: the program's profile name.
    static CString ProfileName();
    // Every bar at its place of a first start, without layout.
    void DockDefaultLayout();
    // The bar layout and the frame placement of the last run of this version, kept by the
    // toolkit under the version key; false (nothing changed, no placement) when there is
    // none or it cannot be read.
    bool LoadLayout();
    bool SaveLayout();
    BOOL CreatePanelBar(CExtControlBarEx& bar, CDialog& panel, UINT nPanelId, UINT nTitleId, UINT nBarId);
    // Docks a panel's resizable bar at the left, innermost, as wide as the panel plus extra.
    void DockPanelBar(CExtControlBarEx& bar, CDialog& panel, int nExtraWidth);
    // Shows a modeless window of the frame. Without a placement of its own (none restored,
    // never shown) it first moves over the frame: its template position counts from the
    // frame's client area, not from the screen's corner.
    void ShowOverFrame(CDialogEx* pDialog, bool& bPlaced, int nCmdShow);
    // Hands a window built after the frame to the document. The template gave the
    // document's dialogs their first update (data to the controls, hint 0) when the frame
    // came up; a dialog that joins later gets it here, and so does every dialog it hands to
    // the document on the way (the oscilloscope's trace page), unless the template's first
    // update is still to come (bFirstUpdate false: the first activation runs inside it).
    void JoinDocument(CDialogEx* pDialog, bool bFirstUpdate);

    // While the layout loads, the frame's layout passes wait (m_bHoldLayout); one pass
    // follows if any was asked for (m_bLayoutHeld).
    bool m_bHoldLayout = false;
    bool m_bLayoutHeld = false;
    bool m_bConfigPlaced = false;
    bool m_bScopePlaced = false;
    // The template's first update of the document's dialogs has run (the start is past
    // the frame's first activation).
    bool m_bFirstUpdateDone = false;
    // The start's first device scan while it runs (a handle of its own on the worker).
    HANDLE m_hFirstScan = nullptr;
};
