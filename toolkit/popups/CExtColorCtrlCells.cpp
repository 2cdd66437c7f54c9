// The colour cells and the cell pickers of CExtColorCtrl: the basic-colour hexagon chart,
// the grey-scale, RGB and CMY mixers and the new/reference comparison; and the picker base.
#include "CExtColorCtrl.h"

#include <algorithm>
#include <cmath>

#include "ExtColor.h"

namespace {

// Single-precision value rounded half away from zero.
int ColorCellsRoundAway(float v)
{
    // The cast drops the fraction toward zero, so the half is added with the sign of v: 94.23
    // gives 94, and -1.5 becomes -2.0 and gives -2.
    return static_cast<int>(v < 0.0f ? v - 0.5f : v + 0.5f);
}

// Selects and realises the palette (when given) for the life of the object.
class ColorCellsPaletteScope
{
public:
    ColorCellsPaletteScope(HDC hDC, HPALETTE hPalette) : m_hDC(hDC)
    {
        if (hPalette != nullptr) {
            // m_hOld stays null when no palette is given or the selection fails, and the
            // destructor then leaves the DC alone. The DC must outlive this object.
            m_hOld = ::SelectPalette(hDC, hPalette, FALSE);
            ::RealizePalette(hDC);
        }
    }
    ~ColorCellsPaletteScope()
    {
        if (m_hOld != nullptr)
            ::SelectPalette(m_hDC, m_hOld, FALSE);
    }
    ColorCellsPaletteScope(const ColorCellsPaletteScope&) = delete;
    ColorCellsPaletteScope& operator=(const ColorCellsPaletteScope&) = delete;

private:
    HDC m_hDC;
    HPALETTE m_hOld = nullptr;
};

void ColorCellsFill(HDC hDC, const RECT& rc, COLORREF clr)
{
    // Opaque text output without a string paints just the background colour over rc, so no brush
    // has to be made or freed. The old background colour goes back afterwards, because callers may
    // share the DC.
    const COLORREF clrOld = ::SetBkColor(hDC, clr);
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(hDC, clrOld);
}

// Counterpart of ColorCellsFill for drawing with a palette; it costs one brush per call, which is
// freed here.
void ColorCellsFillBrush(HDC hDC, const RECT& rc, COLORREF clr)
{
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
}

// The rows of the mixers: bar i from its top to top + max(2, (H - 20) / 256).
void ColorCellsMixerRect(int W, int H, int i, int nColumnShift, RECT& rc)
{
    // A column is a third of the width less 20 pixels. With W = 300, w is 80 and the middle column
    // runs from 110 to 190; the outer ones are shifted by 100 either way. Below W = 63 the width
    // is zero or less, and HitTest then matches no bar.
    const int w = W / 3 - 20;
    rc.left = W / 2 - w / 2 + nColumnShift;
    rc.right = rc.left + w;
    // Multiplying before dividing spreads the rounding over the whole height. With H = 532, bar 10
    // starts at 10 * 512 / 256 + 10 = 30 and ends at 32.
    rc.top = (i * (H - 20)) / 256 + 10;
    rc.bottom = rc.top + std::max(2, (H - 20) / 256);
}

// Lays out the three columns of a mixer; pfnColor gives the colour of level i in column k.
void ColorCellsLayoutMixer(std::vector<CExtColorCtrl::cell_t>& cells, int W, int H, bool bKeep,
                           COLORREF (*pfnColor)(int k, int i))
{
    // Cell k * 256 + i holds level i of column k. The Paint and OnTrack methods of the RGB and CMY
    // mixers compute and split indices by this rule, so the order must not change.
    cells.resize(768);
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 256; ++i) {
            CExtColorCtrl::cell_t& c = cells[k * 256 + i];
            c.m_bHexagon = false;
            ColorCellsMixerRect(W, H, i, (k - 1) * (W / 3), c.m_rc);
            // With bKeep set, just the rectangles move and the cells keep the colours of an
            // earlier layout.
            if (!bKeep)
                c.m_clr = pfnColor(k, i);
        }
    }
}

COLORREF ColorCellsRgbLevel(int k, int i)
{
    return k == 0 ? RGB(i, 0, 0) : (k == 1 ? RGB(0, i, 0) : RGB(0, 0, i));
}

