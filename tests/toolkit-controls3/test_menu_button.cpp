// Push-button drop-down menus: the popup's alignment by the side the holding control bar is
// docked at, command-selection mode (exactly one WM_COMMAND for a choice, none for a cancel,
// the adopted text) and the entry of a menu button in a bar's popup of hidden buttons.
#include "ButtonTestSupport.h"

#include <CExtButton.h>
#include <CExtControlBar.h>
#include <ExtCmdItem.h>
#include <ExtCmdManager.h>
#include <ExtMenuAreaOwner.h>

#include <framework/bars.h>

using namespace btntest;

namespace {

// Differs from the menu's command ids, so a test can tell whether the button kept its id or took
// over a command's.
const UINT kButtonId = 1201;

// A bare control bar that does no more than hold the button and carry the dock bar pointer.
class TestBar : public CControlBar
{
public:
    bool Create(CWnd* pParent, const RECT& rc)
    {
        return CreateEx(0, AfxRegisterWndClass(0), "Bar", WS_CHILD | WS_VISIBLE, rc, pParent, 0x5A5)
            != FALSE;
    }
};

// Builds two levels: the menu holds one popup, and the two commands are inside that. The popup
// belongs to the menu once it is appended and is destroyed along with it.
void FillMenu(CMenu& menu)
{
    menu.CreateMenu();
    HMENU hSub = ::CreatePopupMenu();
    ::AppendMenuA(hSub, MF_STRING, 0x3001, "Erster");
    ::AppendMenuA(hSub, MF_STRING, 0x3002, "Zweiter");
    ::AppendMenuA(menu.GetSafeHmenu(), MF_POPUP, reinterpret_cast<UINT_PTR>(hSub), "Menü");
}

// A frame with a dock bar of the given id and a bar docked in it that holds the button.
struct DockedButton
{
    HostWnd frame;
    CDockBar dockBar;
    TestBar bar;
    CExtButton button;
    TrackRecord record;
    // The menu made by the factory, owned here and deleted in the destructor. There is room for
    // one, so a test that installs its own factory must store its menu here too, and each menu
    // shown gets a fresh fixture.
    RecordingMenu<CExtPopupMenuWnd>* pMenu = nullptr;

    // An id of 0 means no bar at all: the button then sits directly in the frame. The checks are
    // EXPECT because the ASSERT macros return from the function, which a constructor does not
    // allow.
    explicit DockedButton(UINT nDockBarId)
    {
        EXPECT_TRUE(frame.CreateTop(RECT{40, 40, 400, 300}));
        if (nDockBarId != 0) {
            EXPECT_TRUE(dockBar.Create(&frame, WS_CHILD | WS_VISIBLE, nDockBarId));
            EXPECT_TRUE(bar.Create(&frame, RECT{0, 0, 200, 40}));
            // The bar is not really docked; it stays a child of the frame, and this pointer alone
            // links it to the dock bar.
            bar.m_pDockBar = &dockBar;
            EXPECT_TRUE(CreateButton(button, &bar, RECT{4, 4, 84, 30}, kButtonId, "Menü"));
        } else {
            EXPECT_TRUE(CreateButton(button, &frame, RECT{4, 4, 84, 30}, kButtonId, "Menü"));
        }
        FillMenu(button.GetMenu());
        // The factory captures this object's address, so the fixture must stay where it was built
        // and not be copied.
        frame.m_factory = [this](CRuntimeClass*) {
            pMenu = new RecordingMenu<CExtPopupMenuWnd>;
            pMenu->m_pRecord = &record;
            return pMenu;
        };
        frame.m_recorded = {WM_COMMAND};
    }
    ~DockedButton()
    {
        // Undoes the link set by hand in the constructor before the windows are torn down.
        if (bar.GetSafeHwnd() != nullptr)
            bar.m_pDockBar = nullptr;
        // Destroys the child windows as well, while the C++ objects behind them still exist; the
        // members are destructed only after this body.
        frame.DestroyWindow();
        delete pMenu;
    }
};

} // namespace

