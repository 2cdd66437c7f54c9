// The toolkit's message box: the remembered-answer key, the template, the button sets with
// their default and escape buttons, the countdown, the copy keys and the remembered answer,
// each through a real box in its modal loop.
#include <CExtButton.h>
#include <CExtCheckBox.h>
#include <ExtMsgBox.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "LangIdScope.h"
#include "PopupsTestSupport.h"
#include "PumpUntil.h"
#include "ScreenCapture.h"

using namespace poptest;


namespace {

// The box with its template builder in reach.
class TemplateBox : public CExtMsgBox
{
public:
    using CExtMsgBox::CExtMsgBox;
    HGLOBAL Template() const { return AllocDialogTemplate(); }
};

CExtMsgBox* BoxOf(HWND hWnd)
{
    return dynamic_cast<CExtMsgBox*>(CWnd::FromHandlePermanent(hWnd));
}

std::string NormalFontFace()
{
    LOGFONTA lf = {};
    ::GetObjectA(g_PaintManagerHolder.GetCurrentPaintManager()->GetTextFont(0), sizeof(lf), &lf);
    return lf.lfFaceName;
}

} // namespace

TEST(MsgBox, RememberedAnswerKeyCarriesNameHelpIdAndChecksum)
{
    EnsureApp();
    struct Row { const char* strText; const char* strUnique; UINT nHelpID; const char* strKey; };
    const Row rows[] = {
        // H*0 + a*1 + l*2 + l*3 + o*4 = 97 + 216 + 324 + 444
        {"Hallo", nullptr, 0, "msgbox-not-unique-helpid-0-chksum-1081"},
        {"Hallo", "", 0, "msgbox-not-unique-helpid-0-chksum-1081"},
        // the byte 0xE4 counts as -28, the first position not at all
        {"x\xE4", nullptr, 0, "msgbox-not-unique-helpid-0-chksum--28"},
        {"\xE4", "frage", 17, "msgbox-frage-helpid-17-chksum-0"},
        {"", nullptr, 3, "msgbox-not-unique-helpid-3-chksum-0"},
    };
    for (const Row& r : rows) {
        CExtMsgBox box(nullptr, r.strText, "T", MB_OK, r.nHelpID, r.strUnique);
        EXPECT_STREQ(r.strKey, box.GetDoNotShowAgainKey()) << r.strText;
    }
}

TEST(MsgBox, AutomaticIconOnlyForTheQuestionLikeSets)
{
    EnsureApp();
    struct Row { UINT nStyle; UINT nExt; UINT nIconBits; };
    const Row rows[] = {
        {MB_OK, 0, 0x30}, {MB_OKCANCEL, 0, 0x30}, {MB_YESNOCANCEL, 0, 0x30}, {MB_YESNO, 0, 0x30},
        {MB_ABORTRETRYIGNORE, 0, 0}, {MB_RETRYCANCEL, 0, 0}, {7, 0, 0},
        {MB_OK | MB_ICONERROR, 0, 0x10}, {MB_OK, EXT_MB_EX_NO_AUTO_ICON, 0},
    };
    for (const Row& r : rows) {
        CExtMsgBox box(nullptr, "t", "c", r.nStyle, 0, nullptr, r.nExt);
        EXPECT_EQ(r.nIconBits, box.GetMsgBoxStyle() & 0xF0) << r.nStyle;
    }
}

TEST(MsgBox, TemplateHasTheBoxStyleSizeAndTheNormalFontInUtf16)
{
    EnsureApp();
    const std::string strFace = NormalFontFace();
    ASSERT_FALSE(strFace.empty());
    struct Row { UINT nStyle; DWORD dwStyle; DWORD dwExStyle; };
    const Row rows[] = {
        {MB_OK, 0x96C800C4u, 0},
        {MB_OK | MB_SYSTEMMODAL, 0x96C800C6u, 0},
        {MB_OK | MB_TOPMOST, 0x96C800C4u, WS_EX_TOPMOST},
    };
    for (const Row& r : rows) {
        TemplateBox box(nullptr, "t", "c", r.nStyle);
        HGLOBAL h = box.Template();
        ASSERT_NE(nullptr, h);
        // 26 bytes, then the face and its terminator in UTF-16.
        EXPECT_EQ(26u + 2u * (strFace.size() + 1), ::GlobalSize(h));
        const BYTE* p = static_cast<const BYTE*>(::GlobalLock(h));
        DWORD dwStyle, dwEx;
        WORD w[9];
        std::memcpy(&dwStyle, p, 4);
        std::memcpy(&dwEx, p + 4, 4);
        std::memcpy(w, p + 8, sizeof(w));
        EXPECT_EQ(r.dwStyle, dwStyle);
        EXPECT_EQ(r.dwExStyle, dwEx);
        EXPECT_EQ(0, w[0]);     // items
        EXPECT_EQ(225, w[3]);
        EXPECT_EQ(152, w[4]);
        EXPECT_EQ(0, w[5]);     // menu
        EXPECT_EQ(0, w[6]);     // class
        EXPECT_EQ(0, w[7]);     // title
        EXPECT_EQ(8, w[8]);     // points
        std::string strRead;
        for (const WCHAR* q = reinterpret_cast<const WCHAR*>(p + 26); *q != 0; ++q)
            strRead += static_cast<char>(*q);
        EXPECT_EQ(strFace, strRead);
        ::GlobalUnlock(h);
        ::GlobalFree(h);
    }
}

TEST(MsgBox, TemplateFaceOutsideAsciiIsConvertedFromTheAnsiCodePage)
{
    EnsureApp();
    ASSERT_EQ(1252u, ::GetACP()) << "the face below is written in Windows-1252";
    CExtPaintManager* pPM = g_PaintManagerHolder.GetCurrentPaintManager();
    ASSERT_NE(nullptr, pPM);
    // "Zeichen" + euro sign (0x80) + a-umlaut (0xE4): nine characters, the euro sign outside
    // Latin-1.
    HFONT hFace = ::CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Zeichen\x80\xE4");
    ASSERT_NE(nullptr, hFace);
    HFONT hWas = pPM->m_arrTextFonts[0];
    pPM->m_arrTextFonts[0] = hFace;
    TemplateBox box(nullptr, "t", "c", MB_OK);
    HGLOBAL h = box.Template();
    pPM->m_arrTextFonts[0] = hWas;
    ::DeleteObject(hFace);
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(26u + 2u * 10u, ::GlobalSize(h));
    const WCHAR* q = reinterpret_cast<const WCHAR*>(static_cast<const BYTE*>(::GlobalLock(h)) + 26);
    const std::vector<WCHAR> expected = {'Z', 'e', 'i', 'c', 'h', 'e', 'n', 0x20AC, 0x00E4, 0};
    EXPECT_EQ(expected, std::vector<WCHAR>(q, q + 10));
    ::GlobalUnlock(h);
    ::GlobalFree(h);
}

// The box's plain buttons and its check box are themed controls once the box is shown, with
// either constructor.
TEST(MsgBox, ButtonsAndCheckBoxOfTheShownBoxAreThemedControls)
{
    EnsureApp();
    for (bool bPlainConstructor : {false, true}) {
        SCOPED_TRACE(bPlainConstructor ? "text-only constructor" : "full constructor");
        std::vector<std::string> kinds;
        ModalScenario play([&](HWND hBox) {
            for (int nID : {IDOK, IDCANCEL, static_cast<int>(CExtMsgBox::ID_CHECK_BOX)}) {
                CWnd* pWnd = CWnd::FromHandlePermanent(::GetDlgItem(hBox, nID));
                kinds.push_back(dynamic_cast<CExtCheckBox*>(pWnd) != nullptr ? "check box"
                                : dynamic_cast<CExtButton*>(pWnd) != nullptr ? "button"
                                                                             : "plain");
            }
        });
        // The check box left unchecked: nothing is remembered.
        const UINT nStyle = MB_OKCANCEL | EXT_MB_DO_NOT_ASK_AGAIN;
        if (bPlainConstructor) {
            CExtMsgBox box(nullptr, "einzig");
            box.SetMsgBoxStyle(nStyle);
            box.SetMsgBoxExtStyle(EXT_MB_EX_CHECK_UNCHECKED);
            box.DoModal();
        } else {
            CExtMsgBox box(nullptr, "t", "c", nStyle, 0, nullptr, EXT_MB_EX_CHECK_UNCHECKED);
            box.DoModal();
        }
        EXPECT_EQ((std::vector<std::string>{"button", "button", "check box"}), kinds);
    }
}

