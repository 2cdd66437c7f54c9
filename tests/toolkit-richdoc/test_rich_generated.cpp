// Preparing a document: ":before" and ":after" words built once however often it is
// prepared, list numbers, outside marker widths, inside markers, the docking lists and the
// positioned elements; and the rectangle of a list marker at each angle. Every character
// measures 7 pixels.
#include "richdoc_layout_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int GeneratedScreenDpi()
{
    HDC hDC = ::GetDC(nullptr);
    const int nDpi = ::GetDeviceCaps(hDC, LOGPIXELSX);
    ::ReleaseDC(nullptr, hDC);
    return nDpi;
}

} // namespace

TEST(RichGenerated, BeforeAndAfterBuiltOnce)
{
    RichLayoutDoc doc;
    ASSERT_TRUE(doc.Load("<html><head><style>b:before { content: \"x\" } b:after { content: \"y\" }</style></head>"
                         "<body><b id=b>t<span id=s>u</span></b><b id=e></b></body></html>"));
    doc.Prepare();
    const INT_PTR nItems = doc.layout.m_listItems.GetCount();
    for (int nPass = 1; nPass <= 3; ++nPass) {
        SCOPED_TRACE(nPass);
        if (nPass > 1)
            doc.Prepare();
        CExtRichContentItem* pB = doc.Id("b");
        // The span inside does not take the content strings of its parent.
        EXPECT_EQ(RichDocDumpItem(pB), "b[x, t, span[u], y]");
        EXPECT_EQ(RichDocDumpItem(doc.Id("e")), "b[x, y]");
        EXPECT_EQ(doc.layout.m_listItems.GetCount(), nItems);
        CExtRichContentItem* pBefore = pB->m_listChildren.GetHead();
        CExtRichContentItem* pAfter = pB->m_listChildren.GetTail();
        EXPECT_EQ(pBefore->m_nItemFlags & 0x0E, CExtRichContentItem::__RCI_ITEM_BEFORE);
        EXPECT_EQ(pAfter->m_nItemFlags & 0x0E, CExtRichContentItem::__RCI_ITEM_AFTER);
        EXPECT_EQ(pBefore->m_nKind, CExtRichContentItem::__RCI_TEXT);
        EXPECT_EQ(std::string(pBefore->GetDisplayText()), "x");
        // Links: the new head has no previous sibling, the old head points back at it.
        EXPECT_EQ(pBefore->m_pPrev, nullptr);
        EXPECT_EQ(pBefore->m_pNext->m_pPrev, pBefore);
        EXPECT_EQ(pAfter->m_pNext, nullptr);
        EXPECT_EQ(pAfter->m_pPrev->m_pNext, pAfter);
        EXPECT_EQ(pBefore->m_pParent, pB);
        // The element's own style keeps its strings once prepared.
        EXPECT_FALSE(pB->GetStyle()->m_strContentBefore.IsEmpty());
        EXPECT_FALSE(pB->GetStyle()->m_strContentAfter.IsEmpty());
        EXPECT_TRUE(doc.Id("s")->GetStyle()->m_strContentBefore.IsEmpty());
    }
}

