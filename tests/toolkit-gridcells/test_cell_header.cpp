// Header and header-filter cells: never empty, the stored forms assembled by hand (the layers of
// the header chain, then the filter's data), the text conditions and the value list as a table,
// and damaged filter lists refused before they are read.
#include "GridCellsTestSupport.h"

#include <CExtGridCellHeader.h>
#include <CExtGridCellHeaderFilter.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// The header chain of a header cell without colours, font or span: base record, caption,
// extents, extra space, parameter, ten colour pairs, the unset font and the span 1 x 1.
CellsBytesBuilder HeaderChainForm(DWORD dwStyle, DWORD dwStyleEx, const char* szCaption, LONG nExtent)
{
    CellsBytesBuilder b;
    // The fields are written in the order Serialize stores them, so a field moved here shifts all
    // bytes after it. An empty caption takes one byte.
    b.U32(dwStyle).U32(dwStyleEx).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).Str(szCaption);
    b.U32((DWORD)nExtent).U32(0).U32(0x7FFF).U32(0).U32(0);
    b.U64(0x3FE0000000000000ULL);
    b.U32(10);
    // The count of pairs comes first, then two colours for each pair: 10 pairs make the 20 values
    // of the loop.
    for (int i = 0; i < 20; ++i)
        b.U32(0xFFFFFFFF);
    // The unset font takes 14 bytes: these three, five 16-bit values and one closing byte.
    b.Hex({1, 1, 1});
    for (int i = 0; i < 5; ++i)
        b.U16(0xFFFF);
    b.U8(1);
    b.U32(1).U32(1);
    return b;
}

// Takes the base class, so a cell read back through a CExtGridCell pointer can be compared byte
// for byte with the one stored.
CellBytes HeaderStore(CExtGridCell& cell)
{
    return CellsStore([&](CArchive& ar) { cell.Serialize(ar); });
}
} // namespace

TEST(GridCellHeader, NeverEmptyAndItsStoredForm)
{
    // The extent follows the system's scroll bar height, so the expected bytes are computed on the
    // machine that runs the test.
    const LONG nExtent = ::GetSystemMetrics(SM_CYHSCROLL) + 1;
    CExtGridCellHeader header;
    // Of the three bits in the mask only 0x8 may be set; the two upper ones must be clear.
    EXPECT_EQ(0x8u, header.GetStyle() & 0x3000008u);
    // The empty bit is set and yet the next check finds the header not empty: a header's IsEmpty
    // does not follow this bit.
    EXPECT_NE(0u, header.GetStyleEx() & 0x80);
    EXPECT_FALSE(header.IsEmpty());
    const CellBytes expected = HeaderChainForm(0x40000008, 0x80, "", nExtent).b;
    // 21 bytes up to the empty caption, 20 for extents to parameter, 8 and 4 up to the pair count,
    // 80 for the colours, 14 for the font and 8 for the span make 155.
    EXPECT_EQ(155u, expected.size());
    EXPECT_EQ(expected, HeaderStore(header));
    CObject* pObject = nullptr;
    // CellsLoad gives -1 when nothing was thrown, else the cause of the archive exception. The
    // class name stored in front lets ReadObject create the right cell, which it checks against
    // the base class given.
    ASSERT_EQ(-1, CellsLoad(CellsObjectForm("CExtGridCellHeader", expected),
                            [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }));
    // ReadObject creates the cell on the heap and leaves it to the caller to delete.
    std::unique_ptr<CExtGridCell> pRead(static_cast<CExtGridCell*>(pObject));
    ASSERT_NE(nullptr, pRead);
    // The caption read is set as the cell's text, which clears the empty bit; all else is as
    // stored.
    EXPECT_EQ(HeaderChainForm(0x40000008, 0, "", nExtent).b, HeaderStore(*pRead));

    // Caption, style bits and span all leave their starting values, so a clone that missed one of
    // them would differ.
    header.TextSet("Name");
    header.ModifyStyle(0x300000, 0);
    header.JoinSet(CSize(2, 1));
    std::unique_ptr<CExtGridCell> pClone(header.Clone());
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(RUNTIME_CLASS(CExtGridCellHeader), pClone->GetRuntimeClass());
    CString strCaption;
    pClone->TextGet(strCaption);
    EXPECT_STREQ("Name", strCaption);
    EXPECT_EQ(header.GetStyle(), pClone->GetStyle());
    EXPECT_EQ(CSize(2, 1), pClone->JoinGet());
}

