// The item tree and the layout object: walking in document order, linking new items,
// ownership of attributes and children, and the parse dispatcher.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An item that counts its deletions.
int s_nTreeTestDeleted = 0;
// The destructor overrides a virtual one, so a delete through a CExtRichContentItem pointer or by
// an owning list is counted too. The counter is shared by the whole file and is not reset here: a
// test sets it to 0 before it counts.
class TreeTestCountedItem : public CExtRichContentItem
{
public:
    TreeTestCountedItem(CExtRichContentLayout* pLayout, int nKind) : CExtRichContentItem(pLayout, nKind) {}
    ~TreeTestCountedItem() override { ++s_nTreeTestDeleted; }
};

// root
//   a
//     b
//     c
//       d
//   e
//     f
//       g
struct TreeTestDocument
{
    // Builds the tree by hand, without the parser, so the walks are tested on known links. Items
    // enter the layout's list in document order, parents before their children.
    TreeTestDocument() : layout(nullptr, 0, 0)
    {
        // The two-argument constructor takes no parent; AppendChild then makes the link. It must
        // also join the siblings, since a later test expects a's m_pNext to be e.
        auto add = [this](CExtRichContentItem* pParent, const char* str) {
            CExtRichContentItem* p = new CExtRichContentItem(&layout, CExtRichContentItem::__RCI_ELEMENT);
            p->m_strText = str;
            layout.m_listItems.AddTail(p);
            if (pParent != nullptr)
                CExtRichContentLayout::AppendChild(pParent, p);
            return p;
        };
        pRoot = new CExtRichContentItem(&layout, CExtRichContentItem::__RCI_ROOT);
        layout.m_listItems.AddTail(pRoot);
        CExtRichContentItem* a = add(pRoot, "a");
        add(a, "b");
        CExtRichContentItem* c = add(a, "c");
        add(c, "d");
        CExtRichContentItem* e = add(pRoot, "e");
        CExtRichContentItem* f = add(e, "f");
        // g ends the last branch (e, f, g), so it is the last item in document order and the
        // expected wrap target of the root.
        pLast = add(f, "g");
    }
    // Tests for null first, so that the result of a walk or an unset sibling link can be passed
    // directly.
    static std::string Name(const CExtRichContentItem* p)
    {
        return p == nullptr ? std::string("null") : p->IsRoot() ? std::string("root") : std::string(p->m_strText);
    }
    CExtRichContentLayout layout;
    CExtRichContentItem* pRoot;
    CExtRichContentItem* pLast;
};

} // namespace

TEST(RichTree, WalksInDocumentOrderBothWays)
{
    TreeTestDocument doc;
    std::vector<std::string> forward;
    for (CExtRichContentItem* p = doc.pRoot; p != nullptr; p = p->GetNextInDocument())
        forward.push_back(TreeTestDocument::Name(p));
    EXPECT_EQ(forward, (std::vector<std::string>{ "root", "a", "b", "c", "d", "e", "f", "g" }));

    // Backwards from the last item the walk reaches the root; the root wraps to the end.
    std::vector<std::string> backward;
    CExtRichContentItem* p = doc.pLast;
    // Counted, not run until null, because the backward walk wraps and would not end. Eight items
    // take eight steps; the ninth shows the wrap from root to g.
    for (int i = 0; i < 9; ++i, p = p->GetPreviousInDocument())
        backward.push_back(TreeTestDocument::Name(p));
    EXPECT_EQ(backward, (std::vector<std::string>{ "g", "f", "e", "d", "c", "b", "a", "root", "g" }));
    EXPECT_EQ(doc.pRoot->GetPreviousInDocument(), doc.pLast);
    EXPECT_EQ(doc.pLast->GetNextInDocument(), nullptr);

    // A root without children answers itself.
    CExtRichContentLayout empty(nullptr, 0, 0);
    CExtRichContentItem* pLone = new CExtRichContentItem(&empty, CExtRichContentItem::__RCI_ROOT);
    empty.m_listItems.AddTail(pLone);
    EXPECT_EQ(pLone->GetPreviousInDocument(), pLone);
    EXPECT_EQ(pLone->GetNextInDocument(), nullptr);
}

