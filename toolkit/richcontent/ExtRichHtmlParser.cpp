// The HTML parser: a tokenizer cuts the text into tags and text runs (items of the layout's
// list in document order), then a tree builder hangs each item under its parent, closing
// elements implicitly as the browsers of the HTML 4 era did. Errors of nesting mark the item,
// count and go on; a tag or text run that cannot be read stops the parse.
#include "ExtRichContentLayout.h"
#include "ExtRichValues.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
// Tag sets: names in lower case, compared with the lower-cased tag name.
struct RichTagSet
{
    const char* const* arrNames;
    // Taken with sizeof from the array, so a name added to a set below needs no count to go with
    // it.
    size_t nCount;
};
// Each use defines a function that returns one set held in function statics. The arrays are
// constant data that lasts for the whole program, so callers may keep the reference.
#define RICH_HTML_TAG_SET(name, ...)                                                          \
    const RichTagSet& name()                                                                  \
    {                                                                                         \
        static const char* const s_arrNames[] = { __VA_ARGS__ };                              \
        static const RichTagSet s_set = { s_arrNames, sizeof(s_arrNames) / sizeof(s_arrNames[0]) }; \
        return s_set;                                                                         \
    }
// HasEndTag keeps these names from becoming the current element, and EndTag drops their closing
// tags. "img" is left out and tested by HasEndTag itself, so a closing tag for it does reach Close
// and counts as unmatched.
RICH_HTML_TAG_SET(RichHtmlEmptyTags, "br", "hr", "meta", "link", "![if", "![endif]", "!--", "!doctype")
RICH_HTML_TAG_SET(RichHtmlAutoClosingTags, "dd", "dt", "li", "option", "td", "th", "tr")
RICH_HTML_TAG_SET(RichHtmlParagraphTags, "p", "colgroup")
RICH_HTML_TAG_SET(RichHtmlBlockTags, "html", "body", "p", "div", "layer", "nav", "marquee", "address",
                  "blockquote", "center", "h1", "h2", "h3", "h4", "h5", "h6", "table", "thead", "tbody",
                  "tfoot", "col", "colgroup", "tr", "td", "th", "caption", "ul", "menu", "dir", "ol", "dd",
                  "dl", "dt", "xmp", "plaintext", "listing", "frameset", "frame")
#undef RICH_HTML_TAG_SET

bool RichHtmlIn(const RichTagSet& set, const char* strName)
{
    // A plain exact comparison: a name that has not been lower-cased first is not found.
    for (size_t i = 0; i < set.nCount; ++i)
        if (std::strcmp(set.arrNames[i], strName) == 0)
            return true;
    return false;
}
bool RichHtmlIn(const RichTagSet& set, const std::string& strName)
{
    return RichHtmlIn(set, strName.c_str());
}
bool RichHtmlIsRowGroup(const std::string& s)
{
    return s == "thead" || s == "tbody" || s == "tfoot";
}
bool RichHtmlIsCell(const std::string& s)
{
    return s == "td" || s == "th";
}
bool RichHtmlIsDefinitionPart(const std::string& s)
{
    return s == "dd" || s == "dt";
}
// The union of the three sets. An open "p" or "colgroup" ends when an element of this kind opens
// or closes, so a name missing here lets the paragraph run on around that element.
bool RichHtmlIsBlockLike(const std::string& s)
{
    return RichHtmlIn(RichHtmlAutoClosingTags(), s) || RichHtmlIn(RichHtmlParagraphTags(), s)
           || RichHtmlIn(RichHtmlBlockTags(), s);
}

