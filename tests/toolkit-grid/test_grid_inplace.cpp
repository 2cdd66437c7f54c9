// The grid's in-place editing on a real grid window under Xvfb: the activation runs the editor
// in its own loop on this thread while a worker thread types and clicks through the system's
// input queue, waits for the signs that its input arrived (the grid hears every message its
// editors handle) and asks this thread what the editor shows through sent messages. The grid
// writes down the commits it is told of.
#include "GridTestCell.h"
#include "GridTestWindows.h"

#include <CExtGridCellIPAddress.h>
#include <CExtGridCellLL.h>
#include <CExtGridCellString.h>
#include <CExtGridCellStringMasked.h>
#include <CExtGridCellSystemCurrency.h>
#include <CExtGridCellSystemNumber.h>
#include <CExtGridInplaceEdit.h>
#include <CExtGridInplaceEditors.h>
#include <CExtGridInplaceTextEditors.h>
#include <CExtGridWnd.h>
#include <CExtPopupMenuWnd.h>
#include <ClipboardText.h>
#include <ExtCmdManager.h>
#include <LangIdScope.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>
#include <ScreenCapture.h>

#include <algorithm>
#include <commctrl.h>
#include <richedit.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace
{
const UINT WM_RUN_ON_GUI = WM_APP + 0x79;

struct EditorMessage
{
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LONG nColNo;
};

struct Commit
{
    LONG nColNo, nRowNo;
    std::string strText;
};

// The grid under test: it records each message its editors are about to handle, the texts
// they report and the commits; a cell's pre-translation can be told to take some keys.
class InplaceGrid : public CExtGridWnd
{
public:
    std::mutex m_lock;
    std::vector<EditorMessage> m_messages;
    std::vector<Commit> m_commits;
    std::vector<std::pair<std::string, bool>> m_reported;
    std::vector<UINT> m_preTranslateTakes;   // key-downs the pre-translation consumes
    std::atomic<int> m_nPreTranslated{0};    // key-downs the pre-translation was asked about
    std::atomic<HWND> m_hEditor{nullptr};    // the editor that handled a message last
    std::atomic<LONG> m_nEditorCol{-1};      // and the column of its cell
    std::atomic<LONG> m_nEditorRow{-1};      // and its row
    std::string m_strRefuse;                 // a text containing it is refused
    // With m_bProbeAtTheEnd the editor's end, when it tells the cell its text, has the editor's
    // pre-translation asked about an Enter for it: its answer, and how many times the cell's
    // pre-translation was asked meanwhile.
    bool m_bProbeAtTheEnd = false;
    int m_nProbeAnswer = -2, m_nAskedAtTheEnd = -1;

    using CExtGridWnd::m_hWndInplaceEditor;

    int Count(UINT message, WPARAM wParam = (WPARAM)-1)
    {
        std::lock_guard<std::mutex> g(m_lock);
        int n = 0;
        for (const EditorMessage& m : m_messages)
            if (m.message == message && (wParam == (WPARAM)-1 || m.wParam == wParam))
                ++n;
        return n;
    }

    bool OnGridCellInplaceControlWindowProc(CExtGridCell& cell, LRESULT& lResult, UINT message, WPARAM wParam,
                                            LPARAM lParam, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                            LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_messages.push_back({hWndEditor, message, wParam, nColNo});
        }
        m_hEditor = hWndEditor;
        m_nEditorCol = nColNo;
        m_nEditorRow = nRowNo;
        return CExtGridWnd::OnGridCellInplaceControlWindowProc(cell, lResult, message, wParam, lParam, hWndEditor,
                                                               nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                               nColType, nRowType);
    }
    bool OnGridCellInplaceControlPreTranslateMessage(CExtGridCell& cell, MSG* pMsg, HWND hWndEditor,
                                                     LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                                     LONG nRowNo, INT nColType, INT nRowType) override
    {
        if (pMsg->message == WM_KEYDOWN)
        {
            ++m_nPreTranslated;
            for (UINT nKey : m_preTranslateTakes)
                if (pMsg->wParam == nKey)
                    return true;
        }
        return CExtGridWnd::OnGridCellInplaceControlPreTranslateMessage(cell, pMsg, hWndEditor, nVisibleColNo,
                                                                        nVisibleRowNo, nColNo, nRowNo, nColType,
                                                                        nRowType);
    }
    bool OnGridCellInplaceControlTextChanging(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                              INT nColType, INT nRowType, LPCSTR lpszTextOld,
                                              LPCSTR lpszTextNew) override
    {
        if (!m_strRefuse.empty() && std::strstr(lpszTextNew, m_strRefuse.c_str()) != nullptr)
            return false;
        return CExtGridWnd::OnGridCellInplaceControlTextChanging(cell, hWndEditor, nColNo, nRowNo, nColType,
                                                                 nRowType, lpszTextOld, lpszTextNew);
    }
    void OnGridCellInplaceControlTextChanged(CExtGridCell& cell, HWND hWndEditor, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, LPCSTR lpszText, bool bApply) override
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_reported.emplace_back(lpszText, bApply);
        }
        if (m_bProbeAtTheEnd)
        {
            m_bProbeAtTheEnd = false;
            const int nBefore = m_nPreTranslated;
            MSG msg = {hWndEditor, WM_KEYDOWN, VK_RETURN, 0x001C0001};
            CWnd* pEditor = CWnd::FromHandlePermanent(hWndEditor);
            m_nProbeAnswer = pEditor != nullptr ? pEditor->PreTranslateMessage(&msg) : -1;
            m_nAskedAtTheEnd = m_nPreTranslated - nBefore;
        }
        CExtGridWnd::OnGridCellInplaceControlTextChanged(cell, hWndEditor, nColNo, nRowNo, nColType, nRowType,
                                                         lpszText, bApply);
    }
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        CString strText;
        if (pCell != nullptr)
            pCell->TextGet(strText);
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_commits.push_back({nColNo, nRowNo, (LPCSTR)strText});
        }
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_RUN_ON_GUI)
        {
            (*reinterpret_cast<std::function<void()>*>(lParam))();
            return 0;
        }
        return CExtGridWnd::WindowProc(message, wParam, lParam);
    }
};

// A cell without an editor whose drop-down opening is written down.
class CInplaceDropCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CInplaceDropCell)
public:
    explicit CInplaceDropCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    void OnButtonClick(CExtGridBaseWnd&, INT nButtonType, const RECT&, const RECT&, LONG, LONG, LONG, LONG, INT,
                       INT) override
    {
        s_clicks.push_back(nButtonType);
    }
    static std::vector<INT> s_clicks;
};
std::vector<INT> CInplaceDropCell::s_clicks;
IMPLEMENT_DYNCREATE(CInplaceDropCell, CGridTestTextCell)

// An address cell keeping its address, whose editor is the system's address control (as the
// address editor makes it): the activation's start character works on it.
class CInplaceAddressCell : public CExtGridCellIPAddress
{
    DECLARE_DYNCREATE(CInplaceAddressCell)
public:
    explicit CInplaceAddressCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCellIPAddress(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    // The plain system control below stands in for the address cell's own editor.
    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override
    {
        return CExtGridCellEx::OnInplaceControlCreate(pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                      nColType, nRowType, rcCellExtra, rcCell, rcEditor);
    }
    HWND CreateInplaceEdit(CWnd*, CExtGridBaseWnd& wnd, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT&,
                           const RECT& rcEditor) override
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_INTERNET_CLASSES};
        ::InitCommonControlsEx(&icc);
        const HWND hWnd = ::CreateWindowExA(0, WC_IPADDRESSA, "", WS_CHILD | WS_VISIBLE, rcEditor.left, rcEditor.top,
                                            std::max<LONG>(160, rcEditor.right - rcEditor.left),
                                            rcEditor.bottom - rcEditor.top, wnd.GetSafeHwnd(), nullptr, nullptr,
                                            nullptr);
        if (hWnd != nullptr)
        {
            ::SendMessageA(hWnd, IPM_SETADDRESS, 0, (LPARAM)m_dwAddress);
            ::SetFocus(hWnd);
        }
        return hWnd;
    }
    DWORD m_dwAddress = MAKEIPADDRESS(10, 0, 0, 1);
};
IMPLEMENT_DYNCREATE(CInplaceAddressCell, CExtGridCellIPAddress)

// A field editor of the toolkit's kind (its class name says so) that writes down its key-downs.
std::vector<WPARAM> g_fieldKeys;
LRESULT CALLBACK FieldProbeProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN)
        g_fieldKeys.push_back(wParam);
    if (message == WM_CHAR)
        g_fieldKeys.push_back(0x10000 | wParam);
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

class CInplaceFieldCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CInplaceFieldCell)
public:
    explicit CInplaceFieldCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    HWND CreateInplaceEdit(CWnd*, CExtGridBaseWnd& wnd, LONG, LONG, LONG, LONG, INT, INT, const RECT&, const RECT&,
                           const RECT& rcEditor) override
    {
        WNDCLASSA wc = {};
        if (!::GetClassInfoA(::GetModuleHandleA(nullptr), "ZidiZAZ-DurationWndProbe", &wc))
        {
            wc.lpfnWndProc = FieldProbeProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "ZidiZAZ-DurationWndProbe";
            ::RegisterClassA(&wc);
        }
        const HWND hWnd = ::CreateWindowExA(0, "ZidiZAZ-DurationWndProbe", "", WS_CHILD | WS_VISIBLE, rcEditor.left,
                                            rcEditor.top, rcEditor.right - rcEditor.left,
                                            rcEditor.bottom - rcEditor.top, wnd.GetSafeHwnd(), nullptr,
                                            ::GetModuleHandleA(nullptr), nullptr);
        if (hWnd != nullptr)
            ::SetFocus(hWnd);
        return hWnd;
    }
};
IMPLEMENT_DYNCREATE(CInplaceFieldCell, CGridTestTextCell)

// A text cell that sizes its editor to its text.
class CInplaceAutoSizeCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CInplaceAutoSizeCell)
public:
    explicit CInplaceAutoSizeCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool IsInplaceEditAutoSize() const override { return true; }
};
IMPLEMENT_DYNCREATE(CInplaceAutoSizeCell, CGridTestTextCell)

// A text cell that writes down each text query of its editor and, when the editing ends with
// applying, agrees to the new text in capitals.
struct TextQuery
{
    std::string strInitial, strOld, strNew;
    bool bFinishing;
    bool operator==(const TextQuery& o) const
    {
        return strInitial == o.strInitial && strOld == o.strOld && strNew == o.strNew && bFinishing == o.bFinishing;
    }
};
std::ostream& operator<<(std::ostream& os, const TextQuery& q)
{
    return os << "{'" << q.strInitial << "', '" << q.strOld << "', '" << q.strNew << "', " << q.bFinishing << "}";
}

class CInplaceQueryCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CInplaceQueryCell)
public:
    explicit CInplaceQueryCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    bool OnInplaceControlTextChanging(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                      INT nColType, INT nRowType, LPCSTR lpszTextInitial, LPCSTR lpszTextOld,
                                      CString& strTextNew, bool bFinishing) override
    {
        s_queries.push_back({lpszTextInitial, lpszTextOld, (LPCSTR)strTextNew, bFinishing});
        if (bFinishing)
            strTextNew.MakeUpper();
        return CGridTestTextCell::OnInplaceControlTextChanging(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType,
                                                               lpszTextInitial, lpszTextOld, strTextNew,
                                                               bFinishing);
    }
    static std::vector<TextQuery> s_queries;
};
std::vector<TextQuery> CInplaceQueryCell::s_queries;
IMPLEMENT_DYNCREATE(CInplaceQueryCell, CGridTestTextCell)

// A text cell whose look query asks for a read-only editor (its style leaves it writable).
class CInplaceReadOnlyLookCell : public CGridTestTextCell
{
    DECLARE_DYNCREATE(CInplaceReadOnlyLookCell)
public:
    explicit CInplaceReadOnlyLookCell(CExtGridDataProvider* pProvider = nullptr) : CGridTestTextCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    void OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, bool& bReadOnly, bool& bPassword,
                                         COLORREF& clrBack, COLORREF& clrText) override
    {
        CGridTestTextCell::OnInplaceControlQueryAppearance(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType,
                                                           bReadOnly, bPassword, clrBack, clrText);
        bReadOnly = true;
    }
};
IMPLEMENT_DYNCREATE(CInplaceReadOnlyLookCell, CGridTestTextCell)

// A locale number cell whose look query fails with a framework exception while its editor is
// being made.
class CInplaceThrowingNumberCell : public CExtGridCellSystemNumber
{
    DECLARE_DYNCREATE(CInplaceThrowingNumberCell)
public:
    explicit CInplaceThrowingNumberCell(CExtGridDataProvider* pProvider = nullptr)
        : CExtGridCellSystemNumber(pProvider)
    {
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    void OnInplaceControlQueryAppearance(HWND, CExtGridBaseWnd&, LONG, LONG, INT, INT, bool&, bool&, COLORREF&,
                                         COLORREF&) override
    {
        ++s_nAsked;
        AfxThrowMemoryException();
    }
    static int s_nAsked;
};
int CInplaceThrowingNumberCell::s_nAsked = 0;
IMPLEMENT_DYNCREATE(CInplaceThrowingNumberCell, CExtGridCellSystemNumber)

using gridtest::Keys;
using gridtest::Tap;

// Four columns of 100 pixels and four rows of 22 under one outer row and beside one outer
// column on each side; the data cells of the first three rows hold "abc", the last row is left
// to the cells a test makes.
struct InplaceFixture
{
    gridtest::Host host;
    InplaceGrid grid;
    HFONT m_hFont = nullptr;
    std::thread worker;
    std::atomic<bool> m_bWorkerFailed{false};

