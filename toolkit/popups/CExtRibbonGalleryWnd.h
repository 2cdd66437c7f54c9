// CExtRibbonGalleryWnd: the gallery window of a ribbon gallery, a tool box that stands in a
// ribbon group (in place, owned by its gallery button, with the in-place scroll bar at its
// right) or in the gallery's popup. So far its flags, owner button and in-place scroll bar,
// the look's answers for its background and client rectangle, its refusal of the mouse wheel
// and what it tells the look; item notifications to the ribbon, key handling and the context
// menu come with the ribbon's galleries.
#pragma once

#include <framework/framework.h>
#include "CExtToolBoxWnd.h"
#include "CExtRibbonGalleryInplaceScrollBar.h"
#include "ExtPaintGalleryQuery.h"

class CExtBarButton;

class CExtRibbonGalleryWnd : public CExtToolBoxWnd, public CExtPmRibbonGalleryQuery
{
    DECLARE_DYNCREATE(CExtRibbonGalleryWnd)
public:
    // Flags.
    enum : BYTE
    {
        __EGWF_INPLACE = 0x01,        // lies in a ribbon group, owned by its gallery button
        __EGWF_NO_MOUSE_WHEEL = 0x02, // wheel scrolling refused (the popup scrolls itself)
    };

    CExtRibbonGalleryWnd();
    ~CExtRibbonGalleryWnd() override;

    bool IsInplace() const { return (m_nGalleryFlags & __EGWF_INPLACE) != 0; }
    // In place: the in-place scroll bar's window is created as a vertical child at the right
    // (control id 1); true when it exists.
    bool CreateScrollBars();
    CExtRibbonGalleryInplaceScrollBar& GetInplaceScrollBar() { return m_wndScrollBarInplace; }

    void QueryClientRect(RECT& rcClient) const override;
    bool DoMouseWheel(UINT nFlags, short nDelta, POINT pt) override;
    void PaintBackground(CDC& dc, const RECT& rc) override;

    // What the paint manager asks: the flags; the popup is open while the owner button is
    // the one its bar tracks; the in-place scroll bar while its window exists.
    DWORD PmGetGalleryFlags() const override { return m_nGalleryFlags; }
    bool PmQueryPopupOpen() const override;
    CWnd* PmGetGalleryScrollBar() const override;

    // The gallery button that owns an in-place gallery (null in a popup without a button).
    CExtBarButton* m_pOwnerButton = nullptr;
    BYTE m_nGalleryFlags = __EGWF_NO_MOUSE_WHEEL;

protected:
    CExtRibbonGalleryInplaceScrollBar m_wndScrollBarInplace;
};
