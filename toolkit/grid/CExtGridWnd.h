// CExtGridWnd: the grid window whose cells live in a data provider. The provider keeps the
// cells of the outer (header) areas in front of the inner ones: provider columns 0..L-1 are the
// left outer columns, L..L+R-1 the right ones, then the data columns; rows likewise with the top
// and bottom outer rows. Extents of columns and rows come from their header cells.
#pragma once

#include "CExtGridCellPopupChoice.h"
#include "CExtGridBaseWnd.h"
#include "CExtGridOleDnD.h"
#include "ExtGridCellRange.h"
#include "ExtGridDataProvider.h"
#include "ExtHashMap.h"
#include "ExtPaintGridQuery.h"

class CExtGridCell;
class CExtGridDataSortOrder;
class CExtPopupInplaceListBox;
class CExtPopupListBoxMenuWnd;
struct CExtGridCellPopupTrack;

class CExtGridWnd : public CExtGridBaseWnd,
                    public CExtGridDataProvider::IDataProviderEvents,
                    public CExtPmGridQuery
{
    DECLARE_DYNCREATE(CExtGridWnd)
public:
    // Style word 2 bits read by the layout.
    enum : DWORD
    {
        GGSX_FILL_WIDTH = 0x1000,
        GGSX_FILL_HEIGHT = 0x2000,
        GGSX_FIT_COLUMN_VISIBLE_ONLY = 0x40000,
        GGSX_FIT_ROW_VISIBLE_ONLY = 0x80000,
        GGSX_AUTO_FIT_COLUMNS = 0x40000000,
        GGSX_AUTO_FIT_ROWS = 0x80000000,
    };
    // The extended scroll-item style bit that makes the counts follow the provider.
    enum : DWORD
    {
        GBSX_COUNTS_FROM_PROVIDER = 0x10000000,
    };

    CExtGridWnd();
    ~CExtGridWnd() override;

    // ---- style words: 1 editing, keys and buttons; 2 pressing, dragging, sizing; 3 drag and drop
    virtual DWORD GetGridStyle() const { return m_dwGridStyle; }
    virtual DWORD ModifyGridStyle(DWORD dwAdd, DWORD dwRemove, bool bRedraw = true);
    virtual DWORD GetGridStyleEx() const { return m_dwGridStyleEx; }
    virtual DWORD ModifyGridStyleEx(DWORD dwAdd, DWORD dwRemove, bool bRedraw = true);
    virtual DWORD GetGridStyleDnD() const { return m_dwGridStyleDnD; }
    // Also registers the drop target (once) while the new word has GGSD_DROP_CELLS and the
    // window exists, and revokes it otherwise.
    virtual DWORD ModifyGridStyleDnD(DWORD dwAdd, DWORD dwRemove, bool bRedraw = true);
    // Style word 3: cells selected by a press can be dragged out; this grid takes cells
    // dropped on it.
    enum : DWORD
    {
        GGSD_DRAG_CELLS = 0x00000001,
        GGSD_DROP_CELLS = 0x00000002,
    };
    // A press on the selection is held (it may become a drag of the cells) while the grid's
    // cells can be dragged out.
    // Cancel mode also ends the hold of a cell button of this window.
    void OnGridCancelMode() override;
    bool IsPressSelectEnabled() const override { return (GetGridStyleDnD() & GGSD_DRAG_CELLS) != 0; }
    // The whole of style word 3: its bits 3-7 pick the areas whose hovered cells are notified.
    DWORD HoverNotifyAreasGet() const override { return GetGridStyleDnD(); }

    // ---- the provider and its cells
    // The provider; the memory provider with column and row mapping is made on first use.
    virtual CExtGridDataProvider& GetDataProvider();
    const CExtGridDataProvider& GetDataProvider() const { return const_cast<CExtGridWnd*>(this)->GetDataProvider(); }
    // The cell at a grid position (areas -1, 0, +1 as the base's sides), null outside the area;
    // with a cell class a missing cell is made.
    virtual CExtGridCell* GetCell(LONG nColNo, LONG nRowNo, INT nColType = 0, INT nRowType = 0,
                                  CRuntimeClass* pInitRTC = nullptr, bool bAutoFind = true, bool bUseDefault = true);
    // ---- the provider's icon list
    INT GridIconCountGet() const { return GetDataProvider().IconCountGet(); }
    CExtCmdIcon* GridIconGet(INT nIdx) { return GetDataProvider().IconGetAt(nIdx); }
    INT GridIconInsert(CExtCmdIcon* pIcon, INT nIdx = -1, bool bCopyIcon = true)
    {
        return GetDataProvider().IconInsert(pIcon, nIdx, bCopyIcon);
    }
    // The icons drop the state images made for the old look, then the window follows it.
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;

    // Puts copies of the value cell (null: empties the cells) into the nWidth x nHeight block at a
    // grid position; a block without columns or rows succeeds at once. The provider's answer.
    virtual bool SetCellRange(LONG nColNo, LONG nRowNo, const CExtGridCell* pCellValue, LONG nWidth = 1,
                              LONG nHeight = 1, INT nColType = 0, INT nRowType = 0, bool bRedraw = true);

    // ---- walks over the inner cells of a range set, through the provider's ForEach
    class for_each_abstract_t : public CExtGridDataProvider::IDataProviderForEachCallBack
    {
    public:
        // The ranges are in grid numbering (inner cells).
        for_each_abstract_t(CExtGridWnd& wnd, const GridCellRangeArray& arrRanges);
        virtual ~for_each_abstract_t();
        // Hands every cell the provider holds in the ranges to OnGridCell; false when a cell
        // stopped the walk.
        bool Walk(DWORD dwParam = 0);
        bool OnForEachCell(DWORD dwParam, CExtGridCell* pCell, ULONG nVisitIndex, ULONG nColNo, ULONG nRowNo,
                           const GridCellRangeArray& arrRanges) override;
        // One cell in grid numbering; false stops the walk.
        virtual bool OnGridCell(DWORD dwParam, CExtGridCell* pCell, ULONG nVisitIndex, LONG nColNo, LONG nRowNo,
                                const GridCellRangeArray& arrRanges);

        CExtGridWnd& m_wnd;
        CExtGridDataProvider& m_provider;
        ULONG m_nReservedColumns = 0, m_nReservedRows = 0;
        GridCellRangeArray m_arrProviderRanges;
        const GridCellRangeArray* m_pRanges;
        // Where the walk is (provider numbering): the visit index, column and row of the last cell.
        ULONG m_nVisitIndex = 0;
        ULONG m_nColNo = (ULONG)-1, m_nRowNo = (ULONG)-1;
        CArchive* m_pArchive = nullptr;
    };
    // Asks every cell to handle a command (1 copy, 2 cut, 4 paste, 0x200 clear, 0x8000 internal
    // copy, 0x10000 internal paste), collecting the cells first with option bit 0 (their clones
    // with bit 1; bit 2: the collection frees its cells; bit 3: the cells are only collected,
    // not asked). A framework exception discards the data and ends the walk.
    class for_each_accmd_range_t : public for_each_abstract_t
    {
    public:
        for_each_accmd_range_t(CExtGridWnd& wnd, const GridCellRangeArray& arrRanges, UINT nCode, DWORD dwOptions = 0);
        ~for_each_accmd_range_t() override;
        bool OnGridCell(DWORD dwParam, CExtGridCell* pCell, ULONG nVisitIndex, LONG nColNo, LONG nRowNo,
                        const GridCellRangeArray& arrRanges) override;
        // Closes the archive and deletes the file; with bDetach the file's memory block is
        // handed out (null when there was no archive or file).
        virtual HGLOBAL DetachData(bool bDetach);
        // An archive over a new shared memory file; false when an archive exists or they cannot
        // be made. With bMakeCurrent the cells get it.
        virtual bool BeginArchive(bool bStoring, bool bMakeCurrent = true,
                                  UINT nAllocFlags = GMEM_DDESHARE | GMEM_MOVEABLE, UINT nGrowBytes = 4096);
        // Ends a storing archive and opens a loading one over the same file from its start.
        virtual bool ReopenForLoading(bool bMakeCurrent = true);
        virtual IMalloc* GetCellAllocator();
        virtual void SerializeCells(CArchive& ar) { m_cells.Serialize(ar); }

        UINT m_nCode;
        DWORD m_dwOptions;
        CSharedFile* m_pFile = nullptr;
        CArchive* m_pOwnArchive = nullptr;
        CExtGridAccmdRange m_cells;
    };
    // Breaks the merged blocks the ranges meet. Option bit 0: only finds out whether there is
    // one (bit 1 set, the walk stops at the first).
    class for_each_unmerge_t : public for_each_abstract_t
    {
    public:
        for_each_unmerge_t(CExtGridWnd& wnd, const GridCellRangeArray& arrRanges, DWORD dwOptions = 0)
            : for_each_abstract_t(wnd, arrRanges), m_dwOptions(dwOptions)
        {
        }
        bool OnGridCell(DWORD dwParam, CExtGridCell* pCell, ULONG nVisitIndex, LONG nColNo, LONG nRowNo,
                        const GridCellRangeArray& arrRanges) override;

        DWORD m_dwOptions;
    };

    // The cell that gives a column's width (row's height): row 0 of the top outer rows, else of
    // the bottom ones, else of the data rows; null when there is none.
    CExtGridCell* ExtentCellGet(bool bColumns, LONG nNo) const;

    // ---- counts kept in step with the provider
    LONG OuterColumnCountLeftSet(LONG nCount, bool bRedraw = true) override;
    LONG OuterColumnCountRightSet(LONG nCount, bool bRedraw = true) override;
    LONG OuterRowCountTopSet(LONG nCount, bool bRedraw = true) override;
    LONG OuterRowCountBottomSet(LONG nCount, bool bRedraw = true) override;
    LONG ColumnCountGet() const override;
    LONG RowCountGet() const override;

    // ---- hiding series: the provider's mapping leaves them out; showing all switches it off
    virtual bool HideColumns(LONG nFirst, LONG nCount, bool bRedraw = true);
    virtual bool HideRows(LONG nFirst, LONG nCount, bool bRedraw = true);
    virtual bool ShowAllColumns(bool bRedraw = true);
    virtual bool ShowAllRows(bool bRedraw = true);

    // ---- header filters (CExtGridWndFilters.cpp). Filter cells in an outer row filter the rows
    // by the values of their column; in an outer column, the columns by their row's values.
    // The inner columns (rows) whose cell in the outer row (column) is an active filter cell,
    // ascending.
    void GetActiveRowFilters(LONG nOuterRow, bool bTop, CArray<LONG, LONG>& arrColumns);
    void GetActiveColumnFilters(LONG nOuterColumn, bool bLeft, CArray<LONG, LONG>& arrRows);
    // Shows every row (column), then hides each one an active filter cell of the outer row
    // (column) rejects.
    virtual void ApplyRowFilters(LONG nOuterRow, LONG nIgnored, bool bTop, void* pContext, bool bRedraw);
    virtual void ApplyColumnFilters(LONG nOuterColumn, LONG nIgnored, bool bLeft, void* pContext, bool bRedraw);
    // Stores or loads the states of the filter cells of an outer row (column); loading applies
    // them. Failures: false, or the framework's user exception with bThrow.
    virtual bool SerializeRowFilters(CArchive& ar, bool bTop, LONG nOuterRow, bool bRedraw = true,
                                     bool bThrow = false);
    virtual bool SerializeColumnFilters(CArchive& ar, bool bLeft, LONG nOuterColumn, bool bRedraw = true,
                                        bool bThrow = false);
    // The outer row (bInRows) or column that holds filter cells. nIndex < 0 searches the top
    // (left) side, then the bottom (right) one, for the first line with a filter cell; else the
    // line nIndex of the side bFirstSide is looked at. True when a filter cell of the line is
    // active. False at once while the counts follow the provider or the filtered axis is
    // unbounded (nIndexOut -1).
    virtual bool FindFilterSeries(bool bInRows, LONG nIndex, bool bFirstSide, LONG& nIndexOut, bool& bFirstSideOut);
    // Resets every active filter cell of the chosen outer sides; when one was reset all series
    // are shown again, the selection and the focus go and the window is laid out anew. True when
    // one was reset.
    virtual bool ClearHeaderFilters(bool bTop, bool bBottom, bool bLeft, bool bRight);
    // Every distinct text of a column (row), sorted, with the series filters hide counted too;
    // the filters are applied again afterwards.
    virtual bool CollectColumnValues(CExtArray<CString>& arrValues, LONG nColNo);
    virtual bool CollectRowValues(CExtArray<CString>& arrValues, LONG nRowNo);
    // Refills the offered values of the filter cell in a header column (row) at a row (column);
    // a negative index: at every row (column). A missing cell is made a filter cell.
    virtual void FillRowFilterValues(LONG nRowNo, bool bLeftHeader, LONG nHeaderColumn);
    virtual void FillColumnFilterValues(LONG nColNo, bool bTopHeader, LONG nHeaderRow);
    // The same for the filter cells of a row (column) in an outer column (row), made when missing.
    void RowFilterCellsPrepare(LONG nRowNo, bool bLeftSide, LONG nOuterColumn);
    void ColumnFilterCellsPrepare(LONG nColNo, bool bTopSide, LONG nOuterRow);
    // What a filter pop-up reports after the user changed a filter: the filter cell's outer
    // series, its side and direction (in an outer column, filtering columns, or in an outer row),
    // its inner index and the rectangle to repaint.
    struct FilterChange_t
    {
        LONG m_nOuterNo;
        bool m_bFirstSide;
        bool m_bInOuterColumn;
        LONG m_nInnerNo;
        RECT m_rcRepaint;
    };
    // The pop-up itself: flag bit 0 asks for its value list to be refreshed (bit 1 is cleared
    // then); the list.
    struct FilterPopup_t
    {
        DWORD m_dwFlags;
        CExtArray<CString>* m_pValues;
    };
    // Refreshes the pop-up's list when asked, applies the filters of the cell's outer series
    // again and repaints the rectangle at once.
    virtual void OnHeaderFilterChanged(FilterPopup_t& popup, const FilterChange_t& change);
    // The list becomes every distinct text of the series the filter cells of the outer row
    // (column) look at, the series the filters hide counted too; the filters stay applied. True.
    virtual bool RefreshRowFilters(CExtArray<CString>& arrValues, LONG nOuterRow, bool bTop = true);
    virtual bool RefreshColumnFilters(CExtArray<CString>& arrValues, LONG nOuterColumn, bool bLeft = true);
    // The refresh the two above forward to: the filter states of the window's outer row
    // (column) are kept in memory through its SerializeRowFilters (SerializeColumnFilters), every
    // row (column) shown, the list rebuilt from the texts and the states loaded back, which
    // hides the filtered series again. True.
    static bool RowFilterValuesRefresh(CExtArray<CString>& arrValues, CExtGridWnd& wnd, LONG nOuterRow,
                                       bool bTop = true);
    static bool ColumnFilterValuesRefresh(CExtArray<CString>& arrValues, CExtGridWnd& wnd, LONG nOuterColumn,
                                          bool bLeft = true);
    // A header filter cell's menu changed its filter: the filters of the cell's outer row
    // (column) are applied again and the cell repainted at once.
    virtual void OnFilterChanged(CExtGridCell& cell, CExtGridCellPopupTrack& track);
    // Asked first by a header filter cell's sort commands (bColumns: columns are sorted by the row
    // nIndex, else rows by the column); true when the window sorted by itself. False here.
    virtual bool OnHeaderSortRequest(LONG nIndex, bool bColumns, bool bAscending, bool bMultiLevel);

    // ---- the provider reorders series (provider numbering); focus and selection follow
    void OnSortEnter(bool bColumns) override;
    void OnSortLeave(bool bColumns) override;
    void OnSeriesSwap(bool bColumns, ULONG nFirst, ULONG nSecond, ULONG nSwapCounter) override;
    void OnSeriesMove(bool bColumns, ULONG nFrom, ULONG nTo) override;

    // ---- merged cells: the main cell keeps the span, the covered cells their offsets to it
    virtual bool CanJoinCells(LONG nWidth, LONG nHeight, LONG nColNo, LONG nRowNo, INT nColType = 0,
                              INT nRowType = 0, bool bStrict = false, bool bCheckFrozen = false);
    virtual bool SetCellJoin(LONG nWidth, LONG nHeight, LONG nColNo, LONG nRowNo, INT nColType = 0,
                             INT nRowType = 0, bool bValidate = true, bool bStrict = false,
                             bool bCheckFrozen = false);

    // ---- painting: the provider's cell paints itself over the base look; the column or row of a
    // pressed header is highlighted (style word 2 bits 0-3); the cells a pending drop would fill
    // are outlined.
    using CExtGridBaseWnd::PaintCell;
    void PaintCell(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, const RECT& rcWhole,
                   const RECT& rcCell, const RECT& rcRange, DWORD dwAreaFlags, DWORD dwPaintFlags) override;
    COLORREF CellBackgroundColorGet(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                    INT nColSide, INT nRowSide, DWORD dwAreaFlags,
                                    DWORD dwPaintFlags) const override;
    // What the looks that paint the outer cells ask: a cell's own background colour, the
    // grid's colours and highlight brushes (253, 254, 255: its -3, -2, -1), the numbers of
    // outer columns at the left and the right.
    COLORREF PmGetCellBackColor(CDC& dc, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                DWORD dwPaintFlags) const override;
    COLORREF PmGetGridColor(int nIndex) const override;
    HBRUSH PmGetGridBrush(int nKind) const override;
    LONG PmGetOuterColumnCount(bool bLeft) const override;
    // The six flags from style word 2 bits 24-29, spaced by the default extents.
    void GridLinesOptionsGet(GRID_LINES_OPTIONS& options) const override;
    // One cell into another device context (drag images, expanded content): the rectangle is
    // both the whole and the cell rectangle, painted with paint flag 9.
    virtual void PaintCellToDC(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                               const RECT& rcCell, DWORD dwAreaFlags);
    void PaintCellAndItsCell(CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                             INT nRowType, const RECT& rcWhole, const RECT& rcCell, const RECT& rcRange,
                             DWORD dwAreaFlags, DWORD dwPaintFlags);

    // The rectangles of a cell's parts in client coordinates; every output may be null and is
    // emptied first. Cell and whole rectangle, then, when the provider holds a cell there, the
    // text, the content left beside the parts, the icon, the check mark, the ellipsis, drop-down,
    // spin-up and spin-down buttons, the focus arrow and the sort arrow. False when the cell is
    // not shown.
    virtual bool GetCellPartRects(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, RECT* pCell = nullptr,
                                  RECT* pWhole = nullptr, RECT* pText = nullptr, RECT* pContent = nullptr,
                                  RECT* pIcon = nullptr, RECT* pCheck = nullptr, RECT* pEllipsis = nullptr,
                                  RECT* pDropDown = nullptr, RECT* pSpinUp = nullptr, RECT* pSpinDown = nullptr,
                                  RECT* pFocusArrow = nullptr, RECT* pSortArrow = nullptr);
    // What a cell asks before it paints (CExtGridWndPaint.cpp). True from a paint hook: the
    // grid painted that step itself. OnPaintCellText is asked before (stage 0; true: the grid
    // drew the text) and after (stage 1) the cell draws its text. A font, text or background
    // colour from the queries overrides the cell's look (-1 and null: the cell decides).
    virtual bool OnCellPaintBackgroundHook(const CExtGridCell& cell, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                           DWORD dwAreaFlags, DWORD dwHelperPaintFlags);
    virtual bool OnCellPaintHook(const CExtGridCell& cell, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                 LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                 const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                 DWORD dwHelperPaintFlags);
    virtual bool OnPaintCellText(INT nStage, const CExtGridCell& cell, const RECT& rcCellText, CDC& dc,
                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                 const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags);
    virtual HFONT OnQueryCellFont(const CExtGridCell& cell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                  LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bMustDelete,
                                  DWORD dwHelperPaintFlags);
    virtual COLORREF OnQueryCellTextColor(const CExtGridCell& cell, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                          LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                          DWORD dwHelperPaintFlags);
    virtual COLORREF OnQueryCellBackColor(const CExtGridCell& cell, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                          LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                          DWORD dwHelperPaintFlags);
    // The look of a cell's editor: read-only from the cell's style bit 29, the text colour from
    // OnQueryCellTextColor (paint flags 0x70) when it answers one (clrText is left otherwise).
    virtual void OnQueryCellTextColorEx(const CExtGridCell& cell, LONG nVisibleColNo, LONG nVisibleRowNo,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                        bool& bReadOnly, COLORREF& clrText);

    // The name of the grid's own clipboard format.
    virtual LPCSTR GetClipboardFormatName() const { return m_strClipboardFormatName; }

    // ---- layout
    INT ColumnExtentGet(LONG nColNo, INT& nExtraBefore, INT& nExtraAfter) const override;
    INT RowExtentGet(LONG nRowNo, INT& nExtraBefore, INT& nExtraAfter) const override;
    void FrozenCountsGet(LONG& nLeft, LONG& nTop, LONG& nRight, LONG& nBottom) const override;
    RECT RepositionBars(RECT& rcLeft, bool bDoLayout, const RECT* pArea = nullptr) override;
    // Shares nTotal pixels among the columns (rows) after nFirst by their weights, then one pixel
    // at a time; the extents are stored in the header cells that give them.
    virtual void FillColumnsToWidth(INT nTotal, bool bColumns, LONG nFirst);

    // ---- unbounded axes whose records the provider keeps
    bool IsScrollStartReached(bool bHorz) const override;
    bool IsScrollEndReached(bool bHorz) const override;
    bool IsColumnPastEnd(LONG nColNo, DWORD dwAreaFlags) const override;
    bool IsRowPastEnd(LONG nRowNo, DWORD dwAreaFlags) const override;
    bool OnScrollStateChanging(const SCROLLSTATE& stateNew, const SCROLLSTATE& stateOld) override;

    // ---- joins and sizing
    void CellJoinSpanGet(SIZE& szSpan, LONG nColNo, LONG nRowNo, INT nColSide = 0, INT nRowSide = 0) const override;
    // Whether a double click on a separator at the hit may best-fit its column (bColumns) or row.
    virtual bool CanFitSeparatorQuery(bool bColumns, const CExtGridHitTestRecord& ht) const;

    // After the user changed a cell's value (an edit, a list's choice, a check mark): the
    // provider's order is applied again, the edited cell made visible, an edit that Enter ended
    // moves the focus down (style 0x10000000) and the columns and rows are fitted when asked.
    // hWndSource: the editor or list the value came from, null for a click or key on the cell.
    virtual void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                     HWND hWndSource);
    // Asked first when the drop-down calendar of a date-time cell reports a picked date:
    // pNotification is the calendar's selection record, track the cell's popup request. True: the
    // grid has handled the pick and the cell keeps its value. By default false.
    virtual bool OnDateTimeCellPopupSelect(LPVOID pNotification, CExtGridCellPopupTrack& track);

    // ---- pressing and dragging header cells (CExtGridWndHeaderDrag.cpp). nButton 1 left, 2 right,
    // 4 middle; nKeyFlags the MK_SHIFT and MK_CONTROL bits of the press.
    // How far the pointer must move from the press point before a header drag starts: (4, 4).
    virtual void OuterCellDragThresholdGet(SIZE& szThreshold, const CExtGridHitTestRecord& htInfo) const;
    CExtGridHitTestRecord* PressedOuterCellGet() { return &m_htPressedOuter; }
    // Holds a press on a header cell until its button goes up: released over the cell it is a
    // click, which sorts by the order when one is given (merged into the present rules with
    // bMulti); with bAllowDrag a move by the drag threshold drags the cell instead.
    virtual void OuterCellPressTrack(CExtGridCell* pCell, const CExtGridHitTestRecord& htInfo, INT nButton,
                                     UINT nKeyFlags, bool bAllowDrag, const CExtGridDataSortOrder* pOrder,
                                     bool bMulti, bool bSortColumns);
    // Drags a header cell with an image of it; a drop on another header of its line moves the
    // column (row) there.
    virtual void OuterCellDragTrack(CExtGridCell* pCell, const CExtGridHitTestRecord& htInfo, INT nButton,
                                    UINT nKeyFlags);
    // A dragged header away from its header line: a target index outside the grid, or -1 when a
    // drop there removes the series. bCommit: the drop happened at nCurrent. The default: -1.
    virtual LONG OuterCellDragOutsideQuery(CExtGridCell* pCell, const CExtGridHitTestRecord& htInfo, INT nButton,
                                           UINT nKeyFlags, POINT ptClient, LONG nCurrent, bool bCommit);
    // The header under (x, y) when it lies in the source's header line, with its later-half
    // bit; else an empty record.
    virtual void HitTestOuterDropTarget(const CExtGridHitTestRecord& htSource, CExtGridHitTestRecord& htTarget,
                                        INT x, INT y);
    // Moves the dragged column (row) before the target, or after it when the drop was on its
    // later half, unless one of the two cells takes the drop over.
    virtual void OnOuterCellDropped(const CExtGridHitTestRecord& htSource, const CExtGridHitTestRecord& htTarget);
    // Removes the dragged column (row) when style word 2 allows it.
    virtual void OnOuterCellDroppedOutside(const CExtGridHitTestRecord& htInfo);
    // Whether the drag image is placed around the pointer rather than over the cell.
    virtual bool IsDragImageCentered() const { return false; }

    // ---- keys and mouse buttons (CExtGridWndInput.cpp). A key goes to the focused cell, a
    // button event to the cell under the point; true: the event was consumed. nButton 1 left,
    // 2 right, 4 middle; nEvent 0 release, 1 press, 2 double click, 3 plain press; nKeyFlags
    // the MK_* bits of the message.
    virtual bool OnKeyEvent(bool bKeyDown, UINT nVirtKey, UINT nRepCnt, UINT nFlags);
    virtual bool OnSysKeyEvent(bool bKeyDown, UINT nVirtKey, UINT nRepCnt, UINT nFlags);
    virtual bool OnMouseClickEvent(UINT nButton, INT nEvent, UINT nKeyFlags, POINT pt);
    // The base's hit test, then: with GGSX_FILL_WIDTH (GGSX_FILL_HEIGHT) and no scrolling on that
    // axis the last column's right edge in a header row (last row's bottom edge in a header
    // column) is no edge; the cell under the record adds its parts.
    CExtGridHitTestRecord& HitTest(CExtGridHitTestRecord& ht, bool bAdjustEdges = false,
                                   bool bClearLeadingEdges = false, bool bTestHalves = false) override;
    // A cell under the record sets the cursor first.
    bool CellCursorSet(const CExtGridHitTestRecord& ht) override;
    // Enter (style 0x100000) or F2 (style 0x20000000) edits the focused cell (CExtGridWndKeys.cpp).
    bool OnEditKey(UINT nVirtKey) override;
    // ---- resizing by the mouse (CExtGridWndResize.cpp): the limits are those of the cell that
    // gives the column's width (row's height), 2 to 32767 with uniform extents; the new extent
    // goes into that cell, clamped, or becomes the default extent with uniform extents.
    bool ColumnExtentRangeGet(LONG nColNo, INT& nMin, INT& nMax) const override;
    bool RowExtentRangeGet(LONG nRowNo, INT& nMin, INT& nMax) const override;
    void ExtentApply(bool bHorizontal, LONG nNo, INT nExtent) override;

    // ---- sorting by header cells (CExtGridWndInput.cpp). Orders are in grid numbering: rules
    // name inner columns (bSortColumns false, the rows are ordered) or inner rows.
    virtual bool SortBy(bool bSortColumns, const CExtGridDataSortOrder& order, bool bUpdateExisting,
                        bool bInvertIntersection, bool bRedraw);
    virtual bool GetSortOrder(bool bSortColumns, CExtGridDataSortOrder& order) const;
    // True with bAlways; otherwise the first header cell of the column (top outer rows first,
    // then bottom) or row (left outer columns first, then right) decides by its refusal; no
    // header cell allows it.
    virtual bool CanSortRowsByColumn(LONG nColNo, bool bAlways = false);
    virtual bool CanSortColumnsByRow(LONG nRowNo, bool bAlways = false);
    // The header cells of the series the order names lose their sort marks; with bSet they show
    // them again (0x100000, with 0x200000 for a descending rule).
    void UpdateHeaderSortMarks(bool bSortColumns, const CExtGridDataSortOrder& order, bool bSet);

    // ---- fitting columns and rows to their cells (CExtGridWndInput.cpp). An outer series
    // keeps its extent in the base window, an inner one in the cell that gives its extent.
    // bVisibleOnly: only the cells of the visible rows (columns) are measured.
    virtual bool BestFitColumn(LONG nColNo, INT nColType, bool bHeaders, bool bInner, bool bVisibleOnly,
                               bool bRedraw);
    virtual bool BestFitRow(LONG nRowNo, INT nRowType, bool bHeaders, bool bInner, bool bVisibleOnly, bool bRedraw);
    // Every series from nFirst to nLast (-1: the last one); only the last fit redraws. The
    // number fitted.
    LONG BestFitColumns(LONG nFirst, LONG nLast, INT nColType, bool bHeaders, bool bInner, bool bVisibleOnly,
                        bool bRedraw);
    LONG BestFitRows(LONG nFirst, LONG nLast, INT nRowType, bool bHeaders, bool bInner, bool bVisibleOnly,
                     bool bRedraw);
    // After each measured cell of a fit; may change the measured extent. Nothing by default.
    virtual void OnColumnCellMeasured(INT& nExtent, CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType,
                                      INT nRowType);
    virtual void OnRowCellMeasured(INT& nExtent, CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType,
                                   INT nRowType);
    // GGSX_AUTO_FIT_ROWS (GGSX_AUTO_FIT_COLUMNS) with columns and rows.
    virtual bool IsAutoFitRowsEnabled() const;
    virtual bool IsAutoFitColumnsEnabled() const;
    // After an edit: the rows are fitted again when the column's first outer-row cell carries
    // extended style bit 24 and rows auto-fit is on; the columns likewise with the row's first
    // outer-column cell.
    virtual bool IsRowFitTriggeredByColumn(LONG nColNo) const;
    virtual bool IsColumnFitTriggeredByRow(LONG nRowNo) const;
    virtual void AutoFitRowsForColumn(LONG nColNo, bool bRedraw);
    virtual void AutoFitColumnsForRow(LONG nRowNo, bool bRedraw);
    virtual void AutoFitAfterEdit(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bRedraw);
    // Every row, then every column, as far as auto-fit is on for them (after cut, clear, paste).
    virtual void AutoFitAll(UINT nIgnored, bool bRedraw);

    // ---- content expansion (CExtGridWndExpand.cpp). Once the delay is over the cell under the
    // record shows its whole content in the content-expand pop-up, or the pop-up hides and nothing
    // waits any more; the pop-up's content is the pressed outer cell while one is pressed or
    // dragged, else the expanded cell's.
    bool ExpandDelayStart(const CExtGridHitTestRecord& ht, UINT nDelay) override;
    // Tips and hover notices of the cell under the pointer: its tip in the shared tip window
    // (or, without one, in the tool-tip control), its own tip as the hover notice's answer while
    // the own tip window has a style, and its enter, leave and move-within notices while hover
    // highlighting is on.
    bool HoverTipShow(const CExtGridHitTestRecord& ht) override;
    bool OnHoverNotify(const CExtGridHitTestRecord& ht) override;
    void OnHoverChanged(const CExtGridHitTestRecord& htOld, const CExtGridHitTestRecord& htNew, bool bEnter,
                        bool bLeave) override;
    // A column resized from an inner cell's edge is resized through its header cell of row 0
    // (top headers first, else bottom ones).
    void ResizeHitAdjust(CExtGridHitTestRecord& ht) override;
    bool OnPaintExpandedContent(CExtContentExpandWnd::PAINT_ITEM_CONTENT_DATA& data) override;

    // The cursors of an outer-cell drag: the arrow, and the one shown where a drop would remove
    // the column or row. Owned by the window.
    HCURSOR m_hCursorDragDefault = nullptr;
    HCURSOR m_hCursorDragRemove = nullptr;
    // The OLE objects that serve this window.
    CExtGridOleDropSource m_objDropSource;
    CExtGridOleDropTarget m_objDropTarget;

    // ---- OLE drag and drop of cells (CExtGridWndDnD.cpp): what the drop source asks while a
    // drag started here runs, and what the drop target hands on while something is dragged over
    // this window.
    // The framework's start of a drag; once it has started the window is redrawn and true.
    virtual bool OnDragSourceBeginDrag(CWnd* pWnd);
    // The framework's answer: drop on the release, cancel on Escape or the other button.
    virtual SCODE OnDragSourceQueryContinue(BOOL bEscapePressed, DWORD dwKeyState);
    // DRAGDROP_S_USEDEFAULTCURSORS: the drop source shows its own cursors.
    virtual SCODE OnDragSourceGiveFeedback(DROPEFFECT dropEffect);
    // Nothing is taken without GGSD_DROP_CELLS; otherwise as a move over the window.
    virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    // Over an inner cell with cells of the own format in the drag form: copy with Ctrl, else
    // move; the cells would land with the drag's start cell there (the outline shows it).
    virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
    // Stores the dragged cells where OnDragOver showed them, selects them and moves the focus;
    // false (and the grid unchanged) when the data is refused or cannot be stored.
    virtual bool OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
    // (DROPEFFECT)-1, so that OLE's drop goes to OnDrop.
    virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                                DROPEFFECT dropList, CPoint point);
    // The drop outline goes: the drop ranges and positions are emptied and the window redrawn.
    virtual void OnDragLeave(CWnd* pWnd);
    // DROPEFFECT_NONE: the grid does not scroll while something is dragged over it.
    virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);
    // A press on the selection that turned into a drag: the selected cells go out in the own
    // format's drag form; a move empties them here unless the drop did it already.
    void OnPressRelease(const CExtGridHitTestRecord& htAnchor) override;
    // The block a drag of the ranges started on the record's cell carries: 0, 0, 0, the start
    // cell, the ranges' bounds (left, right, top, bottom), the ranges and the cells with their
    // class records. Null when it cannot be written; once its archive is open the drag and drop
    // state is reset.
    HGLOBAL DragBlockWrite(const CExtGridHitTestRecord& htAnchor, const GridCellRangeArray& arrRanges);
    // A drag started here has ended (bCancelled: neither copied nor moved). Does nothing.
    virtual void OnCellsDragFinished(bool bCancelled);
    // Drag state bits: a drag from this grid runs; it was dropped on this grid; the drop removed
    // the moved cells already; the drop would put the cells back where they are.
    enum : DWORD
    {
        GDS_DRAGGING = 0x1,
        GDS_DROPPED = 0x2,
        GDS_SOURCE_EMPTIED = 0x4,
        GDS_SAME_PLACE = 0x8,
    };
    DWORD DragStateGet() const { return m_dwDragState; }

    // ---- clipboard and edit commands (CExtGridWndClipboard.cpp): copy, cut, paste and clear
    // of the selected cells, and the copy into and paste from the window's own block.
    bool OnEditCommand(DWORD dwCommand, CCmdUI* pCmdUI, bool bRedraw) override;
    // The own format's id, registered by name on first use; 0 when it cannot be.
    virtual UINT GetClipboardFormat();
    // The block the internal copy keeps (null when there is none).
    HGLOBAL InternalClipboardGet() const { return m_hGlobalInternal; }

