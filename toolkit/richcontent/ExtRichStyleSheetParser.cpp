// Style sheets: rule sets (selectors and a declaration block) into rule holders. Each
// holder's declarations go through the tag and style-attribute tokenizers, so style sheets
// and style attributes share one declaration syntax.
#include "ExtRichContentLayout.h"
#include "ExtRichPropertyTable.h"
#include "ExtRichValues.h"

#include <string>
#include <vector>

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
            // The block's tag text is read once, for the first holder of the list; its
            // declarations stay as the text of the "style" attribute that gives (read as the
            // rule is collected). The other holders of the list share every attribute the
            // first one read (a block whose quotes break out gives more than the one "style"):
            // each gets an attribute of the same name and no value whose parent link is the
            // first one's.
            std::vector<CExtRichContentItem*> arrShared;
            bool bFirstRead = false;
            int nSharedStatus = 0;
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
                if (pHolder != nullptr && RichSheetHasBlank(strSelector)) {
                    // No element looks such a key up (tag and class names have no blanks):
                    // the holder is registered under its tag name, its block is not kept.
                    pHolder->m_strText.SetString(strSelector.data(),
                                                 static_cast<int>(strSelector.find_first_of(" \t\r\n")));
                } else if (pHolder != nullptr && bFirstRead) {
                    pHolder->m_strText.SetString(strSelector.data(), static_cast<int>(strSelector.size()));
                    if (nSharedStatus != 0)
                        pHolder->m_nParseStatus = nSharedStatus;
                    for (CExtRichContentItem* pSource : arrShared) {
                        // A "style" attribute the tag parser stopped in declares nothing: an
                        // empty one of its own says the same.
                        const bool bEmptyStyle = pSource->m_nKind == CExtRichContentItem::__RCI_STYLE_ATTRIBUTE;
                        CExtRichContentItem* pLink = new (this) CExtRichContentItem(
                            this, bEmptyStyle ? CExtRichContentItem::__RCI_STYLE_ATTRIBUTE
                                              : CExtRichContentItem::__RCI_ATTRIBUTE);
                        pLink->m_strText = pSource->m_strText;
                        if (!bEmptyStyle)
                            pLink->m_pParent = pSource;
                        pHolder->m_listAttributes.AddTail(pLink);
                    }
                } else if (pHolder != nullptr) {
                    const POSITION posDone = pHolder->m_listAttributes.GetTailPosition();
                    pHolder->m_strText.Format("%s style=\"%s\"", strSelector.c_str(), strQuoted.c_str());
                    const bool bRead = RichScanTagAttributes(pHolder, false);
                    POSITION pos = posDone;
                    if (pos != nullptr)
                        pHolder->m_listAttributes.GetNext(pos);
                    else
                        pos = pHolder->m_listAttributes.GetHeadPosition();
                    // A tag text the tag parser stops in never reaches the style step: "style"
                    // attributes it made before stopping declare nothing.
                    while (pos != nullptr) {
                        CExtRichContentItem* pAttr = pHolder->m_listAttributes.GetNext(pos);
                        if (!bRead && pAttr->m_strText == "style")
                            pAttr->m_nKind = CExtRichContentItem::__RCI_STYLE_ATTRIBUTE;
                        arrShared.push_back(pAttr);
                    }
                    bFirstRead = true;
                    nSharedStatus = pHolder->m_nParseStatus;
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
