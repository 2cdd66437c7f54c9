// Measuring a prepared document: blank runs by "white-space", words with letter spacing,
// the lines that preformatted runs split into, inline blocks, elements' boxes and limits;
// and the rotation of laid-out rectangles. Every character measures 7 pixels; heights are
// those of the DC's font.
#include "richdoc_layout_util.h"

#include <gtest/gtest.h>

#include <string>

// Loads small HTML fragments, runs the preparing and measuring steps on them and compares the
// sizes, trees and display classes left in the items. Load has to come first, then Prepare, then
// the root's Measure; PrepareAndMeasure joins the last two, and tests that only need styles, or
// that change an item before it is measured, call Prepare alone. Items are then reached by id or
// by child index, and most tables build a fresh document for each case so that no sizes carry
// over. The rotation test skips these steps and turns rectangles set by hand.
TEST(RichMeasure, RunsByWhiteSpace)
{
    // The blank run between two words: its display text and width.
    struct Case { const char* strName; const char* strHtml; const char* strDisplay; LONG cx; };
    // Widths follow from the display text at 7 pixels a character: in pre-wrap a space and a tab
    // become 1 + 4 = 5 spaces, so 35. Word spacing replaces the width of a collapsed blank (10,
    // not 7 + 10) and leaves a preserved run at its text width of 14.
    const Case cases[] = {
        { "normal: two spaces as one", "<div id=d>a  b</div>", " ", 7 },
        { "nowrap: tab and line feed collapse", "<div id=d style='white-space:nowrap'>a \t\n b</div>", " ", 7 },
        { "pre keeps both spaces", "<div id=d style='white-space:pre'>a  b</div>", "  ", 14 },
        { "pre: a tab is four spaces", "<div id=d style='white-space:pre'>a\tb</div>", "    ", 28 },
        { "pre-wrap: a tab is four spaces", "<div id=d style='white-space:pre-wrap'>a \tb</div>", "     ", 35 },
        { "pre-line collapses, one space wide", "<div id=d style='white-space:pre-line'>a \t b</div>", " ", 7 },
        { "normal: a line feed alone is one space", "<div id=d>a\nb</div>", " ", 7 },
        { "normal: a tab alone is one space", "<div id=d>a\tb</div>", " ", 7 },
        { "normal: carriage return and line feed as one", "<div id=d>a\r\nb</div>", " ", 7 },
        { "pre-line: a tab alone is one space", "<div id=d style='white-space:pre-line'>a\tb</div>", " ", 7 },
        { "word-spacing gives the width", "<div id=d style='word-spacing:10px'>a  b</div>", " ", 10 },
        { "word-spacing in pre: the text's width", "<div id=d style='white-space:pre;word-spacing:10px'>a  b</div>", "  ", 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(c.strHtml));
        doc.PrepareAndMeasure();
        CExtRichContentItem* pDiv = doc.Id("d");
        ASSERT_NE(pDiv, nullptr);
        // The dump shows a blank run as an underscore. The fatal check guards the child indexes 0
        // to 2 used below: with another tree they would point at the wrong items.
        ASSERT_EQ(RichDocDumpItem(pDiv), "div[a, _, b]");
        const CExtRichContentItem* pRun = RichChildAt(pDiv, 1);
        EXPECT_EQ(std::string(pRun->GetDisplayText()), c.strDisplay);
        EXPECT_EQ(pRun->m_sizeMeasured.cx, c.cx);
        // A blank run is not divided for the minimum: even the 35 pixel run of pre-wrap counts
        // whole.
        EXPECT_EQ(pRun->m_sizeMinContent.cx, c.cx);
        // Height, ascent and leading come from the font, so a blank run is as tall as a word.
        EXPECT_EQ(pRun->m_sizeMeasured.cy, doc.tm.tmHeight);
        EXPECT_EQ(pRun->m_nAscent, doc.tm.tmAscent);
        EXPECT_EQ(pRun->m_nExternalLeading, doc.tm.tmExternalLeading);
        // The words beside it: one character each.
        EXPECT_EQ(RichChildAt(pDiv, 0)->m_sizeMeasured.cx, 7);
        EXPECT_EQ(RichChildAt(pDiv, 2)->m_sizeMeasured.cy, doc.tm.tmHeight);
        // A second measurement does not normalise again.
        doc.layout.GetRoot()->Measure(doc.pDC, doc.rcTarget);
        EXPECT_EQ(std::string(pRun->GetDisplayText()), c.strDisplay);
        EXPECT_EQ(pRun->m_sizeMeasured.cx, c.cx);
    }
}

