// The cell hooks that ask the grid window first (value stepping, the in-place editor's creation
// and place, the list's smallest size and item spacing), the date text an editor gives back,
// the check-mark sizes the look answers, and the parts a look draws for a cell (header
// background, check marks, sort and focus arrows), on a real grid window and memory DCs.
#include "CellCanvas.h"

#include <CExtGridCellEx.h>
#include <ExtGridDataProvider.h>
#include <ExtCmdIcon.h>
#include <ExtGridDataProviderMemory.h>
#include <CExtGridWnd.h>
#include <ExtPaintManager.h>
#include <ExtPaintManagerHolder.h>
#include <ExtResourceManager.h>
#include <PaintManagerScope.h>
#include <TestPaths.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
void CellHooksEnsureApp()
{
    if (AfxGetApp() == nullptr)
        new CWinApp("GridCellHooksTests");
}

std::string CellHooksRectText(const RECT& rc)
{
    return "(" + std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + ","
           + std::to_string(rc.bottom) + ")";
}

// What the grid is asked, and how it answers.
class CellHooksGrid : public CExtGridWnd
{
public:
    // Value stepping: 0 not handled, 1 handled with true, 2 handled with false.
    int m_nStepAnswer = 0;
    std::vector<std::string> m_asked;
    HWND m_hEditorAnswer = nullptr;
    CWnd* m_pParentAsked = nullptr;
    CSize m_sizeMinAnswer{-1, -1}, m_sizeExtraAnswer{-1, -1};
    // The texts the grid was asked to start editing with; the grid opens no editor.
    std::vector<std::string> m_edits;
    bool EditCell(LONG nColNo, LONG nRowNo, INT, INT, bool, LPCSTR lpszInitialText) override
    {
        m_edits.push_back(std::to_string(nColNo) + "," + std::to_string(nRowNo) + " "
                          + (lpszInitialText != nullptr ? lpszInitialText : "(null)"));
        return false;
    }

    bool Step(const char* szName, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, bool& bResult)
    {
        m_asked.push_back(std::string(szName) + " " + std::to_string(nColNo) + "," + std::to_string(nRowNo) + ","
                          + std::to_string(nColType) + "," + std::to_string(nRowType));
        if (m_nStepAnswer == 0)
            return false;
        bResult = m_nStepAnswer == 1;
        return true;
    }

protected:
    bool OnGridCellQueryEnabledIncrement(CExtGridCell&, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                         bool& bResult) override
    {
        return Step("query+", nColNo, nRowNo, nColType, nRowType, bResult);
    }
    bool OnGridCellQueryEnabledDecrement(CExtGridCell&, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                         bool& bResult) override
    {
        return Step("query-", nColNo, nRowNo, nColType, nRowType, bResult);
    }
    bool OnGridCellValueIncrement(CExtGridCell&, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                  bool& bResult) override
    {
        return Step("step+", nColNo, nRowNo, nColType, nRowType, bResult);
    }
    bool OnGridCellValueDecrement(CExtGridCell&, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                  bool& bResult) override
    {
        return Step("step-", nColNo, nRowNo, nColType, nRowType, bResult);
    }
    void OnGridCellInplaceControlAdjustRect(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo,
                                            LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                            RECT& rcEditor) override
    {
        m_asked.push_back("adjust");
        CExtGridWnd::OnGridCellInplaceControlAdjustRect(cell, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo,
                                                        nRowNo, nColType, nRowType, rcEditor);
    }
    HWND OnGridCellInplaceControlCreate(CExtGridCell&, CWnd* pWndParent, LONG, LONG, LONG, LONG, INT, INT,
                                        const RECT&, const RECT&, const RECT&) override
    {
        m_asked.push_back("create");
        m_pParentAsked = pWndParent;
        return m_hEditorAnswer;
    }
    CSize OnGridCellPopupListBoxQueryMinSize(CExtGridCell&, CExtGridCellPopupTrack&, CExtPopupListBoxMenuWnd*) override
    {
        m_asked.push_back("min");
        return m_sizeMinAnswer;
    }
    CSize OnGridCellPopupListBoxQueryItemExtraSpace(CExtGridCell&, CExtGridCellPopupTrack&, LONG) override
    {
        m_asked.push_back("extra");
        return m_sizeExtraAnswer;
    }
};

class CellHooksHost : public CWnd
{
public:
    bool Open()
    {
        CellHooksEnsureApp();
        LPCTSTR strClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), ::GetSysColorBrush(COLOR_BTNFACE));
        return CreateEx(0, strClass, "CellHooksHost", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 420, 300,
                        nullptr, nullptr) != FALSE;
    }
    ~CellHooksHost() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
};

// A grid of 5 columns and 7 rows, 300 x 200, the focus on column 2, row 3.
struct CellHooksFixture
{
    bool Open()
    {
        if (!host.Open() || !grid.Create(&host, CRect(0, 0, 300, 200), 9, 0, WS_CHILD | WS_VISIBLE))
            return false;
        grid.ColumnCountSet(5, false);
        grid.RowCountSet(7, false);
        grid.FocusSet(POINT{2, 3}, false, false, false, false);
        return grid.FocusGet().x == 2 && grid.FocusGet().y == 3;
    }
    PaintManagerScope pm;
    CellHooksHost host;
    CellHooksGrid grid;
};


// A look that answers check-mark sizes by state and writes down what it is asked to draw; it
// draws nothing itself.
class CellHooksLook : public CExtPaintManager
{
public:
    // Check-box sizes by state (others 9 x 9); radio buttons are one pixel wider.
    std::map<int, SIZE> m_checkSizes = {{0, {12, 14}}, {1, {15, 11}}};
    std::vector<std::string> m_calls;
    bool m_bAnswerArea = true, m_bAnswerSortArrow = true;