// Character references by name: the character entities of HTML 4 (as code points) and
// "apos"; names are matched with their case.
struct RichHtmlEntity
{
    const char* strName;
    int nCode;
};
// The order of the entries is free, since lookups go through the map built below. Case tells some
// names apart: "dagger" is 8224, "Dagger" 8225.
const RichHtmlEntity s_arrRichHtmlEntities[] = {
    { "quot", 34 }, { "amp", 38 }, { "lt", 60 }, { "gt", 62 }, { "OElig", 338 },
    { "oelig", 339 }, { "Scaron", 352 }, { "scaron", 353 }, { "Yuml", 376 }, { "circ", 710 },
    { "tilde", 732 }, { "ensp", 8194 }, { "emsp", 8195 }, { "thinsp", 8201 }, { "zwnj", 8204 },
    { "zwj", 8205 }, { "lrm", 8206 }, { "rlm", 8207 }, { "ndash", 8211 }, { "mdash", 8212 },
    { "lsquo", 8216 }, { "rsquo", 8217 }, { "sbquo", 8218 }, { "ldquo", 8220 }, { "rdquo", 8221 },
    { "bdquo", 8222 }, { "dagger", 8224 }, { "Dagger", 8225 }, { "permil", 8240 }, { "lsaquo", 8249 },
    { "rsaquo", 8250 }, { "euro", 8364 }, { "nbsp", 160 }, { "iexcl", 161 }, { "cent", 162 },
    { "pound", 163 }, { "curren", 164 }, { "yen", 165 }, { "brvbar", 166 }, { "sect", 167 },
    { "uml", 168 }, { "copy", 169 }, { "ordf", 170 }, { "laquo", 171 }, { "not", 172 },
    { "shy", 173 }, { "reg", 174 }, { "macr", 175 }, { "deg", 176 }, { "plusmn", 177 },
    { "sup2", 178 }, { "sup3", 179 }, { "acute", 180 }, { "micro", 181 }, { "para", 182 },
    { "middot", 183 }, { "cedil", 184 }, { "sup1", 185 }, { "ordm", 186 }, { "raquo", 187 },
    { "frac14", 188 }, { "frac12", 189 }, { "frac34", 190 }, { "iquest", 191 }, { "Agrave", 192 },
    { "Aacute", 193 }, { "Acirc", 194 }, { "Atilde", 195 }, { "Auml", 196 }, { "Aring", 197 },
    { "AElig", 198 }, { "Ccedil", 199 }, { "Egrave", 200 }, { "Eacute", 201 }, { "Ecirc", 202 },
    { "Euml", 203 }, { "Igrave", 204 }, { "Iacute", 205 }, { "Icirc", 206 }, { "Iuml", 207 },
    { "ETH", 208 }, { "Ntilde", 209 }, { "Ograve", 210 }, { "Oacute", 211 }, { "Ocirc", 212 },
    { "Otilde", 213 }, { "Ouml", 214 }, { "times", 215 }, { "Oslash", 216 }, { "Ugrave", 217 },
    { "Uacute", 218 }, { "Ucirc", 219 }, { "Uuml", 220 }, { "Yacute", 221 }, { "THORN", 222 },
    { "szlig", 223 }, { "agrave", 224 }, { "aacute", 225 }, { "acirc", 226 }, { "atilde", 227 },
    { "auml", 228 }, { "aring", 229 }, { "aelig", 230 }, { "ccedil", 231 }, { "egrave", 232 },
    { "eacute", 233 }, { "ecirc", 234 }, { "euml", 235 }, { "igrave", 236 }, { "iacute", 237 },
    { "icirc", 238 }, { "iuml", 239 }, { "eth", 240 }, { "ntilde", 241 }, { "ograve", 242 },
    { "oacute", 243 }, { "ocirc", 244 }, { "otilde", 245 }, { "ouml", 246 }, { "divide", 247 },
    { "oslash", 248 }, { "ugrave", 249 }, { "uacute", 250 }, { "ucirc", 251 }, { "uuml", 252 },
    { "yacute", 253 }, { "thorn", 254 }, { "yuml", 255 }, { "fnof", 402 }, { "Alpha", 913 },
    { "Beta", 914 }, { "Gamma", 915 }, { "Delta", 916 }, { "Epsilon", 917 }, { "Zeta", 918 },
    { "Eta", 919 }, { "Theta", 920 }, { "Iota", 921 }, { "Kappa", 922 }, { "Lambda", 923 },
    { "Mu", 924 }, { "Nu", 925 }, { "Xi", 926 }, { "Omicron", 927 }, { "Pi", 928 },
    { "Rho", 929 }, { "Sigma", 931 }, { "Tau", 932 }, { "Upsilon", 933 }, { "Phi", 934 },
    { "Chi", 935 }, { "Psi", 936 }, { "Omega", 937 }, { "alpha", 945 }, { "beta", 946 },
    { "gamma", 947 }, { "delta", 948 }, { "epsilon", 949 }, { "zeta", 950 }, { "eta", 951 },
    { "theta", 952 }, { "iota", 953 }, { "kappa", 954 }, { "lambda", 955 }, { "mu", 956 },
    { "nu", 957 }, { "xi", 958 }, { "omicron", 959 }, { "pi", 960 }, { "rho", 961 },
    { "sigmaf", 962 }, { "sigma", 963 }, { "tau", 964 }, { "upsilon", 965 }, { "phi", 966 },
    { "chi", 967 }, { "psi", 968 }, { "omega", 969 }, { "thetasym", 977 }, { "upsih", 978 },
    { "piv", 982 }, { "bull", 8226 }, { "hellip", 8230 }, { "prime", 8242 }, { "Prime", 8243 },
    { "oline", 8254 }, { "trade", 8482 }, { "larr", 8592 }, { "uarr", 8593 }, { "rarr", 8594 },
    { "darr", 8595 }, { "harr", 8596 }, { "crarr", 8629 }, { "forall", 8704 }, { "part", 8706 },
    { "exists", 8707 }, { "empty", 8709 }, { "nabla", 8711 }, { "isin", 8712 }, { "notin", 8713 },
    { "ni", 8715 }, { "prod", 8719 }, { "sum", 8721 }, { "minus", 8722 }, { "lowast", 8727 },
    { "radic", 8730 }, { "prop", 8733 }, { "infin", 8734 }, { "ang", 8736 }, { "and", 8743 },
    { "or", 8744 }, { "cap", 8745 }, { "cup", 8746 }, { "int", 8747 }, { "there4", 8756 },
    { "sim", 8764 }, { "cong", 8773 }, { "asymp", 8776 }, { "ne", 8800 }, { "equiv", 8801 },
    { "le", 8804 }, { "ge", 8805 }, { "sub", 8834 }, { "sup", 8835 }, { "nsub", 8836 },
    { "sube", 8838 }, { "supe", 8839 }, { "oplus", 8853 }, { "otimes", 8855 }, { "perp", 8869 },
    { "sdot", 8901 }, { "lceil", 8968 }, { "rceil", 8969 }, { "lfloor", 8970 }, { "rfloor", 8971 },
    { "loz", 9674 }, { "spades", 9824 }, { "clubs", 9827 }, { "hearts", 9829 }, { "diams", 9830 },
    { "apos", 39 },
};

