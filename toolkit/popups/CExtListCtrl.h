// CExtListCtrl: the toolkit's report list. Its header is replaced by an embedded
// CExtHeaderCtrl and it paints through an off-screen DC. It sorts by one or several columns
// (a header click sorts, Shift+click adds or reverses a further key), sizes columns on a
// divider double click, behaves like a dialog control for Tab, Enter, Escape, F2 and the
// context-menu key, and saves and restores its column state (widths, order, view, sort).
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>
#include <framework/collections.h>

#include "CExtHeaderCtrl.h"
#include "CExtListCtrlDataSortOrder.h"
#include "ExtHookSpy.h"
#include "ExtPaintManagerHolder.h"

// A hook spy by kind, so that a derived list can watch input; the list registers none.
class CExtListCtrl : public CListCtrl, public CExtPmBridgeImpl, public CExtHookSpy
{
    DECLARE_DYNCREATE(CExtListCtrl)
public:
    // Behaviour flags.
    enum
    {
        SORT_ON_CLICK = 0x01,          // a header click sorts
        SORT_MULTI_SHIFT = 0x02,       // Shift+click adds or reverses a further key
        AUTOSIZE_BY_CONTENT = 0x04,    // a divider double click sizes to the items
        AUTOSIZE_BY_HEADER = 0x08,     // ... and to the header item
        SELECT_ALL_CTRL_A = 0x10,      // Ctrl+A selects all items
    };
    // Column-state content.
    enum { STATE_WIDTHS = 1, STATE_ORDER = 2, STATE_SORT = 4, STATE_VIEW = 8 };
    // Posted to itself after creation: attach the header.
    enum { WM_EXT_SUBCLASS_HEADER = WM_USER + 123 };

    CExtListCtrl();
    ~CExtListCtrl() override;

    HWND GetBridgeHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    void OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndSource, WPARAM wParam, LPARAM lParam) override;

    virtual bool SubclassHeaderCtrl();
    virtual CExtHeaderCtrl& GetHeaderCtrl();
    virtual bool SortOrderCheck(const CExtListCtrlDataSortOrder& order);
    virtual int CompareItems(const CExtListCtrlDataSortOrder& order, int nItem1, int nItem2);
    virtual bool SwapItems(int nItem1, int nItem2);
    virtual bool SortItems(const CExtListCtrlDataSortOrder& order, int nFirst = 0, int nLast = -1);
    virtual void ColumnAutoSize(int nColNo, bool bByContent, bool bByHeader);
    // Throws the framework's archive exceptions; a refused load changes nothing.
    virtual void StateSerialize(CArchive& ar, bool bWidths = true, bool bOrder = true, bool bSort = true,
                                bool bView = true);
    virtual bool StateLoad(LPCTSTR strCompany, LPCTSTR strApp, LPCTSTR strProfile,
                           HKEY hKeyRoot = HKEY_CURRENT_USER, bool bWidths = true, bool bOrder = true,
                           bool bSort = true, bool bView = true);
    virtual bool StateSave(LPCTSTR strCompany, LPCTSTR strApp, LPCTSTR strProfile,
                           HKEY hKeyRoot = HKEY_CURRENT_USER, bool bWidths = true, bool bOrder = true,
                           bool bSort = true, bool bView = true);
    virtual void OnHeaderItemTrack(NMHEADER& nmh);

    bool ApplySortOrder(int nFirst = 0, int nLast = -1);
    int GetFocusedItem() const;
    int FocusItem(int nItem, bool bSelect = true, bool bUnselectOthers = true);
    void SelectItem(int nItem, bool bSelect = true);
    void GetSelectedItemsList(CList<int, int>& list, bool bAddToTail = true) const;
    void SetSelectedItemsList(const CList<int, int>& list);
    int ColumnWidthGet(int nColNo) const;
    void ColumnWidthSet(int nColNo, int nWidth);
    DWORD ExtendedStyleModify(DWORD dwRemove, DWORD dwAdd);

    BYTE m_nBehaviour = SORT_ON_CLICK | SORT_MULTI_SHIFT | AUTOSIZE_BY_HEADER;
    bool m_bReadOnlyLabels = false;

    static LPCTSTR g_strStateSection;
    static void SendDialogCommandFrom(HWND hWnd, UINT nID);

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    void DoPaint();
    bool OnKeyDownImpl(UINT nVirtKey, LPARAM lParam, LRESULT& lResult);
    void OnHeaderItemClick(const NMHEADERA& nmh);
    void SendDialogCommand(UINT nID);
    bool SortRange(const CExtListCtrlDataSortOrder& order, int nFirst, int nLast);

    CExtHeaderCtrl m_wndHeader;

private:
    // While SortItems runs: the texts of the sorted range, each read and parsed once, and
    // moved along with the items by SwapItems (null outside a sort).
    struct SortKeyCache;
    SortKeyCache* m_pSortKeys = nullptr;
    // The last WM_SETREDRAW the list heard: a sort draws nothing until it is done, unless
    // the program already holds drawing off.
    bool m_bRedrawOn = true;
};