TEST(MenuButton, AlignmentFollowsTheDockSideOfTheHoldingBar)
{
    BaseLookScope look;
    struct Row { UINT nDockBarId; UINT nAlign; };
    // Floating and not being in a bar at all give the same alignment as docking at the top.
    const Row rows[] = {
        { AFX_IDW_DOCKBAR_LEFT, 1 }, { AFX_IDW_DOCKBAR_RIGHT, 3 }, { AFX_IDW_DOCKBAR_BOTTOM, 6 },
        { AFX_IDW_DOCKBAR_TOP, 4 }, { AFX_IDW_DOCKBAR_FLOAT, 4 }, { 0, 4 },
    };
    for (const Row& r : rows) {
        DockedButton d(r.nDockBarId);
        ASSERT_TRUE(d.button.TrackButtonMenu(false)) << r.nDockBarId;
        ASSERT_EQ(1, d.record.nCalls) << r.nDockBarId;
        // The alignment is combined with a constant 0x20: left gives 0x21, bottom 0x26.
        EXPECT_EQ(0x20u | r.nAlign, d.record.nFlags) << r.nDockBarId;
        EXPECT_FALSE(d.record.bResultAsked);
        // The cookie is what the painter gets as its first argument, so it has to be the button
        // itself.
        EXPECT_EQ(static_cast<LPVOID>(&d.button), d.record.pCookie);
        EXPECT_NE(nullptr, d.record.pPainter) << "the button is drawn inside its menu";
        EXPECT_EQ(2, d.record.nItems) << "the first sub-menu's items";
        // The menu's commands go to the window reached above the bars.
        EXPECT_EQ(d.frame.GetSafeHwnd(), d.record.hReceiver);
        // Opened at the centre, keeping the button's window rectangle clear.
        RECT rcWnd;
        d.button.GetWindowRect(&rcWnd);
        // Screen coordinates: the button is 84 - 4 = 80 wide, so the point lies 40 to the right of
        // its left edge.
        EXPECT_EQ((rcWnd.left + rcWnd.right) / 2, d.record.pt.x);
        EXPECT_TRUE(::EqualRect(&rcWnd, &d.record.rcExclude));
    }
}

TEST(MenuButton, KeyboardOpeningAndNoMenu)
{
    BaseLookScope look;
    DockedButton d(0);
    ASSERT_TRUE(d.button.TrackButtonMenu(true));
    // Opening by keyboard adds 0x40 to the 0x20 and the alignment 4.
    EXPECT_EQ(0x64u, d.record.nFlags);
    d.button.GetMenu().DestroyMenu();
    // Without the reset the count of the first opening would remain, and the check for 0 calls
    // would fail.
    d.record = TrackRecord();
    EXPECT_FALSE(d.button.TrackButtonMenu(false));
    EXPECT_EQ(0, d.record.nCalls);
}

