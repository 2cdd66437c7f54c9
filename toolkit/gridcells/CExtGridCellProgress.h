// CExtGridCellProgress: a progress bar for a position inside a range, drawn as a framed solid or
// gradient bar, with an optional text (the cell's text, a percentage or the position) in one
// colour beside the bar and another over it. It has no in-place editor, and setting its text
// leaves a new cell empty (it draws nothing until its empty bit is cleared).
#pragma once

#include <framework/framework.h>
#include "CExtGridCellString.h"

class CExtGridCellProgress : public CExtGridCellString
{
    DECLARE_SERIAL(CExtGridCellProgress)
public:
    explicit CExtGridCellProgress(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellProgress() override;

    // |position - minimum| / |maximum - minimum|, 0 for an empty range; not limited to 1.
    double ProgressFraction() const;
    // The text drawn in text mode 1 to 5 (none in mode 0), leading blanks removed.
    CString ProgressTextGet() const;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The string cell's part, the text mode, the two bar flags, the range, position, step and
    // the four colours, the cross-gradient and text-on-bar-only flags.
    void Serialize(CArchive& ar) override;
    void Assign(const CExtGridCell& other) override;
    // Against another progress cell the fractions first.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    void TextSet(LPCSTR lpszText = nullptr, bool bAllowChangeDataType = false) override;
    void PaintText(const RECT& rcCellText, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;

    BYTE m_nBarFlags = 0; // bit 0 vertical, bit 1 reversed
    LONG m_nMin = 0;
    LONG m_nMax = 100;
    LONG m_nPos = 0;
    LONG m_nStep = 10;
    COLORREF m_clrBar = COLORREF(-1);
    COLORREF m_clrBarEnd = COLORREF(-1);
    COLORREF m_clrText = COLORREF(-1);
    COLORREF m_clrTextOverBar = COLORREF(-1);
    bool m_bCrossGradient = false;
    BYTE m_nTextOnBarOnly = 0; // bit 0
    LONG m_nTextMode = 0;      // 0 none, 1 text, 2 percent, 3 position, 4 text and percent, 5 text and position
};