TEST(MsgBox, ShowsTextCaptionIconAndTheSetsButtons)
{
    EnsureApp();
    struct Row { UINT nStyle; std::vector<std::string> texts; int nDefault; bool bIcon; };
    const Row rows[] = {
        {MB_OK, {"&OK"}, IDOK, true},
        {MB_ABORTRETRYIGNORE, {"&Abort", "&Retry", "&Ignore"}, IDABORT, false},
        {MB_YESNOCANCEL | 0x04000000 | 0x08000000, {"&Yes", "Yes to &all", "&No", "No to a&ll", "&Cancel"}, IDYES, true},
        {9 | MB_HELP, {"&Ignore", "Ignore &all", "&Cancel", "&Help"}, IDIGNORE, false},
        // default index 3 of three buttons does not exist: the set's own default stays
        {MB_ABORTRETRYIGNORE | 0x300, {"&Abort", "&Retry", "&Ignore"}, IDABORT, false},
        {MB_ABORTRETRYIGNORE | 0x200, {"&Abort", "&Retry", "&Ignore"}, IDIGNORE, false},
        {MB_OKCANCEL | 0x900, {"&OK", "&Cancel"}, IDOK, true},
    };
    for (const Row& r : rows) {
        std::vector<std::string> seen;
        int nDefault = 0;
        bool bIcon = false;
        std::string strCaption, strLabel;
        ModalScenario play([&](HWND hBox) {
            CExtMsgBox* pBox = BoxOf(hBox);
            ASSERT_NE(nullptr, pBox);
            for (const auto* p : pBox->GetButtons())
                seen.push_back(WindowText(::GetDlgItem(hBox, static_cast<int>(p->m_nID))));
            nDefault = pBox->GetDefaultButtonID();
            bIcon = !pBox->GetIcon().IsEmpty();
            strCaption = WindowText(hBox);
            // The label has the id -1.
            strLabel = WindowText(::GetDlgItem(hBox, -1));
        });
        ShowExtMsgBox(nullptr, "Nachricht", nullptr, r.nStyle);
        EXPECT_EQ(r.texts, seen) << r.nStyle;
        EXPECT_EQ(r.nDefault, nDefault) << r.nStyle;
        EXPECT_EQ(r.bIcon, bIcon) << r.nStyle;
        EXPECT_EQ("PopupsTests", strCaption);
        EXPECT_EQ("Nachricht", strLabel);
    }
}

// The button texts are the string table's (strings 30742 to 30755); a string the table does
// not have, or has empty, falls back to the built-in English text.
TEST(MsgBox, ButtonTextsComeFromTheStringTable)
{
    EnsureApp();
    struct Row { UINT nStyle; std::vector<std::string> texts; };
    const Row rows[] = {
        {MB_OKCANCEL, {"&Gut", "Abb&rechen"}},
        {MB_ABORTRETRYIGNORE, {"&Abbrechen", "&Wiederholen", "&Ignore"}},   // 30746 not in the table
        {MB_YESNOCANCEL | 0x04000000 | 0x08000000, {"&Ja", "Ja, &alle", "&Nein", "Nein, a&lle", "Abb&rechen"}},
        {9 | MB_HELP, {"&Ignore", "Alle i&gnorieren", "Abb&rechen", "&Hilfe"}},
        {MB_CANCELTRYCONTINUE, {"Abb&rechen", "&Wiederholen", "&Weiter"}},
    };
    StringTableScope table({
        {30742, "&Gut"}, {30743, "Abb&rechen"}, {30744, "&Abbrechen"}, {30745, "&Wiederholen"},
        {30746, ""}, {30747, "Alle i&gnorieren"}, {30748, "&Ja"}, {30749, "Ja, &alle"},
        {30750, "&Nein"}, {30751, "Nein, a&lle"}, {30752, "&Weiter"}, {30755, "&Hilfe"},
    });
    for (const Row& r : rows) {
        std::vector<std::string> seen;
        ModalScenario play([&](HWND hBox) {
            CExtMsgBox* pBox = BoxOf(hBox);
            ASSERT_NE(nullptr, pBox);
            for (const auto* p : pBox->GetButtons())
                seen.push_back(WindowText(::GetDlgItem(hBox, static_cast<int>(p->m_nID))));
        });
        ShowExtMsgBox(nullptr, "Nachricht", "Titel", r.nStyle);
        EXPECT_EQ(r.texts, seen) << r.nStyle;
    }
}

// The check box's text is the string table's (30756 for "display", 30757 for "ask"); without
// it the built-in English text.
TEST(MsgBox, CheckBoxTextComesFromTheStringTableElseTheBuiltInText)
{
    EnsureApp();
    struct Row { const char* strName; UINT nCheckStyle; bool bTable; const char* strExpected; };
    const Row rows[] = {
        {"display, table", EXT_MB_DO_NOT_DISPLAY_AGAIN, true, "Nicht mehr &anzeigen"},
        {"ask, table", EXT_MB_DO_NOT_ASK_AGAIN, true, "Nicht mehr &fragen"},
        {"display, built in", EXT_MB_DO_NOT_DISPLAY_AGAIN, false, "Don't display this &message again."},
        {"ask, built in", EXT_MB_DO_NOT_ASK_AGAIN, false, "Don't ask this &question again."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        std::map<UINT, std::string> strings;
        if (r.bTable)
            strings = {{30756, "Nicht mehr &anzeigen"}, {30757, "Nicht mehr &fragen"}};
        StringTableScope table(strings);
        std::string strCheck;
        ModalScenario play([&](HWND hBox) { strCheck = WindowText(::GetDlgItem(hBox, CExtMsgBox::ID_CHECK_BOX)); });
        // Left unchecked: nothing is remembered.
        ShowExtMsgBox(nullptr, "t", "c", MB_OKCANCEL | r.nCheckStyle, 0, nullptr, EXT_MB_EX_CHECK_UNCHECKED);
        EXPECT_EQ(r.strExpected, strCheck);
    }
}

TEST(MsgBox, KeysAndCloseFollowTheEscapeButton)
{
    EnsureApp();
    // Esc, the close command and Enter; sets without an escape button ignore the first two.
    struct Row { UINT nStyle; int nEsc; int nClose; bool bCloseGrey; };
    const Row rows[] = {
        {MB_OK, IDOK, IDOK, false},
        {MB_OKCANCEL, IDCANCEL, IDCANCEL, false},
        {MB_ABORTRETRYIGNORE, static_cast<int>(kSentinel), static_cast<int>(kSentinel), true},
        {MB_YESNO, static_cast<int>(kSentinel), static_cast<int>(kSentinel), true},
        {7, static_cast<int>(kSentinel), static_cast<int>(kSentinel), true},
        {MB_CANCELTRYCONTINUE, IDCANCEL, IDCANCEL, false},
    };
    for (const Row& r : rows) {
        bool bGrey = false;
        {
            ModalScenario play([&](HWND hBox) {
                const UINT nState = ::GetMenuState(::GetSystemMenu(hBox, FALSE), SC_CLOSE, MF_BYCOMMAND);
                bGrey = (nState & MF_GRAYED) != 0;
                PressKey(VK_ESCAPE);
            });
            EXPECT_EQ(r.nEsc, ShowExtMsgBox(nullptr, "t", "c", r.nStyle)) << r.nStyle;
        }
        EXPECT_EQ(r.bCloseGrey, bGrey) << r.nStyle;
        {
            bool bArrived = false;
            ModalScenario play([&](HWND hBox) {
                // Alt+F4, the close command through the box's own loop.
                bArrived = PressKey(VK_F4, {VK_MENU}, hBox);
            });
            EXPECT_EQ(r.nClose, ShowExtMsgBox(nullptr, "t", "c", r.nStyle)) << r.nStyle;
            // A box that stays open has taken in the release; a closed one answered the key.
            if (r.nClose == static_cast<int>(kSentinel))
                EXPECT_TRUE(bArrived) << r.nStyle;
        }
    }
    // Enter presses the button that has the focus, which becomes the default.
    ModalScenario play([&](HWND hBox) {
        ::SetFocus(::GetDlgItem(hBox, IDRETRY));
        PressKey(VK_RETURN);
    });
    EXPECT_EQ(IDRETRY, ShowExtMsgBox(nullptr, "t", "c", MB_ABORTRETRYIGNORE));
}

namespace {

// The texts a window is given (WM_SETTEXT seen on the thread) and the timers another one
// takes from the queue.
class TextChanges
{
public:
    TextChanges(HWND hWnd, HWND hWndTimers) : m_hWnd(hWnd), m_hWndTimers(hWndTimers)
    {
        s_p = this;
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, &Proc, nullptr, ::GetCurrentThreadId());
        m_hHookTimers = ::SetWindowsHookExA(WH_GETMESSAGE, &TimerProc, nullptr, ::GetCurrentThreadId());
    }
    ~TextChanges()
    {
        ::UnhookWindowsHookEx(m_hHook);
        ::UnhookWindowsHookEx(m_hHookTimers);
        s_p = nullptr;
    }
    std::vector<UINT_PTR> m_timers;
    TextChanges(const TextChanges&) = delete;
    TextChanges& operator=(const TextChanges&) = delete;
    std::vector<std::string> m_texts;

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && s_p != nullptr && p->hwnd == s_p->m_hWnd && p->message == WM_SETTEXT
            && p->lParam != 0)
            s_p->m_texts.push_back(reinterpret_cast<const char*>(p->lParam));
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static LRESULT CALLBACK TimerProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        const MSG* p = reinterpret_cast<const MSG*>(lParam);
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_p != nullptr && p->hwnd == s_p->m_hWndTimers
            && p->message == WM_TIMER
            && std::find(s_p->m_timers.begin(), s_p->m_timers.end(), p->wParam) == s_p->m_timers.end())
            s_p->m_timers.push_back(p->wParam);
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    HWND m_hWnd;
    HWND m_hWndTimers;
    HHOOK m_hHook = nullptr;
    HHOOK m_hHookTimers = nullptr;
    static inline TextChanges* s_p = nullptr;
};

} // namespace

TEST(MsgBox, CountdownPressesTheDefaultButtonAfterItsTicks)
{
    EnsureApp();
    std::vector<std::string> texts;
    std::vector<UINT_PTR> timers;
    bool bEnded = false;
    ModalScenario play([&](HWND hBox) {
        HWND hOK = ::GetDlgItem(hBox, IDOK);
        texts.push_back(WindowText(hOK));
        // The box's own one-second clock (timer 678) runs until it presses the button.
        TextChanges changes(hOK, hBox);
        bEnded = telvtest::PumpUntil([&] { return !::IsWindowVisible(hBox); }, 20000);
        texts.insert(texts.end(), changes.m_texts.begin(), changes.m_texts.end());
        timers = changes.m_timers;
    });
    EXPECT_EQ(IDOK, ShowExtMsgBox(nullptr, "t", "c", MB_OKCANCEL, 0, nullptr, 0, 5));
    EXPECT_TRUE(bEnded);
    const std::vector<std::string> expected = {"&OK", "&OK = 4", "&OK = 3", "&OK = 2", "&OK = 1", "&OK"};
    EXPECT_EQ(expected, texts);
    EXPECT_EQ((std::vector<UINT_PTR>{678}), timers);
}