// Level i lowers one channel from white: level 0 is white in all three columns, and level 255 of
// column 0 is RGB(0, 255, 255).
COLORREF ColorCellsCmyLevel(int k, int i)
{
    return k == 0 ? RGB(255 - i, 255, 255) : (k == 1 ? RGB(255, 255 - i, 255) : RGB(255, 255, 255 - i));
}

// Sets the level of channel k (0 first, 1 second, 2 third byte) of a colour.
COLORREF ColorCellsWithChannel(COLORREF clr, int k, int nValue)
{
    // The two channels not named by k pass through unchanged. Callers pass n % 256, so the
    // narrowing to BYTE loses nothing.
    BYTE r = GetRValue(clr), g = GetGValue(clr), b = GetBValue(clr);
    if (k == 0)
        r = static_cast<BYTE>(nValue);
    else if (k == 1)
        g = static_cast<BYTE>(nValue);
    else
        b = static_cast<BYTE>(nValue);
    return RGB(r, g, b);
}

} // namespace

// ---------------------------------------------------------------------------------------
// any_picker_data_t

CExtColorCtrl::any_picker_data_t::any_picker_data_t()
{
    // Derives the HLS members from the initial colour, so that both descriptions agree before the
    // first SetColor or SetHLS.
    ColorToHLS(m_clr, &m_fHue, &m_fSaturation, &m_fLightness);
}

void CExtColorCtrl::any_picker_data_t::Layout(HDC, HPALETTE, int nWidth, int nHeight, bool)
{
    // Sizes are held at 1 or more. The derived layouts call this first and then read the members
    // instead of their own arguments, so they work on the clamped values.
    m_nWidth = std::max(1, nWidth);
    m_nHeight = std::max(1, nHeight);
}

void CExtColorCtrl::any_picker_data_t::SetRefColor(COLORREF clr)
{
    m_clrRef = clr;
}

void CExtColorCtrl::any_picker_data_t::SetColor(COLORREF clr)
{
    m_clr = clr;
    ColorToHLS(clr, &m_fHue, &m_fSaturation, &m_fLightness);
}

// Stores the three values as given and derives the colour from them, not the reverse. Recomputing
// them from the 8-bit colour would lose precision, and a grey would lose its hue altogether.
void CExtColorCtrl::any_picker_data_t::SetHLS(double fHue, double fLightness, double fSaturation)
{
    m_fHue = fHue;
    m_fLightness = fLightness;
    m_fSaturation = fSaturation;
    m_clr = ColorFromHLS(fHue, fLightness, fSaturation);
}

// ---------------------------------------------------------------------------------------
// cell_t

void CExtColorCtrl::cell_t::SetHexagon(int x, int y, int s)
{
    // Builds a hexagon of width s standing on a point, centred on (x, y). Half a side is s * 0.577
    // / 2. For s = 20 and y = 100 that is 5.77, so the upper shoulders lie at 94 and the tip at
    // 90, while the lower ones lie at 107 and 111 with their extra pixel. The points run clockwise
    // from the upper left, an order that the shift table in Paint relies on.
    const int h = s / 2;
    const float f = static_cast<float>(s) * 0.57735026f * 0.5f;
    const float fy = static_cast<float>(y);
    m_arrPts[0] = {x - h, ColorCellsRoundAway(fy - f)};
    m_arrPts[1] = {x, y - h};
    m_arrPts[2] = {x + h, ColorCellsRoundAway(fy - f)};
    m_arrPts[3] = {x + h, ColorCellsRoundAway(fy + f) + 1};
    m_arrPts[4] = {x, y + h + 1};
    m_arrPts[5] = {x - h, ColorCellsRoundAway(fy + f) + 1};
}

// Bars are half-open, so two bars that meet at an edge do not both claim the pixel row between
// them. Hexagons go through a GDI region, and a failure to create it counts as a miss.
bool CExtColorCtrl::cell_t::HitTest(int x, int y) const
{
    if (!m_bHexagon)
        return x >= m_rc.left && x < m_rc.right && y >= m_rc.top && y < m_rc.bottom;
    // A point outside the hexagon's bounding box is outside its region: most cells of the
    // chart are ruled out without making a region.
    int nLeft = m_arrPts[0].x, nRight = m_arrPts[0].x, nTop = m_arrPts[0].y, nBottom = m_arrPts[0].y;
    // The box test includes its far edges, so it never rejects a point the region would accept;
    // the region has the last word.
    for (const POINT& pt : m_arrPts) {
        nLeft = std::min(nLeft, static_cast<int>(pt.x));
        nRight = std::max(nRight, static_cast<int>(pt.x));
        nTop = std::min(nTop, static_cast<int>(pt.y));
        nBottom = std::max(nBottom, static_cast<int>(pt.y));
    }
    if (x < nLeft || x > nRight || y < nTop || y > nBottom)
        return false;
    HRGN hRgn = ::CreatePolygonRgn(m_arrPts, 6, ALTERNATE);
    if (hRgn == nullptr)
        return false;
    const bool bIn = ::PtInRegion(hRgn, x, y) != FALSE;
    ::DeleteObject(hRgn);
    return bIn;
}

