// Non-client frame geometry and painting of the base look.
//
// The skinned frames (CExtNcFrameImpl) ask the current paint manager for the size of
// their caption and borders, for the rectangle of every hit-test area and of the caption
// buttons, for the window region and finally to paint the whole non-client area. The
// base look's answers live here as plain functions over a paint manager, so that the
// paint manager's NcFrame_* operations are one-line calls and a theme that replaces one
// operation still gets the others through its own overrides.
//
// The paint manager's NcFrame_* operations have compact argument lists. What they do
// not carry (the size limits and icon of a hit-rectangle request, the four caption-button
// rectangles, the active, enabled and restore flags) travels in an EXT_NCFRAME_ARGS
// record whose address is passed as the caller value; a plain caller value (any other
// LPARAM) is accepted as well and means "no record".
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

class CExtPaintManager;

// Flags of NcFrame_CalcButtonRect.
enum e_ext_ncframe_hit_flags : DWORD
{
    EXT_NCFHF_SCREEN = 0x01,          // the rectangle in screen coordinates
    EXT_NCFHF_RESIZABLE_H = 0x02,     // resizable across
    EXT_NCFHF_RESIZABLE_V = 0x04,     // resizable up-down
};

// Packed caption-button states of NcFrame_Paint: four bits per button (0 hidden or
// disabled, 1 normal, 2 hot, 3 pressed) and three flag bits.
enum e_ext_ncframe_paint_bits : UINT
{
    EXT_NCFPB_SHIFT_HELP = 0,
    EXT_NCFPB_SHIFT_MINIMIZE = 4,
    EXT_NCFPB_SHIFT_MAXIMIZE = 8,
    EXT_NCFPB_SHIFT_CLOSE = 12,
    EXT_NCFPB_ACTIVE = 0x10000,
    EXT_NCFPB_ENABLED = 0x20000,
    EXT_NCFPB_RESTORE = 0x40000,      // the window is maximised: restore glyph and part
};

struct EXT_NCFRAME_ARGS
{
    enum { SIGNATURE = 0x4E434641 };  // "NCFA"
    EXT_NCFRAME_ARGS();
    DWORD m_dwSignature;
    LPARAM m_lParam;                  // the caller value proper (to LookupColor)
    HICON m_hIcon;                    // hit rectangles: the caption icon
    const MINMAXINFO* m_pMinMaxInfo;  // hit rectangles and layout: size limits or null
    RECT m_rcHelp, m_rcMinimize, m_rcMaximize, m_rcClose; // layout out, painting in
};

// The record behind a caller value, or null for a plain caller value.
const EXT_NCFRAME_ARGS* ExtNcFrameArgs(LPARAM lParam);
// The caller value proper.
LPARAM ExtNcFrameCallerValue(LPARAM lParam);

UINT ExtNcFramePackButtonStates(int nHelp, int nMinimize, int nMaximize, int nClose,
                                bool bActive, bool bEnabled, bool bRestore);

// ---- the base look, with full argument lists ------------------------------------------
bool ExtBaseNcFrame_IsSupported(CExtPaintManager& pm, const CWnd* pWnd, LPARAM lParam);
HRGN ExtBaseNcFrame_GetWindowRegion(CExtPaintManager& pm, const RECT& rcWnd, const CWnd* pWnd,
                                    LPARAM lParam);
int ExtBaseNcFrame_GetCaptionHeight(CExtPaintManager& pm, bool bActive, const CWnd* pWnd,
                                    LPARAM lParam);
void ExtBaseNcFrame_GetBorderRects(CExtPaintManager& pm, RECT& rcBorders,
                                   RECT& rcBordersWithCaption, const CWnd* pWnd, LPARAM lParam);
RECT& ExtBaseNcFrame_CalcButtonRect(CExtPaintManager& pm, RECT& rc, UINT nHitTest,
                                    bool bScreen, bool bResizableH, bool bResizableV,
                                    HICON hIcon, const CWnd* pWnd, const MINMAXINFO* pMinMax,
                                    LPARAM lParam);
void ExtBaseNcFrame_CalcLayout(CExtPaintManager& pm, HICON hIcon, RECT& rcIcon, RECT& rcText,
                               RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximize,
                               RECT& rcClose, const CWnd* pWnd, const MINMAXINFO* pMinMax,
                               LPARAM lParam);
void ExtBaseNcFrame_Paint(CExtPaintManager& pm, CDC& dc, HICON hIcon, LPCTSTR strCaption,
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

// ---- the bodies of the paint manager's operations (their exact argument lists) -------
bool ExtBaseNcFrame_CalcButtonRectOp(CExtPaintManager& pm, RECT& rcButton, UINT nHitTest,
                                     DWORD dwFlags, const CWnd* pWnd, LPARAM lParam);
void ExtBaseNcFrame_CalcLayoutOp(CExtPaintManager& pm, HICON hIcon, RECT& rcIcon,
                                 RECT& rcText, RECT& rcButtons, const CWnd* pWnd,
                                 LPARAM lParam);
void ExtBaseNcFrame_PaintOp(CExtPaintManager& pm, CDC& dc, HICON hIcon, LPCTSTR strCaption,
                            UINT nDrawTextFlags, const RECT& rcFrame, const RECT& rcCaption,
                            const RECT& rcIcon, const RECT& rcText, UINT nButtonStates,
                            const CWnd* pWnd, LPARAM lParam);

// ---- calls of the current look's operations with full argument lists -----------------
RECT& ExtNcFrame_CalcButtonRect(CExtPaintManager& pm, RECT& rc, UINT nHitTest, bool bScreen,
                                bool bResizableH, bool bResizableV, HICON hIcon,
                                const CWnd* pWnd, const MINMAXINFO* pMinMax,
                                LPARAM lParam = 0);
void ExtNcFrame_CalcLayout(CExtPaintManager& pm, HICON hIcon, RECT& rcIcon, RECT& rcText,
                           RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximize, RECT& rcClose,
                           const CWnd* pWnd, const MINMAXINFO* pMinMax, LPARAM lParam = 0);
void ExtNcFrame_Paint(CExtPaintManager& pm, CDC& dc, HICON hIcon, LPCTSTR strCaption,
                      UINT nDrawTextFlags, const RECT& rcWnd, const RECT& rcClient,
                      const RECT& rcIcon, const RECT& rcText, const RECT& rcHelp,
                      const RECT& rcMinimize, const RECT& rcMaximize, const RECT& rcClose,
                      bool bActive, bool bEnabled, bool bRestore, int nStateHelp,
                      int nStateMinimize, int nStateMaximize, int nStateClose,
                      const CWnd* pWnd, LPARAM lParam = 0);

// Work area and monitor rectangle of the monitor nearest to a rectangle (the desktop's
// work area when monitors cannot be asked).
void ExtNcFrameMonitorArea(const RECT& rcAround, RECT& rcMonitor, RECT& rcWorkArea);
