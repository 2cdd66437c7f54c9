// CTextProgressCtrl: a progress bar that paints itself, with its window text (and the
// percentage) drawn across the boundary of the bar in two colours, horizontal or
// vertical, and a bouncing marquee mode. The system control's own state and drawing are
// not used: every progress-bar message is answered here.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

// Messages of the text and colour settings, beside the progress-bar messages.
enum
{
    PBM_GETBARCOLOR_TP = WM_USER + 100,
    PBM_GETBKCOLOR_TP = WM_USER + 101,
    PBM_SETTEXTCOLOR_TP = WM_USER + 102,
    PBM_GETTEXTCOLOR_TP = WM_USER + 103,
    PBM_SETTEXTBKCOLOR_TP = WM_USER + 104,
    PBM_GETTEXTBKCOLOR_TP = WM_USER + 105,
    PBM_SETSHOWPERCENT_TP = WM_USER + 106,
    PBM_SETTEXTALIGN_TP = WM_USER + 107,
    PBM_SETMARQUEEOPTIONS_TP = WM_USER + 108
};

// A colour that stands for the system colour of its role.
#define TP_DEFAULT_COLOR 0xFF000000u

class CTextProgressCtrl : public CProgressCtrl
{
    DECLARE_DYNAMIC(CTextProgressCtrl)
public:
    CTextProgressCtrl();
    ~CTextProgressCtrl() override;

    enum { MARQUEE_TIMER = 1 };

    // The bound the position may reach: upper, or beyond it by the overshoot in marquee style.
    int GetUpperBound() const;

    BOOL m_bShowPercent;
    CFont m_fontVertical;
    COLORREF m_clrBar;
    COLORREF m_clrBk;
    COLORREF m_clrText;
    COLORREF m_clrTextOnBar;
    int m_nTextAlign;
    int m_nPos;
    int m_nStep;
    int m_nLower;
    int m_nUpper;
    int m_nMarqueeOvershoot;

    // Direction of the marquee animation, shared by every bar.
    static int s_nMarqueeDirection;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int SetPosition(int nPos);
    void Redraw();
    void Paint();
    COLORREF Resolve(COLORREF clr, int nSysColor) const;
};
