// Painting a laid-out rich document: the document pass with its positioned and delayed
// items, and for each item its background colour and image, borders, children, text, list
// marker and image.
#include "ExtRichContentLayout.h"
#include "ExtRichItemClass.h"
#include "ExtRichListNumbers.h"
#include "ExtRichValues.h"

#include "ExtBitmap.h"
#include "ExtColor.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Whether a rectangle shows through the DC's clipping. Asking the system costs a call into the
// graphics server per item, most of the painting time of a short label. During a document pass
// the clipping is asked once as a box and kept while the DC, its origins and the clipping stay:
// where the clipping is one rectangle (or none) and logical units are device units moved by
// the origins, a box test answers exactly as the system would. Anything else (a region of
// several rectangles, a scaling mapping, a world transform) is asked of the system each time.
// The pass forgets the box wherever it narrows or restores the clipping itself; the origins are
// compared on every question (reading them does not leave the process).
struct RichPaintClip
{
    HDC hDC;
    POINT ptViewport;
    POINT ptWindow;
    RECT rcBox;
    int nRegion;
};
RichPaintClip g_richPaintClip = {};
int g_nRichPaintPasses = 0;
// The rectangle of a plain text's pass. A plain text draws every run, as DrawText does, and
// leaves the clipping to the system: a rectangle within this one counts as shown without asking
// the DC (whatever the clipping hides of it, the system's clipping hides from the painting just
// the same). A label is short; its one question to the graphics server cost more than all of
// its painting that the answer could save. Rectangles beyond it are asked as usual: a long
// text drawn without clipping over a small DC paints only what shows.
RECT g_rcRichPaintShown = {};
bool g_bRichPaintShownRect = false;

void RichForgetPaintClip()
{
    g_richPaintClip.hDC = nullptr;
}

// Whether a rectangle overlaps a clipping box, as RectVisible answers for a clipping of that one
// rectangle: the system orders the corners first; an empty overlap is not visible.
bool RichClipBoxShows(const RECT& B, const RECT& rc)
{
    const LONG l = std::min(rc.left, rc.right), r = std::max(rc.left, rc.right);
    const LONG t = std::min(rc.top, rc.bottom), b = std::max(rc.top, rc.bottom);
    return std::max(l, B.left) < std::min(r, B.right) && std::max(t, B.top) < std::min(b, B.bottom);
}

// Whether a rectangle lies within the plain text's pass rectangle.
bool RichWithinShownRect(const RECT& rc)
{
    const RECT& S = g_rcRichPaintShown;
    return g_bRichPaintShownRect && rc.left >= S.left && rc.right <= S.right && rc.top >= S.top
           && rc.bottom <= S.bottom && rc.left <= rc.right && rc.top <= rc.bottom;
}

BOOL RichRectVisible(HDC hDC, const RECT* pRect)
{
    if (g_nRichPaintPasses == 0 || hDC == nullptr)
        return ::RectVisible(hDC, pRect);
    if (RichWithinShownRect(*pRect))
        return !RichRectIsEmpty(*pRect);
    POINT ptViewport, ptWindow;
    if (!::GetViewportOrgEx(hDC, &ptViewport) || !::GetWindowOrgEx(hDC, &ptWindow)) {
        RichForgetPaintClip();
        return ::RectVisible(hDC, pRect);
    }
    RichPaintClip& clip = g_richPaintClip;
    if (clip.hDC != hDC || clip.ptViewport.x != ptViewport.x || clip.ptViewport.y != ptViewport.y
        || clip.ptWindow.x != ptWindow.x || clip.ptWindow.y != ptWindow.y) {
        clip.hDC = nullptr;
        if (::GetMapMode(hDC) != MM_TEXT || ::GetGraphicsMode(hDC) != GM_COMPATIBLE)
            return ::RectVisible(hDC, pRect);
        clip.nRegion = ::GetClipBox(hDC, &clip.rcBox);
        clip.hDC = hDC;
        clip.ptViewport = ptViewport;
        clip.ptWindow = ptWindow;
    }
    if (clip.nRegion == NULLREGION)
        return FALSE;
    if (clip.nRegion != SIMPLEREGION)
        return ::RectVisible(hDC, pRect);
    return RichClipBoxShows(clip.rcBox, *pRect) ? TRUE : FALSE;
}

// The same question again for the next item, on the same DC, with nothing done to the DC since
// the question before (no output, no origin or clipping change in between): the origins just
// read still hold, and a kept box answers without reading them again.
BOOL RichRectVisibleNext(HDC hDC, const RECT* pRect)
{
    const RichPaintClip& clip = g_richPaintClip;
    if (g_nRichPaintPasses != 0 && hDC != nullptr && RichWithinShownRect(*pRect))
        return !RichRectIsEmpty(*pRect);
    if (g_nRichPaintPasses == 0 || hDC == nullptr || clip.hDC != hDC
        || (clip.nRegion != NULLREGION && clip.nRegion != SIMPLEREGION))
        return RichRectVisible(hDC, pRect);
    return clip.nRegion == SIMPLEREGION && RichClipBoxShows(clip.rcBox, *pRect) ? TRUE : FALSE;
}

// The document pass: kept clipping boxes live as long as it runs.
struct RichPaintPassScope
{
    RichPaintPassScope(const CExtRichContentLayout& layout, const RECT* prcPass)
        : m_rcOuterShown(g_rcRichPaintShown), m_bOuterShownRect(g_bRichPaintShownRect)
    {
        ++g_nRichPaintPasses;
        RichForgetPaintClip();
        g_bRichPaintShownRect = prcPass != nullptr && layout.GetDocFormat() == __EXT_RICH_TEXT_PLAIN;
        if (g_bRichPaintShownRect)
            g_rcRichPaintShown = *prcPass;
    }
    ~RichPaintPassScope()
    {
        --g_nRichPaintPasses;
        RichForgetPaintClip();
        g_rcRichPaintShown = m_rcOuterShown;
        g_bRichPaintShownRect = m_bOuterShownRect;
    }
    RECT m_rcOuterShown;
    bool m_bOuterShownRect;
    RichPaintPassScope(const RichPaintPassScope&) = delete;
    RichPaintPassScope& operator=(const RichPaintPassScope&) = delete;
};

bool RichPaintIsElement(const CExtRichContentItem* p)
{
    return p->m_nKind == CExtRichContentItem::__RCI_ELEMENT
           || p->m_nKind == CExtRichContentItem::__RCI_ROOT;
}

void RichInset(RECT& rc, const RECT& rcBy)
{
    rc.left += rcBy.left;
    rc.top += rcBy.top;
    rc.right -= rcBy.right;
    rc.bottom -= rcBy.bottom;
}

void RichOutset(RECT& rc, const RECT& rcBy)
{
    rc.left -= rcBy.left;
    rc.top -= rcBy.top;
    rc.right += rcBy.right;
    rc.bottom += rcBy.bottom;
}

// Border widths of the present sides (left, top, right, bottom as a RECT).
RECT RichBorderWidths(const CExtRichStyleDescription& style)
{
    return style.m_rcBorder;
}

// The padding box of an item rectangle: less cell padding, margins (in flow) and borders.
RECT RichPaddingBox(CExtRichContentItem* pItem, const CExtRichStyleDescription& style,
                    const RECT& rcItem, bool bCellPadding = true)
{
    RECT rc = rcItem;
    if (bCellPadding)
        RichInset(rc, style.m_rcCellPadding);
    if (!RichIsOutOfFlowElement(pItem))
        RichInset(rc, style.m_rcMargin);
    RichInset(rc, RichBorderWidths(style));
    return rc;
}

RECT RichContentBox(CExtRichContentItem* pItem, const CExtRichStyleDescription& style)
{
    RECT rc = RichPaddingBox(pItem, style, pItem->m_rcItem);
    RichInset(rc, style.m_rcPadding);
    return rc;
}