const std::map<std::string, int>& RichHtmlEntityMap()
{
    // The table is copied into the map once, on the first call; later calls just return it. If a
    // name stood in the table twice, the later entry would win.
    static const std::map<std::string, int> s_map = [] {
        std::map<std::string, int> map;
        for (const RichHtmlEntity& e : s_arrRichHtmlEntities)
            map[e.strName] = e.nCode;
        return map;
    }();
    return s_map;
}

bool RichHtmlIsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

// The name of a tag: its text up to the first blank, in lower case.
std::string RichHtmlTagName(const CExtRichContentItem* pItem)
{
    // Works on a copy, so the item keeps its full text: "td width=5" gives "td" and the attributes
    // stay in m_strText.
    std::string s(pItem->m_strText);
    size_t n = 0;
    while (n < s.size() && !RichHtmlIsBlank(s[n]))
        ++n;
    s.resize(n);
    // The test keeps &s[0] from being taken on an empty name, which a text with a leading blank
    // gives.
    if (!s.empty())
        RichLowerBuffer(&s[0], s.size());
    return s;
}

// A value of hexadecimal or decimal digits (the leading part), 0 when there is none;
// values beyond the last code point stay beyond it.
unsigned int RichHtmlReadNumber(const char* p, bool bHex)
{
    // Reading stops at the first character that is no digit, so "65;" gives 65. With bHex set,
    // "1F" gives 1 * 16 + 15 = 31.
    unsigned int n = 0;
    for (;; ++p) {
        int nDigit;
        if (*p >= '0' && *p <= '9')
            nDigit = *p - '0';
        else if (bHex && *p >= 'a' && *p <= 'f')
            nDigit = *p - 'a' + 10;
        else if (bHex && *p >= 'A' && *p <= 'F')
            nDigit = *p - 'A' + 10;
        else
            break;
        // Once the value is past 0x10FFFF, further digits are passed over but not added. The
        // largest result is therefore 0x10FFFF * 16 + 15, which fits 32 bits, and an endless row
        // of digits can't wrap round to a valid code.
        if (n <= 0x10FFFFu)
            n = n * (bHex ? 16u : 10u) + static_cast<unsigned int>(nDigit);
    }
    return n;
}

// The byte of a code point in the active ANSI code page; 0 when the page has no single byte
// for it.
char RichHtmlAnsiByte(unsigned int nCode)
{
    // On Windows a wchar_t has 16 bits: codes above 0xFFFF would need two of them, and the
    // surrogate range stands for no character on its own.
    if (nCode == 0 || nCode > 0xFFFFu || (nCode >= 0xD800u && nCode <= 0xDFFFu))
        return 0;
    const wchar_t wch = static_cast<wchar_t>(nCode);
    char buf[8] = {};
    BOOL bUsedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS the system may put a similar looking letter in place of a
    // missing one. bUsedDefault reports the page's substitute character, and a count other than 1
    // means a failed call or a multi-byte character; all of these end as 0.
    const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wch, 1, buf, sizeof(buf),
                                        nullptr, &bUsedDefault);
    if (n != 1 || bUsedDefault || buf[0] == 0)
        return 0;
    return buf[0];
}
} // namespace

