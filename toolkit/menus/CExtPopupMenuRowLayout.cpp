// The row layout of a popup menu (track flag 0x10000): every item is a cell laid out like a
// tool-bar button; cells follow each other in rows that end at a separator, at a cell that
// carries the wrap mark, and after every separator (which is a row of its own).
#include "CExtPopupMenuWnd.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "ExtPaintManager.h"
#include "ExtPaintManagerHolder.h"

#include <algorithm>

namespace {

// The height of a separator's line band in a row layout.
const int g_nRowSeparatorHeight = 6;

} // namespace

// An index outside the list counts as a row end, which stops loops that step forward until this
// returns true. The item at nIndex is not itself tested for being a separator, so callers deal
// with separators first.
bool CExtPopupMenuWnd::IsRowEnd(int nIndex) const
{
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return true;
    // The test for the last item must come before the look at nIndex + 1 below, which would
    // otherwise read past the array.
    if (m_arrItems[static_cast<size_t>(nIndex)].m_bRowWrap || nIndex + 1 >= ItemGetCount())
        return true;
    return m_arrItems[static_cast<size_t>(nIndex) + 1].IsSeparator();
}

// Works in two passes: the first brings the state and measured size of the items up to date, the
// second adds those sizes up into the content size. The sums use the same gaps as
// GetItemRectRowLayout, so a change to a gap has to be made in both.
void CExtPopupMenuWnd::SyncItemsRowLayout()
{
    for (int i = 0; i < ItemGetCount(); ++i) {
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        item.m_nItemIndex = i;
        item.m_bDisplayed = true;
        const bool bWasCell = item.m_bRowCell;
        item.m_bRowCell = true;
        // Without a command node, an item with no text is icon-only. With a node, the low two bits
        // of its flags decide: 2 and 3 keep the text, 0 and 1 drop it.
        bool bIconOnly = item.m_sText.IsEmpty();
        if (item.m_pCmdNode != nullptr) {
            const DWORD dwStyle = item.m_pCmdNode->GetFlags() & 3;
            bIconOnly = dwStyle != 2 && dwStyle != 3;
        }
        const bool bIconOnlyChanged = bIconOnly != item.m_bIconOnly;
        item.m_bIconOnly = bIconOnly;
        // Measured again only when the item has just become a cell or its icon-only state has
        // changed; otherwise the earlier size stands. Both members are set before the call so that
        // it meets the new state.
        if (!bWasCell || bIconOnlyChanged)
            MeasureItem(item);
        if (item.m_nIconAreaWidth < 0)
            item.m_nIconAreaWidth = 0;
        ::SetRectEmpty(&item.m_rcCachedInner);
        ::SetRectEmpty(&item.m_rcCachedOuter);
        if (item.m_pPopup != nullptr)
            item.m_pPopup->SyncItems();
    }
    m_bHasHiddenItems = false;
    // Rows: the cells' widths side by side, each row as high as its tallest cell.
    int nTotalHeight = 0, nWidest = 0, nRowWidth = 0, nRowHeight = 0;
    bool bRowOpen = false;
    // Does nothing when no row is open, so it can be called at a separator and once more after the
    // loop without counting a row twice.
    auto closeRow = [&]() {
        if (!bRowOpen)
            return;
        nTotalHeight += nRowHeight;
        nWidest = std::max(nWidest, nRowWidth);
        nRowWidth = nRowHeight = 0;
        bRowOpen = false;
    };
    for (int i = 0; i < ItemGetCount(); ++i) {
        const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        if (item.IsSeparator()) {
            closeRow();
            nTotalHeight += item.m_nMeasuredHeight + g_nRowSeparatorHeight + 3;
            continue;
        }
        // A cell takes its width plus 2, and an in-place edit another 6, or 3 when it is item 0.
        // Cells of 20, 50 (an edit at index 1) and 20 make a row of 22 + 58 + 22 = 102.
        nRowWidth += item.m_nMeasuredWidth + 2;
        if (item.IsInplaceEdit())
            nRowWidth += i == 0 ? 3 : 6;
        nRowHeight = std::max(nRowHeight, item.m_nMeasuredHeight);
        bRowOpen = true;
        if (IsRowEnd(i))
            closeRow();
    }
    closeRow();
    RECT M;
    AdjustClientForBorders(M);
    // An empty menu has a total height of 0 and still gets a content height of 10.
    m_nContentHeight = std::max(nTotalHeight + 3, 10);
    m_nContentWidth = std::max(static_cast<int>(M.left + nWidest + M.right + 3), 20);
}