TEST(RichMeasure, LetterSpacing)
{
    // Five letters followed by a space add four spacings; the last word all five.
    struct Case { const char* strName; const char* strHtml; LONG cxFirst; LONG cxLast; };
    // At 2px the first word is 5 * 7 + 4 * 2 = 43 wide and the last 5 * 7 + 5 * 2 = 45; at -1px
    // they shrink to 31 and 30.
    const Case cases[] = {
        { "2px", "<div id=d style='letter-spacing:2px'>hello world</div>", 35 + 8, 35 + 10 },
        { "none", "<div id=d>hello world</div>", 35, 35 },
        { "negative", "<div id=d style='letter-spacing:-1px'>hello world</div>", 35 - 4, 35 - 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(c.strHtml));
        doc.PrepareAndMeasure();
        CExtRichContentItem* pDiv = doc.Id("d");
        ASSERT_NE(pDiv, nullptr);
        ASSERT_EQ(RichDocDumpItem(pDiv), "div[hello, _, world]");
        EXPECT_EQ(RichChildAt(pDiv, 0)->m_sizeMeasured.cx, c.cxFirst);
        // The spacing is part of the word's minimum too, since a word is not broken between its
        // letters here.
        EXPECT_EQ(RichChildAt(pDiv, 0)->m_sizeMinContent.cx, c.cxFirst);
        EXPECT_EQ(RichChildAt(pDiv, 2)->m_sizeMeasured.cx, c.cxLast);
    }
}

