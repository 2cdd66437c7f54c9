#include "TQMeasurement2Dlg.h"

#include <framework/dlgdata.h>

#include "EngineApp.h"
#include "TelvDoc.h"
#include "TelvModell.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_DYNAMIC(CTQMeasurement2Dlg, CDialogEx)

BEGIN_MESSAGE_MAP(CTQMeasurement2Dlg, CDialogEx)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

const CTQMeasurement2Dlg::RowInfo CTQMeasurement2Dlg::s_Rows[ROWS] = {
    { 1437, 1528, 1896, "%.3lf ", { 1.21, 0.95, 0.77, 0.65 } },
    { 1438, 1530, 1897, "%.2lf ", { 90, 25, -25, -90 } },
    { 1441, 1532, 1898, "%.3lf ", { 1.21, 0.95, 0.77, 0.65 } },
    { 1444, 1534, 1899, "%.2lf ", { 90, 25, -25, -90 } },
    { 1447, 1536, 0, nullptr, { 650, 550, 450, 350 } },
    { 1450, 1538, 1900, "%.3lf ", { 750, 740, -740, -750 } },
    { 1453, 1540, 1901, "%.3lf ", { 750, 740, -740, -750 } },
};

CTQMeasurement2Dlg::CTQMeasurement2Dlg(CWnd* pParent)
    : CExtWA<CDialogEx>(IDD_TQ_MEASUREMENT2, pParent), m_nTimerCosAdc(0), m_nTimerSinAdc(0)
{
    std::memset(&m_Values, 0, sizeof(m_Values));
}

CTQMeasurement2Dlg::~CTQMeasurement2Dlg() {}

void CTQMeasurement2Dlg::DoDataExchange(CDataExchange* pDX)
{
    CExtWA<CDialogEx>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TQ2_LINE_STATUS, m_lineStatus);
    DDX_Control(pDX, IDC_TQ2_LINE_VALUE, m_lineValue);
    int nText = 0;
    for (int i = 0; i < ROWS; ++i) {
        DDX_Control(pDX, static_cast<int>(s_Rows[i].nBarId), m_bar[i]);
        DDX_Control(pDX, static_cast<int>(s_Rows[i].nCaptionId), m_caption[i]);
        if (s_Rows[i].nValueId)
            DDX_Control(pDX, static_cast<int>(s_Rows[i].nValueId), m_value[nText++]);
    }
}

LRESULT CPanelValueText::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        if (!m_hWnd)
            break;
        m_strText = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        m_bOwnText = true;
        m_bWindowTextStale = true;
        // Held: the panel draws it with the rest of its refresh; else the static repaints it
        // as its own handling of a new text would.
        if (!m_bHoldPaint)
            ::InvalidateRect(m_hWnd, nullptr, TRUE);
        return TRUE;
    case WM_GETTEXTLENGTH:
        if (m_bOwnText)
            return m_strText.GetLength();
        break;
    case WM_GETTEXT:
        if (m_bOwnText) {
            char* pszBuffer = reinterpret_cast<char*>(lParam);
            const int nMax = static_cast<int>(wParam);
            if (!pszBuffer || nMax <= 0)
                return 0;
            const int nCopy = std::min(nMax - 1, m_strText.GetLength());
            std::memcpy(pszBuffer, static_cast<LPCSTR>(m_strText), static_cast<size_t>(nCopy));
            pszBuffer[nCopy] = '\0';
            return nCopy;
        }
        break;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        // The static paints the window's stored text: it gets the shown one first. A paint
        // comes when the text is uncovered or redrawn as a whole, not with every value.
        if (m_bWindowTextStale && m_hWnd) {
            m_bWindowTextStale = false;
            ::DefWindowProcA(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_strText)));
        }
        break;
    default:
        break;
    }
    return CStatic::WindowProc(message, wParam, lParam);
}

