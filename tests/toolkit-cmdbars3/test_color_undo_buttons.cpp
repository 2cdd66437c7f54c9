// The colour and undo/redo bar buttons: the colour icon, the colour notification, the colour
// menu prepared from the button, the undo list's size, content and items, and both buttons
// behind the chevron of a bar without customize nodes.
#include "cmdbars3_util.h"

#include <CExtBarColorButton.h>
#include <CExtBarContentExpandButton.h>
#include <CExtBarUndoRedoButton.h>
#include <CExtPopupColorMenuWnd.h>
#include <CExtPopupUndoRedoMenuWnd.h>
#include <ThreadMessageHook.h>

using cb3test::CRecordingSite;
using cb3test::ShownToolBarFixture;

namespace {

// A frame that records the final colour notifications next to the commands.
class CColorFrame : public tbtest::CCommandFrame
{
public:
    struct Note { COLORREF clr; LPARAM lParam; };
    std::vector<Note> m_arrNotes;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override
    {
        // The message number is a variable. While it is 0 it would match WM_NULL, so 0 is ruled
        // out before a message counts as a colour notification.
        if (nMsg == CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally && nMsg != 0) {
            // The colour travels in wParam and the button's cookie in lParam. Returning here keeps
            // the notification from the base class, so it cannot turn up among the recorded
            // commands.
            m_arrNotes.push_back(Note{static_cast<COLORREF>(wParam), lParam});
            return 0;
        }
        return tbtest::CCommandFrame::WindowProc(nMsg, wParam, lParam);
    }
};

// Counts how often the icon is drawn anew, which shows whether SetColor did any work. The base
// class still draws the icon.
class CCountingColorButton : public CExtBarColorButton
{
public:
    using CExtBarColorButton::CExtBarColorButton;
    void OnGenerateIcon(CExtCmdIcon& icon) override
    {
        ++m_nGenerated;
        CExtBarColorButton::OnGenerateIcon(icon);
    }
    int m_nGenerated = 0;
};

// Gives each test a shown bar in a CColorFrame and six commands, 0x8101 to 0x8106, in the profile
// m_sProfile. The tests create their buttons with new, insert them into m_bar and never delete
// them.
class ColorButtons : public cb3test::ShownToolBarFixtureOf<CColorFrame>
{
protected:
    void SetUp() override
    {
        ShownToolBarFixtureOf::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so the failure has to be
        // asked for here before the commands are made.
        if (HasFatalFailure())
            return;
        for (UINT nID = 0x8101; nID <= 0x8106; ++nID) {
            CExtCmdItem* pItem = g_CmdManager->NewCommand(m_sProfile, nID);
            ASSERT_NE(nullptr, pItem);
            pItem->m_sToolbarText = "";
            // The number in the text comes from the id: 0x8105 gives "Befehl 5" and 0x8106 "Befehl
            // 6". The menu tests below rely on these texts.
            pItem->m_sMenuText.Format("Befehl %u", nID - 0x8100);
        }
    }
    void TearDown() override
    {
        // A test that stops at an ASSERT skips its own clean-up. Site, tracking and open menu are
        // therefore cleared here, while the bar and the frame of the base fixture still exist.
        m_bar.SetCustomizeSite(nullptr);
        CExtToolControlBar::CancelAllTracking();
        CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
        ShownToolBarFixtureOf::TearDown();
    }
    // The tests ask for the icon again after each change of colour or style instead of keeping the
    // pointer.
    CExtCmdIcon* CommandIcon(UINT nID) { return g_CmdManager->GetCommandIcon(m_sProfile, nID); }
    void Send(UINT nMsg, CPoint pt, WPARAM wParam = 0)
    {
        m_bar.SendMessage(nMsg, wParam, MAKELPARAM(pt.x, pt.y));
    }
    // A real press (or release) of the left button at a client point of the bar, once the
    // mouse is there; true once this thread has taken the button's message.
    bool RealButton(CPoint ptClient, bool bUp)
    {
        CPoint pt = ptClient;
        m_bar.ClientToScreen(&pt);
        if (!scrolltest::MouseTo(pt))
            return false;
        const UINT nMsg = bUp ? WM_LBUTTONUP : WM_LBUTTONDOWN;
        int nTaken = 0;
        // The watch is in place before the button is pressed, so the message cannot slip past it.
        // A message that is merely peeked at stays in the queue and could be seen several times,
        // hence the test of bRemoved.
        telvtest::MessageLookWatch watch([&](const MSG& msg, bool bRemoved) {
            if (bRemoved && msg.message == nMsg)
                ++nTaken;
        });
        scrolltest::MouseButton(bUp);
        // The wait has a limit, so a press that goes to another window gives false instead of
        // hanging the test.
        return tbtest::PumpUntil([&] { return nTaken > 0; }, 8000);
    }
};

} // namespace

