// The theme switcher and the Visual Studio looks: of the three, its tool-bar resources offer
// Visual Studio 2010, which a click installs with its own palette; the 2005 and 2008 looks
// have no entry there (their classes stay reachable by name).
#include "toolbar_util.h"

#include <CExtThemeSwitcherToolControlBar.h>
#include <ExtResourceManager.h>

#include <gtest/gtest.h>

#include "PaintManagerScope.h"

#include <string>

namespace {

using tbtest::PumpUntil;

// Puts a switcher bar into a real frame window so that a test can look for its buttons and click
// them. gtest runs TearDown even when an ASSERT ends SetUp early, so the clean-up has to cope with
// a half-built fixture.
class StudioThemeSwitcherTest : public ::testing::Test
{
protected:
    tbtest::CCommandFrame m_frame;
    CExtThemeSwitcherToolControlBar m_bar;
    tbtest::ToolBarStateScope m_scope;
    PaintManagerScope m_pmScope;
    CString m_sFrameProfile;

    void SetUp() override
    {
        // Each test starts from the plain CExtPaintManager, so a Studio 2010 manager found after
        // the click can only have come from the click.
        g_PaintManagerHolder.InstallPaintManagerClass(RUNTIME_CLASS(CExtPaintManager));
        ASSERT_TRUE(m_frame.CreateFrame(900, 300));
        // The object's address keeps the profile name apart from that of any other fixture alive
        // at the same time. It is a member because TearDown deletes the profile under the same
        // name.
        m_sFrameProfile.Format("StudioThemeFrame%p", static_cast<void*>(this));
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(m_sFrameProfile, m_frame.GetSafeHwnd()));
        ASSERT_TRUE(m_frame.AddBar(m_bar, "Darstellung", 0xE810,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS));
        m_frame.DockControlBar(&m_bar, AFX_IDW_DOCKBAR_TOP);
        // The test goes on only once the bar has hooked the frame; a bar that never does so ends
        // SetUp here.
        ASSERT_TRUE(PumpUntil([this] { return m_bar.IsHookedWindow(m_frame.GetSafeHwnd()); }));
        ASSERT_TRUE(m_bar.InitThemeList(0, 1));
        // The click test takes its target point from a button rectangle, so the layout is done
        // before any test body runs.
        m_frame.LayoutNow();
    }
    void TearDown() override
    {
        // There is no window when SetUp failed before or in CreateFrame.
        if (m_frame.GetSafeHwnd() != nullptr)
            m_frame.DestroyWindow();
        g_CmdManager->DeleteProfile(m_sFrameProfile, true);
    }
    // The bar's button of a theme id, -1 when the bar has none.
    int ButtonOfTheme(UINT nThemeID)
    {
        // Separators are passed over before their id is asked for a theme. The first match wins.
        for (int i = 0; i < m_bar.GetButtonsCount(); ++i)
            if (!m_bar.GetButton(i)->IsSeparator()
                && m_bar.GetThemeForCommand(m_bar.GetButtonID(i)) == nThemeID)
                return i;
        return -1;
    }
};

} // namespace

