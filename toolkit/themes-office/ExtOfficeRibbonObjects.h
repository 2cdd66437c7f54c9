// What the Office looks' ribbon painters read of a bar button object: its button query and
// the button it sits in. Internal to the themes library.
#pragma once

#include <ExtPaintManager.h>

namespace office_ribbon {

inline const CExtPmBarButtonQuery* ButtonQueryOf(const CObject* pButton)
{
    return dynamic_cast<const CExtPmBarButtonQuery*>(pButton);
}

// The parent button (a group or tool group); null for a top-level button or no button.
inline CObject* ParentButtonOf(const CObject* pButton)
{
    const CExtPmBarButtonQuery* pQuery = ButtonQueryOf(pButton);
    return pQuery != nullptr ? pQuery->PmGetParentButton() : nullptr;
}

} // namespace office_ribbon
