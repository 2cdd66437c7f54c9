// CExtPopupInplaceListBox: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPopupControlMenuWnd.h"

class CExtPopupInplaceListBox : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupInplaceListBox)
public:
    CExtPopupInplaceListBox();
    ~CExtPopupInplaceListBox() override;
    static UINT g_nMsgPopupListBoxInitContent;
    static UINT g_nMsgPopupListBoxItemMeasure;
    static UINT g_nMsgPopupListBoxItemDraw;
    static UINT g_nMsgPopupListBoxSelEndOK;
    static UINT g_nMsgPopupListBoxSelEndCancel;
    static UINT g_nMsgPopupListBoxSelChange;
    static UINT g_nMsgPopupListBoxItemClick;
};
