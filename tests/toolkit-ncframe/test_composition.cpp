// The composition branches of the skinned frame, reached by injecting the process-wide
// composition switch and recording the desktop-window-manager calls; and the track sizes
// of a window class that brings its own (as the resizable dialog does).
#include "nc_test_util.h"

#include <utility>

namespace {

std::vector<std::pair<DWORD, DWORD>> g_arrAttributes;   // attribute, value
std::vector<MARGINS> g_arrMargins;
BOOL g_bComposition = TRUE;

HRESULT WINAPI FakeIsCompositionEnabled(BOOL* pEnabled)
{
    *pEnabled = g_bComposition;
    return S_OK;
}

HRESULT WINAPI FakeSetWindowAttribute(HWND, DWORD dwAttribute, const void* pValue, DWORD dwSize)
{
    DWORD dwValue = 0;
    if (pValue != nullptr && dwSize >= sizeof(DWORD))
        dwValue = *static_cast<const DWORD*>(pValue);
    g_arrAttributes.emplace_back(dwAttribute, dwValue);
    return S_OK;
}

HRESULT WINAPI FakeExtendFrame(HWND, const MARGINS* pMargins)
{
    if (pMargins != nullptr)
        g_arrMargins.push_back(*pMargins);
    return S_OK;
}

class NcCompositionTest : public NcFrameTest
{
protected:
    void SetUp() override
    {
        NcFrameTest::SetUp();
        CExtDWM& dwm = g_PaintManagerHolder.m_DWM;
        m_bSwitch = g_bDwmCompositionOff;
        m_hModule = dwm.m_hModule;
        for (int i = 0; i < CExtDWM::DWM_ENTRY_COUNT; ++i)
            m_arrEntries[i] = dwm.m_arrEntries[i];
        if (dwm.m_hModule == nullptr)
            dwm.m_hModule = ::GetModuleHandleA(nullptr);
        dwm.m_arrEntries[CExtDWM::DWM_DwmIsCompositionEnabled] =
            reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FakeIsCompositionEnabled));
        dwm.m_arrEntries[CExtDWM::DWM_DwmSetWindowAttribute] =
            reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FakeSetWindowAttribute));
        dwm.m_arrEntries[CExtDWM::DWM_DwmExtendFrameIntoClientArea] =
            reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&FakeExtendFrame));
        g_arrAttributes.clear();
        g_arrMargins.clear();
        g_bComposition = TRUE;
    }
    void TearDown() override
    {
        CExtDWM& dwm = g_PaintManagerHolder.m_DWM;
        g_bDwmCompositionOff = m_bSwitch;
        dwm.m_hModule = m_hModule;
        for (int i = 0; i < CExtDWM::DWM_ENTRY_COUNT; ++i)
            dwm.m_arrEntries[i] = m_arrEntries[i];
        NcFrameTest::TearDown();
    }
    bool m_bSwitch = true;
    HMODULE m_hModule = nullptr;
    FARPROC m_arrEntries[CExtDWM::DWM_ENTRY_COUNT] = {};
};

// A window class with its own track sizes.
class CTrackSizeHost : public CNcHostWnd
{
public:
    BOOL ApplyTrackSizes(MINMAXINFO* pMMI)
    {
        ++m_nApplied;
        pMMI->ptMinTrackSize.x = 350;
        pMMI->ptMinTrackSize.y = 250;
        return TRUE;
    }
    int m_nApplied = 0;
};

} // namespace

TEST_F(NcCompositionTest, SwitchOnKeepsEveryCompositionBranchInactive)
{
    g_bDwmCompositionOff = true;
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    EXPECT_FALSE(wnd.IsDwmCaptionMode());
    EXPECT_FALSE(wnd.IsDwmFrameActive());
    EXPECT_TRUE(g_arrAttributes.empty());
    // The non-client size calculation still resets the frame extension to zero margins.
    ASSERT_FALSE(g_arrMargins.empty());
    for (const MARGINS& m : g_arrMargins)
        EXPECT_EQ(m.cxLeftWidth | m.cxRightWidth | m.cyTopHeight | m.cyBottomHeight, 0);
    wnd.DestroyWindow();
}

