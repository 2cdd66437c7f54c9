// Item operations that cut raw texts into items: a tag into its name and attributes, a
// "style" attribute into declarations, a declaration value into values, and a text run into
// words, blanks and line breaks with character references decoded.
#include "ExtRichContentLayout.h"
#include "ExtRichPropertyTable.h"
#include "ExtRichValues.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {
bool RichTokIsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

bool RichTokIsEscapable(char ch)
{
    return ch == '"' || ch == '\'' || ch == '\\';
}

// While a rule holder's declarations are read through one reused declaration item, the value
// items of the declaration before: the next one's values take them over (with their text
// buffers) instead of a new item each, and the reading frees them at its end.
thread_local CExtRichContentItem::ItemList* g_pRichTokSpareValues = nullptr;

// A value item taken over from the declaration before, moved to the end of the list; null
// when there is none (of this layout).
CExtRichContentItem* RichTokSpareValue(const CExtRichContentItem* pStyle, CExtRichContentItem::ItemList& listTarget)
{
    if (g_pRichTokSpareValues == nullptr || g_pRichTokSpareValues->IsEmpty()
        || g_pRichTokSpareValues->GetHead()->m_pLayout != pStyle->m_pLayout)
        return nullptr;
    CExtRichContentItem* pValue = g_pRichTokSpareValues->RemoveHead();
    listTarget.AddTail(pValue);
    return pValue;
}

std::string RichTokTrim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && RichTokIsBlank(s[a]))
        ++a;
    while (b > a && RichTokIsBlank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// Trimmed and lowered in their own storage: the tokenizers' buffers keep their capacity.
void RichTokTrimInPlace(std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && RichTokIsBlank(s[a]))
        ++a;
    while (b > a && RichTokIsBlank(s[b - 1]))
        --b;
    s.erase(b);
    s.erase(0, a);
}

void RichTokLowerInPlace(std::string& s)
{
    if (!s.empty())
        RichLowerBuffer(&s[0], s.size());
}

std::string RichTokLower(std::string s)
{
    if (!s.empty())
        RichLowerBuffer(&s[0], s.size());
    return s;
}

bool RichTokIsAllBlank(const std::string& s)
{
    for (char ch : s)
        if (!RichTokIsBlank(ch))
            return false;
    return true;
}

// Leading and trailing spaces off, double spaces single.
void RichTokNormalizeBlanks(CString& str)
{
    str.Trim(' ');
    while (str.Find("  ") >= 0)
        str.Replace("  ", " ");
}
} // namespace

void NormalizeValueBlanks(CString& strValue)
{
    RichTokNormalizeBlanks(strValue);
}

// ---------------------------------------------------------------------------------------
// Tags
// ---------------------------------------------------------------------------------------

bool CExtRichContentItem::ParseTagAttributes()
{
    return RichScanTagAttributes(this, true);
}

