// What a host asks a laid-out document about a point (the items under it and the part of
// their boxes), the items' interactive states with the focus rules, and the items'
// notifications, handed to the document's listeners.
#include "ExtRichContentLayout.h"
#include "ExtRichItemClass.h"

#include "ExtScrollBarPaint.h"

namespace {

// Hit testing walks the item tree down from a starting item and records hits innermost first,
// because a parent appends a child only after that child's own descendants were searched. One step
// decides whether an item is hit, another names the part of its box, and both must agree on scroll
// offsets and bar places. The rest stores interactive states in an item's rare data and runs the
// focus rules of its style. Those rules offer a selection change to the layout's listeners before
// applying it, and an item without a layout counts as having no listener.
bool RichHitIsRun(const CExtRichContentItem* p)
{
    return p->m_nKind == CExtRichContentItem::__RCI_TEXT
           || p->m_nKind == CExtRichContentItem::__RCI_SPACE;
}

// The second rectangle holds a width for each side, not a position: 10 on every side turns
// (0,0,100,50) into (10,10,90,40). Nothing is clamped, so insets wider than the box leave right
// below left, and PtInRect then finds no point inside.
void RichHitInset(RECT& rc, const RECT& r)
{
    rc.left += r.left;
    rc.top += r.top;
    rc.right -= r.right;
    rc.bottom -= r.bottom;
}

// The four strips between an outer and an inner rectangle that hold the point: the entry
// gets their rectangles and the codes of the top, bottom and right strips (the left strip
// its own code). Answers whether a code was set.
bool RichHitStrips(POINT pt, const RECT& O, const RECT& I, CExtRichContentHitTestInfo::ht_item_t& e,
                   DWORD dwTop, DWORD dwBottom, DWORD dwRight, DWORD dwLeft)
{
    // The strips overlap at the corners, so the codes are combined with OR. With O (0,0,100,50)
    // and I (10,10,90,40), the point (5,5) lies in the top and the left strip and gets both codes,
    // while (5,25) gets the left one alone.
    e.m_dwAreaCode = 0;
    const RECT rcTop = { O.left, O.top, O.right, I.top };
    const RECT rcBottom = { O.left, I.bottom, O.right, O.bottom };
    const RECT rcLeft = { O.left, O.top, I.left, O.bottom };
    const RECT rcRight = { I.right, O.top, O.right, O.bottom };
    if (::PtInRect(&rcTop, pt)) {
        e.m_dwAreaCode |= dwTop;
        e.m_rcTop = rcTop;
    }
    if (::PtInRect(&rcBottom, pt)) {
        e.m_dwAreaCode |= dwBottom;
        e.m_rcBottom = rcBottom;
    }
    if (::PtInRect(&rcLeft, pt)) {
        e.m_dwAreaCode |= dwLeft;
        e.m_rcLeft = rcLeft;
    }
    if (::PtInRect(&rcRight, pt)) {
        e.m_dwAreaCode |= dwRight;
        e.m_rcRight = rcRight;
    }
    return e.m_dwAreaCode != 0;
}

// The part of a scroll-bar record under the point: 1 button 1, 2 button 2, 3 page before,
// 4 page after, 5 thumb; 0 none.
int RichHitBarPart(const PAINTSCROLLBARDATA& data, POINT pt)
{
    // The order decides where rectangles overlap: buttons win over the thumb, and the thumb wins
    // over the page areas around it.
    if (::PtInRect(&data.m_rcArrowFirst, pt))
        return 1;
    if (::PtInRect(&data.m_rcArrowSecond, pt))
        return 2;
    if (::PtInRect(&data.m_rcThumb, pt))
        return 5;
    if (::PtInRect(&data.m_rcPageBefore, pt))
        return 3;
    if (::PtInRect(&data.m_rcPageAfter, pt))
        return 4;
    return 0;
}

// The state record as the bit set the state-change request carries.
DWORD RichStateMaskBits(const state_info_t& mask)
{
    // Entry i becomes bit i whatever its nonzero value is, so entries 0 and 3 give 0x9. The value
    // to store travels separately from this mask.
    DWORD dw = 0;
    for (int i = 0; i < state_info_t::__ENTRY_COUNT; ++i)
        if (mask.Entry(i) != 0)
            dw |= DWORD(1) << i;
    return dw;
}

}

