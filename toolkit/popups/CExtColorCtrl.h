// CExtColorCtrl: a child window that lets the user choose a colour in one of fifteen ways
// (basic colours, hue/saturation/luminance panels and wheel, RGB and CMY cubes and mixers,
// grey scale, six single-axis planes) or shows a comparison of a new and a reference colour.
// Each way is a picker record (not a window) that lays out, paints and interprets the mouse
// inside the control's client area; the control forwards input to the active one and tells
// its parent through g_nMsgColorChanged whenever the user changes the colour.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

#include <vector>

#include "ExtMouseCaptureSink.h"
#include "ExtPaintManagerHolder.h"

class CExtColorCtrl : public CWnd, public CExtMouseCaptureSink, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtColorCtrl)
public:
    // Off-screen bitmap of a picker: a 32-bit top-down DIB section selected into a memory
    // device context; the pickers write their colours straight into its bits.
    class dib_cache_t
    {
    public:
        dib_cache_t() = default;
        ~dib_cache_t() { Destroy(); }
        dib_cache_t(const dib_cache_t&) = delete;
        dib_cache_t& operator=(const dib_cache_t&) = delete;

        // A new bitmap of w x h pixels (each at least 1), all white.
        bool Create(HDC hDCCompat, int w, int h);
        void Destroy();
        bool IsCreated() const { return m_hDC != nullptr; }
        HDC GetDC() const { return m_hDC; }
        int Width() const { return m_nWidth; }
        int Height() const { return m_nHeight; }
        void SetPixel(int x, int y, COLORREF clr);
        // Fills [l, r) x [t, b), clipped to the bitmap.
        void Fill(int l, int t, int r, int b, COLORREF clr);
        // The colour at (x, y); CLR_INVALID outside the bitmap.
        COLORREF GetPixel(int x, int y) const;
        // The pixels of row y (0x00RRGGBB each, Width() of them); null outside the bitmap.
        DWORD* Row(int y);
        static DWORD PixelOf(COLORREF clr)
        {
            return (static_cast<DWORD>(GetRValue(clr)) << 16) | (static_cast<DWORD>(GetGValue(clr)) << 8)
                   | GetBValue(clr);
        }

    private:
        HDC m_hDC = nullptr;
        HBITMAP m_hBitmap = nullptr;
        HGDIOBJ m_hOldBitmap = nullptr;
        DWORD* m_pBits = nullptr;
        int m_nWidth = 0;
        int m_nHeight = 0;
    };

    // One colour cell of the cell pickers: a hexagon of six vertices or a rectangle.
    struct cell_t
    {
        COLORREF m_clr = RGB(255, 255, 255);
        RECT m_rc = {0, 0, 0, 0};
        POINT m_arrPts[6] = {};
        bool m_bHexagon = true;

        // The outline of a hexagon centred at (x, y) of size s.
        void SetHexagon(int x, int y, int s);
        bool HitTest(int x, int y) const;
        void Paint(HDC hDC, HPALETTE hPalette, bool bSelected) const;
    };

    // The record every picker derives from.
    struct any_picker_data_t
    {
        int m_nDragPart = 0;        // 0 none, 1-3 cube handle, 4 bar, 5 panel, 6 cells
        int m_nWidth = 50;
        int m_nHeight = 50;
        COLORREF m_clr = RGB(255, 255, 255);
        COLORREF m_clrRef = RGB(255, 255, 255);
        double m_fLightness = 1.0;
        double m_fSaturation = 0.0;
        double m_fHue = 0.0;

        any_picker_data_t();
        virtual ~any_picker_data_t() = default;
        virtual void Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight, bool bKeepColors);
        virtual void ReleaseCache() = 0;
        virtual void Paint(HDC hDC, HPALETTE hPalette) = 0;
        virtual void OnButtonDown(UINT nFlags, int x, int y) = 0;
        virtual void OnButtonUp(UINT nFlags, int x, int y) = 0;
        virtual void OnTrack(UINT nFlags, int x, int y) = 0;
        virtual void SetRefColor(COLORREF clr);
        virtual void SetColor(COLORREF clr);
        virtual void SetHLS(double fHue, double fLightness, double fSaturation);
    };

    // The basic-colour chart (144 hexagons) and the base of the other cell pickers.
    struct cell_based_data_t : any_picker_data_t
    {
        std::vector<cell_t> m_arrCells;

        void Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight, bool bKeepColors) override;
        void ReleaseCache() override;
        void Paint(HDC hDC, HPALETTE hPalette) override;
        void OnButtonDown(UINT nFlags, int x, int y) override;
        void OnButtonUp(UINT nFlags, int x, int y) override;
        void OnTrack(UINT nFlags, int x, int y) override;

        // Index of the first cell containing the point, -1 when none does.
        int HitTestCells(int x, int y) const;
        // Paints every cell unselected, then the listed ones selected.
        void PaintCells(HDC hDC, HPALETTE hPalette, const int* pSelected, int nSelected) const;
    };

    // 256 grey bars, black at the top.
    struct grayscale_mixer_data_t : cell_based_data_t
    {
        void Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight, bool bKeepColors) override;
        void Paint(HDC hDC, HPALETTE hPalette) override;
    };

    // Three columns of 256 bars: red, green, blue levels.
    struct rgb_mixer_data_t : cell_based_data_t
    {
        void Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight, bool bKeepColors) override;
        void Paint(HDC hDC, HPALETTE hPalette) override;
        void OnTrack(UINT nFlags, int x, int y) override;
    };

    // Three columns of 256 bars: cyan, magenta, yellow levels.
    struct cmy_mixer_data_t : cell_based_data_t
    {
        void Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight, bool bKeepColors) override;
        void Paint(HDC hDC, HPALETTE hPalette) override;
        void OnTrack(UINT nFlags, int x, int y) override;
    };

    // The colour above, the reference colour below.
    struct diff_data_t : cell_based_data_t
    {
        void Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight, bool bKeepColors) override;
        void Paint(HDC hDC, HPALETTE hPalette) override;
        void SetColor(COLORREF clr) override;
        void SetHLS(double fHue, double fLightness, double fSaturation) override;
    };

    // A colour panel with a bar below it; itself the hue x saturation mixer with a lightness
    // bar.
    struct hsl_panel_data_t : any_picker_data_t
    {
        dib_cache_t m_cachePanel;
        dib_cache_t m_cacheBar;
        bool m_bPanelValid = false;
        bool m_bBarValid = false;
        int m_nMarkerX = 0;
        int m_nMarkerY = 0;
        int m_nPanelWidth = 10;
        int m_nPanelHeight = 10;
        int m_nBarWidth = 10;
        int m_nBarHeight = 10;
        int m_nBarHeightSetting = 20;
        int m_nMargin = 4;
        // The panel shows the colour's own hue or axis value (basic hue, axis planes), so a new
        // colour makes it stale; otherwise the bar shows the colour's hue and saturation
        // (mixer, roller) and goes stale instead.
        bool m_bPanelFollowsColor = false;

        void Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight, bool bKeepColors) override;
        void ReleaseCache() override;
        void Paint(HDC hDC, HPALETTE hPalette) override;
        void OnButtonDown(UINT nFlags, int x, int y) override;
        void OnButtonUp(UINT nFlags, int x, int y) override;
        void OnTrack(UINT nFlags, int x, int y) override;
        void SetColor(COLORREF clr) override;
        void SetHLS(double fHue, double fLightness, double fSaturation) override;
        void OnColorSet();
        virtual void BuildBarBitmap(HDC hDC, HPALETTE hPalette);
        virtual void BuildPanelBitmap(HDC hDC, HPALETTE hPalette);
        // What each picker draws into its caches: the mixer's hue x saturation panel and
        // lightness bar here, the other pickers their own.
        virtual void RenderPanel(dib_cache_t& cache, bool bLowColor);
        virtual void RenderBar(dib_cache_t& cache, bool bLowColor);

        // The common frame of both builders: (re)creates the cache when not valid and calls
        // the renderer unless the part has no area.
        void BuildCache(dib_cache_t& cache, bool& bValid, int w, int h, HDC hDC, HPALETTE hPalette,
                        bool bPanel);
        // The panel and bar copied into place and their markers drawn.
        void PaintParts(HDC hDC, HPALETTE hPalette, bool bTransparentPanel, POINT ptPanelMarker,
                        int nBarMarkerX);
        // Mouse position relative to the panel and bar, clamped to them.
        int PanelX(UINT nFlags, int x) const;
        int PanelY(UINT nFlags, int y) const;
        int BarX(int x) const;
        // A drag step on the panel: the markers move to the point (clamped, Ctrl and Shift
        // keeping theirs); false, changing nothing, while the panel has no area.
        bool TrackPanelPoint(UINT nFlags, int x, int y);
        static void PaintMarker(HDC hDC, int x, int y, int w, int h);
    };

    // A saturation x lightness panel of the current hue with a hue bar.
    struct hsl_basic_hue_data_t : hsl_panel_data_t
    {
        hsl_basic_hue_data_t() { m_bPanelFollowsColor = true; }
        void Paint(HDC hDC, HPALETTE hPalette) override;
        void OnTrack(UINT nFlags, int x, int y) override;
        void RenderPanel(dib_cache_t& cache, bool bLowColor) override;
        void RenderBar(dib_cache_t& cache, bool bLowColor) override;
    };

    // A hue wheel (saturation growing outwards) with a lightness bar.
    struct hsl_roller_data_t : hsl_panel_data_t
    {
        int m_nWheelCX = 0;
        int m_nWheelCY = 0;
        HRGN m_hRgnWheel = nullptr;
        HRGN m_hRgnHit = nullptr;
        int m_nRadius = 1;

        ~hsl_roller_data_t() override;
        void ReleaseCache() override;
        void Paint(HDC hDC, HPALETTE hPalette) override;
        void OnButtonDown(UINT nFlags, int x, int y) override;
        void OnTrack(UINT nFlags, int x, int y) override;
        void RenderPanel(dib_cache_t& cache, bool bLowColor) override;
        bool InHitRegion(int x, int y) const;
    };

    // A plane of an RGB or CMY cube through the current value of one axis, with that axis
    // as the bar.
    struct xyz_plain_data_t : hsl_panel_data_t
    {
        int m_nAxis = 0;            // 0 red, 1 green, 2 blue, 3 cyan, 4 magenta, 5 yellow

        xyz_plain_data_t() { m_bPanelFollowsColor = true; }
        void Paint(HDC hDC, HPALETTE hPalette) override;
        void OnTrack(UINT nFlags, int x, int y) override;
        void RenderPanel(dib_cache_t& cache, bool bLowColor) override;
        void RenderBar(dib_cache_t& cache, bool bLowColor) override;
        // The colour's own, x and y components (CMY axes in CMY terms).
        void GetComponents(COLORREF clr, int& nOwn, int& nX, int& nY) const;
        COLORREF MakeColor(int nOwn, int nX, int nY) const;
    };

    // The colour cube seen from one corner, three handles on its edges; the RGB cube and,
    // with m_bCmy, the CMY cube.
    struct cube_data_t : any_picker_data_t
    {
        dib_cache_t m_cacheCube;
        int m_nHandleHalfWidth = 4;
        int m_nHandleHalfHeight = 4;
        RECT m_rcCube = {0, 0, 0, 0};
        int m_nMargin = 5;
        POINT m_ptTop = {0, 0};
        POINT m_ptLeft = {0, 0};
        POINT m_ptRight = {0, 0};
        POINT m_ptCenter = {0, 0};
        POINT m_ptHandle1 = {0, 0};
        POINT m_ptHandle2 = {0, 0};
        POINT m_ptHandle3 = {0, 0};
        POINT m_ptAll = {0, 0};
        POINT m_pt12 = {0, 0};
        POINT m_pt13 = {0, 0};
        POINT m_pt23 = {0, 0};
        bool m_bCmy = false;

        explicit cube_data_t(bool bCmy);
        void Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight, bool bKeepColors) override;
        void ReleaseCache() override;
        void Paint(HDC hDC, HPALETTE hPalette) override;
        void OnButtonDown(UINT nFlags, int x, int y) override;
        void OnButtonUp(UINT nFlags, int x, int y) override;
        void OnTrack(UINT nFlags, int x, int y) override;
        void SetColor(COLORREF clr) override;
        void SetHLS(double fHue, double fLightness, double fSaturation) override;

        void BuildCube(HDC hDC, HPALETTE hPalette);
        void UpdateHandles();
        // The three components of a colour in this cube's model, and back.
        void GetComponents(COLORREF clr, int& c1, int& c2, int& c3) const;
        COLORREF MakeColor(int c1, int c2, int c3) const;
    };
    struct rgb_cube_data_t : cube_data_t
    {
        rgb_cube_data_t() : cube_data_t(false) {}
    };
    struct cmy_cube_data_t : cube_data_t
    {
        cmy_cube_data_t() : cube_data_t(true) {}
    };

    enum e_mode_t
    {
        MODE_BASIC = 0,
        MODE_HSL_PANEL = 1,
        MODE_HSL_BASIC_HUE = 2,
        MODE_HSL_ROLLER = 3,
        MODE_RGB_CUBE = 4,
        MODE_RGB_MIXER = 5,
        MODE_GRAYSCALE_MIXER = 6,
        MODE_CMY_CUBE = 7,
        MODE_CMY_MIXER = 8,
        MODE_R_AXIS = 9,
        MODE_G_AXIS = 10,
        MODE_B_AXIS = 11,
        MODE_C_AXIS = 12,
        MODE_M_AXIS = 13,
        MODE_Y_AXIS = 14,
        MODE_DIFF = 15,
        MODE_COUNT = 16,
    };

    explicit CExtColorCtrl(int nMode = MODE_BASIC);
    ~CExtColorCtrl() override;

    static CString GetModeName(int nMode);
    // Modes outside 0..15 are ignored.
    void SetMode(int nMode);
    void SetColor(COLORREF clr, bool bNotify);
    void RecalcLayout(bool bKeepColors);
    void ReleasePickerCaches();
    void SetTracking(bool bOn);
    bool IsTracking() const { return m_bTracking; }
    any_picker_data_t* GetActivePicker() const { return m_arrPickers[m_nMode]; }
    any_picker_data_t* GetPicker(int nMode) const
    {
        return nMode >= 0 && nMode < MODE_COUNT ? m_arrPickers[nMode] : nullptr;
    }

    virtual void NotifyColorChanged();
    virtual void DoPaint(CDC& dc, const RECT& rc);

    HWND GetBridgeHwnd() override { return m_hWnd; }

    static UINT g_nMsgColorChanged;

    int m_nMode;
    bool m_bTracking;
    // The three colours in this order: their address is the notification's lParam.
    COLORREF m_clrRef;
    COLORREF m_clrCurrent;
    COLORREF m_clrPrevious;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Redraw();
    // The picker's colour became the current colour when it differs: previous colour,
    // notification, redraw.
    void TakePickerColor();
    void OnTrackAt(UINT nFlags, int x, int y);

    cell_based_data_t m_pickerBasic;
    grayscale_mixer_data_t m_pickerGrayscale;
    rgb_mixer_data_t m_pickerRgbMixer;
    rgb_cube_data_t m_pickerRgbCube;
    cmy_mixer_data_t m_pickerCmyMixer;
    cmy_cube_data_t m_pickerCmyCube;
    hsl_panel_data_t m_pickerHslPanel;
    hsl_basic_hue_data_t m_pickerHslBasicHue;
    hsl_roller_data_t m_pickerHslRoller;
    xyz_plain_data_t m_arrPickerAxis[6];
    diff_data_t m_pickerDiff;
    any_picker_data_t* m_arrPickers[MODE_COUNT];
    // The last layout that assigned the cells' colours found a client area of no size (a
    // window being created): the first resize lays out without keeping those colours, which
    // belong to a degenerate geometry.
    bool m_bColorsLaidOutWithoutArea = false;
};