TEST(RichMeasure, PreformattedLinesSplitInOnePass)
{
    struct Case
    {
        const char* strName;
        const char* strHtml;
        const char* strTree;        // after measurement
        // One width per child, in order; the length of this list is also the expected number of
        // children.
        std::vector<LONG> arrWidths;    // of the div's children
        // The kind of child 1, which tells a blank before the first line feed from an empty word.
        int nKindFirstRun;
    };
    // In the first case the run between the words becomes blank, break, blank, giving five
    // children. When nothing precedes the line feed, an item of width 0 stays in front of the
    // break and still carries the whole run as its text, which is why the dump shows the raw line
    // feeds. The empty line between two line feeds gets no item of its own, only the second break.
    const Case cases[] = {
        { "space, line feed, space", "<div id=d style='white-space:pre'>a \n b</div>", "div[a, _, br, _, b]",
          { 7, 7, 0, 7, 7 }, CExtRichContentItem::__RCI_SPACE },
        { "a line feed alone: an empty word and a break", "<div id=d style='white-space:pre'>a\nb</div>",
          "div[a, \n, br, b]", { 7, 0, 0, 7 }, CExtRichContentItem::__RCI_TEXT },
        { "two line feeds", "<div id=d style='white-space:pre-wrap'>a\n\n b</div>",
          "div[a, \n\n , br, br, _, b]", { 7, 0, 0, 0, 7, 7 }, CExtRichContentItem::__RCI_TEXT },
        { "pre-line keeps line feeds", "<div id=d style='white-space:pre-line'>a \t\n b</div>",
          "div[a, _, br, _, b]", { 7, 7, 0, 7, 7 }, CExtRichContentItem::__RCI_SPACE },
        { "normal has no lines", "<div id=d>a \n b</div>", "div[a, _, b]", { 7, 7, 7 },
          CExtRichContentItem::__RCI_SPACE },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(c.strHtml));
        // Taken before measuring, because splitting adds items to the layout's list; this is the
        // base for the counts below.
        const INT_PTR nItems = doc.layout.m_listItems.GetCount();
        doc.PrepareAndMeasure();
        CExtRichContentItem* pDiv = doc.Id("d");
        ASSERT_NE(pDiv, nullptr);
        EXPECT_EQ(RichDocDumpItem(pDiv), c.strTree);
        // Fatal, because the loops below index the children by the length of the width list.
        ASSERT_EQ(static_cast<size_t>(pDiv->m_listChildren.GetCount()), c.arrWidths.size());
        for (size_t i = 0; i < c.arrWidths.size(); ++i) {
            const CExtRichContentItem* p = RichChildAt(pDiv, static_cast<int>(i));
            EXPECT_EQ(p->m_sizeMeasured.cx, c.arrWidths[i]) << "child " << i;
            // Sibling links follow the list.
            EXPECT_EQ(p->m_pPrev, i == 0 ? nullptr : RichChildAt(pDiv, static_cast<int>(i) - 1));
            EXPECT_EQ(p->m_pParent, pDiv);
        }
        EXPECT_EQ(RichChildAt(pDiv, 1)->m_nKind, c.nKindFirstRun);
        // New items belong to the layout and are marked as made by measurement; a break is a
        // block of no height from the default sheet.
        int nMade = 0;
        // Counts the children that carry the measured flag, so the number of new items need not be
        // written into each case.
        for (POSITION pos = pDiv->m_listChildren.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = pDiv->m_listChildren.GetNext(pos);
            if ((p->m_nTagFlags & CExtRichContentItem::__RCI_TAG_MEASURED) == 0)
                continue;
            ++nMade;
            // Find takes a non-const item pointer, hence the cast; the item is not changed.
            EXPECT_NE(doc.layout.m_listItems.Find(const_cast<CExtRichContentItem*>(p)), nullptr);
            if (p->IsLineBreak()) {
                EXPECT_EQ(const_cast<CExtRichContentItem*>(p)->GetStyle()->m_nDisplay, 1);
                EXPECT_EQ(p->m_sizeMeasured.cy, 0);
            } else {
                EXPECT_EQ(p->m_sizeMeasured.cy, doc.tm.tmHeight);
            }
        }
        // The list must grow by exactly the flagged children: an item added without the flag, or
        // flagged but not added, breaks the sum.
        EXPECT_EQ(doc.layout.m_listItems.GetCount(), nItems + nMade);
        // Measuring again splits nothing more, and measures the same.
        doc.PrepareAndMeasure();
        EXPECT_EQ(RichDocDumpItem(pDiv), c.strTree);
        // Compared with the count from the first pass, so a second split would show up as extra
        // items.
        EXPECT_EQ(doc.layout.m_listItems.GetCount(), nItems + nMade);
        for (size_t i = 0; i < c.arrWidths.size(); ++i)
            EXPECT_EQ(RichChildAt(pDiv, static_cast<int>(i))->m_sizeMeasured.cx, c.arrWidths[i]) << "again, child " << i;
    }
}

TEST(RichMeasure, ElementsShowTheirTagNames)
{
    // Measured, an element shows its tag name, so a child element is found by what it shows;
    // a word shows its text.
    RichLayoutDoc doc;
    // The div gets three children in document order: the word x at 0, the b element at 1 and the i
    // element at 2.
    ASSERT_TRUE(doc.Load("<div id=d>x<b>y</b><i>z</i></div>"));
    doc.PrepareAndMeasure();
    CExtRichContentItem* pDiv = doc.Id("d");
    ASSERT_NE(pDiv, nullptr);
    EXPECT_EQ(std::string(pDiv->GetDisplayText()), "div");
    EXPECT_EQ(pDiv->FindChild("b", true), RichChildAt(pDiv, 1));
    // The capital letter finds the lower-case element, so this lookup ignores case.
    EXPECT_EQ(pDiv->FindChild("I", true), RichChildAt(pDiv, 2));
    EXPECT_EQ(pDiv->FindChild("x", true), RichChildAt(pDiv, 0));
    // The element itself shows b; its text is only reached through its child word.
    EXPECT_EQ(std::string(RichChildAt(pDiv, 1)->m_listChildren.GetHead()->GetDisplayText()), "y");
}

