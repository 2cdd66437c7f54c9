// The DC's font where GetCurrentObject answers nothing: a metafile DC records its calls and
// keeps no objects to ask for, so the font is found by selecting another one and taking back
// what the selection hands over. Oracles: the font the test selected itself, and the test's
// own selections.
#include "richtext_test_util.h"
#include "ExtRichDrawText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

HFONT FallbackFont(int nHeight)
{
    LOGFONTA lf = {};
    lf.lfHeight = nHeight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfQuality = NONANTIALIASED_QUALITY;
    std::strcpy(lf.lfFaceName, "Tahoma");
    return ::CreateFontIndirectA(&lf);
}

} // namespace

TEST(RichTextDcFont, MetafileDcAnswersTheFontSelectedIntoIt)
{
    HDC hMeta = ::CreateMetaFileA(nullptr);
    ASSERT_NE(hMeta, nullptr);
    // The case this is about: the DC has no current object to give.
    EXPECT_EQ(nullptr, ::GetCurrentObject(hMeta, OBJ_FONT));
    HFONT hFont = FallbackFont(-30);
    ::SelectObject(hMeta, hFont);
    EXPECT_EQ(hFont, GetDCFontHandle(hMeta));
    CDC* pDC = CDC::FromHandle(hMeta);
    CFont* pFont = GetDCFont(pDC);
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(hFont, static_cast<HFONT>(pFont->GetSafeHandle()));
    // The font stays selected: the next selection hands it back.
    EXPECT_EQ(static_cast<HGDIOBJ>(hFont), ::SelectObject(hMeta, ::GetStockObject(SYSTEM_FONT)));
    ::DeleteMetaFile(::CloseMetaFile(hMeta));
    ::DeleteObject(hFont);
}

TEST(RichTextDcFont, HtmlOnAMetafileDcLeavesItsFontSelected)
{
    // A metafile DC measures nothing (it has no device to ask), so the drawing cannot lay a
    // text out there; whatever it does, the caller's font is the one selected afterwards.
    const char* const strHtml = "<html>Zeile eins<br>Zeile zwei</html>";
    const UINT flagSets[] = { 0, DT_CALCRECT, DT_SINGLELINE | DT_VCENTER };
    for (UINT nFlags : flagSets) {
        HFONT hFont = FallbackFont(-30);
        HDC hMeta = ::CreateMetaFileA(nullptr);
        ASSERT_NE(hMeta, nullptr);
        ::SelectObject(hMeta, hFont);
        RECT rc = { 4, 3, 300, 110 };
        HtmlDrawText(0, hMeta, strHtml, -1, &rc, nFlags);
        EXPECT_EQ(static_cast<HGDIOBJ>(hFont), ::SelectObject(hMeta, ::GetStockObject(SYSTEM_FONT))) << nFlags;
        ::DeleteMetaFile(::CloseMetaFile(hMeta));
        ::DeleteObject(hFont);
    }
}
