// CExtComboBoxPopupListBox: the themed combo's hook of its list window (the system's
// "COMBOLBOX"). Wrapped in CExtNCSB, the list gets toolkit scroll bars; this class adds
// flicker-free painting of owner-drawn items in one off-screen pass, keyboard navigation of
// the dropped list that skips disabled items, mouse filtering of disabled items and of the
// empty area, quiet print requests (the first one parks a drop-down list off-screen until the
// message it posts brings it back) and message hooks for derived combos.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

class CExtComboBoxBase;

class CExtComboBoxPopupListBox : public CWnd
{
    DECLARE_DYNAMIC(CExtComboBoxPopupListBox)
public:
    // Posted by the list to itself to come back from its parking place.
    enum { WM_RESTORE_PARKED = WM_USER + 555 };

    CExtComboBoxPopupListBox();
    ~CExtComboBoxPopupListBox() override;

    bool IsMouseMessageAllowed(int x, int y);

    BYTE m_nListFlags;              // bit 0 first print pending; bit 1 the list of a simple combo
    RECT m_rcSaved;
    BYTE m_nHoverFlags;             // bit 0 invalidate on every mouse move
    HWND m_hWndCombo;
    CExtComboBoxBase* m_pCombo;

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void PaintOwnerDrawn();
    // The dropped list's keys; false gives the key to the system list.
    bool OnListKeyDown(UINT nVirtKey);
    bool IsComboAlive() const;
};
