// Hostile-input runs of the rich documents' HTML parser, over small documents that use every
// tag set, implicit closing, every entity form, quoting, comments, pre and style; every
// document with a root is then styled, laid out and painted on a 320 x 200 memory DC; every
// input is also drawn through the HTML drawing entry into a 32-bit DIB.
//
// The verdict: a document with a root has every item of its tree reached exactly once from
// the root, and every item of the layout reached but for the closing tags (which never enter
// the tree) and the style sheet's pseudo-class rule holders; parent and sibling links agree
// with the child lists, the tree is no deeper than its limit, and a clean result comes only
// without error statuses, before and after layout; a document without a root is empty, or the flat item list ending in
// a refused tag or text run (status 2 or 5) with a false result.
#include <gtest/gtest.h>

#include "ExtRichContentLayout.h"
#include "FuzzEngine.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

using namespace telv_fuzz;

namespace
{
typedef CExtRichContentItem RichFuzzItem;

std::string CheckRichTree(const CExtRichContentLayout& layout, bool bResult)
{
    std::vector<const RichFuzzItem*> owned, reached;
    owned.reserve(static_cast<size_t>(layout.m_listItems.GetCount()));
    for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;)
        owned.push_back(layout.m_listItems.GetNext(pos));
    std::sort(owned.begin(), owned.end());
    const RichFuzzItem* pRoot = layout.GetRoot();
    if (layout.m_listItems.GetHead() != pRoot)
        return "the root is not the first item";
    if (pRoot->m_pParent != nullptr || pRoot->m_pPrev != nullptr || pRoot->m_pNext != nullptr)
        return "the root has a parent or siblings";
    // Both hold at most every item: sized once, the walk's own bytes stay small beside the
    // document's (a flat document of words puts every item on the stack at once).
    reached.reserve(owned.size());
    std::vector<std::pair<const RichFuzzItem*, int>> stack;
    stack.reserve(owned.size());
    stack.push_back({ pRoot, 0 });
    bool bErrorStatus = false;
    while (!stack.empty()) {
        const RichFuzzItem* p = stack.back().first;
        const int nDepth = stack.back().second;
        stack.pop_back();
        reached.push_back(p);
        if (reached.size() > owned.size())
            return "an item reached twice";
        if (!std::binary_search(owned.begin(), owned.end(), p))
            return "a tree item that the layout does not own";
        if (nDepth > CExtRichContentLayout::__RCL_MAX_DEPTH)
            return "the tree is deeper than its limit";
        if (p->IsClosingTag())
            return "a closing tag in the tree";
        if (p->m_nKind == RichFuzzItem::__RCI_RULE_HOLDER)
            return "a rule holder in the tree";
        bErrorStatus |= p->m_nParseStatus != 0;
        const RichFuzzItem* pPrev = nullptr;
        for (POSITION pos = p->m_listChildren.GetHeadPosition(); pos != nullptr;) {
            const RichFuzzItem* c = p->m_listChildren.GetNext(pos);
            if (c->m_pParent != p || c->m_pPrev != pPrev || (pPrev != nullptr && pPrev->m_pNext != c))
                return "sibling or parent links disagree with the child list";
            pPrev = c;
            stack.push_back({ c, nDepth + 1 });
        }
        if (pPrev != nullptr && pPrev->m_pNext != nullptr)
            return "the last child has a next sibling";
    }
    std::sort(reached.begin(), reached.end());
    if (std::adjacent_find(reached.begin(), reached.end()) != reached.end())
        return "an item reached twice";
    // Every item that belongs in the tree is in it.
    size_t nTreeItems = 0;
    for (const RichFuzzItem* p : owned)
        if (!p->IsClosingTag() && p->m_nKind != RichFuzzItem::__RCI_RULE_HOLDER)
            ++nTreeItems;
    if (nTreeItems != reached.size())
        return "an item of the layout not reached from the root (" + std::to_string(nTreeItems - reached.size()) + ")";
    // The walk in document order meets the same items.
    size_t nWalked = 0;
    for (const RichFuzzItem* p = pRoot; p != nullptr && nWalked <= reached.size(); p = p->GetNextInDocument())
        ++nWalked;
    if (nWalked != reached.size())
        return "the walk in document order disagrees with the tree";
    if (bResult && bErrorStatus)
        return "a clean result with an error status in the tree";
    return std::string();
}

