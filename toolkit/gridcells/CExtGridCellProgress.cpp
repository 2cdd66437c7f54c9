#include "CExtGridCellProgress.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellProgress, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellProgress::CExtGridCellProgress() = default;

CExtGridCellProgress::~CExtGridCellProgress() = default;
