// The two bottom buttons of an application (file) menu: a strip below the items of a root
// with track flag 0x200000 holds the button of 0x800000 (area -7) at its right end and the
// button of 0x400000 (area -6) left of it. The menu only places them and tracks their
// states; the command receiver (or the menu's notify window) tells their widths, paints them
// and runs them when one is released.
#include "CExtPopupMenuWnd.h"

#include <algorithm>

namespace {

// Width of a button nobody answers for.
const int kDefaultButtonWidth = 50;
// Room between the two buttons and at the strip's right end.
const int kButtonGap = 5;
const int kStripRightInset = 7;
const int kStripVerticalInset = 3;

} // namespace

bool CExtPopupMenuWnd::IsAppMenuStyle() const
{
    const CExtPopupMenuWnd* pRoot = this;
    while (pRoot->m_pParentMenu != nullptr)
        pRoot = pRoot->m_pParentMenu;
    if ((pRoot->m_dwTrackFlags & 0x200000) == 0)
        return false;
    return pRoot == this || pRoot == m_pParentMenu;
}

bool CExtPopupMenuWnd::QueryFileMenuButton(FileMenuButtonQueryData_t& data) const
{
    data.m_pPopup = const_cast<CExtPopupMenuWnd*>(this);
    data.m_nFlags &= static_cast<BYTE>(~0x04);
    for (HWND hWnd : {GetCmdReceiverHWND(), m_hWndNotify}) {
        if (hWnd == nullptr || !::IsWindow(hWnd))
            continue;
        ::SendMessageA(hWnd, g_nMsgRibbonFileMenuButtonQuery, reinterpret_cast<WPARAM>(&data), 0);
        if ((data.m_nFlags & 0x04) != 0)
            return true;
    }
    return false;
}

void CExtPopupMenuWnd::RecalcAppMenuButtons()
{
    ::SetRectEmpty(&m_rcAppMenuButton1);
    ::SetRectEmpty(&m_rcAppMenuButton2);
    if (m_pParentMenu != nullptr || (m_dwTrackFlags & 0x200000) == 0)
        return;
    RECT M;
    AdjustClientForBorders(M);
    RECT strip = m_rcContent;
    strip.right -= kStripRightInset;
    strip.top = m_rcContent.bottom - M.bottom + kStripVerticalInset;
    strip.bottom = m_rcContent.bottom - kStripVerticalInset;
    const struct { DWORD dwFlag; RECT* pRect; } buttons[] = {
        {0x800000, &m_rcAppMenuButton1}, {0x400000, &m_rcAppMenuButton2}};
    for (const auto& b : buttons) {
        if ((m_dwTrackFlags & b.dwFlag) == 0)
            continue;
        FileMenuButtonQueryData_t data;
        data.m_dwButtonFlag = b.dwFlag;
        const int w = QueryFileMenuButton(data) ? data.m_nWidth : kDefaultButtonWidth;
        *b.pRect = strip;
        b.pRect->left = strip.right - std::max(0, w);
        strip.right = b.pRect->left - kButtonGap;
    }
}

bool CExtPopupMenuWnd::GetAppMenuButtonRect(int nCode, RECT& rc) const
{
    ::SetRectEmpty(&rc);
    if (m_pParentMenu != nullptr || (m_dwTrackFlags & 0x200000) == 0)
        return false;
    if (nCode == -7 && (m_dwTrackFlags & 0x800000) != 0)
        rc = m_rcAppMenuButton1;
    else if (nCode == -6 && (m_dwTrackFlags & 0x400000) != 0)
        rc = m_rcAppMenuButton2;
    return !::IsRectEmpty(&rc);
}

void CExtPopupMenuWnd::InvokeFileMenuButton(int nCode)
{
    FileMenuButtonInvocationData_t data;
    data.m_dwButtonFlag = nCode == -6 ? 0x400000 : 0x800000;
    data.m_hWndCmdReceiver = GetCmdReceiverHWND();
    data.m_hWndNotify = m_hWndNotify;
    m_nCurIndex = -1;
    m_nAppMenuButtonPressed = 0;
    SetInputMenu();
    // The second button (usually "Exit") ends the menu at once, without fading.
    if (nCode == -7)
        m_dwTrackFlags |= 0x01000000;
    // The tree goes first (the menu object may be deleted with it): only the record is used
    // afterwards.
    CloseMenu(false);
    CExtSoundPlayer::Get()->PlayUiSound(3);
    if (data.m_hWndCmdReceiver != nullptr && ::IsWindow(data.m_hWndCmdReceiver))
        ::SendMessageA(data.m_hWndCmdReceiver, g_nMsgRibbonFileMenuButtonInvocation, reinterpret_cast<WPARAM>(&data), 0);
    if ((data.m_nFlags & 0x01) == 0 && data.m_hWndNotify != nullptr && data.m_hWndNotify != data.m_hWndCmdReceiver
        && ::IsWindow(data.m_hWndNotify))
        ::SendMessageA(data.m_hWndNotify, g_nMsgRibbonFileMenuButtonInvocation, reinterpret_cast<WPARAM>(&data), 0);
}
