// Services of the later toolkit libraries (popup menus, controls, control bars) that the
// foundation's dialogs call. Each library fills its entries from a start-up registration,
// so the foundation links without them; an entry that is null stands for a library that is
// not in the program (no object of its classes can exist then).
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

// A tip window of the popup menus held by other parts of the toolkit (the skinned frame's
// caption buttons): shows the text at once at a target rectangle with the tip kind and
// shadow size given, and hides it; its window goes with the object.
class IExtTipWindow
{
public:
    virtual ~IExtTipWindow() = default;
    virtual bool ShowAt(HWND hWndOwner, const RECT& rcTargetScreen, LPCTSTR strText, int nTipKind,
                        int nShadowSize) = 0;
    virtual void Hide() = 0;
    virtual HWND GetSafeHwnd() const = 0;
};

struct EXT_TOOLKIT_ENTRIES
{
    // Popup menus.
    // True while the thread's popup-menu site holds an open menu.
    bool (*m_pfnIsPopupMenuActive)();
    // Closes the thread's active popup menu (when there is one and it may be closed).
    void (*m_pfnCloseActiveMenu)();
    // Builds a themed popup menu for the window from its system menu and tracks it at the
    // point (before the right-to-left correction, which the entry adds) with the flags and
    // the exclusion rectangle; false when the menu could not be built or shown (the menu
    // object is then destroyed).
    bool (*m_pfnTrackSystemMenu)(HWND hWndOwner, HMENU hSysMenu, POINT ptTrack, bool bRightToLeft,
                                 UINT nTrackFlags, const RECT& rcExclude);
    // A new tip window of the popup menus (the caller deletes it).
    IExtTipWindow* (*m_pfnCreateTipWindow)();

    // Themed buttons: their run-time class, and whether the button answers to the upper-cased
    // mnemonic character (its mnemonic option on, its ancestors visible and enabled).
    CRuntimeClass* m_pButtonClass;
    bool (*m_pfnButtonAcceptsMnemonic)(CWnd* pButton, UINT nChar);

    // Control bars: their run-time class, the command-UI update and the message offer of the
    // direct child bars of a window.
    CRuntimeClass* m_pControlBarClass;
    void (*m_pfnUpdateChildBarsCmdUI)(CWnd* pWnd, bool bDisableIfNoHandler);
    bool (*m_pfnPreTranslateChildBars)(CWnd* pWnd, MSG* pMsg);
    CRuntimeClass* m_pDynAutoHideSliderClass;
    CRuntimeClass* m_pTabPageContainerClass;
    // The control bar the user is dragging now, null when none.
    CWnd* (*m_pfnGetDraggedControlBar)();

    // Scroll containers: their run-time class and scrolling a rectangle (container client
    // coordinates) into view.
    CRuntimeClass* m_pScrollContainerClass;
    void (*m_pfnScrollContainerEnsureVisible)(CWnd* pContainer, const RECT& rcInContainer);
};

// The process's entries (all null until the libraries registered theirs).
EXT_TOOLKIT_ENTRIES& ExtToolkitEntries();

// Whether the object is of the run-time class (false for a null class: its library is not
// linked, so no object of it can exist).
bool ExtIsKindOf(const CObject* pObject, const CRuntimeClass* pClass);
