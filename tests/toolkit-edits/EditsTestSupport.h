// Helpers of the edit tests: the dialog with its edits, typing through the system's input,
// the clipboard, and a scope that pins the locale through the resource manager's language.
#pragma once

#include <gtest/gtest.h>

#include <ExtResourceManager.h>

#include "ClipboardText.h"
#include "LangIdScope.h"
#include "ControlsTestSupport.h"
#include "edits_res.h"

#include <cstring>
#include <string>

namespace edittest {

using namespace ctltest;

// The locale the edits read: the resource manager's language (custom language on).
using LocaleScope = telvtest::LangIdScope;

inline void EnsureRichEdit()
{
    static HMODULE s_hRich = ::LoadLibraryA("riched20.dll");
    (void)s_hRich;
}

inline CString ClipboardText()
{
    return CString(telvtest::ReadClipboardText().c_str());
}

inline void SetClipboardText(LPCSTR str)
{
    ASSERT_TRUE(telvtest::PutClipboardText(str)) << str;
}

// The selection of an edit as "start,end".
inline std::string SelOf(HWND hEdit)
{
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    return std::to_string(dwStart) + "," + std::to_string(dwEnd);
}

inline std::string TextOf(HWND hEdit)
{
    char sz[512] = "";
    ::GetWindowTextA(hEdit, sz, sizeof(sz));
    return sz;
}

// The dialog of the edit tests; the edits are subclassed by the tests.
class EditsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureRichEdit();
        ASSERT_TRUE(dlg.Open(IDD_EDITS));
        Pump(dlg.m_hDlg);
        // The dialog is the foreground window before the first key is sent.
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    }
    void TearDown() override
    {
        SyncInput(dlg.m_hDlg);
        dlg.DestroyWindow();
        Pump(nullptr);
    }
    HWND Item(UINT nID) const { return ::GetDlgItem(dlg.m_hDlg, static_cast<int>(nID)); }
    // Gives the window the focus and waits until the input got there.
    void Focus(HWND hWnd)
    {
        ::SetFocus(hWnd);
        Pump(dlg.m_hDlg);
    }
    // Presses the keys one after another and waits until they were handled.
    void Type(const std::vector<WORD>& keys)
    {
        TypeKeys(keys);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    }
    // A key pressed while a modifier is held; the modifier stays down until the key was
    // handled, since the edits read the modifiers' state as they handle the key.
    void Chord(WORD vkModifier, WORD vk)
    {
        SendKey(vkModifier, false);
        SendKey(vk, false);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
        SendKey(vk, true);
        SendKey(vkModifier, true);
        ASSERT_TRUE(SyncInput(dlg.m_hDlg));
    }

    TestDialog dlg;
};

} // namespace edittest