TEST(MenuButton, CommandSelectionSendsOneCommandOnAChoiceAndNoneOnCancel)
{
    BaseLookScope look;
    {
        DockedButton d(0);
        d.button.SetMenuSelectsCommand(true);
        // Replaces the fixture's factory by one whose menu also has an answer, the command it
        // reports as chosen.
        d.frame.m_factory = [&d](CRuntimeClass*) {
            d.pMenu = new RecordingMenu<CExtPopupMenuWnd>;
            d.pMenu->m_pRecord = &d.record;
            d.pMenu->m_nAnswer = 0x3002;
            return d.pMenu;
        };
        ASSERT_TRUE(d.button.TrackButtonMenu(false));
        // This mode adds 0x280 to the 0x24 of a plain opening.
        EXPECT_EQ(0x2A4u, d.record.nFlags);
        EXPECT_TRUE(d.record.bResultAsked);
        const auto cmds = d.frame.Of(WM_COMMAND);
        ASSERT_EQ(1u, cmds.size());
        // The command carries the id of the chosen item, not the button's former one, with the
        // button's window as its sender.
        EXPECT_EQ(0x3002u, LOWORD(cmds[0].wParam));
        EXPECT_EQ(reinterpret_cast<LPARAM>(d.button.GetSafeHwnd()), cmds[0].lParam);
        EXPECT_EQ(0x3002, d.button.GetDlgCtrlID()) << "the button takes over the command's id";
        CString strText;
        d.button.GetWindowText(strText);
        EXPECT_STREQ("Menü", strText) << "without the adopt flag the caption stays";
    }
    {
        // The fixture's own factory gives the menu no answer, which stands for a cancel.
        DockedButton d(0);
        d.button.SetMenuSelectsCommand(true);
        ASSERT_TRUE(d.button.TrackButtonMenu(false)) << "a cancelled menu still counts as shown";
        EXPECT_TRUE(d.frame.Of(WM_COMMAND).empty());
        EXPECT_EQ(static_cast<int>(kButtonId), d.button.GetDlgCtrlID());
    }
}

TEST(MenuButton, AdoptedCommandTakesItsTextAndLeavesNoIcon)
{
    BaseLookScope look;
    DockedButton d(0);
    d.button.SetMenuSelectsCommand(true);
    d.button.SetAdoptSelectedCommand(true);
    // At one bit per pixel a row of 16 takes 2 bytes, so each mask has 16 * 2 = 32 bytes. The
    // temporary vectors live until the whole statement ends, long enough for the call.
    d.button.SetIcons(::CreateIcon(nullptr, 16, 16, 1, 1, std::vector<BYTE>(32, 0xFF).data(),
                                   std::vector<BYTE>(32, 0x00).data()));
    // The icon must be there at the start, or finding none at the end would prove nothing.
    ASSERT_FALSE(d.button.GetIcon().IsEmpty());
    d.frame.m_factory = [&d](CRuntimeClass*) {
        d.pMenu = new RecordingMenu<CExtPopupMenuWnd>;
        d.pMenu->m_pRecord = &d.record;
        d.pMenu->m_nAnswer = 0x3001;
        return d.pMenu;
    };
    ASSERT_TRUE(d.button.TrackButtonMenu(false));
    CString strText;
    d.button.GetWindowText(strText);
    EXPECT_STREQ("Erster", strText) << "the command's text, imported from the menu";
    EXPECT_TRUE(d.button.GetIcon().IsEmpty()) << "a command without icon leaves none";
    EXPECT_EQ(1u, d.frame.Of(WM_COMMAND).size());
}

