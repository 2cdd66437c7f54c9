// The cell's keys, its drop-down list, its in-place editor and its buttons on a real grid window
// under Xvfb, driven by real keys and mouse clicks through the message loop. The grid window
// hands its keys to the focused cell and its button presses to the cell under the pointer; the
// test grid writes down what it heard and what the cells answered. Input
// comes from a worker thread, so that it also reaches the modal loops of a popup list and of a
// pressed button, while this thread handles its messages.
#include "CellCanvas.h"
#include "CellGridHost.h"
#include "CellInputScript.h"
#include "FilterGridFill.h"
#include "FilterMenuScript.h"

#include <CExtEditHotKeyBase.h>
#include <CExtGridCellCheckBox.h>
#include <CExtGridCellBool.h>
#include <CExtGridCellButton.h>
#include <CExtGridCellCheckListComboBox.h>
#include <CExtGridCellColor.h>
#include <CExtGridCellComboBox.h>
#include <CExtGridCellDateTime.h>
#include <CExtGridCellDuration.h>
#include <CExtGridCellEx.h>
#include <CExtGridCellFile.h>
#include <CExtGridCellFileImage.h>
#include <CExtGridCellFolder.h>
#include <CExtGridCellHeaderFilter.h>
#include <CExtGridCellHyperLink.h>
#include <CExtGridCellInplaceSlider.h>
#include <CExtGridCellSlider.h>
#include <CExtGridCellString.h>
#include <CExtGridCellStringDM.h>
#include <CExtGridCellUpDownColorPart.h>
#include <CExtGridCellUpDownFontWeight.h>
#include <CExtGridDataSortOrder.h>
#include <CExtGridWnd.h>
#include <CExtPopupInplaceDatePicker.h>
#include <CExtPopupInplaceListBox.h>
#include <CExtPopupMenuTipWnd.h>
#include <CExtPopupMenuWnd.h>
#include <EditingScript.h>
#include <ExtGridCellLayers.h>
#include <ExtGridDataProvider.h>
#include <LangIdScope.h>
#include <MouseMover.h>
#include <PaintManagerScope.h>
#include <ScreenCapture.h>
#include <TestPaths.h>

#include <framework/app.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{
void CellInputEnsureApp()
{
    if (AfxGetApp() == nullptr)
        new CWinApp("GridCellInputTests");
}

// The editor's text, asked from the worker while this thread runs the editor.
std::string CellInputEditorText(HWND hEditor)
{
    char sz[256] = {};
    DWORD_PTR n = 0;
    ::SendMessageTimeoutA(hEditor, WM_GETTEXT, sizeof(sz), (LPARAM)sz, SMTO_NORMAL, 2000, &n);
    return sz;
}

// Edits the cell with the start text: the grid's editing loop runs on this thread while the
// script runs on a worker from the moment the editor has the focus, with the editor's window.
// The script's own input ends the editing; an editor still open after it fails the run and is
// told to end.
bool CellInputEdit(CExtGridWnd& grid, LONG nColNo, LONG nRowNo, const char* szStart,
                   const std::function<bool(telvtest::EditingScript& run, HWND hEditor)>& script)
{
    g_nCellInputWaitsDone = 0;
    telvtest::EditingScript run(grid.GetSafeHwnd(), [&] { return grid.m_hWndInplaceEditor; });
    bool bScript = false;
    const bool bEdited = run.Edit([&] { return static_cast<CExtGridBaseWnd&>(grid).EditCell(nColNo, nRowNo, 0, 0, true, szStart); },
                                  [&](HWND hEditor) {
                                      HWND hFocus = nullptr;
                                      if (run.WaitFor([&] {
                                              run.OnGui([&] { hFocus = ::GetFocus(); });
                                              return hFocus == hEditor;
                                          }))
                                          bScript = script(run, hEditor);
                                  });
    CellInputTakeLeftInput();
    return bEdited && bScript;
}

// A cell that keeps a text and writes down the button clicks, the ends of its list's tracking
// and the lists it had closed with a choice.
class CellInputTextCell : public CExtGridCellEx
{
    DECLARE_DYNCREATE(CellInputTextCell)
public:
    explicit CellInputTextCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGridCellEx(pDataProvider) {}
    CString m_strText;
    void TextGet(CString& strText) const override { strText = m_strText; }
    void TextSet(LPCSTR lpszText, bool) override
    {
        m_strText = lpszText != nullptr ? lpszText : "";
        ModifyStyleEx(0, 0x80);
    }
    void Assign(const CExtGridCell& other) override
    {
        CExtGridCellEx::Assign(other);
        if (const auto* p = dynamic_cast<const CellInputTextCell*>(&other))
            m_strText = p->m_strText;
    }
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }

    static std::vector<int> s_buttonClicks;
    static std::vector<int> s_trackResults; // 1 true, 0 false
    static std::atomic<int> s_nTracksEnded;
    static int s_nClosed;
    void OnButtonClick(CExtGridBaseWnd& wnd, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                       LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                       INT nRowType) override
    {
        s_buttonClicks.push_back(nButtonType);
        s_cycle.push_back("click " + std::to_string(nButtonType));
        CExtGridCellEx::OnButtonClick(wnd, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo, nColNo,
                                      nRowNo, nColType, nRowType);
    }
    bool TrackPopupListBox(CExtGridCellPopupTrack& track) override
    {
        const bool b = CExtGridCellEx::TrackPopupListBox(track);
        s_trackResults.push_back(b ? 1 : 0);
        ++s_nTracksEnded;
        return b;
    }
    bool OnPopupListBoxClosed(CExtGridCellPopupTrack& track) override
    {
        ++s_nClosed;
        return CExtGridCellEx::OnPopupListBoxClosed(track);
    }
    // The cell's answer to the list's largest size and the shadow of the popup around the list,
    // as the list asked while it was opened.
    static CSize s_sizeMax;
    static int s_nHostShadow;
    static SIZE s_sizeHostMin; // the popup's smallest list size as the list was sized
    CSize OnPopupListBoxQueryMaxSize(CExtPopupInplaceListBox& wndListBox, CExtGridCellPopupTrack& track) override
    {
        s_sizeMax = CExtGridCellEx::OnPopupListBoxQueryMaxSize(wndListBox, track);
        CExtPopupMenuWnd* pHost = wndListBox.GetHostMenu();
        s_nHostShadow = pHost != nullptr ? pHost->GetShadowSize() : -1;
        if (auto* pPopup = dynamic_cast<CExtPopupListBoxMenuWnd*>(pHost))
            s_sizeHostMin = pPopup->m_sizeChildControlMin;
        return s_sizeMax;
    }
    // Spin steps: whether the cell allows them, and each step made ('+' or '-', then 'p' when
    // the spin button showed pressed while it ran); the repeats the grid sent, with their inside
    // flags.
    static bool s_bStepAllowed;
    static std::string s_strSteps;
    static std::atomic<int> s_nSteps, s_nRepeats;
    static std::string s_strRepeatsInside;
    bool OnQueryEnabledIncrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        return s_bStepAllowed || CExtGridCellEx::OnQueryEnabledIncrement(wnd, nColNo, nRowNo, nColType, nRowType);
    }
    bool OnQueryEnabledDecrement(CExtGridBaseWnd& wnd, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        return s_bStepAllowed || CExtGridCellEx::OnQueryEnabledDecrement(wnd, nColNo, nRowNo, nColType, nRowType);
    }
    bool OnValueIncrement(CExtGridBaseWnd&, LONG, LONG, INT, INT) override { return Step('+', 0x800000); }
    bool OnValueDecrement(CExtGridBaseWnd&, LONG, LONG, INT, INT) override { return Step('-', 0x1000000); }
    bool Step(char chStep, DWORD dwPressed)
    {
        const size_t nAt = s_strSteps.size();
        s_strSteps += chStep;
        if ((GetStyle() & dwPressed) != 0)
            s_strSteps += 'p';
        s_cycle.push_back(s_strSteps.substr(nAt));
        ++s_nSteps;
        return true;
    }
    void OnButtonRepeat(CExtGridBaseWnd& wnd, INT nButtonType, bool bInside, ULONG nRepeatCount,
                        const RECT& rcButton, const RECT& rcCellExtra, const RECT& rcCell, LONG nColNo, LONG nRowNo,
                        INT nColType, INT nRowType) override
    {
        s_strRepeatsInside += bInside ? '1' : '0';
        s_cycle.push_back("repeat " + std::to_string(nRepeatCount) + (bInside ? " in" : " out"));
        CExtGridCellEx::OnButtonRepeat(wnd, nButtonType, bInside, nRepeatCount, rcButton, rcCellExtra, rcCell,
                                       nColNo, nRowNo, nColType, nRowType);
        ++s_nRepeats;
    }
    // The button cycle as the cell and the grid took part in it, in order: presses and releases
    // of the button ("down 2", "up 2"), repeats with their count and whether the pointer was on
    // the button, the grid's repeat hook, steps, clicks, the grid's click hook and its change
    // notifications; and the cells of this class destroyed (each also written to the cycle).
    static std::vector<std::string> s_cycle;
    static std::atomic<int> s_nDestroyed;
    ~CellInputTextCell() override
    {
        s_cycle.push_back("destroyed");
        ++s_nDestroyed;
    }
    DWORD SetButtonPressed(INT nButtonType, bool bPressed) override
    {
        s_cycle.push_back((bPressed ? "down " : "up ") + std::to_string(nButtonType));
        return CExtGridCellEx::SetButtonPressed(nButtonType, bPressed);
    }
    // The expanded content the cell painted: how often, for which cell, over which rectangle and
    // with which shadow size.
    static std::atomic<int> s_nExpandPaints;
    static POINT s_ptExpandPainted;
    static RECT s_rcExpandPainted;
    static INT s_nExpandShadow;
    bool OnPaintExpandedContent(CDC& dc, CExtGridBaseWnd& wnd, const CExtGridHitTestRecord& htInfo,
                                CExtContentExpandWnd& wndContentExpand, INT nShadowSize) override
    {
        s_ptExpandPainted = POINT{htInfo.m_nColNo, htInfo.m_nRowNo};
        s_rcExpandPainted = htInfo.m_rcCell;
        s_nExpandShadow = nShadowSize;
        const bool b = CExtGridCellEx::OnPaintExpandedContent(dc, wnd, htInfo, wndContentExpand, nShadowSize);
        ++s_nExpandPaints;
        return b;
    }
    static void ResetRecords()
    {
        s_cycle.clear();
        s_nDestroyed = 0;
        s_nExpandPaints = 0;
        s_ptExpandPainted = POINT{-1, -1};
        ::SetRect(&s_rcExpandPainted, -1, -1, -1, -1);
        s_nExpandShadow = -1;
        s_bStepAllowed = false;
        s_strSteps.clear();
        s_nSteps = 0;
        s_nRepeats = 0;
        s_strRepeatsInside.clear();
        s_sizeMax = CSize(-1, -1);
        s_nHostShadow = -1;
        s_sizeHostMin = SIZE{-1, -1};
        s_buttonClicks.clear();
        s_trackResults.clear();
        s_nTracksEnded = 0;
        s_nClosed = 0;
    }
};
IMPLEMENT_DYNCREATE(CellInputTextCell, CExtGridCellEx)
std::vector<int> CellInputTextCell::s_buttonClicks;
std::vector<int> CellInputTextCell::s_trackResults;
std::atomic<int> CellInputTextCell::s_nTracksEnded{0};
int CellInputTextCell::s_nClosed = 0;
CSize CellInputTextCell::s_sizeMax(-1, -1);
bool CellInputTextCell::s_bStepAllowed = false;
std::string CellInputTextCell::s_strSteps;
std::atomic<int> CellInputTextCell::s_nSteps{0};
std::atomic<int> CellInputTextCell::s_nRepeats{0};
std::string CellInputTextCell::s_strRepeatsInside;
int CellInputTextCell::s_nHostShadow = -1;
std::vector<std::string> CellInputTextCell::s_cycle;
std::atomic<int> CellInputTextCell::s_nDestroyed{0};
std::atomic<int> CellInputTextCell::s_nExpandPaints{0};
POINT CellInputTextCell::s_ptExpandPainted = {-1, -1};
RECT CellInputTextCell::s_rcExpandPainted = {-1, -1, -1, -1};
INT CellInputTextCell::s_nExpandShadow = -1;
SIZE CellInputTextCell::s_sizeHostMin = {-1, -1};

// A look whose popup menus have borders of their own widths on each side.
class CellInputBordersLook : public CExtPaintManager
{
public:
    RECT m_rcBorders = {5, 7, 11, 13};
    void GetMenuBorderMetrics(RECT& rcBorders, CObject*, LPARAM) override { rcBorders = m_rcBorders; }
};

// What the test grid heard of a key: the message, the key and whether the cell handled it.
struct CellInputHeardKey
{
    UINT nMsg;
    UINT nVirtKey;
    bool bHandled;
};

struct CellInputCommit
{
    LONG nColNo, nRowNo;
    CString strText;
    HWND hWndSource;
};

class CellInputGrid : public CExtGridWnd
{
public:
    std::vector<CellInputHeardKey> m_keys;
    std::atomic<int> m_nKeyMessages{0};
    std::atomic<int> m_nPresses{0};
    std::atomic<int> m_nButtonTracks{0};
    std::atomic<int> m_nCommits{0};
    std::atomic<int> m_nListsFilled{0};
    std::atomic<int> m_nEditors{0};
    std::atomic<HWND> m_hList{nullptr};
    std::atomic<HWND> m_hEditor{nullptr};
    std::vector<CellInputCommit> m_commits;
    std::vector<std::string> m_items = {"Rot", "Gruen", "Blau"};
    std::vector<COLORREF> m_itemBack; // the items' own background colours (-1: none)
    std::vector<COLORREF> m_itemText; // the items' own text colours (-1: none)
    std::vector<int> m_itemsDisabled;
    DWORD m_dwStyleWhenListFilled = 0;
    // The tracking record as the list is filled: kind, flags, list-box style, the two item
    // indexes, column and row.
    std::vector<long long> m_trackWhenFilled;
    // The grid's answer to the list's largest size ((-1, -1): the cell decides).
    CSize m_sizeMaxAnswer{-1, -1};
    // Run when the list reports a choice, before the cell: true ends the cell's own handling.
    std::function<bool(CExtGridCell&, CExtGridCellPopupTrack&)> m_fnSelEndOK;
    // The grid's notifications of changed check marks and committed edits, in order.
    std::vector<std::string> m_notes;
    // The focus and the selection areas' union when a check mark changed.
    POINT m_ptFocusAtCheck = {-1, -1};
    RECT m_rcSelectionAtCheck = {-1, -1, -1, -1};
    std::atomic<int> m_nReleases{0};
    std::atomic<int> m_nAnyReleases{0}; // of any button
    // The cursor in use once the grid has answered WM_SETCURSOR, and how often it did.
    std::atomic<HCURSOR> m_hCursorSet{nullptr};
    std::atomic<int> m_nSetCursors{0};
    // The cells the user changed (a spin step, a check mark), as column,row.
    std::vector<std::string> m_changedByUser;
    void OnCellChangedByUser(CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) override
    {
        m_changedByUser.push_back(std::to_string(nColNo) + "," + std::to_string(nRowNo));
        CellInputTextCell::s_cycle.push_back("changed");
        CExtGridWnd::OnCellChangedByUser(cell, nColNo, nRowNo, nColType, nRowType);
    }
    void OnCellCheckChanged(CExtGridCell& cell, INT nState, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                            const RECT& rcCellExtra, const RECT& rcCell) override
    {
        m_ptFocusAtCheck = FocusGet();
        if (!SelectionAreaGet(m_rcSelectionAtCheck))
            ::SetRect(&m_rcSelectionAtCheck, -1, -1, -1, -1);
        m_notes.push_back("check " + std::to_string(nState));
        CExtGridWnd::OnCellCheckChanged(cell, nState, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell);
    }
    // Asked first when a date-time cell's calendar reports a pick: true takes the pick over.
    std::function<bool(const CExtDatePickerWnd::SELECTION_NOTIFICATION&, CExtGridCellPopupTrack&)> m_fnDatePick;
    bool OnDateTimeCellPopupSelect(LPVOID pNotification, CExtGridCellPopupTrack& track) override
    {
        if (m_fnDatePick
            && m_fnDatePick(*static_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(pNotification), track))
            return true;
        return CExtGridWnd::OnDateTimeCellPopupSelect(pNotification, track);
    }
    // Asked before the editor's text changes: false refuses the new text.
    std::function<bool(const char* szOld, const char* szNew)> m_fnTextChanging;
    // The key and character messages that reached the in-place editor's window procedure.
    std::vector<CellInputHeardKey> m_editorKeys;
    std::atomic<int> m_nEditorChars{0};
    std::atomic<int> m_nEditorKeyUps{0};
    // The arrow keys move the focus one cell, as the grid's own key handling does.
    bool m_bArrowsMoveFocus = false;
    bool HeardEditorUp(UINT nVirtKey) const
    {
        for (const CellInputHeardKey& k : m_editorKeys)
            if (k.nMsg == WM_KEYUP && k.nVirtKey == nVirtKey)
                return true;
        return false;
    }

    // Whether the cell handled the key-down message of the key (-1: never heard).
    int HandledDown(UINT nVirtKey) const
    {
        for (const CellInputHeardKey& k : m_keys)
            if ((k.nMsg == WM_KEYDOWN || k.nMsg == WM_SYSKEYDOWN) && k.nVirtKey == nVirtKey)
                return k.bHandled ? 1 : 0;
        return -1;
    }
    bool HeardUp(UINT nVirtKey) const
    {
        for (const CellInputHeardKey& k : m_keys)
            if ((k.nMsg == WM_KEYUP || k.nMsg == WM_SYSKEYUP) && k.nVirtKey == nVirtKey)
                return true;
        return false;
    }

    // The grid's answer about the buttons of the cell at (1, 1), when it gives one: whether the
    // button exists, is enabled, stays pressed and its repeat interval.
    struct ButtonAnswer
    {
        bool bExists, bEnabled, bStayPressed;
        UINT nRepeat;
    };
    std::optional<ButtonAnswer> m_buttonAnswer;
    // The grid handles the repeats of held buttons itself; run at each repeat the grid hears.
    bool m_bHandleRepeats = false;
    std::function<void(ULONG nRepeatCount)> m_fnOnRepeat;
    // Run when the grid reads a WM_APP + 7 posted to it.
    std::function<void()> m_fnPosted;
    // Paints a cell in the grid's place when it answers true.
    std::function<bool(CDC& dc, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCell)>
        m_fnPaintCell;
    bool OnCellPaintHook(const CExtGridCell& cell, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                         LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                         const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) override
    {
        if (m_fnPaintCell && m_fnPaintCell(dc, nColNo, nRowNo, nColType, nRowType, rcCell))
            return true;
        return CExtGridWnd::OnCellPaintHook(cell, dc, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                            nRowType, rcCellExtra, rcCell, rcVisibleRange, dwAreaFlags,
                                            dwHelperPaintFlags);
    }
    // Content expansion: the delay the grid starts when the pointer comes to a cell (0: its own),
    // the delays started, the times the grid asked the cell once a delay was over and how often
    // the cell showed its content; the pop-up's requests for its content the grid answered with
    // a painting, and those it did not.
    UINT m_nExpandDelay = 0;
    std::atomic<int> m_nExpandDelays{0}, m_nExpandAsked{0}, m_nExpandShown{0};
    std::atomic<LONG> m_nExpandAskedColNo{-1}, m_nExpandAskedRowNo{-1}; // the cell asked last
    std::atomic<int> m_nExpandPainted{0}, m_nExpandNotPainted{0};
    // Called on the grid's thread once a delay has started.
    std::function<void()> m_fnOnExpandDelayStarted;
    bool ExpandDelayStart(const CExtGridHitTestRecord& ht, UINT nDelay) override
    {
        if (nDelay != 0)
        {
            const bool b = CExtGridWnd::ExpandDelayStart(ht, m_nExpandDelay != 0 ? m_nExpandDelay : nDelay);
            ++m_nExpandDelays;
            if (m_fnOnExpandDelayStarted)
                m_fnOnExpandDelayStarted();
            return b;
        }
        m_nExpandAskedColNo = ht.m_nColNo;
        m_nExpandAskedRowNo = ht.m_nRowNo;
        const bool b = CExtGridWnd::ExpandDelayStart(ht, 0);
        if (b)
            ++m_nExpandShown;
        ++m_nExpandAsked;
        return b;
    }
    bool OnPaintExpandedContent(CExtContentExpandWnd::PAINT_ITEM_CONTENT_DATA& data) override
    {
        const bool b = CExtGridWnd::OnPaintExpandedContent(data);
        ++(b ? m_nExpandPainted : m_nExpandNotPainted);
        return b;
    }
    HWND ExpandWndGet() const { return m_wndContentExpand.GetSafeHwnd(); }
    void TipPendingSet(const CExtGridHitTestRecord& ht) { m_htTipPending = ht; }
    void PressedOuterSet(const CExtGridHitTestRecord& ht) { m_htPressedOuter = ht; }
    bool CellButtonTrack(CExtGridCell* pCell, CExtGridHitTestRecord htInfo) override
    {
        const bool b = CExtGridWnd::CellButtonTrack(pCell, htInfo);
        ++m_nButtonTracks;
        return b;
    }
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        CString strText;
        if (pCell != nullptr)
            pCell->TextGet(strText);
        m_commits.push_back({nColNo, nRowNo, strText, hWndSource});
        m_notes.push_back("commit");
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
        ++m_nCommits;
    }

protected:
    bool OnCellQueryButtonInfo(INT nButtonType, CExtGridCell& cell, LONG nColNo, LONG nRowNo, INT nColType,
                               INT nRowType, bool* pbEnabled, bool* pbPressed, bool* pbStayPressed,
                               UINT* pnRepeatInterval, bool& bResult) override
    {
        if (!m_buttonAnswer || nColNo != 1 || nRowNo != 1)
            return CExtGridWnd::OnCellQueryButtonInfo(nButtonType, cell, nColNo, nRowNo, nColType, nRowType,
                                                      pbEnabled, pbPressed, pbStayPressed, pnRepeatInterval,
                                                      bResult);
        if (pbEnabled != nullptr)
            *pbEnabled = m_buttonAnswer->bEnabled;
        if (pbStayPressed != nullptr)
            *pbStayPressed = m_buttonAnswer->bStayPressed;
        if (pnRepeatInterval != nullptr)
            *pnRepeatInterval = m_buttonAnswer->nRepeat;
        bResult = m_buttonAnswer->bExists;
        return true;
    }
    bool OnCellButtonRepeatHook(CExtGridCell& cell, INT nButtonType, bool bInside, ULONG nRepeatCount,
                                const RECT& rcButton, const RECT& rcCellExtra, const RECT& rcCell, LONG nColNo,
                                LONG nRowNo, INT nColType, INT nRowType) override
    {
        CellInputTextCell::s_cycle.push_back("hook " + std::to_string(nRepeatCount) + (bInside ? " in" : " out"));
        if (m_fnOnRepeat)
            m_fnOnRepeat(nRepeatCount);
        return m_bHandleRepeats
               || CExtGridWnd::OnCellButtonRepeatHook(cell, nButtonType, bInside, nRepeatCount, rcButton, rcCellExtra,
                                                      rcCell, nColNo, nRowNo, nColType, nRowType);
    }
    bool OnCellButtonHook(CExtGridCell& cell, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                          LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                          INT nRowType) override
    {
        CellInputTextCell::s_cycle.push_back("grid click " + std::to_string(nButtonType));
        return CExtGridWnd::OnCellButtonHook(cell, nButtonType, rcCellExtra, rcCell, nVisibleColNo, nVisibleRowNo,
                                             nColNo, nRowNo, nColType, nRowType);
    }
    bool OnGridCellPopupListBoxInitContent(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                           CExtGridCellPopupTrack& track) override
    {
        m_trackWhenFilled = {track.m_nKind,         track.m_nFlags,       (long long)track.m_dwListBoxStyles,
                             track.m_nItemChosen,   track.m_nItemSelChange, track.m_nColNo,
                             track.m_nRowNo};
        for (const std::string& s : m_items)
            wndListBox.AddString(s.c_str());
        for (size_t i = 0; i < m_itemBack.size(); ++i)
            if (m_itemBack[i] != COLORREF(-1))
                wndListBox.SetItemBkColor((int)i, m_itemBack[i]);
        for (size_t i = 0; i < m_itemText.size(); ++i)
            if (m_itemText[i] != COLORREF(-1))
                wndListBox.SetItemTextColor((int)i, m_itemText[i]);
        for (int nItem : m_itemsDisabled)
            wndListBox.EnableItem(nItem, false);
        m_dwStyleWhenListFilled = cell.GetStyle();
        m_hList = wndListBox.GetSafeHwnd();
        ++m_nListsFilled;
        return false;
    }
    bool OnGridCellInplaceControlWindowProc(CExtGridCell&, LRESULT&, UINT message, WPARAM wParam, LPARAM,
                                            HWND hWndEditor, LONG, LONG, LONG, LONG, INT, INT) override
    {
        // Each editor is counted at its first message.
        if (hWndEditor != m_hEditor.load())
        {
            m_hEditor = hWndEditor;
            ++m_nEditors;
        }
        if ((message >= WM_KEYFIRST && message <= WM_KEYLAST))
        {
            m_editorKeys.push_back({message, (UINT)wParam, false});
            if (message == WM_CHAR)
                ++m_nEditorChars;
            if (message == WM_KEYUP)
                ++m_nEditorKeyUps;
        }
        return false;
    }
    bool OnGridCellInplaceControlTextChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, LPCSTR lpszOld,
                                              LPCSTR lpszNew) override
    {
        return !m_fnTextChanging || m_fnTextChanging(lpszOld, lpszNew);
    }
    CSize OnGridCellPopupListBoxQueryMaxSize(CExtGridCell&, CExtPopupInplaceListBox&, CExtGridCellPopupTrack&) override
    {
        return m_sizeMaxAnswer;
    }
    bool OnGridCellPopupListBoxSelEndOK(CExtGridCell& cell, CExtPopupInplaceListBox&,
                                        CExtGridCellPopupTrack& track) override
    {
        return m_fnSelEndOK && m_fnSelEndOK(cell, track);
    }
    // The grid's own routing of keys and buttons to its cells, written down: the key before the
    // cell runs (a key that opens a list runs its modal loop), its answer after.
    bool OnKeyEvent(bool bKeyDown, UINT nVirtKey, UINT nRepCnt, UINT nFlags) override
    {
        return Heard(bKeyDown ? WM_KEYDOWN : WM_KEYUP, nVirtKey,
                     [&] { return CExtGridWnd::OnKeyEvent(bKeyDown, nVirtKey, nRepCnt, nFlags); });
    }
    bool OnSysKeyEvent(bool bKeyDown, UINT nVirtKey, UINT nRepCnt, UINT nFlags) override
    {
        return Heard(bKeyDown ? WM_SYSKEYDOWN : WM_SYSKEYUP, nVirtKey,
                     [&] { return CExtGridWnd::OnSysKeyEvent(bKeyDown, nVirtKey, nRepCnt, nFlags); });
    }
    bool OnMouseClickEvent(UINT nButton, INT nEvent, UINT nKeyFlags, POINT pt) override
    {
        if (nButton == 1 && (nEvent == 1 || nEvent == 2))
            ++m_nPresses;
        const bool bHandled = CExtGridWnd::OnMouseClickEvent(nButton, nEvent, nKeyFlags, pt);
        if (nButton == 1 && nEvent == 0)
            ++m_nReleases;
        if (nEvent == 0)
            ++m_nAnyReleases;
        return bHandled;
    }
    bool Heard(UINT nMsg, UINT nVirtKey, const std::function<bool()>& route)
    {
        const size_t nAt = m_keys.size();
        m_keys.push_back({nMsg, nVirtKey, false});
        const bool bHandled = route();
        m_keys[nAt].bHandled = bHandled;
        ++m_nKeyMessages;
        return bHandled;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_APP + 7 && m_fnPosted)
        {
            m_fnPosted();
            return 0;
        }
        const POINT ptFocus = FocusGet();
        const size_t nHeardBefore = m_keys.size();
        const LRESULT lResult = CExtGridWnd::WindowProc(message, wParam, lParam);
        if (message == WM_SETCURSOR)
        {
            m_hCursorSet = ::GetCursor();
            ++m_nSetCursors;
        }
        // An arrow key no cell took moves the focus one cell, as the grid's navigation does.
        if (m_bArrowsMoveFocus && message == WM_KEYDOWN && ptFocus.x >= 0 && ptFocus.y >= 0
            && m_keys.size() > nHeardBefore && !m_keys[nHeardBefore].bHandled)
        {
            const LONG dx = wParam == VK_LEFT ? -1 : wParam == VK_RIGHT ? 1 : 0;
            const LONG dy = wParam == VK_UP ? -1 : wParam == VK_DOWN ? 1 : 0;
            if (dx != 0 || dy != 0)
                FocusSet(POINT{ptFocus.x + dx, ptFocus.y + dy}, true, true, true, true);
        }
        return lResult;
    }
};

class CellInputHost : public CellGridHost
{
public:
    bool Open() { return CellGridHost::Open("GridCellInputTests"); }
};

