// How the grid's non-text in-place editors set themselves up from the cell: the run-time class
// each one answers, the font it takes (the cell's, kept as its own copy, else the grid's), and
// the hot-key editor's colours and read-only state. Each editor is made over a cell of a real
// grid window and looked at before it is closed.
#include "GridTestWindows.h"

#include <CExtGridCell.h>
#include <CExtGridInplaceEdit.h>
#include <CExtGridInplaceEditors.h>
#include <CExtGridInplaceTextEditors.h>
#include <CExtGridWnd.h>
#include <PaintManagerScope.h>
#include <ScreenCapture.h>
#include <TestPaths.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
enum class SetupKind
{
    DateTime,
    Duration,
    LatLong,
    HotKey,
    Address,
    Slider
};

const char* SetupKindName(SetupKind kind)
{
    switch (kind)
    {
    case SetupKind::DateTime: return "date-time";
    case SetupKind::Duration: return "duration";
    case SetupKind::LatLong: return "lat/long";
    case SetupKind::HotKey: return "hot key";
    case SetupKind::Address: return "address";
    case SetupKind::Slider: return "slider";
    }
    return "?";
}
} // namespace

// A cell that may hand out a font of its own (made anew for each question, to be deleted by the
// caller) and may call itself read-only in its look query.
class CSetupTestCell : public CExtGridCell
{
    DECLARE_DYNCREATE(CSetupTestCell)
public:
    explicit CSetupTestCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }

    static bool s_bOwnFont;
    static bool s_bReadOnlyLook;
    COLORREF m_clrText = COLORREF(-1), m_clrBack = COLORREF(-1);

    COLORREF TextColorSet(INT nIndex, COLORREF clr) override
    {
        const COLORREF clrOld = TextColorGet(nIndex);
        if (nIndex == 0)
            m_clrText = clr;
        return clrOld;
    }
    COLORREF TextColorGet(INT nIndex) const override { return nIndex == 0 ? m_clrText : COLORREF(-1); }
    COLORREF BkColorSet(INT nIndex, COLORREF clr) override
    {
        const COLORREF clrOld = BkColorGet(nIndex);
        if (nIndex == 0)
            m_clrBack = clr;
        return clrOld;
    }
    COLORREF BkColorGet(INT nIndex) const override { return nIndex == 0 ? m_clrBack : COLORREF(-1); }
    static int s_nFontsMade;

    HFONT QueryFont(CWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                    INT nRowType, DWORD dwAreaFlags, bool& bMustDelete, DWORD dwHelperPaintFlags = 0) const override
    {
        if (!s_bOwnFont)
            return CExtGridCell::QueryFont(wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                           dwAreaFlags, bMustDelete, dwHelperPaintFlags);
        LOGFONTA lf = {};
        lf.lfHeight = -19;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "Courier New");
        ++s_nFontsMade;
        bMustDelete = true;
        return ::CreateFontIndirectA(&lf);
    }
    void OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, bool& bReadOnly, bool& bPassword,
                                         COLORREF& clrBack, COLORREF& clrText) override
    {
        CExtGridCell::OnInplaceControlQueryAppearance(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, bReadOnly,
                                                      bPassword, clrBack, clrText);
        if (s_bReadOnlyLook)
            bReadOnly = true;
    }
    // The text layout the cell answers; UINT(-1): the cell's own.
    static UINT s_nLayout;
    UINT QueryDrawTextFlags(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                            INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags, bool bHorz = true,
                            bool bVert = true, bool bOther = true) const override
    {
        if (s_nLayout != UINT(-1))
            return s_nLayout;
        return CExtGridCell::QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                dwAreaFlags, dwHelperPaintFlags, bHorz, bVert, bOther);
    }
};
IMPLEMENT_DYNCREATE(CSetupTestCell, CExtGridCell)
bool CSetupTestCell::s_bOwnFont = false;
bool CSetupTestCell::s_bReadOnlyLook = false;
UINT CSetupTestCell::s_nLayout = UINT(-1);
int CSetupTestCell::s_nFontsMade = 0;