TEST(MenuButton, PaintsItselfAsPartOfItsMenuWithTheOwnerNamed)
{
    BaseLookScope look;
    DockedButton d(0);
    ASSERT_TRUE(d.button.TrackButtonMenu(false));
    ASSERT_NE(nullptr, d.record.pPainter);
    // The menu calls the painter with its own DC; here a memory DC stands for the menu
    // window, which lies at the frame's client origin.
    struct Spy : public CExtButton
    {
        // A marker that is neither null nor a real object: if it is still there afterwards,
        // PaintButton was not called.
        CObject* pOwnerSeen = reinterpret_cast<CObject*>(1);
        bool bMenuArea = false, bNoBackground = false;
        void PaintButton(CDC& dc, bool bNoBack, bool bArea) override
        {
            // Read during the call, because the global is null again once the painter has
            // returned.
            pOwnerSeen = g_pExtMenuAreaOwner;
            bMenuArea = bArea;
            bNoBackground = bNoBack;
            CExtButton::PaintButton(dc, bNoBack, bArea);
        }
    } spy;
    ASSERT_TRUE(CreateButton(spy, &d.frame, RECT{10, 50, 90, 76}, 77, "Spy"));
    HDC hScreen = ::GetDC(nullptr);
    CDC* pDC = CDC::FromHandle(::CreateCompatibleDC(hScreen));
    // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would give a
    // monochrome one.
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 200, 200);
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), hBmp);
    auto pfn = reinterpret_cast<EXT_MENU_AREA_PAINTER>(d.record.pPainter);
    pfn(&spy, *pDC, d.frame.GetSafeHwnd(), RECT{0, 0, 80, 26});
    EXPECT_EQ(static_cast<CObject*>(&spy), spy.pOwnerSeen);
    EXPECT_TRUE(spy.bMenuArea);
    EXPECT_TRUE(spy.bNoBackground);
    EXPECT_EQ(nullptr, g_pExtMenuAreaOwner) << "cleared after painting";
    POINT ptOrg;
    ::GetViewportOrgEx(pDC->GetSafeHdc(), &ptOrg);
    EXPECT_EQ(0, ptOrg.x) << "the viewport origin is restored";
    // An empty area paints nothing.
    spy.pOwnerSeen = reinterpret_cast<CObject*>(1);
    // The marker was set again just before, so its survival shows that PaintButton was not
    // reached.
    pfn(&spy, *pDC, d.frame.GetSafeHwnd(), RECT{0, 0, 0, 0});
    EXPECT_EQ(reinterpret_cast<CObject*>(1), spy.pOwnerSeen);
    ::SelectObject(pDC->GetSafeHdc(), hOld);
    ::DeleteObject(hBmp);
    ::DeleteDC(pDC->GetSafeHdc());
    spy.DestroyWindow();
}

TEST(MenuButton, AButtonInABarsHiddenButtonsPopupIsASubMenuNamedAfterItsCaption)
{
    BaseLookScope look;
    DockedButton d(AFX_IDW_DOCKBAR_TOP);
    d.frame.m_factory = nullptr;   // plain popup objects
    CExtPopupMenuWnd* pParentMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pParentMenu->CreatePopupMenu(d.frame.GetSafeHwnd()));
    // Cast to CObject first, so that the address sent is that of the CObject part. The answer is 1
    // if the button added itself and 0 if not.
    EXPECT_EQ(1, ::SendMessageA(d.button.GetSafeHwnd(), CExtControlBar::g_nMsgPutToPopupMenu,
                                reinterpret_cast<WPARAM>(static_cast<CObject*>(pParentMenu)), 0));
    ASSERT_EQ(1, pParentMenu->ItemGetCount());
    EXPECT_EQ(CExtPopupMenuWnd::ID_POPUP, pParentMenu->ItemGetCmdID(0));
    EXPECT_STREQ("Menü", pParentMenu->ItemGetText(0));
    ASSERT_NE(nullptr, pParentMenu->ItemGetPopup(0));
    // Two items, so the entry opens the commands directly and not the level above them with its
    // single popup.
    EXPECT_EQ(2, pParentMenu->ItemGetPopup(0)->ItemGetCount());
    // Without a menu the button does not add itself.
    d.button.GetMenu().DestroyMenu();
    EXPECT_EQ(0, ::SendMessageA(d.button.GetSafeHwnd(), CExtControlBar::g_nMsgPutToPopupMenu,
                                reinterpret_cast<WPARAM>(static_cast<CObject*>(pParentMenu)), 0));
    // Still the one entry of the first message.
    EXPECT_EQ(1, pParentMenu->ItemGetCount());
    delete pParentMenu;
}

TEST(MenuButton, MenuKeepsTheButtonsLeftOffsetFree)
{
    BaseLookScope look;
    // Offset 0 shows that no space is reserved by default, 24 that the value reaches the menu
    // unchanged.
    for (int nOffset : { 0, 24 }) {
        DockedButton d(0);
        d.button.SetMenuLeftOffset(nOffset);
        ASSERT_TRUE(d.button.TrackButtonMenu(false));
        EXPECT_EQ(1, d.record.nCalls);
        EXPECT_EQ(nOffset, d.record.nLeftArea);
    }
}
