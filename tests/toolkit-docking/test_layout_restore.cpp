// Layouts across restores: floating windows saved off the screen, or on a larger screen,
// come back on the screen at their size; a frame saved maximised or minimised comes back
// maximised or normal with its normal rectangle.
#include "BarStateLayoutFrame.h"

#include "CExtMiniDockFrameWnd.h"

#include <framework/file.h>

#include <algorithm>
#include <cstdio>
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

namespace {

// The floating tab container's mini frame in a frame, or null.
HWND TabsFrame(CFrameWnd& frame)
{
    const std::map<std::string, HWND> frames = FloatingFrames(frame);
    const auto it = frames.find("tabs");
    return it != frames.end() ? it->second : nullptr;
}

// Every bit of two window styles that differ, by name where it has one.
std::string StyleDifference(DWORD dwExpected, DWORD dwActual)
{
    static const struct { DWORD bit; const char* name; } names[] = {
        {WS_POPUP, "WS_POPUP"}, {WS_CHILD, "WS_CHILD"}, {WS_MINIMIZE, "WS_MINIMIZE"}, {WS_VISIBLE, "WS_VISIBLE"},
        {WS_DISABLED, "WS_DISABLED"}, {WS_CLIPSIBLINGS, "WS_CLIPSIBLINGS"}, {WS_CLIPCHILDREN, "WS_CLIPCHILDREN"},
        {WS_MAXIMIZE, "WS_MAXIMIZE"}, {WS_BORDER, "WS_BORDER"}, {WS_DLGFRAME, "WS_DLGFRAME"},
        {WS_VSCROLL, "WS_VSCROLL"}, {WS_HSCROLL, "WS_HSCROLL"}, {WS_SYSMENU, "WS_SYSMENU"},
        {WS_THICKFRAME, "WS_THICKFRAME"}, {WS_GROUP, "WS_GROUP"}, {WS_TABSTOP, "WS_TABSTOP"},
        {0x2000, "FWS_SNAPTOBARS"},
    };
    std::string s;
    for (int i = 31; i >= 0; --i) {
        const DWORD bit = DWORD(1) << i;
        if ((dwExpected & bit) == (dwActual & bit))
            continue;
        std::string name;
        for (const auto& n : names)
            if (n.bit == bit)
                name = n.name;
        if (name.empty()) {
            char text[16];
            snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(bit));
            name = text;
        }
        s += name + ((dwExpected & bit) != 0 ? " expected set; " : " expected clear; ");
    }
    return s;
}

} // namespace

// A floating tab container comes back in a fresh frame in a mini frame with the window style
// its frame had: every bit from the saved style except those only the live window can say
// (visible, child, disabled, minimised, maximised). The restore drops snapping to bars, but
// the container is still hidden when it is shown through the frame, and that show of a
// hidden floating bar makes its frame snap to its bars again, whatever was saved.
TEST(LayoutRestore, AFloatingContainersFrameComesBackWithItsSavedStyle)
{
    // Bits no mini frame has of itself: a system menu, a maximise box, class bits 0x0005
    // and snapping to bars, on a clipping pop-up.
    const DWORD kStyle = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MAXIMIZEBOX | 0x2000 | 0x0005;
    // What the restored frame must have: the saved bits above, visible, snapping, and neither
    // a child nor disabled, minimised or maximised whatever the stream says.
    const DWORD kExpected =
        WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU | WS_MAXIMIZEBOX | 0x0005 | WS_VISIBLE | 0x2000;
    const struct {
        const char* name;
        bool bFromStream;   // the style is written into the stream, not set on the saving frame
        DWORD dwSaved;
    } cases[] = {
        {"set on the frame that saves", false, kStyle},
        {"stream with the live-only bits set", true, kStyle | WS_CHILD | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE},
        {"stream without them or snapping", true, kStyle & ~DWORD(0x2000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bytes;
        {
            BarStateLayoutFrame l;
            ASSERT_TRUE(l.Create());
            ASSERT_TRUE(l.Arrange());
            CExtDynTabControlBar* pTabs = DYNAMIC_DOWNCAST(CExtDynTabControlBar, l.a.GetTabContainer());
            ASSERT_NE(nullptr, pTabs);
            pTabs->FloatBar(260, 180);
            l.frame.RecalcLayout();
            PumpPending();
            const HWND hMini = TabsFrame(l.frame);
            ASSERT_NE(nullptr, hMini);
            ASSERT_NE(0u, static_cast<DWORD>(::GetWindowLongA(hMini, GWL_STYLE)) & WS_VISIBLE);
            if (c.bFromStream) {
                int nFloating = 0;
                bytes = WriteChangedSiteBytes(l.frame, [&](CExtControlBar::InternalDockStateSite& site) {
                    for (auto& pRecord : site.m_arrBarStates)
                        if ((pRecord->m_dwRecordFlags & CExtControlBar::InternalDockStateBar::kFloatingContainer) != 0) {
                            pRecord->m_dwFloatingFrameStyle = c.dwSaved;
                            ++nFloating;
                        }
                });
                ASSERT_EQ(1, nFloating);
            } else {
                ::SetWindowLongA(hMini, GWL_STYLE, static_cast<LONG>(c.dwSaved | WS_VISIBLE));
                ASSERT_EQ("", StyleDifference(c.dwSaved | WS_VISIBLE,
                                              static_cast<DWORD>(::GetWindowLongA(hMini, GWL_STYLE))))
                    << "the saving frame takes the style";
                bytes = SaveBarStateBytes(l.frame);
            }
            ASSERT_FALSE(bytes.empty());
        }
        BarStateLayoutFrame fresh;
        ASSERT_TRUE(fresh.Create());
        ASSERT_EQ(nullptr, TabsFrame(fresh.frame));
        ASSERT_TRUE(LoadBytesLayoutRestore(fresh.frame, bytes));
        fresh.frame.RecalcLayout();
        PumpPending();
        const HWND hMini = TabsFrame(fresh.frame);
        ASSERT_NE(nullptr, hMini);
        EXPECT_EQ("", StyleDifference(kExpected, static_cast<DWORD>(::GetWindowLongA(hMini, GWL_STYLE))));
        EXPECT_TRUE(::IsWindowVisible(hMini));
        EXPECT_EQ(::GetDesktopWindow(), ::GetAncestor(hMini, GA_PARENT))
            << "the frame stays a top-level window";
    }
}