CPanelValueText* CTQMeasurement2Dlg::ValueTextOf(int nRow)
{
    if (s_Rows[nRow].nValueId == 0)
        return nullptr;
    return &m_value[nRow < ROW_VECTOR ? nRow : nRow - 1];
}

BOOL CTQMeasurement2Dlg::OnInitDialog()
{
    CExtWA<CDialogEx>::OnInitDialog();
    m_fontCaption.CreateFont(13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
    m_lineStatus.SetFont(&m_fontCaption);
    m_lineValue.SetFont(&m_fontCaption);

    // The four limits of the gain rows, the offset rows, the vector row and the ADC rows.
    const int kLimitRows[4] = { ROW_COS_GAIN, ROW_COS_OFFSET, ROW_VECTOR, ROW_COS_ADC };
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < 4; ++k) {
            const double d = s_Rows[kLimitRows[g]].dLimits[k];
            CString& str = m_strLimits[g * 4 + k];
            if (g == 0) {
                str.Format("%.2lf ", d);
                str = LocalizeDecimalPoint(str);
            } else {
                str.Format("%d", static_cast<int>(d));
            }
        }
    CString strUpperError, strUpperWarning, strLowerWarning, strLowerError;
    strUpperError.LoadString(IDS_TQ2_UPPER_ERROR);
    strUpperWarning.LoadString(IDS_TQ2_UPPER_WARNING);
    strLowerWarning.LoadString(IDS_TQ2_LOWER_WARNING);
    strLowerError.LoadString(IDS_TQ2_LOWER_ERROR);
    for (int i = 0; i < ROWS; ++i) {
        const int g = (i == ROW_COS_GAIN || i == ROW_SIN_GAIN)       ? 0
                      : (i == ROW_COS_OFFSET || i == ROW_SIN_OFFSET) ? 1
                      : i == ROW_VECTOR                              ? 2
                                                                     : 3;
        const CString strTip = strUpperError + m_strLimits[g * 4] + strUpperWarning + m_strLimits[g * 4 + 1] +
                               strLowerWarning + m_strLimits[g * 4 + 2] + strLowerError + m_strLimits[g * 4 + 3];
        m_caption[i].SetTooltipText(strTip);
        m_caption[i].SetBkColor(RGB(255, 255, 255));
        m_caption[i].SetTextColor(false, COLORREF(-1));
    }
    // No focus at creation: the panel is built into its bar while the frame is not on the
    // screen yet, and a focus given then activates the hidden frame (and marks its bar as
    // the focused one, which redraws the bar's caption before anything is shown).
    return FALSE;
}

void CTQMeasurement2Dlg::OnUpdate(CObject*, LPARAM lHint, CObject*)
{
    if (lHint == 3) {
        CTelvDoc* pDoc = dynamic_cast<CTelvDoc*>(m_pDocument);
        if (pDoc && pDoc->m_pTraceProcessor)
            pDoc->m_pTraceProcessor->GetLatestValues(&m_Values);
        RefreshRows();
    } else if (lHint == 1) {
        RefreshRows();
    }
}

int CTQMeasurement2Dlg::LevelOf(double v, const double dLimits[4])
{
    if (v > dLimits[0])
        return CStaticLEDSensorStatus::LEVEL_HIGH_ERROR;
    if (v > dLimits[1])
        return CStaticLEDSensorStatus::LEVEL_HIGH_WARNING;
    if (v > dLimits[2])
        return CStaticLEDSensorStatus::LEVEL_WITHIN;
    if (v > dLimits[3])
        return CStaticLEDSensorStatus::LEVEL_LOW_WARNING;
    return CStaticLEDSensorStatus::LEVEL_LOW_ERROR;
}

void CTQMeasurement2Dlg::SetValueText(int nRow, double v)
{
    CPanelValueText* pText = ValueTextOf(nRow);
    if (!pText || !pText->m_hWnd)
        return;
    CString strText;
    strText.Format(s_Rows[nRow].pszFormat, v);
    strText = LocalizeDecimalPoint(strText);
    CString strShown;
    if (pText->HasOwnText())
        strShown = pText->ShownText();
    else
        pText->GetWindowText(strShown);
    if (strShown != strText) {
        pText->SetWindowText(strText);
        m_bTextChanged[pText - m_value] = true;
    }
}

