// CExtGridBaseWnd: the cell-matrix window of the grid family. It knows how many columns and rows
// it has, which are frozen against scrolling, how many outer (header) rows and columns surround
// the matrix on each side and how large each of them is, which cell has the focus and which cell
// areas are selected. It stores no cell data: CExtGridWnd binds a data provider for that.
// CExtGridHitTestRecord: where a point of the grid lies (area, cell, rectangles).
#pragma once

#include <framework/framework.h>

#include <algorithm>

#include "CExtContentExpandWnd.h"
#include "ExtGridCellRange.h"

#include <CExtPopupMenuTipWnd.h>
#include <CExtScrollItemWnd.h>

struct CExtGridHitTestRecord
{
    // Area flags.
    enum : DWORD
    {
        OUTER_TOP = 0x001,
        OUTER_BOTTOM = 0x002,
        OUTER_LEFT = 0x004,
        OUTER_RIGHT = 0x008,
        EDGE_TOP = 0x010,
        EDGE_BOTTOM = 0x020,
        EDGE_LEFT = 0x040,
        EDGE_RIGHT = 0x080,
        OUTER = 0x100,
        INNER = 0x200,
        FROZEN_TOP = 0x400,
        FROZEN_BOTTOM = 0x800,
        FROZEN_LEFT = 0x1000,
        FROZEN_RIGHT = 0x2000,
        LATER_HALF = 0x200000,
        // Set by the walk on a cell of zero width or height widened so that a hit test finds it.
        WIDENED_WIDTH = 0x2000000,
        WIDENED_HEIGHT = 0x4000000,
    };

    CExtGridHitTestRecord() { Empty(); }
    explicit CExtGridHitTestRecord(POINT pt)
    {
        Empty();
        m_ptClient = pt;
    }
    // Everything but the whole rectangle, which construction zeroes.
    void Empty();
    bool IsEmpty() const;
    bool HasCellRect() const { return !::IsRectEmpty(&m_rcCell); }
    // The outer side named by area flags: -1 left (top), 1 right (bottom), 0 neither; left (top)
    // wins when both are set.
    static int OuterColumnSideFromFlags(DWORD dwAreaFlags)
    {
        return (dwAreaFlags & OUTER_LEFT) ? -1 : (dwAreaFlags & OUTER_RIGHT) ? 1 : 0;
    }
    static int OuterRowSideFromFlags(DWORD dwAreaFlags)
    {
        return (dwAreaFlags & OUTER_TOP) ? -1 : (dwAreaFlags & OUTER_BOTTOM) ? 1 : 0;
    }
    int GetOuterColumnSide() const { return OuterColumnSideFromFlags(m_dwAreaFlags); }
    int GetOuterRowSide() const { return OuterRowSideFromFlags(m_dwAreaFlags); }
    // An inner cell with both indices valid.
    bool IsInnerCell() const { return (m_dwAreaFlags & INNER) != 0 && m_nRowNo >= 0 && m_nColNo >= 0; }
    // A header cell that is not a corner: a row header (left or right, bRowHeader true) with a
    // valid row, or a column header (top or bottom) with a valid column.
    bool OuterSideKind(bool& bRowHeader) const;
    // Whether both records denote the same cell. bCompareRects asks for equal cell rectangles
    // (and, with bRequireNonEmpty, a non-empty one); bCompareHalves for the same half of a
    // header cell. Corners and records without a cell never compare as the same.
    bool Compare(const CExtGridHitTestRecord& other, bool bCompareRects = false, bool bRequireNonEmpty = false,
                 bool bCompareHalves = false) const;

    POINT m_ptClient;
    LONG m_nRowNo;
    LONG m_nColNo;
    LONG m_nVisibleRowNo;
    LONG m_nVisibleColNo;
    DWORD m_dwAreaFlags;
    RECT m_rcCell;
    RECT m_rcWhole = {0, 0, 0, 0};
    RECT m_rcPart;
    INT m_nButtonType;
};

inline bool CExtGridHitTestRecordIsInnerCell(const CExtGridHitTestRecord& ht) { return ht.IsInnerCell(); }
inline bool CExtGridHitTestRecordOuterSideKind(const CExtGridHitTestRecord& ht, bool& bRowHeader)
{
    return ht.OuterSideKind(bRowHeader);
}

class CExtGridBaseWnd : public CExtScrollItemWnd
{
    DECLARE_DYNCREATE(CExtGridBaseWnd)
public:
    // Scroll-item style bits the grid reads.
    enum : DWORD
    {
        GBS_STRIPS_BY_COLUMNS = 0x100,
        GBS_UNIFORM_WIDTH = 0x200,
        GBS_UNIFORM_HEIGHT = 0x400,
        GBS_SELECTION_MASK = 0x3000,
        GBS_SELECTION_CELLS = 0x1000,
        GBS_SELECTION_ROWS = 0x2000,
        GBS_SELECTION_COLUMNS = 0x3000,
        GBS_SELECTION_FOCUS_TO_CORNER = 0x800000,
        GBS_SELECTION_MULTI_AREA = 0x1000000,
        GBS_SELECTION_TOGGLE = 0x20000000,
    };

