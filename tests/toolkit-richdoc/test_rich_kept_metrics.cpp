// The metrics a text state reads for a kept font are the system's for the font selected in
// the DC, also when an earlier pass read the metrics of the same or of a similar font on
// another DC: metrics kept from one pass to the next stand only for the very same font record
// on a display device without a scaling mapping or world transform.
#include "ExtRichDrawText.h"
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// How the DC of a case maps its coordinates. The font is realised in the scaled size and its
// metrics are given back in logical units, rounded: at 1.3 Tahoma of 20 pixels comes back a
// pixel lower than without the scaling.
enum class KeptMetricsMapping
{
    None,          // MM_TEXT
    Anisotropic,   // thirteen device pixels for ten logical units
    World,         // GM_ADVANCED, a world transform that scales by 1.3
};

void KeptMetricsSetMapping(HDC hDC, KeptMetricsMapping mapping)
{
    switch (mapping) {
    case KeptMetricsMapping::None:
        break;
    case KeptMetricsMapping::Anisotropic:
        ::SetMapMode(hDC, MM_ANISOTROPIC);
        ::SetWindowExtEx(hDC, 10, 10, nullptr);
        ::SetViewportExtEx(hDC, 13, 13, nullptr);
        break;
    case KeptMetricsMapping::World: {
        ::SetGraphicsMode(hDC, GM_ADVANCED);
        const XFORM xf = { 1.3f, 0.0f, 0.0f, 1.3f, 0.0f, 0.0f };
        ::SetWorldTransform(hDC, &xf);
        break;
    }
    }
}

void KeptMetricsExpectEqual(const TEXTMETRICA& tm, const TEXTMETRICA& tmSystem)
{
    EXPECT_EQ(tm.tmHeight, tmSystem.tmHeight);
    EXPECT_EQ(tm.tmAscent, tmSystem.tmAscent);
    EXPECT_EQ(tm.tmDescent, tmSystem.tmDescent);
    EXPECT_EQ(tm.tmInternalLeading, tmSystem.tmInternalLeading);
    EXPECT_EQ(tm.tmExternalLeading, tmSystem.tmExternalLeading);
    EXPECT_EQ(tm.tmAveCharWidth, tmSystem.tmAveCharWidth);
    EXPECT_EQ(tm.tmMaxCharWidth, tmSystem.tmMaxCharWidth);
    EXPECT_EQ(tm.tmWeight, tmSystem.tmWeight);
    EXPECT_EQ(tm.tmOverhang, tmSystem.tmOverhang);
    EXPECT_EQ(tm.tmItalic, tmSystem.tmItalic);
    EXPECT_EQ(tm.tmCharSet, tmSystem.tmCharSet);
    EXPECT_EQ(tm.tmPitchAndFamily, tmSystem.tmPitchAndFamily);
}

} // namespace

