// In-place edit items: the edit shows over the item's edit part with the caller's text, asks
// for every key, checks every change through the verify callback, stores the text on Enter
// (through the apply callback or into the caller's string) and forgets a cancelled edit.
#include "menutest_util.h"

#include <string>

using namespace menutest;

namespace {

struct EditLog
{
    std::vector<std::pair<std::string, std::string>> m_checks;
    std::vector<std::string> m_applied;
};
EditLog g_log;

// Digits only.
bool VerifyDigits(CExtPopupMenuWnd::CInPlaceEditWnd&, LPVOID pCookie, LPCTSTR strOld, LPCTSTR strNew)
{
    static_cast<EditLog*>(pCookie)->m_checks.emplace_back(strOld, strNew);
    for (const char* p = strNew; *p != '\0'; ++p)
        if (*p < '0' || *p > '9')
            return false;
    return true;
}

void ApplyText(CExtPopupMenuWnd::CInPlaceEditWnd&, LPVOID pCookie, LPCTSTR strText)
{
    static_cast<EditLog*>(pCookie)->m_applied.emplace_back(strText);
}

class InplaceEdit : public FrameMenuTest<ReceiverFrame>
{
protected:
    void SetUp() override
    {
        FrameMenuTest<ReceiverFrame>::SetUp();
        g_log = EditLog();
    }
    // Item 0 a command, item 1 the edit item "Wert" over m_sValue.
    CExtPopupMenuWnd* Open(bool bCallbacks)
    {
        CExtPopupMenuWnd* p = MakeMenu(m_frame.GetSafeHwnd(), 2);
        p->ItemSetText(1, "&Wert");
        EXPECT_TRUE(p->ItemSetInplaceEdit(1, &m_sValue, 60, bCallbacks ? &VerifyDigits : nullptr,
                                          bCallbacks ? &ApplyText : nullptr, nullptr, &g_log));
        EXPECT_TRUE(p->TrackPopupMenu(0, 150, 150));
        EXPECT_TRUE(PumpUntil([&] { return p->IsAnimationFinished(); }));
        return p;
    }
    static HWND EditOf(CExtPopupMenuWnd* p) { return p->ItemGetInfo(1).m_hWndInplaceEdit; }
    static void Char(HWND h, char c)
    {
        ::SendMessageA(h, WM_KEYDOWN, static_cast<WPARAM>(::VkKeyScanA(c) & 0xFF), 1);
        ::SendMessageA(h, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1);
    }
    static CString Text(HWND h)
    {
        char sz[64] = "";
        ::GetWindowTextA(h, sz, sizeof(sz));
        return sz;
    }

    CString m_sValue = "12";
};

} // namespace

TEST_F(InplaceEdit, EnterShowsTheEditOverTheItemsEditPartAndItWantsEveryKey)
{
    CExtPopupMenuWnd* pMenu = Open(true);
    ASSERT_TRUE(pMenu->SelectItem(1));
    ::SendMessageA(pMenu->GetSafeHwnd(), WM_KEYDOWN, VK_RETURN, 0);
    HWND hEdit = EditOf(pMenu);
    ASSERT_NE(nullptr, hEdit);
    EXPECT_TRUE(::IsWindowVisible(hEdit));
    EXPECT_EQ(hEdit, ::GetFocus());
    EXPECT_EQ(pMenu->GetSafeHwnd(), ::GetParent(hEdit));
    EXPECT_STREQ("12", Text(hEdit));
    EXPECT_EQ(0x86, ::SendMessageA(hEdit, WM_GETDLGCODE, 0, 0));
    // Over the far end of the item, 60 wide.
    RECT rcItem, rcEdit;
    ASSERT_TRUE(pMenu->GetItemRect(1, rcItem, true));
    ::GetWindowRect(hEdit, &rcEdit);
    ::MapWindowPoints(nullptr, pMenu->GetSafeHwnd(), reinterpret_cast<POINT*>(&rcEdit), 2);
    EXPECT_EQ(60, rcEdit.right - rcEdit.left);
    EXPECT_EQ(rcItem.right - 2, rcEdit.right);
    EXPECT_GE(rcEdit.top, rcItem.top);
    EXPECT_LE(rcEdit.bottom, rcItem.bottom);
}

TEST_F(InplaceEdit, TheVerifyCallbackRejectsAChangeAndApplyReceivesTheText)
{
    CExtPopupMenuWnd* pMenu = Open(true);
    ASSERT_TRUE(pMenu->SelectItem(1));
    ASSERT_TRUE(pMenu->ShowInplaceEdit(1));
    HWND hEdit = EditOf(pMenu);
    ASSERT_NE(nullptr, hEdit);
    ::SendMessageA(hEdit, EM_SETSEL, 2, 2);
    Char(hEdit, '3');
    EXPECT_STREQ("123", Text(hEdit));
    Char(hEdit, 'x');   // rejected: the text stays
    EXPECT_STREQ("123", Text(hEdit));
    ASSERT_FALSE(g_log.m_checks.empty());
    EXPECT_EQ((std::pair<std::string, std::string>("12", "123")), g_log.m_checks.front());
    EXPECT_EQ((std::pair<std::string, std::string>("123", "123x")), g_log.m_checks.back());
    // Delete through the menu's message: the character after the caret goes (checked).
    ::SendMessageA(hEdit, EM_SETSEL, 0, 0);
    ::SendMessageA(hEdit, CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection, 0, 0);
    EXPECT_STREQ("23", Text(hEdit));
    ::SendMessageA(hEdit, CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll, 0, 0);
    DWORD s = 0, e = 0;
    ::SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(0u, s);
    EXPECT_EQ(2u, e);
    // Enter applies through the callback (the caller's string stays) and closes the menu.
    ::SendMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(std::vector<std::string>{"23"}, g_log.m_applied);
    EXPECT_STREQ("12", m_sValue);
    ASSERT_TRUE(PumpUntil([] { return !IsPopupMenuActive(); }, 2000));
    EXPECT_TRUE(m_frame.m_commands.empty());
}

TEST_F(InplaceEdit, WithoutCallbacksEnterStoresTheTextAndACancelledEditIsForgotten)
{
    for (bool bCommit : {false, true}) {
        m_sValue = "12";
        CExtPopupMenuWnd* pMenu = Open(false);
        ASSERT_TRUE(pMenu->SelectItem(1));
        ASSERT_TRUE(pMenu->ShowInplaceEdit(1));
        HWND hEdit = EditOf(pMenu);
        ASSERT_NE(nullptr, hEdit);
        ::SendMessageA(hEdit, EM_SETSEL, 2, 2);
        Char(hEdit, 'a');   // every key is taken without a check
        EXPECT_STREQ("12a", Text(hEdit));
        // The delete message does nothing without a verify callback.
        ::SendMessageA(hEdit, EM_SETSEL, 0, 0);
        ::SendMessageA(hEdit, CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection, 0, 0);
        EXPECT_STREQ("12a", Text(hEdit));
        if (bCommit) {
            ::SendMessageA(hEdit, WM_KEYDOWN, VK_RETURN, 0);
            EXPECT_STREQ("12a", m_sValue);
        } else {
            // The focus goes elsewhere: the typed text is dropped, the caller's stays.
            ::SetFocus(pMenu->GetSafeHwnd());
            EXPECT_FALSE(::IsWindowVisible(hEdit));
            EXPECT_STREQ("12", Text(hEdit));
            EXPECT_STREQ("12", m_sValue);
        }
        CExtPopupMenuSite::CloseActiveMenu();
        Pump();
    }
}
