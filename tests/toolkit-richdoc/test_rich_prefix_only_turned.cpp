// The underline of a mnemonic drawn alone (DT_PREFIXONLY) by a layout of a class of its own,
// which paints each run by itself: at every angle one pixel-wide line along the mnemonic
// run's rectangle, on the side under the turned glyphs, set in by the font's external
// leading. The places are worked out here from the run's rectangle and the test's own
// reading of the font's metrics.
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PrefixOnlyLayout : public CExtRichContentLayout
{
public:
    explicit PrefixOnlyLayout(int nAngle) : CExtRichContentLayout(nullptr, __EXT_RICH_TEXT_PLAIN, nAngle) {}
};

CExtRichContentItem* PrefixOnlyMnemonicRun(CExtRichContentItem* pItem)
{
    if (pItem->m_nKind == CExtRichContentItem::__RCI_TEXT && pItem->HasMnemonicPrefix())
        return pItem;
    for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;)
        if (CExtRichContentItem* p = PrefixOnlyMnemonicRun(pItem->m_listChildren.GetNext(pos)))
            return p;
    return nullptr;
}

// A font with external leading, so that the lines are set in by it; the surface's own when
// none of these has any.
HFONT PrefixOnlyLeadingFont(HDC hDC, HFONT hFallback)
{
    for (const char* strFace : { "Tahoma", "Arial", "Times New Roman", "Courier New", "Verdana" })
        for (int nHeight = -14; nHeight >= -40; nHeight -= 2) {
            LOGFONTA lf = {};
            lf.lfHeight = nHeight;
            lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
            HFONT hFont = ::CreateFontIndirectA(&lf);
            HGDIOBJ hOld = ::SelectObject(hDC, hFont);
            TEXTMETRICA tm = {};
            ::GetTextMetricsA(hDC, &tm);
            ::SelectObject(hDC, hOld);
            if (tm.tmExternalLeading > 0)
                return hFont;
            ::DeleteObject(hFont);
        }
    return hFallback;
}

} // namespace

TEST(RichPrefixOnlyTurned, UnderlineWhereTheAngleTakesIt)
{
    for (int nAngle : { 0, 90, 180, 270 }) {
        SCOPED_TRACE(nAngle);
        RichDocTextSurface surface(200, 200);
        CDC* pDC = CDC::FromHandle(surface.m_hDC);
        HFONT hFont = PrefixOnlyLeadingFont(surface.m_hDC, surface.m_hFont);
        HGDIOBJ hOld = ::SelectObject(surface.m_hDC, hFont);
        TEXTMETRICA tm = {};
        ::GetTextMetricsA(surface.m_hDC, &tm);
        ::SelectObject(surface.m_hDC, hOld);
        const int u = tm.tmExternalLeading;
        if (nAngle == 0)
            RecordProperty("ExternalLeading", u);
        // A turned layout's runs lie on the negative side of its origin: the origin goes to
        // the surface's middle.
        ::SetViewportOrgEx(surface.m_hDC, 100, 100, nullptr);
        const RECT rc = { -100, -100, 100, 100 };
        const POINT ptNone = { 0, 0 };
        CRichFontPassScope pass;
        PrefixOnlyLayout layout(nAngle);
        layout.ParseText("Ka&nal", __EXT_RICH_TEXT_PLAIN, DT_SINGLELINE | DT_NOCLIP | DT_PREFIXONLY, 0, true);
        ASSERT_NE(layout.GetRoot(), nullptr);
        CExtRichStyleDescription style;
        style.m_font.SetFromHandle(hFont);
        layout.GetRoot()->Prepare(pDC, &style, rc);
        layout.LayoutDocument(pDC, rc);
        layout.GetRoot()->PaintDocument(pDC, &rc, &ptNone);
        const CExtRichContentItem* pRun = PrefixOnlyMnemonicRun(layout.GetRoot());
        ASSERT_NE(pRun, nullptr);
        const RECT R = pRun->m_rcItem;
        ASSERT_FALSE(::IsRectEmpty(&R));
        // The line: a column for the upright angles' turned texts, a row for 0 and 180; the
        // end point is not drawn.
        RECT rcLine;
        switch (nAngle) {
        case 90: rcLine = { R.left + u + 1, R.top, R.left + u + 2, R.bottom }; break;
        case 180: rcLine = { R.left, R.top + u, R.right, R.top + u + 1 }; break;
        case 270: rcLine = { R.right - u - 2, R.top, R.right - u - 1, R.bottom }; break;
        default: rcLine = { R.left, R.bottom - u - 1, R.right, R.bottom - u }; break;
        }
        ::OffsetRect(&rcLine, 100, 100);
        const int nLine = (rcLine.right - rcLine.left) * (rcLine.bottom - rcLine.top);
        EXPECT_EQ(nLine, surface.Count(RGB(0, 0, 0), rcLine, true));
        EXPECT_EQ(0, surface.Count(RGB(0, 0, 0), rcLine, false));
        EXPECT_EQ(nLine, surface.NonWhite());
        if (hFont != surface.m_hFont)
            ::DeleteObject(hFont);
    }
}
