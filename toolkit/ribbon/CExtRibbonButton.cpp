#include "CExtRibbonButton.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "CExtRibbonNodeQuickAccessButtonsCollection.h"
#include "CExtRibbonNodeRightButtonsCollection.h"

IMPLEMENT_DYNCREATE(CExtRibbonButton, CExtBarButton)

CExtRibbonButton::CExtRibbonButton() = default;

CExtRibbonButton::~CExtRibbonButton() = default;

bool CExtRibbonButton::PmIsRibbonCollectionButton() const
{
    // Asking for the node changes nothing; the query is only not declared constant.
    CExtRibbonButton* pThis = const_cast<CExtRibbonButton*>(this);
    CExtCustomizeCmdTreeNode* pNode = pThis->GetCmdNode(false);
    if (pNode == nullptr)
        pNode = pThis->GetCmdNode(true);
    const CExtCustomizeCmdTreeNode* pParent = pNode != nullptr ? pNode->GetParentNode() : nullptr;
    return pParent != nullptr
        && (pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeRightButtonsCollection))
            || pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection)));
}