TEST(MsgBox, KeepDisabledCountdownIgnoresKeysAndCloseUntilItUnlocks)
{
    EnsureApp();
    std::vector<bool> enabled;
    std::string strLast;
    int nTicksLeft = -1;
    ModalScenario play([&](HWND hBox) {
        HWND hOK = ::GetDlgItem(hBox, IDOK);
        HWND hCancel = ::GetDlgItem(hBox, IDCANCEL);
        enabled.push_back(::IsWindowEnabled(hOK) || ::IsWindowEnabled(hCancel));
        PressKey(VK_RETURN, {}, hBox);
        EXPECT_TRUE(PressKey(VK_ESCAPE, {}, hBox));
        EXPECT_TRUE(PressKey(VK_F4, {VK_MENU}, hBox));
        // The keys arrived before the clock ran out: the box still counts.
        nTicksLeft = BoxOf(hBox)->GetTimeout();
        // The clock unlocks the buttons.
        telvtest::PumpUntil([&] { return ::IsWindowEnabled(hOK) != FALSE; }, 20000);
        enabled.push_back(::IsWindowEnabled(hOK) != FALSE);
        strLast = WindowText(hOK);
    });
    // Nothing ended the box: the scenario's own command did.
    EXPECT_EQ(static_cast<int>(kSentinel), ShowExtMsgBox(nullptr, "t", "c", MB_OKCANCEL, 0, nullptr, 0, 3, true));
    EXPECT_GT(nTicksLeft, 0);
    EXPECT_EQ((std::vector<bool>{false, true}), enabled);
    EXPECT_EQ("&OK", strLast);
    // Unlocked, Esc works again.
    ModalScenario play2([&](HWND hBox) {
        HWND hOK = ::GetDlgItem(hBox, IDOK);
        ASSERT_TRUE(telvtest::PumpUntil([&] { return ::IsWindowEnabled(hOK) != FALSE; }, 20000));
        PressKey(VK_ESCAPE, {}, hBox);
    });
    EXPECT_EQ(IDCANCEL, ShowExtMsgBox(nullptr, "t", "c", MB_OKCANCEL, 0, nullptr, 0, 1, true));
}

namespace {

// A box whose own buttons name no default.
class NoDefaultBox : public CExtMsgBox
{
public:
    using CExtMsgBox::CExtMsgBox;
    void InitButtonsAndIcon() override
    {
        CExtMsgBox::InitButtonsAndIcon();
        RemoveAllButtons();
        m_nDefaultButtonID = -1;
        AddButton(IDYES, "Ja", false, false);
        AddButton(IDNO, "Nein", false, true);
    }
};

} // namespace

TEST(MsgBox, CountdownWithoutADefaultButtonEndsAndLeavesTheChoiceToTheUser)
{
    EnsureApp();
    int nTimeoutAfter = -1;
    std::vector<std::string> texts;
    ModalScenario play([&](HWND hBox) {
        // The box's own clock runs out.
        telvtest::PumpUntil([&] { return BoxOf(hBox)->GetTimeout() == 0; }, 20000);
        PumpPending();
        nTimeoutAfter = BoxOf(hBox)->GetTimeout();
        texts = {WindowText(::GetDlgItem(hBox, IDYES)), WindowText(::GetDlgItem(hBox, IDNO))};
    });
    NoDefaultBox box(nullptr, "t", "c", MB_OK);
    box.SetTimeout(1, false);
    // Nothing pressed a button: the scenario's own command ended the box.
    EXPECT_EQ(static_cast<INT_PTR>(kSentinel), box.DoModal());
    EXPECT_EQ(0, nTimeoutAfter);
    EXPECT_EQ((std::vector<std::string>{"Ja", "Nein"}), texts);
}

TEST(MsgBox, CtrlCLeavesOnlyTheTextOnAClosedClipboard)
{
    EnsureApp();
    const UINT nOther = ::RegisterClipboardFormatA("TelvPopupsTestFormat");
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    HGLOBAL hOld = ::GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_NE(nullptr, ::SetClipboardData(nOther, hOld));
    ::CloseClipboard();
    bool bClosedAfter = false;
    ModalScenario play([&](HWND hBox) {
        PressKey('C', {VK_CONTROL}, hBox);
        bClosedAfter = ::GetOpenClipboardWindow() == nullptr;
    });
    ShowExtMsgBox(nullptr, "Zeile 1\r\nZeile 2", "Titel", MB_OK);
    EXPECT_TRUE(bClosedAfter);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    EXPECT_FALSE(::IsClipboardFormatAvailable(nOther));
    HANDLE hText = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, hText);
    EXPECT_STREQ("Zeile 1\r\nZeile 2", static_cast<const char*>(::GlobalLock(hText)));
    ::GlobalUnlock(hText);
    ::CloseClipboard();
    // The copy keys off: the clipboard stays as it was.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    ::CloseClipboard();
    ModalScenario play2([&](HWND hBox) { PressKey('C', {VK_CONTROL}, hBox); });
    ShowExtMsgBox(nullptr, "x", "c", MB_OK, 0, nullptr, EXT_MB_EX_NO_COPY_KEYS);
    EXPECT_FALSE(::IsClipboardFormatAvailable(CF_TEXT));
}

// While another thread holds the clipboard open, Ctrl+C and the copy itself set nothing and
// say so; the holder keeps its clipboard open and its text on it.
TEST(MsgBox, CopyingWhileAnotherThreadHoldsTheClipboardSetsNothing)
{
    EnsureApp();
    HANDLE hOpened = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE hRelease = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool bHolderOpened = false, bHolderClosed = false;
    std::thread holder([&] {
        bHolderOpened = ::OpenClipboard(nullptr) != FALSE;
        if (bHolderOpened) {
            ::EmptyClipboard();
            HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, 7);
            std::memcpy(::GlobalLock(h), "vorher", 7);
            ::GlobalUnlock(h);
            ::SetClipboardData(CF_TEXT, h);
        }
        ::SetEvent(hOpened);
        ::WaitForSingleObject(hRelease, 30000);
        bHolderClosed = ::CloseClipboard() != FALSE;
    });
    ::WaitForSingleObject(hOpened, 30000);
    bool bCopied = true;
    ModalScenario play([&](HWND hBox) {
        PressKey('C', {VK_CONTROL}, hBox);
        bCopied = BoxOf(hBox)->CopyTextToClipboard();
    });
    ShowExtMsgBox(nullptr, "neu", "c", MB_OK);
    ::SetEvent(hRelease);
    holder.join();
    ::CloseHandle(hOpened);
    ::CloseHandle(hRelease);
    ASSERT_TRUE(bHolderOpened);
    EXPECT_FALSE(bCopied);
    EXPECT_TRUE(bHolderClosed) << "the holder's clipboard stayed open for it";
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE hText = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, hText);
    EXPECT_STREQ("vorher", static_cast<const char*>(::GlobalLock(hText)));
    ::GlobalUnlock(hText);
    ::CloseClipboard();
}

namespace {

// A clipboard that refuses every block it is given, remembering them.
std::vector<HANDLE> s_msgBoxRefusedBlocks;
HANDLE WINAPI MsgBoxRefusingSetClipboardData(UINT, HANDLE hData)
{
    s_msgBoxRefusedBlocks.push_back(hData);
    return nullptr;
}

} // namespace

// A clipboard that does not take the text: the copy says so, the clipboard is closed again
// for every other program, and the block it refused is freed.
TEST(MsgBox, ARefusedCopyClosesTheClipboardAndFreesTheBlock)
{
    EnsureApp();
    s_msgBoxRefusedBlocks.clear();
    bool bCopied = true, bClosedAfterKey = false, bClosedAfterCall = false;
    GlobalBlockLedger blocks;
    ASSERT_TRUE(blocks.Patched());
    {
        ImportSlotPatch patch("user32.dll", "SetClipboardData", reinterpret_cast<void*>(&MsgBoxRefusingSetClipboardData));
        ASSERT_TRUE(patch.Patched());
        ModalScenario play([&](HWND hBox) {
            PressKey('C', {VK_CONTROL}, hBox);
            bClosedAfterKey = ::GetOpenClipboardWindow() == nullptr && ::OpenClipboard(nullptr) && ::CloseClipboard();
            bCopied = BoxOf(hBox)->CopyTextToClipboard();
            bClosedAfterCall = ::GetOpenClipboardWindow() == nullptr && ::OpenClipboard(nullptr) && ::CloseClipboard();
        });
        ShowExtMsgBox(nullptr, "abgelehnt", "c", MB_OK);
    }
    EXPECT_FALSE(bCopied);
    EXPECT_TRUE(bClosedAfterKey);
    EXPECT_TRUE(bClosedAfterCall);
    ASSERT_EQ(2u, s_msgBoxRefusedBlocks.size()) << "one block for the key, one for the call";
    // Every time the refused block was handed out it was given back.
    for (HANDLE h : s_msgBoxRefusedBlocks) {
        EXPECT_GE(blocks.Freed(h), 1) << "the refused block is freed";
        EXPECT_EQ(blocks.Allocated(h), blocks.Freed(h));
    }
}