// A grid of 4 columns and 6 rows of 90 x 22 pixels without outer rows or columns, focused.
struct CellInputFixture
{
    CellInputFixture() { CellInputTextCell::ResetRecords(); }
    bool Open()
    {
        if (!host.Open() || !CellGridLay(grid, host))
            return false;
        grid.UpdateWindow();
        grid.SetFocus();
        return CellInputPump([&] { return ::GetFocus() == grid.GetSafeHwnd(); });
    }
    CellInputTextCell* Cell(LONG nColNo, LONG nRowNo, const char* szText, DWORD dwStyle, DWORD dwStyleEx = 0)
    {
        auto* p = dynamic_cast<CellInputTextCell*>(grid.GetCell(nColNo, nRowNo, 0, 0, RUNTIME_CLASS(CellInputTextCell)));
        if (p == nullptr)
            return nullptr;
        p->TextSet(szText, false);
        p->ModifyStyle(dwStyle, 0);
        p->ModifyStyleEx(dwStyleEx, 0);
        return p;
    }
    void Focus(LONG nColNo, LONG nRowNo) { grid.FocusSet(POINT{nColNo, nRowNo}, true, true, true, true); }
    // The list's item on the screen, asked on the worker while this thread runs the list.
    static POINT ItemCentre(HWND hList, int nItem)
    {
        RECT rc = {};
        DWORD_PTR dwResult = 0;
        ::SendMessageTimeoutA(hList, LB_GETITEMRECT, (WPARAM)nItem, (LPARAM)&rc, SMTO_NORMAL, 5000, &dwResult);
        POINT pt = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(hList, &pt);
        return pt;
    }
    // The list is filled, on the screen, and its popup has ended its opening (input given
    // before that end would be taken by the opening).
    static bool ListShown(const CellInputGrid& g)
    {
        const HWND h = g.m_hList;
        if (g.m_nListsFilled == 0 || h == nullptr || !::IsWindowVisible(h))
            return false;
        CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
        CExtPopupMenuWnd* pTop = site.GetTopMenu();
        return pTop != nullptr && pTop->IsAnimationFinished() && site.GetAnimatingMenu() == nullptr;
    }

    PaintManagerScope pm;
    CellInputHost host;
    CellInputGrid grid;
};
} // namespace

// Keys that are handled without opening anything, or not handled: the cell's answer to the key
// press, the lists it opened and the buttons it pressed. Each case waits until the grid has
// taken the key's release before it looks.
TEST(GridCellInput, KeysOnTheFocusedCellTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle, dwStyleEx;
        WORD vk, vkModifier;
        int nHandled;
        std::vector<int> buttonClicks;
    };
    const Case cases[] = {
        {"Alt+Up with a drop-down button: eaten", 0x2000000, 0, VK_UP, VK_MENU, 1, {}},
        {"Alt+Up without one", 0, 0, VK_UP, VK_MENU, 0, {}},
        {"Alt+Down without a drop-down button", 0x8000000, 0, VK_DOWN, VK_MENU, 0, {}},
        {"Alt+Down on a read-only cell", 0x22000000, 0, VK_DOWN, VK_MENU, 0, {}},
        {"F4 with Ctrl", 0x2000000, 0, VK_F4, VK_CONTROL, 0, {}},
        {"F4 with Shift", 0x8000000, 0, VK_F4, VK_SHIFT, 0, {}},
        {"F4 on a read-only cell", 0x22000000, 0, VK_F4, 0, 0, {}},
        {"F4 on a suppressed value", 0x2000000, 0x100000, VK_F4, 0, 0, {}},
        {"F4 without buttons", 0, 0, VK_F4, 0, 0, {}},
        {"F4 with only an ellipsis: the ellipsis is clicked", 0x8000000, 0, VK_F4, 0, 1, {0}},
        {"Delete", 0x2000000, 0, VK_DELETE, 0, 0, {}},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        ASSERT_NE(nullptr, f.Cell(1, 2, "Rot", c.dwStyle, c.dwStyleEx)) << c.szWhat;
        f.Focus(1, 2);
        const WORD vk = c.vk;
        CellInputGrid& grid = f.grid;
        ASSERT_TRUE(CellInputRun([&] {
            return CellInputSendKeys(CellInputChord(vk, c.vkModifier))
                   && CellInputWaitFor([&] { return grid.m_nKeyMessages >= (c.vkModifier != 0 ? 4 : 2); });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_TRUE(CellInputPump([&] { return grid.HeardUp(vk); })) << c.szWhat;
        EXPECT_EQ(c.nHandled, grid.HandledDown(vk)) << c.szWhat;
        EXPECT_EQ(0, grid.m_nListsFilled.load()) << c.szWhat;
        EXPECT_EQ(c.buttonClicks, CellInputTextCell::s_buttonClicks) << c.szWhat;
        EXPECT_EQ(0, grid.m_nEditors.load()) << c.szWhat;
    }
}

// The drop-down list opened by keys: F4 (also with an ellipsis button beside the drop-down) and
// Alt+Down, closed with a choice or without one. A choice equal to the cell's text changes
// nothing unless the cell asks for it to be applied again.
TEST(GridCellInput, DropDownListByKeysTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle, dwStyleEx;
        const char* szStart;
        WORD vkOpen, vkModifier;
        std::vector<WORD> listKeys;
        const char* szEnd;
        int nCommits;
        std::vector<int> trackResults;
        int nClosed;
    };
    const Case cases[] = {
        {"F4, End, Enter", 0xA000000, 0, "Rot", VK_F4, 0, {VK_END, VK_RETURN}, "Blau", 1, {1}, 1},
        {"F4, Down from the start, Enter", 0x2000000, 0, "Rot", VK_F4, 0, {VK_HOME, VK_DOWN, VK_RETURN}, "Gruen",
         1, {1}, 1},
        {"Alt+Down, Escape", 0x2000000, 0, "Rot", VK_DOWN, VK_MENU, {VK_ESCAPE}, "Rot", 0, {0}, 0},
        {"the same text chosen: nothing changes", 0x2000000, 0, "Blau", VK_F4, 0, {VK_END, VK_RETURN}, "Blau", 0,
         {1}, 1},
        {"the same text applied again", 0x2000000, 0x200000, "Blau", VK_F4, 0, {VK_END, VK_RETURN}, "Blau", 1, {1},
         1},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputTextCell* pCell = f.Cell(2, 3, c.szStart, c.dwStyle, c.dwStyleEx);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        f.Focus(2, 3);
        CellInputGrid& grid = f.grid;
        ASSERT_TRUE(CellInputRun([&] {
            if (!CellInputSendKeys(CellInputChord(c.vkOpen, c.vkModifier))
                || !CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); }))
                return false;
            std::vector<CellInputKey> keys;
            for (WORD vk : c.listKeys)
                for (const CellInputKey& k : CellInputChord(vk))
                    keys.push_back(k);
            return CellInputSendKeys(keys)
                   && CellInputWaitFor([&] { return CellInputTextCell::s_nTracksEnded > 0; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(1, grid.m_nListsFilled.load()) << c.szWhat;
        // A new record: kind 1, flags 0x0E, list-box style 0x50200160, no item chosen or
        // selected yet, at the focused cell.
        EXPECT_EQ((std::vector<long long>{1, 0x0E, 0x50200160, -1, -1, 2, 3}), grid.m_trackWhenFilled) << c.szWhat;
        EXPECT_EQ(c.trackResults, CellInputTextCell::s_trackResults) << c.szWhat;
        EXPECT_EQ(c.nClosed, CellInputTextCell::s_nClosed) << c.szWhat;
        EXPECT_STREQ(c.szEnd, pCell->m_strText) << c.szWhat;
        ASSERT_EQ((size_t)c.nCommits, grid.m_commits.size()) << c.szWhat;
        if (c.nCommits == 1)
        {
            EXPECT_EQ(2, grid.m_commits[0].nColNo) << c.szWhat;
            EXPECT_EQ(3, grid.m_commits[0].nRowNo) << c.szWhat;
            EXPECT_STREQ(c.szEnd, grid.m_commits[0].strText) << c.szWhat;
        }
        EXPECT_TRUE(CellInputTextCell::s_buttonClicks.empty()) << c.szWhat;
        EXPECT_EQ(nullptr, CExtGridCell::g_pTrackedCell) << c.szWhat;
        EXPECT_EQ(nullptr, CExtGridCellPopupTrack::g_pCurrent) << c.szWhat;
    }
}

// The list takes its height from its items (each the text's height in the grid's font and one
// pixel above and below it) and is at least as wide as the cell it drops from.
TEST(GridCellInput, TheListIsSizedByItsItemsAndTheCellTable)
{
    struct Case
    {
        const char* szWhat;
        INT nColumnWidth;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"three short items under a wide cell", 220, {"Rot", "Gruen", "Blau"}},
        {"five short items under a wider cell", 300, {"A", "B", "C", "D", "E"}},
    };
    // The grid's font: 15 pixels of Tahoma, made here.
    LOGFONTA lf = {};
    lf.lfHeight = -15;
    std::strcpy(lf.lfFaceName, "Tahoma");
    const HFONT hGridFont = ::CreateFontIndirectA(&lf);
    ASSERT_NE(nullptr, hGridFont);
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        f.grid.SendMessage(WM_SETFONT, (WPARAM)hGridFont, FALSE);
        f.grid.DefaultColumnWidthSet(c.nColumnWidth, true);
        f.grid.m_items = c.items;
        ASSERT_NE(nullptr, f.Cell(0, 2, "", 0x2000000)) << c.szWhat;
        f.Focus(0, 2);
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(0, 2, 0, 0, rcWhole, rcCell)) << c.szWhat;
        // An item's height: its text in the grid's font, from the system, and the extra space.
        HDC hDC = ::GetDC(f.grid.GetSafeHwnd());
        HGDIOBJ hOld = ::SelectObject(hDC, (HFONT)f.grid.SendMessage(WM_GETFONT));
        RECT rcText = {0, 0, 0, 0};
        ::DrawTextA(hDC, "Rot", 3, &rcText, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(f.grid.GetSafeHwnd(), hDC);
        const LONG nItemHeight = rcText.bottom - rcText.top + 2;
        CellInputGrid& grid = f.grid;
        std::atomic<LONG> nListWidth{0}, nListHeight{0};
        ASSERT_TRUE(CellInputRun([&] {
            if (!CellInputSendKeys(CellInputChord(VK_F4))
                || !CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); }))
                return false;
            RECT rcList = {};
            ::GetClientRect(grid.m_hList, &rcList);
            nListWidth = rcList.right - rcList.left;
            nListHeight = rcList.bottom - rcList.top;
            return CellInputSendKeys(CellInputChord(VK_ESCAPE))
                   && CellInputWaitFor([&] { return CellInputTextCell::s_nTracksEnded > 0; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_GE(nListWidth.load(), rcCell.right - rcCell.left) << c.szWhat;
        EXPECT_EQ((LONG)c.items.size() * nItemHeight, nListHeight.load()) << c.szWhat;
    }
    ::DeleteObject(hGridFont);
}

// Items wider than the cell make the list as wide as the widest (its text and two pixels each
// side); when they need more height than the monitor leaves, the list scrolls and is wider by
// the system's scroll-bar width.
TEST(GridCellInput, TheListWidensForItsScrollBarTable)
{
    struct Case
    {
        const char* szWhat;
        int nItems;
        bool bScrolls;
    };
    const Case cases[] = {
        {"four wide items", 4, false},
        {"three hundred wide items", 300, true},
    };
    LOGFONTA lf = {};
    lf.lfHeight = -15;
    std::strcpy(lf.lfFaceName, "Tahoma");
    const HFONT hGridFont = ::CreateFontIndirectA(&lf);
    ASSERT_NE(nullptr, hGridFont);
    const char* const szWidest = "Eintrag mit einem recht langen Text 1";
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        f.grid.SendMessage(WM_SETFONT, (WPARAM)hGridFont, FALSE);
        f.grid.m_items.clear();
        for (int i = 0; i < c.nItems; ++i)
            f.grid.m_items.push_back(i == 1 ? szWidest : "Eintrag " + std::to_string(i));
        ASSERT_NE(nullptr, f.Cell(0, 1, "", 0x2000000)) << c.szWhat;
        f.Focus(0, 1);
        HDC hDC = ::GetDC(f.grid.GetSafeHwnd());
        HGDIOBJ hOld = ::SelectObject(hDC, hGridFont);
        RECT rcText = {0, 0, 0, 0};
        ::DrawTextA(hDC, szWidest, -1, &rcText, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(f.grid.GetSafeHwnd(), hDC);
        const LONG nExpected = rcText.right + 2 * 2 + (c.bScrolls ? ::GetSystemMetrics(SM_CXVSCROLL) : 0);
        ASSERT_GT(rcText.right, 200) << c.szWhat << ": the widest item is wider than the cell and the popup's least width";
        CellInputGrid& grid = f.grid;
        std::atomic<LONG> nListWidth{0};
        ASSERT_TRUE(CellInputRun([&] {
            if (!CellInputSendKeys(CellInputChord(VK_F4))
                || !CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); }))
                return false;
            RECT rcList = {};
            ::GetWindowRect(grid.m_hList, &rcList);
            nListWidth = rcList.right - rcList.left;
            return CellInputSendKeys(CellInputChord(VK_ESCAPE))
                   && CellInputWaitFor([&] { return CellInputTextCell::s_nTracksEnded > 0; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(nExpected, nListWidth.load()) << c.szWhat;
    }
    ::DeleteObject(hGridFont);
}

// The list's largest size: the grid's answer when both its values are not negative, else the
// room on the work area beside the cell (the larger side on each axis, never below the cell),
// less what the popup adds around the list: the look's menu borders, the popup's shadow and one.
TEST(GridCellInput, TheListsLargestSizeTable)
{
    struct Case
    {
        const char* szWhat;
        CSize sizeGridAnswer;
        bool bGridDecides;
    };
    const Case cases[] = {
        {"the cell decides", CSize(-1, -1), false},
        {"the grid answers", CSize(123, 45), true},
        {"a grid answer with a negative height is not taken", CSize(123, -1), false},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CellInputBordersLook)) << c.szWhat;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        f.grid.m_sizeMaxAnswer = c.sizeGridAnswer;
        ASSERT_NE(nullptr, f.Cell(1, 2, "", 0x2000000)) << c.szWhat;
        f.Focus(1, 2);
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(1, 2, 0, 0, rcWhole, rcCell)) << c.szWhat;
        CellInputGrid& grid = f.grid;
        ASSERT_TRUE(CellInputRun([&] {
            return CellInputSendKeys(CellInputChord(VK_F4))
                   && CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); })
                   && CellInputSendKeys(CellInputChord(VK_ESCAPE))
                   && CellInputWaitFor([&] { return CellInputTextCell::s_nTracksEnded > 0; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        ASSERT_GE(CellInputTextCell::s_nHostShadow, 0) << c.szWhat;
        CSize sizeExpected = c.sizeGridAnswer;
        if (!c.bGridDecides)
        {
            ::MapWindowPoints(grid.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rcCell), 2);
            MONITORINFO mi = {};
            mi.cbSize = sizeof(mi);
            ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromRect(&rcCell, MONITOR_DEFAULTTONEAREST), &mi));
            const RECT& w = mi.rcWork;
            const LONG nShadow = CellInputTextCell::s_nHostShadow;
            const LONG ox = 5 + 11 + nShadow + 1, oy = 7 + 13 + nShadow + 1;
            sizeExpected.cx = std::max({w.right - rcCell.left - ox, rcCell.right - w.left - ox,
                                        rcCell.right - rcCell.left});
            sizeExpected.cy = std::max({w.bottom - rcCell.bottom - oy, rcCell.top - w.top - oy,
                                        rcCell.bottom - rcCell.top});
        }
        EXPECT_EQ(sizeExpected.cx, CellInputTextCell::s_sizeMax.cx) << c.szWhat;
        EXPECT_EQ(sizeExpected.cy, CellInputTextCell::s_sizeMax.cy) << c.szWhat;
    }
}

namespace
{
// Where the content-expand window goes over a cell's cut text, on the screen: the text's size
// from the system in the grid's font, placed in the cell rectangle by the alignment (0 left,
// 1 centre, 2 right) and centred vertically, grown by 2 and by the extra width to the right and
// bottom.
RECT CellInputExpandRect(CWnd& grid, HFONT hFont, const char* szText, const RECT& rcCell, int nAlign, INT nExtra)
{
    HDC hDC = ::GetDC(grid.GetSafeHwnd());
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    RECT rcText = {0, 0, 0, 0};
    ::DrawTextA(hDC, szText, -1, &rcText, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(grid.GetSafeHwnd(), hDC);
    const LONG w = rcText.right, h = rcText.bottom;
    const LONG cw = rcCell.right - rcCell.left, ch = rcCell.bottom - rcCell.top;
    const LONG x = nAlign == 0 ? rcCell.left : nAlign == 2 ? rcCell.right - w : rcCell.left + (cw - w) / 2;
    const LONG y = rcCell.top + (ch - h) / 2;
    RECT rc = {x - 2, y - 2, x + w + 2 + nExtra, y + h + 2 + nExtra};
    ::MapWindowPoints(grid.GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}
} // namespace

// The content-expand window over a cell whose text is cut: over the text's own rectangle (in the
// grid's font, placed by the cell's alignment, centred vertically) grown by 2 and by the extra
// width to the right and bottom. A cell whose text shows whole, one without a value, a hit off
// the text and an open editor leave it closed.
TEST(GridCellInput, TheExpandWindowOverACutTextTable)
{
    const char* const szLong = "A text far too long for the cell it stands in";
    struct Case
    {
        const char* szWhat;
        const char* szText;
        DWORD dwStyle, dwStyleEx, dwHitFlags;
        bool bEditorOpen;
        int nAlign; // -1 refused, 0 left, 1 centre, 2 right
    };
    const DWORD dwOnText = CExtGridHitTestRecord::INNER | 0x20000;
    const Case cases[] = {
        {"a cut text, left", szLong, 0, 0, dwOnText, false, 0},
        {"a cut text, right", szLong, 0x2, 0, dwOnText, false, 2},
        {"a cut text, centred", szLong, 0x3, 0, dwOnText, false, 1},
        {"a text that shows whole", "ab", 0, 0, dwOnText, false, -1},
        {"a hit beside the text", szLong, 0, 0, CExtGridHitTestRecord::INNER, false, -1},
        {"a suppressed value", szLong, 0, 0x100000, dwOnText, false, -1},
        {"an undefined value", szLong, 0, 0x8, dwOnText, false, -1},
        {"an empty cell", szLong, 0, 0x80, dwOnText, false, -1},
        {"while an editor is open", szLong, 0, 0, dwOnText, true, -1},
    };
    LOGFONTA lf = {};
    lf.lfHeight = -15;
    std::strcpy(lf.lfFaceName, "Tahoma");
    const HFONT hGridFont = ::CreateFontIndirectA(&lf);
    ASSERT_NE(nullptr, hGridFont);
    const INT nExtra = 3;
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        f.grid.SendMessage(WM_SETFONT, (WPARAM)hGridFont, FALSE);
        CellInputTextCell* pCell = f.Cell(1, 1, c.szText, c.dwStyle);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->ModifyStyleEx(c.dwStyleEx, 0);
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell)) << c.szWhat;
        CExtGridHitTestRecord ht;
        ht.m_nColNo = ht.m_nVisibleColNo = 1;
        ht.m_nRowNo = ht.m_nVisibleRowNo = 1;
        ht.m_dwAreaFlags = c.dwHitFlags;
        ht.m_rcCell = rcCell;
        ht.m_rcWhole = rcWhole;
        CExtContentExpandWnd wndExpand;
        bool bShown = false;
        if (c.bEditorOpen)
        {
            // Asked while the editor of another cell is open.
            ASSERT_NE(nullptr, f.Cell(2, 3, "x", 0)) << c.szWhat;
            EXPECT_TRUE(CellInputEdit(f.grid, 2, 3, nullptr, [&](telvtest::EditingScript& run, HWND hEditor) {
                run.OnGui([&] {
                    bShown = pCell->OnInitExpandWnd(f.grid, ht, wndExpand, nExtra);
                    ::DestroyWindow(hEditor);
                });
                return true;
            })) << c.szWhat;
        }
        else
            bShown = pCell->OnInitExpandWnd(f.grid, ht, wndExpand, nExtra);
        if (c.nAlign < 0)
        {
            EXPECT_FALSE(bShown) << c.szWhat;
            EXPECT_EQ(nullptr, wndExpand.GetSafeHwnd()) << c.szWhat;
            continue;
        }
        ASSERT_TRUE(bShown) << c.szWhat;
        ASSERT_NE(nullptr, wndExpand.GetSafeHwnd()) << c.szWhat;
        RECT rcExpected = CellInputExpandRect(f.grid, hGridFont, c.szText, rcCell, c.nAlign, nExtra);
        // Moved onto the work area where it would leave it (the right-aligned text starts left
        // of the screen).
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        ASSERT_TRUE(::GetMonitorInfoA(::MonitorFromRect(&rcExpected, MONITOR_DEFAULTTONEAREST), &mi));
        const bool bOffTheLeft = rcExpected.left < mi.rcWork.left;
        EXPECT_EQ(c.nAlign == 2, bOffTheLeft) << c.szWhat << ": the case's place on the screen";
        if (bOffTheLeft)
            ::OffsetRect(&rcExpected, mi.rcWork.left - rcExpected.left, 0);
        RECT rcShown = {};
        ::GetWindowRect(wndExpand.GetSafeHwnd(), &rcShown);
        EXPECT_EQ(rcExpected.left, rcShown.left) << c.szWhat;
        EXPECT_EQ(rcExpected.top, rcShown.top) << c.szWhat;
        EXPECT_EQ(rcExpected.right, rcShown.right) << c.szWhat;
        EXPECT_EQ(rcExpected.bottom, rcShown.bottom) << c.szWhat;
        wndExpand.Deactivate();
    }
    ::DeleteObject(hGridFont);
}

// The expanded text painted on a memory DC: a shadow of the given size to the right of and below
// the rectangle, the cell's own background colour (the grid's tip colour without one), a frame
// in the grid's dark shadow colour and the text inside.
TEST(GridCellInput, TheExpandedContentPixelsTable)
{
    struct Case
    {
        const char* szWhat;
        COLORREF clrOwnBack; // -1: none
        INT nShadow;
    };
    const Case cases[] = {
        {"on the tip colour with a shadow of 4", COLORREF(-1), 4},
        {"on the cell's own colour without a shadow", RGB(0, 128, 255), 0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputTextCell* pCell = f.Cell(3, 5, "Wide text", 0);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        if (c.clrOwnBack != COLORREF(-1))
            pCell->BkColorSet(0, c.clrOwnBack);
        const COLORREF clrBack = c.clrOwnBack != COLORREF(-1) ? c.clrOwnBack : f.grid.GetColor(COLOR_INFOBK);
        const COLORREF clrFrame = f.grid.GetColor(COLOR_3DDKSHADOW);
        const COLORREF clrPaper = RGB(255, 255, 255);
        const int cx = 200, cy = 60;
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        HDC hScreen = ::GetDC(nullptr);
        HBITMAP hBmp = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        ::ReleaseDC(nullptr, hScreen);
        ASSERT_NE(nullptr, hBmp) << c.szWhat;
        HGDIOBJ hOldBmp = ::SelectObject(hMem, hBmp);
        const RECT rcAll = {0, 0, cx, cy};
        HBRUSH hPaper = ::CreateSolidBrush(clrPaper);
        ::FillRect(hMem, &rcAll, hPaper);
        ::DeleteObject(hPaper);
        CExtGridHitTestRecord ht;
        ht.m_nColNo = ht.m_nVisibleColNo = 3;
        ht.m_nRowNo = ht.m_nVisibleRowNo = 5;
        ht.m_dwAreaFlags = CExtGridHitTestRecord::INNER | 0x20000;
        ::SetRect(&ht.m_rcCell, 10, 10, 150, 40);
        ht.m_rcWhole = ht.m_rcCell;
        CExtContentExpandWnd wndExpand;
        CDC dc;
        dc.Attach(hMem);
        EXPECT_TRUE(pCell->OnPaintExpandedContent(dc, f.grid, ht, wndExpand, c.nShadow)) << c.szWhat;
        dc.Detach();
        ::GdiFlush();
        const auto* px = static_cast<const DWORD*>(pBits);
        auto at = [&](int x, int y) {
            const DWORD v = px[(size_t)y * cx + (size_t)x];
            return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        };
        std::vector<COLORREF> shot((size_t)cx * cy);
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                shot[(size_t)y * cx + x] = at(x, y);
        telvtest::WriteBmpFile(shot, cx, cy,
                               telvtest::BesideTestProgram(c.nShadow > 0 ? "gridcells-expand-shadow.bmp"
                                                                         : "gridcells-expand-own-back.bmp"));
        EXPECT_EQ(clrFrame, at(10, 10)) << c.szWhat;
        EXPECT_EQ(clrFrame, at(149, 25)) << c.szWhat;
        EXPECT_EQ(clrFrame, at(80, 39)) << c.szWhat;
        EXPECT_EQ(clrBack, at(146, 36)) << c.szWhat;
        EXPECT_EQ(clrBack, at(11, 38)) << c.szWhat;
        EXPECT_EQ(clrPaper, at(5, 5)) << c.szWhat;
        EXPECT_EQ(clrPaper, at(150 + c.nShadow + 2, 25)) << c.szWhat;
        if (c.nShadow > 0)
        {
            EXPECT_NE(clrPaper, at(151, 25)) << c.szWhat << ": the shadow at the right";
            EXPECT_NE(clrPaper, at(80, 41)) << c.szWhat << ": the shadow below";
        }
        else
        {
            EXPECT_EQ(clrPaper, at(151, 25)) << c.szWhat;
            EXPECT_EQ(clrPaper, at(80, 41)) << c.szWhat;
        }
        int nText = 0;
        for (int y = 12; y < 38; ++y)
            for (int x = 12; x < 148; ++x)
                nText += at(x, y) != clrBack ? 1 : 0;
        EXPECT_GT(nText, 20) << c.szWhat << ": the text";
        ::SelectObject(hMem, hOldBmp);
        ::DeleteObject(hBmp);
        ::DeleteDC(hMem);
    }
}

// The list draws each item on the window colour, the selected one on the highlight colour and
// an item with a background of its own on that colour, as the screen shows them.
TEST(GridCellInput, TheListsItemsOnTheScreen)
{
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrOwn = RGB(255, 255, 0);
    f.grid.m_itemBack = {COLORREF(-1), clrOwn, COLORREF(-1)};
    ASSERT_NE(nullptr, f.Cell(1, 3, "Rot", 0x2000000));
    f.Focus(1, 3);
    CellInputGrid& grid = f.grid;
    struct Probe
    {
        const char* szWhat;
        int nItem;
        COLORREF clrExpected;
    };
    const Probe probes[] = {
        {"item 0 on the window colour", 0, ::GetSysColor(COLOR_WINDOW)},
        {"item 1 on its own colour", 1, clrOwn},
        {"item 2, selected, on the highlight colour", 2, ::GetSysColor(COLOR_HIGHLIGHT)},
    };
    std::vector<COLORREF> seen(3, COLORREF(-1));
    std::vector<COLORREF> shot;
    RECT rcShot = {};
    ASSERT_TRUE(CellInputRun([&] {
        // The pointer away from the list, which would select the item under it.
        if (!telvtest::MoveMouse(POINT{5, 5}) || !CellInputSendKeys(CellInputChord(VK_F4))
            || !CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); })
            || !CellInputSendKeys(CellInputChord(VK_END)))
            return false;
        const HWND hList = grid.m_hList;
        if (!CellInputWaitFor([&] {
                DWORD_PTR n = 0;
                return ::SendMessageTimeoutA(hList, LB_GETCURSEL, 0, 0, SMTO_NORMAL, 2000, &n) && n == 2;
            }))
            return false;
        ::GetWindowRect(hList, &rcShot);
        // A point two pixels inside each item's top right corner, on the screen.
        POINT points[3];
        for (int i = 0; i < 3; ++i)
        {
            RECT rcItem = {};
            DWORD_PTR n = 0;
            ::SendMessageTimeoutA(hList, LB_GETITEMRECT, (WPARAM)i, (LPARAM)&rcItem, SMTO_NORMAL, 2000, &n);
            points[i] = POINT{rcItem.right - 3, rcItem.top + 2};
            ::ClientToScreen(hList, &points[i]);
        }
        const int cx = rcShot.right - rcShot.left;
        CellInputWaitFor([&] {
            shot = telvtest::CaptureScreenPixels(nullptr, rcShot);
            if (shot.size() != (size_t)cx * (size_t)(rcShot.bottom - rcShot.top))
                return false;
            bool bAll = true;
            for (int i = 0; i < 3; ++i)
            {
                seen[i] = shot[(size_t)(points[i].y - rcShot.top) * (size_t)cx + (size_t)(points[i].x - rcShot.left)];
                bAll = bAll && seen[i] == probes[i].clrExpected;
            }
            return bAll;
        });
        return CellInputSendKeys(CellInputChord(VK_ESCAPE))
               && CellInputWaitFor([&] { return CellInputTextCell::s_nTracksEnded > 0; });
    }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    telvtest::WriteBmpFile(shot, rcShot.right - rcShot.left, rcShot.bottom - rcShot.top,
                           telvtest::BesideTestProgram("gridcells-popup-list.bmp"));
    for (const Probe& p : probes)
        EXPECT_EQ(p.clrExpected, seen[p.nItem]) << p.szWhat;
}

