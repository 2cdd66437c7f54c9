// CStaticLEDSensorStatus: a five-segment bar (red, yellow, green, yellow, red) that shows
// where a value lies between an upper and a lower pair of limits.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CStaticLEDSensorStatus : public CStatic
{
    DECLARE_DYNAMIC(CStaticLEDSensorStatus)
public:
    // Level codes of SetLevel.
    enum
    {
        LEVEL_BLANK = -1,
        LEVEL_WITHIN = 0,
        LEVEL_LOW_WARNING = 1,
        LEVEL_LOW_ERROR = 2,
        LEVEL_HIGH_WARNING = 4,
        LEVEL_HIGH_ERROR = 8
    };
    enum { SEGMENTS = 5 };

    CStaticLEDSensorStatus();
    ~CStaticLEDSensorStatus() override;

    void SetLevel(int nLevel);
    // Draws the bar (face, margins and segments) into rc of the device context; the
    // bar's own paint draws it through a back buffer, a parent that paints the changes of
    // several controls at once draws it straight into its own device context.
    void DrawBar(HDC hDC, const RECT& rc) const;

    CRect m_rcClient;
    COLORREF m_clrLit[SEGMENTS];
    COLORREF m_clrDark[SEGMENTS];
    DWORD m_dwSegmentMask;

protected:
    void PreSubclassWindow() override {}
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
