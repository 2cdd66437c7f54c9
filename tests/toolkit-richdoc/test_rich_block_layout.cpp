// Laying a document out: blocks and their boxes, docked children, positioned elements, lines
// (breaking, alignment, justification, line heights, floats), set heights that scroll,
// rotation, and the bounds on restarts and nesting. Every character measures 7 pixels; a line
// is the DC font's height, and its advance that height plus the external leading.
#include "richdoc_layout_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Lays the document out in the target rectangle as a drawing would, flag off.
bool BlockLayout(RichLayoutDoc& doc, const char* strHtml, const RECT* pTarget = nullptr)
{
    if (!doc.Load(strHtml))
        return false;
    const RECT rc = pTarget != nullptr ? *pTarget : doc.rcTarget;
    doc.layout.LayoutPass(doc.pDC, &rc);
    return true;
}

std::string BlockRect(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

std::string BlockRect(LONG l, LONG t, LONG r, LONG b)
{
    return BlockRect(RECT{ l, t, r, b });
}

// Lays the loaded document out once; answers the restarts beside floats the pass took and
// collects the words from element "d" on, in document order.
template <class TDoc>
auto LayOutAndCollectWords(TDoc& doc, std::vector<const CExtRichContentItem*>& arrWords)
{
    doc.layout.m_nFlowRestarts = 0;
    doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
    arrWords.clear();
    for (const CExtRichContentItem* p = doc.Id("d"); p != nullptr; p = p->GetNextInDocument())
        if (p->m_nKind == CExtRichContentItem::__RCI_TEXT)
            arrWords.push_back(p);
    return doc.layout.m_nFlowRestarts;
}

// Every laid-out item of the moved document stands where the same item of the first stands,
// moved by (dx, dy); answers the number of items compared.
int BlockExpectMovedBy(RichLayoutDoc& first, RichLayoutDoc& moved, LONG dx, LONG dy)
{
    int nCompared = 0;
    POSITION posMoved = moved.layout.m_listItems.GetHeadPosition();
    for (POSITION pos = first.layout.m_listItems.GetHeadPosition(); pos != nullptr && posMoved != nullptr;) {
        const CExtRichContentItem* p = first.layout.m_listItems.GetNext(pos);
        const CExtRichContentItem* q = moved.layout.m_listItems.GetNext(posMoved);
        if (!(p->m_nKind <= CExtRichContentItem::__RCI_ELEMENT) || ::IsRectEmpty(&p->m_rcItem))
            continue;
        RECT rc = p->m_rcItem;
        ::OffsetRect(&rc, dx, dy);
        EXPECT_EQ(BlockRect(q->m_rcItem), BlockRect(rc)) << RichDocDumpItem(p);
        ++nCompared;
    }
    return nCompared;
}

// The words of the document (or only those given: "1" and "word" in each cell of a chain of
// nested tables), each expected placed; how many there are.
int BlockTestPlacedWords(const RichLayoutDoc& doc, const std::vector<std::string>& arrOnly = {})
{
    int nWords = 0;
    for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = doc.layout.m_listItems.GetNext(pos);
        if (p->m_nKind != CExtRichContentItem::__RCI_TEXT
            || (!arrOnly.empty()
                && std::find(arrOnly.begin(), arrOnly.end(), std::string(p->m_strText.GetString())) == arrOnly.end()))
            continue;
        ++nWords;
        EXPECT_FALSE(::IsRectEmpty(&p->m_rcItem)) << p->m_strText;
    }
    return nWords;
}

} // namespace

TEST(RichBlockLayout, BlocksAndBoxes)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    struct Case { const char* strName; const char* strHtml; std::string strRect; };
    const Case cases[] = {
        { "width 100 centred in 300", "<div id=e style='width:100px;text-align:center'>a</div>", BlockRect(100, 0, 200, H) },
        { "width 100 right-aligned", "<div id=e style='width:100px;text-align:right'>a</div>", BlockRect(200, 0, 300, H) },
        { "a static block spans its available width", "<div id=e>a</div>", BlockRect(0, 0, 300, H) },
        { "only an absolute child: the box alone, full width",
          "<div id=e style='padding:3px;border:2px solid;margin:4px'><span style='position:absolute'>x</span></div>",
          BlockRect(0, 0, 300, 18) },
        { "an empty block: no height", "<div id=e></div>", BlockRect(0, 0, 300, 0) },
        { "a set height", "<div id=e style='height:50px'>a</div>", BlockRect(0, 0, 300, 50) },
        { "50% of the width", "<div id=e style='width:50%'>a</div>", BlockRect(0, 0, 150, H) },
        { "width auto: the available width", "<div id=e style='width:auto'>a</div>", BlockRect(0, 0, 300, H) },
        { "width auto after 50%", "<div id=e style='width:50%;width:auto'>a</div>", BlockRect(0, 0, 300, H) },
        { "height auto: the words' height", "<div id=e style='height:auto'>a</div>", BlockRect(0, 0, 300, H) },
        { "padding around the words", "<div id=e style='padding:5px'>a</div>", BlockRect(0, 0, 300, H + 10) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc(0, 300, 200);
        ASSERT_TRUE(BlockLayout(doc, c.strHtml));
        CExtRichContentItem* p = doc.Id("e");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(BlockRect(p->m_rcItem), c.strRect);
    }
    // The words of a padded block start inside its padding.
    RichLayoutDoc doc(0, 300, 200);
    ASSERT_TRUE(BlockLayout(doc, "<div id=e style='padding:5px 0 0 6px'>ab</div>"));
    EXPECT_EQ(BlockRect(doc.Id("e")->m_listChildren.GetHead()->m_rcItem), BlockRect(6, 5, 20, 5 + H));
}

TEST(RichBlockLayout, DrawingCallKeepsContentSizes)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // A layout made by a drawing entry point: a set height is not applied to the box (nor its
    // alignment in the 200 pixels there are), static blocks are not widened to their
    // available width; the measured height (the set one) still raises the rectangle at the
    // end, its content moved by its alignment; set widths apply either way.
    struct Case
    {
        const char* strName;
        const char* strHtml;
        std::string strOff;
        LONG yWordOff;
        std::string strOn;
        LONG yWordOn;
    };
    const Case cases[] = {
        { "a static block", "<div id=e>ab</div>", BlockRect(0, 0, 300, H), 0, BlockRect(0, 0, 14, H), 0 },
        { "a set height", "<div id=e style='height:50px'>ab</div>", BlockRect(0, 0, 300, 50), 0,
          BlockRect(0, 0, 14, 50), 0 },
        { "a set height aligned to the bottom", "<div id=e style='height:50px;vertical-align:bottom'>ab</div>",
          BlockRect(0, 150, 300, 200), 150, BlockRect(0, 0, 14, 50), 50 - H },
        { "a set width", "<div id=e style='width:100px'>ab</div>", BlockRect(0, 0, 100, H), 0,
          BlockRect(0, 0, 100, H), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        for (bool bDrawingCall : { false, true }) {
            SCOPED_TRACE(bDrawingCall ? "drawing call" : "no drawing call");
            RichLayoutDoc doc(0, 300, 200);
            doc.layout.m_bDrawingCall = bDrawingCall;
            ASSERT_TRUE(BlockLayout(doc, c.strHtml));
            EXPECT_EQ(BlockRect(doc.Id("e")->m_rcItem), bDrawingCall ? c.strOn : c.strOff);
            EXPECT_EQ(doc.Id("e")->m_listChildren.GetHead()->m_rcItem.top, bDrawingCall ? c.yWordOn : c.yWordOff);
        }
    }
}

TEST(RichBlockLayout, DockedChildren)
{
    RichLayoutDoc doc(0, 300, 200);
    ASSERT_TRUE(BlockLayout(doc, "<div id=p style='height:100px'>"
                                 "<div id=t style='display:ui-dock;ui-dock:top;height:20px'>a</div>"
                                 "<div id=l style='display:ui-dock;ui-dock:left;width:30px'>b</div>"
                                 "<div id=b style='display:ui-dock;ui-dock:bottom;height:10px'>c</div>"
                                 "<div id=f style='display:ui-dock;ui-dock:fill'>d</div>x</div>"));
    struct Case { const char* strId; std::string strRect; };
    const Case cases[] = {
        { "t", BlockRect(0, 0, 300, 20) },      // the top 20 pixels
        { "l", BlockRect(0, 20, 30, 100) },     // its width from what remains
        { "b", BlockRect(30, 90, 300, 100) },   // the bottom of what remains
        { "f", BlockRect(30, 20, 300, 90) },    // the rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strId);
        EXPECT_EQ(BlockRect(doc.Id(c.strId)->m_rcItem), c.strRect);
    }
    // The flow starts below and beside them.
    const CExtRichContentItem* pWord = doc.Id("p")->m_listChildren.GetTail();
    ASSERT_EQ(std::string(pWord->m_strText), "x");
    EXPECT_EQ(pWord->m_rcItem.left, 30);
    EXPECT_EQ(pWord->m_rcItem.top, 20);
}

TEST(RichBlockLayout, LineAlignment)
{
    // "aa bb cc" is 56 pixels: in 63 pixels the next word wraps and 7 pixels are free.
    struct Case { const char* strAlign; LONG xBox; LONG xBb; LONG xCc; LONG xEe; };
    const Case cases[] = {
        { "left", 0, 21, 42, 21 },
        { "center", 128, 24, 45, 14 + 21 },             // (63 - 56) / 2 = 3; last line (63 - 35) / 2 = 14
        { "right", 257, 28, 49, 28 + 21 },
        { "justify", 0, 25, 49, 21 },                   // +4 and +7; the last line stays left
        { "justifywithlastline", 0, 25, 49, 49 },       // the last line justified too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strAlign);
        RichLayoutDoc doc;
        const std::string strHtml = std::string("<div id=d style='width:63px;text-align:") + c.strAlign
                                    + "'>aa bb cc dd ee</div>";
        ASSERT_TRUE(BlockLayout(doc, strHtml.c_str()));
        CExtRichContentItem* pDiv = doc.Id("d");
        ASSERT_EQ(RichDocDumpItem(pDiv), "div[aa, _, bb, _, cc, _, dd, _, ee]");
        // The box itself moves by its own alignment in the 320 pixels of the target.
        const LONG x0 = pDiv->m_rcItem.left;
        EXPECT_EQ(x0, c.xBox);
        EXPECT_EQ(pDiv->m_rcItem.right, x0 + 63);
        EXPECT_EQ(RichChildAt(pDiv, 2)->m_rcItem.left - x0, c.xBb);
        EXPECT_EQ(RichChildAt(pDiv, 4)->m_rcItem.left - x0, c.xCc);
        EXPECT_EQ(RichChildAt(pDiv, 8)->m_rcItem.left - x0, c.xEe);
        EXPECT_EQ(RichChildAt(pDiv, 8)->m_rcItem.right - RichChildAt(pDiv, 8)->m_rcItem.left, 14);
        // The first line's top, the second line's one advance below.
        EXPECT_EQ(RichChildAt(pDiv, 0)->m_rcItem.top, 0);
        EXPECT_EQ(RichChildAt(pDiv, 6)->m_rcItem.top, doc.tm.tmHeight + doc.tm.tmExternalLeading);
        // The blank that ends the first line has no width.
        EXPECT_EQ(RichChildAt(pDiv, 5)->m_rcItem.right, RichChildAt(pDiv, 5)->m_rcItem.left);
    }
}

