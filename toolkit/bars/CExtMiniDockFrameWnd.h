// CExtMiniDockFrameWnd: the toolkit's floating frame of a control bar. So far only the class
// the paint-manager holder looks through to the frame the bar belongs to; its caption,
// painting and resizing come with its subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/frame.h>

class CExtMiniDockFrameWnd : public CMiniDockFrameWnd
{
    DECLARE_DYNCREATE(CExtMiniDockFrameWnd)
public:
    CExtMiniDockFrameWnd();
    ~CExtMiniDockFrameWnd() override;

    // The caption rectangle in window coordinates.
    CRect GetCaptionRect() const { return m_rcCaption; }

    CRect m_rcCaption{0, 0, 0, 0};
};
