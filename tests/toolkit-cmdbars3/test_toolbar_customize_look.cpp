// What a tool bar shows and does for customize mode: the drop marker at the side of the
// button a dragged command would land beside, the frame of the selected (or dragged) button
// and of the button whose node the site acts on, the room a themed chevron repaints, and the
// row of its own a crowded bar gets when customize mode begins.
#include "toolbar_look_util.h"

#include "CExtCustomizeCmdTreeNode.h"
#include "CExtCustomizeSite.h"
#include "PaintManagerScope.h"

#include <string>
#include <vector>

using namespace tbtest;

namespace {

const COLORREF kBar = RGB(0, 128, 0);
const COLORREF kFace = RGB(255, 255, 255);
const COLORREF kMark = RGB(255, 0, 255);

// The classic look with a green bar, white buttons and the marks' colour (the button text
// colour) in magenta.
class CMarkLook : public TintedManager<CExtPaintManager>
{
public:
    CMarkLook() { m_mapTint = {{COLOR_BTNTEXT, kMark}}; }
    void PaintControlBarClientArea(CDC& dc, const RECT& rc, CObject*, LPARAM) override
    {
        FillColour(dc, rc, kBar);
    }
    void PaintPushButton(CDC& dc, PAINTPUSHBUTTONDATA& data) override
    {
        FillColour(dc, data.m_rcClient, kFace);
    }
};

class ToolBarCustomizeLook : public ToolBarFixture
{
protected:
    PaintManagerScope m_lookScope;
    CExtCustomizeSite m_site;

    void SetUp() override
    {
        ToolBarFixture::SetUp();
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CMarkLook));
    }
    void TearDown() override
    {
        m_bar.SetCustomizeSite(nullptr);
        ToolBarFixture::TearDown();
    }
    // Three buttons of 30 x 22 on the bar docked at the top of the frame on screen.
    void ShowThreeButtons()
    {
        for (UINT nID : {0x8701u, 0x8702u, 0x8703u})
            ASSERT_TRUE(m_bar.InsertButtonObject(-1, new CSizedButton(&m_bar, nID, 30), false));
        ShowDockedTop();
    }
    // The bar's client area as its painting leaves it, as rows of letters: '.' the bar,
    // 'o' a button's face, 'M' the marks.
    std::vector<std::string> Printed()
    {
        return PrintedClient(m_bar).Art({{'.', kBar}, {'o', kFace}, {'M', kMark}});
    }
    // Which of the button edges (and the columns just outside them) carry the mark colour,
    // on the row through the button's middle, as "left outside, left, right, right outside".
    static std::string EdgesAt(const std::vector<std::string>& art, const CRect& rc)
    {
        const std::string& row = art[static_cast<size_t>(rc.CenterPoint().y)];
        std::string s;
        for (int x : {int(rc.left) - 1, int(rc.left), int(rc.right) - 1, int(rc.right)})
            s += (x >= 0 && x < static_cast<int>(row.size())) ? row[static_cast<size_t>(x)] : ' ';
        return s;
    }
    // Whether any pixel of the picture has the mark colour.
    static bool AnyMark(const std::vector<std::string>& art)
    {
        for (const std::string& row : art)
            if (row.find('M') != std::string::npos)
                return true;
        return false;
    }
};

} // namespace

// The drop marker: a two-pixel stem across the target's near edge for a drop before it, its
// far edge for a drop after it, nothing for a drop onto it or no side. The framed button:
// two rings inside its rectangle.
TEST_F(ToolBarCustomizeLook, DropMarkerStandsAtTheSideADraggedButtonWouldLand)
{
    ShowThreeButtons();
    ASSERT_FALSE(AnyMark(Printed()));
    const CRect rc = m_bar.GetButtonRect(1);
    struct Case { int nSide; const char* strEdges; bool bAnyMark; };
    const Case cases[] = {
        {-1, "MMoo", true},
        {1, "ooMM", true},
        {-2, "oooo", false},
        {0, "oooo", false},
    };
    for (const Case& c : cases) {
        m_bar.m_pDropTargetButton = m_bar.GetButton(1);
        m_bar.m_nDropSide = c.nSide;
        const std::vector<std::string> art = Printed();
        EXPECT_EQ(c.strEdges, EdgesAt(art, rc)) << c.nSide;
        EXPECT_EQ(c.bAnyMark, AnyMark(art)) << c.nSide;
        // The stem runs along the whole edge.
        if (c.bAnyMark) {
            const size_t x = static_cast<size_t>(c.nSide < 0 ? rc.left : rc.right - 1);
            for (int y = rc.top; y < rc.bottom; ++y)
                EXPECT_EQ('M', art[static_cast<size_t>(y)][x]) << c.nSide << " y " << y;
        }
    }
    m_bar.m_pDropTargetButton = nullptr;
    m_bar.m_nDropSide = 0;
}