// A new entry starts as a content hit with empty rectangles. Items whose box is not examined, such
// as inline elements, keep that code and so still enter the hit list.
CExtRichContentHitTestInfo::ht_item_t::ht_item_t()
    : m_pItem(nullptr), m_dwAreaCode(__RHT_CONTENT), m_rcTop{}, m_rcBottom{}, m_rcLeft{},
      m_rcRight{}, m_rcScrollBar{}
{
}

// ---------------------------------------------------------------------------------------
// Hit testing
// ---------------------------------------------------------------------------------------

bool CExtRichContentItem::HitTestItem(CExtRichContentHitTestInfo& info, CExtRichContentItem* pRoot)
{
    // 1. Items that cannot be hovered are not hit, nor anything inside them.
    if (!CanBeHovered(false, false))
        return false;
    // 2. Positioned elements are tested by starting at them.
    if (RichIsOutOfFlowElement(this) && this != pRoot)
        return false;
    // 3. Inline elements: their children.
    const bool bRoot = m_nKind == __RCI_ROOT;
    // An inline element's own rectangle is not tested; it counts as hit only when one of its
    // children is.
    if (!bRoot && RichIsInlineByDisplay(this))
        return HitTestChildren(info, pRoot);
    // 4. Everything else: the point inside the rectangle.
    if (!bRoot && !::PtInRect(&m_rcItem, info.m_ptHitTest))
        return false;
    // 5. A scrolling element's content lies moved by its offset.
    const bool bScrolled = IsElementItem() && m_pLayout != nullptr && m_pLayout->GetAngle() == 0
                           && (GetHorizontalScrollBarMode() == 2 || GetVerticalScrollBarMode() == 2);
    // The children's rectangles are in unscrolled content coordinates, so the shared point is
    // moved for them. With a vertical offset of 40, a point at y 25 is looked up at y 65.
    const POINT ptKeep = info.m_ptHitTest;
    if (bScrolled) {
        info.m_ptHitTest.x += Rare().m_ptScroll.x;
        info.m_ptHitTest.y += Rare().m_ptScroll.y;
    }
    // 6.
    const bool bHit = HitTestChildren(info, pRoot);
    // The point must be put back before returning: the parent goes on to use it for this item's
    // area test and for the next siblings.
    info.m_ptHitTest = ptKeep;
    return bHit;
}

