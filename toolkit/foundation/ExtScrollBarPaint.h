// Scroll bars the toolkit draws itself: the paint record that measures the five parts of a
// bar, answers hit tests and paints classic, through the visual style or from a skin
// table, and the skin table of the bitmap themes.
#pragma once

#include <framework/framework.h>
#include <framework/gdi.h>
#include <framework/wnd.h>

#include "ExtBitmap.h"

// Declares the two halves of scroll-bar drawing: a table of bitmaps, margins and background
// colours looked up by state and slot, and a record that holds the rectangles, flags and scroll
// data of one bar. The record does not store a skin; PaintSkinned receives the table by pointer,
// so one loaded table can serve several bars. The geometry interface supplies orientation, arrow
// size and minimum thumb length, the same kinds of value that MeasureParts accepts as plain
// arguments.
class CExtPaintManager;

// Scroll-bar parts (hit codes).
enum
{
    // Lies outside the slot range, so it must be ruled out before a hit code is used as a slot:
    // Index(0, -1) gives -1, one element in front of the arrays.
    __ESBH_NOWHERE = -1,
    // Codes 1 to 5 have the same values as the __ESBP_ slots of the same parts. Renumbering one
    // enum without the other breaks that match.
    __ESBH_ARROW_FIRST = 1,
    __ESBH_ARROW_SECOND = 2,
    __ESBH_THUMB = 3,
    __ESBH_PAGE_BEFORE = 4,
    __ESBH_PAGE_AFTER = 5,
};

// Skin states and part slots of SCROLLBARSKINDATA.
enum
{
    __ESBS_DISABLED = 0,
    __ESBS_NORMAL = 1,
    __ESBS_BAR_HOVER = 2,
    __ESBS_PART_HOVER = 3,
    __ESBS_PART_PRESSED = 4,
    // Must stay one above the last state, because it sizes the three skin arrays.
    __ESBS_STATE_COUNT = 5,
};
enum
{
    __ESBP_TRACK = 0,
    __ESBP_ARROW_FIRST = 1,
    __ESBP_ARROW_SECOND = 2,
    __ESBP_THUMB = 3,
    __ESBP_PAGE_BEFORE = 4,
    __ESBP_PAGE_AFTER = 5,
    // The glyph slots 6 to 8 have no hit code of their own; they hold marks that belong to the
    // arrows and the thumb.
    __ESBP_GLYPH_FIRST = 6,
    __ESBP_GLYPH_SECOND = 7,
    __ESBP_GLYPH_THUMB = 8,
    // This is both an array dimension and the stride in Index(), so a new slot must raise it, or
    // its entries would fall on slot 0 of the next state.
    __ESBP_SLOT_COUNT = 9,
};

// What a toolkit scroll-bar window tells its paint record.
class CExtScrollBarGeometrySource
{
public:
    virtual ~CExtScrollBarGeometrySource() = default;
    // 0 or 1 horizontal, 2 or 3 vertical; anything else: no geometry.
    virtual int ScrollBarGetOrientation() = 0;
    virtual int ScrollBarGetArrowSize(bool bHorizontal) = 0;
    virtual int ScrollBarGetMinThumbLength(bool bHorizontal) = 0;
    // Zoom sliders (the status-bar zoom control) draw round buttons.
    virtual bool ScrollBarIsZoom() { return false; }
};

struct SCROLLBARSKINDATA
{
    SCROLLBARSKINDATA();
    virtual ~SCROLLBARSKINDATA();
    virtual void Reset();
    // The image comes back as a modifiable reference, so a change made through it reaches the
    // object referred to. The two output pointers default to null for callers that need only the
    // bitmap.
    virtual CExtBitmap& GetPartImage(int nState, int nSlot, RECT* pMargins = nullptr,
                                     COLORREF* pBackground = nullptr);
    // Strips hold normal, hovered and pressed rows (top to bottom).
    virtual bool LoadSkin(UINT nSecondArrowId, UINT nFirstArrowId, UINT nThumbId,
                          COLORREF clrEnabledLight, COLORREF clrEnabledDark,
                          COLORREF clrDisabledLight, COLORREF clrDisabledDark,
                          UINT nDockBarId = 0, HINSTANCE hModule = nullptr);
    virtual bool LoadSkinDimmed(UINT nSecondArrowId, UINT nFirstArrowId, UINT nThumbId,
                                COLORREF clrEnabledLight, COLORREF clrEnabledDark,
                                COLORREF clrDisabledLight, COLORREF clrDisabledDark,
                                UINT nDockBarId = 0, HINSTANCE hModule = nullptr,
                                HINSTANCE hModuleExtra = nullptr);
    // Arrow strips in the order hovered, pressed, normal.
    virtual bool LoadSkinReordered(UINT nSecondArrowId, UINT nFirstArrowId, UINT nThumbId,
                                   COLORREF clrEnabledLight, COLORREF clrEnabledDark,
                                   COLORREF clrDisabledLight, COLORREF clrDisabledDark,
                                   UINT nDockBarId = 0, HINSTANCE hModule = nullptr);
    virtual bool LoadSkinExplicit(UINT nPartStripId, int nRowHeight, UINT nGripperId,
                                  const RECT* pPartMargins, COLORREF clrBackground,
                                  COLORREF clrPressedPage, UINT nFirstGlyphId,
                                  UINT nFirstGlyphDisabledId, UINT nSecondGlyphId,
                                  UINT nSecondGlyphDisabledId, bool bHorizontal,
                                  UINT nTrackId, UINT nPressedPageId,
                                  const RECT* pBackgroundMargins, const RECT* pOuterMargins,
                                  HINSTANCE hModule = nullptr);
    // Differs from LoadSkinExplicit by one parameter, nGripperRowHeight, which gives the gripper
    // strip a row height separate from nRowHeight.
    virtual bool LoadSkinExplicitEx(UINT nPartStripId, int nRowHeight, UINT nGripperId,
                                    int nGripperRowHeight, const RECT* pPartMargins,
                                    COLORREF clrBackground, COLORREF clrPressedPage,
                                    UINT nFirstGlyphId, UINT nFirstGlyphDisabledId,
                                    UINT nSecondGlyphId, UINT nSecondGlyphDisabledId,
                                    bool bHorizontal, UINT nTrackId, UINT nPressedPageId,
                                    const RECT* pBackgroundMargins, const RECT* pOuterMargins,
                                    HINSTANCE hModule = nullptr);

