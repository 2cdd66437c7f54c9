/*
 * Registers CExtRibbonNodeFile for serialization, so an archive can create one by class name.
 */
#include "CExtRibbonNodeFile.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeFile, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeFile::CExtRibbonNodeFile() = default;

CExtRibbonNodeFile::~CExtRibbonNodeFile() = default;