void CExtColorCtrl::cell_t::Paint(HDC hDC, HPALETTE hPalette, bool bSelected) const
{
    // A plain bar of a mixer is one fill: a mixer paints 768 of them on every drag step, so
    // they go without the pen, the brush and the saved DC the other cells need.
    if (!m_bHexagon && !bSelected) {
        if (hPalette != nullptr)
            ColorCellsFillBrush(hDC, m_rc, m_clr);
        else
            ColorCellsFill(hDC, m_rc, m_clr);
        return;
    }
    // The saved state brings back the caller's brush and pen. RestoreDC has to run before the
    // DeleteObject calls at the end, since a GDI object must not be deleted while it is selected
    // into a DC.
    const int nSaved = ::SaveDC(hDC);
    ::SetBkMode(hDC, TRANSPARENT);
    HBRUSH hBrush = ::CreateSolidBrush(m_clr);
    // The outline has the cell's own colour, so an unselected hexagon shows no border against its
    // fill.
    HPEN hPen = ::CreatePen(PS_SOLID, 0, m_clr);
    ::SelectObject(hDC, hBrush);
    ::SelectObject(hDC, hPen);
    if (!m_bHexagon) {
        if (!bSelected) {
            if (hPalette != nullptr)
                ColorCellsFillBrush(hDC, m_rc, m_clr);
            else
                ColorCellsFill(hDC, m_rc, m_clr);
        } else {
            // The frame is made of nested fills, from the outside in: black 3 pixels out, white 2
            // out, black 1 out, then the cell itself. A bar at 110..190 by 30..32 thus covers
            // 107..193 by 27..35, which reaches over its neighbours.
            RECT rc = m_rc;
            ::InflateRect(&rc, 3, 3);
            ColorCellsFill(hDC, rc, RGB(0, 0, 0));
            ::InflateRect(&rc, -1, -1);
            ColorCellsFill(hDC, rc, RGB(255, 255, 255));
            ::InflateRect(&rc, -1, -1);
            ColorCellsFill(hDC, rc, RGB(0, 0, 0));
            ColorCellsFill(hDC, m_rc, m_clr);
        }
    } else if (!bSelected) {
        ::Polygon(hDC, m_arrPts, 6);
    } else {
        // One shift for each vertex in the order set by SetHexagon, pushing it away from the
        // centre. Reordering the points there would twist the outer hexagon here.
        static const POINT s_arrColorCellsOuterShift[6] = {{-2, -1}, {0, -2}, {2, -1},
                                                           {2, 1},   {0, 2},  {-2, 1}};
        POINT outer[6];
        for (int i = 0; i < 6; ++i) {
            outer[i].x = m_arrPts[i].x + s_arrColorCellsOuterShift[i].x;
            outer[i].y = m_arrPts[i].y + s_arrColorCellsOuterShift[i].y;
        }
        // Stock brushes belong to the system and are not deleted, unlike hBrush.
        HBRUSH hWhite = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
        HBRUSH hBlack = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
        ::SelectObject(hDC, hWhite);
        ::Polygon(hDC, outer, 6);
        ::SelectObject(hDC, hBrush);
        ::Polygon(hDC, m_arrPts, 6);
        // The white band is 3 pixels wide and the black line after it covers its outermost pixel,
        // so the two FrameRgn calls cannot be swapped. If a region cannot be made, that part of
        // the frame is left out and the filled cell still shows.
        HRGN hOuter = ::CreatePolygonRgn(outer, 6, ALTERNATE);
        HRGN hCell = ::CreatePolygonRgn(m_arrPts, 6, ALTERNATE);
        if (hOuter != nullptr) {
            ::FrameRgn(hDC, hOuter, hWhite, 3, 3);
            ::FrameRgn(hDC, hOuter, hBlack, 1, 1);
            ::DeleteObject(hOuter);
        }
        if (hCell != nullptr) {
            ::FrameRgn(hDC, hCell, hBlack, 1, 1);
            ::DeleteObject(hCell);
        }
    }
    ::RestoreDC(hDC, nSaved);
    ::DeleteObject(hBrush);
    ::DeleteObject(hPen);
}

