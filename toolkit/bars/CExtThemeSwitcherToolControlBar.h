// CExtThemeSwitcherToolControlBar: a tool bar whose buttons are the visual themes the user may
// choose. Pressing a button installs that theme's paint manager; the button of the theme in
// force is checked. The same list goes into any popup menu that is about to open with an item
// of the marker command (29999): the marker is taken out and one item per theme appended.
//
// A theme id is at once the id of the theme's display-name string, the command id of its entry
// in the bar's tool-bar resources (29740: 16, 29741: 24, 29742: 32 pixels) and the answer of
// its paint manager's GetThemeNameResId. The bar makes commands of its own for them in a
// command profile per bar, one per theme and icon size.
#pragma once

#include <framework/framework.h>

#include "CExtBarButton.h"
#include "CExtToolControlBar.h"
#include "ExtHookSink.h"

#include <list>
#include <map>

class CExtPopupMenuWnd;
class CExtThemeSwitcherToolControlBar;

class CExtThemeSwitcherToolButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtThemeSwitcherToolButton)
public:
    explicit CExtThemeSwitcherToolButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                                         UINT nStyle = 0);
    void OnDeliverCmd() override;
    void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex) override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;

protected:
    CExtThemeSwitcherToolControlBar* GetSwitcher();
};

class CExtThemeSwitcherToolControlBar : public CExtToolControlBar, public CExtHookSink
{
    DECLARE_DYNCREATE(CExtThemeSwitcherToolControlBar)
public:
    CExtThemeSwitcherToolControlBar();
    ~CExtThemeSwitcherToolControlBar() override;

    enum : UINT
    {
        ID_THEME_LIST_MARKER = 29999,
        IDR_THEME_SWITCHER_16 = 29740,
        IDR_THEME_SWITCHER_24 = 29741,
        IDR_THEME_SWITCHER_32 = 29742,
    };
    // The private message that hooks the frame once the bar's window exists.
    enum : UINT { WM_THEME_SWITCHER_HOOK_FRAME = 1789 };

    // ---- operations ----
    virtual bool InitThemeList(int nMenuIconSize = 0, int nBarIconSize = 1);
    virtual bool OnThemeCommand(CExtThemeSwitcherToolButton* pButton);
    virtual void UpdateThemeButton(CExtThemeSwitcherToolButton* pButton);
    virtual UINT GetMenuCommandFor(UINT nCmdID) const;
    virtual UINT GetBarCommandFor(UINT nCmdID) const;

    // The run-time class of a theme id's paint manager (null for ids without a row).
    static CRuntimeClass* FindThemeClass(UINT nThemeID);
    // The rows 29761 to 29763 of the theme table are used only while this is set.
    bool IsAdmitR3() const { return m_bAdmitR3; }
    void SetAdmitR3(bool bAdmit) { m_bAdmitR3 = bAdmit; }
    bool IsInitialized() const { return m_bInitialized; }
    UINT GetMarkerCmdID() const { return m_nMarkerCmdID; }
    const CString& GetProfileName() const { return m_sProfileName; }
    int GetMenuIconSizeIndex() const { return m_nMenuIconSize; }
    int GetBarIconSizeIndex() const { return m_nBarIconSize; }
    // The theme ids in bar order (0 for a separator).
    const std::list<UINT>& GetThemeOrder() const { return m_listThemeOrder; }
    // The theme id of a command the bar made (0 when none).
    UINT GetThemeForCommand(UINT nCmdID) const;
    // The command of a theme at an icon-size index (0 when none).
    UINT GetCommandForTheme(UINT nThemeID, int nSizeIndex) const;

    // ---- overrides ----
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    CExtBarButton* CreateButtonForCmd(UINT nCmdID, UINT nStyle) override;
    bool DispatchHookedMessage(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam,
                               LPARAM& lParam) override;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    bool LoadThemeList();
    void ClearThemeMaps();
    // Puts the theme list into a menu that is being prepared; true when it changed.
    bool PrepareMenu(CExtPopupMenuWnd* pPopup);

    bool m_bAdmitR3 = false;
    UINT m_nMarkerCmdID = ID_THEME_LIST_MARKER;
    CString m_sProfileName;
    int m_nMenuIconSize = 0;
    int m_nBarIconSize = 1;
    std::map<UINT, CRuntimeClass*> m_mapCmdToClass;
    std::map<UINT, UINT> m_mapCmdToTheme;
    std::map<UINT, UINT> m_mapThemeToCmd[3];
    bool m_bInitialized = false;
    std::list<UINT> m_listThemeOrder;
};
