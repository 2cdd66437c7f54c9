// Off-screen painting: CExtMemoryDC draws into a bitmap and copies the finished picture
// to its target in one blit; a few helpers render windows into bitmaps or device contexts.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

class CExtMemoryDC : public CDC
{
public:
    enum e_flags
    {
        MDCOPT_TO_MEMORY = 0x001,          // draw off-screen
        MDCOPT_FILL_BACKGROUND = 0x002,    // fill with the target's background colour
        MDCOPT_MONOCHROME = 0x004,         // 1 bit per pixel
        MDCOPT_DIB = 0x008,                // 32-bit BI_RGB DIB section
        MDCOPT_NO_COPY_OPT = 0x010,        // device units, no layout or mapping copied
        MDCOPT_FILL_SURFACE = 0x020,       // start from the target's picture
        MDCOPT_DIB_NEGATIVE_WIDTH = 0x040,
        MDCOPT_DIB_NEGATIVE_HEIGHT = 0x080,
        MDCOPT_FORCE_OFFSCREEN = 0x100,    // also on printers, compatible with the screen
        MDCOPT_DEFAULT = MDCOPT_TO_MEMORY | MDCOPT_FILL_SURFACE,
    };

    CExtMemoryDC(CDC* pDstDC = nullptr, const RECT* pRect = nullptr,
                 DWORD dwFlags = MDCOPT_DEFAULT);
    ~CExtMemoryDC() override;

    void BeginOffscreen(CDC* pDstDC, const RECT* pRect, DWORD dwFlags);
    BOOL FlushToTarget(bool bCopyBack = true);

    bool IsOffscreen() const { return m_bOffscreen; }
    CDC* GetTarget() const { return m_pTarget; }
    const RECT& GetRect() const { return m_rect; }
    COLORREF* GetDibBits() const { return m_pBits; }
    HBITMAP GetBitmapHandle() const { return m_hBitmap; }

protected:
    HBITMAP   m_hBitmap;       // off-screen bitmap (owned)
    HGDIOBJ   m_hPrevBitmap;   // selected before the off-screen bitmap
    CDC*      m_pTarget;
    RECT      m_rect;
    bool      m_bOffscreen;
    COLORREF* m_pBits;
};

// Draws the source into the destination, pixels of the key colour left out.
void TransparentBlitMasked(HDC hDstDC, int x, int y, int nDstWidth, int nDstHeight, HDC hSrcDC,
                           int xSrc, int ySrc, int nSrcWidth, int nSrcHeight, COLORREF clrKey);
// Renders a window (WM_PRINT or WM_PRINTCLIENT) into a new 32-bit DIB section.
HBITMAP RenderWindowToDibSection(HWND hWnd, UINT nPrintMessage, DWORD dwPrintFlags,
                                 HDC hSrcDC = nullptr, const RECT* pSrcRect = nullptr);
// Sends the print message to every visible child, in z-order from the top.
void PrintChildWindowsTo(HWND hWnd, UINT nPrintMessage, HDC hDC, DWORD dwPrintFlags,
                         bool bRecursive);
// Copies a screen rectangle into a new 32-bit DIB section.
HBITMAP CaptureScreenRectToDib(const RECT& rc, COLORREF** ppBits = nullptr);
// Dispatches queued WM_NCPAINT, WM_ERASEBKGND and WM_PAINT messages at once.
int FlushWindowPaintMessages(HWND hWnd, bool bNcPaint = true, bool bEraseBkgnd = true,
                             bool bPaint = true);
int FlushPendingPaintMessages(bool bNcPaint = true, bool bEraseBkgnd = true, bool bPaint = true);

typedef bool (*PFN_EXT_CLIP_VETO)(HDC hDC, HWND hWnd, HWND hWndChild, LPARAM lCookie);
// Excludes the visible children from the DC's clip region, unless the callback vetoes.
int ExcludeChildWindowsFromClip(HDC hDC, HWND hWnd, PFN_EXT_CLIP_VETO pfnVeto = nullptr,
                                LPARAM lCookie = 0);
// The standard veto: children whose background the parent paints.
bool IsChildPaintedByParent(HDC hDC, HWND hWnd, HWND hWndChild, LPARAM lCookie);
bool IsChildPaintedByParent(HWND hWndChild);
