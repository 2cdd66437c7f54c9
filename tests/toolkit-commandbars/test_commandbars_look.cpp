// The command bars together in a shown frame: menu bar, theme switcher and status bar, read
// back from the screen in two looks; a screenshot per look goes into the build folder
// (toolkit_commandbars_<look>.bmp).
#include "menubar_util.h"

#include <CExtStatusControlBar.h>
#include <CExtThemeSwitcherToolControlBar.h>

#include "PaintManagerScope.h"

#include <set>
#include <string>
#include <vector>

namespace {

// Pane numbers follow this order: SetUp puts text into panes 0 and 1, and the test reads pane 2
// (59138). The count given to SetIndicatorsEx has to match the entries here.
const UINT kIndicatorsCommandbarsLook[] = {0, 59137, 59138, 59139};

class CommandBarsLookTest : public mbtest::MenuBarFixture
{
protected:
    CExtThemeSwitcherToolControlBar m_themes;
    CExtStatusControlBar m_status;
    PaintManagerScope m_pmScope;

    // The base SetUp has to run first, since it creates the frame that both further bars become
    // children of.
    void SetUp() override
    {
        MenuBarFixture::SetUp();
        ASSERT_TRUE(m_frame.AddBar(m_themes, "Darstellung", 0xE810,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS));
        m_frame.DockControlBar(&m_themes, AFX_IDW_DOCKBAR_TOP);
        ASSERT_TRUE(m_status.Create(&m_frame));
        ASSERT_TRUE(m_status.SetIndicatorsEx(kIndicatorsCommandbarsLook, 4));
        m_status.SetPaneText(0, "Bereit");
        m_status.SetPaneTextFormat(1, 37);
        // Messages are pumped until the theme bar reports the frame as hooked; the theme list is
        // filled only after that.
        ASSERT_TRUE(tbtest::PumpUntil([this] { return m_themes.IsHookedWindow(m_frame.GetSafeHwnd()); }));
        ASSERT_TRUE(m_themes.InitThemeList(0, 1));
        m_frame.SetWindowPos(nullptr, 0, 0, 760, 320, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_frame.LayoutNow();
    }
    // Collects the distinct colours inside rc. px holds the picture row by row, cx pixels each:
    // with cx = 760, the point x = 10, y = 2 is element 1530. Right and bottom are exclusive and
    // nothing is clipped, so rc must lie within the picture; an empty rc gives an empty set.
    std::set<COLORREF> ColoursIn(const std::vector<COLORREF>& px, int cx, const CRect& rc)
    {
        std::set<COLORREF> s;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                s.insert(px[static_cast<size_t>(y * cx + x)]);
        return s;
    }
};

TEST_F(CommandBarsLookTest, MenuBarThemeSwitcherAndStatusBarDrawThroughTheLook)
{
    // FromName looks the class up by name at run time and gives null when it is not registered,
    // hence the null check in the loop.
    const struct { const char* strName; CRuntimeClass* pClass; } looks[] = {
        {"classic", RUNTIME_CLASS(CExtPaintManager)},
        {"office2010", CRuntimeClass::FromName("CExtPaintManagerOffice2010_R2_Blue")},
    };
    for (const auto& look : looks) {
        ASSERT_NE(nullptr, look.pClass) << look.strName;
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(look.pClass)) << look.strName;
        m_frame.LayoutNow();
        // RDW_UPDATENOW paints frame and bars before the call returns, so the pixels read below
        // belong to this look.
        m_frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
        tbtest::Pump();
        int cx = 0, cy = 0;
        const std::vector<COLORREF> px = tbtest::ScreenPixels(m_frame.GetSafeHwnd(), cx, cy);
        tbtest::SaveBmp(px, cx, cy, std::string("toolkit_commandbars_") + look.strName + ".bmp");

        // Menu captions: text on the menu buttons.
        for (int i : {0, 1}) {
            // Button rectangles are relative to the bar, so they are mapped to the frame before
            // indexing the picture. Deflating keeps the button's edges from counting as a second
            // colour.
            CRect rc = m_bar.GetButtonRect(i);
            m_bar.MapWindowPoints(&m_frame, &rc);
            rc.DeflateRect(3, 3);
            EXPECT_GE(ColoursIn(px, cx, rc).size(), 2u) << look.strName << " menu button " << i;
        }
        // Theme buttons: each icon shows several colours.
        CRect rcTheme = m_themes.GetButtonRect(0);
        m_themes.MapWindowPoints(&m_frame, &rcTheme);
        rcTheme.DeflateRect(3, 3);
        EXPECT_GE(ColoursIn(px, cx, rcTheme).size(), 3u) << look.strName;
        // Status panes: the indicator text is drawn.
        CRect rcPane = m_status.GetPanePaintRect(2);
        m_status.MapWindowPoints(&m_frame, &rcPane);
        rcPane.DeflateRect(2, 2);
        EXPECT_GE(ColoursIn(px, cx, rcPane).size(), 2u) << look.strName;
    }
}

} // namespace
