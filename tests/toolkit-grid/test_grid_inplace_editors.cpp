// The grid's in-place editors for dates, durations, hot keys, internet addresses and sliders,
// driven by real keys and clicks: how each ends (applying or not), when an arrow key leaves the
// cell, what the address fields accept, and the hot key's capture of Ctrl+Enter. The cell writes
// down the questions and notifications it gets from its editor.
#include "GridTestWindows.h"

#include <CExtGridCell.h>
#include <CExtGridInplaceEditors.h>
#include <CExtGridWnd.h>
#include <CExtPopupMenuWnd.h>
#include <EditingScript.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>
#include <ScreenCapture.h>
#include <TestPaths.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace
{
enum class Kind
{
    DateTime,
    Duration,
    HotKey,
    Address,
    Slider,
    LatLong
};

// A note of a change question or notification: what and the values it carried.
struct Note
{
    std::string strWhat; // "changing" or "changed"
    LONG nColNo, nRowNo;
    double lfOld, lfNew; // for "changed" lfNew is the value, lfOld unused
    bool bApply;
    std::string strText = {}; // the lat/long editor's text
    HWND hWndEditor = nullptr; // the window a change question named
};
} // namespace

class CEditorTestCell : public CExtGridCell
{
    DECLARE_DYNCREATE(CEditorTestCell)
public:
    explicit CEditorTestCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCell(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }

    static Kind s_kind;
    static bool s_bRefuse;
    // With s_bPassword the cell asks for a password field shown with '#'.
    static bool s_bPassword;
    void OnInplaceControlQueryAppearance(HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, bool& bReadOnly, bool& bPassword,
                                         COLORREF& clrBack, COLORREF& clrText) override
    {
        CExtGridCell::OnInplaceControlQueryAppearance(hWndEditor, wnd, nColNo, nRowNo, nColType, nRowType, bReadOnly,
                                                      bPassword, clrBack, clrText);
        if (s_bPassword)
            bPassword = true;
    }
    CHAR PasswordCharGet() const override { return '#'; }
    static std::vector<Note>* s_pNotes;
    double m_lfValue = 0; // date, days of a span, hot key, address or position
    int m_nMode = 0;

    HWND OnInplaceControlCreate(CWnd* pWndParent, CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcEditor) override
    {
#define EDITOR_ARGS                                                                                                   \
    pWndParent, wnd, *this, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell, \
        rcEditor
        switch (s_kind)
        {
        case Kind::DateTime:
        {
            auto* p = new CExtGridInplaceDateTime(EDITOR_ARGS);
            p->m_nStartMode = m_nMode;
            p->m_dtStart = COleDateTime(m_lfValue);
            return p->InplaceCreate() ? p->m_hWnd : nullptr;
        }
        case Kind::Duration:
        {
            auto* p = new CExtGridInplaceDuration(EDITOR_ARGS);
            p->m_spanStart = COleDateTimeSpan(m_lfValue);
            return p->InplaceCreate() ? p->m_hWnd : nullptr;
        }
        case Kind::HotKey:
        {
            auto* p = new CExtGridInplaceHotKey(EDITOR_ARGS);
            p->m_dwStart = (DWORD)m_lfValue;
            return p->InplaceCreate() ? p->m_hWnd : nullptr;
        }
        case Kind::Address:
        {
            auto* p = new CExtGridInplaceEditIPAddress(EDITOR_ARGS);
            p->m_dwStart = (DWORD)m_lfValue;
            return p->InplaceCreate() ? p->m_hWnd : nullptr;
        }
        case Kind::Slider:
        {
            auto* p = new CExtGridInplaceSlider(EDITOR_ARGS);
            p->m_nStartPos = (int)m_lfValue;
            p->m_nRangeMin = 0;
            p->m_nRangeMax = 10;
            p->m_nPageSize = 5;
            return p->InplaceCreate() ? p->m_hWnd : nullptr;
        }
        case Kind::LatLong:
        {
            // The latitude alone, m_lfValue seconds of arc.
            auto* p = new CExtGridInplaceLL(EDITOR_ARGS);
            p->SetMode(3);
            p->SetLatitude(m_lfValue, false);
            return p->InplaceCreate() ? p->m_hWnd : nullptr;
        }
        }
#undef EDITOR_ARGS
        return nullptr;
    }

    // The context-menu messages and F4 key-downs its editor's window procedure handles.
    static std::atomic<int> s_nContextMenus, s_nF4Seen;
    bool OnInplaceControlWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam, HWND hWndEditor,
                                    CExtGridBaseWnd& wnd, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                    LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                    const RECT& rcCell, const RECT& rcEditor) override
    {
        if (message == WM_CONTEXTMENU)
            ++s_nContextMenus;
        if (message == WM_KEYDOWN && wParam == VK_F4)
            ++s_nF4Seen;
        return CExtGridCell::OnInplaceControlWindowProc(lResult, message, wParam, lParam, hWndEditor, wnd,
                                                        nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                                        nRowType, rcCellExtra, rcCell, rcEditor);
    }
    // With s_bEatReturn the cell takes Enter before its editor sees it; it counts what it takes.
    static bool s_bEatReturn;
    static int s_nReturnsEaten;
    // With s_bProbeAtTheEnd the editor's end, when it tells the cell the value, has the editor's
    // pre-translation asked about an Enter for it: its answer (-1 when the editor object is not
    // there), and how many Enters the cell had taken until then.
    static bool s_bProbeAtTheEnd;
    static int s_nProbeAnswer, s_nEatenAtTheEnd;
    static void ProbeAtTheEnd(HWND hWndEditor)
    {
        if (!s_bProbeAtTheEnd)
            return;
        s_bProbeAtTheEnd = false;
        MSG msg = {hWndEditor, WM_KEYDOWN, VK_RETURN, 0x001C0001};
        CWnd* pEditor = CWnd::FromHandlePermanent(hWndEditor);
        s_nProbeAnswer = pEditor != nullptr ? pEditor->PreTranslateMessage(&msg) : -1;
        s_nEatenAtTheEnd = s_nReturnsEaten;
    }
    bool OnInplaceControlPreTranslateMessage(MSG* pMsg, HWND hWndEditor, CExtGridBaseWnd& wnd, LONG nVisibleColNo,
                                             LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                             INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor) override
    {
        if (s_bEatReturn && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        {
            ++s_nReturnsEaten;
            return true;
        }
        return CExtGridCell::OnInplaceControlPreTranslateMessage(pMsg, hWndEditor, wnd, nVisibleColNo, nVisibleRowNo,
                                                                 nColNo, nRowNo, nColType, nRowType, rcCellExtra,
                                                                 rcCell, rcEditor);
    }
    bool Asked(HWND hWndEditor, LONG nColNo, LONG nRowNo, double lfOld, double lfNew)
    {
        if (s_pNotes != nullptr)
            s_pNotes->push_back(Note{"changing", nColNo, nRowNo, lfOld, lfNew, false, {}, hWndEditor});
        return !s_bRefuse;
    }
    void Told(LONG nColNo, LONG nRowNo, double lfValue, bool bApply)
    {
        if (s_pNotes != nullptr)
            s_pNotes->push_back(Note{"changed", nColNo, nRowNo, 0, lfValue, bApply});
        if (bApply)
            m_lfValue = lfValue;
    }
    bool OnInplaceControlDateTimeChanging(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT,
                                          const COleDateTime& dtOld, const COleDateTime& dtNew) override
    {
        return Asked(hWndEditor, nColNo, nRowNo, dtOld.m_dt, dtNew.m_dt);
    }
    void OnInplaceControlDateTimeChanged(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT,
                                         const COleDateTime& dt, bool bApply) override
    {
        ProbeAtTheEnd(hWndEditor);
        Told(nColNo, nRowNo, dt.m_dt, bApply);
    }
    bool OnInplaceControlDurationChanging(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT,
                                          const COleDateTimeSpan& spanOld, const COleDateTimeSpan& spanNew) override
    {
        return Asked(hWndEditor, nColNo, nRowNo, spanOld.GetTotalSeconds() / 86400.0, spanNew.GetTotalSeconds() / 86400.0);
    }
    void OnInplaceControlDurationChanged(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT,
                                         double lfDays, bool bApply) override
    {
        ProbeAtTheEnd(hWndEditor);
        Told(nColNo, nRowNo, lfDays, bApply);
    }
    bool OnInplaceControlHotKeyChanging(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT, DWORD dwOld,
                                        DWORD dwNew) override
    {
        return Asked(hWndEditor, nColNo, nRowNo, dwOld, dwNew);
    }
    void OnInplaceControlHotKeyChanged(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT,
                                       DWORD dwHotKey, bool bApply) override
    {
        ProbeAtTheEnd(hWndEditor);
        Told(nColNo, nRowNo, dwHotKey, bApply);
    }
    bool OnInplaceControlIPAddressChanging(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT, DWORD dwOld,
                                           DWORD dwNew) override
    {
        return Asked(hWndEditor, nColNo, nRowNo, dwOld, dwNew);
    }
    void OnInplaceControlIPAddressChanged(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT,
                                          DWORD dwAddress, bool bApply) override
    {
        ProbeAtTheEnd(hWndEditor);
        Told(nColNo, nRowNo, dwAddress, bApply);
    }
    bool OnInplaceControlSliderChanging(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT, INT nOld,
                                        INT nNew) override
    {
        return Asked(hWndEditor, nColNo, nRowNo, nOld, nNew);
    }
    void OnInplaceControlSliderChanged(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT,
                                       INT nPos, bool bApply) override
    {
        ProbeAtTheEnd(hWndEditor);
        Told(nColNo, nRowNo, nPos, bApply);
    }
    bool OnInplaceControlTextChanging(HWND, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT, LPCSTR, LPCSTR,
                                      CString& strNew, bool) override
    {
        if (s_pNotes != nullptr)
            s_pNotes->push_back(Note{"changing", nColNo, nRowNo, 0, 0, false, (LPCSTR)strNew});
        return !s_bRefuse;
    }
    void OnInplaceControlTextChanged(HWND hWndEditor, CExtGridBaseWnd&, LONG nColNo, LONG nRowNo, INT, INT,
                                     LPCSTR lpszText, bool bApply) override
    {
        ProbeAtTheEnd(hWndEditor);
        if (s_pNotes != nullptr)
            s_pNotes->push_back(Note{"changed", nColNo, nRowNo, 0, 0, bApply, lpszText});
    }
};
IMPLEMENT_DYNCREATE(CEditorTestCell, CExtGridCell)
Kind CEditorTestCell::s_kind = Kind::DateTime;
bool CEditorTestCell::s_bRefuse = false;
bool CEditorTestCell::s_bPassword = false;
bool CEditorTestCell::s_bEatReturn = false;
int CEditorTestCell::s_nReturnsEaten = 0;
std::atomic<int> CEditorTestCell::s_nContextMenus{0};
std::atomic<int> CEditorTestCell::s_nF4Seen{0};
bool CEditorTestCell::s_bProbeAtTheEnd = false;
int CEditorTestCell::s_nProbeAnswer = 0;
int CEditorTestCell::s_nEatenAtTheEnd = 0;
std::vector<Note>* CEditorTestCell::s_pNotes = nullptr;

