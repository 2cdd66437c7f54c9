// The inline flow of a block container: words, blanks and atomic boxes are gathered into
// runs and put on lines, lines break, align on their baselines and horizontally, floats take
// the sides, and block-level children interrupt the lines.
#include "ExtRichContentLayout.h"
#include "ExtRichItemClass.h"

#include "ExtRichLayoutFlow.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <typeinfo>
#include <vector>

// Where the first item of the line that JustifyLine and AlignLineImages are given stands in the
// flow list: the walk starts there without searching the list.
static POSITION g_posRichFlowFirst = nullptr;

static POSITION RichFlowFind(CExtRichContentItem::ItemList& listFlow, CExtRichContentItem* pFirst)
{
    if (g_posRichFlowFirst != nullptr && listFlow.GetAt(g_posRichFlowFirst) == pFirst)
        return g_posRichFlowFirst;
    return listFlow.Find(pFirst);
}

static bool RichFlowIsFloat(CExtRichContentItem* p)
{
    if (p->m_nKind != CExtRichContentItem::__RCI_ELEMENT || p->GetDisplayClass() == 0)
        return false;
    const int nFloat = p->StyleOf()->m_nFloat;
    return nFloat == 0 || nFloat == 1;
}

// A block container that is not a float: it ends the line walks.
static bool RichFlowStopsLine(CExtRichContentItem* p)
{
    return p->IsBlockContainer() && !RichFlowIsFloat(p);
}

static bool RichFlowIsBox(CExtRichContentItem* p)
{
    if (p->m_nKind != CExtRichContentItem::__RCI_ELEMENT)
        return false;
    const int nClass = p->GetDisplayClass();
    return nClass == 3 || nClass == 4;
}

static bool RichFlowIsImage(CExtRichContentItem* p)
{
    return p->m_nKind == CExtRichContentItem::__RCI_ELEMENT && p->IsTag("img");
}

static void RichFlowMove(CExtRichContentItem* p, LONG dx, LONG dy)
{
    if (p->m_nKind == CExtRichContentItem::__RCI_ELEMENT)
        p->OffsetSubtree(POINT{ dx, dy }, true, true, false);
    else
        RichRectOffset(p->m_rcItem, dx, dy);
}

// ---------------------------------------------------------------------------------------
// Flow items
// ---------------------------------------------------------------------------------------

// Whether a flow leaves the child out: attributes and the like, positioned and undisplayed
// children, docked ones. nClass gets the display class of a child that stays.
static bool RichFlowLeavesOut(CExtRichContentItem* pChild, int& nClass)
{
    if (pChild->m_nKind > CExtRichContentItem::__RCI_ELEMENT)
        return true;
    const int nPosition = pChild->GetPositionKind();
    if (nPosition == 0 || nPosition == 1)
        return true;
    nClass = pChild->GetDisplayClass();
    return nClass == 0 || nClass == 16;
}

void CExtRichContentItem::CollectFlowItems(ItemList& listTarget, bool bNested)
{
    if (m_nKind == __RCI_TEXT || m_nKind == __RCI_SPACE) {
        listTarget.AddTail(this);
        return;
    }
    if (!IsElementItem())
        return;
    if (bNested) {
        listTarget.AddTail(this);
        return;
    }
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        int nClass = 0;
        if (RichFlowLeavesOut(pChild, nClass))
            continue;
        const bool bAtomic = pChild->m_nKind == __RCI_ELEMENT
                             && (pChild->IsBlockContainer() || pChild->IsTag("img")
                                 || nClass == 7 || nClass == 4 || nClass == 3);
        pChild->CollectFlowItems(listTarget, bAtomic);
    }
}

// ---------------------------------------------------------------------------------------
// Line helpers
// ---------------------------------------------------------------------------------------

int CExtRichContentItem::GetScriptShift()
{
    if (m_pParent == nullptr)
        return 0;
    int nShift = 0;
    CExtRichContentItem* pSibling = m_pParent->m_pPrev;
    if (pSibling != nullptr && !m_pParent->IsBlockContainer() && !pSibling->IsBlockContainer())
        nShift = pSibling->GetScriptShift();
    const int nAlign = StyleOf()->m_nVerticalAlign;
    if (nAlign == 6)
        nShift += static_cast<int>(0.33 * m_sizeMeasured.cy);
    else if (nAlign == 7)
        nShift -= m_nExternalLeading + static_cast<int>(0.33 * m_sizeMeasured.cy);
    return nShift;
}

void CExtRichContentItem::JustifyLine(CDC* pDC, const RECT& rcLineBox, int nUsedWidth,
                                      CExtRichContentItem* pFirst, CExtRichContentItem* pEnd,
                                      ItemList& listFlow, bool bFirstLine,
                                      const CExtRichStyleDescription& style)
{
    (void)pDC;
    if (pFirst == nullptr || nUsedWidth >= rcLineBox.right - rcLineBox.left)
        return;
    // The line's items; word starts marked.
    std::vector<CExtRichContentItem*> arrLine;
    std::vector<size_t> arrWords;
    bool bSpaceSince = false;
    for (POSITION pos = RichFlowFind(listFlow, pFirst); pos != nullptr;) {
        CExtRichContentItem* p = listFlow.GetNext(pos);
        if (p == pEnd || RichFlowStopsLine(p))
            break;
        arrLine.push_back(p);
        if (RichRectIsEmpty(p->m_rcItem))
            continue;
        p->m_nItemFlags &= ~__RCI_ITEM_LAID_OUT;
        if (p->m_nKind == __RCI_SPACE) {
            bSpaceSince = true;
            continue;
        }
        const bool bWordKind = p->m_nKind == __RCI_TEXT || p->IsNowrapInline() || RichFlowIsBox(p);
        if (bWordKind && (arrWords.empty() || bSpaceSince)) {
            p->m_nItemFlags |= __RCI_ITEM_LAID_OUT;
            arrWords.push_back(arrLine.size() - 1);
            bSpaceSince = false;
        }
    }
    const int n = static_cast<int>(arrWords.size());
    if (n < 2)
        return;
    const int nFree = rcLineBox.right - (bFirstLine ? style.m_nTextIndent : 0) - nUsedWidth - rcLineBox.left;
    if (nFree < 0)
        return;
    const int nShare = nFree / (n - 1), nRest = nFree % (n - 1);
    if (nShare == 0 && nRest == 0)
        return;
    for (int k = 1; k < n; ++k) {
        const LONG dx = k * nShare + std::min(k, nRest);
        const size_t nFrom = arrWords[static_cast<size_t>(k)];
        const size_t nTo = k + 1 < n ? arrWords[static_cast<size_t>(k) + 1] : arrLine.size();
        for (size_t t = nFrom; t < nTo; ++t)
            RichFlowMove(arrLine[t], dx, 0);
        // The item before the word reaches its new left edge.
        if (nFrom > 0) {
            CExtRichContentItem* pBefore = arrLine[nFrom - 1];
            pBefore->m_rcItem.right = arrLine[nFrom]->m_rcItem.left;
            if (pBefore->m_rcItem.right < pBefore->m_rcItem.left)
                pBefore->m_rcItem.right = pBefore->m_rcItem.left;
        }
    }
}

