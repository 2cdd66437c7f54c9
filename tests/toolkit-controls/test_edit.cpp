// Themed edits in a real dialog: colours through the reflected colour message, the cue
// banner, the clipboard keys of read-only edits, Alt+keypad entry, the edit commands' states
// and the themed frame, also round an attached up-down control.
#include <gtest/gtest.h>

#include <CExtEdit.h>
#include <CExtPopupMenuWnd.h>
#include <ExtCmdManager.h>

#include "ClipboardText.h"
#include "ControlsTestSupport.h"
#include "PaintTestSupport.h"

using namespace ctltest;

namespace {

// Distinct colours for the ids the edit asks for.
const COLORREF WINDOW_BACK = RGB(250, 250, 240), WINDOW_TEXT = RGB(10, 20, 30),
               FACE_OUT = RGB(200, 200, 190), TEXT_DISABLED = RGB(120, 121, 122),
               GRAY_TEXT = RGB(0, 170, 0), OWN_BACK = RGB(255, 255, 0);

// A command-UI object that records what the edit decides.
class RecordingCmdUI : public CCmdUI
{
public:
    // Stays -1 when a handler returns without calling Enable, so "not decided" matches neither the
    // expected 0 nor the expected 1.
    int m_nEnabled = -1;
    void Enable(BOOL bOn) override { m_nEnabled = bOn ? 1 : 0; }
};

// The tinted theme that also records the control frames it paints and the windows of
// their DCs.
class FrameRecordingManager : public TintedManager<CExtPaintManager>
{
public:
    // In painting order: the rectangle handed to the painter, in the coordinates of its DC, and
    // the window that DC belongs to.
    std::vector<std::pair<RECT, HWND>> m_frames;
    void PaintControlFrame(CDC& dc, PAINTCONTROLFRAMEDATA& data) override
    {
        m_frames.emplace_back(data.m_rcClient, ::WindowFromDC(dc.GetSafeHdc()));
        // The real painting still runs, so pictures taken under this manager show the themed frame
        // as well.
        TintedManager<CExtPaintManager>::PaintControlFrame(dc, data);
    }
};

FrameRecordingManager* MakeTintedManager()
{
    auto* pPM = new FrameRecordingManager;
    // No two ids share a colour, so an edit that asks for the wrong id gives a wrong colour in the
    // tests.
    pPM->m_mapTint = {{COLOR_WINDOW, WINDOW_BACK},
                      {COLOR_WINDOWTEXT, WINDOW_TEXT},
                      {CExtPaintManager::CLR_3DFACE_OUT, FACE_OUT},
                      {CExtPaintManager::CLR_TEXT_DISABLED, TEXT_DISABLED},
                      {COLOR_GRAYTEXT, GRAY_TEXT}};
    return pPM;
}

// Two subclassed edits of one dialog: most tests work on edit, while spinEdit mainly serves as the
// place to park the focus. SetUp therefore leaves edit without focus, which the cue banner and
// idle frame tests rely on.
class EditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dlg.Open(IDD_FIELDS));
        ASSERT_TRUE(edit.SubclassDlgItem(IDC_EDIT, &dlg));
        ASSERT_TRUE(spinEdit.SubclassDlgItem(IDC_EDIT2, &dlg));
        ::SetFocus(::GetDlgItem(dlg.m_hDlg, IDC_EDIT2));
        Pump(dlg.m_hDlg);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    }
    void TearDown() override
    {
        ::SetFocus(spinEdit.GetSafeHwnd());
        // Moving the mouse away and handling that input before the dialog goes keeps a hover from
        // carrying over into the next test.
        MouseTo(Elsewhere());
        SyncInput(dlg.m_hDlg);
        dlg.DestroyWindow();
        Pump(nullptr);
    }
    // The colours the edit answers its parent's colour message with.
    struct Answer { COLORREF text, back, brush; HBRUSH hBrush; };
    // Sends the message to the dialog, as a real edit would, so the answer has to come back to the
    // edit by reflection. The colours are what the handler left in a scratch DC; the brush is the
    // message's result.
    Answer ColourAnswer(UINT nMessage)
    {
        HDC hDC = ::CreateCompatibleDC(nullptr);
        const HBRUSH hBrush = reinterpret_cast<HBRUSH>(
            dlg.SendMessage(nMessage, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(edit.GetSafeHwnd())));
        // Must be read before the DC is deleted. A missing brush becomes CLR_INVALID, which equals
        // none of the expected colours, so the comparison fails without a null handle being
        // queried. The brush is only looked at, never deleted here.
        Answer a = {::GetTextColor(hDC), ::GetBkColor(hDC), hBrush != nullptr ? BrushColor(hBrush) : CLR_INVALID, hBrush};
        ::DeleteDC(hDC);
        return a;
    }
    // Returns an empty string both when the clipboard cannot be opened and when it holds no text.
    static CString ClipboardText()
    {
        CString str;
        if (!::OpenClipboard(nullptr))
            return str;
        // The handle stays the clipboard's property: it is locked, copied and unlocked while the
        // clipboard is open, but not freed.
        if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
            if (const char* p = static_cast<const char*>(::GlobalLock(h))) {
                str = p;
                ::GlobalUnlock(h);
            }
        }
        ::CloseClipboard();
        return str;
    }
    static void SetClipboardText(LPCSTR str)
    {
        if (!::OpenClipboard(nullptr))
            return;
        ::EmptyClipboard();
        // CF_TEXT needs its terminating zero, so "leer" takes 5 bytes.
        const size_t n = std::strlen(str) + 1;
        // SetClipboardData wants movable memory and takes it over on success, which is why nothing
        // frees it afterwards.
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
        std::memcpy(::GlobalLock(h), str, n);
        ::GlobalUnlock(h);
        ::SetClipboardData(CF_TEXT, h);
        ::CloseClipboard();
    }

    // Members are built in this order and destroyed in reverse: the manager must exist before the
    // scope takes it, and the scope is there before the dialog and edits and outlasts them.
    FrameRecordingManager* m_pPM = MakeTintedManager();
    PaintManagerScope pm{m_pPM};
    TestDialog dlg;
    CExtEdit edit;
    CExtEdit spinEdit;
};

