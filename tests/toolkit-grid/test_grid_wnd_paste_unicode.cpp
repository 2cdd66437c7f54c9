// Pasting Unicode text into the grid window: the Unicode text is taken before the ANSI one on
// an NT system, it becomes the ANSI text of the thread's code page, and it is read no further
// than the clipboard block holds.
#include "GridClipboardSupport.h"

#include <ExtPaintManagerHolder.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
constexpr DWORD kPaste = 4;

class UnicodeCmdUI : public CCmdUI
{
public:
    int nEnabled = -1;
    void Enable(BOOL bOn) override { nEnabled = bOn ? 1 : 0; }
};

bool PasteAvailable(CExtGridWnd& grid)
{
    UnicodeCmdUI ui;
    grid.OnEditCommand(kPaste, &ui, true);
    return ui.nEnabled == 1;
}

// A moveable block of exactly nBytes, the first bytes from p (the rest zero).
HGLOBAL BlockOf(const void* p, size_t nCopy, size_t nBytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, nBytes);
    if (h == nullptr)
        return nullptr;
    void* pDst = ::GlobalLock(h);
    memcpy(pDst, p, nCopy < nBytes ? nCopy : nBytes);
    ::GlobalUnlock(h);
    return h;
}

HGLOBAL WideBlock(const std::wstring& s) { return BlockOf(s.c_str(), (s.size() + 1) * 2, (s.size() + 1) * 2); }
HGLOBAL AnsiBlock(const std::string& s) { return BlockOf(s.c_str(), s.size() + 1, s.size() + 1); }

// Puts the blocks (null ones left out) on the clipboard in one go.
bool ClipboardPutBoth(HGLOBAL hWide, HGLOBAL hAnsi)
{
    if (!::OpenClipboard(nullptr))
        return false;
    ::EmptyClipboard();
    if (hWide != nullptr)
        ::SetClipboardData(CF_UNICODETEXT, hWide);
    if (hAnsi != nullptr)
        ::SetClipboardData(CF_TEXT, hAnsi);
    ::CloseClipboard();
    return true;
}

// The system's NT flag and the thread's locale, set for one case and put back afterwards.
struct PasteConditions
{
    BYTE nFlagsBefore = g_PaintManagerHolder.m_nOsFlags2;
    LCID lcidBefore = ::GetThreadLocale();
    PasteConditions(bool bNt, LCID lcid)
    {
        if (bNt)
            g_PaintManagerHolder.m_nOsFlags2 |= 0x02;
        else
            g_PaintManagerHolder.m_nOsFlags2 &= ~0x02;
        ::SetThreadLocale(lcid);
    }
    ~PasteConditions()
    {
        g_PaintManagerHolder.m_nOsFlags2 = nFlagsBefore;
        ::SetThreadLocale(lcidBefore);
    }
};

constexpr LCID kGerman = MAKELCID(0x0407, SORT_DEFAULT);  // code page 1252
constexpr LCID kRussian = MAKELCID(0x0419, SORT_DEFAULT); // code page 1251
} // namespace

// Which text is pasted and how it reads, at (0, 0) of an empty 3 x 2 grid. The expected bytes
// are those of the code pages' tables: in 1252 ü FC, ß DF, € 80; in 1251 Ж C6, и E8.
TEST(GridWndPasteUnicode, TheChosenTextAndItsCodePageTable)
{
    struct Case
    {
        const char* name;
        bool bNt;
        LCID lcid;
        const wchar_t* strWide; // null: no Unicode text on the clipboard
        const char* strAnsi;    // null: no ANSI text
        const char* strDump;
    };
    const Case cases[] = {
        {"NT takes the Unicode text", true, kGerman, L"uni\tcode", "ansi", "uni code ./. . ."},
        {"before NT the ANSI text", false, kGerman, L"uni\tcode", "ansi", "ansi . ./. . ."},
        {"NT without a Unicode text takes the ANSI one", true, kGerman, nullptr, "ansi\r\nzwei", "ansi . ./zwei . ."},
        {"Unicode only", true, kGerman, L"nur\tUnicode", nullptr, "nur Unicode ./. . ."},
        {"the German thread's code page", true, kGerman, L"Gr\u00fc\u00dfe\t\u20ac", nullptr,
         "Gr\xfc\xdf" "e \x80 ./. . ."},
        {"the Russian thread's code page", true, kRussian, L"\u0416\u0438\t\u0438\r\n\u0416", nullptr,
         "\xc6\xe8 \xe8 ./\xc6 . ."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(3, 2));
        g.grid.FocusSet(POINT{0, 0}, false, false, true, false);
        PasteConditions conditions(c.bNt, c.lcid);
        ASSERT_EQ(c.lcid, ::GetThreadLocale());
        ASSERT_TRUE(ClipboardPutBoth(c.strWide != nullptr ? WideBlock(c.strWide) : nullptr,
                                     c.strAnsi != nullptr ? AnsiBlock(c.strAnsi) : nullptr));
        EXPECT_TRUE(PasteAvailable(g.grid));
        EXPECT_TRUE(g.grid.OnEditCommand(kPaste, nullptr, true));
        EXPECT_EQ(c.strDump, g.Dump());
    }
}

// A Unicode block is read no further than its size: without a terminating zero, and with an
// odd size whose last byte holds no whole character, the characters after the block's end never
// become cells. The block is made longer first, with "ZZZ" and "YYY" after "a\tb", then cut to
// its size. (The clipboard of the system may hand the block back with its last character made
// the terminator; the first character and what lay beyond the block are what this checks.)
TEST(GridWndPasteUnicode, ReadsNoFurtherThanTheBlockTable)
{
    struct Case
    {
        const char* name;
        size_t nBytes; // the block's size
    };
    const Case cases[] = {
        {"three characters, no terminating zero", 6},
        {"three characters and half of the fourth", 7},
        {"four characters", 8},
    };
    const std::wstring strLong = L"a\tb\tZZZ\tYYY";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gridclip::Grid g;
        ASSERT_TRUE(g.Open(4, 2));
        g.grid.FocusSet(POINT{0, 0}, false, false, true, false);
        PasteConditions conditions(true, kGerman);
        HGLOBAL h = BlockOf(strLong.c_str(), strLong.size() * 2, strLong.size() * 2);
        ASSERT_NE(nullptr, h);
        h = ::GlobalReAlloc(h, c.nBytes, GMEM_MOVEABLE);
        ASSERT_NE(nullptr, h);
        ASSERT_EQ(c.nBytes, ::GlobalSize(h));
        ASSERT_TRUE(ClipboardPutBoth(h, nullptr));
        EXPECT_TRUE(g.grid.OnEditCommand(kPaste, nullptr, true));
        const std::string strDump = g.Dump();
        EXPECT_EQ("a ", strDump.substr(0, 2)) << strDump;
        EXPECT_EQ(std::string::npos, strDump.find('Z')) << strDump;
        EXPECT_EQ(std::string::npos, strDump.find('Y')) << strDump;
        EXPECT_EQ(" ./. . . .", strDump.substr(strDump.size() - 10)) << "the fourth column and the second row stay empty";
    }
}
