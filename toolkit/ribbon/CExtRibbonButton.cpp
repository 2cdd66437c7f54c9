/*
 * Answers where a ribbon button stands: two queries test the class of its command node's parent,
 * the third looks at its place among its parent button's children. Nothing is cached, so each
 * answer follows the node and button trees as they are at the call.
 */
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
    // The node asked for with true serves only when the first request gives none.
    if (pNode == nullptr)
        pNode = pThis->GetCmdNode(true);
    const CExtCustomizeCmdTreeNode* pParent = pNode != nullptr ? pNode->GetParentNode() : nullptr;
    // IsKindOf also accepts classes derived from either collection; a missing node or parent gives
    // false.
    return pParent != nullptr
        && (pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeRightButtonsCollection))
            || pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection)));
}

bool CExtRibbonButton::PmIsInRightButtons() const
{
    CExtRibbonButton* pThis = const_cast<CExtRibbonButton*>(this);
    CExtCustomizeCmdTreeNode* pNode = pThis->GetCmdNode(false);
    if (pNode == nullptr)
        pNode = pThis->GetCmdNode(true);
    const CExtCustomizeCmdTreeNode* pParent = pNode != nullptr ? pNode->GetParentNode() : nullptr;
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeRightButtonsCollection));
}

bool CExtRibbonButton::PmGetNextSiblingRect(RECT& rcNext) const
{
    const CExtBarButton* pParent = GetParentButton();
    if (pParent == nullptr)
        return false;
    const int nIndex = pParent->FindChildButton(this);
    const int nCount = pParent->GetChildButtonCount();
    // Of 4 children, indexes 1 and 2 pass while 0 and 3 fail; rcNext stays untouched whenever the
    // answer is false.
    if (nIndex <= 0 || nIndex + 1 >= nCount)
        return false;
    const CExtBarButton* pNext = pParent->GetChildButton(nIndex + 1);
    if (pNext == nullptr)
        return false;
    rcNext = pNext->GetRect();
    return true;
}