    CExtGridBaseWnd();
    ~CExtGridBaseWnd() override;

    DWORD ModifyScrollItemStyle(DWORD dwAdd, DWORD dwRemove, bool bUpdate = true) override;

    // ---- layout and scrolling
    // Per axis: mode 1 the pixels of the scrollable items, mode 2 their count, mode 3
    // 0x7FFFFFFF, mode 0 nothing (both axes in mode 0: the two counts).
    SIZE GetTotalSize() const override;
    // Cuts the content rectangle into the outer stripes, their corners, the frozen bands and
    // corners and the outer parts beside frozen items; the scrollable data area is left.
    RECT RepositionBars(RECT& rcLeft, bool bDoLayout, const RECT* pArea = nullptr) override;
    // The scrollable data area, laid out again when the cached one is empty.
    void QueryClientRect(RECT& rcClient) const override;
    POINT GetPaintScrollOffset() const override;
    void RecalcScrollLayout() override;
    // After the scroll-item window's own layout: the window's tool-tip control, unless the
    // content-expand pop-up shows the tips.
    bool UpdateScrollLayout() override;
    // On an unbounded axis whose records are neither at the start nor at the end in view, the
    // focus goes back to the last record the provider holds and off a last cell cut by the
    // window's edge; none left: no focus.
    void KeepFocusInCachedRange(bool bRedraw);
    bool DoMouseWheel(UINT nFlags, short nDelta, POINT pt) override;
    bool ScrollBy(int dx, int dy, bool bDoScroll = true) override;
    SIZE GetItemExtent() const override;
    SIZE GetPageInItems() const override;
    // Items per page per axis; a negative direction counts backwards from the scroll position.
    virtual SIZE PageInItemsGet(int nDirection) const;
    // The width (height) of an inner column (row) and the extra space before and after its
    // content; the base answers the default extent without extra space.
    virtual INT ColumnExtentGet(LONG nColNo, INT& nExtraBefore, INT& nExtraAfter) const;
    virtual INT RowExtentGet(LONG nRowNo, INT& nExtraBefore, INT& nExtraAfter) const;
    // The scroll-item window's visible ranges count from the first scrolled column and row.
    RECT GetVisibleRangeOffset() const override;

    // ---- geometry
    // The visible scrolled (not frozen) columns or rows and the client coordinate where the
    // first begins; an empty range is first 0, last -1.
    virtual void VisibleColumnRangeGet(LONG& nFirst, LONG& nLast, LONG& nX) const;
    virtual void VisibleRowRangeGet(LONG& nFirst, LONG& nLast, LONG& nY) const;
    // The scroll offset in pixels of the start of a scrolled column or row.
    virtual LONG ColumnOffsetGet(LONG nColNo) const;
    virtual LONG RowOffsetGet(LONG nRowNo) const;
    // The whole and cell rectangles of a cell (sides -1, 0, +1: left or top outer area, inner,
    // right or bottom outer area), widened over its join; false when it is not shown.
    virtual bool CellRectGet(LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide, RECT& rcWhole, RECT& rcCell,
                             LONG* pnVisibleColNo = nullptr, LONG* pnVisibleRowNo = nullptr) const;
    // A hook before a cell's rectangles are used; nothing in the base.
    virtual void CellRectAdjust(LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide, RECT& rcWhole,
                                RECT& rcCell) const;
    virtual RECT EdgeZonesGet() const { return m_rcEdgeZones; }

    // The layout's rectangles (client coordinates; empty when the area has no cells).
    enum ELayoutRect
    {
        LR_OUTER_TOP,
        LR_OUTER_BOTTOM,
        LR_OUTER_LEFT,
        LR_OUTER_RIGHT,
        LR_CORNER_TOP_LEFT,
        LR_CORNER_TOP_RIGHT,
        LR_CORNER_BOTTOM_LEFT,
        LR_CORNER_BOTTOM_RIGHT,
        LR_FROZEN_TOP,
        LR_FROZEN_BOTTOM,
        LR_FROZEN_LEFT,
        LR_FROZEN_RIGHT,
        LR_FROZEN_TOP_LEFT,
        LR_FROZEN_TOP_RIGHT,
        LR_FROZEN_BOTTOM_LEFT,
        LR_FROZEN_BOTTOM_RIGHT,
        LR_OUTER_TOP_OVER_LEFT,
        LR_OUTER_TOP_OVER_RIGHT,
        LR_OUTER_BOTTOM_OVER_LEFT,
        LR_OUTER_BOTTOM_OVER_RIGHT,
        LR_OUTER_LEFT_BESIDE_TOP,
        LR_OUTER_LEFT_BESIDE_BOTTOM,
        LR_OUTER_RIGHT_BESIDE_TOP,
        LR_OUTER_RIGHT_BESIDE_BOTTOM,
        LR_COUNT
    };
    const RECT& LayoutRectGet(ELayoutRect eRect) const { return m_arrLayoutRects[eRect]; }

