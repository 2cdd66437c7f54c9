// Copies of progress and slider cells: from a cell of the same class every member comes along,
// from any other cell the members fall back to their defaults; a clone is a full copy.
#include <CExtGridCellProgress.h>
#include <CExtGridCellSlider.h>
#include <CExtGridCellString.h>
#include <CExtGridCellVariant.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace
{
// Every member of a progress cell, with the text, as one line.
std::string ProgressMembers(const CExtGridCellProgress& c)
{
    CString s;
    // TextGet fills a local string whose buffer the snprintf below reads, so it has to stay alive
    // until the line is formatted.
    c.TextGet(s);
    char sz[256];
    // Colours print as hexadecimal COLORREF values with red in the lowest byte, so RGB(1, 2, 3)
    // reads 030201. An unset colour of -1 fills all eight digits, ffffffff.
    std::snprintf(sz, sizeof(sz), "text=%s flags=%u min=%ld max=%ld pos=%ld step=%ld bar=%06lx end=%06lx txt=%06lx over=%06lx cross=%d onbar=%u mode=%ld",
                  (LPCSTR)s, (unsigned)c.m_nBarFlags, (long)c.m_nMin, (long)c.m_nMax, (long)c.m_nPos,
                  (long)c.m_nStep, (unsigned long)c.m_clrBar, (unsigned long)c.m_clrBarEnd,
                  (unsigned long)c.m_clrText, (unsigned long)c.m_clrTextOverBar, c.m_bCrossGradient ? 1 : 0,
                  (unsigned)c.m_nTextOnBarOnly, (long)c.m_nTextMode);
    return sz;
}

// The value is read from lVal only while the type is VT_I4, which prints as vt=3; with another
// type the line shows -999 instead of reading the wrong union member.
std::string SliderMembers(const CExtGridCellSlider& c)
{
    char sz[160];
    std::snprintf(sz, sizeof(sz), "vt=%u value=%ld line=%ld page=%ld min=%ld max=%ld", (unsigned)c.vt,
                  c.vt == VT_I4 ? (long)c.lVal : -999L, (long)c.m_nLineSize, (long)c.m_nPageSize, (long)c.m_nMin,
                  (long)c.m_nMax);
    return sz;
}

// A progress cell with every member away from its default; the flag fields carry extra bits
// beyond the ones a copy keeps.
void ProgressFill(CExtGridCellProgress& c)
{
    c.TextSet("Lauf");
    c.ModifyStyleEx(0, 0x80); // shown, not empty
    // All eight bits are set so that the mask shows: a copy keeps 0xFF & 3 = 3 here, and 0xFF & 1
    // = 1 for m_nTextOnBarOnly below.
    c.m_nBarFlags = 0xFF;
    c.m_nMin = -5;
    c.m_nMax = 50;
    c.m_nPos = 20;
    c.m_nStep = 3;
    c.m_clrBar = RGB(1, 2, 3);
    c.m_clrBarEnd = RGB(4, 5, 6);
    c.m_clrText = RGB(7, 8, 9);
    c.m_clrTextOverBar = RGB(10, 11, 12);
    c.m_bCrossGradient = true;
    c.m_nTextOnBarOnly = 0xFF;
    c.m_nTextMode = 4;
}
} // namespace

