/*
 * Creates the child windows that edit a cell's value in place and carries their values back to the
 * cell. Each InplaceCreate makes the control, takes its look from the cell, loads the start value
 * and records a committed value, then shows and focuses the window. Later the control's present
 * value is offered to the cell for agreement, and ReportValue tells the cell of the committed one.
 * Free functions at the top hold the font, style, focus, key and destruction handling that editors
 * share. When InplaceCreate returns false the object is already deleted and must not be touched.
 */
#include "CExtGridInplaceEditors.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridCell.h"
#include "CExtGridWnd.h"

#include <cstdio>
#include <cstdlib>

// Code asking whether a window is an in-place editor tests these records; each names the
// control class as its base.
IMPLEMENT_DYNAMIC(CExtGridInplaceDateTime, CExtDateTimeWnd)
IMPLEMENT_DYNAMIC(CExtGridInplaceDuration, CExtDurationWnd)
IMPLEMENT_DYNAMIC(CExtGridInplaceLL, CExtLLEditWnd)
IMPLEMENT_DYNAMIC(CExtGridInplaceHotKey, CExtEditHotKeyBase)
IMPLEMENT_DYNAMIC(CExtGridInplaceEditIPAddress, CIPAddressCtrl)
IMPLEMENT_DYNAMIC(CExtGridInplaceSlider, CExtSliderWnd)

namespace
{
// The child window ID of the editors made through their control class's Create; the hot key
// editor's plain edit window is made without one.
const UINT nIdInplaceControl = 0x7FFE;

bool KeyDown(int nVirtKey)
{
    // The high bit of the 16-bit result means down. GetKeyState answers for the message being
    // handled, not for the moment of the call.
    return (::GetKeyState(nVirtKey) & 0x8000) != 0;
}

// The first colour of the list that is set.
COLORREF FirstColour(std::initializer_list<COLORREF> colours)
{
    // COLORREF(-1) stands for no colour. Black is 0 and so counts as set. Callers list the colours
    // from the most to the least preferred.
    for (COLORREF clr : colours)
        if (clr != COLORREF(-1))
            return clr;
    return COLORREF(-1);
}

// Shows the made editor at the top of its siblings, with its ring calculated, and focuses it.
void ShowAndFocus(HWND hWnd)
{
    ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    ::SetFocus(hWnd);
}
} // namespace

// ---- what every editor shares --------------------------------------------------------------

bool GridInplaceFontCopy(CFont& font, CExtGridCell& cell, CExtGridBaseWnd& wndGrid, LONG nVisibleColNo,
                         LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    // The cell is asked for its font first, then the grid's window, then the stock fonts. Only the
    // description of the font found is used: the editor gets a font of its own, which does not
    // depend on how long the source lives.
    bool bMustDelete = false;
    HFONT hFont = cell.QueryFont(wndGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                 CExtGridCell::AreaFlagsFromCellTypes(nColType, nRowType), bMustDelete, 0);
    if (hFont == nullptr)
    {
        // Only a font that the cell handed over may be deleted. The flag is cleared so that the
        // grid's font, fetched next, is left alone whatever the query wrote there.
        bMustDelete = false;
        hFont = (HFONT)::SendMessageA(wndGrid.GetSafeHwnd(), WM_GETFONT, 0, 0);
    }
    if (hFont == nullptr)
        hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    if (hFont == nullptr)
        hFont = (HFONT)::GetStockObject(SYSTEM_FONT);
    LOGFONTA lf = {};
    // The description has to be read before the next step, which may delete the handle.
    const bool bRead = hFont != nullptr && ::GetObjectA(hFont, sizeof(lf), &lf) != 0;
    if (bMustDelete && hFont != nullptr)
        ::DeleteObject(hFont);
    // A CFont holds one handle at a time, so an earlier font is let go before the new one is made.
    // If the description could not be read, the caller gets false and an empty font object.
    if (font.GetSafeHandle() != nullptr)
        font.DeleteObject();
    return bRead && font.CreateFontIndirect(&lf);
}

DWORD GridInplaceEditStyle(const CExtGridCell& cell, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                           LONG nRowNo, INT nColType, INT nRowType, bool bReadOnly, bool bPassword)
{
    // The alignment and wrapping come from the layout the cell answers for drawing its text, so
    // the text stays in place when editing starts.
    const UINT nLayout = cell.QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                 CExtGridCell::AreaFlagsFromCellTypes(nColType, nRowType), 0);
    // WS_VISIBLE is left out: a window made with this style stays hidden until it is shown, which
    // lets its font, colours and value be set first.
    DWORD dwStyle = WS_CHILD;
    if ((nLayout & DT_CENTER) != 0)
        dwStyle |= ES_CENTER;
    else if ((nLayout & DT_RIGHT) != 0)
        dwStyle |= ES_RIGHT;
    // Multi-line editing and horizontal scrolling exclude each other here, because a multi-line
    // edit control with ES_AUTOHSCROLL does not wrap its lines at the edge.
    if ((cell.GetStyleEx() & (0x10 | 0x400000)) != 0 || (nLayout & DT_WORDBREAK) != 0)
        dwStyle |= ES_MULTILINE | ES_AUTOVSCROLL;
    else
        dwStyle |= ES_AUTOHSCROLL;
    if ((cell.GetStyle() & 0x20000000) != 0 || bReadOnly)
        dwStyle |= ES_READONLY;
    if (bPassword)
        dwStyle |= ES_PASSWORD;
    return dwStyle;
}