namespace {

// A box whose copying fails the way a failed allocation does: with the framework's memory
// exception.
class ThrowingCopyBox : public CExtMsgBox
{
public:
    using CExtMsgBox::CExtMsgBox;
    bool CopyTextToClipboard() override { AfxThrowMemoryException(); }
};

} // namespace

TEST(MsgBox, ExceptionDuringTheRunAnswersTheEscapeButtonAndRemembersNothing)
{
    CWinApp* pApp = EnsureApp();
    struct Row { UINT nStyle; int nResult; };
    const Row rows[] = {
        {MB_OKCANCEL, IDCANCEL},
        {MB_YESNOCANCEL | EXT_MB_DO_NOT_DISPLAY_AGAIN, IDCANCEL},   // checked box: still nothing stored
        {MB_ABORTRETRYIGNORE, -1},                                  // no escape button
    };
    for (const Row& r : rows) {
        HWND hSeen = nullptr;
        ModalScenario play([&](HWND hBox) {
            hSeen = hBox;
            PressKey('C', {VK_CONTROL}, hBox);
        });
        ThrowingCopyBox box(nullptr, "Kopieren scheitert", "T", r.nStyle, 0, "ausnahme");
        EXPECT_EQ(r.nResult, static_cast<int>(box.DoModal())) << r.nStyle;
        EXPECT_NE(nullptr, hSeen) << r.nStyle;
        EXPECT_FALSE(::IsWindow(hSeen)) << r.nStyle;
        EXPECT_EQ(static_cast<UINT>(-1), pApp->GetProfileInt("ExtMsgBox", box.GetDoNotShowAgainKey(), -1)) << r.nStyle;
    }
}

TEST(MsgBox, CheckedBoxRemembersTheAnswerAndSkipsTheNextBox)
{
    CWinApp* pApp = EnsureApp();
    const UINT nStyle = MB_YESNOCANCEL | EXT_MB_DO_NOT_DISPLAY_AGAIN;
    std::string strCheck;
    bool bChecked = false;
    {
        ModalScenario play([&](HWND hBox) {
            HWND hCheck = ::GetDlgItem(hBox, CExtMsgBox::ID_CHECK_BOX);
            strCheck = WindowText(hCheck);
            bChecked = ::SendMessageA(hCheck, BM_GETCHECK, 0, 0) == BST_CHECKED;
            ASSERT_TRUE(ClickWindow(::GetDlgItem(hBox, IDCANCEL)));
        });
        EXPECT_EQ(IDCANCEL, ShowExtMsgBox(nullptr, "Weiter?", "c", nStyle, 5, "frage"));
    }
    EXPECT_EQ("Don't display this &message again.", strCheck);
    EXPECT_TRUE(bChecked);
    // A REG_DWORD 2 under the section "ExtMsgBox" of the program's profile.
    const std::string strKey = std::string("Software\\") + kCompany + "\\" + pApp->m_pszProfileName + "\\ExtMsgBox";
    HKEY hKey = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_CURRENT_USER, strKey.c_str(), 0, KEY_READ, &hKey));
    DWORD dwType = 0, dwValue = 0, cb = sizeof(dwValue);
    CExtMsgBox probe(nullptr, "Weiter?", "c", nStyle, 5, "frage");
    EXPECT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(hKey, probe.GetDoNotShowAgainKey(), nullptr, &dwType,
                                                reinterpret_cast<BYTE*>(&dwValue), &cb));
    ::RegCloseKey(hKey);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), dwType);
    EXPECT_EQ(2u, dwValue);
    // The same call again answers 2 without a window.
    {
        ModalScenario watch([](HWND) {});
        EXPECT_EQ(IDCANCEL, ShowExtMsgBox(nullptr, "Weiter?", "c", nStyle, 5, "frage"));
        EXPECT_EQ(0, watch.DialogsActivated());
    }
    // Unchecked (extended 0x40), nothing is remembered.
    {
        ModalScenario play([&](HWND hBox) { PressKey(VK_ESCAPE, {}, hBox); });
        EXPECT_EQ(IDCANCEL, ShowExtMsgBox(nullptr, "Andere", "c", nStyle, 0, nullptr, EXT_MB_EX_CHECK_UNCHECKED));
    }
    CExtMsgBox other(nullptr, "Andere", "c", nStyle);
    EXPECT_EQ(static_cast<UINT>(-1), pApp->GetProfileInt("ExtMsgBox", other.GetDoNotShowAgainKey(), -1));
}

TEST(MsgBox, CopyButtonComesFirstOrLastAndCopies)
{
    EnsureApp();
    struct Row { UINT nExt; UINT nStyle; std::vector<UINT> ids; int nDefault; };
    const Row rows[] = {
        {EXT_MB_EX_COPY_BUTTON, MB_OKCANCEL | MB_HELP, {IDOK, IDCANCEL, 9, 20}, IDOK},
        // with the Copy button first, 0x100 picks the set's first button
        {EXT_MB_EX_COPY_BUTTON | EXT_MB_EX_COPY_BUTTON_FIRST, MB_OKCANCEL | 0x100, {20, IDOK, IDCANCEL}, IDOK},
    };
    for (const Row& r : rows) {
        std::vector<UINT> ids;
        int nDefault = 0;
        ModalScenario play([&](HWND hBox) {
            CExtMsgBox* pBox = BoxOf(hBox);
            for (const auto* p : pBox->GetButtons())
                ids.push_back(p->m_nID);
            nDefault = pBox->GetDefaultButtonID();
            ASSERT_TRUE(::OpenClipboard(nullptr));
            ::EmptyClipboard();
            ::CloseClipboard();
            ASSERT_TRUE(ClickWindow(::GetDlgItem(hBox, 20)));
        });
        // Copy does not end the box.
        EXPECT_EQ(static_cast<int>(kSentinel), ShowExtMsgBox(nullptr, "kopiert", "c", r.nStyle, 0, nullptr, r.nExt));
        EXPECT_EQ(r.ids, ids);
        EXPECT_EQ(r.nDefault, nDefault);
        ASSERT_TRUE(::OpenClipboard(nullptr));
        HANDLE h = ::GetClipboardData(CF_TEXT);
        ASSERT_NE(nullptr, h);
        EXPECT_STREQ("kopiert", static_cast<const char*>(::GlobalLock(h)));
        ::GlobalUnlock(h);
        ::CloseClipboard();
    }
}