namespace
{
// A host that writes down the dialog-focus moves its children ask of it.
class RecordingHost : public gridtest::Host
{
public:
    std::vector<WPARAM> m_nextCtl;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NEXTDLGCTL)
            m_nextCtl.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class EditorGrid : public CExtGridWnd
{
public:
    using CExtGridWnd::EditCell;
    UINT LastEditorKey() const { return m_nLastEditorKey; }
    // Runs the cell's editor in the grid's own editing loop; returns when the editing is over.
    bool Activate(LONG nColNo, LONG nRowNo)
    {
        RECT rcWhole = {}, rcCell = {};
        LONG nVisibleColNo = 0, nVisibleRowNo = 0;
        if (!CellRectGet(nColNo, nRowNo, 0, 0, rcWhole, rcCell, &nVisibleColNo, &nVisibleRowNo))
            return false;
        const RECT rcEmpty = {0, 0, 0, 0};
        return InplaceActivate(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, 0, 0, rcWhole, rcCell, rcEmpty, false,
                               nullptr, m_hWnd);
    }
};

// Takes the queued messages as the program's loop does: the windows from the target up to the
// host see each one first.
bool PumpOne(HWND hTop, bool* pMarkerSeen = nullptr)
{
    MSG msg;
    if (!::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (pMarkerSeen != nullptr && msg.message == WM_KEYUP && msg.wParam == VK_F24)
        *pMarkerSeen = true;
    if (!::IsWindow(hTop) || !CWnd::WalkPreTranslateTree(hTop, &msg))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return true;
}

// Everything sent before a marker key has been handled once its release arrives.
bool SyncInput(HWND hTop)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = VK_F24;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
    bool bSeen = false;
    const DWORD dwStart = ::GetTickCount();
    while (!bSeen && ::GetTickCount() - dwStart < 5000)
    {
        while (PumpOne(hTop, &bSeen))
        {
        }
        if (!bSeen)
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    while (PumpOne(hTop))
    {
    }
    return bSeen;
}

void SendKey(WORD vk, bool bUp)
{
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &in, sizeof(INPUT));
}

void Press(WORD vk)
{
    SendKey(vk, false);
    SendKey(vk, true);
}

// The press comes once the pointer's move has arrived (a press sent behind a move that has not
// can land where the pointer was).
bool ClickAt(POINT pt)
{
    if (!telvtest::MoveMouse(pt))
        return false;
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    return ::SendInput(2, in, sizeof(INPUT)) == 2;
}

struct EditorFixture
{
    EditorFixture()
    {
        CEditorTestCell::s_pNotes = &notes;
        CEditorTestCell::s_bRefuse = false;
    }
    ~EditorFixture()
    {
        CEditorTestCell::s_pNotes = nullptr;
        CEditorTestCell::s_bRefuse = false;
        CEditorTestCell::s_bPassword = false;
        CEditorTestCell::s_bEatReturn = false;
        CEditorTestCell::s_bProbeAtTheEnd = false;
    }
    // A grid of nCols x nRows cells 120 x 24 of the kind, in a host (or a pop-up grid).
    bool Open(Kind kind, LONG nCols, LONG nRows, DWORD dwGridStyleAdd, bool bPopupGrid = false)
    {
        CEditorTestCell::s_kind = kind;
        if (bPopupGrid)
        {
            if (!host.Open(600, 400))
                return false;
            if (!grid.Create(&host, CRect(60, 60, 560, 360), 0, 0x0A | 0x1000, WS_POPUP | WS_VISIBLE))
                return false;
        }
        else if (!host.OpenWith(grid, 500, 300, 0x0A | 0x1000))
            return false;
        grid.ColumnInsert(-1, nCols, false);
        grid.RowInsert(-1, nRows, false);
        grid.DefaultColumnWidthSet(120, false);
        grid.DefaultRowHeightSet(24, false);
        grid.ModifyGridStyle(dwGridStyleAdd, 0, false);
        for (LONG c = 0; c < nCols; ++c)
            for (LONG r = 0; r < nRows; ++r)
                if (Cell(c, r) == nullptr)
                    return false;
        grid.RecalcScrollLayout();
        grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        const HWND hTop = bPopupGrid ? grid.m_hWnd : host.m_hWnd;
        ::SetForegroundWindow(hTop);
        return gridtest::Wait([&] { return ::GetActiveWindow() == hTop; });
    }
    CEditorTestCell* Cell(LONG nColNo, LONG nRowNo)
    {
        return DYNAMIC_DOWNCAST(CEditorTestCell, grid.GetCell(nColNo, nRowNo, 0, 0, RUNTIME_CLASS(CEditorTestCell)));
    }
    // Focuses the cell and edits it: the editor runs in the grid's loop on this thread while the
    // script runs on a worker with the editor's window. False when no editor ran or a step of
    // the script waited in vain.
    bool Edit(LONG nColNo, LONG nRowNo, const std::function<void(HWND hEditor)>& script)
    {
        grid.FocusSet(POINT{nColNo, nRowNo}, false, false);
        notes.clear();
        telvtest::EditingScript run(grid.m_hWnd, [this] { return grid.m_hWndInplaceEditor; });
        m_pScript = &run;
        const bool bEdited =
            run.Edit([&] { return grid.EditCell(nColNo, nRowNo, 0, 0, true, nullptr); }, script);
        m_pScript = nullptr;
        return bEdited;
    }
    // On the worker: runs fn on the grid's thread.
    void OnGui(const std::function<void()>& fn) { m_pScript->OnGui(fn); }
    bool WaitFor(const std::function<bool()>& done) { return m_pScript->WaitFor(done); }
    // On the worker: the editor's object, as the grid's thread knows it.
    template <class TEditor>
    TEditor* EditorObject(HWND hEditor)
    {
        TEditor* p = nullptr;
        OnGui([&] { p = dynamic_cast<TEditor*>(CWnd::FromHandlePermanent(hEditor)); });
        return p;
    }
    HWND Top() const { return grid.GetStyle() & WS_POPUP ? grid.m_hWnd : host.m_hWnd; }
    bool Sync() { return m_pScript != nullptr ? m_pScript->Sync() : SyncInput(Top()); }
    std::string Log() const
    {
        std::string str;
        for (const Note& n : notes)
            str += n.strWhat + "(" + std::to_string(n.nColNo) + "," + std::to_string(n.nRowNo) + ": "
                   + std::to_string(n.lfOld) + " -> " + std::to_string(n.lfNew) + (n.bApply ? " applied" : "")
                   + " key " + std::to_string(grid.LastEditorKey()) + ") ";
        return str;
    }
    std::vector<Note> Changed() const
    {
        std::vector<Note> out;
        for (const Note& n : notes)
            if (n.strWhat == "changed")
                out.push_back(n);
        return out;
    }
    PaintManagerScope pm;
    RecordingHost host;
    EditorGrid grid;
    std::vector<Note> notes;
    telvtest::EditingScript* m_pScript = nullptr;
};

const double kDate = 43968.4305555556; // 2020-05-17 10:20:00
} // namespace

