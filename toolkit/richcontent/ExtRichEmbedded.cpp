// Embedded windows: each registered window is moved over the content box of the element
// whose id is its name, and shown or hidden with that element.
#include "ExtRichContentLayout.h"

#include <vector>

// Lines up child windows with the laid-out document in one deferred batch, so that they move
// together. The layout walks its map of names and handles, finds the item with that id and lets it
// add its window to the batch. The batch handle passes through each call and comes back possibly
// changed, so the newest one must be used.
void CExtRichContentLayout::RepositionEmbeddedWindows(POINT ptOffset)
{
    if (m_mapEmbeddedWindows.IsEmpty())
        return;
    // The 8 is only a starting size; the system enlarges the batch when more windows are added.
    HDWP hdwp = ::BeginDeferWindowPos(8);
    if (hdwp == nullptr)
        return;
    for (POSITION pos = m_mapEmbeddedWindows.GetStartPosition(); pos != nullptr;) {
        CString strName;
        void* p = nullptr;
        m_mapEmbeddedWindows.GetNextAssoc(pos, strName, p);
        HWND hWnd = static_cast<HWND>(p);
        if (hWnd == nullptr || !::IsWindow(hWnd))
            continue;
        CExtRichContentItem* pItem = FindId(strName);
        // A window moves only when the item found still holds the same handle.
        if (pItem == nullptr || pItem->m_hWnd != hWnd)
            continue;
        hdwp = pItem->DeferEmbeddedWindowPos(hdwp, ptOffset);
        // After a failed call the batch is gone and must not be ended.
        if (hdwp == nullptr)
            return;
    }
    ::EndDeferWindowPos(hdwp);
}

HDWP CExtRichContentItem::DeferEmbeddedWindowPos(HDWP hdwp, POINT ptOffset)
{
    if (hdwp == nullptr)
        return nullptr;
    if (m_hWnd == nullptr)
        return hdwp;
    if (!::IsWindow(m_hWnd)) {
        m_hWnd = nullptr;
        return hdwp;
    }
    const bool bShown = IsShown(false);
    const CExtRichStyleDescription& style = *StyleOf();
    RECT rc = { 0, 0, 0, 0 };
    GetScrolledRect(&rc);
    ::OffsetRect(&rc, -ptOffset.x, -ptOffset.y);
    // Positions 0 and 1 keep the margin out of the insets.
    const bool bOutOfFlow = IsElementItem() && (style.m_nPosition == 0 || style.m_nPosition == 1);
    const RECT* arrInsets[4] = { &style.m_rcCellPadding, bOutOfFlow ? nullptr : &style.m_rcMargin,
                                 &style.m_rcBorder, &style.m_rcPadding };
    for (const RECT* pInset : arrInsets) {
        if (pInset == nullptr)
            continue;
        rc.left += pInset->left;
        rc.top += pInset->top;
        rc.right -= pInset->right;
        rc.bottom -= pInset->bottom;
    }
    const UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER
                        | (bShown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
    return ::DeferWindowPos(hdwp, m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                            nFlags);
}
