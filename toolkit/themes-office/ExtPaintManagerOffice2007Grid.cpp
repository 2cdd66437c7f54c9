// The Office 2007 look of grids and report grids: cell buttons, tree glyphs, the outer
// (header) cells with their grid lines, and the report grid's column headers, sort arrows,
// group-by area and header text colour. The Office 2010 family paints them the same way with
// its own colours. In high contrast every one of them is the classic look.
#include "ExtPaintManagerOffice.h"

#include <ExtPaintGridQuery.h>
#include <ExtPaintHelpers.h>
#include <ExtPaintManagerHolder.h>
#include <ExtPaintShared.h>

#include <atomic>
#include <cstddef>
#include <cstring>

namespace {

// Area codes as the grid's hit areas name them: the outer area bits (top 0x1, bottom 0x2,
// left 0x4, right 0x8), the outer bit 0x100 and the frozen bits (0x400 top, 0x800 bottom,
// 0x1000 left, 0x2000 right). Edge and other bits of the grid's hit codes say nothing about
// the look.
DWORD OfficeGridAreaCode(DWORD dwAreaFlags)
{
    return dwAreaFlags & 0x3F0F;
}

// Column header rows: the top or bottom outer rows, also over the frozen columns.
bool OfficeGridIsHeaderRow(DWORD dwCode)
{
    switch (dwCode) {
    case 0x101: case 0x102: case 0x1101: case 0x1102: case 0x2101: case 0x2102:
        return true;
    default:
        return false;
    }
}

// Row header columns at the left (0x104 family) or right (0x108 family), also beside the
// frozen rows.
int OfficeGridHeaderColumnSide(DWORD dwCode)
{
    switch (dwCode) {
    case 0x104: case 0x504: case 0x904:
        return -1;
    case 0x108: case 0x508: case 0x908:
        return 1;
    default:
        return 0;
    }
}

// The grid, report grid or column behind a slot's source object. A grid window's class tree is
// deep, and casting across it to one of the query interfaces costs about as much as filling a
// header cell; the answer depends only on the object's class, which its virtual table names,
// so the way from such an object to the interface (or its absence) is kept per table. A few
// tables are kept per interface for the whole process: a grid paints its headers with one or
// two kinds of source. Each kept entry carries a sequence number, odd while a thread writes the
// entry: a reader takes an entry only when the number was even and unchanged around its
// reading, so it never sees half of one class's entry and half of another's. (Memory of the
// thread's own is reached through a library call on every use, a visible share of a cell.)
template <class TQuery>
const TQuery* OfficeGridQueryOf(const CObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    struct KNOWN
    {
        std::atomic<LONG> nSeq;
        std::atomic<const void*> pTable;
        std::atomic<std::ptrdiff_t> nOffset;   // from the object to the interface; -1 without one
    };
    static const int kKnown = 4;
    static KNOWN s_known[kKnown];
    static std::atomic<unsigned> s_nNext;
    const void* pTable = nullptr;
    std::memcpy(&pTable, pObject, sizeof(pTable));
    for (KNOWN& k : s_known) {
        const LONG nSeq = k.nSeq.load(std::memory_order_acquire);
        if ((nSeq & 1) != 0 || k.pTable.load(std::memory_order_relaxed) != pTable || pTable == nullptr)
            continue;
        const std::ptrdiff_t nOffset = k.nOffset.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (k.nSeq.load(std::memory_order_relaxed) != nSeq)
            continue;
        return nOffset < 0 ? nullptr
                           : reinterpret_cast<const TQuery*>(reinterpret_cast<const char*>(pObject) + nOffset);
    }
    const TQuery* pQuery = dynamic_cast<const TQuery*>(pObject);
    const std::ptrdiff_t nOffset = pQuery == nullptr
        ? -1
        : reinterpret_cast<const char*>(pQuery) - reinterpret_cast<const char*>(pObject);
    // An interface before the object's start (never with these classes) is not kept; nor is
    // the answer when another thread is writing the entry in turn.
    if (pQuery == nullptr || nOffset >= 0) {
        KNOWN& k = s_known[s_nNext.fetch_add(1, std::memory_order_relaxed) % kKnown];
        LONG nSeq = k.nSeq.load(std::memory_order_relaxed);
        if ((nSeq & 1) == 0 && k.nSeq.compare_exchange_strong(nSeq, nSeq + 1, std::memory_order_acq_rel)) {
            k.pTable.store(pTable, std::memory_order_relaxed);
            k.nOffset.store(nOffset, std::memory_order_relaxed);
            k.nSeq.store(nSeq + 2, std::memory_order_release);
        }
    }
    return pQuery;
}

bool OfficeGridIsCorner(DWORD dwCode)
{
    return dwCode == 0x105 || dwCode == 0x106 || dwCode == 0x109 || dwCode == 0x10A;
}

// One-pixel lines along the edges of a rectangle, each only where the DC can show it.
enum : int
{
    kOfficeGridTop = 0x1,
    kOfficeGridBottom = 0x2,
    kOfficeGridLeft = 0x4,
    kOfficeGridRight = 0x8,
    kOfficeGridSeparator = 0x10,   // the short line at the right edge, 3 pixels in from top and bottom
};

// The lines of an outer cell or area by its code: nColNo and nRowNo both below 0 for a whole
// area, both 0 or above for one cell of it (the outer index on the outer axis).
int OfficeGridLinesOf(DWORD dwCode, LONG nColNo, LONG nRowNo, const CExtPmGridQuery& grid)
{
    if (nColNo < 0 && nRowNo < 0) {
        if (OfficeGridIsHeaderRow(dwCode))
            return kOfficeGridTop | kOfficeGridBottom;
        if (OfficeGridHeaderColumnSide(dwCode) != 0)
            return kOfficeGridLeft | kOfficeGridRight;
        if (OfficeGridIsCorner(dwCode))
            return kOfficeGridTop | kOfficeGridBottom | kOfficeGridLeft | kOfficeGridRight;
        return 0;
    }
    if (nColNo < 0 || nRowNo < 0)
        return 0;
    if (OfficeGridIsHeaderRow(dwCode))
        return kOfficeGridBottom | (nRowNo == 0 ? kOfficeGridTop : 0) | kOfficeGridSeparator;
    if (const int nSide = OfficeGridHeaderColumnSide(dwCode)) {
        const LONG nCount = grid.PmGetOuterColumnCount(nSide < 0);
        const bool bLast = nCount > 0 && nColNo == nCount - 1;
        return kOfficeGridBottom | (nColNo == 0 ? kOfficeGridLeft : 0) | (bLast ? kOfficeGridRight : kOfficeGridSeparator);
    }
    if (OfficeGridIsCorner(dwCode))
        return kOfficeGridTop | kOfficeGridBottom | kOfficeGridLeft | kOfficeGridRight;
    return 0;
}

// A cell's vertical gradient and the one-pixel lines over it. Where the system has
// GradientFill they go out in one call (each line a rectangle whose two ends have its colour),
// drawn in the order they were added; otherwise through the toolkit's gradient fill. Under
// Wine a plain fill of a line costs about as much as the gradient of the whole cell, through
// the text output path several times that, and each rectangle of a GradientFill call costs
// about as much as the call itself: one call per cell with as few rectangles as possible keeps
// a header row close to the cost of its bare gradients. (Copying composed cell pictures from a
// memory DC costs far more than drawing them.)
class OfficeGridFill
{
public:
    void Gradient(const RECT& rc, COLORREF clrTop, COLORREF clrBottom)
    {
        if (rc.right <= rc.left || rc.bottom <= rc.top || m_nRects == kMaxRects)
            return;
        m_arrParts[m_nRects++] = { rc, clrTop, clrBottom, rc.top, rc.bottom };
    }
    void Solid(const RECT& rc, COLORREF clr) { Gradient(rc, clr, clr); }
    // Lines along the edges of rc (kOfficeGrid... bits).
    void Lines(const RECT& rc, int nLines, COLORREF clrLine, COLORREF clrSeparator)
    {
        if ((nLines & kOfficeGridTop) != 0)
            Solid(RECT{ rc.left, rc.top, rc.right, rc.top + 1 }, clrLine);
        if ((nLines & kOfficeGridBottom) != 0)
            Solid(RECT{ rc.left, rc.bottom - 1, rc.right, rc.bottom }, clrLine);
        if ((nLines & kOfficeGridLeft) != 0)
            Solid(RECT{ rc.left, rc.top, rc.left + 1, rc.bottom }, clrLine);
        if ((nLines & kOfficeGridRight) != 0)
            Solid(RECT{ rc.right - 1, rc.top, rc.right, rc.bottom }, clrLine);
        if ((nLines & kOfficeGridSeparator) != 0)
            Solid(RECT{ rc.right - 1, rc.top + 3, rc.right, rc.bottom - 3 }, clrSeparator);
    }
    // The gradient with the lines over it in as few rectangles as possible: the cell in the
    // line colour, the gradient inside the full-length lines (keeping the colours it has at
    // those rows over the whole cell), then the separator.
    void GradientWithLines(const RECT& rc, COLORREF clrTop, COLORREF clrBottom, int nLines,
                           COLORREF clrLine, COLORREF clrSeparator)
    {
        const int nEdges = nLines & (kOfficeGridTop | kOfficeGridBottom | kOfficeGridLeft | kOfficeGridRight);
        if (nEdges == 0 || rc.right - rc.left < 3 || rc.bottom - rc.top < 3) {
            Gradient(rc, clrTop, clrBottom);
            Lines(rc, nLines, clrLine, clrSeparator);
            return;
        }
        Solid(rc, clrLine);
        RECT rcIn = rc;
        if ((nEdges & kOfficeGridTop) != 0)
            ++rcIn.top;
        if ((nEdges & kOfficeGridBottom) != 0)
            --rcIn.bottom;
        if ((nEdges & kOfficeGridLeft) != 0)
            ++rcIn.left;
        if ((nEdges & kOfficeGridRight) != 0)
            --rcIn.right;
        if (rcIn.right > rcIn.left && rcIn.bottom > rcIn.top && m_nRects < kMaxRects) {
            PART& part = m_arrParts[m_nRects++];
            part.rc = rcIn;
            part.clrTop = clrTop;
            part.clrBottom = clrBottom;
            part.nFromY = rc.top;
            part.nToY = rc.bottom;
        }
        Lines(rc, nLines & kOfficeGridSeparator, clrLine, clrSeparator);
    }
    // Draws what was added and starts empty again.
    void Flush(CDC& dc)
    {
        if (m_nRects != 0 && dc.GetSafeHdc() != nullptr)
            Draw(dc.GetSafeHdc(), 0, 0);
        m_nRects = 0;
    }
    // A rectangle and its colours at rows nFromY and nToY (its own top and bottom unless set).
    // Only the first m_nRects are ever read, each set whole when it is added.
    struct PART
    {
        RECT rc;
        COLORREF clrTop, clrBottom;
        LONG nFromY, nToY;
    };
    static const int kMaxRects = 6;
    PART m_arrParts[kMaxRects];
    int m_nRects = 0;