// What each editor asks of the dialog manager, and the ring it keeps inside the grid.
TEST(GridInplaceEditors, DialogCodeAndRing)
{
    struct Case
    {
        Kind kind;
        LRESULT nCode;
    };
    const Case cases[] = {
        {Kind::DateTime, 0x86}, {Kind::Duration, 0x86}, {Kind::HotKey, 0x87}, {Kind::Address, 0x87},
        {Kind::Slider, 0x87},   {Kind::LatLong, 0x86},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EditorFixture f;
        ASSERT_TRUE(f.Open(c.kind, 2, 2, 0));
        HWND hEditor = nullptr;
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            hEditor = h;
            EXPECT_EQ(c.nCode, ::SendMessageA(h, WM_GETDLGCODE, 0, 0));
            if (c.kind == Kind::Address)
            {
                // Each of the four fields asks for every key and character but not the arrows.
                int nFields = 0;
                for (HWND hField = ::GetWindow(h, GW_CHILD); hField != nullptr;
                     hField = ::GetWindow(hField, GW_HWNDNEXT), ++nFields)
                    EXPECT_EQ(0x86, ::SendMessageA(hField, WM_GETDLGCODE, 0, 0)) << nFields;
                EXPECT_EQ(4, nFields);
            }
            RECT rcWindow = {}, rcClient = {};
            ::GetWindowRect(h, &rcWindow);
            ::GetClientRect(h, &rcClient);
            ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
            EXPECT_EQ(3, rcClient.left - rcWindow.left);
            EXPECT_EQ(2, rcClient.top - rcWindow.top);
            EXPECT_EQ(2, rcWindow.right - rcClient.right);
            EXPECT_EQ(2, rcWindow.bottom - rcClient.bottom);
            Press(VK_ESCAPE);
            f.Sync();
        })) << f.Log();
        EXPECT_FALSE(::IsWindow(hEditor));
        ASSERT_EQ(1u, f.Changed().size());
        EXPECT_FALSE(f.Changed()[0].bApply) << "Escape discards";
    }
}

// Escape leaves the cell's date as it was; Enter hands the new one over.
TEST(GridInplaceEditors, DateTimeEscapeKeepsEnterApplies)
{
    struct Case
    {
        WORD vk;
        bool bApplied;
    };
    for (const Case& c : {Case{VK_ESCAPE, false}, Case{VK_RETURN, true}})
    {
        SCOPED_TRACE(c.vk);
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::DateTime, 2, 2, 0));
        f.Cell(0, 0)->m_lfValue = kDate;
        HWND hEditor = nullptr;
        const COleDateTime dtNew(2021, 6, 18, 11, 21, 0);
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            hEditor = h;
            auto* pEditor = f.EditorObject<CExtGridInplaceDateTime>(h);
            EXPECT_NE(nullptr, pEditor);
            if (pEditor != nullptr)
                f.OnGui([&] { pEditor->SetDateTime(dtNew); });
            Press(c.vk);
            f.Sync();
        }));
        EXPECT_FALSE(::IsWindow(hEditor));
        const std::vector<Note> changed = f.Changed();
        ASSERT_EQ(1u, changed.size());
        EXPECT_EQ(c.bApplied, changed[0].bApply);
        EXPECT_NEAR(c.bApplied ? dtNew.m_dt : kDate, f.Cell(0, 0)->m_lfValue, 1e-6);
        EXPECT_EQ(c.vk, f.grid.LastEditorKey());
    }
}

// The same for the duration editor: Escape keeps the cell's span, Enter hands the new one over.
TEST(GridInplaceEditors, DurationEscapeKeepsEnterApplies)
{
    for (WORD vk : {WORD(VK_ESCAPE), WORD(VK_RETURN)})
    {
        SCOPED_TRACE(vk);
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::Duration, 2, 2, 0));
        f.Cell(0, 0)->m_lfValue = 1.5; // a day and twelve hours
        HWND hEditor = nullptr;
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            hEditor = h;
            auto* pEditor = f.EditorObject<CExtGridInplaceDuration>(h);
            EXPECT_NE(nullptr, pEditor);
            if (pEditor != nullptr)
                f.OnGui([&] {
                    EXPECT_DOUBLE_EQ(1.5, pEditor->GetDuration().m_span);
                    pEditor->SetDuration(COleDateTimeSpan(2, 6, 0, 0));
                });
            Press(vk);
            f.Sync();
        }));
        EXPECT_FALSE(::IsWindow(hEditor));
        const std::vector<Note> changed = f.Changed();
        ASSERT_EQ(1u, changed.size());
        EXPECT_EQ(vk == VK_RETURN, changed[0].bApply);
        EXPECT_NEAR(vk == VK_RETURN ? 2.25 : 1.5, f.Cell(0, 0)->m_lfValue, 1e-9);
    }
}

// A cell that takes Enter in its look at the editor's messages keeps it from the editor: the
// editing goes on until Escape.
TEST(GridInplaceEditors, CellTakesEnterFirst)
{
    for (Kind kind : {Kind::DateTime, Kind::Slider, Kind::Address})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        EditorFixture f;
        ASSERT_TRUE(f.Open(kind, 2, 2, 0));
        HWND hEditor = nullptr;
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            hEditor = h;
            CEditorTestCell::s_bEatReturn = true;
            CEditorTestCell::s_nReturnsEaten = 0;
            Press(VK_RETURN);
            f.Sync();
            EXPECT_EQ(1, CEditorTestCell::s_nReturnsEaten);
            EXPECT_TRUE(::IsWindow(h));
            EXPECT_TRUE(f.Changed().empty());
            Press(VK_ESCAPE);
            f.Sync();
        }));
        EXPECT_FALSE(::IsWindow(hEditor));
        ASSERT_EQ(1u, f.Changed().size());
        EXPECT_FALSE(f.Changed()[0].bApply);
    }
}

