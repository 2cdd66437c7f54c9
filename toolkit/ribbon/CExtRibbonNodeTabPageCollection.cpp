/*
 * Registers CExtRibbonNodeTabPageCollection for serialization as a node in its own right, derived
 * from CExtRibbonNode.
 */
#include "CExtRibbonNodeTabPageCollection.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeTabPageCollection, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeTabPageCollection::CExtRibbonNodeTabPageCollection() = default;

CExtRibbonNodeTabPageCollection::~CExtRibbonNodeTabPageCollection() = default;
