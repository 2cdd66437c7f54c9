// Frames the ribbon tests put their bars into: one whose non-client area the toolkit skins
// (a ribbon bar joins it) and a plain one. The tests own them: a destroyed window does not
// delete its object.
#pragma once

#include "ExtNcFrame.h"
#include "nc_test_util.h"

#include <framework/frame.h>

#include <memory>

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

// A shown frame, skinned or plain, with a bar of the given class at its top.
template <class TBar>
bool MakeRibbonTestFrame(bool bSkinned, std::unique_ptr<CFrameWnd>& pFrame,
                         std::unique_ptr<TBar>& pBar)
{
    if (bSkinned)
        pFrame = std::make_unique<CRibbonSkinnedFrame>();
    else
        pFrame = std::make_unique<CRibbonPlainFrame>();
    if (!pFrame->Create(nullptr, "Telv", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                        CRect(30, 30, 530, 330)))
        return false;
    pBar = std::make_unique<TBar>();
    if (!pBar->Create("Band", pFrame.get(), 0xE800, WS_CHILD | WS_VISIBLE | CBRS_TOP))
        return false;
    pFrame->ShowWindow(SW_SHOWNA);
    pFrame->RecalcLayout();
    PumpPending();
    return true;
}
