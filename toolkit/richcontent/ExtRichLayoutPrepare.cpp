// Preparing a document for measurement: each element's computed style, the ":before" and
// ":after" words that style sheets generate, list numbers and markers, the docking lists and
// the layout's lists of positioned elements. Generated items carry a mark so that the next
// preparation takes them out and builds them afresh.
#include "ExtRichContentLayout.h"

#include "ExtPaintManagerHolder.h"
#include "ExtRichListNumbers.h"
#include "ExtRichValues.h"

#include <cstdlib>
#include <optional>
#include <typeinfo>
#include <unordered_set>
#include <utility>

// Generated items taken out of the tree wait here until the outermost preparation ends; the
// layout's item list then loses them in one walk. Taking each out of that list at once would
// search it, and a long list with many generated items would make every preparation slow.
static std::unordered_set<CExtRichContentItem*>* g_pRichPrepRetired = nullptr;
static int g_nRichPrepDepth = 0;

static void RichPrepRetire(CExtRichContentItem* pItem)
{
    pItem->m_pParent = pItem->m_pPrev = pItem->m_pNext = nullptr;
    if (g_pRichPrepRetired != nullptr)
        g_pRichPrepRetired->insert(pItem);
}

static void RichPrepSweep(CExtRichContentLayout* pLayout,
                          std::unordered_set<CExtRichContentItem*>& setRetired)
{
    if (setRetired.empty())
        return;
    if (pLayout != nullptr) {
        CExtRichContentLayout::ItemList& list = pLayout->m_listItems;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr && !setRetired.empty();) {
            const POSITION posItem = pos;
            CExtRichContentItem* p = list.GetNext(pos);
            if (setRetired.erase(p) != 0) {
                list.RemoveAt(posItem);
                delete p;
            }
        }
    }
    // An item outside the layout's list is not the layout's to keep.
    for (CExtRichContentItem* p : setRetired)
        delete p;
    setRetired.clear();
}

// The children list after the head or tail was taken out: the new end has no sibling there.
static void RichPrepTakeHead(CExtRichContentItem* pParent)
{
    CExtRichContentItem* pOld = pParent->m_listChildren.RemoveHead();
    if (!pParent->m_listChildren.IsEmpty())
        pParent->m_listChildren.GetHead()->m_pPrev = nullptr;
    RichPrepRetire(pOld);
}

static void RichPrepTakeTail(CExtRichContentItem* pParent)
{
    CExtRichContentItem* pOld = pParent->m_listChildren.RemoveTail();
    if (!pParent->m_listChildren.IsEmpty())
        pParent->m_listChildren.GetTail()->m_pNext = nullptr;
    RichPrepRetire(pOld);
}

static bool RichPrepHeadHas(const CExtRichContentItem* pParent, BYTE nFlag)
{
    return !pParent->m_listChildren.IsEmpty()
           && (pParent->m_listChildren.GetHead()->m_nItemFlags & nFlag) != 0;
}

static bool RichPrepTailHas(const CExtRichContentItem* pParent, BYTE nFlag)
{
    return !pParent->m_listChildren.IsEmpty()
           && (pParent->m_listChildren.GetTail()->m_nItemFlags & nFlag) != 0;
}

// A new item of the layout as the first or last child of an element.
static CExtRichContentItem* RichPrepNewChild(CExtRichContentItem* pParent, int nKind, bool bFirst)
{
    CExtRichContentLayout* pLayout = pParent->m_pLayout;
    CExtRichContentItem* pItem = pLayout != nullptr
                                     ? new (pLayout) CExtRichContentItem(pLayout, nKind)
                                     : new CExtRichContentItem(pLayout, nKind);
    pItem->m_pLayout = pLayout;
    if (pLayout != nullptr)
        pLayout->m_listItems.AddTail(pItem);
    pItem->m_pParent = pParent;
    if (bFirst) {
        pItem->m_pNext = pParent->m_listChildren.IsEmpty() ? nullptr : pParent->m_listChildren.GetHead();
        if (pItem->m_pNext != nullptr)
            pItem->m_pNext->m_pPrev = pItem;
        pParent->m_listChildren.AddHead(pItem);
    } else {
        CExtRichContentLayout::AppendChild(pParent, pItem);
    }
    return pItem;
}