// Sets only the wrap marks and returns how many it placed; the content size follows at the next
// SyncItemsRowLayout. A negative nLast means the last item. Both indexes are clamped to the list,
// and a range of fewer than two items returns 0 with its marks untouched.
int CExtPopupMenuWnd::WrapRows(bool bAuto, int nFirst, int nLast)
{
    const int n = ItemGetCount();
    if (n == 0)
        return 0;
    nFirst = std::max(0, std::min(nFirst, n - 1));
    nLast = nLast < 0 ? n - 1 : std::min(nLast, n - 1);
    if (nFirst >= nLast)
        return 0;
    // Old marks go first, so a repeated call does not add to them. With bAuto false this clearing
    // is the whole job.
    for (int i = nFirst; i <= nLast; ++i)
        m_arrItems[static_cast<size_t>(i)].m_bRowWrap = false;
    if (!bAuto)
        return 0;
    int nTotal = 0;
    for (int i = nFirst; i <= nLast; ++i)
        if (!m_arrItems[static_cast<size_t>(i)].IsSeparator())
            nTotal += m_arrItems[static_cast<size_t>(i)].m_nMeasuredWidth + 6;
    if (nTotal <= 149)
        return 0;
    // Rows of about a quarter of the whole width.
    const int nLimit = std::max(150, ::MulDiv(nTotal, 25, 100));
    // Ten cells 94 wide count 100 each, 1000 in all, so the limit is 250. The running width
    // reaches 300 after three cells, and the marks land on cells 2, 5 and 8, giving rows of 3, 3,
    // 3 and 1. With a total of 400 a quarter would be 100, and the limit stays at 150.
    int nAcc = 0, nWraps = 0;
    for (int i = nFirst; i <= nLast; ++i) {
        MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        if (item.IsSeparator())
            continue;
        // The width is tested before the current cell is added, so a row includes the cell that
        // takes it to the limit. The mark goes on the item before, because a mark ends the row
        // after its own item.
        if (nAcc >= nLimit) {
            m_arrItems[static_cast<size_t>(i == nFirst ? i : i - 1)].m_bRowWrap = true;
            ++nWraps;
            nAcc = 0;
        }
        nAcc += item.m_nMeasuredWidth + 6;
    }
    return nWraps;
}

// Walks the rows from the top, adding up heights until it reaches the one that holds nIndex, then
// adds up widths within that row. It relies on the measured sizes being current. When it returns
// false for an item that is not displayed, rc is empty.
bool CExtPopupMenuWnd::GetItemRectRowLayout(int nIndex, RECT& rc, bool bInner) const
{
    (void)bInner;   // a cell's inner and outer rectangle are the same
    ::SetRectEmpty(&rc);
    if (nIndex < 0 || nIndex >= ItemGetCount())
        return GetItemRect(nIndex, rc, bInner);
    if (!m_arrItems[static_cast<size_t>(nIndex)].IsDisplayed())
        return false;
    RECT M;
    AdjustClientForBorders(M);
    // The scroll position is added, so a negative value moves the rows up.
    int y = M.top + 2 + m_nScrollPos;
    const int nContentWidth = m_rcContent.right - m_rcContent.left;
    int i = 0;
    while (i < ItemGetCount()) {
        const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        if (item.IsSeparator()) {
            if (i == nIndex)
                ::SetRect(&rc, M.left + 2, y + 1, nContentWidth - (M.left + 2), y + 1 + g_nRowSeparatorHeight + 3);
            y += item.m_nMeasuredHeight + g_nRowSeparatorHeight + 3;
            ++i;
            // The index has already moved on, hence the comparison with i - 1.
            if (i - 1 == nIndex)
                break;
            continue;
        }
        // One row of cells: from i to its end.
        int nEnd = i;
        // A row cannot run into a separator: item i is not one, and IsRowEnd is true for the cell
        // just before one.
        while (!IsRowEnd(nEnd))
            ++nEnd;
        int nRowHeight = 0;
        for (int j = i; j <= nEnd; ++j)
            nRowHeight = std::max(nRowHeight, m_arrItems[static_cast<size_t>(j)].m_nMeasuredHeight);
        if (nIndex >= i && nIndex <= nEnd) {
            int x = M.left + 2;
            for (int j = i; j <= nEnd; ++j) {
                const MENUITEMDATA& cell = m_arrItems[static_cast<size_t>(j)];
                if (j == nIndex) {
                    // The shift of 3 is half of the extra 6 an edit takes, which leaves 3 on
                    // either side. The test is on the item index, not the place in the row, so an
                    // edit that opens a later row is shifted too.
                    const int nShift = cell.IsInplaceEdit() && j != 0 ? 3 : 0;
                    // Lower cells are centred in the row: a cell 18 high in a row of 24 starts 3
                    // below the row's top.
                    const int yCell = y + (nRowHeight - cell.m_nMeasuredHeight) / 2;
                    ::SetRect(&rc, x + nShift, yCell, x + nShift + cell.m_nMeasuredWidth, yCell + cell.m_nMeasuredHeight);
                    break;
                }
                x += cell.m_nMeasuredWidth + 2;
                if (cell.IsInplaceEdit())
                    x += j == 0 ? 3 : 6;
            }
            break;
        }
        y += nRowHeight;
        i = nEnd + 1;
    }
    // A cell measured with no width or height ends here as well. The offset below must come after
    // this test, since up to here rc is relative to the content area.
    if (::IsRectEmpty(&rc))
        return false;
    ::OffsetRect(&rc, m_rcContent.left + m_nLeftAreaWidth, m_rcContent.top + (HasTearOffBar() ? GetTearOffBarHeight() : 0));
    return true;
}

