// CExtDurationWnd: a time span edited as a row of fields (days, hours, minutes, seconds)
// separated by labels, with a spin button. One field is selected at a time; digits, the arrow
// keys, the spin button, the wheel and pasted numbers change it. Every change is announced to
// the notification window with the registered g_nMsgChangingNotification before (it may
// refuse) and after it happens.
//
// The date-time editor and the latitude/longitude editor derive from it and reuse the field
// records, the selection, the layout, the painting and the input handling.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>
#include <framework/datetime.h>

#include "ExtAnimation.h"
#include "ExtPaintManager.h"

#include <vector>

class CExtDurationWnd : public CWnd, public CExtAnimationSingleton, public CExtPmOwnBackgroundQuery
{
    DECLARE_DYNCREATE(CExtDurationWnd)
public:
    CExtDurationWnd();
    ~CExtDurationWnd() override;
    static UINT g_nMsgChangingNotification;

    // Field types; 10 and up are free for derived editors.
    enum e_item_type_t
    {
        label = 0,
        year = 1,
        month = 2,
        day = 3,
        hour = 4,
        minute = 5,
        second = 6,
        designator = 7,
        month_short_name = 8,
        month_long_name = 9,
    };

    // One field or label of the row.
    struct ITEM_INFO
    {
        int m_nType = label;
        CString m_strText;
        int m_nValue = 0;
        RECT m_rcRect = {0, 0, 0, 0};
        BYTE m_nFlags = 0x03;                    // bit 0 visible, bit 1 prefix label
        std::vector<ITEM_INFO*> m_arrLabels;     // a field's prefix and suffix labels (not owned)

        bool IsVisible() const { return (m_nFlags & 0x01) != 0; }
        void SetVisible(bool bVisible)
        {
            m_nFlags = static_cast<BYTE>(bVisible ? (m_nFlags | 0x01) : (m_nFlags & ~0x01));
        }
        bool IsPrefix() const { return (m_nFlags & 0x02) != 0; }
        bool IsLabel() const { return m_nType == label; }
    };

    // The record of a change notification (wParam); 32 bytes, packed as the receivers read it.
#pragma pack(push, 4)
    struct CHANGING_NOTIFICATION_DATA
    {
        BYTE m_bFinal;          // 0 before the change (may be refused), 1 after it
        BYTE m_arrMargins[3];
        LPARAM m_lParamCookie;
        double m_dOldValue;
        int m_nOldStatus;
        double m_dNewValue;
        int m_nNewStatus;
    };
#pragma pack(pop)

    // Hit-test codes.
    enum e_hit_test_t
    {
        __EDWH_NOWHERE = 0,
        __EDWH_ITEMS = 1,
        __EDWH_BUTTON_AREA = 2,
        __EDWH_DROPDOWN = 3,
        __EDWH_SPIN_UP = 4,
        __EDWH_SPIN_DOWN = 5,
    };
    // Hot parts: even codes pressed buttons, odd codes hot buttons.
    enum e_hot_part_t
    {
        __EDWHP_NONE = 0,
        __EDWHP_ITEMS = 1,
        __EDWHP_DROPDOWN_PRESSED = 2,
        __EDWHP_DROPDOWN_HOT = 3,
        __EDWHP_SPIN_UP_PRESSED = 4,
        __EDWHP_SPIN_UP_HOT = 5,
        __EDWHP_SPIN_DOWN_PRESSED = 6,
        __EDWHP_SPIN_DOWN_HOT = 7,
    };

