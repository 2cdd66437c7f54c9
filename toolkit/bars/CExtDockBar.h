// CExtDockBar: the toolkit's dock bar along one side of a frame, and CExtDockOuterBar, the
// dock bars of the frame's outermost circle. So far only what the paint-manager holder
// recognises them by; docking and layout come with their subsystem.
#pragma once

#include <framework/framework.h>
#include <framework/bars.h>

class CExtDockBar : public CDockBar
{
    DECLARE_DYNAMIC(CExtDockBar)
public:
    // Toolkit dock bars never float; nCircleNo is 0 for the frame's outer dock bars and
    // counts the circles further in.
    explicit CExtDockBar(UINT nCircleNo = 0);
    ~CExtDockBar() override;

    UINT GetCircleNo() const { return m_nCircleNo; }

protected:
    UINT m_nCircleNo;
};

class CExtDockOuterBar : public CExtDockBar
{
    DECLARE_DYNAMIC(CExtDockOuterBar)
public:
    CExtDockOuterBar();
    ~CExtDockOuterBar() override;
};
