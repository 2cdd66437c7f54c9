#include "CExtCustomizeCmdKeyTip.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtCustomizeCmdKeyTip, CObject, VERSIONABLE_SCHEMA | 1)

CExtCustomizeCmdKeyTip::CExtCustomizeCmdKeyTip() = default;

CExtCustomizeCmdKeyTip::~CExtCustomizeCmdKeyTip() = default;
