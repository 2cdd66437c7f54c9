/*
 * Report list control that paints through an off-screen buffer, sorts its rows by one or more
 * columns and keeps its column layout in the registry. WindowProc is the hub: it attaches the
 * child header after a posted message, turns header notifications into sorting, autosizing and
 * repainting, and hands keys to OnKeyDownImpl. A sort runs from SortItems through the recursive
 * SortRange to CompareItems and SwapItems, which share cached texts through m_pSortKeys while it
 * lasts. StateLoad and StateSave wrap StateSerialize, whose storing and loading halves must keep
 * the same field order. The header may not exist yet, so sorting and layout code reaches it
 * through GetHeaderCtrl.
 */
#include "CExtListCtrl.h"

#include "ExtMemoryDC.h"
#include "ExtPaintManager.h"
#include "ExtRegistryArchive.h"
#include "ExtStartup.h"

#include <framework/archive.h>
#include <framework/datetime.h>
#include <framework/file.h>

#include <algorithm>
#include <cstring>
#include <mbstring.h>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

IMPLEMENT_DYNCREATE(CExtListCtrl, CListCtrl)

LPCTSTR CExtListCtrl::g_strStateSection = "CExtListCtrl";

namespace {

// Moves, sizes and reorders nothing; SWP_FRAMECHANGED alone makes Windows recalculate the
// non-client area.
const UINT s_nListFrameChanged =
    SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

bool ListKeyDown(int nVirtKey)
{
    // GetKeyState reports the key as of the message being handled, not the live keyboard; the high
    // bit means down.
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

bool ListWindowUsable(HWND hWnd)
{
    // IsWindowVisible also requires every parent to be visible, so a control on a hidden page
    // counts as unusable.
    return hWnd != nullptr && ::IsWindowEnabled(hWnd) && ::IsWindowVisible(hWnd);
}

} // namespace

CExtListCtrl::CExtListCtrl()
{
    RegisterWithPaintManager(true);
}

CExtListCtrl::~CExtListCtrl()
{
    UninstallFromPaintManager();
}

void CExtListCtrl::OnPaintManagerChanged(CExtPaintManager* pChanged)
{
    CExtPmBridgeImpl::OnPaintManagerChanged(pChanged);
    // The notification can come before the window is created or after it is gone, so the handle is
    // tested before any redraw.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, s_nListFrameChanged);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE);
}

void CExtListCtrl::OnThemeChanged(CExtPaintManager* pPM, CWnd* pWndSource, WPARAM wParam, LPARAM lParam)
{
    CExtPmBridgeImpl::OnThemeChanged(pPM, pWndSource, wParam, lParam);
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CExtListCtrl::PreSubclassWindow()
{
    // The header is attached by a posted message because it may not exist yet when the list itself
    // is being subclassed. The message is handled after the current creation or subclassing work
    // has returned.
    CListCtrl::PreSubclassWindow();
    ::PostMessageA(m_hWnd, WM_EXT_SUBCLASS_HEADER, 0, 0);
}

// May be called any number of times: an attached header returns true at once, and a failed attempt
// leaves nothing behind, so the next call tries again. Both posted messages, from
// PreSubclassWindow and WM_CREATE, rely on this.
bool CExtListCtrl::SubclassHeaderCtrl()
{
    if (m_wndHeader.GetSafeHwnd() != nullptr)
        return true;
    if (m_hWnd == nullptr)
        return false;
    // The list view's header is normally its child with control ID 0; asking the list with
    // LVM_GETHEADER covers a header found under another ID.
    HWND hHeader = ::GetDlgItem(m_hWnd, 0);
    if (hHeader == nullptr)
        hHeader = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETHEADER, 0, 0));
    if (hHeader == nullptr || !m_wndHeader.SubclassWindow(hHeader))
        return false;
    ::InvalidateRect(hHeader, nullptr, FALSE);
    ::UpdateWindow(hHeader);
    return true;
}

// Attaches the header on demand. The reference is valid even when no header could be attached, so
// callers that need a window must check GetSafeHwnd first.
CExtHeaderCtrl& CExtListCtrl::GetHeaderCtrl()
{
    SubclassHeaderCtrl();
    return m_wndHeader;
}

void CExtListCtrl::OnHeaderItemTrack(NMHEADER& nmh)
{
    (void)nmh;
}

// ---- columns ----------------------------------------------------------------------------

int CExtListCtrl::ColumnWidthGet(int nColNo) const
{
    // The const_cast is needed because looking up the header may attach it, which changes
    // m_wndHeader.
    CExtHeaderCtrl& header = const_cast<CExtListCtrl*>(this)->GetHeaderCtrl();
    // Without a header, or for a column outside 0 to count - 1, the answer is a fixed 120 and not
    // an error, so callers cannot tell this from a real width.
    if (header.GetSafeHwnd() == nullptr || nColNo < 0 || nColNo >= header.GetItemCount())
        return 120;
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nColNo), 0));
}

void CExtListCtrl::ColumnWidthSet(int nColNo, int nWidth)
{
    CExtHeaderCtrl& header = GetHeaderCtrl();
    if (header.GetSafeHwnd() == nullptr || nColNo < 0 || nColNo >= header.GetItemCount())
        return;
    ::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nColNo), MAKELPARAM(nWidth, 0));
}

