// Layouts across restores: floating windows saved off the screen, or on a larger screen,
// come back on the screen at their size; a frame saved maximised or minimised comes back
// maximised or normal with its normal rectangle.
#include "BarStateLayoutFrame.h"

#include "CExtMiniDockFrameWnd.h"

#include <framework/file.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

const UINT kTopLayoutRestore = AFX_IDW_DOCKBAR_TOP;
const UINT kLeftLayoutRestore = AFX_IDW_DOCKBAR_LEFT;

std::string Text(const CRect& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + " " + std::to_string(rc.Width()) + "x"
        + std::to_string(rc.Height()) + ")";
}
std::string Text(const CSize& s) { return std::to_string(s.cx) + "x" + std::to_string(s.cy); }

CRect ScreenLayoutRestore(HWND hWnd)
{
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

bool LoadBytesLayoutRestore(CFrameWnd& frame, const std::vector<BYTE>& bytes, LPWINDOWPLACEMENT pWp = nullptr)
{
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    return CExtControlBar::SerializeBarState(ar, &frame, pWp);
}

// The floating frames of the frame's bars, by the name of the bar they hold.
std::map<std::string, HWND> FloatingFrames(CFrameWnd& frame)
{
    std::map<std::string, HWND> arr;
    for (CControlBar* pBar : frame.GetControlBarList()) {
        CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, pBar);
        if (pExt == nullptr || pExt->GetSafeHwnd() == nullptr || !pExt->IsFloating())
            continue;
        CFrameWnd* pMini = pExt->GetParentFrame();
        if (pMini == nullptr || !pMini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
            continue;
        char text[64] = "";
        ::GetWindowTextA(pExt->GetSafeHwnd(), text, sizeof(text));
        std::string name = text;
        if (DYNAMIC_DOWNCAST(CExtDynTabControlBar, pExt) != nullptr)
            name = "tabs";
        arr[name] = pMini->GetSafeHwnd();
    }
    return arr;
}

CRect WorkArea(HWND hWnd)
{
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoA(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    return CRect(mi.rcWork);
}

bool Inside(const CRect& rcInner, const CRect& rcOuter)
{
    CRect rc;
    return rc.IntersectRect(rcInner, rcOuter) && rc == rcInner;
}

} // namespace

TEST(LayoutRestore, FloatingWindowsSavedRightOfTheScreenComeBackOnItAtTheirSize)
{
    BarStateLayoutFrame l;
    ASSERT_TRUE(l.Create());
    ASSERT_TRUE(l.Arrange());
    ASSERT_EQ(1280, ::GetSystemMetrics(SM_CXSCREEN));
    // The tab container A|B|C floats too.
    CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, l.a.GetTabContainer());
    ASSERT_NE(nullptr, pTabs);
    pTabs->FloatBar(200, 150);
    l.frame.RecalcLayout();
    PumpPending();
    std::map<std::string, HWND> frames = FloatingFrames(l.frame);
    ASSERT_EQ(1u, frames.count("F"));
    ASSERT_EQ(1u, frames.count("tabs"));
    // Both stand at x = 3000 (on a monitor that is gone) when the layout is saved.
    std::map<std::string, CSize> sizes;
    int y = 100;
    for (const auto& it : frames) {
        const CRect rc = ScreenLayoutRestore(it.second);
        sizes[it.first] = rc.Size();
        ::SetWindowPos(it.second, nullptr, 3000, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        y += 300;
    }
    const std::vector<BYTE> bytes = SaveBarStateBytes(l.frame);
    ASSERT_TRUE(LoadBytesLayoutRestore(l.frame, bytes));
    PumpPending();
    frames = FloatingFrames(l.frame);
    ASSERT_EQ(2u, frames.size());
    for (const auto& it : frames) {
        const CRect rc = ScreenLayoutRestore(it.second);
        EXPECT_TRUE(Inside(rc, WorkArea(it.second))) << it.first << " " << Text(rc);
        EXPECT_EQ(sizes[it.first], rc.Size()) << it.first;
        EXPECT_TRUE(::IsWindowVisible(it.second) || HasVisibleStyle(it.second)) << it.first;
    }
}

TEST(LayoutRestore, ALayoutSavedOnALargerScreenLoadsWithEveryFloatingWindowOnTheScreen)
{
    BarStateLayoutFrame l;
    ASSERT_TRUE(l.Create());
    ASSERT_TRUE(l.Arrange());
    CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, l.a.GetTabContainer());
    ASSERT_NE(nullptr, pTabs);
    pTabs->FloatBar(200, 150);
    l.frame.RecalcLayout();
    PumpPending();
    std::map<std::string, CSize> sizes;
    for (const auto& it : FloatingFrames(l.frame))
        sizes[it.first] = ScreenLayoutRestore(it.second).Size();
    ASSERT_EQ(2u, sizes.size());
    // What a 2560 x 1440 screen saved: the floating windows at its lower right.
    std::vector<BYTE> bytes = WriteChangedSiteBytes(l.frame, [&](CExtControlBar::InternalDockStateSite& site) {
        for (auto& item : site.m_arrOuterItems)
            if ((item.m_nFlags & 0x01) != 0)
                item.m_ptFloatPos = CPoint(2200, 1250);
        for (int i = 0; i < site.m_pDockState->m_arrBarInfo.GetSize(); ++i) {
            CControlBarInfo* p = static_cast<CControlBarInfo*>(site.m_pDockState->m_arrBarInfo[i]);
            if (p->m_bFloating)
                p->m_pointPos = CPoint(2200, 1250);
            p->m_ptMRUFloatPos = CPoint(2200, 1250);
        }
        for (auto& pRecord : site.m_arrBarStates)
            if ((pRecord->m_dwRecordFlags & CExtControlBar::InternalDockStateBar::kFloatingContainer) != 0)
                pRecord->m_rcFloatingFrame.OffsetRect(2300 - pRecord->m_rcFloatingFrame.left,
                                                      1300 - pRecord->m_rcFloatingFrame.top);
    });
    // The screen size the dock state keeps: after the placement text, the version (2) and
    // then width and height.
    const size_t kPlacementOffset = 4 + 16 + 1 + 39 + 4 + 4 + 16;
    const size_t nScreenOffset = kPlacementOffset + 1 + bytes[kPlacementOffset] + 4;
    DWORD nVersion = 0, cx = 0, cy = 0;
    memcpy(&nVersion, bytes.data() + nScreenOffset - 4, 4);
    memcpy(&cx, bytes.data() + nScreenOffset, 4);
    memcpy(&cy, bytes.data() + nScreenOffset + 4, 4);
    ASSERT_EQ(2u, nVersion);
    ASSERT_EQ(1280u, cx);
    ASSERT_EQ(1024u, cy);
    const DWORD cxOld = 2560, cyOld = 1440;
    memcpy(bytes.data() + nScreenOffset, &cxOld, 4);
    memcpy(bytes.data() + nScreenOffset + 4, &cyOld, 4);

    ASSERT_TRUE(LoadBytesLayoutRestore(l.frame, bytes));
    PumpPending();
    const std::map<std::string, HWND> frames = FloatingFrames(l.frame);
    ASSERT_EQ(2u, frames.size());
    for (const auto& it : frames) {
        const CRect rc = ScreenLayoutRestore(it.second);
        EXPECT_TRUE(Inside(rc, WorkArea(it.second))) << it.first << " " << Text(rc);
        EXPECT_EQ(sizes[it.first], rc.Size()) << it.first;
    }
}