    ~InplaceFixture()
    {
        if (worker.joinable())
            worker.join();
        if (grid.m_hWnd != nullptr)
            grid.DestroyWindow();
        if (m_hFont != nullptr)
            ::DeleteObject(m_hFont);
    }
    bool Open(DWORD dwGridStyle = 0x281E0090)
    {
        if (!host.OpenWith(grid, 560, 200, 0x0A | 0x1000, 0, 600, 300))
            return false;
        LOGFONTA lf = {};
        lf.lfHeight = -15;
        std::strcpy(lf.lfFaceName, "Tahoma");
        m_hFont = ::CreateFontIndirectA(&lf);
        grid.SendMessage(WM_SETFONT, (WPARAM)m_hFont, FALSE);
        grid.ModifyGridStyle(dwGridStyle, ~dwGridStyle, false);
        grid.DefaultRowHeightSet(22, false);
        grid.DefaultColumnWidthSet(100, false);
        if (!grid.ColumnInsert(0, 4, false) || !grid.RowInsert(0, 4, false))
            return false;
        grid.OuterRowCountTopSet(1, false);
        grid.OuterRowCountBottomSet(1, false);
        grid.OuterColumnCountLeftSet(1, false);
        grid.OuterColumnCountRightSet(1, false);
        for (LONG nCol = 0; nCol < 4; ++nCol)
            for (LONG nRow = 0; nRow < 3; ++nRow)
                if (CExtGridCell* pCell = Cell(nCol, nRow))
                    pCell->TextSet("abc");
        grid.RecalcScrollLayout();
        grid.UpdateWindow();
        return gridtest::Activate(host);
    }
    CExtGridCell* Cell(LONG nCol, LONG nRow, CRuntimeClass* pClass = RUNTIME_CLASS(CGridTestTextCell), INT nColType = 0,
                       INT nRowType = 0)
    {
        return grid.GetCell(nCol, nRow, nColType, nRowType, pClass);
    }
    CString Text(LONG nCol, LONG nRow)
    {
        CString s;
        if (CExtGridCell* p = grid.GetCell(nCol, nRow))
            p->TextGet(s);
        return s;
    }
    // The activation of a cell with an empty control rectangle, as an edit started by the grid.
    bool Activate(LONG nCol, LONG nRow, LPCSTR lpszStart = nullptr, INT nColType = 0, INT nRowType = 0,
                  bool bReplace = false, HWND hWndParent = nullptr)
    {
        RECT rcWhole = {}, rcCell = {};
        LONG nVisibleCol = 0, nVisibleRow = 0;
        grid.CellRectGet(nCol, nRow, nColType, nRowType, rcWhole, rcCell, &nVisibleCol, &nVisibleRow);
        const RECT rcEmpty = {0, 0, 0, 0};
        return grid.InplaceActivate(nVisibleCol, nVisibleRow, nCol, nRow, nColType, nRowType, rcWhole, rcCell, rcEmpty,
                                    bReplace, lpszStart, hWndParent != nullptr ? hWndParent : grid.m_hWnd);
    }
    // The worker's script runs while this thread is inside the activation.
    void Script(std::function<void()> fn)
    {
        worker = std::thread([this, fn] { fn(); });
    }
    void Join()
    {
        if (worker.joinable())
            worker.join();
    }
    // On the worker: waits (5 s at most) for the condition; on time-out the editing is cancelled
    // so that the activation returns, and the test fails.
    bool WaitFor(std::function<bool()> done)
    {
        const DWORD dwStart = ::GetTickCount();
        while (!done())
        {
            if (::GetTickCount() - dwStart > 5000)
            {
                m_bWorkerFailed = true;
                ::PostMessageA(grid.m_hWnd, WM_CANCELMODE, 0, 0);
                return false;
            }
            ::Sleep(5);
        }
        return true;
    }
    // On the worker: runs fn on the grid's thread (inside the editing loop).
    void OnGui(std::function<void()> fn) { ::SendMessageA(grid.m_hWnd, WM_RUN_ON_GUI, 0, (LPARAM)&fn); }
    HWND Editor() { return grid.m_hEditor.load(); }
    bool WaitEditor() { return WaitFor([&] { return Editor() != nullptr && ::IsWindowVisible(Editor()); }); }
    // On the worker: the editor shows before it takes the focus, and a focus change may have the
    // X server send the keyboard map again (see gridtest::Activate). Waits until the editor has
    // the focus and the grid's thread has taken in what the server sent by then, so that a
    // modifier pressed next stays down.
    bool WaitEditorFocused()
    {
        const DWORD dwThread = ::GetWindowThreadProcessId(grid.m_hWnd, nullptr);
        if (!WaitEditor() || !WaitFor([&] {
                GUITHREADINFO gti = {};
                gti.cbSize = sizeof(gti);
                return ::GetGUIThreadInfo(dwThread, &gti) && gti.hwndFocus != nullptr && gti.hwndFocus == Editor();
            }))
            return false;
        OnGui([] { gridtest::TakeInServerEvents(); });
        return true;
    }
    std::string EditorText()
    {
        char sz[256] = {};
        ::SendMessageA(Editor(), WM_GETTEXT, sizeof(sz), (LPARAM)sz);
        return sz;
    }
    std::pair<DWORD, DWORD> EditorSel()
    {
        DWORD s = 0, e = 0;
        ::SendMessageA(Editor(), EM_GETSEL, (WPARAM)&s, (LPARAM)&e);
        return {s, e};
    }
    // On the worker: the key tapped, then its release seen by the editor (or the grid).
    bool TapAndWait(int vk)
    {
        const int nBefore = grid.Count(WM_KEYUP, (WPARAM)vk);
        return Tap(vk) && WaitFor([&] { return grid.Count(WM_KEYUP, (WPARAM)vk) > nBefore; });
    }
    // Types the digits, lower-case letters, '.', ',' and '-' of the text key by key, each
    // character waited for.
    bool TypeText(const char* pszText)
    {
        for (const char* p = pszText; *p != '\0'; ++p)
        {
            const char ch = *p;
            const int vk = ch == '.' ? VK_OEM_PERIOD
                           : ch == ',' ? VK_OEM_COMMA
                           : ch == '-' ? VK_OEM_MINUS
                           : (ch >= 'a' && ch <= 'z') ? ch - 'a' + 'A'
                                                      : (int)ch;
            const int nChars = grid.Count(WM_CHAR);
            if (!Tap(vk) || !WaitFor([&] { return grid.Count(WM_CHAR) > nChars; }))
                return false;
        }
        return true;
    }
};
} // namespace

// With the grid's default style inner cells edit and outer ones do not; each outer area edits
// with its own style bit.
TEST(GridInplaceActivation, AreasByGridStyleTable)
{
    struct Case
    {
        INT nColType, nRowType;
        DWORD dwStyleAdd;
        bool bEdits;
    } cases[] = {
        {0, 0, 0, true},     {-1, 0, 0, false},    {1, 0, 0, false},   {0, -1, 0, false},
        {0, 1, 0, false},    {-1, 0, 0x04, true},  {1, 0, 0x08, true}, {0, -1, 0x01, true},
        {0, 1, 0x02, true},  {-1, 0, 0x08, false}, {0, -1, 0x02, false},
    };
    for (const Case& c : cases)
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open(0x281E0090 | c.dwStyleAdd));
        const LONG nCol = c.nColType == 0 ? 1 : 0, nRow = c.nRowType == 0 ? 1 : 0;
        CExtGridCell* pCell = f.Cell(nCol, nRow, RUNTIME_CLASS(CGridTestTextCell), c.nColType, c.nRowType);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("Kopf");
        if (c.bEdits)
            f.Script([&] {
                if (f.WaitEditor())
                    Tap(VK_ESCAPE);
            });
        const bool bResult = f.Activate(nCol, nRow, nullptr, c.nColType, c.nRowType);
        f.Join();
        EXPECT_EQ(c.bEdits, bResult) << c.nColType << "," << c.nRowType << " +" << c.dwStyleAdd;
        EXPECT_EQ(c.bEdits, f.Editor() != nullptr) << c.nColType << "," << c.nRowType;
        EXPECT_FALSE(f.m_bWorkerFailed);
        EXPECT_EQ(nullptr, f.grid.m_hWndInplaceEditor);
    }
}

// Which cells make no editor, and which of those open their drop-down instead.
TEST(GridInplaceActivation, CellsWithoutEditorTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle, dwStyleEx;
        bool bResult;
        bool bDropDown;
    } cases[] = {
        {"no editing (bit 31)", 0x80000000, 0, false, false},
        {"read-only at cell level", 0, 0x100000, false, false},
        {"drop-down button only", 0x80000000 | 0x2000000, 0, true, true},
        {"drop-down with bit 16", 0x80000000 | 0x2000000 | 0x10000, 0, false, false},
        {"drop-down with bit 17", 0x80000000 | 0x2000000 | 0x20000, 0, false, false},
    };
    for (const Case& c : cases)
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.Cell(2, 3, RUNTIME_CLASS(CInplaceDropCell));
        ASSERT_NE(nullptr, pCell);
        pCell->ModifyStyle(c.dwStyle, 0);
        pCell->ModifyStyleEx(c.dwStyleEx, 0);
        CInplaceDropCell::s_clicks.clear();
        EXPECT_EQ(c.bResult, f.Activate(2, 3)) << c.szWhat;
        EXPECT_EQ(nullptr, f.Editor()) << c.szWhat;
        EXPECT_EQ(c.bDropDown ? std::vector<INT>{1} : std::vector<INT>{}, CInplaceDropCell::s_clicks) << c.szWhat;
    }
}

// Editing a cell through EditCell is the activation: the grid's area bits decide, a cell with
// only a drop-down opens it, and an editor runs in the loop until its editing is over, so that
// nothing of it is left when EditCell returns.
TEST(GridInplaceActivation, EditCellRunsTheActivationTable)
{
    struct Case
    {
        const char* szWhat;
        LONG nCol, nRow;
        INT nColType;
        DWORD dwStyleAdd;
        bool bDropCell;
        bool bResult, bEditor, bDropDown;
    } cases[] = {
        {"an inner cell", 1, 1, 0, 0, false, true, true, false},
        {"a left outer cell without its area bit", 0, 1, -1, 0, false, false, false, false},
        {"a left outer cell with its area bit", 0, 1, -1, 0x04, false, true, true, false},
        {"a cell with only a drop-down", 2, 3, 0, 0, true, true, false, true},
    };
    for (const Case& c : cases)
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open(0x281E0090 | c.dwStyleAdd)) << c.szWhat;
        CExtGridCell* pCell = c.bDropCell ? f.Cell(c.nCol, c.nRow, RUNTIME_CLASS(CInplaceDropCell))
                                          : f.Cell(c.nCol, c.nRow, RUNTIME_CLASS(CGridTestTextCell), c.nColType);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        if (c.bDropCell)
            pCell->ModifyStyle(0x80000000 | 0x2000000, 0);
        CInplaceDropCell::s_clicks.clear();
        bool bOpenInLoop = false;
        HWND hInLoop = nullptr;
        if (c.bEditor)
            f.Script([&] {
                // The grid takes the editor's handle once the cell has made and shown it.
                if (!f.WaitEditor() || !f.WaitFor([&] { return f.grid.m_hWndInplaceEditor != nullptr; }))
                    return;
                hInLoop = f.grid.m_hWndInplaceEditor;
                bOpenInLoop = hInLoop == f.Editor();
                Tap(VK_ESCAPE);
            });
        const bool bResult =
            static_cast<CExtGridBaseWnd&>(f.grid).EditCell(c.nCol, c.nRow, c.nColType, 0, true, nullptr);
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed) << c.szWhat;
        EXPECT_EQ(c.bResult, bResult) << c.szWhat;
        EXPECT_EQ(c.bEditor, f.Editor() != nullptr) << c.szWhat;
        EXPECT_EQ(c.bEditor, bOpenInLoop) << c.szWhat << " " << hInLoop << " " << f.Editor();
        EXPECT_FALSE(f.Editor() != nullptr && ::IsWindow(f.Editor())) << c.szWhat << ": the editor is gone on return";
        EXPECT_EQ(nullptr, f.grid.m_hWndInplaceEditor) << c.szWhat;
        EXPECT_EQ(c.bDropDown ? std::vector<INT>{1} : std::vector<INT>{}, CInplaceDropCell::s_clicks) << c.szWhat;
    }
}

