#include "CExtGridCellSlider.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellSlider, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellSlider::CExtGridCellSlider() = default;

CExtGridCellSlider::~CExtGridCellSlider() = default;