// Once its editing has ended an editor no longer lets the cell look at its messages: a cell that
// takes Enter while the editing runs is not asked about one that comes while the editor ends
// (when it tells the cell its value), and the editor's pre-translation leaves that one alone.
TEST(GridInplaceEditors, CellNotAskedAfterTheEndTable)
{
    for (Kind kind : {Kind::DateTime, Kind::Duration, Kind::HotKey, Kind::Address, Kind::Slider, Kind::LatLong})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        EditorFixture f;
        ASSERT_TRUE(f.Open(kind, 2, 2, 0));
        CEditorTestCell::s_bEatReturn = true;
        CEditorTestCell::s_nReturnsEaten = 0;
        CEditorTestCell::s_nProbeAnswer = -2;
        CEditorTestCell::s_nEatenAtTheEnd = -1;
        int nAnswerWhileEditing = -1, nEatenWhileEditing = -1;
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            // While the editing runs the cell is asked and takes the key.
            Press(VK_RETURN);
            f.Sync();
            nEatenWhileEditing = CEditorTestCell::s_nReturnsEaten;
            f.OnGui([&] {
                MSG msg = {h, WM_KEYDOWN, VK_RETURN, 0x001C0001};
                nAnswerWhileEditing = CWnd::FromHandlePermanent(h)->PreTranslateMessage(&msg);
            });
            CEditorTestCell::s_bProbeAtTheEnd = true;
            Press(VK_ESCAPE);
            f.Sync();
        })) << f.Log();
        EXPECT_EQ(1, nEatenWhileEditing);
        EXPECT_EQ(TRUE, nAnswerWhileEditing);
        ASSERT_EQ(1u, f.Changed().size()) << f.Log();
        EXPECT_FALSE(f.Changed()[0].bApply) << "ended by Escape";
        EXPECT_EQ(FALSE, CEditorTestCell::s_nProbeAnswer);
        EXPECT_EQ(2, CEditorTestCell::s_nEatenAtTheEnd) << "the cell took the two Enters while editing, no more";
    }
}

// Right leaves a date editor only from its last field and not out of the last column; Left
// only from its first field. Leaving applies, the grid moves its focus and edits there.
TEST(GridInplaceEditors, DateTimeArrowLeavesOnlyAtTheEdge)
{
    struct Case
    {
        const char* strName;
        LONG nColNo;
        bool bLastField; // else the first field is selected
        WORD vk;
        bool bLeaves;
    };
    const Case cases[] = {
        {"right from the last field of the last column", 1, true, VK_RIGHT, false},
        {"right from the last field of column 0", 0, true, VK_RIGHT, true},
        {"right from the first field", 0, false, VK_RIGHT, false},
        {"left from the first field of column 1", 1, false, VK_LEFT, true},
        {"left from the first field of column 0", 0, false, VK_LEFT, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strName);
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::DateTime, 2, 1, 0x20));
        for (LONG n = 0; n < 2; ++n)
            f.Cell(n, 0)->m_lfValue = kDate;
        HWND hEditor = nullptr;
        std::vector<Note> changedWhileEditing;
        LONG nFocusWhileEditing = -1;
        bool bNextIsDateEditor = false;
        EXPECT_TRUE(f.Edit(c.nColNo, 0, [&](HWND h) {
            hEditor = h;
            auto* pEditor = f.EditorObject<CExtGridInplaceDateTime>(h);
            EXPECT_NE(nullptr, pEditor);
            bool bSelected = false;
            if (pEditor != nullptr)
                f.OnGui([&] { bSelected = c.bLastField ? pEditor->SelectLastItem() : pEditor->SelectFirstItem(); });
            EXPECT_TRUE(bSelected);
            Press(c.vk);
            f.Sync();
            EXPECT_EQ(!c.bLeaves, ::IsWindow(h));
            changedWhileEditing = f.Changed();
            nFocusWhileEditing = f.grid.FocusGet().x;
            // Leaving, the editing goes on at the new cell in the same loop.
            const HWND hNext = c.bLeaves ? f.grid.m_hWndInplaceEditor : h;
            EXPECT_TRUE(::IsWindow(hNext)) << "the editing goes on at the new cell";
            bNextIsDateEditor = f.EditorObject<CExtGridInplaceDateTime>(hNext) != nullptr;
            Press(VK_ESCAPE);
            f.Sync();
        }));
        EXPECT_FALSE(::IsWindow(hEditor));
        EXPECT_TRUE(bNextIsDateEditor);
        if (!c.bLeaves)
        {
            EXPECT_TRUE(changedWhileEditing.empty());
            EXPECT_EQ(c.nColNo, nFocusWhileEditing);
            continue;
        }
        ASSERT_EQ(1u, changedWhileEditing.size());
        EXPECT_TRUE(changedWhileEditing[0].bApply);
        EXPECT_EQ(c.nColNo, changedWhileEditing[0].nColNo);
        const LONG nTo = c.vk == VK_RIGHT ? c.nColNo + 1 : c.nColNo - 1;
        EXPECT_EQ(nTo, nFocusWhileEditing);
    }
}

// Tab moves the dialog focus through the grid's parent; in a grid that is a pop-up window it
// does nothing, and the editing ends only when the focus goes.
TEST(GridInplaceEditors, TabInPopupGridEndsOnlyByFocusLoss)
{
    for (bool bPopup : {false, true})
    {
        SCOPED_TRACE(bPopup ? "pop-up grid" : "child grid");
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::DateTime, 2, 1, 0, bPopup));
        f.Cell(0, 0)->m_lfValue = kDate;
        HWND hEditor = nullptr;
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            hEditor = h;
            Press(VK_TAB);
            f.Sync();
            EXPECT_TRUE(::IsWindow(h));
            EXPECT_TRUE(f.Changed().empty());
            f.OnGui([&] {
                EXPECT_EQ(bPopup ? std::vector<WPARAM>{} : std::vector<WPARAM>{0}, f.host.m_nextCtl);
                ::SetFocus(f.grid.m_hWnd);
            });
            f.Sync();
        }));
        EXPECT_FALSE(::IsWindow(hEditor));
        ASSERT_EQ(1u, f.Changed().size());
        EXPECT_TRUE(f.Changed()[0].bApply) << "the focus loss applies";
    }
}

// A typed digit goes into the address field at the caret, and a field never holds more than
// 255: typed into a full field it is not taken.
TEST(GridInplaceEditors, AddressFieldDigits)
{
    struct Case
    {
        DWORD dwAddress;
        int nSelStart, nSelEnd;
        WORD vkDigit;
        const char* strField;
    };
    const Case cases[] = {
        {0x63000000, 2, 2, '9', "255"}, // "99" + 9 -> 999 -> 255
        {0x0C000000, 2, 2, '3', "123"},
        {0x0C000000, 0, 0, '1', "112"},
        {0x0C000000, 0, 0, '3', "255"}, // 312 -> 255
        {0x0C000000, 0, 2, '7', "7"},   // the selection goes, the digit takes its place
        {0x7B000000, 3, 3, '4', "123"}, // full: not taken
        {0x19000000, 2, 2, '6', "255"}, // "25" + 6 -> 256 -> 255
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strField);
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::Address, 2, 1, 0));
        f.Cell(0, 0)->m_lfValue = c.dwAddress;
        HWND hEditor = nullptr;
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            hEditor = h;
            auto* pEditor = f.EditorObject<CExtGridInplaceEditIPAddress>(h);
            EXPECT_NE(nullptr, pEditor);
            HWND hField = nullptr;
            if (pEditor != nullptr)
                f.OnGui([&] {
                    hField = pEditor->FieldWindow(0);
                    ::SetFocus(hField);
                    ::SendMessageA(hField, EM_SETSEL, c.nSelStart, c.nSelEnd);
                });
            EXPECT_TRUE(::IsWindow(hField));
            Press(c.vkDigit);
            f.Sync();
            EXPECT_TRUE(::IsWindow(h));
            char szText[8] = {};
            ::GetWindowTextA(hField, szText, sizeof(szText));
            EXPECT_STREQ(c.strField, szText);
            Press(VK_RETURN);
            f.Sync();
        }));
        EXPECT_FALSE(::IsWindow(hEditor));
        const std::vector<Note> changed = f.Changed();
        ASSERT_EQ(1u, changed.size());
        EXPECT_TRUE(changed[0].bApply);
        EXPECT_EQ(DWORD(std::atoi(c.strField)) << 24, (DWORD)changed[0].lfNew);
    }
}