TEST(RichBlockLayout, RightFloatsStandAgainstTheRightEdge)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // In a 100-pixel block, a right float "cc" (14) ends at 100 with its word, whether or not
    // it has a pixel width (without one it measures 0 and is laid out 14 wide); a second one
    // stands to the left of the first. The line's "a" starts at 0.
    struct Case { const char* strName; const char* strFloats; RECT rcF; RECT rcF2; };
    const Case cases[] = {
        { "pixel width", "<div id=f style='float:right;width:14px'>cc</div>", { 86, 0, 100, H }, {} },
        { "auto width", "<div id=f style='float:right'>cc</div>", { 86, 0, 100, H }, {} },
        { "two of auto width", "<div id=f style='float:right'>cc</div><div id=f2 style='float:right'>dd</div>",
          { 86, 0, 100, H }, { 72, 0, 86, H } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(BlockLayout(doc, (std::string("<div id=d style='width:100px'>") + c.strFloats + "a</div>").c_str()));
        const CExtRichContentItem* pF = doc.Id("f");
        EXPECT_EQ(BlockRect(pF->m_rcItem), BlockRect(c.rcF));
        EXPECT_EQ(BlockRect(pF->m_listChildren.GetHead()->m_rcItem), BlockRect(c.rcF));
        if (c.rcF2.right != 0) {
            const CExtRichContentItem* pF2 = doc.Id("f2");
            EXPECT_EQ(BlockRect(pF2->m_rcItem), BlockRect(c.rcF2));
            EXPECT_EQ(BlockRect(pF2->m_listChildren.GetHead()->m_rcItem), BlockRect(c.rcF2));
        }
        EXPECT_EQ(BlockRect(doc.Id("d")->m_listChildren.GetTail()->m_rcItem), BlockRect(0, 0, 7, H));
    }
}

TEST(RichBlockLayout, LineHeights)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, L = probe.tm.tmExternalLeading;
    // "aa bb" in 20 pixels: two lines.
    struct Case { const char* strName; const char* strStyle; LONG nSecondTop; };
    const Case cases[] = {
        { "normal", "", H + L },
        { "20px", "line-height:20px;", 20 },
        { "200%", "line-height:200%;", 2 * (H + L) },
        // a plain number is a factor of the line as well: 2 doubles the advance
        { "2", "line-height:2;", 2 * (H + L) },
        { "0px", "line-height:0px;", 0 },
        // 1 is one line, as much as "normal" (not the 20-pixel em), between what 0.9 and
        // 1.1 give; fractions of the line are cut to whole pixels
        { "0.9", "line-height:0.9;", (H + L) * 9 / 10 },
        { "1", "line-height:1;", H + L },
        { "1.1", "line-height:1.1;", (H + L) * 11 / 10 },
        { "1.5", "line-height:1.5;", (H + L) * 3 / 2 },
        { "100%", "line-height:100%;", H + L },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        const std::string strHtml = std::string("<div id=d style='width:20px;") + c.strStyle + "'>aa bb</div>";
        ASSERT_TRUE(BlockLayout(doc, strHtml.c_str()));
        CExtRichContentItem* pDiv = doc.Id("d");
        EXPECT_EQ(RichChildAt(pDiv, 0)->m_rcItem.top, 0);
        EXPECT_EQ(RichChildAt(pDiv, 2)->m_rcItem.top, c.nSecondTop);
        EXPECT_EQ(RichChildAt(pDiv, 2)->m_rcItem.left, 0);
    }
    // A factor of 1 is a factor: under a parent's 30px the line is one line, not 30 (the
    // advance took the pixel height whenever the factor read 1).
    for (const char* strOne : { "1", "100%" }) {
        SCOPED_TRACE(strOne);
        RichLayoutDoc nested;
        ASSERT_TRUE(BlockLayout(nested, (std::string("<div style='line-height:30px'><div id=d style='width:20px;line-height:")
                                         + strOne + "'>aa bb</div></div>")
                                            .c_str()));
        const CExtRichContentItem* pDiv = nested.Id("d");
        EXPECT_EQ(RichChildAt(pDiv, 2)->m_rcItem.top - RichChildAt(pDiv, 0)->m_rcItem.top, H + L);
    }
    // A length under a parent's factor (200%, or 2): the length sets the advance.
    for (const char* strParent : { "200%", "2" }) {
        SCOPED_TRACE(strParent);
        RichLayoutDoc nested;
        ASSERT_TRUE(BlockLayout(nested, (std::string("<div style='line-height:") + strParent
                                         + "'><div id=d style='width:20px;line-height:20px'>aa bb</div></div>")
                                            .c_str()));
        EXPECT_EQ(RichChildAt(nested.Id("d"), 2)->m_rcItem.top, 20);
    }
    // Block children: the first one advance of an empty line below the content top, the next
    // one advance below the first one's bottom.
    RichLayoutDoc doc;
    ASSERT_TRUE(BlockLayout(doc, "<div style='line-height:20px'><p id=a style='height:10px'>x</p> <p id=b style='height:10px'>y</p></div>"));
    EXPECT_EQ(doc.Id("a")->m_rcItem.top, 20);
    EXPECT_EQ(doc.Id("a")->m_rcItem.bottom, 30);
    EXPECT_EQ(doc.Id("b")->m_rcItem.top, 50);
    // A word followed directly by a block: the block starts below the word.
    RichLayoutDoc direct;
    ASSERT_TRUE(BlockLayout(direct, "<div>aa<p id=p>b</p></div>"));
    EXPECT_EQ(direct.Id("p")->m_rcItem.top, H);
    // A word that wraps right before a block keeps its run in order on the new line, and the
    // block starts below it.
    RichLayoutDoc wrapped;
    ASSERT_TRUE(BlockLayout(wrapped, "<div id=d style='width:30px'>aa bbb<i>cc</i><p id=p>b</p></div>"));
    CExtRichContentItem* pDiv = wrapped.Id("d");
    const CExtRichContentItem* pB = RichChildAt(pDiv, 2);
    const CExtRichContentItem* pC = RichChildAt(pDiv, 3)->m_listChildren.GetHead();
    EXPECT_EQ(BlockRect(pB->m_rcItem), BlockRect(0, H + L, 21, 2 * H + L));
    EXPECT_EQ(BlockRect(pC->m_rcItem), BlockRect(21, H + L, 35, 2 * H + L));
    EXPECT_EQ(wrapped.Id("p")->m_rcItem.top, 2 * H + L);
}

TEST(RichBlockLayout, BlanksRightBeforeABlockEndTheirLine)
{
    // A blank between the last word of a line and a block-level child ends that line, with no
    // width, whether or not it would fit there: the child starts right below the line's words
    // (a blank that wrapped to a line of its own left an empty line above the child). Words of
    // 7 pixels a character.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, L = probe.tm.tmExternalLeading;
    struct Case { const char* strName; const char* strHtml; int nBlank; LONG xBlank, yBlank, yChild; };
    const Case cases[] = {
        { "a blank that fits (42 + 7 in 50)", "<div id=d style='width:50px'>aaaaaa <p id=p>x</p></div>", 1, 42, 0, H },
        { "a blank that does not fit (49 + 7 in 50)", "<div id=d style='width:50px'>aaaaaaa <p id=p>x</p></div>", 1,
          49, 0, H },
        // "bbb" and "cc" wrap to the second line together (35 in 30), the blank after them
        // ends that line
        { "after a run that wrapped", "<div id=d style='width:30px'>aa bbb<i>cc</i> <p id=p>b</p></div>", 4, 35, H + L,
          2 * H + L },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(BlockLayout(doc, c.strHtml));
        const CExtRichContentItem* pBlank = RichChildAt(doc.Id("d"), c.nBlank);
        ASSERT_EQ(pBlank->m_nKind, CExtRichContentItem::__RCI_SPACE);
        EXPECT_EQ(BlockRect(pBlank->m_rcItem), BlockRect(c.xBlank, c.yBlank, c.xBlank, c.yBlank + H));
        EXPECT_EQ(doc.Id("p")->m_rcItem.top, c.yChild);
    }
}

TEST(RichBlockLayout, LineBreakingEdges)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, L = probe.tm.tmExternalLeading, A = H + L;
    // The words of the div (its children with the given ids, or its words in order) and where
    // each one starts.
    struct Word { const char* strText; LONG x, y; };
    struct Case { const char* strName; const char* strHtml; std::vector<Word> arrWords; };
    const Case cases[] = {
        { "a word wider than the line starts the first line",
          "<div id=d style='width:20px'>aaaaaa bb</div>", { { "aaaaaa", 0, 0 }, { "bb", 0, A } } },
        { "a wide word after another: no empty line before it",
          "<div id=d style='width:30px'>a bbbbbbbb c</div>", { { "a", 0, 0 }, { "bbbbbbbb", 0, A }, { "c", 0, 2 * A } } },
        { "nowrap keeps one line however narrow",
          "<div id=d style='width:20px;white-space:nowrap'>aa bb cc</div>",
          { { "aa", 0, 0 }, { "bb", 21, 0 }, { "cc", 42, 0 } } },
        { "the first line starts at the indent",
          "<div id=d style='width:50px;text-indent:14px'>aa bb cc</div>",
          { { "aa", 14, 0 }, { "bb", 35, 0 }, { "cc", 0, A } } },
        // No line has broken yet: the float goes to the content top, beside the first line.
        // The block ends below its word, less that line's external leading.
        { "a float right after a block child: at the float top before it",
          "<div id=d style='width:100px'>x<p style='margin:0'>y</p><div style='float:left;width:10px;height:10px'></div>z</div>",
          { { "x", 0, 0 }, { "y", 0, H }, { "z", 10, 2 * H - L } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(BlockLayout(doc, c.strHtml));
        std::vector<const CExtRichContentItem*> arrWords;
        for (const CExtRichContentItem* p = doc.Id("d"); p != nullptr; p = p->GetNextInDocument())
            if (p->m_nKind == CExtRichContentItem::__RCI_TEXT)
                arrWords.push_back(p);
        ASSERT_EQ(arrWords.size(), c.arrWords.size());
        for (size_t i = 0; i < arrWords.size(); ++i) {
            SCOPED_TRACE(c.arrWords[i].strText);
            EXPECT_EQ(std::string(arrWords[i]->m_strText), c.arrWords[i].strText);
            EXPECT_EQ(arrWords[i]->m_rcItem.left, c.arrWords[i].x);
            EXPECT_EQ(arrWords[i]->m_rcItem.top, c.arrWords[i].y);
        }
    }
    // The float of the last case stands at the content top.
    RichLayoutDoc doc;
    ASSERT_TRUE(BlockLayout(doc, "<div style='width:100px'>x<p style='margin:0'>y</p>"
                                 "<div id=f style='float:left;width:10px;height:10px'></div>z</div>"));
    EXPECT_EQ(BlockRect(doc.Id("f")->m_rcItem), BlockRect(0, 0, 10, 10));
}

TEST(RichBlockLayout, FloatsPushLinesAside)
{
    RichLayoutDoc probe;
    const LONG A = probe.tm.tmHeight + probe.tm.tmExternalLeading;
    // The float is 30 high: the second line is still beside it, the third below it.
    ASSERT_LT(A, 30);
    ASSERT_GE(2 * A, 30);
    RichLayoutDoc doc;
    ASSERT_TRUE(BlockLayout(doc, "<div id=d style='width:70px'><div id=f style='float:left;width:21px;height:30px'></div>"
                                 "aa bb cc dd ee ff</div>"));
    EXPECT_EQ(BlockRect(doc.Id("f")->m_rcItem), BlockRect(0, 0, 21, 30));
    CExtRichContentItem* pDiv = doc.Id("d");
    struct Case { int nChild; const char* strWord; LONG x; LONG y; };
    const Case cases[] = {
        { 1, "aa", 21, 0 }, { 3, "bb", 42, 0 }, { 5, "cc", 21, A }, { 7, "dd", 42, A }, { 9, "ee", 0, 2 * A },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWord);
        const CExtRichContentItem* p = RichChildAt(pDiv, c.nChild);
        ASSERT_EQ(std::string(p->m_strText), c.strWord);
        EXPECT_EQ(p->m_rcItem.left, c.x);
        EXPECT_EQ(p->m_rcItem.top, c.y);
    }
}