TEST_F(EditTest, ColoursComeThroughTheReflectedColourMessage)
{
    struct Row { const char* what; bool bReadOnly; bool bEnabled; UINT nMessage; COLORREF text, back; };
    // Windows sends WM_CTLCOLORSTATIC, not WM_CTLCOLOREDIT, for read-only and disabled edits, so
    // the message differs along with the colours.
    const Row rows[] = {
        {"editable", false, true, WM_CTLCOLOREDIT, WINDOW_TEXT, WINDOW_BACK},
        {"read-only", true, true, WM_CTLCOLORSTATIC, WINDOW_TEXT, FACE_OUT},
        {"disabled", false, false, WM_CTLCOLORSTATIC, TEXT_DISABLED, FACE_OUT},
    };
    for (const Row& r : rows) {
        // Each row sets both states, so nothing of the previous row remains.
        edit.SetReadOnly(r.bReadOnly ? TRUE : FALSE);
        edit.EnableWindow(r.bEnabled ? TRUE : FALSE);
        const Answer a = ColourAnswer(r.nMessage);
        EXPECT_EQ(r.text, a.text) << r.what;
        EXPECT_EQ(r.back, a.back) << r.what;
        EXPECT_EQ(r.back, a.brush) << r.what;
    }
    edit.SetReadOnly(FALSE);
    edit.EnableWindow(TRUE);
    // One brush while the colour stays; a colour of its own, then the theme's again.
    const Answer first = ColourAnswer(WM_CTLCOLOREDIT);
    // Compares handles, not colours: a new brush for each message would show the same colour but
    // use up another GDI object.
    EXPECT_EQ(first.hBrush, ColourAnswer(WM_CTLCOLOREDIT).hBrush);
    edit.SetBkColor(OWN_BACK);
    const Answer own = ColourAnswer(WM_CTLCOLOREDIT);
    EXPECT_EQ(OWN_BACK, own.back);
    EXPECT_EQ(OWN_BACK, own.brush);
    // COLORREF(-1) is 0xFFFFFFFF, which no RGB() value can be; it takes the edit's own colour
    // back.
    edit.SetBkColor(COLORREF(-1));
    EXPECT_EQ(WINDOW_BACK, ColourAnswer(WM_CTLCOLOREDIT).brush);
}

