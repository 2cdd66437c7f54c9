// The password and masked string cells: the password's order (length first), its painting (one
// mask character per character of the text) and its editor (password input); the masked cell's
// copying of its input description.
#include "CellCanvas.h"
#include "GridCellsTestSupport.h"

#include <CExtGridBaseWnd.h>
#include <CExtGridCellPassword.h>
#include <CExtGridCellStringMasked.h>
#include <PaintManagerScope.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
class PasswordHost : public CWnd
{
public:
    bool Open()
    {
        if (AfxGetApp() == nullptr)
            new CWinApp("GridCellPasswordTests");
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "PasswordHost", WS_POPUP | WS_VISIBLE, 40, 40, 320, 200, nullptr, nullptr) !=
               FALSE;
    }
    ~PasswordHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

struct PasswordFixture
{
    bool Open() { return host.Open() && grid.Create(&host, CRect(0, 0, 300, 150), 9, 0, WS_CHILD | WS_VISIBLE); }
    PaintManagerScope pm;
    PasswordHost host;
    CExtGridBaseWnd grid;
};

const RECT s_noRect = {0, 0, 0, 0};
} // namespace

TEST(GridCellPassword, OrderTable)
{
    struct Case
    {
        const char* szLeft;
        const char* szRight;
        int nExpected;
    };
    const Case cases[] = {
        {"b", "aa", -1}, {"aa", "b", 1}, {"ab", "ac", -1}, {"ac", "ab", 1}, {"", "a", -1},
    };
    for (const Case& c : cases)
    {
        CExtGridCellPassword left, right;
        left.TextSet(c.szLeft);
        right.TextSet(c.szRight);
        EXPECT_EQ(c.nExpected, left.CompareEx(right, 0, 0)) << c.szLeft << " / " << c.szRight;
    }
    // Against a plain string cell a password compares equal.
    CExtGridCellPassword password;
    password.TextSet("a");
    CExtGridCellString plain;
    plain.TextSet("zzz");
    EXPECT_EQ(0, password.CompareEx(plain, 0, 0));
}