TEST(RichBlockLayout, FloatsAlongOneLongLineWalkItInWorkLinearInTheFlow)
{
    // One line 30000 pixels wide holding a word (with a blank after it, or none) and then a
    // 1-pixel left float, n times. Each float comes after words of the line, which is laid
    // out again beside it: a few floats put every word after all of them; thousands of them
    // made the walk go over the line again for each float (n * n / 2 items gone over). Past
    // the walk's bound the line's words stay where they are: doubling the floats at most
    // doubles the items the walks go over (and a little more), and every word is placed,
    // left to right. Float k stands at (k, 0) whether the line starts over beside it or not.
    struct Shape { const char* strWord; LONG cxWord; };
    const Shape shapes[] = { { "w", 7 }, { "w ", 14 } };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::string("'") + shape.strWord + "'");
        auto layOut = [&shape](int nFloats, RichLayoutDoc& doc, std::vector<const CExtRichContentItem*>& arrFloats) {
            std::string strHtml = "<div id=d style='width:30000px'>";
            for (int i = 0; i < nFloats; ++i)
                strHtml += std::string(shape.strWord) + "<div style='float:left;width:1px;height:1px'></div>";
            EXPECT_TRUE(doc.Load((strHtml + "</div>").c_str()));
            doc.layout.m_nFlowItemsWalked = 0;
            doc.layout.m_nLayoutBoundsReached = 0;
            doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
            std::vector<const CExtRichContentItem*> arrWords;
            arrFloats.clear();
            for (POSITION pos = doc.Id("d")->m_listChildren.GetHeadPosition(); pos != nullptr;) {
                const CExtRichContentItem* p = doc.Id("d")->m_listChildren.GetNext(pos);
                if (p->m_nKind == CExtRichContentItem::__RCI_TEXT)
                    arrWords.push_back(p);
                else if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT)
                    arrFloats.push_back(p);
            }
            EXPECT_EQ(arrWords.size(), static_cast<size_t>(nFloats));
            EXPECT_EQ(arrFloats.size(), static_cast<size_t>(nFloats));
            for (size_t k = 0; k < arrFloats.size(); ++k) {
                const LONG x = static_cast<LONG>(k);
                if (BlockRect(arrFloats[k]->m_rcItem) != BlockRect(x, 0, x + 1, 1)) {
                    ADD_FAILURE() << "float " << k << " at " << BlockRect(arrFloats[k]->m_rcItem);
                    break;
                }
            }
            return arrWords;
        };

        // Twenty floats: the words stand after all of them, one a word (and blank), on the
        // first line.
        RichLayoutDoc few;
        std::vector<const CExtRichContentItem*> arrFloats;
        const std::vector<const CExtRichContentItem*> arrFew = layOut(20, few, arrFloats);
        EXPECT_EQ(few.layout.m_nLayoutBoundsReached, 0u);
        for (size_t i = 0; i < arrFew.size(); ++i) {
            SCOPED_TRACE(i);
            const LONG x = 20 + shape.cxWord * static_cast<LONG>(i);
            EXPECT_EQ(BlockRect(arrFew[i]->m_rcItem), BlockRect(x, 0, x + 7, few.tm.tmHeight));
        }

        size_t nWalked[2] = {};
        for (int k = 0; k < 2; ++k) {
            const int nFloats = 1000 << k;
            SCOPED_TRACE(nFloats);
            RichLayoutDoc doc;
            const std::vector<const CExtRichContentItem*> arrWords = layOut(nFloats, doc, arrFloats);
            EXPECT_GT(doc.layout.m_nLayoutBoundsReached, 0u);
            nWalked[k] = doc.layout.m_nFlowItemsWalked;
            LONG xLast = LONG_MIN;
            for (const CExtRichContentItem* p : arrWords) {
                ASSERT_FALSE(::IsRectEmpty(&p->m_rcItem));
                EXPECT_GE(p->m_rcItem.left, xLast);
                EXPECT_EQ(p->m_rcItem.top, 0);
                xLast = p->m_rcItem.right;
            }
        }
        EXPECT_LE(nWalked[1], nWalked[0] * 9 / 4) << nWalked[0] << " items gone over for 1000 floats, " << nWalked[1]
                                                  << " for 2000";
    }
}

TEST(RichBlockLayout, LinesMovedBelowFloatsAgainAndAgainEndTheWalkInWorkLinearInTheFlow)
{
    // Lines that every float pushes below it: a word and a blank in an inline element, then a
    // right float as wide as the line (each word overflows the line the float leaves, moves
    // below the float, and the walk starts over there), and raised and lowered words among
    // floats and inline blocks in a narrow block of no line advance, nested ever deeper (the
    // walk went on moving such lines below the floats, one step each, for hours). The walk
    // ends soon after its bound: doubling the content at most doubles the items the walks go
    // over (and a little more), and every word and float is placed. The first shape holds
    // neither tables nor inline boxes: the bound it reaches is the walk's own.
    struct Shape
    {
        const char* strName;
        std::string strHead, strUnit, strTail;
        int nUnits;
    };
    const Shape shapes[] = {
        { "floats as wide as the line", "<div style='width:30000px'><span>",
          "w <div style='float:right;width:30000px;height:1px'></div>", "</span></div>", 500 },
        { "raised words beside floats in a block of no line advance",
          "<div style='width:50px;line-height:0;text-align:justify;text-indent:9px'>"
          "<div style='float:left;width:20px;height:30px'></div><div style='float:right;width:20px;height:30px'></div>",
          "aaaaaa bb<span style='display:inline-block;max-width:5px'>cc <img src=x> dd</span><sub>s</sleft;width:20px;"
          "height:30px'></div><div style='float:right;width:20px;height:30px'></div>",
          "aaaaaa bb<span style='display:inline-block;max-width:5px'>cc <img src=x> dd</span><sub>s</sub><sup>t</sup>"
          "</div>",
          100 },
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.strName);
        size_t nWalked[2] = {};
        for (int k = 0; k < 2; ++k) {
            const int nUnits = shape.nUnits << k;
            SCOPED_TRACE(nUnits);
            std::string strHtml = shape.strHead;
            for (int i = 0; i < nUnits; ++i)
                strHtml += shape.strUnit;
            RichLayoutDoc doc;
            ASSERT_TRUE(doc.Load((strHtml + shape.strTail).c_str()));
            doc.layout.m_nFlowItemsWalked = 0;
            doc.layout.m_nLayoutBoundsReached = 0;
            doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
            EXPECT_GT(doc.layout.m_nLayoutBoundsReached, 0u);
            nWalked[k] = doc.layout.m_nFlowItemsWalked;
            EXPECT_GE(BlockTestPlacedWords(doc), nUnits);
            int nFloats = 0;
            for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
                CExtRichContentItem* p = doc.layout.m_listItems.GetNext(pos);
                if (p->m_nKind != CExtRichContentItem::__RCI_ELEMENT || p->GetStyle()->m_nFloat > 1)
                    continue;
                ++nFloats;
                ASSERT_FALSE(::IsRectEmpty(&p->m_rcItem)) << "float " << nFloats;
            }
            EXPECT_GE(nFloats, nUnits);
        }
        EXPECT_LE(nWalked[1], nWalked[0] * 9 / 4) << nWalked[0] << " items gone over, " << nWalked[1] << " for twice the content";
    }
}

