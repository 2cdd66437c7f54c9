// CExtDatePickerWnd: the month calendar. It shows a grid of whole months (columns and rows of
// month blocks, each with a caption, the day names and six weeks of days), optionally "Today"
// and "None" buttons below them, and keeps a current date (its month is the top-left block),
// a selection (one day or a range, begin may lie after end) and the displayed range. The
// picker reports selection changes with the registered message g_nMsgSelectionNotification.
//
// Input: a click on a day selects it (a drag extends a range with style 0x2000), the arrows of
// the first and last block scroll a month (held: repeating), a click on a caption opens the
// month/year list, the keys move the selection; a picker hosted in a popup menu receives its
// keys through the control menu's retranslation message.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>
#include <framework/datetime.h>

#include "ExtAnimation.h"
#include "ExtPopupShadow.h"

#include <vector>

class CExtDatePickerWnd;

// The list of months and years that opens from a month caption: seven rows around a centre
// month, scrolled by holding the mouse above or below it.
class CExtDatePickerHeaderPopupWnd : public CWnd
{
public:
    CExtDatePickerHeaderPopupWnd(CExtDatePickerWnd* pPicker, bool bShadow);
    ~CExtDatePickerHeaderPopupWnd() override;

    // Item and window sizes from the picker's caption measuring font.
    void RecalcSize();
    // Creates the list centred on a screen rectangle (the pressed caption).
    bool CreateList(const RECT& rcCenterScreen, int nMonth, int nYear);
    // Hover and auto-scroll from the cursor's place.
    void TrackHover();
    // The row under a client point, -1 beside the rows.
    int ItemFromPoint(POINT ptClient) const;
    // The month and year shown in a row (false outside 100..9999).
    bool ItemDate(int nItem, int& nMonth, int& nYear) const;
    // The scroll period for a distance in pixels outside the list.
    static int ScrollPeriod(int nDistance);

    int m_nWindowWidth = 0, m_nWindowHeight = 0;
    int m_nItemWidth = 0, m_nItemHeight = 0;
    int m_nCenterMonth = 1, m_nCenterYear = 2000;
    int m_nHoverMonth = 0, m_nHoverYear = 0;
    int m_nItemCount = 7;
    CExtDatePickerWnd* m_pPicker;
    CExtWndShadow m_shadowPainter;
    CExtShadowCtrl m_shadowCtrl;
    BYTE m_nFlags = 0;          // bit 0 up timer running, bit 1 down timer running, bit 2 shadow wanted
    int m_nPeriodUp = 0, m_nPeriodDown = 0;

    // The list being tracked in this process (null when none).
    static CExtDatePickerHeaderPopupWnd* g_pTrackedList;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintList(CDC& dc);
    // The client area: the window less the frame and a hand-painted shadow.
    RECT ListClientRect() const;
    bool HandPaintedShadow() const;
    void StopTimer(int nId);
    void ArmTimer(int nId, int nPeriod);
    void ScrollCenter(int nMonths);
};

class CExtDatePickerWnd : public CWnd, public CExtAnimationSingleton
{
    DECLARE_DYNCREATE(CExtDatePickerWnd)
public:
    CExtDatePickerWnd();
    ~CExtDatePickerWnd() override;
    static UINT g_nMsgSelectionNotification;

    // The two dates a committed selection is copied into.
    struct SELECTION_INFO
    {
        COleDateTime m_dtBegin;
        COleDateTime m_dtEnd;
    };

    // The record of g_nMsgSelectionNotification (its address in wParam, the cookie in lParam).
    struct SELECTION_NOTIFICATION
    {
        COleDateTime m_dtBegin;
        COleDateTime m_dtEnd;
        HWND m_hWndDatePicker;
        LPARAM m_lParamCookie;
        BYTE m_nFlags;                 // bit 0 final, bit 1 close the host
        SELECTION_INFO* m_pExternalSelectionInfo;

        bool IsFinalSelection() const { return (m_nFlags & 0x01) != 0; }
        bool IsCloseHost() const { return (m_nFlags & 0x02) != 0; }
    };

    // One month block of six weeks.
    class MONTH_INFO : public CObject
    {
    public:
        class DATE_INFO : public CObject
        {
        public:
            DATE_INFO() { m_dt.SetStatus(COleDateTime::null); }
            void Paint(CDC& dc) const;

            RECT m_rcCell = {0, 0, 0, 0};
            COleDateTime m_dt;
            CExtDatePickerWnd* m_pPicker = nullptr;
            MONTH_INFO* m_pMonth = nullptr;
        };

        MONTH_INFO(CExtDatePickerWnd* pPicker, int nRow, int nColumn, int nMonth, int nYear, const RECT& rcBlock);
        // Places the header, the arrows, the caption, the day names and the cells.
        void RecalcLayout();
        // 4 previous arrow, 5 next arrow, 6 caption, 7 day names, 8 day grid, 0 elsewhere;
        // pDate gets the block's first day (6, 7) or the day under the point (8).
        int HitTest(POINT pt, COleDateTime* pDate) const;
        void Paint(CDC& dc) const;
        // The cell of a date, null when the block does not show it.
        const DATE_INFO* FindCell(const COleDateTime& dt) const;

