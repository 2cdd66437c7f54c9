#include "CExtCustomizeCmdScreenTip.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtCustomizeCmdScreenTip, CObject, VERSIONABLE_SCHEMA | 1)

CExtCustomizeCmdScreenTip::CExtCustomizeCmdScreenTip() = default;

CExtCustomizeCmdScreenTip::~CExtCustomizeCmdScreenTip() = default;
