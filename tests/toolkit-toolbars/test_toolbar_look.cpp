// The tool bar's look: buttons, separator and chevron drawn through the current theme,
// read back from the screen; a screenshot per theme goes into the build folder.
#include "toolbar_util.h"
#include "PaintManagerScope.h"

#include <fstream>
#include <set>
#include <string>

using namespace tbtest;

namespace {

class ToolBarLook : public ToolBarFixture
{
};

} // namespace

TEST_F(ToolBarLook, ButtonsSeparatorAndChevronShowInEveryClassicTheme)
{
    AddCommand(0x8501, "Neu");
    AddCommand(0x8502, "\xD6" "ffnen");
    AddCommand(0x8503, "Speichern");
    AddCommand(0x8504, "Messen");
    const UINT ids[] = {0x8501, 0x8502, 0, 0x8503, 0x8504};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 5));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 0x8505, "Start");
    ASSERT_TRUE(m_bar.SetButtonMenu(4, menu.Detach(), false, true, false));
    m_bar.GetButton(4)->SetSeparatedDropDown(true);
    ShowDockedTop();
    m_bar.DoRecalcLayout();

    struct Case { CRuntimeClass* pTheme; const char* strName; };
    const Case cases[] = {
        {RUNTIME_CLASS(CExtPaintManager), "classic"},
        {RUNTIME_CLASS(CExtPaintManagerXP), "xp"},
        {RUNTIME_CLASS(CExtPaintManagerOffice2003), "office2003"},
    };
    CRuntimeClass* pOld = g_PaintManagerHolder->GetRuntimeClass();
    for (const Case& c : cases) {
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManagerClass(c.pTheme));
        m_bar.DoRecalcLayout();
        m_bar.SetButtonStyle(1, TBBS_CHECKBOX | TBBS_CHECKED);
        m_bar.GetButton(3)->SetHover(true);
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        int cx = 0, cy = 0;
        const std::vector<COLORREF> px = ScreenPixels(m_bar.GetSafeHwnd(), cx, cy);
        ASSERT_FALSE(px.empty());
        SaveBmp(px, cx, cy, std::string("toolkit_toolbar_") + c.strName + ".bmp");

        auto ColoursIn = [&](const CRect& rc) {
            std::set<COLORREF> s;
            for (int y = std::max(0, int(rc.top)); y < std::min(cy, int(rc.bottom)); ++y)
                for (int x = std::max(0, int(rc.left)); x < std::min(cx, int(rc.right)); ++x)
                    s.insert(px[static_cast<size_t>(y * cx + x)]);
            return s;
        };
        // Each text button shows its caption: more than the face colours in its middle.
        for (int i : {0, 3}) {
            CRect rc = m_bar.GetButtonRect(i);
            rc.DeflateRect(4, 4);
            EXPECT_GE(ColoursIn(rc).size(), 2u) << c.strName << " button " << i;
        }
        // The hovered and the checked button differ from the plain one at their edges.
        const CRect rcPlain = m_bar.GetButtonRect(0);
        const CRect rcHover = m_bar.GetButtonRect(3);
        const COLORREF clrPlainEdge = px[static_cast<size_t>(rcPlain.top * cx + rcPlain.left + 2)];
        const COLORREF clrHoverEdge = px[static_cast<size_t>(rcHover.top * cx + rcHover.left + 2)];
        EXPECT_NE(clrPlainEdge, clrHoverEdge) << c.strName;
        // The split button's arrow sits in its drop-down part at the right end.
        const CRect rcArrow = m_bar.GetButton(4)->RectDropDown();
        EXPECT_EQ(m_bar.GetButtonRect(4).right, rcArrow.right);
        EXPECT_GE(ColoursIn(rcArrow).size(), 2u) << c.strName;
        // The separator draws a line across the bar.
        const CRect rcSep = m_bar.GetButtonRect(2);
        EXPECT_GE(ColoursIn(CRect(rcSep.left, rcSep.top + 4, rcSep.right, rcSep.bottom - 4)).size(), 2u)
            << c.strName;
        m_bar.GetButton(3)->SetHover(false);
    }
    g_PaintManagerHolder.InstallPaintManagerClass(pOld);
}

