// CExtPopupInplaceListBox: an owner-drawn list box inside a popup menu that never takes the
// focus; the menu hands it keys, wheel turns and mouse moves. It keeps a record per item
// (enabled, text and background colour), reports selection changes, the end of the
// selection and item clicks first to an optional callback and otherwise with registered
// messages to the popup's command receiver, and closes its popup once the user has chosen
// or cancelled. CExtPopupListBoxMenuWnd is the control menu that creates and hosts it.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "CExtPopupControlMenuWnd.h"

#include <functional>
#include <vector>

class CExtPopupInplaceListBox : public CListBox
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

    // Selection events of the selection callback.
    enum e_sel_action_t { __SAT_SELCHANGE = 0, __SAT_SELENDOK = 1, __SAT_SELENDCANCEL = 2, __SAT_CLOSE = 3 };

    typedef bool (*pCbListBoxSelection)(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, int eSAT);
    typedef bool (*pCbListBoxItemClick)(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie);
    typedef bool (*pCbInitListBoxContent)(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie);
    typedef bool (*pCbListBoxItemDraw)(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, LPDRAWITEMSTRUCT pDIS);
    typedef bool (*pCbListBoxItemMeasure)(CExtPopupInplaceListBox& wndListBox, LPVOID pCookie, LPMEASUREITEMSTRUCT pMIS);

    struct POPUPLISTBOXITEM
    {
        DWORD m_dwFlags = 0x01;   // bit 0 enabled
        COLORREF m_clrText = COLORREF(-1);
        COLORREF m_clrBack = COLORREF(-1);
    };
    // The records of the registered messages (their addresses in wParam).
    struct POPUPLISTBOXDRAWINFO { CExtPopupInplaceListBox* m_pListBox; LPDRAWITEMSTRUCT m_pDIS; };
    struct POPUPLISTBOXMEASUREINFO { CExtPopupInplaceListBox* m_pListBox; LPMEASUREITEMSTRUCT m_pMIS; };
    struct POPUPLISTBOXSELINFO { CExtPopupInplaceListBox* m_pListBox; int m_nCurSel; };

    pCbListBoxSelection m_pCbListBoxSelection = nullptr;
    LPVOID m_pSelectionCookie = nullptr;
    pCbListBoxItemClick m_pCbListBoxItemClick = nullptr;
    LPVOID m_pItemClickCookie = nullptr;
    pCbInitListBoxContent m_pCbInitListBoxContent = nullptr;
    LPVOID m_pInitListBoxCookie = nullptr;
    pCbListBoxItemDraw m_pCbListBoxItemDraw = nullptr;
    pCbListBoxItemMeasure m_pCbListBoxItemMeasure = nullptr;
    LPVOID m_pListBoxItemCookie = nullptr;
    LPARAM m_lParamCookie = 0;

    COLORREF GetItemTextColor(int nIndex) const;
    COLORREF GetItemBkColor(int nIndex) const;
    void SetItemTextColor(int nIndex, COLORREF clr);
    void SetItemBkColor(int nIndex, COLORREF clr);
    void EnableItem(int nIndex, bool bEnable = true);
    bool IsItemEnabled(int nIndex) const;
    int GetItemRecordCount() const { return static_cast<int>(m_arrItems.size()); }
    bool IsSelectionEnded() const { return (m_nListFlags & 0x01) != 0; }

    virtual void OnListBoxSelEndOK();
    virtual void OnListBoxSelEndCancel(bool bBeingDestroyed = false);
    virtual LRESULT OnListBoxSelChange();
    virtual bool OnListBoxItemClick();

    void DrawItem(LPDRAWITEMSTRUCT pDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT pMIS) override;

    // The popup menu that hosts the list (its parent), or null.
    CExtPopupMenuWnd* GetHostMenu() const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    // The message to the host's command receiver with the cookie as lParam.
    LRESULT SendToReceiver(UINT nMsg, WPARAM wParam) const;
    bool IsValidIndex(int nIndex) const;
    // Selects the item (when it differs) and reports the change; false when nothing changed.
    bool SelectAndReport(int nIndex);
    // The nearest enabled item from nStart going in the direction (-1 none).
    int FindEnabled(int nStart, int nStep) const;
    // The list's own key handling: letters and navigation; false: default processing.
    bool HandleKeyDown(UINT nVirtKey, LPARAM lParam);
    LRESULT OnRetranslate(CExtPopupControlMenuWnd::CONTROLINPUTRETRANSLATEINFO& info);
    void PaintOwnerDrawn();
    // Paints the client area off-screen: the background colour, then the content into the
    // memory DC, then one copy to the window.
    void PaintOffscreen(COLORREF clrBackground, const std::function<void(HDC, const RECT&)>& fnContent);
    int ItemAt(POINT ptClient, bool* pbOutside = nullptr) const;

    std::vector<POPUPLISTBOXITEM> m_arrItems;
    BYTE m_nListFlags = 0;
};

class CExtPopupListBoxMenuWnd : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtPopupListBoxMenuWnd)
public:
    typedef SIZE* (*pCbListBoxSizeQuery)(SIZE& sizeOut, CExtPopupInplaceListBox& wndListBox, LPVOID pCookie);

    explicit CExtPopupListBoxMenuWnd(LPARAM lParamCookie = 0, DWORD dwListBoxStyles = 0x50200160);
    ~CExtPopupListBoxMenuWnd() override;

    virtual void SetListBoxParams(LPARAM lParamCookie, DWORD dwListBoxStyles);

    HWND CreateChildControl(const RECT& rcChild) override;
    SIZE QueryChildSize() override;
    BOOL DestroyWindow() override;
    bool OnTranslateKeyboardEvent(UINT nVirtKey, UINT nRepCnt, UINT nFlags, bool* pbPassOn) override;
    // Called by the hosted list when it is cancelled below the top menu level.
    virtual void OnHostedListBoxCancel();

    CExtPopupInplaceListBox* GetListBox() const;

    BYTE m_nListMenuFlags = 0;   // bit 0: clear the callbacks when cancelled below the top level
    LPARAM m_lParamCookie;
    DWORD m_dwListBoxStyles;
    CExtPopupInplaceListBox::pCbListBoxSelection m_pCbListBoxSelection = nullptr;
    LPVOID m_pSelectionCookie = nullptr;
    CExtPopupInplaceListBox::pCbListBoxItemClick m_pCbListBoxItemClick = nullptr;
    LPVOID m_pItemClickCookie = nullptr;
    CExtPopupInplaceListBox::pCbInitListBoxContent m_pCbInitListBoxContent = nullptr;
    LPVOID m_pInitListBoxCookie = nullptr;
    CExtPopupInplaceListBox::pCbListBoxItemDraw m_pCbListBoxItemDraw = nullptr;
    CExtPopupInplaceListBox::pCbListBoxItemMeasure m_pCbListBoxItemMeasure = nullptr;
    LPVOID m_pListBoxItemCookie = nullptr;
    pCbListBoxSizeQuery m_pCbListBoxSizeQuery = nullptr;
    LPVOID m_pListBoxSizeCookie = nullptr;
};
