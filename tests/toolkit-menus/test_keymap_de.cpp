// Mnemonics under the German keyboard map: the umlaut keys choose the items whose mnemonic
// is that umlaut, and a dead key types nothing by itself, so the vowel after it chooses its
// item. The map is the display's: the run toolkit_menus_tests_de starts its display with the
// German map (TELV_XKB_LAYOUT=de); under any other map these tests have no key to press and
// are skipped.
#include "menutest_util.h"

#include <cstdlib>
#include <cstring>

using namespace menutest;

namespace {

// The key that types the character without Shift in the thread's keyboard map, 0 when none
// does.
WORD KeyTyping(unsigned char ch)
{
    HKL hkl = ::GetKeyboardLayout(0);
    for (UINT vk = 0x20; vk < 0xFF; ++vk) {
        BYTE state[256] = {};
        WORD chars[2] = {0, 0};
        const int n = ::ToAsciiEx(vk, ::MapVirtualKeyExA(vk, 0, hkl), state, chars, 0, hkl);
        if (n != 0 && (chars[0] & 0xFF) == ch)
            return static_cast<WORD>(vk);
    }
    return 0;
}

// A receiver that also records the key messages that reach it.
class KeyReceiver : public ReceiverFrame
{
public:
    std::vector<std::pair<UINT, WPARAM>> m_keys;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_KEYDOWN || message == WM_CHAR || message == WM_DEADCHAR)
            m_keys.emplace_back(message, wParam);
        return ReceiverFrame::WindowProc(message, wParam, lParam);
    }
};

class GermanKeyboard : public FrameMenuTest<KeyReceiver>
{
protected:
    void SetUp() override
    {
        const char* pLayout = std::getenv("TELV_XKB_LAYOUT");
        if (pLayout == nullptr || std::strcmp(pLayout, "de") != 0)
            GTEST_SKIP() << "the German keyboard map runs as toolkit_menus_tests_de";
        FrameMenuTest<KeyReceiver>::SetUp();
    }
    void TearDown() override
    {
        if (m_frame.GetSafeHwnd() != nullptr)
            FrameMenuTest<KeyReceiver>::TearDown();
    }
    // Opens a root menu of the items (id, text) and waits for its show animation.
    CExtPopupMenuWnd* Open(const std::vector<std::pair<UINT, LPCTSTR>>& items)
    {
        auto* pMenu = new CExtPopupMenuWnd;
        EXPECT_TRUE(pMenu->CreatePopupMenu(Frame()));
        for (const auto& it : items)
            pMenu->ItemInsertSpecial(it.first, -1, it.second, nullptr);
        EXPECT_TRUE(pMenu->TrackPopupMenu(0, 150, 150));
        EXPECT_TRUE(PumpUntil([&] { return pMenu->GetSafeHwnd() != nullptr && pMenu->IsAnimationFinished(); }));
        return pMenu;
    }
    // Types the keys (30 ms apart) and waits for the first command; 0 when none came.
    UINT TypeAndWaitForCommand(const std::vector<WORD>& keys)
    {
        KeyFeeder::Start(keys);
        const bool bCommand = PumpUntil([&] { return !m_frame.m_commands.empty(); });
        PumpUntil([] { return KeyFeeder::Done(); });
        return bCommand ? m_frame.m_commands[0].nID : 0;
    }
};

} // namespace

TEST_F(GermanKeyboard, TheUmlautKeysChooseTheirItems)
{
    struct Row { unsigned char ch; UINT nExpected; };
    const Row rows[] = {{0xF6, 101}, {0xFC, 102}, {0xE4, 103}};
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.ch));
        const WORD vk = KeyTyping(r.ch);
        ASSERT_NE(0, vk) << "no key of the display's map types this umlaut";
        m_frame.m_commands.clear();
        Open({{100, "&Datei"}, {101, "&\xD6" "ffnen"}, {102, "&\xDC" "ber ..."}, {103, "&\xC4" "ndern"}});
        EXPECT_EQ(r.nExpected, TypeAndWaitForCommand({vk}));
        EXPECT_TRUE(PumpUntil([] { return !AnyMenuWindow(); }));
        EXPECT_EQ(1u, m_frame.m_commands.size());
    }
    // None of the keys reached the frame while its menu was open.
    EXPECT_TRUE(m_frame.m_keys.empty());
}

// The circumflex key of the German map is a dead key: it types nothing until the next key.
// In a menu it neither chooses the item whose mnemonic is '^' nor reaches the frame, and the
// vowel typed after it chooses its own item.
TEST_F(GermanKeyboard, ADeadKeyTypesNothingAndTheVowelAfterItChooses)
{
    const WORD vkDead = KeyTyping('^');
    ASSERT_NE(0, vkDead) << "no key of the display's map types '^' without Shift";
    CExtPopupMenuWnd* pMenu = Open({{100, "&^ Hochgestellt"}, {101, "&Einf\xFCgen"}, {102, "&Datei"}});
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(101u, TypeAndWaitForCommand({vkDead, 'E'}));
    EXPECT_TRUE(PumpUntil([] { return !AnyMenuWindow(); }));
    EXPECT_EQ(1u, m_frame.m_commands.size());
    EXPECT_TRUE(m_frame.m_keys.empty());
}
