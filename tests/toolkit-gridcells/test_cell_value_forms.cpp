// Damaged stored forms of the variant cell's value: each ends in the archive's exception and
// leaves the cell with no value. (The stored forms of every value and text cell are one table in
// test_cell_stored_forms_table.cpp.)
#include "GridCellsTestSupport.h"

#include <CExtGridCellVariant.h>

#include <gtest/gtest.h>

namespace
{
void FormsSetR8(CExtGridCellVariant& cell, double d)
{
    VARIANT v;
    ::VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = d;
    cell.AssignVariant(&v);
}
} // namespace

// A value that cannot be read raises the archive's exception and leaves nothing behind: no
// value and the empty state.
TEST(GridCellValueForms, UnreadableValues)
{
    struct Case
    {
        const char* szWhat;
        CellBytes valueBytes;
        int nCause;
    };
    const Case cases[] = {
        {"a type no cell keeps (VT_FILETIME) with its data", CellsBytesBuilder().U16(64).U64(1).b,
         CArchiveException::badIndex},
        {"VT_R8 cut inside its data", CellsBytesBuilder().U16(5).Hex({0, 0, 0}).b, CArchiveException::endOfFile},
        {"a text count beyond the form", CellsBytesBuilder().U16(8).U32(40).U16(0x61).b, CArchiveException::badIndex},
        {"an odd text count", CellsBytesBuilder().U16(8).U32(3).Hex({1, 2, 3}).b, CArchiveException::badIndex},
    };
    for (const Case& c : cases)
    {
        CExtGridCellVariant cell;
        FormsSetR8(cell, 4.0);
        const CellBytes bytes = CellsExLayersForm(0x40000000, 0).Raw(c.valueBytes).b;
        EXPECT_EQ(c.nCause, CellsLoad(bytes, [&](CArchive& ar) { cell.Serialize(ar); })) << c.szWhat;
        EXPECT_EQ(VT_EMPTY, cell.vt) << c.szWhat;
        EXPECT_TRUE(cell.IsEmpty()) << c.szWhat;
    }
}