TEST(RichBlockLayout, TallFloatsLeaveNoWordUnplaced)
{
    // A 150-pixel block with a left float 100 wide: 50 pixels beside it. A 30-letter word of an
    // inline element (210 pixels) reaches past the right edge, so its line moves one line
    // advance down and the walk starts over with it, top after top, until a line top is at
    // the float's bottom. The float ends at that top: it is let go before the line starts over
    // there, and the word starts at the block's left (still reaching past its right edge);
    // "bb" and "cc" start the next line at the block's left.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, L = probe.tm.tmExternalLeading;
    const LONG A = H + L;       // the normal line advance
    // 30000 / A rounded up, times A: the first normal line top at or below 30000
    const LONG yNormal = (30000 + A - 1) / A * A;
    struct Case
    {
        const char* strName;
        const char* strLineHeight;
        LONG nFloatHeight;
        size_t nRestarts;       // one per top that the line moved down from
        LONG yWord, yNext;
    };
    const Case cases[] = {
        // tops 0 to 2999 start over; at 3000 the line stays, and "bb" starts the line at 3001
        { "one-pixel lines", "1px", 3000, 3000, 3000, 3001 },
        { "normal lines", "normal", 30000, static_cast<size_t>(yNormal / A), yNormal, yNormal + A },
        { "a short float", "1px", 300, 300, 300, 301 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        const std::string strHtml = std::string("<div style='width:150px'><div id=d style='line-height:")
                                    + c.strLineHeight + "'><div style='float:left;width:100px;height:"
                                    + std::to_string(c.nFloatHeight) + "px'></div><span>"
                                    + std::string(30, 'a') + " bb cc</span></div></div>";
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        std::vector<const CExtRichContentItem*> arrWords;
        EXPECT_EQ(LayOutAndCollectWords(doc, arrWords), c.nRestarts);
        ASSERT_EQ(arrWords.size(), 3u);
        EXPECT_EQ(BlockRect(arrWords[0]->m_rcItem), BlockRect(0, c.yWord, 210, c.yWord + H));
        EXPECT_EQ(BlockRect(arrWords[1]->m_rcItem), BlockRect(0, c.yNext, 14, c.yNext + H));
        EXPECT_EQ(BlockRect(arrWords[2]->m_rcItem), BlockRect(21, c.yNext, 35, c.yNext + H));
    }
    // A line holding an inline block is laid out again at every top (the box takes the height
    // left below it); past the walk's bound it stays beside the float, and still every word
    // and the box are placed.
    RichLayoutDoc doc;
    ASSERT_TRUE(doc.Load(("<div style='width:150px'><div id=d style='line-height:1px'>"
                          "<div style='float:left;width:100px;height:30000px'></div><span>"
                          + std::string(30, 'a') + " <b id=box style='display:inline-block'>x</b> bb cc</span></div></div>")
                             .c_str()));
    doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
    size_t nWords = 0;
    for (const CExtRichContentItem* p = doc.Id("d"); p != nullptr; p = p->GetNextInDocument()) {
        if (p->m_nKind != CExtRichContentItem::__RCI_TEXT)
            continue;
        ++nWords;
        SCOPED_TRACE(std::string(p->m_strText));
        EXPECT_EQ(p->m_rcItem.right - p->m_rcItem.left, 7 * static_cast<LONG>(std::string(p->m_strText).size()));
        EXPECT_EQ(p->m_rcItem.bottom - p->m_rcItem.top, H);
    }
    EXPECT_EQ(nWords, 4u);
    EXPECT_EQ(doc.Id("box")->m_rcItem.right - doc.Id("box")->m_rcItem.left, 7);
}

TEST(RichBlockLayout, RestartsBesideFloatsEndWithoutLineAdvance)
{
    // A 50-pixel block with a left and a right float of 20 x 30: 10 pixels between them, too
    // few for any word. A line of an inline element that reaches past the right float moves
    // below the floats and the walk starts over with it on the next line top, one line advance
    // further down; once a line top is below the floats they are let go, before that line
    // starts over (its first word then starts at the block's left). The walk starts over
    // at most once from any one top: with no line advance the top never moves, and the walk
    // still ends with every word placed. The width is set on a wrapper: a box of a set size
    // places its content twice (the second time with any scroll bars it asks for), and the
    // restarts are counted for one flow.
    struct Word { LONG x, y; };
    struct Case
    {
        const char* strName;
        const char* strLineHeight;
        const char* strOpen;
        const char* strClose;
        size_t nRestarts;
        Word aaaaaa, bb, cc, dd;
    };
    const Case cases[] = {
        // tops 0, 12 and 24 start over; the floats end above 36, where the line starts over
        { "12px", "12px", "<span>", "</span>", 3, { 0, 36 }, { 0, 48 }, { 21, 48 }, { 0, 60 } },
        // tops 0, 7, 14, 21 and 28; the floats end above 35
        { "7px", "7px", "<span>", "</span>", 5, { 0, 35 }, { 0, 42 }, { 21, 42 }, { 0, 49 } },
        // once from top 0, never again: every word stays between the floats
        { "0px", "0px", "<span>", "</span>", 1, { 20, 0 }, { 20, 0 }, { 20, 0 }, { 20, 0 } },
        { "a multiplier of 0", "0%", "<span>", "</span>", 1, { 20, 0 }, { 20, 0 }, { 20, 0 }, { 20, 0 } },
        // words of the block itself are no inline element's: nothing moves below the floats
        { "the block's own words", "0px", "", "", 0, { 20, 0 }, { 20, 0 }, { 20, 0 }, { 20, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        const std::string strHtml = std::string("<div style='width:50px'><div id=d style='line-height:") + c.strLineHeight
                                    + "'><div style='float:left;width:20px;height:30px'></div>"
                                      "<div style='float:right;width:20px;height:30px'></div>"
                                    + c.strOpen + "aaaaaa bb cc dd" + c.strClose + "</div></div>";
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        std::vector<const CExtRichContentItem*> arrWords;
        EXPECT_EQ(LayOutAndCollectWords(doc, arrWords), c.nRestarts);
        ASSERT_EQ(arrWords.size(), 4u);
        const Word arrExpected[] = { c.aaaaaa, c.bb, c.cc, c.dd };
        for (size_t i = 0; i < arrWords.size(); ++i) {
            const CExtRichContentItem* p = arrWords[i];
            SCOPED_TRACE(std::string(p->m_strText));
            const LONG cx = 7 * static_cast<LONG>(std::string(p->m_strText).size());
            EXPECT_EQ(BlockRect(p->m_rcItem),
                      BlockRect(arrExpected[i].x, arrExpected[i].y, arrExpected[i].x + cx,
                                arrExpected[i].y + doc.tm.tmHeight));
        }
    }
}

TEST(RichBlockLayout, FloatsEndingAboveARestartedLineAreLetGoBeforeIt)
{
    // A 100-pixel block; a left float 40 wide and ten line advances high, and a second float
    // one advance high (20 wide: on the left beside the first, or on the right). "aaaaaa" (42)
    // starts the first line beside both and reaches past the right edge; the blank after it
    // does not fit, the line moves one advance down and the walk starts over with it there.
    // The short float ends at that top: it is let go before the line, which then holds
    // "aaaaaa", the blank and "w" from the first float's right edge.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, A = H + probe.tm.tmExternalLeading;
    const std::string strShort = "width:20px;height:" + std::to_string(A) + "px";
    const std::string strTall = "float:left;width:40px;height:" + std::to_string(10 * A) + "px";
    struct Case { const char* strName; std::string strFloats; };
    const Case cases[] = {
        { "left", "<div style='" + strTall + "'></div><div style='float:left;" + strShort + "'></div>" },
        { "right", "<div style='" + strTall + "'></div><div style='float:right;" + strShort + "'></div>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(("<div style='width:100px'><div id=d>" + c.strFloats
                              + "<span>aaaaaa w</span></div></div>").c_str()));
        std::vector<const CExtRichContentItem*> arrWords;
        EXPECT_EQ(LayOutAndCollectWords(doc, arrWords), 1u);
        ASSERT_EQ(arrWords.size(), 2u);
        EXPECT_EQ(BlockRect(arrWords[0]->m_rcItem), BlockRect(40, A, 82, A + H));
        EXPECT_EQ(BlockRect(arrWords[1]->m_rcItem), BlockRect(89, A, 96, A + H));
    }
}

TEST(RichBlockLayout, LinesThatCannotSkipDownStillMoveBelowTallFloats)
{
    // A 100-pixel block with a left float 40 wide and a thousand line advances high (A each).
    // The first line holds a word of ten letters (70 pixels, past the right edge beside the
    // float) and an inline block, or the word is lowered: such a line is laid out again at
    // each top (the box in the height left below it; the lowered word, a third of its height
    // lower, puts the line's top there), so it moves down one step at a time and the walk
    // reaches its bound long before the float's bottom. It then moves below the float at
    // once, where the float is let go and the whole line fits from the block's left.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, A = H + probe.tm.tmExternalLeading;
    const LONG D = H - probe.tm.tmAscent;
    const LONG T = 1000 * A;
    const std::string strFloat = "<div style='float:left;width:40px;height:" + std::to_string(T) + "px'></div>";
    {
        // With the box the line advances by A: its words reach below the float first on the
        // line top 1000 A. They sit on the line's baseline, the box's bottom: lower by the
        // font's descent.
        RichLayoutDoc doc;
        ASSERT_TRUE(BlockLayout(doc, ("<div style='width:100px'><div id=d>" + strFloat
                                      + "<span id=s>aaaaaaaaaa<b id=b style='display:inline-block'>x</b> w</span></div></div>")
                                         .c_str()));
        const CExtRichContentItem* pSpan = doc.Id("s");
        EXPECT_EQ(BlockRect(RichChildAt(pSpan, 0)->m_rcItem), BlockRect(0, T + D, 70, T + D + H));
        EXPECT_EQ(BlockRect(doc.Id("b")->m_rcItem), BlockRect(70, T, 77, T + H));
        EXPECT_EQ(BlockRect(RichChildAt(pSpan, 3)->m_rcItem), BlockRect(84, T + D, 91, T + D + H));
    }
    {
        // The lowered line's top moves by the shift as well as the advance: it lands within
        // one such step below the float's bottom.
        const LONG nSub = static_cast<LONG>(0.33 * H);
        RichLayoutDoc doc;
        ASSERT_TRUE(BlockLayout(doc, ("<div style='width:100px'><div id=d>" + strFloat
                                      + "<span id=s><span id=l style='vertical-align:sub'>aaaaaaaaaa</span> w</span></div></div>")
                                         .c_str()));
        const RECT rcWord = RichChildAt(doc.Id("l"), 0)->m_rcItem;
        const RECT rcW = RichChildAt(doc.Id("s"), 2)->m_rcItem;
        EXPECT_GE(rcWord.top, T);
        EXPECT_LT(rcWord.top, T + A + 2 * nSub);
        EXPECT_EQ(BlockRect(rcWord), BlockRect(0, rcWord.top, 70, rcWord.top + H));
        EXPECT_EQ(BlockRect(rcW), BlockRect(77, rcWord.top - nSub, 84, rcWord.top - nSub + H));
    }
}

TEST(RichBlockLayout, SetHeightThatScrolls)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, A = H + probe.tm.tmExternalLeading;
    const int cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
    // "aa bb cc dd ee" is 98 pixels: one line in 100, two once the bar takes its width.
    ASSERT_GT(98, 100 - cxBar);
    ASSERT_LE(77, 100 - cxBar);
    RichLayoutDoc doc;
    ASSERT_TRUE(BlockLayout(doc, "<div id=s style='width:100px;height:30px;overflow:scroll'>aa bb cc dd ee ff gg hh</div>"));
    CExtRichContentItem* pBox = doc.Id("s");
    EXPECT_EQ(BlockRect(pBox->m_rcItem), BlockRect(0, 0, 100, 30));
    // The first layout had two lines: the extent is what they reach below the box.
    EXPECT_EQ(pBox->Rare().m_sizeScrollRange.cy, A + H - 30);
    EXPECT_EQ(pBox->Rare().m_sizeScrollRange.cx, 0);
    // Laid out again beside the bar: "ee" begins the second line.
    const CExtRichContentItem* pEe = RichChildAt(pBox, 8);
    ASSERT_EQ(std::string(pEe->m_strText), "ee");
    EXPECT_EQ(pEe->m_rcItem.left, 0);
    EXPECT_EQ(pEe->m_rcItem.top, A);
    // Visible overflow: the second layout reserves no bar, "ee" stays on the first line.
    RichLayoutDoc visible;
    ASSERT_TRUE(BlockLayout(visible, "<div id=s style='width:100px;height:30px'>aa bb cc dd ee ff gg hh</div>"));
    EXPECT_EQ(RichChildAt(visible.Id("s"), 8)->m_rcItem.top, 0);
}

TEST(RichBlockLayout, PassRectangleMovesEverything)
{
    const char* strHtml = "<div id=a style='position:absolute;left:10px;top:20px;width:100px;height:50px;margin:3px;border:2px solid'>"
                          "<span id=i style='position:absolute'>in</span><span id=j style='position:absolute;left:5px;top:6px'>jj</span></div>"
                          "<div id=x style='position:fixed;left:7px;top:8px;width:40px;height:10px'>f</div>"
                          "<p id=p style='padding:2px'>aa bb <b>cc</b></p>";
    RichLayoutDoc first, moved;
    const RECT rcFirst = { 0, 0, 300, 200 };
    const RECT rcMoved = { 50, 30, 350, 230 };
    ASSERT_TRUE(BlockLayout(first, strHtml, &rcFirst));
    ASSERT_TRUE(BlockLayout(moved, strHtml, &rcMoved));
    // Written out at the origin: the absolute box at its offsets plus its margins; its
    // children at its corner moved by its margin and border (and by their own offsets).
    EXPECT_EQ(BlockRect(first.Id("a")->m_rcItem), BlockRect(13, 23, 113, 73));
    EXPECT_EQ(first.Id("i")->m_rcItem.left, 13 + 3 + 2);
    EXPECT_EQ(first.Id("i")->m_rcItem.top, 23 + 3 + 2);
    EXPECT_EQ(first.Id("j")->m_rcItem.left, 13 + 3 + 2 + 5);
    EXPECT_EQ(first.Id("j")->m_rcItem.top, 23 + 3 + 2 + 6);
    EXPECT_EQ(BlockRect(first.Id("x")->m_rcItem), BlockRect(7, 8, 47, 18));
    EXPECT_GE(BlockExpectMovedBy(first, moved, 50, 30), 10);
}

TEST(RichBlockLayout, LayoutDoesNotDependOnWhereThePassLies)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // Two nested tables of width 100% (cell padding 2 and border 1: d = 3 a side), a centred
    // line "ab" (14) below them, and an auto table whose first cell holds a block of width 50%
    // ("aa", 14) beside "bb". In a pass W wide at x0: the outer table x0 to x0+W, 0 to H+12; the
    // inner one 3 further in, H+9 high; its word at x0+6, 6. The centred word at x0 + (W-14)/2,
    // top H+12. The auto table is 28 wide, the block 7 (50% of its 14-pixel cell). The same
    // holds far to the right of x 32767 and in a pass 40000 wide, where no right edge is one
    // measured without bound; turned by 90 degrees in a 200 x 40000 target, the turned pass is
    // 40000 wide and a rectangle (l, t, r, b) of it maps to (200-b, l, 200-t, r).
    const char* strHtml = "<table id=t1 style='width:100%' cellpadding=2 cellspacing=2 border=1><tr><td id=c1>"
                          "<table id=t2 style='width:100%' cellpadding=2 cellspacing=2 border=1><tr><td id=c2>ab"
                          "</td></tr></table></td></tr></table>"
                          "<div id=m style='text-align:center'>ab</div>"
                          "<table id=t3><tr><td id=c3><div id=h style='width:50%;overflow:hidden'>aa</div><td id=c4>bb</table>";
    struct Case { const char* strName; int nAngle; RECT rcTarget; LONG x0, W; };
    const Case cases[] = {
        { "at the origin", 0, { 0, 0, 320, 200 }, 0, 320 },
        { "right of x 32767", 0, { 33000, 0, 33320, 200 }, 33000, 320 },
        { "straddling x 32767", 0, { 32700, 0, 33020, 200 }, 32700, 320 },
        { "40000 wide", 0, { 0, 0, 40000, 200 }, 0, 40000 },
        { "turned, 40000 high", 90, { 0, 0, 200, 40000 }, 0, 40000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc(c.nAngle);
        ASSERT_TRUE(BlockLayout(doc, strHtml, &c.rcTarget));
        const CExtRichContentItem* pWord = RichChildAt(doc.Id("m"), 0);
        ASSERT_NE(pWord, nullptr);
        ASSERT_EQ(std::string(pWord->m_strText), "ab");
        auto turned = [&c](LONG l, LONG t, LONG r, LONG b) {
            return c.nAngle == 90 ? BlockRect(200 - b, l, 200 - t, r) : BlockRect(l, t, r, b);
        };
        const LONG x0 = c.x0, W = c.W;
        EXPECT_EQ(BlockRect(doc.Id("t1")->m_rcItem), turned(x0, 0, x0 + W, H + 12));
        EXPECT_EQ(BlockRect(doc.Id("t2")->m_rcItem), turned(x0 + 3, 3, x0 + W - 3, H + 9));
        EXPECT_EQ(BlockRect(doc.Id("c2")->m_rcItem), turned(x0 + 6, 6, x0 + W - 6, H + 6));
        EXPECT_EQ(BlockRect(pWord->m_rcItem), turned(x0 + (W - 14) / 2, H + 12, x0 + (W - 14) / 2 + 14, 2 * H + 12));
        const RECT& rcTable = doc.Id("t3")->m_rcItem;
        const RECT& rcHalf = doc.Id("h")->m_rcItem;
        if (c.nAngle == 0) {
            EXPECT_EQ(rcTable.left, x0);
            EXPECT_EQ(rcTable.right, x0 + 28);
            EXPECT_EQ(rcHalf.left, x0);
            EXPECT_EQ(rcHalf.right, x0 + 7);
        } else {
            EXPECT_EQ(rcTable.top, x0);
            EXPECT_EQ(rcTable.bottom, x0 + 28);
            EXPECT_EQ(rcHalf.top, x0);
            EXPECT_EQ(rcHalf.bottom, x0 + 7);
        }
        if (c.x0 != 0) {
            RichLayoutDoc first;
            const RECT rcFirst = { 0, 0, 320, 200 };
            ASSERT_TRUE(BlockLayout(first, strHtml, &rcFirst));
            EXPECT_GE(BlockExpectMovedBy(first, doc, c.x0, 0), 12);
        }
    }
}

