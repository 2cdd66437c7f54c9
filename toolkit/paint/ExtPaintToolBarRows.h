// The row bands of a floating tool bar behind one of its child windows, for the looks that
// continue a tool bar's background behind the controls on it.
#pragma once

#include "ExtPaintManager.h"

namespace extpaint {

// Paints the tool bar's row bands that lie behind the window with the look's tool-bar child
// background; false (nothing painted) when the window does not sit on a floating tool bar
// whose look paints row bands.
bool PaintToolBarRowsBehind(CExtPaintManager& pm, bool bClient, CDC& dc, CControlBar* pBar,
                            HWND hWnd);

} // namespace extpaint