    SIZE SizeOf(int nState) const
    {
        const auto it = m_checkSizes.find(nState);
        return it != m_checkSizes.end() ? it->second : SIZE{9, 9};
    }
    void GetCheckBoxSize(SIZE& size, CDC&, PAINTCHECKRADIODATA& data) override
    {
        m_calls.push_back("box size " + std::to_string(data.m_nState));
        size = SizeOf(data.m_nState);
    }
    void GetRadioButtonSize(SIZE& size, CDC&, PAINTCHECKRADIODATA& data) override
    {
        m_calls.push_back("radio size " + std::to_string(data.m_nState));
        size = SizeOf(data.m_nState);
        ++size.cx;
    }
    void PaintCheckBoxBox(CDC&, PAINTCHECKRADIODATA& data) override
    {
        m_calls.push_back("box " + std::to_string(data.m_nState) + " " + CellHooksRectText(data.m_rcBox));
    }
    void PaintRadioButtonBox(CDC&, PAINTCHECKRADIODATA& data) override
    {
        m_calls.push_back("radio " + std::to_string(data.m_nState) + " " + CellHooksRectText(data.m_rcBox));
    }
    bool PaintGridArea(CDC&, const RECT& rc, LONG nColNo, LONG nRowNo, INT nColSide, INT nRowSide, DWORD dwAreaFlags,
                       DWORD dwPaintFlags, CObject*, LPARAM) override
    {
        char sz[160];
        sprintf(sz, "area %s %ld,%ld,%d,%d %lx %lx", CellHooksRectText(rc).c_str(), nColNo, nRowNo, nColSide, nRowSide,
                dwAreaFlags, dwPaintFlags);
        m_calls.push_back(sz);
        return m_bAnswerArea;
    }
    bool PaintHeaderSortArrow(CDC&, const RECT& rc, bool bAscending) override
    {
        m_calls.push_back(std::string("sort ") + (bAscending ? "up " : "down ") + CellHooksRectText(rc));
        return m_bAnswerSortArrow;
    }
};

const RECT s_cellHooksNoRect = {0, 0, 0, 0};
} // namespace

// Value stepping asks the grid first; the grid's answer counts only when it handled the event,
// the base cell steps nothing by itself.
TEST(GridCellHooks, ValueSteppingAsksTheGridFirstTable)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    using Hook = bool (CExtGridCell::*)(CExtGridBaseWnd&, LONG, LONG, INT, INT);
    struct HookCase
    {
        const char* szName;
        Hook hook;
    };
    const HookCase hooks[] = {
        {"query+", &CExtGridCell::OnQueryEnabledIncrement},
        {"query-", &CExtGridCell::OnQueryEnabledDecrement},
        {"step+", &CExtGridCell::OnValueIncrement},
        {"step-", &CExtGridCell::OnValueDecrement},
    };
    struct AnswerCase
    {
        const char* szWhat;
        int nAnswer;
        bool bResult;
    };
    const AnswerCase answers[] = {
        {"the grid does not handle it", 0, false},
        {"the grid handles it with true", 1, true},
        {"the grid handles it with false", 2, false},
    };
    for (const HookCase& h : hooks)
        for (const AnswerCase& a : answers)
        {
            CExtGridCell cell;
            fx.grid.m_asked.clear();
            fx.grid.m_nStepAnswer = a.nAnswer;
            EXPECT_EQ(a.bResult, (cell.*h.hook)(fx.grid, 3, 4, -1, 1)) << h.szName << ": " << a.szWhat;
            EXPECT_EQ(std::vector<std::string>{std::string(h.szName) + " 3,4,-1,1"}, fx.grid.m_asked)
                << h.szName << ": " << a.szWhat;
        }
}

// The editor: a suppressed cell or one without in-place editing gets none, and the grid is not
// asked; otherwise the grid's window wins, else the cell makes its own edit in the given parent
// (the grid when none is given). Its rectangle: the grid keeps an editor of a data cell inside
// its data area and leaves an outer cell's alone; the cells that get no editor are not placed.
TEST(GridCellHooks, EditorCreationAndPlaceTable)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    CStatic other;
    ASSERT_TRUE(other.Create("other", WS_CHILD, CRect(0, 0, 10, 10), &fx.host, 77));
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle, dwStyleEx;
        bool bGridAnswers, bHostParent;
        std::vector<std::string> asked;
        int nResult; // 0 none, 1 the grid's window, 2 an edit of the cell's own
    };
    const Case cases[] = {
        {"suppressed value", 0, 0x100000, true, false, {}, 0},
        {"no in-place editing", 0x80000000, 0, true, false, {}, 0},
        {"the grid's editor", 0, 0, true, false, {"create"}, 1},
        {"the cell's own editor in the grid", 0, 0, false, false, {"create"}, 2},
        {"the cell's own editor in another parent", 0, 0, false, true, {"create"}, 2},
    };
    const RECT rcCell = {10, 10, 100, 30};
    for (const Case& c : cases)
    {
        CExtGridCell cell;
        cell.ModifyStyle(c.dwStyle, 0);
        cell.ModifyStyleEx(c.dwStyleEx, 0);
        fx.grid.m_asked.clear();
        fx.grid.m_pParentAsked = nullptr;
        fx.grid.m_hEditorAnswer = c.bGridAnswers ? other.GetSafeHwnd() : nullptr;
        CWnd* pParent = c.bHostParent ? static_cast<CWnd*>(&fx.host) : nullptr;
        const HWND hWnd = cell.OnInplaceControlCreate(pParent, fx.grid, 0, 0, 1, 1, 0, 0, rcCell, rcCell, rcCell);
        EXPECT_EQ(c.asked, fx.grid.m_asked) << c.szWhat;
        if (!c.asked.empty())
            EXPECT_EQ(c.bHostParent ? static_cast<CWnd*>(&fx.host) : static_cast<CWnd*>(&fx.grid),
                      fx.grid.m_pParentAsked)
                << c.szWhat;
        switch (c.nResult)
        {
        case 0:
            EXPECT_EQ(nullptr, hWnd) << c.szWhat;
            break;
        case 1:
            EXPECT_EQ(other.GetSafeHwnd(), hWnd) << c.szWhat;
            break;
        default:
        {
            ASSERT_NE(nullptr, hWnd) << c.szWhat;
            EXPECT_NE(other.GetSafeHwnd(), hWnd) << c.szWhat;
            EXPECT_EQ(c.bHostParent ? fx.host.GetSafeHwnd() : fx.grid.GetSafeHwnd(), ::GetParent(hWnd)) << c.szWhat;
            ::DestroyWindow(hWnd);
        }
        }
    }

    RECT rcData = {};
    fx.grid.QueryClientRect(rcData);
    ASSERT_GT(rcData.right, 200);
    struct PlaceCase
    {
        const char* szWhat;
        DWORD dwStyle, dwStyleEx;
        INT nColType;
        bool bAsked;
        RECT rcExpected;
    };
    const RECT rcWide = {200, 10, rcData.right + 80, 30};
    const PlaceCase places[] = {
        {"a data cell's editor ends at the data area", 0, 0, 0, true, {200, 10, rcData.right, 30}},
        {"an outer cell's editor keeps its rectangle", 0, 0, -1, true, rcWide},
        {"a suppressed cell is not placed", 0, 0x100000, 0, false, rcWide},
        {"a cell without in-place editing is not placed", 0x80000000, 0, 0, false, rcWide},
    };
    for (const PlaceCase& p : places)
    {
        CExtGridCell cell;
        cell.ModifyStyle(p.dwStyle, 0);
        cell.ModifyStyleEx(p.dwStyleEx, 0);
        fx.grid.m_asked.clear();
        RECT rc = rcWide;
        cell.OnInplaceControlAdjustRect(nullptr, fx.grid, 0, 0, 1, 1, p.nColType, 0, rc);
        EXPECT_EQ(p.bAsked, fx.grid.m_asked == std::vector<std::string>{"adjust"}) << p.szWhat;
        EXPECT_EQ(CellHooksRectText(p.rcExpected), CellHooksRectText(rc)) << p.szWhat;
    }
}

