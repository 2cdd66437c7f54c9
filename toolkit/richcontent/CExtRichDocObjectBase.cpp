#include "CExtRichDocObjectBase.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRichDocObjectBase, CObject, VERSIONABLE_SCHEMA | 1)

CExtRichDocObjectBase::CExtRichDocObjectBase() = default;

CExtRichDocObjectBase::~CExtRichDocObjectBase() = default;