bool RichScanTagAttributes(CExtRichContentItem* pItem, bool bSplitStyle)
{
    typedef CExtRichContentItem Item;
    if (!(pItem->m_nKind == Item::__RCI_RULE_HOLDER
          || (pItem->m_nKind == Item::__RCI_ELEMENT && !pItem->IsClosingTag() && !pItem->m_strText.IsEmpty())))
        return true;
    CString& m_strText = pItem->m_strText;
    CString& m_strValue = pItem->m_strValue;
    Item::ItemList& m_listAttributes = pItem->m_listAttributes;
    int& m_nParseStatus = pItem->m_nParseStatus;
    const char* const pTag = m_strText;
    const size_t nTag = static_cast<size_t>(m_strText.GetLength());
    size_t nName = 0;
    while (nName < nTag && !RichTokIsBlank(pTag[nName]))
        ++nName;
    if (nName == 0)
        return true;
    size_t nRest = nName;
    while (nRest < nTag && RichTokIsBlank(pTag[nRest]))
        ++nRest;
    // The attribute text; the tag text becomes the name in its own storage.
    const std::string s(pTag + nRest, nTag - nRest);
    m_strText.Truncate(static_cast<int>(nName));
    // A rule holder is given one tag text per rule set of its selector: the attributes of
    // earlier ones are done (read again, their quotes would be escaped twice, and a sheet
    // that repeats a selector would cost the square of its rule sets).
    const POSITION posDone = m_listAttributes.GetTailPosition();

    std::string strName, strValue;
    bool bValueState = false;
    auto addAttribute = [&]() {
        Item* pAttr = new (pItem->m_pLayout) Item(pItem->m_pLayout, Item::__RCI_ATTRIBUTE);
        m_listAttributes.AddTail(pAttr);
        RichTokTrimInPlace(strName);
        RichTokLowerInPlace(strName);
        RichTokTrimInPlace(strValue);
        pAttr->m_strText = strName.c_str();
        pAttr->m_strValue = strValue.c_str();
        strName.clear();
        strValue.clear();
        bValueState = false;
    };
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const char ch = s[i];
        std::string& strBuffer = bValueState ? strValue : strName;
        if (ch == '\\' && i + 1 < n && RichTokIsEscapable(s[i + 1])) {
            strBuffer += s[++i];
            continue;
        }
        if (ch == '/' && i + 1 < n && s[i + 1] == '*') {
            const size_t nEnd = s.find("*/", i + 2);
            i = nEnd == std::string::npos ? n : nEnd + 1;
            continue;
        }
        if (!bValueState) {
            if (ch == '=') {
                RichTokTrimInPlace(strName);
                if (strName.empty()) {
                    m_nParseStatus = Item::__RCI_PARSE_EMPTY_NAME;
                    m_strValue.SetString(s.data(), static_cast<int>(s.size()));
                    return false;
                }
                bValueState = true;
                continue;
            }
            strName += ch;
            continue;
        }
        if (RichTokIsBlank(ch) && !strValue.empty()) {
            addAttribute();
            continue;
        }
        if (ch == '"' || ch == '\'') {
            // A quoted run; the other quote inside starts a nested run of its own, kept with
            // its quotes (a quoted family name in a style attribute stays quoted).
            const char chQuote = ch, chOther = ch == '"' ? '\'' : '"';
            size_t j = i + 1;
            while (j < n && s[j] != chQuote) {
                if (s[j] == '\\' && j + 1 < n && RichTokIsEscapable(s[j + 1])) {
                    strValue += s[j + 1];
                    j += 2;
                    continue;
                }
                if (s[j] == chOther) {
                    strValue += s[j];
                    for (++j; j < n && s[j] != chOther; ++j)
                        strValue += s[j];
                    if (j < n)
                        strValue += s[j++];
                    continue;
                }
                strValue += s[j++];
            }
            i = j;      // at the closing quote (or the end)
            continue;
        }
        strValue += ch;
    }
    if (!RichTokIsAllBlank(strName) && !RichTokIsAllBlank(strValue))
        addAttribute();

    POSITION pos = posDone;
    if (pos != nullptr)
        m_listAttributes.GetNext(pos);
    else
        pos = m_listAttributes.GetHeadPosition();
    while (pos != nullptr) {
        CExtRichContentItem* pAttr = m_listAttributes.GetNext(pos);
        pAttr->m_strValue.Replace("\"", "\\\"");
        if (bSplitStyle)
            pAttr->ParseStyleAttribute();
    }
    m_strValue.Empty();
    return true;
}

// ---------------------------------------------------------------------------------------
// Style attributes and values
// ---------------------------------------------------------------------------------------

namespace {
// The declarations of a style text, each handed over as its name (trimmed) and raw value;
// false at a declaration without a name (those before it are handed over).
template <typename OnDeclaration>
bool RichTokDeclarations(const char* s, size_t n, OnDeclaration onDeclaration)
{
    std::string strName, strValue;
    bool bValueState = false;
    auto endDeclaration = [&]() {
        RichTokTrimInPlace(strName);
        onDeclaration(strName, strValue);
        strName.clear();
        strValue.clear();
        bValueState = false;
    };
    for (size_t i = 0; i < n; ++i) {
        const char ch = s[i];
        std::string& strBuffer = bValueState ? strValue : strName;
        if (ch == '\\' && i + 1 < n && RichTokIsEscapable(s[i + 1])) {
            strBuffer += s[++i];
            continue;
        }
        if (ch == '"') {
            size_t j = i + 1;
            while (j < n && s[j] != '"') {
                if (s[j] == '\\' && j + 1 < n && RichTokIsEscapable(s[j + 1])) {
                    strBuffer += s[j + 1];
                    j += 2;
                    continue;
                }
                strBuffer += s[j++];
            }
            i = j;
            continue;
        }
        if (!bValueState && ch == ':') {
            RichTokTrimInPlace(strName);
            if (strName.empty())
                return false;
            bValueState = true;
            continue;
        }
        if (bValueState && ch == ';') {
            endDeclaration();
            continue;
        }
        strBuffer += ch;
    }
    // Any name left over ends a last declaration, blanks alone too (a declaration of no
    // property, which no property parser takes).
    if (!strName.empty())
        endDeclaration();
    return true;
}

// The values of one declaration into a list, as the style attribute step splits them.
void RichTokValues(CExtRichContentItem* pStyle, const CString& strName, const std::string& strValue,
                   CExtRichContentItem::ItemList& listTarget)
{
    if (strName == "content")
        pStyle->ParseContentValue(listTarget, strValue.c_str());
    else if (strName == "font-family")
        pStyle->ParseFontFamilyValue(listTarget, strValue.c_str());
    else
        pStyle->ParseValueList(listTarget, strValue.c_str());
}
} // namespace

