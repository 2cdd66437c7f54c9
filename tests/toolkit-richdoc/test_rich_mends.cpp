// Character references in the machine's code page, ampersands that no semicolon closes,
// "/*" in ordinary text, documents nested deeper than the tree keeps, and the rules kept
// under parents freed with their document.
#include "richdoc_layout_util.h"
#include "ExtRichDrawText.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <set>
#include <string>

namespace {
// The byte the active ANSI code page has for a code point, or 0 when it has no single byte.
char MendsTestAnsiByte(unsigned int nCode)
{
    const wchar_t wch = static_cast<wchar_t>(nCode);
    char buf[8] = {};
    BOOL bUsedDefault = FALSE;
    const int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &wch, 1, buf, sizeof(buf), nullptr,
                                        &bUsedDefault);
    return n == 1 && !bUsedDefault ? buf[0] : 0;
}
} // namespace

TEST(RichMends, CharacterReferencesInTheAnsiCodePage)
{
    // The byte in code page 1252 (0 where it has none); on a machine with another code page
    // the byte that page has for the code point.
    struct Case { const char* strName; unsigned int nCode; unsigned char nByte1252; };
    const Case cases[] = {
        { "#8364", 0x20AC, 0x80 }, { "#x20AC", 0x20AC, 0x80 }, { "x20ac", 0x20AC, 0x80 },
        { "euro", 0x20AC, 0x80 }, { "#228", 0xE4, 0xE4 }, { "Auml", 0xC4, 0xC4 },
        { "auml", 0xE4, 0xE4 }, { "AElig", 0xC6, 0xC6 }, { "aelig", 0xE6, 0xE6 },
        { "THORN", 0xDE, 0xDE }, { "thorn", 0xFE, 0xFE }, { "ETH", 0xD0, 0xD0 },
        { "Ouml", 0xD6, 0xD6 }, { "szlig", 0xDF, 0xDF }, { "#65", 'A', 'A' },
        { "nbsp", 0xA0, 0xA0 }, { "#8212", 0x2014, 0x97 }, { "mdash", 0x2014, 0x97 },
        { "#9731", 0x2603, 0 }, { "hearts", 0x2665, 0 }, { "#x1F600", 0, 0 },
        // 128-159: the Western page's characters of those bytes.
        { "#150", 0x2013, 0x96 }, { "#146", 0x2019, 0x92 }, { "#x80", 0x20AC, 0x80 }, { "#159", 0x0178, 0x9F },
        { "#99999999999", 0, 0 },
    };
    const bool b1252 = ::GetACP() == 1252;
    CExtRichContentLayout layout(nullptr, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        const char chExpected = b1252 ? static_cast<char>(c.nByte1252)
                                : c.nCode != 0 && c.nCode <= 0xFFFF ? MendsTestAnsiByte(c.nCode) : 0;
        EXPECT_EQ(layout.DecodeEntity(c.strName), chExpected);
        // In text: the byte, or the reference as written when the code page has none.
        const std::string strRef = std::string("&") + c.strName + ";";
        const std::string strExpected = chExpected != 0 ? std::string(1, chExpected) : strRef;
        CExtRichContentLayout doc(nullptr, 0, 0);
        EXPECT_TRUE(doc.ParseHtml(strRef.c_str(), true));
        EXPECT_EQ(RichDocDumpTree(doc), "root[" + strExpected + "]");
    }
    // Upper- and lower-case letters differ whatever the code page.
    EXPECT_NE(layout.DecodeEntity("Auml"), layout.DecodeEntity("auml"));
    // This machine writes the euro sign: not the low byte of its code point (0xAC).
    if (MendsTestAnsiByte(0x20AC) != 0) {
        EXPECT_NE(layout.DecodeEntity("#8364"), static_cast<char>(0xAC));
    }
}