TEST_F(ColorButtons, NoColourGivesFullyTransparentIconAndSameColourKeepsIcon)
{
    auto* pButton = new CCountingColorButton(&m_bar, 0x8101, 0, RGB(0, 0, 0), RGB(255, 0, 0));
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    // COLORREF(-1) stands for no colour. It is a valid argument and still yields an icon, though
    // one without a visible pixel.
    pButton->SetColor(COLORREF(-1));
    CExtCmdIcon* pIcon = CommandIcon(0x8101);
    ASSERT_NE(nullptr, pIcon);
    ASSERT_EQ(SIZE({16, 16}).cx, pIcon->GetSize().cx);
    ASSERT_EQ(16, pIcon->GetSize().cy);
    int nOpaque = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Starts as opaque, so a call that left the value untouched would be counted and fail
            // the test. The check for the blue centre further down starts from 0 for the same
            // reason.
            BYTE nAlpha = 0xFF;
            pIcon->m_bmpNormal.GetPixelColor(x, y, &nAlpha);
            nOpaque += nAlpha != 0 ? 1 : 0;
        }
    EXPECT_EQ(0, nOpaque);
    // Taken after the first SetColor, because only the difference matters: the same colour again
    // adds nothing, a new colour adds exactly one.
    const int nGenerated = pButton->m_nGenerated;
    pButton->SetColor(COLORREF(-1));
    EXPECT_EQ(nGenerated, pButton->m_nGenerated);
    pButton->SetColor(RGB(0, 0, 255));
    EXPECT_EQ(nGenerated + 1, pButton->m_nGenerated);
    // A swatch of the new colour: the icon's centre is blue.
    pIcon = CommandIcon(0x8101);
    ASSERT_NE(nullptr, pIcon);
    BYTE nAlpha = 0;
    EXPECT_EQ(RGB(0, 0, 255), pIcon->m_bmpNormal.GetPixelColor(8, 8, &nAlpha));
    EXPECT_EQ(255, nAlpha);
    // With false the call addresses the button's other colour, the one GetColor(false) returns,
    // and not the selected colour shown in the icon.
    pButton->SetColor(RGB(1, 2, 3), false);
    EXPECT_EQ(RGB(1, 2, 3), pButton->GetColor(false));
}

TEST_F(ColorButtons, MainPartClickSendsFinalColourAndNoCommand)
{
    auto* pButton = new CExtBarColorButton(&m_bar, 0x8101, 0, RGB(0, 0, 0), RGB(10, 20, 30), 0x5A5A);
    // Splits the button into a main part and an arrow, each with its own rectangle. The click
    // below must hit the main part, since the arrow opens the menu.
    pButton->SetSeparatedDropDown(true);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    Relayout();
    Activate();
    const CRect rcMain = pButton->RectWithoutDropDown();
    ASSERT_FALSE(rcMain.IsRectEmpty());
    ASSERT_TRUE(RealButton(rcMain.CenterPoint(), false));
    ASSERT_TRUE(RealButton(rcMain.CenterPoint(), true));
    // RealButton only proves that the release has left the queue. Pumping lets whatever it sets
    // off arrive before the records are read.
    tbtest::Pump();
    ASSERT_EQ(1u, m_frame.m_arrNotes.size());
    EXPECT_EQ(RGB(10, 20, 30), m_frame.m_arrNotes[0].clr);
    // The cookie given to the constructor comes back unchanged, so a receiver can tell several
    // colour buttons apart.
    EXPECT_EQ(0x5A5A, m_frame.m_arrNotes[0].lParam);
    EXPECT_TRUE(m_frame.m_arrCommands.empty());
    EXPECT_FALSE(IsPopupMenuActive());
}

TEST_F(ColorButtons, ArrowOpensColourMenuPreparedFromButton)
{
    // Each constructor argument reappears in the menu: the first colour as default, the second as
    // initial colour, 7 as cookie, then the two visibility flags and the text of the default
    // entry.
    auto* pButton = new CExtBarColorButton(&m_bar, 0x8101, 0, RGB(0, 0, 128), RGB(0, 128, 0), 7, true, false,
                                           "Automatisch");
    pButton->SetSeparatedDropDown(true);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    Relayout();
    Activate();
    const CPoint ptArrow = pButton->RectDropDown().CenterPoint();
    ASSERT_TRUE(RealButton(ptArrow, false));
    // The menu already opens on the press, with the button still held down. It need not be there
    // when RealButton returns, so the test waits for it.
    ASSERT_TRUE(tbtest::PumpUntil([] { return IsPopupMenuActive(); }));
    auto* pMenu = dynamic_cast<CExtPopupColorMenuWnd*>(CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu());
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(RGB(0, 0, 128), pMenu->m_clrDefault);
    EXPECT_EQ(RGB(0, 128, 0), pMenu->m_clrInitial);
    EXPECT_EQ(7, pMenu->m_lParamCookie);
    EXPECT_TRUE(pMenu->IsDefaultButtonShown());
    EXPECT_FALSE(pMenu->IsCustomButtonShown());
    EXPECT_STREQ("Automatisch", pMenu->m_sBtnTextDefault);
    // The empty custom-entry text leaves the menu's own.
    EXPECT_FALSE(pMenu->m_sBtnTextCustom.IsEmpty());
    // The bar keeps note of the button whose menu is open for as long as it is tracked.
    EXPECT_EQ(pButton, CExtToolControlBar::g_pTrackingMenuTBB);
    CloseMenus(false);
    // The press was real input, so the release has to follow even though the menu is closed.
    // Otherwise the left button would still be down for the next test.
    EXPECT_TRUE(RealButton(ptArrow, true));
}

