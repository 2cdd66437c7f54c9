#include "CExtGridCellPictureRef.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPictureRef, CExtGridCellPictureBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellPictureRef::CExtGridCellPictureRef() = default;

CExtGridCellPictureRef::~CExtGridCellPictureRef() = default;
