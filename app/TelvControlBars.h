// The program's thin subclasses of the toolkit's bars: the tool bar and the panel bar that
// notice when the user has changed their docking style; the tool bar keeps the frame's
// layout (with the logo beside it) up to date.
#pragma once

#include <framework/framework.h>

#include "CExtPanelControlBar.h"
#include "CExtToolControlBar.h"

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
