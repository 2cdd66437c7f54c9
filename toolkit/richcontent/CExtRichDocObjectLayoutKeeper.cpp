#include "CExtRichDocObjectLayoutKeeper.h"

#include "ExtStartup.h"

IMPLEMENT_SERIAL(CExtRichDocObjectLayoutKeeper, CExtRichDocObjectBase, VERSIONABLE_SCHEMA | 1)

CExtRichDocObjectLayoutKeeper::CExtRichDocObjectLayoutKeeper() = default;

CExtRichDocObjectLayoutKeeper::~CExtRichDocObjectLayoutKeeper() = default;