TEST(GridCellHeaderFilter, ConditionsAndValueList)
{
    using F = CExtGridCellHeaderFilter;
    struct Case
    {
        const char* szWhat;
        F::ECondition eCondition;
        const char* szCondition;
        const char* szText;
        bool bRejected;
    };
    // "in" is shorter than "ing", so it cannot end with it: ENDS rejects it and NOT_ENDS lets it
    // pass. Comparing the tail must therefore check the length first.
    const Case cases[] = {
        {"contains an", F::CONTAINS, "an", "Banana", false},
        {"contains an", F::CONTAINS, "an", "Apple", true},
        {"ends with ing", F::ENDS, "ing", "walking", false},
        {"ends with ing", F::ENDS, "ing", "in", true},
        {"ends with ing", F::ENDS, "ing", "walk", true},
        {"does not end with ing", F::NOT_ENDS, "ing", "in", false},
        {"does not end with ing", F::NOT_ENDS, "ing", "sing", true},
        {"begins with a, case-sensitive", F::BEGINS, "a", "Apple", true},
        {"begins with A", F::BEGINS, "A", "Apple", false},
        {"does not begin with A", F::NOT_BEGINS, "A", "Apple", true},
        {"is equal to x", F::EQUAL, "x", "xy", true},
        {"is not equal to x", F::NOT_EQUAL, "x", "x", true},
        {"does not contain an", F::NOT_CONTAINS, "an", "Banana", true},
    };
    for (const Case& c : cases)
    {
        F filter;
        // A new filter has its text and value flags on but rejects nothing, so one condition text
        // is enough to make it active, with no flag to set.
        EXPECT_FALSE(filter.IsFilterActive()) << c.szWhat;
        filter.m_arrConditions[c.eCondition] = c.szCondition;
        EXPECT_TRUE(filter.IsFilterActive()) << c.szWhat;
        EXPECT_EQ(c.bRejected, filter.IsValueFilteredOut(c.szText)) << c.szWhat << " / " << c.szText;
    }

    F values;
    // Only the show-all bit is cleared. From here the ticked values decide: A and C pass, B does
    // not.
    values.m_nFilterFlags = (BYTE)(values.m_nFilterFlags & ~F::FILTER_SHOW_ALL);
    values.m_arrTickedValues.InsertSortedUnique("A");
    values.m_arrTickedValues.InsertSortedUnique("C");
    EXPECT_TRUE(values.IsValueFilteredOut("B"));
    EXPECT_FALSE(values.IsValueFilteredOut("A"));
    // Show all overrules the ticked values without emptying them: B passes although it is still
    // not in the list.
    values.m_nFilterFlags |= F::FILTER_SHOW_ALL;
    EXPECT_FALSE(values.IsValueFilteredOut("B"));
    // With the value filter itself off, the ticks count for nothing even though show all is clear,
    // so the filter is inactive.
    values.m_nFilterFlags = (BYTE)(values.m_nFilterFlags & ~(F::FILTER_SHOW_ALL | F::FILTER_VALUES));
    EXPECT_FALSE(values.IsFilterActive());
}

