// CExtGridCellEx and the layer templates: stored forms byte by byte, the property operations,
// comparison by font first, copies from cells of other classes, clones onto allocators and the
// font a cell asks for.
#include <CExtGridCell.h>
#include <CExtGridCellEx.h>
#include <ExtBitmap.h>
#include <ExtGridCellLayers.h>

#include "GridCellsTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The pointer is the address of a static int, so it is not null and stays the same for the whole
// run. The tests only compare it. No provider object lies behind it, so a cell given this pointer
// must not be made to call through it.
CExtGridDataProvider* CellExTestProvider()
{
    static int s_cellExProviderTag;
    return reinterpret_cast<CExtGridDataProvider*>(&s_cellExProviderTag);
}

// The stored form of a new base cell (five words).
CellsBytesBuilder& CellExNewBase(CellsBytesBuilder& b)
{
    return b.U32(0x40000000).U32(0x80).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0);
}

// Builds the bytes by hand rather than from a cell, so a change of the stored form shows up as a
// difference. The sizes add up to 20 for the base, 1 for the empty tip, 4 + 80 for the colours, 3
// + 10 + 1 for the font, 8 for the span, 4 for the limit and 1 for the cursor, which makes 132.
CellBytes CellExNewForm()
{
    CellsBytesBuilder b;
    CellExNewBase(b).U8(0).U32(10);
    // Ten text and background pairs, each colour at none (-1).
    for (int i = 0; i < 20; ++i)
        b.U32(0xFFFFFFFF);
    // Height, width and weight each begin with a flag byte. Here 1 means unset and no value
    // follows; a set attribute stores 0 and then its four bytes.
    b.Hex({1, 1, 1});
    // Italic, underline, strikeout, character set and quality are words, with 0xFFFF for unset.
    // That keeps a stored 0 (false) apart from no setting at all.
    for (int i = 0; i < 5; ++i)
        b.U16(0xFFFF);
    // In order: no face name, a span of 1 x 1, no text limit (-1) and no cursor.
    b.U8(1).U32(1).U32(1).U32(0xFFFFFFFF).U8(0);
    return b.b;
}

// A monochrome cursor of known planes: AND plane all set but a 4 x 4 block at (8, 8), XOR
// plane clear but a line at row 3.
struct CellExCursorPlanes
{
    // A monochrome row of 32 pixels takes 4 bytes, so each plane is 128 bytes. The AND plane comes
    // first and the XOR plane starts at offset 128.
    BYTE bits[2 * 32 * 4];
    CellExCursorPlanes()
    {
        memset(bits, 0xFF, 32 * 4);
        memset(bits + 32 * 4, 0x00, 32 * 4);
        for (int y = 8; y < 12; ++y)
            bits[y * 4 + 1] = 0x0F; // x 8..11 clear in the AND plane
        // Row 3 of the XOR plane starts at 128 + 3 * 4 = 140.
        memset(bits + 32 * 4 + 3 * 4, 0xFF, 4);
    }
    // The hot spot (5, 7) has two different coordinates, so a load or copy that swaps x and y is
    // noticed.
    HCURSOR Make() const { return ::CreateCursor(::GetModuleHandleA(nullptr), 5, 7, 32, 32, bits, bits + 32 * 4); }
    // The mask in the bitmap archive form: both planes as one 32 x 64 monochrome bitmap.
    CellBytes MaskForm() const
    {
        // One bitmap of double height can be made straight from the array because the planes lie
        // one behind the other. This is also how Windows lays out the mask of a monochrome cursor,
        // with AND above XOR.
        HBITMAP hMask = ::CreateBitmap(32, 64, 1, 1, bits);
        CExtBitmap bmp;
        // This has to be an EXPECT: a fatal ASSERT returns without a value and does not compile in
        // a function that returns bytes.
        EXPECT_TRUE(bmp.AssignFromHBITMAP(hMask));
        ::DeleteObject(hMask);
        return CellsStore([&](CArchive& ar) { bmp.SerializeBitmap(ar); });
    }
};