TEST(RichGenerated, ListNumbersAndOutsideMarkerWidths)
{
    struct Case
    {
        const char* strName;
        const char* strHtml;
        std::vector<int> arrNumbers;
        std::vector<int> arrMarkerWidths;   // 7 pixels a character of "N.  "
    };
    const Case cases[] = {
        { "value restarts the count", "<ol id=o><li>a<li value=10>b<li>c</ol>", { 1, 10, 11 }, { 28, 35, 35 } },
        { "a value that is no number counts from 0", "<ol id=o><li>a<li value=x>b<li>c</ol>", { 1, 0, 1 }, { 28, 28, 28 } },
        { "upper-roman: IV", "<ol id=o style='list-style-type:upper-roman'><li>a<li>b<li>c<li>d</ol>",
          { 1, 2, 3, 4 }, { 28, 35, 42, 35 } },
        { "lower-alpha", "<ol id=o style='list-style-type:lower-alpha'><li>a<li value=27>b</ol>", { 1, 27 }, { 28, 35 } },
        { "bullets have no width", "<ul id=o><li>a<li>b</ul>", { 1, 2 }, { -1, -1 } },
        { "an image has no width", "<ol id=o style='list-style-image:url(dot)'><li>a</ol>", { 1 }, { -1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(c.strHtml));
        doc.Prepare();
        CExtRichContentItem* pList = doc.Id("o");
        ASSERT_NE(pList, nullptr);
        ASSERT_EQ(static_cast<size_t>(pList->m_listChildren.GetCount()), c.arrNumbers.size());
        for (size_t i = 0; i < c.arrNumbers.size(); ++i) {
            const CExtRichContentItem* pItem = RichChildAt(pList, static_cast<int>(i));
            EXPECT_EQ(pItem->m_nChildIndex, static_cast<int>(i));
            EXPECT_EQ(pItem->Rare().m_nListNumber, c.arrNumbers[i]) << "item " << i;
            EXPECT_EQ(pItem->Rare().m_nMarkerWidth, c.arrMarkerWidths[i]) << "item " << i;
            // Outside markers add no item.
            EXPECT_EQ(pItem->m_listChildren.GetCount(), 1);
        }
    }
    // Items that are no list items are indexed, not numbered.
    RichLayoutDoc doc;
    ASSERT_TRUE(doc.Load("<div id=o><p>a</p><li>b</li></div>"));
    doc.Prepare();
    EXPECT_EQ(RichChildAt(doc.Id("o"), 0)->m_nChildIndex, 0);
    EXPECT_EQ(RichChildAt(doc.Id("o"), 0)->Rare().m_nListNumber, -1);
    EXPECT_EQ(RichChildAt(doc.Id("o"), 1)->Rare().m_nListNumber, 1);
}

TEST(RichGenerated, InsideMarkers)
{
    const int nDpi = GeneratedScreenDpi();
    const int nGap = ::MulDiv(10, nDpi, 96);
    struct Case { const char* strName; const char* strType; int nWidth; };
    const Case cases[] = {
        { "disc", "disc", ::MulDiv(8, nDpi, 96) + nGap },
        { "circle", "circle", ::MulDiv(8, nDpi, 96) + nGap },
        { "square", "square", ::MulDiv(5, nDpi, 96) + nGap },
        { "decimal: 1.  in the marker's font", "decimal", 28 },
        { "upper-roman", "upper-roman", 28 },
        { "none: no size", "none", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        const std::string strHtml = std::string("<html><head><style>li:before { content: \"z\" } li { margin: 0 }</style></head><body>"
                                                "<ul style='list-style-position:inside;list-style-type:")
                                    + c.strType + "'><li id=l>a</ul></body></html>";
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        doc.Prepare();
        const INT_PTR nItems = doc.layout.m_listItems.GetCount();
        // Prepared again: still one marker, then one ":before" word.
        doc.Prepare();
        EXPECT_EQ(doc.layout.m_listItems.GetCount(), nItems);
        CExtRichContentItem* pItem = doc.Id("l");
        ASSERT_EQ(RichDocDumpItem(pItem), "li[, z, a]");
        CExtRichContentItem* pMarker = pItem->m_listChildren.GetHead();
        EXPECT_EQ(pMarker->m_nKind, CExtRichContentItem::__RCI_ELEMENT);
        EXPECT_EQ(pMarker->m_nItemFlags & 0x0E, CExtRichContentItem::__RCI_ITEM_MARKER);
        EXPECT_EQ(pMarker->m_pPrev, nullptr);
        EXPECT_EQ(pMarker->m_pNext, RichChildAt(pItem, 1));
        EXPECT_EQ(RichChildAt(pItem, 1)->m_pPrev, pMarker);
        const CExtRichStyleDescription* pStyle = pMarker->GetStyle();
        EXPECT_EQ(pStyle->m_nDisplay, 3);
        EXPECT_EQ(pStyle->m_sizeExplicit.cx, c.nWidth);
        EXPECT_EQ(pStyle->m_nMarkerMinWidth, c.nWidth < 0 ? 0 : c.nWidth);
        EXPECT_EQ(pStyle->m_sizeExplicit.cy, 1);
        // Measured, the marker is as wide as its width and 1 pixel high (the list item, whose
        // style it copies, has no box here).
        doc.layout.GetRoot()->Measure(doc.pDC, doc.rcTarget);
        EXPECT_EQ(pMarker->m_sizeMeasured.cx, c.nWidth < 0 ? 0 : c.nWidth);
        EXPECT_EQ(pMarker->m_sizeMeasured.cy, 1);
    }
}

TEST(RichGenerated, DockingAndPositionedLists)
{
    RichLayoutDoc doc;
    ASSERT_TRUE(doc.Load("<div id=p><div id=f style='display:ui-dock;ui-dock:fill'>a</div>"
                         "<div id=t style='display:ui-dock;ui-dock:top'>b</div>"
                         "<div id=g style='display:ui-dock;ui-dock:pre-fill'>c</div>"
                         "<div id=l style='display:ui-dock;ui-dock:pre-left'>d</div>"
                         "<span id=a style='position:absolute'>e</span><span id=x style='position:fixed'>f</span>"
                         "<span id=r style='position:relative'>g</span><div style='ui-dock:top'>h</div></div>"));
    for (int nPass = 1; nPass <= 2; ++nPass) {
        SCOPED_TRACE(nPass);
        doc.layout.m_listPaintPositioned.RemoveAll();
        doc.layout.m_listPaintRelative.RemoveAll();
        doc.Prepare();
        CExtRichContentItem* p = doc.Id("p");
        auto ids = [](const CExtRichContentItem::ItemList& list) {
            std::string s;
            for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
                s += std::string(list.GetNext(pos)->GetId());
            return s;
        };
        EXPECT_EQ(ids(p->Rare().m_listDockedFill), "fg");
        EXPECT_EQ(ids(p->Rare().m_listDockedEdge), "tl");
        EXPECT_EQ(ids(doc.layout.m_listPaintPositioned), "ax");
        EXPECT_EQ(ids(doc.layout.m_listPaintRelative), "r");
    }
}

TEST(RichGenerated, MarkerRectangles)
{
    // Line box (10, 20, 110, 40), item box (5, 15, 125, 65), a marker of 8 x 6, baseline 16,
    // inner gap 2, outer gap 3.
    struct Case { int nAngle; int nPosition; RECT rcExpected; };
    const Case cases[] = {
        { 0, 0, { 10, 28, 18, 34 } },
        { 0, 1, { 114, 23, 122, 29 } },
        { 90, 0, { 96, 20, 104, 26 } },
        { 90, 1, { 103, 56, 111, 62 } },
        { 180, 0, { 102, 22, 110, 28 } },
        { 180, 1, { 8, 51, 16, 57 } },
        { 270, 0, { 16, 34, 24, 40 } },
        { 270, 1, { 11, 18, 19, 24 } },
        { 45, 0, { 0, 0, 0, 0 } },
        { 0, 2, { 10, 28, 18, 34 } },   // any position but 1 is the start
    };
    CExtRichContentItem item(0, "");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.nAngle) + "/" + std::to_string(c.nPosition));
        RECT rc = { 1, 2, 3, 4 };
        item.CalcMarkerRect(&rc, c.nAngle, c.nPosition, RECT{ 10, 20, 110, 40 }, RECT{ 5, 15, 125, 65 },
                            SIZE{ 8, 6 }, 16, 2, 3);
        EXPECT_TRUE(::EqualRect(&rc, &c.rcExpected)) << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
}

