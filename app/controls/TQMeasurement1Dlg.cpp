/*
 * Shows one value of the running measurement and the bits of the status register, both refreshed
 * through OnUpdate. Hint 0 rebuilds the number format and the unit, hint 1 redraws the LEDs and
 * indicators, and hint 3 fetches and shows the latest value. Hint 3 relies on the format that
 * SetValueFormat left behind, so hint 0 or a click on a radio button has to come first. The choice
 * between the two values lives in theApp.m_Options, not in the panel.
 */
#include "TQMeasurement1Dlg.h"

#include <framework/dlgdata.h>

#include "EngineApp.h"
#include "EngineMessages.h"
#include "TelvDoc.h"
#include "TelvModell.h"

#include <cstring>

namespace {
// Registering the same string gives the same message number everywhere, so a sender needs to share
// only the string with this panel.
const UINT WM_USER_GRAFIK_UPDATE_AND_INVALIDATE_TQ1 =
    ::RegisterWindowMessageA(TELV_MSG_STRING_GRAFIK_UPDATE_AND_INVALIDATE);
}

IMPLEMENT_DYNAMIC(CTQMeasurement1Dlg, CDialogEx)

BEGIN_MESSAGE_MAP(CTQMeasurement1Dlg, CDialogEx)
    ON_BN_CLICKED(IDC_TQ1_RADIO_MVAL, &CTQMeasurement1Dlg::OnDisplayModeClicked)
    ON_BN_CLICKED(IDC_TQ1_RADIO_COUNT, &CTQMeasurement1Dlg::OnDisplayModeClicked)
    ON_REGISTERED_MESSAGE(WM_USER_GRAFIK_UPDATE_AND_INVALIDATE_TQ1, &CTQMeasurement1Dlg::OnGraphUpdateAndInvalidate)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CTQMeasurement1Dlg::CTQMeasurement1Dlg(CWnd* pParent)
    : CExtWA<CDialogEx>(IDD_TQ_MEASUREMENT1, pParent), m_dwStatus(0)
{
    // Hint 3 shows these values even when no trace processor has filled them, so they must start
    // at zero.
    std::memset(&m_Values, 0, sizeof(m_Values));
}

CTQMeasurement1Dlg::~CTQMeasurement1Dlg() {}

CStatusLED& CTQMeasurement1Dlg::Led(int i)
{
    // Maps a status bit to its LED: 0 to 8 are errors, 9 to 11 triggers, 12 the reference. Bit 10,
    // for example, gives m_ledTrigger[1].
    if (i < ERROR_LEDS)
        return m_ledError[i];
    if (i < ERROR_LEDS + 3)
        return m_ledTrigger[i - ERROR_LEDS];
    return m_ledReference;
}

void CTQMeasurement1Dlg::DoDataExchange(CDataExchange* pDX)
{
    CExtWA<CDialogEx>::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TQ1_RADIO_MVAL, m_radioMval);
    DDX_Control(pDX, IDC_TQ1_RADIO_COUNT, m_radioCount);
    DDX_Control(pDX, IDC_TQ1_UNIT, m_staticUnit);
    DDX_Control(pDX, IDC_TQ1_DISPLAY, m_staticDisplay);
    DDX_Control(pDX, IDC_TQ1_SEPARATOR, m_lineSeparator);
    DDX_Control(pDX, IDC_TQ1_GROUP_ERROR, m_staticErrorCaption);
    DDX_Control(pDX, IDC_TQ1_GROUP_TRIGGER, m_staticTriggerCaption);
    DDX_Control(pDX, IDC_TQ1_GROUP_REFERENCE, m_staticReferenceCaption);
    for (int i = 0; i < LEDS; ++i)
        DDX_Control(pDX, IDC_TQ1_LED_FIRST + i, Led(i));
}

void CTQMeasurement1Dlg::SetValueFormat()
{
    CString strUnit;
    if (theApp.m_Options.bShowValueMval == 0) {
        m_strValueFormat = "%+11.0f";
        if (!strUnit.LoadString(IDS_TQ1_UNIT_INK))
            strUnit = "Ink";
    } else {
        const int nResolution = theApp.m_Options.nDisplayResolution;
        // The doubled percent sign leaves one in the result: resolution 3 gives "%+12.3lf",
        // resolution 0 gives "%+11.0lf". The extra column makes room for the decimal point.
        m_strValueFormat.Format("%%+%d.%dlf", nResolution > 0 ? 12 : 11, nResolution);
        strUnit = theApp.m_Options.strDisplayUnit;
    }
    if (m_staticUnit.m_hWnd)
        m_staticUnit.SetWindowText(strUnit);
}

void CTQMeasurement1Dlg::BlankDisplay()
{
    m_Display.SetText(nullptr, true);
    m_Display.SetIndicators(0, 0);
    m_Display.DropCacheAndInvalidate();
}