int CExtRichContentItem::AlignLineImages(CExtRichContentItem* pFirst, CExtRichContentItem* pEnd,
                                         ItemList& listFlow, int nLineHeight)
{
    if (listFlow.IsEmpty() || pFirst == nullptr || nLineHeight < 1)
        return 0;
    // Only images aligned to the top, the middle or the text top move the line: without one
    // nothing changes, and the line's items are not gathered.
    {
        bool bImage = false;
        for (POSITION pos = RichFlowFind(listFlow, pFirst); pos != nullptr && !bImage;) {
            CExtRichContentItem* p = listFlow.GetNext(pos);
            if (p == pEnd || RichFlowStopsLine(p))
                break;
            if (!RichRectIsEmpty(p->m_rcItem) && RichFlowIsImage(p)) {
                const int a = p->StyleOf()->m_nVerticalAlign;
                bImage = a == 0 || a == 1 || a == 2;
            }
        }
        if (!bImage)
            return 0;
    }
    std::vector<CExtRichContentItem*> arrLine;
    arrLine.reserve(16);    // one block for a usual line, not one per doubling
    for (POSITION pos = RichFlowFind(listFlow, pFirst); pos != nullptr;) {
        CExtRichContentItem* p = listFlow.GetNext(pos);
        if (p == pEnd || RichFlowStopsLine(p))
            break;
        if (!RichRectIsEmpty(p->m_rcItem))
            arrLine.push_back(p);
    }
    auto align = [](CExtRichContentItem* p) { return p->StyleOf()->m_nVerticalAlign; };
    auto height = [](CExtRichContentItem* p) { return static_cast<int>(p->m_rcItem.bottom - p->m_rcItem.top); };
    bool bAny = false;
    int M = 0, TT = 0, TB = 0, T = 0;
    for (CExtRichContentItem* p : arrLine) {
        const int a = align(p);
        if (RichFlowIsImage(p)) {
            if (a == 2 || a == 0 || a == 1)
                bAny = true;
            if (a == 2)
                M = std::max(M, height(p));
            else if (a == 1)
                TT = std::max(TT, height(p));
            else if (a == 4)
                TB = std::max(TB, height(p));
            if (a == 0 || a == 1 || a == 2 || a == 3)
                continue;
        }
        if (p->m_nKind == __RCI_TEXT)
            T = std::max(T, height(p));
    }
    if (!bAny)
        return 0;
    const int nHalf = (M - T) / 2;
    const int nAbove = std::max(nHalf, TT - T);
    const int nBelow = std::max(nHalf, TB - T);
    const int nNeeded = nAbove + nBelow + T;
    if (nNeeded > nLineHeight)
        for (CExtRichContentItem* p : arrLine)
            RichFlowMove(p, 0, nNeeded - nLineHeight);
    for (CExtRichContentItem* p : arrLine) {
        if (!RichFlowIsImage(p))
            continue;
        if (align(p) == 1)
            RichFlowMove(p, 0, height(p) - T);
        else if (align(p) == 2)
            RichFlowMove(p, 0, (height(p) - T) / 2);
    }
    if (nAbove > 0)
        for (CExtRichContentItem* p : arrLine)
            if (!(RichFlowIsImage(p) && (align(p) == 0 || align(p) == 3)))
                RichFlowMove(p, 0, -nAbove);
    for (CExtRichContentItem* p : arrLine)
        if (RichFlowIsImage(p) && align(p) == 0)
            RichFlowMove(p, 0, height(p) - std::max(nNeeded, nLineHeight));
    return nNeeded > nLineHeight ? nNeeded : 0;
}

// ---------------------------------------------------------------------------------------
// The flow
// ---------------------------------------------------------------------------------------

namespace {

// A box whose height does not follow the height there is below the line: laid out at
// another top in the same width it comes out the same.
bool RichFlowBoxKeepsLayout(CExtRichContentItem* p)
{
    const CExtRichStyleDescription& style = *p->StyleOf();
    if (style.m_sizePercent.cy >= 0 || style.m_dMinHeightPercent >= 0.0 || style.m_dMaxHeightPercent >= 0.0)
        return false;
    if (style.m_sizeExplicit.cy >= 0 && (style.m_nVerticalAlign == 2 || style.m_nVerticalAlign == 3))
        return false;
    return true;
}

// How far a line of the given height and external leading moves the next one down.
static LONG RichFlowLineAdvance(const CExtRichStyleDescription& style, LONG nLineHeight, LONG nLeading)
{
    const double lfFactor = style.m_font.m_dLineHeightFactor;
    if (lfFactor != 1.0)
        return static_cast<LONG>((nLineHeight + nLeading) * lfFactor);
    if (style.m_font.m_nLineHeight >= 0)
        return style.m_font.m_nLineHeight;
    return nLineHeight + nLeading;
}

// An array that holds its first N elements in itself: the flow of a short paragraph (a label's
// few words) is walked without a heap block for its items and their list places.
template <class T, size_t N>
class RichFlowSmallArray
{
public:
    RichFlowSmallArray() = default;
    RichFlowSmallArray(const RichFlowSmallArray&) = delete;
    RichFlowSmallArray& operator=(const RichFlowSmallArray&) = delete;

    void reserve(size_t n)
    {
        if (n > N && m_vecMore.empty())
            m_vecMore.reserve(n);
    }
    void push_back(const T& v)
    {
        if (m_vecMore.capacity() == 0 && m_nSize < N) {
            m_arrLocal[m_nSize++] = v;
            return;
        }
        if (m_vecMore.empty())
            m_vecMore.assign(m_arrLocal, m_arrLocal + m_nSize);
        m_vecMore.push_back(v);
        ++m_nSize;
    }
    void clear()
    {
        m_nSize = 0;
        m_vecMore.clear();
    }
    size_t size() const { return m_nSize; }
    bool empty() const { return m_nSize == 0; }
    const T* data() const { return m_vecMore.empty() ? m_arrLocal : m_vecMore.data(); }
    const T& operator[](size_t i) const { return data()[i]; }
    const T& front() const { return data()[0]; }
    const T& back() const { return data()[m_nSize - 1]; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_nSize; }

private:
    T m_arrLocal[N] = {};
    size_t m_nSize = 0;
    std::vector<T> m_vecMore;
};

// One run's indexes: a label's words need no heap block for them.
typedef RichFlowSmallArray<size_t, 32> RichFlowRun;

// The flow of an element of the item class whose children are all words and blanks of the
// item class (a plain text's paragraph, a label's), gathered as CollectFlowItems gathers it,
// straight into the array; false for any other element (a derived class may gather its flow
// in its own way, nested elements are gathered by their own calls).
template <class TArray>
static bool RichFlowGatherRuns(CExtRichContentItem* pOwner, TArray& arr)
{
    if (typeid(*pOwner) != typeid(CExtRichContentItem) || !pOwner->IsElementItem()
        || (pOwner->m_nKind != CExtRichContentItem::__RCI_ELEMENT && pOwner->m_nKind != CExtRichContentItem::__RCI_ROOT))
        return false;
    for (POSITION pos = pOwner->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = pOwner->m_listChildren.GetNext(pos);
        if ((pChild->m_nKind != CExtRichContentItem::__RCI_TEXT && pChild->m_nKind != CExtRichContentItem::__RCI_SPACE)
            || typeid(*pChild) != typeid(CExtRichContentItem))
            return false;
    }
    for (POSITION pos = pOwner->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = pOwner->m_listChildren.GetNext(pos);
        int nClass = 0;
        if (!RichFlowLeavesOut(pChild, nClass))
            arr.push_back(pChild);
    }
    return true;
}

class RichFlowRunner
{
public:
    RichFlowRunner(CExtRichContentItem* pOwner, CDC* pDC, const RECT& rcContent,
                   CExtRichContentItem* pPassRoot, bool bWidthSet)
        : m_pOwner(pOwner), m_pDC(pDC), m_style(*pOwner->StyleOf()), m_pPassRoot(pPassRoot),
          m_bWidthSet(bWidthSet), m_rcContent(rcContent)
    {
        const int ws = m_style.m_nWhiteSpace;
        m_bWrap = ws == 0 || ws == 3 || ws == 4;
        m_bCollapse = ws == 0 || ws == 1 || ws == 3;
        CExtRichContentLayout* pLayout = pOwner->m_pLayout;
        m_bNoLeading = pLayout != nullptr
                       && (pLayout->m_nLayoutFlags & CExtRichContentLayout::__RCL_NO_LEADING) != 0;
        m_bPlainWrap = ws == 4 && pLayout != nullptr && pLayout->GetDocFormat() == __EXT_RICH_TEXT_PLAIN;
        m_nIndent = m_style.m_nTextIndent;
        m_left = rcContent.left;
        m_right = rcContent.right;
        m_x = m_left + std::max(0, m_nIndent);
        m_lineTop = m_floatTop = m_lineMinTop = rcContent.top;
        if (RichFlowGatherRuns(pOwner, m_arr)) {
            m_bListDue = true;
            return;
        }
        pOwner->CollectFlowItems(m_listFlow, false);
        const size_t nFlow = static_cast<size_t>(m_listFlow.GetCount());
        m_arrPos.reserve(nFlow);
        m_arr.reserve(nFlow);
        for (POSITION pos = m_listFlow.GetHeadPosition(); pos != nullptr;) {
            m_arrPos.push_back(pos);
            m_arr.push_back(m_listFlow.GetNext(pos));
        }
    }