// Gives nearly every property a value other than its default. CellExFilledForm spells out the same
// values as bytes, so the two functions must be changed together. The cursor is left to the
// caller.
void CellExFill(CExtGridCellEx& cell)
{
    cell.ModifyStyle(0x3, 0);
    cell.TipTextSet("Hinweis");
    for (int i = 0; i < 10; ++i)
    {
        // Each slot gets its own colour, so entries stored in the wrong order or with text and
        // background exchanged change the bytes.
        cell.TextColorSet(i, 0x00A0B000 + i);
        cell.BkColorSet(i, 0x00C0D000 + i);
    }
    cell.FontHeightSet(-13);
    cell.FontWidthSet(7);
    cell.FontWeightSet(700);
    cell.FontItalicSet(true);
    // Set to false on purpose: it must be stored as 0, not as the 0xFFFF of an unset attribute.
    cell.FontUnderlineSet(false);
    cell.FontStrikeOutSet(true);
    cell.FontCharSetSet(204);
    cell.FontQualitySet(5);
    cell.FontFaceNameSet("Tahoma");
    cell.JoinSet(CSize(3, 2));
    cell.TextLimitSet(40);
}

// The stored form of CellExFill's cell, up to the cursor.
CellsBytesBuilder CellExFilledForm()
{
    CellsBytesBuilder b;
    b.U32(0x40000003).U32(0x80).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U32(0).Str("Hinweis").U32(10);
    for (int i = 0; i < 10; ++i)
        b.U32(0x00A0B000 + i).U32(0x00C0D000 + i);
    // A flag byte of 0 announces a value. The height -13 is stored as its 32-bit pattern
    // 0xFFFFFFF3.
    b.U8(0).U32((DWORD)-13).U8(0).U32(7).U8(0).U32(700);
    b.U16(1).U16(0).U16(1).U16(204).U16(5);
    b.U8(0).Str("Tahoma");
    b.U32(3).U32(2).U32(40);
    return b;
}
} // namespace

TEST(GridCellEx, NewCellStoredForm)
{
    CExtGridCellEx cell;
    const CellBytes bytes = CellsStore([&](CArchive& ar) { cell.Serialize(ar); });
    EXPECT_EQ(132u, bytes.size());
    EXPECT_EQ(CellExNewForm(), bytes);
}

TEST(GridCellEx, FilledCellStoresTheHandAssembledFormAndReadsBackToIt)
{
    const CellExCursorPlanes planes;
    CExtGridCellEx cell;
    CellExFill(cell);
    cell.CursorSet(planes.Make());
    ASSERT_NE(nullptr, cell.CursorGet());

    CellsBytesBuilder expected = CellExFilledForm();
    // The cursor comes last: a byte 1 for present, a byte 0x04, the hot spot as x then y, and the
    // mask bitmap.
    expected.U8(1).U8(0x04).U32(5).U32(7).Raw(planes.MaskForm());
    const CellBytes bytes = CellsStore([&](CArchive& ar) { cell.Serialize(ar); });
    EXPECT_EQ(expected.b, bytes);

    // The loading cell has a provider beforehand, so the check below shows that reading leaves the
    // provider alone.
    CExtGridCellEx loaded(CellExTestProvider());
    EXPECT_EQ(-1, CellsLoad(bytes, [&](CArchive& ar) { loaded.Serialize(ar); }));
    EXPECT_EQ(CellExTestProvider(), loaded.DataProviderGet());
    EXPECT_STREQ("Hinweis", loaded.TipTextGet());
    EXPECT_EQ(0x00A0B009u, loaded.TextColorGet(9));
    EXPECT_EQ(0x00C0D000u, loaded.BkColorGet(0));
    // These start at 0, unlike the expected values, so a getter that answers true without writing
    // is caught.
    LONG nWeight = 0;
    BYTE nCharSet = 0;
    CString strFace;
    EXPECT_TRUE(loaded.FontWeightGet(nWeight));
    EXPECT_EQ(700, nWeight);
    EXPECT_TRUE(loaded.FontCharSetGet(nCharSet));
    EXPECT_EQ(204, nCharSet);
    EXPECT_TRUE(loaded.FontFaceNameGet(strFace));
    EXPECT_STREQ("Tahoma", strFace);
    EXPECT_EQ(CSize(3, 2), loaded.JoinGet());
    EXPECT_EQ(40, loaded.TextLimitGet());
    ASSERT_NE(nullptr, loaded.CursorGet());
    ICONINFO ii = {};
    ASSERT_TRUE(::GetIconInfo(loaded.CursorGet(), &ii));
    EXPECT_EQ(5u, ii.xHotspot);
    EXPECT_EQ(7u, ii.yHotspot);
    // GetIconInfo creates bitmaps that the caller must delete. A monochrome cursor has no colour
    // bitmap, hence the null tests.
    if (ii.hbmColor)
        ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask)
        ::DeleteObject(ii.hbmMask);
    // Saving the loaded cell again covers the properties not checked one by one above.
    EXPECT_EQ(bytes, CellsStore([&](CArchive& ar) { loaded.Serialize(ar); }));
}

