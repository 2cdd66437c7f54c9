// CExtBarDateFieldButton: a tool bar text field whose drop-down is a month calendar. It is
// always a combo field; its drop-down button opens a date-picker popup. The field keeps no
// date of its own: the calendar's selection notification goes to the customize site or, when
// no site takes it, on to the popup's command receiver (the bar's owner), which decides what
// the field shows.
#pragma once

#include <framework/framework.h>

#include "CExtBarTextFieldButton.h"
#include "CExtPopupInplaceDatePicker.h"

class CExtBarDateFieldButton : public CExtBarTextFieldButton
{
    DECLARE_DYNCREATE(CExtBarDateFieldButton)
public:
    explicit CExtBarDateFieldButton(int nTextFieldWidth = 100, CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                                    UINT nStyle = 0);
    ~CExtBarDateFieldButton() override;

    // The new calendar: the site may fill it; always handled.
    virtual bool OnPopupDatePickerInitContent(CExtDatePickerWnd& wndDatePicker);
    // The calendar's selection notification (its record): the site's answer, false without one.
    virtual bool OnPopupDatePickerSelection(LPVOID pSelectionNotification);

    CExtPopupMenuWnd* CreateDropDownPopup() override;
    CSize CalcDropDownSize() override { return CSize(0, 0); }
    CSize GetListItemMargins() const override { return CSize(0, 0); }
    bool OnPopupListBoxInitContent(CExtPopupInplaceListBox&) override { return false; }
    bool OnPopupListBoxSelChange(CExtPopupInplaceListBox&) override { return false; }
    bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox&) override { return false; }
    bool OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox&) override { return false; }
    bool OnPopupListBoxItemDraw(CExtPopupInplaceListBox&, LPDRAWITEMSTRUCT) override { return false; }
    bool OnPopupListBoxItemMeasure(CExtPopupInplaceListBox&, LPMEASUREITEMSTRUCT) override { return false; }

protected:
    static bool CbDatePickerSelection(LPVOID pSelectionNotification, LPVOID pCookie);
    static bool CbDatePickerInit(CExtDatePickerWnd& wndDatePicker, LPVOID pCookie);
};