// A click from one address field into another keeps the editor; a click on the grid ends it
// with the address applied.
TEST(GridInplaceEditors, AddressClickBetweenFields)
{
    EditorFixture f;
    ASSERT_TRUE(f.Open(Kind::Address, 2, 3, 0));
    f.Cell(0, 0)->m_lfValue = 0x0A000001;
    HWND hEditor = nullptr;
    EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
        hEditor = h;
        auto* pEditor = f.EditorObject<CExtGridInplaceEditIPAddress>(h);
        EXPECT_NE(nullptr, pEditor);
        if (pEditor == nullptr)
            return;
        for (int nField : {2, 0, 3})
        {
            HWND hField = nullptr;
            f.OnGui([&] { hField = pEditor->FieldWindow(nField); });
            RECT rc = {};
            ::GetWindowRect(hField, &rc);
            EXPECT_TRUE(ClickAt(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2})) << nField;
            f.Sync();
            EXPECT_TRUE(::IsWindow(h)) << nField;
            HWND hFocus = nullptr;
            f.OnGui([&] { hFocus = ::GetFocus(); });
            EXPECT_EQ(hField, hFocus) << nField;
            EXPECT_TRUE(f.Changed().empty());
        }
        RECT rcGrid = {};
        ::GetWindowRect(f.grid.m_hWnd, &rcGrid);
        EXPECT_TRUE(ClickAt(POINT{rcGrid.left + 300, rcGrid.top + 60}));
        f.Sync();
    }));
    EXPECT_FALSE(::IsWindow(hEditor));
    ASSERT_EQ(1u, f.Changed().size());
    EXPECT_TRUE(f.Changed()[0].bApply);
    EXPECT_EQ(0x0A000001u, (DWORD)f.Changed()[0].lfNew);
}

// Ctrl+Enter is captured as the hot key in a multi-line cell (extended style 0x10) and ends the
// editing elsewhere; plain Enter then applies the captured key.
TEST(GridInplaceEditors, HotKeyCtrlEnter)
{
    const DWORD dwCtrlEnter = VK_RETURN | (DWORD(FVIRTKEY | FCONTROL) << 16);
    for (bool bMultiLine : {true, false})
    {
        SCOPED_TRACE(bMultiLine ? "multi-line" : "single-line");
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::HotKey, 2, 1, 0));
        f.Cell(0, 0)->m_lfValue = 'A' | (DWORD(FVIRTKEY | FSHIFT) << 16);
        if (bMultiLine)
            f.Cell(0, 0)->ModifyStyleEx(0x10, 0);
        HWND hEditor = nullptr;
        std::vector<Note> changedAfterCtrlEnter;
        DWORD dwCaptured = 0;
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            hEditor = h;
            auto* pEditor = f.EditorObject<CExtGridInplaceHotKey>(h);
            EXPECT_NE(nullptr, pEditor);
            if (pEditor == nullptr)
                return;
            auto captured = [&] {
                DWORD dw = 0;
                f.OnGui([&] {
                    if (::IsWindow(h))
                        dw = pEditor->ValueGet();
                });
                return dw;
            };
            // Every key pressed in the editor is captured (a marker key too): the waits here
            // look at the editor itself. Ctrl stays down until the Enter has been handled.
            SendKey(VK_CONTROL, false);
            Press(VK_RETURN);
            f.WaitFor([&] { return !::IsWindow(h) || captured() == dwCtrlEnter; });
            SendKey(VK_CONTROL, true);
            changedAfterCtrlEnter = f.Changed();
            if (!bMultiLine)
                return;
            EXPECT_TRUE(::IsWindow(h)) << f.Log();
            dwCaptured = captured();
            Press(VK_RETURN);
            f.WaitFor([&] { return !::IsWindow(h); });
        }));
        EXPECT_FALSE(::IsWindow(hEditor));
        ASSERT_TRUE(f.Sync());
        if (!bMultiLine)
        {
            ASSERT_EQ(1u, changedAfterCtrlEnter.size());
            EXPECT_TRUE(changedAfterCtrlEnter[0].bApply);
            EXPECT_EQ(0u, (DWORD)changedAfterCtrlEnter[0].lfNew) << "Ctrl alone was captured: no key";
            continue;
        }
        EXPECT_TRUE(changedAfterCtrlEnter.empty());
        EXPECT_EQ(dwCtrlEnter, dwCaptured);
        ASSERT_EQ(1u, f.Changed().size());
        EXPECT_TRUE(f.Changed()[0].bApply);
        EXPECT_EQ(dwCtrlEnter, (DWORD)f.Changed()[0].lfNew);
    }
}

// The hot-key editor is an edit box like the text editors: it takes the cell's alignment, several
// lines for a word-breaking or multi-line cell, read-only and password as the cell asks.
TEST(GridInplaceEditors, HotKeyEditStyleFromTheCellTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle, dwStyleEx;
        bool bPassword;
        DWORD dwExpected; // of ES_CENTER, ES_RIGHT, ES_MULTILINE, ES_AUTOVSCROLL, ES_AUTOHSCROLL, ES_READONLY, ES_PASSWORD
    } cases[] = {
        {"plain", 0, 0, false, ES_AUTOHSCROLL},
        {"right-aligned", 0x2, 0, false, ES_RIGHT | ES_AUTOHSCROLL},
        {"centred", 0x3, 0, false, ES_CENTER | ES_AUTOHSCROLL},
        {"word breaking", 0, 0x10, false, ES_MULTILINE | ES_AUTOVSCROLL},
        {"multi-line", 0, 0x400000, false, ES_MULTILINE | ES_AUTOVSCROLL},
        {"read-only", 0x20000000, 0, false, ES_READONLY | ES_AUTOHSCROLL},
        {"password", 0, 0, true, ES_PASSWORD | ES_AUTOHSCROLL},
    };
    const DWORD dwMask = ES_CENTER | ES_RIGHT | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY | ES_PASSWORD;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::HotKey, 2, 1, 0));
        CEditorTestCell* pCell = f.Cell(0, 0);
        pCell->m_lfValue = 'A' | (DWORD(FVIRTKEY | FSHIFT) << 16);
        pCell->ModifyStyle(c.dwStyle, 0x3);
        pCell->ModifyStyleEx(c.dwStyleEx, 0);
        CEditorTestCell::s_bPassword = c.bPassword;
        DWORD dwStyle = 0xFFFFFFFF;
        char chPassword = '?';
        bool bClass = false;
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            dwStyle = (DWORD)::GetWindowLongA(h, GWL_STYLE);
            chPassword = (char)::SendMessageA(h, EM_GETPASSWORDCHAR, 0, 0);
            char szClass[16] = {};
            ::GetClassNameA(h, szClass, sizeof(szClass));
            bClass = _stricmp(szClass, "EDIT") == 0;
            Press(VK_ESCAPE);
            f.WaitFor([&] { return !::IsWindow(h); });
        }));
        EXPECT_TRUE(bClass);
        EXPECT_EQ(c.dwExpected, dwStyle & dwMask);
        if (c.bPassword)
        {
            EXPECT_EQ('#', chPassword);
        }
        else
        {
            EXPECT_EQ(0, chPassword);
        }
    }
}

