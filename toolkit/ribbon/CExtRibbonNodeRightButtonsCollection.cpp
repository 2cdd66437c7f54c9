/*
 * Registers CExtRibbonNodeRightButtonsCollection for serialization, which lets a stored node of
 * this class be recreated by name.
 */
#include "CExtRibbonNodeRightButtonsCollection.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeRightButtonsCollection, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeRightButtonsCollection::CExtRibbonNodeRightButtonsCollection() = default;

CExtRibbonNodeRightButtonsCollection::~CExtRibbonNodeRightButtonsCollection() = default;
