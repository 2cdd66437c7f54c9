// Elements that replay the declarations they collected once: a recomputed style follows the
// parent it is computed under now, and a plain document whose elements all bring rules of their
// own is laid out without the style sheets and looks as it does with them.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

HFONT ReplayFont(int nHeight)
{
    LOGFONTA lf = {};
    lf.lfHeight = nHeight;
    std::strcpy(lf.lfFaceName, "Tahoma");
    return ::CreateFontIndirectA(&lf);
}

const CExtRichContentItem* ReplayFindTag(const CExtRichContentItem* p, const char* strTag)
{
    if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && p->m_strText.CompareNoCase(strTag) == 0)
        return p;
    for (POSITION pos = p->m_listChildren.GetHeadPosition(); pos != nullptr;)
        if (const CExtRichContentItem* q = ReplayFindTag(p->m_listChildren.GetNext(pos), strTag))
            return q;
    return nullptr;
}

// The rectangles of the items below the root in list order, for comparing two layouts of one
// text (the document pass makes the root the union of its children afterwards).
std::vector<RECT> ReplayRects(const CExtRichContentLayout& layout)
{
    std::vector<RECT> arr;
    for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = layout.m_listItems.GetNext(pos);
        if (p != layout.GetRoot())
            arr.push_back(p->m_rcItem);
    }
    return arr;
}

} // namespace

// The first computation collects the style attribute into the element's own rule; the later
// ones replay it over the parent style of the moment: twice the DC font's height each time.
TEST(RichRuleReplay, ARecomputedStyleFollowsTheCurrentParent)
{
    RichDocTextSurface surface(60, 30);
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    CExtRichContentLayout doc(nullptr, __EXT_RICH_TEXT_HTML, 0);
    ASSERT_TRUE(doc.ParseText("<html><span style=\"font-size: 200%; color: #ff0000\">x</span></html>",
                              __EXT_RICH_TEXT_HTML, 0, 0, true));
    const CExtRichContentItem* pSpan = ReplayFindTag(doc.GetRoot(), "span");
    ASSERT_NE(pSpan, nullptr);
    const int arrHeights[] = { -10, -20, -13, -10 };
    for (int nHeight : arrHeights) {
        SCOPED_TRACE(nHeight);
        HFONT hFont = ReplayFont(nHeight);
        HGDIOBJ hOld = ::SelectObject(surface.m_hDC, hFont);
        doc.ComputeStyles(pDC, true, true);
        ::SelectObject(surface.m_hDC, hOld);
        ::DeleteObject(hFont);
        CExtRichStyleDescription* pStyle = const_cast<CExtRichContentItem*>(pSpan)->GetStyle();
        EXPECT_EQ(pStyle->m_font.m_lf.lfHeight, 2 * nHeight);
        EXPECT_EQ(pStyle->m_clrText, RGB(255, 0, 0));
    }
}

