#include "CExtGridCellPictureBase.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPictureBase, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

CExtGridCellPictureBase::CExtGridCellPictureBase() = default;

CExtGridCellPictureBase::~CExtGridCellPictureBase() = default;
