// Date-time, duration, hot-key, IP, colour and font cells assigned from a cell of another class
// (a text cell and a cell of a neighbouring class whose value looks alike): each goes back to its
// own defaults instead of taking a value it cannot hold; from its own class it copies. Also the
// duration's unit text when the resource manager has no strings, a font cell's Empty keeping the
// text colour, and the colour cells' order.
#include "GridCellsTestSupport.h"

#include <CExtGridCellColor.h>
#include <CExtGridCellDateTime.h>
#include <CExtGridCellDuration.h>
#include <CExtGridCellFont.h>
#include <CExtGridCellHotKey.h>
#include <CExtGridCellIPAddress.h>
#include <CExtGridCellString.h>
#include <ExtResourceManager.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace
{
std::string AssignFormat(const char* szFormat, ...)
{
    char buf[512];
    va_list args;
    va_start(args, szFormat);
    vsnprintf(buf, sizeof buf, szFormat, args);
    va_end(args);
    return buf;
}

// What the assignment is about, for each class here.
std::string AssignState(CExtGridCell& cell)
{
    if (auto* p = DYNAMIC_DOWNCAST(CExtGridCellDateTime, &cell))
        return AssignFormat("status %d mode %d clock %d", (int)p->ValueGet().GetStatus(), p->ModeGet(), p->ClockGet());
    if (auto* p = DYNAMIC_DOWNCAST(CExtGridCellDuration, &cell))
        return AssignFormat("days %g status %d options %d limit %ld", (double)p->ValueGet().m_span,
                            (int)p->ValueGet().GetStatus(), (int)p->OptionsGet(), (long)p->EditorLimitGet());
    if (auto* p = DYNAMIC_DOWNCAST(CExtGridCellHotKey, &cell))
        return AssignFormat("hot key 0x%08lX", (unsigned long)p->PackedValueGet());
    if (auto* p = DYNAMIC_DOWNCAST(CExtGridCellIPAddress, &cell))
        return AssignFormat("address 0x%08lX", (unsigned long)p->PackedValueGet());
    if (auto* p = DYNAMIC_DOWNCAST(CExtGridCellColor, &cell))
    {
        const CSize size = p->IconSizeGet();
        return AssignFormat("kind %d value 0x%08lX swatch %ldx%ld options %lu captions %s|%s|%s default 0x%08lX mode %d",
                            (int)p->KindGet(), (unsigned long)p->ColorValueGetRaw(), (long)size.cx, (long)size.cy,
                            (unsigned long)p->OptionsGet(), (LPCSTR)p->m_strRandomCaption,
                            (LPCSTR)p->m_strCustomCaption, (LPCSTR)p->m_strDefaultCaption,
                            (unsigned long)p->m_clrDefault, p->TextModeGet());
    }
    if (auto* p = DYNAMIC_DOWNCAST(CExtGridCellFont, &cell))
    {
        LOGFONTA lf;
        p->LogFontGet(lf);
        return AssignFormat("face '%s' height %ld weight %ld colour 0x%08lX", lf.lfFaceName, (long)lf.lfHeight,
                            (long)lf.lfWeight, (unsigned long)p->TextColorGet());
    }
    return "another class";
}

// Each class filled with values none of its defaults has.
std::unique_ptr<CExtGridCell> AssignFilled(const char* szClass)
{
    const std::string s = szClass;
    if (s == "date-time")
    {
        auto p = std::make_unique<CExtGridCellDateTime>();
        p->ValueSetParts(2024, 12, 24, 18, 30, 5);
        p->ModeSet(1);
        p->ClockSet(1);
        return p;
    }
    if (s == "duration")
    {
        auto p = std::make_unique<CExtGridCellDuration>();
        p->ValueSet(COleDateTimeSpan(1.5));
        p->OptionsSet(1);
        p->EditorLimitSet(99);
        return p;
    }
    if (s == "hot key")
    {
        auto p = std::make_unique<CExtGridCellHotKey>();
        p->PackedValueSet(0x00030041);
        return p;
    }
    if (s == "IP")
    {
        auto p = std::make_unique<CExtGridCellIPAddress>();
        p->PackedValueSet(0xC0A80001);
        return p;
    }
    if (s == "colour")
    {
        auto p = std::make_unique<CExtGridCellColor>(nullptr, RGB(1, 2, 3), 40, 30, true, false, false);
        p->m_strRandomCaption = "R";
        p->m_strCustomCaption = "C";
        p->m_strDefaultCaption = "D";
        p->m_clrDefault = RGB(9, 9, 9);
        p->TextModeSet(6);
        return p;
    }
    if (s == "font")
    {
        auto p = std::make_unique<CExtGridCellFont>();
        LOGFONTA lf = {};
        lf.lfHeight = -13;
        lf.lfWeight = FW_BOLD;
        strcpy(lf.lfFaceName, "Arial");
        p->LogFontSet(lf);
        p->TextColorSet(RGB(1, 2, 3));
        return p;
    }
    auto p = std::make_unique<CExtGridCellString>();
    p->TextSet("12");
    return p;
}
} // namespace