TEST(RichMeasure, ElementBoxesAndLimits)
{
    // Words of 7 pixels a character; padding, borders and margins set by hand.
    struct Case { const char* strName; const char* strHtml; LONG cx; LONG cy; LONG cxMin; };
    // A throwaway document supplies the font height, which the table needs before any case is
    // loaded.
    const LONG H = RichLayoutDoc().tm.tmHeight;
    // The measured size includes the box while the minimum covers content only: the padded span is
    // 4 + 2 + 2 + 10 = 18 wide with a minimum of 14. Limits apply after the box is added, so 40 +
    // 20 is capped to 45, and 70 + 10 to 50 for the inline block. The minimum is not capped with
    // it and can exceed the measured width, as 70 against 50. A float of 30 raises the measured
    // width but leaves the minimum at the 21 pixels of the word abc.
    const Case cases[] = {
        { "inline: no size of its own, the widest word as minimum", "<p><span id=e>ab abcd</span></p>", 0, 0, 28 },
        { "inline with its box", "<p><span id=e style='padding:1px 2px 3px 4px;border:1px solid;margin:5px'>ab</span></p>",
          4 + 2 + 2 + 10, 1 + 3 + 2 + 10, 14 },
        { "set width and height replace, box added", "<p><span id=e style='width:40px;height:9px;padding-left:3px;margin-right:5px'>ab</span></p>",
          48, 9, 40 },
        { "absolute: margins not added", "<p><span id=e style='position:absolute;width:40px;margin:5px'>ab</span></p>", 40, 0, 40 },
        { "max-width caps the whole box", "<p><span id=e style='width:40px;padding:0 10px;max-width:45px'>ab</span></p>", 45, 0, 40 },
        { "min-width and min-height raise", "<p><span id=e style='min-width:30px;min-height:25px'>ab</span></p>", 30, 25, 14 },
        { "inline block: its words side by side", "<p><span id=e style='display:inline-block'>ab cd</span></p>", 35, H, 14 },
        { "inline block: the words of its inline elements count too",
          "<p><span id=e style='display:inline-block'>ab <span>cd <span>ef</span></span> g</span></p>", 70, H, 14 },
        { "inline block within the available width, then max-width", "<p><span id=e style='display:inline-block;padding:0 5px;max-width:50px'>abcdefghij</span></p>",
          50, H, 70 },
        { "inline block wider than the target", "<p><span id=e style='display:inline-block;padding:0 10px;margin:0 5px'>" 
          "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa</span></p>", 320, H, 350 },
        { "a float raises the width only", "<div id=e><span style='float:left;width:30px'>x</span>abc</div>", 30, 0, 21 },
        { "a block child's measured size is the minimum", "<div id=e><p style='width:60px;height:7px'>a</p></div>", 0, 0, 60 },
        { "undisplayed children count nothing", "<div id=e><span style='display:none'>abcdefgh</span>ab</div>", 0, 0, 14 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(c.strHtml));
        doc.PrepareAndMeasure();
        CExtRichContentItem* p = doc.Id("e");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_sizeMeasured.cx, c.cx);
        EXPECT_EQ(p->m_sizeMeasured.cy, c.cy);
        EXPECT_EQ(p->m_sizeMinContent.cx, c.cxMin);
    }
}