namespace
{
struct SetupFixture
{
    PaintManagerScope pm;
    gridtest::Host host;
    CExtGridWnd grid;
    HFONT m_hGridFont = nullptr;

    SetupFixture()
    {
        CSetupTestCell::s_bOwnFont = false;
        CSetupTestCell::s_bReadOnlyLook = false;
        CSetupTestCell::s_nFontsMade = 0;
        CSetupTestCell::s_nLayout = UINT(-1);
    }
    ~SetupFixture()
    {
        CSetupTestCell::s_bOwnFont = false;
        CSetupTestCell::s_bReadOnlyLook = false;
        CSetupTestCell::s_nLayout = UINT(-1);
        if (grid.m_hWnd != nullptr)
            grid.DestroyWindow();
        if (m_hGridFont != nullptr)
            ::DeleteObject(m_hGridFont);
    }
    bool Open()
    {
        if (!host.OpenWith(grid, 500, 200, 0x0A | 0x1000))
            return false;
        LOGFONTA lf = {};
        lf.lfHeight = -15;
        std::strcpy(lf.lfFaceName, "Tahoma");
        m_hGridFont = ::CreateFontIndirectA(&lf);
        grid.SendMessage(WM_SETFONT, (WPARAM)m_hGridFont, FALSE);
        grid.DefaultColumnWidthSet(200, false);
        grid.DefaultRowHeightSet(24, false);
        if (!grid.ColumnInsert(-1, 2, false) || !grid.RowInsert(-1, 2, false))
            return false;
        grid.RecalcScrollLayout();
        return Cell() != nullptr && gridtest::Activate(host);
    }
    // The cell the editors are made over: the second of the second row, so that the editor's
    // ring lies inside the grid on every side.
    CSetupTestCell* Cell()
    {
        return DYNAMIC_DOWNCAST(CSetupTestCell, grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CSetupTestCell)));
    }
    // Makes the editor of the kind over the cell; null when it could not be made.
    CWnd* Make(SetupKind kind)
    {
        RECT rcWhole = {}, rcCell = {};
        LONG nVisibleColNo = 0, nVisibleRowNo = 0;
        if (!grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell, &nVisibleColNo, &nVisibleRowNo))
            return nullptr;
        CExtGridCell& cell = *Cell();
#define SETUP_EDITOR_ARGS &grid, grid, cell, nVisibleColNo, nVisibleRowNo, 1, 1, 0, 0, rcWhole, rcCell, rcCell
        switch (kind)
        {
        case SetupKind::DateTime:
        {
            auto* p = new CExtGridInplaceDateTime(SETUP_EDITOR_ARGS);
            p->m_dtStart = COleDateTime(2020, 5, 17, 10, 20, 0);
            return p->InplaceCreate() ? p : nullptr;
        }
        case SetupKind::Duration:
        {
            auto* p = new CExtGridInplaceDuration(SETUP_EDITOR_ARGS);
            return p->InplaceCreate() ? p : nullptr;
        }
        case SetupKind::LatLong:
        {
            auto* p = new CExtGridInplaceLL(SETUP_EDITOR_ARGS);
            p->SetMode(3);
            return p->InplaceCreate() ? p : nullptr;
        }
        case SetupKind::HotKey:
        {
            auto* p = new CExtGridInplaceHotKey(SETUP_EDITOR_ARGS);
            return p->InplaceCreate() ? p : nullptr;
        }
        case SetupKind::Address:
        {
            auto* p = new CExtGridInplaceEditIPAddress(SETUP_EDITOR_ARGS);
            return p->InplaceCreate() ? p : nullptr;
        }
        case SetupKind::Slider:
        {
            auto* p = new CExtGridInplaceSlider(SETUP_EDITOR_ARGS);
            return p->InplaceCreate() ? p : nullptr;
        }
        }