// Typing on the focused cell opens its editor with the typed characters, the editor keeps the
// cell's text limit, and Enter gives the text back to the cell as a committed edit. A cell that
// does not start editing by typing, a read-only cell and a grid without the typing style open
// nothing and keep their text.
TEST(GridCellInput, TypingStartsTheEditorTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle, dwStyleEx, dwGridStyleRemove;
        LONG nLimit;
        const char* szTyped;
        int nEditors;
        const char* szEnd;
    };
    const Case cases[] = {
        {"letters, a digit and a shifted sign", 0, 0, 0, -1, "a1#", 1, "a1#"},
        {"limited to three characters", 0, 0, 0, 3, "abcde", 1, "abc"},
        {"no limit", 0, 0, 0, -1, "abcde", 1, "abcde"},
        {"typing does not edit this cell", 0, 0x40, 0, -1, "xy", 0, "alt"},
        {"read-only", 0x20000000, 0, 0, -1, "xy", 0, "alt"},
        {"no in-place editing", 0x80000000, 0, 0, -1, "xy", 0, "alt"},
        {"the grid does not edit by typing", 0, 0, 0x8000000, -1, "xy", 0, "alt"},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputTextCell* pCell = f.Cell(0, 1, "alt", c.dwStyle, c.dwStyleEx);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->TextLimitSet(c.nLimit);
        // The closing Enter reaches the cell instead of starting the editor by itself.
        f.grid.ModifyGridStyle(0, c.dwGridStyleRemove | 0x100000, false);
        f.Focus(0, 1);
        CellInputGrid& grid = f.grid;
        std::vector<CellInputKey> keys = CellInputTyping(c.szTyped);
        for (const CellInputKey& k : CellInputChord(VK_RETURN))
            keys.push_back(k);
        ASSERT_TRUE(CellInputRun([&] {
            if (!CellInputSendKeys(keys))
                return false;
            // With an editor the Enter ends it; without one the grid hears the Enter's release.
            return CellInputWaitFor([&] { return grid.m_nCommits > 0 || grid.HeardUp(VK_RETURN); });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.nEditors, grid.m_nEditors.load()) << c.szWhat;
        EXPECT_STREQ(c.szEnd, pCell->m_strText) << c.szWhat;
        EXPECT_EQ((size_t)c.nEditors, grid.m_commits.size()) << c.szWhat;
        if (c.nEditors == 1 && grid.m_commits.size() == 1)
        {
            EXPECT_EQ(0, grid.m_commits[0].nColNo) << c.szWhat;
            EXPECT_EQ(1, grid.m_commits[0].nRowNo) << c.szWhat;
            EXPECT_EQ(grid.m_hEditor.load(), grid.m_commits[0].hWndSource) << c.szWhat;
            // The editor is gone and the grid has the focus again.
            EXPECT_FALSE(::IsWindow(grid.m_hEditor.load())) << c.szWhat;
            EXPECT_EQ(grid.GetSafeHwnd(), ::GetFocus()) << c.szWhat;
        }
    }
}

// Escape leaves the editor without giving its text to the cell.
TEST(GridCellInput, EscapeLeavesTheEditorWithoutAChange)
{
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    CellInputTextCell* pCell = f.Cell(3, 0, "alt", 0);
    ASSERT_NE(nullptr, pCell);
    f.Focus(3, 0);
    CellInputGrid& grid = f.grid;
    std::vector<CellInputKey> keys = CellInputTyping("neu");
    ASSERT_TRUE(CellInputRun([&] {
        if (!CellInputSendKeys(keys) || !CellInputWaitFor([&] { return grid.m_nEditors > 0; }))
            return false;
        const HWND hEditor = grid.m_hEditor;
        // The three letters are in the editor before Escape goes.
        if (!CellInputWaitFor([&] {
                DWORD_PTR n = 0;
                return ::SendMessageTimeoutA(hEditor, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 2000, &n) && n == 3;
            }))
            return false;
        return CellInputSendKeys(CellInputChord(VK_ESCAPE)) && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
    }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    EXPECT_STREQ("alt", pCell->m_strText);
    EXPECT_TRUE(grid.m_commits.empty());
    EXPECT_EQ(grid.GetSafeHwnd(), ::GetFocus());
}

// A lone Alt key in the editor is swallowed before it is translated: it never reaches the
// editor (where it would start the menu mode of the window); the letter typed after it does.
TEST(GridCellInput, TheEditorSwallowsALoneAlt)
{
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    CellInputTextCell* pCell = f.Cell(2, 5, "alt", 0);
    ASSERT_NE(nullptr, pCell);
    f.Focus(2, 5);
    CellInputGrid& grid = f.grid;
    g_bCellInputPreTranslate = true;
    const bool bRan = CellInputRun([&] {
        if (!CellInputSendKeys(CellInputTyping("a")) || !CellInputWaitFor([&] { return grid.m_nEditors > 0; }))
            return false;
        const int nChars = grid.m_nEditorChars;
        std::vector<CellInputKey> keys = {{VK_MENU, false}, {VK_MENU, true}};
        for (const CellInputKey& k : CellInputTyping("b"))
            keys.push_back(k);
        for (const CellInputKey& k : CellInputChord(VK_RETURN))
            keys.push_back(k);
        return CellInputSendKeys(keys) && CellInputWaitFor([&] { return grid.m_nEditorChars > nChars; })
               && CellInputWaitFor([&] { return grid.m_nCommits > 0; });
    }, grid.GetSafeHwnd());
    g_bCellInputPreTranslate = false;
    ASSERT_TRUE(bRan) << "waits done: " << g_nCellInputWaitsDone;
    for (const CellInputHeardKey& k : grid.m_editorKeys)
        EXPECT_NE((UINT)VK_MENU, k.nVirtKey) << "message " << k.nMsg;
    EXPECT_STREQ("ab", pCell->m_strText);
}

// A check mark flips when Space is released on its cell, and when Enter is released on a cell
// without in-place editing; the flip is reported as a committed edit.
TEST(GridCellInput, CheckMarkFlipsOnKeyReleaseTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle;
        WORD vk;
        DWORD dwCheckAfter; // bits 0xB0000
        int nCommits;
    };
    const Case cases[] = {
        {"Space on a checked box clears it", 0x90000, VK_SPACE, 0x10000, 1},
        {"Space on a clear box checks it", 0x10000, VK_SPACE, 0x90000, 1},
        {"Space on an indeterminate box clears it", 0xB0000, VK_SPACE, 0x10000, 1},
        {"Space on a clear radio button checks it", 0x20000, VK_SPACE, 0xA0000, 1},
        {"Enter on a checked box with in-place editing: nothing", 0x90000, VK_RETURN, 0x90000, 0},
        {"Enter on a checked box without in-place editing clears it", 0x80090000, VK_RETURN, 0x10000, 1},
        {"Space on a read-only checked box: nothing", 0x20090000, VK_SPACE, 0x90000, 0},
        {"Space without a check mark: nothing", 0, VK_SPACE, 0, 0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        // Typing does not start editing on these cells, so Space goes to the check mark.
        CellInputTextCell* pCell = f.Cell(1, 4, "", c.dwStyle, 0x40);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        // Enter reaches the cell instead of starting the editor by itself.
        f.grid.ModifyGridStyle(0, 0x100000, false);
        f.Focus(1, 4);
        CellInputGrid& grid = f.grid;
        const WORD vk = c.vk;
        ASSERT_TRUE(CellInputRun([&] {
            return CellInputSendKeys(CellInputChord(vk)) && CellInputWaitFor([&] { return grid.HeardUp(vk); });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.dwCheckAfter, pCell->GetStyle() & 0xB0000) << c.szWhat;
        EXPECT_EQ((size_t)c.nCommits, grid.m_commits.size()) << c.szWhat;
        EXPECT_EQ(0, grid.m_nEditors.load()) << c.szWhat;
    }
}

// A click on the drop-down button: the button shows pressed while the mouse is held, is
// released before the list opens at the cell, and the clicked item becomes the cell's text. A
// release away from the button clicks nothing.
TEST(GridCellInput, DropDownButtonClickTable)
{
    struct Case
    {
        const char* szWhat;
        bool bReleaseOnButton;
        int nLists;
        const char* szEnd;
    };
    const Case cases[] = {
        {"released on the button, item 2 clicked", true, 1, "Blau"},
        {"released on another cell", false, 0, "Rot"},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputTextCell* pCell = f.Cell(1, 1, "Rot", 0x2000000);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell)) << c.szWhat;
        // The drop-down button takes the right end of the cell.
        POINT ptButton = {rcCell.right - 3, (rcCell.top + rcCell.bottom) / 2};
        POINT ptAway = {rcCell.left - 40, ptButton.y};
        f.grid.ClientToScreen(&ptButton);
        f.grid.ClientToScreen(&ptAway);
        CellInputGrid& grid = f.grid;
        std::atomic<DWORD> dwStyleWhileHeld{0};
        ASSERT_TRUE(CellInputRun([&] {
            if (!telvtest::MoveMouse(ptButton) || !CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                || !CellInputWaitFor([&] { return grid.m_nPresses > 0; }))
                return false;
            // The press has started the button's tracking loop: the button shows pressed.
            if (!CellInputWaitFor([&] { return (pCell->GetStyle() & 0x4000000) != 0; }))
                return false;
            dwStyleWhileHeld = pCell->GetStyle();
            if (!c.bReleaseOnButton && !telvtest::MoveMouse(ptAway))
                return false;
            if (!CellInputMouseButton(MOUSEEVENTF_LEFTUP))
                return false;
            if (!c.bReleaseOnButton)
                return CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; });
            if (!CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); }))
                return false;
            const POINT ptItem = CellInputFixture::ItemCentre(grid.m_hList, 2);
            return telvtest::MoveMouse(ptItem) && CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                   && CellInputMouseButton(MOUSEEVENTF_LEFTUP)
                   && CellInputWaitFor([&] { return CellInputTextCell::s_nTracksEnded > 0; })
                   && CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_NE(0u, dwStyleWhileHeld.load() & 0x4000000) << c.szWhat;
        EXPECT_EQ(c.nLists, grid.m_nListsFilled.load()) << c.szWhat;
        EXPECT_STREQ(c.szEnd, pCell->m_strText) << c.szWhat;
        EXPECT_EQ(0u, pCell->GetStyle() & 0x4000000) << c.szWhat;
        if (c.nLists == 1)
        {
            // The drop-down button was released before the list was filled, and clicked once.
            EXPECT_EQ(0u, grid.m_dwStyleWhenListFilled & 0x4000000) << c.szWhat;
            EXPECT_EQ(std::vector<int>{1}, CellInputTextCell::s_buttonClicks) << c.szWhat;
            ASSERT_EQ(1u, grid.m_commits.size()) << c.szWhat;
            EXPECT_EQ(1, grid.m_commits[0].nColNo) << c.szWhat;
            EXPECT_EQ(1, grid.m_commits[0].nRowNo) << c.szWhat;
        }
        else
        {
            EXPECT_TRUE(CellInputTextCell::s_buttonClicks.empty()) << c.szWhat;
            EXPECT_TRUE(grid.m_commits.empty()) << c.szWhat;
        }
    }
}

// A cell destroyed by the grid while its list is open is touched no more: the tracking answers
// true, and neither the list's closing nor the end of the tracking calls the cell (its memory is
// wiped after the destruction, so any call would fault).
TEST(GridCellInput, ACellDestroyedWhileItsListIsOpenIsNotTouched)
{
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    alignas(CellInputTextCell) static BYTE s_buffer[sizeof(CellInputTextCell)];
    auto* pCell = ::new (s_buffer) CellInputTextCell();
    pCell->TextSet("Rot", false);
    pCell->ModifyStyle(0x2000000, 0);
    CellInputGrid& grid = f.grid;
    std::atomic<bool> bDestroyed{false};
    grid.m_fnSelEndOK = [&](CExtGridCell& cell, CExtGridCellPopupTrack& track) {
        track.m_nFlags |= CExtGridCellPopupTrack::CHOSEN;
        cell.~CExtGridCell();
        std::memset(s_buffer, 0, sizeof(s_buffer));
        bDestroyed = true;
        return true;
    };
    RECT rcWhole = {}, rcCell = {};
    ASSERT_TRUE(grid.CellRectGet(0, 0, 0, 0, rcWhole, rcCell));
    bool bResult = false;
    std::atomic<bool> bTracked{false};
    std::thread worker([&] {
        // Enter chooses; the grid, which took the choice over, leaves the list open: Escape
        // closes it.
        if (CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); })
            && CellInputSendKeys(CellInputChord(VK_RETURN)) && CellInputWaitFor([&] { return bDestroyed.load(); }))
            CellInputSendKeys(CellInputChord(VK_ESCAPE));
        // A list left open otherwise is closed too, so that the tracking ends and the test fails.
        for (int i = 0; !bTracked && i < 40; ++i)
            if (!CellInputWaitFor([&] { return bTracked.load(); }, 250))
                CellInputSendKeys(CellInputChord(VK_ESCAPE));
    });
    {
        CExtGridCellPopupTrack track(*pCell, grid, 1, rcWhole, rcCell, 0, 0, 0, 0, 0, 0);
        bResult = pCell->CExtGridCell::TrackPopupListBox(track);
        bTracked = true;
    }
    worker.join();
    EXPECT_TRUE(bDestroyed.load());
    EXPECT_TRUE(bResult);
    EXPECT_EQ(nullptr, CExtGridCell::g_pTrackedCell);
}

namespace {

// The extent of a text and the six blanks an auto-sized editor adds, in the grid's font,
// measured by the system.
SIZE CellInputEditorTextExtent(CWnd& grid, const char* szText)
{
    const CString strMeasured = CString(szText) + "      ";
    HDC hDC = ::GetDC(grid.GetSafeHwnd());
    HGDIOBJ hOld = ::SelectObject(hDC, (HFONT)grid.SendMessage(WM_GETFONT));
    SIZE size = {};
    ::GetTextExtentPoint32A(hDC, strMeasured, strMeasured.GetLength(), &size);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(grid.GetSafeHwnd(), hDC);
    return size;
}

} // namespace

// An auto-sized editor widens to the cell's text and six spaces, measured in the grid's font,
// but never past the grid's data area; a text that fits keeps the editor rectangle.
TEST(GridCellInput, AutoSizedEditorWidensToTheTextTable)
{
    struct Case
    {
        const char* szWhat;
        const char* szText;
        DWORD dwStyleEx;
    };
    const Case cases[] = {
        {"short text", "ab", 0x800},
        {"long text", "Messwertanzeige mit Einheit", 0x800},
        {"text longer than the grid", "Messwertanzeige mit Einheit und noch viel mehr Text, der nicht passt", 0x800},
        {"long text, no auto-size", "Messwertanzeige mit Einheit", 0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputTextCell* pCell = f.Cell(1, 0, c.szText, 0, c.dwStyleEx);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(1, 0, 0, 0, rcWhole, rcCell)) << c.szWhat;
        RECT rcData = {};
        f.grid.GetClientRect(&rcData);
        // The width the text and six spaces take in the grid's font, from the system.
        const SIZE size = CellInputEditorTextExtent(f.grid, c.szText);
        LONG nExpectedRight = rcCell.right;
        if (c.dwStyleEx != 0 && size.cx > rcCell.right - rcCell.left)
            nExpectedRight = std::min(rcCell.left + size.cx, rcData.right);
        const HWND hEditor =
            pCell->OnInplaceControlCreate(nullptr, f.grid, 1, 0, 1, 0, 0, 0, rcWhole, rcCell, rcCell);
        ASSERT_NE(nullptr, hEditor) << c.szWhat;
        RECT rcEditor = {};
        ::GetWindowRect(hEditor, &rcEditor);
        ::MapWindowPoints(nullptr, f.grid.GetSafeHwnd(), reinterpret_cast<POINT*>(&rcEditor), 2);
        // Inside the grid the editor covers one more pixel on every side.
        EXPECT_EQ(rcCell.left - 1, rcEditor.left) << c.szWhat;
        EXPECT_EQ(nExpectedRight + 1, rcEditor.right) << c.szWhat;
        EXPECT_EQ(rcCell.bottom - rcCell.top + 2, rcEditor.bottom - rcEditor.top) << c.szWhat;
        // Its text is the cell's editing text, its limit none (the cell has no limit).
        char szText[128] = {};
        ::GetWindowTextA(hEditor, szText, sizeof(szText));
        EXPECT_STREQ(c.szText, szText) << c.szWhat;
        ::DestroyWindow(hEditor);
    }
}

// The cell's own tip shows in the grid's tip window over the cell; a cell without a tip text
// shows none. The tool-tip control gets the cell's text as a tool over the given rectangle,
// and loses the tool when the cell has no text.
TEST(GridCellInput, TipsTable)
{
    struct Case
    {
        const char* szWhat;
        const char* szTip;
        const char* szText;
        bool bShown;
        int nTools;
    };
    const Case cases[] = {
        {"a tip and a text", "Spannung in Volt", "12,5", true, 1},
        {"no tip, a text", nullptr, "12,5", false, 1},
        {"an empty tip, no text", "", "", false, 0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputTextCell* pCell = f.Cell(2, 2, c.szText, 0);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->TipTextSet(c.szTip);
        CExtGridHitTestRecord ht;
        ASSERT_TRUE(f.grid.CellRectGet(2, 2, 0, 0, ht.m_rcWhole, ht.m_rcCell)) << c.szWhat;
        ht.m_nColNo = 2;
        ht.m_nRowNo = 2;
        ht.m_dwAreaFlags = 0x200 | 0x20000;
        // A tip stays while the pointer rests on its cell.
        POINT ptCentre = {(ht.m_rcCell.left + ht.m_rcCell.right) / 2, (ht.m_rcCell.top + ht.m_rcCell.bottom) / 2};
        f.grid.ClientToScreen(&ptCentre);
        ASSERT_TRUE(telvtest::MoveMouse(ptCentre)) << c.szWhat;
        EXPECT_EQ(c.bShown, pCell->OnShowTipWnd(f.grid, ht)) << c.szWhat;
        CExtPopupMenuTipWnd& wndTip = f.grid.OwnTipWndGet();
        // The hover tip takes the cell's text and the grid's hover tip style (6 from the start).
        CExtPopupMenuTipWnd wndHoverTip;
        wndHoverTip.SetTipKind(1);
        EXPECT_EQ(c.nTools == 1, pCell->OnInitTipWnd(f.grid, ht, wndHoverTip)) << c.szWhat;
        if (c.nTools == 1)
        {
            EXPECT_STREQ(c.szText, wndHoverTip.GetText()) << c.szWhat;
            EXPECT_EQ(6, wndHoverTip.GetTipKind()) << c.szWhat;
        }
        if (c.bShown)
        {
            EXPECT_TRUE(CellInputPump([&] { return wndTip.GetSafeHwnd() != nullptr && wndTip.IsWindowVisible(); }))
                << c.szWhat;
            EXPECT_STREQ(c.szTip, wndTip.GetText()) << c.szWhat;
            wndTip.Hide();
        }
        else
            EXPECT_TRUE(wndTip.GetSafeHwnd() == nullptr || !wndTip.IsWindowVisible()) << c.szWhat;

        CToolTipCtrl wndToolTip;
        ASSERT_TRUE(wndToolTip.Create(&f.grid)) << c.szWhat;
        // Without a text the cell removes a tool the grid had under that id.
        if (c.nTools == 0)
            wndToolTip.AddTool(&f.grid, "vorher", &ht.m_rcCell, 7);
        EXPECT_EQ(c.nTools == 1, pCell->OnInitToolTip(f.grid, ht, wndToolTip, 7, ht.m_rcCell)) << c.szWhat;
        EXPECT_EQ(c.nTools, (int)wndToolTip.SendMessage(TTM_GETTOOLCOUNT)) << c.szWhat;
        if (c.nTools == 1)
        {
            CString strTool;
            wndToolTip.GetText(strTool, &f.grid, 7);
            EXPECT_STREQ(c.szText, strTool) << c.szWhat;
            TOOLINFOA ti = {};
            ti.cbSize = TTTOOLINFOA_V1_SIZE;
            ASSERT_TRUE(wndToolTip.GetToolInfo(&ti, &f.grid, 7)) << c.szWhat;
            EXPECT_TRUE(::EqualRect(&ti.rect, &ht.m_rcCell)) << c.szWhat;
        }
        wndToolTip.DestroyWindow();
    }
}

// An editor inside the grid covers the cell one pixel wider on every side, keeps a ring of 3
// pixels on the left and 2 on the other sides around its text, and draws a one-pixel frame in
// the dark shadow colour there unless the cell asks for none; inside another window it is a plain
// edit over the rectangle it was given.
TEST(GridCellInput, TheEditorsRingAndFrameTable)
{
    struct Case
    {
        const char* szWhat;
        bool bInGrid;
        DWORD dwStyleEx;
        RECT rcRing;         // left, top, right, bottom
        COLORREF clrOuter;   // the window's outermost pixel, left edge, middle
        COLORREF clrInner;   // one pixel further in
    };
    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW), clrDark = ::GetSysColor(COLOR_3DDKSHADOW);
    const Case cases[] = {
        {"in the grid, framed", true, 0, {3, 2, 2, 2}, clrDark, clrWindow},
        {"in the grid, no frame", true, 0x4, {3, 2, 2, 2}, clrWindow, clrWindow},
        {"in another window", false, 0, {0, 0, 0, 0}, COLORREF(-1), COLORREF(-1)},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputTextCell* pCell = f.Cell(1, 2, "", 0, c.dwStyleEx);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(1, 2, 0, 0, rcWhole, rcCell)) << c.szWhat;
        CWnd* pParent = c.bInGrid ? nullptr : &f.host;
        const RECT rcGiven = c.bInGrid ? rcCell : RECT{300, 250, 390, 272};
        const HWND hEditor =
            pCell->OnInplaceControlCreate(pParent, f.grid, 1, 2, 1, 2, 0, 0, rcWhole, rcCell, rcGiven);
        ASSERT_NE(nullptr, hEditor) << c.szWhat;
        ::ShowWindow(hEditor, SW_SHOW);
        RECT rcWindow = {}, rcClient = {};
        ::GetWindowRect(hEditor, &rcWindow);
        ::GetClientRect(hEditor, &rcClient);
        ::MapWindowPoints(hEditor, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
        RECT rcExpected = rcGiven;
        if (c.bInGrid)
            ::InflateRect(&rcExpected, 1, 1);
        RECT rcInParent = rcWindow;
        ::MapWindowPoints(nullptr, ::GetParent(hEditor), reinterpret_cast<POINT*>(&rcInParent), 2);
        EXPECT_EQ(rcExpected.left, rcInParent.left) << c.szWhat;
        EXPECT_EQ(rcExpected.top, rcInParent.top) << c.szWhat;
        EXPECT_EQ(rcExpected.right, rcInParent.right) << c.szWhat;
        EXPECT_EQ(rcExpected.bottom, rcInParent.bottom) << c.szWhat;
        EXPECT_EQ(c.rcRing.left, rcClient.left - rcWindow.left) << c.szWhat;
        EXPECT_EQ(c.rcRing.top, rcClient.top - rcWindow.top) << c.szWhat;
        EXPECT_EQ(c.rcRing.right, rcWindow.right - rcClient.right) << c.szWhat;
        EXPECT_EQ(c.rcRing.bottom, rcWindow.bottom - rcClient.bottom) << c.szWhat;
        if (c.clrOuter != COLORREF(-1))
        {
            const int y = (rcWindow.top + rcWindow.bottom) / 2;
            const RECT rcShot = {rcWindow.left, y, rcWindow.left + 2, y + 1};
            std::vector<COLORREF> shot;
            CellInputPump([&] {
                shot = telvtest::CaptureScreenPixels(nullptr, rcShot);
                return shot.size() == 2 && shot[0] == c.clrOuter && shot[1] == c.clrInner;
            }, 3000);
            ASSERT_EQ(2u, shot.size()) << c.szWhat;
            EXPECT_EQ(c.clrOuter, shot[0]) << c.szWhat;
            EXPECT_EQ(c.clrInner, shot[1]) << c.szWhat;
        }
        ::DestroyWindow(hEditor);
    }
}

// Arrow keys at the edge of the editor's text leave the cell when the grid's style lets them:
// the text goes to the cell, the grid takes the key (and moves its focus) and editing goes on
// at the new cell unless the style forbids it. Elsewhere the key moves the caret and the editor
// stays open. Each case waits until the key's release arrived somewhere before it looks.
TEST(GridCellInput, ArrowKeysLeaveTheEditorTable)
{
    // Chords one after the other.
    auto keys = [](std::initializer_list<std::vector<CellInputKey>> chords) {
        std::vector<CellInputKey> all;
        for (const std::vector<CellInputKey>& chord : chords)
            all.insert(all.end(), chord.begin(), chord.end());
        return all;
    };
    const auto home = CellInputChord(VK_HOME), end = CellInputChord(VK_END);
    const auto left = CellInputChord(VK_LEFT), right = CellInputChord(VK_RIGHT);
    struct Case
    {
        const char* szWhat;
        DWORD dwGridStyle;
        LONG nCol, nRow;
        std::vector<CellInputKey> keys;
        WORD vkLast; // the last key released
        bool bLeaves;
        LONG nFocusCol, nFocusRow;
        bool bEditsAgain;
    };
    const Case cases[] = {
        {"Left at the start, column 2", 0x20, 2, 1, keys({home, left}), VK_LEFT, true, 1, 1, true},
        {"Left at the start, column 0", 0x20, 0, 1, keys({home, left}), VK_LEFT, false, 0, 1, false},
        {"Left in the middle of the text", 0x20, 2, 1, keys({left}), VK_LEFT, false, 2, 1, false},
        {"Left with the first letter selected", 0x20, 2, 1,
         keys({home, CellInputChord(VK_RIGHT, VK_SHIFT), left}), VK_LEFT, false, 2, 1, false},
        {"Shift and Left at the start", 0x20, 2, 1, keys({home, CellInputChord(VK_LEFT, VK_SHIFT)}), VK_SHIFT,
         false, 2, 1, false},
        {"Left, the grid lets no key leave", 0x0, 2, 1, keys({home, left}), VK_LEFT, false, 2, 1, false},
        {"Left, only Up and Down may leave", 0x40, 2, 1, keys({home, left}), VK_LEFT, false, 2, 1, false},
        {"Right at the end, column 1", 0x20, 1, 1, keys({end, right}), VK_RIGHT, true, 2, 1, true},
        {"Right at the end, last column", 0x20, 3, 1, keys({end, right}), VK_RIGHT, false, 3, 1, false},
        {"Right, no editing again after Left or Right", 0x20 | 0x40000000, 1, 1, keys({end, right}), VK_RIGHT,
         true, 2, 1, false},
        {"Down", 0x40, 1, 1, CellInputChord(VK_DOWN), VK_DOWN, true, 1, 2, true},
        {"Up, no editing again after Up or Down", 0x40 | 0x80000000, 1, 1, CellInputChord(VK_UP), VK_UP, true, 1, 0,
         false},
        {"Down, only Left and Right may leave", 0x20, 1, 1, CellInputChord(VK_DOWN), VK_DOWN, false, 1, 1, false},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        grid.m_bArrowsMoveFocus = true;
        grid.ModifyGridStyle(c.dwGridStyle, 0x20 | 0x40 | 0x40000000 | 0x80000000, false);
        for (LONG x = 0; x < 4; ++x)
            for (LONG y = 0; y < 3; ++y)
                ASSERT_NE(nullptr, f.Cell(x, y, "alt", 0)) << c.szWhat;
        f.Focus(c.nCol, c.nRow);
        // The editor opens with "neu" and the caret after it; what the keys did is looked at
        // while the editing may still go on, then Escape ends what is open.
        const WORD vkArrow = c.vkLast;
        POINT ptFocus = {-1, -1};
        CString strEdited;
        bool bFirstOpen = false, bSecondOpen = false;
        size_t nCommits = 0;
        int nEditors = 0;
        HWND hFirst = nullptr, hSecond = nullptr, hFocus = nullptr;
        EXPECT_TRUE(CellInputEdit(grid, c.nCol, c.nRow, "neu", [&](telvtest::EditingScript& run, HWND hEditor) {
            hFirst = hEditor;
            if (!CellInputSendKeys(c.keys)
                || !CellInputWaitFor([&] { return grid.HeardEditorUp(vkArrow) || grid.HeardUp(vkArrow); }))
                return false;
            run.OnGui([&] {
                ptFocus = grid.FocusGet();
                if (auto* pEdited = dynamic_cast<CellInputTextCell*>(grid.GetCell(c.nCol, c.nRow)))
                    strEdited = pEdited->m_strText;
                bFirstOpen = ::IsWindow(hFirst) != FALSE;
                nCommits = grid.m_commits.size();
                nEditors = grid.m_nEditors;
                hSecond = grid.m_hEditor;
                bSecondOpen = ::IsWindow(hSecond) != FALSE;
                hFocus = ::GetFocus();
            });
            if (grid.m_hWndInplaceEditor != nullptr)
                return CellInputSendKeys(CellInputChord(VK_ESCAPE))
                       && CellInputWaitFor([&] { return grid.m_hWndInplaceEditor == nullptr; });
            return true;
        })) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.nFocusCol, ptFocus.x) << c.szWhat;
        EXPECT_EQ(c.nFocusRow, ptFocus.y) << c.szWhat;
        EXPECT_STREQ(c.bLeaves ? "neu" : "alt", strEdited) << c.szWhat;
        EXPECT_EQ(!c.bLeaves, bFirstOpen) << c.szWhat;
        EXPECT_EQ(c.bLeaves ? 1u : 0u, nCommits) << c.szWhat;
        EXPECT_EQ(c.bEditsAgain ? 2 : 1, nEditors) << c.szWhat;
        if (c.bEditsAgain)
        {
            EXPECT_TRUE(bSecondOpen) << c.szWhat;
            EXPECT_EQ(hSecond, hFocus) << c.szWhat;
        }
        else if (c.bLeaves)
        {
            EXPECT_EQ(grid.GetSafeHwnd(), hFocus) << c.szWhat;
        }
    }
}

