// CExtWSGripper: the small triangular size grip in the lower right corner of a resizable
// window (the window-state template creates one in every resizable dialog). Its window
// region is the triangle below the diagonal, it is a sizing handle of its parent's
// bottom-right corner (bottom-left under right-to-left layout): a press on it sizes the
// parent from that corner. It never takes the activation, and paints the theme's
// background and resizing gripper; over a maximised parent it shows only the background and
// is no handle.
#pragma once

#include <framework/framework.h>

class CExtPaintManager;

class CExtWSGripper : public CWnd
{
    DECLARE_DYNCREATE(CExtWSGripper)
public:
    CExtWSGripper();
    ~CExtWSGripper() override;

    // The paint manager to draw with (the current global one).
    virtual CExtPaintManager* GetGripperPaintManager();
    // Paints the gripper into a device context over the client rectangle.
    virtual void PaintGripper(CDC& dc);
    // Gives the window its triangular region (left-bottom, right-bottom, right-top).
    void ApplyTriangleRegion();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool IsParentMaximized() const;
    // Whether the hit-test code is the sizing corner this window answers.
    static bool IsSizingCorner(UINT nHitTest);
};
