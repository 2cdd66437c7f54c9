// Selectors of a style sheet: rule holders under their keys, pseudo-class variants under
// their base holder, and the matching of variants against an element's states.
#include "ExtRichContentLayout.h"

#include "ExtRichValues.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

// The key of a selector text: trimmed of blanks, quotes and full stops, in lower case.
static std::string RichRulesKeyOf(LPCSTR strText)
{
    static const char* const strTrimmed = " \t\r\n'\".";
    if (strText == nullptr)
        return std::string();
    const size_t nLength = std::strlen(strText);
    size_t a = 0, b = nLength;
    while (a < b && std::strchr(strTrimmed, strText[a]) != nullptr)
        ++a;
    while (b > a && std::strchr(strTrimmed, strText[b - 1]) != nullptr)
        --b;
    std::string str(strText + a, b - a);
    if (!str.empty())
        RichLowerBuffer(&str[0], str.size());
    return str;
}

CExtRichContentItem* CExtRichContentLayout::FindRuleHolder(LPCSTR strKey) const
{
    if (strKey == nullptr || *strKey == '\0')
        return nullptr;
    const std::string strLookup = RichRulesKeyOf(strKey);
    if (strLookup.empty())
        return nullptr;
    void* pHolder = nullptr;
    if (!m_mapRules.Lookup(strLookup.c_str(), pHolder))
        return nullptr;
    return static_cast<CExtRichContentItem*>(pHolder);
}

CExtRichContentItem* CExtRichContentLayout::GetRuleHolder(LPCSTR strSelector)
{
    // The sheet changes: new variants, or declarations added to a holder.
    ForgetVariantMerges();
    const std::string str = RichRulesKeyOf(strSelector);
    if (str.empty())
        return nullptr;
    const size_t nColon = str.find(':');
    if (nColon == 0)
        return nullptr;
    // Mostly a key already: the map finds it as it is.
    const std::string strKey = nColon == std::string::npos ? str : str.substr(0, nColon);
    void* pFound = nullptr;
    CExtRichContentItem* pBase = nullptr;
    if (m_mapRules.Lookup(strKey.c_str(), pFound)) {
        pBase = static_cast<CExtRichContentItem*>(pFound);
    } else {
        // A key cut before a colon can end in blanks or full stops ("a. :hover").
        const std::string strStored = RichRulesKeyOf(strKey.c_str());
        if (strStored != strKey && m_mapRules.Lookup(strStored.c_str(), pFound)) {
            pBase = static_cast<CExtRichContentItem*>(pFound);
        } else {
            pBase = new (this) CExtRichContentItem(this, CExtRichContentItem::__RCI_RULE_HOLDER);
            m_mapRules.SetAt(strStored.c_str(), pBase);
            // The table grows with the sheet: a few entries per bucket at most (a sheet of
            // 100,000 selectors made chains of thousands at the table's first size).
            const INT_PTR nCount = m_mapRules.GetCount();
            if (nCount > 2 * static_cast<INT_PTR>(m_mapRules.GetHashTableSize()))
                m_mapRules.InitHashTable(static_cast<UINT>(4 * nCount + 1));
        }
    }
    if (nColon == std::string::npos)
        return pBase;

    state_info_t state;
    const std::string strPseudo = str.substr(nColon);
    bool bSet = false;
    if (strPseudo.find(':', 1) == std::string::npos) {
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
        size_t nStart = 0;
        while (nStart < strPseudo.size()) {
            size_t nEnd = strPseudo.find(':', nStart + 1);
            if (nEnd == std::string::npos)
                nEnd = strPseudo.size();
            for (const auto& e : s_arrRichRulesStatePseudo)
                if (strPseudo.compare(nStart, nEnd - nStart, e.strName) == 0) {
                    state.Entry(e.nEntry) = 2;
                    bSet = true;
                }
            nStart = nEnd;
        }
    }
    if (!bSet)
        return nullptr;
    CExtRichContentItem* pVariant = new (this) CExtRichContentItem(this, CExtRichContentItem::__RCI_RULE_HOLDER);
    pVariant->RareForWrite().m_states.Assign(state);
    pBase->RareForWrite().m_listVariants.AddTail(pVariant);
    m_listItems.AddTail(pVariant);
    return pVariant;
}

// The interactive states an element has (entry value 2), one bit each: what decides which
// variants of a holder match it, pseudo-element and structural ones matching every element.
static unsigned RichRulesMatchedStates(const state_info_t& states)
{
    static const int s_arrMatchedEntries[] = { 5, 6, 7, 8, 9, 10, 12, 13 };
    unsigned nBits = 0;
    for (int i = 0; i < 8; ++i)
        if (states.Entry(s_arrMatchedEntries[i]) == 2)
            nBits |= 1u << i;
    return nBits;
}

