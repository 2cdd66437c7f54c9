// A tool-bar button bound to a customize node: the node's texts (by its display style), its
// own image and its flags decide what the button shows and how it behaves.
#include "cmdbars3_util.h"

#include <CExtCustomizeCmdTreeNode.h>

#include <algorithm>
#include <vector>

using cb3test::ShownToolBarFixture;

namespace {

using NodeButton = ShownToolBarFixture;

// An icon of 16 x 16 pixels in one colour.
void FillIcon(CExtCmdIcon& icon, COLORREF clr)
{
    CClientDC dcScreen(nullptr);
    CBitmap bmp;
    ASSERT_TRUE(bmp.CreateCompatibleBitmap(&dcScreen, 16, 16));
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    CBitmap* pOld = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 16, 16, clr);
    dc.SelectObject(pOld);
    icon.AssignFromHBITMAP(static_cast<HBITMAP>(bmp.GetSafeHandle()));
    ASSERT_FALSE(icon.IsEmpty());
}

} // namespace

// A button with a customized node shows the node: its texts by the node's display style, its
// own image, and the four properties the node's flags stand for; a pop-up node (or one with
// children) makes a menu button. Without node the same button shows the command.
TEST_F(NodeButton, TheNodeDecidesTextIconAndPropertiesOfItsButton)
{
    AddCommand(0x8130, "Befehl");
    const UINT ids[] = {0x8130};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 1));
    Relayout();
    Activate();
    CExtBarButton* pButton = m_bar.GetButton(0);
    ASSERT_NE(nullptr, pButton);
    ASSERT_EQ(CString("Befehl"), pButton->GetText());
    ASSERT_FALSE(pButton->IsAbleToTrackMenu(false));

    // A red 16 x 16 image of the node's own.
    CExtCmdIcon iconRed;
    FillIcon(iconRed, RGB(255, 0, 0));
    // The command's own image in the command manager: blue.
    {
        auto* pBlue = new CExtCmdIcon;
        FillIcon(*pBlue, RGB(0, 0, 255));
        CExtCmdProfile* pProfile = g_CmdManager->FindProfile(m_sProfile);
        ASSERT_NE(nullptr, pProfile);
        ASSERT_TRUE(pProfile->CmdSetIcon(0x8130, pBlue, true));
    }
    struct Case
    {
        const char* strName;
        DWORD dwFlags;
        const char* strToolbarText;   // the node's own, null: none
        bool bOwnIcon;
        const char* strShown;         // the button's text
        bool bShowsOwnIcon;
        bool bSplit, bNoRotate, bMenu;
        bool bAutoChange = false, bCtrlVertical = false;
        bool bShowsCommandIcon = false;   // the command manager's image of the command
    };
    // A node without an image of its own shows the command's (blue); text-only shows none.
    const Case cases[] = {
        {"own text, image and text", 0x3, "Eigener Text", false, "Eigener Text", false, false, false, false, false,
         false, true},
        {"no text of its own", 0x3, nullptr, false, "Befehl", false, false, false, false, false, false, true},
        {"default style with image", 0x0, "Eigener Text", true, "", true, false, false, false},
        {"text only, image kept out", 0x2, "Eigener Text", true, "Eigener Text", false, false, false, false},
        {"text only, no image of its own", 0x2, "Eigener Text", false, "Eigener Text", false, false, false, false},
        {"image and text", 0x3, "Eigener Text", true, "Eigener Text", true, false, false, false},
        {"split drop-down", 0x3 | 0x40, nullptr, false, "Befehl", false, true, false, false, false, false, true},
        {"no rotation", 0x3 | 0x100, nullptr, false, "Befehl", false, false, true, false, false, false, true},
        {"pop-up node", 0x3 | 0x4, nullptr, false, "Befehl", false, false, false, true, false, false, true},
        // A button that takes the command chosen in its menu shows that command's icon, not
        // the node's own image.
        {"auto-change id", 0x3 | 0x80, "Eigener Text", true, "Eigener Text", false, false, false, false, true, false,
         true},
        {"auto-change id, node without image", 0x3 | 0x80, "Eigener Text", false, "Eigener Text", false, false, false,
         false, true, false, true},
        {"control visible vertically", 0x3 | 0x40000, nullptr, false, "Befehl", false, false, false, false, false,
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        CExtCustomizeCmdTreeNode node(0x8130, 0x8130, nullptr, c.dwFlags);
        if (c.strToolbarText != nullptr)
            node.SetTextInToolbar(c.strToolbarText);
        if (c.bOwnIcon)
            node.GetIcon().AssignFromCmdIcon(iconRed);
        pButton->SetCustomizedCmdNode(&node);
        EXPECT_EQ(CString(c.strShown), pButton->GetText());
        CExtCmdIcon* pIcon = pButton->GetIconPtr();
        EXPECT_EQ(c.bShowsOwnIcon, pIcon == &node.GetIcon());
        EXPECT_EQ(c.bSplit, pButton->IsSeparatedDropDown());
        EXPECT_EQ(c.bNoRotate, pButton->IsNoRotateVerticalLayout());
        EXPECT_EQ(c.bMenu, pButton->IsAbleToTrackMenu(false));
        EXPECT_EQ(c.bMenu, pButton->IsDropDownArrowVisible(false));
        EXPECT_EQ(c.bAutoChange, pButton->IsAutoChangeID());
        EXPECT_EQ(c.bCtrlVertical, pButton->IsCtrlVisibleVertically());
        // On the screen: the node's red image is in the button exactly when it is shown.
        Relayout();
        ::RedrawWindow(m_bar.GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        tbtest::Pump();
        CRect rcScreen = m_bar.GetButtonRect(0);
        m_bar.ClientToScreen(&rcScreen);
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(nullptr, rcScreen);
        const auto nRed = std::count(px.begin(), px.end(), RGB(255, 0, 0));
        const auto nBlue = std::count(px.begin(), px.end(), RGB(0, 0, 255));
        if (c.bShowsOwnIcon)
            EXPECT_EQ(16 * 16, nRed) << "the node's image on the screen";
        else
            EXPECT_EQ(0, nRed) << "no red of the node's image on the screen";
        EXPECT_EQ(c.bShowsCommandIcon ? 16 * 16 : 0, nBlue) << "the command's image on the screen";
        pButton->SetCustomizedCmdNode(nullptr);
    }
    // Setting a property with a node sets the node's flag and the button's own bit.
    CExtCustomizeCmdTreeNode node(0x8130, 0x8130, nullptr, 0x3);
    pButton->SetCustomizedCmdNode(&node);
    pButton->SetSeparatedDropDown(true);
    pButton->SetCtrlVisibleVertically(true);
    EXPECT_EQ(DWORD(0x40 | 0x40000), node.GetFlags() & (0x40 | 0x40000));
    pButton->SetCustomizedCmdNode(nullptr);
    EXPECT_TRUE(pButton->IsSeparatedDropDown());
    EXPECT_TRUE(pButton->IsCtrlVisibleVertically());
}


// A button of a customized node measures what the node shows even when its command is not in
// the profile: the node's own 16 x 16 image with its margins (2 on every side) and the
// button's outer margins (1 on every side) make 22 x 22 either way round; without node such a
// button keeps the size it is given.
TEST_F(NodeButton, ANodesButtonWithoutCommandMeasuresWhatTheNodeShows)
{
    // 0x8140 is no command of the profile.
    ASSERT_EQ(nullptr, g_CmdManager->FindCommand(m_sProfile, 0x8140));
    auto* pButton = new CExtBarButton(&m_bar, 0x8140, 0);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, false));
    CExtCustomizeCmdTreeNode node(0x8140, 0x8140, nullptr, 0x0);
    FillIcon(node.GetIcon(), RGB(255, 0, 0));
    struct Case
    {
        const char* strName;
        bool bNode;
        bool bHorz;
        CSize size;
    };
    const Case cases[] = {
        {"node, horizontal", true, true, CSize(22, 22)},
        {"node, vertical", true, false, CSize(22, 22)},
        {"no node, horizontal", false, true, CSize(10, 10)},
        {"no node, vertical", false, false, CSize(10, 10)},
    };
    CClientDC dc(&m_bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        pButton->SetCustomizedCmdNode(c.bNode ? &node : nullptr);
        EXPECT_EQ(c.size, pButton->CalculateLayout(dc, CSize(10, 10), c.bHorz));
        EXPECT_EQ(c.size, pButton->GetLayoutSize());
    }
    pButton->SetCustomizedCmdNode(nullptr);
}
