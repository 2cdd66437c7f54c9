#include "CExtGridCellStringDM.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellStringDM, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellStringDM::CExtGridCellStringDM() = default;

CExtGridCellStringDM::~CExtGridCellStringDM() = default;