// While an editor runs, another activation without replacing answers false and leaves it; with
// replacing the new editor goes on in the running loop and the first one's text is kept.
TEST(GridInplaceActivation, ActiveEditorAndReplacing)
{
    InplaceFixture f;
    ASSERT_TRUE(f.Open());
    bool bWithout = true, bWith = false;
    HWND hFirst = nullptr, hKeptWithout = nullptr;
    f.Script([&] {
        if (!f.WaitEditor())
            return;
        hFirst = f.Editor();
        f.OnGui([&] {
            bWithout = f.Activate(2, 1);
            hKeptWithout = f.grid.m_hWndInplaceEditor;
        });
        ::SendMessageA(hFirst, WM_SETTEXT, 0, (LPARAM) "erste");
        f.OnGui([&] { bWith = f.Activate(2, 1, nullptr, 0, 0, true); });
        if (f.WaitFor([&] { return f.grid.m_nEditorCol == 2 && f.Editor() != hFirst; }))
            Tap(VK_ESCAPE);
    });
    EXPECT_TRUE(f.Activate(1, 1));
    f.Join();
    EXPECT_FALSE(f.m_bWorkerFailed);
    EXPECT_FALSE(bWithout);
    EXPECT_EQ(hFirst, hKeptWithout);
    EXPECT_TRUE(bWith);
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_EQ("erste", std::string(f.Text(1, 1)));
    EXPECT_EQ("abc", std::string(f.Text(2, 1)));
    EXPECT_EQ(nullptr, f.grid.m_hWndInplaceEditor);
}

// The start text: typed into an edit over its selected text, the first byte of an address, a
// key-down for a field editor.
TEST(GridInplaceActivation, StartTextOnTextCell)
{
    InplaceFixture f;
    ASSERT_TRUE(f.Open());
    std::string strShown;
    f.Script([&] {
        if (!f.WaitEditor())
            return;
        strShown = f.EditorText();
        Tap(VK_RETURN);
    });
    EXPECT_TRUE(f.Activate(1, 2, "12"));
    f.Join();
    EXPECT_EQ("12", strShown);
    EXPECT_EQ("12", std::string(f.Text(1, 2)));
    ASSERT_EQ(1u, f.grid.m_commits.size());
    EXPECT_EQ(1, f.grid.m_commits[0].nColNo);
    EXPECT_EQ(2, f.grid.m_commits[0].nRowNo);
}

// Typing into a text editor asks the cell with the start text, the text agreed to last and the
// typed text; Enter asks once more with the finishing flag, and the text the cell gives back
// then is the one stored.
TEST(GridInplaceTextEditors, TextQueryGetsStartTextAndFinishing)
{
    InplaceFixture f;
    ASSERT_TRUE(f.Open());
    CExtGridCell* pCell = f.Cell(1, 3, RUNTIME_CLASS(CInplaceQueryCell));
    ASSERT_NE(nullptr, pCell);
    pCell->TextSet("ab");
    CInplaceQueryCell::s_queries.clear();
    f.Script([&] {
        if (!f.WaitEditor())
            return;
        for (int vk : {'X', 'Y'})
        {
            const int nChars = f.grid.Count(WM_CHAR);
            if (!Tap(vk) || !f.WaitFor([&] { return f.grid.Count(WM_CHAR) > nChars; }))
                return;
        }
        Tap(VK_RETURN);
    });
    EXPECT_TRUE(f.Activate(1, 3));
    f.Join();
    EXPECT_FALSE(f.m_bWorkerFailed);
    // While typing the cell is asked (at least) for each typed character, never as finishing;
    // Enter asks once, finishing, with the text agreed to last.
    const std::vector<TextQuery>& queries = CInplaceQueryCell::s_queries;
    ASSERT_FALSE(queries.empty());
    int nFinishing = 0;
    bool bSawX = false, bSawXY = false;
    for (const TextQuery& q : queries)
    {
        EXPECT_EQ("ab", q.strInitial) << q;
        nFinishing += q.bFinishing ? 1 : 0;
        bSawX = bSawX || (!q.bFinishing && q.strOld == "ab" && q.strNew == "x");
        bSawXY = bSawXY || (!q.bFinishing && q.strOld == "x" && q.strNew == "xy");
    }
    EXPECT_EQ(1, nFinishing);
    EXPECT_TRUE(bSawX);
    EXPECT_TRUE(bSawXY);
    EXPECT_EQ((TextQuery{"ab", "xy", "xy", true}), queries.back());
    EXPECT_EQ("XY", std::string(f.Text(1, 3)));
    ASSERT_EQ(1u, f.grid.m_commits.size());
    EXPECT_EQ("XY", f.grid.m_commits[0].strText);
}

TEST(GridInplaceActivation, StartTextOnAddressCellTable)
{
    struct Case
    {
        const char* szStart;
        DWORD dwExpected;
        bool bFieldSelection;
    } cases[] = {
        {"5", MAKEIPADDRESS(5, 0, 0, 1), true},
        {"9x", MAKEIPADDRESS(9, 0, 0, 1), true},
        {"a", MAKEIPADDRESS(10, 0, 0, 1), true},
    };
    for (const Case& c : cases)
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, f.Cell(1, 3, RUNTIME_CLASS(CInplaceAddressCell)));
        DWORD dwShown = 0, dwSelStart = 99, dwSelEnd = 99;
        f.Script([&] {
            // The address control's window is the editor the grid holds.
            if (!f.WaitFor([&] { return f.grid.m_hWndInplaceEditor != nullptr; }))
                return;
            f.OnGui([&] {
                const HWND hEditor = f.grid.m_hWndInplaceEditor;
                ::SendMessageA(hEditor, IPM_GETADDRESS, 0, (LPARAM)&dwShown);
                ::SendMessageA(::GetFocus(), EM_GETSEL, (WPARAM)&dwSelStart, (LPARAM)&dwSelEnd);
                ::DestroyWindow(hEditor);
            });
        });
        EXPECT_TRUE(f.Activate(1, 3, c.szStart));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed);
        EXPECT_EQ(c.dwExpected, dwShown) << c.szStart;
        EXPECT_EQ(1u, dwSelStart) << c.szStart;
        EXPECT_EQ(1u, dwSelEnd) << c.szStart;
    }
}

TEST(GridInplaceActivation, StartTextOnFieldEditorTable)
{
    struct Case
    {
        const char* szStart;
        std::vector<WPARAM> keys;
    } cases[] = {
        {"k", {'k'}},
        {"7", {'7'}},
        {"-", {}},
    };
    for (const Case& c : cases)
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, f.Cell(1, 3, RUNTIME_CLASS(CInplaceFieldCell)));
        g_fieldKeys.clear();
        std::vector<WPARAM> seen;
        f.Script([&] {
            if (!f.WaitFor([&] { return f.grid.m_hWndInplaceEditor != nullptr; }))
                return;
            f.OnGui([&] {
                seen = g_fieldKeys;
                ::DestroyWindow(f.grid.m_hWndInplaceEditor);
            });
        });
        EXPECT_TRUE(f.Activate(1, 3, c.szStart));
        f.Join();
        EXPECT_EQ(c.keys, seen) << c.szStart;
    }
}

namespace
{
// The editor's window and client rectangles on the screen and the ring's pixels (from the
// editor's own window surface), taken on the grid's thread after the frame was painted again.
struct RingLook
{
    RECT rcWindow = {}, rcClient = {};
    COLORREF clrCorner = 0, clrRing = 0;
    bool bTaken = false;
};

void TakeRing(InplaceFixture& f, RingLook& look)
{
    f.OnGui([&] {
        const HWND hEditor = f.grid.m_hWndInplaceEditor;
        ::RedrawWindow(hEditor, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
        ::GetWindowRect(hEditor, &look.rcWindow);
        ::GetClientRect(hEditor, &look.rcClient);
        ::MapWindowPoints(hEditor, nullptr, reinterpret_cast<POINT*>(&look.rcClient), 2);
        const std::vector<COLORREF> px = telvtest::CaptureWindowPixels(hEditor);
        const int cx = look.rcWindow.right - look.rcWindow.left;
        if (px.size() > (size_t)(2 * cx + 2))
        {
            look.clrCorner = px[0];
            look.clrRing = px[1 * cx + 1];
            look.bTaken = true;
        }
    });
}
} // namespace

// Inside the grid the editor's client area is 3 pixels in on the left and 2 on the other sides;
// the ring shows the editor's background and, unless the cell's extended style has 0x4, a
// one-pixel frame in the dark shadow colour. For the plain and the masked editor alike.
TEST(GridInplaceEditorRing, MarginsAndFrameTable)
{
    const COLORREF clrBack = RGB(0x30, 0x90, 0x60);
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass;
        DWORD dwStyleEx;
        COLORREF clrCorner;
    } cases[] = {
        {"text, framed", RUNTIME_CLASS(CExtGridCellString), 0, ::GetSysColor(COLOR_3DDKSHADOW)},
        {"text, no frame", RUNTIME_CLASS(CExtGridCellString), 0x4, clrBack},
        {"masked, framed", RUNTIME_CLASS(CExtGridCellStringMasked), 0, ::GetSysColor(COLOR_3DDKSHADOW)},
        {"masked, no frame", RUNTIME_CLASS(CExtGridCellStringMasked), 0x4, clrBack},
    };
    for (const Case& c : cases)
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.Cell(1, 3, c.pClass);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("ring");
        pCell->BkColorSet(0, clrBack);
        pCell->ModifyStyleEx(c.dwStyleEx, 0);
        RingLook look;
        f.Script([&] {
            if (!f.WaitFor([&] { return f.grid.m_hWndInplaceEditor != nullptr; }))
                return;
            TakeRing(f, look);
            f.OnGui([&] { ::SendMessageA(f.grid.m_hWndInplaceEditor, WM_CANCELMODE, 0, 0); });
        });
        EXPECT_TRUE(f.Activate(1, 3));
        f.Join();
        ASSERT_TRUE(look.bTaken) << c.szWhat;
        EXPECT_EQ(3, look.rcClient.left - look.rcWindow.left) << c.szWhat;
        EXPECT_EQ(2, look.rcClient.top - look.rcWindow.top) << c.szWhat;
        EXPECT_EQ(2, look.rcWindow.right - look.rcClient.right) << c.szWhat;
        EXPECT_EQ(2, look.rcWindow.bottom - look.rcClient.bottom) << c.szWhat;
        EXPECT_EQ(c.clrCorner, look.clrCorner) << c.szWhat;
        EXPECT_EQ(clrBack, look.clrRing) << c.szWhat;
    }
}

// An editor made in another parent window has no ring.
TEST(GridInplaceEditorRing, OtherParentTable)
{
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CGridTestTextCell), RUNTIME_CLASS(CExtGridCellStringMasked)})
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, f.Cell(1, 3, pClass));
        RingLook look;
        f.Script([&] {
            if (!f.WaitFor([&] { return f.grid.m_hWndInplaceEditor != nullptr; }))
                return;
            TakeRing(f, look);
            f.OnGui([&] { ::SendMessageA(f.grid.m_hWndInplaceEditor, WM_CANCELMODE, 0, 0); });
        });
        EXPECT_TRUE(f.Activate(1, 3, nullptr, 0, 0, false, f.host.m_hWnd));
        f.Join();
        ASSERT_TRUE(look.bTaken) << pClass->m_lpszClassName;
        EXPECT_TRUE(::EqualRect(&look.rcWindow, &look.rcClient)) << pClass->m_lpszClassName;
    }
}

// Where the caret starts: an editor replacing its left neighbour's has it at the start, one
// replacing its right neighbour's at the end; a fresh one selects everything (nothing when the
// cell's extended style has 0x4000). Leaving by Left and Right commits the text.
TEST(GridInplaceNavigation, CaretFromWhereEditingCame)
{
    InplaceFixture f;
    ASSERT_TRUE(f.Open(0x281E0090 | 0x20));
    f.Cell(2, 1)->TextSet("links");
    f.grid.FocusSet(POINT{3, 1}, false, false, false, false);
    std::pair<DWORD, DWORD> selFresh, selFromRight, selFromLeft;
    LONG nColAfterLeft = -1, nColAfterRight = -1;
    f.Script([&] {
        if (!f.WaitEditor())
            return;
        selFresh = f.EditorSel();
        const HWND hFirst = f.Editor();
        if (!f.TapAndWait(VK_HOME))
            return;
        ::SendMessageA(hFirst, WM_SETTEXT, 0, (LPARAM) "rechts");
        ::SendMessageA(hFirst, EM_SETSEL, 0, 0);
        Tap(VK_LEFT);
        if (!f.WaitFor([&] { return f.Editor() != hFirst && f.grid.m_nEditorCol == 2 && ::IsWindowVisible(f.Editor()); }))
            return;
        nColAfterLeft = f.grid.m_nEditorCol;
        selFromRight = f.EditorSel();
        const HWND hSecond = f.Editor();
        Tap(VK_RIGHT);
        if (!f.WaitFor([&] { return f.Editor() != hSecond && f.grid.m_nEditorCol == 3 && ::IsWindowVisible(f.Editor()); }))
            return;
        nColAfterRight = f.grid.m_nEditorCol;
        selFromLeft = f.EditorSel();
        Tap(VK_ESCAPE);
    });
    EXPECT_TRUE(f.Activate(3, 1));
    f.Join();
    EXPECT_FALSE(f.m_bWorkerFailed);
    EXPECT_EQ(std::make_pair(DWORD(0), DWORD(3)), selFresh);
    EXPECT_EQ(2, nColAfterLeft);
    EXPECT_EQ(std::make_pair(DWORD(5), DWORD(5)), selFromRight);
    EXPECT_EQ(3, nColAfterRight);
    EXPECT_EQ(std::make_pair(DWORD(0), DWORD(0)), selFromLeft);
    EXPECT_EQ("rechts", std::string(f.Text(3, 1)));
    EXPECT_EQ("links", std::string(f.Text(2, 1)));
    EXPECT_EQ(nullptr, f.grid.m_hWndInplaceEditor);
    EXPECT_EQ(-1, f.grid.InplaceEditingColumnGet());
}