// Every entity name of the map: those of HTML 4.01 with "apos" added, "exists" for the
// standard's "exist", and without alefsym, dArr, frasl, hArr, image, lArr, lang, rArr,
// rang, real, uArr and weierp; 241 names, matched with their case. A name gives its code
// point's byte in the machine's code page (none for a code point the page cannot write);
// the names left out and a name in the other case are unknown.
TEST(RichMends, EveryEntityNameOfTheMap)
{
    struct Case { const char* strName; unsigned int nCode; };
    const Case cases[] = {
        { "nbsp", 160 }, { "iexcl", 161 }, { "cent", 162 }, { "pound", 163 }, { "curren", 164 },
        { "yen", 165 }, { "brvbar", 166 }, { "sect", 167 }, { "uml", 168 }, { "copy", 169 },
        { "ordf", 170 }, { "laquo", 171 }, { "not", 172 }, { "shy", 173 }, { "reg", 174 },
        { "macr", 175 }, { "deg", 176 }, { "plusmn", 177 }, { "sup2", 178 }, { "sup3", 179 },
        { "acute", 180 }, { "micro", 181 }, { "para", 182 }, { "middot", 183 }, { "cedil", 184 },
        { "sup1", 185 }, { "ordm", 186 }, { "raquo", 187 }, { "frac14", 188 }, { "frac12", 189 },
        { "frac34", 190 }, { "iquest", 191 }, { "Agrave", 192 }, { "Aacute", 193 },
        { "Acirc", 194 }, { "Atilde", 195 }, { "Auml", 196 }, { "Aring", 197 }, { "AElig", 198 },
        { "Ccedil", 199 }, { "Egrave", 200 }, { "Eacute", 201 }, { "Ecirc", 202 }, { "Euml", 203 },
        { "Igrave", 204 }, { "Iacute", 205 }, { "Icirc", 206 }, { "Iuml", 207 }, { "ETH", 208 },
        { "Ntilde", 209 }, { "Ograve", 210 }, { "Oacute", 211 }, { "Ocirc", 212 },
        { "Otilde", 213 }, { "Ouml", 214 }, { "times", 215 }, { "Oslash", 216 }, { "Ugrave", 217 },
        { "Uacute", 218 }, { "Ucirc", 219 }, { "Uuml", 220 }, { "Yacute", 221 }, { "THORN", 222 },
        { "szlig", 223 }, { "agrave", 224 }, { "aacute", 225 }, { "acirc", 226 }, { "atilde", 227 },
        { "auml", 228 }, { "aring", 229 }, { "aelig", 230 }, { "ccedil", 231 }, { "egrave", 232 },
        { "eacute", 233 }, { "ecirc", 234 }, { "euml", 235 }, { "igrave", 236 }, { "iacute", 237 },
        { "icirc", 238 }, { "iuml", 239 }, { "eth", 240 }, { "ntilde", 241 }, { "ograve", 242 },
        { "oacute", 243 }, { "ocirc", 244 }, { "otilde", 245 }, { "ouml", 246 }, { "divide", 247 },
        { "oslash", 248 }, { "ugrave", 249 }, { "uacute", 250 }, { "ucirc", 251 }, { "uuml", 252 },
        { "yacute", 253 }, { "thorn", 254 }, { "yuml", 255 }, { "Alpha", 913 }, { "Beta", 914 },
        { "Gamma", 915 }, { "Delta", 916 }, { "Epsilon", 917 }, { "Zeta", 918 }, { "Eta", 919 },
        { "Theta", 920 }, { "Iota", 921 }, { "Kappa", 922 }, { "Lambda", 923 }, { "Mu", 924 },
        { "Nu", 925 }, { "Xi", 926 }, { "Omicron", 927 }, { "Pi", 928 }, { "Rho", 929 },
        { "Sigma", 931 }, { "Tau", 932 }, { "Upsilon", 933 }, { "Phi", 934 }, { "Chi", 935 },
        { "Psi", 936 }, { "Omega", 937 }, { "alpha", 945 }, { "beta", 946 }, { "gamma", 947 },
        { "delta", 948 }, { "epsilon", 949 }, { "zeta", 950 }, { "eta", 951 }, { "theta", 952 },
        { "iota", 953 }, { "kappa", 954 }, { "lambda", 955 }, { "mu", 956 }, { "nu", 957 },
        { "xi", 958 }, { "omicron", 959 }, { "pi", 960 }, { "rho", 961 }, { "sigmaf", 962 },
        { "sigma", 963 }, { "tau", 964 }, { "upsilon", 965 }, { "phi", 966 }, { "chi", 967 },
        { "psi", 968 }, { "omega", 969 }, { "fnof", 402 }, { "thetasym", 977 }, { "upsih", 978 },
        { "piv", 982 }, { "bull", 8226 }, { "hellip", 8230 }, { "prime", 8242 }, { "Prime", 8243 },
        { "oline", 8254 }, { "trade", 8482 }, { "larr", 8592 }, { "uarr", 8593 }, { "rarr", 8594 },
        { "darr", 8595 }, { "harr", 8596 }, { "crarr", 8629 }, { "forall", 8704 }, { "part", 8706 },
        { "exists", 8707 }, { "empty", 8709 }, { "nabla", 8711 }, { "isin", 8712 },
        { "notin", 8713 }, { "ni", 8715 }, { "prod", 8719 }, { "sum", 8721 }, { "minus", 8722 },
        { "lowast", 8727 }, { "radic", 8730 }, { "prop", 8733 }, { "infin", 8734 }, { "ang", 8736 },
        { "and", 8743 }, { "or", 8744 }, { "cap", 8745 }, { "cup", 8746 }, { "int", 8747 },
        { "there4", 8756 }, { "sim", 8764 }, { "cong", 8773 }, { "asymp", 8776 }, { "ne", 8800 },
        { "equiv", 8801 }, { "le", 8804 }, { "ge", 8805 }, { "sub", 8834 }, { "sup", 8835 },
        { "nsub", 8836 }, { "sube", 8838 }, { "supe", 8839 }, { "oplus", 8853 }, { "otimes", 8855 },
        { "perp", 8869 }, { "sdot", 8901 }, { "lceil", 8968 }, { "rceil", 8969 },
        { "lfloor", 8970 }, { "rfloor", 8971 }, { "loz", 9674 }, { "spades", 9824 },
        { "clubs", 9827 }, { "hearts", 9829 }, { "diams", 9830 }, { "quot", 34 }, { "amp", 38 },
        { "lt", 60 }, { "gt", 62 }, { "OElig", 338 }, { "oelig", 339 }, { "Scaron", 352 },
        { "scaron", 353 }, { "Yuml", 376 }, { "circ", 710 }, { "tilde", 732 }, { "ensp", 8194 },
        { "emsp", 8195 }, { "thinsp", 8201 }, { "zwnj", 8204 }, { "zwj", 8205 }, { "lrm", 8206 },
        { "rlm", 8207 }, { "ndash", 8211 }, { "mdash", 8212 }, { "lsquo", 8216 }, { "rsquo", 8217 },
        { "sbquo", 8218 }, { "ldquo", 8220 }, { "rdquo", 8221 }, { "bdquo", 8222 },
        { "dagger", 8224 }, { "Dagger", 8225 }, { "permil", 8240 }, { "lsaquo", 8249 },
        { "rsaquo", 8250 }, { "euro", 8364 }, { "apos", 39 },
    };
    ASSERT_EQ(sizeof(cases) / sizeof(cases[0]), 241u);
    std::set<std::string> names;
    CExtRichContentLayout layout(nullptr, 0, 0);
    int nWritable = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        EXPECT_TRUE(names.insert(c.strName).second);
        const char chExpected = MendsTestAnsiByte(c.nCode);
        nWritable += chExpected != 0;
        EXPECT_EQ(layout.DecodeEntity(c.strName), chExpected);
    }
    EXPECT_GE(nWritable, 96 + 4);   // the Latin-1 names and the markup characters at least
    for (const char* strName : { "alefsym", "dArr", "frasl", "hArr", "image", "lArr", "lang",
                                 "rArr", "rang", "real", "uArr", "weierp", "exist", "AMP",
                                 "Quot", "EURO", "Nbsp" })
        EXPECT_EQ(layout.DecodeEntity(strName), 0) << strName;
}