namespace {

// An owner that answers the help request and counts it.
class HelpOwner : public CWnd
{
public:
    int m_nHelp = 0;
    int m_nHelpCommands = 0;
    bool m_bAnswers = true;
    HelpOwner()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Besitzer", WS_POPUP | WS_VISIBLE, CRect(10, 10, 60, 60), nullptr, 0);
    }
    ~HelpOwner() override { DestroyWindow(); }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMANDHELP) {
            ++m_nHelp;
            return m_bAnswers ? 1 : 0;
        }
        if (message == WM_COMMAND && LOWORD(wParam) == ID_HELP) {
            ++m_nHelpCommands;
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The text control: the child that shows the message.
HWND TextControl(HWND hBox, const char* strText)
{
    for (HWND h = ::GetWindow(hBox, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (WindowText(h) == strText)
            return h;
    return nullptr;
}

} // namespace

TEST(MsgBox, HelpButtonAndF1AskTheOwnerForHelpWithoutEndingTheBox)
{
    EnsureApp();
    HelpOwner owner;
    struct Row { UINT nStyle; UINT nExt; bool bButton; int nHelp; };
    const Row rows[] = {
        {MB_OK | MB_HELP, 0, true, 1},              // the Help button
        {MB_OK, EXT_MB_EX_F1_HELP, false, 1},       // F1 with the switch
        {MB_OK, 0, false, 0},                        // F1 without it: swallowed
    };
    for (const Row& r : rows) {
        owner.m_nHelp = 0;
        DWORD dwContext = 0;
        bool bStillUp = false;
        ModalScenario play([&](HWND hBox) {
            dwContext = ::GetWindowContextHelpId(hBox);
            if (r.bButton)
                ASSERT_TRUE(ClickWindow(::GetDlgItem(hBox, CExtMsgBox::ID_HELP_BUTTON)));
            else
                PressKey(VK_F1);
            PumpPending();
            bStillUp = ::IsWindow(hBox) && ::IsWindowVisible(hBox);
        });
        EXPECT_EQ(static_cast<int>(kSentinel), ShowExtMsgBox(owner.GetSafeHwnd(), "t", "c", r.nStyle, 4711, nullptr, r.nExt))
            << r.nStyle << " " << r.nExt;
        EXPECT_TRUE(bStillUp);
        EXPECT_EQ(4711u, dwContext);
        EXPECT_EQ(r.nHelp, owner.m_nHelp) << r.nStyle << " " << r.nExt;
    }
}

TEST(MsgBox, HelpAsksTheCaptureChainFirstAndWithoutAnAnswerTheMainWindow)
{
    CWinApp* pApp = EnsureApp();
    HelpOwner owner, capture, mainWnd;
    owner.m_bAnswers = false;
    mainWnd.m_bAnswers = false;
    CWnd* pMainWas = pApp->m_pMainWnd;
    pApp->m_pMainWnd = &mainWnd;
    struct Row { bool bCapture; int nCaptureHelp; int nOwnerHelp; int nMainCommands; };
    const Row rows[] = {
        {true, 1, 0, 0},    // the window with the capture answers: nobody else is asked
        // No capture: the focus lies in the box, whose chain reaches its owner, and the active
        // popup of the box's top level is the box again: the owner declines twice, then ID_HELP
        // goes to the main window.
        {false, 0, 2, 1},
    };
    for (const Row& r : rows) {
        owner.m_nHelp = capture.m_nHelp = mainWnd.m_nHelp = 0;
        owner.m_nHelpCommands = capture.m_nHelpCommands = mainWnd.m_nHelpCommands = 0;
        ModalScenario play([&](HWND hBox) {
            if (r.bCapture)
                ::SetCapture(capture.GetSafeHwnd());
            PressKey(VK_F1, {}, hBox);
            if (r.bCapture)
                ::ReleaseCapture();
        });
        EXPECT_EQ(static_cast<int>(kSentinel),
                  ShowExtMsgBox(owner.GetSafeHwnd(), "t", "c", MB_OK, 7, nullptr, EXT_MB_EX_F1_HELP));
        EXPECT_EQ(r.nCaptureHelp, capture.m_nHelp) << r.bCapture;
        EXPECT_EQ(r.nOwnerHelp, owner.m_nHelp) << r.bCapture;
        EXPECT_EQ(r.nMainCommands, mainWnd.m_nHelpCommands) << r.bCapture;
    }
    pApp->m_pMainWnd = pMainWas;
}

TEST(MsgBox, TextControlFollowsEditModeAlignmentAndReadingOrder)
{
    EnsureApp();
    std::string strLong;
    for (int i = 0; i < 20; ++i)   // twenty lines, far more than 80 pixels
        strLong += "Z" + std::to_string(i) + "\r\n";
    strLong += "Ende";
    struct Row { UINT nStyle; UINT nExt; const char* strText; const char* strClass; DWORD dwWith; DWORD dwWithout;
                 bool bRtl; int nHeight; };   // nHeight 0: not checked
    const Row rows[] = {
        {MB_OK, 0, "kurz", "Static", SS_NOPREFIX, SS_RIGHT, false, 0},
        {MB_OK | MB_RIGHT, 0, "kurz", "Static", SS_NOPREFIX | SS_RIGHT, 0, false, 0},
        {MB_OK | MB_RTLREADING, 0, "kurz", "Static", 0, 0, true, 0},
        // edit mode: read-only multi-line, at least 32 and at most 80 pixels high
        {MB_OK, EXT_MB_EX_EDIT_TEXT, "kurz", "Edit", ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_NOHIDESEL,
         WS_VSCROLL | ES_RIGHT, false, 32},
        {MB_OK, EXT_MB_EX_EDIT_TEXT | EXT_MB_EX_EDIT_SCROLL, strLong.c_str(), "Edit",
         ES_MULTILINE | ES_READONLY | WS_VSCROLL, ES_RIGHT, false, 80},
        {MB_OK | MB_RIGHT | MB_RTLREADING, EXT_MB_EX_EDIT_TEXT, "kurz", "Edit", ES_RIGHT | ES_READONLY, WS_VSCROLL,
         true, 32},
    };
    for (const Row& r : rows) {
        std::string strClass;
        DWORD dwStyle = 0, dwExStyle = 0;
        int nHeight = -1;
        std::string strAfterTyping;
        ModalScenario play([&](HWND hBox) {
            HWND h = TextControl(hBox, r.strText);
            if (h == nullptr)
                return;
            char cls[32] = {};
            ::GetClassNameA(h, cls, sizeof(cls));
            strClass = cls;
            dwStyle = static_cast<DWORD>(::GetWindowLongA(h, GWL_STYLE));
            dwExStyle = static_cast<DWORD>(::GetWindowLongA(h, GWL_EXSTYLE));
            RECT rc;
            ::GetWindowRect(h, &rc);
            nHeight = rc.bottom - rc.top;
            // A read-only text takes no typing: a real key in the focused text.
            ::SetFocus(h);
            ASSERT_TRUE(PressKey('Q', {}, h));
            strAfterTyping = WindowText(h);
        });
        ShowExtMsgBox(nullptr, r.strText, "c", r.nStyle, 0, nullptr, r.nExt);
        const std::string strWhich = std::to_string(r.nStyle) + "/" + std::to_string(r.nExt);
        EXPECT_EQ(0, _stricmp(r.strClass, strClass.c_str())) << strWhich << " " << strClass;
        EXPECT_EQ(r.dwWith, dwStyle & r.dwWith) << strWhich;
        EXPECT_EQ(0u, dwStyle & r.dwWithout) << strWhich;
        EXPECT_EQ(r.bRtl, (dwExStyle & WS_EX_RTLREADING) != 0) << strWhich;
        if (r.nHeight != 0) {
            EXPECT_EQ(r.nHeight, nHeight) << strWhich;
        }
        EXPECT_EQ(std::string(r.strText), strAfterTyping) << strWhich;
    }
}

TEST(MsgBoxLook, IconLeftOfTheTextAndTheButtonRowBelow)
{
    EnsureApp();
    struct Row { UINT nStyle; bool bIcon; const char* strFile; };
    const Row rows[] = {
        {MB_OKCANCEL | MB_ICONINFORMATION, true, "popups-msgbox-icon.bmp"},
        {MB_ABORTRETRYIGNORE, false, "popups-msgbox-no-icon.bmp"},
    };
    for (const Row& r : rows) {
        int nIconColours = 0, nTextDark = 0, nFaceAboveButtons = 0, nFaceWidth = -1;
        RECT rcText = {}, rcIcon = {}, rcButton = {};
        bool bIconControl = false;
        ModalScenario play([&](HWND hBox) {
            ::RedrawWindow(hBox, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            PumpPending();
            RECT rcClient;
            ::GetClientRect(hBox, &rcClient);
            const int cx = rcClient.right, cy = rcClient.bottom;
            const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hBox, rcClient);
            if (px.size() != static_cast<size_t>(cx) * static_cast<size_t>(cy))
                return;
            telvtest::WriteBmpFile(px, cx, cy, telvtest::BesideTestProgram(r.strFile));
            auto rectOf = [&](HWND h) {
                RECT rc = {0, 0, 0, 0};
                if (h != nullptr) {
                    ::GetWindowRect(h, &rc);
                    ::MapWindowPoints(nullptr, hBox, reinterpret_cast<POINT*>(&rc), 2);
                }
                return rc;
            };
            rcText = rectOf(TextControl(hBox, "Hallo Welt"));
            rcButton = rectOf(::GetDlgItem(hBox, r.bIcon ? IDOK : IDABORT));
            // The icon control: the disabled child without text.
            for (HWND h = ::GetWindow(hBox, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
                if (WindowText(h).empty() && (::GetWindowLongA(h, GWL_STYLE) & WS_DISABLED) != 0) {
                    bIconControl = true;
                    rcIcon = rectOf(h);
                }
            const COLORREF clrFace = px[static_cast<size_t>(cy - 2) * static_cast<size_t>(cx) + 1];
            std::vector<COLORREF> seen;
            for (int y = rcIcon.top; y < rcIcon.bottom; ++y)
                for (int x = rcIcon.left; x < rcIcon.right; ++x) {
                    const COLORREF c = px[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)];
                    if (c != clrFace && std::find(seen.begin(), seen.end(), c) == seen.end())
                        seen.push_back(c);
                }
            nIconColours = static_cast<int>(seen.size());
            for (int y = rcText.top; y < rcText.bottom; ++y)
                for (int x = rcText.left; x < rcText.right; ++x) {
                    const COLORREF c = px[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)];
                    nTextDark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 200 ? 1 : 0;
                }
            // The strip between the text and the buttons is plain face.
            for (int x = 0; x < cx; ++x) {
                const int y = rcButton.top - 2;
                nFaceAboveButtons += px[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)] == clrFace ? 1 : 0;
            }
            nFaceWidth = cx;
        });
        ShowExtMsgBox(nullptr, "Hallo Welt", "c", r.nStyle);
        EXPECT_EQ(r.bIcon, bIconControl) << r.strFile;
        EXPECT_GT(nTextDark, 10) << r.strFile;
        if (r.bIcon) {
            EXPECT_GE(nIconColours, 3) << r.strFile;            // a picture, not a plain field
            EXPECT_LE(rcIcon.right, rcText.left) << r.strFile;  // left of the text
        }
        EXPECT_GE(rcButton.top, rcText.bottom) << r.strFile;
        EXPECT_EQ(nFaceWidth, nFaceAboveButtons) << r.strFile;
    }
}

namespace {

// Dialog units of the box in pixels, by the system's own conversion for the box's font.
int DluX(HWND hBox, int n)
{
    RECT rc = {0, 0, n, 0};
    ::MapDialogRect(hBox, &rc);
    return rc.right;
}

// The single-line width of a text in the box's font, the ampersand marking a mnemonic.
int TextWidthInBox(HWND hBox, const char* strText)
{
    HDC hDC = ::GetDC(hBox);
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(::SendMessageA(hBox, WM_GETFONT, 0, 0)));
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(hDC, strText, -1, &rc, DT_SINGLELINE | DT_CALCRECT);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(hBox, hDC);
    return rc.right - rc.left;
}

} // namespace

