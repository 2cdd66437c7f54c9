// The quick access buttons the quick access layout tests put on a real ribbon bar: a button
// A (20 x 18), a hidden button (26 x 20) and a button B (30 x 22) whose commands stand in a
// quick access collection, optionally a right-hand button (40 x 20) after A, and the quick
// access expand button at the end. Every button starts at a rectangle that the layout must
// move (or leave, where it has no place for the button).
#pragma once

#include "CExtRibbonBar.h"
#include "CExtRibbonButton.h"
#include "CExtRibbonButtonQuickAccessContentExpand.h"
#include "CExtRibbonNode.h"
#include "CExtRibbonNodeQuickAccessButtonsCollection.h"
#include "CExtRibbonNodeRightButtonsCollection.h"

#include <vector>

// A ribbon button of a fixed size whose command stands in a collection node.
class CFixedSizeRibbonButton : public CExtRibbonButton
{
public:
    CFixedSizeRibbonButton(CExtToolControlBar* pBar, CExtCustomizeCmdTreeNode* pNode, SIZE size)
        : m_size(size)
    {
        m_pBar = pBar;
        SetCustomizedCmdNode(pNode);
    }
    CSize RibbonCalcSize(CDC&, int) override { return CSize(m_size); }
    SIZE m_size;
};

class CQuickAccessTestButtons
{
public:
    // The rectangle every button starts at.
    static CRect Untouched() { return CRect(1, 1, 5, 5); }

    // Puts the buttons on the bar in the order A, (the right-hand button,) the hidden
    // button, B, the expand button; false when the bar takes one of them not.
    bool Insert(CExtRibbonBar* pRibbon, bool bRightHandButton)
    {
        auto* pNodeA = new CExtRibbonNode;
        auto* pNodeHidden = new CExtRibbonNode;
        auto* pNodeB = new CExtRibbonNode;
        m_quickNodes.InsertNode(nullptr, pNodeA);
        m_quickNodes.InsertNode(nullptr, pNodeHidden);
        m_quickNodes.InsertNode(nullptr, pNodeB);
        m_pA = new CFixedSizeRibbonButton(pRibbon, pNodeA, SIZE{ 20, 18 });
        if (bRightHandButton) {
            auto* pNodeRight = new CExtRibbonNode;
            m_rightNodes.InsertNode(nullptr, pNodeRight);
            m_pRight = new CFixedSizeRibbonButton(pRibbon, pNodeRight, SIZE{ 40, 20 });
        }
        m_pHidden = new CFixedSizeRibbonButton(pRibbon, pNodeHidden, SIZE{ 26, 20 });
        m_pB = new CFixedSizeRibbonButton(pRibbon, pNodeB, SIZE{ 30, 22 });
        m_pExpand = new CExtRibbonButtonQuickAccessContentExpand;
        std::vector<CExtBarButton*> arrButtons = { m_pA };
        if (m_pRight != nullptr)
            arrButtons.push_back(m_pRight);
        arrButtons.insert(arrButtons.end(), { m_pHidden, m_pB, m_pExpand });
        for (CExtBarButton* p : arrButtons) {
            p->SetBar(pRibbon);
            if (!pRibbon->InsertButtonObject(-1, p, false))
                return false;
        }
        m_pHidden->ModifyStyle(TBBS_HIDDEN, 0);
        for (CExtBarButton* p : { static_cast<CExtBarButton*>(m_pA),
                                  static_cast<CExtBarButton*>(m_pHidden),
                                  static_cast<CExtBarButton*>(m_pB),
                                  static_cast<CExtBarButton*>(m_pExpand) })
            p->SetRect(Untouched());
        return true;
    }

    CExtRibbonNodeQuickAccessButtonsCollection m_quickNodes;
    CExtRibbonNodeRightButtonsCollection m_rightNodes;
    CFixedSizeRibbonButton* m_pA = nullptr;
    CFixedSizeRibbonButton* m_pRight = nullptr;
    CFixedSizeRibbonButton* m_pHidden = nullptr;
    CFixedSizeRibbonButton* m_pB = nullptr;
    CExtRibbonButtonQuickAccessContentExpand* m_pExpand = nullptr;
};