bool CExtRichContentItem::ParseStyleAttribute()
{
    if ((m_nKind != __RCI_ATTRIBUTE && m_nKind != __RCI_STYLE_ATTRIBUTE) || m_strText != "style")
        return true;
    m_nKind = __RCI_STYLE_ATTRIBUTE;
    // Read where it is: the value stays as it is until the end.
    const bool bResult = RichTokDeclarations(
        m_strValue, static_cast<size_t>(m_strValue.GetLength()), [this](std::string& strName, const std::string& strValue) {
            CExtRichContentItem* pDecl = NewDetachedItem(__RCI_DECLARATION, m_listAttributes);
            RichTokLowerInPlace(strName);
            pDecl->m_strText = strName.c_str();
            RichTokValues(this, pDecl->m_strText, strValue, pDecl->m_listAttributes);
        });
    if (!bResult) {
        m_nParseStatus = __RCI_PARSE_EMPTY_NAME;
        return false;
    }
    m_strValue.Empty();
    return true;
}

bool RichForEachDeclaration(CExtRichContentItem* pItem, const std::function<bool(CExtRichContentItem*)>& fn)
{
    typedef CExtRichContentItem Item;
    // One declaration item and one style item serve every declaration of an unsplit text:
    // the value items of one declaration are taken over by the next one's values.
    std::unique_ptr<Item> pScratchStyle, pScratchDecl;
    POSITION pos = nullptr;
    for (Item* pStyle = pItem->FindFirstAttribute(pos, "style"); pStyle != nullptr;
         pStyle = pItem->FindNextAttribute(pos, "style")) {
        if (pStyle->m_nKind == Item::__RCI_STYLE_ATTRIBUTE) {
            for (POSITION posDecl = pStyle->m_listAttributes.GetHeadPosition(); posDecl != nullptr;)
                if (!fn(pStyle->m_listAttributes.GetNext(posDecl)))
                    return false;
            continue;
        }
        // Only the rule holders of style sheets keep their declarations as text (or share the
        // first holder's of their selector list); an element's unsplit "style" is no style.
        if (pItem->m_nKind != Item::__RCI_RULE_HOLDER)
            continue;
        const Item* pSource = RichSharedDeclarations(pStyle);
        if (pSource->m_strValue.IsEmpty())
            continue;
        if (!pScratchStyle) {
            pScratchStyle.reset(new (pItem->m_pLayout) Item(pItem->m_pLayout, Item::__RCI_STYLE_ATTRIBUTE));
            pScratchDecl.reset(new (pItem->m_pLayout) Item(pItem->m_pLayout, Item::__RCI_DECLARATION));
        }
        bool bGoOn = true;
        struct Spares
        {
            Item::ItemList list;
            Item::ItemList* pOuter = g_pRichTokSpareValues;
            Spares() { g_pRichTokSpareValues = &list; }
            ~Spares()
            {
                g_pRichTokSpareValues = pOuter;
                while (!list.IsEmpty())
                    delete list.RemoveHead();
            }
        } spares;
        Item::ItemList& listSpare = spares.list;
        RichTokDeclarations(pSource->m_strValue, static_cast<size_t>(pSource->m_strValue.GetLength()),
                            [&](std::string& strName, const std::string& strValue) {
                                if (!bGoOn)
                                    return;
                                Item::ItemList& list = pScratchDecl->m_listAttributes;
                                while (!list.IsEmpty())
                                    listSpare.AddTail(list.RemoveHead());
                                RichTokLowerInPlace(strName);
                                pScratchDecl->m_strText.SetString(strName.data(), static_cast<int>(strName.size()));
                                RichTokValues(pScratchStyle.get(), pScratchDecl->m_strText, strValue, list);
                                bGoOn = fn(pScratchDecl.get());
                            });
        if (!bGoOn)
            return false;
    }
    return true;
}