// A colour block longer than ten entries is read whole and its surplus dropped; a shorter one
// leaves the rest at none. What follows the block must still be read in its place.
TEST(GridCellEx, ColourCountsOtherThanTen)
{
    struct Case
    {
        DWORD nCount;
        COLORREF clrText9;
    };
    // With 12 entries, entry 9 of the text colours is 9 * 0x101 = 0x909 and entries 10 and 11 are
    // dropped. With 3 or 0 entries, slot 9 has to read as none.
    const Case cases[] = {{12, 0x00000909}, {3, (COLORREF)-1}, {0, (COLORREF)-1}};
    for (const Case& c : cases)
    {
        CellsBytesBuilder b;
        CellExNewBase(b).U8(0).U32(c.nCount);
        for (DWORD i = 0; i < c.nCount; ++i)
            b.U32(0x0000 + i * 0x101).U32(0x10000 + i);
        // The values behind the colours are recognisable: height 99 here, then span 4 x 5 and
        // limit 12. A reader that consumed too few or too many colours would find other numbers in
        // their place.
        b.U8(0).U32(99).Hex({1, 1});
        for (int i = 0; i < 5; ++i)
            b.U16(0xFFFF);
        b.U8(1).U32(4).U32(5).U32(12).U8(0);
        CExtGridCellEx cell;
        // A colour set before the load shows that slots the block does not reach are reset. With 3
        // entries slot 5 must end at -1, not at 0x123456.
        cell.BkColorSet(5, 0x123456);
        ASSERT_EQ(-1, CellsLoad(b.b, [&](CArchive& ar) { cell.Serialize(ar); })) << c.nCount;
        EXPECT_EQ(c.clrText9, cell.TextColorGet(9)) << c.nCount;
        EXPECT_EQ(c.nCount > 5 ? 0x10005u : (COLORREF)-1, cell.BkColorGet(5)) << c.nCount;
        LONG nHeight = 0;
        EXPECT_TRUE(cell.FontHeightGet(nHeight));
        EXPECT_EQ(99, nHeight);
        EXPECT_EQ(CSize(4, 5), cell.JoinGet()) << c.nCount;
        EXPECT_EQ(12, cell.TextLimitGet()) << c.nCount;
    }
}

// A tip text or face name stored with a zero inside ends there, as every copy of it (which
// goes through the texts' C form) would: the loaded cell and its clones save the same bytes.
TEST(GridCellEx, StoredTextsEndAtAZero)
{
    CellsBytesBuilder b;
    // The length byte 4 counts all the characters, including the zero and the "c" behind it, so
    // the reader must consume them all before it cuts the text to "ab".
    CellExNewBase(b).Hex({4, 'a', 'b', 0, 'c'}).U32(10);
    for (int i = 0; i < 20; ++i)
        b.U32(0xFFFFFFFF);
    b.Hex({1, 1, 1});
    for (int i = 0; i < 5; ++i)
        b.U16(0xFFFF);
    b.U8(0).Hex({3, 'X', 0, 'Y'}).U32(1).U32(1).U32(0xFFFFFFFF).U8(0);
    CExtGridCellEx cell;
    ASSERT_EQ(-1, CellsLoad(b.b, [&](CArchive& ar) { cell.Serialize(ar); }));
    EXPECT_STREQ("ab", cell.TipTextGet());
    CString strFace;
    EXPECT_TRUE(cell.FontFaceNameGet(strFace));
    // The length is checked because a comparison of C strings stops at the zero and would also
    // pass for an uncut "X", zero, "Y".
    EXPECT_EQ(1, strFace.GetLength());
    CExtGridCellEx expected;
    expected.TipTextSet("ab");
    expected.FontFaceNameSet("X");
    const CellBytes form = CellsStore([&](CArchive& ar) { expected.Serialize(ar); });
    EXPECT_EQ(form, CellsStore([&](CArchive& ar) { cell.Serialize(ar); }));
    std::unique_ptr<CExtGridCell> pClone(cell.Clone());
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(form, CellsStore([&](CArchive& ar) { pClone->Serialize(ar); }));
}