TEST_F(ColorButtons, DisabledColourButtonNeverOpensItsMenu)
{
    auto* pButton = new CExtBarColorButton(&m_bar, 0x8101, 0);
    pButton->SetSeparatedDropDown(true);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    m_frame.m_arrDisabled.push_back(0x8101);
    // Runs the command update by hand, so that the entry in m_arrDisabled reaches the button. The
    // ASSERT on IsDisabled makes sure of that before any click.
    m_bar.OnUpdateCmdUI(&m_frame, TRUE);
    Relayout();
    Activate();
    ASSERT_TRUE(pButton->IsDisabled());
    for (const CPoint pt : {pButton->RectDropDown().CenterPoint(), pButton->RectWithoutDropDown().CenterPoint()}) {
        // The bar has taken the press and the release: nothing opened, nothing was sent.
        ASSERT_TRUE(RealButton(pt, false));
        EXPECT_FALSE(IsPopupMenuActive());
        ASSERT_TRUE(RealButton(pt, true));
        tbtest::Pump();
        EXPECT_FALSE(IsPopupMenuActive());
    }
    // Asks for the menu directly, past the bar's mouse handling. The button itself must refuse,
    // and UINT(-1) is its answer when nothing was opened.
    EXPECT_EQ(UINT(-1), pButton->OnTrackPopup(pButton->RectDropDown().CenterPoint(), false, true));
    EXPECT_FALSE(IsPopupMenuActive());
    EXPECT_TRUE(m_frame.m_arrNotes.empty());
}

TEST_F(ColorButtons, IconStylesDrawTheColour)
{
    auto* pButton = new CExtBarColorButton(&m_bar, 0x8101, 0, 0, RGB(200, 0, 0));
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    struct { int nStyle; bool bExpectIcon; } cases[] = {
        {CExtBarColorButton::ICON_SWATCH, true},
        {CExtBarColorButton::ICON_FRAMED_SWATCH, true},
        {CExtBarColorButton::ICON_LETTER, true},
        {7, true},   // unknown styles draw the plain swatch
    };
    for (const auto& c : cases) {
        pButton->SetIconStyle(c.nStyle);
        CExtCmdIcon* pIcon = CommandIcon(0x8101);
        ASSERT_NE(nullptr, pIcon) << c.nStyle;
        ASSERT_EQ(c.bExpectIcon, !pIcon->IsEmpty()) << c.nStyle;
        int nRed = 0;
        const SIZE size = pIcon->GetSize();
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) {
                BYTE nAlpha = 0;
                const COLORREF clr = pIcon->m_bmpNormal.GetPixelColor(x, y, &nAlpha);
                // A fully transparent pixel may still hold a colour value, so only visible pixels
                // count as red.
                nRed += (nAlpha != 0 && clr == RGB(200, 0, 0)) ? 1 : 0;
            }
        EXPECT_GT(nRed, 0) << "style " << c.nStyle;
    }
}

TEST_F(ColorButtons, PictureStylesPutTheColourBarUnderTheToolPicture)
{
    // The colour differs from the picture's key colour, so the bar and leftovers of the key can be
    // told apart.
    auto* pButton = new CExtBarColorButton(&m_bar, 0x8101, 0, 0, RGB(0, 128, 255));
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    std::vector<COLORREF> arrPictures[2];
    const int arrStyles[2] = {CExtBarColorButton::ICON_PICTURE_A, CExtBarColorButton::ICON_PICTURE_B};
    for (int i = 0; i < 2; ++i) {
        pButton->SetIconStyle(arrStyles[i]);
        CExtCmdIcon* pIcon = CommandIcon(0x8101);
        ASSERT_NE(nullptr, pIcon);
        ASSERT_FALSE(pIcon->IsEmpty()) << "style " << arrStyles[i];
        ASSERT_EQ(16, pIcon->GetSize().cx);
        ASSERT_EQ(16, pIcon->GetSize().cy);
        int nOpaque = 0, nClear = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                BYTE nAlpha = 0;
                const COLORREF clr = pIcon->m_bmpNormal.GetPixelColor(x, y, &nAlpha);
                // The order of the cases matters. Rows 12 to 15 hold 4 * 14 = 56 pixels of the
                // bar; what is left of these rows is columns 0 and 15, 8 pixels, which the next
                // case takes. The 12 rows above, 192 pixels, fall through to the tool picture.
                if (y >= 12 && x >= 1 && x <= 14) {
                    // The colour bar: rows 12 to 15, columns 1 to 14, fully opaque.
                    EXPECT_EQ(RGB(0, 128, 255), clr) << x << "," << y;
                    EXPECT_EQ(255, nAlpha) << x << "," << y;
                    continue;
                }
                if (y >= 12) {
                    // Beside the bar the picture's key colour shows through as nothing.
                    EXPECT_EQ(0, nAlpha) << x << "," << y;
                    continue;
                }
                // Above it the tool: no key colour is left visible.
                EXPECT_FALSE(nAlpha != 0 && clr == RGB(255, 0, 255)) << x << "," << y;
                (nAlpha == 255 ? nOpaque : nClear) += 1;
                // All fully transparent pixels are stored as the same value, so that hidden colour
                // values cannot make two equal pictures look different.
                arrPictures[i].push_back(nAlpha == 0 ? COLORREF(-1) : clr);
            }
        // The two counts share the 192 pixels above the bar. Partly transparent pixels are counted
        // in nClear, since only an alpha of 255 counts as opaque.
        EXPECT_GE(nOpaque, 20) << "style " << arrStyles[i];
        EXPECT_GE(nClear, 60) << "style " << arrStyles[i];
    }
    // Both styles draw the same bar, and only the pixels above it were stored, so a difference
    // must come from the tool pictures.
    EXPECT_NE(arrPictures[0], arrPictures[1]);
}