// The baseline a list item's marker stands on, as a distance from the content box's edge
// where the lines start for the angle (top, right, bottom, left). A block's own ascent is
// never measured; its first line's baseline is that of its first word or image, which the
// line's baseline alignment put there. An item with nothing on a line has its own (0).
int RichMarkerBaseline(CExtRichContentItem* pItem, const RECT& C, int nAngle)
{
    if (pItem->m_nAscent != 0)
        return pItem->m_nAscent;
    // Depth first, in document order; a list item's first word is met early, and a walk over
    // an item with no words at all ends after a bounded number of items.
    std::vector<std::pair<CExtRichContentItem*, POSITION>> arrStack;
    arrStack.emplace_back(pItem, pItem->m_listChildren.GetHeadPosition());
    for (int nLeft = 4096; !arrStack.empty() && nLeft > 0; --nLeft) {
        POSITION& pos = arrStack.back().second;
        if (pos == nullptr) {
            arrStack.pop_back();
            continue;
        }
        CExtRichContentItem* p = arrStack.back().first->m_listChildren.GetNext(pos);
        if (p->m_nKind > CExtRichContentItem::__RCI_ELEMENT || RichRectIsEmpty(p->m_rcItem))
            continue;
        if (p->m_nKind == CExtRichContentItem::__RCI_TEXT
            || (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && p->IsTag("img"))) {
            const RECT& r = p->m_rcItem;
            const LONG nOffset = nAngle == 90 ? C.right - r.right
                                 : nAngle == 180 ? C.bottom - r.bottom
                                 : nAngle == 270 ? r.left - C.left
                                                 : r.top - C.top;
            return static_cast<int>(nOffset) + p->m_nAscent;
        }
        if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && !p->m_listChildren.IsEmpty()
            && arrStack.size() < size_t(CExtRichContentLayout::__RCL_MAX_DEPTH))
            arrStack.emplace_back(p, p->m_listChildren.GetHeadPosition());
    }
    return 0;
}

// Scroll bars that are shown take their room from the padding box (upright text only).
// Classic bars only: pop-over bars are drawn over the content.
void RichScrollBarReduction(CExtRichContentItem* pItem, RECT& rc)
{
    if (pItem->m_pLayout == nullptr || pItem->m_pLayout->GetAngle() != 0 || !RichPaintIsElement(pItem))
        return;
    if (pItem->GetHorizontalScrollBarMode() == 2)
        rc.bottom -= pItem->GetHorizontalScrollBarHeight();
    if (pItem->GetVerticalScrollBarMode() == 2)
        rc.right -= pItem->GetVerticalScrollBarWidth();
}

// The area of the background colour and image for a rectangle of the item.
RECT RichBackgroundArea(CExtRichContentItem* pItem, const CExtRichStyleDescription& style,
                        const RECT& rcFrom)
{
    RECT rc = rcFrom;
    RichInset(rc, style.m_rcCellPadding);
    RichOutset(rc, style.m_rcBackgroundExtend);
    if (!RichIsOutOfFlowElement(pItem))
        RichInset(rc, style.m_rcMargin);
    RichInset(rc, RichBorderWidths(style));
    RichScrollBarReduction(pItem, rc);
    return rc;
}

// The stretch mode for images, put back when the scope ends.
class RichStretchModeScope
{
public:
    RichStretchModeScope(HDC hDC, const CExtRichContentLayout* pLayout) : m_hDC(hDC)
    {
        m_nOld = ::GetStretchBltMode(hDC);
        const bool bSmooth = pLayout != nullptr && pLayout->m_bSmoothStretch
                             && g_PaintManagerHolder.IsWin2000OrLater();
        ::SetStretchBltMode(hDC, bSmooth ? HALFTONE : COLORONCOLOR);
    }
    ~RichStretchModeScope()
    {
        if (m_nOld != 0)
            ::SetStretchBltMode(m_hDC, m_nOld);
    }
    RichStretchModeScope(const RichStretchModeScope&) = delete;
    RichStretchModeScope& operator=(const RichStretchModeScope&) = delete;

private:
    HDC m_hDC;
    int m_nOld;
};

// A copy of an image turned for the layout's angle; the image itself at 0 degrees.
CExtBitmap* RichTurnedImage(CExtBitmap* pImage, int nAngle, std::unique_ptr<CExtBitmap>& pHolder)
{
    if (pImage == nullptr || pImage->IsEmpty() || nAngle == 0)
        return pImage;
    const CSize size = pImage->GetSize();
    pHolder.reset(new CExtBitmap);
    if (!pHolder->CreateRotatedStrip(*pImage, nAngle, 1, size.cx, size.cy, true, true))
        return nullptr;
    return pHolder.get();
}

// Draw method and slice of a nine-part drawing for the angle.
void RichTurnSkin(int nAngle, int& nMethod, RECT& rcSlice)
{
    if (nMethod == -1)
        nMethod = 2;
    if ((nAngle == 90 || nAngle == 270) && (nMethod == 3 || nMethod == 4))
        nMethod = nMethod == 3 ? 4 : 3;
    const RECT s = rcSlice;
    switch (nAngle) {
    case 90:
        rcSlice = { s.bottom, s.left, s.top, s.right };
        break;
    case 180:
        rcSlice = { s.right, s.bottom, s.left, s.top };
        break;
    case 270:
        rcSlice = { s.top, s.right, s.bottom, s.left };
        break;
    default:
        break;
    }
}

BYTE RichAlpha(int nTransparency)
{
    if (nTransparency < 0)
        return 0xFF;
    return static_cast<BYTE>(std::min(nTransparency, 255));
}

// The tiles, of n starting at nFirst nTile apart, that reach into [nFrom, nTo): those from
// index iFrom up to iTo (exclusive).
void RichTilesShown(LONG nFrom, LONG nTo, int nFirst, int nTile, int n, int& iFrom, int& iTo)
{
    iFrom = 0;
    iTo = 0;
    if (nTile <= 0 || n <= 0 || nTo <= nFirst)
        return;
    const long long nStart = nFrom > nFirst ? (static_cast<long long>(nFrom) - nFirst) / nTile : 0;
    const long long nEnd = (static_cast<long long>(nTo) - nFirst + nTile - 1) / nTile;
    iFrom = static_cast<int>(std::min<long long>(nStart, n));
    iTo = static_cast<int>(std::min<long long>(nEnd, n));
}

// First tile and tile count along one axis of the area.
void RichTiles(int nAreaStart, int nAreaLength, int nImageStart, int nTile, int nKeyword,
               int& nFirst, int& nCount)
{
    nCount = nAreaLength / nTile;
    const int r = nAreaLength % nTile;
    if (r != 0)
        ++nCount;
    if (nKeyword == 2) {        // centre
        nFirst = r != 0 ? nAreaStart - (nTile - r) / 2 : nAreaStart;
        if (nCount != 0 && nCount % 2 == 0) {
            ++nCount;
            nFirst -= nTile / 2;
        }
    } else if (nKeyword == 3) { // right or bottom
        nFirst = r != 0 ? nAreaStart - (nTile - r) : nAreaStart;
    } else {
        nFirst = nImageStart;
    }
}

// Words and blanks of one element standing side by side on a line, each as wide as its text,
// are drawn with one text call from the first one's place: the glyphs land where calls of
// their own would put them (the layout measures a text as the system does, the sum of its
// characters' advances), and the blanks between them draw nothing (text goes out in the
// transparent mode). Only for runs of unthemed text without letter or word spacing or a line
// through it, in a layout of the toolkit's own class; turned, only in a plain text's layout,
// where a line goes out in one call as the system's DrawText puts it out (a turned glyph lands
// a pixel off when a word starts a call of its own).
// An element that paints its content clipped to its padding box and moved by its scroll
// offset: its bars are shown, or its overflow is hidden or automatic.
bool RichScrollsContent(CExtRichContentItem* pItem, const CExtRichStyleDescription& style)
{
    return pItem->GetHorizontalScrollBarMode() == 2 || pItem->GetVerticalScrollBarMode() == 2
           || style.m_nOverflow == 1 || style.m_nOverflow == 3;
}

