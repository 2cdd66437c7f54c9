// CExtGridCellDateTime: a point in time (an OLE date with its status) shown in the locale's
// formats: date, time or both, with chosen fields hidden and a 12-hour, 24-hour or locale
// clock. Its drop-down button opens a date picker; it is edited in the field-based date-time
// editor. The locale is the one the cell shows dates in: the resource manager's when it imposes
// one, else the user's; text is read in that same locale.
#pragma once

#include <framework/framework.h>
#include "ExtGridCellOverrides.h"
#include "CExtGridCellEx.h"

#include <CExtDatePickerWnd.h>

class CExtGridCellDateTime : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellDateTime)
public:
    explicit CExtGridCellDateTime(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellDateTime() override;

    // 0 date and time, 1 time only, 2 date only.
    INT ModeGet() const { return m_nMode; }
    void ModeSet(INT nMode) { m_nMode = nMode; }
    // 0 12-hour, 1 24-hour, 2 as the locale says.
    INT ClockGet() const { return m_nClock; }
    void ClockSet(INT nClock) { m_nClock = nClock; }

    COleDateTime ValueGet() const { return m_dt; }
    bool ValueSet(const COleDateTime& dt);
    bool ValueSetParts(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond);
    // Removes a field (a run of the letter in either case) with its separator from a format.
    static void RemoveFormatField(CString& strFormat, CHAR chLetter, LPCSTR lpszSeparator);
    // The locale texts are read in and the locale the cell reads dates in.
    static LCID DateLocaleGet();
    // One day on or back: the step is taken on the linear time (dates before 1899-12-30 keep
    // their time of day as a positive fraction).
    static DATE DateStep(DATE dt, double lfDays);

    // Field indexes: 0 year, 1 month, 2 day, 3 hour, 4 minute, 5 second, 6 designator, 7 and 8
    // further date fields of the editor.
    virtual bool IsFieldVisible(INT nField) const;
    virtual bool OnPopupDatePickerInit(CExtDatePickerWnd& wndDatePicker);
    virtual bool OnPopupDatePickerSelect(const CExtDatePickerWnd::SELECTION_NOTIFICATION* pNotification);
    virtual DWORD DatePickerStyleGet() const;
    virtual bool OnValueChanging(const COleDateTime& dtOld, const COleDateTime& dtNew);
    virtual bool OnValueChanged(const COleDateTime& dtOld, const COleDateTime& dtNew);

    // Stored form: the CExtGridCellEx part, the status (32 bits) and the date, the mode, the clock.
    EXT_GRID_CELL_VALUE_OVERRIDES
    EXT_GRID_CELL_STEP_OVERRIDES
    EXT_GRID_CELL_EDITOR_CREATE_OVERRIDE
    // The drop-down button's request opens the popup date picker under the cell's right edge;
    // a picked day becomes the value's day. Other requests: the base list.
    bool TrackPopupListBox(CExtGridCellPopupTrack& track) override;
    bool OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor) override;
    void OnInplaceControlDateTimeChanged(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, const COleDateTime& dt, bool bApply) override;

protected:
    bool StepBy(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, double lfDays);
    bool StepEnabled(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool bUp);

    INT m_nMode = 0;
    INT m_nClock = 2;
    COleDateTime m_dt;
};
