// CExtRibbonNode: the command-tree node of a ribbon button. Besides the node's own data it
// keeps the button's size class for each collapse level, the level it is shown at, two
// numeric layout values and its own large and small images; the ribbon page and the looks
// read them through the button. The values are inline so that bar buttons can read them on
// the nodes they hold.
#pragma once

#include <framework/framework.h>
#include "CExtCustomizeCmdTreeNode.h"
#include "ExtCmdIcon.h"
#include "ExtPaintRibbonMetricsQuery.h"

#include <vector>

class CExtRibbonNode : public CExtCustomizeCmdTreeNode, public CExtPmRibbonIconNodeQuery
{
    DECLARE_SERIAL(CExtRibbonNode)
public:
    CExtRibbonNode();
    ~CExtRibbonNode() override;

    // The size class for a collapse level (2, the large button, for levels not set).
    int GetSizeForLevel(int nLevel) const
    {
        return (nLevel >= 0 && nLevel < static_cast<int>(m_arrLevelSizes.size()))
            ? m_arrLevelSizes[static_cast<size_t>(nLevel)] : 2;
    }
    void SetSizeForLevel(int nLevel, int nSize)
    {
        if (nLevel < 0)
            return;
        if (nLevel >= static_cast<int>(m_arrLevelSizes.size()))
            m_arrLevelSizes.resize(static_cast<size_t>(nLevel) + 1, 2);
        m_arrLevelSizes[static_cast<size_t>(nLevel)] = nSize;
    }
    // The wrap flag of a level: inside a tool group the row ends after the node's button
    // (false for levels not set).
    bool GetWrapForLevel(int nLevel) const
    {
        return nLevel >= 0 && nLevel < static_cast<int>(m_arrLevelWraps.size())
            && m_arrLevelWraps[static_cast<size_t>(nLevel)];
    }
    void SetWrapForLevel(int nLevel, bool bWrap)
    {
        if (nLevel < 0)
            return;
        if (nLevel >= static_cast<int>(m_arrLevelWraps.size()))
            m_arrLevelWraps.resize(static_cast<size_t>(nLevel) + 1, false);
        m_arrLevelWraps[static_cast<size_t>(nLevel)] = bWrap;
    }
    // The node's own flag word, added to the track flags of every pop-up its button opens.
    DWORD GetRibbonFlags() const { return m_dwRibbonFlags; }
    void SetRibbonFlags(DWORD dwFlags) { m_dwRibbonFlags = dwFlags; }
    int GetCurrentLevel() const { return m_nCurrentLevel; }
    void SetCurrentLevel(int nLevel) { m_nCurrentLevel = nLevel; }
    int GetFirstValue() const { return m_nFirstValue; }
    void SetFirstValue(int nValue) { m_nFirstValue = nValue; }
    int GetSecondValue() const { return m_nSecondValue; }
    // The node's own images: the large one for a large button (and a collapsed group), the
    // small one for small and medium buttons; empty when unset. The looks may fill an empty
    // one from the other, scaled.
    CExtCmdIcon& GetIconLarge() { return m_iconLarge; }
    CExtCmdIcon& GetIconSmall() { return m_iconSmall; }
    CExtCmdIcon* PmGetLargeIcon() override { return &m_iconLarge; }
    CExtCmdIcon* PmGetSmallIcon() override { return &m_iconSmall; }

    std::vector<int> m_arrLevelSizes;
    std::vector<bool> m_arrLevelWraps;
    DWORD m_dwRibbonFlags = 0x00100000;
    int m_nCurrentLevel = 2;
    int m_nFirstValue = 30;
    int m_nSecondValue = 30;
    CExtCmdIcon m_iconLarge;
    CExtCmdIcon m_iconSmall;
};
