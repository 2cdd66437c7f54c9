#include "CExtGridInplaceEdit.h"

#include "CExtGridBaseWnd.h"
#include "CExtGridCell.h"

CExtGridInplaceEdit::CExtGridInplaceEdit(CWnd* pWndParent, CExtGridBaseWnd& wndGrid, CExtGridCell& cell,
                                         LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                         INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                         const RECT& rcEditor)
    : m_pWndParent(pWndParent), m_wndGrid(wndGrid), m_cell(cell), m_nVisibleColNo(nVisibleColNo),
      m_nVisibleRowNo(nVisibleRowNo), m_nColNo(nColNo), m_nRowNo(nRowNo), m_nColType(nColType),
      m_nRowType(nRowType), m_rcCellExtra(rcCellExtra), m_rcCell(rcCell), m_rcEditor(rcEditor)
{
}

HWND CExtGridInplaceEdit::CreateFor(CExtGridInplaceEdit* pEdit)
{
    CExtGridCell& cell = pEdit->m_cell;
    DWORD dwStyle = WS_CHILD | ES_AUTOHSCROLL | ES_LEFT;
    if ((cell.GetStyleEx() & (0x10 | 0x400000)) != 0)
        dwStyle = (dwStyle & ~ES_AUTOHSCROLL) | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (!pEdit->CreateEx(0, "EDIT", "", dwStyle, pEdit->m_rcEditor, pEdit->m_pWndParent, 0))
    {
        delete pEdit;
        return nullptr;
    }
    const HWND hWnd = pEdit->m_hWnd;
    cell.TextGetForEdit(pEdit->m_strTextAtStart);
    ::SetWindowTextA(hWnd, pEdit->m_strTextAtStart);
    ::SendMessageA(hWnd, WM_SETFONT, ::SendMessageA(pEdit->m_wndGrid.GetSafeHwnd(), WM_GETFONT, 0, 0), FALSE);
    bool bReadOnly = false, bSecond = false;
    COLORREF clrBack = COLORREF(-1), clrText = COLORREF(-1);
    cell.OnInplaceControlQueryAppearance(hWnd, pEdit->m_wndGrid, pEdit->m_nColNo, pEdit->m_nRowNo,
                                         pEdit->m_nColType, pEdit->m_nRowType, bReadOnly, bSecond, clrBack, clrText);
    if (bReadOnly)
        ::SendMessageA(hWnd, EM_SETREADONLY, TRUE, 0);
    return hWnd;
}

void CExtGridInplaceEdit::EndEditing(bool bApply)
{
    if (m_bEnded || m_hWnd == nullptr)
        return;
    m_bEnded = true;
    const HWND hWnd = m_hWnd;
    const HWND hGrid = m_wndGrid.GetSafeHwnd();
    const bool bHadFocus = ::GetFocus() == hWnd;
    if (bApply && (::GetWindowLongA(hWnd, GWL_STYLE) & ES_READONLY) == 0)
    {
        const int nLength = ::GetWindowTextLengthA(hWnd);
        CString strText;
        ::GetWindowTextA(hWnd, strText.GetBuffer(nLength + 1), nLength + 1);
        strText.ReleaseBuffer();
        if (strText != m_strTextAtStart
            && m_cell.OnInplaceControlTextChanging(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType,
                                                   m_strTextAtStart, strText))
            m_cell.OnInplaceControlTextChanged(hWnd, m_wndGrid, m_nColNo, m_nRowNo, m_nColType, m_nRowType, strText,
                                               true);
    }
    if (!::IsWindow(hWnd))
        return;
    if (hGrid != nullptr && ::IsWindow(hGrid))
    {
        if (m_wndGrid.m_hWndInplaceEditor == hWnd)
            m_wndGrid.m_hWndInplaceEditor = nullptr;
        ::InvalidateRect(hGrid, &m_rcCellExtra, TRUE);
        if (bHadFocus)
            ::SetFocus(hGrid);
    }
    // The object goes with its window.
    ::DestroyWindow(hWnd);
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
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN && (::GetWindowLongA(m_hWnd, GWL_STYLE) & ES_MULTILINE) == 0)
        {
            EndEditing(true);
            return 0;
        }
        if (wParam == VK_ESCAPE)
        {
            EndEditing(false);
            return 0;
        }
        break;
    case WM_CHAR:
        // Enter and Escape end the editing at their key press; their characters would beep.
        if ((wParam == '\r' && (::GetWindowLongA(m_hWnd, GWL_STYLE) & ES_MULTILINE) == 0) || wParam == 0x1B)
            return 0;
        break;
    case WM_KILLFOCUS:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        EndEditing(true);
        return lResult;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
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

void CExtGridInplaceEdit::PostNcDestroy()
{
    delete this;
}
