/*
 * Gives the grid cell base class its MFC run-time class and archive schema.
 */
#include "CExtGridCell.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCell, CObject, VERSIONABLE_SCHEMA | 1)

CExtGridCell::CExtGridCell() = default;

CExtGridCell::~CExtGridCell() = default;
