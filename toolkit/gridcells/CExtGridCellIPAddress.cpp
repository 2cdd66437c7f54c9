#include "CExtGridCellIPAddress.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellIPAddress, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellIPAddress::CExtGridCellIPAddress() = default;

CExtGridCellIPAddress::~CExtGridCellIPAddress() = default;