TEST_F(ColorButtons, SiteAnswersColourAndTakesNotification)
{
    struct CColorSite : public CRecordingSite
    {
        bool OnColorItemValueGet(CExtBarButton*, CExtCustomizeCmdTreeNode*, COLORREF& clr, bool bSelected) override
        {
            // Answers for the selected colour only. For the other one the button has to fall back
            // on its own value, RGB(9, 9, 9) below.
            if (!bSelected)
                return false;
            clr = RGB(1, 1, 1);
            return true;
        }
        bool OnColorItemChanged(CExtBarButton*, CExtCustomizeCmdTreeNode*, bool bFinal, COLORREF clr, LPARAM) override
        {
            m_arrChanged.push_back(clr);
            // True means that the site has dealt with the notification. The frame must then hear
            // nothing, which the empty m_arrNotes confirms.
            return bFinal;
        }
        std::vector<COLORREF> m_arrChanged;
    } site;
    auto* pButton = new CExtBarColorButton(&m_bar, 0x8101, 0, RGB(9, 9, 9), RGB(5, 5, 5));
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    ASSERT_TRUE(m_bar.SetCustomizeSite(&site));
    EXPECT_EQ(RGB(5, 5, 5), pButton->GetColor(true));   // no node: the button's own
    CExtCustomizeCmdTreeNode node(0x8101, 0x8101, nullptr, 0x10000);
    // The node's value replaces the button's own cookie once the node is attached.
    node.SetLParam(33);
    pButton->SetCustomizedCmdNode(&node);
    EXPECT_EQ(RGB(1, 1, 1), pButton->GetColor(true));
    EXPECT_EQ(RGB(9, 9, 9), pButton->GetColor(false));
    EXPECT_EQ(33, pButton->GetLParamCookie());
    EXPECT_TRUE(pButton->IsDefaultColorBtnVisible());
    EXPECT_FALSE(pButton->IsCustomColorBtnVisible());
    pButton->SetCustomColorBtnVisible(true);
    // With a node attached, the setting is written to the node's flags and not just kept in the
    // button.
    EXPECT_EQ(0x20000u, node.GetFlags() & 0x20000);
    // The click is delivered by a direct call. The site hears its own answer, RGB(1, 1, 1), once,
    // and not the RGB(5, 5, 5) stored in the button.
    pButton->OnDeliverCmd();
    EXPECT_EQ(std::vector<COLORREF>{RGB(1, 1, 1)}, site.m_arrChanged);
    EXPECT_TRUE(m_frame.m_arrNotes.empty());
    // Node and site are local objects, but the button stays in the bar after the test body. Both
    // links must be cut before they go out of scope.
    pButton->SetCustomizedCmdNode(nullptr);
    m_bar.SetCustomizeSite(nullptr);
}

// ---- undo/redo list ----------------------------------------------------------------------

namespace {

// Measures with the font of the current look in a memory DC, so the expected sizes follow the
// machine's font instead of fixed numbers. The old font is selected back before the DC is deleted.
CSize TextSize(LPCSTR strText)
{
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, g_PaintManagerHolder->GetTextFont(0));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, strText, ::lstrlenA(strText), &size);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    return CSize(size.cx, size.cy);
}

} // namespace

TEST(UndoRedoButton, ListSizes)
{
    CExtBarUndoRedoButton button;
    // With no items there is nothing to measure, and the list gets a fixed starting size.
    EXPECT_EQ(CSize(150, 100), button.OnPopupListBoxCalcSize());
    EXPECT_EQ(0x50200168u, button.m_dwListBoxStyles);
    const int nFrame = ::GetSystemMetrics(SM_CXFRAME);
    // Three texts fit: the widest text with its margins and two frames, the heights + 2.
    button.m_arrLbItems = {"Tippen", "Einfuegen von Text", ""};
    // An empty item has no extent of its own, so its row is measured with a sample text. That text
    // counts for the width too and can be the widest of the three.
    const CSize a = TextSize("Tippen"), b = TextSize("Einfuegen von Text"), e = TextSize("AaWwPpQqRrWwZz");
    const int nWidest = std::max(std::max(a.cx, b.cx), e.cx);
    // Every row is its text height plus 2, and the list adds 2 once. With texts 13 high, three
    // rows give 3 * 13 + 3 * 2 + 2 = 47.
    EXPECT_EQ(CSize(nWidest + 4 + 2 * nFrame, a.cy + b.cy + e.cy + 3 * 2 + 2), button.OnPopupListBoxCalcSize());
    // Thirty texts are taller than 250: the list is 250 high with room for a scroll bar.
    button.m_arrLbItems.assign(30, CString("Zeile"));
    const CSize z = TextSize("Zeile");
    // Makes sure the font is tall enough for the case to apply. At a text height of 13 the rows
    // need 30 * 15 = 450, well over the limit.
    ASSERT_GT(30 * (z.cy + 2), 250);
    int nBar = 0, nVertBar = 0, n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    // The look may give no metrics or a width of 0. The system's scroll bar width is then used, as
    // the expected size has to match either way.
    if (!g_PaintManagerHolder->GetScrollBarMetrics(nBar, nVertBar, n1, n2, n3, n4, &button) || nVertBar <= 0)
        nVertBar = ::GetSystemMetrics(SM_CXVSCROLL);
    // Compared with the short list, the width grows by the scroll bar and by one more frame.
    EXPECT_EQ(CSize(z.cx + 4 + 3 * nFrame + nVertBar, 250), button.OnPopupListBoxCalcSize());
    // A fixed width wins.
    button.m_nDropDownWidth = 321;
    // Only the width is replaced; the height still comes from the thirty texts and its limit.
    EXPECT_EQ(CSize(321, 250), button.OnPopupListBoxCalcSize());
    // Without strings nothing is measured: the fixed width, 100 high.
    button.m_dwListBoxStyles &= ~DWORD(LBS_HASSTRINGS);
    EXPECT_EQ(CSize(321, 100), button.OnPopupListBoxCalcSize());
}

