// The user's list separator as the cells that join several values in one text use it: at most
// three characters from the locale (through the resource manager, which may impose one), ";" when
// the locale gives none.
#pragma once

#include <framework/framework.h>

#include "ExtResourceManager.h"

inline void GridCellListSeparatorGet(CString& strSeparator)
{
    char sz[4] = {};
    if (g_ResourceManager->QueryLocaleInfo(LOCALE_SLIST, sz, 4) <= 0)
        sz[0] = '\0';
    sz[3] = '\0';
    strSeparator = sz;
    if (strSeparator.IsEmpty())
        strSeparator = ";";
}