TEST(RichGenerated, NothingGeneratedPastTheDepthLimit)
{
    // Elements nested past the limit sit at the limit; their generated words and markers
    // would go deeper and are left out, those of shallower elements are made.
    for (const char* strInner : { "<b>x</b>", "<li>a</li>" }) {
        SCOPED_TRACE(strInner);
        std::string strHtml = "<html><head><style>b:before { content: \"z\" } li { list-style-position: inside }"
                              "</style></head><body>";
        for (int i = 0; i < CExtRichContentLayout::__RCL_MAX_DEPTH + 40; ++i)
            strHtml += strInner[1] == 'b' ? "<b>" : "<ul><li>";
        strHtml += strInner;
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load(strHtml.c_str()));
        doc.Prepare();
        doc.Prepare();
        EXPECT_LE(RichDocDepth(doc.layout), CExtRichContentLayout::__RCL_MAX_DEPTH);
        int nGenerated = 0;
        for (POSITION pos = doc.layout.m_listItems.GetHeadPosition(); pos != nullptr;)
            if ((doc.layout.m_listItems.GetNext(pos)->m_nItemFlags & 0x0E) != 0)
                ++nGenerated;
        EXPECT_GT(nGenerated, 100);
    }
}

TEST(RichGenerated, BeforeAndAfterContentExpandedWhenPrepared)
{
    // The content strings are expanded with the element's own attributes: quotes become
    // double quote characters, attr() the attribute's value (nothing when the element has
    // none of that name); the word shows the expanded text. (The parser lower-cases a tag's
    // whole text, attribute values included.)
    struct Case { const char* strName; const char* strSheet; const char* strElement; const char* strBefore; const char* strAfter; };
    const Case cases[] = {
        { "quotes", "b:before { content: open-quote } b:after { content: close-quote }", "<b id=x>t</b>", "\"", "\"" },
        { "an attribute between two texts", "b:before { content: \"(\" attr(TITLE) \")\" }", "<b id=x title=Home>t</b>",
          "(home)", nullptr },
        { "a missing attribute", "b:before { content: \"(\" attr(title) \")\" }", "<b id=x>t</b>", "()", nullptr },
        { "after, with the attribute", "b:after { content: \"[\" attr(lang) \"]\" }", "<b id=x lang=de>t</b>", nullptr,
          "[de]" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load((std::string("<html><head><style>") + c.strSheet + "</style></head><body>" + c.strElement
                              + "</body></html>").c_str()));
        doc.Prepare();
        const CExtRichContentItem* pElement = doc.Id("x");
        ASSERT_NE(pElement, nullptr);
        const INT_PTR nExpected = 1 + (c.strBefore != nullptr ? 1 : 0) + (c.strAfter != nullptr ? 1 : 0);
        ASSERT_EQ(pElement->m_listChildren.GetCount(), nExpected);
        if (c.strBefore != nullptr) {
            const CExtRichContentItem* p = pElement->m_listChildren.GetHead();
            EXPECT_EQ(p->m_nItemFlags & 0x0E, CExtRichContentItem::__RCI_ITEM_BEFORE);
            EXPECT_EQ(std::string(p->m_strText), c.strBefore);
            EXPECT_EQ(std::string(p->GetDisplayText()), c.strBefore);
        }
        if (c.strAfter != nullptr) {
            const CExtRichContentItem* p = pElement->m_listChildren.GetTail();
            EXPECT_EQ(p->m_nItemFlags & 0x0E, CExtRichContentItem::__RCI_ITEM_AFTER);
            EXPECT_EQ(std::string(p->m_strText), c.strAfter);
            EXPECT_EQ(std::string(p->GetDisplayText()), c.strAfter);
        }
    }
}