TEST(GridCellEx, PropertyOperationsAtTheirEdges)
{
    CExtGridCellEx cell;
    // Styles: a bit named in both masks ends up set; masks 0 change nothing.
    EXPECT_EQ(0x40000000u, cell.ModifyStyle(0x30, 0x30));
    // ModifyStyle answers the style before the change, so the new style has to be read separately.
    // The bits to add come first, and the removal is applied before the addition.
    EXPECT_EQ(0x40000030u, cell.GetStyle());
    EXPECT_EQ(0x40000030u, cell.ModifyStyle(0, 0));
    EXPECT_EQ(0x40000030u, cell.GetStyle());
    // Colour indexes above 9 (unsigned) answer -1 and store nothing.
    const INT badIndexes[] = {10, -1, 0x7FFFFFFF};
    // As an unsigned number -1 is far above 9, so one upper bound rejects it too. An answer of -1
    // alone could also mean that the former colour was none; the stored form compared below proves
    // that nothing was written.
    for (INT n : badIndexes)
    {
        EXPECT_EQ((COLORREF)-1, cell.TextColorSet(n, RGB(1, 2, 3))) << n;
        EXPECT_EQ((COLORREF)-1, cell.BkColorSet(n, RGB(1, 2, 3))) << n;
        EXPECT_EQ((COLORREF)-1, cell.TextColorGet(n)) << n;
    }
    // A valid index answers the former colour: none at first, then RGB(9, 9, 9) on the second
    // call, which also puts the slot back to none.
    EXPECT_EQ((COLORREF)-1, cell.TextColorSet(9, RGB(9, 9, 9)));
    EXPECT_EQ(RGB(9, 9, 9), cell.TextColorSet(9, (COLORREF)-1));
    // Takes the two style bits out again, so that the cell can equal a new one byte for byte.
    cell.ModifyStyle(0, 0x30);
    EXPECT_EQ(CellExNewForm(), CellsStore([&](CArchive& ar) { cell.Serialize(ar); }));
    // Booleans keep 0 or 1, byte attributes their low byte; Reset makes them unset again.
    cell.FontUnderlineSet(true);
    // The cast cuts 0x1FF to 0xFF before the call. 0xFF is a real value and must not be taken for
    // the unset state, which is 0xFFFF in the stored form.
    cell.FontQualitySet((BYTE)0x1FF);
    bool bUnderline = false;
    BYTE nQuality = 0;
    EXPECT_TRUE(cell.FontUnderlineGet(bUnderline));
    EXPECT_TRUE(bUnderline);
    EXPECT_TRUE(cell.FontQualityGet(nQuality));
    EXPECT_EQ(0xFF, nQuality);
    cell.FontUnderlineReset();
    cell.FontQualityReset();
    // A getter answers false for an unset attribute; this is how callers tell unset from false or
    // 0.
    EXPECT_FALSE(cell.FontUnderlineGet(bUnderline));
    EXPECT_FALSE(cell.FontQualityGet(nQuality));
    // A null tip text is the empty text, never null.
    cell.TipTextSet(nullptr);
    ASSERT_NE(nullptr, cell.TipTextGet());
    EXPECT_STREQ("", cell.TipTextGet());
    // The base cell keeps none of it.
    CExtGridCell plain;
    EXPECT_EQ(nullptr, plain.TipTextGet());
    EXPECT_EQ(CSize(1, 1), plain.JoinSet(CSize(4, 4)));
    EXPECT_EQ(CSize(1, 1), plain.JoinGet());
    INT nExtent = 5;
    EXPECT_FALSE(plain.ExtentGet(nExtent));
    LONGLONG nParam = 5;
    EXPECT_FALSE(plain.ParamGet(nParam));
    // The parameter is set to 0 even though the call answers false.
    EXPECT_EQ(0, nParam);
}

