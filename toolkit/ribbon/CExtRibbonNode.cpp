/*
 * Registers the node for archives with versionable schema 1, under CExtCustomizeCmdTreeNode.
 */
#include "CExtRibbonNode.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRibbonNode, CExtCustomizeCmdTreeNode, VERSIONABLE_SCHEMA | 1)

CExtRibbonNode::CExtRibbonNode() = default;

CExtRibbonNode::~CExtRibbonNode() = default;