// The button row: all buttons as wide as the widest text (at least 50 units) plus 5 units on
// each side, 6 units apart, centred or against the right margin of 8 units; with a countdown
// the widest text is measured with " = N" (N the seconds set) so that the counting text fits.
TEST(MsgBox, ButtonRowIsCentredOrRightAlignedAndWideEnoughForTheCountdown)
{
    EnsureApp();
    const char* strLong = "&Einverstanden, weiter so";
    StringTableScope table({{30742, strLong}});
    struct Row { UINT nStyle; UINT nTimeout; const char* strWidest; bool bRight; };
    const Row rows[] = {
        {MB_OKCANCEL, 0, strLong, false},
        {MB_OKCANCEL | EXT_MB_RIGHT_BUTTONS, 0, strLong, true},
        {MB_OKCANCEL, 5, "&Einverstanden, weiter so = 5", false},
        {MB_OKCANCEL | EXT_MB_RIGHT_BUTTONS, 120, "&Einverstanden, weiter so = 120", true},
        // "&Cancel = 5" stays below the 50 units: the minimum width
        {MB_RETRYCANCEL, 5, nullptr, false},
    };
    for (const Row& r : rows) {
        std::vector<RECT> buttons;
        int cx = 0, nExpectedWidth = 0, mx = 0, g = 0;
        ModalScenario play([&](HWND hBox) {
            CExtMsgBox* pBox = BoxOf(hBox);
            ASSERT_NE(nullptr, pBox);
            for (const auto* p : pBox->GetButtons()) {
                RECT rc;
                ::GetWindowRect(::GetDlgItem(hBox, static_cast<int>(p->m_nID)), &rc);
                ::MapWindowPoints(nullptr, hBox, reinterpret_cast<POINT*>(&rc), 2);
                buttons.push_back(rc);
            }
            RECT rcClient;
            ::GetClientRect(hBox, &rcClient);
            cx = rcClient.right;
            const int nText = r.strWidest != nullptr ? TextWidthInBox(hBox, r.strWidest) : 0;
            nExpectedWidth = std::max(DluX(hBox, 50), nText) + 2 * DluX(hBox, 5);
            mx = DluX(hBox, 8);
            g = DluX(hBox, 6);
        });
        // A text wider than the row, so that the row has room to either side.
        ShowExtMsgBox(nullptr, "Eine Nachricht in einer einzigen Zeile, die breiter ist als die Reihe der Knoepfe darunter.",
                      "c", r.nStyle | MB_ICONINFORMATION, 0, nullptr, 0, r.nTimeout);
        const std::string strWhich = std::to_string(r.nStyle) + "/" + std::to_string(r.nTimeout);
        ASSERT_EQ(2u, buttons.size()) << strWhich;
        for (const RECT& rc : buttons)
            EXPECT_EQ(nExpectedWidth, rc.right - rc.left) << strWhich;
        EXPECT_EQ(g, buttons[1].left - buttons[0].right) << strWhich;
        EXPECT_EQ(buttons[0].top, buttons[1].top) << strWhich;
        const int nLeftGap = buttons[0].left, nRightGap = cx - buttons[1].right;
        if (r.bRight) {
            EXPECT_EQ(mx, nRightGap) << strWhich;
            EXPECT_GT(nLeftGap, 2 * mx) << strWhich;
        } else {
            EXPECT_LE(std::abs(nLeftGap - nRightGap), 1) << strWhich << " " << nLeftGap << "/" << nRightGap;
        }
    }
}

// The entry point by string ids: text and caption from the string table (the application's
// name without a caption id), the style and the other arguments as for the plain call.
TEST(MsgBox, ByResourceIdsLoadsTextAndCaptionFromTheStringTable)
{
    EnsureApp();
    StringTableScope table({{7101, "Wert aus der Tabelle"}, {7102, "Tabellentitel"}});
    struct Row { UINT nCaptionID; UINT nStyle; UINT nKey; int nResult; const char* strCaption; };
    const Row rows[] = {
        {7102, MB_OKCANCEL, VK_ESCAPE, IDCANCEL, "Tabellentitel"},
        {0, MB_YESNO, VK_RETURN, IDYES, "PopupsTests"},
    };
    for (const Row& r : rows) {
        std::string strCaption, strLabel;
        ModalScenario play([&](HWND hBox) {
            strCaption = WindowText(hBox);
            strLabel = WindowText(::GetDlgItem(hBox, -1));
            PressKey(r.nKey);
        });
        EXPECT_EQ(r.nResult, ShowExtMsgBoxByResourceIds(nullptr, 7101, r.nCaptionID, r.nStyle)) << r.nCaptionID;
        EXPECT_EQ(r.strCaption, strCaption) << r.nCaptionID;
        EXPECT_EQ("Wert aus der Tabelle", strLabel) << r.nCaptionID;
    }
    // The remembering arguments go through too: the answer is stored under the box's key and
    // the next call returns it without a box.
    const char* strUnique = "tabellenfrage";
    {
        ModalScenario play([&](HWND) { PressKey(VK_ESCAPE); });
        EXPECT_EQ(IDCANCEL, ShowExtMsgBoxByResourceIds(nullptr, 7101, 7102, MB_OKCANCEL | 0x01000000, 4, strUnique));
    }
    ModalScenario none([&](HWND) {});
    EXPECT_EQ(IDCANCEL, ShowExtMsgBoxByResourceIds(nullptr, 7101, 7102, MB_OKCANCEL | 0x01000000, 4, strUnique));
    EXPECT_EQ(0, none.DialogsActivated());
    CExtMsgBox box(nullptr, "Wert aus der Tabelle", "Tabellentitel", MB_OKCANCEL | 0x01000000, 4, strUnique);
    EXPECT_EQ(IDCANCEL, static_cast<int>(AfxGetApp()->GetProfileInt("ExtMsgBox", box.GetDoNotShowAgainKey(), -1)));
}

namespace {

// The icon a box shows, read as colours with their alpha.
std::vector<COLORREF> IconPixels(const CExtBitmap& bmp)
{
    std::vector<COLORREF> px;
    const SIZE size = bmp.GetSize();
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x) {
            BYTE nAlpha = 0;
            const COLORREF clr = bmp.GetPixelColor(x, y, &nAlpha);
            px.push_back(nAlpha == 0 ? COLORREF(0xFF000000) : (clr | (static_cast<COLORREF>(nAlpha) << 24)));
        }
    return px;
}

std::vector<COLORREF> SystemIconPixels(LPCTSTR strIcon)
{
    CExtBitmap bmp;
    HICON hIcon = ::LoadIconA(nullptr, strIcon);
    if (hIcon != nullptr)
        bmp.AssignFromHICON(hIcon);
    return IconPixels(bmp);
}

} // namespace

// Each icon bit shows its system icon; a caller's picture replaces the one the bits name.
TEST(MsgBox, IconBitsPickTheSystemIconAndTheCallersPictureComesFirst)
{
    EnsureApp();
    const std::vector<COLORREF> hand = SystemIconPixels(IDI_HAND), question = SystemIconPixels(IDI_QUESTION),
                                exclamation = SystemIconPixels(IDI_EXCLAMATION), asterisk = SystemIconPixels(IDI_ASTERISK),
                                logo = SystemIconPixels(IDI_WINLOGO);
    // The pictures differ, so that a wrong one shows.
    const std::vector<const std::vector<COLORREF>*> all = {&hand, &question, &exclamation, &asterisk, &logo};
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_FALSE(all[i]->empty()) << i;
        for (size_t j = i + 1; j < all.size(); ++j)
            ASSERT_NE(*all[i], *all[j]) << i << " " << j;
    }
    CExtBitmap bmpCaller;
    ASSERT_TRUE(bmpCaller.AssignFromHICON(::LoadIconA(nullptr, IDI_WINLOGO)));
    struct Row { const char* strName; UINT nStyle; bool bCallerIcon; const std::vector<COLORREF>* pExpected; };
    const Row rows[] = {
        {"stop", MB_OK | MB_ICONHAND, false, &hand},
        {"question", MB_OK | MB_ICONQUESTION, false, &question},
        {"exclamation", MB_OK | MB_ICONEXCLAMATION, false, &exclamation},
        {"information", MB_OK | MB_ICONASTERISK, false, &asterisk},
        {"caller's over the bits", MB_OK | MB_ICONHAND, true, &logo},
        {"caller's without bits", MB_ABORTRETRYIGNORE, true, &logo},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        std::vector<COLORREF> shown;
        ModalScenario play([&](HWND hBox) {
            if (CExtMsgBox* pBox = BoxOf(hBox))
                shown = IconPixels(pBox->GetIcon());
        });
        ShowExtMsgBox(nullptr, "Bild", "c", r.nStyle, 0, nullptr, 0, 0, false, r.bCallerIcon ? &bmpCaller : nullptr);
        EXPECT_TRUE(shown == *r.pExpected);
    }
}

namespace {

std::vector<UINT> s_beeps;
std::vector<HWND> s_foregrounds;
void* s_pfnOldSetForeground = nullptr;

BOOL WINAPI RecordingMessageBeep(UINT nType)
{
    s_beeps.push_back(nType);
    return TRUE;
}

BOOL WINAPI RecordingSetForegroundWindow(HWND hWnd)
{
    s_foregrounds.push_back(hWnd);
    return reinterpret_cast<BOOL(WINAPI*)(HWND)>(s_pfnOldSetForeground)(hWnd);
}

// A window that holds the mouse capture when the box is asked for.
class CaptureHolder : public CWnd
{
public:
    CaptureHolder()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Fang", WS_POPUP | WS_VISIBLE, CRect(500, 10, 560, 60), nullptr, 0);
    }
    ~CaptureHolder() override { DestroyWindow(); }
};

} // namespace