TEST_F(EditTest, CueBannerShowsOnlyWhileEmptyAndUnfocused)
{
    edit.SetCueBanner("Suchen");
    EXPECT_STREQ("Suchen", edit.GetCueBanner());
    // Counts pixels of exactly the tinted gray, a green no other tint uses, so they can only come
    // from the cue. Blended glyph edges do not count, hence the loose bound of more than 10 where
    // the cue must show.
    auto cuePixels = [&] {
        const Picture p = Picture::Of(edit.GetSafeHwnd());
        return p.Count(GRAY_TEXT, RECT{0, 0, p.Width(), p.Height()});
    };
    EXPECT_GT(cuePixels(), 10);
    ::SetFocus(edit.GetSafeHwnd());
    EXPECT_EQ(0, cuePixels());
    ::SetFocus(spinEdit.GetSafeHwnd());
    // The focus has already left the edit, so only the text can be what hides the cue here.
    edit.SetWindowText("x");
    EXPECT_EQ(0, cuePixels());
    edit.SetWindowText("");
    EXPECT_GT(cuePixels(), 10);
}

TEST_F(EditTest, ReadOnlyCtrlXCopiesWithoutCutting)
{
    struct Row { const char* what; bool bReadOnly; const char* textAfter; };
    const Row rows[] = {{"read-only", true, "Hallo"}, {"editable", false, ""}};
    for (const Row& r : rows) {
        // Without this marker the second row could pass on the "Hallo" the first one left in the
        // clipboard.
        SetClipboardText("leer");
        edit.SetReadOnly(r.bReadOnly ? TRUE : FALSE);
        edit.SetWindowText("Hallo");
        ::SetFocus(edit.GetSafeHwnd());
        // 0 to -1 selects the whole text, so a cut leaves the editable edit empty.
        edit.SetSel(0, -1);
        // The edit reads the keys' state as it handles them: the keys stay down until it did.
        SendKey(VK_CONTROL, false);
        SendKey('X', false);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
        SendKey('X', true);
        SendKey(VK_CONTROL, true);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
        EXPECT_STREQ("Hallo", ClipboardText()) << r.what;
        CString str;
        edit.GetWindowText(str);
        EXPECT_STREQ(r.textAfter, str) << r.what;
    }
    // Typed characters do not reach a read-only edit.
    edit.SetReadOnly(TRUE);
    // Read-only stops the user's input, not SetWindowText, so the edit can still be emptied from
    // code.
    edit.SetWindowText("");
    ::SetFocus(edit.GetSafeHwnd());
    TypeKeys({'A', 'B'});
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    EXPECT_EQ(0, edit.GetWindowTextLength());
}

// The keypad keys of a decimal number.
static std::vector<WORD> KeypadDigits(const char* strDigits)
{
    // Expects digits only: "65" gives VK_NUMPAD6, VK_NUMPAD5, as each character's distance from
    // '0' is added to VK_NUMPAD0.
    std::vector<WORD> keys;
    for (const char* p = strDigits; *p != '\0'; ++p)
        keys.push_back(static_cast<WORD>(VK_NUMPAD0 + (*p - '0')));
    return keys;
}

