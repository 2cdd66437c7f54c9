// The second measurement panel: gains, offsets, vector and ADC values of the chip's signal
// conditioning, each with a five-segment limit bar and (except the vector) its value.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "CExtLabel.h"
#include "DocumentEx.h"
#include "EngineTypes.h"
#include "ExtAnchor.h"
#include "GroupLine.h"
#include "StaticLEDSensorStatus.h"

enum
{
    IDD_TQ_MEASUREMENT2 = 149,
    IDC_TQ2_LINE_STATUS = 1955,
    IDC_TQ2_LINE_VALUE = 1956,
    IDS_TQ2_UPPER_ERROR = 389,
    IDS_TQ2_LOWER_ERROR = 390,
    IDS_TQ2_UPPER_WARNING = 391,
    IDS_TQ2_LOWER_WARNING = 392
};

// A value text of the panel: a plain static, except that while the panel holds its paint a
// new text is only stored; the panel then draws every changed text and bar of a refresh
// through one device context (each control painting on its own costs a window device
// context per control and tick, the largest part of a refresh). A text set once the control
// is subclassed is kept by the control itself and answered from there (WM_GETTEXT and
// WM_GETTEXTLENGTH): storing it as the window's text is a call to the window server, about
// as dear as drawing the text, so that happens only before the static paints itself (it
// paints the window's stored text), not with every new value.
class CPanelValueText : public CStatic
{
public:
    bool m_bHoldPaint = false;
    // The shown text (valid once m_bOwnText is set).
    const CString& ShownText() const { return m_strText; }
    bool HasOwnText() const { return m_bOwnText; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    CString m_strText;
    bool m_bOwnText = false;
    bool m_bWindowTextStale = false;   // m_strText is not yet the window's stored text
};

class CTQMeasurement2Dlg : public CExtWA<CDialogEx>
{
    DECLARE_DYNAMIC(CTQMeasurement2Dlg)
public:
    enum { ROWS = 7, VALUE_TEXTS = 6 };
    // Row indexes (0-based) in the panel's order.
    enum { ROW_COS_GAIN, ROW_COS_OFFSET, ROW_SIN_GAIN, ROW_SIN_OFFSET, ROW_VECTOR, ROW_COS_ADC, ROW_SIN_ADC };
    // The hold timers of the ADC rows.
    enum { TIMER_COS_ADC_HOLD = 512, TIMER_SIN_ADC_HOLD = 513, ADC_HOLD_MS = 2000 };

    struct RowInfo
    {
        UINT nCaptionId;
        UINT nBarId;
        UINT nValueId;       // 0: the row shows no value
        LPCSTR pszFormat;    // value text format
        double dLimits[4];   // upper error, upper warning, lower warning, lower error
    };
    static const RowInfo s_Rows[ROWS];

    explicit CTQMeasurement2Dlg(CWnd* pParent = nullptr);
    ~CTQMeasurement2Dlg() override;

    void OnUpdate(CObject* pSender, LPARAM lHint, CObject* pHint) override;
    void RefreshRows();
    // The level code of a value against four limits (gain, offset and vector rows).
    static int LevelOf(double v, const double dLimits[4]);

    _STRUCT_MESSWERTE m_Values;
    UINT_PTR m_nTimerCosAdc;
    UINT_PTR m_nTimerSinAdc;
    CFont m_fontCaption;
    CGroupLine m_lineStatus;
    CGroupLine m_lineValue;
    CStaticLEDSensorStatus m_bar[ROWS];
    CPanelValueText m_value[VALUE_TEXTS];
    CExtLabel m_caption[ROWS];
    CString m_strLimits[16];

private:
    DWORD m_dwMaskBefore[ROWS] = {};
    bool m_bTextChanged[VALUE_TEXTS] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void SetValueText(int nRow, double v);
    void RefreshAdcRow(int nRow, double v);
    CPanelValueText* ValueTextOf(int nRow);
    // Draws the texts and bars that changed since StartRefresh straight into one device
    // context of the panel and marks them painted.
    void StartRefresh();
    void EvaluateRows();
    void PaintChanges();
    // Draws one value text into the panel's device context as the static would paint it
    // (its parent's static colour and brush, its font, its alignment), clipped to its place.
    // The device context's text colour is the one to start each text from. The font and
    // the brush selected into the device context (null at the pass's start) are kept
    // across the texts of one pass: the texts share them, and selecting them again for
    // every text cost as much as filling its background.
    void DrawValueText(HDC hDC, CPanelValueText& text, COLORREF crText, HFONT& hSelectedFont,
                       HBRUSH& hSelectedBrush);
    // The advance widths of the printable ASCII characters in the font, measured once per
    // font: a value text's width is then a sum, not a measurement of every tick.
    struct TextWidths
    {
        HFONT hFont = nullptr;
        int nHeight = 0;
        int nWidth[0x60] = {};
    };
    TextWidths m_textWidths;
    // The width and height of a text in the font selected into the device context, as
    // GetTextExtentPoint32 gives them.
    SIZE ValueTextExtent(HDC hDC, HFONT hFont, const char* pszText, int nLength);

    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