TEST(GridCellHeaderFilter, StoredFormsAndDamagedLists)
{
    const LONG nExtent = ::GetSystemMetrics(SM_CYHSCROLL) + 1;
    CExtGridCellHeaderFilter fresh;
    CellsBytesBuilder freshForm = HeaderChainForm(0x40000008, 0x80, "", nExtent);
    // Version, reserved, all five flags (show all, sort, text, values, from the data), eight
    // empty conditions, no lists (show all and values from the data), the field width.
    freshForm.U32(0).U32(0).U32(0x1F);
    for (int i = 0; i < 8; ++i)
        freshForm.Str("");
    freshForm.U32(100);
    // The filter adds 24 bytes to the header's 155: three 32-bit values, eight empty texts of one
    // byte each and the width.
    EXPECT_EQ(179u, freshForm.b.size());
    EXPECT_EQ(freshForm.b, HeaderStore(fresh));

    // Both lists stored: show all and values-from-data clear.
    CExtGridCellHeaderFilter filled;
    filled.TextSet("Obst");
    // The stored flags have another bit order than the member: 0x1C here is written as 0x0E below.
    // Copying the byte straight into the stream would change its meaning.
    filled.m_nFilterFlags = 0x1C;
    filled.m_arrConditions[CExtGridCellHeaderFilter::CONTAINS] = "an";
    filled.m_arrTickedValues.InsertSortedUnique("A");
    filled.m_arrKnownValues.InsertSortedUnique("A");
    filled.m_arrKnownValues.InsertSortedUnique("B");
    CellsBytesBuilder filledForm = HeaderChainForm(0x40000008, 0, "Obst", nExtent);
    filledForm.U32(0).U32(0).U32(0x0E);
    for (int i = 0; i < 8; ++i)
        filledForm.Str(i == CExtGridCellHeaderFilter::CONTAINS ? "an" : "");
    // Each list is stored as its count and then its texts, the ticked values before the known
    // ones.
    filledForm.U32(1).Str("A").U32(2).Str("A").Str("B").U32(100);
    EXPECT_EQ(filledForm.b, HeaderStore(filled));
    CObject* pObject = nullptr;
    ASSERT_EQ(-1, CellsLoad(CellsObjectForm("CExtGridCellHeaderFilter", filledForm.b),
                            [&](CArchive& ar) { pObject = ar.ReadObject(RUNTIME_CLASS(CExtGridCell)); }));
    std::unique_ptr<CExtGridCell> pRead(static_cast<CExtGridCell*>(pObject));
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(filledForm.b, HeaderStore(*pRead));
    EXPECT_EQ(0, filled.CompareEx(*pRead, 0, 0));

    // Lists stored out of order and with repeats read back sorted and once each; the stored
    // width is ignored.
    CellsBytesBuilder unsorted = HeaderChainForm(0x40000008, 0, "", nExtent);
    unsorted.U32(0).U32(0).U32(0x0E);
    for (int i = 0; i < 8; ++i)
        unsorted.Str("");
    unsorted.U32(4).Str("C").Str("A").Str("C").Str("B").U32(3).Str("z").Str("y").Str("z").U32(55);
    CExtGridCellHeaderFilter sorted;
    // 120 is neither the stored 55 nor the starting 100, so finding it again shows that loading
    // left the width alone.
    sorted.m_nTextFieldWidth = 120;
    ASSERT_EQ(-1, CellsLoad(unsorted.b, [&](CArchive& ar) { sorted.Serialize(ar); }));
    // The size is asserted before the elements are read, so a list that came out too short ends
    // the test and is not indexed past its end. C, A, C, B leaves three texts.
    ASSERT_EQ(3, sorted.m_arrTickedValues.GetSize());
    EXPECT_STREQ("A", sorted.m_arrTickedValues[0]);
    EXPECT_STREQ("B", sorted.m_arrTickedValues[1]);
    EXPECT_STREQ("C", sorted.m_arrTickedValues[2]);
    ASSERT_EQ(2, sorted.m_arrKnownValues.GetSize());
    EXPECT_STREQ("y", sorted.m_arrKnownValues[0]);
    EXPECT_STREQ("z", sorted.m_arrKnownValues[1]);
    EXPECT_EQ(120, sorted.m_nTextFieldWidth);

    struct Damaged
    {
        const char* szWhat;
        CellBytes bytes;
        int nCause;
    };
    // Builds a stored filter up to the point where the two list counts follow, so each damaged
    // case adds only its own tail.
    auto prefix = [&](DWORD dwVersion) {
        CellsBytesBuilder b = HeaderChainForm(0x40000008, 0, "", nExtent);
        b.U32(dwVersion).U32(0).U32(0x0E);
        for (int i = 0; i < 8; ++i)
            b.Str("");
        return b;
    };
    // The counts are unsigned: 0xFFFFFFFF must be refused as too large and not pass as -1. An
    // unknown version is told apart from a bad count by its cause.
    const Damaged damaged[] = {
        {"version 1", prefix(1).U32(0).U32(0).U32(100).b, CArchiveException::badSchema},
        // Reading text after text would run off the end; the count is refused first.
        {"a ticked count beyond the bytes left", prefix(0).U32(0x7FFFFFFF).Str("A").U32(0).U32(100).b,
         CArchiveException::badIndex},
        {"a known count beyond the bytes left", prefix(0).U32(0).U32(0xFFFFFFFF).U32(100).b,
         CArchiveException::badIndex},
    };
    for (const Damaged& d : damaged)
    {
        CExtGridCellHeaderFilter cell;
        EXPECT_EQ(d.nCause, CellsLoad(d.bytes, [&](CArchive& ar) { cell.Serialize(ar); })) << d.szWhat;
        // A refused load must leave no ticked values behind, even where a text follows the bad
        // count.
        EXPECT_EQ(0, cell.m_arrTickedValues.GetSize()) << d.szWhat;
    }
}

