/*
 * Keeps the full path in m_strPath while the edit's own text is only its shortened form. SetPath
 * stores the path, builds a new tooltip with the full text and writes the result of CompactPath
 * into the window; mouse moves are relayed to the tooltip unless the left button is down. The
 * tooltip belongs to this object and goes with the window in OnDestroy, or in the destructor at
 * the latest.
 */
#include "FilenameEdit.h"

#include <shlwapi.h>

#include <vector>

IMPLEMENT_DYNAMIC(CFilenameEdit, CEdit)

BEGIN_MESSAGE_MAP(CFilenameEdit, CEdit)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CFilenameEdit::CFilenameEdit() : m_pToolTip(nullptr), m_bMouseDown(FALSE) {}

CFilenameEdit::~CFilenameEdit()
{
    delete m_pToolTip;
}

void CFilenameEdit::PreSubclassWindow()
{
    CEdit::PreSubclassWindow();
    SendMessage(EM_SETREADONLY, TRUE);
}

void CFilenameEdit::DestroyToolTip()
{
    if (!m_pToolTip)
        return;
    if (m_pToolTip->m_hWnd)
        m_pToolTip->DestroyWindow();
    delete m_pToolTip;
    m_pToolTip = nullptr;
}

void CFilenameEdit::OnDestroy()
{
    DestroyToolTip();
    CEdit::OnDestroy();
}

void CFilenameEdit::CreateToolTip()
{
    DestroyToolTip();
    CToolTipCtrl* pTip = new CToolTipCtrl;
    // m_pToolTip is set only after both calls succeed, so a new tooltip is never kept without its
    // tool.
    if (!pTip->Create(this, TTS_ALWAYSTIP) || !pTip->AddTool(this, "")) {
        if (pTip->m_hWnd)
            pTip->DestroyWindow();
        delete pTip;
        return;
    }
    pTip->Activate(TRUE);
    m_pToolTip = pTip;
}

CString CFilenameEdit::CompactPath() const
{
    if (!m_hWnd)
        return m_strPath;
    RECT rcFormat = {};
    SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rcFormat));
    const int nLength = m_strPath.GetLength();
    // PathCompactPathA works in place and needs room for MAX_PATH characters; 521 bytes cover
    // short paths, and a path of 600 gets 601, the last being the terminating zero.
    std::vector<char> buffer(static_cast<size_t>(nLength < 520 ? 521 : nLength + 1), '\0');
    memcpy(buffer.data(), static_cast<LPCSTR>(m_strPath), static_cast<size_t>(nLength));
    HDC hDC = ::GetDC(m_hWnd);
    HGDIOBJ hOld = ::SelectObject(hDC, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    ::PathCompactPathA(hDC, buffer.data(), static_cast<UINT>(rcFormat.right - rcFormat.left));
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(m_hWnd, hDC);
    return CString(buffer.data());
}

// The text is fitted to the width at the time of the call, so a resized edit needs SetPath again.
void CFilenameEdit::SetPath(LPCSTR pszPath)
{
    m_strPath = pszPath ? pszPath : "";
    CreateToolTip();
    if (m_pToolTip)
        m_pToolTip->UpdateTipText(m_strPath, this);
    if (m_hWnd)
        SetWindowText(CompactPath());
}

void CFilenameEdit::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bMouseDown && m_pToolTip && m_pToolTip->m_hWnd) {
        MSG msg = {};
        msg.hwnd = m_hWnd;
        msg.message = WM_MOUSEMOVE;
        msg.wParam = nFlags;
        msg.lParam = MAKELPARAM(point.x, point.y);
        msg.time = 0;
        msg.pt = point;
        m_pToolTip->RelayEvent(&msg);
    }
    CEdit::OnMouseMove(nFlags, point);
}

void CFilenameEdit::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_bMouseDown = TRUE;
    // Hides the tooltip; m_bMouseDown then keeps OnMouseMove from bringing it back while text is
    // being selected.
    if (m_pToolTip && m_pToolTip->m_hWnd)
        m_pToolTip->Pop();
    CEdit::OnLButtonDown(nFlags, point);
}

void CFilenameEdit::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_bMouseDown = FALSE;
    CEdit::OnLButtonUp(nFlags, point);
}