#undef SETUP_EDITOR_ARGS
        return nullptr;
    }
    // Closes the editor without applying (the object goes with its window).
    static void Close(CWnd* pEditor)
    {
        if (pEditor != nullptr && ::IsWindow(pEditor->m_hWnd))
            ::SendMessageA(pEditor->m_hWnd, WM_CANCELMODE, 0, 0);
        if (pEditor != nullptr && ::IsWindow(pEditor->m_hWnd))
            ::DestroyWindow(pEditor->m_hWnd);
    }
};

// The editor's own font as the editor layer keeps it.
HFONT SetupOwnFont(CWnd* pEditor, SetupKind kind)
{
    switch (kind)
    {
    case SetupKind::DateTime: return static_cast<CExtGridInplaceDateTime*>(pEditor)->EditorFontGet();
    case SetupKind::Duration: return static_cast<CExtGridInplaceDuration*>(pEditor)->EditorFontGet();
    case SetupKind::LatLong: return static_cast<CExtGridInplaceLL*>(pEditor)->EditorFontGet();
    case SetupKind::HotKey: return static_cast<CExtGridInplaceHotKey*>(pEditor)->EditorFontGet();
    case SetupKind::Address: return static_cast<CExtGridInplaceEditIPAddress*>(pEditor)->EditorFontGet();
    case SetupKind::Slider: return static_cast<CExtGridInplaceSlider*>(pEditor)->EditorFontGet();
    }
    return nullptr;
}

std::string SetupDescribeFont(HFONT hFont)
{
    LOGFONTA lf = {};
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof(lf), &lf) == 0)
        return "(no font)";
    return std::string(lf.lfFaceName) + " " + std::to_string(lf.lfHeight) + (lf.lfWeight >= FW_BOLD ? " bold" : "");
}
} // namespace