bool GridInplaceFocusLeavesTheApplication(HWND hWndNewFocus)
{
    // GetActiveWindow answers for the calling thread alone. While this thread has an active
    // window, the focus is taken to stay inside the application. With none, a null new focus or a
    // window of another thread counts as leaving.
    if (::GetActiveWindow() != nullptr)
        return false;
    return hWndNewFocus == nullptr || ::GetWindowThreadProcessId(hWndNewFocus, nullptr) != ::GetCurrentThreadId();
}

void GridInplaceTabToNextControl(HWND hWnd)
{
    const HWND hParent = ::GetParent(hWnd);
    if (hParent == nullptr || (::GetWindowLongA(hParent, GWL_STYLE) & WS_POPUP) != 0)
        return;
    // With lParam 0, WM_NEXTDLGCTL reads wParam as a direction: 0 for the next control, non-zero
    // for the previous one, which is what Shift asks for. It goes to the window above the editor's
    // parent, since that is the one holding the controls to move between.
    if (const HWND hOuter = ::GetParent(hParent))
        ::SendMessageA(hOuter, WM_NEXTDLGCTL, KeyDown(VK_SHIFT) ? 1 : 0, 0);
}

bool GridInplaceArrowMayLeave(CExtGridBaseWnd& wndGrid, WPARAM nKey, LONG nColNo, INT nColType, INT nRowType)
{
    auto* pGrid = dynamic_cast<CExtGridWnd*>(&wndGrid);
    // An arrow leaves only in a CExtGridWnd, from a cell whose column and row types are both 0,
    // and with neither Ctrl nor Shift down. In other cases it stays with the editor.
    if (pGrid == nullptr || nColType != 0 || nRowType != 0 || KeyDown(VK_CONTROL) || KeyDown(VK_SHIFT))
        return false;
    const DWORD dwStyle = pGrid->GetGridStyle();
    if (nKey == VK_LEFT || nKey == VK_RIGHT)
    {
        // Each axis has its own style bit that allows leaving, and scroll mode 3 on that axis
        // rules it out.
        if ((dwStyle & 0x20) == 0 || pGrid->GetScrollMode(true) == 3)
            return false;
        if (nKey == VK_LEFT)
            return nColNo > 0;
        // With 4 columns, column 2 may be left to the right (2 + 1 < 4) but column 3 may not (3 +
        // 1 is not below 4). Left needs a column number above 0.
        return nColNo + 1 < pGrid->ColumnCountGet();
    }
    // No row number is passed in, so up and down are not held back at the first or last row as
    // left and right are at the outer columns.
    return (dwStyle & 0x40) != 0 && pGrid->GetScrollMode(false) != 3;
}

LRESULT GridInplaceSendLeavingKey(CExtGridBaseWnd& wndGrid, HWND hWndEditor, HWND hParent, WPARAM wParam,
                                  LPARAM lParam)
{
    auto* pGrid = dynamic_cast<CExtGridWnd*>(&wndGrid);
    const HWND hGrid = wndGrid.GetSafeHwnd();
    // The style is read before the key is sent, because handling the key may destroy the editor
    // and even the grid. Afterwards the grid pointer is used again only once the permanent handle
    // map shows that the window still belongs to it.
    const DWORD dwStyle = pGrid != nullptr ? pGrid->GetGridStyle() : 0;
    const bool bHorz = wParam == VK_LEFT || wParam == VK_RIGHT;
    const LRESULT lResult = ::SendMessageA(hParent, WM_KEYDOWN, wParam, lParam);
    // A style bit for each axis stops here, so that the arrow moves on without opening an editor
    // in the cell it reaches.
    if ((dwStyle & (bHorz ? 0x40000000 : 0x80000000)) != 0)
        return lResult;
    // Inside a running editing loop the new editor replaces this one there.
    if (pGrid != nullptr && ::IsWindow(hGrid) && CWnd::FromHandlePermanent(hGrid) == pGrid
        && !::IsWindow(hWndEditor))
        static_cast<CExtGridBaseWnd*>(pGrid)->EditCell(-1, -1, 0, 0, true, nullptr);
    return lResult;
}

void GridInplaceEndKeySet(CExtGridBaseWnd& wndGrid, UINT nKey)
{
    // Grids of another class have no place for the key that ended the editing, and for them
    // nothing happens.
    if (auto* pGrid = dynamic_cast<CExtGridWnd*>(&wndGrid))
        pGrid->InplaceEndKeySet(nKey);
}