    void Run(RichFlowResult& result);

private:
    typedef CExtRichContentItem Item;

    // The flow list the line hooks (JustifyLine, AlignLineImages) take, with each item's place
    // in it, made when a hook first needs it for a flow gathered straight into the array.
    void MakeListDue()
    {
        if (!m_bListDue)
            return;
        m_bListDue = false;
        m_arrPos.reserve(m_arr.size());
        for (Item* p : m_arr)
            m_arrPos.push_back(m_listFlow.AddTail(p));
    }

    LONG WidthOf(Item* p) const
    {
        return RichFlowIsBox(p) ? p->m_rcItem.right - p->m_rcItem.left : p->m_sizeMeasured.cx;
    }
    LONG HeightOf(Item* p) const
    {
        return RichFlowIsBox(p) ? p->m_rcItem.bottom - p->m_rcItem.top : p->m_sizeMeasured.cy;
    }
    LONG AscentOf(Item* p) const { return RichFlowIsBox(p) ? HeightOf(p) : p->m_nAscent; }
    bool IsBlockLevel(Item* p) const
    {
        return p->m_nKind == Item::__RCI_ELEMENT && !RichFlowIsFloat(p)
               && (p->IsBlockContainer() || p->GetDisplayClass() == 7);
    }
    LONG Advance() const { return RichFlowLineAdvance(m_style, m_lineHeight, m_bNoLeading ? 0 : m_maxLeading); }

