// CExtBarMdiRightButton: the menu bar's group of caption buttons of a maximised MDI child at
// the far end of the bar: context help, minimize, restore, maximize and close, as the child's
// styles and system menu allow.
#pragma once

#include <framework/framework.h>
#include "CExtBarMdiDocButton.h"
#include "CExtMenuControlBar.h"
#include "ExtPaintRibbonBarQuery.h"

class CExtBarMdiRightButton : public CExtBarMdiDocButton, public CExtPmMdiRightButtonQuery
{
    DECLARE_DYNCREATE(CExtBarMdiRightButton)
public:
    explicit CExtBarMdiRightButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                                   UINT nStyle = 0);
    ~CExtBarMdiRightButton() override;

    // The layout of the sub-buttons inside the button's rectangle (not computed without a
    // child or a menu bar).
    bool GetLayout(CExtMenuControlBar::MdiButtonsLayout& layout);
    // The system command of the sub-button under a client point, 0 for none.
    UINT HitTestCommand(CPoint point);

    CExtCmdIcon* GetIconPtr() override { return nullptr; }
    CSize CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz) override;
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation) override;
    bool IsAbleToTrackMenu(bool bCustomizeMode) override { (void)bCustomizeMode; return false; }
    bool OnDblClick(CPoint point) override { (void)point; return false; }
    void OnClick(CPoint point, bool bDown) override;
    void OnDeliverCmd() override {}
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
    // Each caption button is painted as a bar push button of the paint manager.
    void Paint(CDC& dc, bool bPaintParents = false, bool bPaintChildren = true,
               bool bChildArg = false) override;

    // One pixel around each caption button: half the gap to its neighbour.
    RECT PmGetMdiButtonMargins() const override { return m_rcMdiButtonMargins; }

protected:
    RECT m_rcMdiButtonMargins = { 1, 1, 1, 1 };
};
