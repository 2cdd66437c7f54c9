// CExtGridCellButton: a string cell painted as a push button: the whole cell is its ellipsis
// button, with the icon, check mark and text on its face. Pressing and releasing it use the cell
// button machinery, so the grid hears of each click. No focus arrow, sort arrow or other button
// is laid out. It creates no in-place editor.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellButton : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellButton)
public:
    explicit CExtGridCellButton(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellButton() override;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The face first, then the icon and the check mark on it, then the text (not for an empty
    // or undefined value); no focus arrow, sort arrow, other button or content area.
    void Paint(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
               INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
               DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    void CalcLayout(DWORD dwStyle, DWORD dwStyleEx, PART_RECTS& parts, const PART_SIZES& sizes, CExtGridBaseWnd& wnd,
                    CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                    INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    CRect QueryTextMargins(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                           LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                           DWORD dwHelperPaintFlags) const override;
    // The face: the window colour under it, then the button without the ellipsis glyph.
    void PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered, bool bFocused,
                     bool bEnabled, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                     LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                     const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                     DWORD dwHelperPaintFlags) const override;
    // Focus and the tracked outer series do not recolour the face text.
    COLORREF OnQueryTextColor(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                              DWORD dwHelperPaintFlags) const override;
};