TEST(RichMeasure, ForcedScrollBarsAndOwnMinimum)
{
    RichLayoutDoc doc;
    ASSERT_TRUE(doc.Load("<p><span id=e style='width:40px;height:20px;ui-sbh:visible;ui-sbv:visible'>ab</span>"
                         "<span id=m>ab</span></p>"));
    // Only the styles are prepared here, because the minimum sizes set by hand below must be in
    // place before the root is measured.
    doc.Prepare();
    CExtRichContentItem* pOwn = doc.Id("m");
    // Both values are larger than what the word ab needs (14 pixels wide), so the item's own
    // minimum decides the result.
    pOwn->m_sizeMin.cx = 50;
    pOwn->m_sizeMin.cy = 33;
    doc.layout.GetRoot()->Measure(doc.pDC, doc.rcTarget);
    CExtRichContentItem* p = doc.Id("e");
    // The vertical bar takes width and the horizontal bar takes height. The bar sizes are read
    // from the system because they differ between machines.
    EXPECT_EQ(p->m_sizeMeasured.cx, 40 + ::GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(p->m_sizeMeasured.cy, 20 + ::GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_EQ(pOwn->m_sizeMeasured.cx, 50);
    EXPECT_EQ(pOwn->m_sizeMeasured.cy, 33);
    // The own minimum raises the content minimum as well, from 14 to 50.
    EXPECT_EQ(pOwn->m_sizeMinContent.cx, 50);
    // Turned text reserves no bars.
    RichLayoutDoc turned(90);
    // The same span at 90 degrees keeps its plain 40 x 20, although both bars are set to visible.
    ASSERT_TRUE(turned.Load("<p><span id=e style='width:40px;height:20px;ui-sbh:visible;ui-sbv:visible'>ab</span></p>"));
    turned.PrepareAndMeasure();
    EXPECT_EQ(turned.Id("e")->m_sizeMeasured.cx, 40);
    EXPECT_EQ(turned.Id("e")->m_sizeMeasured.cy, 20);
}

TEST(RichMeasure, HeightsAtEveryAngle)
{
    // Sizes are measured as if the text were upright: width and height are not swapped at 90 or
    // 270 degrees. Turning is a separate step on finished rectangles, tested at the end.
    for (int nAngle : { 0, 90, 180, 270 }) {
        SCOPED_TRACE(nAngle);
        RichLayoutDoc doc(nAngle);
        ASSERT_TRUE(doc.Load("<div id=d>ab  c</div>"));
        doc.PrepareAndMeasure();
        CExtRichContentItem* pDiv = doc.Id("d");
        // The children are ab, the blank and c. The two spaces collapse into one, so only the
        // first child is 14 wide and the others are 7.
        for (int i = 0; i < 3; ++i) {
            const CExtRichContentItem* p = RichChildAt(pDiv, i);
            EXPECT_EQ(p->m_sizeMeasured.cx, i == 0 ? 14 : 7);
            EXPECT_EQ(p->m_sizeMeasured.cy, doc.tm.tmHeight);
            EXPECT_EQ(p->m_nAscent, doc.tm.tmAscent);
        }
    }
}

TEST(RichMeasure, DisplayClassesAndPredicates)
{
    struct Case { const char* strName; const char* strHtml; int nClass; bool bInline; bool bBlock; bool bNowrap; };
    // The predicates do not simply follow one another: a hidden span has class 0 and still counts
    // as inline-level, while a row or an inline block is neither inline-level nor a block
    // container. Absolute or fixed position turns an inline class into its block form (2 becomes
    // 1, an inline table becomes 7), whereas relative position changes nothing. Nowrap counts only
    // on an inline-level element, so the div with the same style answers false.
    const Case cases[] = {
        { "span", "<span id=e>x</span>", 2, true, false, false },
        { "nowrap span", "<span id=e style='white-space:nowrap'>x</span>", 2, true, false, true },
        { "hidden span", "<span id=e style='display:none'>x</span>", 0, true, false, false },
        { "div", "<div id=e>x</div>", 1, false, true, false },
        { "nowrap div is no inline", "<div id=e style='white-space:nowrap'>x</div>", 1, false, true, false },
        { "list item", "<ul><li id=e>x</ul>", 5, false, true, false },
        { "cell", "<table><tr><td id=e>x</td></tr></table>", 9, false, true, false },
        { "row", "<table><tr id=e><td>x</td></tr></table>", 14, false, false, false },
        { "inline block", "<span id=e style='display:inline-block'>x</span>", 3, false, false, false },
        { "absolute span is a block", "<span id=e style='position:absolute'>x</span>", 1, false, true, false },
        { "fixed inline table is a table", "<span id=e style='position:fixed;display:inline-table'>x</span>", 7, false, false, false },
        { "relative span stays inline", "<span id=e style='position:relative'>x</span>", 2, true, false, false },
        { "docked", "<div id=e style='display:ui-dock;ui-dock:top'>x</div>", 16, false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(c.strHtml));
        // Display classes come from the computed styles, so no measuring is needed.
        doc.Prepare();
        CExtRichContentItem* p = doc.Id("e");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetDisplayClass(), c.nClass);
        EXPECT_EQ(p->IsInlineLevel(), c.bInline);
        EXPECT_EQ(p->IsBlockContainer(), c.bBlock);
        EXPECT_EQ(p->IsNowrapInline(), c.bNowrap);
        // Its word is inline, no inline-level item and no container.
        CExtRichContentItem* pWord = p->GetNextInDocument();
        // The next item in the document need not be the word: from the row the walk passes the
        // cell first.
        while (pWord != nullptr && pWord->m_nKind != CExtRichContentItem::__RCI_TEXT)
            pWord = pWord->GetNextInDocument();
        ASSERT_NE(pWord, nullptr);
        // The word gives the same answers whatever holds it, so the class and position of an
        // absolute, fixed or docked parent do not pass down to it.
        EXPECT_EQ(pWord->GetDisplayClass(), 2);
        EXPECT_FALSE(pWord->IsInlineLevel());
        EXPECT_FALSE(pWord->IsBlockContainer());
        EXPECT_EQ(pWord->GetPositionKind(), 3);
    }
    RichLayoutDoc doc;
    ASSERT_TRUE(doc.Load("<p>x</p>"));
    doc.Prepare();
    // The root is a container although no element in the markup stands for it.
    EXPECT_TRUE(doc.layout.GetRoot()->IsBlockContainer());
    EXPECT_FALSE(doc.layout.GetRoot()->IsInlineLevel());
}

TEST(RichMeasure, RotatedRectangles)
{
    // The layout rectangle (10, 20, 110, 70); an item at (15, 25) of 30 x 10 and its child at
    // the layout's corner, 4 x 2.
    struct Case { int nAngle; RECT rcItem; RECT rcChild; };
    // At 90 degrees the distance from the top becomes the distance from the right edge, and the
    // distance from the left becomes that from the top. The item lies 5 to 15 below the top and 5
    // to 35 from the left, which gives x from 110 - 15 = 95 to 105 and y from 20 + 5 = 25 to 55.
    // At 270 degrees x is counted from the left edge and y from the bottom: 15 to 25, and 70 - 35
    // = 35 to 65.
    const Case cases[] = {
        { 0, { 15, 25, 45, 35 }, { 10, 20, 14, 22 } },
        { 90, { 95, 25, 105, 55 }, { 108, 20, 110, 24 } },
        { 180, { 75, 55, 105, 65 }, { 106, 68, 110, 70 } },
        { 270, { 15, 35, 25, 65 }, { 10, 66, 12, 70 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nAngle);
        // A new layout for each angle, because turning overwrites the rectangles in place.
        RichFixedWidthLayout layout(7, c.nAngle);
        ASSERT_TRUE(layout.ParseHtml("<b>x</b>", true));
        layout.SetLayoutRect(RECT{ 10, 20, 110, 70 });
        CExtRichContentItem* pRoot = layout.GetRoot();
        CExtRichContentItem* pChild = pRoot->m_listChildren.GetHead();
        // Rectangles are written directly, so neither measuring nor a layout pass has to run
        // first.
        pRoot->m_rcItem = RECT{ 15, 25, 45, 35 };
        // The child deliberately lies outside its parent's rectangle: its expected values only
        // come out when it is turned within the layout rectangle, not within the parent.
        pChild->m_rcItem = RECT{ 10, 20, 14, 22 };
        // One call on the root also turns the child, which must happen exactly once for its
        // expected values to hold.
        pRoot->RotateLayoutRects(nullptr);
        EXPECT_TRUE(::EqualRect(&pRoot->m_rcItem, &c.rcItem))
            << pRoot->m_rcItem.left << "," << pRoot->m_rcItem.top << "," << pRoot->m_rcItem.right << "," << pRoot->m_rcItem.bottom;
        EXPECT_TRUE(::EqualRect(&pChild->m_rcItem, &c.rcChild))
            << pChild->m_rcItem.left << "," << pChild->m_rcItem.top << "," << pChild->m_rcItem.right << "," << pChild->m_rcItem.bottom;
    }
}
