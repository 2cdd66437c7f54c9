// CExtDynamicControlBar: a control bar hosting one content window that the user switches
// between floating, docked, document and auto-hidden states. Its document hosting comes
// from the site the frame offers (CExtDynamicBarSite), found with a registered message.
#pragma once

#include <framework/framework.h>
#include "CExtBarNcAreaButton.h"
#include "CExtControlBar.h"
#include "ExtCmdIcon.h"

class CExtDynamicBarSite;
class CExtDynamicMDIChildWnd;
class CExtPopupMenuWnd;

class CExtDynamicControlBar : public CExtControlBar
{
    DECLARE_SERIAL(CExtDynamicControlBar)
public:
    CExtDynamicControlBar();
    ~CExtDynamicControlBar() override;

    enum eDynamicState_t { __EDBS_FLOATING = 0, __EDBS_DOCKED = 1, __EDBS_DOCUMENT = 2, __EDBS_AUTO_HIDDEN = 3 };
    // Commands of the state menu.
    enum { kStateMenuId = 30378, ID_DOCKABLE = 30379, ID_FLOATING = 30380, ID_TABBED_DOCUMENT = 30381, ID_MDI_DOCUMENT = 30382,
           ID_AUTO_HIDE = 30383, ID_HIDE = 30384 };

    // Default of option bit 2 (the bar may be dragged out of the document and auto-hidden
    // states) for new bars.
    static bool g_bDragOutOfStateDefault;

    // Floats the bar under the cursor and runs its drag loop (a document tab or an auto-hidden
    // bar dragged out); false when the bar does not take part (option bit 2 clear).
    virtual bool DragOutOfState();
    virtual int GetDynamicState(BYTE* pbShown = nullptr) const;
    virtual bool SetDynamicState(int nState, bool bShow);
    virtual bool QueryDynamicOption() const { return false; }
    // Fills a popup menu with the state menu (appended after a separator when the popup has
    // items already); false without a site or when the menu cannot be loaded.
    virtual bool FillStateMenu(CExtPopupMenuWnd* pPopup);
    // The site's MDI child frame for this bar's document, created; null when the site gives
    // none or the frame cannot be created.
    virtual CExtDynamicMDIChildWnd* CreateDocumentFrame();
    virtual bool EnterDocumentMode();
    virtual bool LeaveDocumentMode();
    virtual HWND GetContentWindow() const;
    // Four DWORDs: state, flags, document menu id, document accelerators flag.
    virtual void SerializeDynamicProps(CArchive& ar);
    // Inserts the bar's command (its dialog control id) into a popup menu at a position.
    virtual bool InsertCommandIntoMenu(CExtPopupMenuWnd* pPopup, int nPos);

    // The caption member when set, else the bar's own caption.
    void GetCaptionText(int nKind, CString& strText) const override;
    // The caption buttons of a dynamic bar: close, auto-hide and the state menu.
    void CreateNcAreaButtons() override;
    // Two bars dock beside each other only while this one is dockable and the other is not
    // a dynamic bar in another state.
    bool CanDockBeside(CExtControlBar* pBar) const override;
    // A floating-state bar is dragged as if Ctrl were held: it never docks by dragging.
    void DragStep(CPoint ptScreen, bool bCtrl) override;
    // The bar's own bridge follows the new look first, then the bar as every bar does.
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;

    // The site serving the bar (cached), or null.
    CExtDynamicBarSite* FindSite();
    bool IsHiddenInState() const { return (m_dwDynFlags & 0x01) != 0; }
    bool CanBeAvailable() const { return m_nDynState != __EDBS_DOCUMENT; }

    CExtDynamicBarSite* m_pSite = nullptr;
    BYTE m_nDynOptions;
    UINT m_nDocumentMenuId = 0;
    BOOL m_bDocumentAccelerators = FALSE;
    CString m_strCaption;
    CExtCmdIcon m_icon;
    DWORD m_dwDynFlags = 0;
    int m_nDynState = __EDBS_DOCKED;
    mutable HWND m_hWndContent = nullptr;
    int m_nRequestedState = __EDBS_DOCKED;
    bool m_bRequestedShow = false;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    // The bar's visibility through the docking frame, now.
    void ShowInFrame(bool bShow);
    // Whether the content window lives outside the bar (in a document host).
    bool IsContentOutside() const;
    // The MDI child frame holding the content window, or null.
    CExtDynamicMDIChildWnd* FindDocumentFrame() const;
    // The page of the site's page container showing the content window, or -1.
    int FindDocumentPage(CExtDynamicBarSite* pSite) const;
    // Leaves the auto-hide strip (the bar or its tab container).
    void LeaveAutoHide(bool bShow);
    // The dialog id the content window had inside the bar (page containers renumber pages).
    LONG m_nContentId = 0;

    // Follows a change of look for the part of the bar that lives outside its window: the
    // content window shown as a document (in a page of the site's container or in an MDI
    // child frame) gets its frame recalculated and is redrawn with its children. Not
    // registered with the holder on its own; the bar hands the change on.
    class CDocumentBridge : public CExtPmBridgeImpl
    {
    public:
        explicit CDocumentBridge(CExtDynamicControlBar& bar) : m_bar(bar) {}
        // The content window while it lives outside the bar, else none.
        HWND GetBridgeHwnd() override;

    private:
        CExtDynamicControlBar& m_bar;
    };
    CDocumentBridge m_bridge{*this};
};

// Caption buttons of dynamic bars. Closing and pinning keep the bar's dynamic state in step;
// the menu button opens the state menu ("Floating", "Dockable", ... "Hide").
class CExtDynamicBarNcAreaButtonClose : public CExtBarNcAreaButtonClose
{
    DECLARE_DYNCREATE(CExtDynamicBarNcAreaButtonClose)
public:
    explicit CExtDynamicBarNcAreaButtonClose(CExtControlBar* pBar = nullptr) : CExtBarNcAreaButtonClose(pBar) {}
    bool Click(const CPoint& ptWindow) override;
};

class CExtDynamicBarNcAreaButtonAutoHide : public CExtBarNcAreaButtonAutoHide
{
    DECLARE_DYNCREATE(CExtDynamicBarNcAreaButtonAutoHide)
public:
    explicit CExtDynamicBarNcAreaButtonAutoHide(CExtControlBar* pBar = nullptr) : CExtBarNcAreaButtonAutoHide(pBar) {}
    bool Click(const CPoint& ptWindow) override;
};

class CExtDynamicBarNcAreaButtonMenu : public CExtBarNcAreaButtonMenu
{
    DECLARE_DYNCREATE(CExtDynamicBarNcAreaButtonMenu)
public:
    explicit CExtDynamicBarNcAreaButtonMenu(CExtControlBar* pBar = nullptr) : CExtBarNcAreaButtonMenu(pBar) {}
    // Shown for a dynamic bar (or a dynamic tab container whose selected page is one) that
    // is not fixed and offers its options menu.
    bool QueryVisible() const override;
    bool Click(const CPoint& ptWindow) override;
    // The dynamic bar whose state menu the button opens, or null.
    CExtDynamicControlBar* GetTargetBar() const;
};
