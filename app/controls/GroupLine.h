// CGroupLine: a heading line: the window text with an etched line beside it, or two lines
// around a centred caption; themed or classic.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CGroupLine : public CStatic
{
    DECLARE_DYNAMIC(CGroupLine)
public:
    CGroupLine();
    ~CGroupLine() override;

    enum { MODE_FOLLOW_SYSTEM = 0, MODE_CLASSIC = 1, MODE_THEMED = 2 };
    enum { THEME_UNKNOWN = 0, THEME_CLASSIC = 1, THEME_THEMED = 2 };

    // The colour of the line when it is drawn themed.
    static const COLORREF THEMED_LINE_COLOR = RGB(208, 208, 191);

    int m_nMode;
    int m_nThemeState;
    int m_bThemedDisabledText;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};
