// Frames the ribbon tests put their bars into: one whose non-client area the toolkit skins
// (a ribbon bar joins it) and a plain one. The tests own them: a destroyed window does not
// delete its object.
#pragma once

#include "ExtNcFrame.h"

#include <framework/frame.h>

class CRibbonSkinnedFrame : public CExtNCW<CFrameWnd>
{
protected:
    void PostNcDestroy() override {}
};

class CRibbonPlainFrame : public CFrameWnd
{
protected:
    void PostNcDestroy() override {}
};