// Comparison: the font first, then the value, then the colours; spans, tips and limits are
// not compared; with style mask 0 the styles are not either.
TEST(GridCellEx, ComparisonRules)
{
    // The lambdas capture nothing, so they convert to plain function pointers and each row can
    // prepare its own two cells.
    struct Case
    {
        const char* what;
        void (*fnLeft)(CExtGridCellEx&);
        void (*fnRight)(CExtGridCellEx&);
        DWORD dwStyleMask, dwStyleExMask;
        int nExpected;
    };
    // In the first row the colours alone would put the left cell first (0 before 0x00FFFFFF), so
    // the answer 1 can only come from the font. In the second, the unset colour -1 sorts before 7.
    // Character set 255 against 1 would give -1 if the byte were signed. In the last row the left
    // cell loses the 0x80 that a new cell carries and so counts as non-empty.
    const Case cases[] = {
        {"weight 700 against none, whatever styles, colours and spans",
         [](CExtGridCellEx& c) {
             c.FontWeightSet(700);
             c.BkColorSet(0, 0);
             c.ModifyStyle(0, 0x40000000);
         },
         [](CExtGridCellEx& c) {
             c.BkColorSet(0, 0x00FFFFFF);
             c.ModifyStyle(0xB0000);
             c.JoinSet(CSize(9, 9));
         },
         0xFFFFFFFF, 0xFFFFFFFF, 1},
        {"weight set to 0 ties with none; then the colours decide", [](CExtGridCellEx& c) { c.FontWeightSet(0); },
         [](CExtGridCellEx& c) { c.BkColorSet(3, 7); }, 0, 0, -1},
        {"italic false before true", [](CExtGridCellEx& c) { c.FontItalicSet(false); },
         [](CExtGridCellEx& c) { c.FontItalicSet(true); }, 0, 0, -1},
        {"character set as an unsigned byte", [](CExtGridCellEx& c) { c.FontCharSetSet(255); },
         [](CExtGridCellEx& c) { c.FontCharSetSet(1); }, 0, 0, 1},
        {"face names by the multibyte comparison", [](CExtGridCellEx& c) { c.FontFaceNameSet("Arial"); },
         [](CExtGridCellEx& c) { c.FontFaceNameSet("arial"); }, 0, 0, -1},
        {"styles differ only under the extended mask, style mask 0",
         [](CExtGridCellEx& c) { c.ModifyStyleEx(0, 0x80); }, [](CExtGridCellEx&) {}, 0, 0x80, 0},
        {"spans, tips and limits are not compared",
         [](CExtGridCellEx& c) {
             c.JoinSet(CSize(5, 5));
             c.TipTextSet("x");
             c.TextLimitSet(3);
         },
         [](CExtGridCellEx&) {}, 0xFFFFFFFF, 0xFFFFFFFF, 0},
        {"empty after non-empty under the sort's masks", [](CExtGridCellEx& c) { c.ModifyStyleEx(0, 0x80); },
         [](CExtGridCellEx&) {}, 0xB0000, 0x80, -1},
    };
    for (const Case& c : cases)
    {
        // Both cells start new for each row, so only what the row sets can differ.
        CExtGridCellEx left, right;
        c.fnLeft(left);
        c.fnRight(right);
        EXPECT_EQ(c.nExpected, left.Compare(6, right, c.dwStyleMask, c.dwStyleExMask, 0)) << c.what;
        // With the sides exchanged the answer must change its sign and a tie must stay 0, as a
        // sort needs of its comparison.
        EXPECT_EQ(-c.nExpected, right.Compare(6, left, c.dwStyleMask, c.dwStyleExMask, 0)) << c.what;
    }
}