    void StartLine(size_t i)
    {
        m_lineStart = i;
        m_lineHeight = 0;
        m_maxAscent = AscentOf(m_arr[i]);
        m_maxLeading = m_arr[i]->m_nExternalLeading;
        m_bNewLineDue = false;
        m_bLineFinished = false;
        m_bShifted = false;
    }
    void PlaceAt(Item* p, LONG x, LONG y)
    {
        if (RichFlowIsBox(p)) {
            RichFlowMove(p, x - p->m_rcItem.left, y - p->m_rcItem.top);
        } else {
            if (p->m_nKind == Item::__RCI_ELEMENT && !p->m_listChildren.IsEmpty())
                RichFlowMove(p, x - p->m_rcItem.left, y - p->m_rcItem.top);
            p->m_rcItem = RECT{ x, y, x + p->m_sizeMeasured.cx, y + p->m_sizeMeasured.cy };
        }
    }
    void Shift(Item* p)
    {
        const int nAlign = p->StyleOf()->m_nVerticalAlign;
        if (nAlign != 6 && nAlign != 7)
            return;
        ::OffsetRect(&p->m_rcItem, 0, p->GetScriptShift());
        m_bShifted = true;
    }
    void PlaceRun(const RichFlowRun& arrRun, size_t nFrom)
    {
        for (size_t k = nFrom; k < arrRun.size(); ++k) {
            const size_t i = arrRun[k];
            Item* p = m_arr[i];
            const LONG w = WidthOf(p);
            PlaceAt(p, m_x, m_lineTop);
            m_nLastPlaced = i;
            m_bAnyPlaced = true;
            if (m_bPlainWrap && p->m_bHanging) {
                // A blank dropped at a wrap: no width at the line's end, but it holds a line
                // that has nothing else on it.
                p->m_rcItem.right = p->m_rcItem.left;
                m_lineHeight = std::max(m_lineHeight, HeightOf(p));
                continue;
            }
            if (m_bCollapse && p->m_nKind == Item::__RCI_SPACE && m_x == m_left) {
                p->m_rcItem.right = p->m_rcItem.left;
                continue;
            }
            m_x += w;
            m_lineHeight = std::max(m_lineHeight, HeightOf(p));
            m_maxAscent = std::max(m_maxAscent, AscentOf(p));
            m_maxLeading = std::max(m_maxLeading, static_cast<LONG>(p->m_nExternalLeading));
            Shift(p);
        }
    }
    // A line's items: a stretch of the flow's array, looked at in place.
    struct LineSpan
    {
        Item* const* pFirst;
        Item* const* pEnd;
        Item* const* begin() const { return pFirst; }
        Item* const* end() const { return pEnd; }
        bool empty() const { return pFirst == pEnd; }
    };
    // The line's items from its first up to nEnd (exclusive), without line-ending blocks.
    LineSpan LineItems(size_t nEnd) const
    {
        Item* const* pBase = m_arr.data();
        const size_t nStop = std::min(nEnd, m_arr.size());
        if (m_lineStart >= nStop)
            return LineSpan{ pBase, pBase };
        size_t i = m_lineStart;
        for (; i < nStop; ++i)
            if (RichFlowStopsLine(m_arr[i]))
                break;
        return LineSpan{ pBase + m_lineStart, pBase + i };
    }
    void AddToProvisional(const RECT& rc, bool bFromLastLine)
    {
        RECT r = rc;
        if (m_bProvFirst && bFromLastLine && m_style.m_nWhiteSpace == 1)
            r.left = std::max(0L, r.left - m_nIndent);
        RichRectUnion(m_pOwner->m_rcItem, r, m_bProvFirst);
    }
    void ScriptLine(const LineSpan& arrLine)
    {
        if (!m_bShifted)
            return;
        m_bShifted = false;
        RECT rcBound = {};
        bool bFirst = true;
        for (Item* p : arrLine)
            if (!RichRectIsEmpty(p->m_rcItem) && !RichFlowIsFloat(p))
                RichRectUnion(rcBound, p->m_rcItem, bFirst);
        if (bFirst)
            return;
        LONG dy = 0;
        if (rcBound.top < m_lineMinTop) {
            dy = m_lineMinTop - rcBound.top;
            for (Item* p : arrLine)
                if (!RichRectIsEmpty(p->m_rcItem) && !RichFlowIsFloat(p))
                    RichFlowMove(p, 0, dy);
        }
        m_lineTop = rcBound.top;
        m_lineHeight = std::max(m_lineHeight, rcBound.bottom + dy - m_lineTop);
    }
    void AlignLine(const LineSpan& arrLine, LONG nUsed, bool bLast, size_t nEnd)
    {
        const LONG nAvailable = m_right - m_left;
        // A flow measured in an unbounded width has no right edge to align its lines to: they
        // stay at the left (centred or right-aligned there, a cell's words measured some
        // 32000 pixels wide).
        if (nUsed > nAvailable || RichLayoutIsUnbounded(m_rcContent.right))
            return;
        LONG dx = 0;
        bool bJustify = false;
        switch (m_style.m_nTextAlign) {
        case 1:
            dx = (nAvailable - nUsed) / 2;
            break;
        case 2:
            dx = nAvailable - nUsed;
            break;
        case 3:
            bJustify = !bLast;
            break;
        case 4:
            bJustify = true;
            break;
        case 5:
            if (bLast)
                dx = nAvailable - nUsed;
            else
                bJustify = true;
            break;
        default:
            break;
        }
        if (bJustify && !arrLine.empty()) {
            const RECT rcBox = { m_left, m_floatTop, m_right, m_rcContent.bottom };
            MakeListDue();
            g_posRichFlowFirst = m_arrPos[m_lineStart];
            m_pOwner->JustifyLine(m_pDC, rcBox, static_cast<int>(nUsed), m_arr[m_lineStart],
                                  nEnd < m_arr.size() ? m_arr[nEnd] : nullptr, m_listFlow,
                                  m_bFirstLine, m_style);
            g_posRichFlowFirst = nullptr;
        }
        if (dx != 0)
            for (Item* p : arrLine)
                if (!RichRectIsEmpty(p->m_rcItem) || (m_bPlainWrap && p->m_bHanging))
                    RichFlowMove(p, dx, 0);
    }
    // Finishes the line from its first item up to nEnd (exclusive).
    void FinishLine(size_t nEnd, bool bLast, bool bTrailing, bool bImages)
    {
        m_bLineFinished = true;
        if (m_lineStart >= m_arr.size() || m_lineStart >= nEnd)
            return;
        const LineSpan arrLine = LineItems(nEnd);
        // A plain text's blanks count at a line's end as anywhere else: DrawText aligns and
        // measures a line with them.
        if (bTrailing && m_pOwner->m_pLayout != nullptr
            && m_pOwner->m_pLayout->GetDocFormat() == __EXT_RICH_TEXT_PLAIN)
            bTrailing = false;
        if (bTrailing && m_bAnyPlaced && m_nLastPlaced >= m_lineStart && m_nLastPlaced < nEnd) {
            Item* p = m_arr[m_nLastPlaced];
            if (p->m_nKind == Item::__RCI_SPACE)
                p->m_rcItem.right = p->m_rcItem.left;
        }
        LONG nUsed = 0;
        for (Item* p : arrLine) {
            if (RichRectIsEmpty(p->m_rcItem) || RichFlowIsFloat(p) || p->IsBlockContainer())
                continue;
            LONG dy = m_maxAscent - AscentOf(p);
            if (m_bNoLeading)
                dy -= m_maxLeading;
            RichFlowMove(p, 0, dy);
            nUsed += p->m_rcItem.right - p->m_rcItem.left;
        }
        if (bLast)
            ScriptLine(arrLine);
        AlignLine(arrLine, nUsed, bLast, nEnd);
        for (Item* p : arrLine) {
            if (RichRectIsEmpty(p->m_rcItem) || p->IsBlockContainer())
                continue;
            if (bLast || !p->IsInlineLevel())
                AddToProvisional(p->m_rcItem, bLast);
        }
        // Words and blanks alone in an element of the item class hold no image for its
        // AlignLineImages to align: it would change nothing.
        if (bImages && !m_bListDue) {
            g_posRichFlowFirst = m_arrPos[m_lineStart];
            const int nHeight = m_pOwner->AlignLineImages(
                m_arr[m_lineStart], nEnd < m_arr.size() ? m_arr[nEnd] : nullptr, m_listFlow,
                static_cast<int>(m_lineHeight));
            g_posRichFlowFirst = nullptr;
            if (nHeight != 0)
                m_lineHeight = nHeight;
        }
        if (!bLast)
            ScriptLine(arrLine);
    }
    void PlaceFloat(Item* p)
    {
        const bool bLeft = p->StyleOf()->m_nFloat == 0;
        (bLeft ? m_arrLeftFloats : m_arrRightFloats).push_back(p);
        m_setFloats.insert(p);
        const LONG cx = p->m_sizeMeasured.cx, cy = p->m_sizeMeasured.cy;
        RECT rc = bLeft ? RECT{ m_left, m_floatTop, m_left + cx, m_floatTop + cy }
                        : RECT{ m_right - cx, m_floatTop, m_right, m_floatTop + cy };
        {
            // A float is laid out in its own measured width, bounded on either side: a right
            // one against an unbounded right edge lost its percentage width there (and its
            // alignment) where a left one kept them, and measured wider than it is placed.
            CRichUnboundedScope bounded(LONG_MAX);
            p->Layout(m_pDC, rc, m_pPassRoot, false);
        }
        const LONG w = p->m_rcItem.right - p->m_rcItem.left, h = p->m_rcItem.bottom - p->m_rcItem.top;
        ::SetRect(&p->m_rcItem, rc.left, rc.top, rc.left + w, rc.top + h);
        // A right float laid out wider (or narrower) than it measured, as one without a pixel
        // width is (it measures 0), still stands against the right edge, with its content:
        // left where it was laid out, it reached past the edge by its whole width.
        if (!bLeft && w != cx)
            p->OffsetSubtree(POINT{ cx - w, 0 }, true, true, true);
        if (bLeft)
            m_left += w;
        else
            m_right -= w;
        m_lineMinTop = m_lineTop;
        const std::vector<Item*>& arrOther = bLeft ? m_arrRightFloats : m_arrLeftFloats;
        const bool bCollides = bLeft ? p->m_rcItem.right > m_right : p->m_rcItem.left < m_left;
        if (bCollides && !arrOther.empty() && arrOther.back()->m_rcItem.bottom > p->m_rcItem.top) {
            const LONG dy = arrOther.back()->m_rcItem.bottom - p->m_rcItem.top;
            p->OffsetSubtree(POINT{ 0, dy }, true, true, true);
            m_floatTop += dy;
            m_lineMinTop = m_lineTop + dy;
        }
        m_x = m_left;
    }
    // A flow measured in an unbounded width has its right floats out at the far right edge,
    // which would make whatever holds them (a cell measured alone) some 32000 pixels wide:
    // they move left together until the first of them stands right after the flow's other
    // items, so the measured width is the content's and the floats' own.
    void BringRightFloatsIn()
    {
        LONG nFloatsLeft = LONG_MAX;
        for (Item* p : m_setFloats)
            if (p->StyleOf()->m_nFloat == 1 && !RichRectIsEmpty(p->m_rcItem))
                nFloatsLeft = std::min(nFloatsLeft, p->m_rcItem.left);
        if (nFloatsLeft == LONG_MAX)
            return;
        LONG nUsedRight = m_rcContent.left;
        for (Item* p : m_arr) {
            if (RichRectIsEmpty(p->m_rcItem) || (RichFlowIsFloat(p) && p->StyleOf()->m_nFloat == 1))
                continue;
            nUsedRight = std::max(nUsedRight, p->m_rcItem.right);
        }
        if (nFloatsLeft <= nUsedRight)
            return;
        const POINT ptDelta = { nUsedRight - nFloatsLeft, 0 };
        for (Item* p : m_setFloats)
            if (p->StyleOf()->m_nFloat == 1 && !RichRectIsEmpty(p->m_rcItem))
                p->OffsetSubtree(ptDelta, true, true, true);
    }
    // Starts the line after a run that did not fit; the index to go on from.
    size_t BreakLine(const RichFlowRun& arrRun, size_t nNext);
    // Works out where a wrapped plain text's lines break, as DrawText breaks them.
    void PlanPlainLines();
    // Lets go the floats of each side, the most recently placed first, while their bottom
    // is not below nTop; true when a left float went (x is then back at the left edge).
    bool ReleaseFloats(LONG nTop)
    {
        bool bLeft = false;
        while (!m_arrLeftFloats.empty() && m_arrLeftFloats.back()->m_rcItem.bottom <= nTop) {
            Item* p = m_arrLeftFloats.back();
            m_arrLeftFloats.pop_back();
            m_left -= p->m_rcItem.right - p->m_rcItem.left;
            m_x = m_left;
            bLeft = true;
        }
        while (!m_arrRightFloats.empty() && m_arrRightFloats.back()->m_rcItem.bottom <= nTop) {
            Item* p = m_arrRightFloats.back();
            m_arrRightFloats.pop_back();
            m_right += p->m_rcItem.right - p->m_rcItem.left;
        }
        return bLeft;
    }
    void LayoutBlock(Item* p, LONG nTop)
    {
        ::SetRectEmpty(&p->m_rcItem);
        // The container's own pixel width, when it has one, also where it does not count as
        // set (a table cell, which its table sizes). In a flow measured without bound the room
        // right floats leave is unbounded too: a block there measures its content, and the
        // floats come in after it (at 32767 less a float's width it filled the room).
        const LONG nRight = RichLayoutIsUnbounded(m_rcContent.right) ? m_rcContent.right : m_right;
        RECT rc = { m_left, nTop, m_style.m_sizeExplicit.cx >= 0 ? m_left + m_style.m_sizeExplicit.cx : nRight,
                    m_style.m_sizeExplicit.cy >= 0 ? nTop + m_style.m_sizeExplicit.cy : m_rcContent.bottom };
        p->Layout(m_pDC, rc, m_pPassRoot, false);
        if (!RichRectIsEmpty(p->m_rcItem))
            AddToProvisional(p->m_rcItem, false);
        m_lineTop = p->m_rcItem.bottom;
        m_x = m_left;
        m_bNewLineDue = true;
        m_bLineFinished = true;
        m_lineHeight = m_maxAscent = m_maxLeading = 0;
    }
    bool LineHasContent(size_t nEnd) const
    {
        for (Item* p : LineItems(nEnd))
            if (!RichRectIsEmpty(p->m_rcItem) && !RichFlowIsFloat(p))
                return true;
        return false;
    }
    // The bottom of the line's placed items, at least its top.
    LONG LineBottom(size_t nEnd) const
    {
        LONG nBottom = m_lineTop;
        for (Item* p : LineItems(nEnd))
            if (!RichRectIsEmpty(p->m_rcItem) && !RichFlowIsFloat(p))
                nBottom = std::max(nBottom, p->m_rcItem.bottom);
        return nBottom;
    }