void GridInplaceDestroy(CExtGridBaseWnd& wndGrid, HWND hWnd, const RECT& rcCellExtra)
{
    // A call for a window that is already gone does nothing, so ending an editor twice does no
    // harm.
    if (!::IsWindow(hWnd))
        return;
    const HWND hGrid = wndGrid.GetSafeHwnd();
    const HWND hFocus = ::GetFocus();
    // The focus is looked up before the window is destroyed, since it could not be told
    // afterwards. IsChild covers controls that keep the focus in an inner window, as the address
    // control does with its fields.
    const bool bHadFocus = hFocus == hWnd || ::IsChild(hWnd, hFocus);
    if (hGrid != nullptr && ::IsWindow(hGrid))
    {
        // A running editing loop clears the handle itself.
        auto* pGrid = dynamic_cast<CExtGridWnd*>(&wndGrid);
        if (wndGrid.m_hWndInplaceEditor == hWnd && (pGrid == nullptr || !pGrid->InplaceLoopRunning()))
            wndGrid.m_hWndInplaceEditor = nullptr;
        ::InvalidateRect(hGrid, &rcCellExtra, TRUE);
        // The grid takes the focus only if the editor had it. An editor that closes because the
        // user went elsewhere does not pull the focus back.
        if (bHadFocus)
            ::SetFocus(hGrid);
    }
    ::DestroyWindow(hWnd);
}

// ---- date-time and duration ----------------------------------------------------------------

template class CExtGridInplaceFieldEditorT<CExtDateTimeWnd>;
template class CExtGridInplaceFieldEditorT<CExtDurationWnd>;
template class CExtGridInplaceFieldEditorT<CExtLLEditWnd>;

// The twelve arguments that each editor's constructor hands to its base. They are plain names, so
// a constructor using the macro has to keep exactly these parameter names.
#define GRID_INPLACE_SITE_ARGS                                                                                        \
    pWndParent, wndGrid, cell, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType, rcCellExtra, rcCell, \
        rcEditor

CExtGridInplaceDateTime::CExtGridInplaceDateTime(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell,
                                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, const RECT& rcCellExtra,
                                                 const RECT& rcCell, const RECT& rcEditor)
    : CExtGridInplaceFieldEditorT<CExtDateTimeWnd>(GRID_INPLACE_SITE_ARGS)
{
    // Marked null so that nothing passes for a date before InplaceCreate has read the control.
    m_dtInitial.SetStatus(COleDateTime::null);
    m_dtCommitted.SetStatus(COleDateTime::null);
}

namespace
{
// Look and value of a field editor (date-time, duration) as the cell wants them.
template <class TEditor>
bool CreateFieldEditor(TEditor* pEditor, HWND hParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell,
                       LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    // The conditions run in order: without a grid window or a font no window is attempted. On
    // failure the editor is deleted here, so the calling member function has to return at once
    // without using a member.
    if (wndGrid.GetSafeHwnd() == nullptr || !pEditor->EditorFontMake()
        || !pEditor->Create(CWnd::FromHandle(hParent), pEditor->EditorRect(), nIdInplaceControl,
                            WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP))
    {
        delete pEditor;
        return false;
    }
    const HWND hWnd = pEditor->m_hWnd;
    ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)pEditor->EditorFontGet(), FALSE);
    bool bReadOnly = false, bSecond = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    // The window already exists, so the cell gets its handle and can act on the control. The hot
    // key editor asks with a null handle instead, because there the answers decide the creation
    // style.
    cell.OnInplaceControlQueryAppearance(hWnd, wndGrid, nColNo, nRowNo, nColType, nRowType, bReadOnly, bSecond,
                                         clrBack, clrText);
    // The cell's colours win over the one the query returned. When none is set, the control keeps
    // its own.
    const COLORREF clrT = FirstColour({cell.TextColorGet(0), cell.TextColorGet(1), clrText});
    const COLORREF clrB = FirstColour({cell.BkColorGet(0), cell.BkColorGet(1), clrBack});
    if (clrT != COLORREF(-1))
        pEditor->SetTextColor(clrT);
    if (clrB != COLORREF(-1))
        pEditor->SetBkColor(clrB);
    // The fields line up as the cell lays out its text (a cell or grid may answer its own
    // layout): 1 right, 2 centre, else left.
    const UINT nLayout = cell.QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                 CExtGridCell::AreaFlagsFromCellTypes(nColType, nRowType), 0);
    pEditor->SetAlignment((nLayout & DT_RIGHT) != 0 ? 1 : (nLayout & DT_CENTER) != 0 ? 2 : 0);
    // Either source is enough: the query's answer or the cell's own style bit.
    if (bReadOnly || (cell.GetStyle() & 0x20000000) != 0)
        pEditor->SetReadOnly(true);
    return true;
}
} // namespace

bool CExtGridInplaceDateTime::InplaceCreate()
{
    // The start mode and date are taken before the window is made, so nothing that runs during its
    // creation can change what is loaded below.
    const int nMode = m_nStartMode;
    // A null or invalid start date opens the editor at the current time, as the control needs some
    // date to show.
    const COleDateTime dtStart = m_dtStart.GetStatus() == COleDateTime::valid ? m_dtStart : COleDateTime::GetCurrentTime();
    if (!CreateFieldEditor(this, ParentWindow(), m_wndGrid, m_cell, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo,
                           m_nRowNo, m_nColType, m_nRowType))
        return false;
    SetMode(nMode);
    SetDateTime(dtStart);
    // Read back from the control rather than copied from dtStart, so that later readings are
    // compared with the value in the form in which the control holds it.
    m_dtInitial = m_dtCommitted = GetDateTime();
    ShowAndFocus(m_hWnd);
    return true;
}