TEST(GridCellEx, AssignFromAPlainCellClearsEveryLayer)
{
    const CellExCursorPlanes planes;
    CExtGridCellEx cell;
    CellExFill(cell);
    cell.CursorSet(planes.Make());
    // The plain cell has none of the layers. Assign therefore finds no tip, font, colour, span,
    // limit or cursor in it and must put each back to its default instead of keeping the old one.
    CExtGridCell plain;
    plain.ModifyStyle(0x7, 0);
    plain.AuxDataSet(0x55);
    cell.Assign(plain);
    EXPECT_EQ(0x40000007u, cell.GetStyle());
    EXPECT_EQ(0x55u, cell.AuxDataGet());
    EXPECT_STREQ("", cell.TipTextGet());
    EXPECT_EQ(CSize(1, 1), cell.JoinGet());
    EXPECT_EQ(-1, cell.TextLimitGet());
    EXPECT_EQ(nullptr, cell.CursorGet());
    // A new cell given the same style and auxiliary value is the reference. Comparing stored forms
    // also covers the colours and font attributes that are not looked at singly.
    CExtGridCellEx fresh;
    fresh.ModifyStyle(0x7, 0);
    fresh.AuxDataSet(0x55);
    EXPECT_EQ(CellsStore([&](CArchive& ar) { fresh.Serialize(ar); }),
              CellsStore([&](CArchive& ar) { cell.Serialize(ar); }));
}

TEST(GridCellEx, CopiedCursorOutlivesItsSource)
{
    const CellExCursorPlanes planes;
    // Held by pointer so that the source can be destroyed in the middle of the test, while its
    // copy lives on.
    std::unique_ptr<CExtGridCellEx> source(new CExtGridCellEx);
    source->CursorSet(planes.Make());
    const HCURSOR hSource = source->CursorGet();
    CExtGridCellEx copy;
    copy.Assign(*source);
    ASSERT_NE(nullptr, copy.CursorGet());
    // Two cells sharing one handle would leave the copy with a dead cursor once the source
    // destroys it, so the copy needs a handle of its own.
    EXPECT_NE(hSource, copy.CursorGet());
    source.reset();
    ICONINFO ii = {};
    ASSERT_TRUE(::GetIconInfo(copy.CursorGet(), &ii));
    EXPECT_EQ(5u, ii.xHotspot);
    EXPECT_EQ(7u, ii.yHotspot);
    if (ii.hbmColor)
        ::DeleteObject(ii.hbmColor);
    if (ii.hbmMask)
        ::DeleteObject(ii.hbmMask);
}

namespace
{
// A cell whose construction can be made to fail.
class CCellExThrowingCell : public CExtGridCellEx
{
public:
    explicit CCellExThrowingCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCellEx(pProvider)
    {
        // The throw comes after the base cell is complete, so C++ destroys that base first and the
        // memory is given back after it.
        if (s_bThrow)
            AfxThrowNotSupportedException();
    }
    // Overridden so that a clone is built as this class and runs its constructor; the inherited
    // Clone would not reach the throw.
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    static bool s_bThrow;
};
bool CCellExThrowingCell::s_bThrow = false;
} // namespace

TEST(GridCellEx, ClonesWithAndWithoutAllocator)
{
    CExtGridCellEx cell(CellExTestProvider());
    CellExFill(cell);
    const CellBytes form = CellsStore([&](CArchive& ar) { cell.Serialize(ar); });

    // A clone without an allocator lives on the ordinary heap, can be deleted as usual and starts
    // with no provider. The clone on an allocator below keeps the provider of its source.
    std::unique_ptr<CExtGridCell> heap(cell.Clone(nullptr));
    ASSERT_NE(nullptr, heap);
    EXPECT_EQ(RUNTIME_CLASS(CExtGridCellEx), heap->GetRuntimeClass());
    EXPECT_EQ(nullptr, heap->DataProviderGet());
    EXPECT_EQ(form, CellsStore([&](CArchive& ar) { heap->Serialize(ar); }));

    CCellsCountingMalloc alloc;
    CExtGridCell* pOnAlloc = cell.Clone(&alloc);
    ASSERT_NE(nullptr, pOnAlloc);
    EXPECT_EQ(1, alloc.m_nAllocs);
    // DidAlloc answers 1 only for a pointer the allocator handed out, so the cell must start
    // exactly at the beginning of its block.
    EXPECT_EQ(1, alloc.DidAlloc(pOnAlloc));
    EXPECT_GE(alloc.m_nLastSize, sizeof(CExtGridCellEx));
    EXPECT_EQ(CellExTestProvider(), pOnAlloc->DataProviderGet());
    EXPECT_EQ(form, CellsStore([&](CArchive& ar) { pOnAlloc->Serialize(ar); }));
    // A cell on an allocator must end here and not through delete, which would pass the block to
    // the wrong heap.
    CExtGridCell::DestroyAndFree(pOnAlloc, &alloc);
    EXPECT_EQ(0, alloc.m_nLive);

    // A constructor that throws gives the memory back and the exception travels on.
    CCellExThrowingCell thrower;
    // Set only after the thrower itself is built, because its own constructor reads the same flag.
    CCellExThrowingCell::s_bThrow = true;
    bool bThrown = false;
    try
    {
        thrower.Clone(&alloc);
    }
    catch (CException* e)
    {
        bThrown = true;
        e->Delete();
    }
    // The flag is static, so it must be cleared before another cell of this class is constructed.
    CCellExThrowingCell::s_bThrow = false;
    EXPECT_TRUE(bThrown);
    // One allocation for the first clone and one for the failed one. None live shows that the
    // second block was freed although no cell came of it.
    EXPECT_EQ(2, alloc.m_nAllocs);
    EXPECT_EQ(0, alloc.m_nLive);
}