// The frame's placement: the normal rectangle and the show command the stream brings back,
// and the frame as the program then shows it with that placement.
class FramePlacementRestore : public ::testing::TestWithParam<int>
{
};

TEST_P(FramePlacementRestore, ComesBackWithItsNormalRectangle)
{
    const int nSaved = GetParam();
    BarStateLayoutFrame l;
    ASSERT_TRUE(l.Create());
    const HWND hFrame = l.frame.GetSafeHwnd();
    const CRect rcNormal(60, 50, 60 + 820, 50 + 610);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof(wp);
    ASSERT_TRUE(::GetWindowPlacement(hFrame, &wp));
    wp.rcNormalPosition = rcNormal;
    wp.showCmd = SW_SHOWNORMAL;
    ASSERT_TRUE(::SetWindowPlacement(hFrame, &wp));
    ::ShowWindow(hFrame, nSaved);
    PumpPending();
    ASSERT_EQ(nSaved == SW_MAXIMIZE, ::IsZoomed(hFrame) != FALSE);
    ASSERT_EQ(nSaved == SW_MINIMIZE, ::IsIconic(hFrame) != FALSE);
    const std::vector<BYTE> bytes = SaveBarStateBytes(l.frame);

    // Elsewhere and normal when the layout is loaded.
    ::ShowWindow(hFrame, SW_RESTORE);
    ::SetWindowPos(hFrame, nullptr, 200, 180, 500, 400, SWP_NOZORDER | SWP_NOACTIVATE);
    WINDOWPLACEMENT wpLoaded{};
    wpLoaded.length = sizeof(wpLoaded);
    ASSERT_TRUE(LoadBytesLayoutRestore(l.frame, bytes, &wpLoaded));
    EXPECT_EQ(rcNormal, CRect(wpLoaded.rcNormalPosition));
    const UINT nExpectedShow = nSaved == SW_MAXIMIZE ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
    EXPECT_EQ(nExpectedShow, wpLoaded.showCmd);
    // A frame that comes back maximised already takes the work area; a normal one its rectangle.
    EXPECT_EQ(nSaved == SW_MAXIMIZE ? WorkArea(hFrame) : rcNormal, ScreenLayoutRestore(hFrame));
    // Shown with that placement.
    ASSERT_TRUE(::SetWindowPlacement(hFrame, &wpLoaded));
    PumpPending();
    EXPECT_EQ(nSaved == SW_MAXIMIZE, ::IsZoomed(hFrame) != FALSE);
    EXPECT_FALSE(::IsIconic(hFrame));
    WINDOWPLACEMENT wpNow{};
    wpNow.length = sizeof(wpNow);
    ASSERT_TRUE(::GetWindowPlacement(hFrame, &wpNow));
    EXPECT_EQ(rcNormal, CRect(wpNow.rcNormalPosition));
    if (nSaved != SW_MAXIMIZE) {
        EXPECT_EQ(rcNormal, ScreenLayoutRestore(hFrame));
    }
    ::ShowWindow(hFrame, SW_HIDE);
}

