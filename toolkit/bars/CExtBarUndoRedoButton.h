// CExtBarUndoRedoButton: a split tool-bar button whose drop-down lists the undo (or redo)
// history: the program fills m_arrLbItems with the action texts, newest first, and the
// user selects several entries from the top. The button supplies the list's content, the
// measuring and drawing of its items and the list size to the pop-up through callbacks; a
// customize site may answer each of them instead.
#pragma once

#include <framework/framework.h>
#include "CExtBarButton.h"

#include <vector>

class CExtPopupUndoRedoMenuWnd;

class CExtBarUndoRedoButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarUndoRedoButton)
public:
    explicit CExtBarUndoRedoButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, UINT nStyle = 0);
    ~CExtBarUndoRedoButton() override;

    virtual LPARAM GetLParamCookie();
    virtual void SetLParamCookie(LPARAM lParamCookie);
    virtual CExtPopupUndoRedoMenuWnd* CreatePopupListBoxMenu();
    virtual bool OnPopupListBoxInitContent(CWnd& wndListBox);
    virtual bool OnPopupListBoxNotify0(CWnd& wndListBox);
    virtual bool OnPopupListBoxNotify1(CWnd& wndListBox);
    virtual bool OnPopupListBoxNotify2(CWnd& wndListBox);
    virtual bool OnPopupListBoxNotify3(CWnd& wndListBox);
    virtual bool OnPopupListBoxItemDraw(CWnd& wndListBox, LPDRAWITEMSTRUCT pDIS);
    virtual bool OnPopupListBoxItemMeasure(CWnd& wndListBox, LPMEASUREITEMSTRUCT pMIS);
    virtual CSize OnPopupListBoxCalcSize();
    virtual CSize OnPopupListBoxGetItemMargins();
    virtual bool OnPopupListBoxCallback(CString& sText, CExtPopupUndoRedoMenuWnd* pPopup);

    // ---- base operations ----
    bool IsAbleToTrackMenu(bool bCustomizeMode) override { return !bCustomizeMode; }
    bool CanStartMenuWhenDisabled() override { return false; }
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bForceNoAnimation) override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
    int OnHelpHitTest(CPoint point) override { (void)point; return static_cast<int>(GetCmdID(true)); }

    // The callbacks the pop-up calls, with the button as cookie.
    static bool stat_CbFormatCaption(CString& sText, CExtPopupUndoRedoMenuWnd* pPopup, LPVOID pCookie);
    static bool stat_CbListBoxNotify(CWnd& wndListBox, LPVOID pCookie, int nCode);
    static bool stat_CbInitListBoxContent(CWnd& wndListBox, LPVOID pCookie);
    static bool stat_CbListBoxItemDraw(CWnd& wndListBox, LPVOID pCookie, LPDRAWITEMSTRUCT pDIS);
    static bool stat_CbListBoxItemMeasure(CWnd& wndListBox, LPVOID pCookie, LPMEASUREITEMSTRUCT pMIS);

protected:
    bool OfferNotify(CWnd& wndListBox, int nCode);

public:
    LPARAM m_lParamCookie;
    DWORD m_dwListBoxStyles;
    std::vector<CString> m_arrLbItems;
    int m_nDropDownWidth;
    int m_nDropDownHeightMax;
};
