#include "CExtGridCellFileImage.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtGridCellFileImage, CExtGridCellFile, VERSIONABLE_SCHEMA | 1)

CExtGridCellFileImage::CExtGridCellFileImage() = default;

CExtGridCellFileImage::~CExtGridCellFileImage() = default;
