// The union of an element's shown children taken through all levels: each shown child first
// becomes the union of its own shown children, so a grandchild reaching past its parent's
// rectangle widens the result; a child with nothing shown below it (a word, an empty
// element) keeps its own rectangle. Rectangles are set by the test; the expected unions are
// worked out from them.
#include "richdoc_layout_util.h"

#include <gtest/gtest.h>

namespace {

CExtRichContentItem* UnionDeepText(CExtRichContentItem* pElement)
{
    for (POSITION pos = pElement->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = pElement->m_listChildren.GetNext(pos);
        if (p->m_nKind == CExtRichContentItem::__RCI_TEXT)
            return p;
    }
    return nullptr;
}

bool UnionDeepSame(const RECT& a, const RECT& b)
{
    return ::EqualRect(&a, &b) != FALSE;
}

std::string UnionDeepText(const RECT& rc)
{
    return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom);
}

} // namespace

TEST(RichUnionDeep, GrandchildrenOutsideTheirParentCount)
{
    RichLayoutDoc doc;
    ASSERT_TRUE(doc.Load("<html><body><div id=\"d\"><p id=\"a\"><span id=\"s\">x</span><span id=\"e\"></span></p>"
                         "<p id=\"b\">y</p><p id=\"h\" style=\"display: none\"><span id=\"hs\">z</span></p>"
                         "</div></body></html>"));
    doc.layout.LayoutPass(doc.pDC, &doc.rcTarget);
    CExtRichContentItem* pDiv = doc.Id("d");
    ASSERT_NE(pDiv, nullptr);
    for (const char* strId : { "a", "s", "e", "b", "h", "hs" })
        ASSERT_NE(doc.Id(strId), nullptr) << strId;
    CExtRichContentItem* pX = UnionDeepText(doc.Id("s"));
    CExtRichContentItem* pY = UnionDeepText(doc.Id("b"));
    ASSERT_NE(pX, nullptr);
    ASSERT_NE(pY, nullptr);
    auto setRects = [&] {
        doc.Id("a")->m_rcItem = { 3, 4, 10, 12 };
        doc.Id("s")->m_rcItem = { 50, 60, 70, 80 };
        pX->m_rcItem = { 52, 61, 90, 79 };       // past its span's right edge
        doc.Id("e")->m_rcItem = { 40, 65, 45, 70 };  // an empty element
        doc.Id("b")->m_rcItem = { 1, 30, 8, 40 };
        pY->m_rcItem = { 2, 31, 7, 39 };
        doc.Id("h")->m_rcItem = { 0, 0, 300, 300 };   // not shown
        doc.Id("hs")->m_rcItem = { 0, 0, 300, 300 };
    };

    // One level: the children's rectangles as they are.
    setRects();
    pDiv->UnionChildRects(true);
    const RECT rcShallow = { 1, 4, 10, 40 };
    EXPECT_TRUE(UnionDeepSame(pDiv->m_rcItem, rcShallow)) << UnionDeepText(pDiv->m_rcItem);

    // All levels: the span is its word, the first paragraph the span's and the empty
    // element's, the second paragraph its word; the hidden paragraph counts nowhere.
    setRects();
    pDiv->UnionChildRects(false);
    const RECT rcSpan = { 52, 61, 90, 79 }, rcFirst = { 40, 61, 90, 79 }, rcSecond = { 2, 31, 7, 39 };
    const RECT rcDeep = { 2, 31, 90, 79 };
    EXPECT_TRUE(UnionDeepSame(doc.Id("s")->m_rcItem, rcSpan)) << UnionDeepText(doc.Id("s")->m_rcItem);
    EXPECT_TRUE(UnionDeepSame(doc.Id("e")->m_rcItem, RECT{ 40, 65, 45, 70 })) << UnionDeepText(doc.Id("e")->m_rcItem);
    EXPECT_TRUE(UnionDeepSame(doc.Id("a")->m_rcItem, rcFirst)) << UnionDeepText(doc.Id("a")->m_rcItem);
    EXPECT_TRUE(UnionDeepSame(doc.Id("b")->m_rcItem, rcSecond)) << UnionDeepText(doc.Id("b")->m_rcItem);
    EXPECT_TRUE(UnionDeepSame(pX->m_rcItem, RECT{ 52, 61, 90, 79 })) << UnionDeepText(pX->m_rcItem);
    EXPECT_TRUE(UnionDeepSame(pDiv->m_rcItem, rcDeep)) << UnionDeepText(pDiv->m_rcItem);
}
