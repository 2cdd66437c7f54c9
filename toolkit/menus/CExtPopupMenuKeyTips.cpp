// Key tips of a popup menu: while the tree runs in key-tip mode, the level that takes the
// keyboard shows a small label with the key sequence beside each visible item (and beside
// the drop-down part of items that have one). Typing narrows the labels to those that begin
// with the keys typed so far; a complete sequence chooses the item, opens its sub-menu or
// its in-place edit.
#include "CExtPopupMenuWnd.h"
#include "CExtPopupMenuTipWnd.h"

#include "CExtCustomizeCmdTreeNode.h"

#include <algorithm>

namespace {

// An empty prefix fits every string, so no label is filtered out while nothing has been typed. The
// comparison is case-sensitive.
bool StartsWith(const CString& s, const CString& prefix)
{
    return s.GetLength() >= prefix.GetLength() && s.Left(prefix.GetLength()) == prefix;
}

} // namespace

// Part 0 is the item itself and part 1 its drop-down; another value gives an empty text, which
// ShowKeyTips takes as no label. The result is upper case because ProcessKeyTipChar builds the
// typed text from 'A' to 'Z' and '0' to '9'.
CString CExtPopupMenuWnd::MENUITEMDATA::GetKeyTipText(int nPart) const
{
    if (IsSeparator())
        return CString();
    CString s;
    if (nPart == 0) {
        const CExtCustomizeCmdKeyTip* pNodeTip = m_pCmdNode != nullptr ? m_pCmdNode->CmdKeyTipGet() : nullptr;
        // A non-empty tip on the command node wins over the item's own text.
        if (pNodeTip != nullptr && !pNodeTip->IsEmpty())
            s = pNodeTip->GetTipText();
        else
            s = m_sKeyTip;
    } else if (nPart == 1) {
        s = m_sKeyTipDropDown;
    }
    s.MakeUpper();
    return s;
}

bool CExtPopupMenuWnd::IsKeyTipMode() const
{
    // The flag on any ancestor is enough, so a sub-menu follows the menu above it.
    for (const CExtPopupMenuWnd* p = this; p != nullptr; p = p->m_pParentMenu)
        if ((p->m_dwTrackFlags & 0x10000000) != 0)
            return true;
    return false;
}

void CExtPopupMenuWnd::DestroyKeyTips()
{
    // The member list is emptied before the windows go, so code that runs during DestroyWindow
    // finds no entry that is being freed.
    std::vector<KeyTipShown_t> arr;
    arr.swap(m_arrKeyTipsShown);
    for (KeyTipShown_t& k : arr) {
        if (k.pWnd->GetSafeHwnd() != nullptr)
            k.pWnd->DestroyWindow();
        delete k.pWnd;
    }
}