// Whether an element may get a generated child: the tree keeps no item deeper than its limit
// (the parser places what is nested deeper at the limit), and a generated word or marker below
// an element at the limit would go past it.
static bool RichPrepMayHaveChild(const CExtRichContentItem* pItem)
{
    int nDepth = 0;
    for (const CExtRichContentItem* p = pItem; p->m_pParent != nullptr; p = p->m_pParent)
        if (++nDepth >= CExtRichContentLayout::__RCL_MAX_DEPTH)
            return false;
    return true;
}

// A word or blank of the item class itself, without children: its preparation only forgets the
// answers worked out from the old styles (its style is its element's, and it holds no docked
// or generated items), so its element does that in place of the call. A class of its own may
// prepare its runs in another way and is called as before.
static bool RichPrepIsPlainRun(const CExtRichContentItem* pItem)
{
    return (pItem->m_nKind == CExtRichContentItem::__RCI_TEXT || pItem->m_nKind == CExtRichContentItem::__RCI_SPACE)
           && pItem->m_listChildren.IsEmpty() && typeid(*pItem) == typeid(CExtRichContentItem);
}

// The text of a list number followed by a full stop and two spaces.
static CString RichPrepMarkerText(int nType, int nNumber)
{
    CString str;
    str.Format("%s.  ", static_cast<LPCSTR>(FormatListNumber(nType, nNumber, true)));
    return str;
}

// The width of a text in the style's font at the layout's angle.
static int RichPrepTextWidth(CDC* pDC, CExtRichContentLayout* pLayout,
                             const CExtRichStyleDescription& style, const CString& str)
{
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr || pLayout == nullptr)
        return 0;
    CTextStateScope scope(pDC, style, pLayout->GetAngle(), false);
    return pLayout->MeasureText(pDC->GetSafeHdc(), str, str.GetLength()).cx;
}

