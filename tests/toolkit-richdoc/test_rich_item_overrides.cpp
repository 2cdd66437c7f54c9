// Items of a class of their own in a document: styling, layout and painting ask them through
// their own answers (style, display, block container), as they ask items of the item class. Every character
// measures 7 pixels.
#include "richdoc_layout_util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A word or element whose style is the usual one, but not displayed.
template <class TBase>
class OverridesHiddenStyle : public TBase
{
public:
    OverridesHiddenStyle(CExtRichContentLayout* pLayout, int nKind) : TBase(pLayout, nKind) {}
    CExtRichStyleDescription* GetStyle() override
    {
        m_style.Assign(*TBase::GetStyle());
        m_style.m_nDisplay = 0;
        return &m_style;
    }
    CExtRichStyleDescription m_style;
};

// A word that answers itself undisplayed, whatever its style says.
class OverridesNotDisplayed : public CExtRichContentItem
{
public:
    OverridesNotDisplayed(CExtRichContentLayout* pLayout, int nKind) : CExtRichContentItem(pLayout, nKind) {}
    bool IsDisplayed(bool) override { return false; }
};

// An element that answers itself a block container, whatever its style says.
class OverridesBlock : public CExtRichContentItem
{
public:
    OverridesBlock(CExtRichContentLayout* pLayout, int nKind) : CExtRichContentItem(pLayout, nKind) {}
    bool IsBlockContainer() override { return true; }
};

// A class of its own that answers everything as the item class does.
class OverridesNothing : public CExtRichContentItem
{
public:
    OverridesNothing(CExtRichContentLayout* pLayout, int nKind) : CExtRichContentItem(pLayout, nKind) {}
};

enum class OverrideMade
{
    None,           // nothing added
    ItemClass,      // of the item class itself
    Own,            // OverridesNothing
    HiddenStyle,    // OverridesHiddenStyle
    NotDisplayed,   // OverridesNotDisplayed
    Block,          // OverridesBlock
};

template <class T>
CExtRichContentItem* OverrideAddItem(RichLayoutDoc& doc, CExtRichContentItem* pParent, int nKind, const char* strText)
{
    CExtRichContentItem* p = new T(&doc.layout, nKind);
    p->m_strText = strText;
    p->m_pParent = pParent;
    doc.layout.m_listItems.AddTail(p);
    pParent->m_listChildren.AddTail(p);
    return p;
}

CExtRichContentItem* OverrideAddMade(RichLayoutDoc& doc, CExtRichContentItem* pParent, int nKind, const char* strText,
                             OverrideMade made)
{
    switch (made) {
    case OverrideMade::ItemClass:
        return OverrideAddItem<CExtRichContentItem>(doc, pParent, nKind, strText);
    case OverrideMade::Own:
        return OverrideAddItem<OverridesNothing>(doc, pParent, nKind, strText);
    case OverrideMade::HiddenStyle:
        return OverrideAddItem<OverridesHiddenStyle<CExtRichContentItem>>(doc, pParent, nKind, strText);
    case OverrideMade::NotDisplayed:
        return OverrideAddItem<OverridesNotDisplayed>(doc, pParent, nKind, strText);
    case OverrideMade::Block:
        return OverrideAddItem<OverridesBlock>(doc, pParent, nKind, strText);
    default:
        return nullptr;
    }
}