    Item* m_pOwner;
    CDC* m_pDC;
    const CExtRichStyleDescription& m_style;
    Item* m_pPassRoot;
    bool m_bWidthSet;
    RECT m_rcContent;
    bool m_bWrap = true, m_bCollapse = true, m_bNoLeading = false;
    // A wrapped plain text: its lines break where DrawText breaks them (PlanPlainLines).
    bool m_bPlainWrap = false;
    // Per flow item of a wrapped plain text: __PLAIN_LINE_STARTS, a wrapped line starts at it;
    // __PLAIN_EMPTY_LINE_BEFORE, a line break after a text line whose last line was broken off
    // (the blank that broke it dropped): that line break makes an empty line of its own.
    enum { __PLAIN_LINE_STARTS = 1, __PLAIN_EMPTY_LINE_BEFORE = 2 };
    std::vector<unsigned char> m_arrPlainLine;
    int m_nIndent = 0;
    CExtRichContentItem::ItemList m_listFlow;
    bool m_bListDue = false;    // the flow was gathered straight into m_arr, the list not made yet
    RichFlowSmallArray<Item*, 16> m_arr;
    RichFlowSmallArray<POSITION, 16> m_arrPos;
    std::vector<Item*> m_arrLeftFloats, m_arrRightFloats;
    std::unordered_set<Item*> m_setFloats;
    // The boxes on lines laid out so far, with the width they were laid out in.
    std::unordered_map<Item*, LONG> m_mapBoxWidths;
    LONG m_left = 0, m_right = 0, m_x = 0;
    LONG m_lineTop = 0, m_floatTop = 0, m_lineMinTop = 0;
    LONG m_lineHeight = 0, m_maxAscent = 0, m_maxLeading = 0;
    size_t m_lineStart = 0, m_nLastPlaced = 0;
    bool m_bAnyPlaced = false, m_bNewLineDue = true, m_bLineFinished = false;
    bool m_bFirstLine = true, m_bShifted = false, m_bProvFirst = true;
    // The line top of the last move of a line below the floats beside it: a line moves down
    // at most once from the same top (with a line advance of 0 it would not get anywhere).
    LONG m_nLastOverflowTop = LONG_MIN;
    // The last move of a line below the floats: which line broke where, the top it was put
    // on, and what decides whether it fails there again.
    struct OverflowRestart
    {
        size_t nStart, nBreak;
        LONG nTop, nAdvance, nOffset, nLeft, nRight, nFloatBottom;
        size_t nLeftFloats, nRightFloats;
        bool SameLine(const OverflowRestart& o) const
        {
            return nStart == o.nStart && nBreak == o.nBreak && nAdvance == o.nAdvance && nOffset == o.nOffset
                   && nLeft == o.nLeft && nRight == o.nRight && nFloatBottom == o.nFloatBottom
                   && nLeftFloats == o.nLeftFloats && nRightFloats == o.nRightFloats;
        }
    };
    OverflowRestart m_lastRestart = { SIZE_MAX, SIZE_MAX, LONG_MIN, 0, 0, 0, 0, 0, 0, 0 };
    // Once the walk has taken more steps than any ordinary flow needs (the items its runs are
    // gathered over count too), a line moves below the floats beside it only in one step, and
    // a float met after a line's items no longer starts that line over (a line of thousands
    // of items beside thousands of floats, 30000 pixels wide, was walked again for each
    // float): the line's items stay, the float is placed and the walk goes on after it.
    bool m_bNoOverflowRestarts = false;
    // Items the walk went over so far, each time it went over them.
    size_t m_nWalked = 0;
    // Past twice the bound lines no longer move below the floats beside them at all (moved in
    // one step each, lines of raised words beside floats went on moving for hours). The only
    // restarts left then let go a left float, each at most once, and start over a line
    // holding just the run that broke, so the walk ends, and every item is placed.
    bool m_bNoLineMoves = false;
    // Places a float the walk has come to at index i, with items of the current line before
    // it; the index to go on from: the line's start (the line is laid out again beside the
    // float), or past the bound the float's successor, the line's items where they are.
    size_t PlaceFloatInLine(size_t iFloat, size_t iNext)
    {
        const LONG xLine = m_x;
        PlaceFloat(m_arr[iFloat]);
        if (m_bNewLineDue || m_lineStart >= iNext)
            return iNext;
        if (!m_bNoOverflowRestarts)
            return m_lineStart;
        m_x = std::max(xLine, m_left);
        return SIZE_MAX;
    }
    // Whether a line from nStart to nLast, laid out again one advance lower beside the same
    // floats, comes out the same, only lower: words, blanks, images and nowrap boxes do;
    // an inline block is laid out in the height left below it, and a raised or lowered item
    // is held to the line's minimum top.
    bool LineRepeatsLower(size_t nStart, size_t nLast) const
    {
        for (size_t i = nStart; i <= nLast && i < m_arr.size(); ++i) {
            Item* p = m_arr[i];
            if (RichFlowIsFloat(p))
                continue;
            if (RichFlowIsBox(p))
                return false;
            const int nAlign = p->StyleOf()->m_nVerticalAlign;
            if (nAlign == 6 || nAlign == 7)
                return false;
        }
        return true;
    }
};

size_t RichFlowRunner::BreakLine(const RichFlowRun& arrRun, size_t nNext)
{
    const size_t nPrevStart = m_lineStart;
    const LONG nPrevTop = m_lineTop;
    const LONG nNewTop = m_lineTop + Advance();
    Item* pFirst = m_arr[arrRun.front()];
    m_lineTop = nNewTop;
    m_x = m_left;
    m_bLineFinished = false;
    m_bShifted = false;
    size_t nGoOn = nNext;
    // A plain text's blank that starts a wrapped line stays on it.
    if (pFirst->m_nKind == Item::__RCI_SPACE && !m_bPlainWrap) {
        ::SetRectEmpty(&pFirst->m_rcItem);
        m_lineStart = arrRun.front() + 1;
        m_bNewLineDue = m_lineStart >= nNext;
        m_lineHeight = pFirst->m_sizeMeasured.cy;
        m_maxAscent = pFirst->m_nAscent;
        m_maxLeading = pFirst->m_nExternalLeading;
        m_floatTop = nNewTop + m_lineHeight;
        m_nLastPlaced = arrRun.front();
        PlaceRun(arrRun, 1);
        if (m_lineStart >= nNext) {
            // Nothing on the new line yet: the next item begins it, at this height.
            m_bNewLineDue = false;
            m_lineStart = nNext;
        }
    } else {
        if (RichFlowIsBox(pFirst)) {
            pFirst->m_sizeMeasured.cx = pFirst->m_rcItem.right - pFirst->m_rcItem.left;
            pFirst->m_sizeMeasured.cy = pFirst->m_rcItem.bottom - pFirst->m_rcItem.top;
        }
        m_lineStart = arrRun.front();
        m_bNewLineDue = false;
        m_lineHeight = 0;
        m_maxAscent = AscentOf(pFirst);
        m_maxLeading = pFirst->m_nExternalLeading;
        m_floatTop = nNewTop;
        PlaceRun(arrRun, 0);
    }
    if (m_arrLeftFloats.empty() && m_arrRightFloats.empty())
        return nGoOn;

    // Items of the finished line past the right edge move below the floats beside them, and
    // the walk starts over with that line.
    if (nPrevTop != m_nLastOverflowTop && !m_bNoLineMoves) {
        std::vector<Item*> arrPrev;
        for (size_t i = nPrevStart; i < arrRun.front(); ++i) {
            Item* p = m_arr[i];
            if (RichFlowStopsLine(p))
                break;
            if (RichRectIsEmpty(p->m_rcItem))
                continue;
            const CExtRichStyleDescription* pStyle = p->StyleOf();
            if (pStyle->m_nDisplay == 2 && pStyle->m_nFloat == 2 && !RichFlowIsFloat(p))
                arrPrev.push_back(p);
        }
        bool bPast = false;
        RECT rcBound = {};
        bool bFirst = true;
        for (Item* p : arrPrev) {
            bPast = bPast || p->m_rcItem.right > m_right;
            RichRectUnion(rcBound, p->m_rcItem, bFirst);
        }
        LONG nFloatBottom = LONG_MAX;
        if (!m_arrLeftFloats.empty())
            nFloatBottom = std::min(nFloatBottom, m_arrLeftFloats.back()->m_rcItem.bottom);
        if (!m_arrRightFloats.empty())
            nFloatBottom = std::min(nFloatBottom, m_arrRightFloats.back()->m_rcItem.bottom);
        const LONG nAdvance = nNewTop - nPrevTop;
        // Past the walk's bound a line still moves below the floats beside it, in one step
        // (a line of inline blocks or raised words beside a tall float, moved one advance at
        // a time, reached the bound long before the float's bottom and stayed beside it).
        const bool bJumpOnly = m_bNoOverflowRestarts;
        if (bPast && !bFirst && nFloatBottom > rcBound.top && (!bJumpOnly || nAdvance > 0)) {
            m_nLastOverflowTop = nPrevTop;
            const OverflowRestart rec = { nPrevStart, arrRun.front(), nNewTop, nAdvance, rcBound.top - nPrevTop,
                                          m_left, m_right, nFloatBottom, m_arrLeftFloats.size(),
                                          m_arrRightFloats.size() };
            // The same line that a restart has just put one advance lower fails in the same
            // way again: it would go on doing so one advance at a time until its top reaches
            // the floats' bottom. It goes there at once (a float 30000 pixels tall beside
            // one-pixel lines would take 30000 walks over the line).
            LONG nTop = nNewTop;
            size_t nSkipped = 0;
            if (nAdvance > 0
                && (bJumpOnly
                    || (m_lastRestart.nTop == nPrevTop && m_lastRestart.SameLine(rec)
                        && LineRepeatsLower(nPrevStart, arrRun.back())))) {
                const long long nLeft = static_cast<long long>(nFloatBottom) - rec.nOffset - nNewTop;
                if (nLeft > 0) {
                    const long long nSteps = (nLeft + nAdvance - 1) / nAdvance;
                    nTop = static_cast<LONG>(nNewTop + nSteps * nAdvance);
                    nSkipped = static_cast<size_t>(nSteps);
                }
            }
            m_lastRestart = rec;
            m_lastRestart.nTop = nTop;
            if (m_pOwner->m_pLayout != nullptr)
                m_pOwner->m_pLayout->m_nFlowRestarts += 1 + nSkipped;
            const LONG dy = nFloatBottom - rcBound.top;
            for (Item* p : arrPrev)
                RichFlowMove(p, 0, dy);
            m_floatTop += nTop - nNewTop;
            m_lineTop = nTop;
            // Floats that end above the line's new top no longer narrow it.
            ReleaseFloats(nTop);
            m_lineMinTop = nTop;
            m_x = m_left;
            m_bNewLineDue = true;
            return nPrevStart;
        }
    }

    // Floats whose bottom the new line has passed are let go.
    const bool bRestart = ReleaseFloats(nNewTop);
    m_lineMinTop = nNewTop;
    if (bRestart) {
        m_bNewLineDue = true;
        return m_lineStart < nNext ? m_lineStart : nNext;
    }
    return nGoOn;
}

void RichFlowRunner::PlanPlainLines()
{
    // A text line (the items between two line breaks) is wrapped as DrawText wraps it: a line
    // holds what fits up to the last place it may break. Left-aligned, the blanks before that
    // place stay on the line; centred and right-aligned, the last of them is dropped. When no
    // place to break fits, the line runs to the next blank (a word wider than the line stays
    // whole), which is dropped. Blanks that are not dropped start the next line, and a line can
    // be left with nothing on it. A tab starts a stretch of its own: no break is looked for
    // before it; it reaches to the next stop from its wrapped line's start. (The system's
    // DrawText in the test environment does not break before a line's last tab and lets such a
    // line run far past the rectangle; the stretches here wrap as any words do, so a wrapped
    // text stays within its width.)
    const size_t n = m_arr.size();
    m_arrPlainLine.assign(n, 0);
    const LONG cxLine = m_right - m_left;
    const int nAlign = m_style.m_nTextAlign;
    LONG nStop = 0;
    auto isTab = [](const Item* q) { return q->m_nKind == Item::__RCI_SPACE && q->m_strText == "\t"; };
    auto isBlank = [](const Item* q) { return q->m_nKind == Item::__RCI_SPACE && q->m_strText == " "; };
    auto widthAt = [&](size_t i, LONG x) -> LONG {
        Item* q = m_arr[i];
        if (!isTab(q))
            return WidthOf(q);
        if (nStop == 0) {
            CTextStateScope state(m_pDC, *q->StyleOf(), 0, false);
            const int nChars = q->m_pLayout != nullptr ? q->m_pLayout->m_nTabStopChars : 8;
            nStop = std::max(1L, static_cast<LONG>(state.m_tm.tmAveCharWidth) * std::max(1, nChars));
        }
        return (x / nStop + 1) * nStop - x;
    };
    // Before a word that follows a blank, or after a hyphen that ends a word.
    auto breaksBefore = [&](size_t b) {
        const Item* p = m_arr[b];
        const Item* q = m_arr[b - 1];
        if (isBlank(p))
            return false;
        if (isBlank(q))
            return true;
        const int nLen = q->m_strText.GetLength();
        return p->IsTextRun() && q->IsTextRun() && nLen > 0 && q->m_strText[nLen - 1] == '-'
               && !p->m_strText.IsEmpty() && ::IsCharAlphaA(p->m_strText[0])
               && (nLen > 1 || (b >= 2 && m_arr[b - 2]->IsTextRun()));
    };
    for (Item* p : m_arr) {
        p->m_bHanging = false;
        p->m_bHoldsLine = false;
    }
    for (size_t nFrom = 0; nFrom < n;) {
        size_t nTo = nFrom;
        while (nTo < n && !m_arr[nTo]->IsLineBreak() && !RichFlowStopsLine(m_arr[nTo]))
            ++nTo;
        bool bBroken = false;
        for (size_t nStart = nFrom; nStart < nTo;) {
            LONG x = 0;
            size_t k = nStart;
            while (k < nTo && x + widthAt(k, x) <= cxLine) {
                x += widthAt(k, x);
                ++k;
            }
            bBroken = k < nTo;
            size_t nLineEnd = nTo, nNext = nTo;
            if (bBroken) {
                size_t nStretch = nStart;
                for (size_t t = nStart; t < k; ++t)
                    if (isTab(m_arr[t]))
                        nStretch = t + 1;
                size_t nBreak = 0;
                for (size_t b = k; b > nStretch; --b)
                    if (breaksBefore(b)) {
                        nBreak = b;
                        break;
                    }
                if (nBreak != 0) {
                    nNext = nBreak;
                    nLineEnd = nAlign != 0 && isBlank(m_arr[nBreak - 1]) ? nBreak - 1 : nBreak;
                } else {
                    size_t j = k;
                    while (j < nTo && !isBlank(m_arr[j]) && !isTab(m_arr[j]))
                        ++j;
                    nLineEnd = j;
                    nNext = j < nTo && isBlank(m_arr[j]) ? j + 1 : j;
                    if (nNext == nStart)    // a tab wider than the line
                        nLineEnd = nNext = nStart + 1;
                }
            }
            x = 0;
            for (size_t t = nStart; t < nLineEnd; ++t) {
                const LONG cx = widthAt(t, x);
                if (isTab(m_arr[t]))
                    m_arr[t]->m_sizeMeasured.cx = cx;
                x += cx;
            }
            for (size_t t = nLineEnd; t < nNext; ++t)
                m_arr[t]->m_bHanging = true;
            if (nLineEnd == nStart)
                m_arr[nStart]->m_bHoldsLine = true;
            if (nNext < nTo)
                m_arrPlainLine[nNext] |= __PLAIN_LINE_STARTS;
            nStart = nNext;
        }
        if (nTo < n && bBroken)
            m_arrPlainLine[nTo] |= __PLAIN_EMPTY_LINE_BEFORE;
        nFrom = nTo + 1;
    }
}

void RichFlowRunner::Run(RichFlowResult& result)
{
    const size_t n = m_arr.size();
    if (m_bPlainWrap)
        PlanPlainLines();
    size_t i = 0;
    // Every restart of the walk places a float or lets one go, or moves a line down from a
    // new top; past the guard, and twice past it, fewer do (m_bNoOverflowRestarts, m_bNoLineMoves).
    size_t nSteps = 0;
    const size_t nMaxSteps = 64 * (n + 16);
    // One run's indexes at a time: in the array itself up to 32, past that in one block kept
    // for the whole walk.
    RichFlowRun arrRun;
    while (i < n) {
        // A step places a run, a float or a block child; the items a run is gathered over
        // count too, each time (a long line gathered again for each float on it).
        if (++nSteps + m_nWalked >= nMaxSteps) {
            if (!m_bNoOverflowRestarts && m_pOwner->m_pLayout != nullptr)
                ++m_pOwner->m_pLayout->m_nLayoutBoundsReached;
            m_bNoOverflowRestarts = true;
            if (nSteps + m_nWalked >= 2 * nMaxSteps)
                m_bNoLineMoves = true;
        }
        Item* p = m_arr[i];
        if (RichFlowIsFloat(p)) {
            if (m_setFloats.count(p) != 0) {
                ++i;
                continue;
            }
            const size_t nGoOn = PlaceFloatInLine(i, i);
            if (nGoOn == SIZE_MAX) {
                ++i;
                continue;
            }
            if (nGoOn < i) {
                i = nGoOn;
                m_bNewLineDue = true;
                continue;
            }
            m_bNewLineDue = true;
            ++i;
            continue;
        }
        if (m_bNewLineDue)
            StartLine(i);
        if (IsBlockLevel(p)) {
            if (!m_bLineFinished)
                FinishLine(i, false, false, false);
            LayoutBlock(p, m_lineTop + Advance());
            ++i;
            continue;
        }
        // Gather a run.
        arrRun.clear();
        LONG nPending = 0;
        size_t j = i;
        bool bFloatMet = false;
        for (; j < n; ++j) {
            Item* q = m_arr[j];
            if (m_bPlainWrap && j > i && (m_arrPlainLine[j] & __PLAIN_LINE_STARTS) != 0)
                break;      // a wrapped plain line starts here
            if (RichFlowIsFloat(q)) {
                if (m_setFloats.count(q) != 0)
                    continue;
                // Past the bound the run gathered so far is placed before the float: the
                // float no longer starts the line over, nor is the run gathered again.
                if (m_bNoOverflowRestarts && !arrRun.empty())
                    break;
                bFloatMet = true;
                break;
            }
            if (q->m_nKind == Item::__RCI_TEXT || (q->m_nKind == Item::__RCI_SPACE && !m_bWrap)) {
                arrRun.push_back(j);
                continue;
            }
            if (q->m_nKind == Item::__RCI_ELEMENT && q->IsNowrapInline()) {
                // One box of the size its own layout gives it, laid out again each time the
                // walk comes over it; it ends the run, whatever the run holds.
                RichLayoutNowrapInline(q, m_pDC, m_pPassRoot);
                arrRun.push_back(j++);
                break;
            }
            if (q->m_nKind == Item::__RCI_SPACE || RichFlowIsImage(q)) {
                if (arrRun.empty())
                    arrRun.push_back(j++);
                break;
            }
            if (RichFlowIsBox(q)) {
                if (arrRun.empty()) {
                    // A walk started over lays a box out again only in another width: at
                    // another top its layout is the same, and the placement moves it. It is
                    // laid out beside the floats not yet released, in the width they leave.
                    // Past the pass's run limit a box laid out here before keeps that layout.
                    // In a flow measured without bound the room right floats leave is
                    // unbounded too, as for a block: the box measures its content there.
                    const LONG nRight = RichLayoutIsUnbounded(m_rcContent.right) ? m_rcContent.right : m_right;
                    const LONG cxAvailable = nRight - m_left;
                    auto it = m_mapBoxWidths.find(q);
                    if (it == m_mapBoxWidths.end()
                        || ((it->second != cxAvailable || !RichFlowBoxKeepsLayout(q)) && RichLayoutWithinRuns(q))) {
                        RichLayoutInlineBox(q, m_pDC, RECT{ m_left, m_floatTop, nRight, m_rcContent.bottom },
                                            m_pPassRoot);
                        m_mapBoxWidths[q] = cxAvailable;
                    }
                    q->m_nItemFlags |= Item::__RCI_ITEM_LAID_OUT;
                    arrRun.push_back(j++);
                }
                break;
            }
            break;      // a block-level child
        }
        const size_t nWalked = std::min(j + 1, n) - i;
        m_nWalked += nWalked;
        if (m_pOwner->m_pLayout != nullptr)
            m_pOwner->m_pLayout->m_nFlowItemsWalked += nWalked;
        if (bFloatMet) {
            const size_t nGoOn = PlaceFloatInLine(j, i);
            if (nGoOn == SIZE_MAX)
                continue;       // the run comes next, after the float
            i = nGoOn;
            m_bNewLineDue = true;
            continue;
        }
        if (arrRun.empty()) {
            ++i;        // nothing the flow can place
            continue;
        }
        for (size_t k : arrRun)
            nPending += WidthOf(m_arr[k]);
        LONG nAvailable = m_right - m_left;
        if (m_arrLeftFloats.empty() && m_arrRightFloats.empty() && !m_bWidthSet)
            nAvailable = std::max(nAvailable, m_pOwner->m_sizeMinContent.cx);
        const bool bBlockNext = j < n && IsBlockLevel(m_arr[j]);
        // A blank right before a block-level child ends the line there, with no width: it does
        // not wrap to a line of its own (that left an empty line above the child).
        bool bFits = !m_bWrap || m_x + nPending - m_left <= nAvailable || m_x == m_left
                     || (m_bFirstLine && m_nIndent > 0 && nPending >= nAvailable - m_nIndent
                         && m_x == m_left + m_nIndent)
                     || (bBlockNext && arrRun.size() == 1 && m_arr[arrRun.front()]->m_nKind == Item::__RCI_SPACE);
        // A wrapped plain text's lines start where they were worked out to start.
        if (m_bPlainWrap)
            bFits = (m_arrPlainLine[arrRun.front()] & __PLAIN_LINE_STARTS) == 0;
        size_t nGoOn = j;
        if (bFits) {
            PlaceRun(arrRun, 0);
        } else {
            FinishLine(arrRun.front(), false, true, true);
            m_bFirstLine = false;
            nGoOn = BreakLine(arrRun, j);
            if (nGoOn != j) {
                i = nGoOn;
                continue;
            }
        }
        if (bBlockNext) {
            // The child follows the run directly: it starts below the line's items; after
            // nothing but collapsed blanks, one advance of an empty line below.
            FinishLine(j, false, true, true);
            m_bFirstLine = false;
            LONG nBlockTop = LineHasContent(j) ? LineBottom(j) : m_lineTop + Advance();
            if (m_bPlainWrap && (m_arrPlainLine[j] & __PLAIN_EMPTY_LINE_BEFORE) != 0)
                nBlockTop += Advance();
            LayoutBlock(m_arr[j], nBlockTop);
            nGoOn = j + 1;
        }
        i = nGoOn;
    }

    // The last line.
    if (!m_bLineFinished && !m_bNewLineDue)
        FinishLine(n, true, true, true);
    if (RichLayoutIsUnbounded(m_rcContent.right))
        BringRightFloatsIn();
    RichLayoutApplyLimits(m_pOwner->m_rcItem, m_style);
    const LONG nLeading = m_bNoLeading ? 0 : m_maxLeading;
    result.nContentTop = m_lineTop + m_lineHeight + nLeading;
    result.nLastLeading = m_maxLeading;
    result.nLeftEdge = m_left;
    m_floatTop = result.nContentTop;
}

} // namespace