bool CExtGridInplaceDateTime::CommitValue()
{
    // OfferValue gets the committed value, the control's present one and the cell method that is
    // asked to agree. The duration, hot key, address and slider editors use it in the same way;
    // only the latitude and longitude editor asks the cell itself.
    return OfferValue(m_dtCommitted, GetDateTime(), &CExtGridCell::OnInplaceControlDateTimeChanging);
}

void CExtGridInplaceDateTime::ReportValue(HWND hWnd, bool bApply)
{
    // The cell gets a local copy, which stays good even if handling the report destroys this
    // editor.
    const COleDateTime dt = m_dtCommitted;
    m_cell.OnInplaceControlDateTimeChanged(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType, dt, bApply);
}

CExtGridInplaceDuration::CExtGridInplaceDuration(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell,
                                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                                 INT nColType, INT nRowType, const RECT& rcCellExtra,
                                                 const RECT& rcCell, const RECT& rcEditor)
    : CExtGridInplaceFieldEditorT<CExtDurationWnd>(GRID_INPLACE_SITE_ARGS)
{
}

bool CExtGridInplaceDuration::InplaceCreate()
{
    const COleDateTimeSpan spanStart = m_spanStart;
    if (!CreateFieldEditor(this, ParentWindow(), m_wndGrid, m_cell, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo,
                           m_nRowNo, m_nColType, m_nRowType))
        return false;
    SetDuration(spanStart);
    // As with the date, the span is read back, so the committed value is what the control really
    // holds.
    m_spanInitial = m_spanCommitted = GetDuration();
    ShowAndFocus(m_hWnd);
    return true;
}

bool CExtGridInplaceDuration::CommitValue()
{
    return OfferValue(m_spanCommitted, GetDuration(), &CExtGridCell::OnInplaceControlDurationChanging);
}

void CExtGridInplaceDuration::ReportValue(HWND hWnd, bool bApply)
{
    // The cell is told of the duration as days in a double: 36 hours are 129600 seconds, and
    // 129600 / 86400 gives 1.5.
    const double lfDays = m_spanCommitted.GetTotalSeconds() / 86400.0;
    m_cell.OnInplaceControlDurationChanged(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType, lfDays,
                                           bApply);
}

// ---- latitude and longitude ------------------------------------------------------------------

CExtGridInplaceLL::CExtGridInplaceLL(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell,
                                     LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                     INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor)
    : CExtGridInplaceFieldEditorT<CExtLLEditWnd>(GRID_INPLACE_SITE_ARGS)
{
}

bool CExtGridInplaceLL::InplaceCreate()
{
    if (!CreateFieldEditor(this, ParentWindow(), m_wndGrid, m_cell, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo,
                           m_nRowNo, m_nColType, m_nRowType))
        return false;
    // No start text is set here: whatever the control shows once it is created becomes both the
    // initial and the committed text.
    m_strInitial = m_strCommitted = GetText();
    ShowAndFocus(m_hWnd);
    return true;
}

bool CExtGridInplaceLL::CommitValue()
{
    // The cell may change the text it agrees to; what it agrees to is what it is told of.
    const HWND hWnd = m_hWnd;
    // The texts and the handle are held in locals because the cell may end the editing inside the
    // call. strNew is passed for the cell to change, so it cannot be the committed text itself.
    CString strNew = GetText();
    const CString strInitial = m_strInitial, strCommitted = m_strCommitted;
    const bool bAgreed = m_cell.OnInplaceControlTextChanging(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType,
                                                             m_nRowType, strInitial, strCommitted, strNew, true);
    // A member is written only while the window is still there, since the object may have gone
    // with it. The return value comes from a local and needs no such test.
    if (bAgreed && ::IsWindow(hWnd))
        m_strCommitted = strNew;
    return bAgreed;
}

void CExtGridInplaceLL::ReportValue(HWND hWnd, bool bApply)
{
    const CString strText = m_strCommitted;
    m_cell.OnInplaceControlTextChanged(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType, strText, bApply);
}

// ---- hot key -------------------------------------------------------------------------------

CExtGridInplaceHotKey::CExtGridInplaceHotKey(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell,
                                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor)
    : CExtGridInplaceEditorT<CExtEditHotKeyBase>(GRID_INPLACE_SITE_ARGS)
{
}