// A date from an editor becomes the cell's text in the cells' locale: the resource manager's
// language when it imposes one, else the user's.
TEST(GridCellHooks, DateTextInTheCellsLocaleTable)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    CExtResourceManager* pManager = g_ResourceManager.GetResourceManager();
    ASSERT_NE(nullptr, pManager);
    const bool bAllowedBefore = pManager->IsCustomLangAllowed();
    const WORD nLangBefore = pManager->GetLangIdDesired();
    const COleDateTime dt(2026, 12, 15, 14, 30, 5);
    struct Case
    {
        const char* szWhat;
        bool bImposed;
        WORD nLang;
        std::string strExpected;
    };
    const Case cases[] = {
        {"the user's locale", false, 0x0407, std::string(dt.Format(0, LOCALE_USER_DEFAULT))},
        {"German imposed", true, 0x0407, "15.12.2026 14:30:05"},
        {"English (United States) imposed", true, 0x0409, "12/15/2026 2:30:05 PM"},
    };
    for (const Case& c : cases)
    {
        pManager->AllowCustomLang(c.bImposed);
        pManager->SetLangIdDesired(c.nLang);
        struct TextCell : CExtGridCellEx
        {
            CString m_str;
            void TextSet(LPCSTR lpsz, bool) override { m_str = lpsz; }
        } text;
        text.OnInplaceControlDateTimeChanged(nullptr, fx.grid, 0, 0, 0, 0, dt, true);
        EXPECT_EQ(c.strExpected, std::string(text.m_str)) << c.szWhat;
    }
    pManager->AllowCustomLang(bAllowedBefore);
    pManager->SetLangIdDesired(nLangBefore);
}

// The list's smallest size and its items' spacing: the grid's answer when both its values are
// not negative, else 150 x 100 and 2 x 1.
TEST(GridCellHooks, ListSizesAskTheGridFirstTable)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    struct Case
    {
        CSize sizeAnswer, sizeMin, sizeExtra;
    };
    const Case cases[] = {
        {{-1, -1}, {150, 100}, {2, 1}},
        {{-1, 50}, {150, 100}, {2, 1}},
        {{40, -1}, {150, 100}, {2, 1}},
        {{0, 0}, {0, 0}, {0, 0}},
        {{200, 60}, {200, 60}, {200, 60}},
    };
    const RECT rc = {0, 0, 90, 22};
    for (const Case& c : cases)
    {
        CExtGridCell cell;
        CExtGridCellPopupTrack track(cell, fx.grid, 1, rc, rc, 0, 0, 0, 0, 0, 0);
        fx.grid.m_asked.clear();
        fx.grid.m_sizeMinAnswer = c.sizeAnswer;
        fx.grid.m_sizeExtraAnswer = c.sizeAnswer;
        EXPECT_EQ(c.sizeMin, cell.OnPopupListBoxQueryMinSize(track, nullptr)) << c.sizeAnswer.cx << "," << c.sizeAnswer.cy;
        EXPECT_EQ(c.sizeExtra, cell.OnPopupListBoxQueryItemExtraSpace(track, 0))
            << c.sizeAnswer.cx << "," << c.sizeAnswer.cy;
        EXPECT_EQ((std::vector<std::string>{"min", "extra"}), fx.grid.m_asked);
    }
}

// The check glyph of the check-list items is the larger of the look's checked and clear box in
// each direction, with or without a DC; the classic look's box is 13 x 13 at 96 DPI.
TEST(GridCellHooks, CheckGlyphIsTheLargerOfTwoStates)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    CClientDC dc(&fx.grid);
    ASSERT_EQ(96, ::GetDeviceCaps(dc.GetSafeHdc(), LOGPIXELSX));
    CExtGridCell cell;
    EXPECT_EQ(CSize(13, 13), cell.MeasureCheckGlyph(nullptr, &fx.grid));
    EXPECT_EQ(CSize(13, 13), cell.MeasureCheckGlyph(&dc, &fx.grid));

    auto* pLook = new CellHooksLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    EXPECT_EQ(CSize(15, 14), cell.MeasureCheckGlyph(nullptr, &fx.grid));
    EXPECT_EQ((std::vector<std::string>{"box size 1", "box size 0"}), pLook->m_calls);
    pLook->m_calls.clear();
    pLook->m_checkSizes = {{0, {20, 3}}, {1, {4, 18}}};
    EXPECT_EQ(CSize(20, 18), cell.MeasureCheckGlyph(&dc, &fx.grid));
    EXPECT_EQ((std::vector<std::string>{"box size 1", "box size 0"}), pLook->m_calls);
}