// Each editor answers a run-time class of its own name whose base is its control's class, so
// that a window can be asked whether it is an in-place editor, and of which kind. The records
// are found by their names but make no objects (an editor needs its grid and cell), though the
// controls below them can be made from theirs; and they carry no archive schema.
TEST(GridInplaceEditorSetup, RunTimeClassRecordsTable)
{
    struct Case
    {
        CRuntimeClass* pClass;
        const char* szName;
        CRuntimeClass* pBase;
        int nObjectSize;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CExtGridInplaceEdit), "CExtGridInplaceEdit", RUNTIME_CLASS(CExtEditBase),
         (int)sizeof(CExtGridInplaceEdit)},
        {RUNTIME_CLASS(CExtGridInplaceEditMasked), "CExtGridInplaceEditMasked", RUNTIME_CLASS(CExtEditMasked),
         (int)sizeof(CExtGridInplaceEditMasked)},
        {RUNTIME_CLASS(CExtGridInplaceEditSystemNumber), "CExtGridInplaceEditSystemNumber",
         RUNTIME_CLASS(CExtEditSystemNumber), (int)sizeof(CExtGridInplaceEditSystemNumber)},
        {RUNTIME_CLASS(CExtGridInplaceEditSystemCurrency), "CExtGridInplaceEditSystemCurrency",
         RUNTIME_CLASS(CExtEditSystemCurrency), (int)sizeof(CExtGridInplaceEditSystemCurrency)},
        {RUNTIME_CLASS(CExtGridInplaceDateTime), "CExtGridInplaceDateTime", RUNTIME_CLASS(CExtDateTimeWnd),
         (int)sizeof(CExtGridInplaceDateTime)},
        {RUNTIME_CLASS(CExtGridInplaceDuration), "CExtGridInplaceDuration", RUNTIME_CLASS(CExtDurationWnd),
         (int)sizeof(CExtGridInplaceDuration)},
        {RUNTIME_CLASS(CExtGridInplaceLL), "CExtGridInplaceLL", RUNTIME_CLASS(CExtLLEditWnd),
         (int)sizeof(CExtGridInplaceLL)},
        {RUNTIME_CLASS(CExtGridInplaceHotKey), "CExtGridInplaceHotKey", RUNTIME_CLASS(CExtEditHotKeyBase),
         (int)sizeof(CExtGridInplaceHotKey)},
        {RUNTIME_CLASS(CExtGridInplaceEditIPAddress), "CExtGridInplaceEditIPAddress", RUNTIME_CLASS(CIPAddressCtrl),
         (int)sizeof(CExtGridInplaceEditIPAddress)},
        {RUNTIME_CLASS(CExtGridInplaceSlider), "CExtGridInplaceSlider", RUNTIME_CLASS(CExtSliderWnd),
         (int)sizeof(CExtGridInplaceSlider)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szName);
        EXPECT_STREQ(c.szName, c.pClass->m_lpszClassName);
        EXPECT_EQ(c.pBase, c.pClass->m_pBaseClass);
        EXPECT_TRUE(c.pClass->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
        EXPECT_TRUE(c.pClass->IsDerivedFrom(c.pBase));
        EXPECT_FALSE(c.pBase->IsDerivedFrom(c.pClass));
        EXPECT_EQ(c.nObjectSize, c.pClass->m_nObjectSize);
        EXPECT_EQ(0xFFFFu, c.pClass->m_wSchema) << "no archive schema";
        EXPECT_EQ(c.pClass, CRuntimeClass::FromName(c.szName)) << "registered under its name";
        EXPECT_EQ(nullptr, c.pClass->m_pfnCreateObject);
        EXPECT_EQ(nullptr, c.pClass->CreateObject());
        EXPECT_EQ(nullptr, CRuntimeClass::CreateObject(c.szName));
    }
    // The text editors' controls, unlike the editors, are made from their records.
    for (CRuntimeClass* pControl : {RUNTIME_CLASS(CExtEditBase), RUNTIME_CLASS(CExtEditMasked),
                                    RUNTIME_CLASS(CExtEditSystemNumber), RUNTIME_CLASS(CExtEditSystemCurrency)})
    {
        SCOPED_TRACE(pControl->m_lpszClassName);
        CObject* pMade = pControl->CreateObject();
        ASSERT_NE(nullptr, pMade);
        EXPECT_EQ(pControl, pMade->GetRuntimeClass());
        EXPECT_FALSE(pMade->IsKindOf(RUNTIME_CLASS(CExtGridInplaceEdit)));
        delete pMade;
    }
    // A made editor answers its own record: the date-time editor is a date-time window, not a
    // duration editor.
    SetupFixture f;
    ASSERT_TRUE(f.Open());
    CWnd* pEditor = f.Make(SetupKind::DateTime);
    ASSERT_NE(nullptr, pEditor);
    EXPECT_TRUE(pEditor->IsKindOf(RUNTIME_CLASS(CExtGridInplaceDateTime)));
    EXPECT_TRUE(pEditor->IsKindOf(RUNTIME_CLASS(CExtDateTimeWnd)));
    EXPECT_FALSE(pEditor->IsKindOf(RUNTIME_CLASS(CExtGridInplaceDuration)));
    SetupFixture::Close(pEditor);
}