// ---------------------------------------------------------------------------------------
// cell_based_data_t: the basic-colour chart

void CExtColorCtrl::cell_based_data_t::Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight,
                                              bool bKeepColors)
{
    any_picker_data_t::Layout(hDC, hPalette, nWidth, nHeight, bKeepColors);
    const int W = m_nWidth;
    const int H = m_nHeight;
    // Cell width from the tighter direction. With W = 352 and H = 410, W / 16 is 22 and 400 / 16
    // is 25, so s = 24.
    const int s = std::min(W / 16, (H - 10) / 16) + 2;
    const int cx = W / 2;
    // Centres the chart in the height left above the grey row, which takes 2 * s + 10 pixels. In
    // the same example cy = (410 - 48 - 10) / 2 = 176.
    const int cy = (H - 2 * s - 10) / 2;
    // One centre cell, six rings of 6 * i cells (126 together) and 17 cells in the grey row make
    // 144. The lambda below advances nCell without a bounds check, so a change to any of these
    // counts must change this number too.
    m_arrCells.resize(144);
    int nCell = 0;
    auto place = [&](int x, int y, int nSize, COLORREF clr) {
        cell_t& c = m_arrCells[nCell++];
        c.m_bHexagon = true;
        c.SetHexagon(x, y, nSize);
        if (!bKeepColors)
            c.m_clr = clr;
    };
    place(cx, cy, s, RGB(255, 255, 255));
    // Steps along the six sides of a ring, with y growing downwards. The walk starts right of the
    // centre and goes down-left first. Opposite sides have opposite steps, so even after
    // truncation to whole pixels the ring closes on its start.
    static const float s_arrColorCellsDx[6] = {-0.5f, -1.0f, -0.5f, 0.5f, 1.0f, 0.5f};
    static const float s_arrColorCellsDy[6] = {0.8660254f, 0.0f, -0.8660254f,
                                               -0.8660254f, 0.0f, 0.8660254f};
    for (int i = 1; i <= 6; ++i) {
        // Lightness falls from ring to ring: ring 1 has n = 6 and 6 / 7 + 0.1 = 0.957, ring 6 has
        // n = 1 and 0.243.
        const int n = 7 - i;
        int x = cx + i * s;
        int y = cy;
        for (int d = 0; d < 6; ++d) {
            const int dx = static_cast<int>(s_arrColorCellsDx[d] * static_cast<float>(s));
            const int dy = static_cast<int>(s_arrColorCellsDy[d] * static_cast<float>(s));
            for (int j = 0; j < i; ++j) {
                // The hue is the direction of the cell from the centre in whole degrees. The
                // starting cell has 0, and cells above the centre get negative angles because y
                // grows downwards.
                const int nHue = static_cast<int>(
                    std::atan2(static_cast<double>(y - cy), static_cast<double>(x - cx)) * 180.0 /
                    3.14159265358979323846);
                place(x, y, s, ColorFromHLSDegrees(nHue, n / 7.0 + 0.1, 1.0));
                x += dx;
                y += dy;
            }
        }
    }
    // The grey row: a large white cell, fifteen greys alternating up and down, a large black.
    const int y0 = H - s - 5;
    // Half the distance between the two lines of greys. For s = 24 it is 10, so with y0 = 381 the
    // greys sit at 371 and 391.
    const int k = static_cast<int>(s / 2.3);
    const int yu = y0 - k;
    const int yl = y0 + k;
    // Centres the whole row. With W = 352 and s = 24, x starts at 44 and the white cell spans 20
    // to 68; the greys run from 92 to 260, and the black cell at 307 ends at 331, leaving 21
    // pixels on the right.
    int x = (W - s / 2 - (15 * s) / 2 - 3 * s) / 2;
    place(x, y0, 2 * s, RGB(255, 255, 255));
    x += 2 * s;
    for (int j = 1; j <= 15; ++j) {
        // Greys go from 240 down to 30 in steps of 15; pure white and black are left to the large
        // cells.
        const int g = 255 - 15 * j;
        // Neighbours are half a cell apart in x, so they would overlap on one line; alternating
        // between two lines lets them interlock.
        place(x, (j % 2) != 0 ? yu : yl, s, RGB(g, g, g));
        x += s / 2;
    }
    place(x + (3 * s) / 2 - 1, y0, 2 * s, RGB(0, 0, 0));
}

