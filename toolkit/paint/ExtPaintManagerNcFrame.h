// Non-client frame geometry and painting of the base look.
//
// The skinned frames (CExtNcFrameImpl) ask the current paint manager for the size of
// their caption and borders, for the rectangle of every hit-test area and of the caption
// buttons, for the window region and finally to paint the whole non-client area. The
// base look's answers live here as plain functions over a paint manager, so that the
// paint manager's NcFrame_* operations are one-line calls and a theme that replaces one
// operation still gets the others through its own overrides.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

class CExtCmdIcon;
class CExtPaintManager;

// ---- the base look ---------------------------------------------------------------------
bool ExtBaseNcFrame_IsSupported(CExtPaintManager& pm, const CWnd* pWnd, LPARAM lParam);
HRGN ExtBaseNcFrame_GetWindowRegion(CExtPaintManager& pm, const RECT& rcWnd, const CWnd* pWnd,
                                    LPARAM lParam);
int ExtBaseNcFrame_GetCaptionHeight(CExtPaintManager& pm, bool bActive, const CWnd* pWnd,
                                    LPARAM lParam);
void ExtBaseNcFrame_GetBorderRects(CExtPaintManager& pm, RECT& rcBorders,
                                   RECT& rcBordersWithCaption, const CWnd* pWnd, LPARAM lParam);
RECT& ExtBaseNcFrame_CalcButtonRect(CExtPaintManager& pm, RECT& rc, UINT nHitTest,
                                    bool bScreen, bool bResizableH, bool bResizableV,
                                    CExtCmdIcon* pIcon, const CWnd* pWnd, const MINMAXINFO* pMinMax,
                                    LPARAM lParam);
void ExtBaseNcFrame_CalcLayout(CExtPaintManager& pm, CExtCmdIcon* pIcon, RECT& rcIcon, RECT& rcText,
                               RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximize,
                               RECT& rcClose, const CWnd* pWnd, const MINMAXINFO* pMinMax,
                               LPARAM lParam);
void ExtBaseNcFrame_Paint(CExtPaintManager& pm, CDC& dc, CExtCmdIcon* pIcon, LPCTSTR strCaption,
                          UINT nDrawTextFlags, const RECT& rcWnd, const RECT& rcClient,
                          const RECT& rcIcon, const RECT& rcText, const RECT& rcHelp,
                          const RECT& rcMinimize, const RECT& rcMaximize, const RECT& rcClose,
                          bool bActive, bool bEnabled, bool bRestore, int nStateHelp,
                          int nStateMinimize, int nStateMaximize, int nStateClose,
                          const CWnd* pWnd, LPARAM lParam);

// Small metrics of floating mini frames: borders 3 and 3 and the small caption height;
// the caption rectangle inside the borders (false without a window); no button margins.
bool ExtBaseNcFrame_GetMiniFrameMetrics(CExtPaintManager& pm, int& nBorderH, int& nBorderV,
                                        int& nCaption, const CWnd* pWnd);
bool ExtBaseNcFrame_GetMiniFrameCaptionRect(CExtPaintManager& pm, RECT& rcCaption,
                                            const CWnd* pWnd);
void ExtBaseNcFrame_GetMiniFrameButtonMargins(RECT& rcMargins);

// Work area and monitor rectangle of the monitor nearest to a rectangle (the desktop's
// work area when monitors cannot be asked).
void ExtNcFrameMonitorArea(const RECT& rcAround, RECT& rcMonitor, RECT& rcWorkArea);