    // Flattens state and slot into one index, state by state. A pressed thumb is 4 * 9 + 3 = 39,
    // and the last valid entry is 4 * 9 + 8 = 44. Neither argument is range checked.
    static int Index(int nState, int nSlot) { return nState * __ESBP_SLOT_COUNT + nSlot; }

    // The next three arrays run in parallel: one Index() value selects the image, its margins and
    // its background colour, so they must be filled and cleared together.
    CExtBitmap m_arrPartImages[__ESBS_STATE_COUNT * __ESBP_SLOT_COUNT];
    RECT m_arrPartMargins[__ESBS_STATE_COUNT * __ESBP_SLOT_COUNT];
    COLORREF m_arrPartBackground[__ESBS_STATE_COUNT * __ESBP_SLOT_COUNT];
    COLORREF m_clrZoomLineLightEnabled, m_clrZoomLineDarkEnabled;
    COLORREF m_clrZoomLineLightDisabled, m_clrZoomLineDarkDisabled;
    CExtBitmap m_bmpBackground;
    RECT m_rcBackgroundMargins;
    RECT m_rcOuterMargins;

protected:
    // Takes the dimmed and reordered variants as two flags, so a single strip loader can cover
    // several row layouts. It has a single module parameter and no counterpart to hModuleExtra.
    bool LoadStrips(UINT nSecondArrowId, UINT nFirstArrowId, UINT nThumbId, COLORREF clrEL,
                    COLORREF clrED, COLORREF clrDL, COLORREF clrDD, UINT nDockBarId,
                    HINSTANCE hModule, bool bDimmed, bool bReordered);
    bool LoadExplicitImpl(UINT nPartStripId, int nRowHeight, UINT nGripperId,
                          int nGripperRowHeight, const RECT* pPartMargins,
                          COLORREF clrBackground, COLORREF clrPressedPage, UINT nFirstGlyphId,
                          UINT nFirstGlyphDisabledId, UINT nSecondGlyphId,
                          UINT nSecondGlyphDisabledId, bool bHorizontal, UINT nTrackId,
                          UINT nPressedPageId, const RECT* pBackgroundMargins,
                          const RECT* pOuterMargins, HINSTANCE hModule);
};

struct PAINTSCROLLBARDATA
{
    PAINTSCROLLBARDATA();
    PAINTSCROLLBARDATA(CWnd* pWndBar, bool bPressed, int nHitPart, LPARAM lParam);
    virtual ~PAINTSCROLLBARDATA();
    virtual void Paint(CDC& dc, CExtPaintManager* pPM);
    virtual void PaintSkinned(CDC& dc, CExtPaintManager* pPM, SCROLLBARSKINDATA* pSkin,
                              BYTE nAlpha);
    // Being const, this leaves the record as it was; UpdateHitPart is not const and so may change
    // it.
    virtual int HitTest(POINT pt) const;
    virtual int UpdateHitPart(POINT pt);
    virtual RECT GetPartRect(int nPart) const;
    virtual RECT GetHitPartRect() const;

    // Steps of the measuring that do not depend on a window: the raw scroll data of the
    // bar (minimum not yet subtracted), its rectangle, arrow size, preset thumb length
    // rule and minimum thumb length.
    void MeasureParts(const RECT& rcBar, bool bHorizontal, bool bEnabled, const SCROLLINFO& si,
                      int nArrowSize, int nMinThumbLength, bool bZoom = false,
                      int nZoomThumbLength = 0);

    bool IsHorizontal() const { return (m_nFlags & 0x01) != 0; }
    bool IsEnabled() const { return (m_nFlags & 0x02) != 0; }
    bool IsPressed() const { return (m_nFlags & 0x04) != 0; }
    bool IsAlternateSkin() const { return (m_nFlags & 0x08) != 0; }

    // Bit 0x01 is horizontal, 0x02 enabled, 0x04 pressed and 0x08 the alternate skin. A value of
    // 0x07 therefore means a horizontal, enabled, pressed bar with the ordinary skin.
    BYTE m_nFlags;
    int m_nHitPart;
    RECT m_rcBar;
    RECT m_rcPageBefore, m_rcPageAfter;
    RECT m_rcArrowFirst, m_rcArrowSecond;
    RECT m_rcThumb;
    RECT m_rcTrack;
    // A plain pointer: copying the record copies the address and not the window, so the window has
    // to outlive any use made of it here.
    CWnd* m_pWndBar;
    LPARAM m_lParam;
    SCROLLINFO m_si;

protected:
    // bDone is passed by reference so that this step can report its outcome to the caller, as it
    // has no return value.
    void PaintThemed(CDC& dc, CExtPaintManager* pPM, bool& bDone);
    void PaintClassic(CDC& dc, CExtPaintManager* pPM);
    void PaintZoom(CDC& dc, CExtPaintManager* pPM, SCROLLBARSKINDATA* pSkin);
};