void CExtRichContentItem::Prepare(CDC* pDC, const CExtRichStyleDescription* pParentStyle,
                                  const RECT& rcTarget)
{
    CRichFontPassScope fonts;
    // Only the outermost preparation holds the set: an empty one made and dropped at every item
    // still cost a call into the runtime each (its bucket cleared on destruction).
    std::optional<std::unordered_set<CExtRichContentItem*>> setRetired;
    const bool bOutermost = g_nRichPrepDepth == 0;
    if (bOutermost)
        g_pRichPrepRetired = &setRetired.emplace();
    ++g_nRichPrepDepth;

    // Styles are worked out again: so are the answers that depend on them.
    m_nCacheFlags = 0;
    CExtRichStyleDescription* pStyle = UpdateComputedStyle(pDC, pParentStyle, false, false);
    // While the subtree is prepared its styles do not see this element's content strings: they
    // are moved aside and back (no copy of them, and nothing done for the usual empty ones).
    CString strBefore, strAfter;
    if (IsElementItem()) {
        strBefore = std::move(pStyle->m_strContentBefore);
        strAfter = std::move(pStyle->m_strContentAfter);
        SetScrollRange(SIZE{ 0, 0 });
        if (m_pLayout != nullptr && m_nKind == __RCI_ELEMENT) {
            const int nPosition = pStyle->m_nPosition;
            if (nPosition == 0 || nPosition == 1)
                m_pLayout->m_listPaintPositioned.AddTail(this);
            else if (nPosition == 2)
                m_pLayout->m_listPaintRelative.AddTail(this);
        }
    }
    ClearDockedLists();

    CExtRichContentItem* pPrev = nullptr;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        pChild->m_bStyleValid = false;
        pChild->m_pParent = this;
        pChild->m_pPrev = pPrev;
        pChild->m_pNext = pos != nullptr ? m_listChildren.GetAt(pos) : nullptr;
        pPrev = pChild;
        const bool bElement = pChild->m_nKind == __RCI_ELEMENT;
        if (bElement) {
            // The marker of an inside list item stands before its ":before" word: both go,
            // or the next preparation would find neither at the head and add them again.
            if (RichPrepHeadHas(pChild, __RCI_ITEM_MARKER))
                RichPrepTakeHead(pChild);
            if (RichPrepHeadHas(pChild, __RCI_ITEM_BEFORE))
                RichPrepTakeHead(pChild);
            if (RichPrepTailHas(pChild, __RCI_ITEM_AFTER))
                RichPrepTakeTail(pChild);
        }
        if (!bElement && RichPrepIsPlainRun(pChild)) {
            // All the preparation does for such a run (its style is this element's).
            pChild->m_nCacheFlags = 0;
            pChild->ClearDockedLists();
            continue;
        }
        pChild->Prepare(pDC, pStyle, rcTarget);
        if (!bElement)
            continue;
        CExtRichStyleDescription* pChildStyle = pChild->StyleOf();
        if (pChildStyle->m_nDisplay == 16) {
            const int nDock = pChildStyle->m_nDock;
            if (nDock == 0 || nDock == 9 || nDock == 10)
                RareForWrite().m_listDockedFill.AddTail(pChild);
            else
                RareForWrite().m_listDockedEdge.AddTail(pChild);
        }
        const bool bMayGenerate = (!pChildStyle->m_strContentBefore.IsEmpty()
                                   || !pChildStyle->m_strContentAfter.IsEmpty())
                                  && RichPrepMayHaveChild(pChild);
        if (bMayGenerate && !pChildStyle->m_strContentBefore.IsEmpty()) {
            CExtRichContentItem* pWord = RichPrepNewChild(pChild, __RCI_TEXT, true);
            pWord->m_nItemFlags |= __RCI_ITEM_BEFORE;
            pWord->m_strText = pChild->ExpandContent(pChildStyle->m_strContentBefore);
            pWord->SetDisplayTextToText();
            pWord->Prepare(pDC, pChildStyle, rcTarget);
        }
        if (bMayGenerate && !pChildStyle->m_strContentAfter.IsEmpty()) {
            CExtRichContentItem* pWord = RichPrepNewChild(pChild, __RCI_TEXT, false);
            pWord->m_nItemFlags |= __RCI_ITEM_AFTER;
            pWord->m_strText = pChild->ExpandContent(pChildStyle->m_strContentAfter);
            pWord->SetDisplayTextToText();
            pWord->Prepare(pDC, pChildStyle, rcTarget);
        }
    }

    // Numbers of the list items and their markers.
    const int nDpi = g_PaintManagerHolder.m_nDpiX > 0 ? g_PaintManagerHolder.m_nDpiX : 96;
    int nCounter = pStyle->m_nListStart;
    int nIndex = 0;
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr; ++nIndex) {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        pChild->m_nChildIndex = nIndex;
        if (pChild->GetDisplayClass() != 5)
            continue;
        if (const CExtRichContentItem* pValue = pChild->FindAttribute("value"))
            nCounter = std::atoi(pValue->m_strValue);
        pChild->RareForWrite().m_nListNumber = nCounter++;
        pChild->SetMarkerWidth(-1);
        CExtRichStyleDescription* pChildStyle = pChild->StyleOf();
        const int nType = pChildStyle->m_nListStyleType;
        if (pChildStyle->m_nListStylePosition != 0) {
            if (pChildStyle->m_strListStyleImage.IsEmpty() && nType >= __ERLS_DECIMAL)
                pChild->SetMarkerWidth(RichPrepTextWidth(
                    pDC, m_pLayout, *pChildStyle, RichPrepMarkerText(nType, pChild->Rare().m_nListNumber)));
            continue;
        }
        if (RichPrepHeadHas(pChild, __RCI_ITEM_MARKER))
            RichPrepTakeHead(pChild);
        if (!RichPrepMayHaveChild(pChild))
            continue;
        CExtRichContentItem* pMarker = RichPrepNewChild(pChild, __RCI_ELEMENT, true);
        pMarker->m_nItemFlags |= __RCI_ITEM_MARKER;
        pMarker->Prepare(pDC, pChildStyle, rcTarget);
        CExtRichStyleDescription* pMarkerStyle = pMarker->StyleOf();
        pMarkerStyle->Assign(*pChildStyle);
        pMarkerStyle->m_nDisplay = 3;
        pMarker->m_bStyleValid = true;
        const int nGap = ::MulDiv(10, nDpi, 96);
        int nWidth = -1;
        CExtBitmap* pImage = nullptr;
        if (!pChildStyle->m_strListStyleImage.IsEmpty() && m_pLayout != nullptr)
            pImage = m_pLayout->GetImage(pChildStyle->m_strListStyleImage);
        if (pImage != nullptr)
            nWidth = pImage->GetSize().cx + nGap;
        else if (nType == __ERLS_CIRCLE || nType == __ERLS_DISC)
            nWidth = ::MulDiv(GetRoundBulletSize().cx, nDpi, 96) + nGap;
        else if (nType == __ERLS_SQUARE)
            nWidth = ::MulDiv(GetSquareBulletSize().cx, nDpi, 96) + nGap;
        else if (nType >= __ERLS_DECIMAL)
            nWidth = RichPrepTextWidth(pDC, m_pLayout, *pMarkerStyle,
                                       RichPrepMarkerText(nType, pChild->Rare().m_nListNumber));
        if (nWidth >= 0) {
            pMarkerStyle->m_sizeExplicit.cx = nWidth;
            pMarkerStyle->m_nMarkerMinWidth = nWidth;
        }
        pMarkerStyle->m_sizeExplicit.cy = 1;
    }

    if (IsElementItem()) {
        pStyle->m_strContentBefore = std::move(strBefore);
        pStyle->m_strContentAfter = std::move(strAfter);
    }

    --g_nRichPrepDepth;
    if (bOutermost) {
        g_pRichPrepRetired = nullptr;
        RichPrepSweep(m_pLayout, *setRetired);
    }
}