void CTQMeasurement2Dlg::RefreshAdcRow(int nRow, double v)
{
    const bool bSine = nRow == ROW_SIN_ADC;
    UINT_PTR& nTimer = bSine ? m_nTimerSinAdc : m_nTimerCosAdc;
    const UINT_PTR nTimerId = bSine ? TIMER_SIN_ADC_HOLD : TIMER_COS_ADC_HOLD;
    int nLevel;
    if (bSine ? v >= 750.0 : v > 750.0)
        nLevel = CStaticLEDSensorStatus::LEVEL_HIGH_ERROR;
    else if (v > 740.0)
        nLevel = CStaticLEDSensorStatus::LEVEL_HIGH_WARNING;
    else if (v > -740.0)
        nLevel = CStaticLEDSensorStatus::LEVEL_WITHIN;
    else if (v > -750.0)
        nLevel = CStaticLEDSensorStatus::LEVEL_LOW_WARNING;
    else
        nLevel = CStaticLEDSensorStatus::LEVEL_LOW_ERROR;
    m_bar[nRow].SetLevel(nLevel);
    // A running hold timer is stopped; every level but within starts it anew. Setting the
    // timer again replaces a running one with a fresh period, which is both at once.
    if (nLevel != CStaticLEDSensorStatus::LEVEL_WITHIN) {
        nTimer = SetTimer(nTimerId, ADC_HOLD_MS, nullptr);
    } else if (nTimer) {
        KillTimer(nTimer);
        nTimer = 0;
    }
    SetValueText(nRow, v);
}

void CTQMeasurement2Dlg::StartRefresh()
{
    for (int i = 0; i < ROWS; ++i)
        m_dwMaskBefore[i] = m_bar[i].m_dwSegmentMask;
    for (int i = 0; i < VALUE_TEXTS; ++i) {
        m_bTextChanged[i] = false;
        m_value[i].m_bHoldPaint = true;
    }
}

SIZE CTQMeasurement2Dlg::ValueTextExtent(HDC hDC, HFONT hFont, const char* pszText, int nLength)
{
    SIZE size = { 0, 0 };
    if (hFont != m_textWidths.hFont) {
        // A new font: its printable ASCII widths and its height, once.
        TEXTMETRICA tm;
        if (!::GetCharWidth32A(hDC, 0x20, 0x7F, m_textWidths.nWidth) || !::GetTextMetricsA(hDC, &tm)) {
            m_textWidths.hFont = nullptr;
            ::GetTextExtentPoint32A(hDC, pszText, nLength, &size);
            return size;
        }
        m_textWidths.hFont = hFont;
        m_textWidths.nHeight = tm.tmHeight;
    }
    for (int i = 0; i < nLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(pszText[i]);
        if (c < 0x20 || c > 0x7F) {
            // Beyond the table: measured as always.
            ::GetTextExtentPoint32A(hDC, pszText, nLength, &size);
            return size;
        }
        size.cx += m_textWidths.nWidth[c - 0x20];
    }
    size.cy = m_textWidths.nHeight;
    return size;
}