// The target is filled first; the source is a text cell "12", a neighbouring class filled, or
// the target's own class filled.
TEST(GridCellAssignFromOtherClasses, EachClassTakesOnlyItsOwnKindTable)
{
    struct Case
    {
        const char* szTarget;
        const char* szSource;
        const char* szState;
    };
    const Case cases[] = {
        {"date-time", "text", "status 2 mode 0 clock 2"},
        {"date-time", "duration", "status 2 mode 0 clock 2"},
        {"date-time", "date-time", "status 0 mode 1 clock 1"},
        {"duration", "text", "days 0 status 0 options 0 limit 2147483646"},
        {"duration", "date-time", "days 0 status 0 options 0 limit 2147483646"},
        {"duration", "duration", "days 1.5 status 0 options 1 limit 99"},
        {"hot key", "text", "hot key 0x00000000"},
        {"hot key", "IP", "hot key 0x00000000"},
        {"hot key", "hot key", "hot key 0x00030041"},
        {"IP", "text", "address 0x00000000"},
        {"IP", "hot key", "address 0x00000000"},
        {"IP", "IP", "address 0xC0A80001"},
        // The swatch goes back to 20 x 13 (the screen has 96 dots per inch here), the text mode to 1.
        {"colour", "text", "kind 2 value 0x00000000 swatch 20x13 options 2 captions Random Color|| default 0xFFFFFFFF mode 1"},
        {"colour", "font", "kind 2 value 0x00000000 swatch 20x13 options 2 captions Random Color|| default 0xFFFFFFFF mode 1"},
        {"colour", "colour", "kind 0 value 0x00030201 swatch 40x30 options 1 captions R|C|D default 0x00090909 mode 6"},
        {"font", "text", "face '' height 0 weight 0 colour 0xFFFFFFFF"},
        {"font", "colour", "face '' height 0 weight 0 colour 0xFFFFFFFF"},
        {"font", "font", "face 'Arial' height -13 weight 700 colour 0x00030201"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.szTarget) + " from " + c.szSource);
        std::unique_ptr<CExtGridCell> pTarget = AssignFilled(c.szTarget);
        std::unique_ptr<CExtGridCell> pSource = AssignFilled(c.szSource);
        pTarget->Assign(*pSource);
        EXPECT_EQ(c.szState, AssignState(*pTarget));
    }
}