    // ---- value ------------------------------------------------------------------------
    COleDateTimeSpan GetDuration() const { return m_dtSpan; }
    void SetDuration(const COleDateTimeSpan& dtSpan);
    void SetDurationSeconds(int nSeconds);
    void SetMaximum(int nSeconds) { m_nMaximum = nSeconds; }
    int GetMaximum() const { return m_nMaximum; }
    void SetCarryMode(bool bCarry);
    bool IsCarryMode() const { return (m_nStateFlags & 0x80) != 0; }
    void SetReadOnly(bool bReadOnly);
    bool IsReadOnly() const { return (m_nOptionFlags & 0x01) != 0; }
    void SetAlignment(int nAlignment);
    int GetAlignment() const { return m_nAlignment; }
    void SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBackground; }
    // The frame painters ask for the background the editor keeps (-1: the theme's).
    COLORREF PmGetOwnBackground() const override { return m_clrBackground; }
    void SetTextColor(COLORREF clr);
    COLORREF GetTextColor() const { return m_clrText; }
    void SetNotificationWindow(HWND hWnd) { m_hWndNotification = hWnd; }
    void SetNotificationCookie(LPARAM lParam) { m_lParamCookie = lParam; }
    void SetAutoDelete(bool bAutoDelete)
    {
        m_nAutoDelete = static_cast<BYTE>(bAutoDelete ? (m_nAutoDelete | 0x01) : (m_nAutoDelete & ~0x01));
    }

    // ---- fields -----------------------------------------------------------------------
    void ShowItem(int nType, bool bShow, bool bRedraw = true);
    bool IsItemVisible(int nType) const;
    ITEM_INFO* FindItem(int nType) const;
    bool IsFirstVisibleItem(const ITEM_INFO* pII) const;
    bool IsLastVisibleItem(const ITEM_INFO* pII) const;
    ITEM_INFO* ItemFromPoint(POINT ptClient) const;
    int GetItemIndex(const ITEM_INFO* pII) const;
    ITEM_INFO* GetSelectedItem() const { return m_pSelectedItem; }
    ITEM_INFO* GetTypingItem() const { return m_pTypingItem; }
    const std::vector<ITEM_INFO*>& GetItems() const { return m_arrItems; }
    bool SelectFirstItem();
    bool SelectLastItem();
    bool SelectNextItem(ITEM_INFO* pII);
    bool SelectPrevItem(ITEM_INFO* pII);
    void UpdateDurationWnd(bool bRecalc, bool bImmediate);

    // ---- window state (read by tests and derived editors) -----------------------------
    BYTE GetStateFlags() const { return m_nStateFlags; }
    int GetHotPart() const { return m_nHotPart; }
    int GetSpinDirection() const { return m_nSpinDirection; }
    RECT GetDropDownRect() const { return m_rcDropDown; }
    RECT GetSpinUpRect() const { return m_rcSpinUp; }
    RECT GetSpinDownRect() const { return m_rcSpinDown; }
    RECT GetButtonAreaRect() const { return m_rcButtonArea; }
    void ShowSpinButton(bool bShow);

    // ---- overridables -----------------------------------------------------------------
    virtual bool Create(CWnd* pParentWnd, const RECT& rcWnd, UINT nDlgCtrlID = UINT(-1),
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP,
                        CCreateContext* pContext = nullptr);
    virtual bool IsSpinButtonVisible() const;
    virtual bool IsDropDownButtonVisible() const;
    virtual ITEM_INFO* AddItemYear(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr);
    virtual ITEM_INFO* AddItemMonth(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr);
    virtual ITEM_INFO* AddItemMonthShortName(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr);
    virtual ITEM_INFO* AddItemMonthLongName(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr);
    virtual ITEM_INFO* AddItemDay(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr);
    virtual ITEM_INFO* AddItemHour(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr);
    virtual ITEM_INFO* AddItemMinute(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr);
    virtual ITEM_INFO* AddItemSecond(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr);
    virtual ITEM_INFO* AddItemDesignator(LPCTSTR strPrefix = nullptr, LPCTSTR strSuffix = nullptr);
    virtual DWORD GetDurationStyle() const { return m_dwDurationStyle; }
    virtual DWORD ModifyDurationStyle(DWORD dwAdd, DWORD dwRemove = 0, bool bRedraw = true);
    virtual void StepItemValue(int nDelta);
    virtual void SetStatus(int nStatus);
    virtual int GetStatus() const { return m_nStatus; }
    virtual bool OnInitialize();
    virtual void RecalcLayout();
    virtual void UpdateItems();
    virtual void CancelTracking();
    virtual int HitTest(POINT ptClient) const;
    virtual void InitItems();
    virtual void UpdateLabelVisibility(ITEM_INFO* pII);
    virtual void PaintContent(CDC& dc, const RECT& rc);
    virtual void PaintBackground(CDC& dc, const RECT& rc);
    virtual void PaintFrame(CDC& dc, const RECT& rc);
    virtual SIZE GetBorderSize() const { return SIZE{2, 2}; }
    virtual int GetSpinButtonWidth() const;
    virtual int GetDropDownButtonWidth() const;
    virtual RECT GetItemMargins(const ITEM_INFO* pII) const;
    virtual CString GetItemText(const ITEM_INFO* pII) const;
    virtual CString GetTimeSeparator() const;
    virtual CString GetDateSeparator() const;
    virtual CString GetHourLeadingZero() const;
    virtual CString GetDayLeadingZero() const;
    virtual CString GetMonthLeadingZero() const;
    virtual CString GetCenturyFormat() const;
    virtual CString GetAmDesignator() const;
    virtual CString GetPmDesignator() const;
    virtual CString GetTimeMarkerPosition() const;
    virtual COLORREF GetItemBkColor(const ITEM_INFO* pII) const;
    virtual COLORREF GetItemTextColor(const ITEM_INFO* pII) const;
    virtual HFONT GetFont() const;
    virtual bool HasFocus() const;
    virtual void SelectItem(ITEM_INFO* pII);
    virtual void OnItemSelected() {}
    virtual void OnTypingFinished() {}
    virtual void OnNextItem(ITEM_INFO* pII) { SelectNextItem(pII); }
    virtual SIZE CalcIdealSize() const;
    virtual bool OnValueChanging(const COleDateTimeSpan& dtOld, const COleDateTimeSpan& dtNew);
    virtual void OnValueChanged(const COleDateTimeSpan& dtOld, const COleDateTimeSpan& dtNew);
    virtual void OnDigitTyped(int nDigit);
    virtual bool OnDropDown() { return false; }
    virtual HWND GetNotificationWindow() const;

    // The locale's value of an item, read whole.
    static CString QueryLocaleText(LCTYPE lcType);
    // The leading decimal number of a text, saturated at the int range (0 without digits).
    static int LeadingNumber(const char* strText);
    // The clipboard's text (Unicode converted to the thread's code page when offered), or
    // false when there is none.
    static bool ReadClipboardText(HWND hWndOwner, CString& strText);
    // Places the text on the clipboard as CF_TEXT; false when the clipboard refused it.
    static bool WriteClipboardText(HWND hWndOwner, LPCTSTR strText);

    // The animation site and client.
    HWND GetSiteWindow() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    void OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind) override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;

    // Keys of the base editor; true when handled.
    virtual bool OnDurationKeyDown(UINT nChar);
    // Enter and Esc on the parent dialog.
    void PressDialogDefaultButton();
    void PressDialogCancelButton();
    // The clipboard keys: Ctrl+C / Ctrl+Insert copy, Ctrl+V / Shift+Insert paste.
    virtual void OnPasteNumber(const CString& strText);
    void CopySelectedItemText(bool bRemoveSpaces);

    bool OnMouseButton(UINT message, POINT pt);
    bool OnHoverTrack(POINT pt, bool bSkipActiveTest);
    void ChangeHotPart(int nNewHotPart, int nKind);
    void ResetAnimation();
    // The new total of a change, checked against the maximum before it is set (the total is
    // worked out in 64 bits, so no change wraps around).
    bool ApplyTotalSeconds(long long nTotal);
    long long TotalSeconds() const;
    static bool RegisterDurationWndClass();
    ITEM_INFO* AddItem(int nType, LPCTSTR strPrefix, LPCTSTR strSuffix);
    ITEM_INFO* OwnerOf(const ITEM_INFO* pLabel) const;

    HFONT m_hFont = nullptr;
    LPARAM m_lParamCookie = 0;
    HWND m_hWndNotification = nullptr;
    BYTE m_nStateFlags = 0x60;
    BYTE m_nOptionFlags = 0;
    DWORD m_dwDurationStyle = 0;
    int m_nHotPart = 0;
    int m_nSpinDirection = 0;
    RECT m_rcDropDown = {0, 0, 0, 0};
    RECT m_rcSpinUp = {0, 0, 0, 0};
    RECT m_rcSpinDown = {0, 0, 0, 0};
    RECT m_rcButtonArea = {0, 0, 0, 0};
    ITEM_INFO* m_pSelectedItem = nullptr;
    ITEM_INFO* m_pTypingItem = nullptr;
    COleDateTimeSpan m_dtSpan;
    int m_nMaximum = 0x7FFFFFFE;
    std::vector<ITEM_INFO*> m_arrItems;
    COLORREF m_clrBackground = COLORREF(-1);
    COLORREF m_clrText = COLORREF(-1);
    int m_nStatus = 0;
    int m_nAlignment = 0;
    BYTE m_nAutoDelete = 0;
};