void CExtRichContentItem::CalcMarkerRect(RECT* pRect, int nAngle, int nPosition,
                                         const RECT& rcLine, const RECT& rcOther, SIZE size,
                                         int b, int gi, int go)
{
    if (pRect == nullptr)
        return;
    ::SetRectEmpty(pRect);
    const int w = size.cx, h = size.cy;
    const LONG L = rcLine.left, T = rcLine.top, R = rcLine.right, B = rcLine.bottom;
    const LONG L2 = rcOther.left, T2 = rcOther.top, R2 = rcOther.right, B2 = rcOther.bottom;
    const bool bEnd = nPosition == 1;
    switch (nAngle) {
    case 0:
        if (bEnd)
            ::SetRect(pRect, R2 - w - go, T2 + b - h - gi, R2 - go, T2 + b - gi);
        else
            ::SetRect(pRect, L, T + b - h - gi, L + w, T + b - gi);
        break;
    case 90:
        if (bEnd)
            ::SetRect(pRect, R2 + gi - w - b, B2 - h - go, R2 + gi - b, B2 - go);
        else
            ::SetRect(pRect, R + gi - b, T, R + w + gi - b, T + h);
        break;
    case 180:
        if (bEnd)
            ::SetRect(pRect, L2 + go, B2 + gi - b, L2 + w + go, B2 + h + gi - b);
        else
            ::SetRect(pRect, R - w, B - b - gi, R, B + h - b - gi);
        break;
    case 270:
        if (bEnd)
            ::SetRect(pRect, L2 + b - w - gi, T2 + go, L2 + b - gi, T2 + h + go);
        else
            ::SetRect(pRect, L + b - gi - w, B - h, L + b - gi, B);
        break;
    default:
        break;
    }
}