// A resource manager without any strings: the duration's unit is " Days", so one blank stands
// before the time.
TEST(GridCellAssignFromOtherClasses, DurationUnitWithoutTheResourceText)
{
    class NoStrings : public CExtResourceManager
    {
    public:
        NoStrings() : CExtResourceManager(false, 0x0409) {}
        bool LoadStringDefault(CString& str, UINT, WORD* = nullptr, HINSTANCE* = nullptr) override
        {
            str.Empty();
            return false;
        }
        bool LoadStringEx(CString& str, UINT, WORD, WORD, WORD* = nullptr, HINSTANCE* = nullptr) override
        {
            str.Empty();
            return false;
        }
    };
    const bool bAllowed = g_ResourceManager->IsCustomLangAllowed();
    const WORD nLangId = g_ResourceManager->GetLangIdDesired();
    g_ResourceManager.InstallResourceManager(new NoStrings);
    struct Case
    {
        double lfDays;
        const char* szText;
    };
    const Case cases[] = {
        {1.5, "1 Days 12:00:00"},
        {30000.0, "30000 Days 00:00:00"},
    };
    for (const Case& c : cases)
    {
        CExtGridCellDuration cell;
        ASSERT_TRUE(cell.ValueSet(COleDateTimeSpan(c.lfDays)));
        CString s;
        cell.TextGet(s);
        EXPECT_STREQ(c.szText, s) << c.lfDays;
    }
    g_ResourceManager.InstallResourceManager(nullptr);
    g_ResourceManager->AllowCustomLang(bAllowed);
    g_ResourceManager->SetLangIdDesired(nLangId);
}

// Empty zeroes the font but keeps the text colour, and the cell is empty.
TEST(GridCellAssignFromOtherClasses, FontEmptyKeepsTheTextColour)
{
    std::unique_ptr<CExtGridCell> pCell = AssignFilled("font");
    pCell->Empty();
    EXPECT_EQ("face '' height 0 weight 0 colour 0x00030201", AssignState(*pCell));
    EXPECT_TRUE(pCell->IsEmpty());
    CString s;
    pCell->TextGet(s);
    EXPECT_STREQ("", s);
}

// Colour cells order by their stored value as an unsigned number (alpha in the top byte), then
// by kind (an RGB colour before a system colour of the same number, both before no colour).
TEST(GridCellAssignFromOtherClasses, ColourOrderTable)
{
    enum Set
    {
        RGB_ALPHA, // ColorValueSet with the alpha byte
        SYSTEM,    // SysColorSet
        NONE       // ColorReset
    };
    struct Side
    {
        Set set;
        DWORD dwValue;
    };
    struct Case
    {
        const char* szWhat;
        Side a, b;
        int nResult;
    };
    const Case cases[] = {
        {"alpha 1 above white without alpha", {RGB_ALPHA, 0x01000000}, {RGB_ALPHA, 0x00FFFFFF}, 1},
        {"alpha 0x80 is large, not negative", {RGB_ALPHA, 0x80000000}, {RGB_ALPHA, 0x7FFFFFFF}, 1},
        {"red below blue", {RGB_ALPHA, 0x000000FF}, {RGB_ALPHA, 0x00FF0000}, -1},
        {"RGB 5 before system colour 5", {RGB_ALPHA, 5}, {SYSTEM, 5}, -1},
        {"system colour 5 after RGB 5", {SYSTEM, 5}, {RGB_ALPHA, 5}, 1},
        {"black before no colour", {RGB_ALPHA, 0}, {NONE, 0}, -1},
        {"same colour, same kind", {RGB_ALPHA, 0x00123456}, {RGB_ALPHA, 0x00123456}, 0},
        {"system 20 after RGB 19", {SYSTEM, 20}, {RGB_ALPHA, 19}, 1},
    };
    auto make = [](const Side& side) {
        auto p = std::make_unique<CExtGridCellColor>();
        switch (side.set)
        {
        case RGB_ALPHA:
            p->ColorValueSet(side.dwValue, true);
            break;
        case SYSTEM:
            p->SysColorSet((INT)side.dwValue);
            break;
        case NONE:
            p->ColorReset();
            break;
        }
        return p;
    };
    for (const Case& c : cases)
    {
        auto a = make(c.a), b = make(c.b);
        EXPECT_EQ(c.nResult, a->CompareEx(*b, 0xFFFFFFFF, 0)) << c.szWhat;
        EXPECT_EQ(-c.nResult, b->CompareEx(*a, 0xFFFFFFFF, 0)) << c.szWhat;
    }
}