// Sizes a column to its content, its header text or the wider of the two. For example, with a
// start width of 100, content of 80 and a header of 110, the list first sets 80, the candidate
// becomes 110, and the column is then set to 110.
void CExtListCtrl::ColumnAutoSize(int nColNo, bool bByContent, bool bByHeader)
{
    if (!bByContent && !bByHeader)
        return;
    if (m_hWnd == nullptr)
        return;
    CExtHeaderCtrl& header = GetHeaderCtrl();
    ::SendMessageA(m_hWnd, WM_SETREDRAW, FALSE, 0);
    // Must be read before LVSCW_AUTOSIZE below, which overwrites the width; it later tells whether
    // the column ends up different from where it began.
    const int nWidthAtStart = ColumnWidthGet(nColNo);
    int nCandidate = 0;
    if (bByHeader && header.GetSafeHwnd() != nullptr)
        nCandidate = std::max(0, static_cast<int>(header.OnCalcItemSize(nColNo).cx));
    if (bByContent) {
        ::SendMessageA(m_hWnd, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nColNo), MAKELPARAM(LVSCW_AUTOSIZE, 0));
        // The list view has just sized the column itself, so reading the width back is how the
        // content width is learned.
        nCandidate = std::max(ColumnWidthGet(nColNo), nCandidate);
    }
    // Sizing to the content already changed the column: the candidate is compared with the
    // width the column has now, so a header wider than the content is not lost.
    const bool bChanged = nCandidate != ColumnWidthGet(nColNo) || nCandidate != nWidthAtStart;
    if (nCandidate != ColumnWidthGet(nColNo))
        ColumnWidthSet(nColNo, nCandidate);
    ::SendMessageA(m_hWnd, WM_SETREDRAW, TRUE, 0);
    // The test also covers a column that already has the candidate width but did not start with
    // it: from 100, content of 80 alone leaves 80 equal to 80, yet the list must be redrawn.
    if (bChanged)
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