// The whole cell's size with a window counts the check mark at the look's size for the mark's
// state (a radio asks the radio size, an undefined one the box size), plus the text margins;
// without a window the mark is 13 x 13 whatever the look says.
TEST(GridCellHooks, MeasuredCheckMarkTable)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    auto* pLook = new CellHooksLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    CClientDC dc(&fx.grid);
    const char* pszSample = "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789;[]{}\\/=+-_*&^%$#@!~";
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), fx.grid.GetFont());
    RECT rcSample = {0, 0, 0, 0};
    ::DrawTextA(dc.GetSafeHdc(), pszSample, -1, &rcSample, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    const LONG cyText = rcSample.bottom + 4;
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle, dwStyleEx;
        bool bWindow;
        const char* szAsked;
        CSize sizeMark;
    };
    const Case cases[] = {
        {"clear box", 0x10000, 0, true, "box size 0", {12, 14}},
        {"checked box", 0x90000, 0, true, "box size 1", {15, 11}},
        {"checked box, read-only: disabled", 0x20090000, 0, true, "box size 10", {9, 9}},
        {"checked radio", 0xA0000, 0, true, "radio size 1", {16, 11}},
        {"undefined radio: an indeterminate box", 0xA0000, 0x8, true, "box size 2", {9, 9}},
        {"without a window", 0x90000, 0, false, nullptr, {13, 13}},
    };
    for (const Case& c : cases)
    {
        CExtGridCell cell;
        cell.ModifyStyle(c.dwStyle, 0);
        cell.ModifyStyleEx(c.dwStyleEx, 0);
        pLook->m_calls.clear();
        const CSize size = cell.MeasureCellSize(c.bWindow ? &fx.grid : nullptr, dc, 0, 0, 1, 1, 0, 0, 0);
        if (c.bWindow)
        {
            // The empty text is 0 wide; the margins add 2 + 2.
            EXPECT_EQ(CSize(c.sizeMark.cx + 4, std::max(cyText, c.sizeMark.cy)), size) << c.szWhat;
            EXPECT_EQ(std::vector<std::string>{c.szAsked}, pLook->m_calls) << c.szWhat;
        }
        else
        {
            EXPECT_EQ(c.sizeMark.cx, size.cx) << c.szWhat;
            EXPECT_TRUE(pLook->m_calls.empty()) << c.szWhat;
        }
    }
}

// Drawn by the look: the check mark of a cell in the state its style and the paint flags give
// (hovered with 0x1 and 0x2, disabled when read-only, a radio whose value is undefined as an
// indeterminate box), at the look's size in the check part's top-left corner.
TEST(GridCellHooks, ThemedCheckMarksTable)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    auto* pLook = new CellHooksLook;
    pLook->m_checkSizes = {};
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle, dwStyleEx, dwPaintFlags;
        const char* szDrawn;
    };
    // 9 x 9 marks (a radio 10 x 9): the block at content.left + 2, centred in 20 rows.
    const Case cases[] = {
        {"clear box", 0x10000, 0, 0, "box 0 (2,5,11,14)"},
        {"checked box", 0x90000, 0, 0, "box 1 (2,5,11,14)"},
        {"indeterminate box, hovered", 0x30000, 0, 0x3, "box 8 (2,5,11,14)"},
        {"hover column only is no hover", 0x90000, 0, 0x1, "box 1 (2,5,11,14)"},
        {"read-only, hovered", 0x20090000, 0, 0x3, "box 10 (2,5,11,14)"},
        {"checked radio, hovered", 0xA0000, 0, 0x3, "radio 7 (2,5,12,14)"},
        {"undefined radio", 0xA0000, 0x8, 0, "box 2 (2,5,11,14)"},
    };
    const RECT rcCell = {0, 0, 100, 20};
    for (const Case& c : cases)
    {
        CExtGridCell cell;
        cell.ModifyStyle(c.dwStyle, 0);
        cell.ModifyStyleEx(c.dwStyleEx, 0);
        pLook->m_calls.clear();
        CellCanvas canvas(100, 20);
        cell.Paint(fx.grid, canvas.dc(), 0, 0, 1, 1, 0, 0, rcCell, rcCell, s_cellHooksNoRect, 0x200, c.dwPaintFlags);
        std::vector<std::string> drawn;
        for (const std::string& s : pLook->m_calls)
            if (s.find(" size ") == std::string::npos)
                drawn.push_back(s);
        EXPECT_EQ(std::vector<std::string>{c.szDrawn}, drawn) << c.szWhat;
    }
}