// Showing rebuilds the labels from m_sKeyTipsTyped and keeps that text. Hiding clears it too, so
// the next sequence starts from nothing.
void CExtPopupMenuWnd::ShowKeyTips(bool bShow)
{
    if (!bShow) {
        DestroyKeyTips();
        m_sKeyTipsTyped.Empty();
        return;
    }
    if (!IsKeyTipMode() || IsCustomizeMode() || IsHelpMode() || m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    DestroyKeyTips();
    RECT rcClient;
    ::GetClientRect(m_hWnd, &rcClient);
    // Room for two labels an item. ShowAt gets the handle by address; while it is null, a label is
    // shown directly instead.
    HDWP hDefer = ::BeginDeferWindowPos(2 * std::max(1, ItemGetCount()));
    for (int i = 0; i < ItemGetCount(); ++i) {
        const MENUITEMDATA& item = m_arrItems[static_cast<size_t>(i)];
        RECT rc;
        if (item.IsSeparator() || !item.IsDisplayed() || !GetItemRect(i, rc, true))
            continue;
        RECT rcVisible;
        if (!::IntersectRect(&rcVisible, &rc, &rcClient))
            continue;   // scrolled out of sight
        for (int nPart = 0; nPart < 2; ++nPart) {
            const CString strTip = item.GetKeyTipText(nPart);
            if (strTip.IsEmpty() || !StartsWith(strTip, m_sKeyTipsTyped))
                continue;
            POINT pt = nPart == 0 ? POINT{rc.left + item.m_nIconAreaWidth, rc.bottom} : POINT{rc.right, rc.bottom};
            ::ClientToScreen(m_hWnd, &pt);
            auto* pTip = new CExtPopupKeyTipWnd;
            // A label that fails here is not in the list yet, so DestroyKeyTips would not find it
            // and it must be freed on the spot.
            if (!pTip->ShowAt(this, pt.x, pt.y, strTip, item.IsEnabled(), &hDefer)) {
                if (pTip->GetSafeHwnd() != nullptr)
                    pTip->DestroyWindow();
                delete pTip;
                continue;
            }
            if (hDefer == nullptr)
                ::ShowWindow(pTip->GetSafeHwnd(), SW_SHOWNOACTIVATE);
            m_arrKeyTipsShown.push_back({i, nPart, pTip});
        }
    }
    // Every key tip of the level appears in the same moment.
    if (hDefer != nullptr)
        ::EndDeferWindowPos(hDefer);
}

bool CExtPopupMenuWnd::ProcessKeyTipChar(UINT nVirtKey, int* pIndex)
{
    if (pIndex != nullptr)
        *pIndex = -1;
    if (m_hWnd == nullptr || !IsKeyTipMode() || IsCustomizeMode() || IsHelpMode() || GetInputMenu() != this)
        return false;
    const bool bLetter = nVirtKey >= 'A' && nVirtKey <= 'Z';
    const bool bDigit = nVirtKey >= '0' && nVirtKey <= '9';
    if (!bLetter && !bDigit)
        return false;
    const CString strNext = m_sKeyTipsTyped + static_cast<char>(nVirtKey);
    int nItem = -1, nPart = -1;
    bool bComplete = false;
    // An exact match ends the search and replaces an earlier partial one: with "AB" on item 0 and
    // "A" on item 3, typing A picks item 3. Without an exact match the first partial one is
    // reported through pIndex.
    for (const KeyTipShown_t& k : m_arrKeyTipsShown) {
        const CString strTip = m_arrItems[static_cast<size_t>(k.nItem)].GetKeyTipText(k.nPart);
        if (!StartsWith(strTip, strNext))
            continue;
        if (nItem < 0 || strTip == strNext) {
            nItem = k.nItem;
            nPart = k.nPart;
        }
        if (strTip == strNext) {
            bComplete = true;
            break;
        }
    }
    // A key that fits no label leaves the typed text and the labels as they were.
    if (nItem < 0)
        return false;
    if (pIndex != nullptr)
        *pIndex = nItem;
    // With FA, FB and X on show, F leaves FA and FB, and B then completes FB. The text is stored
    // first because ShowKeyTips filters by it.
    if (!bComplete) {
        // The labels that still fit what was typed stay.
        m_sKeyTipsTyped = strNext;
        ShowKeyTips(true);
        return true;
    }
    ShowKeyTips(false);
    // Selecting an item may destroy the window, so the handle is kept in a local and tested before
    // each further step. The item reference is not used after SelectItem either.
    HWND hWnd = m_hWnd;
    MENUITEMDATA& item = m_arrItems[static_cast<size_t>(nItem)];
    if (nPart == 1 && item.IsInplaceEdit()) {
        SelectItem(nItem, false, true, true, false);
        if (::IsWindow(hWnd))
            ShowInplaceEdit(nItem);
        return true;
    }
    // A split item opens its sub-menu through the drop-down label; its main label falls through to
    // ChooseItem.
    if (item.IsPopup() && (nPart == 1 || !item.IsSplit())) {
        SelectItem(nItem, true, true, true, false);
        if (::IsWindow(hWnd))
            OpenSubMenu(nItem, true);
        return true;
    }
    SelectItem(nItem, false, true, true, false);
    if (::IsWindow(hWnd))
        ChooseItem(nItem);
    return true;
}
