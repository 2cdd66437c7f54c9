#include "CExtGridCellPicture.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellPicture, CExtGridCellPictureBase, VERSIONABLE_SCHEMA | 1)

CExtGridCellPicture::CExtGridCellPicture() = default;

CExtGridCellPicture::~CExtGridCellPicture() = default;