    // ---- outer areas
    virtual LONG OuterColumnCountLeftGet() const;
    virtual LONG OuterHeaderCountGet() const; // outer columns on the right
    virtual LONG OuterColumnCountLeftSet(LONG nCount, bool bRedraw = true);
    virtual LONG OuterColumnCountRightSet(LONG nCount, bool bRedraw = true);
    virtual LONG OuterRowCountTopGet() const;
    virtual LONG OuterRowCountBottomGet() const;
    virtual LONG OuterRowCountTopSet(LONG nCount, bool bRedraw = true);
    virtual LONG OuterRowCountBottomSet(LONG nCount, bool bRedraw = true);
    // With bCheckRows a grid without rows has outer columns of width 0 (rows likewise).
    virtual INT OuterColumnWidthGet(bool bLeft, LONG nColNo, bool bCheckRows = true) const;
    virtual INT OuterRowHeightGet(bool bTop, LONG nRowNo, bool bCheckColumns = true) const;
    virtual void OuterColumnWidthSet(bool bLeft, LONG nColNo, INT nWidth);
    virtual void OuterRowHeightSet(bool bTop, LONG nRowNo, INT nHeight);
    virtual void OuterExtentsReset(bool bLeft = true, bool bRight = true, bool bTop = true, bool bBottom = true);

    // ---- counts: -1 is an unbounded axis (scrolling mode 3)
    virtual LONG ColumnCountGet() const;
    virtual LONG ColumnCountSet(LONG nCount = -1, bool bRedraw = true);
    virtual bool ColumnInsert(LONG nColNo, LONG nInsertCount = 1, bool bRedraw = true);
    virtual LONG ColumnRemove(LONG nColNo, LONG nRemoveCount = 1, bool bRedraw = true);
    virtual LONG RowCountGet() const;
    virtual LONG RowCountSet(LONG nCount = -1, bool bRedraw = true);
    virtual bool RowInsert(LONG nRowNo, LONG nInsertCount = 1, bool bRedraw = true);
    virtual LONG RowRemove(LONG nRowNo, LONG nRemoveCount = 1, bool bRedraw = true);
    virtual INT DefaultColumnWidthGet() const;
    virtual INT DefaultColumnWidthSet(INT nWidth, bool bRedraw = true);
    virtual INT DefaultRowHeightGet() const;
    virtual INT DefaultRowHeightSet(INT nHeight, bool bRedraw = true);

    // ---- scrolling into view is locked while a counter is positive
    virtual void EnsureVisibleColumnLock() { ++m_nEnsureVisibleColumnLock; }
    virtual void EnsureVisibleColumnUnlock() { --m_nEnsureVisibleColumnLock; }
    virtual bool IsEnsureVisibleColumnLocked() const { return m_nEnsureVisibleColumnLock > 0; }
    virtual void EnsureVisibleRowLock() { ++m_nEnsureVisibleRowLock; }
    virtual void EnsureVisibleRowUnlock() { --m_nEnsureVisibleRowLock; }
    virtual bool IsEnsureVisibleRowLocked() const { return m_nEnsureVisibleRowLock > 0; }
    void EnsureVisibleLockAll();
    void EnsureVisibleUnlockAll();

    // ---- selection areas (column, row, column, row; possibly unnormalized)
    virtual LONG SelectionCountAt(LONG nColNo, LONG nRowNo) const;
    virtual bool IsCellSelectedForPaint(LONG nColNo, LONG nRowNo) const;
    virtual bool IsCellSelected(LONG nColNo, LONG nRowNo) const;
    virtual INT SelectionAreaCountGet() const;
    // Index -1: the bounding rectangle of all areas; a bad index: (-1, -1, -1, -1).
    virtual bool SelectionAreaGet(RECT& rcArea, bool bNormalize = true, INT nAreaNo = -1) const;
    virtual bool SelectionAreaRemove(INT nAreaNo, bool bRedraw = true);
    virtual bool SelectionAreaSet(INT nAreaNo, const RECT& rcArea, bool bRedraw = true);
    virtual bool SelectionAreaInsert(INT nAreaNo, const RECT& rcArea, bool bRedraw = true);
    virtual bool SelectionAreaAdd(const RECT& rcArea, bool bReplace = true, bool bExtendLast = false,
                                  bool bRedraw = true);
    virtual bool SelectionAreasNormalize();
    virtual bool SelectionClear(bool bReselectFocus = true, bool bRedraw = true);
    virtual void SelectionRangesBuild(GridCellRangeArray& arrRanges) const;
    virtual bool SelectionAreasAssign(const GridCellRangeArray& arrAreas, bool bRedraw = true);
    // The next or previous selected row of a column (bByRows) or column of a row after nFrom
    // (-1: the first or last one); -1 when there is none.
    virtual LONG SelectedCellStep(bool bByRows, bool bForward, LONG nColNo, LONG nRowNo) const;
    // The first selected row of a column, and the next one after nRowNo; -1 when there is none.
    LONG FirstRowInColumn(LONG nColNo) const { return SelectedCellStep(true, true, nColNo, -1); }
    LONG StepRowForward(LONG nColNo, LONG nRowNo) const { return SelectedCellStep(true, true, nColNo, nRowNo); }
    // The selection bits of the scroll-item style (0x800, 0x1000, 0x2000 and 0x8000).
    DWORD GetSelectionStyle() const { return GetScrollItemStyle() & 0xB800; }
    bool IsSelectionEmpty() const { return SelectionAreaCountGet() == 0; }
    virtual void SelectionAreasSplit(bool bByColumns, bool bByRows);
    // Widens a range of more than one cell over the joins at its first (left, top) and second
    // (right, bottom) corners, keeping its direction; true when it changed.
    virtual bool NormalizeSelectionRect(RECT& rcArea) const;
    // Appends the range widened twice (areas equal to it in all four values removed first unless
    // toggling); false for a range without columns or rows.
    virtual bool AddSelectionArea(const RECT& rcArea);
    // Selects a cell by the selection kind: the cell, its whole row or its whole column.
    virtual bool SelectCellByKind(POINT ptCell, bool bReplace, bool bExtendLast, bool bRedraw);
    virtual bool OnSelectionChanging() { return true; }
    virtual void OnSelectionChanged() {}

