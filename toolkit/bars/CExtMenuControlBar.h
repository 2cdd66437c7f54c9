// CExtMenuControlBar: the frame's menu shown as a dockable tool bar, one button per top-level
// item of the frame's menu, each dropping that item's popup menu. The bar takes the menu away
// from the frame, hooks the frame (and in a multiple-document frame the MDI client and the
// active child) to see their messages, drives the keyboard menu mode (Alt, mnemonics, arrows;
// CExtMenuControlBarKeyboard.cpp) and, over a maximised MDI child, shows the child's document
// icon and caption buttons (CExtMenuControlBarMdi.cpp).
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include "CExtToolControlBar.h"
#include "ExtHookSink.h"

class CExtBarMdiDocButton;
class CExtBarMdiRightButton;
class CExtCustomizeCmdKeyTip;
class CExtCustomizeCmdTreeNode;
class CMDIChildWnd;

class CExtMenuControlBar : public CExtToolControlBar, public CExtHookSink
{
    DECLARE_DYNCREATE(CExtMenuControlBar)
public:
    CExtMenuControlBar();
    ~CExtMenuControlBar() override;
    static UINT g_nMsgPrepareSystemMenu;

    // Process-wide keyboard state shared by all menu bars: a key other than Alt came while
    // Alt was down (a lone Alt release then does nothing), an Alt combination for keypad
    // character entry is running.
    static bool g_bOtherKeyPressed;
    static bool g_bAltKeypadEntry;

    // Timers of the bar window.
    enum : UINT
    {
        ID_TIMER_REHOOK = 13,
        ID_TIMER_REBUILD = 14,
        ID_TIMER_FIND_MDI_CLIENT = 15,
        ID_TIMER_REMOVE_FRAME_MENU = 16,
    };

    // The caption-button layout of one MDI child (CalcMdiButtonsLayout).
    struct MdiButtonsLayout
    {
        CWnd* m_pChild = nullptr;
        CExtMenuControlBar* m_pBar = nullptr;
        int m_cxButton = 0, m_cyButton = 0;
        int m_cxTotal = 0, m_cyTotal = 0;
        // bit 0 computed, bit 1 close shown, bit 2 maximize box, bit 3 minimize box,
        // bit 4 help shown
        UINT m_nFlags = 0;
        CRect m_rcClose, m_rcMaximize, m_rcRestore, m_rcMinimize, m_rcHelp;
        void InitButtonSize();
        // The sub-button rectangles inside the group's rectangle.
        void PlaceButtons(const CRect& rcGroup, bool bHorz);
    };

    // ---- operations added by the menu bar ----
    virtual int CalcMdiButtonsLayout(MdiButtonsLayout& layout, CExtBarMdiRightButton* pButton,
                                     bool bHorz);
    virtual bool IsKeyboardMode() const { return (m_nModeFlags & 0x01) != 0; }
    virtual void SetKeyboardMode(bool bOn);
    virtual int GetTrackingIndex() const { return m_nTrackingIndex; }
    virtual void SetTrackingIndex(int nIndex) { m_nTrackingIndex = nIndex; }
    virtual void UpdateKeyboardHighlight(bool bRedraw);
    virtual void ExitKeyboardMode(bool bRedraw);
    virtual bool IsMdiMode() const { return (m_nOptions & 0x02) != 0; }
    virtual bool UpdateMenuBar(bool bRelayout = true);
    virtual CMenu* GetCurrentMenu();
    virtual HWND GetActiveMdiChild(bool* pbMaximized = nullptr);
    virtual bool SyncMdiButtons(bool bRelayout);
    virtual void RehookActiveChild();
    virtual bool TrackSystemMenu(CWnd* pWnd, const POINT* pPoint, bool bSelectFirst,
                                 const RECT* pRectExclude = nullptr, int nAlign = -1,
                                 bool bWithCallback = false);
    virtual bool HookMdiClient(HWND hWndMdiClient);
    virtual LPCTSTR GetButtonHelpAccel() { return nullptr; }
    virtual void ScheduleRehook();
    virtual void ScheduleRebuild();
    virtual void SetWindowMenuTitle(LPCTSTR strTitle);
    virtual bool LoadMenuBar(UINT nMenuID);
    virtual bool TranslateMenuMessage(const MSG* pMsg);
    virtual bool TrackFrameSystemMenu(const POINT* pPoint, bool bSelectFirst);
    virtual bool TrackChildSystemMenu(const POINT* pPoint, bool bSelectFirst);
    virtual CExtCustomizeCmdTreeNode* GetCustomizeNode() { return m_pCustomizeNode; }
    virtual CExtCustomizeCmdTreeNode* DetachCustomizeNode();
    virtual CExtCustomizeCmdTreeNode* SetCustomizeNode(CExtCustomizeCmdTreeNode* pNode);
    virtual void SyncCustomizeNode();
    virtual void RemoveFrameMenu();
    virtual bool IsLeaveCaptureOnCommand() const { return (m_nState & 0x08) != 0; }
    virtual bool IsMdiButtonsEnabled() const { return true; }

