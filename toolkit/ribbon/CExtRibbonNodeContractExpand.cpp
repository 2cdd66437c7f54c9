/*
 * Lets archives recreate this node by its class name, which therefore must stay stable for stored
 * data.
 */
#include "CExtRibbonNodeContractExpand.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNodeContractExpand, CExtRibbonNodeToolButton, VERSIONABLE_SCHEMA | 1)

CExtRibbonNodeContractExpand::CExtRibbonNodeContractExpand() = default;

CExtRibbonNodeContractExpand::~CExtRibbonNodeContractExpand() = default;
