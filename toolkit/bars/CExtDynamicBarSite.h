// CExtDynamicBarSite: what a frame offers its dynamic control bars: where document-mode
// content goes (MDI child frames or tab pages) and the list of bars shown as documents. A
// site owner answers g_nMsgFindDynamicBarSite with its site; the toolkit brings no site.
#pragma once

#include <framework/framework.h>
#include <framework/frame.h>

#include <vector>

class CExtDynamicControlBar;
class CExtDynamicMDIChildWnd;
class CExtTabPageContainerWnd;

class CExtDynamicBarSite
{
public:
    CExtDynamicBarSite();
    virtual ~CExtDynamicBarSite();
    // wParam points to a CExtDynamicBarSite* that the owner of a site fills; lParam 0.
    static UINT g_nMsgFindDynamicBarSite;

    // Nonzero when the site knows the state; *pbMaximized: the active MDI child is maximized.
    virtual BOOL QueryMdiMaximized(BYTE* pbMaximized) { (void)pbMaximized; return FALSE; }
    // A new, not yet created MDI child frame for the bar's document, or null.
    virtual CExtDynamicMDIChildWnd* CreateDocumentFrame(CExtDynamicControlBar* pBar) { (void)pBar; return nullptr; }
    virtual void OnBarDestroyed(CExtDynamicControlBar* pBar, BOOL bWndDestroyed, BOOL bObjectDestroyed)
    {
        (void)bWndDestroyed;
        (void)bObjectDestroyed;
        RemoveDocument(pBar);
    }
    // 0 no document host, 1 MDI only, 2 or 3 tab pages only (3: the site's own page
    // container), other values both.
    virtual int GetDocumentHostKind() const { return 0; }
    virtual CExtTabPageContainerWnd* GetDocumentPageContainer() { return nullptr; }
    // The bar shown as a document whose content is the window, or null.
    virtual CExtDynamicControlBar* FindBarForWindow(HWND hWnd);
    // A click on a button of the document page container's strip (hit code of the strip,
    // pressed or released, mouse button 1 left, key flags). The Close button (-7) released
    // with the left button closes the selected page's document bar: it is hidden in its
    // document state. True when the strip may go on with its own handling.
    virtual bool OnPageContainerButtonClick(int nHitTest, bool bPressed, int nButton, UINT nFlags);

    // Bars shown as documents now.
    std::vector<CExtDynamicControlBar*> m_arrDocuments;
    void AddDocument(CExtDynamicControlBar* pBar);
    void RemoveDocument(CExtDynamicControlBar* pBar);
};