// A 320 x 200 memory DC with the GUI font, on which documents are styled and laid out.
struct RichFuzzSurface
{
    RichFuzzSurface()
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hBitmap = ::CreateCompatibleBitmap(m_hDC, 320, 200);
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
        m_hOldFont = ::SelectObject(m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    }
    ~RichFuzzSurface()
    {
        ::SelectObject(m_hDC, m_hOldFont);
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
    HGDIOBJ m_hOldFont;
};

// A 320 x 200 32-bit DIB section with the GUI font, into which every input is drawn.
struct RichFuzzDrawSurface
{
    RichFuzzDrawSurface()
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = 320;
        bmi.bmiHeader.biHeight = -200;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        m_hOldBitmap = ::SelectObject(m_hDC, m_hBitmap);
        m_hOldFont = ::SelectObject(m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    }
    ~RichFuzzDrawSurface()
    {
        ::SelectObject(m_hDC, m_hOldFont);
        ::SelectObject(m_hDC, m_hOldBitmap);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
    HGDIOBJ m_hOldFont;
};

Verdict RunRichHtml(const Bytes& input)
{
    // Every input is also drawn as HTML text, through the off-screen copy, centred. The
    // drawing parses and lays out a document of its own, freed when it returns: the
    // document below counts its bytes from nothing again, each within the input's caps.
    {
        static RichFuzzDrawSurface s_draw;
        const std::string strDraw(input.begin(), input.end());
        RECT rcDraw = { 0, 0, 320, 200 };
        HtmlDrawText(0, s_draw.m_hDC, strDraw.c_str(), static_cast<int>(strDraw.size()), &rcDraw,
                     DT_WORDBREAK | DT_CENTER, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
    }
    AllocationGuard::Restart();

    const std::string text(input.begin(), input.end());
    CExtRichContentLayout layout(nullptr, 0, 0);
    const bool bResult = layout.ParseHtml(text.c_str(), true);
    if (layout.GetRoot() != nullptr) {
        std::string strFault = CheckRichTree(layout, bResult);
        if (!strFault.empty())
            return Verdict::Fault(strFault);
        // Styled and laid out (twice: generated items are rebuilt, not added), the tree
        // stays whole.
        static RichFuzzSurface s_surface;
        const RECT rc = { 0, 0, 320, 200 };
        for (int nPass = 0; nPass < 2; ++nPass) {
            layout.LayoutPass(CDC::FromHandle(s_surface.m_hDC), &rc);
            strFault = CheckRichTree(layout, bResult);
            if (!strFault.empty())
                return Verdict::Fault("after layout: " + strFault);
        }
        // Painted, the tree stays whole and the paint lists are empty again.
        const POINT ptNone = { 0, 0 };
        layout.Paint(CDC::FromHandle(s_surface.m_hDC), &rc, &ptNone);
        strFault = CheckRichTree(layout, bResult);
        if (!strFault.empty())
            return Verdict::Fault("after painting: " + strFault);
        if (!layout.m_listPaintWork.IsEmpty() || !layout.m_listPaintWork2.IsEmpty())
            return Verdict::Fault("paint lists left filled");
        // Hit-tested at a few points: the items hit run from the deepest to the outermost,
        // each inside the next, and the test leaves its point as it was; a wheel turn on the
        // deepest one stays within its range.
        static const POINT s_arrPoints[] = { { 1, 1 }, { 160, 100 }, { 318, 198 }, { 40, 150 }, { 250, 20 } };
        for (const POINT& pt : s_arrPoints) {
            CExtRichContentHitTestInfo info(pt);
            layout.GetRoot()->HitTestItem(info, layout.GetRoot());
            if (info.m_ptHitTest.x != pt.x || info.m_ptHitTest.y != pt.y)
                return Verdict::Fault("hit testing moved its point");
            const RichFuzzItem* pInner = nullptr;
            for (POSITION pos = info.m_listHits.GetHeadPosition(); pos != nullptr;) {
                const RichFuzzItem* pItem = info.m_listHits.GetNext(pos).m_pItem;
                if (pInner != nullptr) {
                    const RichFuzzItem* pUp = pInner->m_pParent;
                    while (pUp != nullptr && pUp != pItem)
                        pUp = pUp->m_pParent;
                    if (pUp == nullptr)
                        return Verdict::Fault("a hit item that does not hold the one before it");
                }
                pInner = pItem;
            }
            if (info.m_listHits.IsEmpty())
                continue;
            RichFuzzItem* pDeepest = info.m_listHits.GetHead().m_pItem;
            pDeepest->OnMouseWheel(0, -WHEEL_DELTA, pt.x, pt.y, 0, nullptr);
            for (RichFuzzItem* p = pDeepest; p != nullptr; p = p->m_pParent) {
                const POINT& ptScroll = p->Rare().m_ptScroll;
                const SIZE& range = p->Rare().m_sizeScrollRange;
                if (ptScroll.x < 0 || ptScroll.y < 0 || ptScroll.x > range.cx + 1 || ptScroll.y > range.cy + 1)
                    return Verdict::Fault("a scroll offset outside its range");
            }
        }
        return Verdict::Loaded();
    }
    if (layout.m_listItems.IsEmpty())
        return bResult ? Verdict::Loaded() : Verdict::Fault("an empty document with a false result");
    const int nStatus = layout.m_listItems.GetTail()->m_nParseStatus;
    if (bResult || (nStatus != 2 && nStatus != 5))
        return Verdict::Fault("items without a root and no refused tag or text at their end");
    return Verdict::Refused("status " + std::to_string(nStatus));
}

Target RichHtmlTarget()
{
    Target t;
    t.name = "rich-html";
    t.text = true;
    static const char* const seeds[] = {
        "<html><body><p>one<p>two &amp; three</body></html>",
        "<!doctype html><html><head><title>T</title><meta name=x><link type=\"text/css\" rel=stylesheet "
        "href='a.css'><style type=text/css><!-- p { color: red } --></style></head><body>x</body></html>",
        "<ul><li>a<li>b</ul><ol><li>c</ol><dl><dt>t<dd>d<dt>u</dl>",
        "<table border=1><thead><tr><th>h<tbody><tr><td>1<td>2<tr><td>3</table>",
        "<select><option>a<option>b</select><colgroup><col><col></colgroup>",
        "<pre>line 1\n  line 2\r\n</pre>x\ny",
        "<p style=\"color: rgb(1, 2, 3); font: 12px/14px 'Courier New', serif; content: 'a' attr(Title)\">s</p>",
        "<td width=\"40\" bgcolor='red' nowrap>x</td><hr noshade color=red><br/><img src=x />",
        "a &lt;b&gt; &#65; &#x41; &x41; &nosuch; &euro; &Auml; &auml; Daten & Export",
        "one /* two */ three C:/*.telv <!-- comment --> <b>bold</b> x</i>y",
        "<div><span>x</div></span><center><h1>t</h1><blockquote>q</blockquote></center>",
        "<font face=\"A\\\"B\" size='2'>f</font><a href=\"x\" title='it\"s'>l</a>",
        "<table><thead><tr><th>h</th></tr></thead><tfoot><tr><td>sum</td></tr></tfoot><tbody><tr><td>1"
        "</td></tr></tbody></table><table><tr><td>a<tfoot><tr><td>b</table>",
        "<p><![if !supportLists]>1.<![endif]>Punkt</p><![if x]><b>y</b><![endif]><![endif]>z",
        "<div style='width:50px;line-height:0;text-align:justify;text-indent:9px'><div style='float:left;"
        "width:20px;height:30px'></div><div style='float:right;width:20px;height:30px'></div>aaaaaa bb"
        "<span style='display:inline-block;max-width:5px'>cc <img src=x> dd</span><sub>s</sub><sup>t</sup></div>",
        "<div style='position:absolute;left:10%;top:5px;height:50px;overflow:scroll'><p style='position:fixed;"
        "right:3px'>f</p><div style='display:ui-dock;ui-dock:top;height:9px'>d</div><div style='display:ui-dock'>"
        "e</div>x</div><ul style='list-style:inside upper-roman'><li value=4>a<li>b</ul><q>q</q>",
        "<style>img:before { content: \"ab\" } img:after { content: \"c\" }</style><div style='width:30px;"
        "text-align:center'>x<nobr>y<img src=x style='padding:2px;height:9px'><img src=x style='width:4px'></nobr>"
        "<div style='float:left;width:5px;height:5px'></div>z <img src=x style='white-space:nowrap'></div>",
    };
    for (const char* s : seeds)
        t.seeds.push_back(Bytes(s, s + std::strlen(s)));
    t.run = RunRichHtml;
    return t;
}
}  // namespace

TEST(FuzzRichHtml, SeedsPass)
{
    const Target t = RichHtmlTarget();
    for (size_t i = 0; i < t.seeds.size(); ++i) {
        const Verdict v = CheckOne(t, t.seeds[i]);
        EXPECT_EQ(Outcome::Loaded, v.outcome) << "seed " << i << ": " << v.detail;
    }
}

TEST(FuzzRichHtml, MutatedDocuments)
{
    RunFromEnvironment(RichHtmlTarget(), 600);
}

// A unit of markup repeated to a quarter of the largest input, parsed, styled, laid out twice
// and painted as every input is, under a quarter of the run's total cap; the bytes allocated in
// all are printed.
static void ExpectRepeatedUnitWithinAQuarterOfTheCap(const char* strWhat, const std::string& strUnit)
{
    std::string strText;
    while (strText.size() + strUnit.size() <= 256u * 1024)
        strText += strUnit;
    Target t = RichHtmlTarget();
    t.allocationTotalCap = 128u << 20;
    const Verdict v = CheckOne(t, Bytes(strText.begin(), strText.end()));
    EXPECT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    std::printf("%s: %zu bytes, %zu bytes allocated in all\n", strWhat, strText.size(), AllocationGuard::Total());
}

// Dense list markup (a quarter of the largest input) parsed, styled, laid out twice and
// painted as every input is, under a fixed total: with an own rule of 672 bytes kept for
// every element (none has attributes) it went over (some 134 MB in all, against 109).
TEST(FuzzRichHtml, DenseListMarkupWithinTheMemoryCap)
{
    const std::string strUnit = "<ul><li>a<li>b</ul><ol><li>c</ol><dl><dt>t<dd>d<dt>u</dl>";
    ExpectRepeatedUnitWithinAQuarterOfTheCap("dense list markup", strUnit);
}

// Plain words without a single tag, a quarter of the largest input: about one item per byte
// (words and blanks), parsed, styled, laid out twice and painted as every input is, under a
// total proportional to the input cap. The largest such input went over the cap.
TEST(FuzzRichHtml, DensePlainWordsWithinTheMemoryCap)
{
    const std::string strUnit = "a y y>";
    ExpectRepeatedUnitWithinAQuarterOfTheCap("dense plain words", strUnit);
}

// The largest input the mutator makes (1 MiB), all one-letter words ("a a a ...": 1,048,576
// word and blank items), parsed, styled, laid out twice and painted as every input is, under
// the run's own caps: with the values few items have (scroll offsets, dock lists, states,
// identifiers) kept in every item it allocated some 620 MB in all.
TEST(FuzzRichHtml, LargestInputOfOneLetterWordsWithinTheMemoryCap)
{
    std::string strText;
    strText.reserve(1u << 20);
    while (strText.size() < (1u << 20))
        strText += "a ";
    const Target t = RichHtmlTarget();
    ASSERT_EQ(t.allocationTotalCap, 512u << 20);
    const Verdict v = CheckOne(t, Bytes(strText.begin(), strText.end()));
    EXPECT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    std::printf("one-letter words: %zu bytes, %zu bytes allocated in all\n", strText.size(), AllocationGuard::Total());
}

// A unit of markup with its own style sheet (":before" and ":after" words for images), no-break
// runs, a float and images, repeated to a quarter of the largest input: every sheet adds two variants
// under the image holder, so every image matches thousands of them. Copying each variant's
// kept rule per image and pass went over a total proportional to the input cap.
TEST(FuzzRichHtml, RepeatedGeneratedContentSheetsWithinTheMemoryCap)
{
    const std::string strUnit =
        "<style>img:before { content: \"ab\" } img:after { content: \"c\" }</style><div style='width:30px;"
        "text-align:center'>x<nobr>y<img src=x style='padding:2px;height:9px'><img src=x style='width:4px'></nobr>"
        "<div style='float:left;width:5px;height:5px'></div>z <img src=x style='white-space:nowrap'></div>";
    ExpectRepeatedUnitWithinAQuarterOfTheCap("repeated generated-content sheets", strUnit);
}

// Tables whose grids a few kilobytes of markup make huge, parsed, styled, laid out twice and
// painted as every input is, under the caps every input has: a row of 3,000 cells over 3,000
// rows of one cell (a grid of 9,003,000 positions, laid out as block content instead), and
// 2,000 rows whose cells each span every row and column there is (the row spans kept to the
// rows left: a staircase of 2,000 by 2,000 positions, the largest grid a table may build).
TEST(FuzzRichHtml, LargeTableGridsWithinTheCaps)
{
    std::string strWide = "<table><tr>";
    for (int i = 0; i < 3000; ++i)
        strWide += "<td>a";
    for (int i = 0; i < 3000; ++i)
        strWide += "<tr><td>b";
    strWide += "</table>";
    std::string strSpans = "<table>";
    for (int i = 0; i < 2000; ++i)
        strSpans += "<tr><td rowspan=2000000000 colspan=2000000000>x";
    strSpans += "</table>";
    struct Case { const char* strName; const std::string* pText; };
    const Case cases[] = { { "3,000 cells over 3,000 rows", &strWide }, { "2,000 rows of spans", &strSpans } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        const Target t = RichHtmlTarget();
        ASSERT_EQ(t.allocationCap, 64u << 20);
        ASSERT_EQ(t.allocationTotalCap, 512u << 20);
        const Verdict v = CheckOne(t, Bytes(c.pText->begin(), c.pText->end()));
        EXPECT_EQ(Outcome::Loaded, v.outcome) << v.detail;
        std::printf("%s: %zu bytes, %zu bytes allocated in all\n", c.strName, c.pText->size(),
                    AllocationGuard::Total());
    }
}

// Inline blocks beside floats, never closed, nested level after level as a hostile input of
// 34 KB had them (196 levels): every box is given a new width at every level. Kept layouts in
// each width, saved again for every new one, went past the run's total cap (over 500 MB in 5
// s); the document is parsed, styled, laid out twice and painted as every input is, under a
// quarter of that cap.
TEST(FuzzRichHtml, NestedInlineBlocksBesideFloatsWithinTheMemoryCap)
{
    std::string strText = "<div style='width:50px;line-height:0;text-align:justify;text-indent:9px'>"
                          "<div style='float:left;width:20px;height:30px'></div>";
    for (int i = 0; i < 196; ++i)
        strText += "<div style='float:right;width:20px;height:30px'></div>aaaaaa bb"
                   "<span style='display:inline-block;max-width:5px'>cc "
                   "<img src=x style='float:left;width:20px;height:30px'></div>";
    Target t = RichHtmlTarget();
    t.allocationTotalCap = 128u << 20;
    const Verdict v = CheckOne(t, Bytes(strText.begin(), strText.end()));
    EXPECT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    std::printf("nested inline blocks beside floats: %zu bytes, %zu bytes allocated in all\n", strText.size(),
                AllocationGuard::Total());
}

// Memory running out while a long text run is split into words: the parse ends with the run
// in the flat list in place of its words, marked as the text the splitter could not take, and
// nothing is thrown. The tags before it stay. Without a cap the same text parses.
TEST(FuzzRichHtml, MemoryRunningOutOnTheWordsEndsTheParseWithTheRunMarked)
{
    std::string strText = "<html><b>x</b>";
    while (strText.size() < 400u * 1024)
        strText += "wort ";
    const size_t nRun = strText.size() - 14;
    strText += "</html>";
    for (const bool bCapped : {false, true}) {
        SCOPED_TRACE(bCapped ? "capped" : "free");
        CExtRichContentLayout layout(nullptr, 0, 0);
        bool bResult = true, bThrown = false;
        if (bCapped)
            AllocationGuard::Arm(size_t(1) << 20, size_t(4) << 20);
        try {
            bResult = layout.ParseText(strText.c_str(), __EXT_RICH_TEXT_HTML, 0, 0, true);
        } catch (...) {
            bThrown = true;
        }
        AllocationGuard::Disarm();
        ASSERT_FALSE(bThrown);
        if (!bCapped) {
            EXPECT_TRUE(bResult);
            continue;
        }
        EXPECT_FALSE(bResult);
        ASSERT_FALSE(layout.m_listItems.IsEmpty());
        const CExtRichContentItem* pLast = layout.m_listItems.GetTail();
        EXPECT_EQ(CExtRichContentItem::__RCI_TEXT, pLast->m_nKind);
        EXPECT_EQ(CExtRichContentItem::__RCI_PARSE_BAD_TEXT, pLast->m_nParseStatus);
        EXPECT_TRUE(pLast->m_strText.IsEmpty() || pLast->m_strText.GetLength() == static_cast<int>(nRun));
        // Before it the tags and the word of "<html><b>x</b>", nothing marked, no word of the run.
        std::vector<std::string> before;
        for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = layout.m_listItems.GetNext(pos);
            if (p == pLast)
                break;
            EXPECT_EQ(CExtRichContentItem::__RCI_PARSE_OK, p->m_nParseStatus);
            before.push_back(static_cast<LPCSTR>(p->m_strText));
        }
        EXPECT_EQ((std::vector<std::string>{"html", "b", "x", "b"}), before);
    }
}