// The editor's own keys: Tab goes neither into the text nor elsewhere, Enter gives the text to
// the cell unless the cell is read-only, Escape never does.
TEST(GridCellInput, TheEditorsEndingKeysTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle;
        std::vector<WORD> keys;
        const char* szEnd;
        size_t nCommits;
    };
    const Case cases[] = {
        {"Tab, then Enter", 0, {VK_TAB, VK_RETURN}, "neu", 1},
        {"Enter", 0, {VK_RETURN}, "neu", 1},
        {"Enter on a read-only cell", 0x20000000, {VK_RETURN}, "alt", 0},
        {"Escape", 0, {VK_ESCAPE}, "alt", 0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        CellInputTextCell* pCell = f.Cell(1, 1, "alt", c.dwStyle);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        f.Focus(1, 1);
        std::vector<CellInputKey> keys;
        for (WORD vk : c.keys)
            for (const CellInputKey& k : CellInputChord(vk))
                keys.push_back(k);
        std::string strAfterTab;
        ASSERT_TRUE(CellInputEdit(grid, 1, 1, "neu", [&](telvtest::EditingScript&, HWND hEditor) {
            if (c.keys.size() > 1)
            {
                // The Tab's release reached the editor, which is still open with its text.
                if (!CellInputSendKeys(CellInputChord(c.keys[0]))
                    || !CellInputWaitFor([&] { return grid.HeardEditorUp(c.keys[0]); }))
                    return false;
                strAfterTab = CellInputEditorText(hEditor);
                keys.erase(keys.begin(), keys.begin() + 2);
            }
            return CellInputSendKeys(keys) && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        })) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        if (c.keys.size() > 1)
        {
            EXPECT_EQ("neu", strAfterTab) << c.szWhat;
        }
        EXPECT_STREQ(c.szEnd, pCell->m_strText) << c.szWhat;
        EXPECT_EQ(c.nCommits, grid.m_commits.size()) << c.szWhat;
        EXPECT_EQ(grid.GetSafeHwnd(), ::GetFocus()) << c.szWhat;
    }
}

// A duration cell's option bit 0 decides whether its editor carries a field stepped past its
// limit into the next field: End selects the seconds, Up or Down steps them, Enter applies.
// Without the option the seconds wrap round inside their own field.
TEST(GridCellInput, DurationFieldsCarryAsTheCellSaysTable)
{
    struct Case
    {
        const char* szWhat;
        BYTE nOptions;
        LONG nStartSeconds;
        WORD vkStep;
        LONG nEndSeconds;
    };
    const Case cases[] = {
        {"carrying, 0:00:59 up", 0x1, 59, VK_UP, 60},
        {"not carrying, 0:00:59 up", 0x0, 59, VK_UP, 0},
        {"carrying, 0:01:00 down", 0x1, 60, VK_DOWN, 59},
        {"not carrying, 0:01:00 down", 0x0, 60, VK_DOWN, 119},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CellInputFixture f;
        ASSERT_TRUE(f.Open());
        CellInputGrid& grid = f.grid;
        auto* pCell = dynamic_cast<CExtGridCellDuration*>(
            grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtGridCellDuration)));
        ASSERT_NE(nullptr, pCell);
        pCell->OptionsSet(c.nOptions);
        ASSERT_TRUE(pCell->ValueSet(COleDateTimeSpan(0, 0, 0, c.nStartSeconds)));
        f.Focus(1, 1);
        std::vector<CellInputKey> keys = CellInputChord(VK_END);
        for (WORD vk : {c.vkStep, WORD(VK_RETURN)})
            for (const CellInputKey& k : CellInputChord(vk))
                keys.push_back(k);
        ASSERT_TRUE(CellInputEdit(grid, 1, 1, nullptr, [&](telvtest::EditingScript&, HWND hEditor) {
            return CellInputSendKeys(keys) && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        })) << "waits done: " << g_nCellInputWaitsDone;
        ASSERT_EQ(1u, grid.m_commits.size());
        const COleDateTimeSpan span = pCell->ValueGet();
        EXPECT_EQ(COleDateTimeSpan::valid, span.GetStatus());
        EXPECT_NEAR((double)c.nEndSeconds, span.m_span * 86400.0, 1e-3);
    }
}

// A committed edit puts the rows in the provider's order again; the focus on the edited cell goes
// with it to its new row. The text is typed into the editor and ends with a real Enter.
TEST(GridCellInput, ACommittedEditSortsTheRowsAgainTable)
{
    struct Case
    {
        const char* szWhat;
        LONG nRow;
        const char* szTyped;
        std::vector<std::string> column; // column 0 after the edit, top down
        LONG nFocusRow;
    };
    const Case cases[] = {
        {"the first row moves down two", 0, "g", {"d", "f", "g", "h", "j", "l"}, 2},
        {"the fourth row moves to the top", 3, "a", {"a", "b", "d", "f", "j", "l"}, 0},
        {"a value that keeps its place", 1, "e", {"b", "e", "f", "h", "j", "l"}, 1},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        const char* texts[] = {"b", "d", "f", "h", "j", "l"};
        for (LONG y = 0; y < 6; ++y)
        {
            CExtGridCell* p = grid.GetCell(0, y, 0, 0, RUNTIME_CLASS(CExtGridCellStringDM));
            ASSERT_NE(nullptr, p) << c.szWhat;
            p->TextSet(texts[y], false);
        }
        CExtGridDataSortOrder order;
        order.Add(0, true);
        ASSERT_TRUE(grid.GetDataProvider().SortOrderSet(order, false)) << c.szWhat;
        f.Focus(0, c.nRow);
        std::vector<CellInputKey> keys = CellInputTyping(c.szTyped);
        for (const CellInputKey& k : CellInputChord(VK_RETURN))
            keys.push_back(k);
        ASSERT_TRUE(CellInputEdit(grid, 0, c.nRow, nullptr, [&](telvtest::EditingScript&, HWND) {
            return CellInputSendKeys(keys) && CellInputWaitFor([&] { return grid.m_nCommits > 0; });
        })) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        std::vector<std::string> column;
        for (LONG y = 0; y < 6; ++y)
        {
            CString str;
            if (CExtGridCell* p = grid.GetCell(0, y))
                p->TextGet(str);
            column.push_back((LPCSTR)str);
        }
        EXPECT_EQ(c.column, column) << c.szWhat;
        EXPECT_EQ(0, grid.FocusGet().x) << c.szWhat;
        EXPECT_EQ(c.nFocusRow, grid.FocusGet().y) << c.szWhat;
    }
}

// The value hooks of the editors other than the text edit: each asks its own counterpart of the
// grid whether a change may be made, and tells its own counterpart of a change, applied or not;
// an applied value becomes the cell's text and an edit committed, one not applied changes
// nothing. A hot key comes in the cells' form: the key code in the low word, the accelerator's
// flag byte (FVIRTKEY, FSHIFT, FCONTROL, FALT) in bits 16-23.
namespace
{
class CellValueHookGrid : public CExtGridWnd
{
public:
    std::vector<std::string> m_heard; // "<kind> changing" / "<kind> changed <apply>"
    bool m_bRefuse = false;
    int m_nCommits = 0;
    void OnCellEditCommitted(CExtGridCell* pCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                             HWND hWndSource) override
    {
        ++m_nCommits;
        CExtGridWnd::OnCellEditCommitted(pCell, nColNo, nRowNo, nColType, nRowType, hWndSource);
    }

protected:
    bool Asked(const char* szKind)
    {
        m_heard.push_back(std::string(szKind) + " changing");
        return !m_bRefuse;
    }
    void Told(const char* szKind, bool bApply)
    {
        m_heard.push_back(std::string(szKind) + " changed " + (bApply ? "1" : "0"));
    }
    bool OnGridCellInplaceControlTextChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, LPCSTR, LPCSTR) override
    {
        return Asked("text");
    }
    bool OnGridCellInplaceControlDateTimeChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, const COleDateTime&,
                                                  const COleDateTime&) override
    {
        return Asked("date");
    }
    bool OnGridCellInplaceControlDurationChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, const COleDateTimeSpan&,
                                                  const COleDateTimeSpan&) override
    {
        return Asked("duration");
    }
    bool OnGridCellInplaceControlHotKeyChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, DWORD, DWORD) override
    {
        return Asked("hotkey");
    }
    bool OnGridCellInplaceControlSliderChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, INT, INT) override
    {
        return Asked("slider");
    }
    bool OnGridCellInplaceControlIPAddressChanging(CExtGridCell&, HWND, LONG, LONG, INT, INT, DWORD, DWORD) override
    {
        return Asked("ip");
    }
    void OnGridCellInplaceControlTextChanged(CExtGridCell& cell, HWND h, LONG x, LONG y, INT cx, INT cy, LPCSTR s,
                                             bool bApply) override
    {
        Told("text", bApply);
        CExtGridWnd::OnGridCellInplaceControlTextChanged(cell, h, x, y, cx, cy, s, bApply);
    }
    void OnGridCellInplaceControlDateTimeChanged(CExtGridCell& cell, HWND h, LONG x, LONG y, INT cx, INT cy,
                                                 const COleDateTime& v, bool bApply) override
    {
        Told("date", bApply);
        CExtGridWnd::OnGridCellInplaceControlDateTimeChanged(cell, h, x, y, cx, cy, v, bApply);
    }
    void OnGridCellInplaceControlDurationChanged(CExtGridCell& cell, HWND h, LONG x, LONG y, INT cx, INT cy, double v,
                                                 bool bApply) override
    {
        Told("duration", bApply);
        CExtGridWnd::OnGridCellInplaceControlDurationChanged(cell, h, x, y, cx, cy, v, bApply);
    }
    void OnGridCellInplaceControlHotKeyChanged(CExtGridCell& cell, HWND h, LONG x, LONG y, INT cx, INT cy, DWORD v,
                                               bool bApply) override
    {
        Told("hotkey", bApply);
        CExtGridWnd::OnGridCellInplaceControlHotKeyChanged(cell, h, x, y, cx, cy, v, bApply);
    }
    void OnGridCellInplaceControlSliderChanged(CExtGridCell& cell, HWND h, LONG x, LONG y, INT cx, INT cy, INT v,
                                               bool bApply) override
    {
        Told("slider", bApply);
        CExtGridWnd::OnGridCellInplaceControlSliderChanged(cell, h, x, y, cx, cy, v, bApply);
    }
    void OnGridCellInplaceControlIPAddressChanged(CExtGridCell& cell, HWND h, LONG x, LONG y, INT cx, INT cy, DWORD v,
                                                  bool bApply) override
    {
        Told("ip", bApply);
        CExtGridWnd::OnGridCellInplaceControlIPAddressChanged(cell, h, x, y, cx, cy, v, bApply);
    }
};
} // namespace

TEST(GridCellInput, ValueHooksAskAndTellTheirOwnCounterpartTable)
{
    HKL hLayout = ::GetKeyboardLayout(0);
    const CString strCtrlShiftA = GetKeyDisplayName(hLayout, VK_CONTROL, "+", true)
                                  + GetKeyDisplayName(hLayout, VK_SHIFT, "+", true)
                                  + GetKeyDisplayName(hLayout, 'A', nullptr, true);
    const CString strAltF5 =
        GetKeyDisplayName(hLayout, VK_MENU, "+", true) + GetKeyDisplayName(hLayout, VK_F5, nullptr, true);
    const COleDateTime dt(2026, 12, 15, 14, 30, 5);
    struct Case
    {
        const char* szKind;
        std::function<bool(CExtGridCell&, CExtGridWnd&)> ask;
        std::function<void(CExtGridCell&, CExtGridWnd&, bool)> tell;
        CString strApplied;
    };
    const Case cases[] = {
        {"date",
         [&](CExtGridCell& c, CExtGridWnd& w) { return c.OnInplaceControlDateTimeChanging(nullptr, w, 0, 0, 0, 0, dt, dt); },
         [&](CExtGridCell& c, CExtGridWnd& w, bool b) { c.OnInplaceControlDateTimeChanged(nullptr, w, 0, 0, 0, 0, dt, b); },
         dt.Format(0, LANG_USER_DEFAULT)},
        {"duration",
         [](CExtGridCell& c, CExtGridWnd& w) {
             return c.OnInplaceControlDurationChanging(nullptr, w, 0, 0, 0, 0, COleDateTimeSpan(1.0),
                                                       COleDateTimeSpan(2.0));
         },
         [](CExtGridCell& c, CExtGridWnd& w, bool b) { c.OnInplaceControlDurationChanged(nullptr, w, 0, 0, 0, 0, 0.5, b); },
         "43200"},
        {"hotkey",
         [](CExtGridCell& c, CExtGridWnd& w) { return c.OnInplaceControlHotKeyChanging(nullptr, w, 0, 0, 0, 0, 0, 0x341); },
         [](CExtGridCell& c, CExtGridWnd& w, bool b) {
             c.OnInplaceControlHotKeyChanged(nullptr, w, 0, 0, 0, 0, (DWORD)(FVIRTKEY | FCONTROL | FSHIFT) << 16 | 'A',
                                             b);
         },
         strCtrlShiftA},
        {"hotkey",
         [](CExtGridCell& c, CExtGridWnd& w) { return c.OnInplaceControlHotKeyChanging(nullptr, w, 0, 0, 0, 0, 0, 1); },
         [](CExtGridCell& c, CExtGridWnd& w, bool b) {
             c.OnInplaceControlHotKeyChanged(nullptr, w, 0, 0, 0, 0, (DWORD)(FVIRTKEY | FALT) << 16 | VK_F5, b);
         },
         strAltF5},
        {"slider",
         [](CExtGridCell& c, CExtGridWnd& w) { return c.OnInplaceControlSliderChanging(nullptr, w, 0, 0, 0, 0, 1, 2); },
         [](CExtGridCell& c, CExtGridWnd& w, bool b) { c.OnInplaceControlSliderChanged(nullptr, w, 0, 0, 0, 0, 7, b); },
         "7"},
        {"ip",
         [](CExtGridCell& c, CExtGridWnd& w) { return c.OnInplaceControlIPAddressChanging(nullptr, w, 0, 0, 0, 0, 1, 2); },
         [](CExtGridCell& c, CExtGridWnd& w, bool b) {
             c.OnInplaceControlIPAddressChanged(nullptr, w, 0, 0, 0, 0, 0x0A000102, b);
         },
         "10.0.1.2"},
    };
    CellInputEnsureApp();
    PaintManagerScope pm;
    CellInputHost host;
    ASSERT_TRUE(host.Open());
    CellValueHookGrid grid;
    ASSERT_TRUE(grid.Create(&host, CRect(0, 0, 300, 200), 9, 0, WS_CHILD | WS_VISIBLE));
    grid.GetDataProvider().ColumnInsert(0, 1);
    grid.GetDataProvider().RowInsert(0, 1);
    grid.ColumnCountSet(1, false);
    grid.RowCountSet(1, false);
    for (const Case& c : cases)
    {
        CExtGridCell* pCell = grid.GetCell(0, 0, 0, 0, RUNTIME_CLASS(CExtGridCellStringDM));
        ASSERT_NE(nullptr, pCell) << c.szKind;
        const std::string strKind = c.szKind;
        for (bool bRefuse : {false, true})
        {
            grid.m_heard.clear();
            grid.m_bRefuse = bRefuse;
            EXPECT_EQ(!bRefuse, c.ask(*pCell, grid)) << c.szKind;
            EXPECT_EQ(std::vector<std::string>{strKind + " changing"}, grid.m_heard) << c.szKind;
        }
        pCell->TextSet("alt", false);
        grid.m_heard.clear();
        grid.m_nCommits = 0;
        c.tell(*pCell, grid, false);
        CString strText;
        pCell->TextGet(strText);
        EXPECT_STREQ("alt", strText) << c.szKind;
        EXPECT_EQ(0, grid.m_nCommits) << c.szKind;
        c.tell(*pCell, grid, true);
        pCell->TextGet(strText);
        EXPECT_STREQ(c.strApplied, strText) << c.szKind;
        EXPECT_EQ(1, grid.m_nCommits) << c.szKind;
        EXPECT_EQ((std::vector<std::string>{strKind + " changed 0", strKind + " changed 1"}), grid.m_heard)
            << c.szKind;
    }
}

namespace
{
std::vector<CellInputKey> CellInputKeys(std::initializer_list<std::vector<CellInputKey>> parts)
{
    std::vector<CellInputKey> keys;
    for (const std::vector<CellInputKey>& part : parts)
        keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}
} // namespace

// Every keystroke in the editor is put to the cell (through its grid) before it stays: a text the
// cell refuses is put back with its caret, so what is typed after it lands where the caret was.
// Here the grid refuses any text with a digit.
TEST(GridCellInput, TheEditorPutsEachKeystrokeToTheCellTable)
{
    struct Case
    {
        const char* szWhat;
        std::vector<CellInputKey> keys;
        const char* szEditorText; // when the last key has been taken
        const char* szEnd;
        bool bDigitTyped;
    };
    const Case cases[] = {
        {"a digit among letters", CellInputTyping("ab1c"), "abc", "abc", true},
        {"digits first", CellInputTyping("12ab"), "ab", "ab", true},
        {"the caret stays where the refused digit would have gone",
         CellInputKeys({CellInputTyping("ab"), CellInputChord(VK_HOME), CellInputTyping("7x")}), "xab", "xab", true},
        {"Backspace deletes", CellInputKeys({CellInputTyping("ab"), CellInputChord(VK_BACK)}), "a", "a", false},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        CellInputTextCell* pCell = f.Cell(2, 1, "", 0);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        f.Focus(2, 1);
        std::vector<std::string> asked;
        grid.m_fnTextChanging = [&](const char*, const char* szNew) {
            asked.push_back(szNew);
            return std::strpbrk(szNew, "0123456789") == nullptr;
        };
        // Each key release is the sign that the key before it was taken.
        size_t nUps = 0;
        for (const CellInputKey& k : c.keys)
            nUps += k.bUp && k.vk != VK_SHIFT ? 1 : 0;
        std::string strShown;
        ASSERT_TRUE(CellInputEdit(grid, 2, 1, nullptr, [&](telvtest::EditingScript&, HWND hEditor) {
            if (!CellInputSendKeys(c.keys) || !CellInputWaitFor([&] { return grid.m_nEditorKeyUps >= (int)nUps; }))
                return false;
            strShown = CellInputEditorText(hEditor);
            return CellInputSendKeys(CellInputChord(VK_RETURN)) && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        })) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.szEditorText, strShown) << c.szWhat;
        EXPECT_STREQ(c.szEnd, pCell->m_strText) << c.szWhat;
        EXPECT_EQ(1u, grid.m_commits.size()) << c.szWhat;
        // A typed digit was put to the grid, which refused it.
        const bool bAskedDigit = std::any_of(asked.begin(), asked.end(), [](const std::string& t) {
            return t.find_first_of("0123456789") != std::string::npos;
        });
        EXPECT_EQ(c.bDigitTyped, bAskedDigit) << c.szWhat;
        grid.m_fnTextChanging = nullptr;
    }
}

