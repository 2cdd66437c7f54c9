#include "CExtRichDocObjectImage.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRichDocObjectImage, CExtRichDocObjectBase, VERSIONABLE_SCHEMA | 1)

CExtRichDocObjectImage::CExtRichDocObjectImage() = default;

CExtRichDocObjectImage::~CExtRichDocObjectImage() = default;