bool RichRunsJoinable(CExtRichContentItem* pElement)
{
    if (!RichPaintIsElement(pElement) || pElement->m_pLayout == nullptr)
        return false;
    const CExtRichContentLayout& layout = *pElement->m_pLayout;
    // A layout of a class of its own may measure or draw text in its own way.
    if (typeid(layout) != typeid(CExtRichContentLayout))
        return false;
    // A plain text's lines go out whole, as DrawText puts a line out, themed or disabled too
    // (RichPlainRunsDrawnAsLines).
    const bool bPlain = layout.GetDocFormat() == __EXT_RICH_TEXT_PLAIN;
    if (!bPlain && (layout.GetAngle() != 0 || layout.IsThemedText() || layout.m_pDisabledTextData != nullptr))
        return false;
    const CExtRichStyleDescription& style = *pElement->StyleOf();
    return style.m_nDelayedDraw == 0 && style.m_nDisplay != 0 && style.m_nDisplay != 16
           && style.m_nVisibility == 0 && style.m_nLetterSpacing == __EXT_RICH_UNSET_OFFSET
           && style.m_nWordSpacing <= __EXT_RICH_UNSET_OFFSET && style.m_font.m_lf.lfStrikeOut == 0;
}

// A run that may join its neighbours: it draws exactly its measured text across its rectangle.
bool RichRunJoins(const CExtRichContentItem* p)
{
    if (p->m_nKind != CExtRichContentItem::__RCI_TEXT && p->m_nKind != CExtRichContentItem::__RCI_SPACE)
        return false;
    // A mnemonic character of a plain text goes out with its line, its underline drawn as
    // DrawText draws it.
    const bool bPlainMnemonic = p->m_pLayout != nullptr && p->m_pLayout->GetDocFormat() == __EXT_RICH_TEXT_PLAIN;
    if (((p->HasMnemonicPrefix() || p->IsPrefixOnly()) && !bPlainMnemonic) || !p->m_listChildren.IsEmpty()
        || p->Rare().m_ptScroll.x != 0 || p->Rare().m_ptScroll.y != 0)
        return false;
    const RECT& r = p->m_rcItem;
    const int nAngle = p->m_pLayout != nullptr ? p->m_pLayout->GetAngle() : 0;
    const LONG nAlong = nAngle == 90 || nAngle == 270 ? r.bottom - r.top : r.right - r.left;
    if (r.right <= r.left || r.bottom <= r.top || nAlong != p->m_sizeMeasured.cx)
        return false;
    const int n = p->m_strText.GetLength();
    const CString& strDisplay = p->GetDisplayText();
    if (p->m_nKind == CExtRichContentItem::__RCI_SPACE) {
        // Blanks as they stand: a row of them goes out with its words in one call, where the
        // glyphs after it land as the system puts them after the same blanks.
        if (n == 0 || (n > 1 && strDisplay != p->m_strText))
            return false;
        LPCSTR s = p->m_strText;
        for (int i = 0; i < n; ++i)
            if (s[i] != ' ')
                return false;
        return true;
    }
    if (n == 0 || n != strDisplay.GetLength())
        return false;
    LPCSTR a = p->m_strText;
    LPCSTR b = strDisplay;
    return a == b || std::memcmp(a, b, static_cast<size_t>(n)) == 0;
}

// Whether a plain text's line goes out as one call of CExtRichContentLayout::DrawRunAt:
// themed text, the disabled effect, mnemonic characters underlined as DrawText underlines
// them, and DT_PREFIXONLY.
bool RichPlainRunsDrawnAsLines(const CExtRichContentLayout& layout)
{
    return layout.IsThemedText() || layout.m_pDisabledTextData != nullptr;
}

bool RichPlainRunHasMnemonic(const CExtRichContentItem* p)
{
    return p->m_bLinePrefix || p->IsPrefixOnly();
}

// Where a run stands across the lines: runs of one line share it.
LONG RichLineAcross(const RECT& rc, int nAngle)
{
    return nAngle == 90 || nAngle == 270 ? rc.left : rc.top;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The document pass
// ---------------------------------------------------------------------------------------

void CExtRichContentItem::PaintDocument(CDC* pDC, const RECT* prcClip, const POINT* pptOffset)
{
    if (m_pLayout == nullptr || pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    CRichFontPassScope fonts;
    CExtRichContentLayout& layout = *m_pLayout;
    RichPaintPassScope pass(layout, prcClip);
    layout.m_listPaintWork.RemoveAll();
    layout.m_listPaintWork2.RemoveAll();
    PaintItem(pDC, prcClip, pptOffset, nullptr, false);
    // The lists are copied: painting an item may add to the delayed lists of the layout.
    std::vector<CExtRichContentItem*> arrItems;
    for (const ItemList* pList :
         { &layout.m_listPaintWork, &layout.m_listPaintPositioned, &layout.m_listPaintWork2 }) {
        arrItems.clear();
        for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;)
            arrItems.push_back(pList->GetNext(pos));
        for (CExtRichContentItem* p : arrItems)
            p->PaintItem(pDC, prcClip, pptOffset, p, false);
    }
    layout.m_listPaintWork.RemoveAll();
    layout.m_listPaintWork2.RemoveAll();
}

void CExtRichContentItem::PaintChildren(CDC* pDC, const RECT* prcClip, const POINT* pptOffset,
                                        CExtRichContentItem* pStop, bool bInScrolledPass)
{
    std::vector<CExtRichContentItem*> arrLater;
    auto handle = [&](CExtRichContentItem* pChild) {
        if (pChild->m_nKind > __RCI_ELEMENT) {
            pChild->PaintItem(pDC, prcClip, pptOffset, pStop, bInScrolledPass);
            return;
        }
        switch (pChild->StyleOf()->m_nDelayedDraw) {
        case 0:
            pChild->PaintItem(pDC, prcClip, pptOffset, pStop, bInScrolledPass);
            break;
        case 2:
            arrLater.push_back(pChild);
            break;
        case 3:
            if (m_pLayout != nullptr)
                m_pLayout->m_listPaintWork.AddTail(pChild);
            break;
        case 4:
            if (m_pLayout != nullptr)
                m_pLayout->m_listPaintWork2.AddTail(pChild);
            break;
        default:
            break;
        }
    };
    auto dockOf = [](CExtRichContentItem* p) { return p->StyleOf()->m_nDock; };
    for (POSITION pos = Rare().m_listDockedFill.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = Rare().m_listDockedFill.GetNext(pos);
        if (dockOf(p) == 10)
            handle(p);
    }
    for (POSITION pos = Rare().m_listDockedEdge.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = Rare().m_listDockedEdge.GetNext(pos);
        const int nDock = dockOf(p);
        if (nDock == 2 || nDock == 4 || nDock == 6 || nDock == 8)
            handle(p);
    }
    for (POSITION pos = Rare().m_listDockedEdge.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = Rare().m_listDockedEdge.GetNext(pos);
        const int nDock = dockOf(p);
        if (!(nDock == 2 || nDock == 4 || nDock == 6 || nDock == 8))
            handle(p);
    }
    for (POSITION pos = Rare().m_listDockedFill.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = Rare().m_listDockedFill.GetNext(pos);
        if (dockOf(p) != 10)
            handle(p);
    }
    const bool bJoinRuns = RichRunsJoinable(this);
    const bool bPlainRuns = bJoinRuns && m_pLayout->GetDocFormat() == __EXT_RICH_TEXT_PLAIN;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = m_listChildren.GetNext(pos);
        // A plain text's line goes out in one call from its first run, blanks included.
        if (bJoinRuns && (p->m_nKind == __RCI_TEXT || (p->m_nKind == __RCI_SPACE && bPlainRuns))
            && (pos != nullptr || bPlainRuns) && PaintJoinedRuns(pDC, p, pos))
            continue;
        if (p->m_nKind <= __RCI_ELEMENT && p->StyleOf()->m_nDisplay == 16)
            continue;
        handle(p);
    }
    for (CExtRichContentItem* p : arrLater)
        p->PaintItem(pDC, prcClip, pptOffset, pStop, bInScrolledPass);
}

