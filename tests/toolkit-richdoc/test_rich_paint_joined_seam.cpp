// A long line of words of one element followed on the same line by an element of another
// font and colour: the words go out together, and the next element's glyphs must still stand
// at the rectangle the layout gave it (the rectangle hit testing answers for), not where the
// joined words happen to end. Oracles: the system's extent of the words' text, and the
// test's own TextOutA calls (the words in one call at the paragraph's corner, the bold word
// with a bold font at its place, the last word after it).
#include "richdoc_test_util.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// 120 words of one to three letters and a blank after each.
std::string SeamWords()
{
    std::string s;
    for (int i = 0; i < 120; ++i) {
        s += static_cast<char>('a' + i % 26);
        if (i % 3 != 0)
            s += static_cast<char>('A' + (i * 7) % 26);
        if (i % 5 == 4)
            s += static_cast<char>('0' + i % 10);
        s += ' ';
    }
    return s;
}

int SeamExtent(HDC hDC, const std::string& s)
{
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, s.c_str(), static_cast<int>(s.size()), &size);
    return size.cx;
}

// The rightmost column holding a pixel of the colour, -1 when none.
int SeamRightmost(const RichDocTextSurface& s, COLORREF clr)
{
    for (int x = s.m_cx - 1; x >= 0; --x)
        for (int y = 0; y < s.m_cy; ++y)
            if (s.Pixel(x, y) == clr)
                return x;
    return -1;
}

} // namespace

TEST(RichPaintJoinedSeam, ElementAfterALongLineStandsAtItsRectangle)
{
    const std::string strWords = SeamWords();
    const COLORREF kWords = RGB(0, 0, 0), kBold = RGB(255, 0, 0);
    const int cx = 3600, cy = 40;
    RichDocTextSurface surface(cx, cy), expected(cx, cy);
    ASSERT_LT(SeamExtent(expected.m_hDC, strWords) + 200, cx);
    CDC* pDC = CDC::FromHandle(surface.m_hDC);
    CExtRichContentLayout layout(nullptr, 0, 0);
    const std::string strDoc = "<html><head><style>html, body, p { margin: 0; padding: 0 }</style></head><body>"
                               "<p id=\"p\" style=\"white-space: nowrap; color: #000000\">"
                               + strWords + "<b id=\"b\" style=\"color: #ff0000\">xW</b> y</p></body></html>";
    ASSERT_TRUE(layout.ParseHtml(strDoc.c_str(), true) || layout.GetRoot() != nullptr);
    const RECT rcTarget = { 0, 0, cx, cy };
    layout.LayoutPass(pDC, &rcTarget);
    const POINT ptNone = { 0, 0 };
    layout.Paint(pDC, &rcTarget, &ptNone);
    const CExtRichContentItem* pPara = layout.FindId("p");
    CExtRichContentItem* pBold = layout.FindId("b");
    ASSERT_NE(pPara, nullptr);
    ASSERT_NE(pBold, nullptr);
    // The bold word's run: the element's text child.
    CExtRichContentItem* pBoldWord = nullptr;
    for (POSITION pos = pBold->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = pBold->m_listChildren.GetNext(pos);
        if (p->m_nKind == CExtRichContentItem::__RCI_TEXT && pBoldWord == nullptr)
            pBoldWord = p;
    }
    ASSERT_NE(pBoldWord, nullptr);
    const RECT rcBold = pBoldWord->m_rcItem;
    const int x0 = pPara->m_rcItem.left, y0 = pPara->m_rcItem.top;

    // The layout puts the bold element where the system's extent of the words ends.
    EXPECT_EQ(rcBold.left, x0 + SeamExtent(expected.m_hDC, strWords));

    // The point in the bold word's middle answers that run and its element.
    const POINT ptMiddle = { (rcBold.left + rcBold.right) / 2, (rcBold.top + rcBold.bottom) / 2 };
    CExtRichContentHitTestInfo info(ptMiddle);
    ASSERT_TRUE(layout.GetRoot()->HitTestItem(info, layout.GetRoot()));
    bool bBoldHit = false, bWordHit = false;
    for (POSITION pos = info.m_listHits.GetHeadPosition(); pos != nullptr;) {
        const CExtRichContentItem* p = info.m_listHits.GetNext(pos).m_pItem;
        bBoldHit = bBoldHit || p == pBold;
        bWordHit = bWordHit || p == pBoldWord;
    }
    EXPECT_TRUE(bBoldHit);
    EXPECT_TRUE(bWordHit);

    // The words' ink ends before the bold rectangle; the bold ink lies within it.
    const int nWordsRight = SeamRightmost(surface, kWords);
    ASSERT_GT(nWordsRight, 0);
    LOGFONTA lf = {};
    ::GetObjectA(expected.m_hFont, sizeof(lf), &lf);
    lf.lfWeight = FW_BOLD;
    HFONT hBold = ::CreateFontIndirectA(&lf);
    HGDIOBJ hOld = ::SelectObject(expected.m_hDC, hBold);
    const int cxBold = SeamExtent(expected.m_hDC, "xW");
    ::SelectObject(expected.m_hDC, hOld);
    // The last word "y" is black too: only the words before the bold element count here.
    int nBeforeBold = -1;
    for (int x = 0; x < rcBold.left + cxBold / 2; ++x)
        for (int y = 0; y < cy; ++y)
            if (surface.Pixel(x, y) == kWords)
                nBeforeBold = x;
    EXPECT_LT(nBeforeBold, rcBold.left);
    const int nBoldRight = SeamRightmost(surface, kBold);
    EXPECT_GE(nBoldRight, rcBold.left);
    EXPECT_LT(nBoldRight, rcBold.right);

    // The whole line against the test's own calls.
    ::SetBkMode(expected.m_hDC, TRANSPARENT);
    ::SetTextColor(expected.m_hDC, kWords);
    ::TextOutA(expected.m_hDC, x0, y0, strWords.c_str(), static_cast<int>(strWords.size()));
    hOld = ::SelectObject(expected.m_hDC, hBold);
    ::SetTextColor(expected.m_hDC, kBold);
    ::TextOutA(expected.m_hDC, rcBold.left, rcBold.top, "xW", 2);
    ::SelectObject(expected.m_hDC, hOld);
    ::SetTextColor(expected.m_hDC, kWords);
    ::TextOutA(expected.m_hDC, rcBold.left + cxBold + SeamExtent(expected.m_hDC, " "), y0, "y", 1);
    ::DeleteObject(hBold);
    int nDiffer = 0, nFirst = -1;
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (surface.Pixel(x, y) != expected.Pixel(x, y) && nDiffer++ == 0)
                nFirst = x;
    EXPECT_EQ(nDiffer, 0) << "first in column " << nFirst;
    EXPECT_EQ(nWordsRight, SeamRightmost(expected, kWords));
}