// Searches one level of children and lets each search its own. The first child hit ends the
// search, so at most one child of an item is recorded and list order decides between overlapping
// siblings. When no child is hit, a block-level element answers for itself, while the root and
// inline elements answer false.
bool CExtRichContentItem::HitTestChildren(CExtRichContentHitTestInfo& info, CExtRichContentItem* pRoot)
{
    // 1. Runs and block-level elements are hit themselves.
    const bool bSelf = RichHitIsRun(this) || (m_nKind == __RCI_ELEMENT && !RichIsInlineByDisplay(this));
    if (RichHitIsRun(this))
        return bSelf;
    // 2. The point on the element's outer spacing, border, bars: the element itself. The
    // children were tested with the point moved by the scroll offset; the bars stand still.
    if (bSelf && m_pLayout != nullptr && m_pLayout->GetAngle() == 0) {
        const bool bBarH = GetHorizontalScrollBarMode() == 2, bBarV = GetVerticalScrollBarMode() == 2;
        if (bBarH || bBarV) {
            // Takes back the shift made by the caller, since the bars do not scroll: y 65 with an
            // offset of 40 is y 25 again.
            const POINT pt = { info.m_ptHitTest.x - Rare().m_ptScroll.x, info.m_ptHitTest.y - Rare().m_ptScroll.y };
            RECT P = GetPaddingBox();
            const int nType = GetScrollBarKind();
            // For kinds 3 and 4 the bar's place comes from the computed bar record. A point on
            // such a bar belongs to this element even if a child lies beneath it.
            if (nType == 3 || nType == 4) {
                for (int i = 0; i < 2; ++i) {
                    const bool bH = i == 0;
                    if (bH ? !bBarH : !bBarV)
                        continue;
                    PAINTSCROLLBARDATA data;
                    CalcScrollBarData(bH, P, data, true);
                    if (::PtInRect(&data.m_rcBar, pt))
                        return true;
                }
            }
            if (bBarH)
                P.bottom -= GetHorizontalScrollBarHeight();
            if (bBarV)
                P.right -= GetVerticalScrollBarWidth();
            // Outside the padding box less the bars, the element itself is hit and children
            // reaching under its border or bars are not asked.
            if (!::PtInRect(&P, pt))
                return true;
        }
    }
    // 3. The children: the ordinary ones, then the fill-docked ones, the pre-fill ones last.
    auto tryChild = [this, &info, pRoot](CExtRichContentItem* pChild) {
        // The recursion comes first, so the deeper hits are already in the list when this child is
        // appended.
        if (!pChild->HitTestItem(info, pRoot))
            return false;
        CExtRichContentHitTestInfo::ht_item_t entry;
        entry.m_pItem = pChild;
        pChild->HitTestArea(info.m_ptHitTest, entry, pRoot);
        if (entry.m_dwAreaCode == 0)
            return false;
        info.m_listHits.AddTail(entry);
        return true;
    };
    for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
        if (pChild->IsElementItem()) {
            const CExtRichStyleDescription& cs = *pChild->StyleOf();
            // Fill-docked children (docks 0, 9 and 10) are left for the passes below, so an
            // ordinary child wins over a fill-docked one at the same point.
            if (cs.m_nDisplay == 16 && (cs.m_nDock == 0 || cs.m_nDock == 9 || cs.m_nDock == 10))
                continue;
        }
        if (tryChild(pChild))
            return true;
    }
    // Pass 0 takes docks 0 and 9, pass 1 takes dock 10. A child with dock 10 is skipped in pass 0
    // because its pre-fill flag is true while the pass asks for false.
    for (int nPass = 0; nPass < 2; ++nPass)
        for (POSITION pos = Rare().m_listDockedFill.GetHeadPosition(); pos != nullptr;) {
            CExtRichContentItem* pChild = Rare().m_listDockedFill.GetNext(pos);
            const CExtRichStyleDescription& cs = *pChild->StyleOf();
            if (cs.m_nDisplay != 16)
                continue;
            const bool bPreFill = cs.m_nDock == 10;
            if (bPreFill != (nPass == 1) || (!bPreFill && cs.m_nDock != 0 && cs.m_nDock != 9))
                continue;
            if (tryChild(pChild))
                return true;
        }
    // 4.
    return bSelf;
}