// The only item of the element's flow when that is one block-level child (a plain text's root
// over its paragraph, a box around one block), else null. Items of a derived class may gather
// their flow in their own way and always take the line walk.
static CExtRichContentItem* RichFlowLoneBlock(CExtRichContentItem* pItem)
{
    typedef CExtRichContentItem Item;
    if ((pItem->m_nKind != Item::__RCI_ELEMENT && pItem->m_nKind != Item::__RCI_ROOT)
        || typeid(*pItem) != typeid(Item) || !pItem->IsElementItem())
        return nullptr;
    Item* pLone = nullptr;
    for (POSITION pos = pItem->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        Item* pChild = pItem->m_listChildren.GetNext(pos);
        int nClass = 0;
        if (RichFlowLeavesOut(pChild, nClass))
            continue;
        if (pLone != nullptr || pChild->m_nKind != Item::__RCI_ELEMENT || typeid(*pChild) != typeid(Item)
            || RichFlowIsFloat(pChild) || !(pChild->IsBlockContainer() || nClass == 7))
            return nullptr;
        pLone = pChild;
    }
    return pLone;
}

// Lays out the lone block child as the line walk does: one empty line's advance below the top
// (by the child's external leading), in the content box's width (the element's own pixel
// width, when it has one), and the element's provisional rectangle is the child's.
static void RichFlowLayOutLoneBlock(CExtRichContentItem* pItem, CExtRichContentItem* pChild, CDC* pDC,
                                    const RECT& rcContent, CExtRichContentItem* pPassRoot, RichFlowResult& result)
{
    const CExtRichStyleDescription& style = *pItem->StyleOf();
    const CExtRichContentLayout* pLayout = pItem->m_pLayout;
    const bool bNoLeading
        = pLayout != nullptr && (pLayout->m_nLayoutFlags & CExtRichContentLayout::__RCL_NO_LEADING) != 0;
    const LONG nTop = rcContent.top + RichFlowLineAdvance(style, 0, bNoLeading ? 0 : pChild->m_nExternalLeading);
    ::SetRectEmpty(&pChild->m_rcItem);
    const RECT rc = { rcContent.left, nTop,
                      style.m_sizeExplicit.cx >= 0 ? rcContent.left + style.m_sizeExplicit.cx : rcContent.right,
                      style.m_sizeExplicit.cy >= 0 ? nTop + style.m_sizeExplicit.cy : rcContent.bottom };
    pChild->Layout(pDC, rc, pPassRoot, false);
    if (!RichRectIsEmpty(pChild->m_rcItem))
        pItem->m_rcItem = pChild->m_rcItem;
    RichLayoutApplyLimits(pItem->m_rcItem, style);
    result.nContentTop = pChild->m_rcItem.bottom;
    result.nLastLeading = 0;
    result.nLeftEdge = rcContent.left;
}

void RichLayoutFlow(CExtRichContentItem* pItem, CDC* pDC, const RECT& rcContent,
                    CExtRichContentItem* pPassRoot, bool bWidthSet, RichFlowResult& result)
{
    // A flow of one block-level child has no lines: the child is laid out directly.
    if (CExtRichContentItem* pLone = RichFlowLoneBlock(pItem)) {
        RichFlowLayOutLoneBlock(pItem, pLone, pDC, rcContent, pPassRoot, result);
        return;
    }
    RichFlowRunner runner(pItem, pDC, rcContent, pPassRoot, bWidthSet);
    runner.Run(result);
}
