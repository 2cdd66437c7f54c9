// CExtTabPageContainerWnd: a window that shows one page window at a time and a tab strip
// that selects it, like a property sheet without buttons. The strip (id 256) is a toolkit
// tab window the container creates and owns; the pages are windows of the caller, made
// children of the container, with ids 257 + their tab index. Ctrl+Page Up/Down, Ctrl+Tab
// and Alt with an access character switch pages.
#pragma once

#include <framework/framework.h>
#include <framework/wnd.h>

#include "CExtTabOneNoteWnd.h"
#include "CExtTabWnd.h"
#include "ExtHookSpy.h"
#include "ExtPaintManagerHolder.h"

class CExtTabPageContainerWnd;
class CExtDynamicBarSite;

// The strip class of the page containers: a tab window whose notifications go to the
// container it lives in.
template <class TTabWnd>
class CExtTWPC : public TTabWnd
{
public:
    CExtTWPC() { this->m_bReflectParentSizing = true; }
    // The window menus of the strip are announced to.
    virtual HWND GetMenuTargetWindow();

    void OnQueryItemStyle(const CExtTabWnd::TAB_ITEM_INFO* pItem, DWORD& dwStyle) const override;
    void AdjustVisibility() override;
    bool OnClickedButton(int nHitTest, bool bPressed, int nButton, UINT nFlags) override;
    void OnClickedItemCloseButton(int nIndex) override;
    bool OnSelectionChange(int nOld, int nNew, bool bPreTest) override;
    void OnItemMoved(int nFrom, int nTo) override;

protected:
    CExtTabPageContainerWnd* GetContainer() const;
    void PostNcDestroy() override { delete this; }
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnStripContextMenu(CPoint ptScreen);
};

class CExtTabPageContainerWnd : public CWnd, public CExtHookSpy, public CExtPmBridgeImpl
{
    DECLARE_DYNCREATE(CExtTabPageContainerWnd)
public:
    CExtTabPageContainerWnd();
    ~CExtTabPageContainerWnd() override;

    static bool g_bCtrlPageKeys;
    static bool g_bCtrlTabKeys;
    static bool g_bAltAccessKeys;
    static bool RegisterTabPageContainerClass();

    // ---- own virtual operations ----
    virtual BOOL Create(CWnd* pParentWnd, const RECT& rc = CRect(0, 0, 0, 0), UINT nDlgCtrlID = 0xFFFF,
                        DWORD dwWindowStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        CCreateContext* pContext = nullptr);
    virtual void PaintBackground(CDC& dc);
    virtual bool EnsureTabWindow();
    virtual void RenumberPageIDs();
    virtual void RecalcLayout();
    virtual void SyncPageRects();
    virtual CExtTabWnd* OnCreateTabWindow();
    virtual HFONT GetWindowFontOrDefault();
    virtual bool OnTabWndClickedButton(int nHitTest, bool bPressed, int nButton, UINT nFlags);
    virtual void OnTabWndClickedItemCloseButton(int nIndex);
    virtual void OnTabWndItemMoved(int nFrom, int nTo);
    virtual bool OnTabWndSelectionChange(int nOld, int nNew, bool bPreTest);
    virtual void OnTabWndSyncVisibility();

    // ---- pages ----
    int PageGetCount();
    HWND PageHwndGet(int nIndex);
    HWND PageHwndGetSafe(int nIndex);
    bool PageInsert(HWND hWndPage, const CExtCmdIcon* pIcon = nullptr, LPCTSTR strText = nullptr, int nPos = -1,
                    bool bSelect = false);
    bool PageInsert(CWnd* pWndPage, const CExtCmdIcon* pIcon = nullptr, LPCTSTR strText = nullptr, int nPos = -1,
                    bool bSelect = false);
    int PageRemove(int nIndex, int nCount = 1, bool bDestroy = false);
    int PageSelectionGet();
    int PageSelectionSet(int nIndex);
    bool PageSelectNext(bool bNext);

    // ---- the strip ----
    CExtTabWnd* GetSafeTabWindow();
    DWORD ModifyTabWindowStyle(DWORD dwStyle, bool bSet);
    void EnableCloseButton(bool bEnable) { ModifyTabWindowStyle(__ETWS_ENABLED_BTN_CLOSE, bEnable); }
    bool IsCloseButtonShown();
    int GetTabOrientation();

    // Container flags: bit 0 the strip may show, bit 1 Ctrl+Page keys, bit 2 Ctrl+Tab keys,
    // bit 3 Alt with an access character, bit 4 created through Create.
    BYTE m_nContainerFlags;

    HWND GetBridgeHwnd() override { return m_hWnd; }
    bool OnSpyKey(MSG* pMSG) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PreSubclassWindow() override;
    // Whether a key-down message is one of the page-switching keys; the direction in bNext.
    bool IsSwitchKey(UINT nVirtKey, bool& bNext) const;
    bool IsFocusInside() const;
    // The frame's dynamic-bar site when this container is its document host, else null.
    CExtDynamicBarSite* GetDocumentHostSite();
    void LayoutWithLeftOver(UINT nLeftOverID);

    HFONT m_hFont = nullptr;
    CExtTabWnd* m_pWndTabStrip = nullptr;
    // The key whose up transition follows an Alt + access character press that switched
    // pages: it is swallowed too, so one press moves once.
    UINT m_nSwallowKeyUp = 0;

    // Inserts a page with the strip item's colours when bColors (the OneNote strip), else
    // a plain item.
    bool PageInsertImpl(HWND hWndPage, const CExtCmdIcon* pIcon, LPCTSTR strText, int nPos, bool bSelect,
                        bool bColors, COLORREF clrLight, COLORREF clrDark);

    template <class T> friend class CExtTWPC;
};