// Merging is the same in one step or two: a later rule's value wins where it declares one,
// a first-declaration field keeps the first declared, and the declared bits add up. So the
// holder's rule merged with its matching variants' rules, once, serves every element with
// the same states, as long as none of these rules is collected again under each parent.
struct CExtRichContentLayout::CVariantMerges
{
    // (holder, states) -> the merged rule; null: a rule of them reads the parent's style.
    std::unordered_map<std::uint64_t, std::unique_ptr<CExtRichStyleRule>> mapMerged;
};

void CExtRichContentLayout::ForgetVariantMerges()
{
    delete m_pVariantMerges;
    m_pVariantMerges = nullptr;
}

void CExtRichContentLayout::ApplyRulesForSelector(CExtRichContentItem* pItem, LPCSTR strKey,
                                                  CExtRichStyleRule& rule,
                                                  const CExtRichStyleDescription* pParentStyle)
{
    if (pItem == nullptr)
        return;
    // The tag name as written: the lookup takes the key in lower case.
    if (strKey == nullptr)
        strKey = pItem->IsElementItem() ? static_cast<LPCSTR>(pItem->m_strText) : "";
    CExtRichContentItem* pHolder = FindRuleHolder(strKey);
    if (pHolder == nullptr)
        return;
    // A sheet repeated in every part of a long document gives a holder thousands of
    // variants: merged one by one for every element, styling such a document took minutes.
    bool bReuse = m_bReuseVariantMerges && !pHolder->Rare().m_listVariants.IsEmpty();
    const std::uint64_t nMergedKey = (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pHolder)) << 8)
                                     | RichRulesMatchedStates(pItem->Rare().m_states);
    if (bReuse && m_pVariantMerges != nullptr) {
        const auto it = m_pVariantMerges->mapMerged.find(nMergedKey);
        if (it != m_pVariantMerges->mapMerged.end() && it->second != nullptr) {
            rule.Merge(*it->second);
            return;
        }
        bReuse = it == m_pVariantMerges->mapMerged.end();
    }
    std::unique_ptr<CExtRichStyleRule> pMerged(bReuse ? new CExtRichStyleRule : nullptr);
    bool bFirst = true;
    // A holder's kept rule is merged where it lies: a copy of it per element and holder
    // allocated its strings anew each time.
    CExtRichStyleRule ruleCollected;
    const auto mergeHolder = [&](CExtRichContentItem* p) {
        const CExtRichStyleRule* pKept = p->FindKeptRule(pParentStyle);
        if (pKept == nullptr) {
            p->MergeRules(ruleCollected, pParentStyle);
            pKept = &ruleCollected;
        }
        rule.Merge(*pKept);
        if (pMerged == nullptr)
            return;
        if (p->m_bRuleNeedsParent) {
            pMerged.reset();
            return;
        }
        if (bFirst)
            pMerged->Assign(*pKept);
        else
            pMerged->Merge(*pKept);
        bFirst = false;
    };
    mergeHolder(pHolder);
    for (POSITION pos = pHolder->Rare().m_listVariants.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pVariant = pHolder->Rare().m_listVariants.GetNext(pos);
        if (pVariant->m_nKind != CExtRichContentItem::__RCI_RULE_HOLDER
            || !pVariant->Rare().m_states.Matches(pItem->Rare().m_states))
            continue;
        mergeHolder(pVariant);
    }
    if (!bReuse)
        return;
    if (m_pVariantMerges == nullptr)
        m_pVariantMerges = new CVariantMerges;
    m_pVariantMerges->mapMerged[nMergedKey] = std::move(pMerged);
}

// A variant under the holder of the key that matches the state.
static bool RichRulesHolderHasState(const CExtRichContentLayout& layout, LPCSTR strKey,
                                    const state_info_t& state)
{
    CExtRichContentItem* pHolder = layout.FindRuleHolder(strKey);
    if (pHolder == nullptr)
        return false;
    for (POSITION pos = pHolder->Rare().m_listVariants.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* pVariant = pHolder->Rare().m_listVariants.GetNext(pos);
        if (pVariant->m_nKind == CExtRichContentItem::__RCI_RULE_HOLDER
            && pVariant->Rare().m_states.Matches(state))
            return true;
    }
    return false;
}

bool CExtRichContentLayout::HasStateStyle(CExtRichContentItem* pItem, const state_info_t& state)
{
    if (pItem == nullptr)
        return false;
    if (RichRulesHolderHasState(*this, pItem->IsElementItem() ? static_cast<LPCSTR>(pItem->m_strText) : "", state))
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