// Peels the box from the outside in and stops at the first layer holding the point: outer spacing,
// border, scroll bars, padding, then content. With a box of (0,0,100,60), margin 10 and border 2,
// the point (11,30) is inside (10,10,90,50) but outside (12,12,88,48), so it is on the left
// border. The point must be in the same coordinates as the item's rectangle, which is why the
// caller restores it first.
void CExtRichContentItem::HitTestArea(POINT pt, CExtRichContentHitTestInfo::ht_item_t& entry,
                                      CExtRichContentItem* pRoot)
{
    (void)pRoot;
    typedef CExtRichContentHitTestInfo HT;
    // These kinds leave the entry as it came in, which is a content hit when the entry is new.
    if (m_nKind > __RCI_ELEMENT || m_nKind == __RCI_ROOT)
        return;
    if (RichHitIsRun(this)) {
        entry.m_dwAreaCode = HT::__RHT_CONTENT;
        return;
    }
    if (RichIsInlineByDisplay(this))
        return;
    const CExtRichStyleDescription& style = *StyleOf();
    const RECT O = m_rcItem;
    // 1. Outer spacing: cell padding and margins.
    RECT B = O;
    // Cell padding is taken off for every element reaching this step, the margin only for those in
    // the flow.
    RichHitInset(B, style.m_rcCellPadding);
    if (!RichIsOutOfFlowElement(this))
        RichHitInset(B, style.m_rcMargin);
    // The strips are tried only when the point is outside the inner box; if none of them holds it,
    // the test goes on inwards.
    if (!::PtInRect(&B, pt)
        && RichHitStrips(pt, O, B, entry, HT::__RHT_OUTER_TOP, HT::__RHT_OUTER_BOTTOM,
                         HT::__RHT_OUTER_RIGHT, HT::__RHT_OUTER_LEFT))
        return;
    // 2. Border.
    RECT I = B;
    RichHitInset(I, style.m_rcBorder);
    if (!::PtInRect(&I, pt)
        && RichHitStrips(pt, B, I, entry, HT::__RHT_BORDER_TOP, HT::__RHT_BORDER_BOTTOM,
                         HT::__RHT_BORDER_RIGHT, HT::__RHT_BORDER_LEFT))
        return;
    // 3. Scroll bars: they stand still while the content scrolls.
    if (m_pLayout != nullptr && m_pLayout->GetAngle() == 0) {
        const bool bBarH = GetHorizontalScrollBarMode() == 2, bBarV = GetVerticalScrollBarMode() == 2;
        if (bBarH || bBarV) {
            const int nType = GetScrollBarKind();
            const bool bPopOver = nType == 3 || nType == 4;
            const int hh = GetHorizontalScrollBarHeight(), vw = GetVerticalScrollBarWidth();
            for (int i = 0; i < 2; ++i) {
                const bool bH = i == 0;
                if (bH ? !bBarH : !bBarV)
                    continue;
                // Each bar gives up the shared corner when both show. With an inner box of
                // (0,0,200,100) and bars 16 thick, the horizontal bar is (0,84,184,100), the
                // vertical one (184,0,200,84), and the corner (184,84,200,100).
                RECT rcBar = bH ? RECT{ I.left, I.bottom - hh, I.right, I.bottom }
                                : RECT{ I.right - vw, I.top, I.right, I.bottom };
                if (bH && bBarV)
                    rcBar.right -= vw;
                if (!bH && bBarH)
                    rcBar.bottom -= hh;
                // An ordinary bar is rejected by its strip before its record is computed; a
                // pop-over bar can only be judged by the rectangle in that record.
                if (!bPopOver && !::PtInRect(&rcBar, pt))
                    continue;
                PAINTSCROLLBARDATA data;
                CalcScrollBarData(bH, rcBar, data, true);
                if (bPopOver && !::PtInRect(&data.m_rcBar, pt))
                    continue;
                entry.m_rcScrollBar = data.m_rcBar;
                const DWORD dwOther = bH ? HT::__RHT_HSB_OTHER : HT::__RHT_VSB_OTHER;
                // A disabled bar has no parts to report, so any point on it gets the bar's general
                // code.
                if (!data.IsEnabled()) {
                    entry.m_dwAreaCode = dwOther;
                } else {
                    // The part is a number in its own group of four bits, not a set of flags: the
                    // thumb, 5, is 0x05 on the vertical bar and 0x50 on the horizontal one. A
                    // point on none of the parts gets the general code on an ordinary bar, but on
                    // a pop-over bar the search moves on to what lies beneath.
                    const int nPart = RichHitBarPart(data, pt);
                    if (nPart != 0)
                        entry.m_dwAreaCode = DWORD(nPart) << (bH ? 4 : 0);
                    else if (!bPopOver)
                        entry.m_dwAreaCode = dwOther;
                    else
                        continue;
                }
                return;
            }
            // The corner belongs to neither bar, since both were shortened above.
            if (bBarH && bBarV) {
                const RECT rcCorner = { I.right - vw, I.bottom - hh, I.right, I.bottom };
                if (::PtInRect(&rcCorner, pt)) {
                    entry.m_dwAreaCode = HT::__RHT_SB_CORNER;
                    entry.m_rcScrollBar = rcCorner;
                    return;
                }
            }
            // Padding is measured from the inner edges of the bars, so their extents come off
            // before the padding strips are built.
            if (bBarH)
                I.bottom -= hh;
            if (bBarV)
                I.right -= vw;
        }
    }
    // 4. Padding.
    RECT C = I;
    RichHitInset(C, style.m_rcPadding);
    if (!::PtInRect(&C, pt)
        && RichHitStrips(pt, I, C, entry, HT::__RHT_PADDING_TOP, HT::__RHT_PADDING_BOTTOM,
                         HT::__RHT_PADDING_RIGHT, HT::__RHT_PADDING_LEFT))
        return;
    // 5. Content.
    entry.m_dwAreaCode = HT::__RHT_CONTENT;
}

// ---------------------------------------------------------------------------------------
// States and the focus rules
// ---------------------------------------------------------------------------------------