// ---------------------------------------------------------------------------------------
// One item
// ---------------------------------------------------------------------------------------

bool CExtRichContentItem::PaintJoinedRuns(CDC* pDC, CExtRichContentItem* pFirst, POSITION& posNext)
{
    // The runs that follow the first one on its line, visible as it is; blanks at the end stay
    // with the runs after them. A line goes out whole however many runs it has: a call that
    // starts in its middle puts its glyphs where the runs' measured widths add up to, which
    // need not be where one call for the whole line puts them. The first 64 runs are kept on
    // the stack, longer lines grow on the heap.
    CExtRichContentItem* arrGroupLocal[64];
    POSITION arrNextLocal[64];
    std::vector<CExtRichContentItem*> arrGroupMore;
    std::vector<POSITION> arrNextMore;
    CExtRichContentItem** arrGroup = arrGroupLocal;
    POSITION* arrNext = arrNextLocal;
    int nCapacity = 64;
    int nGroup = 0, nUsed = 0;
    HDC hDC = pDC->GetSafeHdc();
    // A plain text's line goes out from its first run even where that lies outside the clip
    // (a centred or right-aligned line longer than its rectangle): the glyphs then land where
    // DrawText puts them, which a call starting at a later run does not promise.
    const bool bPlain = m_pLayout->GetDocFormat() == __EXT_RICH_TEXT_PLAIN;
    if (RichRunJoins(pFirst) && (bPlain || RichRectVisible(hDC, &pFirst->m_rcItem))) {
        arrGroup[0] = pFirst;
        arrNext[0] = posNext;
        nGroup = 1;
        nUsed = 1;
        POSITION pos = posNext;
        // The next run starts where the last one ends, on the same line.
        auto follows = [nAngle = m_pLayout->GetAngle()](const RECT& rc, const RECT& rcLast) {
            switch (nAngle) {
            case 90:
                return rc.top == rcLast.bottom && rc.left == rcLast.left && rc.right == rcLast.right;
            case 180:
                return rc.right == rcLast.left && rc.top == rcLast.top && rc.bottom == rcLast.bottom;
            case 270:
                return rc.bottom == rcLast.top && rc.left == rcLast.left && rc.right == rcLast.right;
            default:
                return rc.left == rcLast.right && rc.top == rcLast.top && rc.bottom == rcLast.bottom;
            }
        };
        while (pos != nullptr) {
            CExtRichContentItem* q = m_listChildren.GetAt(pos);
            const RECT& rcLast = arrGroup[nGroup - 1]->m_rcItem;
            if (!RichRunJoins(q) || !follows(q->m_rcItem, rcLast)
                || (!bPlain && !RichRectVisibleNext(hDC, &q->m_rcItem)))
                break;
            if (nGroup == nCapacity) {
                nCapacity *= 2;
                if (arrGroupMore.empty()) {
                    arrGroupMore.assign(arrGroupLocal, arrGroupLocal + nGroup);
                    arrNextMore.assign(arrNextLocal, arrNextLocal + nGroup);
                }
                arrGroupMore.resize(static_cast<size_t>(nCapacity));
                arrNextMore.resize(static_cast<size_t>(nCapacity));
                arrGroup = arrGroupMore.data();
                arrNext = arrNextMore.data();
            }
            m_listChildren.GetNext(pos);
            arrGroup[nGroup] = q;
            arrNext[nGroup] = pos;
            ++nGroup;
            if (q->m_nKind == __RCI_TEXT)
                nUsed = nGroup;
        }
    }
    // A plain text draws its blanks as DrawText does (their background on an opaque one),
    // at a line's end and on a line of their own too.
    if (bPlain)
        nUsed = nGroup;
    // Themed, disabled and mnemonic lines go out through DrawRunAt, a single run too.
    bool bAsLine = false;
    if (bPlain && nUsed > 0) {
        bAsLine = RichPlainRunsDrawnAsLines(*m_pLayout);
        for (int i = 0; i < nUsed && !bAsLine; ++i)
            bAsLine = RichPlainRunHasMnemonic(arrGroup[i]);
    }
    if (nUsed < 2 && !(bPlain && nUsed == 1 && (pFirst->m_nKind == __RCI_SPACE || bAsLine)))
        return false;
    char szLocal[256];
    std::string strLong;
    int nLength = 0;
    for (int i = 0; i < nUsed; ++i)
        nLength += arrGroup[i]->m_strText.GetLength();
    char* pText = szLocal;
    if (nLength >= static_cast<int>(sizeof(szLocal))) {
        strLong.resize(static_cast<size_t>(nLength) + 1);
        pText = &strLong[0];
    }
    int nAt = 0;
    for (int i = 0; i < nUsed; ++i) {
        const CString& str = arrGroup[i]->m_strText;
        std::memcpy(pText + nAt, static_cast<LPCSTR>(str), static_cast<size_t>(str.GetLength()));
        nAt += str.GetLength();
    }
    pText[nAt] = '\0';
    // The text starts at the first run's corner where its glyphs' tops begin, as a run of its
    // own is drawn.
    const int nAngle = m_pLayout->GetAngle();
    const RECT& rcFirst = pFirst->m_rcItem;
    const POINT pt = { nAngle == 90 || nAngle == 180 ? rcFirst.right : rcFirst.left,
                       nAngle == 180 || nAngle == 270 ? rcFirst.bottom : rcFirst.top };
    CTextStateScope state(pDC, *StyleOf(), nAngle, false);
    if (bAsLine)
        PaintPlainLine(hDC, arrGroup, nUsed, arrNext[nUsed - 1], pText, nLength, state.m_tm.tmAscent);
    else
        m_pLayout->DrawText(hDC, pt.x, pt.y, pText, nLength);
    posNext = arrNext[nUsed - 1];
    return true;
}

void CExtRichContentItem::PaintPlainLine(HDC hDC, CExtRichContentItem* const* arrGroup, int nGroup,
                                         POSITION posAfter, LPCSTR strText, int nLength, int nAscent)
{
    // The passes turn clockwise, the engine's angle (and DrawRunAt's) counter-clockwise.
    const int nAngle = m_pLayout->GetAngle();
    const bool bSide = nAngle == 90 || nAngle == 270;
    RECT rcLine = arrGroup[0]->m_rcItem;
    for (int i = 1; i < nGroup; ++i) {
        const RECT& r = arrGroup[i]->m_rcItem;
        rcLine.left = std::min(rcLine.left, r.left);
        rcLine.top = std::min(rcLine.top, r.top);
        rcLine.right = std::max(rcLine.right, r.right);
        rcLine.bottom = std::max(rcLine.bottom, r.bottom);
    }
    // DrawText underlines the last mnemonic character of each line: the last of the group's
    // unless one follows on the same line.
    int nUnderlined = -1;
    for (int i = nGroup - 1; i >= 0 && nUnderlined < 0; --i)
        if (arrGroup[i]->m_bLinePrefix)
            nUnderlined = i;
    if (nUnderlined >= 0) {
        const LONG nAcross = RichLineAcross(arrGroup[nUnderlined]->m_rcItem, nAngle);
        for (POSITION pos = posAfter; pos != nullptr;) {
            const CExtRichContentItem* q = m_listChildren.GetNext(pos);
            if (q->IsLineBreak() || (q->m_nKind != __RCI_TEXT && q->m_nKind != __RCI_SPACE))
                break;
            if (!RichRectIsEmpty(q->m_rcItem) && RichLineAcross(q->m_rcItem, nAngle) != nAcross)
                break;
            if (q->m_bLinePrefix) {
                nUnderlined = -1;
                break;
            }
        }
    }
    int nFrom = -1, nUnderlineLength = 0;
    if (nUnderlined >= 0) {
        const RECT& r = arrGroup[nUnderlined]->m_rcItem;
        switch (nAngle) {
        case 90:    // reading downwards
            nFrom = r.top - rcLine.top;
            break;
        case 180:
            nFrom = rcLine.right - r.right;
            break;
        case 270:   // reading upwards
            nFrom = rcLine.bottom - r.bottom;
            break;
        default:
            nFrom = r.left - rcLine.left;
            break;
        }
        nUnderlineLength = bSide ? r.bottom - r.top : r.right - r.left;
    }
    const int nOldBkMode = ::SetBkMode(hDC, m_pLayout->m_bOpaqueRuns ? OPAQUE : TRANSPARENT);
    m_pLayout->DrawRunAt(hDC, strText, nLength, CRect(rcLine), (360 - nAngle) % 360, nAscent,
                         arrGroup[0]->IsPrefixOnly(), nFrom, nUnderlineLength);
    ::SetBkMode(hDC, nOldBkMode);
}

