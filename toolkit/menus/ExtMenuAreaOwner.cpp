/*
 * Defines the one owner pointer the whole program shares, initially null.
 */
#include "ExtMenuAreaOwner.h"

CObject* g_pExtMenuAreaOwner = nullptr;