    void Draw(HDC hDC, int dx, int dy)
    {
        typedef BOOL(WINAPI * PFN_GRADIENT_FILL)(HDC, PTRIVERTEX, ULONG, PVOID, ULONG, ULONG);
        if (g_PaintManagerHolder.IsOsFlag1(0x20) && g_PaintManagerHolder.m_pfnGradientFill != nullptr) {
            // Each entry of the first m_nRects is written whole below.
            TRIVERTEX arrVertices[kMaxRects * 2];
            GRADIENT_RECT arrRects[kMaxRects];
            for (int i = 0; i < m_nRects; ++i) {
                const PART& part = m_arrParts[i];
                Vertex(arrVertices[i * 2], part.rc.left + dx, part.rc.top + dy, part, part.rc.top);
                Vertex(arrVertices[i * 2 + 1], part.rc.right + dx, part.rc.bottom + dy, part, part.rc.bottom);
                arrRects[i] = { ULONG(i * 2), ULONG(i * 2 + 1) };
            }
            reinterpret_cast<PFN_GRADIENT_FILL>(g_PaintManagerHolder.m_pfnGradientFill)(
                hDC, arrVertices, ULONG(m_nRects * 2), arrRects, ULONG(m_nRects), GRADIENT_FILL_RECT_V);
            return;
        }
        CDC dc;
        dc.Attach(hDC);
        for (int i = 0; i < m_nRects; ++i) {
            RECT rc = m_arrParts[i].rc;
            ::OffsetRect(&rc, dx, dy);
            const PART& part = m_arrParts[i];
            FillGradientRect(dc, rc, Colour8(part, part.rc.bottom), Colour8(part, part.rc.top), true, 256);
        }
        dc.Detach();
    }

private:
    // One channel of a part's gradient at row y, in 16-bit steps. A solid part and the rows
    // its colours are given at need no division: the cells' lines and most gradients are drawn
    // between their own top and bottom, and a division is among the slowest instructions (the
    // more so under emulation).
    static COLOR16 Channel16(int nTop, int nBottom, const PART& part, LONG y)
    {
        if (nTop == nBottom || y == part.nFromY)
            return COLOR16(nTop << 8);
        if (y == part.nToY && part.nToY > part.nFromY)
            return COLOR16(nBottom << 8);
        const LONG nSpan = part.nToY - part.nFromY;
        const LONG n16 = (nTop << 8) + (nSpan > 0 ? ((nBottom - nTop) << 8) * (y - part.nFromY) / nSpan : 0);
        return COLOR16(n16 < 0 ? 0 : (n16 > 0xFF00 ? 0xFF00 : n16));
    }
    static void Vertex(TRIVERTEX& t, LONG x, LONG y, const PART& part, LONG yColour)
    {
        t.x = x;
        t.y = y;
        t.Red = Channel16(GetRValue(part.clrTop), GetRValue(part.clrBottom), part, yColour);
        t.Green = Channel16(GetGValue(part.clrTop), GetGValue(part.clrBottom), part, yColour);
        t.Blue = Channel16(GetBValue(part.clrTop), GetBValue(part.clrBottom), part, yColour);
        t.Alpha = 0;
    }
    static COLORREF Colour8(const PART& part, LONG y)
    {
        return RGB((Channel16(GetRValue(part.clrTop), GetRValue(part.clrBottom), part, y) + 0x80) >> 8,
                   (Channel16(GetGValue(part.clrTop), GetGValue(part.clrBottom), part, y) + 0x80) >> 8,
                   (Channel16(GetBValue(part.clrTop), GetBValue(part.clrBottom), part, y) + 0x80) >> 8);
    }
};

} // namespace