TEST(GridInplaceNavigation, NoInitialSelectionWithOption)
{
    InplaceFixture f;
    ASSERT_TRUE(f.Open());
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CGridTestTextCell), RUNTIME_CLASS(CExtGridCellStringMasked)})
    {
        CExtGridCell* pCell = f.Cell(pClass == RUNTIME_CLASS(CGridTestTextCell) ? 0 : 1, 3, pClass);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("frei");
        pCell->ModifyStyleEx(0x4000, 0);
        std::pair<DWORD, DWORD> sel(99, 99);
        f.grid.m_hEditor = nullptr;
        f.Script([&] {
            if (!f.WaitEditor())
                return;
            sel = f.EditorSel();
            Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(pClass == RUNTIME_CLASS(CGridTestTextCell) ? 0 : 1, 3));
        f.Join();
        EXPECT_EQ(sel.first, sel.second) << pClass->m_lpszClassName;
    }
}

// Delete through the loop: at the end of the text nothing goes, at the caret one character.
TEST(GridInplaceNavigation, DeleteKeyTable)
{
    struct Case
    {
        int vkPlace;
        const char* szText;
    } cases[] = {{VK_END, "abc"}, {VK_HOME, "bc"}};
    for (const Case& c : cases)
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        f.Script([&] {
            if (!f.WaitEditor() || !f.TapAndWait(c.vkPlace))
                return;
            const int nBefore = f.grid.Count(WM_KEYDOWN, VK_DELETE);
            Tap(VK_DELETE);
            if (f.WaitFor([&] { return f.grid.Count(WM_KEYDOWN, VK_DELETE) > nBefore; }) && f.TapAndWait(VK_SHIFT))
                Tap(VK_RETURN);
        });
        EXPECT_TRUE(f.Activate(1, 1));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed);
        EXPECT_EQ(c.szText, std::string(f.Text(1, 1))) << c.vkPlace;
    }
}

// A click on another cell ends the loop; the editor commits its text through its focus loss.
// Escape discards what was typed.
TEST(GridInplaceNavigation, ClickElsewhereCommitsEscapeDiscards)
{
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        f.Script([&] {
            if (!f.WaitFor([&] { return f.EditorText() == "xy"; }))
                return;
            RECT rcWhole = {}, rcCell = {};
            f.OnGui([&] { f.grid.CellRectGet(3, 2, 0, 0, rcWhole, rcCell); });
            POINT pt = {rcCell.left + 10, rcCell.top + 8};
            ::ClientToScreen(f.grid.m_hWnd, &pt);
            telvtest::MoveMouse(pt);
            INPUT in[2] = {};
            in[0].type = in[1].type = INPUT_MOUSE;
            in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            ::SendInput(2, in, sizeof(INPUT));
            // A click that never arrives fails the test instead of leaving the loop running.
            f.WaitFor([&] { return !f.grid.InplaceLoopRunning(); });
        });
        EXPECT_TRUE(f.Activate(1, 1, "xy"));
        f.Join();
        // The click that ended the editing is taken in here, not by the next window there.
        EXPECT_TRUE(gridtest::Wait([] {
            MSG m;
            return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0
                   && !::PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE);
        }));
        EXPECT_FALSE(f.m_bWorkerFailed);
        EXPECT_EQ("xy", std::string(f.Text(1, 1)));
        ASSERT_EQ(1u, f.grid.m_commits.size());
        EXPECT_EQ(1, f.grid.m_commits[0].nColNo);
    }
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        f.Script([&] {
            if (f.WaitFor([&] { return f.EditorText() == "zz"; }))
                Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(1, 1, "zz"));
        f.Join();
        EXPECT_EQ("abc", std::string(f.Text(1, 1)));
        EXPECT_TRUE(f.grid.m_commits.empty());
    }
}

// A popup menu of the toolkit that is open when an editing starts is closed first: while the
// editor is open no menu is.
TEST(GridInplaceActivation, OpenMenuClosedAtActivation)
{
    PaintManagerScope pm;
    InplaceFixture f;
    ASSERT_TRUE(f.Open());
    struct CloseMenu
    {
        ~CloseMenu()
        {
            CExtPopupMenuSite::g_DefPopupMenuSite.Reset();
            gridtest::Wait([] { return !IsPopupMenuActive(); });
        }
    } closeMenu;
    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->CreatePopupMenu(f.host.m_hWnd));
    pMenu->ItemInsertSpecial(100, -1, "Eins", nullptr);
    ASSERT_TRUE(pMenu->TrackPopupMenu(0, 300, 400));
    ASSERT_TRUE(gridtest::Wait([] { return IsPopupMenuActive(); }));
    int nMenuWhileEditing = -1;
    f.Script([&] {
        if (!f.WaitEditor())
            return;
        f.OnGui([&] { nMenuWhileEditing = IsPopupMenuActive() ? 1 : 0; });
        ::PostMessageA(f.grid.m_hWnd, WM_CANCELMODE, 0, 0);
    });
    EXPECT_TRUE(f.Activate(1, 1));
    f.Join();
    EXPECT_FALSE(f.m_bWorkerFailed);
    EXPECT_EQ(0, nMenuWhileEditing);
}

namespace
{
// The framework's tool tip windows of this thread that the window owns.
struct ToolTipSearch
{
    HWND hOwner;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectOwnedToolTip(HWND h, LPARAM l)
{
    auto* p = reinterpret_cast<ToolTipSearch*>(l);
    char sz[64] = {};
    ::GetClassNameA(h, sz, sizeof(sz));
    if (lstrcmpiA(sz, TOOLTIPS_CLASSA) == 0 && ::GetWindow(h, GW_OWNER) == p->hOwner)
        p->found.push_back(h);
    return TRUE;
}

std::vector<HWND> OwnedToolTips(HWND hOwner)
{
    ToolTipSearch search{hOwner, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectOwnedToolTip, (LPARAM)&search);
    return search.found;
}
} // namespace

namespace
{
// A field cell that counts the tools of one tip when its editor is made: inside the
// activation, after its set-up steps and before its loop hands any message on.
class CInplaceToolCountCell : public CInplaceFieldCell
{
    DECLARE_DYNCREATE(CInplaceToolCountCell)
public:
    static inline HWND s_hTip = nullptr;
    static inline int s_nTools = -1;
    explicit CInplaceToolCountCell(CExtGridDataProvider* pProvider = nullptr) : CInplaceFieldCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    HWND CreateInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                           const RECT& rcCell, const RECT& rcEditor) override
    {
        if (s_hTip != nullptr)
            s_nTools = (int)::SendMessageA(s_hTip, TTM_GETTOOLCOUNT, 0, 0);
        return CInplaceFieldCell::CreateInplaceEdit(pWndParent, wnd, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo,
                                                    nColType, nRowType, rcCellExtra, rcCell, rcEditor);
    }
};
IMPLEMENT_DYNCREATE(CInplaceToolCountCell, CInplaceFieldCell)
} // namespace

// Starting an editor cancels the framework's tool tips: the tool that the host's tip holds for
// the grid below the pointer is gone when the editor is made. The cell's editor is a plain window
// that knows nothing of tips, and the pointer rests on a window of its own beside the host (so
// no pointer move over the grid brings the tool back), so that only the activation can have
// dropped the tool.
TEST(GridInplaceActivation, ToolTipsCancelledAtActivation)
{
    InplaceFixture f;
    ASSERT_TRUE(f.Open());
    ASSERT_NE(nullptr, f.Cell(1, 3, RUNTIME_CLASS(CInplaceToolCountCell)));
    RECT rcHost = {}, rcGrid = {};
    f.host.GetWindowRect(&rcHost);
    f.grid.GetWindowRect(&rcGrid);
    struct Pad
    {
        HWND h = ::CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr,
                                   nullptr, nullptr, nullptr);
        ~Pad() { ::DestroyWindow(h); }
    } pad;
    ASSERT_NE(nullptr, pad.h);
    ::SetWindowPos(pad.h, HWND_TOPMOST, rcHost.right + 20, rcHost.top, 120, 120,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ASSERT_TRUE(telvtest::MoveMouse(POINT{rcHost.right + 80, rcHost.top + 60}));
    f.host.EnableToolTips(TRUE);
    struct TipsOff
    {
        CWnd& host;
        ~TipsOff() { host.EnableToolTips(FALSE); }
    } tipsOff{f.host};
    // A pointer move over the grid as the host's message pre-translation hands it to its tips.
    const POINT ptScreen = {rcGrid.left + 30, rcGrid.top + 30};
    POINT pt = ptScreen;
    ::ScreenToClient(f.host.m_hWnd, &pt);
    // The framework's tip is the one that has a tool more after the move (the host may own
    // other tips, of the toolkit's own).
    std::vector<std::pair<HWND, int>> before;
    for (HWND h : OwnedToolTips(f.host.m_hWnd))
        before.emplace_back(h, (int)::SendMessageA(h, TTM_GETTOOLCOUNT, 0, 0));
    MSG move = {f.host.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y), ::GetTickCount(), ptScreen};
    f.host.FilterToolTipMessage(&move);
    std::vector<HWND> gained;
    for (HWND h : OwnedToolTips(f.host.m_hWnd))
    {
        int nBefore = 0;
        for (const auto& b : before)
            if (b.first == h)
                nBefore = b.second;
        if ((int)::SendMessageA(h, TTM_GETTOOLCOUNT, 0, 0) == nBefore + 1)
            gained.push_back(h);
    }
    ASSERT_EQ(1u, gained.size()) << "the grid's tool in the framework's tip";
    const HWND hTip = gained[0];
    const int nToolsBefore = (int)::SendMessageA(hTip, TTM_GETTOOLCOUNT, 0, 0);
    ASSERT_EQ(1, nToolsBefore);
    // Counted as the editor is made: a later pointer move over the grid, handed on by the
    // editing loop, may bring the tool back, as it would for a user.
    CInplaceToolCountCell::s_hTip = hTip;
    CInplaceToolCountCell::s_nTools = -1;
    f.Script([&] {
        if (!f.WaitFor([&] {
                const HWND h = f.grid.m_hWndInplaceEditor;
                return h != nullptr && ::IsWindowVisible(h);
            }))
            return;
        ::PostMessageA(f.grid.m_hWnd, WM_CANCELMODE, 0, 0);
    });
    EXPECT_TRUE(f.Activate(1, 3));
    f.Join();
    CInplaceToolCountCell::s_hTip = nullptr;
    EXPECT_FALSE(f.m_bWorkerFailed);
    EXPECT_EQ(0, CInplaceToolCountCell::s_nTools);
}

// A control rectangle handed to the activation places the editor there (inside the grid its
// window covers the rectangle one pixel wider on every side); an empty or inverted one puts the
// editor over the cell.
TEST(GridInplaceActivation, ControlRectangleGivenTable)
{
    struct Case
    {
        const char* szWhat;
        RECT rcControl;
        bool bOverTheCell;
    } cases[] = {
        {"given", {150, 40, 330, 70}, false},
        {"given, lower", {160, 76, 300, 100}, false},
        {"empty", {0, 0, 0, 0}, true},
        {"inverted", {330, 70, 150, 40}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, f.Cell(2, 1));
        RECT rcWhole = {}, rcCell = {};
        LONG nVisibleCol = 0, nVisibleRow = 0;
        ASSERT_TRUE(f.grid.CellRectGet(2, 1, 0, 0, rcWhole, rcCell, &nVisibleCol, &nVisibleRow));
        ASSERT_FALSE(::EqualRect(&rcCell, &c.rcControl));
        const RECT rcBase = c.bOverTheCell ? rcCell : c.rcControl;
        const RECT rcExpected = {rcBase.left - 1, rcBase.top - 1, rcBase.right + 1, rcBase.bottom + 1};
        RECT rcShown = {};
        std::string strShown;
        f.Script([&] {
            if (!f.WaitEditor())
                return;
            f.OnGui([&] {
                const HWND h = f.grid.m_hWndInplaceEditor;
                ::GetWindowRect(h, &rcShown);
                ::MapWindowPoints(nullptr, f.grid.m_hWnd, reinterpret_cast<POINT*>(&rcShown), 2);
            });
            strShown = f.EditorText();
            Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.grid.InplaceActivate(nVisibleCol, nVisibleRow, 2, 1, 0, 0, rcWhole, rcCell, c.rcControl, false,
                                           nullptr, f.grid.m_hWnd));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed);
        EXPECT_EQ(rcExpected.left, rcShown.left);
        EXPECT_EQ(rcExpected.top, rcShown.top);
        EXPECT_EQ(rcExpected.right, rcShown.right);
        EXPECT_EQ(rcExpected.bottom, rcShown.bottom);
        EXPECT_EQ("abc", strShown) << "the cell's editor, wherever it stands";
    }
}