TEST(RichKeptMetrics, TextStatesReadTheSystemsMetricsAfterEarlierPassesOnOtherDCs)
{
    struct Case
    {
        const char* strName;
        LONG nHeight;
        LONG nWeight;
        BYTE nCharSet;
        KeptMetricsMapping mapping;
    };
    // The first pass of each case reads Tahoma 20 pixels, normal weight, on an MM_TEXT DC.
    const Case arrCases[] = {
        { "the same font on another DC", -20, FW_NORMAL, DEFAULT_CHARSET, KeptMetricsMapping::None },
        { "another height", -13, FW_NORMAL, DEFAULT_CHARSET, KeptMetricsMapping::None },
        { "bold", -20, FW_BOLD, DEFAULT_CHARSET, KeptMetricsMapping::None },
        { "symbol character set", -20, FW_NORMAL, SYMBOL_CHARSET, KeptMetricsMapping::None },
        { "scaling mapping", -20, FW_NORMAL, DEFAULT_CHARSET, KeptMetricsMapping::Anisotropic },
        { "world transform", -20, FW_NORMAL, DEFAULT_CHARSET, KeptMetricsMapping::World },
    };
    for (const Case& c : arrCases) {
        SCOPED_TRACE(c.strName);
        // Read once before and once after the case on the first DC: what a pass keeps from
        // the case must not stand for the first font either.
        for (int nRound = 0; nRound < 2; ++nRound) {
            SCOPED_TRACE(nRound);
            RichDocTextSurface first;
            {
                CRichFontPassScope pass;
                CExtRichStyleDescription style;
                style.m_font.SetFromHandle(first.m_hFont);
                CTextStateScope state(CDC::FromHandle(first.m_hDC), style, 0, false);
                TEXTMETRICA tmSystem = {};
                ASSERT_TRUE(::GetTextMetricsA(first.m_hDC, &tmSystem));
                KeptMetricsExpectEqual(state.m_tm, tmSystem);
            }
            if (nRound == 1)
                break;
            RichDocTextSurface surface;
            LOGFONTA lf = {};
            ::GetObjectA(surface.m_hFont, sizeof(lf), &lf);
            lf.lfHeight = c.nHeight;
            lf.lfWeight = c.nWeight;
            lf.lfCharSet = c.nCharSet;
            HFONT hFont = ::CreateFontIndirectA(&lf);
            ASSERT_NE(hFont, nullptr);
            const HGDIOBJ hOld = ::SelectObject(surface.m_hDC, hFont);
            KeptMetricsSetMapping(surface.m_hDC, c.mapping);
            TEXTMETRICA tmSystem = {};
            ASSERT_TRUE(::GetTextMetricsA(surface.m_hDC, &tmSystem));
            {
                CRichFontPassScope pass;
                CExtRichStyleDescription style;
                style.m_font.SetFromHandle(hFont);
                CTextStateScope state(CDC::FromHandle(surface.m_hDC), style, 0, false);
                KeptMetricsExpectEqual(state.m_tm, tmSystem);
            }
            {
                // A second pass on the same DC, after the first one kept what it could.
                CRichFontPassScope pass;
                CExtRichStyleDescription style;
                style.m_font.SetFromHandle(hFont);
                CTextStateScope state(CDC::FromHandle(surface.m_hDC), style, 0, false);
                KeptMetricsExpectEqual(state.m_tm, tmSystem);
            }
            ::SelectObject(surface.m_hDC, hOld);
            ::DeleteObject(hFont);
        }
    }
}

// A font deleted and another made in its place (the system may hand out the same handle
// again): a label drawn in the new font is laid out in the new font's line height.
TEST(RichKeptMetrics, AFontMadeAfterAnotherWasDeletedGetsItsOwnLineHeight)
{
    const LONG arrHeights[] = { -20, -11, -27, -20 };
    RichDocTextSurface surface(300, 100);
    LOGFONTA lf = {};
    ::GetObjectA(surface.m_hFont, sizeof(lf), &lf);
    for (LONG nHeight : arrHeights) {
        SCOPED_TRACE(nHeight);
        lf.lfHeight = nHeight;
        HFONT hFont = ::CreateFontIndirectA(&lf);
        ASSERT_NE(hFont, nullptr);
        const HGDIOBJ hOld = ::SelectObject(surface.m_hDC, hFont);
        RECT rc = { 0, 0, 0, 0 };
        const int nResult = RichDrawTextAuto(surface.m_hDC, "Kanal 12", -1, &rc, DT_SINGLELINE | DT_CALCRECT);
        RECT rcSystem = { 0, 0, 0, 0 };
        const int nSystem = ::DrawTextA(surface.m_hDC, "Kanal 12", -1, &rcSystem, DT_SINGLELINE | DT_CALCRECT);
        EXPECT_EQ(nResult, nSystem);
        EXPECT_EQ(rc.bottom - rc.top, rcSystem.bottom - rcSystem.top);
        EXPECT_EQ(rc.right - rc.left, rcSystem.right - rcSystem.left);
        ::SelectObject(surface.m_hDC, hOld);
        ::DeleteObject(hFont);
    }
}