// Returns the style before the change, so a caller can restore it later. A bit given in both
// arguments ends up set, because removal is applied first: old 0x21 with remove 0x01 and add 0x01
// stays 0x21.
DWORD CExtListCtrl::ExtendedStyleModify(DWORD dwRemove, DWORD dwAdd)
{
    if (m_hWnd == nullptr)
        return 0;
    const DWORD dwOld = static_cast<DWORD>(::SendMessageA(m_hWnd, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    const DWORD dwNew = (dwOld & ~dwRemove) | dwAdd;
    // A zero mask in wParam makes the list view take the whole value, which is why dwNew is built
    // from the complete old style.
    if (dwNew != dwOld)
        ::SendMessageA(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(dwNew));
    return dwOld;
}

// ---- selection --------------------------------------------------------------------------

int CExtListCtrl::GetFocusedItem() const
{
    if (m_hWnd == nullptr)
        return -1;
    // A start index of -1 makes the search include the first row; the result is -1 when no row has
    // the focus.
    return static_cast<int>(::SendMessageA(m_hWnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_FOCUSED, 0)));
}

void CExtListCtrl::SelectItem(int nItem, bool bSelect)
{
    if (m_hWnd == nullptr)
        return;
    const bool bSelected = (GetItemState(nItem, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    // The state is written only when it differs, so rows already in the wanted state cause no
    // needless change notifications. SetSelectedItemsList and FocusItem depend on this when they
    // walk the whole list.
    if (bSelected != bSelect)
        SetItemState(nItem, bSelect ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

// Moves the focus and returns the row that had it before, or -1 for none. An out-of-range row
// changes nothing and still returns the current focus.
int CExtListCtrl::FocusItem(int nItem, bool bSelect, bool bUnselectOthers)
{
    if (m_hWnd == nullptr)
        return -1;
    const int nFocused = GetFocusedItem();
    const int nCount = GetItemCount();
    if (nItem < 0 || nItem >= nCount)
        return nFocused;
    if (nItem != nFocused || bSelect || bUnselectOthers) {
        if (!bUnselectOthers) {
            if (nItem == nFocused && !bSelect)
                return nFocused;
            if (bSelect)
                SelectItem(nItem, true);
        } else {
            // With bUnselectOthers each row is visited, and the target stays selected only if
            // bSelect is also set; otherwise the selection ends up empty.
            for (int i = 0; i < nCount; ++i)
                SelectItem(i, bSelect && i == nItem);
        }
        SetItemState(nItem, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    return nFocused;
}

// Replaces the list's contents with the selected rows. Rows are found in ascending order, so with
// rows 2, 5 and 7 selected, adding to the tail gives 2, 5, 7 and adding to the head gives 7, 5, 2.
void CExtListCtrl::GetSelectedItemsList(CList<int, int>& list, bool bAddToTail) const
{
    list.RemoveAll();
    if (m_hWnd == nullptr)
        return;
    for (int i = GetNextItem(-1, LVNI_SELECTED); i >= 0; i = GetNextItem(i, LVNI_SELECTED)) {
        if (bAddToTail)
            list.AddTail(i);
        else
            list.AddHead(i);
    }
}

// Makes the selection match the list exactly: rows not named are unselected. Entries that are
// negative or beyond the last row match nothing and are ignored, and a duplicate has no further
// effect.
void CExtListCtrl::SetSelectedItemsList(const CList<int, int>& list)
{
    if (m_hWnd == nullptr)
        return;
    // A copy whose found entries are dropped, so later look-ups search fewer.
    std::vector<int> arrLeft;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
        arrLeft.push_back(list.GetNext(pos));
    const int nCount = GetItemCount();
    for (int i = 0; i < nCount; ++i) {
        auto it = std::find(arrLeft.begin(), arrLeft.end(), i);
        const bool bSelect = it != arrLeft.end();
        if (bSelect)
            arrLeft.erase(it);
        SelectItem(i, bSelect);
    }
}

// ---- sorting ----------------------------------------------------------------------------

bool CExtListCtrl::SortOrderCheck(const CExtListCtrlDataSortOrder& order)
{
    CExtHeaderCtrl& header = GetHeaderCtrl();
    // Without a header there are no columns, so only an empty order passes.
    const int nColumns = header.GetSafeHwnd() != nullptr ? header.GetItemCount() : 0;
    for (const auto& entry : order.m_arrItems)
        if (entry.m_nColNo < 0 || entry.m_nColNo >= nColumns)
            return false;
    return true;
}

// The texts of the range being sorted, by item and sort key. A text is read from the list the
// first time a comparison needs it and parsed as a date at most once (the date parser is by
// far the dearest part of a comparison); equal texts share one entry, so a column of equal
// texts is parsed once. SwapItems moves an item's entries with the item.
struct CExtListCtrl::SortKeyCache
{
    struct Text
    {
        std::string strText;
        // Signed on purpose: plain char may be unsigned, and then -1 would not test as below zero
        // in IsDate. The dt member holds a usable date only when this is 1.
        signed char nDate = -1;   // -1 not parsed yet, 0 no date, 1 a date
        COleDateTime dt;
    };
    const CExtListCtrlDataSortOrder* m_pOrder = nullptr;
    int m_nFirst = 0, m_nLast = -1;
    size_t m_nKeys = 0;
    // Rows first, then keys. For a sort of rows 10 to 14 by two keys there are 10 slots, and row
    // 12 with key 1 uses (12 - 10) * 2 + 1 = 5.
    std::vector<int> m_arrSlots;   // (item - first) * keys + key: index into m_arrTexts, -1 unread
    std::vector<Text> m_arrTexts;
    std::unordered_map<std::string, int> m_mapTexts;
    // Set by Swap and cleared by SortRange before each exchange, so SortRange can tell whether the
    // cache followed the rows.
    bool m_bSwapSeen = false;

    SortKeyCache(const CExtListCtrlDataSortOrder& order, int nFirst, int nLast)
        : m_pOrder(&order), m_nFirst(nFirst), m_nLast(nLast), m_nKeys(order.m_arrItems.size()),
          m_arrSlots(static_cast<size_t>(nLast - nFirst + 1) * order.m_arrItems.size(), -1)
    {
    }
    // The order is matched by address, not by content, so a comparison with a different order
    // object falls back to reading the list. Both rows must lie in the sorted range, as Get
    // indexes m_arrSlots without a check.
    bool Covers(const CExtListCtrlDataSortOrder& order, int nItem1, int nItem2) const
    {
        return &order == m_pOrder && nItem1 >= m_nFirst && nItem1 <= m_nLast && nItem2 >= m_nFirst &&
               nItem2 <= m_nLast;
    }
    // The index of the item's text for the key (an index: a new text may move the others).
    int Get(CExtListCtrl& list, size_t nKey, int nItem)
    {
        // This reference stays valid below because adding a text grows m_arrTexts and m_mapTexts,
        // not m_arrSlots.
        int& nSlot = m_arrSlots[static_cast<size_t>(nItem - m_nFirst) * m_nKeys + nKey];
        if (nSlot < 0) {
            const CString str = list.GetItemText(nItem, m_pOrder->m_arrItems[nKey].m_nColNo);
            std::string strText(static_cast<LPCSTR>(str));
            auto it = m_mapTexts.find(strText);
            if (it == m_mapTexts.end()) {
                // The new text's index is the size before it is appended, so the map entry must be
                // made before emplace_back. The map copies the string, which leaves strText free
                // to be moved afterwards.
                it = m_mapTexts.emplace(strText, static_cast<int>(m_arrTexts.size())).first;
                m_arrTexts.emplace_back();
                m_arrTexts.back().strText = std::move(strText);
            }
            nSlot = it->second;
        }
        return nSlot;
    }
    static bool IsDate(Text& text)
    {
        if (text.nDate < 0)
            text.nDate = text.dt.ParseDateTime(text.strText.c_str(), 0, LANG_USER_DEFAULT) ? 1 : 0;
        return text.nDate != 0;
    }
    // Called by SwapItems for the two rows it is about to rewrite. Texts themselves stay where
    // they are; only their indices change places.
    void Swap(int nItem1, int nItem2)
    {
        m_bSwapSeen = true;
        const bool bIn1 = nItem1 >= m_nFirst && nItem1 <= m_nLast, bIn2 = nItem2 >= m_nFirst && nItem2 <= m_nLast;
        for (size_t k = 0; k < m_nKeys; ++k) {
            int* p1 = bIn1 ? &m_arrSlots[static_cast<size_t>(nItem1 - m_nFirst) * m_nKeys + k] : nullptr;
            int* p2 = bIn2 ? &m_arrSlots[static_cast<size_t>(nItem2 - m_nFirst) * m_nKeys + k] : nullptr;
            // When one row lies outside the sorted range, its text was never cached, so the slot
            // of the inside row is reset to unread and Get fetches the new text later.
            if (p1 != nullptr && p2 != nullptr)
                std::swap(*p1, *p2);
            else if (p1 != nullptr)
                *p1 = -1;
            else if (p2 != nullptr)
                *p2 = -1;
        }
    }
};

namespace {

// Multibyte texts: a double-byte character compares as one character of the current
// multibyte code page, not as two bytes.
int ListCompareStrings(LPCSTR s1, LPCSTR s2)
{
    const int d = ::_mbscmp(reinterpret_cast<const unsigned char*>(s1), reinterpret_cast<const unsigned char*>(s2));
    // Reduced to -1, 0 or 1 so that it combines with the date results and can be negated for a
    // descending key.
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

} // namespace

// Compares two rows key by key and returns the sign of the first difference, or 0 when they match
// in each key. A pair of texts is compared as dates only when both parse in the user's locale,
// otherwise as strings.
int CExtListCtrl::CompareItems(const CExtListCtrlDataSortOrder& order, int nItem1, int nItem2)
{
    if (nItem1 == nItem2 || order.IsEmpty())
        return 0;
    SortKeyCache* pCache = m_pSortKeys != nullptr && m_pSortKeys->Covers(order, nItem1, nItem2) ? m_pSortKeys : nullptr;
    for (size_t k = 0; k < order.m_arrItems.size(); ++k) {
        const auto& entry = order.m_arrItems[k];
        int d;
        if (pCache != nullptr) {
            // Both indices are fetched before any reference is taken: the second Get may append to
            // m_arrTexts and move its elements, which would leave an earlier reference dangling.
            const int n1 = pCache->Get(*this, k, nItem1), n2 = pCache->Get(*this, k, nItem2);
            SortKeyCache::Text& t1 = pCache->m_arrTexts[static_cast<size_t>(n1)];
            SortKeyCache::Text& t2 = pCache->m_arrTexts[static_cast<size_t>(n2)];
            // Equal texts share an index, so this settles the key without parsing a date or
            // comparing strings.
            if (n1 == n2)
                d = 0;
            else if (!SortKeyCache::IsDate(t1) || !SortKeyCache::IsDate(t2))
                d = ListCompareStrings(t1.strText.c_str(), t2.strText.c_str());
            else
                d = t1.dt < t2.dt ? -1 : (t2.dt < t1.dt ? 1 : 0);
        } else {
            const CString s1 = GetItemText(nItem1, entry.m_nColNo);
            const CString s2 = GetItemText(nItem2, entry.m_nColNo);
            COleDateTime dt1, dt2;
            if (!dt1.ParseDateTime(s1, 0, LANG_USER_DEFAULT) || !dt2.ParseDateTime(s2, 0, LANG_USER_DEFAULT))
                d = ListCompareStrings(s1, s2);
            else
                d = dt1 < dt2 ? -1 : (dt2 < dt1 ? 1 : 0);
        }
        if (d != 0)
            return entry.m_bAscending ? d : -d;
    }
    return 0;
}

// Exchanges the texts, image, item data and state of two rows, as the list view has no exchange of
// its own. Swapping a row with itself succeeds; an invalid index changes nothing and returns
// false.
bool CExtListCtrl::SwapItems(int nItem1, int nItem2)
{
    if (m_hWnd == nullptr)
        return false;
    const int nCount = GetItemCount();
    if (nItem1 < 0 || nItem2 < 0 || nItem1 >= nCount || nItem2 >= nCount)
        return false;
    if (nItem1 == nItem2)
        return true;
    CExtHeaderCtrl& header = GetHeaderCtrl();
    // Column 0 exists even without a header, as the item's own text, so at least one column is
    // always carried over.
    const int nColumns = std::max(1, header.GetSafeHwnd() != nullptr ? header.GetItemCount() : 1);
    std::vector<CString> arrTexts1(static_cast<size_t>(nColumns));
    // The first row's texts are saved up front because the loop below overwrites them before the
    // second row receives them.
    for (int c = 0; c < nColumns; ++c)
        arrTexts1[static_cast<size_t>(c)] = GetItemText(nItem1, c);
    LVITEMA lv1 = {}, lv2 = {};
    lv1.mask = lv2.mask = LVIF_IMAGE | LVIF_PARAM | LVIF_STATE;
    lv1.stateMask = lv2.stateMask = 0xFF0F;
    lv1.iItem = nItem1;
    lv2.iItem = nItem2;
    // Both rows are read before either is written, so a failed read returns with the list
    // unchanged.
    if (!GetItem(&lv1) || !GetItem(&lv2))
        return false;
    // From here on the items change: the sort's texts follow them even when a step fails.
    if (m_pSortKeys != nullptr)
        m_pSortKeys->Swap(nItem1, nItem2);
    for (int c = 0; c < nColumns; ++c)
        SetItemText(nItem1, c, GetItemText(nItem2, c));
    // Each structure takes the other row's attributes, and its index is then set to the
    // destination row. LVIF_PARAM moves the application's item data along with the texts.
    LVITEMA lvTo1 = lv2, lvTo2 = lv1;
    lvTo1.iItem = nItem1;
    lvTo1.iSubItem = 0;
    lvTo2.iItem = nItem2;
    lvTo2.iSubItem = 0;
    if (!SetItem(&lvTo1))
        return false;
    for (int c = 0; c < nColumns; ++c)
        SetItemText(nItem2, c, arrTexts1[static_cast<size_t>(c)]);
    return SetItem(&lvTo2) != FALSE;
}

// Quicksort in place, working on the rows of the list itself. With rows C, A, B the pivot is row 1
// (A): C and A are exchanged, the pivot index moves to 0, and the remaining range B, C is sorted
// by the recursive call. Rows that compare equal may change their relative order.
bool CExtListCtrl::SortRange(const CExtListCtrlDataSortOrder& order, int nFirst, int nLast)
{
    int i = nFirst, j = nLast, nPivot = (nFirst + nLast) / 2;
    do {
        // The bounds keep both scans inside the range, and a row equal to the pivot stops them.
        while (i < nLast && CompareItems(order, i, nPivot) < 0)
            ++i;
        while (j > nFirst && CompareItems(order, j, nPivot) > 0)
            --j;
        if (i <= j) {
            // Equal rows are left in place, as rewriting them costs much and changes nothing in
            // the order; i and j still advance below, so the loop always ends.
            if (i != j && CompareItems(order, i, j) != 0) {
                if (m_pSortKeys != nullptr)
                    m_pSortKeys->m_bSwapSeen = false;
                const bool bSwapped = SwapItems(i, j);
                // An exchange made without this class's SwapItems leaves the kept texts
                // behind: from here on they are read from the list again.
                if (m_pSortKeys != nullptr && !m_pSortKeys->m_bSwapSeen)
                    m_pSortKeys = nullptr;
                if (!bSwapped)
                    return false;
                // The pivot is a row index, not a stored value. When its row takes part in an
                // exchange the index must follow it, or the rest of the pass would compare against
                // a different row.
                if (nPivot == i)
                    nPivot = j;
                else if (nPivot == j)
                    nPivot = i;
            }
            ++i;
            --j;
        }
    } while (j >= i);
    bool bResult = true;
    if (nFirst < j)
        bResult = SortRange(order, nFirst, j) && bResult;
    if (i < nLast)
        bResult = SortRange(order, i, nLast) && bResult;
    return bResult;
}

// Sorts the rows nFirst to nLast, both included; a negative nLast means the last row. An empty
// order or an empty list succeeds at once, while an unknown column or a range of fewer than two
// rows returns false without moving anything.
bool CExtListCtrl::SortItems(const CExtListCtrlDataSortOrder& order, int nFirst, int nLast)
{
    if (m_hWnd == nullptr)
        return false;
    const int nCount = GetItemCount();
    if (order.IsEmpty() || nCount == 0)
        return true;
    if (!SortOrderCheck(order))
        return false;
    if (nLast < 0)
        nLast = nCount - 1;
    if (nFirst < 0 || nLast >= nCount || nFirst >= nLast)
        return false;
    // The order is copied, so that a handler that changes the caller's order meanwhile cannot
    // leave the kept texts keyed by the wrong columns; a sort started inside this one keeps
    // texts of its own.
    const CExtListCtrlDataSortOrder orderCopy(order);
    SortKeyCache cache(orderCopy, nFirst, nLast);
    // Each exchange rewrites two items; drawn item by item that costs several times the
    // exchange itself. Drawing is held off while the items move, and switching it on again
    // redraws the whole list once.
    struct Session
    {
        CExtListCtrl& list;
        SortKeyCache* const pOuter;
        const HWND hWnd;
        // Drawing is switched back on only by the code that switched it off. m_bRedrawOn follows
        // WM_SETREDRAW in WindowProc, so a sort inside another sort, or one started while the
        // caller holds drawing off, leaves that state alone.
        const bool bHoldRedraw;
        Session(CExtListCtrl& l, SortKeyCache& c)
            : list(l), pOuter(l.m_pSortKeys), hWnd(l.m_hWnd), bHoldRedraw(l.m_bRedrawOn)
        {
            list.m_pSortKeys = &c;
            if (bHoldRedraw)
                ::SendMessageA(hWnd, WM_SETREDRAW, FALSE, 0);
        }
        // Runs on each way out, exceptions included. As session is declared after cache, it is
        // destroyed first, so m_pSortKeys is put back before the cache it pointed to goes away.
        ~Session()
        {
            list.m_pSortKeys = pOuter;
            // The window may have been destroyed by a handler during the sort, so the saved handle
            // is tested before use.
            if (bHoldRedraw && ::IsWindow(hWnd))
                ::SendMessageA(hWnd, WM_SETREDRAW, TRUE, 0);
        }
    } session(*this, cache);
    return SortRange(orderCopy, nFirst, nLast);
}

bool CExtListCtrl::ApplySortOrder(int nFirst, int nLast)
{
    CExtListCtrlDataSortOrder order;
    GetHeaderCtrl().SortOrderGet(order);
    return SortItems(order, nFirst, nLast);
}

// Turns a left click on a column header into a new sort order. With SORT_MULTI_SHIFT and Shift
// held, the column is merged into the current order; otherwise it becomes the only key.
void CExtListCtrl::OnHeaderItemClick(const NMHEADERA& nmh)
{
    if ((m_nBehaviour & SORT_ON_CLICK) == 0 || nmh.iButton != 0)
        return;
    CExtHeaderCtrl& header = GetHeaderCtrl();
    const int nColumn = nmh.iItem;
    CExtListCtrlDataSortOrder order;
    header.SortOrderGet(order);
    CExtListCtrlDataSortOrder clicked;
    clicked.m_arrItems.emplace_back(nColumn, true);
    if ((m_nBehaviour & SORT_MULTI_SHIFT) != 0 && ListKeyDown(VK_SHIFT)) {
        order.Merge(clicked, true);
    } else if (order.GetCount() == 1 && order.m_arrItems[0] == clicked.m_arrItems[0]) {
        order.m_arrItems[0].m_bAscending = false;
    } else {
        order = clicked;
    }
    SortItems(order, 0, -1);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    header.SortOrderSet(order);
}

// ---- column state -----------------------------------------------------------------------

void CExtListCtrl::StateSerialize(CArchive& ar, bool bWidths, bool bOrder, bool bSort, bool bView)
{
    const DWORD dwMask = (bWidths ? STATE_WIDTHS : 0) | (bOrder ? STATE_ORDER : 0) | (bSort ? STATE_SORT : 0) |
                         (bView ? STATE_VIEW : 0);
    if (dwMask == 0)
        AfxThrowArchiveException(CArchiveException::badSchema);
    CExtHeaderCtrl& header = GetHeaderCtrl();
    const int nColumns = header.GetSafeHwnd() != nullptr ? header.GetItemCount() : 0;
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(0);
        ar << dwMask;
        ar << static_cast<DWORD>(nColumns);
        if (bWidths)
            for (int c = 0; c < nColumns; ++c) {
                const CExtHeaderCtrl::EXTENDED_ITEM_DATA& data = header.ExtendedItemDataGet(c);
                // The header's item: the list view answers its column widths only in the
                // report view (0 in the icon view, the item width in the list view).
                ar << static_cast<LONG>(header.ItemWidthGet(c));
                ar << static_cast<LONG>(data.m_nExtentMin);
                ar << static_cast<LONG>(data.m_nExtentMax);
            }
        if (bOrder) {
            std::vector<int> arrOrder(static_cast<size_t>(nColumns));
            for (int c = 0; c < nColumns; ++c)
                arrOrder[static_cast<size_t>(c)] = c;
            if (nColumns > 0 && !header.GetOrderArray(arrOrder.data(), nColumns))
                AfxThrowArchiveException(CArchiveException::genericException);
            for (int n : arrOrder)
                ar << static_cast<LONG>(n);
        }
        if (bView)
            ar << static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE) & LVS_TYPEMASK);
        if (bSort) {
            CExtListCtrlDataSortOrder order;
            header.SortOrderGet(order);
            order.Serialize(ar);
        }
        return;
    }
    // Everything is read and checked before anything is applied: a damaged or foreign state
    // leaves the list as it was.
    DWORD dwReserved = 0, dwStoredMask = 0, dwStoredColumns = 0;
    ar >> dwReserved;
    ar >> dwStoredMask;
    // The parts asked for must be exactly those stored: a state saved with widths only is refused
    // when widths and order are requested, since the mask decides which fields follow.
    if (dwStoredMask == 0 || dwStoredMask != dwMask)
        AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> dwStoredColumns;
    // Widths, order and sort keys are stored by column index, so they have meaning only for a list
    // with the same number of columns.
    if (dwStoredColumns != static_cast<DWORD>(nColumns))
        AfxThrowArchiveException(CArchiveException::badSchema);
    const size_t nCols = static_cast<size_t>(nColumns);
    std::vector<LONG> arrWidth(nCols), arrMin(nCols), arrMax(nCols);
    if (bWidths)
        for (size_t c = 0; c < nCols; ++c) {
            ar >> arrWidth[c];
            ar >> arrMin[c];
            ar >> arrMax[c];
        }
    std::vector<int> arrOrder(nCols);
    if (bOrder) {
        // Ensures that the order is a permutation. With three columns 2, 0, 1 is accepted, while
        // 2, 2, 0 is refused at the second entry because column 2 was already seen.
        std::vector<bool> arrSeen(nCols, false);
        for (size_t c = 0; c < nCols; ++c) {
            LONG n = -1;
            ar >> n;
            if (n < 0 || n >= nColumns || arrSeen[static_cast<size_t>(n)])
                AfxThrowArchiveException(CArchiveException::badIndex);
            arrSeen[static_cast<size_t>(n)] = true;
            arrOrder[c] = static_cast<int>(n);
        }
    }
    DWORD dwView = 0;
    if (bView) {
        ar >> dwView;
        if (dwView > 3)
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    CExtListCtrlDataSortOrder order;
    if (bSort) {
        order.Serialize(ar);
        if (!SortOrderCheck(order))
            AfxThrowArchiveException(CArchiveException::badIndex);
    }
    // The order goes first: it is the one step the header may refuse, and a refusal must find
    // the list as it was. It goes through the list view, which hands it to the header and
    // takes it for its own columns (set on the header alone, the header's items would move
    // and the list's columns stay where they were).
    if (bOrder && nColumns > 0) {
        if (::SendMessageA(m_hWnd, LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(nColumns),
                           reinterpret_cast<LPARAM>(arrOrder.data())) == FALSE)
            AfxThrowArchiveException(CArchiveException::genericException);
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
    }
    // Column widths reach the header only in the report view (the other views ignore or
    // reinterpret them): a list left in another view by an earlier state takes the widths
    // in the report view, then goes to the view asked for, or back to its own.
    const DWORD dwStyleBeforeWidths = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
    const bool bWidthsNeedReport = bWidths && (dwStyleBeforeWidths & LVS_TYPEMASK) != LVS_REPORT;
    if (bWidthsNeedReport)
        ::SetWindowLongA(m_hWnd, GWL_STYLE,
                         static_cast<LONG>((dwStyleBeforeWidths & ~static_cast<DWORD>(LVS_TYPEMASK)) | LVS_REPORT));
    if (bWidths)
        for (int c = 0; c < nColumns; ++c) {
            const size_t i = static_cast<size_t>(c);
            ColumnWidthSet(c, static_cast<int>(arrWidth[i]));
            // This is a reference into the header's own data, so the two assignments below change
            // the column's limits directly.
            CExtHeaderCtrl::EXTENDED_ITEM_DATA& data = header.ExtendedItemDataGet(c);
            data.m_nExtentMin = static_cast<int>(arrMin[i]);
            data.m_nExtentMax = static_cast<int>(arrMax[i]);
        }
    // When a view was requested, the block below sets it, so going back to the old style first
    // would only switch views twice.
    if (bWidthsNeedReport && !bView)
        ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwStyleBeforeWidths));
    if (bView) {
        // Read afresh, because the width step may have switched the list to the report view in the
        // meantime.
        const DWORD dwStyle = static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE));
        const DWORD dwNew = (dwStyle & ~static_cast<DWORD>(LVS_TYPEMASK)) | dwView;
        if (dwNew != dwStyle)
            ::SetWindowLongA(m_hWnd, GWL_STYLE, static_cast<LONG>(dwNew));
    }
    if (bSort) {
        header.SortOrderSet(order);
        if (!order.IsEmpty())
            SortItems(order, 0, -1);
    }
}

namespace {
// Runs a state transfer through a memory file: false when it reports a failure or throws.
template <class Transfer>
bool ListCtrlStateTransfer(const CString& strPath, HKEY hKeyRoot, Transfer transfer)
{
    try {
        CMemFile file(1024);
        return transfer(file, strPath, hKeyRoot);
    } catch (CException* e) {
        // Framework exceptions are thrown as pointers and must be released with Delete; callers of
        // StateLoad and StateSave see just false.
        e->Delete();
        return false;
    }
}
} // namespace

bool CExtListCtrl::StateLoad(LPCTSTR strCompany, LPCTSTR strApp, LPCTSTR strProfile, HKEY hKeyRoot, bool bWidths,
                             bool bOrder, bool bSort, bool bView)
{
    if (m_hWnd == nullptr)
        return false;
    return ListCtrlStateTransfer(
        BuildProfileRegistryPath(g_strStateSection, strProfile, strCompany, strApp), hKeyRoot,
        [&](CMemFile& file, const CString& strPath, HKEY hKey) {
            // The last step of loading into the memory file leaves its position to be reset, so
            // SeekToBegin comes before the archive starts reading.
            if (!RegistryArchiveLoad(file, strPath, hKey, true))
                return false;
            file.SeekToBegin();
            CArchive ar(&file, CArchive::load, 4096);
            StateSerialize(ar, bWidths, bOrder, bSort, bView);
            ar.Close();
            return true;
        });
}

bool CExtListCtrl::StateSave(LPCTSTR strCompany, LPCTSTR strApp, LPCTSTR strProfile, HKEY hKeyRoot, bool bWidths,
                             bool bOrder, bool bSort, bool bView)
{
    if (m_hWnd == nullptr)
        return false;
    return ListCtrlStateTransfer(
        BuildProfileRegistryPath(g_strStateSection, strProfile, strCompany, strApp), hKeyRoot,
        [&](CMemFile& file, const CString& strPath, HKEY hKey) {
            {
                // The inner block ends the archive's life before the file is handed on. Its data
                // sits in a 4096-byte buffer until it is flushed, and saving earlier could miss
                // the end of the state.
                CArchive ar(&file, CArchive::store, 4096);
                StateSerialize(ar, bWidths, bOrder, bSort, bView);
                ar.Flush();
                ar.Close();
            }
            return RegistryArchiveSave(file, strPath, hKey, true);
        });
}

// ---- painting and messages --------------------------------------------------------------

void CExtListCtrl::DoPaint()
{
    PAINTSTRUCT ps;
    HDC hPaint = ::BeginPaint(m_hWnd, &ps);
    if (hPaint == nullptr)
        return;
    // Visible children, the header among them, are cut out of the clip region so that copying the
    // list's picture does not paint over them and cause flicker.
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(hChild))
            continue;
        RECT rc;
        ::GetWindowRect(hChild, &rc);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        ::ExcludeClipRect(hPaint, rc.left, rc.top, rc.right, rc.bottom);
    }
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    CDC dcPaint;
    dcPaint.Attach(hPaint);
    {
        CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDCOPT_TO_MEMORY);
        // The background is erased into the same off-screen DC as the items, which is why
        // WM_ERASEBKGND does nothing on its own. The list view draws into the DC passed in wParam.
        CListCtrl::DefWindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        CListCtrl::DefWindowProc(WM_PAINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    }
    // The memory DC is gone by now, as its block has ended. Detaching keeps the CDC destructor
    // from deleting a handle that belongs to BeginPaint and must be released by EndPaint.
    dcPaint.Detach();
    ::EndPaint(m_hWnd, &ps);
}

