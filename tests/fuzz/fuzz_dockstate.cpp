// Hostile-input runs of the framework's dock-state stream (the saved places of a frame's
// bars): versions 1 and 2, docking and floating bars, dock bars with their id lists.
#include <gtest/gtest.h>

#include <framework/framework.h>

#include "FuzzArchive.h"

using namespace telv_fuzz;

namespace
{
CControlBarInfo* Info(UINT id, bool visible, bool floating, int x, int y)
{
    CControlBarInfo* p = new CControlBarInfo;
    p->m_nBarID = id;
    p->m_bVisible = visible;
    p->m_bFloating = floating;
    p->m_bHorz = !floating;
    p->m_pointPos = CPoint(x, y);
    return p;
}

Bytes StoreState(DWORD version, bool withDocking)
{
    CDockState s;
    s.m_dwVersion = version;
    CControlBarInfo* top = Info(AFX_IDW_DOCKBAR_TOP, true, false, 0, 0);
    top->m_arrBarID.Add(reinterpret_cast<void*>(static_cast<DWORD_PTR>(0xE800)));
    top->m_arrBarID.Add(reinterpret_cast<void*>(static_cast<DWORD_PTR>(0)));
    top->m_arrBarID.Add(reinterpret_cast<void*>(static_cast<DWORD_PTR>(0x10000 | 0xE801)));
    s.m_arrBarInfo.Add(top);
    CControlBarInfo* bar = Info(0xE800, true, false, 10, 20);
    s.m_arrBarInfo.Add(bar);
    CControlBarInfo* floating = Info(0xE801, false, true, -300, 2000);
    if (withDocking) {
        floating->m_bDocking = TRUE;
        floating->m_uMRUDockID = AFX_IDW_DOCKBAR_LEFT;
        floating->m_rectMRUDockPos = CRect(1, 2, 300, 400);
        floating->m_dwMRUFloatStyle = 0x2000;
        floating->m_ptMRUFloatPos = CPoint(640, 480);
        floating->m_nMRUWidth = 0x7FFF;
    }
    s.m_arrBarInfo.Add(floating);
    return StoreArchive([&](CArchive& ar) { s.Serialize(ar); });
}

Verdict RunDockState(const Bytes& input)
{
    return LoadSaveLoad<CDockState>(
        input, [](CDockState& s, CArchive& ar) {
            s.Serialize(ar);
            // What a loaded state hands to the frame must be sound.
            for (INT_PTR i = 0; i < s.m_arrBarInfo.GetSize(); ++i) {
                const CControlBarInfo* p = static_cast<CControlBarInfo*>(s.m_arrBarInfo[i]);
                if (p == nullptr || p->m_nBarID == 0 || p->m_nBarID > 0xFFFF || p->m_arrBarID.GetSize() > 1024)
                    AfxThrowNotSupportedException();  // reported as a fault
            }
        },
        [](CDockState& s, CArchive& ar) { s.Serialize(ar); });
}

Target DockStateTarget()
{
    Target t;
    t.name = "dockstate";
    t.seeds = {StoreState(2, true), StoreState(2, false), StoreState(1, false)};
    t.run = RunDockState;
    return t;
}
}  // namespace

TEST(FuzzDockState, SeedsSaveToTheirOwnBytes)
{
    const Target t = DockStateTarget();
    ExpectSeedsSaveAsWritten(t, 0, 2);
    // Version 1 comes back as version 2: the screen size is added.
    const Verdict v = CheckOne(t, t.seeds[2]);
    ASSERT_EQ(Outcome::Loaded, v.outcome) << v.detail;
    EXPECT_EQ(2, v.saved[0]);
}

TEST(FuzzDockState, MutatedStreams)
{
    RunFromEnvironment(DockStateTarget(), 4000);
}
