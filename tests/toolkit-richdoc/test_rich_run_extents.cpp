// The runs of an element in its own font are measured with one extent call for all of them:
// each run keeps the width it would have had from a call of its own, texts known already or
// too long are left alone, and nothing is kept outside a pass, without a kept font selected
// or under a mapping that scales.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The reference the kept widths are compared with: one system call for the whole text in whatever
// font is selected in hDC at that moment, so it has to run while the text state under test is
// still alive. It goes straight to the system and not through the pass. A failed call leaves 0 x
// 0.
SIZE RunExtentOwnCall(HDC hDC, const std::string& s)
{
    SIZE size = { 0, 0 };
    ::GetTextExtentPoint32A(hDC, s.c_str(), static_cast<int>(s.size()), &size);
    return size;
}

// Hands the runs over as two parallel arrays, entry i of each belonging to run i. The pointers
// refer to the caller's strings, and some callers pass a temporary list that is gone right after
// the call, so the later lookups use other pointers and can only match by content.
void RunExtentsKeep(HDC hDC, const std::vector<std::string>& arrRuns)
{
    std::vector<LPCSTR> arrTexts;
    std::vector<int> arrLengths;
    for (const std::string& s : arrRuns) {
        arrTexts.push_back(s.c_str());
        arrLengths.push_back(static_cast<int>(s.size()));
    }
    CRichFontPassScope::KeepRunExtents(hDC, arrTexts.data(), arrLengths.data(), static_cast<int>(arrRuns.size()));
}

} // namespace

TEST(RichRunExtents, RunsMeasuredTogetherKeepTheWidthsOfCallsOfTheirOwn)
{
    // Sixty letters, expected to be over the length a batch keeps.
    const std::string strLong(60, 'W');
    struct Case
    {
        const char* strName;
        std::vector<std::string> arrRuns;
        // Compared by content, so a text listed here is expected to be missing wherever it occurs
        // in arrRuns.
        std::vector<std::string> arrUnkept;   // left to a call of their own
    };
    // In the umlaut case the literal is split before the "e" because a hex escape takes in every
    // hex digit that follows: "\xDFe" would be read as one character. "\xC4nderung" needs no
    // split, as "n" is no hex digit.
    const Case arrCases[] = {
        { "label", { "Kanal", " ", "7" }, {} },
        { "repeated word", { "Wert", " ", "Wert", " ", "Wert" }, {} },
        { "narrow and wide letters", { "iiil", "\t", "MMWW", "  ", "1.5", "%" }, {} },
        { "umlauts", { "Gr\xF6\xDF" "e", " ", "\xC4nderung" }, {} },
        { "too long among short", { "kurz", strLong, "lang" }, { strLong } },
        { "empty among words", { "ab", "", "cd" }, { "" } },
    };
    RichDocTextSurface surface;    // Tahoma, 20 pixels
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    CExtRichStyleDescription style;
    style.m_font.SetFromHandle(surface.m_hFont);
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.strName);
        // A new pass for each case: " " occurs in several of them, and a width kept by an earlier
        // case would otherwise answer for a later one. The pass comes before the text state, which
        // needs it to select a kept font, and outlives it.
        CRichFontPassScope pass;
        CTextStateScope state(pDC, style, 0, false);
        RunExtentsKeep(surface.m_hDC, c.arrRuns);
        for (const std::string& s : c.arrRuns) {
            SCOPED_TRACE(s);
            SIZE size = { -1, -1 };
            const bool bUnkept = std::find(c.arrUnkept.begin(), c.arrUnkept.end(), s) != c.arrUnkept.end();
            const bool bKept = CRichFontPassScope::FindExtent(surface.m_hDC, s.c_str(), static_cast<int>(s.size()), size);
            EXPECT_EQ(bKept, !bUnkept);
            if (!bKept)
                continue;
            const SIZE sizeOwn = RunExtentOwnCall(surface.m_hDC, s);
            EXPECT_EQ(size.cx, sizeOwn.cx);
            EXPECT_EQ(size.cy, sizeOwn.cy);
            // Guards against both measurements failing alike, since 0 equal to 0 would pass the
            // comparisons above.
            EXPECT_GT(size.cx, 0);
        }
    }
}

