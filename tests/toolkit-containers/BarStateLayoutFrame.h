// The frame whose docking layout the bar-state tests and the bar-state input runs save and
// load: six resizable bars A to F, two tool bars T1 and T2 and, with the auto-hide strips, a
// bar G that can be told to fail when a restored layout hides it. Also the saved stream of a
// frame as bytes.
//
// Needs the docking harness (bars_harness.h) and the docking support (docking_support.h)
// on the include path.
#pragma once

#include "containers_support.h"

#include "CExtControlBarState.h"
#include "CExtDynAutoHideArea.h"

#include <framework/file.h>

#include <functional>
#include <vector>

// A bar that can be told to fail when a restored layout hides it automatically.
class CFailingAutoHideBar : public CMetricBar
{
public:
    bool m_bFailAutoHide = false;
    bool AutoHideModeSet(bool bOn, bool bAnimate, bool bRecalcLayout, bool bForceNoShow) override
    {
        if (bOn && m_bFailAutoHide)
            AfxThrowUserException();
        return CMetricBar::AutoHideModeSet(bOn, bAnimate, bRecalcLayout, bForceNoShow);
    }
};

// A frame with the bars of the layout; all of them start docked at the top.
struct BarStateLayoutFrame
{
    CDockTestFrame frame;
    CMetricBar a, b, c, d, e, f;
    CFailingAutoHideBar g;
    CTestFixedBar t1, t2;

    // With bAutoHide the frame has its auto-hide strips and a bar G docked at the bottom.
    bool Create(bool bAutoHide = false)
    {
        const UINT kTop = AFX_IDW_DOCKBAR_TOP;
        if (!frame.CreateFrame(800, 600))
            return false;
        if (bAutoHide) {
            if (!CExtDynAutoHideArea::FrameEnableAutoHide(&frame) || !frame.AddBar(g, "G", 0x7506))
                return false;
            g.DockAtSide(AFX_IDW_DOCKBAR_BOTTOM, false);
        }
        const struct { CMetricBar* p; const char* name; UINT id; } bars[] = {
            {&a, "A", 0x7500}, {&b, "B", 0x7501}, {&c, "C", 0x7502},
            {&d, "D", 0x7503}, {&e, "E", 0x7504}, {&f, "F", 0x7505},
        };
        for (const auto& bar : bars) {
            if (!frame.AddBar(*bar.p, bar.name, bar.id))
                return false;
            bar.p->m_nMinW = 40;
            bar.p->m_nMinH = 30;
        }
        if (!frame.AddBar(t1, "T1", 0x7510) || !frame.AddBar(t2, "T2", 0x7511))
            return false;
        t1.EnableDocking(CBRS_ALIGN_ANY);
        t2.EnableDocking(CBRS_ALIGN_ANY);
        frame.ExtDockBar(kTop)->DockControlBar(&t1, nullptr, false, false);
        frame.ExtDockBar(kTop)->DockControlBar(&t2, nullptr, false, false);
        frame.ExtDockBar(kTop)->SetRowBreakBefore(&t2, false);
        for (const auto& bar : bars)
            bar.p->DockAtSide(kTop, false);
        frame.RecalcLayout();
        return true;
    }
    ~BarStateLayoutFrame()
    {
        if (frame.GetSafeHwnd() != nullptr)
            frame.DestroyWindow();
    }
    // The layout: A, B, C tabbed at the left (B selected), D and E side by side in a row
    // container at the right, F floating, T1 and T2 in one top row; with the strips, G
    // auto-hidden at the bottom.
    bool Arrange()
    {
        const UINT kLeft = AFX_IDW_DOCKBAR_LEFT;
        const UINT kRight = AFX_IDW_DOCKBAR_RIGHT;
        if (g.GetSafeHwnd() != nullptr && !g.AutoHideModeSet(true, false, true, true))
            return false;
        a.DockAtSide(kLeft, false);
        if (!a.DockIntoTabbedContainer(&b, -1, nullptr, true) || !a.DockIntoTabbedContainer(&c, -1, nullptr, true))
            return false;
        CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, a.GetTabContainer());
        if (pTabs == nullptr)
            return false;
        pTabs->GetTabWnd()->SelectBarTab(&b);
        CExtDynControlBar* pRow = new CExtDynControlBar;
        if (!pRow->CreateInFrame(&frame, kRight, WS_CHILD | WS_VISIBLE | 0xF10))
            return false;
        CExtDockBar* pRight = CExtDockBar::FindCircleDockBar(&frame, 1, kRight, true);
        if (pRight == nullptr)
            return false;
        pRight->DockControlBar(pRow, nullptr, false, false);
        pRow->m_pWndDynDocker->DockControlBar(&d, nullptr, false, false);
        pRow->m_pWndDynDocker->DockControlBar(&e, nullptr, false, false);
        pRow->m_pWndDynDocker->SetRowBreakBefore(&e, false);
        f.FloatBar(420, 300);
        frame.RecalcLayout();
        return true;
    }
};

// A site captured from the frame (both kinds of bars), changed by the caller and written as
// the frame's loader reads it (mode and reserved words first): layouts no frame writes.
inline std::vector<BYTE> WriteChangedSiteBytes(CFrameWnd& frame,
                                               const std::function<void(CExtControlBar::InternalDockStateSite&)>& change)
{
    CExtControlBar::InternalDockStateSite site(&frame, true, true);
    site.StateGet();
    change(site);
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << DWORD(3) << DWORD(0) << DWORD(0) << DWORD(0) << DWORD(0);
        site.Serialize(ar);
    }
    const ULONGLONG n = file.GetLength();
    std::vector<BYTE> bytes(static_cast<size_t>(n));
    file.SeekToBegin();
    if (n != 0)
        file.Read(bytes.data(), static_cast<UINT>(n));
    return bytes;
}

// The frame's docking layout as the stream it saves (bars of the kinds asked for); empty
// when saving fails.
inline std::vector<BYTE> SaveBarStateBytes(CFrameWnd& frame, bool bFixed = true, bool bResizable = true)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        if (!CExtControlBar::SerializeBarState(ar, &frame, nullptr, bFixed, bResizable))
            return std::vector<BYTE>();
    }
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    if (!bytes.empty())
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    return bytes;
}