void CExtPaintManagerOffice2007_Impl::SetOffice2007GridColours(int nScheme)
{
    // Luna Blue has blue headers and lines; R1, Obsidian and Silver the silver-grey ones.
    static const COLORREF s_grey[__GRID_COLOUR_COUNT] = {
        RGB(253, 253, 253), RGB(212, 215, 220), RGB(145, 153, 164), RGB(145, 153, 164),
        RGB(145, 153, 164), RGB(253, 253, 253), RGB(212, 215, 220), RGB(145, 153, 164),
        RGB(145, 153, 164), RGB(0, 0, 0), RGB(76, 83, 92), RGB(235, 235, 235), RGB(70, 70, 70) };
    static const COLORREF s_blue[__GRID_COLOUR_COUNT] = {
        RGB(252, 253, 255), RGB(197, 222, 255), RGB(154, 198, 255), RGB(154, 198, 255),
        RGB(154, 198, 255), RGB(252, 253, 255), RGB(197, 222, 255), RGB(154, 198, 255),
        RGB(154, 198, 255), RGB(0, 0, 0), RGB(101, 147, 207), RGB(213, 228, 242), RGB(21, 74, 147) };
    const COLORREF* pColours = nScheme == 1 ? s_blue : s_grey;
    for (int i = 0; i < __GRID_COLOUR_COUNT; ++i)
        m_arrPushButtonColors[i] = pColours[i];
}

