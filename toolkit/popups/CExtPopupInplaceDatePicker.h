// CExtPopupInplaceDatePicker: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPopupControlMenuWnd.h"

class CExtPopupInplaceDatePicker : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupInplaceDatePicker)
public:
    CExtPopupInplaceDatePicker();
    ~CExtPopupInplaceDatePicker() override;
    static UINT g_nMsgPopupDatePickerInitContent;
};
