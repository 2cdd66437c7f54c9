// CExtBarMdiDocButton: the menu bar's first button over a maximised MDI child: the child's
// document icon, which drops the child's system menu; a double click closes the child.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"
#include "ExtCmdIcon.h"

class CExtBarMdiDocButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarMdiDocButton)
public:
    explicit CExtBarMdiDocButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0,
                                 UINT nStyle = 0);
    ~CExtBarMdiDocButton() override;

    // The child the button serves: the cached window while it exists, else the MDI client's
    // active child. Setting another child empties the icon cache.
    virtual HWND GetChildWnd();
    virtual void SetChildWnd(HWND hWndChild);
    // Bit 0: a double click closes the child and its system menu opens without the bar's
    // tracking callback.
    BYTE GetDocFlags() const { return m_nDocFlags; }
    void SetDocFlags(BYTE nFlags) { m_nDocFlags = nFlags; }

    void SetStyle(UINT nStyle) override;
    void ModifyStyle(UINT nAdd, UINT nRemove = 0) override;
    CExtCmdIcon* GetIconPtr() override;
    CSize CalculateLayout(CDC& dc, CSize sizeDefault, bool bHorz) override;
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation) override;
    bool OnDblClick(CPoint point) override;
    void OnUpdateCmdUI(CWnd* pTarget, bool bDisableIfNoHandler, int nIndex) override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
    bool IsAbleToTrackMenu(bool bCustomizeMode) override;
    void Paint(CDC& dc, bool bPaintParents = false, bool bPaintChildren = true,
               bool bChildArg = false) override;

protected:
    CExtCmdIcon m_icon;
    HWND m_hWndChild = nullptr;
    BYTE m_nDocFlags = 0x01;
};