    // ---- joins: (1, 1) is no join; n > 1 an anchor n cells long; -k covered, anchor k back
    virtual void CellJoinSpanGet(SIZE& szSpan, LONG nColNo, LONG nRowNo, INT nColSide = 0, INT nRowSide = 0) const;
    virtual bool CellJoinAnchorAdjust(LONG& nColNo, LONG& nRowNo, INT nColSide = 0, INT nRowSide = 0) const;

    // ---- focus
    virtual POINT FocusGet() const;
    virtual POINT FocusSet(POINT ptNewFocus, bool bEnsureColumnVisible = true, bool bEnsureRowVisible = true,
                           bool bSelect = true, bool bRedraw = true, bool* pbRefused = nullptr);
    POINT FocusUnset(bool bRedraw = true);
    virtual bool OnFocusChanging(POINT ptOld, POINT& ptNew, bool& bEnsureColumnVisible, bool& bEnsureRowVisible,
                                 bool& bSelect, bool& bRedraw);
    virtual void OnFocusChanged(POINT ptOld, POINT ptNew);
    virtual bool EnsureVisibleColumn(LONG nColNo, bool bRedraw = true);
    virtual bool EnsureVisibleRow(LONG nRowNo, bool bRedraw = true);

    // ---- frozen columns and rows (ordinary first and last data series that stay in place)
    virtual LONG FrozenColumnCountLeftGet() const { return m_nFrozenColumnsLeft; }
    virtual LONG FrozenColumnCountRightGet() const { return m_nFrozenColumnsRight; }
    virtual LONG FrozenRowCountTopGet() const { return m_nFrozenRowsTop; }
    virtual LONG FrozenRowCountBottomGet() const { return m_nFrozenRowsBottom; }
    virtual void FrozenColumnCountLeftSet(LONG nCount, bool bRedraw = true);
    virtual void FrozenColumnCountRightSet(LONG nCount, bool bRedraw = true);
    virtual void FrozenRowCountTopSet(LONG nCount, bool bRedraw = true);
    virtual void FrozenRowCountBottomSet(LONG nCount, bool bRedraw = true);
    // The counts in effect: 0 on an axis in mode 0 or 3; left plus right (top plus bottom)
    // reduced alternately until they fit the count.
    virtual void FrozenCountsGet(LONG& nLeft, LONG& nTop, LONG& nRight, LONG& nBottom) const;