const CExtRichContentItem* RichSharedDeclarations(const CExtRichContentItem* pStyle)
{
    // A holder after the first of a selector list: an attribute of no value whose parent link
    // names the first holder's attribute of that name.
    if (pStyle->m_nKind == CExtRichContentItem::__RCI_ATTRIBUTE && pStyle->m_strValue.IsEmpty()
        && pStyle->m_pParent != nullptr && pStyle->m_pParent->m_nKind == CExtRichContentItem::__RCI_ATTRIBUTE)
        return pStyle->m_pParent;
    return pStyle;
}

bool CExtRichContentItem::ParseValueList(ItemList& listTarget, LPCSTR strValue)
{
    if (m_nKind != __RCI_STYLE_ATTRIBUTE || strValue == nullptr || *strValue == '\0')
        return true;
    size_t a = 0, b = std::strlen(strValue);
    while (a < b && RichTokIsBlank(strValue[a]))
        ++a;
    while (b > a && RichTokIsBlank(strValue[b - 1]))
        --b;
    std::string strToken;
    bool bParen = false, bDouble = false, bSingle = false, bSlash = false, bComma = false,
         bSpace = false;
    int nValues = 0;
    auto finish = [&]() {
        if (!RichTokIsAllBlank(strToken) && nValues++ < __EXT_RICH_VALUE_LIMIT) {
            CExtRichContentItem* pValue = RichTokSpareValue(this, listTarget);
            if (pValue == nullptr)
                pValue = NewDetachedItem(__RCI_DECLARATION, listTarget);
            pValue->m_strValue = strToken.c_str();
            RichTokNormalizeBlanks(pValue->m_strValue);
        }
        strToken.clear();
    };
    for (size_t i = a; i < b; ++i) {
        const char ch = strValue[i];
        if ((bSpace && ch != '(' && ch != '/' && ch != ' ' && !bSlash && !bDouble && !bSingle
             && !bParen)
            || (bComma && !bParen))
            finish();
        const bool bWasSpace = bSpace;
        bSpace = ch == ' ';
        bComma = false;
        if (ch == '"') {
            bDouble = !bDouble;
            continue;
        }
        if (ch == '\'') {
            bSingle = !bSingle;
            continue;
        }
        if (ch == ',' && !bParen) {
            bComma = true;
            continue;
        }
        if (ch == ' ') {
            if (!bWasSpace && !bParen)
                strToken += ch;
            continue;
        }
        strToken += ch;
        bSlash = ch == '/';
        if (ch == '(')
            bParen = true;
        else if (ch == ')')
            bParen = false;
    }
    finish();
    return true;
}

bool CExtRichContentItem::ParseFontFamilyValue(ItemList& listTarget, LPCSTR strValue)
{
    if (m_nKind != __RCI_STYLE_ATTRIBUTE || strValue == nullptr || *strValue == '\0')
        return true;
    const std::string s = RichTokTrim(strValue);
    size_t nStart = 0;
    int nValues = 0;
    for (;;) {
        const size_t nComma = s.find(',', nStart);
        const std::string strPiece =
            RichTokTrim(s.substr(nStart, nComma == std::string::npos ? std::string::npos : nComma - nStart));
        if (!strPiece.empty() && nValues++ < __EXT_RICH_VALUE_LIMIT) {
            CExtRichContentItem* pValue = RichTokSpareValue(this, listTarget);
            if (pValue == nullptr)
                pValue = NewDetachedItem(__RCI_DECLARATION, listTarget);
            pValue->m_strValue = strPiece.c_str();
            RichTokNormalizeBlanks(pValue->m_strValue);
        }
        if (nComma == std::string::npos)
            break;
        nStart = nComma + 1;
    }
    return true;
}

