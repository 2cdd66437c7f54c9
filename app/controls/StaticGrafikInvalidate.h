// CStaticGrafikInvalidate: an invisible placeholder static that tells its parent its
// rectangle whenever it moves or changes size; the parent draws a graphic there.
#pragma once

#include <framework/framework.h>
#include <framework/controls.h>

class CStaticGrafikInvalidate : public CStatic
{
    DECLARE_DYNAMIC(CStaticGrafikInvalidate)
public:
    CStaticGrafikInvalidate();
    ~CStaticGrafikInvalidate() override;

    // The control's rectangle in its parent's client coordinates, as last reported.
    CRect m_rect;

protected:
    afx_msg void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()
};