void CExtRichContentItem::PaintItem(CDC* pDC, const RECT* prcClip, const POINT* pptOffset,
                                    CExtRichContentItem* pStop, bool bInScrolledPass)
{
    if (pDC == nullptr || m_pLayout == nullptr)
        return;
    if (m_nKind > __RCI_ELEMENT)
        return;
    // 1. Hidden items paint nothing, children included.
    if (!IsShown(false))
        return;
    const bool bElement = RichPaintIsElement(this);
    CExtRichStyleDescription& style = *StyleOf();
    // 2. Positioned elements paint from the layout's list only.
    if (bElement && RichIsOutOfFlowElement(this) && this != pStop)
        return;
    HDC hDC = pDC->GetSafeHdc();
    // A relatively positioned element is painted at its offset, children included.
    CRelativeOffsetScope relative(pDC, this, style);
    // 3. Scrolling elements paint their content clipped and scrolled.
    if (bElement && !bInScrolledPass && RichScrollsContent(this, style)) {
        PaintScrolled(pDC, prcClip, pptOffset, pStop);
        return;
    }
    // 4. The offset passed on.
    POINT ptOffset = pptOffset != nullptr ? *pptOffset : POINT{ 0, 0 };
    if (bElement) {
        ptOffset.x += Rare().m_ptScroll.x;
        ptOffset.y += Rare().m_ptScroll.y;
    }
    const int nAngle = m_pLayout->GetAngle();
    const bool bInline = RichIsInlineByDisplay(this);
    const RECT& R = m_rcItem;
    RECT V = R;
    RichRectOffset(V, Rare().m_ptScroll.x, Rare().m_ptScroll.y);
    const bool bEmpty = RichRectIsEmpty(R) != FALSE;
    // Whether the item's rectangle is visible, asked of the DC at most once for an item without
    // children (a word, a blank): nothing painted in between changes the DC's clipping.
    bool bVisibleKnown = false, bVisible = false;
    if (m_nKind != __RCI_ROOT && !bInline && !bEmpty) {
        bVisible = RichRectVisible(hDC, &V) != FALSE;
        bVisibleKnown = m_listChildren.IsEmpty() && Rare().m_ptScroll.x == 0 && Rare().m_ptScroll.y == 0;
    }
    const bool bOutOfSight = m_nKind != __RCI_ROOT && !bInline && (bEmpty || !bVisible);
    // A word or blank out of sight paints nothing at all: the text state it would enter and
    // leave (a font selected, colours set and put back) cost most of the painting of a long
    // document, whose runs lie mostly outside the DC.
    if (bOutOfSight && m_listChildren.IsEmpty() && Rare().m_listDockedFill.IsEmpty() && Rare().m_listDockedEdge.IsEmpty())
        return;
    // 5. The item's text state.
    CTextStateScope state(pDC, style, nAngle, false);
    // 6. Blocks out of sight: only their children.
    if (bOutOfSight) {
        PaintChildren(pDC, prcClip, &ptOffset, pStop, false);
        return;
    }
    // 7. Background colour.
    if (!bEmpty && m_nKind != __RCI_TEXT && m_nKind != __RCI_SPACE && style.m_nBackgroundColorMode == 1
        && style.m_clrBackground != COLORREF(-1) && style.m_clrBackground != COLORREF(-2)) {
        const RECT rcFill = RichBackgroundArea(this, style, V);
        if (!RichRectIsEmpty(rcFill))
            FillSolidRectKeepBk(*pDC, &rcFill, style.m_clrBackground);
    }
    // 8. Background image.
    if (bElement && !style.m_strBackgroundImage.IsEmpty())
        PaintBackgroundImage(pDC, style);
    // 9. Borders.
    if (!bInScrolledPass && bElement)
        PaintBorders(pDC, style, prcClip, &ptOffset, pStop);
    // 10. Children.
    PaintChildren(pDC, prcClip, &ptOffset, pStop, false);
    // 11. Own content.
    if (bInline || (bVisibleKnown ? bVisible : RichRectVisible(hDC, &R) != FALSE))
        PaintOwnContent(pDC, style, prcClip);
}

void CExtRichContentItem::PaintScrolled(CDC* pDC, const RECT* prcClip, const POINT* pptOffset,
                                        CExtRichContentItem* pStop)
{
    HDC hDC = pDC->GetSafeHdc();
    CExtRichStyleDescription& style = *StyleOf();
    // The content shows only inside the padding box: the DC is clipped there, and its
    // origin moved by the scroll offset, for the time of the content's pass. No bitmap is
    // needed for that.
    const RECT P = RichPaddingBox(this, style, m_rcItem);
    if (!RichRectIsEmpty(P) && RichRectVisible(hDC, &P)) {
        const int nSaved = ::SaveDC(hDC);
        ::IntersectClipRect(hDC, P.left, P.top, P.right, P.bottom);
        RichForgetPaintClip();
        POINT ptOld = { 0, 0 };
        ::OffsetViewportOrgEx(hDC, -Rare().m_ptScroll.x, -Rare().m_ptScroll.y, &ptOld);
        PaintItem(pDC, prcClip, pptOffset, pStop, true);
        ::RestoreDC(hDC, nSaved);
        RichForgetPaintClip();
    }
    PaintBorders(pDC, style, prcClip, pptOffset, pStop);
    PaintScrollBars(pDC, prcClip, pptOffset, pStop);
}

