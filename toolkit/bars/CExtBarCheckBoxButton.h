// Check-box and radio-box bar buttons: a glyph in front of the button's text that shows the
// checked state, and a label button: static text that never reacts.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

class CExtBarCheckBoxButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarCheckBoxButton)
public:
    explicit CExtBarCheckBoxButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                                   UINT nStyle = 0);

    // Glyph state 0 to 11: kind (0 unchecked, 1 checked, 2 mixed) + 3 * look (0 normal,
    // 1 pressed, 2 hot, 3 disabled).
    virtual int GetBoxState();
    virtual CSize CalcBoxSize(CDC& dc);
    virtual void PaintBox(CDC& dc, const RECT& rc);

    CSize CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz) override;
    void Paint(CDC& dc, bool bPaintParents = false, bool bPaintChildren = true,
               bool bChildArg = false) override;
    CExtCmdIcon* GetIconPtr() override { return nullptr; }

protected:
    // The look part of the state: hot, pressed mark and enabled as the glyph shows them.
    int GetBoxLook();
    // Whether the menu bar's keyboard selection is on this button.
    bool IsKeyboardSelected();
};

class CExtBarRadioBoxButton : public CExtBarCheckBoxButton
{
    DECLARE_DYNCREATE(CExtBarRadioBoxButton)
public:
    explicit CExtBarRadioBoxButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                                   UINT nStyle = 0);
    int GetBoxState() override;
    CSize CalcBoxSize(CDC& dc) override;
    void PaintBox(CDC& dc, const RECT& rc) override;
};

class CExtBarLabelButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarLabelButton)
public:
    explicit CExtBarLabelButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                                UINT nStyle = 0);
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override { (void)pPopup; return true; }
    CExtCmdIcon* GetIconPtr() override { return nullptr; }
    void OnHover(CPoint point, bool bEnter, bool& bSuppressTips) override
    {
        (void)point; (void)bEnter; bSuppressTips = false;
    }
    void SetHover(bool bHover = true) override { (void)bHover; }
    bool IsHover() const override { return false; }
    bool IsPressedTracking() const override { return false; }
    bool IsPressedOrChecked() const override { return false; }
    void OnClick(CPoint point, bool bDown) override;
    void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex) override;
};