TEST_F(EditTest, AltKeypadEntryTypesTheCharacterOnce)
{
    struct Row { const char* what; std::vector<WORD> digits; const char* text; bool bReadOnly; };
    const Row rows[] = {
        // Long entries: the character is the value's low 16 bits (65 for both; 2^31 + 65 and
        // 3 * 2^32 + 2^31 + 65 do not fit into an int).
        {"2147483713", KeypadDigits("2147483713"), "A", false},
        {"15032385601", KeypadDigits("15032385601"), "A", false},
        {"65", {VK_NUMPAD6, VK_NUMPAD5}, "A", false},
        {"0196 (the code page's A umlaut from its UTF-16 value 196)", {VK_NUMPAD1, VK_NUMPAD9, VK_NUMPAD6}, "\xC4", false},
        {"0", {VK_NUMPAD0}, "", false},
        {"65 in a read-only edit", {VK_NUMPAD6, VK_NUMPAD5}, "", true},
    };
    for (const Row& r : rows) {
        edit.SetReadOnly(r.bReadOnly ? TRUE : FALSE);
        edit.SetWindowText("");
        ::SetFocus(edit.GetSafeHwnd());
        // Alt stays down over all the digits; its release below ends the entry and brings the
        // character.
        SendKey(VK_MENU, false);
        for (WORD vk : r.digits) {
            SendKey(vk, false);
            SendKey(vk, true);
        }
        SendKey(VK_MENU, true);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
        CString str;
        edit.GetWindowText(str);
        EXPECT_STREQ(r.text, str) << r.what;
        // In every row, also those that type nothing, the entry must leave neither its window nor
        // its flag set, or it would still count as running in the next row.
        EXPECT_EQ(nullptr, g_hWndAltKeypadEntry) << r.what;
        EXPECT_EQ(0, edit.GetEditFlags() & CExtEditBase::EDIT_ALT_ENTERING) << r.what;
    }
}

// An edit that records the characters it is sent.
class CharProbe : public CExtEdit
{
public:
    std::vector<WPARAM> m_chars;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Noted before the base class sees it, so even a character the edit would drop is
        // recorded.
        if (message == WM_CHAR)
            m_chars.push_back(wParam);
        return CExtEdit::WindowProc(message, wParam, lParam);
    }
};

// The thread's locale for one test.
class ThreadLocaleScope
{
public:
    // The old locale is read in the initializer, before the body replaces it.
    explicit ThreadLocaleScope(LCID lcid) : m_lcidOld(::GetThreadLocale()) { ::SetThreadLocale(lcid); }
    ~ThreadLocaleScope() { ::SetThreadLocale(m_lcidOld); }

private:
    LCID m_lcidOld;
};

TEST_F(EditTest, AltKeypadEntrySendsEveryByteOfADoubleByteCharacter)
{
    // Under a Japanese thread locale 12354 (U+3042) is the two bytes 0x82 0xA0 of code page
    // 932: the edit gets both, not a lone lead byte.
    CharProbe probe;
    // An MFC window object must let go of the handle before another can attach to it. The
    // fixture's edit stays detached for the rest of the test; TearDown does not use it.
    HWND hOld = edit.UnsubclassWindow();
    ASSERT_TRUE(probe.SubclassWindow(hOld));
    {
        // The scope reaches past SyncInput because the locale must still be Japanese when the Alt
        // release is handled, not just when the keys are sent.
        ThreadLocaleScope locale(MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), SORT_DEFAULT));
        ::SetFocus(hOld);
        SendKey(VK_MENU, false);
        for (WORD vk : {VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD3, VK_NUMPAD5, VK_NUMPAD4}) {
            SendKey(vk, false);
            SendKey(vk, true);
        }
        SendKey(VK_MENU, true);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    }
    // The whole list is compared, so an extra, repeated or swapped byte fails too.
    EXPECT_EQ((std::vector<WPARAM>{0x82, 0xA0}), probe.m_chars);
    // The probe is a local that dies before the dialog; still attached, its destructor would
    // destroy the window.
    probe.UnsubclassWindow();
}

