// Boxes whose flow holds a single block (a root over one paragraph, a box around one block):
// the block stands at the top of the content box, in its width, and the box takes the block's
// height; floats and further blocks beside it are placed as in any flow. Every character
// measures 7 pixels; a line is the DC font's height H.
#include "richdoc_layout_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string LoneRect(LONG l, LONG t, LONG r, LONG b)
{
    return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
}

std::string LoneRect(const RECT& rc)
{
    return LoneRect(rc.left, rc.top, rc.right, rc.bottom);
}

// The rectangle of element strId, "-" when there is none.
std::string LoneRectOf(RichLayoutDoc& doc, const char* strId)
{
    if (strId == nullptr)
        return "-";
    const CExtRichContentItem* p = doc.Id(strId);
    return p != nullptr ? LoneRect(p->m_rcItem) : "missing";
}

// The first word of element strId.
std::string LoneFirstWordOf(RichLayoutDoc& doc, const char* strId)
{
    const CExtRichContentItem* p = doc.Id(strId);
    if (p == nullptr)
        return "missing";
    for (POSITION pos = p->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* q = p->m_listChildren.GetNext(pos);
        if (q->m_nKind == CExtRichContentItem::__RCI_TEXT)
            return LoneRect(q->m_rcItem);
    }
    return "none";
}

} // namespace