void CExtRichContentItem::PaintBackgroundImage(CDC* pDC, const CExtRichStyleDescription& style)
{
    HDC hDC = pDC->GetSafeHdc();
    const int nAngle = m_pLayout->GetAngle();
    // 8.1 A fixed background stays still while the content scrolls.
    const bool bFixed = style.m_nBackgroundAttachment == 1;
    POINT ptViewport = { 0, 0 };
    if (bFixed)
        ::OffsetViewportOrgEx(hDC, Rare().m_ptScroll.x, Rare().m_ptScroll.y, &ptViewport);
    // 8.2 The image.
    std::unique_ptr<CExtBitmap> pTurned;
    CExtBitmap* pImage = RichTurnedImage(m_pLayout->GetImage(style.m_strBackgroundImage), nAngle, pTurned);
    if (pImage != nullptr && !pImage->IsEmpty()) {
        // 8.3 The area, from the item's rectangle as laid out. A box that scrolls its
        // content carries an image that scrolls along over all of that content: the area
        // reaches as far past the box as the box can be scrolled, so that no row scrolled
        // into view is left without it.
        RECT A = RichBackgroundArea(this, style, m_rcItem);
        if (!bFixed && RichScrollsContent(this, style)) {
            A.right += std::max(0L, static_cast<LONG>(Rare().m_sizeScrollRange.cx));
            A.bottom += std::max(0L, static_cast<LONG>(Rare().m_sizeScrollRange.cy));
        }
        const int w = A.right - A.left, h = A.bottom - A.top;
        const CSize sizeImage = pImage->GetSize();
        const int cx = sizeImage.cx, cy = sizeImage.cy;
        // 8.4 The image's place.
        RECT I = { A.left, A.top, A.left + cx, A.top + cy };
        const int nFlags = style.m_nBackgroundPosition;
        const int nKeyH = nFlags & 3, nKeyV = (nFlags >> 2) & 3;
        const int nMode = style.m_nBackgroundPositionMode;
        if (nMode == 1 && nKeyH != 0 && nKeyV != 0) {
            const int dx = nKeyH == 2 ? (w - cx) / 2 : nKeyH == 3 ? w - cx : 0;
            const int dy = nKeyV == 2 ? (h - cy) / 2 : nKeyV == 3 ? h - cy : 0;
            ::OffsetRect(&I, dx, dy);
        } else if (nMode == 2) {
            ::OffsetRect(&I, ::MulDiv(w, style.m_ptBackgroundPosition.x, 100),
                         ::MulDiv(h, style.m_ptBackgroundPosition.y, 100));
        } else if (nMode == 3) {
            ::OffsetRect(&I, style.m_ptBackgroundPosition.x, style.m_ptBackgroundPosition.y);
        }
        // 8.5 Repeats.
        const int nRepeat = style.m_nBackgroundRepeat;
        const bool bTileX = nRepeat == 0 || nRepeat == 1;
        const bool bTileY = nRepeat == 0 || nRepeat == 2;
        // 8.6
        if (w > 0 && h > 0 && cx > 0 && cy > 0 && RichRectVisible(hDC, &A)) {
            const int nKeyX = nMode == 1 ? nKeyH : 0, nKeyY = nMode == 1 ? nKeyV : 0;
            // 8.7 Tiles.
            int xFirst = I.left, nx = 1, yFirst = I.top, ny = 1;
            RECT rcArea = A;
            if (bTileX) {
                RichTiles(A.left, w, I.left, cx, nKeyX, xFirst, nx);
            } else {
                rcArea.left = std::max(A.left, I.left);
                rcArea.right = std::min(A.right, I.right);
            }
            if (bTileY) {
                RichTiles(A.top, h, I.top, cy, nKeyY, yFirst, ny);
            } else {
                rcArea.top = std::max(A.top, I.top);
                rcArea.bottom = std::min(A.bottom, I.bottom);
            }
            // 8.8 Drawing.
            RichStretchModeScope stretch(hDC, m_pLayout);
            const BYTE nAlpha = RichAlpha(style.m_nBackgroundTransparency);
            if (!bTileX && !bTileY && (nMode != 1 || nFlags == 0)) {
                int nMethod = style.m_nBackgroundDrawMethod;
                RECT rcSlice = style.m_rcBackgroundSlice;
                RichTurnSkin(nAngle, nMethod, rcSlice);
                pImage->AlphaBlendSkinnedWhole(hDC, A, rcSlice, nMethod, true, false, nAlpha);
            } else if (!RichRectIsEmpty(rcArea)) {
                // Tiles and placed images are clipped to their area.
                const int nSaved = ::SaveDC(hDC);
                ::IntersectClipRect(hDC, rcArea.left, rcArea.top, rcArea.right, rcArea.bottom);
                RichForgetPaintClip();
                if (!bTileX && !bTileY) {
                    pImage->AlphaBlendWhole(hDC, I, 0xFF);
                } else {
                    // Of the tiles counted over the area only those reaching into what the
                    // DC shows are drawn: a large tiled box on a small target costs the
                    // tiles seen, not millions.
                    int ixFrom = 0, ixTo = nx, iyFrom = 0, iyTo = ny;
                    RECT rcShown = { 0, 0, 0, 0 };
                    const int nShown = ::GetClipBox(hDC, &rcShown);
                    if (nShown == NULLREGION) {
                        ixTo = iyTo = 0;
                    } else if (nShown != ERROR) {
                        RichTilesShown(rcShown.left, rcShown.right, xFirst, cx, nx, ixFrom, ixTo);
                        RichTilesShown(rcShown.top, rcShown.bottom, yFirst, cy, ny, iyFrom, iyTo);
                    }
                    for (int ix = ixFrom; ix < ixTo; ++ix)
                        for (int iy = iyFrom; iy < iyTo; ++iy) {
                            const int x = xFirst + ix * cx, y = yFirst + iy * cy;
                            const RECT rcTile = { x, y, x + cx, y + cy };
                            pImage->AlphaBlendWhole(hDC, rcTile, 0xFF);
                        }
                }
                ::RestoreDC(hDC, nSaved);
                RichForgetPaintClip();
            }
        }
    }
    // 8.9
    if (bFixed)
        ::SetViewportOrgEx(hDC, ptViewport.x, ptViewport.y, nullptr);
}

void CExtRichContentItem::PaintOwnContent(CDC* pDC, const CExtRichStyleDescription& style,
                                          const RECT* prcClip)
{
    HDC hDC = pDC->GetSafeHdc();
    const int nAngle = m_pLayout->GetAngle();
    const RECT& R = m_rcItem;
    const bool bPrefixUnderline = HasMnemonicPrefix();
    const bool bUnderlined = style.m_font.m_lf.lfUnderline != 0;
    if ((m_nKind == __RCI_TEXT || m_nKind == __RCI_SPACE) && IsPrefixOnly()) {
        if (!bUnderlined && !bPrefixUnderline)
            return;
        CTextStateScope state(pDC, style, nAngle, bPrefixUnderline || bUnderlined);
        m_nAscent = state.m_tm.tmAscent;
        m_nExternalLeading = state.m_tm.tmExternalLeading;
        const int u = state.m_tm.tmExternalLeading;
        HPEN hPen = ::CreatePen(PS_SOLID, 1, ::GetTextColor(hDC));
        HGDIOBJ hOld = ::SelectObject(hDC, hPen);
        POINT ptFrom, ptTo;
        switch (nAngle) {
        case 90:
            ptFrom = { R.left + u + 1, R.top };
            ptTo = { R.left + u + 1, R.bottom };
            break;
        case 180:
            ptFrom = { R.left, R.top + u };
            ptTo = { R.right, R.top + u };
            break;
        case 270:
            ptFrom = { R.right - u - 2, R.top };
            ptTo = { R.right - u - 2, R.bottom };
            break;
        default:
            ptFrom = { R.left, R.bottom - u - 1 };
            ptTo = { R.right, R.bottom - u - 1 };
            break;
        }
        ::MoveToEx(hDC, ptFrom.x, ptFrom.y, nullptr);
        ::LineTo(hDC, ptTo.x, ptTo.y);
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hPen);
        return;
    }
    if (m_nKind == __RCI_TEXT || (m_nKind == __RCI_SPACE && (bUnderlined || bPrefixUnderline))) {
        if (m_strText.IsEmpty())
            return;
        CTextStateScope state(pDC, style, nAngle, bPrefixUnderline || m_nKind == __RCI_SPACE);
        POINT pt = { R.left, R.top };
        const int cxR = R.right - R.left, cyR = R.bottom - R.top;
        switch (nAngle) {
        case 90:
            pt.x += cxR;
            break;
        case 180:
            pt.x += cxR;
            pt.y += cyR;
            break;
        case 270:
            pt.y += cyR;
            break;
        default:
            break;
        }
        const int nSpacing = style.m_nLetterSpacing;
        if (nSpacing == -32761) {
            m_pLayout->DrawText(hDC, pt.x, pt.y, m_strText, -1);
            return;
        }
        const int n = m_strText.GetLength();
        LPCSTR s = m_strText;
        for (int i = 0; i < n;) {
            const int nChar = ::IsDBCSLeadByte(static_cast<BYTE>(s[i])) && i + 1 < n ? 2 : 1;
            m_pLayout->DrawText(hDC, pt.x, pt.y, s + i, nChar);
            SIZE size = { 0, 0 };
            m_pLayout->MeasureText(&size, hDC, s + i, nChar);
            const int nAdvance = nSpacing + size.cx;
            switch (nAngle) {
            case 90:
                pt.y += nAdvance;
                break;
            case 180:
                pt.x -= nAdvance;
                break;
            case 270:
                pt.y -= nAdvance;
                break;
            default:
                pt.x += nAdvance;
                break;
            }
            i += nChar;
        }
        return;
    }
    if (m_nKind != __RCI_ELEMENT)
        return;
    if (style.m_nDisplay == 5) {        // list-item
        PaintListMarker(pDC, style, prcClip);
        return;
    }
    if (IsTag("img")) {
        CExtBitmap* pSource = GetImage();
        if (pSource == nullptr || pSource->IsEmpty())
            return;
        std::unique_ptr<CExtBitmap> pTurned;
        CExtBitmap* pImage = RichTurnedImage(pSource, nAngle, pTurned);
        if (pImage == nullptr || pImage->IsEmpty())
            return;
        const RECT C = RichContentBox(this, style);
        int nMethod = style.m_nDrawMethod;
        RECT rcSlice = style.m_rcSlice;
        RichTurnSkin(nAngle, nMethod, rcSlice);
        RichStretchModeScope stretch(hDC, m_pLayout);
        pImage->AlphaBlendSkinnedWhole(hDC, C, rcSlice, nMethod, true, false,
                                       RichAlpha(style.m_nTransparency));
    }
}