// Each value editor asks its cell about the new value once, when Enter applies it: with its own
// window, the cell's column and row, the value it started with as the old one and the control's
// value as the new one; the cell is then told of that value.
TEST(GridInplaceEditors, ChangeQuestionsCarryTheStartAndTheNewValueTable)
{
    struct Case
    {
        Kind kind;
        double lfStart, lfNew;
    } cases[] = {
        {Kind::DateTime, kDate, COleDateTime(2021, 6, 18, 11, 21, 0).m_dt},
        {Kind::Duration, 1.5, 2.25},
        {Kind::HotKey, double('A' | (DWORD(FVIRTKEY | FSHIFT) << 16)), double('B' | (DWORD(FVIRTKEY | FCONTROL) << 16))},
        {Kind::Address, double(DWORD(MAKEIPADDRESS(10, 0, 0, 1))), double(DWORD(MAKEIPADDRESS(192, 168, 2, 7)))},
        {Kind::Slider, 3, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE((int)c.kind);
        EditorFixture f;
        ASSERT_TRUE(f.Open(c.kind, 2, 2, 0));
        f.Cell(1, 1)->m_lfValue = c.lfStart;
        HWND hEditor = nullptr;
        EXPECT_TRUE(f.Edit(1, 1, [&](HWND h) {
            hEditor = h;
            f.OnGui([&] {
                CWnd* pWnd = CWnd::FromHandlePermanent(h);
                switch (c.kind)
                {
                case Kind::DateTime:
                    if (auto* p = dynamic_cast<CExtGridInplaceDateTime*>(pWnd))
                        p->SetDateTime(COleDateTime(c.lfNew));
                    break;
                case Kind::Duration:
                    if (auto* p = dynamic_cast<CExtGridInplaceDuration*>(pWnd))
                        p->SetDuration(COleDateTimeSpan(c.lfNew));
                    break;
                case Kind::HotKey:
                    if (auto* p = dynamic_cast<CExtGridInplaceHotKey*>(pWnd))
                    {
                        ACCEL accel = {};
                        accel.key = LOWORD((DWORD)c.lfNew);
                        accel.fVirt = (BYTE)((DWORD)c.lfNew >> 16);
                        p->SetAccel(accel);
                    }
                    break;
                case Kind::Address: ::SendMessageA(h, IPM_SETADDRESS, 0, (LPARAM)(DWORD)c.lfNew); break;
                case Kind::Slider: ::SendMessageA(h, TBM_SETPOS, TRUE, (LPARAM)(int)c.lfNew); break;
                default: break;
                }
            });
            Press(VK_RETURN);
            f.WaitFor([&] { return !::IsWindow(h); });
        })) << f.Log();
        EXPECT_FALSE(::IsWindow(hEditor));
        ASSERT_EQ(2u, f.notes.size()) << f.Log();
        const Note& asked = f.notes[0];
        EXPECT_EQ("changing", asked.strWhat);
        EXPECT_EQ(hEditor, asked.hWndEditor);
        EXPECT_EQ(1, asked.nColNo);
        EXPECT_EQ(1, asked.nRowNo);
        EXPECT_NEAR(c.lfStart, asked.lfOld, 1e-6);
        EXPECT_NEAR(c.lfNew, asked.lfNew, 1e-6);
        const Note& told = f.notes[1];
        EXPECT_EQ("changed", told.strWhat);
        EXPECT_TRUE(told.bApply);
        EXPECT_NEAR(c.lfNew, told.lfNew, 1e-6);
    }
}

// How the slider editor ends: what reaches the cell, applied or not.
TEST(GridInplaceEditors, SliderEnding)
{
    struct Case
    {
        const char* strName;
        bool bRefuse;
        int nHow; // 0 Enter, 1 the application deactivated, 2 the focus to the grid, 3 Escape
        bool bApplied;
    };
    const Case cases[] = {
        {"Enter", false, 0, true},
        {"Enter refused", true, 0, false},
        {"deactivation", false, 1, false},
        {"focus moved inside", false, 2, true},
        {"Escape", false, 3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.strName);
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::Slider, 2, 2, 0));
        f.Cell(0, 0)->m_lfValue = 3;
        HWND hEditor = nullptr;
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            hEditor = h;
            // Without 0x20 the arrow stays in the trackbar and moves its thumb.
            Press(VK_RIGHT);
            f.Sync();
            EXPECT_TRUE(::IsWindow(h)) << f.Log();
            EXPECT_EQ(4, (int)::SendMessageA(h, TBM_GETPOS, 0, 0));
            CEditorTestCell::s_bRefuse = c.bRefuse;
            switch (c.nHow)
            {
            case 0: Press(VK_RETURN); break;
            case 1: ::SendMessageA(h, WM_ACTIVATEAPP, FALSE, 0); break;
            case 2: f.OnGui([&] { ::SetFocus(f.grid.m_hWnd); }); break;
            default: Press(VK_ESCAPE); break;
            }
            f.Sync();
        })) << f.Log();
        EXPECT_FALSE(::IsWindow(hEditor));
        const std::vector<Note> changed = f.Changed();
        ASSERT_EQ(1u, changed.size());
        EXPECT_EQ(c.bApplied, changed[0].bApply);
        EXPECT_EQ(c.bApplied ? 4.0 : 3.0, f.Cell(0, 0)->m_lfValue);
    }
}

// Arrow keys in the slider: with 0x40 (and 0x80000000 clear) Up saves, moves the grid's focus
// up and opens the editor there; with 0x20 Right in the last column stays in the trackbar.
TEST(GridInplaceEditors, SliderArrowKeys)
{
    {
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::Slider, 2, 2, 0x40));
        f.Cell(0, 1)->m_lfValue = 3;
        HWND hEditor = nullptr;
        std::vector<Note> changed;
        LONG nFocusRow = -1;
        bool bNextIsSlider = false;
        EXPECT_TRUE(f.Edit(0, 1, [&](HWND h) {
            hEditor = h;
            ::SendMessageA(h, TBM_SETPOS, TRUE, 7);
            Press(VK_UP);
            f.Sync();
            EXPECT_FALSE(::IsWindow(h));
            changed = f.Changed();
            nFocusRow = f.grid.FocusGet().y;
            const HWND hNext = f.grid.m_hWndInplaceEditor;
            EXPECT_TRUE(::IsWindow(hNext));
            bNextIsSlider = f.EditorObject<CExtGridInplaceSlider>(hNext) != nullptr;
            Press(VK_ESCAPE);
            f.Sync();
        }));
        ASSERT_EQ(1u, changed.size());
        EXPECT_TRUE(changed[0].bApply);
        EXPECT_EQ(1, changed[0].nRowNo);
        EXPECT_EQ(7.0, f.Cell(0, 1)->m_lfValue);
        EXPECT_EQ(0, nFocusRow);
        EXPECT_TRUE(bNextIsSlider);
    }
    {
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::Slider, 2, 2, 0x40 | 0x80000000));
        HWND hEditor = nullptr;
        HWND hAfterUp = nullptr;
        EXPECT_TRUE(f.Edit(0, 1, [&](HWND h) {
            hEditor = h;
            Press(VK_UP);
            f.Sync();
            hAfterUp = f.grid.m_hWndInplaceEditor;
        }));
        EXPECT_FALSE(::IsWindow(hEditor));
        EXPECT_EQ(0, f.grid.FocusGet().y);
        EXPECT_EQ(nullptr, hAfterUp) << "0x80000000: no editor after leaving up";
    }
    {
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::Slider, 2, 1, 0x20));
        f.Cell(1, 0)->m_lfValue = 3;
        EXPECT_TRUE(f.Edit(1, 0, [&](HWND h) {
            Press(VK_RIGHT);
            f.Sync();
            EXPECT_TRUE(::IsWindow(h)) << f.Log();
            EXPECT_EQ(4, (int)::SendMessageA(h, TBM_GETPOS, 0, 0));
            EXPECT_TRUE(f.Changed().empty());
            EXPECT_EQ(1, f.grid.FocusGet().x);
            Press(VK_ESCAPE);
            f.Sync();
        }));
    }
}