// Which documents link the style sheets when laid out: a plain label whose root and paragraph
// both bring their own rules (vertical alignment gives the root one) links none; a plain label
// whose root has none, and an HTML document, link the default sheet.
TEST(RichRuleReplay, OnlyDocumentsThatReadTheSheetsLinkThem)
{
    struct Case
    {
        const char* strText;
        int nFormat;
        UINT nFlags;
        bool bLinked;
    };
    const Case arrCases[] = {
        { "Kanal 7", __EXT_RICH_TEXT_PLAIN, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP, false },
        { "Kanal 7", __EXT_RICH_TEXT_PLAIN, DT_SINGLELINE | DT_BOTTOM | DT_NOCLIP, false },
        { "Zeile 1\nZeile 2", __EXT_RICH_TEXT_PLAIN, DT_VCENTER | DT_NOCLIP, true },
        { "Kanal 7", __EXT_RICH_TEXT_PLAIN, DT_SINGLELINE | DT_NOCLIP, true },
        { "<html><p>Kanal 7</p></html>", __EXT_RICH_TEXT_HTML, DT_NOCLIP, true },
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(std::string(c.strText) + " " + std::to_string(c.nFlags));
        RichDocTextSurface surface(120, 30);
        CDC* pDC = CDC::FromHandle(surface.m_hDC);
        CRichFontPassScope pass;
        CExtRichContentLayout doc(nullptr, c.nFormat, 0);
        doc.SetUpDrawingCall(c.nFlags, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
        ASSERT_TRUE(doc.ParseText(c.strText, c.nFormat, c.nFlags, 0, true));
        doc.LayoutDocument(pDC, RECT{ 0, 0, 120, 30 });
        EXPECT_EQ(doc.m_listLinkedLayouts.GetCount() > 0, c.bLinked);
    }
}

// A plain label laid out without the sheets against the same label laid out with them linked
// (the element pass called straight after linking): the same styles, places and pixels.
TEST(RichRuleReplay, APlainLabelWithoutTheSheetsLooksAsWithThem)
{
    const char* arrTexts[] = { "Kanal 7", "&Datei  oeffnen", "\tTab", "a & b" };
    const UINT arrFlags[] = { DT_SINGLELINE | DT_VCENTER | DT_NOCLIP, DT_SINGLELINE | DT_BOTTOM | DT_RIGHT | DT_NOCLIP,
                              DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_EXPANDTABS | DT_NOCLIP };
    for (const char* strText : arrTexts)
        for (UINT nFlags : arrFlags) {
            SCOPED_TRACE(std::string(strText) + " " + std::to_string(nFlags));
            RichDocTextSurface without(160, 30), with(160, 30);
            const RECT rc = { 4, 2, 150, 28 };
            const POINT ptNone = { 0, 0 };
            std::vector<RECT> arrRects[2];
            CExtRichStyleDescription arrStyles[2];
            int i = 0;
            for (RichDocTextSurface* pSurface : { &without, &with }) {
                CDC* pDC = CDC::FromHandle(pSurface->m_hDC);
                CRichFontPassScope pass;
                CExtRichContentLayout doc(nullptr, __EXT_RICH_TEXT_PLAIN, 0);
                doc.SetUpDrawingCall(nFlags, 0, nullptr, nullptr, 0, 0, 0, nullptr, nullptr);
                ASSERT_TRUE(doc.ParseText(strText, __EXT_RICH_TEXT_PLAIN, nFlags, 0, true));
                if (pSurface == &without) {
                    doc.LayoutDocument(pDC, rc);
                    EXPECT_EQ(doc.m_listLinkedLayouts.GetCount(), 0);
                } else {
                    doc.LinkStyleSheets();
                    ASSERT_GT(doc.m_listLinkedLayouts.GetCount(), 0);
                    doc.GetRoot()->LayoutInRect(pDC, rc);
                }
                doc.GetRoot()->PaintDocument(pDC, &rc, &ptNone);
                arrRects[i] = ReplayRects(doc);
                arrStyles[i].Assign(*doc.GetParagraph()->GetStyle());
                ++i;
            }
            EXPECT_EQ(arrStyles[0].Compare(arrStyles[1]), 0);
            ASSERT_EQ(arrRects[0].size(), arrRects[1].size());
            for (size_t k = 0; k < arrRects[0].size(); ++k)
                EXPECT_TRUE(::EqualRect(&arrRects[0][k], &arrRects[1][k])) << k;
            int nDark = 0, nDiffer = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 160; ++x) {
                    nDark += without.Pixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
                    nDiffer += without.Pixel(x, y) != with.Pixel(x, y) ? 1 : 0;
                }
            EXPECT_GT(nDark, 20);
            EXPECT_EQ(nDiffer, 0);
        }
}

// An element's tag asked with a lower-case name: the element's own name in any case matches,
// anything else does not; runs and the root have no tag.
TEST(RichRuleReplay, TagQuestionsIgnoreTheCaseOfTheElementsName)
{
    struct Case
    {
        int nKind;
        const char* strName;
        const char* strAsked;
        bool bMatch;
    };
    const Case arrCases[] = {
        { CExtRichContentItem::__RCI_ELEMENT, "img", "img", true },
        { CExtRichContentItem::__RCI_ELEMENT, "IMG", "img", true },
        { CExtRichContentItem::__RCI_ELEMENT, "iMg", "img", true },
        { CExtRichContentItem::__RCI_ELEMENT, "imgs", "img", false },
        { CExtRichContentItem::__RCI_ELEMENT, "im", "img", false },
        { CExtRichContentItem::__RCI_ELEMENT, "p", "img", false },
        { CExtRichContentItem::__RCI_ELEMENT, "", "img", false },
        { CExtRichContentItem::__RCI_ELEMENT, "B", "br", false },
        { CExtRichContentItem::__RCI_ELEMENT, "Br", "br", true },
        { CExtRichContentItem::__RCI_ELEMENT, "[img", "img", false },
        { CExtRichContentItem::__RCI_ELEMENT, "\xC4r", "\xC4r", true },
        { CExtRichContentItem::__RCI_ELEMENT, "\xC4r", "ar", false },
        { CExtRichContentItem::__RCI_TEXT, "img", "img", false },
        { CExtRichContentItem::__RCI_ROOT, "", "", true },
    };
    CExtRichContentLayout doc(nullptr, __EXT_RICH_TEXT_HTML, 0);
    for (const Case& c : arrCases) {
        SCOPED_TRACE(std::string(c.strName) + " / " + c.strAsked);
        CExtRichContentItem item(&doc, c.nKind);
        item.m_strText = c.strName;
        EXPECT_EQ(item.IsTag(c.strAsked), c.bMatch);
    }
}