TEST_F(EditTest, EditCommandStatesFollowSelectionAndReadOnly)
{
    // Asks the edit directly for a command's state: 1 enabled, 0 disabled, -1 if it claimed the
    // command without deciding.
    auto enabled = [&](UINT nID) {
        RecordingCmdUI ui;
        ui.m_nID = nID;
        EXPECT_TRUE(edit.OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr));
        return ui.m_nEnabled;
    };
    edit.SetWindowText("abc");
    edit.SetSel(0, -1);
    EXPECT_EQ(0, enabled(ID_EDIT_SELECT_ALL)) << "everything selected";
    EXPECT_EQ(1, enabled(ID_EDIT_CUT));
    // Only the "b" of "abc" is selected, so there is still more to select.
    edit.SetSel(1, 2);
    EXPECT_EQ(1, enabled(ID_EDIT_SELECT_ALL));
    edit.SetReadOnly(TRUE);
    EXPECT_EQ(0, enabled(ID_EDIT_CUT)) << "read-only";
    EXPECT_EQ(0, enabled(ID_EDIT_CLEAR)) << "read-only";
    EXPECT_EQ(1, enabled(ID_EDIT_COPY)) << "read-only";
    EXPECT_EQ(0, enabled(ID_EDIT_PASTE)) << "read-only";
    edit.SetReadOnly(FALSE);
    // Equal ends are just a caret, here after the "a".
    edit.SetSel(1, 1);
    EXPECT_EQ(0, enabled(ID_EDIT_COPY)) << "no selection";
    // The command itself: Select All selects everything.
    EXPECT_TRUE(edit.OnCmdMsg(ID_EDIT_SELECT_ALL, static_cast<int>(CN_COMMAND), nullptr, nullptr));
    int nStart = -1, nEnd = -1;
    edit.GetSel(nStart, nEnd);
    EXPECT_EQ(0, nStart);
    // The end is exclusive, so 3 covers all of "abc".
    EXPECT_EQ(3, nEnd);
    edit.SetWindowText("");
    EXPECT_EQ(0, enabled(ID_EDIT_SELECT_ALL)) << "empty";
    // Paste follows the clipboard: narrow text, wide text alone, nothing.
    ASSERT_TRUE(telvtest::PutClipboardText("12"));
    EXPECT_EQ(1, enabled(ID_EDIT_PASTE)) << "narrow text";
    // No narrow text is put here, but Windows offers CF_TEXT converted from the wide text.
    ASSERT_TRUE(telvtest::PutClipboardWideText(L"3\x4E00"));
    EXPECT_EQ(1, enabled(ID_EDIT_PASTE)) << "wide text alone";
    ASSERT_TRUE(telvtest::OpenClipboardPatiently());
    ::EmptyClipboard();
    ::CloseClipboard();
    EXPECT_EQ(0, enabled(ID_EDIT_PASTE)) << "empty clipboard";
}

TEST_F(EditTest, MultiLineTooltipTextsWrapAt250Pixels)
{
    edit.SetTooltipText("Erste\r\nZweite");
    EXPECT_EQ(250, edit.GetToolTipCtrl().GetMaxTipWidth());
    edit.SetTooltipText("Eine");
    // -1 is the tooltip control's "no maximum width". Setting the single line after the two-line
    // text also shows that the 250 is taken back.
    EXPECT_EQ(-1, edit.GetToolTipCtrl().GetMaxTipWidth());
}

