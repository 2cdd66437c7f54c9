#include "CExtGridInplaceEdit.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridCell.h"
#include "CExtGridWnd.h"

#include <algorithm>
#include <initializer_list>

CExtGridInplaceEdit::CExtGridInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell,
                                         LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                         const RECT& rcEditor, LONG nPrevColNo, LONG nPrevRowNo)
    : m_pWndParent(pWndParent), m_wndGrid(wndGrid), m_cell(cell), m_nVisibleColNo(nVisibleColNo),
      m_nVisibleRowNo(nVisibleRowNo), m_nColNo(nColNo), m_nRowNo(nRowNo), m_nColType(nColType),
      m_nRowType(nRowType), m_rcCellExtra(rcCellExtra), m_rcCell(rcCell), m_rcEditor(rcEditor),
      m_nPrevColNo(nPrevColNo), m_nPrevRowNo(nPrevRowNo)
{
    // Inside the grid the editor takes one more pixel on every side for its ring; in another
    // window it is a plain edit.
    if (pWndParent == nullptr || pWndParent == &wndGrid
        || (pWndParent->GetSafeHwnd() != nullptr && pWndParent->GetSafeHwnd() == wndGrid.GetSafeHwnd()))
    {
        m_rcNcMargins = {3, 2, 2, 2};
        ::InflateRect(&m_rcEditor, 1, 1);
        m_bInGrid = true;
    }
    m_bFrame = (cell.GetStyleEx() & 0x4) == 0;
}

HWND CExtGridInplaceEdit::CreateFor(CExtGridInplaceEdit* pEdit)
{
    CExtGridCell& cell = pEdit->m_cell;
    DWORD dwStyle = WS_CHILD | ES_AUTOHSCROLL | ES_LEFT;
    if ((cell.GetStyleEx() & (0x10 | 0x400000)) != 0)
        dwStyle = (dwStyle & ~ES_AUTOHSCROLL) | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    pEdit->m_bCreating = true;
    if (!pEdit->CreateEx(0, "EDIT", "", dwStyle, pEdit->m_rcEditor, pEdit->m_pWndParent, 0))
    {
        delete pEdit;
        return nullptr;
    }
    const HWND hWnd = pEdit->m_hWnd;
    cell.TextGetForEdit(pEdit->m_strTextAtStart);
    pEdit->m_strCurrent = pEdit->m_strTextAtStart;
    ::SetWindowTextA(hWnd, pEdit->m_strTextAtStart);
    pEdit->m_bCreating = false;
    ::SendMessageA(hWnd, WM_SETFONT, ::SendMessageA(pEdit->m_wndGrid.GetSafeHwnd(), WM_GETFONT, 0, 0), FALSE);
    bool bReadOnly = false, bSecond = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    cell.OnInplaceControlQueryAppearance(hWnd, pEdit->m_wndGrid, pEdit->m_nColNo, pEdit->m_nRowNo,
                                         pEdit->m_nColType, pEdit->m_nRowType, bReadOnly, bSecond, clrBack, clrText);
    if (bReadOnly)
        ::SendMessageA(hWnd, EM_SETREADONLY, TRUE, 0);
    // Each colour is the first one set of: the cell's own two, for a read-only editor the grid's
    // line colour (text) and window colour (background), and the one the look query gave.
    auto first = [](std::initializer_list<COLORREF> colours) {
        for (COLORREF clr : colours)
            if (clr != COLORREF(-1))
                return clr;
        return COLORREF(-1);
    };
    const COLORREF clrNone = COLORREF(-1);
    CExtGridBaseWnd& wndGrid = pEdit->m_wndGrid;
    pEdit->m_clrText = first({cell.TextColorGet(0), cell.TextColorGet(1),
                              bReadOnly ? wndGrid.GetLineColor() : clrNone, clrText});
    pEdit->m_clrBack = first({cell.BkColorGet(0), cell.BkColorGet(1),
                              bReadOnly ? wndGrid.GetColor(COLOR_WINDOW) : clrNone, clrBack});
    if (pEdit->m_clrBack != clrNone)
        pEdit->m_hBrushBack = ::CreateSolidBrush(pEdit->m_clrBack);
    // Password input: the cell's mask character stands for every character typed.
    if (bSecond)
        ::SendMessageA(hWnd, EM_SETPASSWORDCHAR, (WPARAM)(BYTE)cell.PasswordCharGet(), 0);
    // The selection tells where the editing came from: from the left neighbour the caret is at
    // the start, from the right one at the end; else all the text is selected, unless the
    // cell's extended style asks for the control's own (0x4000).
    DWORD dwSelStart = 0, dwSelEnd = (DWORD)-1;
    bool bSelect = (cell.GetStyleEx() & 0x4000) == 0;
    if (pEdit->m_nPrevRowNo == pEdit->m_nRowNo && pEdit->m_nPrevColNo + 1 == pEdit->m_nColNo)
        dwSelEnd = 0, bSelect = true;
    else if (pEdit->m_nPrevRowNo == pEdit->m_nRowNo && pEdit->m_nPrevColNo == pEdit->m_nColNo + 1)
        dwSelStart = dwSelEnd = (DWORD)::GetWindowTextLengthA(hWnd), bSelect = true;
    if (bSelect)
        ::SendMessageA(hWnd, EM_SETSEL, dwSelStart, (LPARAM)dwSelEnd);
    ::SendMessageA(hWnd, EM_SCROLLCARET, 0, 0);
    // The ring is calculated again now that the window answers for it; the editor shows on top
    // of the grid's children and takes the focus.
    ::SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetFocus(hWnd);
    return hWnd;
}

