// Views: the window that shows a document in a frame, the scrolling view and the view
// made from a dialog template; printing and print preview start here.
#pragma once
#include <framework/wnd.h>
#include <framework/doc.h>
#include <framework/frame.h>

class CPrintInfo;

// The effect of a drop (DROPEFFECT_COPY, _MOVE, _LINK, _SCROLL bits).
#ifndef FW_DROPEFFECT_DEFINED
#define FW_DROPEFFECT_DEFINED
typedef DWORD DROPEFFECT;
#endif
class CPreviewDC;
class CPreviewView;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CDocument* m_pDocument = nullptr;
    BOOL m_bInitialUpdateDone = FALSE;   // set by the first WM_INITIALUPDATE
    BOOL m_bContextInCreate = TRUE;      // WM_CREATE carries the CCreateContext

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    virtual void OnInitialUpdate();
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd) {}
    virtual BOOL IsSelected(const CObject* pDocItem) const { return FALSE; }

    // Printing
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo) { return TRUE; }
    // Fills pInfo with the printer (the print dialog, or the default printer for direct
    // printing and preview); FALSE when there is none or the user cancelled.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) { OnDraw(pDC); }
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) {}
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);
    // Opens the preview in the frame in place of this view; FALSE when it could not start.
    BOOL DoPrintPreview(UINT nIDResource, CView* pPrintView, CRuntimeClass* pPreviewViewClass,
                        struct CPrintPreviewState* pState);

    // OLE drag and drop onto the view (registered by the view's COleDropTarget).
    virtual DROPEFFECT OnDragEnter(class COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) { return DROPEFFECT_NONE; }
    virtual DROPEFFECT OnDragOver(class COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) { return DROPEFFECT_NONE; }
    virtual void OnDragLeave() {}
    virtual BOOL OnDrop(class COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) { return FALSE; }

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg int OnMouseActivate(CWnd* pDesktop, UINT nHit, UINT nMsg);
    afx_msg LRESULT OnInitialUpdateMsg(WPARAM, LPARAM);
    afx_msg void OnFilePrint();
    afx_msg void OnFilePrintPreview();
    afx_msg void OnUpdateFilePrint(CCmdUI* pCmdUI);
    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------------------
class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();
    static const SIZE sizeDefault;

    int m_nMapMode = 0;        // 0: not set yet (MM_TEXT) or the scale-to-fit mode
    CSize m_totalLog, m_totalDev, m_pageDev, m_lineDev;
    BOOL m_bCenter = FALSE;
    BOOL m_bInsideUpdate = FALSE;

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    void ScrollToPosition(POINT pt);
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // Scrolls by a device distance within the ranges; FALSE when nothing moves.
    virtual BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE);
    // One scroll code per direction: the horizontal code in the low byte, the vertical
    // code in the high byte, 0xFF for a direction that does not scroll.
    virtual BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);
    // A surface smaller than the window shows in the window's middle.
    void SetCenter(BOOL bCenter = TRUE);
    // Where the surface's origin lies in the client area before scrolling (centring).
    CPoint GetCenterOffset() const;
    void UpdateBars();

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    DECLARE_MESSAGE_MAP()

};

// ---------------------------------------------------------------------------------------
// A view that is a dialog (child style, no border) made from a template.
class CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(LPCTSTR lpszTemplateName);
    explicit CFormView(UINT nIDTemplate);

    LPCTSTR m_lpszTemplateName;
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};