TEST(RichMends, AmpersandsWithoutSemicolonLoseNoText)
{
    const std::string strLong(40, 'x');
    struct Case { std::string strText; std::string strItems; };
    const Case cases[] = {
        { "Daten & Export", "Daten|_|&|_|Export" },
        { "a &b c", "a|_|&b|_|c" },
        { "R&D", "R&D" },
        { "a&", "a&" },
        { "a&b&amp;c", "a&b&c" },
        // a reference ends after 32 characters: the text stays whole, the next one decodes
        { "&" + strLong + ";", "&" + strLong + ";" },
        { "&" + strLong + " &amp;", "&" + strLong + "|_|&" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        CExtRichContentLayout layout(nullptr, 0, 0);
        CExtRichContentItem run(&layout, CExtRichContentItem::__RCI_TEXT);
        run.m_strText = c.strText.c_str();
        EXPECT_TRUE(run.SplitTextRun(false));
        EXPECT_EQ(RichDocDumpList(layout), c.strItems);
    }
}

TEST(RichMends, UnclosedCommentMarkInTextIsText)
{
    const struct { const char* strText; const char* strTree; } cases[] = {
        { "C:/*.telv", "root[C:/*.telv]" },
        { "Dateien C:/*.telv <b>fett</b>", "root[Dateien, _, C:/*.telv, _, b[fett]]" },
        { "a/*x*/b C:/*.telv", "root[ab, _, C:/*.telv]" },
        { "a /* b */ c", "root[a, _, c]" },
        { "<b x=1 /* y>z", "no root" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strText);
        CExtRichContentLayout layout(nullptr, 0, 0);
        EXPECT_TRUE(layout.ParseHtml(c.strText, true));
        EXPECT_EQ(RichDocDumpTree(layout), c.strTree);
    }
}

TEST(RichMends, DeepNestingStopsAtTheLimit)
{
    const int nLimit = 256;
    struct Case { int nOpen; int nClose; bool bResult; int nDepth; };
    const Case cases[] = {
        { 100000, 100000, true, nLimit },   // every closing tag finds its element
        { 100000, 0, false, nLimit },
        { 300, 300, true, nLimit },
        { 255, 255, true, 256 },            // 255 divs and their text: 256 deep
        { 10, 10, true, 11 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nOpen) + " open, " + std::to_string(c.nClose) + " closed");
        std::string s;
        for (int i = 0; i < c.nOpen; ++i)
            s += "<div>";
        s += "x";
        for (int i = 0; i < c.nClose; ++i)
            s += "</div>";
        s += "y";
        CExtRichContentLayout layout(nullptr, 0, 0);
        EXPECT_EQ(layout.ParseHtml(s.c_str(), true), c.bResult);
        ASSERT_NE(layout.GetRoot(), nullptr);
        EXPECT_EQ(RichDocDepth(layout), c.nDepth);
        // Nothing is lost: every div and both words are in the tree.
        int nDivs = 0, nWords = 0;
        for (const CExtRichContentItem* p = layout.GetRoot(); p != nullptr; p = p->GetNextInDocument()) {
            nDivs += p->m_nKind == CExtRichContentItem::__RCI_ELEMENT;
            nWords += p->m_nKind == CExtRichContentItem::__RCI_TEXT;
        }
        EXPECT_EQ(nDivs, c.nOpen);
        EXPECT_EQ(nWords, c.nClose > 0 ? 2 : 1);     // without closing tags "x" and "y" are one word
        // With every tag closed, the last word is the root's.
        if (c.bResult) {
            EXPECT_EQ(std::string(layout.GetRoot()->m_listChildren.GetTail()->m_strText), "y");
        }
    }
}