void CExtListCtrl::SendDialogCommand(UINT nID)
{
    SendDialogCommandFrom(m_hWnd, nID);
}

// Enter and Escape of a control in a dialog: the command goes to the first ancestor that is
// not a child window, only while every window on the way, the command's button and the
// dialog's Close command are usable.
void CExtListCtrl::SendDialogCommandFrom(HWND hWnd, UINT nID)
{
    if (!::IsWindow(hWnd) || !ListWindowUsable(hWnd))
        return;
    for (HWND hAncestor = ::GetParent(hWnd); hAncestor != nullptr; hAncestor = ::GetParent(hAncestor)) {
        // Child windows such as nested pages are passed through, but a disabled or hidden one
        // stops the command.
        if ((::GetWindowLongA(hAncestor, GWL_STYLE) & WS_CHILD) != 0) {
            if (!ListWindowUsable(hAncestor))
                return;
            continue;
        }
        HWND hButton = ::GetDlgItem(hAncestor, static_cast<int>(nID));
        // A dialog without such a button still gets the command; only a button that exists and is
        // disabled or hidden blocks it.
        if (hButton != nullptr && !ListWindowUsable(hButton))
            return;
        if (HMENU hSysMenu = ::GetSystemMenu(hAncestor, FALSE)) {
            const UINT nState = ::GetMenuState(hSysMenu, SC_CLOSE, MF_BYCOMMAND);
            // GetMenuState returns -1 when the system menu has no Close entry, and that does not
            // block the command; a disabled or grayed entry does.
            if (nState != static_cast<UINT>(-1) && (nState & (MF_DISABLED | MF_GRAYED)) != 0)
                return;
        }
        ::SendMessageA(hAncestor, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
        return;
    }
}

// True when the key was handled here and goes no further.
bool CExtListCtrl::OnKeyDownImpl(UINT nVirtKey, LPARAM lParam, LRESULT& lResult)
{
    lResult = 0;
    switch (nVirtKey) {
    case VK_TAB:
        // WM_GETDLGCODE claims all keys, so the dialog manager no longer moves the focus on Tab
        // and it is done here. A wParam of 1 asks for the previous control.
        if ((::GetWindowLongA(m_hWnd, GWL_STYLE) & WS_TABSTOP) == 0)
            return false;
        ::SendMessageA(::GetParent(m_hWnd), WM_NEXTDLGCTL, ListKeyDown(VK_SHIFT) ? 1 : 0, 0);
        return true;
    case 'A':
        if ((m_nBehaviour & SELECT_ALL_CTRL_A) == 0 || (::GetWindowLongA(m_hWnd, GWL_STYLE) & LVS_SINGLESEL) != 0 ||
            !ListKeyDown(VK_CONTROL) || ListKeyDown(VK_SHIFT) || ListKeyDown(VK_MENU))
            return false;
        // Index -1 applies the state to all rows in one call.
        SetItemState(-1, LVIS_SELECTED, LVIS_SELECTED);
        return true;
    case VK_APPS: {
        const int nFocused = GetFocusedItem();
        if (nFocused >= 0) {
            EnsureVisible(nFocused, TRUE);
            RECT rc = {LVIR_ICON, 0, 0, 0};
            if (::SendMessageA(m_hWnd, LVM_GETITEMRECT, static_cast<WPARAM>(nFocused), reinterpret_cast<LPARAM>(&rc))) {
                POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
                ::ClientToScreen(m_hWnd, &pt);
                ::SendMessageA(m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), MAKELPARAM(pt.x, pt.y));
            }
        }
        return false;
    }
    case VK_F2:
        if ((::GetWindowLongA(m_hWnd, GWL_STYLE) & LVS_EDITLABELS) == 0 || m_bReadOnlyLabels)
            return false;
        if (const int nFocused = GetFocusedItem(); nFocused >= 0)
            ::SendMessageA(m_hWnd, LVM_EDITLABELA, static_cast<WPARAM>(nFocused), 0);
        return true;
    case VK_RETURN:
    case VK_ESCAPE: {
        // The default handling runs first and may lead to the list being destroyed. The handle is
        // kept in a local so that IsWindow can be asked before a member is used again.
        const HWND hWnd = m_hWnd;
        lResult = CListCtrl::WindowProc(WM_KEYDOWN, nVirtKey, lParam);
        if (ListKeyDown(VK_MENU) || ListKeyDown(VK_CONTROL) || ListKeyDown(VK_SHIFT) || !::IsWindow(hWnd))
            return true;
        SendDialogCommand(nVirtKey == VK_RETURN ? IDOK : IDCANCEL);
        return true;
    }
    default:
        return false;
    }
}