namespace
{
// A source that answers the minimum and current extents but not the maximum.
class CCellExTwoExtents : public CExtGridCell
{
public:
    bool ExtentAccess(INT* pValue, bool bGet, INT nType) override
    {
        // The type is -1 for the minimum, 0 for the current and 1 for the maximum extent. Only the
        // maximum is refused.
        if (nType > 0)
            return false;
        if (bGet)
            *pValue = nType < 0 ? 1 : 2;
        return true;
    }
};
} // namespace

TEST(GridCellEx, ExtentLayerKeepsItsExtentsUnlessTheSourceAnswersAllThree)
{
    CExtGCE<CExtGridCell> cell;
    INT n = 0;
    EXPECT_TRUE(cell.ExtentGet(n));
    EXPECT_EQ(::GetSystemMetrics(SM_CYHSCROLL) + 1, n);
    EXPECT_TRUE(cell.ExtentGet(n, 1));
    EXPECT_EQ(0x7FFF, n);
    cell.ExtentSet(3, -1);
    cell.ExtentSet(50);
    cell.ExtentSet(400, 1);
    cell.ExtraSpaceSet(6, true);
    // The source offers 1 and 2 but no maximum. Taking what it answers would leave 1, 2 and 400, a
    // mixture of two cells, so the cell must keep 3, 50 and 400.
    cell.Assign(CCellExTwoExtents());
    const INT expectedKept[3] = {3, 50, 400};
    for (INT nType = -1; nType <= 1; ++nType)
    {
        EXPECT_TRUE(cell.ExtentGet(n, nType));
        // Adding 1 maps the types -1 to 1 onto the array indexes 0 to 2.
        EXPECT_EQ(expectedKept[nType + 1], n) << nType;
    }
    EXPECT_EQ(6, cell.ExtraSpaceGet(true));

    CExtGCE<CExtGridCell> source;
    source.ExtentSet(7, -1);
    source.ExtentSet(8);
    source.ExtentSet(9, 1);
    source.ExtraSpaceSet(2, false);
    cell.Assign(source);
    const INT expectedCopied[3] = {7, 8, 9};
    for (INT nType = -1; nType <= 1; ++nType)
    {
        EXPECT_TRUE(cell.ExtentGet(n, nType));
        EXPECT_EQ(expectedCopied[nType + 1], n) << nType;
    }
    // The source did not set this side, so its 0 replaces the 6 kept until now; a copy takes over
    // both sides.
    EXPECT_EQ(0, cell.ExtraSpaceGet(true));
    EXPECT_EQ(2, cell.ExtraSpaceGet(false));
}

