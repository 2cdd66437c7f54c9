// Shared by the tests of style values: a memory DC with a Tahoma font of a given height that
// documents are styled from, an HTML document so styled, and the rule a style sheet collects
// for the one pseudo-class variant of a selector.
#pragma once

#include "ExtRichContentLayout.h"
#include "ExtRichStyleRule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// A memory DC with a Tahoma font of the given height (weight 400) selected.
struct RichDocFontDC
{
    explicit RichDocFontDC(LONG nFontHeight)
    {
        m_hDC = ::CreateCompatibleDC(nullptr);
        LOGFONTA lf = {};
        lf.lfHeight = nFontHeight;
        lf.lfWeight = 400;
        std::strcpy(lf.lfFaceName, "Tahoma");
        m_hFont = ::CreateFontIndirectA(&lf);
        m_hOldFont = ::SelectObject(m_hDC, m_hFont);
    }
    ~RichDocFontDC()
    {
        ::SelectObject(m_hDC, m_hOldFont);
        ::DeleteObject(m_hFont);
        ::DeleteDC(m_hDC);
    }
    RichDocFontDC(const RichDocFontDC&) = delete;
    RichDocFontDC& operator=(const RichDocFontDC&) = delete;

    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOldFont;
};

// Every element's style from the DC's font down the tree.
inline void RichDocComputeStyles(CExtRichContentLayout& layout, HDC hDC, bool bForce)
{
    CDC dc;
    dc.Attach(hDC);
    layout.ComputeStyles(&dc, bForce, true);
    dc.Detach();
}

// An HTML document, linked to its style sheets and styled from a DC whose font is Tahoma of
// the given height; elements are found by id. Parsed at once, or (bParseNow false) by Parse
// once the test has put its document objects in place.
class RichDocStyledDoc
{
public:
    explicit RichDocStyledDoc(const char* strHtml, LONG nFontHeight = -12, bool bParseNow = true)
        : m_strHtml(strHtml), m_layout(nullptr, 0, 0), m_dc(nFontHeight), m_hDC(m_dc.m_hDC)
    {
        if (bParseNow)
            Parse(true);
    }
    // bClear false keeps the document objects added before.
    void Parse(bool bClear = false)
    {
        m_layout.ParseText(m_strHtml.c_str(), __EXT_RICH_TEXT_HTML, 0, 0, bClear);
        m_layout.LinkStyleSheets();
        Compute(false);
    }
    void Compute(bool bForce) { RichDocComputeStyles(m_layout, m_hDC, bForce); }
    CExtRichContentItem* Item(const char* strId) const { return m_layout.FindId(strId); }
    const CExtRichStyleDescription& Style(const char* strId) const
    {
        CExtRichContentItem* p = Item(strId);
        EXPECT_NE(p, nullptr) << strId;
        return p != nullptr ? *p->GetStyle() : CExtRichStyleDescription::GetDefault();
    }

    std::string m_strHtml;
    CExtRichContentLayout m_layout;
    RichDocFontDC m_dc;
    HDC m_hDC;
};

// A style sheet of one text; the holder of a key and, when it has exactly one variant, that
// variant and the rule it collects (under no parent style).
struct RichDocSheetVariant
{
    RichDocSheetVariant(const char* strSheet, const char* strKey) : m_sheet(nullptr, 0, 0)
    {
        m_sheet.ParseStyleSheetText(strSheet, true);
        m_pBase = m_sheet.FindRuleHolder(strKey);
        if (m_pBase != nullptr && m_pBase->Rare().m_listVariants.GetCount() == 1) {
            m_pVariant = m_pBase->Rare().m_listVariants.GetHead();
            m_pVariant->MergeRules(m_rule, nullptr);
        }
    }

    CExtRichContentLayout m_sheet;
    CExtRichContentItem* m_pBase = nullptr;
    CExtRichContentItem* m_pVariant = nullptr;
    CExtRichStyleRule m_rule;
};