// Every editor shows the cell's font when the cell has one, else the grid's. It keeps a copy of
// its own: the cell's font is deleted right after the question, and the grid's stays the grid's.
TEST(GridInplaceEditorSetup, FontFromTheCellOrTheGridTable)
{
    const SetupKind kinds[] = {SetupKind::DateTime, SetupKind::Duration, SetupKind::LatLong, SetupKind::HotKey, SetupKind::Address, SetupKind::Slider};
    struct Case
    {
        bool bCellFont;
        const char* szExpected;
    } cases[] = {
        {true, "Courier New -19 bold"},
        {false, "Tahoma -15"},
    };
    for (const Case& c : cases)
        for (SetupKind kind : kinds)
        {
            SCOPED_TRACE(std::string(SetupKindName(kind)) + (c.bCellFont ? ", cell font" : ", grid font"));
            SetupFixture f;
            ASSERT_TRUE(f.Open());
            CSetupTestCell::s_bOwnFont = c.bCellFont;
            CWnd* pEditor = f.Make(kind);
            ASSERT_NE(nullptr, pEditor);
            const HFONT hOwn = SetupOwnFont(pEditor, kind);
            EXPECT_EQ(c.szExpected, SetupDescribeFont(hOwn));
            EXPECT_NE(f.m_hGridFont, hOwn);
            if (c.bCellFont)
            {
                EXPECT_GE(CSetupTestCell::s_nFontsMade, 1);
            }
            // The controls that answer for their font answer with the editor's.
            if (kind != SetupKind::Address && kind != SetupKind::Slider)
            {
                EXPECT_EQ(hOwn, (HFONT)::SendMessageA(pEditor->m_hWnd, WM_GETFONT, 0, 0));
            }
            SetupFixture::Close(pEditor);
        }
}