TEST(UndoRedoButton, ListContentFirstEntrySelectedAndItemsMeasured)
{
    scrolltest::EnsureApp();
    scrolltest::HostWnd host;
    ASSERT_TRUE(host.Open(300, 300));
    CWnd list;
    // The list must allow multiple selection, because LB_GETSELCOUNT reports an error for a
    // single-selection list. It is not owner-drawn, so the measure and draw handlers are called by
    // hand below.
    ASSERT_TRUE(list.CreateEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_HASSTRINGS | LBS_MULTIPLESEL
                                                | LBS_NOINTEGRALHEIGHT,
                              CRect(0, 0, 200, 200), &host, 100));
    CExtBarUndoRedoButton button;
    button.m_arrLbItems = {"Loeschen", "", "Tippen"};
    EXPECT_TRUE(button.OnPopupListBoxInitContent(list));
    // The empty text gets an entry as well, so list indexes and indexes in m_arrLbItems stay the
    // same.
    ASSERT_EQ(3, list.SendMessage(LB_GETCOUNT));
    EXPECT_EQ(1, list.SendMessage(LB_GETSELCOUNT));
    EXPECT_GT(list.SendMessage(LB_GETSEL, 0), 0);
    MEASUREITEMSTRUCT mis = {};
    mis.itemID = 0;
    EXPECT_TRUE(button.OnPopupListBoxItemMeasure(list, &mis));
    const CSize t = TextSize("Loeschen");
    // The margins of 4 and 2 are the ones the list size is built from in ListSizes.
    EXPECT_EQ(static_cast<UINT>(t.cx + 4), mis.itemWidth);
    EXPECT_EQ(static_cast<UINT>(t.cy + 2), mis.itemHeight);
    // Index 3 is the first one past the three texts and 50 is far beyond. Each gets the fallback
    // size of 10 by 10, and the call still succeeds.
    for (UINT nItem : {1u, 3u, 50u}) {   // an empty text, and indexes beyond the list
        mis.itemID = nItem;
        EXPECT_TRUE(button.OnPopupListBoxItemMeasure(list, &mis));
        EXPECT_EQ(10u, mis.itemWidth) << nItem;
        EXPECT_EQ(10u, mis.itemHeight) << nItem;
    }
    // An item beyond the list is not drawn.
    HDC hDC = ::GetDC(list.GetSafeHwnd());
    ::SetPixel(hDC, 5, 5, RGB(1, 2, 3));
    DRAWITEMSTRUCT dis = {};
    // With three texts index 10 does not exist. The handler returns TRUE all the same, and the
    // pixel set above has to keep its colour.
    dis.itemID = 10;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = hDC;
    dis.rcItem = RECT{0, 0, 100, 20};
    EXPECT_TRUE(button.OnPopupListBoxItemDraw(list, &dis));
    EXPECT_EQ(RGB(1, 2, 3), ::GetPixel(hDC, 5, 5));
    // A selected item is filled with the highlight colour.
    dis.itemID = 0;
    dis.itemState = ODS_SELECTED;
    EXPECT_TRUE(button.OnPopupListBoxItemDraw(list, &dis));
    EXPECT_EQ(g_PaintManagerHolder->LookupColor(COLOR_HIGHLIGHT), ::GetPixel(hDC, 1, 1));
    ::ReleaseDC(list.GetSafeHwnd(), hDC);
    list.DestroyWindow();
}

