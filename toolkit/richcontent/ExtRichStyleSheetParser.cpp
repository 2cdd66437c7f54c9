// Style sheets: rule sets (selectors and a declaration block) into rule holders. Each
// holder's declarations go through the tag and style-attribute tokenizers, so style sheets
// and style attributes share one declaration syntax.
#include "ExtRichContentLayout.h"
#include "ExtRichValues.h"

#include <string>

static void RichSheetTrim(std::string& s)
{
    const char* const strBlanks = " \t\r\n";
    const size_t nFirst = s.find_first_not_of(strBlanks);
    if (nFirst == std::string::npos) {
        s.clear();
        return;
    }
    s = s.substr(nFirst, s.find_last_not_of(strBlanks) - nFirst + 1);
}

// Copies of tokenized attribute items (attributes, style attributes, declarations and their
// values) at the tail of another list: the strings are shared, only the items are new.
static void RichSheetCloneItems(CExtRichContentItem* pOwner, CExtRichContentItem::ItemList& listTarget,
                                const CExtRichContentItem::ItemList& listSource, POSITION pos)
{
    while (pos != nullptr) {
        const CExtRichContentItem* pSource = listSource.GetNext(pos);
        CExtRichContentItem* pCopy = new (pOwner->m_pLayout) CExtRichContentItem(pOwner->m_pLayout, pSource->m_nKind);
        listTarget.AddTail(pCopy);
        pCopy->m_strText = pSource->m_strText;
        pCopy->m_strValue = pSource->m_strValue;
        pCopy->m_nParseStatus = pSource->m_nParseStatus;
        RichSheetCloneItems(pCopy, pCopy->m_listAttributes, pSource->m_listAttributes,
                            pSource->m_listAttributes.GetHeadPosition());
    }
}

static bool RichSheetHasBlank(const std::string& str)
{
    return str.find_first_of(" \t\r\n") != std::string::npos;
}

void CExtRichContentLayout::ParseStyleSheet(LPCSTR strText)
{
    if (strText == nullptr || *strText == '\0')
        return;
    std::string s(strText);
    RichSheetTrim(s);
    std::string strSelectors, strDeclarations;
    bool bInBlock = false;
    auto endRuleSet = [&]() {
        if (!strSelectors.empty() && !strDeclarations.empty()) {
            // The declarations become the value of a double-quoted attribute.
            std::string strQuoted;
            for (char ch : strDeclarations) {
                if (ch == '"')
                    strQuoted += '\\';
                strQuoted += ch;
            }
            // The block is tokenized once, for the first holder of the list; the other
            // holders get copies of its items (a selector with blanks in it is tokenized
            // itself: its tag text reads differently).
            CExtRichContentItem* pFirst = nullptr;
            POSITION posFirstDone = nullptr;
            size_t nStart = 0;
            for (;;) {
                const size_t nComma = strSelectors.find(',', nStart);
                std::string strPiece = strSelectors.substr(
                    nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart);
                RichSheetTrim(strPiece);
                std::string& strSelector = strPiece;
                if (!strSelector.empty())
                    RichLowerBuffer(&strSelector[0], strSelector.size());
                CExtRichContentItem* pHolder = GetRuleHolder(strSelector.c_str());
                if (pHolder != nullptr && pFirst != nullptr && pHolder != pFirst
                    && !RichSheetHasBlank(strSelector)) {
                    pHolder->m_strText.SetString(strSelector.data(), static_cast<int>(strSelector.size()));
                    POSITION pos = posFirstDone;
                    if (pos != nullptr)
                        pFirst->m_listAttributes.GetNext(pos);
                    else
                        pos = pFirst->m_listAttributes.GetHeadPosition();
                    RichSheetCloneItems(pHolder, pHolder->m_listAttributes, pFirst->m_listAttributes, pos);
                } else if (pHolder != nullptr) {
                    const POSITION posDone = pHolder->m_listAttributes.GetTailPosition();
                    pHolder->m_strText.Format("%s style=\"%s\"", strSelector.c_str(), strQuoted.c_str());
                    if (pHolder->ParseTagAttributes() && pFirst == nullptr
                        && !RichSheetHasBlank(strSelector) && pHolder->m_nParseStatus == 0) {
                        pFirst = pHolder;
                        posFirstDone = posDone;
                    }
                }
                if (nComma == std::string::npos)
                    break;
                nStart = nComma + 1;
            }
        }
        strSelectors.clear();
        strDeclarations.clear();
    };
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        if (s[i] == '-' && s.compare(i, 3, "-->") == 0) {
            i += 2;
            continue;
        }
        if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') {
            const size_t nEnd = s.find("*/", i + 2);
            if (nEnd == std::string::npos)
                break;
            i = nEnd + 1;
            continue;
        }
        const char ch = s[i];
        if (ch == '{') {
            bInBlock = true;
            continue;
        }
        if (ch == '}') {
            bInBlock = false;
            endRuleSet();
            continue;
        }
        (bInBlock ? strDeclarations : strSelectors) += ch;
    }
}
