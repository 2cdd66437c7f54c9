// The Office looks' margins around ribbon bar buttons: the first release and the Office
// 2010 family each keep their own spacing of groups, tool groups and the buttons in them.
#include "ExtPaintManagerOffice.h"

#include <ExtPaintShared.h>

namespace {

CObject* ParentOf(const CObject* pButton)
{
    const CExtPmBarButtonQuery* pQuery = dynamic_cast<const CExtPmBarButtonQuery*>(pButton);
    return pQuery != nullptr ? pQuery->PmGetParentButton() : nullptr;
}

bool IsGroup(const CObject* pButton)
{
    return ExtIsKindOfClassName(pButton, "CExtRibbonButtonGroup");
}

bool IsToolGroup(const CObject* pButton)
{
    return ExtIsKindOfClassName(pButton, "CExtRibbonButtonToolGroup");
}

bool IsPlainRibbonButton(const CObject* pButton)
{
    return ExtIsKindOfClassName(pButton, "CExtRibbonButton")
        || ExtIsKindOfClassName(pButton, "CExtBarColorButton");
}

} // namespace

// A top-level group keeps 4 pixels at its sides and 2 above and below; a tool group inside
// a group 1 at its sides and below; a button 3 at its sides unless it stands in a tool
// group.
void CExtPaintManagerOffice2007_R1::GetRibbonNodeLayout(RECT& rcMargins, CObject* pNode,
                                                        LPARAM lParam)
{
    if (IsHighContrastMode()) {
        CExtPaintManagerOffice2007_Impl::GetRibbonNodeLayout(rcMargins, pNode, lParam);
        return;
    }
    rcMargins = { 0, 0, 0, 0 };
    CObject* pParent = ParentOf(pNode);
    if (IsGroup(pNode)) {
        if (pParent == nullptr)
            rcMargins = { 4, 2, 4, 2 };
        else if (IsToolGroup(pNode))
            rcMargins = { 1, 0, 1, 1 };
    } else if (IsPlainRibbonButton(pNode)) {
        if (!IsToolGroup(pParent))
            rcMargins = { 3, 0, 3, 0 };
    }
}

// A top-level group keeps 2 pixels at its sides and above, none below; a group inside a
// tool group 1 at its sides and below; a button 3 at its sides on its own or in a nested
// group, 2 in a top-level group, none in a tool group.
void CExtPaintManagerOffice2010_Impl::GetRibbonNodeLayout(RECT& rcMargins, CObject* pNode,
                                                          LPARAM lParam)
{
    (void)lParam;
    rcMargins = { 0, 0, 0, 0 };
    CObject* pParent = ParentOf(pNode);
    if (IsGroup(pNode)) {
        if (pParent == nullptr)
            rcMargins = { 2, 2, 2, 0 };
        else if (IsToolGroup(pParent))
            rcMargins = { 1, 0, 1, 1 };
    } else if (IsPlainRibbonButton(pNode)) {
        int b = 3;
        if (IsToolGroup(pParent))
            b = 0;
        else if (pParent != nullptr)
            b = ParentOf(pParent) != nullptr ? 3 : 2;
        rcMargins = { b, 0, b, 0 };
    }
}
