// Services of the later toolkit libraries.
#include "ExtToolkitEntries.h"

EXT_TOOLKIT_ENTRIES& ExtToolkitEntries()
{
    // A function static is zeroed before its first use, whichever library's start-up registration
    // calls in first.
    static EXT_TOOLKIT_ENTRIES s_entries = {};
    return s_entries;
}

bool ExtIsKindOf(const CObject* pObject, const CRuntimeClass* pClass)
{
    return pObject != nullptr && pClass != nullptr && pObject->IsKindOf(pClass);
}
