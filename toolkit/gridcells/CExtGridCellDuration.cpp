#include "CExtGridCellDuration.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellDuration, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellDuration::CExtGridCellDuration() = default;

CExtGridCellDuration::~CExtGridCellDuration() = default;