// The site's selected button is framed; without one, the button being dragged; the selected
// one wins when both exist.
TEST_F(ToolBarCustomizeLook, SelectedOrDraggedButtonIsFramed)
{
    ShowThreeButtons();
    m_bar.SetCustomizeSite(&m_site);
    struct Case { int nSelected; int nDragged; std::vector<std::string> frames; };
    const Case cases[] = {
        {-1, -1, {"ooo", "ooo", "ooo"}},
        {2, -1, {"ooo", "ooo", "MMo"}},
        {-1, 0, {"MMo", "ooo", "ooo"}},
        {1, 0, {"ooo", "MMo", "ooo"}},
    };
    for (const Case& c : cases) {
        m_site.ActiveButtonSet(m_bar.GetButton(c.nSelected), m_bar.GetSafeHwnd());
        m_bar.m_pDragButton = m_bar.GetButton(c.nDragged);
        const std::vector<std::string> art = Printed();
        for (int i = 0; i < 3; ++i) {
            // The two rings' columns at the left edge and the face inside them.
            const CRect rc = m_bar.GetButtonRect(i);
            const std::string& row = art[static_cast<size_t>(rc.CenterPoint().y)];
            const std::string s = row.substr(static_cast<size_t>(rc.left), 3);
            EXPECT_EQ(c.frames[static_cast<size_t>(i)], s)
                << "selected " << c.nSelected << ", dragged " << c.nDragged << ", button " << i;
        }
    }
    m_site.ActiveButtonSet(nullptr, nullptr);
    m_bar.m_pDragButton = nullptr;
}

// In customize mode the button whose node the site acts on (its context menu) is framed;
// outside customize mode, or for another node, nothing is.
TEST_F(ToolBarCustomizeLook, ButtonWhoseNodeTheSiteEditsIsFramed)
{
    ShowThreeButtons();
    // Customize mode counts only on an enabled site (Toolbars, Commands, user tool bars and
    // Options pages); enabling gives it the frame's bar.
    ASSERT_TRUE(m_site.EnableCustomization(&m_frame, 0x2F));
    ASSERT_EQ(&m_site, m_bar.GetCustomizeSite());
    CExtCustomizeCmdTreeNode node(0x8702, 0x8702), other(0x8799, 0x8799);
    m_bar.GetButton(1)->SetCustomizedCmdNode(&node);
    struct Case { bool bCustomize; CExtCustomizeCmdTreeNode* pEdited; bool bFramed; };
    const Case cases[] = {
        {true, &node, true},
        {true, &other, false},
        {false, &node, false},
        {true, nullptr, false},
    };
    for (const Case& c : cases) {
        m_site.SetCustomizeMode(c.bCustomize);
        m_site.CustomizedNodeSet(c.pEdited);
        m_bar.DoRecalcLayout();
        const CRect rc = m_bar.GetButtonRect(1);
        const std::vector<std::string> art = Printed();
        const std::string& row = art[static_cast<size_t>(rc.CenterPoint().y)];
        EXPECT_EQ(c.bFramed ? 'M' : 'o', row[static_cast<size_t>(rc.left + 1)])
            << c.bCustomize << " " << (c.pEdited == &node);
        EXPECT_EQ(c.bFramed, AnyMark(art)) << c.bCustomize << " " << (c.pEdited == &node);
    }
    m_site.SetCustomizeMode(false);
    m_site.CustomizedNodeSet(nullptr);
    m_bar.GetButton(1)->SetCustomizedCmdNode(nullptr);
    m_bar.DoRecalcLayout();
}

namespace {

const COLORREF kSelection = RGB(0, 255, 255);

// The mark look with a customize selection frame of its own: the whole rectangle it is
// given, in cyan.
class CSelectionFrameLook : public CMarkLook
{
public:
    void PaintCustomizeSelectionFrame(CDC& dc, const RECT& rc) override { FillColour(dc, rc, kSelection); }
};

} // namespace