// The paragraph "a b", with a word "ww" or an element holding the word "xyz" added at its end
// (the element of the given making, its word of the item class); laid out and painted.
struct OverrideDoc
{
    OverrideDoc(bool bElement, OverrideMade made)
    {
        EXPECT_TRUE(doc.Load("<html><body><p id=para>a b</p></body></html>"));
        doc.Prepare();
        pPara = doc.Id("para");
        if (pPara == nullptr)
            return;
        if (made != OverrideMade::None) {
            if (bElement) {
                pAdded = OverrideAddMade(doc, pPara, CExtRichContentItem::__RCI_ELEMENT, "span", made);
                pWord = OverrideAddItem<CExtRichContentItem>(doc, pAdded, CExtRichContentItem::__RCI_TEXT, "xyz");
            } else {
                pAdded = pWord = OverrideAddMade(doc, pPara, CExtRichContentItem::__RCI_TEXT, "ww", made);
            }
        }
        doc.layout.LayoutDocument(doc.pDC, doc.rcTarget);
        const POINT ptNone = { 0, 0 };
        doc.layout.GetRoot()->PaintDocument(doc.pDC, &doc.rcTarget, &ptNone);
    }
    // The paragraph's first words, "a" and "b".
    CExtRichContentItem* Word(int n) const { return RichChildAt(pPara, n == 0 ? 0 : 2); }
    int PixelsApartFrom(const OverrideDoc& other) const
    {
        int n = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (doc.surface.Pixel(x, y) != other.doc.surface.Pixel(x, y))
                    ++n;
        return n;
    }

    RichLayoutDoc doc;
    CExtRichContentItem* pPara = nullptr;
    CExtRichContentItem* pAdded = nullptr;
    CExtRichContentItem* pWord = nullptr;
};

} // namespace

TEST(RichItemOverrides, PassesAskItemsOfAClassOfTheirOwnThroughTheirAnswers)
{
    struct Case
    {
        const char* strName;
        bool bElement;
        OverrideMade made;
        bool bShown;        // the added word is laid out and painted
        bool bNewLine;      // on a line of its own below "a b"
    };
    const Case arrCases[] = {
        { "word of the item class", false, OverrideMade::ItemClass, true, false },
        { "word of a class that overrides nothing", false, OverrideMade::Own, true, false },
        { "word whose style is not displayed", false, OverrideMade::HiddenStyle, false, false },
        { "word that answers itself undisplayed", false, OverrideMade::NotDisplayed, false, false },
        { "element of the item class", true, OverrideMade::ItemClass, true, false },
        { "element of a class that overrides nothing", true, OverrideMade::Own, true, false },
        { "element whose style is not displayed", true, OverrideMade::HiddenStyle, false, false },
        { "element that answers itself a block", true, OverrideMade::Block, true, true },
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.strName);
        OverrideDoc made(c.bElement, c.made);
        ASSERT_NE(made.pWord, nullptr);
        OverrideDoc without(c.bElement, OverrideMade::None);
        const CExtRichContentItem* pA = made.Word(0);
        const CExtRichContentItem* pB = made.Word(1);
        ASSERT_NE(pA, nullptr);
        ASSERT_NE(pB, nullptr);
        // The words before it stand where they stand without it.
        EXPECT_TRUE(::EqualRect(&pA->m_rcItem, &without.Word(0)->m_rcItem));
        EXPECT_TRUE(::EqualRect(&pB->m_rcItem, &without.Word(1)->m_rcItem));
        const RECT& r = made.pWord->m_rcItem;
        if (c.bShown) {
            // Right after "b" on its line, or at the start of the next line; 7 pixels a
            // character, the font's height.
            const LONG cx = 7 * made.pWord->m_strText.GetLength();
            if (c.bNewLine) {
                EXPECT_EQ(r.left, pA->m_rcItem.left);
                EXPECT_EQ(r.top, pA->m_rcItem.bottom);
            } else {
                EXPECT_EQ(r.left, pB->m_rcItem.right);
                EXPECT_EQ(r.top, pA->m_rcItem.top);
            }
            EXPECT_EQ(r.right - r.left, cx);
            EXPECT_EQ(r.bottom - r.top, made.doc.tm.tmHeight);
            // Its characters are painted: the page differs from the one without it.
            EXPECT_GT(made.PixelsApartFrom(without), 0);
        } else {
            // No room, no ink: the page is the one without it, pixel for pixel.
            EXPECT_TRUE(r.right <= r.left || r.bottom <= r.top)
                << r.left << "," << r.top << "," << r.right << "," << r.bottom;
            EXPECT_EQ(made.PixelsApartFrom(without), 0);
        }
        // Ink at all: the paragraph's own words.
        EXPECT_LT(made.doc.surface.Count(RGB(255, 255, 255), made.doc.rcTarget, true), 320 * 200);
    }
}
