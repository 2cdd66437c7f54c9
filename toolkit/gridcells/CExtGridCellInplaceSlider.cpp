#include "CExtGridCellInplaceSlider.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellInplaceSlider, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellInplaceSlider::CExtGridCellInplaceSlider() = default;

CExtGridCellInplaceSlider::~CExtGridCellInplaceSlider() = default;