// A text editor made by its cell answers its own run-time class and its control's, and none of
// the other text editors'.
TEST(GridInplaceTextEditors, MadeEditorsAnswerTheirRecordsTable)
{
    CRuntimeClass* const editors[] = {RUNTIME_CLASS(CExtGridInplaceEdit), RUNTIME_CLASS(CExtGridInplaceEditMasked),
                                      RUNTIME_CLASS(CExtGridInplaceEditSystemNumber),
                                      RUNTIME_CLASS(CExtGridInplaceEditSystemCurrency)};
    struct Case
    {
        CRuntimeClass* pCellClass;
        CRuntimeClass* pEditor;
        CRuntimeClass* pControl;
    } cases[] = {
        {RUNTIME_CLASS(CGridTestTextCell), RUNTIME_CLASS(CExtGridInplaceEdit), RUNTIME_CLASS(CExtEditBase)},
        {RUNTIME_CLASS(CExtGridCellStringMasked), RUNTIME_CLASS(CExtGridInplaceEditMasked),
         RUNTIME_CLASS(CExtEditMasked)},
        {RUNTIME_CLASS(CExtGridCellSystemNumber), RUNTIME_CLASS(CExtGridInplaceEditSystemNumber),
         RUNTIME_CLASS(CExtEditSystemNumber)},
        {RUNTIME_CLASS(CExtGridCellSystemCurrency), RUNTIME_CLASS(CExtGridInplaceEditSystemCurrency),
         RUNTIME_CLASS(CExtEditSystemCurrency)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pEditor->m_lpszClassName);
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, f.Cell(1, 3, c.pCellClass));
        CRuntimeClass* pAnswered = nullptr;
        bool bControl = false;
        std::vector<CRuntimeClass*> kinds;
        f.Script([&] {
            if (!f.WaitEditor())
                return;
            f.OnGui([&] {
                CWnd* p = CWnd::FromHandlePermanent(f.grid.m_hWndInplaceEditor);
                if (p == nullptr)
                    return;
                pAnswered = p->GetRuntimeClass();
                bControl = p->IsKindOf(c.pControl);
                for (CRuntimeClass* pEditor : editors)
                    if (p->IsKindOf(pEditor))
                        kinds.push_back(pEditor);
            });
            Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(1, 3));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed);
        EXPECT_EQ(c.pEditor, pAnswered);
        EXPECT_TRUE(bControl);
        EXPECT_EQ(std::vector<CRuntimeClass*>{c.pEditor}, kinds);
    }
}

// A cell that goes away while its editor is open ends the editing: the loop returns, the editor
// goes without telling the vanished cell anything, nothing is committed, and the grid edits
// again afterwards.
TEST(GridInplaceNavigation, CellRemovedWhileEditingTable)
{
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CGridTestTextCell), RUNTIME_CLASS(CExtGridCellSystemNumber)})
    {
        SCOPED_TRACE(pClass->m_lpszClassName);
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.Cell(1, 3, pClass);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("12");
        HWND hEditor = nullptr;
        LONG nRowsLeft = -1;
        f.Script([&] {
            if (!f.WaitFor([&] { return f.EditorText() == "34"; }))
                return;
            hEditor = f.Editor();
            f.OnGui([&] { nRowsLeft = f.grid.RowRemove(3, 1) == 1 ? f.grid.RowCountGet() : -1; });
        });
        EXPECT_TRUE(f.Activate(1, 3, "34"));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed);
        EXPECT_EQ(3, nRowsLeft);
        EXPECT_FALSE(f.grid.InplaceLoopRunning());
        EXPECT_FALSE(::IsWindow(hEditor));
        EXPECT_TRUE(f.grid.m_reported.empty());
        EXPECT_TRUE(f.grid.m_commits.empty());
        // Another cell edits as before.
        f.Script([&] {
            if (f.WaitFor([&] { return f.EditorText() == "5"; }))
                Tap(VK_RETURN);
        });
        EXPECT_TRUE(f.Activate(1, 1, "5"));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed);
        EXPECT_STREQ("5", (LPCSTR)f.Text(1, 1));
    }
}

// A cell whose pre-translation takes Enter keeps it from the editor: Enter does not end the
// editing, Escape (not taken) does.
TEST(GridInplaceNavigation, PreTranslationTakesKeys)
{
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CGridTestTextCell), RUNTIME_CLASS(CExtGridCellStringMasked)})
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, f.Cell(1, 3, pClass));
        f.grid.m_preTranslateTakes = {VK_RETURN};
        bool bOpenAfterEnter = false;
        f.Script([&] {
            if (!f.WaitFor([&] { return f.EditorText() == "neu"; }))
                return;
            const int nBefore = f.grid.m_nPreTranslated;
            Tap(VK_RETURN);
            if (!f.WaitFor([&] { return f.grid.m_nPreTranslated > nBefore; }) || !f.TapAndWait(VK_SHIFT))
                return;
            bOpenAfterEnter = ::IsWindowVisible(f.Editor()) != FALSE;
            Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(1, 3, "neu"));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed) << pClass->m_lpszClassName;
        EXPECT_TRUE(bOpenAfterEnter) << pClass->m_lpszClassName;
        EXPECT_EQ(0, f.grid.Count(WM_KEYDOWN, VK_RETURN)) << pClass->m_lpszClassName;
        EXPECT_TRUE(f.grid.m_commits.empty()) << pClass->m_lpszClassName;
    }
}

// Once the editing has ended the cell is no longer asked: while the editor ends (when it tells
// the cell its text) its pre-translation leaves an Enter alone and the cell that took Enter
// while editing hears nothing of it. For the plain and the masked editor.
TEST(GridInplaceNavigation, PreTranslationNotAskedAfterTheEnd)
{
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CGridTestTextCell), RUNTIME_CLASS(CExtGridCellStringMasked)})
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        ASSERT_NE(nullptr, f.Cell(1, 3, pClass));
        f.grid.m_preTranslateTakes = {VK_RETURN};
        int nAnswerWhileEditing = -1, nAskedWhileEditing = -1;
        f.Script([&] {
            if (!f.WaitFor([&] { return f.EditorText() == "neu"; }))
                return;
            const HWND hEditor = f.Editor();
            f.OnGui([&] {
                const int nBefore = f.grid.m_nPreTranslated;
                MSG msg = {hEditor, WM_KEYDOWN, VK_RETURN, 0x001C0001};
                nAnswerWhileEditing = CWnd::FromHandlePermanent(hEditor)->PreTranslateMessage(&msg);
                nAskedWhileEditing = f.grid.m_nPreTranslated - nBefore;
                f.grid.m_bProbeAtTheEnd = true;
            });
            Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(1, 3, "neu"));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed) << pClass->m_lpszClassName;
        EXPECT_EQ(TRUE, nAnswerWhileEditing) << pClass->m_lpszClassName;
        EXPECT_EQ(1, nAskedWhileEditing) << pClass->m_lpszClassName;
        EXPECT_EQ(FALSE, f.grid.m_nProbeAnswer) << pClass->m_lpszClassName;
        EXPECT_EQ(0, f.grid.m_nAskedAtTheEnd) << pClass->m_lpszClassName;
        EXPECT_TRUE(f.grid.m_commits.empty()) << pClass->m_lpszClassName;
    }
}

// Ctrl+X and Shift+Delete: the control sees the key once, the key is taken from the queue and
// exactly one cut follows (a copy for a read-only cell); the text goes to the clipboard.
TEST(GridInplaceShortcuts, CutKeysTakenOnceTable)
{
    struct Case
    {
        const char* szWhat;
        int vkModifier, vkKey;
        DWORD dwStyle;
        const char* szTextAfter;
        int nCuts, nCopies;
    } cases[] = {
        {"Ctrl+X", VK_CONTROL, 'X', 0, "", 1, 0},
        {"Shift+Delete", VK_SHIFT, VK_DELETE, 0, "", 1, 0},
        {"Ctrl+X read-only", VK_CONTROL, 'X', 0x20000000, "schnitt", 0, 1},
        {"Shift+Delete read-only", VK_SHIFT, VK_DELETE, 0x20000000, "schnitt", 0, 1},
    };
    for (const Case& c : cases)
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.Cell(1, 1);
        pCell->TextSet("schnitt");
        pCell->ModifyStyle(c.dwStyle, 0);
        ASSERT_TRUE(telvtest::PutClipboardText("vorher"));
        std::string strAfter;
        int nKeyDowns = -1;
        f.Script([&] {
            if (!f.WaitEditorFocused())
                return;
            const UINT nClip = c.nCuts != 0 ? WM_CUT : WM_COPY;
            Keys({c.vkModifier, c.vkKey});
            if (!f.WaitFor([&] { return f.grid.Count(nClip) > 0; }))
                return;
            Keys({-c.vkKey, -c.vkModifier});
            if (!f.WaitFor([&] { return f.grid.Count(WM_KEYUP, (WPARAM)c.vkModifier) > 0; }) || !f.TapAndWait(VK_SHIFT))
                return;
            strAfter = f.EditorText();
            nKeyDowns = f.grid.Count(WM_KEYDOWN, (WPARAM)c.vkKey);
            Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(1, 1));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed) << c.szWhat;
        EXPECT_EQ(c.szTextAfter, strAfter) << c.szWhat;
        EXPECT_EQ(c.nCuts, f.grid.Count(WM_CUT)) << c.szWhat;
        EXPECT_EQ(c.nCopies, f.grid.Count(WM_COPY)) << c.szWhat;
        // The control had the key once, and the cell was told once.
        EXPECT_EQ(2, nKeyDowns) << c.szWhat;
        EXPECT_EQ("schnitt", telvtest::ReadClipboardText()) << c.szWhat;
    }
}

// The locale number and masked editors: Tab is ignored and the dialog code asks for every key;
// Enter on a read-only cell ends without applying; a paste the cell refuses changes nothing.
TEST(GridInplaceTextEditors, KeysAndRefusalsTable)
{
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CExtGridCellSystemNumber), RUNTIME_CLASS(CExtGridCellStringMasked)})
    {
        const char* szClass = pClass->m_lpszClassName;
        {
            InplaceFixture f;
            ASSERT_TRUE(f.Open());
            CExtGridCell* pCell = f.Cell(1, 3, pClass);
            ASSERT_NE(nullptr, pCell);
            pCell->TextSet("12");
            std::string strBefore = "?", strAfterTab = "!", strAfterPaste = "!";
            std::pair<DWORD, DWORD> selBefore, selAfterPaste;
            LRESULT lDlgCode = 0;
            bool bOpenAfterTab = false;
            f.grid.m_strRefuse = "5";
            ASSERT_TRUE(telvtest::PutClipboardText("5"));
            f.Script([&] {
                if (!f.WaitEditor())
                    return;
                strBefore = f.EditorText();
                lDlgCode = ::SendMessageA(f.Editor(), WM_GETDLGCODE, 0, 0);
                if (!f.TapAndWait(VK_TAB))
                    return;
                strAfterTab = f.EditorText();
                bOpenAfterTab = ::IsWindowVisible(f.Editor()) != FALSE;
                ::SendMessageA(f.Editor(), EM_SETSEL, 1, 1);
                selBefore = f.EditorSel();
                const int nPastes = f.grid.Count(WM_PASTE);
                Keys({VK_CONTROL, 'V'});
                if (!f.WaitFor([&] { return f.grid.Count(WM_PASTE) > nPastes; }))
                    return;
                Keys({-'V', -VK_CONTROL});
                if (!f.WaitFor([&] { return f.grid.Count(WM_KEYUP, VK_CONTROL) > 0; }))
                    return;
                strAfterPaste = f.EditorText();
                selAfterPaste = f.EditorSel();
                Tap(VK_ESCAPE);
            });
            EXPECT_TRUE(f.Activate(1, 3));
            f.Join();
            EXPECT_FALSE(f.m_bWorkerFailed) << szClass;
            EXPECT_EQ(0x87, lDlgCode) << szClass;
            EXPECT_EQ(strBefore, strAfterTab) << szClass;
            EXPECT_TRUE(bOpenAfterTab) << szClass;
            EXPECT_EQ(strBefore, strAfterPaste) << szClass;
            EXPECT_EQ(selBefore, selAfterPaste) << szClass;
            EXPECT_TRUE(f.grid.m_commits.empty()) << szClass;
        }
        {
            InplaceFixture f;
            ASSERT_TRUE(f.Open());
            CExtGridCell* pCell = f.Cell(1, 3, pClass);
            ASSERT_NE(nullptr, pCell);
            pCell->TextSet("12");
            pCell->ModifyStyle(0x20000000, 0);
            f.Script([&] {
                if (f.WaitEditor())
                    Tap(VK_RETURN);
            });
            EXPECT_TRUE(f.Activate(1, 3));
            f.Join();
            EXPECT_FALSE(f.m_bWorkerFailed) << szClass;
            ASSERT_EQ(1u, f.grid.m_reported.size()) << szClass;
            EXPECT_FALSE(f.grid.m_reported[0].second) << szClass;
            EXPECT_TRUE(f.grid.m_commits.empty()) << szClass;
        }
    }
}