// A document nested past the limit goes the whole way through the text entry: styled, laid out
// and drawn, both words show (the passes recurse no deeper than the tree).
TEST(RichMends, DeepNestingDrawsThroughTheTextEntry)
{
    std::string s = "<html>";
    for (int i = 0; i < 2000; ++i)
        s += "<div>";
    s += "x";
    for (int i = 0; i < 2000; ++i)
        s += "</div>";
    s += "y</html>";
    RichDocTextSurface surface(200, 100);
    RECT rc = { 0, 0, 200, 100 };
    const int nHeight = HtmlDrawText(0, surface.m_hDC, s.c_str(), -1, &rc, DT_LEFT | DT_TOP | DT_NOPREFIX);
    // Two lines of the 20-pixel font: "x" in the innermost block, "y" below it.
    EXPECT_GE(nHeight, 2 * 20);
    const RECT rcFirst = { 0, 0, 200, 20 }, rcSecond = { 0, 20, 200, 100 };
    EXPECT_GT(surface.Count(RGB(0, 0, 0), rcFirst, true), 0);
    EXPECT_GT(surface.Count(RGB(0, 0, 0), rcSecond, true), 0);
}

TEST(RichMends, IdIndexGrowsWithTheDocument)
{
    // The ids of a large document: each found again, and the index's table keeps up with their
    // number (a table of fixed size makes registering them quadratic).
    for (int nCount : { 20000, 3 }) {
        SCOPED_TRACE(nCount);
        std::string strHtml;
        for (int i = 0; i < nCount; ++i)
            strHtml += "<b id=k" + std::to_string(i) + ">" + std::to_string(i) + "</b>";
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        doc.Prepare();      // the styles register the ids
        const CExtRichContentLayout& layout = doc.layout;
        EXPECT_EQ(layout.m_mapIds.GetCount(), nCount);
        EXPECT_LE(layout.m_mapIds.GetCount(), 2 * static_cast<INT_PTR>(layout.m_mapIds.GetHashTableSize()));
        int nFound = 0;
        for (int i = 0; i < nCount; ++i) {
            const CExtRichContentItem* p = layout.FindId(("K" + std::to_string(i)).c_str());
            nFound += p != nullptr && std::string(p->m_listChildren.GetHead()->m_strText) == std::to_string(i);
        }
        EXPECT_EQ(nFound, nCount);
    }
}

