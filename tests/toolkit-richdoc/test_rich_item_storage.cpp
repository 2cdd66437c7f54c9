// The storage of a layout's items: every item a parser makes lives in the layout's pool and
// goes back to it when deleted, a cleared layout parses again into the same storage, an item
// deleted after its layout still has its memory, and items of other sizes or made without
// the layout live on the heap.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Items below an item's attribute list, the item included.
size_t StorageTestCountWithAttributes(const CExtRichContentItem* p)
{
    size_t n = 1;
    for (POSITION pos = p->m_listAttributes.GetHeadPosition(); pos != nullptr;)
        n += StorageTestCountWithAttributes(p->m_listAttributes.GetNext(pos));
    return n;
}

// Every item the layout owns: its item list and the base rule holders of its rule map, each
// with its attributes.
size_t StorageTestCountItems(const CExtRichContentLayout& layout)
{
    size_t n = 0;
    for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;)
        n += StorageTestCountWithAttributes(layout.m_listItems.GetNext(pos));
    for (POSITION pos = layout.m_mapRules.GetStartPosition(); pos != nullptr;) {
        CString strKey;
        void* pHolder = nullptr;
        layout.m_mapRules.GetNextAssoc(pos, strKey, pHolder);
        n += StorageTestCountWithAttributes(static_cast<const CExtRichContentItem*>(pHolder));
    }
    return n;
}

int s_nStorageTestDeleted = 0;
class StorageTestLargerItem : public CExtRichContentItem
{
public:
    StorageTestLargerItem(CExtRichContentLayout* pLayout) : CExtRichContentItem(pLayout, __RCI_ELEMENT)
    {
        std::memset(m_arrExtra, 0x5A, sizeof(m_arrExtra));
    }
    ~StorageTestLargerItem() override { ++s_nStorageTestDeleted; }
    char m_arrExtra[40];
};

// Blocks of the heap, each as large as a pool block of items, filled with 0xCD: memory given
// back to the heap and handed out again is overwritten by them.
std::vector<void*> StorageTestHeapNoise()
{
    std::vector<void*> arrNoise;
    for (int i = 0; i < 64; ++i) {
        const size_t nSize = 32 * (sizeof(CExtRichContentItem) + 8);
        void* p = std::malloc(nSize);
        if (p == nullptr) {
            ADD_FAILURE() << "the heap gave no block of " << nSize << " bytes";
            break;
        }
        std::memset(p, 0xCD, nSize);
        arrNoise.push_back(p);
    }
    return arrNoise;
}

void StorageTestFree(const std::vector<void*>& arrNoise)
{
    for (void* p : arrNoise)
        std::free(p);
}

} // namespace

