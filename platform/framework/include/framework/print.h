// Printing and print preview: the print job description, the print loop with its cancel
// dialog, and the preview view that shows the pages in the frame in place of the view.
#pragma once
#include <framework/view.h>
#include <framework/gdi.h>
#include <framework/commondlg.h>

#ifndef AFX_IDD_PREVIEW_TOOLBAR
#define AFX_IDD_PREVIEW_TOOLBAR 0x7801
#endif
#ifndef AFX_ID_PREVIEW_CLOSE
#define AFX_ID_PREVIEW_CLOSE 0xE300
#endif
#ifndef AFX_ID_PREVIEW_NUMPAGE
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#endif
#ifndef AFX_ID_PREVIEW_NEXT
#define AFX_ID_PREVIEW_NEXT 0xE302
#endif
#ifndef AFX_ID_PREVIEW_PREV
#define AFX_ID_PREVIEW_PREV 0xE303
#endif
#ifndef AFX_ID_PREVIEW_PRINT
#define AFX_ID_PREVIEW_PRINT 0xE304
#endif
#ifndef AFX_ID_PREVIEW_ZOOMIN
#define AFX_ID_PREVIEW_ZOOMIN 0xE305
#endif
#ifndef AFX_ID_PREVIEW_ZOOMOUT
#define AFX_ID_PREVIEW_ZOOMOUT 0xE306
#endif

// The printer and page range of one print job (or preview).
class CPrintInfo {
public:
    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    CPrintDialog* m_pPD;            // the print dialog (owned, with its DC, device mode and names)
    BOOL m_bDocObject = FALSE;
    BOOL m_bPreview = FALSE;
    BOOL m_bDirect = FALSE;         // print without the dialog
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    UINT m_nNumPreviewPages = 1;
    CString m_strPageDesc = "Seite %u\nSeiten %u-%u\n";
    LPVOID m_lpUserData = nullptr;
    CRect m_rectDraw;               // printable area of the current page (logical units)
    int m_nJobNumber = 0;

    void SetMinPage(UINT nMinPage) { m_pPD->m_pd.nMinPage = (WORD)nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_pPD->m_pd.nMaxPage = (WORD)nMaxPage; }
    UINT GetMinPage() const { return m_pPD->m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pPD->m_pd.nMaxPage; }
    UINT GetFromPage() const { return m_pPD->m_pd.nFromPage; }
    UINT GetToPage() const { return m_pPD->m_pd.nToPage; }
    UINT GetOffsetPage() const { return 0; }
    // A device context of the chosen (or default) printer, null when there is no printer.
    HDC CreatePrinterDC();
    // TRUE when the system has a default printer.
    static BOOL AFXAPI HasDefaultPrinter();
};

// Output DC of the preview: draws on the screen what the printer DC measures.
class CPreviewDC : public CDC {
    DECLARE_DYNAMIC(CPreviewDC)
public:
    CPreviewDC();
    ~CPreviewDC() override;

    // Page of size sizePrinter (printer pixels) shown in rectScreen of the output DC.
    void SetScaleRect(CRect rectScreen);
    void SetAttribDC(HDC hDC) override;
    void SetOutputDC(HDC hDC) override;
    void ReleaseOutputDC() override;
    // Maps the output so that printer units fit the screen rectangle.
    void PrinterDPtoScreenDP(LPPOINT lpPoint) const;
    CSize m_sizeTopLeft, m_sizeWinExt, m_sizeVpExt;
    CRect m_rectScreen;
    CSize m_sizePrinter;
    void MirrorMappingMode();
};

struct CPrintPreviewState {
    UINT nIDMainPane = AFX_IDW_PANE_FIRST;
    HMENU hMenu = nullptr;
    DWORD dwStates = 0;
    CView* pViewActiveOld = nullptr;
    BOOL (CALLBACK* lpfnCloseProc)(CFrameWnd* pFrameWnd) = nullptr;
    HACCEL hAccelTable = nullptr;
};

// The preview: shows one or two pages of the printed view, with a bar of commands.
class CPreviewView : public CScrollView {
    DECLARE_DYNCREATE(CPreviewView)
public:
    CPreviewView();
    ~CPreviewView() override;

    CView* m_pOrigView = nullptr;
    CView* m_pPrintView = nullptr;
    CPreviewDC* m_pPreviewDC = nullptr;
    CPrintInfo* m_pPreviewInfo = nullptr;
    CPrintPreviewState* m_pPreviewState = nullptr;
    CDialogBar* m_pToolBar = nullptr;
    HDC m_hdcPrinter = nullptr;     // attribute DC (printer, or the screen for a paper-less preview)
    CSize m_sizePrinterPPI;
    UINT m_nPages = 1;
    UINT m_nCurrentPage = 1;
    int m_nZoomState = 0;

    BOOL SetPrintView(CView* pPrintView);
    void OnDraw(CDC* pDC) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Closes the preview and gives the frame its view back.
    virtual void OnPreviewClose();
    void SetCurrentPage(UINT nPage, BOOL bClearRatios);

    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnPreviewPrint();
    afx_msg void OnUpdateNextPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePrevPage(CCmdUI* pCmdUI);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnClosePreview() { OnPreviewClose(); }
    DECLARE_MESSAGE_MAP()
};

// Runs a whole print job of the view on the printer in pInfo (the loop with its cancel
// dialog); FALSE when it did not complete.
BOOL AFXAPI FwPrintView(CView* pView, CPrintInfo* pInfo, LPCTSTR lpszDocName);