bool CExtGridInplaceHotKey::InplaceCreate()
{
    const HWND hGrid = m_wndGrid.GetSafeHwnd();
    if (hGrid == nullptr || !EditorFontMake())
    {
        delete this;
        return false;
    }
    bool bReadOnly = false, bPassword = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    // Asked before there is a window, hence the null handle: the read-only and password answers
    // become styles of the edit control created next.
    m_cell.OnInplaceControlQueryAppearance(nullptr, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType, bReadOnly,
                                           bPassword, clrBack, clrText);
    const DWORD dwStyle = GridInplaceEditStyle(m_cell, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo,
                                               m_nColType, m_nRowType, bReadOnly, bPassword);
    const HWND hEdit = ::CreateWindowExA(0, "EDIT", "", dwStyle, m_rcEditor.left, m_rcEditor.top,
                                         m_rcEditor.right - m_rcEditor.left, m_rcEditor.bottom - m_rcEditor.top,
                                         ParentWindow(), nullptr, AfxGetInstanceHandle(), nullptr);
    // The object is attached to an edit window made beforehand. If attaching fails, the object
    // does not own that window, so it is destroyed by hand before the object is deleted.
    if (hEdit == nullptr || !SubclassWindow(hEdit))
    {
        if (hEdit != nullptr)
            ::DestroyWindow(hEdit);
        delete this;
        return false;
    }
    if (bPassword)
        ::SendMessageA(hEdit, EM_SETPASSWORDCHAR, (WPARAM)(BYTE)m_cell.PasswordCharGet(), 0);
    ::SendMessageA(hEdit, WM_SETFONT, (WPARAM)EditorFontGet(), FALSE);
    ::SendMessageA(hEdit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // The cell's own colours first; a read-only cell shows the grid's window colour behind its
    // text; the look query's colours last.
    const COLORREF clrTextUsed = FirstColour({m_cell.TextColorGet(0), m_cell.TextColorGet(1), clrText});
    const COLORREF clrBackUsed = FirstColour({m_cell.BkColorGet(0), m_cell.BkColorGet(1),
                                              bReadOnly ? m_wndGrid.GetColor(COLOR_WINDOW) : COLORREF(-1), clrBack});
    if (clrTextUsed != COLORREF(-1))
        SetTextColor(clrTextUsed);
    if (clrBackUsed != COLORREF(-1))
        SetBkColor(clrBackUsed);
    ACCEL accel = {};
    // The low word is the key and bits 16 to 23 are the ACCEL flags. Ctrl+C is 0x00090043: key
    // 0x43, and flags 0x09 for FVIRTKEY and FCONTROL.
    accel.key = LOWORD(m_dwStart);
    accel.fVirt = (BYTE)(m_dwStart >> 16);
    SetAccel(accel);
    // Read back through ValueGet, so the committed value has the same packing as the values later
    // offered against it.
    m_dwCommitted = ValueGet();
    ShowAndFocus(hEdit);
    return true;
}

DWORD CExtGridInplaceHotKey::ValueGet() const
{
    // Zero stands for no hot key. Otherwise the result is packed as InplaceCreate unpacks it, key
    // low and flags from bit 16.
    if (!IsAccelDefined())
        return 0;
    return DWORD(GetAccelKey()) | (DWORD(GetAccelVirt()) << 16);
}

bool CExtGridInplaceHotKey::CommitValue()
{
    return OfferValue(m_dwCommitted, ValueGet(), &CExtGridCell::OnInplaceControlHotKeyChanging);
}

void CExtGridInplaceHotKey::ReportValue(HWND hWnd, bool bApply)
{
    m_cell.OnInplaceControlHotKeyChanged(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType, m_dwCommitted,
                                         bApply);
}

bool CExtGridInplaceHotKey::OwnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult)
{
    // Ctrl as it was when this key was pressed: the real-time state can already be up when a
    // quick Ctrl+Enter is taken from the queue.
    if (message != WM_KEYDOWN || wParam != VK_RETURN || (m_cell.GetStyleEx() & (0x10 | 0x400000)) == 0
        || !KeyDown(VK_CONTROL))
        return false;
    // Ctrl+Enter in a multi-line cell is a key like any other: it is captured.
    MSG msg = {m_hWnd, message, wParam, lParam, 0, {0, 0}};
    // The control's own version is named outright, because the override below would keep this
    // Enter back for the window procedure instead of capturing it.
    CExtEditHotKeyBase::PreTranslateMessage(&msg);
    lResult = 0;
    return true;
}

BOOL CExtGridInplaceHotKey::PreTranslateMessage(MSG* pMsg)
{
    // Enter, Escape and Tab are the editor's own keys: they reach its window procedure, which
    // ends the editing or captures Ctrl+Enter. The cell sees them first.
    if (!IsEditingEnded() && pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd
        && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_TAB))
        return m_cell.OnInplaceControlPreTranslateMessage(pMsg, m_hWnd, m_wndGrid, m_nVisibleColNo, m_nVisibleRowNo,
                                                          m_nColNo, m_nRowNo, m_nColType, m_nRowType, m_rcCellExtra,
                                                          m_rcCell, m_rcEditor)
                   ? TRUE
                   : FALSE;
    // Keys other than these three, and messages once the editing has ended, take the shared route.
    return CExtGIE<CExtEditHotKeyBase>::PreTranslateMessage(pMsg);
}

// ---- internet address ----------------------------------------------------------------------

CExtGridInplaceEditIPAddress* CExtGridInplaceEditIPAddress::s_pActive = nullptr;

CExtGridInplaceEditIPAddress::CExtGridInplaceEditIPAddress(CWnd* pWndParent, CExtGridBaseWnd& wndGrid,
                                                           CExtGridCell& cell, LONG nVisibleColNo,
                                                           LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                                           INT nColType, INT nRowType, const RECT& rcCellExtra,
                                                           const RECT& rcCell, const RECT& rcEditor)
    : CExtGridInplaceEditorT<CIPAddressCtrl>(GRID_INPLACE_SITE_ARGS)
{
}

