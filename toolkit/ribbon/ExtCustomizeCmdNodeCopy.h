// A deep copy of a command-tree node: its ids, texts, flags (less the ones given), cookie,
// sizing values, key tips and children. The copy has no parent. Inline, and the node made
// through its run-time class, so that the command bars and the menus copy nodes without
// linking the customize library; null when the program has no node class.
#pragma once

#include "CExtCustomizeCmdTreeNode.h"

inline CExtCustomizeCmdTreeNode* ExtCloneCmdNode(const CExtCustomizeCmdTreeNode* pNode, DWORD dwFlagsRemove)
{
    CRuntimeClass* pClass = pNode != nullptr ? CRuntimeClass::FromName("CExtCustomizeCmdTreeNode") : nullptr;
    CObject* pObject = pClass != nullptr ? pClass->CreateObject() : nullptr;
    auto* pCopy = dynamic_cast<CExtCustomizeCmdTreeNode*>(pObject);
    if (pCopy == nullptr) {
        delete pObject;
        return nullptr;
    }
    pCopy->SetCmdID(pNode->GetCmdID(false), false);
    pCopy->SetCmdID(pNode->GetCmdID(true), true);
    pCopy->ModifyFlags(pNode->GetFlags() & ~dwFlagsRemove, ~DWORD(0));
    pCopy->SetTextUser(pNode->GetTextUser());
    pCopy->SetTextInMenu(pNode->GetTextInMenu());
    pCopy->SetLParam(pNode->GetLParam());
    for (int i = 0; i < 4; ++i)
        pCopy->SetSizingValue(i, pNode->GetSizingValue(i));
    pCopy->CmdKeyTipSet(pNode->CmdKeyTipGet(true), true, true);
    pCopy->CmdKeyTipSet(pNode->CmdKeyTipGet(false), true, false);
    for (int i = 0; i < pNode->GetNodeCount(); ++i)
        if (const CExtCustomizeCmdTreeNode* pChild = pNode->ElementAt(i))
            if (CExtCustomizeCmdTreeNode* pChildCopy = ExtCloneCmdNode(pChild, 0))
                pCopy->InsertNode(nullptr, pChildCopy);
    return pCopy;
}