bool CExtPaintManagerOffice2007_Impl::PaintInPlaceButton(CDC& dc, const RECT& rc, int nType, bool bPushed,
                                                         bool bHover, bool bFocused, bool bEnabled,
                                                         COLORREF clrFace, COLORREF clrLight,
                                                         COLORREF clrDark, COLORREF clrBackground,
                                                         COLORREF clrGlyph, DWORD dwFlags,
                                                         CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintInPlaceButton(dc, rc, nType, bPushed, bHover, bFocused, bEnabled,
                                                    clrFace, clrLight, clrDark, clrBackground, clrGlyph,
                                                    dwFlags, pHelperSrc, lParam);
    // Only a grid window gets cell buttons from this look; any other caller gets nothing.
    if (OfficeGridQueryOf<CExtPmGridQuery>(pHelperSrc) == nullptr)
        return false;
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr || ::IsRectEmpty(&rc) || nType < 0 || nType > 5)
        return true;
    const bool bImage = nType >= 4;
    if (!bImage || (bEnabled && (bHover || bPushed || bFocused))) {
        // The face is a push button of the look; it must not paint the grid's inherited
        // background behind the cell (that would cover the whole grid).
        PAINTCOMBOBUTTONDATA face;
        face.m_pHelperSrc = pHelperSrc;
        face.m_lParam = lParam;
        face.m_rcClient = rc;
        // Its fixed bit (0x01) always, hover, pressed and enabled as the button is.
        face.m_nStates = static_cast<BYTE>(0x01 | (bHover ? 0x04 : 0) | (bPushed ? 0x08 : 0) | (bEnabled ? 0x40 : 0));
        face.m_nStates2 = static_cast<BYTE>((nType == 0 && bFocused ? 0x01 : 0) | 0x08);
        PaintPushButton(dc, face);
    }
    if (bImage) {
        const CExtBitmap& bmp = GetFilterImage(nType == 4);
        if (!bmp.IsEmpty()) {
            const SIZE size = bmp.GetSize();
            const int x = rc.left + (rc.right - rc.left - size.cx) / 2;
            const int y = rc.top + (rc.bottom - rc.top - size.cy) / 2;
            const_cast<CExtBitmap&>(bmp).AlphaBlendAt(hDC, x, y, size.cx, size.cy, 0xFF);
        }
        return true;
    }
    int nGlyph = -1;
    switch (nType) {
    case 0: nGlyph = (dwFlags & 0x10000) != 0 ? -1 : 40; break;
    case 1: nGlyph = (dwFlags & 0x20000) != 0 ? -1 : 3; break;
    case 2: nGlyph = 36; break;
    default: nGlyph = 37; break;
    }
    if (nGlyph < 0)
        return true;
    if (bEnabled) {
        PaintGlyphEntry(dc, rc, nGlyph, clrGlyph);
    } else {
        // Embossed: a copy one pixel right and down, then the glyph in place.
        RECT rcShadow = rc;
        ::OffsetRect(&rcShadow, 1, 1);
        PaintGlyphEntry(dc, rcShadow, nGlyph, clrLight);
        PaintGlyphEntry(dc, rc, nGlyph, clrDark);
    }
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintStateGlyph(CDC& dc, const RECT& rc, bool bFlag1, bool bFlag2,
                                                      const COLORREF* pColors, LPARAM lValue1, LPARAM lValue2)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintStateGlyph(dc, rc, bFlag1, bFlag2, pColors, lValue1, lValue2);
    if (dc.GetSafeHdc() != nullptr)
        PaintGlyphEntry(dc, rc, StateGlyphIndex(bFlag1, bFlag2), GridColour(__GRID_TREE_GLYPH));
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintGridArea(CDC& dc, const RECT& rc, LONG nColNo, LONG nRowNo,
                                                    INT nColSide, INT nRowSide, DWORD dwAreaFlags,
                                                    DWORD dwPaintFlags, CObject* pHelperSrc, LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintGridArea(dc, rc, nColNo, nRowNo, nColSide, nRowSide, dwAreaFlags,
                                               dwPaintFlags, pHelperSrc, lParam);
    const CExtPmGridQuery* pGrid = OfficeGridQueryOf<CExtPmGridQuery>(pHelperSrc);
    HDC hDC = dc.GetSafeHdc();
    if (pGrid == nullptr || hDC == nullptr)
        return false;
    if (::IsRectEmpty(&rc))
        return true;
    // The background: a cell's own colour where it has one; else the outer-area gradient,
    // with the column or row of a pressed header (0x80, 0x100) in the grid's dark shadow but
    // for its last pixel column (row), or a hovered, selected or focused header in one of the
    // grid's highlight brushes (a corner cell is not hovered as a header).
    const COLORREF clrCell = pGrid->PmGetCellBackColor(dc, nColNo, nRowNo, nColSide, nRowSide, dwAreaFlags,
                                                       dwPaintFlags);
    OfficeGridFill fill;
    const bool bFramed = (dwPaintFlags & 0x200) != 0;
    const int nLines = bFramed ? (kOfficeGridTop | kOfficeGridBottom | kOfficeGridLeft | kOfficeGridRight)
                               : OfficeGridLinesOf(OfficeGridAreaCode(dwAreaFlags), nColNo, nRowNo, *pGrid);
    const COLORREF clrSeparator = GridColour(bFramed ? __GRID_LINE : __GRID_HEADER_SEPARATOR);
    if (clrCell == COLORREF(-1) && (dwPaintFlags & 0x1BF) == 0) {
        // Not pressed, hovered, selected or focused: the gradient and the lines.
        fill.GradientWithLines(rc, GridColour(__GRID_OUTER_TOP), GridColour(__GRID_OUTER_BOTTOM), nLines,
                               GridColour(__GRID_LINE), clrSeparator);
        fill.Flush(dc);
        return true;
    }
    if (clrCell != COLORREF(-1)) {
        fill.Solid(rc, clrCell);
    } else {
        fill.Gradient(rc, GridColour(__GRID_OUTER_TOP), GridColour(__GRID_OUTER_BOTTOM));
        if ((dwPaintFlags & 0x180) != 0) {
            RECT rcPressed = rc;
            if ((dwPaintFlags & 0x80) != 0)
                --rcPressed.right;
            if ((dwPaintFlags & 0x100) != 0)
                --rcPressed.bottom;
            fill.Solid(rcPressed, pGrid->PmGetGridColor(COLOR_3DDKSHADOW));
        } else {
            int nBrush = 0;
            if ((dwPaintFlags & 0x30) != 0)
                nBrush = 253;
            else if ((dwPaintFlags & 0x0C) != 0)
                nBrush = 254;
            else if ((dwPaintFlags & 0x03) != 0 && !(nColSide != 0 && nRowSide != 0))
                nBrush = 255;
            if (nBrush != 0)
                if (HBRUSH hBrush = pGrid->PmGetGridBrush(nBrush)) {
                    fill.Flush(dc);
                    ::FillRect(hDC, &rc, hBrush);
                }
        }
    }
    // A framed cell shows the frame and nothing else; other cells the lines of their area.
    fill.Lines(rc, nLines, GridColour(__GRID_LINE), clrSeparator);
    fill.Flush(dc);
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintHeaderItemBackground(CDC& dc, const RECT& rc, CObject* pHelperSrc,
                                                                LPARAM lParam)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintHeaderItemBackground(dc, rc, pHelperSrc, lParam);
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return true;
    RECT rcInner = rc;
    ::InflateRect(&rcInner, -1, -1);
    OfficeGridFill fill;
    const CExtPmReportGridQuery* pGrid = nullptr;
    const auto* pColumn = OfficeGridQueryOf<CExtPmReportColumnGridQuery>(pHelperSrc);
    pGrid = pColumn != nullptr ? pColumn->PmGetReportGrid() : OfficeGridQueryOf<CExtPmReportGridQuery>(pHelperSrc);
    if (pGrid != nullptr && (pGrid->PmGetReportHeaderFlags() & 0x03) != 0) {
        // Framed: the frame covers the separator; the cell in the frame colour, the gradient inside.
        fill.Solid(rc, GridColour(__GRID_COLUMN_FRAME));
        fill.Gradient(rcInner, GridColour(__GRID_COLUMN_TOP), GridColour(__GRID_COLUMN_BOTTOM));
        fill.Flush(dc);
        return true;
    }
    fill.Gradient(rcInner, GridColour(__GRID_COLUMN_TOP), GridColour(__GRID_COLUMN_BOTTOM));
    if (pColumn != nullptr) {
        const bool bLastUnseparated = pGrid != nullptr && (pGrid->PmGetReportGridStyle() & 0x1000) != 0
            && pGrid->PmIsLastReportColumn(pHelperSrc);
        if (!bLastUnseparated)
            fill.Lines(rc, kOfficeGridSeparator, 0, GridColour(__GRID_COLUMN_SEPARATOR));
    }
    fill.Flush(dc);
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintHeaderSortArrow(CDC& dc, const RECT& rc, bool bAscending)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintHeaderSortArrow(dc, rc, bAscending);
    if (dc.GetSafeHdc() != nullptr)
        PaintGlyphEntry(dc, rc, bAscending ? 56 : 57, GridColour(__GRID_SORT_ARROW));
    return true;
}