TEST_F(NcCompositionTest, InjectedCompositionSetsTheRenderingAttributesAndDropsTheRegion)
{
    g_bDwmCompositionOff = false;
    CNcTestFrame wnd;
    ASSERT_TRUE(CreateNcTestFrame(wnd, 100, 100, 400, 300));
    PumpPending();
    EXPECT_TRUE(wnd.IsDwmCaptionMode());
    // WM_CREATE asked for non-client rendering by policy 2 and allowed non-client paint.
    const std::vector<std::pair<DWORD, DWORD>> expected = { { 2u, 2u }, { 4u, 1u } };
    ASSERT_GE(g_arrAttributes.size(), 2u);
    const std::vector<std::pair<DWORD, DWORD>> first(g_arrAttributes.begin(),
                                                     g_arrAttributes.begin() + 2);
    EXPECT_EQ(first, expected);
    // A region set earlier is removed in composition mode.
    ::SetWindowRgn(wnd.m_hWnd, ::CreateRectRgn(0, 0, 100, 100), FALSE);
    wnd.SetupNcRegion(nullptr);
    RECT rcBox;
    EXPECT_EQ(::GetWindowRgnBox(wnd.m_hWnd, &rcBox), ERROR);
    // Composition mode: no custom maximizing, and the system computes window rectangles.
    EXPECT_FALSE(wnd.UsesCustomMaximize());
    RECT rc = { 0, 0, 200, 100 }, rcSystem = { 0, 0, 200, 100 };
    wnd.CalcWindowRect(&rc, 1);
    ::AdjustWindowRectEx(&rcSystem, static_cast<DWORD>(::GetWindowLongA(wnd.m_hWnd, GWL_STYLE)),
                         FALSE, static_cast<DWORD>(::GetWindowLongA(wnd.m_hWnd, GWL_EXSTYLE)));
    EXPECT_EQ(RectText(rc), RectText(rcSystem));
    // With the option for the composition caption cleared the frame skins as usual.
    wnd.ModifyNcOptions(0x02, 0);
    EXPECT_FALSE(wnd.IsDwmCaptionMode());
    rc = { 0, 0, 200, 100 };
    wnd.CalcWindowRect(&rc, 1);
    const int L = ::GetSystemMetrics(SM_CXFRAME), T = ::GetSystemMetrics(SM_CYFRAME);
    EXPECT_EQ(RectText(rc),
              RectText(RECT{ -L, -T - ::GetSystemMetrics(SM_CYCAPTION), 200 + L, 100 + T }));
    wnd.DestroyWindow();
}

TEST_F(NcCompositionTest, ChildWindowsNeverTakeTheCompositionCaption)
{
    g_bDwmCompositionOff = false;
    CNcTestFrame parent, child;
    ASSERT_TRUE(CreateNcTestFrame(parent, 100, 100, 500, 400));
    ASSERT_TRUE(child.CreateEx(0, NcTestWindowClass(), "child",
                               WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 10,
                               10, 200, 150, parent.m_hWnd, nullptr) != FALSE);
    PumpPending();
    EXPECT_TRUE(parent.IsDwmCaptionMode());
    EXPECT_FALSE(child.IsDwmCaptionMode());
    EXPECT_EQ(child.GetNcOptions() & 0x02, 0);
    // A child keeps its own moving and sizing loops; a top-level window starts without.
    EXPECT_EQ(child.GetNcOptions() & 0x0C, g_PaintManagerHolder.IsWin7OrLater() ? 0x04 : 0x0C);
    EXPECT_EQ(parent.GetNcOptions() & 0x0C, 0);
    child.DestroyWindow();
    parent.DestroyWindow();
}

TEST_F(NcCompositionTest, OwnTrackSizesApplyWhileTheMaximisedSizeFollowsTheWorkArea)
{
    g_bDwmCompositionOff = true;
    CExtNCW<CTrackSizeHost> wnd;
    ASSERT_TRUE(wnd.CreateEx(0, NcTestWindowClass(), "dialog", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             100, 100, 400, 300, nullptr, nullptr) != FALSE);
    PumpPending();
    MINMAXINFO mmi;
    ::ZeroMemory(&mmi, sizeof(mmi));
    const int nApplied = wnd.m_nApplied;
    ::SendMessageA(wnd.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(wnd.m_nApplied, nApplied + 1);
    EXPECT_EQ(mmi.ptMinTrackSize.x, 350);
    EXPECT_EQ(mmi.ptMinTrackSize.y, 250);
    RECT rcMonitor, rcWork;
    ExtNcFrameMonitorArea(WindowRectOf(wnd.m_hWnd), rcMonitor, rcWork);
    EXPECT_EQ(mmi.ptMaxSize.x, rcWork.right - rcWork.left);
    EXPECT_EQ(mmi.ptMaxPosition.x, 0);
    EXPECT_EQ(mmi.ptMaxPosition.y, 0);
    // The cache holds what the frame answered; the host's own procedure never saw it.
    EXPECT_EQ(wnd.GetSizeLimitCache().ptMinTrackSize.x, 350);
    EXPECT_EQ(wnd.Count(WM_GETMINMAXINFO), 0);
    wnd.DestroyWindow();
}
