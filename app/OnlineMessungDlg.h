// COnlineMessungDlg: the modeless, resizable window "Oszilloskop". It hosts the graph on
// the left with the time scroll bar, the button back to the newest data and the position
// trackbar of the current trace, and on the right the display settings and a tab with the
// settings of one trace, whose number is stepped with a small scroll bar.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include <objidl.h>
#include <gdiplus.h>

#include "CExtButton.h"
#include "CExtCheckBox.h"
#include "CExtComboBox.h"
#include "CaptionBarGroupBox.h"
#include "CExtLabel.h"
#include "CExtRadioButton.h"
#include "CExtScrollBar.h"
#include "CExtSliderWnd.h"
#include "DocumentEx.h"
#include "ExtAnchor.h"
#include "ExtNcFrame.h"
#include "ExtWndState.h"
#include "GroupLine.h"
#include "OnlineMessungGrafik.h"
#include "StaticGrafikInvalidate.h"

class CDatenspurDlg;
class CTelvDoc;
class CTelvDocData;

enum
{
    IDD_ONLINE_MESSUNG = 144,
    IDI_SCOPE_END = 191,
    IDS_DATENSPUR_TAB = 277,
    IDS_ZEITBASIS = 278,
    IDS_SPEICHERTIEFE = 279,
    IDC_SCOPE_GRAPH = 1075,
    IDC_SCOPE_LABEL_MODE = 1076,
    IDC_SCOPE_GROUP_ACCU = 1078,
    IDC_SCOPE_LABEL_TIMEBASE = 1093,
    IDC_SCOPE_TIME = 1094,
    IDC_SCOPE_XY = 1095,
    IDC_SCOPE_GROUP_VIEW = 1096,
    IDC_SCOPE_ACCU = 1098,
    IDC_SCOPE_ACCU_RESET = 1099,
    IDC_SCOPE_TIMEBASE = 1100,
    IDC_SCOPE_LABEL_SHOW = 1121,
    IDC_SCOPE_LEGEND = 1122,
    IDC_SCOPE_POSITION = 1128,
    IDC_SCOPE_ANTIALIAS = 1129,
    IDC_SCOPE_SCROLL = 1140,
    IDC_SCOPE_TRACE_LABEL = 1266,
    IDC_SCOPE_TRACE_SELECT = 1264,
    IDC_SCOPE_TAB = 1265,
    IDC_SCOPE_LINE = 1268,
    IDC_SCOPE_END = 1281
};

// The graph's last rendering: a 32-bit top-down DIB section that GDI+ draws on (through a
// bitmap over the same pixels) and that a paint copies to the screen in one block.
class CScopePicture
{
public:
    CScopePicture() = default;
    ~CScopePicture();
    CScopePicture(const CScopePicture&) = delete;
    CScopePicture& operator=(const CScopePicture&) = delete;

    bool Create(int nWidth, int nHeight);
    // Copies the whole picture to (x, y) of the target.
    bool CopyTo(HDC hTarget, int x, int y) const;

    HDC m_hDC = nullptr;               // holds the DIB section
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    Gdiplus::Bitmap* m_pBitmap = nullptr;   // GDI+ view of the DIB's pixels
    int m_nWidth = 0, m_nHeight = 0;
};

typedef CExtNCW<CExtWA<CExtWS<CDialogEx, 301>>> COnlineMessungDlgBase;

class COnlineMessungDlg : public COnlineMessungDlgBase
{
    DECLARE_DYNAMIC(COnlineMessungDlg)
public:
    // Creates the hidden window from dialog resource 144.
    explicit COnlineMessungDlg(CWnd* pParent = nullptr);
    ~COnlineMessungDlg() override;

    void OnUpdate(CObject* pSender, LPARAM lHint, CObject* pHint) override;
    void InitialUpdate() override;

    // The graph follows the document; its picture is drawn again.
    void UpdateGraph(int nRefresh);
    // Keeps every time-mode trace at its relative height when the plot height changes.
    void RescaleTracePositions();
    // The time bases (time mode) or memory depths (X/Y mode) of the list.
    void FillTimeBaseCombo();
    // Sets the tab text "Datenspur n" of the current trace.
    void UpdateTabText();
    CTelvDoc* GetTelvDoc() const;

    CScopePicture* m_pCachedPicture;
    COnlineMessungGrafik m_Grafik;
    CDatenspurDlg* m_pDatenspurDlg;
    int m_nCurrentTrace;
    int m_bTrackbarDragging;
    CFont m_fontTab;
    int m_nLastPlotHeight;
    CRect m_rcGraph;

    CStaticGrafikInvalidate m_wndGraphArea;
    CExtSliderWnd m_wndPosition;
    CExtScrollBar m_wndScroll;
    CExtButton m_btnEnd;
    CCaptionBarGroupBox m_grpView;
    CExtLabel m_lblMode;
    CExtRadioButton m_radTime;
    CExtRadioButton m_radXY;
    CExtLabel m_lblTimeBase;
    CExtComboBox m_cboTimeBase;
    CGroupLine m_wndLine;
    CExtLabel m_lblShow;
    CExtCheckBox m_chkLegend;
    CExtCheckBox m_chkAntialias;
    CCaptionBarGroupBox m_grpAccu;
    CExtCheckBox m_chkAccu;
    CExtButton m_btnAccuReset;
    CExtLabel m_lblTrace;
    CExtScrollBar m_wndTraceSelect;
    CTabCtrl m_wndTab;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Closing (Escape, the close box) hides the window; Enter does nothing.
    void OnCancel() override;
    void OnOK() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void DropCachedPicture();
    void RenderGraph(CDC& dc);
    bool BuildCachedPicture();
    void SetCurrentPosition(bool bMarkModified);
    void MarkModified();
    // The check state of a box into a document switch; true when the switch changed.
    bool TakeCheck(CButton& box, int CTelvDocData::*field);

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnDestroy();
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg LRESULT OnPaintInheritedBackground(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGrafikInvalidate(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGrafikUpdateAndInvalidate(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPositionReleased(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTimeBaseChanged();
    afx_msg void OnModeClicked();
    afx_msg void OnAccuClicked();
    afx_msg void OnAccuResetClicked();
    afx_msg void OnLegendClicked();
    afx_msg void OnAntialiasClicked();
    afx_msg void OnEndClicked();
    DECLARE_MESSAGE_MAP()
};

