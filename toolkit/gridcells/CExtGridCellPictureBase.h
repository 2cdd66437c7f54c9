// CExtGridCellPictureBase: the cells that show a bitmap instead of a text, in one of five
// drawing modes (0 natural size with the cell's alignment, 1 tiled, 2 stretched, 3 fit inside,
// 4 fill and cut); the drawing, measuring, comparing and storing of the picture cells. It has no
// bitmap itself; picture cells own one, reference cells point at one owned elsewhere.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellEx.h"

class CExtBitmap;

class CExtGridCellPictureBase : public CExtGridCellEx
{
    DECLARE_SERIAL(CExtGridCellPictureBase)
public:
    explicit CExtGridCellPictureBase(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellPictureBase() override;

    INT ImageModeGet() const { return m_nImageMode; }
    void ImageModeSet(INT nMode) { m_nImageMode = nMode; }

    virtual bool IsBitmapOwner() const;
    virtual CExtBitmap* BitmapGet() const;

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    bool IsEmpty() const override;
    // A picture-owning cell copies the mode and the bitmap of another picture cell; from any other
    // cell it takes mode 0 and an empty bitmap.
    void Assign(const CExtGridCell& other) override;
    // Against a picture cell: a present bitmap above an absent one, then the larger squared
    // diagonal; otherwise the layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override;
    // An OLE picture of the bitmap (VT_DISPATCH), nothing without one.
    void VariantGet(VARIANT* pVariant) const override;
    void PaintText(const RECT& rcCellText, CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                   DWORD dwHelperPaintFlags) const override;
    CSize MeasureTextSize(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                          LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                          const RECT& rcVisibleRange, DWORD dwAreaFlags) const override;
    CSize MeasureCellSize(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                          LONG nRowNo, INT nColType, INT nRowType, DWORD dwHelperPaintFlags) const override;
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override;
    // After the layers: the mode, then 1 and the bitmap when the cell owns a non-empty one, else
    // 0. Loading fills only a bitmap the cell owns; a referenced bitmap is left alone.
    void Serialize(CArchive& ar) override;

    // The destination of a bitmap of size sz in mode 3 (fit) or 4 (fill) inside rc.
    static CRect PictureScaledRect(const RECT& rc, SIZE sz, bool bFill);

protected:
    // Assigning copies the mode only into a cell owning its bitmap; a clone of any picture cell
    // takes the mode along.
    CExtGridCellPictureBase* PictureCloneKeepsMode(CExtGridCellPictureBase* pClone) const;
    // No value to show: suppressed, undefined, empty, or no non-empty bitmap.
    bool PictureHidden() const;

    INT m_nImageMode = 0;
};