bool CExtGridInplaceEditIPAddress::InplaceCreate()
{
    const HWND hGrid = m_wndGrid.GetSafeHwnd();
    if (hGrid == nullptr || !EditorFontMake())
    {
        delete this;
        return false;
    }
    const HFONT hFont = EditorFontGet();
    // Wide enough for four full fields, inside the grid's client area.
    RECT rc = m_rcEditor;
    // The sample is measured in the editor's own font, so the room needed follows that font. The
    // box is only ever enlarged here: a cell that is already big enough keeps its size.
    if (HDC hDC = ::GetDC(hGrid))
    {
        HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        SIZE size = {};
        const char szSample[] = "   000 . 000 . 000 . 000   ";
        ::GetTextExtentPoint32A(hDC, szSample, (int)sizeof(szSample) - 1, &size);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(hGrid, hDC);
        if (rc.right - rc.left < size.cx)
            rc.right = rc.left + size.cx;
        if (rc.bottom - rc.top < size.cy + 2)
            rc.bottom = rc.top + size.cy + 2;
    }
    RECT rcClient = {};
    ::GetClientRect(hGrid, &rcClient);
    // Right and bottom are corrected first, left and top last, so a box larger than the client
    // area keeps its beginning in view. With a client width of 100, a box from 60 to 180 moves to
    // -20 to 100 and then to 0 to 120.
    if (rc.right > rcClient.right)
        ::OffsetRect(&rc, rcClient.right - rc.right, 0);
    if (rc.bottom > rcClient.bottom)
        ::OffsetRect(&rc, 0, rcClient.bottom - rc.bottom);
    if (rc.left < rcClient.left)
        ::OffsetRect(&rc, rcClient.left - rc.left, 0);
    if (rc.top < rcClient.top)
        ::OffsetRect(&rc, 0, rcClient.top - rc.top);
    // Stored back so that m_rcEditor describes the window as it is really placed, not the smaller
    // cell area.
    m_rcEditor = rc;
    bool bReadOnly = false, bSecond = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    if (!Create(WS_CHILD | WS_VISIBLE, rc, CWnd::FromHandle(ParentWindow()), nIdInplaceControl))
    {
        delete this;
        return false;
    }
    const HWND hWnd = m_hWnd;
    m_cell.OnInplaceControlQueryAppearance(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType, bReadOnly,
                                           bSecond, clrBack, clrText);
    // The grid's window colour closes the list, as the brush made next needs a colour even when
    // the cell names none.
    m_clrBack = FirstColour({m_cell.BkColorGet(0), m_cell.BkColorGet(1), clrBack, m_wndGrid.GetColor(COLOR_WINDOW)});
    // The brush is handed out each time a field asks for its colours, so it has to live as long as
    // the window; PostNcDestroy deletes it.
    m_hBrushBack = ::CreateSolidBrush(m_clrBack);
    ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)hFont, FALSE);
    // The address control has no read-only state, so a read-only cell gets a disabled one.
    if (bReadOnly || (m_cell.GetStyle() & 0x20000000) != 0)
        ::EnableWindow(hWnd, FALSE);
    m_dwCommitted = m_dwStart;
    SetAddress(m_dwStart);
    // The field procedure is a static callback and finds its editor through this pointer, so it
    // must be set before the fields are redirected below. This also means that one address editor
    // is served at a time.
    s_pActive = this;
    // The field boxes are the control's edit children, left to right.
    int nField = 0;
    for (HWND hChild = ::GetWindow(hWnd, GW_CHILD); hChild != nullptr && nField < 4;
         hChild = ::GetWindow(hChild, GW_HWNDNEXT))
    {
        char szClass[16] = {};
        ::GetClassNameA(hChild, szClass, sizeof(szClass));
        // Other children are passed over without using up a place in the array.
        if (lstrcmpiA(szClass, "Edit") != 0)
            continue;
        m_hWndFields[nField++] = hChild;
    }
    // Sorted by their position: the order of the children is the control's business.
    for (int i = 0; i < nField; ++i)
        for (int j = i + 1; j < nField; ++j)
        {
            RECT a = {}, b = {};
            ::GetWindowRect(m_hWndFields[i], &a);
            ::GetWindowRect(m_hWndFields[j], &b);
            if (b.left < a.left)
                std::swap(m_hWndFields[i], m_hWndFields[j]);
        }
    // Each field's former procedure is kept at the same index as its window. FieldWindowProc
    // passes messages on to it, and RestoreFields puts it back.
    for (int i = 0; i < nField; ++i)
        m_pfnFieldProcs[i] =
            (WNDPROC)::SetWindowLongPtrA(m_hWndFields[i], GWLP_WNDPROC, (LONG_PTR)&FieldWindowProc);
    ShowAndFocus(hWnd);
    // Typing begins in the leftmost field. A move of the focus from one field to another does not
    // end the editing, because FieldWindowProc accepts windows inside the editor.
    if (m_hWndFields[0] != nullptr)
        ::SetFocus(m_hWndFields[0]);
    return true;
}

