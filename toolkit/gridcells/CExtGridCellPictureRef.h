// CExtGridCellPictureRef: a picture cell showing a bitmap owned elsewhere; the owner keeps the
// bitmap alive while the cell points at it (or points the cell elsewhere first).
#pragma once

#include <framework/framework.h>
#include "CExtGridCellPictureBase.h"

class CExtGridCellPictureRef : public CExtGridCellPictureBase
{
    DECLARE_SERIAL(CExtGridCellPictureRef)
public:
    explicit CExtGridCellPictureRef(CExtGridDataProvider* pDataProvider = nullptr, CExtBitmap* pBitmap = nullptr);
    ~CExtGridCellPictureRef() override;

    CExtBitmap* BitmapGet() const override;
    // Points at another bitmap (no repaint).
    virtual void BitmapRefSet(CExtBitmap* pBitmap);

    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override;
    // The layers; the bitmap pointer of another reference cell. The mode stays.
    void Assign(const CExtGridCell& other) override;

protected:
    CExtBitmap* m_pBitmap = nullptr;
};