// The constructor with a parent sets the parent and previous links and the previous item's
// m_pNext, but enters the item in no list. That is left to the caller.
TEST(RichTree, NewItemWithParentLinksAfterTheLastChildOnly)
{
    TreeTestDocument doc;
    CExtRichContentItem* pA = doc.pRoot->m_listChildren.GetHead();
    CExtRichContentItem* pE = doc.pRoot->m_listChildren.GetTail();
    const INT_PTR nItems = doc.layout.m_listItems.GetCount();

    struct Case { int nKind; const char* strLinkedAfter; };
    // An empty strLinkedAfter means that no previous item is expected: the root has no attributes,
    // so the new attribute has nothing to follow.
    const Case cases[] = {
        { CExtRichContentItem::__RCI_TEXT, "e" },       // after the last child
        { CExtRichContentItem::__RCI_ATTRIBUTE, "" },   // attributes: after the last attribute
    };
    for (const Case& c : cases) {
        CExtRichContentItem* pNew = new CExtRichContentItem(&doc.layout, c.nKind, doc.pRoot);
        SCOPED_TRACE(c.nKind);
        EXPECT_EQ(pNew->m_pParent, doc.pRoot);
        EXPECT_EQ(TreeTestDocument::Name(pNew->m_pPrev), c.strLinkedAfter[0] != 0 ? c.strLinkedAfter : "null");
        EXPECT_EQ(pNew->m_pNext, nullptr);
        if (pNew->m_pPrev != nullptr) {
            EXPECT_EQ(pNew->m_pPrev->m_pNext, pNew);
            // The constructor made e point to the new item. The link is taken back before the
            // delete below, or e would keep a pointer to freed memory.
            pNew->m_pPrev->m_pNext = nullptr;
        }
        // In no list: not among the children, not among the layout's items.
        EXPECT_EQ(doc.pRoot->m_listChildren.Find(pNew), nullptr);
        EXPECT_EQ(doc.pRoot->m_listAttributes.Find(pNew), nullptr);
        EXPECT_EQ(doc.layout.m_listItems.GetCount(), nItems);
        // As no list holds the item, nothing else would free it.
        delete pNew;
    }
    EXPECT_EQ(pA->m_pNext, pE);

    // With an attribute in place, a new attribute follows it.
    CExtRichContentItem* pAttr = new CExtRichContentItem(&doc.layout, CExtRichContentItem::__RCI_ATTRIBUTE);
    pA->m_listAttributes.AddTail(pAttr);
    CExtRichContentItem* pAttr2 = new CExtRichContentItem(&doc.layout, CExtRichContentItem::__RCI_ATTRIBUTE, pA);
    EXPECT_EQ(pAttr2->m_pPrev, pAttr);
    EXPECT_EQ(pAttr->m_pNext, pAttr2);
    // Joining the list hands pAttr2 to pA, which deletes its attributes with itself; pAttr was
    // handed over the same way.
    pA->m_listAttributes.AddTail(pAttr2);
}

TEST(RichTree, DeletingAnElementDeletesItsAttributesNotItsChildren)
{
    CExtRichContentLayout layout(nullptr, 0, 0);
    // Needed because the counter is file-wide and may hold deletions from elsewhere.
    s_nTreeTestDeleted = 0;
    // A plain item, so its own deletion is not counted: the 3 expected below are the attributes
    // alone, and the counted child adds the fourth when deleted by hand.
    CExtRichContentItem* pElement = new CExtRichContentItem(&layout, CExtRichContentItem::__RCI_ELEMENT);
    for (int i = 0; i < 3; ++i)
        pElement->m_listAttributes.AddTail(new TreeTestCountedItem(&layout, CExtRichContentItem::__RCI_ATTRIBUTE));
    TreeTestCountedItem* pChild = new TreeTestCountedItem(&layout, CExtRichContentItem::__RCI_TEXT);
    CExtRichContentLayout::AppendChild(pElement, pChild);
    delete pElement;
    EXPECT_EQ(s_nTreeTestDeleted, 3);
    delete pChild;
    EXPECT_EQ(s_nTreeTestDeleted, 4);
}

