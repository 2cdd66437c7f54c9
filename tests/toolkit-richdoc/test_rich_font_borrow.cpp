// A pass whose text states ask for the very font the caller selected into the DC (every
// plain text, and HTML without font rules) uses the caller's font instead of a copy of it,
// and leaves it alive; other records, underlined and turned ones included, still get fonts
// of their own. The font records a pass reads are those of each handle asked about.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

LOGFONTA BorrowRecord(int nHeight)
{
    LOGFONTA lf = {};
    lf.lfHeight = nHeight;
    std::strcpy(lf.lfFaceName, "Tahoma");
    return lf;
}

bool BorrowIsFont(HGDIOBJ h)
{
    return h != nullptr && ::GetObjectType(h) == OBJ_FONT;
}

LOGFONTA BorrowRecordOf(HGDIOBJ h)
{
    LOGFONTA lf = {};
    ::GetObjectA(h, sizeof(lf), &lf);
    return lf;
}

} // namespace

TEST(RichFontBorrow, StatesOfTheCallersFontUseItAndLeaveItAlive)
{
    RichDocTextSurface surface;    // Tahoma, 20 pixels, selected into its DC
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    TEXTMETRICA tmCaller = {};
    ::GetTextMetricsA(surface.m_hDC, &tmCaller);
    CExtRichStyleDescription style;
    style.m_font.SetFromHandle(surface.m_hFont);
    HGDIOBJ hUnderlined = nullptr, hTurned = nullptr;
    {
        CRichFontPassScope pass;
        {
            CTextStateScope outer(pDC, style, 0, false);
            EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
            EXPECT_FALSE(outer.m_bOwnFont);
            EXPECT_EQ(outer.m_tm.tmHeight, tmCaller.tmHeight);
            EXPECT_EQ(outer.m_tm.tmAscent, tmCaller.tmAscent);
            {
                // Underlined and turned forms are other records: fonts made for the pass.
                CTextStateScope underlined(pDC, style, 0, true);
                hUnderlined = ::GetCurrentObject(surface.m_hDC, OBJ_FONT);
                EXPECT_NE(hUnderlined, surface.m_hFont);
                EXPECT_EQ(BorrowRecordOf(hUnderlined).lfUnderline, 1);
                EXPECT_EQ(BorrowRecordOf(hUnderlined).lfHeight, -20);
                {
                    // Back in the caller's font inside the underlined state.
                    CTextStateScope inner(pDC, style, 0, false);
                    EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
                }
                EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), hUnderlined);
            }
            EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
            {
                CTextStateScope turned(pDC, style, 90, false);
                hTurned = ::GetCurrentObject(surface.m_hDC, OBJ_FONT);
                EXPECT_NE(hTurned, surface.m_hFont);
                EXPECT_EQ(BorrowRecordOf(hTurned).lfEscapement, 2700);
            }
            EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
        }
        // A state of another size in the same DC gets a font of that size.
        CExtRichStyleDescription style12;
        style12.m_font.m_lf = BorrowRecord(-12);
        CTextStateScope other(pDC, style12, 0, false);
        HGDIOBJ hOther = ::GetCurrentObject(surface.m_hDC, OBJ_FONT);
        EXPECT_NE(hOther, surface.m_hFont);
        EXPECT_EQ(BorrowRecordOf(hOther).lfHeight, -12);
    }
    // The pass deleted what it made, never the caller's font, which is selected again.
    EXPECT_FALSE(BorrowIsFont(hUnderlined));
    EXPECT_FALSE(BorrowIsFont(hTurned));
    EXPECT_TRUE(BorrowIsFont(surface.m_hFont));
    EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
    EXPECT_EQ(BorrowRecordOf(surface.m_hFont).lfHeight, -20);
    // The caller's font still draws: a word in it darkens pixels.
    RECT rc = { 0, 0, 200, 100 };
    ::DrawTextA(surface.m_hDC, "Wort", -1, &rc, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(surface.Count(RGB(255, 255, 255), rc, true), 0);
    EXPECT_LT(surface.Count(RGB(255, 255, 255), rc, true), 200 * 100);
}

TEST(RichFontBorrow, WithoutKeptFontsAStateMakesItsOwnCopy)
{
    RichDocTextSurface surface;
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    CExtRichStyleDescription style;
    style.m_font.SetFromHandle(surface.m_hFont);
    const bool bOld = CRichFontPassScope::s_bKeepFonts;
    CRichFontPassScope::s_bKeepFonts = false;
    HGDIOBJ hOwn = nullptr;
    {
        CRichFontPassScope pass;
        CTextStateScope state(pDC, style, 0, false);
        hOwn = ::GetCurrentObject(surface.m_hDC, OBJ_FONT);
        EXPECT_TRUE(state.m_bOwnFont);
        EXPECT_NE(hOwn, surface.m_hFont);
        EXPECT_EQ(BorrowRecordOf(hOwn).lfHeight, -20);
    }
    CRichFontPassScope::s_bKeepFonts = bOld;
    EXPECT_FALSE(BorrowIsFont(hOwn));
    EXPECT_TRUE(BorrowIsFont(surface.m_hFont));
    EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
}