// A header cell's background is offered to the look with its column, row, sides, area and
// paint flags (a corner cell without the hover bits) when the grid's scroll-item style asks for
// themed headers; the look's refusal leaves it to the raised face or the window.
TEST(GridCellHooks, HeaderBackgroundOfferedToTheLookTable)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    auto* pLook = new CellHooksLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    struct Case
    {
        const char* szWhat;
        bool bThemedHeaders, bLookAnswers;
        LONG nColNo, nRowNo;
        INT nColType, nRowType;
        DWORD dwAreaFlags, dwPaintFlags;
        const char* szAsked; // null: not asked
        bool bDone;
        COLORREF clrInside; // -1: white
    };
    const COLORREF face = fx.grid.GetColor(COLOR_BTNFACE);
    const COLORREF white = RGB(255, 255, 255);
    const Case cases[] = {
        {"top header", true, true, 3, 0, 0, -1, 0x101, 0x3, "area (10,5,60,25) 3,0,0,-1 101 3", true, white},
        {"left header", true, true, 0, 4, -1, 0, 0x104, 0x21, "area (10,5,60,25) 0,4,-1,0 104 21", true, white},
        {"corner: no hover bits", true, true, 0, 0, -1, -1, 0x105, 0x43, "area (10,5,60,25) 0,0,-1,-1 105 40", true,
         white},
        {"the look refuses: raised face", true, false, 3, 0, 0, -1, 0x101, 0x200,
         "area (10,5,60,25) 3,0,0,-1 101 200", true, face},
        {"the look refuses: the window paints", true, false, 3, 0, 0, -1, 0x101, 0, "area (10,5,60,25) 3,0,0,-1 101 0",
         false, white},
        {"plain output", true, true, 3, 0, 0, -1, 0x101, 0x1000, nullptr, false, white},
        {"a data cell", true, true, 3, 4, 0, 0, 0x200, 0, nullptr, false, white},
        {"headers not themed", false, true, 3, 0, 0, -1, 0x101, 0, nullptr, false, white},
    };
    const RECT rcCell = {10, 5, 60, 25};
    for (const Case& c : cases)
    {
        fx.grid.ModifyScrollItemStyleEx(c.bThemedHeaders ? 0x80000000 : 0, c.bThemedHeaders ? 0 : 0x80000000, false);
        pLook->m_bAnswerArea = c.bLookAnswers;
        pLook->m_calls.clear();
        CellCanvas canvas(80, 40);
        CExtGridCell cell;
        EXPECT_EQ(c.bDone, cell.PaintBackground(fx.grid, canvas.dc(), 0, 0, c.nColNo, c.nRowNo, c.nColType,
                                                c.nRowType, rcCell, rcCell, s_cellHooksNoRect, c.dwAreaFlags,
                                                c.dwPaintFlags))
            << c.szWhat;
        EXPECT_EQ(c.szAsked != nullptr ? std::vector<std::string>{c.szAsked} : std::vector<std::string>{},
                  pLook->m_calls)
            << c.szWhat;
        EXPECT_EQ(c.clrInside, canvas.At(30, 15)) << c.szWhat;
    }
}

// The sort arrow of a header cell: drawn by the glyphs in the arrow's part on the screen and in
// plain output, left out with paint flags 0x400, 0x800, 0x4000 or 0x200, for a data cell and for
// a header that asks for none; the look draws it when the grid's headers are themed and it
// answers, except in plain output. Ascending and descending differ.
TEST(GridCellHooks, SortArrowPixelsTable)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle, dwStyleEx;
        INT nRowType;
        DWORD dwAreaFlags, dwPaintFlags;
        bool bThemedHeaders;
        bool bInk;
        const char* szLook; // what the recording look was asked, or null for the classic look
    };
    // The sort part of a 100 x 20 top header: (86,3,100,17).
    const Case cases[] = {
        {"ascending on the screen", 0x100000, 0, -1, 0x101, 0, false, true, nullptr},
        {"plain output", 0x100000, 0, -1, 0x101, 0x1000, false, true, nullptr},
        {"plain output without sort arrows", 0x100000, 0, -1, 0x101, 0x1000 | 0x4000, false, false, nullptr},
        {"paint flag 0x4000 alone", 0x100000, 0, -1, 0x101, 0x4000, false, false, nullptr},
        {"plain output with colours 0x400", 0x100000, 0, -1, 0x101, 0x400, false, false, nullptr},
        {"plain output with colours 0x800", 0x100000, 0, -1, 0x101, 0x800, false, false, nullptr},
        {"raised face", 0x100000, 0, -1, 0x101, 0x200, false, false, nullptr},
        {"a data cell", 0x100000, 0, 0, 0x200, 0, false, false, nullptr},
        {"a header asking for none", 0x100000, 0x20, -1, 0x101, 0, false, false, nullptr},
        {"themed: the look draws it", 0x100000, 0, -1, 0x101, 0, true, false, "sort up (86,3,100,17)"},
        {"themed, descending", 0x300000, 0, -1, 0x101, 0, true, false, "sort down (86,3,100,17)"},
        {"themed, plain output: the glyphs", 0x100000, 0, -1, 0x101, 0x1000, true, true, ""},
    };
    const RECT rcCell = {0, 0, 100, 20};
    const RECT rcSort = {86, 3, 100, 17};
    for (const Case& c : cases)
    {
        PaintManagerScope scope;
        CellHooksLook* pLook = nullptr;
        if (c.szLook != nullptr)
        {
            pLook = new CellHooksLook;
            ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
        }
        fx.grid.ModifyScrollItemStyleEx(c.bThemedHeaders ? 0x80000000 : 0, c.bThemedHeaders ? 0 : 0x80000000, false);
        CellCanvas canvas(100, 20);
        CExtGridCell cell;
        cell.ModifyStyle(c.dwStyle, 0);
        cell.ModifyStyleEx(c.dwStyleEx, 0);
        cell.Paint(fx.grid, canvas.dc(), 0, 0, 1, 0, 0, c.nRowType, rcCell, rcCell, s_cellHooksNoRect, c.dwAreaFlags,
                   c.dwPaintFlags);
        canvas.SaveBmp("cell_hooks_sort_" + std::to_string(&c - cases) + ".bmp");
        const RECT rcInk = canvas.Inked();
        EXPECT_EQ(c.bInk, !::IsRectEmpty(&rcInk)) << c.szWhat;
        if (c.bInk)
        {
            RECT rcOut = {};
            ::UnionRect(&rcOut, &rcInk, &rcSort);
            EXPECT_TRUE(::EqualRect(&rcOut, &rcSort)) << c.szWhat << ": ink at " << CellHooksRectText(rcInk);
        }
        if (pLook != nullptr)
        {
            std::vector<std::string> sorts;
            for (const std::string& s : pLook->m_calls)
                if (s.rfind("sort", 0) == 0)
                    sorts.push_back(s);
            EXPECT_EQ(*c.szLook != '\0' ? std::vector<std::string>{c.szLook} : std::vector<std::string>{}, sorts)
                << c.szWhat;
        }
    }
    fx.grid.ModifyScrollItemStyleEx(0, 0x80000000, false);
    CellCanvas up(100, 20), down(100, 20);
    CExtGridCell cellUp, cellDown;
    cellUp.ModifyStyle(0x100000, 0);
    cellDown.ModifyStyle(0x300000, 0);
    cellUp.Paint(fx.grid, up.dc(), 0, 0, 1, 0, 0, -1, rcCell, rcCell, s_cellHooksNoRect, 0x101, 0);
    cellDown.Paint(fx.grid, down.dc(), 0, 0, 1, 0, 0, -1, rcCell, rcCell, s_cellHooksNoRect, 0x101, 0);
    EXPECT_FALSE(up.SameAs(down)) << "ascending and descending look alike";
}