    // ---- hit testing and the cell walk
    // Fills the record for its point: area, cell, visible numbers, rectangles, edge zones; with
    // bAdjustEdges a leading edge belongs to the previous cell, with bClearLeadingEdges column 0
    // and row 0 have no leading edge, with bTestHalves the later half of an outer cell is marked.
    virtual CExtGridHitTestRecord& HitTest(CExtGridHitTestRecord& ht, bool bAdjustEdges = false,
                                           bool bClearLeadingEdges = false, bool bTestHalves = false);
    // Visits every area and every shown cell in a fixed order: painting with a device context and
    // no record, hit testing on the record otherwise (it then stops at the cell under the point).
    // True when a hit test found a cell.
    virtual bool PaintWalk(CDC* pDC, bool bFocus, CExtGridHitTestRecord* pHT);
    // The cells of one column (rows from the walk range) or one row (columns); true ends the walk.
    virtual bool ColumnStripHook(CDC* pDC, CExtGridHitTestRecord* pHT, const RECT& rcStrip, const RECT& rcStripCell,
                                 LONG nVisibleColNo, LONG nColNo, const RECT& rcRange, bool& bStop, DWORD dwAreaFlags,
                                 bool bFocus);
    virtual bool RowStripHook(CDC* pDC, CExtGridHitTestRecord* pHT, const RECT& rcStrip, const RECT& rcStripCell,
                              LONG nVisibleRowNo, LONG nRowNo, const RECT& rcRange, bool& bStop, DWORD dwAreaFlags,
                              bool bFocus);
    // One cell: in hit mode true when it takes the point, in paint mode its paint flags and
    // PaintCell. Outer numbers may come complemented (-1 - n).
    virtual bool CellHook(CDC* pDC, CExtGridHitTestRecord* pHT, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                          LONG nRowNo, const RECT& rcWhole, const RECT& rcCell, const RECT& rcRange,
                          bool& bStopColumn, bool& bStopRow, DWORD dwAreaFlags, bool bFocus);
    // Before (bAfter false) and after a strip whose cell band is narrower than the strip.
    virtual void PaintColumnStripExtra(CDC& dc, bool bAfter, const RECT& rcStrip, const RECT& rcStripCell,
                                       LONG nVisibleNo, LONG nColNo, const RECT& rcRange, DWORD dwAreaFlags,
                                       bool bFocus);
    virtual void PaintRowStripExtra(CDC& dc, bool bAfter, const RECT& rcStrip, const RECT& rcStripCell,
                                    LONG nVisibleNo, LONG nRowNo, const RECT& rcRange, DWORD dwAreaFlags, bool bFocus);
    // Whether a column or row lies beyond the data; ends the strip or line of cells.
    virtual bool IsColumnPastEnd(LONG nColNo, DWORD dwAreaFlags) const;
    virtual bool IsRowPastEnd(LONG nRowNo, DWORD dwAreaFlags) const;
    // The first and last scrolled column (row) a walk visits and where the first begins.
    void ColumnWalkStartGet(LONG& nFirst, LONG& nLast, LONG& nX) const;
    void RowWalkStartGet(LONG& nFirst, LONG& nLast, LONG& nY) const;
    // The paint flags of a cell from the hover, the selection and the focus.
    virtual DWORD CellPaintFlagsGet(LONG nColNo, LONG nRowNo, DWORD dwAreaFlags, bool bFocus) const;
    using CExtScrollItemWnd::PaintCell;
    virtual void PaintCell(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                           const RECT& rcWhole, const RECT& rcCell, const RECT& rcRange, DWORD dwAreaFlags,
                           DWORD dwPaintFlags);
    // The dotted focus marking of an inner cell (paint flag 6) by the selection kind.
    void PaintCellFocusMarking(CDC& dc, LONG nColNo, LONG nRowNo, const RECT& rcCell, bool bHorzLines,
                               bool bVertLines);
    // The background of one area.
    virtual void PaintOuterCell(CDC& dc, const RECT& rcArea, DWORD dwAreaFlags);
    // The raised edges of a corner area (extended style bit 26), jagged where content is
    // scrolled away (bit 27).
    void PaintCornerEdges(CDC& dc, const RECT& rcArea, DWORD dwAreaFlags);
    virtual COLORREF CellBackgroundColorGet(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                            LONG nRowNo, INT nColSide, INT nRowSide, DWORD dwAreaFlags,
                                            DWORD dwPaintFlags) const;
    virtual COLORREF GridLineColorGet() const;
    virtual bool CellGridLinesGet(bool bHorizontal, LONG nColNo, LONG nRowNo, const RECT& rcWhole, const RECT& rcCell,
                                  DWORD dwAreaFlags, DWORD dwPaintFlags) const;
    // Grid lines of the space beyond the last row and column (see PaintWalk).
    struct GRID_LINES_OPTIONS
    {
        bool m_bBelowRowsUnderColumns = false;    // horizontal lines below the last row under the columns
        bool m_bColumnLinesBelowRows = false;     // the column lines continued below the last row
        bool m_bRowLinesBeyondColumns = false;    // the row lines continued beyond the last column
        bool m_bBeyondColumnsBesideRows = false;  // vertical lines beyond the last column beside the rows
        bool m_bBelowRowsBeyondColumns = false;   // horizontal lines below the last row beyond the columns
        bool m_bBeyondColumnsBelowRows = false;   // vertical lines beyond the last column below the rows
        INT m_nColumnSpacing = 0;
        INT m_nRowSpacing = 0;
    };
    virtual void GridLinesOptionsGet(GRID_LINES_OPTIONS& options) const;
    // Sets the text colour, transparent background and the font, then walks the cells.
    void PaintItems(CDC& dc, bool bFocused) override;
    // Invalidates what the hover highlighting changes for a hovered cell.
    virtual void HoverCellInvalidate(const CExtGridHitTestRecord& ht);
    // The resize tracking line: a one-pixel line over the data area and the outer stripes at
    // nPos (x for a column, y for a row); drawing the same rectangle twice removes it.
    RECT TrackingLineRectGet(bool bColumn, LONG nPos, LONG nOffset = 0, bool bLeadingSide = false) const;
    void TrackingLineDraw(const RECT& rcLine);
    // Width and height a zero-width column or zero-height row takes while hit testing, so that
    // it can still be resized.
    INT m_nHitWidenWidth;
    INT m_nHitWidenHeight;