TEST_F(ColorButtons, UndoPopupGetsCallbacksAndCountingText)
{
    struct CTextSite : public CRecordingSite
    {
        bool OnPopupListBoxCallback(CExtBarButton*, CExtCustomizeCmdTreeNode*, CExtPopupMenuWnd*, CString& s) override
        {
            // The answer can be switched, so the same popup can show the button's own text or the
            // site's.
            if (!m_bAnswer)
                return false;
            s = "3 Schritte";
            return true;
        }
        bool OnPopupListBoxNotify(CExtBarButton*, CExtCustomizeCmdTreeNode*, CWnd&, int nCode) override
        {
            m_arrCodes.push_back(nCode);
            // Claims a single code, so the results below show that the site's answer is handed
            // back and not a fixed value.
            return nCode == 1;
        }
        bool m_bAnswer = false;
        std::vector<int> m_arrCodes;
    } site;
    auto* pButton = new CExtBarUndoRedoButton(&m_bar, 0x8102, 0);
    pButton->SetLParamCookie(44);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pButton, true));
    Relayout();
    // The caller owns the popup that is returned; here it is never shown and goes with the
    // unique_ptr.
    std::unique_ptr<CExtPopupUndoRedoMenuWnd> pPopup(pButton->CreatePopupListBoxMenu());
    ASSERT_NE(nullptr, pPopup);
    EXPECT_EQ(44, pPopup->m_lParamCookie);
    EXPECT_EQ(0x50200168u, pPopup->m_dwListBoxStyles);
    EXPECT_EQ(CSize(150, 100), pPopup->m_sizeChildControl);
    EXPECT_EQ(m_frame.GetSafeHwnd(), pPopup->GetCmdReceiverHWND());
    // No site is set yet, so this is the built-in text with the count filled in.
    EXPECT_STREQ("Undo 3 Actions", pPopup->GetCountingText(3));
    ASSERT_TRUE(m_bar.SetCustomizeSite(&site));
    site.m_bAnswer = true;
    // The popup was made before the site was set. The text is therefore asked for at the time of
    // the call and not stored at creation.
    EXPECT_STREQ("3 Schritte", pPopup->GetCountingText(3));
    CWnd wndNone;
    // The notification goes through a plain function pointer and its cookie, as the popup would
    // call it. Codes 0 to 3 reach the site; 4 is answered with false and never gets there, as the
    // recorded list shows.
    for (int nCode = 0; nCode <= 4; ++nCode)
        EXPECT_EQ(nCode == 1, pPopup->m_pCbListBoxNotify(wndNone, pPopup->m_pCookieListBoxNotify, nCode)) << nCode;
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), site.m_arrCodes);
    m_bar.SetCustomizeSite(nullptr);
}

// ---- behind the chevron ---------------------------------------------------------------------

TEST_F(ColorButtons, ColourAndUndoButtonsWithoutNodeOpenTheChevronMenu)
{
    // Four plain buttons, then a colour and an undo button: a narrow bar hides the last two.
    const UINT ids[] = {0x8101, 0x8102, 0x8103, 0x8104};
    ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 4));
    // The long tool-bar texts make the four plain buttons wide enough to fill the narrow frame,
    // which pushes the last two behind the chevron.
    for (UINT nID = 0x8101; nID <= 0x8104; ++nID)
        g_CmdManager->FindCommand(m_sProfile, nID)->m_sToolbarText = "Breiter Knopf";
    auto* pColor = new CExtBarColorButton(&m_bar, 0x8105, 0, 0, RGB(0, 0, 255));
    auto* pUndo = new CExtBarUndoRedoButton(&m_bar, 0x8106, 0);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pColor, false));
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pUndo, true));
    m_frame.SetWindowPos(nullptr, 0, 0, 260, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Relayout();
    CExtBarContentExpandButton* pChevron = m_bar.GetContentExpandButton();
    ASSERT_NE(nullptr, pChevron);
    const auto& hidden = pChevron->GetButtons();
    // Both buttons must really be hidden, or the menu below would have no reason to list them.
    ASSERT_NE(hidden.end(), std::find(hidden.begin(), hidden.end(), pColor));
    ASSERT_NE(hidden.end(), std::find(hidden.begin(), hidden.end(), pUndo));
    ASSERT_NE(nullptr, m_bar.m_pDockSite);
    // Without a node the button has to build its menu entry from its command and its own settings.
    ASSERT_EQ(nullptr, pColor->GetCmdNode(false));
    // Opens the menu by a direct call, so neither the mouse nor its position plays a part.
    pChevron->OnTrackPopup(pChevron->GetRect().CenterPoint(), false, true);
    ASSERT_TRUE(IsPopupMenuActive());
    CExtPopupMenuWnd* pMenu = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
    ASSERT_NE(nullptr, pMenu);
    bool bColorSubmenu = false, bUndoItem = false;
    // The menu may hold other entries too, so the two are searched for and not expected at fixed
    // indexes.
    for (int i = 0; i < pMenu->ItemGetCount(); ++i) {
        const CExtPopupMenuWnd::MENUITEMDATA& item = pMenu->ItemGetInfo(i);
        // The static_cast below relies on this dynamic_cast having succeeded.
        if (item.m_pPopup != nullptr && dynamic_cast<CExtPopupColorMenuWnd*>(item.m_pPopup) != nullptr) {
            bColorSubmenu = true;
            EXPECT_STREQ("Befehl 5", item.m_sText);
            auto* pSub = static_cast<CExtPopupColorMenuWnd*>(item.m_pPopup);
            // The sub-menu starts with the button's colour, just like the menu opened from the
            // arrow.
            EXPECT_EQ(RGB(0, 0, 255), pSub->m_clrInitial);
        }
        if (item.m_nCmdID == 0x8106)
            bUndoItem = true;
    }
    EXPECT_TRUE(bColorSubmenu);
    EXPECT_TRUE(bUndoItem);
    CloseMenus(false);
}

