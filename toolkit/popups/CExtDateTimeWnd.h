// CExtDateTimeWnd: a calendar date and a time of day edited as a row of fields (year, month as
// a number or a short or long name, day, hour, minute, second, AM/PM designator) in the order
// of the user's locale, with a spin button and a drop-down button that opens a one-month
// calendar. Changes are announced with the registered g_nMsgChangingNotification, in the
// duration editor's record, before (may be refused) and after they happen.
#pragma once

#include <framework/framework.h>
#include "CExtDurationWnd.h"

class CExtDatePickerWnd;

class CExtDateTimeWnd : public CExtDurationWnd
{
    DECLARE_DYNCREATE(CExtDateTimeWnd)
public:
    CExtDateTimeWnd();
    ~CExtDateTimeWnd() override;
    static UINT g_nMsgChangingNotification;

    // Display modes: which fields show (0 date and time, 1 time, 2 date with the month's
    // number, 3 and 4 with its short and long name, 5 and 6 these with the time). Time
    // formats: 0 twelve-hour, 1 twenty-four-hour, 2 as the locale says.

    COleDateTime GetDateTime() const;
    void SetDateTime(const COleDateTime& dt, bool bClearBlanks = true, bool bImmediate = true);
    void SetDateTimeParts(int nYear, int nMonth, int nDay, int nHour, int nMinute, int nSecond,
                          bool bClearBlanks = true, bool bImmediate = true);
    void SetMode(int nMode);
    int GetMode() const { return m_nMode; }
    void SetTimeFormat(int nTimeFormat);
    int GetTimeFormat() const { return m_nTimeFormat; }
    // The range (a bound that is not valid means the calendar's first or last day).
    void SetRange(const COleDateTime& dtMin, const COleDateTime& dtMax);
    // Bits 0-6: blank year, month, day, hour, minute, second, designator; bit 7: advance to
    // the next field when a field is complete.
    BYTE GetBlankFlags() const { return m_nBlankFlags; }
    void SetBlankFlags(BYTE nFlags);
    void SetDatePickerStyle(DWORD dwStyle) { m_dwDatePickerStyle = dwStyle; }
    void ShowDropDownButton(bool bShow);

    static int DaysInMonth(int nYear, int nMonth);

    virtual void ApplyMode();
    virtual DWORD GetDatePickerStyle() const { return m_dwDatePickerStyle; }
    virtual bool SyncItemsFromValue(bool bImmediate);
    virtual bool Is24HourFormat() const;
    virtual bool OnDateTimeChanging(const COleDateTime& dtOld, const COleDateTime& dtNew);
    virtual void OnDateTimeChanged(const COleDateTime& dtOld, const COleDateTime& dtNew);
    virtual void GetRange(COleDateTime* pMin, COleDateTime* pMax) const;

    bool IsDropDownButtonVisible() const override;
    ITEM_INFO* AddItemYear(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr) override;
    ITEM_INFO* AddItemMonth(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr) override;
    ITEM_INFO* AddItemMonthShortName(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr) override;
    ITEM_INFO* AddItemMonthLongName(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr) override;
    ITEM_INFO* AddItemDesignator(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr) override;
    void StepItemValue(int nDelta) override;
    void SetStatus(int nStatus) override;
    int GetStatus() const override { return static_cast<int>(m_dtValue.GetStatus()); }
    bool OnInitialize() override;
    void UpdateItems() override;
    void InitItems() override;
    CString GetItemText(const ITEM_INFO* pII) const override;
    void OnItemSelected() override;
    void OnTypingFinished() override;
    void OnDigitTyped(int nDigit) override;
    bool OnDropDown() override;

    // The locale's date order ("0" month first, "1" day first, "2" year first) and time
    // format ("0" twelve-hour).
    virtual CString GetDateOrder() const;
    virtual CString GetLocaleTimeFormat() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    bool OnDurationKeyDown(UINT nChar) override;
    void OnPasteNumber(const CString& strText) override;

    // The blank bit of a field type (0 for types without one).
    static BYTE BlankBitOf(int nType);
    void OnInitDatePickerContent(CExtDatePickerWnd* pPicker);
    void OnDatePickerSelection(LPARAM lParamNotification);
    void SetHomeEnd(bool bEnd);
    bool SendDateTimeNotification(bool bFinal, const COleDateTime& dtOld, const COleDateTime& dtNew);

    int m_nMode = 0;
    int m_nTimeFormat = 2;
    COleDateTime m_dtValue;
    COleDateTime m_dtMin;
    COleDateTime m_dtMax;
    BYTE m_nBlankFlags = 0;
    DWORD m_dwDatePickerStyle = 0x1E1F;
};
