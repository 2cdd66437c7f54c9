#include "CExtGridCellHotKey.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellHotKey, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellHotKey::CExtGridCellHotKey() = default;

CExtGridCellHotKey::~CExtGridCellHotKey() = default;