// The cells hold no bitmap or other GDI object, so ending a drag is all there is to release.
void CExtColorCtrl::cell_based_data_t::ReleaseCache()
{
    m_nDragPart = 0;
}

// Where cells touch or overlap, the lowest index wins. A result of -1 means that no cell contains
// the point.
int CExtColorCtrl::cell_based_data_t::HitTestCells(int x, int y) const
{
    for (size_t i = 0; i < m_arrCells.size(); ++i) {
        if (m_arrCells[i].HitTest(x, y))
            return static_cast<int>(i);
    }
    return -1;
}

// Selected cells are painted a second time after all others, because their frames reach into
// neighbouring cells and would be painted over otherwise. Indices outside the cell array are
// skipped.
void CExtColorCtrl::cell_based_data_t::PaintCells(HDC hDC, HPALETTE hPalette, const int* pSelected,
                                                  int nSelected) const
{
    ColorCellsPaletteScope palette(hDC, hPalette);
    for (const cell_t& c : m_arrCells)
        c.Paint(hDC, hPalette, false);
    for (int i = 0; i < nSelected; ++i) {
        const int n = pSelected[i];
        if (n >= 0 && n < static_cast<int>(m_arrCells.size()))
            m_arrCells[n].Paint(hDC, hPalette, true);
    }
}

// A colour can occur twice: white is both the chart centre, cell 0, and the large cell 127. The
// search stops at two matches, which is also the capacity of arrSel.
void CExtColorCtrl::cell_based_data_t::Paint(HDC hDC, HPALETTE hPalette)
{
    int arrSel[2];
    int nSel = 0;
    for (size_t i = 0; i < m_arrCells.size() && nSel < 2; ++i) {
        if (m_arrCells[i].m_clr == m_clr)
            arrSel[nSel++] = static_cast<int>(i);
    }
    PaintCells(hDC, hPalette, arrSel, nSel);
}

void CExtColorCtrl::cell_based_data_t::OnButtonDown(UINT nFlags, int x, int y)
{
    // The value 6 marks a running drag and must be set before OnTrack, which ignores movement
    // without it. The press itself therefore already picks a colour.
    m_nDragPart = 6;
    OnTrack(nFlags | 1, x, y);
}

void CExtColorCtrl::cell_based_data_t::OnButtonUp(UINT, int, int)
{
    m_nDragPart = 0;
}

void CExtColorCtrl::cell_based_data_t::OnTrack(UINT, int x, int y)
{
    if (m_nDragPart != 6)
        return;
    // Dragging off the cells leaves the last picked colour in place.
    const int n = HitTestCells(x, y);
    if (n >= 0)
        SetColor(m_arrCells[n].m_clr);
}

// ---------------------------------------------------------------------------------------
// grayscale_mixer_data_t

void CExtColorCtrl::grayscale_mixer_data_t::Layout(HDC hDC, HPALETTE hPalette, int nWidth,
                                                   int nHeight, bool bKeepColors)
{
    any_picker_data_t::Layout(hDC, hPalette, nWidth, nHeight, bKeepColors);
    m_arrCells.resize(256);
    for (int i = 0; i < 256; ++i) {
        cell_t& c = m_arrCells[i];
        c.m_bHexagon = false;
        // The cell index equals the grey level, which lets Paint use a channel value directly as
        // the index to mark.
        ColorCellsMixerRect(m_nWidth, m_nHeight, i, 0, c.m_rc);
        if (!bKeepColors)
            c.m_clr = RGB(i, i, i);
    }
}

void CExtColorCtrl::grayscale_mixer_data_t::Paint(HDC hDC, HPALETTE hPalette)
{
    const int r = GetRValue(m_clr);
    // A colour whose channels differ has no place on the scale, so no bar is marked.
    const bool bGrey = r == GetGValue(m_clr) && r == GetBValue(m_clr);
    PaintCells(hDC, hPalette, &r, bGrey ? 1 : 0);
}

// ---------------------------------------------------------------------------------------
// rgb_mixer_data_t, cmy_mixer_data_t

