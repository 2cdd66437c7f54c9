// CExtGridCellPassword: a string cell that shows its text as a row of mask characters (one per
// character) and edits it in a password edit. Password cells sort by the length of their texts
// first; against any other cell they compare equal.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellPassword : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellPassword)
public:
    explicit CExtGridCellPassword(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellPassword() override;

    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    void PaintText(const RECT& rcCellText, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                   const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const override;
    // The grid's answer, with password input always on.
    void OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, bool& bReadOnly, bool& bSecond,
                                         COLORREF& clrBack, COLORREF& clrText) override;
};