// A text measured before in the pass keeps its first width; a batch in another font is kept
// under that font only.
TEST(RichRunExtents, KnownTextsStayAndOtherFontsKeepTheirOwn)
{
    RichDocTextSurface surface;
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    CExtRichStyleDescription style20, style12;
    style20.m_font.SetFromHandle(surface.m_hFont);
    style12.m_font.m_lf = style20.m_font.m_lf;
    // Same face, smaller letters: a negative lfHeight gives the character height, here 12.
    style12.m_font.m_lf.lfHeight = -12;
    CRichFontPassScope pass;
    SIZE size20 = { 0, 0 }, size12 = { 0, 0 };
    {
        CTextStateScope state(pDC, style20, 0, false);
        // A width "Kanal" cannot have at this size, so measuring it again in the batch would show
        // as a changed value.
        const SIZE sizeSet = { 1234, 56 };
        CRichFontPassScope::KeepExtent(surface.m_hDC, "Kanal", 5, sizeSet);
        RunExtentsKeep(surface.m_hDC, { "Kanal", " ", "9" });
        SIZE size = { 0, 0 };
        ASSERT_TRUE(CRichFontPassScope::FindExtent(surface.m_hDC, "Kanal", 5, size));
        EXPECT_EQ(size.cx, 1234);
        ASSERT_TRUE(CRichFontPassScope::FindExtent(surface.m_hDC, "9", 1, size));
        EXPECT_EQ(size.cx, RunExtentOwnCall(surface.m_hDC, "9").cx);
        // Measured past the pass, so "Messwert" stays unknown under the 20 pixel font; the last
        // check depends on that.
        size20 = RunExtentOwnCall(surface.m_hDC, "Messwert");
    }
    {
        CTextStateScope state(pDC, style12, 0, false);
        RunExtentsKeep(surface.m_hDC, { "Messwert", " ", "9" });
        size12 = RunExtentOwnCall(surface.m_hDC, "Messwert");
        SIZE size = { 0, 0 };
        ASSERT_TRUE(CRichFontPassScope::FindExtent(surface.m_hDC, "Messwert", 8, size));
        EXPECT_EQ(size.cx, size12.cx);
    }
    // If both fonts gave one width, the check in the block above could not tell which font the
    // batch had measured in.
    ASSERT_LT(size12.cx, size20.cx);
    // Back to the first font within the same pass: "Messwert" was batched under the 12 pixel font
    // only and must not be found here.
    CTextStateScope state(pDC, style20, 0, false);
    SIZE size = { 0, 0 };
    EXPECT_FALSE(CRichFontPassScope::FindExtent(surface.m_hDC, "Messwert", 8, size));
}

TEST(RichRunExtents, NothingKeptOutsideAPassWithoutAKeptFontOrUnderAScalingMapping)
{
    RichDocTextSurface surface;
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    CExtRichStyleDescription style;
    style.m_font.SetFromHandle(surface.m_hFont);
    const std::vector<std::string> arrRuns = { "Kanal", " ", "3" };
    // Asks under the font, mapping and pass in force when it is called, so each block calls it
    // before its scopes close.
    auto kept = [&] {
        SIZE size = { 0, 0 };
        return CRichFontPassScope::FindExtent(surface.m_hDC, "Kanal", 5, size);
    };
    {
        // No pass: the text state makes its own font.
        CTextStateScope state(pDC, style, 0, false);
        RunExtentsKeep(surface.m_hDC, arrRuns);
        EXPECT_FALSE(kept());
    }
    {
        // A pass, but no text state has selected a kept font.
        CRichFontPassScope pass;
        RunExtentsKeep(surface.m_hDC, arrRuns);
        EXPECT_FALSE(kept());
    }
    {
        CRichFontPassScope pass;
        // The mode is set first because the extents are ignored in the fixed modes. Window 3 to
        // viewport 2 draws 3 logical units as 2 pixels.
        const int nOldMode = ::SetMapMode(surface.m_hDC, MM_ANISOTROPIC);
        ::SetWindowExtEx(surface.m_hDC, 3, 3, nullptr);
        ::SetViewportExtEx(surface.m_hDC, 2, 2, nullptr);
        {
            CTextStateScope state(pDC, style, 0, false);
            RunExtentsKeep(surface.m_hDC, arrRuns);
            EXPECT_FALSE(kept());
        }
        ::SetMapMode(surface.m_hDC, nOldMode);
        // The counterpart in the same pass: with the old mode back the same runs are kept, so the
        // refusal came from the mapping and does not last.
        CTextStateScope state(pDC, style, 0, false);
        RunExtentsKeep(surface.m_hDC, arrRuns);
        EXPECT_TRUE(kept());
    }
}