// A plain label and an HTML document in the DC's font painted inside one pass and by a pass
// that makes a font per text state: the same pixels, and the caller's font survives both.
TEST(RichFontBorrow, DocumentsInTheCallersFontPaintAsWithCopies)
{
    const char* arrTexts[] = { "Kanal 7", "<html><body>Kanal <b>fett</b> und <u>unter</u></body></html>" };
    for (const char* strText : arrTexts) {
        SCOPED_TRACE(strText);
        const bool bHtml = strText[0] == '<';
        RichDocTextSurface kept(240, 40), own(240, 40);
        const bool bOld = CRichFontPassScope::s_bKeepFonts;
        for (RichDocTextSurface* pSurface : { &kept, &own }) {
            CRichFontPassScope::s_bKeepFonts = pSurface == &kept;
            CDC* pDC = CDC::FromHandle(pSurface->m_hDC);
            const RECT rc = { 0, 0, 240, 40 };
            const POINT ptNone = { 0, 0 };
            CRichFontPassScope pass;
            CExtRichContentLayout layout(nullptr, bHtml ? __EXT_RICH_TEXT_HTML : __EXT_RICH_TEXT_PLAIN, 0);
            layout.ParseText(strText, bHtml ? __EXT_RICH_TEXT_HTML : __EXT_RICH_TEXT_PLAIN,
                             DT_SINGLELINE | DT_NOCLIP, 0, true);
            ASSERT_NE(layout.GetRoot(), nullptr);
            CExtRichStyleDescription style;
            style.m_font.SetFromHandle(pSurface->m_hFont);
            layout.GetRoot()->Prepare(pDC, &style, rc);
            layout.LayoutDocument(pDC, rc);
            layout.GetRoot()->PaintDocument(pDC, &rc, &ptNone);
            EXPECT_EQ(::GetCurrentObject(pSurface->m_hDC, OBJ_FONT), pSurface->m_hFont);
        }
        CRichFontPassScope::s_bKeepFonts = bOld;
        EXPECT_TRUE(BorrowIsFont(kept.m_hFont));
        int nDark = 0, nDiffer = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 240; ++x) {
                nDark += kept.Pixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
                nDiffer += kept.Pixel(x, y) != own.Pixel(x, y) ? 1 : 0;
            }
        EXPECT_GT(nDark, 40);
        EXPECT_EQ(nDiffer, 0);
    }
}