TEST(RichBlockLayout, TurnedLayouts)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // "ab" at the start of a 100 x 300 target: laid out as if the target were turned (300 x 100
    // at 90 and 270), then mapped back.
    struct Case { int nAngle; std::string strRect; };
    const Case cases[] = {
        { 0, BlockRect(0, 0, 14, H) },
        { 90, BlockRect(100 - H, 0, 100, 14) },
        { 180, BlockRect(86, 300 - H, 100, 300) },
        { 270, BlockRect(0, 286, H, 300) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAngle);
        RichLayoutDoc doc(c.nAngle, 100, 300);
        ASSERT_TRUE(BlockLayout(doc, "<div id=d>ab</div>"));
        EXPECT_EQ(BlockRect(doc.Id("d")->m_listChildren.GetHead()->m_rcItem), c.strRect);
        // The layout rectangle is the target again.
        EXPECT_EQ(BlockRect(doc.layout.GetLayoutRect()), BlockRect(0, 0, 100, 300));
    }
}

TEST(RichBlockLayout, InlineBoundsAfterThePass)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    RichLayoutDoc doc;
    ASSERT_TRUE(BlockLayout(doc, "<div>aa <b id=b>bb cc</b> <i id=i>dd <u id=u>ee</u></i></div>"));
    // Words only: the bounds of its words; another inline inside: empty, the inner one keeps its own.
    EXPECT_EQ(BlockRect(doc.Id("b")->m_rcItem), BlockRect(21, 0, 56, H));
    EXPECT_TRUE(::IsRectEmpty(&doc.Id("i")->m_rcItem));
    EXPECT_EQ(BlockRect(doc.Id("u")->m_rcItem), BlockRect(84, 0, 98, H));
}

TEST(RichBlockLayout, NestingStaysLinear)
{
    // 30 levels each, and the pass takes under a second. Twice over at every level would be
    // 2^30 layouts: every element is laid out a few times in the whole pass, and a scrolling
    // box whose content overflows (a box of 150 pixels in 148) once more in each width the
    // scroll bars of the boxes around it leave (level k in at most k + 1 widths, twice in
    // each: at most 30 x 31 in all, and the root once).
    const int nLevels = 30;
    const size_t nLinear = 8 * nLevels, nScrolling = nLevels * (nLevels + 1) + 1;
    struct Case { const char* strName; const char* strOpen; const char* strClose; size_t nMaxRuns; };
    const Case cases[] = {
        { "scrolling boxes with set heights", "<div style='height:150px;overflow:scroll;padding:1px'>", "</div>", nScrolling },
        { "scrolling boxes with set widths and heights", "<div style='width:90%;height:20px;overflow:scroll'>", "</div>",
          nScrolling },
        { "boxes with set widths and heights", "<div style='width:95%;height:90%'>", "</div>", nLinear },
        { "inline blocks", "<span style='display:inline-block;padding:1px'>", "</span>", nLinear },
        { "tables", "<table><tr><td>", "</td></tr></table>", 3 * nLinear },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        std::string strHtml;
        for (int i = 0; i < nLevels; ++i)
            strHtml += c.strOpen;
        strHtml += "aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz";
        for (int i = 0; i < nLevels; ++i)
            strHtml += c.strClose;
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        EXPECT_LT(doc.TimedLayoutPass(), 1.0);
        EXPECT_LE(doc.layout.m_nLayoutRuns, c.nMaxRuns);
        // The innermost words are placed.
        const CExtRichContentItem* pOuter = doc.layout.GetRoot()->m_listChildren.GetHead();
        int nWords = 0;
        for (const CExtRichContentItem* p = pOuter; p != nullptr; p = p->GetNextInDocument()) {
            if (p->m_nKind != CExtRichContentItem::__RCI_TEXT)
                continue;
            ++nWords;
            EXPECT_FALSE(::IsRectEmpty(&p->m_rcItem)) << p->m_strText;
        }
        EXPECT_EQ(nWords, 26);
    }
}

TEST(RichBlockLayout, NestedScrollingBoxesNarrowTheirContentByEachBar)
{
    // Every level a full-width box 60 high with 2 pixels of padding: the box inside reaches 4
    // below it, so each takes a bar and lays its content out again 2 + bar in from the right;
    // the innermost holds one line and takes none. Level k: (2k, 2k, W - k (2 + bar), 2k + 60).
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    const LONG cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
    const LONG W = 800;
    for (int nLevels : { 3, 30 }) {
        SCOPED_TRACE("levels " + std::to_string(nLevels));
        ASSERT_GT(W - nLevels * (2 + cxBar), 60);
        std::string strHtml;
        for (int i = 0; i < nLevels; ++i)
            strHtml += "<div style='width:100%;height:60px;overflow:scroll;padding:2px'>";
        strHtml += "aa bb";
        RichLayoutDoc doc(0, W, 200);
        ASSERT_TRUE(BlockLayout(doc, strHtml.c_str()));
        const CExtRichContentItem* pBox = doc.layout.GetRoot()->m_listChildren.GetHead();
        for (int k = 0; k < nLevels; ++k) {
            SCOPED_TRACE("level " + std::to_string(k));
            ASSERT_NE(pBox, nullptr);
            ASSERT_TRUE(pBox->GetTagName() == "div");
            const LONG x = 2 * k;
            EXPECT_EQ(BlockRect(pBox->m_rcItem), BlockRect(x, x, W - k * (2 + cxBar), x + 60));
            EXPECT_EQ(pBox->Rare().m_sizeScrollRange.cy, k + 1 < nLevels ? 4 : 0);
            EXPECT_EQ(pBox->Rare().m_sizeScrollRange.cx, 0);
            if (k + 1 < nLevels)
                pBox = pBox->m_listChildren.GetHead();
        }
        // The words at the innermost content corner.
        const LONG x = 2 * nLevels;
        EXPECT_EQ(BlockRect(RichChildAt(pBox, 0)->m_rcItem), BlockRect(x, x, x + 14, x + H));
        EXPECT_EQ(BlockRect(RichChildAt(pBox, 2)->m_rcItem), BlockRect(x + 21, x, x + 35, x + H));
    }
}

TEST(RichBlockLayout, ScrollingChainOverALargeSubtreeStaysBounded)
{
    // 250 nested scrolling boxes 100 high, each over a word and the next, the innermost over
    // 300 blocks of a word: every box overflows. Laid out again in every width the bars around
    // it leave, the 300 blocks would take 250 layouts each (75,000 in all). A pass takes at
    // most four layouts per item and 4096 before the bars stop narrowing, and then each
    // element a few more.
    std::string strHtml = "<html>";
    for (int i = 0; i < 250; ++i)
        strHtml += "<div style='overflow:scroll;height:100px'>x";
    for (int i = 0; i < 300; ++i)
        strHtml += "<div>x</div>";
    RichLayoutDoc doc;
    ASSERT_TRUE(doc.Load(strHtml.c_str()));
    const size_t nItems = static_cast<size_t>(doc.layout.m_listItems.GetCount());
    const size_t nBound = 4096 + 6 * nItems;
    ASSERT_LT(nBound, 250u * 300u / 4);
    std::vector<std::string> arrFirst;
    for (int nPass = 0; nPass < 2; ++nPass) {
        SCOPED_TRACE("pass " + std::to_string(nPass));
        doc.layout.m_nLayoutRuns = 0;
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        EXPECT_LE(doc.layout.m_nLayoutRuns, nBound);
        // Every box keeps its height and its bar; every word is placed.
        int nBoxes = 0, nWords = 0;
        std::vector<std::string> arrRects;
        for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
            CExtRichContentItem* p = doc.layout.m_listItems.GetNext(pos);
            arrRects.push_back(BlockRect(p->m_rcItem));
            if (p->m_nKind == CExtRichContentItem::__RCI_TEXT) {
                ++nWords;
                EXPECT_FALSE(::IsRectEmpty(&p->m_rcItem));
            } else if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && p->GetTagName() == "div"
                       && p->GetStyle()->m_nOverflow == 2) {
                ++nBoxes;
                EXPECT_EQ(p->m_rcItem.bottom - p->m_rcItem.top, 100);
                EXPECT_GT(p->Rare().m_sizeScrollRange.cy, 0);
            }
        }
        EXPECT_EQ(nBoxes, 250);
        EXPECT_EQ(nWords, 550);
        // The second pass has a budget of its own: the same rectangles.
        if (nPass == 0)
            arrFirst = arrRects;
        else
            EXPECT_EQ(arrRects, arrFirst);
    }
}

TEST(RichBlockLayout, RaisedAndLoweredWords)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, L = probe.tm.tmExternalLeading;
    const LONG nThird = static_cast<LONG>(0.33 * H);
    // "aa" then "b" in the same font, lowered or raised by a third of its height; a raised word
    // above the line's top moves the whole line down until it meets the top, and the line
    // grows by as much: the next line ("cc", after a break) starts one advance H + L plus the
    // rise L + a third lower. A lowered word leaves the line's top where it is and the line
    // grows down to the word's bottom, a third below: the next line is a third lower too (it
    // would otherwise cover the word's lower third).
    struct Case { const char* strAlign; LONG nTopAa; LONG nTopB; LONG nTopNext; };
    const Case cases[] = {
        { "sub", 0, nThird, H + L + nThird },
        { "super", L + nThird, 0, H + L + L + nThird },
        { "baseline", 0, 0, H + L },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strAlign);
        RichLayoutDoc doc;
        const std::string strHtml = std::string("<div id=d>aa<span id=s style='vertical-align:") + c.strAlign
                                    + "'>b</span><br>cc</div>";
        ASSERT_TRUE(BlockLayout(doc, strHtml.c_str()));
        EXPECT_EQ(doc.Id("d")->m_listChildren.GetHead()->m_rcItem.top, c.nTopAa);
        EXPECT_EQ(doc.Id("s")->m_listChildren.GetHead()->m_rcItem.top, c.nTopB);
        EXPECT_EQ(doc.Id("s")->m_listChildren.GetHead()->m_rcItem.left, 14);
        const CExtRichContentItem* pNext = doc.Id("d")->m_listChildren.GetTail();
        ASSERT_EQ(pNext->m_nKind, CExtRichContentItem::__RCI_TEXT);
        EXPECT_EQ(BlockRect(pNext->m_rcItem), BlockRect(0, c.nTopNext, 14, c.nTopNext + H));
    }
}

