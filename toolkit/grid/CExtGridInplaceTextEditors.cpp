/*
 * Runs text editing inside a grid cell: an edit control is laid over the cell, the cell is asked
 * about changes, and the final text is handed back. InplaceCreate builds the window; from then on
 * WindowProc sorts messages into text changes, arrow keys and ends. ValidatedChange lets the
 * control act first and takes the change back when the cell refuses it. EndEdit and InplaceFinish
 * close the editing once, and the object goes with its window. A call to the cell may destroy the
 * editor, so the code keeps what it still needs in locals and checks the window handle afterwards.
 */
#include "CExtGridInplaceTextEditors.h"

#include "CExtGridCell.h"
#include "CExtGridInplaceEditors.h"
#include "CExtGridWnd.h"
#include <ExtPaintShared.h>

#include <algorithm>

// The toolkit control is named as the runtime base, so IsKindOf steps from the editor straight to
// it; the template between them does not appear in that chain.
IMPLEMENT_DYNAMIC(CExtGridInplaceEditMasked, CExtEditMasked)
IMPLEMENT_DYNAMIC(CExtGridInplaceEditSystemNumber, CExtEditSystemNumber)
IMPLEMENT_DYNAMIC(CExtGridInplaceEditSystemCurrency, CExtEditSystemCurrency)

void CExtGridInplaceEditMasked::MaskFrom(const CExtEditWithBehavior::CBehaviorMasked& source)
{
    // The old rules go first, so a second call replaces them instead of adding to them. The source
    // must belong to another control: given this editor's own behaviour, the list would be empty
    // before the loop reads it.
    GetRules().RemoveAll();
    for (INT_PTR i = 0; i < source.GetRules().GetSize(); ++i)
        GetRules().Add(source.GetRules()[i]);
    SetPromptChar(source.GetPromptChar());
    SetFlagBit0(source.GetFlagBit0());
    SetFlagBit1(source.GetFlagBit1());
    SetFlagBit2(source.GetFlagBit2());
    SetMask(source.GetMask());
}

template <class TEdit>
CString CExtGridInplaceTextEditT<TEdit>::WindowTextGet() const
{
    CString strText;
    // The length leaves out the terminating null, hence the extra one: for "abc" it is 3 and the
    // buffer holds 4.
    const int nLength = ::GetWindowTextLengthA(this->m_hWnd);
    ::GetWindowTextA(this->m_hWnd, strText.GetBuffer(nLength + 1), nLength + 1);
    // The system may report a length larger than the text really has, so the string's size is
    // taken from the terminating null and not from nLength.
    strText.ReleaseBuffer();
    return strText;
}

// Keeps a CException from leaving the creation. After a nullptr result the object is already
// deleted, directly or with its window, so the caller must not touch it again; the editor
// therefore has to be allocated with new.
template <class TEdit>
HWND CExtGridInplaceTextEditT<TEdit>::InplaceCreate()
{
    try
    {
        return InplaceCreateWindow();
    }
    catch (CException* e)
    {
        e->Delete();
    }
    // A window already made takes the editor with it; else the editor goes here.
    if (this->m_hWnd != nullptr && ::IsWindow(this->m_hWnd))
        ::DestroyWindow(this->m_hWnd);
    else
        delete this;
    return nullptr;
}