// The latitude/longitude editor shows the cell's latitude in its fields (hemisphere, degrees,
// minutes, seconds, fraction); the arrow keys step the selected field (a latitude goes south on
// Up and north on Down; the hemisphere turns over), digits type into it; Enter hands the
// position's text to the cell, which may refuse it; Escape hands the text it started with, not
// applied.
TEST(GridInplaceEditors, LatLongFieldsTable)
{
    const double lfStart = 48 * 3600 + 51 * 60 + 24; // 48 degrees 51' 24" north
    struct Case
    {
        const char* szWhat;
        int nField; // the field selected first: 6 hemisphere, 7 degrees, 8 minutes, 9 seconds, 10 fraction
        std::vector<WORD> keys;
        bool bRefuse;
        const char* szText;
        bool bApplied;
    };
    const Case cases[] = {
        {"Enter at once", 7, {VK_RETURN}, false, "N:48:51:24.000", true},
        // 48 degrees north less one degree: Up moves south.
        {"Up on the degrees", 7, {VK_UP, VK_RETURN}, false, "N:47:51:24.000", true},
        // Down moves north: two seconds more.
        {"Down on the seconds", 9, {VK_DOWN, VK_DOWN, VK_RETURN}, false, "N:48:51:26.000", true},
        {"digits into the minutes", 8, {'0', '5', VK_RETURN}, false, "N:48:05:24.000", true},
        // A digit into the fraction's three digits: 5 thousandths.
        {"a digit into the fraction", 10, {'5', VK_RETURN}, false, "N:48:51:24.005", true},
        {"Up on the hemisphere turns it over", 6, {VK_UP, VK_RETURN}, false, "S:48:51:24.000", true},
        {"a text the cell refuses", 7, {VK_UP, VK_RETURN}, true, "N:48:51:24.000", false},
        {"Escape", 7, {VK_UP, VK_ESCAPE}, false, "N:48:51:24.000", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        EditorFixture f;
        ASSERT_TRUE(f.Open(Kind::LatLong, 2, 2, 0));
        f.Cell(0, 0)->m_lfValue = lfStart;
        std::string strShown;
        EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
            auto* pEditor = f.EditorObject<CExtGridInplaceLL>(h);
            EXPECT_NE(nullptr, pEditor);
            if (pEditor == nullptr)
                return;
            f.OnGui([&] {
                strShown = (LPCSTR)pEditor->GetText();
                pEditor->SelectItem(pEditor->FindItem(c.nField));
            });
            CEditorTestCell::s_bRefuse = c.bRefuse;
            for (WORD vk : c.keys)
                Press(vk);
            f.Sync();
        })) << f.Log();
        EXPECT_EQ("N:48:51:24.000", strShown) << "the cell's latitude";
        const std::vector<Note> changed = f.Changed();
        ASSERT_EQ(1u, changed.size());
        EXPECT_EQ(c.szText, changed[0].strText);
        EXPECT_EQ(c.bApplied, changed[0].bApply);
    }
}

namespace
{
HWND g_hGuardedGrid = nullptr;
void CALLBACK CancelOpenEditor(HWND, UINT, UINT_PTR, DWORD)
{
    if (auto* pGrid = dynamic_cast<CExtGridBaseWnd*>(CWnd::FromHandlePermanent(g_hGuardedGrid)))
        if (::IsWindow(pGrid->m_hWndInplaceEditor))
            ::PostMessageA(pGrid->m_hWndInplaceEditor, WM_CANCELMODE, 0, 0);
}
} // namespace

// Inside the grid's editing loop: Up leaves the slider of row 1 with its position saved, the
// loop goes on with the new editor of row 0, and Escape there ends the loop without saving.
TEST(GridInplaceEditors, SliderLeavesUpInsideTheEditingLoop)
{
    EditorFixture f;
    ASSERT_TRUE(f.Open(Kind::Slider, 2, 2, 0x40));
    f.Cell(0, 1)->m_lfValue = 3;
    f.Cell(0, 0)->m_lfValue = 8;
    f.grid.FocusSet(POINT{0, 1}, false, false);
    f.notes.clear();
    // The keys wait in the queue for the loop: Right moves the thumb, Up leaves, Escape ends
    // the editor that follows.
    Press(VK_RIGHT);
    Press(VK_UP);
    Press(VK_ESCAPE);
    // Only a guard against a loop that never ends: it cancels the open editor.
    g_hGuardedGrid = f.grid.m_hWnd;
    const UINT_PTR nGuard = ::SetTimer(nullptr, 0, 8000, &CancelOpenEditor);
    EXPECT_TRUE(f.grid.Activate(0, 1));
    ::KillTimer(nullptr, nGuard);
    ASSERT_TRUE(f.Sync());
    const std::vector<Note> changed = f.Changed();
    ASSERT_EQ(2u, changed.size()) << f.Log();
    EXPECT_EQ(1, changed[0].nRowNo);
    EXPECT_TRUE(changed[0].bApply);
    EXPECT_EQ(4.0, f.Cell(0, 1)->m_lfValue);
    EXPECT_EQ(0, changed[1].nRowNo);
    EXPECT_FALSE(changed[1].bApply);
    EXPECT_EQ(8.0, f.Cell(0, 0)->m_lfValue);
    EXPECT_EQ(UINT(VK_ESCAPE), f.grid.LastEditorKey()) << "ended by Escape, not by the guard";
    EXPECT_EQ(0, f.grid.FocusGet().y);
    EXPECT_EQ(nullptr, f.grid.m_hWndInplaceEditor);
}

// The date, duration and lat/long editors draw no border of their own inside the cell (the
// editor's ring around it is the frame): the client area's top and bottom pixel rows show the window colour,
// where the control's own focused border would draw its frame.
TEST(GridInplaceEditors, FieldEditorsHaveNoInnerBorder)
{
    for (Kind kind : {Kind::DateTime, Kind::Duration, Kind::LatLong})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        EditorFixture f;
        ASSERT_TRUE(f.Open(kind, 2, 2, 0));
        f.Cell(1, 1)->m_lfValue = kind == Kind::DateTime ? kDate : kind == Kind::Duration ? 1.5 : 48 * 3600.0;
        std::vector<COLORREF> px;
        RECT rcClient = {};
        EXPECT_TRUE(f.Edit(1, 1, [&](HWND h) {
            f.OnGui([&] {
                ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
                ::GetClientRect(h, &rcClient);
                px = telvtest::CaptureScreenPixels(h, rcClient);
            });
            Press(VK_ESCAPE);
            f.Sync();
        })) << f.Log();
        telvtest::WriteBmpFile(px, rcClient.right, rcClient.bottom,
                               telv_test::BuildPath(kind == Kind::DateTime   ? "tests/grid_inplace_datetime_edges.bmp"
                                                    : kind == Kind::Duration ? "tests/grid_inplace_duration_edges.bmp"
                                                                             : "tests/grid_inplace_latlong_edges.bmp"));
        const int w = rcClient.right, h = rcClient.bottom;
        ASSERT_EQ(size_t(w * h), px.size());
        const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW);
        int nOther = 0;
        for (int x = 0; x < w; ++x)
            nOther += (px[x] != clrWindow) + (px[(h - 1) * w + x] != clrWindow);
        EXPECT_EQ(0, nOther);
    }
}

namespace
{
BOOL CALLBACK CountVisibleWindow(HWND hWnd, LPARAM lParam)
{
    if (::IsWindowVisible(hWnd))
        ++*reinterpret_cast<int*>(lParam);
    return TRUE;
}

// The visible top-level windows of this thread (a menu or a drop-down that opens is one).
int VisibleThreadWindows()
{
    int n = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &CountVisibleWindow, (LPARAM)&n);
    return n;
}
} // namespace