TEST(RichLoneBlock, PlacementOfABoxAroundOneBlock)
{
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    // The document is laid out in 300 x 200. "e" holds the word "ab" (14 pixels), "o" is the
    // box around it, "f" a float beside it.
    struct Case
    {
        const char* strName;
        const char* strHtml;
        std::string strE, strWord, strOuter, strFloat;
    };
    const Case cases[] = {
        { "the root over one block", "<div id=e>ab</div>", LoneRect(0, 0, 300, H), LoneRect(0, 0, 14, H), "-", "-" },
        { "margin, border and padding of the block: 4 + 2 + 3 on each side",
          "<div id=e style='margin:4px;border:2px solid;padding:3px'>ab</div>", LoneRect(0, 0, 300, 18 + H),
          LoneRect(9, 9, 23, 9 + H), "-", "-" },
        { "a box of margin 2, border 1, padding 5 around a block of margin 3",
          "<div id=o style='margin:2px;border:1px solid;padding:5px'><div id=e style='margin:3px'>ab</div></div>",
          LoneRect(8, 8, 292, 14 + H), LoneRect(11, 11, 25, 11 + H), LoneRect(0, 0, 300, 22 + H), "-" },
        { "three boxes deep, padding 2 and 3 around the block",
          "<div style='padding:2px'><div id=o style='padding:3px'><div id=e>ab</div></div></div>",
          LoneRect(5, 5, 295, 5 + H), LoneRect(5, 5, 19, 5 + H), LoneRect(2, 2, 298, 8 + H), "-" },
        { "a box 120 wide: the block takes its width", "<div id=o style='width:120px'><div id=e>ab</div></div>",
          LoneRect(0, 0, 120, H), LoneRect(0, 0, 14, H), LoneRect(0, 0, 120, H), "-" },
        { "a box 60 high around a block 20 high",
          "<div id=o style='height:60px'><div id=e style='height:20px'>ab</div></div>", LoneRect(0, 0, 300, 20),
          LoneRect(0, 0, 14, H), LoneRect(0, 0, 300, 60), "-" },
        { "a block 100 wide centred in 300",
          "<div id=o style='text-align:center'><div id=e style='width:100px'>ab</div></div>",
          LoneRect(100, 0, 200, H), LoneRect(143, 0, 157, H), LoneRect(0, 0, 300, H), "-" },
        { "a block 100 wide at the right",
          "<div id=o style='text-align:right'><div id=e style='width:100px'>ab</div></div>",
          LoneRect(200, 0, 300, H), LoneRect(286, 0, 300, H), LoneRect(0, 0, 300, H), "-" },
        { "an absolute sibling takes no place in the flow",
          "<div id=o><span style='position:absolute'>x</span><div id=e>ab</div></div>", LoneRect(0, 0, 300, H),
          LoneRect(0, 0, 14, H), LoneRect(0, 0, 300, H), "-" },
        { "an undisplayed sibling takes no place",
          "<div id=o><span style='display:none'>x</span><div id=e>ab</div></div>", LoneRect(0, 0, 300, H),
          LoneRect(0, 0, 14, H), LoneRect(0, 0, 300, H), "-" },
        { "a left float 50 wide: the block beside it",
          "<div id=o><div id=f style='float:left;width:50px'>x</div><div id=e>ab</div></div>",
          LoneRect(50, 0, 300, H), LoneRect(50, 0, 64, H), LoneRect(0, 0, 300, H), LoneRect(0, 0, 50, H) },
        { "a right float 50 wide: the block beside it",
          "<div id=o><div id=f style='float:right;width:50px'>x</div><div id=e>ab</div></div>",
          LoneRect(0, 0, 250, H), LoneRect(0, 0, 14, H), LoneRect(0, 0, 300, H), LoneRect(250, 0, 300, H) },
        { "a block before it: the block below",
          "<div id=o><div id=f>cd</div><div id=e>ab</div></div>", LoneRect(0, H, 300, 2 * H),
          LoneRect(0, H, 14, 2 * H), LoneRect(0, 0, 300, 2 * H), LoneRect(0, 0, 300, H) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc(0, 300, 200);
        ASSERT_TRUE(doc.Load(c.strHtml));
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        EXPECT_EQ(LoneRectOf(doc, "e"), c.strE);
        EXPECT_EQ(LoneFirstWordOf(doc, "e"), c.strWord);
        EXPECT_EQ(c.strOuter == "-" ? "-" : LoneRectOf(doc, "o"), c.strOuter);
        EXPECT_EQ(c.strFloat == "-" ? "-" : LoneRectOf(doc, "f"), c.strFloat);
        // The pass rectangle moved by (30, 40) moves everything by as much.
        RichLayoutDoc moved(0, 330, 240);
        ASSERT_TRUE(moved.Load(c.strHtml));
        const RECT rcMoved = { 30, 40, 330, 240 };
        moved.layout.LayoutPass(moved.pDC, &rcMoved);
        RECT rcE = doc.Id("e")->m_rcItem;
        ::OffsetRect(&rcE, 30, 40);
        EXPECT_EQ(LoneRectOf(moved, "e"), LoneRect(rcE));
    }
}

TEST(RichLoneBlock, ExternalLeadingOfTheBlockMovesItDownUnlessLeadingIsOff)
{
    // The block starts one empty line's advance below the top of its box: nothing but its own
    // external leading, set to 3 here after measurement; without leading it starts at the top.
    RichLayoutDoc probe;
    const LONG H = probe.tm.tmHeight;
    struct Case { const char* strName; BYTE nFlags; LONG yTop; };
    const Case cases[] = {
        { "leading on", 0, 3 },
        { "leading off", CExtRichContentLayout::__RCL_NO_LEADING, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc(0, 300, 200);
        ASSERT_TRUE(doc.Load("<div id=o style='padding:4px'><div id=e>ab</div></div>"));
        doc.PrepareAndMeasure();
        doc.Id("e")->m_nExternalLeading = 3;
        doc.layout.m_nLayoutFlags = static_cast<BYTE>(
            (doc.layout.m_nLayoutFlags
             & ~(CExtRichContentLayout::__RCL_NO_LEADING | CExtRichContentLayout::__RCL_TRIM_LAST_LEADING))
            | c.nFlags);
        doc.layout.GetRoot()->Layout(doc.pDC, doc.rcTarget, nullptr, false);
        EXPECT_EQ(LoneRectOf(doc, "e"), LoneRect(4, 4 + c.yTop, 296, 4 + c.yTop + H));
        // The box is the block grown by its padding.
        EXPECT_EQ(LoneRectOf(doc, "o"), LoneRect(0, c.yTop, 300, 8 + c.yTop + H));
    }
}

TEST(RichLoneBlock, TheBoxsLineHeightPutsTheBlockOneEmptyLineDown)
{
    // The block starts one empty line's advance below the top of its box: a line height of
    // 20 pixels is 20 whatever the line holds; a factor multiplies the empty line's height
    // (0, the font's external leading being 0 here), and so does a height of 0.
    RichLayoutDoc probe;
    ASSERT_EQ(probe.tm.tmExternalLeading, 0);
    struct Case { const char* strLineHeight; LONG yTop; };
    const Case cases[] = { { "20px", 20 }, { "2", 0 }, { "0", 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strLineHeight);
        RichLayoutDoc doc(0, 300, 200);
        const std::string strHtml = std::string("<div id=o style='line-height:") + c.strLineHeight
                                    + "'><div id=e style='height:10px'>ab</div></div>";
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
        EXPECT_EQ(LoneRectOf(doc, "e"), LoneRect(0, c.yTop, 300, c.yTop + 10));
    }
}