INSTANTIATE_TEST_SUITE_P(Saved, FramePlacementRestore, ::testing::Values(SW_MAXIMIZE, SW_MINIMIZE, SW_SHOWNORMAL),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SW_MAXIMIZE   ? "Maximised"
                                                    : info.param == SW_MINIMIZE ? "Minimised"
                                                                                : "Normal");
                         });

namespace {

// Each resizable bar's screen rectangle and its kept docked sizes, by name.
std::string DockedSizes(BarStateLayoutFrame& l)
{
    std::string s;
    CExtControlBar* bars[] = {&l.a, &l.b, &l.c, &l.d, &l.e, &l.f};
    for (CExtControlBar* pBar : bars) {
        char text[16] = "?";
        ::GetWindowTextA(pBar->GetSafeHwnd(), text, sizeof(text));
        s += std::string(text) + " " + Text(ScreenLayoutRestore(pBar->GetSafeHwnd())) + " h" + Text(pBar->m_sizeDockedH) + " v"
            + Text(pBar->m_sizeDockedV) + "; ";
    }
    return s;
}

} // namespace

// One bar is undocked ten times as a drop into the open does it (its length goes to its
// neighbour) and docked back below the bar above it as a drop on that bar's lower side does
// (half of that bar's place): every bar, the neighbours above, beside and across included,
// comes back to where it was at its size.
TEST(LayoutRestore, TenDockUndockCyclesOfOneBarRestoreEveryNeighboursSize)
{
    BarStateLayoutFrame l;
    ASSERT_TRUE(l.Create());
    ::SetWindowPos(l.frame.GetSafeHwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A above B at the left (each half of the column), C at the right, D, E and F in the top row.
    ASSERT_TRUE(l.a.DockAtSide(kLeftLayoutRestore, false));
    ASSERT_TRUE(l.a.DockBesideBar(&l.b, AFX_IDW_DOCKBAR_BOTTOM, 50));
    ASSERT_TRUE(l.c.DockAtSide(AFX_IDW_DOCKBAR_RIGHT, false));
    l.frame.RecalcLayout();
    PumpPending();
    const CRect rcA = ScreenLayoutRestore(l.a.GetSafeHwnd()), rcB = ScreenLayoutRestore(l.b.GetSafeHwnd());
    ASSERT_EQ(rcA.left, rcB.left);
    ASSERT_LT(rcA.top, rcB.top) << "B below A";
    ASSERT_LE(std::abs(rcA.Height() - rcB.Height()), 1) << "B has half of the column";
    const std::string strBefore = DockedSizes(l);
    for (int n = 1; n <= 10; ++n) {
        CExtControlBar::InternalDraggingState_t stFloat;
        stFloat.Reset(false);
        stFloat.m_nCode = 0;
        stFloat.m_pBar = &l.b;
        stFloat.m_rc = CRect(CPoint(500, 400), CSize(220, 180));
        ASSERT_TRUE(l.b.DockToTarget(stFloat, false)) << "cycle " << n;
        l.frame.RecalcLayout();
        PumpPending();
        ASSERT_TRUE(l.b.IsFloating()) << "cycle " << n;
        CExtControlBar::InternalDraggingState_t stBack;
        stBack.Reset(false);
        stBack.m_nCode = 2;   // beside the target, on its lower side
        stBack.m_pBar = &l.b;
        stBack.SetTarget(&l.a);
        stBack.m_rc = ScreenLayoutRestore(l.a.GetSafeHwnd());
        ASSERT_TRUE(l.b.DockToTarget(stBack, false)) << "cycle " << n;
        l.frame.RecalcLayout();
        PumpPending();
        ASSERT_FALSE(l.b.IsFloating()) << "cycle " << n;
        EXPECT_EQ(strBefore, DockedSizes(l)) << "cycle " << n;
        if (::testing::Test::HasFailure())
            break;
    }
}

// The application's two integers of a bar go into its record and come back with a load; the
// drag loop's own pair is neither saved nor touched by the load.
TEST(LayoutRestore, TheApplicationsTwoIntegersOfABarComeBackWithTheLayout)
{
    BarStateLayoutFrame l;
    ASSERT_TRUE(l.Create());
    ASSERT_TRUE(l.Arrange());
    l.d.m_nAppValue1 = 0x1234;
    l.d.m_nAppValue2 = -7;
    l.d.m_nDragValue1 = 0x5150;
    l.d.m_nDragValue2 = 0x6160;
    const std::vector<BYTE> bytes = SaveBarStateBytes(l.frame);
    auto holds = [&bytes](DWORD a, DWORD b) {
        const BYTE pair[8] = {BYTE(a), BYTE(a >> 8), BYTE(a >> 16), BYTE(a >> 24),
                              BYTE(b), BYTE(b >> 8), BYTE(b >> 16), BYTE(b >> 24)};
        return std::search(bytes.begin(), bytes.end(), pair, pair + 8) != bytes.end();
    };
    EXPECT_TRUE(holds(0x1234, DWORD(-7)));
    EXPECT_FALSE(holds(0x5150, 0x6160));
    l.d.m_nAppValue1 = l.d.m_nAppValue2 = 0;
    l.d.m_nDragValue1 = 1;
    l.d.m_nDragValue2 = 2;
    ASSERT_TRUE(LoadBytesLayoutRestore(l.frame, bytes));
    PumpPending();
    EXPECT_EQ(0x1234, l.d.m_nAppValue1);
    EXPECT_EQ(-7, l.d.m_nAppValue2);
    EXPECT_EQ(1, l.d.m_nDragValue1);
    EXPECT_EQ(2, l.d.m_nDragValue2);
}