// The frame of the button whose node the site edits is the look's customize selection frame:
// a look that paints its own covers exactly that button's rectangle, and no other frame shows.
TEST_F(ToolBarCustomizeLook, TheLooksSelectionFrameMarksTheButtonWhoseNodeTheSiteEdits)
{
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CSelectionFrameLook));
    ShowThreeButtons();
    ASSERT_TRUE(m_site.EnableCustomization(&m_frame, 0x2F));
    CExtCustomizeCmdTreeNode node(0x8702, 0x8702);
    m_bar.GetButton(1)->SetCustomizedCmdNode(&node);
    m_site.SetCustomizeMode(true);
    m_site.CustomizedNodeSet(&node);
    m_bar.DoRecalcLayout();
    m_frame.LayoutNow();
    const std::vector<std::string> art =
        PrintedClient(m_bar).Art({{'.', kBar}, {'o', kFace}, {'M', kMark}, {'S', kSelection}});
    ASSERT_FALSE(art.empty());
    const CRect rcClient(0, 0, static_cast<int>(art[0].size()), static_cast<int>(art.size()));
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(CSize(30, 22), m_bar.GetButtonRect(i).Size()) << "button " << i;
        // The part of the button inside the bar's client area.
        CRect rc;
        rc.IntersectRect(m_bar.GetButtonRect(i), rcClient);
        int nSelection = 0;
        for (int y = rc.top; y < rc.bottom; ++y)
            for (int x = rc.left; x < rc.right; ++x)
                nSelection += art[static_cast<size_t>(y)][static_cast<size_t>(x)] == 'S' ? 1 : 0;
        EXPECT_EQ(i == 1 ? rc.Width() * rc.Height() : 0, nSelection) << "button " << i;
        EXPECT_GE(rc.Height(), 20) << "button " << i;
    }
    EXPECT_FALSE(AnyMark(art)) << "no frame of another kind";
    m_site.SetCustomizeMode(false);
    m_site.CustomizedNodeSet(nullptr);
    m_bar.GetButton(1)->SetCustomizedCmdNode(nullptr);
}

// The button whose node the site has opened (the node's drop-down shows while a command is
// dragged over it) is framed as well: the first button on the bar with that node, whichever
// buttons the layout shows.
TEST_F(ToolBarCustomizeLook, ButtonOfTheSitesOpenNodeIsFramed)
{
    ShowThreeButtons();
    m_bar.SetCustomizeSite(&m_site);
    CExtCustomizeCmdTreeNode node(0x8702, 0x8702), other(0x8799, 0x8799);
    m_bar.GetButton(1)->SetCustomizedCmdNode(&node);
    m_bar.GetButton(2)->SetCustomizedCmdNode(&node);
    struct Case
    {
        const char* strWhat;
        CExtCustomizeCmdTreeNode* pOpen;
        bool bHideFirstWithNode;
        std::vector<std::string> frames;   // per button; "" for a button not shown
    };
    const Case cases[] = {
        {"nothing open", nullptr, false, {"ooo", "ooo", "ooo"}},
        {"node open: first button with it", &node, false, {"ooo", "MMo", "ooo"}},
        {"another node open", &other, false, {"ooo", "ooo", "ooo"}},
        {"first one hidden: the next one", &node, true, {"ooo", "", "MMo"}},
    };
    for (const Case& c : cases) {
        m_bar.GetButton(1)->ModifyStyle(c.bHideFirstWithNode ? TBBS_HIDDEN : 0,
                                        c.bHideFirstWithNode ? 0 : TBBS_HIDDEN);
        m_bar.DoRecalcLayout();
        if (c.pOpen != nullptr)
            m_site.DropTargetPopupTrack(c.pOpen, CRect(0, 0, 1, 1), CPoint(0, 0), 0);
        else
            m_site.DropTargetPopupCancel();
        const std::vector<std::string> art = Printed();
        if (c.pOpen == &node && !c.bHideFirstWithNode) {
            // What the user sees of it, beside the test program.
            PrintedClient printed(m_bar);
            std::vector<COLORREF> px;
            for (int y = 0; y < printed.Height(); ++y)
                for (int x = 0; x < printed.Width(); ++x)
                    px.push_back(printed.At(x, y));
            SaveBmp(px, printed.Width(), printed.Height(), "toolbar_open_node_frame.bmp");
        }
        for (int i = 0; i < 3; ++i) {
            const CRect rc = m_bar.GetButtonRect(i);
            const bool bShown = m_bar.GetButton(i)->IsVisible()
                && (m_bar.GetButton(i)->GetStyle() & TBBS_HIDDEN) == 0 && !rc.IsRectEmpty();
            std::string s;
            if (bShown)
                s = art[static_cast<size_t>(rc.CenterPoint().y)].substr(static_cast<size_t>(rc.left), 3);
            EXPECT_EQ(c.frames[static_cast<size_t>(i)], s) << c.strWhat << ", button " << i;
        }
        EXPECT_EQ(c.frames != std::vector<std::string>({"ooo", "ooo", "ooo"}), AnyMark(art)) << c.strWhat;
    }
    m_site.DropTargetPopupCancel();
    m_bar.GetButton(1)->ModifyStyle(0, TBBS_HIDDEN);
    m_bar.GetButton(1)->SetCustomizedCmdNode(nullptr);
    m_bar.GetButton(2)->SetCustomizedCmdNode(nullptr);
    m_bar.DoRecalcLayout();
}