namespace
{
// Joins the texts in list order, so a wrong order shows as well as a wrong text; an empty list
// gives an empty string.
std::string ListText(const CExtArray<CString>& list)
{
    std::string s;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        s += std::string(i ? "," : "") + (LPCSTR)list[i];
    return s;
}
} // namespace

TEST(GridCellHeaderFilter, AssignCopiesTheFilterOrResetsIt)
{
    using F = CExtGridCellHeaderFilter;
    F source;
    source.TextSet("Obst");
    source.m_arrConditions[F::BEGINS] = "B";
    source.m_arrConditions[F::NOT_ENDS] = "x";
    source.m_nFilterFlags = 0x0C;
    source.m_nTextFieldWidth = 77;
    // Lists filled out of order, as a caller may do with the plain array operations.
    for (const char* sz : {"C", "A", "B"})
    {
        CString str(sz);
        // Add appends without sorting, unlike InsertSortedUnique, so the source really holds C, A,
        // B.
        source.m_arrTickedValues.Add(str);
    }
    for (const char* sz : {"z", "y"})
    {
        CString str(sz);
        source.m_arrKnownValues.Add(str);
    }

    struct Case
    {
        const char* szWhat;
        bool bTargetListsKeptInOrder;
        const char* szTicked;
        const char* szKnown;
    };
    // Both cases copy the same source; only what was done to the target's lists before decides the
    // order of the result.
    const Case cases[] = {
        {"a new target copies the lists as they are", false, "C,A,B", "z,y"},
        {"a target whose lists are kept in order sorts the copies", true, "A,B,C", "y,z"},
    };
    for (const Case& c : cases)
    {
        F target;
        // The source has no EQUAL condition, so this text must be gone afterwards: empty
        // conditions are copied too.
        target.m_arrConditions[F::EQUAL] = "old";
        target.m_nFilterFlags = 0xE3; // the three upper bits are kept, the five lower copied
        if (c.bTargetListsKeptInOrder)
        {
            // The sorted insert is what makes the target's lists count as kept in order; the value
            // itself must not survive the copy.
            target.m_arrTickedValues.InsertSortedUnique("old");
            target.m_arrKnownValues.InsertSortedUnique("old");
        }
        target.Assign(source);
        CString strCaption;
        target.TextGet(strCaption);
        EXPECT_STREQ("Obst", strCaption) << c.szWhat;
        for (int i = 0; i < F::CONDITION_COUNT; ++i)
            EXPECT_STREQ(source.m_arrConditions[i], target.m_arrConditions[i]) << c.szWhat << " condition " << i;
        EXPECT_EQ(c.szTicked, ListText(target.m_arrTickedValues)) << c.szWhat;
        EXPECT_EQ(c.szKnown, ListText(target.m_arrKnownValues)) << c.szWhat;
        // The upper bits of 0xE3 are 0xE0, and the source brings 0x0C: together 0xEC.
        EXPECT_EQ(0xECu, target.m_nFilterFlags) << c.szWhat;
        EXPECT_EQ(77, target.m_nTextFieldWidth) << c.szWhat;
    }

    // From a plain header: the filter empties, every flag bit 0x01-0x10 set, width 100.
    CExtGridCellHeader plain;
    plain.TextSet("Name");
    F reset;
    // Filled from the source first, so that the reset has conditions, lists and a width of 77 to
    // clear.
    reset.Assign(source);
    reset.m_nFilterFlags = 0x40;
    reset.Assign(plain);
    CString strCaption;
    reset.TextGet(strCaption);
    EXPECT_STREQ("Name", strCaption);
    for (int i = 0; i < F::CONDITION_COUNT; ++i)
        EXPECT_TRUE(reset.m_arrConditions[i].IsEmpty()) << i;
    EXPECT_EQ(0, reset.m_arrTickedValues.GetSize());
    EXPECT_EQ(0, reset.m_arrKnownValues.GetSize());
    // The upper bit 0x40 stays and the five lower flags are set: 0x40 and 0x1F give 0x5F.
    EXPECT_EQ(0x5Fu, reset.m_nFilterFlags);
    EXPECT_EQ(100, reset.m_nTextFieldWidth);
}