TEST_F(StudioThemeSwitcherTest, OffersVisualStudio2010AndAClickInstallsIt)
{
    EXPECT_EQ(-1, ButtonOfTheme(29754));
    EXPECT_EQ(-1, ButtonOfTheme(29755));
    const int nButton = ButtonOfTheme(29768);
    // The index is used for the command, the rectangle and the check state below, so -1 must stop
    // the test here.
    ASSERT_GE(nButton, 0);
    CExtCmdItem* pItem = g_CmdManager->FindCommand(m_bar.GetProfileName(), m_bar.GetButtonID(nButton));
    ASSERT_NE(nullptr, pItem);
    EXPECT_STREQ("Visual Studio 2010", static_cast<LPCTSTR>(pItem->m_sTipTool));

    const CPoint pt = m_bar.GetButtonRect(nButton).CenterPoint();
    // Both messages are sent, not posted, so the click has been handled when the second call
    // returns. MK_LBUTTON goes only with the press, because on release the button is already up.
    m_bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    CExtPaintManager* pInstalled = g_PaintManagerHolder.GetCurrentPaintManager();
    ASSERT_NE(nullptr, pInstalled);
    EXPECT_STREQ("CExtPaintManagerStudio2010", pInstalled->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(29768u, pInstalled->GetThemeNameResId());
    HDC hScreen = ::GetDC(nullptr);
    const int nBits = ::GetDeviceCaps(hScreen, BITSPIXEL);
    ::ReleaseDC(nullptr, hScreen);
    // Exact colours are compared only above 8 bits per pixel; a palette display leaves just the
    // class and the theme id checked.
    if (nBits > 8) {
        // The look's face colour once the holder has built its table.
        EXPECT_EQ(RGB(216, 222, 230), pInstalled->LookupColor(1000));
        EXPECT_EQ(RGB(27, 41, 62), pInstalled->LookupColor(1015));
    }
    // The check mark is read after an update pass requested directly, so the test needs no idle
    // loop.
    m_bar.OnUpdateCmdUI(&m_frame, FALSE);
    EXPECT_NE(0u, m_bar.GetButtonStyle(nButton) & TBBS_CHECKED);
}

namespace {

// Hands the switcher the test's tool bar (31990) in place of its own three.
class StudioOfferingResources : public CExtResourceManager
{
public:
    HINSTANCE FindResourceHandle(LPCTSTR strType, LPCTSTR strName, WORD* pwLangIdOut,
                                 HRSRC* phRsrcOut) override
    {
        // LOWORD means something only for an integer resource. For a string name it would be part
        // of a pointer, so IS_INTRESOURCE is tested first for the type and the name alike.
        if (IS_INTRESOURCE(strType) && LOWORD(reinterpret_cast<UINT_PTR>(strType)) == 241
            && IS_INTRESOURCE(strName)) {
            const UINT nID = LOWORD(reinterpret_cast<UINT_PTR>(strName));
            // Only requests of type 241 for ids in this range are redirected; the same ids under
            // another type go on with their own name.
            if (nID >= CExtThemeSwitcherToolControlBar::IDR_THEME_SWITCHER_16
                && nID <= CExtThemeSwitcherToolControlBar::IDR_THEME_SWITCHER_32)
                strName = MAKEINTRESOURCEA(31990);
        }
        return CExtResourceManager::FindResourceHandle(strType, strName, pwLangIdOut, phRsrcOut);
    }
};

class StudioThemeNamesTest : public StudioThemeSwitcherTest
{
protected:
    void SetUp() override
    {
        // Installed before the base SetUp, because the bar is created and filled there and must
        // already meet the replaced resources.
        g_ResourceManager.InstallResourceManager(new StudioOfferingResources);
        StudioThemeSwitcherTest::SetUp();
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the frame window is destroyed while the replacement is still
        // installed.
        StudioThemeSwitcherTest::TearDown();
        g_ResourceManager.InstallResourceManager(nullptr);
    }
};

} // namespace

// The string table names neither the 2005 nor the 2008 look; a switcher that offers them
// names them itself. The 2010 look keeps its string.
TEST_F(StudioThemeNamesTest, LooksWithoutAStringAreNamedByTheSwitcher)
{
    char szText[64] = "";
    // Checks the precondition: LoadStringA returns 0 for a missing string, so the names expected
    // below cannot come from this module's string table.
    EXPECT_EQ(0, ::LoadStringA(::GetModuleHandleA(nullptr), 29754, szText, sizeof(szText)));
    EXPECT_EQ(0, ::LoadStringA(::GetModuleHandleA(nullptr), 29755, szText, sizeof(szText)));
    const struct { UINT nTheme; const char* szName; const char* szClass; } rows[] = {
        {29754, "Visual Studio 2005", "CExtPaintManagerStudio2005"},
        {29755, "Visual Studio 2008", "CExtPaintManagerStudio2008"},
        {29768, "Visual Studio 2010", "CExtPaintManagerStudio2010"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.szName);
        const int nButton = ButtonOfTheme(r.nTheme);
        ASSERT_GE(nButton, 0);
        CExtCmdItem* pItem = g_CmdManager->FindCommand(m_bar.GetProfileName(), m_bar.GetButtonID(nButton));
        ASSERT_NE(nullptr, pItem);
        EXPECT_STREQ(r.szName, static_cast<LPCTSTR>(pItem->m_sTipTool));
        EXPECT_STREQ(r.szName, static_cast<LPCTSTR>(pItem->m_sMenuText));
        // A static lookup by theme id that needs no bar, so it also covers looks a bar does not
        // offer.
        CRuntimeClass* pClass = CExtThemeSwitcherToolControlBar::FindThemeClass(r.nTheme);
        ASSERT_NE(nullptr, pClass);
        EXPECT_STREQ(r.szClass, pClass->m_lpszClassName);
    }
}