// A right click in the slider editor does nothing beyond the default handling: the control's
// context-menu message arrives, but no menu opens, the thumb stays where it was, the editing
// goes on and the cell hears of no change.
TEST(GridInplaceEditors, SliderRightClickDoesNothingMore)
{
    EditorFixture f;
    ASSERT_TRUE(f.Open(Kind::Slider, 2, 2, 0));
    f.Cell(0, 0)->m_lfValue = 3;
    CEditorTestCell::s_nContextMenus = 0;
    int nWindowsBefore = -1, nWindowsAfter = -1, nPos = -1;
    bool bStillEditing = false, bMenu = true, bNothingToldBefore = false;
    EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
        f.OnGui([&] { nWindowsBefore = VisibleThreadWindows(); });
        RECT rc = {};
        ::GetWindowRect(h, &rc);
        if (!telvtest::MoveMouse(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}))
            return;
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_MOUSE;
        in[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
        in[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
        ::SendInput(2, in, sizeof(INPUT));
        if (!f.WaitFor([] { return CEditorTestCell::s_nContextMenus > 0; }) || !f.Sync())
            return;
        f.OnGui([&] {
            nWindowsAfter = VisibleThreadWindows();
            bMenu = CExtPopupMenuSite::g_DefPopupMenuSite.GetTopMenu() != nullptr;
            bStillEditing = f.grid.m_hWndInplaceEditor == h && ::IsWindowVisible(h) && ::GetFocus() == h;
        });
        bNothingToldBefore = f.Changed().empty();
        nPos = (int)::SendMessageA(h, TBM_GETPOS, 0, 0);
        Press(VK_ESCAPE);
        f.Sync();
    })) << f.Log();
    EXPECT_EQ(1, CEditorTestCell::s_nContextMenus);
    EXPECT_EQ(nWindowsBefore, nWindowsAfter);
    EXPECT_FALSE(bMenu);
    EXPECT_TRUE(bStillEditing);
    EXPECT_TRUE(bNothingToldBefore);
    EXPECT_EQ(3, nPos);
    // Only Escape's end reached the cell, without applying.
    ASSERT_EQ(1u, f.Changed().size()) << f.Log();
    EXPECT_FALSE(f.Changed()[0].bApply);
    EXPECT_EQ(3.0, f.Cell(0, 0)->m_lfValue);
}

// Inside the grid the lat/long editor has no drop-down, even though its control's state has
// the drop-down bit: it answers none, lays out no button, and F4 (which opens a field editor's
// drop-down) opens nothing; the editing goes on with the position as it was.
TEST(GridInplaceEditors, LatLongHasNoDropDown)
{
    EditorFixture f;
    ASSERT_TRUE(f.Open(Kind::LatLong, 2, 2, 0));
    f.Cell(0, 0)->m_lfValue = 48 * 3600 + 51 * 60 + 24;
    bool bAnswer = true, bStateBit = false, bStillEditing = false;
    RECT rcDropDown = {1, 1, 1, 1};
    int nWindowsBefore = -1, nWindowsAfter = -1, nKeys = -1;
    std::string strBefore, strAfter;
    EXPECT_TRUE(f.Edit(0, 0, [&](HWND h) {
        auto* pEditor = f.EditorObject<CExtGridInplaceLL>(h);
        if (pEditor == nullptr)
            return;
        f.OnGui([&] {
            bAnswer = pEditor->IsDropDownButtonVisible();
            bStateBit = (pEditor->GetStateFlags() & 0x40) != 0;
            rcDropDown = pEditor->GetDropDownRect();
            strBefore = (LPCSTR)pEditor->GetText();
            nWindowsBefore = VisibleThreadWindows();
        });
        const int nF4Before = CEditorTestCell::s_nF4Seen;
        Press(VK_F4);
        if (!f.WaitFor([&] { return CEditorTestCell::s_nF4Seen > nF4Before; }) || !f.Sync())
            return;
        nKeys = CEditorTestCell::s_nF4Seen - nF4Before;
        f.OnGui([&] {
            nWindowsAfter = VisibleThreadWindows();
            strAfter = (LPCSTR)pEditor->GetText();
        });
        bStillEditing = f.grid.m_hWndInplaceEditor == h && ::IsWindowVisible(h);
        Press(VK_ESCAPE);
        f.Sync();
    })) << f.Log();
    EXPECT_TRUE(bStateBit) << "the control's own state asks for a drop-down";
    EXPECT_FALSE(bAnswer);
    EXPECT_TRUE(::IsRectEmpty(&rcDropDown));
    EXPECT_EQ(1, nKeys);
    EXPECT_EQ(nWindowsBefore, nWindowsAfter);
    EXPECT_TRUE(bStillEditing);
    EXPECT_EQ("N:48:51:24.000", strBefore);
    EXPECT_EQ(strBefore, strAfter);
    ASSERT_EQ(1u, f.Changed().size()) << f.Log();
    EXPECT_FALSE(f.Changed()[0].bApply) << "ended by Escape";
}

namespace
{
// The window ends an editor's control has seen, and the editors deleted.
int g_nControlEnds = 0, g_nEditorsDeleted = 0;

class CEndRecordingControl : public CWnd
{
protected:
    void PostNcDestroy() override
    {
        ++g_nControlEnds;
        CWnd::PostNcDestroy();
    }
};

class CEndRecordingEditor : public CExtGridInplaceEditorT<CEndRecordingControl>
{
public:
    using CExtGridInplaceEditorT<CEndRecordingControl>::CExtGridInplaceEditorT;
    ~CEndRecordingEditor() override { ++g_nEditorsDeleted; }
    bool CommitValue() override { return true; }

protected:
    void ReportValue(HWND, bool) override {}
};
} // namespace

// When an editor's window goes, its control's own end runs and the editor deletes itself.
TEST(GridInplaceEditors, WindowEndRunsTheControlsOwnEnd)
{
    EditorFixture f;
    ASSERT_TRUE(f.Open(Kind::Duration, 2, 2, 0));
    CEditorTestCell* pCell = f.Cell(0, 0);
    ASSERT_NE(nullptr, pCell);
    const RECT rc = {4, 4, 100, 24};
    g_nControlEnds = g_nEditorsDeleted = 0;
    auto* p = new CEndRecordingEditor(&f.grid, f.grid, *pCell, 0, 0, 0, 0, 0, 0, rc, rc, rc);
    if (!p->CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, rc, &f.grid, 0))
    {
        delete p;
        FAIL() << "no window";
    }
    const HWND hWnd = p->m_hWnd;
    EXPECT_EQ(0, g_nEditorsDeleted);
    ::DestroyWindow(hWnd);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(1, g_nControlEnds);
    EXPECT_EQ(1, g_nEditorsDeleted);
}

namespace
{
// The steps of a window's end, in order.
std::vector<std::string> g_endSteps;

// A duration window whose own end is written down around the duration window's end.
class CEndStepsDurationWnd : public CExtDurationWnd
{
protected:
    void PostNcDestroy() override
    {
        g_endSteps.push_back("control's end");
        CExtDurationWnd::PostNcDestroy();
        g_endSteps.push_back("control's end done");
    }
};

class CEndStepsEditor : public CExtGridInplaceEditorT<CEndStepsDurationWnd>
{
public:
    using CExtGridInplaceEditorT<CEndStepsDurationWnd>::CExtGridInplaceEditorT;
    ~CEndStepsEditor() override { g_endSteps.push_back("editor deleted"); }
    bool CommitValue() override { return true; }
    void DeleteWithTheWindow() { SetAutoDelete(true); }

protected:
    void ReportValue(HWND, bool) override {}
};
} // namespace

// An editor over a duration window that was told to delete itself with its window: the
// window's own end does not delete the editor; the editor deletes itself once, after that end.
TEST(GridInplaceEditors, DurationControlToldToDeleteItselfIsDeletedOnce)
{
    EditorFixture f;
    ASSERT_TRUE(f.Open(Kind::Duration, 2, 2, 0));
    CEditorTestCell* pCell = f.Cell(0, 0);
    ASSERT_NE(nullptr, pCell);
    const RECT rc = {4, 4, 120, 24};
    g_endSteps.clear();
    auto* p = new CEndStepsEditor(&f.grid, f.grid, *pCell, 0, 0, 0, 0, 0, 0, rc, rc, rc);
    if (!p->Create(&f.grid, rc, 0x7FFE, WS_CHILD | WS_VISIBLE))
    {
        delete p;
        FAIL() << "no window";
    }
    p->DeleteWithTheWindow();
    const HWND hWnd = p->m_hWnd;
    ::DestroyWindow(hWnd);
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ((std::vector<std::string>{"control's end", "control's end done", "editor deleted"}), g_endSteps);
}