// The font a cell asks for: nothing set gives the base's answer; any attribute set gives a new
// font over the window's font whose character set is the cell's or DEFAULT_CHARSET.
TEST(GridCellEx, QueryFontOverTheWindowFont)
{
    // The window is a popup without WS_VISIBLE, so it does not show. It exists only to carry a
    // font.
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hWnd);
    LOGFONTA lfWnd = {};
    lfWnd.lfHeight = -20;
    lfWnd.lfWeight = 400;
    // A character set other than DEFAULT_CHARSET, so that the cases below can tell whether it was
    // wrongly taken over from the window.
    lfWnd.lfCharSet = RUSSIAN_CHARSET;
    lstrcpyA(lfWnd.lfFaceName, "Tahoma");
    HFONT hWndFont = ::CreateFontIndirectA(&lfWnd);
    ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)hWndFont, FALSE);
    CWnd wnd;
    wnd.Attach(hWnd);

    CExtGridCellEx cell;
    // Starts as the opposite of the expected answer, here and in the loop below, so that a call
    // that does not write it fails the test.
    bool bMustDelete = true;
    EXPECT_EQ(nullptr, cell.QueryFont(wnd, 0, 0, 0, 0, 0, 0, 0, bMustDelete));
    EXPECT_FALSE(bMustDelete);

    struct Case
    {
        const char* what;
        void (*fnSet)(CExtGridCellEx&);
        LONG lfHeight, lfWeight;
        BYTE lfItalic, lfCharSet;
    };
    const Case cases[] = {
        {"only italic", [](CExtGridCellEx& c) { c.FontItalicSet(true); }, -20, 400, 1, DEFAULT_CHARSET},
        {"weight and character set",
         [](CExtGridCellEx& c) {
             c.FontWeightSet(700);
             c.FontCharSetSet(GREEK_CHARSET);
         },
         -20, 700, 0, GREEK_CHARSET},
        {"height", [](CExtGridCellEx& c) { c.FontHeightSet(-9); }, -9, 400, 0, DEFAULT_CHARSET},
    };
    for (const Case& c : cases)
    {
        CExtGridCellEx styled;
        c.fnSet(styled);
        bMustDelete = false;
        HFONT hFont = styled.QueryFont(wnd, 0, 0, 0, 0, 0, 0, 0, bMustDelete);
        ASSERT_NE(nullptr, hFont) << c.what;
        EXPECT_TRUE(bMustDelete) << c.what;
        LOGFONTA lf = {};
        // GetObject gives the font as it was requested, not the one the system picked for drawing,
        // so the values can be compared exactly.
        ASSERT_NE(0, ::GetObjectA(hFont, sizeof lf, &lf)) << c.what;
        EXPECT_EQ(c.lfHeight, lf.lfHeight) << c.what;
        EXPECT_EQ(c.lfWeight, lf.lfWeight) << c.what;
        EXPECT_EQ(c.lfItalic, lf.lfItalic) << c.what;
        EXPECT_EQ(c.lfCharSet, lf.lfCharSet) << c.what;
        EXPECT_STREQ("Tahoma", lf.lfFaceName) << c.what;
        ::DeleteObject(hFont);
    }
    // The CWnd must let go of the handle first, as its destructor would destroy the window. The
    // font goes last because the window uses it until it is destroyed.
    wnd.Detach();
    ::DestroyWindow(hWnd);
    ::DeleteObject(hWndFont);
}

// Spans compare by columns first, then by rows, as signed numbers (covered cells keep negative
// offsets back to their range's origin).
TEST(GridCellEx, JoinCompareTable)
{
    struct Case
    {
        CSize a, b;
        int nExpected;
    };
    // 2 x 1 comes after 1 x 5 because the columns decide before the rows are looked at. The pairs
    // with -1 and -2 would come out as 1 if the numbers were compared as unsigned.
    const Case cases[] = {
        {CSize(2, 1), CSize(1, 5), 1},   {CSize(1, 5), CSize(2, 1), -1}, {CSize(1, 2), CSize(1, 3), -1},
        {CSize(3, 3), CSize(3, 3), 0},   {CSize(-1, 0), CSize(1, 1), -1}, {CSize(1, -2), CSize(1, 1), -1},
    };
    for (const Case& c : cases)
    {
        CExtGridCellEx a, b;
        a.JoinSet(c.a);
        b.JoinSet(c.b);
        EXPECT_EQ(c.nExpected, a.JoinCompare(b)) << c.a.cx << "," << c.a.cy << " / " << c.b.cx << "," << c.b.cy;
    }
}