BOOL CTQMeasurement1Dlg::OnInitDialog()
{
    CExtWA<CDialogEx>::OnInitDialog();
    if (theApp.m_Options.bShowValueMval != 0)
        m_radioMval.SetCheck(BST_CHECKED);
    else
        m_radioCount.SetCheck(BST_CHECKED);

    CRect rc;
    m_staticDisplay.GetWindowRect(&rc);
    ScreenToClient(&rc);
    // The rectangle, in the dialog's client coordinates, must be stored before the message goes
    // out, because the handler reads it from the control. SendMessage returns after the handler
    // has run, so the display has its host and place before BlankDisplay below.
    m_staticDisplay.m_rect = rc;
    SendMessage(WM_USER_GRAFIK_UPDATE_AND_INVALIDATE_TQ1, reinterpret_cast<WPARAM>(&m_staticDisplay), 0);

    m_fontUnit.CreateFont(14, 0, 0, 0, 1000, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
    m_staticUnit.SetFont(&m_fontUnit);
    m_fontCaption.CreateFont(13, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Tahoma");
    m_staticErrorCaption.SetFont(&m_fontCaption);
    m_staticTriggerCaption.SetFont(&m_fontCaption);
    m_staticReferenceCaption.SetFont(&m_fontCaption);

    BlankDisplay();
    for (int i = 0; i < LEDS; ++i)
        Led(i).SetTooltipTextById(IDS_TQ1_LED_TIP_FIRST + i);
    // No focus at creation: the panel is built into its bar while the frame is not on the
    // screen yet, and a focus given then activates the hidden frame.
    return FALSE;
}

void CTQMeasurement1Dlg::OnUpdate(CObject*, LPARAM lHint, CObject*)
{
    switch (lHint) {
    case 0:
        SetValueFormat();
        break;
    case 1: {
        m_dwStatus = theApp.m_dwStatusRegister;
        // With the adapter open and a chip known but no measurement running, neither branch
        // applies and the LEDs keep their last state.
        if (!IsAdapterOpen() || theApp.m_nChipType == 0) {
            BlankDisplay();
            for (int i = 0; i < LEDS; ++i)
                Led(i).SetState(CStatusLED::STATE_OFF);
        } else if (theApp.m_bMeasuring) {
            for (int i = 0; i < LEDS; ++i) {
                // A set error bit is red and a clear one green, while trigger and reference LEDs
                // are green or off. Status 0x201 turns error LED 0 red and lights the first
                // trigger LED.
                const bool bSet = (m_dwStatus & (1u << i)) != 0;
                if (i < ERROR_LEDS)
                    Led(i).SetState(bSet ? CStatusLED::STATE_RED : CStatusLED::STATE_GREEN);
                else
                    Led(i).SetState(bSet ? CStatusLED::STATE_GREEN : CStatusLED::STATE_OFF);
            }
            // The mask 0x1FF covers the nine error bits, so any one of them switches the first
            // indicator on; the second follows bit 12.
            m_Display.SetIndicators((m_dwStatus & 0x1FFu) != 0 ? 1 : 0, (m_dwStatus & (1u << 12)) != 0 ? 1 : 0);
        }
        break;
    }
    case 3: {
        CTelvDoc* pDoc = dynamic_cast<CTelvDoc*>(m_pDocument);
        // Without a document or trace processor the previous values stay and are shown again.
        if (pDoc && pDoc->m_pTraceProcessor)
            pDoc->m_pTraceProcessor->GetLatestValues(&m_Values);
        // The display scale applies to entry 13 only; entry 14 is shown as it comes.
        const double dValue = theApp.m_Options.bShowValueMval != 0
                                  ? m_Values.dValue[13] * theApp.m_Options.dDisplayScale
                                  : m_Values.dValue[14];
        CString strText;
        strText.Format(m_strValueFormat, dValue);
        m_Display.SetText(strText, false);
        m_Display.ShowChanges();
        break;
    }
    default:
        break;
    }
}

void CTQMeasurement1Dlg::OnDisplayModeClicked()
{
    // Format and unit change at once, but the number on the display keeps its old form until the
    // next hint 3.
    theApp.m_Options.bShowValueMval = m_radioMval.GetCheck() == BST_CHECKED ? 1 : 0;
    SetValueFormat();
}

LRESULT CTQMeasurement1Dlg::OnGraphUpdateAndInvalidate(WPARAM wParam, LPARAM)
{
    // The message names its target control in wParam. The pointer is only compared, never
    // dereferenced, so a message for another control is ignored here.
    if (reinterpret_cast<CStaticGrafikInvalidate*>(wParam) != &m_staticDisplay)
        return 0;
    m_Display.m_pHost = this;
    m_Display.SetRect(m_staticDisplay.m_rect);
    m_Display.DropCacheAndInvalidate();
    return 0;
}

BOOL CTQMeasurement1Dlg::OnEraseBkgnd(CDC* pDC)
{
    // During a measurement the display's area is left out of the erasing, since blanking it before
    // each paint would make it flicker. Otherwise the background is erased there too.
    if (IsAdapterOpen() && theApp.m_bMeasuring) {
        const CRect& rc = m_Display.m_rcHost;
        ::ExcludeClipRect(pDC->GetSafeHdc(), rc.left, rc.top, rc.right, rc.bottom);
    }
    const BOOL bResult = CExtWA<CDialogEx>::OnEraseBkgnd(pDC);
    {
        Gdiplus::Graphics graphics(pDC->GetSafeHdc());
        graphics.ResetClip();
    }
    return bResult;
}

void CTQMeasurement1Dlg::OnPaint()
{
    CPaintDC dc(this);
    // The display keeps its picture ready for the screen: the part of it this paint
    // uncovers is copied to its place.
    const CRect& rc = m_Display.m_rcHost;
    m_Display.Paint(&dc, rc.left, rc.top);
}

void CTQMeasurement1Dlg::OnDestroy()
{
    // The fonts end with the window, not with the C++ object, as OnInitDialog creates them for
    // each new window.
    CExtWA<CDialogEx>::OnDestroy();
    m_fontUnit.DeleteObject();
    m_fontCaption.DeleteObject();
}