TEST(RichTree, ParseTextDispatchesByFormat)
{
    struct Case
    {
        const char* strText;
        int nFormat;
        bool bResult;
        int nDocFormat;
        const char* strTree;
        bool bHolderP;      // the style sheet registered a rule holder for "p"
    };
    // Format 0 is resolved by detection and ends as format 1 with the same tree. Format 3 keeps
    // the markup as literal text in one p, and format 2 fills the rule map but makes no root.
    const Case cases[] = {
        { "<html>a</html>", 0, true, 1, "root[html[a]]", false },
        { "<html>a</html>", 1, true, 1, "root[html[a]]", false },
        { "p { color: red }", 2, true, 2, "no root", true },
        { "<html>a</html>", 3, true, 3, "root[p[<html>a</html>]]", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strText) + " format " + std::to_string(c.nFormat));
        CExtRichContentLayout layout(nullptr, 0, 0);
        EXPECT_EQ(layout.ParseText(c.strText, c.nFormat, 0, 0, true), c.bResult);
        EXPECT_EQ(layout.GetDocFormat(), c.nDocFormat);
        EXPECT_EQ(RichDocDumpTree(layout), c.strTree);
        EXPECT_EQ(layout.FindRuleHolder("p") != nullptr, c.bHolderP);
        EXPECT_EQ(layout.m_mapRules.GetCount(), c.bHolderP ? 1 : 0);
    }
}

TEST(RichTree, ParseTextWithAnUnknownFormatLeavesTheDocumentAsItWas)
{
    const PFN_DETECT_RICH_TEXT_FORMAT pfnDetect = g_pfnDetectRichTextFormat;
    struct Case { int nFormat; bool bNoDetector; };
    // 7, -1 and 4 name no format; 0 is valid but cannot be resolved once the detector is null.
    const Case cases[] = { { 7, false }, { -1, false }, { 4, false }, { 0, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nFormat);
        CExtRichContentLayout layout(nullptr, 0, 0);
        ASSERT_TRUE(layout.ParseText("<b>x</b> y", 1, 0, 0, true));
        const std::string strBefore = RichDocDumpTree(layout);
        const CExtRichContentItem* pRoot = layout.GetRoot();
        const INT_PTR nItems = layout.m_listItems.GetCount();
        if (c.bNoDetector)
            g_pfnDetectRichTextFormat = nullptr;
        const bool bResult = layout.ParseText("<html>other</html>", c.nFormat, 0, 0, true);
        // Put back straight after the call, since the pointer is global and later parses with
        // format 0 depend on it.
        g_pfnDetectRichTextFormat = pfnDetect;
        EXPECT_FALSE(bResult);
        // Compares the pointer, not just the dump: a root rebuilt with equal content would fail.
        EXPECT_EQ(layout.GetRoot(), pRoot);
        EXPECT_EQ(layout.m_listItems.GetCount(), nItems);
        EXPECT_EQ(RichDocDumpTree(layout), strBefore);
        EXPECT_EQ(layout.GetDocFormat(), 1);
    }
}

TEST(RichTree, EmptyDocumentsAndClearing)
{
    struct Case { const char* strText; int nFormat; bool bEmpty; };
    // Empty means no content items, not no text: "<b></b>" has an element and counts as filled,
    // while blanks alone, or a style sheet, leave the document empty. The parse succeeds in each
    // case, even for null.
    const Case cases[] = {
        { nullptr, 1, true }, { "", 1, true }, { "\r\n\t", 1, true }, { "<b></b>", 1, false },
        { "", 3, true }, { "x", 3, false }, { "p {}", 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText != nullptr ? c.strText : "(null)");
        CExtRichContentLayout layout(nullptr, 0, 0);
        EXPECT_TRUE(layout.ParseText(c.strText, c.nFormat, 0, 0, true));
        EXPECT_EQ(layout.IsEmpty(), c.bEmpty);
        // Also runs on layouts that are already empty, so clearing must work without a root.
        layout.Clear(true);
        EXPECT_TRUE(layout.IsEmpty());
        EXPECT_EQ(layout.GetRoot(), nullptr);
    }
}
