// Selectors of a style sheet: rule holders under their keys, pseudo-class variants under
// their base holder, and the matching of variants against an element's states.
#include "ExtRichContentLayout.h"

#include <cstring>

// The key of a selector text: trimmed of blanks, quotes and full stops, in lower case.
static CString RichRulesKeyOf(LPCSTR strText)
{
    CString str(strText != nullptr ? strText : "");
    str.Trim(" \t\r\n'\".");
    str.MakeLower();
    return str;
}

CExtRichContentItem* CExtRichContentLayout::FindRuleHolder(LPCSTR strKey) const
{
    if (strKey == nullptr || *strKey == '\0')
        return nullptr;
    const CString strLookup = RichRulesKeyOf(strKey);
    if (strLookup.IsEmpty())
        return nullptr;
    void* pHolder = nullptr;
    if (!m_mapRules.Lookup(strLookup, pHolder))
        return nullptr;
    return static_cast<CExtRichContentItem*>(pHolder);
}

CExtRichContentItem* CExtRichContentLayout::GetRuleHolder(LPCSTR strSelector)
{
    const CString str = RichRulesKeyOf(strSelector);
    if (str.IsEmpty())
        return nullptr;
    const int nColon = str.Find(':');
    if (nColon == 0)
        return nullptr;
    const CString strKey = nColon < 0 ? str : str.Left(nColon);
    CExtRichContentItem* pBase = FindRuleHolder(strKey);
    if (pBase == nullptr) {
        pBase = new CExtRichContentItem(this, CExtRichContentItem::__RCI_RULE_HOLDER);
        m_mapRules.SetAt(RichRulesKeyOf(strKey), pBase);
    }
    if (nColon < 0)
        return pBase;

    state_info_t state;
    const CString strPseudo = str.Mid(nColon);
    bool bSet = false;
    if (strPseudo.Find(':', 1) < 0) {
        static const struct
        {
            const char* strName;
            int nEntry;
        } s_arrRichRulesElementPseudo[] = {
            { ":after", 0 }, { ":before", 1 }, { ":first-child", 2 },
            { ":first-letter", 3 }, { ":first-line", 4 },
        };
        for (const auto& e : s_arrRichRulesElementPseudo)
            if (strPseudo == e.strName) {
                state.Entry(e.nEntry) = 2;
                bSet = true;
            }
    }
    if (!bSet) {
        static const struct
        {
            const char* strName;
            int nEntry;
        } s_arrRichRulesStatePseudo[] = {
            { ":active", 6 }, { ":focus", 7 }, { ":selection", 8 }, { ":selected", 8 },
            { ":hover", 9 }, { ":pressed", 10 }, { ":link", 12 }, { ":visited", 13 },
            { ":disabled", 5 },
        };
        int nStart = 0;
        while (nStart < strPseudo.GetLength()) {
            int nEnd = strPseudo.Find(':', nStart + 1);
            if (nEnd < 0)
                nEnd = strPseudo.GetLength();
            const CString strSegment = strPseudo.Mid(nStart, nEnd - nStart);
            for (const auto& e : s_arrRichRulesStatePseudo)
                if (strSegment == e.strName) {
                    state.Entry(e.nEntry) = 2;
                    bSet = true;
                }
            nStart = nEnd;
        }
    }
    if (!bSet)
        return nullptr;
    CExtRichContentItem* pVariant = new CExtRichContentItem(this, CExtRichContentItem::__RCI_RULE_HOLDER);
    pVariant->m_states.Assign(state);
    pBase->m_listVariants.AddTail(pVariant);
    m_listItems.AddTail(pVariant);
    return pVariant;
}

void CExtRichContentLayout::ApplyRulesForSelector(CExtRichContentItem* pItem, LPCSTR strKey,
                                                  CExtRichStyleRule& rule,
                                                  const CExtRichStyleDescription* pParentStyle)
{
    if (pItem == nullptr)
        return;
    const CString strTag = pItem->GetTagName();
    CExtRichContentItem* pHolder = FindRuleHolder(strKey != nullptr ? strKey : static_cast<LPCSTR>(strTag));
    if (pHolder == nullptr)
        return;
    {
        CExtRichStyleRule ruleHolder;
        pHolder->MergeRules(ruleHolder, pParentStyle);
        rule.Merge(ruleHolder);
    }
    for (POSITION pos = pHolder->m_listVariants.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pVariant = pHolder->m_listVariants.GetNext(pos);
        if (pVariant->m_nKind != CExtRichContentItem::__RCI_RULE_HOLDER
            || !pVariant->m_states.Matches(pItem->m_states))
            continue;
        CExtRichStyleRule ruleVariant;
        pVariant->MergeRules(ruleVariant, pParentStyle);
        rule.Merge(ruleVariant);
    }
}

// A variant under the holder of the key that matches the state.
static bool RichRulesHolderHasState(const CExtRichContentLayout& layout, LPCSTR strKey,
                                    const state_info_t& state)
{
    CExtRichContentItem* pHolder = layout.FindRuleHolder(strKey);
    if (pHolder == nullptr)
        return false;
    for (POSITION pos = pHolder->m_listVariants.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* pVariant = pHolder->m_listVariants.GetNext(pos);
        if (pVariant->m_nKind == CExtRichContentItem::__RCI_RULE_HOLDER
            && pVariant->m_states.Matches(state))
            return true;
    }
    return false;
}

bool CExtRichContentLayout::HasStateStyle(CExtRichContentItem* pItem, const state_info_t& state)
{
    if (pItem == nullptr)
        return false;
    if (RichRulesHolderHasState(*this, pItem->GetTagName(), state))
        return true;
    if (pItem->m_pClassNames == nullptr)
        return false;
    for (POSITION pos = pItem->m_pClassNames->GetHeadPosition(); pos != nullptr;)
        if (RichRulesHolderHasState(*this, pItem->m_pClassNames->GetNext(pos), state))
            return true;
    return false;
}

bool CExtRichContentItem::IsStateSensitive(const state_info_t& state)
{
    if (state.IsEmpty() || m_pLayout == nullptr)
        return false;
    const CExtRichContentLayout::LayoutList& list = m_pLayout->m_listLinkedLayouts;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        if (list.GetNext(pos)->HasStateStyle(this, state))
            return true;
    return false;
}
