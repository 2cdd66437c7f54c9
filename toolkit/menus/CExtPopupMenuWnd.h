// CExtPopupMenuWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPopupBaseWnd.h"

class CExtPopupMenuWnd : public CExtPopupBaseWnd
{
    DECLARE_DYNCREATE(CExtPopupMenuWnd)
public:
    CExtPopupMenuWnd();
    ~CExtPopupMenuWnd() override;
    static UINT g_nMsgPrepareMenu;
    static UINT g_nMsgPrepareOneMenuLevel;
    static UINT g_nMsgPrepareDesktopBk;
    static UINT g_nMsgPopupNext;
    static UINT g_nMsgPopupPrev;
    static UINT g_nMsgNotifyMenuExpanded;
    static UINT g_nMsgNotifyMenuClosed;
    static UINT g_nMsgPopupDrawItem;
    static UINT g_nMsgPopupDrawLeftArea;
    static UINT g_nMsgPopupDrawBackground;
    static UINT g_nMsgCreateInplaceEdit;
    static UINT g_nMsgRibbonFileMenuButtonInvocation;
    static UINT g_nMsgRibbonFileMenuButtonQuery;
    static UINT g_nMsgItemCoveringNotification;
    static UINT g_nMsgTearOff;
    static UINT g_nMsgCustomFloatPos;
    static UINT g_nMsgInstantiatePopupMenu;

    // The in-place editor of a menu item.
    class CInPlaceEditWnd : public CWnd
    {
    public:
        static UINT g_nMsgDeleteSelection;
        static UINT g_nMsgSelectAll;
    };
};
