// CExtPopupControlMenuWnd: a popup menu that shows one child control (a list box, a date
// picker, a gallery) in its client area. It is tracked, placed, shadowed and closed like any
// popup menu; it sizes itself after the child, creates the child with its window, hands the
// keys, wheel turns and mouse events that belong to the child over with the registered
// message g_nMsgControlInputRetranslate and resizes the child with the popup.
#pragma once

#include <framework/framework.h>
#include "CExtPopupMenuWnd.h"

class CExtPopupControlMenuWnd : public CExtPopupMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupControlMenuWnd)
public:
    CExtPopupControlMenuWnd();
    ~CExtPopupControlMenuWnd() override;
    static UINT g_nMsgControlInputRetranslate;
    // While false no control menu casts a shadow.
    static bool g_bControlMenuWithShadows;

    // The record of g_nMsgControlInputRetranslate (its address in wParam, lParam 0), valid
    // during the send only. A non-zero answer: the child took the event.
    struct CONTROLINPUTRETRANSLATEINFO
    {
        enum : UINT { EVENT_MOUSE_MOVE = 0, EVENT_MOUSE_CLICK = 1, EVENT_MOUSE_WHEEL = 2, EVENT_KEY = 3 };
        UINT m_nEventType;
        UINT m_nMessageOrFlags;   // mouse message, or the key flags of a key
        int m_nX, m_nY;           // child client coordinates of mouse events
        bool* m_pbNoEat;          // the site's pass-on flag, the child may write it
        UINT m_nVirtKey;
        UINT m_nRepCnt;
        WPARAM m_wParamWheel;
        LPARAM m_lParamWheel;     // the hook's MOUSEHOOKSTRUCTEX
        CExtPopupControlMenuWnd* m_pMenu;
    };

    // Child size, its limits while resizing (-1: none) and the flags (bit 0: the popup
    // handles Escape itself).
    SIZE m_sizeChildControl = {150, 100};
    SIZE m_sizeChildControlMin = {-1, -1};
    SIZE m_sizeChildControlMax = {-1, -1};
    BYTE m_nControlMenuFlags = 0x01;

    HWND GetChildControlHwnd() const { return m_hWndChildControl; }
    const RECT& GetChildControlRect() const { return m_rcChildControl; }

    virtual void SyncResizeLimits();
    virtual void CalcChildRect(RECT& rcChild);
    virtual HWND CreateChildControl(const RECT& rcChild);
    virtual SIZE QueryChildSize();

    // The base's overrides.
    SIZE CalcWindowSize() override;
    void QueryAnimationKind(int& nKind) override;
    bool UsesPaintedShadow() const override;
    bool UsesLayeredShadow() const override;
    void SyncItems() override;
    // The child is the content: the item that opens this popup always shows.
    bool IsAllItemsHidden() const override { return false; }
    // The parent opens this popup when it focuses the owning item, except in help and in
    // customize mode.
    bool CanTakeInputFocus() const override { return !IsHelpMode() && !IsCustomizeMode(); }
    void OnResizeStep(int dx, int dy) override;
    bool OnTranslateMouseClickEvent(UINT message, int x, int y, bool* pbPassOn) override;
    bool OnTranslateMouseMoveEvent(UINT message, int x, int y, bool* pbPassOn) override;
    bool OnTranslateMouseWheelEvent(UINT message, const MOUSEHOOKSTRUCT* pMHS, bool* pbPassOn) override;
    bool OnTranslateKeyboardEvent(UINT nVirtKey, UINT nRepCnt, UINT nFlags, bool* pbPassOn) override;

    // Places the child at its rectangle and repaints a visible popup.
    void RecalcLayout();
    // The window size for a child size (the window-size rule without asking the child).
    SIZE CalcWindowSizeForChild(SIZE sizeChild) const;
    // The rows the tear-off bar takes above the child (0 without the bar).
    int TearOffBandHeight() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Early checks of the four translations.
    static bool IsSiteAnimating();
    static bool IsSiteShuttingOrEmpty();
    // Whether the window is the child or lies inside it.
    bool IsChildOrInside(HWND hWnd) const;
    LRESULT SendRetranslate(CONTROLINPUTRETRANSLATEINFO& info);
    // The mouse translations in two halves: the early checks (no window, the site's states,
    // the owner's notification, for a button also the sizing borders) answer 0 or 1 when
    // they decide and -1 when the rules for the window under the cursor follow.
    int MouseClickEarlyChecks(UINT message, int x, int y, bool* pbPassOn);
    bool MouseClickRules(UINT message, int x, int y, bool* pbPassOn);
    int MouseMoveEarlyChecks(UINT message, int x, int y, bool* pbPassOn);
    bool MouseMoveRules(UINT message, int x, int y, bool* pbPassOn);

    HWND m_hWndChildControl = nullptr;
    RECT m_rcChildControl = {0, 0, 0, 0};
};