// Plain texts and an HTML document laid out by the general passes: every run's measured width
// is the system's extent of its text in its font.
TEST(RichRunExtents, RunsOfLaidOutDocumentsMeasureAsTheSystem)
{
    const char* arrTexts[] = {
        "Kanal 7",
        "Messwert 12 Messwert 13 Messwert",
        "iii MMM 1.5 % \xC4nderung",
        "<html><body>Kanal <b>fett</b> und <b>fett</b> weiter Text</body></html>",
    };
    for (const char* strText : arrTexts) {
        SCOPED_TRACE(strText);
        const bool bHtml = strText[0] == '<';
        RichDocTextSurface surface(400, 40);
        LOGFONTA lfBold = {};
        ::GetObjectA(surface.m_hFont, sizeof(lfBold), &lfBold);
        // Differs from the surface's font in weight alone, to stand for the font expected inside
        // the b element.
        lfBold.lfWeight = FW_BOLD;
        HFONT hBold = ::CreateFontIndirectA(&lfBold);
        CDC* pDC = CDC::FromHandle(surface.m_hDC);
        const RECT rc = { 0, 0, 400, 40 };
        int nRuns = 0;
        {
            CRichFontPassScope pass;
            CExtRichContentLayout layout(nullptr, bHtml ? __EXT_RICH_TEXT_HTML : __EXT_RICH_TEXT_PLAIN, 0);
            layout.ParseText(strText, bHtml ? __EXT_RICH_TEXT_HTML : __EXT_RICH_TEXT_PLAIN,
                             DT_SINGLELINE | DT_NOCLIP, 0, true);
            ASSERT_NE(layout.GetRoot(), nullptr);
            CExtRichStyleDescription style;
            style.m_font.SetFromHandle(surface.m_hFont);
            layout.GetRoot()->Prepare(pDC, &style, rc);
            layout.LayoutDocument(pDC, rc);
            for (POSITION pos = layout.m_listItems.GetHeadPosition(); pos != nullptr;) {
                CExtRichContentItem* p = layout.m_listItems.GetNext(pos);
                if (p->m_nKind != CExtRichContentItem::__RCI_TEXT || p->GetDisplayText().IsEmpty())
                    continue;
                // Looks at the direct parent only, which is enough for these texts, where the bold
                // words lie directly in the b element.
                const bool bInBold = p->m_pParent != nullptr && p->m_pParent->IsTag("b");
                HGDIOBJ hOld = ::SelectObject(surface.m_hDC, bInBold ? hBold : surface.m_hFont);
                const std::string s(p->GetDisplayText());
                SCOPED_TRACE(s);
                EXPECT_EQ(p->m_sizeMeasured.cx, RunExtentOwnCall(surface.m_hDC, s).cx);
                ::SelectObject(surface.m_hDC, hOld);
                ++nRuns;
            }
        }
        // Without a lower bound the test would pass if the layout had produced no text runs at
        // all.
        EXPECT_GE(nRuns, 2);
        // Checked after the layout and the pass have ended: the surface's own font must be
        // selected again, and the bold one must be out of the context before it is deleted.
        EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
        ::DeleteObject(hBold);
    }
}