namespace {
// Bytes of the C runtime's heap in use, block by block.
size_t MendsTestHeapInUse()
{
    _HEAPINFO info = {};
    size_t nBytes = 0;
    while (_heapwalk(&info) == _HEAPOK)
        if (info._useflag == _USEDENTRY)
            nBytes += info._size;
    return nBytes;
}
} // namespace

// A rule holder whose declarations read the parent's style keeps the rules collected under
// the last few parents; freeing the document frees them too (they were given back without
// their destructor, and every style and rule in them stayed allocated).
TEST(RichMends, RulesKeptUnderParentsAreFreedWithTheDocument)
{
    const char* const strHtml =
        "<style>.big { font-size: 1.5em; line-height: 2; font-family: 'Courier New' }</style>"
        "<div style='font-size: 10px'><p class=big>a</p></div><div style='font-size: 12px'><p class=big>b</p></div>"
        "<div style='font-size: 14px'><p class=big>c</p></div><div style='font-size: 16px'><p class=big>d</p></div>";
    const auto styleOnce = [strHtml]() {
        CExtRichContentLayout doc(strHtml, __EXT_RICH_TEXT_HTML, 0);
        doc.LinkStyleSheets();
        doc.ComputeStyles(nullptr, true, true);
        return doc.GetRoot() != nullptr;
    };
    ASSERT_TRUE(styleOnce());
    const size_t nBefore = MendsTestHeapInUse();
    ASSERT_GT(nBefore, 0u);
    for (int i = 0; i < 200; ++i)
        styleOnce();
    // Four parents' rules and styles per document, a kilobyte and more each.
    EXPECT_LT(MendsTestHeapInUse(), nBefore + 64 * 1024);
}
