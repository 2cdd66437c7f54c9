// COnlineMessungGrafik: the picture of the oscilloscope window. It is not a window: the
// dialog owns it, hands it the document, the graph rectangle and three of its controls on
// every update, forwards scroll and mouse messages, and renders it through GDI+. The trace
// points are computed by the engine into the document's trace buffers; the graph chooses
// which part of the recording is shown, passes the plot geometry, copies the buffers and
// paints the copy.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <string>
#include <vector>

#include "EngineTypes.h"
#include "PerfTimer.h"

class CTelvDoc;

class COnlineMessungGrafik
{
public:
    enum
    {
        GRID_LINES = 19,
        OVERVIEW_HEIGHT = 20,       // strip below the plot that holds the overview bar
        CURSOR_NONE = -1
    };
    // ARGB colours of the picture.
    enum : Gdiplus::ARGB
    {
        ARGB_BACK = 0xFF000000,
        ARGB_GRID = 0xFF969696,
        ARGB_WHITE = 0xFFFFFFFF,
        ARGB_OVERVIEW = 0xDCFFFFFF,
        ARGB_THUMB = 0x50598CF2,
        ARGB_CURSOR = 0xFF598CF2,
        ARGB_WARNING = 0xFFFF0000
    };

    struct GridLine
    {
        float x1, y1, x2, y2;
    };

    // How a text is anchored at its point (GDI+ string alignments).
    struct TextStyle
    {
        float fSize;                    // Tahoma, pixels
        bool bBold;
        Gdiplus::StringAlignment nLine; // vertical
        Gdiplus::StringAlignment nAlign; // horizontal
    };

    COnlineMessungGrafik();
    virtual ~COnlineMessungGrafik();
    COnlineMessungGrafik(const COnlineMessungGrafik&) = delete;
    COnlineMessungGrafik& operator=(const COnlineMessungGrafik&) = delete;

    // Stores the arguments and brings scrolling, cursor and trace data up to date.
    void Update(CTelvDoc* pDoc, const CRect& rcGraph, CWnd* pDlg, CScrollBar* pScrollBar, CWnd* pEndButton,
                int nNavigation, int nRefresh);
    // Paints the whole graph; the origin is the graph rectangle's top-left corner.
    void Draw(Gdiplus::Graphics& g);
    // The same into a 32-bit bitmap that g draws on: without antialiasing, traces denser
    // than the plot's pixel columns are written straight into its pixels, one vertical run
    // per column (see DrawTracePixels).
    void Draw(Gdiplus::Graphics& g, Gdiplus::Bitmap* pTarget);
    // Every WM_HSCROLL of the dialog; acts only for the graph's own scroll bar.
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    // Every message the dialog pre-translates (mouse moves and presses place the cursor).
    void OnMouseMessage(const MSG* pMsg);
    // Range, page and position of the scroll bar, the overview thumb and the end button.
    void UpdateScrollBar(int bFollowing);

    // Samples per division of the document's current mode; a value that is no time base
    // becomes the default (60), so that a view never exceeds the trace buffers.
    static int SamplesPerDivOf(CTelvDoc* pDoc);

    int m_nFirstVisible;
    int m_nRecorded;
    int m_nLastWritePos;
    int m_nViewLength;
    int m_nCursorSample;
    float m_fCursorX;
    int m_bNavigation;
    int m_bFollowing;
    float m_fX, m_fY, m_fWidth, m_fHeight;
    Gdiplus::Bitmap* m_pAccumulation;
    int m_nSmoothing;
    GridLine m_Lines[GRID_LINES];
    _STRUCT_DATENSPUR* m_pTraceCopy;    // TELV_TRACE_COUNT buffers
    float m_fThumbX, m_fThumbTop, m_fThumbWidth, m_fThumbBottom;
    CTelvDoc* m_pDoc;
    CRect m_rcGraph;
    CWnd* m_pDlg;
    CScrollBar* m_pScrollBar;
    CWnd* m_pEndButton;
    std::vector<double> m_FrameRates;
    double m_dAverageFps;
    CPerfTimer m_PaintTimer;
    std::vector<int> m_RunLow, m_RunHigh;   // per pixel column, reused by DrawTracePixels
    struct FixedPoint
    {
        int32_t x, y;    // 1/256 pixel
        bool bFinite;
    };
    std::vector<FixedPoint> m_Fixed;        // a trace's points, reused by DrawTracePixels
    // The pixels of the background and grid as last drawn into a target, and what they
    // depend on; a draw into a target of the same kind copies them instead.
    struct BackgroundKey
    {
        int nWidth, nHeight, nMode, bCircleScale, bLegend, nSmoothing;
        bool operator==(const BackgroundKey& o) const
        {
            return nWidth == o.nWidth && nHeight == o.nHeight && nMode == o.nMode &&
                   bCircleScale == o.bCircleScale && bLegend == o.bLegend && nSmoothing == o.nSmoothing;
        }
    };
    BackgroundKey m_BackgroundKey;
    std::vector<Gdiplus::ARGB> m_Background;
    int m_bScrollBarDisabled;   // -1 unknown, else whether the last update disabled the bar
    // The legend as drawn once on black and once on white: per touched pixel its colour on
    // both, from which it is laid over any picture (result = on black + under * (on white -
    // on black) / 255, per channel). Kept while its texts, colours and width stay.
    struct LegendPixel
    {
        int nIndex;
        Gdiplus::ARGB onBlack, onWhite;
    };
    std::string m_LegendKey;
    std::vector<LegendPixel> m_LegendPixels;

protected:
    // Every text of the picture goes through here.
    virtual void DrawString(Gdiplus::Graphics& g, const CString& text, const TextStyle& style, float x, float y,
                            Gdiplus::ARGB color);
    // Width of a text in the legend's font.
    virtual float MeasureString(Gdiplus::Graphics& g, const CString& text, const TextStyle& style);

    void BuildGridLines();
    void CopyTraces();
    void DrawGrid(Gdiplus::Graphics& g);
    // The black background and the grid; into a whole-picture target from the saved pixels
    // when nothing they depend on changed.
    void DrawBackground(Gdiplus::Graphics& g, Gdiplus::Bitmap* pTarget);
    void DrawCircleScale(Gdiplus::Graphics& g, float factor, Gdiplus::Pen& pen);
    void DrawOverview(Gdiplus::Graphics& g);
    void DrawTraces(Gdiplus::Graphics& g, Gdiplus::Bitmap* pTarget);
    // Writes trace t into the locked pixels; false when the trace needs the GDI+ path
    // (sparse, or in time mode going backwards).
    bool DrawTracePixels(int nTrace, Gdiplus::BitmapData& pixels);
    void DrawCursor(Gdiplus::Graphics& g);
    void DrawLegend(Gdiplus::Graphics& g);
    // The legend laid into a whole-picture target from its kept pixels; false when the
    // target does not allow it.
    bool DrawLegendPixels(Gdiplus::Graphics& g, Gdiplus::Bitmap* pTarget);
    // What the legend's look depends on.
    std::string LegendKey() const;
    void DrawFrameRate(Gdiplus::Graphics& g);
    void DrawPacketsLost(Gdiplus::Graphics& g);
    void PostInvalidate(bool bSend);
    int DisplayMode() const;
    const _STRUCT_DATENSPUR_PARAM& Param(int nTrace) const;
};

// The opaque ARGB colour of a COLORREF.
Gdiplus::ARGB TelvArgbOf(COLORREF cr);
