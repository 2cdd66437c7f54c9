// CExtPopupInplaceDatePicker: the month calendar inside a popup menu. It never takes the
// activation, fills itself through a callback or the registered message
// g_nMsgPopupDatePickerInitContent when it is created, and deletes itself with its window.
// CExtPopupDatePickerMenuWnd is the control menu that hosts it: it sizes itself after the
// calendar's months, routes the calendar's selection notifications through its callback or on
// to its command receiver, lets clicks on the calendar and on its month/year list through and
// keeps wheel turns away from the calendar.
#pragma once

#include <framework/framework.h>

#include "CExtDatePickerWnd.h"
#include "CExtPopupControlMenuWnd.h"

class CExtPopupInplaceDatePicker : public CExtDatePickerWnd
{
    DECLARE_DYNCREATE(CExtPopupInplaceDatePicker)
public:
    // The selection callback gets the notification's record (the message's wParam); true:
    // handled. The init-content callback gets the new calendar; true: filled.
    typedef bool (*pCbDatePickerSelection)(LPVOID pSelectionNotification, LPVOID pCookie);
    typedef bool (*pCbInitDatePickerContent)(CExtDatePickerWnd& wndDatePicker, LPVOID pCookie);

    CExtPopupInplaceDatePicker();
    ~CExtPopupInplaceDatePicker() override;
    static UINT g_nMsgPopupDatePickerInitContent;

    pCbInitDatePickerContent m_pCbInitDatePickerContent = nullptr;
    LPVOID m_pInitDatePickerCookie = nullptr;
    pCbDatePickerSelection m_pCbDatePickerSelection = nullptr;
    LPVOID m_pDatePickerSelectionCookie = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CExtPopupDatePickerMenuWnd : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupDatePickerMenuWnd)
public:
    explicit CExtPopupDatePickerMenuWnd(LPARAM lParamCookie = 0, int nMonthsHorizontal = 1, int nMonthsVertical = 1,
                                        DWORD dwDatePickerWindowStyle = 0x52000000,
                                        DWORD dwDatePickerStyle = 0x1E17);
    ~CExtPopupDatePickerMenuWnd() override;

    // Stores the calendar's parameters and sizes the child after its months.
    virtual void SetDatePickerParams(LPARAM lParamCookie, int nMonthsHorizontal, int nMonthsVertical,
                                     DWORD dwDatePickerWindowStyle, DWORD dwDatePickerStyle);

    HWND CreateChildControl(const RECT& rcChild) override;
    void AdjustClientForBorders(RECT& rcMargins) const override;
    bool OnTranslateMouseClickEvent(UINT message, int x, int y, bool* pbPassOn) override;
    bool OnTranslateMouseMoveEvent(UINT message, int x, int y, bool* pbPassOn) override;
    bool OnTranslateMouseWheelEvent(UINT message, const MOUSEHOOKSTRUCT* pMHS, bool* pbPassOn) override;

    // The calendar while the popup is open, null otherwise.
    CExtPopupInplaceDatePicker* GetDatePicker() const;

    CExtDatePickerWnd::SELECTION_INFO* m_pExternalSelectionInfo = nullptr;
    LPARAM m_lParamCookie;
    int m_nMonthsHorizontal, m_nMonthsVertical;
    DWORD m_dwDatePickerWindowStyle;
    DWORD m_dwDatePickerStyle;
    CExtPopupInplaceDatePicker::pCbDatePickerSelection m_pCbDatePickerSelection = nullptr;
    LPVOID m_pDatePickerSelectionCookie = nullptr;
    CExtPopupInplaceDatePicker::pCbInitDatePickerContent m_pCbInitDatePickerContent = nullptr;
    LPVOID m_pInitDatePickerCookie = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Whether a mouse event over a window lets it through to the calendar or its list.
    bool PassesToPicker(HWND hUnder) const;
};