        DATE_INFO m_arrDays[42];
        int m_nMonth, m_nYear;
        RECT m_rcScrollPrev = {0, 0, 0, 0}, m_rcScrollNext = {0, 0, 0, 0};
        RECT m_rcCaptionText = {0, 0, 0, 0}, m_rcHeader = {0, 0, 0, 0}, m_rcHeaderInner = {0, 0, 0, 0};
        RECT m_rcDaysGrid = {0, 0, 0, 0}, m_rcDayNames = {0, 0, 0, 0};
        CExtDatePickerWnd* m_pPicker;
        int m_nRow, m_nColumn;
        RECT m_rcBlock;

    protected:
        void BuildDays();
    };

    // Tracking states.
    enum e_tracking_t
    {
        TRACK_NONE = 0, TRACK_PREV_PRESSED = 1, TRACK_NEXT_PRESSED = 2, TRACK_NONE_PRESSED = 3,
        TRACK_NONE_HOT = 4, TRACK_TODAY_PRESSED = 5, TRACK_TODAY_HOT = 6, TRACK_DAYS = 7,
    };
    // Hit codes.
    enum e_hit_t
    {
        HT_NOTHING = 0, HT_BUTTON_NONE = 1, HT_BUTTON_TODAY = 2, HT_MONTHS = 3, HT_SCROLL_PREV = 4,
        HT_SCROLL_NEXT = 5, HT_CAPTION = 6, HT_DAY_NAMES = 7, HT_DAYS = 8,
    };