void CExtRichContentItem::PaintListMarker(CDC* pDC, const CExtRichStyleDescription& style,
                                          const RECT* prcClip)
{
    HDC hDC = pDC->GetSafeHdc();
    const int nAngle = m_pLayout->GetAngle();
    CTextStateScope state(pDC, style, nAngle, false);
    const RECT C = RichContentBox(this, style);
    RECT rcClip = prcClip != nullptr ? *prcClip : m_rcItem;
    RECT M;
    switch (nAngle) {
    case 90:
        M = { C.left, rcClip.top, C.right, C.top };
        break;
    case 180:
        M = { C.right, C.top, rcClip.right, C.bottom };
        break;
    case 270:
        M = { C.left, C.bottom, C.right, rcClip.bottom };
        break;
    default:
        M = { rcClip.left, C.top, C.left, C.bottom };
        break;
    }
    const int nType = style.m_nListStyleType;
    const int nPosition = style.m_nListStylePosition;
    if (nType == 0 || !RichRectVisible(hDC, &M))
        return;
    const int nDpiX = g_PaintManagerHolder.m_nDpiX > 0 ? g_PaintManagerHolder.m_nDpiX : 96;
    const int nDpiY = g_PaintManagerHolder.m_nDpiY > 0 ? g_PaintManagerHolder.m_nDpiY : 96;
    const COLORREF clr = style.m_clrText != COLORREF(-1) ? style.m_clrText : ::GetTextColor(hDC);
    const int nBaseline = RichMarkerBaseline(this, C, nAngle);
    if (!style.m_strListStyleImage.IsEmpty()) {
        std::unique_ptr<CExtBitmap> pTurned;
        CExtBitmap* pImage = RichTurnedImage(m_pLayout->GetImage(style.m_strListStyleImage), nAngle, pTurned);
        if (pImage != nullptr && !pImage->IsEmpty()) {
            RECT rc = { 0, 0, 0, 0 };
            const CSize size = pImage->GetSize();
            CalcMarkerRect(&rc, nAngle, nPosition, C, M, SIZE{ size.cx, size.cy }, nBaseline, 2, 10);
            RichStretchModeScope stretch(hDC, m_pLayout);
            pImage->AlphaBlendWhole(hDC, rc, 0xFF);
            return;
        }
    }
    if (nType == 1 || nType == 2 || nType == 3) {
        const int n = nType == 3 ? 5 : 8;
        const SIZE size = { ::MulDiv(n, nDpiX, 96), ::MulDiv(n, nDpiY, 96) };
        RECT rc = { 0, 0, 0, 0 };
        CalcMarkerRect(&rc, nAngle, nPosition, C, M, size, nBaseline, 2, 10);
        if (nType == 3) {
            FillSolidRectKeepBk(*pDC, &rc, clr);
            return;
        }
        HPEN hPen = nullptr;
        HBRUSH hBrush = nullptr;
        HGDIOBJ hOldPen, hOldBrush;
        if (nType == 1) {
            hPen = ::CreatePen(PS_SOLID, 1, clr);
            hOldPen = ::SelectObject(hDC, hPen);
            hOldBrush = ::SelectObject(hDC, ::GetStockObject(NULL_BRUSH));
        } else {
            hBrush = ::CreateSolidBrush(clr);
            hOldPen = ::SelectObject(hDC, ::GetStockObject(NULL_PEN));
            hOldBrush = ::SelectObject(hDC, hBrush);
        }
        ::Ellipse(hDC, rc.left, rc.top, rc.right, rc.bottom);
        ::SelectObject(hDC, hOldPen);
        ::SelectObject(hDC, hOldBrush);
        if (hPen != nullptr)
            ::DeleteObject(hPen);
        if (hBrush != nullptr)
            ::DeleteObject(hBrush);
        return;
    }
    CString strMarker;
    strMarker.Format("%s. ", static_cast<LPCSTR>(FormatListNumber(nType, Rare().m_nListNumber, true)));
    RECT rcText = nPosition == 1 ? M : C;
    UINT nFlags = DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
    if (nPosition == 1) {
        nFlags |= DT_RIGHT;
        rcText.right -= 5;
    }
    if (Rare().m_nMarkerWidth >= 0 && rcText.right - rcText.left < Rare().m_nMarkerWidth)
        rcText.left = rcText.right - Rare().m_nMarkerWidth;
    PlainTextEngine(nAngle, hDC, strMarker, strMarker.GetLength(), &rcText, nFlags, 0, nullptr,
                    nullptr, 0, 0, 0, nullptr, nullptr);
}

// ---------------------------------------------------------------------------------------
// Borders
// ---------------------------------------------------------------------------------------