// A read-only editor (by the cell's style bit or by its look query) ends as any text editor:
// its focus loss applies; Enter applies unless the cell's style has the read-only bit.
TEST(GridInplaceTextEditors, ReadOnlyEndingsTable)
{
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass;
        DWORD dwStyle;
        bool bClickElsewhere; // else Enter
        bool bApply;
    } cases[] = {
        {"style bit, Enter", RUNTIME_CLASS(CGridTestTextCell), 0x20000000, false, false},
        {"look query, Enter", RUNTIME_CLASS(CInplaceReadOnlyLookCell), 0, false, true},
        {"style bit, focus loss", RUNTIME_CLASS(CGridTestTextCell), 0x20000000, true, true},
        {"look query, focus loss", RUNTIME_CLASS(CInplaceReadOnlyLookCell), 0, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.Cell(1, 3, c.pClass);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("fest");
        pCell->ModifyStyle(c.dwStyle, 0);
        bool bReadOnlyEdit = false;
        f.Script([&] {
            if (!f.WaitEditorFocused())
                return;
            bReadOnlyEdit = (::GetWindowLongA(f.Editor(), GWL_STYLE) & ES_READONLY) != 0;
            if (!c.bClickElsewhere)
            {
                Tap(VK_RETURN);
                return;
            }
            RECT rcWhole = {}, rcCell = {};
            f.OnGui([&] { f.grid.CellRectGet(3, 2, 0, 0, rcWhole, rcCell); });
            POINT pt = {rcCell.left + 10, rcCell.top + 8};
            ::ClientToScreen(f.grid.m_hWnd, &pt);
            telvtest::MoveMouse(pt);
            INPUT in[2] = {};
            in[0].type = in[1].type = INPUT_MOUSE;
            in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            ::SendInput(2, in, sizeof(INPUT));
            f.WaitFor([&] { return !f.grid.InplaceLoopRunning(); });
        });
        EXPECT_TRUE(f.Activate(1, 3));
        f.Join();
        gridtest::Wait([] {
            MSG m;
            return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) == 0
                   && !::PeekMessageA(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_NOREMOVE);
        });
        EXPECT_FALSE(f.m_bWorkerFailed);
        EXPECT_TRUE(bReadOnlyEdit);
        ASSERT_EQ(1u, f.grid.m_reported.size());
        EXPECT_EQ("fest", f.grid.m_reported[0].first);
        EXPECT_EQ(c.bApply, f.grid.m_reported[0].second);
        EXPECT_EQ(c.bApply ? 1u : 0u, f.grid.m_commits.size());
        EXPECT_STREQ("fest", (LPCSTR)f.Text(1, 3));
    }
}

// Leaving by Left at caret 0: from column 3 the text is applied and the editing goes on in
// column 2 (not with the grid style 0x40000000); in column 0 the editor stays. With a
// selection Left and Right stay in the editor.
TEST(GridInplaceTextEditors, LeftAtTheEdgeTable)
{
    struct Case
    {
        const char* szWhat;
        LONG nCol;
        DWORD dwStyleAdd;
        bool bSelection;
        bool bLeaves, bReopens;
    } cases[] = {
        {"column 3", 3, 0, false, true, true},
        {"column 3, no re-edit", 3, 0x40000000, false, true, false},
        {"column 0", 0, 0, false, false, false},
        {"column 3, selection", 3, 0, true, false, false},
    };
    for (const Case& c : cases)
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open(0x281E0090 | 0x20 | c.dwStyleAdd));
        for (LONG nCol = 0; nCol < 4; ++nCol)
        {
            CExtGridCell* pCell = f.Cell(nCol, 3, RUNTIME_CLASS(CExtGridCellSystemNumber));
            ASSERT_NE(nullptr, pCell) << c.szWhat;
            pCell->TextSet("12");
        }
        f.grid.FocusSet(POINT{c.nCol, 3}, false, false, false, false);
        bool bSameOpen = false;
        f.Script([&] {
            if (!f.WaitEditor())
                return;
            const HWND hFirst = f.Editor();
            ::SendMessageA(hFirst, EM_SETSEL, 0, c.bSelection ? 1 : 0);
            const int nBefore = f.grid.Count(WM_KEYDOWN, VK_LEFT);
            Tap(VK_LEFT);
            if (!f.WaitFor([&] { return f.grid.Count(WM_KEYDOWN, VK_LEFT) > nBefore; }))
                return;
            if (c.bReopens)
            {
                if (f.WaitFor([&] { return f.grid.m_nEditorCol == 2 && f.Editor() != hFirst; }))
                    Tap(VK_ESCAPE);
                return;
            }
            if (c.bLeaves)
                return;
            if (!f.TapAndWait(VK_SHIFT))
                return;
            bSameOpen = f.Editor() == hFirst && ::IsWindowVisible(hFirst);
            if (c.bSelection)
            {
                Tap(VK_RIGHT);
                if (!f.TapAndWait(VK_SHIFT))
                    return;
                bSameOpen = bSameOpen && f.Editor() == hFirst && ::IsWindowVisible(hFirst);
            }
            Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(c.nCol, 3));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed) << c.szWhat;
        EXPECT_EQ(c.bLeaves ? 1u : 0u, f.grid.m_commits.size()) << c.szWhat;
        if (c.bLeaves && !f.grid.m_commits.empty())
            EXPECT_EQ(c.nCol, f.grid.m_commits[0].nColNo) << c.szWhat;
        EXPECT_EQ(c.bReopens, f.grid.m_nEditorCol == 2) << c.szWhat;
        if (!c.bLeaves)
            EXPECT_TRUE(bSameOpen) << c.szWhat;
    }
}

// Leaving a text editor by an arrow key at its edge. Up and Down leave with the grid style 0x40:
// the text is applied, the focus moves and the editing goes on in the next row (not with
// 0x80000000); without 0x40, or with the rows scrolled as records (scroll mode 3), the editor
// stays. Right at the end of the text and Left at its start leave with 0x20, but not from the
// last column, nor with the columns scrolled as records.
TEST(GridInplaceTextEditors, ArrowsLeavingTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyleAdd;
        DWORD dwScrollModeAdd; // added to the scroll item style
        LONG nCol, nRow;
        int vk;
        bool bLeaves, bReopens;
        LONG nColAfter, nRowAfter; // where the editing goes on
    } cases[] = {
        {"Down with 0x40", 0x40, 0, 1, 1, VK_DOWN, true, true, 1, 2},
        {"Up with 0x40", 0x40, 0, 1, 1, VK_UP, true, true, 1, 0},
        {"Down with 0x40, no re-edit", 0x40 | 0x80000000, 0, 1, 1, VK_DOWN, true, false, -1, -1},
        {"Down without 0x40", 0, 0, 1, 1, VK_DOWN, false, false, -1, -1},
        {"Down with 0x40, scroll mode 3", 0x40, 0x4, 1, 1, VK_DOWN, false, false, -1, -1},
        {"Right with 0x20, column 2", 0x20, 0, 2, 1, VK_RIGHT, true, true, 3, 1},
        {"Right with 0x20, last column", 0x20, 0, 3, 1, VK_RIGHT, false, false, -1, -1},
        {"Left with 0x20, column 2", 0x20, 0, 2, 1, VK_LEFT, true, true, 1, 1},
        {"Left with 0x20, column 2, columns scroll mode 3", 0x20, 0x1, 2, 1, VK_LEFT, false, false, -1, -1},
        {"Right with 0x20, column 2, columns scroll mode 3", 0x20, 0x1, 2, 1, VK_RIGHT, false, false, -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        InplaceFixture f;
        ASSERT_TRUE(f.Open(0x281E0090 | c.dwStyleAdd));
        if (c.dwScrollModeAdd != 0)
        {
            f.grid.ModifyScrollItemStyle(c.dwScrollModeAdd, 0, false);
            ASSERT_EQ(3, f.grid.GetScrollMode(c.vk == VK_LEFT || c.vk == VK_RIGHT));
        }
        f.grid.FocusSet(POINT{c.nCol, c.nRow}, false, false, false, false);
        bool bSameOpen = false;
        LONG nColAfter = -1, nRowAfter = -1;
        f.Script([&] {
            if (!f.WaitEditorFocused())
                return;
            const HWND hFirst = f.Editor();
            const int nCaret = c.vk == VK_LEFT ? 0 : 3; // before or after the text
            ::SendMessageA(hFirst, EM_SETSEL, nCaret, nCaret);
            const int nBefore = f.grid.Count(WM_KEYDOWN, (WPARAM)c.vk);
            Tap(c.vk);
            if (!f.WaitFor([&] { return f.grid.Count(WM_KEYDOWN, (WPARAM)c.vk) > nBefore; }))
                return;
            if (c.bReopens)
            {
                if (f.WaitFor([&] { return f.Editor() != hFirst && ::IsWindowVisible(f.Editor()); }))
                {
                    nColAfter = f.grid.m_nEditorCol;
                    nRowAfter = f.grid.m_nEditorRow;
                    Tap(VK_ESCAPE);
                }
                return;
            }
            if (c.bLeaves)
                return;
            if (!f.TapAndWait(VK_SHIFT))
                return;
            bSameOpen = f.Editor() == hFirst && ::IsWindowVisible(hFirst);
            Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(c.nCol, c.nRow, "xy"));
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed);
        ASSERT_EQ(c.bLeaves ? 1u : 0u, f.grid.m_commits.size());
        if (c.bLeaves)
        {
            EXPECT_EQ(c.nCol, f.grid.m_commits[0].nColNo);
            EXPECT_EQ(c.nRow, f.grid.m_commits[0].nRowNo);
            EXPECT_STREQ("xy", (LPCSTR)f.Text(c.nCol, c.nRow));
        }
        else
        {
            EXPECT_TRUE(bSameOpen);
            EXPECT_STREQ("abc", (LPCSTR)f.Text(c.nCol, c.nRow));
        }
        EXPECT_EQ(c.nColAfter, nColAfter);
        EXPECT_EQ(c.nRowAfter, nRowAfter);
        if (!c.bReopens)
        {
            // No other cell's editor came.
            EXPECT_EQ(c.nCol, f.grid.m_nEditorCol);
            EXPECT_EQ(c.nRow, f.grid.m_nEditorRow);
        }
    }
}

// The plain, masked and number editors take the cell's horizontal alignment: right-aligned and
// centred cells edit right-aligned and centred.
TEST(GridInplaceTextEditors, AlignmentFromTheCellTable)
{
    struct Case
    {
        DWORD dwAlign;
        DWORD dwEditStyle;
    } cases[] = {{0, 0}, {2, ES_RIGHT}, {3, ES_CENTER}};
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CGridTestTextCell), RUNTIME_CLASS(CExtGridCellStringMasked),
                                  RUNTIME_CLASS(CExtGridCellSystemNumber)})
        for (const Case& c : cases)
        {
            const std::string strWhat = std::string(pClass->m_lpszClassName) + " align " + std::to_string(c.dwAlign);
            InplaceFixture f;
            ASSERT_TRUE(f.Open());
            CExtGridCell* pCell = f.Cell(1, 3, pClass);
            ASSERT_NE(nullptr, pCell);
            pCell->TextSet("12");
            pCell->ModifyStyle(0, 0x3);
            pCell->ModifyStyle(c.dwAlign, 0);
            DWORD dwStyle = 0xFFFFFFFF;
            f.Script([&] {
                if (!f.WaitEditor())
                    return;
                dwStyle = (DWORD)::GetWindowLongA(f.Editor(), GWL_STYLE);
                Tap(VK_ESCAPE);
            });
            EXPECT_TRUE(f.Activate(1, 3));
            f.Join();
            EXPECT_FALSE(f.m_bWorkerFailed) << strWhat;
            EXPECT_EQ(c.dwEditStyle, dwStyle & (ES_CENTER | ES_RIGHT)) << strWhat;
        }
}

// Ctrl+Enter in a multi-line cell (extended style 0x10 or 0x400000) puts a line break into the
// text and the editing goes on; Enter then applies the two lines.
TEST(GridInplaceTextEditors, CtrlEnterBreaksTheLineTable)
{
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CGridTestTextCell), RUNTIME_CLASS(CExtGridCellString)})
        for (DWORD dwStyleEx : {0x10u, 0x400000u})
        {
            const std::string strWhat = std::string(pClass->m_lpszClassName) + " " + std::to_string(dwStyleEx);
            InplaceFixture f;
            ASSERT_TRUE(f.Open());
            CExtGridCell* pCell = f.Cell(1, 3, pClass);
            ASSERT_NE(nullptr, pCell);
            pCell->ModifyStyleEx(dwStyleEx, 0);
            std::string strAfterBreak;
            bool bOpenAfterBreak = false;
            f.Script([&] {
                if (!f.WaitEditor() || !f.TapAndWait('A'))
                    return;
                const HWND hEditor = f.Editor();
                Keys({VK_CONTROL, VK_RETURN, -VK_RETURN, -VK_CONTROL});
                if (!f.WaitFor([&] { return f.grid.Count(WM_KEYUP, VK_CONTROL) > 0; }) || !f.TapAndWait('B'))
                    return;
                strAfterBreak = f.EditorText();
                bOpenAfterBreak = f.Editor() == hEditor && ::IsWindowVisible(hEditor);
                Tap(VK_RETURN);
            });
            EXPECT_TRUE(f.Activate(1, 3));
            f.Join();
            EXPECT_FALSE(f.m_bWorkerFailed) << strWhat;
            EXPECT_EQ("a\r\nb", strAfterBreak) << strWhat;
            EXPECT_TRUE(bOpenAfterBreak) << strWhat;
            EXPECT_STREQ("a\r\nb", (LPCSTR)f.Text(1, 3)) << strWhat;
        }
}