// The hot-key editor's colours: the cell's own first; for a read-only look the grid's window
// colour behind the text; read-only (by the cell's style or its look) makes a read-only edit.
TEST(GridInplaceEditorSetup, HotKeyColoursAndReadOnlyTable)
{
    const COLORREF clrNone = COLORREF(-1);
    struct Case
    {
        const char* szWhat;
        COLORREF clrCellText, clrCellBack;
        bool bReadOnlyLook;
        DWORD dwStyle;
        COLORREF clrText, clrBack; // expected; -1: the grid's window colour for the background
        bool bReadOnly;
    } cases[] = {
        {"cell colours", RGB(200, 0, 0), RGB(255, 255, 0), false, 0, RGB(200, 0, 0), RGB(255, 255, 0), false},
        {"read-only look, cell text colour", RGB(0, 0, 160), clrNone, true, 0, RGB(0, 0, 160), clrNone, true},
        {"read-only look, cell colours", RGB(0, 0, 160), RGB(0, 128, 0), true, 0, RGB(0, 0, 160), RGB(0, 128, 0),
         true},
        {"read-only style", RGB(0, 0, 160), RGB(0, 128, 0), false, 0x20000000, RGB(0, 0, 160), RGB(0, 128, 0), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        SetupFixture f;
        ASSERT_TRUE(f.Open());
        CSetupTestCell* pCell = f.Cell();
        pCell->TextColorSet(0, c.clrCellText);
        pCell->BkColorSet(0, c.clrCellBack);
        pCell->ModifyStyle(c.dwStyle, 0);
        CSetupTestCell::s_bReadOnlyLook = c.bReadOnlyLook;
        auto* pEditor = static_cast<CExtGridInplaceHotKey*>(f.Make(SetupKind::HotKey));
        ASSERT_NE(nullptr, pEditor);
        EXPECT_EQ(c.clrText, pEditor->GetTextColor());
        EXPECT_EQ(c.clrBack != clrNone ? c.clrBack : f.grid.GetColor(COLOR_WINDOW), pEditor->GetBkColor());
        EXPECT_EQ(c.bReadOnly, (pEditor->GetStyle() & ES_READONLY) != 0);
        SetupFixture::Close(pEditor);
    }
}

// The date-time, duration and lat/long editors line their fields up as the cell lays out its
// text: right for DT_RIGHT, centred for DT_CENTER, else left (alignment 1, 2, 0), whatever
// the cell's style bits say. Without a layout of its own the cell's style bits give the layout.
TEST(GridInplaceEditorSetup, FieldAlignmentFromTheTextLayoutTable)
{
    struct Case
    {
        const char* szWhat;
        UINT nLayout; // UINT(-1): the cell's own
        DWORD dwStyle;
        int nAlignment;
    } cases[] = {
        {"layout right, style left", DT_RIGHT | DT_VCENTER, 0, 1},
        {"layout centre, style right", DT_CENTER | DT_VCENTER, 2, 2},
        {"layout left, style centre", DT_LEFT | DT_VCENTER, 3, 0},
        {"own layout, style right", UINT(-1), 2, 1},
        {"own layout, style centre", UINT(-1), 3, 2},
    };
    for (const Case& c : cases)
        for (SetupKind kind : {SetupKind::DateTime, SetupKind::Duration, SetupKind::LatLong})
        {
            SCOPED_TRACE(std::string(SetupKindName(kind)) + ", " + c.szWhat);
            SetupFixture f;
            ASSERT_TRUE(f.Open());
            f.Cell()->ModifyStyle(c.dwStyle, 0);
            CSetupTestCell::s_nLayout = c.nLayout;
            CWnd* pEditor = f.Make(kind);
            ASSERT_NE(nullptr, pEditor);
            auto* pFields = dynamic_cast<CExtDurationWnd*>(pEditor);
            ASSERT_NE(nullptr, pFields);
            EXPECT_EQ(c.nAlignment, pFields->GetAlignment());
            SetupFixture::Close(pEditor);
        }
}

// The ring around each editor inside the grid is painted in the editor's background colour (here
// the cell's), with a one-pixel frame in the grid's dark shadow colour unless the cell's
// extended style has 0x4.
TEST(GridInplaceEditorSetup, RingColoursTable)
{
    const SetupKind kinds[] = {SetupKind::DateTime, SetupKind::Duration, SetupKind::LatLong, SetupKind::HotKey, SetupKind::Address, SetupKind::Slider};
    const COLORREF clrCellBack = RGB(255, 255, 0);
    for (bool bFrame : {true, false})
        for (SetupKind kind : kinds)
        {
            SCOPED_TRACE(std::string(SetupKindName(kind)) + (bFrame ? ", frame" : ", no frame"));
            SetupFixture f;
            ASSERT_TRUE(f.Open());
            f.Cell()->BkColorSet(0, clrCellBack);
            if (!bFrame)
                f.Cell()->ModifyStyleEx(0x4, 0);
            CWnd* pEditor = f.Make(kind);
            ASSERT_NE(nullptr, pEditor);
            const HWND hEditor = pEditor->m_hWnd;
            ::RedrawWindow(hEditor, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME | RDW_ALLCHILDREN);
            RECT rcWindow = {};
            ::GetWindowRect(hEditor, &rcWindow);
            ::MapWindowPoints(nullptr, f.grid.m_hWnd, reinterpret_cast<POINT*>(&rcWindow), 2);
            const std::vector<COLORREF> px = telvtest::CaptureScreenPixels(f.grid.m_hWnd, rcWindow);
            const int w = rcWindow.right - rcWindow.left, h = rcWindow.bottom - rcWindow.top;
            telvtest::WriteBmpFile(px, w, h,
                                   telv_test::BuildPath(std::string("tests/grid_inplace_ring_") + std::to_string((int)kind)
                                                        + (bFrame ? "_frame" : "_plain") + ".bmp"));
            ASSERT_EQ(size_t(w * h), px.size());
            const COLORREF clrFrame = bFrame ? f.grid.GetColor(COLOR_3DDKSHADOW) : clrCellBack;
            auto at = [&](int x, int y) { return px[size_t(y * w + x)]; };
            // The left edge and the ring inside it, halfway down; the top edge and the ring
            // below it, halfway across.
            EXPECT_EQ(clrFrame, at(0, h / 2));
            EXPECT_EQ(clrCellBack, at(1, h / 2));
            EXPECT_EQ(clrCellBack, at(2, h / 2));
            EXPECT_EQ(clrFrame, at(w / 2, 0));
            EXPECT_EQ(clrCellBack, at(w / 2, 1));
            EXPECT_EQ(clrFrame, at(w - 1, h / 2));
            EXPECT_EQ(clrFrame, at(w / 2, h - 1));
            SetupFixture::Close(pEditor);
        }
}