TEST(GridCellProgressCopies, AssignAndCloneTable)
{
    // Starts after the text and the flags, which each case writes in front of it.
    const std::string strDefaults = "min=0 max=100 pos=0 step=10 bar=ffffffff end=ffffffff txt=ffffffff "
                                    "over=ffffffff cross=0 onbar=0 mode=0";
    CExtGridCellProgress filled;
    ProgressFill(filled);
    CExtGridCellString plain;
    plain.TextSet("abc");
    CExtGridCellVariant variant;
    variant.AssignInt32(7);

    struct Case
    {
        const char* szWhat;
        const CExtGridCell* pFrom;
        std::string strMembers;
    };
    // The clone check after the loop reads entry 0 again, so the case for the filled cell has to
    // stay first.
    const Case cases[] = {
        {"from a progress cell: flag bits 0-1 and bit 0 kept", &filled,
         "text=Lauf flags=3 min=-5 max=50 pos=20 step=3 bar=030201 end=060504 txt=090807 over=0c0b0a cross=1 "
         "onbar=1 mode=4"},
        {"from a string cell: its text, the defaults", &plain, "text=abc flags=0 " + strDefaults},
        {"from a variant cell (no string cell): no text, the defaults", &variant, "text= flags=0 " + strDefaults},
    };
    for (const Case& c : cases)
    {
        CExtGridCellProgress cell;
        // The target starts with non-default members, so one that Assign failed to reset would
        // show in the two default cases, for example step=3 instead of step=10. The text "old"
        // differs from each expected text, including the empty one.
        ProgressFill(cell);
        cell.TextSet("old");
        cell.Assign(*c.pFrom);
        EXPECT_EQ(c.strMembers, ProgressMembers(cell)) << c.szWhat;
    }

    // A clone: a new progress cell with everything the copy keeps.
    std::unique_ptr<CExtGridCell> pClone(filled.Clone());
    // The cast only views the object as its own class; pClone keeps ownership and deletes it.
    auto* pProgress = dynamic_cast<CExtGridCellProgress*>(pClone.get());
    ASSERT_NE(nullptr, pProgress);
    // The cast above would also accept a derived class, so the MFC runtime class name pins the
    // exact one.
    EXPECT_STREQ("CExtGridCellProgress", pClone->GetRuntimeClass()->m_lpszClassName);
    EXPECT_EQ(cases[0].strMembers, ProgressMembers(*pProgress));
    EXPECT_NE(pClone.get(), static_cast<CExtGridCell*>(&filled));
}

TEST(GridCellSliderCopies, AssignAndCloneTable)
{
    CExtGridCellSlider filled;
    filled.AssignInt32(30);
    filled.m_nLineSize = 2;
    filled.m_nPageSize = 10;
    filled.m_nMin = -40;
    filled.m_nMax = 60;
    CExtGridCellVariant variant;
    variant.AssignInt32(7);

    struct Case
    {
        const char* szWhat;
        const CExtGridCell* pFrom;
        const char* szMembers;
    };
    // A null pFrom stands for a newly constructed slider, which the loop supplies.
    const Case cases[] = {
        {"from a slider cell: its value and the four members", &filled,
         "vt=3 value=30 line=2 page=10 min=-40 max=60"},
        {"from a variant cell: its value, the defaults 1, 20, 0, 100", &variant,
         "vt=3 value=7 line=1 page=20 min=0 max=100"},
        {"from a new slider cell: value 0 and the defaults", nullptr, "vt=3 value=0 line=1 page=20 min=0 max=100"},
    };
    for (const Case& c : cases)
    {
        CExtGridCellSlider cell;
        // None of these five values occurs in the same place in an expected line, so a member left
        // untouched by Assign fails the comparison in each case.
        cell.AssignInt32(99);
        cell.m_nLineSize = 5;
        cell.m_nPageSize = 6;
        cell.m_nMin = 7;
        cell.m_nMax = 8;
        const CExtGridCellSlider fresh;
        // Both branches bind as references to the base class, so the source reaches Assign
        // unsliced and with its dynamic type.
        cell.Assign(c.pFrom != nullptr ? *c.pFrom : fresh);
        EXPECT_EQ(c.szMembers, SliderMembers(cell)) << c.szWhat;
    }

    std::unique_ptr<CExtGridCell> pClone(filled.Clone());
    auto* pSlider = dynamic_cast<CExtGridCellSlider*>(pClone.get());
    ASSERT_NE(nullptr, pSlider);
    EXPECT_STREQ("CExtGridCellSlider", pClone->GetRuntimeClass()->m_lpszClassName);
    // Compared as text with the first case, since a clone must carry the same value and members as
    // an assignment from the filled slider.
    EXPECT_EQ(cases[0].szMembers, SliderMembers(*pSlider));
}
