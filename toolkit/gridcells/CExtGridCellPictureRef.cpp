/*
 * Supplies the base class with a borrowed bitmap pointer, which may be null and then shows
 * nothing. IsBitmapOwner stays false, so the base never writes through it when assigning or
 * loading.
 */
#include "CExtGridCellPictureRef.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPictureRef, CExtGridCellPictureBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellPictureRef::CExtGridCellPictureRef(CExtGridDataProvider* pDataProvider, CExtBitmap* pBitmap)
    : CExtGridCellPictureBase(pDataProvider), m_pBitmap(pBitmap)
{
}

CExtGridCellPictureRef::~CExtGridCellPictureRef() { m_pBitmap = nullptr; }

CExtGridCell* CExtGridCellPictureRef::Clone(IMalloc* pMalloc) const
{
    return PictureCloneKeepsMode(CloneCellT(*this, pMalloc));
}

CExtBitmap* CExtGridCellPictureRef::BitmapGet() const { return m_pBitmap; }

void CExtGridCellPictureRef::BitmapRefSet(CExtBitmap* pBitmap) { m_pBitmap = pBitmap; }

void CExtGridCellPictureRef::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    // Without ownership the base copies only its own layers, so the pointer is taken over here;
    // from another kind of cell it stays unchanged.
    CExtGridCellPictureBase::Assign(other);
    if (const auto* p = dynamic_cast<const CExtGridCellPictureRef*>(&other))
        BitmapRefSet(p->BitmapGet());
}