// An auto-sized editor follows its text while it is typed: as wide as the text and six blanks in
// the grid's font, never past the grid's data area and never narrower than it started; Backspace
// shrinks it back. An editor of a cell that does not auto-size keeps its width.
TEST(GridCellInput, TheEditorGrowsWhileTypingTable)
{
    struct Case
    {
        const char* szWhat;
        const char* szTyped;
        DWORD dwStyleEx;
    };
    const Case cases[] = {
        {"short text", "ab", 0x800},
        {"long text", "Messwertanzeige mit Einheit", 0x800},
        {"text longer than the grid", "Messwertanzeige mit Einheit und noch mehr Text der nicht passt", 0x800},
        {"long text, no auto-size", "Messwertanzeige mit Einheit", 0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        CellInputTextCell* pCell = f.Cell(1, 2, "", 0, c.dwStyleEx);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        f.Focus(1, 2);
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(grid.CellRectGet(1, 2, 0, 0, rcWhole, rcCell)) << c.szWhat;
        RECT rcData = {};
        grid.GetClientRect(&rcData);
        // The editor starts one pixel wider than the cell on every side.
        const LONG nLeft = rcCell.left - 1, nStartRight = rcCell.right + 1;
        // The width of the typed text and six blanks in the grid's font, from the system.
        const SIZE size = CellInputEditorTextExtent(grid, c.szTyped);
        LONG nExpectedRight = nStartRight;
        if (c.dwStyleEx != 0)
            nExpectedRight = std::max(nStartRight, std::min(nLeft + size.cx, rcData.right));
        const size_t nLength = std::strlen(c.szTyped);
        std::vector<CellInputKey> backs;
        for (size_t i = 0; i + 1 < nLength; ++i)
            for (const CellInputKey& k : CellInputChord(VK_BACK))
                backs.push_back(k);
        RECT rcTyped = {}, rcBack = {};
        auto rectNow = [&](HWND hEditor) {
            RECT rc = {};
            ::GetWindowRect(hEditor, &rc);
            ::MapWindowPoints(nullptr, grid.GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
            return rc;
        };
        ASSERT_TRUE(CellInputEdit(grid, 1, 2, nullptr, [&](telvtest::EditingScript&, HWND hEditor) {
            if (!CellInputSendKeys(CellInputTyping(c.szTyped))
                || !CellInputWaitFor([&] { return CellInputEditorText(hEditor) == c.szTyped; }))
                return false;
            rcTyped = rectNow(hEditor);
            if (!CellInputSendKeys(backs) || !CellInputWaitFor([&] { return CellInputEditorText(hEditor).size() == 1; }))
                return false;
            rcBack = rectNow(hEditor);
            return CellInputSendKeys(CellInputChord(VK_ESCAPE)) && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        })) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(nLeft, rcTyped.left) << c.szWhat;
        EXPECT_EQ(nExpectedRight, rcTyped.right) << c.szWhat;
        EXPECT_EQ(rcCell.bottom - rcCell.top + 2, rcTyped.bottom - rcTyped.top) << c.szWhat;
        EXPECT_EQ(nLeft, rcBack.left) << c.szWhat;
        EXPECT_EQ(nStartRight, rcBack.right) << c.szWhat;
    }
}

// An edit that Enter ends moves the focus one row down when the grid's style asks for it and
// cells or rows are selected, unless the edited row is the last; the edited cell keeps the text.
TEST(GridCellInput, EnterAfterAnEditMovesTheFocusDownTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwGridStyleAdd, dwSelectionMode;
        LONG nRowNo;
        WORD vkEnd;
        LONG nFocusRowAfter;
    };
    const Case cases[] = {
        {"cells selected", 0x10000000, 0x1000, 2, VK_RETURN, 3},
        {"rows selected", 0x10000000, 0x2000, 2, VK_RETURN, 3},
        {"columns selected", 0x10000000, 0x3000, 2, VK_RETURN, 2},
        {"no selection", 0x10000000, 0, 2, VK_RETURN, 2},
        {"the grid's style does not ask", 0, 0x1000, 2, VK_RETURN, 2},
        {"the last row", 0x10000000, 0x1000, 5, VK_RETURN, 5},
        // The click focuses the cell it lands on, (3, 0), and the commit moves nothing.
        {"ended by a click elsewhere: focus loss", 0x10000000, 0x1000, 2, 0, 0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        grid.ModifyGridStyle(c.dwGridStyleAdd, 0, false);
        grid.ModifyScrollItemStyle(c.dwSelectionMode, 0x3000, false);
        CellInputTextCell* pCell = f.Cell(1, c.nRowNo, "alt", 0);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        f.Focus(1, c.nRowNo);
        RECT rcWhole = {}, rcOther = {};
        ASSERT_TRUE(grid.CellRectGet(3, 0, 0, 0, rcWhole, rcOther)) << c.szWhat;
        POINT ptOther = {(rcOther.left + rcOther.right) / 2, (rcOther.top + rcOther.bottom) / 2};
        grid.ClientToScreen(&ptOther);
        ASSERT_TRUE(CellInputEdit(grid, 1, c.nRowNo, "neu", [&](telvtest::EditingScript&, HWND hEditor) {
            if (c.vkEnd != 0)
                return CellInputSendKeys(CellInputChord(c.vkEnd)) && CellInputWaitFor([&] { return grid.HeardUp(c.vkEnd); });
            // A click on another cell takes the focus: the editor ends applying, with no key.
            return telvtest::MoveMouse(ptOther) && CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                   && CellInputMouseButton(MOUSEEVENTF_LEFTUP) && CellInputWaitFor([&] { return !::IsWindow(hEditor); })
                   && CellInputWaitFor([&] { return grid.m_nPresses > 0; });
        })) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_STREQ("neu", pCell->m_strText) << c.szWhat;
        EXPECT_EQ(1u, grid.m_commits.size()) << c.szWhat;
        EXPECT_EQ(c.vkEnd != 0 ? 1 : 3, grid.FocusGet().x) << c.szWhat;
        EXPECT_EQ(c.nFocusRowAfter, grid.FocusGet().y) << c.szWhat;
    }
}

// With the grid's style for it, Enter moves the focus one row down instead of reaching the focused
// cell; with Shift it reaches the cell (here a check mark that Enter flips, the cell having no
// in-place editing).
TEST(GridCellInput, EnterOnTheGridMovesTheFocusDownTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwGridStyleAdd;
        WORD vkModifier;
        LONG nFocusRowAfter;
        DWORD dwCheckAfter;
    };
    const Case cases[] = {
        {"Enter moves down", 0x10000000, 0, 3, 0x90000},
        {"Shift+Enter reaches the cell", 0x10000000, VK_SHIFT, 2, 0x10000},
        {"without the style Enter reaches the cell", 0, 0, 2, 0x10000},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        grid.m_bArrowsMoveFocus = true;
        grid.ModifyGridStyle(c.dwGridStyleAdd, 0, false);
        CellInputTextCell* pCell = f.Cell(1, 2, "", 0x80090000);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        f.Focus(1, 2);
        ASSERT_TRUE(CellInputRun([&] {
            return CellInputSendKeys(CellInputChord(VK_RETURN, c.vkModifier))
                   && CellInputWaitFor([&] { return grid.HeardUp(VK_RETURN); });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(1, grid.FocusGet().x) << c.szWhat;
        EXPECT_EQ(c.nFocusRowAfter, grid.FocusGet().y) << c.szWhat;
        EXPECT_EQ(c.dwCheckAfter, pCell->GetStyle() & 0xB0000) << c.szWhat;
    }
}

// The check-box cell steps its state on a released Space and on a click on its mark: 0, 1, 0 as a
// two-state box, 0, 1, 2, 0 when the third state is allowed; each step is a committed edit. It
// opens no editor (Space pressed would otherwise start one with a blank).
TEST(GridCellInput, CheckBoxCellStepsTable)
{
    struct Case
    {
        const char* szWhat;
        bool bTriState, bClick;
        std::vector<int> states;
    };
    const Case cases[] = {
        {"two states, Space", false, false, {1, 0, 1}},
        {"three states, Space", true, false, {1, 2, 0}},
        {"two states, clicks on the mark", false, true, {1, 0, 1}},
        {"three states, clicks on the mark", true, true, {1, 2, 0}},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        auto* pCell =
            dynamic_cast<CExtGridCellCheckBox*>(grid.GetCell(2, 3, 0, 0, RUNTIME_CLASS(CExtGridCellCheckBox)));
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        // A new check box shows a clear box and has no in-place editing.
        EXPECT_EQ(0x10000u, pCell->GetStyle() & 0xB0000) << c.szWhat;
        EXPECT_NE(0u, pCell->GetStyle() & 0x80000000) << c.szWhat;
        pCell->TriStateAllow(c.bTriState);
        f.Focus(2, 3);
        grid.UpdateWindow();
        // A point on the mark: found by the cell's hit test over the cell, the input placed there.
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(grid.CellRectGet(2, 3, 0, 0, rcWhole, rcCell)) << c.szWhat;
        POINT ptMark = {-1, -1};
        for (LONG x = rcCell.left; x < rcCell.right && ptMark.x < 0; ++x)
        {
            CExtGridHitTestRecord ht(POINT{x, (rcCell.top + rcCell.bottom) / 2});
            grid.HitTest(ht);
            pCell->HitTest(grid, ht);
            if ((ht.m_dwAreaFlags & 0x4000) != 0)
                ptMark = POINT{x + 2, ht.m_ptClient.y};
        }
        ASSERT_GE(ptMark.x, 0) << c.szWhat;
        grid.ClientToScreen(&ptMark);
        std::vector<int> states;
        ASSERT_TRUE(CellInputRun([&] {
            for (size_t i = 0; i < c.states.size(); ++i)
            {
                const size_t nCommits = grid.m_commits.size();
                if (c.bClick)
                {
                    if (!telvtest::MoveMouse(ptMark) || !CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                        || !CellInputMouseButton(MOUSEEVENTF_LEFTUP))
                        return false;
                }
                else if (!CellInputSendKeys(CellInputChord(VK_SPACE)))
                    return false;
                if (!CellInputWaitFor([&] { return grid.m_commits.size() > nCommits; }))
                    return false;
                states.push_back(pCell->CheckGet());
            }
            return true;
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.states, states) << c.szWhat;
        // Each step: the grid hears the changed mark, then the committed edit.
        std::vector<std::string> notes;
        for (int nState : c.states)
        {
            notes.push_back("check " + std::to_string(nState));
            notes.push_back("commit");
        }
        EXPECT_EQ(notes, grid.m_notes) << c.szWhat;
        EXPECT_EQ(0, grid.m_nEditors.load()) << c.szWhat;
    }
}

namespace
{
// A header cell that keeps the extent of its column or row.
class CellInputExtentCell : public CExtGCE<CExtGridCell>
{
    DECLARE_DYNCREATE(CellInputExtentCell)
public:
    explicit CellInputExtentCell(CExtGridDataProvider* pDataProvider = nullptr) : CExtGCE<CExtGridCell>(pDataProvider) {}
};
IMPLEMENT_DYNCREATE(CellInputExtentCell, CExtGridCell)
} // namespace

// After an edit the columns are fitted to their cells when the grid's second style word asks for
// it and the edited row's header cell carries extended style bit 24: a column takes the width its
// widest cell (header or data) needs, in the grid's font. Without either, nothing changes.
TEST(GridCellInput, AnEditFitsTheColumnsWhenTheRowAsksTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwGridStyleEx, dwRowHeaderStyleEx;
        bool bFitted;
    };
    const Case cases[] = {
        {"style and row header ask", 0x40000000, 0x1000000, true},
        {"the row header does not ask", 0x40000000, 0, false},
        {"the style does not ask", 0, 0x1000000, false},
    };
    const char* const szLong = "Messwertanzeige mit Einheit";
    // The grid's font: 15 pixels of Tahoma, made here.
    LOGFONTA lf = {};
    lf.lfHeight = -15;
    std::strcpy(lf.lfFaceName, "Tahoma");
    const HFONT hGridFont = ::CreateFontIndirectA(&lf);
    ASSERT_NE(nullptr, hGridFont);
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        grid.SendMessage(WM_SETFONT, (WPARAM)hGridFont, FALSE);
        grid.OuterRowCountTopSet(1, false);
        grid.OuterColumnCountLeftSet(1, false);
        for (LONG nCol = 0; nCol < 4; ++nCol)
        {
            CExtGridCell* pHeader = grid.GetCell(nCol, 0, 0, -1, RUNTIME_CLASS(CellInputExtentCell));
            ASSERT_NE(nullptr, pHeader) << c.szWhat;
            INT nWidth = 90;
            pHeader->ExtentAccess(&nWidth, false, 0);
        }
        for (LONG nRow = 0; nRow < 6; ++nRow)
        {
            CExtGridCell* pHeader = grid.GetCell(0, nRow, -1, 0, RUNTIME_CLASS(CellInputExtentCell));
            ASSERT_NE(nullptr, pHeader) << c.szWhat;
            INT nHeight = 22;
            pHeader->ExtentAccess(&nHeight, false, 0);
            if (nRow == 2)
                pHeader->ModifyStyleEx(c.dwRowHeaderStyleEx, 0);
        }
        grid.ModifyGridStyleEx(c.dwGridStyleEx, 0, false);
        CellInputTextCell* pEdited = f.Cell(1, 2, "", 0);
        ASSERT_NE(nullptr, pEdited) << c.szWhat;
        ASSERT_NE(nullptr, f.Cell(2, 4, "x", 0)) << c.szWhat;
        f.Focus(1, 2);
        ASSERT_TRUE(CellInputEdit(grid, 1, 2, szLong, [&](telvtest::EditingScript&, HWND hEditor) {
            return CellInputSendKeys(CellInputChord(VK_RETURN)) && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        })) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        ASSERT_STREQ(szLong, pEdited->m_strText) << c.szWhat;
        // The texts' widths in the grid's font, from the system.
        HDC hDC = ::GetDC(grid.GetSafeHwnd());
        HGDIOBJ hOld = ::SelectObject(hDC, (HFONT)grid.SendMessage(WM_GETFONT));
        SIZE sizeLong = {}, sizeX = {};
        ::GetTextExtentPoint32A(hDC, szLong, (int)std::strlen(szLong), &sizeLong);
        ::GetTextExtentPoint32A(hDC, "x", 1, &sizeX);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(grid.GetSafeHwnd(), hDC);
        INT nBefore = 0, nAfter = 0;
        const INT nWidth0 = grid.ColumnExtentGet(0, nBefore, nAfter);
        const INT nWidth1 = grid.ColumnExtentGet(1, nBefore, nAfter);
        const INT nWidth2 = grid.ColumnExtentGet(2, nBefore, nAfter);
        const INT nWidth3 = grid.ColumnExtentGet(3, nBefore, nAfter);
        if (c.bFitted)
        {
            // Columns 0 and 3 hold only their empty headers: the same narrow width.
            EXPECT_GE(nWidth1, sizeLong.cx) << c.szWhat;
            EXPECT_GE(nWidth2, sizeX.cx) << c.szWhat;
            EXPECT_LT(nWidth2, 90) << c.szWhat;
            EXPECT_LT(nWidth2, nWidth1) << c.szWhat;
            EXPECT_LT(nWidth0, nWidth2) << c.szWhat;
            EXPECT_EQ(nWidth0, nWidth3) << c.szWhat;
        }
        else
            for (INT n : {nWidth0, nWidth1, nWidth2, nWidth3})
                EXPECT_EQ(90, n) << c.szWhat;
    }
    ::DeleteObject(hGridFont);
}

// A click on a top header cell sorts the rows by its column when the grid's style allows header
// sorting (0x800000): ascending first, reversed by a second click; Shift adds the column as a
// further rule only with style 0x200000; a Ctrl+click, and a header marked not sortable, change
// nothing. The header cells show the sort marks of the rules.
TEST(GridCellInput, HeaderClicksSortTheRowsTable)
{
    struct Click
    {
        LONG nColNo;
        WORD vkModifier;
    };
    struct Case
    {
        const char* szWhat;
        DWORD dwGridStyleAdd, dwHeaderStyleEx;
        std::vector<Click> clicks;
        std::vector<std::pair<LONG, bool>> rules; // column, ascending
        std::vector<std::string> column1;       // the texts of column 1, top to bottom, after
    };
    const std::vector<std::string> unsorted = {"Delta", "Alpha", "Echo", "Charlie", "Bravo", "Alpha"};
    const std::vector<std::string> ascending = {"Alpha", "Alpha", "Bravo", "Charlie", "Delta", "Echo"};
    const std::vector<std::string> descending = {"Echo", "Delta", "Charlie", "Bravo", "Alpha", "Alpha"};
    const Case cases[] = {
        {"one click", 0x800000, 0, {{1, 0}}, {{1, true}}, ascending},
        {"two clicks reverse", 0x800000, 0, {{1, 0}, {1, 0}}, {{1, false}}, descending},
        {"Shift adds a rule", 0xA00000, 0, {{1, 0}, {2, VK_SHIFT}}, {{1, true}, {2, true}}, ascending},
        {"Shift without 0x200000 replaces", 0x800000, 0, {{1, 0}, {2, VK_SHIFT}}, {{2, true}}, {}},
        {"Ctrl+click: nothing", 0x800000, 0, {{1, VK_CONTROL}}, {}, unsorted},
        {"no header sorting", 0, 0, {{1, 0}}, {}, unsorted},
        {"the header is not sortable", 0x800000, 0x1, {{1, 0}}, {}, unsorted},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        grid.OuterRowHeightSet(true, 0, 22);
        grid.OuterRowCountTopSet(1, true);
        grid.ModifyGridStyle(c.dwGridStyleAdd, 0, false);
        for (LONG nCol = 0; nCol < 4; ++nCol)
        {
            CExtGridCell* pHeader = grid.GetCell(nCol, 0, 0, -1, RUNTIME_CLASS(CellInputTextCell));
            ASSERT_NE(nullptr, pHeader) << c.szWhat;
            pHeader->TextSet("Kopf", false);
            pHeader->ModifyStyleEx(c.dwHeaderStyleEx, 0);
        }
        // Column 2 holds the row numbers, so a sort by it alone gives the rows back unsorted.
        for (LONG nRow = 0; nRow < 6; ++nRow)
        {
            ASSERT_NE(nullptr, f.Cell(1, nRow, unsorted[(size_t)nRow].c_str(), 0)) << c.szWhat;
            ASSERT_NE(nullptr, f.Cell(2, nRow, std::to_string(nRow).c_str(), 0)) << c.szWhat;
        }
        grid.UpdateWindow();
        std::vector<POINT> points;
        for (const Click& k : c.clicks)
        {
            // The header row (22 pixels high) lies right above the first data row.
            RECT rcWhole = {}, rcFirst = {};
            ASSERT_TRUE(grid.CellRectGet(k.nColNo, 0, 0, 0, rcWhole, rcFirst)) << c.szWhat;
            POINT pt = {(rcFirst.left + rcFirst.right) / 2, rcFirst.top - 11};
            CExtGridHitTestRecord ht(pt);
            grid.HitTest(ht);
            ASSERT_EQ(0x101u, ht.m_dwAreaFlags & 0x3FF) << c.szWhat << ", first row's top " << rcFirst.top;
            ASSERT_EQ(k.nColNo, ht.m_nColNo) << c.szWhat;
            grid.ClientToScreen(&pt);
            points.push_back(pt);
        }
        ASSERT_TRUE(CellInputRun([&] {
            for (size_t i = 0; i < c.clicks.size(); ++i)
            {
                const int nPresses = grid.m_nPresses;
                if (!telvtest::MoveMouse(points[i]))
                    return false;
                std::vector<INPUT> in;
                auto key = [&](WORD vk, DWORD dwFlags) {
                    INPUT k = {};
                    k.type = INPUT_KEYBOARD;
                    k.ki.wVk = vk;
                    k.ki.dwFlags = dwFlags;
                    in.push_back(k);
                };
                auto button = [&](DWORD dwFlags) {
                    INPUT m = {};
                    m.type = INPUT_MOUSE;
                    m.mi.dwFlags = dwFlags;
                    in.push_back(m);
                };
                // Modifier, press and release, and the modifier's release in one go.
                if (c.clicks[i].vkModifier != 0)
                    key(c.clicks[i].vkModifier, 0);
                button(MOUSEEVENTF_LEFTDOWN);
                button(MOUSEEVENTF_LEFTUP);
                if (c.clicks[i].vkModifier != 0)
                    key(c.clicks[i].vkModifier, KEYEVENTF_KEYUP);
                if (::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) != (UINT)in.size()
                    || !CellInputWaitFor([&] { return grid.m_nPresses > nPresses; }))
                    return false;
            }
            return true;
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        CExtGridDataSortOrder order;
        ASSERT_TRUE(grid.GetSortOrder(false, order)) << c.szWhat;
        std::vector<std::pair<LONG, bool>> rules;
        for (INT i = 0; i < order.GetCount(); ++i)
            rules.emplace_back(order.GetAt(i).m_nRowColNo, order.GetAt(i).m_bAscending);
        EXPECT_EQ(c.rules, rules) << c.szWhat;
        if (!c.column1.empty())
            for (LONG nRow = 0; nRow < 6; ++nRow)
            {
                CString strText;
                grid.GetCell(1, nRow, 0, 0)->TextGet(strText);
                EXPECT_EQ(c.column1[(size_t)nRow], std::string(strText)) << c.szWhat << ", row " << nRow;
            }
        // The sort marks: 0x100000 on a sorted column's header, 0x200000 too when descending.
        for (LONG nCol = 0; nCol < 4; ++nCol)
        {
            DWORD dwMarks = 0;
            for (const auto& rule : c.rules)
                if (rule.first == nCol)
                    dwMarks = rule.second ? 0x100000 : 0x300000;
            EXPECT_EQ(dwMarks, grid.GetCell(nCol, 0, 0, -1)->GetStyle() & 0x300000) << c.szWhat << ", column " << nCol;
        }
    }
}

// The popup's smallest list: as wide as the cell less the popup's borders (the look's 5 and 11),
// but never below the 150 x 100 the cell asks for; the height stays the cell's answer.
TEST(GridCellInput, TheListsSmallestSizeTable)
{
    struct Case
    {
        const char* szWhat;
        INT nColumnWidth;
        SIZE sizeExpected;
    };
    const Case cases[] = {
        {"a narrow cell: the cell's answer", 90, {150, 100}},
        {"a cell just wide enough", 166, {150, 100}},
        {"a wide cell: its width less the borders", 300, {300 - 5 - 11, 100}},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(g_PaintManagerHolder.InstallPaintManager(new CellInputBordersLook)) << c.szWhat;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        f.grid.DefaultColumnWidthSet(c.nColumnWidth, false);
        f.grid.UpdateWindow();
        ASSERT_NE(nullptr, f.Cell(0, 2, "", 0x2000000)) << c.szWhat;
        f.Focus(0, 2);
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(0, 2, 0, 0, rcWhole, rcCell)) << c.szWhat;
        ASSERT_EQ(c.nColumnWidth, rcCell.right - rcCell.left) << c.szWhat;
        CellInputGrid& grid = f.grid;
        ASSERT_TRUE(CellInputRun([&] {
            return CellInputSendKeys(CellInputChord(VK_F4))
                   && CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); })
                   && CellInputSendKeys(CellInputChord(VK_ESCAPE))
                   && CellInputWaitFor([&] { return CellInputTextCell::s_nTracksEnded > 0; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.sizeExpected.cx, CellInputTextCell::s_sizeHostMin.cx) << c.szWhat;
        EXPECT_EQ(c.sizeExpected.cy, CellInputTextCell::s_sizeHostMin.cy) << c.szWhat;
    }
}

// A spin button held down: pressed at once, stepping on each of the grid's repeats while the
// pointer stays on it and staying pressed through every step, the release on it one step more;
// a pointer that leaves releases the button and its repeats step no more, and a release away
// from it clicks nothing. A read-only cell, and a cell that allows no step, press nothing.
TEST(GridCellInput, SpinButtonHeldTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle;
        bool bStepAllowed;
        bool bUpper;     // the upper (increment) half
        bool bLeave;     // the pointer leaves while held and is released away
        bool bTracks;    // the grid tracks the button
        char chStep;     // the step each repeat inside makes
    };
    const Case cases[] = {
        {"spin up held, released on it", 0x400000, true, true, false, true, '+'},
        {"spin down held, released on it", 0x400000, true, false, false, true, '-'},
        {"spin up held, the pointer leaves", 0x400000, true, true, true, true, '+'},
        {"a cell that allows no step", 0x400000, false, true, false, true, '+'},
        {"a read-only cell", 0x20400000, true, true, false, false, '+'},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputTextCell* pCell = f.Cell(1, 1, "7", c.dwStyle);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        CellInputTextCell::s_bStepAllowed = c.bStepAllowed;
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell)) << c.szWhat;
        // The spin buttons take the right end of the cell, split at its middle.
        POINT ptButton = {rcCell.right - 4, c.bUpper ? rcCell.top + 3 : rcCell.bottom - 4};
        POINT ptAway = {rcCell.left - 40, ptButton.y};
        f.grid.ClientToScreen(&ptButton);
        f.grid.ClientToScreen(&ptAway);
        const DWORD dwPressed = c.bUpper ? 0x800000 : 0x1000000;
        CellInputGrid& grid = f.grid;
        std::atomic<DWORD> dwStyleHeld{0};
        std::atomic<int> nRepeatsInside{0};
        ASSERT_TRUE(CellInputRun([&] {
            if (!telvtest::MoveMouse(ptButton) || !CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                || !CellInputWaitFor([&] { return grid.m_nPresses > 0; }))
                return false;
            if (!c.bTracks || !c.bStepAllowed)
            {
                // Nothing to hold: the press was taken, the release ends it.
                if (c.bTracks && !CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; }))
                    return false;
                return CellInputMouseButton(MOUSEEVENTF_LEFTUP)
                       && CellInputWaitFor([&] { return grid.m_nReleases > 0; });
            }
            if (!CellInputWaitFor([&] { return CellInputTextCell::s_nRepeats >= 3; }))
                return false;
            dwStyleHeld = pCell->GetStyle();
            if (c.bLeave)
            {
                if (!telvtest::MoveMouse(ptAway)
                    || !CellInputWaitFor([&] { return (pCell->GetStyle() & dwPressed) == 0; }))
                    return false;
                const int nRepeats = CellInputTextCell::s_nRepeats;
                if (!CellInputWaitFor([&] { return CellInputTextCell::s_nRepeats >= nRepeats + 2; }))
                    return false;
            }
            return CellInputMouseButton(MOUSEEVENTF_LEFTUP)
                   && CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        const std::string strInside = CellInputTextCell::s_strRepeatsInside;
        EXPECT_EQ(c.bTracks ? 1 : 0, grid.m_nButtonTracks.load()) << c.szWhat;
        if (!c.bTracks || !c.bStepAllowed)
        {
            EXPECT_EQ("", strInside) << c.szWhat;
            EXPECT_EQ("", CellInputTextCell::s_strSteps) << c.szWhat;
            EXPECT_TRUE(grid.m_changedByUser.empty()) << c.szWhat;
            EXPECT_EQ(0u, pCell->GetStyle() & 0x1800000) << c.szWhat;
            continue;
        }
        EXPECT_NE(0u, dwStyleHeld.load() & dwPressed) << c.szWhat;
        // Each repeat inside steps once with the button pressed; the release on the button is
        // the click's step, the button still pressed.
        const size_t nInside = (size_t)std::count(strInside.begin(), strInside.end(), '1');
        std::string strExpected;
        for (size_t i = 0; i < nInside + (c.bLeave ? 0 : 1); ++i)
            strExpected += std::string(1, c.chStep) + "p";
        EXPECT_EQ(strExpected, CellInputTextCell::s_strSteps) << c.szWhat << ", repeats " << strInside;
        // Every step, repeated or clicked, is reported as the user's change of the cell.
        EXPECT_EQ(std::vector<std::string>(strExpected.size() / 2, "1,1"), grid.m_changedByUser) << c.szWhat;
        EXPECT_GE(nInside, 3u) << c.szWhat;
        if (c.bLeave)
            EXPECT_EQ("00", strInside.substr(strInside.size() - 2)) << c.szWhat;
        else
            EXPECT_EQ(std::string::npos, strInside.find('0')) << c.szWhat;
        EXPECT_EQ(0u, pCell->GetStyle() & 0x1800000) << c.szWhat << ": released at the end";
    }
}

// A spin button held with the left button: a key, a press of another button or the application
// losing activation ends the hold at once, the button still down; the key is not eaten, the grid
// hears it afterwards. A wheel turn changes nothing: the repeats go on.
TEST(GridCellInput, WhatEndsAHeldButtonTable)
{
    struct Case
    {
        const char* szWhat;
        std::function<bool(CellInputGrid&)> act;
        UINT nKeyHeard; // a key the grid must hear after the hold (0: none)
        DWORD dwButtonUp; // the other button's release after the hold (0: none)
    };
    const Case cases[] = {
        {"F5 pressed", [](CellInputGrid&) { return CellInputSendKeys(CellInputChord(VK_F5)); }, VK_F5, 0},
        {"the right button pressed",
         [](CellInputGrid&) { return CellInputMouseButton(MOUSEEVENTF_RIGHTDOWN); }, 0, MOUSEEVENTF_RIGHTUP},
        {"the application deactivated",
         [](CellInputGrid& grid) {
             ::SendMessageA(grid.GetSafeHwnd(), WM_ACTIVATEAPP, FALSE, 0);
             return true;
         },
         0, 0},
        {"cancel mode posted",
         [](CellInputGrid& grid) { return ::PostMessageA(grid.GetSafeHwnd(), WM_CANCELMODE, 0, 0) != FALSE; }, 0,
         0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputTextCell* pCell = f.Cell(1, 1, "7", 0x400000);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        CellInputTextCell::s_bStepAllowed = true;
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(f.grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell)) << c.szWhat;
        POINT ptButton = {rcCell.right - 4, rcCell.top + 3};
        f.grid.ClientToScreen(&ptButton);
        CellInputGrid& grid = f.grid;
        std::atomic<DWORD> dwStyleAfter{0xFFFFFFFF};
        ASSERT_TRUE(CellInputRun([&] {
            if (!telvtest::MoveMouse(ptButton) || !CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                || !CellInputWaitFor([&] { return CellInputTextCell::s_nRepeats >= 2; }))
                return false;
            // The hold is over once the grid's track call has come back, the left button down.
            if (!c.act(grid) || !CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; }))
                return false;
            dwStyleAfter = pCell->GetStyle();
            if (c.dwButtonUp != 0 && !CellInputMouseButton(c.dwButtonUp))
                return false;
            if (!CellInputMouseButton(MOUSEEVENTF_LEFTUP))
                return false;
            return c.nKeyHeard == 0 || CellInputWaitFor([&] { return grid.HandledDown(c.nKeyHeard) != -1; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(0u, dwStyleAfter.load() & 0x800000) << c.szWhat << ": the button no longer looks pressed";
        // No click: a step for each repeat while held and none more.
        const std::string strInside = CellInputTextCell::s_strRepeatsInside;
        EXPECT_EQ((size_t)std::count(strInside.begin(), strInside.end(), '1') * 2, CellInputTextCell::s_strSteps.size())
            << c.szWhat << ", steps " << CellInputTextCell::s_strSteps;
    }
}

// The wheel turned while a spin button is held is dropped: the hold goes on repeating and the
// release on the button is its click.
TEST(GridCellInput, TheWheelDoesNotEndAHeldButton)
{
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    CellInputTextCell* pCell = f.Cell(1, 1, "7", 0x400000);
    ASSERT_NE(nullptr, pCell);
    CellInputTextCell::s_bStepAllowed = true;
    RECT rcWhole = {}, rcCell = {};
    ASSERT_TRUE(f.grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell));
    POINT ptButton = {rcCell.right - 4, rcCell.top + 3};
    f.grid.ClientToScreen(&ptButton);
    CellInputGrid& grid = f.grid;
    std::atomic<int> nTracksAfterWheel{-1};
    ASSERT_TRUE(CellInputRun([&] {
        if (!telvtest::MoveMouse(ptButton) || !CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
            || !CellInputWaitFor([&] { return CellInputTextCell::s_nRepeats >= 2; }))
            return false;
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        in.mi.mouseData = (DWORD)-WHEEL_DELTA;
        if (::SendInput(1, &in, sizeof(INPUT)) != 1)
            return false;
        // Repeats after the wheel: the hold still runs.
        const int nRepeats = CellInputTextCell::s_nRepeats;
        if (!CellInputWaitFor([&] { return CellInputTextCell::s_nRepeats >= nRepeats + 3; }))
            return false;
        nTracksAfterWheel = grid.m_nButtonTracks.load();
        return CellInputMouseButton(MOUSEEVENTF_LEFTUP) && CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; });
    }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    EXPECT_EQ(0, nTracksAfterWheel.load());
    // A step for each repeat and one for the click; the wheel stepped nothing.
    const std::string strInside = CellInputTextCell::s_strRepeatsInside;
    const size_t nInside = (size_t)std::count(strInside.begin(), strInside.end(), '1');
    std::string strExpected;
    for (size_t i = 0; i < nInside + 1; ++i)
        strExpected += "+p";
    EXPECT_EQ(strExpected, CellInputTextCell::s_strSteps) << "repeats " << strInside;
}

// A click on a cell's check mark: a checked radio and an indeterminate box become clear, a clear
// box checked; the grid hears the changed mark. With whole-column selection the focus and the
// selection move to the cell's column first; Ctrl or Shift leave the mark alone.
TEST(GridCellInput, CheckMarkClicksTable)
{
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle;
        DWORD dwSelectionMode;
        WORD vkModifier;
        DWORD dwStyleAfter;
        std::vector<std::string> notes;
        RECT rcSelection; // (-1, ...): not looked at
    };
    const RECT none = {-1, -1, -1, -1};
    const Case cases[] = {
        {"checked radio", 0xA0000, 0, 0, 0x20000, {"check 0"}, none},
        {"indeterminate box", 0xB0000, 0, 0, 0x10000, {"check 0"}, none},
        {"clear box", 0x10000, 0, 0, 0x90000, {"check 1"}, none},
        {"whole-column selection", 0x10000, 0x3000, 0, 0x90000, {"check 1"}, {2, 0, 2, 5}},
        {"with Ctrl", 0x90000, 0, VK_CONTROL, 0x90000, {}, none},
        {"with Shift", 0x90000, 0, VK_SHIFT, 0x90000, {}, none},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        grid.ModifyScrollItemStyle(c.dwSelectionMode, 0x3000, false);
        CellInputTextCell* pCell = f.Cell(2, 3, "", c.dwStyle);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        f.Focus(0, 0);
        grid.UpdateWindow();
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(grid.CellRectGet(2, 3, 0, 0, rcWhole, rcCell)) << c.szWhat;
        // The 13 x 13 mark: two pixels into the cell's content, centred vertically.
        POINT ptMark = {rcCell.left + 2 + 6, (rcCell.top + rcCell.bottom) / 2};
        grid.ClientToScreen(&ptMark);
        ASSERT_TRUE(CellInputRun([&] {
            if (!telvtest::MoveMouse(ptMark))
                return false;
            std::vector<INPUT> in;
            auto key = [&](WORD vk, bool bUp) {
                INPUT i = {};
                i.type = INPUT_KEYBOARD;
                i.ki.wVk = vk;
                i.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
                in.push_back(i);
            };
            auto button = [&](DWORD dwFlag) {
                INPUT i = {};
                i.type = INPUT_MOUSE;
                i.mi.dwFlags = dwFlag;
                in.push_back(i);
            };
            if (c.vkModifier != 0)
                key(c.vkModifier, false);
            button(MOUSEEVENTF_LEFTDOWN);
            button(MOUSEEVENTF_LEFTUP);
            if (c.vkModifier != 0)
                key(c.vkModifier, true);
            return ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) == (UINT)in.size()
                   && CellInputWaitFor([&] { return grid.m_nReleases > 0; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.dwStyleAfter, pCell->GetStyle() & 0xB0000) << c.szWhat;
        EXPECT_EQ(c.notes, grid.m_notes) << c.szWhat;
        EXPECT_EQ(c.notes.empty() ? std::vector<std::string>{} : std::vector<std::string>{"2,3"},
                  grid.m_changedByUser)
            << c.szWhat;
        if (c.rcSelection.left >= 0)
        {
            EXPECT_EQ(2, grid.m_ptFocusAtCheck.x) << c.szWhat;
            EXPECT_EQ(3, grid.m_ptFocusAtCheck.y) << c.szWhat;
            EXPECT_TRUE(::EqualRect(&c.rcSelection, &grid.m_rcSelectionAtCheck))
                << c.szWhat << ": " << grid.m_rcSelectionAtCheck.left << "," << grid.m_rcSelectionAtCheck.top << ","
                << grid.m_rcSelectionAtCheck.right << "," << grid.m_rcSelectionAtCheck.bottom;
        }
    }
}

// The items' texts on the screen: an item's own text colour while it is not selected, the grey
// text colour of a disabled item, the highlight text colour of the selected item (its own colour
// then unused), the button text colour otherwise.
TEST(GridCellInput, TheListsItemTextColoursOnTheScreen)
{
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    const COLORREF clrRed = RGB(220, 0, 0), clrBlue = RGB(0, 0, 230);
    f.grid.m_items = {"Rot", "Gruen", "Blau", "Gelb"};
    f.grid.m_itemText = {clrRed, COLORREF(-1), COLORREF(-1), clrBlue};
    f.grid.m_itemsDisabled = {1};
    ASSERT_NE(nullptr, f.Cell(1, 3, "Rot", 0x2000000));
    f.Focus(1, 3);
    CellInputGrid& grid = f.grid;
    struct Probe
    {
        const char* szWhat;
        COLORREF clrText;
    };
    const Probe probes[] = {
        {"item 0 in its own colour", clrRed},
        {"item 1, disabled, in the grey text colour", ::GetSysColor(COLOR_GRAYTEXT)},
        {"item 2 in the button text colour", ::GetSysColor(COLOR_BTNTEXT)},
        {"item 3, selected, in the highlight text colour, not its own", ::GetSysColor(COLOR_HIGHLIGHTTEXT)},
    };
    // Per item: the pixels of its expected text colour, and of the other probes' colours (but
    // for the backgrounds: the highlight text colour may be the window colour).
    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW), clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    std::vector<int> nExpected(4, 0), nOthers(4, 0);
    std::vector<COLORREF> shot;
    RECT rcShot = {};
    ASSERT_TRUE(CellInputRun([&] {
        if (!telvtest::MoveMouse(POINT{5, 5}) || !CellInputSendKeys(CellInputChord(VK_F4))
            || !CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); })
            || !CellInputSendKeys(CellInputChord(VK_END)))
            return false;
        const HWND hList = grid.m_hList;
        if (!CellInputWaitFor([&] {
                DWORD_PTR n = 0;
                return ::SendMessageTimeoutA(hList, LB_GETCURSEL, 0, 0, SMTO_NORMAL, 2000, &n) && n == 3;
            }))
            return false;
        ::GetWindowRect(hList, &rcShot);
        RECT rcItems[4];
        for (int i = 0; i < 4; ++i)
        {
            DWORD_PTR n = 0;
            ::SendMessageTimeoutA(hList, LB_GETITEMRECT, (WPARAM)i, (LPARAM)&rcItems[i], SMTO_NORMAL, 2000, &n);
            ::MapWindowPoints(hList, nullptr, reinterpret_cast<POINT*>(&rcItems[i]), 2);
        }
        const int cx = rcShot.right - rcShot.left;
        CellInputWaitFor([&] {
            shot = telvtest::CaptureScreenPixels(nullptr, rcShot);
            if (shot.size() != (size_t)cx * (size_t)(rcShot.bottom - rcShot.top))
                return false;
            bool bAll = true;
            for (int i = 0; i < 4; ++i)
            {
                nExpected[i] = nOthers[i] = 0;
                for (int y = rcItems[i].top; y < rcItems[i].bottom; ++y)
                    for (int x = rcItems[i].left; x < rcItems[i].right; ++x)
                    {
                        const COLORREF clr = shot[(size_t)(y - rcShot.top) * (size_t)cx + (size_t)(x - rcShot.left)];
                        if (clr == probes[i].clrText)
                            ++nExpected[i];
                        else if (clr != clrWindow && clr != clrHighlight)
                            for (int j = 0; j < 4; ++j)
                                nOthers[i] += clr == probes[j].clrText;
                    }
                bAll = bAll && nExpected[i] > 10 && nOthers[i] == 0;
            }
            return bAll;
        });
        return CellInputSendKeys(CellInputChord(VK_ESCAPE))
               && CellInputWaitFor([&] { return CellInputTextCell::s_nTracksEnded > 0; });
    }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    telvtest::WriteBmpFile(shot, rcShot.right - rcShot.left, rcShot.bottom - rcShot.top,
                           telvtest::BesideTestProgram("gridcells-popup-list-texts.bmp"));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_GT(nExpected[i], 10) << probes[i].szWhat;
        EXPECT_EQ(0, nOthers[i]) << probes[i].szWhat << ": other probes' colours";
    }
}

namespace
{
// The screen points of a cell's spin-up half and of its ellipsis (both at the right end of the
// cell), and a point on the host beside the grid.
POINT CellInputButtonPoint(CellInputFixture& f, LONG nColNo, LONG nRowNo, bool bSpinUp)
{
    RECT rcWhole = {}, rcCell = {};
    f.grid.CellRectGet(nColNo, nRowNo, 0, 0, rcWhole, rcCell);
    POINT pt = {rcCell.right - 4, bSpinUp ? rcCell.top + 3 : (rcCell.top + rcCell.bottom) / 2};
    f.grid.ClientToScreen(&pt);
    return pt;
}
POINT CellInputBesideTheGrid(CellInputFixture& f)
{
    POINT pt = {440, 280};
    f.host.ClientToScreen(&pt);
    return pt;
}
// The cycle starts empty once the test's cells are made (making one destroys a first copy).
void CellInputCycleStart()
{
    CellInputTextCell::s_cycle.clear();
    CellInputTextCell::s_nDestroyed = 0;
}
size_t CellInputCountInCycle(const std::string& strEnd)
{
    size_t n = 0;
    for (const std::string& e : CellInputTextCell::s_cycle)
        n += e.size() >= strEnd.size() && e.compare(0, 7, "repeat ") == 0
             && e.compare(e.size() - strEnd.size(), strEnd.size(), strEnd) == 0;
    return n;
}
} // namespace

// The pointer rests on a cell of a grid whose data cells expand after a delay: once the delay is
// over the grid asks the cell, which shows its cut text whole in the content-expand pop-up over
// the text (in the grid's font, placed by the cell's alignment, centred vertically), grown by 2
// and by the grid's shadow width of 3 to the right and below. The pop-up asks the grid for its
// content and the cell paints it over the pop-up less that strip: a frame in the dark shadow
// colour around the tip colour and the text. A click on the pop-up reaches the grid and hides the
// pop-up, as the pointer leaving it does. A text that shows whole shows nothing, and nothing waits
// any more.
TEST(GridCellInput, TheContentExpandsWhenThePointerRestsTable)
{
    enum After
    {
        STAY,
        CLICK,
        LEAVE
    };
    struct Case
    {
        const char* szWhat;
        const char* szText;
        DWORD dwStyle;
        int nAlign; // -1 nothing shown, 0 left, 1 centre
        After after;
    };
    const char* const szLong = "A text far too long for the cell it stands in";
    const Case cases[] = {
        {"a cut text", szLong, 0, 0, STAY},
        {"a cut text, centred, clicked", szLong, 0x3, 1, CLICK},
        {"a cut text, the pointer leaves", szLong, 0, 0, LEAVE},
        {"a text that shows whole", "ab", 0, -1, STAY},
    };
    LOGFONTA lf = {};
    lf.lfHeight = -15;
    std::strcpy(lf.lfFaceName, "Tahoma");
    const HFONT hGridFont = ::CreateFontIndirectA(&lf);
    ASSERT_NE(nullptr, hGridFont);
    const INT nShadow = 3;
    int nCase = 0;
    for (const Case& c : cases)
    {
        ++nCase;
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        grid.SendMessage(WM_SETFONT, (WPARAM)hGridFont, FALSE);
        grid.ModifyScrollItemStyleEx(0x2000000, 0, false);
        CellInputTextCell* pCell = f.Cell(1, 1, c.szText, c.dwStyle);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell)) << c.szWhat;
        POINT ptOn = {(rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2};
        grid.ClientToScreen(&ptOn);
        // The pointer comes to the cell from another cell of the grid, once the grid has taken
        // the move there in (a move the display still held could otherwise come after the
        // pop-up's showing and take the pointer back).
        ASSERT_TRUE(grid.CellRectGet(3, 4, 0, 0, rcWhole, rcCell)) << c.szWhat;
        POINT ptBefore = {(rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2};
        grid.ClientToScreen(&ptBefore);
        ASSERT_TRUE(grid.CellRectGet(1, 1, 0, 0, rcWhole, rcCell)) << c.szWhat;
        const POINT ptOff = CellInputBesideTheGrid(f);
        RECT rcShown = {};
        std::vector<COLORREF> shot;
        const COLORREF clrFrame = grid.GetColor(COLOR_3DDKSHADOW), clrBack = grid.GetColor(COLOR_INFOBK);
        ASSERT_TRUE(CellInputRun([&] {
            // The pointer comes to the cell; a pop-up that a late move took the pointer from
            // before the screen showed it is waited for once more.
            bool bShown = false;
            for (int nTry = 0; nTry < 4 && !bShown; ++nTry)
            {
                const int nDelays = grid.m_nExpandDelays, nAsked = grid.m_nExpandAsked;
                const int nPaints = CellInputTextCell::s_nExpandPaints;
                if (!telvtest::MoveMouse(ptOff) || !telvtest::MoveMouse(ptBefore)
                    || !CellInputWaitFor([&] { return grid.m_nExpandDelays > nDelays; })
                    || !telvtest::MoveMouse(ptOn))
                    return false;
                // On a loaded machine the delay can run out on the cell before (that cell is
                // asked) while the move on is still under way: once more from beside the grid.
                if (!CellInputWaitFor([&] {
                        return grid.m_nExpandAsked > nAsked && grid.m_nExpandAskedColNo == 1
                               && grid.m_nExpandAskedRowNo == 1;
                    }))
                    continue;
                if (c.nAlign < 0)
                    return true;
                if (!CellInputWaitFor([&] { return CellInputTextCell::s_nExpandPaints > nPaints; }))
                    return false;
                // The painting has ended once the grid's thread reads its messages again.
                const HWND hExpand = grid.ExpandWndGet();
                DWORD_PTR dwResult = 0;
                if (hExpand == nullptr
                    || ::SendMessageTimeoutA(hExpand, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &dwResult) == 0
                    || !::GetWindowRect(hExpand, &rcShown))
                    continue;
                // The screen shows the painting once the display has drawn it: the frame's
                // corner and the background inside it.
                const size_t cxShown = (size_t)(rcShown.right - rcShown.left);
                CellInputWaitFor([&] {
                    shot = telvtest::CaptureScreenPixels(nullptr, rcShown);
                    return shot.size() > cxShown + 1 && shot[0] == clrFrame && shot[cxShown + 1] == clrBack;
                }, 5000);
                bShown = grid.ExpandWndGet() != nullptr;
            }
            if (!bShown)
                return false;
            switch (c.after)
            {
            case CLICK:
                return CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                       && CellInputWaitFor([&] { return grid.m_nPresses > 0 && grid.ExpandWndGet() == nullptr; })
                       && CellInputMouseButton(MOUSEEVENTF_LEFTUP)
                       && CellInputWaitFor([&] { return grid.m_nReleases > 0; });
            case LEAVE:
                return telvtest::MoveMouse(ptOff) && CellInputWaitFor([&] { return grid.ExpandWndGet() == nullptr; });
            default:
                return true;
            }
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone << ", pop-up "
                                << (grid.ExpandWndGet() != nullptr) << ", presses " << grid.m_nPresses
                                << ", shown " << grid.m_nExpandShown << ", asked " << grid.m_nExpandAsked;
        if (c.nAlign < 0)
        {
            EXPECT_EQ(0, grid.m_nExpandShown.load()) << c.szWhat;
            EXPECT_EQ(nullptr, grid.ExpandWndGet()) << c.szWhat;
            EXPECT_EQ(0, CellInputTextCell::s_nExpandPaints.load()) << c.szWhat;
            EXPECT_TRUE(grid.TipPendingGet().IsEmpty()) << c.szWhat;
            continue;
        }
        EXPECT_GE(grid.m_nExpandShown.load(), 1) << c.szWhat;
        const RECT rcExpected = CellInputExpandRect(grid, hGridFont, c.szText, rcCell, c.nAlign, nShadow);
        EXPECT_EQ(rcExpected.left, rcShown.left) << c.szWhat;
        EXPECT_EQ(rcExpected.top, rcShown.top) << c.szWhat;
        EXPECT_EQ(rcExpected.right, rcShown.right) << c.szWhat;
        EXPECT_EQ(rcExpected.bottom, rcShown.bottom) << c.szWhat;
        // The cell painted the hovered cell's content over the pop-up less the shadow strip.
        const int cx = rcShown.right - rcShown.left, cy = rcShown.bottom - rcShown.top;
        EXPECT_EQ(1, CellInputTextCell::s_ptExpandPainted.x) << c.szWhat;
        EXPECT_EQ(1, CellInputTextCell::s_ptExpandPainted.y) << c.szWhat;
        const RECT rcPainted = CellInputTextCell::s_rcExpandPainted;
        const RECT rcPaintExpected = {0, 0, cx - nShadow, cy - nShadow};
        EXPECT_TRUE(::EqualRect(&rcPaintExpected, &rcPainted))
            << c.szWhat << ": " << rcPainted.left << "," << rcPainted.top << "," << rcPainted.right << ","
            << rcPainted.bottom;
        EXPECT_EQ(nShadow, CellInputTextCell::s_nExpandShadow) << c.szWhat;
        EXPECT_GE(grid.m_nExpandPainted.load(), 1) << c.szWhat;
        // As the screen shows it.
        ASSERT_EQ((size_t)cx * (size_t)cy, shot.size()) << c.szWhat;
        telvtest::WriteBmpFile(shot, cx, cy,
                               telvtest::BesideTestProgram(("gridcells-expanded-" + std::to_string(nCase) + ".bmp").c_str()));
        auto at = [&](int px, int py) { return shot[(size_t)py * (size_t)cx + (size_t)px]; };
        EXPECT_EQ(clrFrame, at(0, 0)) << c.szWhat;
        EXPECT_EQ(clrFrame, at(cx - nShadow - 1, cy / 2)) << c.szWhat;
        EXPECT_EQ(clrFrame, at(cx / 2, cy - nShadow - 1)) << c.szWhat;
        EXPECT_EQ(clrBack, at(1, 1)) << c.szWhat;
        EXPECT_EQ(clrBack, at(cx - nShadow - 2, cy - nShadow - 2)) << c.szWhat;
        int nText = 0;
        for (int py = 2; py < cy - nShadow - 2; ++py)
            for (int px = 2; px < cx - nShadow - 2; ++px)
                nText += at(px, py) != clrBack ? 1 : 0;
        EXPECT_GT(nText, 100) << c.szWhat << ": the text";
        if (c.after == STAY)
            EXPECT_NE(nullptr, grid.ExpandWndGet()) << c.szWhat;
        else
        {
            EXPECT_EQ(nullptr, grid.ExpandWndGet()) << c.szWhat;
            EXPECT_TRUE(grid.TipPendingGet().IsEmpty()) << c.szWhat;
        }
        if (c.after == CLICK)
            EXPECT_GE(grid.m_nPresses.load(), 1) << c.szWhat;
    }
    ::DeleteObject(hGridFont);
}

// The content-expand pop-up asks the grid for its content with a DC and the item's rectangle: a
// pressed header cell is painted there (the grid's paint hook, filling the rectangle it is given,
// hears that cell) and the answer is 1;
// with nothing pressed, and a cell waiting while no pop-up is shown, the grid paints nothing and
// answers 0.
TEST(GridCellInput, TheExpandedContentRequestTable)
{
    struct Case
    {
        const char* szWhat;
        bool bPressedHeader, bWaiting;
        LRESULT lExpected;
    };
    const Case cases[] = {
        {"nothing pressed, nothing waits", false, false, 0},
        {"a cell waits, no pop-up shown", false, true, 0},
        {"a header cell pressed", true, true, 1},
    };
    const COLORREF clrPaper = RGB(255, 255, 255), clrHeader = RGB(0, 160, 80);
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        grid.OuterRowHeightSet(true, 0, 22);
        grid.OuterRowCountTopSet(1, true);
        auto* pHeader =
            dynamic_cast<CellInputTextCell*>(grid.GetCell(1, 0, 0, -1, RUNTIME_CLASS(CellInputTextCell)));
        ASSERT_NE(nullptr, pHeader) << c.szWhat;
        pHeader->TextSet("K", false);
        ASSERT_NE(nullptr, f.Cell(1, 1, "A text far too long for the cell it stands in", 0)) << c.szWhat;
        CExtGridHitTestRecord htHeader;
        ASSERT_TRUE(grid.CellRectGet(1, 0, 0, -1, htHeader.m_rcWhole, htHeader.m_rcCell)) << c.szWhat;
        htHeader.m_nColNo = htHeader.m_nVisibleColNo = 1;
        htHeader.m_nRowNo = htHeader.m_nVisibleRowNo = 0;
        htHeader.m_dwAreaFlags = CExtGridHitTestRecord::OUTER | CExtGridHitTestRecord::OUTER_TOP;
        CExtGridHitTestRecord htWaiting;
        ASSERT_TRUE(grid.CellRectGet(1, 1, 0, 0, htWaiting.m_rcWhole, htWaiting.m_rcCell)) << c.szWhat;
        htWaiting.m_nColNo = htWaiting.m_nVisibleColNo = 1;
        htWaiting.m_nRowNo = htWaiting.m_nVisibleRowNo = 1;
        htWaiting.m_dwAreaFlags = CExtGridHitTestRecord::INNER | 0x20000;
        if (c.bPressedHeader)
            grid.PressedOuterSet(htHeader);
        if (c.bWaiting)
            grid.TipPendingSet(htWaiting);
        CellCanvas paper(120, 40);
        CExtContentExpandWnd::PAINT_ITEM_CONTENT_DATA data = {&paper.dc(), {10, 10, 100, 30}};
        std::vector<std::string> painted;
        grid.m_fnPaintCell = [&](CDC& dcPaint, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                 const RECT& rcCell) {
            painted.push_back(std::to_string(nColNo) + "," + std::to_string(nRowNo) + "," + std::to_string(nColType)
                              + "," + std::to_string(nRowType) + " at " + std::to_string(rcCell.left) + ","
                              + std::to_string(rcCell.top) + "," + std::to_string(rcCell.right) + ","
                              + std::to_string(rcCell.bottom));
            dcPaint.FillSolidRect(&rcCell, clrHeader);
            return true;
        };
        const LRESULT lAnswer = grid.SendMessage(CExtContentExpandWnd::g_nMsgPaintItemContent, (WPARAM)&data, 0);
        grid.m_fnPaintCell = nullptr;
        grid.PressedOuterSet(CExtGridHitTestRecord());
        EXPECT_EQ(c.lExpected, lAnswer) << c.szWhat;
        EXPECT_EQ(c.bPressedHeader ? std::vector<std::string>{"1,0,0,-1 at 10,10,100,30"} : std::vector<std::string>{},
                  painted)
            << c.szWhat;
        EXPECT_EQ(0, CellInputTextCell::s_nExpandPaints.load()) << c.szWhat << ": the waiting cell painted";
        const COLORREF clrInside = paper.At(14, 14);
        EXPECT_EQ(c.bPressedHeader ? clrHeader : clrPaper, clrInside) << c.szWhat;
        EXPECT_EQ(clrPaper, paper.At(5, 5)) << c.szWhat << ": outside the item";
    }
}

// A held button with real input, in the order the cycle runs: the button goes down, each repeat
// is offered to the grid first and then steps the cell (unless the grid took it, or the pointer
// is off the button), a pointer that leaves releases the button, a release on the button
// releases it first when it does not stay pressed, then clicks (the grid's click hook first),
// and the button is released at the end. The grid's own answer about the button decides: a
// disabled button is not tracked, one that does not stay pressed is released before its click,
// and an ellipsis the grid gives a repeat interval repeats.
TEST(GridCellInput, TheButtonCycleInItsOrderTable)
{
    typedef CellInputGrid::ButtonAnswer Answer;
    struct Case
    {
        const char* szWhat;
        DWORD dwStyle;
        INT nType;
        std::optional<Answer> answer;
        bool bGridTakesRepeats;
        bool bLeave;
    };
    const Case cases[] = {
        {"spin up, the cell steps", 0x400000, 2, std::nullopt, false, false},
        {"spin up, the grid takes the repeats", 0x400000, 2, std::nullopt, true, false},
        {"spin up, the pointer leaves", 0x400000, 2, std::nullopt, false, true},
        {"the grid: it does not stay pressed", 0x400000, 2, Answer{true, true, false, 300}, false, false},
        {"the grid: it is disabled", 0x400000, 2, Answer{true, false, true, 300}, false, false},
        {"the grid: the ellipsis repeats", 0x8000000, 0, Answer{true, true, true, 50}, false, false},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        CellInputTextCell* pCell = f.Cell(1, 1, "7", c.dwStyle);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        CellInputCycleStart();
        CellInputTextCell::s_bStepAllowed = true;
        grid.m_buttonAnswer = c.answer;
        grid.m_bHandleRepeats = c.bGridTakesRepeats;
        const bool bTracks = !c.answer || c.answer->bEnabled;
        const bool bStays = !c.answer || c.answer->bStayPressed;
        const DWORD dwPressed = c.nType == 2 ? 0x800000 : 0x10000000;
        const POINT ptButton = CellInputButtonPoint(f, 1, 1, c.nType == 2);
        const POINT ptAway = CellInputBesideTheGrid(f);
        ASSERT_TRUE(CellInputRun([&] {
            if (!telvtest::MoveMouse(ptButton) || !CellInputMouseButton(MOUSEEVENTF_LEFTDOWN))
                return false;
            if (!bTracks)
                return CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; })
                       && CellInputMouseButton(MOUSEEVENTF_LEFTUP)
                       && CellInputWaitFor([&] { return grid.m_nReleases > 0; });
            if (!CellInputWaitFor([&] { return CellInputTextCell::s_nRepeats >= 3; }))
                return false;
            if (c.bLeave)
            {
                if (!telvtest::MoveMouse(ptAway)
                    || !CellInputWaitFor([&] { return (pCell->GetStyle() & dwPressed) == 0; }))
                    return false;
                const int nRepeats = CellInputTextCell::s_nRepeats;
                if (!CellInputWaitFor([&] { return CellInputTextCell::s_nRepeats >= nRepeats + 2; }))
                    return false;
            }
            return CellInputMouseButton(MOUSEEVENTF_LEFTUP) && CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        std::string strCycle;
        for (const std::string& e : CellInputTextCell::s_cycle)
            strCycle += e + "; ";
        if (!bTracks)
        {
            EXPECT_TRUE(CellInputTextCell::s_cycle.empty()) << c.szWhat << ": " << strCycle;
            continue;
        }
        // The cycle as it must have run, with as many repeats on and off the button as came.
        const size_t nIn = CellInputCountInCycle(" in"), nOut = CellInputCountInCycle(" out");
        const std::string strType = std::to_string(c.nType);
        const bool bSpin = c.nType == 2;
        std::vector<std::string> expected = {"down " + strType};
        for (size_t i = 0; i < nIn; ++i)
        {
            expected.push_back("repeat " + std::to_string(i) + " in");
            expected.push_back("hook " + std::to_string(i) + " in");
            if (bSpin && !c.bGridTakesRepeats)
            {
                expected.push_back("+p");
                expected.push_back("changed");
            }
        }
        if (c.bLeave)
        {
            expected.push_back("up " + strType);
            for (size_t i = nIn; i < nIn + nOut; ++i)
            {
                expected.push_back("repeat " + std::to_string(i) + " out");
                expected.push_back("hook " + std::to_string(i) + " out");
            }
        }
        else
        {
            if (!bStays)
                expected.push_back("up " + strType);
            expected.push_back("click " + strType);
            expected.push_back("grid click " + strType);
            if (bSpin)
            {
                expected.push_back(bStays ? "+p" : "+");
                expected.push_back("changed");
            }
        }
        expected.push_back("up " + strType);
        EXPECT_EQ(expected, CellInputTextCell::s_cycle) << c.szWhat << ": " << strCycle;
        EXPECT_GE(nIn, 3u) << c.szWhat;
        EXPECT_EQ(c.bLeave ? 2u : 0u, std::min<size_t>(nOut, 2)) << c.szWhat;
        EXPECT_EQ(0u, pCell->GetStyle() & dwPressed) << c.szWhat << ": released at the end";
    }
}

// A cell button pressed while the grid waits to expand a cell's content (the pointer came to
// the button a moment before): the press ends the waiting, so the button stays held and
// repeating long after the wait would have ended, and the release on it clicks.
TEST(GridCellInput, APressWhileAnExpansionWaitsHoldsTheButton)
{
    // The grid opens away from the pointer (an earlier case may have left it on this button: the
    // grid would start waiting at once, and a wait already running is not started again).
    ASSERT_TRUE(telvtest::MoveMouse(POINT{::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2}));
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    CellInputGrid& grid = f.grid;
    grid.ModifyScrollItemStyleEx(0x2000000, 0, false);
    // The wait is shorter than the four repeats the test waits for (300 ms each).
    grid.m_nExpandDelay = 400;
    CellInputTextCell* pCell = f.Cell(1, 1, "A text far too long for the cell it stands in", 0x400000);
    ASSERT_NE(nullptr, pCell);
    CellInputTextCell::s_bStepAllowed = true;
    const POINT ptButton = CellInputButtonPoint(f, 1, 1, true);
    const POINT ptAway = CellInputBesideTheGrid(f);
    // The press goes into the input queue from the grid's thread as the wait for the pointer on
    // the button starts, so it comes before the wait's timer however long the thread is kept
    // from running (a timer is handled only when no input is queued).
    // A wait started before the pointer went away does not count: the grid, opened under a
    // pointer an earlier case left on this very button, may start one at once.
    std::atomic<bool> bPressed{false}, bArmed{false};
    grid.m_fnOnExpandDelayStarted = [&] {
        POINT pt = {};
        if (bArmed && !bPressed && ::GetCursorPos(&pt) && pt.x == ptButton.x && pt.y == ptButton.y)
            bPressed = CellInputMouseButton(MOUSEEVENTF_LEFTDOWN);
    };
    ASSERT_TRUE(CellInputRun([&] {
        return telvtest::MoveMouse(ptAway) && (bArmed = true) && telvtest::MoveMouse(ptButton)
               && CellInputWaitFor([&] { return bPressed.load(); })
               && CellInputWaitFor([&] { return CellInputTextCell::s_nRepeats >= 4; })
               && CellInputMouseButton(MOUSEEVENTF_LEFTUP) && CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; });
    }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    EXPECT_EQ(std::vector<int>{2}, CellInputTextCell::s_buttonClicks);
    EXPECT_EQ(0, grid.m_nExpandAsked.load());
    EXPECT_EQ(std::string::npos, CellInputTextCell::s_strRepeatsInside.find('0'));
    EXPECT_EQ(nullptr, grid.ExpandWndGet());
}

// A cell replaced while its button is held (a message the tracking hands on puts another cell in
// its place, destroying it): the tracking ends at once and touches the destroyed cell no more (a
// call would still reach the grid's repeat hook); the button's release clicks nothing.
TEST(GridCellInput, ACellReplacedWhileItsButtonIsHeldIsNotTouched)
{
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    CellInputGrid& grid = f.grid;
    ASSERT_NE(nullptr, f.Cell(1, 1, "7", 0x400000));
    CellInputCycleStart();
    CellInputTextCell::s_bStepAllowed = true;
    grid.m_fnOnRepeat = [&](ULONG nRepeatCount) {
        if (nRepeatCount == 1)
            grid.PostMessage(WM_APP + 7);
    };
    grid.m_fnPosted = [&] {
        const CExtGridCellEx other;
        grid.SetCellRange(1, 1, &other, 1, 1, 0, 0, false);
    };
    const POINT ptButton = CellInputButtonPoint(f, 1, 1, true);
    ASSERT_TRUE(CellInputRun([&] {
        return telvtest::MoveMouse(ptButton) && CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
               && CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; })
               && CellInputMouseButton(MOUSEEVENTF_LEFTUP) && CellInputWaitFor([&] { return grid.m_nReleases > 0; });
    }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    const std::vector<std::string> expected = {"down 2",  "repeat 0 in", "hook 0 in", "+p",      "changed",
                                               "repeat 1 in", "hook 1 in", "+p",        "changed", "destroyed"};
    EXPECT_EQ(expected, CellInputTextCell::s_cycle);
    EXPECT_EQ(1, CellInputTextCell::s_nDestroyed.load());
    EXPECT_TRUE(CellInputTextCell::s_buttonClicks.empty());
    EXPECT_EQ(nullptr, dynamic_cast<CellInputTextCell*>(grid.GetCell(1, 1, 0, 0)));
}

namespace
{
bool CellInputWheel(int nDelta)
{
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = (DWORD)nDelta;
    return ::SendInput(1, &in, sizeof(INPUT)) == 1;
}

std::string CellInputWindowText(HWND hWnd)
{
    char sz[64] = {};
    DWORD_PTR n = 0;
    ::SendMessageTimeoutA(hWnd, WM_GETTEXT, sizeof sz, (LPARAM)sz, SMTO_NORMAL, 2000, &n);
    return sz;
}
} // namespace

// The wheel turned over the editor of a colour-part cell (a spin cell of 0 to 255) steps its
// value, one step a notch: away from the user up, towards the user down, never below 0. The
// editor shows the new value and the grid hears of each change as a committed edit; a text typed
// into the editor is taken before the step. Real wheel turns through the message loop.
TEST(GridCellInput, TheWheelStepsASpinCellsEditorTable)
{
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    auto* pCell = dynamic_cast<CExtGridCellUpDownColorPart*>(
        f.grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtGridCellUpDownColorPart)));
    ASSERT_NE(nullptr, pCell);
    pCell->AssignInt32(1);
    f.Focus(1, 1);
    CellInputGrid& grid = f.grid;
    struct Step
    {
        const char* szWhat;
        const char* szTyped; // put into the editor before the turn (null: nothing)
        int nDelta;
        LONG nAfter;
        const char* szEditorAfter;
        size_t nCommitsAfter;
    };
    const Step steps[] = {
        {"a notch away from the user", nullptr, 120, 2, "2", 1},
        {"a notch towards the user", nullptr, -120, 1, "1", 2},
        {"down to 0", nullptr, -120, 0, "0", 3},
        {"at 0: nothing changes", nullptr, -120, 0, "0", 3},
        {"a typed 7 is taken first", "7", 120, 8, "8", 4},
        {"a typed 256 is refused: no step, the text stays", "256", 120, 8, "256", 4},
    };
    // The turns come from the worker while the editor runs; each is looked at once the marker
    // sent behind it has been taken.
    EXPECT_TRUE(CellInputEdit(grid, 1, 1, nullptr, [&](telvtest::EditingScript& run, HWND hEditor) {
        RECT rcEditor = {};
        ::GetWindowRect(hEditor, &rcEditor);
        const POINT ptEditor = {(rcEditor.left + rcEditor.right) / 2, (rcEditor.top + rcEditor.bottom) / 2};
        for (const Step& st : steps)
        {
            SCOPED_TRACE(st.szWhat);
            if (st.szTyped != nullptr)
                run.OnGui([&] { ::SetWindowTextA(hEditor, st.szTyped); });
            if (!telvtest::MoveMouse(ptEditor) || !CellInputWheel(st.nDelta) || !run.Sync())
                return false;
            run.OnGui([&] {
                EXPECT_TRUE(::IsWindow(hEditor));
                EXPECT_EQ(VT_I4, pCell->vt);
                EXPECT_EQ(st.nAfter, pCell->lVal);
                EXPECT_EQ(st.szEditorAfter, CellInputWindowText(hEditor));
                EXPECT_EQ(st.nCommitsAfter, grid.m_commits.size());
            });
        }
        run.OnGui([&] { ::DestroyWindow(hEditor); });
        return true;
    }));
}

// The drop-down list of the up-down cells, opened by a click on the cell's drop-down button or
// by F4 and closed by a click on an item: the nine items with the cell's value selected when it
// is one of them, and the item clicked stored as the value, as a committed edit.
TEST(GridCellInput, TheUpDownCellsListByRealInputTable)
{
    const std::vector<std::string> levels = {"0", "32", "64", "96", "128", "160", "192", "224", "255"};
    const std::vector<std::string> weights = {"100 - Thin",   "200 - Ultra Light", "300 - Light",
                                              "400 - Normal", "500 - Medium",      "600 - Semi Bold",
                                              "700 - Bold",   "800 - Ultra Bold",  "900 - Heavy"};
    struct Case
    {
        const char* szWhat;
        bool bWeight; // a font-weight cell, else a colour part
        LONG nStart;
        bool bByKey;  // F4, else a click on the drop-down button
        int nSelected;
        int nClicked;
        LONG nEnd;
    };
    const Case cases[] = {
        {"colour part 128, the button, 255 clicked", false, 128, false, 4, 8, 255},
        {"colour part 100 (not an item), F4, 32 clicked", false, 100, true, -1, 1, 32},
        {"weight 400, the button, Bold clicked", true, 400, false, 3, 6, 700},
        {"weight 700, F4, Thin clicked", true, 700, true, 6, 0, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CellInputFixture f;
        ASSERT_TRUE(f.Open());
        CellInputGrid& grid = f.grid;
        grid.m_items.clear(); // the list holds the cell's own items only
        CRuntimeClass* pClass =
            c.bWeight ? RUNTIME_CLASS(CExtGridCellUpDownFontWeight) : RUNTIME_CLASS(CExtGridCellUpDownColorPart);
        auto* pCell = dynamic_cast<CExtGridCellVariant*>(grid.GetCell(2, 1, 0, 0, pClass));
        ASSERT_NE(nullptr, pCell);
        pCell->AssignInt32(c.nStart);
        f.Focus(2, 1);
        grid.UpdateWindow();
        RECT rcDropDown = {};
        ASSERT_TRUE(grid.GetCellPartRects(2, 1, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          &rcDropDown));
        ASSERT_FALSE(::IsRectEmpty(&rcDropDown));
        POINT ptButton = {(rcDropDown.left + rcDropDown.right) / 2, (rcDropDown.top + rcDropDown.bottom) / 2};
        grid.ClientToScreen(&ptButton);
        std::vector<std::string> items;
        int nSelected = -2;
        ASSERT_TRUE(CellInputRun([&] {
            const bool bOpened = c.bByKey ? CellInputSendKeys(CellInputChord(VK_F4))
                                          : telvtest::MoveMouse(ptButton) && CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                                                && CellInputMouseButton(MOUSEEVENTF_LEFTUP);
            if (!bOpened || !CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); }))
                return false;
            const HWND hList = grid.m_hList;
            DWORD_PTR n = 0;
            ::SendMessageTimeoutA(hList, LB_GETCOUNT, 0, 0, SMTO_NORMAL, 2000, &n);
            for (int i = 0; i < (int)n; ++i)
            {
                char sz[64] = {};
                DWORD_PTR nLen = 0;
                ::SendMessageTimeoutA(hList, LB_GETTEXT, (WPARAM)i, (LPARAM)sz, SMTO_NORMAL, 2000, &nLen);
                items.push_back(sz);
            }
            DWORD_PTR nSel = 0;
            ::SendMessageTimeoutA(hList, LB_GETCURSEL, 0, 0, SMTO_NORMAL, 2000, &nSel);
            nSelected = (int)(LONG_PTR)nSel;
            const POINT ptItem = CellInputFixture::ItemCentre(hList, c.nClicked);
            return telvtest::MoveMouse(ptItem) && CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                   && CellInputMouseButton(MOUSEEVENTF_LEFTUP)
                   && CellInputWaitFor([&] { return grid.m_nCommits > 0; })
                   && CellInputWaitFor([&] { return CExtGridCellPopupTrack::g_pCurrent == nullptr; });
        }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.bWeight ? weights : levels, items);
        EXPECT_EQ(c.nSelected, nSelected);
        EXPECT_EQ(VT_I4, pCell->vt);
        EXPECT_EQ(c.nEnd, pCell->lVal);
        ASSERT_EQ(1u, grid.m_commits.size());
        EXPECT_EQ(2, grid.m_commits[0].nColNo);
        EXPECT_EQ(1, grid.m_commits[0].nRowNo);
        EXPECT_STREQ(std::to_string(c.nEnd).c_str(), grid.m_commits[0].strText);
    }
}

namespace
{
// An in-place slider cell whose part drawn pressed the test can see.
class CellInputSliderCell : public CExtGridCellInplaceSlider
{
    DECLARE_DYNCREATE(CellInputSliderCell)
public:
    explicit CellInputSliderCell(CExtGridDataProvider* pProvider = nullptr) : CExtGridCellInplaceSlider(pProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override { return CloneCellT(*this, pMalloc); }
    static INT PressedPart() { return s_nPressedPart; }
};
IMPLEMENT_DYNCREATE(CellInputSliderCell, CExtGridCellInplaceSlider)
} // namespace

// The in-place slider tracks a held press: a scroll bar of 80 pixels at the right end of the
// cell's content (which ends 2 pixels inside the cell), total 100, page 25, 16-pixel arrows: a
// 48-pixel track, a 12-pixel thumb, maximum 75. Every change of the position is told to the grid
// once; at the maximum the second arrow changes nothing; a control whose page covers the total
// does not track.
TEST(GridCellInput, InplaceSliderTracksTheHeldMouseTable)
{
    struct Case
    {
        const char* szWhat;
        ULONG nPage;
        ULONG nStart;
        int xFromRight;     // the press, this far left of the content's right edge
        int nDrag;          // then moved this far right while held
        ULONG nWaitFor;     // the position that tells the press arrived (-1: the pressed part 6)
        ULONG nEnd;
        std::vector<ULONG> steps; // the positions told to the grid, in order (empty: none)
    };
    const ULONG kPressed = 0xFFFFFFFF, kNoTrack = 0xFFFFFFFE;
    const Case cases[] = {
        // Held on, the arrow goes on stepping until the release is taken: at least 3, one
        // notification per step.
        {"second arrow held", 25, 0, 8, 0, 3, 0, {}},
        {"page area after the thumb held", 25, 0, 18, 0, 75, 75, {25, 50, 75}},
        {"thumb dragged 18 pixels", 25, 0, 58, 18, 38, 38, {}},
        {"second arrow at the maximum", 25, 75, 8, 0, kPressed, 75, {}},
        {"page covers the total", 100, 0, 8, 0, kNoTrack, 0, {}},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        auto* pCell = dynamic_cast<CellInputSliderCell*>(grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CellInputSliderCell)));
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->TotalSet(100);
        pCell->PageSet(c.nPage);
        pCell->ArrowExtentHSet(16);
        pCell->BarExtentHSet(80);
        pCell->PositionSet(c.nStart);
        grid.Invalidate();
        grid.UpdateWindow();
        RECT rcWhole = {}, rcCell = {};
        ASSERT_TRUE(grid.CellRectGet(1, 2, 0, 0, rcWhole, rcCell)) << c.szWhat;
        POINT ptPress = {rcCell.right - 2 - c.xFromRight, (rcCell.top + rcCell.bottom) / 2};
        grid.ClientToScreen(&ptPress);
        POINT ptDrag = {ptPress.x + c.nDrag, ptPress.y};
        grid.m_changedByUser.clear();
        std::vector<ULONG> told;
        const int nReleasesBefore = grid.m_nReleases;
        ASSERT_TRUE(CellInputRun([&] {
            if (!telvtest::MoveMouse(ptPress) || !CellInputMouseButton(MOUSEEVENTF_LEFTDOWN))
                return false;
            bool bArrived = true;
            if (c.nWaitFor == kPressed)
                bArrived = CellInputWaitFor([&] { return CellInputSliderCell::PressedPart() == 6; });
            else if (c.nWaitFor != kNoTrack)
            {
                if (c.nDrag != 0)
                    bArrived = CellInputWaitFor([&] { return CExtGridCellInplaceSlider::TrackedCellGet() == pCell; })
                               && telvtest::MoveMouse(ptDrag);
                bArrived = bArrived && CellInputWaitFor([&] { return pCell->PositionGet() == c.nWaitFor; });
            }
            return CellInputMouseButton(MOUSEEVENTF_LEFTUP) && bArrived
                   && CellInputWaitFor([&] { return grid.m_nReleases > nReleasesBefore; })
                   && CellInputWaitFor([&] { return CExtGridCellInplaceSlider::TrackedCellGet() == nullptr; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        if (c.nEnd == 0 && c.nWaitFor != kNoTrack)
        {
            EXPECT_GE(pCell->PositionGet(), c.nWaitFor) << c.szWhat;
            EXPECT_EQ(pCell->PositionGet(), grid.m_changedByUser.size()) << c.szWhat;
        }
        else
            EXPECT_EQ(c.nEnd, pCell->PositionGet()) << c.szWhat;
        if (c.nDrag != 0)
            EXPECT_FALSE(grid.m_changedByUser.empty()) << c.szWhat;
        else if (c.nEnd != 0 || c.nWaitFor == kNoTrack)
            EXPECT_EQ(c.steps.size(), grid.m_changedByUser.size()) << c.szWhat;
        for (const std::string& s : grid.m_changedByUser)
            EXPECT_EQ("1,2", s) << c.szWhat;
        EXPECT_EQ(-1, CellInputSliderCell::PressedPart()) << c.szWhat;
    }
}

namespace
{
// Writes down the addresses a link hands over; nothing is started. The registered browser
// fails, so each open reaches the shortcut object, which takes it.
class CellInputLinkLauncher : public CExtGridCellHyperLink::ILinkLauncher
{
public:
    bool OpenByShortcut(LPCSTR lpszUrl, LPCSTR) override
    {
        m_opened.push_back(lpszUrl);
        return true;
    }
    INT_PTR OpenByShellExecute(LPCSTR lpszUrl, LPCSTR) override
    {
        m_opened.push_back(std::string("shell ") + lpszUrl);
        return 33;
    }
    INT_PTR StartProcess(LPCSTR) override { return 2; }
    void ShowFailure(LPCSTR) override { ++m_nFailures; }
    std::vector<std::string> m_opened;
    int m_nFailures = 0;
};

struct CellInputLinkLauncherScope
{
    explicit CellInputLinkLauncherScope(CExtGridCellHyperLink::ILinkLauncher* p)
    {
        CExtGridCellHyperLink::LinkLauncherSet(p);
    }
    ~CellInputLinkLauncherScope() { CExtGridCellHyperLink::LinkLauncherSet(nullptr); }
};

// A link cell of the fixture's grid with its text and URL.
CExtGridCellHyperLink* CellInputLink(CellInputFixture& f, LONG nColNo, LONG nRowNo, const char* szText,
                                     const char* szUrl, DWORD dwStyle = 0)
{
    auto* p = dynamic_cast<CExtGridCellHyperLink*>(
        f.grid.GetCell(nColNo, nRowNo, 0, 0, RUNTIME_CLASS(CExtGridCellHyperLink)));
    if (p == nullptr)
        return nullptr;
    p->TextSet(szText);
    p->UrlSet(szUrl);
    p->ModifyStyle(dwStyle, 0);
    return p;
}

// A cell's centre on the screen.
POINT CellInputCellCentre(CellInputFixture& f, LONG nColNo, LONG nRowNo)
{
    RECT rcWhole = {}, rcCell = {};
    f.grid.CellRectGet(nColNo, nRowNo, 0, 0, rcWhole, rcCell);
    POINT pt = {(rcCell.left + rcCell.right) / 2, (rcCell.top + rcCell.bottom) / 2};
    f.grid.ClientToScreen(&pt);
    return pt;
}
} // namespace

// A real click on a link opens its address through the launcher and marks it visited: each
// press of the left button opens it (a double click twice); the right button, a read-only link
// and an address that is not a web address open nothing. Each case waits until the grid has
// taken the last release before it looks.
TEST(GridCellInput, LinkClicksOpenTheAddressTable)
{
    struct Case
    {
        const char* szWhat;
        const char* szText;
        const char* szUrl;
        DWORD dwStyle;
        bool bRight;
        int nClicks;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"left click on a link with a URL", "Seite", "www.example.org", 0, false, 1, {"http://www.example.org"}},
        {"left click on a link without URL", " https://x.org/a ", "", 0, false, 1, {"https://x.org/a"}},
        {"double click", "Seite", "https://x.org", 0, false, 2, {"https://x.org", "https://x.org"}},
        {"right click", "Seite", "https://x.org", 0, true, 1, {}},
        {"read-only link", "Seite", "https://x.org", 0x20000000, false, 1, {}},
        {"a program's path", "C:\\Windows\\System32\\cmd.exe", "", 0, false, 1, {}},
        {"a network path", "Seite", "\\\\srv\\s\\x.exe", 0, false, 1, {}},
    };
    for (const Case& c : cases)
    {
        CellInputLinkLauncher launcher;
        CellInputLinkLauncherScope scope(&launcher);
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        CExtGridCellHyperLink* pLink = CellInputLink(f, 1, 2, c.szText, c.szUrl, c.dwStyle);
        ASSERT_NE(nullptr, pLink) << c.szWhat;
        grid.UpdateWindow();
        const POINT pt = CellInputCellCentre(f, 1, 2);
        ASSERT_TRUE(CellInputRun([&] {
            if (!telvtest::MoveMouse(pt))
                return false;
            std::vector<INPUT> in;
            for (int i = 0; i < c.nClicks; ++i)
                for (DWORD dwFlag : {c.bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN,
                                     c.bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP})
                {
                    INPUT one = {};
                    one.type = INPUT_MOUSE;
                    one.mi.dwFlags = dwFlag;
                    in.push_back(one);
                }
            return ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) == (UINT)in.size()
                   && CellInputWaitFor([&] { return grid.m_nAnyReleases >= c.nClicks; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.opened, launcher.m_opened) << c.szWhat;
        EXPECT_EQ(!c.opened.empty(), pLink->IsVisited()) << c.szWhat;
        EXPECT_EQ(0, launcher.m_nFailures) << c.szWhat;
    }
}

// Real keys on the focused link: the release of Space, and of Enter in a link without an editor,
// opens its address once; a read-only link opens nothing. Each case waits until the grid has
// taken the key's release.
TEST(GridCellInput, LinkKeysOpenTheAddressTable)
{
    struct Case
    {
        const char* szWhat;
        WORD vk;
        DWORD dwStyle;
        size_t nOpened;
    };
    const Case cases[] = {
        {"Space", VK_SPACE, 0, 1},
        {"Enter", VK_RETURN, 0, 1},
        {"Space on a read-only link", VK_SPACE, 0x20000000, 0},
    };
    for (const Case& c : cases)
    {
        CellInputLinkLauncher launcher;
        CellInputLinkLauncherScope scope(&launcher);
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        CExtGridCellHyperLink* pLink = CellInputLink(f, 1, 2, "Seite", "www.example.org", c.dwStyle);
        ASSERT_NE(nullptr, pLink) << c.szWhat;
        f.Focus(1, 2);
        grid.UpdateWindow();
        ASSERT_TRUE(CellInputRun([&] {
            return CellInputSendKeys(CellInputChord(c.vk)) && CellInputWaitFor([&] { return grid.HeardUp(c.vk); });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(std::vector<std::string>(c.nOpened, "http://www.example.org"), launcher.m_opened) << c.szWhat;
        EXPECT_EQ(c.nOpened != 0, pLink->IsVisited()) << c.szWhat;
    }
}

// Pointer moves over the grid: on a link (a read-only one too) the grid shows the link's own
// cursor, elsewhere its own; a link with nothing to open, and an empty one, keep the grid's. Each
// step waits until the grid has set the cursor it expects (link and grid cursors alternate, so
// each wait needs a new answer of the grid).
TEST(GridCellInput, TheLinksCursorOnHover)
{
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    CellInputGrid& grid = f.grid;
    CExtGridCellHyperLink* pLink = CellInputLink(f, 1, 1, "Seite", "https://x.org");
    CExtGridCellHyperLink* pReadOnly = CellInputLink(f, 2, 1, "Nur Text", "https://x.org", 0x20000000);
    ASSERT_NE(nullptr, CellInputLink(f, 1, 3, "   ", ""));
    CExtGridCellHyperLink* pEmpty = CellInputLink(f, 2, 3, "", "https://x.org");
    ASSERT_NE(nullptr, pLink);
    ASSERT_NE(nullptr, pReadOnly);
    ASSERT_NE(nullptr, pEmpty);
    pEmpty->ModifyStyleEx(0x80, 0);
    ASSERT_NE(nullptr, f.Cell(1, 4, "plain", 0));
    ASSERT_NE(nullptr, pLink->CursorGet());
    ASSERT_NE(nullptr, pReadOnly->CursorGet());
    grid.UpdateWindow();
    // The grid's own cursor is the one it shows over the plain cell.
    HCURSOR hGrid = nullptr;
    struct Step
    {
        const char* szWhat;
        LONG nColNo, nRowNo;
        HCURSOR hLink; // null: the grid's own cursor
    };
    const Step steps[] = {
        {"a link", 1, 1, pLink->CursorGet()},
        {"a plain cell", 1, 4, nullptr},
        {"a read-only link", 2, 1, pReadOnly->CursorGet()},
        {"a link with blanks only", 1, 3, nullptr},
        {"the link again", 1, 1, pLink->CursorGet()},
        {"an empty link", 2, 3, nullptr},
    };
    for (const Step& step : steps)
    {
        const POINT pt = CellInputCellCentre(f, step.nColNo, step.nRowNo);
        const HCURSOR hBefore = grid.m_hCursorSet;
        EXPECT_TRUE(CellInputRun([&] {
            return telvtest::MoveMouse(pt) && CellInputWaitFor([&] {
                       const HCURSOR h = grid.m_hCursorSet;
                       if (step.hLink != nullptr)
                           return h == step.hLink;
                       return h != hBefore && (hGrid == nullptr || h == hGrid);
                   });
        }, grid.GetSafeHwnd())) << step.szWhat << ": cursor " << (void*)grid.m_hCursorSet.load() << ", expected "
                                << (void*)(step.hLink != nullptr ? step.hLink : hGrid);
        if (step.hLink == nullptr && hGrid == nullptr)
            hGrid = grid.m_hCursorSet;
    }
    EXPECT_NE(pLink->CursorGet(), hGrid);
}

// The slider cell's editor is a trackbar over the cell with the cell's range (-10 to 90), line
// size 5 and page size 20, starting at the cell's position (0 for an empty cell). Real keys move
// it by those sizes; Enter gives the position back as a 32-bit value and tells the grid of the
// committed edit, Escape keeps the value. A read-only cell and one without in-place editing get
// no editor.
TEST(GridCellInput, SliderCellsEditorTable)
{
    struct Case
    {
        const char* szWhat;
        bool bEmpty;
        LONG nStart;     // the cell's position
        LONG nShown;     // the trackbar's position when it opens
        WORD vkMove;
        LONG nMoved;     // the trackbar's position after the key
        WORD vkEnd;
        LONG nEnd;       // the cell's value after the end key
        size_t nCommits;
    };
    const Case cases[] = {
        {"Right moves by the line size", false, 40, 40, VK_RIGHT, 45, VK_RETURN, 45, 1},
        {"Left moves back by the line size", false, 40, 40, VK_LEFT, 35, VK_RETURN, 35, 1},
        {"PageDown moves by the page size", false, 40, 40, VK_NEXT, 60, VK_RETURN, 60, 1},
        {"End goes to the maximum", false, 40, 40, VK_END, 90, VK_RETURN, 90, 1},
        {"Home goes to the minimum", false, 40, 40, VK_HOME, -10, VK_RETURN, -10, 1},
        {"an empty cell starts at 0", true, 40, 0, VK_RIGHT, 5, VK_RETURN, 5, 1},
        {"Escape keeps the value", false, 40, 40, VK_NEXT, 60, VK_ESCAPE, 40, 0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        // Left and Right stay in the trackbar.
        grid.ModifyGridStyle(0, 0x60, false);
        auto* pCell = dynamic_cast<CExtGridCellSlider*>(grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CExtGridCellSlider)));
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->m_nMin = -10;
        pCell->m_nMax = 90;
        pCell->m_nLineSize = 5;
        pCell->m_nPageSize = 20;
        pCell->AssignInt32(c.nStart);
        if (c.bEmpty)
            pCell->ModifyStyleEx(0x80, 0);
        f.Focus(1, 2);
        std::string strClass;
        LRESULT nMin = 0, nMax = 0, nLine = 0, nPage = 0, nShown = -999;
        ASSERT_TRUE(CellInputEdit(grid, 1, 2, nullptr, [&](telvtest::EditingScript& run, HWND hEditor) {
            run.OnGui([&] {
                char szClass[64] = {};
                ::GetClassNameA(hEditor, szClass, sizeof(szClass));
                strClass = szClass;
                nMin = ::SendMessageA(hEditor, TBM_GETRANGEMIN, 0, 0);
                nMax = ::SendMessageA(hEditor, TBM_GETRANGEMAX, 0, 0);
                nLine = ::SendMessageA(hEditor, TBM_GETLINESIZE, 0, 0);
                nPage = ::SendMessageA(hEditor, TBM_GETPAGESIZE, 0, 0);
                nShown = ::SendMessageA(hEditor, TBM_GETPOS, 0, 0);
            });
            auto pos = [&] {
                DWORD_PTR n = 0;
                return ::SendMessageTimeoutA(hEditor, TBM_GETPOS, 0, 0, SMTO_NORMAL, 2000, &n) ? (LONG)n : LONG(-999);
            };
            return CellInputSendKeys(CellInputChord(c.vkMove)) && CellInputWaitFor([&] { return pos() == c.nMoved; })
                   && CellInputSendKeys(CellInputChord(c.vkEnd))
                   && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        })) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_STRCASEEQ(TRACKBAR_CLASSA, strClass.c_str()) << c.szWhat;
        EXPECT_EQ(-10, nMin) << c.szWhat;
        EXPECT_EQ(90, nMax) << c.szWhat;
        EXPECT_EQ(5, nLine) << c.szWhat;
        EXPECT_EQ(20, nPage) << c.szWhat;
        EXPECT_EQ(c.nShown, nShown) << c.szWhat;
        const VARIANT* pValue = pCell->ValuePtr();
        EXPECT_EQ(VT_I4, pValue->vt) << c.szWhat;
        EXPECT_EQ(c.nEnd, pValue->lVal) << c.szWhat;
        EXPECT_EQ(c.nCommits, grid.m_commits.size()) << c.szWhat;
        EXPECT_EQ(grid.GetSafeHwnd(), ::GetFocus()) << c.szWhat;
    }

    // No editor for a read-only cell or one without in-place editing.
    for (DWORD dwStyle : {0x20000000u, 0x80000000u})
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open());
        auto* pCell = dynamic_cast<CExtGridCellSlider*>(
            f.grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CExtGridCellSlider)));
        ASSERT_NE(nullptr, pCell);
        pCell->ModifyStyle(dwStyle, 0);
        f.Focus(1, 2);
        EXPECT_FALSE(static_cast<CExtGridBaseWnd&>(f.grid).EditCell(1, 2, 0, 0, true, nullptr)) << std::hex << dwStyle;
        EXPECT_EQ(0, f.grid.m_nEditors.load()) << std::hex << dwStyle;
    }
}

namespace
{
// A 16 x 16 image list whose images have their left half in a colour and their right half
// transparent.
HIMAGELIST CellInputHalfImages(std::initializer_list<COLORREF> colours)
{
    HIMAGELIST h = ::ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, (int)colours.size(), 1);
    HDC hdcScreen = ::GetDC(nullptr);
    for (COLORREF clr : colours)
    {
        HDC hdc = ::CreateCompatibleDC(hdcScreen);
        HBITMAP hbm = ::CreateCompatibleBitmap(hdcScreen, 16, 16);
        HGDIOBJ hOld = ::SelectObject(hdc, hbm);
        const RECT rcLeft = {0, 0, 8, 16}, rcRight = {8, 0, 16, 16};
        HBRUSH hbr = ::CreateSolidBrush(clr), hbrKey = ::CreateSolidBrush(RGB(255, 0, 255));
        ::FillRect(hdc, &rcLeft, hbr);
        ::FillRect(hdc, &rcRight, hbrKey);
        ::DeleteObject(hbr);
        ::DeleteObject(hbrKey);
        ::SelectObject(hdc, hOld);
        ::DeleteDC(hdc);
        ::ImageList_AddMasked(h, hbm, RGB(255, 0, 255));
        ::DeleteObject(hbm);
    }
    ::ReleaseDC(nullptr, hdcScreen);
    return h;
}
} // namespace

// The combo cell's list on the screen: each entry starts after its indent (filled with the
// window colour), shows its list icon (the selected one for the selected entry) one pixel in,
// centred, on the window colour where the icon is transparent; the text on the entry's own
// colours, grey for a disabled entry, the highlight colours and a focus frame for the selected
// one.
TEST(GridCellInput, TheComboListsEntriesOnTheScreen)
{
    CellInputFixture f;
    ASSERT_TRUE(f.Open());
    CellInputGrid& grid = f.grid;
    grid.m_items.clear();
    auto* pCombo = dynamic_cast<CExtGridCellComboBox*>(grid.GetCell(1, 3, 0, 0, RUNTIME_CLASS(CExtGridCellComboBox)));
    ASSERT_NE(nullptr, pCombo);
    const COLORREF clrRed = RGB(255, 0, 0), clrBlue = RGB(0, 0, 255);
    const COLORREF clrOwnBack = RGB(255, 255, 0), clrOwnText = RGB(0, 128, 0);
    HIMAGELIST hImages = CellInputHalfImages({clrRed, clrBlue});
    pCombo->ImageListSet(hImages);
    ::ImageList_Destroy(hImages);
    for (const char* sz : {"Alpha", "Beta", "Gamma", "Delta"})
        pCombo->AddString(sz);
    for (int i : {0, 3})
    {
        pCombo->GetItemInfo(i)->m_nImageIndex = 0;
        pCombo->GetItemInfo(i)->m_nSelectedImageIndex = 1;
    }
    pCombo->GetItemInfo(1)->m_nIndent = 2;
    pCombo->GetItemInfo(1)->m_clrBack = clrOwnBack;
    pCombo->GetItemInfo(1)->m_clrText = clrOwnText;
    pCombo->GetItemInfo(2)->Enable(false);
    pCombo->CurSelSet(3, true);
    f.Focus(1, 3);
    grid.UpdateWindow();

    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW), clrHighlight = ::GetSysColor(COLOR_HIGHLIGHT);
    std::vector<COLORREF> shot;
    RECT rcShot = {};        // the list's client area on the screen
    RECT rcItems[4] = {};    // the entries, in client coordinates
    auto px = [&](int x, int y) {
        const int cx = rcShot.right - rcShot.left;
        return shot[(size_t)y * (size_t)cx + (size_t)x];
    };
    // The centre row of an entry's icon, the icon's left and the content's left.
    auto iconY = [&](int i) { return rcItems[i].top + (rcItems[i].bottom - rcItems[i].top) / 2; };
    auto iconLeft = [&](int i) { return rcItems[i].left + (i == 1 ? 20 : 0) + 1; };
    struct Probe
    {
        const char* szWhat;
        int nItem;
        int dx;          // from the icon's left (-100: three pixels inside the entry's right edge)
        COLORREF clr;
    };
    const Probe probes[] = {
        {"entry 0: its list icon", 0, 3, clrRed},
        {"entry 0: the icon's transparent half", 0, 12, clrWindow},
        {"entry 0: on the window colour", 0, -100, clrWindow},
        {"entry 1: the indent on the window colour", 1, -18, clrWindow},
        {"entry 1: on its own colour", 1, -100, clrOwnBack},
        {"entry 2: disabled, on the window colour", 2, -100, clrWindow},
        {"entry 3: its selected icon", 3, 3, clrBlue},
        {"entry 3: the icon's transparent half", 3, 12, clrWindow},
        {"entry 3: selected, on the highlight colour", 3, -100, clrHighlight},
    };
    std::vector<COLORREF> seen(std::size(probes), COLORREF(-1));
    auto probePoint = [&](const Probe& p) {
        return POINT{p.dx == -100 ? rcItems[p.nItem].right - 3 : iconLeft(p.nItem) + p.dx, iconY(p.nItem)};
    };
    ASSERT_TRUE(CellInputRun([&] {
        if (!telvtest::MoveMouse(POINT{5, 5}) || !CellInputSendKeys(CellInputChord(VK_F4))
            || !CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); }))
            return false;
        const HWND hList = grid.m_hList;
        for (int i = 0; i < 4; ++i)
        {
            DWORD_PTR n = 0;
            ::SendMessageTimeoutA(hList, LB_GETITEMRECT, (WPARAM)i, (LPARAM)&rcItems[i], SMTO_NORMAL, 2000, &n);
        }
        ::GetClientRect(hList, &rcShot);
        ::MapWindowPoints(hList, nullptr, (POINT*)&rcShot, 2);
        const size_t nSize = (size_t)(rcShot.right - rcShot.left) * (size_t)(rcShot.bottom - rcShot.top);
        CellInputWaitFor([&] {
            shot = telvtest::CaptureScreenPixels(nullptr, rcShot);
            if (shot.size() != nSize)
                return false;
            bool bAll = true;
            for (size_t i = 0; i < std::size(probes); ++i)
            {
                const POINT pt = probePoint(probes[i]);
                seen[i] = px(pt.x, pt.y);
                bAll = bAll && seen[i] == probes[i].clr;
            }
            return bAll;
        });
        return CellInputSendKeys(CellInputChord(VK_ESCAPE))
               && CellInputWaitFor([&] { return !::IsWindowVisible(hList) || !::IsWindow(hList); });
    }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    ASSERT_FALSE(shot.empty());
    telvtest::WriteBmpFile(shot, rcShot.right - rcShot.left, rcShot.bottom - rcShot.top,
                           telvtest::BesideTestProgram("gridcells-combo-list.bmp"));
    for (size_t i = 0; i < std::size(probes); ++i)
        EXPECT_EQ(probes[i].clr, seen[i]) << probes[i].szWhat;
    // The text colours: how many pixels of an entry have a colour.
    auto count = [&](int i, COLORREF clr) {
        int n = 0;
        for (int y = rcItems[i].top; y < rcItems[i].bottom; ++y)
            for (int x = rcItems[i].left; x < rcItems[i].right; ++x)
                n += px(x, y) == clr ? 1 : 0;
        return n;
    };
    const COLORREF clrText = ::GetSysColor(COLOR_BTNTEXT), clrGrey = ::GetSysColor(COLOR_GRAYTEXT);
    EXPECT_GT(count(0, clrText), 0) << "entry 0 in the button text colour";
    EXPECT_GT(count(1, clrOwnText), 0) << "entry 1 in its own text colour";
    EXPECT_EQ(0, count(1, clrText)) << "entry 1 in its own text colour";
    EXPECT_GT(count(2, clrGrey), 0) << "entry 2 in grey";
    EXPECT_EQ(0, count(2, clrText)) << "entry 2 in grey";
    EXPECT_GT(count(3, ::GetSysColor(COLOR_HIGHLIGHTTEXT)), 0) << "entry 3 in the highlight text colour";
    // The focus frame: every other pixel of the content's top row differs from the highlight.
    int nFrame = 0;
    const int xFrom = iconLeft(3) - 1 + 16 + 3;
    for (int x = xFrom; x < rcItems[3].right; ++x)
        nFrame += px(x, rcItems[3].top) != clrHighlight ? 1 : 0;
    EXPECT_GE(nFrame, (rcItems[3].right - xFrom) / 3) << "entry 3's focus frame";
    EXPECT_EQ(clrHighlight, px(xFrom + 4, rcItems[3].top + 1)) << "inside the focus frame";
}

// A button cell is its own button: a real press shows it pressed, and a release on it is one
// click the grid hears of; a release after the pointer left it is none.
TEST(GridCellInput, AButtonCellIsItsOwnButtonTable)
{
    struct Case
    {
        const char* szWhat;
        bool bLeave;
        size_t nClicks;
    };
    const Case cases[] = {
        {"released on the face", false, 1},
        {"released beside the grid", true, 0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        auto* pButton = dynamic_cast<CExtGridCellButton*>(grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CExtGridCellButton)));
        ASSERT_NE(nullptr, pButton) << c.szWhat;
        pButton->TextSet("Los");
        grid.UpdateWindow();
        CellInputCycleStart();
        const POINT pt = CellInputCellCentre(f, 1, 2), ptAway = CellInputBesideTheGrid(f);
        ASSERT_TRUE(CellInputRun([&] {
            if (!telvtest::MoveMouse(pt) || !CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                || !CellInputWaitFor([&] { return (pButton->GetStyle() & 0x10000000) != 0; }))
                return false;
            if (c.bLeave
                && (!telvtest::MoveMouse(ptAway)
                    || !CellInputWaitFor([&] { return (pButton->GetStyle() & 0x10000000) == 0; })))
                return false;
            return CellInputMouseButton(MOUSEEVENTF_LEFTUP) && CellInputWaitFor([&] { return grid.m_nButtonTracks > 0; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        const std::vector<std::string>& cycle = CellInputTextCell::s_cycle;
        EXPECT_EQ(c.nClicks, (size_t)std::count(cycle.begin(), cycle.end(), "grid click 0")) << c.szWhat;
        EXPECT_EQ(c.nClicks, (size_t)std::count_if(cycle.begin(), cycle.end(), [](const std::string& e) {
                      return e.rfind("grid click", 0) == 0;
                  }))
            << c.szWhat;
        EXPECT_EQ(0u, pButton->GetStyle() & 0x10000000) << c.szWhat;
    }
}

namespace
{
// While alive, the pump offers each message to its window's PreTranslateMessage first.
struct CellInputPreTranslateScope
{
    CellInputPreTranslateScope() { g_bCellInputPreTranslate = true; }
    ~CellInputPreTranslateScope() { g_bCellInputPreTranslate = false; }
};
} // namespace

// The Boolean cell's read-only editor by real input, on a cell that is true: Down shows and sets
// false, Up on true changes nothing; Enter and Escape both end the editing with the value kept;
// a wheel notch toggles the value and tells the grid of a committed edit with the editor still
// open; a double click toggles and ends the editing.
TEST(GridCellInput, TheBooleanEditorByRealInputTable)
{
    enum Action
    {
        Down,
        Up,
        Wheel,
        DoubleClick
    };
    struct Case
    {
        const char* szWhat;
        Action action;
        const char* szEditorAfter; // null: the action ends the editing
        WORD vkEnd;                // then ends the editing (0: it has ended)
        bool bEnd;                 // the value at the end
    };
    const Case cases[] = {
        {"Down, then Enter", Down, "False", VK_RETURN, false},
        {"Down, then Escape", Down, "False", VK_ESCAPE, false},
        {"Up on true", Up, "True", VK_RETURN, true},
        {"a wheel notch towards the user", Wheel, "False", VK_ESCAPE, false},
        {"a double click", DoubleClick, nullptr, 0, false},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        auto* pCell = dynamic_cast<CExtGridCellBool*>(grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CExtGridCellBool)));
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->ValueSet(true);
        f.Focus(1, 2);
        CellInputPreTranslateScope preTranslate;
        std::string strStart, strAfter;
        bool bValueAfter = true;
        size_t nCommitsAfter = 0;
        ASSERT_TRUE(CellInputEdit(grid, 1, 2, nullptr, [&](telvtest::EditingScript&, HWND hEditor) {
            auto text = [&] {
                char sz[32] = {};
                DWORD_PTR n = 0;
                ::SendMessageTimeoutA(hEditor, WM_GETTEXT, sizeof(sz), (LPARAM)sz, SMTO_NORMAL, 2000, &n);
                return std::string(sz);
            };
            strStart = text();
            RECT rcEditor = {};
            ::GetWindowRect(hEditor, &rcEditor);
            const POINT ptEditor = {(rcEditor.left + rcEditor.right) / 2, (rcEditor.top + rcEditor.bottom) / 2};
            bool bArrived = false;
            switch (c.action)
            {
            case Down:
                bArrived = CellInputSendKeys(CellInputChord(VK_DOWN)) && CellInputWaitFor([&] { return text() == "False"; });
                break;
            case Up:
                bArrived = CellInputSendKeys(CellInputChord(VK_UP))
                           && CellInputWaitFor([&] { return grid.HeardEditorUp(VK_UP); });
                break;
            case Wheel:
                // The editing loop takes the notch: the toggled text is the sign it arrived.
                bArrived = telvtest::MoveMouse(ptEditor) && CellInputWheel(-120)
                           && CellInputWaitFor([&] { return text() == "False"; });
                break;
            case DoubleClick:
            {
                if (!telvtest::MoveMouse(ptEditor))
                    return false;
                std::vector<INPUT> in;
                for (DWORD dwFlag : {MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP})
                {
                    INPUT one = {};
                    one.type = INPUT_MOUSE;
                    one.mi.dwFlags = dwFlag;
                    in.push_back(one);
                }
                bArrived = ::SendInput((UINT)in.size(), in.data(), sizeof(INPUT)) == (UINT)in.size()
                           && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
                break;
            }
            }
            if (!bArrived)
                return false;
            if (c.szEditorAfter == nullptr)
                return true;
            strAfter = text();
            bValueAfter = pCell->ValueGet();
            nCommitsAfter = grid.m_commits.size();
            return CellInputSendKeys(CellInputChord(c.vkEnd)) && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        })) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ("True", strStart) << c.szWhat;
        if (c.szEditorAfter != nullptr)
        {
            EXPECT_EQ(c.szEditorAfter, strAfter) << c.szWhat;
            EXPECT_EQ(c.bEnd, bValueAfter) << c.szWhat << ": the value while the editor is open";
            EXPECT_EQ(c.action == Wheel ? 1u : 0u, nCommitsAfter) << c.szWhat;
        }
        EXPECT_EQ(c.bEnd, pCell->ValueGet()) << c.szWhat;
        CString strCell;
        pCell->TextGet(strCell);
        EXPECT_STREQ(c.bEnd ? "True" : "False", strCell) << c.szWhat;
    }
}

// Alt with the navigation keys on a focused in-place slider (total 100, page 10, slider look:
// maximum 100) at position 3, by real keys: the new position and the grid told once, or, when
// the key leaves the position as it is, nothing told. Each case waits until the grid has taken
// the key's release.
TEST(GridCellInput, InplaceSliderAltKeysTable)
{
    struct Case
    {
        const char* szWhat;
        WORD vk;
        ULONG nStart, nEnd;
    };
    const Case cases[] = {
        {"Alt+PageDown", VK_NEXT, 3, 13},   {"Alt+PageUp below a page", VK_PRIOR, 3, 3},
        {"Alt+PageUp", VK_PRIOR, 13, 3},    {"Alt+End", VK_END, 3, 100},
        {"Alt+Home", VK_HOME, 3, 0},        {"Alt+Right", VK_RIGHT, 3, 4},
        {"Alt+Up", VK_UP, 3, 2},            {"Alt+Down at the maximum", VK_DOWN, 100, 100},
        {"Alt+Left at 0", VK_LEFT, 0, 0},
    };
    for (const Case& c : cases)
    {
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CellInputGrid& grid = f.grid;
        auto* pCell = dynamic_cast<CellInputSliderCell*>(grid.GetCell(1, 2, 0, 0, RUNTIME_CLASS(CellInputSliderCell)));
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->TotalSet(100);
        pCell->PageSet(10);
        pCell->PositionSet(c.nStart);
        f.Focus(1, 2);
        grid.UpdateWindow();
        grid.m_changedByUser.clear();
        ASSERT_TRUE(CellInputRun([&] {
            return CellInputSendKeys(CellInputChord(c.vk, VK_MENU)) && CellInputWaitFor([&] { return grid.HeardUp(c.vk); });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.nEnd, pCell->PositionGet()) << c.szWhat;
        EXPECT_EQ(c.nEnd != c.nStart ? std::vector<std::string>{"1,2"} : std::vector<std::string>{},
                  grid.m_changedByUser)
            << c.szWhat;
        EXPECT_EQ(1, grid.HandledDown(c.vk)) << c.szWhat << ": the key counts as handled";
    }
}

namespace
{
// The cells that answer F4 in their editor with their button, their dialogs replaced: each run
// writes down the cell's text at that moment and chooses nothing.
std::vector<std::string> g_cellInputDialogTexts;

void CellInputDialogRan(const CExtGridCell& cell)
{
    CString s;
    cell.TextGet(s);
    g_cellInputDialogTexts.push_back((LPCSTR)s);
}

// A cell class of the test with its dialog replaced: the editor works on a copy of the cell,
// which must be one of these too.
template <class TDerived, class TBase>
class CellInputDialogCellT : public TBase
{
public:
    explicit CellInputDialogCellT(CExtGridDataProvider* pDataProvider = nullptr) : TBase(pDataProvider) {}
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override
    {
        return CExtGridCell::CloneCellT(static_cast<const TDerived&>(*this), pMalloc);
    }
};

class CellInputFileCell : public CellInputDialogCellT<CellInputFileCell, CExtGridCellFile>
{
    DECLARE_DYNCREATE(CellInputFileCell)
public:
    using CellInputDialogCellT::CellInputDialogCellT;
protected:
    bool OnFileDialogRun(const CExtGridCellFileDialogRequest&, CStringArray&) override
    {
        CellInputDialogRan(*this);
        return false;
    }
};
IMPLEMENT_DYNCREATE(CellInputFileCell, CExtGridCellFile)

class CellInputFileImageCell : public CellInputDialogCellT<CellInputFileImageCell, CExtGridCellFileImage>
{
    DECLARE_DYNCREATE(CellInputFileImageCell)
public:
    using CellInputDialogCellT::CellInputDialogCellT;
protected:
    bool OnFileDialogRun(const CExtGridCellFileDialogRequest&, CStringArray&) override
    {
        CellInputDialogRan(*this);
        return false;
    }
};
IMPLEMENT_DYNCREATE(CellInputFileImageCell, CExtGridCellFileImage)

class CellInputFolderCell : public CellInputDialogCellT<CellInputFolderCell, CExtGridCellFolder>
{
    DECLARE_DYNCREATE(CellInputFolderCell)
public:
    using CellInputDialogCellT::CellInputDialogCellT;
protected:
    bool OnFolderDialogRun(const CExtGridCellFolderDialogRequest&, CString&) override
    {
        CellInputDialogRan(*this);
        return false;
    }
};
IMPLEMENT_DYNCREATE(CellInputFolderCell, CExtGridCellFolder)

class CellInputColorCell : public CellInputDialogCellT<CellInputColorCell, CExtGridCellColor>
{
    DECLARE_DYNCREATE(CellInputColorCell)
public:
    using CellInputDialogCellT::CellInputDialogCellT;
    bool OnColorDialogRun(CWnd*, COLORREF, COLORREF&) override
    {
        CellInputDialogRan(*this);
        return false;
    }
};
IMPLEMENT_DYNCREATE(CellInputColorCell, CExtGridCellColor)
} // namespace

// F4 typed into the editor of a cell with an ellipsis button: the editor ends and keeps the
// typed text, then the cell's dialog opens once; a read-only cell with an editor of the grid's
// own keeps F4 to itself. Other keys are typed into the editor.
TEST(GridCellInput, F4InTheEditorOpensTheCellsDialogTable)
{
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass;
        DWORD dwStyleAdd, dwStyleRemove;
        const char* szTyped;
    };
    // The colour cell gets its ellipsis button from its user; without its drop-down button F4
    // goes to the ellipsis.
    const Case cases[] = {
        {"file", RUNTIME_CLASS(CellInputFileCell), 0, 0, "ab"},
        {"file with icon", RUNTIME_CLASS(CellInputFileImageCell), 0, 0, "cd"},
        {"folder", RUNTIME_CLASS(CellInputFolderCell), 0, 0, "ef"},
        {"colour", RUNTIME_CLASS(CellInputColorCell), 0x8000000, 0x2000000, "WebRed"},
    };
    for (const Case& c : cases)
    {
        g_cellInputDialogTexts.clear();
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        CExtGridCell* pCell = f.grid.GetCell(1, 2, 0, 0, c.pClass);
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        pCell->ModifyStyle(c.dwStyleAdd, c.dwStyleRemove);
        ASSERT_NE(0u, pCell->GetStyle() & 0x8000000) << c.szWhat;
        f.Focus(1, 2);
        CellInputGrid& grid = f.grid;
        const size_t nTyped = std::strlen(c.szTyped);
        g_bCellInputPreTranslate = true;
        std::atomic<HWND> hEditor{nullptr};
        const bool bRan = CellInputRun([&] {
            if (!CellInputSendKeys(CellInputTyping(c.szTyped)) || !CellInputWaitFor([&] { return grid.m_nEditors > 0; }))
                return false;
            hEditor = grid.m_hEditor.load();
            if (!CellInputWaitFor([&] {
                    DWORD_PTR n = 0;
                    return ::SendMessageTimeoutA(hEditor, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 2000, &n) && n == nTyped;
                }))
                return false;
            return CellInputSendKeys(CellInputChord(VK_F4))
                   && CellInputWaitFor([&] { return !g_cellInputDialogTexts.empty(); })
                   && CellInputWaitFor([&] { return !::IsWindow(hEditor); });
        }, grid.GetSafeHwnd());
        g_bCellInputPreTranslate = false;
        ASSERT_TRUE(bRan) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(std::vector<std::string>{c.szTyped}, g_cellInputDialogTexts) << c.szWhat;
        EXPECT_EQ(1u, grid.m_commits.size()) << c.szWhat;
    }
}

// The check-list cell's open list: each click flips the clicked item's tick and the list stays
// open for the next; Escape or Enter closes it, and the grid hears of the change once.
TEST(GridCellInput, CheckListClicksTickItemsInTheOpenListTable)
{
    struct Case
    {
        const char* szWhat;
        WORD vkClose;
    };
    const Case cases[] = {{"closed with Escape", VK_ESCAPE}, {"closed with Enter", VK_RETURN}};
    for (const Case& c : cases)
    {
        telvtest::LangIdScope lang(0x0407);
        CellInputFixture f;
        ASSERT_TRUE(f.Open()) << c.szWhat;
        auto* pCell = dynamic_cast<CExtGridCellCheckListComboBox*>(
            f.grid.GetCell(1, 1, 0, 0, RUNTIME_CLASS(CExtGridCellCheckListComboBox)));
        ASSERT_NE(nullptr, pCell) << c.szWhat;
        for (const char* s : {"Rot", "Gruen", "Blau"})
            pCell->AddString(s);
        pCell->ItemParamSet(1, 1);
        // The grid's own items stay out of this list.
        f.grid.m_items.clear();
        f.Focus(1, 1);
        CellInputGrid& grid = f.grid;
        ASSERT_TRUE(CellInputRun([&] {
            if (!CellInputSendKeys(CellInputChord(VK_F4))
                || !CellInputWaitFor([&] { return CellInputFixture::ListShown(grid); }))
                return false;
            // The second click can only land when the first left the list open.
            for (int nItem : {2, 1})
            {
                const int nBefore = pCell->ItemParamGet(nItem);
                const POINT pt = CellInputFixture::ItemCentre(grid.m_hList, nItem);
                if (!telvtest::MoveMouse(pt) || !CellInputMouseButton(MOUSEEVENTF_LEFTDOWN)
                    || !CellInputMouseButton(MOUSEEVENTF_LEFTUP)
                    || !CellInputWaitFor([&] { return pCell->ItemParamGet(nItem) != nBefore; }))
                    return false;
            }
            if (!::IsWindowVisible(grid.m_hList))
                return false;
            return CellInputSendKeys(CellInputChord(c.vkClose))
                   && CellInputWaitFor([&] { return CExtGridCellPopupTrack::g_pCurrent == nullptr; });
        }, grid.GetSafeHwnd())) << c.szWhat << ", waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(1, pCell->ItemParamGet(2)) << c.szWhat;
        EXPECT_EQ(0, pCell->ItemParamGet(1)) << c.szWhat;
        EXPECT_EQ(0, pCell->ItemParamGet(0)) << c.szWhat;
        CString strText;
        pCell->TextGet(strText);
        EXPECT_STREQ("Blau", strText) << c.szWhat;
        EXPECT_EQ(std::vector<std::string>{"1,1"}, grid.m_changedByUser) << c.szWhat;
        EXPECT_EQ(1, grid.m_nListsFilled.load()) << c.szWhat;
    }
}

namespace
{
// A grid of 2 columns and 4 rows of 90 x 22 pixels under one top outer row; column 0 reads
// "b a c a" and its header is a filter cell with a drop-down (filter) button; headers of inner
// columns sort. It writes down the filter changes and the value list it was shown.
class FilterInputGrid : public CExtGridWnd
{
public:
    std::atomic<int> m_nFilterChanges{0};
    std::atomic<HWND> m_hList{nullptr};
    void OnFilterChanged(CExtGridCell& cell, CExtGridCellPopupTrack& track) override
    {
        CExtGridWnd::OnFilterChanged(cell, track);
        ++m_nFilterChanges;
    }
    bool OnGridCellPopupListBoxInitContent(CExtGridCell& cell, CExtPopupInplaceListBox& wndListBox,
                                           CExtGridCellPopupTrack& track) override
    {
        m_hList = wndListBox.GetSafeHwnd();
        return CExtGridWnd::OnGridCellPopupListBoxInitContent(cell, wndListBox, track);
    }
};

struct FilterInputFixture : FilterGridFixtureT<CellInputHost, FilterInputGrid>
{
    bool Open()
    {
        if (!OpenAndLay())
            return false;
        grid.ModifyGridStyle(0x1000000, 0, false);
        grid.RecalcScrollLayout();
        grid.Invalidate();
        grid.UpdateWindow();
        grid.SetFocus();
        return CellInputPump([&] { return ::GetFocus() == grid.GetSafeHwnd(); });
    }
};
} // namespace

// A click on the header's filter button opens the filter menu; a click on a sort command sorts
// the rows by the header's column once the menu has closed, and marks the header.
TEST(GridCellInput, TheFilterMenusSortCommandsTable)
{
    struct Case
    {
        const char* szWhat;
        UINT nCmdID;
        const char* szColumn0;
        DWORD dwMarks;
    };
    const Case cases[] = {
        {"Sort A to Z", CExtGridCellHeaderFilter::ID_SORT_ASCENDING, "aabc", 0x100000},
        {"Sort Z to A", CExtGridCellHeaderFilter::ID_SORT_DESCENDING, "cbaa", 0x300000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        FilterInputFixture f;
        ASSERT_TRUE(f.Open());
        POINT ptButton = {};
        ASSERT_TRUE(FilterButtonPoint(f.grid, 0, 0, 0, -1, ptButton));
        CExtGridCellHeaderFilter* pFilter = f.pFilter;
        ASSERT_TRUE(CellInputRun([&] {
            POINT ptItem = {};
            return FilterMenuClick(ptButton)
                   && CellInputWaitFor([&] { return FilterMenuItemShown(c.nCmdID, ptItem); })
                   && FilterMenuClick(ptItem) && CellInputWaitFor([&] { return FilterMenuClosed(); })
                   && CellInputWaitFor([&] { return (pFilter->GetStyle() & 0x100000) != 0; });
        }, f.grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.szColumn0, f.Column0());
        EXPECT_EQ(c.dwMarks, pFilter->GetStyle() & 0x300000);
        EXPECT_EQ(0, f.grid.m_nFilterChanges.load());
    }
}

// In the value list of the filter menu, a click on "(Show All)" unticks every value and hides
// every row; a click on "a" then shows the rows of "a"; the list stays open meanwhile.
TEST(GridCellInput, TheFilterMenusValueListFollowsEachClick)
{
    FilterInputFixture f;
    ASSERT_TRUE(f.Open());
    POINT ptButton = {};
    ASSERT_TRUE(FilterButtonPoint(f.grid, 0, 0, 0, -1, ptButton));
    FilterInputGrid& grid = f.grid;
    std::atomic<LONG> nRowsAfterShowAll{-1};
    std::atomic<bool> bOpenAfterClicks{false};
    ASSERT_TRUE(CellInputRun([&] {
        POINT ptItem = {};
        if (!FilterMenuClick(ptButton)
            || !CellInputWaitFor([&] { return FilterMenuItemShown(0, ptItem, "&Value Filters"); })
            || !telvtest::MoveMouse(ptItem)
            || !CellInputWaitFor([&] {
                   const HWND h = grid.m_hList;
                   return h != nullptr && ::IsWindowVisible(h)
                          && CExtPopupMenuSite::g_DefPopupMenuSite.GetAnimatingMenu() == nullptr;
               }))
            return false;
        const HWND hList = grid.m_hList;
        if (!FilterMenuClick(CellInputFixture::ItemCentre(hList, 0))
            || !CellInputWaitFor([&] { return grid.m_nFilterChanges >= 1; }))
            return false;
        nRowsAfterShowAll = grid.RowCountGet();
        if (!FilterMenuClick(CellInputFixture::ItemCentre(hList, 1))
            || !CellInputWaitFor([&] { return grid.m_nFilterChanges >= 2; }))
            return false;
        bOpenAfterClicks = ::IsWindowVisible(hList) != FALSE;
        return CellInputSendKeys({{VK_ESCAPE, false}, {VK_ESCAPE, true}, {VK_ESCAPE, false}, {VK_ESCAPE, true}})
               && CellInputWaitFor([&] { return FilterMenuClosed(); });
    }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
    EXPECT_EQ(0, nRowsAfterShowAll.load());
    EXPECT_TRUE(bOpenAfterClicks.load());
    EXPECT_EQ(2, grid.m_nFilterChanges.load());
    EXPECT_EQ("aa", f.Column0());
    EXPECT_TRUE(f.pFilter->IsFilterActive());
}

namespace
{
// A date-time cell that writes down the picker's selection once it has set the picker up.
class CellInputPickerSetUpCell : public CellInputDialogCellT<CellInputPickerSetUpCell, CExtGridCellDateTime>
{
    DECLARE_DYNCREATE(CellInputPickerSetUpCell)
public:
    using CellInputDialogCellT::CellInputDialogCellT;
    static inline int s_nSetUps = 0;
    static inline COleDateTime s_dtBegin, s_dtEnd;
    bool OnPopupDatePickerInit(CExtDatePickerWnd& wndDatePicker) override
    {
        const bool bResult = CExtGridCellDateTime::OnPopupDatePickerInit(wndDatePicker);
        wndDatePicker.GetSelection(s_dtBegin, s_dtEnd);
        ++s_nSetUps;
        return bResult;
    }
};
IMPLEMENT_DYNCREATE(CellInputPickerSetUpCell, CExtGridCellDateTime)
} // namespace

// F4 on a date-time cell opens the date picker on the cell's day; the keys move the day and
// Enter picks it: the cell takes the day and keeps its time of day and the picker closes.
// Escape closes it without a change. Either way the grid hears once that the picker ended. A
// grid that takes the picks over hears the picked day with the cell's popup request, and the
// cell keeps its value; a grid that lets them pass leaves the cell's own handling as it is.
// On a value that is not valid, a new cell's or one left by parts that make no date, the picker
// opens with no day selected, and Escape closes it with the value as it was; a valid value opens
// it on the value's day alone.
TEST(GridCellInput, DatePickerFromTheDropDownTable)
{
    enum GridHook
    {
        NONE,
        PASSES,
        TAKES
    };
    enum Value
    {
        VALID, // 2024-12-24 18:30:05
        NEW_CELL,
        NO_DATE
    };
    struct Case
    {
        const char* szWhat;
        CRuntimeClass* pClass; // the set-up cell writes down the selection the picker opens with
        Value value;
        std::vector<WORD> keys;
        GridHook hook;
        int nDay;           // the day of a valid value afterwards (its month, year and time of day stay)
        int nCommits;       // the picker endings the grid heard (-1: not counted)
        int nFinalDayHeard; // the day of the final pick the grid heard (0: none)
    };
    CRuntimeClass* const pPlain = RUNTIME_CLASS(CExtGridCellDateTime);
    CRuntimeClass* const pSetUp = RUNTIME_CLASS(CellInputPickerSetUpCell);
    const Case cases[] = {
        {"Right, Right, Enter", pPlain, VALID, {VK_RIGHT, VK_RIGHT, VK_RETURN}, NONE, 26, 1, 0},
        {"Up, Enter", pPlain, VALID, {VK_UP, VK_RETURN}, NONE, 17, 1, 0},
        {"Right, Escape", pPlain, VALID, {VK_RIGHT, VK_ESCAPE}, NONE, 24, 1, 0},
        {"grid lets the pick pass: Right, Right, Enter", pPlain, VALID, {VK_RIGHT, VK_RIGHT, VK_RETURN}, PASSES, 26, 1,
         26},
        {"grid takes the pick: Right, Right, Enter", pPlain, VALID, {VK_RIGHT, VK_RIGHT, VK_RETURN}, TAKES, 24, 1, 26},
        {"grid takes the pick: Up, Enter", pPlain, VALID, {VK_UP, VK_RETURN}, TAKES, 24, 1, 17},
        {"opens on 2024-12-24 18:30:05, Escape", pSetUp, VALID, {VK_ESCAPE}, NONE, 24, -1, 0},
        {"opens on a new cell, Escape", pSetUp, NEW_CELL, {VK_ESCAPE}, NONE, 0, -1, 0},
        {"opens on 30 February, Escape", pSetUp, NO_DATE, {VK_ESCAPE}, NONE, 0, -1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.szWhat);
        CellInputFixture f;
        ASSERT_TRUE(f.Open());
        auto* pCell = dynamic_cast<CExtGridCellDateTime*>(f.grid.GetCell(2, 1, 0, 0, c.pClass));
        ASSERT_NE(nullptr, pCell);
        ASSERT_TRUE(pCell->IsKindOf(c.pClass));
        const COleDateTime::DateTimeStatus status = c.value == VALID      ? COleDateTime::valid
                                                    : c.value == NEW_CELL ? COleDateTime::null
                                                                          : COleDateTime::invalid;
        if (c.value == VALID)
        {
            ASSERT_TRUE(pCell->ValueSet(COleDateTime(2024, 12, 24, 18, 30, 5)));
        }
        else if (c.value == NO_DATE)
        {
            ASSERT_FALSE(pCell->ValueSetParts(2024, 2, 30, 0, 0, 0));
        }
        ASSERT_EQ(status, pCell->ValueGet().GetStatus());
        ASSERT_NE(0u, pCell->GetStyle() & 0x2000000);
        const double lfBefore = pCell->ValueGet().m_dt;
        CellInputPickerSetUpCell::s_nSetUps = 0;
        f.Focus(2, 1);
        CellInputGrid& grid = f.grid;
        int nFinalDayHeard = 0, nFinalsHeard = 0;
        bool bRequestOfTheCell = true;
        if (c.hook != NONE)
            grid.m_fnDatePick = [&](const CExtDatePickerWnd::SELECTION_NOTIFICATION& n, CExtGridCellPopupTrack& track) {
                bRequestOfTheCell = bRequestOfTheCell && &track.m_cell == pCell && track.m_nColNo == 2
                                    && track.m_nRowNo == 1 && &track.m_wndGrid == &grid;
                if (n.IsFinalSelection())
                {
                    ++nFinalsHeard;
                    nFinalDayHeard = n.m_dtBegin.GetDay();
                }
                return c.hook == TAKES;
            };
        std::vector<CellInputKey> keys;
        for (WORD vk : c.keys)
            for (const CellInputKey& k : CellInputChord(vk))
                keys.push_back(k);
        ASSERT_TRUE(CellInputRun([&] {
            if (!CellInputSendKeys(CellInputChord(VK_F4)) || !CellInputWaitFor([&] {
                    CExtPopupMenuSite& site = CExtPopupMenuSite::g_DefPopupMenuSite;
                    CExtPopupMenuWnd* pTop = site.GetTopMenu();
                    return CExtGridCell::g_pTrackedCell == pCell && pTop != nullptr && pTop->IsAnimationFinished()
                           && site.GetAnimatingMenu() == nullptr
                           && dynamic_cast<CExtPopupDatePickerMenuWnd*>(pTop) != nullptr
                           && ::IsWindowVisible(::GetWindow(pTop->GetSafeHwnd(), GW_CHILD));
                }))
                return false;
            return CellInputSendKeys(keys)
                   && CellInputWaitFor([&] { return CExtGridCell::g_pTrackedCell == nullptr; });
        }, grid.GetSafeHwnd())) << "waits done: " << g_nCellInputWaitsDone;
        EXPECT_EQ(c.nFinalDayHeard, nFinalDayHeard);
        EXPECT_EQ(c.nFinalDayHeard != 0 ? 1 : 0, nFinalsHeard);
        EXPECT_TRUE(bRequestOfTheCell);
        if (c.nCommits >= 0)
        {
            EXPECT_EQ((size_t)c.nCommits, grid.m_commits.size());
        }
        const COleDateTime dt = pCell->ValueGet();
        EXPECT_EQ(status, dt.GetStatus());
        if (c.value == VALID)
        {
            EXPECT_EQ(2024, dt.GetYear());
            EXPECT_EQ(12, dt.GetMonth());
            EXPECT_EQ(c.nDay, dt.GetDay());
            EXPECT_EQ(18, dt.GetHour());
            EXPECT_EQ(30, dt.GetMinute());
            EXPECT_EQ(5, dt.GetSecond());
            if (c.nDay == 24)
            {
                EXPECT_EQ(lfBefore, dt.m_dt) << "the value stays as it was";
            }
        }
        if (c.pClass != pSetUp)
            continue;
        ASSERT_EQ(1, CellInputPickerSetUpCell::s_nSetUps);
        const COleDateTime& dtBegin = CellInputPickerSetUpCell::s_dtBegin;
        const COleDateTime& dtEnd = CellInputPickerSetUpCell::s_dtEnd;
        if (c.value == VALID)
        {
            const COleDateTime dtDay(2024, 12, 24, 0, 0, 0);
            EXPECT_EQ(COleDateTime::valid, dtBegin.GetStatus());
            EXPECT_EQ(dtDay.m_dt, dtBegin.m_dt);
            EXPECT_EQ(dtDay.m_dt, dtEnd.m_dt);
        }
        else
        {
            EXPECT_NE(COleDateTime::valid, dtBegin.GetStatus());
            EXPECT_NE(COleDateTime::valid, dtEnd.GetStatus());
        }
    }
}
