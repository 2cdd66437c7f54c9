/*
 * Keeps a bitmap inside the cell and ties the two together. The bitmap holds a pointer back to its
 * cell, and each content notification sets the extended style bit 0x80 there. The order of steps
 * in Empty and in the destructor matters because emptying the bitmap can itself notify the cell.
 */
#include "CExtGridCellPicture.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPicture, CExtGridCellPictureBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellPicture::CExtBitmapInternal::~CExtBitmapInternal() { m_pOwner = nullptr; }

void CExtGridCellPicture::CExtBitmapInternal::OnContentChanged()
{
    CExtBitmap::OnContentChanged();
    // The pointer is null once the cell's destructor has cut the link.
    if (m_pOwner != nullptr)
        m_pOwner->ModifyStyleEx(0, 0x80);
}

CExtGridCellPicture::CExtGridCellPicture(CExtGridDataProvider* pDataProvider)
    : CExtGridCellPictureBase(pDataProvider), m_bitmap(this)
{
    m_bitmap.Empty();
    ModifyStyleEx(0, 0x80);
}

CExtGridCellPicture::~CExtGridCellPicture()
{
    m_bitmap.Empty();
    // The member bitmap is destroyed after this body ends; with the link cut, it can no longer
    // call into a cell that is being torn down.
    m_bitmap.m_pOwner = nullptr;
}

CExtGridCell* CExtGridCellPicture::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }

bool CExtGridCellPicture::IsBitmapOwner() const { return true; }

// The member is mutable so this const method can hand out a writable pointer. The cell keeps
// ownership, so callers must not delete it.
CExtBitmap* CExtGridCellPicture::BitmapGet() const { return &m_bitmap; }

void CExtGridCellPicture::Empty()
{
    // The bitmap goes first: its notification may set the style bit, and the base call afterwards
    // has the last word on the cell's state.
    m_bitmap.Empty();
    CExtGridCellPictureBase::Empty();
}

CSize CExtGridCellPicture::MeasureTextSize(CExtGridBaseWnd& wnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                           DWORD dwAreaFlags) const
{
    // An undefined cell is measured by the root cell class, bypassing the picture measurement.
    if (IsUndefined())
        return CExtGridCell::MeasureTextSize(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                             nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags);
    return CExtGridCellPictureBase::MeasureTextSize(wnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                    nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags);
}

CSize CExtGridCellPicture::MeasureCellSize(CExtGridBaseWnd* pWnd, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           DWORD dwHelperPaintFlags) const
{
    if (IsUndefined())
        return CExtGridCell::MeasureCellSize(pWnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                             nRowType, dwHelperPaintFlags);
    return CExtGridCellPictureBase::MeasureCellSize(pWnd, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                    nRowType, dwHelperPaintFlags);
}