// The focus arrow of a header cell: in the cell's text colour in the arrow's 12 pixels, only
// with style 0x8000 and only on the focus row (left and right headers) or focus column (top
// headers); style 0x800 keeps the room but draws nothing; plain output with 0x8000 has none.
TEST(GridCellHooks, FocusArrowPixelsTable)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    const COLORREF ink = RGB(200, 30, 60);
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle;
        LONG nColNo, nRowNo;
        INT nColType, nRowType;
        DWORD dwAreaFlags, dwPaintFlags;
        RECT rcArrow; // empty: no ink at all
    };
    const Case cases[] = {
        {"left header of the focus row", 0x8000, 0, 3, -1, 0, 0x104, 0, {88, 0, 100, 20}},
        {"left header of another row", 0x8000, 0, 4, -1, 0, 0x104, 0, {0, 0, 0, 0}},
        {"right header of the focus row", 0x8000, 0, 3, 1, 0, 0x108, 0, {0, 0, 12, 20}},
        {"top header of the focus column", 0x8000, 2, 0, 0, -1, 0x101, 0, {0, 0, 12, 20}},
        {"top header of another column", 0x8000, 1, 0, 0, -1, 0x101, 0, {0, 0, 0, 0}},
        {"style 0x800: room, no arrow", 0x800, 0, 3, -1, 0, 0x104, 0, {0, 0, 0, 0}},
        {"plain output without focus arrows", 0x8000, 0, 3, -1, 0, 0x104, 0x1000 | 0x8000, {0, 0, 0, 0}},
        {"plain output", 0x8000, 0, 3, -1, 0, 0x104, 0x1000, {88, 0, 100, 20}},
    };
    const RECT rcCell = {0, 0, 100, 20};
    for (const Case& c : cases)
    {
        CellCanvas canvas(100, 20);
        CExtGridCellEx cell;
        cell.ModifyStyle(c.dwStyle, 0);
        cell.TextColorSet(0, ink);
        cell.Paint(fx.grid, canvas.dc(), 0, 0, c.nColNo, c.nRowNo, c.nColType, c.nRowType, rcCell, rcCell,
                   s_cellHooksNoRect, c.dwAreaFlags, c.dwPaintFlags);
        canvas.SaveBmp("cell_hooks_focus_" + std::to_string(&c - cases) + ".bmp");
        const RECT rcInk = canvas.Inked();
        if (::IsRectEmpty(&c.rcArrow))
        {
            EXPECT_TRUE(::IsRectEmpty(&rcInk)) << c.szWhat << ": ink at " << CellHooksRectText(rcInk);
            continue;
        }
        EXPECT_GT(canvas.Count(ink), 4) << c.szWhat;
        EXPECT_EQ(canvas.Count(ink), 
                  [&] {
                      int n = 0;
                      for (int y = 0; y < 20; ++y)
                          for (int x = 0; x < 100; ++x)
                              n += canvas.At(x, y) != RGB(255, 255, 255);
                      return n;
                  }())
            << c.szWhat << ": other colours than the text colour";
        RECT rcOut = {};
        ::UnionRect(&rcOut, &rcInk, &c.rcArrow);
        EXPECT_TRUE(::EqualRect(&rcOut, &c.rcArrow)) << c.szWhat << ": ink at " << CellHooksRectText(rcInk);
    }
}

// A cell whose value is suppressed paints its background alone: none of its parts (check mark,
// buttons, sort and focus arrows, text) appear, while the same cell without suppression shows
// them.
TEST(GridCellHooks, ASuppressedCellPaintsOnlyItsBackground)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    const COLORREF back = RGB(240, 230, 140);
    const RECT rcCell = {0, 0, 160, 22};
    for (const bool bSuppressed : {true, false})
    {
        struct TextCell : CExtGridCellEx
        {
            void TextGet(CString& str) const override { str = "Inhalt"; }
        } cell;
        cell.ModifyStyle(0x90000 | 0xA000000 | 0x400000 | 0x100000 | 0x8000, 0);
        cell.ModifyStyleEx(bSuppressed ? 0x100000 : 0, 0x80);
        cell.BkColorSet(9, back);
        CellCanvas canvas(160, 22);
        EXPECT_TRUE(cell.PaintBackground(fx.grid, canvas.dc(), 0, 0, 0, 3, -1, 0, rcCell, rcCell, s_cellHooksNoRect,
                                         0x104, 0x400));
        cell.Paint(fx.grid, canvas.dc(), 0, 0, 0, 3, -1, 0, rcCell, rcCell, s_cellHooksNoRect, 0x104, 0x400);
        canvas.SaveBmp(bSuppressed ? "cell_hooks_suppressed.bmp" : "cell_hooks_not_suppressed.bmp");
        if (bSuppressed)
            EXPECT_EQ(160 * 22, canvas.Count(back));
        else
            EXPECT_LT(canvas.Count(back), 160 * 22 - 100) << "the parts are missing";
    }
}