TEST_F(EditTest, FrameDiffersBetweenIdleHoverFocusAndDisabled)
{
    HWND hEdit = edit.GetSafeHwnd();
    // Prints the non-client area too, since the frame lies there and a client picture alone would
    // miss it.
    auto frame = [&] { return Picture::Of(hEdit, WM_PRINT, PRF_NONCLIENT | PRF_CLIENT); };
    const Picture idle = frame();
    MouseTo(CenterOf(hEdit));
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    ASSERT_TRUE(PumpUntil(dlg.m_hDlg, [&] { return edit.IsHovered(); }));
    const Picture hover = frame();
    ::SetFocus(hEdit);
    // The mouse is still over the edit, so this is focus together with hover.
    const Picture focus = frame();
    MouseTo(Elsewhere());
    ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    // The hover poll (100 ms) notices that the mouse left.
    ASSERT_TRUE(PumpUntil(dlg.m_hDlg, [&] { return !edit.IsHovered(); }, 1000));
    ::SetFocus(spinEdit.GetSafeHwnd());
    // The focus moves off first, so the picture shows the disabled state alone.
    edit.EnableWindow(FALSE);
    const Picture disabled = frame();
    const Picture* all[] = {&idle, &hover, &focus, &disabled};
    const char* names[] = {"idle", "hover", "focus", "disabled"};
    // Starting j at i + 1 compares each of the 6 pairs once.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_TRUE(*all[i] != *all[j]) << names[i] << " / " << names[j];
    edit.EnableWindow(TRUE);
    // Back in the first state the picture must match exactly; a hover, focus or disabled state
    // that stuck would show.
    EXPECT_TRUE(idle == frame());
}

TEST_F(EditTest, OneFrameSurroundsTheEditAndItsUpDown)
{
    HWND hEdit = spinEdit.GetSafeHwnd(), hSpin = ::GetDlgItem(dlg.m_hDlg, IDC_SPIN);
    // The expected rectangles only make sense if the up-down is really attached to this edit.
    ASSERT_EQ(hEdit, reinterpret_cast<HWND>(::SendMessageA(hSpin, UDM_GETBUDDY, 0, 0)));
    // Drops the frames painted while the dialog opened, so that only those of the forced redraw
    // count.
    m_pPM->m_frames.clear();
    ::RedrawWindow(hEdit, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    // Stops the test on any other count, as both entries are indexed below.
    ASSERT_EQ(2u, m_pPM->m_frames.size());
    RECT rcEdit, rcSpin, rcEditClient, rcSpinClient;
    ::GetWindowRect(hEdit, &rcEdit);
    ::GetWindowRect(hSpin, &rcSpin);
    ::GetClientRect(hEdit, &rcEditClient);
    ::GetClientRect(hSpin, &rcSpinClient);
    // The edit's frame reaches over the up-down; the up-down's share reaches back over the
    // edit, so both draw the same outline.
    const RECT rcFirst = m_pPM->m_frames[0].first, rcSecond = m_pPM->m_frames[1].first;
    EXPECT_EQ(hEdit, m_pPM->m_frames[0].second);
    EXPECT_EQ(hSpin, m_pPM->m_frames[1].second);
    // Each rectangle is in its own window's coordinates. With an edit 60 wide and an up-down
    // client 17 wide, the edit's frame runs from 0 to 77.
    EXPECT_EQ(RectText(RECT{0, 0, rcEdit.right - rcEdit.left + rcSpinClient.right, rcEdit.bottom - rcEdit.top}), RectText(rcFirst));
    // The left side is negative because the outline begins before the up-down's origin: with an
    // edit client 56 wide it starts at -56.
    EXPECT_EQ(RectText(RECT{-rcEditClient.right, 0, rcSpin.right - rcSpin.left, rcSpin.bottom - rcSpin.top}), RectText(rcSecond));
}

} // namespace