// Takes the reference without its ampersand and semicolon, since the map lookup is exact. The
// number forms are tried first, then the names, and the resulting code point is turned into a byte
// of the active code page. A result of 0 means there is no such character or the page lacks it.
char CExtRichContentLayout::DecodeEntity(LPCSTR strName)
{
    if (strName == nullptr || *strName == '\0')
        return 0;
    unsigned int nCode = 0;
    if (strName[0] == '#') {
        const bool bHex = strName[1] == 'x' || strName[1] == 'X';
        // Skips "#" or "#x": "#65" reads 65 in decimal, "#x41" reads 0x41, the same letter.
        nCode = RichHtmlReadNumber(strName + (bHex ? 2 : 1), bHex);
    } else if (strName[0] == 'x' || strName[0] == 'X') {
        // The form without "#" shares its first letter with real names. "xi" has no hexadecimal
        // digit after the x, so it reads as 0 and goes on to the map, which gives 958.
        nCode = RichHtmlReadNumber(strName + 1, true);
    }
    if (nCode >= 0x80u && nCode <= 0x9Fu) {
        // Numbers 128-159 name no printable character: written texts mean the Windows Western
        // page's byte by them (&#150; the en dash, &#146; the apostrophe), as browsers read them.
        const char chWestern = static_cast<char>(nCode);
        wchar_t wch = 0;
        // When the conversion fails the number stays as it was and is tried as a code point below.
        if (::MultiByteToWideChar(1252, 0, &chWestern, 1, &wch, 1) == 1 && wch != 0)
            nCode = wch;
    }
    // Zero stands for "no number read" as well as for a written number 0. "#0" is looked up as a
    // name too, isn't found, and gives 0.
    if (nCode == 0) {
        const std::map<std::string, int>& map = RichHtmlEntityMap();
        const auto it = map.find(strName);
        if (it == map.end())
            return 0;
        nCode = static_cast<unsigned int>(it->second);
    }
    return RichHtmlAnsiByte(nCode);
}

// ---------------------------------------------------------------------------------------
// The parser
// ---------------------------------------------------------------------------------------

class CExtRichHtmlParser
{
public:
    // Keeps a reference, so the layout must outlive the parser. A parser serves one text: nothing
    // resets its flags and stacks for a second.
    explicit CExtRichHtmlParser(CExtRichContentLayout& layout) : m_layout(layout) {}

    // False when a tag or a text run was refused (the item list stays flat).
    bool Tokenize(const char* strText);
    // The number of nesting errors.
    int BuildTree();
    // Marks and counts stylesheet links whose address the layout doesn't know. It reads the head
    // items that EndTag collected, so it must follow Tokenize.
    int CheckLinks();

private:
    typedef CExtRichContentItem Item;

    // EndTextRun and EndTag both consume m_strBuffer and leave it empty; false from either one
    // makes Tokenize stop at once.
    bool EndTextRun();
    bool EndTag();
    void AddItem(Item* pItem) { m_layout.m_listItems.AddTail(pItem); }

    // Tree building.
    void Pop()
    {
        if (!m_arrStack.empty())
            m_arrStack.pop_back();
    }
    // The top of m_arrStack is the parent of m_pCurrent, so moving up one level must also pop one
    // entry. Moving without the pop would make a later matching close in Close return to an
    // element that has already ended.
    void CloseToParent()
    {
        Pop();
        m_pCurrent = m_pCurrent->m_pParent != nullptr ? m_pCurrent->m_pParent : m_pRoot;
    }
    // Ends the current element and its parent together, hence two pops. With body, ul and li open,
    // the stack holds body and ul; afterwards it is empty and body is current. Where there is no
    // grandparent, the root takes over.
    void CloseToGrandparent()
    {
        Pop();
        Pop();
        Item* pParent = m_pCurrent->m_pParent;
        m_pCurrent = pParent != nullptr && pParent->m_pParent != nullptr ? pParent->m_pParent : m_pRoot;
    }
    // The root gives an empty name, which is in none of the tag sets; the callers still compare
    // with m_pRoot before they close anything.
    std::string CurrentName() const
    {
        return m_pCurrent == m_pRoot ? std::string() : RichHtmlTagName(m_pCurrent);
    }
    bool HasEndTag(const Item* pItem, const std::string& strName) const
    {
        return (pItem->m_nTagFlags & Item::__RCI_TAG_NO_END) == 0
               && !RichHtmlIn(RichHtmlEmptyTags(), strName) && strName != "img";
    }
    // The root has depth 0 and its children 1. The climb follows m_pParent, so the item must
    // already hang in the tree.
    static int Depth(const Item* pItem)
    {
        int n = 0;
        for (; pItem->m_pParent != nullptr; pItem = pItem->m_pParent)
            ++n;
        return n;
    }
    void Close(Item* pItem, int& nErrors);
    void Open(Item* pItem);

    CExtRichContentLayout& m_layout;
    // Collects either the text of a run or the inside of a tag, without the angle brackets; the
    // two never mix because each is ended before the other starts.
    std::string m_strBuffer;
    // Set by an opening "pre" and cleared by a closing one. It is a flag, not a count, so the
    // first closing tag ends it even when several were opened. SplitText gets it with each run.
    bool m_bInPre = false;
    // While set, a text run goes to ParseStyleSheet as a whole instead of being split into words.
    bool m_bInStyle = false;
    // Passes the "/>" ending from Tokenize to EndTag, which clears it again.
    bool m_bSelfClosed = false;

    Item* m_pRoot = nullptr;
    // The element that receives the next item; equal to m_pRoot when nothing is open.
    Item* m_pCurrent = nullptr;
    // The open elements around m_pCurrent, outermost first. Neither the root nor m_pCurrent itself
    // is in it.
    std::vector<Item*> m_arrStack;
    // Elements placed at the depth limit that would have been current: their closing tags
    // are used up here, innermost first.
    std::vector<Item*> m_arrBeyondLimit;
};

