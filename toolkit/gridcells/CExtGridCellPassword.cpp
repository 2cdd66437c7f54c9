#include "CExtGridCellPassword.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPassword, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellPassword::CExtGridCellPassword() = default;

CExtGridCellPassword::~CExtGridCellPassword() = default;
