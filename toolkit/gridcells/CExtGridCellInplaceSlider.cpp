#include "CExtGridCellInplaceSlider.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellInplaceSlider, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

CExtGridCellInplaceSlider::CExtGridCellInplaceSlider(CExtGridDataProvider* pDataProvider) : CExtGridCellVariant(pDataProvider) {}

CExtGridCellInplaceSlider::~CExtGridCellInplaceSlider() = default;

CExtGridCell* CExtGridCellInplaceSlider::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