bool CExtRichContentItem::ParseContentValue(ItemList& listTarget, LPCSTR strValue)
{
    if (m_nKind != __RCI_STYLE_ATTRIBUTE)
        return true;
    const std::string s = RichTokTrim(strValue != nullptr ? strValue : "");
    const size_t n = s.size();
    std::string strResult;
    const bool bQuoted = n >= 2 && (s[0] == '"' || s[0] == '\'') && s[n - 1] == s[0];
    if (n == 0 || (n == 2 && bQuoted)) {
        strResult = "none";
    } else if (bQuoted) {
        bool bDouble = false, bSingle = false;
        for (size_t i = 0; i < n; ++i) {
            const char ch = s[i];
            if (ch == '"' && !bSingle) {
                bDouble = !bDouble;
                continue;
            }
            if (ch == '\'' && !bDouble) {
                bSingle = !bSingle;
                continue;
            }
            if (bDouble || bSingle) {
                strResult += ch;
                continue;
            }
            if (s.compare(i, 5, "attr(") == 0) {
                size_t j = i + 5;
                std::string strName;
                while (j < n && s[j] != ')' && s[j] != '"' && s[j] != '\'')
                    strName += s[j++];
                strResult += "attr(" + RichTokLower(strName) + ")";
                // The closing parenthesis is used up; a quote starts the next run.
                i = (j < n && s[j] == ')') ? j : j - 1;
            }
        }
    } else {
        strResult = s;
    }
    CExtRichContentItem* pValue = RichTokSpareValue(this, listTarget);
    if (pValue == nullptr)
        pValue = NewDetachedItem(__RCI_DECLARATION, listTarget);
    pValue->m_strValue = strResult.c_str();
    return true;
}

// ---------------------------------------------------------------------------------------
// Text runs
// ---------------------------------------------------------------------------------------

bool CExtRichContentItem::SplitTextRun(bool bLineFeedToBr)
{
    if (m_nKind != __RCI_TEXT || m_strText.IsEmpty() || m_pLayout == nullptr)
        return true;
    if (!SplitText(m_pLayout, m_strText, m_strText.GetLength(), bLineFeedToBr))
        return false;
    m_strText.Empty();
    return true;
}

bool CExtRichContentItem::SplitText(CExtRichContentLayout* pLayout, LPCSTR strText, size_t nLength,
                                    bool bLineFeedToBr)
{
    // Every word costs an item: a huge run can exhaust the memory, which the framework's
    // allocations report by its exception and the run time's by bad_alloc.
    try {
        SplitTextInto(pLayout, strText, nLength, bLineFeedToBr);
    } catch (CMemoryException* e) {
        e->Delete();
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void CExtRichContentItem::SplitTextInto(CExtRichContentLayout* pLayout, LPCSTR strText, size_t nLength,
                                        bool bLineFeedToBr)
{
    using Item = CExtRichContentItem;
    // A reference that no ";" closes ends at a blank, at the run's end or after this many
    // characters, and stays as written.
    const size_t nMaxReference = 32;
    std::string strToken, strEntity;
    bool bBlankRun = false, bPrevBlank = false, bEntity = false;
    auto add = [&](int nKind, const std::string& str) {
        std::unique_ptr<CExtRichContentItem> pNew(new (pLayout) Item(pLayout, nKind));
        pNew->m_strText.SetString(str.data(), static_cast<int>(str.size()));
        pLayout->m_listItems.AddTail(pNew.get());
        return pNew.release();
    };
    auto endReference = [&]() {
        strToken += '&';
        strToken += strEntity;
        strEntity.clear();
        bEntity = false;
    };
    for (size_t i = 0; i < nLength; ++i) {
        const char ch = strText[i];
        const bool bBlank = ch == ' ' || ch == '\t' || ch == '\n';
        if (bEntity && (bBlank || ch == '&' || (ch != ';' && strEntity.size() >= nMaxReference)))
            endReference();
        if (bBlank && !bBlankRun) {
            if (!strToken.empty())
                add(Item::__RCI_TEXT, strToken);
            strToken.clear();
            if (bLineFeedToBr && ch == '\n')
                add(Item::__RCI_ELEMENT, std::string("br"))->m_nTagFlags |= Item::__RCI_TAG_NO_END;
            bBlankRun = true;
        } else if (bPrevBlank && !bBlank) {
            add(Item::__RCI_SPACE, strToken);
            strToken.clear();
            bBlankRun = false;
        }
        bPrevBlank = bBlank;
        if (ch == '&') {
            bEntity = true;
        } else if (ch == ';' && bEntity) {
            const char chDecoded = pLayout->DecodeEntity(strEntity.c_str());
            if (chDecoded != 0) {
                strToken += chDecoded;
                strEntity.clear();
                bEntity = false;
            } else {
                endReference();
                strToken += ';';
            }
        } else if (ch == '\r') {
        } else if (bEntity) {
            strEntity += ch;
        } else {
            strToken += ch;
        }
    }
    if (bEntity)
        endReference();
    if (!strToken.empty())
        add(bBlankRun ? Item::__RCI_SPACE : Item::__RCI_TEXT, strToken);
}