// An editor that sizes itself to its text widens while text is typed, up to the right edge of
// the data area (the left edge of the right outer column) and no further, and comes back to
// the width it started with, never below it, when the text goes: by Delete, which the grid
// turns into a replacement, and by Ctrl+Delete, which the edit handles on its key-down.
TEST(GridInplaceTextEditors, AutoSizeGrowsWithinTheDataAreaTable)
{
    for (bool bCtrl : {false, true})
    {
        const char* szWhat = bCtrl ? "Ctrl+Delete" : "Delete";
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.Cell(1, 3, RUNTIME_CLASS(CInplaceAutoSizeCell));
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("");
        RECT rcCellWhole = {}, rcCell = {}, rcOuterWhole = {}, rcOuter = {};
        ASSERT_TRUE(f.grid.CellRectGet(1, 3, 0, 0, rcCellWhole, rcCell));
        ASSERT_TRUE(f.grid.CellRectGet(0, 3, 1, 0, rcOuterWhole, rcOuter));
        RECT rcStart = {}, rcOneChar = {}, rcLong = {}, rcEmpty = {};
        std::string strEmptied = "?";
        auto editorRect = [&](RECT& rc) {
            ::GetWindowRect(f.Editor(), &rc);
            ::MapWindowPoints(nullptr, f.grid.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
        };
        f.Script([&] {
            if (!f.WaitEditor())
                return;
            editorRect(rcStart);
            if (!f.TapAndWait('W'))
                return;
            editorRect(rcOneChar);
            for (int i = 0; i < 60; ++i)
                if (!f.TapAndWait('W'))
                    return;
            editorRect(rcLong);
            ::SendMessageA(f.Editor(), EM_SETSEL, 0, -1);
            if (bCtrl)
            {
                Keys({VK_CONTROL, VK_DELETE, -VK_DELETE, -VK_CONTROL});
                if (!f.WaitFor([&] { return f.grid.Count(WM_KEYUP, VK_CONTROL) > 0; }))
                    return;
            }
            else if (!f.TapAndWait(VK_DELETE))
                return;
            strEmptied = f.EditorText();
            editorRect(rcEmpty);
            Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(1, 3)) << szWhat;
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed) << szWhat;
        // The editor covers the cell one pixel wider on every side.
        EXPECT_EQ(rcCell.left - 1, rcStart.left) << szWhat;
        EXPECT_EQ(rcCell.right + 1, rcStart.right) << szWhat;
        // One character and six blanks still fit: the width stays.
        EXPECT_EQ(rcStart.right, rcOneChar.right) << szWhat;
        EXPECT_EQ(rcOuterWhole.left, rcLong.right) << szWhat;
        EXPECT_EQ(rcStart.left, rcLong.left) << szWhat;
        EXPECT_EQ("", strEmptied) << szWhat;
        EXPECT_EQ(rcStart.right, rcEmpty.right) << szWhat;
        EXPECT_EQ(rcStart.bottom, rcEmpty.bottom) << szWhat;
    }
}

// A multi-line editor that sizes itself to its text grows downwards with its lines: the height
// of its text (the lines measured with the editor's font) and 4 pixels, never below the height
// it started with, and no further than the bottom of the data area.
TEST(GridInplaceTextEditors, AutoSizeGrowsDownWithItsLines)
{
    InplaceFixture f;
    ASSERT_TRUE(f.Open());
    CExtGridCell* pCell = f.Cell(1, 3, RUNTIME_CLASS(CInplaceAutoSizeCell));
    ASSERT_NE(nullptr, pCell);
    pCell->TextSet("");
    pCell->ModifyStyleEx(0x10, 0);
    RECT rcData = {};
    f.grid.QueryClientRect(rcData);
    RECT rcStart = {}, rcThree = {}, rcMany = {};
    std::string strThree;
    int nThreeHeight = 0;
    auto editorRect = [&](RECT& rc) {
        ::GetWindowRect(f.Editor(), &rc);
        ::MapWindowPoints(nullptr, f.grid.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    };
    auto newLine = [&] {
        const int nBefore = f.grid.Count(WM_KEYUP, VK_CONTROL);
        return Keys({VK_CONTROL, VK_RETURN, -VK_RETURN, -VK_CONTROL})
               && f.WaitFor([&] { return f.grid.Count(WM_KEYUP, VK_CONTROL) > nBefore; });
    };
    f.Script([&] {
        if (!f.WaitEditor())
            return;
        editorRect(rcStart);
        if (!f.TapAndWait('A') || !newLine() || !f.TapAndWait('B') || !newLine() || !f.TapAndWait('C'))
            return;
        editorRect(rcThree);
        strThree = f.EditorText();
        // The three lines as the editor's font measures them, with the six blanks the editor
        // adds to its text.
        f.OnGui([&] {
            const HDC hDC = ::GetDC(f.Editor());
            const HGDIOBJ hOld = ::SelectObject(hDC, (HFONT)::SendMessageA(f.Editor(), WM_GETFONT, 0, 0));
            const std::string strMeasured = strThree + "      ";
            RECT rc = {0, 0, 0, 0};
            ::DrawTextA(hDC, strMeasured.c_str(), (int)strMeasured.size(), &rc, DT_CALCRECT | DT_NOPREFIX);
            ::SelectObject(hDC, hOld);
            ::ReleaseDC(f.Editor(), hDC);
            nThreeHeight = rc.bottom - rc.top;
        });
        for (int i = 0; i < 20; ++i)
            if (!newLine() || !f.TapAndWait('D'))
                return;
        editorRect(rcMany);
        Tap(VK_ESCAPE);
    });
    EXPECT_TRUE(f.Activate(1, 3));
    f.Join();
    EXPECT_FALSE(f.m_bWorkerFailed);
    EXPECT_EQ("a\r\nb\r\nc", strThree);
    ASSERT_GT(nThreeHeight, 0);
    EXPECT_EQ(rcStart.top, rcThree.top);
    EXPECT_EQ(std::max<LONG>(rcStart.bottom - rcStart.top, nThreeHeight + 4), rcThree.bottom - rcThree.top);
    EXPECT_GT(rcThree.bottom, rcStart.bottom) << "three lines need more than one row";
    EXPECT_EQ(rcStart.top, rcMany.top);
    EXPECT_EQ(rcData.bottom, rcMany.bottom) << "no further than the data area";
}

// Alt+Backspace takes back the last change, as Ctrl+Z does.
TEST(GridInplaceShortcuts, AltBackspaceUndoes)
{
    InplaceFixture f;
    ASSERT_TRUE(f.Open());
    std::string strTyped, strUndone;
    f.Script([&] {
        if (!f.WaitEditor() || !f.TapAndWait('X'))
            return;
        strTyped = f.EditorText();
        Keys({VK_MENU, VK_BACK, -VK_BACK, -VK_MENU});
        if (!f.WaitFor([&] { return f.grid.Count(WM_UNDO) > 0; }))
            return;
        f.OnGui([&] { strUndone = f.EditorText(); });
        Tap(VK_ESCAPE);
    });
    EXPECT_TRUE(f.Activate(1, 1));
    f.Join();
    EXPECT_FALSE(f.m_bWorkerFailed);
    EXPECT_EQ("x", strTyped);
    EXPECT_EQ("abc", strUndone);
}

// A masked or number editor its cell made outside an editing loop (as the grid's active editor)
// leaves no trace of itself when Enter ends it: the grid's focus comes back and the next
// activation edits (a handle left behind made the grid take the old editor as still active and
// refuse).
TEST(GridInplaceTextEditors, EndOutsideTheLoopFreesTheGridTable)
{
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CExtGridCellStringMasked), RUNTIME_CLASS(CExtGridCellSystemNumber)})
    {
        const char* szClass = pClass->m_lpszClassName;
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        CExtGridCell* pCell = f.Cell(1, 3, pClass);
        ASSERT_NE(nullptr, pCell);
        pCell->TextSet("12");
        RECT rcWhole = {}, rcCell = {};
        LONG nVisibleCol = 0, nVisibleRow = 0;
        ASSERT_TRUE(f.grid.CellRectGet(1, 3, 0, 0, rcWhole, rcCell, &nVisibleCol, &nVisibleRow));
        const HWND hEditor =
            pCell->OnInplaceControlCreate(nullptr, f.grid, nVisibleCol, nVisibleRow, 1, 3, 0, 0, rcWhole, rcCell, rcCell);
        ASSERT_TRUE(::IsWindow(hEditor)) << szClass;
        f.grid.m_hWndInplaceEditor = hEditor;
        ::ShowWindow(hEditor, SW_SHOW);
        ::SetFocus(hEditor);
        ::SendMessageA(hEditor, WM_KEYDOWN, VK_RETURN, 0);
        EXPECT_FALSE(::IsWindow(hEditor)) << szClass;
        EXPECT_EQ(nullptr, f.grid.m_hWndInplaceEditor) << szClass;
        EXPECT_EQ(f.grid.m_hWnd, ::GetFocus()) << szClass;
        f.grid.m_hEditor = nullptr;
        f.Script([&] {
            if (f.WaitEditor())
                Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(2, 1)) << szClass;
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed) << szClass;
    }
}

