#include "CExtCustomizeCmdTreeNode.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtCustomizeCmdTreeNode, CObject, VERSIONABLE_SCHEMA | 1)

CExtCustomizeCmdTreeNode::CExtCustomizeCmdTreeNode() = default;

CExtCustomizeCmdTreeNode::~CExtCustomizeCmdTreeNode() = default;