TEST(RichItemStorage, ParsedItemsLiveInTheLayoutsStorageAndGoBackToIt)
{
    struct Case
    {
        const char* strText;
        int nFormat;
        size_t nItems;  // written out: items, closing tags, attributes, declarations, values
    };
    const Case cases[] = {
        // root, b, "x", /b, blank, "y"
        { "<b>x</b> y", __EXT_RICH_TEXT_HTML, 6 },
        // root, p, attribute "class", style attribute, declaration "color", value "red",
        // "a", /p, br
        { "<p class=x style=\"color: red\">a</p><br>", __EXT_RICH_TEXT_HTML, 9 },
        // holder "p" with its style attribute; holder "a"; variant "a:hover" with its style
        // attribute (a sheet keeps its declarations as the attribute's text)
        { "p { color: red } a:hover { color: blue }", __EXT_RICH_TEXT_CSS, 2 + 1 + 2 },
        // a selector list: each holder has one style attribute, the first one's with the text
        { "p, td, li { color: red; margin: 0 }", __EXT_RICH_TEXT_CSS, 3 * 2 },
        // the plain engine's root, paragraph and runs: "zwei", blank, "Worte"
        { "zwei Worte", __EXT_RICH_TEXT_PLAIN, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        CExtRichContentLayout layout(nullptr, 0, 0);
        const CExtRichItemPool* pPool = layout.GetItemPool();
        ASSERT_NE(pPool, nullptr);
        EXPECT_EQ(pPool->GetLiveCount(), 0u);
        layout.ParseText(c.strText, c.nFormat, 0, 0, true);
        EXPECT_EQ(StorageTestCountItems(layout), c.nItems);
        EXPECT_EQ(pPool->GetLiveCount(), c.nItems);
        const size_t nBlocks = pPool->GetBlockCount();
        EXPECT_GE(nBlocks, 1u);
        layout.Clear(true);
        EXPECT_EQ(pPool->GetLiveCount(), 0u);
        // Parsed again into the slots the first document gave back.
        layout.ParseText(c.strText, c.nFormat, 0, 0, true);
        EXPECT_EQ(pPool->GetLiveCount(), c.nItems);
        EXPECT_EQ(pPool->GetBlockCount(), nBlocks);
    }
}

TEST(RichItemStorage, ALargeDocumentFillsBlocksAndFreesEveryItem)
{
    // A root and 20,000 words, each followed by a blank: more slots than one block holds.
    std::string strText;
    for (int i = 0; i < 20000; ++i)
        strText += "w ";
    CExtRichContentLayout layout(nullptr, 0, 0);
    ASSERT_TRUE(layout.ParseHtml(strText.c_str(), true));
    EXPECT_EQ(layout.GetItemPool()->GetLiveCount(), 40001u);
    EXPECT_EQ(StorageTestCountItems(layout), 40001u);
    EXPECT_GT(layout.GetItemPool()->GetBlockCount(), 1u);
    // Every word holds its own text.
    int nWords = 0;
    for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = layout.m_listItems.GetNext(pos);
        if (p->m_nKind == CExtRichContentItem::__RCI_TEXT) {
            EXPECT_STREQ(p->m_strText, "w");
            ++nWords;
        }
    }
    EXPECT_EQ(nWords, 20000);
    layout.Clear(true);
    EXPECT_EQ(layout.GetItemPool()->GetLiveCount(), 0u);
}

TEST(RichItemStorage, AnItemDeletedAfterItsLayoutKeepsItsMemoryUntilThen)
{
    CExtRichContentLayout* pLayout = new CExtRichContentLayout(nullptr, 0, 0);
    CExtRichContentItem* pItem = new (pLayout) CExtRichContentItem(pLayout, CExtRichContentItem::__RCI_TEXT);
    pItem->m_strText = "bleibt";
    pItem->m_nChildIndex = 4711;
    const CExtRichItemPool* pPool = pLayout->GetItemPool();
    ASSERT_EQ(pPool->GetLiveCount(), 1u);
    delete pLayout;
    EXPECT_EQ(pPool->GetLiveCount(), 1u);
    // The heap hands out memory again: were the pool's block given back, these would
    // overwrite the item.
    std::vector<void*> arrNoise = StorageTestHeapNoise();
    EXPECT_EQ(pItem->m_nKind, CExtRichContentItem::__RCI_TEXT);
    EXPECT_EQ(pItem->m_nChildIndex, 4711);
    EXPECT_STREQ(pItem->m_strText, "bleibt");
    delete pItem;
    StorageTestFree(arrNoise);
}