TEST(GridCellHeaderFilter, CompareOrdersConditionsThenListsThenTheHeader)
{
    using F = CExtGridCellHeaderFilter;
    struct Side
    {
        const char* szCaption;
        const char* szContains;
        // An initializer_list only refers to its array. The arrays here live as long as the cases
        // table, so a Side must not be kept beyond it.
        std::initializer_list<const char*> ticked;
        std::initializer_list<const char*> known;
        BYTE nFlags;
        INT nWidth;
    };
    struct Case
    {
        const char* szWhat;
        Side a, b;
        int nSign;
    };
    // The count is compared before the texts: one ticked "z" sorts before "a", "b" although z
    // comes after a. Upper case sorts before lower case, so "B" comes before "a".
    const Case cases[] = {
        {"equal filters", {"H", "an", {"A"}, {"k"}, 0x1F, 100}, {"H", "an", {"A"}, {"k"}, 0x1F, 100}, 0},
        {"flags and width take no part", {"H", "", {}, {}, 0x00, 5}, {"H", "", {}, {}, 0x1F, 100}, 0},
        {"condition text decides first", {"H", "b", {}, {}, 0x1F, 100}, {"H", "a", {"A"}, {}, 0x1F, 100}, 1},
        {"fewer ticked values sort first", {"H", "", {"z"}, {}, 0x1F, 100}, {"H", "", {"a", "b"}, {}, 0x1F, 100}, -1},
        {"ticked values pairwise", {"H", "", {"a", "c"}, {}, 0x1F, 100}, {"H", "", {"a", "b"}, {}, 0x1F, 100}, 1},
        {"ticked before known", {"H", "", {"a"}, {"z"}, 0x1F, 100}, {"H", "", {"b"}, {"a"}, 0x1F, 100}, -1},
        {"fewer known values sort first", {"H", "", {}, {"z"}, 0x1F, 100}, {"H", "", {}, {"a", "b"}, 0x1F, 100}, -1},
        {"known values pairwise, case-sensitive", {"H", "", {}, {"B"}, 0x1F, 100}, {"H", "", {}, {"a"}, 0x1F, 100}, -1},
        {"the header's caption last", {"B", "", {}, {}, 0x1F, 100}, {"A", "", {}, {}, 0x1F, 100}, 1},
    };
    auto make = [](const Side& s) {
        auto p = std::make_unique<F>();
        p->TextSet(s.szCaption);
        p->m_arrConditions[F::CONTAINS] = s.szContains;
        for (const char* sz : s.ticked)
            p->m_arrTickedValues.InsertSortedUnique(sz);
        for (const char* sz : s.known)
            p->m_arrKnownValues.InsertSortedUnique(sz);
        p->m_nFilterFlags = s.nFlags;
        p->m_nTextFieldWidth = s.nWidth;
        return p;
    };
    for (const Case& c : cases)
    {
        const auto pA = make(c.a), pB = make(c.b);
        const int nAB = pA->CompareEx(*pB, 0, 0), nBA = pB->CompareEx(*pA, 0, 0);
        // Only the sign of the answer matters, so it is reduced to -1, 0 or 1 before comparing.
        EXPECT_EQ(c.nSign, (nAB > 0) - (nAB < 0)) << c.szWhat;
        // Swapping the sides must turn the sign around, or sorting by this comparison would depend
        // on the order in which cells meet.
        EXPECT_EQ(-c.nSign, (nBA > 0) - (nBA < 0)) << c.szWhat;
    }
}
