/*
 * Makes CExtRibbonNodeGallery creatable by class name during archive loading, with nothing added
 * at construction.
 */
#include "CExtRibbonNodeGallery.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeGallery, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeGallery::CExtRibbonNodeGallery() = default;

CExtRibbonNodeGallery::~CExtRibbonNodeGallery() = default;