TEST(RichItemStorage, ItemsOfOtherSizesOrMadeWithoutTheLayoutLiveOnTheHeap)
{
    CExtRichContentLayout layout(nullptr, 0, 0);
    const CExtRichItemPool* pPool = layout.GetItemPool();
    s_nStorageTestDeleted = 0;
    struct Case
    {
        const char* strName;
        CExtRichContentItem* (*make)(CExtRichContentLayout& layout);
        size_t nLive;   // the pool's items while it lives
    };
    const Case cases[] = {
        { "pool", [](CExtRichContentLayout& l) {
              return new (&l) CExtRichContentItem(&l, CExtRichContentItem::__RCI_ELEMENT); }, 1 },
        { "plain new", [](CExtRichContentLayout& l) {
              return new CExtRichContentItem(&l, CExtRichContentItem::__RCI_ELEMENT); }, 0 },
        { "no layout", [](CExtRichContentLayout&) {
              return new (static_cast<CExtRichContentLayout*>(nullptr))
                  CExtRichContentItem(nullptr, CExtRichContentItem::__RCI_ELEMENT); }, 0 },
        { "larger", [](CExtRichContentLayout& l) -> CExtRichContentItem* {
              return new (&l) StorageTestLargerItem(&l); }, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRichContentItem* p = c.make(layout);
        p->m_strText = "t";
        EXPECT_EQ(pPool->GetLiveCount(), c.nLive);
        delete p;
        EXPECT_EQ(pPool->GetLiveCount(), 0u);
    }
    EXPECT_EQ(s_nStorageTestDeleted, 1);
}

// Elements' computed styles made while items are made and deleted around them, and items that
// outlive their layout: each style keeps the values set into it, whatever is made after it, and
// once everything is deleted nothing is left live in the storage.
TEST(RichItemStorage, ElementStylesKeepTheirValuesBesideItemsMadeAndFreedAroundThem)
{
    struct Case
    {
        const char* strName;
        int nElements;
        int nItemsBetween;      // words made after each element's style, every other one deleted
        bool bLayoutFirst;      // the layout is deleted before the elements
    };
    const Case cases[] = {
        { "one element", 1, 0, false },
        { "a label's two", 2, 3, false },
        { "many, words between", 150, 3, false },
        { "many, no words", 150, 0, false },
        { "layout deleted first", 20, 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtRichContentLayout* pLayout = new CExtRichContentLayout(nullptr, 0, 0);
        const CExtRichItemPool* pPool = pLayout->GetItemPool();
        std::vector<CExtRichContentItem*> arrElements, arrWords;
        for (int i = 0; i < c.nElements; ++i) {
            CExtRichContentItem* pElement = new (pLayout) CExtRichContentItem(pLayout, CExtRichContentItem::__RCI_ELEMENT);
            CExtRichStyleDescription* pStyle = pElement->GetStyle();
            ASSERT_NE(pStyle, nullptr);
            pStyle->m_clrText = RGB(i % 256, 7, i / 256);
            pStyle->m_font.m_lf.lfHeight = -(i + 1);
            pStyle->m_nWhiteSpace = i % 5;
            pStyle->m_strContentBefore = "vor";
            arrElements.push_back(pElement);
            for (int k = 0; k < c.nItemsBetween; ++k) {
                CExtRichContentItem* pWord = new (pLayout) CExtRichContentItem(pLayout, CExtRichContentItem::__RCI_TEXT);
                pWord->m_strText = "wort";
                pWord->m_nChildIndex = 0x5A5A5A5A;
                pWord->m_rcItem = { -1, -1, -1, -1 };
                if (k % 2 == 0)
                    delete pWord;    // its slot is free for the next word
                else
                    arrWords.push_back(pWord);
            }
        }
        if (c.bLayoutFirst) {
            delete pLayout;
            pLayout = nullptr;
            // The heap hands out memory again: had the storage gone with the layout, these
            // would overwrite the styles.
            StorageTestFree(StorageTestHeapNoise());
        }
        for (int i = 0; i < c.nElements; ++i) {
            SCOPED_TRACE(i);
            const CExtRichStyleDescription* pStyle = arrElements[static_cast<size_t>(i)]->GetStyle();
            EXPECT_EQ(pStyle->m_clrText, RGB(i % 256, 7, i / 256));
            EXPECT_EQ(pStyle->m_font.m_lf.lfHeight, -(i + 1));
            EXPECT_EQ(pStyle->m_nWhiteSpace, i % 5);
            EXPECT_STREQ(pStyle->m_strContentBefore, "vor");
        }
        for (const CExtRichContentItem* pWord : arrWords) {
            EXPECT_STREQ(pWord->m_strText, "wort");
            EXPECT_EQ(pWord->m_nChildIndex, 0x5A5A5A5A);
        }
        if (pLayout != nullptr) {
            const size_t nLive = pPool->GetLiveCount();
            EXPECT_GE(nLive, arrElements.size() + arrWords.size());
        }
        for (CExtRichContentItem* p : arrWords)
            delete p;
        for (CExtRichContentItem* p : arrElements)
            delete p;
        if (pLayout != nullptr) {
            EXPECT_EQ(pPool->GetLiveCount(), 0u);
            delete pLayout;
        }
    }
    // Made without a layout: the style lives on the heap and goes with its element.
    CExtRichContentItem* pAlone = new CExtRichContentItem(nullptr, CExtRichContentItem::__RCI_ELEMENT);
    pAlone->GetStyle()->m_clrText = RGB(1, 2, 3);
    EXPECT_EQ(pAlone->GetStyle()->m_clrText, RGB(1, 2, 3));
    delete pAlone;
}
