// Style sheets: rule sets (selectors and a declaration block) into rule holders. Each
// holder's declarations go through the tag and style-attribute tokenizers, so style sheets
// and style attributes share one declaration syntax.
#include "ExtRichContentLayout.h"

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
            size_t nStart = 0;
            for (;;) {
                const size_t nComma = strSelectors.find(',', nStart);
                std::string strPiece = strSelectors.substr(
                    nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart);
                RichSheetTrim(strPiece);
                CString strSelector(strPiece.c_str());
                strSelector.MakeLower();
                CExtRichContentItem* pHolder = GetRuleHolder(strSelector);
                if (pHolder != nullptr) {
                    pHolder->m_strText.Format("%s style=\"%s\"", static_cast<LPCSTR>(strSelector),
                                              strQuoted.c_str());
                    pHolder->ParseTagAttributes();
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
        if (s.compare(i, 3, "-->") == 0) {
            i += 2;
            continue;
        }
        if (s.compare(i, 2, "/*") == 0) {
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
