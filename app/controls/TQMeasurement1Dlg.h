// The first measurement panel: the measured or counted value in the LCD display and the
// thirteen LEDs of the chip's status register.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "DocumentEx.h"
#include "EngineTypes.h"
#include "ExtAnchor.h"
#include "GroupLine.h"
#include "LCDValueGrafik.h"
#include "StaticGrafikInvalidate.h"
#include "StatusLED.h"

enum
{
    IDD_TQ_MEASUREMENT1 = 192,
    IDC_TQ1_RADIO_MVAL = 1892,
    IDC_TQ1_RADIO_COUNT = 1893,
    IDC_TQ1_UNIT = 1547,
    IDC_TQ1_DISPLAY = 1546,
    IDC_TQ1_SEPARATOR = 1894,
    IDC_TQ1_GROUP_ERROR = 1895,
    IDC_TQ1_GROUP_TRIGGER = 1896,
    IDC_TQ1_GROUP_REFERENCE = 1897,
    IDC_TQ1_LED_FIRST = 1802,       // status bit i: 1802 + i
    IDS_TQ1_UNIT_INK = 287,
    IDS_TQ1_LED_TIP_FIRST = 363     // tooltip of bit i: 363 + i
};

class CTQMeasurement1Dlg : public CExtWA<CDialogEx>
{
    DECLARE_DYNAMIC(CTQMeasurement1Dlg)
public:
    enum { LEDS = 13, ERROR_LEDS = 9 };

    explicit CTQMeasurement1Dlg(CWnd* pParent = nullptr);
    ~CTQMeasurement1Dlg() override;

    void OnUpdate(CObject* pSender, LPARAM lHint, CObject* pHint) override;

    CFont m_fontUnit;
    CFont m_fontCaption;
    CLCDValueGrafik m_Display;
    _STRUCT_MESSWERTE m_Values;
    DWORD m_dwStatus;
    CString m_strValueFormat;
    CButton m_radioMval;
    CButton m_radioCount;
    CStatic m_staticUnit;
    CStaticGrafikInvalidate m_staticDisplay;
    CGroupLine m_lineSeparator;
    CStatic m_staticErrorCaption;
    CStatusLED m_ledError[ERROR_LEDS];
    CStatic m_staticTriggerCaption;
    CStatusLED m_ledTrigger[3];
    CStatic m_staticReferenceCaption;
    CStatusLED m_ledReference;

    // The LED of status bit i (0 to 12).
    CStatusLED& Led(int i);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void SetValueFormat();
    void BlankDisplay();

    afx_msg void OnDisplayModeClicked();
    afx_msg LRESULT OnGraphUpdateAndInvalidate(WPARAM wParam, LPARAM lParam);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
