#include "CExtGridCellHyperLink.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellHyperLink, CExtGridCellString, VERSIONABLE_SCHEMA | 1)

CExtGridCellHyperLink::CExtGridCellHyperLink() = default;

CExtGridCellHyperLink::~CExtGridCellHyperLink() = default;
