#include "CExtGridCellSlider.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellSlider, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)

CExtGridCellSlider::CExtGridCellSlider(CExtGridDataProvider* pDataProvider) : CExtGridCellVariant(pDataProvider) {}

CExtGridCellSlider::~CExtGridCellSlider() = default;

CExtGridCell* CExtGridCellSlider::Clone(IMalloc* pMalloc) const { return CloneCellT(*this, pMalloc); }