namespace {

// A look that changes every bar button's size, has a chevron of its own that opens its menu
// in the combined way, and supplies the bars' borders and grippers.
class CHookLook : public CExtPaintManager
{
public:
    void AdjustBarButtonSize(CObject* pButton, SIZE& size) override
    {
        if (dynamic_cast<CExtBarContentExpandButton*>(pButton) == nullptr) {
            size.cx += 5;
            size.cy += 3;
        }
    }
    void GetBarButtonExtraSize(SIZE& size, CObject*, LPARAM) override
    {
        size.cx = 7;
        size.cy = 40;
    }
    bool MeasureToolbarExpandButton(SIZE& size, SIZE, CDC&, bool, CObject*, LPARAM) override
    {
        size.cx = 17;
        size.cy = 23;
        return true;
    }
    bool QueryChevronMenuOption() override { return true; }
    bool QueryBarNcMetrics(RECT& rcBorders, int& nGripperWidth, int& nGripperHeight, CObject*, LPARAM) override
    {
        rcBorders = RECT{3, 4, 5, 6};
        nGripperWidth = 12;
        nGripperHeight = 14;
        return true;
    }
};

} // namespace

// What a look adds to the bars: its hook changes each measured button and its extra size is
// added along the flow (and taken as the least thickness across it); its chevron size and
// menu option replace the bar's own; its borders and gripper sizes are the bar's.
TEST_F(ToolBarLook, TheLooksHooksShapeButtonsChevronAndBorders)
{
    PaintManagerScope scope;
    AddCommand(0x8101, "Eins");
    const UINT ids[] = {0x8101};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
    DockTop();
    CExtBarButton* pButton = m_bar.GetButton(0);
    CExtBarContentExpandButton* pChevron = m_bar.GetContentExpandButton();
    ASSERT_NE(nullptr, pButton);
    ASSERT_NE(nullptr, pChevron);
    CClientDC dc(&m_bar);
    const CSize sizeDefault = m_bar.GetButtonDefaultSize();
    // The base look adds nothing.
    const CSize sizeHorz = pButton->CalculateLayout(dc, sizeDefault, true);
    const CSize sizeVert = pButton->CalculateLayout(dc, sizeDefault, false);
    EXPECT_EQ(CSize(11, sizeDefault.cy), pChevron->CalculateLayout(dc, sizeDefault, true));
    EXPECT_EQ(0u, pChevron->GetTrackPopupFlags() & 0x20);
    EXPECT_FALSE(m_bar.UpdateBarMetrics());

    g_PaintManagerHolder.InstallPaintManager(new CHookLook);
    EXPECT_EQ(CSize(sizeHorz.cx + 5 + 7, std::max<LONG>(sizeHorz.cy + 3, 40)),
              pButton->CalculateLayout(dc, sizeDefault, true));
    EXPECT_EQ(CSize(std::max<LONG>(sizeVert.cx + 5, 7), sizeVert.cy + 3 + 40),
              pButton->CalculateLayout(dc, sizeDefault, false));
    EXPECT_EQ(CSize(17, 23), pChevron->CalculateLayout(dc, sizeDefault, true));
    EXPECT_EQ(0x10020u, pChevron->GetTrackPopupFlags() & 0x10030);
    EXPECT_TRUE(m_bar.UpdateBarMetrics());
    EXPECT_EQ(CRect(3, 4, 5, 6), m_bar.GetBorders());
    EXPECT_EQ(12, m_bar.GetGripperWidth());
    EXPECT_EQ(14, m_bar.GetGripperHeight());
    // The inside of the bar: the borders off each side (the bar's own edges left out).
    const DWORD dwOldStyle = m_bar.m_dwStyle;
    m_bar.m_dwStyle &= ~CBRS_BORDER_ANY;
    CRect rc(0, 0, 200, 40);
    m_bar.CalcInsideRect(rc, TRUE);
    m_bar.m_dwStyle = dwOldStyle;
    EXPECT_EQ(CRect(3, 4, 195, 34), rc);
}