void CExtGridInplaceEditIPAddress::RestoreFields()
{
    // Fewer than four fields may have been found and redirected, so unused places are skipped.
    for (int i = 0; i < 4; ++i)
        if (m_hWndFields[i] != nullptr && m_pfnFieldProcs[i] != nullptr && ::IsWindow(m_hWndFields[i]))
            ::SetWindowLongPtrA(m_hWndFields[i], GWLP_WNDPROC, (LONG_PTR)m_pfnFieldProcs[i]);
}

void CExtGridInplaceEditIPAddress::ReportValue(HWND hWnd, bool bApply)
{
    m_cell.OnInplaceControlIPAddressChanged(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType,
                                            m_dwCommitted, bApply);
}

bool CExtGridInplaceEditIPAddress::CommitValue()
{
    // The first field ends up in the highest byte: fields 1, 2, 3 and 4 read as 0x01020304.
    DWORD dwNew = 0;
    ::SendMessageA(m_hWnd, IPM_GETADDRESS, 0, (LPARAM)&dwNew);
    return OfferValue(m_dwCommitted, dwNew, &CExtGridCell::OnInplaceControlIPAddressChanging);
}

bool CExtGridInplaceEditIPAddress::OwnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& lResult)
{
    switch (message)
    {
    // The fields ask their parent, this control, for their colours. A disabled edit asks with
    // WM_CTLCOLORSTATIC, so both messages are answered to keep the same background.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (m_hBrushBack == nullptr)
            return false;
        ::SetBkColor((HDC)wParam, m_clrBack);
        lResult = (LRESULT)m_hBrushBack;
        return true;
    case WM_DESTROY:
    {
        // A window gets WM_DESTROY before its children do, so the fields still exist. They need
        // their former procedures back before s_pActive is cleared, because FieldWindowProc drops
        // messages when there is no active editor.
        RestoreFields();
        if (s_pActive == this)
            s_pActive = nullptr;
        // A focus inside the window moves to the parent while the window still exists, so that
        // keyboard input is not left without a target.
        const HWND hParent = ::GetParent(m_hWnd);
        if (hParent != nullptr && ::GetFocus() != nullptr
            && (::GetFocus() == m_hWnd || ::IsChild(m_hWnd, ::GetFocus())))
            ::SetFocus(hParent);
        // False lets the message go on to the rest of the destruction handling.
        return false;
    }
    default:
        return false;
    }
}

