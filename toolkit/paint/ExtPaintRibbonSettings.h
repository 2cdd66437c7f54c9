// What the looks that measure ribbon buttons their own way share with the base measure: the
// ribbon settings object that every ribbon button shares (the width of a split drop-down
// part and the size of a separator) and a button's inner margins as measured.
#pragma once

#include "ExtPaintManager.h"

CExtPaintManager::CExtRibbonCustomSettings& ExtRibbonCustomSettings();

// A ribbon button's inner margins (around its icon and text), scaled by the paint manager:
// left and right on the horizontal axis, top and bottom on the vertical one.
RECT ExtScaledRibbonInnerMargins(CExtPaintManager& pm, CObject* pButton);