// A right click in the plain or the masked editor opens the edit's context menu with the edit
// commands, and the editing goes on in the same editor when the menu closes.
TEST(GridInplaceEditorRing, RightClickOpensTheEditMenuTable)
{
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CGridTestTextCell), RUNTIME_CLASS(CExtGridCellStringMasked)})
    {
        const char* szClass = pClass->m_lpszClassName;
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        const char* const strProfile = "gridtest-inplace-menu";
        ASSERT_TRUE(g_CmdManager->EnsureProfileForWindow(strProfile, f.host.m_hWnd));
        CExtGridCell* pCell = f.Cell(1, 3, pClass);
        ASSERT_NE(nullptr, pCell) << szClass;
        pCell->TextSet("12");
        std::vector<UINT> ids;
        bool bSameOpen = false;
        f.Script([&] {
            if (!f.WaitEditor())
                return;
            const HWND hEditor = f.Editor();
            RECT rc = {};
            ::GetWindowRect(hEditor, &rc);
            telvtest::MoveMouse(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
            INPUT in[2] = {};
            in[0].type = in[1].type = INPUT_MOUSE;
            in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
            in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
            ::SendInput(2, in, sizeof(INPUT));
            auto topMenu = [] { return CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu(); };
            if (!f.WaitFor([&] {
                    CExtPopupMenuWnd* pMenu = topMenu();
                    return pMenu != nullptr && pMenu->GetSafeHwnd() != nullptr
                           && ::IsWindowVisible(pMenu->GetSafeHwnd());
                }))
                return;
            f.OnGui([&] {
                if (CExtPopupMenuWnd* pMenu = topMenu())
                    for (int i = 0; i < pMenu->ItemGetCount(); ++i)
                        ids.push_back(pMenu->ItemGetCmdID(i));
                CExtPopupMenuSite::CloseActiveMenu();
            });
            if (!f.WaitFor([&] { return topMenu() == nullptr; }) || !f.TapAndWait(VK_SHIFT))
                return;
            bSameOpen = f.Editor() == hEditor && ::IsWindowVisible(hEditor);
            Tap(VK_ESCAPE);
        });
        EXPECT_TRUE(f.Activate(1, 3));
        f.Join();
        g_CmdManager->DeleteProfile(strProfile, true);
        EXPECT_FALSE(f.m_bWorkerFailed) << szClass;
        EXPECT_EQ((std::vector<UINT>{ID_EDIT_UNDO, 0, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_CLEAR, 0,
                                     ID_EDIT_SELECT_ALL}),
                  ids)
            << szClass;
        EXPECT_TRUE(bSameOpen) << szClass;
        EXPECT_TRUE(f.grid.m_commits.empty()) << szClass;
    }
}
// The locale number and currency cells edit their value: the editor takes the value itself
// (every whole digit, even beyond the cell's digit limit), what is typed and Enter give the
// cell the new value, and Enter in an editor left as it was opened keeps the value with all its
// digits (the editor shows it cut to the fraction digits, and six decimals at most). With the
// extended style 0x800000 the editor is a rich edit whose characters wear the cell's six part
// colours. Cases under German and under the C locale.
TEST(GridInplaceTextEditors, LocaleCellsTypeAndEnterTable)
{
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass;
        DWORD dwStyleEx;
        WORD nLangId;
        double dStart;
        INT nFractionDigits;
        const char* szTyped;
        double dExpected;
        const char* szWindowClass;
        const char* szShown; // the editor's text right before Enter, as the locale writes it
    };
    CRuntimeClass* const pNumber = RUNTIME_CLASS(CExtGridCellSystemNumber);
    CRuntimeClass* const pCurrency = RUNTIME_CLASS(CExtGridCellSystemCurrency);
    const Case cases[] = {
        {"number, typed", pNumber, 0, 0x007F, 5.0, 2, "1234.5", 1234.5, "Edit", "1,234.5"},
        {"currency, typed", pCurrency, 0, 0x007F, 5.0, 2, "12.5", 12.5, "Edit", "\xA4" "12.5"},
        {"number, German, typed", pNumber, 0, 0x0407, 5.0, 2, "1234,5", 1234.5, "Edit", "1.234,5"},
        {"currency, German, typed", pCurrency, 0, 0x0407, 5.0, 2, "12,25", 12.25, "Edit", "12,25 \x80"},
        {"number, more whole digits than its limit, Enter at once", pNumber, 0, 0x007F, 12345678901.0, 2, "",
         12345678901.0, "Edit", "12,345,678,901"},
        {"number, more decimals than its fraction digits, Enter at once", pNumber, 0, 0x007F, 1.999, 2, "", 1.999,
         "Edit", "1.99"},
        {"number, German, more decimals than its fraction digits, Enter at once", pNumber, 0, 0x0407, 1.999, 2, "",
         1.999, "Edit", "1,99"},
        {"number, seven decimals at nine fraction digits, Enter at once", pNumber, 0, 0x007F, 0.1234567, 9, "",
         0.1234567, "Edit", "0.123457"},
        {"currency, five decimals, Enter at once", pCurrency, 0, 0x007F, 1.23456, 2, "", 1.23456, "Edit", "\xA4" "1.23"},
        {"number, rich edit, typed", pNumber, 0x800000, 0x007F, 5.0, 2, "42.5", 42.5, "RICHEDIT", "42.5"},
        {"currency, rich edit, Enter at once", pCurrency, 0x800000, 0x007F, 7.25, 2, "", 7.25, "RICHEDIT", "\xA4" "7.25"},
        {"number, rich edit, negative with a group, Enter at once", pNumber, 0x800000, 0x007F, -1234.5, 2, "",
         -1234.5, "RICHEDIT", "-1,234.5"},
        {"currency, rich edit, negative in brackets, Enter at once", pCurrency, 0x800000, 0x007F, -1234.5, 2, "",
         -1234.5, "RICHEDIT", "(\xA4" "1,234.5)"},
        {"number, German, rich edit, negative with a group, Enter at once", pNumber, 0x800000, 0x0407, -1234.5, 2,
         "", -1234.5, "RICHEDIT", "-1.234,5"},
    };
    // The six part colours, and the colour each character of the shown text wears by its kind
    // (none of them for the currency symbol and spaces).
    const COLORREF clrInteger = RGB(200, 0, 0), clrFraction = RGB(0, 0, 200), clrGroup = RGB(0, 150, 0),
                   clrDecimal = RGB(150, 0, 150), clrSign = RGB(0, 150, 150), clrBrackets = RGB(150, 150, 0);
    auto expectedColours = [&](const std::string& strShown, char chGroup, char chDecimal) {
        std::vector<COLORREF> colours;
        bool bFraction = false;
        for (char ch : strShown)
        {
            COLORREF clr = CLR_INVALID;
            if (std::strchr("()[]{}", ch) != nullptr)
                clr = clrBrackets;
            else if (ch == '-')
                clr = clrSign;
            else if (ch == chDecimal)
            {
                clr = clrDecimal;
                bFraction = true;
            }
            else if (ch == chGroup)
                clr = clrGroup;
            else if (ch >= '0' && ch <= '9')
                clr = bFraction ? clrFraction : clrInteger;
            colours.push_back(clr);
        }
        return colours;
    };
    for (const Case& c : cases)
    {
        telvtest::LangIdScope lang(c.nLangId);
        const bool bGerman = c.nLangId == 0x0407;
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        auto* pCell = dynamic_cast<CExtGridCellSystemNumberCurrencyBase*>(f.Cell(1, 3, c.pClass));
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->FractionDigitsSet(c.nFractionDigits);
        pCell->DoubleSet(c.dStart);
        pCell->ModifyStyleEx(c.dwStyleEx, 0);
        pCell->IntegerPartColorSet(clrInteger);
        pCell->FractionPartColorSet(clrFraction);
        pCell->GroupSeparatorColorSet(clrGroup);
        pCell->DecimalSeparatorColorSet(clrDecimal);
        pCell->NegativeSignColorSet(clrSign);
        pCell->BracketsColorSet(clrBrackets);
        char szClass[64] = {};
        std::string strShown;
        std::vector<COLORREF> coloursRead;
        f.Script([&] {
            if (!f.WaitEditor())
                return;
            ::GetClassNameA(f.Editor(), szClass, sizeof szClass);
            if (!f.TypeText(c.szTyped) || !f.TapAndWait(VK_SHIFT))
                return;
            strShown = f.EditorText();
            if (c.dwStyleEx != 0)
            {
                for (size_t i = 0; i < strShown.size(); ++i)
                {
                    ::SendMessageA(f.Editor(), EM_SETSEL, (WPARAM)i, (LPARAM)(i + 1));
                    CHARFORMATA cf = {};
                    cf.cbSize = sizeof cf;
                    ::SendMessageA(f.Editor(), EM_GETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
                    coloursRead.push_back(cf.crTextColor);
                }
            }
            Tap(VK_RETURN);
        });
        EXPECT_TRUE(f.Activate(1, 3)) << c.szWhat;
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed) << c.szWhat;
        EXPECT_STRCASEEQ(c.szWindowClass, szClass) << c.szWhat;
        EXPECT_EQ(std::string(c.szShown), strShown) << c.szWhat;
        ASSERT_EQ(1u, f.grid.m_commits.size()) << c.szWhat << ", editor showed '" << strShown << "'";
        pCell = dynamic_cast<CExtGridCellSystemNumberCurrencyBase*>(f.grid.GetCell(1, 3));
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        EXPECT_DOUBLE_EQ(c.dExpected, pCell->DoubleGet()) << c.szWhat << ", editor showed '" << strShown << "'";
        if (c.dwStyleEx != 0)
        {
            const std::vector<COLORREF> expected =
                expectedColours(strShown, bGerman ? '.' : ',', bGerman ? ',' : '.');
            ASSERT_EQ(expected.size(), coloursRead.size()) << c.szWhat << " '" << strShown << "'";
            const COLORREF partColours[] = {clrInteger, clrFraction, clrGroup, clrDecimal, clrSign, clrBrackets};
            for (size_t i = 0; i < expected.size(); ++i)
            {
                if (expected[i] != CLR_INVALID)
                    EXPECT_EQ(expected[i], coloursRead[i])
                        << c.szWhat << " '" << strShown << "' character " << i << " '" << strShown[i] << "'";
                else // the currency symbol and spaces keep the text colour: none of the parts'
                    EXPECT_EQ(std::end(partColours),
                              std::find(std::begin(partColours), std::end(partColours), coloursRead[i]))
                        << c.szWhat << " '" << strShown << "' character " << i << " '" << strShown[i] << "'";
            }
        }
    }
}

// The masked cell's editor takes the cell's mask, rules, prompt character and options (prompt
// mode, insert mode): typed characters that the mask's position refuses are dropped, the mask's
// literals are written by the editor, and Enter gives the cell the text.
TEST(GridInplaceTextEditors, MaskedCellTypeAndEnterTable)
{
    struct Case
    {
        const char* szWhat;
        const char* szMask;
        bool bPromptMode;
        char chPrompt;
        bool bOwnRule; // '*' added as a rule for the characters 'x' and 'y'
        bool bInsertMode;
        const char* szTyped;
        const char* szAfterHome; // typed after Home
        const char* szExpected;
    };
    const Case cases[] = {
        {"digits with a literal, letters refused", "##-##", false, '_', false, false, "12a34", "", "12-34"},
        {"a literal first and last, written by the editor", "(###)", false, '_', false, false, "123", "", "(123)"},
        {"letters and digits", "@@#", false, '_', false, false, "ab3", "", "ab3"},
        {"prompt mode with the cell's prompt character", "##-##", true, '*', false, false, "1", "", "1*-**"},
        {"the cell's own rule", "**#", false, '_', true, false, "xa1y2", "", "xy2"},
        {"overwrite mode: a digit typed at the start replaces the first", "###", false, '_', false, false, "123", "9",
         "923"},
        {"insert mode: a full text takes no more", "###", false, '_', false, true, "123", "9", "123"},
    };
    for (const Case& c : cases)
    {
        InplaceFixture f;
        ASSERT_TRUE(f.Open());
        auto* pCell = dynamic_cast<CExtGridCellStringMasked*>(f.Cell(1, 3, RUNTIME_CLASS(CExtGridCellStringMasked)));
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->TextSet("");
        pCell->SetFlagBit0(c.bInsertMode);
        pCell->SetFlagBit1(c.bPromptMode);
        pCell->SetFlagBit2(false);
        pCell->SetPromptChar(c.chPrompt);
        if (c.bOwnRule)
            pCell->GetRules().Add(CExtEditWithBehavior::CBehaviorMasked::CharRule(
                '*', [](TCHAR ch) { return ch == 'x' || ch == 'y'; }));
        pCell->SetMask(c.szMask);
        std::string strShown;
        f.Script([&] {
            if (!f.WaitEditor() || !f.TypeText(c.szTyped))
                return;
            if (*c.szAfterHome != '\0' && (!f.TapAndWait(VK_HOME) || !f.TypeText(c.szAfterHome)))
                return;
            if (!f.TapAndWait(VK_SHIFT))
                return;
            strShown = f.EditorText();
            Tap(VK_RETURN);
        });
        EXPECT_TRUE(f.Activate(1, 3)) << c.szWhat;
        f.Join();
        EXPECT_FALSE(f.m_bWorkerFailed) << c.szWhat;
        EXPECT_EQ(c.szExpected, strShown) << c.szWhat;
        ASSERT_EQ(1u, f.grid.m_commits.size()) << c.szWhat;
        CString strText;
        f.grid.GetCell(1, 3)->TextGet(strText);
        EXPECT_EQ(c.szExpected, std::string((LPCSTR)strText)) << c.szWhat;
    }
}

// A framework exception while the editor is made is swallowed: no editor, no window left,
// the cell unchanged.
TEST(GridInplaceTextEditors, ExceptionWhileMakingTheEditorLeavesNoEditor)
{
    telvtest::LangIdScope lang(0x007F);
    InplaceFixture f;
    ASSERT_TRUE(f.Open());
    auto* pCell = dynamic_cast<CExtGridCellSystemNumber*>(f.Cell(1, 3, RUNTIME_CLASS(CInplaceThrowingNumberCell)));
    ASSERT_NE(nullptr, pCell);
    pCell->DoubleSet(3.5);
    CInplaceThrowingNumberCell::s_nAsked = 0;
    EXPECT_FALSE(f.Activate(1, 3));
    EXPECT_EQ(1, CInplaceThrowingNumberCell::s_nAsked);
    EXPECT_EQ(nullptr, f.grid.m_hWndInplaceEditor);
    EXPECT_EQ(nullptr, ::FindWindowExA(f.grid.m_hWnd, nullptr, "Edit", nullptr));
    EXPECT_DOUBLE_EQ(3.5, pCell->DoubleGet());
    EXPECT_TRUE(f.grid.m_commits.empty());
}

// A latitude/longitude cell is edited in the lat/long fields, not as text: Up on the longitude's
// degrees and Enter give the cell the stepped position.
TEST(GridInplaceActivation, LatLongCellEditsInItsFields)
{
    InplaceFixture f;
    ASSERT_TRUE(f.Open());
    CExtGridCell* pCell = f.Cell(1, 3, RUNTIME_CLASS(CExtGridCellLL));
    ASSERT_NE(nullptr, pCell);
    pCell->TextSet("E:002:21:03.000   N:48:51:24.000");
    ASSERT_EQ("E:002:21:03.000   N:48:51:24.000", std::string(f.Text(1, 3)));
    bool bFields = false;
    f.Script([&] {
        if (!f.WaitEditor() || !f.WaitFor([&] { return f.grid.m_hWndInplaceEditor != nullptr; }))
            return;
        const HWND hEditor = f.grid.m_hWndInplaceEditor;
        f.OnGui([&] {
            auto* pEditor = dynamic_cast<CExtGridInplaceLL*>(CWnd::FromHandlePermanent(hEditor));
            bFields = pEditor != nullptr;
            if (pEditor != nullptr)
                pEditor->SelectItem(pEditor->FindItem(CExtLLEditWnd::ll_longitude_degrees));
        });
        Tap(VK_UP);
        Tap(VK_RETURN);
    });
    EXPECT_TRUE(f.Activate(1, 3));
    f.Join();
    EXPECT_FALSE(f.m_bWorkerFailed);
    EXPECT_TRUE(bFields);
    EXPECT_EQ("E:003:21:03.000   N:48:51:24.000", std::string(f.Text(1, 3)));
    EXPECT_EQ(nullptr, f.grid.m_hWndInplaceEditor);
}