namespace
{
// A cell that refuses any text holding an x.
class CellHooksRefusingCell : public CExtGridCell
{
    DECLARE_DYNCREATE(CellHooksRefusingCell)
public:
    explicit CellHooksRefusingCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCell(pDataProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    HRESULT CheckTextInput(LPCSTR lpszText) const override
    {
        return lpszText != nullptr && strchr(lpszText, 'x') == nullptr ? S_OK : E_INVALIDARG;
    }
};
IMPLEMENT_DYNCREATE(CellHooksRefusingCell, CExtGridCell)
} // namespace

// Typing on the focused cell: the character messages waiting in the thread's queue when the key
// arrives are taken from it, and those that are letters, digits (in the thread's code page) or
// among the 33 signs (space included) become the editor's first text; the others are dropped.
// Nothing left, or a focused cell that refuses the text, starts nothing.
TEST(GridCellHooks, TypedCharactersStartEditingTable)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    fx.grid.GetDataProvider().ColumnInsert(0, 5);
    fx.grid.GetDataProvider().RowInsert(0, 7);
    CExtGridCell* pRefusing = fx.grid.GetCell(3, 5, 0, 0, RUNTIME_CLASS(CellHooksRefusingCell));
    ASSERT_NE(nullptr, dynamic_cast<CellHooksRefusingCell*>(pRefusing));
    CString strRefused("ax");
    ASSERT_FALSE(pRefusing->IsInitialTextValid(strRefused));
    ASSERT_NE(nullptr, fx.grid.GetCell(2, 3, 0, 0, RUNTIME_CLASS(CExtGridCell)));
    const std::string strSigns = "~`!@#$%^&*()_-+={}[]:;\"'|\\<,>.?/ ";
    ASSERT_EQ(33u, strSigns.size());
    std::vector<UINT> signs;
    for (char ch : strSigns)
        signs.push_back((BYTE)ch);
    struct Case
    {
        const char* szWhat;
        LONG nFocusCol, nFocusRow;
        std::vector<UINT> chars;
        const char* szEdit; // null: the grid was not asked
    };
    const Case cases[] = {
        {"letters, a digit and a sign", 2, 3, {'a', '1', '#'}, "2,3 a1#"},
        {"control characters dropped", 2, 3, {'a', 0x07, '1', 0x1B, '#', 0x7F, 0x0D}, "2,3 a1#"},
        {"letters of the code page kept, other signs dropped", 2, 3, {0xE9, 0xA7, 0xC4, 0xB0, 0xAB}, "2,3 \xE9\xC4"},
        {"every sign of the set", 2, 3, signs, nullptr},
        {"nothing typed", 2, 3, {}, nullptr},
        {"only characters outside the set", 2, 3, {0x01, 0xA7, 0x7F}, nullptr},
        {"the focused cell refuses the text", 3, 5, {'a', 'x'}, nullptr},
        {"the focused cell takes it", 3, 5, {'a', 'y'}, "3,5 ay"},
    };
    const HWND hWnd = fx.grid.GetSafeHwnd();
    for (const Case& c : cases)
    {
        fx.grid.FocusSet(POINT{c.nFocusCol, c.nFocusRow}, false, false, false, false);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE))
        {
        }
        for (UINT ch : c.chars)
            ASSERT_TRUE(::PostMessageA(hWnd, WM_CHAR, ch, 1)) << c.szWhat;
        // A message posted after the characters stays in the queue.
        ASSERT_TRUE(::PostMessageA(hWnd, WM_NULL, 0, 0x5A5A));
        fx.grid.m_edits.clear();
        CExtGridCell cell;
        EXPECT_FALSE(cell.OnKey(fx.grid, true, 'A', 1, 0)) << c.szWhat << ": the grid opened no editor";
        std::vector<std::string> expected;
        if (&c == &cases[3])
            expected.push_back("2,3 " + strSigns);
        else if (c.szEdit != nullptr)
            expected.push_back(c.szEdit);
        EXPECT_EQ(expected, fx.grid.m_edits) << c.szWhat;
        EXPECT_FALSE(::PeekMessageA(&msg, hWnd, WM_CHAR, WM_CHAR, PM_NOREMOVE)) << c.szWhat << ": characters left";
        EXPECT_TRUE(::PeekMessageA(&msg, hWnd, WM_NULL, WM_NULL, PM_REMOVE) && msg.lParam == 0x5A5A) << c.szWhat;
    }
}

// A cell's icon and font are the provider's at the cell's indexes (a setter answers the index
// before it); an index outside the provider's lists gives none. The provider's font is the one
// the cell measures its text in.
TEST(GridCellHooks, ProviderFontAndIndexes)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    CExtGridDataProviderMemory provider;
    HFONT hBig = ::CreateFontA(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    ASSERT_NE(nullptr, hBig);
    ASSERT_EQ(0, provider.FontInsert(hBig, -1, false));
    CExtGridCell cell(&provider);
    EXPECT_EQ(nullptr, cell.FontGet());
    EXPECT_EQ(-1, cell.FontIndexSet(0));
    EXPECT_EQ(0, cell.FontIndexGet());
    EXPECT_EQ(hBig, cell.FontGet());
    bool bMustDelete = true;
    EXPECT_EQ(hBig, cell.QueryFont(fx.grid, 0, 0, 0, 0, 0, 0, 0x200, bMustDelete, 0));
    EXPECT_FALSE(bMustDelete);
    EXPECT_EQ(0, cell.FontIndexSet(1));
    EXPECT_EQ(nullptr, cell.FontGet()) << "past the provider's list";
    EXPECT_EQ(-1, cell.IconIndexSet(3));
    EXPECT_EQ(3, cell.IconIndexGet());
    EXPECT_EQ(nullptr, cell.IconGet()) << "the provider keeps no icons";
    CExtGridCell orphan;
    orphan.FontIndexSet(0);
    EXPECT_EQ(nullptr, orphan.FontGet()) << "no provider";

    // The text's size in the provider's font, measured by the platform.
    struct TextCell : CExtGridCell
    {
        using CExtGridCell::CExtGridCell;
        void TextGet(CString& str) const override { str = "Wolke"; }
    } text(&provider);
    text.ModifyStyleEx(0, 0x80);
    text.FontIndexSet(0);
    CClientDC dc(&fx.grid);
    HGDIOBJ hOld = ::SelectObject(dc.GetSafeHdc(), hBig);
    RECT rc = {0, 0, 0, 0};
    ::DrawTextA(dc.GetSafeHdc(), "Wolke", -1, &rc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc.GetSafeHdc(), hOld);
    ASSERT_GE(rc.bottom, 40);
    const RECT rcNone = {0, 0, 0, 0};
    const CSize size = text.MeasureTextSize(fx.grid, dc, 0, 0, 0, 0, 0, 0, rcNone, rcNone, rcNone, 0x200);
    EXPECT_EQ(rc.right, size.cx);
    EXPECT_EQ(rc.bottom, size.cy) << "the sample string in the same font is as high";
    EXPECT_EQ(::GetCurrentObject(dc.GetSafeHdc(), OBJ_FONT), hOld) << "the DC's font is put back";
    EXPECT_NE(0u, ::GetObjectType(hBig)) << "the provider's font is not deleted";
}

