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

    // Bars shown as documents now.
    std::vector<CExtDynamicControlBar*> m_arrDocuments;
    void AddDocument(CExtDynamicControlBar* pBar);
    void RemoveDocument(CExtDynamicControlBar* pBar);
};