TEST(RichBlockLayout, NestedInlineBlocksBesideFloatsTooWideLayOutLinearly)
{
    // Each level: a 50-pixel block with no line advance holding a left float far wider than
    // it and a right float (both 30 high), words, and an inline block that the next level
    // opens in. No line fits beside the floats, so every inline block moves below them. Each
    // element is laid out a bounded number of times in the whole pass, whatever the depth.
    for (int nLevels : { 1, 5, 15, 30 }) {
        SCOPED_TRACE("levels " + std::to_string(nLevels));
        std::string strHtml;
        for (int i = 0; i < nLevels; ++i)
            strHtml += "<div style='width:50px;line-height:0'>"
                       "<div style='float:left;width:32767px;height:30px'></div>"
                       "<div style='float:right;width:20px;height:30px'></div>"
                       "aaaaaa bb<span style='display:inline-block;max-width:5px'>cc";
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        doc.layout.m_nLayoutRuns = 0;
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        const size_t nElements = 4 * static_cast<size_t>(nLevels);
        // Stops at the first depth over the bound: the next ones would take hours.
        ASSERT_LE(doc.layout.m_nLayoutRuns, 8 * nElements);
        // Every inline block starts below the floats of its block, and its words are placed.
        int nSpans = 0;
        std::vector<std::string> arrOutermost;
        for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = doc.layout.m_listItems.GetNext(pos);
            if (p->m_nKind != CExtRichContentItem::__RCI_ELEMENT || p->GetTagName() != "span")
                continue;
            ++nSpans;
            const CExtRichContentItem* pFloat = RichChildAt(p->m_pParent, 0);
            ASSERT_NE(pFloat, nullptr);
            EXPECT_GE(p->m_rcItem.top, pFloat->m_rcItem.bottom);
            EXPECT_EQ(pFloat->m_rcItem.bottom - pFloat->m_rcItem.top, 30);
            const CExtRichContentItem* pWords = RichChildAt(p, 0);
            ASSERT_NE(pWords, nullptr);
            EXPECT_FALSE(::IsRectEmpty(&pWords->m_rcItem));
            // Every block is 50 pixels wide whatever the width of the inline block it stands
            // in: what comes before its own inline block (and that box's corner) stands where
            // the outermost level's does, moved by the block's corner.
            const CExtRichContentItem* pBlock = p->m_pParent;
            std::vector<std::string> arrLevel;
            for (POSITION posChild = pBlock->m_listChildren.GetHeadPosition(); posChild != nullptr;) {
                const CExtRichContentItem* pChild = pBlock->m_listChildren.GetNext(posChild);
                RECT rc = pChild->m_rcItem;
                if (pChild == p)
                    rc.right = rc.left, rc.bottom = rc.top;
                if (!::IsRectEmpty(&pChild->m_rcItem) || pChild == p)
                    ::OffsetRect(&rc, -pBlock->m_rcItem.left, -pBlock->m_rcItem.top);
                arrLevel.push_back(BlockRect(rc));
                if (pChild == p)
                    break;
            }
            if (nSpans == 1)
                arrOutermost = arrLevel;
            else
                EXPECT_EQ(arrLevel, arrOutermost) << "level " << nSpans;
        }
        EXPECT_EQ(nSpans, nLevels);
    }
}

TEST(RichBlockLayout, UnclosedInlineBlocksBesideFloatsNestedDeepLayOutInBoundedRuns)
{
    // A 50-pixel block without line advance and with a left float; then, level after level,
    // a right float, words and an inline block at most 5 pixels wide that is never closed and
    // opens with a word, a space and a left float; every float 20 pixels wide and three lines
    // high. Floats wider than the boxes leave each level a narrower (negative) width than the
    // one around it, and every box is given new widths at every level. Each pass lays every
    // element out a bounded number of times, whatever the depth, and places every word.
    RichLayoutDoc probe;
    const std::string strFloat = "width:20px;height:" + std::to_string(3 * probe.tm.tmHeight) + "px";
    for (int nLevels : { 10, 60, 200 }) {
        SCOPED_TRACE("levels " + std::to_string(nLevels));
        std::string strHtml = "<div style='width:50px;line-height:0;text-align:justify;text-indent:9px'>"
                              "<div style='float:left;" + strFloat + "'></div>";
        for (int i = 0; i < nLevels; ++i)
            strHtml += "<div style='float:right;" + strFloat + "'></div>aaaaaa bb"
                       "<span style='display:inline-block;max-width:5px'>cc <img src=x style='float:left;"
                       + strFloat + "'></div>";
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        const size_t nElements = 2 + 3 * static_cast<size_t>(nLevels);
        for (int nPass = 0; nPass < 2; ++nPass) {
            SCOPED_TRACE("pass " + std::to_string(nPass));
            EXPECT_LT(doc.TimedLayoutPass(), 1.0);
            ASSERT_LE(doc.layout.m_nLayoutRuns, 8 * nElements);
            EXPECT_EQ(BlockTestPlacedWords(doc), 3 * nLevels);
        }
    }
}

TEST(RichBlockLayout, UnclosedNestedTablesTooNarrowForTheirContentLayOutInBoundedRuns)
{
    // Tables never closed, each in a cell of the one before (behind words, a docked box, a
    // list and inside an unknown inline element), level after level: the cells have less
    // room with every level until every table is narrower than its content,
    // and each table is laid out in the sizes its cell is given, each of which lays the next
    // one out again. The pass lays every element out a bounded number of times, whatever the
    // depth (twice per level would be 2^levels layouts of the innermost table), and places
    // the cells' words. Tables this deep spend what the pass allows them: some keep a layout
    // they were given before, and the pass counts that.
    for (int nLevels : { 20, 40 }) {
        SCOPED_TRACE("levels " + std::to_string(nLevels));
        std::string strHtml;
        for (int i = 0; i < nLevels; ++i)
            strHtml += "<table bord=1><thead><tr><th>h<tbody><tr><td>1<td>word<t:9px'>d</div><div style='display:ui-dock'>e</div>x</div>"
                       "<ul style='list-style:inside upper-roman'><li value=4>a<li>b</ul><qq>";
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        size_t nElements = 0;
        for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;)
            if (doc.layout.m_listItems.GetNext(pos)->m_nKind == CExtRichContentItem::__RCI_ELEMENT)
                ++nElements;
        for (int nPass = 0; nPass < 2; ++nPass) {
            SCOPED_TRACE("pass " + std::to_string(nPass));
            doc.layout.m_nLayoutBoundsReached = 0;
            doc.TimedLayoutPass();
            ASSERT_LE(doc.layout.m_nLayoutRuns, 8 * nElements);
            EXPECT_GT(doc.layout.m_nLayoutBoundsReached, 0u);
            EXPECT_EQ(BlockTestPlacedWords(doc, { "1", "word" }), 2 * nLevels);
        }
    }
}

TEST(RichBlockLayout, TablesUnderScrollingBoxesLendNoLayoutsToLaterTables)
{
    // 100 nested scrolling boxes hold 10 empty tables; after them comes a chain of 20 unclosed
    // nested tables too narrow for their content (as above), whose demand doubles with every
    // level. T = 30 tables in the pass. Every table adds 4 to the pass's allowance, and a
    // table counts one layout more for each box around it that can take a bar (a set width
    // or height): B = 100 for the empty tables in sized boxes, 0 in boxes of no set size, 0
    // for the chain. A table layout runs only while the pass has run fewer than 4 T + 64,
    // or for a table laid out fewer than 8 + B times, so a pass runs at most
    //   4 T + 64 + sum (8 + B) = 12 T + 64 + 10 B:
    //   no set size: 12 x 30 + 64 = 424; set sizes: 424 + 10 x 100 = 1424.
    // The empty tables spend a layout or two each; what boxes earn a table is its own and
    // never reaches the chain (lent to it, the empty tables' 10 x 100 let it run some 600):
    // with set sizes the pass stays within 424 and the empty tables' own two each, 444.
    // The chain inside the 100 boxes of no set size earns nothing from them either: 424.
    struct Case { const char* strName; const char* strBox; bool bChainInside; size_t nBound; };
    const Case cases[] = {
        { "boxes of no set size", "<div style='overflow:scroll'>", false, 424 },
        { "boxes of a set size", "<div style='overflow:scroll;width:100%;height:100px'>", false, 444 },
        { "the chain inside boxes of no set size", "<div style='overflow:scroll'>", true, 424 },
    };
    std::string strChain;
    for (int i = 0; i < 20; ++i)
        strChain += "<table bord=1><thead><tr><th>h<tbody><tr><td>1<td>word<t:9px'>d</div><div style='display:ui-dock'>e</div>x</div>"
                    "<ul style='list-style:inside upper-roman'><li value=4>a<li>b</ul><qq>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        std::string strHtml;
        for (int i = 0; i < 100; ++i)
            strHtml += c.strBox;
        for (int i = 0; i < 10; ++i)
            strHtml += "<table></table>";
        for (int i = 0; i < (c.bChainInside ? 0 : 100); ++i)
            strHtml += "</div>";
        strHtml += strChain;
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        for (int nPass = 0; nPass < 2; ++nPass) {
            SCOPED_TRACE("pass " + std::to_string(nPass));
            doc.layout.m_nTableLayoutRuns = 0;
            doc.layout.m_nLayoutBoundsReached = 0;
            doc.TimedLayoutPass();
            EXPECT_LE(doc.layout.m_nTableLayoutRuns, c.nBound);
            EXPECT_GT(doc.layout.m_nLayoutBoundsReached, 0u);
            EXPECT_EQ(BlockTestPlacedWords(doc, { "1", "word" }), 40);
        }
    }
}

TEST(RichBlockLayout, InlineBlocksBesideFloatsTakeTheWidthBesideThem)
{
    // A 100-pixel block, a left float 40 x 40, "aaaaaaaa" (56) on the first line from x 40,
    // then an inline block holding "bb cc dd ee ff" (98 wide on one line). The box is laid out
    // in the width beside the float (60): "bb cc dd" (56) on its first line, "ee ff" on the
    // second. It does not fit after the first line's words and begins the second line, one
    // advance lower, still beside the float (its bottom, 40, lies below that line's top), as
    // wide as its one-line measure (98) and two lines high.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, A = H + probe.tm.tmExternalLeading;
    ASSERT_LT(A, 40);
    RichLayoutDoc doc;
    ASSERT_TRUE(BlockLayout(doc, "<div style='width:100px'><div style='float:left;width:40px;height:40px'></div>"
                                 "<b id=a>aaaaaaaa</b> <span id=s style='display:inline-block'>bb cc dd ee ff</span></div>"));
    EXPECT_EQ(BlockRect(doc.Id("a")->m_listChildren.GetHead()->m_rcItem), BlockRect(40, 0, 96, H));
    EXPECT_EQ(BlockRect(doc.Id("s")->m_rcItem), BlockRect(40, A, 138, A + A + H));
    // "bb", " ", "cc", " ", "dd", " ", "ee", " ", "ff"
    EXPECT_EQ(BlockRect(RichChildAt(doc.Id("s"), 0)->m_rcItem), BlockRect(40, A, 54, A + H));
    EXPECT_EQ(BlockRect(RichChildAt(doc.Id("s"), 4)->m_rcItem), BlockRect(82, A, 96, A + H));
    EXPECT_EQ(BlockRect(RichChildAt(doc.Id("s"), 6)->m_rcItem), BlockRect(40, A + A, 54, A + A + H));
    EXPECT_EQ(BlockRect(RichChildAt(doc.Id("s"), 8)->m_rcItem), BlockRect(61, A + A, 75, A + A + H));
}

