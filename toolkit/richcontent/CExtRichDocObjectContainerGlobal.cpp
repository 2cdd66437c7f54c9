#include "CExtRichDocObjectContainerGlobal.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRichDocObjectContainerGlobal, CExtRichDocObjectContainer, VERSIONABLE_SCHEMA | 1)

CExtRichDocObjectContainerGlobal::CExtRichDocObjectContainerGlobal() = default;

CExtRichDocObjectContainerGlobal::~CExtRichDocObjectContainerGlobal() = default;