void CTQMeasurement2Dlg::DrawValueText(HDC hDC, CPanelValueText& text, COLORREF crText, HFONT& hSelectedFont,
                                       HBRUSH& hSelectedBrush)
{
    // As the static paints itself: its parent's static colour and brush, its font, its
    // alignment; its client rectangle placed in the panel's client coordinates.
    HWND hText = text.m_hWnd;
    RECT rc;
    ::GetClientRect(hText, &rc);
    ::MapWindowPoints(hText, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    ::SetTextColor(hDC, crText);
    HBRUSH hBrush = reinterpret_cast<HBRUSH>(
        ::SendMessageA(m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(hText)));
    if (!hBrush)
        hBrush = reinterpret_cast<HBRUSH>(::DefWindowProcA(m_hWnd, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hDC),
                                                           reinterpret_cast<LPARAM>(hText)));
    // The brush origin was given for a device context of the static's own; this one starts
    // at the panel's client corner.
    POINT org;
    ::GetBrushOrgEx(hDC, &org);
    ::SetBrushOrgEx(hDC, org.x + rc.left, org.y + rc.top, nullptr);
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hText, WM_GETFONT, 0, 0));
    if (!hFont)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    if (hFont != hSelectedFont) {
        ::SelectObject(hDC, hFont);
        hSelectedFont = hFont;
    }
    // What FillRect does, with the brush left selected for the next text.
    if (hBrush) {
        if (hBrush != hSelectedBrush) {
            ::SelectObject(hDC, hBrush);
            hSelectedBrush = hBrush;
        }
        ::PatBlt(hDC, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, PATCOPY);
    }
    if (!::IsWindowEnabled(hText))
        ::SetTextColor(hDC, ::GetSysColor(COLOR_GRAYTEXT));
    char szText[64] = "";
    const int nLength = ::GetWindowTextA(hText, szText, sizeof(szText));
    const LONG style = ::GetWindowLongA(hText, GWL_STYLE);
    const LONG type = style & SS_TYPEMASK;
    // The value texts are single lines placed by the static's alignment: drawn straight at
    // their place, clipped to the static, as its own painting places them (a line of the
    // rectangle's width: the left, right or centred start; in the middle of the height with
    // SS_CENTERIMAGE, else at the top). A text the static would break, expand or underline
    // goes the static's way.
    const bool bPlain = (style & SS_CENTERIMAGE) && (type == SS_LEFT || type == SS_RIGHT || type == SS_CENTER) &&
                        std::strpbrk(szText, "&\t\r\n") == nullptr;
    if (bPlain) {
        const SIZE size = ValueTextExtent(hDC, hFont, szText, nLength);
        int x = rc.left;
        if (type == SS_RIGHT)
            x = rc.right - size.cx;
        else if (type == SS_CENTER)
            x = rc.left + (rc.right - rc.left - size.cx) / 2;
        const int y = rc.top + (rc.bottom - rc.top) / 2 - size.cy / 2;
        ::ExtTextOutA(hDC, x, y, ETO_CLIPPED, &rc, szText, static_cast<UINT>(nLength), nullptr);
        return;
    }
    UINT nFormat = DT_EXPANDTABS | DT_WORDBREAK;
    switch (type) {
    case SS_CENTER:
        nFormat |= DT_CENTER;
        break;
    case SS_RIGHT:
        nFormat |= DT_RIGHT;
        break;
    default:
        nFormat |= DT_LEFT;
        break;
    }
    if (style & SS_NOPREFIX)
        nFormat |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE)
        nFormat = (nFormat & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    ::DrawTextA(hDC, szText, nLength, &rc, nFormat);
}