LRESULT CALLBACK CExtGridInplaceEditIPAddress::FieldWindowProc(HWND hWnd, UINT message, WPARAM wParam,
                                                                LPARAM lParam)
{
    CExtGridInplaceEditIPAddress* pEditor = s_pActive;
    if (pEditor == nullptr || pEditor->m_hWnd == nullptr)
        return 0;
    int nField = -1;
    for (int i = 0; i < 4; ++i)
        if (pEditor->m_hWndFields[i] == hWnd)
            nField = i;
    if (nField < 0)
        return 0;
    // Taken now because the editor may be deleted while a key is handled below, after which its
    // members can no longer be read.
    const WNDPROC pfnPrevious = pEditor->m_pfnFieldProcs[nField];
    // Without this answer a dialog would take Tab, Enter, Escape and the arrows for its own
    // navigation. With it they arrive here as key messages and can be passed to the editor.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    const HWND hEditor = pEditor->m_hWnd;
    if (message == WM_KILLFOCUS && ::IsWindow(hEditor))
    {
        const HWND hNew = (HWND)wParam;
        // A move to the control itself or to another field is no end. Otherwise the editing
        // finishes, with true while the focus stays in the application and with false when it
        // leaves. The message stops here, since the field may be gone by then.
        if (hNew != hEditor && (hNew == nullptr || !::IsChild(hEditor, hNew)))
        {
            pEditor->FinishEditing(!GridInplaceFocusLeavesTheApplication(hNew), 0);
            return 0;
        }
    }
    // The virtual-key codes of the digit row equal the digits' characters, so one range test
    // serves key and character messages. The work is split between them: the key press removes the
    // selection and the character puts in the digit. With 192 fully selected, 7 first empties the
    // field and then fills it with 7.
    if (message >= WM_KEYFIRST && message <= 0x109 && wParam >= '0' && wParam <= '9')
    {
        char szText[8] = {};
        const int nLength = ::GetWindowTextA(hWnd, szText, sizeof(szText));
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessageA(hWnd, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
        // Forces a selection position into the text: in a field of 2 characters, a position of 5
        // or one that turns negative as an int becomes 2.
        auto clamp = [nLength](DWORD n) { return (int)n < 0 || (int)n > nLength ? nLength : (int)n; };
        int nStart = clamp(dwStart), nEnd = clamp(dwEnd);
        if (nStart > nEnd)
            std::swap(nStart, nEnd);
        if (message == WM_KEYDOWN)
        {
            // An empty field has nothing to remove, so the key goes to the field's former
            // procedure.
            if (nLength < 1)
                return ::CallWindowProcA(pfnPrevious, hWnd, message, wParam, lParam);
            if (nLength <= 3 && nEnd > nStart)
            {
                const CString strText(szText);
                const CString strNew = strText.Left(nStart) + strText.Mid(nEnd);
                ::SetWindowTextA(hWnd, strNew);
                ::SendMessageA(hWnd, EM_SETSEL, nStart, nStart);
            }
            return 0;
        }
        if (message == WM_CHAR)
        {
            // A field that already has three characters takes no further digit; the character is
            // swallowed.
            if (nLength < 3)
            {
                const CString strText(szText);
                CString strNew = strText.Left(nStart) + CString((char)wParam) + strText.Mid(nEnd);
                strNew = strNew.Left(4);
                const int nValue = std::atoi(strNew);
                int nCaret = nStart + 1;
                // The value is held within one byte. With 25 in the field and the caret at its
                // end, typing 9 gives 259, so the field shows 255 and the caret goes behind it.
                // Typing 3 instead gives 253, which stays.
                if (nValue > 255 || nValue < 0)
                {
                    strNew.Format("%d", nValue > 255 ? 255 : 0);
                    nCaret = strNew.GetLength();
                }
                if (nLength == 0)
                    nCaret = strNew.GetLength();
                ::SetWindowTextA(hWnd, strNew);
                ::SendMessageA(hWnd, EM_SETSEL, nCaret, nCaret);
            }
            return 0;
        }
        // Other messages in the range, such as the key's release, are not changed.
        return ::CallWindowProcA(pfnPrevious, hWnd, message, wParam, lParam);
    }
    // The editor's window sees the other keys before the field does, so it can end the editing or
    // act on them. If the field survives, its former procedure then handles the key as usual.
    if (message == WM_KEYDOWN)
    {
        ::SendMessageA(hEditor, message, wParam, lParam);
        // The editor may have ended: the field goes with it.
        if (!::IsWindow(hWnd))
            return 0;
    }
    return ::CallWindowProcA(pfnPrevious, hWnd, message, wParam, lParam);
}

void CExtGridInplaceEditIPAddress::PostNcDestroy()
{
    if (s_pActive == this)
        s_pActive = nullptr;
    // The brush is deleted only now, as the fields could still ask for it while the window was
    // being taken down.
    if (m_hBrushBack != nullptr)
        ::DeleteObject(m_hBrushBack);
    // The base comes last: the editor's life ends with its window, so no member may be used after
    // this call.
    CExtGridInplaceEditorT<CIPAddressCtrl>::PostNcDestroy();
}

// ---- slider --------------------------------------------------------------------------------

CExtGridInplaceSlider::CExtGridInplaceSlider(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell,
                                             LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                             const RECT& rcEditor)
    : CExtGridInplaceEditorT<CExtSliderWnd>(GRID_INPLACE_SITE_ARGS)
{
}

bool CExtGridInplaceSlider::InplaceCreate()
{
    // Made without WS_VISIBLE, so the slider stays hidden until its range and position are in
    // place.
    if (m_wndGrid.GetSafeHwnd() == nullptr || !EditorFontMake()
        || !Create(WS_CHILD | TBS_TOOLTIPS, m_rcEditor, CWnd::FromHandle(ParentWindow()), nIdInplaceControl))
    {
        delete this;
        return false;
    }
    const HWND hWnd = m_hWnd;
    // True while the control is being set up, and lowered once the starting position is recorded.
    m_bCreating = true;
    bool bReadOnly = false, bSecond = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    m_cell.OnInplaceControlQueryAppearance(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType, bReadOnly,
                                           bSecond, clrBack, clrText);
    SetBkColor(FirstColour({m_cell.BkColorGet(0), m_cell.BkColorGet(1), clrBack, m_wndGrid.GetColor(COLOR_WINDOW)}));
    ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)EditorFontGet(), FALSE);
    ::SendMessageA(hWnd, TBM_SETTIPSIDE, TBTS_BOTTOM, 0);
    // A trackbar has no read-only state either, so the window is disabled.
    if (bReadOnly || (m_cell.GetStyle() & 0x20000000) != 0)
        ::EnableWindow(hWnd, FALSE);
    SetLineSize(m_nLineSize);
    SetPageSize(m_nPageSize);
    // The range must come before the position, because a trackbar limits the position to the range
    // it has at that time. In the default range of 0 to 100, a start of 150 would be cut to 100.
    SetRange(m_nRangeMin, m_nRangeMax, FALSE);
    SetPos(m_nStartPos);
    // Read back so that a start outside the range counts as its limited value: with a range of 0
    // to 10, a start of 15 is recorded as 10.
    m_nPosInitial = m_nPosCommitted = GetPos();
    m_bCreating = false;
    ShowAndFocus(hWnd);
    return true;
}

bool CExtGridInplaceSlider::PositionCommit(bool)
{
    // The position is asked of the control itself, and the argument is not used, so the value
    // offered does not depend on which event led here.
    const int nNew = (int)::SendMessageA(m_hWnd, TBM_GETPOS, 0, 0);
    return OfferValue(m_nPosCommitted, nNew, &CExtGridCell::OnInplaceControlSliderChanging);
}

void CExtGridInplaceSlider::ReportValue(HWND hWnd, bool bApply)
{
    m_cell.OnInplaceControlSliderChanged(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType, m_nPosCommitted,
                                         bApply);
}
