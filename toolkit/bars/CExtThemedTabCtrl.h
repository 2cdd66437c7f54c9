// CExtThemedTabCtrl: the standard tab control painted through the current paint manager.
// It keeps no items of its own: every paint reads the control's tabs (rectangles, texts,
// states, the selection) and draws the strip and the tabs in the look of the toolkit; a
// press on a tab other than the current one selects it with the usual notifications.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include <vector>

#include "ExtPaintManagerHolder.h"


// One tab as read from the control.
class CExtThemedTabItem
{
public:
    CRect m_rcReported{0, 0, 0, 0};   // as the control reports it
    CRect m_rcAdjusted{0, 0, 0, 0};   // used for painting and hit testing
    CRect m_rcSeparator{0, 0, 0, 0};  // empty unless flat separators
    CString m_sText;
    DWORD m_dwState = 0;
    int m_nImage = -1;
    int m_nIndex = -1;
    LPARAM m_lParam = 0;
    DWORD m_dwFlags = 0;              // bit 0 valid, bit 1 selected

    bool IsValid() const { return (m_dwFlags & 0x01) != 0; }
    bool IsSelected() const { return (m_dwFlags & 0x02) != 0; }
    void Reset() { *this = CExtThemedTabItem(); }
};

class CExtThemedTabCtrl : public CTabCtrl, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtThemedTabCtrl)
public:
    CExtThemedTabCtrl();
    ~CExtThemedTabCtrl() override;

    // When set, the object deletes itself after its window is destroyed.
    bool m_bAutoDelete = false;
    // How far each tab is widened for painting (unless the control shows buttons).
    int m_nInflateLeft = 0, m_nInflateTop = 2, m_nInflateRight = 0, m_nInflateBottom = 3;

    // Reads the tabs: 0 without a window, 1 without tabs, else the number of valid tabs.
    virtual int CollectItems(std::vector<CExtThemedTabItem>& arrItems, bool bAdjust);
    // The index of the valid tab under the point (client coordinates), or -1.
    virtual int HitTestItem(int x, int y, CExtThemedTabItem* pItem = nullptr);
    virtual void PaintBackground(CDC& dc);
    virtual void PaintItems(CDC& dc);

    HWND GetBridgeHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    // The themed up-down control over the control's own (null until the control made one,
    // or when the program has no themed up-down class).
    CWnd* GetSpinWnd() const { return m_pWndSpin; }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    BOOL OnChildNotify(UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void PaintInto(CDC& dc);
    void SubclassUpDown();

    CWnd* m_pWndSpin = nullptr;
};