// Works in a fixed order: font, look, window, colours, text, selection, focus. The look comes
// before the window because the read-only and password answers are part of the creation style. A
// failure up to the attaching of the window deletes the object and returns nullptr.
template <class TEdit>
HWND CExtGridInplaceTextEditT<TEdit>::InplaceCreateWindow()
{
    CExtGridCell& cell = this->m_cell;
    CExtGridBaseWnd& wndGrid = this->m_wndGrid;
    const HWND hGrid = wndGrid.GetSafeHwnd();
    if (hGrid == nullptr)
    {
        delete this;
        return nullptr;
    }
    // The cell's font, else the grid's, else the stock ones; the editor keeps its own copy.
    bool bMustDelete = false;
    HFONT hFont = cell.QueryFont(wndGrid, this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo,
                                 this->m_nRowNo, this->m_nColType, this->m_nRowType,
                                 CExtGridCell::AreaFlagsFromCellTypes(this->m_nColType, this->m_nRowType),
                                 bMustDelete, 0);
    if (hFont == nullptr)
    {
        // A font that comes from the grid or from stock is not the editor's to delete, so the flag
        // is cleared with the change of source.
        bMustDelete = false;
        hFont = (HFONT)::SendMessageA(hGrid, WM_GETFONT, 0, 0);
    }
    if (hFont == nullptr)
        hFont = (HFONT)::GetStockObject(DEFAULT_GUI_FONT);
    if (hFont == nullptr)
        hFont = (HFONT)::GetStockObject(SYSTEM_FONT);
    LOGFONTA lf = {};
    const bool bFontRead = hFont != nullptr && ::GetObjectA(hFont, sizeof(lf), &lf) != 0;
    // Only the LOGFONT is needed from here on, so a font the cell handed over for deletion is
    // released at once, whether or not it could be read.
    if (bMustDelete && hFont != nullptr)
        ::DeleteObject(hFont);
    if (!bFontRead || !m_font.CreateFontIndirect(&lf))
    {
        delete this;
        return nullptr;
    }
    bool bReadOnly = false, bPassword = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    // There is no window yet, so the cell gets nullptr for it. Both colours start as COLORREF(-1),
    // which the colour choice below takes as not set.
    cell.OnInplaceControlQueryAppearance(nullptr, wndGrid, this->m_nColNo, this->m_nRowNo, this->m_nColType,
                                         this->m_nRowType, bReadOnly, bPassword, clrBack, clrText);
    const DWORD dwStyle = GridInplaceEditStyle(cell, this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo,
                                               this->m_nRowNo, this->m_nColType, this->m_nRowType, bReadOnly,
                                               bPassword);
    InplacePrepareControl();
    // The rich edit's classic window class comes with its library.
    if (m_strClassName.CompareNoCase("RICHEDIT") == 0)
    {
        static const HMODULE s_hRichEdit = ::LoadLibraryA("RICHED32.DLL");
        (void)s_hRichEdit;
    }
    // While this is set, the WM_SETTEXT messages of the setup go straight to the control;
    // otherwise ValidatedChange would ask the cell to approve its own starting text.
    m_bCreating = true;
    // The window is created plainly and attached afterwards, so the messages of its creation do
    // not pass through WindowProc or reach the cell.
    const HWND hWnd = ::CreateWindowExA(0, m_strClassName, "", dwStyle, this->m_rcEditor.left, this->m_rcEditor.top,
                                        this->m_rcEditor.right - this->m_rcEditor.left,
                                        this->m_rcEditor.bottom - this->m_rcEditor.top,
                                        this->IsInGrid() ? hGrid : this->m_pWndParent->GetSafeHwnd(), nullptr,
                                        AfxGetInstanceHandle(), nullptr);
    if (hWnd == nullptr || !this->SubclassWindow(hWnd))
    {
        if (hWnd != nullptr)
            ::DestroyWindow(hWnd);
        delete this;
        return nullptr;
    }
    if (bPassword)
        ::SendMessageA(hWnd, EM_SETPASSWORDCHAR, (WPARAM)(BYTE)cell.PasswordCharGet(), 0);
    ::SendMessageA(hWnd, WM_SETFONT, (WPARAM)(HFONT)m_font.GetSafeHandle(), FALSE);
    ::SendMessageA(hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    // Each colour is the first one set of: the cell's own two, for a read-only cell the grid's
    // line colour (text) and window colour (background), and the look query's.
    const COLORREF clrNone = COLORREF(-1);
    auto first = [clrNone](std::initializer_list<COLORREF> colours) {
        for (COLORREF clr : colours)
            if (clr != clrNone)
                return clr;
        return clrNone;
    };
    // For example, a read-only cell with neither colour of its own set gets the grid's line
    // colour, and the look query's clrText is passed over; an editable one gets clrText.
    const COLORREF clrTextUsed =
        first({cell.TextColorGet(0), cell.TextColorGet(1), bReadOnly ? wndGrid.GetLineColor() : clrNone, clrText});
    const COLORREF clrBackUsed = first(
        {cell.BkColorGet(0), cell.BkColorGet(1), bReadOnly ? wndGrid.GetColor(COLOR_WINDOW) : clrNone, clrBack});
    if (clrTextUsed != clrNone)
        this->SetTextColor(clrTextUsed);
    if (clrBackUsed != clrNone)
        this->SetBkColor(clrBackUsed);
    // The text, read back and set again when the control reformatted it.
    if (InplaceControlCreated())
        m_strInitial = WindowTextGet();
    else
        cell.TextGetForEdit(m_strInitial);
    if (!m_strInitial.IsEmpty())
    {
        ::SetWindowTextA(hWnd, m_strInitial);
        const CString strShown = WindowTextGet();
        if (strShown != m_strInitial)
            ::SetWindowTextA(hWnd, strShown);
    }
    // Taken from the window after any reformatting, so it can differ from m_strInitial from the
    // start. The change query receives both.
    m_strCurrent = WindowTextGet();
    m_bCreating = false;
    // Where the editing came from decides the selection: from the left neighbour the caret is
    // at the start, from the right one at the end, else all is selected (unless the cell
    // leaves the selection to the control).
    const LONG nPrevCol = this->m_nPrevColNo, nPrevRow = this->m_nPrevRowNo;
    // Option 0x04 comes before the neighbour rules and removes the selection; 0x02 only stops the
    // final select-all. In the same row, coming from column 2 to column 3 puts the caret at the
    // start, and coming from column 4 puts it at the end.
    if ((m_nOptions & 0x04) != 0)
        ::SendMessageA(hWnd, EM_SETSEL, (WPARAM)-1, -1);
    else if (nPrevRow == this->m_nRowNo && nPrevCol + 1 == this->m_nColNo)
        ::SendMessageA(hWnd, EM_SETSEL, 0, 0);
    else if (nPrevRow == this->m_nRowNo && nPrevCol == this->m_nColNo + 1)
    {
        // No selection, the caret at the end (where the editing came from).
        const int nLength = ::GetWindowTextLengthA(hWnd);
        ::SendMessageA(hWnd, EM_SETSEL, (WPARAM)nLength, nLength);
    }
    else if ((m_nOptions & 0x02) == 0)
        ::SendMessageA(hWnd, EM_SETSEL, 0, -1);
    ::SendMessageA(hWnd, EM_SCROLLCARET, 0, 0);
    ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_SHOWWINDOW);
    ::SetFocus(hWnd);
    return hWnd;
}