void CExtRichContentItem::PaintBorders(CDC* pDC, const CExtRichStyleDescription& style,
                                       const RECT* prcClip, const POINT* pptOffset,
                                       CExtRichContentItem* pStop)
{
    (void)prcClip;
    (void)pptOffset;
    (void)pStop;
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr)
        return;
    HDC hDC = pDC->GetSafeHdc();
    // 1. A bar without shading.
    if (style.m_bNoShade == 1) {
        RECT rc = RichPaddingBox(this, style, m_rcItem, false);
        RichScrollBarReduction(this, rc);
        if (!RichRectIsEmpty(rc) && style.m_arrBorderColor[3] != COLORREF(-1))
            FillSolidRectKeepBk(*pDC, &rc, style.m_arrBorderColor[3]);
        return;
    }
    // Sides in the order of the style's arrays: left, right, top, bottom.
    const int arrWidth[4] = { style.m_rcBorder.left, style.m_rcBorder.right, style.m_rcBorder.top,
                              style.m_rcBorder.bottom };
    bool arrPresent[4];
    bool bAny = false;
    for (int i = 0; i < 4; ++i) {
        arrPresent[i] = style.m_arrBorderStyle[i] != -1 && style.m_arrBorderColor[i] != COLORREF(-1)
                        && arrWidth[i] >= 1;
        bAny = bAny || arrPresent[i];
    }
    if (!bAny)
        return;
    // 3. Outer and inner edges.
    RECT O = m_rcItem;
    if (!RichIsOutOfFlowElement(this))
        RichInset(O, style.m_rcMargin);
    RECT I = O;
    RichInset(I, style.m_rcBorder);
    // Inner corners: at the adjacent side's inner edge when that side is present.
    const LONG iL = arrPresent[0] ? I.left : O.left;
    const LONG iR = arrPresent[1] ? I.right : O.right;
    const LONG iT = arrPresent[2] ? I.top : O.top;
    const LONG iB = arrPresent[3] ? I.bottom : O.bottom;
    for (int nSide = 0; nSide < 4; ++nSide) {
        if (!arrPresent[nSide])
            continue;
        const int nWidth = arrWidth[nSide];
        int nStyle = style.m_arrBorderStyle[nSide];
        if ((nStyle == 6 && nWidth < 3) || ((nStyle == 7 || nStyle == 8) && nWidth < 2))
            nStyle = 5;
        if (nStyle < 3 || nStyle > 10)
            continue;
        // The strip and the part of it nearer the box's outer edge.
        RECT strip;
        switch (nSide) {
        case 0:
            strip = { O.left, O.top, I.left, O.bottom };
            break;
        case 1:
            strip = { I.right, O.top, O.right, O.bottom };
            break;
        case 2:
            strip = { O.left, O.top, O.right, I.top };
            break;
        default:
            strip = { O.left, I.bottom, O.right, O.bottom };
            break;
        }
        // The outer and inner part of the strip of a thickness.
        auto outerPart = [&](int n) {
            RECT rc = strip;
            switch (nSide) {
            case 0: rc.right = rc.left + n; break;
            case 1: rc.left = rc.right - n; break;
            case 2: rc.bottom = rc.top + n; break;
            default: rc.top = rc.bottom - n; break;
            }
            return rc;
        };
        auto innerPart = [&](int n) {
            RECT rc = strip;
            switch (nSide) {
            case 0: rc.left = rc.right - n; break;
            case 1: rc.right = rc.left + n; break;
            case 2: rc.top = rc.bottom - n; break;
            default: rc.bottom = rc.top + n; break;
            }
            return rc;
        };
        const COLORREF clr = style.m_arrBorderColor[nSide];
        const COLORREF clrDark = ColorAdjustHLS(clr, 0.0, -0.25, 0.0);
        const COLORREF clrLight = ColorAdjustHLS(clr, 0.0, 0.25, 0.0);
        COLORREF c1 = clr, c2 = clr;
        HRGN hRgn1 = nullptr, hRgn2 = nullptr;
        const bool bTopLeft = nSide == 0 || nSide == 2;
        switch (nStyle) {
        case 5:
            hRgn1 = ::CreateRectRgnIndirect(&strip);
            break;
        case 6: {
            const RECT a = outerPart(nWidth / 3), b = innerPart(nWidth / 3);
            hRgn1 = ::CreateRectRgnIndirect(&a);
            hRgn2 = ::CreateRectRgnIndirect(&b);
            break;
        }
        case 7:
        case 8: {
            const RECT a = outerPart(nWidth / 2), b = innerPart(nWidth - nWidth / 2);
            hRgn1 = ::CreateRectRgnIndirect(&a);
            hRgn2 = ::CreateRectRgnIndirect(&b);
            // Groove: the half nearer the box's top-left corner is the dark one.
            const bool bOuterDark = (nStyle == 7) == bTopLeft;
            c1 = bOuterDark ? clrDark : clrLight;
            c2 = bOuterDark ? clrLight : clrDark;
            break;
        }
        case 9:
        case 10:
            hRgn1 = ::CreateRectRgnIndirect(&strip);
            c1 = (nStyle == 9) == bTopLeft ? clrDark : clrLight;
            break;
        default: {
            // Dotted and dashed: segments laid clockwise, each side from its start.
            const int s = nStyle == 3 ? nWidth : 3 * nWidth;
            hRgn1 = ::CreateRectRgn(0, 0, 0, 0);
            const bool bHorizontal = nSide >= 2;
            const int nLength = bHorizontal ? strip.right - strip.left : strip.bottom - strip.top;
            for (int d = 0; hRgn1 != nullptr && s > 0 && d < nLength; d += 2 * s) {
                RECT seg = strip;
                switch (nSide) {
                case 2:     // top: from the left end rightwards
                    seg.left = strip.left + d;
                    seg.right = seg.left + s;
                    break;
                case 1:     // right: from the top downwards
                    seg.top = strip.top + d;
                    seg.bottom = seg.top + s;
                    break;
                case 3:     // bottom: from the right end leftwards
                    seg.right = strip.right - d;
                    seg.left = seg.right - s;
                    break;
                default:    // left: from the bottom upwards
                    seg.bottom = strip.bottom - d;
                    seg.top = seg.bottom - s;
                    break;
                }
                HRGN hSeg = ::CreateRectRgnIndirect(&seg);
                if (hSeg != nullptr) {
                    ::CombineRgn(hRgn1, hRgn1, hSeg, RGN_OR);
                    ::DeleteObject(hSeg);
                }
            }
            break;
        }
        }
        // 5. Clipping: the strip for dots and dashes, the mitre for the others.
        POINT arrPoly[4];
        if (nStyle == 3 || nStyle == 4) {
            arrPoly[0] = { strip.left, strip.top };
            arrPoly[1] = { strip.right, strip.top };
            arrPoly[2] = { strip.right, strip.bottom };
            arrPoly[3] = { strip.left, strip.bottom };
        } else {
            switch (nSide) {
            case 0:
                arrPoly[0] = { O.left, O.top };
                arrPoly[1] = { I.left, iT };
                arrPoly[2] = { I.left, iB };
                arrPoly[3] = { O.left, O.bottom };
                break;
            case 1:
                arrPoly[0] = { O.right, O.top };
                arrPoly[1] = { O.right, O.bottom };
                arrPoly[2] = { I.right, iB };
                arrPoly[3] = { I.right, iT };
                break;
            case 2:
                arrPoly[0] = { O.left, O.top };
                arrPoly[1] = { O.right, O.top };
                arrPoly[2] = { iR, I.top };
                arrPoly[3] = { iL, I.top };
                break;
            default:
                arrPoly[0] = { iL, I.bottom };
                arrPoly[1] = { iR, I.bottom };
                arrPoly[2] = { O.right, O.bottom };
                arrPoly[3] = { O.left, O.bottom };
                break;
            }
        }
        HRGN hClip = ::CreatePolygonRgn(arrPoly, 4, WINDING);
        for (int k = 0; k < 2; ++k) {
            HRGN hRgn = k == 0 ? hRgn1 : hRgn2;
            if (hRgn == nullptr)
                continue;
            if (hClip != nullptr)
                ::CombineRgn(hRgn, hRgn, hClip, RGN_AND);
            HBRUSH hBrush = ::CreateSolidBrush(k == 0 ? c1 : c2);
            if (hBrush != nullptr) {
                ::FillRgn(hDC, hRgn, hBrush);
                ::DeleteObject(hBrush);
            }
        }
        if (hClip != nullptr)
            ::DeleteObject(hClip);
        if (hRgn1 != nullptr)
            ::DeleteObject(hRgn1);
        if (hRgn2 != nullptr)
            ::DeleteObject(hRgn2);
    }
}

void CExtRichContentItem::UnionChildRects(bool bShallow)
{
    // Ordinary children that are displayed and not hidden count.
    auto counts = [](CExtRichContentItem* p) {
        if (p->m_nKind > __RCI_ELEMENT)
            return false;
        const CExtRichStyleDescription* pStyle = p->StyleOf();
        return pStyle->m_nDisplay != 0 && pStyle->m_nVisibility != 1;
    };
    RECT rc = { 0, 0, 0, 0 };
    bool bFirst = true;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* p = m_listChildren.GetNext(pos);
        if (!counts(p))
            continue;
        // Through all levels a child first becomes the union of its own children; one with
        // none that count (a word, an empty element) keeps its rectangle, or every leaf would
        // turn into the empty rectangle at the origin and take the whole union with it.
        bool bHasCounted = false;
        for (POSITION posChild = p->m_listChildren.GetHeadPosition(); posChild != nullptr && !bHasCounted;)
            bHasCounted = counts(p->m_listChildren.GetNext(posChild));
        if (!bShallow && bHasCounted)
            p->UnionChildRects(false);
        if (bFirst) {
            rc = p->m_rcItem;
            bFirst = false;
        } else {
            rc.left = std::min(rc.left, p->m_rcItem.left);
            rc.top = std::min(rc.top, p->m_rcItem.top);
            rc.right = std::max(rc.right, p->m_rcItem.right);
            rc.bottom = std::max(rc.bottom, p->m_rcItem.bottom);
        }
    }
    m_rcItem = rc;
}
