// The small buttons in a control bar's caption: close, auto-hide pin and options menu. A bar
// owns its buttons (created with its non-client layout) in the order close, pin, options.
#pragma once

#include <framework/framework.h>
#include <commctrl.h>

#include "ExtPaintManager.h"
#include "ExtPaintNcButtonQuery.h"

class CExtControlBar;
class CExtPopupMenuWnd;

class CExtBarNcAreaButton : public CObject, public CExtPmNcAreaButtonQuery
{
    DECLARE_DYNCREATE(CExtBarNcAreaButton)
public:
    explicit CExtBarNcAreaButton(CExtControlBar* pBar = nullptr);
    ~CExtBarNcAreaButton() override;

    CExtControlBar* m_pBar;
    CRect m_rc;          // window coordinates of the bar (or of its mini frame)
    BYTE m_nState = 0;   // bit 0 hover, 1 pressed, 2 disabled, 3 painted under an open menu

    enum : BYTE { stateHover = 0x01, statePressed = 0x02, stateDisabled = 0x04, stateUnderMenu = 0x08 };

    virtual void Destroy();
    virtual void Layout(CExtBarNcAreaButton* pPrevVisible);
    virtual bool QueryVisible() const;
    virtual void Draw(CDC& dc);
    virtual UINT HitTest(const CPoint& ptWindow);
    virtual HCURSOR QueryCursor(const CPoint& ptWindow);
    virtual bool Click(const CPoint& ptWindow);
    virtual INT_PTR ToolHitTest(const CPoint& ptWindow, TOOLINFO* pTI);

    bool GetCaptionInfo(RECT* pRcCaption, RECT* pRcWindow, bool* pbAtTop, bool* pbText) const;
    bool IsBarAutoHidden(bool* pbShown = nullptr, bool* pbActive = nullptr) const;
    bool IsBarFixed() const;
    bool PmIsBarFixed() const override { return IsBarFixed(); }
    bool IsBarFloating() const;
    bool IsBarVisible() const;
    bool IsBarActive() const;
    void DrawDefault(CDC& dc, int nGlyph);
    INT_PTR SetTipText(TOOLINFO* pTI, UINT nStringID, LPCTSTR strDefault);
    INT_PTR FillToolInfo(TOOLINFO* pTI, LPCTSTR strText);
    CFrameWnd* GetBarDockingFrame() const;
    bool IsEmpty() const { return m_rc.IsRectEmpty() != FALSE; }

protected:
    // The click-query and clicked hooks of the bar around a click.
    bool ClickQueryHandled(const CPoint& ptWindow);
    void NotifyClicked(const CPoint& ptWindow);
    // The start of a click: true when it goes on inside the button; false when the bar's
    // click hook took it (bResult true) or the point lies outside (notified, bResult false).
    bool ClickInside(const CPoint& ptWindow, bool& bResult);
    // The base hit test with a hit inside the button reported as HTMINBUTTON.
    UINT HitTestAsMinButton(const CPoint& ptWindow);
};

class CExtBarNcAreaButtonClose : public CExtBarNcAreaButton
{
    DECLARE_DYNCREATE(CExtBarNcAreaButtonClose)
public:
    explicit CExtBarNcAreaButtonClose(CExtControlBar* pBar = nullptr) : CExtBarNcAreaButton(pBar) {}
    bool QueryVisible() const override;
    void Draw(CDC& dc) override;
    UINT HitTest(const CPoint& ptWindow) override;
    bool Click(const CPoint& ptWindow) override;
    INT_PTR ToolHitTest(const CPoint& ptWindow, TOOLINFO* pTI) override;

protected:
    // What a click inside the button does: hides the bar the way its kind and place ask.
    void HideBar();
};

class CExtBarNcAreaButtonAutoHide : public CExtBarNcAreaButton
{
    DECLARE_DYNCREATE(CExtBarNcAreaButtonAutoHide)
public:
    explicit CExtBarNcAreaButtonAutoHide(CExtControlBar* pBar = nullptr) : CExtBarNcAreaButton(pBar) {}
    void Layout(CExtBarNcAreaButton* pPrevVisible) override;
    bool QueryVisible() const override;
    void Draw(CDC& dc) override;
    UINT HitTest(const CPoint& ptWindow) override;
    bool Click(const CPoint& ptWindow) override;
    INT_PTR ToolHitTest(const CPoint& ptWindow, TOOLINFO* pTI) override;

protected:
    // What a click inside the button does: the bar (or its tab container) enters or leaves
    // its auto-hide strip.
    void ToggleAutoHide();
};

class CExtBarNcAreaButtonMenu : public CExtBarNcAreaButton, public CExtPmCaptionMenuButtonQuery
{
    DECLARE_DYNCREATE(CExtBarNcAreaButtonMenu)
public:
    explicit CExtBarNcAreaButtonMenu(CExtControlBar* pBar = nullptr) : CExtBarNcAreaButton(pBar) {}
    // The options menu can be shown: the button has a bar that offers it, outside
    // customize mode.
    bool PmIsMenuAvailable() const override;
    bool QueryVisible() const override;
    void Draw(CDC& dc) override;
    UINT HitTest(const CPoint& ptWindow) override;
    bool Click(const CPoint& ptWindow) override;
    INT_PTR ToolHitTest(const CPoint& ptWindow, TOOLINFO* pTI) override;
    // Builds the options menu into pPopup (the panels list); false when nothing was added.
    bool BuildOptionsMenu(CExtPopupMenuWnd* pPopup);

protected:
    // Tracks the menu at the button (the button's place on the screen, inflated by 1, is
    // kept free; the button paints itself under the open menu), after giving pFocus the
    // focus when pAsker allows it; false when the menu could not be tracked.
    bool TrackMenuAtButton(CExtPopupMenuWnd* pPopup, CWnd* pFocus, CExtControlBar* pAsker);
};