// The cell gets strNew by reference, so it can replace the text as well as accept or refuse it.
// bFinishing tells the last query, made when the editing ends, from those made after a change.
template <class TEdit>
bool CExtGridInplaceTextEditT<TEdit>::InplaceTextChanging(LPCSTR lpszInitial, LPCSTR lpszCurrent, CString& strNew,
                                                          bool bFinishing)
{
    return this->m_cell.OnInplaceControlTextChanging(this->m_hWnd, this->m_wndGrid, this->m_nColNo, this->m_nRowNo,
                                                     this->m_nColType, this->m_nRowType, lpszInitial, lpszCurrent,
                                                     strNew, bFinishing);
}

// Reads the window's text, asks the cell, and stores the text as the cell left it when it agrees;
// a refusal leaves m_strCurrent as it was. The two older texts are passed as local copies because
// the cell may destroy the editor during the query.
template <class TEdit>
bool CExtGridInplaceTextEditT<TEdit>::CommitText(bool bFinishing)
{
    const HWND hWnd = this->m_hWnd;
    CString strNew = WindowTextGet();
    const CString strInitial = m_strInitial, strCurrent = m_strCurrent;
    const bool bAgreed = InplaceTextChanging(strInitial, strCurrent, strNew, bFinishing);
    if (bAgreed && ::IsWindow(hWnd))
        m_strCurrent = strNew;
    return bAgreed;
}

// Returns true only when this call carried the end through: false means the editing had ended
// before or the window went during the query. A refused text does not keep the editor open; it
// finishes with bApply false.
template <class TEdit>
bool CExtGridInplaceTextEditT<TEdit>::EndEdit(bool bApply, UINT nKey)
{
    if (this->IsEditingEnded())
        return false;
    // Set before anything else, because handing the focus to the grid later sends WM_KILLFOCUS
    // here, and that second request has to find the editing ended.
    this->EditingEndedSet();
    const HWND hWnd = this->m_hWnd;
    if (bApply)
    {
        const bool bAgreed = CommitText(true);
        if (!::IsWindow(hWnd))
            return false;
        bApply = bAgreed;
    }
    InplaceFinish(bApply, nKey);
    return true;
}