namespace {

// A run of a class of its own that counts its preparations.
int s_nGeneratedRunPrepared = 0;
class GeneratedCountingRun : public CExtRichContentItem
{
public:
    GeneratedCountingRun(CExtRichContentLayout* pLayout, int nKind) : CExtRichContentItem(pLayout, nKind) {}
    void Prepare(CDC* pDC, const CExtRichStyleDescription* pParentStyle, const RECT& rcTarget) override
    {
        ++s_nGeneratedRunPrepared;
        CExtRichContentItem::Prepare(pDC, pParentStyle, rcTarget);
    }
};

} // namespace

// Words and blanks of the item class are prepared by their element; a run of a class of its own
// still gets its own preparation, each time, wherever it stands among the plain runs.
TEST(RichGenerated, RunsOfAClassOfTheirOwnArePreparedThemselves)
{
    struct Case
    {
        int nKind;
        const char* strText;
        bool bFirst;        // before the paragraph's plain runs, or after them
    };
    const Case arrCases[] = {
        { CExtRichContentItem::__RCI_TEXT, "w", false },
        { CExtRichContentItem::__RCI_SPACE, " ", false },
        { CExtRichContentItem::__RCI_TEXT, "v", true },
        { CExtRichContentItem::__RCI_SPACE, " ", true },
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(std::string(c.strText) + (c.bFirst ? " first" : " last"));
        RichLayoutDoc doc;
        ASSERT_TRUE(doc.Load("<html><body><p id=para>a b</p></body></html>"));
        doc.Prepare();
        CExtRichContentItem* pPara = doc.Id("para");
        ASSERT_NE(pPara, nullptr);
        auto* pRun = new GeneratedCountingRun(&doc.layout, c.nKind);
        pRun->m_strText = c.strText;
        doc.layout.m_listItems.AddTail(pRun);
        if (c.bFirst)
            pPara->m_listChildren.AddHead(pRun);
        else
            pPara->m_listChildren.AddTail(pRun);
        s_nGeneratedRunPrepared = 0;
        for (int nPass = 1; nPass <= 3; ++nPass) {
            doc.Prepare();
            EXPECT_EQ(s_nGeneratedRunPrepared, nPass);
            EXPECT_EQ(pRun->m_pParent, pPara);
            EXPECT_EQ(pRun->GetStyle(), pPara->GetStyle());
        }
        // The plain runs beside it are prepared as before: they measure in the paragraph's font.
        doc.layout.GetRoot()->Measure(doc.pDC, doc.rcTarget);
        for (POSITION pos = pPara->m_listChildren.GetHeadPosition(); pos != nullptr;) {
            const CExtRichContentItem* p = pPara->m_listChildren.GetNext(pos);
            if (p->m_nKind == CExtRichContentItem::__RCI_TEXT) {
                EXPECT_EQ(p->m_sizeMeasured.cy, doc.tm.tmHeight) << static_cast<const char*>(p->m_strText);
            }
        }
    }
}