bool CExtRichContentItem::ApplyStates(const state_info_t& mask, int nValue, bool bRecursive)
{
    // An empty mask changes nothing and still counts as success.
    if (mask.IsEmpty())
        return true;
    SetStates(mask, nValue, bRecursive);
    return true;
}

// Writes one value into every entry the mask names and hands that value back. Entries not named
// keep their state. It tells no listener; callers that need one to decide must ask first.
int CExtRichContentItem::SetStates(const state_info_t& mask, int nValue, bool bRecursive)
{
    if (m_nKind > __RCI_ELEMENT)
        return nValue;
    // Clearing a state on an item without rare data is skipped, so that no record is created just
    // to hold a zero.
    for (int i = 0; i < state_info_t::__ENTRY_COUNT; ++i)
        if (mask.Entry(i) != 0 && (nValue != 0 || m_pRare != nullptr))
            RareForWrite().m_states.Entry(i) = nValue;
    if (bRecursive)
        for (POSITION pos = m_listChildren.GetHeadPosition(); pos != nullptr;) {
            CExtRichContentItem* pChild = m_listChildren.GetNext(pos);
            // Only element children are entered; text and space runs get no state of their own
            // here.
            if (pChild->m_nKind == __RCI_ELEMENT)
                pChild->SetStates(mask, nValue, bRecursive);
        }
    return nValue;
}

namespace {

// The selected state offered to the listeners first, applied when none takes it.
void RichFocusSelect(CExtRichContentItem* pItem, LPARAM lParam, bool bSelected)
{
    // The notice goes out before the state changes, so a listener reading the item then still
    // finds the old selection. Its answer is ignored; only the request below can stop the change.
    pItem->OnSelectionChanged(lParam, bSelected);
    state_info_t mask;
    // The 1 only marks the entry as taking part. The value stored is 2 for selected and 0 for not
    // selected.
    mask.m_nSelected = 1;
    const int nValue = bSelected ? 2 : 0;
    // A true answer means a listener took over the change, so nothing is written here. Otherwise
    // the state also goes down to all element descendants.
    if (!pItem->OnStateChangeRequest(lParam, RichStateMaskBits(mask), DWORD(nValue), true))
        pItem->ApplyStates(mask, nValue, true);
}

// Every other child of the parent of the same kind and tag that can take the focus loses
// its selection.
void RichFocusUnselectSiblings(CExtRichContentItem* pItem, LPARAM lParam)
{
    CExtRichContentItem* pParent = pItem->m_pParent;
    if (pParent == nullptr)
        return;
    // Tags are compared without regard to case, so a "TD" and a "td" under one parent count as
    // siblings of the same sort.
    const CString strTag = pItem->GetTagName();
    for (POSITION pos = pParent->m_listChildren.GetHeadPosition(); pos != nullptr;) {
        CExtRichContentItem* pSibling = pParent->m_listChildren.GetNext(pos);
        if (pSibling == pItem || pSibling->m_nKind != pItem->m_nKind
            || pSibling->GetTagName().CompareNoCase(strTag) != 0 || !pSibling->CanBeFocused(true))
            continue;
        // Siblings are handled whether or not they were selected, so listeners also hear of those
        // that already had no selection.
        RichFocusSelect(pSibling, lParam, false);
    }
}

}

// Carries out the style's rules in a fixed order: scroll the item into view, select it, unselect
// its siblings, then tell the listeners. The answer is the listeners' alone and does not say
// whether a rule ran.
bool CExtRichContentItem::OnFocusGained(LPARAM l1, LPARAM l2)
{
    if (IsElementItem()) {
        const CExtRichStyleDescription& style = *StyleOf();
        // A rule is on only at the value 2. All three are read before any is carried out, so what
        // listeners do in between cannot change which ones apply.
        const bool bEnsure = style.m_nFocusEnsureVisibility == 2;
        const bool bSelect = style.m_nFocusOnMakeSelected == 2;
        const bool bUnselectSiblings = style.m_nFocusOnMakeUnselectedSibling == 2;
        if (bEnsure)
            EnsureItemVisible(true, true, true, true, true);
        if (bSelect)
            RichFocusSelect(this, l1, true);
        if (bUnselectSiblings)
            RichFocusUnselectSiblings(this, l1);
    }
    return m_pLayout != nullptr && m_pLayout->OnFocusGained(this, l1, l2);
}

