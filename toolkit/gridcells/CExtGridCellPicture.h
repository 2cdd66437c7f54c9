// CExtGridCellPicture: a picture cell that owns its bitmap; any change of the bitmap's pixels
// marks the cell as holding a value.
#pragma once

#include <framework/framework.h>
#include "CExtGridCellPictureBase.h"
#include "ExtBitmap.h"

class CExtGridCellPicture : public CExtGridCellPictureBase
{
    DECLARE_SERIAL(CExtGridCellPicture)
public:
    // The cell's bitmap: tells its cell when its pixels change.
    class CExtBitmapInternal : public CExtBitmap
    {
    public:
        explicit CExtBitmapInternal(CExtGridCellPicture* pOwner) : m_pOwner(pOwner) {}
        ~CExtBitmapInternal() override;
        void OnContentChanged() override;
        CExtBitmapInternal& operator=(const CExtBitmap& other)
        {
            CExtBitmap::operator=(other);
            return *this;
        }

        CExtGridCellPicture* m_pOwner;
    };

    explicit CExtGridCellPicture(CExtGridDataProvider* pDataProvider = nullptr);
    ~CExtGridCellPicture() override;

    bool IsBitmapOwner() const override;
    CExtBitmap* BitmapGet() const override;
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // Empties the bitmap, then the cell.
    void Empty() override;
    CSize MeasureTextSize(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                          LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                          const RECT& rcVisibleRange, DWORD dwAreaFlags) const override;
    CSize MeasureCellSize(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                          LONG nRowNo, INT nColType, INT nRowType, DWORD dwHelperPaintFlags) const override;

protected:
    mutable CExtBitmapInternal m_bitmap;
};
