// CExtRibbonGalleryInplaceScrollBar: the narrow bar at the right of a gallery that stands in a
// ribbon group, with three buttons stacked vertically: one row up, one row down, open the
// gallery's popup. So far its parts (rectangles and states, kept up to date from the bar's
// scroll position), its painting by the look and what it tells the look; the pressing, hover
// tracking and row scrolling by timer come with the ribbon's galleries.
#pragma once

#include <framework/framework.h>
#include "CExtScrollBar.h"
#include "ExtPaintGalleryQuery.h"

class CExtRibbonGalleryInplaceScrollBar : public CExtScrollBar, public CExtPmGalleryScrollBarQuery
{
    DECLARE_DYNCREATE(CExtRibbonGalleryInplaceScrollBar)
public:
    // Parts: 0 one row up, 1 one row down, 2 open the popup, 3 none.
    enum : int
    {
        __PART_UP = 0,
        __PART_DOWN = 1,
        __PART_POPUP = 2,
        __PART_NONE = 3,
    };
    // Part states.
    enum : int
    {
        __STATE_DISABLED = 0,
        __STATE_NORMAL = 1,
        __STATE_HOVER = 2,
        __STATE_PRESSED = 3,
    };

    CExtRibbonGalleryInplaceScrollBar();
    ~CExtRibbonGalleryInplaceScrollBar() override;

    // The part's rectangle in client coordinates: the client area in three bands of a third
    // of its height each, the popup part down to the client bottom. Empty for any other part
    // and without a window.
    virtual RECT GetPartRect(int nPart) const;
    // The part at a client point (a negative coordinate: the cursor's place), 3 for none.
    virtual int HitTestPart(POINT pt) const;
    // Every part becomes normal, but for a hovered one (bKeepHover) and a pressed one
    // (bKeepPressed); the up and down parts are disabled on a disabled bar, the up part at the
    // top, the down part from two below the scrolling limit on.
    virtual void UpdatePartStates(bool bKeepHover, bool bKeepPressed);
    int GetPartState(int nPart) const;
    void SetPartState(int nPart, int nState);

    void UpdateMetrics() override;
    void Paint(CDC& dc) override;

    // What the paint manager asks.
    RECT PmGetButtonRect(int nButton) const override { return GetPartRect(nButton); }
    int PmGetButtonState(int nButton) const override { return GetPartState(nButton); }
    CObject* PmGetScrollBarGallery() const override;
    RECT PmGetScrollBarClientRect() const override;

    UINT m_nTimerIdBase = 432;
    UINT m_nTimerInterval = 10;
    int m_nStepsPerTick = 5;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool m_bPressed = false;
    int m_nTrackedPart = __PART_NONE;
    int m_arrPartStates[3] = { __STATE_DISABLED, __STATE_DISABLED, __STATE_DISABLED };
    bool m_bStartedAligned = false;
};