// The counterpart for losing the focus: both rules clear selection, one on this item and one on
// its siblings, and the listeners hear of the focus loss last.
bool CExtRichContentItem::OnFocusLost(LPARAM l1, LPARAM l2)
{
    if (IsElementItem()) {
        const CExtRichStyleDescription& style = *StyleOf();
        const bool bUnselect = style.m_nFocusOffMakeUnselected == 2;
        const bool bUnselectSiblings = style.m_nFocusOffMakeUnselectedSibling == 2;
        if (bUnselect)
            RichFocusSelect(this, l1, false);
        if (bUnselectSiblings)
            RichFocusUnselectSiblings(this, l1);
    }
    return m_pLayout != nullptr && m_pLayout->OnFocusLost(this, l1, l2);
}

// An embedded window is enabled or disabled along with its item, before the listeners are told. A
// handle whose window no longer exists is dropped here, so later calls treat the item as having
// none.
bool CExtRichContentItem::OnDisabledChanged(LPARAM lParam, bool bDisabled)
{
    if (m_hWnd != nullptr) {
        if (::IsWindow(m_hWnd))
            ::EnableWindow(m_hWnd, bDisabled ? FALSE : TRUE);
        else
            m_hWnd = nullptr;
    }
    return m_pLayout != nullptr && m_pLayout->OnDisabledChanged(this, lParam, bDisabled);
}

// ---------------------------------------------------------------------------------------
// The other notifications: straight to the listeners
// ---------------------------------------------------------------------------------------

bool CExtRichContentItem::OnStateChangeRequest(LPARAM lParam, DWORD dwStateMask, DWORD dwStateValue,
                                               bool bRecursive)
{
    // False means that nobody took the request, and it is also the answer without a layout; the
    // focus rules then apply the state themselves.
    return m_pLayout != nullptr
           && m_pLayout->OnStateChangeRequest(this, lParam, dwStateMask, dwStateValue, bRecursive);
}

// This and the event methods below add the item as the first argument and pass the other values on
// unchanged.
bool CExtRichContentItem::OnItemEvent2(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6)
{
    return m_pLayout != nullptr && m_pLayout->OnItemEvent2(this, l1, l2, l3, l4, l5, l6);
}

bool CExtRichContentItem::OnSelectionChanged(LPARAM lParam, bool bSelected)
{
    // The notice covers this item alone, although the state change that follows it may reach
    // descendants.
    return m_pLayout != nullptr && m_pLayout->OnSelectionChanged(this, lParam, bSelected);
}

bool CExtRichContentItem::OnItemEvent8(LPARAM l1, LPARAM l2, LPARAM l3)
{
    return m_pLayout != nullptr && m_pLayout->OnItemEvent8(this, l1, l2, l3);
}

bool CExtRichContentItem::OnItemEvent9(LPARAM l1, LPARAM l2, LPARAM l3)
{
    return m_pLayout != nullptr && m_pLayout->OnItemEvent9(this, l1, l2, l3);
}

bool CExtRichContentItem::OnItemEvent10(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6)
{
    return m_pLayout != nullptr && m_pLayout->OnItemEvent10(this, l1, l2, l3, l4, l5, l6);
}

bool CExtRichContentItem::OnItemEvent11(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5, LPARAM l6)
{
    return m_pLayout != nullptr && m_pLayout->OnItemEvent11(this, l1, l2, l3, l4, l5, l6);
}

bool CExtRichContentItem::OnItemEvent12(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5)
{
    return m_pLayout != nullptr && m_pLayout->OnItemEvent12(this, l1, l2, l3, l4, l5);
}

bool CExtRichContentItem::OnItemEvent13(LPARAM l1, LPARAM l2, LPARAM l3, LPARAM l4, LPARAM l5)
{
    return m_pLayout != nullptr && m_pLayout->OnItemEvent13(this, l1, l2, l3, l4, l5);
}

int CExtRichContentItem::QueryScrollBarType()
{
    // Without a layout to ask, the answer is type 2 and not zero.
    return m_pLayout != nullptr ? m_pLayout->QueryScrollBarType(this) : 2;
}
