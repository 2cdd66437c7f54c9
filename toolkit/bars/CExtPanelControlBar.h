// CExtPanelControlBar: a dockable bar that hosts one child window (a dialog or a control)
// instead of buttons. Its size is the child's size plus fixed margins; it shows no chevron,
// is never customized and keeps its child at the inner top-left corner without resizing it.
#pragma once

#include <framework/framework.h>
#include "CExtToolControlBar.h"

class CExtPanelControlBar : public CExtToolControlBar
{
    DECLARE_DYNCREATE(CExtPanelControlBar)
public:
    CExtPanelControlBar();
    ~CExtPanelControlBar() override;

    virtual CSize CalcPanelSize();
    virtual CRect GetPanelMargins() const;
    // mode: 0 floating, 1 docked horizontally, 2 docked vertically.
    virtual CSize CalcPanelSizeByMode(int nMode);
    virtual void RepositionChild(bool bRedraw = true);
    virtual CSize GetChildSize() const;

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcLayout(DWORD dwMode, int nLength = -1) override;
    CSize CalcMinSize() const override;
    int CalcMinWidth() const override;
    int CalcMinHeight() const override;
    bool IsContentDragAllowed() const override { return false; }
    bool IsMultiRowLayout() const override { return false; }
    int OnHelpHitTestPoint(int x, int y) override { (void)x; (void)y; return -1; }

    int m_nMarginLeft = 5;
    int m_nMarginTop = 5;
    int m_nMarginRight = 5;
    int m_nMarginBottom = 5;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PaintClientArea(CDC& dc) override;
    HWND GetChildWindow() const;
};