TEST(RichBlockLayout, NowrapImagesAreAtomicBoxes)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, A = H + probe.tm.tmExternalLeading, a = probe.tm.tmAscent;
    ASSERT_LT(a, 30);
    // Every image holds the ":before" word "abc" (21 pixels). An image that does not wrap is
    // laid out on its own: as large as its content with its box (at least its set size), the
    // word inside it, its ascent the word's unless it has one; with the word right before it
    // it makes one run that wraps as a whole.
    struct Case
    {
        const char* strName;
        int cx;
        const char* strBody;
        std::string strImage, strWord, strNext;
    };
    const Case cases[] = {
        { "its content's size, the next word after it", 300,
          "x<img id=i style='white-space:nowrap'><b id=n>y</b>",
          BlockRect(7, 0, 28, H), BlockRect(7, 0, 28, H), BlockRect(28, 0, 35, H) },
        { "nowrap from nobr", 300, "<nobr>x<img id=i></nobr><b id=n>y</b>",
          BlockRect(7, 0, 28, H), BlockRect(7, 0, 28, H), BlockRect(28, 0, 35, H) },
        { "its box around its content", 300, "x<img id=i style='white-space:nowrap;padding:2px'><b id=n>y</b>",
          BlockRect(7, 0, 32, H + 4), BlockRect(9, 2, 30, H + 2), BlockRect(32, 0, 39, H) },
        { "a set size, its height its ascent", 300,
          "x<img id=i style='white-space:nowrap;width:40px;height:30px'><b id=n>y</b>",
          BlockRect(7, 0, 47, 30), BlockRect(7, 0, 28, H), BlockRect(47, 30 - a, 54, 30 - a + H) },
        { "wraps with the word before it", 49, "xx yy<img id=i style='white-space:nowrap'><b id=n>z</b>",
          BlockRect(14, A, 35, A + H), BlockRect(14, A, 35, A + H), BlockRect(35, A, 42, A + H) },
        { "laid out again when a float sends the walk back", 300,
          "x<img id=i style='white-space:nowrap'><b id=n>y</b><div style='float:left;width:10px;height:10px'></div>",
          BlockRect(17, 0, 38, H), BlockRect(17, 0, 38, H), BlockRect(38, 0, 45, H) },
        { "a centred line moves it with its content", 300,
          "<p style='text-align:center;margin:0'>x<img id=i style='white-space:nowrap'><b id=n>y</b></p>",
          BlockRect(139, 0, 160, H), BlockRect(139, 0, 160, H), BlockRect(160, 0, 167, H) },     // (300 - 35) / 2 = 132
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        const std::string strHtml = std::string("<html><head><style>img:before { content: \"abc\" }</style></head><body>")
                                    + "<div style='width:" + std::to_string(c.cx) + "px'>" + c.strBody + "</div></body></html>";
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        // A layout that lives on lays the same tree out again: nothing grows or moves.
        for (int nPass = 1; nPass <= 2; ++nPass) {
            SCOPED_TRACE("pass " + std::to_string(nPass));
            doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
            CExtRichContentItem* pImage = doc.Id("i");
            ASSERT_NE(pImage, nullptr);
            ASSERT_EQ(RichDocDumpItem(pImage), "img[abc]");
            EXPECT_EQ(BlockRect(pImage->m_rcItem), c.strImage);
            EXPECT_EQ(BlockRect(RichChildAt(pImage, 0)->m_rcItem), c.strWord);
            EXPECT_EQ(BlockRect(doc.Id("n")->m_rcItem), c.strNext);
        }
    }
}

TEST(RichBlockLayout, LeadingOptions)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // "aa bb" in 20 pixels: two lines of one word. Every run's external leading is set to 3
    // after measurement. The line advance is H + 3, H without the leading; without the
    // leading every item also stands the leading higher on its line. The block is the union
    // of its words, the last line's leading taken off at the bottom when that is asked for.
    const LONG L = 3;
    struct Case { const char* strName; BYTE nFlags; LONG yFirst; LONG ySecond; LONG yTop; LONG yBottom; };
    const Case cases[] = {
        { "neither", 0, 0, H + L, 0, 2 * H + L },
        { "trim the last leading (the default)", CExtRichContentLayout::__RCL_TRIM_LAST_LEADING, 0, H + L, 0, 2 * H },
        { "no leading", CExtRichContentLayout::__RCL_NO_LEADING, -L, H - L, -L, 2 * H - L },
        { "both", CExtRichContentLayout::__RCL_NO_LEADING | CExtRichContentLayout::__RCL_TRIM_LAST_LEADING, -L,
          H - L, -L, 2 * H - 2 * L },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        EXPECT_EQ(doc.layout.m_nLayoutFlags & CExtRichContentLayout::__RCL_NO_LEADING, 0);
        EXPECT_NE(doc.layout.m_nLayoutFlags & CExtRichContentLayout::__RCL_TRIM_LAST_LEADING, 0);
        ASSERT_TRUE(doc.Load("<div id=d style='width:20px'>aa bb</div>"));
        doc.PrepareAndMeasure();
        for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
            CExtRichContentItem* p = doc.layout.m_listItems.GetNext(pos);
            if (p->m_nKind == CExtRichContentItem::__RCI_TEXT || p->m_nKind == CExtRichContentItem::__RCI_SPACE)
                p->m_nExternalLeading = L;
        }
        doc.layout.m_nLayoutFlags = static_cast<BYTE>(
            (doc.layout.m_nLayoutFlags & ~(CExtRichContentLayout::__RCL_NO_LEADING | CExtRichContentLayout::__RCL_TRIM_LAST_LEADING))
            | c.nFlags);
        doc.layout.GetRoot()->Layout(doc.pDC, doc.rcTarget, nullptr, false);
        CExtRichContentItem* pDiv = doc.Id("d");
        EXPECT_EQ(BlockRect(RichChildAt(pDiv, 0)->m_rcItem), BlockRect(0, c.yFirst, 14, c.yFirst + H));
        EXPECT_EQ(BlockRect(RichChildAt(pDiv, 2)->m_rcItem), BlockRect(0, c.ySecond, 14, c.ySecond + H));
        EXPECT_EQ(pDiv->m_rcItem.top, c.yTop);
        EXPECT_EQ(pDiv->m_rcItem.bottom, c.yBottom);
    }
}