void CExtPopupMenuWnd::PaintRowCell(CDC& dc, MENUITEMDATA& item, const RECT& rc, const RECT& rcOuter, BYTE nDrawFlags)
{
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    if (pPM == nullptr)
        return;
    CObject* pSrc = static_cast<CObject*>(static_cast<CWnd*>(this));
    if (item.IsSeparator()) {
        pPM->PaintSeparator(dc, rc, false, true, pSrc);
        return;
    }
    const HWND hReceiver = m_hWndCmdReceiver;
    // The structure points to locals and to the caller's rectangles, so the receiver may use it
    // only during the message. A non-zero answer means the cell is already drawn and the default
    // look is skipped.
    DrawItemData_t di = {&dc, &rc, &rcOuter, &item, this, nDrawFlags};
    if ((nDrawFlags & 0x01) != 0 && hReceiver != nullptr && ::IsWindow(hReceiver)
        && ::SendMessageA(hReceiver, g_nMsgPopupDrawItem, 0, reinterpret_cast<LPARAM>(&di)) != 0)
        return;
    CExtCmdIcon* pIcon = item.m_iconOwn.IsEmpty() || item.IsInplaceEdit() ? nullptr : &item.m_iconOwn;
    // An icon-only cell that has no icon still shows its text, so it is not left blank.
    const bool bNoText = item.IsInplaceEdit() || (pIcon != nullptr && item.m_bIconOnly);
    const bool bSubMenuShown = item.IsPopup() && item.m_pPopup != nullptr && item.m_pPopup->GetSafeHwnd() != nullptr
        && ::IsWindowVisible(item.m_pPopup->GetSafeHwnd());
    // A selected command is hot; a selected popup, a checked command and a popup whose
    // sub-menu is out (unless the look joins them) are pressed.
    bool bHover = item.m_bSelected && !item.IsPopup();
    bool bPushed = (item.m_bSelected && item.IsPopup() && !bSubMenuShown) || (!item.IsPopup() && (item.m_bChecked || item.m_bRadio))
        || (bSubMenuShown && !pPM->IsMenuCombinedWithOpener(nullptr));
    const bool bEnabled = item.IsEnabled() || item.m_bForceEnabled || item.m_bPaintEnabled;
    // This applies only while the cell is not pushed. An unselected plain command therefore gets
    // no background, while an unselected checked one does.
    const bool bNoBackground = !item.m_bSelected || (item.IsPopup() && bSubMenuShown);
    PAINTPUSHBUTTONDATA data(pSrc, rc, bNoText ? "" : static_cast<LPCTSTR>(item.m_sText), pIcon, true, true, bHover,
                             bPushed, false, bEnabled, false, false, false, item.IsPopup(), bNoBackground && !bPushed, 9,
                             item.m_bBold ? pPM->m_hFontMenuBold : nullptr);
    pPM->PaintPushButton(dc, data);
}
