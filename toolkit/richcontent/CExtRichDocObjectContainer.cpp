#include "CExtRichDocObjectContainer.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRichDocObjectContainer, CExtRichDocObjectBase, VERSIONABLE_SCHEMA | 1)

CExtRichDocObjectContainer::CExtRichDocObjectContainer() = default;

CExtRichDocObjectContainer::~CExtRichDocObjectContainer() = default;