TEST(RichBlockLayout, SetSizesPlaceTheirContentTwice)
{
    // A box with a set width or height is laid out, its extent recorded, and laid out once
    // more with the bars this asks for; its rectangle stays the first run's. A child laid out
    // again in the size it had is not laid out anew, one in a narrower width (beside a new
    // bar) is. Counted: the root, the box, its child.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    ASSERT_GT(H, 10);
    const LONG cxBar = ::GetSystemMetrics(SM_CXVSCROLL);
    struct Case { const char* strName; int nAngle; const char* strStyle; size_t nRuns; LONG cxChild; };
    const Case cases[] = {
        { "no set size: once", 0, "", 3, 320 },
        { "a set height: twice, the child once", 0, "height:40px", 4, 320 },
        { "a set width in percent", 0, "width:50%", 4, 160 },
        // the second run narrows the content by the bar: the child in a new width
        { "a set height whose content scrolls", 0, "height:10px;overflow:scroll", 5, 320 - cxBar },
        // turned: no bars, the second run all the same
        { "turned by 90", 90, "height:40px", 4, 320 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc(c.nAngle);
        ASSERT_TRUE(doc.Load((std::string("<div id=d style='") + c.strStyle + "'><div id=c>aa</div></div>").c_str()));
        doc.layout.m_nLayoutRuns = 0;
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        EXPECT_EQ(doc.layout.m_nLayoutRuns, c.nRuns);
        if (c.nAngle == 0) {
            EXPECT_EQ(BlockRect(doc.Id("c")->m_rcItem), BlockRect(0, 0, c.cxChild, H));
        }
    }
}

TEST(RichBlockLayout, ReservedBarsPullScrollOffsetsIntoRange)
{
    // A 30-pixel box over 100 pixels of content: a vertical extent of 70. A layout that
    // reserves a bar works out the bars' data: an offset is kept to at most the extent + 1
    // (a page of the box's height: maximum extent + page, position up to maximum - page + 1),
    // on an axis with something to scroll; a layout that reserves none leaves the offsets.
    // With both extents positive each grows by the other bar: 200 + the vertical bar's width
    // across, 70 + the horizontal bar's height down.
    const LONG cxBar = ::GetSystemMetrics(SM_CXVSCROLL), cyBar = ::GetSystemMetrics(SM_CYHSCROLL);
    struct Case
    {
        const char* strName;
        const char* strBox;
        const char* strContent;
        POINT ptBefore, ptAfter;
    };
    const Case cases[] = {
        { "scrolling: kept to the range down, nothing to scroll across", "height:30px;overflow:scroll", "height:100px",
          { 500, 500 }, { 500, 71 } },
        { "an offset within the range stays", "height:30px;overflow:scroll", "height:100px", { 0, 40 }, { 0, 40 } },
        { "hidden: no bar, the offsets stay", "height:30px;overflow:hidden", "height:100px", { 500, 500 }, { 500, 500 } },
        { "a declared bar", "height:30px;overflow:hidden;ui-sbv:visible", "height:100px", { 500, 500 }, { 500, 71 } },
        { "both axes", "width:100px;height:30px;overflow:scroll", "width:300px;height:100px", { 500, 500 },
          { 200 + cxBar + 1, 70 + cyBar + 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load((std::string("<div id=d style='") + c.strBox + "'><div style='" + c.strContent
                              + "'></div></div>").c_str()));
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        CExtRichContentItem* pBox = doc.Id("d");
        ASSERT_NE(pBox, nullptr);
        // Scrolled after a pass; the next pass lays the document out again.
        pBox->RareForWrite().m_ptScroll = c.ptBefore;
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        EXPECT_EQ(pBox->Rare().m_ptScroll.x, c.ptAfter.x);
        EXPECT_EQ(pBox->Rare().m_ptScroll.y, c.ptAfter.y);
    }
}

TEST(RichBlockLayout, UndisplayedElementsKeepTheirRectangles)
{
    // An element that is not displayed is not laid out: the rectangle it had before a pass
    // (set here by hand after a first pass) is still there after it, and after another one;
    // so is that of an element inside it.
    struct Case { const char* strName; const char* strHtml; const char* strId; };
    const Case cases[] = {
        { "an inline element among words", "<div>aa <span id=n style='display:none'></span> bb</div>", "n" },
        { "a block before a paragraph", "<div id=n style='display:none;width:50px'></div><p>aa</p>", "n" },
        { "an absolute one in its own pass",
          "<div id=n style='display:none;position:absolute;left:10px;top:10px;width:50px;height:20px'></div>aa", "n" },
        { "a paragraph inside one", "<div style='display:none'><p id=n>aa bb</p></div><p>cc</p>", "n" },
    };
    const RECT rcBefore = { 5, 6, 17, 19 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(BlockLayout(doc, c.strHtml));
        CExtRichContentItem* pItem = doc.Id(c.strId);
        ASSERT_NE(pItem, nullptr);
        pItem->m_rcItem = rcBefore;
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        EXPECT_EQ(BlockRect(pItem->m_rcItem), BlockRect(rcBefore));
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        EXPECT_EQ(BlockRect(pItem->m_rcItem), BlockRect(rcBefore));
    }
}

TEST(RichBlockLayout, PercentageLimitsAgainstTheParentsPixelSize)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // The child "c" holds one letter (7 pixels, one line of H). Its percentage limits count
    // from the parent's pixel width and height; without a pixel size on the parent they do
    // nothing. The parent's content box starts at 0,0.
    struct Case { const char* strName; const char* strParent; const char* strChild; std::string strRect; };
    const Case cases[] = {
        { "max-width 50% of 200", "width:200px;height:100px", "max-width:50%", BlockRect(0, 0, 100, H) },
        { "max-width 12.5%, read as 12%, of 200", "width:200px;height:100px", "max-width:12.5%", BlockRect(0, 0, 24, H) },
        { "max-width above the width: no change", "width:200px;height:100px", "max-width:100%", BlockRect(0, 0, 200, H) },
        { "min-width 30% of 200 on a float", "width:200px;height:100px", "float:left;min-width:30%", BlockRect(0, 0, 60, H) },
        { "min-width below the width: no change", "width:200px;height:100px", "min-width:10%", BlockRect(0, 0, 200, H) },
        { "min-height 80% of 100", "width:200px;height:100px", "min-height:80%", BlockRect(0, 0, 200, 80) },
        { "max-height 10% of 100", "width:200px;height:100px", "max-height:10%", BlockRect(0, 0, 200, 10) },
        { "parent without a width: no limit", "height:100px", "max-width:50%", BlockRect(0, 0, 320, H) },
        { "parent with a percentage width only: no limit", "width:50%", "max-width:50%", BlockRect(0, 0, 160, H) },
        { "parent without a height: no limit", "width:200px", "min-height:80%", BlockRect(0, 0, 200, H) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        const std::string strHtml = std::string("<div style='") + c.strParent + "'><div id=c style='" + c.strChild
                                    + "'>a</div></div>";
        ASSERT_TRUE(BlockLayout(doc, strHtml.c_str()));
        EXPECT_EQ(BlockRect(doc.Id("c")->m_rcItem), c.strRect);
    }
}

TEST(RichBlockLayout, PercentageOffsetsOfPositionedElements)
{
    // The parent "p" is 320 x 100 at the target's corner; percentage offsets count from its
    // rectangle: 10% of 320 = 32 across, 20% of 100 = 20 down; right 25% = 320 - 80 = 240,
    // bottom 50% = 100 - 50 = 50. The same document in a target at (50,30) moves every
    // rectangle by (50,30).
    struct Case { const char* strName; const char* strStyle; std::string strRect; };
    const Case cases[] = {
        { "absolute, left and top", "position:absolute;left:10%;top:20%;width:50px;height:30px", BlockRect(32, 20, 82, 50) },
        { "absolute, right and bottom", "position:absolute;right:25%;bottom:50%;width:100%;height:100%",
          BlockRect(0, 0, 240, 50) },
        { "absolute, all four", "position:absolute;left:10%;top:20%;right:25%;bottom:50%;width:100%;height:100%",
          BlockRect(32, 20, 240, 50) },
        { "absolute, with a margin", "position:absolute;left:10%;top:20%;width:50px;height:30px;margin:4px",
          BlockRect(36, 24, 86, 54) },
        { "fixed, all four", "position:fixed;left:10%;top:20%;right:25%;bottom:50%;width:100%;height:100%",
          BlockRect(32, 20, 240, 50) },
    };
    const RECT rcFirst = { 0, 0, 320, 200 };
    const RECT rcMoved = { 50, 30, 370, 230 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        const std::string strHtml = std::string("<div id=p style='height:100px'><div id=a style='") + c.strStyle
                                    + "'>x</div></div><p>aa bb</p>";
        RichLayoutDoc first, moved;
        ASSERT_TRUE(BlockLayout(first, strHtml.c_str(), &rcFirst));
        ASSERT_TRUE(BlockLayout(moved, strHtml.c_str(), &rcMoved));
        EXPECT_EQ(BlockRect(first.Id("p")->m_rcItem), BlockRect(0, 0, 320, 100));
        EXPECT_EQ(BlockRect(first.Id("a")->m_rcItem), c.strRect);
        EXPECT_GE(BlockExpectMovedBy(first, moved, 50, 30), 5);
    }
}

TEST(RichBlockLayout, OffsetSubtreeMovesFloatsOnlyWhenForced)
{
    // Rectangles set by hand on a laid-out tree, then "o" moved: a float stays unless forced;
    // a zero move changes nothing; static and relative children follow when asked, with their
    // own children, positioned children and floats never (children are never forced).
    struct Case
    {
        const char* strName;
        const char* strStyle;
        POINT ptDelta;
        bool bMoveSelf, bMoveChildren, bForce;
        bool bSelfMoves, bChildrenMove;
    };
    const Case cases[] = {
        { "a float, not forced: nothing", "float:left", { 3, 4 }, true, true, false, false, false },
        { "a right float, not forced: nothing", "float:right", { 3, 4 }, true, true, false, false, false },
        { "a float, forced: it and its children", "float:left", { 3, 4 }, true, true, true, true, true },
        { "a float, forced, itself only", "float:left", { 3, 4 }, true, false, true, true, false },
        { "a block: it and its children", "", { -3, 5 }, true, true, false, true, true },
        { "a block, its children only", "", { 3, 4 }, false, true, false, false, true },
        { "a block, zero move", "", { 0, 0 }, true, true, true, false, false },
    };
    const RECT rcSelf = { 10, 10, 90, 60 };
    const RECT rcStatic = { 11, 12, 30, 20 }, rcRelative = { 31, 12, 50, 20 }, rcAbsolute = { 51, 12, 70, 20 },
               rcFloat = { 71, 12, 89, 20 }, rcWord = { 12, 13, 26, 19 };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        const std::string strHtml = std::string("<div id=o style='") + c.strStyle
                                    + "'><b id=s>ss</b><i id=r style='position:relative'>rr</i>"
                                      "<u id=a style='position:absolute'>aa</u><em id=g style='float:left'>gg</em></div>";
        ASSERT_TRUE(BlockLayout(doc, strHtml.c_str()));
        CExtRichContentItem* pSelf = doc.Id("o");
        CExtRichContentItem* pStatic = doc.Id("s");
        CExtRichContentItem* pRelative = doc.Id("r");
        CExtRichContentItem* pAbsolute = doc.Id("a");
        CExtRichContentItem* pFloat = doc.Id("g");
        ASSERT_TRUE(pSelf != nullptr && pStatic != nullptr && pRelative != nullptr && pAbsolute != nullptr
                    && pFloat != nullptr);
        CExtRichContentItem* pWord = pStatic->m_listChildren.GetHead();
        pSelf->m_rcItem = rcSelf;
        pStatic->m_rcItem = rcStatic;
        pRelative->m_rcItem = rcRelative;
        pAbsolute->m_rcItem = rcAbsolute;
        pFloat->m_rcItem = rcFloat;
        pWord->m_rcItem = rcWord;
        pSelf->OffsetSubtree(c.ptDelta, c.bMoveSelf, c.bMoveChildren, c.bForce);
        auto movedBy = [&](const RECT& rc, bool bMoves) {
            RECT r = rc;
            if (bMoves)
                ::OffsetRect(&r, c.ptDelta.x, c.ptDelta.y);
            return BlockRect(r);
        };
        EXPECT_EQ(BlockRect(pSelf->m_rcItem), movedBy(rcSelf, c.bSelfMoves));
        EXPECT_EQ(BlockRect(pStatic->m_rcItem), movedBy(rcStatic, c.bChildrenMove));
        EXPECT_EQ(BlockRect(pWord->m_rcItem), movedBy(rcWord, c.bChildrenMove));
        EXPECT_EQ(BlockRect(pRelative->m_rcItem), movedBy(rcRelative, c.bChildrenMove));
        EXPECT_EQ(BlockRect(pAbsolute->m_rcItem), BlockRect(rcAbsolute));
        EXPECT_EQ(BlockRect(pFloat->m_rcItem), BlockRect(rcFloat));
    }
}

TEST(RichBlockLayout, OrdinaryDocumentsOfManyBoxesBesideFloatsStayWithinTheBounds)
{
    // 300 small inline blocks ("x", 7 wide) with blanks (7) between them, in two 300-pixel
    // blocks of 150 each, beside floats. A line holds the boxes at x = left + 14 k while the
    // box still ends inside (left + 14 k + 7 <= right): 14 boxes beside 200 pixels, 21 in the
    // full 300. Lines are A apart; a box is as high as it measures, its one word's font
    // height H (the last line's leading L left out of its content is given back when the box
    // grows to its measured height), and sits on its line's top.
    //  - first block: a left and a right float 50 wide and 3 A high: three lines of 14 from
    //    x = 50, then lines of 21 from x = 0 (box 42 starts the line at 3 A), the last line
    //    (8 A) holding boxes 147 to 149;
    //  - second block: a left float 100 wide and 2 A high: two lines of 14 from x = 100, then
    //    lines of 21 from 0 (box 28 at 2 A); box 149 is the 17th box of the line at 7 A.
    // Neither a box's nor the pass's layout bound nor a flow's walk bound is reached.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight, L = probe.tm.tmExternalLeading, A = H + L;
    std::string strBoxes;
    for (int i = 0; i < 150; ++i)
        strBoxes += std::string(i == 0 ? "" : " ") + "<span id=b" + std::to_string(i)
                    + " style='display:inline-block'>x</span>";
    std::string strHtml[2];
    strHtml[0] = "<div id=d0 style='width:300px'><div style='float:left;width:50px;height:" + std::to_string(3 * A)
                 + "px'></div><div style='float:right;width:50px;height:" + std::to_string(3 * A) + "px'></div>";
    strHtml[1] = "<div id=d1 style='width:300px'><div style='float:left;width:100px;height:" + std::to_string(2 * A)
                 + "px'></div>";
    RichLayoutDoc doc;
    ASSERT_TRUE(doc.Load(("<div>" + strHtml[0] + strBoxes + "</div>" + strHtml[1] + strBoxes + "</div></div>").c_str()));
    doc.layout.m_nLayoutBoundsReached = 0;
    doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
    EXPECT_EQ(doc.layout.m_nLayoutBoundsReached, 0u);

    struct Box { int nBlock; int nBox; LONG x; LONG nLine; };
    const Box boxes[] = {
        { 0, 0, 50, 0 },   { 0, 13, 232, 0 }, { 0, 14, 50, 1 },  { 0, 41, 232, 2 },
        { 0, 42, 0, 3 },   { 0, 62, 280, 3 }, { 0, 63, 0, 4 },   { 0, 149, 28, 8 },
        { 1, 0, 100, 0 },  { 1, 27, 282, 1 }, { 1, 28, 0, 2 },   { 1, 48, 280, 2 },
        { 1, 149, 224, 7 },
    };
    for (int nBlock = 0; nBlock < 2; ++nBlock) {
        SCOPED_TRACE(nBlock);
        const CExtRichContentItem* pBlock = doc.Id(nBlock == 0 ? "d0" : "d1");
        ASSERT_NE(pBlock, nullptr);
        // The boxes of each block are found in its own subtree: the ids repeat.
        std::vector<const CExtRichContentItem*> arrBoxes;
        for (POSITION pos = pBlock->m_listChildren.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = pBlock->m_listChildren.GetNext(pos);
            if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && const_cast<CExtRichContentItem*>(p)->GetStyle()->m_nDisplay == 3)
                arrBoxes.push_back(p);
        }
        ASSERT_EQ(arrBoxes.size(), 150u);
        const LONG yTop = pBlock->m_rcItem.top;
        for (const Box& b : boxes) {
            if (b.nBlock != nBlock)
                continue;
            SCOPED_TRACE(b.nBox);
            const LONG y = yTop + b.nLine * A;
            EXPECT_EQ(BlockRect(arrBoxes[static_cast<size_t>(b.nBox)]->m_rcItem), BlockRect(b.x, y, b.x + 7, y + H));
        }
    }
    EXPECT_EQ(doc.Id("d0")->m_rcItem.top, 0);

    // The walk's bound is reached, and counted, for a line of a wide word and an inline block
    // beside a float a thousand advances high: laid out again at each top, it moves down one
    // advance at a time.
    RichLayoutDoc hostile;
    ASSERT_TRUE(hostile.Load(("<div style='width:100px'><div><div style='float:left;width:40px;height:"
                              + std::to_string(1000 * A)
                              + "px'></div><span>aaaaaaaaaa<b style='display:inline-block'>x</b> w</span></div></div>")
                                 .c_str()));
    hostile.layout.m_nLayoutBoundsReached = 0;
    hostile.layout.LayoutPass(hostile.pDC, &hostile.rcTarget);
    EXPECT_GT(hostile.layout.m_nLayoutBoundsReached, 0u);

    // A box's own bound is reached, and counted, when floats that follow it on its line send
    // the walk back to it again and again, each leaving it a narrower width: six 10-pixel
    // left floats give it seven widths (300, 290, ..., 240), more than a box is laid out in.
    // The walk's bound (some 64 steps an item) is nowhere near. The box keeps its last layout
    // and is still placed, beside all six floats on the first line.
    std::string strFloats;
    for (int i = 0; i < 6; ++i)
        strFloats += "<div style='float:left;width:10px;height:5px'></div>";
    RichLayoutDoc capped;
    ASSERT_TRUE(capped.Load(("<div style='width:300px'><span id=box style='display:inline-block'>x</span>" + strFloats
                             + "</div>")
                                .c_str()));
    capped.layout.m_nLayoutBoundsReached = 0;
    capped.layout.LayoutPass(capped.pDC, &capped.rcTarget);
    EXPECT_GT(capped.layout.m_nLayoutBoundsReached, 0u);
    EXPECT_EQ(BlockRect(capped.Id("box")->m_rcItem), BlockRect(60, 0, 67, H));
}