// Showing the box beeps with its icon bits unless the silence bit is set, brings the box to
// the foreground only when asked, and takes the mouse capture from whoever held it.
TEST(MsgBox, ShowingBeepsWithTheIconBitsBringsItForwardWhenAskedAndTakesTheCapture)
{
    EnsureApp();
    telvtest::ImportSlotPatch beep("user32.dll", "MessageBeep", reinterpret_cast<void*>(&RecordingMessageBeep));
    telvtest::ImportSlotPatch fore("user32.dll", "SetForegroundWindow",
                                   reinterpret_cast<void*>(&RecordingSetForegroundWindow));
    ASSERT_TRUE(beep.Patched());
    ASSERT_TRUE(fore.Patched());
    s_pfnOldSetForeground = fore.Old();
    CaptureHolder holder;
    struct Row { const char* strName; UINT nStyle; std::vector<UINT> beeps; bool bForeground; };
    const Row rows[] = {
        {"error icon", MB_OK | MB_ICONERROR, {0x10}, false},
        {"automatic exclamation", MB_OKCANCEL, {0x30}, false},
        {"no icon", MB_ABORTRETRYIGNORE, {0x00}, false},
        {"silent", MB_OK | MB_ICONQUESTION | EXT_MB_NO_SOUND, {}, false},
        {"to the foreground", MB_OK | MB_ICONASTERISK | MB_SETFOREGROUND, {0x40}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        s_beeps.clear();
        s_foregrounds.clear();
        holder.SetCapture();
        ASSERT_EQ(holder.GetSafeHwnd(), ::GetCapture());
        HWND hShown = nullptr, hCaptureWhileShown = holder.GetSafeHwnd();
        ModalScenario play([&](HWND hBox) {
            hShown = hBox;
            hCaptureWhileShown = ::GetCapture();
            PressKey(VK_ESCAPE);
        });
        ShowExtMsgBox(nullptr, "t", "c", r.nStyle);
        ASSERT_NE(nullptr, hShown);
        EXPECT_EQ(r.beeps, s_beeps);
        EXPECT_EQ(r.bForeground, std::count(s_foregrounds.begin(), s_foregrounds.end(), hShown) > 0);
        EXPECT_NE(holder.GetSafeHwnd(), hCaptureWhileShown);
        ::ReleaseCapture();
    }
}

namespace {
// The box in the foreground with the focus inside it, where the keys typed next go.
bool BoxInFront(HWND hBox)
{
    ::SetForegroundWindow(hBox);
    return telvtest::PumpUntil(
        [&] { return ::GetForegroundWindow() == hBox && (::GetFocus() == hBox || ::IsChild(hBox, ::GetFocus())); },
        5000);
}
} // namespace

// Ctrl+C and Ctrl+Insert copy the text; with Shift, or with Alt, they do not, nor does C
// alone. Ctrl+Break is the escape key.
TEST(MsgBox, CopyKeysWantCtrlWithoutShiftOrAltAndCtrlBreakEscapes)
{
    EnsureApp();
    struct Row { const char* strName; UINT vk; std::vector<int> modifiers; bool bCopies; };
    const Row rows[] = {
        {"Ctrl+Insert", VK_INSERT, {VK_CONTROL}, true},
        {"Ctrl+C", 'C', {VK_CONTROL}, true},
        {"Ctrl+Shift+C", 'C', {VK_CONTROL, VK_SHIFT}, false},
        {"Ctrl+Shift+Insert", VK_INSERT, {VK_CONTROL, VK_SHIFT}, false},
        {"Ctrl+Alt+C", 'C', {VK_CONTROL, VK_MENU}, false},
        {"C", 'C', {}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        ASSERT_TRUE(::OpenClipboard(nullptr));
        ::EmptyClipboard();
        ::CloseClipboard();
        bool bArrived = false;
        ModalScenario play([&](HWND hBox) {
            ASSERT_TRUE(BoxInFront(hBox));
            switch (r.modifiers.size()) {
            case 0: bArrived = PressKey(r.vk, {}, hBox); break;
            case 1: bArrived = PressKey(r.vk, {r.modifiers[0]}, hBox); break;
            default: bArrived = PressKey(r.vk, {r.modifiers[0], r.modifiers[1]}, hBox); break;
            }
        });
        // The box stays open; the scenario's end closes it.
        EXPECT_EQ(static_cast<int>(kSentinel), ShowExtMsgBox(nullptr, "Kopie", "c", MB_OK));
        ASSERT_TRUE(bArrived);
        EXPECT_EQ(r.bCopies, ::IsClipboardFormatAvailable(CF_TEXT) != FALSE);
        if (r.bCopies) {
            ASSERT_TRUE(::OpenClipboard(nullptr));
            HANDLE h = ::GetClipboardData(CF_TEXT);
            ASSERT_NE(nullptr, h);
            EXPECT_STREQ("Kopie", static_cast<const char*>(::GlobalLock(h)));
            ::GlobalUnlock(h);
            ::CloseClipboard();
        }
    }
    // Ctrl+Break answers the escape button; a set without one stays open.
    struct BreakRow { UINT nStyle; int nResult; };
    const BreakRow breaks[] = {{MB_OKCANCEL, IDCANCEL}, {MB_YESNO, static_cast<int>(kSentinel)}};
    for (const BreakRow& b : breaks) {
        bool bArrived = false;
        ModalScenario play([&](HWND hBox) {
            ASSERT_TRUE(BoxInFront(hBox));
            bArrived = PressKey(VK_CANCEL, {VK_CONTROL}, hBox);
        });
        EXPECT_EQ(b.nResult, ShowExtMsgBox(nullptr, "t", "c", b.nStyle)) << b.nStyle;
        // A box that stays open has taken in the release.
        if (b.nResult == static_cast<int>(kSentinel)) {
            EXPECT_TRUE(bArrived) << b.nStyle;
        }
    }
}

// A long text wraps at half the screen width plus 100 pixels, less the icon and two margins
// (8 dialog units each) when there is an icon: the text control is as wide as the text
// measured at that width.
TEST(MsgBox, LongTextWrapsAtHalfTheScreenPlus100LessTheIcon)
{
    EnsureApp();
    std::string strText;
    for (int i = 0; i < 80; ++i)
        strText += "Wort" + std::to_string(i) + " ";
    struct Row { const char* strName; UINT nStyle; };
    const Row rows[] = {{"no icon", MB_ABORTRETRYIGNORE}, {"icon", MB_OK | MB_ICONHAND}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        int nExpected = -1, nSeen = -2, nWrap = 0;
        ModalScenario play([&](HWND hBox) {
            CExtMsgBox* pBox = BoxOf(hBox);
            if (pBox == nullptr)
                return;
            nWrap = ::GetSystemMetrics(SM_CXSCREEN) / 2 + 100;
            if (!pBox->GetIcon().IsEmpty()) {
                RECT rcMargin = {0, 0, 8, 0};
                ::MapDialogRect(hBox, &rcMargin);
                nWrap -= pBox->GetIcon().GetSize().cx + 2 * rcMargin.right;
            }
            HDC hDC = ::GetDC(hBox);
            HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(::SendMessageA(hBox, WM_GETFONT, 0, 0)));
            RECT rc = {0, 0, nWrap, nWrap};
            ::DrawTextA(hDC, strText.c_str(), -1, &rc, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
            ::SelectObject(hDC, hOld);
            ::ReleaseDC(hBox, hDC);
            nExpected = rc.right - rc.left;
            RECT rcLabel = {};
            ::GetWindowRect(::GetDlgItem(hBox, -1), &rcLabel);   // the label has the id -1
            nSeen = rcLabel.right - rcLabel.left;
        });
        ShowExtMsgBox(nullptr, strText.c_str(), "c", r.nStyle);
        EXPECT_EQ(nExpected, nSeen);
        EXPECT_LE(nSeen, nWrap);
        EXPECT_GT(nSeen, nWrap - 80) << "the text fills the lines";
    }
}

namespace {
// A visible owner window at a place the test knows.
class PlacedOwner : public CWnd
{
public:
    PlacedOwner()
    {
        CreateEx(0, AfxRegisterWndClass(0), "Besitzer", WS_POPUP | WS_VISIBLE, CRect(60, 40, 700, 520), nullptr, 0);
    }
    ~PlacedOwner() override { DestroyWindow(); }
};
} // namespace

// The layout from the sizes of the box's own controls: the check box below the text at the
// text's left, the buttons in a centred row below everything, the client area just large
// enough, and the window centred over its owner.
TEST(MsgBox, CheckBoxButtonRowAndWindowFollowTheLayoutAndTheBoxIsCentredOverItsOwner)
{
    EnsureApp();
    PlacedOwner owner;
    std::string strLong;
    for (int i = 0; i < 30; ++i)
        strLong += "Satzteil" + std::to_string(i) + " ";
    struct Row { const char* strName; UINT nStyle; std::string strText; UINT nFirstButton; };
    const Row rows[] = {
        {"icon, short text: the check box decides the width", MB_OK | MB_ICONHAND | EXT_MB_DO_NOT_DISPLAY_AGAIN, "Hi", IDOK},
        {"no icon, long text", MB_ABORTRETRYIGNORE | EXT_MB_DO_NOT_ASK_AGAIN, strLong, IDABORT},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        bool bRan = false;
        CRect rcCheck, rcCheckExpected, rcFirst, rcFirstExpected, rcWindow, rcWindowExpected;
        CSize sizeClient, sizeClientExpected;
        ModalScenario play([&](HWND hBox) {
            CExtMsgBox* pBox = BoxOf(hBox);
            ASSERT_NE(nullptr, pBox);
            bRan = true;
            auto dlu = [&](int x, int y) {
                RECT rc = {0, 0, x, y};
                ::MapDialogRect(hBox, &rc);
                return CSize(rc.right, rc.bottom);
            };
            auto childRect = [&](int nID) {
                CRect rc;
                ::GetWindowRect(::GetDlgItem(hBox, nID), &rc);
                ::MapWindowPoints(nullptr, hBox, reinterpret_cast<POINT*>(&rc), 2);
                return rc;
            };
            const int mx = dlu(8, 0).cx, my = dlu(0, 8).cy, half = dlu(0, 4).cy, g = dlu(6, 0).cx;
            const SIZE icon = pBox->GetIcon().IsEmpty() ? SIZE{0, 0} : pBox->GetIcon().GetSize();
            const CSize text = childRect(-1).Size();
            rcCheck = childRect(CExtMsgBox::ID_CHECK_BOX);
            rcFirst = childRect(static_cast<int>(r.nFirstButton));
            const int n = static_cast<int>(pBox->GetButtons().size());
            int W = 2 * mx, H = 2 * my, x = mx;
            if (icon.cx > 0) {
                W += icon.cx + mx;
                H += icon.cy + my;
                x = icon.cx + 2 * mx;
            }
            W += text.cx + mx;
            H = std::max(H, static_cast<int>(text.cy) + 2 * my + half);
            const int c = text.cy + 2 * my + half;
            rcCheckExpected = CRect(CPoint(x, c), rcCheck.Size());
            W = std::max(W, x + mx + rcCheck.Width());
            H = std::max(H, c + rcCheck.Height() + my);
            const int s = n * rcFirst.Width() + (n - 1) * g;
            W = std::max(W, 2 * mx + s);
            const int T = H + my + rcFirst.Height();
            rcFirstExpected = CRect(CPoint((W - s) / 2, T - rcFirst.Height() - my), rcFirst.Size());
            CRect rcClient;
            ::GetClientRect(hBox, &rcClient);
            sizeClient = rcClient.Size();
            sizeClientExpected = CSize(W, T);
            ::GetWindowRect(hBox, &rcWindow);
            CRect rcOwner;
            owner.GetWindowRect(&rcOwner);
            rcWindowExpected = CRect(CPoint(rcOwner.CenterPoint().x - rcWindow.Width() / 2,
                                            rcOwner.CenterPoint().y - rcWindow.Height() / 2),
                                     rcWindow.Size());
        });
        ShowExtMsgBox(owner.GetSafeHwnd(), r.strText.c_str(), "c", r.nStyle, 0, nullptr, EXT_MB_EX_CHECK_UNCHECKED);
        ASSERT_TRUE(bRan);
        EXPECT_EQ(rcCheckExpected, rcCheck);
        EXPECT_EQ(rcFirstExpected, rcFirst);
        EXPECT_EQ(sizeClientExpected, sizeClient);
        EXPECT_EQ(rcWindowExpected, rcWindow);
    }
}

// A right-to-left language of the program mirrors the whole box (its template's extended
// style); a left-to-right one does not.
TEST(MsgBox, RightToLeftLanguageMirrorsTheBox)
{
    EnsureApp();
    struct Row { const char* strName; WORD nLang; DWORD dwExStyle; };
    const Row rows[] = {
        {"German", MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN), 0},
        {"Arabic", MAKELANGID(LANG_ARABIC, SUBLANG_ARABIC_SAUDI_ARABIA), WS_EX_LAYOUTRTL},
        {"Hebrew", MAKELANGID(LANG_HEBREW, SUBLANG_DEFAULT), WS_EX_LAYOUTRTL},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        telvtest::LangIdScope lang(r.nLang);
        TemplateBox box(nullptr, "t", "c", MB_OK);
        HGLOBAL h = box.Template();
        ASSERT_NE(nullptr, h);
        DWORD dwEx = 0;
        std::memcpy(&dwEx, static_cast<const BYTE*>(::GlobalLock(h)) + 4, 4);
        ::GlobalUnlock(h);
        ::GlobalFree(h);
        EXPECT_EQ(r.dwExStyle, dwEx);
    }
}

namespace {
// A box whose text, shown in the edit, has colours of the test's choosing.
class ColouredEditBox : public CExtMsgBox
{
public:
    ColouredEditBox(LPCTSTR strText, COLORREF clrText, COLORREF clrBack)
        : CExtMsgBox(nullptr, strText, "c", MB_OK, 0, nullptr, EXT_MB_EX_EDIT_TEXT)
    {
        m_clrEditText = clrText;
        m_clrEditBk = clrBack;
    }
};
} // namespace

// The text shown in the edit is painted in the box's edit colours.
TEST(MsgBoxLook, EditTextShowsInTheEditColours)
{
    EnsureApp();
    constexpr COLORREF kText = RGB(200, 0, 0), kBack = RGB(0, 0, 120);
    int nBack = 0, nText = 0, nAll = 0;
    ModalScenario play([&](HWND hBox) {
        HWND hEdit = TextControl(hBox, "WWW MMM WWW");
        ASSERT_NE(nullptr, hEdit);
        ::SendMessageA(hEdit, EM_SETSEL, 0, 0);   // nothing selected: the plain colours
        ::RedrawWindow(hBox, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpPending();
        RECT rc;
        ::GetClientRect(hEdit, &rc);
        const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(hEdit, rc);
        telvtest::WriteBmpFile(px, rc.right, rc.bottom, telvtest::BesideTestProgram("popups-msgbox-edit-colours.bmp"));
        nAll = static_cast<int>(px.size());
        nBack = static_cast<int>(std::count(px.begin(), px.end(), kBack));
        nText = static_cast<int>(std::count(px.begin(), px.end(), kText));
    });
    ColouredEditBox box("WWW MMM WWW", kText, kBack);
    box.DoModal();
    ASSERT_GT(nAll, 0);
    EXPECT_GT(nBack, nAll / 2) << "the background";
    EXPECT_GT(nText, 10) << "the letters";
}

namespace {

// A memory system that refuses the box its template: every allocation fails, or every lock of
// a block does (the blocks themselves are handed out and counted by the ledger).
int s_msgBoxRefusedAllocs = 0;
std::vector<HGLOBAL> s_msgBoxRefusedLocks;
HGLOBAL WINAPI MsgBoxRefusingGlobalAlloc(UINT, SIZE_T)
{
    ++s_msgBoxRefusedAllocs;
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}
LPVOID WINAPI MsgBoxRefusingGlobalLock(HGLOBAL h)
{
    s_msgBoxRefusedLocks.push_back(h);
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

// Counts the windows the thread creates.
int s_msgBoxWindowsCreated = 0;
LRESULT CALLBACK MsgBoxWindowCreateHook(int nCode, WPARAM wParam, LPARAM lParam)
{
    if (nCode == HCBT_CREATEWND)
        ++s_msgBoxWindowsCreated;
    return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

// Without memory for its template the box does not come up: no window, no crash, nothing
// remembered, and an answer that is none of its buttons (-1: the buttons are only made while
// the box starts). Whatever block was handed out is given back. The next box comes up as usual.
TEST(MsgBox, ATemplateWithoutMemoryEndsCleanlyWithMinusOne)
{
    CWinApp* pApp = EnsureApp();
    struct Row { const char* strName; bool bRefuseLock; UINT nStyle; };
    const Row rows[] = {
        {"allocation refused, OK/Cancel", false, MB_OKCANCEL},
        {"allocation refused, Yes/No, check box", false, MB_YESNO | EXT_MB_DO_NOT_DISPLAY_AGAIN},
        {"lock refused, OK", true, MB_OK},
        {"lock refused, Retry/Cancel, check box", true, MB_RETRYCANCEL | EXT_MB_DO_NOT_ASK_AGAIN},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.strName);
        s_msgBoxRefusedAllocs = s_msgBoxWindowsCreated = 0;
        s_msgBoxRefusedLocks.clear();
        int nResult = 0;
        {
            HHOOK hHook = ::SetWindowsHookExA(WH_CBT, &MsgBoxWindowCreateHook, nullptr, ::GetCurrentThreadId());
            ModalScenario play([](HWND) {});
            if (r.bRefuseLock) {
                GlobalBlockLedger ledger;
                ImportSlotPatch lock("kernel32.dll", "GlobalLock", reinterpret_cast<void*>(&MsgBoxRefusingGlobalLock));
                ASSERT_TRUE(ledger.Patched() && lock.Patched());
                nResult = ShowExtMsgBox(nullptr, "Kein Speicher", "Fehler", r.nStyle, 0, "ohne-speicher");
                EXPECT_FALSE(s_msgBoxRefusedLocks.empty());
                // Every block whose lock failed was given back as often as it was handed out.
                for (HGLOBAL h : s_msgBoxRefusedLocks) {
                    EXPECT_GE(ledger.Allocated(h), 1);
                    EXPECT_EQ(ledger.Allocated(h), ledger.Freed(h));
                }
            } else {
                ImportSlotPatch alloc("kernel32.dll", "GlobalAlloc", reinterpret_cast<void*>(&MsgBoxRefusingGlobalAlloc));
                ASSERT_TRUE(alloc.Patched());
                nResult = ShowExtMsgBox(nullptr, "Kein Speicher", "Fehler", r.nStyle, 0, "ohne-speicher");
                EXPECT_GE(s_msgBoxRefusedAllocs, 1);
            }
            EXPECT_EQ(0, play.DialogsActivated());
            ::UnhookWindowsHookEx(hHook);
        }
        EXPECT_EQ(-1, nResult);
        EXPECT_EQ(0, s_msgBoxWindowsCreated);
        CExtMsgBox probe(nullptr, "Kein Speicher", "Fehler", r.nStyle, 0, "ohne-speicher");
        EXPECT_EQ(static_cast<UINT>(-1), pApp->GetProfileInt("ExtMsgBox", probe.GetDoNotShowAgainKey(), -1));
    }
    // With memory again the same box comes up and runs until the scenario's own command ends it.
    HWND hSeen = nullptr;
    ModalScenario play([&](HWND hBox) { hSeen = hBox; });
    EXPECT_EQ(static_cast<int>(kSentinel), ShowExtMsgBox(nullptr, "Kein Speicher", "Fehler", MB_OKCANCEL, 0, "ohne-speicher"));
    EXPECT_NE(nullptr, hSeen);
}
