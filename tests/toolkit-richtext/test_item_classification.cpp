// The item's classification queries: tags that never have an end tag, and items that are
// neither inline-level nor block containers; both kept in the item's classification byte.
#include "ExtRichContentLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ClassifyCase
{
    int nKind;
    const char* strText;
    bool bSpecial;
};

} // namespace

TEST(RichItemClassification, SpecialTagsByKindAndName)
{
    typedef CExtRichContentItem Item;
    const ClassifyCase cases[] = {
        { Item::__RCI_ELEMENT, "br", true },
        { Item::__RCI_ELEMENT, "hr", true },
        { Item::__RCI_ELEMENT, "meta", true },
        { Item::__RCI_ELEMENT, "link", true },
        { Item::__RCI_ELEMENT, "![if", true },
        { Item::__RCI_ELEMENT, "![endif]", true },
        { Item::__RCI_ELEMENT, "!--", true },
        { Item::__RCI_ELEMENT, "!doctype", true },
        // Tag names are compared in lower case.
        { Item::__RCI_ELEMENT, "BR", true },
        { Item::__RCI_ELEMENT, "!DOCTYPE", true },
        // Exact names only.
        { Item::__RCI_ELEMENT, "b", false },
        { Item::__RCI_ELEMENT, "brx", false },
        { Item::__RCI_ELEMENT, "img", false },
        { Item::__RCI_ELEMENT, "p", false },
        { Item::__RCI_ELEMENT, "!-", false },
        { Item::__RCI_ELEMENT, "", false },
        // Words, blanks, the root and the kinds above elements have no tag name.
        { Item::__RCI_TEXT, "br", false },
        { Item::__RCI_SPACE, "hr", false },
        { Item::__RCI_ROOT, "br", false },
        { Item::__RCI_ATTRIBUTE, "br", false },
    };
    CExtRichContentLayout layout(nullptr, 0, 0);
    for (const ClassifyCase& c : cases) {
        SCOPED_TRACE(std::string(c.strText) + " of kind " + std::to_string(c.nKind));
        Item item(&layout, c.nKind);
        item.m_strText = c.strText;
        EXPECT_EQ(item.IsSpecialTag(), c.bSpecial);
        // The answer is kept in bits 4 (worked out) and 5 (the answer) of the byte, the
        // other queries' bits untouched.
        EXPECT_EQ(item.m_nCacheFlags, c.bSpecial ? 0x30 : 0x10);
        // Kept until the byte is cleared: another name changes nothing before that.
        item.m_strText = c.bSpecial ? "div" : "br";
        EXPECT_EQ(item.IsSpecialTag(), c.bSpecial);
        item.m_nCacheFlags = 0;
        EXPECT_EQ(item.IsSpecialTag(), c.nKind == Item::__RCI_ELEMENT && !c.bSpecial);
    }
}

TEST(RichItemClassification, NeitherInlineNorBlockByDisplay)
{
    typedef CExtRichContentItem Item;
    // display: 0 none, 1 block, 2 inline, 3 inline-block, 4 inline-table, 5 list-item,
    // 6 run-in, 7 table, 8 table-caption, 9 table-cell, 10 table-column, 11 table-column-group,
    // 12 table-footer-group, 13 table-header-group, 14 table-row, 15 table-row-group,
    // 16 ui-dock. Inline-level: none and inline; block containers: block, list-item, run-in,
    // table-caption, table-cell, ui-dock.
    struct Case { int nDisplay; bool bNeither; };
    const Case cases[] = {
        { 0, false }, { 1, false }, { 2, false }, { 3, true }, { 4, true }, { 5, false },
        { 6, false }, { 7, true }, { 8, false }, { 9, false }, { 10, true }, { 11, true },
        { 12, true }, { 13, true }, { 14, true }, { 15, true }, { 16, false },
    };
    CExtRichContentLayout layout(nullptr, 0, 0);
    Item root(&layout, Item::__RCI_ROOT);
    root.m_strText = "";
    root.GetStyle()->m_nDisplay = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE("display " + std::to_string(c.nDisplay));
        Item item(&layout, Item::__RCI_ELEMENT);
        item.m_strText = "div";
        item.GetStyle()->m_nDisplay = c.nDisplay;
        EXPECT_EQ(item.IsNeitherInlineNorBlock(), c.bNeither);
        EXPECT_EQ(item.IsInlineLevel(), c.nDisplay == 0 || c.nDisplay == 2);
    }
    // The root is a block container; words and blanks are neither; the kinds above
    // elements are inline-level.
    EXPECT_FALSE(root.IsNeitherInlineNorBlock());
    const struct { int nKind; bool bNeither; } kinds[] = {
        { Item::__RCI_TEXT, true }, { Item::__RCI_SPACE, true }, { Item::__RCI_ATTRIBUTE, false },
    };
    for (const auto& k : kinds) {
        Item item(&layout, k.nKind);
        item.m_strText = "x";
        EXPECT_EQ(item.IsNeitherInlineNorBlock(), k.bNeither) << "kind " << k.nKind;
    }
}