protected:
    // Registers the drop target once when the window gets GGSD_DROP_CELLS with its handle,
    // and gives it up with the handle, so that a window made again registers again.
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The key and mouse-button messages; bHandled false: the default handling goes on.
    LRESULT InputWindowProc(UINT message, WPARAM wParam, LPARAM lParam, bool& bHandled);
    // After an edit: when the filter line of the edited cell's column (bInRows) or row rejects
    // it, the line is applied again; true then.
    bool GridEditRefilter(bool bInRows, LONG nColNo, LONG nRowNo);
    bool BestFitSeries(bool bColumns, LONG nNo, INT nType, bool bHeaders, bool bInner, bool bVisibleOnly,
                       bool bRedraw);
    LONG OuterSeriesSet(bool bColumns, bool bFirstSide, LONG nCount, bool bRedraw);
    // Inserting and removing change the provider's series first; refused while the counts
    // follow the provider.
    bool AxisInsert(bool bColumns, LONG nAt, LONG nCount, bool bRedraw) override;
    LONG AxisRemove(bool bColumns, LONG nFirst, LONG nCount, bool bRedraw) override;
    // The column and row twins: bColumns picks the axis.
    LONG SeriesCountGet(bool bColumns) const;
    INT SeriesExtentGet(bool bColumns, LONG nNo, INT& nExtraBefore, INT& nExtraAfter) const;
    bool SeriesPastEnd(bool bColumns, LONG nNo, DWORD dwAreaFlags) const;
    DWORD GridStyleModify(DWORD& dwWord, DWORD dwAdd, DWORD dwRemove, bool bRedraw);
    bool SeriesHide(bool bColumns, LONG nFirst, LONG nCount, bool bRedraw);
    bool SeriesShowAll(bool bColumns, bool bRedraw);
    // Moves a focus index and the single-series selection areas of a direction by fnMap.
    template <class FnMap>
    void SeriesFollow(bool bColumns, FnMap fnMap);

    CExtGridDataProvider* m_pDataProvider;
    DWORD m_dwGridStyle;
    DWORD m_dwGridStyleEx;
    DWORD m_dwGridStyleDnD;
    CString m_strClipboardFormatName;
    // A drag of cells over this grid: the dragged ranges as they lie in their source, their
    // bounds, the source anchor's offset from the bounds and the cell under the pointer.
    GridCellRangeArray m_arrDropRanges;
    CRect m_rcSourceBounds = CRect(-1, -1, -1, -1);
    LONG m_nAnchorOffsetColNo = -1, m_nAnchorOffsetRowNo = -1;
    LONG m_nDropColNo = -1, m_nDropRowNo = -1;
    // A drag of cells from this grid: the dragged ranges, the cell the drag started on and the
    // anchor cell in its source.
    GridCellRangeArray m_arrDragRanges;
    LONG m_nDragStartColNo = -1, m_nDragStartRowNo = -1;
    LONG m_nSourceAnchorColNo = -1, m_nSourceAnchorRowNo = -1;
    // Empties both range arrays and sets the twelve drag and drop positions to -1 (with
    // bKeepDragStart the drag start stays: only the drop side is reset).
    void DragDropStateReset(bool bKeepDragStart = false);
    // Whether any of the twelve positions is set.
    bool DragDropAnyIndexSet() const;
    UINT m_nClipboardFormat = 0;
    HGLOBAL m_hGlobalInternal = nullptr;
    DWORD m_dwDragState = 0;
    // Reads the own format's header (bDragForm: with the start cell) and its ranges; the bounds
    // and the start cell come back. Archive or user exceptions for data refused; more ranges
    // than this grid has cells are refused before any is kept.
    void ClipHeaderRead(CArchive& ar, bool bDragForm, CRect& rcBounds, POINT& ptStart,
                        GridCellRangeArray& arrRanges) const;
    // Reads the cells after the ranges; more cells than the ranges hold, or than this grid has,
    // is refused (archive exception) before any cell is made.
    void ClipCellsRead(CArchive& ar, for_each_accmd_range_t& cells, const GridCellRangeArray& arrRanges) const;
    // The number of inner cells (0 for a grid without columns or rows).
    ULONGLONG ClipGridCellCount() const;
    // Reads the drag form from a data object: header, ranges and, with pCells, the cells; false
    // (nothing kept) when the data is missing or refused.
    bool ClipDragRead(COleDataObject* pDataObject, CRect& rcBounds, POINT& ptStart, GridCellRangeArray& arrRanges,
                      for_each_accmd_range_t* pCells);
    // Stores the read cells at their positions plus the offset as a paste does: merged blocks
    // at a target are broken, 1 x 1 copies stored, blocks of at least 2 x 2 made again, every
    // stored cell told with nCode. Exceptions of the provider pass.
    void ClipCellsStore(for_each_accmd_range_t& cells, UINT nCode, const GridCellRangeArray& arrSource,
                        const GridCellRangeArray& arrTarget, SIZE szOffset);
    // The ranges moved by the offset and cut to the grid (ranges left outside go).
    GridCellRangeArray ClipRangesMoved(const GridCellRangeArray& arrRanges, SIZE szOffset) const;
    // The drop of read cells with the drag's start cell on the drop position: a move inside
    // this grid empties the source first; when storing fails everything is put back (the
    // source of a move and every cell the drop had written).
    bool DropCellsStore(for_each_accmd_range_t& cells, DROPEFFECT dropEffect, const GridCellRangeArray& arrSource,
                        POINT ptStart);
    // The end of every drop that succeeded: the target ranges selected, the focus on the drop
    // position, the grid marked as dropped on.
    bool DropCellsSelect(const GridCellRangeArray& arrTarget);
    // After a paste: the selection becomes the target ranges; with bMoveFocus the focus goes to
    // a corner of their bounds (clamped into the grid); redrawn with bRedraw.
    void ClipSelectPasted(UINT nCode, const GridCellRangeArray& arrTarget, bool bMoveFocus, bool bRedraw);
    // The commands' bodies: copy, cut, clear and internal copy; a paste of an own-format block
    // (the clipboard's or the internal one); a paste of the clipboard's text.
    bool ClipCopy(UINT nCode, bool bRedraw);
    bool ClipPasteBlock(UINT nCode, HGLOBAL hData, bool bRedraw);
    bool ClipPasteText(bool bRedraw);
    // Where a paste puts its top-left cell: the only selected range of more than one cell, else
    // the focus.
    POINT ClipPasteAnchorGet() const;
    // The edges of the drop outline a cell lies on (bits 1 left, 2 top, 4 right, 8 bottom).
    int DropOutlineEdgesGet(LONG nColNo, LONG nRowNo) const;
    void PaintDropOutline(CDC& dc, const RECT& rcCell, int nEdges);

    // ---- what the cells ask of the grid (CExtGridWndCells.cpp). A cell offers each of its
    // hooks to the counterpart here first; the defaults answer not handled (false, null or
    // (-1, -1)) and, for a change about to be made, allowed. A grid customises its cells by
    // overriding these.
    friend class CExtGridCell;
    friend class CExtGridInplaceEdit;
    // Cells whose own operations ask these hooks before they do their work.
    friend class CExtGridCellVariant;
    friend class CExtGridCellUpDownColorPart;
    friend class CExtGridCellUpDownFontWeight;
    friend class CExtGridCellFile;
    friend class CExtGridCellComboBox;
    friend class CExtGridCellDropListComboBox;
    friend class CExtGridCellBool;
    friend class CExtGridCellButton;
    friend class CExtGridCellHyperLink;
    friend class CExtGridCellProgress;
    friend class CExtGridCellSlider;
    friend class CExtGridCellInplaceSlider;
    friend class CExtGridCellHeaderFilter;
    friend class CExtGridCellSystemNumberCurrencyBase;
    // The shared steps the cells take through these hooks.
    friend bool GridCellStepHookAnswered(GridCellStepHook nHook, CExtGridCell& cell, CExtGridBaseWnd& wnd,
                                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool& bResult);
    friend GridCellPopupChoice GridCellPopupChoiceStart(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                                        CExtGridCellPopupTrack& track, int& nSel,
                                                        CString& strItem);
    friend void GridCellPopupChoiceCommitted(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                             CExtGridCellPopupTrack& track);
    friend struct CExtGridCellValueHooks;
    // The key that ended the last in-place edit (0 when none did: focus loss, cancel).
    UINT m_nLastEditorKey = 0;
    virtual bool OnGridCellQueryEnabledIncrement(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType, bool& bResult);
    virtual bool OnGridCellQueryEnabledDecrement(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType,
                                                 INT nRowType, bool& bResult);
    virtual bool OnGridCellValueIncrement(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                          bool& bResult);
    virtual bool OnGridCellValueDecrement(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                          bool& bResult);
    virtual bool OnGridCellGetToolTipText(CExtGridCell& cell, const CExtGridHitTestRecord& htInfo, CString& strText);
    // The default keeps an editor of a cell in the scrollable data area inside the client area.
    virtual void OnGridCellInplaceControlAdjustRect(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo,
                                                    LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                    INT nRowType, RECT& rcEditor);
    virtual HWND OnGridCellInplaceControlCreate(CExtGridCell& cell, CWnd* pWndParent, LONG nVisibleColNo,
                                                LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                                INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                                const RECT& rcEditor);
    virtual bool OnGridCellInplaceControlWindowProc(CExtGridCell& cell, LRESULT& lResult, UINT message,
                                                    WPARAM wParam, LPARAM lParam, HWND hWndEditor,
                                                    LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                    LONG nRowNo, INT nColType, INT nRowType);
    virtual bool OnGridCellInplaceControlPreTranslateMessage(CExtGridCell& cell, MSG* pMsg, HWND hWndEditor,
                                                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                             LONG nRowNo, INT nColType, INT nRowType);
    virtual bool OnGridCellInplaceControlTextChanging(CExtGridCell& cell, HWND hWndEditor, LONG nColNo,
                                                      LONG nRowNo, INT nColType, INT nRowType, LPCSTR lpszTextOld,
                                                      LPCSTR lpszTextNew);
    virtual bool OnGridCellInplaceControlDateTimeChanging(CExtGridCell& cell, HWND hWndEditor, LONG nColNo,
                                                          LONG nRowNo, INT nColType, INT nRowType,
                                                          const COleDateTime& dtOld, const COleDateTime& dtNew);
    virtual bool OnGridCellInplaceControlDurationChanging(CExtGridCell& cell, HWND hWndEditor, LONG nColNo,
                                                          LONG nRowNo, INT nColType, INT nRowType,
                                                          const COleDateTimeSpan& spanOld,
                                                          const COleDateTimeSpan& spanNew);
    virtual bool OnGridCellInplaceControlHotKeyChanging(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                                        INT nColType, INT nRowType, DWORD dwHotKeyOld,
                                                        DWORD dwHotKeyNew);
    virtual bool OnGridCellInplaceControlSliderChanging(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                                        INT nColType, INT nRowType, INT nPosOld, INT nPosNew);
    virtual bool OnGridCellInplaceControlIPAddressChanging(CExtGridCell& cell, HWND hWndEditor, LONG nColNo,
                                                           LONG nRowNo, INT nColType, INT nRowType,
                                                           DWORD dwAddressOld, DWORD dwAddressNew);
    // The value-changed counterparts: the defaults hand the value on to the matching applied hook
    // below (a slider's position to the integer one).
    virtual void OnGridCellInplaceControlDateTimeChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo,
                                                         LONG nRowNo, INT nColType, INT nRowType,
                                                         const COleDateTime& dt, bool bApply);
    virtual void OnGridCellInplaceControlDurationChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo,
                                                         LONG nRowNo, INT nColType, INT nRowType, double lfDays,
                                                         bool bApply);
    virtual void OnGridCellInplaceControlHotKeyChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                                       INT nColType, INT nRowType, DWORD dwHotKey, bool bApply);
    virtual void OnGridCellInplaceControlSliderChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                                       INT nColType, INT nRowType, INT nPos, bool bApply);
    virtual void OnGridCellInplaceControlIPAddressChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo,
                                                          LONG nRowNo, INT nColType, INT nRowType, DWORD dwAddress,
                                                          bool bApply);
    // The default hands the text on to OnInplaceTextApplied.
    virtual void OnGridCellInplaceControlTextChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                                     INT nColType, INT nRowType, LPCSTR lpszText, bool bApply);
    // A cell took a value from its in-place editor. With bCommit the defaults report it as an edit
    // committed (OnCellEditCommitted with the same cell, place and editor); without it they do
    // nothing. An override sees every value its editors hand over, committed or not.
    virtual void OnInplaceTextApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo, INT nColType,
                                      INT nRowType, LPCSTR lpszText, bool bCommit);
    virtual void OnInplaceDateTimeApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                          INT nColType, INT nRowType, const COleDateTime& dt, bool bCommit);
    virtual void OnInplaceDurationApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                          INT nColType, INT nRowType, double lfDays, bool bCommit);
    virtual void OnInplaceHotKeyApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo, INT nColType,
                                        INT nRowType, DWORD dwHotKey, bool bCommit);
    virtual void OnInplaceIntegerApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, INT nValue, bool bCommit);
    virtual void OnInplaceIPAddressApplied(CExtGridCell* pCell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                           INT nColType, INT nRowType, DWORD dwAddress, bool bCommit);
    // The default: read-only from the cell's style, the text colour from OnQueryCellTextColorEx.
    virtual void OnGridCellInplaceControlQueryAppearance(CExtGridCell& cell, HWND hWndEditor, LONG nColNo,
                                                         LONG nRowNo, INT nColType, INT nRowType, bool& bReadOnly,
                                                         bool& bSecond, COLORREF& clrBack, COLORREF& clrText);
    virtual CSize OnGridCellPopupListBoxQueryItemExtraSpace(CExtGridCell& cell, CExtGridCellPopupTrack& track,
                                                            LONG nItemNo);
    virtual CSize OnGridCellPopupListBoxQueryMinSize(CExtGridCell& cell, CExtGridCellPopupTrack& track,
                                                     CExtPopupListBoxMenuWnd* pPopup);
    virtual CSize OnGridCellPopupListBoxQueryMaxSize(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                                     CExtGridCellPopupTrack& track);
    virtual CSize OnGridCellPopupListBoxCalcSize(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                                 CExtGridCellPopupTrack& track);
    virtual bool OnGridCellPopupListBoxInitContent(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                                   CExtGridCellPopupTrack& track);
    virtual bool OnGridCellPopupListBoxSelChange(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                                 CExtGridCellPopupTrack& track);
    virtual bool OnGridCellPopupListBoxSelEndOK(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                                CExtGridCellPopupTrack& track);
    virtual bool OnGridCellPopupListBoxSelEndCancel(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                                    CExtGridCellPopupTrack& track);
    virtual bool OnGridCellPopupListBoxClose(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                             CExtGridCellPopupTrack& track);
    virtual bool OnGridCellPopupListBoxItemClick(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                                 CExtGridCellPopupTrack& track);
    virtual bool OnGridCellPopupListBoxItemDraw(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                                CExtGridCellPopupTrack& track, LPDRAWITEMSTRUCT pDIS);
    virtual bool OnGridCellPopupListBoxItemMeasure(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                                   CExtGridCellPopupTrack& track, LPMEASUREITEMSTRUCT pMIS);
    // A cell button the grid handles itself: true ends the cell's own click.
    virtual bool OnCellButtonHook(CExtGridCell& cell, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                                  LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                  INT nRowType);
    // A cell's button state, asked of the grid first (CExtGridWndCellButtons.cpp): true when the
    // grid answered; bResult is then whether the button exists, and the outs the grid wrote (the
    // cell cleared them before) stand. The default answers nothing.
    virtual bool OnCellQueryButtonInfo(INT nButtonType, CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType,
                                       INT nRowType, bool* pbEnabled, bool* pbPressed, bool* pbStayPressed,
                                       UINT* pnRepeatInterval, bool& bResult);
    // Each repeat of a held cell button, asked of the grid first, with the pointer on the button
    // or off it: true when the grid handled it (the cell then steps nothing). The default
    // handles nothing.
    virtual bool OnCellButtonRepeatHook(CExtGridCell& cell, INT nButtonType, bool bInside, ULONG nRepeatCount,
                                        const RECT& rcButton, const RECT& rcCellExtra, const RECT& rcCell,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
    // The press-track-release cycle of a cell button under the record's point: pressed while
    // the pointer is over it, repeated on the cell's interval, a release over it is a click.
    // False when the cell shows no such button or it is disabled.
    virtual bool CellButtonTrack(CExtGridCell* pCell, CExtGridHitTestRecord htInfo);
    // After the user changed a cell (a check mark, a spin step) or committed an edit: the
    // default repaints the cell.
    virtual void OnCellChangedByUser(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
    // A user's click or key changed a cell's check mark (nState 0 clear, 1 checked, 2
    // indeterminate); the default does nothing.
    virtual void OnCellCheckChanged(CExtGridCell& cell, INT nState, LONG nColNo, LONG nRowNo, INT nColType,
                                    INT nRowType, const RECT& rcCellExtra, const RECT& rcCell);
    // The cell rectangle (where a cell's popup goes) and the whole rectangle, both of the merged
    // range for a merged cell, in client coordinates; false when the cell is not shown.
    virtual bool GetCellRects(LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, RECT& rcCell,
                              RECT& rcCellExtra) const;

public:
    // ---- in-place activation (CExtGridWndInplace.cpp)
    // Starts the cell's editor over the control rectangle (empty: the cell's own) and runs it
    // modally until it goes. With bReplaceActive an editor already open is destroyed and the new
    // one goes on in the loop that runs already (true at once); without it an open editor makes
    // the answer false. The start text is typed into the new editor. True when an editor ran or
    // the cell's drop-down opened instead.
    bool InplaceActivate(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                         INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcInplaceControl,
                         bool bReplaceActive, LPCSTR lpszStartText, HWND hWndParent) override;
    // The loop's message filter, asked first for each waiting message: true takes it (and with
    // bRemove it is taken from the queue). The default takes nothing.
    virtual bool InplaceFilterMessage(MSG& msg, bool& bRemove, CExtGridCell& cell, HWND hWndEditor,
                                      LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                      INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                      const RECT& rcInplaceControl);
    // The cell whose editor is active (-1, -1 when none): the next editor started while it is
    // still open reads it as the cell it replaces.
    LONG InplaceEditingColumnGet() const { return m_nEditingColNo; }
    LONG InplaceEditingRowGet() const { return m_nEditingRowNo; }
    // Records the key that ended an edit (Enter, Escape, an arrow; 0 for none).
    void InplaceEndKeySet(UINT nKey) { m_nLastEditorKey = nKey; }
    // True while an activation's editing loop runs: an editor that ends leaves the handle to
    // the loop, and an edit started meanwhile replaces the ending editor in that loop.
    bool InplaceLoopRunning() const { return m_bInplaceLoop; }
    UINT InplaceEndKeyGet() const { return m_nLastEditorKey; }
    // The cell under in-place editing, process-wide (null when none); a cell clears it when it
    // is destroyed.
    static CExtGridCell* g_pCellInplaceEditing;

protected:
    // The loop's clipboard and editing shortcuts for a keyboard message the loop took from the
    // queue: true when it was one (and is handled).
    bool InplaceShortcut(const MSG& msg, CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo,
                         LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                         const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcControl);
    LONG m_nEditingColNo = -1, m_nEditingRowNo = -1;
    bool m_bInplaceLoop = false;
};