    // ---- virtual operations ----
    virtual bool OnDatePickerCreated();
    virtual void RecalcLayout();
    virtual void RebuildMonths();
    virtual void CancelTracking();
    virtual bool Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID = 0, int nColumns = 1, int nRows = 1,
                        int nMaxColumns = 1, int nMaxRows = 1,
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        DWORD dwDatePickerStyle = 0x1E17, CCreateContext* pContext = nullptr);
    virtual DWORD GetDatePickerStyle() const { return m_dwDatePickerStyle; }
    virtual DWORD ModifyDatePickerStyle(DWORD dwRemove, DWORD dwAdd = 0, bool bRedraw = true);
    virtual void UpdateDatePicker(bool bLayout, bool bRebuild, bool bRedraw);
    virtual bool IsDateSelected(const COleDateTime& dt) const;
    virtual bool EnsureVisible(const COleDateTime& dt, bool bRedraw = true);
    virtual void SetSelection(const COleDateTime& dtBegin, const COleDateTime& dtEnd, bool bNormalize = false,
                              bool bRedraw = true);
    virtual void GetSelection(COleDateTime& dtBegin, COleDateTime& dtEnd) const;
    virtual void GetDisplayedRange(COleDateTime& dtFirst, COleDateTime& dtLast) const;
    virtual void SetCurrentDate(const COleDateTime& dt, bool bRedraw = true);
    virtual COleDateTime GetCurrentDate() const { return m_dtCurrentDate; }
    virtual void SetDimensions(int nColumns, int nRows, int nMaxColumns, int nMaxRows, bool bRedraw = true);
    virtual void GetDimensions(SIZE* pConfigured, SIZE* pMaximum, SIZE* pActual) const;
    virtual CString GetMonthName(int nMonth) const;
    virtual int GetFirstDayOfWeek() const;
    virtual CString GetDayName(int nDay) const;
    virtual COleDateTime GetTodayDate() const;
    virtual HWND GetNotificationReceiver() const;
    virtual void PaintTodayFrame(CDC& dc, const RECT& rcCell) const;
    virtual void PaintDay(CDC& dc, const RECT& rcCell, const COleDateTime& dt, bool bAdjacentPainted,
                          bool bFrameToday, bool bOtherMonth, bool bToday, bool bSelected) const;
    virtual void PaintButtonsSeparator(CDC& dc, const RECT& rc) const;
    virtual CString GetButtonText(int nKind) const;
    virtual void PaintButton(CDC& dc, const RECT& rc, int nKind, LPCTSTR strText, bool bPressed, bool bHot,
                             HFONT hFont) const;
    virtual void PaintMonthHeaderBackground(CDC& dc, const MONTH_INFO& month) const;
    virtual void PaintMonthHeader(CDC& dc, const MONTH_INFO& month) const;
    virtual void PaintDayNames(CDC& dc, const MONTH_INFO& month) const;
    virtual void PaintDatePicker(CDC& dc, const RECT& rc);
    virtual void PaintBackground(CDC& dc, const RECT& rcClient, const RECT& rcMonths) const;
    virtual void PaintBorder(CDC& dc, const RECT& rc) const;
    virtual RECT GetMargins() const;
    virtual HFONT CreateCaptionMeasureFont() const;
    virtual HFONT CreateDayNumberFont() const;
    virtual HFONT CreateCaptionFont() const;
    virtual HFONT CreateDayNameFont() const;
    virtual int GetMonthSideInset() const { return m_nMonthSideInset; }
    virtual SIZE GetDayCellSize() const { return m_sizeDayCell; }
    virtual SIZE GetButtonSize() const { return m_sizeButton; }
    virtual SIZE GetScrollButtonSize() const { return m_sizeScrollButton; }
    virtual int GetCaptionHeight() const { return m_nCaptionHeight; }
    virtual int GetDayNamesHeight() const { return m_nDayNamesHeight; }
    virtual int GetButtonsAreaHeight() const { return m_nButtonsAreaHeight; }
    virtual SIZE GetMonthSize() const { return m_sizeMonth; }
    // Step 1 of the metrics on a DC.
    struct METRICS
    {
        SIZE sizeMonth, sizeDayCell, sizeButton, sizeScrollButton;
        int nCaptionHeight, nButtonsAreaHeight, nDayNamesHeight, nMonthSideInset;
    };
    virtual void CalcMetrics(CDC& dc, METRICS& m) const;
    virtual void CalcWindowSize(SIZE& size, int nColumns, int nRows);
    virtual HFONT GetDatePickerFont() const;
    virtual void ScrollMonths(int nStep, bool bStartRepeat);

    // ---- helpers ----
    void RecalcMetrics();
    static bool RegisterDatePickerClass();
    void ClearSelection(bool bRedraw = true);
    void SetCurrentDateYMD(int nYear, int nMonth, int nDay, bool bRedraw = true);
    MONTH_INFO* FindMonth(int nRow, int nColumn) const;
    MONTH_INFO* MonthFromPoint(POINT pt) const;
    int HitTest(POINT pt, COleDateTime* pDate = nullptr, MONTH_INFO** ppMonth = nullptr) const;
    int GetTrackingState() const { return m_nTrackingState; }
    const std::vector<MONTH_INFO*>& GetMonths() const { return m_arrMonths; }
    RECT GetMonthsAreaRect() const { return m_rcMonthsArea; }
    RECT GetInnerRect() const { return m_rcInner; }
    RECT GetButtonRect(int nKind) const { return nKind == 1 ? m_rcButtonNone : m_rcButtonToday; }
    // Sends a selection notification (bit 0 final, bit 1 close the host); false when the
    // picker's window is gone afterwards.
    bool SendSelectionNotification(BYTE nFlags);
    // Whether two dates count as the same (validity and day).
    static bool IsSameDay(const COleDateTime& a, const COleDateTime& b);
    // The date of the 1st of a month, or a null date outside the date range.
    static COleDateTime MakeDate(int nYear, int nMonth, int nDay);
    // Month arithmetic: months since January of year 0.
    static int MonthIndex(int nYear, int nMonth) { return nYear * 12 + nMonth - 1; }

    // Opens the month/year list on a block's caption and runs its loop.
    void TrackHeaderList(MONTH_INFO* pMonth);

    HWND GetSiteWindow() override { return m_hWnd; }
    void OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind) override;

    // Members.
    int m_nTrackingState = 0;
    DWORD m_dwDatePickerStyle = 0x1E17;
    SIZE m_sizeConfigured = {1, 1};
    SIZE m_sizeActual = {1, 1};
    SIZE m_sizeMaximum = {1, 1};
    RECT m_rcMonthsArea = {0, 0, 0, 0};
    RECT m_rcInner = {0, 0, 0, 0};
    RECT m_rcButtonNone = {0, 0, 0, 0};
    RECT m_rcButtonToday = {0, 0, 0, 0};
    std::vector<MONTH_INFO*> m_arrMonths;
    COleDateTime m_dtCurrentDate;
    COleDateTime m_dtSelBegin, m_dtSelEnd;
    COleDateTime m_dtDisplayedBegin, m_dtDisplayedEnd;
    BYTE m_nInternalFlags = 0;     // bit 0 created here, bit 1 cancelling, bit 2 layout running
    SIZE m_sizeMonth = {0, 0}, m_sizeDayCell = {0, 0}, m_sizeButton = {0, 0}, m_sizeScrollButton = {0, 0};
    int m_nCaptionHeight = 0, m_nButtonsAreaHeight = 0, m_nDayNamesHeight = 0, m_nMonthSideInset = 0;
    LPARAM m_lParamCookie = 0;
    HWND m_hWndNotificationReceiver = nullptr;
    SELECTION_INFO* m_pExternalSelectionInfo = nullptr;
    HFONT m_hFont = nullptr;
    BYTE m_nAutoDelete = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    virtual void OnMouseButton(UINT message, POINT pt);
    virtual void OnMouseTrack(POINT pt);
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    // Changes the tracking state; a change into or out of a pressed or hot button look is
    // animated.
    void SetTrackingState(int nState);
    void DeleteMonths();
    void ApplyExternalSelection();
    // A day cell under a point that may be chosen (its block's month, or any with 0x0200).
    bool IsChoosableDay(POINT pt, COleDateTime& dt) const;
};
