// Dock markers: the small arrow windows shown while a bar is dragged with markers, the drop
// code each one stands for, their fading, and the translucent highlight window over the
// area a drop on a hovered marker would take.
#pragma once

#include <framework/framework.h>

#include <vector>

#include "ExtBitmap.h"

class CExtControlBar;
class CExtDynDockMarkerWnd;

class CExtDynDockHighlightWnd : public CWnd
{
    DECLARE_DYNAMIC(CExtDynDockHighlightWnd)
public:
    explicit CExtDynDockHighlightWnd(CExtDynDockMarkerWnd* pMarker);
    ~CExtDynDockHighlightWnd() override;
    // Creates the window over the marker's highlight area; false when there is none.
    bool CreateHighlight();

    CExtDynDockMarkerWnd* m_pMarker;
    CExtBitmap m_bmp;
    CRect m_rcTab{0, 0, 0, 0};   // the tab shape of a centre marker (window coordinates)

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};

class CExtDynDockMarkerWnd : public CWnd
{
    DECLARE_DYNAMIC(CExtDynDockMarkerWnd)
public:
    enum { posTop = 0, posBottom = 1, posLeft = 2, posRight = 3, posGroupBack = 4, posCenter = 8 };
    enum { timerHover = 77, timerFade = 88 };

    CExtDynDockMarkerWnd(CExtControlBar* pBar, HWND hWndTarget, int nPosition, const CExtBitmap& bmpNormal,
                         const CExtBitmap& bmpHover, const CExtBitmap& bmpBack, HRGN hRgn,
                         const RECT& rcScreen, CPoint ptImageOffset, bool bOuter);
    ~CExtDynDockMarkerWnd() override;

    BYTE m_bOuter;
    int m_nPosition;
    CExtDynDockHighlightWnd* m_pHighlight = nullptr;
    HWND m_hWndTarget;
    CExtControlBar* m_pBar;
    CExtBitmap m_bmpHover, m_bmpNormal, m_bmpBack;
    CPoint m_ptImageOffset;
    CRgn m_rgn;
    int m_nHover = 0;          // 1 hovered, 2 not, 0 not tested yet
    BYTE m_nFadeFlags = 0;     // bit 0 destroy at the end, bit 1 running, bit 2 shown at the end
    int m_nAlpha = 100;
    HWND m_hWndHoveredChild = nullptr;

    // Drop code of the marker (14-26; 0 for decorative parts and a centre without a bar).
    int GetDropCode() const;
    static bool IsValidPosition(int nPosition);
    virtual void PaintMarker(CDC& dc);
    void AnimateShow(bool bShow);
    void StopAnimation();
    bool IsAnimating() const { return (m_nFadeFlags & 0x02) != 0; }
    // One step of the fade (timer 88): 25 percent.
    void FadeStep();
    bool SetHighlight(bool bOn);
    // The area the highlight covers (screen) and, for a centre marker, the tab shape in
    // coordinates of that area; false when the marker has none.
    bool CalcHighlightRect(CRect& rc, CRect* pRcTab = nullptr) const;
    // Shows or hides without fading.
    void ShowMarker(bool bShow);

    // Fading needs layered windows and more than 256 colours.
    static bool CanFade();
    static bool g_bLayeredWindows;
    static std::vector<CExtDynDockMarkerWnd*> g_arrOuter, g_arrInner;
    static HWND GetSharedParent();
    static void DestroyList(std::vector<CExtDynDockMarkerWnd*>& arr);
    // The markers of a drag: the frame's outer markers round its central area (at the
    // drag's start), and the inner markers of the bar or window under the cursor (each
    // step). Without a shared parent or marker windows there are simply no markers.
    static bool CreateOuterMarkers(CExtControlBar* pBar, CFrameWnd* pFrame);
    static void RefreshInnerMarkers(CExtControlBar* pBar, CFrameWnd* pFrame, CPoint ptScreen);
    // The frame's client area (screen) left by its outer-circle bars.
    static CRect CalcCentralArea(CFrameWnd* pFrame);
    // The window the inner markers stand round (null: none).
    static HWND g_hWndInnerTarget;
    static void DestroyAll();
    static bool RegisterClasses();

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void OnHoverTimer();
    bool m_bCreated = false;
    void ApplyAlpha(int nAlpha255);
};