// One "*" per character, drawn as the platform draws that row of stars in the same place.
TEST(GridCellPassword, PaintsOneMaskCharacterPerCharacter)
{
    PasswordFixture fx;
    ASSERT_TRUE(fx.Open());
    const COLORREF ink = RGB(0, 0, 200);
    const RECT rcText = {2, 0, 198, 24};
    struct Case
    {
        const char* szText;
        const char* szStars; // what must show, null for nothing
    };
    const Case cases[] = {{"abcdefghij", "**********"}, {"x", "*"}, {"", nullptr}};
    for (const Case& c : cases)
    {
        CExtGridCellPassword cell;
        cell.TextSet(c.szText);
        cell.TextColorSet(0, ink);
        CellCanvas canvas(200, 24), expected(200, 24);
        ::SetBkMode(canvas.dc().GetSafeHdc(), TRANSPARENT);
        cell.PaintText(rcText, fx.grid, canvas.dc(), 0, 0, 0, 0, 0, 0, rcText, rcText, s_noRect, 0x200, 0);
        canvas.SaveBmp(std::string("cell_password_") + std::to_string(&c - cases) + ".bmp");
        if (c.szStars == nullptr)
        {
            EXPECT_EQ(-1, canvas.SpanOf(ink).first) << "an empty text paints nothing";
            continue;
        }
        ::SetBkMode(expected.dc().GetSafeHdc(), TRANSPARENT);
        ::SetTextColor(expected.dc().GetSafeHdc(), ink);
        RECT rc = rcText;
        ::DrawTextA(expected.dc().GetSafeHdc(), c.szStars, -1, &rc, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
        EXPECT_GE(canvas.SpanOf(ink).first, 0) << c.szText;
        EXPECT_TRUE(canvas.SameAs(expected)) << c.szText;
    }
}

// The in-place editor of a password cell hides what is typed behind the cell's mask character.
TEST(GridCellPassword, EditorTakesPasswordInput)
{
    PasswordFixture fx;
    ASSERT_TRUE(fx.Open());
    CExtGridCellPassword cell;
    cell.TextSet("geheim");
    const RECT rc = {0, 0, 120, 22};
    HWND hEditor = cell.OnInplaceControlCreate(&fx.grid, fx.grid, 0, 0, 0, 0, 0, 0, rc, rc, rc);
    ASSERT_NE(nullptr, hEditor);
    EXPECT_EQ('*', (char)::SendMessageA(hEditor, EM_GETPASSWORDCHAR, 0, 0));
    char sz[32] = {};
    ::GetWindowTextA(hEditor, sz, sizeof sz);
    EXPECT_STREQ("geheim", sz) << "the editor still holds the text itself";
    ::DestroyWindow(hEditor);
}

TEST(GridCellMasked, CopiesItsInputDescription)
{
    CExtGridCellStringMasked source;
    source.TextSet("AB-12");
    source.SetFlagBit0(true);
    source.SetFlagBit1(false);
    source.SetPromptChar('#');
    source.SetMask("@@-##");
    source.GetRules().RemoveAt(2);
    CExtGridCellStringMasked copy;
    copy.Assign(source);
    CString s;
    copy.TextGet(s);
    EXPECT_STREQ("AB-12", s);
    EXPECT_TRUE(copy.GetFlagBit0());
    EXPECT_FALSE(copy.GetFlagBit1());
    EXPECT_TRUE(copy.GetFlagBit2());
    EXPECT_EQ('#', copy.GetPromptChar());
    EXPECT_STREQ("@@-##", copy.GetMask());
    ASSERT_EQ(2, copy.GetRules().GetSize());
    EXPECT_EQ('#', copy.GetRules()[0].m_cMask);
    EXPECT_EQ('@', copy.GetRules()[1].m_cMask);
    // From a cell of another class only the text changes.
    CExtGridCellString plain;
    plain.TextSet("xy");
    copy.Assign(plain);
    copy.TextGet(s);
    EXPECT_STREQ("xy", s);
    EXPECT_STREQ("@@-##", copy.GetMask());
    CString strSign("?"), strEmpty;
    EXPECT_TRUE(copy.IsInitialTextValid(strSign));
    EXPECT_FALSE(copy.IsInitialTextValid(strEmpty));
}

// A clone made on an allocator is a masked cell in the allocator's memory that keeps the text and
// the whole input description (mask, prompt, the three option bits, the rules as they were left)
// and stores the source's bytes; it goes back through the same allocator. An allocator without
// memory gives no clone.
TEST(GridCellMasked, CloneOnAnAllocatorKeepsMaskAndText)
{
    CExtGridCellStringMasked source;
    source.TextSet("AB-12");
    source.SetFlagBit0(false);
    source.SetFlagBit1(true);
    source.SetFlagBit2(false);
    source.SetPromptChar('~');
    source.SetMask("@@-##");
    source.GetRules().RemoveAt(2);
    CCellsCountingMalloc malloc;
    CExtGridCell* pClone = source.Clone(&malloc);
    ASSERT_NE(nullptr, pClone);
    EXPECT_EQ(1, malloc.m_nLive);
    EXPECT_EQ(1, malloc.DidAlloc(dynamic_cast<void*>(pClone))) << "the clone lives in the allocator's block";
    EXPECT_EQ(sizeof(CExtGridCellStringMasked), malloc.m_nLastSize);
    auto* pMasked = dynamic_cast<CExtGridCellStringMasked*>(pClone);
    ASSERT_NE(nullptr, pMasked);
    EXPECT_EQ(RUNTIME_CLASS(CExtGridCellStringMasked), pClone->GetRuntimeClass());
    CString s;
    pMasked->TextGet(s);
    EXPECT_STREQ("AB-12", s);
    EXPECT_STREQ("@@-##", pMasked->GetMask());
    EXPECT_EQ('~', pMasked->GetPromptChar());
    EXPECT_FALSE(pMasked->GetFlagBit0());
    EXPECT_TRUE(pMasked->GetFlagBit1());
    EXPECT_FALSE(pMasked->GetFlagBit2());
    ASSERT_EQ(2, pMasked->GetRules().GetSize());
    EXPECT_EQ('#', pMasked->GetRules()[0].m_cMask);
    EXPECT_EQ('@', pMasked->GetRules()[1].m_cMask);
    EXPECT_EQ(CellsStore([&](CArchive& ar) { source.Serialize(ar); }),
              CellsStore([&](CArchive& ar) { pClone->Serialize(ar); }));
    // The source's own description is its own: changing the clone leaves it alone.
    pMasked->SetMask("##");
    EXPECT_STREQ("@@-##", source.GetMask());
    CExtGridCell::DestroyAndFree(pClone, &malloc);
    EXPECT_EQ(0, malloc.m_nLive);
    EXPECT_EQ(1, malloc.m_nAllocs);

    class EmptyMalloc : public CCellsCountingMalloc
    {
    public:
        void* STDMETHODCALLTYPE Alloc(SIZE_T) override { return nullptr; }
    } empty;
    EXPECT_EQ(nullptr, source.Clone(&empty));
}