    // ---- tips and content expansion
    // The popup menus' shared tip window while the window's shared-tip style code is not 0.
    virtual CExtPopupMenuTipWnd* TipWndGet();
    // Shows a tip window over a screen rectangle for this window.
    virtual void TipWndShow(CExtPopupMenuTipWnd& wndTip, const RECT& rcScreen);
    virtual CExtPopupMenuTipWnd& OwnTipWndGet() { return m_wndTip; }
    virtual void OwnTipWndHide();
    // The tip of a hovered cell; cells show tips through the grid over a data provider.
    virtual bool HoverTipShow(const CExtGridHitTestRecord& ht);
    // Starts the delay before a cell's content is expanded; false for no delay.
    virtual bool ExpandDelayStart(const CExtGridHitTestRecord& ht, UINT nDelay);
    // The content-expand pop-up asks for its content (CExtContentExpandWnd::g_nMsgPaintItemContent):
    // true when painted into the record's DC; the base paints nothing.
    virtual bool OnPaintExpandedContent(CExtContentExpandWnd::PAINT_ITEM_CONTENT_DATA& data);
    // The pop-up that shows a cell's whole content, while the extended style asks for content
    // expansion over some area (bits 20-23 and 25); null otherwise, and the window's tool-tip
    // control shows the tips then.
    virtual CExtContentExpandWnd* GetContentExpandWnd() const;
    // Hides the content-expand pop-up when it is shown; true when it was.
    bool ContentExpandHide();
    const CExtGridHitTestRecord& TipPendingGet() const { return m_htTipPending; }

    // ---- hover tracking
    // Ends hover tracking: the timers of hover, tip delay and expansion stop, every tip hides,
    // the hovered cell is left and redrawn.
    virtual void HoverCancel(bool bReleaseCapture);
    // Re-evaluates what lies under the pointer (a client point, or the cursor position when
    // null): the pending tip or expansion, the hover highlight and the hover record. True when
    // the hover record is now a cell.
    virtual bool HoverUpdate(const POINT* pptClient = nullptr);
    // bEnter: the new cell is highlighted; bLeave: the old cell was left (every tip hides).
    virtual void OnHoverChanged(const CExtGridHitTestRecord& htOld, const CExtGridHitTestRecord& htNew, bool bEnter,
                                bool bLeave);
    // While true no hover tracking happens.
    virtual bool IsHoverSuppressed() const { return false; }
    // The areas whose hovered cells are reported to OnHoverNotify (8 inner, 0x10 left, 0x20
    // right, 0x40 top, 0x80 bottom outer); none in the base.
    virtual DWORD HoverNotifyAreasGet() const { return 0; }
    virtual bool OnHoverNotify(const CExtGridHitTestRecord&) { return false; }
    // A step of the resize by the mouse (CExtGridBaseWndResize.cpp): with bFinish the extent is
    // applied (the tracking lines erased first); otherwise the extent follows the pointer, applied
    // at once while resizing live (scroll-item style bit 30 for columns, 31 for rows), else shown
    // by a halftone line.
    virtual void ResizeTrackStep(bool bFinish);
    // The first step, at the press point.
    void ResizeTrackStart(POINT pt);
    // The record a resize tracks, once the press has started it; nothing changes in the base.
    virtual void ResizeHitAdjust(CExtGridHitTestRecord&) {}
    // Stores a new width of a column (bHorizontal) or height of a row; the base has one extent
    // per axis, the default one.
    virtual void ExtentApply(bool bHorizontal, LONG nNo, INT nExtent);
    INT ExtentClamp(INT nExtent) const { return std::max(m_nResizeMin, std::min(m_nResizeMax, nExtent)); }

    // ---- cursors
    // The limits a column or row may be resized within; false forbids resizing it. The base
    // allows 0 to 32767 everywhere.
    virtual bool ColumnExtentRangeGet(LONG nColNo, INT& nMin, INT& nMax) const;
    virtual bool RowExtentRangeGet(LONG nRowNo, INT& nMin, INT& nMax) const;
    // Sets the cursor for a hit: the resize cursors while resizing and over an edge that
    // resizes, else the cursor of the part or cell hit (the window's arrow when it has none).
    // Always true.
    virtual bool CellCursorSet(const CExtGridHitTestRecord& ht);
    // The cursor for a client point (hit-tested with the leading edges given to the earlier
    // cell), and for no point.
    virtual void CursorSetAtPoint(POINT ptClient);
    void ResetCellCursor() { CursorSetAtPoint(POINT{-1, -1}); }

