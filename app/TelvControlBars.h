// The program's thin subclasses of the toolkit's bars: the resizable bar whose owner may
// switch off its close button, its resizing and dragging and its docking changes; the tool
// bar and the panel bar that notice when the user has changed their docking style; the tool
// bar keeps the frame's layout (with the logo beside it) up to date.
#pragma once

#include <framework/framework.h>

#include "CExtControlBar.h"
#include "CExtPanelControlBar.h"
#include "CExtToolControlBar.h"

// The resizable bars that hold the measurement panels. The switches are set before the
// bar's window is created.
class CExtControlBarEx : public CExtControlBar
{
public:
    BOOL m_bCloseButton = TRUE;
    BOOL m_bAllowResizeDrag = TRUE;
    BOOL m_bAllowDockTracking = TRUE;

    // Close (under its switch), auto-hide and menu buttons, once.
    void CreateNcAreaButtons() override;
    bool CanResizeRow() const override;
    bool CanResizeBar() const override;
    void TrackDragLoop(CPoint ptScreen, CPoint ptGrab = CPoint(0, 0), int cxDrag = 1, int cyDrag = 1) override;
    bool CanToggleFloatingState() const override;
};

// The main frame's tool bar.
class CExtToolControlBarEx : public CExtToolControlBar
{
public:
    BOOL m_bStyleChanged = FALSE;
    DWORD m_dwLastStyle = DWORD(-1);

    // Runs while the mouse moves over the bar's non-client area (its caption buttons):
    // a changed bar style is noted, and the frame lays itself out again so the logo
    // follows the bar.
    virtual void OnNcAreaButtonHover(CExtControlBar* pBar);

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};

// The bar "Dialogleiste" that hosts the dialog bar.
class CExtPanelControlBarEx : public CExtPanelControlBar
{
public:
    BOOL m_bStyleChanged = FALSE;
    DWORD m_dwLastStyle = DWORD(-1);

    virtual void OnNcAreaButtonHover(CExtControlBar* pBar);

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};
