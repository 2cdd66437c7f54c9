// CExtComboBoxFilterPopupListBox: the resizable popup list below a themed combo that shows
// the items matching the typed text while the focus stays in the combo's edit. Its entries
// point at the combo's item records and are drawn like the combo's own items; a grip band
// below the list sizes it.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "CExtComboBox.h"

#include <vector>

class CExtComboBoxFilterPopupListBox : public CListBox
{
    DECLARE_DYNAMIC(CExtComboBoxFilterPopupListBox)
public:
    struct LB_ITEM
    {
        CExtComboBoxBase::LB_ITEM* m_pComboItem = nullptr;
    };
    // Hit codes of the sizing test.
    enum { HIT_NOWHERE = 0, HIT_CLIENT = HTCLIENT, HIT_RIGHT = HTRIGHT, HIT_BOTTOM = HTBOTTOM,
           HIT_CORNER = HTBOTTOMRIGHT };

    explicit CExtComboBoxFilterPopupListBox(CExtComboBoxBase* pCombo = nullptr);
    ~CExtComboBoxFilterPopupListBox() override;

    virtual bool OnMouseMoveTrack(POINT pt);
    virtual bool OnMouseClick(POINT pt, bool bDown, int nButton);
    int HitTestFrame(POINT ptClient) const;

    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override;

    LB_ITEM* GetEntry(int nIndex) const;
    int GetEntryCount() const { return static_cast<int>(m_arrEntries.size()); }

    HWND m_hWndCombo;
    CExtComboBoxBase* m_pCombo;
    BYTE m_nSizingFlags;            // bit 0 right edge dragged, bit 1 bottom edge dragged
    POINT m_ptLast;
    HCURSOR m_hCursorWidth;
    HCURSOR m_hCursorHeight;
    HCURSOR m_hCursorCorner;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintOwnerDrawn();
    void PaintNonClient();
    bool OnKey(UINT nVirtKey);
    bool IsComboAlive() const;
    bool IsEntryEnabled(int nIndex) const;
    void ClearEntries();

    std::vector<LB_ITEM*> m_arrEntries;
};