bool CExtRichHtmlParser::EndTextRun()
{
    // The buffer keeps its storage for the next run.
    const std::string& s = m_strBuffer;
    // The trimmed range just decides whether the run counts: line ends and tabs between two rows
    // give no item. Blanks are not trimmed, so a run of one blank goes on, and what goes on is the
    // whole buffer, not the range.
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == '\t' || s[a] == '\r' || s[a] == '\n'))
        ++a;
    while (b > a && (s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n'))
        --b;
    if (a == b) {
        m_strBuffer.clear();
        return true;
    }
    if (m_bInStyle) {
        Item* pRun = new (&m_layout) Item(&m_layout, Item::__RCI_TEXT);
        pRun->m_strText.SetString(s.data(), static_cast<int>(s.size()));
        m_strBuffer.clear();
        m_layout.ParseStyleSheet(pRun->m_strText);
        AddItem(pRun);
        return true;
    }
    // Words, blanks and line breaks straight from the whole buffer (a run of line ends alone
    // gives none): the run itself is not kept. Its item is made first all the same: should
    // memory run out on the words, it takes their place in the list, marked, and the parse
    // ends there.
    std::unique_ptr<Item> pRun(new (&m_layout) Item(&m_layout, Item::__RCI_TEXT));
    // Null when the list is still empty; the loop below then removes items until the list is empty
    // again.
    const POSITION posBefore = m_layout.m_listItems.GetTailPosition();
    if (!Item::SplitText(&m_layout, s.data(), s.size(), m_bInPre)) {
        // The run's words made so far go again (their slots and list nodes serve the run).
        while (m_layout.m_listItems.GetTailPosition() != posBefore)
            delete m_layout.m_listItems.RemoveTail();
        pRun->m_nParseStatus = Item::__RCI_PARSE_BAD_TEXT;
        try {
            // The unique_ptr still owns the item during this call, so it is freed if the list
            // can't grow. Ownership is released after the item is in the list, otherwise it would
            // be deleted twice.
            AddItem(pRun.get());
        } catch (CMemoryException* e) {
            e->Delete();
            m_strBuffer.clear();
            return false;
        }
        Item* pMarked = pRun.release();
        try {
            // The text is copied after the item is listed: if memory fails here as well, the
            // marked item still shows where the parse ended.
            pMarked->m_strText.SetString(s.data(), static_cast<int>(s.size()));
        } catch (CMemoryException* e) {
            e->Delete();   // the marked run without its text
        }
        m_strBuffer.clear();
        return false;
    }
    m_strBuffer.clear();
    return true;
}

bool CExtRichHtmlParser::EndTag()
{
    // The buffer keeps its storage for the next tag.
    std::string& s = m_strBuffer;
    // Copied and cleared before the early returns, so the flag can't pass to the next tag. "</>"
    // shows the need: its slash and bracket read as "/>", and it arrives here with the flag set
    // and an empty buffer.
    const bool bSelfClosed = m_bSelfClosed;
    m_bSelfClosed = false;
    size_t a = 0, b = s.size();
    while (a < b && RichHtmlIsBlank(s[a]))
        ++a;
    while (b > a && RichHtmlIsBlank(s[b - 1]))
        --b;
    bool bClosing = false;
    if (a < b && s[a] == '/') {
        bClosing = true;
        ++a;
    }
    if (a == b) {
        s.clear();
        return true;
    }
    // The range covers the whole tag, attributes included, not just its name.
    RichLowerBuffer(&s[a], b - a);
    Item* pTag = new (&m_layout) Item(&m_layout, Item::__RCI_ELEMENT);
    pTag->m_strText.SetString(s.data() + a, static_cast<int>(b - a));
    s.clear();
    if (bClosing)
        pTag->m_nTagFlags |= Item::__RCI_TAG_CLOSING;
    // Makes "<div/>" open and end in one step: HasEndTag sees the flag and Open does not make the
    // element current.
    if (bSelfClosed)
        pTag->m_nTagFlags |= Item::__RCI_TAG_NO_END;
    // Closing tags skip the attributes, so whatever follows their name can't stop the parse.
    if (!bClosing && !pTag->ParseTagAttributes()) {
        pTag->m_nParseStatus = Item::__RCI_PARSE_BAD_TAG;
        AddItem(pTag);
        return false;
    }
    const std::string strName = RichHtmlTagName(pTag);
    const bool bEmpty = RichHtmlIn(RichHtmlEmptyTags(), strName);
    // A stray "</br>" leaves no item and counts no error. The tag is in no list yet, so it is
    // deleted here.
    if (bEmpty && bClosing) {
        delete pTag;
        return true;
    }
    if (bEmpty)
        pTag->m_nTagFlags |= Item::__RCI_TAG_NO_END;
    if (strName == "pre")
        m_bInPre = !bClosing;
    else if (strName == "style")
        m_bInStyle = !bClosing;
    // The order must match the item kinds that follow __RCI_TITLE: "link" at index 4 gets
    // __RCI_TITLE + 4. Tokenize tests for __RCI_STYLE and CheckLinks for __RCI_LINK, so a name
    // moved here without its constant would break both.
    static const char* const s_arrRichHeadTags[] = { "title", "style", "script", "meta", "link" };
    for (int i = 0; i < 5; ++i)
        if (strName == s_arrRichHeadTags[i]) {
            pTag->m_nKind = Item::__RCI_TITLE + i;
            // The same item goes into the head list and into the document list. Closing tags such
            // as "</title>" are entered too, so readers of the head list have to check
            // IsClosingTag.
            m_layout.m_listHeadItems.AddTail(pTag);
        }
    AddItem(pTag);
    return true;
}

// One pass over the text with a single state, inside or outside a tag. Characters gather in
// m_strBuffer until a tag starts or ends; then EndTextRun or EndTag turns them into items in
// document order, which BuildTree relies on.
bool CExtRichHtmlParser::Tokenize(const char* s)
{
    const size_t n = std::strlen(s);
    bool bInTag = false;
    // Once a search for the end of a "/*" comment failed, every later one fails too.
    bool bNoCommentEnd = false;
    for (size_t i = 0; i < n; ++i) {
        const char ch = s[i];
        if (!bInTag && ch == '<' && std::strncmp(s + i, "<!--", 4) == 0) {
            // The last item is the opening style tag for as long as no other item has followed it,
            // even if blanks are already waiting in the buffer.
            Item* pLast = m_layout.m_listItems.IsEmpty() ? nullptr : m_layout.m_listItems.GetTail();
            if (pLast != nullptr && pLast->m_nKind == Item::__RCI_STYLE && !pLast->IsClosingTag()) {
                // Style text often sits in a comment: the text reaches the style sheet.
                pLast->m_nItemFlags |= Item::__RCI_ITEM_STYLE_COMMENT;
                // Together with the loop's own step this passes the four characters of "<!--". The
                // closing "-->" is not cut out and reaches the style sheet with the text.
                i += 3;
                continue;
            }
            const char* pEnd = std::strstr(s + i + 4, "-->");
            // Lands on the final ">" so that the loop steps past it. The run is not ended here:
            // "ab<!--x-->cd" becomes the one run "abcd". An unfinished comment takes the rest of
            // the text with it.
            i = pEnd != nullptr ? static_cast<size_t>(pEnd - s) + 2 : n;
            continue;
        }
        if (ch == '/' && i + 1 < n && s[i + 1] == '*') {
            const char* pEnd = bNoCommentEnd ? nullptr : std::strstr(s + i + 2, "*/");
            if (pEnd != nullptr) {
                i = static_cast<size_t>(pEnd - s) + 1;
                continue;
            }
            bNoCommentEnd = true;
            if (bInTag) {       // the tag is never finished
                i = n;
                continue;
            }
            // Ordinary text such as a file pattern ("C:/*.telv") keeps its characters.
        }
        if (!bInTag) {
            // Other uses of "<" stay text, as in "1<2" or "a < b". The run before the tag is ended
            // first, because the tag needs the buffer empty.
            if (ch == '<' && i + 1 < n
                && (::IsCharAlphaA(s[i + 1]) || s[i + 1] == '/' || s[i + 1] == '!')) {
                if (!EndTextRun())
                    return false;
                bInTag = true;
                continue;
            }
            m_strBuffer += ch;
            continue;
        }
        if (ch == '>') {
            bInTag = false;
            if (!EndTag())
                return false;
            continue;
        }
        if (ch == '/' && i + 1 < n && s[i + 1] == '>'
            && !(i + 2 < n && (s[i + 2] == '"' || s[i + 2] == '\''))) {
            m_bSelfClosed = true;
            bInTag = false;
            // Steps over the ">" as well, which would otherwise be read as text, since bInTag is
            // already false.
            ++i;
            if (!EndTag())
                return false;
            continue;
        }
        m_strBuffer += ch;
    }
    // Dropping the unfinished tag is no refusal: the items made before it stay, and the result is
    // true.
    if (bInTag) {
        m_strBuffer.clear();    // an unfinished tag
        return true;
    }
    // The last run has no tag behind it to end it.
    return EndTextRun();
}

// Tries the cases from the most exact to the loosest: an element beyond the depth limit, the
// current element, then the elements whose own closing tag may be left out. Closing tags get no
// place in the tree; they just move m_pCurrent, or are marked as unmatched.
void CExtRichHtmlParser::Close(Item* pItem, int& nErrors)
{
    const std::string strName = RichHtmlTagName(pItem);
    if (!m_arrBeyondLimit.empty() && RichHtmlTagName(m_arrBeyondLimit.back()) == strName) {
        m_arrBeyondLimit.pop_back();
        return;
    }
    const std::string strCurrent = CurrentName();
    if (m_pCurrent != m_pRoot && strName == strCurrent) {
        // An empty stack means that the current element is a child of the root.
        if (m_arrStack.empty()) {
            m_pCurrent = m_pRoot;
        } else {
            m_pCurrent = m_arrStack.back();
            m_arrStack.pop_back();
        }
        return;
    }
    // The closing tag of a container arrives while its last part is still open: "</ul>" with "li"
    // current ends both the "li" and the list.
    if (((strName == "ol" || strName == "ul") && strCurrent == "li")
        || (strName == "select" && strCurrent == "option")
        || (strName == "tr" && RichHtmlIsCell(strCurrent))
        || (strName == "table" && RichHtmlIsRowGroup(strCurrent))
        || (strName == "dl" && RichHtmlIsDefinitionPart(strCurrent))) {
        CloseToGrandparent();
        return;
    }
    if ((strName == "table" || RichHtmlIsRowGroup(strName))
        && (RichHtmlIsCell(strCurrent) || strCurrent == "tr")) {
        // Climbs until an element of this name has been closed: "</table>" inside a cell ends the
        // cell, row, row group and table. The name is compared before CloseToParent, which changes
        // the current element. With no such element open, the climb ends at the root.
        while (m_pCurrent != m_pRoot) {
            const bool bMatch = CurrentName() == strName;
            CloseToParent();
            if (bMatch)
                break;
        }
        return;
    }
    if (RichHtmlIsBlockLike(strName) && RichHtmlIn(RichHtmlParagraphTags(), strCurrent)) {
        CloseToParent();
        // For "</td>" with a "p" open in the cell, the first step ends the paragraph and this one
        // the cell, so the row is current again.
        if (m_pCurrent != m_pRoot && RichHtmlIn(RichHtmlAutoClosingTags(), CurrentName()))
            CloseToParent();
        return;
    }
    pItem->m_nParseStatus = Item::__RCI_PARSE_UNMATCHED_CLOSE;
    ++nErrors;
}

// First ends what the new element can't stand in, then appends it, and makes it current if content
// may follow. The implied endings look at the current element first: an "li" in a nested "ul"
// finds "ul" current and leaves the outer "li" open.
void CExtRichHtmlParser::Open(Item* pItem)
{
    const std::string strName = RichHtmlTagName(pItem);
    const std::string strCurrent = CurrentName();
    if (m_pCurrent != m_pRoot) {
        if ((strName == strCurrent && RichHtmlIn(RichHtmlAutoClosingTags(), strName))
            || (RichHtmlIsDefinitionPart(strName) && RichHtmlIsDefinitionPart(strCurrent))
            || (RichHtmlIsCell(strName) && RichHtmlIsCell(strCurrent))
            || (RichHtmlIsRowGroup(strName) && RichHtmlIsRowGroup(strCurrent))
            || (strName == "body" && strCurrent == "head")
            || (strName == "head" && strCurrent == "body")) {
            CloseToParent();
        } else if (strName == "tr" && RichHtmlIsCell(strCurrent)) {
            // A new row ends the open cell and that cell's row, so it becomes a sibling of the old
            // row and not its child.
            CloseToGrandparent();
        } else if (RichHtmlIsRowGroup(strName) && strCurrent == "tr") {
            // The row may stand in a row group or directly in the table. In the first case the old
            // group ends with it; in the second a step to the grandparent would leave the table.
            const Item* pParent = m_pCurrent->m_pParent;
            if (pParent != nullptr && pParent != m_pRoot && RichHtmlIsRowGroup(RichHtmlTagName(pParent)))
                CloseToGrandparent();
            else
                CloseToParent();
        } else if (RichHtmlIsRowGroup(strName) && RichHtmlIsCell(strCurrent)) {
            CloseToParent();
            // Ends the row and its group, if there is one, and stops at the table, which then
            // receives the new group.
            while (m_pCurrent != m_pRoot
                   && (CurrentName() == "tr" || RichHtmlIsRowGroup(CurrentName())))
                CloseToParent();
        } else if (RichHtmlIsBlockLike(strName) && RichHtmlIn(RichHtmlParagraphTags(), strCurrent)) {
            CloseToParent();
            // With a "p" open inside a "td", a new "td" ends first the paragraph and then the old
            // cell, and is appended to the row.
            if (m_pCurrent != m_pRoot && RichHtmlIn(RichHtmlAutoClosingTags(), CurrentName()))
                CloseToParent();
        }
    }
    // Must come before the Depth call below, which follows the parent link set up here.
    CExtRichContentLayout::AppendChild(m_pCurrent, pItem);
    if (!HasEndTag(pItem, strName))
        return;
    // The element stays in the tree but takes no content: what follows it is appended to its
    // parent. This bounds the depth of the tree, and with it the cost of each climb in Depth.
    if (Depth(pItem) >= CExtRichContentLayout::__RCL_MAX_DEPTH) {
        m_arrBeyondLimit.push_back(pItem);
        return;
    }
    if (m_pCurrent != m_pRoot)
        m_arrStack.push_back(m_pCurrent);
    m_pCurrent = pItem;
}

// Runs once, after Tokenize has accepted the whole text. The root goes in front of the flat list,
// then the items are taken in order and each is appended, opened or used as a closing tag. Returns
// the unmatched closing tags plus the elements left open.
int CExtRichHtmlParser::BuildTree()
{
    m_pRoot = new (&m_layout) Item(&m_layout, Item::__RCI_ROOT);
    m_layout.m_listItems.AddHead(m_pRoot);
    m_layout.m_pRoot = m_pRoot;
    m_pCurrent = m_pRoot;
    int nErrors = 0;
    POSITION pos = m_layout.m_listItems.GetHeadPosition();
    // Steps past the root, which would otherwise be opened as a child of itself.
    m_layout.m_listItems.GetNext(pos);      // the root
    while (pos != nullptr) {
        Item* pItem = m_layout.m_listItems.GetNext(pos);
        if (pItem->m_nKind == Item::__RCI_TEXT || pItem->m_nKind == Item::__RCI_SPACE)
            CExtRichContentLayout::AppendChild(m_pCurrent, pItem);
        else if (pItem->m_nKind == Item::__RCI_RULE_HOLDER)
            continue;   // a style sheet's pseudo-class rule: the rule map's, not the tree's
        else if (pItem->IsClosingTag())
            Close(pItem, nErrors);
        else
            Open(pItem);
    }
    // Whatever is still open.
    std::vector<Item*> arrOpen(m_arrBeyondLimit);
    // The root is not among these, so it is marked separately below and not counted. For "<b><i>x"
    // the stack holds "b" and the current element is "i": two errors.
    arrOpen.insert(arrOpen.end(), m_arrStack.begin(), m_arrStack.end());
    if (m_pCurrent != m_pRoot)
        arrOpen.push_back(m_pCurrent);
    for (Item* pOpen : arrOpen)
        if (pOpen->m_nParseStatus != Item::__RCI_PARSE_LEFT_OPEN) {
            pOpen->m_nParseStatus = Item::__RCI_PARSE_LEFT_OPEN;
            ++nErrors;
        }
    if (!arrOpen.empty())
        m_pRoot->m_nParseStatus = Item::__RCI_PARSE_LEFT_OPEN;
    return nErrors;
}

int CExtRichHtmlParser::CheckLinks()
{
    // Gives the value of the first attribute of that name, trimmed of blanks and quotes and in
    // lower case, or an empty string if there is none. It changes a copy: "Text/CSS" in quotes
    // compares equal to text/css while the item keeps its own value.
    auto attribute = [](const Item* pItem, const char* strName) {
        for (POSITION pos = pItem->m_listAttributes.GetHeadPosition(); pos != nullptr;) {
            const Item* pAttr = pItem->m_listAttributes.GetNext(pos);
            if (pAttr->m_strText.CompareNoCase(strName) == 0) {
                CString str = pAttr->m_strValue;
                str.MakeLower();
                str.Trim(" \t\r\n'\"");
                return str;
            }
        }
        return CString();
    };
    int nErrors = 0;
    for (POSITION pos = m_layout.m_listHeadItems.GetHeadPosition(); pos != nullptr;) {
        Item* pItem = m_layout.m_listHeadItems.GetNext(pos);
        if (pItem->m_nKind != Item::__RCI_LINK || pItem->IsClosingTag())
            continue;
        if (attribute(pItem, "type") != "text/css" || attribute(pItem, "rel") != "stylesheet")
            continue;
        const CString strHref = attribute(pItem, "href");
        // A stylesheet link without an address is passed over and counts no error.
        if (!strHref.IsEmpty() && !m_layout.IsStyleSheetObject(strHref)) {
            pItem->m_nParseStatus = Item::__RCI_PARSE_UNKNOWN_SHEET;
            ++nErrors;
        }
    }
    return nErrors;
}

// Clears the layout, cuts the text into items, then builds the tree and checks the links. False
// has two meanings: the text was refused and the list is flat, or the tree was built and some
// items carry an error mark. Null or empty text leaves the cleared layout and returns true.
bool CExtRichContentLayout::ParseHtml(LPCSTR strText, bool bClear)
{
    Clear(bClear);
    m_nDocFormat = __EXT_RICH_TEXT_HTML;
    if (strText == nullptr || *strText == '\0')
        return true;
    CExtRichHtmlParser parser(*this);
    if (!parser.Tokenize(strText))
        return false;
    // A text of nothing but line ends or comments yields no items; the tree builder is not run, so
    // it makes no root for it.
    if (m_listItems.IsEmpty())
        return true;
    int nErrors = parser.BuildTree();
    nErrors += parser.CheckLinks();
    return nErrors == 0;
}