bool CExtPaintManagerOffice2007_Impl::PaintHeaderText(CDC& dc, const RECT& rc, LPCTSTR strText, LPARAM lParam1,
                                                      LPARAM lParam2)
{
    if (IsHighContrastMode())
        return CExtPaintManager::PaintHeaderText(dc, rc, strText, lParam1, lParam2);
    HDC hDC = dc.GetSafeHdc();
    if (hDC == nullptr)
        return true;
    extpaint::FillSolid(hDC, rc, GridColour(__GRID_GROUP_BACK));
    if (strText == nullptr || *strText == '\0')
        return true;
    RECT rcText = { rc.left + 5, rc.top + 5, rc.right, rc.bottom - 5 };
    const int nOldMode = ::SetBkMode(hDC, TRANSPARENT);
    const COLORREF clrOld = ::SetTextColor(hDC, GridColour(__GRID_GROUP_TEXT));
    ExtRichDrawText(0, 0, hDC, strText, -1, &rcText, DT_SINGLELINE | DT_NOCLIP);
    ::SetTextColor(hDC, clrOld);
    ::SetBkMode(hDC, nOldMode);
    return true;
}

COLORREF CExtPaintManagerOffice2007_Impl::GetHeaderTextColor(CObject* pHelperSrc, DWORD dwFlags)
{
    if (IsHighContrastMode())
        return CExtPaintManager::GetHeaderTextColor(pHelperSrc, dwFlags);
    if (OfficeGridQueryOf<CExtPmReportColumnGridQuery>(pHelperSrc) == nullptr)
        return COLORREF(-1);
    if ((dwFlags & 0x80) != 0)
        return LookupColor(COLOR_HIGHLIGHTTEXT, pHelperSrc, 0);
    return GridColour(__GRID_COLUMN_TEXT);
}