CString CExtGridInplaceEdit::WindowTextGet() const
{
    CString strText;
    const int nLength = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, strText.GetBuffer(nLength + 1), nLength + 1);
    strText.ReleaseBuffer();
    return strText;
}

bool CExtGridInplaceEdit::CommitText()
{
    const HWND hWnd = m_hWnd;
    const CString strText = WindowTextGet();
    const bool bAgreed = m_cell.OnInplaceControlTextChanging(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType,
                                                             m_nRowType, m_strCurrent, strText);
    if (bAgreed && ::IsWindow(hWnd))
        m_strCurrent = strText;
    return bAgreed;
}

void CExtGridInplaceEdit::EndEditing(bool bApply, UINT nKey)
{
    if (m_bEnded || m_hWnd == nullptr)
        return;
    m_bEnded = true;
    const HWND hWnd = m_hWnd;
    const HWND hGrid = m_wndGrid.GetSafeHwnd();
    const bool bHadFocus = ::GetFocus() == hWnd;
    if (bApply && (::GetWindowLongA(hWnd, GWL_STYLE) & ES_READONLY) != 0)
        bApply = false;
    if (bApply)
    {
        const bool bAgreed = CommitText();
        if (!::IsWindow(hWnd))
            return;
        bApply = bAgreed;
    }
    if (CExtGridWnd* pGrid = dynamic_cast<CExtGridWnd*>(&m_wndGrid))
        pGrid->m_nLastEditorKey = nKey;
    // The cell hears the last text it accepted, applied or not.
    const CString strCurrent = m_strCurrent;
    m_cell.OnInplaceControlTextChanged(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType, strCurrent,
                                       bApply);
    if (!::IsWindow(hWnd))
        return;
    if (hGrid != nullptr && ::IsWindow(hGrid))
    {
        // A running editing loop clears the handle itself (and may meanwhile get the editor
        // that replaces this one).
        const auto* pGridWnd = dynamic_cast<const CExtGridWnd*>(&m_wndGrid);
        if (m_wndGrid.m_hWndInplaceEditor == hWnd && (pGridWnd == nullptr || !pGridWnd->InplaceLoopRunning()))
            m_wndGrid.m_hWndInplaceEditor = nullptr;
        ::InvalidateRect(hGrid, &m_rcCellExtra, TRUE);
        if (bHadFocus)
            ::SetFocus(hGrid);
    }
    // The object goes with its window.
    ::DestroyWindow(hWnd);
}