namespace {

// A look that paints the chevron in its own style and keeps 4 x 3 pixels of room beside it.
class CChevronRoomLook : public CExtPaintManager
{
public:
    bool m_bOwnChevron = true;
    bool ShouldInheritBackground(CObject* pHelperSrc, LPARAM) override
    {
        return m_bOwnChevron && pHelperSrc != nullptr
            && pHelperSrc->IsKindOf(RUNTIME_CLASS(CExtBarContentExpandButton));
    }
    void GetChevronSpacing(SIZE& size, CObject*) override
    {
        size.cx = 4;
        size.cy = 3;
    }
};

} // namespace

// Invalidating the chevron of a look that paints it in its own style covers the room the
// look keeps around it as well (and a pixel more); other buttons and a plain chevron only
// their pixel around.
TEST_F(ToolBarCustomizeLook, InvalidatingAThemedChevronCoversItsRoom)
{
    CChevronRoomLook* pLook = new CChevronRoomLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    ShowThreeButtons();
    ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    m_bar.DoRecalcLayout();
    m_bar.UpdateWindow();
    const int nChevron = m_bar.GetButtonsCount() - 1;
    ASSERT_TRUE(m_bar.IsContentExpandButton(nChevron));
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    struct Case { bool bOwnChevron; int nIndex; int dx; int dy; };
    const Case cases[] = {
        {true, nChevron, 6, 5},
        {true, 1, 1, 1},
        {false, nChevron, 1, 1},
    };
    for (const Case& c : cases) {
        pLook->m_bOwnChevron = c.bOwnChevron;
        m_bar.ValidateRect(nullptr);
        m_bar.InvalidateButton(c.nIndex);
        CRect rcUpdate;
        m_bar.GetUpdateRect(&rcUpdate, FALSE);
        CRect rcExpected = m_bar.GetButtonRect(c.nIndex);
        rcExpected.InflateRect(c.dx, c.dy);
        rcExpected.IntersectRect(rcExpected, rcClient);
        EXPECT_EQ(rcExpected, rcUpdate) << c.bOwnChevron << " " << c.nIndex;
    }
    m_bar.ValidateRect(nullptr);
}

namespace {

// A crowded tool bar sharing the top row with other bars, its chevron hiding buttons.
class ToolBarCustomizeRow : public ToolBarFixture
{
protected:
    CTestFixedBar m_before, m_after;

    void SetUp() override
    {
        ToolBarFixture::SetUp();
        ASSERT_TRUE(m_frame.AddBar(m_before, "Vorne", 0xE801));
        ASSERT_TRUE(m_frame.AddBar(m_after, "Hinten", 0xE802));
        for (UINT nID = 0x8711; nID <= 0x8716; ++nID)
            ASSERT_TRUE(m_bar.InsertButtonObject(-1, new CSizedButton(&m_bar, nID, 40), false));
        ASSERT_TRUE(m_bar.EnsureContentExpandButton());
    }
    void TearDown() override
    {
        m_bar.SetCustomizeSite(nullptr);
        ToolBarFixture::TearDown();
    }
    CExtDockOuterBar* Top()
    {
        return DYNAMIC_DOWNCAST(CExtDockOuterBar, m_frame.GetControlBar(AFX_IDW_DOCKBAR_TOP));
    }
    // Docks the bars into one row in the given order and squeezes the tool bar so that its
    // chevron hides buttons (when bCrowded).
    void DockRow(const std::vector<CControlBar*>& bars, bool bCrowded)
    {
        CExtDockOuterBar* pTop = Top();
        ASSERT_NE(nullptr, pTop);
        for (size_t i = 0; i < bars.size(); ++i) {
            if (i == 0)
                pTop->DockControlBar(bars[i], nullptr, false, false);
            else
                pTop->DockControlBarAtEnd(bars[i], false, false);
        }
        SetClientWidth(bCrowded ? 100 : 400);
        ASSERT_EQ(bCrowded, !m_bar.GetContentExpandButton()->GetButtons().empty());
    }
};

} // namespace

