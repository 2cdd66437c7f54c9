// CExtPopupMenuWnd: the start-up registrations this class takes part in; the rest of the class
// is built with its subsystem.
#pragma once

#include <framework/framework.h>
#include "CExtPopupBaseWnd.h"
#include "ExtPaintManager.h"

class CExtPopupMenuWnd : public CExtPopupBaseWnd, public CExtPmMenuQuery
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

    // Track flags of the menu level; the application-menu strip (0x200000) is reported by
    // the root level only.
    virtual DWORD GetTrackFlags() const;
    virtual void SetTrackFlags(DWORD dwTrackFlags);
    // The style word the paint manager reads: the track flags.
    DWORD GetMenuStyle() const { return GetTrackFlags(); }
    // A ribbon-style popup (0x100000 on this level, else on a parent level).
    bool IsRibbonStyle() const;
    // Laid out right to left: as the parent level, else by the resource manager's layout.
    bool IsRightToLeft() const;

    DWORD PmGetMenuStyle() const override;
    bool PmIsRibbonStyle() const override;
    bool PmIsRightToLeft() const override;

    bool m_bTopLevel;                      // root of a menu tree, no parent level
    DWORD m_dwTrackFlags;
    CExtPopupMenuWnd* m_pParentMenu;       // parent level of a sub-menu, null for a root

    // The in-place editor of a menu item.
    class CInPlaceEditWnd : public CWnd
    {
    public:
        static UINT g_nMsgDeleteSelection;
        static UINT g_nMsgSelectAll;
    };
};
