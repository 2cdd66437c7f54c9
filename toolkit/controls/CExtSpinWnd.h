// CExtSpinWnd: the toolkit's themed up-down control. The common control keeps its behaviour
// (clicks change the position and notify the parent and the buddy); the class paints it
// through the paint manager with hover and pressed looks per half, cross-faded. Next to an
// edit buddy it merges with the edit's frame: the paint manager sizes its non-client area,
// its background follows the edit, and painting its frame makes the edit repaint its own.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "ExtAnimation.h"

class CExtSpinWnd : public CSpinButtonCtrl, public CExtAnimationSingleton
{
    DECLARE_DYNCREATE(CExtSpinWnd)
public:
    // State bits.
    enum e_spin_state_t
    {
        SPIN_CANCELLING = 0x01,      // cancel-mode processing under way
        SPIN_HOT_FIRST = 0x02,       // first (top or left) half hot
        SPIN_HOT_SECOND = 0x04,
        SPIN_PRESSED_FIRST = 0x08,
        SPIN_PRESSED_SECOND = 0x10,
    };

    CExtSpinWnd();
    ~CExtSpinWnd() override;

    virtual void DoPaint(CDC& dc, const RECT& rc);
    virtual void PaintBackground(CDC& dc, const RECT& rc);
    virtual COLORREF GetBkColor() const;
    virtual bool OnMouseMoveEvent(int x, int y);
    virtual bool OnMouseClickEvent(int x, int y, bool bDown, int nButton);

    // The two halves of the given rectangle (the client rectangle when null).
    void CalcButtonRects(RECT& rcFirst, RECT& rcSecond, const RECT* pSource = nullptr) const;
    bool HasEditBuddy() const;
    bool IsEnabledLook() const;
    bool IsBuddyReadOnly() const;

    BYTE GetStateFlags() const { return m_nStateFlags; }

    // ---- animation site and client ----
    HWND GetSiteWindow() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;
    void OnAnimationCapturePaint(CDC& dc, const RECT& rc, bool bStart, int nKind) override;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The window before the spin in Z order (its auto-buddy).
    HWND PrevWindow() const;
    void RecalcFrame();
    // Stores new hot and pressed bits (mask) with a cross-fade of kind nKind.
    void ChangeState(BYTE nNewBits, BYTE nMask, int nKind);
    void OnCancelModeImpl();

    BYTE m_nStateFlags;
    COLORREF m_clrBackground;
    BYTE m_nFrameFlags;              // bit 0: the non-client size is computed
};