// Records the end key first, then tells the cell, then removes the window. The text, grid and
// rectangle are copied beforehand because the cell's handler may already destroy the editor;
// nothing of the object is used after that call.
template <class TEdit>
void CExtGridInplaceTextEditT<TEdit>::InplaceFinish(bool bApply, UINT nKey)
{
    const HWND hWnd = this->m_hWnd;
    GridInplaceEndKeySet(this->m_wndGrid, nKey);
    const CString strCurrent = m_strCurrent;
    CExtGridBaseWnd& wndGrid = this->m_wndGrid;
    const RECT rcCellExtra = this->m_rcCellExtra;
    this->m_cell.OnInplaceControlTextChanged(hWnd, wndGrid, this->m_nColNo, this->m_nRowNo, this->m_nColType,
                                             this->m_nRowType, strCurrent, bApply);
    // The grid gets the focus and the cell's area back; the window goes (the object with it).
    GridInplaceDestroy(wndGrid, hWnd, rcCellExtra);
}

// Saves text and selection, lets the control handle the message, then asks the cell about the
// result. With "12" and the caret at 1, a typed x gives "1x2"; if the cell refuses, "12" returns
// with the caret at 1. The query is made even when the text stayed the same, as after the Home
// key.
template <class TEdit>
LRESULT CExtGridInplaceTextEditT<TEdit>::ValidatedChange(UINT message, WPARAM wParam, LPARAM lParam, bool bGrow)
{
    const HWND hWnd = this->m_hWnd;
    // Sends the text messages raised inside this method, such as the EM_REPLACESEL that restores
    // the old text, directly to the control; without it they would start another validation.
    m_bInChange = true;
    if (message == WM_CHAR)
        m_nOptions |= 0x01;
    const CString strOld = WindowTextGet();
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(hWnd, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    const LRESULT lResult = Base::WindowProc(message, wParam, lParam);
    if (!::IsWindow(hWnd))
        return lResult;
    // Option 0x01 is up only while the control itself handles a typed character. It is cleared
    // after the window check because the options go with the object.
    m_nOptions &= ~0x01;
    const bool bAgreed = CommitText(false);
    if (!::IsWindow(hWnd))
        return lResult;
    if (!bAgreed)
    {
        // The old text comes back with its selection, without flicker.
        ::SendMessageA(hWnd, WM_SETREDRAW, FALSE, 0);
        ::SendMessageA(hWnd, EM_SETSEL, 0, -1);
        ::SendMessageA(hWnd, EM_REPLACESEL, FALSE, (LPARAM)(LPCSTR)strOld);
        ::SendMessageA(hWnd, EM_SETSEL, dwStart, (LPARAM)dwEnd);
        ::SendMessageA(hWnd, EM_SCROLLCARET, 0, 0);
        ::SendMessageA(hWnd, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        ::UpdateWindow(hWnd);
    }
    if (bGrow)
        GrowWithText();
    m_bInChange = false;
    return lResult;
}

// Fits the editor to its text when it lies in the grid and the cell asks for auto size. The new
// rectangle is worked out in the grid's client coordinates, which suit SetWindowPos only while the
// grid is the parent.
template <class TEdit>
void CExtGridInplaceTextEditT<TEdit>::GrowWithText()
{
    CExtGridBaseWnd& wndGrid = this->m_wndGrid;
    const HWND hGrid = wndGrid.GetSafeHwnd();
    if (!this->IsInGrid() || hGrid == nullptr || !this->m_cell.IsInplaceEditAutoSize())
        return;
    CString strText = WindowTextGet();
    // The added blanks leave some room to the right of the text for the next characters.
    strText += "      ";
    HDC hDC = ::GetDC(hGrid);
    if (hDC == nullptr)
        return;
    bool bMustDelete = false;
    HFONT hFont = this->m_cell.QueryFont(wndGrid, this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo,
                                         this->m_nRowNo, this->m_nColType, this->m_nRowType, 0, bMustDelete, 0);
    if (hFont == nullptr)
    {
        hFont = (HFONT)::SendMessageA(hGrid, WM_GETFONT, 0, 0);
        bMustDelete = false;
    }
    CRect rcText(0, 0, 0, 0);
    {
        CDC dc;
        dc.Attach(hDC);
        rcText =
            MeasureTextEx(0, 0, dc, hFont, strText, DT_NOPREFIX | DT_LEFT | (IsMultiLine() ? 0 : DT_SINGLELINE));
        // The CDC is only borrowing the handle: without the detach its destructor would delete a
        // DC that has to go back through ReleaseDC.
        dc.Detach();
    }
    if (bMustDelete && hFont != nullptr)
        ::DeleteObject(hFont);
    ::ReleaseDC(hGrid, hDC);
    RECT rcData = {};
    wndGrid.QueryClientRect(rcData);
    RECT rcNow = {};
    ::GetWindowRect(this->m_hWnd, &rcNow);
    ::MapWindowPoints(nullptr, hGrid, reinterpret_cast<POINT*>(&rcNow), 2);
    // The width follows the text up to the data area's edge but never falls below the starting
    // width, which wins over the edge. With left 100, a starting width of 80 and the edge at 400,
    // a text 150 wide gives right 250, one 500 wide gives 400 and one 30 wide gives 180.
    RECT rcNew = rcNow;
    const RECT& rcStart = this->m_rcEditorAtStart;
    const LONG nWidth = rcText.right - rcText.left;
    if (nWidth != rcNow.right - rcNow.left)
        rcNew.right =
            std::max(std::min(rcNow.left + nWidth, rcData.right), rcNow.left + (rcStart.right - rcStart.left));
    if (IsMultiLine())
    {
        const LONG nHeight = rcText.bottom - rcText.top + 4;
        if (nHeight != rcNow.bottom - rcNow.top)
            rcNew.bottom =
                std::max(std::min(rcNow.top + nHeight, rcData.bottom), rcNow.top + (rcStart.bottom - rcStart.top));
    }
    if (!::EqualRect(&rcNew, &rcNow))
        ::SetWindowPos(this->m_hWnd, nullptr, rcNew.left, rcNew.top, rcNew.right - rcNew.left,
                       rcNew.bottom - rcNew.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Decides whether the arrow moves the caret or leaves the cell. Leaving needs an inner cell,
// neither Ctrl nor Shift held, the grid's style bit for that direction and a scroll mode other
// than 3. Up and down then leave from any caret position; left and right must also pass the edge
// test.
template <class TEdit>
LRESULT CExtGridInplaceTextEditT<TEdit>::OnArrowKey(WPARAM wParam, LPARAM lParam)
{
    auto* pGrid = dynamic_cast<CExtGridWnd*>(&this->m_wndGrid);
    const bool bHorz = wParam == VK_LEFT || wParam == VK_RIGHT;
    const DWORD dwGridStyle = pGrid != nullptr ? pGrid->GetGridStyle() : 0;
    bool bLeave = pGrid != nullptr && this->m_nColType == 0 && this->m_nRowType == 0
                  && (::GetKeyState(VK_CONTROL) & 0x8000) == 0 && (::GetKeyState(VK_SHIFT) & 0x8000) == 0
                  && (dwGridStyle & (bHorz ? 0x20 : 0x40)) != 0 && pGrid->GetScrollMode(bHorz) != 3;
    // A selection keeps the key in the control. Otherwise the caret must be at the text's edge
    // with a column beyond it: in a grid of 5 columns, Right after the last character leaves
    // column 3 but not column 4.
    if (bLeave && bHorz)
    {
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessageA(this->m_hWnd, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
        const DWORD dwLength = (DWORD)::GetWindowTextLengthA(this->m_hWnd);
        if (dwStart != dwEnd)
            bLeave = false;
        else if (wParam == VK_LEFT)
            bLeave = dwStart == 0 && this->m_nColNo > 0;
        else
            bLeave = dwEnd == dwLength && this->m_nColNo < pGrid->ColumnCountGet() - 1;
    }
    // A key that only moves the caret skips ValidatedChange, so the cell gets no change query for
    // it.
    if (!bLeave)
        return Base::WindowProc(WM_KEYDOWN, wParam, lParam);
    const HWND hParent = this->IsInGrid() ? pGrid->GetSafeHwnd() : this->m_pWndParent->GetSafeHwnd();
    if (hParent == nullptr)
        return 0;
    // Everything used after EndEdit is read before it, since the object is normally gone by then.
    // The key is sent on even when the cell refused the text.
    const HWND hWnd = this->m_hWnd, hGrid = pGrid->GetSafeHwnd();
    EndEdit(true, (UINT)wParam);
    // The grid moves its focus with the key and the editing goes on at the new cell, unless
    // the grid's style keeps it from editing again after this way out.
    const LRESULT lResult = ::SendMessageA(hParent, WM_KEYDOWN, wParam, lParam);
    const DWORD dwNoReedit = bHorz ? 0x40000000 : 0x80000000;
    // The key may have run code that destroyed the grid or left the editor standing. Editing goes
    // on only if the handle still belongs to the same grid object and the old editor window is
    // gone.
    if ((dwGridStyle & dwNoReedit) == 0 && ::IsWindow(hGrid) && CWnd::FromHandlePermanent(hGrid) == pGrid
        && !::IsWindow(hWnd))
        static_cast<CExtGridBaseWnd*>(pGrid)->EditCell(-1, -1, 0, 0, true, nullptr);
    return lResult;
}

// Until the editing ends the cell sees each message first and can answer it itself. What remains
// is an end, a text change checked through ValidatedChange, or a message for the control.
template <class TEdit>
LRESULT CExtGridInplaceTextEditT<TEdit>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!this->IsEditingEnded())
    {
        LRESULT lResult = 0;
        if (this->m_cell.OnInplaceControlWindowProc(lResult, message, wParam, lParam, this->m_hWnd, this->m_wndGrid,
                                                    this->m_nVisibleColNo, this->m_nVisibleRowNo, this->m_nColNo,
                                                    this->m_nRowNo, this->m_nColType, this->m_nRowType,
                                                    this->m_rcCellExtra, this->m_rcCell, this->m_rcEditor))
            return lResult;
    }
    switch (message)
    {
    case WM_KILLFOCUS:
        EndEdit(!GridInplaceFocusLeavesTheApplication((HWND)wParam), 0);
        return 0;
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            EndEdit(false, 0);
        return 0;
    case WM_CANCELMODE:
        EndEdit(false, 0);
        return 0;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
        return 1;
    case WM_GETDLGCODE:
        // Asks a surrounding dialog to leave arrows, Tab, Enter and Escape to the editor;
        // otherwise the dialog would use them for its own navigation and buttons.
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_CHAR:
        // Swallowed so that the Tab key does not put a tab character into the text.
        if (wParam == '\t')
            return 0;
        return ValidatedChange(message, wParam, lParam, true);
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        // Setup, a change already being validated and an ended editing go straight to the control;
        // at other times text set by a program is checked like a paste.
        if (m_bCreating || m_bInChange || this->IsEditingEnded())
            break;
        return ValidatedChange(message, wParam, lParam, true);
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_RETURN:
            // In a multi-line editor Ctrl+Enter stays in the text. The key-down does not resize
            // the window; the WM_CHAR that follows it does.
            if (IsMultiLine() && (::GetKeyState(VK_CONTROL) & 0x8000) != 0)
                return ValidatedChange(message, wParam, lParam, false);
            // Enter normally applies, but for a cell whose style has 0x20000000 it ends the
            // editing without applying.
            EndEdit((this->m_cell.GetStyle() & 0x20000000) == 0, VK_RETURN);
            return 0;
        case VK_ESCAPE:
            EndEdit(false, VK_ESCAPE);
            return 0;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            return OnArrowKey(wParam, lParam);
        default:
            if (this->IsEditingEnded())
                break;
            // Delete (and Ctrl+Delete) change the text on the key-down itself: the width
            // follows the text as it does for typed characters.
            return ValidatedChange(message, wParam, lParam, true);
        }
        break;
    default:
        break;
    }
    return Base::WindowProc(message, wParam, lParam);
}

// The member bodies are visible only in this source file, so each control type the template is
// used with needs its instantiation here; a new one without it fails to link.
template class CExtGridInplaceTextEditT<CExtEditBase>;
template class CExtGridInplaceTextEditT<CExtEditMasked>;
template class CExtGridInplaceTextEditT<CExtEditSystemNumber>;
template class CExtGridInplaceTextEditT<CExtEditSystemCurrency>;