    // ---- edit commands, keys and the press that selects (CExtGridBaseWndSelect.cpp)
    // Command bits: 0x1 copy, 0x2 cut, 0x4 paste, 0x8 undo, 0x10 redo, 0x20 find, 0x40 replace,
    // 0x80 the Ctrl+G command, 0x100 select all, 0x200 clear, 0x400 relayout, 0x800 / 0x1000
    // focus to the next / previous column, 0x2000 / 0x4000 to the next / previous row, 0x8000
    // and 0x10000 internal copy and paste. Keys and framework commands reach only the bits of
    // the mask; with the highest bit set a focus move does not start editing again.
    virtual DWORD EditCommandMaskGet() const { return m_dwEditCommandMask; }
    // With a command-UI object the command is only enabled or disabled (true); without one it
    // runs, and the answer is whether it did.
    virtual bool OnEditCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bReserved);
    // The framework's edit commands (copy, cut, paste, undo, redo, find, replace, select all,
    // clear) map to the command bits of the mask; the others route on.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    // The shortcut keys of the mask (never with Alt); true: consumed.
    virtual bool OnKeyEvent(bool bKeyDown, UINT nVirtKey, UINT nRepCnt, UINT nFlags);
    virtual bool OnSysKeyEvent(bool bKeyDown, UINT nVirtKey, UINT nRepCnt, UINT nFlags);
    // Enter or F2 on the focused cell; nothing in the base.
    virtual bool OnEditKey(UINT nVirtKey);
    // A mouse button event (nButton 1 left, 2 right, 4 middle; nEvent 0 release, 1 press, 2
    // double click, 3 plain left press); the base only closes the content pop-up.
    virtual bool OnMouseClickEvent(UINT nButton, INT nEvent, UINT nKeyFlags, POINT pt);
    // Starts the in-place editor of a cell (a negative index: the focus's); never a corner.
    // bReplaceActive lets the new editor take the place of an open one.
    virtual bool EditCell(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bReplaceActive,
                          LPCSTR lpszInitialText);
    // Starts an in-place editor over a cell and runs it; the base keeps no cells and starts none.
    virtual bool InplaceActivate(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                 const RECT& rcInplaceControl, bool bReplaceActive, LPCSTR lpszStartText,
                                 HWND hWndParent);
    virtual bool IsPressSelectEnabled() const { return false; }
    // A left press on an inner cell: focus and select it; true when a drag of the selection may
    // follow.
    virtual bool OnPressSelect(const CExtGridHitTestRecord& ht);
    virtual void SelectionDragThresholdGet(SIZE& szThreshold) const { szThreshold = SIZE{3, 3}; }
    // The press on a selection became a drag (the capture is released already).
    virtual void OnPressRelease(const CExtGridHitTestRecord& htAnchor);

    // The state of the mouse (0 idle; 8 and 9 resizing a column or a row; see the handlers).
    INT m_nClickFocusMode;
    INT m_nRestoreModeH;
    INT m_nRestoreModeV;
    RECT m_rcEdgeZones;
    HCURSOR m_hCursorDefault;
    HCURSOR m_hCursorResizeH;
    HCURSOR m_hCursorResizeV;
    HCURSOR m_hCursorResizeHZero;
    HCURSOR m_hCursorResizeVZero;
    HCURSOR m_hCursorOuterTop;
    HCURSOR m_hCursorOuterBottom;
    HCURSOR m_hCursorOuterLeft;
    HCURSOR m_hCursorOuterRight;
    HCURSOR m_hCursorInnerCell;
    HCURSOR m_hCursorPart4000;
    HCURSOR m_hCursorButton2;
    HCURSOR m_hCursorButton3;
    HCURSOR m_hCursorButton1;
    HCURSOR m_hCursorButton0;
    HCURSOR m_hCursorPart100000;
    HCURSOR m_hCursorPart80000;
    HCURSOR m_hCursorPart8000;
    INT m_nMouseState;
    INT m_nResizeMin;
    INT m_nResizeMax;
    INT m_nResizeExtent;
    HWND m_hWndInplaceEditor;
    POINT m_ptPressStart;
    DWORD m_dwEditCommandMask;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Tab and Shift+Tab run the focus-move commands of the mask.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The keyboard's navigation (WM_KEYDOWN) and the clipboard messages; bHandled false: the
    // default handling goes on.
    LRESULT KeysWindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool& bHandled);
    void OnNavigationKey(UINT nVirtKey, UINT nRepCnt, UINT nFlags);
    // The mouse buttons and the moves of a tracking (CExtGridBaseWndMouse.cpp); bHandled false:
    // the default handling goes on. The press and release answer whether they took the event.
    LRESULT MouseWindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool& bHandled);
    bool OnLeftPress(UINT nFlags, POINT pt);
    bool OnLeftRelease(UINT nFlags, POINT pt);
    // A press at an edge that resizes its column or row starts the resize tracking.
    bool OnResizePress(CExtGridHitTestRecord& ht, POINT pt);
    // A press at an edge of a merged range resizes the range's last column (row).
    void ResizeHitMergeAdjust(CExtGridHitTestRecord& ht) const;
    void OnTrackingMove(POINT pt);
    // A window made or subclassed starts with counts of 0, or -1 on an unbounded axis.
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    // WM_CANCELMODE: ends every transient state (editor, tips, resizing, hover, capture).
    virtual void OnGridCancelMode();
    // WM_TIMER of the tip delay (the pending expansion, when the pointer still rests on its
    // cell), of the expansion watch and of the button repeat; false for other timers.
    virtual bool OnGridTimer(UINT_PTR nIDEvent);
    // Hides the shared and the own tip, the tool tip and the expansion and forgets the pending
    // expansion.
    void TipsHideAll();
    void Relayout(bool bRedraw);
    LONG OuterCountStore(LONG& nStored, LONG nCount, bool bRedraw);
    bool AxisEnsureVisible(bool bColumns, LONG nNo, bool bRedraw);
    void AxisVisibleRange(bool bColumns, LONG& nFirst, LONG& nLast, LONG& nOrigin) const;
    LONG AxisOffset(bool bColumns, LONG nNo) const;
    bool AxisCellSpan(bool bColumns, LONG nNo, INT nSide, LONG& nWholeFrom, LONG& nWholeTo, LONG& nCellFrom,
                      LONG& nCellTo, LONG& nVisible) const;
    // The twin of the column and row count operations: bColumns picks the axis.
    LONG AxisCountSet(bool bColumns, LONG nCount, bool bRedraw);
    virtual bool AxisInsert(bool bColumns, LONG nAt, LONG nCount, bool bRedraw);
    virtual LONG AxisRemove(bool bColumns, LONG nFirst, LONG nCount, bool bRedraw);
    LONG& AxisCountRef(bool bColumns) { return bColumns ? m_nColumnCount : m_nRowCount; }
    bool IsToggleSelection() const { return (GetScrollItemStyle() & GBS_SELECTION_TOGGLE) != 0; }
    bool IsMultiAreaSelection() const { return (GetScrollItemStyle() & GBS_SELECTION_MULTI_AREA) != 0; }

    // The visit of one cell without joins, and of a cell of a joined range.
    bool CellVisit(CDC* pDC, CExtGridHitTestRecord* pHT, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                   LONG nRowNo, const RECT& rcWhole, const RECT& rcCell, const RECT& rcRange, DWORD dwAreaFlags,
                   bool bFocus);
    bool JoinedCellVisit(CDC* pDC, CExtGridHitTestRecord* pHT, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                         LONG nRowNo, SIZE szSpan, const RECT& rcOwnWhole, const RECT& rcOwnCell, const RECT& rcRange,
                         DWORD dwAreaFlags, bool bFocus);
    // The cells of a column strip (bColumnStrip) or a row strip; the two strip hooks' body.
    bool StripCellsWalk(bool bColumnStrip, CDC* pDC, CExtGridHitTestRecord* pHT, const RECT& rcStrip,
                        const RECT& rcStripCell, LONG nVisibleNo, LONG nNo, const RECT& rcRange, bool& bStop,
                        DWORD dwAreaFlags, bool bFocus);
    static void GridWalkWidenedEdges(CExtGridHitTestRecord& ht, DWORD dwFlags);
    void PaintEmptySpaceGridLines(CDC& dc, const RECT& rcContent);

    LONG m_nFrozenColumnsLeft;
    LONG m_nFrozenRowsTop;
    LONG m_nFrozenColumnsRight;
    LONG m_nFrozenRowsBottom;
    LONG m_nRowCount;
    LONG m_nColumnCount;
    LONG m_nOuterRowsTop;
    LONG m_nOuterColumnsLeft;
    LONG m_nOuterRowsBottom;
    LONG m_nOuterColumnsRight;
    INT m_nDefaultColumnWidth;
    INT m_nDefaultRowHeight;
    RECT m_arrLayoutRects[LR_COUNT];
    RECT m_rcLayoutClient;
    POINT m_ptFocus;
    SIZE m_szResizeOffset;
    BYTE m_nGridFlags; // 0x01 cancel mode running; 0x02, 0x04 scrolling an unbounded axis
    GridCellRangeArray m_arrSelection;
    CExtGridHitTestRecord m_htHover;
    CExtGridHitTestRecord m_htResize;
    CExtGridHitTestRecord m_htTipPending;
    CExtGridHitTestRecord m_htPressedOuter;
    CExtGridHitTestRecord m_htPressAnchor;
    UINT m_nTimerHoverRetry;
    UINT m_nTimerTipDelay;
    UINT m_nTimerExpandWatch;
    UINT m_nTimerButtonRepeat;
    CMap<LONG, LONG, INT, INT> m_mapOuterWidthsLeft;
    CMap<LONG, LONG, INT, INT> m_mapOuterWidthsRight;
    CMap<LONG, LONG, INT, INT> m_mapOuterHeightsTop;
    CMap<LONG, LONG, INT, INT> m_mapOuterHeightsBottom;
    LONG m_nEnsureVisibleColumnLock;
    LONG m_nEnsureVisibleRowLock;
    CToolTipCtrl m_wndToolTip;
    CExtContentExpandWnd m_wndContentExpand;
    // Style codes handed to the pop-ups: content expansion, the shared tip, the own tip.
    INT m_nTipStyleExpand;
    INT m_nTipStyleShared;
    INT m_nTipStyleOwn;
    CExtPopupMenuTipWnd m_wndTip;
};