BOOL CExtListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_NOTIFY) {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (pHdr != nullptr && pHdr->hwndFrom == m_hWnd) {
            switch (pHdr->code) {
            case LVN_DELETEITEM:
            case LVN_DELETEALLITEMS:
                if (pResult != nullptr)
                    *pResult = 0;
                // FALSE tells the framework that the notification was not consumed, so it still
                // reaches the parent. The zero result for LVN_DELETEALLITEMS leaves the per-item
                // delete notifications enabled.
                return FALSE;
            case LVN_BEGINLABELEDITA:
            case LVN_BEGINLABELEDITW:
                if (pResult != nullptr)
                    *pResult = 0;
                // Read-only labels can still be opened by the list view's own click handling;
                // making the edit control read-only lets the text be selected and copied but not
                // changed.
                if (m_bReadOnlyLabels)
                    if (HWND hEdit = reinterpret_cast<HWND>(::SendMessageA(m_hWnd, LVM_GETEDITCONTROL, 0, 0)))
                        ::SendMessageA(hEdit, EM_SETREADONLY, TRUE, 0);
                return FALSE;
            default:
                break;
            }
        }
    }
    return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

LRESULT CExtListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The header sends this message to its parent, the list, which passes it on to its own parent.
    // The test against 0 keeps WM_NULL from matching while the message number is not set.
    if (message == CExtHeaderCtrl::g_nMsgHeaderButtonClick && message != 0)
        return ::SendMessageA(::GetParent(m_hWnd), message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        const LRESULT lResult = CListCtrl::WindowProc(message, wParam, lParam);
        ::PostMessageA(m_hWnd, WM_EXT_SUBCLASS_HEADER, 0, 0);
        return lResult;
    }
    case WM_EXT_SUBCLASS_HEADER:
        SubclassHeaderCtrl();
        return 0;
    case WM_WINDOWPOSCHANGING: {
        const LRESULT lResult = CListCtrl::WindowProc(message, wParam, lParam);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return lResult;
    }
    case WM_SETREDRAW:
        // Records the drawing state for SortItems; the message then goes on to the list view,
        // which does the actual switching.
        m_bRedrawOn = wParam != 0;
        break;
    case WM_ERASEBKGND:
        return 0;
    case WM_PAINT:
        DoPaint();
        return 0;
    case WM_HSCROLL: {
        const LRESULT lResult = CListCtrl::WindowProc(message, wParam, lParam);
        // The header is repainted at once, so its columns stay in line with the scrolled rows.
        if (m_wndHeader.GetSafeHwnd() != nullptr && ::IsWindowVisible(m_wndHeader.m_hWnd)) {
            ::InvalidateRect(m_wndHeader.m_hWnd, nullptr, FALSE);
            ::UpdateWindow(m_wndHeader.m_hWnd);
        }
        return lResult;
    }
    case WM_GETDLGCODE:
        // Without DLGC_WANTALLKEYS a dialog would take Tab, Enter and Escape before they arrive as
        // WM_KEYDOWN, and OnKeyDownImpl would not see them.
        return CListCtrl::WindowProc(message, wParam, lParam) | DLGC_WANTALLKEYS;
    case WM_KEYDOWN: {
        LRESULT lResult = 0;
        if (OnKeyDownImpl(static_cast<UINT>(wParam), lParam, lResult))
            return lResult;
        break;
    }
    case WM_NOTIFY: {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (pHdr != nullptr && m_wndHeader.GetSafeHwnd() != nullptr && pHdr->hwndFrom == m_wndHeader.m_hWnd) {
            // The ANSI structure serves for the Unicode codes too: the two differ only in the item
            // pointer's type, and the fields read here are the item and button numbers.
            const NMHEADERA* pNmh = reinterpret_cast<const NMHEADERA*>(lParam);
            switch (pHdr->code) {
            case HDN_ITEMCLICKA:
            case HDN_ITEMCLICKW:
                OnHeaderItemClick(*pNmh);
                return 0;
            case HDN_ITEMDBLCLICKA:
            case HDN_ITEMDBLCLICKW:
                // Button 0 is the left one. If neither autosize flag is set, ColumnAutoSize
                // returns without a change.
                if (pNmh->iButton == 0)
                    ColumnAutoSize(pNmh->iItem, (m_nBehaviour & AUTOSIZE_BY_CONTENT) != 0,
                                   (m_nBehaviour & AUTOSIZE_BY_HEADER) != 0);
                return 0;
            case HDN_BEGINDRAG:
                return 0;
            case HDN_ENDDRAG:
                // The list view takes the new order in when it hears of the drag's end.
                CListCtrl::WindowProc(message, wParam, lParam);
                ::InvalidateRect(m_hWnd, nullptr, TRUE);
                ::UpdateWindow(m_hWnd);
                return 0;
            default:
                break;
            }
        }
        break;
    }
    default:
        break;
    }
    return CListCtrl::WindowProc(message, wParam, lParam);
}