// A node that records what its menu-item hooks were told; a node set up to take over the
// item writes its own text and stops the plain set-up.
class CColorUndoHookNode : public CExtCustomizeCmdTreeNode
{
public:
    using CExtCustomizeCmdTreeNode::CExtCustomizeCmdTreeNode;
    bool OnPopupMenuItemInit(CExtPopupMenuWnd* pMenu, int nItem, HWND hWndCmdRecv, int nNodePos) override
    {
        // Recorded before the branch, so position and receiver are known even when the node takes
        // over the item.
        m_nInitPos = nNodePos;
        m_hInitRecv = hWndCmdRecv;
        if (m_bTakeOver)
            pMenu->ItemGetInfo(nItem).SetText("Vom Knoten selbst");
        return m_bTakeOver;
    }
    void OnPopupMenuItemPostInit(CExtPopupMenuWnd* pMenu, int nItem, HWND hWndCmdRecv, int nNodePos) override
    {
        (void)hWndCmdRecv;
        m_nPostPos = nNodePos;
        // Keeps the text as it stands at this moment. Equal to the final text, it proves that the
        // hook ran after the text had been set.
        m_strTextAtPost = pMenu->ItemGetInfo(nItem).m_sText;
    }
    bool m_bTakeOver = false;
    // The start value -100 is no position, so it means that the hook was not called.
    int m_nInitPos = -100, m_nPostPos = -100;
    HWND m_hInitRecv = nullptr;
    CString m_strTextAtPost;
};

