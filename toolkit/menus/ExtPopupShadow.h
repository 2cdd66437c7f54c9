// The two shadows of pop-up windows: CExtWndShadow darkens the screen pixels to the right
// and below a window (and caches what it painted); CExtShadowCtrl is a layered window of
// class "Professional Shadow" showing a ready-made alpha image behind its owner.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

#include <vector>

class CExtPaintManager;

// The colour depth the pop-ups adapt to: no show animations at 8 bits per pixel or less,
// dithered painted shadows at 8 or less, no layered shadow windows at 14 or less. The
// screen's depth, unless the program sets another one (0: the screen's).
struct CExtPopupColorDepth
{
    static int Get();
    static int g_nOverride;
};

class CExtWndShadow
{
public:
    CExtWndShadow();
    CExtWndShadow(const CExtWndShadow&) = delete;
    CExtWndShadow& operator=(const CExtWndShadow&) = delete;
    virtual ~CExtWndShadow();

    bool Paint(CExtPaintManager* pPM, CDC& dc, const RECT& rcWnd, const RECT& rcOpener,
               const RECT& rcSecond, int nSize, int nStartBrightness, int nEndBrightness,
               bool bCache, bool bTint, bool bUseBuffer = false, HWND hWndOwner = nullptr,
               HWND hWndOpener = nullptr, const RECT* pRcOpenerScreen = nullptr);
    void Destroy();
    void DiscardPainted();
    bool IsCacheValid() const;
    bool IsSavedValid() const;

    // Darkens the rings of a shadow of n pixels around a w x h window inside a
    // (w + n) x (h + n) block of 0x00RRGGBB pixels (top-down rows): brightness runs from
    // start percent next to the window to end percent at the outer edge; tint -1 for none.
    static void DarkenRings(DWORD* pBits, int w, int h, int n, int nStart, int nEnd,
                            COLORREF clrTint);

    HBITMAP m_hbmPaintedRight, m_hbmPaintedBottom;
    HBITMAP m_hbmSavedRight, m_hbmSavedBottom;
    DWORD* m_pBits;
    RECT m_rcWnd;
    RECT m_rcOpener, m_rcSecond;
    int m_nSize;
    int m_nStartBrightness, m_nEndBrightness;
    BYTE m_nOptions;   // bit 0 cache, bit 1 tint
    HRGN m_hRgn;

private:
    bool PaintAlpha(CDC& dc, COLORREF clrTint, HWND hWndOpener, const RECT* pRcOpenerScreen);
    void PaintDithered(CDC& dc);
    bool SaveStrips(CDC& dc, HBITMAP& hRight, HBITMAP& hBottom);
    void RestoreStrips(CDC& dc, HBITMAP hRight, HBITMAP hBottom);
};

class CExtShadowCtrl : public CWnd
{
public:
    CExtShadowCtrl();
    ~CExtShadowCtrl() override;

    virtual bool IsSupported() const;
    virtual bool Create(HWND hWndOwner, int nKind);
    virtual bool UpdateLayered(HBITMAP hBitmap, BYTE nAlpha);
    bool SetAlpha(BYTE nAlpha) { return UpdateLayered(m_hbmRendered, nAlpha); }
    // The constant alpha of the last image the window took.
    BYTE GetAlpha() const { return m_nAlpha; }

    // Extent n and nine-part margin m of a shadow kind (kinds above 6 as 6; 0: none).
    static bool KindMetrics(int nKind, int& nExtent, int& nMargin);
    // The bitmap resource of a built-in shadow kind.
    static UINT KindResourceId(int nKind);

    static const char* const g_strClassName;   // "Professional Shadow"

    HBITMAP m_hbmImage;       // 32 x 32 image of the current kind (32 bits, straight alpha)
    HBITMAP m_hbmRendered;    // premultiplied shadow of the window size
    RECT m_rcExtent;
    RECT m_rcMargins;
    HWND m_hWndOwner;
    BYTE m_nAlpha = 255;
    // The parts of the owner that cast the shadow (owner window coordinates), each with its
    // own outline; empty: the whole window. A menu joined with its opener casts one for the
    // opener and one for the menu.
    std::vector<RECT> m_arrParts;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