namespace {

TEST_F(EditTest, EditsScreenshot)
{
    // The focus goes to the other edit, so this one shows its cue in the picture.
    edit.SetCueBanner("Suchen");
    spinEdit.SetWindowText("12");
    ::SetFocus(spinEdit.GetSafeHwnd());
    ::RedrawWindow(dlg.m_hDlg, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Pending messages are handled first because the picture is read from the screen and not
    // printed by the window.
    Pump(dlg.m_hDlg);
    const Picture shot = Picture::FromScreen(dlg.m_hDlg);
    ASSERT_GT(shot.Width(), 0);
    EXPECT_TRUE(shot.Save(ProgramFolder() + "toolkit_controls_edits.bmp"));
}

} // namespace

namespace {

// What the edit's context menu showed: its commands and its window's place.
struct MenuSeen
{
    std::vector<UINT> ids;
    RECT rcWindow = {0, 0, 0, 0};
    bool bSeen = false;
};
// Global because a timer callback gets no pointer of the caller's; the test resets it before each
// use.
MenuSeen g_menuSeen;

// Looks at the open menu from a thread timer (the menu runs its own loop) and closes it.
void CALLBACK LookAtMenuAndClose(HWND, UINT, UINT_PTR nTimer, DWORD)
{
    // Until the menu is visible the callback returns with the timer still running, so the next
    // tick tries again.
    CExtPopupMenuWnd* pMenu = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu();
    if (pMenu == nullptr || pMenu->GetSafeHwnd() == nullptr || !::IsWindowVisible(pMenu->GetSafeHwnd()))
        return;
    ::KillTimer(nullptr, nTimer);
    g_menuSeen.bSeen = true;
    for (int i = 0; i < pMenu->ItemGetCount(); ++i)
        g_menuSeen.ids.push_back(pMenu->ItemGetCmdID(i));
    ::GetWindowRect(pMenu->GetSafeHwnd(), &g_menuSeen.rcWindow);
    // Comes last, since the items and the window's place can only be read while the menu is open.
    // Closing it ends the menu's loop and lets the test go on.
    CExtPopupMenuSite::CloseActiveMenu();
}

TEST_F(EditTest, KeyboardContextMenuOpensAtTheEditsCentreWithTheEditCommands)
{
    const char* const strProfile = "ctltest-edit";
    ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(strProfile, dlg.m_hDlg));
    edit.SetWindowText("abc");
    // Cleared first, so a menu that never opens leaves bSeen false.
    g_menuSeen = MenuSeen();
    // Has to start before the message is sent, as nothing after that runs while the menu is open.
    // Without a window the system picks the timer's id, so the returned value is the one to kill.
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 30, &LookAtMenuAndClose);
    // A context menu from the keyboard comes with a point outside the window.
    edit.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(edit.GetSafeHwnd()), MAKELPARAM(-1, -1));
    ::KillTimer(nullptr, nTimer);
    // Done before the checks, so that a failing ASSERT does not leave the profile behind.
    g_CmdManager->DeleteProfile(strProfile, true);
    ASSERT_TRUE(g_menuSeen.bSeen);
    // The zeros are the separators, which keep their place among the commands.
    EXPECT_EQ((std::vector<UINT>{ID_EDIT_UNDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR, 0,
                                 ID_EDIT_SELECT_ALL}),
              g_menuSeen.ids);
    RECT rcClient;
    edit.GetClientRect(&rcClient);
    edit.ClientToScreen(&rcClient);
    // In screen coordinates, like the menu's rectangle: a client area from 100 to 220 has its
    // centre at 160. The menu's top left corner belongs there, not its middle.
    const POINT ptCentre = {(rcClient.left + rcClient.right) / 2, (rcClient.top + rcClient.bottom) / 2};
    EXPECT_EQ(ptCentre.x, g_menuSeen.rcWindow.left);
    EXPECT_EQ(ptCentre.y, g_menuSeen.rcWindow.top);
    // SetUp left the focus on the other edit, so handling the menu must have brought it here.
    EXPECT_EQ(edit.GetSafeHwnd(), ::GetFocus());
}

} // namespace
