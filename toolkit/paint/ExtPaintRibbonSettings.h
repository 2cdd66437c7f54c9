// The ribbon settings object that every ribbon button shares (the width of a split
// drop-down part and the size of a separator), for the looks that measure ribbon buttons
// their own way.
#pragma once

#include "ExtPaintManager.h"

CExtPaintManager::CExtRibbonCustomSettings& ExtRibbonCustomSettings();