// The page container with a OneNote strip (coloured tabs); it can paint the background of
// the windows inside it in the selected tab's colours.
class CExtTabPageContainerOneNoteWnd : public CExtTabPageContainerWnd
{
    DECLARE_DYNCREATE(CExtTabPageContainerOneNoteWnd)
public:
    CExtTabPageContainerOneNoteWnd();

    CExtTabWnd* OnCreateTabWindow() override;
    // A page with its tab's light and dark colours (-1: both from the strip's colour cycle).
    bool PageInsert(HWND hWndPage, const CExtCmdIcon* pIcon = nullptr, LPCTSTR strText = nullptr, int nPos = -1,
                    bool bSelect = false, COLORREF clrLight = COLORREF(-1), COLORREF clrDark = COLORREF(-1));
    bool PageInsert(CWnd* pWndPage, const CExtCmdIcon* pIcon = nullptr, LPCTSTR strText = nullptr, int nPos = -1,
                    bool bSelect = false, COLORREF clrLight = COLORREF(-1), COLORREF clrDark = COLORREF(-1));

    // Bit 0: the windows inside take their background from the container (the selected
    // tab's dark colour); bit 1: a gradient from the dark colour at the strip to the light
    // colour opposite it.
    BYTE m_nOneNoteFlags = 0;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnPaintInheritedBackground(WPARAM wParam);
};

// ---- the strip template ---------------------------------------------------------------------

template <class TTabWnd>
CExtTabPageContainerWnd* CExtTWPC<TTabWnd>::GetContainer() const
{
    if (this->m_hWnd == nullptr)
        return nullptr;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(this->m_hWnd));
    return dynamic_cast<CExtTabPageContainerWnd*>(pParent);
}

template <class TTabWnd>
HWND CExtTWPC<TTabWnd>::GetMenuTargetWindow()
{
    if (this->m_hWnd == nullptr)
        return nullptr;
    if (CFrameWnd* pFrame = this->GetParentFrame()) {
        if (pFrame->IsKindOf(RUNTIME_CLASS(CMiniFrameWnd)))
            if (CFrameWnd* pOuter = pFrame->GetParentFrame())
                return pOuter->GetSafeHwnd();
        return pFrame->GetSafeHwnd();
    }
    HWND hContainer = ::GetParent(this->m_hWnd);
    if (hContainer != nullptr && (::GetWindowLongA(hContainer, GWL_STYLE) & WS_CHILD) != 0)
        return ::GetParent(hContainer);
    return hContainer;
}

template <class TTabWnd>
void CExtTWPC<TTabWnd>::OnQueryItemStyle(const CExtTabWnd::TAB_ITEM_INFO* pItem, DWORD& dwStyle) const
{
    TTabWnd::OnQueryItemStyle(pItem, dwStyle);
    if (pItem == nullptr)
        return;
    const HWND hPage = reinterpret_cast<HWND>(pItem->LParamGet());
    if (hPage == nullptr || !::IsWindow(hPage))
        return;
    if ((::GetWindowLongA(hPage, GWL_STYLE) & WS_DISABLED) != 0)
        dwStyle |= __ETWI_DISABLED;
    else
        dwStyle &= ~__ETWI_DISABLED;
}

template <class TTabWnd>
void CExtTWPC<TTabWnd>::AdjustVisibility()
{
    if (CExtTabPageContainerWnd* p = GetContainer())
        p->OnTabWndSyncVisibility();
}

template <class TTabWnd>
bool CExtTWPC<TTabWnd>::OnClickedButton(int nHitTest, bool bPressed, int nButton, UINT nFlags)
{
    const bool bResult = TTabWnd::OnClickedButton(nHitTest, bPressed, nButton, nFlags);
    if (CExtTabPageContainerWnd* p = GetContainer())
        p->OnTabWndClickedButton(nHitTest, bPressed, nButton, nFlags);
    return bResult;
}

template <class TTabWnd>
void CExtTWPC<TTabWnd>::OnClickedItemCloseButton(int nIndex)
{
    if (CExtTabPageContainerWnd* p = GetContainer())
        p->OnTabWndClickedItemCloseButton(nIndex);
}

template <class TTabWnd>
bool CExtTWPC<TTabWnd>::OnSelectionChange(int nOld, int nNew, bool bPreTest)
{
    if (!TTabWnd::OnSelectionChange(nOld, nNew, bPreTest))
        return false;
    CExtTabPageContainerWnd* p = GetContainer();
    return p != nullptr && p->OnTabWndSelectionChange(nOld, nNew, bPreTest);
}

template <class TTabWnd>
void CExtTWPC<TTabWnd>::OnItemMoved(int nFrom, int nTo)
{
    if (CExtTabPageContainerWnd* p = GetContainer())
        p->OnTabWndItemMoved(nFrom, nTo);
}

template <class TTabWnd>
LRESULT CExtTWPC<TTabWnd>::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_CONTEXTMENU)
        return OnStripContextMenu(CPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))));
    return TTabWnd::WindowProc(nMsg, wParam, lParam);
}

// The strip's context menu: only what a receiver of the bar-menu announcements puts in.
LRESULT ExtTabPageStripContextMenu(CExtTabWnd* pStrip, HWND hWndTarget, CPoint ptScreen);

template <class TTabWnd>
LRESULT CExtTWPC<TTabWnd>::OnStripContextMenu(CPoint ptScreen)
{
    const HWND hTarget = GetMenuTargetWindow();
    if (hTarget == nullptr)
        return TTabWnd::WindowProc(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(this->m_hWnd),
                                   MAKELPARAM(ptScreen.x, ptScreen.y));
    return ExtTabPageStripContextMenu(this, hTarget, ptScreen);
}