// With a customize node in a bar of a frame, both buttons list themselves in a menu as a
// command item set up from their node: bound to it, the node's menu text (else the
// command's), bold from the node and the command's accelerator text; the node's own hooks
// hear its position in its parent and the frame as receiver. The colour item is marked as
// a tool-bar item only in a list of tool-bar items (the chevron's), the undo item always.
TEST_F(ColorButtons, ColourAndUndoButtonsWithNodeListAsItemsSetUpFromTheirNode)
{
    // The colour button stands first in the bar but its node comes last in the tree. A position
    // taken from the bar by mistake would show up as 0 instead of 2.
    auto* pColor = new CExtBarColorButton(&m_bar, 0x8105, 0, 0, RGB(0, 0, 255));
    auto* pUndo = new CExtBarUndoRedoButton(&m_bar, 0x8106, 0);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pColor, false));
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pUndo, true));
    ASSERT_NE(nullptr, m_bar.m_pDockSite);
    g_CmdManager->FindCommand(m_sProfile, 0x8105)->m_sAccelText = "Strg+F";
    g_CmdManager->FindCommand(m_sProfile, 0x8106)->m_sAccelText = "Strg+Z";
    // The tree owns its nodes: a leading node, then undo at 1 and colour at 2.
    CExtCustomizeCmdTreeNode tree;
    auto* pNodeColor = new CColorUndoHookNode(0x8105, 0x8105);
    auto* pNodeUndo = new CColorUndoHookNode(0x8106, 0x8106);
    tree.InsertNode(nullptr, new CExtCustomizeCmdTreeNode(0x8101, 0x8101));
    tree.InsertNode(nullptr, pNodeUndo);
    tree.InsertNode(nullptr, pNodeColor);
    pNodeColor->SetTextInMenu("&Farbe aus dem Knoten");
    // This flag is what makes the colour item bold. The undo node goes without it, and its item
    // must stay in normal type.
    pNodeColor->ModifyFlags(0x8000000);
    pColor->SetBasicCmdNode(pNodeColor);
    pColor->SetCustomizedCmdNode(pNodeColor);
    pUndo->SetBasicCmdNode(pNodeUndo);
    pUndo->SetCustomizedCmdNode(pNodeUndo);
    struct Case
    {
        const char* strName;
        CExtBarButton* pButton;
        CColorUndoHookNode* pNode;
        int nNodePos;
        // The expected mark when the menu is no list of tool-bar items: false for the colour
        // button, true for the undo button.
        bool bMarkedInPlainMenu;
        UINT nCmdID;
        const char* strText;
        const char* strAccel;
        bool bBold;
        char cMnemonic;
    };
    // The undo node has no menu text of its own, so its row expects the command's "Befehl 6". A
    // mnemonic of 0 means that none is checked.
    const Case cases[] = {
        {"colour", pColor, pNodeColor, 2, false, 0x8105, "&Farbe aus dem Knoten", "Strg+F", true, 'F'},
        {"undo", pUndo, pNodeUndo, 1, true, 0x8106, "Befehl 6", "Strg+Z", false, 0},
    };
    for (const Case& c : cases) {
    for (const bool bToolBarItems : {false, true}) {
        SCOPED_TRACE(std::string(c.strName) + (bToolBarItems ? " in a list of tool-bar items" : " in a plain menu"));
        // Reset for each run, as a position left from the previous menu would otherwise hide a
        // hook that was not called.
        c.pNode->m_nInitPos = c.pNode->m_nPostPos = -100;
        CExtPopupMenuWnd menu;
        ASSERT_TRUE(menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
        // The track flag 0x10000 is what tells the buttons that they are being listed among
        // tool-bar items.
        menu.SetTrackFlags(bToolBarItems ? 0x10000 : 0);
        ASSERT_TRUE(c.pButton->PutToPopupMenu(&menu));
        ASSERT_EQ(1, menu.ItemGetCount());
        const CExtPopupMenuWnd::MENUITEMDATA& item = menu.ItemGetInfo(0);
        // For the colour button this gives false, then true; for the undo button true both times.
        EXPECT_EQ(bToolBarItems || c.bMarkedInPlainMenu, item.m_bRowCell) << "marked as a tool-bar item";
        EXPECT_EQ(nullptr, item.m_pPopup);
        EXPECT_EQ(c.nCmdID, item.m_nCmdID);
        EXPECT_EQ(c.pNode, item.m_pCmdNode);
        EXPECT_STREQ(c.strText, item.m_sText);
        EXPECT_STREQ(c.strAccel, item.m_sAccelText);
        EXPECT_EQ(c.bBold, item.m_bBold);
        if (c.cMnemonic != 0) {
            // Compared in upper case, so it does not matter whether the item stores 'F' or 'f'.
            EXPECT_EQ(c.cMnemonic, static_cast<char>(::toupper(static_cast<unsigned char>(item.m_cMnemonic))));
        }
        EXPECT_EQ(c.nNodePos, c.pNode->m_nInitPos) << "the first hook hears the node's position";
        EXPECT_EQ(m_frame.GetSafeHwnd(), c.pNode->m_hInitRecv);
        EXPECT_EQ(c.nNodePos, c.pNode->m_nPostPos) << "the last hook follows the command's set-up";
        EXPECT_STREQ(c.strText, c.pNode->m_strTextAtPost);
    }
    }
    // A node that sets the item up itself keeps it as it made it: no text of its own or of
    // the command, no last hook.
    pNodeUndo->m_bTakeOver = true;
    // The loop above left 1 here, so it is set back before the hook's absence can be checked.
    pNodeUndo->m_nPostPos = -100;
    {
        CExtPopupMenuWnd menu;
        ASSERT_TRUE(menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
        ASSERT_TRUE(pUndo->PutToPopupMenu(&menu));
        ASSERT_EQ(1, menu.ItemGetCount());
        EXPECT_STREQ("Vom Knoten selbst", menu.ItemGetInfo(0).m_sText);
        // Taking over changes the text but not the binding: the item still belongs to the node.
        EXPECT_EQ(pNodeUndo, menu.ItemGetInfo(0).m_pCmdNode);
        EXPECT_EQ(-100, pNodeUndo->m_nPostPos);
    }
    // The tree deletes its nodes at the end of the test while the buttons live on in the bar, so
    // both node links are cleared first.
    for (CExtBarButton* p : {static_cast<CExtBarButton*>(pColor), static_cast<CExtBarButton*>(pUndo)}) {
        p->SetBasicCmdNode(nullptr);
        p->SetCustomizedCmdNode(nullptr);
    }
}

// The plain bar buttons in a menu: a menu button as a sub-menu, a command button as its
// command; either is marked as a tool-bar item exactly in a list of tool-bar items (the
// chevron's).
TEST_F(ColorButtons, PlainAndMenuButtonsAreMarkedAsToolBarItemsOnlyInAListOfThem)
{
    // Neither button has a node, so the marks checked here come from the plain base class alone.
    auto* pCommand = new CExtBarButton(&m_bar, 0x8102, 0);
    auto* pMenuButton = new CExtBarButton(&m_bar, 0x8103, 0);
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pCommand, false));
    ASSERT_TRUE(m_bar.InsertButtonObject(-1, pMenuButton, true));
    HMENU hMenu = ::CreatePopupMenu();
    ASSERT_NE(nullptr, hMenu);
    ASSERT_TRUE(::AppendMenuA(hMenu, MF_STRING, 0x8104, "Befehl 4"));
    // The attached menu is what turns the second button into a menu button; its one entry gives
    // the sub-menu some content.
    pMenuButton->SetMenu(hMenu, false, true);
    struct Case
    {
        const char* strName;
        CExtBarButton* pButton;
        bool bPopup;
    };
    const Case cases[] = {{"command", pCommand, false}, {"menu", pMenuButton, true}};
    for (const Case& c : cases) {
    for (const bool bToolBarItems : {false, true}) {
        SCOPED_TRACE(std::string(c.strName) + (bToolBarItems ? " in a list of tool-bar items" : " in a plain menu"));
        CExtPopupMenuWnd menu;
        ASSERT_TRUE(menu.CreatePopupMenu(m_frame.GetSafeHwnd()));
        menu.SetTrackFlags(bToolBarItems ? 0x10000 : 0);
        ASSERT_TRUE(c.pButton->PutToPopupMenu(&menu));
        ASSERT_EQ(1, menu.ItemGetCount());
        EXPECT_EQ(c.bPopup, menu.ItemGetInfo(0).IsPopup());
        // Unlike the undo button, neither of these is marked in a plain menu, whether it is listed
        // as a command or as a sub-menu.
        EXPECT_EQ(bToolBarItems, menu.ItemGetInfo(0).m_bRowCell);
    }
    }
}
