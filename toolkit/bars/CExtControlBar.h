// CExtControlBar: the start-up registrations this class takes part in, the command-UI update
// and the message offer of the bars that live in a dialog; the rest of the class is built
// with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/bars.h>

#include "ExtPaintManager.h"

class CExtControlBar : public CControlBar, public CExtPmControlBarQuery
{
    DECLARE_DYNCREATE(CExtControlBar)
public:
    CExtControlBar();
    ~CExtControlBar() override;
    static UINT g_nMsgQueryFocusChangingEnabled;
    static UINT g_nMsgQueryRepositionCalcEffect;
    static UINT g_nMsgQueryIcon;
    static UINT g_nMsgPutToPopupMenu;
    static UINT g_nMsgConstructPopupMenu;
    static UINT g_nMsgCreateTabbedBar;
    static UINT g_nMsgDrawTrackedArea;
    static UINT g_nMsgCustomNcAreaQuery;

    // The bars' shared system cursors, loaded at start-up: arrow, move (size-all), and the
    // horizontal (west-east) and vertical (north-south) resizing cursors.
    static HCURSOR g_hCursorArrow;
    static HCURSOR g_hCursorSizeAll;
    static HCURSOR g_hCursorResizeH;
    static HCURSOR g_hCursorResizeV;

    // Control id of the dock bar the bar sits in (its dock bar, else its parent, when that
    // is a dock bar); 59423 (the floating dock bar's id) otherwise.
    UINT GetDockBarCtrlId() const;
    // Docked at the top or bottom (left or right) side: by the dock bar's id while the bar
    // belongs to a frame's docking, else by its alignment style bits.
    bool IsDockedHorizontally() const;
    bool IsDockedVertically() const;

    bool PmIsDockedVertically() const override;

    // The command-UI update of the bar now: true at once while one runs, false without a
    // window; otherwise OnUpdateCmdUI with the docking frame (null for a bar standing alone).
    virtual bool UpdateCmdUINow(bool bDisableIfNoHandler);
    // The frame the bar docks in: the dock site, else the parent frame.
    CFrameWnd* GetDockingFrame() const;

    // UpdateCmdUINow on every control bar among the window's direct children.
    static void UpdateChildBarsCmdUI(CWnd* pWnd, bool bDisableIfNoHandler);
    // Offers the message to the PreTranslateMessage of each direct child control bar, top of
    // the z-order first; true as soon as one takes it.
    static bool PreTranslateChildBars(CWnd* pWnd, MSG* pMsg);

    DWORD GetBarFlags() const { return m_nBarFlags; }

protected:
    // Bit 0x10: command update blocked (while UpdateCmdUINow runs).
    DWORD m_nBarFlags = 0;
};