// Customize mode begins at the frame's site: the bar joins its site's drop targets, and a
// docked bar whose chevron hides buttons is cut out of a shared row (a row break after it,
// before it, or both); a bar that shows every button keeps its row. Leaving customize mode
// keeps the rows.
TEST_F(ToolBarCustomizeRow, ACrowdedBarGetsARowOfItsOwn)
{
    struct Case
    {
        const char* strWhat;
        std::vector<CControlBar*> bars;
        bool bCrowded;
        const char* strBefore;
        const char* strAfter;
    };
    const Case cases[] = {
        {"first in its row", {&m_bar, &m_after}, true,
         "[0, Werkzeuge, Hinten, 0]", "[0, Werkzeuge, 0, Hinten, 0]"},
        {"last in its row", {&m_before, &m_bar}, true,
         "[0, Vorne, Werkzeuge, 0]", "[0, Vorne, 0, Werkzeuge, 0]"},
        {"in the middle", {&m_before, &m_bar, &m_after}, true,
         "[0, Vorne, Werkzeuge, Hinten, 0]", "[0, Vorne, 0, Werkzeuge, 0, Hinten, 0]"},
        {"nothing hidden", {&m_before, &m_bar, &m_after}, false,
         "[0, Vorne, Werkzeuge, Hinten, 0]", "[0, Vorne, Werkzeuge, Hinten, 0]"},
    };
    for (const Case& c : cases) {
        DockRow(c.bars, c.bCrowded);
        ASSERT_EQ(c.strBefore, DumpBarArray(Top())) << c.strWhat;
        CExtCustomizeSite site;
        ASSERT_TRUE(site.RegisterWindow(m_frame.GetSafeHwnd()));
        m_bar.SetCustomizeSite(&site);
        ASSERT_FALSE(site.IsBarRegistered(&m_bar));
        site.SetCustomizeMode(true);
        site.OnCustomizeModeEnter();
        EXPECT_EQ(c.strAfter, DumpBarArray(Top())) << c.strWhat;
        EXPECT_TRUE(site.IsBarRegistered(&m_bar)) << c.strWhat;
        // Leaving customize mode keeps the rows as they are.
        site.SetCustomizeMode(false);
        site.OnCustomizeModeLeave();
        EXPECT_EQ(c.strAfter, DumpBarArray(Top())) << c.strWhat;
        // An empty top row for the next case.
        m_bar.SetCustomizeSite(nullptr);
        for (CControlBar* p : c.bars)
            Top()->RemoveControlBar(p, -1, 0, false);
        ASSERT_EQ("[0]", DumpBarArray(Top())) << c.strWhat;
    }
}

// A floating bar has no row to leave: entering customize mode changes no dock bar.
TEST_F(ToolBarCustomizeRow, AFloatingBarStaysWhereItIs)
{
    CExtCustomizeSite site;
    ASSERT_TRUE(site.RegisterWindow(m_frame.GetSafeHwnd()));
    m_bar.SetCustomizeSite(&site);
    m_bar.FloatBar(200, 200, CBRS_ALIGN_TOP);
    ASSERT_TRUE(m_bar.IsFloating());
    const std::string strBefore = DumpFrameDockBars(&m_frame);
    site.SetCustomizeMode(true);
    site.OnCustomizeModeEnter();
    EXPECT_EQ(strBefore, DumpFrameDockBars(&m_frame));
    EXPECT_TRUE(site.IsBarRegistered(&m_bar));
    site.SetCustomizeMode(false);
    site.OnCustomizeModeLeave();
    EXPECT_EQ(strBefore, DumpFrameDockBars(&m_frame));
    m_bar.SetCustomizeSite(nullptr);
}
