// CExtProgressWnd: the toolkit's themed progress bar. Range and position stay those of the
// common control; the class paints everything itself: the theme first, otherwise a border
// and a bar in chunks or in one piece, solid or as a two-colour gradient, and an endless
// mode that shows a moving segment.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

#include "ExtPaintManagerHolder.h"

class CExtProgressWnd : public CProgressCtrl, public CExtPmBridgeImpl
{
    DECLARE_SERIAL(CExtProgressWnd)
public:
    // Option bits.
    enum e_options_t
    {
        OPT_BORDER = 0x01,           // draw the border
        OPT_GRADIENT_VERT = 0x02,    // the gradient runs vertically
        OPT_IMMEDIATE = 0x04,        // repaint at once after range and position messages
        OPT_THEME_FIRST = 0x08,      // let the paint manager paint first
        OPT_ENDLESS = 0x10,          // endless mode: a moving segment
    };

    CExtProgressWnd();
    ~CExtProgressWnd() override;

    virtual void DoPaint(CDC& dc, const RECT& rc);

    HWND GetBridgeHwnd() override { return m_hWnd; }
    void OnPaintManagerChanged(CExtPaintManager* pChanged) override;

    // Colours (-1: the theme's), luminance changes (0: none), spacings and proportions.
    COLORREF m_clrProgressBarFrom;
    COLORREF m_clrProgressBarTo;
    COLORREF m_clrBackground;
    COLORREF m_clrBorderLT;
    COLORREF m_clrBorderRB;
    double m_dLuminanceFrom;
    double m_dLuminanceTo;
    SIZE m_sizeBorderSpace;
    SIZE m_sizeDistanceBetweenBlocks;
    SIZE m_sizeBlockScaleFactorH;    // cx numerator, cy denominator
    SIZE m_sizeBlockScaleFactorV;
    BYTE m_nOptions;
    SIZE m_sizeEndlessRatio;         // cx numerator, cy denominator

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    DECLARE_MESSAGE_MAP()
};
