// The date-time cell's time text when the resource manager's time formatting gives nothing: the
// platform writes the time of day, in the locale the cell shows its dates in.
#include "GridCellsTestSupport.h"

#include <CExtGridCellDateTime.h>
#include <ExtResourceManager.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// A resource manager in a given language whose time formatting always fails (as it does for a
// time text longer than the cell's buffer).
class NoTimeFormatting : public CExtResourceManager
{
public:
    explicit NoTimeFormatting(WORD nLangId) : CExtResourceManager(true, nLangId) {}
    int FormatTime(DWORD, const SYSTEMTIME*, LPCSTR, LPSTR lpTimeStr, int cchTime) override
    {
        if (lpTimeStr != nullptr && cchTime > 0)
            lpTimeStr[0] = 0;
        return 0;
    }
};

class NoTimeFormattingScope
{
public:
    explicit NoTimeFormattingScope(WORD nLangId)
        : m_bAllowed(g_ResourceManager->IsCustomLangAllowed()), m_nLangId(g_ResourceManager->GetLangIdDesired())
    {
        g_ResourceManager.InstallResourceManager(new NoTimeFormatting(nLangId));
    }
    ~NoTimeFormattingScope()
    {
        g_ResourceManager.InstallResourceManager(nullptr);
        g_ResourceManager->AllowCustomLang(m_bAllowed);
        g_ResourceManager->SetLangIdDesired(m_nLangId);
    }
    NoTimeFormattingScope(const NoTimeFormattingScope&) = delete;
    NoTimeFormattingScope& operator=(const NoTimeFormattingScope&) = delete;

private:
    bool m_bAllowed;
    WORD m_nLangId;
};
} // namespace

// 2024-12-24 18:30:05. German writes the time "HH:mm:ss" and the date "dd.MM.yyyy"; US English
// the time "h:mm:ss tt". The German cases show the cell's locale only where the user's own
// locale is not German.
TEST(GridCellDateTime, TimeFallbackInTheCellsLocaleTable)
{
    ASSERT_NE(LANG_GERMAN, PRIMARYLANGID(LANGIDFROMLCID(::GetUserDefaultLCID())))
        << "the test machine's own locale is German";
    struct Case
    {
        WORD nLang;
        INT nMode;
        const char* szText;
    };
    const Case cases[] = {
        {0x0407, 1, "18:30:05"},
        {0x0407, 0, "24.12.2024  18:30:05"},
        {0x0409, 1, "6:30:05 PM"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.nLang) + " mode " + std::to_string(c.nMode));
        NoTimeFormattingScope scope(c.nLang);
        ASSERT_EQ(c.nLang, (WORD)LANGIDFROMLCID(CExtGridCellDateTime::DateLocaleGet()));
        CExtGridCellDateTime cell;
        cell.ModeSet(c.nMode);
        COleDateTime dt;
        dt.SetDateTime(2024, 12, 24, 18, 30, 5);
        ASSERT_TRUE(cell.ValueSet(dt));
        CString str;
        cell.TextGet(str);
        EXPECT_STREQ(c.szText, (LPCSTR)str);
    }
}