void CTQMeasurement2Dlg::PaintChanges()
{
    bool bAny = false;
    for (int i = 0; i < VALUE_TEXTS; ++i) {
        m_value[i].m_bHoldPaint = false;
        bAny = bAny || (m_bTextChanged[i] && m_value[i].m_hWnd);
    }
    for (int i = 0; i < ROWS; ++i)
        bAny = bAny || (m_bar[i].m_dwSegmentMask != m_dwMaskBefore[i] && m_bar[i].m_hWnd);
    // A hidden panel paints everything when it shows.
    if (!bAny || !m_hWnd || !::IsWindowVisible(m_hWnd))
        return;
    // The panel's device context without its children clipped away: every change lands in
    // one pass, in the places of the controls.
    HDC hDC = ::GetDCEx(m_hWnd, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!hDC)
        return;
    for (int i = 0; i < ROWS; ++i) {
        CStaticLEDSensorStatus& bar = m_bar[i];
        if (bar.m_dwSegmentMask == m_dwMaskBefore[i] || !bar.m_hWnd)
            continue;
        RECT rc;
        ::GetClientRect(bar.m_hWnd, &rc);
        ::MapWindowPoints(bar.m_hWnd, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        bar.DrawBar(hDC, rc);
        ::ValidateRect(bar.m_hWnd, nullptr);
    }
    // One saved state for all the texts: each sets what it needs from the same start.
    const int nSaved = ::SaveDC(hDC);
    const COLORREF crText = ::GetTextColor(hDC);
    HFONT hFont = nullptr;
    HBRUSH hBrush = nullptr;
    for (int i = 0; i < VALUE_TEXTS; ++i)
        if (m_bTextChanged[i] && m_value[i].m_hWnd)
            DrawValueText(hDC, m_value[i], crText, hFont, hBrush);
    ::RestoreDC(hDC, nSaved);
    ::ReleaseDC(m_hWnd, hDC);
}

void CTQMeasurement2Dlg::RefreshRows()
{
    StartRefresh();
    EvaluateRows();
    PaintChanges();
}

void CTQMeasurement2Dlg::EvaluateRows()
{
    if (!IsAdapterOpen() || theApp.m_nChipType == 0) {
        for (int i = 0; i < ROWS; ++i)
            m_bar[i].SetLevel(CStaticLEDSensorStatus::LEVEL_BLANK);
        for (int i = 0; i < VALUE_TEXTS; ++i)
            if (m_value[i].m_hWnd) {
                m_value[i].SetWindowText("");
                m_bTextChanged[i] = true;
            }
        return;
    }
    if (!theApp.m_bMeasuring)
        return;
    const double* v = m_Values.dValue;
    const double dRowValue[5] = { v[MW_COS_GAIN], v[MW_COS_OFFSET], v[MW_SIN_GAIN], v[MW_SIN_OFFSET],
                                  std::sqrt(v[MW_SIN_ADC] * v[MW_SIN_ADC] + v[MW_COS_ADC] * v[MW_COS_ADC]) };
    const int kOrder[5] = { ROW_COS_GAIN, ROW_SIN_GAIN, ROW_COS_OFFSET, ROW_SIN_OFFSET, ROW_VECTOR };
    for (int nRow : kOrder) {
        m_bar[nRow].SetLevel(LevelOf(dRowValue[nRow], s_Rows[nRow].dLimits));
        if (nRow != ROW_VECTOR)
            SetValueText(nRow, dRowValue[nRow]);
    }
    RefreshAdcRow(ROW_COS_ADC, v[MW_COS_ADC]);
    RefreshAdcRow(ROW_SIN_ADC, v[MW_SIN_ADC]);
}

void CTQMeasurement2Dlg::OnTimer(UINT_PTR nIDEvent)
{
    if (m_nTimerCosAdc && nIDEvent == m_nTimerCosAdc) {
        KillTimer(m_nTimerCosAdc);
        m_nTimerCosAdc = 0;
        m_bar[ROW_COS_ADC].SetLevel(CStaticLEDSensorStatus::LEVEL_WITHIN);
    } else if (m_nTimerSinAdc && nIDEvent == m_nTimerSinAdc) {
        KillTimer(m_nTimerSinAdc);
        m_nTimerSinAdc = 0;
        m_bar[ROW_SIN_ADC].SetLevel(CStaticLEDSensorStatus::LEVEL_WITHIN);
    }
    CExtWA<CDialogEx>::OnTimer(nIDEvent);
}

void CTQMeasurement2Dlg::OnDestroy()
{
    CExtWA<CDialogEx>::OnDestroy();
    if (m_nTimerCosAdc) {
        KillTimer(m_nTimerCosAdc);
        m_nTimerCosAdc = 0;
    }
    if (m_nTimerSinAdc) {
        KillTimer(m_nTimerSinAdc);
        m_nTimerSinAdc = 0;
    }
    m_fontCaption.DeleteObject();
}