TEST(RichFontBorrow, APassReadsTheRecordOfEachFontAskedAbout)
{
    const LOGFONTA lf12 = BorrowRecord(-12), lf30 = BorrowRecord(-30);
    HFONT h12 = ::CreateFontIndirectA(&lf12), h30 = ::CreateFontIndirectA(&lf30);
    {
        CRichFontPassScope pass;
        const HFONT arrAsked[] = { h12, h30, h30, h12, h30 };
        for (HFONT h : arrAsked) {
            LOGFONTA lf = {};
            EXPECT_EQ(CRichFontPassScope::GetFontRecord(h, lf), static_cast<int>(sizeof(LOGFONTA)));
            EXPECT_EQ(lf.lfHeight, h == h12 ? -12 : -30);
            EXPECT_STREQ(lf.lfFaceName, "Tahoma");
        }
        // Not a font: nothing read.
        LOGFONTA lf = {};
        EXPECT_EQ(CRichFontPassScope::GetFontRecord(nullptr, lf), 0);
    }
    // Outside a pass the record is read each time.
    LOGFONTA lf = {};
    EXPECT_EQ(CRichFontPassScope::GetFontRecord(h30, lf), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(lf.lfHeight, -30);
    ::DeleteObject(h12);
    ::DeleteObject(h30);
}

// The outermost text states of one pass follow one another on the same DC (styles, layout,
// painting): each must find its own font selected while it lasts and give the DC back in the
// caller's font, whichever state came before it. After the pass, a font the caller selects
// instead is the one the next pass finds.
TEST(RichFontBorrow, OutermostStatesInTurnEachHaveTheirFont)
{
    struct Step
    {
        int nHeight;        // the record's height: -20 is the caller's font
        bool bUnderline;
    };
    struct Case
    {
        const char* strName;
        Step arrSteps[3];
    };
    const Case arrCases[] = {
        { "caller thrice", { { -20, false }, { -20, false }, { -20, false } } },
        { "other, caller, other", { { -12, false }, { -20, false }, { -12, false } } },
        { "underlined, caller, underlined", { { -20, true }, { -20, false }, { -20, true } } },
        { "other twice, then caller", { { -12, false }, { -12, false }, { -20, false } } },
        { "caller, underlined other, caller", { { -20, false }, { -12, true }, { -20, false } } },
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.strName);
        RichDocTextSurface surface;    // Tahoma, 20 pixels, selected into its DC
        CDC* pDC = CDC::FromHandle(surface.m_hDC);
        CRichFontPassScope pass;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const Step& step = c.arrSteps[i];
            CExtRichStyleDescription style;
            if (step.nHeight == -20)
                style.m_font.SetFromHandle(surface.m_hFont);
            else
                style.m_font.m_lf = BorrowRecord(step.nHeight);
            {
                CTextStateScope state(pDC, style, 0, step.bUnderline);
                HGDIOBJ hIn = ::GetCurrentObject(surface.m_hDC, OBJ_FONT);
                ASSERT_TRUE(BorrowIsFont(hIn));
                EXPECT_EQ(BorrowRecordOf(hIn).lfHeight, step.nHeight);
                EXPECT_EQ(BorrowRecordOf(hIn).lfUnderline, step.bUnderline ? 1 : 0);
                EXPECT_EQ(hIn == surface.m_hFont, step.nHeight == -20 && !step.bUnderline);
            }
            EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
        }
    }

    // Between two passes the caller selects another font.
    RichDocTextSurface surface;
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    CExtRichStyleDescription styleCaller;
    styleCaller.m_font.SetFromHandle(surface.m_hFont);
    {
        CRichFontPassScope pass;
        CTextStateScope state(pDC, styleCaller, 0, false);
        EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), surface.m_hFont);
    }
    const LOGFONTA lf12 = BorrowRecord(-12);
    HFONT h12 = ::CreateFontIndirectA(&lf12);
    HGDIOBJ hPrevious = ::SelectObject(surface.m_hDC, h12);
    {
        CRichFontPassScope pass;
        {
            CTextStateScope state(pDC, styleCaller, 0, false);
            HGDIOBJ hIn = ::GetCurrentObject(surface.m_hDC, OBJ_FONT);
            EXPECT_NE(hIn, h12);
            EXPECT_EQ(BorrowRecordOf(hIn).lfHeight, -20);
        }
        EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), h12);
        {
            CTextStateScope state(pDC, styleCaller, 0, false);
            EXPECT_EQ(BorrowRecordOf(::GetCurrentObject(surface.m_hDC, OBJ_FONT)).lfHeight, -20);
        }
        EXPECT_EQ(::GetCurrentObject(surface.m_hDC, OBJ_FONT), h12);
    }
    ::SelectObject(surface.m_hDC, hPrevious);
    ::DeleteObject(h12);
}

