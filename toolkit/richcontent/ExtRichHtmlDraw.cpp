// Drawing an HTML text: the document of one call parsed, laid out in the rectangle, aligned
// and painted (or measured).
#include "ExtRichDrawText.h"
#include "ExtRichContentLayout.h"
#include "ExtRichLayoutFlow.h"

#include <cstring>
#include <memory>
#include <new>

// The plain engine's off-screen pass: the drawing goes into a copy of the part of the
// rectangle the DC can show, which is then copied back.
int RichDrawThroughOffscreen(HDC hDC, const RECT& rcTarget, int (*pfnDraw)(HDC, void*), void* pData);
// The caller's rectangle widened to 32767 pixels along an empty extent, or the clip box.
CRect RichWorkingRect(HDC hDC, const RECT* pRect);

namespace {

const UINT HTML_ELLIPSIS_FLAGS = DT_PATH_ELLIPSIS | DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;

// Which extents of the caller's rectangle were empty (1 the width, 2 the height), for the call
// that draws through the off-screen copy of the widened rectangle: it lays out as the caller's
// call would have. One a thread, as the off-screen surface is.
thread_local UINT g_nHtmlDrawWidened = 0;

struct HtmlDrawCall
{
    int nAngle;
    LPCSTR strText;
    int nTextLength;
    RECT rc;
    UINT nDrawTextFlags;
    UINT nRichFlags;
    HWND hWndTheme;
    LPCWSTR strThemeClassList;
    DWORD dwThemeOpenFlags;
    int nThemePartID;
    int nThemeStateID;
    const DTTOPTS* pThemeTextOptions;
    const DRAWSTATETEXTDATA* pDisabledTextData;
};

int HtmlDrawOffscreenCall(HDC hDC, void* pData)
{
    HtmlDrawCall& c = *static_cast<HtmlDrawCall*>(pData);
    RECT rc = c.rc;
    return HtmlDrawText(c.nAngle, hDC, c.strText, c.nTextLength, &rc, c.nDrawTextFlags | DT_NOCLIP,
                        c.nRichFlags, c.hWndTheme, c.strThemeClassList, c.dwThemeOpenFlags,
                        c.nThemePartID, c.nThemeStateID, c.pThemeTextOptions, c.pDisabledTextData);
}

} // namespace

// Moves the content rectangle M (laid out as C) within R for the flags and the angle; the
// answer is the shift of the content. Without bHorizontal the content keeps its place along
// the lines (the plain engine aligns its lines through the paragraph's text alignment).
POINT HtmlAlignShift(int nAngle, const CRect& R, const CRect& C, UINT nFlags, bool bVertical,
                     bool bHorizontal)
{
    CRect M = C;
    const bool bVCenter = bVertical && (nFlags & DT_VCENTER) != 0;
    const bool bBottom = bVertical && !bVCenter && (nFlags & DT_BOTTOM) != 0;
    const bool bCenter = (nFlags & DT_CENTER) != 0;
    const bool bRight = !bCenter && (nFlags & DT_RIGHT) != 0;
    int dx = 0, dy = 0;
    switch (nAngle) {
    case 90:
        dx = bVCenter ? -((R.Width() - M.Width()) / 2) : bBottom ? R.left - M.left : R.right - M.right;
        dy = bCenter ? (R.Height() - M.Height()) / 2 : bRight ? R.bottom - M.bottom : R.top - M.top;
        if (!bVertical)
            dx = 0;
        if (!bHorizontal)
            dy = 0;
        M.OffsetRect(dx, dy);
        if (M.right > C.right)
            M.OffsetRect(C.right - M.right, 0);
        if (M.top < C.top)
            M.OffsetRect(0, C.top - M.top);
        return POINT{ M.right - C.right, M.top - C.top };
    case 180:
        dy = bVCenter ? -((R.Height() - M.Height()) / 2) : bBottom ? R.top - M.top : R.bottom - M.bottom;
        dx = bCenter ? -((R.Width() - M.Width()) / 2) : bRight ? R.left - M.left : R.right - M.right;
        if (!bVertical)
            dy = 0;
        if (!bHorizontal)
            dx = 0;
        M.OffsetRect(dx, dy);
        if (M.right > C.right)
            M.OffsetRect(C.right - M.right, 0);
        if (M.bottom > C.bottom)
            M.OffsetRect(0, C.bottom - M.bottom);
        return POINT{ M.right - C.right, M.bottom - C.bottom };
    case 270:
        dx = bVCenter ? (R.Width() - M.Width()) / 2 : bBottom ? R.right - M.right : R.left - M.left;
        dy = bCenter ? -((R.Height() - M.Height()) / 2) : bRight ? R.top - M.top : R.bottom - M.bottom;
        if (!bVertical)
            dx = 0;
        if (!bHorizontal)
            dy = 0;
        M.OffsetRect(dx, dy);
        if (M.left < C.left)
            M.OffsetRect(C.left - M.left, 0);
        if (M.bottom > C.bottom)
            M.OffsetRect(0, C.bottom - M.bottom);
        return POINT{ M.left - C.left, M.bottom - C.bottom };
    default:
        dy = bVCenter ? (R.Height() - M.Height()) / 2 : bBottom ? R.bottom - M.bottom : R.top - M.top;
        dx = bCenter ? (R.Width() - M.Width()) / 2 : bRight ? R.right - M.right : R.left - M.left;
        if (!bVertical)
            dy = 0;
        if (!bHorizontal)
            dx = 0;
        M.OffsetRect(dx, dy);
        if (M.left < C.left)
            M.OffsetRect(C.left - M.left, 0);
        if (M.top < C.top)
            M.OffsetRect(0, C.top - M.top);
        return POINT{ M.left - C.left, M.top - C.top };
    }
}