// Measuring for a window: a grid object without a window handle measures as no window (the
// check mark 13 x 13), a created one with the look's size and its text margins.
TEST(GridCellHooks, MeasureForAWindowOnlyWithItsHandle)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    auto* pLook = new CellHooksLook;
    ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(pLook));
    CellHooksGrid unmade;
    CClientDC dc(&fx.grid);
    CExtGridCell cell;
    cell.ModifyStyle(0x10000, 0);
    EXPECT_EQ(13, cell.MeasureSizeForWindowDC(&unmade, dc, 0).cx);
    EXPECT_EQ(12 + 4, cell.MeasureSizeForWindowDC(&fx.grid, dc, 0).cx);
    EXPECT_EQ(13, cell.MeasureSizeForWindowDC(nullptr, dc, 0).cx);
    // Plain output (0x1000) counts no buttons, with or without a window.
    CExtGridCell buttons;
    buttons.ModifyStyle(0x2000000, 0);
    EXPECT_EQ(::GetSystemMetrics(SM_CXVSCROLL), buttons.MeasureSizeForWindowDC(nullptr, dc, 0).cx);
    EXPECT_EQ(0, buttons.MeasureSizeForWindowDC(nullptr, dc, 0x1000).cx);
    EXPECT_EQ(4, buttons.MeasureSizeForWindowDC(&fx.grid, dc, 0x1000).cx) << "the text margins alone";
}

// A header's sort arrow that would begin left of the cell's icon is not drawn: with the icon at
// the right end (style 0x200) the arrow's part lies before it; with the icon at the left (0x100)
// the arrow shows at the right end.
TEST(GridCellHooks, ASortArrowLeftOfTheIconIsNotDrawn)
{
    CellHooksFixture fx;
    ASSERT_TRUE(fx.Open());
    fx.grid.ModifyScrollItemStyleEx(0, 0x80000000, false);
    const COLORREF ink = RGB(20, 160, 220);
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBmp = ::CreateCompatibleBitmap(hScreen, 8, 8);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBmp);
    HBRUSH hBrush = ::CreateSolidBrush(ink);
    const RECT rcAll = {0, 0, 8, 8};
    ::FillRect(hMem, &rcAll, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    CExtCmdIcon icon;
    icon.AssignFromHBITMAP(hBmp);
    ::DeleteObject(hBmp);
    CExtGridDataProviderMemory provider;
    ASSERT_EQ(0, provider.IconInsert(&icon));
    struct Case
    {
        const char* szWhat;
        DWORD dwPlace;
        RECT rcIcon;  // where the icon's colour lies
        bool bArrow;  // other ink than the icon's
    };
    // Icon block 8 x 8 at content.left + 2, centred: at the left (2,6,10,14); at the right end
    // (92,6,100,14), the sort part then (78,3,92,17) before it.
    const Case cases[] = {
        {"icon at the left: the arrow at the right end", 0x100, {2, 6, 10, 14}, true},
        {"icon at the right end: no arrow", 0x200, {92, 6, 100, 14}, false},
    };
    const RECT rcCell = {0, 0, 100, 20};
    for (const Case& c : cases)
    {
        CExtGridCell cell(&provider);
        cell.ModifyStyle(0x100000 | c.dwPlace, 0);
        cell.IconIndexSet(0);
        ASSERT_EQ(CSize(8, 8), cell.IconSizeGet());
        CellCanvas canvas(100, 20);
        cell.Paint(fx.grid, canvas.dc(), 0, 0, 1, 0, 0, -1, rcCell, rcCell, s_cellHooksNoRect, 0x101, 0);
        canvas.SaveBmp("cell_hooks_sort_icon_" + std::to_string(&c - cases) + ".bmp");
        EXPECT_EQ(64, canvas.Count(ink)) << c.szWhat;
        EXPECT_EQ(ink, canvas.At(c.rcIcon.left, c.rcIcon.top)) << c.szWhat;
        EXPECT_EQ(ink, canvas.At(c.rcIcon.right - 1, c.rcIcon.bottom - 1)) << c.szWhat;
        int nOther = 0;
        RECT rcOther = {0, 0, 0, 0};
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 100; ++x)
            {
                const COLORREF clr = canvas.At(x, y);
                if (clr == ink || clr == RGB(255, 255, 255))
                    continue;
                ++nOther;
                const RECT rcPixel = {x, y, x + 1, y + 1};
                ::UnionRect(&rcOther, &rcOther, &rcPixel);
            }
        EXPECT_EQ(c.bArrow, nOther > 0) << c.szWhat << ": other ink at " << CellHooksRectText(rcOther);
        if (c.bArrow)
            EXPECT_GE(rcOther.left, 86) << c.szWhat;
    }
}