void CExtColorCtrl::rgb_mixer_data_t::Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight,
                                             bool bKeepColors)
{
    any_picker_data_t::Layout(hDC, hPalette, nWidth, nHeight, bKeepColors);
    ColorCellsLayoutMixer(m_arrCells, m_nWidth, m_nHeight, bKeepColors, &ColorCellsRgbLevel);
}

void CExtColorCtrl::rgb_mixer_data_t::Paint(HDC hDC, HPALETTE hPalette)
{
    // One marked bar per column: RGB(10, 20, 30) marks cells 10, 276 and 542.
    const int arrSel[3] = {GetRValue(m_clr), 256 + GetGValue(m_clr), 512 + GetBValue(m_clr)};
    PaintCells(hDC, hPalette, arrSel, 3);
}

void CExtColorCtrl::rgb_mixer_data_t::OnTrack(UINT, int x, int y)
{
    if (m_nDragPart != 6)
        return;
    const int n = HitTestCells(x, y);
    // Splits the index into column and level: cell 600 is column 2, level 88, so blue becomes 88
    // while red and green stay.
    if (n >= 0)
        m_clr = ColorCellsWithChannel(m_clr, n / 256, n % 256);
}

void CExtColorCtrl::cmy_mixer_data_t::Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight,
                                             bool bKeepColors)
{
    any_picker_data_t::Layout(hDC, hPalette, nWidth, nHeight, bKeepColors);
    ColorCellsLayoutMixer(m_arrCells, m_nWidth, m_nHeight, bKeepColors, &ColorCellsCmyLevel);
}

void CExtColorCtrl::cmy_mixer_data_t::Paint(HDC hDC, HPALETTE hPalette)
{
    // The inverted colour holds the column levels directly. A green of 200 is level 55 in column
    // 1, which is cell 311.
    const COLORREF cmy = ColorInvert(m_clr);
    const int arrSel[3] = {GetRValue(cmy), 256 + GetGValue(cmy), 512 + GetBValue(cmy)};
    PaintCells(hDC, hPalette, arrSel, 3);
}

void CExtColorCtrl::cmy_mixer_data_t::OnTrack(UINT, int x, int y)
{
    if (m_nDragPart != 6)
        return;
    const int n = HitTestCells(x, y);
    // The level is replaced in the inverted colour and the result inverted back, so the other two
    // levels are untouched.
    if (n >= 0)
        m_clr = ColorInvert(ColorCellsWithChannel(ColorInvert(m_clr), n / 256, n % 256));
}

// ---------------------------------------------------------------------------------------
// diff_data_t

void CExtColorCtrl::diff_data_t::Layout(HDC hDC, HPALETTE hPalette, int nWidth, int nHeight,
                                        bool bKeepColors)
{
    any_picker_data_t::Layout(hDC, hPalette, nWidth, nHeight, bKeepColors);
    const int W = m_nWidth;
    const int H = m_nHeight;
    m_arrCells.resize(2);
    m_arrCells[0].m_bHexagon = false;
    m_arrCells[0].m_rc = {0, 0, W, H / 2};
    m_arrCells[1].m_bHexagon = false;
    // Both halves are H / 2 high; with H = 101 they cover 0..50 and 50..100, and the last row
    // belongs to neither.
    m_arrCells[1].m_rc = {0, H / 2, W, 2 * (H / 2)};
    if (!bKeepColors) {
        // The upper half shows the current colour and the lower half the reference, both copied at
        // this moment.
        m_arrCells[0].m_clr = m_clr;
        m_arrCells[1].m_clr = m_clrRef;
    }
}

void CExtColorCtrl::diff_data_t::Paint(HDC hDC, HPALETTE hPalette)
{
    PaintCells(hDC, hPalette, nullptr, 0);
}

void CExtColorCtrl::diff_data_t::SetColor(COLORREF clr)
{
    cell_based_data_t::SetColor(clr);
    // The cells hold copies of the colours, so they are refilled after the base class has set
    // m_clr. Null handles will do here, since neither this layout nor the base one draws with
    // them.
    Layout(nullptr, nullptr, m_nWidth, m_nHeight, false);
}

void CExtColorCtrl::diff_data_t::SetHLS(double fHue, double fLightness, double fSaturation)
{
    cell_based_data_t::SetHLS(fHue, fLightness, fSaturation);
    Layout(nullptr, nullptr, m_nWidth, m_nHeight, false);
}