// Text states nested in one another, some for the same style as a state around them: each
// has its font, underline, turn and text colour while it lasts, and when it ends the DC is as
// the state around it left it. A state may also be closed before the next one opens.
TEST(RichFontBorrow, NestedStatesOfTheSameStyleKeepTheDcAsTheirOuterLeftIt)
{
    struct Level
    {
        char chStyle;       // 'S': 20 px, red text; 'T': 12 px, blue text; 'R': another style
                            // object valued as S; 'G': S with green text; 'Y': S on yellow
        bool bUnderline;
        int nAngle;
        bool bClosedBeforeNext;    // ends before the next level opens (a sibling, not a child)
    };
    struct Case
    {
        const char* strName;
        std::vector<Level> arrLevels;
    };
    const Case arrCases[] = {
        { "S in S", { { 'S', false, 0, false }, { 'S', false, 0, false } } },
        { "S in S in S", { { 'S', false, 0, false }, { 'S', false, 0, false }, { 'S', false, 0, false } } },
        { "S in T in S", { { 'S', false, 0, false }, { 'T', false, 0, false }, { 'S', false, 0, false } } },
        { "S after T in S", { { 'S', false, 0, false }, { 'T', false, 0, true }, { 'S', false, 0, false } } },
        { "S in S underlined", { { 'S', true, 0, false }, { 'S', false, 0, false } } },
        { "underlined S in S", { { 'S', false, 0, false }, { 'S', true, 0, false } } },
        { "turned S in S", { { 'S', false, 0, false }, { 'S', false, 90, false } } },
        { "S in turned S", { { 'S', false, 90, false }, { 'S', false, 0, false }, { 'S', false, 90, false } } },
        { "T in S in T", { { 'T', false, 0, false }, { 'S', false, 0, false }, { 'T', false, 0, false } } },
        { "R in S in R", { { 'R', false, 0, false }, { 'S', false, 0, false }, { 'R', false, 0, false } } },
        { "G in S in G", { { 'G', false, 0, false }, { 'S', false, 0, false }, { 'G', false, 0, false } } },
        { "S in G in S", { { 'S', false, 0, false }, { 'G', false, 0, false }, { 'S', false, 0, false } } },
        { "Y in S in Y", { { 'Y', false, 0, false }, { 'S', false, 0, false }, { 'Y', false, 0, false } } },
        { "S in Y in S", { { 'S', false, 0, false }, { 'Y', false, 0, false }, { 'S', false, 0, false } } },
        { "turned R in S", { { 'S', false, 0, false }, { 'R', false, 90, false } } },
    };
    RichDocTextSurface surface;    // Tahoma, 20 pixels, black text
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    CExtRichStyleDescription styleS, styleT;
    styleS.m_font.SetFromHandle(surface.m_hFont);
    styleS.m_clrText = RGB(255, 0, 0);
    styleT.m_font.m_lf = BorrowRecord(-12);
    styleT.m_clrText = RGB(0, 0, 255);
    CExtRichStyleDescription styleR, styleG, styleY;
    styleR.m_font.SetFromHandle(surface.m_hFont);
    styleR.m_clrText = RGB(255, 0, 0);
    styleG.m_font.SetFromHandle(surface.m_hFont);
    styleG.m_clrText = RGB(0, 255, 0);
    styleY.m_font.SetFromHandle(surface.m_hFont);
    styleY.m_clrText = RGB(255, 0, 0);
    styleY.m_nBackgroundColorMode = 1;
    styleY.m_clrBackground = RGB(255, 255, 0);
    struct Seen
    {
        LONG nHeight;
        BYTE nUnderline;
        LONG nEscapement;
        COLORREF clrText;
        int nBkMode;
        COLORREF clrBk;     // looked at when opaque
    };
    auto seenNow = [&] {
        const LOGFONTA lf = BorrowRecordOf(::GetCurrentObject(surface.m_hDC, OBJ_FONT));
        return Seen{ lf.lfHeight, lf.lfUnderline, lf.lfEscapement, ::GetTextColor(surface.m_hDC),
                     ::GetBkMode(surface.m_hDC), ::GetBkColor(surface.m_hDC) };
    };
    auto expect = [](const Seen& seen, const Seen& want) {
        EXPECT_EQ(seen.nHeight, want.nHeight);
        EXPECT_EQ(seen.nUnderline, want.nUnderline);
        EXPECT_EQ(seen.nEscapement, want.nEscapement);
        EXPECT_EQ(seen.clrText, want.clrText);
        EXPECT_EQ(seen.nBkMode, want.nBkMode);
        if (want.nBkMode == OPAQUE) {
            EXPECT_EQ(seen.clrBk, want.clrBk);
        }
    };
    ::SetBkMode(surface.m_hDC, OPAQUE);
    ::SetBkColor(surface.m_hDC, RGB(255, 255, 255));
    const Seen seenCaller = { -20, 0, 0, RGB(0, 0, 0), OPAQUE, RGB(255, 255, 255) };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.strName);
        CRichFontPassScope pass;
        std::function<void(size_t, const Seen&)> open = [&](size_t i, const Seen& seenOuter) {
            if (i == c.arrLevels.size())
                return;
            SCOPED_TRACE(i);
            const Level& level = c.arrLevels[i];
            const char ch = level.chStyle;
            const CExtRichStyleDescription& style = ch == 'S' ? styleS : ch == 'T' ? styleT : ch == 'R' ? styleR
                                                    : ch == 'G' ? styleG : styleY;
            // Text without a background of its own is drawn transparent.
            const Seen want = { ch == 'T' ? -12 : -20, static_cast<BYTE>(level.bUnderline ? 1 : 0),
                                level.nAngle == 90 ? 2700 : 0,
                                ch == 'T' ? RGB(0, 0, 255) : ch == 'G' ? RGB(0, 255, 0) : RGB(255, 0, 0),
                                ch == 'Y' ? OPAQUE : TRANSPARENT, RGB(255, 255, 0) };
            {
                CTextStateScope state(pDC, style, level.nAngle, level.bUnderline);
                expect(seenNow(), want);
                TEXTMETRICA tmNow = {};
                ::GetTextMetricsA(surface.m_hDC, &tmNow);
                EXPECT_EQ(state.m_tm.tmHeight, tmNow.tmHeight);
                EXPECT_EQ(state.m_tm.tmAscent, tmNow.tmAscent);
                if (!level.bClosedBeforeNext)
                    open(i + 1, want);
                expect(seenNow(), want);
            }
            expect(seenNow(), seenOuter);
            if (level.bClosedBeforeNext)
                open(i + 1, seenOuter);
        };
        open(0, seenCaller);
        expect(seenNow(), seenCaller);
    }
}