    // ---- state ----
    BYTE GetOptionFlags() const { return m_nOptions; }
    void SetOptionFlags(BYTE nOptions) { m_nOptions = nOptions; }
    BYTE GetStateFlags() const { return m_nState; }
    void SetStateFlags(BYTE nState) { m_nState = nState; }
    const CString& GetWindowMenuTitle() const { return m_sWindowMenuTitle; }
    UINT GetMdiCommandID() const { return m_nMdiCmdID; }
    HWND GetHookedWindow() const { return m_hWndHooked; }
    bool IsOutsideFrame() const { return m_bOutsideFrame; }
    bool IsSystemMenuTracked() const { return (m_nModeFlags & 0x02) != 0; }
    // Keyboard mode shows the buttons' key tips (the tool bar's, the menu bar always allows
    // them); letters typed then choose a button by its key tip, keys typed so far kept here.
    using CExtToolControlBar::ShowKeyTips;
    void ShowKeyTips();
    void HideKeyTips() override;
    // The keys typed so far: the bar's own key tip (null until a key tip is typed).
    const CExtCustomizeCmdKeyTip* GetTypedKeyTip() const { return m_pKeyTip; }
    // The frame whose menu the bar shows: the docking frame, or the parent of a bar outside a
    // frame.
    CWnd* GetMenuOwnerWindow() const;
    // The MDI document button (button 0 when it is one) and the caption-button group.
    CExtBarMdiDocButton* GetMdiDocButton() const;
    CExtBarMdiRightButton* GetMdiRightButton() const;

    // ---- tool-bar overrides ----
    CExtBarContentExpandButton* CreateContentExpandButton() override;
    bool TrackButtonMenu(int nIndex, bool bSelectFirst = false, bool bPost = false,
                         bool bKeyboard = false) override;
    void DoRecalcLayout() override;
    CSize GetButtonDefaultSize() const override;
    bool IsMultiRowLayout() const override;
    bool IsMdiGroupRightAligned() const override;
    bool IsRightToLeft() const override;
    void RecalcLayoutAndRedraw() override;
    bool IsMenuTitleBar() const override { return true; }
    bool IsBarWrapped() const override { return true; }
    // The menu bar takes its row of a dock bar alone, across the dock bar's whole length.
    bool OccupiesFullRow() const override { return true; }
    BOOL PreTranslateMessage(MSG* pMsg) override;
    bool DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                               LPARAM& lParam) override;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    int OnCreateBar();
    void OnTimerBar(UINT nID);
    LRESULT OnTrackButtonMenuRequest(WPARAM wParam, LPARAM lParam);
    // The hooked frame windows' messages (true: swallowed with lResult).
    bool OnFrameMessage(LRESULT& lResult, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    bool OnChildMessage(LRESULT& lResult, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    bool OnMdiClientMessage(LRESULT& lResult, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    // Non-client clicks on a caption or system-menu icon.
    bool OnFrameNcMouse(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    bool OnChildNcMouse(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    // The commands, size and activation that end keyboard mode and tracking.
    void EndModesOnFrameCommand();
    static bool IsModeEndingMessage(UINT nMsg, WPARAM wParam, LPARAM lParam);
    // The ring of menus for the popup's next and previous notifications.
    bool MoveToNeighbourMenu(bool bNext);
    // Finds the MDI client child of the frame ("mdiclient" in its class name).
    HWND FindMdiClient() const;
    bool IsFrameBlocked() const;
    static bool IsComboListDropped();
    void FreeFrameMenu();
    // A letter or digit typed while the key tips are shown (key-down): true when it chose a
    // button or narrowed the tips.
    bool OnKeyTipKey(UINT nKey);
    // Opens the menu of a found button, or delivers its command.
    void InvokeFoundButton(CExtToolControlBar* pBar, int nIndex, bool bAlt);
    // Leaves keyboard mode without redrawing and opens or runs one of the bar's buttons.
    void ChooseFromKeyboardMode(int nIndex);

    UINT m_nMdiCmdID = 0;
    HWND m_hWndHooked = nullptr;
    HWND m_hWndMdiClient = nullptr;
    CString m_sWindowMenuTitle;
    BYTE m_nModeFlags = 0;
    int m_nTrackingIndex = -1;
    int m_nPrevTrackingIndex = -1;
    CMenu m_menuFrame;
    CMenu m_menuMdi;
    CExtCustomizeCmdTreeNode* m_pCustomizeNode = nullptr;
    BYTE m_nOptions = 0xCC;
    BYTE m_nState = 0x03;
    bool m_bOutsideFrame = false;
    bool m_bFrameMenuBorrowed = false;
    bool m_bChildSysMenuTracked = false;   // which system menu the last tracking opened
};