// The top element is the document's first element, or the root when the text starts
// with anything else. Line breaks among its children are as wide as the font is high and
// have no height of their own; the style work done for this is thrown away again before the
// layout, so a single line's height given to the top element here lasts only as long.
void HtmlPrepareLineBreaks(CExtRichContentLayout& layout, CDC& dc, const CRect& R,
                           UINT nDrawTextFlags, UINT nRichFlags)
{
    CExtRichContentItem* pRoot = layout.GetRoot();
    if (pRoot == nullptr)
        return;
    CExtRichContentItem* pFirst =
        pRoot->m_listChildren.IsEmpty() ? nullptr : pRoot->m_listChildren.GetHead();
    CExtRichContentItem* pTop =
        pFirst != nullptr && pFirst->m_nKind == CExtRichContentItem::__RCI_ELEMENT ? pFirst : pRoot;
    const bool bSingleLine = (nDrawTextFlags & DT_SINGLELINE) != 0 || (nRichFlags & RDT_FIT_HEIGHT) != 0;
    CExtRichContentItem* pParent = pFirst != nullptr ? pFirst : pRoot;
    // Nothing else here leaves a mark on the layout: without a break the styles are not
    // worked out twice.
    bool bAnyBreak = false;
    for (POSITION pos = pParent->m_listChildren.GetHeadPosition(); pos != nullptr && !bAnyBreak;) {
        const CExtRichContentItem* p = pParent->m_listChildren.GetNext(pos);
        bAnyBreak = p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && p->m_strText == "br";
    }
    if (!bAnyBreak) {
        if (bSingleLine)
            pTop->GetOwnRule()->m_sizeExplicit.cy = R.bottom - R.top;
        return;
    }
    CExtRichStyleDescription style;
    HFONT hFont = GetDCFontHandle(dc.GetSafeHdc());
    style.m_font.SetFromHandle(hFont != nullptr ? hFont
                                                : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    layout.LinkStyleSheets();
    pRoot->Prepare(&dc, &style, R);
    if (bSingleLine)
        pTop->GetOwnRule()->m_sizeExplicit.cy = R.bottom - R.top;
    const bool bWordBreak = (nDrawTextFlags & DT_WORDBREAK) != 0;
    CExtRichContentItem* pBreak = nullptr;
    const CExtRichContentItem* pHead = pParent->m_listChildren.GetHead();
    const CExtRichContentItem* pTail = pParent->m_listChildren.GetTail();
    for (POSITION pos = pParent->m_listChildren.GetTailPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = pParent->m_listChildren.GetPrev(pos);
        if (pChild->m_nKind == CExtRichContentItem::__RCI_ELEMENT && pChild->m_strText == "br"
            && pChild->GetDisplayClass() == 1) {
            pChild->m_strText = "\n";
            LONG cyFont = 0;
            {
                CTextStateScope scope(&dc, *pChild->StyleOf(), layout.GetAngle(), false);
                cyFont = scope.m_tm.tmHeight;
            }
            pChild->m_strText = "br";
            pChild->m_sizeMin.cx = cyFont;
            pChild->m_sizeMin.cy = 0;
            pBreak = pChild;
            continue;
        }
        if (pBreak == nullptr)
            continue;
        pChild->Measure(&dc, R);
        const bool bSpace = pChild->m_nKind == CExtRichContentItem::__RCI_SPACE;
        if (pBreak != pHead && (pChild->m_sizeMeasured.cx < R.Width() || !bWordBreak)
            && (!bSpace || bWordBreak) && pBreak != pTail)
            pBreak->m_sizeMin.cy = 0;
        if (bWordBreak && !bSpace)
            pBreak = nullptr;
    }
}

int HtmlDrawText(int nAngle, HDC hDC, LPCSTR strText, int nTextLength, LPRECT pRect,
                 UINT nDrawTextFlags, UINT nRichFlags, HWND hWndTheme,
                 LPCWSTR strThemeClassList, DWORD dwThemeOpenFlags, int nThemePartID,
                 int nThemeStateID, const DTTOPTS* pThemeTextOptions,
                 const DRAWSTATETEXTDATA* pDisabledTextData)
{
    // 1. Arguments.
    if (hDC == nullptr || strText == nullptr || *strText == '\0')
        return 0;
    // With DT_TABSTOP the flags' second byte is a tab length and holds no flags (a length of 4
    // would read as DT_CALCRECT); an HTML text's tabs are blanks of the document's own.
    if ((nDrawTextFlags & DT_TABSTOP) != 0)
        nDrawTextFlags &= ~UINT(0xFF00 | DT_TABSTOP);
    CRichFontPassScope fonts;
    if (nTextLength < 0)
        nTextLength = static_cast<int>(std::strlen(strText));
    if (nTextLength == 0)
        return 0;
    // 2. The working rectangle: an empty one is unbounded, none is the clip box.
    CDC& dc = *CDC::FromHandle(hDC);
    UINT nWidened = g_nHtmlDrawWidened;
    g_nHtmlDrawWidened = 0;
    if (pRect != nullptr) {
        if (pRect->right - pRect->left <= 0)
            nWidened |= 1;
        if (pRect->bottom - pRect->top <= 0)
            nWidened |= 2;
    }
    const CRect R = RichWorkingRect(hDC, pRect);
    RECT rcLocal = R;
    if (pRect == nullptr)
        pRect = &rcLocal;
    // 3. Drawing goes through an off-screen copy of what the DC shows of the rectangle.
    if ((nDrawTextFlags & (DT_NOCLIP | DT_CALCRECT)) == 0) {
        HtmlDrawCall call = { nAngle, strText, nTextLength, R, nDrawTextFlags, nRichFlags,
                              hWndTheme, strThemeClassList, dwThemeOpenFlags, nThemePartID,
                              nThemeStateID, pThemeTextOptions, pDisabledTextData };
        g_nHtmlDrawWidened = nWidened;
        const int nDrawn = RichDrawThroughOffscreen(hDC, R, &HtmlDrawOffscreenCall, &call);
        g_nHtmlDrawWidened = 0;
        return nDrawn;
    }
    // 4. The angle.
    nAngle = g_pfnNormalizeTextAngle(nAngle);
    // 5. The text copy (ends at the length or at a zero byte in it).
    std::unique_ptr<char[]> pCopy(new (std::nothrow) char[static_cast<size_t>(nTextLength) + 2]);
    if (!pCopy)
        return 0;
    std::memset(pCopy.get(), 0, static_cast<size_t>(nTextLength) + 2);
    std::memcpy(pCopy.get(), strText, static_cast<size_t>(nTextLength));
    // 6. The document of this call.
    CExtRichContentLayout layout(nullptr, __EXT_RICH_TEXT_HTML, nAngle);
    layout.SetUpDrawingCall(nDrawTextFlags, nRichFlags, hWndTheme, strThemeClassList, dwThemeOpenFlags, nThemePartID,
                            nThemeStateID, pThemeTextOptions, pDisabledTextData);
    // 7. Parse.
    layout.ParseText(pCopy.get(), __EXT_RICH_TEXT_HTML, nDrawTextFlags, nRichFlags, true);
    // 8. Nothing to lay out.
    CExtRichContentItem* pRoot = layout.GetRoot();
    if (pRoot == nullptr) {
        if ((nDrawTextFlags & DT_CALCRECT) != 0) {
            pRect->right = pRect->left;
            pRect->bottom = pRect->top;
        }
        return 0;
    }
    // 9-11. Line breaks standing between the top element's children get their extents
    // before the layout: a break as wide as a line is high, with no height of its own.
    HtmlPrepareLineBreaks(layout, dc, R, nDrawTextFlags, nRichFlags);
    // 12. Styles worked out afresh, and the layout in R.
    pRoot->ResetComputedState(true, true, true);
    {
        // A widened extent along the layout's width is a width measured without bound: the
        // layout's rectangle, turned at 90 and 270 degrees, ends 32767 pixels right of its
        // left edge.
        const bool bSide = nAngle == 90 || nAngle == 270;
        CRichUnboundedScope unbounded(R.left + g_nRichUnbounded, (nWidened & (bSide ? 2u : 1u)) != 0);
        layout.LayoutPass(&dc, &R);
    }
    const CRect C = pRoot->m_rcItem;
    const bool bSingleLine = (nDrawTextFlags & DT_SINGLELINE) != 0 || (nRichFlags & RDT_FIT_HEIGHT) != 0;
    const bool bEllipsis = (nDrawTextFlags & HTML_ELLIPSIS_FLAGS) != 0;
    const bool bCalcRect = (nDrawTextFlags & DT_CALCRECT) != 0;
    // 13. Aligned and painted.
    if (!bCalcRect && !bEllipsis) {
        const POINT ptShift = HtmlAlignShift(nAngle, R, C, nDrawTextFlags, bSingleLine, true);
        if (ptShift.x != 0 || ptShift.y != 0)
            pRoot->OffsetSubtree(ptShift, true, true, false);
        const POINT ptScroll = { 0, 0 };
        layout.Paint(&dc, &R, &ptScroll);
    }
    // 14. The result, from the layout before the shift.
    const int nResult = (nDrawTextFlags & (DT_VCENTER | DT_BOTTOM)) != 0 ? C.bottom - R.top : C.Height();
    // 15. The measured rectangle.
    if (bCalcRect) {
        CRect rc = C;
        if (bSingleLine && (nDrawTextFlags & (DT_VCENTER | DT_BOTTOM)) != 0)
            rc.top = R.top;
        if ((nDrawTextFlags & (DT_CENTER | DT_RIGHT)) != 0)
            rc.OffsetRect(R.left - rc.left, 0);
        if ((nRichFlags & RDT_CALC_CONTENT_RECT) != 0)
            rc = C;
        *pRect = rc;
        return nResult;
    }
    // 16. HTML is never shortened: drawn again without the ellipsis. The rectangle handed on
    // may be the widened one of the off-screen pass; the drawing lays out as unbounded as
    // this call did.
    if (bEllipsis) {
        RECT rc = *pRect;
        g_nHtmlDrawWidened = nWidened;
        const int nDrawn = HtmlDrawText(nAngle, hDC, pCopy.get(), nTextLength, &rc,
                                        nDrawTextFlags & ~HTML_ELLIPSIS_FLAGS, nRichFlags, hWndTheme,
                                        strThemeClassList, dwThemeOpenFlags, nThemePartID, nThemeStateID,
                                        pThemeTextOptions, pDisabledTextData);
        g_nHtmlDrawWidened = 0;
        return nDrawn;
    }
    return nResult;
}
