/*
 * Registers CExtRibbonNodeQuickAccessButtonsCollection for serialization under CExtRibbonNode, so
 * an archive that names the class can create an empty instance.
 */
#include "CExtRibbonNodeQuickAccessButtonsCollection.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeQuickAccessButtonsCollection, CExtRibbonNode, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeQuickAccessButtonsCollection::CExtRibbonNodeQuickAccessButtonsCollection() = default;

CExtRibbonNodeQuickAccessButtonsCollection::~CExtRibbonNodeQuickAccessButtonsCollection() = default;