LRESULT CExtGridInplaceEdit::ValidatedChange(UINT message, WPARAM wParam, LPARAM lParam, bool bGrow)
{
    const HWND hWnd = m_hWnd;
    if (m_bEnded)
        return CWnd::WindowProc(message, wParam, lParam);
    m_bInChange = true;
    const CString strOld = WindowTextGet();
    DWORD dwStart = 0, dwEnd = 0;
    ::SendMessageA(hWnd, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
    const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
    if (!::IsWindow(hWnd))
        return lResult;
    const bool bAgreed = CommitText();
    if (!::IsWindow(hWnd))
        return lResult;
    if (!bAgreed)
    {
        ::SendMessageA(hWnd, WM_SETREDRAW, FALSE, 0);
        ::SendMessageA(hWnd, EM_SETSEL, 0, -1);
        ::SendMessageA(hWnd, EM_REPLACESEL, FALSE, (LPARAM)(LPCSTR)strOld);
        ::SendMessageA(hWnd, EM_SETSEL, dwStart, dwEnd);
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

void CExtGridInplaceEdit::GrowWithText()
{
    const HWND hGrid = m_wndGrid.GetSafeHwnd();
    if (!m_bInGrid || hGrid == nullptr || !m_cell.IsInplaceEditAutoSize())
        return;
    CString strText = WindowTextGet();
    strText += "      ";
    const bool bMultiLine = (m_cell.GetStyleEx() & (0x10 | 0x400000)) != 0;
    HDC hDC = ::GetDC(hGrid);
    if (hDC == nullptr)
        return;
    bool bMustDelete = false;
    HFONT hFont = m_cell.QueryFont(m_wndGrid, m_nVisibleColNo, m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType,
                                   m_nRowType, CExtGridCell::AreaFlagsFromCellTypes(m_nColType, m_nRowType),
                                   bMustDelete, 0);
    if (hFont == nullptr)
    {
        hFont = (HFONT)::SendMessageA(hGrid, WM_GETFONT, 0, 0);
        bMustDelete = false;
    }
    HGDIOBJ hOld = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    RECT rcText = {0, 0, 0, 0};
    ::DrawTextA(hDC, strText, strText.GetLength(), &rcText,
                DT_CALCRECT | DT_NOPREFIX | (bMultiLine ? 0 : DT_SINGLELINE));
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
    if (bMustDelete && hFont != nullptr)
        ::DeleteObject(hFont);
    ::ReleaseDC(hGrid, hDC);
    RECT rcData = {};
    m_wndGrid.QueryClientRect(rcData);
    RECT rcNow = {};
    ::GetWindowRect(m_hWnd, &rcNow);
    ::MapWindowPoints(nullptr, hGrid, reinterpret_cast<POINT*>(&rcNow), 2);
    RECT rcNew = rcNow;
    const LONG nMeasuredWidth = rcText.right - rcText.left;
    if (nMeasuredWidth != rcNow.right - rcNow.left)
        rcNew.right = std::max(std::min(rcNow.left + nMeasuredWidth, rcData.right),
                               rcNow.left + (m_rcEditor.right - m_rcEditor.left));
    if (bMultiLine)
    {
        const LONG nHeight = rcText.bottom - rcText.top + 4;
        if (nHeight != rcNow.bottom - rcNow.top)
            rcNew.bottom = std::max(std::min(rcNow.top + nHeight, rcData.bottom),
                                    rcNow.top + (m_rcEditor.bottom - m_rcEditor.top));
    }
    if (!::EqualRect(&rcNew, &rcNow))
        ::SetWindowPos(m_hWnd, nullptr, rcNew.left, rcNew.top, rcNew.right - rcNew.left, rcNew.bottom - rcNew.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CExtGridInplaceEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_bEnded)
    {
        LRESULT lResult = 0;
        if (m_cell.OnInplaceControlWindowProc(lResult, message, wParam, lParam, m_hWnd, m_wndGrid, m_nVisibleColNo,
                                              m_nVisibleRowNo, m_nColNo, m_nRowNo, m_nColType, m_nRowType,
                                              m_rcCellExtra, m_rcCell, m_rcEditor))
            return lResult;
    }
    switch (message)
    {
    case WM_NCCALCSIZE:
    {
        RECT* pRect = reinterpret_cast<RECT*>(lParam);
        pRect->left += m_rcNcMargins.left;
        pRect->top += m_rcNcMargins.top;
        pRect->right -= m_rcNcMargins.right;
        pRect->bottom -= m_rcNcMargins.bottom;
        return 0;
    }
    case WM_NCPAINT:
        PaintNcRing();
        return 0;
    case WM_SETCURSOR:
        ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        switch (wParam)
        {
        case VK_RETURN:
            if ((m_cell.GetStyleEx() & (0x10 | 0x400000)) != 0 && (::GetKeyState(VK_CONTROL) & 0x8000) != 0)
                return ValidatedChange(message, wParam, lParam, false); // a line break in a multi-line cell
            EndEditing((m_cell.GetStyle() & 0x20000000) == 0, VK_RETURN);
            return 0;
        case VK_ESCAPE:
            EndEditing(false, VK_ESCAPE);
            return 0;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            return OnArrowKey(wParam, lParam);
        default:
            return ValidatedChange(message, wParam, lParam, false);
        }
        break;
    case WM_CHAR:
        // Tab neither goes into the text nor moves on; Enter and Escape end the editing at their
        // key press, their characters would beep.
        if (wParam == '\t' || wParam == 0x1B
            || (wParam == '\r' && (::GetWindowLongA(m_hWnd, GWL_STYLE) & ES_MULTILINE) == 0))
            return 0;
        return ValidatedChange(message, wParam, lParam, true);
    case WM_SETTEXT:
    case EM_REPLACESEL:
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
    case WM_UNDO:
        if (m_bCreating || m_bInChange)
            break;
        return ValidatedChange(message, wParam, lParam, true);
    case WM_KILLFOCUS:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        EndEditing(true);
        return lResult;
    }
    case WM_ACTIVATEAPP:
        if (wParam == 0)
            EndEditing(false);
        return 0;
    case WM_CANCELMODE:
        EndEditing(false);
        return 0;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CExtGridInplaceEdit::OnArrowKey(WPARAM wParam, LPARAM lParam)
{
    auto* pGrid = dynamic_cast<CExtGridWnd*>(&m_wndGrid);
    const bool bHorz = wParam == VK_LEFT || wParam == VK_RIGHT;
    const DWORD dwGridStyle = pGrid != nullptr ? pGrid->GetGridStyle() : 0;
    bool bLeave = pGrid != nullptr && m_nColType == 0 && m_nRowType == 0 && (::GetKeyState(VK_CONTROL) & 0x8000) == 0
                  && (::GetKeyState(VK_SHIFT) & 0x8000) == 0 && (dwGridStyle & (bHorz ? 0x20 : 0x40)) != 0 && pGrid->GetScrollMode(bHorz) != 3;
    if (bLeave && bHorz)
    {
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessageA(m_hWnd, EM_GETSEL, (WPARAM)&dwStart, (LPARAM)&dwEnd);
        const DWORD dwLength = (DWORD)::GetWindowTextLengthA(m_hWnd);
        if (dwStart != dwEnd)
            bLeave = false;
        else if (wParam == VK_LEFT)
            bLeave = dwStart == 0 && m_nColNo > 0;
        else
            bLeave = dwEnd == dwLength && m_nColNo < pGrid->ColumnCountGet() - 1;
    }
    if (!bLeave)
        return CWnd::WindowProc(WM_KEYDOWN, wParam, lParam);
    const HWND hParent = m_pWndParent != nullptr ? m_pWndParent->GetSafeHwnd() : nullptr;
    if (hParent == nullptr)
        return 0;
    const HWND hWnd = m_hWnd, hGrid = pGrid->GetSafeHwnd();
    EndEditing(true, (UINT)wParam);
    // The grid moves its focus with the key and the editing goes on at the new cell, unless the
    // grid's style keeps it from editing again after this way out.
    const LRESULT lResult = ::SendMessageA(hParent, WM_KEYDOWN, wParam, lParam);
    const DWORD dwNoReedit = bHorz ? 0x40000000 : 0x80000000;
    if ((dwGridStyle & dwNoReedit) == 0 && ::IsWindow(hGrid) && CWnd::FromHandlePermanent(hGrid) == pGrid
        && !::IsWindow(hWnd))
        pGrid->EditCell(-1, -1, 0, 0, nullptr);
    return lResult;
}

void CExtGridInplaceEdit::PaintNcRing()
{
    RECT rcWindow = {}, rcClient = {};
    ::GetWindowRect(m_hWnd, &rcWindow);
    ::GetClientRect(m_hWnd, &rcClient);
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(&rcClient), 2);
    if (::EqualRect(&rcWindow, &rcClient))
        return;
    ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
    ::OffsetRect(&rcWindow, -rcWindow.left, -rcWindow.top);
    HDC hDC = ::GetWindowDC(m_hWnd);
    if (hDC == nullptr)
        return;
    ::ExcludeClipRect(hDC, rcClient.left, rcClient.top, rcClient.right, rcClient.bottom);
    const COLORREF clrBack = m_clrBack != COLORREF(-1) ? m_clrBack : m_wndGrid.GetColor(COLOR_WINDOW);
    HBRUSH hBack = ::CreateSolidBrush(clrBack);
    ::FillRect(hDC, &rcWindow, hBack);
    ::DeleteObject(hBack);
    if (m_bFrame)
    {
        HBRUSH hFrame = ::CreateSolidBrush(m_wndGrid.GetColor(COLOR_3DDKSHADOW));
        ::FrameRect(hDC, &rcWindow, hFrame);
        ::DeleteObject(hFrame);
    }
    ::ReleaseDC(m_hWnd, hDC);
}

BOOL CExtGridInplaceEdit::PreTranslateMessage(MSG* pMsg)
{
    if (!m_bEnded
        && m_cell.OnInplaceControlPreTranslateMessage(pMsg, m_hWnd, m_wndGrid, m_nVisibleColNo, m_nVisibleRowNo,
                                                      m_nColNo, m_nRowNo, m_nColType, m_nRowType, m_rcCellExtra,
                                                      m_rcCell, m_rcEditor))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CExtGridInplaceEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // A read-only edit asks as a static control does.
    if ((message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC)
        || (m_clrText == COLORREF(-1) && m_hBrushBack == nullptr))
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    const HDC hDC = (HDC)wParam;
    // The parent's default answer gives the colours and brush not chosen.
    LRESULT lResult = ::DefWindowProcA(::GetParent(m_hWnd), message, wParam, lParam);
    if (m_clrText != COLORREF(-1))
        ::SetTextColor(hDC, m_clrText);
    if (m_hBrushBack != nullptr)
    {
        ::SetBkColor(hDC, m_clrBack);
        lResult = (LRESULT)m_hBrushBack;
    }
    if (pResult != nullptr)
        *pResult = lResult;
    return TRUE;
}

void CExtGridInplaceEdit::PostNcDestroy()
{
    if (m_hBrushBack != nullptr)
        ::DeleteObject(m_hBrushBack);
    delete this;
}
